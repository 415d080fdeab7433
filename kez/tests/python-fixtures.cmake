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

# The program whose structures the pretty-printer tests print.
set(pyprint_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/python/pyprint.c)
add_custom_command(
  OUTPUT ${KEZ_PYTHON_FIXTURES}/pyprint ${KEZ_PYTHON_FIXTURES}/pyprint-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_PYTHON_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_PYTHON_FIXTURES}/pyprint
	  ${pyprint_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_PYTHON_FIXTURES}/pyprint-pie ${pyprint_src}
  DEPENDS ${pyprint_src}
  VERBATIM)
add_custom_target(kez_python_print_fixtures ALL
  DEPENDS ${KEZ_PYTHON_FIXTURES}/pyprint ${KEZ_PYTHON_FIXTURES}/pyprint-pie)

# The program whose script section the auto-loading tests read.
set(autoload_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/python/autoload.c)
add_custom_command(
  OUTPUT ${KEZ_PYTHON_FIXTURES}/autoload ${KEZ_PYTHON_FIXTURES}/autoload-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_PYTHON_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_PYTHON_FIXTURES}/autoload
	  ${autoload_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_PYTHON_FIXTURES}/autoload-pie ${autoload_src}
  DEPENDS ${autoload_src}
  VERBATIM)
add_custom_target(kez_python_autoload_fixtures ALL
  DEPENDS ${KEZ_PYTHON_FIXTURES}/autoload ${KEZ_PYTHON_FIXTURES}/autoload-pie)

# The C++ program whose methods the xmethod tests replace.
set(xmethods_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/python/xmethods.cc)
add_custom_command(
  OUTPUT ${KEZ_PYTHON_FIXTURES}/xmethods ${KEZ_PYTHON_FIXTURES}/xmethods-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_PYTHON_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -o ${KEZ_PYTHON_FIXTURES}/xmethods
	  ${xmethods_src}
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_PYTHON_FIXTURES}/xmethods-pie ${xmethods_src}
  DEPENDS ${xmethods_src}
  VERBATIM)
add_custom_target(kez_python_xmethods_fixtures ALL
  DEPENDS ${KEZ_PYTHON_FIXTURES}/xmethods ${KEZ_PYTHON_FIXTURES}/xmethods-pie)
