# Run paths of installed programs, libraries and modules.  Each binary that
# is installed finds the tree's libraries in the prefix's library folder
# through a run path relative to its own folder ($ORIGIN), so that an
# installed tree runs without LD_LIBRARY_PATH and can be moved.  The run
# path follows from the destination of install(TARGETS): this wrapper sets
# it on every target installed there, before CMake's own command installs
# it.  A target that sets INSTALL_RPATH itself keeps its own.
include(GNUInstallDirs)

function(origin_relative_rpath destination out)
  if(IS_ABSOLUTE "${destination}")
    set(full "${destination}")
  else()
    set(full "${CMAKE_INSTALL_PREFIX}/${destination}")
  endif()
  file(RELATIVE_PATH rel "${full}" "${CMAKE_INSTALL_FULL_LIBDIR}")
  if(rel STREQUAL "")
    set(${out} "$ORIGIN" PARENT_SCOPE)
  else()
    set(${out} "$ORIGIN/${rel}" PARENT_SCOPE)
  endif()
endfunction()

# Exports of an installed shared library: only what its public headers
# (include/ beside its sources) declare, through a linker version script
# written from them (cmake/public-symbols.py); every other symbol is local
# to the library, and the library's calls of its own functions bind inside
# it.  Of a header of a C++ interface the script exports the
# namespaces and classes it defines and the functions it declares.
#
# An installed plug-in module exports only the entry points its host looks
# up, which it names in its ENTRY_POINTS property (set before it is
# installed), and the functions its public headers declare where its
# EXPORTS_PUBLIC_HEADERS property is set (a module whose headers are
# installed).  A library's ENTRY_POINTS are exported beside its headers'
# names: objects it exports that no header declares.
find_program(PUBLIC_SYMBOLS_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
# Tests, benchmarks and in-tree tools that call a library's internal
# functions link the library's objects (<library>_objects) instead.
function(export_public_headers_only target)
  get_target_property(type ${target} TYPE)
  get_target_property(entry_points ${target} ENTRY_POINTS)
  if(NOT entry_points)
    set(entry_points "")
  endif()
  set(entries "")
  foreach(name IN LISTS entry_points)
    list(APPEND entries --entry "${name}")
  endforeach()
  get_target_property(dir ${target} SOURCE_DIR)
  if(type STREQUAL "MODULE_LIBRARY")
    if(NOT entry_points)
      message(FATAL_ERROR "${target}: an installed module names the entry points "
                          "its host looks up in its ENTRY_POINTS property")
    endif()
    get_target_property(with_headers ${target} EXPORTS_PUBLIC_HEADERS)
    set(headers "")
    if(with_headers)
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${dir}/include/*.h")
    endif()
  elseif(type STREQUAL "SHARED_LIBRARY")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${dir}/include/*.h")
  else()
    return()
  endif()
  # Headers of the folder that the library does not install (its
  # PUBLIC_HEADERS_EXCLUDE property: regular expressions) declare nothing
  # it exports.
  get_target_property(excluded ${target} PUBLIC_HEADERS_EXCLUDE)
  foreach(pattern IN LISTS excluded)
    list(FILTER headers EXCLUDE REGEX "${pattern}")
  endforeach()
  # A library's calls of its own functions bind to them, not to functions
  # of the same names a program or another library defines.  A target that
  # binds its data inside it too (-Bsymbolic) keeps that: the later option
  # would take its place.  A shared library binds its references to its
  # read-only data inside it as well, through the dynamic list written
  # with its exports below: only its writable variables, which a program
  # may hold the copy of, are left to the dynamic linker.
  get_target_property(link_options ${target} LINK_OPTIONS)
  get_target_property(generated ${target} GENERATED_PUBLIC_HEADERS)
  if(NOT generated)
    set(generated "")
  endif()
  set(dynamic_list "")
  if(NOT link_options MATCHES "-Bsymbolic(;|$)")
    if(NOT type STREQUAL "SHARED_LIBRARY")
      # A plug-in module's host looks its data up by name.
      target_link_options(${target} PRIVATE "-Wl,-Bsymbolic-functions")
    elseif(NOT headers AND NOT generated AND NOT entries)
      # No header declares a variable a program could use.
      target_link_options(${target} PRIVATE "-Wl,-Bsymbolic")
    else()
      set(dynamic_list "${CMAKE_CURRENT_BINARY_DIR}/${target}-dynamic.list")
    endif()
  endif()
  if(NOT headers AND NOT generated AND NOT entries)
    return()
  endif()
  # The headers are read as the library's own sources see them: through
  # the compiler's preprocessor with the library's include folders and
  # definitions (those of what it links too), in its language.  The script
  # is written at build time, once the headers the build generates (the
  # target's GENERATED_PUBLIC_HEADERS) exist, and again whenever one of
  # the files the headers include changes.
  set(language c)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<TARGET_OBJECTS:(.*)>$")
      get_target_property(objects ${CMAKE_MATCH_1} SOURCES)
      list(APPEND sources ${objects})
    endif()
  endforeach()
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cc|cpp|cxx|C)$")
      set(language c++)
      break()
    endif()
  endforeach()
  if(NOT type STREQUAL "MODULE_LIBRARY")
    # Headers that declare no function or variable give nothing to go by:
    # the library exports what it defines.
    list(APPEND entries --or-everything)
  endif()
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
  set(map "${CMAKE_CURRENT_BINARY_DIR}/${target}-exports.map")
  set(dynamic_list_option "")
  if(dynamic_list)
    set(dynamic_list_option --dynamic-list "${dynamic_list}")
  endif()
  add_custom_command(OUTPUT "${map}" ${dynamic_list}
    COMMAND ${PUBLIC_SYMBOLS_PYTHON} "${PROJECT_SOURCE_DIR}/cmake/public-symbols.py" "${map}"
            ${entries} ${dynamic_list_option} --compiler "${CMAKE_C_COMPILER}" --cxx-compiler "${CMAKE_CXX_COMPILER}"
            --cxx-flag "-std=c++${CMAKE_CXX_STANDARD}" --language ${language} --depfile "${map}.d"
            "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
            "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
            ${headers} ${generated}
    DEPENDS "${PROJECT_SOURCE_DIR}/cmake/public-symbols.py" ${headers} ${generated}
    DEPFILE "${map}.d"
    COMMENT "Writing the exports of ${target}"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  target_sources(${target} PRIVATE "${map}")
  target_link_options(${target} PRIVATE "-Wl,--version-script=${map}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${map}")
  if(dynamic_list)
    target_sources(${target} PRIVATE "${dynamic_list}")
    target_link_options(${target} PRIVATE "-Wl,--dynamic-list=${dynamic_list}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${dynamic_list}")
  endif()
endfunction()

function(install)
  if(ARGV0 STREQUAL "TARGETS")
    set(keywords EXPORT RUNTIME_DEPENDENCIES RUNTIME_DEPENDENCY_SET ARCHIVE LIBRARY
        RUNTIME OBJECTS FRAMEWORK BUNDLE PRIVATE_HEADER PUBLIC_HEADER RESOURCE
        FILE_SET CXX_MODULES_BMI INCLUDES DESTINATION PERMISSIONS CONFIGURATIONS
        COMPONENT NAMELINK_COMPONENT OPTIONAL EXCLUDE_FROM_ALL NAMELINK_ONLY
        NAMELINK_SKIP)
    set(targets "")
    set(destination "")
    set(in_targets TRUE)
    set(expect_destination FALSE)
    list(SUBLIST ARGV 1 -1 rest)
    foreach(arg IN LISTS rest)
      if(in_targets)
        if(arg IN_LIST keywords)
          set(in_targets FALSE)
        else()
          list(APPEND targets ${arg})
          continue()
        endif()
      endif()
      if(expect_destination)
        if(destination STREQUAL "")
          set(destination "${arg}")
        endif()
        set(expect_destination FALSE)
      elseif(arg STREQUAL "DESTINATION")
        set(expect_destination TRUE)
      endif()
    endforeach()
    if(destination STREQUAL "")
      set(destination "${CMAKE_INSTALL_LIBDIR}")
    endif()
    origin_relative_rpath("${destination}" rpath)
    foreach(target IN LISTS targets)
      get_target_property(own ${target} INSTALL_RPATH)
      if(NOT own)
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
      endif()
      export_public_headers_only(${target})
    endforeach()
  elseif(ARGV0 STREQUAL "FILES" OR ARGV0 STREQUAL "DIRECTORY")
    record_installed_files(${ARGV})
  endif()
  _install(${ARGV})
endfunction()

# The headers the introspection data of a library is made from
# (cmake/Introspection.cmake) are noted as they are installed: each C
# header, by the path it is installed at below the include folder (the
# global property PROJECT_INSTALLED_HEADERS, "INSTALLED=SOURCE" entries).
function(record_installed_files kind)
  cmake_parse_arguments(I "" "DESTINATION" "PATTERN;REGEX;PERMISSIONS;FILE_PERMISSIONS;DIRECTORY_PERMISSIONS" ${ARGN})
  if(NOT I_DESTINATION)
    return()
  endif()
  set(paths "")
  foreach(path IN LISTS I_UNPARSED_ARGUMENTS)
    if(path MATCHES "^(FILES_MATCHING|EXCLUDE|OPTIONAL|MESSAGE_NEVER|USE_SOURCE_PERMISSIONS|NO_SOURCE_PERMISSIONS|RENAME|TYPE|COMPONENT|CONFIGURATIONS|EXCLUDE_FROM_ALL)$")
      break()
    endif()
    if(NOT IS_ABSOLUTE "${path}")
      set(path "${CMAKE_CURRENT_SOURCE_DIR}/${path}")
    endif()
    list(APPEND paths "${path}")
  endforeach()
  if(NOT I_DESTINATION STREQUAL CMAKE_INSTALL_INCLUDEDIR AND
     NOT I_DESTINATION MATCHES "^${CMAKE_INSTALL_INCLUDEDIR}/")
    return()
  endif()
  string(REGEX REPLACE "^${CMAKE_INSTALL_INCLUDEDIR}/?" "" below "${I_DESTINATION}")
  if(NOT below STREQUAL "")
    string(APPEND below "/")
  endif()
  # The patterns a folder is installed without (PATTERN glob EXCLUDE).
  set(excluded "")
  list(REMOVE_ITEM I_PATTERN EXCLUDE)
  foreach(pattern IN LISTS I_PATTERN)
    string(REGEX REPLACE "([.+^$])" "\\\\\\1" pattern "${pattern}")
    string(REPLACE "*" "[^/]*" pattern "${pattern}")
    string(REPLACE "?" "[^/]" pattern "${pattern}")
    list(APPEND excluded "(^|/)${pattern}$")
  endforeach()
  foreach(path IN LISTS paths)
    if(kind STREQUAL "FILES")
      if(path MATCHES "\\.h$")
        get_filename_component(name "${path}" NAME)
        set_property(GLOBAL APPEND PROPERTY PROJECT_INSTALLED_HEADERS "${below}${name}=${path}")
      endif()
      continue()
    endif()
    get_filename_component(top "${path}" NAME)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${path}" "${path}/*.h")
    list(SORT headers)
    foreach(header IN LISTS headers)
      set(skip FALSE)
      foreach(pattern IN LISTS excluded)
        if("${top}/${header}" MATCHES "${pattern}")
          set(skip TRUE)
        endif()
      endforeach()
      if(NOT skip)
        set_property(GLOBAL APPEND PROPERTY PROJECT_INSTALLED_HEADERS "${below}${top}/${header}=${path}/${header}")
      endif()
    endforeach()
  endforeach()
endfunction()

# A program's manual page (section 1), written at build time from the
# options its --help prints (cmake/help-to-man.py) and installed with it.
#   install_manual_page(target summary [OMIT heading ...] [FILES path=text ...]
#                       [ENVIRONMENT name=text ...])
# OMIT leaves out subsections of the help text that describe the machine
# the page is made on; FILES adds the entries of a FILES section and
# ENVIRONMENT those of an ENVIRONMENT section.
#   install_manual_page(target PAGE file)
# installs a page written by hand instead.
function(install_manual_page target)
  cmake_parse_arguments(M "" "PAGE" "OMIT;FILES;ENVIRONMENT" ${ARGN})
  if(M_PAGE)
    install(FILES "${M_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" RENAME "${target}.1")
    return()
  endif()
  list(GET M_UNPARSED_ARGUMENTS 0 summary)
  set(extra)
  foreach(heading IN LISTS M_OMIT)
    list(APPEND extra --omit "${heading}")
  endforeach()
  foreach(file IN LISTS M_FILES)
    list(APPEND extra --file "${file}")
  endforeach()
  foreach(variable IN LISTS M_ENVIRONMENT)
    list(APPEND extra --environment "${variable}")
  endforeach()
  set(page "${CMAKE_CURRENT_BINARY_DIR}/${target}.1")
  add_custom_command(OUTPUT "${page}"
    COMMAND /usr/bin/python3 "${PROJECT_SOURCE_DIR}/cmake/help-to-man.py"
            "$<TARGET_FILE:${target}>" "${target}" "${summary}" "${page}" ${extra}
    DEPENDS ${target} "${PROJECT_SOURCE_DIR}/cmake/help-to-man.py"
    COMMENT "Writing the manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}-manual-page ALL DEPENDS "${page}")
  install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endfunction()
