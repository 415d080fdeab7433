# The 32-bit program that the core-file tests write core files for,
# position-dependent and then position-independent (its code is never
# run, so no C library is linked).
set(KEZ_COREFILE_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/corefile-fixtures)
set(core_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/corefile)
set(core_cc gcc -m32 -g -gdwarf-4 -O0 -fno-omit-frame-pointer
    -ffreestanding -nostdlib -static -Wl,-e,mainCRTStartup)
add_custom_command(
  OUTPUT ${KEZ_COREFILE_FIXTURES}/w32crash ${KEZ_COREFILE_FIXTURES}/w32crash-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_COREFILE_FIXTURES}
  COMMAND ${core_cc} -fno-pie -no-pie -o ${KEZ_COREFILE_FIXTURES}/w32crash
          ${core_src}/w32crash.c
  COMMAND ${core_cc} -fPIE -static-pie -o ${KEZ_COREFILE_FIXTURES}/w32crash-pie
          ${core_src}/w32crash.c
  DEPENDS ${core_src}/w32crash.c
  VERBATIM)
add_custom_target(kez_corefile_fixtures ALL
  DEPENDS ${KEZ_COREFILE_FIXTURES}/w32crash
          ${KEZ_COREFILE_FIXTURES}/w32crash-pie)
