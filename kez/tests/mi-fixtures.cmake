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
