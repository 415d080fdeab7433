# The sanitizers of the tree, spelt once: the sanitized variants that some
# tests build of their code, a whole build under one sanitizer (SANITIZE),
# and the libFuzzer harnesses of the parsers of outside input.

# AddressSanitizer with the undefined-behaviour checks, stopping at the
# first report.
set(SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
  -fno-omit-frame-pointer)

# add_sanitized_variant(TARGET [PUBLIC] [CHECKS check ...])
# Compiles and links TARGET, a variant of some code built for its tests,
# with SANITIZER_FLAGS and the further -fsanitize= CHECKS (for example
# float-cast-overflow); PUBLIC passes the flags on to what links TARGET.
function(add_sanitized_variant target)
  cmake_parse_arguments(S "PUBLIC" "" "CHECKS" ${ARGN})
  set(flags ${SANITIZER_FLAGS})
  foreach(check IN LISTS S_CHECKS)
    list(APPEND flags -fsanitize=${check} -fno-sanitize-recover=${check})
  endforeach()
  set(scope PRIVATE)
  if(S_PUBLIC)
    set(scope PUBLIC)
  endif()
  target_compile_options(${target} ${scope} ${flags})
  target_link_options(${target} ${scope} ${flags})
endfunction()

# A whole build under one sanitizer: -DSANITIZE=thread instruments every
# source and link of the build folder (scripts/run-tests builds the
# concurrency runtime's tests so).
set(SANITIZE "" CACHE STRING "Sanitizer to build everything with (e.g. thread)")
if(SANITIZE)
  add_compile_options(-fsanitize=${SANITIZE})
  add_link_options(-fsanitize=${SANITIZE})
endif()

# The fuzz harnesses.
#
# They are built in a build directory of their own, configured with clang
# and -DBUILD_FUZZERS=ON (scripts/run-tests does this after the main
# suite): every source of that build is instrumented for coverage and
# checked by AddressSanitizer and UBSan, and only the target "fuzzers" and
# what it needs are built.  Each harness lives in its deliverable's
# tests/fuzz/ and is registered as a CTest (labelled with its deliverable
# and "fuzz") that runs it for FUZZ_SECONDS on its seed corpus, the new
# inputs drawn from the random seed FUZZ_SEED; a crash,
# a sanitizer report or a hang fails the test, and the input that caused
# it lands in the build directory's fuzz-crashes/ folder, to be added to
# the harness's corpus/ as a regression case.
option(BUILD_FUZZERS "Build the libFuzzer harnesses (needs clang)" OFF)
set(FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz test runs its harness")
# A fixed seed makes a run repeat the inputs of an earlier run with the same
# seed (as far as the time lets it get), so a test run fails only on what
# the same run on another machine would find too; 0 draws a new seed each
# run, for searching longer by hand.
set(FUZZ_SEED 1 CACHE STRING "Random seed of the fuzz tests (0: a new one each run)")

if(BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BUILD_FUZZERS needs clang (CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link ${SANITIZER_FLAGS})
  add_link_options(${SANITIZER_FLAGS})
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
            ${FUZZ_SECONDS} ${FUZZ_SEED} ${FUZZ_CRASH_DIR} ${F_CORPUS} -- ${F_OPTIONS})
  math(EXPR timeout "${FUZZ_SECONDS} * 3 + 60")
  set_tests_properties(fuzz_${F_NAME} PROPERTIES
    LABELS "${F_LABEL};fuzz" TIMEOUT ${timeout}
    ENVIRONMENT "${F_ENVIRONMENT}")
endfunction()

# add_fuzzers()
# Adds the harnesses of the calling deliverable, its tests/fuzz/ folder, to
# a fuzz build (BUILD_FUZZERS).
macro(add_fuzzers)
  if(BUILD_FUZZERS)
    add_subdirectory(tests/fuzz)
  endif()
endmacro()
