#!/usr/bin/env bash
# The game itself on the sdl backend under Xvfb (its videos left out):
# scripts/screenshot takes a picture of its window once start-up has drawn
# the loading bar, and the picture must show the phase text in its colour
# (255, 189, 0) and the green of the progress. Skipped (exit 77) when Xvfb or the capture tools are
# missing.
# A fourth argument "full" runs the game full screen on a 1280 x 720
# display (the picture scaled to fit, aspect kept).
set -uo pipefail
quinta="$1"; data="$2"; out="$3"; mode="${4:-window}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in Xvfb xwd convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
user="$(mktemp -d)"
trap 'rm -rf "$user"' EXIT
rm -f "$out"
# The sample world without its videos, which would otherwise be what shows
# first: a missing video is skipped at once.
shown="$user/data"
mkdir -p "$shown"
for entry in "$data"/*; do
  [ "$(basename "$entry")" = avi ] || ln -s "$entry" "$shown/"
done
[ "$mode" = full ] && export QZ_SCREEN=1280x720x24 QZ_SCREENSHOT_FULL_SCREEN=1
ASAN_OPTIONS=detect_leaks=0 QZ_DATA="$shown" QZ_USER="$user" "$root/scripts/screenshot" "$out" 30 -- "$quinta" || exit 1

# The share of the picture's pixels near a colour.
share() { convert "$out" -fuzz "$2" -fill white -opaque "$1" -fill black +opaque white -format '%[fx:mean]' info:; }
text="$(share 'rgb(255,189,0)' 12%)"
green="$(share 'rgb(24,96,0)' 8%)"
echo "phase text share ${text}, progress share ${green}"
awk -v t="$text" -v g="$green" 'BEGIN { exit !(t > 0.0001 && g > 0.0005) }' || { echo "no loading bar in ${out}"; exit 1; }
