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

namespace
{

std::string
run (const std::string &line)
{
  return test_command_output (line);
}

/* Parse TEXT with the current language and print the expression back.  */
std::string
reprint (const std::string &text)
{
  std::string out;
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () {
      struct expression *expr = expression_parse (text.c_str ());
      struct ui_file *stream = membuf_stream_new ();
      expression_print (expr, stream);
      long len;
      // The collected text belongs to the caller, so it is copied into the string and then freed.
      char *printed = stream_collect_text (stream, &len);
      out = printed;
      mem_free (printed);
      stream_delete (stream);
      mem_free (expr);
    },
    &msg);
  if (rec.reason != 0)
    return "error: " + msg;
  return out;
}

/* Run LINE and return its error message, or "" when it succeeded.  */
std::string
run_error (const std::string &line)
{
  // The command's normal output is collected and thrown away; the message filled in by
  // test_run_caught is what counts.
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () {
      char *text = command_run_to_string (line.c_str (), 0);
      mem_free (text);
    },
    &msg);
  return rec.reason == 0 ? "" : msg;
}

class CLangTest : public ::testing::Test
{
protected:
  // Static, so it is shared by the derived fixtures as well. They inherit SetUpTestSuite, which
  // runs once for each of their suites and sets it again.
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
    set_target_kezarch (arch);
    // Some tests switch to C++ or to the unknown language. Selecting C before each test keeps one
    // that ended early from affecting the next.
    language_select (language_c);
  }
};

struct print_case
{
  const char *text;
  const char *expected;
};

TEST_F (CLangTest, PrintsCExpressions)
{
  // Some results worth tracing: -5 >> 1 keeps the sign and rounds down to -3; 7 & 3 | 8 ^ 1 is 3 |
  // 9 = 11; (unsigned char)300 is 300 - 256 = 44, a comma. Pointers take 4 bytes on this
  // architecture, and sizeof("abc") counts the terminating NUL.
  static const print_case cases[] = {
    { "print 1+2*3", "$N = 7\n" },
    { "print (1+2)*3", "$N = 9\n" },
    { "print 10/3", "$N = 3\n" },
    { "print 10%3", "$N = 1\n" },
    { "print -5 >> 1", "$N = -3\n" },
    { "print 1 << 4", "$N = 16\n" },
    { "print 7 & 3 | 8 ^ 1", "$N = 11\n" },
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

  for (const print_case &c : cases)
    {
      std::string out = run (c.text);
      /* Replace the history number.  */
      size_t eq = out.find (" = ");
      // The history number grows with each printed value, so "$12 = 7" becomes "$N = 7". Text that
      // does not start with '$', such as an error, is compared unchanged.
      if (eq != std::string::npos && out[0] == '$')
	out = "$N" + out.substr (eq);
      EXPECT_EQ (out, c.expected) << c.text;
    }
}

TEST_F (CLangTest, GrammarBuildsOperatorTrees)
{
  // The expected text is rebuilt from the parsed expression and is not an echo of the input:
  // spaces appear around operators, and 1 | 2 ^ 3 & 4 gains parentheses around 3 & 4. In 1-(2-3)
  // the parentheses have to survive, or the value would change.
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

TEST_F (CLangTest, OutputAndAssignmentToConvenienceVariables)
{
  // The steps depend on their order: $cv is 40, then 42 is computed without being stored, += 8
  // makes 48 and ++ makes 49. The output command adds neither a history number nor a newline, and
  // set var prints nothing.
  static const print_case steps[] = {
    { "output 5*5", "25" },	{ "set var $cv = 40", "" },
    { "output $cv + 2", "42" }, { "set var $cv += 8", "" },
    { "output $cv", "48" },	{ "set var $cv++", "" },
    { "output $cv", "49" },	{ "output $cv == 49", "1" },
  };
  for (const print_case &c : steps)
    {
      std::string out = run (c.text);
      EXPECT_EQ (out, c.expected) << c.text;
    }
}

struct type_case
{
  const char *text;
  const char *expected;
};

TEST_F (CLangTest, TypesOfExpressionsAndTypeTexts)
{
  // Both int and long have 32 bits here. A plain decimal constant takes int up to 2^31 - 1, then
  // unsigned int up to 2^32 - 1, then long long, and unsigned long long from 2^63 on. Type words
  // may come in different orders and are printed in one form: "long unsigned" becomes "unsigned
  // long".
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
      EXPECT_EQ (out, c.expected) << c.text;
    }
}

// An empty message stands for a command that must succeed, as run_error returns "" in that case.
struct error_case
{
  const char *text;
  const char *message;
};

TEST_F (CLangTest, ErrorTexts)
{
  // The "near" text starts at the token the grammar could not accept: in 1 + * / 2 the star is
  // still a valid dereference, so the slash is reported. 18446744073709551616 is 2^64, one too
  // large for 64 bits. The long history numbers are 2^64 + 5 and 2^64 + 1, which would turn into
  // the plausible 5 and 1 if they wrapped.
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
    { "print nosuchvariable",
      "No symbol table is loaded.  Use the \"file\" command." },
    /* History numbers past every index, also those beyond 64 bits.  */
    { "print $2147483648", "Value out of range." },
    { "print $18446744073709551621", "Value out of range." },
    { "print $$18446744073709551617", "Value out of range." },
    { "ptype struct nosuchtag", "No struct type named nosuchtag." },
    { "ptype/x 1", "unrecognized flag 'x'" },
    { "ptype/", "flag expected" },
    { "ptype/r", "expected space after format" },
  };
  for (const error_case &c : cases)
    EXPECT_EQ (run_error (c.text), c.message) << c.text;
}

TEST_F (CLangTest, BackslashEndingTheTextEscapesNothing)
{
  /* Each text is followed, after its terminating NUL, by what would close
     it: the lexer must stop at the NUL.  */
  static const struct
  {
    const char *text;
    const char *beyond;
    const char *expected;
  } cases[] = {
    { "\"ab\\", "\"", "error: Unterminated string in expression." },
    { "'\\", "'", "error: Unmatched single quote." },
    { "'a\\", "'", "error: Unmatched single quote." },
    { "@\"ab\\", "\"", "error: Unterminated string in expression." },
  };
  for (const auto &c : cases)
    {
      // The NUL is added as a character, so the string goes on past it, and c_str in reprint hands
      // over the whole buffer. The parser sees "ab\, a NUL and then a quote. If the backslash
      // escaped the NUL, the quote behind it would close the literal and no error would come.
      std::string text = std::string (c.text) + '\0' + c.beyond;
      EXPECT_EQ (reprint (text), c.expected) << c.text;
    }
}

TEST_F (CLangTest, ExpressionEndsBeforeIfThreadAndUnmatchedParenthesis)
{
  // The keyword thread may be shortened down to a single t. In the last text the parenthesis has
  // no partner, so it ends the expression and is not a syntax error.
  static const char *const texts[] = {
    "5 if x", "5 thread 2", "5 th 2", "5 t 2", "5) + 1",
  };
  for (const char *text : texts)
    {
      const char *p = text;
      struct expression *expr = nullptr;
      std::string msg;
      // The parser moves P to where it stopped, which lets a command read the rest of its line
      // itself.
      struct exception_record rec = test_run_caught (
	[&] () { expr = expression_parse_prefix (&p, 0, nullptr, 0); }, &msg);
      // Stops the test here on an error, since EXPR would still be null and the evaluation below
      // needs it.
      ASSERT_EQ (rec.reason, 0) << text << ": " << msg;
      EXPECT_EQ (value_to_long (expression_evaluate (expr)), 5) << text;
      // Something must be left over: reaching the NUL would mean that the condition or thread part
      // had been swallowed.
      EXPECT_NE (*p, '\0') << text;
      mem_free (expr);
    }
}

/* The printed form of character C of TYPE, or the error message.  */
std::string
char_literal (int c, struct type *type)
{
  // Created outside the caught call, so the stream is collected and deleted whether or not the
  // printer fails. After a failure the partial text is dropped in favour of the message.
  struct ui_file *stream = membuf_stream_new ();
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () { c_print_char_literal (c, type, stream); }, &msg);
  long len;
  char *text = stream_collect_text (stream, &len);
  std::string out = text;
  mem_free (text);
  stream_delete (stream);
  return rec.reason == 0 ? out : "error: " + msg;
}

TEST_F (CLangTest, WideAndUnicodeLiterals)
{
  // The names matter: wchar_t and char32_t are both 32 bits wide here and are still classified
  // differently below.
  struct type *char16 = arch_integer_type_new (arch, 16, 1, "char16_t");
  struct type *char32 = arch_integer_type_new (arch, 32, 1, "char32_t");
  struct type *wchar = arch_integer_type_new (arch, 32, 0, "wchar_t");
  struct type *char_type = builtin_type (arch)->char_type;

  EXPECT_EQ (char_literal ('A', char_type), "'A'");
  EXPECT_EQ (char_literal ('\'', char_type), "'\\''");
  EXPECT_EQ (char_literal ('\n', char_type), "'\\n'");

  EXPECT_EQ (c_classify_char_type (char_type, arch, nullptr), C_CHAR);
  EXPECT_EQ (c_classify_char_type (wchar, arch, nullptr), C_WIDE_CHAR);
  EXPECT_EQ (c_classify_char_type (char16, arch, nullptr), C_CHAR_16);
  EXPECT_EQ (c_classify_char_type (char32, arch, nullptr), C_CHAR_32);
  const char *charset = nullptr;
  c_classify_char_type (char32, arch, &charset);
  // The character set follows the architecture's byte order, which is little-endian here, as well
  // as the width of the type.
  EXPECT_STREQ (charset, "UTF-32LE");
  c_classify_char_type (char16, arch, &charset);
  EXPECT_STREQ (charset, "UTF-16LE");

  /* The prefix tells the kind; the character itself needs a conversion
     from the kind's character set.  */
  static const struct
  {
    struct type *type;
    const char *prefix;
  } kinds[] = {
    { char16, "u'" },
    { char32, "U'" },
  };
  for (const auto &k : kinds)
    {
      std::string out = char_literal ('A', k.type);
      // Matches the message at the start of the text. Where the host cannot convert between these
      // character sets the kind is passed over, since the prefix cannot be checked without a
      // printed character.
      if (out.rfind ("error: Converting character sets", 0) == 0)
	continue;
      EXPECT_EQ (out, std::string (k.prefix) + "A'");
    }
}

TEST_F (CLangTest, StringReadFromDebuggerMemory)
{
  struct type *char_type = builtin_type (arch)->char_type;
  // The bounds are inclusive, so 0 to 9 makes ten elements: "abc" followed by seven zero bytes.
  struct type *array = array_type_for_range (char_type, 0, 9);
  struct value *v = value_new (array);
  memset (value_contents_raw_ptr (v), 0, 10);
  memcpy (value_contents_raw_ptr (v), "abc", 3);

  kez_byte *buffer = nullptr;
  // A length of -1 asks for reading up to the first NUL, and the call replaces it with the number
  // of characters found, 3.
  int length = -1;
  struct type *elt = nullptr;
  const char *charset = nullptr;
  c_string_value_read (v, &buffer, &length, &elt, &charset);
  EXPECT_EQ (length, 3);
  EXPECT_EQ (std::string ((const char *) buffer, 3), "abc");
  // Each successful read hands back a new buffer that the caller has to free, so it is released
  // before the pointer is used again.
  mem_free (buffer);

  // An explicit length takes the elements as they are, so the NULs do not end the string and ten
  // come back.
  length = 10;
  c_string_value_read (v, &buffer, &length, &elt, &charset);
  EXPECT_EQ (length, 10);
  mem_free (buffer);

  /* A requested length beyond the value stops at its end.  */
  length = 50;
  c_string_value_read (v, &buffer, &length, &elt, &charset);
  EXPECT_EQ (length, 10);
  mem_free (buffer);

  // An int is neither an array nor a pointer to characters, so the read has to fail with the
  // type's name in the message.
  struct value *i = value_from_integer (builtin_type (arch)->int_type, 1);
  std::string msg;
  test_run_caught (
    [&] () {
      length = -1;
      c_string_value_read (i, &buffer, &length, &elt, &charset);
    },
    &msg);
  EXPECT_EQ (msg, "Trying to read string with inappropriate type `int'.");
}

TEST_F (CLangTest, PrintSettingsOfCxxObjects)
{
  EXPECT_EQ (run ("show print static-members"),
	     "Printing of C++ static members is on.\n");
  EXPECT_EQ (run ("show print vtbl"),
	     "Printing of C++ virtual function tables is off.\n");
  run ("set print object on");
  EXPECT_EQ (
    run ("show print object"),
    "Printing of object's derived type based on vtable info is on.\n");
  // These settings are global. Each one changed here is put back, because later tests print types
  // and values with them.
  run ("set print object off");
  EXPECT_EQ (run ("show print type methods"),
	     "Printing of methods defined in a class in on\n");
  run ("set print type typedefs off");
  EXPECT_EQ (run ("show print type typedefs"),
	     "Printing of typedefs defined in a class in off\n");
  // The set command has to reach the flags structure that the type printer starts from, not just
  // the text that show prints.
  EXPECT_EQ (standard_type_print_flags.show_typedefs, 0u);
  run ("set print type typedefs on");
  EXPECT_EQ (standard_type_print_flags.show_typedefs, 1u);
}

TEST_F (CLangTest, CxxKeywordsOnlyInCxx)
{
  // In C the word is an ordinary name, so it leads to a symbol lookup, which fails because no
  // program is loaded.
  EXPECT_EQ (run_error ("print true"),
	     "No symbol table is loaded.  Use the \"file\" command.");
  language_select (language_cplus);
  std::string out = run ("print true");
  EXPECT_NE (out.find (" = true"), std::string::npos) << out;
  // The word "and" is the C++ spelling of &&, so this is 1 && 0.
  out = run ("print 1 and 0");
  EXPECT_NE (out.find (" = false"), std::string::npos) << out;
  // Empty parentheses mean "no parameters" in C++ and "parameters not stated" in C, so the same
  // text gives two different types.
  EXPECT_EQ (run ("ptype int (*)()"), "type = int (*)(void)\n");
  language_select (language_c);
  EXPECT_EQ (run ("ptype int (*)()"), "type = int (*)()\n");
}

} // namespace

/* ------------------------------------------------------------------ */
/* The type printer on hand-built types.  */

namespace
{

class CTypePrintTest : public CLangTest
{
protected:
  // Raw form is off, typedefs are shown and no typedef tables are attached. A test changes a field
  // and calls decl again; the next test gets a new fixture with these values.
  struct type_print_flags flags = { 0, 1, 1, nullptr, nullptr, nullptr };

  std::string
  decl (struct type *type, const char *name, int show = 1)
  {
    struct ui_file *stream = membuf_stream_new ();
    std::string msg;
    struct exception_record rec = test_run_caught (
      [&] () { c_print_declaration (type, name, stream, show, 0, &flags); },
      &msg);
    long len;
    char *text = stream_collect_text (stream, &len);
    std::string out = text;
    mem_free (text);
    stream_delete (stream);
    return rec.reason == 0 ? out : "error: " + msg;
  }

  const struct builtin_type *
  bt ()
  {
    return builtin_type (arch);
  }

  struct type *
  typedef_of (struct type *target, const char *name)
  {
    // Made with length 0: the typedef has no storage of its own and just points to TARGET, which
    // may itself be a typedef.
    struct type *t = arch_type_new (arch, TYPE_CODE_TYPEDEF, 0, name);
    TYPE_TARGET_TYPE (t) = target;
    return t;
  }

  struct type *
  enum_of (const char *tag,
	   std::initializer_list<std::pair<const char *, LONGEST>> values)
  {
    struct type *t = arch_type_new (arch, TYPE_CODE_ENUM, 4, nullptr);
    // The pointer is stored without copying the text, so TAG has to outlive the type; the callers
    // pass literals.
    t->main->tagname = tag;
    for (const auto &v : values)
      {
	struct type_field *f
	  = composite_type_append_raw_field (t, v.first, nullptr);
	// An enumerator keeps its value where other fields keep their position, and the kind tells
	// readers which member of the union is valid.
	f->loc_kind = FIELD_LOC_ENUMVAL;
	f->loc.enumval = v.second;
      }
    return t;
  }

  /* Give struct TYPE its own C++ part with room for NFIELDS fields.  */
  void
  own_cplus (struct type *type, int nfields)
  {
    // This must run before set_private or the typedef members are used, as both write into the
    // part allocated here.
    type_cplus_part_alloc (type);
    struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (type);
    // One bit for each field, rounded up to whole bytes: 2 fields need 1 byte, 9 would need 2.
    // calloc clears them, so the fields start out as public.
    size_t bytes = (nfields + 7) / 8;
    cp->private_field_bits = (unsigned char *) calloc (bytes, 1);
    cp->protected_field_bits = (unsigned char *) calloc (bytes, 1);
    cp->virtual_field_bits = (unsigned char *) calloc (bytes, 1);
  }

  void
  set_private (struct type *type, int i)
  {
    TYPE_CPLUS_SPECIFIC (type)->private_field_bits[i >> 3] |= 1 << (i & 7);
  }
};

TEST_F (CTypePrintTest, DeclaratorsAroundNames)
{
  struct type *int_t = bt ()->int_type;
  struct type *char_t = bt ()->char_type;
  struct type *fn = lookup_function_type_with_arguments (int_t, 1, &int_t);
  // An array of three pointers, while the next type is one pointer to an array of three. They
  // differ in the printed form just by the parentheses around the star.
  struct type *arr3ptr = array_type_for_range (pointer_type_to (char_t), 0, 2);
  struct type *ptr_to_arr
    = pointer_type_to (array_type_for_range (char_t, 0, 2));
  struct type *cint = make_cv_type (1, 0, int_t, nullptr);

  static const struct
  {
    // An index into TYPES below. The table is static and constant, whereas the types are made anew
    // when the test runs.
    int which;
    const char *name;
    const char *expected;
  } cases[] = {
    { 0, "f", "int (*f)(int)" }, { 0, "", "int (*)(int)" },
    { 1, "a", "char *a[3]" },	 { 2, "p", "char (*p)[3]" },
    { 3, "r", "const int &r" },	 { 4, "c", "const int c" },
    { 5, "pp", "int **pp" },	 { 6, "fp", "int (*(*fp)(int))(int)" },
  };
  // The order must match the numbers in the table. The last type is a pointer to a function that
  // returns a pointer to another function, so the name ends up inside two layers of parentheses.
  struct type *types[] = {
    pointer_type_to (fn),
    arr3ptr,
    ptr_to_arr,
    reference_type_to (cint),
    cint,
    pointer_type_to (pointer_type_to (int_t)),
    pointer_type_to (
      lookup_function_type_with_arguments (pointer_type_to (fn), 1, &int_t)),
  };
  for (const auto &c : cases)
    EXPECT_EQ (decl (types[c.which], c.name), c.expected) << c.expected;
}

TEST_F (CTypePrintTest, StructsUnionsAndBitFields)
{
  struct type *s = arch_composite_type (arch, "S", TYPE_CODE_STRUCT);
  composite_type_append_field (s, "x", bt ()->int_type);
  composite_type_append_field (s, "c", bt ()->char_type);
  struct type_field *bits
    = composite_type_append_raw_field (s, "flags", bt ()->unsigned_int_type);
  // Set by hand on the raw field; a nonzero size is what makes the printer add " : 3".
  bits->bitsize = 3;

  EXPECT_EQ (decl (s, "", 1), "struct S {\n"
			      "    int x;\n"
			      "    char c;\n"
			      "    unsigned int flags : 3;\n"
			      "}");
  EXPECT_EQ (decl (s, "v", 0), "struct S v");
  EXPECT_EQ (decl (s, "", -1), "struct S");

  struct type *anon = arch_composite_type (arch, nullptr, TYPE_CODE_UNION);
  composite_type_append_field (anon, "i", bt ()->int_type);
  composite_type_append_field (anon, "f", bt ()->float_type);
  EXPECT_EQ (decl (anon, "", -1), "union {...}");
  EXPECT_EQ (decl (anon, "u", 1), "union {\n    int i;\n    float f;\n} u");

  /* A struct member shows its own body one level less deep.  */
  struct type *outer = arch_composite_type (arch, "O", TYPE_CODE_STRUCT);
  composite_type_append_field (outer, "s", s);
  // The union has no name to stand for it, so its body is printed even at the depth where struct S
  // shows just its name.
  composite_type_append_field (outer, "u", anon);
  EXPECT_EQ (decl (outer, "", 1), "struct O {\n"
				  "    struct S s;\n"
				  "    union {\n"
				  "        int i;\n"
				  "        float f;\n"
				  "    } u;\n"
				  "}");
  // The nested body opens on the second line: "struct O {" and its newline take 11 characters and
  // the indentation 4, which gives position 15.
  EXPECT_EQ (decl (outer, "", 2).find ("struct S {"), 15u);

  struct type *empty = arch_composite_type (arch, "E", TYPE_CODE_STRUCT);
  EXPECT_EQ (decl (empty, "", 1), "struct E {\n    <no data fields>\n}");
  // With the stub mark the missing fields mean that the definition is unknown, not that the struct
  // is empty.
  TYPE_STUB (empty) = 1;
  EXPECT_EQ (decl (empty, "", 1), "struct E {\n    <incomplete type>\n}");
}

TEST_F (CTypePrintTest, AccessLabels)
{
  /* A struct with a private member needs labels.  */
  struct type *s = arch_composite_type (arch, "S", TYPE_CODE_STRUCT);
  composite_type_append_field (s, "a", bt ()->int_type);
  composite_type_append_field (s, "b", bt ()->int_type);
  own_cplus (s, 2);
  // Marks field 1, which is b. One private member is enough for a struct to get labels, so a needs
  // "public:" as well.
  set_private (s, 1);
  EXPECT_EQ (decl (s, "", 1), "struct S {\n"
			      "  public:\n"
			      "    int a;\n"
			      "  private:\n"
			      "    int b;\n"
			      "}");

  /* A class whose members are all private needs none.  */
  struct type *c = arch_composite_type (arch, "C", TYPE_CODE_STRUCT);
  composite_type_append_field (c, "a", bt ()->int_type);
  own_cplus (c, 1);
  set_private (c, 0);
  // The type code is the same as for a struct; this flag selects the word class and with it
  // private as the access that needs no label.
  TYPE_DECLARED_CLASS (c) = 1;
  EXPECT_EQ (decl (c, "", 1), "class C {\n    int a;\n}");
}

TEST_F (CTypePrintTest, EnumerationsNumberOnlyJumps)
{
  // The printer expects each value to be one more than the last, starting from 0. A is 0 and needs
  // no number, B jumps to 5 and C follows with 6. In the unnamed enum below X already differs from
  // 0.
  struct type *e = enum_of ("E", { { "A", 0 }, { "B", 5 }, { "C", 6 } });
  EXPECT_EQ (decl (e, "", 1), "enum E {A, B = 5, C}");
  EXPECT_EQ (decl (e, "", 0), "enum E");

  struct type *anon = enum_of (nullptr, { { "X", 1 }, { "Y", 2 } });
  EXPECT_EQ (decl (anon, "", -1), "enum {...}");
  EXPECT_EQ (decl (anon, "", 0), "enum {X = 1, Y}");

  /* In C++ an enum class shows its underlying type.  */
  struct type *ec = enum_of ("K", { { "P", 0 } });
  TYPE_DECLARED_CLASS (ec) = 1;
  // The underlying type is kept as the target type. It is printed in C++ alone: after the switch
  // back to C the ": int" disappears.
  TYPE_TARGET_TYPE (ec) = bt ()->int_type;
  language_select (language_cplus);
  EXPECT_EQ (decl (ec, "", 1), "enum class K : int {P}");
  language_select (language_c);
  EXPECT_EQ (decl (ec, "", 1), "enum class K {P}");
}

TEST_F (CTypePrintTest, TypedefChainsAndVectors)
{
  struct type *t1 = typedef_of (bt ()->int_type, "myint");
  struct type *t2 = typedef_of (t1, "yourint");
  // At level 0 the outermost typedef name stands; at level 1 the whole chain is followed through
  // myint down to int.
  EXPECT_EQ (decl (t2, "v", 0), "yourint v");
  EXPECT_EQ (decl (t2, "", 1), "int");
  EXPECT_EQ (decl (pointer_type_to (t2), "p", 0), "yourint *p");
  struct type *unnamed = arch_type_new (arch, TYPE_CODE_TYPEDEF, 0, nullptr);
  EXPECT_EQ (decl (unnamed, "", 1), "<unnamed typedef>");

  struct type *vec = vector_type_new (bt ()->float_type, 4);
  EXPECT_EQ (decl (vec, "", 1), "float __attribute__ ((vector_size(4)))");
  EXPECT_EQ (decl (nullptr, "", 1), "<type unknown>");
}

TEST_F (CTypePrintTest, ParametersInCAndCxx)
{
  // This function type records no parameter information. C prints that as (), while C++ has no
  // such case and prints (void).
  struct type *unprototyped = function_type_returning (bt ()->int_type);
  EXPECT_EQ (decl (unprototyped, "f", 1), "int f()");
  language_select (language_cplus);
  EXPECT_EQ (decl (unprototyped, "f", 1), "int f(void)");
  language_select (language_c);

  struct type *params[] = { bt ()->int_type, bt ()->char_type };
  struct type *varargs
    = lookup_function_type_with_arguments (bt ()->void_type, 2, params);
  // Marks the type after it was built; the flag adds the "..." behind the listed parameters.
  TYPE_VARARGS (varargs) = 1;
  EXPECT_EQ (decl (varargs, "g", 1), "void g(int, char, ...)");
}

TEST (CStripScopePrefix, NestedBracketsAndQuotes)
{
  // A "::" inside angle brackets, parentheses or quotes does not separate scopes, so A<B::C>::d
  // gives d and the argument std::string stays whole. The last input has a closing parenthesis
  // without an opening one, which must not upset the nesting count.
  static const struct
  {
    const char *in;
    const char *out;
  } cases[] = {
    { "A::B::c", "c" },
    { "c", "c" },
    { "ns::f(std::string)", "f(std::string)" },
    { "A<B::C>::d", "d" },
    { "x::operator'::'", "operator'::'" },
    { "f)::g", "g" },
  };
  for (const auto &c : cases)
    EXPECT_STREQ (c_strip_scope_prefix (c.in), c.out) << c.in;
}

} // namespace

/* ------------------------------------------------------------------ */
/* The value printers on hand-built values.  */

namespace
{

class CValuePrintTest : public CTypePrintTest
{
protected:
  struct value_print_options opts;

  void
  SetUp () override
  {
    CTypePrintTest::SetUp ();
    // Fills a private copy from the user's settings, so a test can change single options without
    // affecting the others.
    print_options_user (&opts);
  }

  std::string
  show (struct value *val)
  {
    struct ui_file *stream = membuf_stream_new ();
    std::string msg;
    struct exception_record rec = test_run_caught (
      [&] () { value_print_top (val, stream, &opts); }, &msg);
    long len;
    char *text = stream_collect_text (stream, &len);
    std::string out = text;
    mem_free (text);
    stream_delete (stream);
    return rec.reason == 0 ? out : "error: " + msg;
  }

  struct value *
  bytes_value (struct type *type, const void *bytes)
  {
    struct value *v = value_new (type);
    // BYTES must hold at least TYPE_LENGTH (type) bytes, laid out in the target's byte order.
    memcpy (value_contents_raw_ptr (v), bytes, TYPE_LENGTH (type));
    return v;
  }
};

TEST_F (CValuePrintTest, CharArraysAsStrings)
{
  struct type *char_t = bt ()->char_type;
  // The initializer leaves the other seven elements zero. With null_stop set, printing ends at the
  // first of them.
  char abc[10] = { 'a', 'b', 'c' };
  struct value *v = bytes_value (array_type_for_range (char_t, 0, 9), abc);

  opts.null_stop = 1;
  EXPECT_EQ (show (v), "\"abc\"");

  // Six characters exceed the limit of 4 and are cut with "...". Exactly four followed by a NUL
  // get no dots, since nothing worth showing was left out.
  opts.elements_limit = 4;
  char six[10] = { 'a', 'b', 'c', 'd', 'e', 'f' };
  EXPECT_EQ (show (bytes_value (array_type_for_range (char_t, 0, 9), six)),
	     "\"abcd\"...");
  char four[10] = { 'a', 'b', 'c', 'd' };
  EXPECT_EQ (show (bytes_value (array_type_for_range (char_t, 0, 9), four)),
	     "\"abcd\"");
}

TEST_F (CValuePrintTest, OneByteIntegersAndText)
{
  struct type *int8 = arch_integer_type_new (arch, 8, 0, "int8_t");
  kez_byte a = 65;
  EXPECT_EQ (show (bytes_value (int8, &a)), "65 'A'");
  // The same byte in a type marked as not text is printed as a bare number.
  struct type *nottext = make_qualified_type (int8, TYPE_NOTTEXT, nullptr);
  EXPECT_EQ (show (bytes_value (nottext, &a)), "65");
  // An explicit format asks for the number, so the character beside it is dropped.
  opts.format = 'x';
  EXPECT_EQ (show (bytes_value (int8, &a)), "0x41");
}

TEST_F (CValuePrintTest, StructsUnionsAndPointers)
{
  struct type *s = arch_composite_type (arch, "S", TYPE_CODE_STRUCT);
  composite_type_append_field (s, "a", bt ()->int_type);
  composite_type_append_field (s, "c", bt ()->char_type);
  struct type *u = arch_composite_type (arch, "U", TYPE_CODE_UNION);
  composite_type_append_field (u, "i", bt ()->int_type);
  struct type_field *uf = composite_type_append_raw_field (s, "u", u);
  // A raw field gets no position by itself, so the union is placed by hand at bit 64, which is
  // byte 8, behind the int at 0 and the char at 4. The struct's length is then 8 + 4 = 12.
  uf->loc.bitpos = 64;
  TYPE_LENGTH (s) = 12;

  // Little-endian contents: 1 for a, 'A' for c, three bytes of padding, and 7 for the union's i.
  kez_byte bytes[12] = { 1, 0, 0, 0, 'A', 0, 0, 0, 7, 0, 0, 0 };
  struct value *v = bytes_value (s, bytes);
  EXPECT_EQ (show (v), "{a = 1, c = 65 'A', u = {i = 7}}");
  // Hides the contents of a union inside a struct while the field's name stays visible.
  opts.union_print = 0;
  EXPECT_EQ (show (v), "{a = 1, c = 65 'A', u = {...}}");
  opts.union_print = 1;
  opts.pretty_structs = opts.pretty_mode = 1;
  EXPECT_EQ (show (v),
	     "{\n  a = 1, \n  c = 65 'A', \n  u = {\n    i = 7\n  }\n}");
  opts.pretty_structs = opts.pretty_mode = 0;

  struct type *empty = arch_composite_type (arch, "E", TYPE_CODE_STRUCT);
  EXPECT_EQ (show (value_new (empty)), "{<No data fields>}");

  struct value *p
    = value_from_pointer (pointer_type_to (bt ()->int_type), 0x10);
  EXPECT_EQ (show (p), "(int *) 0x10");
  // A null char pointer must be printed as an address alone, with no attempt to read a string from
  // address 0.
  struct value *nullstr
    = value_from_pointer (pointer_type_to (bt ()->char_type), 0);
  EXPECT_EQ (show (nullstr), "0x0");
}

TEST_F (CValuePrintTest, MemberPointers)
{
  struct type *s = arch_composite_type (arch, "S", TYPE_CODE_STRUCT);
  s->main->name = "S";
  composite_type_append_field (s, "x", bt ()->int_type);
  composite_type_append_field (s, "y", bt ()->int_type);
  struct type *mp = member_pointer_type_to (bt ()->int_type, s);
  // A data member pointer holds the member's byte offset. Offset 0 is a real member, x, so null is
  // stored as -1.
  LONGEST none = -1;
  // y starts after the 4-byte x. No member starts at 99, used further down, so that one is printed
  // as a plain number.
  LONGEST four = 4;
  struct ui_file *stream = membuf_stream_new ();
  kez_byte buf[8];
  long_to_typed_bytes (buf, mp, none);
  cxx_print_member_pointer (buf, mp, stream, "&");
  stream_puts (" ", stream);
  long_to_typed_bytes (buf, mp, four);
  cxx_print_member_pointer (buf, mp, stream, "&");
  stream_puts (" ", stream);
  long_to_typed_bytes (buf, mp, 99);
  cxx_print_member_pointer (buf, mp, stream, "&");
  long len;
  char *text = stream_collect_text (stream, &len);
  EXPECT_STREQ (text, "NULL &S::y 99");
  mem_free (text);
  stream_delete (stream);
}

TEST_F (CValuePrintTest, TextElementTypes)
{
  struct type *int8 = arch_integer_type_new (arch, 8, 0, "int8_t");
  // The underlying integer is called int, so the name wchar_t exists just on the typedef.
  // Stripping the typedefs in one go would lose it; they have to be looked at one by one, through
  // mywchar.
  struct type *wchar
    = typedef_of (arch_integer_type_new (arch, 32, 0, "int"), "wchar_t");
  struct type *mywchar = typedef_of (wchar, "mywchar");
  EXPECT_TRUE (c_is_text_element_type (bt ()->char_type, 0));
  EXPECT_TRUE (c_is_text_element_type (int8, 0));
  // The string format also accepts one-byte integers as text, while 'x' asks for numbers even
  // where the type could be text.
  EXPECT_TRUE (c_is_text_element_type (int8, 's'));
  EXPECT_FALSE (c_is_text_element_type (int8, 'x'));
  EXPECT_FALSE (c_is_text_element_type (bt ()->int_type, 0));
  EXPECT_TRUE (c_is_text_element_type (mywchar, 0));
  EXPECT_EQ (c_classify_char_type (mywchar, arch, nullptr), C_WIDE_CHAR);
}

} // namespace

/* ------------------------------------------------------------------ */
/* Typedef substitution, scalar literals and C++ objects.  */

namespace
{

TEST_F (CTypePrintTest, ClassTypedefsReplaceTheirTargets)
{
  struct type *vec = arch_composite_type (arch, "V", TYPE_CODE_STRUCT);
  struct type *size_type = typedef_of (bt ()->unsigned_long_type, "size_type");
  own_cplus (vec, 2);
  // Static because the class stores the pointer to this array and does not copy the entries.
  static struct type_typedef_member members[1];
  members[0].name = "size_type";
  members[0].type = size_type;
  TYPE_CPLUS_SPECIFIC (vec)->typedef_members = members;
  TYPE_CPLUS_SPECIFIC (vec)->typedef_member_count = 1;
  composite_type_append_field (vec, "n", size_type);
  // Declared with the plain type on purpose: the class has a typedef for unsigned long, so the
  // printer writes size_type here as well.
  composite_type_append_field (vec, "count", bt ()->unsigned_long_type);

  EXPECT_EQ (decl (vec, "", 1), "struct V {\n"
				"    size_type n;\n"
				"    size_type count;\n"
				"\n"
				"    typedef unsigned long size_type;\n"
				"}");

  // This leaves out the closing typedef lines and nothing else; the names are still substituted in
  // the fields.
  flags.show_typedefs = 0;
  EXPECT_EQ (decl (vec, "", 1), "struct V {\n"
				"    size_type n;\n"
				"    size_type count;\n"
				"}");

  // Raw form turns the substitution off. n keeps its name because its own type is the typedef,
  // while count shows its real type again.
  flags.raw_form = 1;
  EXPECT_EQ (decl (vec, "", 1), "struct V {\n"
				"    size_type n;\n"
				"    unsigned long count;\n"
				"}");
}

TEST_F (CTypePrintTest, TypedefHashes)
{
  struct type *t = typedef_of (bt ()->int_type, "myint");
  struct typedef_name_hash *hash = typedef_name_hash_new ();
  struct type_print_flags f = { 0, 1, 1, hash, nullptr, nullptr };
  // The table is still empty and no global one is attached, so there is no name to find.
  EXPECT_EQ (typedef_name_hash_lookup (&f, bt ()->int_type), nullptr);

  struct type *cls = arch_composite_type (arch, "K", TYPE_CODE_STRUCT);
  own_cplus (cls, 1);
  static struct type_typedef_member members[1];
  members[0].name = "myint";
  members[0].type = t;
  TYPE_CPLUS_SPECIFIC (cls)->typedef_members = members;
  TYPE_CPLUS_SPECIFIC (cls)->typedef_member_count = 1;
  typedef_name_hash_add_class (hash, cls);
  EXPECT_STREQ (typedef_name_hash_lookup (&f, bt ()->int_type), "myint");

  /* A clone shares the entries and outlives the original.  */
  struct typedef_name_hash *clone = typedef_name_hash_clone (hash);
  // Deleting the original first shows that the clone does not depend on it. Each of the two is
  // deleted once.
  typedef_name_hash_delete (hash);
  f.class_typedefs = clone;
  EXPECT_STREQ (typedef_name_hash_lookup (&f, bt ()->int_type), "myint");
  typedef_name_hash_delete (clone);
  EXPECT_EQ (typedef_name_hash_clone (nullptr), nullptr);

  /* The global table remembers what the printers were asked.  */
  struct type_print_flags g
    = { 0, 1, 1, nullptr, typedef_name_hash_new (), nullptr };
  EXPECT_EQ (typedef_name_hash_lookup (&g, bt ()->long_type), nullptr);
  // Asked twice on purpose: the second lookup finds the remembered entry, which holds no name, and
  // must still answer null.
  EXPECT_EQ (typedef_name_hash_lookup (&g, bt ()->long_type), nullptr);
  typedef_name_hash_delete (g.global_typedefs);
}

TEST_F (CTypePrintTest, ScalarLiterals)
{
  struct type *e = enum_of ("E", { { "A", 0 }, { "B", 5 } });
  // The range has no name and runs over int from 0 to 9; its values are printed as its target type
  // prints them, here 4.
  struct type *range = range_type_new (nullptr, bt ()->int_type, 0, 9);
  static const struct
  {
    // An index into TYPES below, whose order has to match. Value 7 has no enumerator in E and
    // falls back to the number, and -1 as an unsigned 64-bit value is 2^64 - 1.
    int which;
    LONGEST value;
    const char *expected;
  } cases[] = {
    { 0, 5, "B" },     { 0, 7, "7" },
    { 1, -3, "-3" },   { 2, -1, "18446744073709551615" },
    { 3, 65, "'A'" },  { 4, 1, "TRUE" },
    { 4, 0, "FALSE" }, { 5, 4, "4" },
  };
  struct type *types[] = {
    e,
    bt ()->int_type,
    bt ()->unsigned_long_long_type,
    arch_char_type_new (arch, 8, 0, "char"),
    bt ()->bool_type,
    range,
  };
  for (const auto &c : cases)
    {
      struct ui_file *stream = membuf_stream_new ();
      std::string msg;
      test_run_caught (
	[&] () { print_type_scalar (types[c.which], c.value, stream); }, &msg);
      long len;
      char *text = stream_collect_text (stream, &len);
      EXPECT_STREQ (text, c.expected) << msg;
      mem_free (text);
      stream_delete (stream);
    }

  // Types without a scalar literal are errors of two kinds: a double is reported as an internal
  // error, a complex type as a bad type code.
  std::string msg;
  test_run_caught (
    [&] () { print_type_scalar (bt ()->double_type, 1, stdout_stream); },
    &msg);
  EXPECT_EQ (msg, "internal error: unhandled type in print_type_scalar");
  test_run_caught (
    [&] () { print_type_scalar (bt ()->complex_type, 1, stdout_stream); },
    &msg);
  EXPECT_EQ (msg, "Invalid type code in symbol table.");
}

TEST_F (CTypePrintTest, TypeToTextSwallowsErrors)
{
  char *text = type_to_text (pointer_type_to (bt ()->int_type));
  ASSERT_NE (text, nullptr);
  EXPECT_STREQ (text, "int *");
  mem_free (text);

  /* The unknown language cannot print types.  */
  language_select (language_unknown);
  // The printer's error is turned into a null result, so callers have to check for null before
  // they use or free the text.
  EXPECT_EQ (type_to_text (bt ()->int_type), nullptr);
  language_select (language_c);
}

TEST_F (CValuePrintTest, BaseClassesAndStaticMembersSettings)
{
  struct type *a = arch_composite_type (arch, "A", TYPE_CODE_STRUCT);
  a->main->name = "A";
  composite_type_append_field (a, "a", bt ()->int_type);
  struct type *b = arch_composite_type (arch, "B", TYPE_CODE_STRUCT);
  b->main->name = "B";
  composite_type_append_field (b, "b", bt ()->int_type);

  struct type *c = arch_composite_type (arch, "C", TYPE_CODE_STRUCT);
  c->main->name = "C";
  // Base classes are the first fields of a class, ahead of its own members, so the order of these
  // three calls matters.
  composite_type_append_field (c, "", a);
  composite_type_append_field (c, "", b);
  composite_type_append_field (c, "x", bt ()->int_type);
  own_cplus (c, 3);
  // Tells the printer that the first two fields are bases, which are shown in angle brackets by
  // class name.
  TYPE_CPLUS_SPECIFIC (c)->n_baseclasses = 2;

  // One int for each part: A at offset 0, B at 4 and x at 8.
  int32_t words[3] = { 1, 2, 1 };
  struct value *v = bytes_value (c, words);
  EXPECT_EQ (show (v), "{<A> = {a = 1}, <B> = {b = 2}, x = 1}");

  // In this mode a "members of C:" line separates the class's own members from those of its bases.
  opts.pretty_structs = opts.pretty_mode = 1;
  EXPECT_EQ (show (v), "{\n"
		       "  <A> = {\n"
		       "    a = 1\n"
		       "  }, \n"
		       "  <B> = {\n"
		       "    b = 2\n"
		       "  }, \n"
		       "  members of C: \n"
		       "  x = 1\n"
		       "}");
}

} // namespace

namespace
{

TEST_F (CLangTest, WhatisOfTheLastValueAndTypeDumps)
{
  std::string out = run ("print 'z'");
  ASSERT_NE (out.find ("122 'z'"), std::string::npos) << out;
  // Without an argument the command takes the last value in the history, so the print above has to
  // come first.
  EXPECT_EQ (run ("whatis"), "type = char\n");
  EXPECT_EQ (run ("ptype"), "type = char\n");
  out = run ("maintenance print type int");
  EXPECT_NE (out.find ("int"), std::string::npos) << out;
  EXPECT_EQ (run ("maintenance print type"), "");
}

} // namespace

namespace
{

TEST_F (CLangTest, ParserTraceShowsTokenValues)
{
  auto parse_quietly = [] (const char *text) {
    // Catches a parse error, so that one cannot leave the test while the debug flag is set.
    test_run_caught ([&] () { mem_free (expression_parse (text)); });
  };
  test_stderr_take ();
  parser_debug_flag = 1;
  parse_quietly ("42");
  // Turned off before the checks because the flag is global. The second parse below proves that no
  // trace is written any more.
  parser_debug_flag = 0;
  std::string trace = test_stderr_take ();
  EXPECT_NE (trace.find ("Starting parse\n"), std::string::npos) << trace;
  EXPECT_NE (trace.find ("typed_val_int<int, 42>"), std::string::npos)
    << trace;
  parse_quietly ("43");
  EXPECT_EQ (test_stderr_take (), "");
}

} // namespace

namespace
{

TEST_F (CLangTest, CxxScopesAndCasts)
{
  language_select (language_cplus);
  // An empty message marks a command that must succeed. The errors for quoted names show that the
  // lookup went through the whole name without failing on odd colons: "A::::f" is reported just
  // like an ordinary unknown symbol.
  static const error_case cases[] = {
    { "print char::x", "`char' is not defined as an aggregate type." },
    { "print A::B::c",
      "No symbol table is loaded.  Use the \"file\" command." },
    { "print ::x", "No symbol table is loaded.  Use the \"file\" command." },
    { "print 1 ->* 2",
      "non-pointer-to-member value used in pointer-to-member construct" },
    { "ptype int &", "" },
    { "print sizeof(int &)", "" },
    { "print static_cast<char>(65)", "" },
    /* A quoted name called as a function is looked up in the namespaces
       its "::" separate: a lone colon is part of a name, and a leading
       "::" leads into no namespace.  */
    { "print 'a:b'(0)", "No symbol \"a:b\" in current context." },
    { "print 'a:b::c'(1)", "No symbol \"a:b::c\" in current context." },
    { "print 'A::f'(1)", "No symbol \"A::f\" in current context." },
    { "print '::f'(2)", "No symbol \"::f\" in current context." },
    { "print 'A::::f'(2)", "No symbol \"A::::f\" in current context." },
  };
  for (const error_case &c : cases)
    {
      std::string msg = run_error (c.text);
      EXPECT_EQ (msg, c.message) << c.text;
    }
  EXPECT_EQ (run ("ptype int &"), "type = int &\n");
  std::string out = run ("print sizeof(int &)");
  // Cuts off the history number in front of " = ". The size of a reference is that of the type it
  // refers to, 4 for an int.
  EXPECT_EQ (out.substr (out.find (" = ")), " = 4\n");
  language_select (language_c);
  /* In C the member-pointer operators are two tokens.  */
  EXPECT_EQ (reprint ("$a->*$b"),
	     "error: A syntax error in expression, near `*$b'.");
}

} // namespace
