# COFF object files with COFF debugging symbols, written by
# coff_fixture.py for the x86-64 and the i386 machine types (no compiler
# here writes such symbols), for the unit tests of the COFF reader.
set(KEZ_COFF_FIXTURES ${KEZ_FIXTURE_DIR}/coff)
set(coff_gen ${CMAKE_CURRENT_SOURCE_DIR}/e2e/coff_fixture.py)
add_custom_command(
  OUTPUT ${KEZ_COFF_FIXTURES}/coffprog-x86-64.o
         ${KEZ_COFF_FIXTURES}/coffprog-i386.o
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_COFF_FIXTURES}
  COMMAND ${DEBIAN_PYTHON3} ${coff_gen}
          ${KEZ_COFF_FIXTURES}/coffprog-x86-64.o x86-64
  COMMAND ${DEBIAN_PYTHON3} ${coff_gen}
          ${KEZ_COFF_FIXTURES}/coffprog-i386.o i386
  DEPENDS ${coff_gen}
  VERBATIM)
add_custom_target(kez_coff_fixtures ALL
  DEPENDS ${KEZ_COFF_FIXTURES}/coffprog-x86-64.o
          ${KEZ_COFF_FIXTURES}/coffprog-i386.o)
add_dependencies(kez_unit_tests kez_coff_fixtures)
