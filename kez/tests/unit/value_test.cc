/* Value objects: creation, the chain and its marks, lazy contents through
   computed locations, unavailable ranges, bit comparison, optimized-out
   values, memory values and the double conversion.  */
#include "test-support.h"

#include "keztypes.h"
#include "utils.h"
#include "value.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

char fake_arch_storage;
struct kezarch *const fake_arch = (struct kezarch *) &fake_arch_storage;

/* A computed location whose reads and frees are counted; its closure is
   the byte every read fills the contents with.  */
int computed_reads;
int computed_frees;

void
counted_read (struct value *v)
{
  computed_reads++;
  kez_byte fill = (kez_byte) (uintptr_t) value_computed_closure (v);
  int len = check_typedef (value_type (v))->length;
  memset (value_contents_raw_ptr (v), fill, len);
}

void
counted_free (struct value *)
{
  computed_frees++;
}

const struct computed_location_ops counted_ops = {
  counted_read, nullptr, nullptr, nullptr,	nullptr,
  nullptr,	nullptr, nullptr, counted_free,
};

class ValueTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    mark = value_chain_mark ();
    computed_reads = 0;
    computed_frees = 0;
    int32 = arch_integer_type_new (fake_arch, 32, 0, "int");
  }
  void
  TearDown () override
  {
    value_free_back_to_mark (mark);
  }

  struct value *mark;
  struct type *int32;

  struct type *
  bytes_type (int n)
  {
    struct type *c = arch_integer_type_new (fake_arch, 8, 1, "uint8_t");
    return array_type_create (nullptr, c,
			      range_type_new (nullptr, int32, 0, n - 1));
  }
};

TEST_F (ValueTest, NewValuesAndTheChain)
{
  struct value *lazy = value_new_lazy (int32);
  EXPECT_TRUE (value_lazy (lazy));
  EXPECT_TRUE (value_is_modifiable (lazy));
  EXPECT_TRUE (value_is_initialized (lazy));
  EXPECT_FALSE (value_optimized_out_flag (lazy));
  EXPECT_FALSE (value_stack_flag (lazy));
  EXPECT_EQ (*value_regnum_ref (lazy), -1);
  EXPECT_EQ (value_lval_const (lazy), not_lval);
  EXPECT_EQ (value_type (lazy), int32);
  EXPECT_EQ (value_enclosing_type_of (lazy), int32);
  EXPECT_EQ (value_chain_mark (), lazy);

  struct value *v = value_new (int32);
  EXPECT_FALSE (value_lazy (v));
  const kez_byte *c = value_contents_all_raw_ptr (v);
  EXPECT_EQ (std::vector<kez_byte> (c, c + 4), std::vector<kez_byte> (4, 0));
  EXPECT_EQ (value_next_of (v), lazy);

  /* Freeing back to the head frees nothing; releasing with the head as
     mark returns nothing.  */
  struct value *head = value_chain_mark ();
  value_free_back_to_mark (head);
  EXPECT_EQ (value_chain_mark (), v);
  EXPECT_EQ (values_release_after_mark (head), nullptr);

  /* Values made after a mark are released as one list, newest first.  */
  struct value *a = value_new (int32);
  struct value *b = value_new (int32);
  struct value *list = values_release_after_mark (head);
  EXPECT_EQ (list, b);
  EXPECT_EQ (value_next_of (b), a);
  EXPECT_EQ (value_next_of (a), nullptr);
  EXPECT_EQ (value_chain_mark (), v);
  /* Released values gain a reference instead of leaving the chain.  */
  value_release_or_add_ref (a);
  value_free (a);
  value_free (a);
  value_free (b);
}

TEST_F (ValueTest, ComputedContentsAreFetchedOnceAndClosuresFreed)
{
  struct value *v
    = value_new_computed (int32, &counted_ops, (void *) (uintptr_t) 0x5a);
  EXPECT_TRUE (value_lazy (v));
  EXPECT_EQ (computed_reads, 0);
  const kez_byte *c = value_contents_for_display (v);
  EXPECT_EQ (c[0], 0x5a);
  value_contents_fetched (v);
  value_contents_available (v);
  EXPECT_FALSE (value_optimized_out (v));
  EXPECT_EQ (computed_reads, 1);

  /* A copy of a fetched value copies the contents without reading.  */
  struct value *copy = value_duplicate (v);
  EXPECT_FALSE (value_lazy (copy));
  EXPECT_EQ (value_contents_for_display (copy)[3], 0x5a);
  EXPECT_EQ (computed_reads, 1);
  EXPECT_FALSE (value_stack_flag (copy));

  /* A component holds a counted reference on its parent: dropping the
     parent's own reference does not free it.  */
  struct value *parent = value_new_computed (int32, &counted_ops, nullptr);
  value_detach_from_chain (parent);
  struct value *child = value_new_lazy (int32);
  value_set_parent (child, parent);
  value_free (parent);
  EXPECT_EQ (computed_frees, 0);
  value_free_back_to_mark (mark);
  /* V, its copy (the closure word is shared) and the parent.  */
  EXPECT_EQ (computed_frees, 3);
}

/* Bits set in EXPECTED are those that must read as unavailable.  */
void
expect_unavailable_bits (struct value *v, const std::set<int> &expected,
			 int nbits)
{
  for (int bit = 0; bit < nbits; bit++)
    EXPECT_EQ (value_bits_available (v, bit, 1), expected.count (bit) == 0)
      << "bit " << bit;
}

std::set<int>
bits (std::initializer_list<std::pair<int, int>> ranges)
{
  std::set<int> s;
  for (auto &r : ranges)
    for (int i = r.first; i < r.first + r.second; i++)
      s.insert (i);
  return s;
}

struct marking_case
{
  const char *what;
  std::vector<std::pair<int, int>> marks;
  std::set<int> unavailable;
  bool wholly;
};

TEST_F (ValueTest, UnavailableRangesMerge)
{
  const marking_case cases[] = {
    { "adjacent", { { 0, 8 }, { 8, 8 } }, bits ({ { 0, 16 } }), false },
    { "gap", { { 0, 8 }, { 9, 7 } }, bits ({ { 0, 8 }, { 9, 7 } }), false },
    { "over several",
      { { 0, 5 }, { 10, 3 }, { 30, 2 }, { 4, 17 } },
      bits ({ { 0, 21 }, { 30, 2 } }),
      false },
    { "reverse order",
      { { 20, 4 }, { 10, 4 }, { 0, 4 } },
      bits ({ { 0, 4 }, { 10, 4 }, { 20, 4 } }),
      false },
    { "everything", { { 0, 20 }, { 16, 16 } }, bits ({ { 0, 32 } }), true },
    { "all but the last bit", { { 0, 31 } }, bits ({ { 0, 31 } }), false },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.what);
      struct value *v = value_new (int32);
      for (auto &m : c.marks)
	value_mark_bits_unavailable (v, m.first, m.second);
      expect_unavailable_bits (v, c.unavailable, 40);
      EXPECT_EQ ((bool) value_wholly_unavailable (v), c.wholly);
      EXPECT_FALSE (value_fully_available (v));
      /* A copy has the same ranges.  */
      expect_unavailable_bits (value_duplicate (v), c.unavailable, 40);
    }

  struct value *v = value_new (int32);
  value_mark_bits_unavailable (v, 8, 8);
  EXPECT_TRUE (value_bits_available (v, 3, 0));
  EXPECT_TRUE (value_bits_available (v, 16, 8));
  EXPECT_TRUE (value_bits_available (v, 0, 8));
  EXPECT_FALSE (value_bits_available (v, 15, 2));
  EXPECT_TRUE (value_bytes_available (v, 2, 2));
  EXPECT_FALSE (value_bytes_available (v, 0, 2));
  EXPECT_TRUE (value_fully_available (value_new (int32)));
}

TEST_F (ValueTest, CheckedContentsRaiseTheirErrors)
{
  struct value *v = value_new (int32);
  value_mark_bytes_unavailable (v, 1, 1);
  std::string message;
  struct exception_record rec
    = test_run_caught ([&] () { value_contents_available (v); }, &message);
  EXPECT_EQ (rec.error, ERR_NOT_AVAILABLE);
  EXPECT_EQ (message, "value is not available");
  EXPECT_NE (value_contents_for_display (v), nullptr);

  struct value *o = value_new_optimized_out (int32);
  rec = test_run_caught ([&] () { value_contents_fetched (o); }, &message);
  EXPECT_EQ (rec.error, ERR_OPTIMIZED_OUT);
  EXPECT_EQ (message, "value has been optimized out");
  EXPECT_TRUE (value_optimized_out (o));
  EXPECT_TRUE (value_wholly_optimized_out (o));
  EXPECT_FALSE (value_bits_are_valid (o, 0, 8));

  struct value *r = value_new (int32);
  value_set_optimized_out (r, 1);
  *value_lval_ref (r) = lval_register;
  test_run_caught ([&] () { value_contents_fetched (r); }, &message);
  EXPECT_EQ (message, "register has not been saved in frame");
}

TEST_F (ValueTest, BitComparison)
{
  /* Bits 3..5 of byte 0 against bits 3..5 of byte 1.  */
  const kez_byte a[] = { 0xe3 /* 111 000 11 */, 0x00 };
  const kez_byte b[] = { 0xff, 0x1c /* 000 111 00 */ };
  const kez_byte c[] = { 0xff, 0xe3 };
  EXPECT_NE (memcmp_with_bit_offsets (a, 3, b, 11, 3), 0);
  EXPECT_EQ (memcmp_with_bit_offsets (a, 3, c, 11, 3), 0);
  EXPECT_EQ (memcmp_with_bit_offsets (a, 0, c, 8, 16 - 8), 0);
  EXPECT_EQ (memcmp_with_bit_offsets (a, 0, b, 0, 0), 0);
  const kez_byte d[] = { 0x12, 0x34, 0x56, 0x78 };
  const kez_byte e[] = { 0x12, 0x34, 0x56, 0x7f };
  EXPECT_EQ (memcmp_with_bit_offsets (d, 2, e, 2, 27), 0);
  EXPECT_NE (memcmp_with_bit_offsets (d, 2, e, 2, 30), 0);

  /* Unavailable bytes are skipped when both sides have them in the same
     place, and unequal when the places differ.  */
  struct type *t = bytes_type (4);
  struct value *v1 = value_new (t);
  struct value *v2 = value_new (t);
  memcpy (value_contents_raw_ptr (v1), "\1\2\3\4", 4);
  memcpy (value_contents_raw_ptr (v2), "\1\x7f\3\4", 4);
  value_mark_bytes_unavailable (v1, 1, 1);
  value_mark_bytes_unavailable (v2, 1, 1);
  EXPECT_TRUE (value_available_bytes_eq (v1, 0, v2, 0, 4));
  struct value *v3 = value_new (t);
  memcpy (value_contents_raw_ptr (v3), "\1\2\3\4", 4);
  value_mark_bytes_unavailable (v3, 2, 1);
  EXPECT_FALSE (value_available_bytes_eq (v1, 0, v3, 0, 4));
  EXPECT_TRUE (value_available_bytes_eq (v1, 3, v3, 3, 1));
  EXPECT_FALSE (value_available_bytes_eq (v1, 2, v3, 2, 1));
  EXPECT_TRUE (value_available_bytes_eq (v1, 1, v3, 2, 1));
}

TEST_F (ValueTest, SameContentsNeedTheSameKindOfType)
{
  /* Four bytes that read as an int and as an array of four bytes.  */
  struct value *i1 = value_new (int32);
  struct value *i2 = value_new (int32);
  struct value *arr = value_new (bytes_type (4));
  struct value *i3 = value_new (int32);
  struct value *wide = value_new (bytes_type (8));
  memcpy (value_contents_raw_ptr (i1), "\1\2\3\4", 4);
  memcpy (value_contents_raw_ptr (i2), "\1\2\3\4", 4);
  memcpy (value_contents_raw_ptr (arr), "\1\2\3\4", 4);
  memcpy (value_contents_raw_ptr (i3), "\1\2\3\5", 4);
  memcpy (value_contents_raw_ptr (wide), "\1\2\3\4\0\0\0\0", 8);
  const struct
  {
    struct value *a, *b;
    int same;
  } cases[] = {
    { i1, i2, 1 },  { i1, i3, 0 },   { i1, arr, 0 },
    { arr, i1, 0 }, { i1, wide, 0 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (value_contents_same (c.a, c.b) != 0, c.same != 0);
}

TEST_F (ValueTest, CopyingContentsCarriesUnavailability)
{
  struct type *t = bytes_type (8);
  struct value *src = value_new (t);
  memcpy (value_contents_raw_ptr (src), "abcdefgh", 8);
  value_mark_bits_unavailable (src, 12, 16);
  struct value *dst = value_new (t);
  value_contents_copy_raw (dst, 4, src, 1, 4);
  EXPECT_EQ (memcmp (value_contents_for_display (dst) + 4, "bcde", 4), 0);
  /* Source bits 12..27 of the copied 8..39 land at 36..51.  */
  expect_unavailable_bits (dst, bits ({ { 36, 16 } }), 64);

  /* Enclosing types only grow the contents, keeping them.  */
  struct value *small = value_new (bytes_type (2));
  memcpy (value_contents_raw_ptr (small), "xy", 2);
  value_set_enclosing_type (small, t);
  EXPECT_EQ (memcmp (value_contents_for_display (small), "xy\0\0\0\0\0\0", 8),
	     0);
}

TEST_F (ValueTest, LocationsOfComponents)
{
  struct value *whole = value_new_lazy (int32);
  *value_lval_ref (whole) = lval_memory;
  set_value_address (whole, 0x1000);
  value_set_offset (whole, 4);
  EXPECT_EQ (value_location_address (whole), 0x1004u);
  EXPECT_EQ (value_raw_location (whole), 0x1000u);

  struct value *part = value_new_lazy (int32);
  set_value_component_location (part, whole);
  value_set_parent (part, whole);
  value_set_offset (part, 2);
  EXPECT_EQ (value_lval_const (part), lval_memory);
  EXPECT_EQ (value_location_address (part), 0x1006u);

  struct value *var = value_new (int32);
  *value_lval_ref (var) = lval_internalvar;
  struct value *piece = value_new (int32);
  set_value_component_location (piece, var);
  EXPECT_EQ (value_lval_const (piece), lval_internalvar_component);
  EXPECT_EQ (value_location_address (piece), 0u);

  struct value *z = value_zero_of_type (int32, lval_computed);
  EXPECT_EQ (value_lval_const (z), not_lval);
}

TEST_F (ValueTest, UnreadableMemoryLeavesTheValueLazy)
{
  struct value *v = value_at_address_lazy (int32, 0x1000);
  EXPECT_EQ (value_lval_const (v), lval_memory);
  EXPECT_TRUE (value_lazy (v));
  struct exception_record rec
    = test_run_caught ([&] () { value_fetch_lazy (v); });
  EXPECT_LT (rec.reason, 0);
  EXPECT_TRUE (value_lazy (v));

  struct type *void_type
    = arch_type_new (fake_arch, TYPE_CODE_VOID, 1, "void");
  std::string message;
  test_run_caught ([&] () { value_at_address_lazy (void_type, 0); }, &message);
  EXPECT_EQ (message, "Attempt to dereference a generic pointer.");
}

TEST_F (ValueTest, GiganticTypesAreOrdinaryErrors)
{
  struct type *huge = arch_type_new (fake_arch, TYPE_CODE_STRUCT, 0, "huge");
  huge->length = 3u << 30;
  std::string message;
  struct exception_record rec
    = test_run_caught ([&] () { value_new (huge); }, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "Value of 3221225472 bytes is too large.");
  struct value *lazy = value_new_lazy (huge);
  EXPECT_TRUE (value_lazy (lazy));
  struct value *small = value_new (int32);
  test_run_caught ([&] () { value_set_enclosing_type (small, huge); },
		   &message);
  EXPECT_EQ (message, "Value of 3221225472 bytes is too large.");
}

struct double_case
{
  double d;
  LONGEST expected;
};

TEST_F (ValueTest, DoublesOutsideTheIntegerRangeConvertToTheHardwareValue)
{
  const double_case cases[] = {
    { -2.7, -2 },
    { 2.7, 2 },
    { 1e30, INT64_MIN },
    { -1e30, INT64_MIN },
    { 9223372036854775808.0, INT64_MIN },
    { -9223372036854775808.0, INT64_MIN },
    { 9223372036854774784.0, 9223372036854774784LL },
    { NAN, INT64_MIN },
    { INFINITY, INT64_MIN },
  };
  for (const auto &c : cases)
    EXPECT_EQ (double_to_longest (c.d), c.expected) << c.d;
}

} // namespace
