# The program the value-printing tests stop in, built position-dependent,
# position-independent and with macro information.
set(KEZ_VALUES_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/values-fixtures)
set(values_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/values/values.c)
add_custom_command(
  OUTPUT ${KEZ_VALUES_FIXTURES}/values ${KEZ_VALUES_FIXTURES}/values-pie
	 ${KEZ_VALUES_FIXTURES}/values-g3
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_VALUES_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_VALUES_FIXTURES}/values
	  ${values_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_VALUES_FIXTURES}/values-pie ${values_src}
  COMMAND gcc -g3 -gdwarf-4 -O0 -no-pie
	  -o ${KEZ_VALUES_FIXTURES}/values-g3 ${values_src}
  DEPENDS ${values_src}
  VERBATIM)
add_custom_target(kez_values_fixtures ALL
  DEPENDS ${KEZ_VALUES_FIXTURES}/values ${KEZ_VALUES_FIXTURES}/values-pie
	  ${KEZ_VALUES_FIXTURES}/values-g3)

# C++ classes to print and call: virtual, multiple and virtual
# inheritance, a structure with holes and bit-fields, pointers to members,
# overloads and operators, namespaces.
set(classes_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/cplus/classes.cc)
add_custom_command(
  OUTPUT ${KEZ_VALUES_FIXTURES}/classes ${KEZ_VALUES_FIXTURES}/classes-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_VALUES_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -o ${KEZ_VALUES_FIXTURES}/classes
	  ${classes_src}
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_VALUES_FIXTURES}/classes-pie ${classes_src}
  DEPENDS ${classes_src}
  VERBATIM)
add_custom_target(kez_classes_fixtures ALL
  DEPENDS ${KEZ_VALUES_FIXTURES}/classes ${KEZ_VALUES_FIXTURES}/classes-pie)

# C++ functions whose names carry ABI tags (every function returning
# std::string, and the methods of a tagged class).
set(abitags_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/cplus/abitags.cc)
add_custom_command(
  OUTPUT ${KEZ_VALUES_FIXTURES}/abitags ${KEZ_VALUES_FIXTURES}/abitags-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_VALUES_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -o ${KEZ_VALUES_FIXTURES}/abitags
	  ${abitags_src}
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_VALUES_FIXTURES}/abitags-pie ${abitags_src}
  DEPENDS ${abitags_src}
  VERBATIM)
add_custom_target(kez_abitags_fixtures ALL
  DEPENDS ${KEZ_VALUES_FIXTURES}/abitags ${KEZ_VALUES_FIXTURES}/abitags-pie)
