/* Value arithmetic and the evaluation of operators: C expressions parsed
   and evaluated over the test architecture (promotions, division, shifts,
   pointer arithmetic, comparisons, floating and decimal numbers, casts,
   sizeof, the conditional and comma operators, assignments to convenience
   variables, repetition, aggregates, member access), the arithmetic of
   values called directly, user-defined operators of hand-built classes
   and the ranking of overloaded methods.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-symtab.h"

#include "c-lang.h"
#include "expression.h"
#include "keztypes.h"
#include "overload-ranking.h"
#include "language.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace
{

// Checks the evaluation of expressions in two ways: tables pair a command line with the exact text
// it must give, and direct calls on hand-built values check results, types and error messages. In
// ArithTest, run () replaces the history number by $N, so that rows do not depend on how many
// values came before, and error_of () turns an error into its message. The architecture is shared
// by a suite, while streams and language are set again for each test. Convenience variables and
// the value history carry state from row to row, so several tables depend on the order of their
// rows. OverloadTest adds a class with three methods f, and other tests build their types and
// symbols by hand.
struct text_case
{
  const char *text;
  // The result of run () for TEXT, compared as a whole: printed values end in a newline, while
  // error messages start with "error: " and end without one.
  const char *expected;
};

class ArithTest : public ::testing::Test
{
protected:
  // Static because SetUpTestSuite fills it before the first object of the fixture exists.
  static inline struct kezarch *arch;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
    set_target_kezarch (arch);
  }

  void
  SetUp () override
  {
    test_streams_init ();
    // Set again for each test, together with the language, so that a test does not start from what
    // an earlier one selected.
    set_target_kezarch (arch);
    language_select (language_c);
  }

  void
  TearDown () override
  {
    // Several tests switch to C++. TearDown also runs after a failed assertion has ended a test
    // early, so C comes back in that case too.
    language_select (language_c);
  }

  const struct builtin_type *
  bt ()
  {
    return builtin_type (arch);
  }

  /* The output of LINE with the history number replaced by N, or
     "error: " and the message.  */
  static std::string
  run (const std::string &line)
  {
    std::string out = test_command_output (line);
    if (out.rfind ("error: ", 0) == 0)
      return out;
    // The first " = " is the one after the history number: "$12 = {a = 10}" becomes "$N = {a =
    // 10}", with the inner one untouched. The answer "type = int" holds the same characters but
    // does not start with '$' and is returned as it is.
    size_t eq = out.find (" = ");
    if (eq != std::string::npos && out[0] == '$')
      out = "$N" + out.substr (eq);
    return out;
  }

  static void
  check_table (const text_case *cases, size_t n)
  {
    // Rows run in order, and a row that fails does not stop the ones after it, so a table may
    // build on variables set by its earlier rows.
    for (size_t i = 0; i < n; i++)
      EXPECT_EQ (run (cases[i].text), cases[i].expected) << cases[i].text;
  }

  /* Run BODY; its error message or "".  */
  static std::string
  error_of (function_view<void ()> body)
  {
    // An empty result means that BODY ended without an error; tests compare with "" where success
    // is expected.
    return test_error_of (body, "");
  }

  /* A struct S { int a; char c; } value with A and C.  */
  struct type *
  struct_s ()
  {
    // Built at the first call and kept, so that values made by separate calls share one type. The
    // int lies at offset 0 and the char at offset 4, and nothing pads the end: sizeof gives 5.
    static struct type *s;
    if (s == nullptr)
      {
	s = arch_composite_type (arch, "S", TYPE_CODE_STRUCT);
	composite_type_append_field (s, "a", bt ()->int_type);
	composite_type_append_field (s, "c", bt ()->char_type);
      }
    return s;
  }

  struct value *
  s_value (int a, char c)
  {
    struct value *v = value_new (struct_s ());
    // The int is copied as the host stores it, which requires a host whose int has 4 bytes in the
    // byte order of the test architecture. The char follows at offset 4, as struct_s () lays it
    // out.
    memcpy (value_contents_raw_ptr (v), &a, 4);
    value_contents_raw_ptr (v)[4] = (kez_byte) c;
    return v;
  }

  void
  set_var (const char *name, struct value *v)
  {
    // NAME goes without the dollar sign: the variable set as "s" is read as $s in a command line.
    set_internalvar (internalvar_lookup_or_create (name), v);
  }
};

// CASES must be the array itself. For a pointer the division of sizes would give a wrong number of
// rows.
#define CHECK_TABLE(cases)                                                    \
  check_table (cases, sizeof (cases) / sizeof (cases[0]))

/* ------------------------------------------------------------------ */

TEST_F (ArithTest, IntegerPromotionsBySizeAndSignedness)
{
  // Operands shorter than int become int first, so (unsigned short)0 - 1 is -1, while 0u - 1 stays
  // unsigned and wraps to 4294967295. For the same reason -1 < 0u is false: -1 is converted to
  // 4294967295 before the comparison. A longer signed type wins over a shorter unsigned one, as
  // 1ul + 1ll shows.
  static const text_case cases[] = {
    { "whatis (char)1 + (char)1", "type = int\n" },
    { "whatis (unsigned char)1 + (short)1", "type = int\n" },
    { "whatis 1u + 1", "type = unsigned int\n" },
    { "print 0u - 1", "$N = 4294967295\n" },
    { "print (unsigned short)0 - 1", "$N = -1\n" },
    /* long is 4 bytes here: of equal lengths, unsigned wins.  */
    { "whatis 1u + 1l", "type = unsigned int\n" },
    { "whatis 1ul + 1ll", "type = long long\n" },
    { "whatis 1ll + 1ull", "type = unsigned long long\n" },
    { "print 2147483647 + 1", "$N = -2147483648\n" },
    { "print 4294967295u + 1", "$N = 0\n" },
    { "print -1 < 0u", "$N = 0\n" },
    { "print -1 < 0", "$N = 1\n" },
    { "print (char)-1 == -1", "$N = 1\n" },
    { "whatis ~(char)1", "type = int\n" },
    { "whatis -(unsigned short)1", "type = int\n" },
    { "print -(-5)", "$N = 5\n" },
    { "print +(char)7", "$N = 7\n" },
  };
  CHECK_TABLE (cases);
}

TEST_F (ArithTest, DivisionRemainderAndShifts)
{
  // Division truncates towards zero and the remainder takes the sign of the left operand: -7 / 2
  // is -3 and leaves -1. The shift results fit a 64-bit computation cut to the left operand's
  // type: 1 << 40 has no bit left in the low 32, and the count 65 acts as 1, which gives 2. A
  // right shift of a negative number keeps the sign.
  static const text_case cases[] = {
    { "print 7 / 2", "$N = 3\n" },
    { "print -7 / 2", "$N = -3\n" },
    { "print 7 % -2", "$N = 1\n" },
    { "print -7 % 2", "$N = -1\n" },
    { "print 1 / 0", "error: Division by zero" },
    { "print 1 % 0", "error: Division by zero" },
    { "print 7u / 0", "error: Division by zero" },
    /* Asking only for the type does not divide.  */
    { "whatis 1 / 0", "type = int\n" },
    { "whatis 5 % 0", "type = int\n" },
    { "print 1 << 4", "$N = 16\n" },
    /* The right operand does not change the type of the left.  */
    { "whatis 1 << 40ll", "type = int\n" },
    { "print 1 << 40", "$N = 0\n" },
    { "print 1 << 65", "$N = 2\n" },
    { "print -16 >> 2", "$N = -4\n" },
    { "print 0x80000000u >> 4", "$N = 134217728\n" },
    { "print 6 & 3", "$N = 2\n" },
    { "print 6 | 3", "$N = 7\n" },
    { "print 6 ^ 3", "$N = 5\n" },
  };
  CHECK_TABLE (cases);
}

TEST_F (ArithTest, PointerArithmeticAndComparisons)
{
  // Integers are scaled by the size of the target: 100 + 3 * 4 is 112, or 0x70, and the difference
  // of 112 and 100 is 12 / 4 = 3. A void pointer moves by single bytes. In the wrapping rows
  // 4611686018427387905 is 2^62 + 1, and four times that is 2^64 + 4, of which 4 remains; 2^63
  // times 4 leaves 0, so the pointer stays at 8. The $pw rows must stay in this order.
  static const text_case cases[] = {
    { "print (int *) 100 + 3", "$N = (int *) 0x70\n" },
    { "print 3 + (int *) 100", "$N = (int *) 0x70\n" },
    { "print (int *) 112 - 1", "$N = (int *) 0x6c\n" },
    { "print (int *) 112 - (int *) 100", "$N = 3\n" },
    { "whatis (int *) 112 - (int *) 100", "type = long\n" },
    { "print (char *) 100 - (char *) 112", "$N = -12\n" },
    { "print (int *) 100 - (long long *) 92",
      "error: First argument of `-' is a pointer and second argument is "
      "neither\nan integer nor a pointer of the same type." },
    { "print (void *) 100 + 1", "$N = (void *) 0x65\n" },
    { "print (struct S *) 100 + 1", "error: No struct type named S." },
    { "print (int *) 100 == 100", "$N = 1\n" },
    { "print 100 == (int *) 100", "$N = 1\n" },
    { "print (int *) 100 != (int *) 100", "$N = 0\n" },
    { "print (char *) 100 < (char *) 50", "$N = 0\n" },
    { "print (char *) 50 <= (char *) 50", "$N = 1\n" },
    { "print (int *) 100 < 200", "$N = 1\n" },
    { "print (int *) 0 ? 1 : 2", "$N = 2\n" },
    { "print !(int *) 4", "$N = 0\n" },
    /* Counts whose byte offsets pass 64 bits wrap as the address does
       (the sanitizers see no overflow on the way).  */
    { "print (int *) 0 + 4611686018427387905", "$N = (int *) 0x4\n" },
    { "print (int *) 8 - (-9223372036854775807 - 1)", "$N = (int *) 0x8\n" },
    { "print $pw = (int *) 8", "$N = (int *) 0x8\n" },
    { "print $pw -= -9223372036854775807 - 1", "$N = (int *) 0x8\n" },
  };
  CHECK_TABLE (cases);
}

TEST_F (ArithTest, FloatingAndDecimalNumbers)
{
  // An int operand does not widen a float, but a double does. Floating division by zero gives an
  // infinity where integer division gives an error. Decimal numbers accept an int beside them but
  // neither a binary floating number nor a long long, and the longer decimal type wins. 2.5dd * 2
  // prints as 5.0 because decimal results keep their trailing digits.
  static const text_case cases[] = {
    { "print 1.5 + 2", "$N = 3.5\n" },
    { "whatis 1.5f + 1", "type = float\n" },
    { "whatis 1.5f + 1.0", "type = double\n" },
    { "print 10 / 4.0", "$N = 2.5\n" },
    { "print 1.0 / 0", "$N = inf\n" },
    { "print -1.0 / 0", "$N = -inf\n" },
    { "print 2.0 < 3", "$N = 1\n" },
    { "print -(2.5)", "$N = -2.5\n" },
    { "print 1.5 % 2", "error: Integer-only operation on floating point "
		       "number." },
    { "print 1.5 << 1", "error: Integer-only operation on floating point "
			"number." },
    { "print 1.5dd + 1", "$N = 2.5\n" },
    { "whatis 1.5df + 1.5dd", "type = _Decimal64\n" },
    { "whatis 1.5dd + 1", "type = _Decimal64\n" },
    { "print 1.5dd + 1.0",
      "error: Mixing decimal floating types with other floating types is "
      "not allowed." },
    { "print 1.5dd + 1ll",
      "error: Conversion of large integer to a decimal floating type is not "
      "supported." },
    { "print -(-1.5dd)", "$N = 1.5\n" },
    { "print 2.5dd * 2", "$N = 5.0\n" },
    { "print 1.5dd % 2", "error: Operation not valid for decimal floating "
			 "point number." },
    { "print 1.5dd == 1.5dd", "$N = 1\n" },
    { "print 1.5dd < 2", "$N = 1\n" },
    { "print 0.0dd ? 1 : 2", "$N = 2\n" },
  };
  CHECK_TABLE (cases);

  /* Decimal types of lengths the arithmetic does not know are refused
     before their bytes are copied.  */
  for (int len : { 0, 32 })
    {
      // The standard decimal formats take 4, 8 and 16 bytes, so 0 and 32 are outside them on
      // either side.
      struct type *odd
	= arch_type_new (arch, TYPE_CODE_DECFLOAT, len, "_Decimal_odd");
      struct value *d = value_new (odd);
      struct value *one = value_from_integer (bt ()->int_type, 1);
      EXPECT_EQ (error_of ([&] () { value_negate (d); }),
		 "Unknown decimal floating point type.")
	<< len;
      EXPECT_EQ (error_of ([&] () { value_scalar_binop (d, d, BINOP_ADD); }),
		 "Unknown decimal floating point type.")
	<< len;
      // The odd value stands second here, which shows that the right operand's length is checked
      // as well as the left one's.
      EXPECT_EQ (error_of ([&] () { value_equals (one, d); }),
		 "Unknown decimal floating point type.")
	<< len;
    }
}

TEST_F (ArithTest, BooleanResultsFollowTheLanguage)
{
  // In C a comparison or logical operator yields an int of 0 or 1, whatever its operands were: 0
  // || 2 is 1, not 2.
  static const text_case c_cases[] = {
    { "whatis 1 == 1", "type = int\n" }, { "print 1 < 2", "$N = 1\n" },
    { "whatis !5", "type = int\n" },	 { "print 3 && 0", "$N = 0\n" },
    { "print 0 || 2", "$N = 1\n" },
  };
  CHECK_TABLE (c_cases);

  language_select (language_cplus);
  // In C++ the same operators yield bool. Adding two booleans is refused while combining them
  // bitwise is allowed, and a character constant has type char but still becomes an int in
  // arithmetic: 'a' + 1 is 98.
  static const text_case cxx_cases[] = {
    { "whatis 1 == 1", "type = bool\n" },
    { "print 1 < 2", "$N = true\n" },
    { "print !5", "$N = false\n" },
    { "print 3 && 0", "$N = false\n" },
    { "print true + true", "error: Invalid operation on booleans." },
    { "print true | false", "$N = true\n" },
    { "print 'a' + 1", "$N = 98\n" },
    { "whatis 'a'", "type = char\n" },
  };
  CHECK_TABLE (cxx_cases);
}

TEST_F (ArithTest, ShortCircuitConditionalAndComma)
{
  // The operand 1 / 0 is a probe: a row that gives a value shows that it was skipped, a row that
  // gives the error shows that it was evaluated. In (0 && 1 / 0) + 2 the evaluation must also go
  // on at the right place after the skipped operand, giving 0 + 2.
  static const text_case cases[] = {
    { "print 0 && 1 / 0", "$N = 0\n" },
    { "print 1 || 1 / 0", "$N = 1\n" },
    { "print 1 && 1 / 0", "error: Division by zero" },
    { "print 0 ? 1 / 0 : 5", "$N = 5\n" },
    { "print 1 ? 6 : 1 / 0", "$N = 6\n" },
    { "print (0 && 1 / 0) + 2", "$N = 2\n" },
    { "print (1, 2)", "$N = 2\n" },
    { "print (1 / 0, 2)", "error: Division by zero" },
    { "print 1 > 0 ? 1.5 : 2", "$N = 1.5\n" },
  };
  CHECK_TABLE (cases);
}

TEST_F (ArithTest, CastsAndSizes)
{
  // Narrowing keeps the low bytes: 321 is 256 + 65, which leaves 65, and 70000 - 65536 is 4464. A
  // cast binds tighter than the operator after it, so (double) 3 / 2 divides as doubles. The
  // operand of sizeof is examined for its type alone, which is why sizeof (1 / 0) and sizeof of a
  // dereferenced null pointer give sizes rather than errors.
  static const text_case cases[] = {
    { "print (char) 321", "$N = 65 'A'\n" },
    { "print (unsigned char) -1", "$N = 255 '\\377'\n" },
    { "print (short) 70000", "$N = 4464\n" },
    { "print (int) 3.9", "$N = 3\n" },
    { "print (double) 3 / 2", "$N = 1.5\n" },
    { "print (long long) -1 >> 60", "$N = -1\n" },
    { "print (unsigned long long) -1 >> 60", "$N = 15\n" },
    { "print sizeof (int) * 2", "$N = 8\n" },
    { "print sizeof 1.5", "$N = 8\n" },
    { "print sizeof (1 / 0)", "$N = 4\n" },
    { "whatis sizeof (char)", "type = int\n" },
    { "print sizeof (*(int *) 0)", "$N = 4\n" },
    { "print sizeof (*(long long *) 0)", "$N = 8\n" },
    { "print sizeof (*5)", "error: Attempt to take contents of a "
			   "non-pointer value." },
    { "print sizeof (*1.5)", "error: Attempt to take contents of a "
			     "non-pointer value." },
    { "print sizeof {1, 2, 3}", "$N = 12\n" },
    { "print sizeof {short} 100", "$N = 2\n" },
  };
  CHECK_TABLE (cases);
}

TEST_F (ArithTest, IndirectionAndAddresses)
{
  // No memory can be read in this test, so a row that needs the contents at an address ends in an
  // error naming it; 100 shows as 0x64. Asking for the type, or for the address of what a pointer
  // points to, does not read it. The value of &{char} 100 is printed first, and reading the string
  // behind it then fails within the output.
  static const text_case cases[] = {
    { "whatis *(int *) 100", "type = int\n" },
    { "print *(int *) 100", "error: Cannot access memory at address 0x64" },
    { "whatis *5", "type = int\n" },
    { "print *5", "error: Cannot access memory at address 0x5" },
    { "print *1.5", "error: Attempt to take contents of a non-pointer "
		    "value." },
    { "whatis {short} 8", "type = short\n" },
    { "print {short} 8", "error: Cannot access memory at address 0x8" },
    { "print &*(int *) 100", "$N = (int *) 0x64\n" },
    { "print &{char} 100", "$N = 0x64 <error: Cannot access memory at "
			   "address 0x64>\n" },
    { "whatis &*(int *) 100", "type = int *\n" },
    { "print &1", "error: Attempt to take address of value not located in "
		  "memory." },
    { "whatis &1", "error: Attempt to take address of value not located in "
		   "memory." },
  };
  CHECK_TABLE (cases);
}

TEST_F (ArithTest, AssignmentsToConvenienceVariablesAndHistory)
{
  // One sequence, each row continuing from the one before. After $x++ prints 8 the variable holds
  // 9; later 8 * 2 is 16, 16 << 2 is 64 and 64 % 10 is 4, and the failed division leaves that 4 in
  // place. $$2 reaches two values behind the last one, to a 4 again, so the product is 40. The
  // pointer moves by 4 bytes a step: 0x64, 0x68, then 0x70 after += 2 and 0x60 after -= 4.
  static const text_case steps[] = {
    { "print $x = 5", "$N = 5\n" },
    { "print $x += 3", "$N = 8\n" },
    { "print $x++", "$N = 8\n" },
    { "print $x", "$N = 9\n" },
    { "print --$x", "$N = 8\n" },
    { "print $x--", "$N = 8\n" },
    { "print ++$x", "$N = 8\n" },
    { "print $x *= 2", "$N = 16\n" },
    { "print $x <<= 2", "$N = 64\n" },
    { "print $x %= 10", "$N = 4\n" },
    { "print $x /= 0", "error: Division by zero" },
    { "print $x", "$N = 4\n" },
    { "print $ + 1", "$N = 5\n" },
    { "print $$2 * 10", "$N = 40\n" },
    /* Asking for the type stores nothing.  */
    { "whatis $x = 2.5", "type = int\n" },
    { "whatis $x++", "type = int\n" },
    { "print $x", "$N = 4\n" },
    { "print $x = 2.5", "$N = 2.5\n" },
    { "whatis $x", "type = double\n" },
    { "print $p = (int *) 100", "$N = (int *) 0x64\n" },
    { "print ++$p", "$N = (int *) 0x68\n" },
    { "print $p += 2", "$N = (int *) 0x70\n" },
    { "print $p -= 4", "$N = (int *) 0x60\n" },
    { "print $p++", "$N = (int *) 0x60\n" },
    { "print $p", "$N = (int *) 0x64\n" },
    { "print $vp = (void *) 0", "$N = (void *) 0x0\n" },
    { "print 5 = 6", "error: Left operand of assignment is not an lvalue." },
  };
  for (const text_case &c : steps)
    EXPECT_EQ (run (c.text), c.expected) << c.text;
}

TEST_F (ArithTest, RepetitionArraysAndAggregates)
{
  // The operator @ needs a left operand in memory, yet its type can be asked for without one.
  // Elements of an aggregate outside memory are checked against its bounds, while ((int *) 100)[2]
  // goes to address 100 + 2 * 4, or 0x6c. A cast to an array type converts each element, 66.5
  // becoming 'B', fills missing elements with zeros and refuses surplus ones.
  static const text_case cases[] = {
    { "print $nine = 9", "$N = 9\n" },
    { "whatis $nine @ 3", "type = int [3]\n" },
    { "print $nine @ 3", "error: Only values in memory can be extended "
			 "with '@'." },
    { "print *(int *) 100 @ 2", "error: Cannot access memory at address "
				"0x64" },
    { "print $nine @ 1.5", "error: Non-integral right operand for \"@\" "
			   "operator." },
    { "print {1, 2, 3}[1]", "$N = 2\n" },
    { "whatis {1, 2, 3}[1]", "type = int\n" },
    { "print {1, 2, 3}[3]", "error: no such vector element" },
    { "print {1, 2, 3}[-1]", "error: no such vector element" },
    { "print (int[4]) {1, 2}", "$N = {1, 2, 0, 0}\n" },
    { "print (int[2]) {1, 2, 3}", "error: Too many array elements" },
    { "print (char[3]) {65, 66.5, 67}", "$N = \"ABC\"\n" },
    { "print 5[2]", "error: cannot subscript something of type `int'" },
    { "print ((int *) 100)[2]", "error: Cannot access memory at address "
				"0x6c" },
    { "whatis ((int *) 100)[2]", "type = int\n" },
    { "print 1 : 2", "error: A syntax error in expression, near `: 2'." },
  };
  CHECK_TABLE (cases);
}

TEST_F (ArithTest, StructMemberAccess)
{
  // $s carries its contents with it, whereas $pstruct below holds an address that cannot be read.
  // Types of members can be asked for through either, values through $s alone.
  set_var ("s", s_value (7, 'x'));
  /* Not "ps": that names the processor-status register.  */
  set_var ("pstruct",
	   value_from_pointer (pointer_type_to (struct_s ()), 0x40));
  // The sum is 7 * 2 + 120 = 134. Assigning to $s.a changes the variable itself: 9 is stored, the
  // increment makes it 10, and the whole struct then shows a = 10 beside the untouched 'x'. These
  // rows therefore need their order.
  static const text_case cases[] = {
    { "print $s.a", "$N = 7\n" },
    { "print $s.c", "$N = 120 'x'\n" },
    { "print $s.a * 2 + $s.c", "$N = 134\n" },
    { "whatis $s.c", "type = char\n" },
    { "print $s.b", "error: There is no member named b." },
    { "print $s.a.b", "error: Attempt to extract a component of a value "
		      "that is not a structure." },
    { "print $s.a = 9", "$N = 9\n" },
    { "print $s.a", "$N = 9\n" },
    { "print $s.a++", "$N = 9\n" },
    { "print $s", "$N = {a = 10, c = 120 'x'}\n" },
    { "print sizeof ($s)", "$N = 5\n" },
    { "whatis $pstruct->c", "type = char\n" },
    { "print $pstruct->a", "error: Cannot access memory at address 0x40" },
    { "print $pstruct->b", "error: There is no member named b." },
    /* The arrow on an object asks for its operator->, which takes the
       object's address.  */
    { "print $s->a", "error: Attempt to take address of value not located "
		     "in memory." },
    /* No operator-> found: the object itself is used.  */
    { "print (*$pstruct)->a", "error: Cannot access memory at address 0x40" },
    { "whatis (*$pstruct)->c", "type = char\n" },
    { "print 5 -> a", "error: Attempt to extract a component of a value "
		      "that is not a structure pointer." },
    /* An operator of a class takes the object's address.  */
    { "print $s + 1", "error: Attempt to take address of value not located "
		      "in memory." },
    { "print *$pstruct + 1", "error: Structure has no component named "
			     "operator+." },
    { "print *$pstruct == *$pstruct",
      "error: Structure has no component named "
      "operator==." },
  };
  CHECK_TABLE (cases);
}

/* ------------------------------------------------------------------ */
/* The arithmetic of values called directly.  */

TEST_F (ArithTest, ScalarBinopRemaindersModuliAndPowers)
{
  struct type *int_t = bt ()->int_type;
  struct op_case
  {
    int op;
    LONGEST x, y, expected;
  };
  // Remainder and modulus part where the signs differ: -7 by 2 leaves the remainder -1 (-3 * 2 -
  // 1) but the modulus 1 (-4 * 2 + 1). A modulus by 0 gives the left operand back instead of an
  // error. BINOP_INTDIV truncates, so -9 by 2 is -4, and logical operators reduce their operands
  // to 0 or 1.
  static const op_case cases[] = {
    { BINOP_REM, 7, -2, 1 },	   { BINOP_REM, -7, 2, -1 },
    { BINOP_MOD, -7, 2, 1 },	   { BINOP_MOD, 7, -2, -1 },
    { BINOP_MOD, -1, 5, -1 },	   { BINOP_MOD, 5, 0, 5 },
    { BINOP_MOD, 6, 3, 0 },	   { BINOP_EXP, 2, 10, 1024 },
    { BINOP_EXP, 3, -2, 0 },	   { BINOP_EXP, 1, -1, 0 },
    { BINOP_EXP, -2, 3, -8 },	   { BINOP_EXP, 7, 0, 1 },
    { BINOP_INTDIV, -9, 2, -4 },   { BINOP_MIN, -3, 4, -3 },
    { BINOP_MAX, -3, 4, 4 },	   { BINOP_LOGICAL_AND, 2, 3, 1 },
    { BINOP_LOGICAL_OR, 0, 0, 0 }, { BINOP_GEQ, 3, 3, 1 },
    { BINOP_GTR, 3, 3, 0 },	   { BINOP_LSH, 1, 65, 2 },
  };
  for (const op_case &c : cases)
    {
      struct value *r
	= value_scalar_binop (value_from_integer (int_t, c.x),
			      value_from_integer (int_t, c.y), c.op);
      EXPECT_EQ (value_to_long (r), c.expected)
	<< "op " << c.op << " of " << c.x << " and " << c.y;
      // Two ints give an int for every operator in the table, comparisons and logical ones
      // included.
      EXPECT_EQ (value_type (r), int_t);
    }

  // Zero to a negative power would mean a division by zero, so it is an error of its own.
  EXPECT_EQ (error_of ([&] () {
	       value_scalar_binop (value_from_integer (int_t, 0),
				   value_from_integer (int_t, -1), BINOP_EXP);
	     }),
	     "Attempt to raise 0 to negative power.");
  EXPECT_EQ (error_of ([&] () {
	       value_scalar_binop (value_from_integer (int_t, 1),
				   value_from_integer (int_t, 1),
				   BINOP_CONCAT);
	     }),
	     "Invalid binary operation on numbers.");
  /* The most negative number divided by -1 wraps instead of trapping.  */
  struct type *ll = bt ()->long_long_type;
  struct value *q
    = value_scalar_binop (value_from_integer (ll, INT64_MIN),
			  value_from_integer (ll, -1), BINOP_DIV);
  EXPECT_EQ (value_to_long (q), INT64_MIN);
}

TEST_F (ArithTest, ScalarBinopResultTypes)
{
  struct type *char_t = bt ()->char_type;
  struct type *int_t = bt ()->int_type;
  struct type *uint_t = bt ()->unsigned_int_type;
  struct type *ll_t = bt ()->long_long_type;

  /* A char shifted left keeps the char type and its low byte.  */
  struct value *r = value_scalar_binop (
    value_from_integer (char_t, 3), value_from_integer (int_t, 9), BINOP_LSH);
  EXPECT_EQ (value_type (r), char_t);
  // 3 << 9 is 1536, or 0x600, whose low byte is 0.
  EXPECT_EQ (value_to_long (r), 0);

  /* Equal lengths: unsigned arithmetic.  */
  r = value_scalar_binop (value_from_integer (uint_t, 0),
			  value_from_integer (int_t, 1), BINOP_SUB);
  EXPECT_EQ (value_type (r), uint_t);
  EXPECT_EQ (value_to_long (r), 4294967295LL);
  r = value_scalar_binop (value_from_integer (int_t, 0),
			  value_from_integer (uint_t, 1), BINOP_SUB);
  // The same types in the other order: which operand is unsigned makes no difference.
  EXPECT_EQ (value_type (r), uint_t);
  /* The longer signed type wins over a shorter unsigned one.  */
  r = value_scalar_binop (value_from_integer (ll_t, 0),
			  value_from_integer (uint_t, 1), BINOP_SUB);
  EXPECT_EQ (value_type (r), ll_t);
  // Eight signed bytes hold every value of the 4-byte unsigned type, so 0 - 1 is -1 here and does
  // not wrap as it did with two operands of 4 bytes.
  EXPECT_EQ (value_to_long (r), -1);

  /* Booleans: bitwise and equality only.  */
  struct type *bool_t = bt ()->bool_type;
  r = value_scalar_binop (value_from_integer (bool_t, 1),
			  value_from_integer (bool_t, 0), BINOP_BITWISE_IOR);
  EXPECT_EQ (value_type (r), bool_t);
  EXPECT_EQ (value_to_long (r), 1);
  EXPECT_EQ (error_of ([&] () {
	       value_scalar_binop (value_from_integer (bool_t, 1),
				   value_from_integer (bool_t, 1), BINOP_ADD);
	     }),
	     "Invalid operation on booleans.");

  /* Floating exponentiation and the float-only results.  */
  struct type *dbl = bt ()->double_type;
  r = value_scalar_binop (value_from_float (dbl, 2.0),
			  value_from_integer (int_t, 3), BINOP_EXP);
  // The int exponent is converted, and the power is computed as a floating number.
  EXPECT_EQ (value_to_double (r), 8.0);
  r = value_scalar_binop (value_from_float (dbl, 2.0),
			  value_from_float (dbl, 3.0), BINOP_MIN);
  EXPECT_EQ (value_to_double (r), 2.0);

  // A struct operand reaches this function when no user-defined operator was asked for, and is
  // refused.
  EXPECT_EQ (error_of ([&] () {
	       value_scalar_binop (s_value (1, 'a'),
				   value_from_integer (int_t, 1), BINOP_ADD);
	     }),
	     "Argument to arithmetic operation not a number or boolean.");
}

TEST_F (ArithTest, EqualityAndOrderingOfValues)
{
  struct type *dbl = bt ()->double_type;
  struct type *int_t = bt ()->int_type;
  struct value *nan = value_from_float (dbl, NAN);
  // The same value object stands on both sides, so comparing identities instead of numbers would
  // give the wrong answer for a NaN.
  EXPECT_FALSE (value_equals (nan, nan));
  EXPECT_FALSE (value_less_than (nan, nan));

  // Two separately made structs of one type are equal when their contents are. Ordering them is
  // refused below, even for equal types.
  EXPECT_TRUE (value_equals (s_value (1, 'a'), s_value (1, 'a')));
  EXPECT_FALSE (value_equals (s_value (1, 'a'), s_value (2, 'a')));
  EXPECT_EQ (error_of ([&] () {
	       value_equals (s_value (1, 'a'), value_from_integer (int_t, 1));
	     }),
	     "Invalid type combination in equality test.");
  EXPECT_EQ (error_of ([&] () {
	       value_less_than (s_value (1, 'a'), s_value (1, 'a'));
	     }),
	     "Invalid type combination in ordering comparison.");

  /* Strings compare bytewise, shorter prefixes first.  */
  struct type *char_t = bt ()->char_type;
  // The length is passed explicitly and counts no terminating null: "ab" is a value of 2 bytes.
  struct value *ab = value_from_char_string ("ab", 2, char_t);
  struct value *abc = value_from_char_string ("abc", 3, char_t);
  struct value *b = value_from_char_string ("b", 1, char_t);
  EXPECT_EQ (value_string_compare (ab, abc), -1);
  // The first differing byte decides before the length does: "b" comes after "abc" although it is
  // shorter.
  EXPECT_EQ (value_string_compare (b, abc), 1);
  EXPECT_EQ (
    value_string_compare (ab, value_from_char_string ("ab", 2, char_t)), 0);
  EXPECT_TRUE (value_less_than (ab, b));

  /* Negative zero is false.  */
  EXPECT_TRUE (value_is_false (value_from_float (dbl, -0.0)));
  EXPECT_FALSE (value_is_false (value_from_float (dbl, 0.5)));
  // A struct counts as false when all its bytes are zero.
  EXPECT_TRUE (value_is_false (s_value (0, 0)));
}

TEST_F (ArithTest, ConcatenationAndRepetitionOfStrings)
{
  struct type *char_t = bt ()->true_char_type;
  struct type *int_t = bt ()->int_type;
  // The length comes from the value's type, since the contents carry no terminating null that
  // could end the string.
  auto text = [] (struct value *v) {
    int len = check_typedef (value_type (v))->length;
    return std::string ((const char *) value_contents_available (v), len);
  };
  struct value *ab = value_from_char_string ("ab", 2, char_t);
  struct value *three = value_from_integer (int_t, 3);
  // The count may stand on either side of the string. A single character may be repeated as well,
  // or joined to a string.
  EXPECT_EQ (text (value_concatenate (three, ab)), "ababab");
  EXPECT_EQ (text (value_concatenate (ab, three)), "ababab");
  EXPECT_EQ (text (value_concatenate (value_from_integer (int_t, 2),
				      value_from_integer (char_t, 'z'))),
	     "zz");
  EXPECT_EQ (text (value_concatenate (ab, value_from_integer (char_t, 'c'))),
	     "abc");
  EXPECT_EQ (error_of ([&] () {
	       value_concatenate (ab,
				  value_from_float (bt ()->double_type, 1.0));
	     }),
	     "Strings can only be concatenated with other strings.");
  // The left operand sets the meaning and so the message: with an integer first the right operand
  // is something to repeat, with a string first, as above, something to append.
  EXPECT_EQ (error_of ([&] () {
	       value_concatenate (three,
				  value_from_float (bt ()->double_type, 1.0));
	     }),
	     "can't repeat values of that type");
  EXPECT_EQ (error_of ([&] () {
	       value_concatenate (three,
				  value_from_integer (bt ()->bool_type, 1));
	     }),
	     "unimplemented support for boolean repeats");
  EXPECT_EQ (error_of ([&] () {
	       value_concatenate (value_from_float (bt ()->double_type, 1.0),
				  ab);
	     }),
	     "illegal operands for concatenation.");
  EXPECT_EQ (error_of ([&] () {
	       value_concatenate (value_from_integer (int_t, -1), ab);
	     }),
	     "Invalid number -1 of repetitions.");

  /* A repetition longer than a value can be is refused before any room
     is made for it.  */
  struct value *big
    = value_new (string_type_for_range (char_t, 0, INT_MAX - 1));
  // The string has 2147483647 characters and the count is the same number, so the product needs 62
  // bits. The message shows it in full, which an int computation could not give.
  struct value *most = value_from_integer (int_t, INT_MAX);
  EXPECT_EQ (error_of ([&] () { value_concatenate (most, big); }),
	     "Value of 4611686014132420609 bytes is too large.");
  EXPECT_EQ (error_of ([&] () { value_concatenate (big, most); }),
	     "Value of 4611686014132420609 bytes is too large.");

  /* So is a concatenation, before the contents of either string are
     read.  */
  struct value *half
    = value_new_lazy (string_type_for_range (char_t, 0, 0x3fffffff));
  // Each half has 0x3fffffff + 1 = 2^30 bytes; together they make 2^31, one more than INT_MAX. The
  // values are lazy, so an attempt to fetch their contents first would show up as a different
  // error.
  EXPECT_EQ (error_of ([&] () { value_concatenate (half, half); }),
	     "Value of 2147483648 bytes is too large.");
  struct value *most_bytes
    = value_new_lazy (string_type_for_range (char_t, 0, INT_MAX - 1));
  // INT_MAX bytes are still allowed for one value, and a single character more passes the limit,
  // whichever side it stands on.
  EXPECT_EQ (error_of ([&] () {
	       value_concatenate (most_bytes,
				  value_from_integer (char_t, 'c'));
	     }),
	     "Value of 2147483648 bytes is too large.");
  EXPECT_EQ (error_of ([&] () {
	       value_concatenate (value_from_integer (char_t, 'c'),
				  most_bytes);
	     }),
	     "Value of 2147483648 bytes is too large.");
}

TEST_F (ArithTest, SubscriptsOfValuesOutsideMemory)
{
  struct type *int_t = bt ()->int_type;
  struct type *arr_t = array_type_for_range (int_t, 0, 3);
  struct value *arr = value_new (arr_t);
  for (int i = 0; i < 4; i++)
    {
      // The elements are 0, 10, 20 and 30, so that a value read back tells its index.
      int v = 10 * i;
      memcpy (value_contents_raw_ptr (arr) + 4 * i, &v, 4);
    }
  EXPECT_EQ (value_to_long (value_subscript_checked (arr, 2)), 20);
  EXPECT_EQ (error_of ([&] () { value_subscript_checked (arr, 5); }),
	     "no such vector element");
  // The last argument is the lower bound: index 1 lies below a bound of 2 and is refused just like
  // one past the end.
  EXPECT_EQ (error_of ([&] () { value_element_of_rvalue (arr, 1, 2); }),
	     "no such vector element");
  // With a lower bound of 1, index 3 is the third element: offset (3 - 1) * 4 = 8, value 20.
  struct value *elt = value_element_of_rvalue (arr, 3, 1);
  EXPECT_EQ (value_to_long (elt), 20);
  EXPECT_EQ (value_offset (elt), 8);

  /* An index whose byte offset passes 4 GiB does not wrap around to the
     first elements, and an array of unknown size outside memory is
     read only within the contents it holds.  */
  static const text_case cases[] = {
    { "print {1, 2, 3, 4}[1073741824]", "error: no such vector element" },
    { "print {1, 2, 3, 4}[1073741825]", "error: no such vector element" },
    { "print {1, 2, 3, 4}[4294967296]", "error: Value out of range." },
    { "print ((int[]) {7})[0]", "$N = 7\n" },
    { "print ((int[]) {7})[1]", "error: no such vector element" },
    { "print ((int[]) {7})[100000]", "error: no such vector element" },
  };
  // 1073741824 * 4 is 2^32, which in 32 bits would be offset 0, and the next index would give
  // offset 4. Both would pass a bounds check made on the wrapped offset, so the index has to be
  // checked before it is scaled.
  CHECK_TABLE (cases);

  /* An array of unknown size in memory: an element whose offset does
     not fit a value's offset is refused rather than read elsewhere.  */
  struct type *open_t = array_type_for_range (int_t, 0, 0);
  // The type is made with the single index 0; marking its upper bound undefined then turns it into
  // an array of unknown size.
  TYPE_HIGH_BOUND_KIND (TYPE_INDEX_TYPE (open_t)) = BOUND_UNDEFINED;
  struct value *open_arr
    = value_memory_from_contents (open_t, nullptr, 0x1000);
  struct value *far = value_element_of_rvalue (open_arr, 1000, 0);
  // Index 1000 is accepted, since there is no upper bound to hold it against: 1000 * 4 = 4000.
  // Index 1073741824 below would need the offset 2^32.
  EXPECT_EQ (value_offset (far), 4000);
  EXPECT_EQ (
    error_of ([&] () { value_element_of_rvalue (open_arr, 1073741824, 0); }),
    "Value out of range.");
}

TEST_F (ArithTest, ArraysOfUnknownSizeTakeTheSizeOfWhatTheyHold)
{
  // The array type takes its size from the initializer: two ints make int [2] of 8 bytes, and the
  // string "ab" makes char [3] because its terminating null is kept. A size that is given stays as
  // it is, so a third element for int[2] is refused.
  static const text_case cases[] = {
    { "print (int[]) {7}", "$N = {7}\n" },
    { "print ((int[]) {7})", "$N = {7}\n" },
    { "print (int[]) {7, 8}", "$N = {7, 8}\n" },
    { "print (long[]) {7, 8}", "$N = {7, 8}\n" },
    { "whatis (int[]) {7, 8}", "type = int [2]\n" },
    { "print sizeof ((int[]) {7, 8})", "$N = 8\n" },
    { "print (char[]) \"ab\"", "$N = \"ab\"\n" },
    { "whatis (char[]) \"ab\"", "type = char [3]\n" },
    { "print (int[2]) {7, 8, 9}", "error: Too many array elements" },
  };
  CHECK_TABLE (cases);
}

TEST_F (ArithTest, PointerMathOnIncompleteTypes)
{
  struct type *incomplete
    = arch_composite_type (arch, "opaque", TYPE_CODE_STRUCT);
  // The struct has a name but no fields and thus no known size to scale an integer by. Moving the
  // pointer is an error, with a message that names the type if it has a name; the unnamed struct
  // below gets the general wording.
  struct value *p = value_from_pointer (pointer_type_to (incomplete), 64);
  EXPECT_EQ (error_of ([&] () { value_pointer_add (p, 1); }),
	     "Cannot perform pointer math on incomplete type \"opaque\", try "
	     "casting to a known type, or void *.");
  struct type *anon = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  struct value *q = value_from_pointer (pointer_type_to (anon), 64);
  EXPECT_EQ (error_of ([&] () { value_pointer_add (q, 1); }),
	     "Cannot perform pointer math on incomplete types, try casting "
	     "to a known type, or void *.");

  /* Subtracting pointers to an incomplete type warns and counts
     bytes.  */
  struct value *p2 = value_from_pointer (pointer_type_to (incomplete), 72);
  // Empties the collected stderr, so that the text taken after the subtraction holds its warning
  // and nothing older.
  test_stderr_take ();
  // With a size of 1 assumed, the difference is (72 - 64) / 1 = 8.
  EXPECT_EQ (value_ptrdiff (p2, p), 8);
  EXPECT_NE (test_stderr_take ().find ("Type size unknown, assuming 1. Try "
				       "casting to a known type, or void *."),
	     std::string::npos);

  set_var ("opq", p);
  // The decrement operator of an expression follows the same rule as the direct call.
  EXPECT_EQ (run ("print --$opq"),
	     "error: Cannot perform pointer math on incomplete type "
	     "\"opaque\", try casting to a known type, or void *.");
}

TEST_F (ArithTest, VectorsOperateElementWise)
{
  struct type *int_t = bt ()->int_type;
  struct type *vec_t = vector_type_new (int_t, 4);
  struct value *v = value_new (vec_t);
  for (int i = 0; i < 4; i++)
    {
      // The vector holds 1, 2, 3 and 4.
      int x = i + 1;
      memcpy (value_contents_raw_ptr (v) + 4 * i, &x, 4);
    }
  auto element = [] (struct value *vec, int i) {
    int x;
    memcpy (&x, value_contents_available (vec) + 4 * i, 4);
    return x;
  };
  // Elements are combined pair by pair, so the last is 4 + 4 = 8. A scalar operand is first
  // widened to a vector with the same number in each element, which makes the third element of the
  // product 3 * 3 = 9.
  struct value *sum = value_scalar_binop (v, v, BINOP_ADD);
  EXPECT_EQ (element (sum, 3), 8);
  struct value *scaled
    = value_scalar_binop (v, value_from_integer (int_t, 3), BINOP_MUL);
  EXPECT_EQ (element (scaled, 2), 9);
  struct value *neg = value_negate (v);
  EXPECT_EQ (element (neg, 0), -1);
  struct value *comp = value_bitwise_complement (v);
  EXPECT_EQ (element (comp, 1), ~2);

  struct type *short_vec = vector_type_new (bt ()->short_type, 4);
  // 70000 does not fit a 2-byte element. Widening refuses to lose bits, unlike the cast (short)
  // 70000, which gives 4464.
  EXPECT_EQ (error_of ([&] () {
	       value_vector_widen (value_from_integer (int_t, 70000),
				   short_vec);
	     }),
	     "conversion of scalar to vector involves truncation");
  struct type *vec2 = vector_type_new (int_t, 2);
  EXPECT_EQ (
    error_of ([&] () { value_scalar_binop (v, value_new (vec2), BINOP_ADD); }),
    "Cannot perform operation on vectors with different types");
}

/* ------------------------------------------------------------------ */
/* User-defined operators and overload resolution.  */

TEST_F (ArithTest, WhichOperatorsAskForUserDefinedOnes)
{
  struct type *s = struct_s ();
  struct type *int_t = bt ()->int_type;
  struct type *ref_s = reference_type_to (s);
  // One operand of class type is enough, on either side, and a reference to a class counts as the
  // class. Assignment, concatenation and taking an address keep their built-in meaning even for a
  // class.
  EXPECT_TRUE (binop_needs_user_operator (BINOP_ADD, s, int_t));
  EXPECT_TRUE (binop_needs_user_operator (BINOP_ADD, int_t, ref_s));
  EXPECT_FALSE (binop_needs_user_operator (BINOP_ASSIGN, s, s));
  EXPECT_FALSE (binop_needs_user_operator (BINOP_CONCAT, s, s));
  EXPECT_FALSE (binop_needs_user_operator (BINOP_ADD, int_t, int_t));
  EXPECT_TRUE (unop_needs_user_operator (UNOP_NEG, s_value (1, 'a')));
  EXPECT_FALSE (unop_needs_user_operator (UNOP_ADDR, s_value (1, 'a')));

  struct value *a = s_value (1, 'a');
  // The class stands on the right of an int. The operator is looked for in the left operand, which
  // has no members, so the call fails although binop_needs_user_operator accepts such a pair.
  EXPECT_EQ (error_of ([&] () {
	       value_x_binop (value_from_integer (int_t, 1), a, BINOP_ADD,
			      OP_NULL, eval_normal);
	     }),
	     "Can't do that binary op on that type");
  EXPECT_EQ (error_of ([&] () {
	       value_x_unop (value_from_integer (int_t, 1), UNOP_NEG,
			     eval_normal);
	     }),
	     "Can't do that unary op on that type");
}

/* A class whose operators are callable members: calling them is the
   program's business, asking for their type is not.  */
TEST_F (ArithTest, UserDefinedOperatorsOfAHandBuiltClass)
{
  struct type *int_t = bt ()->int_type;
  // A field of function type stands in for a member operator. Its return type, double, differs
  // from the class and from int, so that a type answered by the tests can be traced to the
  // operator.
  struct type *fn_t = function_type_returning (bt ()->double_type);
  struct type *c = arch_composite_type (arch, "C", TYPE_CODE_STRUCT);
  composite_type_append_field (c, "v", int_t);
  composite_type_append_field (c, "operator+", fn_t);
  composite_type_append_field (c, "operator-", fn_t);
  composite_type_append_field (c, "operator+=", fn_t);
  composite_type_append_field (c, "operator++", fn_t);
  /* The object lies in the program's memory at 0x100.  */
  set_var ("pobj", value_from_pointer (pointer_type_to (c), 0x100));

  // For "whatis" the return type of the operator is enough, except for (*$pobj)++, which answers
  // with the type of the object itself. For "print" the operator must be called, which needs a
  // process. Plain assignment asks for no operator and fails at reading the object from 0x100, and
  // & gives the address without reading anything.
  static const text_case cases[] = {
    { "whatis *$pobj + 1", "type = double\n" },
    { "whatis 1 + *$pobj", "error: Can't do that binary op on that type" },
    { "whatis -*$pobj", "type = double\n" },
    { "whatis (*$pobj)++", "type = struct C\n" },
    { "whatis *$pobj * 2", "error: Structure has no component named "
			   "operator*." },
    { "print *$pobj + 1", "error: You can't do that without a process to "
			  "debug." },
    { "print *$pobj += 2", "error: You can't do that without a process to "
			   "debug." },
    { "print (*$pobj)++", "error: You can't do that without a process to "
			  "debug." },
    { "print -*$pobj", "error: You can't do that without a process to "
		       "debug." },
    { "print *$pobj <<= 2", "error: Invalid binary operation specified." },
    { "print ~*$pobj", "error: Structure has no component named "
		       "operator~." },
    { "print *$pobj = *$pobj", "error: Cannot access memory at address "
			       "0x100" },
    { "print &*$pobj", "$N = (struct C *) 0x100\n" },
  };
  CHECK_TABLE (cases);

  language_select (language_cplus);
  // The member operator is found under C++ in the same way as under C.
  EXPECT_EQ (run ("whatis *$pobj - 1"), "type = double\n");
  /* No operator* among the methods: the functions of the namespaces are
     asked next, which needs the symbol tables.  */
  EXPECT_EQ (run ("print *$pobj * 1").rfind ("error: ", 0), 0u);
}

/* A class whose operator-> gives the class again: asking for a member
   through it ends instead of applying the operator for ever.  */
TEST_F (ArithTest, UserArrowOperatorLeadingBackToItsClass)
{
  struct type *d = arch_composite_type (arch, "D", TYPE_CODE_STRUCT);
  composite_type_append_field (d, "v", bt ()->int_type);
  // The return type is D itself, so applying operator-> to its result leads to the same operator
  // again.
  composite_type_append_field (d, "operator->", function_type_returning (d));
  set_var ("pd", value_from_pointer (pointer_type_to (d), 0x100));
  // The first row follows types alone and comes back to D, which is reported. The second has to
  // call the operator and stops at the missing process. In the third $pd is a plain pointer, so
  // the built-in arrow applies and finds v.
  static const text_case cases[] = {
    { "whatis (*$pd)->v",
      "error: operator-> of `D' leads back to the same class." },
    { "print (*$pd)->v", "error: You can't do that without a process to "
			 "debug." },
    { "whatis $pd->v", "type = int\n" },
  };
  CHECK_TABLE (cases);
}

/* Methods f (int), f (double) and f (char *) of a class, `this' first.  */
class OverloadTest : public ArithTest
{
protected:
  struct type *cls = nullptr;
  // The class's method list and the method types point into this array and the next one, so both
  // belong to the fixture and live as long as the test that uses cls.
  struct type_method methods[3]{};
  // For method i, params[i][0] is `this' and params[i][1] the declared argument.
  struct type_field params[3][2]{};

  // Runs the base fixture first, then builds a new class with its three methods: parameters, then
  // method types made from them, then the list that names the group. The order of arg_types and
  // names must agree, since index i ties them together, and the tests expect these indexes: 0 for
  // int, 1 for double, 2 for char *.
  void
  SetUp () override
  {
    ArithTest::SetUp ();
    cls = arch_composite_type (arch, "K", TYPE_CODE_STRUCT);
    composite_type_append_field (cls, "x", bt ()->int_type);
    struct type *arg_types[3] = {
      bt ()->int_type,
      bt ()->double_type,
      pointer_type_to (bt ()->char_type),
    };
    static const char *const names[3]
      = { "_ZN1K1fEi", "_ZN1K1fEd", "_ZN1K1fEPc" };
    for (int i = 0; i < 3; i++)
      {
	params[i][0].type = pointer_type_to (cls);
	// Marks `this' as a parameter that the source does not declare.
	params[i][0].artificial = 1;
	params[i][1].type = arg_types[i];
	struct type *mt = arch_type_new (arch, TYPE_CODE_METHOD, 1, nullptr);
	type_set_method (mt, cls, bt ()->void_type, params[i], 2, 0);
	methods[i].type = mt;
	methods[i].physname = names[i];
      }
    // Has to come before the assignments through TYPE_CPLUS_SPECIFIC below, which write into the
    // part allocated here.
    type_cplus_part_alloc (cls);
    // Shared by all tests of the fixture and filled anew by each SetUp, because the methods it
    // points to belong to the current fixture object.
    static struct type_method_list list;
    list.name = "f";
    list.length = 3;
    list.fn_fields = methods;
    TYPE_CPLUS_SPECIFIC (cls)->nfn_fields = 1;
    TYPE_CPLUS_SPECIFIC (cls)->fn_fieldlists = &list;
  }

  // Returns the index in methods of the overload that fits ARG best. The first argument is a
  // pointer to K for `this'; the ranking goes by types, so nothing has to exist at 0x100.
  int
  champion (struct value *arg)
  {
    struct value *args[2]
      = { value_from_pointer (pointer_type_to (cls), 0x100), arg };
    struct badness_vector *bv = nullptr;
    int champ = find_oload_champ (args, 2, 3, methods, nullptr, nullptr, &bv);
    // The ranks of the champion are handed over through BV and have to be freed here.
    badness_vector_free (bv);
    return champ;
  }
};

TEST_F (OverloadTest, RankingChoosesTheBestMethod)
{
  // An exact match wins, and so does a promotion over a conversion: char goes to f (int), and
  // float to f (double).
  EXPECT_EQ (champion (value_from_integer (bt ()->int_type, 1)), 0);
  EXPECT_EQ (champion (value_from_integer (bt ()->char_type, 1)), 0);
  EXPECT_EQ (champion (value_from_float (bt ()->double_type, 1.5)), 1);
  EXPECT_EQ (champion (value_from_float (bt ()->float_type, 1.5)), 1);
  EXPECT_EQ (
    champion (value_from_pointer (pointer_type_to (bt ()->char_type), 0)), 2);

  /* With the ranking traced.  */
  overload_debug = 1;
  // Discards what was written to stderr before, so that the trace holds this one ranking.
  test_stderr_take ();
  champion (value_from_float (bt ()->double_type, 1.5));
  // The setting is global. It is switched off before the expectations, so that a failure does not
  // leave tracing on for later tests.
  overload_debug = 0;
  std::string trace = test_stderr_take ();
  EXPECT_NE (trace.find ("Overloaded method instance _ZN1K1fEd, # of parms "
			 "2\n"),
	     std::string::npos)
    << trace;
  // The champion is given by its index, 1 for f (double). In the rank lines below, position 0 is
  // `this', which fits with badness 0, and position 1 is the argument, where a double offered to a
  // char * gets 100.
  EXPECT_NE (trace.find ("Overload resolution champion is 1, ambiguous? 0\n"),
	     std::string::npos)
    << trace;
  /* A candidate that loses is traced with its own ranks.  */
  EXPECT_NE (trace.find ("Overloaded method instance _ZN1K1fEPc, # of parms "
			 "2\n...Badness @ 0 : 0\n...Badness @ 1 : 100\n"
			 "Overload resolution champion is 1, ambiguous? 0\n"),
	     std::string::npos)
    << trace;
}

TEST_F (OverloadTest, ResolutionReportsBadAndMissingMatches)
{
  struct value *obj = value_new (cls);
  // Runs the resolution for a method NAME with one argument and returns the error message, or ""
  // if a method was chosen. The object and result variables are local because the call takes their
  // addresses.
  auto resolve = [&] (const char *name, struct value *arg) {
    struct value *args[2]
      = { value_from_pointer (pointer_type_to (cls), 0x100), arg };
    struct value *objp = obj;
    struct value *valp = nullptr;
    int staticp = -1;
    return error_of ([&] () {
      find_overload_match (args, 2, name, METHOD, &objp, nullptr, &valp,
			   nullptr, &staticp, 0);
    });
  };
  EXPECT_EQ (resolve ("f", value_from_integer (bt ()->int_type, 1)), "");
  // A K object converts to none of int, double and char *. The name is known, so the message
  // differs from the one for "g", which the class lacks.
  EXPECT_EQ (resolve ("f", obj),
	     "Cannot resolve method K::f to any overloaded instance");
  EXPECT_EQ (resolve ("g", value_from_integer (bt ()->int_type, 1)),
	     "Couldn't find method K::g");

  /* A data member of the name is the answer.  */
  struct value *args[2] = { value_from_pointer (pointer_type_to (cls), 0x100),
			    value_from_integer (bt ()->int_type, 1) };
  struct value *objp = obj;
  struct value *valp = nullptr;
  int staticp = 0;
  find_overload_match (args, 2, "x", METHOD, &objp, nullptr, &valp, nullptr,
		       &staticp, 0);
  // Ends the test here if no member was found, since the next line would use the null value.
  ASSERT_NE (valp, nullptr);
  EXPECT_EQ (value_type (valp), bt ()->int_type);
  // The flag is set although x is not a static member: a data member takes no `this' argument.
  EXPECT_EQ (staticp, 1);

  /* Member look-up with an argument list.  */
  struct value *o = obj;
  // Without an argument list there is nothing to choose an overload by, so the name of a method is
  // an error, and a different one from that for an unknown name.
  EXPECT_EQ (error_of ([&] () {
	       value_struct_member (&o, nullptr, "f", nullptr, "structure");
	     }),
	     "cannot resolve overloaded method `f': no arguments supplied");
  EXPECT_EQ (error_of ([&] () {
	       value_struct_member (&o, nullptr, "nothing", nullptr,
				    "structure");
	     }),
	     "There is no member or method named nothing.");
}

TEST_F (OverloadTest, AnEmptyGroupOfMethodsMatchesNothing)
{
  /* The class's group of methods named f is emptied.  */
  TYPE_CPLUS_SPECIFIC (cls)->fn_fieldlists[0].length = 0;
  // The group is still found by its name but offers no candidate, so the error is that of a failed
  // match and not "Couldn't find method".
  struct value *obj = value_new (cls);
  struct value *args[2] = { value_from_pointer (pointer_type_to (cls), 0x100),
			    value_from_integer (bt ()->int_type, 1) };
  struct value *objp = obj;
  struct value *valp = nullptr;
  int staticp = -1;
  EXPECT_EQ (error_of ([&] () {
	       find_overload_match (args, 2, "f", METHOD, &objp, nullptr,
				    &valp, nullptr, &staticp, 0);
	     }),
	     "Cannot resolve method K::f to any overloaded instance");
  // No result was stored on the way to the error.
  EXPECT_EQ (valp, nullptr);
}

/* A member operator+ (int) of a class and a free operator+ (class,
   double) in the program's symbol table: an argument of type double
   chooses the free function, and the static flag then speaks of no
   method.  */
TEST_F (ArithTest, FreeOperatorChosenOverAMemberIsNotStatic)
{
  symtab_fixture::test_program_space ps;
  struct objfile *prog = ps.add_objfile ("prog");
  // The symbol table machinery has to be ready before symtab_build_start and the pending lists are
  // used below.
  buildsym_init ();

  struct type *k = arch_composite_type (arch, "K2", TYPE_CODE_STRUCT);
  k->main->name = "K2";
  composite_type_append_field (k, "x", bt ()->int_type);
  static struct type_field params[2];
  params[0].type = pointer_type_to (k);
  params[0].artificial = 1;
  params[1].type = bt ()->int_type;
  struct type *mt = arch_type_new (arch, TYPE_CODE_METHOD, 1, nullptr);
  type_set_method (mt, k, bt ()->int_type, params, 2, 0);
  /* The method list is preceded by a static method, so a read before
     the list would see a static one.  */
  static struct type_method methods[2];
  methods[0].type = mt;
  methods[0].voffset = 1;
  methods[1].type = mt;
  methods[1].physname = "_ZN2K2plEi";
  type_cplus_part_alloc (k);
  static struct type_method_list list;
  list.name = "operator+";
  list.length = 1;
  // The list starts at the second element and has length 1. An index of -1, which means no method,
  // would therefore land on the static entry in methods[0] and be noticed, instead of reading
  // memory that happens to lie there.
  list.fn_fields = &methods[1];
  TYPE_CPLUS_SPECIFIC (k)->nfn_fields = 1;
  TYPE_CPLUS_SPECIFIC (k)->fn_fieldlists = &list;

  struct type *free_params[2] = { k, bt ()->double_type };
  struct type *ftype
    = lookup_function_type_with_arguments (bt ()->int_type, 2, free_params);
  // The symbol is made between the start and the end of a symbol table and put on the pending list
  // of globals, from which end_symtab builds the blocks. That is how the look-up by name finds the
  // free function.
  symtab_build_start ("k.cc", "/src", 0x100);
  struct symbol *free_op
    = symtab_fixture::make_symbol (prog, "operator+(K2, double)", VAR_DOMAIN,
				   LOC_BLOCK, ftype, language_cplus);
  pending_list_add_symbol (free_op, &global_symbols);
  end_symtab (0x200, prog, 0);

  struct value *args[3]
    = { value_from_pointer (pointer_type_to (k), 0x100),
	value_from_float (bt ()->double_type, 1.5), nullptr };
  struct value *valp = nullptr;
  struct symbol *symp = nullptr;
  int staticp = -1;
  // BOTH lets members and free functions compete. For 1.5 the member would need a conversion to
  // int, while the free function takes a double as it is and wins.
  EXPECT_EQ (error_of ([&] () {
	       find_overload_match (args, 2, "operator+", BOTH, &args[0],
				    nullptr, &valp, &symp, &staticp, 0);
	     }),
	     "");
  EXPECT_EQ (symp, free_op);
  EXPECT_EQ (valp, nullptr);
  // The flag started as -1, so 0 shows that it was written and did not come from the static entry
  // before the list.
  EXPECT_EQ (staticp, 0);
  buildsym_free_pending ();
}

/* A function symbol given without a name whose overloads cannot be
   found in the program's blocks: the error names the function.  */
TEST_F (ArithTest, UnfoundOverloadsOfAGivenFunctionNameIt)
{
  symtab_fixture::test_program_space ps;
  struct objfile *prog = ps.add_objfile ("prog");
  struct type *params[1] = { bt ()->int_type };
  struct type *ftype
    = lookup_function_type_with_arguments (bt ()->int_type, 1, params);
  // The symbol is made but put into no block, so a look-up of its name in the program finds
  // nothing.
  struct symbol *lonely = symtab_fixture::make_symbol (
    prog, "ns::lonely(int)", VAR_DOMAIN, LOC_BLOCK, ftype, language_cplus);
  struct value *args[2] = { value_from_integer (bt ()->int_type, 1), nullptr };
  struct symbol *symp = nullptr;
  // The name argument is null, so the name comes from the symbol; the message gives it without the
  // namespace and the parameter list.
  EXPECT_EQ (error_of ([&] () {
	       find_overload_match (args, 1, nullptr, NON_METHOD, nullptr,
				    lonely, nullptr, &symp, nullptr, 0);
	     }),
	     "No symbol \"lonely\" in current context.");
}

TEST_F (OverloadTest, MembersNamedThroughTheClass)
{
  /* Two user overloads need a type to choose between them.  */
  EXPECT_EQ (error_of ([&] () {
	       value_aggregate_elt (cls, "f", nullptr, 0, eval_normal);
	     }),
	     "non-unique member `f' requires type instantiation");

  /* With an expected method type, the one whose parameters match; its
     code needs the symbol tables, so nothing is found.  */
  struct type_field want[2]{};
  // Describes the wanted method as f (double), with the same artificial `this' parameter as the
  // methods of the class have.
  want[0].type = pointer_type_to (cls);
  want[0].artificial = 1;
  want[1].type = bt ()->double_type;
  struct type *mt = arch_type_new (arch, TYPE_CODE_METHOD, 1, nullptr);
  type_set_method (mt, cls, bt ()->void_type, want, 2, 0);
  // A pointer that is not null and is not used as one, so that the null found afterwards must come
  // from the call.
  struct value *found = reinterpret_cast<struct value *> (1);
  EXPECT_EQ (error_of ([&] () {
	       found = value_aggregate_elt (cls, "f", mt, 0, eval_normal);
	     }),
	     "");
  EXPECT_EQ (found, nullptr);
  // The method type points at WANT, so this changes it to f (short). A short would convert to int
  // in a call, but the parameter types must match here, and none does.
  want[1].type = bt ()->short_type;
  EXPECT_EQ (
    error_of ([&] () { value_aggregate_elt (cls, "f", mt, 0, eval_normal); }),
    "no member function matches that type instantiation");

  /* A data member: a member pointer when its address is wanted, a zero
     value when only its type is, and `this' otherwise.  */
  struct value *mp = value_aggregate_elt (cls, "x", nullptr, 1, eval_normal);
  // The member pointer holds the offset of the member in its class, 0 for x as the first field.
  EXPECT_EQ (TYPE_CODE (value_type (mp)), TYPE_CODE_MEMBERPTR);
  EXPECT_EQ (value_to_long (mp), 0);
  struct value *z
    = value_aggregate_elt (cls, "x", nullptr, 0, eval_no_side_effects);
  EXPECT_EQ (value_type (z), bt ()->int_type);
  EXPECT_EQ (error_of ([&] () {
	       value_aggregate_elt (cls, "x", nullptr, 0, eval_normal);
	     }),
	     "Cannot reference non-static field \"x\"");
}

TEST_F (ArithTest, ScopedEnumerationConstants)
{
  struct type *e = arch_type_new (arch, TYPE_CODE_ENUM, 4, nullptr);
  e->main->tagname = "Colour";
  // A scoped enumeration, whose constants are stored with the name of the type in front, as in
  // "Colour::green", but asked for without it.
  e->main->flag_declared_class = 1;
  // Static because the type keeps a pointer to the array.
  static struct type_field fields[2];
  fields[0].name = "Colour::red";
  fields[0].loc_kind = FIELD_LOC_ENUMVAL;
  fields[0].loc.enumval = 3;
  fields[1].name = "Colour::green";
  fields[1].loc_kind = FIELD_LOC_ENUMVAL;
  fields[1].loc.enumval = 8;
  e->main->flds.fields = fields;
  e->main->nfields = 2;
  struct value *v = value_aggregate_elt (e, "green", nullptr, 0, eval_normal);
  EXPECT_EQ (value_to_long (v), 8);
  EXPECT_EQ (value_type (v), e);
  EXPECT_EQ (error_of ([&] () {
	       value_aggregate_elt (e, "blue", nullptr, 0, eval_normal);
	     }),
	     "no constant named \"blue\" in enum \"Colour\"");
  // "en" is the end of "Colour::green" but not the whole name after the "::". Comparing ends of
  // names alone would take it for the constant.
  EXPECT_EQ (error_of ([&] () {
	       value_aggregate_elt (e, "en", nullptr, 0, eval_normal);
	     }),
	     "no constant named \"en\" in enum \"Colour\"");
}

TEST_F (ArithTest, DestructorNames)
{
  struct type *foo = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  foo->main->name = "Foo<int>";
  // The template arguments of the class do not count: "~Foo" names the destructor of Foo<int>. A
  // name without the tilde gives 0, while a tilde before another name is an error.
  EXPECT_EQ (is_destructor_name_of ("~Foo", foo), 1);
  EXPECT_EQ (is_destructor_name_of ("Foo", foo), 0);
  EXPECT_EQ (error_of ([&] () { is_destructor_name_of ("~Bar", foo); }),
	     "name of destructor must equal name of class");
}

TEST_F (ArithTest, AnonymousMembersAndAmbiguousBases)
{
  /* struct O { int a; union { int u; char uc; }; };  */
  struct type *u = arch_composite_type (arch, nullptr, TYPE_CODE_UNION);
  composite_type_append_field (u, "u", bt ()->int_type);
  composite_type_append_field (u, "uc", bt ()->char_type);
  struct type *o = arch_composite_type (arch, "O", TYPE_CODE_STRUCT);
  composite_type_append_field (o, "a", bt ()->int_type);
  // An empty field name makes the union anonymous, and its members can be looked up as if they
  // belonged to O.
  composite_type_append_field (o, "", u);
  struct value *ov = value_new (o);
  int seven = 7;
  // The union follows the int a, so u lies at offset 4. The 7 found below proves that the offset
  // of the union was added.
  memcpy (value_contents_raw_ptr (ov) + 4, &seven, 4);
  struct value *arg = ov;
  LONGEST found = 0;
  EXPECT_EQ (error_of ([&] () {
	       found = value_to_long (value_struct_member (
		 &arg, nullptr, "u", nullptr, "structure"));
	     }),
	     "");
  EXPECT_EQ (found, 7);

  /* A member found again at the same offset is no ambiguity: the last
     one found stands.  */
  struct value *bad = value_from_integer (bt ()->int_type, 1);
  EXPECT_EQ (error_of ([&] () {
	       value_struct_member_at_bitpos (&bad, 0, bt ()->int_type,
					      "structure");
	     }),
	     "Attempt to extract a component of a value that is not a "
	     "structure.");
  // The call gets the address of ARG, so the variable is set to the object again before each use.
  arg = ov;
  found = 0;
  // Bit position 32 is byte 4, where the union starts. The type asked for is the union, so the
  // result has its length of 4 and is not one of the members inside it.
  EXPECT_EQ (error_of ([&] () {
	       found
		 = check_typedef (value_type (value_struct_member_at_bitpos (
				    &arg, 32, u, "structure")))
		     ->length;
	     }),
	     "");
  EXPECT_EQ (found, 4);
  arg = ov;
  // Bit 8 lies inside a, where no field begins.
  EXPECT_EQ (error_of ([&] () {
	       value_struct_member_at_bitpos (&arg, 8, bt ()->int_type,
					      "structure");
	     }),
	     "No field with matching bitpos and type.");
}

TEST_F (ArithTest, OverloadResolutionSetting)
{
  EXPECT_EQ (run ("show overload-resolution"),
	     "Overload resolution in evaluating C++ functions is on.\n");
  run ("set overload-resolution off");
  EXPECT_EQ (overload_resolution, 0);
  // The setting is global and outlives the test, so it has to end switched on, as it was found.
  run ("set overload-resolution on");
  EXPECT_EQ (overload_resolution, 1);
}

TEST_F (ArithTest, ThisNeedsAFrame)
{
  // C has no name for `this', so the error comes before any frame is looked for.
  EXPECT_EQ (error_of ([] () { value_of_this_object (current_language); }),
	     "no `this' in current language");
  language_select (language_cplus);
  std::string msg
    = error_of ([] () { value_of_this_object (current_language); });
  // In C++ the name exists but there is no frame to read it from. The test asks for an error
  // without fixing its text.
  EXPECT_FALSE (msg.empty ());
  // The quiet form answers the same situation with a null pointer instead of an error.
  EXPECT_EQ (this_value_quiet (current_language), nullptr);
}

} // namespace
