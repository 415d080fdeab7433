# The stabs program, compiled with stabs debugging information as a user
# would: position-dependent, then position-independent.
set(KEZ_STABS_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/stabs-fixtures)
set(stabs_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stabs)
add_custom_command(
  OUTPUT ${KEZ_STABS_FIXTURES}/stabs ${KEZ_STABS_FIXTURES}/stabs-pie
         ${KEZ_STABS_FIXTURES}/deep
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STABS_FIXTURES}
  COMMAND gcc -gstabs+ -O0 -w -no-pie -o ${KEZ_STABS_FIXTURES}/stabs
          ${stabs_src}/stabs.c
  COMMAND gcc -gstabs+ -O0 -w -fPIE -pie -o ${KEZ_STABS_FIXTURES}/stabs-pie
          ${stabs_src}/stabs.c
  COMMAND gcc -gstabs+ -O0 -w -no-pie -o ${KEZ_STABS_FIXTURES}/deep
          ${stabs_src}/deep.c
  DEPENDS ${stabs_src}/stabs.c ${stabs_src}/deep.c
  VERBATIM)
add_custom_target(kez_stabs_fixtures ALL
  DEPENDS ${KEZ_STABS_FIXTURES}/stabs ${KEZ_STABS_FIXTURES}/stabs-pie
          ${KEZ_STABS_FIXTURES}/deep)
