# The introspection data of the GObject libraries.  Each library declares
# its data beside its target, in its own CMakeLists.txt:
#
#   add_introspection(TARGET NAMESPACE name VERSION version PACKAGE pkg-config-name
#                     C_INCLUDES header... [HEADERS folder-or-pattern...]
#                     PREFIXES Identifier/symbol... [REQUIRES package...]
#                     [WITH NAMESPACE-VERSION...] [SKIP symbol...])
#
# C_INCLUDES are the headers a C user includes for the whole API, as he
# spells them (the library's umbrella header, or those of its headers that
# together include the others): the data names them (<c:include>), so that
# a reader of the data (vapigen) tells its own users' compilers what to
# include.  HEADERS are the
# installed headers the scanner reads, below the installed include folder: a
# folder, or a pattern of headers (the folder of the first of C_INCLUDES
# when left out).  PREFIXES pair the identifier and the symbol prefix of the
# names (a library with names of two kinds names both), REQUIRES the
# system's pkg-config packages its headers build on (the scanner reads
# their flags and the data includes their introspection data), WITH the
# tree's libraries whose types it uses (their data must be made by the same
# build), and SKIP a type function the scanner must not call (its type exists
# only once the library has been set up at run time, or no binding can wrap
# it): its type stays out of the data.  PACKAGE is the
# pkg-config file the library installs.  A library without a type of its
# own declares nothing, nor does a module whose types exist only once its
# host has loaded it (the logging framework's).
#
# For every declared library of the build, <build>/introspection/
# NAMESPACE-VERSION.gir is written with g-ir-scanner from the built library
# and the headers it installs (cmake/gir-scan.py, which also keeps the
# scanner's warnings beside it and compiles a .typelib to prove that the
# data can be laid out), and "cmake --install" puts the .gir in
# <prefix>/share/gir-1.0 and a .typelib in <prefix>/lib/girepository-1.0
# (cmake/install-introspection.cmake).  <build>/introspection/girs lists the
# data the build wrote, one NAMESPACE-VERSION a line, for the checks of
# install-check/.  A build that turns BUILD_INTROSPECTION off, or holds no
# such library, needs neither the scanner nor the compiler.
option(BUILD_INTROSPECTION "Write and install the GObject libraries' introspection data" ON)

function(add_introspection target)
  if(NOT BUILD_INTROSPECTION)
    return()
  endif()
  cmake_parse_arguments(GIR "" "NAMESPACE;VERSION;PACKAGE"
                        "C_INCLUDES;HEADERS;PREFIXES;REQUIRES;WITH;SKIP" ${ARGN})
  foreach(required NAMESPACE VERSION PACKAGE C_INCLUDES PREFIXES)
    if(NOT GIR_${required})
      message(FATAL_ERROR "add_introspection(${target}): ${required} is missing")
    endif()
  endforeach()
  if(GIR_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_introspection(${target}): unknown arguments ${GIR_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT GIR_HEADERS)
    list(GET GIR_C_INCLUDES 0 first)
    get_filename_component(GIR_HEADERS "${first}" DIRECTORY)
  endif()
  set(gir ${GIR_NAMESPACE}-${GIR_VERSION})
  get_property(declared GLOBAL PROPERTY PROJECT_INTROSPECTION)
  if(gir IN_LIST declared)
    message(FATAL_ERROR "add_introspection(${target}): ${gir} is declared twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY PROJECT_INTROSPECTION ${gir})
  set_property(GLOBAL PROPERTY PROJECT_INTROSPECTION_${gir}_TARGET ${target})
  foreach(field NAMESPACE VERSION PACKAGE C_INCLUDES HEADERS PREFIXES REQUIRES WITH SKIP)
    set_property(GLOBAL PROPERTY PROJECT_INTROSPECTION_${gir}_${field} "${GIR_${field}}")
  endforeach()
endfunction()

# Writes the build steps and the install steps of every declared library's
# data; called once, after every deliverable of the build has been added,
# when the headers each installs are known (cmake/Install.cmake notes them).
function(write_introspection_data)
  if(NOT BUILD_INTROSPECTION)
    return()
  endif()
  set(out ${CMAKE_BINARY_DIR}/introspection)
  get_property(girs GLOBAL PROPERTY PROJECT_INTROSPECTION)
  list(JOIN girs "\n" text)
  if(girs)
    string(APPEND text "\n")
  endif()
  file(CONFIGURE OUTPUT ${out}/girs CONTENT "${text}")
  if(NOT girs)
    return()
  endif()
  find_program(G_IR_SCANNER g-ir-scanner REQUIRED)
  find_program(G_IR_COMPILER g-ir-compiler REQUIRED)
  get_property(headers GLOBAL PROPERTY PROJECT_INSTALLED_HEADERS)

  foreach(gir IN LISTS girs)
    foreach(field TARGET NAMESPACE VERSION PACKAGE C_INCLUDES HEADERS PREFIXES REQUIRES WITH SKIP)
      get_property(${field} GLOBAL PROPERTY PROJECT_INTROSPECTION_${gir}_${field})
    endforeach()
    get_target_property(name ${TARGET} OUTPUT_NAME)
    if(NOT name)
      set(name ${TARGET})
    endif()
    get_target_property(prefix ${TARGET} PREFIX)
    if(prefix STREQUAL "prefix-NOTFOUND")
      set(prefix lib)
    endif()
    string(REGEX REPLACE "^lib" "" library "${prefix}${name}")
    set(args --gir ${out}/${gir}.gir --warnings ${out}/${gir}.warnings --typelib ${out}/${gir}.typelib
        --namespace ${NAMESPACE} --nsversion ${VERSION} --package ${PACKAGE}
        --library ${library} -L $<TARGET_FILE_DIR:${TARGET}>
        --scanner ${G_IR_SCANNER} --compiler ${G_IR_COMPILER})
    foreach(prefix IN LISTS PREFIXES)
      list(APPEND args --prefix ${prefix})
    endforeach()
    foreach(include IN LISTS C_INCLUDES)
      list(APPEND args --c-include ${include})
    endforeach()
    set(depends ${TARGET} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/gir-scan.py)
    # The include folders and definitions a user of the library gets: those
    # of its target and of the tree's libraries whose types it uses; the
    # system's packages come through their pkg-config names.
    set(users ${TARGET})
    foreach(other IN LISTS WITH)
      if(NOT other IN_LIST girs)
        message(FATAL_ERROR "${gir} uses the types of ${other}, whose introspection this build "
                            "does not make")
      endif()
      list(APPEND args --with ${out}/${other}.gir)
      list(APPEND depends ${out}/${other}.gir)
      get_property(user GLOBAL PROPERTY PROJECT_INTROSPECTION_${other}_TARGET)
      list(APPEND users ${user})
    endforeach()
    foreach(symbol IN LISTS SKIP)
      list(APPEND args --skip ${symbol})
    endforeach()
    foreach(required IN LISTS REQUIRES)
      list(APPEND args --requires ${required})
    endforeach()
    foreach(user IN LISTS users)
      set(includes "$<TARGET_PROPERTY:${user},INTERFACE_INCLUDE_DIRECTORIES>")
      set(definitions "$<TARGET_PROPERTY:${user},INTERFACE_COMPILE_DEFINITIONS>")
      list(APPEND args "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>"
                       "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},$<SEMICOLON>-D>>")
    endforeach()
    # The headers installed in each folder of HEADERS, or matching it.
    set(patterns "")
    foreach(one IN LISTS HEADERS)
      string(REGEX REPLACE "([.+^$])" "\\\\\\1" pattern "${one}")
      if(one MATCHES "[*?]")
        string(REPLACE "*" "[^/]*" pattern "${pattern}")
        string(REPLACE "?" "[^/]" pattern "${pattern}")
        list(APPEND patterns "^${pattern}=")
      else()
        list(APPEND patterns "^${pattern}/[^=]*\\.h=")
      endif()
    endforeach()
    list(JOIN patterns "|" pattern)
    set(chosen ${headers})
    list(FILTER chosen INCLUDE REGEX "${pattern}")
    if(NOT chosen)
      message(FATAL_ERROR "${gir}: ${TARGET} installs no header in ${HEADERS}")
    endif()
    list(SORT chosen)
    list(REMOVE_DUPLICATES chosen)
    foreach(header IN LISTS chosen)
      string(REGEX REPLACE "^[^=]*=" "" source "${header}")
      list(APPEND depends ${source})
    endforeach()
    add_custom_command(OUTPUT ${out}/${gir}.gir ${out}/${gir}.warnings ${out}/${gir}.typelib
      COMMAND /usr/bin/python3 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/gir-scan.py ${args} ${chosen}
      DEPENDS ${depends}
      COMMENT "Writing the introspection data of ${gir}"
      COMMAND_EXPAND_LISTS
      VERBATIM)
    # A target of its own, which waits for its library only.
    add_custom_target(introspection-${gir} ALL DEPENDS ${out}/${gir}.gir ${out}/${gir}.typelib)
    install(CODE "set(INTROSPECTION_GIR \"${out}/${gir}.gir\")
set(INTROSPECTION_INCLUDEDIR \"${out}\")
set(INTROSPECTION_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
set(INTROSPECTION_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
set(G_IR_COMPILER \"${G_IR_COMPILER}\")
include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/install-introspection.cmake\")")
  endforeach()
endfunction()
