# Programs of the breakpoint-kind tests: the dynamic-printf styles, and a
# program whose shared library loses the code under a breakpoint;
# position-dependent and position-independent copies.
set(KEZ_BPKIND_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/bpkind-fixtures)
set(bpkind_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/bpkinds)
add_custom_command(
  OUTPUT ${KEZ_BPKIND_FIXTURES}/printing ${KEZ_BPKIND_FIXTURES}/printing-pie
	 ${KEZ_BPKIND_FIXTURES}/libgone.so ${KEZ_BPKIND_FIXTURES}/gone
	 ${KEZ_BPKIND_FIXTURES}/gone-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_BPKIND_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_BPKIND_FIXTURES}/printing
	  ${bpkind_dir}/printing.c
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_BPKIND_FIXTURES}/printing-pie ${bpkind_dir}/printing.c
  COMMAND gcc -g -gdwarf-4 -O0 -fPIC -shared
	  -o ${KEZ_BPKIND_FIXTURES}/libgone.so ${bpkind_dir}/libgone.c
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_BPKIND_FIXTURES}/gone
	  ${bpkind_dir}/gone.c -L${KEZ_BPKIND_FIXTURES} -lgone
	  -Wl,-rpath,${KEZ_BPKIND_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_BPKIND_FIXTURES}/gone-pie
	  ${bpkind_dir}/gone.c -L${KEZ_BPKIND_FIXTURES} -lgone
	  -Wl,-rpath,${KEZ_BPKIND_FIXTURES}
  DEPENDS ${bpkind_dir}/printing.c ${bpkind_dir}/gone.c
	  ${bpkind_dir}/libgone.c
  VERBATIM)
add_custom_target(kez_bpkind_fixtures ALL
  DEPENDS ${KEZ_BPKIND_FIXTURES}/printing ${KEZ_BPKIND_FIXTURES}/printing-pie
	  ${KEZ_BPKIND_FIXTURES}/libgone.so ${KEZ_BPKIND_FIXTURES}/gone
	  ${KEZ_BPKIND_FIXTURES}/gone-pie)
set_property(TEST kez_e2e_breakpoint_kinds APPEND PROPERTY ENVIRONMENT
  "KEZ_BPKIND_FIXTURES=${KEZ_BPKIND_FIXTURES};KEZSTUB=$<TARGET_FILE:kezstub>")
