# The program the Python scripting tests stop inside inner (),
# position-dependent and position-independent.
set(KEZ_PYTHON_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/python-fixtures)
set(pyfix_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/python/pyfix.c)
add_custom_command(
  OUTPUT ${KEZ_PYTHON_FIXTURES}/pyfix ${KEZ_PYTHON_FIXTURES}/pyfix-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_PYTHON_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_PYTHON_FIXTURES}/pyfix
	  ${pyfix_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_PYTHON_FIXTURES}/pyfix-pie ${pyfix_src}
  DEPENDS ${pyfix_src}
  VERBATIM)
add_custom_target(kez_python_fixtures ALL
  DEPENDS ${KEZ_PYTHON_FIXTURES}/pyfix ${KEZ_PYTHON_FIXTURES}/pyfix-pie)

set(pyfix_cxx_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/python/pyfix-cxx.cc)
add_custom_command(
  OUTPUT ${KEZ_PYTHON_FIXTURES}/pyfix-cxx
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_PYTHON_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -o ${KEZ_PYTHON_FIXTURES}/pyfix-cxx
	  ${pyfix_cxx_src}
  DEPENDS ${pyfix_cxx_src}
  VERBATIM)
add_custom_target(kez_python_cxx_fixture ALL
  DEPENDS ${KEZ_PYTHON_FIXTURES}/pyfix-cxx)
