/* Trampoline frames recognised from instruction templates.  */

#include "test-arch.h"
#include "test-target.h"
#include "common/thread-identity.h"
#include "frame-record.h"
#include "frame-trad.h"
#include "frame-unwind.h"
#include "inferior.h"
#include "tramp-frame.h"
#include "value.h"

#include <gtest/gtest.h>

namespace
{

/* The start the template's init was given, and the frame it saw.  */
CORE_ADDR init_func;

void
tramp_init (const struct tramp_frame *, struct stack_frame *this_frame,
	    struct trad_cache *cache, CORE_ADDR func)
{
  init_func = func;
  /* Register 3 of the interrupted code was saved above the trampoline's
     stack.  */
  trad_cache_set_addr (cache, 3, 0x2000);
  trad_cache_set_id (cache, frame_ident_make (0x1000, func));
  (void) this_frame;
}

/* Three 4-byte instructions; the middle one has a field the mask
   ignores.  */
const struct tramp_frame three_insns = {
  SIGTRAMP_FRAME,
  4,
  { { 0x11223344, 0xffffffff },
    { 0x55660000, 0xffff0000 },
    { 0x778899aa, 0xffffffff },
    { TRAMP_SENTINEL_INSN, 0 } },
  tramp_init,
};

void
put_word (CORE_ADDR addr, uint32_t word)
{
  /* The architecture of these tests is big-endian.  */
  for (int i = 0; i < 4; i++)
    test_target::get ().memory[addr + i] = (kez_byte) (word >> (24 - 8 * i));
}

TEST (TrampFrame, TemplateMatchesFromAnyOfItsInstructions)
{
  test_arch::setup ();
  test_target::push ();
  /* An architecture of its own (big-endian), so that the trampoline
     unwinder reaches no other test.  */
  struct kezarch *arch = test_arch::get (KEZ_OSABI_LINUX, BFD_ENDIAN_BIG);
  static bool prepended;
  if (!prepended)
    {
      tramp_frame_prepend_unwinder (arch, &three_insns);
      prepended = true;
    }
  set_target_kezarch (arch);
  inferior_ptid = thread_id_make (8, 8, 0);
  test_target::get ().memory.clear ();
  put_word (0x600, 0x11223344);
  put_word (0x604, 0x5566abcd);
  put_word (0x608, 0x778899aa);
  /* The same code with a wrong last instruction.  */
  put_word (0x700, 0x11223344);
  put_word (0x704, 0x55660000);
  put_word (0x708, 0x778899ab);

  struct row
  {
    CORE_ADDR pc;
    bool claimed;
  } rows[] = {
    { 0x600, true },
    { 0x604, true },
    { 0x608, true },
    /* Past the end, and inside code that differs.  */
    { 0x60c, false },
    { 0x704, false },
    /* Unreadable memory rejects the candidates without an error.  */
    { 0x900, false },
  };
  for (const row &r : rows)
    {
      SCOPED_TRACE (r.pc);
      reinit_frame_cache ();
      init_func = 0;
      struct stack_frame *frame = create_new_frame (0x1000, r.pc);
      EXPECT_EQ (frame_kind_of (frame) == SIGTRAMP_FRAME, r.claimed);
      if (!r.claimed)
	continue;
      struct frame_id id;
      frame->unwind->this_id (frame, &frame->prologue_cache, &id);
      EXPECT_EQ (init_func, (CORE_ADDR) 0x600);
      EXPECT_TRUE (frame_id_eq (id, frame_ident_make (0x1000, 0x600)));
      struct value *v
	= frame->unwind->prev_register (frame, &frame->prologue_cache, 3);
      EXPECT_EQ (*value_lval_ref (v), lval_memory);
      EXPECT_EQ (value_location_address (v), (CORE_ADDR) 0x2000);
    }

  reinit_frame_cache ();
  invalidate_all_regcaches ();
  inferior_ptid = null_ptid;
  test_target::pop ();
}

} // namespace
