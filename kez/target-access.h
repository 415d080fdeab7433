/* What the layers below the targets ask of the current target: its
   memory and other objects, its registers, stack and threads, its
   terminal, and the merged view of the target stack.  target.cc defines
   them (exec.cc and auxv.cc the section tables and the auxiliary
   vector's search); target.h declares the target vector and the stack
   itself.  */
#ifndef KEZ_TARGET_ACCESS_H
#define KEZ_TARGET_ACCESS_H

#include "defs.h"

/* Object kinds of a partial transfer.  */
enum target_object
{
  TARGET_OBJECT_AVR = 0,
  TARGET_OBJECT_LEGACY_QUERY = 0,
  TARGET_OBJECT_SPU = 1,
  TARGET_OBJECT_MEMORY = 2,
  TARGET_OBJECT_RAW_MEMORY = 3,
  TARGET_OBJECT_STACK_MEMORY = 4,
  TARGET_OBJECT_CODE_MEMORY = 5,
  TARGET_OBJECT_AUXV = 7,
  TARGET_OBJECT_WCOOKIE = 8,
  TARGET_OBJECT_MEMORY_MAP = 9,
  TARGET_OBJECT_FLASH = 10,
  TARGET_OBJECT_FEATURES = 11,
  TARGET_OBJECT_LIBRARIES = 12,
  TARGET_OBJECT_LIBRARIES_SVR4 = 13,
  TARGET_OBJECT_LIBRARIES_AIX = 14,
  TARGET_OBJECT_OSDATA = 15,
  TARGET_OBJECT_SIGINFO = 16,
  TARGET_OBJECT_THREADS = 17,
  TARGET_OBJECT_STATIC_TRACE = 18,
  TARGET_OBJECT_TRACEFRAME_INFO = 21,
  TARGET_OBJECT_FDPIC = 22,
  TARGET_OBJECT_UIB = 24,
  TARGET_OBJECT_BTRACE = 25,
};

/* Results of a partial transfer.  */
enum target_xfer_status
{
  TARGET_XFER_EOF = 0,
  TARGET_XFER_OK = 1,
  TARGET_XFER_UNAVAILABLE = 2,
  TARGET_XFER_E_IO = -1,
};

/* The current target object: passed to architecture methods and to the
   target-changed notification.  */
extern struct target_vector *target_current_object;

/* The core-file target; exists from start-up.  */
extern struct target_vector *core_target;
/* The open core file's image, null when no core file is open.  */
extern struct bfd *core_bfd;

/* Asynchrony of the current target.  */
int target_can_async_p (void);
/* The inferior event handler, given back to the target when asynchrony is
   switched on again.  */
typedef void inferior_event_handler_ftype (int event_type, void *context);
void inferior_event_callback (int event_type, void *context);
/* Give the terminal back to the debugger.  */
void target_terminal_ours (void);
/* Give the terminal back to the debugger for output only.  */
void target_terminal_ours_for_output (void);

/* Whether the current target can run the current thread (0 for a core
   file).  */
int target_has_execution_current (void);

/* Memory.  Each returns 0 on success, otherwise an error number (-1 for a
   short transfer).  */
int target_memory_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
int target_memory_write (CORE_ADDR addr, const kez_byte *bytes,
			 ssize_t length);
/* Through the code-memory and stack-memory kinds: 0 when every byte was
   read, -1 otherwise.  */
int target_code_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length);

/* Read a string of at most LIMIT bytes at ADDR into a new heap copy
   *STRING (the caller frees it), always ended by a NUL that is not
   counted; returns the number of bytes read, 0 on failure, with the
   error number in *ERROR when it is non-null.  */
int target_read_string (CORE_ADDR addr, char **string, int limit, int *error);

/* One partial transfer through the target stack, starting at TARGET.
   Returns a target_xfer_status; on TARGET_XFER_OK *XFERED_LEN holds the
   number of bytes moved.  */
enum target_xfer_status
target_xfer_partial (struct target_vector *target, enum target_object object,
		     const char *annex, kez_byte *readbuf,
		     const kez_byte *writebuf, ULONGEST offset, ULONGEST len,
		     ULONGEST *xfered_len);

/* The current target's trace-state-variable query: non-zero and the value
   in *VALUE when the target knows variable NUMBER.  */
int target_trace_state_variable_value (int number, LONGEST *value);

/* The address of the current thread's copy of a thread-local variable at
   OFFSET in OBJFILE.  */
CORE_ADDR target_tls_variable_address (struct objfile *objfile,
				       CORE_ADDR offset);

/* Registers, stack and threads, as the target stack answers for the
   current thread.  */
int target_any_has_registers (void);
int target_any_has_stack (void);
int target_any_has_memory (void);
/* Ask the targets to supply register REGNUM (-1: all) of REGCACHE's
   thread; the caller makes that thread current.  */
void target_fetch_registers (struct regcache *regcache, int regnum);
void target_store_registers (struct regcache *regcache, int regnum);
void target_prepare_to_store (struct regcache *regcache);
struct kezarch *target_thread_arch (struct ptid ptid);
struct address_space *target_thread_address_space (struct ptid ptid);
int target_thread_alive (struct ptid ptid);
/* The thread of the Ada task whose runtime calls it LWP and THREAD.  */
struct ptid target_ada_task_ptid (long lwp, long thread);
/* The length of the shortest instruction a fast tracepoint can replace:
   -1 when the target does not say, 0 when it has no fast tracepoints.  */
int target_min_fast_tracepoint_insn_len (void);
/* The target's text for a thread (in a static buffer).  */
const char *target_ptid_to_string (struct ptid ptid);
/* The address of the thread information block of thread PTID in *ADDR;
   non-zero on success, zero when the target cannot find it.  */
int target_get_tib_address (struct ptid ptid, CORE_ADDR *addr);

/* The target stack's own description of the target, or null.  */
const struct target_desc *
target_read_description (struct target_vector *target);

/* The merged view of the target stack.  */
extern struct target_vector current_target;
/* Give the terminal to the program.  */
void target_terminal_inferior (void);
/* The whole of OBJECT (with ANNEX) as a new NUL-terminated string, or null
   when it cannot be read.  */
char *target_read_object_text (struct target_vector *ops,
			       enum target_object object, const char *annex);

/* ------------------------------------------------------------------ */
/* Section tables.  */

/* One allocated section at the address range it occupies.  */
struct target_section
{
  CORE_ADDR addr;
  CORE_ADDR endaddr;
  struct bfd_section *the_bfd_section;
  /* Who added the entry: the program space's executable slot, an object
     file or a shared-library record.  */
  void *owner;
};

struct target_section_table
{
  struct target_section *sections;
  struct target_section *sections_end;
};

/* Building a table and adding and removing entries of the current
   program space's (exec.cc).  */
/* A table with one entry per allocated section of ABFD, in [*START,
   *END); returns 0.  */
int build_section_table (struct bfd *abfd, struct target_section **start,
			 struct target_section **end);
/* Append copies of [START, END) with OWNER to the current program space's
   table, pushing the executable target when needed.  */
void add_target_sections (void *owner, struct target_section *start,
			  struct target_section *end);
/* Remove OWNER's entries from the current program space's table.  */
void remove_target_sections (void *owner);

/* The auxiliary vector (auxv.cc): the value of the entry of type MATCH in
   the current inferior's vector, read through OPS, into *VALP: 1 when
   found, 0 when absent, -1 when the vector cannot be read.  */
int target_auxv_search (struct target_vector *ops, CORE_ADDR match,
			CORE_ADDR *valp);

#endif
