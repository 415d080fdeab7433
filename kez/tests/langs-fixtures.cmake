# Programs of the other source languages, built by their own compilers
# (installed by scripts/install-deps), position-dependent first, then
# position-independent copies.
set(KEZ_LANGS_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/langs-fixtures)
set(langs_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/langs)
set(langs_out ${KEZ_LANGS_FIXTURES})
find_program(KEZ_TEST_GDC gdc REQUIRED)
find_program(KEZ_TEST_GCCGO gccgo REQUIRED)
find_program(KEZ_TEST_GFORTRAN gfortran REQUIRED)
find_program(KEZ_TEST_FPC fpc REQUIRED)
find_program(KEZ_TEST_GM2 gm2 REQUIRED)
# The Modula-2 compiler's driver is not told where its own libraries are:
# the PIM library's definition modules and archives, with the ISO
# library for the coroutine support the PIM library uses.
execute_process(COMMAND ${KEZ_TEST_GM2} -print-file-name=m2
  OUTPUT_VARIABLE KEZ_TEST_GM2_LIBS OUTPUT_STRIP_TRAILING_WHITESPACE)

add_custom_command(
  OUTPUT ${langs_out}/d_globals ${langs_out}/d_globals-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${langs_out}
  COMMAND ${KEZ_TEST_GDC} -g -gdwarf-4 -O0 -no-pie
	  -o ${langs_out}/d_globals ${langs_src}/d_globals.d
  COMMAND ${KEZ_TEST_GDC} -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${langs_out}/d_globals-pie ${langs_src}/d_globals.d
  DEPENDS ${langs_src}/d_globals.d
  VERBATIM)
add_custom_command(
  OUTPUT ${langs_out}/go_globals ${langs_out}/go_globals-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${langs_out}
  COMMAND ${KEZ_TEST_GCCGO} -g -gdwarf-4 -O0 -no-pie
	  -o ${langs_out}/go_globals ${langs_src}/go_globals.go
  COMMAND ${KEZ_TEST_GCCGO} -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${langs_out}/go_globals-pie ${langs_src}/go_globals.go
  DEPENDS ${langs_src}/go_globals.go
  VERBATIM)

add_custom_command(
  OUTPUT ${langs_out}/f_globals ${langs_out}/f_globals-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${langs_out}
  COMMAND ${KEZ_TEST_GFORTRAN} -g -gdwarf-4 -O0 -no-pie
	  -J ${langs_out} -o ${langs_out}/f_globals ${langs_src}/f_globals.f90
  COMMAND ${KEZ_TEST_GFORTRAN} -g -gdwarf-4 -O0 -fPIE -pie
	  -J ${langs_out} -o ${langs_out}/f_globals-pie
	  ${langs_src}/f_globals.f90
  DEPENDS ${langs_src}/f_globals.f90
  VERBATIM)
add_custom_command(
  OUTPUT ${langs_out}/f_strings ${langs_out}/f_strings-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${langs_out}
  COMMAND ${KEZ_TEST_GFORTRAN} -g -gdwarf-4 -O0 -no-pie
	  -o ${langs_out}/f_strings ${langs_src}/f_strings.f90
  COMMAND ${KEZ_TEST_GFORTRAN} -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${langs_out}/f_strings-pie ${langs_src}/f_strings.f90
  DEPENDS ${langs_src}/f_strings.f90
  VERBATIM)
add_custom_command(
  OUTPUT ${langs_out}/f_common
  COMMAND ${CMAKE_COMMAND} -E make_directory ${langs_out}
  COMMAND ${KEZ_TEST_GFORTRAN} -g -gdwarf-4 -O0 -no-pie
	  -o ${langs_out}/f_common ${langs_src}/f_common.f90
  DEPENDS ${langs_src}/f_common.f90
  VERBATIM)

# The Pascal compiler links statically; the units of program NAME go to a
# private folder.  DWARF gives -gw2 or -gw3.
function(kez_pascal_fixture name dwarf)
  add_custom_command(
    OUTPUT ${langs_out}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${langs_out}/${name}_units
    COMMAND ${KEZ_TEST_FPC} -g ${dwarf} -O- -FU${langs_out}/${name}_units
	    -o${langs_out}/${name} ${langs_src}/${name}.pas
    DEPENDS ${langs_src}/${name}.pas
    VERBATIM)
endfunction()
# DWARF 2 (its DWARF 3 describes short strings with expressions of the
# object's address).
kez_pascal_fixture(p_globals -gw2)

set(gm2_flags -g -gdwarf-4 -O0 -I${KEZ_TEST_GM2_LIBS}/m2pim
  -L${KEZ_TEST_GM2_LIBS}/m2pim -L${KEZ_TEST_GM2_LIBS}/m2iso)
add_custom_command(
  OUTPUT ${langs_out}/m_globals ${langs_out}/m_globals-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${langs_out}
  COMMAND ${KEZ_TEST_GM2} ${gm2_flags} -fno-pie -no-pie
	  -o ${langs_out}/m_globals ${langs_src}/m_globals.mod
	  -lm2iso -lpthread
  COMMAND ${KEZ_TEST_GM2} ${gm2_flags} -fPIE -pie
	  -o ${langs_out}/m_globals-pie ${langs_src}/m_globals.mod
	  -lm2iso -lpthread
  DEPENDS ${langs_src}/m_globals.mod
  WORKING_DIRECTORY ${langs_out}
  VERBATIM)

add_custom_target(kez_langs_fixtures ALL
  DEPENDS ${langs_out}/d_globals ${langs_out}/d_globals-pie
	  ${langs_out}/go_globals ${langs_out}/go_globals-pie
	  ${langs_out}/f_globals ${langs_out}/f_globals-pie
	  ${langs_out}/f_strings ${langs_out}/f_strings-pie
	  ${langs_out}/f_common
	  ${langs_out}/p_globals
	  ${langs_out}/m_globals ${langs_out}/m_globals-pie)

# Objective-C methods, built by the GNU Objective-C compiler against its
# run time.
execute_process(COMMAND gcc -print-prog-name=cc1obj
  OUTPUT_VARIABLE KEZ_TEST_CC1OBJ OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS "${KEZ_TEST_CC1OBJ}")
  message(FATAL_ERROR "The Objective-C compiler (gobjc) is needed for the "
    "debugger's tests")
endif()
add_custom_command(
  OUTPUT ${langs_out}/objc_methods ${langs_out}/objc_methods-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${langs_out}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${langs_out}/objc_methods
	  ${langs_src}/objc_methods.m -lobjc
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${langs_out}/objc_methods-pie
	  ${langs_src}/objc_methods.m -lobjc
  DEPENDS ${langs_src}/objc_methods.m
  VERBATIM)
add_custom_target(kez_objc_fixtures ALL
  DEPENDS ${langs_out}/objc_methods ${langs_out}/objc_methods-pie)

# A program of each language run end to end, natively and over the stub:
# built by its own compiler as its users build, position-dependent and
# position-independent (the Pascal compiler links statically only).
set(KEZ_LANG_PROGRAMS ${langs_out}/p_inventory)
kez_pascal_fixture(p_inventory -gw3)
foreach(program objc_account f_shapes go_workers d_shapes)
  if(program MATCHES "^objc_")
    set(compile gcc -std=gnu11 -g -gdwarf-4 -O0)
    set(libs -lobjc)
    set(source ${langs_src}/${program}.m)
  elseif(program MATCHES "^f_")
    set(compile ${KEZ_TEST_GFORTRAN} -g -gdwarf-4 -O0 -J ${langs_out})
    set(libs)
    set(source ${langs_src}/${program}.f90)
  elseif(program MATCHES "^go_")
    set(compile ${KEZ_TEST_GCCGO} -g -gdwarf-4 -O0)
    set(libs)
    set(source ${langs_src}/${program}.go)
  else()
    set(compile ${KEZ_TEST_GDC} -g -gdwarf-4 -O0)
    set(libs)
    set(source ${langs_src}/${program}.d)
  endif()
  add_custom_command(
    OUTPUT ${langs_out}/${program} ${langs_out}/${program}-pie
    COMMAND ${CMAKE_COMMAND} -E make_directory ${langs_out}
    COMMAND ${compile} -no-pie -o ${langs_out}/${program} ${source} ${libs}
    COMMAND ${compile} -fPIE -pie -o ${langs_out}/${program}-pie ${source}
	    ${libs}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND KEZ_LANG_PROGRAMS ${langs_out}/${program}
       ${langs_out}/${program}-pie)
endforeach()
add_custom_target(kez_lang_programs ALL DEPENDS ${KEZ_LANG_PROGRAMS})
