set(KEZ_STACK_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/stack-fixtures)

# Builds the C program NAME from the sources after it, position-dependent
# (NAME) and position-independent (NAME-pie), under target TARGET.
function(kez_stack_fixture target name)
  set(out ${KEZ_STACK_FIXTURES}/${name})
  add_custom_command(
    OUTPUT ${out} ${out}-pie
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
    COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${out} ${ARGN}
    COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${out}-pie ${ARGN}
    DEPENDS ${ARGN}
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${out} ${out}-pie)
endfunction()

# The program the stack-command tests stop inside a five-deep chain of
# calls.
set(stack_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stack)
kez_stack_fixture(kez_stack_fixtures stack ${stack_dir}/stack.c)

# A deep recursion, and a frame that overwrites its own saved frame
# pointer and return address.
kez_stack_fixture(kez_deep_fixtures deep ${stack_dir}/deep.c)

# Many functions of long names, and one of seventy "a"s, for searches
# that take long.
set(long_names_gen ${stack_dir}/long-names.cmake)
set(long_names_src ${KEZ_STACK_FIXTURES}/long-names.c)
add_custom_command(
  OUTPUT ${long_names_src}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND ${CMAKE_COMMAND} -DOUT=${long_names_src} -DCOUNT=300 -DLENGTH=6000
	  -P ${long_names_gen}
  DEPENDS ${long_names_gen}
  VERBATIM)
kez_stack_fixture(kez_long_names_fixtures long-names ${long_names_src})

# A function with a structure local and a thread-local static.
kez_stack_fixture(kez_locals_fixtures locals ${stack_dir}/locals.c)

# An inlined call whose code carries a function symbol of its own.
kez_stack_fixture(kez_marked_fixtures marked ${stack_dir}/marked.c)

# Two files that each define a static function of the same name.
kez_stack_fixture(kez_twofiles_fixture twofiles
  ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/twofiles/one.c
  ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/twofiles/two.c)

# Calls through C code built without call-frame information (the
# compiler still writes .debug_frame, which the build removes) and through
# hand-written functions assembled without any debug information.
set(nocfi_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/nocfi)
set(nocfi_out ${KEZ_STACK_FIXTURES}/nocfi)
add_custom_command(
  OUTPUT ${nocfi_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND as --64 -o ${nocfi_out}-frames.o ${nocfi_dir}/frames.s
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -fno-asynchronous-unwind-tables
	  -fno-unwind-tables -o ${nocfi_out} ${nocfi_dir}/nocfi.c
	  ${nocfi_out}-frames.o
  COMMAND objcopy --remove-section=.debug_frame ${nocfi_out}
  DEPENDS ${nocfi_dir}/nocfi.c ${nocfi_dir}/frames.s
  VERBATIM)
add_custom_target(kez_nocfi_fixture ALL DEPENDS ${nocfi_out})

# A program with two worker threads.
set(threads_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/threads/threads.c)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/threads
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -pthread
	  -o ${KEZ_STACK_FIXTURES}/threads ${threads_src}
  DEPENDS ${threads_src}
  VERBATIM)
add_custom_target(kez_threads_fixture ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/threads)

# C++ methods: overloads, a method reached through a base class.
set(methods_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/methods/methods.cc)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/methods ${KEZ_STACK_FIXTURES}/methods-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -o ${KEZ_STACK_FIXTURES}/methods
	  ${methods_src}
  COMMAND g++ -g -gdwarf-4 -O0 -pie -fPIE
	  -o ${KEZ_STACK_FIXTURES}/methods-pie ${methods_src}
  DEPENDS ${methods_src}
  VERBATIM)
add_custom_target(kez_methods_fixture ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/methods ${KEZ_STACK_FIXTURES}/methods-pie)

# Builds the C program NAME from SOURCE with gcc -O2, position-dependent
# (NAME) and position-independent (NAME-pie).
function(kez_inline_program name source)
  set(out ${KEZ_STACK_FIXTURES}/${name})
  add_custom_command(
    OUTPUT ${out} ${out}-pie
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
    COMMAND gcc -g -gdwarf-4 -O2 -no-pie -o ${out} ${source}
    COMMAND gcc -g -gdwarf-4 -O2 -fPIE -pie -o ${out}-pie ${source}
    DEPENDS ${source}
    VERBATIM)
endfunction()

# Calls that gcc -O2 inlines, nested two deep.
kez_inline_program(inline ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/inline/inline.c)

# A function whose first statement calls a static inline function: past
# the prologue the code is the inlined copy's.
kez_inline_program(inline-entry
  ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/inline/entry.c)

# Inlined calls past line 65,536 of a generated file.
set(inline_long_gen ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/inline/long-file.cmake)
set(inline_long_src ${KEZ_STACK_FIXTURES}/long-file.c)
add_custom_command(
  OUTPUT ${inline_long_src}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND ${CMAKE_COMMAND} -DOUT=${inline_long_src} -P ${inline_long_gen}
  DEPENDS ${inline_long_gen}
  VERBATIM)
kez_inline_program(inline-long ${inline_long_src})

add_custom_target(kez_inline_fixture ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/inline ${KEZ_STACK_FIXTURES}/inline-pie
	  ${KEZ_STACK_FIXTURES}/inline-entry
	  ${KEZ_STACK_FIXTURES}/inline-entry-pie
	  ${KEZ_STACK_FIXTURES}/inline-long
	  ${KEZ_STACK_FIXTURES}/inline-long-pie)
