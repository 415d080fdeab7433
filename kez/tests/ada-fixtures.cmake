# Ada programs the Ada tests debug, built by the Ada compiler as a user
# would: with DWARF 4, first as position-dependent executables and then
# as position-independent ones.  Each kind gets its own object folder,
# since the compiler leaves its binder files beside the objects.
find_program(GNATMAKE gnatmake REQUIRED)
set(KEZ_ADA_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/ada)
set(KEZ_ADA_SOURCES
  ${KEZ_ADA_SOURCE_DIR}/pck.ads
  ${KEZ_ADA_SOURCE_DIR}/pck.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_values.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_exceptions.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_variants.adb
  ${KEZ_ADA_SOURCE_DIR}/other.ads
  ${KEZ_ADA_SOURCE_DIR}/other.adb
  ${KEZ_ADA_SOURCE_DIR}/third.ads
  ${KEZ_ADA_SOURCE_DIR}/third.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_lookup.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_tasks.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_rendezvous.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_params.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_nested.adb
  ${KEZ_ADA_SOURCE_DIR}/ada_stock.adb)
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
  # One program at a time in a folder: they share the package's objects.
  set(previous)
  foreach(program ada_values ada_exceptions ada_variants ada_lookup ada_tasks
                  ada_rendezvous ada_params ada_nested ada_stock)
    add_custom_command(
      OUTPUT ${dir}/${program}
      COMMAND ${GNATMAKE} -q -f -g -gdwarf-4 -O0 -gnata -D ${dir}
              ${KEZ_ADA_SOURCE_DIR}/${program}.adb -o ${dir}/${program}
              -cargs ${cflags} -largs ${lflags}
      WORKING_DIRECTORY ${dir}
      DEPENDS ${KEZ_ADA_SOURCES} ${previous}
      VERBATIM)
    set(previous ${dir}/${program})
    list(APPEND KEZ_ADA_FIXTURE_PROGRAMS ${dir}/${program})
  endforeach()
  # A program built with every name encoding of the compiler on, so that
  # packed arrays and dynamic records reach the debugger in their encoded
  # forms; its own object folder keeps those objects apart.
  file(MAKE_DIRECTORY ${dir}/encoded)
  add_custom_command(
    OUTPUT ${dir}/encoded/ada_encoded
    COMMAND ${GNATMAKE} -q -f -g -gdwarf-4 -O0 -gnata -D ${dir}/encoded
            ${KEZ_ADA_SOURCE_DIR}/ada_encoded.adb
            -o ${dir}/encoded/ada_encoded
            -cargs -fgnat-encodings=all ${cflags} -largs ${lflags}
    WORKING_DIRECTORY ${dir}/encoded
    DEPENDS ${KEZ_ADA_SOURCE_DIR}/ada_encoded.adb
            ${KEZ_ADA_SOURCE_DIR}/encoded.ads
    VERBATIM)
  list(APPEND KEZ_ADA_FIXTURE_PROGRAMS ${dir}/encoded/ada_encoded)
endforeach()
add_custom_target(kez_ada_fixtures ALL DEPENDS ${KEZ_ADA_FIXTURE_PROGRAMS})
