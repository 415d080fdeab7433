# PE programs and DLLs for the COFF and PE export readers, made with the
# mingw-w64 cross compiler and read statically (they are never run): a
# stripped DLL whose exports are listed through a .def file (with an
# export without name and a forward), a DLL forwarding to it, a program
# with DWARF, and an object with stabs (64-bit PE images cannot hold
# them), also with a second unit's stabs added in a ".stab1" section
# whose strings follow the first unit's in ".stabstr".
set(KEZ_PE_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/pe-fixtures)
set(pe_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/pe)
find_program(KEZ_PE_MINGW_CC x86_64-w64-mingw32-gcc REQUIRED)
find_program(KEZ_PE_MINGW_OBJCOPY x86_64-w64-mingw32-objcopy REQUIRED)
add_custom_command(
  OUTPUT ${KEZ_PE_FIXTURES}/mydll.dll ${KEZ_PE_FIXTURES}/dll2.dll
         ${KEZ_PE_FIXTURES}/prog.exe ${KEZ_PE_FIXTURES}/stabs.o
         ${KEZ_PE_FIXTURES}/stabs-chain.o
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_PE_FIXTURES}
  COMMAND ${KEZ_PE_MINGW_CC} -O1 -shared -s -o ${KEZ_PE_FIXTURES}/mydll.dll
          ${pe_src}/mydll.c ${pe_src}/mydll.def
  COMMAND ${KEZ_PE_MINGW_CC} -O1 -shared -s -o ${KEZ_PE_FIXTURES}/dll2.dll
          ${pe_src}/dll2.c ${pe_src}/dll2.def
          -L${KEZ_PE_FIXTURES} -l:mydll.dll
  COMMAND ${KEZ_PE_MINGW_CC} -g -gdwarf-4 -O0 -o ${KEZ_PE_FIXTURES}/prog.exe
          ${pe_src}/prog.c
  COMMAND ${KEZ_PE_MINGW_CC} -gstabs -w -O0 -c
          -o ${KEZ_PE_FIXTURES}/stabs.o
          ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stabs/stabs.c
  COMMAND ${KEZ_PE_MINGW_CC} -gstabs -w -O0 -c
          -o ${KEZ_PE_FIXTURES}/second.o ${pe_src}/second.c
  COMMAND ${KEZ_PE_MINGW_OBJCOPY}
          --dump-section .stab=${KEZ_PE_FIXTURES}/second.stab
          --dump-section .stabstr=${KEZ_PE_FIXTURES}/second.stabstr
          ${KEZ_PE_FIXTURES}/second.o ${KEZ_PE_FIXTURES}/second-copy.o
  COMMAND ${KEZ_PE_MINGW_OBJCOPY}
          --dump-section .stabstr=${KEZ_PE_FIXTURES}/first.stabstr
          ${KEZ_PE_FIXTURES}/stabs.o ${KEZ_PE_FIXTURES}/first-copy.o
  COMMAND ${CMAKE_COMMAND} -E cat ${KEZ_PE_FIXTURES}/first.stabstr
          ${KEZ_PE_FIXTURES}/second.stabstr > ${KEZ_PE_FIXTURES}/both.stabstr
  COMMAND ${KEZ_PE_MINGW_OBJCOPY}
          --add-section .stab1=${KEZ_PE_FIXTURES}/second.stab
          --update-section .stabstr=${KEZ_PE_FIXTURES}/both.stabstr
          ${KEZ_PE_FIXTURES}/stabs.o ${KEZ_PE_FIXTURES}/stabs-chain.o
  DEPENDS ${pe_src}/mydll.c ${pe_src}/mydll.def ${pe_src}/dll2.c
          ${pe_src}/dll2.def ${pe_src}/prog.c ${pe_src}/second.c
          ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stabs/stabs.c
  VERBATIM)
add_custom_target(kez_pe_fixtures ALL
  DEPENDS ${KEZ_PE_FIXTURES}/mydll.dll ${KEZ_PE_FIXTURES}/dll2.dll
          ${KEZ_PE_FIXTURES}/prog.exe ${KEZ_PE_FIXTURES}/stabs.o
          ${KEZ_PE_FIXTURES}/stabs-chain.o)
