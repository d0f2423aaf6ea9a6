#!/usr/bin/env bash
# The widget gallery in a real window: the sdl backend under Xvfb, captured
# by scripts/screenshot. Skipped (exit 77) when Xvfb or the capture tools
# are missing.
set -uo pipefail
test_ui="$1"; out="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in Xvfb xwd convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
rm -f "$out"
ASAN_OPTIONS=detect_leaks=0 QZ_UI_GALLERY_HOLD_MS=20000 "$root/scripts/screenshot" "$out" 30 -- \
  "$test_ui" --gtest_filter=UiGalleryUnderXvfb.ShowsTheGallery || exit 1
[ -s "$out" ]
