# Programs for the x86 instruction and prologue tests, compiled by the
# build as a user would (64-bit at -O0 and -O2, position-dependent and
# PIE; 32-bit at -O0 and -O2; and both at -O0 without call-frame
# information, for the unwinders that do without it), each with objdump's
# listing and readelf's reading of its call-frame information as the
# oracles.
find_program(KEZ_TEST_READELF NAMES readelf REQUIRED)
set(KEZ_X86_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/x86-fixtures)
set(x86_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/x86/insns.c)
set(x86_outputs)
foreach(variant
    "amd64-O0|-O0 -no-pie"
    "amd64-O2|-O2 -no-pie"
    "amd64-pie|-O2 -fPIE -pie"
    "i386-O0|-m32 -O0 -no-pie"
    "i386-O2|-m32 -O2 -fno-omit-frame-pointer -no-pie"
    "amd64-nocfi|-O0 -no-pie -fno-asynchronous-unwind-tables -fno-unwind-tables"
    "i386-nocfi|-m32 -O0 -no-pie -fno-asynchronous-unwind-tables -fno-unwind-tables")
  string(REPLACE "|" ";" parts "${variant}")
  list(GET parts 0 name)
  list(GET parts 1 flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(out ${KEZ_X86_FIXTURES}/insns-${name})
  # The compiler still writes .debug_frame without unwind tables.
  set(strip_cfi)
  if(name MATCHES "nocfi")
    set(strip_cfi COMMAND ${KEZ_TEST_OBJCOPY} --remove-section=.debug_frame ${out})
  endif()
  add_custom_command(
    OUTPUT ${out} ${out}.dump ${out}.frames
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_X86_FIXTURES}
    COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 ${flags} -o ${out} ${x86_src}
    ${strip_cfi}
    COMMAND ${KEZ_TEST_OBJDUMP} -d --insn-width=16 ${out} > ${out}.dump
    COMMAND ${KEZ_TEST_READELF} --debug-dump=frames-interp ${out}
            > ${out}.frames
    DEPENDS ${x86_src}
    VERBATIM)
  list(APPEND x86_outputs ${out} ${out}.dump ${out}.frames)
endforeach()
# Import thunks, assembled and linked for 32-bit x86 away from the
# addresses of the other programs.
find_program(KEZ_TEST_LD NAMES ld REQUIRED)
set(thunks ${KEZ_X86_FIXTURES}/thunks)
add_custom_command(
  OUTPUT ${thunks}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_X86_FIXTURES}
  COMMAND ${KEZ_TEST_AS} --32 -o ${thunks}.o
          ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/x86/thunks.s
  COMMAND ${KEZ_TEST_LD} -m elf_i386 -Ttext-segment=0x9000000 -o ${thunks}
          ${thunks}.o
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/x86/thunks.s
  VERBATIM)
list(APPEND x86_outputs ${thunks})
add_custom_target(kez_x86_fixtures ALL DEPENDS ${x86_outputs})
add_dependencies(kez_unit_tests kez_x86_fixtures)
target_compile_definitions(kez_unit_tests PRIVATE
  KEZ_X86_FIXTURES="${KEZ_X86_FIXTURES}")
