#!/usr/bin/env bash
# A new player's road played by the game's own scripted input in its window
# under Xvfb (tests/app/playthrough/newcomer.play), and each step's picture
# held against what the step must show:
#   - the army window stands where the player clicked the army: its
#     background picture shows around the strip;
#   - the province opened after it is another window, the same one the
#     loaded game shows again;
#   - the year report covers the map, and closing it leaves the map where
#     it was;
#   - the save dialog comes over the map, and the save is written;
#   - the loaded game opens with the scenario information as the new game
#     did;
#   - quitting ends on a screen that is not the main menu.
# Skipped (exit 77) when Xvfb or the capture tools are missing.
set -uo pipefail
quinta="$1"; data="$(cd "$2" && pwd)"; out="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in Xvfb xwd convert compare identify; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
rm -rf "$out"
# The sample world without its videos, which would only delay the game.
shown="$(mktemp -d)"
trap 'rm -rf "$shown"' EXIT
for entry in "$data"/*; do
  [ "$(basename "$entry")" = avi ] || ln -s "$entry" "$shown/"
done
"$root/scripts/play-through" "$root/tests/app/playthrough/newcomer.play" "$out" "$quinta" "$shown"
code=$?
[ "$code" = 0 ] || exit "$code"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
work="$out/check"
mkdir -p "$work"

# The share in percent of a region's pixels (GEOMETRY, WxH+X+Y) that two
# pictures show alike.
alike() {
  local a="$1" b="$2" geometry="$3" size diff
  size="${geometry%%+*}"
  convert "$a" -crop "$geometry" +repage "$work/a.png"
  convert "$b" -crop "$geometry" +repage "$work/b.png"
  diff="$(compare -metric AE -fuzz 8% "$work/a.png" "$work/b.png" null: 2>&1)"
  echo $((100 - diff * 100 / (${size%x*} * ${size#*x})))
}
# The share of a window's place (0, 103) that shows its background picture.
background() {
  local shot="$1" picture="$2"
  convert "$picture" "$work/picture.png"
  convert "$shot" -crop "$(identify -format '%wx%h' "$work/picture.png")+0+103" +repage "$work/shot.png"
  alike "$work/shot.png" "$work/picture.png" "$(identify -format '%wx%h+0+0' "$work/picture.png")"
}
at_least() { echo "$1: $2%"; [ "$2" -ge "$3" ] || fail "$1: $2% alike, at least $3% expected"; }
at_most() { echo "$1: $2%"; [ "$2" -le "$3" ] || fail "$1: $2% alike, at most $3% expected"; }

window="224x344+0+103"
map="576x460+224+40"
scenario_box="310x330+356+140"
army="$(background "$out/06-army-window.png" "$data/gfx/interface/iw_army.bmp")"
at_least "the army window's background" "$army" 70
at_most "the army window against the map before" "$(alike "$out/05-first-box.png" "$out/06-army-window.png" "$window")" 60
at_most "the province window against the army window" "$(alike "$out/06-army-window.png" "$out/08-province-window.png" "$window")" 60
at_least "the province window, opened again after the load" "$(alike "$out/08-province-window.png" "$out/13-loaded.png" "$window")" 90
at_most "the year report over the map" "$(alike "$out/09-year-report.png" "$out/10-report-closed.png" "$map")" 50
at_least "the map after the year report" "$(alike "$out/08-province-window.png" "$out/10-report-closed.png" "$map")" 80
at_most "the save dialog over the map" "$(alike "$out/10-report-closed.png" "$out/11-save-dialog.png" "300x400+240+60")" 50
at_least "the scenario information after the load" "$(alike "$out/03-scenario-window.png" "$out/13-loaded.png" "$scenario_box")" 90
at_most "the end screen against the main menu" "$(alike "$out/01-main-menu.png" "$out/14-end-screen.png" "800x600+0+0")" 50
save="$(find "$out/user" -iname 'newcomer.qzg' | head -1)"
[ -n "$save" ] && [ -s "$save" ] || fail "no save game newcomer.qzg under $out/user"
[ "$failures" = 0 ] || exit 1
echo "play-through: every step shows what it must"
