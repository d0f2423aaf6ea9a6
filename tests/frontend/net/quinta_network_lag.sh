#!/usr/bin/env bash
# Three quinta processes on 127.0.0.1 play the grand campaign in real time
# (QZ_PACED): a host and two clients. Once all run, the second client is
# stopped with SIGSTOP. About fifteen seconds later the player lag dialog
# must open on the host and on the first client, and the date must stand;
# SIGCONT must close it on both, and the date must move again. Before
# that the host's console makes a chat group with France's player, sends a
# line to everybody and lists the players: the line reaches every client's
# chat; the group's line reaches France alone. The first client's console
# makes a group with Spain's player: its line goes through the host to
# Spain alone. Then the second client is stopped again, and once the
# dialog is open it is killed: the dialog closes by itself on the others,
# and their dates move on.
#
#   quinta_network_lag.sh QUINTA DATA_DIR
set -euo pipefail
game="$1"
data="$2"
seconds=90
work="$(mktemp -d)"
trap stop_signalled_machines EXIT
# shellcheck source=network_test_lib.sh
source "$(dirname "$0")/network_test_lib.sh"

play() { play_paced_three 3 "$@"; }  # NAME COUNTRY [VARIABLE=VALUE...]

play host ENG QZ_HOST=0 \
  QZ_CONSOLE="creategroup allies 1;addplayer 1 FRA;messall greetings;messgroup 1 allied;listplayers" &
port="$(wait_for_host_port)"
play first FRA QZ_JOIN="127.0.0.1:$port" QZ_CONSOLE="creategroup iberia 2;addplayer 2 SPA;messgroup 2 iberian" &
play second SPA QZ_JOIN="127.0.0.1:$port" &
for name in host first second; do wait_for_line "$name" "^at \([3-9]\|[1-9][0-9]\) " 90; done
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
# Each group's line reached its member alone.
wait_for_line first "^chat: .*allied" 20
wait_for_line first "^console: .*player added to group %550#2" 5
wait_for_line second "^chat: .*iberian" 20
sleep 2
for unheard in host:allied second:allied host:iberian first:iberian; do
  name="${unheard%%:*}" word="${unheard#*:}"
  ! grep -q "^chat: .*$word" "$work/$name.out" || { echo "$name heard a group's line ($word) it is not in" >&2; exit 1; }
done
sleep 2
[[ "$(last_date host)" != "$standing" ]] || { echo "the host's date stood after the lag ended" >&2; exit 1; }
# A player who leaves for good closes the dialog everywhere.
kill -STOP "$second"
for name in host first; do wait_for_count "$name" "^lag open" 2 40; done
sleep 2
kill -KILL "$second"
killed="$(last_date host)"
for name in host first; do wait_for_count "$name" "^lag closed" 2 10; done
sleep 4
[[ "$(last_date host)" != "$killed" ]] || { echo "the host's date stood after the player left" >&2; exit 1; }
echo "host: $(grep '^lag' "$work/host.out" | tr '\n' ' ')"
echo "first: $(grep '^lag' "$work/first.out" | tr '\n' ' ')"
echo "date stood at $standing, then $(last_date host)"
grep -h '^console: \|^chat: ' "$work/host.out" "$work/first.out"
