#!/usr/bin/env bash
# Two network games of one seed, nobody giving orders: a host and a client
# play the grand campaign twice over, and both games end in one state. The
# course of a game follows its seed and its players' orders, never how fast
# the network carried a machine's packets.
#
#   quinta_network_twice.sh RUN_HEADLESS DAYS   (QZ_GAME, QZ_DATA_DIR, QZ_SEED set)
set -euo pipefail
run_headless="$1"
days="$2"
states=()
for game in first second; do
  out="$("$run_headless" --network 2 1492.qzg "$days")"
  echo "$game game: $out"
  states+=("$(sed -n 's/.*state \([0-9a-f]*\).*/\1/p' <<<"$out" | sort -u)")
done
if [[ -z "${states[0]}" || "${states[0]}" != "${states[1]}" ]]; then
  echo "two network games of one seed end apart" >&2
  exit 1
fi
echo "both network games end in ${states[0]}"
