# The introspection data of the GObject libraries: for every library of
# LIST (install-check/introspection/libraries, one "PACKAGE NAMESPACE-VERSION
# FOLDER PREFIXES [with=...] [skip=...]" a line) that this build installs,
# the build writes <build>/introspection/NAMESPACE-VERSION.gir with
# g-ir-scanner from the built library and the headers it installs in FOLDER
# (cmake/gir-scan.py, which also keeps the scanner's warnings beside it and
# compiles a .typelib to prove that the data can be laid out), and
# "cmake --install" puts the .gir in <prefix>/share/gir-1.0 and a .typelib in
# <prefix>/lib/girepository-1.0.  The installed data names the library by
# its path in the prefix, so that a program loading the typelib finds it
# without LD_LIBRARY_PATH (cmake/install-introspection.cmake).
#
# The library, its pkg-config file and its headers are found through what
# the tree's CMakeLists install (cmake/Install.cmake notes them): the
# pkg-config file named PACKAGE.pc, the library its "Libs" line links, the
# headers installed below FOLDER (a folder or a pattern of headers, below the
# installed include folder).  <build>/introspection/girs lists the data the
# build wrote, for install-check/check-introspection.
find_program(G_IR_SCANNER g-ir-scanner REQUIRED)
find_program(G_IR_COMPILER g-ir-compiler REQUIRED)

function(add_introspection_data list)
  set(out ${CMAKE_BINARY_DIR}/introspection)
  file(MAKE_DIRECTORY ${out})
  get_property(packages GLOBAL PROPERTY PROJECT_INSTALLED_PACKAGES)
  get_property(libraries GLOBAL PROPERTY PROJECT_INSTALLED_LIBRARIES)
  get_property(headers GLOBAL PROPERTY PROJECT_INSTALLED_HEADERS)

  # Each installed pkg-config file: its library's target, its requirements.
  set(tree_packages "")
  foreach(pc IN LISTS packages)
    get_filename_component(package ${pc} NAME_WLE)
    file(STRINGS ${pc} libs REGEX "^Libs:")
    set(file "")
    if(libs MATCHES " -l:([^ ]+)")
      set(file ${CMAKE_MATCH_1})
    elseif(libs MATCHES " -l([^ ]+)")
      set(file lib${CMAKE_MATCH_1}.so)
    endif()
    foreach(target IN LISTS libraries)
      get_target_property(name ${target} OUTPUT_NAME)
      if(NOT name)
        set(name ${target})
      endif()
      get_target_property(prefix ${target} PREFIX)
      if(prefix STREQUAL "prefix-NOTFOUND")
        set(prefix lib)
      endif()
      if("${prefix}${name}.so" STREQUAL file)
        set(target_of_${package} ${target})
        string(REGEX REPLACE "^lib(.*)\\.so$" "\\1" library_of_${package} ${file})
      endif()
    endforeach()
    foreach(kind Requires Requires.private)
      file(STRINGS ${pc} line REGEX "^${kind}:")
      string(REGEX REPLACE "^${kind}:" "" line "${line}")
      # "a >= 1.0, b c" names a, b and c.
      string(REGEX REPLACE "[<>=!]+[ ]*[^ ,]+" "" line "${line}")
      string(REGEX REPLACE "[ ,]+" ";" line "${line}")
      list(REMOVE_ITEM line "")
      set(${kind}_of_${package} ${line})
    endforeach()
    set(pc_of_${package} ${pc})
    list(APPEND tree_packages ${package})
  endforeach()

  # The libraries of the list that this build installs.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} lines)
  set(entries "")
  set(girs "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(REMOVE_ITEM words "")
    if(NOT words)
      continue()
    endif()
    list(GET words 0 package)
    list(GET words 1 gir)
    if(NOT package IN_LIST tree_packages)
      continue()
    endif()
    if(NOT target_of_${package})
      message(FATAL_ERROR "${list}: no installed library is the one ${package}.pc links")
    endif()
    list(APPEND entries "${line}")
    list(APPEND girs ${gir})
  endforeach()

  foreach(line IN LISTS entries)
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(REMOVE_ITEM words "")
    list(GET words 0 package)
    list(GET words 1 gir)
    list(GET words 2 folder)
    list(GET words 3 prefixes)
    set(extra ${words})
    list(REMOVE_AT extra 0 1 2 3)
    set(target ${target_of_${package}})
    string(REGEX MATCH "^(.*)-([^-]*)$" ignored ${gir})
    set(namespace ${CMAKE_MATCH_1})
    set(version ${CMAKE_MATCH_2})
    set(args --gir ${out}/${gir}.gir --warnings ${out}/${gir}.warnings --typelib ${out}/${gir}.typelib
        --namespace ${namespace} --nsversion ${version} --package ${package}
        --library ${library_of_${package}} -L $<TARGET_FILE_DIR:${target}>)
    string(REPLACE "," ";" prefixes "${prefixes}")
    foreach(prefix IN LISTS prefixes)
      list(APPEND args --prefix ${prefix})
    endforeach()
    set(depends ${target} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/gir-scan.py ${pc_of_${package}})
    foreach(word IN LISTS extra)
      if(word MATCHES "^with=(.*)$")
        if(NOT CMAKE_MATCH_1 IN_LIST girs)
          message(FATAL_ERROR "${list}: ${gir} uses the types of ${CMAKE_MATCH_1}, "
                              "which this build does not make")
        endif()
        list(APPEND args --with ${out}/${CMAKE_MATCH_1}.gir)
        list(APPEND depends ${out}/${CMAKE_MATCH_1}.gir)
      elseif(word MATCHES "^skip=(.*)$")
        list(APPEND args --skip ${CMAKE_MATCH_1})
      endif()
    endforeach()
    # The include folders and definitions a user of the package gets: those
    # of its library and of the tree's packages it requires; the system's
    # packages come through their pkg-config names.
    set(users ${target})
    foreach(kind Requires Requires.private)
      foreach(required IN LISTS ${kind}_of_${package})
        if(required IN_LIST tree_packages)
          list(APPEND users ${target_of_${required}})
        elseif(kind STREQUAL "Requires")
          list(APPEND args --requires ${required})
        else()
          list(APPEND args --requires-private ${required})
        endif()
      endforeach()
    endforeach()
    foreach(user IN LISTS users)
      set(includes "$<TARGET_PROPERTY:${user},INTERFACE_INCLUDE_DIRECTORIES>")
      set(definitions "$<TARGET_PROPERTY:${user},INTERFACE_COMPILE_DEFINITIONS>")
      list(APPEND args "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>"
                       "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},$<SEMICOLON>-D>>")
    endforeach()
    # The headers installed in FOLDER, or matching it (a comma-separated
    # list of either).
    string(REPLACE "," ";" folders "${folder}")
    set(patterns "")
    foreach(one IN LISTS folders)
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
      message(FATAL_ERROR "${list}: ${package} installs no header in ${folder}")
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
  list(JOIN girs "\n" text)
  file(CONFIGURE OUTPUT ${out}/girs CONTENT "${text}\n")
endfunction()
