# Project-wide build settings shared by every deliverable.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra -Wmissing-declarations -Wunused-const-variable)

# A warning of the tree's own code is mended, not left: where CI builds
# (scripts/build and scripts/run-tests turn this on, and a build folder
# configured with CI set in the environment starts with it on) every
# warning is an error.  A developer's own build folder keeps warnings as
# warnings, so that work in progress still builds.  The code the build
# generates (the parsers, the enumeration tables, the GLib resources)
# compiles without warnings too, so nothing is exempted.
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  set(werror_default ON)
else()
  set(werror_default OFF)
endif()
option(PROJECT_WERROR "Make every warning of the tree's own code an error" ${werror_default})
if(PROJECT_WERROR)
  add_compile_options(-Werror)
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Installed pkg-config files name their prefix relative to where they lie,
# so that an installed tree can be moved: "prefix=${pcfiledir}/@PKGCONFIG_RELATIVE_PREFIX@".
include(GNUInstallDirs)
file(RELATIVE_PATH PKGCONFIG_RELATIVE_PREFIX
     "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
if(PKGCONFIG_RELATIVE_PREFIX STREQUAL "")
  set(PKGCONFIG_RELATIVE_PREFIX ".")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/Install.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Introspection.cmake)

# Registers the enumerations that HEADERS (paths in the source tree) declare
# as GTypes: glib-mkenums writes their getters and value tables into a C
# file of TARGET when it is built.  INCLUDES are the lines the generated file
# includes to see the enumerations and their getters' declarations, as a
# user of the library spells them ("lib/lib-enums.h").  An enumeration that
# is not registered carries /*< skip >*/ in its header; a nick or a name of
# the getter that the default rule would not give, /*< nick=... >*/ and
# /*< underscore_name=... >*/.
pkg_get_variable(GLIB_MKENUMS glib-2.0 glib_mkenums)
if(NOT GLIB_MKENUMS)
  find_program(GLIB_MKENUMS glib-mkenums REQUIRED)
endif()
function(add_enum_types target)
  cmake_parse_arguments(ARG "" "" "HEADERS;INCLUDES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-enum-types.c)
  # What the generated file includes, written beside it.
  set(includes "")
  foreach(inc IN LISTS ARG_INCLUDES)
    string(APPEND includes "#include \"${inc}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}-enum-types.inc CONTENT "${includes}")
  list(TRANSFORM ARG_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE headers)
  add_custom_command(OUTPUT ${out}
    COMMAND ${GLIB_MKENUMS} --template ${PROJECT_SOURCE_DIR}/cmake/enum-types.c.in
            --fhead "#include \"${target}-enum-types.inc\"" --output ${out} ${headers}
    DEPENDS ${headers} ${PROJECT_SOURCE_DIR}/cmake/enum-types.c.in
    COMMENT "Writing the enumeration types of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# The dbus-glib server glue of the D-Bus interface XML (a path relative to
# the calling folder) into OUTPUT, its functions named after PREFIX.  The
# binding tool runs glib-genmarshal found on the search path; a stand-in
# from cmake/genmarshal comes first and hands it today's spelling of the
# options the tool passes.
function(add_dbus_glib_server_glue output prefix xml)
  find_program(DBUS_BINDING_TOOL dbus-binding-tool REQUIRED)
  find_program(GLIB_GENMARSHAL glib-genmarshal REQUIRED)
  get_filename_component(dir ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E env
            "PATH=${PROJECT_SOURCE_DIR}/cmake/genmarshal:$ENV{PATH}"
            GLIB_GENMARSHAL_PROGRAM=${GLIB_GENMARSHAL}
            ${DBUS_BINDING_TOOL} --mode=glib-server --prefix=${prefix}
            --output=${output} ${CMAKE_CURRENT_SOURCE_DIR}/${xml}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${xml}
            ${PROJECT_SOURCE_DIR}/cmake/genmarshal/glib-genmarshal
    VERBATIM)
endfunction()

# Declares the other deliverable directories (as ALL_SUBDIRS of the top
# level names them) whose targets the calling deliverable builds on, so that
# a subset build (-DBUILD_SUBDIRS=...) that leaves one of them out stops at
# configure time and names the folder to add, instead of failing later in
# the compiler or the linker.  The top level lists what it builds in the
# global property PROJECT_BUILT_SUBDIRS before adding any of them.
function(deliverable_needs)
  get_property(built GLOBAL PROPERTY PROJECT_BUILT_SUBDIRS)
  file(RELATIVE_PATH self ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(missing)
  foreach(dir IN LISTS ARGN)
    if(NOT dir IN_LIST built)
      list(APPEND missing ${dir})
    endif()
  endforeach()
  if(missing)
    list(LENGTH missing count)
    if(count EQUAL 1)
      set(them it)
    else()
      set(them them)
    endif()
    list(JOIN missing "\" and \"" names)
    list(APPEND built ${missing})
    list(JOIN built ";" suggestion)
    message(FATAL_ERROR "${self} needs \"${names}\", which this build leaves out: "
      "add ${them} to BUILD_SUBDIRS (for example -DBUILD_SUBDIRS=\"${suggestion}\").")
  endif()
endfunction()
