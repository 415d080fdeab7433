# PE programs and DLLs for the COFF and PE export readers, made with the
# mingw-w64 cross compiler and read statically (they are never run): a
# stripped DLL whose exports are listed through a .def file (with an
# export without name and a forward), a DLL forwarding to it, a program
# with DWARF, and an object with stabs (64-bit PE images cannot hold
# them).
set(KEZ_PE_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/pe-fixtures)
set(pe_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/pe)
find_program(KEZ_PE_MINGW_CC x86_64-w64-mingw32-gcc REQUIRED)
add_custom_command(
  OUTPUT ${KEZ_PE_FIXTURES}/mydll.dll ${KEZ_PE_FIXTURES}/dll2.dll
         ${KEZ_PE_FIXTURES}/prog.exe ${KEZ_PE_FIXTURES}/stabs.o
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
  DEPENDS ${pe_src}/mydll.c ${pe_src}/mydll.def ${pe_src}/dll2.c
          ${pe_src}/dll2.def ${pe_src}/prog.c
          ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stabs/stabs.c
  VERBATIM)
add_custom_target(kez_pe_fixtures ALL
  DEPENDS ${KEZ_PE_FIXTURES}/mydll.dll ${KEZ_PE_FIXTURES}/dll2.dll
          ${KEZ_PE_FIXTURES}/prog.exe ${KEZ_PE_FIXTURES}/stabs.o)
