/* Watchpoints: breakpoints that stop when the value of an expression
   changes, is read or is accessed.  Hardware watchpoints use the
   target's debug registers; software ones single-step the program and
   compare the value after every step.  */

#include "defs.h"
#include "annotate.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "block.h"
#include "common/signals.h"
#include "common/wait-status-text.h"
#include "breakpoint.h"
#include "cleanups.h"
#include "cli/cli-decode.h"
#include "exceptions.h"
#include "expression.h"
#include "frame.h"
#include "i386-nat.h"
#include "inferior-list.h"
#include "progspace.h"
#include "init.h"
#include "kezarch.h"
#include "keztypes.h"
#include "observers.h"
#include "target.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "symtab.h"
#include "typeprint.h"
#include "valprint.h"
#include "value.h"

/* Whether hardware watchpoints may be used.  */
static int can_use_hw_watchpoints = 1;

/* What a watchpoint keeps besides its breakpoint record.  */
struct watch_state
{
  // The expression as the user sees it in reports. For a location watchpoint it starts with
  // "-location ", which is no expression, so reparsing takes EXP_REPARSE_TEXT instead.
  std::string exp_text;
  /* The text parsed again when symbols change, when it is not
     EXP_TEXT (the address form of a "-location" watchpoint).  */
  std::string exp_reparse_text;
  // Owned here and given back with mem_free. Null after a failed reparse; evaluation then yields a
  // null value and no regions.
  struct expression *exp = nullptr;
  // Set only while the expression depends on a block's locals and a frame for that block was
  // found; null means no scope has to be checked.
  const struct block *exp_valid_block = nullptr;
  // Owned here. Null while VAL_VALID is 1 means the expression was evaluated but gave no value,
  // for instance because its memory could not be read.
  struct value *val = nullptr;
  // 0 means the value is still to be fetched, which the next watchpoint_update does for an
  // unmasked watchpoint.
  int val_valid = 0;
  /* The value before the last change, for the stop report.  */
  struct value *old_val = nullptr;
  // Identity of the frame EXP_VALID_BLOCK belongs to. An identity is kept rather than a frame
  // pointer, and the frame is looked up again at each use; finding none means the scope has ended.
  struct frame_id watchpoint_frame = null_frame_id;
  /* 0 not triggered, 1 unknown, 2 triggered.  */
  int triggered = 0;
  /* The breakpoint where the frame of a local expression returns.  */
  struct breakpoint *scope = nullptr;
  /* A masked watchpoint fires for every address equal to its location's
     under this mask; 0 for the others.  */
  CORE_ADDR hw_wp_mask = 0;
  // Kept apart from HW_WP_MASK because the user may give a mask of 0, so the mask value alone
  // cannot tell a masked watchpoint from a plain one.
  bool masked = false;
};

// Side table from a breakpoint record to its watch data. References into a std::map survive the
// insertion and removal of other entries, so a watch_state reference may be held while other
// breakpoints come and go.
static std::map<const struct breakpoint *, watch_state> watch_states;

static int
is_hardware_watchpoint (const struct breakpoint *b)
{
  return b->type == bp_hardware_watchpoint || b->type == bp_read_watchpoint
	 || b->type == bp_access_watchpoint;
}

static watch_state &
state_of (const struct breakpoint *b)
{
  // The assertion makes this valid only for breakpoints that watchpoint_create registered. Scope
  // breakpoints and other kinds have no entry, so callers test the type or the map first.
  auto it = watch_states.find (b);
  kez_assert (it != watch_states.end ());
  return it->second;
}

static int
is_masked (const struct breakpoint *b)
{
  return state_of (b).masked;
}

static int
works_in_software_mode (const struct breakpoint *b)
{
  // Single-stepping finds changes by comparing values. A read leaves no difference to compare, and
  // a masked watchpoint keeps no value, so these need the hardware.
  return !is_masked (b)
	 && (b->type == bp_watchpoint || b->type == bp_hardware_watchpoint);
}

/* The debug registers the target needs for the location BL of B.  */
static int
location_resources (const struct breakpoint *b, CORE_ADDR addr, int len)
{
  // A count of zero or less means the target cannot watch this location; watchpoint_update then
  // gives up on hardware for the whole expression.
  if (is_masked (b))
    return current_target.to_masked_watchpoint_registers (
      &current_target, addr, state_of (b).hw_wp_mask);
  return current_target.to_region_ok_for_hw_watchpoint (&current_target, addr,
							len);
}

static int
target_watch_type (enum bptype type)
{
  // A software watchpoint also maps to hw_write, since both it and the plain hardware kind look
  // for changes of value.
  return type == bp_read_watchpoint	? hw_read
	 : type == bp_access_watchpoint ? hw_access
					: hw_write;
}

static void
watchpoint_del_at_next_stop (struct breakpoint *b)
{
  // The watchpoint and its scope breakpoint point at each other through related_breakpoint, and a
  // breakpoint pointing at itself has no partner. Both are only marked here, so the records stay
  // usable for the rest of the stop handling.
  struct breakpoint *scope = b->related_breakpoint;
  if (scope != nullptr && scope != b)
    {
      if (scope->type != bp_watchpoint_scope)
	raise_internal_error (__FILE__, __LINE__,
			      "b->related_breakpoint->type == "
			      "bp_watchpoint_scope");
      if (scope->related_breakpoint != b)
	raise_internal_error (
	  __FILE__, __LINE__,
	  "b->related_breakpoint->related_breakpoint == b");
      scope->disposition = disp_del_at_next_stop;
      // Unlink both sides, so that neither record leads to the other once one of them has been
      // deleted.
      scope->related_breakpoint = scope;
      b->related_breakpoint = b;
    }
  b->disposition = disp_del_at_next_stop;
}

static void
set_value (struct value **slot, struct value *v)
{
  // SLOT takes over V and frees what it held. The old value must therefore not be used afterwards,
  // and passing the value already in the slot would leave a dangling pointer.
  if (*slot != nullptr)
    value_free (*slot);
  *slot = v;
}

/* The frame of B's expression, selected; null when B's scope is gone.
   Watchpoints on globals need no frame and answer the selected one.  */
static struct stack_frame *
select_watch_frame (const watch_state &w)
{
  if (w.exp_valid_block == nullptr)
    return get_selected_frame (nullptr);
  // Selecting the frame is a wanted side effect: the evaluation that follows takes no frame
  // argument, so locals must resolve in the watched frame and not in whichever one is selected.
  // Callers restore the selection if they need it.
  struct stack_frame *frame = frame_find_by_ident (w.watchpoint_frame);
  if (frame != nullptr)
    frame_select (frame);
  return frame;
}

/* Evaluate B's expression; the result (owned by the caller, possibly
   null after an error) and the memory regions it read.  */
struct watched_region
{
  CORE_ADDR addr;
  int len;
};

static struct value *
evaluate_watched (watch_state &w, std::vector<watched_region> *regions)
{
  /* An expression that no longer parses watches nothing.  */
  if (w.exp == nullptr)
    return nullptr;
  int pc = 0;
  struct value *val = nullptr;
  // Without REGIONS only the value is wanted, as in the check at a stop. The intermediate values
  // are then dropped by cutting the value chain back to the mark.
  if (regions == nullptr)
    {
      struct value *mark = value_chain_mark ();
      subexp_fetch_value (w.exp, &pc, &val, nullptr, nullptr, 0);
      // Take hold of the result before the chain is cut back, or it would be freed with the
      // intermediate values.
      if (val != nullptr)
	value_release_or_add_ref (val);
      value_free_to_mark (mark);
      return val;
    }

  struct value *result = nullptr;
  struct value *chain = nullptr;
  // Here the intermediate values are handed over in CHAIN, since each one in memory may be a
  // region to watch. For "p->x" with an 8 byte pointer and a 4 byte int, the regions are 4 bytes
  // at the member and 8 bytes at p: changing either can change the result.
  subexp_fetch_value (w.exp, &pc, &val, &result, &chain, 0);
  /* The memory the expression read: the newest value even when it could
     not be read, the others only when they were.  */
  for (struct value *v = chain; v != nullptr; v = value_next_of (v))
    {
      if (value_lval_const (v) != lval_memory
	  || (v != chain && value_lazy (v)))
	continue;
      // A structure or array passed through on the way to the result is skipped, as only the part
      // taken from it matters. It is kept when it is the result itself, as in watching a whole
      // structure.
      struct type *type = check_typedef (value_type (v));
      if (v != result
	  && (TYPE_CODE (type) == TYPE_CODE_STRUCT
	      || TYPE_CODE (type) == TYPE_CODE_ARRAY))
	continue;
      regions->push_back (
	{ value_location_address (v), (int) TYPE_LENGTH (type) });
    }
  // The chain belongs to this function. Everything but VAL is freed, with the link read before its
  // value goes away.
  for (struct value *v = chain, *next; v != nullptr; v = next)
    {
      next = value_next_of (v);
      if (v != val)
	value_free (v);
    }
  return val;
}

static void
add_watch_location (struct breakpoint *b, CORE_ADDR addr, int len)
{
  struct bp_location *bl = new bp_location ();
  bl->refc = 1;
  bl->owner = b;
  bl->enabled = 1;
  // The location kind follows B's type at this moment, so watchpoint_update settles the type
  // before it adds locations.
  bl->loc_type
    = b->type == bp_watchpoint ? bp_loc_other : bp_loc_hardware_watchpoint;
  bl->arch = b->arch;
  bl->pspace = current_program_space;
  bl->requested_address = addr;
  bl->address = addr;
  bl->length = len;
  bl->watchpoint_type = target_watch_type (b->type);
  // Append at the tail, so the locations keep the order of the regions.
  struct bp_location **tail = &b->loc;
  while (*tail != nullptr)
    tail = &(*tail)->next;
  *tail = bl;
}

static void
clear_locations (struct breakpoint *b)
{
  // Detach the list from B first; the loop then works on a chain nobody can reach through the
  // breakpoint.
  struct bp_location *bl = b->loc;
  b->loc = nullptr;
  while (bl != nullptr)
    {
      struct bp_location *next = bl->next;
      // Locations are reference counted and may outlive this call in another holder's hands. A
      // null owner tells such a holder that the breakpoint let go of it, which the hit functions
      // check for.
      bl->owner = nullptr;
      bl->next = nullptr;
      location_unref (bl);
      bl = next;
    }
}

/* Recompute B's watched regions and choose hardware or software
   watching.  */
static void
watchpoint_update (struct breakpoint *b, int reparse)
{
  // With REPARSE nonzero the choice between hardware and software is made anew; with zero B keeps
  // its type and only its value and locations are refreshed.
  watch_state &w = state_of (b);
  if (b->disposition == disp_del_at_next_stop)
    return;
  // Evaluating a local expression selects its frame. The user's selection is remembered by
  // identity and restored at the end.
  struct frame_id saved = null_frame_id;
  if (target_any_has_stack ())
    saved = get_frame_id (get_selected_frame (nullptr));

  bool in_scope = true;
  // A local expression without a stack, or whose frame is gone, is out of scope. Short-circuiting
  // also keeps the frame lookup from running without a stack.
  if (w.exp_valid_block != nullptr)
    in_scope = target_any_has_stack () && select_watch_frame (w) != nullptr;

  if (!in_scope)
    {
      stdout_printf ("Watchpoint %d deleted because the program has left "
		     "the block\nin which its expression is valid.\n",
		     b->number);
      watchpoint_del_at_next_stop (b);
      return;
    }

  std::vector<watched_region> regions;
  // The regions are needed on every update, because an expression such as "*p" reads other memory
  // once p has changed.
  struct value *v = evaluate_watched (w, &regions);
  // Only a missing value is filled in. A valid one stays, so a change since it was taken is still
  // found by the next check.
  if (!w.val_valid && !w.masked)
    {
      set_value (&w.val, v);
      w.val_valid = 1;
      // Ownership went to W.VAL, so the free below must not see it.
      v = nullptr;
    }
  if (v != nullptr)
    value_free (v);

  if (reparse)
    {
      int needed = 0;
      // All regions must fit the hardware. With regions needing 1 and 2 registers NEEDED becomes
      // 3, but one region that cannot be watched resets it to 0 and the software path is taken.
      if (can_use_hw_watchpoints && !regions.empty ())
	for (const watched_region &r : regions)
	  {
	    int n = location_resources (b, r.addr, r.len);
	    if (n <= 0)
	      {
		needed = 0;
		break;
	      }
	    needed += n;
	  }
      if (needed > 0)
	{
	  // A software watchpoint is tried as a hardware one, so one that once fell back can be
	  // promoted when registers allow it.
	  enum bptype type
	    = b->type == bp_watchpoint ? bp_hardware_watchpoint : b->type;
	  // USED sums the registers of the other enabled hardware watchpoints, and OTHER tells the
	  // target that some of them are of a different kind. B is left out, as its share is in
	  // NEEDED.
	  int used = 0, other = 0;
	  for (struct breakpoint *o = breakpoint_list; o != nullptr;
	       o = o->next)
	    {
	      if (o == b || o->enable_state != bp_enabled
		  || !is_hardware_watchpoint (o))
		continue;
	      if (o->type != type)
		other = 1;
	      for (struct bp_location *bl = o->loc; bl != nullptr;
		   bl = bl->next)
		used += location_resources (o, bl->address, bl->length);
	    }
	  // The target judges the total: with 2 registers used elsewhere and 1 needed here it is asked
	  // about 3. Positive means they fit, 0 that the kind is unsupported, negative that there are
	  // too few.
	  int ok = current_target.to_can_use_hw_breakpoint (
	    &current_target, type, used + needed, other);
	  // A plain "watch" passes both error checks and falls back to software below; read, access
	  // and masked watchpoints have no fallback and must fail.
	  if (ok == 0 && !works_in_software_mode (b))
	    raise_error ("Target does not support this type of hardware "
			 "watchpoint.");
	  if (ok < 0 && !works_in_software_mode (b))
	    raise_error ("There are not enough available hardware "
			 "resources for this watchpoint.");
	  b->type = ok > 0 ? type : bp_watchpoint;
	}
      else if (!works_in_software_mode (b))
	raise_error (can_use_hw_watchpoints
		       ? "Expression cannot be implemented with read/access "
			 "watchpoint."
		       : "Can't set read/access watchpoint when hardware "
			 "watchpoints are disabled.");
      else
	b->type = bp_watchpoint;
    }

  // Old locations go only after the type is settled, so an error raised above leaves B with the
  // locations it had.
  clear_locations (b);
  for (const watched_region &r : regions)
    add_watch_location (b, r.addr, r.len);
  // A software watchpoint may read no memory at all, as when it watches a register. Hits are
  // decided per location, so it gets a placeholder with address and length -1 to be checked
  // through.
  if (b->type == bp_watchpoint && b->loc == nullptr)
    add_watch_location (b, (CORE_ADDR) -1, -1);

  if (frame_id_p (saved))
    {
      // Look the frame up again by its identity, since evaluation may have left a stale frame
      // pointer behind.
      struct stack_frame *frame = frame_find_by_ident (saved);
      if (frame != nullptr)
	frame_select (frame);
    }
}

/* Whether a program runs, so that hardware or software watching can be
   chosen: without one a watchpoint keeps its kind.  */
static int
live_for_watching (void)
{
  return target_any_has_execution_for (inferior_ptid);
}

/* Parse B's expression again, as for new symbols, and forget the value
   it had: both may refer to symbols and types that are gone.  A local
   expression keeps its parse, bound to its frame's block.  An error
   leaves B without an expression and propagates.  */
static void
watchpoint_reparse (struct breakpoint *b)
{
  watch_state &w = state_of (b);
  // A local expression cannot be parsed from its text alone: the names depend on the block that
  // was current at creation.
  if (w.exp_valid_block != nullptr)
    return;
  mem_free (w.exp);
  // Cleared before parsing, so that an error from the parser does not leave a pointer to freed
  // memory.
  w.exp = nullptr;
  set_value (&w.val, nullptr);
  w.val_valid = 0;
  set_value (&w.old_val, nullptr);
  const std::string &text
    = w.exp_reparse_text.empty () ? w.exp_text : w.exp_reparse_text;
  const char *cursor = text.c_str ();
  w.exp = expression_parse_prefix (&cursor, 0, nullptr, 0);
}

/* Symbols changed.  A watchpoint whose expression no longer parses is
   disabled, once, with the reason.  */
static void
watch_re_set (struct breakpoint *b)
{
  // This watchpoint was already disabled by an earlier failure, and trying again would repeat the
  // message at every symbol change. One the user disabled still has its expression and goes on.
  if (b->enable_state == bp_disabled && state_of (b).exp == nullptr)
    return;
  struct exception_record rec;
  // The error is contained here, so one bad watchpoint does not stop the others from being set
  // again.
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    watchpoint_reparse (b);
    // A disabled watchpoint is only parsed again; its value and locations are left for
    // watchpoint_enable_check.
    if (b->enable_state == bp_enabled)
      watchpoint_update (b, live_for_watching ());
  });
  if (rec.reason != 0)
    {
      b->enable_state = bp_disabled;
      exception_fprintf (stderr_stream, rec,
			 "Error in re-setting breakpoint %d: ", b->number);
    }
}

// Enabling parses the expression afresh and takes a new value, so changes made while the
// watchpoint was disabled are not reported. Returns 1 on success; on an error or a quit it prints
// the reason, restores the previous state and returns 0.
int
watchpoint_enable_check (struct breakpoint *b)
{
  enum enable_state before = b->enable_state;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR | EXC_MASK_QUIT, [&] () {
    b->enable_state = bp_enabled;
    watchpoint_reparse (b);
    watchpoint_update (b, live_for_watching ());
  });
  if (rec.reason == 0)
    return 1;
  b->enable_state = before;
  exception_fprintf (stderr_stream, rec,
		     "Cannot enable watchpoint %d: ", b->number);
  return 0;
}

/* Kind operations.  */

static int
watch_insert_location (struct bp_location *bl)
{
  int type = target_watch_type (bl->owner->type);
  int status = current_target.to_insert_watchpoint (
    &current_target, bl->address, bl->length, type, nullptr);
  /* Debug registers that cannot watch reads alone watch every access;
     the check then tells reads from writes.  */
  if (status != 0 && type == hw_read)
    {
      // The retry asks for the same region as an access watch. If it works, the type recorded on
      // the location is hw_access, which watch_check_status later reads to filter out writes.
      status = current_target.to_insert_watchpoint (
	&current_target, bl->address, bl->length, hw_access, nullptr);
      if (status == 0)
	type = hw_access;
    }
  if (status == 0)
    bl->watchpoint_type = type;
  return status;
}

static int
watch_remove_location (struct bp_location *bl)
{
  // Remove with the type recorded at insertion, not the one derived from the breakpoint: a read
  // watchpoint may have been inserted as hw_access.
  return current_target.to_remove_watchpoint (
    &current_target, bl->address, bl->length, bl->watchpoint_type, nullptr);
}

static int
watch_breakpoint_hit (const struct bp_location *bl, struct address_space *,
		      CORE_ADDR, const struct target_waitstatus *ws)
{
  const struct breakpoint *b = bl->owner;
  if (b == nullptr)
    return 0;
  // Hardware kinds rely on the marks set by watchpoints_mark_triggered, which must have run for
  // this stop. Unknown (1) counts as a hit here and is sorted out by watch_check_status.
  if (is_hardware_watchpoint (b))
    return state_of (b).triggered != 0;
  // After a single step the program stops with a trap, so each trap is a chance to compare values;
  // any other signal is not.
  return ws->kind == TARGET_WAITKIND_STOPPED
	 && ws->value.sig == KEZ_SIGNAL_TRAP;
}

enum
{
  WP_DELETED = 1,
  WP_VALUE_CHANGED,
  WP_VALUE_NOT_CHANGED,
  WP_IGNORE
};

static int
watchpoint_check (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  watch_state &w = state_of (b);
  if (w.exp_valid_block != nullptr)
    {
      // Scope comes first: with the frame gone the locals have no storage, and evaluating them
      // would read unrelated stack memory.
      struct stack_frame *frame = frame_find_by_ident (w.watchpoint_frame);
      if (frame == nullptr)
	{
	  struct ui_out *uiout = current_uiout;
	  if (ui_out_is_mi_like_p (uiout))
	    out_field_string (uiout, "reason", "watchpoint-scope");
	  out_text (uiout, "\nWatchpoint ");
	  out_field_int (uiout, "wpnum", b->number);
	  out_text (uiout, " deleted because the program has left the block "
			   "in\nwhich its expression is valid.\n");
	  // The number has just been reported, so the watchpoint is marked only now, together with its
	  // scope breakpoint.
	  watchpoint_del_at_next_stop (b);
	  return WP_DELETED;
	}
      // In a deeper call, recursive ones included, the names must still mean the watched frame's
      // variables.
      frame_select (frame);
    }
  /* A masked watchpoint keeps no value: every trigger is a change.  */
  if (w.masked)
    return WP_VALUE_CHANGED;
  /* The old value of an earlier change is not this stop's.  */
  set_value (&w.old_val, nullptr);
  // No regions are asked for: this only compares, and the locations are left as they are.
  struct value *now = evaluate_watched (w, nullptr);
  struct value *before = w.val;
  bool changed;
  // Becoming readable or unreadable counts as a change. Two unreadable results are equal, and only
  // two real values have their contents compared.
  if ((now == nullptr) != (before == nullptr))
    changed = true;
  else if (now == nullptr)
    changed = false;
  else
    changed = !value_contents_same (now, before);
  if (changed)
    {
      // The previous value moves from VAL to OLD_VAL without a copy, so VAL must be overwritten at
      // once or both would own it.
      set_value (&w.old_val, before);
      w.val = now;
      w.val_valid = 1;
      return WP_VALUE_CHANGED;
    }
  // The stored value is kept when nothing changed, and the fresh one is dropped.
  if (now != nullptr)
    value_free (now);
  return WP_VALUE_NOT_CHANGED;
}

static void
watch_check_status (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  watch_state &w = state_of (b);
  // A software watchpoint is checked at each hit. With an unknown address (1) only a plain
  // hardware watchpoint is checked, because comparing values can still settle it; a read or access
  // watchpoint cannot tell whether it was the one and does not stop.
  int must_check = b->type == bp_watchpoint || w.triggered == 2
		   || (b->type == bp_hardware_watchpoint && w.triggered == 1);
  if (!must_check)
    {
      bs->print_it = print_it_noop;
      bs->stop = 0;
      return;
    }
  int result = 0;
  struct exception_record rec;
  // Evaluation can fail or be interrupted while a stop is being handled. The error must not
  // escape, so it is printed and the watchpoint goes away at the next stop. BS->STOP is left as it
  // was, so the user sees why.
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { result = watchpoint_check (bs); });
  if (rec.reason != 0)
    {
      exception_fprintf (stderr_stream, rec,
			 "Error evaluating expression for watchpoint %d\n",
			 b->number);
      stdout_printf ("Watchpoint %d deleted.\n", b->number);
      watchpoint_del_at_next_stop (b);
      bs->print_it = print_it_done;
      return;
    }
  switch (result)
    {
    case WP_DELETED:
      // watchpoint_check already printed the scope message, so nothing more is printed for this
      // stop.
      bs->print_it = print_it_done;
      break;
    case WP_VALUE_CHANGED:
      // Only a read watchpoint is filtered on a change. The plain and access kinds leave BS as it
      // is and so report the stop.
      if (b->type == bp_read_watchpoint)
	{
	  /* A read watched as an access: a write that changed the value
	     is no read.  */
	  bool other_triggered = false;
	  for (struct breakpoint *o = breakpoint_list; o != nullptr;
	       o = o->next)
	    if ((o->type == bp_hardware_watchpoint
		 || o->type == bp_access_watchpoint)
		&& state_of (o).triggered == 2)
	      other_triggered = true;
	  // Either the registers cannot tell reads from writes, or another watchpoint that sees writes
	  // hit at the same stop. A changed value then points to a write, and the read watchpoint
	  // keeps silent.
	  if (bs->bp_location_at->watchpoint_type == hw_access
	      || other_triggered)
	    {
	      bs->print_it = print_it_noop;
	      bs->stop = 0;
	    }
	}
      break;
    case WP_VALUE_NOT_CHANGED:
      // A plain watchpoint is about changes, so a write of the same value goes unreported: storing
      // 5 over 5 does not stop. Read and access watchpoints still stop, as the access itself is
      // what they report.
      if (b->type == bp_watchpoint || b->type == bp_hardware_watchpoint)
	{
	  bs->print_it = print_it_noop;
	  bs->stop = 0;
	}
      break;
    default:
      bs->print_it = print_it_noop;
      bs->stop = 0;
      break;
    }
}

/* Announce watchpoint B as TEXT, its number and expression, the two in
   the machine interface's tuple TUPLE.  */
static void
mention_watchpoint (struct breakpoint *b, const char *text, const char *tuple)
{
  struct ui_out *uiout = current_uiout;
  out_text (uiout, text);
  out_tuple_begin (uiout, tuple);
  out_field_int (uiout, "number", b->number);
  out_text (uiout, ": ");
  // The text is the one given by the user, so a location watchpoint shows "-location x" and not
  // its address form.
  out_field_string (uiout, "exp", state_of (b).exp_text.c_str ());
  out_tuple_end (uiout);
}

static void
watch_print_mention (struct breakpoint *b)
{
  const char *text, *tuple;
  switch (b->type)
    {
    case bp_watchpoint:
      text = "Watchpoint ";
      tuple = "wpt";
      break;
    case bp_hardware_watchpoint:
      text = "Hardware watchpoint ";
      tuple = "wpt";
      break;
    case bp_read_watchpoint:
      text = "Hardware read watchpoint ";
      tuple = "hw-rwpt";
      break;
    case bp_access_watchpoint:
      text = "Hardware access (read/write) watchpoint ";
      tuple = "hw-awpt";
      break;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "Invalid hardware watchpoint type.");
    }
  mention_watchpoint (b, text, tuple);
}

static void
field_value (struct ui_out *uiout, const char *name, struct value *v)
{
  struct ui_file *stream = membuf_stream_new ();
  // The cleanup deletes the stream even if printing the value raises an error; on the normal path
  // it runs after the field has been written out.
  struct cleanup *mark = cleanup_push_stream_delete (stream);
  if (v == nullptr)
    stream_printf (stream, "<unreadable>");
  else
    {
      struct value_print_options opts;
      print_options_user (&opts);
      value_print_top (v, stream, &opts);
    }
  out_field_stream (uiout, name, stream);
  cleanup_run_to (mark);
}

static enum print_stop_action
watch_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  watch_state &w = state_of (b);
  struct ui_out *uiout = current_uiout;
  annotate_watchpoint (b->number);
  if (ui_out_is_mi_like_p (uiout))
    out_field_string (uiout, "reason",
		      b->type == bp_read_watchpoint ? "read-watchpoint-trigger"
		      : b->type == bp_access_watchpoint
			? "access-watchpoint-trigger"
			: "watchpoint-trigger");
  watch_print_mention (b);
  if (!ui_out_is_mi_like_p (uiout))
    out_text (uiout, "\n");
  out_tuple_begin (uiout, "value");
  switch (b->type)
    {
    case bp_read_watchpoint:
      out_text (uiout, "\nValue = ");
      field_value (uiout, "value", w.val);
      break;
    case bp_access_watchpoint:
      // OLD_VAL is set only if the last check found a change. An access that left the value alone
      // therefore prints a single "Value = ".
      if (w.old_val != nullptr)
	{
	  out_text (uiout, "\nOld value = ");
	  field_value (uiout, "old", w.old_val);
	  out_text (uiout, "\nNew value = ");
	}
      else
	out_text (uiout, "\nValue = ");
      field_value (uiout, "new", w.val);
      break;
    default:
      // The plain kinds stop only on a change, so both values are shown; one that could not be
      // read prints as "<unreadable>".
      out_text (uiout, "\nOld value = ");
      field_value (uiout, "old", w.old_val);
      out_text (uiout, "\nNew value = ");
      field_value (uiout, "new", w.val);
      break;
    }
  out_text (uiout, "\n");
  out_tuple_end (uiout);
  /* The old value stays until the next check: the stop may be reported
     more than once (the machine interface mirrors it as console text).  */
  return print_unknown;
}

static void
watch_after_condition_true (struct bpstat *)
{
}

// The entries are matched by position, so their order must follow the structure's declaration; a
// null entry leaves that operation out.
static const struct breakpoint_kind_ops watchpoint_ops = {
  watch_insert_location,
  watch_remove_location,
  watch_breakpoint_hit,
  watch_check_status,
  watch_print_it,
  watch_print_mention,
  watch_after_condition_true,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  watch_re_set,
  nullptr,
};

/* The masked watchpoint kind: one hardware location that fires for
   every address equal to its own under the mask.  */

static int
masked_insert_location (struct bp_location *bl)
{
  // There is no retry as an access watch here, so the location keeps the type it was created with.
  return current_target.to_insert_mask_watchpoint (
    &current_target, bl->address, state_of (bl->owner).hw_wp_mask,
    bl->watchpoint_type);
}

static int
masked_remove_location (struct bp_location *bl)
{
  // Address, mask and type must equal those used at insertion for the target to find the same
  // watch.
  return current_target.to_remove_mask_watchpoint (
    &current_target, bl->address, state_of (bl->owner).hw_wp_mask,
    bl->watchpoint_type);
}

static void
masked_print_mention (struct breakpoint *b)
{
  const char *text, *tuple;
  switch (b->type)
    {
    case bp_hardware_watchpoint:
      text = "Masked hardware watchpoint ";
      tuple = "wpt";
      break;
    case bp_read_watchpoint:
      text = "Masked hardware read watchpoint ";
      tuple = "hw-rwpt";
      break;
    case bp_access_watchpoint:
      text = "Masked hardware access (read/write) watchpoint ";
      tuple = "hw-awpt";
      break;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "Invalid hardware watchpoint type.");
    }
  mention_watchpoint (b, text, tuple);
}

static void
masked_assert_one_location (const struct breakpoint *b)
{
  // The printing functions below rely on this invariant: one designated address gives one
  // location, and its architecture formats the mask.
  if (b->loc == nullptr || b->loc->next != nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "b->loc && b->loc->next == NULL");
}

static enum print_stop_action
masked_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  masked_assert_one_location (b);
  struct ui_out *uiout = current_uiout;
  const char *reason;
  switch (b->type)
    {
    case bp_hardware_watchpoint:
      annotate_watchpoint (b->number);
      reason = "watchpoint-trigger";
      break;
    case bp_read_watchpoint:
      reason = "read-watchpoint-trigger";
      break;
    case bp_access_watchpoint:
      reason = "access-watchpoint-trigger";
      break;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "Invalid hardware watchpoint type.");
    }
  if (ui_out_is_mi_like_p (uiout))
    out_field_string (uiout, "reason", reason);
  masked_print_mention (b);
  // A masked watchpoint stores neither value nor the address hit, so the user is sent to the
  // instruction instead of being shown old and new values.
  out_text (uiout, "\nCheck the underlying instruction at PC for the "
		   "memory\naddress and value which triggered this "
		   "watchpoint.\n");
  out_text (uiout, "\n");
  return print_unknown;
}

static void
masked_print_one_detail (const struct breakpoint *b)
{
  masked_assert_one_location (b);
  struct ui_out *uiout = current_uiout;
  out_text (uiout, "\tmask ");
  out_field_address (uiout, "mask", b->loc->arch, state_of (b).hw_wp_mask);
  out_text (uiout, "\n");
}

// Hit test, status check and re-set are shared with the plain kind, which looks at the masked flag
// where the two differ.
static const struct breakpoint_kind_ops masked_watchpoint_ops = {
  masked_insert_location,
  masked_remove_location,
  watch_breakpoint_hit,
  watch_check_status,
  masked_print_it,
  masked_print_mention,
  watch_after_condition_true,
  nullptr,
  nullptr,
  masked_print_one_detail,
  nullptr,
  watch_re_set,
  nullptr,
};

/* The scope breakpoint of a local watchpoint: reaching it in the
   watched frame's caller makes the watchpoint check its scope.  */

static int
scope_breakpoint_hit (const struct bp_location *bl, struct address_space *,
		      CORE_ADDR pc, const struct target_waitstatus *ws)
{
  struct breakpoint *b = bl->owner;
  // Only a trap exactly at the return address counts. A location whose owner was cleared belongs
  // to no breakpoint any more.
  if (b == nullptr || ws->kind != TARGET_WAITKIND_STOPPED
      || ws->value.sig != KEZ_SIGNAL_TRAP || bl->address != pc)
    return 0;
  /* A hit in another frame (a recursive call returning to the same
     address) is still this breakpoint's trap: the condition check does
     not stop for it, and it does not end the watched scope.  */
  if (frame_id_p (b->frame_id)
      && !frame_id_eq (b->frame_id, frame_stack_ident (frame_current ())))
    return 1;
  struct breakpoint *w = b->related_breakpoint;
  // Marking the watchpoint as triggered forces watch_check_status to look at it even though no
  // watched memory was touched; watchpoint_check then finds the frame gone. The map lookup guards
  // against a partner that is no registered watchpoint.
  if (w != nullptr && w != b && watch_states.count (w) != 0)
    state_of (w).triggered = 2;
  return 1;
}

static int
scope_insert_location (struct bp_location *)
{
  // Used for both insertion and removal: this operation does nothing itself and reports success
  // with 0.
  return 0;
}

static void
scope_check_status (struct bpstat *)
{
}

static enum print_stop_action
scope_print_it (struct bpstat *)
{
  return print_unknown;
}

static void
scope_print_mention (struct breakpoint *)
{
}

static const struct breakpoint_kind_ops watchpoint_scope_ops = {
  scope_insert_location,
  scope_insert_location,
  scope_breakpoint_hit,
  scope_check_status,
  scope_print_it,
  scope_print_mention,
  watch_after_condition_true,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};

/* Run control's side.  */

int
watchpoints_mark_triggered (void)
{
  // Called after a stop to set the trigger marks that the hit tests read. Returns whether the
  // target says a watchpoint caused the stop. The target is not asked at all when there is no
  // hardware watchpoint.
  bool any = false;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (is_hardware_watchpoint (b))
      any = true;
  if (!any)
    return 0;
  if (!current_target.to_stopped_by_watchpoint (&current_target))
    {
      // Marks from an earlier stop must be cleared, or this unrelated stop would count as a hit.
      for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
	if (is_hardware_watchpoint (b))
	  state_of (b).triggered = 0;
      return 0;
    }
  CORE_ADDR addr = 0;
  if (!current_target.to_stopped_data_address (&current_target, &addr))
    {
      // The target knows that a watchpoint fired but not where, so each hardware watchpoint
      // becomes a candidate.
      for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
	if (is_hardware_watchpoint (b))
	  state_of (b).triggered = 1;
      return 1;
    }
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if (!is_hardware_watchpoint (b))
	continue;
      watch_state &w = state_of (b);
      // Reset before the scan, so a watchpoint ends with 2 only if one of its own locations covers
      // ADDR.
      w.triggered = 0;
      // Under the mask 0xffffff00 a location at 0x1000 matches an access at 0x1034, as both sides
      // reduce to 0x1000, while 0x1134 gives 0x1100 and does not. Unmasked locations leave the
      // range test to the target.
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	if (w.masked ? (addr & w.hw_wp_mask) == (bl->address & w.hw_wp_mask)
		     : current_target.to_watchpoint_addr_within_range (
		       &current_target, addr, bl->address, bl->length))
	  w.triggered = 2;
    }
  return 1;
}

int
software_watchpoints_need_step (void)
{
  // One enabled software watchpoint is enough to require stepping. One already marked for deletion
  // no longer counts, so the program is not slowed down for it.
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->type == bp_watchpoint && b->enable_state == bp_enabled
	&& b->disposition != disp_del_at_next_stop)
      return 1;
  return 0;
}

/* Memory written by the debugger into a watched region is no change the
   program made.  */
static void
watch_memory_changed (struct inferior *, CORE_ADDR addr, ssize_t len,
		      const kez_byte *)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      // Only the plain hardware kind is handled here; the other kinds keep their stored value.
      if (b->type != bp_hardware_watchpoint || b->enable_state != bp_enabled)
	continue;
      watch_state &w = state_of (b);
      if (!w.val_valid)
	continue;
      // Two half-open ranges overlap when each starts before the other ends. Writing 4 bytes at
      // 0x1002 touches a 4 byte region at 0x1000 (0x1000 < 0x1006 and 0x1002 < 0x1004); a write at
      // 0x1004 does not.
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	if (bl->loc_type == bp_loc_hardware_watchpoint
	    && bl->address < addr + (CORE_ADDR) len
	    && addr < bl->address + (CORE_ADDR) bl->length)
	  {
	    // The stored value is out of date, so it is dropped and marked as not fetched. One
	    // overlapping region is enough, as the value belongs to the whole expression.
	    set_value (&w.val, nullptr);
	    w.val_valid = 0;
	    break;
	  }
    }
}

static void
watch_breakpoint_deleted (struct breakpoint *b)
{
  // Runs for deleted breakpoints of all kinds; one without an entry is no watchpoint, but may be
  // the scope breakpoint of one.
  auto it = watch_states.find (b);
  if (it == watch_states.end ())
    {
      /* A scope breakpoint going first leaves its watchpoint without.  */
      for (auto &entry : watch_states)
	if (entry.second.scope == b)
	  entry.second.scope = nullptr;
      return;
    }
  watch_state &w = it->second;
  if (w.scope != nullptr)
    {
      /* Deleted at the next stop, not now: the caller may be walking the
	 list.  */
      w.scope->disposition = disp_del_at_next_stop;
      // Pointing it at itself matters because it can still be hit before it is deleted, and it
      // must not reach the watchpoint that is going away.
      w.scope->related_breakpoint = w.scope;
    }
  // The entry's pointers are plain ones that erase would not free, so values and expression are
  // released first.
  set_value (&w.val, nullptr);
  set_value (&w.old_val, nullptr);
  mem_free (w.exp);
  watch_states.erase (it);
}

const char *
watchpoint_exp_text (const struct breakpoint *b)
{
  // Other kinds of breakpoint may be passed in: they give an empty text here and a mask of 0
  // below.
  auto it = watch_states.find (b);
  return it != watch_states.end () ? it->second.exp_text.c_str () : "";
}

CORE_ADDR
watchpoint_mask (const struct breakpoint *b)
{
  auto it = watch_states.find (b);
  return it != watch_states.end () ? it->second.hw_wp_mask : 0;
}

/* The commands.  */

/* Whether EXP only computes a constant: no element reads the program
   or the debugger's variables.  */
static bool
expression_is_constant (struct expression *exp)
{
  for (int i = exp->nelts; i > 0;)
    {
      int oplen, args;
      operator_length_of (exp, i, &oplen, &args);
      // A length of zero would keep the loop on the same element forever.
      kez_assert (oplen > 0);
      i -= oplen;
      enum exp_opcode op = exp->elts[i].opcode;
      switch (op)
	{
	// The operators listed compute from their operands without reading the program themselves.
	// Operands are elements of their own and are judged in their turn.
	case BINOP_COMMA:
	case BINOP_EXP:
	case BINOP_MIN:
	case BINOP_MAX:
	case BINOP_INTDIV:
	case BINOP_CONCAT:
	case BINOP_IN:
	case BINOP_RANGE:
	case TERNOP_COND:
	case TERNOP_SLICE:
	case OP_LONG:
	case OP_DOUBLE:
	case OP_DECFLOAT:
	case OP_LAST:
	case OP_COMPLEX:
	case OP_STRING:
	case OP_ARRAY:
	case OP_TYPE:
	case OP_TYPEOF:
	case OP_DECLTYPE:
	case OP_TYPEID:
	case OP_NAME:
	case OP_OBJC_NSSTRING:
	case UNOP_NEG:
	case UNOP_LOGICAL_NOT:
	case UNOP_COMPLEMENT:
	case UNOP_ADDR:
	case UNOP_HIGH:
	case UNOP_CAST:
	case UNOP_CAST_TYPE:
	case UNOP_DYNAMIC_CAST:
	case UNOP_REINTERPRET_CAST:
	  break;
	case OP_VAR_VALUE:
	  {
	    // The symbol is two elements after the opcode. Constants, functions and constant bytes
	    // cannot change; a variable with storage makes the expression worth watching.
	    enum address_class c = symbol_class (exp->elts[i + 2].symbol);
	    if (c != LOC_CONST && c != LOC_BLOCK && c != LOC_CONST_BYTES)
	      return false;
	    break;
	  }
	default:
	  // This relies on the binary operators from BINOP_ADD to BINOP_REPEAT being adjacent in the
	  // enumeration. Anything not known to be constant, such as a register or a memory read,
	  // counts as variable.
	  if (op >= BINOP_ADD && op <= BINOP_REPEAT)
	    break;
	  return false;
	}
    }
  return true;
}

static bool
is_blank (char c)
{
  return c == ' ' || c == '\t';
}

/* Whether TEXT starts with the whole word WORD; *AFTER then points past
   it and the blanks that follow.  */
static bool
skip_word (const char *text, const char *word, const char **after)
{
  // The check of the following character keeps "-l" from matching the start of "-location" or
  // "-list"; the end of the text also ends a word.
  size_t len = strlen (word);
  if (strncmp (text, word, len) != 0
      || (text[len] != '\0' && !is_blank (text[len])))
    return false;
  text += len;
  while (is_blank (*text))
    text++;
  *after = text;
  return true;
}

/* Parse the watched expression at the start of COPY, leaving *TEXT
   where it ends.  The parser stops in front of "if" itself; its one
   letter abbreviation "i" stops the expression only where the text
   before it is a whole expression and the full text is none.  */
static struct expression *
watch_expression_parse (const std::string &copy, const char **text,
			CORE_ADDR pc, const struct block *block)
{
  // The parser records the innermost block it used in this global. It is reset before each parse,
  // so a block left by an earlier or failed attempt is not taken for this expression's.
  parse_innermost_block = nullptr;
  struct expression *exp = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    exp = expression_parse_prefix (text, pc, block, 0);
  });
  if (rec.reason == 0)
    return exp;
  // Try each lone "i" from left to right. For "x i x > 3" the full text fails, the head "x "
  // parses completely, and *TEXT is left at "i x > 3" for the caller to read as a condition.
  for (size_t at = copy.find ('i'); at != std::string::npos;
       at = copy.find ('i', at + 1))
    {
      // The letter must stand alone between blanks, so the one in "index" is passed over. At the
      // very start there would be no expression before it.
      if (at == 0 || !is_blank (copy[at - 1])
	  || (at + 1 < copy.size () && !is_blank (copy[at + 1])))
	continue;
      std::string head (copy, 0, at);
      const char *cursor = head.c_str ();
      struct expression *attempt = nullptr;
      struct exception_record head_rec;
      parse_innermost_block = nullptr;
      catch_exceptions_run (&head_rec, EXC_MASK_ERROR, [&] () {
	attempt = expression_parse_prefix (&cursor, pc, block, 0);
      });
      if (head_rec.reason != 0)
	continue;
      while (is_blank (*cursor))
	cursor++;
      // The head counts only if the parser used all of it. *TEXT is then pointed into COPY, since
      // HEAD goes out of scope here.
      if (*cursor == '\0')
	{
	  *text = copy.c_str () + at;
	  return attempt;
	}
      mem_free (attempt);
    }
  /* No abbreviation helps: the whole text's own error.  */
  parse_innermost_block = nullptr;
  *text = copy.c_str ();
  // COPY must outlive *TEXT, as the returned position points into it on every path.
  return expression_parse_prefix (text, pc, block, 0);
}

void
watchpoint_create (const char *arg, enum bptype type, int internal)
{
  if (arg == nullptr || *arg == '\0')
    raise_error ("Argument required (expression to compute).");
  int just_location = 0;
  const char *rest;
  // The long spelling is tried first, though whole word matching lets only one of them fit.
  if (skip_word (arg, "-location", &rest) || skip_word (arg, "-l", &rest))
    {
      just_location = 1;
      arg = rest;
    }

  /* Trailing "thread N" and "mask VALUE" pairs, read backwards.  */
  const char *exp_end = arg + strlen (arg);
  int thread = -1;
  bool use_mask = false;
  CORE_ADDR mask = 0;
  // Each round takes the last two words. For "x mask 0xff00 thread 2" it first finds "thread 2",
  // then "mask 0xff00", then stops with "x" left. Reading backwards avoids parsing the expression
  // to find where the options begin.
  for (;;)
    {
      const char *p = exp_end;
      while (p > arg && is_blank (p[-1]))
	p--;
      const char *value_end = p;
      while (p > arg && !is_blank (p[-1]))
	p--;
      const char *value_start = p;
      while (p > arg && is_blank (p[-1]))
	p--;
      const char *keyword_end = p;
      while (p > arg && !is_blank (p[-1]))
	p--;
      std::string keyword (p, keyword_end);
      // Fewer than two words, or a word before the last that is no keyword, means the rest belongs
      // to the expression.
      if (value_start == value_end || p == keyword_end
	  || (keyword != "thread" && keyword != "mask"))
	break;
      if (keyword == "mask")
	{
	  if (use_mask)
	    raise_error ("You can specify only one mask.");
	  std::string value_text (value_start, value_end);
	  const char *cursor = value_text.c_str ();
	  // The mask may be an expression of its own, but it is a single word here and so cannot
	  // contain blanks. Its temporary values are freed at once.
	  struct value *mark_values = value_chain_mark ();
	  mask = value_to_address (eval_to_comma (&cursor));
	  value_free_to_mark (mark_values);
	  use_mask = true;
	  // A mask applies to an address, so it implies watching a location even without "-location".
	  just_location = 1;
	  exp_end = p;
	  continue;
	}
      if (thread != -1)
	raise_error ("You can specify only one thread.");
      char *end;
      long n = strtol (value_start, &end, 0);
      // At least one digit must be read and the number must fill the word: "2x" is refused. Base 0
      // lets "0x2" through as well.
      if (end == value_start || (*end != '\0' && !is_blank (*end)))
	raise_error ("Invalid thread ID %s.", value_start);
      if (!thread_number_valid ((int) n))
	raise_error ("Unknown thread %ld.", n);
      thread = (int) n;
      exp_end = p;
    }
  // From here on work on a copy that ends before the options; TEXT points into it, so it must stay
  // unchanged.
  std::string exp_copy (arg, exp_end);

  const struct block *block = nullptr;
  CORE_ADDR pc = 0;
  // With a stack, names are looked up from the selected frame's block; without one only global
  // names can be found.
  if (target_any_has_stack ())
    block = selected_frame_block (&pc);
  const char *text = exp_copy.c_str ();
  struct expression *exp = watch_expression_parse (exp_copy, &text, pc, block);
  // Until the watchpoint owns the expression, an error raised below frees it through this cleanup.
  struct cleanup *mark = cleanup_push_xfree (exp);
  // Saved now because parsing the condition resets and refills the same global.
  const struct block *exp_block = parse_innermost_block;
  // Only the part the parser used, without trailing blanks, becomes the text shown for the
  // watchpoint; a condition is not in it.
  std::string shown (exp_copy.c_str (), text - exp_copy.c_str ());
  while (!shown.empty () && is_blank (shown.back ()))
    shown.pop_back ();
  if (expression_is_constant (exp))
    raise_error ("Cannot watch constant value `%s'.", shown.c_str ());

  /* An optional condition.  */
  while (is_blank (*text))
    text++;
  std::string cond_text;
  const char *word_end = text;
  while (*word_end != '\0' && !is_blank (*word_end))
    word_end++;
  // Comparing just the word's own length accepts both "if" and "i", while "ifx" fails at its third
  // character.
  if (word_end > text && strncmp (text, "if", word_end - text) == 0)
    {
      const char *cond = text + 1;
      while (*cond != '\0' && !is_blank (*cond))
	cond++;
      while (is_blank (*cond))
	cond++;
      const char *cond_start = cond;
      // The condition is parsed only to report mistakes now and to find its end. The parsed form
      // is dropped and the text is kept for the breakpoint.
      parse_innermost_block = nullptr;
      struct expression *c = expression_parse_prefix (&cond, pc, block, 0);
      mem_free (c);
      cond_text.assign (cond_start, cond);
      while (!cond_text.empty () && is_blank (cond_text.back ()))
	cond_text.pop_back ();
      text = cond;
    }
  while (is_blank (*text))
    text++;
  if (*text != '\0')
    raise_error ("Junk at end of command.");

  struct kezarch *arch = target_any_has_stack ()
			   ? frame_get_arch (get_selected_frame (nullptr))
			   : current_arch ();
  std::string exp_text = shown;
  std::string reparse_text;
  if (just_location)
    {
      /* Watch the memory the expression designates, wherever its scope
	 goes.  */
      struct value *mark_values = value_chain_mark ();
      // The expression is evaluated once, now, to fix the address. If its parts change later, the
      // same memory stays watched.
      struct value *v = expression_evaluate (exp);
      struct type *vtype = check_typedef (value_type (v));
      CORE_ADDR addr = value_to_address (value_address_of (v));
      char *type_name = type_to_text (vtype);
      // For an int at 0x601040 the text is "* (int *) 0x0000000000601040". It names no variable,
      // so it can be parsed again without a frame.
      std::string reparse = string_printf ("* (%s *) 0x%016llx", type_name,
					   (unsigned long long) addr);
      mem_free (type_name);
      value_free_to_mark (mark_values);
      // Ask the target before anything is created. Here -1 means no support for masks and -2 that
      // this mask or address cannot be used.
      if (use_mask)
	switch (current_target.to_masked_watchpoint_registers (&current_target,
							       addr, mask))
	  {
	  case -1:
	    raise_error ("This target does not support masked "
			 "watchpoints.");
	  case -2:
	    raise_error ("Invalid mask or memory region.");
	  default:
	    break;
	  }
      reparse_text = reparse;
      const char *r = reparse.c_str ();
      struct expression *located = expression_parse_prefix (&r, 0, nullptr, 0);
      // This frees the original expression; a new cleanup then covers the located one.
      cleanup_run_to (mark);
      exp = located;
      mark = cleanup_push_xfree (exp);
      // An address has no scope, so no frame is tied to it and no scope breakpoint is made.
      exp_block = nullptr;
      exp_text = "-location " + shown;
    }

  // The caller's type is only a starting point: watchpoint_update below may turn a plain watch
  // into a software one.
  struct breakpoint *b = breakpoint_new (
    type, use_mask ? &masked_watchpoint_ops : &watchpoint_ops, arch);
  // The entry must exist before watchpoint_update runs, since state_of asserts it.
  watch_state &w = watch_states[b];
  w.hw_wp_mask = use_mask ? mask : 0;
  w.masked = use_mask;
  w.exp_text = exp_text;
  if (just_location)
    w.exp_reparse_text = reparse_text;
  w.exp = exp;
  w.exp_valid_block = exp_block;
  b->thread = thread;
  if (!cond_text.empty ())
    b->condition_text = mem_strdup (cond_text.c_str ());
  struct stack_frame *frame = nullptr;
  if (exp_block != nullptr && target_any_has_stack ())
    frame = innermost_frame_of_block (exp_block);
  // Without a frame for the block, the expression is treated like a global one, because there is
  // no scope whose end could be noticed.
  if (frame != nullptr)
    w.watchpoint_frame = get_frame_id (frame);
  else
    w.exp_valid_block = nullptr;
  // W owns the expression now; running the cleanup instead would free it under the watchpoint.
  cleanup_discard_to (mark);

  struct exception_record rec;
  // Takes the first value, picks hardware or software and makes the locations. B is not installed
  // yet, so a failure can be undone without touching the breakpoint list.
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[b] () { watchpoint_update (b, 1); });
  if (rec.reason != 0)
    {
      // Release the values, the expression and the map entry first, as the entry is found by B's
      // address; then the locations, the condition text and B itself.
      watch_breakpoint_deleted (b);
      clear_locations (b);
      mem_free (b->condition_text);
      delete b;
      exception_raise (rec);
    }
  if (frame != nullptr)
    {
      /* Where the function of the watched frame returns to its caller:
	 the frames of inlined and tail-called functions end with it.  */
      struct frame_id caller_id = caller_id_of_frame (frame);
      struct kezarch *caller_arch = nullptr;
      CORE_ADDR caller_pc = 0;
      // The outermost frame has no caller to return to, so it gets no scope breakpoint; the frame
      // lookup in watchpoint_check still notices the end of the scope.
      if (frame_id_p (caller_id))
	{
	  struct exception_record pc_rec;
	  // The caller's registers may be unreadable. The watchpoint is then kept without a scope
	  // breakpoint and the creation goes on.
	  catch_exceptions_run (&pc_rec, EXC_MASK_ERROR, [&] () {
	    caller_arch = caller_arch_of_frame (frame);
	    caller_pc = caller_pc_of_frame (frame);
	  });
	  if (pc_rec.reason != 0)
	    caller_arch = nullptr;
	}
      if (caller_arch != nullptr)
	{
	  struct breakpoint *scope = breakpoint_new (
	    bp_watchpoint_scope, &watchpoint_scope_ops, caller_arch);
	  // Limits the breakpoint to the caller's frame, so an inner recursive call returning to the
	  // same address does not end the scope.
	  scope->frame_id = caller_id;
	  struct bp_location *bl = new bp_location ();
	  bl->refc = 1;
	  bl->owner = scope;
	  bl->enabled = 1;
	  bl->loc_type = bp_loc_software_breakpoint;
	  bl->arch = scope->arch;
	  bl->pspace = current_program_space;
	  bl->requested_address = caller_pc;
	  bl->address = caller_pc;
	  scope->loc = bl;
	  breakpoint_install (scope, 1);
	  // The links go both ways: the scope breakpoint finds its watchpoint to mark it, and the
	  // watchpoint finds its scope breakpoint to remove it.
	  scope->related_breakpoint = b;
	  b->related_breakpoint = scope;
	  w.scope = scope;
	}
    }
  // Installed last, when value, locations and links are complete; the global location list is then
  // brought up to date with both breakpoints.
  breakpoint_install (b, internal);
  update_global_location_list (1);
}

static void
watch_command (char *arg, int)
{
  // "watch" asks for hardware first and is the only one of the three commands that may end up as a
  // software watchpoint.
  watchpoint_create (arg, bp_hardware_watchpoint, 0);
}

static void
rwatch_command (char *arg, int)
{
  watchpoint_create (arg, bp_read_watchpoint, 0);
}

static void
awatch_command (char *arg, int)
{
  watchpoint_create (arg, bp_access_watchpoint, 0);
}

static void
show_can_use_hw_watchpoints (struct ui_file *file, int,
			     struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Debugger's willingness to use watchpoint hardware "
		 "is %s.\n",
		 value);
}

void
_initialize_watchpoint (void)
{
  install_top_cmd ("watch", COMMAND_BREAKPOINTS, watch_command,
		   "Set a watchpoint for an expression.\nUsage: watch "
		   "EXPRESSION\nA watchpoint stops execution of your program "
		   "whenever the value of\nan expression changes.");
  install_top_cmd ("rwatch", COMMAND_BREAKPOINTS, rwatch_command,
		   "Set a read watchpoint for an expression.\nUsage: rwatch "
		   "EXPRESSION\nA watchpoint stops execution of your program "
		   "whenever the value of\nan expression is read.");
  install_top_cmd ("awatch", COMMAND_BREAKPOINTS, awatch_command,
		   "Set a watchpoint for an expression.\nUsage: awatch "
		   "EXPRESSION\nA watchpoint stops execution of your program "
		   "whenever the value of\nan expression is either read or "
		   "written.");
  // The setting is read when watchpoint_update chooses a kind, so changing it does not itself
  // convert existing watchpoints.
  install_setshow_zinteger_cmd (
    "can-use-hw-watchpoints", COMMAND_SUPPORT, &can_use_hw_watchpoints,
    "Set debugger's willingness to use watchpoint hardware.",
    "Show debugger's willingness to use watchpoint hardware.",
    "If zero, the debugger will not use hardware for new watchpoints, even "
    "if\nsuch is available.  (However, any hardware watchpoints that were\n"
    "created before setting this to nonzero, will continue to use "
    "watchpoint\nhardware.)",
    nullptr, show_can_use_hw_watchpoints, &set_commands, &show_commands);
  // These observers keep the side table in step: writes by the debugger invalidate stored values,
  // and deleted breakpoints give up their entries.
  observer_attach_memory_changed (watch_memory_changed);
  observer_attach_breakpoint_deleted (watch_breakpoint_deleted);
}
