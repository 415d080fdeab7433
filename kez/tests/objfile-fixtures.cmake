# Fixture programs of the object-file tests, compiled by the build: a
# program (position-dependent and position-independent), a shared library
# with a stripped copy, a relocatable object and an S-record image.
find_program(KEZ_FIXTURE_CC gcc REQUIRED)
find_program(KEZ_FIXTURE_OBJCOPY objcopy REQUIRED)
find_program(KEZ_FIXTURE_STRIP strip REQUIRED)
find_program(KEZ_FIXTURE_NM nm REQUIRED)

set(KEZ_OBJFILE_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/objfile-fixtures)
set(objf_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/objfiles)
set(objf_out ${KEZ_OBJFILE_FIXTURES})

add_custom_command(
  OUTPUT ${objf_out}/prog ${objf_out}/prog-pie ${objf_out}/prog.srec
  COMMAND ${CMAKE_COMMAND} -E make_directory ${objf_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -no-pie
	  -Wl,--version-script=${objf_src}/vers.map
	  -o ${objf_out}/prog ${objf_src}/prog.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -fPIE -pie
	  -Wl,--version-script=${objf_src}/vers.map
	  -o ${objf_out}/prog-pie ${objf_src}/prog.c
  COMMAND ${KEZ_FIXTURE_OBJCOPY} -O srec ${objf_out}/prog ${objf_out}/prog.srec
  DEPENDS ${objf_src}/prog.c ${objf_src}/vers.map
  VERBATIM)

add_custom_command(
  OUTPUT ${objf_out}/libfix.so ${objf_out}/libfix-stripped.so
	 ${objf_out}/reloc.o
  COMMAND ${CMAKE_COMMAND} -E make_directory ${objf_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -shared -fPIC
	  -o ${objf_out}/libfix.so ${objf_src}/lib.c
  COMMAND ${KEZ_FIXTURE_STRIP} --strip-all -o ${objf_out}/libfix-stripped.so
	  ${objf_out}/libfix.so
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -c -o ${objf_out}/reloc.o
	  ${objf_src}/lib.c
  DEPENDS ${objf_src}/lib.c
  VERBATIM)

# A program of 48,000 data symbols, without debug information.
add_custom_command(
  OUTPUT ${objf_out}/many
  COMMAND ${CMAKE_COMMAND} -E make_directory ${objf_out}
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${objf_out}/many ${objf_src}/many.c
  DEPENDS ${objf_src}/many.c
  VERBATIM)

add_custom_target(kez_objfile_fixtures ALL
  DEPENDS ${objf_out}/prog ${objf_out}/prog-pie ${objf_out}/prog.srec
	  ${objf_out}/libfix.so ${objf_out}/libfix-stripped.so
	  ${objf_out}/reloc.o ${objf_out}/many)

# The symbol-table fixtures: two files and a shared library that each
# define a static variable and a static function of one name (the program
# position-dependent and position-independent), compiled under relative
# file names, a C++ program without debug information, and a C++ program
# whose functions are defined outside their namespace and class, in a file
# of their own.
find_program(KEZ_FIXTURE_CXX g++ REQUIRED)
set(symt_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/symtab)
add_custom_command(
  OUTPUT ${objf_out}/libsymtab.so ${objf_out}/symtab ${objf_out}/symtab-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${objf_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -shared -fPIC
	  -o ${objf_out}/libsymtab.so lib.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -no-pie -o ${objf_out}/symtab
	  one.c two.c -L${objf_out} -lsymtab -Wl,-rpath,${objf_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -fPIE -pie -o ${objf_out}/symtab-pie
	  one.c two.c -L${objf_out} -lsymtab -Wl,-rpath,${objf_out}
  WORKING_DIRECTORY ${symt_src}
  DEPENDS ${symt_src}/one.c ${symt_src}/two.c ${symt_src}/lib.c
  VERBATIM)
# The same program against the library built without debug information,
# in a directory of its own: its static function shares the name of the
# program's debugged ones.
add_custom_command(
  OUTPUT ${objf_out}/plain/libsymtab.so ${objf_out}/symtab-plain
	 ${objf_out}/symtab-plain-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${objf_out}/plain
  COMMAND ${KEZ_FIXTURE_CC} -shared -fPIC -o ${objf_out}/plain/libsymtab.so
	  lib.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -no-pie -o ${objf_out}/symtab-plain
	  one.c two.c -L${objf_out}/plain -lsymtab
	  -Wl,-rpath,${objf_out}/plain
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -fPIE -pie
	  -o ${objf_out}/symtab-plain-pie one.c two.c -L${objf_out}/plain
	  -lsymtab -Wl,-rpath,${objf_out}/plain
  WORKING_DIRECTORY ${symt_src}
  DEPENDS ${symt_src}/one.c ${symt_src}/two.c ${symt_src}/lib.c
  VERBATIM)
add_custom_command(
  OUTPUT ${objf_out}/symtab-names
  COMMAND ${CMAKE_COMMAND} -E make_directory ${objf_out}
  COMMAND ${KEZ_FIXTURE_CXX} -no-pie -o ${objf_out}/symtab-names
	  ${symt_src}/names.cc
  DEPENDS ${symt_src}/names.cc
  VERBATIM)
add_custom_command(
  OUTPUT ${objf_out}/symtab-outside ${objf_out}/symtab-outside-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${objf_out}
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -no-pie -o ${objf_out}/symtab-outside
	  outside-main.cc outside-defs.cc
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -fPIE -pie
	  -o ${objf_out}/symtab-outside-pie outside-main.cc outside-defs.cc
  WORKING_DIRECTORY ${symt_src}
  DEPENDS ${symt_src}/outside-main.cc ${symt_src}/outside-defs.cc
  VERBATIM)
add_custom_target(kez_symtab_fixtures ALL
  DEPENDS ${objf_out}/libsymtab.so ${objf_out}/symtab ${objf_out}/symtab-pie
	  ${objf_out}/symtab-plain ${objf_out}/symtab-plain-pie
	  ${objf_out}/symtab-names ${objf_out}/symtab-outside
	  ${objf_out}/symtab-outside-pie)
