#!/usr/bin/env bash
# The window gallery in the real game under Xvfb: every shot of the list
# must leave a picture, and no picture may be one flat colour. Skipped
# (exit 77) without Xvfb or the capture tools.
set -uo pipefail
quinta="$1"; data="$2"; out="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
rm -rf "$out"
"$root/scripts/window-gallery" "$out" "$quinta" "$data"
status=$?
[ "$status" = 77 ] && exit 77
failed=$status
for name in 01-english-capital 02-english-capital-choice-panel 03-english-capital-rollover 04-purchase-army \
            05-purchase-navy 06-french-capital 07-frozen-sea 09-portuguese-post 10-french-capital \
            11-diplomacy-alliances 12-diplomacy-france 13-diplomacy-scotland-war \
            14-diplomacy-relations-by-value 15-diplomacy-relations-by-name \
            16-kings-army 17-kings-army-stack 18-kings-army-reorganise 19-channel-fleet 20-western-squadron \
            21-fleet-of-the-indies 22-english-country 23-french-country-by-arrow 24-english-religion \
            25-english-missions-first-month 26-castile-events 39-castile-decision 34-western-squadron-in-battle \
            40-english-centre-of-trade 41-merchant-placement-holland 42-castile-colonist-island \
            43-castile-trader-column 58-castile-natives-band 27-english-treasury 28-english-budget \
            35-kings-army-battle-fire 36-kings-army-battle-shock 37-boulogne-siege 38-boulogne-assault \
            44-event-scroll-second-page \
            29-land-technology 30-naval-technology 31-loan-to-austria 32-good-of-london 33-gold \
            50-peace-france 51-peace-france-composition \
            54-spanish-invitation 55-venetian-loan-offer 56-menu-over-france 57-minimap-armies; do
  [ -s "$out/$name.png" ] || { echo "missing picture $name"; failed=1; }
done
# Each picture's spread of colour, all read by one process on one thread.
pictures=("$out"/*.png)
[ -e "${pictures[0]}" ] || exit "$failed"
mapfile -t spreads < <(MAGICK_THREAD_LIMIT=1 convert "${pictures[@]}" -format '%[fx:standard_deviation]\n' info: 2>/dev/null)
for index in "${!pictures[@]}"; do
  awk -v s="${spreads[$index]:-0}" 'BEGIN { exit !(s > 0.01) }' || { echo "blank picture ${pictures[$index]}"; failed=1; }
done
exit "$failed"
