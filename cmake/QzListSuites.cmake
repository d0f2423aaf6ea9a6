# Script mode, run after a test program is linked: lists its GoogleTest
# suites and writes the program's ctest cases into OUT, each a process that
# runs a share of the program whole.
#
# A process per suite hid every test that passes only after, or only
# without, what another suite of the program leaves behind (a hook, a
# province's fields, a freed record). So the program is cut instead into
# one shard per SUITES_PER_SHARD suites (GoogleTest's GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX deal the tests out one by one, so each shard mixes the
# suites), and each shard runs its tests shuffled with a fixed seed: every
# test runs after others in one process, in an order that is the same on
# every run, so a failure can be run again as it was. This costs what the
# per-suite cases cost, or less, since fewer processes pay the program's
# start-up (sanitizer set-up, relocations), and a shard still takes about
# as long as a few suites, so ctest spreads the work over the cores. Run
# one suite alone with the program's --gtest_filter.
#
# A suite matching ALONE (a game of decades, longer under the sanitizers
# than a shard may take) is a case of its own, ${program}_${suite}, with
# the time ALONE_TIMEOUT allows it.
#
#   cmake -D EXE=... -D OUT=... -D FILTER_OUT=REGEX -D PROPERTIES=... [-D ALONE=REGEX -D ALONE_TIMEOUT=S]
#         [-D SUITES_PER_SHARD=N] [-D SEED=N] -P QzListSuites.cmake
execute_process(COMMAND "${EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}): ${errors}")
endif()
if(NOT SUITES_PER_SHARD)
  set(SUITES_PER_SHARD 4)
endif()
if(NOT SEED)
  set(SEED 1)
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites 0)
set(filter "")
set(alone "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot, before an
  # optional "  # TypeParam = ..." remark; case lines are indented.
  if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  if(FILTER_OUT AND suite MATCHES "${FILTER_OUT}")
    string(APPEND filter ":${suite}.*")
    continue()
  endif()
  if(ALONE AND suite MATCHES "${ALONE}")
    string(APPEND filter ":${suite}.*")
    list(APPEND alone "${suite}")
    continue()
  endif()
  math(EXPR suites "${suites} + 1")
endforeach()
if(filter)
  string(SUBSTRING "${filter}" 1 -1 filter)
  set(filter "--gtest_filter=-${filter}")
else()
  set(filter "--gtest_filter=*")
endif()
get_filename_component(program "${EXE}" NAME)
math(EXPR shards "(${suites} + ${SUITES_PER_SHARD} - 1) / ${SUITES_PER_SHARD}")
set(body "")
if(shards GREATER 0)
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(name "${program}_shuffled_${number}_of_${shards}")
    # The shard is told through the environment, which GoogleTest reads,
    # beside what the properties' ENVIRONMENT gives.
    string(APPEND body "add_test([=[${name}]=] [=[${CMAKE_COMMAND}]=] -E env GTEST_TOTAL_SHARDS=${shards} "
                       "GTEST_SHARD_INDEX=${index} [=[${EXE}]=] [=[${filter}]=] --gtest_shuffle "
                       "--gtest_random_seed=${SEED})\n")
    string(APPEND body "set_tests_properties([=[${name}]=] PROPERTIES ${PROPERTIES})\n")
  endforeach()
endif()
foreach(suite IN LISTS alone)
  set(name "${program}_${suite}")
  string(APPEND body "add_test([=[${name}]=] [=[${EXE}]=] [=[--gtest_filter=${suite}.*]=])\n")
  string(APPEND body "set_tests_properties([=[${name}]=] PROPERTIES ${PROPERTIES} TIMEOUT ${ALONE_TIMEOUT})\n")
endforeach()
file(WRITE "${OUT}" "${body}")
