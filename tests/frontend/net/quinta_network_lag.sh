#!/usr/bin/env bash
# Three quinta processes on 127.0.0.1 play the grand campaign in real time
# (QZ_PACED): a host and two clients. Once all run, the second client is
# stopped with SIGSTOP. About fifteen seconds later the player lag dialog
# must open on the host and on the first client, and the date must stand;
# SIGCONT must close it on both, and the date must move again. Before
# that the host's console makes a chat group with France's player, sends a
# line to everybody and lists the players: the line reaches every client's
# chat.
#
#   quinta_network_lag.sh QUINTA DATA_DIR
set -euo pipefail
game="$1"
data="$2"
seconds=60
work="$(mktemp -d)"
# Each game's own process id is kept, as the stop must reach the game itself.
stop_all() {
  local file
  for file in "$work"/*.pid; do
    [[ -e "$file" ]] || continue
    kill -CONT "$(cat "$file")" 2>/dev/null || true
    kill "$(cat "$file")" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_all EXIT
# shellcheck source=network_test_lib.sh
source "$(dirname "$0")/network_test_lib.sh"

play() {  # NAME COUNTRY [VARIABLE=VALUE...]
  local name="$1" country="$2"
  shift 2
  mkdir -p "$work/$name"
  # The game replaces the shell, so the id written is the game's; QZ_PACED
  # ends it.
  sh -c 'echo $$ >"$0"; exec "$@"' "$work/$name.pid" env QZ_DATA="$data" QZ_USER="$work/$name" \
    QUINTA_BACKEND=headless QZ_SCENARIO=1492.qzg QZ_SEED=3 QZ_COUNTRY="$country" QZ_DAYS=1 QZ_PACED="$seconds" \
    QZ_PLAYERS=3 "$@" "$game" >"$work/$name.out" 2>"$work/$name.err"
}

# NAME PATTERN SECONDS: waits until NAME printed a line matching PATTERN.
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

play host ENG QZ_HOST=0 QZ_CONSOLE="creategroup allies 1;addplayer 1 FRA;messall greetings;listplayers" &
port="$(wait_for_host_port)"
play first FRA QZ_JOIN="127.0.0.1:$port" &
play second SPA QZ_JOIN="127.0.0.1:$port" &
for name in host first second; do wait_for_line "$name" "^at 3 " 90; done
second="$(cat "$work/second.pid")"
kill -STOP "$second"
for name in host first; do wait_for_line "$name" "^lag open" 40; done
# The date stands while the dialog is open.
sleep 2
standing="$(last_date host)"
sleep 3
[[ "$(last_date host)" == "$standing" ]] || { echo "the host's date moved under the lag dialog" >&2; exit 1; }
[[ "$(last_date first)" == "$standing" ]] || { echo "the first client's date is not the host's" >&2; exit 1; }
kill -CONT "$second"
for name in host first; do wait_for_line "$name" "^lag closed" 20; done
wait_for_line host "^console: .*Group Created" 5
wait_for_line host "^console: .*player added to group" 5
wait_for_line host "^console: .*FRA" 5
for name in host first second; do wait_for_line "$name" "^chat: .*greetings" 20; done
sleep 4
[[ "$(last_date host)" != "$standing" ]] || { echo "the host's date stood after the lag ended" >&2; exit 1; }
echo "host: $(grep '^lag' "$work/host.out" | tr '\n' ' ')"
echo "first: $(grep '^lag' "$work/first.out" | tr '\n' ' ')"
echo "date stood at $standing, then $(last_date host)"
grep -h '^console: \|^chat: ' "$work/host.out" "$work/first.out"
