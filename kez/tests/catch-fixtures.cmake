# Programs the catchpoint and probe tests stop: a signal and a library
# loaded with dlopen (C), C++ exceptions, and static probes;
# position-dependent and position-independent copies.
set(KEZ_CATCH_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/catch-fixtures)
set(catch_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/catch)
add_custom_command(
  OUTPUT ${KEZ_CATCH_FIXTURES}/catchsig ${KEZ_CATCH_FIXTURES}/catchsig-pie
	 ${KEZ_CATCH_FIXTURES}/libcatchfoo.so
	 ${KEZ_CATCH_FIXTURES}/throw ${KEZ_CATCH_FIXTURES}/throw-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_CATCH_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIC -shared
	  -o ${KEZ_CATCH_FIXTURES}/libcatchfoo.so ${catch_dir}/catchfoo.c
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_CATCH_FIXTURES}/catchsig
	  ${catch_dir}/catchsig.c -ldl
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_CATCH_FIXTURES}/catchsig-pie ${catch_dir}/catchsig.c -ldl
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -o ${KEZ_CATCH_FIXTURES}/throw
	  ${catch_dir}/throw.cc
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_CATCH_FIXTURES}/throw-pie ${catch_dir}/throw.cc
  DEPENDS ${catch_dir}/catchsig.c ${catch_dir}/catchfoo.c
	  ${catch_dir}/throw.cc
  VERBATIM)
add_custom_target(kez_catch_fixtures ALL
  DEPENDS ${KEZ_CATCH_FIXTURES}/catchsig ${KEZ_CATCH_FIXTURES}/catchsig-pie
	  ${KEZ_CATCH_FIXTURES}/libcatchfoo.so ${KEZ_CATCH_FIXTURES}/throw
	  ${KEZ_CATCH_FIXTURES}/throw-pie)

# Static probes made with <sys/sdt.h>.
set(probes_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/probes/sdtprobes.c)
add_custom_command(
  OUTPUT ${KEZ_CATCH_FIXTURES}/sdtprobes ${KEZ_CATCH_FIXTURES}/sdtprobes-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_CATCH_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_CATCH_FIXTURES}/sdtprobes
	  ${probes_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_CATCH_FIXTURES}/sdtprobes-pie ${probes_src}
  DEPENDS ${probes_src}
  VERBATIM)
add_custom_target(kez_probe_fixtures ALL
  DEPENDS ${KEZ_CATCH_FIXTURES}/sdtprobes ${KEZ_CATCH_FIXTURES}/sdtprobes-pie)
