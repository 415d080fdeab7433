/* Operations on values over a real architecture vector (the tests' small
   architecture): casts, assignment through computed locations, aggregates
   made by the debugger, taking addresses and dereferencing, and the
   argument checks of the dynamic cast.  */
#include "value-arch-fixture.h"
#include "test-support.h"
#include "keztypes.h"
#include "value.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace
{

TEST_F (ValueArchTest, Casts)
{
  const struct builtin_type *t = bt ();
  struct value *big = value_from_integer (t->int_type, 300);
  EXPECT_EQ (value_to_long (value_cast (t->char_type, big)), 44);
  EXPECT_EQ (value_to_long (
	       value_cast (t->bool_type, value_from_integer (t->int_type, 2))),
	     1);
  EXPECT_DOUBLE_EQ (value_to_double (value_cast (t->double_type, big)), 300.0);
  EXPECT_EQ (value_to_long (value_cast (
	       t->int_type, value_from_float (t->double_type, -7.9))),
	     -7);

  // 4294967296 is 2^32, one more than four bytes can hold. The cast to a pointer still goes
  // through and reports the loss as a warning, which is why the test looks at the collected stderr
  // text and not for an error.
  value_cast (t->data_pointer_type,
	      value_from_integer (t->long_long_type, 4294967296LL));
  EXPECT_NE (test_stderr_take ().find ("value truncated"), std::string::npos);

  /* An int array without upper bound takes its length from the value.  */
  struct dynamic_prop low = {}, high = {};
  // The zeroed low bound becomes the constant 0, while high keeps its zeroed kind and so gives no
  // constant upper bound. The cast has to work out the element count itself.
  low.kind = BOUND_CONST;
  struct type *open = array_type_create (
    nullptr, t->int_type,
    range_type_create_with_bounds (nullptr, t->int_type, &low, &high));
  // The name refers to the size, since the number held is 1: a long long has 8 bytes, and 8 / 4
  // makes two int elements.
  struct value *eight = value_from_integer (t->long_long_type, 1);
  struct value *as_array = value_cast (open, eight);
  LONGEST lo, hi;
  ASSERT_TRUE (array_type_bounds (value_type (as_array), &lo, &hi));
  EXPECT_EQ (hi - lo + 1, 2);
  struct type *six = arch_composite_type (le, "six", TYPE_CODE_STRUCT);
  // Six bytes divided by 4-byte elements gives one element with two bytes left over. The cast
  // drops the remainder and warns, but does not fail.
  six->length = 6;
  struct value *as_one = value_cast (open, value_new (six));
  ASSERT_TRUE (array_type_bounds (value_type (as_one), &lo, &hi));
  EXPECT_EQ (hi - lo + 1, 1);
  EXPECT_NE (test_stderr_take ().find ("array element type size does not "
				       "divide object size in cast"),
	     std::string::npos);

  /* A cast to a longer type re-reads a memory value and refuses others.  */
  struct type *eight_bytes = arch_composite_type (le, "e", TYPE_CODE_STRUCT);
  eight_bytes->length = 8;
  // The int covers 4 bytes and the target 8, so the missing bytes must come from memory. The
  // result is a new lazy value at the same address 0x2000 with the longer type, and nothing is
  // fetched yet.
  struct value *mem = value_at_address_lazy (t->int_type, 0x2000);
  struct value *wide = value_cast (eight_bytes, mem);
  EXPECT_TRUE (value_lazy (wide));
  EXPECT_EQ (value_location_address (wide), 0x2000u);
  EXPECT_EQ (TYPE_LENGTH (value_type (wide)), 8u);
  // This value has contents but is relabelled as living in a register, where no neighbouring bytes
  // can be fetched to grow from 4 to 6. The cast therefore raises an error.
  struct value *reg = value_from_integer (t->int_type, 1);
  *value_lval_ref (reg) = lval_register;
  EXPECT_EQ (error_of ([&] () { value_cast (six, reg); }), "Invalid cast.");
  EXPECT_EQ (value_lval_const (value_cast (t->void_type, big)), not_lval);
}

/* A computed location over a host buffer, for assignments.  */
kez_byte computed_store[8];

// Read callback of store_ops: fills the contents of V from computed_store, starting at the value's
// own offset. Offset plus type length must stay within the 8 bytes of the buffer.
void
store_read (struct value *v)
{
  memcpy (value_contents_raw_ptr (v), computed_store + value_offset (v),
	  check_typedef (value_type (v))->length);
}

// Write callback of store_ops, reached through value_assign. It changes the host buffer and leaves
// the contents of TOVAL alone, so tests can check computed_store directly.
void
store_write (struct value *toval, struct value *fromval)
{
  // A nonzero bit size marks a bitfield. Its bits must be merged into the bytes already stored,
  // because the plain copy below would overwrite the neighbouring bits as well.
  if (value_bitsize_of (toval) != 0)
    {
      struct value *parent = value_parent_of (toval);
      bitfield_store (value_type (toval),
		      computed_store + value_offset (toval),
		      value_to_long (fromval), value_bitpos_of (toval),
		      value_bitsize_of (toval));
      (void) parent;
      return;
    }
  // The length is that of the target, so FROMVAL must already have been converted to a type at
  // least as long. In the test below the double 41.9 arrives here as the int 41.
  memcpy (computed_store + value_offset (toval),
	  value_contents_available (fromval),
	  check_typedef (value_type (toval))->length);
}

// Only reading and writing are supplied; the other seven callbacks stay null, so values made with
// this table must not be put to uses that need them.
const struct computed_location_ops store_ops = {
  store_read, store_write, nullptr, nullptr, nullptr,
  nullptr,    nullptr,	   nullptr, nullptr,
};

TEST_F (ValueArchTest, AssignmentThroughComputedLocations)
{
  const struct builtin_type *t = bt ();
  // The buffer is shared by the callbacks and outlives a single test, so it is cleared before use.
  memset (computed_store, 0, sizeof computed_store);
  struct value *target = value_new_computed (t->int_type, &store_ops, nullptr);
  struct value *result
    = value_assign (target, value_from_float (t->double_type, 41.9));
  EXPECT_EQ (value_to_long (result), 41);
  EXPECT_FALSE (value_lazy (result));
  EXPECT_EQ (value_lval_const (result), lval_computed);
  EXPECT_EQ (typed_bytes_to_long (t->int_type, computed_store), 41);

  /* A 3-bit signed field given 7 reads back as -1.  */
  struct type *s = bitfield_struct (t->int_type, 4, 3, 4);
  // The struct lies over the same buffer, which still holds 41 from the assignment above. The byte
  // expected at the end depends on that order: 0x29 with bits 4 to 6 cleared is 0x09, and 7
  // shifted left by 4 adds 0x70, giving 0x79.
  struct value *whole = value_new_computed (s, &store_ops, nullptr);
  struct value *field = value_field_at (whole, 0);
  struct value *r = value_assign (field, value_from_integer (t->int_type, 7));
  EXPECT_EQ (value_to_long (r), -1);
  /* Bits 4 to 6 of 41 (0x29) replaced by 7.  */
  EXPECT_EQ (computed_store[0], 0x79);

  struct value *plain = value_from_integer (t->int_type, 1);
  EXPECT_EQ (error_of ([&] () { value_assign (plain, plain); }),
	     "Left operand of assignment is not an lvalue.");
  // The value is still not an lvalue, yet the message changes, which shows that the modifiable
  // check comes before the lvalue check.
  value_set_modifiable (plain, 0);
  EXPECT_EQ (error_of ([&] () { value_assign (plain, plain); }),
	     "Left operand of assignment is not a modifiable lvalue.");
}

TEST_F (ValueArchTest, AggregatesMadeByTheDebugger)
{
  const struct builtin_type *t = bt ();
  struct value *elems[] = { value_from_integer (t->int_type, 1),
			    value_from_integer (t->int_type, 2),
			    value_from_integer (t->int_type, 3) };
  // The bounds are inclusive, so 1 to 3 takes three elements of 4 bytes each, 12 in all.
  struct value *arr = value_array_of (1, 3, elems);
  EXPECT_EQ (TYPE_LENGTH (value_type (arr)), 12u);
  // The arguments are a starting index and a count. The index follows the array's own lower bound
  // of 1, so index 2 is the second element, and two elements take 8 bytes. A count of 0 is
  // accepted, whereas a negative count or a start below the lower bound is an error.
  struct value *slice = value_slice_of (arr, 2, 2);
  EXPECT_EQ (
    typed_bytes_to_long (t->int_type, value_contents_for_display (slice)), 2);
  EXPECT_EQ (TYPE_LENGTH (value_type (slice)), 8u);
  EXPECT_EQ (TYPE_LENGTH (value_type (value_slice_of (arr, 1, 0))), 0u);
  EXPECT_EQ (error_of ([&] () { value_slice_of (arr, 1, -1); }),
	     "slice out of range");
  EXPECT_EQ (error_of ([&] () { value_slice_of (arr, 0, 1); }),
	     "slice out of range");
  EXPECT_EQ (error_of ([&] () { value_slice_of (elems[0], 0, 1); }),
	     "cannot take slice of non-array");
  EXPECT_EQ (error_of ([&] () { value_array_of (2, 1, elems); }),
	     "bad array bounds (2, 1)");

  // An int has 4 bytes and a short 2, so a common element stride is impossible and the array is
  // refused even though both are integers.
  struct value *mixed[] = { elems[0], value_from_integer (t->short_type, 1) };
  EXPECT_EQ (error_of ([&] () { value_array_of (0, 1, mixed); }),
	     "array elements must all be the same size");

  // Every lane must become 1, not just the first; the loop steps 4 bytes at a time, the size of a
  // float.
  struct type *fvec = vector_type_new (t->float_type, 4);
  struct value *ones = value_one (fvec);
  for (int i = 0; i < 4; i++)
    EXPECT_DOUBLE_EQ (
      typed_bytes_to_double (value_contents_for_display (ones) + 4 * i,
			     t->float_type),
      1.0);
  EXPECT_EQ (error_of ([&] () {
	       value_one (arch_composite_type (le, "s", TYPE_CODE_STRUCT));
	     }),
	     "Not a numeric type.");

  // Both parts are converted to the component type of the complex type, so the int 3 is stored as
  // a double. The real part comes first and the imaginary part follows at byte 8.
  struct value *cpx = value_complex_from_parts (
    value_from_integer (t->int_type, 3),
    value_from_float (t->double_type, -0.5), t->double_complex_type);
  const kez_byte *cc = value_contents_for_display (cpx);
  EXPECT_DOUBLE_EQ (typed_bytes_to_double (cc, t->double_type), 3.0);
  EXPECT_DOUBLE_EQ (typed_bytes_to_double (cc + 8, t->double_type), -0.5);

  // The length is passed explicitly and no terminator is added, hence three bytes and a memcmp
  // instead of a string comparison. The string was built by the debugger and has no memory
  // address, so repeating it is refused.
  struct value *str = value_from_char_string ("abc", 3, t->char_type);
  EXPECT_EQ (TYPE_CODE (value_type (str)), TYPE_CODE_STRING);
  EXPECT_EQ (TYPE_LENGTH (value_type (str)), 3u);
  EXPECT_EQ (memcmp (value_contents_for_display (str), "abc", 3), 0);
  EXPECT_EQ (error_of ([&] () { value_repeat_from_memory (str, 2); }),
	     "Only values in memory can be extended with '@'.");
}

TEST_F (ValueArchTest, AddressOfAndDereferenceWithoutReadingMemory)
{
  const struct builtin_type *t = bt ();
  // Taking the address needs the location of a value and not its contents. The value must still be
  // lazy afterwards, or the operation would have caused a needless read of the target.
  struct value *mem = value_at_address_lazy (t->int_type, 0x3000);
  struct value *ptr = value_address_of (mem);
  EXPECT_EQ (TYPE_CODE (value_type (ptr)), TYPE_CODE_PTR);
  EXPECT_EQ (TYPE_TARGET_TYPE (value_type (ptr)), t->int_type);
  EXPECT_EQ (value_to_address (ptr), 0x3000u);
  EXPECT_TRUE (value_lazy (mem));

  // Dereferencing goes the other way and builds a lazy memory value at the address held by the
  // pointer, again without a fetch.
  struct value *back = value_dereference (ptr);
  EXPECT_TRUE (value_lazy (back));
  EXPECT_EQ (value_lval_const (back), lval_memory);
  EXPECT_EQ (value_location_address (back), 0x3000u);
  EXPECT_EQ (value_type (back), t->int_type);

  struct value *ref = value_make_reference (mem);
  EXPECT_EQ (TYPE_CODE (value_type (ref)), TYPE_CODE_REF);
  struct value *through = value_deref_reference (ref);
  EXPECT_EQ (value_location_address (through), 0x3000u);
  EXPECT_EQ (value_type (through), t->int_type);

  std::string message;
  test_run_caught (
    [&] () { value_dereference (value_from_integer (t->int_type, 1)); },
    &message);
  EXPECT_EQ (message, "Attempt to take contents of a non-pointer value.");
  test_run_caught (
    [&] () { value_address_of (value_from_integer (t->int_type, 1)); },
    &message);
  EXPECT_EQ (message, "Attempt to take address of value not located in "
		      "memory.");
  EXPECT_EQ (value_to_long (value_cast (t->int_type, ptr)), 0x3000);
}

TEST_F (ValueArchTest, DynamicCastArgumentChecks)
{
  const struct builtin_type *t = bt ();
  struct type *base = arch_composite_type (le, "Base", TYPE_CODE_STRUCT);
  base->length = 4;
  struct type *derived = arch_composite_type (le, "Derived", TYPE_CODE_STRUCT);
  // The C++ part has to be allocated before n_baseclasses is written on the next line. Base is
  // then added as field 0, matching the count of one base class.
  type_cplus_part_alloc (derived);
  TYPE_CPLUS_SPECIFIC (derived)->n_baseclasses = 1;
  composite_type_append_field (derived, "Base", base);
  struct type *derived_ptr = pointer_type_to (derived);

  /* A null pointer casts to a null pointer without reading memory.  */
  struct value *null_base = value_from_pointer (pointer_type_to (base), 0);
  struct value *r = value_dynamic_cast_to (derived_ptr, null_base);
  EXPECT_EQ (value_type (r), derived_ptr);
  EXPECT_EQ (value_to_address (r), 0u);

  struct value *one = value_from_integer (t->int_type, 1);
  // The operand is a plain int in this and the next check, but the messages complain about the
  // target type, so the target is examined first. Once the target is acceptable, the same int is
  // rejected for its own type.
  EXPECT_EQ (error_of ([&] () { value_dynamic_cast_to (t->int_type, one); }),
	     "Argument to dynamic_cast must be a pointer or reference type");
  EXPECT_EQ (error_of ([&] () {
	       value_dynamic_cast_to (pointer_type_to (t->int_type), one);
	     }),
	     "Argument to dynamic_cast must be pointer to class or `void *'");
  EXPECT_EQ (error_of ([&] () { value_dynamic_cast_to (derived_ptr, one); }),
	     "Argument to dynamic_cast does not have pointer type");
  struct value *int_ptr
    = value_from_pointer (pointer_type_to (t->int_type), 0x10);
  EXPECT_EQ (
    error_of ([&] () { value_dynamic_cast_to (derived_ptr, int_ptr); }),
    "Argument to dynamic_cast does not have pointer to class type");
  // A reference target asks for an operand of class type, where a pointer target asks for a
  // pointer to class, so the same int produces a different message.
  EXPECT_EQ (error_of ([&] () {
	       value_dynamic_cast_to (reference_type_to (derived), one);
	     }),
	     "Argument to dynamic_cast does not have class type");
  EXPECT_EQ (error_of ([&] () { value_reinterpret_as (t->double_type, one); }),
	     "Invalid reinterpret_cast");
  // Int to pointer is an allowed reinterpretation and keeps the number, here 0x44, while int to
  // double above is refused.
  struct value *as_ptr = value_reinterpret_as (
    pointer_type_to (t->int_type), value_from_integer (t->int_type, 0x44));
  EXPECT_EQ (value_to_address (as_ptr), 0x44u);
}

} // namespace
