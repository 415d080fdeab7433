# The program the text user interface tests stop in, built
# position-dependent and position-independent.
set(KEZ_TUI_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/tui-fixtures)
set(tui_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/tui/tui.c)
add_custom_command(
  OUTPUT ${KEZ_TUI_FIXTURES}/tui ${KEZ_TUI_FIXTURES}/tui-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_TUI_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_TUI_FIXTURES}/tui ${tui_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_TUI_FIXTURES}/tui-pie
	  ${tui_src}
  DEPENDS ${tui_src}
  VERBATIM)
add_custom_target(kez_tui_fixtures ALL
  DEPENDS ${KEZ_TUI_FIXTURES}/tui ${KEZ_TUI_FIXTURES}/tui-pie)
