#!/usr/bin/env bash
# Three quinta processes on 127.0.0.1 play the grand campaign in real time
# (QZ_PACED): a host and two clients. The first client is stopped with
# SIGSTOP, the second five seconds later. The host's player lag dialog
# opens listing the first; the second joins the open list once silent long
# enough. When the host may drop the silent players, its player presses
# drop-and-continue: both are dropped, the dialog closes, and the host's
# date moves on.
#
#   quinta_network_drop.sh QUINTA DATA_DIR
set -euo pipefail
game="$1"
data="$2"
seconds=90
work="$(mktemp -d)"
trap stop_signalled_machines EXIT
# shellcheck source=network_test_lib.sh
source "$(dirname "$0")/network_test_lib.sh"

play() { play_paced_three 5 "$@"; }  # NAME COUNTRY [VARIABLE=VALUE...]

play host ENG QZ_HOST=0 QZ_LAG_PRESS=drop &
port="$(wait_for_host_port)"
play first FRA QZ_JOIN="127.0.0.1:$port" QZ_NAME=Lucrezia &
play second SPA QZ_JOIN="127.0.0.1:$port" QZ_NAME=Cesare &
for name in host first second; do wait_for_line "$name" "^at \([3-9]\|[1-9][0-9]\) " 90; done
kill -STOP "$(cat "$work/first.pid")"
sleep 5
kill -STOP "$(cat "$work/second.pid")"
wait_for_line host "^lag open" 40
wait_for_line host "^lag lists at [0-9]*: Lucrezia$" 5
# The second falls silent while the dialog is open: it joins the list
# before the host may drop anybody.
# The list keeps the session's order, which is the order of joining.
wait_for_line host "^lag lists at [0-9]*: \(Lucrezia, Cesare\|Cesare, Lucrezia\)$" 20
! grep -q "^lag pressed" "$work/host.out" || { echo "the host dropped before the second was listed" >&2; exit 1; }
wait_for_line host "^lag pressed drop" 30
wait_for_line host "^lag closed" 5
dropped="$(last_date host)"
sleep 4
[[ "$(last_date host)" != "$dropped" ]] || { echo "the host's date stood after the drop" >&2; exit 1; }
grep '^lag' "$work/host.out"
echo "date $dropped at the drop, then $(last_date host)"
