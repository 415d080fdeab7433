# The programs the data-display tests stop in: a C program built
# position-dependent and position-independent, and a small C++ program.
set(KEZ_DISPLAY_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/display-fixtures)
set(display_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/display/display.c)
set(display_cc_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/display/display.cc)
add_custom_command(
  OUTPUT ${KEZ_DISPLAY_FIXTURES}/display ${KEZ_DISPLAY_FIXTURES}/display-pie
	 ${KEZ_DISPLAY_FIXTURES}/display-cc
	 ${KEZ_DISPLAY_FIXTURES}/display-cc-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_DISPLAY_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_DISPLAY_FIXTURES}/display
	  ${display_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_DISPLAY_FIXTURES}/display-pie ${display_src}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -o ${KEZ_DISPLAY_FIXTURES}/display-cc
	  ${display_cc_src}
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_DISPLAY_FIXTURES}/display-cc-pie ${display_cc_src}
  DEPENDS ${display_src} ${display_cc_src}
  VERBATIM)
add_custom_target(kez_display_fixtures ALL
  DEPENDS ${KEZ_DISPLAY_FIXTURES}/display ${KEZ_DISPLAY_FIXTURES}/display-pie
	  ${KEZ_DISPLAY_FIXTURES}/display-cc
	  ${KEZ_DISPLAY_FIXTURES}/display-cc-pie)

# Values printed at a terminal of 80 columns, short and long.
set(display_wrap_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/display/wrap.c)
add_custom_command(
  OUTPUT ${KEZ_DISPLAY_FIXTURES}/wrap ${KEZ_DISPLAY_FIXTURES}/wrap-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_DISPLAY_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_DISPLAY_FIXTURES}/wrap
	  ${display_wrap_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_DISPLAY_FIXTURES}/wrap-pie ${display_wrap_src}
  DEPENDS ${display_wrap_src}
  VERBATIM)
add_custom_target(kez_display_wrap_fixtures ALL
  DEPENDS ${KEZ_DISPLAY_FIXTURES}/wrap ${KEZ_DISPLAY_FIXTURES}/wrap-pie)
