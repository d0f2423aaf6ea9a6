#!/usr/bin/env bash
# Two network games of one seed, a host and a client on 127.0.0.1 each time
# (scripts/run-headless --network 2), end in one state: the game does not
# depend on when the packets arrive. Nobody gives orders, yet the client's
# machine asks the host things of its own (the month's mission choice).
#
#   quinta_network_twice.sh QUINTA DATA_DIR [DAYS]
set -euo pipefail
game="$1"
data="$2"
days="${3:-730}"
root="$(cd "$(dirname "$0")/../../.." && pwd)"
states=()
for run in 1 2; do
  out="$(QZ_GAME="$game" QZ_DATA_DIR="$data" QZ_SEED=5 "$root/scripts/run-headless" --network 2 1492.qzg "$days")" || {
    echo "run $run failed:" >&2
    echo "$out" >&2
    exit 1
  }
  echo "$out"
  state="$(sed -n 's/^network: ENG: .*state \([0-9a-f]*\).*/\1/p' <<<"$out")"
  [[ -n "$state" ]] || { echo "run $run printed no state" >&2; exit 1; }
  states+=("$state")
done
[[ "${states[0]}" == "${states[1]}" ]] || { echo "one seed, two network games: ${states[*]}" >&2; exit 1; }
echo "both network games of seed 5 end in ${states[0]}"
