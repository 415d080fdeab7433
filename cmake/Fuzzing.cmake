# libFuzzer harnesses of the parsers of outside input.
#
# They are built in a build directory of their own, configured with clang
# and -DBUILD_FUZZERS=ON (scripts/run-tests does this after the main
# suite): every source of that build is instrumented for coverage and
# checked by AddressSanitizer and UBSan, and only the target "fuzzers" and
# what it needs are built.  Each harness lives in its deliverable's
# tests/fuzz/ and is registered as a CTest (labelled with its deliverable
# and "fuzz") that runs it for FUZZ_SECONDS on its seed corpus; a crash,
# a sanitizer report or a hang fails the test, and the input that caused
# it lands in the build directory's fuzz-crashes/ folder, to be added to
# the harness's corpus/ as a regression case.
option(BUILD_FUZZERS "Build the libFuzzer harnesses (needs clang)" OFF)
set(FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz test runs its harness")

if(BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BUILD_FUZZERS needs clang (CC=clang CXX=clang++)")
  endif()
  set(FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(-fsanitize=fuzzer-no-link ${FUZZ_SANITIZERS})
  add_link_options(${FUZZ_SANITIZERS})
  add_custom_target(fuzzers)
  set(FUZZ_CRASH_DIR ${CMAKE_BINARY_DIR}/fuzz-crashes)
  file(MAKE_DIRECTORY ${FUZZ_CRASH_DIR})
endif()

# add_fuzzer(NAME name LABEL deliverable SOURCES ... [LIBS ...]
#            [INCLUDES ...] [CORPUS dir ...] [OPTIONS -flag=value ...]
#            [ENVIRONMENT VAR=value ...] [DEPENDS target ...])
# Builds the harness NAME and registers the test "fuzz_NAME", which runs it
# on the CORPUS directories (committed seeds and regression inputs, or
# seeds the build makes) with the libFuzzer OPTIONS.
function(add_fuzzer)
  cmake_parse_arguments(F "" "NAME;LABEL"
    "SOURCES;LIBS;INCLUDES;CORPUS;OPTIONS;ENVIRONMENT;DEPENDS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  if(F_INCLUDES)
    target_include_directories(${F_NAME} PRIVATE ${F_INCLUDES})
  endif()
  if(F_DEPENDS)
    add_dependencies(${F_NAME} ${F_DEPENDS})
  endif()
  add_dependencies(fuzzers ${F_NAME})
  add_test(NAME fuzz_${F_NAME}
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/run-fuzzer.sh $<TARGET_FILE:${F_NAME}>
            ${FUZZ_SECONDS} ${FUZZ_CRASH_DIR} ${F_CORPUS} -- ${F_OPTIONS})
  math(EXPR timeout "${FUZZ_SECONDS} * 3 + 60")
  set_tests_properties(fuzz_${F_NAME} PROPERTIES
    LABELS "${F_LABEL};fuzz" TIMEOUT ${timeout}
    ENVIRONMENT "${F_ENVIRONMENT}")
endfunction()
