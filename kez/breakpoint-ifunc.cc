/* The breakpoints on the selectors of indirect functions: the stop at a
   selector catches its return, and the return turns the selector's
   breakpoint into one on the function it chose.  The stop decision of
   breakpoint.cc makes them.  */

#include "defs.h"
#include "breakpoint.h"
#include "elfread.h"
#include "frame.h"
#include "findvar.h"
#include "inferior-list.h"
#include "kezarch.h"
#include "keztypes.h"
#include "objfiles.h"
#include "progspace.h"
#include "regcache.h"
#include "symtab.h"
#include "target.h"
#include "utils.h"
#include "value.h"

/* The stop at an indirect function's selector: catch its return in the
   caller, once per thread and calling frame.  */
void
elf_zorv_ifunc_resolver_stop (struct breakpoint *b)
{
  if (b->type != bp_zorv_ifunc_resolver)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "b->type == bp_zorv_ifunc_resolver");

  struct stack_frame *prev_frame = get_prev_frame (frame_current ());
  if (prev_frame == nullptr)
    return;
  struct frame_id prev_frame_id = frame_stack_ident (prev_frame);
  CORE_ADDR prev_pc = get_frame_pc (prev_frame);
  int thread_id = thread_number_for_ptid (inferior_ptid);

  struct breakpoint *b_return;
  for (b_return = b->related_breakpoint; b_return != b;
       b_return = b_return->related_breakpoint)
    {
      if (b_return->type != bp_zorv_ifunc_resolver_return)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "b_return->type == "
			      "bp_zorv_ifunc_resolver_return");
      if (b_return->loc == nullptr || b_return->loc->next != nullptr)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "b_return->loc != NULL && "
			      "b_return->loc->next == NULL");
      if (!frame_id_p (b_return->frame_id))
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "frame_id_p (b_return->frame_id)");
      if (b_return->thread == thread_id
	  && b_return->loc->requested_address == prev_pc
	  && frame_id_eq (b_return->frame_id, prev_frame_id))
	break;
    }

  if (b_return == b)
    {
      b_return = momentary_breakpoint_set (frame_get_arch (prev_frame),
					   prev_pc, prev_frame_id,
					   bp_zorv_ifunc_resolver_return);
      b_return->thread = thread_id;
      if (b_return->loc != nullptr)
	b_return->loc->section = overlay_section_for_pc (prev_pc);

      if (b_return->related_breakpoint != b_return)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "b_return->related_breakpoint == b_return");
      b_return->related_breakpoint = b->related_breakpoint;
      b->related_breakpoint = b_return;
    }
}

/* The stop where a selector returned to its caller: the function it
   chose is remembered, and the selector's breakpoint becomes an ordinary
   breakpoint on that function.  */
void
elf_zorv_ifunc_resolver_return_stop (struct breakpoint *b)
{
  if (b->type != bp_zorv_ifunc_resolver_return)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "b->type == bp_zorv_ifunc_resolver_return");

  struct kezarch *arch = frame_get_arch (frame_current ());
  while (b->related_breakpoint != b)
    {
      struct breakpoint *b_next = b->related_breakpoint;
      switch (b->type)
	{
	case bp_zorv_ifunc_resolver:
	  break;
	case bp_zorv_ifunc_resolver_return:
	  delete_breakpoint (b);
	  break;
	default:
	  raise_internal_error (__FILE__, __LINE__,
				"handle_inferior_event: Invalid "
				"gnu-indirect-function breakpoint type %d",
				(int) b->type);
	}
      b = b_next;
    }
  if (b->type != bp_zorv_ifunc_resolver)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "b->type == bp_zorv_ifunc_resolver");
  if (b->loc == nullptr || b->loc->next != nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s", "b->loc->next == NULL");

  struct type *func_func_type
    = builtin_type (arch)->function_returning_function_pointer_type;
  struct type *value_type = TYPE_TARGET_TYPE (func_func_type);
  struct value *func_func = value_new (func_func_type);
  set_value_address (func_func, b->loc->related_address);
  struct value *value = value_new (value_type);
  kezarch_return_value (arch, func_func, value_type,
			current_thread_regcache (),
			value_contents_raw_ptr (value), nullptr);
  CORE_ADDR resolved_address = value_to_address (value);
  CORE_ADDR resolved_pc = kezarch_convert_from_func_ptr_addr (
    arch, resolved_address, target_current_object);
  resolved_pc = kezarch_addr_bits_remove (arch, resolved_pc);

  if (!(current_program_space == b->pspace || b->pspace == nullptr))
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "current_program_space == b->pspace "
			  "|| b->pspace == NULL");
  if (b->location_text != nullptr)
    elf_zorv_ifunc_record_cache (b->location_text, resolved_pc);

  struct symtab_and_line sal = find_pc_line (resolved_pc, 0);
  /* Without line information the place is the function itself.  */
  if (sal.pc == 0)
    sal.pc = resolved_pc;
  sal.pspace = current_program_space;
  sal.explicit_pc = 1;

  b->type = bp_breakpoint;
  breakpoint_locations_replace (b, &sal);
}
