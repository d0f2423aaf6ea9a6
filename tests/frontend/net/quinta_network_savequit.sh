#!/usr/bin/env bash
# Three quinta processes on 127.0.0.1 play the grand campaign in real time
# (QZ_PACED): a host and two clients. The second client is stopped with
# SIGSTOP. Once the player lag dialog is open, the first client's player
# presses save-and-quit: the first client writes
# "scenarios\save games\playerdrop1492.qzg" and asks the host. The host
# cannot write there (a folder stands in the file's place): its chat tells
# everybody that the game goes on, its dialog stays, and the first client,
# no end having come, takes clicks again. SIGCONT closes the dialogs; the
# second is stopped again, the folder is gone, and the first client's
# player presses save-and-quit once more: now the host writes its own and
# ends the game without a winner everywhere: on the host and the first
# client at once, on the second once it runs again.
#
#   quinta_network_savequit.sh QUINTA DATA_DIR
set -euo pipefail
game="$1"
data="$2"
seconds=150
work="$(mktemp -d)"
trap stop_signalled_machines EXIT
# shellcheck source=network_test_lib.sh
source "$(dirname "$0")/network_test_lib.sh"

play() { play_paced_three 4 "$@"; }  # NAME COUNTRY [VARIABLE=VALUE...]

save="scenarios/save games/playerdrop1492.qzg"
mkdir -p "$work/host/$save"
play host ENG QZ_HOST=0 &
port="$(wait_for_host_port)"
play first FRA QZ_JOIN="127.0.0.1:$port" QZ_LAG_PRESS=save &
play second SPA QZ_JOIN="127.0.0.1:$port" &
for name in host first second; do wait_for_line "$name" "^at \([3-9]\|[1-9][0-9]\) " 90; done
second="$(cat "$work/second.pid")"
kill -STOP "$second"
for name in host first; do wait_for_line "$name" "^lag open" 40; done
wait_for_line first "^lag pressed save" 10
wait_for_line first "^lag asked host" 10
for name in host first; do wait_for_line "$name" "^chat: <The host could not save the game. The game goes on>" 20; done
wait_for_line first "^lag released" 20
for name in host first; do
  ! grep -q "^game ended\|^lag closed" "$work/$name.out" || { echo "$name's game or dialog ended without the save" >&2; exit 1; }
done
rmdir "$work/host/$save"
kill -CONT "$second"
for name in host first; do wait_for_line "$name" "^lag closed" 20; done
sleep 2
kill -STOP "$second"
for name in host first; do wait_for_count "$name" "^lag open" 2 40; done
wait_for_count first "^lag pressed save" 2 10
for name in host first; do wait_for_line "$name" "^game ended at date [0-9]* winner -1" 20; done
for name in host first; do
  [[ -s "$work/$name/$save" ]] || { echo "$name wrote no $save" >&2; find "$work/$name" >&2; exit 1; }
done
ended="$(sed -n 's/^game ended at date \([0-9]*\) .*/\1/p' "$work/host.out")"
[[ "$(sed -n 's/^game ended at date \([0-9]*\) .*/\1/p' "$work/first.out")" == "$ended" ]] ||
  { echo "the first client ended on another day than the host" >&2; exit 1; }
kill -CONT "$second"
wait_for_line second "^game ended at date $ended winner -1" 30
[[ ! -e "$work/second/$save" ]] || { echo "the silent player saved" >&2; exit 1; }
grep -h '^lag\|^game ended' "$work/host.out" "$work/first.out" "$work/second.out"
