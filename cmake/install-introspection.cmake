# Installs the introspection data INTROSPECTION_GIR (a .gir the build wrote)
# into the prefix being installed: the .gir into DATADIR/gir-1.0 and its
# .typelib, compiled here, into LIBDIR/girepository-1.0.  Both name the
# library by its soname alone (libNAME.so.N), which the dynamic loader finds
# on its path, as it finds the libraries of a program built with the
# installed pkg-config files: a prefix whose library folder is not on that
# path (LD_LIBRARY_PATH or the system's loader configuration) is moved
# anywhere and still loads, and a typelib never loads a file that sits at a
# path it was once installed at.  The libraries find the tree's libraries
# they link through their own run path ($ORIGIN, cmake/Install.cmake).  Run
# by "cmake --install" (cmake/Introspection.cmake), which sets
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
string(REPLACE "," ";" files "${CMAKE_MATCH_1}")
foreach(file IN LISTS files)
  if(file MATCHES "/")
    message(FATAL_ERROR "${INTROSPECTION_GIR} names its library by a path (${file}), not by its soname")
  endif()
endforeach()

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
