#!/usr/bin/env bash
# scripts/check-includes: passes on this checkout, and on small trees made
# here fails on each kind of wrong include, naming the file and line.
set -uo pipefail

repo="$(cd "$(dirname "$0")/../.." && pwd)"
check="$repo/scripts/check-includes"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A tree with this checkout's building order and one file of the given text.
make_tree() {
  local file="$1" text="$2"
  rm -rf "$work/tree"
  mkdir -p "$work/tree/src/$(dirname "$file")"
  cp "$repo/src/CMakeLists.txt" "$work/tree/src/"
  printf '%b' "$text" >"$work/tree/src/$file"
}

# expect_pass FILE TEXT / expect_fail FILE TEXT MESSAGE: runs the check on a
# tree holding FILE; a failure must print MESSAGE.
expect_pass() {
  make_tree "$1" "$2"
  "$check" "$work/tree" >"$work/out" 2>&1 || fail "$1 with '$2' was refused: $(cat "$work/out")"
}
expect_fail() {
  make_tree "$1" "$2"
  if "$check" "$work/tree" >"$work/out" 2>&1; then
    fail "$1 with '$2' passed"
  elif ! grep -qF -- "$3" "$work/out"; then
    fail "$1 with '$2' did not say '$3': $(cat "$work/out")"
  fi
}

"$check" "$repo" >"$work/out" 2>&1 || fail "this checkout breaks the rule: $(cat "$work/out")"

# Down the building order, and within an area, is allowed.
expect_pass world/Map.h '#include "platform/Image.h"\n#include "core/Event.h"\n#include "os/Window.h"\n'
expect_pass country/Country.h '#include "world/ProvinceServices.h"\n'
expect_pass ui/Button.h '#include "country/Country.h"\n#include "ai/Agent.h"\n'
expect_pass app/shell/Startup.cpp '#include "frontend/FrontEnd.h"\n#include "app/install/GameInstall.h"\n'
expect_pass app/main.cpp '#include "app/shell/ShellHooks.h"\n#include "os/Window.h"\n'
expect_pass platform/Sprite.cpp '#include "Sprite.h"\n#include <vector>\n'
expect_pass os/Mixer.cpp '#include "os/Types.h"\n#include <SDL.h>\n#include <sys/stat.h>\n'
# Rooms: a file in a listed sub-folder of its area, including one of another room.
expect_pass country/diplomacy/War.cpp '#include "country/object/Country.h"\n#include "world/map/WorldMap.h"\n'
expect_pass app/shell/Startup.cpp '#include "core/time/GameClock.h"\n'

# Up the building order is refused.
expect_fail world/Province.h '#include "core/Types.h"\n#include "country/Country.h"\n' \
  'src/world/Province.h:2: world may not include country/Country.h'
expect_fail platform/Sprite.h '#include "world/Province.h"\n' 'src/platform/Sprite.h:1: platform may not include'
expect_fail core/Event.h '#include "app/shell/ShellHooks.h"\n' 'src/core/Event.h:1: core may not include app/shell/ShellHooks.h'
# core stands on os alone: not even the platform built just above it.
expect_fail core/files/File.cpp '#include "platform/pictures/Picture.h"\n' 'src/core/files/File.cpp:1: core may not include platform/pictures/Picture.h'
expect_fail frontend/Menu.h '  #  include "app/shell/AppState.h"\n' 'src/frontend/Menu.h:1: frontend may not include'
# Only the one header the rule names may go up, and only from its area.
expect_fail os/Window.h '#include "core/Event.h"\n' 'src/os/Window.h:1: os may not include core/Event.h'
# Operating-system headers belong to os.
expect_fail platform/Sound.cpp '#include <SDL.h>\n' 'src/platform/Sound.cpp:1: platform may not include <SDL.h>'
expect_fail core/File.cpp '#include <vector>\n#include <sys/stat.h>\n' 'src/core/File.cpp:2: core may not include <sys/stat.h>'
# An area the rule does not list, as a file's home or an include.
expect_fail sound/Mixer.cpp '#include "core/Types.h"\n' 'src/sound/Mixer.cpp: its folder is not an area'
make_tree world/Map.cpp '#include "sound/Mixer.h"\n'
mkdir -p "$work/tree/src/sound"
if "$check" "$work/tree" >"$work/out" 2>&1 || ! grep -qF 'src/world/Map.cpp:1: includes sound/Mixer.h, whose folder is not an area' "$work/out"; then
  fail "an include from an unlisted folder was not refused: $(cat "$work/out")"
fi

# os includes nothing of the game, not even core's integer names.
expect_fail os/Mixer.cpp '#include "core/Types.h"\n' 'src/os/Mixer.cpp:1: os may not include core/Types.h'
# A sub-folder the rule does not list as a room of its area, even without includes.
expect_fail country/stray/Thing.h '#pragma once\n' 'src/country/stray/Thing.h: its folder country/stray is not a room of country'
# The composition root is an area of its own, no longer a room of core.
expect_fail core/app/Startup.cpp '#include "core/time/GameClock.h"\n' 'src/core/app/Startup.cpp: its folder core/app is not a room of core'
expect_fail game/rules/Thing.cpp '#include "core/Types.h"\n' 'src/game/rules/Thing.cpp: its folder game/rules is not a room of game'

# The rule's order must be the building order.
make_tree world/Map.h '#include "core/Types.h"\n'
sed -i 's/^qz_area(world /qz_area(swapped /; s/^qz_area(platform /qz_area(world /; s/^qz_area(swapped /qz_area(platform /' \
  "$work/tree/src/CMakeLists.txt"
if "$check" "$work/tree" >"$work/out" 2>&1 || ! grep -qF 'not those of src/CMakeLists.txt' "$work/out"; then
  fail "a building order other than the rule's was not refused: $(cat "$work/out")"
fi

[ "$failures" -eq 0 ] && echo "check-includes: all cases hold"
exit $((failures > 0))
