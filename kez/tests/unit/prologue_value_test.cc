/* Prologue values, the stack area and traditional saved-register
   tables.  */

#include "test-arch.h"
#include "test-target.h"
#include "common/thread-identity.h"
#include "frame-trad.h"
#include "inferior.h"
#include "prologue-value.h"
#include "value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const int R = 3, S = 4;

TEST (PrologueValue, Arithmetic)
{
  struct row
  {
    const char *what;
    pv_t result;
    pv_t expected;
  } rows[] = {
    { "reg + const", pv_sum (pv_make_register (R, 8), pv_make_constant (4)),
      pv_make_register (R, 12) },
    { "const + reg", pv_sum (pv_make_constant (4), pv_make_register (R, 8)),
      pv_make_register (R, 12) },
    { "const + const", pv_sum (pv_make_constant (4), pv_make_constant (5)),
      pv_make_constant (9) },
    { "reg + reg", pv_sum (pv_make_register (R, 0), pv_make_register (R, 0)),
      pv_make_unknown () },
    { "sum constant", pv_sum_constant (pv_make_register (R, 8), -8),
      pv_make_register (R, 0) },
    { "reg - const",
      pv_difference (pv_make_register (R, 8), pv_make_constant (16)),
      pv_make_register (R, (CORE_ADDR) -8) },
    { "same reg - reg",
      pv_difference (pv_make_register (R, 20), pv_make_register (R, 4)),
      pv_make_constant (16) },
    { "other regs",
      pv_difference (pv_make_register (R, 20), pv_make_register (S, 4)),
      pv_make_unknown () },
    { "const - reg",
      pv_difference (pv_make_constant (20), pv_make_register (R, 4)),
      pv_make_unknown () },
    { "const & const",
      pv_bit_and (pv_make_constant (0xf0), pv_make_constant (0x3c)),
      pv_make_constant (0x30) },
    { "reg & 0", pv_bit_and (pv_make_register (R, 1), pv_make_constant (0)),
      pv_make_constant (0) },
    { "all ones & reg",
      pv_bit_and (pv_make_constant (~(CORE_ADDR) 0), pv_make_register (R, 1)),
      pv_make_register (R, 1) },
    { "reg & same reg",
      pv_bit_and (pv_make_register (R, 1), pv_make_register (R, 1)),
      pv_make_register (R, 1) },
    { "reg & mask",
      pv_bit_and (pv_make_register (R, 1),
		  pv_make_constant (~(CORE_ADDR) 0xf)),
      pv_make_unknown () },
  };
  for (const row &r : rows)
    EXPECT_TRUE (pv_is_identical (r.result, r.expected)) << r.what;

  EXPECT_TRUE (pv_is_reg (pv_make_register (R, 5), R));
  EXPECT_FALSE (pv_is_reg_offset (pv_make_register (R, 5), R, 4));
  EXPECT_TRUE (pv_is_const (pv_make_constant (0)));
  EXPECT_FALSE (pv_is_identical (pv_make_constant (0), pv_make_unknown ()));
}

TEST (PrologueValue, ArrayIndexTest)
{
  pv_t array = pv_make_register (R, 0x100);
  int index = -1;
  EXPECT_EQ (
    pv_array_index_test (pv_make_register (R, 0x108), 4, array, 10, 4, &index),
    1);
  EXPECT_EQ (index, 2);
  /* Outside the array on either side: definitely not.  */
  EXPECT_EQ (
    pv_array_index_test (pv_make_register (R, 0x200), 4, array, 10, 4, &index),
    2);
  EXPECT_EQ (
    pv_array_index_test (pv_make_register (R, 0xf0), 4, array, 10, 4, &index),
    2);
  /* Straddling an element, or another size: maybe.  */
  EXPECT_EQ (
    pv_array_index_test (pv_make_register (R, 0x102), 4, array, 10, 4, &index),
    0);
  EXPECT_EQ (
    pv_array_index_test (pv_make_register (R, 0x104), 2, array, 10, 4, &index),
    0);
  EXPECT_EQ (
    pv_array_index_test (pv_make_register (S, 0x104), 4, array, 10, 4, &index),
    0);
}

TEST (PrologueValue, AreaTracksStoresRelativeToTheBase)
{
  struct pv_area *area = pv_area_new (R, 64);
  pv_t saved = pv_make_register (S, 0);
  pv_area_put (area, pv_make_register (R, (CORE_ADDR) -16), 8, saved);
  EXPECT_TRUE (pv_is_identical (
    pv_area_get (area, pv_make_register (R, (CORE_ADDR) -16), 8), saved));
  /* Another size at the same place is not known.  */
  EXPECT_EQ (pv_area_get (area, pv_make_register (R, (CORE_ADDR) -16), 4).kind,
	     pvk_unknown);

  /* An overlapping store removes the first entry.  */
  pv_area_put (area, pv_make_register (R, (CORE_ADDR) -12), 4,
	       pv_make_constant (1));
  EXPECT_EQ (pv_area_get (area, pv_make_register (R, (CORE_ADDR) -16), 8).kind,
	     pvk_unknown);
  EXPECT_TRUE (pv_is_identical (
    pv_area_get (area, pv_make_register (R, (CORE_ADDR) -12), 4),
    pv_make_constant (1)));

  /* Entries are visited once each, as base-relative addresses.  */
  pv_area_put (area, pv_make_register (R, 16), 8, pv_make_register (R, 0));
  pv_area_put (area, pv_make_register (R, 32), 4, pv_make_unknown ());
  std::vector<CORE_ADDR> offsets;
  pv_area_each (
    area,
    [] (void *closure, pv_t addr, CORE_ADDR, pv_t) {
      EXPECT_EQ (addr.reg, R);
      ((std::vector<CORE_ADDR> *) closure)->push_back (addr.k);
    },
    &offsets);
  EXPECT_EQ (offsets.size (), 2u);

  /* A store through an untrackable address forgets everything.  */
  EXPECT_TRUE (pv_area_untrackable (area, pv_make_register (S, 0)));
  EXPECT_TRUE (pv_area_untrackable (area, pv_make_constant (0x1000)));
  pv_area_put (area, pv_make_unknown (), 4, pv_make_constant (2));
  offsets.clear ();
  pv_area_each (
    area,
    [] (void *closure, pv_t addr, CORE_ADDR, pv_t) {
      ((std::vector<CORE_ADDR> *) closure)->push_back (addr.k);
    },
    &offsets);
  EXPECT_TRUE (offsets.empty ());
  pv_area_release (area);
}

TEST (PrologueValue, RegisterSlotOfTheSavedRegister)
{
  test_arch::setup ();
  struct kezarch *arch = test_arch::get ();
  struct pv_area *area = pv_area_new (test_arch::SP, 32);
  pv_area_put (area, pv_make_register (test_arch::SP, (CORE_ADDR) -4), 4,
	       pv_make_register (2, 0));
  pv_area_put (area, pv_make_register (test_arch::SP, (CORE_ADDR) -8), 4,
	       pv_make_register (3, 4));
  CORE_ADDR offset = 0;
  EXPECT_EQ (pv_area_reg_slot (area, arch, 2, &offset), 1);
  EXPECT_EQ (offset, (CORE_ADDR) -4);
  /* Register 3 was stored with an offset: not its entry value.  */
  EXPECT_EQ (pv_area_reg_slot (area, arch, 3, &offset), 0);
  pv_area_release (area);
}

TEST (TradFrame, SavedRegistersUnwindByKind)
{
  test_arch::setup ();
  test_target::push ();
  struct kezarch *arch = test_arch::get (KEZ_OSABI_NEWLIB);
  set_target_kezarch (arch);
  inferior_ptid = thread_id_make (8, 8, 0);
  reinit_frame_cache ();
  test_arch::script ().clear ();
  struct stack_frame *frame = create_new_frame (0x1000, 0x500);

  struct trad_cache *cache = trad_cache_new (frame);
  trad_cache_set_value (cache, 1, 0x77);
  trad_cache_set_realreg (cache, 2, 6);
  trad_cache_set_addr (cache, 3, 0x2000);
  trad_cache_set_base (cache, 0x1010);
  trad_cache_set_id (cache, frame_ident_make (0x1010, 0x500));
  EXPECT_EQ (trad_cache_base (cache), (CORE_ADDR) 0x1010);
  struct frame_id id;
  trad_cache_id (cache, &id);
  EXPECT_TRUE (frame_id_eq (id, frame_ident_make (0x1010, 0x500)));

  struct value *v = trad_cache_register (cache, frame, 1);
  EXPECT_EQ (
    bytes_to_unsigned (value_contents_fetched (v), 4, BFD_ENDIAN_LITTLE),
    0x77u);
  v = trad_cache_register (cache, frame, 2);
  EXPECT_EQ (*value_lval_ref (v), lval_register);
  EXPECT_EQ (*value_regnum_ref (v), 6);
  v = trad_cache_register (cache, frame, 3);
  EXPECT_EQ (*value_lval_ref (v), lval_memory);
  EXPECT_EQ (value_location_address (v), (CORE_ADDR) 0x2000);

  struct saved_reg *regs = saved_regs_new (frame);
  EXPECT_TRUE (saved_reg_in_register_p (regs, 4));
  saved_reg_set_unknown (regs, 4);
  EXPECT_FALSE (saved_reg_in_register_p (regs, 4));
  EXPECT_FALSE (saved_reg_is_value_p (regs, 4));
  EXPECT_TRUE (value_optimized_out (saved_reg_unwind (frame, regs, 4)));

  reinit_frame_cache ();
  invalidate_all_regcaches ();
  inferior_ptid = null_ptid;
  test_target::pop ();
}

} // namespace

/* A store into the tail of an earlier slot must drop that slot even when
   other slots lie after the stored range.  */
TEST (PrologueValue, AreaStoreDropsAnEarlierSlotItOverlaps)
{
  struct pv_area *area = pv_area_new (R, 64);
  pv_area_put (area, pv_make_register (R, 16), 8, pv_make_constant (7));
  pv_area_put (area, pv_make_register (R, 32), 8, pv_make_constant (9));
  pv_area_put (area, pv_make_register (R, 20), 4, pv_make_constant (1));

  EXPECT_EQ (pv_area_get (area, pv_make_register (R, 16), 8).kind,
	     pvk_unknown);
  EXPECT_TRUE (pv_is_identical (
    pv_area_get (area, pv_make_register (R, 20), 4), pv_make_constant (1)));
  EXPECT_TRUE (pv_is_identical (
    pv_area_get (area, pv_make_register (R, 32), 8), pv_make_constant (9)));

  std::vector<CORE_ADDR> offsets;
  pv_area_each (
    area,
    [] (void *closure, pv_t addr, CORE_ADDR, pv_t) {
      ((std::vector<CORE_ADDR> *) closure)->push_back (addr.k);
    },
    &offsets);
  EXPECT_EQ (offsets.size (), 2u);
  pv_area_release (area);
}
