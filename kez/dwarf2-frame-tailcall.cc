/* Virtual frames for functions that were left by tail calls: between a
   frame unwound through call-frame information (the bottom frame) and
   its real caller, one frame for each function known to have made a tail
   call on the way.  */

#include "dwarf2-frame.h"
#include "init.h"
#include "call-site.h"
#include "exceptions.h"
#include "frame.h"
#include "frame-unwind.h"
#include "kezarch.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "common/common-utils.h"

#include <hashtab.h>
#include <libiberty.h>

struct tail_chain_cache
{
  /* The frame whose caller is the first virtual frame.  */
  struct stack_frame *next_bottom_frame;
  /* Held by the bottom frame's cache and by each virtual frame.  */
  int refc;
  struct tail_call_chain *chain;
  /* Number of virtual frames, above zero.  */
  int chain_levels;
  /* The real caller's pc and stack pointer.  */
  CORE_ADDR prev_pc;
  unsigned int prev_sp_p : 1;
  CORE_ADDR prev_sp;
  /* CFA minus stack pointer at the entry of the tail-called functions.  */
  LONGEST entry_cfa_sp_offset;
};

static htab_t cache_htab;

static hashval_t
cache_hash (const void *arg)
{
  const struct tail_chain_cache *cache = (const struct tail_chain_cache *) arg;
  return htab_hash_pointer (cache->next_bottom_frame);
}

static int
cache_eq (const void *arg1, const void *arg2)
{
  const struct tail_chain_cache *cache1
    = (const struct tail_chain_cache *) arg1;
  const struct tail_chain_cache *cache2
    = (const struct tail_chain_cache *) arg2;
  return cache1->next_bottom_frame == cache2->next_bottom_frame;
}

static struct tail_chain_cache *
cache_new_ref1 (struct stack_frame *next_bottom_frame)
{
  struct tail_chain_cache *cache
    = (struct tail_chain_cache *) common_xzalloc (sizeof (*cache));
  cache->next_bottom_frame = next_bottom_frame;
  cache->refc = 1;

  void **slot = htab_find_slot (cache_htab, cache, INSERT);
  kez_assert (*slot == NULL);
  *slot = cache;
  return cache;
}

static void
cache_ref (struct tail_chain_cache *cache)
{
  kez_assert (cache->refc > 0);
  cache->refc++;
}

static void
cache_unref (struct tail_chain_cache *cache)
{
  kez_assert (cache->refc > 0);
  if (--cache->refc == 0)
    {
      kez_assert (htab_find_slot (cache_htab, cache, NO_INSERT) != NULL);
      htab_remove_elt (cache_htab, cache);
      free (cache->chain);
      free (cache);
    }
}

void
tailcall_cache_release (void *tailcall_cache)
{
  cache_unref ((struct tail_chain_cache *) tailcall_cache);
}

/* Levels between THIS_FRAME and the bottom frame of CACHE: -1 for the
   bottom frame itself, 0 for the first virtual frame.  */
static int
existing_next_levels (struct stack_frame *this_frame,
		      struct tail_chain_cache *cache)
{
  int retval = (frame_level_of (this_frame)
		- frame_level_of (cache->next_bottom_frame) - 1);
  kez_assert (retval >= -1);
  return retval;
}

/* The number of virtual frames CHAIN shows: all of it when it is fully
   determined, else its known ends.  */
static int
pretended_chain_levels (struct tail_call_chain *chain)
{
  int chain_levels;

  if (chain->callers == chain->length && chain->callees == chain->length)
    return chain->length;

  chain_levels = chain->callers + chain->callees;
  kez_assert (chain_levels < (int) chain->length);
  return chain_levels;
}

/* The cache of the chain THIS_FRAME (a virtual frame or the bottom frame)
   belongs to, or null.  */
static struct tail_chain_cache *
cache_find (struct stack_frame *fi)
{
  while (frame_unwinder_is (fi, &tailcall_frame_unwind))
    {
      fi = frame_next_of (fi);
      kez_assert (fi != NULL);
    }

  struct tail_chain_cache search;
  search.next_bottom_frame = fi;
  void **slot = htab_find_slot (cache_htab, &search, NO_INSERT);
  if (slot == nullptr)
    return nullptr;

  struct tail_chain_cache *cache = (struct tail_chain_cache *) *slot;
  kez_assert (cache != NULL);
  return cache;
}

static int
tailcall_frame_sniffer (const struct frame_unwinder *,
			struct stack_frame *this_frame, void **this_cache)
{
  struct stack_frame *next_frame = frame_next_of (this_frame);
  if (next_frame == nullptr)
    return 0;

  struct tail_chain_cache *cache = cache_find (next_frame);
  if (cache == nullptr)
    return 0;

  cache_ref (cache);

  int next_levels = existing_next_levels (this_frame, cache);

  /* NEXT_LEVELS is -1 only for the bottom frame itself.  */
  kez_assert (next_levels >= 0);
  kez_assert (next_levels <= cache->chain_levels);

  if (next_levels == cache->chain_levels)
    {
      /* The real caller: its own unwinder takes it.  */
      cache_unref (cache);
      return 0;
    }

  *this_cache = cache;
  return 1;
}

static void
tailcall_frame_this_id (struct stack_frame *this_frame, void **this_cache,
			struct frame_id *this_id)
{
  struct tail_chain_cache *cache = (struct tail_chain_cache *) *this_cache;
  struct stack_frame *next_frame;

  /* Tail-call frames are never the innermost one.  */
  next_frame = frame_next_of (this_frame);
  kez_assert (next_frame != NULL);

  *this_id = get_frame_id (next_frame);
  (*this_id).code_addr = get_frame_pc (this_frame);
  (*this_id).code_addr_p = 1;
  (*this_id).artificial_depth
    = (cache->chain_levels - existing_next_levels (this_frame, cache));
  kez_assert ((*this_id).artificial_depth > 0);
}

/* The pc THIS_FRAME's caller has: a call site of the chain, or the real
   caller's pc.  */
static CORE_ADDR
pretend_pc (struct stack_frame *this_frame, struct tail_chain_cache *cache)
{
  int next_levels = existing_next_levels (this_frame, cache);
  struct tail_call_chain *chain = cache->chain;

  kez_assert (chain != NULL);

  next_levels++;
  kez_assert (next_levels >= 0);

  if (next_levels < (int) chain->callees)
    return call_site_return_pc (
      chain->call_site[chain->length - next_levels - 1]);
  next_levels -= chain->callees;

  /* The callee side may already cover the whole chain.  */
  if (chain->callees != chain->length)
    {
      if (next_levels < (int) chain->callers)
	return call_site_return_pc (
	  chain->call_site[chain->callers - next_levels - 1]);
      next_levels -= chain->callers;
    }

  kez_assert (next_levels == 0);
  return cache->prev_pc;
}

struct value *
tailcall_prev_register_first (struct stack_frame *this_frame,
			      void **tailcall_cachep, int regnum)
{
  struct tail_chain_cache *cache
    = (struct tail_chain_cache *) *tailcall_cachep;
  struct kezarch *this_arch = frame_get_arch (this_frame);
  CORE_ADDR addr;

  if (regnum == kezarch_pc_regnum (this_arch))
    addr = pretend_pc (this_frame, cache);
  else if (cache->prev_sp_p && regnum == kezarch_sp_regnum (this_arch))
    {
      int next_levels = existing_next_levels (this_frame, cache);

      if (next_levels == cache->chain_levels - 1)
	addr = cache->prev_sp;
      else
	addr = cfi_frame_cfa (this_frame) - cache->entry_cfa_sp_offset;
    }
  else
    return nullptr;

  return unwound_value_address (this_frame, regnum, addr);
}

static struct value *
tailcall_frame_prev_register (struct stack_frame *this_frame,
			      void **this_cache, int regnum)
{
  struct tail_chain_cache *cache = (struct tail_chain_cache *) *this_cache;

  kez_assert (this_frame != cache->next_bottom_frame);

  struct value *val
    = tailcall_prev_register_first (this_frame, this_cache, regnum);
  if (val != nullptr)
    return val;

  return unwound_value_from_register (this_frame, regnum, regnum);
}

void
dwarf2_tailcall_sniffer_first (struct stack_frame *this_frame,
			       void **tailcall_cachep,
			       const LONGEST *entry_cfa_sp_offsetp)
{
  CORE_ADDR prev_pc = 0, prev_sp = 0;
  int prev_sp_p = 0;
  CORE_ADDR this_pc;
  struct kezarch *prev_arch;
  struct tail_call_chain *chain = nullptr;
  struct tail_chain_cache *cache;

  kez_assert (*tailcall_cachep == NULL);

  /* The pc inside the function, not the address after a call.  */
  this_pc = frame_pc_in_block (this_frame);

  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    int sp_regnum;

    prev_arch = frame_unwind_arch (this_frame);

    /* Not memoised in the frame: its unwinder is still being set
	 up.  */
    prev_pc = kezarch_unwind_pc (prev_arch, this_frame);

    /* A chain of length 0 is a direct call.  */
    chain = find_tail_call_chain (prev_arch, prev_pc, this_pc);

    if (entry_cfa_sp_offsetp != nullptr && chain != nullptr)
      {
	sp_regnum = kezarch_sp_regnum (prev_arch);
	if (sp_regnum != -1)
	  {
	    prev_sp = unwound_register_unsigned (this_frame, sp_regnum);
	    prev_sp_p = 1;
	  }
      }
  });
  if (rec.reason < 0)
    {
      if (entry_value_debug_level)
	exception_report (stdout_stream, rec);
      free (chain);
      return;
    }

  /* Ambiguous unwind or a direct call: no virtual frames.  */
  if (chain == nullptr || chain->length == 0)
    {
      free (chain);
      return;
    }

  cache = cache_new_ref1 (this_frame);
  *tailcall_cachep = cache;
  cache->chain = chain;
  cache->prev_pc = prev_pc;
  cache->chain_levels = pretended_chain_levels (cache->chain);
  cache->prev_sp_p = prev_sp_p;
  if (cache->prev_sp_p)
    {
      cache->prev_sp = prev_sp;
      cache->entry_cfa_sp_offset = *entry_cfa_sp_offsetp;
    }

  kez_assert (cache->chain_levels > 0);
}

static void
tailcall_frame_dealloc_cache (struct stack_frame *, void *this_cache)
{
  cache_unref ((struct tail_chain_cache *) this_cache);
}

/* The architecture of the virtual frames is the bottom frame's.  */
static struct kezarch *
tailcall_frame_prev_arch (struct stack_frame *, void **this_prologue_cache)
{
  struct tail_chain_cache *cache
    = (struct tail_chain_cache *) *this_prologue_cache;
  return frame_get_arch (cache->next_bottom_frame);
}

const struct frame_unwinder tailcall_frame_unwind = {
  TAILCALL_FRAME,
  frame_default_stop_reason,
  tailcall_frame_this_id,
  tailcall_frame_prev_register,
  nullptr,
  tailcall_frame_sniffer,
  tailcall_frame_dealloc_cache,
  tailcall_frame_prev_arch,
};

void
_initialize_dwarf2_frame_tailcall (void)
{
  cache_htab
    = htab_create_alloc (50, cache_hash, cache_eq, nullptr, xcalloc, free);
}
