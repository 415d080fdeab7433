/* Calling functions of the program from expressions, and popping the
   dummy frames those calls leave on the program's stack.  */

#include "defs.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <utility>

#include "arch-utils.h"
#include "block.h"
#include "breakpoint.h"
#include "cleanups.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"
#include "common/thread-identity.h"
#include "corefile.h"
#include "cp-abi.h"
#include "dummy-frame.h"
#include "elfread.h"
#include "exceptions.h"
#include "frame.h"
#include "inferior.h"
#include "kez_bfd.h"
#include "infrun.h"
#include "init.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "regcache.h"
#include "symtab.h"
#include "target.h"
#include "thread.h"
#include "tracepoint.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"

/* Settings.  */
static int coerce_float_to_double = 1;
// Read once a signal has stopped the call. Zero leaves the program where the signal arrived, with
// the dummy frame still on its stack.
static int unwind_on_signal = 0;
// Copied into the terminate guard when a call starts, so changing the setting during a call does
// not alter what that call cleans up.
static int unwind_on_terminating_exception = 1;

/* ------------------------------------------------------------------ */
/* Saved run-control state.  */

struct call_control_snapshot
{
  // A whole copy, so it also carries the step-resume and exception-resume breakpoints and the stop
  // chain. The snapshot owns those three until it is restored or discarded.
  struct thread_run_control control;
  CORE_ADDR step_range_start;
  CORE_ADDR step_range_end;
  int stop_soon;
  int call_dummy_stop;
  int random_signal_stop;
  // Kept as an identity and not as a frame pointer, because the frame has to be looked up afresh
  // after the program has run.
  struct frame_id selected_frame;
};

// Only marks the breakpoint, which then goes away at the next stop. A null pointer is accepted,
// since a thread often has no such breakpoint.
static void
mark_for_deletion (struct breakpoint *b)
{
  if (b != nullptr)
    b->disposition = disp_del_at_next_stop;
}

// Takes the run-control state of the current thread and detaches it from the thread. The result
// must be handed to exactly one of call_control_snapshot_restore or call_control_snapshot_discard,
// and both free it.
struct call_control_snapshot *
call_control_snapshot_save (void)
{
  struct thread_record *tp = inferior_thread ();
  struct thread_run_control *tc = thread_control (tp);
  struct call_control_snapshot *s = new call_control_snapshot;
  s->control = *tc;
  s->step_range_start = tp->step_range_start;
  s->step_range_end = tp->step_range_end;
  s->stop_soon = inferior_current ()->stop_soon;
  s->call_dummy_stop = infrun_call_dummy_stop ();
  s->random_signal_stop = infrun_random_signal_stop ();
  s->selected_frame = get_frame_id (get_selected_frame (nullptr));
  /* The thread works without the step breakpoints and on a fresh stop
     chain while the call runs; the snapshot keeps the originals.  */
  tc->step_resume_breakpoint = nullptr;
  // Without clearing these pointers the thread and the snapshot would share them, and a later
  // restore would mark for deletion the very breakpoints it is about to put back.
  tc->exception_resume_breakpoint = nullptr;
  tc->stop_chain = nullptr;
  return s;
}

// For when the state before the call is not coming back: the saved breakpoints and stop chain are
// released and the thread keeps what it has now. It does not touch the current thread, so it can
// also be used after the program has exited.
void
call_control_snapshot_discard (struct call_control_snapshot *s)
{
  mark_for_deletion (s->control.step_resume_breakpoint);
  mark_for_deletion (s->control.exception_resume_breakpoint);
  free_bpstat_chain (&s->control.stop_chain);
  delete s;
}

// The reverse of the save, on the thread that is current now. What the thread gathered during the
// call is released first, because the assignment of the saved control block overwrites the
// pointers to it.
void
call_control_snapshot_restore (struct call_control_snapshot *s)
{
  struct thread_record *tp = inferior_thread ();
  struct thread_run_control *tc = thread_control (tp);
  mark_for_deletion (tc->step_resume_breakpoint);
  mark_for_deletion (tc->exception_resume_breakpoint);
  free_bpstat_chain (&tc->stop_chain);
  *tc = s->control;
  tp->step_range_start = s->step_range_start;
  tp->step_range_end = s->step_range_end;
  inferior_current ()->stop_soon = s->stop_soon;
  infrun_call_state_set (s->call_dummy_stop, s->random_signal_stop);
  // With no stack there is no frame to select, and the rest of the state has already been restored
  // by this point.
  if (target_any_has_stack ())
    {
      struct frame_id id = s->selected_frame;
      struct exception_record rec;
      // Looking up the frame may raise an error, for instance on unreadable memory. It is caught
      // here so that the restore still completes and S is freed; a frame that is merely not found
      // gives a warning and the current frame instead.
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [id] () {
	struct stack_frame *frame = frame_find_by_ident (id);
	if (frame == nullptr)
	  {
	    emit_warning ("Unable to restore previously selected frame.");
	    frame = frame_current ();
	  }
	frame_select (frame);
      });
      if (rec.reason != 0)
	{
	  exception_fprintf (stderr_stream, rec,
			     "Unable to restore previously selected "
			     "frame:\n");
	  frame_select (frame_current ());
	}
    }
  delete s;
}

// Saves what a stop left behind: signal, stop pc and registers. call_control_snapshot_save holds
// the run-control half, and a call needs both.
struct call_stop_snapshot *
call_stop_snapshot_save (void)
{
  struct thread_run_control *tc = thread_control (inferior_thread ());
  struct call_stop_snapshot *s = new call_stop_snapshot;
  s->thread_signal = tc->thread_signal;
  // Cleared so that the called function does not start with the signal the thread had stopped for;
  // the restore puts it back.
  tc->thread_signal = 0;
  s->stop_pc = stop_pc;
  // A clone, because the live register cache changes as soon as the call's arguments are set up.
  s->registers = regcache_clone (current_thread_regcache ());
  return s;
}

// Writes the saved state back and frees S, so the pointer must not be used afterwards.
void
call_stop_snapshot_restore (struct call_stop_snapshot *s)
{
  // Without a selected thread there is no control block to hold the signal.
  if (!thread_id_equal (inferior_ptid, null_ptid))
    thread_control (inferior_thread ())->thread_signal = s->thread_signal;
  stop_pc = s->stop_pc;
  // Registers can be written only while a process is there to take them; otherwise the copy is
  // just dropped.
  if (target_has_execution_current ())
    regcache_cpy (current_thread_regcache (), s->registers);
  call_stop_snapshot_discard (s);
}

/* ------------------------------------------------------------------ */
/* Popping dummy frames.  */

void
dummy_frame_pop (struct frame_id id)
{
  // The snapshot found here is the one call_function_in_program handed over through
  // dummy_frame_add. The registers go to the current thread, so the caller must have selected the
  // thread that made the call.
  call_stop_snapshot_restore (dummy_frame_caller (id));
  // The restore has just freed the snapshot, so the dummy frame's record is told before anything
  // else can look at it.
  dummy_frame_caller_restored (id);

  /* The breakpoint of the call and every breakpoint related to it.  */
  int thread = thread_number_for_ptid (inferior_ptid);
  // Thread, disposition and frame identity together pick out the breakpoint that
  // call_function_in_program set at the return address of this call.
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->thread == thread && b->disposition == disp_del
	&& frame_id_eq (b->frame_id, id))
      {
	// Related breakpoints form a ring, and one that stands alone points to itself. Deleting
	// neighbours until B points to itself removes the longjmp breakpoints that were linked in for
	// the call.
	while (b->related_breakpoint != b)
	  delete_breakpoint (b->related_breakpoint);
	delete_breakpoint (b);
	// B is gone, so the loop must not go on to read its next pointer.
	break;
      }
  dummy_frame_drop (id);
  // The registers have changed, so frames computed from the old ones no longer hold.
  reinit_frame_cache ();
}

// Pops the dummy frames of process PID from newest to oldest. If a call stopped inside f and g was
// then called from there, popping g's frame returns to the stop in f, and popping f's returns to
// the state before both.
void
dummy_frames_undo (int pid)
{
  struct ptid selected = inferior_ptid;
  struct frame_id id;
  struct ptid ptid;
  while (dummy_frame_newest_of_process (pid, &id, &ptid))
    {
      // dummy_frame_pop works on the current thread, and the dummy frames may belong to different
      // threads.
      switch_to_thread (ptid);
      dummy_frame_pop (id);
    }
  // The thread selected at the start may no longer exist.
  if (thread_by_ptid (selected) != nullptr)
    switch_to_thread (selected);
}

/* ------------------------------------------------------------------ */
/* The call.  */

static CORE_ADDR
function_address_and_type (struct value *function, struct type **retval_type)
{
  // The value may be a function, a pointer or a plain integer; each yields the address
  // differently. The result type stays null where nothing tells it, and call_function_in_program
  // then assumes int.
  struct type *ftype = check_typedef (value_type (function));
  struct kezarch *arch = current_arch ();
  struct type *value_type_out = nullptr;
  CORE_ADDR funaddr;

  if (TYPE_CODE (ftype) == TYPE_CODE_FUNC
      || TYPE_CODE (ftype) == TYPE_CODE_METHOD)
    {
      funaddr = value_location_address (function);
      value_type_out = TYPE_TARGET_TYPE (ftype);
      if (TYPE_GNU_IFUNC (ftype))
	{
	  // The symbol of an indirect function names its resolver, so the real target has to be asked
	  // for. The resolver's return type says nothing about the target, so the type comes from the
	  // target's own symbol.
	  funaddr = elf_zorv_ifunc_resolve_addr (arch, funaddr);
	  struct symbol *sym = function_symbol_at_pc (funaddr);
	  // function_symbol_at_pc can find a function that merely contains the address. Its type is
	  // used only if it starts exactly there; otherwise the type stays unknown.
	  value_type_out = nullptr;
	  if (sym != nullptr
	      && BLOCK_ENTRY_PC (symbol_block_value (sym)) == funaddr)
	    value_type_out
	      = TYPE_TARGET_TYPE (check_typedef (symbol_type (sym)));
	}
    }
  else if (TYPE_CODE (ftype) == TYPE_CODE_PTR)
    {
      // A pointer to something other than a function is used as the address as it stands, with the
      // return type unknown.
      funaddr = value_to_address (function);
      struct type *target = check_typedef (TYPE_TARGET_TYPE (ftype));
      if (TYPE_CODE (target) == TYPE_CODE_FUNC
	  || TYPE_CODE (target) == TYPE_CODE_METHOD)
	{
	  // On some targets a function pointer holds the address of a descriptor and not of the code;
	  // the conversion yields the code address.
	  funaddr = kezarch_convert_from_func_ptr_addr (arch, funaddr,
							&current_target);
	  value_type_out = TYPE_TARGET_TYPE (target);
	}
    }
  else if (TYPE_CODE (ftype) == TYPE_CODE_INT)
    {
      // A one-byte integer is taken as standing at the code itself, so its location is the address
      // and its contents are ignored.
      if (TYPE_LENGTH (ftype) == 1)
	funaddr = value_location_address (function);
      else if (value_lval_const (function) == lval_memory)
	{
	  // An integer in memory may itself be a function descriptor. If converting its location
	  // changes the address, that result is called. If not, the integer's value is the address: a
	  // variable holding 0x401000 leads to a call of 0x401000.
	  funaddr = value_location_address (function);
	  CORE_ADDR converted = kezarch_convert_from_func_ptr_addr (
	    arch, funaddr, &current_target);
	  if (converted != funaddr)
	    funaddr = converted;
	  else
	    funaddr = value_to_long (function);
	}
      else
	funaddr = value_to_long (function);
    }
  else
    raise_error ("Invalid data type for function to be called.");

  // RETVAL_TYPE may be null when the caller wants only the address.
  if (retval_type != nullptr)
    *retval_type = value_type_out;
  return funaddr + kezarch_deprecated_function_start_offset (arch);
}

/* NAME of the called function for the messages, in BUF.  */
static const char *
get_function_name (CORE_ADDR funaddr, char *buf, int buf_size)
{
  // Tries the debug symbol, then the linker symbol, then the bare address. Only the last uses BUF,
  // so BUF must live as long as the returned name.
  struct symbol *sym = function_symbol_at_pc (funaddr);
  if (sym != nullptr)
    return symbol_print_name (sym);
  struct bound_minimal_symbol msym = minsym_lookup_by_pc (funaddr);
  if (msym.minsym != nullptr)
    return minsym_print_name (msym.minsym);
  // At most 5 characters of prefix, 16 hex digits and the terminator, 22 bytes in all, which fits
  // the 24-byte buffer of call_function_in_program.
  std::string tmp = std::string ("at 0x") + phex_nz (funaddr, 8);
  if ((int) tmp.size () + 1 > buf_size)
    raise_internal_error (__FILE__, __LINE__, "strlen (tmp) + 1 <= buf_size");
  strcpy (buf, tmp.c_str ());
  return buf;
}

/* ARG converted for passing to a parameter of type PARAM_TYPE (null:
   none declared).  */
static struct value *
value_arg_coerce (struct kezarch *arch, struct value *arg,
		  struct type *param_type, int is_prototyped)
{
  // Picks the type the argument will travel as, then casts to it at the end. With no declared
  // parameter the argument's own type is the start, so the promotions below still apply.
  const struct builtin_type *builtin = builtin_type (arch);
  struct type *arg_type = check_typedef (value_type (arg));
  struct type *type
    = param_type != nullptr ? check_typedef (param_type) : arg_type;

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_REF:
      {
	// An argument that is already a reference needs only a pointer-style cast, without a new
	// object in the program.
	if (TYPE_CODE (arg_type) == TYPE_CODE_REF)
	  return value_cast_pointers (type, arg, 0);
	// A reference needs an address in the program, so a value that exists only in the debugger is
	// first copied there.
	struct value *target
	  = value_cast (TYPE_TARGET_TYPE (type), value_copy_to_inferior (arg));
	return value_make_reference (target);
      }
    case TYPE_CODE_INT:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_ENUM:
      // Integers narrower than int travel as int, with or without a prototype: a 1-byte char
      // becomes a 4-byte int where int has 4 bytes. Wider ones keep their type.
      if (TYPE_LENGTH (type) < TYPE_LENGTH (builtin->int_type))
	type = builtin->int_type;
      break;
    case TYPE_CODE_FLT:
      // Follows the C rule for calls without a prototype. With an 8-byte double, a 4-byte float
      // becomes double, an 8-byte value stays as it is, and anything longer becomes long double.
      if (!is_prototyped && coerce_float_to_double)
	{
	  if (TYPE_LENGTH (type) < TYPE_LENGTH (builtin->double_type))
	    type = builtin->double_type;
	  else if (TYPE_LENGTH (type) > TYPE_LENGTH (builtin->double_type))
	    type = builtin->long_double_type;
	}
      break;
    case TYPE_CODE_FUNC:
      type = pointer_type_to (type);
      break;
    case TYPE_CODE_ARRAY:
      // Arrays decay to a pointer to their first element as in C. Vectors are left whole because
      // they are passed by value.
      if (current_language->c_style_arrays && !TYPE_VECTOR (type))
	type = pointer_type_to (TYPE_TARGET_TYPE (type));
      break;
    default:
      break;
    }
  return value_cast (type, arg);
}

/* Reserve LEN bytes at SP on the stack, returning the new sp; the
   reserved address goes to *ADDR.  */
static CORE_ADDR
reserve_on_stack (struct kezarch *arch, CORE_ADDR sp, int len, CORE_ADDR *addr)
{
  // Asks whether address 1 is further in than address 2, which holds when the stack grows towards
  // lower addresses.
  int grows_down = kezarch_inner_than (arch, 1, 2);
  if (grows_down)
    {
      // The block lies between the new and the old sp, so aligning after the subtraction can only
      // make it larger. With 16-byte alignment, sp 0x7ffe11b0 and LEN 24 give 0x7ffe1198, then
      // 0x7ffe1190, which is both the block and the new sp.
      sp -= len;
      if (kezarch_frame_align_p (arch))
	sp = kezarch_frame_align (arch, sp);
      *addr = sp;
    }
  else
    {
      // Growing upwards, the block starts at sp, so sp is aligned before it is used and once more
      // after the block. From 0x1004 with LEN 24 the block is at 0x1010 and the new sp is 0x1030.
      if (kezarch_frame_align_p (arch))
	sp = kezarch_frame_align (arch, sp);
      *addr = sp;
      sp += len;
      if (kezarch_frame_align_p (arch))
	sp = kezarch_frame_align (arch, sp);
    }
  return sp;
}

/* Whether the program may run code on its stack: only an ELF program
   whose stack segment is marked executable may; anything else (no such
   segment, another format, an unreadable file) keeps its stack
   non-executable.  */
template <typename Ehdr, typename Phdr>
static bool
elf_stack_executable (struct bfd *abfd)
{
  // The headers are read straight into the host's structures. The entry size check makes sure that
  // the table has the layout Phdr describes before it is stepped through.
  Ehdr ehdr;
  if (bfd_seek (abfd, 0, SEEK_SET) != 0
      || bfd_bread (&ehdr, sizeof ehdr, abfd) != sizeof ehdr
      || ehdr.e_phentsize != sizeof (Phdr))
    return false;
  for (unsigned i = 0; i < ehdr.e_phnum; i++)
    {
      Phdr phdr;
      if (bfd_seek (abfd, ehdr.e_phoff + i * sizeof phdr, SEEK_SET) != 0
	  || bfd_bread (&phdr, sizeof phdr, abfd) != sizeof phdr)
	return false;
      // The first such segment decides, and its execute flag is the answer.
      if (phdr.p_type == PT_GNU_STACK)
	return (phdr.p_flags & PF_X) != 0;
    }
  return false;
}

// Chooses the header layout for elf_stack_executable. Any doubt answers false, which costs little:
// the call then returns to the entry point and not to the stack.
static bool
program_stack_executable (void)
{
  struct bfd *abfd = current_program_space->ebfd;
  // The headers are not byte-swapped, so big-endian files are not examined and count as
  // non-executable.
  if (abfd == nullptr || bfd_get_flavour (abfd) != bfd_target_elf_flavour
      || bfd_big_endian (abfd))
    return false;
  unsigned char ident[EI_NIDENT];
  // The identification bytes come first because their layout is the same in both classes, and they
  // tell which class the rest follows.
  if (bfd_seek (abfd, 0, SEEK_SET) != 0
      || bfd_bread (ident, sizeof ident, abfd) != sizeof ident)
    return false;
  if (ident[EI_CLASS] == ELFCLASS64)
    return elf_stack_executable<Elf64_Ehdr, Elf64_Phdr> (abfd);
  if (ident[EI_CLASS] == ELFCLASS32)
    return elf_stack_executable<Elf32_Ehdr, Elf32_Phdr> (abfd);
  return false;
}

/* Run the prepared call to completion or to whatever stops it first.  */
static struct exception_record
call_run_synchronously (CORE_ADDR real_pc)
{
  // Other threads may run during the call and one of them may be current afterwards, so the
  // calling thread is remembered by its identity.
  struct ptid call_thread_ptid = inferior_ptid;
  struct thread_run_control *tc = thread_control (inferior_thread ());
  // Calls can nest, as when an expression is evaluated while an earlier call is stopped, so the
  // old value is put back and not simply zero.
  int saved_in_infcall = tc->infcall_running;
  tc->infcall_running = 1;
  proceed_status_clear ();
  // Set after proceed_status_clear, so that clearing the old state cannot undo it.
  tc->finish_pending = 1;

  struct exception_record rec;
  // Quits are caught as well as errors. The flag below must be put back in either case, and the
  // caller decides what to raise.
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[real_pc] () { proceed (real_pc, 0, 0); });

  // Looked up again because the thread may have exited during the call, which would leave the
  // earlier pointers dangling.
  struct thread_record *tp = thread_by_ptid (call_thread_ptid);
  if (tp != nullptr)
    {
      struct thread_run_control *ttc = thread_control (tp);
      if (rec.reason != 0)
	breakpoint_auto_delete (ttc->stop_chain);
      ttc->infcall_running = saved_in_infcall;
    }
  return rec;
}

// Saves the caller's state, builds a frame on the program's stack, runs the function and reads its
// result. Until the dummy frame is registered, a failure undoes everything; after that, each way
// the call can end decides whether to restore the saved state or leave the program where it
// stopped.
static struct value *
call_function_in_program (struct value *function, int nargs,
			  struct value **args)
{
  // These checks come before the snapshots, so raising here leaves nothing to undo.
  if (!target_has_execution_current ())
    raise_no_process ();
  if (current_traceframe_number () >= 0)
    raise_error ("May not call functions while looking at trace frames.");

  struct stack_frame *frame = get_selected_frame (nullptr);
  struct kezarch *arch = frame_get_arch (frame);
  if (!kezarch_push_dummy_call_p (arch))
    raise_error ("This target does not support function calls.");

  // The parameter list is needed from here on, so a pointer to a function is replaced by the
  // function type.
  struct type *ftype = check_typedef (value_type (function));
  if (TYPE_CODE (ftype) == TYPE_CODE_PTR)
    ftype = check_typedef (TYPE_TARGET_TYPE (ftype));

  struct call_control_snapshot *control = call_control_snapshot_save ();
  struct call_stop_snapshot *caller = call_stop_snapshot_save ();
  bool under_way = false;
  /* Restore both snapshots if anything fails before the call runs.  */
  struct restore_guard
  {
    // References, so the destructor sees the values at the time of leaving and not those at the
    // start.
    struct call_control_snapshot *&control;
    struct call_stop_snapshot *&caller;
    bool &under_way;
    ~restore_guard ()
    {
      if (under_way)
	return;
      // Registers go back first, because restoring the control state looks up the selected frame
      // on the caller's stack.
      call_stop_snapshot_restore (caller);
      call_control_snapshot_restore (control);
    }
  } guard{ control, caller, under_way };

  /* The stack pointer, below the red zone and aligned.  */
  CORE_ADDR old_sp = frame_sp (frame_current ());
  CORE_ADDR sp = old_sp;
  int grows_down = kezarch_inner_than (arch, 1, 2);
  if (kezarch_frame_align_p (arch))
    {
      // A leaf function may keep data beyond its sp in the red zone, which the call must not
      // overwrite. With 16-byte alignment and a 128-byte zone, 0x7ffe1238 aligns to 0x7ffe1230 and
      // then moves to 0x7ffe11b0.
      sp = kezarch_frame_align (arch, old_sp);
      if (grows_down)
	sp -= kezarch_frame_red_zone_size (arch);
      else
	sp += kezarch_frame_red_zone_size (arch);
      if (sp != kezarch_frame_align (arch, sp))
	raise_internal_error (__FILE__, __LINE__,
			      "sp == kezarch_frame_align (kezarch, sp)");
      // An aligned sp with no red zone would not have moved, and the dummy frame's identity, which
      // is built from sp, could then match the caller's. From 0x1000, growing down with 16-byte
      // alignment, aligning 0xfff gives 0xff0.
      if (sp == old_sp)
	sp = kezarch_frame_align (arch, grows_down ? old_sp - 1 : old_sp + 1);
    }

  struct type *values_type = nullptr;
  CORE_ADDR funaddr = function_address_and_type (function, &values_type);
  if (values_type == nullptr)
    values_type = builtin_type (arch)->int_type;
  struct type *target_values_type = values_type;

  // Void is tested first because it has no result to place in memory.
  int struct_return
    = TYPE_CODE (check_typedef (values_type)) != TYPE_CODE_VOID
      && returns_struct_in_memory (arch, function, values_type);

  CORE_ADDR real_pc, bp_addr;
  /* Code placed on a stack the processor will not execute would fault
     instead of trapping: such programs return to their entry point.  */
  int dummy_location = kezarch_call_dummy_location (arch);
  if (dummy_location == ON_STACK && !program_stack_executable ())
    dummy_location = AT_ENTRY_POINT;
  switch (dummy_location)
    {
    case ON_STACK:
      {
	if (!kezarch_push_dummy_code_p (arch))
	  raise_internal_error (__FILE__, __LINE__,
				"kezarch_push_dummy_code_p (kezarch)");
	// Decides both where execution starts and where the function returns, and moves sp past the
	// space for the code.
	sp = kezarch_push_dummy_code (arch, sp, funaddr, args, nargs,
				      target_values_type, &real_pc, &bp_addr,
				      current_thread_regcache ());
	// A copy, because the lookup may adjust the address it is given, while bp_addr must stay the
	// return address of the call.
	CORE_ADDR bp = bp_addr;
	int len = 0;
	const kez_byte *insn = kezarch_breakpoint_from_pc (arch, &bp, &len);
	if (insn != nullptr && len > 0)
	  memory_write_checked (bp, insn, len);
	break;
      }
    case AT_ENTRY_POINT:
      // Nothing is written to the stack here: execution starts at the function itself and it
      // returns to the program's entry point, where the breakpoint waits.
      real_pc = funaddr;
      bp_addr = entry_point_address_or_error ();
      break;
    default:
      raise_internal_error (__FILE__, __LINE__, "bad switch");
    }

  // Only a shortage is an error. Extra arguments are allowed, as variadic functions need, and are
  // converted without a declared type.
  if (nargs < TYPE_NFIELDS (ftype))
    raise_error ("Too few arguments in function call.");

  std::vector<struct value *> argv (args, args + nargs);
  for (int i = nargs - 1; i >= 0; i--)
    {
      struct type *param_type = nullptr;
      int prototyped = TYPE_CODE (ftype) == TYPE_CODE_METHOD;
      if (i < TYPE_NFIELDS (ftype))
	{
	  param_type = TYPE_FIELD_TYPE (ftype, i);
	  if (param_type != nullptr && TYPE_PROTOTYPED (ftype))
	    prototyped = 1;
	}
      argv[i] = value_arg_coerce (arch, argv[i], param_type, prototyped);
      // Some types must be passed by address in the current language. The program gets the address
      // of a copy, so the function does not work on the original.
      if (param_type != nullptr
	  && current_language->pass_by_reference != nullptr
	  && current_language->pass_by_reference (param_type))
	argv[i] = value_address_of (value_copy_to_inferior (argv[i]));
    }

  // The result's space is reserved before the arguments are pushed, so they lie further in and
  // cannot overlap it.
  CORE_ADDR struct_addr = 0;
  if (struct_return)
    sp = reserve_on_stack (arch, sp, TYPE_LENGTH (check_typedef (values_type)),
			   &struct_addr);

  sp = kezarch_push_dummy_call (arch, function, current_thread_regcache (),
				bp_addr, nargs, argv.data (), sp,
				struct_return, struct_addr);
  // Built from the sp left after the arguments are pushed. The breakpoint, the dummy frame's
  // record and dummy_frame_pop all find each other by this identity.
  struct frame_id dummy_id = frame_ident_make (sp, bp_addr);

  struct breakpoint *bpt
    = momentary_breakpoint_set (arch, bp_addr, dummy_id, bp_call_dummy);
  // dummy_frame_pop recognises the breakpoint by this disposition among others.
  bpt->disposition = disp_del;
  if (bpt->related_breakpoint != bpt)
    raise_internal_error (__FILE__, __LINE__,
			  "bpt->related_breakpoint == bpt");
  // Swapping one link joins two rings. If bpt points to itself and the longjmp ring is a, b, a,
  // the result is bpt, b, a, bpt, so dummy_frame_pop reaches them all from bpt.
  struct breakpoint *longjmp_ring = set_longjmp_breakpoint_for_call_dummy ();
  if (longjmp_ring != nullptr)
    std::swap (bpt->related_breakpoint, longjmp_ring->related_breakpoint);
  /* The terminate breakpoint lives as long as the call.  */
  struct std_terminate_guard
  {
    // The guard exists before the breakpoint is armed, so it also cleans up if arming raises an
    // error.
    bool armed;
    ~std_terminate_guard ()
    {
      if (armed)
	std_terminate_breakpoints_delete ();
    }
  } terminate_guard{ unwind_on_terminating_exception != 0 };
  if (terminate_guard.armed)
    arm_std_terminate_breakpoint ();

  // The record now holds the caller snapshot, and dummy_frame_pop restores it. Setting under_way
  // keeps the guard from restoring it a second time; from here the control snapshot must be
  // released by hand on the way out.
  dummy_frame_add (caller, dummy_id);
  under_way = true;

  struct ptid call_thread_ptid = inferior_ptid;
  char name_buf[24];
  const char *name = get_function_name (funaddr, name_buf, sizeof name_buf);

  struct exception_record rec = call_run_synchronously (real_pc);

  if (rec.reason != 0)
    {
      // The dummy frame is left in place, since the function has not finished. A quit is passed on
      // unchanged, while an error is wrapped in a message naming the function.
      call_control_snapshot_discard (control);
      if (rec.reason == EXC_REASON_QUIT)
	exception_raise (rec);
      error_throw (rec.error,
		   "%s\nAn error occurred while in a function called from "
		   "KEZ.\nEvaluation of the expression containing the "
		   "function\n(%s) will be abandoned.\nWhen the function is "
		   "done executing, KEZ will silently stop.",
		   rec.message != nullptr ? rec.message : "", name);
    }

  // Tested before the kind of stop is looked at, because with the program gone there is no frame
  // to pop and no thread to restore.
  if (!target_has_execution_current ()
      || thread_id_equal (inferior_ptid, null_ptid))
    {
      call_control_snapshot_discard (control);
      raise_error ("The program being debugged exited while in a function "
		   "called from KEZ.\nEvaluation of the expression containing "
		   "the function\n(%s) will be abandoned.",
		   name);
    }

  // Read before any restore, which overwrites both with the values from before the call.
  int stop_kind = infrun_call_dummy_stop ();
  int random_signal = infrun_random_signal_stop ();

  // The registers at hand belong to another thread, so the dummy frame is not popped and the
  // program stays as it stopped.
  if (!thread_id_equal (inferior_ptid, call_thread_ptid))
    {
      call_control_snapshot_discard (control);
      if (random_signal)
	raise_error ("The program received a signal in another thread while\n"
		     "making a function call from KEZ.\nEvaluation of the "
		     "expression containing the function\n(%s) will be "
		     "abandoned.\nWhen the function is done executing, KEZ "
		     "will silently stop.",
		     name);
      raise_error ("The program stopped in another thread while making a "
		   "function call from KEZ.\nEvaluation of the expression "
		   "containing the function\n(%s) will be abandoned.\nWhen "
		   "the function is done executing, KEZ will silently stop.",
		   name);
    }

  if (random_signal)
    {
      if (unwind_on_signal)
	{
	  // The pop brings back the caller's registers, and only then can the control restore find the
	  // frame that was selected.
	  dummy_frame_pop (dummy_id);
	  call_control_snapshot_restore (control);
	  raise_error ("The program being debugged was signaled while in a "
		       "function called from KEZ.\nKEZ has restored the "
		       "context to what it was before the call.\nTo change "
		       "this behavior use \"set unwindonsignal off\".\n"
		       "Evaluation of the expression containing the function\n"
		       "(%s) will be abandoned.",
		       name);
	}
      call_control_snapshot_discard (control);
      raise_error ("The program being debugged was signaled while in a "
		   "function called from KEZ.\nKEZ remains in the frame "
		   "where the signal was received.\nTo change this behavior "
		   "use \"set unwindonsignal on\".\nEvaluation of the "
		   "expression containing the function\n(%s) will be "
		   "abandoned.\nWhen the function is done executing, KEZ will "
		   "silently stop.",
		   name);
    }

  if (stop_kind == STACK_DUMMY_STD_TERMINATE)
    {
      // The function is abandoned halfway: registers and run control go back, but whatever it
      // changed in memory stays changed.
      dummy_frame_pop (dummy_id);
      call_control_snapshot_restore (control);
      raise_error ("The program being debugged entered a std::terminate "
		   "call, most likely\ncaused by an unhandled C++ exception.  "
		   "KEZ blocked this call in order\nto prevent the program "
		   "from being terminated, and has restored the\ncontext to "
		   "its original state before the call.\nTo change this "
		   "behaviour use \"set unwind-on-terminating-exception "
		   "off\".\nEvaluation of the expression containing the "
		   "function (%s)\nwill be abandoned.",
		   name);
    }

  // An ordinary stop inside the function, such as a user's breakpoint. The frames stay so that the
  // user can look around.
  if (stop_kind == STACK_DUMMY_NONE)
    {
      call_control_snapshot_discard (control);
      raise_error ("The program being debugged stopped while in a function "
		   "called from KEZ.\nEvaluation of the expression containing "
		   "the function\n(%s) will be abandoned.\nWhen the function "
		   "is done executing, KEZ will silently stop.",
		   name);
    }

  if (stop_kind != STACK_DUMMY_REACHED)
    raise_internal_error (__FILE__, __LINE__, "... should not be here");

  /* The call returned: normal_stop popped the dummy frame and put the
     caller's registers back; the return registers were copied first.  */
  struct regcache *retbuf = regcache_alloc (arch, nullptr);
  // Frees the buffer if reading the result raises an error; the normal path frees it through
  // cleanup_run_to.
  struct cleanup *retbuf_mark = cleanup_push_regcache_free (retbuf);
  // Copied into a buffer of this call, so the result does not depend on finish_registers staying
  // unchanged.
  if (finish_registers != nullptr)
    regcache_cpy_no_passthrough (retbuf, finish_registers);
  call_control_snapshot_restore (control);

  struct value *retval = nullptr;
  struct type *rtype = check_typedef (values_type);
  // A void call still yields a value, with type void and nothing read from the program.
  if (TYPE_CODE (rtype) == TYPE_CODE_VOID)
    retval = value_new (values_type);
  else if (struct_return)
    retval = value_at_address (values_type, struct_addr);
  else
    switch (kezarch_return_value (arch, function, values_type, nullptr,
				  nullptr, nullptr))
      {
      case RETURN_VALUE_REGISTER_CONVENTION:
      case RETURN_VALUE_ABI_RETURNS_ADDRESS:
      case RETURN_VALUE_ABI_PRESERVES_ADDRESS:
	// The first kezarch_return_value call passes no buffers and only asks for the convention; this
	// second one decodes the return registers into the new value.
	retval = value_new (values_type);
	kezarch_return_value (arch, function, values_type, retbuf,
			      value_contents_raw_ptr (retval), nullptr);
	break;
      case RETURN_VALUE_STRUCT_CONVENTION:
	retval = value_at_address (values_type, struct_addr);
	break;
      }
  cleanup_run_to (retbuf_mark);
  if (retval == nullptr)
    raise_internal_error (__FILE__, __LINE__, "retval");
  return retval;
}

/* ------------------------------------------------------------------ */

static void
show_coerce_float_to_double (struct ui_file *file, int,
			     struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Coercion of floats to doubles when calling functions "
		 "is %s.\n",
		 value);
}

static void
show_unwind_on_signal (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf (file,
		 "Unwinding of stack if a signal is received while in "
		 "a call dummy is %s.\n",
		 value);
}

static void
show_unwind_on_terminating_exception (struct ui_file *file, int,
				      struct cmd_list_element *,
				      const char *value)
{
  stream_printf (file,
		 "Unwind stack if a C++ exception is unhandled while "
		 "in a call dummy is %s.\n",
		 value);
}

void
_initialize_infcall (void)
{
  // Takes effect in value_arg_coerce, and only for arguments passed without a prototype.
  install_setshow_boolean_cmd (
    "coerce-float-to-double", COMMAND_DATA, &coerce_float_to_double,
    "Set coercion of floats to doubles when calling functions.",
    "Show coercion of floats to doubles when calling functions.",
    "Variables of type float should generally be converted to doubles when "
    "calling\nfunctions without prototypes.",
    nullptr, show_coerce_float_to_double, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "unwindonsignal", COMMAND_DATA, &unwind_on_signal,
    "Set unwinding of stack if a signal is received while in a call dummy.",
    "Show unwinding of stack if a signal is received while in a call dummy.",
    "The unwindonsignal lets the user determine what KEZ should do if a "
    "signal\nis received while in a function called from KEZ (call "
    "dummy).\nIf set, KEZ unwinds the stack it created for the call and "
    "restores\nthe context to what it was before the call.\nIf unset, KEZ "
    "leaves the inferior in the frame where the signal was received.",
    nullptr, show_unwind_on_signal, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "unwind-on-terminating-exception", COMMAND_DATA,
    &unwind_on_terminating_exception,
    "Set unwinding of stack if std::terminate is called while in call "
    "dummy.",
    "Show unwinding of stack if std::terminate() is called while in a call "
    "dummy.",
    "The unwind on terminating exception flag lets the user determine\nwhat "
    "KEZ should do if a std::terminate() call is made from the\ndefault "
    "exception handler.  If set, KEZ unwinds the stack and restores\nthe "
    "context to what it was before the call.  If unset, KEZ allows the\n"
    "std::terminate call to proceed.",
    nullptr, show_unwind_on_terminating_exception, &set_commands,
    &show_commands);
}

/* The answers of the C++ ABI and the calls into the program to the
   values and types.  */
static const struct value_program_ops value_program_answers = {
  call_function_in_program,
  function_address_and_type,
  baseclass_offset,
  cxx_method_pointer_size,
};

// call_function_in_program and function_address_and_type are static, so the value code reaches
// them through this table. It must be installed before an expression can call into the program
// this way.
void
value_program_ops_install (void)
{
  value_program = &value_program_answers;
}
