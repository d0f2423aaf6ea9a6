#!/usr/bin/env bash
# The sdl display under Xvfb: the test program opens its window and presents
# a known pattern, scripts/screenshot captures the X display, and the same
# program then finds the pattern in the picture. Skipped (exit 77) when Xvfb
# or the capture tools are missing.
#
#   sdl_screenshot.sh TEST_OS OUT.png [window|full]
#
# "full" runs full screen on a 1280 x 720 display, so the 4:3 picture must
# be scaled with bars at its sides.
set -uo pipefail
test_os="$1"; out="$2"; mode="${3:-window}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in Xvfb xwd convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
rm -f "$out"
if [ "$mode" = full ]; then
  export QZ_SCREEN=1280x720x24 QZ_SCREENSHOT_FULL_SCREEN=1 QZ_SDL_FULL_SCREEN=1
fi
ASAN_OPTIONS=detect_leaks=0 QZ_SDL_PATTERN_HOLD_MS=30000 "$root/scripts/screenshot" "$out" 20 -- \
  "$test_os" --gtest_filter=SdlDisplayUnderXvfb.PresentsAKnownPattern || exit 1
QZ_SDL_SCREENSHOT="$out" "$test_os" --gtest_filter=SdlDisplayUnderXvfb.ScreenshotShowsThePattern
