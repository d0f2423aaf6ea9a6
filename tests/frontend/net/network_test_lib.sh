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
