# A program with two overlays (one run address, two load addresses) for
# the overlay commands and the load command; it is never run.
set(KEZ_OVERLAY_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/overlay-fixtures)
set(ovly_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/overlay)
add_custom_command(
  OUTPUT ${KEZ_OVERLAY_FIXTURES}/ovly
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_OVERLAY_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -fno-pie -ffreestanding -nostdlib
          -static -Wl,--build-id=none -Wl,-T,${ovly_src}/ovly.ld
          -o ${KEZ_OVERLAY_FIXTURES}/ovly ${ovly_src}/ovly.c
  DEPENDS ${ovly_src}/ovly.c ${ovly_src}/ovly.ld
  VERBATIM)
add_custom_target(kez_overlay_fixtures ALL
  DEPENDS ${KEZ_OVERLAY_FIXTURES}/ovly)
