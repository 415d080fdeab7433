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

# Two units sharing a header whose stabs sit between N_BINCL and N_EINCL
# (gcc writes no header marks on ELF: a script adds them to the compiler's
# assembly); the linker turns the second copy into an N_EXCL entry.
set(stabs_headers_asm ${KEZ_STABS_FIXTURES}/point-a.s
                      ${KEZ_STABS_FIXTURES}/point-b.s)
add_custom_command(
  OUTPUT ${KEZ_STABS_FIXTURES}/headers ${KEZ_STABS_FIXTURES}/headers-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STABS_FIXTURES}
  COMMAND gcc -gstabs+ -O0 -w -fPIE -S -o ${KEZ_STABS_FIXTURES}/point-a.0.s
          ${stabs_src}/point-a.c
  COMMAND gcc -gstabs+ -O0 -w -fPIE -S -o ${KEZ_STABS_FIXTURES}/point-b.0.s
          ${stabs_src}/point-b.c
  COMMAND /usr/bin/python3 ${stabs_src}/headers.py
          ${KEZ_STABS_FIXTURES}/point-a.0.s ${KEZ_STABS_FIXTURES}/point-a.s
          ${stabs_src}/shared.h
  COMMAND /usr/bin/python3 ${stabs_src}/headers.py
          ${KEZ_STABS_FIXTURES}/point-b.0.s ${KEZ_STABS_FIXTURES}/point-b.s
          ${stabs_src}/shared.h
  COMMAND gcc -no-pie -o ${KEZ_STABS_FIXTURES}/headers ${stabs_headers_asm}
  COMMAND gcc -pie -o ${KEZ_STABS_FIXTURES}/headers-pie ${stabs_headers_asm}
  DEPENDS ${stabs_src}/point-a.c ${stabs_src}/point-b.c
          ${stabs_src}/shared.h ${stabs_src}/headers.py
  VERBATIM)
add_custom_target(kez_stabs_header_fixtures ALL
  DEPENDS ${KEZ_STABS_FIXTURES}/headers ${KEZ_STABS_FIXTURES}/headers-pie)

# C++ classes with base classes, virtual functions and static members.
add_custom_command(
  OUTPUT ${KEZ_STABS_FIXTURES}/shapes ${KEZ_STABS_FIXTURES}/shapes-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STABS_FIXTURES}
  COMMAND g++ -gstabs+ -O0 -w -no-pie -o ${KEZ_STABS_FIXTURES}/shapes
          ${stabs_src}/shapes.cc
  COMMAND g++ -gstabs+ -O0 -w -fPIE -pie -o ${KEZ_STABS_FIXTURES}/shapes-pie
          ${stabs_src}/shapes.cc
  DEPENDS ${stabs_src}/shapes.cc
  VERBATIM)
add_custom_target(kez_stabs_cxx_fixtures ALL
  DEPENDS ${KEZ_STABS_FIXTURES}/shapes ${KEZ_STABS_FIXTURES}/shapes-pie)

# Type strings and constants gcc does not write for this target, added to
# the compiler's assembly of a small unit.
add_custom_command(
  OUTPUT ${KEZ_STABS_FIXTURES}/edges
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STABS_FIXTURES}
  COMMAND gcc -gstabs+ -O0 -w -S -o ${KEZ_STABS_FIXTURES}/edges.0.s
          ${stabs_src}/edges.c
  COMMAND /usr/bin/python3 ${stabs_src}/edges.py
          ${KEZ_STABS_FIXTURES}/edges.0.s ${KEZ_STABS_FIXTURES}/edges.s
  COMMAND gcc -no-pie -o ${KEZ_STABS_FIXTURES}/edges
          ${KEZ_STABS_FIXTURES}/edges.s
  DEPENDS ${stabs_src}/edges.c ${stabs_src}/edges.py
  VERBATIM)
add_custom_target(kez_stabs_edge_fixtures ALL
  DEPENDS ${KEZ_STABS_FIXTURES}/edges)

# A Fortran common block (N_BCOMM and N_ECOMM).
add_custom_command(
  OUTPUT ${KEZ_STABS_FIXTURES}/common ${KEZ_STABS_FIXTURES}/common-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_STABS_FIXTURES}
  COMMAND gfortran -gstabs+ -O0 -w -no-pie -o ${KEZ_STABS_FIXTURES}/common
          ${stabs_src}/common.f90
  COMMAND gfortran -gstabs+ -O0 -w -fPIE -pie
          -o ${KEZ_STABS_FIXTURES}/common-pie ${stabs_src}/common.f90
  DEPENDS ${stabs_src}/common.f90
  VERBATIM)
add_custom_target(kez_stabs_common_fixtures ALL
  DEPENDS ${KEZ_STABS_FIXTURES}/common ${KEZ_STABS_FIXTURES}/common-pie)
