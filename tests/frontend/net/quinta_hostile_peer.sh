#!/usr/bin/env bash
# A host on 127.0.0.1, limited to 1,024 open files, waits in its lobby for a
# second player while the hostile peer holds a thousand idle connections
# open and an honest player joins among them; then the peer tries every
# class of attack on it (malformed frames, forged hellos, forged lobby
# packets and requests, floods, a peer that stops reading, idle
# connections), an honest join after each. Then a forging player and a real
# client join, the game starts, the first forges every request while it
# runs, and host and client play five months to one state; the
# host's memory stays within its bounds and its output holds no sanitizer
# report.
#
#   quinta_hostile_peer.sh QUINTA HOSTILE_PEER DATA_DIR
set -euo pipefail
game="$1"
hostile="$2"
data="$3"
days=150
work="$(mktemp -d)"
trap stop_signalled_machines EXIT
# shellcheck source=network_test_lib.sh
source "$(dirname "$0")/network_test_lib.sh"

# A sanitizer build keeps freed memory a while: a small quarantine lets the
# host's memory show what it really holds.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
# The host may open 1,024 files, a common limit: a thousand idle connections
# must not keep a player out.
(
  ulimit -n 1024
  play_signalled_machine host QZ_SCENARIO=1492.qzg QZ_SEED=1 QZ_COUNTRY=ENG QZ_DAYS="$days" QZ_PLAYERS=3 QZ_HOST=0
) &
port="$(wait_for_host_port)"
(
  ulimit -n 1024
  "$hostile" --idle 1000 "$port" "$(cat "$work/host.pid")"
)
"$hostile" "$port" "$(cat "$work/host.pid")"
# A third player joins the lobby, claims a country once the client has its
# own, starts with the game and forges every request once it runs.
"$hostile" --in-game "$port" "$(cat "$work/host.pid")" >"$work/spy.out" 2>&1 &
spy=$!
wait_for_line spy "joined the lobby" 30
play_machine client 240 QZ_SCENARIO=1492.qzg QZ_SEED=1 QZ_COUNTRY=FRA QZ_DAYS="$days" QZ_PLAYERS=3 \
  QZ_JOIN="127.0.0.1:$port" || { echo "the client failed" >&2; tail -5 "$work/client.err" >&2; exit 1; }
for _ in $(seq 1 600); do
  kill -0 "$(cat "$work/host.pid")" 2>/dev/null || break
  sleep 0.1
done
wait "$spy" || { echo "the forging player failed" >&2; cat "$work/spy.out" >&2; exit 1; }
cat "$work/spy.out"
# The client counts its days from its own start, which the forging player's
# load on the host may delay: the host's days and the one state are the
# proof.
require_played "$days" host
grep -q "^state " "$work/client.out" || { echo "the client printed no state" >&2; exit 1; }
require_same_state host client
if grep -E "ERROR: AddressSanitizer|runtime error:|LeakSanitizer" "$work/host.err"; then
  echo "the host reported a fault" >&2
  exit 1
fi
