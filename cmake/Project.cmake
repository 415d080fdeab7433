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
