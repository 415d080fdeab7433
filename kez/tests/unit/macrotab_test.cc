/* Macro tables, the macro expander and the decoder of DWARF macro
   sections, on tables built by the tests.  */
#include "test-support.h"
#include "complaints.h"
#include "exceptions.h"
#include "dwarf2macro.h"
#include "macrotab.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{

class MacroTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    complaints_clear (&symfile_complaints, 0, 0);
    // Lets complaints through to stderr, where the tests read them. TearDown sets the limit back
    // to 0 for whatever runs next.
    stop_whining = 1000;
    table = macro_table_new (nullptr, nullptr, "/src");
    main = macro_set_main (table, "a.c");
    macro_define_special_names (table);
  }
  void
  TearDown () override
  {
    // Frees the table with its source files, so main and any included files must not be used or
    // freed after this.
    macro_table_free (table);
    stop_whining = 0;
  }

  /* The replacement in force at (FILE, LINE), or "<none>".  */
  std::string
  lookup (struct macro_source *file, int line, const char *name)
  {
    struct macro_definition *d = macro_lookup_definition (file, line, name);
    // The marker keeps a missing definition apart from one whose replacement is empty.
    return d == nullptr ? "<none>" : d->replacement;
  }

  struct macro_table *table;
  struct macro_source *main;
};

TEST_F (MacroTest, DefinitionsAreInForceBetweenDefineAndUndef)
{
  macro_define_object_like (main, 5, "A", "1");
  struct macro_source *inc = macro_include_add (main, 6, "inc.h");
  macro_undefine (main, 8, "A");
  struct
  {
    struct macro_source *file;
    int line;
    const char *expected;
  } cases[] = {
    { main, 4, "<none>" }, { main, 5, "1" },	   { main, 7, "1" },
    { main, 8, "<none>" }, { main, 20, "<none>" }, { inc, 1, "1" },
    { inc, 100, "1" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (lookup (c.file, c.line, "A"), c.expected)
      << c.file->filename << ":" << c.line;
  EXPECT_EQ (test_stderr_take (), "");
}

TEST_F (MacroTest, UndefAtTheDefiningPositionRemovesTheEntry)
{
  macro_define_object_like (main, 5, "A", "1");
  macro_undefine (main, 5, "A");
  EXPECT_EQ (lookup (main, 9, "A"), "<none>");
  /* An undef of a name never defined is silent.  */
  macro_undefine (main, 9, "B");
  EXPECT_EQ (test_stderr_take (), "");
}

TEST_F (MacroTest, UndefinedTwiceComplainsAndKeepsTheLatestEnd)
{
  macro_define_object_like (main, 5, "A", "1");
  macro_undefine (main, 10, "A");
  EXPECT_EQ (test_stderr_take (), "");
  macro_undefine (main, 8, "A");
  std::string err = test_stderr_take ();
  EXPECT_NE (err.find ("macro 'A' is #undefined twice, at /src/a.c:8 and "
		       "/src/a.c:10"),
	     std::string::npos)
    << err;
  EXPECT_EQ (lookup (main, 7, "A"), "1");
  EXPECT_EQ (lookup (main, 8, "A"), "<none>");
  EXPECT_EQ (lookup (main, 9, "A"), "<none>");
}

TEST_F (MacroTest, RedefinitionComplainsOnlyWhenTheTextDiffers)
{
  macro_define_object_like (main, 5, "A", "1");
  macro_define_object_like (main, 7, "A", "1");
  EXPECT_EQ (test_stderr_take (), "");
  macro_define_object_like (main, 9, "A", "2");
  std::string err = test_stderr_take ();
  EXPECT_NE (err.find ("macro `A' redefined at /src/a.c:9; original "
		       "definition at /src/a.c:7"),
	     std::string::npos)
    << err;
  // The old text stays in force up to the line before the new definition.
  EXPECT_EQ (lookup (main, 8, "A"), "1");
  EXPECT_EQ (lookup (main, 9, "A"), "2");
  /* The first of two definitions at one position stays.  */
  macro_define_object_like (main, 9, "A", "3");
  EXPECT_EQ (lookup (main, 10, "A"), "2");
  // Empties the captured output, as the wording for the third definition is not under test.
  test_stderr_take ();
}

TEST_F (MacroTest, TwoFilesIncludedAtOneLine)
{
  struct macro_source *first = macro_include_add (main, 10, "x.h");
  struct macro_source *second = macro_include_add (main, 10, "y.h");
  EXPECT_EQ (first->include_line, 10);
  EXPECT_EQ (second->include_line, 11);
  std::string err = test_stderr_take ();
  EXPECT_NE (err.find ("both `y.h' and `/src/x.h' allegedly #included at "
		       "/src/a.c:10"),
	     std::string::npos)
    << err;
  /* Children stay in line order.  */
  EXPECT_EQ (main->first_include, first);
  EXPECT_EQ (first->next_sibling, second);
}

TEST_F (MacroTest, InclusionLookupPrefersTheShallowestFile)
{
  struct macro_source *deep_parent = macro_include_add (main, 2, "p.h");
  macro_include_add (deep_parent, 3, "dup.h");
  struct macro_source *direct = macro_include_add (main, 9, "dup.h");
  EXPECT_EQ (macro_inclusion_lookup (main, "dup.h"), direct);
  // The main file itself is searched too, and the letter case of the name does not matter.
  EXPECT_EQ (macro_inclusion_lookup (main, "A.C"), main);
  EXPECT_EQ (macro_inclusion_lookup (main, "none.h"), nullptr);
}

TEST_F (MacroTest, SpecialMacros)
{
  EXPECT_EQ (lookup (main, 42, "__LINE__"), "42");
  EXPECT_EQ (lookup (main, 42, "__FILE__"), "\"/src/a.c\"");
  // An absolute name is used as it stands; only relative ones such as a.c get the /src prefix.
  struct macro_source *abs = macro_include_add (main, 3, "/usr/b.h");
  EXPECT_EQ (lookup (abs, 1, "__FILE__"), "\"/usr/b.h\"");
}

TEST_F (MacroTest, ForEachInScope)
{
  macro_define_object_like (main, 5, "A", "1");
  macro_define_object_like (main, 12, "B", "2");
  macro_undefine (main, 8, "A");
  std::vector<std::string> names;
  // The callback has no captures, so it converts to a plain function pointer; the vector to fill
  // travels through the data argument.
  auto collect = [] (const char *name, const struct macro_definition *,
		     struct macro_source *, int, void *data) {
    ((std::vector<std::string> *) data)->push_back (name);
  };
  macro_table_for_each_in_scope (main, 6, collect, &names);
  EXPECT_EQ (names, (std::vector<std::string>{ "A", "__FILE__", "__LINE__" }));
  names.clear ();
  // Walks the whole table regardless of position, so A appears despite its undef, and B too. Names
  // come in sorted order.
  macro_table_for_each (table, collect, &names);
  EXPECT_EQ (names,
	     (std::vector<std::string>{ "A", "B", "__FILE__", "__LINE__" }));
}

/* ------------------------------------------------------------------ */
/* Expansion.  */

struct macro_definition *
table_lookup (const char *name, void *baton)
{
  // The baton is the source file in which names are looked up; the expander only passes it
  // through.
  struct macro_source *file = (struct macro_source *) baton;
  return macro_lookup_definition (file, 100, name);
}

TEST_F (MacroTest, ExpansionTable)
{
  const char *sq[] = { "x" };
  const char *cat[] = { "a", "b" };
  // A bare "..." collects the remaining arguments under __VA_ARGS__, while "rest..." below gives
  // them a name of their own.
  const char *e[] = { "fmt", "..." };
  const char *named[] = { "fmt", "rest..." };
  const char *str[] = { "x" };
  macro_define_function_like (main, 1, "SQ", 1, sq, "((x)*(x))");
  macro_define_function_like (main, 1, "CAT", 2, cat, "a##b");
  // The ## after the comma makes the comma vanish when there are no variable arguments: E(1) gives
  // f(1), E(1, 2) gives f(1,2).
  macro_define_function_like (main, 1, "E", 2, e, "f(fmt, ## __VA_ARGS__)");
  macro_define_function_like (main, 1, "N", 2, named, "g(fmt, ## rest)");
  macro_define_function_like (main, 1, "S", 1, str, "#x");
  // S applies # to its argument as written, whereas XS passes it on without #, so it is expanded
  // first: XS(SQ(1)) yields the string "((1)*(1))".
  macro_define_function_like (main, 1, "XS", 1, str, "S(x)");
  // Guards against joining tokens by accident: -M must give "- -" with a blank, since "--" would
  // be read as another operator. Only ##, as in CAT(-, -), may join them.
  macro_define_object_like (main, 1, "M", "-");
  // A macro is not expanded again inside its own expansion. SELF stops after one step, and P goes
  // to Q and back to P, where it stops.
  macro_define_object_like (main, 1, "SELF", "1 + SELF");
  macro_define_object_like (main, 1, "P", "Q");
  macro_define_object_like (main, 1, "Q", "P");
  // ONE is defined only afterwards. That works because a body is stored as text and expanded when
  // the macro is used.
  macro_define_object_like (main, 1, "TWO", "SQ(ONE+ONE)");
  macro_define_object_like (main, 1, "ONE", "1");
  macro_define_function_like (main, 1, "NOARGS", 0, nullptr, "42");
  macro_define_object_like (main, 1, "SLASH", "/");

  // Arguments are expanded before they are put in, so SQ(SQ(2)) nests. Inner parentheses shield a
  // comma, which makes (1, 2) one argument. A function-like name with no parenthesis after it,
  // text within quotes, and comments are left as they are. Stringification cuts outer blanks,
  // shrinks inner runs to one and escapes quotes and backslashes within literals.
  struct
  {
    const char *text;
    const char *expected;
  } cases[] = {
    { "SQ(1+2)", "((1+2)*(1+2))" },
    { "SQ(SQ(2))", "((((2)*(2)))*(((2)*(2))))" },
    { "TWO", "((1+1)*(1+1))" },
    { "CAT(x, 1)", "x1" },
    { "CAT(-, -)", "--" },
    { "E(1)", "f(1)" },
    { "E(1, 2)", "f(1,2)" },
    { "E(1, 2, 3)", "f(1,2, 3)" },
    { "N(1)", "g(1)" },
    { "N(1, 2)", "g(1,2)" },
    { "S(  a   b \"c\\d\"  )", "\"a b \\\"c\\\\d\\\"\"" },
    { "XS(SQ(1))", "\"((1)*(1))\"" },
    { "-M", "- -" },
    { "M-", "- -" },
    { "SLASH/", "/ /" },
    { "SELF", "1 + SELF" },
    { "P", "P" },
    { "SQ", "SQ" },
    { "SQ + 1", "SQ + 1" },
    { "NOARGS()", "42" },
    { "a /* c */ + SQ( (1, 2) )", "a /* c */ + (((1, 2))*((1, 2)))" },
    { "'x' + \"SQ(1)\"", "'x' + \"SQ(1)\"" },
    { "__LINE__", "100" },
  };
  for (const auto &c : cases)
    {
      char *out = macro_expand (c.text, table_lookup, main);
      EXPECT_STREQ (out, c.expected) << c.text;
      // The caller owns the expanded text and has to free it.
      mem_free (out);
    }
}

TEST_F (MacroTest, ExpansionErrors)
{
  const char *sq[] = { "x" };
  const char *bad_str[] = { "x" };
  macro_define_function_like (main, 1, "SQ", 1, sq, "((x)*(x))");
  // These four bodies misuse # and ##. Defining them succeeds, because bodies are examined only on
  // expansion; that is why just the expansion below is run under a catcher.
  macro_define_function_like (main, 1, "B1", 1, bad_str, "# y");
  macro_define_function_like (main, 1, "B2", 1, bad_str, "## x");
  macro_define_function_like (main, 1, "B3", 1, bad_str, "x ##");
  macro_define_function_like (main, 1, "B4", 1, bad_str, "x #");
  struct
  {
    const char *text;
    const char *message;
  } cases[] = {
    { "SQ(1", "Malformed argument list for macro `SQ'." },
    { "SQ(1, 2)", "Wrong number of arguments to macro `SQ' (expected 1, "
		  "got 2)." },
    { "B1(1)", "Argument to stringification operator must name a macro "
	       "parameter." },
    { "B2(1)", "Stray splicing operator" },
    { "B3(1)", "Splicing operator at end of macro" },
    { "B4(1)", "Stringification operator requires an argument." },
    { "''", "A character constant must contain at least one character." },
    { "'ab", "Unmatched single quote." },
    { "\"a\nb\"", "Newline characters may not appear in string constants." },
    { "\"ab", "Unterminated string in expression." },
    { "/* x", "Unterminated comment in macro expansion." },
  };
  for (const auto &c : cases)
    {
      struct exception_record rec;
      // The mask admits errors only. On an error control leaves the lambda inside macro_expand, so
      // there is no result to free; the mem_free runs only if the text expands after all.
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	char *out = macro_expand (c.text, table_lookup, main);
	mem_free (out);
      });
      EXPECT_NE (rec.reason, 0) << c.text;
      EXPECT_STREQ (rec.message, c.message) << c.text;
    }
}

TEST_F (MacroTest, NextTokenExpandsOnlyAnInvocation)
{
  const char *sq[] = { "x" };
  macro_define_function_like (main, 1, "SQ", 1, sq, "((x)*(x))");
  const char *text = "SQ(3) + SQ";
  const char *cursor = text;
  // On success the cursor moves past the whole invocation, arguments included, and the result is
  // for the caller to free.
  char *out = macro_expand_next_token (&cursor, table_lookup, main);
  ASSERT_NE (out, nullptr);
  EXPECT_STREQ (out, "((3)*(3))");
  EXPECT_STREQ (cursor, " + SQ");
  mem_free (out);
  const char *rest = " + SQ";
  cursor = rest;
  // The next token is "+", not a macro, so nothing is expanded, although SQ comes later in the
  // text. Null tells the caller to read the token itself.
  EXPECT_EQ (macro_expand_next_token (&cursor, table_lookup, main), nullptr);
  // Compares the pointers, not the text: the cursor must not even have skipped the leading blank.
  EXPECT_EQ (cursor, rest);
}

/* ------------------------------------------------------------------ */
/* The decoder of DWARF macro sections.  */

class MacroDecoderTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    complaints_clear (&symfile_complaints, 0, 0);
    stop_whining = 1000;
    // Null means that the decoder has not asked for a table yet. The callback, lookup and TearDown
    // all test for it, so it must be set before each test.
    table = nullptr;
  }
  void
  TearDown () override
  {
    if (table != nullptr)
      macro_table_free (table);
    stop_whining = 0;
  }

  /* Decode SECTION (from offset 0) with the file names a.c and b.h.  */
  void
  decode (const std::vector<kez_byte> &section, bool use_debug_macro,
	  const std::vector<kez_byte> &str = {})
  {
    // Copied into members because the input structure holds bare pointers to the bytes.
    bytes = section;
    strings = str;
    struct dwarf2_macro_input in;
    in.section = bytes.data ();
    in.section_size = bytes.size ();
    // This name also appears in the complaints, so it must match the kind of section decoded.
    in.section_name = use_debug_macro ? ".debug_macro" : ".debug_macinfo";
    in.str = strings.empty () ? nullptr : strings.data ();
    in.str_size = strings.size ();
    in.module_name = "test";
    // File numbers in the section count from 1: 1 is a.c, 2 is inc/b.h, and 9 in a test below is
    // out of range.
    in.file_names = { "a.c", "inc/b.h" };
    // The table is made on the first request and handed out again after that. A section rejected
    // before anything is needed from it leaves no table behind.
    in.table = [this] () {
      if (table == nullptr)
	table = macro_table_new (nullptr, nullptr, "/src");
      return table;
    };
    decode_unit_macros (in, 0, "/src", use_debug_macro);
  }

  std::string
  lookup (const char *file, int line, const char *name)
  {
    // Each way to fail has its own marker: no table made, file not in the table, or macro not
    // defined at that line.
    if (table == nullptr)
      return "<no table>";
    struct macro_source *src
      = macro_inclusion_lookup (macro_main (table), file);
    if (src == nullptr)
      return "<no file>";
    struct macro_definition *d = macro_lookup_definition (src, line, name);
    if (d == nullptr)
      return "<none>";
    std::string r;
    // Function-like macros get their parameters in front, so F(x,y) x+y reads "(x,y)x+y". An empty
    // list still shows as "()", which tells it from an object-like macro.
    if (d->kind == MACRO_FUNCTION_LIKE)
      {
	r += "(";
	for (int i = 0; i < d->argc; i++)
	  r += std::string (i ? "," : "") + d->argv[i];
	r += ")";
      }
    return r + d->replacement;
  }

  static void
  add_string (std::vector<kez_byte> &v, const char *s)
  {
    // The + 1 takes in the terminating zero byte, by which the decoder finds the end of an inline
    // string.
    v.insert (v.end (), s, s + strlen (s) + 1);
  }

  std::vector<kez_byte> bytes, strings;
  struct macro_table *table;
};

/* A .debug_macinfo unit: a command-line definition, the main file with a
   definition, an included file with a function-like one, and an undef.  */
TEST_F (MacroDecoderTest, MacinfoUnit)
{
  std::vector<kez_byte> s;
  // The command-line definition comes before any file is opened, yet it must be in force in a.c.
  s.push_back (1), s.push_back (0), add_string (s, "CMD 1");
  // A vendor record must be passed over whole, number and string; the empty stderr at the end
  // shows that it draws no complaint.
  s.push_back (255), s.push_back (7), add_string (s, "vendor");
  s.push_back (3), s.push_back (0), s.push_back (1);
  s.push_back (1), s.push_back (2), add_string (s, "A 2");
  s.push_back (3), s.push_back (3), s.push_back (2);
  s.push_back (1), s.push_back (1), add_string (s, "F(x,y) x+y");
  s.push_back (4);
  s.push_back (2), s.push_back (9), add_string (s, "A");
  s.push_back (4);
  s.push_back (0);
  decode (s, false);
  EXPECT_EQ (lookup ("a.c", 5, "CMD"), "1");
  EXPECT_EQ (lookup ("a.c", 5, "A"), "2");
  EXPECT_EQ (lookup ("a.c", 9, "A"), "<none>");
  EXPECT_EQ (lookup ("a.c", 5, "F"), "(x,y)x+y");
  EXPECT_EQ (lookup ("inc/b.h", 2, "F"), "(x,y)x+y");
  EXPECT_EQ (test_stderr_take (), "");
}

TEST_F (MacroDecoderTest, DefinitionBodies)
{
  // Three outcomes: blanks in the parameter list are complained about but accepted; a missing body
  // is complained about and taken as empty; a list that is unclosed, has an empty first name or
  // runs straight into the body gives no definition. For "F 1 2" the replacement is all that
  // follows the first blank.
  struct
  {
    const char *body;
    const char *expected;
    const char *complaint;
  } cases[] = {
    { "F(a, b) a+b", "(a,b)a+b", "contains spaces in formal argument list" },
    { "F( a) a", "(a)a", "contains spaces in formal argument list" },
    { "F(a)", "(a)", "malformed macro definition" },
    { "F(a", "<none>", "malformed macro definition" },
    { "F(a)x", "<none>", "malformed macro definition" },
    { "F(,a) 1", "<none>", "malformed macro definition" },
    { "F", "", "malformed macro definition" },
    { "F 1 2", "1 2", nullptr },
    { "F() 3", "()3", nullptr },
  };
  for (const auto &c : cases)
    {
      if (table != nullptr)
	macro_table_free (table);
      // Must be null after the free, as the callback makes a new table only when it finds none;
      // otherwise the next case would write into freed memory.
      table = nullptr;
      std::vector<kez_byte> s;
      s.push_back (3), s.push_back (0), s.push_back (1);
      s.push_back (1), s.push_back (2), add_string (s, c.body);
      s.push_back (4), s.push_back (0);
      decode (s, false);
      EXPECT_EQ (lookup ("a.c", 3, "F"), c.expected) << c.body;
      std::string err = test_stderr_take ();
      if (c.complaint == nullptr)
	EXPECT_EQ (err, "") << c.body;
      else
	EXPECT_NE (err.find (c.complaint), std::string::npos)
	  << c.body << ": " << err;
    }
}

/* A .debug_macro unit with an opcode table, an indirect string, a
   transparent include and an unknown opcode that the table describes.  */
TEST_F (MacroDecoderTest, DebugMacroUnit)
{
  std::vector<kez_byte> str;
  // One filler byte puts the string at offset 1, so a decoder that ignored the offset would read
  // "xIND 5" and the look-up of IND would fail.
  str.push_back ('x');
  add_string (str, "IND 5");
  std::vector<kez_byte> s = { 4, 0, 4 | 0, 1, 0xe0, 2, 0x0b, 0x0f };
  /* flags: 4-byte offsets, opcode table with 0xe0 (data1, udata).  */
  s[2] = 4;
  s.push_back (3), s.push_back (0), s.push_back (1);
  // The unknown opcode has a one-byte operand, 9, and a variable-length one in two bytes, 0x80
  // 0x01, for 128. The decoder must step over exactly these three bytes by the table's forms, or
  // it would take operand bytes for opcodes.
  s.push_back (0xe0), s.push_back (9), s.push_back (0x80), s.push_back (1);
  s.push_back (5), s.push_back (2);
  s.push_back (1), s.push_back (0), s.push_back (0), s.push_back (0);
  // Remembers where the include starts, since the offset it must hold is known only once the rest
  // of the unit has been laid out.
  size_t include_at = s.size ();
  s.push_back (7), s.push_back (0), s.push_back (0), s.push_back (0),
    s.push_back (0);
  s.push_back (4), s.push_back (0);
  /* The included part: its own header and one definition.  */
  size_t part = s.size ();
  // The included part has a header of its own with flags 0, so it does not take over the opcode
  // table of the outer unit.
  s.push_back (4), s.push_back (0), s.push_back (0);
  s.push_back (1), s.push_back (6), add_string (s, "PART 6");
  s.push_back (0);
  // Fills in the low byte of the 4-byte offset. The part starts at 28, which fits in one byte, and
  // the other three stay 0.
  s[include_at + 1] = part;
  decode (s, true, str);
  EXPECT_EQ (lookup ("a.c", 3, "IND"), "5");
  EXPECT_EQ (lookup ("a.c", 7, "PART"), "6");
  EXPECT_EQ (test_stderr_take (), "");
}

TEST_F (MacroDecoderTest, Problems)
{
  // Each section has one defect, and decoding must end in a complaint, not a crash or an endless
  // loop. The first includes offset 0, which is itself; others are cut off in the middle of a
  // definition, name file 9 of two, or use an opcode that no table describes.
  struct
  {
    std::vector<kez_byte> section;
    const char *complaint;
  } cases[] = {
    /* A transparent include of the unit itself.  */
    { { 4, 0, 0, 3, 0, 1, 7, 0, 0, 0, 0, 4, 0 },
      "recursive DW_MACRO_GNU_transparent_include" },
    { { 5, 0, 0, 0 }, "unrecognized version `5' in .debug_macro section" },
    { { 4, 0, 0, 3, 0, 1, 0xe1, 4, 0 },
      "unrecognized DW_MACFINO opcode "
      "0xe1" },
    { { 4, 0, 0, 3, 0, 1, 1, 1 },
      "debug info runs off end of .debug_macro "
      "section [in module test]" },
    { { 4, 0, 0, 3, 0, 9, 4, 0 },
      "bad file number in macro information "
      "(9)" },
    { { 4, 0, 0, 3, 0, 1, 4, 1 }, "no terminating 0-type entry" },
    { { 4, 0, 4, 1, 0xe0, 1, 0x01, 3, 0, 1, 0xe0, 0 },
      "invalid form 0x1 in `.debug_macro'" },
  };
  for (const auto &c : cases)
    {
      if (table != nullptr)
	macro_table_free (table);
      table = nullptr;
      decode (c.section, true);
      std::string err = test_stderr_take ();
      EXPECT_NE (err.find (c.complaint), std::string::npos)
	<< c.complaint << ": " << err;
    }
}

/* An import that leads past the end of the section is complained about
   and passed over; the definitions after it are still read.  */
TEST_F (MacroDecoderTest, ImportOutsideTheSectionIsSkipped)
{
  // The import's offset, low byte first, is 0xfff0 or 65520, far beyond this section of 23 bytes.
  std::vector<kez_byte> s = { 4, 0, 0, 3, 0, 1, 7, 0xf0, 0xff, 0, 0 };
  s.push_back (1), s.push_back (2), add_string (s, "AFTER 1");
  s.push_back (4), s.push_back (0);
  decode (s, true);
  EXPECT_EQ (lookup ("a.c", 3, "AFTER"), "1");
  // The whole text is compared, which shows that the bad import draws exactly one complaint and
  // that reading the rest draws none.
  EXPECT_EQ (test_stderr_take (),
	     "During symbol reading, debug info runs off end of .debug_macro "
	     "section [in module test].\n");
}

} // namespace
