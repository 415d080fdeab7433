/* The unwinder chain: choosing a frame's unwinder, and the helpers that
   unwinders build register values with.  */

#include "defs.h"
#include "init.h"
#include "frame-unwind.h"
#include "current-target.h"
#include "findvar.h"
#include "frame-record.h"
#include "kezarch.h"
#include "keztypes.h"
#include "regcache.h"
#include "utils.h"
#include "value.h"

#include <libiberty.h>
#include <obstack.h>

// Chooses the unwinder of a frame and builds the values that unwinders return for registers of the
// frame outside. Each architecture has an ordered list that starts with two built-in entries and
// grows by prepending and appending. frame_unwind_find_by_frame offers the frame to the target's
// unwinders and then down the list, installing each candidate while its sniffer runs and removing
// it if it declines. _initialize_frame_unwind has to run first, as the lists are reached through
// the key it registers.
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

struct frame_unwind_table_entry
{
  const struct frame_unwinder *unwinder;
  struct frame_unwind_table_entry *next;
};

struct frame_unwind_table
{
  struct frame_unwind_table_entry *list;
  /* Where prepended entries go: after the built-in ones.  */
  struct frame_unwind_table_entry **osabi_head;
};

static const struct kezarch_data_key *frame_unwind_data;

static void *
frame_unwind_init (struct obstack *obstack)
{
  struct frame_unwind_table *table
    = (struct frame_unwind_table *) obstack_zalloc_in (
      obstack, sizeof (struct frame_unwind_table));

  table->list = (struct frame_unwind_table_entry *) obstack_zalloc_in (
    obstack, sizeof (struct frame_unwind_table_entry));
  table->list->unwinder = &dummy_frame_unwind;
  table->list->next = (struct frame_unwind_table_entry *) obstack_zalloc_in (
    obstack, sizeof (struct frame_unwind_table_entry));
  table->list->next->unwinder = &inline_frame_unwind;
  // Points at the link after the inline entry, not at an entry, so both insertions work while that
  // link is still null and neither can get ahead of the built-in entries.
  table->osabi_head = &table->list->next->next;
  return table;
}

void
frame_unwinder_prepend (struct kezarch *kezarch,
			const struct frame_unwinder *unwinder)
{
  struct frame_unwind_table *table
    = (struct frame_unwind_table *) kezarch_data (kezarch, frame_unwind_data);
  struct frame_unwind_table_entry *entry
    = (struct frame_unwind_table_entry *) kezarch_obstack_zalloc (
      kezarch, sizeof (*entry));
  entry->unwinder = unwinder;
  // Prepending A and then B gives the order dummy, inline, B, A.
  entry->next = *table->osabi_head;
  *table->osabi_head = entry;
}

void
frame_unwinder_append (struct kezarch *kezarch,
		       const struct frame_unwinder *unwinder)
{
  struct frame_unwind_table *table
    = (struct frame_unwind_table *) kezarch_data (kezarch, frame_unwind_data);
  struct frame_unwind_table_entry **ip;
  // Stops at the null link that ends the list, so appended entries are tried in the order they
  // were added.
  for (ip = table->osabi_head; *ip != nullptr; ip = &(*ip)->next)
    ;
  *ip = (struct frame_unwind_table_entry *) kezarch_obstack_zalloc (
    kezarch, sizeof (**ip));
  (*ip)->unwinder = unwinder;
}

// Installs the candidate before its sniffer has accepted the frame. A frame holds one unwinder at
// a time, so an earlier candidate must have been removed by frame_cleanup_after_sniffer.
void
frame_prepare_for_sniffer (struct stack_frame *frame,
			   const struct frame_unwinder *unwind)
{
  kez_assert (frame->unwind == NULL);
  frame->unwind = unwind;
}

void
frame_cleanup_after_sniffer (void *arg)
{
  struct stack_frame *frame = (struct stack_frame *) arg;

  /* A declining sniffer leaves no trace.  */
  kez_assert (frame->prologue_cache == NULL);
  // An outer frame or an identity computed during sniffing would rest on an unwinder that is about
  // to be removed.
  kez_assert (!frame->prev_p);
  kez_assert (!frame->this_id.p);

  /* The function start depends on the unwinder.  */
  frame->prev_func.status = 0;
  frame->prev_func.addr = 0;

  frame->unwind = nullptr;
}

/* Offer THIS_FRAME to UNWINDER; 1 when it claims the frame.  */
static int
frame_try_unwinder (struct stack_frame *this_frame, void **this_cache,
		    const struct frame_unwinder *unwinder)
{
  frame_prepare_for_sniffer (this_frame, unwinder);
  // From here on the frame carries the candidate, and each way out has to either run this cleanup
  // or discard it.
  struct cleanup *old_cleanup
    = cleanup_push (frame_cleanup_after_sniffer, this_frame);

  int res = 0;
  struct exception_record rec;
  // Errors are caught so that ERR_NOT_AVAILABLE can count as a refusal and the next unwinder gets
  // its turn; other errors are raised again below.
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    res = unwinder->sniffer (unwinder, this_frame, this_cache);
  });
  if (rec.reason < 0)
    {
      if (rec.error == ERR_NOT_AVAILABLE)
	{
	  /* The sniffer cannot decide without the pc: not claimed.  */
	  cleanup_run_to (old_cleanup);
	  return 0;
	}
      exception_raise (rec);
    }

  if (res)
    {
      // Discarding the cleanup is what keeps the unwinder, and whatever cache the sniffer filled
      // in, in the frame.
      cleanup_discard_to (old_cleanup);
      return 1;
    }
  cleanup_run_to (old_cleanup);
  return 0;
}

void
frame_unwind_find_by_frame (struct stack_frame *this_frame, void **this_cache)
{
  struct kezarch *kezarch = frame_get_arch (this_frame);
  struct frame_unwind_table *table
    = (struct frame_unwind_table *) kezarch_data (kezarch, frame_unwind_data);

  // The target's unwinders come before even the dummy and inline entries; a null one is skipped.
  const struct frame_unwinder *unwinder = target_frame_unwinder ();
  if (unwinder != nullptr
      && frame_try_unwinder (this_frame, this_cache, unwinder))
    return;

  unwinder = target_frame_tailcall_unwinder ();
  if (unwinder != nullptr
      && frame_try_unwinder (this_frame, this_cache, unwinder))
    return;

  for (struct frame_unwind_table_entry *entry = table->list; entry != nullptr;
       entry = entry->next)
    if (frame_try_unwinder (this_frame, this_cache, entry->unwinder))
      return;

  // Reached when all candidates declined, so a list needs a final entry that accepts whatever is
  // left, for instance one that uses frame_sniffer_always.
  raise_internal_error (__FILE__, __LINE__,
			"frame_unwind_find_by_frame failed");
}

int
frame_sniffer_always (const struct frame_unwinder *, struct stack_frame *,
		      void **)
{
  return 1;
}

// Reports a stop solely for a frame whose identity is the outer one; an unwinder with other
// reasons to stop has to supply its own function.
enum unwind_stop_reason
frame_default_stop_reason (struct stack_frame *this_frame, void **)
{
  struct frame_id this_id = get_frame_id (this_frame);
  if (frame_id_eq (this_id, outer_frame_id))
    return UNWIND_OUTERMOST;
  return UNWIND_NONE;
}

/* ------------------------------------------------------------------ */
/* Values of the registers of the frame outside.  */

struct value *
unwound_value_not_saved (struct stack_frame *frame, int regnum)
{
  // The register belongs to the frame outside, so its type comes from the unwound architecture,
  // which can differ from FRAME's own.
  struct kezarch *kezarch = frame_unwind_arch (frame);
  /* Not lazy: there is nothing to fetch.  */
  struct value *reg_val = value_new (register_type (kezarch, regnum));
  // The contents are lost, but the location fields set next still tell which register the value
  // stands for.
  value_set_optimized_out (reg_val, 1);
  *value_lval_ref (reg_val) = lval_register;
  *value_regnum_ref (reg_val) = regnum;
  *value_frame_id_ref (reg_val) = get_frame_id (frame);
  return reg_val;
}

struct value *
unwound_value_unavailable (struct stack_frame *frame, int regnum)
{
  struct kezarch *kezarch = frame_unwind_arch (frame);
  struct value *reg_val = value_new (register_type (kezarch, regnum));
  // The full width is marked unavailable, which is kept apart from optimized out: the register
  // could not be read, rather than not having been saved.
  value_mark_bytes_unavailable (reg_val, 0, register_size (kezarch, regnum));
  *value_lval_ref (reg_val) = lval_register;
  *value_regnum_ref (reg_val) = regnum;
  *value_frame_id_ref (reg_val) = get_frame_id (frame);
  return reg_val;
}

struct value *
unwound_value_from_register (struct stack_frame *frame, int regnum,
			     int new_regnum)
{
  (void) regnum;
  // Names a register of FRAME itself and leaves the fetch for later. If the outer register 16 was
  // kept in register 14, the result is register 14 of FRAME.
  return value_of_register_lazy (frame, new_regnum);
}

struct value *
unwound_value_at_memory (struct stack_frame *frame, int regnum, CORE_ADDR addr)
{
  struct kezarch *kezarch = frame_unwind_arch (frame);
  struct value *v
    = value_at_address_lazy (register_type (kezarch, regnum), addr);
  // The save slot is taken to lie on the stack, and the mark is set while the value is still lazy,
  // before its memory is read.
  value_set_stack (v, 1);
  return v;
}

struct value *
unwound_value_constant (struct stack_frame *frame, int regnum, ULONGEST val)
{
  struct kezarch *kezarch = frame_unwind_arch (frame);
  struct value *reg_val = value_new (register_type (kezarch, regnum));
  // Writes VAL in the register's width and byte order: 0x1234 in a 4-byte big-endian register
  // becomes 00 00 12 34.
  unsigned_to_bytes (value_contents_raw_ptr (reg_val),
		     register_size (kezarch, regnum),
		     kezarch_byte_order (kezarch), val);
  return reg_val;
}

struct value *
unwound_value_bytes (struct stack_frame *frame, int regnum,
		     const kez_byte *buf)
{
  struct kezarch *kezarch = frame_unwind_arch (frame);
  struct value *reg_val = value_new (register_type (kezarch, regnum));
  // BUF must hold at least the register's size in bytes, already in target byte order.
  memcpy (value_contents_raw_ptr (reg_val), buf,
	  register_size (kezarch, regnum));
  return reg_val;
}

struct value *
unwound_value_address (struct stack_frame *frame, int regnum, CORE_ADDR addr)
{
  struct kezarch *kezarch = frame_unwind_arch (frame);
  struct value *reg_val = value_new (register_type (kezarch, regnum));
  // Goes through the architecture's pointer conversion, since an address need not be stored as a
  // plain unsigned integer.
  arch_address_to_pointer (kezarch, register_type (kezarch, regnum),
			   value_contents_raw_ptr (reg_val), addr);
  return reg_val;
}

void
_initialize_frame_unwind (void)
{
  frame_unwind_data = kezarch_data_register_pre (frame_unwind_init);
}
