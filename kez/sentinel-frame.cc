/* The sentinel frame: the end of the frame chain, whose registers are
   those of the thread's register cache.  */

#include "defs.h"
#include "frame-record.h"
#include "frame-unwind.h"
#include "regcache.h"
#include "utils.h"
#include "value.h"

// Ends the frame chain by answering for the previous frame's registers and architecture from a
// register cache instead of from memory. The object made by sentinel_cache has to be in place as
// the prologue cache first, since the functions of the unwinder table read it without a null
// check.
struct frame_unwind_cache
{
  struct regcache *regcache;
};

void *
sentinel_cache (struct regcache *regcache)
{
  struct frame_unwind_cache *cache
    = (struct frame_unwind_cache *) frame_obstack_zalloc (sizeof (*cache));
  // Only the pointer is kept, so the register cache has to outlive this object.
  cache->regcache = regcache;
  return cache;
}

static struct value *
sentinel_frame_prev_register (struct stack_frame *this_frame,
			      void **this_prologue_cache, int regnum)
{
  struct frame_unwind_cache *cache
    = (struct frame_unwind_cache *) *this_prologue_cache;
  struct value *value = regcache_cooked_read_value (cache->regcache, regnum);
  *value_frame_id_ref (value) = get_frame_id (this_frame);
  return value;
}

// Asking for the id is an internal error, never an ordinary result.
static void
sentinel_frame_this_id (struct stack_frame *, void **, struct frame_id *)
{
  /* The sentinel's identity is set when it is made.  */
  raise_internal_error (__FILE__, __LINE__, "sentinel_frame_this_id called");
}

static struct kezarch *
sentinel_frame_prev_arch (struct stack_frame *, void **this_prologue_cache)
{
  struct frame_unwind_cache *cache
    = (struct frame_unwind_cache *) *this_prologue_cache;
  return regcache_arch_of (cache->regcache);
}

const struct frame_unwinder sentinel_frame_unwind = {
  SENTINEL_FRAME,
  frame_default_stop_reason,
  sentinel_frame_this_id,
  sentinel_frame_prev_register,
  nullptr,
  nullptr,
  nullptr,
  sentinel_frame_prev_arch,
};
