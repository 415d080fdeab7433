/* Value objects: creation, the chain and its marks, lazy contents through
   computed locations, unavailable ranges, bit comparison, optimized-out
   values, memory values, the double conversion and the narrowing to an
   int; releasing against marks that left the chain; and values on a real
   architecture vector.  */
#include "test-support.h"
#include "keztypes.h"
#include "utils.h"
#include "value.h"
#include "test-arch.h"
#include "dfp.h"
#include "language.h"
#include "ui-file.h"
#include "no-program-fixture.h"
#include "target.h"
#include "value-arch-fixture.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

// Only the address of this byte is used, as an architecture pointer for making types. There is no
// kezarch behind it, so code that reads architecture data through it would run past a single char;
// tests that need byte order or built-in types use ValueArchTest instead.
char fake_arch_storage;
struct kezarch *const fake_arch = (struct kezarch *) &fake_arch_storage;

/* A computed location whose reads and frees are counted; its closure is
   the byte every read fills the contents with.  */
int computed_reads;
int computed_frees;

// The closure pointer is a number in disguise: 0x5a cast to a pointer comes back as the byte 0x5a,
// and a null closure fills with zeros. The length is taken after check_typedef, so a typedef is
// filled to the size of its target type.
void
counted_read (struct value *v)
{
  computed_reads++;
  kez_byte fill = (kez_byte) (uintptr_t) value_computed_closure (v);
  int len = check_typedef (value_type (v))->length;
  memset (value_contents_raw_ptr (v), fill, len);
}

// Nothing is released here, since the closure is a plain number and owns no storage; the count
// alone shows how many values gave theirs up.
void
counted_free (struct value *)
{
  computed_frees++;
}

// The initializers are positional: the read hook comes first and the closure's free hook last,
// with seven unset hooks between them. A change in the order of the struct's members has to be
// followed here.
const struct computed_location_ops counted_ops = {
  counted_read, nullptr, nullptr, nullptr,	nullptr,
  nullptr,	nullptr, nullptr, counted_free,
};

// Fixture for values whose types sit on the fake architecture. Values left on the chain by a test
// go in TearDown, while a value that was released or detached must be freed by the test itself.
class ValueTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    // The mark is taken before the test makes its first value, so TearDown frees what is newer
    // than the mark and leaves older values alone.
    mark = value_chain_mark ();
    // The counters are globals that outlive a single test, so they start again from zero here.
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

  // An array type of N unsigned bytes. The range bounds are inclusive, hence N - 1: for N = 4 the
  // indexes run 0..3 and the length is 4 bytes. N has to be at least 1 for a sensible range.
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
  // The mark is simply the newest value on the chain, so it changes with every value made.
  EXPECT_EQ (value_chain_mark (), lazy);

  struct value *v = value_new (int32);
  EXPECT_FALSE (value_lazy (v));
  const kez_byte *c = value_contents_all_raw_ptr (v);
  EXPECT_EQ (std::vector<kez_byte> (c, c + 4), std::vector<kez_byte> (4, 0));
  // Links run from newer to older values, which is why the later V points at LAZY.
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
  // The mark itself is not part of the released list; V stays behind as the head of the chain.
  EXPECT_EQ (value_chain_mark (), v);
  /* Released values gain a reference instead of leaving the chain.  */
  value_release_or_add_ref (a);
  // The release above left the test owning one reference to A, and the call before this added a
  // second, so A takes two frees. B has just the one reference.
  value_free (a);
  value_free (a);
  value_free (b);
}

TEST_F (ValueTest, ComputedContentsAreFetchedOnceAndClosuresFreed)
{
  struct value *v
    = value_new_computed (int32, &counted_ops, (void *) (uintptr_t) 0x5a);
  EXPECT_TRUE (value_lazy (v));
  // Making the value records the location and closure without calling the read hook; the first
  // request for contents does that.
  EXPECT_EQ (computed_reads, 0);
  const kez_byte *c = value_contents_for_display (v);
  EXPECT_EQ (c[0], 0x5a);
  // These accessors find the contents already fetched, so the read count stays at 1 after all of
  // them.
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
  // Off the chain, PARENT is kept alive by the test's own reference, which the value_free below
  // gives up. Left on the chain, it would still be held there and the check would prove nothing
  // about the child.
  value_detach_from_chain (parent);
  struct value *child = value_new_lazy (int32);
  value_set_parent (child, parent);
  value_free (parent);
  EXPECT_EQ (computed_frees, 0);
  // Freeing CHILD drops the last reference to PARENT, so the parent's closure is freed along with
  // it. TearDown repeats this call with the same mark and finds nothing more to free.
  value_free_back_to_mark (mark);
  /* V, its copy (the closure word is shared) and the parent.  */
  EXPECT_EQ (computed_frees, 3);
}

/* Bits set in EXPECTED are those that must read as unavailable.  */
void
expect_unavailable_bits (struct value *v, const std::set<int> &expected,
			 int nbits)
{
  // Asking for one bit at a time pins a wrong range to the exact bit, where a query over a wider
  // range would merely say that something in it is unavailable.
  for (int bit = 0; bit < nbits; bit++)
    EXPECT_EQ (value_bits_available (v, bit, 1), expected.count (bit) == 0)
      << "bit " << bit;
}

// Pairs are a start and a length, not a start and an end, matching the arguments of
// value_mark_bits_unavailable: { 9, 7 } gives bits 9..15.
std::set<int>
bits (std::initializer_list<std::pair<int, int>> ranges)
{
  std::set<int> s;
  for (auto &r : ranges)
    for (int i = r.first; i < r.first + r.second; i++)
      s.insert (i);
  return s;
}

// One sequence of markings and its result. MARKS holds start and length pairs applied in the order
// given, and WHOLLY tells whether they cover all 32 bits of the int.
struct marking_case
{
  const char *what;
  std::vector<std::pair<int, int>> marks;
  std::set<int> unavailable;
  bool wholly;
};

TEST_F (ValueTest, UnavailableRangesMerge)
{
  // In "over several" the marks first give 0..4, 10..12 and 30..31; then { 4, 17 } covers 4..20,
  // overlapping the first, swallowing the second and stopping short of the third, which leaves
  // 0..20 and 30..31. "gap" keeps bit 8 available between two ranges, and "reverse order" inserts
  // ahead of existing ranges.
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
      // The check runs to bit 39 although the int ends at bit 31, so it also shows that bits past
      // the contents are not reported as unavailable.
      expect_unavailable_bits (v, c.unavailable, 40);
      EXPECT_EQ ((bool) value_wholly_unavailable (v), c.wholly);
      // A single unavailable bit is enough to make a value not fully available, so this holds for
      // every case in the table.
      EXPECT_FALSE (value_fully_available (v));
      /* A copy has the same ranges.  */
      expect_unavailable_bits (value_duplicate (v), c.unavailable, 40);
    }

  struct value *v = value_new (int32);
  // Bits 8..15 are unavailable. The queries probe the edges: 0..7 and 16..23 touch the range
  // without entering it, 15..16 overlaps it by one bit, and a query of zero bits is available.
  value_mark_bits_unavailable (v, 8, 8);
  EXPECT_TRUE (value_bits_available (v, 3, 0));
  EXPECT_TRUE (value_bits_available (v, 16, 8));
  EXPECT_TRUE (value_bits_available (v, 0, 8));
  EXPECT_FALSE (value_bits_available (v, 15, 2));
  // Byte queries become bit queries: bytes 2..3 are bits 16..31, clear of the range, while bytes
  // 0..1 are bits 0..15 and include it.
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
  // The display accessor does not raise for the unavailable byte. Its callers have to check
  // availability themselves before relying on the bytes.
  EXPECT_NE (value_contents_for_display (v), nullptr);

  struct value *o = value_new_optimized_out (int32);
  rec = test_run_caught ([&] () { value_contents_fetched (o); }, &message);
  EXPECT_EQ (rec.error, ERR_OPTIMIZED_OUT);
  EXPECT_EQ (message, "value has been optimized out");
  EXPECT_TRUE (value_optimized_out (o));
  EXPECT_TRUE (value_wholly_optimized_out (o));
  EXPECT_FALSE (value_bits_are_valid (o, 0, 8));

  struct value *r = value_new (int32);
  // An optimized-out value that lives in a register gets a different message, so the lval has to
  // be set before the contents are requested.
  value_set_optimized_out (r, 1);
  *value_lval_ref (r) = lval_register;
  test_run_caught ([&] () { value_contents_fetched (r); }, &message);
  EXPECT_EQ (message, "register has not been saved in frame");
}

TEST_F (ValueTest, BitComparison)
{
  /* Bits 3..5 of byte 0 against bits 3..5 of byte 1.  */
  const kez_byte a[] = { 0xe3 /* 111 000 11 */, 0x00 };
  // Bit 0 is the most significant bit of byte 0, so bit 11 is bit 3 of byte 1. Bits 3..5 are 000
  // in 0xe3 and 111 in 0x1c, which makes A differ from B here and match C.
  const kez_byte b[] = { 0xff, 0x1c /* 000 111 00 */ };
  const kez_byte c[] = { 0xff, 0xe3 };
  EXPECT_NE (memcmp_with_bit_offsets (a, 3, b, 11, 3), 0);
  EXPECT_EQ (memcmp_with_bit_offsets (a, 3, c, 11, 3), 0);
  EXPECT_EQ (memcmp_with_bit_offsets (a, 0, c, 8, 16 - 8), 0);
  // The first bytes differ, 0xe3 against 0xff, but a comparison of zero bits is equal.
  EXPECT_EQ (memcmp_with_bit_offsets (a, 0, b, 0, 0), 0);
  const kez_byte d[] = { 0x12, 0x34, 0x56, 0x78 };
  const kez_byte e[] = { 0x12, 0x34, 0x56, 0x7f };
  // 0x78 and 0x7f differ in their low three bits, which are bits 29..31 of the buffers. 27 bits
  // from bit 2 end at bit 28, just before the difference; 30 bits end at bit 31 and include it.
  EXPECT_EQ (memcmp_with_bit_offsets (d, 2, e, 2, 27), 0);
  EXPECT_NE (memcmp_with_bit_offsets (d, 2, e, 2, 30), 0);

  /* Unavailable bytes are skipped when both sides have them in the same
     place, and unequal when the places differ.  */
  struct type *t = bytes_type (4);
  struct value *v1 = value_new (t);
  struct value *v2 = value_new (t);
  // Byte 1 differs between V1 and V2 (2 against 0x7f). It is about to be marked unavailable in
  // both, so the difference must not count.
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
  // Byte 2 is available in V1 and unavailable in V3, so the two are unequal although both hold a
  // 3.
  EXPECT_FALSE (value_available_bytes_eq (v1, 2, v3, 2, 1));
  // What matters is the place within the compared stretch, not within the value: byte 1 of V1 and
  // byte 2 of V3 are both its first byte and both unavailable, so their contents, 2 and 3, are not
  // compared.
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
  // I1 and ARR hold identical bytes, so their rows can fail on the type alone, tried with the
  // arguments both ways round. WIDE starts with the same four bytes but is an array twice as long.
  // The I3 row differs in the last byte.
  const struct
  {
    struct value *a, *b;
    int same;
  } cases[] = {
    { i1, i2, 1 },  { i1, i3, 0 },   { i1, arr, 0 },
    { arr, i1, 0 }, { i1, wide, 0 },
  };
  // The result is an int used as a truth value, so both sides are reduced to zero or nonzero
  // before they are compared.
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
  // The destination and its byte offset come first, then the source and its offset. Moving from
  // byte 1 to byte 4 shifts the contents and the unavailable ranges by 3 bytes, or 24 bits.
  value_contents_copy_raw (dst, 4, src, 1, 4);
  // The bytes are copied even where they are marked unavailable; the ranges travel beside the
  // contents and do not blank them.
  EXPECT_EQ (memcmp (value_contents_for_display (dst) + 4, "bcde", 4), 0);
  /* Source bits 12..27 of the copied 8..39 land at 36..51.  */
  expect_unavailable_bits (dst, bits ({ { 36, 16 } }), 64);

  /* Enclosing types only grow the contents, keeping them.  */
  struct value *small = value_new (bytes_type (2));
  memcpy (value_contents_raw_ptr (small), "xy", 2);
  // The contents grow from 2 bytes to 8: the old two stay at the front and the six new ones read
  // as zero.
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
  // The address is the raw location plus the value's offset, 0x1000 + 4; the raw location stays
  // free of the offset.
  EXPECT_EQ (value_location_address (whole), 0x1004u);
  EXPECT_EQ (value_raw_location (whole), 0x1000u);

  struct value *part = value_new_lazy (int32);
  set_value_component_location (part, whole);
  value_set_parent (part, whole);
  value_set_offset (part, 2);
  EXPECT_EQ (value_lval_const (part), lval_memory);
  // The offset of a component counts from its parent, so the sum is 0x1000 + 4 for WHOLE + 2 for
  // PART.
  EXPECT_EQ (value_location_address (part), 0x1006u);

  struct value *var = value_new (int32);
  *value_lval_ref (var) = lval_internalvar;
  struct value *piece = value_new (int32);
  set_value_component_location (piece, var);
  // A piece of an internal variable gets an lval kind of its own, unlike a piece of memory, which
  // stays lval_memory.
  EXPECT_EQ (value_lval_const (piece), lval_internalvar_component);
  EXPECT_EQ (value_location_address (piece), 0u);

  // A zero value has no computed location behind it, so the requested lval_computed is not kept.
  struct value *z = value_zero_of_type (int32, lval_computed);
  EXPECT_EQ (value_lval_const (z), not_lval);
}

TEST_F (ValueTest, UnreadableMemoryLeavesTheValueLazy)
{
  // Nothing is read at creation; the address matters once the contents are fetched.
  struct value *v = value_at_address_lazy (int32, 0x1000);
  EXPECT_EQ (value_lval_const (v), lval_memory);
  EXPECT_TRUE (value_lazy (v));
  struct exception_record rec
    = test_run_caught ([&] () { value_fetch_lazy (v); });
  EXPECT_LT (rec.reason, 0);
  // A failed fetch must not clear the lazy flag, or the unfilled contents would later pass for
  // real data.
  EXPECT_TRUE (value_lazy (v));

  struct type *void_type
    = arch_type_new (fake_arch, TYPE_CODE_VOID, 1, "void");
  std::string message;
  // A void type is refused when the value is made, before its address is looked at.
  test_run_caught ([&] () { value_at_address_lazy (void_type, 0); }, &message);
  EXPECT_EQ (message, "Attempt to dereference a generic pointer.");
}

TEST_F (ValueTest, GiganticTypesAreOrdinaryErrors)
{
  struct type *huge = arch_type_new (fake_arch, TYPE_CODE_STRUCT, 0, "huge");
  // The unsigned suffix is needed: 3 << 30 is 3221225472, which does not fit a 32-bit signed int.
  huge->length = 3u << 30;
  std::string message;
  struct exception_record rec
    = test_run_caught ([&] () { value_new (huge); }, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "Value of 3221225472 bytes is too large.");
  // A lazy value allocates no contents, so the huge length is accepted here and the size limit
  // would apply on fetching.
  struct value *lazy = value_new_lazy (huge);
  EXPECT_TRUE (value_lazy (lazy));
  struct value *small = value_new (int32);
  // Growing an existing value allocates too, so it runs into the same limit as value_new.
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
  // In-range values are truncated toward zero. 9223372036854775808.0 is 2^63, one more than the
  // largest LONGEST; the nearest double below it is 2^63 - 1024, which converts exactly. -2^63 is
  // in range and equals INT64_MIN, the same result that NaN, infinities and values out of range
  // give.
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

/* Releasing and freeing values against marks that are no longer on the
   chain of values.  */
namespace
{

// Unlike ValueTest, this fixture takes no mark: its test empties the whole chain, so a mark taken
// in SetUp could not be relied on in TearDown.
class ValueChainTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    int32 = arch_integer_type_new (fake_arch, 32, 0, "int");
  }
  /* Whatever is left on the chain goes.  */
  void
  TearDown () override
  {
    // No value matches a null mark, so the walk frees the chain to its end.
    value_free_back_to_mark (nullptr);
  }

  struct type *int32;
};

TEST_F (ValueChainTest, ReleasingAfterAMarkThatLeftTheChain)
{
  /* A value the test owns, off the chain, serves as a stale mark.  */
  struct value *stale = value_new (int32);
  // Detaching leaves the test with the reference, so STALE survives the emptying of the chain on
  // the next line and its pointer stays valid as a mark.
  value_detach_from_chain (stale);
  value_free_back_to_mark (nullptr);
  ASSERT_EQ (value_chain_mark (), nullptr);

  /* On an empty chain there is nothing to release.  */
  EXPECT_EQ (values_release_after_mark (stale), nullptr);
  EXPECT_EQ (value_chain_mark (), nullptr);

  /* Otherwise the whole chain is released, newest first.  */
  struct value *a = value_new (int32);
  struct value *b = value_new (int32);
  // The search for STALE never meets it, so it runs to the end of the chain and takes everything.
  struct value *list = values_release_after_mark (stale);
  EXPECT_EQ (list, b);
  EXPECT_EQ (value_next_of (b), a);
  EXPECT_EQ (value_next_of (a), nullptr);
  EXPECT_EQ (value_chain_mark (), nullptr);

  // Released values belong to the caller, so A and B are freed here along with STALE; TearDown
  // would not find them on the chain.
  value_free (a);
  value_free (b);
  value_free (stale);
}

} // namespace

/* Values on a real architecture vector (the tests' small architecture, in
   both byte orders): conversions between target bytes and host numbers,
   bit-fields and member values.  */
namespace
{

// One number and its target bytes. BIG picks the architecture, WHICH indexes the array of types
// built in the test, and BYTES has the length of the chosen type.
struct bytes_case
{
  const char *what;
  bool big;
  int which; /* 0 int, 1 unsigned int, 2 signed char,
				   3 long long, 4 pointer */
  std::vector<kez_byte> bytes;
  LONGEST expected;
};

TEST_F (ValueArchTest, TargetBytesToIntegersInBothByteOrders)
{
  const bytes_case cases[] = {
    { "int -2 little", false, 0, { 0xfe, 0xff, 0xff, 0xff }, -2 },
    { "int -2 big", true, 0, { 0xff, 0xff, 0xff, 0xfe }, -2 },
    { "unsigned max", false, 1, { 0xff, 0xff, 0xff, 0xff }, 4294967295LL },
    { "signed char", true, 2, { 0x80 }, -128 },
    { "long long big", true, 3, { 0, 0, 0, 1, 0, 0, 0, 2 }, 0x100000002LL },
    { "pointer little", false, 4, { 0x78, 0x56, 0x34, 0x12 }, 0x12345678 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.what);
      const struct builtin_type *t = bt (c.big ? be : le);
      // The order of this array has to match the numbering documented at bytes_case::which.
      struct type *types[]
	= { t->int_type, t->unsigned_int_type, t->signed_char_type,
	    t->long_long_type, t->data_pointer_type };
      struct type *type = types[c.which];
      // The conversion takes no byte order argument; it follows from the type, which belongs to LE
      // or BE. So { 0, 0, 0, 1, 0, 0, 0, 2 } reads as 2^32 + 2 in a big-endian long long.
      EXPECT_EQ (typed_bytes_to_long (type, c.bytes.data ()), c.expected);
      std::vector<kez_byte> back (c.bytes.size ());
      long_to_typed_bytes (back.data (), type, c.expected);
      EXPECT_EQ (back, c.bytes);
      struct value *v = value_from_integer (type, c.expected);
      EXPECT_EQ (value_to_long (v), c.expected);
    }

  // A struct is neither an integer nor a pointer, so both directions must raise an error; the
  // second message also gives the number of the type code.
  struct type *s = arch_composite_type (le, "s", TYPE_CODE_STRUCT);
  kez_byte zero[4] = {};
  EXPECT_EQ (error_of ([&] () { typed_bytes_to_long (s, zero); }),
	     "Value can't be converted to integer.");
  EXPECT_EQ (error_of ([&] () { long_to_typed_bytes (zero, s, 1); }),
	     "Unexpected type (3) encountered for integer constant.");
}

TEST_F (ValueArchTest, FloatingConversions)
{
  const struct builtin_type *t = bt ();
  struct value *d = value_from_float (t->double_type, -2.7);
  EXPECT_EQ (value_to_long (d), -2);
  EXPECT_DOUBLE_EQ (value_to_double (d), -2.7);
  struct value *huge = value_from_float (t->double_type, 1e30);
  EXPECT_EQ (value_to_long (huge), INT64_MIN);
  // 0.5 is a power of two and survives the trip through a float unchanged.
  struct value *f = value_from_float (t->float_type, 0.5);
  EXPECT_DOUBLE_EQ (value_to_double (f), 0.5);
  EXPECT_EQ (error_of ([&] () { value_from_float (t->int_type, 1.0); }),
	     "Unexpected type encountered for floating constant.");

  // In little-endian order the last byte is the highest, so 0x80 there sets bit 63 alone: 2^63
  // when read as unsigned and -2^63 as signed. Both are exact in a double, which allows an exact
  // comparison.
  kez_byte top[8] = { 0, 0, 0, 0, 0, 0, 0, 0x80 };
  int invalid;
  EXPECT_EQ (typed_bytes_as_double (t->unsigned_long_long_type, top, &invalid),
	     9223372036854775808.0);
  EXPECT_EQ (typed_bytes_as_double (t->long_long_type, top, &invalid),
	     -9223372036854775808.0);
  EXPECT_EQ (invalid, 0);

  kez_byte dec[8];
  // The decimal is encoded little-endian because the type used below comes from LE.
  decimal_from_text (dec, 8, BFD_ENDIAN_LITTLE, "-12.75");
  struct value *dv = value_from_decimal_bytes (t->decimal64_type, dec);
  // The conversion to an integer drops the fraction, as it does for binary floating point: -12.75
  // becomes -12.
  EXPECT_EQ (value_to_long (dv), -12);
  EXPECT_DOUBLE_EQ (value_to_double (dv), -12.75);
}

// A value stored in a bit-field and what comes back. STORED and READ_BACK differ when the field is
// signed and its top bit is set, or when the value has too many bits.
struct bitfield_case
{
  const char *what;
  bool is_unsigned;
  int bitpos;
  int bitsize;
  LONGEST stored;
  LONGEST read_back;
  bool warns;
};

TEST_F (ValueArchTest, BitFieldStoreAndExtractRoundTrips)
{
  // 5 is 0b101, which a signed 3-bit field reads as 5 - 8 = -3 and an unsigned one as 5. 16 is
  // 0b10000, so 4 bits keep 0 and a warning is given. -1 fits a signed 4-bit field. Seven bits
  // from bit 6 cover 6..12 and so cross from one byte into the next.
  const bitfield_case cases[] = {
    { "3-bit signed 0b101", false, 2, 3, 5, -3, false },
    { "3-bit unsigned 0b101", true, 2, 3, 5, 5, false },
    { "-1 into 4 bits", false, 9, 4, -1, -1, false },
    { "16 into 4 bits", true, 9, 4, 16, 0, true },
    { "across bytes", true, 6, 7, 0x55, 0x55, false },
    { "whole word", false, 0, 32, -123456, -123456, false },
    { "top bits", true, 27, 5, 31, 31, false },
  };
  for (struct kezarch *arch : { le, be })
    for (const auto &c : cases)
      {
	SCOPED_TRACE (std::string (c.what)
		      + (arch == be ? " big-endian" : " little-endian"));
	const struct builtin_type *t = builtin_type (arch);
	struct type *ft = c.is_unsigned ? t->unsigned_int_type : t->int_type;
	kez_byte buf[4];
	// The fill pattern mixes ones and zeros, so a store that wrongly sets or clears neighbouring
	// bits can show up against BEFORE.
	memset (buf, 0xa5, sizeof buf);
	kez_byte before[4];
	memcpy (before, buf, 4);
	bitfield_store (ft, buf, c.stored, c.bitpos, c.bitsize);
	std::string err = test_stderr_take ();
	EXPECT_EQ (err.find ("Value does not fit in") != std::string::npos,
		   c.warns)
	  << err;
	struct value *holder = value_from_bytes (ft, buf);
	LONGEST got;
	// GOT is uninitialized until the extraction succeeds, so a failure has to stop the test before
	// the comparison below.
	ASSERT_TRUE (unpack_value_bits_as_long (ft, buf, 0, c.bitpos,
						c.bitsize, holder, &got));
	EXPECT_EQ (got, c.read_back);
	/* The bits around the field are untouched.  */
	for (int bit = 0; bit < 32; bit++)
	  {
	    if (bit >= c.bitpos && bit < c.bitpos + c.bitsize)
	      continue;
	    LONGEST a, b;
	    struct type *u1 = t->unsigned_char_type;
	    // Each neighbouring bit is read as a 1-bit unsigned char field. BIT goes up to 31 although
	    // the type has 8 bits, so the position may lie beyond the first byte of the buffer.
	    unpack_value_bits_as_long (u1, before, 0, bit, 1, holder, &a);
	    unpack_value_bits_as_long (u1, buf, 0, bit, 1, holder, &b);
	    EXPECT_EQ (a, b) << "bit " << bit;
	  }
      }

  /* Unavailable bits fail the extraction.  */
  const struct builtin_type *t = bt ();
  struct value *v = value_new (t->int_type);
  // Bits 4..5 are unavailable. The field at 3..5 overlaps them and fails; the field at 6..8 starts
  // right after them and can be read.
  value_mark_bits_unavailable (v, 4, 2);
  LONGEST got;
  EXPECT_FALSE (unpack_value_bits_as_long (
    t->int_type, value_contents_for_display (v), 0, 3, 3, v, &got));
  EXPECT_TRUE (unpack_value_bits_as_long (
    t->int_type, value_contents_for_display (v), 0, 6, 3, v, &got));
}

TEST_F (ValueArchTest, BitFieldMembers)
{
  const struct builtin_type *t = bt ();
  // The field covers bits 14..18, lying across bytes 1 and 2 but inside the first 4-byte word.
  struct type *s = bitfield_struct (t->unsigned_int_type, 14, 5, 4);
  struct value *v = value_new (s);
  kez_byte *c = value_contents_raw_ptr (v);
  bitfield_store (t->unsigned_int_type, c, 21, 14, 5);
  // The field fits the word at offset 0, so its bit position stays 14 and its offset 0. Its value
  // is not lazy because V already has its contents.
  struct value *f = value_field_at (v, 0);
  EXPECT_EQ (value_bitpos_of (f), 14);
  EXPECT_EQ (value_offset (f), 0);
  EXPECT_EQ (value_bitsize_of (f), 5);
  EXPECT_FALSE (value_lazy (f));
  EXPECT_EQ (value_to_long (f), 21);
  EXPECT_EQ (field_bits_to_long (s, c, 0), 21);

  // Bits 30..34 cross the end of the first 4-byte word, so no aligned unsigned int holds the whole
  // field. The member value starts at byte 3 instead, with bit position 6: 3 * 8 + 6 = 30. The
  // struct is 8 bytes long to leave room for this.
  struct type *crossing = bitfield_struct (t->unsigned_int_type, 30, 5, 8);
  struct value *w = value_new (crossing);
  bitfield_store (t->unsigned_int_type, value_contents_raw_ptr (w), 17, 30, 5);
  struct value *g = value_field_at (w, 0);
  EXPECT_EQ (value_bitpos_of (g), 6);
  EXPECT_EQ (value_offset (g), 3);
  EXPECT_EQ (value_to_long (g), 17);

  struct value *o = value_new_optimized_out (s);
  EXPECT_TRUE (value_optimized_out_flag (value_field_at (o, 0)));

  struct value *u = value_new (s);
  // Bytes 1..2 are bits 8..23 and contain the whole field at 14..18, so the field is wholly
  // unavailable although bytes 0 and 3 of the struct can be read.
  value_mark_bytes_unavailable (u, 1, 2);
  struct value *bf
    = value_from_bitfield (s, 0, value_contents_for_display (u), 0, u);
  EXPECT_TRUE (value_wholly_unavailable (bf));
}

TEST_F (ValueArchTest, PlainMembersOfLazyAndFetchedValues)
{
  const struct builtin_type *t = bt ();
  struct type *s = arch_composite_type (le, "pair", TYPE_CODE_STRUCT);
  composite_type_append_field (s, "a", t->short_type);
  composite_type_append_field (s, "b", t->int_type);
  struct value *v = value_new (s);
  // On this architecture B follows the 2-byte short directly, at offset 2, with no padding.
  long_to_typed_bytes (value_contents_raw_ptr (v) + 2, t->int_type, 77);
  value_mark_bytes_unavailable (v, 0, 1);
  struct value *b = value_field_at (v, 1);
  // The unavailable byte 0 belongs to A, so B still converts without an error, while A carries the
  // range with it.
  EXPECT_EQ (value_to_long (b), 77);
  EXPECT_EQ (value_offset (b), 2);
  struct value *a = value_field_at (v, 0);
  EXPECT_FALSE (value_bytes_available (a, 0, 1));

  struct value *lazy = value_at_address_lazy (s, 0x4000);
  // The struct sits 8 bytes into its location, so B is at 8 + 2 = 10.
  value_set_offset (lazy, 8);
  struct value *lb = value_field_at (lazy, 1);
  // A member of a lazy value stays lazy itself, so picking B reads nothing from address 0x4000.
  EXPECT_TRUE (value_lazy (lb));
  EXPECT_EQ (value_lval_const (lb), lval_memory);
  EXPECT_EQ (value_offset (lb), 10);
}

} // namespace

namespace
{

TEST_F (NoProgramTest, NarrowingAndTransferStatusNames)
{
  EXPECT_EQ (long_to_int_checked (INT32_MAX), INT32_MAX);
  EXPECT_EQ (long_to_int_checked (INT32_MIN), INT32_MIN);
  // The casts come before the arithmetic, which would otherwise overflow an int. The low 32 bits
  // of INT64_MIN are zero, so a plain cut to an int would turn it into a harmless-looking 0.
  for (LONGEST outside : { (LONGEST) INT32_MAX + 1, (LONGEST) INT32_MIN - 1,
			   (LONGEST) INT64_MIN })
    EXPECT_EQ (error_of ([=] () { long_to_int_checked (outside); }),
	       "Value out of range.")
      << outside;

  EXPECT_STREQ (target_xfer_status_name (TARGET_XFER_E_IO),
		"TARGET_XFER_E_IO");
  EXPECT_STREQ (target_xfer_status_name (TARGET_XFER_UNAVAILABLE),
		"TARGET_XFER_UNAVAILABLE");
  // The success status has no name in the table of names, so it gets the fallback text.
  EXPECT_STREQ (target_xfer_status_name (TARGET_XFER_OK), "<unknown>");
}

} // namespace
