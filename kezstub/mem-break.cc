/* Breakpoints, watchpoints and memory shadows.  */
#include "mem-break.h"
#include "ax.h"

#include "inferiors.h"
#include "regcache.h"
#include "remote-hex.h"
#include "target.h"
#include "utils.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Manages breakpoints in two layers: breakpoint records hold a request with its conditions and
// commands, and point to reference-counted raw_breakpoint records for what the target has
// inserted. Requests go through new_breakpoint and reference_raw_breakpoint to the target's
// insert_point, while drop_breakpoint goes through release_raw to remove_point. A raw record's
// inserted field is positive when in place, 0 when out and negative when disabled.
// hide_breakpoints_in and keep_shadows_for reconcile memory buffers with inserted instructions by
// way of old_data. set_breakpoint_instruction has to run before software breakpoints are inserted.
unsigned char breakpoint_data[8];
int breakpoint_len;

raw_breakpoint *raw_breakpoints;
breakpoint *breakpoints;

// Both functions that create breakpoints refuse to work without a current thread, so a search
// under -1 normally matches nothing.
int
current_pid ()
{
  return current_thread != nullptr ? thread_id_pid (current_thread->id) : -1;
}

int
raw_type_of (char z_type)
{
  switch (z_type)
    {
    case '0':
      return 0;
    case '1':
      return 1;
    case '2':
      return 2;
    case '3':
      return 3;
    case '4':
      return 4;
    }
  stub_internal_error (__FILE__, __LINE__, "%s: %s", __func__,
		       "unhandled Z packet type.");
}

// Types 0 and 1 stop on execution at an address; the others watch data, where the size is part of
// the identity.
bool
is_code_raw_type (int raw_type)
{
  return raw_type == 0 || raw_type == 1;
}

void
unlink_raw (raw_breakpoint *raw)
{
  for (raw_breakpoint **p = &raw_breakpoints; *p != nullptr; p = &(*p)->next)
    if (*p == raw)
      {
	*p = raw->next;
	return;
      }
}

bool
raw_listed (raw_breakpoint *raw)
{
  for (raw_breakpoint *r = raw_breakpoints; r != nullptr; r = r->next)
    if (r == raw)
      return true;
  return false;
}

// Shares a listed raw breakpoint of the current process or inserts a new one. Returns null and
// sets *err when the target refuses; on success *err is left alone.
raw_breakpoint *
reference_raw_breakpoint (int raw_type, CORE_ADDR addr, int size, int *err)
{
  int pid = current_pid ();
  for (raw_breakpoint *r = raw_breakpoints; r != nullptr; r = r->next)
    {
      if (r->pid != pid || r->pc != addr || r->raw_type != raw_type)
	continue;
      // Watchpoints of different sizes at one address are separate raw breakpoints, so only an
      // equal size is shared.
      if (!is_code_raw_type (raw_type))
	{
	  if (r->size == size)
	    {
	      r->refcount++;
	      return r;
	    }
	  continue;
	}
      // A disabled record only waits for deletion and must not gain new users.
      if (r->inserted < 0)
	continue;
      if (r->size == size)
	{
	  // For example, an internal breakpoint and a debugger one of equal size at one address share
	  // this record with a count of 2, and the instruction stays until both are dropped.
	  r->refcount++;
	  return r;
	}
      if (debug_threads)
	debug_print ("Inconsistent breakpoint size?  Was %d, now %d.\n",
		     r->size, size);
      // Two sizes cannot both be live at one code address, so the old record is disabled and the
      // search goes on. Memory is not touched here.
      r->inserted = -1;
    }

  raw_breakpoint *r = new raw_breakpoint{};
  r->pid = pid;
  r->raw_type = raw_type;
  r->pc = addr;
  r->size = size;
  r->refcount = 1;
  // The record is not listed yet, so a refused one can be deleted without unlinking. A target with
  // no insert_point yields 1, the same result as an unsupported type.
  int res = the_target->insert_point != nullptr
	      ? the_target->insert_point (raw_type, addr, size, r)
	      : 1;
  if (res != 0)
    {
      if (debug_threads)
	debug_print ("Failed to insert breakpoint at 0x%s (%d).\n",
		     address_to_hex (addr), res);
      delete r;
      *err = res;
      return nullptr;
    }
  r->inserted = 1;
  r->next = raw_breakpoints;
  raw_breakpoints = r;
  return r;
}

breakpoint *
new_breakpoint (int type, int raw_type, CORE_ADDR addr, int size, int *err)
{
  raw_breakpoint *raw = reference_raw_breakpoint (raw_type, addr, size, err);
  if (raw == nullptr)
    return nullptr;
  breakpoint *bp = new breakpoint{};
  bp->pid = raw->pid;
  bp->type = type;
  bp->raw = raw;
  bp->next = breakpoints;
  breakpoints = bp;
  return bp;
}

bool
breakpoint_listed (breakpoint *bp)
{
  for (breakpoint *b = breakpoints; b != nullptr; b = b->next)
    if (b == bp)
      return true;
  return false;
}

// Gives up one reference and removes the breakpoint from the target with the last one. A nonzero
// result means the record still exists and the caller must keep its breakpoint.
int
release_raw (raw_breakpoint *raw)
{
  if (--raw->refcount > 0)
    return 0;
  if (!raw_listed (raw))
    {
      stub_warning ("Could not find raw breakpoint in list.");
      return 2;
    }
  // Unlinked before the removal, so code that walks the list meanwhile does not see a breakpoint
  // on its way out.
  unlink_raw (raw);
  // A record that is out or disabled needs no removal; its memory is left as it is.
  if (raw->inserted > 0 && the_target->remove_point != nullptr)
    {
      int res
	= the_target->remove_point (raw->raw_type, raw->pc, raw->size, raw);
      if (res != 0)
	{
	  if (debug_threads)
	    debug_print ("Failed to uninsert raw breakpoint at 0x%s while "
			 "deleting it.\n",
			 address_to_hex (raw->pc));
	  // The removal failed, so the reference and the list entry are put back and a later drop can
	  // try again. The record returns at the head, not at its former place.
	  raw->refcount++;
	  raw->next = raw_breakpoints;
	  raw_breakpoints = raw;
	  return res;
	}
    }
  delete raw;
  return 0;
}

/* Deletes every breakpoint over an insert-disabled raw breakpoint.  */
void
delete_disabled_breakpoints ()
{
  for (breakpoint *b = breakpoints, *next; b != nullptr; b = next)
    {
      // Read first, because drop_breakpoint frees the entry.
      next = b->next;
      if (b->raw->inserted < 0)
	drop_breakpoint (b);
    }
}

/* Whether the breakpoint instruction is still in memory.  */
bool
validate_inserted_breakpoint (raw_breakpoint *raw)
{
  // Only a software breakpoint thought to be in place can be checked; hardware types leave no
  // instruction to compare.
  stub_assert (raw->inserted > 0);
  stub_assert (raw->raw_type == 0);
  unsigned char buf[8];
  if (the_target->read_memory (raw->pc, buf, breakpoint_len) != 0
      || memcmp (buf, breakpoint_data, breakpoint_len) != 0)
    {
      // Unreadable memory counts as a vanished instruction too. The record is only marked, since
      // callers are walking the raw list here; they call delete_disabled_breakpoints after the
      // walk.
      raw->inserted = -1;
      return false;
    }
  return true;
}

bool
overlaps (CORE_ADDR start, int len, CORE_ADDR addr, int size)
{
  // Both ranges exclude their end: 4 bytes at 0x1000 do not overlap 1 byte at 0x1004, as 0x1004 <
  // 0x1004 is false.
  return start < addr + size && addr < start + len;
}

void
skip_item (const char **cursor)
{
  const char *semi = strchr (*cursor, ';');
  *cursor = semi != nullptr ? semi : *cursor + strlen (*cursor);
}

} // namespace

// The limit of 8 is the size of breakpoint_data and of the local buffers that hold an instruction.
// Changing the bytes while breakpoints are inserted would make validate_inserted_breakpoint
// disable them.
void
set_breakpoint_instruction (const unsigned char *bytes, int length)
{
  stub_assert (length > 0 && length <= 8);
  memcpy (breakpoint_data, bytes, length);
  breakpoint_len = length;
}

// A negative size matches any size. Internal breakpoints have type 6 and so are not found by the
// debugger's types 0 to 4, even where they share a raw breakpoint.
breakpoint *
find_debugger_breakpoint (int type, CORE_ADDR addr, int size)
{
  int pid = current_pid ();
  for (breakpoint *b = breakpoints; b != nullptr; b = b->next)
    if (b->pid == pid && b->type == type && b->raw->pc == addr
	&& (size < 0 || b->raw->size == size))
      return b;
  return nullptr;
}

// Returns the existing breakpoint for a repeated request, so sending the same packet twice does
// not add a reference. On failure *err is 1 for an unsupported type, -1 without a current thread,
// or else the target's result.
breakpoint *
insert_debugger_breakpoint (char z_type, CORE_ADDR addr, int kind, int *err)
{
  if (z_type < '0' || z_type > '4' || the_target->accepts_z_type == nullptr
      || !the_target->accepts_z_type (z_type))
    {
      *err = 1;
      return nullptr;
    }
  if (current_thread == nullptr)
    {
      *err = -1;
      return nullptr;
    }
  // Only type 0 patches program memory, so the others skip the prepare and finish calls. After a
  // successful prepare there is no early return before finish.
  if (z_type == '0' && the_target->prepare_memory_access != nullptr)
    {
      int res = the_target->prepare_memory_access ();
      if (res != 0)
	{
	  *err = res;
	  return nullptr;
	}
    }

  int type = z_type - '0';
  breakpoint *bp = nullptr;
  if (z_type == '0' || z_type == '1')
    {
      // Searched without regard to size: a breakpoint of size 2 requested again with kind 4 must
      // be found here to be replaced.
      breakpoint *old = find_debugger_breakpoint (type, addr, -1);
      if (old != nullptr && old->raw->size != kind)
	{
	  /* Taken out of memory before it goes, so that the new one saves
	     the program's bytes rather than the old instruction.  */
	  drop_breakpoint (old);
	}
      else if (old != nullptr && z_type == '1')
	bp = old;
      else if (old != nullptr)
	{
	  // The program may have overwritten the instruction since it was inserted. The check can free
	  // old, so the pointer is only compared with the list until it is known to be there still.
	  recheck_breakpoints ();
	  if (breakpoint_listed (old))
	    bp = old;
	}
    }
  else
    bp = find_debugger_breakpoint (type, addr, kind);

  // Reached with null for a new address, a changed size or an instruction that had vanished.
  if (bp == nullptr)
    bp = new_breakpoint (type, raw_type_of (z_type), addr, kind, err);

  if (z_type == '0' && the_target->finish_memory_access != nullptr)
    the_target->finish_memory_access ();
  return bp;
}

// Returns 0 when removed, 1 for an unsupported type and -1 for any other failure, including no
// match. The kind must equal the size used at insertion.
int
remove_debugger_breakpoint (char z_type, CORE_ADDR addr, int kind)
{
  if (z_type < '0' || z_type > '4' || the_target->accepts_z_type == nullptr
      || !the_target->accepts_z_type (z_type))
    return 1;
  if (current_thread == nullptr)
    return -1;
  if (z_type == '0' && the_target->prepare_memory_access != nullptr
      && the_target->prepare_memory_access () != 0)
    return -1;
  int res = -1;
  breakpoint *bp = find_debugger_breakpoint (z_type - '0', addr, kind);
  if (bp != nullptr)
    {
      // Done before the drop, so if the target fails to remove the breakpoint, it stays listed
      // without conditions or commands.
      clear_breakpoint_conditions_and_commands (bp);
      res = drop_breakpoint (bp) == 0 ? 0 : -1;
    }
  if (z_type == '0' && the_target->finish_memory_access != nullptr)
    the_target->finish_memory_access ();
  return res;
}

breakpoint *
insert_internal_breakpoint (CORE_ADDR addr, int *err)
{
  if (current_thread == nullptr)
    {
      *err = -1;
      return nullptr;
    }
  if (the_target->prepare_memory_access != nullptr)
    {
      int res = the_target->prepare_memory_access ();
      if (res != 0)
	{
	  *err = res;
	  return nullptr;
	}
    }
  // Type 6 keeps the breakpoint apart from the debugger's, while raw type 0 lets both share one
  // inserted instruction.
  breakpoint *bp = new_breakpoint (6, 0, addr, breakpoint_len, err);
  if (the_target->finish_memory_access != nullptr)
    the_target->finish_memory_access ();
  return bp;
}

int
drop_breakpoint (breakpoint *bp)
{
  breakpoint **p = &breakpoints;
  while (*p != nullptr && *p != bp)
    p = &(*p)->next;
  if (*p == nullptr)
    {
      stub_warning ("Could not find breakpoint in list.");
      return 2;
    }
  // Released before unlinking: if the target cannot take the breakpoint out, bp stays listed and
  // valid. release_raw does not change the breakpoint list, so p still points at the right link.
  int res = release_raw (bp->raw);
  if (res != 0)
    return res;
  *p = bp->next;
  delete bp;
  return 0;
}

void
clear_breakpoint_conditions_and_commands (breakpoint *bp)
{
  bp->conditions.clear ();
  bp->commands.clear ();
}

bool
add_condition (breakpoint *bp, const char **cursor)
{
  agent_expr expr;
  if (!parse_agent_expression (cursor, &expr))
    {
      fprintf (stderr, "Condition evaluation failed. Assuming "
		       "unconditional.\n");
      return false;
    }
  // Added in front, so conditions sent as A then B are evaluated B first. The order does not
  // change the result, as one true condition is enough.
  bp->conditions.insert (bp->conditions.begin (), std::move (expr));
  return true;
}

bool
add_commands (breakpoint *bp, const char **cursor, bool persistent)
{
  agent_expr expr;
  if (!parse_agent_expression (cursor, &expr))
    {
      fprintf (stderr, "Command evaluation failed. Disabling.\n");
      return false;
    }
  // Also added in front, so run_commands_at runs commands sent as A then B in the order B, A.
  bp->commands.insert (bp->commands.begin (),
		       breakpoint_command{ std::move (expr), persistent });
  return true;
}

// Replaces the conditions and commands of bp by those in tail, a series of items that each start
// with a semicolon. An expression that fails to parse ends its item, but those parsed before it
// are kept.
void
parse_breakpoint_tail (breakpoint *bp, const char *tail)
{
  clear_breakpoint_conditions_and_commands (bp);
  const char *p = tail;
  while (*p == ';')
    {
      p++;
      /* The debugger writes several conditions, or several commands,
	 one expression right after the other.  */
      if (*p == 'X')
	{
	  while (*p == 'X')
	    if (!add_condition (bp, &p))
	      {
		// Moves to the next semicolon or the end, so the outer loop can go on with the following
		// item.
		skip_item (&p);
		break;
	      }
	}
      else if (strncmp (p, "cmds:", 5) == 0)
	{
	  // In "cmds:1,X..." this reaches the 1, which makes the commands persistent; the two steps
	  // below pass the 1 and the comma and stop at the X. The null checks keep a cut-off item from
	  // running past its end.
	  p += 5;
	  bool persistent = *p == '1';
	  if (*p != '\0')
	    p++;
	  /* The separator before the expressions.  */
	  if (*p != '\0')
	    p++;
	  do
	    if (!add_commands (bp, &p, persistent))
	      {
		skip_item (&p);
		break;
	      }
	  while (*p == 'X');
	}
      else
	{
	  fprintf (stderr, "Unknown token %c, ignoring.\n", *p);
	  skip_item (&p);
	}
    }
}

namespace
{

/* The first breakpoint of TYPE at ADDR in the current process.  */
breakpoint *
breakpoint_of_type_at (int type, CORE_ADDR addr)
{
  int pid = current_pid ();
  for (breakpoint *b = breakpoints; b != nullptr; b = b->next)
    if (b->pid == pid && b->type == type && b->raw != nullptr
	&& b->raw->pc == addr)
      return b;
  return nullptr;
}

/* Evaluate EXPR against the current thread's registers: its value, or
   true (nonzero) when it fails.  */
bool
expression_nonzero (const agent_expr &expr, bool want_value)
{
  eval_agent_expr_context ctx;
  ctx.regs = current_thread != nullptr
	       ? thread_registers (current_thread, true)
	       : nullptr;
  ULONGEST value = 0;
  enum eval_result_type res;
  try
    {
      res = agent_eval (&ctx, expr, want_value ? &value : nullptr);
    }
  catch (const stub_error_exception &)
    {
      // A condition that cannot be evaluated counts as true, so the breakpoint is treated as hit
      // instead of being silently passed over.
      return true;
    }
  if (res != expr_eval_no_error)
    return true;
  return !want_value || value != 0;
}

} // namespace

unsigned long condition_evaluations;

bool
debugger_code_breakpoint_at (CORE_ADDR addr)
{
  return (breakpoint_of_type_at (0, addr) != nullptr
	  || breakpoint_of_type_at (1, addr) != nullptr);
}

// False when no debugger code breakpoint is at addr, true when it has no conditions, otherwise
// true as soon as one condition holds. Type 1 is consulted only when there is no type 0.
bool
condition_true_at (CORE_ADDR addr)
{
  breakpoint *bp = breakpoint_of_type_at (0, addr);
  if (bp == nullptr)
    bp = breakpoint_of_type_at (1, addr);
  if (bp == nullptr)
    return false;
  if (bp->conditions.empty ())
    return true;
  for (const agent_expr &cond : bp->conditions)
    {
      // Counts evaluations, not calls: with values 0, 5 and 7 the loop stops at the 5 and adds 2.
      condition_evaluations++;
      if (expression_nonzero (cond, true))
	return true;
    }
  return false;
}

bool
has_commands_at (CORE_ADDR addr)
{
  for (int type : { 0, 1 })
    {
      breakpoint *bp = breakpoint_of_type_at (type, addr);
      if (bp != nullptr && !bp->commands.empty ())
	return true;
    }
  return false;
}

// Runs the commands of type 0, then those of type 1, for their effects only; their values are not
// asked for.
void
run_commands_at (CORE_ADDR addr)
{
  for (int type : { 0, 1 })
    {
      breakpoint *bp = breakpoint_of_type_at (type, addr);
      if (bp == nullptr)
	continue;
      for (const breakpoint_command &cmd : bp->commands)
	{
	  eval_agent_expr_context ctx;
	  ctx.regs = current_thread != nullptr
		       ? thread_registers (current_thread, true)
		       : nullptr;
	  enum eval_result_type res;
	  try
	    {
	      res = agent_eval (&ctx, cmd.expr, nullptr);
	    }
	  catch (const stub_error_exception &)
	    {
	      // The first failure ends the whole run, including the commands of the type not yet
	      // reached.
	      return;
	    }
	  if (res != expr_eval_no_error)
	    return;
	}
    }
}

bool
has_persistent_commands ()
{
  int pid = current_pid ();
  for (breakpoint *b = breakpoints; b != nullptr; b = b->next)
    if (b->pid == pid)
      for (const breakpoint_command &c : b->commands)
	if (c.persistent)
	  return true;
  return false;
}

void
recheck_breakpoints ()
{
  int pid = current_pid ();
  for (raw_breakpoint *r = raw_breakpoints; r != nullptr; r = r->next)
    if (r->pid == pid && r->raw_type == 0 && r->inserted > 0)
      validate_inserted_breakpoint (r);
  // A second pass, because dropping breakpoints frees raw records that the loop above walks over.
  delete_disabled_breakpoints ();
}

// Puts the program's own bytes back into buf, which was read from addr, wherever an inserted
// software breakpoint covers it.
void
hide_breakpoints_in (CORE_ADDR addr, unsigned char *buf, int len)
{
  int pid = current_pid ();
  bool vanished = false;
  for (raw_breakpoint *r = raw_breakpoints; r != nullptr; r = r->next)
    {
      if (r->pid != pid || r->raw_type != 0 || r->inserted <= 0
	  || !overlaps (addr, len, r->pc, breakpoint_len))
	continue;
      if (!validate_inserted_breakpoint (r))
	{
	  vanished = true;
	  continue;
	}
      // The copy is clipped to both ranges. With a 4-byte instruction at 0x0ffe and a read of 16
      // bytes at 0x1000, start is 0x1000 and end 0x1002, so old_data[2] and [3] go to buf[0] and
      // [1].
      CORE_ADDR start = r->pc > addr ? r->pc : addr;
      CORE_ADDR end = r->pc + breakpoint_len < addr + len
			? r->pc + breakpoint_len
			: addr + len;
      memcpy (buf + (start - addr), r->old_data + (start - r->pc),
	      end - start);
    }
  if (vanished)
    delete_disabled_breakpoints ();
}

// Prepares a write of buf at addr: the new program bytes go into the shadows, and copy gets the
// breakpoint instructions laid over it. Bytes of copy outside breakpoints stay as the caller gave
// them.
void
keep_shadows_for (CORE_ADDR addr, const unsigned char *buf,
		  unsigned char *copy, int len)
{
  int pid = current_pid ();
  bool vanished = false;
  for (raw_breakpoint *r = raw_breakpoints; r != nullptr; r = r->next)
    {
      if (r->pid != pid || r->raw_type != 0
	  || !overlaps (addr, len, r->pc, breakpoint_len))
	continue;
      CORE_ADDR start = r->pc > addr ? r->pc : addr;
      CORE_ADDR end = r->pc + breakpoint_len < addr + len
			? r->pc + breakpoint_len
			: addr + len;
      // Done for lifted breakpoints as well, so their shadows follow the program's memory too.
      memcpy (r->old_data + (start - r->pc), buf + (start - addr),
	      end - start);
      if (r->inserted <= 0)
	continue;
      if (!validate_inserted_breakpoint (r))
	{
	  vanished = true;
	  continue;
	}
      memcpy (copy + (start - addr), breakpoint_data + (start - r->pc),
	      end - start);
    }
  if (vanished)
    delete_disabled_breakpoints ();
}

// Saves the program's bytes in old_data and writes the instruction over them. It leaves the
// inserted field to the caller.
int
write_breakpoint_instruction (raw_breakpoint *raw)
{
  if (raw->size != breakpoint_len)
    {
      if (debug_threads)
	debug_print ("Don't know how to insert breakpoints of size %d.\n",
		     raw->size);
      return -1;
    }
  unsigned char buf[8];
  // Read into a local buffer, so a failed read leaves old_data as it was.
  int res = inferior_memory_read (raw->pc, buf, breakpoint_len);
  if (res != 0)
    {
      if (debug_threads)
	debug_print ("Failed to read shadow memory of breakpoint at 0x%s "
		     "(%s).\n",
		     address_to_hex (raw->pc), strerror (res));
      return res;
    }
  memcpy (raw->old_data, buf, breakpoint_len);
  // Written directly through the target; the shadow-keeping path would take the instruction for
  // program bytes and store it in old_data.
  res = the_target->write_memory (raw->pc, breakpoint_data, breakpoint_len);
  if (res != 0 && debug_threads)
    debug_print ("Failed to insert breakpoint at 0x%s (%s).\n",
		 address_to_hex (raw->pc), strerror (res));
  return res;
}

int
restore_breakpoint_bytes (raw_breakpoint *raw)
{
  /* Written through the shadow-keeping path, so the saved bytes land in
     memory while this breakpoint is no longer counted as inserted.  */
  raw->inserted = 0;
  unsigned char buf[8];
  // keep_shadows_for writes to old_data of listed breakpoints, so the source has to be a separate
  // copy.
  memcpy (buf, raw->old_data, breakpoint_len);
  int res = inferior_memory_write (raw->pc, buf, breakpoint_len);
  if (res != 0)
    {
      raw->inserted = 1;
      if (debug_threads)
	debug_print ("Failed to uninsert raw breakpoint at 0x%s (%s) while "
		     "deleting it.\n",
		     address_to_hex (raw->pc), strerror (res));
    }
  return res;
}

namespace
{

void
lift_raw (raw_breakpoint *r)
{
  if (r->inserted < 0)
    {
      if (debug_threads)
	debug_print ("Breakpoint at %s is marked insert-disabled.\n",
		     address_to_hex (r->pc));
      return;
    }
  if (r->inserted == 0)
    return;
  // Cleared before the call, so the breakpoint counts as out while the target changes memory, and
  // set again if that fails.
  r->inserted = 0;
  if (the_target->remove_point (r->raw_type, r->pc, r->size, r) != 0)
    {
      r->inserted = 1;
      if (debug_threads)
	debug_print ("Failed to uninsert raw breakpoint at 0x%s.\n",
		     address_to_hex (r->pc));
    }
}

void
restore_raw (raw_breakpoint *r)
{
  if (r->inserted < 0)
    {
      if (debug_threads)
	debug_print ("Breakpoint at %s is marked insert-disabled.\n",
		     address_to_hex (r->pc));
      return;
    }
  // Restoring is only valid after a lift; an insertion that fails below leaves the field at 0, so
  // it can be tried again.
  if (r->inserted > 0)
    stub_internal_error (__FILE__, __LINE__,
			 "Breakpoint already inserted at reinsert time.");
  int res = the_target->insert_point (r->raw_type, r->pc, r->size, r);
  if (res == 0)
    r->inserted = 1;
  else if (debug_threads)
    debug_print ("Failed to reinsert breakpoint at 0x%s (%d).\n",
		 address_to_hex (r->pc), res);
}

// Applies action to the current process's code breakpoints, at addr or everywhere when all is set.
// The result says that one was found, not that action succeeded. The action must not unlink
// entries.
template <typename F>
bool
for_code_raw_breakpoints (CORE_ADDR addr, bool all, F &&action)
{
  int pid = current_pid ();
  bool found = false;
  for (raw_breakpoint *r = raw_breakpoints; r != nullptr; r = r->next)
    if (r->pid == pid && is_code_raw_type (r->raw_type)
	&& (all || r->pc == addr))
      {
	found = true;
	action (r);
      }
  return found;
}

} // namespace

void
lift_breakpoints_at (CORE_ADDR addr)
{
  if (!for_code_raw_breakpoints (addr, false, lift_raw) && debug_threads)
    debug_print ("Could not find breakpoint at 0x%s in list "
		 "(uninserting).\n",
		 address_to_hex (addr));
}

void
restore_breakpoints_at (CORE_ADDR addr)
{
  if (!for_code_raw_breakpoints (addr, false, restore_raw) && debug_threads)
    debug_print ("Could not find raw breakpoint at 0x%s in list "
		 "(reinserting).\n",
		 address_to_hex (addr));
}

void
lift_all_breakpoints ()
{
  for_code_raw_breakpoints (0, true, lift_raw);
}

void
restore_all_breakpoints ()
{
  for_code_raw_breakpoints (0, true, restore_raw);
}

// Only the records change: no memory is written, and release_raw will later skip remove_point for
// them.
void
mark_raw_breakpoints_out (int pid)
{
  for (raw_breakpoint *r = raw_breakpoints; r != nullptr; r = r->next)
    if (r->pid == pid)
      r->inserted = 0;
}

// Frees the records without asking the target to remove anything. Reference counts can be ignored
// because a breakpoint and its raw record have the same pid, so all users go together.
void
discard_process_breakpoints (int pid)
{
  for (breakpoint **p = &breakpoints; *p != nullptr;)
    if ((*p)->pid == pid)
      {
	breakpoint *b = *p;
	*p = b->next;
	delete b;
      }
    else
      p = &(*p)->next;
  for (raw_breakpoint **p = &raw_breakpoints; *p != nullptr;)
    if ((*p)->pid == pid)
      {
	raw_breakpoint *r = *p;
	*p = r->next;
	delete r;
      }
    else
      p = &(*p)->next;
}

// Takes every kind of breakpoint of the current process out through the target, internal ones
// included. One that the target fails to remove stays listed.
void
drop_all_breakpoints ()
{
  int pid = current_pid ();
  for (breakpoint *b = breakpoints, *next; b != nullptr; b = next)
    {
      next = b->next;
      if (b->pid == pid)
	drop_breakpoint (b);
    }
}
