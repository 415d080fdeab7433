# Fixture programs of the DWARF reader's tests, made by the build with the
# compilers and tools of this machine: version 4 programs at -O0 and -O2,
# position-dependent and position-independent, strict DWARF, a unit of
# version 5 inside a version 4 program, C++ type units, split DWARF with
# .dwo files and a package, an alternate file made by dwz, and compressed
# debug sections.
find_program(KEZ_FIXTURE_CXX g++ REQUIRED)
find_program(KEZ_FIXTURE_DWP dwp REQUIRED)
find_program(KEZ_FIXTURE_DWZ dwz REQUIRED)

set(KEZ_DWARF_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/dwarf-fixtures)
set(dw_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/dwarf)
set(dw_out ${KEZ_DWARF_FIXTURES})
set(dw_prog_src ${dw_src}/main.c ${dw_src}/other.c ${dw_src}/inc.h)

add_custom_command(
  OUTPUT ${dw_out}/prog ${dw_out}/prog-pie ${dw_out}/prog-O2
	 ${dw_out}/prog-strict ${dw_out}/prog-zlib ${dw_out}/prog-zstd
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -no-pie -o ${dw_out}/prog
	  ${dw_src}/main.c ${dw_src}/other.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -fPIE -pie -o ${dw_out}/prog-pie
	  ${dw_src}/main.c ${dw_src}/other.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O2 -no-pie -o ${dw_out}/prog-O2
	  ${dw_src}/main.c ${dw_src}/other.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -gstrict-dwarf -O0 -no-pie
	  -o ${dw_out}/prog-strict ${dw_src}/main.c ${dw_src}/other.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -gz=zlib -O0 -no-pie
	  -o ${dw_out}/prog-zlib ${dw_src}/main.c ${dw_src}/other.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -no-pie
	  -Wl,--compress-debug-sections=zstd
	  -o ${dw_out}/prog-zstd ${dw_src}/main.c ${dw_src}/other.c
  DEPENDS ${dw_prog_src}
  VERBATIM)

# One unit of version 5 among units of version 4, after them and before
# them; and a program of two units of version 5 only (what the compiler
# writes by default), whose units are all refused.
add_custom_command(
  OUTPUT ${dw_out}/mixed ${dw_out}/mixed-first ${dw_out}/prog-dwarf5
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-5 -O0 -no-pie -o ${dw_out}/prog-dwarf5
	  ${dw_src}/main.c ${dw_src}/other.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-5 -O0 -c -o ${dw_out}/v5.o
	  ${dw_src}/v5.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -no-pie -o ${dw_out}/mixed
	  ${dw_src}/v5main.c ${dw_out}/v5.o
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -no-pie -o ${dw_out}/mixed-first
	  ${dw_out}/v5.o ${dw_src}/v5main.c
  DEPENDS ${dw_src}/v5.c ${dw_src}/v5main.c ${dw_prog_src}
  VERBATIM)

add_custom_command(
  OUTPUT ${dw_out}/types ${dw_out}/types-plain
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -fdebug-types-section -O0 -no-pie
	  -o ${dw_out}/types ${dw_src}/types.cc
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -O0 -no-pie
	  -o ${dw_out}/types-plain ${dw_src}/types.cc
  DEPENDS ${dw_src}/types.cc
  VERBATIM)

# Scopes of block locals and of out-of-line copies of inline methods.
add_custom_command(
  OUTPUT ${dw_out}/scopes-O0 ${dw_out}/scopes-O2
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -O0 -no-pie
	  -o ${dw_out}/scopes-O0 ${dw_src}/scopes.cc
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -O2 -no-pie
	  -o ${dw_out}/scopes-O2 ${dw_src}/scopes.cc
  DEPENDS ${dw_src}/scopes.cc
  VERBATIM)

# C++ functions that share a name: overloads, methods differing in
# const, namespaces and template instances.
add_custom_command(
  OUTPUT ${dw_out}/physnames ${dw_out}/physnames-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -O0 -no-pie
	  -o ${dw_out}/physnames ${dw_src}/physnames.cc
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${dw_out}/physnames-pie ${dw_src}/physnames.cc
  DEPENDS ${dw_src}/physnames.cc
  VERBATIM)

# C++ operators, members and free, searched for by their names.
add_custom_command(
  OUTPUT ${dw_out}/operators
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -O0 -no-pie
	  -o ${dw_out}/operators ${dw_src}/operators.cc
  DEPENDS ${dw_src}/operators.cc
  VERBATIM)

# Template instances whose debug names lack their arguments, and a
# function whose linkage name names another overload: the assembly the
# compiler writes is rewritten before it is assembled.
add_custom_command(
  OUTPUT ${dw_out}/renamed
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -O0 -S -o ${dw_out}/renamed.s
	  ${dw_src}/renamed.cc
  COMMAND ${DEBIAN_PYTHON3} ${dw_src}/rename_debug_names.py
	  ${dw_out}/renamed.s ${dw_out}/renamed-names.s
  COMMAND ${KEZ_FIXTURE_CXX} -no-pie -o ${dw_out}/renamed
	  ${dw_out}/renamed-names.s
  DEPENDS ${dw_src}/renamed.cc ${dw_src}/rename_debug_names.py
  VERBATIM)

# Implicit pointers to locals kept in registers (-O2).
add_custom_command(
  OUTPUT ${dw_out}/implicit-O2
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O2 -no-pie
	  -o ${dw_out}/implicit-O2 ${dw_src}/implicit.c
  DEPENDS ${dw_src}/implicit.c
  VERBATIM)

# Split DWARF: the .dwo files keep the plain names the compiler gives them
# in the fixture directory; the package goes into a directory of its own.
add_custom_command(
  OUTPUT ${dw_out}/prog-split ${dw_out}/main-split.dwo
	 ${dw_out}/other-split.dwo ${dw_out}/dwp/prog-split
	 ${dw_out}/dwp/prog-split.dwp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}/dwp
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -gsplit-dwarf -O0 -c
	  -o main-split.o ${dw_src}/main.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -gsplit-dwarf -O0 -c
	  -o other-split.o ${dw_src}/other.c
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o prog-split main-split.o other-split.o
  COMMAND ${KEZ_FIXTURE_DWP} -e prog-split -o dwp/prog-split.dwp
  COMMAND ${CMAKE_COMMAND} -E copy prog-split dwp/prog-split
  WORKING_DIRECTORY ${dw_out}
  DEPENDS ${dw_prog_src}
  VERBATIM)

# Split DWARF compiled with absolute output names: the skeletons record
# the .dwo files by absolute name.
add_custom_command(
  OUTPUT ${dw_out}/abs/prog-abs
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}/abs
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -gsplit-dwarf -O0 -c
	  -o ${dw_out}/abs/main-abs.o ${dw_src}/main.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -gsplit-dwarf -O0 -c
	  -o ${dw_out}/abs/other-abs.o ${dw_src}/other.c
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${dw_out}/abs/prog-abs
	  ${dw_out}/abs/main-abs.o ${dw_out}/abs/other-abs.o
  DEPENDS ${dw_prog_src}
  VERBATIM)

# Two copies of one program sharing an alternate file.
add_custom_command(
  OUTPUT ${dw_out}/dwz/prog-a ${dw_out}/dwz/prog-b ${dw_out}/dwz/common.dwz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}/dwz
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -no-pie -o dwz/prog-a
	  ${dw_src}/main.c ${dw_src}/other.c
  COMMAND ${CMAKE_COMMAND} -E copy dwz/prog-a dwz/prog-b
  COMMAND ${CMAKE_COMMAND} -E chdir dwz ${KEZ_FIXTURE_DWZ} -m common.dwz
	  prog-a prog-b
  WORKING_DIRECTORY ${dw_out}
  DEPENDS ${dw_prog_src}
  VERBATIM)

# Preprocessor macros (-g3): the .debug_macro form, position-dependent
# and position-independent, and the .debug_macinfo form of strict DWARF.
set(dw_macro_src ${dw_src}/../macros/macros.c)
add_custom_command(
  OUTPUT ${dw_out}/macros ${dw_out}/macros-pie ${dw_out}/macros-macinfo
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -g3 -gdwarf-4 -O0 -no-pie -o ${dw_out}/macros
	  ${dw_macro_src}
  COMMAND ${KEZ_FIXTURE_CC} -g3 -gdwarf-4 -O0 -fPIE -pie
	  -o ${dw_out}/macros-pie ${dw_macro_src}
  COMMAND ${KEZ_FIXTURE_CC} -g3 -gdwarf-4 -gstrict-dwarf -O0 -no-pie
	  -o ${dw_out}/macros-macinfo ${dw_macro_src}
  DEPENDS ${dw_macro_src} ${dw_src}/../macros/macros.h
  VERBATIM)
# The same program with split DWARF: the compiler writes the macros into
# several .debug_macro.dwo sections of the .dwo file.
file(MAKE_DIRECTORY ${dw_out}/macros-split)
add_custom_command(
  OUTPUT ${dw_out}/macros-split/macros ${dw_out}/macros-split/macros.dwo
	 ${dw_out}/macros-split/macros-pie
	 ${dw_out}/macros-split/macros-pie.dwo
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}/macros-split
  COMMAND ${KEZ_FIXTURE_CC} -g3 -gdwarf-4 -gsplit-dwarf -O0 -c
	  -o macros.o ${dw_macro_src}
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o macros macros.o
  COMMAND ${KEZ_FIXTURE_CC} -g3 -gdwarf-4 -gsplit-dwarf -O0 -fPIE -c
	  -o macros-pie.o ${dw_macro_src}
  COMMAND ${KEZ_FIXTURE_CC} -pie -o macros-pie macros-pie.o
  WORKING_DIRECTORY ${dw_out}/macros-split
  DEPENDS ${dw_macro_src} ${dw_src}/../macros/macros.h
  VERBATIM)
# The split programs packaged, .debug_macro and the strict .debug_macinfo
# form: dwp puts one slice of each per unit into the package.  The .dwo
# files are moved to dwo/, where the debugger does not look, so that only
# the packages are read (the tests rebuild packages from them).
set(dw_dwp_out ${dw_out}/macros-dwp)
file(MAKE_DIRECTORY ${dw_dwp_out}/dwo)
set(dw_dwp_outputs)
set(dw_dwp_commands)
foreach(variant macros macros-pie macros-macinfo macros-macinfo-pie)
  set(flags -g3 -gdwarf-4 -gsplit-dwarf -O0)
  set(link -no-pie)
  if(variant MATCHES "macinfo")
    list(APPEND flags -gstrict-dwarf)
  endif()
  if(variant MATCHES "pie")
    list(APPEND flags -fPIE)
    set(link -pie)
  endif()
  list(APPEND dw_dwp_outputs ${dw_dwp_out}/${variant}
       ${dw_dwp_out}/${variant}.dwp ${dw_dwp_out}/dwo/${variant}.dwo)
  list(APPEND dw_dwp_commands
    COMMAND ${KEZ_FIXTURE_CC} ${flags} -c -o ${variant}.o ${dw_macro_src}
    COMMAND ${KEZ_FIXTURE_CC} ${link} -o ${variant} ${variant}.o
    COMMAND ${KEZ_FIXTURE_DWP} -e ${variant} -o ${variant}.dwp
    COMMAND ${CMAKE_COMMAND} -E rename ${variant}.dwo dwo/${variant}.dwo)
endforeach()
add_custom_command(
  OUTPUT ${dw_dwp_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_dwp_out}/dwo
  ${dw_dwp_commands}
  WORKING_DIRECTORY ${dw_dwp_out}
  DEPENDS ${dw_macro_src} ${dw_src}/../macros/macros.h
  VERBATIM)
add_custom_target(kez_split_macro_fixtures ALL
  DEPENDS ${dw_out}/macros-split/macros ${dw_out}/macros-split/macros-pie
	  ${dw_dwp_outputs})

# Two -g3 programs whose common macros dwz moves to an alternate file.
add_custom_command(
  OUTPUT ${dw_out}/macros-dwz/a ${dw_out}/macros-dwz/b
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}/macros-dwz
  COMMAND ${KEZ_FIXTURE_CC} -g3 -gdwarf-4 -O0 -no-pie
	  -o ${dw_out}/macros-dwz/a ${dw_macro_src}
  COMMAND ${KEZ_FIXTURE_CC} -g3 -gdwarf-4 -O0 -no-pie -DEXTRA=1
	  -o ${dw_out}/macros-dwz/b ${dw_macro_src}
  COMMAND ${CMAKE_COMMAND} -E chdir macros-dwz ${KEZ_FIXTURE_DWZ}
	  -m common.dwz a b
  WORKING_DIRECTORY ${dw_out}
  DEPENDS ${dw_macro_src} ${dw_src}/../macros/macros.h
  VERBATIM)

# Locations of every kind, at -O0 and -O2.
add_custom_command(
  OUTPUT ${dw_out}/locs-O0 ${dw_out}/locs-O0-pie ${dw_out}/locs-O2
	 ${dw_out}/locs-O2-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -no-pie -o ${dw_out}/locs-O0
	  ${dw_src}/locs.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${dw_out}/locs-O0-pie ${dw_src}/locs.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O2 -no-pie -o ${dw_out}/locs-O2
	  ${dw_src}/locs.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O2 -fPIE -pie
	  -o ${dw_out}/locs-O2-pie ${dw_src}/locs.c
  DEPENDS ${dw_src}/locs.c
  VERBATIM)

# Pieces, tail calls, remembered call-frame states and a signal frame,
# optimised and not, placed and position-independent.
add_custom_command(
  OUTPUT ${dw_out}/places-O0 ${dw_out}/places-O2 ${dw_out}/places-O2-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -no-pie -o ${dw_out}/places-O0
	  ${dw_src}/places.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O2 -no-pie -o ${dw_out}/places-O2
	  ${dw_src}/places.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O2 -fPIE -pie
	  -o ${dw_out}/places-O2-pie ${dw_src}/places.c
  DEPENDS ${dw_src}/places.c
  VERBATIM)

# Typed DWARF operations in location lists at -O2.
add_custom_command(
  OUTPUT ${dw_out}/typed-O2 ${dw_out}/typed-O2-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O2 -no-pie -o ${dw_out}/typed-O2
	  ${dw_src}/typed.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O2 -fPIE -pie
	  -o ${dw_out}/typed-O2-pie ${dw_src}/typed.c
  DEPENDS ${dw_src}/typed.c
  VERBATIM)

# Locations that call the locations of other DIEs, in hand-written debug
# information.
add_custom_command(
  OUTPUT ${dw_out}/calls
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${dw_out}/calls ${dw_src}/calls.s
  DEPENDS ${dw_src}/calls.s
  VERBATIM)

# A global completing a declaration made inside a function, in
# hand-written debug information.
add_custom_command(
  OUTPUT ${dw_out}/inner
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${dw_out}/inner ${dw_src}/inner.s
  DEPENDS ${dw_src}/inner.s
  VERBATIM)

# An anonymous structure whose method takes the structure by value, in
# hand-written debug information.
add_custom_command(
  OUTPUT ${dw_out}/anonmethod
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${dw_out}/anonmethod
	  ${dw_src}/anonmethod.s
  DEPENDS ${dw_src}/anonmethod.s
  VERBATIM)

# Structures and a union that hold themselves by value, through a typedef
# and through an array, in hand-written debug information.
add_custom_command(
  OUTPUT ${dw_out}/cyclic
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${dw_out}/cyclic ${dw_src}/cyclic.s
  DEPENDS ${dw_src}/cyclic.s
  VERBATIM)

# C++ classes that are among their own bases, directly, through each other
# and as a virtual base, in hand-written debug information.
add_custom_command(
  OUTPUT ${dw_out}/cyclic-bases
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${dw_out}/cyclic-bases
          ${dw_src}/cyclic-bases.s
  DEPENDS ${dw_src}/cyclic-bases.s
  VERBATIM)

# A line-number program with the cases compilers do not emit, written by
# hand.
add_custom_command(
  OUTPUT ${dw_out}/lines
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${dw_out}/lines ${dw_src}/lines.s
  DEPENDS ${dw_src}/lines.s
  VERBATIM)

# C types of every shape, in each DWARF version, position-dependent and
# position-independent.
add_custom_command(
  OUTPUT ${dw_out}/ctypes-d2 ${dw_out}/ctypes-d3 ${dw_out}/ctypes-d4
	 ${dw_out}/ctypes-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-2 -O0 -no-pie -o ${dw_out}/ctypes-d2
	  ${dw_src}/ctypes.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-3 -O0 -no-pie -o ${dw_out}/ctypes-d3
	  ${dw_src}/ctypes.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -no-pie -o ${dw_out}/ctypes-d4
	  ${dw_src}/ctypes.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${dw_out}/ctypes-pie ${dw_src}/ctypes.c
  DEPENDS ${dw_src}/ctypes.c
  VERBATIM)

# Types the cycle tests make refer to each other, by patching the debug
# information of copies.
add_custom_command(
  OUTPUT ${dw_out}/cycles ${dw_out}/cycles-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -no-pie -o ${dw_out}/cycles
	  ${dw_src}/cycles.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${dw_out}/cycles-pie ${dw_src}/cycles.c
  DEPENDS ${dw_src}/cycles.c
  VERBATIM)

# C++ classes: plain, position-independent, with type units, and with
# type units in split DWARF (plain and position-independent), once as .dwo
# files and once as a package alone (its .dwo file moved to dwo/, where
# the debugger does not look).
set(dw_cls_out ${dw_out}/classes)
add_custom_command(
  OUTPUT ${dw_cls_out}/classes ${dw_cls_out}/classes-pie
	 ${dw_cls_out}/classes-types ${dw_cls_out}/split/classes
	 ${dw_cls_out}/split/classes.dwo ${dw_cls_out}/split/classes-pie
	 ${dw_cls_out}/split/classes-pie.dwo ${dw_cls_out}/dwp/classes
	 ${dw_cls_out}/dwp/classes.dwp ${dw_cls_out}/dwp/classes-pie
	 ${dw_cls_out}/dwp/classes-pie.dwp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_cls_out}/split
	  ${dw_cls_out}/dwp/dwo
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -O0 -no-pie -o classes
	  ${dw_src}/classes.cc
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -O0 -fPIE -pie -o classes-pie
	  ${dw_src}/classes.cc
  COMMAND ${KEZ_FIXTURE_CXX} -g -gdwarf-4 -fdebug-types-section -O0 -no-pie
	  -o classes-types ${dw_src}/classes.cc
  COMMAND ${CMAKE_COMMAND} -E chdir split ${KEZ_FIXTURE_CXX} -g -gdwarf-4
	  -gsplit-dwarf -fdebug-types-section -O0 -c -o classes.o
	  ${dw_src}/classes.cc
  COMMAND ${CMAKE_COMMAND} -E chdir split ${KEZ_FIXTURE_CXX} -no-pie
	  -o classes classes.o
  COMMAND ${CMAKE_COMMAND} -E chdir split ${KEZ_FIXTURE_CXX} -g -gdwarf-4
	  -gsplit-dwarf -fdebug-types-section -O0 -fPIE -c -o classes-pie.o
	  ${dw_src}/classes.cc
  COMMAND ${CMAKE_COMMAND} -E chdir split ${KEZ_FIXTURE_CXX} -pie
	  -o classes-pie classes-pie.o
  COMMAND ${CMAKE_COMMAND} -E chdir dwp ${KEZ_FIXTURE_CXX} -g -gdwarf-4
	  -gsplit-dwarf -fdebug-types-section -O0 -c -o classes.o
	  ${dw_src}/classes.cc
  COMMAND ${CMAKE_COMMAND} -E chdir dwp ${KEZ_FIXTURE_CXX} -no-pie
	  -o classes classes.o
  COMMAND ${CMAKE_COMMAND} -E chdir dwp ${KEZ_FIXTURE_DWP} -e classes
	  -o classes.dwp
  COMMAND ${CMAKE_COMMAND} -E chdir dwp ${CMAKE_COMMAND} -E rename
	  classes.dwo dwo/classes.dwo
  COMMAND ${CMAKE_COMMAND} -E chdir dwp ${KEZ_FIXTURE_CXX} -g -gdwarf-4
	  -gsplit-dwarf -fdebug-types-section -O0 -fPIE -c -o classes-pie.o
	  ${dw_src}/classes.cc
  COMMAND ${CMAKE_COMMAND} -E chdir dwp ${KEZ_FIXTURE_CXX} -pie
	  -o classes-pie classes-pie.o
  COMMAND ${CMAKE_COMMAND} -E chdir dwp ${KEZ_FIXTURE_DWP} -e classes-pie
	  -o classes-pie.dwp
  COMMAND ${CMAKE_COMMAND} -E chdir dwp ${CMAKE_COMMAND} -E rename
	  classes-pie.dwo dwo/classes-pie.dwo
  WORKING_DIRECTORY ${dw_cls_out}
  DEPENDS ${dw_src}/classes.cc
  VERBATIM)

# Programs of 200 units compiled from one source, to compare what the
# partial symbol tables are when they are built on one thread and on many:
# C units, some compiled as C++ (whose qualified names only the main
# thread makes), some with a function per section (their units have
# address ranges), some of version 5 (refused, with an error); plain and
# position-independent.
# Each object is a command of its own, so that the build compiles them in
# parallel.
set(dw_units_objects)
set(dw_units_pie_objects)
file(MAKE_DIRECTORY ${dw_out}/units)
foreach(unit RANGE 199)
  set(lang -x c)
  set(flags -O0)
  math(EXPR rem "${unit} % 20")
  if(rem EQUAL 7)
    set(lang -x c++)
  elseif(rem EQUAL 11)
    set(flags -O0 -ffunction-sections)
  elseif(rem EQUAL 13)
    set(flags -O0 -gdwarf-5)
  endif()
  set(obj ${dw_out}/units/u${unit}.o)
  set(pie_obj ${dw_out}/units/u${unit}-pie.o)
  list(APPEND dw_units_objects ${obj})
  list(APPEND dw_units_pie_objects ${pie_obj})
  add_custom_command(
    OUTPUT ${obj}
    COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 ${flags} -fno-pie -DUNIT=${unit}
	    ${lang} -c -o ${obj} ${dw_src}/units.c
    DEPENDS ${dw_src}/units.c
    VERBATIM)
  add_custom_command(
    OUTPUT ${pie_obj}
    COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 ${flags} -fPIE -DUNIT=${unit}
	    ${lang} -c -o ${pie_obj} ${dw_src}/units.c
    DEPENDS ${dw_src}/units.c
    VERBATIM)
endforeach()
add_custom_command(
  OUTPUT ${dw_out}/units/units ${dw_out}/units/units-pie
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -fno-pie -c
	  -o ${dw_out}/units/main.o ${dw_src}/units-main.c
  COMMAND ${KEZ_FIXTURE_CC} -g -gdwarf-4 -O0 -fPIE -c
	  -o ${dw_out}/units/main-pie.o ${dw_src}/units-main.c
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${dw_out}/units/units
	  ${dw_out}/units/main.o ${dw_units_objects}
  COMMAND ${KEZ_FIXTURE_CC} -pie -o ${dw_out}/units/units-pie
	  ${dw_out}/units/main-pie.o ${dw_units_pie_objects}
  DEPENDS ${dw_src}/units-main.c ${dw_units_objects} ${dw_units_pie_objects}
  VERBATIM)

# A hand-made unit of abbreviations a compiler would not write.
add_custom_command(
  OUTPUT ${dw_out}/abbrevs ${dw_out}/abbrevs-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dw_out}
  COMMAND ${KEZ_FIXTURE_CC} -no-pie -o ${dw_out}/abbrevs ${dw_src}/abbrevs.s
  COMMAND ${KEZ_FIXTURE_CC} -pie -o ${dw_out}/abbrevs-pie ${dw_src}/abbrevs.s
  DEPENDS ${dw_src}/abbrevs.s
  VERBATIM)

add_custom_target(kez_dwarf_fixtures ALL
  DEPENDS ${dw_out}/prog ${dw_out}/mixed ${dw_out}/types ${dw_out}/locs-O0
	  ${dw_out}/prog-split ${dw_out}/dwz/prog-a ${dw_out}/abs/prog-abs
	  ${dw_out}/macros ${dw_out}/macros-dwz/a ${dw_out}/typed-O2
	  ${dw_out}/places-O0
	  ${dw_out}/scopes-O0 ${dw_out}/scopes-O2 ${dw_out}/implicit-O2
	  ${dw_out}/physnames ${dw_out}/renamed
	  ${dw_out}/calls ${dw_out}/inner ${dw_out}/anonmethod ${dw_out}/cyclic
	  ${dw_out}/cyclic-bases
	  ${dw_out}/operators ${dw_out}/lines
	  ${dw_out}/ctypes-d4 ${dw_cls_out}/classes ${dw_out}/cycles
	  ${dw_out}/units/units ${dw_out}/abbrevs)

# The unit tests read the fixtures too (the test program is defined after
# this file is included).
cmake_language(DEFER CALL add_dependencies kez_unit_tests kez_dwarf_fixtures)
cmake_language(DEFER CALL target_compile_definitions kez_unit_tests PRIVATE
  "KEZ_DWARF_FIXTURES=\"${KEZ_DWARF_FIXTURES}\"")
