# libFuzzer's coverage for the area libraries the fuzz targets link. Every
# test program and the game link the same libraries and pay for each edge
# counter and comparison hook on every loop they run (a third of a test
# program's time), so what no fuzz target reads its input through is left
# out. The tests, benchmarks and tools are not instrumented at all.

# Rooms (e.g. "ai/plans") or whole areas: the computer players' thinking (not
# their save sections, in ai/king), the windows' contents, the map's painting,
# the drawables, the video player, the path search, the gallery and the
# state hash.
set(QZ_FUZZ_UNCOVERED_ROOMS
  ai/agents ai/colonies ai/diplomacy ai/economy ai/military ai/plans ai/rules
  windows/colonists windows/combat windows/country windows/diplomacy windows/economy
  windows/province windows/purchase windows/trade windows/units
  world/view
  platform/drawables platform/video
  military/paths
  app/gallery app/hash
)
# Per-pixel loops inside rooms that also read (mangled-name globs): the plain
# image copies and the run painter of the blitter, whose branches follow the
# pixels and not the file (the run-length walk that reads a sprite's frames
# stays covered), and the window frames' row painter.
set(QZ_FUZZ_UNCOVERED_FUNCTIONS
  "_ZN2qz12_GLOBAL__N_16Copy16*" "_ZZN2qz12_GLOBAL__N_16Copy16*"
  "_ZN2qz12_GLOBAL__N_15Copy8*" "_ZN2qz12_GLOBAL__N_111CopyPalette*"
  "_ZN2qz12_GLOBAL__N_17DrawRun*" "_ZNK2qz12_GLOBAL__N_110RunPainter*"
  "_ZN2qz12CWindowFrame9PaintRows*"
)

# clang matches the name of the file it compiles: a room is named by its
# source folder (a build file by file) and by its unity file (QZ_UNITY, see
# qz_unity_by_room).
set(lines "# Written by cmake/QzFuzzCoverage.cmake.\n")
foreach(room IN LISTS QZ_FUZZ_UNCOVERED_ROOMS)
  string(REGEX REPLACE "/.*" "" area "${room}")
  string(MAKE_C_IDENTIFIER "qz_${room}" group)
  string(APPEND lines "src:${PROJECT_SOURCE_DIR}/src/${room}/*\n"
    "src:${PROJECT_BINARY_DIR}/src/CMakeFiles/qz_${area}.dir/Unity/unity_${group}_cxx.cxx\n")
endforeach()
foreach(fun IN LISTS QZ_FUZZ_UNCOVERED_FUNCTIONS)
  string(APPEND lines "fun:${fun}\n")
endforeach()
# clang does not name the list among a file's dependencies: a changed list
# gets a new name, so that the changed command line rebuilds what it touches.
string(MD5 digest "${lines}")
string(SUBSTRING "${digest}" 0 12 digest)
set(list_file "${PROJECT_BINARY_DIR}/fuzz-coverage-ignore-${digest}.txt")
file(WRITE "${list_file}" "${lines}")
set(QZ_FUZZ_COVERAGE_FLAGS -fsanitize=fuzzer-no-link "-fsanitize-coverage-ignorelist=${list_file}")
