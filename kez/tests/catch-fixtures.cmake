# Programs the catchpoint and probe tests stop: a signal and a library
# loaded with dlopen (C), C++ exceptions, static probes and code
# registered at run time;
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
set(operands_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/probes/sdtoperands.c)
add_custom_command(
  OUTPUT ${KEZ_CATCH_FIXTURES}/sdtoperands ${KEZ_CATCH_FIXTURES}/sdtoperands-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_CATCH_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_CATCH_FIXTURES}/sdtoperands
	  ${operands_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_CATCH_FIXTURES}/sdtoperands-pie ${operands_src}
  DEPENDS ${operands_src}
  VERBATIM)
set(multi_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/probes/sdtmulti.c)
add_custom_command(
  OUTPUT ${KEZ_CATCH_FIXTURES}/sdtmulti ${KEZ_CATCH_FIXTURES}/sdtmulti-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_CATCH_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_CATCH_FIXTURES}/sdtmulti
	  ${multi_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_CATCH_FIXTURES}/sdtmulti-pie ${multi_src}
  DEPENDS ${multi_src}
  VERBATIM)
add_custom_target(kez_probe_fixtures ALL
  DEPENDS ${KEZ_CATCH_FIXTURES}/sdtprobes ${KEZ_CATCH_FIXTURES}/sdtprobes-pie
	  ${KEZ_CATCH_FIXTURES}/sdtoperands ${KEZ_CATCH_FIXTURES}/sdtoperands-pie
	  ${KEZ_CATCH_FIXTURES}/sdtmulti ${KEZ_CATCH_FIXTURES}/sdtmulti-pie)

# A program that loads code at run time and announces it through the JIT
# registration interface; the code is linked at a fixed address.
set(jit_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/jit)
add_custom_command(
  OUTPUT ${KEZ_CATCH_FIXTURES}/jithost ${KEZ_CATCH_FIXTURES}/jithost-pie
	 ${KEZ_CATCH_FIXTURES}/jitcode.elf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_CATCH_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -fno-pic -fno-stack-protector -nostdlib
	  -static -no-pie -Wl,-Ttext-segment=0x7e000000 -Wl,-e,jit_function
	  -Wl,--build-id=none -o ${KEZ_CATCH_FIXTURES}/jitcode.elf
	  ${jit_dir}/jitcode.c
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_CATCH_FIXTURES}/jithost
	  ${jit_dir}/jithost.c
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_CATCH_FIXTURES}/jithost-pie ${jit_dir}/jithost.c
  DEPENDS ${jit_dir}/jitcode.c ${jit_dir}/jithost.c
  VERBATIM)
# JIT readers built from the reader interface header.
add_custom_command(
  OUTPUT ${KEZ_CATCH_FIXTURES}/jitreader.so ${KEZ_CATCH_FIXTURES}/badreader.so
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_CATCH_FIXTURES}
  COMMAND gcc -g -O0 -fPIC -shared -Wall -Wextra
	  -I${CMAKE_CURRENT_SOURCE_DIR}/../include
	  -o ${KEZ_CATCH_FIXTURES}/jitreader.so ${jit_dir}/jitreader.c
  COMMAND gcc -g -O0 -fPIC -shared -Wall -Wextra
	  -I${CMAKE_CURRENT_SOURCE_DIR}/../include
	  -o ${KEZ_CATCH_FIXTURES}/badreader.so ${jit_dir}/badreader.c
  DEPENDS ${jit_dir}/jitreader.c ${jit_dir}/badreader.c
	  ${CMAKE_CURRENT_SOURCE_DIR}/../include/kez/jit-reader.h
  VERBATIM)
add_custom_target(kez_jit_fixtures ALL
  DEPENDS ${KEZ_CATCH_FIXTURES}/jithost ${KEZ_CATCH_FIXTURES}/jithost-pie
	  ${KEZ_CATCH_FIXTURES}/jitcode.elf ${KEZ_CATCH_FIXTURES}/jitreader.so
	  ${KEZ_CATCH_FIXTURES}/badreader.so)
