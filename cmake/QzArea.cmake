# One static library per source area. Sources are collected from the area's
# folder so that adding a file needs no edit here.
function(qz_area name)
  cmake_parse_arguments(QA "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  if(NOT QA_DIR)
    set(QA_DIR ${name})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${QA_DIR}/*.cpp)
  foreach(ex IN LISTS QA_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "namespace qz { }\n")
    set(srcs ${stub})
  endif()
  add_library(qz_${name} STATIC ${srcs})
  target_include_directories(qz_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(qz_${name} PUBLIC ${QA_DEPS})
  if(QZ_FUZZ)
    target_compile_options(qz_${name} PRIVATE ${QZ_FUZZ_COVERAGE_FLAGS})
  endif()
  qz_unity_by_room(qz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/${QA_DIR} "${srcs}")
endfunction()

# With QZ_UNITY, the files of one room (or of the area's top folder) compile
# as one unit: the headers they share are read once. Names in anonymous
# namespaces must then differ across the files of a room. The Release build
# compiles file by file and so still catches an include a file lacks.
function(qz_unity_by_room target base srcs)
  if(NOT QZ_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${base} ${src})
    get_filename_component(room "${rel}" DIRECTORY)
    string(MAKE_C_IDENTIFIER "${target}_${room}" group)
    set_source_files_properties(${src} PROPERTIES UNITY_GROUP ${group})
  endforeach()
endfunction()

# With QZ_UNITY, a test program's own code compiles without optimisation: it
# is thin, and what it calls (the area libraries) keeps the build's level.
function(qz_thin_test_code target)
  if(QZ_UNITY)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# The standard library's everyday headers: the ones scripts/check-compiles
# reads precompiled (keep the two lists alike). With QZ_UNITY, the files that
# compile one by one outside the unity batches (the sample-world generator,
# the fuzz targets) read them from a precompiled header made once for a group
# of such files instead of parsing them anew each, which was a third of their
# time. As in the syntax check, a file that forgets one of these is not caught
# there; one that forgets any other header, of the game's or the standard
# library's, still fails.
set(QZ_EVERYDAY_STD_HEADERS
  <algorithm> <array> <cstddef> <cstdint> <cstring> <functional> <memory>
  <optional> <string> <string_view> <utility> <vector>)

# With QZ_UNITY, TARGET makes the everyday headers' precompiled header, which
# the targets named after it take as it is (they must compile with the same
# flags).
function(qz_everyday_pch target)
  if(NOT QZ_UNITY)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${QZ_EVERYDAY_STD_HEADERS})
  foreach(user IN LISTS ARGN)
    target_precompile_headers(${user} REUSE_FROM ${target})
  endforeach()
endfunction()

# With QZ_UNITY, a program's files compile in batches of eight.
function(qz_unity_batches target)
  if(QZ_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# One test executable per area, run against the generated sample world.
# Its ctest cases are shards of the program run whole and shuffled, a few
# suites' worth each (cmake/QzListSuites.cmake writes them after every link
# and says why). Suites named *UnderXvfb need a display and are run by their
# own scripts, not here. The campaign's sixty years of events run alone.
function(qz_area_tests area)
  cmake_parse_arguments(QT "" "SUITES_PER_SHARD" "DEPS" ${ARGN})
  if(NOT QT_SUITES_PER_SHARD)
    set(QT_SUITES_PER_SHARD 4)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(target test_${area})
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE qz_testsupport ${QT_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  qz_unity_batches(${target})
  qz_thin_test_code(${target})
  if(TARGET qz_test_pch)
    target_precompile_headers(${target} REUSE_FROM qz_test_pch)
  endif()
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D OUT=${suites}
            -D "FILTER_OUT=UnderXvfb$" -D "ALONE=^CampaignEvents$" -D ALONE_TIMEOUT=1500
            -D SUITES_PER_SHARD=${QT_SUITES_PER_SHARD}
            -D "PROPERTIES=FIXTURES_REQUIRED;sample_world;ENVIRONMENT;QZ_BACKEND=headless"
            -P ${PROJECT_SOURCE_DIR}/cmake/QzListSuites.cmake
    VERBATIM)
  # Read by ctest; a program not built yet shows as one failing case.
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include}
    "if(EXISTS [=[${suites}]=])\n  include([=[${suites}]=])\nelse()\n"
    "  add_test([=[${target}_NOT_BUILT]=] [=[${target}_NOT_BUILT]=])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
