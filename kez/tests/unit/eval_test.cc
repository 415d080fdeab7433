/* Evaluation of calls, aggregates and the operators the C grammar does
   not write, on element vectors built by hand over the test architecture:
   struct, array and set aggregates, labelled array elements, complex
   constructors, slices, multiple subscripts, Fortran argument lists,
   Objective-C messages to nil, template instances, member pointers and
   calls of convenience functions.  */
#include "test-arch.h"
#include "test-support.h"

#include "expression.h"
#include "keztypes.h"
#include "language.h"
#include "top.h"
#include "utils.h"
#include "value.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

/* Writes an expression in postfix order, as a grammar does.  */
struct Builder
{
  struct parser_state ps;

  // The state takes current_language at this moment, so the language must be selected before a
  // builder is made.
  explicit Builder (struct kezarch *arch)
  {
    parser_state_init (&ps, 10, current_language, arch);
  }

  // Writes a bare opcode, which applies to the operands written before it.
  Builder &
  op (enum exp_opcode o)
  {
    expout_write_opcode (&ps, o);
    return *this;
  }
  // The opcode stands on both sides of the number, so the group can be recognised from either end.
  // N is the operator's own operand, such as an argument count.
  Builder &
  group (enum exp_opcode o, LONGEST n)
  {
    expout_write_opcode (&ps, o);
    expout_write_long (&ps, n);
    expout_write_opcode (&ps, o);
    return *this;
  }
  Builder &
  num (struct type *type, LONGEST n)
  {
    expout_write_opcode (&ps, OP_LONG);
    expout_write_type (&ps, type);
    expout_write_long (&ps, n);
    expout_write_opcode (&ps, OP_LONG);
    return *this;
  }
  // The variable is created if it does not exist. The expression refers to the variable itself, so
  // its value can be set separately with set_internalvar.
  Builder &
  var (const char *name)
  {
    expout_write_opcode (&ps, OP_INTERNALVAR);
    expout_write_internalvar (&ps, internalvar_lookup_or_create (name));
    expout_write_opcode (&ps, OP_INTERNALVAR);
    return *this;
  }
  Builder &
  cast (struct type *type)
  {
    expout_write_opcode (&ps, UNOP_CAST);
    expout_write_type (&ps, type);
    expout_write_opcode (&ps, UNOP_CAST);
    return *this;
  }
  // Collects the high - low + 1 elements written before it: array (0, 2) takes three. A label and
  // its value together count as one element.
  Builder &
  array (LONGEST low, LONGEST high)
  {
    expout_write_opcode (&ps, OP_ARRAY);
    expout_write_long (&ps, low);
    expout_write_long (&ps, high);
    expout_write_opcode (&ps, OP_ARRAY);
    return *this;
  }
  // KIND tells which bounds were written before it. In the tests below, 3 goes with both bounds
  // and 1 with the high bound alone.
  Builder &
  range (LONGEST kind)
  {
    return group (OP_F90_RANGE, kind);
  }
  Builder &
  typed (enum exp_opcode o, struct type *type)
  {
    expout_write_opcode (&ps, o);
    expout_write_type (&ps, type);
    expout_write_opcode (&ps, o);
    return *this;
  }

  // Completes the expression and turns it from postfix into prefix order for the evaluator. The
  // caller must free the result, which eval does, and the builder is finished after this call.
  struct expression *
  done ()
  {
    expout_finalize (&ps);
    // This marker lies outside the builder's state, so it is reset here by hand before the
    // conversion.
    expout_last_struct = -1;
    expression_prefixify (ps.expout);
    return ps.expout;
  }
};

class EvalOpsTest : public ::testing::Test
{
protected:
  static inline struct kezarch *arch;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
    set_target_kezarch (arch);
  }

  // Architecture and language are global state that another test may have changed, so they are set
  // again before each test builds an expression.
  void
  SetUp () override
  {
    test_streams_init ();
    set_target_kezarch (arch);
    language_select (language_c);
  }

  const struct builtin_type *
  bt ()
  {
    return builtin_type (arch);
  }
  struct type *
  int_t ()
  {
    return bt ()->int_type;
  }

  /* Evaluate EXP in MODE (freeing it); the value, or null with the error
     in *MSG.  */
  struct value *
  eval (struct expression *exp, std::string *msg,
	enum noside mode = eval_normal, int *end = nullptr)
  {
    struct value *val = nullptr;
    int pos = 0;
    std::string m;
    struct exception_record rec = test_run_caught (
      [&] () { val = subexp_evaluate (nullptr, exp, &pos, mode); }, &m);
    // The distance from the end of the expression is 0 when evaluation stepped over all of it. It
    // must be computed before EXP is freed.
    if (end != nullptr)
      *end = pos - exp->nelts;
    mem_free (exp);
    // A reason of 0 means that no error was raised, and the message is then cleared. Callers can
    // thus reuse one string for several evaluations.
    if (msg != nullptr)
      *msg = rec.reason == 0 ? "" : m;
    return rec.reason == 0 ? val : nullptr;
  }

  // The result is empty when evaluation succeeds, so comparing it with an expected message also
  // fails if no error is raised.
  std::string
  error_of (struct expression *exp, enum noside mode = eval_normal)
  {
    std::string msg;
    eval (exp, &msg, mode);
    return msg;
  }

  // Reads the contents as four-byte integers in the byte order of the host, without conversion.
  // Bytes left over at the end are dropped.
  std::vector<int>
  ints (struct value *v)
  {
    std::vector<int> out;
    int len = check_typedef (value_type (v))->length;
    for (int i = 0; i + 4 <= len; i += 4)
      {
	int x;
	memcpy (&x, value_contents_available (v) + i, 4);
	out.push_back (x);
      }
    return out;
  }
};

TEST_F (EvalOpsTest, StructAggregatesFillFieldsInOrder)
{
  /* struct P { int x; static int s; int y : 4; int z : 4; }  */
  struct type *p = arch_composite_type (arch, "P", TYPE_CODE_STRUCT);
  composite_type_append_field (p, "x", int_t ());
  struct type_field *s = composite_type_append_raw_field (p, "s", int_t ());
  // This location kind makes s a static member. It takes up no room in the struct and must not use
  // up an initializer.
  s->loc_kind = FIELD_LOC_PHYSADDR;
  struct type_field *y = composite_type_append_raw_field (p, "y", int_t ());
  // Raw fields get their positions by hand: y covers bits 32 to 35 and z bits 36 to 39, so both
  // share byte 4. The length set below rounds the struct up to two words.
  y->loc.bitpos = 32;
  y->bitsize = 4;
  struct type_field *z = composite_type_append_raw_field (p, "z", int_t ());
  z->loc.bitpos = 36;
  z->bitsize = 4;
  TYPE_LENGTH (p) = 8;

  Builder b (arch);
  // The three values go to x, y and z, passing over s.
  b.num (int_t (), 5)
    .num (int_t (), 3)
    .num (int_t (), 2)
    .array (0, 2)
    .cast (p);
  std::string msg;
  struct value *v = eval (b.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  std::vector<int> words = ints (v);
  EXPECT_EQ (words[0], 5);
  // With y in the low half of the byte and z in the high half, 3 and 2 give 0x23.
  EXPECT_EQ (words[1] & 0xff, 0x23);

  Builder more (arch);
  // The struct has four fields, but s takes no value, so the fourth initializer is already one too
  // many.
  more.num (int_t (), 1)
    .num (int_t (), 2)
    .num (int_t (), 3)
    .num (int_t (), 4)
    .array (0, 3)
    .cast (p);
  EXPECT_EQ (error_of (more.done ()), "too many initializers");
}

TEST_F (EvalOpsTest, ArrayAggregatesWithLabelledElements)
{
  struct type *arr5 = array_type_for_range (int_t (), 0, 4);

  /* { [1 .. 2] = 7, 9 }: the unlabelled element goes two past the
     range.  */
  Builder b (arch);
  // The first BINOP_RANGE makes the label 1 .. 2 and the second ties that label to the value 7.
  // The pair is one element and 9 the other, hence array (0, 1).
  b.num (int_t (), 1)
    .num (int_t (), 2)
    .op (BINOP_RANGE)
    .num (int_t (), 7)
    .op (BINOP_RANGE)
    .num (int_t (), 9)
    .array (0, 1)
    .cast (arr5);
  std::string msg;
  struct value *v = eval (b.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  // Indexes 1 and 2 get 7 and index 4 gets 9. Elements without an initializer, here 0 and 3, are
  // zero.
  EXPECT_EQ (ints (v), (std::vector<int>{ 0, 7, 7, 0, 9 }));

  /* { [0, 3] = 4 }: a comma of labels stores at both.  */
  Builder c (arch);
  c.num (int_t (), 0)
    .num (int_t (), 3)
    .op (BINOP_COMMA)
    .num (int_t (), 4)
    .op (BINOP_RANGE)
    .array (0, 0)
    .cast (arr5);
  v = eval (c.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (ints (v), (std::vector<int>{ 4, 0, 0, 4, 0 }));

  Builder bad (arch);
  // Label 9 lies outside the bounds 0 to 4.
  bad.num (int_t (), 9)
    .num (int_t (), 1)
    .op (BINOP_RANGE)
    .array (0, 0)
    .cast (arr5);
  EXPECT_EQ (error_of (bad.done ()), "tuple index out of range");

  Builder badr (arch);
  // The range 3 .. 5 starts inside the array but ends one past its last index. Ranges have an
  // error message of their own.
  badr.num (int_t (), 3)
    .num (int_t (), 5)
    .op (BINOP_RANGE)
    .num (int_t (), 1)
    .op (BINOP_RANGE)
    .array (0, 0)
    .cast (arr5);
  EXPECT_EQ (error_of (badr.done ()), "tuple range index out of range");
}

TEST_F (EvalOpsTest, SetAggregatesAndMembership)
{
  struct type *range = range_type_new (nullptr, int_t (), 0, 15);
  // Sixteen possible members need sixteen bits, so the set fills two bytes.
  struct type *set = set_type_create (nullptr, range);

  Builder b (arch);
  // In a set a BINOP_RANGE is a span of members, not a label. The elements are 1 .. 3, 9 and the
  // reversed span 5 .. 4, which adds nothing and gives a warning instead of an error.
  b.num (int_t (), 1)
    .num (int_t (), 3)
    .op (BINOP_RANGE)
    .num (int_t (), 9)
    .num (int_t (), 5)
    .num (int_t (), 4)
    .op (BINOP_RANGE)
    .array (0, 2)
    .cast (set);
  std::string msg;
  // Discards earlier output, so the warning found below must come from this evaluation.
  test_stderr_take ();
  struct value *v = eval (b.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_NE (test_stderr_take ().find ("empty POWERSET tuple range"),
	     std::string::npos);
  const kez_byte *bits = value_contents_available (v);
  // Members 1 to 3 are bits 1 to 3 of the first byte, 0x0e. Member 9 is bit 1 of the second byte,
  // 0x02.
  EXPECT_EQ (bits[0], 0x0e);
  EXPECT_EQ (bits[1], 0x02);
  set_internalvar (internalvar_lookup_or_create ("set"), v);

  // Two members and two values that are not, one of them right next to member 9.
  for (int i : { 0, 2, 9, 10 })
    {
      Builder in (arch);
      in.num (int_t (), i).var ("set").op (BINOP_IN);
      struct value *r = eval (in.done (), &msg);
      ASSERT_NE (r, nullptr) << msg;
      EXPECT_EQ (value_to_long (r), i == 2 || i == 9) << i;
    }
  Builder out (arch);
  // A value outside the set's range 0 to 15 is an error, not merely a false answer.
  out.num (int_t (), 20).var ("set").op (BINOP_IN);
  EXPECT_EQ (error_of (out.done ()), "First argument of 'IN' not in range");

  Builder far (arch);
  // 16 is one past the highest possible member.
  far.num (int_t (), 16).array (0, 0).cast (set);
  EXPECT_EQ (error_of (far.done ()), "POWERSET tuple element out of range");
}

TEST_F (EvalOpsTest, ComplexSliceAndMultipleSubscripts)
{
  struct type *cplx = arch_complex_type_new (arch, "complex int", int_t ());
  Builder c (arch);
  c.num (int_t (), 3).num (int_t (), 4).typed (OP_COMPLEX, cplx);
  std::string msg;
  struct value *v = eval (c.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (ints (v), (std::vector<int>{ 3, 4 }));

  /* m[2][3] = {{0,1,2},{10,11,12}} as a convenience variable.  */
  struct type *row = array_type_for_range (int_t (), 0, 2);
  // The row type is the element type of the matrix, so the cells lie row by row. Element [1][2] is
  // cell 1 * 3 + 2 = 5, which holds 12.
  struct type *mat = array_type_for_range (row, 0, 1);
  struct value *m = value_new (mat);
  int cells[6] = { 0, 1, 2, 10, 11, 12 };
  memcpy (value_contents_raw_ptr (m), cells, sizeof cells);
  set_internalvar (internalvar_lookup_or_create ("mat"), m);

  Builder ms (arch);
  ms.var ("mat")
    .num (int_t (), 1)
    .num (int_t (), 2)
    .group (MULTI_SUBSCRIPT, 2);
  v = eval (ms.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (value_to_long (v), 12);

  /* Asking for the type stops after the first subscript; the rest are
     stepped over.  */
  Builder mt (arch);
  // The second subscript is 1 / 0, which would fail if it were evaluated. Getting a value with the
  // cursor at the end shows that it was stepped over without being computed.
  mt.var ("mat")
    .num (int_t (), 1)
    .num (int_t (), 1)
    .op (BINOP_DIV)
    .num (int_t (), 0)
    .group (MULTI_SUBSCRIPT, 2);
  int end = -1;
  v = eval (mt.done (), &msg, eval_no_side_effects, &end);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (end, 0);

  Builder bad (arch);
  bad.num (int_t (), 1).num (int_t (), 2).group (MULTI_SUBSCRIPT, 1);
  EXPECT_EQ (error_of (bad.done ()),
	     "cannot subscript something of type `int'");

  /* A slice of row 1 of the matrix's first row.  */
  struct value *r = value_new (row);
  // The last three cells, 10, 11 and 12, form row 1. Counting from 0, the slice takes its elements
  // 1 and 2.
  memcpy (value_contents_raw_ptr (r), cells + 3, 12);
  set_internalvar (internalvar_lookup_or_create ("row"), r);
  Builder sl (arch);
  sl.var ("row").num (int_t (), 1).num (int_t (), 2).op (TERNOP_SLICE);
  v = eval (sl.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (ints (v), (std::vector<int>{ 11, 12 }));

  Builder rg (arch);
  // Outside an aggregate a range has no value of its own.
  rg.num (int_t (), 1).num (int_t (), 2).op (BINOP_RANGE);
  EXPECT_EQ (error_of (rg.done ()), "':' operator used in invalid context");
}

TEST_F (EvalOpsTest, FortranArgumentLists)
{
  // Both dimensions count from 1, as Fortran arrays do, so subscript 2 of frow is its middle
  // element.
  struct type *row = array_type_for_range (int_t (), 1, 3);
  struct type *mat = array_type_for_range (row, 1, 2);
  set_internalvar (internalvar_lookup_or_create ("fmat"), value_new (mat));
  struct value *r = value_new (row);
  int cells[3] = { 5, 6, 7 };
  memcpy (value_contents_raw_ptr (r), cells, sizeof cells);
  set_internalvar (internalvar_lookup_or_create ("frow"), r);

  Builder one (arch);
  // One subscript for an array of two dimensions is too few.
  one.var ("fmat").num (int_t (), 2).group (OP_F77_UNDETERMINED_ARGLIST, 1);
  EXPECT_EQ (error_of (one.done ()), "Wrong number of subscripts");

  Builder many (arch);
  many.var ("fmat");
  // Eight subscripts are wrong for the two dimensions as well, but the message shows that the
  // limit of seven is checked first.
  for (int i = 0; i < 8; i++)
    many.num (int_t (), 1);
  many.group (OP_F77_UNDETERMINED_ARGLIST, 8);
  EXPECT_EQ (error_of (many.done ()), "Too many subscripts for F77 (7 Max)");

  /* A section with both bounds, and with the low bound taken from the
     array.  */
  Builder sec (arch);
  // The section 2:3 of { 5, 6, 7 } gives 6 and 7. Its two bounds and the range together make a
  // single argument.
  sec.var ("frow")
    .num (int_t (), 2)
    .num (int_t (), 3)
    .range (3)
    .group (OP_F77_UNDETERMINED_ARGLIST, 1);
  std::string msg;
  struct value *v = eval (sec.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (ints (v), (std::vector<int>{ 6, 7 }));

  Builder low (arch);
  // The one bound given is the high one. The low bound comes from the array and is 1, so the
  // section holds elements 1 and 2.
  low.var ("frow")
    .num (int_t (), 2)
    .range (1)
    .group (OP_F77_UNDETERMINED_ARGLIST, 1);
  v = eval (low.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (ints (v), (std::vector<int>{ 5, 6 }));

  Builder nope (arch);
  // The thing being subscripted is the plain integer 4, and the argument list is then taken as a
  // substring.
  nope.num (int_t (), 4)
    .num (int_t (), 1)
    .group (OP_F77_UNDETERMINED_ARGLIST, 1);
  EXPECT_EQ (error_of (nope.done ()), "Cannot perform substring on this type");
}

TEST_F (EvalOpsTest, MessageToNilCallsNothing)
{
  Builder b (arch);
  // The receiver 0 and the argument 5 come before the operator, as postfix order requires.
  b.num (int_t (), 0).num (int_t (), 5);
  expout_write_opcode (&b.ps, OP_OBJC_MSGCALL);
  expout_write_long (&b.ps, 0x1234);
  expout_write_long (&b.ps, 1);
  expout_write_opcode (&b.ps, OP_OBJC_MSGCALL);
  b.num (int_t (), 7).op (BINOP_COMMA);
  // In prefix order the comma is element 0 and the message starts at element 1, which is why the
  // cursor below starts at 1.
  struct expression *exp = b.done ();

  /* The message alone gives 0 of long and leaves the cursor after its
     argument.  */
  int pos = 1;
  std::string msg;
  struct value *v = nullptr;
  test_run_caught (
    [&] () { v = subexp_evaluate (nullptr, exp, &pos, eval_normal); }, &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (value_type (v), bt ()->long_type);
  EXPECT_EQ (value_to_long (v), 0);
  int after_message = pos;
  // Skipping must leave the cursor exactly where evaluation left it, or the operand after the
  // message would be read from the wrong place.
  pos = 1;
  test_run_caught ([&] () { subexp_evaluate (nullptr, exp, &pos, eval_skip); },
		   &msg);
  EXPECT_EQ (pos, after_message);

  // eval frees the expression, so it has to come after the direct uses above. The 7 shows that the
  // comma found its right operand behind the message.
  v = eval (exp, &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (value_to_long (v), 7);
}

TEST_F (EvalOpsTest, TemplateInstanceEvaluatesItsOperand)
{
  Builder b (arch);
  b.num (int_t (), 42);
  expout_write_opcode (&b.ps, TYPE_INSTANCE);
  // The count of types stands before and after the list. Both entries, the int and the null type,
  // must be stepped over for the cursor to end at 0.
  expout_write_long (&b.ps, 2);
  expout_write_type (&b.ps, int_t ());
  expout_write_type (&b.ps, nullptr);
  expout_write_long (&b.ps, 2);
  expout_write_opcode (&b.ps, TYPE_INSTANCE);
  std::string msg;
  int end = -1;
  struct value *v = eval (b.done (), &msg, eval_normal, &end);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (value_to_long (v), 42);
  EXPECT_EQ (end, 0);
}

TEST_F (EvalOpsTest, DataMemberPointers)
{
  struct type *s = arch_composite_type (arch, "MS", TYPE_CODE_STRUCT);
  composite_type_append_field (s, "a", int_t ());
  composite_type_append_field (s, "c", bt ()->char_type);
  struct type *mp = member_pointer_type_to (bt ()->char_type, s);
  // A pointer to a data member holds the member's offset. The char c follows the four bytes of a,
  // so its offset is 4 and, with the object at 0x80, its address is 0x84.
  set_internalvar (internalvar_lookup_or_create ("mpc"),
		   value_from_integer (mp, 4));
  set_internalvar (internalvar_lookup_or_create ("pms"),
		   value_from_pointer (pointer_type_to (s), 0x80));

  Builder t (arch);
  t.var ("pms").var ("mpc").op (STRUCTOP_MPTR);
  std::string msg;
  struct value *v = eval (t.done (), &msg, eval_no_side_effects);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (value_type (v), bt ()->char_type);
  EXPECT_EQ (value_location_address (v), (CORE_ADDR) 0x84);

  /* The member is read only when it is fetched.  */
  Builder n (arch);
  n.var ("pms").var ("mpc").op (STRUCTOP_MPTR);
  v = eval (n.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  // A lazy value has its address but not yet its contents, so the address 0x80 need not be
  // readable here.
  EXPECT_TRUE (value_lazy (v));
  EXPECT_EQ (value_location_address (v), (CORE_ADDR) 0x84);

  Builder ind (arch);
  // Without an object there is no address to add the offset to. The error is raised even when the
  // expression is being skipped.
  ind.var ("mpc").op (UNOP_IND);
  EXPECT_EQ (error_of (ind.done (), eval_skip),
	     "Attempt to dereference pointer to member without an object");

  Builder bad (arch);
  // The plain integer 4 equals the offset of c, but its type is not a pointer to member, so it is
  // refused.
  bad.var ("pms").num (int_t (), 4).op (STRUCTOP_MPTR);
  EXPECT_EQ (error_of (bad.done ()),
	     "non-pointer-to-member value used in pointer-to-member "
	     "construct");

  Builder call (arch);
  // As the function of a call, the operator is checked separately, with a message that starts with
  // a capital letter.
  call.var ("pms").num (int_t (), 4).op (STRUCTOP_MPTR).group (OP_FUNCALL, 0);
  EXPECT_EQ (error_of (call.done ()),
	     "Non-pointer-to-member value used in pointer-to-member "
	     "construct");
}

struct value *
twice_fn (struct kezarch *arch, const struct language_descriptor *,
	  void *cookie, int argc, struct value **argv)
{
  // Counting comes before the argument check, so a call with the wrong number of arguments is
  // counted too.
  ++*(int *) cookie;
  if (argc != 1)
    raise_error ("twice takes one argument");
  return value_from_integer (builtin_type (arch)->int_type,
			     2 * value_to_long (argv[0]));
}

TEST_F (EvalOpsTest, CallsOfConvenienceFunctionsAndValues)
{
  // The registered function keeps the address of the counter, so the counter must outlive this
  // test body. The flag prevents a second registration if the test is repeated in one process.
  static int calls;
  static bool added;
  if (!added)
    {
      internal_function_add ("_arith_twice", "Twice its argument.", twice_fn,
			     &calls);
      added = true;
    }
  // A static counter keeps its value between repeated runs, and the checks below expect it to
  // start at 0.
  calls = 0;

  Builder b (arch);
  b.var ("_arith_twice").num (int_t (), 21).group (OP_FUNCALL, 1);
  std::string msg;
  struct value *v = eval (b.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (value_to_long (v), 42);
  EXPECT_EQ (calls, 1);

  /* Asking for the type calls nothing and gives int.  */
  Builder t (arch);
  t.var ("_arith_twice").num (int_t (), 21).group (OP_FUNCALL, 1);
  v = eval (t.done (), &msg, eval_no_side_effects);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (value_type (v), int_t ());
  EXPECT_EQ (calls, 1);

  /* Skipped inside a false conjunction: the cursor still ends after the
     call.  */
  Builder sk (arch);
  // This is (0 && _arith_twice (1)) + 2. If skipping the call left the cursor elsewhere, the
  // addition would not find its 2.
  sk.num (int_t (), 0)
    .var ("_arith_twice")
    .num (int_t (), 1)
    .group (OP_FUNCALL, 1)
    .op (BINOP_LOGICAL_AND)
    .num (int_t (), 2)
    .op (BINOP_ADD);
  v = eval (sk.done (), &msg);
  ASSERT_NE (v, nullptr) << msg;
  EXPECT_EQ (value_to_long (v), 2);
  EXPECT_EQ (calls, 1);

  /* An int is no function.  */
  set_internalvar (internalvar_lookup_or_create ("plain"),
		   value_from_integer (int_t (), 3));
  Builder p (arch);
  p.var ("plain").num (int_t (), 1).group (OP_FUNCALL, 1);
  EXPECT_EQ (error_of (p.done (), eval_no_side_effects),
	     "Expression of type other than \"Function returning ...\" used "
	     "as function");
  Builder pn (arch);
  // The same call in normal mode gets past the check on the type and fails because there is no
  // process.
  pn.var ("plain").num (int_t (), 1).group (OP_FUNCALL, 1);
  EXPECT_EQ (error_of (pn.done ()),
	     "You can't do that without a process to debug.");
}

} // namespace
