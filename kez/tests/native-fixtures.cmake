# Programs the native-target tests run under the debugger, compiled as a
# user would: position-dependent first, then position-independent copies.
set(KEZ_NATIVE_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/native-fixtures)
set(nat_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/native)
set(nat_out ${KEZ_NATIVE_FIXTURES})
set(nat_cc gcc -g -gdwarf-4 -O0)

add_custom_command(
  OUTPUT ${nat_out}/regs ${nat_out}/regs-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${nat_out}
  COMMAND ${nat_cc} -no-pie -o ${nat_out}/regs ${nat_src}/regs.c
  COMMAND ${nat_cc} -fPIE -pie -o ${nat_out}/regs-pie ${nat_src}/regs.c
  DEPENDS ${nat_src}/regs.c
  VERBATIM)
add_custom_command(
  OUTPUT ${nat_out}/threads
  COMMAND ${CMAKE_COMMAND} -E make_directory ${nat_out}
  COMMAND ${nat_cc} -no-pie -pthread -o ${nat_out}/threads
	  ${nat_src}/threads.c
  DEPENDS ${nat_src}/threads.c
  VERBATIM)
foreach(prog crash fork exec)
  add_custom_command(
    OUTPUT ${nat_out}/${prog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${nat_out}
    COMMAND ${nat_cc} -no-pie -o ${nat_out}/${prog} ${nat_src}/${prog}.c
    DEPENDS ${nat_src}/${prog}.c
    VERBATIM)
endforeach()
add_custom_command(
  OUTPUT ${nat_out}/meet
  COMMAND ${CMAKE_COMMAND} -E make_directory ${nat_out}
  COMMAND ${nat_cc} -no-pie -pthread -o ${nat_out}/meet ${nat_src}/meet.c
  DEPENDS ${nat_src}/meet.c
  VERBATIM)
add_custom_command(
  OUTPUT ${nat_out}/watch
  COMMAND ${CMAKE_COMMAND} -E make_directory ${nat_out}
  COMMAND ${nat_cc} -no-pie -o ${nat_out}/watch ${nat_src}/watch.c
  DEPENDS ${nat_src}/watch.c
  VERBATIM)
add_custom_command(
  OUTPUT ${nat_out}/console
  COMMAND ${CMAKE_COMMAND} -E make_directory ${nat_out}
  COMMAND ${nat_cc} -no-pie -o ${nat_out}/console ${nat_src}/console.c
  DEPENDS ${nat_src}/console.c
  VERBATIM)
add_custom_command(
  OUTPUT ${nat_out}/loop
  COMMAND ${CMAKE_COMMAND} -E make_directory ${nat_out}
  COMMAND ${nat_cc} -no-pie -o ${nat_out}/loop ${nat_src}/loop.c
  DEPENDS ${nat_src}/loop.c
  VERBATIM)
add_custom_command(
  OUTPUT ${nat_out}/libfirst.so ${nat_out}/libsecond.so ${nat_out}/libs
	 ${nat_out}/libs-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${nat_out}
  COMMAND ${nat_cc} -shared -fPIC -o ${nat_out}/libfirst.so
	  ${nat_src}/libfirst.c
  COMMAND ${nat_cc} -shared -fPIC -o ${nat_out}/libsecond.so
	  ${nat_src}/libsecond.c
  COMMAND ${nat_cc} -no-pie -o ${nat_out}/libs ${nat_src}/libs.c
	  -L${nat_out} -lfirst -Wl,-rpath,${nat_out} -ldl
  COMMAND ${nat_cc} -fPIE -pie -o ${nat_out}/libs-pie ${nat_src}/libs.c
	  -L${nat_out} -lfirst -Wl,-rpath,${nat_out} -ldl
  DEPENDS ${nat_src}/libs.c ${nat_src}/libfirst.c ${nat_src}/libsecond.c
  VERBATIM)

add_custom_target(kez_native_fixtures ALL
  DEPENDS ${nat_out}/regs ${nat_out}/regs-pie ${nat_out}/threads
	  ${nat_out}/loop ${nat_out}/libs ${nat_out}/libs-pie
	  ${nat_out}/crash ${nat_out}/fork ${nat_out}/meet ${nat_out}/watch
	  ${nat_out}/console ${nat_out}/exec
	  ${nat_out}/libfirst.so ${nat_out}/libsecond.so)
