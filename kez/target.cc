/* The target vector, the target stack with its merged view, the target
   call wrappers, and the target commands and settings.  */
#include "target.h"
#include "pager.h"
#include "utils.h"
#include "agent.h"
#include "ui-file.h"
#include "inferior-list.h"
#include "target-threads.h"
#include "progspace.h"
#include "kezarch.h"
#include "arch-utils.h"
#include "regcache.h"
#include "frame.h"
#include "inline-frame.h"
#include "objfiles.h"
#include "observers.h"
#include "corefile.h"
#include "frame-unwind.h"
#include "quit.h"
#include "cleanups.h"
#include "common/thread-identity.h"
#include "common/signals.h"
#include "common/wait-status-text.h"
#include "cli/cli-decode.h"
#include "dcache.h"
#include "auxv.h"
#include "exec.h"
#include "memattr.h"
#include "breakpoint-access.h"
#include "breakpoint-table.h"
#include "single-step-breakpoints.h"
#include "findvar.h"
#include "trace-state.h"
#include "kez_bfd.h"
#include "target-descriptions.h"
#include "solib.h"

#include <algorithm>
#include <vector>

#include <string>
#include <type_traits>

// Keeps the stack of targets and routes the debugger's requests through it. target_stack links the
// targets from the highest stratum down to dummy_target; current_target is a merged view that
// forwards to the top and is rebuilt when a target is pushed or unpushed. Empty slots get
// forwarders to the target beneath, so a call travels down until a target has a method of its own
// or the dummy's default answers. Memory transfers first pass permission, breakpoint, region and
// data cache steps. The dummy has to be on the stack before the view is built.
struct target_vector dummy_target;
struct target_vector *target_stack;

/* The copy of the view the debug wrappers call through.  */
static struct target_vector debug_target;

/* Targets that "target" can open.  */
static struct target_vector **target_structs;
// Entries in use and room in target_structs. Targets are appended by
// target_register_with_completer, and default_run_target walks the array by index.
static unsigned target_struct_size;
static unsigned target_struct_allocsize;

/* The "target" prefix command's list.  */
static struct cmd_list_element *targetlist;

// While non-zero, memory_xfer_checked reads addresses in read-only sections from the object file
// instead of the target. Writes are not affected.
int trust_readonly_sections = 0;
// The value in force. The command writes target_async_permitted_1, and set_target_async_command
// then copies that here or, while something executes, puts the old value back into the copy.
int target_async_permitted = 1;
static int target_async_permitted_1 = 1;
// Permissions in force, all on at the start. target_xfer_partial checks may_write_memory, and the
// breakpoint and stop wrappers check theirs before they call the target.
int may_write_memory = 1;
int may_insert_breakpoints = 1;
int may_insert_tracepoints = 1;
int may_insert_fast_tracepoints = 1;
int may_stop = 1;
// Derived by observer_mode_update from the permissions and non_stop. observer_mode_1 is kept equal
// to it there.
int observer_mode = 0;
int observer_mode_1 = 0;
int auto_connect_native_target = 1;
// Copies that the "set may-..." commands write. The set handler then commits them to the variables
// in force or, when it refuses the change, restores them, so that "show" reports what really
// applies.
static int may_write_registers_1 = 1;
static int may_write_memory_1 = 1;
static int may_insert_breakpoints_1 = 1;
static int may_insert_tracepoints_1 = 1;
static int may_insert_fast_tracepoints_1 = 1;
static int may_stop_1 = 1;

/* ------------------------------------------------------------------ */
/* Generic slot bodies: the forwarder to the target beneath and the fixed
   answers of the dummy target.  */

[[noreturn]] static void
tcomplain (void)
{
  // The name comes from the merged view, so the message names the topmost target that has a short
  // name and not the dummy whose slot was reached.
  raise_error ("You can't do that when your target is `%s'",
	       current_target.to_shortname);
}

// Generates the plain bodies for one slot, chosen by its member pointer M. As forward is
// instantiated per slot, its address also tells whether a target left that slot empty;
// default_run_target, target_terminal_ours_available and target_supports_delete_record compare
// slots with it.
template <auto M> struct slot_bodies;

// Takes the result type R and the argument types A from the member pointer. For to_stop, which
// takes a ptid and returns nothing, R is void and A is just struct ptid, so each body has exactly
// the signature its slot needs.
template <typename R, typename... A,
	  R (*target_vector::*M) (struct target_vector *, A...)>
struct slot_bodies<M>
{
  static R
  forward (struct target_vector *self, A... args)
  {
    // The target beneath is passed on as the new self, so that a further forwarder starts from its
    // own place in the stack. The pointer must not be null: that holds for a target on the stack
    // above the dummy, but not for one that is merely registered.
    struct target_vector *t = self->beneath;
    return (t->*M) (t, args...);
  }
  static R
  zero (struct target_vector *, A...)
  {
    // There is no void value to build, so the return is compiled for other result types only.
    // Those get a value-initialized result, for instance 0 for an int and null for a pointer.
    if constexpr (!std::is_void_v<R>)
      return R{};
  }
  static R
  complain (struct target_vector *, A...)
  {
    tcomplain ();
  }
  static R
  noprocess (struct target_vector *, A...)
  {
    raise_no_process ();
  }
  template <int V>
  static R
  constant (struct target_vector *, A...)
  {
    // V is converted to the slot's result type, so a V of -1 on an int slot answers -1 whatever
    // the arguments are.
    return (R) V;
  }
};

/* The dummy defaults that are functions of their own.  */

static int
default_insert_breakpoint (struct target_vector *, struct kezarch *arch,
			   struct bp_target_info *placement)
{
  return memory_breakpoint_insert_default (arch, placement);
}

static int
default_remove_breakpoint (struct target_vector *, struct kezarch *arch,
			   struct bp_target_info *placement)
{
  return memory_breakpoint_remove_default (arch, placement);
}

static int
default_watchpoint_addr_within_range (struct target_vector *, CORE_ADDR addr,
				      CORE_ADDR start, int length)
{
  // The range is half-open: start 0x1000 with length 4 accepts 0x1000 to 0x1003 and refuses
  // 0x1004.
  return addr >= start && addr < start + length;
}

static int
default_region_ok_for_hw_watchpoint (struct target_vector *, CORE_ADDR,
				     int len)
{
  // The limit is the size of a pointer in bytes: with 64-bit pointers a length of 8 passes and 9
  // does not. The address plays no part.
  return len <= kezarch_ptr_bit (target_kezarch ()) / 8;
}

static void
default_terminal_info (struct target_vector *, const char *, int)
{
  stdout_printf_paged ("No saved terminal information.\n");
}

static int
default_follow_fork (struct target_vector *, int, int)
{
  // When the call gets as far as the dummy, no target above it has handled the fork. That is
  // treated as an internal error and not as a mistake of the user.
  raise_internal_error (__FILE__, __LINE__,
			"could not find a target to follow fork");
}

static void
default_mourn_inferior (struct target_vector *)
{
  raise_internal_error (__FILE__, __LINE__,
			"could not find a target to follow mourn inferior");
}

static char *
default_pid_to_str (struct target_vector *, struct ptid ptid)
{
  // The text lives in one static buffer, so the next call overwrites it and a caller that needs
  // two names at once has to copy the first. Only the pid is shown: pid 42 gives "process 42".
  static char buf[32];
  xsnprintf (buf, sizeof buf, "process %d", (int) ptid.pid);
  return buf;
}

static void
default_rcmd (struct target_vector *, const char *, struct ui_file *)
{
  raise_error ("\"monitor\" command not supported by this target.");
}

static int
default_find_memory_regions (struct target_vector *,
			     find_memory_region_ftype *, void *)
{
  raise_error ("Command not implemented for this target.");
}

static char *
default_make_corefile_notes (struct target_vector *, struct bfd *, int *)
{
  raise_error ("Command not implemented for this target.");
}

static enum target_xfer_status
default_xfer_partial (struct target_vector *, enum target_object, const char *,
		      kez_byte *, const kez_byte *, ULONGEST, ULONGEST,
		      ULONGEST *)
{
  // An error and not end-of-object, so that an object no target can supply is not taken for an
  // empty one; target_read_alloc_1 returns -1 for this and 0 for an empty object.
  return TARGET_XFER_E_IO;
}

static struct ptid
default_ada_task_ptid (struct target_vector *, long lwp, long tid)
{
  // The pid comes from the current inferior, so inferior_ptid must belong to the process whose
  // task is meant.
  return thread_id_make (inferior_ptid.pid, (int) lwp, (int) tid);
}

/* The generic parser of one auxiliary-vector entry: two words of the
   current architecture's pointer size and byte order.  */
static int
default_auxv_parse (struct target_vector *, kez_byte **readptr,
		    kez_byte *endptr, CORE_ADDR *typep, CORE_ADDR *valp)
{
  struct kezarch *arch = target_kezarch ();
  const int sizeof_auxv_field = kezarch_ptr_bit (arch) / 8;
  enum bfd_endian order = kezarch_byte_order (arch);
  kez_byte *ptr = *readptr;
  // Exactly at the end gives 0. A remainder too short for two fields gives -1, for example 10
  // bytes where 64-bit pointers make an entry 16 bytes long. In both cases the read pointer and
  // the outputs stay as they were; with a result of 1 the pointer has moved past the entry.
  if (endptr == ptr)
    return 0;
  if (endptr - ptr < sizeof_auxv_field * 2)
    return -1;
  *typep = bytes_to_unsigned (ptr, sizeof_auxv_field, order);
  ptr += sizeof_auxv_field;
  *valp = bytes_to_unsigned (ptr, sizeof_auxv_field, order);
  ptr += sizeof_auxv_field;
  *readptr = ptr;
  return 1;
}

static int
default_search_memory (struct target_vector *, CORE_ADDR start,
		       ULONGEST length, const kez_byte *pattern,
		       ULONGEST pattern_length, CORE_ADDR *found)
{
  // The fallback when no target searches by itself: the bytes are read through the view and
  // compared in the debugger.
  return simple_search_memory (&current_target, start, length, pattern,
			       pattern_length, found);
}

static int
default_execution_direction (struct target_vector *)
{
  // The answer is 0 when the stack cannot run in reverse or cannot run asynchronously. A stack
  // that can do both has to supply a method of its own, as this default has no state from which to
  // tell the direction.
  if (!current_target.to_can_execute_reverse (&current_target))
    return 0;
  if (!current_target.to_can_async_p (&current_target))
    return 0;
  raise_internal_error (__FILE__, __LINE__, "%s: %s",
			"default_execution_direction",
			"to_execution_direction must be implemented for "
			"reverse async");
}

static int
default_supports_disable_randomization (struct target_vector *)
{
  // The stack may not hold a target that could answer before a program is started, so the one that
  // would run it is asked. The null action keeps default_run_target from raising an error when
  // there is no single candidate.
  struct target_vector *t = default_run_target (nullptr);
  if (t != nullptr && t->to_supports_disable_randomization != nullptr)
    return t->to_supports_disable_randomization (t);
  return 0;
}

static struct kezarch *
default_thread_architecture (struct target_vector *, struct ptid)
{
  return target_kezarch ();
}

static int
find_inferior_of_pid (struct inferior *inf, void *data)
{
  // A non-zero return ends inferiors_iterate, which hands back the inferior it stopped at;
  // default_thread_address_space uses this as a search by pid.
  return inf->pid == *(int *) data;
}

static struct address_space *
default_thread_address_space (struct target_vector *, struct ptid ptid)
{
  int pid = ptid.pid;
  // A pid of 0 is not looked up, because inferiors without a process also have pid 0 and one of
  // them would match.
  struct inferior *inf
    = pid != 0 ? inferiors_iterate (find_inferior_of_pid, &pid) : nullptr;
  if (inf == nullptr || pid == 0)
    raise_internal_error (__FILE__, __LINE__,
			  "Can't determine the current address space of "
			  "thread %s\n",
			  target_ptid_to_string (ptid));
  return inf->aspace;
}

static int
default_verify_memory_slot (struct target_vector *self, const kez_byte *data,
			    CORE_ADDR addr, ULONGEST size)
{
  return default_verify_memory (self, data, addr, size);
}

static CORE_ADDR
default_decr_pc_after_break (struct target_vector *, struct kezarch *arch)
{
  return kezarch_decr_pc_after_break (arch);
}

static int
return_zero_query (struct target_vector *)
{
  return 0;
}

// to_has_execution takes a ptid besides the target, so it cannot share return_zero_query.
static int
return_zero_has_execution (struct target_vector *, struct ptid)
{
  return 0;
}

/* ------------------------------------------------------------------ */
/* Registration.  */

#define TV_DEFAULT_NOOP(name) slot_bodies<&target_vector::to_##name>::zero
// The TV_DEFAULT_ macros turn the kind of default named in a target-vector.def entry into a value
// for the slot. init_dummy_target pastes the kind onto TV_SLOT_DEFAULT_, so a new kind needs a
// macro here and a matching alias there.
#define TV_DEFAULT_TCOMPLAIN(name)                                            \
  slot_bodies<&target_vector::to_##name>::complain
#define TV_DEFAULT_NOPROCESS(name)                                            \
  slot_bodies<&target_vector::to_##name>::noprocess
#define TV_DEFAULT_CONST_M1(name)                                             \
  slot_bodies<&target_vector::to_##name>::constant<-1>
#define TV_DEFAULT_CONST_1(name)                                              \
  slot_bodies<&target_vector::to_##name>::constant<1>
#define TV_DEFAULT_NONE(name) nullptr

/* Fill the empty operation slots of T with forwarders to the target
   beneath.  */
void
install_delegators_all (struct target_vector *t)
{
#define TV_FIELD(type, name)
// Only null slots are written, so the target's own methods survive and running this a second time
// changes nothing.
#define TV_OP(name, result, dflt, ...)                                        \
  if (t->to_##name == nullptr)                                                \
    t->to_##name = slot_bodies<&target_vector::to_##name>::forward;
// TV_OP_NF entries get no forwarder and stay null when the target has no method. Code can
// therefore test such a slot against null while it walks the stack.
#define TV_OP_NF(name, result, dflt, ...)
#include "target-vector.def"
#undef TV_FIELD
#undef TV_OP
#undef TV_OP_NF
}

/* Answer no to the "has" queries T leaves empty.  */
static void
install_has_defaults (struct target_vector *t)
{
  if (t->to_has_all_memory == nullptr)
    t->to_has_all_memory = return_zero_query;
  if (t->to_has_memory == nullptr)
    t->to_has_memory = return_zero_query;
  if (t->to_has_stack == nullptr)
    t->to_has_stack = return_zero_query;
  if (t->to_has_registers == nullptr)
    t->to_has_registers = return_zero_query;
  if (t->to_has_execution == nullptr)
    t->to_has_execution = return_zero_has_execution;
}

void
complete_target_initialization (struct target_vector *t)
{
  // The "has" answers must go in first. install_delegators_all writes to slots that are still
  // null, so one left empty until then could become a forwarder and report the state of the target
  // beneath as this target's own.
  install_has_defaults (t);
  // A target that can run must also answer the async and non-stop questions itself. The check has
  // to precede the forwarders, since afterwards an empty slot would no longer be null.
  kez_assert (
    t->to_can_run == NULL
    || (t->to_can_async_p != NULL && t->to_supports_non_stop != NULL));
  install_delegators_all (t);
}

/* Fill the dummy target with the defaults of every slot.  */
static void
init_dummy_target (void)
{
  // Clearing first matters to install_has_defaults at the end, which recognizes an unset slot by
  // its being null.
  memset (&dummy_target, 0, sizeof dummy_target);
  dummy_target.to_shortname = "None";
  dummy_target.to_longname = "None";
  dummy_target.to_doc = "";
  dummy_target.to_stratum = dummy_stratum;
  dummy_target.to_magic = OPS_MAGIC;
// An FN default resolves to the function named after the slot, so an FN entry for follow_fork
// gives default_follow_fork. Renaming such a function, or adding an FN entry without writing one,
// stops the build.
#define TV_DEFAULT_FN_NAME(name) default_##name
#define TV_FIELD(type, name)
#define TV_OP(name, result, dflt, ...)                                        \
  dummy_target.to_##name = TV_SLOT_DEFAULT_##dflt (name);
// The slots that get no forwarder elsewhere are filled here like the others. The dummy has nothing
// beneath it, so a slot must hold a body that answers by itself or the deliberate null of NONE.
#define TV_OP_NF TV_OP
#define TV_SLOT_DEFAULT_NOOP TV_DEFAULT_NOOP
#define TV_SLOT_DEFAULT_TCOMPLAIN TV_DEFAULT_TCOMPLAIN
#define TV_SLOT_DEFAULT_NOPROCESS TV_DEFAULT_NOPROCESS
#define TV_SLOT_DEFAULT_CONST_M1 TV_DEFAULT_CONST_M1
#define TV_SLOT_DEFAULT_CONST_1 TV_DEFAULT_CONST_1
#define TV_SLOT_DEFAULT_NONE TV_DEFAULT_NONE
#define TV_SLOT_DEFAULT_FN TV_DEFAULT_FN_NAME
#include "target-vector.def"
#undef TV_FIELD
#undef TV_OP
#undef TV_OP_NF
  // Set after the table has been expanded, so this wrapper is what the dummy uses whatever the
  // table's entry says.
  dummy_target.to_verify_memory = default_verify_memory_slot;
  /* The "has" queries have no default of their own above.  */
  install_has_defaults (&dummy_target);
}

static void target_open_command (char *args, int from_tty,
				 struct cmd_list_element *c);

static void
target_command (char *, int)
{
  // Reached by a plain "target" without a name. With a name, the sub-command's handler
  // target_open_command runs instead.
  stream_puts ("Argument required (target name).  Try `help target'\n",
	       stdout_stream);
}

/* The handler of a "target" sub-command: the target's own open.  */
static void
open_target (char *args, int from_tty, struct cmd_list_element *c)
{
  // The context is the target that install_target_subcommand stored on the command. That is how
  // one handler serves all the sub-commands, aliases included.
  struct target_vector *ops = (struct target_vector *) cmd_context (c);
  ops->to_open (ops, args, from_tty);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_open (%s, %d)\n", args, from_tty);
}

static void
target_open_command (char *args, int from_tty, struct cmd_list_element *c)
{
  open_target (args, from_tty, c);
}

/* Add "target NAME" opening T, with COMPLETER when not null, deprecated
   in favour of "target DEPRECATED_FOR" when that is not null; the "target"
   prefix is installed on first use.  */
static void
install_target_subcommand (struct target_vector *t, const char *name,
			   completer_ftype_ptr completer,
			   const char *deprecated_for)
{
  if (targetlist == nullptr)
    install_prefix_cmd ("target", COMMAND_RUNNING, target_command,
			"Connect to a target machine or process.\n"
			"The first argument is the type or protocol of the "
			"target machine.\n"
			"Remaining arguments are interpreted by the target "
			"protocol.  For more\n"
			"information on the arguments for a particular "
			"protocol, type\n"
			"`help target ' followed by the protocol name.",
			&targetlist, "target ", 0, &top_commands);
  // The command is created without a function and then given a handler that also receives the
  // command itself, because open_target needs it to find the target in its context.
  struct cmd_list_element *c
    = install_cmd (name, COMMAND_NONE, nullptr, t->to_doc, &targetlist);
  cmd_set_setshow_handler (c, target_open_command);
  cmd_set_context (c, t);
  if (completer != nullptr)
    cmd_set_completer (c, completer);
  if (deprecated_for != nullptr)
    {
      // The text names the command to use instead: for an alias of a target with the short name
      // "abc" it is "target abc".
      char *replacement = format_to_new_string ("target %s", deprecated_for);
      deprecate_cmd (c, replacement);
    }
}

void
target_register_with_completer (struct target_vector *t,
				completer_ftype_ptr completer)
{
  // The target has to be complete before it enters target_structs. default_run_target compares its
  // to_can_run slot with the forwarder and calls it when they differ, so a slot that was still
  // null would be called.
  complete_target_initialization (t);
  if (target_struct_size >= target_struct_allocsize)
    {
      // The room goes 10, 20, 40 and so on. On the first call target_structs is still null and the
      // reallocation makes the first block.
      target_struct_allocsize
	= target_struct_allocsize == 0 ? 10 : target_struct_allocsize * 2;
      target_structs = (struct target_vector **) mem_realloc_checked (
	target_structs, target_struct_allocsize * sizeof *target_structs);
    }
  target_structs[target_struct_size++] = t;
  install_target_subcommand (t, t->to_shortname, completer, nullptr);
}

void
target_register (struct target_vector *t)
{
  target_register_with_completer (t, nullptr);
}

void
target_register_alias (struct target_vector *t, const char *alias)
{
  // Only a command is added. The target is not entered in target_structs again, as
  // default_run_target would then count it twice and find no single target to run. The short name
  // must be set, since the deprecation text is built from it.
  install_target_subcommand (t, alias, nullptr, t->to_shortname);
}

/* ------------------------------------------------------------------ */
/* The merged view and its debug wrappers.  */

static void
debug_to_post_attach (struct target_vector *, int pid)
{
  // The logging wrappers call through debug_target and pass it as self. Its slots are the
  // forwarders copied from the view and its beneath is the top of the stack, so the request goes
  // its normal way. Calling the same slot of current_target here would enter the wrapper again
  // without end.
  debug_target.to_post_attach (&debug_target, pid);
  stream_printf (stdlog_stream, "target_post_attach (%d)\n", pid);
}

static void
debug_to_prepare_to_store (struct target_vector *, struct regcache *r)
{
  debug_target.to_prepare_to_store (&debug_target, r);
  stream_printf (stdlog_stream, "target_prepare_to_store ()\n");
}

static void
debug_to_files_info (struct target_vector *)
{
  debug_target.to_files_info (&debug_target);
  stream_printf (stdlog_stream, "target_files_info (xxx)\n");
}

static int
debug_to_can_use_hw_breakpoint (struct target_vector *, int type, int cnt,
				int from_tty)
{
  int retval = debug_target.to_can_use_hw_breakpoint (&debug_target, type, cnt,
						      from_tty);
  stream_printf (stdlog_stream,
		 "target_can_use_hw_breakpoint (%ld, %ld, %ld) = %ld\n",
		 (long) type, (long) cnt, (long) from_tty, (long) retval);
  return retval;
}

static int
debug_to_stopped_by_watchpoint (struct target_vector *)
{
  int retval = debug_target.to_stopped_by_watchpoint (&debug_target);
  stream_printf (stdlog_stream, "target_stopped_by_watchpoint () = %ld\n",
		 (long) retval);
  return retval;
}

static int
debug_to_stopped_data_address (struct target_vector *, CORE_ADDR *addr)
{
  // The call comes first because the log line prints the address that the target stores through
  // addr.
  int retval = debug_target.to_stopped_data_address (&debug_target, addr);
  stream_printf (stdlog_stream, "target_stopped_data_address ([%s]) = %ld\n",
		 hex_text (*addr), (long) retval);
  return retval;
}

static int
debug_to_watchpoint_addr_within_range (struct target_vector *, CORE_ADDR addr,
				       CORE_ADDR start, int length)
{
  int retval = debug_target.to_watchpoint_addr_within_range (
    &debug_target, addr, start, length);
  stream_printf (stdlog_stream,
		 "target_watchpoint_addr_within_range (%s, %s, %d) = %d\n",
		 hex_text (addr), hex_text (start), length, retval);
  return retval;
}

static int
debug_to_region_ok_for_hw_watchpoint (struct target_vector *, CORE_ADDR addr,
				      int len)
{
  int retval
    = debug_target.to_region_ok_for_hw_watchpoint (&debug_target, addr, len);
  stream_printf (stdlog_stream,
		 "target_region_ok_for_hw_watchpoint (%s, %ld) = %s\n",
		 hex_text (addr), (long) len, hex_text (retval));
  return retval;
}

// Defines the wrapper for a terminal method that takes nothing but the target. It makes the call
// and then logs a line such as "target_terminal_init ()".
#define DEBUG_TERMINAL(name)                                                  \
  static void debug_to_##name (struct target_vector *)                        \
  {                                                                           \
    debug_target.to_##name (&debug_target);                                   \
    stream_printf (stdlog_stream, "target_" #name " ()\n");                   \
  }
DEBUG_TERMINAL (terminal_init)
DEBUG_TERMINAL (terminal_inferior)
DEBUG_TERMINAL (terminal_ours_for_output)
DEBUG_TERMINAL (terminal_ours)
DEBUG_TERMINAL (terminal_save_ours)
#undef DEBUG_TERMINAL

static void
debug_to_terminal_info (struct target_vector *, const char *arg, int from_tty)
{
  debug_target.to_terminal_info (&debug_target, arg, from_tty);
  stream_printf (stdlog_stream, "target_terminal_info (%s, %d)\n", arg,
		 from_tty);
}

static void
debug_to_load (struct target_vector *, const char *args, int from_tty)
{
  debug_target.to_load (&debug_target, args, from_tty);
  stream_printf (stdlog_stream, "target_load (%s, %d)\n", args, from_tty);
}

static void
debug_to_post_startup_inferior (struct target_vector *, struct ptid ptid)
{
  debug_target.to_post_startup_inferior (&debug_target, ptid);
  stream_printf (stdlog_stream, "target_post_startup_inferior (%d)\n",
		 (int) ptid.pid);
}

// Defines the wrapper for a catchpoint method that takes a pid. The target's result is logged and
// handed back unchanged, so callers see the same answer with debugging on or off.
#define DEBUG_CATCHPOINT(name)                                                \
  static int debug_to_##name (struct target_vector *, int pid)                \
  {                                                                           \
    int retval = debug_target.to_##name (&debug_target, pid);                 \
    stream_printf (stdlog_stream, "target_" #name " (%d) = %d\n", pid,        \
		   retval);                                                   \
    return retval;                                                            \
  }
DEBUG_CATCHPOINT (insert_fork_catchpoint)
DEBUG_CATCHPOINT (remove_fork_catchpoint)
DEBUG_CATCHPOINT (insert_vfork_catchpoint)
DEBUG_CATCHPOINT (remove_vfork_catchpoint)
DEBUG_CATCHPOINT (insert_exec_catchpoint)
DEBUG_CATCHPOINT (remove_exec_catchpoint)
#undef DEBUG_CATCHPOINT

static int
debug_to_has_exited (struct target_vector *, int pid, int wait_status,
		     int *exit_status)
{
  int has_exited = debug_target.to_has_exited (&debug_target, pid, wait_status,
					       exit_status);
  stream_printf (stdlog_stream, "target_has_exited (%d, %d, %d) = %d\n", pid,
		 wait_status, *exit_status, has_exited);
  return has_exited;
}

static int
debug_to_can_run (struct target_vector *)
{
  int retval = debug_target.to_can_run (&debug_target);
  stream_printf (stdlog_stream, "target_can_run () = %d\n", retval);
  return retval;
}

static void
debug_to_stop (struct target_vector *, struct ptid ptid)
{
  debug_target.to_stop (&debug_target, ptid);
  stream_printf (stdlog_stream, "target_stop (%s)\n",
		 target_ptid_to_string (ptid));
}

static void
debug_to_rcmd (struct target_vector *, const char *command,
	       struct ui_file *outbuf)
{
  debug_target.to_rcmd (&debug_target, command, outbuf);
  stream_printf (stdlog_stream, "target_rcmd (%s, ...)\n", command);
}

static char *
debug_to_pid_to_exec_file (struct target_vector *, int pid)
{
  char *exec_file = debug_target.to_pid_to_exec_file (&debug_target, pid);
  stream_printf (stdlog_stream, "target_pid_to_exec_file (%d) = %s\n", pid,
		 exec_file);
  return exec_file;
}

static struct kezarch *
debug_to_thread_architecture (struct target_vector *, struct ptid ptid)
{
  struct kezarch *retval
    = debug_target.to_thread_architecture (&debug_target, ptid);
  stream_printf (stdlog_stream, "target_thread_architecture (%s) = %s [%s]\n",
		 target_ptid_to_string (ptid), hex_pointer_text (retval),
		 kezarch_bfd_arch_info (retval)->printable_name);
  return retval;
}

// Defines the wrapper for inserting or removing a breakpoint. The placed address is read after the
// call, so if the target changes it while inserting, the log shows the address really used.
#define DEBUG_BREAKPOINT(name)                                                \
  static int debug_to_##name (struct target_vector *, struct kezarch *arch,   \
			      struct bp_target_info *placement)               \
  {                                                                           \
    int retval = debug_target.to_##name (&debug_target, arch, placement);     \
    stream_printf (stdlog_stream, "target_" #name " (%s, xxx) = %ld\n",       \
		   hex_text (bp_placed_address (placement)), (long) retval);  \
    return retval;                                                            \
  }
DEBUG_BREAKPOINT (insert_breakpoint)
DEBUG_BREAKPOINT (remove_breakpoint)
DEBUG_BREAKPOINT (insert_hw_breakpoint)
DEBUG_BREAKPOINT (remove_hw_breakpoint)
#undef DEBUG_BREAKPOINT

#define DEBUG_WATCHPOINT(name)                                                \
  static int debug_to_##name (struct target_vector *, CORE_ADDR addr,         \
			      int len, int type, struct expression *cond)     \
  {                                                                           \
    int retval                                                                \
      = debug_target.to_##name (&debug_target, addr, len, type, cond);        \
    stream_printf (                                                           \
      stdlog_stream, "target_" #name " (%s, %d, %d, %s) = %ld\n",             \
      hex_text (addr), len, type, hex_pointer_text (cond), (long) retval);    \
    return retval;                                                            \
  }
DEBUG_WATCHPOINT (insert_watchpoint)
DEBUG_WATCHPOINT (remove_watchpoint)
DEBUG_WATCHPOINT (can_accel_watchpoint_condition)
#undef DEBUG_WATCHPOINT

/* Copy the view into debug_target and put logging wrappers calling
   through the copy into the view's slots.  Only on a freshly rebuilt view:
   the copy must hold the real slots, not wrappers.  */
static void
setup_target_debug (void)
{
  // The copy is taken before any slot is replaced, so debug_target keeps the forwarders. Slots not
  // listed below, such as to_resume and to_wait, get no wrapper; target_resume and target_wait do
  // their own logging.
  memcpy (&debug_target, &current_target, sizeof debug_target);
  current_target.to_post_attach = debug_to_post_attach;
  current_target.to_insert_breakpoint = debug_to_insert_breakpoint;
  current_target.to_remove_breakpoint = debug_to_remove_breakpoint;
  current_target.to_insert_hw_breakpoint = debug_to_insert_hw_breakpoint;
  current_target.to_remove_hw_breakpoint = debug_to_remove_hw_breakpoint;
  current_target.to_insert_watchpoint = debug_to_insert_watchpoint;
  current_target.to_remove_watchpoint = debug_to_remove_watchpoint;
  current_target.to_can_accel_watchpoint_condition
    = debug_to_can_accel_watchpoint_condition;
  current_target.to_prepare_to_store = debug_to_prepare_to_store;
  current_target.to_files_info = debug_to_files_info;
  current_target.to_can_use_hw_breakpoint = debug_to_can_use_hw_breakpoint;
  current_target.to_stopped_by_watchpoint = debug_to_stopped_by_watchpoint;
  current_target.to_stopped_data_address = debug_to_stopped_data_address;
  current_target.to_watchpoint_addr_within_range
    = debug_to_watchpoint_addr_within_range;
  current_target.to_region_ok_for_hw_watchpoint
    = debug_to_region_ok_for_hw_watchpoint;
  current_target.to_terminal_init = debug_to_terminal_init;
  current_target.to_terminal_inferior = debug_to_terminal_inferior;
  current_target.to_terminal_ours_for_output
    = debug_to_terminal_ours_for_output;
  current_target.to_terminal_ours = debug_to_terminal_ours;
  current_target.to_terminal_save_ours = debug_to_terminal_save_ours;
  current_target.to_terminal_info = debug_to_terminal_info;
  current_target.to_load = debug_to_load;
  current_target.to_post_startup_inferior = debug_to_post_startup_inferior;
  current_target.to_insert_fork_catchpoint = debug_to_insert_fork_catchpoint;
  current_target.to_remove_fork_catchpoint = debug_to_remove_fork_catchpoint;
  current_target.to_insert_vfork_catchpoint = debug_to_insert_vfork_catchpoint;
  current_target.to_remove_vfork_catchpoint = debug_to_remove_vfork_catchpoint;
  current_target.to_insert_exec_catchpoint = debug_to_insert_exec_catchpoint;
  current_target.to_remove_exec_catchpoint = debug_to_remove_exec_catchpoint;
  current_target.to_has_exited = debug_to_has_exited;
  current_target.to_can_run = debug_to_can_run;
  current_target.to_stop = debug_to_stop;
  current_target.to_rcmd = debug_to_rcmd;
  current_target.to_pid_to_exec_file = debug_to_pid_to_exec_file;
  current_target.to_thread_architecture = debug_to_thread_architecture;
}

/* Rebuild the merged view from the stack: every slot delegates to the top
   target, names and flags come from the topmost target that has them, and
   with target debugging the slots log.  Called whenever the stack
   changes.  */
void
target_view_rebuild (void)
{
  // Starting from zero drops earlier wrappers, names and flags, so nothing of a target that has
  // left the stack remains in the view.
  memset (&current_target, 0, sizeof current_target);
  // With its slots null, the view gets a forwarder in each slot that can have one. They become
  // usable when beneath is set to the top target further down.
  install_delegators_all (&current_target);
  // The view's stratum is that of the top target; pop_targets_above, target_info_proc and
  // target_get_osdata read it to tell how high the stack reaches. target_stack must not be null
  // here.
  current_target.to_stratum = target_stack->to_stratum;
  for (struct target_vector *t = target_stack; t != nullptr; t = t->beneath)
    {
      // The walk goes from the top down and a value once set is kept, so the topmost name wins.
      // For the flags below, one target anywhere on the stack that sets a flag is enough for the
      // view to have it.
      if (current_target.to_shortname == nullptr)
	current_target.to_shortname = t->to_shortname;
      if (current_target.to_longname == nullptr)
	current_target.to_longname = t->to_longname;
      if (!current_target.to_attach_without_wait)
	current_target.to_attach_without_wait = t->to_attach_without_wait;
      if (!current_target.to_watchpoint_needs_step)
	current_target.to_watchpoint_needs_step = t->to_watchpoint_needs_step;
      if (!current_target.to_watchpoint_continuable)
	current_target.to_watchpoint_continuable
	  = t->to_watchpoint_continuable;
      if (!current_target.to_has_thread_control)
	current_target.to_has_thread_control = t->to_has_thread_control;
    }
  current_target.to_magic = OPS_MAGIC;
  current_target.beneath = target_stack;
  // The wrappers go in only here, so turning debugging on reaches these slots at the next change
  // of the stack. Functions that test target_debug_level themselves follow the setting at once.
  if (target_debug_level)
    setup_target_debug ();
}

/* ------------------------------------------------------------------ */
/* Stack operations.  */

static void
check_magic (struct target_vector *t)
{
  // A wrong number means that the pointer does not lead to an initialized target, so its slots
  // must not be called. target_push and target_is_pushed check this before they use the target.
  if (t->to_magic != OPS_MAGIC)
    {
      stream_printf (stderr_stream, "Magic number of %s target struct wrong\n",
		     t->to_shortname);
      raise_internal_error (__FILE__, __LINE__,
			    "failed internal consistency check");
    }
}

void
target_close (struct target_vector *targ)
{
  // The target must already be off the stack, or the view could go on forwarding calls to a closed
  // target.
  kez_assert (!target_is_pushed (targ));
  // Only one of the two methods runs, and to_close_and_free comes first when both are set. It may
  // release the target, so targ is not read after this point.
  if (targ->to_close_and_free != nullptr)
    targ->to_close_and_free (targ);
  else if (targ->to_close != nullptr)
    targ->to_close (targ);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_close ()\n");
}

/* Put T on the stack at its stratum, under the targets of higher strata;
   a target of the same stratum is taken off and closed first.  */
void
target_push (struct target_vector *t)
{
  check_magic (t);
  struct target_vector **cur;
  // Stops at the first target whose stratum is not above that of t. Working with the address of
  // the link lets the head of the stack and a link in the middle be changed in the same way.
  for (cur = &target_stack; *cur != nullptr; cur = &(*cur)->beneath)
    if ((int) t->to_stratum >= (int) (*cur)->to_stratum)
      break;
  // With strata 5, 3 and 0 on the stack and a new target of stratum 3, the old 3 is unlinked and
  // closed and the stack becomes 5, new 3, 0. Unlinking comes before closing because target_close
  // asserts that its target is not pushed.
  while (*cur != nullptr && (*cur)->to_stratum == t->to_stratum)
    {
      struct target_vector *tmp = *cur;
      *cur = tmp->beneath;
      tmp->beneath = nullptr;
      target_close (tmp);
    }
  t->beneath = *cur;
  *cur = t;
  target_view_rebuild ();
}

/* Remove T from the stack and close it; 1 when it was on the stack.  */
int
target_unpush (struct target_vector *t)
{
  // The dummy has to stay at the bottom, because it ends the chain that the forwarders follow.
  if (t->to_stratum == dummy_stratum)
    raise_internal_error (__FILE__, __LINE__,
			  "Attempt to unpush the dummy target");
  struct target_vector **cur;
  for (cur = &target_stack; *cur != nullptr; cur = &(*cur)->beneath)
    if (*cur == t)
      break;
  if (*cur == nullptr)
    return 0;
  *cur = t->beneath;
  // The target is unlinked and the view rebuilt before the close, so calls that the close method
  // makes through current_target no longer reach it. The close may free t, which is why it comes
  // last.
  t->beneath = nullptr;
  target_view_rebuild ();
  target_close (t);
  return 1;
}

static void
do_target_unpush (void *arg)
{
  // Adapts target_unpush to the signature of a cleanup; whether the target was still on the stack
  // is not reported.
  target_unpush ((struct target_vector *) arg);
}

struct cleanup *
cleanup_push_target_unpush (struct target_vector *target)
{
  // For code that pushes a target and may fail before it is ready to use: running the cleanup
  // takes the target off again, discarding it keeps the target.
  return cleanup_push (do_target_unpush, target);
}

int
target_is_pushed (struct target_vector *t)
{
  check_magic (t);
  for (struct target_vector *cur = target_stack; cur != nullptr;
       cur = cur->beneath)
    if (cur == t)
      return 1;
  return 0;
}

/* Unpush and close targets from the top while the view's stratum is above
   ABOVE_STRATUM.  */
void
pop_targets_above (int above_stratum)
{
  // target_unpush rebuilds the view, so the stratum tested is that of the new top each time round.
  // Targets at exactly above_stratum stay.
  while ((int) current_target.to_stratum > above_stratum)
    {
      struct target_vector *top = target_stack;
      // A target that could not be removed would stay on top and keep the loop going for ever, so
      // this ends in an internal error.
      if (!target_unpush (top))
	{
	  stream_printf (stderr_stream,
			 "pop_all_targets couldn't find target %s\n",
			 top->to_shortname);
	  raise_internal_error (__FILE__, __LINE__,
				"failed internal consistency check");
	}
    }
}

void
pop_all_targets (void)
{
  // Nothing above the dummy's stratum is left, so the stack ends up as it was at start-up and
  // calls get the dummy's answers.
  pop_targets_above (dummy_stratum);
}

void
targets_pop_all (void)
{
  pop_all_targets ();
}

struct target_vector *
target_at_stratum (int stratum)
{
  // target_push replaces a target of the same stratum, so there is at most one match.
  for (struct target_vector *t = target_stack; t != nullptr; t = t->beneath)
    if (t->to_stratum == stratum)
      return t;
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Look-ups.  */

/* The one registered target that can run, or null, with an error naming
   ACTION (when not null) if none or more than one can.  None when
   auto-connect-native-target is off.  */
struct target_vector *
default_run_target (const char *action)
{
  struct target_vector *runable = nullptr;
  int count = 0;
  if (auto_connect_native_target)
    for (unsigned i = 0; i < target_struct_size; i++)
      {
	struct target_vector *t = target_structs[i];
	// A target that left to_can_run empty holds the forwarder. It must not be called on a target
	// that is registered but not pushed, since its beneath is null, so the slot is compared before
	// it is called.
	if (t->to_can_run != slot_bodies<&target_vector::to_can_run>::forward
	    && t->to_can_run (t))
	  {
	    runable = t;
	    count++;
	  }
      }
  // Two candidates are no better than none, because nothing here could choose between them. A
  // caller that passes no action gets null and has to handle it.
  if (count == 1)
    return runable;
  if (action != nullptr)
    raise_error ("Don't know how to %s.  Try \"help target\".", action);
  return nullptr;
}

struct target_vector *
target_for_run (void)
{
  // Starts at the real top of the stack and takes the first target with a method of its own, which
  // works only for a slot that is left null and not filled with a forwarder. When there is none, a
  // missing default target is reported as an error about "run".
  for (struct target_vector *t = current_target.beneath; t != nullptr;
       t = t->beneath)
    if (t->to_create_inferior != nullptr)
      return t;
  return default_run_target ("run");
}

struct target_vector *
target_for_attach (void)
{
  for (struct target_vector *t = current_target.beneath; t != nullptr;
       t = t->beneath)
    if (t->to_attach != nullptr)
      return t;
  return default_run_target ("attach");
}

/* Raise an error unless a target beneath the view can create an inferior;
   thread, record and arch strata are looked through, any other target
   that cannot run gives the error.  */
void
target_check_can_run (void)
{
  for (struct target_vector *t = current_target.beneath; t != nullptr;
       t = t->beneath)
    {
      // A target that can create an inferior settles it, even if targets above it that only add
      // threads, recording or an architecture were passed on the way.
      if (t->to_create_inferior != nullptr)
	return;
      if (t->to_stratum == thread_stratum || t->to_stratum == record_stratum
	  || t->to_stratum == arch_stratum)
	continue;
      raise_error ("The \"%s\" target does not support \"run\".  "
		   "Try \"help target\" or \"continue\".",
		   t->to_shortname);
    }
  raise_internal_error (__FILE__, __LINE__, "No targets found");
}

/* ------------------------------------------------------------------ */
/* Whole-stack queries.  */

int
process_has_all_memory (struct target_vector *)
{
  // A null inferior_ptid means that there is no process and gives 0. This and the next three
  // functions ignore their target argument and have it only to fit the "has" slots.
  return !thread_id_equal (inferior_ptid, null_ptid);
}

int
process_has_memory (struct target_vector *)
{
  return !thread_id_equal (inferior_ptid, null_ptid);
}

int
process_has_stack (struct target_vector *)
{
  return !thread_id_equal (inferior_ptid, null_ptid);
}

int
process_has_registers (struct target_vector *)
{
  return !thread_id_equal (inferior_ptid, null_ptid);
}

int
process_has_execution (struct target_vector *, struct ptid ptid)
{
  // Tests the ptid it is given and not inferior_ptid, so it can be asked about a thread other than
  // the current one.
  return !thread_id_equal (ptid, null_ptid);
}

/* ------------------------------------------------------------------ */
/* Call wrappers.  */

const char *
target_shortname_current (void)
{
  return current_target.to_shortname;
}

void
raise_no_process (void)
{
  // Also the end of slot_bodies::noprocess, so a slot whose default is NOPROCESS raises this error
  // when a call gets down to the dummy.
  raise_error ("You can't do that without a process to debug.");
}

void
target_command_log (const char *line)
{
  // The call wrappers pass the view itself as self, because the forwarders in its slots go on from
  // self->beneath. Passing target_stack to them instead would skip the top target.
  current_target.to_log_command (&current_target, line);
}

int
target_is_async_p (void)
{
  return current_target.to_is_async_p (&current_target);
}

void
target_async (inferior_event_handler_ftype *handler, void *context)
{
  current_target.to_async (&current_target, handler, context);
}

void
target_terminal_ours (void)
{
  current_target.to_terminal_ours (&current_target);
}

int
target_terminal_ours_available (void)
{
  // The dummy is left out because its slot holds a default and no forwarder, so it would otherwise
  // count as a target that has a terminal method.
  for (struct target_vector *t = current_target.beneath;
       t != nullptr && t != &dummy_target; t = t->beneath)
    if (t->to_terminal_ours
	!= slot_bodies<&target_vector::to_terminal_ours>::forward)
      return 1;
  return 0;
}

void
target_terminal_info (const char *args, int from_tty)
{
  current_target.to_terminal_info (&current_target, args, from_tty);
}

void
target_resume (struct ptid ptid, int step, int signal)
{
  // Cached memory is dropped before the program runs, since it may change what the cache holds.
  target_dcache_invalidate_current ();
  current_target.to_resume (&current_target, ptid, step, signal);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_resume (%d, %s, %s)\n",
		   (int) ptid.pid, step ? "step" : "continue",
		   signal_name (signal));
  // These follow the call, so if to_resume raises an error the threads are not marked as executing
  // and their registers stay cached. Once the program runs, the cached registers and the inline
  // frame state no longer describe it.
  invalidate_regcaches_for_ptid (ptid);
  set_executing (ptid, 1);
  inline_frame_state_clear (ptid);
}

/* Wait through the view for an event of PTID, as OPTIONS allow; STATUS is
   filled in and the ptid that reported returned.  */
struct ptid
target_wait (struct ptid ptid, struct target_waitstatus *status, int options)
{
  struct ptid retval
    = current_target.to_wait (&current_target, ptid, status, options);
  if (target_debug_level)
    {
      std::string opts;
      if (options & TARGET_WNOHANG)
	opts = "TARGET_WNOHANG";
      if (options & ~1)
	opts += opts.empty () ? "unknown???" : ", unknown???";
      char *text = waitstatus_text (status);
      stream_printf (stdlog_stream,
		     "target_wait (%d, status, options={%s}) = %d,   %s\n",
		     (int) ptid.pid, opts.c_str (), (int) retval.pid, text);
      // waitstatus_text returns an allocated string that has to be freed here.
      mem_free (text);
    }
  return retval;
}

int
target_insert_breakpoint (struct kezarch *arch,
			  struct bp_target_info *placement)
{
  if (!may_insert_breakpoints)
    {
      // The refusal is a warning and a result of 1 without any call to the target, so a caller has
      // to check the result before it counts the breakpoint as inserted.
      emit_warning ("May not insert breakpoints");
      return 1;
    }
  return current_target.to_insert_breakpoint (&current_target, arch,
					      placement);
}

int
target_remove_breakpoint (struct kezarch *arch,
			  struct bp_target_info *placement)
{
  // The insertion permission covers removal too, so breakpoints put in earlier stay in the program
  // while it is off.
  if (!may_insert_breakpoints)
    {
      emit_warning ("May not remove breakpoints");
      return 1;
    }
  return current_target.to_remove_breakpoint (&current_target, arch,
					      placement);
}

void
target_stop (struct ptid ptid)
{
  if (!may_stop)
    {
      // The request is dropped without an error, so a caller cannot tell from this function that
      // no stop will follow.
      emit_warning ("May not interrupt or stop the target, ignoring attempt");
      return;
    }
  current_target.to_stop (&current_target, ptid);
}

void
target_detach (const char *args, int from_tty)
{
  // Breakpoint instructions left behind would stay in the process once it runs free, so they are
  // taken out while the target can still write its memory. With global breakpoints they are not
  // tied to this one process and are left alone. Having no architecture counts as not global.
  struct kezarch *arch = target_kezarch_if_any ();
  if (arch == nullptr || !kezarch_has_global_breakpoints (arch))
    remove_breakpoints_pid (inferior_ptid.pid);
  // Run control has to prepare while the process is still attached, so this precedes to_detach.
  run_control->detach_prepare ();
  current_target.to_detach (&current_target, args, from_tty);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_detach (%s, %d)\n", args, from_tty);
}

void
target_disconnect (const char *args, int from_tty)
{
  // Taking breakpoints out needs a target that still reaches the program's memory, so this comes
  // before the connection is given up. It is not limited to one pid as in target_detach.
  remove_inserted_breakpoints ();
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_disconnect (%s, %d)\n", args,
		   from_tty);
  current_target.to_disconnect (&current_target, args, from_tty);
}

void
target_kill (void)
{
  // Logged before the call, so that the line appears even if the kill raises an error.
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_kill ()\n");
  current_target.to_kill (&current_target);
}

void
target_load (const char *args, int from_tty)
{
  // Loading replaces target memory, so bytes cached before it would be stale.
  target_dcache_invalidate_current ();
  current_target.to_load (&current_target, args, from_tty);
}

void
target_mourn_inferior (void)
{
  current_target.to_mourn_inferior (&current_target);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_mourn_inferior ()\n");
  // Done once the target has finished mourning. BFD opens a file again when it is next read, so
  // open handles need not outlive the process.
  bfd_cache_close_all ();
}

static void
debug_print_signals (const char *what, int count, unsigned char *flags)
{
  // flags has one entry per signal number from 0 to count - 1; the non-zero ones are printed by
  // name.
  stream_printf (stdlog_stream, "%s (%d, {", what, count);
  for (int i = 0; i < count; i++)
    if (flags[i])
      stream_printf (stdlog_stream, " %s", signal_name (i));
  stream_printf (stdlog_stream, " })\n");
}

void
target_pass_signals (int count, unsigned char *flags)
{
  if (target_debug_level)
    debug_print_signals ("target_pass_signals", count, flags);
  current_target.to_pass_signals (&current_target, count, flags);
}

void
target_program_signals (int count, unsigned char *flags)
{
  if (target_debug_level)
    debug_print_signals ("target_program_signals", count, flags);
  current_target.to_program_signals (&current_target, count, flags);
}

int
target_follow_fork (int follow_child, int detach_fork)
{
  int retval = current_target.to_follow_fork (&current_target, follow_child,
					      detach_fork);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_follow_fork (%d, %d) = %d\n",
		   follow_child, detach_fork, retval);
  return retval;
}

int
target_core_of_thread (struct ptid ptid)
{
  int retval = current_target.to_core_of_thread (&current_target, ptid);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_core_of_thread (%d) = %d\n",
		   (int) ptid.pid, retval);
  return retval;
}

const char *
target_pid_to_str (int pid)
{
  return target_ptid_to_string (thread_id_from_pid (pid));
}

void
target_rcmd (const char *command, struct ui_file *stream)
{
  current_target.to_rcmd (&current_target, command, stream);
}

int
target_insert_mask_watchpoint (CORE_ADDR addr, CORE_ADDR mask, int rw)
{
  int ret = current_target.to_insert_mask_watchpoint (&current_target, addr,
						      mask, rw);
  if (target_debug_level)
    stream_printf (stdlog_stream,
		   "target_insert_mask_watchpoint (%s, %s, %d) = %d\n",
		   hex_text (addr), hex_text (mask), rw, ret);
  return ret;
}

int
target_remove_mask_watchpoint (CORE_ADDR addr, CORE_ADDR mask, int rw)
{
  int ret = current_target.to_remove_mask_watchpoint (&current_target, addr,
						      mask, rw);
  if (target_debug_level)
    stream_printf (stdlog_stream,
		   "target_remove_mask_watchpoint (%s, %s, %d) = %d\n",
		   hex_text (addr), hex_text (mask), rw, ret);
  return ret;
}

struct target_section_table *
target_get_section_table (struct target_vector *t)
{
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_get_section_table ()\n");
  // Asks the target it is given and not the view, so that memory_xfer_checked gets the sections as
  // seen from the target it is transferring through.
  return t->to_get_section_table (t);
}

int
target_search_memory (CORE_ADDR start, ULONGEST length,
		      const kez_byte *pattern, ULONGEST pattern_length,
		      CORE_ADDR *found)
{
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_search_memory (%s, ...)\n",
		   hex_text (start));
  // The result is handed on unchanged: when simple_search_memory does the work it is 1 for found,
  // 0 for not found and -1 when memory could not be read. found is meaningful only with 1.
  int found_p = current_target.to_search_memory (
    &current_target, start, length, pattern, pattern_length, found);
  if (target_debug_level)
    stream_printf (stdlog_stream, "  = %d\n", found_p);
  return found_p;
}

int
target_verify_memory (const kez_byte *data, CORE_ADDR addr, ULONGEST size)
{
  int retval
    = current_target.to_verify_memory (&current_target, data, addr, size);
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_verify_memory (%s, %s) = %d\n",
		   hex_text (addr), pulongest (size), retval);
  return retval;
}

int
target_supports_delete_record (void)
{
  // A target counts only with a method of its own. A forwarder leaves the question to the target
  // beneath, and complain is a default that merely raises an error.
  for (struct target_vector *t = current_target.beneath; t != nullptr;
       t = t->beneath)
    if (t->to_delete_record
	  != slot_bodies<&target_vector::to_delete_record>::forward
	&& t->to_delete_record
	     != slot_bodies<&target_vector::to_delete_record>::complain)
      return 1;
  return 0;
}

int
target_supports_disable_randomization (void)
{
  // The first slot that is not null decides, even when its answer is 0; targets further down are
  // then not asked.
  for (struct target_vector *t = &current_target; t != nullptr; t = t->beneath)
    if (t->to_supports_disable_randomization != nullptr)
      return t->to_supports_disable_randomization (t);
  return 0;
}

/* Run "info proc" with ARGS and WHAT on the first target of the stack that
   can (from the default run target when no process is on the stack); 0
   when none can.  */
int
target_info_proc (const char *args, int what)
{
  struct target_vector *t;
  // A view below process_stratum means that no process target is on the stack, so the default run
  // target is tried. Its null action keeps that quiet: with no single candidate t is null, the
  // loop is skipped and the result is 0.
  if (current_target.to_stratum >= process_stratum)
    t = current_target.beneath;
  else
    t = default_run_target (nullptr);
  for (; t != nullptr; t = t->beneath)
    if (t->to_info_proc != nullptr)
      {
	t->to_info_proc (t, args, what);
	if (target_debug_level)
	  stream_printf (stdlog_stream, "target_info_proc (\"%s\", %d)\n",
			 args, what);
	return 1;
      }
  return 0;
}

char *
target_get_osdata (const char *type)
{
  struct target_vector *t;
  // Unlike target_info_proc, this passes an action, so the lack of a single target to run raises
  // an error that names "get OS data". The string returned is the caller's to free.
  if (current_target.to_stratum >= process_stratum)
    t = current_target.beneath;
  else
    t = default_run_target ("get OS data");
  if (t == nullptr)
    return nullptr;
  return target_read_object_text (t, TARGET_OBJECT_OSDATA, type);
}

/* ------------------------------------------------------------------ */
/* Opening a target and mourning a process.  */

/* Kill INF's process, or detach from it when the target cannot run it;
   switches to INF's first thread.  An inferiors_iterate callback that
   always goes on.  */
static int
dispose_inferior (struct inferior *inf, void *)
{
  // An inferior without a process has nothing to kill or detach. Returning 0 makes the iteration
  // go on with the next one.
  if (inf->pid == 0)
    return 0;
  struct thread_record *thread = thread_first_of_pid (inf->pid);
  if (thread != nullptr)
    {
      // target_kill and target_detach act on the current inferior, so one of its threads is made
      // current first. The former selection is not restored.
      switch_to_thread (thread->ptid);
      if (target_has_execution_current ())
	target_kill ();
      else
	target_detach (nullptr, 0);
    }
  return 0;
}

void
target_reset_for_new_inferior (int)
{
  struct kezarch *arch = target_kezarch_if_any ();
  // With a global library list, the libraries, the target's memory regions and the description are
  // not tied to one process and are kept. Otherwise they are dropped with it, also when no
  // architecture is known.
  if (arch == nullptr || !kezarch_has_global_solist (arch))
    {
      solib_discard_all ();
      memory_regions_target_forget ();
      /* A description the target supplied goes with its process; one
	 read from a file named by the user stays for the next.  */
      if (tdesc_filename_current () == nullptr)
	tdesc_discard_current ();
    }
  agent_capabilities_forget ();
}

void
target_open_prepare (int from_tty)
{
  // Pressing return afterwards must not open the target a second time.
  command_no_repeat ();
  if (inferiors_any_live ())
    {
      // The question comes only for a command typed by the user while something executes; in other
      // cases the processes are disposed of without asking. A refusal raises the error before
      // anything has changed.
      if (from_tty && inferiors_any_executing ()
	  && !ask_user ("A program is being debugged already.  Kill it? "))
	raise_error ("Program not killed.");
      inferiors_iterate (dispose_inferior, nullptr);
    }
  // Targets at file_stratum and below stay, so a new process target can be pushed above them. This
  // follows the disposal of the processes, which still needs their target on the stack.
  pop_targets_above (file_stratum);
  target_reset_for_new_inferior (from_tty);
}

void
inferior_mourn_common (void)
{
  // The ptid is saved and inferior_ptid cleared first, so that the calls below do not take the
  // dead process for the current one. The saved value tells inferior_exit which pid has ended.
  struct ptid ptid = inferior_ptid;
  inferior_ptid = null_ptid;
  // The memory that held the breakpoint instructions went with the process, so the breakpoints are
  // marked as out and not removed one by one.
  run_control->mark_breakpoints_out ();
  if (!thread_id_equal (ptid, null_ptid))
    inferior_exit (ptid.pid);
  run_control->reset_breakpoints_for_inferior_start ();
  // Register values and the frames worked out from them describe a program that is gone. The frame
  // cache is reset last, when the other state that frames would be rebuilt from is up to date.
  invalidate_all_regcaches ();
  exec_file_refresh ();
  reinit_frame_cache ();
}

/* ------------------------------------------------------------------ */
/* Commands.  */

/* "info target": the symbol file, then each target above the dummy that
   has memory, top first, with the files it reads; the memory of those
   below a target that has all of it is not reached.  */
static void
info_target_command (char *, int)
{
  int has_all_mem = 0;
  struct objfile *symfile = symfile_objfile_of (current_program_space);
  if (symfile != nullptr)
    stdout_printf_paged ("Symbols from \"%s\".\n", objfile_name (symfile));
  for (struct target_vector *t = target_stack; t != nullptr; t = t->beneath)
    {
      if (!t->to_has_memory (t))
	continue;
      if ((int) t->to_stratum <= (int) dummy_stratum)
	continue;
      if (has_all_mem)
	stdout_printf_paged ("\tWhile running this, "
			     "KEZ does not access memory from...\n");
      stdout_printf_paged ("%s:\n", t->to_longname);
      t->to_files_info (t);
      // Kept for the next target printed, where it decides whether the note about memory that is
      // not accessed comes first. A process with all memory above an executable file thus puts the
      // note before the executable.
      has_all_mem = t->to_has_all_memory (t);
    }
}

static void
monitor_command (char *cmd, int)
{
  // The target's answer goes to stdtarg_stream and so stays apart from the debugger's own output.
  target_rcmd (cmd, stdtarg_stream);
}

static void
maintenance_print_target_stack (char *, int)
{
  stdout_printf_paged ("The current target stack is:\n");
  // The list runs from the top down and ends with the dummy, printed as "None (None)".
  for (struct target_vector *t = target_stack; t != nullptr; t = t->beneath)
    stdout_printf_paged ("  - %s (%s)\n", t->to_shortname, t->to_longname);
}

static void
show_target_debug (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  stream_printf (file, "Target debugging is %s.\n", value);
}

static void
show_trust_readonly (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf (file, "Mode for reading from readonly sections is %s.\n",
		 value);
}

static void
set_target_async_command (char *, int, struct cmd_list_element *)
{
  // The command has already stored the new value in target_async_permitted_1 when this runs. It is
  // put back before the error, so that "show" keeps reporting the value in force.
  if (inferiors_any_executing ())
    {
      target_async_permitted_1 = target_async_permitted;
      raise_error ("Cannot change this setting while the inferior is "
		   "running.");
    }
  target_async_permitted = target_async_permitted_1;
}

static void
show_target_async_command (struct ui_file *file, int,
			   struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Controlling the inferior in asynchronous mode is "
		 "%s.\n",
		 value);
}

static void
show_auto_connect_native_target (struct ui_file *file, int,
				 struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Whether KEZ may automatically connect to the "
		 "native target is %s.\n",
		 value);
}

void
observer_mode_update (void)
{
  // The mode is on when breakpoints, tracepoints and stops are forbidden, fast tracepoints are
  // allowed and non_stop is set. Allowing breakpoints, for example, switches it off. The
  // permissions to write memory and registers do not enter, and the message appears only when the
  // result changes.
  int value = !may_insert_breakpoints && !may_insert_tracepoints
	      && may_insert_fast_tracepoints && !may_stop && non_stop;
  if (value != observer_mode)
    stdout_printf ("Observer mode is now %s.\n", value ? "on" : "off");
  observer_mode = observer_mode_1 = value;
}

void
target_permissions_update (void)
{
  // For callers that changed the variables in force directly: the copies used by the commands are
  // brought into line first, and then the target is told.
  may_write_registers_1 = may_write_registers;
  may_write_memory_1 = may_write_memory;
  may_insert_breakpoints_1 = may_insert_breakpoints;
  may_insert_tracepoints_1 = may_insert_tracepoints;
  may_insert_fast_tracepoints_1 = may_insert_fast_tracepoints;
  may_stop_1 = may_stop;
  current_target.to_set_permissions (&current_target);
}

/* The permission rule of the "may-" settings.  */
static void
set_target_permissions (char *, int, struct cmd_list_element *)
{
  // With a live process the change is refused. All the copies go back to the values in force
  // before the error, since the command has already overwritten one of them.
  if (target_has_execution_current ())
    {
      may_write_registers_1 = may_write_registers;
      may_write_memory_1 = may_write_memory;
      may_insert_breakpoints_1 = may_insert_breakpoints;
      may_insert_tracepoints_1 = may_insert_tracepoints;
      may_insert_fast_tracepoints_1 = may_insert_fast_tracepoints;
      may_stop_1 = may_stop;
      raise_error ("Cannot change this setting while the inferior is "
		   "running.");
    }
  // may_write_memory is not copied here because its command has a handler of its own,
  // set_write_memory_permission, which accepts a change even while a process is live.
  may_write_registers = may_write_registers_1;
  may_insert_breakpoints = may_insert_breakpoints_1;
  may_insert_tracepoints = may_insert_tracepoints_1;
  may_insert_fast_tracepoints = may_insert_fast_tracepoints_1;
  may_stop = may_stop_1;
  observer_mode_update ();
}

static void
set_write_memory_permission (char *, int, struct cmd_list_element *)
{
  may_write_memory = may_write_memory_1;
  observer_mode_update ();
}

static void
install_permission (const char *name, int *var, const char *set_doc,
		    const char *show_doc, const char *help,
		    cmd_setshow_ftype *set_func)
{
  // var is one of the copies ending in _1 and not the variable in force, so set_func has to commit
  // or restore it.
  install_setshow_boolean_cmd (name, COMMAND_SUPPORT, var, set_doc, show_doc,
			       help, set_func, nullptr, &set_commands,
			       &show_commands);
}

/* Start-up: the dummy target at the bottom of the stack, and the target
   commands and settings.  */
/* Make the stack hold the dummy target alone, so that every target call
   has an answer.  */
static void
target_stack_reset (void)
{
  // The order matters: the dummy has to be filled before it becomes the stack, and the stack has
  // to be set before the rebuild, which reads the stratum and the names from it.
  init_dummy_target ();
  target_stack = &dummy_target;
  target_view_rebuild ();
}

/* Install the target commands and settings, making the stack hold the
   dummy target when it is empty.  */
void
targets_init (void)
{
  // target_stack_ops_install may have set up the stack already, and a second reset would lose
  // targets pushed since then.
  if (target_stack == nullptr)
    target_stack_reset ();

  static const char info_target_doc[]
    = "Names of targets and files being debugged.\n"
      "Shows the entire stack of targets currently in use "
      "(including the exec-file,\n"
      "core-file, and process, if any), as well as the symbol file name.";
  install_info_cmd ("target", info_target_command, info_target_doc);
  install_info_cmd ("files", info_target_command, info_target_doc);

  install_setshow_zuinteger_cmd (
    "target", COMMAND_MAINTENANCE, &target_debug_level,
    "Set target debugging.", "Show target debugging.",
    "When non-zero, target debugging is enabled.  "
    "Higher numbers are more\n"
    "verbose.  Changes do not take effect until "
    "the next \"run\" or \"target\"\n"
    "command.",
    nullptr, show_target_debug, &set_debug_commands, &show_debug_commands);

  install_setshow_boolean_cmd (
    "trust-readonly-sections", COMMAND_SUPPORT, &trust_readonly_sections,
    "Set mode for reading from readonly sections.",
    "Show mode for reading from readonly sections.",
    "When this mode is on, memory reads from "
    "readonly sections (such as .text)\n"
    "will be read from the object file instead of "
    "from the target.  This will\n"
    "result in significant performance improvement "
    "for remote targets.",
    nullptr, show_trust_readonly, &set_commands, &show_commands);

  install_top_cmd ("monitor", COMMAND_OBSCURE, monitor_command,
		   "Send a command to the remote monitor (remote targets "
		   "only).");

  install_cmd ("target-stack", COMMAND_MAINTENANCE,
	       maintenance_print_target_stack,
	       "Print the name of each layer of the internal target stack.",
	       &maintenance_print_commands);

  install_setshow_boolean_cmd (
    "target-async", COMMAND_MAINTENANCE, &target_async_permitted_1,
    "Set whether kez controls the inferior in "
    "asynchronous mode.",
    "Show whether kez controls the inferior in "
    "asynchronous mode.",
    "Tells kez whether to control the inferior in "
    "asynchronous mode.",
    set_target_async_command, show_target_async_command,
    &maintenance_set_commands, &maintenance_show_commands);

  // Written by the command without a handler. default_run_target reads it each time, so a change
  // counts from the next command that looks for a target to run.
  install_setshow_boolean_cmd (
    "auto-connect-native-target", COMMAND_SUPPORT, &auto_connect_native_target,
    "Set whether KEZ may automatically connect to "
    "the native target.",
    "Show whether KEZ may automatically connect to "
    "the native target.",
    "When on, and KEZ is not connected to a target "
    "yet, KEZ\n"
    "attempts \"run\" and other commands with the "
    "native target.",
    nullptr, show_auto_connect_native_target, &set_commands, &show_commands);

  install_permission ("may-write-registers", &may_write_registers_1,
		      "Set permission to write into registers.",
		      "Show permission to write into registers.",
		      "When this permission is on, KEZ may write into the "
		      "target's registers.\n"
		      "Otherwise, any sort of write attempt will result in an "
		      "error.",
		      set_target_permissions);
  install_permission ("may-write-memory", &may_write_memory_1,
		      "Set permission to write into target memory.",
		      "Show permission to write into target memory.",
		      "When this permission is on, KEZ may write into the "
		      "target's memory.\n"
		      "Otherwise, any sort of write attempt will result in an "
		      "error.",
		      set_write_memory_permission);
  install_permission (
    "may-insert-breakpoints", &may_insert_breakpoints_1,
    "Set permission to insert breakpoints in the target.",
    "Show permission to insert breakpoints in the target.",
    "When this permission is on, KEZ may insert breakpoints "
    "in the program.\n"
    "Otherwise, any sort of insertion attempt will result in "
    "an error.",
    set_target_permissions);
  install_permission (
    "may-insert-tracepoints", &may_insert_tracepoints_1,
    "Set permission to insert tracepoints in the target.",
    "Show permission to insert tracepoints in the target.",
    "When this permission is on, KEZ may insert tracepoints "
    "in the program.\n"
    "Otherwise, any sort of insertion attempt will result in "
    "an error.",
    set_target_permissions);
  install_permission (
    "may-insert-fast-tracepoints", &may_insert_fast_tracepoints_1,
    "Set permission to insert fast tracepoints in the "
    "target.",
    "Show permission to insert fast tracepoints in the "
    "target.",
    "When this permission is on, KEZ may insert fast "
    "tracepoints.\n"
    "Otherwise, any sort of insertion attempt will result in "
    "an error.",
    set_target_permissions);
  install_permission ("may-interrupt", &may_stop_1,
		      "Set permission to interrupt or signal the target.",
		      "Show permission to interrupt or signal the target.",
		      "When this permission is on, KEZ may interrupt/stop the "
		      "target's execution.\n"
		      "Otherwise, any attempt to interrupt or stop will be "
		      "ignored.",
		      set_target_permissions);
}

/* ------------------------------------------------------------------ */
/* Memory and object transfer.  */

int show_memory_breakpoints = 0;

static void
restore_show_memory_breakpoints (void *arg)
{
  // The old value travels in the cleanup's pointer argument, cast both ways through uintptr_t, so
  // nothing has to be allocated or freed for it.
  show_memory_breakpoints = (int) (uintptr_t) arg;
}

struct cleanup *
show_memory_breakpoints_set (int show)
{
  // The value is saved before it is overwritten, and the caller runs the returned cleanup to get
  // it back. Nested calls undone in reverse order each restore the value they found.
  struct cleanup *old
    = cleanup_push (restore_show_memory_breakpoints,
		    (void *) (uintptr_t) show_memory_breakpoints);
  show_memory_breakpoints = show;
  return old;
}

/* Offer a memory transfer to OPS and the targets beneath until one
   transfers some of it or one has all memory.  A write updates the data
   cache over the bytes it was given, dropping their lines when it
   failed.  */
enum target_xfer_status
raw_memory_xfer_partial (struct target_vector *ops, kez_byte *readbuf,
			 const kez_byte *writebuf, ULONGEST memaddr,
			 LONGEST len, ULONGEST *xfered_len)
{
  enum target_xfer_status res;
  do
    {
      // Each target is handed the same full request, and the one that answers sets *xfered_len.
      // That may be less than len, in which case the caller has to ask again for the rest.
      res = ops->to_xfer_partial (ops, TARGET_OBJECT_MEMORY, nullptr, readbuf,
				  writebuf, memaddr, len, xfered_len);
      // Unavailable ends the search just as success does. The target knows of the bytes but has no
      // contents for them, so one beneath must not answer in its place.
      if (res == TARGET_XFER_OK || res == TARGET_XFER_UNAVAILABLE)
	break;
      // A target with all memory has the last word: its failure is returned, and not hidden by
      // what a file beneath it holds at the same address.
      if (ops->to_has_all_memory (ops))
	break;
      ops = ops->beneath;
    }
  while (ops != nullptr);

  /* Keep the cache coherent with what was written.  */
  if (writebuf != nullptr && !thread_id_equal (inferior_ptid, null_ptid)
      && target_dcache_init_p ()
      && (stack_cache_enabled () || code_cache_enabled ()))
    {
      // After success only the bytes moved are updated: of a 100-byte write that transferred 60,
      // the cache is given 60. After a failure all 100 are passed.
      struct dcache *dcache = target_dcache_get ();
      /* A failed write may have changed any of the bytes it was given:
	 every line they touch is dropped.  */
      dcache_update (dcache, res, memaddr, writebuf,
		     res == TARGET_XFER_OK ? *xfered_len : (ULONGEST) len);
    }
  return res;
}

/* Whether ADDR lies in a read-only section of the target's section
   table.  */
static int
in_readonly_section (struct target_section_table *table, CORE_ADDR addr)
{
  if (table == nullptr)
    return 0;
  // The section bounds are half-open. An address in a writable section does not end the search, so
  // a read-only section further on that also covers it still counts.
  for (struct target_section *p = table->sections; p < table->sections_end;
       p++)
    if (addr >= p->addr && addr < p->endaddr
	&& (bfd_section_flags (p->the_bfd_section) & SEC_READONLY) != 0)
      return 1;
  return 0;
}

/* One transfer of memory of kind OBJECT, checked and routed: overlay load
   ranges and, with trust-readonly-sections, read-only sections are read
   from the files; the memory region's mode may refuse it and its end caps
   LEN; cacheable reads of a live process go through the data cache.  */
static enum target_xfer_status
memory_xfer_checked (struct target_vector *ops, enum target_object object,
		     kez_byte *readbuf, const kez_byte *writebuf,
		     ULONGEST memaddr, ULONGEST len, ULONGEST *xfered_len)
{
  if (readbuf != nullptr && overlay_debugging)
    {
      // A read in an overlay's load range is served from the file. The address is changed to the
      // mapped one to look it up in the section table, and the section's name tells apart overlays
      // that are mapped to the same place.
      struct obj_section *section = overlay_section_for_pc (memaddr);
      if (section != nullptr && pc_in_overlay_load_range (memaddr, section))
	{
	  struct target_section_table *table = target_get_section_table (ops);
	  const char *section_name
	    = bfd_section_name (section->the_bfd_section);
	  memaddr = overlay_address_to_mapped (memaddr, section);
	  // Without a table there is no file copy to read from. The read fails here and does not fall
	  // back to target memory.
	  if (table == nullptr)
	    return TARGET_XFER_E_IO;
	  return section_table_xfer_memory_partial (
	    readbuf, writebuf, memaddr, len, xfered_len, table->sections,
	    table->sections_end, section_name);
	}
    }

  if (readbuf != nullptr && trust_readonly_sections)
    {
      // Only memaddr is tested, so the first byte of the request decides that it goes to the file.
      struct target_section_table *table = target_get_section_table (ops);
      if (in_readonly_section (table, memaddr))
	return section_table_xfer_memory_partial (
	  readbuf, writebuf, memaddr, len, xfered_len, table->sections,
	  table->sections_end, nullptr);
    }

  struct mem_region *region = memory_region_at (memaddr);
  ULONGEST reg_len = len;
  // The request is cut at the end of the region, because the next one may have another mode. With
  // hi at 0x2000, 0x40 bytes asked for at 0x1ff0 become 0x10 and the caller comes back for the
  // rest. A hi of 0 means that there is no end to cut at.
  if (region->hi != 0 && memaddr + len > region->hi)
    reg_len = region->hi - memaddr;

  switch (region->attrib.mode)
    {
    case MEM_NONE:
      return TARGET_XFER_E_IO;
    case MEM_RO:
      if (writebuf != nullptr)
	return TARGET_XFER_E_IO;
      break;
    case MEM_WO:
      if (readbuf != nullptr)
	return TARGET_XFER_E_IO;
      break;
    case MEM_FLASH:
      // Raised as an error and not returned as a failed transfer, since flash has to be erased
      // before it is written. target_write_memory_blocks does that and writes through
      // TARGET_OBJECT_FLASH, which does not pass here.
      if (writebuf != nullptr)
	raise_error ("Writing to flash memory forbidden in this context");
      break;
    default:
      break;
    }

  // Only reads of a known process go through the cache, and only while current_traceframe_number
  // gives -1, so that the cache holds live memory alone. The region may allow caching for all
  // reads; otherwise a stack read needs stack caching on and a code read needs code caching on.
  if (readbuf != nullptr && !thread_id_equal (inferior_ptid, null_ptid)
      && inferior_pid_known (inferior_ptid.pid)
      && current_traceframe_number () == -1
      && (region->attrib.cache
	  || (stack_cache_enabled () && object == TARGET_OBJECT_STACK_MEMORY)
	  || (code_cache_enabled () && object == TARGET_OBJECT_CODE_MEMORY)))
    {
      struct dcache *dcache = target_dcache_get_or_init ();
      return dcache_xfer_memory (ops, dcache, memaddr, readbuf, reg_len,
				 xfered_len);
    }

  // Writes also come this way, with the length already cut to the region, and
  // raw_memory_xfer_partial brings the cache up to date for them.
  return raw_memory_xfer_partial (ops, readbuf, writebuf, memaddr, reg_len,
				  xfered_len);
}

/* Log one transfer to stdlog with the bytes moved; below debug level 2
   only those up to the next 16-byte boundary of the buffer.  */
static void
debug_print_xfer (struct target_vector *ops, enum target_object object,
		  const char *annex, kez_byte *readbuf,
		  const kez_byte *writebuf, ULONGEST offset, ULONGEST len,
		  enum target_xfer_status retval, ULONGEST xfered)
{
  // Whichever buffer was given is shown. A request with neither logs its result but no bytes.
  const kez_byte *data = readbuf != nullptr ? readbuf : writebuf;
  stream_printf (
    stdlog_stream, "%s:target_xfer_partial (%d, %s, %s, %s, %s, %s) = %d, %s",
    ops->to_shortname, (int) object, annex != nullptr ? annex : "(null)",
    hex_pointer_text (readbuf), hex_pointer_text (writebuf), hex_text (offset),
    pulongest (len), (int) retval, pulongest (xfered));
  if (retval == TARGET_XFER_OK && data != nullptr)
    {
      stream_puts (", bytes =", stdlog_stream);
      for (ULONGEST i = 0; i < xfered; i++)
	{
	  // The line breaks follow the address of the buffer and not the index. With a buffer that
	  // starts 4 bytes before a 16-byte boundary, level 1 prints 4 bytes and then " ...", while
	  // level 2 goes on in a new line.
	  if ((((uintptr_t) &data[i]) & 0xf) == 0)
	    {
	      if (target_debug_level < 2 && i > 0)
		{
		  stream_puts (" ...", stdlog_stream);
		  break;
		}
	      stream_puts ("\n", stdlog_stream);
	    }
	  stream_printf (stdlog_stream, " %02x", data[i] & 0xff);
	}
    }
  stream_puts ("\n", stdlog_stream);
}

/* Transfer at most LEN bytes of OBJECT at OFFSET through TARGET (the view
   meaning its top); *XFERED_LEN is positive for OK and unavailable.  Memory
   reads show what inserted breakpoints cover unless show_memory_breakpoints;
   writes (4096 bytes at most, an error when not allowed) keep them in.  */
enum target_xfer_status
target_xfer_partial (struct target_vector *target, enum target_object object,
		     const char *annex, kez_byte *readbuf,
		     const kez_byte *writebuf, ULONGEST offset, ULONGEST len,
		     ULONGEST *xfered_len)
{
  enum target_xfer_status retval;

  /* The merged view stands for the whole stack: start at its top.  */
  if (target == &current_target)
    target = current_target.beneath;
  kez_assert (target->to_xfer_partial != NULL);
  // Tested before the permission, so an empty write is end-of-object and not an error. It also
  // keeps the assertion at the end true, as a request for nothing could not move any bytes.
  if (len == 0)
    return TARGET_XFER_EOF;
  // The object has not been looked at yet, so this permission covers writes to every kind of
  // object and not just to memory.
  if (writebuf != nullptr && !may_write_memory)
    raise_error ("Writing to memory is not allowed (addr %s, len %s)",
		 hex_text (offset), pulongest (len));
  *xfered_len = 0;

  // TARGET_OBJECT_RAW_MEMORY is left out on purpose of this test: it goes past the breakpoint
  // handling, the region checks and cached reads, and straight to the targets.
  if (object == TARGET_OBJECT_MEMORY || object == TARGET_OBJECT_STACK_MEMORY
      || object == TARGET_OBJECT_CODE_MEMORY)
    {
      if (readbuf != nullptr)
	{
	  retval = memory_xfer_checked (target, object, readbuf, nullptr,
					offset, len, xfered_len);
	  // The original bytes replace the breakpoint instructions after the transfer, and over
	  // *xfered_len bytes only, because the rest of readbuf has not been filled.
	  if (retval == TARGET_XFER_OK && !show_memory_breakpoints)
	    breakpoint_shadow_transfer (readbuf, nullptr, nullptr, offset,
					*xfered_len);
	}
      else
	{
	  /* A scratch copy into which inserted breakpoint instructions are
	     put back.  */
	  ULONGEST scratch_len = len < 4096 ? len : 4096;
	  // The caller's buffer is const, so the breakpoint instructions go into a copy, and that copy
	  // is what gets written. A write of 10000 bytes moves at most 4096 in one call and the caller
	  // repeats it for the rest.
	  std::vector<kez_byte> scratch (writebuf, writebuf + scratch_len);
	  breakpoint_shadow_transfer (nullptr, scratch.data (), writebuf,
				      offset, scratch_len);
	  retval
	    = memory_xfer_checked (target, object, nullptr, scratch.data (),
				   offset, scratch_len, xfered_len);
	}
    }
  else if (object == TARGET_OBJECT_RAW_MEMORY)
    retval = raw_memory_xfer_partial (target, readbuf, writebuf, offset, len,
				      xfered_len);
  else
    retval = target->to_xfer_partial (target, object, annex, readbuf, writebuf,
				      offset, len, xfered_len);

  if (target_debug_level)
    debug_print_xfer (target, object, annex, readbuf, writebuf, offset, len,
		      retval, *xfered_len);

  // Callers that loop until the end, such as target_read_alloc_1, would not finish if a transfer
  // could succeed without moving anything.
  if (retval == TARGET_XFER_OK || retval == TARGET_XFER_UNAVAILABLE)
    kez_assert (*xfered_len > 0);
  return retval;
}

/* Read the whole of OBJECT (not memory) into a new buffer with PADDING
   bytes spare at its end; *BUF_P is the caller's to free, null when the
   object is empty.  Returns its length, or -1 on an error (nothing kept).
   A quit frees the buffer.  */
LONGEST
target_read_alloc_1 (struct target_vector *ops, enum target_object object,
		     const char *annex, kez_byte **buf_p, int padding)
{
  // The loop below ends at the end of the object, on an error or on a quit, so it is meant for
  // objects that have an end.
  kez_assert (object != TARGET_OBJECT_MEMORY);
  size_t buf_alloc = 4096;
  size_t buf_pos = 0;
  kez_byte *buf = (kez_byte *) mem_alloc_checked (buf_alloc);
  while (1)
    {
      ULONGEST xfered_len = 0;
      enum target_xfer_status status;
      try
	{
	  // Each request covers the free part of the buffer less the padding, so the target cannot
	  // fill the bytes that the caller has reserved at the end.
	  status = target_xfer_partial (
	    ops, object, annex, buf + buf_pos, nullptr, buf_pos,
	    buf_alloc - buf_pos - padding, &xfered_len);
	}
      catch (...)
	{
	  // No cleanup guards the buffer, so it is freed here before the error goes on to the caller.
	  mem_free (buf);
	  throw;
	}
      if (status == TARGET_XFER_EOF)
	{
	  // An empty object gives length 0 and a null *buf_p, and there is nothing for the caller to
	  // free. After a result of -1, *buf_p has not been written.
	  if (buf_pos == 0)
	    {
	      mem_free (buf);
	      *buf_p = nullptr;
	    }
	  else
	    *buf_p = buf;
	  return buf_pos;
	}
      else if (status != TARGET_XFER_OK)
	{
	  mem_free (buf);
	  return -1;
	}
      buf_pos += xfered_len;
      // Keeps at least half of the buffer free: 3000 bytes in 4096 make it grow to 8192, 2000 do
      // not. One doubling is enough because buf_pos is at most the old size. With a small padding
      // the next request is therefore not empty, which would look like the end of the object.
      if (buf_alloc < buf_pos * 2)
	{
	  buf_alloc *= 2;
	  buf = (kez_byte *) mem_realloc_checked (buf, buf_alloc);
	}
      // Checked after each piece, so that a long transfer can be interrupted.
      if (quit_requested ())
	{
	  mem_free (buf);
	  raise_quit ();
	}
    }
}

LONGEST
target_read_alloc (struct target_vector *ops, enum target_object object,
		   const char *annex, kez_byte **buf_p)
{
  return target_read_alloc_1 (ops, object, annex, buf_p, 0);
}

/* The whole of OBJECT as a NUL-terminated string the caller frees, "" when
   empty, null on an error; a warning when the object holds a NUL.  */
char *
target_read_object_text (struct target_vector *ops, enum target_object object,
			 const char *annex)
{
  kez_byte *buffer = nullptr;
  // The padding of 1 leaves room for the terminator written below, even when the object fills the
  // buffer.
  LONGEST transferred = target_read_alloc_1 (ops, object, annex, &buffer, 1);
  if (transferred < 0)
    return nullptr;
  // The buffer is null in this case, so a new empty string is made that the caller can free like
  // any other result.
  if (transferred == 0)
    return mem_strdup ("");
  buffer[transferred] = 0;
  // Looks at the transferred bytes only and not at the terminator just added. The buffer is
  // returned whole, but string functions will see it end at the first NUL.
  if (memchr (buffer, 0, transferred) != nullptr)
    emit_warning ("target object %d, annex %s, contained unexpected null "
		  "characters",
		  (int) object, annex != nullptr ? annex : "(none)");
  return (char *) buffer;
}

/* The memory-read-result vector.  */
static void
memory_read_result_push (struct memory_read_result_vector *v, ULONGEST begin,
			 ULONGEST end, kez_byte *data)
{
  if (v->count == v->allocated)
    {
      // The room goes 4, 8, 16 and so on. read_memory_robust starts with a zeroed vector, so the
      // first push makes the array.
      v->allocated = v->allocated == 0 ? 4 : v->allocated * 2;
      v->items = (struct memory_read_result *) mem_realloc_checked (
	v->items, v->allocated * sizeof *v->items);
    }
  v->items[v->count].begin = begin;
  v->items[v->count].end = end;
  // The vector takes over data as it is, and memory_read_results_free releases it.
  v->items[v->count].data = data;
  v->count++;
}

void
memory_read_results_free (struct memory_read_result_vector *v)
{
  if (v == nullptr)
    return;
  // The bytes of each item are a block of their own and have to go before the array that points to
  // them.
  for (size_t i = 0; i < v->count; i++)
    mem_free (v->items[i].data);
  mem_free (v->items);
  mem_free (v);
}

/* Memory is read a chunk at a time, so that what is kept for a request
   grows with what the target gave, never with the length asked for.  */
static const ULONGEST robust_read_chunk = 64 * 1024;

/* Push the LENGTH bytes at DATA, read from BEGIN, on RESULT.  */
static void
memory_read_result_push_copy (struct memory_read_result_vector *result,
			      ULONGEST begin, const kez_byte *data,
			      ULONGEST length)
{
  // The copy has exactly the length needed and comes from the allocator that mem_free serves, so
  // the vector the bytes were gathered in can go out of scope.
  kez_byte *copy = (kez_byte *) mem_alloc_checked (length);
  memcpy (copy, data, length);
  memory_read_result_push (result, begin, begin + length, copy);
}

/* Find one readable sub-range of [BEGIN, END), which does not read
   whole: the readable start (or, when the first byte does not read, the
   readable end), its boundary found a chunk at a time and then by
   halving inside the chunk that fails; store it in RESULT.  */
static void
read_whatever_is_readable (struct target_vector *ops, ULONGEST begin,
			   ULONGEST end,
			   struct memory_read_result_vector *result)
{
  kez_byte byte;
  int forward;
  // One byte at each end decides the direction, with the start preferred. When neither reads, the
  // range is given up, even if bytes in its middle could be read.
  if (target_read_whole (ops, TARGET_OBJECT_MEMORY, nullptr, &byte, begin, 1)
      == 1)
    forward = 1;
  else if (target_read_whole (ops, TARGET_OBJECT_MEMORY, nullptr, &byte,
			      end - 1, 1)
	   == 1)
    forward = 0;
  else
    return;

  /* The readable part is [BEGIN, current_begin) going forward and
     [current_end, END) going backward; its boundary lies in
     [current_begin, current_end).  */
  std::vector<kez_byte> chunk (std::min (robust_read_chunk, end - begin));
  if (forward)
    {
      // The byte probed above is the first of the data, which is why the reading goes on from
      // begin + 1.
      std::vector<kez_byte> data (1, byte);
      ULONGEST current_begin = begin + 1;
      while (current_begin < end)
	{
	  ULONGEST n = std::min (robust_read_chunk, end - current_begin);
	  if (target_read_whole (ops, TARGET_OBJECT_MEMORY, nullptr,
				 chunk.data (), current_begin, n)
	      != (LONGEST) n)
	    break;
	  data.insert (data.end (), chunk.begin (), chunk.begin () + n);
	  current_begin += n;
	}
      // When a chunk has failed, the byte that does not read lies before current_end. When the
      // loop ran to the end instead, both marks are equal and the halving is skipped.
      ULONGEST current_end = std::min (end, current_begin + robust_read_chunk);
      // Suppose 100000 bytes of 200000 can be read. The chunks stop at offset 65537, with
      // current_end at 131073. The half up to 98305 reads and the one up to 114689 fails, and so
      // on, until the marks are 1 apart and current_begin is 100000, the first byte that does not
      // read.
      while (current_end - current_begin > 1)
	{
	  ULONGEST middle = current_begin + (current_end - current_begin) / 2;
	  ULONGEST n = middle - current_begin;
	  if (target_read_whole (ops, TARGET_OBJECT_MEMORY, nullptr,
				 chunk.data (), current_begin, n)
	      == (LONGEST) n)
	    {
	      /* This half reads: the boundary is in the other half.  */
	      data.insert (data.end (), chunk.begin (), chunk.begin () + n);
	      current_begin = middle;
	    }
	  else
	    current_end = middle;
	}
      memory_read_result_push_copy (result, begin, data.data (), data.size ());
    }
  else
    {
      /* The chunks read backward, nearest the end first.  */
      std::vector<std::vector<kez_byte>> pieces{ { byte } };
      // The last byte is already in pieces, so the reading goes backward from just before it.
      ULONGEST current_end = end - 1;
      while (current_end > begin)
	{
	  ULONGEST n = std::min (robust_read_chunk, current_end - begin);
	  if (target_read_whole (ops, TARGET_OBJECT_MEMORY, nullptr,
				 chunk.data (), current_end - n, n)
	      != (LONGEST) n)
	    break;
	  pieces.emplace_back (chunk.begin (), chunk.begin () + n);
	  current_end -= n;
	}
      ULONGEST current_begin
	= current_end - std::min (robust_read_chunk, current_end - begin);
      // The mirror of the forward halving: everything from current_end up reads, and the upper
      // half of the gap is tried each time. When the marks are 1 apart, current_end is where the
      // readable tail begins.
      while (current_end - current_begin > 1)
	{
	  ULONGEST middle = current_begin + (current_end - current_begin) / 2;
	  ULONGEST n = current_end - middle;
	  if (target_read_whole (ops, TARGET_OBJECT_MEMORY, nullptr,
				 chunk.data (), middle, n)
	      == (LONGEST) n)
	    {
	      /* This half reads: the boundary is in the other half.  */
	      pieces.emplace_back (chunk.begin (), chunk.begin () + n);
	      current_end = middle;
	    }
	  else
	    current_begin = middle;
	}
      std::vector<kez_byte> data;
      // The pieces were gathered from the end backward, so walking them in reverse puts the bytes
      // in address order.
      for (auto piece = pieces.rbegin (); piece != pieces.rend (); ++piece)
	data.insert (data.end (), piece->begin (), piece->end ());
      memory_read_result_push_copy (result, current_end, data.data (),
				    data.size ());
    }
}

/* The readable ranges of memory in [OFFSET, OFFSET + LEN) with their
   bytes, in a new vector freed with memory_read_results_free.  Regions
   that cannot be read are skipped; of a range that fails, only a readable
   part at its start or end is kept.  */
struct memory_read_result_vector *
read_memory_robust (struct target_vector *ops, ULONGEST offset, LONGEST len)
{
  struct memory_read_result_vector *result
    = (struct memory_read_result_vector *) mem_zalloc_checked (sizeof *result);
  LONGEST xfered_total = 0;
  while (xfered_total < len)
    {
      struct mem_region *region = memory_region_at (offset + xfered_total);
      kez_assert (region);
      LONGEST region_len;
      // A hi of 0 stands for a region without an end, so it is taken to cover the rest of the
      // request.
      if (region->hi == 0)
	region_len = len - xfered_total;
      else
	region_len = region->hi - (offset + xfered_total);

      if (region->attrib.mode == MEM_NONE || region->attrib.mode == MEM_WO)
	{
	  // This may step beyond len when the region is longer than the request, and the loop then
	  // ends.
	  xfered_total += region_len;
	  continue;
	}
      LONGEST to_read
	= region_len < len - xfered_total ? region_len : len - xfered_total;
      /* Read TO_READ bytes a chunk at a time: all of them, or those up to
	 the end of the memory, or -1 when some do not read.  */
      std::vector<kez_byte> buffer;
      LONGEST xfered_partial = 0;
      while (xfered_partial < to_read)
	{
	  LONGEST n
	    = std::min ((LONGEST) robust_read_chunk, to_read - xfered_partial);
	  buffer.resize (xfered_partial + n);
	  LONGEST got
	    = target_read_whole (ops, TARGET_OBJECT_MEMORY, nullptr,
				 buffer.data () + xfered_partial,
				 offset + xfered_total + xfered_partial, n);
	  if (got < 0)
	    {
	      // One failed chunk gives up everything read of this range so far.
	      // read_whatever_is_readable then starts afresh and finds the boundary to the byte.
	      xfered_partial = -1;
	      break;
	    }
	  xfered_partial += got;
	  // A short read marks the end of what can be read here. The bytes that came are kept, and the
	  // outer loop goes on right behind them.
	  if (got < n)
	    break;
	}
      if (xfered_partial <= 0)
	{
	  read_whatever_is_readable (ops, offset + xfered_total,
				     offset + xfered_total + to_read, result);
	  // Moves past the whole range even when nothing in it was kept, so the outer loop makes
	  // progress on memory that cannot be read.
	  xfered_total += to_read;
	}
      else
	{
	  memory_read_result_push_copy (result, offset + xfered_total,
					buffer.data (), xfered_partial);
	  xfered_total += xfered_partial;
	}
      QUIT;
    }
  return result;
}

#define SEARCH_CHUNK_SIZE 16000

/* Look for PATTERN in SEARCH_SPACE_LEN bytes of memory from START_ADDR,
   read a chunk at a time: 1 with *FOUND_ADDRP its first place, 0 when it
   is not there, -1 with a warning when memory cannot be read.  */
int
simple_search_memory (struct target_vector *ops, CORE_ADDR start_addr,
		      ULONGEST search_space_len, const kez_byte *pattern,
		      ULONGEST pattern_len, CORE_ADDR *found_addrp)
{
  const unsigned chunk_size = SEARCH_CHUNK_SIZE;
  // The extra pattern_len - 1 bytes let a match that begins at the end of a chunk be seen whole.
  // For a 4-byte pattern the buffer is 16003 bytes, which covers all 16000 starting places of the
  // chunk.
  ULONGEST search_buf_size = chunk_size + pattern_len - 1;
  if (search_space_len < search_buf_size)
    search_buf_size = search_space_len;
  kez_byte *search_buf = (kez_byte *) malloc (search_buf_size);
  if (search_buf == nullptr)
    raise_error ("Unable to allocate memory to perform the search.");
  // The buffer comes from malloc and so goes back with free. The cleanup also releases it when a
  // read raises an error.
  struct cleanup *old = cleanup_push (free, search_buf);

  // The first fill must succeed in full, so a space that can be read only in part gives -1 even if
  // the readable bytes hold a match.
  if (target_read_whole (ops, TARGET_OBJECT_MEMORY, nullptr, search_buf,
			 start_addr, search_buf_size)
      != (LONGEST) search_buf_size)
    {
      emit_warning ("Unable to access %s bytes of target memory at %s, "
		    "halting search.",
		    pulongest (search_buf_size), hex_text (start_addr));
      cleanup_run_to (old);
      return -1;
    }

  while (search_space_len >= pattern_len)
    {
      // The last round may have fewer valid bytes than the buffer is long, and bytes left over
      // from the round before must not match.
      unsigned nr_search_bytes = search_space_len < search_buf_size
				   ? search_space_len
				   : search_buf_size;
      kez_byte *found_ptr = (kez_byte *) memmem (search_buf, nr_search_bytes,
						 pattern, pattern_len);
      if (found_ptr != nullptr)
	{
	  *found_addrp = start_addr + (found_ptr - search_buf);
	  cleanup_run_to (old);
	  return 1;
	}

      // One chunk of starting places is done. Of 20000 bytes searched for a 4-byte pattern, 4000
      // remain: the 3 bytes kept from the buffer and 3997 to be read from start_addr + 16003.
      if (search_space_len >= chunk_size)
	search_space_len -= chunk_size;
      else
	search_space_len = 0;

      if (search_space_len >= pattern_len)
	{
	  unsigned keep_len = search_buf_size - chunk_size;
	  CORE_ADDR read_addr = start_addr + chunk_size + keep_len;
	  // Another round happens only if at least chunk_size + pattern_len bytes were left, so the
	  // buffer was not cut down to a smaller space and the tail is exactly pattern_len - 1 bytes.
	  kez_assert (keep_len == pattern_len - 1);
	  // The tail moves to the front and the new bytes go behind it. With start_addr advanced by
	  // one chunk below, the start of the buffer corresponds to start_addr again.
	  memcpy (search_buf, search_buf + chunk_size, keep_len);
	  unsigned nr_to_read = search_space_len - keep_len < chunk_size
				  ? search_space_len - keep_len
				  : chunk_size;
	  if (target_read_whole (ops, TARGET_OBJECT_MEMORY, nullptr,
				 search_buf + keep_len, read_addr, nr_to_read)
	      != nr_to_read)
	    {
	      emit_warning ("Unable to access %s bytes of target memory at "
			    "%s, halting search.",
			    pulongest (nr_to_read), hex_text (read_addr));
	      cleanup_run_to (old);
	      return -1;
	    }
	  start_addr += chunk_size;
	}
    }
  cleanup_run_to (old);
  return 0;
}

/* Whether the SIZE bytes at MEMADDR in target memory are DATA; 0 also when
   they cannot be read.  */
int
default_verify_memory (struct target_vector *, const kez_byte *data,
		       CORE_ADDR memaddr, ULONGEST size)
{
  kez_byte buf[1024];
  ULONGEST done = 0;
  while (done < size)
    {
      // Works in pieces of up to 1024 bytes: 2500 bytes are compared as 1024, 1024 and 452. The
      // first difference ends the work without reading the rest.
      ULONGEST piece = size - done < sizeof buf ? size - done : sizeof buf;
      if (target_read_whole (current_target.beneath, TARGET_OBJECT_MEMORY,
			     nullptr, buf, memaddr + done, piece)
	  != (LONGEST) piece)
	return 0;
      if (memcmp (buf, data + done, piece) != 0)
	return 0;
      done += piece;
      QUIT;
    }
  return 1;
}

/* The memory map the targets give, sorted and numbered, for the caller to
   free with mem_region_vector_free; null when none, or with a warning
   when regions overlap.  */
struct mem_region_vector *
target_memory_map (void)
{
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_memory_map ()\n");
  struct mem_region_vector *result
    = current_target.to_memory_map (&current_target);
  if (result == nullptr)
    return nullptr;
  if (!mem_region_vector_sort_and_number (result))
    {
      emit_warning ("Overlapping regions in memory map: ignoring");
      // The map belongs to this function once the target has returned it, so a map that is turned
      // down has to be freed here.
      mem_region_vector_free (result);
      return nullptr;
    }
  return result;
}

void
target_flash_erase (ULONGEST address, LONGEST length)
{
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_flash_erase (%s, %s)\n",
		   hex_text (address), plongest (length));
  current_target.to_flash_erase (&current_target, address, length);
}

void
target_flash_done (void)
{
  if (target_debug_level)
    stream_printf (stdlog_stream, "target_flash_done\n");
  // Tells the targets that the erases and writes of one batch are complete, so it has to follow
  // the last flash write.
  current_target.to_flash_done (&current_target);
}

/* ------------------------------------------------------------------ */
/* Memory maps delivered by targets.  */

/* Sort V's regions by start and number them in that order; 0 when two
   overlap (a region whose hi is 0 reaches the end of the address space).  */
int
mem_region_vector_sort_and_number (struct mem_region_vector *v)
{
  // Once the regions are sorted by start, comparing each one with its neighbour is enough to find
  // an overlap.
  std::sort (v->regions, v->regions + v->count,
	     [] (const struct mem_region &a, const struct mem_region &b) {
	       return a.lo < b.lo;
	     });
  for (int i = 0; i < v->count; i++)
    {
      v->regions[i].number = i;
      // Regions may touch. After one from 0 to 0x1000, a region that starts at 0x1000 passes and
      // one that starts at 0x0800 fails. The regions after the failing one are then left
      // unnumbered, so the map must not be used.
      if (i > 0 && v->regions[i - 1].hi != 0
	  && v->regions[i].lo < v->regions[i - 1].hi)
	return 0;
      // A region that reaches the end of the address space leaves no room for one that starts
      // after it.
      if (i > 0 && v->regions[i - 1].hi == 0)
	return 0;
    }
  return 1;
}

void
mem_region_vector_free (struct mem_region_vector *v)
{
  if (v == nullptr)
    return;
  mem_free (v->regions);
  mem_free (v);
}

/* The target stack's answers to the layers below it.  */
static const struct current_target_ops target_stack_answers = {
  .xfer_partial = target_xfer_partial,
  .read_object_text = target_read_object_text,
  .add_target_sections = add_target_sections,
  .remove_target_sections = remove_target_sections,
  .auxv_search = target_auxv_search,
};

void
target_stack_ops_install (void)
{
  // Both pointers are set whether or not a stack exists yet. The dummy is put in place only when
  // the stack is empty, as in targets_init, so the two functions can run in either order.
  target_stack_ops = &target_stack_answers;
  target_current_object = &current_target;
  if (target_stack == nullptr)
    target_stack_reset ();
}
