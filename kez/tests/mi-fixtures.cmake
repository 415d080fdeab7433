# The program the machine-interface tests drive, position-dependent and
# position-independent, beside the stack fixtures.
set(mi_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mi/mi.c)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/mi ${KEZ_STACK_FIXTURES}/mi-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_STACK_FIXTURES}/mi ${mi_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_STACK_FIXTURES}/mi-pie ${mi_src}
  DEPENDS ${mi_src}
  VERBATIM)
add_custom_target(kez_mi_fixtures ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/mi ${KEZ_STACK_FIXTURES}/mi-pie)

# The C++ program whose classes give variable objects access groups.
set(mi_cc_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mi/mi-cc.cc)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/mi-cc ${KEZ_STACK_FIXTURES}/mi-cc-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -o ${KEZ_STACK_FIXTURES}/mi-cc
	  ${mi_cc_src}
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_STACK_FIXTURES}/mi-cc-pie ${mi_cc_src}
  DEPENDS ${mi_cc_src}
  VERBATIM)
add_custom_target(kez_mi_cc_fixtures ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/mi-cc ${KEZ_STACK_FIXTURES}/mi-cc-pie)

# The C++ program whose base-class pointer changes the class it points to.
set(mi_dyn_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mi/mi-dyn.cc)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/mi-dyn ${KEZ_STACK_FIXTURES}/mi-dyn-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -o ${KEZ_STACK_FIXTURES}/mi-dyn
	  ${mi_dyn_src}
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_STACK_FIXTURES}/mi-dyn-pie ${mi_dyn_src}
  DEPENDS ${mi_dyn_src}
  VERBATIM)
add_custom_target(kez_mi_dyn_fixtures ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/mi-dyn ${KEZ_STACK_FIXTURES}/mi-dyn-pie)

# The two-threaded C++ program of calls that stop in the callee, of the
# stack listings and of trace frames.
set(mi_calls_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mi/mi-calls.cc)
add_custom_command(
  OUTPUT ${KEZ_STACK_FIXTURES}/mi-calls ${KEZ_STACK_FIXTURES}/mi-calls-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STACK_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -pthread
	  -o ${KEZ_STACK_FIXTURES}/mi-calls ${mi_calls_src}
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie -pthread
	  -o ${KEZ_STACK_FIXTURES}/mi-calls-pie ${mi_calls_src}
  DEPENDS ${mi_calls_src}
  VERBATIM)
add_custom_target(kez_mi_calls_fixtures ALL
  DEPENDS ${KEZ_STACK_FIXTURES}/mi-calls ${KEZ_STACK_FIXTURES}/mi-calls-pie)
