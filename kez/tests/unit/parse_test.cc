/* Expressions built element by element: layout, prefix conversion,
   lengths, printing with precedence, dumps, evaluation of the leaf and
   structural operators, the declarator type stack and the grammar
   helpers; and the errors of the other languages' lexers and grammars at
   the end of the text and on what they refuse.  */
#include "langs-print-fixture.h"
#include "test-arch.h"
#include "test-support.h"
#include "expression.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

/* A C-like operator table.  */
const struct op_print test_op_table[] = {
  { ",", BINOP_COMMA, PREC_COMMA, 0 },
  { "=", BINOP_ASSIGN, PREC_ASSIGN, 1 },
  { "||", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, 0 },
  { "&&", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, 0 },
  { "==", BINOP_EQUAL, PREC_EQUAL, 0 },
  { "+", BINOP_ADD, PREC_ADD, 0 },
  { "-", BINOP_SUB, PREC_ADD, 0 },
  { "*", BINOP_MUL, PREC_MUL, 0 },
  { "-", UNOP_NEG, PREC_PREFIX, 0 },
  { "sizeof ", UNOP_SIZEOF, PREC_PREFIX, 0 },
  { "++", UNOP_PREINCREMENT, PREC_PREFIX, 0 },
  { "ABS", UNOP_ABS, PREC_BUILTIN_FUNCTION, 0 },
  { nullptr, OP_NULL, PREC_NULL, 0 },
};

// Zero-initialised, so its null name marks it as not yet filled in.
struct language_descriptor test_language;

// Fills the descriptor on the first call and returns the same address each time.
const struct language_descriptor *
test_lang ()
{
  if (test_language.name == nullptr)
    {
      /* The test language starts from the operations of the unknown
	 language.  */
      test_language = unknown_language_defn;
      test_language.name = "test";
      test_language.expression_ops = &expression_ops_standard;
      test_language.operator_print_table = test_op_table;
    }
  return &test_language;
}

/* The small test architecture of the architecture tests.  */
struct kezarch *
expr_arch ()
{
  static struct kezarch *arch;
  // The setup runs once per process, before the architecture is first fetched.
  if (arch == nullptr)
    {
      test_arch::setup ();
      arch = test_arch::get ();
    }
  return arch;
}

/* Writes an expression in postfix order, as a grammar does.  */
struct Builder
{
  // Holds the growing expression in expout. The builder has no destructor that frees it, so the
  // test that takes the expression must release it.
  struct parser_state ps;

  Builder ()
  {
    parser_state_init (&ps, 10, test_lang (), expr_arch ());
  }

  // Writes a value history reference, $n, as three elements. The opcode stands at both ends, so
  // the group can be recognised from its last element in postfix order and from its first in
  // prefix order.
  Builder &
  last (LONGEST n)
  {
    expout_write_opcode (&ps, OP_LAST);
    expout_write_long (&ps, n);
    expout_write_opcode (&ps, OP_LAST);
    return *this;
  }
  // Writes an operator that takes one element. Its operands must have been written before it.
  Builder &
  op (enum exp_opcode o)
  {
    expout_write_opcode (&ps, o);
    return *this;
  }
  // The count covers the arguments alone. The callee is written first, so funcall (2) takes three
  // operands.
  Builder &
  funcall (int nargs)
  {
    expout_write_opcode (&ps, OP_FUNCALL);
    expout_write_long (&ps, nargs);
    expout_write_opcode (&ps, OP_FUNCALL);
    return *this;
  }
  // Writes the opcode, the counted name and the opcode again. The name has its length on both
  // sides, which makes five elements for a short name.
  Builder &
  member (const char *name)
  {
    struct stoken tok = { name, (int) strlen (name) };
    expout_write_opcode (&ps, STRUCTOP_STRUCT);
    expout_write_string (&ps, tok);
    expout_write_opcode (&ps, STRUCTOP_STRUCT);
    return *this;
  }
  // The middle element is the arithmetic operator, so BINOP_MUL here prints as "*=".
  Builder &
  assign_modify (enum exp_opcode o)
  {
    expout_write_opcode (&ps, BINOP_ASSIGN_MODIFY);
    expout_write_opcode (&ps, o);
    expout_write_opcode (&ps, BINOP_ASSIGN_MODIFY);
    return *this;
  }

  /* The finished expression in prefix order.  */
  struct expression *
  done ()
  {
    expout_finalize (&ps);
    // This global marks a member access to be completed. It is cleared so that a mark left by
    // another expression does not steer the conversion.
    expout_last_struct = -1;
    expression_prefixify (ps.expout);
    // The caller owns the expression and frees it with mem_free; the builder is not used
    // afterwards.
    return ps.expout;
  }
};

// Prints an expression and then frees it, so the caller must not use EXP again. When printing
// fails, the error message is added after whatever had already been written.
std::string
printed (struct expression *exp)
{
  struct ui_file *mem = membuf_stream_new ();
  std::string out;
  // Catching the error here lets the stream and the expression be released on both paths.
  struct exception_record rec
    = test_run_caught ([&] () { expression_print (exp, mem); }, &out);
  std::string text;
  char *s = stream_collect_text (mem, nullptr);
  text = s;
  mem_free (s);
  stream_delete (mem);
  if (rec.reason != 0)
    text += "<error: " + out + ">";
  mem_free (exp);
  return text;
}

/* ------------------------------------------------------------------ */

TEST (ExpressionLayout, PrefixConversionReordersGroups)
{
  /* a + b * c, written as a b c * +.  */
  struct expression *exp = Builder ()
			     .last (1)
			     .last (2)
			     .last (3)
			     .op (BINOP_MUL)
			     .op (BINOP_ADD)
			     .done ();
  // Three references of three elements each and two one-element operators.
  ASSERT_EQ (exp->nelts, 11);
  const enum exp_opcode expected[]
    = { BINOP_ADD, OP_LAST, BINOP_MUL, OP_LAST, OP_LAST };
  // In prefix order + is at 0, $1 at 1 to 3, * at 4, $2 at 5 to 7 and $3 at 8 to 10.
  const int positions[] = { 0, 1, 4, 5, 8 };
  // The zeros stand for the operators, which have no operand element and are skipped below.
  const LONGEST operands[] = { 0, 1, 0, 2, 3 };
  for (int i = 0; i < 5; i++)
    {
      EXPECT_EQ (exp->elts[positions[i]].opcode, expected[i]) << i;
      if (expected[i] == OP_LAST)
	{
	  EXPECT_EQ (exp->elts[positions[i] + 1].longconst, operands[i]);
	}
    }
  mem_free (exp);
}

TEST (ExpressionLayout, CountedStringsAndLengths)
{
  struct
  {
    const char *text;
    // An element is 16 bytes and the closing NUL is stored too: 15 characters fill one element,
    // and 16 characters need a second.
    int elements; /* character elements */
  } cases[] = {
    { "", 1 }, { "abcdefghijklmno", 1 }, { "abcdefghijklmnop", 2 }, { "x", 1 }
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.text);
      Builder b;
      struct stoken tok = { c.text, (int) strlen (c.text) };
      expout_write_opcode (&b.ps, OP_NAME);
      expout_write_string (&b.ps, tok);
      expout_write_opcode (&b.ps, OP_NAME);
      expout_finalize (&b.ps);
      struct expression *exp = b.ps.expout;
      // The four are the two opcodes and the two copies of the length around the text.
      ASSERT_EQ (exp->nelts, 4 + c.elements);
      EXPECT_EQ (exp->elts[1].longconst, (LONGEST) strlen (c.text));
      // The length is repeated just before the closing opcode, where a reader coming from the end
      // finds it.
      EXPECT_EQ (exp->elts[exp->nelts - 2].longconst,
		 (LONGEST) strlen (c.text));
      EXPECT_STREQ (exp->elts[2].string, c.text);
      int oplen, args;
      // The position given is the one just past the group, which is measured backwards from there.
      // A name is a leaf, so it has no operands.
      operator_length_standard (exp, exp->nelts, &oplen, &args);
      EXPECT_EQ (oplen, exp->nelts);
      EXPECT_EQ (args, 0);
      mem_free (exp);
    }
}

// Two strings are packed into a single group.
TEST (ExpressionLayout, StringVectorLength)
{
  Builder b;
  struct stoken toks[] = { { "ab", 2 }, { "c", 1 } };
  struct stoken_vector vec = { 2, toks };
  expout_write_string_vector (&b.ps, 0, &vec);
  expout_finalize (&b.ps);
  struct expression *exp = b.ps.expout;
  EXPECT_EQ (exp->nelts, 9);
  // Read as a counted string, 79 and its closing byte make 80 bytes, or five elements. The four
  // around them bring the total to nine.
  EXPECT_EQ (exp->elts[1].longconst, 79);
  int oplen, args;
  operator_length_standard (exp, exp->nelts, &oplen, &args);
  EXPECT_EQ (oplen, 9);
  mem_free (exp);
}

TEST (ExpressionLayout, OperatorLengthsAndCounts)
{
  Builder call;
  call.last (1).last (2).last (3).funcall (2);
  expout_finalize (&call.ps);
  /* OP_FUNCALL: 3 elements, callee and two arguments.  */
  int oplen, args;
  operator_length_standard (call.ps.expout, call.ps.expout->nelts, &oplen,
			    &args);
  EXPECT_EQ (oplen, 3);
  EXPECT_EQ (args, 3);
  // Unlike the operator's own length of 3, this includes the operands: 3 for the call and 9 for
  // the callee and two arguments.
  EXPECT_EQ (subexp_length (call.ps.expout, call.ps.expout->nelts),
	     call.ps.expout->nelts);
  mem_free (call.ps.expout);

  Builder b;
  b.last (1);
  expout_write_opcode (&b.ps, OP_FUNCALL);
  // The count is cast before the shift, since a 32-bit int cannot be shifted by 40. It is too
  // large for the int the operand count is returned in, hence the range error.
  expout_write_long (&b.ps, (LONGEST) 1 << 40);
  expout_write_opcode (&b.ps, OP_FUNCALL);
  expout_finalize (&b.ps);
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () {
      int oplen, args;
      operator_length_standard (b.ps.expout, b.ps.expout->nelts, &oplen,
				&args);
    },
    &msg);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (msg, "Value out of range.");

  rec = test_run_caught (
    [&] () {
      int oplen, args;
      // Position 0 has no group before it, so there is no opcode to read and an internal error is
      // raised.
      operator_length_standard (b.ps.expout, 0, &oplen, &args);
    },
    &msg);
  EXPECT_EQ (msg, "?error in operator_length_standard");
  mem_free (b.ps.expout);
}

/* The casts and the memory access that take their type from a type
   expression have two operands: the type expression and the operand.  */
TEST (ExpressionLayout, TypeExpressionOperatorsTakeTwoOperands)
{
  const enum exp_opcode ops[] = { UNOP_CAST_TYPE, UNOP_DYNAMIC_CAST,
				  UNOP_REINTERPRET_CAST, UNOP_MEMVAL_TYPE };
  for (enum exp_opcode o : ops)
    {
      SCOPED_TRACE ((int) o);
      Builder b;
      b.last (1).last (2).op (o);
      expout_finalize (&b.ps);
      int oplen, args;
      operator_length_standard (b.ps.expout, b.ps.expout->nelts, &oplen,
				&args);
      // The operator takes one element and keeps no type in its group, since the type is the first
      // operand.
      EXPECT_EQ (oplen, 1);
      EXPECT_EQ (args, 2);
      EXPECT_EQ (subexp_length (b.ps.expout, b.ps.expout->nelts),
		 b.ps.expout->nelts);
      expout_last_struct = -1;
      expression_prefixify (b.ps.expout);
      /* Prefix order: the operator, then both operands in source order.  */
      EXPECT_EQ (b.ps.expout->elts[0].opcode, o);
      EXPECT_EQ (b.ps.expout->elts[1].opcode, OP_LAST);
      // The operator is at 0 and the first reference at 1 to 3, so its number is at 2; the second
      // begins at 4 and has its number at 5.
      EXPECT_EQ (b.ps.expout->elts[2].longconst, 1);
      EXPECT_EQ (b.ps.expout->elts[5].longconst, 2);
      mem_free (b.ps.expout);
    }
}

// Checks that a mark made while the expression is in postfix order is turned into the position of
// the same member access in prefix order.
TEST (ExpressionLayout, PrefixConversionFindsCompletedMember)
{
  /* $1.x + $2: the member access is the one being completed.  */
  Builder b;
  b.last (1);
  parse_completion = 1;
  // Marks the place where the member group is about to be written. It must come after the operand
  // and before the member, and parse_completion is set only around it.
  mark_struct_expression (&b.ps);
  parse_completion = 0;
  int mark = expout_last_struct;
  b.member ("x").last (2).op (BINOP_ADD);
  expout_finalize (&b.ps);
  // Set again right before the conversion, which reads the mark from this global.
  expout_last_struct = mark;
  int pos = expression_prefixify (b.ps.expout);
  expout_last_struct = -1;
  // The + moves to 0, so the member group begins at 1.
  EXPECT_EQ (pos, 1);
  EXPECT_EQ (b.ps.expout->elts[pos].opcode, STRUCTOP_STRUCT);
  // Returns the member name and moves pos past the five-element group, from 1 to 6, where the
  // operand $1 begins.
  char *name = subexp_field_name (b.ps.expout, &pos);
  ASSERT_NE (name, nullptr);
  EXPECT_STREQ (name, "x");
  EXPECT_EQ (b.ps.expout->elts[pos].opcode, OP_LAST);
  mem_free (b.ps.expout);
}

/* ------------------------------------------------------------------ */

struct PrintCase
{
  const char *expected;
  // A function instead of a finished expression, so that each expression is built when its test
  // runs and not when the list is registered. The lambdas capture nothing and so convert to this
  // pointer.
  struct expression *(*build) ();
};

// Needs no state of its own: each parameter carries both the builder and the text.
class ExpressionPrint : public ::testing::TestWithParam<PrintCase>
{
};

TEST_P (ExpressionPrint, Prints)
{
  // printed frees the expression it is given, so nothing is left to release here.
  EXPECT_EQ (printed (GetParam ().build ()), GetParam ().expected);
}

INSTANTIATE_TEST_SUITE_P (
  Precedence, ExpressionPrint,
  ::testing::Values (
    PrintCase{ "$1 * ($2 + $3)",
	       [] () {
		 // The addition binds less tightly than the multiplication around it, so parentheses are
		 // needed; the next case nests them the other way and needs none.
		 return Builder ()
		   .last (1)
		   .last (2)
		   .last (3)
		   .op (BINOP_ADD)
		   .op (BINOP_MUL)
		   .done ();
	       } },
    PrintCase{ "$1 * $2 + $3",
	       [] () {
		 return Builder ()
		   .last (1)
		   .last (2)
		   .op (BINOP_MUL)
		   .last (3)
		   .op (BINOP_ADD)
		   .done ();
	       } },
    PrintCase{ "$1 - ($2 - $3)",
	       [] () {
		 // Subtraction groups to the left, so a subtraction as the right operand keeps its
		 // parentheses. Without them the text would mean ($1 - $2) - $3.
		 return Builder ()
		   .last (1)
		   .last (2)
		   .last (3)
		   .op (BINOP_SUB)
		   .op (BINOP_SUB)
		   .done ();
	       } },
    PrintCase{ "$1 - $2 - $3",
	       [] () {
		 return Builder ()
		   .last (1)
		   .last (2)
		   .op (BINOP_SUB)
		   .last (3)
		   .op (BINOP_SUB)
		   .done ();
	       } },
    PrintCase{ "$1 = $2 = $3",
	       [] () {
		 // The last field of the "=" row in the operator table is 1, which makes assignment group
		 // to the right. Here the nested right operand needs no parentheses, while in the next
		 // case the nested left one does.
		 return Builder ()
		   .last (1)
		   .last (2)
		   .last (3)
		   .op (BINOP_ASSIGN)
		   .op (BINOP_ASSIGN)
		   .done ();
	       } },
    PrintCase{ "($1 = $2) = $3",
	       [] () {
		 return Builder ()
		   .last (1)
		   .last (2)
		   .op (BINOP_ASSIGN)
		   .last (3)
		   .op (BINOP_ASSIGN)
		   .done ();
	       } },
    PrintCase{ "$1, $2",
	       [] () {
		 return Builder ().last (1).last (2).op (BINOP_COMMA).done ();
	       } },
    PrintCase{
      "$1 ? $2 : $3",
      [] () {
	return Builder ().last (1).last (2).last (3).op (TERNOP_COND).done ();
      } },
    PrintCase{ "$0 (($1 ? $2 : $3), $4)",
	       [] () {
		 // The callee is $0 and the two arguments are the conditional and $4. The conditional is
		 // put in parentheses inside the argument list.
		 return Builder ()
		   .last (0)
		   .last (1)
		   .last (2)
		   .last (3)
		   .op (TERNOP_COND)
		   .last (4)
		   .funcall (2)
		   .done ();
	       } },
    PrintCase{
      "sizeof $1",
      [] () { return Builder ().last (1).op (UNOP_SIZEOF).done (); } },
    PrintCase{
      "$1++",
      [] () { return Builder ().last (1).op (UNOP_POSTINCREMENT).done (); } },
    PrintCase{ "-($1 + $2)",
	       [] () {
		 return Builder ()
		   .last (1)
		   .last (2)
		   .op (BINOP_ADD)
		   .op (UNOP_NEG)
		   .done ();
	       } },
    PrintCase{ "ABS($1)",
	       [] () { return Builder ().last (1).op (UNOP_ABS).done (); } },
    PrintCase{ "$1.x",
	       [] () { return Builder ().last (1).member ("x").done (); } },
    PrintCase{ "$1[$2 + $3]",
	       [] () {
		 // The brackets already delimit the index, so the addition gets no parentheses.
		 return Builder ()
		   .last (1)
		   .last (2)
		   .last (3)
		   .op (BINOP_ADD)
		   .op (BINOP_SUBSCRIPT)
		   .done ();
	       } },
    PrintCase{
      "$1 *= $2",
      [] () {
	return Builder ().last (1).last (2).assign_modify (BINOP_MUL).done ();
      } },
    PrintCase{
      "$1 ??? $2",
      [] () { return Builder ().last (1).last (2).op (OP_NULL).done (); } },
    PrintCase{ "<error: Invalid expression>", [] () {
		return Builder ().last (1).last (2).op (BINOP_REM).done ();
	      } }));

TEST (ExpressionDump, OpcodeNames)
{
  EXPECT_STREQ (opcode_name_default (OP_TYPEID), "OP_TYPEID");
  EXPECT_STREQ (opcode_name_default (OP_NULL), "OP_NULL");
  EXPECT_STREQ (opcode_name_default (BINOP_ASSIGN_MODIFY),
		"BINOP_ASSIGN_MODIFY");
  // A code without a name is shown by its number, so a dump can still go on.
  EXPECT_STREQ (opcode_name_default ((enum exp_opcode) 97), "<unknown 97>");
}

TEST (ExpressionDump, RawAndPrefixDumps)
{
  Builder b;
  b.last (7).member ("field");
  // Only finalized, not converted: the raw dump is taken while the elements are still in postfix
  // order.
  expout_finalize (&b.ps);
  struct expression *exp = b.ps.expout;

  struct ui_file *mem = membuf_stream_new ();
  expression_dump_raw (exp, mem, "before conversion to prefix form");
  char *raw = stream_collect_text (mem, nullptr);
  std::string text = raw;
  mem_free (raw);
  // Three elements for $7 and five for the member, whose name fits in one element with its NUL.
  EXPECT_NE (
    text.find (", before conversion to prefix form:\n\tLanguage test, "
	       "8 elements, 16 bytes each.\n"),
    std::string::npos)
    << text;
  // The number 44 is the opcode and the comma is the same byte shown as a character. The zero
  // bytes after it appear as dots, which relies on a little-endian host.
  EXPECT_NE (text.find ("\t    0               OP_LAST  44  ,..............."),
	     std::string::npos)
    << text;
  /* The member name shows in the last column of its element.  */
  EXPECT_NE (text.find ("field..........."), std::string::npos) << text;
  stream_delete (mem);

  expout_last_struct = -1;
  // The second dump is of the prefix form, so the same expression is converted in place first.
  expression_prefixify (exp);
  mem = membuf_stream_new ();
  expression_dump_prefix (exp, mem);
  char *prefix = stream_collect_text (mem, nullptr);
  text = prefix;
  mem_free (prefix);
  stream_delete (mem);
  EXPECT_NE (text.find (", after conversion to prefix form:\nExpression: "
			"`$7.field'\n"),
	     std::string::npos)
    << text;
  // The member group now comes first and takes 0 to 4, which puts the reference to $7 at 5.
  EXPECT_NE (text.find ("\t    0  STRUCTOP_STRUCT       Element name: "
			"`field'\n\t    5    OP_LAST               History "
			"element 7\n"),
	     std::string::npos)
    << text;
  mem_free (exp);
}

/* The compound assignment is dumped by operand count although its group
   holds the operator too; the dump must stop at the last element instead
   of reading what lies after the vector.  */
TEST (ExpressionDump, CompoundAssignmentStaysInsideTheVector)
{
  struct expression *exp
    = Builder ().last (1).last (2).assign_modify (BINOP_ADD).done ();
  // Nine elements: three for the assignment and three for each reference.
  int nelts = exp->nelts;
  /* Room after the vector, filled with an opcode that must not show.  */
  const int spare = 8;
  struct expression *padded = (struct expression *) mem_alloc_checked (
    sizeof (struct expression) + EXP_ELEM_TO_BYTES (nelts + spare));
  // The header is copied unchanged, so nelts still says 9 and the spare elements lie outside the
  // expression.
  memcpy (padded, exp, sizeof (struct expression) + EXP_ELEM_TO_BYTES (nelts));
  for (int i = nelts; i < nelts + spare; i++)
    {
      memset (&padded->elts[i], 0, sizeof padded->elts[i]);
      // OP_THIS does not occur in the expression, so its name in the dump can only come from
      // reading past the end.
      padded->elts[i].opcode = OP_THIS;
    }
  mem_free (exp);

  struct ui_file *mem = membuf_stream_new ();
  expression_dump_prefix (padded, mem);
  char *dump = stream_collect_text (mem, nullptr);
  std::string text = dump;
  mem_free (dump);
  stream_delete (mem);
  mem_free (padded);

  EXPECT_NE (text.find ("Expression: `$1 += $2'"), std::string::npos) << text;
  EXPECT_NE (text.find ("History element 2"), std::string::npos) << text;
  // The search must find nothing: npos means that the dump stopped within the first nine elements.
  EXPECT_EQ (text.find ("OP_THIS"), std::string::npos) << text;
}

/* ------------------------------------------------------------------ */

struct type *
test_int_type ()
{
  // The type comes from the architecture's own table, so tests can compare types by pointer.
  return builtin_type (expr_arch ())->int_type;
}

/* Record values 10, 20, ... until the history holds at least N.  */
/* Each test counts the value history from empty: it runs in a fresh
   process, since other tests print values into the history too.  */
class HistoryTest : public ::testing::Test
{
protected:
  // Counts the values recorded through this fixture and has to agree with the history's own
  // numbering. Clearing the history does not reset it.
  static inline int recorded;

  static void
  record_up_to (int n)
  {
    while (recorded < n)
      {
	recorded++;
	// Value number n is 10 * n, so a result tells which entry was read.
	int num = value_history_record (
	  value_from_integer (test_int_type (), recorded * 10));
	ASSERT_EQ (num, recorded);
      }
  }

  // A positive number counts from the first value. Zero is the last value, and a negative number
  // goes back from it.
  static LONGEST
  history (int n)
  {
    return value_to_long (value_history_get (n));
  }

  // Returns the message raised by a lookup that is expected to fail.
  static std::string
  history_error (int n)
  {
    std::string msg;
    test_run_caught ([&] () { value_history_get (n); }, &msg);
    return msg;
  }
};

TEST_F (HistoryTest, EmptyHistoryFirst)
{
  test_in_fresh_process ([] () {
    EXPECT_EQ (history_error (0), "The history is empty.");
    const char *end = nullptr;
    std::string msg;
    // The text form "$" must raise the same error as the lookup by number, not return null.
    test_run_caught ([&] () { history_value_from_text ("$", &end); }, &msg);
    EXPECT_EQ (msg, "The history is empty.");
  });
}

TEST_F (HistoryTest, RelativeAndAbsoluteReferences)
{
  test_in_fresh_process ([] () {
    record_up_to (3);
    // With 10, 20 and 30 recorded, 0 gives 30 and -2 gives 10. One step further, -3, falls before
    // the first value, and the message writes it as $$3.
    EXPECT_EQ (history (0), 30);
    EXPECT_EQ (history (-1), 20);
    EXPECT_EQ (history (-2), 10);
    EXPECT_EQ (history (1), 10);
    EXPECT_EQ (history_error (-3), "History does not go back to $$3.");
    EXPECT_EQ (history_error (4), "History has not yet reached $4.");

    struct
    {
      const char *text;
      LONGEST value;
      // How many characters belong to the reference. In "$$2+1" it is 3, so the parser goes on at
      // the "+".
      size_t consumed;
    } refs[] = { { "$", 30, 1 },     { "$$", 20, 2 }, { "$$0", 30, 3 },
		 { "$$2+1", 10, 3 }, { "$2", 20, 2 }, { "$0", 30, 2 } };
    for (const auto &r : refs)
      {
	SCOPED_TRACE (r.text);
	const char *end = r.text;
	struct value *v = history_value_from_text (r.text, &end);
	ASSERT_NE (v, nullptr);
	EXPECT_EQ (value_to_long (v), r.value);
	EXPECT_EQ ((size_t) (end - r.text), r.consumed);
      }
    // A letter or underscore makes these names instead of history references. The result is null
    // without an error, and end stays where it was, so the caller can try another reading.
    for (const char *name : { "$1a", "$_", "$foo", "$$_x", "x" })
      {
	const char *end = name;
	EXPECT_EQ (history_value_from_text (name, &end), nullptr) << name;
	EXPECT_EQ (end, name);
      }

    /* Numbers too large for the history say which way they went wrong.  */
    struct
    {
      const char *text;
      const char *message;
    } too_far[] = {
      { "$99999999999", "History has not yet reached $99999999999." },
      { "$$99999999999", "History does not go back to $$99999999999." },
    };
    for (const auto &c : too_far)
      {
	const char *end = c.text;
	std::string msg;
	test_run_caught ([&] () { history_value_from_text (c.text, &end); },
			 &msg);
	EXPECT_EQ (msg, c.message) << c.text;
      }
  });
}

// Reads entries 1, 60 and 61 out of 61, and then the last one by its relative number.
TEST_F (HistoryTest, SecondChunkAndCopies)
{
  test_in_fresh_process ([] () {
    record_up_to (61);
    EXPECT_EQ (history (1), 10);
    EXPECT_EQ (history (60), 600);
    EXPECT_EQ (history (61), 610);
    EXPECT_EQ (history (0), 610);

    /* A value read from the history is a copy.  */
    struct value *v = value_history_get (1);
    // Overwrites a byte of the value that was returned. The entry itself must still read 10.
    value_contents_raw_ptr (v)[0] = 0x7f;
    EXPECT_EQ (history (1), 10);
    EXPECT_FALSE (value_is_modifiable (v));
  });
}

/* Clearing frees every chunk and numbers the next value $1 again.  */
TEST_F (HistoryTest, ClearingStartsFromOne)
{
  test_in_fresh_process ([] () {
    record_up_to (121);
    value_history_clear ();
    EXPECT_EQ (history_error (0), "The history is empty.");
    // Recorded directly instead of through record_up_to, whose counter still stands at 121 and
    // would add nothing.
    EXPECT_EQ (value_history_record (value_from_integer (test_int_type (), 5)),
	       1);
    EXPECT_EQ (history (1), 5);
    EXPECT_EQ (history_error (2), "History has not yet reached $2.");
    value_history_clear ();
    // The second call finds the history already empty and must leave it so.
    value_history_clear ();
    EXPECT_EQ (history_error (0), "The history is empty.");
  });
}

// Runs the command twice to check both the choice of the first entry and the place where "+"
// carries on.
TEST_F (HistoryTest, ShowValuesListsTenAroundAnIndex)
{
  test_in_fresh_process ([] () {
    record_up_to (61);
    enum language saved = current_language_code ();
    // The command prints in the current language and architecture, so these are chosen first; the
    // old language is put back at the end.
    test_arch::use_for_expressions ();
    std::string msg;
    // Discards earlier output, because the check below compares from the first character.
    test_stdout_take ();
    struct exception_record rec = test_run_caught (
      [] () {
	// A writable array, since the command line is passed as a plain char pointer.
	char line[] = "show values 3";
	run_command_line (line, 0);
      },
      &msg);
    ASSERT_EQ (rec.reason, 0) << msg;
    std::string out = test_stdout_take ();
    // Ten entries around 3 would begin before the first value, so the listing starts at $1 and
    // still shows ten, up to $10.
    EXPECT_EQ (out.substr (0, 10), "$1 = 10\n$2");
    EXPECT_NE (out.find ("$10 = 100\n"), std::string::npos) << out;
    EXPECT_EQ (out.find ("$11 ="), std::string::npos) << out;

    /* "+" goes on where the listing stopped.  */
    char plus[] = "show values +";
    test_run_caught ([&] () { run_command_line (plus, 0); }, &msg);
    out = test_stdout_take ();
    EXPECT_EQ (out.substr (0, 12), "$11 = 110\n$1") << out;
    EXPECT_NE (out.find ("$20 = 200\n"), std::string::npos) << out;
    language_select (saved);
  });
}

/* ------------------------------------------------------------------ */

TEST (ExpressionEval, LeafAndStructuralOperators)
{
  /* Three values of its own at the end of the history, whatever earlier
     tests printed into it.  */
  int first = 0;
  for (LONGEST v : { 10, 20, 30 })
    {
      // The numbers are consecutive, so first + 1 and first + 2 name the second and third values
      // wherever the history stood before.
      int num
	= value_history_record (value_from_integer (test_int_type (), v));
      if (first == 0)
	first = num;
    }
  const LONGEST v1 = 10, v2 = 20, v3 = 30;

  struct expression *comma
    = Builder ().last (first).last (first + 1).op (BINOP_COMMA).done ();
  // A comma expression gives the value of its right operand.
  EXPECT_EQ (value_to_long (expression_evaluate (comma)), v2);
  mem_free (comma);

  /* Codes that no standard operator evaluates.  */
  struct expression *unknown = Builder ().last (first).op (UNOP_CAP).done ();
  std::string msg;
  struct exception_record rec
    = test_run_caught ([&] () { expression_evaluate (unknown); }, &msg);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (msg, "KEZ does not (yet) know how to evaluate that kind of "
		  "expression");
  mem_free (unknown);

  /* Truth values come from the arithmetic of values.  */
  std::string truth_error;
  test_run_caught ([&] () { value_is_false (value_history_get (first)); },
		   &truth_error);
  // The conditional below needs a working truth test, so a failure here stops the test with its
  // own message.
  ASSERT_EQ (truth_error, "");

  /* The condition picks a branch; the other one is stepped over.  */
  struct expression *cond = Builder ()
			      .last (first)
			      .last (first + 1)
			      .last (first + 2)
			      .op (TERNOP_COND)
			      .done ();
  int pos = 0;
  // Evaluated through pos so that the distance covered can be checked, not only the result.
  struct value *r = subexp_evaluate (nullptr, cond, &pos, eval_normal);
  EXPECT_EQ (value_to_long (r), v1 != 0 ? v2 : v3);
  // All ten elements have been passed, including the branch that was not chosen. A shorter step
  // would leave an enclosing operator reading in the middle of this one.
  EXPECT_EQ (pos, cond->nelts);
  mem_free (cond);

  /* A reference beyond the history fails even inside a skipped
     branch.  */
  struct expression *skipped = Builder ()
				 .last (first)
				 .last (first + 1)
				 .last (100000)
				 .op (TERNOP_COND)
				 .done ();
  rec = test_run_caught ([&] () { expression_evaluate (skipped); }, &msg);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (msg, "History has not yet reached $100000.");
  mem_free (skipped);
}

// One expression that names a type is evaluated in two ways: normal evaluation refuses it, and the
// type-only mode gives a value of that type. The failed attempt leaves the expression usable for
// the second.
TEST (ExpressionEval, TypeOnlyModeOfTypeOperators)
{
  Builder b;
  expout_write_opcode (&b.ps, OP_TYPE);
  expout_write_type (&b.ps, test_int_type ());
  expout_write_opcode (&b.ps, OP_TYPE);
  struct expression *exp = b.done ();
  std::string msg;
  struct exception_record rec
    = test_run_caught ([&] () { expression_evaluate (exp); }, &msg);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (msg, "Attempt to use a type name as an expression");
  struct value *v = expression_evaluate_type_only (exp);
  EXPECT_EQ (value_type (v), test_int_type ());
  mem_free (exp);
}

/* A selector is looked up as a pointer-sized number, and its group is
   stepped over whole, so what follows it evaluates normally.  */
TEST (ExpressionEval, ObjcSelectorIsAPointerSizedNumber)
{
  Builder b;
  struct stoken name = { "setX:y:", 7 };
  expout_write_opcode (&b.ps, OP_OBJC_SELECTOR);
  expout_write_string (&b.ps, name);
  expout_write_opcode (&b.ps, OP_OBJC_SELECTOR);
  expout_write_opcode (&b.ps, OP_LONG);
  expout_write_type (&b.ps, test_int_type ());
  expout_write_long (&b.ps, 7);
  expout_write_opcode (&b.ps, OP_LONG);
  // The comma joins the two groups, so the number after the selector is read correctly only if the
  // selector's group was measured correctly.
  b.op (BINOP_COMMA);
  struct expression *exp = b.done ();

  // Position 0 holds the comma, so the selector begins at 1.
  int pos = 1;
  struct value *sel = subexp_evaluate (nullptr, exp, &pos, eval_normal);
  EXPECT_EQ (value_type (sel), builtin_type (expr_arch ())->data_pointer_type);
  // Four elements surround the name, and its 7 characters and NUL fit in one more, so pos goes
  // from 1 to 6.
  EXPECT_EQ (pos, 1 + 4 + BYTES_TO_EXP_ELEM (7 + 1));
  EXPECT_EQ (value_to_long (expression_evaluate (exp)), 7);
  pos = 1;
  // Skipping must move pos exactly as far as evaluating did.
  subexp_evaluate (nullptr, exp, &pos, eval_skip);
  EXPECT_EQ (pos, 1 + 4 + BYTES_TO_EXP_ELEM (7 + 1));
  mem_free (exp);
}

/* ------------------------------------------------------------------ */

TEST (ConvenienceVariables, AssignReadAndClear)
{
  struct internalvar *var = internalvar_lookup_or_create ("test_var");
  // Asking again for the same name returns the existing variable, not a second one.
  EXPECT_EQ (internalvar_lookup_or_create ("test_var"), var);
  EXPECT_EQ (internalvar_lookup ("test_var"), var);
  EXPECT_STREQ (internalvar_name_of (var), "test_var");

  struct value *val = value_from_integer (test_int_type (), 42);
  set_internalvar (var, val);
  /* The variable holds its own copy.  */
  value_contents_raw_ptr (val)[0] = 1;
  struct value *read = internalvar_value (expr_arch (), var);
  EXPECT_EQ (value_to_long (read), 42);
  // The value remembers which variable it was read from, so that an assignment to it can find its
  // target.
  EXPECT_EQ (value_lval_const (read), lval_internalvar);
  EXPECT_EQ (*value_internalvar_ref (read), var);
  LONGEST l = 0;
  // The return value tells whether the variable holds an integer, and the number comes back
  // through the pointer. After a string is stored or the variable is cleared, it is false.
  EXPECT_TRUE (internalvar_get_integer (var, &l));
  EXPECT_EQ (l, 42);

  internalvar_set_integer (var, -5);
  EXPECT_TRUE (internalvar_get_integer (var, &l));
  EXPECT_EQ (l, -5);

  internalvar_set_string (var, "text");
  EXPECT_FALSE (internalvar_get_integer (var, &l));
  internalvar_clear (var);
  EXPECT_FALSE (internalvar_get_integer (var, &l));

  // The prefix may match only one name here, so another variable beginning with test_v in the same
  // process would break the check. The list ends with a null pointer, and the caller frees each
  // name and then the list.
  char **names = internalvar_complete_names ("test_v");
  ASSERT_NE (names, nullptr);
  EXPECT_STREQ (names[0], "test_var");
  EXPECT_EQ (names[1], nullptr);
  mem_free (names[0]);
  mem_free (names);
  // Without a match the result is null, not an empty list.
  EXPECT_EQ (internalvar_complete_names ("no_such_prefix"), nullptr);
}

// Adds the number of arguments to the int behind the cookie: with a cookie of 100, two arguments
// would give 102.
struct value *
answer_fn (struct kezarch *, const struct language_descriptor *, void *cookie,
	   int argc, struct value **)
{
  return value_from_integer (test_int_type (), argc + *(int *) cookie);
}

TEST (ConvenienceVariables, FunctionsCannotBeOverwritten)
{
  // Static, because the registered function keeps using this address after the test has returned.
  static int cookie = 100;
  internal_function_add ("_test_answer", "Answer.", answer_fn, &cookie);
  struct internalvar *var = internalvar_lookup ("_test_answer");
  ASSERT_NE (var, nullptr);

  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () {
      set_internalvar (var, value_from_integer (test_int_type (), 1));
    },
    &msg);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (msg, "Cannot overwrite convenience function _test_answer");
}

TEST (ConvenienceVariables, IsVoidAndFunctionCopies)
{
  struct kezarch *arch = expr_arch ();
  // The commands are registered only if no earlier test in this process has done it.
  if (internalvar_lookup ("_isvoid") == nullptr)
    value_commands_init ();
  struct internalvar *isvoid = internalvar_lookup ("_isvoid");
  ASSERT_NE (isvoid, nullptr);
  // Reading the variable gives a value that stands for the function itself; the function is not
  // called.
  struct value *fn = internalvar_value (arch, isvoid);
  EXPECT_EQ (TYPE_CODE (value_type (fn)), TYPE_CODE_INTERNAL_FUNCTION);
  EXPECT_STREQ (value_internal_function_name (fn), "_isvoid");

  struct value *void_arg = value_new (builtin_type (arch)->void_type);
  struct value *int_arg = value_from_integer (test_int_type (), 3);
  // The function returns 1 for a void argument and 0 for an int.
  EXPECT_EQ (value_to_long (
	       call_internal_function (arch, test_lang (), fn, 1, &void_arg)),
	     1);
  EXPECT_EQ (value_to_long (
	       call_internal_function (arch, test_lang (), fn, 1, &int_arg)),
	     0);
  std::string msg;
  // The argument count is checked by the call and reported as an error.
  test_run_caught (
    [&] () { call_internal_function (arch, test_lang (), fn, 0, nullptr); },
    &msg);
  EXPECT_EQ (msg, "You must provide one argument for $_isvoid.");

  /* A copy refers to the same function and may be overwritten.  */
  struct internalvar *copy = internalvar_lookup_or_create ("test_fn_copy");
  set_internalvar (copy, fn);
  struct value *copied = internalvar_value (arch, copy);
  EXPECT_STREQ (value_internal_function_name (copied), "_isvoid");
  set_internalvar (copy, int_arg);
  EXPECT_EQ (value_to_long (internalvar_value (arch, copy)), 3);

  // The protection belongs to the original variable: it still refuses the value that its copy has
  // just accepted.
  test_run_caught ([&] () { set_internalvar (isvoid, int_arg); }, &msg);
  EXPECT_EQ (msg, "Cannot overwrite convenience function _isvoid");
}

TEST (ConvenienceVariables, ComputedVariablesMakeValuesOnRead)
{
  // Static so that the lambdas, which capture nothing, can reach the counters. They are reset
  // below in case the test runs more than once in a process.
  static int reads;
  static int destroyed;
  reads = 0;
  destroyed = 0;
  // The first function makes the value on each read and the last one runs when the variable is
  // cleared. The one between them is left null.
  static const struct internalvar_compute_ops ops
    = { [](struct kezarch *, struct internalvar *,
	   void *) -> struct value *{
		     return value_from_integer (test_int_type (), ++reads);
}
, nullptr, [] (void *) { destroyed++; },
};
struct internalvar *var
  = internalvar_lazy_new ("test_computed", &ops, nullptr);
EXPECT_EQ (value_to_long (internalvar_value (expr_arch (), var)), 1);
struct value *second = internalvar_value (expr_arch (), var);
// The value is computed anew instead of being kept from the first read, so the counter has gone
// from 1 to 2.
EXPECT_EQ (value_to_long (second), 2);
// The result is not tied to the variable, unlike a value read from an ordinary one.
EXPECT_NE (value_lval_const (second), lval_internalvar);
// With no function in the middle slot the answer is 0, and the null arguments are not needed.
EXPECT_EQ (internalvar_compile_to_agent (var, nullptr, nullptr), 0);
internalvar_clear (var);
// Clearing releases the variable's data exactly once.
EXPECT_EQ (destroyed, 1);
}

/* ------------------------------------------------------------------ */

TEST (TypeStack, PopsAndInsertions)
{
  type_stack_reset ();
  // Popping an empty stack is no error: the operation reads as tp_end and the integer as 0.
  EXPECT_EQ (type_stack_pop_op (), tp_end);
  EXPECT_EQ (type_stack_pop_int (), 0);

  /* A qualifier inserted into an empty stack lands at the bottom.  */
  insert_type (tp_const);
  EXPECT_EQ (type_stack_pop_op (), tp_const);

  /* Above the bottom cell otherwise, so that it qualifies it.  */
  type_stack_push_op (tp_pointer);
  type_stack_push_op (tp_pointer);
  insert_type (tp_volatile);
  // From the top the cells are pointer, volatile, pointer: the qualifier went between the two that
  // were pushed.
  EXPECT_EQ (type_stack_pop_op (), tp_pointer);
  EXPECT_EQ (type_stack_pop_op (), tp_volatile);
  EXPECT_EQ (type_stack_pop_op (), tp_pointer);
  EXPECT_EQ (type_stack_pop_op (), tp_end);

  // A pointer is placed differently from a qualifier. It goes to the very bottom, below the
  // reference already there, so the reference is popped first.
  insert_type (tp_reference);
  insert_type (tp_pointer);
  EXPECT_EQ (type_stack_pop_op (), tp_reference);
  EXPECT_EQ (type_stack_pop_op (), tp_pointer);
}

/* An address space lands just above the bottom cell with its flag below
   the piece, so that follow_types reads the piece and then the flag.  */
TEST (TypeStack, AddressSpaceQualifiesThePointer)
{
  // Built only for its parser state, which the address space lookup needs. Its expression stays
  // empty and is freed at the end.
  Builder b;
  struct type *char_type = builtin_type (expr_arch ())->char_type;

  type_stack_reset ();
  type_stack_push_op (tp_pointer);
  type_stack_push_address_space (&b.ps, "code");
  EXPECT_EQ (type_stack_pop_op (), tp_address_space);
  // The flag must be popped as an integer right after its piece. Read as an operation, it would be
  // mistaken for another piece.
  EXPECT_EQ (type_stack_pop_int (), TYPE_FLAG_CODE_SPACE);
  EXPECT_EQ (type_stack_pop_op (), tp_pointer);
  EXPECT_EQ (type_stack_pop_op (), tp_end);

  /* On an empty stack it qualifies the final type.  */
  type_stack_reset ();
  type_stack_push_address_space (&b.ps, "data");
  EXPECT_EQ (follow_types (char_type),
	     type_with_address_space (char_type, TYPE_FLAG_DATA_SPACE));

  type_stack_reset ();
  type_stack_push_op (tp_pointer);
  type_stack_push_address_space (&b.ps, "code");
  struct type *t = follow_types (char_type);
  EXPECT_EQ (TYPE_CODE (t), TYPE_CODE_PTR);
  // The target is the plain char type, so the address space applies to the pointer and not to what
  // it points to.
  EXPECT_EQ (TYPE_TARGET_TYPE (t), char_type);
  EXPECT_EQ (t, type_with_address_space (pointer_type_to (char_type),
					 TYPE_FLAG_CODE_SPACE));
  // Building the type has used up the whole stack.
  EXPECT_EQ (type_stack_pop_op (), tp_end);
  mem_free (b.ps.expout);
}

TEST (TypeStack, TakeAppendAndNested)
{
  type_stack_reset ();
  // The size goes in before its piece, so that popping gives tp_array first and then the 4.
  type_stack_push_int (4);
  type_stack_push_op (tp_array);
  // Moves the contents out and leaves the shared stack empty, ready for the next declarator.
  struct type_stack *taken = type_stack_take ();
  EXPECT_EQ (type_stack_pop_op (), tp_end);

  type_stack_push_op (tp_pointer);
  struct type_stack *second = type_stack_take ();
  type_stack_append (second, taken);
  // The cells were copied by the append, so the source can be freed now.
  type_stack_free (taken);

  type_stack_push_stack (second);
  EXPECT_EQ (type_stack_pop_op (), tp_nested_stack);
  type_stack_reset ();
  // The nested piece refers to this stack, so it is freed only after the reset has dropped the
  // reference.
  type_stack_free (second);
}

/* ------------------------------------------------------------------ */

TEST (GrammarHelpers, TemplateNameEnd)
{
  struct
  {
    const char *text;
    int end; /* -1: not a template argument list */
  } cases[] = {
    { "<int>", 5 },	 { "<std::string>", 13 },
    { "<a<b> >", 7 },	 { "<char (*)[3]>", 13 },
    { "<a<b>>", -1 },	 { "<a:::b>", -1 },
    { "<'x'>", -1 },	 { "<a", -1 },
    { "<int> rest", 5 }, { "<a.b>", -1 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.text);
      // The result points just past the closing bracket, so "<int> rest" gives 5 and the rest is
      // left alone. Nested lists need a blank between their closing brackets: "<a<b> >" is
      // accepted and "<a<b>>" is not.
      const char *end = template_name_end (c.text);
      if (c.end < 0)
	EXPECT_EQ (end, nullptr);
      else
	EXPECT_EQ (end, c.text + c.end);
    }
}

TEST (GrammarHelpers, FloatTextAndTokens)
{
  double d;
  const char *suffix;
  const char *text = "1.5fl";
  ASSERT_TRUE (parse_float_text (text, 5, &d, &suffix));
  EXPECT_DOUBLE_EQ (d, 1.5);
  // The suffix starts after the three characters of "1.5", and the letters "fl" are left for the
  // caller to judge.
  EXPECT_EQ (suffix, text + 3);
  EXPECT_FALSE (parse_float_text ("x1", 2, &d, &suffix));
  /* Only LEN characters count.  */
  ASSERT_TRUE (parse_float_text ("2e3", 1, &d, &suffix));
  EXPECT_DOUBLE_EQ (d, 2.0);

  // The token's text runs on past its length, and only the first three characters may appear in
  // the copy.
  struct stoken tok = { "abcdef", 3 };
  EXPECT_STREQ (token_to_string (tok), "abc");
  // Longer than the token before it, so the space that held "abc" must not limit the result.
  struct stoken longer = { "a longer token text", 19 };
  EXPECT_STREQ (token_to_string (longer), "a longer token text");

  arglist_begin ();
  // The count of the outer list is 2 when the inner list begins. The inner one starts from 0 and
  // ends with 1, and ending it brings the 2 back.
  parse_arglist_len = 2;
  arglist_begin ();
  parse_arglist_len++;
  EXPECT_EQ (arglist_end (), 1);
  EXPECT_EQ (arglist_end (), 2);
}

} // namespace

namespace
{

/* The message of the error that parsing TEXT in LANGUAGE raised, or ""
   when it parsed.  */
std::string
parse_error (enum language language, const std::string &text)
{
  // The language stays selected after the call, so each caller names the one it needs.
  language_select (language);
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () { mem_free (expression_parse (text.c_str ())); }, &msg);
  return rec.reason != 0 ? msg : "";
}

TEST_F (LangsPrintTest, LexersStopAtTheEndOfTheText)
{
  /* Each text is followed, after its terminating NUL, by what would
     complete it: the lexer must stop at the NUL.  */
  static const struct
  {
    enum language language;
    const char *text;
    // For the Go text "t" this is a blank and a number, which would turn the name into the keyword
    // if the lexer looked past the NUL.
    const char *beyond;
    const char *expected;
  } cases[] = {
    { language_go, "\"ab\\", "\"", "Unterminated string in expression." },
    { language_go, "'\\", "'", "Unmatched single quote." },
    /* "thread" and its abbreviations end the expression only when a
       blank and a number follow.  */
    { language_go, "t", " 5",
      "No symbol table is loaded.  Use the \"file\" command." },
    { language_java, "'", "a'", "Unmatched single quote" },
    { language_java, "1 + '", "'", "Unmatched single quote" },
    { language_pascal, "'", "a'", "Unmatched single quote." },
    { language_m2, "'\\", "'", "Unterminated string or character constant." },
    { language_m2, "\"ab\\1", "\"",
      "Unterminated string or character constant." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (
      parse_error (c.language, std::string (c.text) + '\0' + c.beyond),
      c.expected)
      << language_name_by_code (c.language) << ": " << c.text;
}

TEST_F (LangsPrintTest, GrammarErrorsOfTheOtherLanguages)
{
  static const struct
  {
    enum language language;
    const char *text;
    // An empty string means that the text must parse without an error.
    const char *expected;
  } cases[] = {
    /* A name abbreviating "thread" before a parenthesis is a name.  */
    { language_go, "t(5)",
      "No symbol table is loaded.  Use the \"file\" command." },
    /* A backslash keeps the character or up to three digits after it
       from ending a Modula-2 text, and no more.  */
    { language_m2, "'\\1'", "" },
    { language_m2, "'\\12'", "" },
    { language_m2, "'\\123'", "" },
    { language_m2, "'\\''", "" },
    { language_m2, "'\\1", "Unterminated string or character constant." },
    /* Creating Java objects is refused as an error of the expression.  */
    { language_java, "new int[3]", "Creating arrays is not implemented." },
    { language_java, "new int[2][]", "Creating arrays is not implemented." },
    { language_java, "new java.lang.Object()",
      "No class named `java.lang.Object'" },
  };
  // The fixture is shared with the printer tests, and the language is chosen anew for each row by
  // parse_error.
  for (const auto &c : cases)
    EXPECT_EQ (parse_error (c.language, c.text), c.expected)
      << language_name_by_code (c.language) << ": " << c.text;
}

} // namespace
