#!/usr/bin/env bash
# Two quinta processes on 127.0.0.1 go through the lobbies: the host holds a
# scenario of about 100 KB in its user folder that the client lacks. The
# host's lobby chooses it and England's shield; the client's lobby asks for
# the file, downloads it, takes it and clicks France's shield; the host
# presses START. Both must start the game, close their scenario windows
# and play DAYS days on the same date; the client must hold the very bytes
# of the host's file.
#
#   quinta_lobby_game.sh QUINTA DATA_DIR [DAYS]
set -euo pipefail
game="$1"
data="$2"
days="${3:-30}"
work="$(mktemp -d)"
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
# shellcheck source=network_test_lib.sh
source "$(dirname "$0")/network_test_lib.sh"

# The campaign with its include written in, padded with comments to about
# 100 KB: a file only the host has.
mkdir -p "$work/host/scenarios" "$work/client"
scenario="$work/host/scenarios/lobbytest.qzg"
while IFS= read -r line; do
  if [[ "$line" == include* ]]; then
    cat "$data/scenarios/1492.inc"
  else
    printf '%s\n' "$line"
  fi
done <"$data/scenarios/1492.qzg" >"$scenario"
while [[ $(stat -c %s "$scenario") -lt 100000 ]]; do
  printf '# the host alone holds this scenario; the client fetches it from the lobby\n' >>"$scenario"
done

play() {  # NAME COUNTRY [VARIABLE=VALUE...]
  local name="$1" country="$2"
  shift 2
  play_machine "$name" 240 QZ_SEED=7 QZ_COUNTRY="$country" QZ_DAYS="$days" QZ_PLAYERS=2 "$@"
}

play host ENG QZ_HOST=0 QZ_SCENARIO=lobbytest.qzg &
host=$!
port="$(wait_for_host_port)"
play client FRA QZ_JOIN="127.0.0.1:$port" || { echo "the client failed" >&2; cat "$work/client.err" >&2; exit 1; }
wait "$host" || { echo "the host failed" >&2; cat "$work/host.err" >&2; exit 1; }

require_played "$days" host client
cmp "$scenario" "$work/client/scenarios/lobbytest.qzg" || { echo "the client's copy differs" >&2; exit 1; }
[[ ! -e "$work/client/scenarios/lobbytest.qzg.part" ]] || { echo "the download left its part file" >&2; exit 1; }
