#!/usr/bin/env bash
# Two quinta processes on 127.0.0.1: a host playing England and a client
# playing France start the grand campaign over the network session, the host
# plays DAYS days and leaves, and the client plays until all the host sent
# has arrived. Both must end normally, each with its state line, having
# seen the same number of days, and in the same state.
#
#   quinta_network_game.sh QUINTA DATA_DIR [DAYS]
set -euo pipefail
game="$1"
data="$2"
days="${3:-1825}"  # five years
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=network_test_lib.sh
source "$(dirname "$0")/network_test_lib.sh"

play() {  # NAME COUNTRY [VARIABLE=VALUE...]
  local name="$1" country="$2"
  shift 2
  play_machine "$name" 240 QZ_SCENARIO=1492.qzg QZ_SEED=1 QZ_COUNTRY="$country" QZ_DAYS="$days" QZ_PLAYERS=2 "$@"
}

play host ENG QZ_HOST=0 &
host=$!
port="$(wait_for_host_port)"
play client FRA QZ_JOIN="127.0.0.1:$port" || { echo "the client failed" >&2; cat "$work/client.err" >&2; exit 1; }
wait "$host" || { echo "the host failed" >&2; cat "$work/host.err" >&2; exit 1; }

require_played "$days" host client
require_same_state host client
