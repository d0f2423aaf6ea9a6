#!/usr/bin/env bash
# Three quinta processes on 127.0.0.1 take the way a player takes, by
# clicks and keys from the main menu: the host goes to multiplayer, types
# its name, chooses the Internet and HOST; a searcher goes to the local
# network's list of games and must find the host there; the client types
# the host's address and JOINs. Both sit in their lobbies, choose their
# countries and start; they must play DAYS days and end in the same state.
#
#   quinta_road_game.sh QUINTA DATA_DIR [DAYS]
set -euo pipefail
game="$1"
data="$2"
days="${3:-20}"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=network_test_lib.sh
source "$(dirname "$0")/network_test_lib.sh"

play() {  # NAME COUNTRY [VARIABLE=VALUE...]
  local name="$1" country="$2"
  shift 2
  play_machine "$name" 240 QZ_SCENARIO=1492.qzg QZ_SEED=3 QZ_COUNTRY="$country" QZ_DAYS="$days" QZ_PLAYERS=2 "$@"
}

play host ENG QZ_ROAD=menu QZ_HOST=0 &
host=$!
port="$(wait_for_host_port)"

play seeker SWE QZ_ROAD=search QZ_JOIN=":$port" || { echo "the searcher failed" >&2; cat "$work/seeker.err" >&2; exit 1; }
grep -q "^found HOST$" "$work/seeker.out" || { echo "the searcher did not list the host" >&2; cat "$work/seeker.out" >&2; exit 1; }

play client FRA QZ_ROAD=menu QZ_JOIN="127.0.0.1:$port" || { echo "the client failed" >&2; cat "$work/client.err" >&2; exit 1; }
wait "$host" || { echo "the host failed" >&2; cat "$work/host.err" >&2; exit 1; }

require_played "$days" host client
require_same_state host client
