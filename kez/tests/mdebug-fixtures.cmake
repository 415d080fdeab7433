# Programs built without debugging information that carry hand-made ECOFF
# symbolic information in a ".mdebug" section: position-dependent with
# little-endian auxiliary entries, then position-independent with
# big-endian ones; one whose information has external symbols only; and
# programs compiled with stabs whose stabs move into the section,
# encapsulated.
set(KEZ_MDEBUG_FIXTURES ${KEZ_FIXTURE_DIR}/mdebug)
set(mdebug_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/mdebug/mdebug.c)
set(mdebug_gen ${CMAKE_CURRENT_SOURCE_DIR}/e2e/mdebug_fixture.py)
set(mdebug_cflags -g0 -O0 -falign-functions=16 -fcf-protection=none)
add_custom_command(
  OUTPUT ${KEZ_MDEBUG_FIXTURES}/mdebug ${KEZ_MDEBUG_FIXTURES}/mdebug-pie
         ${KEZ_MDEBUG_FIXTURES}/mdebug-stripped
         ${KEZ_MDEBUG_FIXTURES}/mdebug-stabs
         ${KEZ_MDEBUG_FIXTURES}/mdebug-stabs-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_MDEBUG_FIXTURES}
  COMMAND gcc ${mdebug_cflags} -no-pie -o ${KEZ_MDEBUG_FIXTURES}/plain
          ${mdebug_src}
  COMMAND gcc ${mdebug_cflags} -fPIE -pie -o ${KEZ_MDEBUG_FIXTURES}/plain-pie
          ${mdebug_src}
  COMMAND ${DEBIAN_PYTHON3} ${mdebug_gen} ${mdebug_src}
          ${KEZ_MDEBUG_FIXTURES}/plain ${KEZ_MDEBUG_FIXTURES}/mdebug
  COMMAND ${DEBIAN_PYTHON3} ${mdebug_gen} ${mdebug_src}
          ${KEZ_MDEBUG_FIXTURES}/plain-pie ${KEZ_MDEBUG_FIXTURES}/mdebug-pie
          --big-aux
  COMMAND ${DEBIAN_PYTHON3} ${mdebug_gen} ${mdebug_src}
          ${KEZ_MDEBUG_FIXTURES}/plain ${KEZ_MDEBUG_FIXTURES}/mdebug-stripped
          --externals-only
  COMMAND gcc ${mdebug_cflags} -gstabs+ -w -no-pie
          -o ${KEZ_MDEBUG_FIXTURES}/stabs-plain ${mdebug_src}
  COMMAND gcc ${mdebug_cflags} -gstabs+ -w -fPIE -pie
          -o ${KEZ_MDEBUG_FIXTURES}/stabs-plain-pie ${mdebug_src}
  COMMAND ${DEBIAN_PYTHON3} ${mdebug_gen} ${mdebug_src}
          ${KEZ_MDEBUG_FIXTURES}/stabs-plain
          ${KEZ_MDEBUG_FIXTURES}/mdebug-stabs --stabs
  COMMAND ${DEBIAN_PYTHON3} ${mdebug_gen} ${mdebug_src}
          ${KEZ_MDEBUG_FIXTURES}/stabs-plain-pie
          ${KEZ_MDEBUG_FIXTURES}/mdebug-stabs-pie --stabs --big-aux
  DEPENDS ${mdebug_src} ${mdebug_gen}
  VERBATIM)
add_custom_target(kez_mdebug_fixtures ALL
  DEPENDS ${KEZ_MDEBUG_FIXTURES}/mdebug ${KEZ_MDEBUG_FIXTURES}/mdebug-pie
          ${KEZ_MDEBUG_FIXTURES}/mdebug-stripped
          ${KEZ_MDEBUG_FIXTURES}/mdebug-stabs
          ${KEZ_MDEBUG_FIXTURES}/mdebug-stabs-pie)
