# The program the run-control tests start, stop and step under the
# debugger, compiled as a user would: position-dependent, and a
# position-independent copy.
set(KEZ_RUNCTL_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/runctl-fixtures)
# A threaded program of fixtures/runctl/NAME.c, built plain (NAME) and PIE
# (NAME-pie), with the target kez_NAME_fixtures.
function(kez_threaded_runctl_fixture name)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/runctl/${name}.c)
  add_custom_command(
    OUTPUT ${KEZ_RUNCTL_FIXTURES}/${name} ${KEZ_RUNCTL_FIXTURES}/${name}-pie
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
    COMMAND gcc -g -gdwarf-4 -O0 -no-pie -pthread
            -o ${KEZ_RUNCTL_FIXTURES}/${name} ${src}
    COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -pthread
            -o ${KEZ_RUNCTL_FIXTURES}/${name}-pie ${src}
    DEPENDS ${src}
    VERBATIM)
  add_custom_target(kez_${name}_fixtures ALL
    DEPENDS ${KEZ_RUNCTL_FIXTURES}/${name} ${KEZ_RUNCTL_FIXTURES}/${name}-pie)
endfunction()

set(runctl_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/runctl/runctl.c)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/runctl ${KEZ_RUNCTL_FIXTURES}/runctl-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/runctl
	  ${runctl_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_RUNCTL_FIXTURES}/runctl-pie ${runctl_src}
  DEPENDS ${runctl_src}
  VERBATIM)
add_custom_target(kez_runctl_fixtures ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/runctl ${KEZ_RUNCTL_FIXTURES}/runctl-pie)

# Worker threads that all call one function many times at once.
set(hits_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/runctl/hits.c)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/hits
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -pthread -o ${KEZ_RUNCTL_FIXTURES}/hits
	  ${hits_src}
  DEPENDS ${hits_src}
  VERBATIM)
add_custom_target(kez_hits_fixture ALL DEPENDS ${KEZ_RUNCTL_FIXTURES}/hits)

# Two threads, one of which crashes or is killed by a signal on request;
# without an argument the program waits to be attached to.
kez_threaded_runctl_fixture(signals)

# Floating-point work under a rounding mode of its own, stepped through.
kez_threaded_runctl_fixture(fpstep)

# Workers parked while the main thread stops, then let go to call a
# function and write a global.
kez_threaded_runctl_fixture(hwthreads)

# A worker that calls one function in a loop beside an idle thread that
# alone takes the SIGCHLD of the children the main thread starts.
kez_threaded_runctl_fixture(sigchld)

# A program with an indirect function of its own, calling one of a
# library and one of the C library through lazily bound stubs.
set(ifunc_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/runctl)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/libifunclib.so ${KEZ_RUNCTL_FIXTURES}/ifunc
	 ${KEZ_RUNCTL_FIXTURES}/ifunc-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIC -shared
	  -o ${KEZ_RUNCTL_FIXTURES}/libifunclib.so ${ifunc_dir}/ifunclib.c
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/ifunc
	  ${ifunc_dir}/ifunc.c -L${KEZ_RUNCTL_FIXTURES} -lifunclib
	  -Wl,-rpath,${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_RUNCTL_FIXTURES}/ifunc-pie
	  ${ifunc_dir}/ifunc.c -L${KEZ_RUNCTL_FIXTURES} -lifunclib
	  -Wl,-rpath,${KEZ_RUNCTL_FIXTURES}
  DEPENDS ${ifunc_dir}/ifunc.c ${ifunc_dir}/ifunclib.c
  VERBATIM)
add_custom_target(kez_ifunc_fixtures ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/libifunclib.so ${KEZ_RUNCTL_FIXTURES}/ifunc
	  ${KEZ_RUNCTL_FIXTURES}/ifunc-pie)

# A function the optimiser splits into a hot and a cold part, the cold
# part below the entry: position-dependent and independent, and a copy
# whose symbol table lacks the function's own symbol.
set(split_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/split/split.c)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/split ${KEZ_RUNCTL_FIXTURES}/split-pie
	 ${KEZ_RUNCTL_FIXTURES}/split-nosym
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O2 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/split
	  ${split_src}
  COMMAND gcc -g -gdwarf-4 -O2 -fPIE -pie
	  -o ${KEZ_RUNCTL_FIXTURES}/split-pie ${split_src}
  COMMAND objcopy --strip-symbol=work ${KEZ_RUNCTL_FIXTURES}/split
	  ${KEZ_RUNCTL_FIXTURES}/split-nosym
  DEPENDS ${split_src}
  VERBATIM)
add_custom_target(kez_split_fixtures ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/split ${KEZ_RUNCTL_FIXTURES}/split-pie
	  ${KEZ_RUNCTL_FIXTURES}/split-nosym)

# Non-local jumps and C++ exceptions leaving called functions, and a
# program with its own breakpoint instruction, and one that forks.  The C++
# program carries the runtime and the unwinder in itself, so that the
# unwinder's debugging hook has a symbol.
set(nonlocal_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/nonlocal)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/jump ${KEZ_RUNCTL_FIXTURES}/jump-pie
	 ${KEZ_RUNCTL_FIXTURES}/throw ${KEZ_RUNCTL_FIXTURES}/throw-pie
	 ${KEZ_RUNCTL_FIXTURES}/trap ${KEZ_RUNCTL_FIXTURES}/trap-pie
	 ${KEZ_RUNCTL_FIXTURES}/fork ${KEZ_RUNCTL_FIXTURES}/fork-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/fork
	  ${nonlocal_dir}/fork.c
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_RUNCTL_FIXTURES}/fork-pie
	  ${nonlocal_dir}/fork.c
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/trap
	  ${nonlocal_dir}/trap.c
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_RUNCTL_FIXTURES}/trap-pie
	  ${nonlocal_dir}/trap.c
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/jump
	  ${nonlocal_dir}/jump.c
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_RUNCTL_FIXTURES}/jump-pie
	  ${nonlocal_dir}/jump.c
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -static-libgcc -static-libstdc++
	  -o ${KEZ_RUNCTL_FIXTURES}/throw ${nonlocal_dir}/throw.cc
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie -static-libgcc -static-libstdc++
	  -o ${KEZ_RUNCTL_FIXTURES}/throw-pie ${nonlocal_dir}/throw.cc
  DEPENDS ${nonlocal_dir}/jump.c ${nonlocal_dir}/throw.cc
	  ${nonlocal_dir}/trap.c ${nonlocal_dir}/fork.c
  VERBATIM)
add_custom_target(kez_nonlocal_fixtures ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/jump ${KEZ_RUNCTL_FIXTURES}/jump-pie
	  ${KEZ_RUNCTL_FIXTURES}/throw ${KEZ_RUNCTL_FIXTURES}/throw-pie
	  ${KEZ_RUNCTL_FIXTURES}/trap ${KEZ_RUNCTL_FIXTURES}/trap-pie
	  ${KEZ_RUNCTL_FIXTURES}/fork ${KEZ_RUNCTL_FIXTURES}/fork-pie)

# A program calling into a shared library through its procedure linkage
# table: lazily bound, position-dependent and independent, and bound at
# start-up.
set(plt_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/runctl)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/libpltlib.so ${KEZ_RUNCTL_FIXTURES}/plt
	 ${KEZ_RUNCTL_FIXTURES}/plt-pie ${KEZ_RUNCTL_FIXTURES}/plt-now
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIC -shared
	  -o ${KEZ_RUNCTL_FIXTURES}/libpltlib.so ${plt_dir}/pltlib.c
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/plt
	  ${plt_dir}/plt.c -L${KEZ_RUNCTL_FIXTURES} -lpltlib
	  -Wl,-rpath,${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_RUNCTL_FIXTURES}/plt-pie
	  ${plt_dir}/plt.c -L${KEZ_RUNCTL_FIXTURES} -lpltlib
	  -Wl,-rpath,${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -Wl,-z,now
	  -o ${KEZ_RUNCTL_FIXTURES}/plt-now
	  ${plt_dir}/plt.c -L${KEZ_RUNCTL_FIXTURES} -lpltlib
	  -Wl,-rpath,${KEZ_RUNCTL_FIXTURES}
  DEPENDS ${plt_dir}/plt.c ${plt_dir}/pltlib.c
  VERBATIM)
add_custom_target(kez_plt_fixtures ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/libpltlib.so ${KEZ_RUNCTL_FIXTURES}/plt
	  ${KEZ_RUNCTL_FIXTURES}/plt-pie ${KEZ_RUNCTL_FIXTURES}/plt-now)

# A program of two source files for the step-skip tests.
set(skip_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/skip)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/skip ${KEZ_RUNCTL_FIXTURES}/skip-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/skip
	  ${skip_dir}/skipmain.c ${skip_dir}/skiplib.c
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_RUNCTL_FIXTURES}/skip-pie
	  ${skip_dir}/skipmain.c ${skip_dir}/skiplib.c
  DEPENDS ${skip_dir}/skipmain.c ${skip_dir}/skiplib.c
  VERBATIM)
# The same compiled from the source directory with relative file names,
# so that only the full paths carry the directory.
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/skip-rel
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/skip-rel
	  skipmain.c skiplib.c
  WORKING_DIRECTORY ${skip_dir}
  DEPENDS ${skip_dir}/skipmain.c ${skip_dir}/skiplib.c
  VERBATIM)
add_custom_target(kez_skip_fixtures ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/skip ${KEZ_RUNCTL_FIXTURES}/skip-pie
	  ${KEZ_RUNCTL_FIXTURES}/skip-rel)

# Recursion, an inlined function, a function compiled without line
# information, non-local jumps and functions returning structures,
# floating-point values and nothing, for stepping, finishing and calling.
set(flow_dir ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/flow)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/flow ${KEZ_RUNCTL_FIXTURES}/flow-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -O0 -fPIE -c -o ${KEZ_RUNCTL_FIXTURES}/flow-noline.o
	  ${flow_dir}/noline.c
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/flow
	  ${flow_dir}/flow.c ${KEZ_RUNCTL_FIXTURES}/flow-noline.o
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie -o ${KEZ_RUNCTL_FIXTURES}/flow-pie
	  ${flow_dir}/flow.c ${KEZ_RUNCTL_FIXTURES}/flow-noline.o
  DEPENDS ${flow_dir}/flow.c ${flow_dir}/noline.c
  VERBATIM)
add_custom_target(kez_flow_fixtures ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/flow ${KEZ_RUNCTL_FIXTURES}/flow-pie)

# Worker threads of which one stops at a breakpoint while the main thread
# spins.
kez_threaded_runctl_fixture(rehit)

# Worker threads started one after another that call one function from
# their first moment, with nothing holding them back.
kez_threaded_runctl_fixture(freerun)

# A chain of calls main, top, middle, inner, with a comment line before a
# statement and a loop to attach to: position-dependent and independent.
set(chain_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/runctl/chain.c)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/chain ${KEZ_RUNCTL_FIXTURES}/chain-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -g -gdwarf-4 -O0 -no-pie -o ${KEZ_RUNCTL_FIXTURES}/chain
	  ${chain_src}
  COMMAND gcc -g -gdwarf-4 -O0 -fPIE -pie
	  -o ${KEZ_RUNCTL_FIXTURES}/chain-pie ${chain_src}
  DEPENDS ${chain_src}
  VERBATIM)
add_custom_target(kez_chain_fixtures ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/chain ${KEZ_RUNCTL_FIXTURES}/chain-pie)

# A program that blocks in one system call (a sleep, a join, a read of a
# pipe or a wait for a child) and prints what it returned, with threads
# of its own that idle meanwhile on request.
kez_threaded_runctl_fixture(syscalls)

# Worker threads that call one function in a loop until told to stop, for
# a debugger that attaches, breaks there and leaves.
kez_threaded_runctl_fixture(hot)

# Loaded into the debugger: an interrupt to the debugger itself at a given
# moment, on request.
set(injector_src
    ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/runctl/interrupt-injector.c)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/interrupt-injector.so
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND gcc -O1 -fPIC -shared
	  -o ${KEZ_RUNCTL_FIXTURES}/interrupt-injector.so ${injector_src}
	  -ldl
  DEPENDS ${injector_src}
  VERBATIM)
add_custom_target(kez_interrupt_injector_fixture ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/interrupt-injector.so)

# Threads that start and end all the time beside three that start them,
# for a debugger that attaches meanwhile.
kez_threaded_runctl_fixture(churn)

# Busy threads in a loop of one line that a step runs through, beside
# threads that start and end short threads without pause.
kez_threaded_runctl_fixture(nextchurn)

# Workers that reach a breakpoint over and over as the main thread ends
# the program.
kez_threaded_runctl_fixture(endrace)

# A handler that counts the SIGUSR1 signals the program gets, beside an
# idle thread; the program prints the count when SIGUSR2 ends it.
kez_threaded_runctl_fixture(usr1count)

# A thread that waits, spinning or in a read, while the program starts
# the thread that ends its wait.
kez_threaded_runctl_fixture(newthread)

# A main thread blocked in a read or a timed futex wait while another
# thread of the program ends, before a third one ends the call.
kez_threaded_runctl_fixture(threadend)

# One function of instructions of many kinds (calls direct, through a
# pointer and through the procedure linkage table, pc-relative loads and
# stores, jumps, a loop), each to be stepped over through a copy.
kez_threaded_runctl_fixture(copies)

# A program that ends while threads create short threads, call a function
# in a loop of one line and wait in a read.
kez_threaded_runctl_fixture(exitrace)

# A C++ work queue whose workers catch what processing throws, linked
# with the shared unwinder, which keeps no debugging hook.
set(workqueue_src ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/nonlocal/workqueue.cc)
add_custom_command(
  OUTPUT ${KEZ_RUNCTL_FIXTURES}/workqueue ${KEZ_RUNCTL_FIXTURES}/workqueue-pie
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEZ_RUNCTL_FIXTURES}
  COMMAND g++ -g -gdwarf-4 -O0 -no-pie -pthread
	  -o ${KEZ_RUNCTL_FIXTURES}/workqueue ${workqueue_src}
  COMMAND g++ -g -gdwarf-4 -O0 -fPIE -pie -pthread
	  -o ${KEZ_RUNCTL_FIXTURES}/workqueue-pie ${workqueue_src}
  DEPENDS ${workqueue_src}
  VERBATIM)
add_custom_target(kez_workqueue_fixtures ALL
  DEPENDS ${KEZ_RUNCTL_FIXTURES}/workqueue
	  ${KEZ_RUNCTL_FIXTURES}/workqueue-pie)
