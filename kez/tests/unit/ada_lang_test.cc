/* Ada support without a program: encoded names and their decoded forms,
   the suffix test, folding and encoding of typed names, enumeration
   literal texts, the lexer's literals, attributes and terminators, the
   grammar's written elements, evaluation of constant expressions
   through the language record, encoded records and packed arrays, and
   thin pointers read from memory the test lays out.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "ada-lang.h"
#include "expression.h"
#include "keztypes.h"
#include "language.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

struct name_case
{
  const char *encoded;
  const char *decoded;
};

TEST (AdaNamesTest, DecodeTable)
{
  const name_case cases[] = {
    { "pkg__proc", "pkg.proc" },
    { "_ada_main", "main" },
    { "_ada_", "" },
    { "pkg__Oadd", "pkg.\"+\"" },
    { "pkg__Oeq__2", "pkg.\"=\"" },
    { "pkg__Osubtract", "pkg.\"-\"" },
    { "pkg__proc__2", "pkg.proc" },
    { "pkg__proc.3", "pkg.proc" },
    { "pkg__proc$5", "pkg.proc" },
    { "pkg__t___XVE", "pkg.t" },
    { "pkg__int_array___XUA", "pkg.int_array" },
    { "MixedCase", "<MixedCase>" },
    { "_internal", "<_internal>" },
    { "a___b", "<a___b>" },
    { "pkg__objN__proc", "pkg.obj.proc" },
    { "pkg__T1b", "<pkg__T1b>" },
    { "tskTKB", "tsk" },
    { "tskTB", "tsk" },
    { "tskB", "tsk" },
    { "pkg__Oaddx", "<pkg__Oaddx>" },
    { "p__B_12__q", "p.q" },
    { "p__x_E3s", "p.x" },
    { "<already>", "<already>" },
    { "pck__double__2", "pck.double" },
    { "pck__TmoneyB", "<pck__TmoneyB>" },
    { "main", "main" },
  };
  for (const name_case &c : cases)
    EXPECT_STREQ (ada_name_decode (c.encoded), c.decoded) << c.encoded;
}

TEST (AdaNamesTest, DecodeReturnsTheArgumentWhenNothingChanges)
{
  const char *name = "counter";
  EXPECT_EQ (ada_name_decode (name), name);
}

TEST (AdaNamesTest, EncodeFoldAndCanonical)
{
  const name_case encodings[] = {
    { "pkg.proc", "pkg__proc" },  { "pkg.\"+\"", "pkg__Oadd" },
    { "\"+\" and more", "Oadd" }, { "\"<=\"", "Ole" },
    { "\"<\"", "Olt" },		  { "plain", "plain" },
  };
  for (const name_case &c : encodings)
    EXPECT_STREQ (ada_name_encode (c.encoded), c.decoded) << c.encoded;
  EXPECT_EQ (ada_name_encode (nullptr), nullptr);
  EXPECT_EQ (test_error_of ([] () { ada_name_encode ("pkg.\"?\""); }),
	     "invalid Ada operator name: \"?\"");

  EXPECT_STREQ (ada_name_fold ("'X'"), "X");
  EXPECT_STREQ (ada_name_fold ("Foo"), "foo");
  EXPECT_STREQ (ada_name_fold ("Pkg.Proc"), "pkg.proc");

  char *canonical = ada_lookup_name_canonical ("<Foo>");
  EXPECT_STREQ (canonical, "Foo");
  mem_free (canonical);
  canonical = ada_lookup_name_canonical ("Pkg.Proc");
  EXPECT_STREQ (canonical, "pkg__proc");
  mem_free (canonical);

  EXPECT_EQ (ada_name_prefix_length ("pkg__t___XVE"), 6);
  EXPECT_EQ (ada_name_prefix_length ("pkg__t"), 6);
  EXPECT_EQ (ada_name_prefix_length (nullptr), 0);
}

TEST (AdaNamesTest, SuffixTable)
{
  const struct
  {
    const char *suffix;
    int expected;
  } cases[] = {
    { "", 1 },		{ ".3", 1 },	 { "$12", 1 },	  { "___45", 1 },
    { "TKB", 1 },	{ "_E12b", 1 },	 { "_E3s", 1 },	  { "__2", 1 },
    { "__2_3", 0 },	{ "___JM", 1 },	 { "___LJM", 1 }, { "___XF", 1 },
    { "___XR", 1 },	{ "___XRT", 0 }, { "___XA", 0 },  { "Xbn", 1 },
    { "Xq", 0 },	{ "_x", 0 },	 { "__x", 0 },	  { "x", 0 },
    { "__12__foo", 0 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (ada_name_is_suffix (c.suffix), c.expected) << c.suffix;
}

TEST (AdaNamesTest, StripHelpers)
{
  int len = 11;
  ada_name_strip_trailing_digits ("pkg__proc.3", &len);
  EXPECT_EQ (len, 9);
  len = 13;
  ada_name_strip_trailing_digits ("pkg__proc___4", &len);
  EXPECT_EQ (len, 9);
  len = 5;
  ada_name_strip_trailing_digits ("abc12", &len);
  EXPECT_EQ (len, 5);
  len = 4;
  ada_name_strip_protected_suffix ("objN", &len);
  EXPECT_EQ (len, 3);
  len = 4;
  ada_name_strip_protected_suffix ("OBJN", &len);
  EXPECT_EQ (len, 4);
}

TEST (AdaNamesTest, EnumLiteralsAndOperators)
{
  const name_case cases[] = {
    { "QU41", "'A'" },	   { "QU0a", "[\"0a\"]" }, { "QW2030", "[\"2030\"]" },
    { "pkg__red", "red" }, { "red__2", "red" },	   { "pkg.blue", "blue" },
    { "QX", "QX" },	   { "green$3", "green" },
  };
  for (const name_case &c : cases)
    EXPECT_STREQ (ada_enum_literal_text (c.encoded), c.decoded) << c.encoded;

  EXPECT_STREQ (ada_opcode_operator_name (BINOP_ADD), "\"+\"");
  EXPECT_STREQ (ada_opcode_operator_name (UNOP_NEG), "\"-\"");
  EXPECT_STREQ (ada_opcode_operator_name (UNOP_ABS), "\"abs\"");
  EXPECT_EQ (test_error_of ([] () { ada_opcode_operator_name (OP_LONG); }),
	     "Could not find operator name for opcode");
}

TEST (AdaNamesTest, LettersInOrderAndTokenFolding)
{
  EXPECT_TRUE (ada_letters_in_order ("fir", "first"));
  EXPECT_TRUE (ada_letters_in_order ("", "anything"));
  EXPECT_TRUE (ada_letters_in_order ("Unchecked", "unchecked_access"));
  EXPECT_FALSE (ada_letters_in_order ("tsf", "first"));

  EXPECT_EQ (ada_name_token_fold ("Foo.Bar", 7), "foo.bar");
  EXPECT_EQ (ada_name_token_fold ("<Foo>", 5), "Foo");
  EXPECT_EQ (ada_name_token_fold ("Pkg___XVE  ", 11), "Pkg___XVE");
  EXPECT_EQ (ada_name_token_fold ("'Quoted.Name'", 13), "'Quoted.Name");
  EXPECT_EQ (ada_name_token_fold ("A . B", 5), "a.b");
}

class AdaExpressionTest : public ::testing::Test
{
protected:
  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
  }

  void
  SetUp () override
  {
    test_streams_init ();
    set_target_kezarch (test_arch::get ());
    language_select (language_ada);
  }

  void
  TearDown () override
  {
    language_select (language_c);
  }

  /* The value of TEXT as an integer, or the error it raised.  */
  static std::string
  eval (const std::string &text)
  {
    std::string out;
    std::string msg;
    struct exception_record rec = test_run_caught (
      [&] () {
	struct expression *expr = expression_parse (text.c_str ());
	struct value *v = expression_evaluate (expr);
	out = std::to_string ((long long) value_to_long (v));
	mem_free (expr);
      },
      &msg);
    return rec.reason != 0 ? "error: " + msg : out;
  }

  /* The opcodes of TEXT's parsed expression in prefix order.  */
  static std::string
  dump (const std::string &text)
  {
    std::string out;
    std::string msg;
    struct exception_record rec = test_run_caught (
      [&] () {
	struct expression *expr = expression_parse (text.c_str ());
	struct ui_file *stream = membuf_stream_new ();
	expression_print (expr, stream);
	long len;
	char *printed = stream_collect_text (stream, &len);
	out = printed;
	mem_free (printed);
	stream_delete (stream);
	mem_free (expr);
      },
      &msg);
    return rec.reason != 0 ? "error: " + msg : out;
  }
};

TEST_F (AdaExpressionTest, LiteralsAndOperators)
{
  const struct
  {
    const char *text;
    const char *expected;
  } cases[] = {
    { "16#FF#", "255" },
    { "2#1010#e2", "40" },
    { "1e5", "100000" },
    { "1E+5", "100000" },
    { "1_000", "1000" },
    { "0x1F", "31" },
    { "'A'", "65" },
    { "'[\"41\"]'", "65" },
    { "-2 ** 2", "-4" },
    { "2 ** 3 ** 2", "512" },
    { "7 mod 3", "1" },
    { "-7 rem 3", "-1" },
    { "abs -4", "4" },
    { "abs (3 - 10)", "7" },
    { "3 * -2", "-6" },
    { "(1 + 2) * 3", "9" },
    { "1 + 2 -- a comment", "3" },
    { "not true", "0" },
    { "true and then false", "0" },
    { "1 < 2 or else 2 < 1", "1" },
    { "5 in 1 .. 10", "1" },
    { "11 not in 1 .. 10", "1" },
    { "3 = 3", "1" },
    { "3 /= 3", "0" },
    { "integer'(3)", "3" },
    { "integer (3.7)", "3" },
    { "integer'last", "2147483647" },
    { "character'size", "8" },
    { "long_long_integer'size", "64" },
    { "16#F.F#", "error: Based real literals not implemented yet." },
    { "17#1#", "error: Invalid base: 17." },
    { "2#123#", "error: Invalid digit `2' in based literal" },
    { "1e10", "error: Integer literal out of range" },
    /* Zero is zero whatever its exponent, found without raising it.  */
    { "0e99999999999999999999", "0" },
    { "2#0#e99999999999", "0" },
    { "2#1#e99999999999", "error: Integer literal out of range" },
    { "1 'acc", "error: ambiguous attribute name: `acc'" },
    { "1 'xyz", "error: unrecognized attribute: `xyz'" },
    { "\"abc", "error: ill-formed or non-terminated string literal" },
    { "1 ? 2", "error: Invalid character '?' in expression." },
    { "1 = 1 = 1", "error: Error in expression, near `= 1'." },
    { "1 and 2 or 3", "error: Error in expression, near `3'." },
    { "integer (1, 2)", "error: Invalid conversion" },
    { "integer (1 .. 2)", "error: Cannot slice a type" },
    { "new foo", "error: NEW not implemented." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (eval (c.text), c.expected) << c.text;
}

TEST_F (AdaExpressionTest, PrintedForms)
{
  const struct
  {
    const char *text;
    const char *expected;
  } cases[] = {
    { "1 + 2 * 3", "1 + 2 * 3" },
    { "true and then false", "true and then false" },
    { "integer'last", "integer'last" },
    { "5 in 1 .. 10", "5 in 1 .. 10" },
    { "-1", "-1" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (dump (c.text), c.expected) << c.text;
}

TEST_F (AdaExpressionTest, TerminatorsEndTheExpression)
{
  const struct
  {
    const char *text;
    const char *rest;
  } cases[] = {
    { "1 + 2 if x > 0", "if x > 0" },
    { "3 task 2", "task 2" },
    { "4 thread 1", "thread 1" },
    { "5)", ")" },
  };
  for (const auto &c : cases)
    {
      const char *p = c.text;
      std::string msg;
      struct exception_record rec = test_run_caught (
	[&] () { mem_free (expression_parse_prefix (&p, 0, nullptr, 0)); },
	&msg);
      EXPECT_EQ (rec.reason, 0) << c.text << ": " << msg;
      EXPECT_STREQ (p, c.rest) << c.text;
    }
}

TEST_F (AdaExpressionTest, FixedPointEncodings)
{
  struct kezarch *arch = test_arch::get ();
  struct type *tenth = arch_integer_type_new (arch, 32, 0, "pkg__t___XF_1_10");
  EXPECT_TRUE (ada_type_is_fixed_point (tenth));
  EXPECT_DOUBLE_EQ (ada_fixed_point_small (tenth), 0.1);
  EXPECT_DOUBLE_EQ (ada_fixed_point_delta (tenth), 0.1);

  struct type *sixteenth
    = arch_integer_type_new (arch, 32, 0, "pkg__u___XF_1_10_1_16");
  EXPECT_DOUBLE_EQ (ada_fixed_point_small (sixteenth), 0.0625);
  EXPECT_DOUBLE_EQ (ada_fixed_point_delta (sixteenth), 0.1);
  EXPECT_DOUBLE_EQ (ada_fixed_to_double (sixteenth, 3), 0.1875);
  EXPECT_EQ (ada_double_to_fixed (sixteenth, 0.1875), 3);

  struct type *bare = arch_integer_type_new (arch, 32, 0, "pkg__v___XF_");
  EXPECT_TRUE (ada_type_is_fixed_point (bare));
  EXPECT_DOUBLE_EQ (ada_fixed_point_small (bare), 1.0);
  EXPECT_DOUBLE_EQ (ada_fixed_point_delta (bare), -1.0);

  struct type *plain = arch_integer_type_new (arch, 32, 0, "pkg__w");
  EXPECT_FALSE (ada_type_is_fixed_point (plain));
}

TEST_F (AdaExpressionTest, LanguageRecord)
{
  const struct language_descriptor *lang = language_definition (language_ada);
  ASSERT_NE (lang, nullptr);
  EXPECT_STREQ (lang->name, "ada");
  EXPECT_EQ (lang->string_lower_bound, 1);
  EXPECT_EQ (lang->c_style_arrays, 0);
  const char *breaks = lang->word_break_characters ();
  for (char c : std::string (".'<>"))
    EXPECT_EQ (strchr (breaks, c), nullptr) << c;
  EXPECT_NE (strchr (breaks, '+'), nullptr);

  struct kezarch *arch = test_arch::get ();
  struct type *natural
    = language_primitive_type_by_name (lang, arch, "natural");
  ASSERT_NE (natural, nullptr);
  EXPECT_EQ (TYPE_LENGTH (natural), 4u);
  EXPECT_FALSE (TYPE_UNSIGNED (natural));
  struct type *address
    = language_primitive_type_by_name (lang, arch, "system__address");
  ASSERT_NE (address, nullptr);
  EXPECT_EQ (TYPE_CODE (address), TYPE_CODE_PTR);
  EXPECT_EQ (TYPE_LENGTH (TYPE_TARGET_TYPE (address)), 1u);
  EXPECT_STREQ (TYPE_NAME (TYPE_TARGET_TYPE (address)), "void");
}

} // namespace

namespace
{

struct match_case
{
  const char *sym_name;
  const char *name;
  bool matches;
};

TEST (AdaLookupTest, WildMatchTable)
{
  const match_case cases[] = {
    { "proc", "proc", true },
    { "pkg__proc", "proc", true },
    { "pkg__inner__proc", "proc", true },
    { "_ada_proc", "proc", true },
    { "pkg__proc__2", "proc", true },
    { "pkg__proc.3", "proc", true },
    { "pkg__procx", "proc", false },
    { "pkg__Proc", "proc", false },
    { "pkg__xproc", "proc", false },
    { "pkgproc", "proc", false },
    /* A renaming is found under the name it introduces.  */
    { "pkg__proc___XR_x___XE", "proc", true },
    { "pkg__proc_r", "proc", false },
    { "p_q__r", "r", true },
    { "pck__total", "total", true },
    { "pck__inner__total", "total", true },
    { "pck__inner__total", "inner", false },
    { "proc", "", false },
  };
  for (const match_case &c : cases)
    EXPECT_EQ (ada_name_wild_match (c.sym_name, c.name) == 0, c.matches)
      << c.sym_name << " ~ " << c.name;
  EXPECT_EQ (ada_name_wild_match (nullptr, "proc"), 1);
}

TEST (AdaLookupTest, FullMatchTable)
{
  const match_case cases[] = {
    { "pkg__proc", "pkg__proc", true },
    { "pkg__proc__2", "pkg__proc", true },
    { "pkg__procedure", "pkg__proc", false },
    { "_ada_main", "main", true },
    { "_ada_main__2", "main", true },
    { "pkg__proc", "proc", false },
    { "pkg__proc", "pkg__procs", false },
  };
  for (const match_case &c : cases)
    {
      EXPECT_EQ ((bool) ada_name_full_match (c.sym_name, c.name), c.matches)
	<< c.sym_name << " = " << c.name;
      EXPECT_EQ (ada_name_full_compare (c.sym_name, c.name) == 0, c.matches)
	<< c.sym_name << " = " << c.name;
    }
  EXPECT_EQ (ada_name_full_compare (nullptr, "x"), 1);
  EXPECT_EQ (ada_name_full_compare ("x", nullptr), 1);
}

TEST (AdaLookupTest, OrderedComparison)
{
  /* Folding first, then case: the order of sorted symbol tables.  */
  EXPECT_LT (ada_names_compare ("pkg__a", "pkg__b"), 0);
  EXPECT_GT (ada_names_compare ("pkg__b", "PKG__A"), 0);
  EXPECT_EQ (ada_names_compare_with_case ("PKG__X", "pkg__x", 1), 0);
  EXPECT_NE (ada_names_compare ("PKG__X", "pkg__x"), 0);
  /* A suffix that leaves the entity the same compares equal.  */
  EXPECT_EQ (ada_names_compare ("pkg__proc__2", "pkg__proc"), 0);
  EXPECT_NE (ada_names_compare ("pkg__proc_x", "pkg__proc"), 0);
  EXPECT_EQ (ada_names_compare ("f (int)", "f(int)"), 0);
  /* Simple names are matched wildly, qualified ones in order.  */
  EXPECT_EQ (ada_symbol_name_cmp_select ("proc"), &ada_name_wild_match);
  EXPECT_EQ (ada_symbol_name_cmp_select ("pkg__proc"), &ada_names_compare);
}

} // namespace

namespace
{

/* Records described by the compiler's name encodings, built by hand as
   the debug information would give them: template components at
   positions relative to the previous ones.  */
class AdaEncodedRecordTest : public ::testing::Test
{
protected:
  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
  }

  void
  SetUp () override
  {
    test_streams_init ();
    arch = test_arch::get ();
    set_target_kezarch (arch);
    language_select (language_ada);
    integer = builtin_type (arch)->int_type;
    character = builtin_type (arch)->char_type;
  }

  /* A template named NAME whose components are FIELDS, each at relative
     position 0, the template being LENGTH bytes long.  */
  struct type *
  templ (const char *name,
	 std::vector<std::pair<const char *, struct type *>> fields,
	 unsigned length)
  {
    struct type *t = arch_composite_type (arch, name, TYPE_CODE_STRUCT);
    for (auto &f : fields)
      composite_type_append_field (t, f.first, f.second);
    for (int i = 0; i < TYPE_NFIELDS (t); i++)
      TYPE_FIELD (t, i).loc.bitpos = 0;
    TYPE_LENGTH (t) = length;
    return t;
  }

  struct kezarch *arch = nullptr;
  struct type *integer = nullptr;
  struct type *character = nullptr;
};

TEST_F (AdaEncodedRecordTest, ComponentsFollowEachOtherWithTheirAlignment)
{
  /* a : Character; b (aligned on 4 bytes by its name) : Integer;
     c : Character.  */
  struct type *t = templ (
    "pck__rec___XVE",
    { { "a", character }, { "b___XVA4", integer }, { "c", character } }, 4);
  EXPECT_EQ (ada_dynamic_template_type (t), t);
  kez_byte bytes[16] = {};
  struct type *fixed = ada_record_template_fix (t, bytes, 0, nullptr, 1);
  ASSERT_EQ (TYPE_NFIELDS (fixed), 3);
  EXPECT_TRUE (TYPE_FIXED_INSTANCE (fixed));
  EXPECT_STREQ (TYPE_NAME (fixed), "pck__rec___XVE");
  EXPECT_EQ (TYPE_FIELD_BITPOS (fixed, 0), 0);
  EXPECT_EQ (TYPE_FIELD_BITPOS (fixed, 1), 32);
  EXPECT_EQ (TYPE_FIELD_BITPOS (fixed, 2), 64);
  /* Nine bytes, rounded up to a multiple of the template's four.  */
  EXPECT_EQ (TYPE_LENGTH (fixed), 12u);
}

TEST_F (AdaEncodedRecordTest, VariantChosenByTheDiscriminant)
{
  struct type *wide = array_type_for_range (character, 1, 8);
  struct type *alternatives
    = arch_composite_type (arch, "pck__rec___kind___XVN", TYPE_CODE_UNION);
  composite_type_append_field (alternatives, "S1", character);
  composite_type_append_field (alternatives, "R2T4", wide);
  composite_type_append_field (alternatives, "O", integer);
  struct type *t
    = templ ("pck__rec___XVE",
	     { { "kind", integer }, { "kind___XVN", alternatives } }, 4);
  struct
  {
    int kind;
    struct type *chosen;
    unsigned length;
  } cases[] = {
    { 1, character, 8 },
    { 3, wide, 12 },
    { 9, integer, 8 },
  };
  for (const auto &c : cases)
    {
      kez_byte bytes[16] = {};
      memcpy (bytes, &c.kind, sizeof c.kind);
      struct type *fixed = ada_record_template_fix (t, bytes, 0, nullptr, 1);
      ASSERT_EQ (TYPE_NFIELDS (fixed), 2) << c.kind;
      EXPECT_STREQ (TYPE_FIELD_NAME (fixed, 1), "S") << c.kind;
      EXPECT_EQ (TYPE_FIELD_TYPE (fixed, 1), c.chosen) << c.kind;
      EXPECT_EQ (TYPE_FIELD_BITPOS (fixed, 1), 32) << c.kind;
      EXPECT_EQ (TYPE_LENGTH (fixed), c.length) << c.kind;
    }
  /* Without an others-alternative and no match: an empty record.  */
  struct type *strict
    = arch_composite_type (arch, "pck__strict___kind___XVN", TYPE_CODE_UNION);
  composite_type_append_field (strict, "S1", character);
  composite_type_append_field (strict, "R5mT1", wide);
  struct type *t2 = templ (
    "pck__strict___XVE", { { "kind", integer }, { "kind___XVN", strict } }, 4);
  for (int kind : { -5, 2 })
    {
      kez_byte bytes[16] = {};
      memcpy (bytes, &kind, sizeof kind);
      struct type *fixed = ada_record_template_fix (t2, bytes, 0, nullptr, 1);
      ASSERT_EQ (TYPE_NFIELDS (fixed), 2) << kind;
      struct type *branch = TYPE_FIELD_TYPE (fixed, 1);
      if (kind == -5)
	EXPECT_EQ (branch, wide);
      else
	{
	  EXPECT_STREQ (TYPE_NAME (branch), "<empty>");
	  EXPECT_EQ (TYPE_LENGTH (branch), 0u);
	  EXPECT_EQ (TYPE_LENGTH (fixed), 4u);
	}
    }
}

TEST_F (AdaEncodedRecordTest, AlignersAndDynamicComponents)
{
  /* A padding wrapper: the object lies 4 bytes into it.  */
  struct type *pad = arch_composite_type (arch, "pck__pad", TYPE_CODE_STRUCT);
  composite_type_append_field (pad, "F", integer);
  TYPE_FIELD (pad, 0).loc.bitpos = 32;
  TYPE_LENGTH (pad) = 8;
  EXPECT_TRUE (ada_type_is_aligner (pad));
  EXPECT_EQ (ada_type_aligned (pad), integer);
  EXPECT_EQ (ada_aligned_offset (pad, 0x1000), (CORE_ADDR) 0x1004);
  struct type *two
    = templ ("pck__two", { { "F", integer }, { "G", integer } }, 8);
  EXPECT_FALSE (ada_type_is_aligner (two));
  EXPECT_EQ (ada_aligned_offset (two, 0x1000), (CORE_ADDR) 0x1000);

  /* A dynamic component through its aligner, then a component after it:
     the aligner is unwrapped before its size counts.  */
  struct type *t = templ ("pck__dyn___XVE",
			  { { "n", integer },
			    { "d___XVL", pointer_type_to (pad) },
			    { "after", character } },
			  1);
  EXPECT_TRUE (ada_field_is_dynamic (t, 1));
  EXPECT_FALSE (ada_field_is_dynamic (t, 0));
  kez_byte bytes[32] = {};
  struct type *fixed = ada_record_template_fix (t, bytes, 0, nullptr, 1);
  ASSERT_EQ (TYPE_NFIELDS (fixed), 3);
  EXPECT_EQ (TYPE_FIELD_TYPE (fixed, 1), integer);
  EXPECT_STREQ (TYPE_FIELD_NAME (fixed, 1), "d___XVL");
  EXPECT_EQ (TYPE_FIELD_BITPOS (fixed, 2), 64);
  EXPECT_EQ (TYPE_LENGTH (fixed), 9u);
  /* Without KEEP only the components before the dynamic one remain.  */
  EXPECT_EQ (TYPE_NFIELDS (ada_record_template_fix (t, bytes, 0, nullptr, 0)),
	     1);

  /* The static approximation replaces the dynamic component by its
     target and is kept in the template.  */
  struct type *approx = ada_type_to_static_fixed (t);
  ASSERT_NE (approx, t);
  EXPECT_EQ (TYPE_FIELD_TYPE (approx, 1), pad);
  EXPECT_EQ (ada_type_to_static_fixed (t), approx);
}

TEST_F (AdaEncodedRecordTest, SizesBeyondTheLimitAreRefused)
{
  struct type *huge = array_type_for_range (character, 1, 70000);
  struct type *t
    = templ ("pck__big___XVE",
	     { { "n", integer }, { "d___XVL", pointer_type_to (huge) } }, 4);
  kez_byte bytes[16] = {};
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () { ada_record_template_fix (t, bytes, 0, nullptr, 1); }, &msg);
  EXPECT_LT (rec.reason, 0);
  EXPECT_EQ (msg, "object size is larger than varsize-limit");

  struct type *t2
    = templ ("pck__big2___XVE", { { "n", integer }, { "s", huge } }, 4);
  rec = test_run_caught (
    [&] () { ada_record_template_fix (t2, bytes, 0, nullptr, 1); }, &msg);
  EXPECT_LT (rec.reason, 0);
  EXPECT_EQ (msg,
	     "record type with dynamic size is larger than varsize-limit");
}

TEST_F (AdaEncodedRecordTest, RangesFromTheirEncodedNames)
{
  /* A record holding the discriminant N = 7 supplies named bounds.  */
  struct type *rec = templ ("pck__holder", { { "n", integer } }, 4);
  TYPE_FIELD (rec, 0).loc.bitpos = 0;
  int seven = 7;
  struct value *dval = value_from_bytes (rec, (const kez_byte *) &seven);
  struct
  {
    const char *name;
    LONGEST low, high;
  } cases[] = {
    { "pck__idx___XDLU_1__10", 1, 10 },
    { "pck__idx___XDLU_5m__3", -5, 3 },
    { "pck__idx___XDLU_1__n", 1, 7 },
    { "pck__idx___XDLU_n__20", 7, 20 },
  };
  for (const auto &c : cases)
    {
      struct type *raw = range_type_new (nullptr, integer, 0, 0);
      TYPE_NAME (raw) = c.name;
      struct type *fixed = to_fixed_range_type (raw, dval);
      ASSERT_EQ (TYPE_CODE (fixed), TYPE_CODE_RANGE) << c.name;
      EXPECT_EQ (TYPE_LOW_BOUND (fixed), c.low) << c.name;
      EXPECT_EQ (TYPE_HIGH_BOUND (fixed), c.high) << c.name;
    }
  struct type *plain = range_type_new (nullptr, integer, 2, 4);
  TYPE_NAME (plain) = "pck__plain";
  EXPECT_EQ (to_fixed_range_type (plain, dval), plain);
  /* A discriminant the object lacks.  */
  struct type *raw = range_type_new (nullptr, integer, 0, 0);
  TYPE_NAME (raw) = "pck__idx___XDLU_1__missing";
  std::string msg;
  struct exception_record rec_error
    = test_run_caught ([&] () { to_fixed_range_type (raw, dval); }, &msg);
  EXPECT_LT (rec_error.reason, 0);
}

} // namespace

namespace
{

/* A typedef of TARGET named NAME, as the debug information gives one.  */
struct type *
typedef_of (struct kezarch *arch, const char *name, struct type *target)
{
  struct type *t = arch_type_new (arch, TYPE_CODE_TYPEDEF, 0, name);
  TYPE_TARGET_TYPE (t) = target;
  return t;
}

TEST_F (AdaEncodedRecordTest, TypedefsOfFixedTypesAreKept)
{
  /* A record that needs no fixing: its typedef is the fixed type.  */
  struct type *plain
    = templ ("pck__point", { { "x", integer }, { "y", integer } }, 8);
  TYPE_FIELD (plain, 1).loc.bitpos = 32;
  struct type *alias = typedef_of (arch, "pck__place", plain);
  kez_byte bytes[16] = {};
  EXPECT_EQ (ada_type_to_fixed (alias, bytes, 0, nullptr, 0), alias);
  EXPECT_EQ (ada_type_to_fixed (plain, bytes, 0, nullptr, 0), plain);
  /* Through a typedef of the typedef the fixed type is no longer the
     target: the fixed record itself comes back.  */
  struct type *twice = typedef_of (arch, "pck__spot", alias);
  EXPECT_EQ (ada_type_to_fixed (twice, bytes, 0, nullptr, 0), plain);

  /* A variant record is fixed into a new type: the typedef does not
     stand for it.  */
  struct type *alternatives
    = arch_composite_type (arch, "pck__shape___kind___XVN", TYPE_CODE_UNION);
  composite_type_append_field (alternatives, "S1", integer);
  composite_type_append_field (alternatives, "O", character);
  struct type *shape
    = arch_composite_type (arch, "pck__shape", TYPE_CODE_STRUCT);
  composite_type_append_field (shape, "kind", integer);
  composite_type_append_field (shape, "kind___XVN", alternatives);
  struct type *shape_alias = typedef_of (arch, "pck__form", shape);
  int kind = 1;
  memcpy (bytes, &kind, sizeof kind);
  struct type *fixed = ada_type_to_fixed (shape_alias, bytes, 0, nullptr, 0);
  ASSERT_NE (fixed, shape_alias);
  ASSERT_NE (fixed, shape);
  EXPECT_TRUE (TYPE_FIXED_INSTANCE (fixed));
  ASSERT_EQ (TYPE_NFIELDS (fixed), 2);
  EXPECT_EQ (TYPE_FIELD_TYPE (fixed, 1), integer);
}

TEST_F (AdaEncodedRecordTest, VariantAlternativeSizedByTheDiscriminant)
{
  /* type Msg (Len : Integer) is record
       Id : Integer;
       case Len is
	 when 0 => null;
	 when others => Text : String (...); Tail : Integer;
       end case;
     end record;
     The others-alternative has components of dynamic size: the variant
     part reaches it through a pointer to its own template.  */
  struct type *text = array_type_for_range (character, 1, 6);
  struct type *others = templ (
    "pck__msg___len___XVN___O___XVE",
    { { "tail", integer }, { "text___XVL1", pointer_type_to (text) } }, 4);
  struct type *none = arch_composite_type (arch, "pck__msg___len___XVN___S0",
					   TYPE_CODE_STRUCT);
  struct type *variant
    = arch_composite_type (arch, "pck__msg___len___XVN", TYPE_CODE_UNION);
  composite_type_append_field (variant, "S0", none);
  composite_type_append_field (variant, "O___XVL4", pointer_type_to (others));
  struct type *msg
    = templ ("pck__msg___XVE",
	     { { "len", integer },
	       { "id", integer },
	       { "len___XVN___XVL4", pointer_type_to (variant) } },
	     4);
  ASSERT_TRUE (ada_field_is_variant_part (msg, 2));

  kez_byte bytes[32] = {};
  int len = 6;
  memcpy (bytes, &len, sizeof len);
  struct type *fixed = ada_record_template_fix (msg, bytes, 0, nullptr, 1);
  ASSERT_EQ (TYPE_NFIELDS (fixed), 3);
  EXPECT_STREQ (TYPE_FIELD_NAME (fixed, 2), "S");
  /* The variant starts on its 4-byte alignment after the 8 bytes of the
     discriminant and Id.  */
  EXPECT_EQ (TYPE_FIELD_BITPOS (fixed, 2), 64);
  struct type *branch = TYPE_FIELD_TYPE (fixed, 2);
  ASSERT_EQ (TYPE_CODE (branch), TYPE_CODE_STRUCT);
  EXPECT_TRUE (TYPE_FIXED_INSTANCE (branch));
  ASSERT_EQ (TYPE_NFIELDS (branch), 2);
  EXPECT_EQ (TYPE_FIELD_TYPE (branch, 0), integer);
  EXPECT_EQ (TYPE_FIELD_TYPE (branch, 1), text);
  EXPECT_EQ (TYPE_FIELD_BITPOS (branch, 1), 32);
  /* 4 + 6 bytes, rounded up to a multiple of its template's 4.  */
  EXPECT_EQ (TYPE_LENGTH (branch), 12u);
  EXPECT_EQ (TYPE_LENGTH (fixed), 20u);

  /* Len 0 chooses the alternative without components.  */
  len = 0;
  memcpy (bytes, &len, sizeof len);
  fixed = ada_record_template_fix (msg, bytes, 0, nullptr, 1);
  ASSERT_EQ (TYPE_NFIELDS (fixed), 3);
  EXPECT_EQ (TYPE_FIELD_TYPE (fixed, 2), none);
  EXPECT_EQ (TYPE_LENGTH (fixed), 8u);
}

/* Packed arrays whose packing only the type's name tells.  */
class AdaPackedTest : public AdaEncodedRecordTest
{
};

TEST_F (AdaPackedTest, NamesCarryTheElementSize)
{
  struct
  {
    const char *name;
    int encoded;
    int bits;
  } cases[] = {
    { "pck__flags___XP1", 1, 1 },
    { "pck__smalls___XP3___XDLU_0__262143", 1, 3 },
    { "pck__pairs___XP12", 1, 12 },
    { "pck__plain", 0, 0 },
  };
  for (const auto &c : cases)
    {
      struct type *t = arch_composite_type (arch, c.name, TYPE_CODE_STRUCT);
      EXPECT_EQ (ada_type_is_packed_encoded (t), c.encoded) << c.name;
      EXPECT_EQ (ada_type_is_constrained_packed (t), c.encoded) << c.name;
      if (c.encoded)
	{
	  EXPECT_EQ (decode_packed_array_bitsize (t), c.bits) << c.name;
	}
      /* A typedef layer is looked through.  */
      EXPECT_EQ (ada_type_is_packed_encoded (typedef_of (arch, nullptr, t)),
		 c.encoded)
	<< c.name;
    }

  /* A size that cannot be read warns, at most twice per expression.  */
  struct type *bad
    = arch_composite_type (arch, "pck__bad___XPx", TYPE_CODE_STRUCT);
  ada_limited_warnings_reset ();
  test_stderr_take ();
  for (int i = 0; i < 4; i++)
    EXPECT_EQ (decode_packed_array_bitsize (bad), 0);
  std::string warnings = test_stderr_take ();
  const std::string text
    = "could not understand bit size information on packed array";
  size_t first = warnings.find (text);
  ASSERT_NE (first, std::string::npos) << warnings;
  size_t second = warnings.find (text, first + 1);
  ASSERT_NE (second, std::string::npos) << warnings;
  EXPECT_EQ (warnings.find (text, second + 1), std::string::npos) << warnings;
  ada_limited_warnings_reset ();
}

TEST_F (AdaPackedTest, ArrayTypesRebuiltWithTheirElementSize)
{
  struct type *small = range_type_new (nullptr, integer, -4, 3);
  struct type *array = array_type_for_range (small, 1, 10);
  int bits = 3;
  struct type *packed = ada_packed_array_type_build (array, &bits);
  ASSERT_EQ (TYPE_CODE (packed), TYPE_CODE_ARRAY);
  EXPECT_EQ (TYPE_FIELD_BITSIZE (packed, 0), 3);
  EXPECT_EQ (bits, 30);
  EXPECT_EQ (TYPE_LENGTH (packed), 4u);
  EXPECT_TRUE (TYPE_FIXED_INSTANCE (packed));

  /* Two dimensions: each row is a packed array of its own.  */
  struct type *row = array_type_for_range (character, 1, 5);
  struct type *grid = array_type_for_range (row, 1, 3);
  bits = 1;
  packed = ada_packed_array_type_build (grid, &bits);
  EXPECT_EQ (bits, 15);
  EXPECT_EQ (TYPE_FIELD_BITSIZE (packed, 0), 5);
  EXPECT_EQ (TYPE_FIELD_BITSIZE (TYPE_TARGET_TYPE (packed), 0), 1);
  EXPECT_EQ (TYPE_LENGTH (packed), 2u);

  /* An empty range holds no bits.  */
  bits = 3;
  packed
    = ada_packed_array_type_build (array_type_for_range (small, 1, 0), &bits);
  EXPECT_EQ (bits, 0);
  EXPECT_EQ (TYPE_LENGTH (packed), 0u);

  /* Anything but an array is left as it is.  */
  bits = 3;
  EXPECT_EQ (ada_packed_array_type_build (small, &bits), small);
  EXPECT_EQ (bits, 3);
}

TEST_F (AdaPackedTest, ElementsTakenOutBitByBit)
{
  struct type *signed3 = range_type_new (nullptr, integer, -4, 3);
  struct type *unsigned3 = range_type_new (nullptr, integer, 0, 7);
  struct type *tribits
    = arch_composite_type (arch, "pck__pair", TYPE_CODE_STRUCT);
  composite_type_append_field (tribits, "a", character);
  TYPE_LENGTH (tribits) = 1;
  /* Bits, least significant first: 111 010 110 01...  */
  const kez_byte bytes[] = { 0x97, 0x05 };
  struct
  {
    struct type *type;
    long offset;
    int bit_offset;
    LONGEST want;
  } cases[] = {
    /* The bits 111: -1 when the type has negative values, else 7.  */
    { signed3, 0, 0, -1 },
    { unsigned3, 0, 0, 7 },
    { signed3, 0, 3, 2 },
    /* Bits 6 to 8 cross into the second byte: 110 read upward is 6.  */
    { signed3, 0, 6, -2 },
    { unsigned3, 0, 6, 6 },
    { unsigned3, 1, 1, 2 },
  };
  for (const auto &c : cases)
    {
      struct value *v = ada_packed_value_extract (nullptr, bytes, c.offset,
						  c.bit_offset, 3, c.type);
      EXPECT_EQ (value_to_long (v), c.want) << c.offset << ":" << c.bit_offset;
    }
  /* A record element lands at the start of its own bytes.  */
  struct value *rec
    = ada_packed_value_extract (nullptr, bytes, 0, 6, 4, tribits);
  EXPECT_EQ (value_contents_fetched (rec)[0], 0x6);
  /* No bits at all: zero.  */
  EXPECT_EQ (value_to_long (
	       ada_packed_value_extract (nullptr, bytes, 0, 0, 0, signed3)),
	     0);
}

} // namespace

namespace
{

/* Which of two types one name denotes serves.  */
TEST_F (AdaPackedTest, PreferredTypeOfOneName)
{
  struct type *named
    = arch_composite_type (arch, "pck__rec", TYPE_CODE_STRUCT);
  struct type *other
    = arch_composite_type (arch, "other__rec", TYPE_CODE_STRUCT);
  struct type *unnamed = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  struct type *packed
    = arch_composite_type (arch, "pck__flags___XP1", TYPE_CODE_STRUCT);
  struct type *fat
    = arch_composite_type (arch, "pck__string_access", TYPE_CODE_STRUCT);
  composite_type_append_field (fat, "P_ARRAY",
			       builtin_type (arch)->data_pointer_type);
  composite_type_append_field (fat, "P_BOUNDS",
			       builtin_type (arch)->data_pointer_type);
  struct type *renamed
    = arch_composite_type (arch, "pck__rec___XR", TYPE_CODE_STRUCT);
  struct type *void_type = builtin_type (arch)->void_type;
  struct
  {
    struct type *a, *b;
    int preferred;
  } cases[] = {
    { named, nullptr, 1 },   { named, void_type, 1 }, { nullptr, named, 0 },
    { void_type, named, 0 }, { named, unnamed, 1 },   { unnamed, named, 0 },
    { packed, named, 1 },    { fat, named, 1 },	      { fat, fat, 0 },
    { named, fat, 0 },	     { renamed, named, 1 },   { named, renamed, 0 },
    { renamed, renamed, 0 }, { named, other, 0 },     { other, named, 0 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (ada_type_prefer (c.a, c.b), c.preferred) << &c - cases;
}

} // namespace

namespace
{

/* Thin pointers: the address of an unconstrained array's elements, its
   bounds record lying just before them.  The types are built as the
   debug information gives them: the pointer designates a record
   "...___XUT" of BOUNDS (the "...___XUB" record of LB0, UB0, ...) and
   the array of unknown bounds.  */
class AdaThinPointerTest : public AdaEncodedRecordTest
{
protected:
  void
  SetUp () override
  {
    AdaEncodedRecordTest::SetUp ();
    test_target::spaces_setup ();
    test_target::push ();
    test_target::get ().frames = false;
  }

  void
  TearDown () override
  {
    pop_all_targets ();
  }

  /* The record a thin pointer to an array of DIMS dimensions of
     integers designates, named NAME.  */
  struct type *
  thin_record (const char *name, int dims)
  {
    static const char *const bound_names[] = { "LB0", "UB0", "LB1", "UB1" };
    struct type *bounds
      = arch_composite_type (arch, "pck__ints___XUB", TYPE_CODE_STRUCT);
    for (int i = 0; i < 2 * dims; i++)
      composite_type_append_field (bounds, bound_names[i], integer);
    struct type *array = integer;
    for (int i = 0; i < dims; i++)
      array = array_type_for_range (array, 1, 0);
    TYPE_NAME (array) = "pck__ints___XUA";
    struct type *t = arch_composite_type (arch, name, TYPE_CODE_STRUCT);
    composite_type_append_field (t, "BOUNDS", bounds);
    composite_type_append_field (t, "ARRAY", array);
    return t;
  }

  /* Write the 4-byte integers WORDS from ADDR on, least significant
     byte first.  */
  void
  words (CORE_ADDR addr, std::vector<int32_t> words)
  {
    for (size_t i = 0; i < words.size (); i++)
      for (int b = 0; b < 4; b++)
	test_target::get ().memory[addr + 4 * i + b]
	  = (kez_byte) ((uint32_t) words[i] >> (8 * b));
  }
};

TEST_F (AdaThinPointerTest, RecognisedByTheNameOfTheDesignatedRecord)
{
  struct type *plain
    = arch_composite_type (arch, "pck__other", TYPE_CODE_STRUCT);
  struct
  {
    const char *name;
    int thin;
  } cases[] = {
    { "pck__ints___XUT", 1 },
    /* The record that describes its layout stands for it too.  */
    { "pck__ints___XUT___XVE", 1 },
    { "pck__bools___XP1___XUT", 1 },
    /* The bounds, the array and the fat pointer are not thin pointers.  */
    { "pck__ints___XUB", 0 },
    { "pck__ints___XUA", 0 },
    { "pck__ints___XUP", 0 },
    { "pck__ints___XUTX", 0 },
    { "pck__rec", 0 },
  };
  for (const auto &c : cases)
    {
      struct type *rec = thin_record (c.name, 1);
      EXPECT_EQ (ada_type_is_thin_pointer (rec), c.thin) << c.name;
      /* The access type is the pointer or reference to the record, seen
	 through typedefs.  */
      struct type *ptr = pointer_type_to (rec);
      EXPECT_EQ (ada_is_thin_pointer_type (ptr), c.thin) << c.name;
      EXPECT_EQ (ada_is_thin_pointer_type (typedef_of (arch, "pck__acc", ptr)),
		 c.thin)
	<< c.name;
      EXPECT_EQ (ada_is_thin_pointer_type (reference_type_to (rec)), c.thin)
	<< c.name;
      EXPECT_EQ (ada_is_array_descriptor_type (ptr), c.thin) << c.name;
      EXPECT_EQ (ada_is_thin_pointer_type (rec), 0) << c.name;
      /* Of two types of one name, the descriptor serves.  */
      EXPECT_EQ (ada_type_prefer (rec, plain), c.thin) << c.name;
    }

  /* A fat pointer is a descriptor but not a thin one.  */
  struct type *fat
    = arch_composite_type (arch, "pck__ints___XUP", TYPE_CODE_STRUCT);
  composite_type_append_field (fat, "P_ARRAY", pointer_type_to (integer));
  composite_type_append_field (fat, "P_BOUNDS", pointer_type_to (integer));
  EXPECT_TRUE (ada_is_array_descriptor_type (fat));
  EXPECT_FALSE (ada_is_thin_pointer_type (fat));
  EXPECT_FALSE (ada_is_thin_pointer_type (pointer_type_to (fat)));
}

TEST_F (AdaThinPointerTest, DescriptorBoundsAndDataTypes)
{
  struct type *rec = thin_record ("pck__ints___XUT", 2);
  struct type *ptr = pointer_type_to (rec);
  /* Without a layout record of its own, the record describes itself.  */
  EXPECT_EQ (ada_thin_descriptor_type (ptr), rec);
  struct type *bounds = ada_thin_bounds_type (ptr);
  ASSERT_NE (bounds, nullptr);
  EXPECT_EQ (bounds, TYPE_FIELD_TYPE (rec, 0));
  EXPECT_EQ (TYPE_NFIELDS (bounds), 4);
  struct type *data = ada_thin_data_type (ptr);
  ASSERT_NE (data, nullptr);
  EXPECT_STREQ (TYPE_NAME (data), "pck__ints___XUA");
  EXPECT_EQ (ada_thin_data_type (rec), data);

  /* The layout record is its own descriptor; it is no record of
     dynamic size to be laid out.  */
  struct type *layout = thin_record ("pck__ints___XUT___XVE", 1);
  EXPECT_EQ (ada_thin_descriptor_type (pointer_type_to (layout)), layout);
  EXPECT_EQ (ada_dynamic_template_type (layout), nullptr);
  EXPECT_EQ (ada_dynamic_template_type (rec), nullptr);

  /* A record without bounds has no bounds type.  */
  struct type *bare
    = arch_composite_type (arch, "pck__bare___XUT", TYPE_CODE_STRUCT);
  composite_type_append_field (bare, "ARRAY", integer);
  EXPECT_EQ (ada_thin_bounds_type (bare), nullptr);
  EXPECT_EQ (ada_thin_data_type (bare), nullptr);
}

TEST_F (AdaThinPointerTest, ArrayReadWithTheBoundsBeforeIt)
{
  /* Bounds 3 .. 5 at 0x1000, the elements right after them.  */
  words (0x1000, { 3, 5, 10, 20, 30 });
  struct type *rec = thin_record ("pck__ints___XUT", 1);
  struct value *thin = value_from_pointer (pointer_type_to (rec), 0x1008);
  struct value *array = ada_thin_pointer_array (thin);
  struct type *atype = check_typedef (value_type (array));
  ASSERT_EQ (TYPE_CODE (atype), TYPE_CODE_ARRAY);
  LONGEST lo = 0, hi = 0;
  ASSERT_GE (array_type_bounds (atype, &lo, &hi), 0);
  EXPECT_EQ (lo, 3);
  EXPECT_EQ (hi, 5);
  EXPECT_EQ (TYPE_LENGTH (atype), 12u);
  EXPECT_EQ (value_location_address (array), 0x1008u);
  EXPECT_EQ (value_to_long (value_subscript_checked (array, 4)), 20);
  EXPECT_EQ (value_to_long (value_subscript_checked (array, 5)), 30);
  /* The same through the descriptor entry point and through the record
     itself, seen as an object at the elements' address.  */
  struct value *again = ada_descriptor_array (thin);
  EXPECT_EQ (TYPE_LENGTH (check_typedef (value_type (again))), 12u);
  struct value *object = value_at_address_lazy (rec, 0x1008);
  EXPECT_EQ (
    TYPE_LENGTH (check_typedef (value_type (ada_thin_pointer_array (object)))),
    12u);

  /* Two dimensions: both pairs of bounds, outermost first.  */
  words (0x2000, { 1, 2, 1, 3, 5, 6, 7, 8, 9, 10 });
  struct type *rec2 = thin_record ("pck__table___XUT", 2);
  struct value *grid = ada_thin_pointer_array (
    value_from_pointer (pointer_type_to (rec2), 0x2010));
  struct type *outer = check_typedef (value_type (grid));
  ASSERT_GE (array_type_bounds (outer, &lo, &hi), 0);
  EXPECT_EQ (hi, 2);
  struct type *inner = check_typedef (TYPE_TARGET_TYPE (outer));
  ASSERT_GE (array_type_bounds (inner, &lo, &hi), 0);
  EXPECT_EQ (hi, 3);
  EXPECT_EQ (TYPE_LENGTH (outer), 24u);
  struct value *row = value_subscript_checked (grid, 2);
  EXPECT_EQ (value_to_long (value_subscript_checked (row, 3)), 10);

  /* An empty array: bounds 1 .. 0, no elements.  */
  words (0x3000, { 1, 0 });
  struct value *empty = ada_thin_pointer_array (
    value_from_pointer (pointer_type_to (rec), 0x3008));
  EXPECT_EQ (TYPE_LENGTH (check_typedef (value_type (empty))), 0u);
}

TEST_F (AdaThinPointerTest, NullAndBrokenDescriptorsFail)
{
  struct type *rec = thin_record ("pck__ints___XUT", 1);
  std::string msg;
  struct exception_record rec_error = test_run_caught (
    [&] () {
      ada_thin_pointer_array (value_from_pointer (pointer_type_to (rec), 0));
    },
    &msg);
  EXPECT_LT (rec_error.reason, 0);
  EXPECT_EQ (msg, "Attempt to take contents of a null pointer.");

  struct type *bare
    = arch_composite_type (arch, "pck__bare___XUT", TYPE_CODE_STRUCT);
  composite_type_append_field (bare, "ARRAY", integer);
  rec_error = test_run_caught (
    [&] () {
      ada_thin_pointer_array (
	value_from_pointer (pointer_type_to (bare), 0x1008));
    },
    &msg);
  EXPECT_LT (rec_error.reason, 0);
  EXPECT_EQ (msg, "Bad FALDOR array descriptor");
}

} // namespace

namespace
{

/* Arrays printed as aggregates: the first element carries its index
   when the array does not start at the first value of its index
   type.  */
class AdaArrayPrintTest : public AdaEncodedRecordTest
{
protected:
  void
  SetUp () override
  {
    AdaEncodedRecordTest::SetUp ();
    out = membuf_stream_new ();
    color = arch_type_new (arch, TYPE_CODE_ENUM, 4, "pck__color");
    for (const char *name : { "red", "green", "blue" })
      {
	struct type_field *f
	  = composite_type_append_raw_field (color, name, nullptr);
	f->loc_kind = FIELD_LOC_ENUMVAL;
	f->loc.enumval = TYPE_NFIELDS (color) - 1;
      }
    boolean = arch_bool_type_new (arch, 8, 1, "boolean");
  }

  void
  TearDown () override
  {
    stream_delete (out);
  }

  /* The text of the array over INDEX holding the integers ELEMENTS.  */
  std::string
  print (struct type *index, const std::vector<int> &elements,
	 bool array_indexes = false)
  {
    struct type *t = array_type_create (nullptr, integer, index);
    struct value *v = value_zero_of_type (t, not_lval);
    for (size_t i = 0; i < elements.size (); i++)
      long_to_typed_bytes (value_contents_raw_ptr (v) + 4 * i, integer,
			   elements[i]);
    return print_value (v, array_indexes);
  }

  std::string
  print_value (struct value *v, bool array_indexes = false)
  {
    struct value_print_options opts;
    print_options_user (&opts);
    opts.array_indexes = array_indexes;
    value_print_with_language (v, out, 0, &opts,
			       language_definition (language_ada));
    char *text = stream_collect_text (out, nullptr);
    std::string result (text);
    free (text);
    stream_rewind (out);
    return result;
  }

  struct ui_file *out = nullptr;
  struct type *color = nullptr;
  struct type *boolean = nullptr;
};

TEST_F (AdaArrayPrintTest, LowBoundShownUnlessItIsTheFirstIndexValue)
{
  std::vector<int> three = { 10, 20, 30 };
  std::vector<int> zeros (12, 0);
  struct
  {
    const char *what;
    struct type *index;
    std::vector<int> elements;
    bool array_indexes;
    const char *want;
  } cases[] = {
    { "integers from 1", range_type_new (nullptr, integer, 1, 3), three, false,
      "(10, 20, 30)" },
    { "integers from 3", range_type_new (nullptr, integer, 3, 5), three, false,
      "(3 => 10, 20, 30)" },
    { "integers from 0", range_type_new (nullptr, integer, 0, 2), three, false,
      "(0 => 10, 20, 30)" },
    { "negative low bound", range_type_new (nullptr, integer, -2, 0), three,
      false, "(-2 => 10, 20, 30)" },
    { "the whole enumeration", color, three, false, "(10, 20, 30)" },
    { "enumeration from its first literal",
      range_type_new (nullptr, color, 0, 2), three, false, "(10, 20, 30)" },
    { "enumeration from a later literal",
      range_type_new (nullptr, color, 1, 2),
      { 20, 30 },
      false,
      "(green => 20, 30)" },
    { "booleans from false",
      range_type_new (nullptr, boolean, 0, 1),
      { 1, 2 },
      false,
      "(1, 2)" },
    { "booleans from true",
      range_type_new (nullptr, boolean, 1, 1),
      { 2 },
      false,
      "(true => 2)" },
    /* A run collapsed into one element still follows the bound.  */
    { "repeated elements", range_type_new (nullptr, integer, 3, 14), zeros,
      false, "(3 => 0 <repeats 12 times>)" },
    /* Every element with its index: no separate bound.  */
    { "indexes shown", range_type_new (nullptr, integer, 3, 5), three, true,
      "(3 => 10, 4 => 20, 5 => 30)" },
    { "empty", range_type_new (nullptr, integer, 3, 2), {}, false, "()" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (print (c.index, c.elements, c.array_indexes), c.want) << c.what;
}

TEST_F (AdaArrayPrintTest, StringsAndPackedArrays)
{
  /* A string shows no bound, whatever its first index.  */
  struct type *text = array_type_create (
    nullptr, arch_integer_type_new (arch, 8, 1, "character"),
    range_type_new (nullptr, integer, 3, 5));
  struct value *v = value_zero_of_type (text, not_lval);
  memcpy (value_contents_raw_ptr (v), "abc", 3);
  EXPECT_EQ (print_value (v), "\"abc\"");

  /* Packed booleans indexed from 0: 1 0 1 1, least significant bit
     first.  */
  struct type *bools = array_type_create (
    nullptr, boolean, range_type_new (nullptr, integer, 0, 3));
  int bits = 1;
  struct type *packed = ada_packed_array_type_build (bools, &bits);
  v = value_zero_of_type (packed, not_lval);
  value_contents_raw_ptr (v)[0] = 0x0d;
  EXPECT_EQ (print_value (v), "(0 => true, false, true, true)");
  struct type *from1 = array_type_create (
    nullptr, boolean, range_type_new (nullptr, integer, 1, 4));
  bits = 1;
  v = value_zero_of_type (ada_packed_array_type_build (from1, &bits),
			  not_lval);
  value_contents_raw_ptr (v)[0] = 0x0d;
  EXPECT_EQ (print_value (v), "(true, false, true, true)");
}

} // namespace

namespace
{

/* Elements of a packed array in the program's memory: only the bytes
   that hold an element are read, and an index outside the bounds is
   warned about but read all the same.  */
class AdaPackedMemoryTest : public AdaThinPointerTest
{
protected:
  /* A lazy array of COUNT unsigned 3-bit elements indexed from 1 at
     0x5000; no memory is laid out for it.  */
  struct value *
  tribits (LONGEST count)
  {
    struct type *tribit = range_type_new (nullptr, integer, 0, 7);
    int bits = 3;
    struct type *packed = ada_packed_array_type_build (
      array_type_for_range (tribit, 1, count), &bits);
    return value_at_address_lazy (packed, 0x5000);
  }
};

TEST_F (AdaPackedMemoryTest, OnlyTheBytesOfTheElementAreRead)
{
  /* 100 elements take 38 bytes, of which only two exist: element 50 in
     bits 3 to 5 of byte 18, element 3 across bytes 0 and 1.  */
  struct value *array = tribits (100);
  test_target::get ().memory[0x5000 + 18] = 5 << 3;
  test_target::get ().memory[0x5000] = 0x80;
  test_target::get ().memory[0x5001] = 0x01;
  struct
  {
    LONGEST index;
    LONGEST want;
    CORE_ADDR first;
    ULONGEST len;
  } cases[] = {
    { 50, 5, 0x5012, 1 },
    /* Bits 6 to 8: 0b110 read from the low end upward.  */
    { 3, 6, 0x5000, 2 },
  };
  for (const auto &c : cases)
    {
      test_target::get ().requests.clear ();
      struct value *e = ada_element_at (array, c.index);
      EXPECT_EQ (value_to_long (e), c.want) << c.index;
      ASSERT_EQ (test_target::get ().requests.size (), 1u) << c.index;
      EXPECT_EQ (test_target::get ().requests[0].offset, c.first);
      EXPECT_EQ (test_target::get ().requests[0].len, c.len);
      EXPECT_TRUE (value_lazy (array)) << c.index;
      /* The element stays a part of the array, for assignments.  */
      EXPECT_EQ (value_parent_of (e), array);
    }

  /* The whole array is not readable: fetching it fails.  */
  std::string msg;
  EXPECT_LT (
    test_run_caught ([&] () { value_contents_fetched (array); }, &msg).reason,
    0);
}

TEST_F (AdaPackedMemoryTest, IndexOutsideTheBoundsWarnsAndReads)
{
  /* Ten elements take 4 bytes; element 11 lies in bits 30 to 32, past
     the array's last byte.  */
  struct value *array = tribits (10);
  for (int i = 0; i < 5; i++)
    test_target::get ().memory[0x5000 + i] = 0;
  test_target::get ().memory[0x5003] = 0xc0;
  test_target::get ().memory[0x5004] = 0x01;
  /* Element 0 lies in the three bits before the array.  */
  test_target::get ().memory[0x4fff] = 0xe0;
  ada_limited_warnings_reset ();
  test_stderr_take ();
  EXPECT_EQ (value_to_long (ada_element_at (array, 11)), 7);
  EXPECT_EQ (value_to_long (ada_element_at (array, 0)), 7);
  EXPECT_EQ (value_to_long (ada_element_at (array, 10)), 0);
  std::string warnings = test_stderr_take ();
  EXPECT_NE (warnings.find ("packed array index 11 out of bounds"),
	     std::string::npos)
    << warnings;
  EXPECT_NE (warnings.find ("packed array index 0 out of bounds"),
	     std::string::npos)
    << warnings;
  /* At most two such warnings per expression.  */
  EXPECT_EQ (value_to_long (ada_element_at (array, 12)), 0);
  EXPECT_EQ (test_stderr_take (), "");
  ada_limited_warnings_reset ();
  ada_element_at (array, 12);
  EXPECT_NE (test_stderr_take ().find ("packed array index 12 out of bounds"),
	     std::string::npos);
  ada_limited_warnings_reset ();

  /* An array that is not in the program's memory has no bits past its
     end to read.  */
  struct value *copy = value_zero_of_type (value_type (array), not_lval);
  std::string msg;
  EXPECT_LT (
    test_run_caught ([&] () { ada_element_at (copy, 12); }, &msg).reason, 0);
  EXPECT_NE (msg.find ("not available"), std::string::npos) << msg;
  ada_limited_warnings_reset ();
  test_stderr_take ();
}

} // namespace
