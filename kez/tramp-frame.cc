/* Trampoline frames.  */

#include "defs.h"
#include "tramp-frame.h"

#include "byte-order.h"
#include "frame-record.h"
#include "frame-trad.h"
#include "frame-unwind.h"
#include "kezarch.h"
#include "utils.h"

#include <iterator>

/* What the sniffer found: the trampoline's start and template; the
   traditional cache is made on first use.  */
struct tramp_frame_cache
{
  CORE_ADDR func;
  const struct tramp_frame *tramp_frame;
  struct trad_cache *trad_cache;
};

static struct trad_cache *
tramp_frame_cache (struct stack_frame *this_frame, void **this_cache)
{
  struct tramp_frame_cache *tramp_cache
    = (struct tramp_frame_cache *) *this_cache;
  if (tramp_cache->trad_cache == nullptr)
    {
      tramp_cache->trad_cache = trad_cache_new (this_frame);
      tramp_cache->tramp_frame->init (tramp_cache->tramp_frame, this_frame,
				      tramp_cache->trad_cache,
				      tramp_cache->func);
    }
  return tramp_cache->trad_cache;
}

static void
tramp_frame_this_id (struct stack_frame *this_frame, void **this_cache,
		     struct frame_id *this_id)
{
  trad_cache_id (tramp_frame_cache (this_frame, this_cache), this_id);
}

static struct value *
tramp_frame_prev_register (struct stack_frame *this_frame, void **this_cache,
			   int prev_regnum)
{
  return trad_cache_register (tramp_frame_cache (this_frame, this_cache),
			      this_frame, prev_regnum);
}

/* The start of the trampoline of TRAMP that PC lies in, or 0: PC may be
   at any of its instructions.  */
static CORE_ADDR
tramp_frame_start (const struct tramp_frame *tramp,
		   struct stack_frame *this_frame, CORE_ADDR pc)
{
  enum bfd_endian byte_order
    = kezarch_byte_order (frame_get_arch (this_frame));
  for (int ti = 0; tramp->insn[ti].bytes != TRAMP_SENTINEL_INSN; ti++)
    {
      CORE_ADDR func = pc - tramp->insn_size * ti;
      int i;
      for (i = 0; 1; i++)
	{
	  kez_byte buf[sizeof (tramp->insn[0].bytes)];
	  if (tramp->insn[i].bytes == TRAMP_SENTINEL_INSN)
	    return func;
	  if (!frame_read_memory_safe (this_frame, func + i * tramp->insn_size,
				       buf, tramp->insn_size))
	    break;
	  ULONGEST insn
	    = bytes_to_unsigned (buf, tramp->insn_size, byte_order);
	  if (tramp->insn[i].bytes != (insn & tramp->insn[i].mask))
	    break;
	}
    }
  return 0;
}

static int
tramp_frame_sniffer (const struct frame_unwinder *self,
		     struct stack_frame *this_frame, void **this_cache)
{
  const struct tramp_frame *tramp
    = (const struct tramp_frame *) self->unwind_data;
  CORE_ADDR pc = get_frame_pc (this_frame);
  CORE_ADDR func = tramp_frame_start (tramp, this_frame, pc);
  if (func == 0)
    return 0;
  struct tramp_frame_cache *tramp_cache
    = (struct tramp_frame_cache *) frame_obstack_zalloc (
      sizeof (struct tramp_frame_cache));
  tramp_cache->tramp_frame = tramp;
  tramp_cache->func = func;
  *this_cache = tramp_cache;
  return 1;
}

void
tramp_frame_prepend_unwinder (struct kezarch *kezarch,
			      const struct tramp_frame *tramp_frame)
{
  /* The terminator must lie within the table, and an instruction must
     fit its container.  */
  const int ninsns = (int) std::size (tramp_frame->insn);
  int i = 0;
  while (i < ninsns && tramp_frame->insn[i].bytes != TRAMP_SENTINEL_INSN)
    i++;
  kez_assert_as (i < ninsns, __func__, "i < ARRAY_SIZE (tramp_frame->insn)");
  kez_assert_as (
    tramp_frame->insn_size <= (int) sizeof (tramp_frame->insn[0].bytes),
    __func__, "tramp_frame->insn_size <= sizeof (tramp_frame->insn[0].bytes)");

  struct frame_unwinder *unwinder
    = (struct frame_unwinder *) kezarch_obstack_zalloc (kezarch,
							sizeof (*unwinder));
  unwinder->type = tramp_frame->frame_type;
  unwinder->stop_reason = frame_default_stop_reason;
  unwinder->this_id = tramp_frame_this_id;
  unwinder->prev_register = tramp_frame_prev_register;
  unwinder->unwind_data = tramp_frame;
  unwinder->sniffer = tramp_frame_sniffer;
  frame_unwinder_prepend (kezarch, unwinder);
}
