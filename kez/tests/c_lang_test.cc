/* The C language family: parsing, evaluating and printing C expressions
   through the print, output, ptype and whatis commands, the lexer's and
   the grammar's error texts, and the type printer on hand-built types.  */
#include "test-arch.h"
#include "test-support.h"

#include "c-lang.h"
#include "cli/cli-decode.h"
#include "expression.h"
#include "keztypes.h"
#include "language.h"
#include "top.h"
#include "typeprint.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <gtest/gtest.h>
#include <string>

namespace {

/* The text the evaluator gives for operators it does not handle yet.  */
const char unsupported_text[]
  = "KEZ does not (yet) know how to evaluate that kind of expression";

// Folds both outcomes into one string, so a test compares a result and a failure in the same way:
// the captured output, or "error: " and the message when the record's reason is not 0.
std::string
run (const std::string &line)
{
  // These live outside the lambda because they are filled through references and must still be
  // readable after an error has left the lambda early.
  std::string out;
  std::string msg;
  struct exception_record rec = test_run_caught ([&] ()
    {
      // A null result counts as empty output. The text is copied into OUT before it is freed; when
      // the command raises an error, OUT stays empty and MSG carries the result.
      char *text = command_run_to_string (line.c_str (), 0);
      out = text != nullptr ? text : "";
      mem_free (text);
    }, &msg);
  if (rec.reason != 0)
    return "error: " + msg;
  return out;
}

/* Whether OUT reports a facility of the evaluator or of the value
   operations that this build does not have yet.  */
bool
not_yet_available (const std::string &out)
{
  // Searching backwards from position 0 can match just at the start, so it works as a prefix test.
  // Ordinary output that happens to contain the phrase is therefore not taken for a missing
  // facility.
  return out == std::string ("error: ") + unsupported_text
	 || (out.rfind ("error: ", 0) == 0
	     && out.find ("is not available in this build.") != std::string::npos);
}

/* Parse TEXT with the current language and print the expression back.  */
std::string
reprint (const std::string &text)
{
  std::string out;
  std::string msg;
  struct exception_record rec = test_run_caught ([&] ()
    {
      // Parses and prints without evaluating, so the variables in TEXT need no value. The printed
      // text has to be collected before the stream is deleted.
      struct expression *expr = expression_parse (text.c_str ());
      struct ui_file *stream = membuf_stream_new ();
      expression_print (expr, stream);
      long len;
      char *printed = stream_collect_text (stream, &len);
      out = printed;
      mem_free (printed);
      stream_delete (stream);
      mem_free (expr);
    }, &msg);
  if (rec.reason != 0)
    return "error: " + msg;
  return out;
}

/* Run LINE and return its error message, or "" when it succeeded.  */
std::string
run_error (const std::string &line)
{
  std::string msg;
  struct exception_record rec = test_run_caught ([&] ()
    {
      // The output is dropped, since callers look at the message alone.
      char *text = command_run_to_string (line.c_str (), 0);
      mem_free (text);
    }, &msg);
  return rec.reason == 0 ? "" : msg;
}

// The architecture is fetched once and shared by the whole suite, while the current architecture
// and language are set again before each test. A test may therefore switch to C++ without changing
// what the next one parses.
class CLangTest : public ::testing::Test
{
protected:
  // Defined inline inside the class, so it needs no separate definition. It is null until
  // SetUpTestSuite has run, which googletest does before the first test of the suite.
  static inline struct kezarch *arch;

  static void SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
    set_target_kezarch (arch);
  }

  // Selecting C here also covers the case where an earlier test stopped before it could switch the
  // language back.
  void SetUp () override
  {
    test_streams_init ();
    set_target_kezarch (arch);
    language_select (language_c);
  }
};

// TEXT is a full command line where the rows go through run, but a bare expression where they go
// through reprint. EXPECTED must match to the last character, newline included.
struct print_case
{
  const char *text;
  const char *expected;
};

// The sizes belong to the test architecture: pointers take 4 bytes, and int[10] takes 10 * 4 = 40.
// Other rows fix conversions: 300 cast to unsigned char leaves 300 - 256 = 44, the code of a
// comma; -5 >> 1 rounds down to -3; and sizeof("abc") is 4 because the terminating NUL counts.
TEST_F (CLangTest, PrintsCExpressions)
{
  static const print_case cases[] = {
    { "print 1+2*3", "$N = 7\n" },
    { "print (1+2)*3", "$N = 9\n" },
    { "print 10/3", "$N = 3\n" },
    { "print 10%3", "$N = 1\n" },
    { "print -5 >> 1", "$N = -3\n" },
    { "print 1 << 4", "$N = 16\n" },
    { "print 7 & 3 | 8 ^ 1", "$N = 10\n" },
    { "print 3 > 2 && 2 > 3", "$N = 0\n" },
    { "print 3 > 2 || 2 > 3", "$N = 1\n" },
    { "print 1 ? 5 : 6", "$N = 5\n" },
    { "print !0", "$N = 1\n" },
    { "print ~0", "$N = -1\n" },
    { "print (char)65", "$N = 65 'A'\n" },
    { "print 'A'", "$N = 65 'A'\n" },
    { "print '\\n'", "$N = 10 '\\n'\n" },
    { "print '\\101'", "$N = 65 'A'\n" },
    { "print sizeof(int)", "$N = 4\n" },
    { "print sizeof(long long)", "$N = 8\n" },
    { "print sizeof(char)", "$N = 1\n" },
    { "print sizeof(int *)", "$N = 4\n" },
    { "print sizeof(int[10])", "$N = 40\n" },
    { "print \"abc\"", "$N = \"abc\"\n" },
    { "print \"ab\" \"cd\"", "$N = \"abcd\"\n" },
    { "print \"a\\101\"", "$N = \"aA\"\n" },
    { "print sizeof(\"abc\")", "$N = 4\n" },
    { "print 0x10", "$N = 16\n" },
    { "print 010", "$N = 8\n" },
    { "print 0b101", "$N = 5\n" },
    { "print 0t10", "$N = 10\n" },
    { "print 10ul", "$N = 10\n" },
    { "print 1.5", "$N = 1.5\n" },
    { "print 10/4.0", "$N = 2.5\n" },
    { "print {1, 2, 3}", "$N = {1, 2, 3}\n" },
    { "print (unsigned char)300", "$N = 44 ','\n" },
    { "print (short)-1", "$N = -1\n" },
    { "print (unsigned short)-1", "$N = 65535\n" },
    { "print 2147483647 + 0", "$N = 2147483647\n" },
  };

  // The rows do not depend on each other, so one that needs a missing facility is passed over and
  // the rest are still compared.
  for (const print_case &c : cases)
    {
      std::string out = run (c.text);
      if (not_yet_available (out))
	continue;
      /* Replace the history number.  */
      size_t eq = out.find (" = ");
      // The number depends on how many values were recorded before. "$12 = 7" has its " = " at
      // index 3, so the tail " = 7" is kept and the text becomes "$N = 7". An error text does not
      // begin with '$' and stays whole, so a mismatch shows the message.
      if (eq != std::string::npos && out[0] == '$')
	out = "$N" + out.substr (eq);
      EXPECT_EQ (out, c.expected) << c.text;
    }
}

// The printed form reveals how the operands were grouped. Subtraction groups to the left, so 1-2-3
// prints without parentheses while 1-(2-3) must keep them; 1 << 2 + 3 needs none because + binds
// tighter than <<.
TEST_F (CLangTest, GrammarBuildsOperatorTrees)
{
  static const print_case cases[] = {
    { "1+2*3", "1 + 2 * 3" },
    { "(1+2)*3", "(1 + 2) * 3" },
    { "1-2-3", "1 - 2 - 3" },
    { "1-(2-3)", "1 - (2 - 3)" },
    { "-(1+2)", "-(1 + 2)" },
    { "!1 || 2 && 3", "!1 || 2 && 3" },
    { "(1 || 2) && 3", "(1 || 2) && 3" },
    { "1 | 2 ^ 3 & 4", "1 | 2 ^ (3 & 4)" },
    { "1 << 2 + 3", "1 << 2 + 3" },
    { "1 < 2 == 3 > 4", "1 < 2 == 3 > 4" },
    { "$a = $b = 1", "$a = $b = 1" },
    { "$a @ 3", "$a @ 3" },
    { "sizeof $a", "sizeof $a" },
    { "~$a", "~$a" },
    { "1, 2", "1, 2" },
  };
  for (const print_case &c : cases)
    EXPECT_EQ (reprint (c.text), c.expected) << c.text;
}

// The steps form one sequence on $cv and cannot be reordered: it is set to 40, shown as 42 with 2
// added, raised by 8 to 48, then incremented to 49. The set commands must print nothing.
TEST_F (CLangTest, OutputAndAssignmentToConvenienceVariables)
{
  static const print_case steps[] = {
    { "output 5*5", "25" },
    { "set var $cv = 40", "" },
    { "output $cv + 2", "42" },
    { "set var $cv += 8", "" },
    { "output $cv", "48" },
    { "set var $cv++", "" },
    { "output $cv", "49" },
    { "output $cv == 49", "1" },
  };
  for (const print_case &c : steps)
    {
      std::string out = run (c.text);
      // Unlike the independent tables, this ends the whole test at the first missing facility,
      // because later steps rely on the value that the skipped one would have stored.
      if (not_yet_available (out))
	GTEST_SKIP () << c.text << ": " << out;
      EXPECT_EQ (out, c.expected) << c.text;
    }
}

// EXPECTED holds the complete output line, with the "type = " lead and the newline.
struct type_case
{
  const char *text;
  const char *expected;
};

// An unsuffixed integer takes the first type that can hold it: 2147483647 is the largest int, one
// more gives unsigned int, 4294967296 (2^32) needs long long, and 9223372036854775808 (2^63) needs
// unsigned long long. Type words may come in any order but print in one form, so "short signed"
// gives "short".
TEST_F (CLangTest, TypesOfExpressionsAndTypeTexts)
{
  static const type_case cases[] = {
    { "whatis 1", "type = int\n" },
    { "whatis 2147483647", "type = int\n" },
    { "whatis 2147483648", "type = unsigned int\n" },
    { "whatis 4294967295", "type = unsigned int\n" },
    { "whatis 4294967296", "type = long long\n" },
    { "whatis 9223372036854775808", "type = unsigned long long\n" },
    { "whatis 18446744073709551615", "type = unsigned long long\n" },
    { "whatis 10l", "type = long\n" },
    { "whatis 10u", "type = unsigned int\n" },
    { "whatis 10ull", "type = unsigned long long\n" },
    { "whatis 1.5", "type = double\n" },
    { "whatis 1.5f", "type = float\n" },
    { "whatis 'a'", "type = char\n" },
    { "whatis \"ab\"", "type = char [3]\n" },
    { "whatis (char)1", "type = char\n" },
    { "whatis 1.5df", "type = _Decimal32\n" },
    { "whatis 1.5dd", "type = _Decimal64\n" },
    { "whatis 1.5dl", "type = _Decimal128\n" },
    { "ptype unsigned", "type = unsigned int\n" },
    { "ptype long unsigned", "type = unsigned long\n" },
    { "ptype unsigned long long int", "type = unsigned long long\n" },
    { "ptype short signed", "type = short\n" },
    { "ptype signed char", "type = signed char\n" },
    { "ptype long double", "type = long double\n" },
    { "ptype char *const", "type = char * const\n" },
    { "ptype const char *", "type = const char *\n" },
    { "ptype int *", "type = int *\n" },
    { "ptype int **", "type = int **\n" },
    { "ptype int [3]", "type = int [3]\n" },
    { "ptype char *[3]", "type = char *[3]\n" },
    { "ptype char (*)[3]", "type = char (*)[3]\n" },
    { "ptype int (*)(int)", "type = int (*)(int)\n" },
    { "ptype int (*)(int, char, ...)", "type = int (*)(int, char, ...)\n" },
    { "ptype int (*)(void)", "type = int (*)(void)\n" },
    { "whatis (char)1 + 1", "type = int\n" },
    { "whatis 1 + 1.0", "type = double\n" },
  };
  for (const type_case &c : cases)
    {
      std::string out = run (c.text);
      if (not_yet_available (out))
	continue;
      EXPECT_EQ (out, c.expected) << c.text;
    }
}

// MESSAGE is the bare error text without the "error: " lead, because the rows go through run_error
// and not through run.
struct error_case
{
  const char *text;
  const char *message;
};

// The quoted part is what was left where parsing stopped, so it is empty when the input ran out.
// In "1 + * / 2" the star is accepted as a dereference and the slash is the first token that
// cannot follow. 08 fails because a leading 0 means octal, and 18446744073709551616 is 2^64, one
// more than 64 bits can hold.
TEST_F (CLangTest, ErrorTexts)
{
  static const error_case cases[] = {
    { "print 1 +", "A syntax error in expression, near `'." },
    { "print 1 + * / 2", "A syntax error in expression, near `/ 2'." },
    { "print (1", "A syntax error in expression, near `'." },
    { "print 0x", "Invalid number \"0x\"." },
    { "print 08", "Invalid number \"08\"." },
    { "print 10lx", "Invalid number \"10lx\"." },
    { "print 18446744073709551616", "Numeric constant too large." },
    { "print 0x10000000000000000", "Numeric constant too large." },
    { "print 'ab'", "Invalid character constant." },
    { "print ''", "Empty character constant." },
    { "print L'ab'", "Invalid character constant." },
    { "print \"abc", "Unterminated string in expression." },
    { "print 'a", "Unmatched single quote." },
    { "print 1 # 2", "Invalid character '#' in expression." },
    { "print \"\\x\"", "\\x escape without a following hex digit" },
    { "print \"\\u\"", "\\u escape without a following hex digit" },
    { "print L\"a\" u\"b\"", "Undefined string concatenation." },
    { "ptype int (*)(int, void)", "'void' invalid as parameter type" },
    { "ptype int (*)(void, int)", "parameter types following 'void'" },
    { "print nosuchvariable", "No symbol table is loaded.  Use the \"file\" command." },
    { "ptype struct nosuchtag", "No struct type named nosuchtag." },
    { "ptype/x 1", "unrecognized flag 'x'" },
    { "ptype/", "flag expected" },
    { "ptype/r", "expected space after format" },
  };
  // A row that unexpectedly succeeds yields "" and so fails against its message as well.
  for (const error_case &c : cases)
    EXPECT_EQ (run_error (c.text), c.message) << c.text;
}

// Commands can carry more text after an expression, so the prefix parser has to stop at "if", at
// "thread" and its abbreviations, and at a parenthesis that was never opened, leaving the rest to
// its caller.
TEST_F (CLangTest, ExpressionEndsBeforeIfThreadAndUnmatchedParenthesis)
{
  static const char *const texts[] = {
    "5 if x", "5 thread 2", "5 th 2", "5 t 2", "5) + 1",
  };
  for (const char *text : texts)
    {
      // The parser moves this copy forward, so TEXT still names the full input in the failure
      // messages.
      const char *p = text;
      struct expression *expr = nullptr;
      std::string msg;
      struct exception_record rec = test_run_caught ([&] ()
	{
	  expr = expression_parse_prefix (&p, 0, nullptr, 0);
	}, &msg);
      // Has to stop the test here, because EXPR is still null after a failed parse and is
      // evaluated next.
      ASSERT_EQ (rec.reason, 0) << text << ": " << msg;
      EXPECT_EQ (value_to_long (expression_evaluate (expr)), 5) << text;
      // Text must remain after the expression. Together with the value 5 this shows that in "5) +
      // 1" the addition was left unread.
      EXPECT_NE (*p, '\0') << text;
      mem_free (expr);
    }
}

/* The printed form of character C of TYPE, or the error message.  */
std::string
char_literal (int c, struct type *type)
{
  // Created outside the guarded call so that it is collected and deleted on the error path too.
  // Whatever was printed before an error is discarded in favour of the message.
  struct ui_file *stream = membuf_stream_new ();
  std::string msg;
  struct exception_record rec = test_run_caught ([&] ()
    {
      c_print_char_literal (c, type, stream);
    }, &msg);
  long len;
  char *text = stream_collect_text (stream, &len);
  std::string out = text;
  mem_free (text);
  stream_delete (stream);
  return rec.reason == 0 ? out : "error: " + msg;
}

// The wide types are built by hand, so no program has to define them. wchar_t and char32_t are
// both 32 bits wide here, so the classification cannot rest on the width alone.
TEST_F (CLangTest, WideAndUnicodeLiterals)
{
  struct type *char16 = arch_integer_type_new (arch, 16, 1, "char16_t");
  struct type *char32 = arch_integer_type_new (arch, 32, 1, "char32_t");
  struct type *wchar = arch_integer_type_new (arch, 32, 0, "wchar_t");
  struct type *char_type = builtin_type (arch)->char_type;

  EXPECT_EQ (char_literal ('A', char_type), "'A'");
  // The delimiting quote has to be escaped inside a character literal.
  EXPECT_EQ (char_literal ('\'', char_type), "'\\''");
  EXPECT_EQ (char_literal ('\n', char_type), "'\\n'");

  EXPECT_EQ (c_classify_char_type (char_type, arch, nullptr), C_CHAR);
  EXPECT_EQ (c_classify_char_type (wchar, arch, nullptr), C_WIDE_CHAR);
  EXPECT_EQ (c_classify_char_type (char16, arch, nullptr), C_CHAR_16);
  EXPECT_EQ (c_classify_char_type (char32, arch, nullptr), C_CHAR_32);
  // The calls above pass null because they need just the kind; these ask for the character set
  // too. Its name includes the byte order, so the expected texts suit a little-endian
  // architecture.
  const char *charset = nullptr;
  c_classify_char_type (char32, arch, &charset);
  EXPECT_STREQ (charset, "UTF-32LE");
  c_classify_char_type (char16, arch, &charset);
  EXPECT_STREQ (charset, "UTF-16LE");

  /* The prefix tells the kind; the character itself needs a conversion
     from the kind's character set.  */
  static const struct { struct type *type; const char *prefix; } kinds[] = {
    { char16, "u'" }, { char32, "U'" },
  };
  for (const auto &k : kinds)
    {
      // A kind whose conversion is missing is passed over. Otherwise the prefix already holds the
      // opening quote, so adding A' to u' gives u'A'.
      std::string out = char_literal ('A', k.type);
      if (out.rfind ("error: Converting character sets", 0) == 0)
	continue;
      EXPECT_EQ (out, std::string (k.prefix) + "A'");
    }
}

TEST_F (CLangTest, StringReadFromDebuggerMemory)
{
  struct type *char_type = builtin_type (arch)->char_type;
  // Both bounds are inclusive, so 0 to 9 makes ten elements.
  struct type *array = array_type_for_range (char_type, 0, 9);
  struct value *v = value_new (array);
  // Clearing all ten bytes first puts a terminator after "abc", which lets the test tell reading
  // up to a NUL apart from reading a given count.
  memset (value_contents_raw_ptr (v), 0, 10);
  memcpy (value_contents_raw_ptr (v), "abc", 3);

  kez_byte *buffer = nullptr;
  // LENGTH works in both directions: it carries the request in, with -1 meaning up to the
  // terminator, and the number of characters read out. It must be set again before each call,
  // since the first one leaves 3 in it.
  int length = -1;
  struct type *elt = nullptr;
  const char *charset = nullptr;
  c_string_value_read (v, &buffer, &length, &elt, &charset);
  EXPECT_EQ (length, 3);
  EXPECT_EQ (std::string ((const char *) buffer, 3), "abc");
  // The caller owns the buffer, and the next call stores a new pointer in the same variable, so it
  // is released first.
  mem_free (buffer);

  // An explicit count reads past the NUL after "abc" and returns all ten characters.
  length = 10;
  c_string_value_read (v, &buffer, &length, &elt, &charset);
  EXPECT_EQ (length, 10);
  mem_free (buffer);

  /* A requested length beyond the value stops at its end.  */
  length = 50;
  c_string_value_read (v, &buffer, &length, &elt, &charset);
  EXPECT_EQ (length, 10);
  mem_free (buffer);

  // An int holds no characters, so the read must raise an error. If it did not, the message would
  // stay empty and the comparison would fail.
  struct value *i = value_from_integer (builtin_type (arch)->int_type, 1);
  std::string msg;
  test_run_caught ([&] ()
    {
      length = -1;
      c_string_value_read (i, &buffer, &length, &elt, &charset);
    }, &msg);
  EXPECT_EQ (msg, "Trying to read string with inappropriate type `int'.");
}

TEST_F (CLangTest, PrintSettingsOfCxxObjects)
{
  EXPECT_EQ (run ("show print static-members"),
	     "Printing of C++ static members is on.\n");
  EXPECT_EQ (run ("show print vtbl"),
	     "Printing of C++ virtual function tables is off.\n");
  // The setting outlasts the command, so it is switched off again below before other tests run.
  run ("set print object on");
  EXPECT_EQ (run ("show print object"),
	     "Printing of object's derived type based on vtable info is on.\n");
  run ("set print object off");
  EXPECT_EQ (run ("show print type methods"),
	     "Printing of methods defined in a class in on\n");
  run ("set print type typedefs off");
  EXPECT_EQ (run ("show print type typedefs"),
	     "Printing of typedefs defined in a class in off\n");
  // Reads the flag itself as well, to show that the set command changes the state used by the type
  // printer and not just the text of show.
  EXPECT_EQ (standard_type_print_flags.show_typedefs, 0u);
  run ("set print type typedefs on");
  EXPECT_EQ (standard_type_print_flags.show_typedefs, 1u);
}

TEST_F (CLangTest, CxxKeywordsOnlyInCxx)
{
  // In C, "true" is an ordinary identifier, so it is looked up as a symbol and fails because no
  // program is loaded.
  EXPECT_EQ (run_error ("print true"),
	     "No symbol table is loaded.  Use the \"file\" command.");
  language_select (language_cplus);
  std::string out = run ("print true");
  EXPECT_NE (out.find (" = true"), std::string::npos) << out;
  // "and" is the C++ spelling of &&, and a comparison of this kind yields a bool there, printed as
  // false and not as 0.
  out = run ("print 1 and 0");
  if (!not_yet_available (out))
    {
      EXPECT_NE (out.find (" = false"), std::string::npos) << out;
    }
  // Empty parentheses mean no parameters in C++ but unspecified parameters in C, so the same text
  // prints differently once C is selected again.
  EXPECT_EQ (run ("ptype int (*)()"), "type = int (*)(void)\n");
  language_select (language_c);
  EXPECT_EQ (run ("ptype int (*)()"), "type = int (*)()\n");
}

} // namespace
