# The program the stack-command tests stop inside a five-deep chain of
# calls, position-dependent and position-independent.
set(KEZ_STACK_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/stack-fixtures)
set(stack_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stack/stack.c)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/stack ${KEZ_STACK_FIXTURES}/stack-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_STACK_FIXTURES}/stack
	  ${stack_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_STACK_FIXTURES}/stack-pie ${stack_src}
  DEPENDS ${stack_src}
  VERBATIM)
add_custom_target(kez_stack_fixtures ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/stack ${KEZ_STACK_FIXTURES}/stack-pie)

# A deep recursion, and a frame that overwrites its own saved frame
# pointer and return address.
set(deep_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stack/deep.c)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/deep ${KEZ_STACK_FIXTURES}/deep-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_STACK_FIXTURES}/deep
	  ${deep_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_STACK_FIXTURES}/deep-pie ${deep_src}
  DEPENDS ${deep_src}
  VERBATIM)
add_custom_target(kez_deep_fixtures ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/deep ${KEZ_STACK_FIXTURES}/deep-pie)

# An inlined call whose code carries a function symbol of its own.
set(marked_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stack/marked.c)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/marked ${KEZ_STACK_FIXTURES}/marked-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_STACK_FIXTURES}/marked
	  ${marked_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_STACK_FIXTURES}/marked-pie ${marked_src}
  DEPENDS ${marked_src}
  VERBATIM)
add_custom_target(kez_marked_fixtures ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/marked ${KEZ_STACK_FIXTURES}/marked-pie)

# Two files that each define a static function of the same name.
set(twofiles_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/twofiles/one.c
  ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/twofiles/two.c)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/twofiles
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_STACK_FIXTURES}/twofiles
	  ${twofiles_src}
  DEPENDS ${twofiles_src}
  VERBATIM)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/twofiles-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -pie -fPIE
	  -o ${KEZ_STACK_FIXTURES}/twofiles-pie ${twofiles_src}
  DEPENDS ${twofiles_src}
  VERBATIM)
add_custom_target(kez_twofiles_fixture ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/twofiles ${KEZ_STACK_FIXTURES}/twofiles-pie)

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

# Calls that gcc -O2 inlines, nested two deep.
set(inline_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/inline/inline.c)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/inline ${KEZ_STACK_FIXTURES}/inline-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O2 -no-pie -o ${KEZ_STACK_FIXTURES}/inline
	  ${inline_src}
  COMMAND gcc -g -gdwarf-4 -O2 -fPIE -pie
	  -o ${KEZ_STACK_FIXTURES}/inline-pie ${inline_src}
  DEPENDS ${inline_src}
  VERBATIM)
add_custom_target(kez_inline_fixture ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/inline ${KEZ_STACK_FIXTURES}/inline-pie)
