# Ada programs the Ada tests debug, built by the Ada compiler as a user
# would: with DWARF 4, first as position-dependent executables and then
# as position-independent ones.  Each kind gets its own object folder,
# since the compiler leaves its binder files beside the objects.
find_program(GNATMAKE gnatmake REQUIRED)
set(KEZ_ADA_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ada)
set(KEZ_ADA_SOURCES
  ${KEZ_ADA_SOURCE_DIR}/pck.ads
  ${KEZ_ADA_SOURCE_DIR}/pck.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_values.adb)
set(KEZ_ADA_FIXTURE_PROGRAMS)
foreach(kind nopie pie)
  set(dir ${KEZ_FIXTURE_DIR}/ada-${kind})
  file(MAKE_DIRECTORY ${dir})
  if(kind STREQUAL "nopie")
    set(cflags -fno-PIE)
    set(lflags -no-pie)
  else()
    set(cflags -fPIE)
    set(lflags -pie)
  endif()
  add_custom_command(
    OUTPUT ${dir}/ada_values
    COMMAND ${GNATMAKE} -q -f -g -gdwarf-4 -O0 -D ${dir}
            ${KEZ_ADA_SOURCE_DIR}/ada_values.adb -o ${dir}/ada_values
            -cargs ${cflags} -largs ${lflags}
    WORKING_DIRECTORY ${dir}
    DEPENDS ${KEZ_ADA_SOURCES}
    VERBATIM)
  list(APPEND KEZ_ADA_FIXTURE_PROGRAMS ${dir}/ada_values)
endforeach()
add_custom_target(kez_ada_fixtures ALL DEPENDS ${KEZ_ADA_FIXTURE_PROGRAMS})
