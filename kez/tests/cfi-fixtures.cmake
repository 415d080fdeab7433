# Fixture programs of the call-frame tests: one program compiled several
# ways, with readelf's interpretation of its call-frame tables, objdump's
# listing of its code and, for the position-dependent builds, the
# registers and stack it records of itself while running.
find_program(KEZ_CFI_CC gcc REQUIRED)
find_program(KEZ_CFI_READELF readelf REQUIRED)
find_program(KEZ_CFI_OBJDUMP objdump REQUIRED)

set(KEZ_CFI_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/cfi-fixtures)
set(cfi_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/cfi/cfi.c)
set(cfi_outputs)

# Variant name, whether the build records a stack image, and its flags.
set(cfi_variants
  "O0|1|-O0 -no-pie"
  "O2|1|-O2 -no-pie"
  "O2-fp|1|-O2 -fno-omit-frame-pointer -no-pie"
  "eh|0|-O2 -fexceptions -no-pie"
  "O2-omit-fp|1|-O2 -fomit-frame-pointer -no-pie"
  "debug-frame|1|-O2 -fno-asynchronous-unwind-tables -fno-unwind-tables -no-pie"
  "pie|0|-O2 -fPIE -pie")
foreach(variant IN LISTS cfi_variants)
  string(REPLACE "|" ";" parts "${variant}")
  list(GET parts 0 name)
  list(GET parts 1 run)
  list(GET parts 2 flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(out ${KEZ_CFI_FIXTURES}/cfi-${name})
  set(commands
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_CFI_FIXTURES}
    COMMAND ${KEZ_CFI_CC} -g -gdwarf-4 ${flags} -o ${out} ${cfi_src}
    COMMAND ${KEZ_CFI_READELF} --debug-dump=frames-interp ${out}
            > ${out}.frames
    COMMAND ${KEZ_CFI_OBJDUMP} -d ${out} > ${out}.dump)
  set(outputs ${out} ${out}.frames ${out}.dump)
  if(run)
    list(APPEND commands COMMAND ${out} ${out}.img)
    list(APPEND outputs ${out}.img)
  endif()
  add_custom_command(OUTPUT ${outputs} ${commands}
    DEPENDS ${cfi_src} VERBATIM)
  list(APPEND cfi_outputs ${outputs})
endforeach()
add_custom_target(kez_cfi_fixtures DEPENDS ${cfi_outputs})

# The same program with hand-written .debug_frame entries beside the
# compiler's .eh_frame.
set(cfi_edge ${KEZ_CFI_FIXTURES}/cfi-edge)
add_custom_command(OUTPUT ${cfi_edge}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_CFI_FIXTURES}
  COMMAND ${KEZ_CFI_CC} -g -gdwarf-4 -O2 -no-pie -o ${cfi_edge} ${cfi_src}
          ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/cfi/edge.s
  DEPENDS ${cfi_src} ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/cfi/edge.s
  VERBATIM)
add_custom_target(kez_cfi_edge_fixture DEPENDS ${cfi_edge})
add_dependencies(kez_cfi_fixtures kez_cfi_edge_fixture)
