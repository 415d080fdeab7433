/* Inline frames.

   A function the compiler inlined has a block of its own inside its
   caller's block.  The inline-frame unwinder, the second built-in entry
   of every architecture's list, claims one frame per inlined-function
   block around the frame's pc; such a frame shares its registers with
   the frame outside it, since no call happened.

   When a thread stops at the first instruction of an inlined call, the
   call is hidden: the stop appears to be in the caller at the call site
   until the user steps into it.  */

#include "defs.h"
#include "inline-frame.h"

#include "block.h"
#include "addrmap.h"
#include "frame.h"
#include "frame-record.h"
#include "frame-unwind.h"
#include "inferior-list.h"
#include "regcache.h"
#include "symbol.h"
#include "symtab.h"
#include "utils.h"

#include <vector>

/* The hidden inlined calls of one thread.  */
struct inline_state_s
{
  struct ptid ptid;
  int skipped_frames;
  CORE_ADDR saved_pc;
  /* The function symbols of the hidden calls, innermost first.  */
  std::vector<struct symbol *> skipped_symbols;
};

static std::vector<inline_state_s> inline_states;

/* THREAD's state, valid only while the thread's pc has not moved; a
   stale state is dropped.  */
static struct inline_state_s *
find_inline_frame_state (struct ptid ptid)
{
  for (size_t i = 0; i < inline_states.size (); i++)
    {
      if (!thread_id_equal (inline_states[i].ptid, ptid))
	continue;
      struct regcache *regcache = regcache_for_ptid (ptid);
      CORE_ADDR current_pc = regcache_read_pc (regcache);
      if (current_pc != inline_states[i].saved_pc)
	{
	  /* The last element moves into the place of the stale one.  */
	  inline_states[i] = inline_states.back ();
	  inline_states.pop_back ();
	  return nullptr;
	}
      return &inline_states[i];
    }
  return nullptr;
}

void
inline_frame_state_clear (struct ptid ptid)
{
  if (thread_id_equal (ptid, minus_one_ptid))
    {
      inline_states.clear ();
      return;
    }
  int pid = thread_id_pid (ptid);
  int whole_process = thread_id_is_pid_only (ptid);
  for (size_t i = 0; i < inline_states.size ();)
    {
      struct ptid state_ptid = inline_states[i].ptid;
      int matches = whole_process ? thread_id_pid (state_ptid) == pid
				  : thread_id_equal (state_ptid, ptid);
      if (matches)
	{
	  inline_states[i] = inline_states.back ();
	  inline_states.pop_back ();
	}
      else
	i++;
    }
}

/* Whether PC is an entry point of BLOCK: the address before it lies in
   no block, or in one that is neither BLOCK nor inside it.  Without an
   address map the answer is no.  */
static int
block_starting_point_at (CORE_ADDR pc, const struct block *block)
{
  const struct blockvector *bv = blockvector_at_pc (pc, nullptr);
  if (bv == nullptr || BLOCKVECTOR_MAP (bv) == nullptr)
    return 0;
  const struct block *new_block
    = (const struct block *) addrmap_find (BLOCKVECTOR_MAP (bv), pc - 1);
  if (new_block == nullptr)
    return 1;
  if (new_block == block || block_contains (new_block, block))
    return 0;
  return 1;
}

void
skip_inline_frames (struct ptid ptid)
{
  int skip_count = 0;
  std::vector<struct symbol *> skipped_syms;
  /* The pc the innermost frame will have, read from the registers: no
     frame is made for the look, which most stops of a step never need.  */
  CORE_ADDR this_pc = regcache_read_pc (regcache_for_ptid (ptid));
  const struct block *frame_block = block_at_pc (this_pc);

  if (frame_block != nullptr)
    {
      const struct block *cur_block = frame_block;
      while (BLOCK_SUPERBLOCK (cur_block) != nullptr)
	{
	  if (block_is_inlined (cur_block))
	    {
	      if (BLOCK_START (cur_block) == this_pc
		  || block_starting_point_at (this_pc, cur_block))
		{
		  skip_count++;
		  skipped_syms.push_back (BLOCK_FUNCTION (cur_block));
		}
	      else
		break;
	    }
	  cur_block = BLOCK_SUPERBLOCK (cur_block);
	}
    }

  kez_assert (find_inline_frame_state (ptid) == NULL);
  inline_states.push_back (
    { ptid, skip_count, this_pc, std::move (skipped_syms) });

  if (skip_count != 0)
    reinit_frame_cache ();
}

void
step_into_inline_frame (struct ptid ptid)
{
  struct inline_state_s *state = find_inline_frame_state (ptid);
  kez_assert (state != NULL && state->skipped_frames > 0);
  state->skipped_frames--;
  reinit_frame_cache ();
}

int
inline_skipped_frames (struct ptid ptid)
{
  struct inline_state_s *state = find_inline_frame_state (ptid);
  return state == nullptr ? 0 : state->skipped_frames;
}

struct symbol *
inline_skipped_symbol (struct ptid ptid)
{
  /* The call whose site is the position of the innermost shown frame:
     the outermost of the calls still hidden.  */
  struct inline_state_s *state = find_inline_frame_state (ptid);
  kez_assert (state != NULL);
  if (state->skipped_frames <= 0)
    return nullptr;
  return state->skipped_symbols[state->skipped_frames - 1];
}

int
inlined_callee_count (struct stack_frame *this_frame)
{
  struct stack_frame *next_frame = frame_next_of (this_frame);
  int inline_count = 0;
  while (next_frame != nullptr && frame_kind_of (next_frame) == INLINE_FRAME)
    {
      inline_count++;
      next_frame = frame_next_of (next_frame);
    }
  if (next_frame == nullptr)
    inline_count += inline_skipped_frames (inferior_ptid);
  return inline_count;
}

/* ------------------------------------------------------------------ */
/* The unwinder.  */

static void
inline_frame_this_id (struct stack_frame *this_frame, void **,
		      struct frame_id *this_id)
{
  /* The identity of the frame outside, with the start of this frame's
     function block as its code address and one more level of
     artificial depth.  */
  *this_id = get_frame_id (get_prev_frame_always (this_frame));
  kez_assert (frame_id_p (*this_id));
  kez_assert (!frame_id_eq (*this_id, outer_frame_id));

  struct symbol *func = frame_function_symbol (this_frame);
  kez_assert (func != NULL);
  this_id->code_addr = BLOCK_START (SYMBOL_BLOCK_VALUE (func));
  this_id->code_addr_p = 1;
  this_id->artificial_depth++;
}

static struct value *
inline_frame_prev_register (struct stack_frame *this_frame, void **,
			    int regnum)
{
  /* No call happened: the frame outside has this frame's registers.  */
  return frame_register_value (this_frame, regnum);
}

static int
inline_frame_sniffer (const struct frame_unwinder *,
		      struct stack_frame *this_frame, void **)
{
  struct inline_state_s *state = find_inline_frame_state (inferior_ptid);

  CORE_ADDR this_pc;
  if (!frame_pc_in_block_if_available (this_frame, &this_pc))
    return 0;
  const struct block *frame_block = block_at_pc (this_pc);
  if (frame_block == nullptr)
    return 0;

  /* The inlined-function blocks around the pc.  */
  int depth = 0;
  const struct block *cur_block = frame_block;
  while (BLOCK_SUPERBLOCK (cur_block) != nullptr)
    {
      if (block_is_inlined (cur_block))
	depth++;
      cur_block = BLOCK_SUPERBLOCK (cur_block);
    }

  /* Less those already shown as inline frames inside this one.  */
  struct stack_frame *next_frame = frame_next_of (this_frame);
  while (next_frame != nullptr && frame_kind_of (next_frame) == INLINE_FRAME)
    {
      kez_assert (depth > 0);
      depth--;
      next_frame = frame_next_of (next_frame);
    }

  /* Less the hidden calls, counted at the innermost end only.  */
  if (next_frame == nullptr && state != nullptr && state->skipped_frames > 0)
    {
      kez_assert (depth >= state->skipped_frames);
      depth -= state->skipped_frames;
    }

  return depth > 0;
}

extern const struct frame_unwinder inline_frame_unwind = {
  INLINE_FRAME,
  frame_default_stop_reason,
  inline_frame_this_id,
  inline_frame_prev_register,
  nullptr,
  inline_frame_sniffer,
  nullptr,
  nullptr,
};
