/* Branch traces: enabling, fetching and clearing each thread's trace
   through the target stack, the "btrace" XML document, the function
   segments computed from the trace blocks, and the iterators over
   instructions and function segments.  */

#include "defs.h"
#include "init.h"
#include "btrace.h"
#include "block.h"
#include "disassembly.h"
#include "frame.h"
#include "inferior-list.h"
#include "kezarch.h"
#include "minsyms.h"
#include "record.h"
#include "regcache.h"
#include "source.h"
#include "symtab.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"
#include "xml-support.h"
#include "common/thread-identity.h"

#include <climits>
#include <cstring>
#include <map>
#include <string>

// The do/while (0) wrapper makes the macro a single statement, so it can stand as the body of an
// unbraced if, as in ftrace_update_function. The arguments are evaluated only while record_debug
// is set, so they must not carry side effects that other code relies on.
#define DEBUG(...)                                                            \
  do                                                                          \
    {                                                                         \
      if (record_debug)                                                       \
	{                                                                     \
	  stream_printf (stdlog_stream, "[btrace] ");                         \
	  stream_printf (stdlog_stream, __VA_ARGS__);                         \
	}                                                                     \
    }                                                                         \
  while (0)

/* The traces of the threads, by thread.  */
static std::map<struct thread_record *, btrace_thread_info> &
traces (void)
{
  // Built on the first call. Map nodes do not move, so a pointer from btrace_info stays valid
  // while other threads are added, until btrace_thread_forget erases that thread's entry.
  static std::map<struct thread_record *, btrace_thread_info> map;
  return map;
}

struct btrace_thread_info *
btrace_info (struct thread_record *tp)
{
  auto it = traces ().find (tp);
  if (it == traces ().end ())
    {
      // The struct has no member initializers, so the memset gives the null pointers that the rest
      // of the code reads as "not enabled", "no trace" and "not replaying". Members that need a
      // constructor would rule the memset out.
      btrace_thread_info info;
      memset (&info, 0, sizeof info);
      it = traces ().emplace (tp, info).first;
    }
  return &it->second;
}

/* Names for the debug lines.  */

static const char *
ftrace_print_function_name (const struct btrace_function *bfun)
{
  // The full symbol wins over the minimal one when the segment has both.
  if (bfun->sym != nullptr)
    return symbol_print_name (bfun->sym);
  if (bfun->msym != nullptr)
    return minsym_print_name (bfun->msym);
  return "<unknown>";
}

static const char *
ftrace_print_filename (const struct btrace_function *bfun)
{
  if (bfun->sym != nullptr && symbol_symtab (bfun->sym) != nullptr)
    return symtab_full_path (symbol_symtab (bfun->sym));
  return "<unknown>";
}

// Prints one segment. The line range is inclusive, while the instruction range is half open and
// uses the numbers of btrace_insn_number: offset 4 with 3 instructions prints [4; 7). A segment
// without line information still shows the INT_MAX and INT_MIN start values.
static void
ftrace_debug (const struct btrace_function *bfun, const char *prefix)
{
  if (!record_debug)
    return;
  unsigned int ibegin = bfun->insn_offset;
  unsigned int iend = ibegin + (unsigned int) bfun->insn.size ();
  stream_printf (stdlog_stream,
		 "[btrace] [ftrace] %s: fun = %s, file = %s, "
		 "level = %d, lines = [%d; %d], insn = [%u; %u)\n",
		 prefix, ftrace_print_function_name (bfun),
		 ftrace_print_filename (bfun), bfun->level, bfun->lbegin,
		 bfun->lend, ibegin, iend);
}

/* Whether the function of MFUN/FUN differs from that of BFUN.  */
static int
ftrace_function_switched (const struct btrace_function *bfun,
			  const struct minimal_symbol *mfun,
			  const struct symbol *fun)
{
  struct minimal_symbol *msym = bfun->msym;
  struct symbol *sym = bfun->sym;
  // A name is compared only when both sides have one, so a segment known by its minimal symbol
  // alone does not count as switched merely because PC also has a full symbol.
  if (mfun != nullptr && msym != nullptr
      && strcmp (minsym_linkage_name (mfun), minsym_linkage_name (msym)) != 0)
    return 1;
  if (fun != nullptr && sym != nullptr)
    {
      if (strcmp (symbol_linkage_name (fun), symbol_linkage_name (sym)) != 0)
	return 1;
      // Functions in different source files can share a name, as static functions do, so the files
      // must match as well.
      struct symtab *a = symbol_symtab (fun);
      struct symtab *b = symbol_symtab (sym);
      if (a != nullptr && b != nullptr
	  && strcmp (symtab_full_path (a), symtab_full_path (b)) != 0)
	return 1;
    }
  // Losing all symbol information counts as a switch, and so does gaining it. When neither side
  // has a symbol the function counts as unchanged, so a stretch of unknown code stays in one
  // segment.
  if (fun == nullptr && mfun == nullptr && (sym != nullptr || msym != nullptr))
    return 1;
  if ((fun != nullptr || mfun != nullptr) && sym == nullptr && msym == nullptr)
    return 1;
  return 0;
}

// Appends a segment to the execution-order list and numbers it. The value initialization zeroes
// the links, level and flags; callers set up, level and flags where they need other values.
static struct btrace_function *
ftrace_new_function (struct btrace_function *prev, struct minimal_symbol *mfun,
		     struct symbol *fun)
{
  struct btrace_function *bfun = new btrace_function ();
  bfun->msym = mfun;
  bfun->sym = fun;
  bfun->flow_prev = prev;
  // An empty range: the first line seen by ftrace_update_lines is below INT_MAX and above INT_MIN,
  // so it becomes both bounds.
  bfun->lbegin = INT_MAX;
  bfun->lend = INT_MIN;
  if (prev == nullptr)
    {
      // Segment and instruction numbers start at 1, so 0 matches nothing in the find-by-number
      // functions.
      bfun->number = 1;
      bfun->insn_offset = 1;
    }
  else
    {
      prev->flow_next = bfun;
      bfun->number = prev->number + 1;
      // The offset is fixed here, so PREV must already hold all its instructions. A first segment
      // with 3 instructions has offset 1 and gives the next one offset 4. Only the last segment
      // may grow or shrink afterwards.
      bfun->insn_offset
	= prev->insn_offset + (unsigned int) prev->insn.size ();
    }
  return bfun;
}

// Sets the link and its flags together, since the flags tell how the up link is to be read. The
// old flags are overwritten, not merged.
static void
ftrace_update_caller (struct btrace_function *bfun,
		      struct btrace_function *caller, int flags)
{
  if (bfun->up != nullptr)
    ftrace_debug (bfun, "updating caller");
  bfun->up = caller;
  bfun->flags = flags;
  ftrace_debug (bfun, "set caller");
}

/* Make CALLER the caller of every segment of BFUN's instance.  */
static void
ftrace_fixup_caller (struct btrace_function *bfun,
		     struct btrace_function *caller, int flags)
{
  // BFUN may be any segment of the instance, so the chain is walked both ways from it. All
  // segments must agree, because ftrace_new_return copies up and flags from an earlier segment to
  // a later one.
  ftrace_update_caller (bfun, caller, flags);
  for (struct btrace_function *prev = bfun->segment_prev; prev != nullptr;
       prev = prev->segment_prev)
    ftrace_update_caller (prev, caller, flags);
  for (struct btrace_function *next = bfun->segment_next; next != nullptr;
       next = next->segment_next)
    ftrace_update_caller (next, caller, flags);
}

// CALLER is both the previous segment in execution order and the up link, one level further out.
// Flags stay 0, which marks an ordinary call.
static struct btrace_function *
ftrace_new_call (struct btrace_function *caller, struct minimal_symbol *mfun,
		 struct symbol *fun)
{
  struct btrace_function *bfun = ftrace_new_function (caller, mfun, fun);
  bfun->up = caller;
  bfun->level = caller->level + 1;
  ftrace_debug (bfun, "new call");
  return bfun;
}

// Like ftrace_new_call, but the flag records that the caller was left by a jump, so its last
// instruction is not a call.
static struct btrace_function *
ftrace_new_tailcall (struct btrace_function *caller,
		     struct minimal_symbol *mfun, struct symbol *fun)
{
  struct btrace_function *bfun = ftrace_new_function (caller, mfun, fun);
  bfun->up = caller;
  bfun->level = caller->level + 1;
  bfun->flags |= BFUN_UP_LINKS_TO_TAILCALL;
  ftrace_debug (bfun, "new tail call");
  return bfun;
}

// Walks the up links from BFUN itself to the first segment that matches the given symbols; null
// when the back trace holds none.
static struct btrace_function *
ftrace_find_caller (struct btrace_function *bfun, struct minimal_symbol *mfun,
		    struct symbol *fun)
{
  for (; bfun != nullptr; bfun = bfun->up)
    if (!ftrace_function_switched (bfun, mfun, fun))
      break;
  return bfun;
}

// Walks the up links to the first segment that ends in a call, which skips callers left by a tail
// call. Each segment visited must have instructions, since its last one is examined.
static struct btrace_function *
ftrace_find_call (struct kezarch *arch, struct btrace_function *bfun)
{
  for (; bfun != nullptr; bfun = bfun->up)
    {
      if (bfun->insn.empty ())
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "!VEC_empty (btrace_insn_s, bfun->insn)");
      if (kezarch_insn_is_call (arch, bfun->insn.back ()))
	break;
    }
  return bfun;
}

static struct btrace_function *
ftrace_new_return (struct kezarch *arch, struct btrace_function *prev,
		   struct minimal_symbol *mfun, struct symbol *fun)
{
  struct btrace_function *bfun = ftrace_new_function (prev, mfun, fun);
  // The search starts at PREV's caller, not at PREV. In a recursive function PREV has the same
  // symbols and would be taken for its own caller.
  struct btrace_function *caller = ftrace_find_caller (prev->up, mfun, fun);
  if (caller != nullptr)
    {
      // A call is returned to once, so the segment found must still be the last of its instance.
      // Linking a second successor would lose the first.
      if (caller->segment_next != nullptr)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "caller->segment.next == NULL");
      // The new segment continues the caller's instance, so it takes over that instance's level,
      // up link and flags. For A calling B and returning, this yields A at level 0, B at level 1
      // and A at level 0 again, with the two A segments linked.
      caller->segment_next = bfun;
      bfun->segment_prev = caller;
      bfun->level = caller->level;
      bfun->up = caller->up;
      bfun->flags = caller->flags;
      ftrace_debug (bfun, "new return");
      return bfun;
    }

  // No segment in the back trace matches the function returned to. Whether a call is recorded
  // there decides between a return out of the trace's start and a return to an unexpected place.
  caller = ftrace_find_call (arch, prev->up);
  if (caller == nullptr)
    {
      /* The call is not in the trace: this function called the one we
	 return from.  */
      caller = prev;
      // Climbs to the outermost known caller, so that the new segment goes above the whole chain,
      // tail calls included.
      while (caller->up != nullptr)
	caller = caller->up;
      // Each return beyond the start of the trace goes one level lower: an outermost level of 0
      // gives -1, and -1 gives -2. A positive level is treated as 0 and also gives -1.
      // btrace_compute_ftrace later records the lowest level as an offset.
      bfun->level = (caller->level < 0 ? caller->level : 0) - 1;
      ftrace_fixup_caller (caller, bfun, BFUN_UP_LINKS_TO_RET);
      ftrace_debug (bfun, "new return - no caller");
    }
  else
    {
      // A call is recorded, but the return did not go to its function. The segment stays at PREV's
      // level and gets no up link.
      bfun->level = prev->level;
      ftrace_debug (bfun, "new return - unknown caller");
    }
  return bfun;
}

// For a change of function that no call, return or tail call explains. The new segment takes
// PREV's place in the call stack: same caller, level and flags.
static struct btrace_function *
ftrace_new_switch (struct btrace_function *prev, struct minimal_symbol *mfun,
		   struct symbol *fun)
{
  struct btrace_function *bfun = ftrace_new_function (prev, mfun, fun);
  bfun->up = prev->up;
  bfun->level = prev->level;
  bfun->flags = prev->flags;
  ftrace_debug (bfun, "new switch");
  return bfun;
}

// Returns the segment that the instruction at PC belongs to, either BFUN or a new one appended
// after it. The decision rests on BFUN's last instruction and on the symbols at PC, so it must run
// before PC itself is added.
static struct btrace_function *
ftrace_update_function (struct kezarch *arch, struct btrace_function *bfun,
			CORE_ADDR pc)
{
  struct bound_minimal_symbol bmfun = minsym_lookup_by_pc (pc);
  struct minimal_symbol *mfun = bmfun.minsym;
  struct symbol *fun = function_symbol_at_pc (pc);
  if (fun == nullptr && mfun == nullptr)
    DEBUG ("[ftrace] no symbol at %s\n", format_target_address (arch, pc));

  if (bfun == nullptr)
    return ftrace_new_function (bfun, mfun, fun);

  // The last segment can be empty for a moment, after btrace_stitch_trace has removed its only
  // instruction. There is then no previous instruction to judge by, and only the symbols count.
  if (!bfun->insn.empty ())
    {
      CORE_ADDR last = bfun->insn.back ();
      // Returns and calls are checked before the symbols, because recursion enters or leaves an
      // instance without a change of function.
      if (kezarch_insn_is_ret (arch, last))
	return ftrace_new_return (arch, bfun, mfun, fun);
      if (kezarch_insn_is_call (arch, last))
	{
	  // A call to the instruction right after it is no function call; position-independent code
	  // uses it to read the pc. With a 5-byte call at 0x100, going on at 0x105 stays in the
	  // segment, while any other address starts a new one.
	  CORE_ADDR next = last + insn_length (arch, last);
	  if (next != pc)
	    return ftrace_new_call (bfun, mfun, fun);
	}
    }

  if (ftrace_function_switched (bfun, mfun, fun))
    {
      DEBUG ("[ftrace] switching from %s in %s at %s\n",
	     bfun->insn.empty ()
	       ? "<nil>"
	       : format_target_address (arch, bfun->insn.back ()),
	     ftrace_print_function_name (bfun), ftrace_print_filename (bfun));
      if (!bfun->insn.empty ())
	{
	  CORE_ADDR last = bfun->insn.back ();
	  // A tail call is a jump to the entry of another function. If no symbol gives the entry,
	  // START remains PC, so a jump into unknown code also counts as a tail call.
	  CORE_ADDR start = pc;
	  if (fun != nullptr && symbol_block_value (fun) != nullptr)
	    start = BLOCK_ENTRY_PC (symbol_block_value (fun));
	  else if (mfun != nullptr)
	    start = bound_minsym_address (bmfun);
	  if (start == pc && kezarch_insn_is_jump (arch, last))
	    return ftrace_new_tailcall (bfun, mfun, fun);
	}
      return ftrace_new_switch (bfun, mfun, fun);
    }
  return bfun;
}

// Widens the segment's line range to take in PC's line. Lines from another file than the
// function's, such as code inlined from a header, are left out because their numbers would mean
// nothing in that range.
static void
ftrace_update_lines (struct btrace_function *bfun, CORE_ADDR pc)
{
  struct symtab_and_line sal = find_pc_line (pc, 0);
  if (sal.symtab == nullptr || sal.line == 0)
    {
      DEBUG ("[ftrace] no lines at %s\n",
	     format_target_address (target_kezarch (), pc));
      return;
    }
  if (bfun->sym == nullptr || symbol_symtab (bfun->sym) == nullptr
      || strcmp (symtab_full_path (sal.symtab),
		 symtab_full_path (symbol_symtab (bfun->sym)))
	   != 0)
    {
      DEBUG ("[ftrace] ignoring file at %s, file=%s\n",
	     format_target_address (target_kezarch (), pc),
	     symtab_full_path (sal.symtab));
      return;
    }
  if (sal.line < bfun->lbegin)
    bfun->lbegin = sal.line;
  if (bfun->lend < sal.line)
    bfun->lend = sal.line;
}

// Feeds each instruction of BLOCKS, oldest first, through ftrace_update_function, which picks the
// segment, and then appends it there. An existing trace is continued from its last segment, so a
// delta must have gone through btrace_stitch_trace first.
void
btrace_compute_ftrace (struct btrace_thread_info *btinfo,
		       const struct btrace_block_vector *blocks)
{
  DEBUG ("compute ftrace\n");
  struct kezarch *arch = target_kezarch ();
  struct btrace_function *begin = btinfo->begin;
  struct btrace_function *end = btinfo->end;
  // The stored level is the negated lowest level, so it is negated back to go on with the minimum:
  // a stored 2 stands for a lowest level of -2. INT_MAX means no level has been seen yet.
  int level = begin != nullptr ? -btinfo->level : INT_MAX;

  size_t blk = blocks->blocks.size ();
  while (blk != 0)
    {
      // The vector holds the newest block first, so it is read from the back. BLK is 0 while the
      // newest block is processed, which the level code below relies on.
      const struct btrace_block &block = blocks->blocks[--blk];
      CORE_ADDR pc = block.begin;
      for (;;)
	{
	  // Instruction lengths must lead exactly to the block's end. With begin 0x10, end 0x14 and
	  // 3-byte instructions, pc goes 0x10, 0x13, 0x16 and passes it. The rest of this block is
	  // dropped; instructions already added stay.
	  if (block.end < pc)
	    {
	      emit_warning ("Recorded trace may be corrupted around %s.",
			    format_target_address (arch, pc));
	      break;
	    }
	  end = ftrace_update_function (arch, end, pc);
	  if (begin == nullptr)
	    begin = end;
	  // The last instruction of the newest block is the current pc, which has not run yet and must
	  // not affect the level. Older blocks are therefore counted here, and the newest one only
	  // after it has moved on to a further instruction.
	  if (blk != 0 && end->level < level)
	    level = end->level;
	  end->insn.push_back (pc);
	  if (record_debug > 1)
	    ftrace_debug (end, "update insn");
	  ftrace_update_lines (end, pc);
	  if (block.end == pc)
	    break;
	  int size = insn_length (arch, pc);
	  // Without a valid length pc would not advance, and the loop would not end.
	  if (size <= 0)
	    {
	      emit_warning ("Recorded trace may be incomplete around %s.",
			    format_target_address (arch, pc));
	      break;
	    }
	  pc += size;
	  // PC has moved on, so the instruction just added was not the last one of the block and its
	  // level counts.
	  if (blk == 0 && end->level < level)
	    level = end->level;
	}
    }

  btinfo->begin = begin;
  btinfo->end = end;
  // Stored so that level plus offset is 0 for the outermost function: a lowest level of -2 is
  // stored as 2. INT_MAX is left when only the current instruction was seen, as with the seed of
  // btrace_enable.
  btinfo->level = level == INT_MAX ? 0 : -level;
}

/* Enabling, fetching and clearing.  */

static const char *
thread_text (struct thread_record *tp)
{
  return target_ptid_to_string (tp->ptid);
}

void
btrace_enable (struct thread_record *tp)
{
  struct btrace_thread_info *btinfo = btrace_info (tp);
  // A thread already traced is left alone, so enabling twice keeps its trace.
  if (btinfo->target != nullptr)
    return;
  if (!current_target.to_supports_btrace (&current_target))
    raise_error ("Target does not support branch tracing.");
  DEBUG ("enable thread %d (%s)\n", tp->num, thread_text (tp));
  btinfo->target = current_target.to_enable_btrace (&current_target, tp->ptid);
  if (btinfo->target != nullptr)
    {
      /* Tracing starts where it was enabled.  */
      struct regcache *regcache = regcache_for_ptid (tp->ptid);
      CORE_ADDR pc = regcache_read_pc (regcache);
      struct btrace_block_vector seed;
      // A block of one instruction, the current pc. It gives later delta reads something to join
      // onto, and btrace_is_empty still reports such a trace as empty.
      seed.blocks.push_back ({ pc, pc });
      btrace_compute_ftrace (btinfo, &seed);
    }
}

// Drops the remembered instruction and call ranges. Both hold pointers into the segments, so they
// must not outlive them.
static void
free_history (struct btrace_thread_info *btinfo)
{
  delete btinfo->insn_history_begin;
  delete btinfo->insn_history_end;
  delete btinfo->call_history_begin;
  delete btinfo->call_history_end;
  btinfo->insn_history_begin = nullptr;
  btinfo->insn_history_end = nullptr;
  btinfo->call_history_begin = nullptr;
  btinfo->call_history_end = nullptr;
}

// Drops the trace but leaves the target handle, so tracing stays enabled and the next btrace_fetch
// does a full read. The thread's map entry stays too, so pointers from btrace_info remain valid.
void
btrace_clear (struct thread_record *tp)
{
  DEBUG ("clear thread %d (%s)\n", tp->num, thread_text (tp));
  reinit_frame_cache ();
  struct btrace_thread_info *btinfo = btrace_info (tp);
  struct btrace_function *it = btinfo->begin;
  while (it != nullptr)
    {
      // The execution-order list reaches each segment once, so it alone is used for freeing; the
      // up and segment links only refer. The next link is read before the delete.
      struct btrace_function *next = it->flow_next;
      delete it;
      it = next;
    }
  btinfo->begin = nullptr;
  btinfo->end = nullptr;
  free_history (btinfo);
  delete btinfo->replay;
  btinfo->replay = nullptr;
}

void
btrace_disable (struct thread_record *tp)
{
  struct btrace_thread_info *btinfo = btrace_info (tp);
  if (btinfo->target == nullptr)
    return;
  DEBUG ("disable thread %d (%s)\n", tp->num, thread_text (tp));
  current_target.to_disable_btrace (&current_target, btinfo->target);
  btinfo->target = nullptr;
  btrace_clear (tp);
}

// Differs from btrace_disable only in the target method called. Both return early when tracing is
// off and then leave any trace in place.
void
btrace_teardown (struct thread_record *tp)
{
  struct btrace_thread_info *btinfo = btrace_info (tp);
  if (btinfo->target == nullptr)
    return;
  DEBUG ("teardown thread %d (%s)\n", tp->num, thread_text (tp));
  current_target.to_teardown_btrace (&current_target, btinfo->target);
  btinfo->target = nullptr;
  btrace_clear (tp);
}

/* Join the delta BTRACE onto the trace of BTINFO; 0 on success, -1 when
   it does not fit.  */
static int
btrace_stitch_trace (struct btrace_block_vector *btrace,
		     struct btrace_thread_info *btinfo)
{
  if (btrace->blocks.empty ())
    return 0;
  struct btrace_function *last_bfun = btinfo->end;
  CORE_ADDR last_insn = last_bfun->insn.back ();
  // The newest block comes first, so the last element is the oldest one of the delta, the block
  // that follows on from the known trace.
  struct btrace_block &first_new_block = btrace->blocks.back ();
  // One block that ends at the known last instruction means the thread has not moved. Had it run
  // and branched back to the same address, there would be at least two blocks. With the vector
  // emptied, btrace_fetch leaves the trace as it is.
  if (first_new_block.end == last_insn && btrace->blocks.size () == 1)
    {
      btrace->blocks.pop_back ();
      return 0;
    }
  DEBUG ("stitching %s to %s\n",
	 format_target_address (target_kezarch (), first_new_block.end),
	 format_target_address (target_kezarch (), last_insn));
  // The joined block will run from LAST_INSN up to its end, so an end below that cannot be right.
  // The result -1 makes btrace_fetch start over.
  if (first_new_block.end < last_insn)
    {
      emit_warning ("Error while trying to read delta trace.  Falling back "
		    "to a full read.");
      return -1;
    }
  // In a delta the start of the oldest block is open and given as 0; it is filled in from the
  // known trace.
  if (first_new_block.begin != 0)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "first_new_block->begin == 0");
  first_new_block.begin = last_insn;
  DEBUG ("pruning insn at %s for stitching\n",
	 format_target_address (target_kezarch (), last_insn));
  // The joined block starts with this instruction, so btrace_compute_ftrace adds it again; without
  // the pop it would appear twice. The segment may be empty until then, so the two calls must
  // follow each other.
  last_bfun->insn.pop_back ();
  return 0;
}

/* Read the trace of kind TYPE; 0 and the blocks in *OUT on success.  */
static int
read_btrace (struct btrace_thread_info *btinfo, int type,
	     struct btrace_block_vector *out)
{
  struct btrace_block_vector *blocks = nullptr;
  int err = current_target.to_read_btrace (&current_target, &blocks,
					   btinfo->target, type);
  if (err == 0 && blocks != nullptr)
    *out = *blocks;
  // The vector handed out by the target belongs to this function, which frees it on failure too.
  // *OUT is written only on success.
  delete blocks;
  return err;
}

// Brings the trace up to date with the cheapest read that works: a delta joined onto the trace,
// else new data that replaces it, else everything. It does nothing when tracing is off or while
// replaying, when the replay position must keep its segments.
void
btrace_fetch (struct thread_record *tp)
{
  DEBUG ("fetch thread %d (%s)\n", tp->num, thread_text (tp));
  struct btrace_thread_info *btinfo = btrace_info (tp);
  if (btinfo->target == nullptr || btinfo->replay != nullptr)
    return;

  struct btrace_block_vector btrace;
  int errcode;
  if (btinfo->end != nullptr)
    {
      errcode = read_btrace (btinfo, BTRACE_READ_DELTA, &btrace);
      if (errcode == 0)
	errcode = btrace_stitch_trace (&btrace, btinfo);
      else
	{
	  errcode = read_btrace (btinfo, BTRACE_READ_NEW, &btrace);
	  // New data does not join up with the old trace, so the old one goes. If there is none, the
	  // old trace is kept.
	  if (errcode == 0 && !btrace.blocks.empty ())
	    btrace_clear (tp);
	}
      if (errcode != 0)
	{
	  // Reached when joining failed or when both reads failed. The blocks from the failed attempt
	  // must go as well, since read_btrace may leave its output untouched.
	  btrace_clear (tp);
	  btrace.blocks.clear ();
	  errcode = read_btrace (btinfo, BTRACE_READ_ALL, &btrace);
	}
    }
  else
    errcode = read_btrace (btinfo, BTRACE_READ_ALL, &btrace);

  if (errcode != 0)
    raise_error ("Failed to read branch trace.");

  if (!btrace.blocks.empty ())
    {
      // The remembered ranges are dropped once the trace grows. An empty read does not get here
      // and keeps them.
      free_history (btinfo);
      delete btinfo->replay;
      btinfo->replay = nullptr;
      btrace_compute_ftrace (btinfo, &btrace);
    }
}

void
btrace_thread_forget (struct thread_record *tp)
{
  auto it = traces ().find (tp);
  if (it == traces ().end ())
    return;
  // btrace_teardown returns without clearing when tracing is off, hence the separate clear. Both
  // look TP up again, so the entry may only be erased after them.
  btrace_teardown (tp);
  btrace_clear (tp);
  traces ().erase (it);
}

// Segments point to symbols that belong to object files, so the traces are dropped whichever file
// goes away. The count check comes before btrace_info, which would otherwise create an entry for
// each thread without one.
void
btrace_free_objfile (struct objfile *)
{
  DEBUG ("free objfile\n");
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (!is_exited (tp->ptid) && traces ().count (tp) != 0
	&& btrace_info (tp)->begin != nullptr)
      btrace_clear (tp);
}

int
btrace_is_replaying (struct thread_record *tp)
{
  return btrace_info (tp)->replay != nullptr;
}

int
btrace_is_empty (struct thread_record *tp)
{
  struct btrace_thread_info *btinfo = btrace_info (tp);
  if (btinfo->begin == nullptr)
    return 1;
  struct btrace_insn_iterator begin, end;
  btrace_insn_begin (&begin, btinfo);
  btrace_insn_end (&end, btinfo);
  // The end iterator stands on the current instruction, which is not history. A trace of that one
  // instruction has begin equal to end and is empty.
  return btrace_insn_cmp (&begin, &end) == 0;
}

/* The "btrace" document.  */

static void
check_xml_btrace_version (struct xml_parser_state *parser,
			  const struct xml_element_rule *, void *,
			  xml_value_vector &attributes)
{
  const char *version
    = (const char *) xml_attribute_lookup (attributes, "version")->value;
  if (strcmp (version, "1.0") != 0)
    xml_parser_error (parser, "Unsupported btrace version: \"%s\"", version);
}

static void
parse_xml_btrace_block (struct xml_parser_state *,
			const struct xml_element_rule *, void *user_data,
			xml_value_vector &attributes)
{
  struct btrace_block_vector *btrace
    = (struct btrace_block_vector *) user_data;
  ULONGEST begin
    = *(ULONGEST *) xml_attribute_lookup (attributes, "begin")->value;
  ULONGEST end = *(ULONGEST *) xml_attribute_lookup (attributes, "end")->value;
  // Blocks are kept in document order, so the document must list the newest block first, as
  // btrace_compute_ftrace expects.
  btrace->blocks.push_back ({ (CORE_ADDR) begin, (CORE_ADDR) end });
}

// xml_attr_number supplies the ULONGEST values that parse_xml_btrace_block reads through its
// casts; the two must change together.
static const struct xml_attribute_rule block_attributes[] = {
  { "begin", 0, xml_attr_number, nullptr },
  { "end", 0, xml_attr_number, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

static const struct xml_attribute_rule btrace_attributes[] = {
  { "version", 0, nullptr, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

// A document without blocks is valid and gives an empty vector.
static const struct xml_element_rule btrace_children[] = {
  { "block", block_attributes, nullptr,
    XML_ELEMENT_REPEATABLE | XML_ELEMENT_OPTIONAL, parse_xml_btrace_block,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

static const struct xml_element_rule btrace_elements[] = {
  { "btrace", btrace_attributes, btrace_children, 0, check_xml_btrace_version,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

struct btrace_block_vector
btrace_parse_xml (const char *text)
{
  struct btrace_block_vector btrace;
  if (xml_parse_document ("btrace", "btrace.dtd", btrace_elements, text,
			  &btrace)
      != 0)
    raise_error ("Error parsing branch trace.");
  return btrace;
}

/* Instruction iterators.  */

CORE_ADDR
btrace_insn_get (const struct btrace_insn_iterator *it)
{
  const struct btrace_function *bfun = it->function;
  if (bfun->insn.empty () || it->index >= bfun->insn.size ())
    raise_internal_error (__FILE__, __LINE__, "%s", "index < end");
  return bfun->insn[it->index];
}

unsigned int
btrace_insn_number (const struct btrace_insn_iterator *it)
{
  return it->function->insn_offset + it->index;
}

void
btrace_insn_begin (struct btrace_insn_iterator *it,
		   const struct btrace_thread_info *btinfo)
{
  if (btinfo->begin == nullptr)
    raise_error ("No trace.");
  it->function = btinfo->begin;
  it->index = 0;
}

// Points at the last instruction, not past it: that one is the current pc, so it serves as the end
// of the history.
void
btrace_insn_end (struct btrace_insn_iterator *it,
		 const struct btrace_thread_info *btinfo)
{
  const struct btrace_function *bfun = btinfo->end;
  if (bfun == nullptr)
    raise_error ("No trace.");
  unsigned int length = (unsigned int) bfun->insn.size ();
  it->function = bfun;
  it->index = length > 0 ? length - 1 : 0;
}

// Moves forward by up to STRIDE instructions and returns how many it moved. In a last segment of 3
// instructions, index 1 with stride 5 first reaches 3, then steps back to index 2 and returns 1.
unsigned int
btrace_insn_next (struct btrace_insn_iterator *it, unsigned int stride)
{
  const struct btrace_function *bfun = it->function;
  unsigned int index = it->index;
  unsigned int steps = 0;
  while (stride != 0)
    {
      unsigned int end = (unsigned int) bfun->insn.size ();
      if (end == 0)
	raise_internal_error (__FILE__, __LINE__, "%s", "0 < end");
      if (index >= end)
	raise_internal_error (__FILE__, __LINE__, "%s", "index < end");
      unsigned int space = end - index;
      unsigned int adv = space < stride ? space : stride;
      stride -= adv;
      index += adv;
      steps += adv;
      if (index == end)
	{
	  const struct btrace_function *next = bfun->flow_next;
	  if (next == nullptr)
	    {
	      /* Stay at the last instruction: it is the current pc.  */
	      steps -= 1;
	      index -= 1;
	      break;
	    }
	  // Done even when the stride is used up exactly at the boundary, so the index left in the
	  // iterator always refers to an instruction.
	  bfun = next;
	  index = 0;
	}
    }
  it->function = bfun;
  it->index = index;
  return steps;
}

unsigned int
btrace_insn_prev (struct btrace_insn_iterator *it, unsigned int stride)
{
  const struct btrace_function *bfun = it->function;
  unsigned int index = it->index;
  unsigned int steps = 0;
  while (stride != 0)
    {
      if (index == 0)
	{
	  const struct btrace_function *prev = bfun->flow_prev;
	  if (prev == nullptr)
	    break;
	  bfun = prev;
	  // One past the last instruction; the subtraction below then moves onto a real one, as STRIDE
	  // is not 0 here.
	  index = (unsigned int) bfun->insn.size ();
	  if (index == 0)
	    raise_internal_error (__FILE__, __LINE__, "%s", "index > 0");
	}
      unsigned int adv = index < stride ? index : stride;
      stride -= adv;
      index -= adv;
      steps += adv;
    }
  it->function = bfun;
  it->index = index;
  return steps;
}

int
btrace_insn_cmp (const struct btrace_insn_iterator *lhs,
		 const struct btrace_insn_iterator *rhs)
{
  return (int) btrace_insn_number (lhs) - (int) btrace_insn_number (rhs);
}

int
btrace_find_insn_by_number (struct btrace_insn_iterator *it,
			    const struct btrace_thread_info *btinfo,
			    unsigned int number)
{
  const struct btrace_function *bfun;
  // Offsets grow in execution order, so the first segment from the end that starts at or before
  // NUMBER is the only candidate. With offsets 1 and 4, number 5 gives the second segment at index
  // 1, while 0 finds none. *IT is written only on success.
  for (bfun = btinfo->end; bfun != nullptr; bfun = bfun->flow_prev)
    if (bfun->insn_offset <= number)
      break;
  if (bfun == nullptr)
    return 0;
  if (bfun->insn_offset + bfun->insn.size () <= number)
    return 0;
  it->function = bfun;
  it->index = number - bfun->insn_offset;
  return 1;
}

/* Function-call iterators.  */

const struct btrace_function *
btrace_call_get (const struct btrace_call_iterator *it)
{
  return it->function;
}

// A null function is the end iterator, numbered one past the last segment that counts. If segment
// 5 is the last and holds only the current instruction, the end is 5 as well, so an iterator on
// that segment compares equal to the end.
unsigned int
btrace_call_number (const struct btrace_call_iterator *it)
{
  if (it->function == nullptr)
    {
      const struct btrace_function *last = it->btinfo->end;
      /* A last segment holding only the current instruction is no part of
	 the history.  */
      if (last->insn.size () == 1)
	return last->number;
      return last->number + 1;
    }
  return it->function->number;
}

void
btrace_call_begin (struct btrace_call_iterator *it,
		   const struct btrace_thread_info *btinfo)
{
  if (btinfo->begin == nullptr)
    raise_error ("No trace.");
  it->btinfo = btinfo;
  it->function = btinfo->begin;
}

void
btrace_call_end (struct btrace_call_iterator *it,
		 const struct btrace_thread_info *btinfo)
{
  if (btinfo->end == nullptr)
    raise_error ("No trace.");
  it->btinfo = btinfo;
  it->function = nullptr;
}

unsigned int
btrace_call_next (struct btrace_call_iterator *it, unsigned int stride)
{
  const struct btrace_function *bfun = it->function;
  unsigned int steps = 0;
  while (bfun != nullptr)
    {
      const struct btrace_function *next = bfun->flow_next;
      if (next == nullptr)
	{
	  /* The last segment counts one step less when it holds only the
	     current instruction.  */
	  if (bfun->insn.size () == 1)
	    steps -= 1;
	}
      stride -= 1;
      steps += 1;
      bfun = next;
      if (stride == 0)
	break;
    }
  it->function = bfun;
  return steps;
}

unsigned int
btrace_call_prev (struct btrace_call_iterator *it, unsigned int stride)
{
  const struct btrace_function *bfun = it->function;
  unsigned int steps = 0;
  if (bfun == nullptr)
    {
      const struct btrace_thread_info *btinfo = it->btinfo;
      bfun = btinfo->end;
      if (bfun == nullptr)
	return 0;
      // Mirrors btrace_call_number: a last segment with only the current instruction is skipped,
      // so stepping back from the end lands on the segment before it. If there is none, the
      // iterator stays at the end.
      if (bfun->insn.size () == 1)
	bfun = bfun->flow_prev;
      if (bfun == nullptr)
	return 0;
      steps += 1;
    }
  while (steps < stride)
    {
      const struct btrace_function *prev = bfun->flow_prev;
      if (prev == nullptr)
	break;
      bfun = prev;
      steps += 1;
    }
  it->function = bfun;
  return steps;
}

int
btrace_call_cmp (const struct btrace_call_iterator *lhs,
		 const struct btrace_call_iterator *rhs)
{
  return (int) btrace_call_number (lhs) - (int) btrace_call_number (rhs);
}

int
btrace_find_call_by_number (struct btrace_call_iterator *it,
			    const struct btrace_thread_info *btinfo,
			    unsigned int number)
{
  for (const struct btrace_function *bfun = btinfo->end; bfun != nullptr;
       bfun = bfun->flow_prev)
    {
      unsigned int bnum = bfun->number;
      if (number == bnum)
	{
	  it->btinfo = btinfo;
	  it->function = bfun;
	  return 1;
	}
      // Numbers fall towards the start, so nothing further back can match.
      if (bnum < number)
	break;
    }
  return 0;
}

void
btrace_set_insn_history (struct btrace_thread_info *btinfo,
			 const struct btrace_insn_iterator *begin,
			 const struct btrace_insn_iterator *end)
{
  // Begin and end are allocated and freed as a pair, so testing one is enough. The iterators are
  // copied, and the caller keeps its own.
  if (btinfo->insn_history_begin == nullptr)
    {
      btinfo->insn_history_begin = new btrace_insn_iterator ();
      btinfo->insn_history_end = new btrace_insn_iterator ();
    }
  *btinfo->insn_history_begin = *begin;
  *btinfo->insn_history_end = *end;
}

void
btrace_set_call_history (struct btrace_thread_info *btinfo,
			 const struct btrace_call_iterator *begin,
			 const struct btrace_call_iterator *end)
{
  // Both ends must lie in the same thread's trace, or the range between them would mean nothing.
  if (begin->btinfo != end->btinfo)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "begin->btinfo == end->btinfo");
  if (btinfo->call_history_begin == nullptr)
    {
      btinfo->call_history_begin = new btrace_call_iterator ();
      btinfo->call_history_end = new btrace_call_iterator ();
    }
  *btinfo->call_history_begin = *begin;
  *btinfo->call_history_end = *end;
}
