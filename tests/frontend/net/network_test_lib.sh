# What the network game scripts share: starting a machine, waiting for the
# host's port, and checking what each machine printed. Sourced; needs $work.

# Prints the port the host's output names once it does (a minute at most);
# fails with the host's errors when it never does.
wait_for_host_port() {
  local port=""
  for _ in $(seq 1 600); do
    port="$(sed -n 's/^hosting on port //p' "$work/host.out" 2>/dev/null || true)"
    [[ -n "$port" ]] && break
    sleep 0.1
  done
  [[ -n "$port" ]] || { echo "the host opened no session" >&2; cat "$work/host.err" >&2; return 1; }
  echo "$port"
}

# DAYS NAME...: each played DAYS days and printed its state.
require_played() {
  local days="$1" name
  shift
  for name in "$@"; do
    echo "$name: $(tr '\n' ' ' <"$work/$name.out")"
    grep -q "^days $days," "$work/$name.out" || { echo "$name did not see $days days" >&2; exit 1; }
    grep -q "^state " "$work/$name.out" || { echo "$name printed no state" >&2; exit 1; }
  done
}

# NAME NAME: both ended in the same state.
require_same_state() {
  local first second
  first="$(sed -n 's/^state //p' "$work/$1.out")"
  second="$(sed -n 's/^state //p' "$work/$2.out")"
  [[ "$first" == "$second" ]] || { echo "the machines end in different states" >&2; exit 1; }
}

# NAME SECONDS [VARIABLE=VALUE...]: one headless machine of $game on $data
# with its own user folder, stopped after SECONDS; what it prints goes to
# $work/NAME.out and $work/NAME.err.
play_machine() {
  local name="$1" limit="$2"
  shift 2
  mkdir -p "$work/$name"
  env QZ_DATA="$data" QZ_USER="$work/$name" QUINTA_BACKEND=headless "$@" timeout "$limit" "$game" \
    >"$work/$name.out" 2>"$work/$name.err"
}

# NAME [VARIABLE=VALUE...]: one headless machine as play_machine starts it,
# without a time limit (QZ_PACED ends it), the game's own process id in
# $work/NAME.pid, so that a signal reaches the game itself.
play_signalled_machine() {
  local name="$1"
  shift
  mkdir -p "$work/$name"
  # The game replaces the shell, so the id written is the game's.
  sh -c 'echo $$ >"$0"; exec "$@"' "$work/$name.pid" env QZ_DATA="$data" QZ_USER="$work/$name" \
    QUINTA_BACKEND=headless "$@" "$game" >"$work/$name.out" 2>"$work/$name.err"
}

# SEED NAME COUNTRY [VARIABLE=VALUE...]: one machine of a three-player
# grand campaign played in real time for $seconds, as play_signalled_machine
# starts it.
play_paced_three() {
  local seed="$1" name="$2" country="$3"
  shift 3
  play_signalled_machine "$name" QZ_SCENARIO=1492.qzg QZ_SEED="$seed" QZ_COUNTRY="$country" QZ_DAYS=1 \
    QZ_PACED="$seconds" QZ_PLAYERS=3 "$@"
}

# The exit trap of scripts that signal their machines: every machine still
# there goes on and ends; the work folder goes.
stop_signalled_machines() {
  local file
  for file in "$work"/*.pid; do
    [[ -e "$file" ]] || continue
    kill -CONT "$(cat "$file")" 2>/dev/null || true
    kill "$(cat "$file")" 2>/dev/null || true
  done
  rm -rf "$work"
}

# NAME PATTERN SECONDS: waits until NAME printed a line matching PATTERN;
# fails with what NAME printed when it never does.
wait_for_line() {
  local tries=$(($3 * 10))
  for _ in $(seq 1 "$tries"); do
    grep -q "$2" "$work/$1.out" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "$1 never printed '$2'" >&2
  cat "$work/$1.out" >&2
  tail -5 "$work/$1.err" >&2
  exit 1
}

# NAME: the date of its last "at" line.
last_date() { sed -n 's/^at [0-9]* date //p' "$work/$1.out" | tail -1; }

# NAME PATTERN COUNT SECONDS: waits until NAME printed COUNT lines matching
# PATTERN.
wait_for_count() {
  local tries=$(($4 * 10))
  for _ in $(seq 1 "$tries"); do
    [[ $(grep -c "$2" "$work/$1.out" 2>/dev/null) -ge "$3" ]] && return 0
    sleep 0.1
  done
  echo "$1 never printed '$2' $3 times" >&2
  grep "$2" "$work/$1.out" >&2 || true
  exit 1
}
