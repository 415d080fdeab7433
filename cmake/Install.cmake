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
    endforeach()
  endif()
  _install(${ARGV})
endfunction()
