# Plug-ins that embed Python are built once per Python version from one
# source; the builds differ only in the Python library they link, the version
# digits (PYTHON_MAJOR_DIGIT, PYTHON_MINOR_DIGIT) and what is derived from
# them.  A second version is one more call of this function.
#
# python_embedding_plugin(TARGET t OUTPUT_NAME name PYTHON x.y SOURCES ...
#                         [LIBS ...] [DEFINITIONS ...])
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)

function(python_embedding_plugin)
  cmake_parse_arguments(P "" "TARGET;OUTPUT_NAME;PYTHON" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  string(REPLACE "." ";" digits ${P_PYTHON})
  list(GET digits 0 major)
  list(GET digits 1 minor)
  string(REPLACE "." "_" id ${P_PYTHON})
  if(NOT TARGET PkgConfig::PYTHON_EMBED_${id})
    pkg_check_modules(PYTHON_EMBED_${id} REQUIRED IMPORTED_TARGET GLOBAL python-${P_PYTHON}-embed)
  endif()
  if(NOT TARGET PkgConfig::PYGOBJECT_API)
    pkg_check_modules(PYGOBJECT_API REQUIRED IMPORTED_TARGET GLOBAL pygobject-3.0)
  endif()
  add_library(${P_TARGET} MODULE ${P_SOURCES})
  target_compile_definitions(${P_TARGET} PRIVATE
    PYTHON_MAJOR_DIGIT=${major} PYTHON_MINOR_DIGIT=${minor}
    PYTHON_LIBRARY_NAME="libpython${major}.${minor}.so.1.0"
    ${P_DEFINITIONS})
  target_link_libraries(${P_TARGET} PRIVATE
    PkgConfig::PYTHON_EMBED_${id} PkgConfig::PYGOBJECT_API ${P_LIBS})
  set_target_properties(${P_TARGET} PROPERTIES OUTPUT_NAME ${P_OUTPUT_NAME} PREFIX "lib")
endfunction()
