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
endfunction()

# One test executable per area; every case is registered with CTest and
# runs against the generated sample world. Suites named *UnderXvfb need a
# display and are run by their own scripts, not registered one by one.
function(qz_area_tests area)
  cmake_parse_arguments(QT "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${area} ${srcs})
  target_link_libraries(test_${area} PRIVATE qz_testsupport ${QT_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${area}
    TEST_FILTER "-*UnderXvfb.*"
    NO_PRETTY_VALUES
    PROPERTIES FIXTURES_REQUIRED sample_world
               ENVIRONMENT "QZ_BACKEND=headless"
    DISCOVERY_TIMEOUT 60)
endfunction()
