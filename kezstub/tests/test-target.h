/* A target for the tests behind the same operation table as the real one:
   one process of two threads with a block of memory and amd64
   registers.

   - Starting a program gives process 4242 with threads 0x10 and 0x20; the
     first event is a trap in thread 0x10.  Attaching works for process
     4343 only and first reports the debugger's stop signal.
   - Memory: test_memory_size bytes at test_memory_base, byte i holding
     i & 0xff except that the last page is zero.  The last byte is the
     exit code: when it is nonzero, a continue ends the process with it.
   - Registers: register n holds bytes of value n; thread 0x20 has no x87
     registers (they are unavailable).
   - A step stops with a trap in the stepped thread and advances its rip
     by one.  A continue without an exit code runs until the stub asks
     for an interrupt, then stops with SIGINT in thread 0x10 (after five
     seconds without one, with no signal).
   - A program started as "test-exit" exits at once.
   - A program started as "test-wrapper" stops once more, with a trap,
     at its first continue (the wrapped program's start).
   - Monitor commands "test-resumes" and "test-argv" print the last
     resume requests and the argument vector of the last start.  */
#ifndef KEZSTUB_TESTS_TEST_TARGET_H
#define KEZSTUB_TESTS_TEST_TARGET_H

#include "common-types.h"

struct target_ops;

inline constexpr CORE_ADDR test_memory_base = 0x10000;
inline constexpr int test_memory_size = 0x10000;
inline constexpr int test_pid = 4242;
inline constexpr int test_attach_pid = 4343;

const target_ops *test_target ();
/* The same with non-stop mode: a continue stops every thread at once,
   each event announced on a pipe that the event loop watches (or, with
   an exit code in memory, the process exits); a thread counts as stopped
   once it has reported a status.  */
const target_ops *test_target_non_stop ();
/* The same with the optional transfer objects:
   - the auxiliary vector: 40 bytes, byte i holding 0xa0 + i;
   - the load map "exec": "exec-map", any other is refused;
   - the SVR4 library list and the OS data of type ANNEX: short documents;
   - the signal information: 16 bytes, zero at first, readable and
     writable;
   - SPU objects: reading gives "spu:" and the annex, writing is taken whole;
   - branch tracing for any thread: the "all" read gives a 300-byte
     document, "new" a short one, and "delta" fails with
     "E.Delta not available.".  */
const target_ops *test_target_transfers ();

#endif
