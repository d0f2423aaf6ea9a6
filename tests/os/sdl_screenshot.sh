#!/usr/bin/env bash
# The sdl display under Xvfb: the test program opens its window and presents
# a known pattern, scripts/screenshot captures the X display, and the same
# program then finds the pattern in the picture. Skipped (exit 77) when Xvfb
# or the capture tools are missing.
set -uo pipefail
test_os="$1"; out="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in Xvfb xwd convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
rm -f "$out"
ASAN_OPTIONS=detect_leaks=0 QZ_SDL_PATTERN_HOLD_MS=30000 "$root/scripts/screenshot" "$out" 20 -- \
  "$test_os" --gtest_filter=SdlDisplayUnderXvfb.PresentsAKnownPattern || exit 1
QZ_SDL_SCREENSHOT="$out" "$test_os" --gtest_filter=SdlDisplayUnderXvfb.ScreenshotShowsThePattern
