#!/usr/bin/env bash
# Two quinta processes on 127.0.0.1 play the grand campaign in real time
# (QZ_PACED). The client's player presses the pause button at second 6 and
# again at second 16. Both machines must count the pause in from 5 while
# the date still moves; then both dates stand; the host, which did not
# pause, counts 30 before the pause may be lifted, the client shows the
# pause; the client's second press lifts it on both, and the dates move on.
# The host's player presses the pause button at second 13, while the
# client's pause holds: that changes nothing.
#
#   quinta_network_pause.sh QUINTA DATA_DIR
set -euo pipefail
game="$1"
data="$2"
seconds=30
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=network_test_lib.sh
source "$(dirname "$0")/network_test_lib.sh"

play() {  # NAME COUNTRY [VARIABLE=VALUE...]
  local name="$1" country="$2"
  shift 2
  play_machine "$name" 200 QZ_SCENARIO=1492.qzg QZ_SEED=5 QZ_COUNTRY="$country" QZ_DAYS=1 QZ_PACED="$seconds" \
    QZ_PLAYERS=2 "$@"
}

# What both machines printed, for a failure.
show() { grep -H '^at\|^pause' "$work/host.out" "$work/client.out" >&2 || true; }
# NAME SECOND: the date its "at SECOND" line shows.
date_at() { sed -n "s/^at $2 date //p" "$work/$1.out"; }
# NAME TEXT: fails unless NAME printed a pause line holding TEXT.
require_pause_line() {
  grep -q "^pause at [0-9]*: .*$2" "$work/$1.out" || {
    echo "$1 never showed '$2'" >&2
    grep '^pause' "$work/$1.out" >&2 || true
    exit 1
  }
}

play host ENG QZ_HOST=0 QZ_PAUSE_AT=13 &
host=$!
port="$(wait_for_host_port)"
play client FRA QZ_JOIN="127.0.0.1:$port" QZ_PAUSE_AT=6,16 || { echo "the client failed" >&2; cat "$work/client.err" >&2; exit 1; }
wait "$host" || { echo "the host failed" >&2; cat "$work/host.err" >&2; exit 1; }

for name in host client; do
  require_pause_line "$name" "pauses in [3-5] seconds"
  require_pause_line "$name" "pauses in [0-2] seconds"
done
require_pause_line host "may be lifted in 2[0-9] seconds"
require_pause_line client "GAME PAUSED"
# After the host's own press the client's pause still held on both.
for name in host client; do
  grep -q "^pause at 1[45]: " "$work/$name.out" || { echo "the host's press changed $name's pause" >&2; show; exit 1; }
done
grep -q "^pause at 1[45]: .*may be lifted" "$work/host.out" || { echo "the host's press made a pause of its own" >&2; show; exit 1; }
# NAME TEXT: the dates of the seconds whose pause line holds TEXT, one a
# line, the first second left out (the line may come before its day).
dates_while() {
  local second
  for second in $(sed -n "s/^pause at \([0-9]*\): .*$2.*/\1/p" "$work/$1.out" | tail -n +2); do date_at "$1" "$second"; done
}
# The count-in lets the date move; then it stands until the second press,
# then it moves on. Each machine is judged by its own seconds.
[[ $(dates_while host "pauses in" | sort -u | wc -l) -gt 1 ]] || { echo "the date stood during the count-in" >&2; show; exit 1; }
[[ $(dates_while host "may be lifted" | sort -u | wc -l) -eq 1 ]] || { echo "the host's date moved while paused" >&2; show; exit 1; }
[[ $(dates_while client "GAME PAUSED" | sort -u | wc -l) -eq 1 ]] || { echo "the client's date moved while paused" >&2; show; exit 1; }
last="$(sed -n 's/^pause at \([0-9]*\): .*/\1/p' "$work/host.out" | tail -1)"
[[ "$(date_at host $((last + 2)))" != "$(date_at host $((last + 8)))" ]] || { echo "the pause was never lifted" >&2; show; exit 1; }
echo "host: $(grep '^pause' "$work/host.out" | tr '\n' ' ')"
echo "client: $(grep '^pause' "$work/client.out" | tr '\n' ' ')"
