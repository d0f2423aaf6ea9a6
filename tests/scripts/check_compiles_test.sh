#!/usr/bin/env bash
# scripts/check-compiles: on a small project whose files compile together in
# one unity batch, it fails naming each file that lacks an include (of the
# project's own or a standard header, <filesystem> among them, which comes
# precompiled for the files whose includes reach it) and the one with a
# compiler warning; once they are mended it passes.
set -uo pipefail

repo="$(cd "$(dirname "$0")/../.." && pwd)"
check="$repo/scripts/check-compiles"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

project="$work/project"
mkdir -p "$project/src/game" "$project/tests"
cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(Batch LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
add_compile_options(-Wall -Wextra)
add_library(batch STATIC src/game/First.cpp src/game/Second.cpp src/game/Fourth.cpp src/game/Fifth.cpp
            src/game/Sixth.cpp tests/Third.cpp)
target_include_directories(batch PRIVATE src)
# As the game's checked build does: unity batches unless QZ_UNITY is off.
option(QZ_UNITY "unity batches" ON)
if(QZ_UNITY)
  set_target_properties(batch PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE 8)
endif()
CMAKE
printf '#pragma once\nint First();\n' >"$project/src/game/First.h"
printf '#include "game/First.h"\n\n#include <cmath>\n\nint First() { return std::isnan(NAN) ? 3 : 0; }\n' \
  >"$project/src/game/First.cpp"
# First without game/First.h, NAN without <cmath>: each compiles only after
# First.cpp, the one a name of the game's, the other a standard header's.
printf 'int Second() { return First() + 1; }\n' >"$project/src/game/Second.cpp"
printf 'float Fourth() { return NAN; }\n' >"$project/src/game/Fourth.cpp"
# A path through a header of the project's own that includes <filesystem>,
# and one used after it with no include at all.
printf '#pragma once\n#include <filesystem>\nstd::filesystem::path Home();\n' >"$project/src/game/Paths.h"
printf '#include "game/Paths.h"\n\nint Fifth() { return Home().empty() ? 0 : 5; }\n' >"$project/src/game/Fifth.cpp"
printf 'int Sixth() { return std::filesystem::path("a").empty() ? 0 : 6; }\n' >"$project/src/game/Sixth.cpp"
# An if whose else belongs to the inner if: GCC warns.
printf 'int Third(bool a, bool b) {\n  int n = 0;\n  if (a)\n    if (b) n = 1;\n    else n = 2;\n  return n;\n}\n' \
  >"$project/tests/Third.cpp"

# The unity build of the project passes: the faults hide there.
if ! cmake -S "$project" -B "$work/unity" -G Ninja >/dev/null 2>&1 ||
   ! cmake --build "$work/unity" >"$work/out" 2>&1; then
  fail "the unity build of the small project failed: $(cat "$work/out")"
fi

if QZ_JOBS=2 "$check" "$project" "$work/compiles" >"$work/out" 2>&1; then
  fail "files that lack an include passed: $(cat "$work/out")"
fi
for file in src/game/Second.cpp src/game/Fourth.cpp src/game/Sixth.cpp tests/Third.cpp; do
  grep -q "$file does not compile on its own" "$work/out" || fail "$file was not named: $(cat "$work/out")"
done
for file in First.cpp Fifth.cpp; do
  grep -q "$file does not compile" "$work/out" && fail "$file, which compiles, was named: $(cat "$work/out")"
done

# Mended, every file passes.
printf '#include "game/First.h"\n\nint Second() { return First() + 1; }\n' >"$project/src/game/Second.cpp"
printf '#include <cmath>\n\nfloat Fourth() { return NAN; }\n' >"$project/src/game/Fourth.cpp"
printf '#include <filesystem>\n\nint Sixth() { return std::filesystem::path("a").empty() ? 0 : 6; }\n' \
  >"$project/src/game/Sixth.cpp"
printf 'int Third(bool a, bool b) { return a ? (b ? 1 : 2) : 0; }\n' >"$project/tests/Third.cpp"
QZ_JOBS=2 "$check" "$project" "$work/compiles" >"$work/out" 2>&1 ||
  fail "the mended project did not pass: $(cat "$work/out")"
grep -q "each of the 6 files of src/ and tests/ compiles on its own" "$work/out" ||
  fail "the mended project's six files were not all checked: $(cat "$work/out")"

[ "$failures" -eq 0 ] && echo "check-compiles: all cases hold"
exit $((failures > 0))
