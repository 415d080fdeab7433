# Installs the introspection data INTROSPECTION_GIR (a .gir the build wrote)
# into the prefix being installed: the .gir into DATADIR/gir-1.0 and its
# .typelib, compiled here, into LIBDIR/girepository-1.0.  Both name the
# library by its path in the prefix (LIBDIR/libNAME.so.N, not only its file
# name), so that a program loading the typelib finds the library there
# without LD_LIBRARY_PATH, wherever the tree is installed.  Run by
# "cmake --install" (cmake/Introspection.cmake), which sets
# CMAKE_INSTALL_PREFIX to the prefix given at install time.
foreach(dir LIB DATA)
  if(IS_ABSOLUTE "${INTROSPECTION_${dir}DIR}")
    set(${dir} "${INTROSPECTION_${dir}DIR}")
  else()
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${INTROSPECTION_${dir}DIR}")
  endif()
endforeach()
get_filename_component(name "${INTROSPECTION_GIR}" NAME_WLE)
file(READ "${INTROSPECTION_GIR}" text)
if(NOT text MATCHES "shared-library=\"([^\"]*)\"")
  message(FATAL_ERROR "${INTROSPECTION_GIR} names no shared library")
endif()
set(named "")
string(REPLACE "," ";" files "${CMAKE_MATCH_1}")
foreach(file IN LISTS files)
  if(NOT IS_ABSOLUTE "${file}")
    set(file "${LIB}/${file}")
  endif()
  list(APPEND named "${file}")
endforeach()
list(JOIN named "," named)
string(REGEX REPLACE "shared-library=\"[^\"]*\"" "shared-library=\"${named}\"" text "${text}")

set(gir "$ENV{DESTDIR}${DATA}/gir-1.0/${name}.gir")
set(typelib "$ENV{DESTDIR}${LIB}/girepository-1.0/${name}.typelib")
message(STATUS "Installing: ${gir}")
file(WRITE "${gir}" "${text}")
message(STATUS "Installing: ${typelib}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${LIB}/girepository-1.0")
execute_process(COMMAND "${G_IR_COMPILER}" "--includedir=${INTROSPECTION_INCLUDEDIR}"
                        --output "${typelib}" "${gir}"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${gir} does not compile to a typelib")
endif()
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${gir}" "${typelib}")
