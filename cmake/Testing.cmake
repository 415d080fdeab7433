# Helpers for tests.  Every deliverable keeps its tests in a tests/ folder
# beside its sources and registers them through these functions.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# add_gtest(NAME name SOURCES ... [LIBS ...] [ENVIRONMENT ...] [WORKING_DIRECTORY dir])
# Builds one GoogleTest executable and registers each of its cases with CTest.
function(add_gtest)
  cmake_parse_arguments(T "" "NAME;WORKING_DIRECTORY" "SOURCES;LIBS;ENVIRONMENT;INCLUDES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} project_test_program GTest::gtest GTest::gtest_main Threads::Threads)
  if(T_INCLUDES)
    target_include_directories(${T_NAME} PRIVATE ${T_INCLUDES})
  endif()
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  # The environment goes in front of the program through "cmake -E env":
  # handed to the discovered tests as an ENVIRONMENT property, a list of more
  # than one entry is split into separate property names and all but the
  # first entry are lost.
  if(T_ENVIRONMENT)
    set_target_properties(${T_NAME} PROPERTIES
      CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${T_ENVIRONMENT}")
  endif()
  # A skipped test is told by the line testing/skip-status.cc prints, not
  # by "[  SKIPPED ]" in its output, which a test whose suite failed to set
  # up prints too.
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${T_WORKING_DIRECTORY}
    DISCOVERY_TIMEOUT 60
    PROPERTIES SKIP_REGULAR_EXPRESSION "Every test that ran skipped itself\\.")
endfunction()

# label_tests_below(dir label)
# Gives every test of source directory DIR and the directories below it the
# CTest label LABEL (tests that GoogleTest discovers at test time included).
function(label_tests_below dir label)
  set_property(DIRECTORY ${dir} APPEND PROPERTY LABELS ${label})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    label_tests_below(${sub} ${label})
  endforeach()
endfunction()

# add_benchmarks()
# Adds the benchmarks of the calling deliverable: bench/<deliverable>/, named
# after the deliverable's directory with "/" written "-" (kez, plugins-audio,
# sqlite-objects, ...), built into <build>/<deliverable>/bench.  Benchmarks
# are programs, not tests: CTest does not run them.
option(BUILD_BENCHMARKS "Build the benchmarks under bench/" ON)
function(add_benchmarks)
  file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "-" name ${dir})
  set(bench ${CMAKE_SOURCE_DIR}/bench/${name})
  if(BUILD_BENCHMARKS AND EXISTS ${bench}/CMakeLists.txt)
    include_directories(${CMAKE_SOURCE_DIR}/bench/support ${CMAKE_SOURCE_DIR}/testing)
    add_subdirectory(${bench} ${CMAKE_CURRENT_BINARY_DIR}/bench)
  endif()
endfunction()

# add_c_header_check(NAME name HEADERS h1 h2 ... [LIBS ...] [INCLUDES ...])
# Proves that each public header compiles as C on its own: one C source per
# header includes it, and the result links into a small program run as a test.
function(add_c_header_check)
  cmake_parse_arguments(T "" "NAME" "HEADERS;LIBS;INCLUDES" ${ARGN})
  set(srcs)
  set(i 0)
  foreach(h IN LISTS T_HEADERS)
    set(src ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_h${i}.c)
    file(WRITE ${src}.in "#include <${h}>\n#include <${h}>\nint ${T_NAME}_h${i}_dummy(void);\nint ${T_NAME}_h${i}_dummy(void) { return ${i}; }\n")
    configure_file(${src}.in ${src} COPYONLY)
    list(APPEND srcs ${src})
    math(EXPR i "${i} + 1")
  endforeach()
  set(main ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_main.c)
  file(WRITE ${main}.in "int main(void) { return 0; }\n")
  configure_file(${main}.in ${main} COPYONLY)
  add_executable(${T_NAME} ${srcs} ${main})
  set_target_properties(${T_NAME} PROPERTIES LINKER_LANGUAGE C)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  if(T_INCLUDES)
    target_include_directories(${T_NAME} PRIVATE ${T_INCLUDES})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
endfunction()

# Debian's python3 with its modules (pexpect, gi); another python3 may come
# first on PATH.
set(DEBIAN_PYTHON3 /usr/bin/python3 CACHE FILEPATH "Python used by scripted tests")
