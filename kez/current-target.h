/* The current target as the layers below the target stack reach it: the
   kinds and results of a transfer, the target vector (its operations in
   target-vector.def) and the merged view of the stack, the open core
   file's image, the section tables, the questions each answered by
   calling the view (threads, terminal, registers, memory and strings
   read and written whole), the block and integer transfers of memory
   with the debugger's memory errors, and the table of operations through
   which the target stack answers for the rest, which target.cc installs
   first thing at start-up; target.h declares the stack itself.  */
#ifndef KEZ_CURRENT_TARGET_H
#define KEZ_CURRENT_TARGET_H

#include "defs.h"
#include "kez_bfd.h"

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

/* ------------------------------------------------------------------ */
/* The target vector.  */

struct target_waitstatus;
struct bp_target_info;
struct trace_state_variable;
struct trace_status;
struct uploaded_tp;
struct uploaded_tsv;
struct static_tracepoint_marker;
struct static_marker_vector;
struct traceframe_info;
struct btrace_target_info;
struct btrace_block_vector;
struct mem_region_vector;
struct target_section_table;

/* Callbacks of the asynchrony and memory-region walk operations.  */
typedef void target_async_callback_ftype (int event_type, void *context);
typedef int find_memory_region_ftype (CORE_ADDR addr, unsigned long size,
				      int read, int write, int exec,
				      int modified, void *data);

struct target_vector
{
#define TV_FIELD(type, name) type name;
#define TV_OP(name, result, dflt, ...)                                        \
  result (*to_##name) (struct target_vector * __VA_OPT__ (, ) __VA_ARGS__);
#define TV_OP_NF TV_OP
#include "target-vector.def"
#undef TV_FIELD
#undef TV_OP
#undef TV_OP_NF
};

/* The merged view of the target stack (target_current_object points to
   it), which the target stack rebuilds whenever a target is pushed or
   popped.  */
extern struct target_vector current_target;

/* The "debug target" setting: above 0, the calls of the stack are
   logged.  */
extern unsigned int target_debug_level;
/* Whether the registers may be written (off in observer mode).  */
extern int may_write_registers;

/* "TARGET_XFER_E_IO", "TARGET_XFER_UNAVAILABLE" or "<unknown>".  */
const char *xfer_status_text (enum target_xfer_status status);
const char *target_xfer_status_name (enum target_xfer_status status);

/* The current target object, the top of the target stack (set by the
   target stack's start-up phase, target_stack_ops_install): passed to
   architecture methods, to the transfers and to the target-changed
   notification.  */
extern struct target_vector *target_current_object;

/* The open core file's image, null when no core file is open (the
   core-file target opens and closes it).  */
extern struct bfd *core_bfd;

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

struct program_space;

/* PSPACE's section table, made empty on first use.  */
struct target_section_table *
program_space_section_table (struct program_space *pspace);
/* The number of entries of TABLE (0 for none).  */
int section_table_count (const struct target_section_table *table);
/* Grow (or, with a negative CHANGE, shrink) TABLE by CHANGE entries;
   returns the old count.  */
int resize_section_table (struct target_section_table *table, int change);
/* Free a program space's section table.  */
void target_section_table_free (struct target_section_table *table);

/* A table with one entry per allocated section of ABFD, in [*START,
   *END), freeing what *START held; returns 0.  */
int build_section_table (struct bfd *abfd, struct target_section **start,
			 struct target_section **end);

/* ------------------------------------------------------------------ */
/* The current target's answers, from the merged view.  */

/* Asynchrony of the current target.  */
int target_can_async_p (void);
/* Give the terminal back to the debugger for output only.  */
void target_terminal_ours_for_output (void);
/* Give the terminal to the program.  */
void target_terminal_inferior (void);

/* Whether the current target can run the current thread (0 for a core
   file).  */
int target_has_execution_current (void);
/* Whether some target of the stack can run thread PTID.  */
int target_any_has_execution_for (struct ptid ptid);

/* The current target's trace-state-variable query: non-zero and the value
   in *VALUE when the target knows variable NUMBER.  */
int target_trace_state_variable_value (int number, LONGEST *value);

/* Registers, stack and threads, as the target stack answers for the
   current thread.  */
int target_any_has_registers (void);
int target_any_has_stack (void);
int target_any_has_memory (void);
void target_prepare_to_store (struct regcache *regcache);
struct kezarch *target_thread_arch (struct ptid ptid);
struct address_space *target_thread_address_space (struct ptid ptid);
int target_thread_alive (struct ptid ptid);
/* Ask the target for the threads it has that the thread list lacks.  */
void target_find_new_threads (void);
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

/* The unwinders of the target stack, when it supplies its own; null
   when not.  */
const struct frame_unwinder *target_frame_unwinder (void);
const struct frame_unwinder *target_frame_tailcall_unwinder (void);

/* The target stack's own description of the target, or null.  */
const struct target_desc *
target_read_description (struct target_vector *target);

/* Whole transfers of OBJECT at OFFSET by as many partial transfers as
   they take, from the target OPS down.  */
LONGEST target_read_whole (struct target_vector *ops,
			   enum target_object object, const char *annex,
			   kez_byte *buf, ULONGEST offset, LONGEST len);
typedef void target_write_progress_ftype (ULONGEST bytes, void *context);
LONGEST target_write_with_progress (struct target_vector *ops,
				    enum target_object object,
				    const char *annex, const kez_byte *buf,
				    ULONGEST offset, LONGEST len,
				    target_write_progress_ftype *progress,
				    void *context);
LONGEST target_write_whole (struct target_vector *ops,
			    enum target_object object, const char *annex,
			    const kez_byte *buf, ULONGEST offset, LONGEST len);

/* Memory.  Each returns 0 on success, otherwise an error number (-1 for a
   short transfer).  */
int target_memory_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
int target_memory_write (CORE_ADDR addr, const kez_byte *bytes,
			 ssize_t length);
int target_raw_memory_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
int target_raw_memory_write (CORE_ADDR addr, const kez_byte *bytes,
			     ssize_t length);
/* Through the code-memory and stack-memory kinds: 0 when every byte was
   read, -1 otherwise.  */
int target_code_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
int target_stack_read (CORE_ADDR addr, kez_byte *buffer, ssize_t length);

/* Read a string of at most LIMIT bytes at ADDR into a new heap copy
   *STRING (the caller frees it), always ended by a NUL that is not
   counted; returns the number of bytes read, 0 on failure, with the
   error number in *ERROR when it is non-null.  */
int target_read_string (CORE_ADDR addr, char **string, int limit, int *error);

/* ------------------------------------------------------------------ */
/* Memory through the current target, with the debugger's memory
   errors.  */

/* Block transfers: the whole block or a memory error.  */
void memory_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
void code_read_checked (CORE_ADDR addr, kez_byte *buffer, ssize_t length);
void memory_write_checked (CORE_ADDR addr, const kez_byte *buffer,
			   ssize_t length);
/* A NUL-terminated string of at most MAX_LENGTH - 1 characters.  */
void memory_read_cstring (CORE_ADDR addr, char *buffer, size_t max_length);

/* Integers of LENGTH (1 to 8) bytes in BYTE_ORDER.  */
ULONGEST memory_read_unsigned (CORE_ADDR addr, int length,
			       enum bfd_endian byte_order);
LONGEST memory_read_signed (CORE_ADDR addr, int length,
			    enum bfd_endian byte_order);
ULONGEST code_read_unsigned (CORE_ADDR addr, int length,
			     enum bfd_endian byte_order);
LONGEST code_read_signed (CORE_ADDR addr, int length,
			  enum bfd_endian byte_order);
void memory_write_unsigned (CORE_ADDR addr, int length,
			    enum bfd_endian byte_order, ULONGEST value);
void memory_write_signed (CORE_ADDR addr, int length,
			  enum bfd_endian byte_order, LONGEST value);
/* 1 and the value in *RETURN_VALUE, or 0 after printing the error.  */
int memory_read_integer_safe (CORE_ADDR addr, int length,
			      enum bfd_endian byte_order,
			      LONGEST *return_value);

/* The message of a failed transfer with STATUS at ADDR (a new string), and
   the error itself.  */
char *memory_error_text (int status, struct kezarch *arch, CORE_ADDR addr);
[[noreturn]] void raise_memory_error (int status, CORE_ADDR addr);

/* ------------------------------------------------------------------ */
/* What the layers below ask of the target stack beyond the merged view,
   one table that the target stack (target.cc, with exec.cc and auxv.cc)
   installs in the start-up phase target_stack_ops_install (target.h):
   each member is the function of the target stack named after it with
   "target_" before it (the section tables' two without).  */
struct current_target_ops
{
  /* One partial transfer through the target stack, starting at TARGET
     (the merged view standing for its top), with inserted breakpoint
     instructions hidden from memory reads.  Returns a target_xfer_status;
     on TARGET_XFER_OK *XFERED_LEN holds the number of bytes moved.  */
  enum target_xfer_status (*xfer_partial) (
    struct target_vector *target, enum target_object object, const char *annex,
    kez_byte *readbuf, const kez_byte *writebuf, ULONGEST offset, ULONGEST len,
    ULONGEST *xfered_len);

  /* The whole of OBJECT (with ANNEX) as a new NUL-terminated string, or null
     when it cannot be read.  */
  char *(*read_object_text) (struct target_vector *ops,
			     enum target_object object, const char *annex);

  /* Append copies of [START, END) with OWNER to the current program space's
     section table, pushing the executable target when needed, and remove
     OWNER's entries again (exec.cc).  */
  void (*add_target_sections) (void *owner, struct target_section *start,
			       struct target_section *end);
  void (*remove_target_sections) (void *owner);

  /* The auxiliary vector (auxv.cc): the value of the entry of type MATCH in
     the current inferior's vector, read through OPS, into *VALP: 1 when
     found, 0 when absent, -1 when the vector cannot be read.  */
  int (*auxv_search) (struct target_vector *ops, CORE_ADDR match,
		      CORE_ADDR *valp);
};

/* The operations of the installed target stack.  */
extern const struct current_target_ops *target_stack_ops;

#endif
