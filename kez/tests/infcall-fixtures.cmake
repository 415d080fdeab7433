# The program whose functions the call tests run from the debugger,
# position-dependent, position-independent, and with an executable stack
# (where the call's return breakpoint goes on the stack).
set(KEZ_INFCALL_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/infcall-fixtures)
set(infcall_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/infcall/infcall.c)
add_custom_command(
  OUTPUT ${KEZ_INFCALL_FIXTURES}/infcall ${KEZ_INFCALL_FIXTURES}/infcall-pie
	 ${KEZ_INFCALL_FIXTURES}/infcall-execstack
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_INFCALL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_INFCALL_FIXTURES}/infcall
	  ${infcall_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_INFCALL_FIXTURES}/infcall-pie ${infcall_src}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -Wl,-z,execstack
	  -o ${KEZ_INFCALL_FIXTURES}/infcall-execstack ${infcall_src}
  DEPENDS ${infcall_src}
  VERBATIM)
# Arguments and results of every class of the x86-64 calling convention.
set(sysv_abi_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/infcall/sysv-abi.c)
add_custom_command(
  OUTPUT ${KEZ_INFCALL_FIXTURES}/sysv-abi
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_INFCALL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_INFCALL_FIXTURES}/sysv-abi
	  ${sysv_abi_src}
  DEPENDS ${sysv_abi_src}
  VERBATIM)
set(sysv_abi_cxx_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/infcall/sysv-abi-cxx.cc)
add_custom_command(
  OUTPUT ${KEZ_INFCALL_FIXTURES}/sysv-abi-cxx
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_INFCALL_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie
	  -o ${KEZ_INFCALL_FIXTURES}/sysv-abi-cxx ${sysv_abi_cxx_src}
  DEPENDS ${sysv_abi_cxx_src}
  VERBATIM)
# Small C++ classes whose copy constructor or destructor is declared
# defaulted or written out, returned and passed by value.
set(class_results_src
  ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/infcall/class-results.cc)
add_custom_command(
  OUTPUT ${KEZ_INFCALL_FIXTURES}/class-results
	 ${KEZ_INFCALL_FIXTURES}/class-results-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_INFCALL_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie
	  -o ${KEZ_INFCALL_FIXTURES}/class-results ${class_results_src}
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_INFCALL_FIXTURES}/class-results-pie ${class_results_src}
  DEPENDS ${class_results_src}
  VERBATIM)
add_custom_target(kez_infcall_fixtures ALL
  DEPENDS ${KEZ_INFCALL_FIXTURES}/infcall ${KEZ_INFCALL_FIXTURES}/infcall-pie
	  ${KEZ_INFCALL_FIXTURES}/infcall-execstack
	  ${KEZ_INFCALL_FIXTURES}/sysv-abi ${KEZ_INFCALL_FIXTURES}/sysv-abi-cxx
	  ${KEZ_INFCALL_FIXTURES}/class-results
	  ${KEZ_INFCALL_FIXTURES}/class-results-pie)

# A recursive function, for watchpoints on a local of one of its frames.
set(recwatch_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/infcall/recwatch.c)
add_custom_command(
  OUTPUT ${KEZ_INFCALL_FIXTURES}/recwatch ${KEZ_INFCALL_FIXTURES}/recwatch-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_INFCALL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_INFCALL_FIXTURES}/recwatch
	  ${recwatch_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_INFCALL_FIXTURES}/recwatch-pie ${recwatch_src}
  DEPENDS ${recwatch_src}
  VERBATIM)
add_custom_target(kez_recwatch_fixtures ALL
  DEPENDS ${KEZ_INFCALL_FIXTURES}/recwatch
	  ${KEZ_INFCALL_FIXTURES}/recwatch-pie)
