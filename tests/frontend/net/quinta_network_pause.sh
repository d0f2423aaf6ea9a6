#!/usr/bin/env bash
# Two quinta processes on 127.0.0.1 play the grand campaign in real time
# (QZ_PACED). Each counts its seconds from its own start, and a loaded
# machine may start seconds after the other, so every press waits for
# something its machine has seen rather than for a second: the client's
# player presses the pause button once its date has moved two days (both
# machines then run), and again six seconds after its pause came to hold.
# Both machines must count the pause in from 5 while the date still moves;
# then both dates stand; the host, which did not pause, counts 30 before
# the pause may be lifted, the client shows the pause; the client's second
# press lifts it on both, and the dates move on. The host's player presses
# the pause button two seconds after its pause came to hold, while the
# client's pause holds: that changes nothing. Each machine is judged by its
# own seconds.
#
#   quinta_network_pause.sh QUINTA DATA_DIR
set -euo pipefail
game="$1"
data="$2"
seconds=36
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
# NAME SECOND: the date of its first "at" line at SECOND or after (a loaded
# machine may skip a second); nothing when the run ended before.
date_from() { awk -v s="$2" '$1 == "at" && $2 >= s { print $4; exit }' "$work/$1.out"; }
# NAME: the seconds at which its player pressed the pause button, one a line.
presses() { sed -n 's/^pause pressed at //p' "$work/$1.out"; }
# NAME TEXT: fails unless NAME printed a pause line holding TEXT.
require_pause_line() {
  grep -q "^pause at [0-9]*: .*$2" "$work/$1.out" || {
    echo "$1 never showed '$2'" >&2
    grep '^pause' "$work/$1.out" >&2 || true
    exit 1
  }
}

play host ENG QZ_HOST=0 QZ_PAUSE_AT=+2 &
host=$!
port="$(wait_for_host_port)"
play client FRA QZ_JOIN="127.0.0.1:$port" QZ_PAUSE_AT=d2,+6 || { echo "the client failed" >&2; cat "$work/client.err" >&2; exit 1; }
wait "$host" || { echo "the host failed" >&2; cat "$work/host.err" >&2; exit 1; }

for name in host client; do
  require_pause_line "$name" "pauses in [3-5] seconds"
  require_pause_line "$name" "pauses in [0-2] seconds"
done
require_pause_line host "may be lifted in 2[0-9] seconds"
require_pause_line client "GAME PAUSED"
[[ $(presses host | wc -l) -eq 1 && $(presses client | wc -l) -eq 2 ]] || { echo "a press never came" >&2; show; exit 1; }
# After the host's own press the client's pause still held on the host,
# as the client's: no pause of the host's own, no lifting.
pressed="$(presses host)"
grep -q "^pause at \($((pressed + 1))\|$((pressed + 2))\): .*may be lifted" "$work/host.out" ||
  { echo "the host's press changed the host's pause or made one of its own" >&2; show; exit 1; }
# On the client the pause held every second from the first it showed it
# held until its own second press: the host's press came between and lifted
# nothing there either.
held="$(sed -n 's/^pause at \([0-9]*\): GAME PAUSED/\1/p' "$work/client.out" | head -1)"
lifted="$(presses client | tail -1)"
if [[ -z "$held" ]] || ((lifted < held + 6)); then echo "the client's second press came too early" >&2; show; exit 1; fi
for second in $(sed -n 's/^at \([0-9]*\) .*/\1/p' "$work/client.out"); do
  ((second >= held && second <= lifted)) || continue
  grep -q "^pause at $second: GAME PAUSED" "$work/client.out" ||
    { echo "the client's pause broke off at $second, before its own second press" >&2; show; exit 1; }
done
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
# After the last pause line each date moves on within a few seconds.
for name in host client; do
  last="$(sed -n 's/^pause at \([0-9]*\): .*/\1/p' "$work/$name.out" | tail -1)"
  after="$(date_from "$name" $((last + 2)))"
  later="$(date_from "$name" $((last + 8)))"
  [[ -n "$later" && "$after" != "$later" ]] || { echo "the pause was never lifted on $name" >&2; show; exit 1; }
done
echo "host: $(grep '^pause' "$work/host.out" | tr '\n' ' ')"
echo "client: $(grep '^pause' "$work/client.out" | tr '\n' ' ')"
