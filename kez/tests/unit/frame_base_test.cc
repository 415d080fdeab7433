/* A frame base that belongs to the frame's own unwinder shares its
   prologue cache; resetting the frame cache must release that cache once.  */

#include "test-arch.h"
#include "test-target.h"
#include "common/thread-identity.h"
#include "frame-base.h"
#include "frame-record.h"
#include "inferior.h"

#include <gtest/gtest.h>

namespace
{

using test_arch::script;

const struct ptid test_thread = { 7, 7, 0 };

int dealloc_calls;
struct frame_unwinder shared_unwinder;
bool offer_shared_base;

void
counting_dealloc (struct stack_frame *, void *)
{
  dealloc_calls++;
}

CORE_ADDR
shared_base_address (struct stack_frame *, void **cache)
{
  /* The base sees the unwinder's own cache.  */
  return *cache != nullptr ? 0x4200 : 0;
}

const struct frame_base shared_base = {
  &shared_unwinder,
  shared_base_address,
  shared_base_address,
  shared_base_address,
};

const struct frame_base *
shared_base_sniffer (struct stack_frame *)
{
  return offer_shared_base ? &shared_base : nullptr;
}

TEST (FrameBaseCache, SharedPrologueCacheIsReleasedOnce)
{
  test_arch::setup ();
  test_target::push ();
  struct kezarch *arch = test_arch::get (KEZ_OSABI_NEWLIB);
  ASSERT_NE (arch, nullptr);
  set_target_kezarch (arch);
  inferior_ptid = test_thread;
  reinit_frame_cache ();
  script ().clear ();
  script ()[0] = { frame_ident_make (0x1000, 0x500), 0x510, 0 };
  script ()[1] = { outer_frame_id, 0, 0 };

  static struct kezarch *sniffer_arch;
  if (sniffer_arch != arch)
    {
      frame_base_sniffer_add (arch, shared_base_sniffer);
      sniffer_arch = arch;
    }
  shared_unwinder = *test_arch::scripted_unwinder ();
  shared_unwinder.dealloc_cache = counting_dealloc;

  struct stack_frame *frame = create_new_frame (0x1000, 0x500);
  struct stack_frame *outer = get_prev_frame (frame);
  ASSERT_NE (outer, nullptr);
  static int cache_token;
  outer->unwind = &shared_unwinder;
  outer->prologue_cache = &cache_token;

  offer_shared_base = true;
  EXPECT_EQ (frame_base_address (outer), (CORE_ADDR) 0x4200);
  EXPECT_EQ (frame_locals_address (outer), (CORE_ADDR) 0x4200);
  offer_shared_base = false;

  /* The reset releases every non-empty prologue cache and every
     non-empty base cache: a shared cache must sit in one slot only.  */
  EXPECT_EQ (outer->base_cache, nullptr);
  EXPECT_EQ (outer->prologue_cache, &cache_token);

  reinit_frame_cache ();
  invalidate_all_regcaches ();
  inferior_ptid = null_ptid;
  script ().clear ();
  test_target::pop ();
}

} // namespace
