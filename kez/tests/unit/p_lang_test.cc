/* The printers of the other languages on hand-built types and byte
   strings: Pascal and Modula-2 characters and strings, the Pascal string
   records, the Pascal, Fortran and Modula-2 type printers, sets, open
   arrays and arrays in Fortran's form; the expressions of each language
   printed back by their operator tables; and the errors of the lexers
   and grammars at the end of the text and on what they refuse.  */
#include "test-arch.h"
#include "test-support.h"

#include "byte-order.h"
#include "expression.h"
#include "f-lang.h"
#include "jv-lang.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "m2-lang.h"
#include "p-lang.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

class LangsPrintTest : public ::testing::Test
{
protected:
  static inline struct kezarch *arch;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
  }

  void
  SetUp () override
  {
    test_streams_init ();
    set_target_kezarch (arch);
  }

  void
  TearDown () override
  {
    language_select (language_c);
  }

  /* What PRINTER writes to a memory stream.  */
  static std::string
  capture (const std::function<void (struct ui_file *)> &printer)
  {
    struct ui_file *stream = membuf_stream_new ();
    std::string msg;
    struct exception_record rec
      = test_run_caught ([&] () { printer (stream); }, &msg);
    long len;
    char *text = stream_collect_text (stream, &len);
    std::string out (text, len);
    mem_free (text);
    stream_delete (stream);
    if (rec.reason != 0)
      return out + "error: " + msg;
    return out;
  }

  static struct type *
  char_type ()
  {
    return builtin_type (arch)->char_type;
  }

  static struct type *
  int_type ()
  {
    return builtin_type (arch)->int_type;
  }

  /* A struct of the named fields, each of the given type, laid out one
     after another.  */
  static struct type *
  record (const char *tag,
	  const std::vector<std::pair<const char *, struct type *>> &fields)
  {
    struct type *t = arch_composite_type (arch, tag, TYPE_CODE_STRUCT);
    for (const auto &f : fields)
      composite_type_append_field (t, f.first, f.second);
    TYPE_TAG_NAME (t) = tag;
    return t;
  }

  static std::string
  print_value (struct value *v)
  {
    struct value_print_options opts;
    print_options_user (&opts);
    return capture ([&] (struct ui_file *s) {
      value_print_with_language (v, s, 0, &opts, current_language);
    });
  }
};

TEST_F (LangsPrintTest, PascalCharactersAndStrings)
{
  language_select (language_pascal);
  struct value_print_options opts;
  print_options_user (&opts);
  static const struct
  {
    const char *bytes;
    int length;
    int force_ellipses;
    const char *expected;
  } cases[] = {
    { "ab\nc", 4, 0, "'ab'#10'c'" },
    { "xxxxxxxxxxxxy", 13, 0, "'x' <repeats 12 times>, 'y'" },
    { "it's", 4, 0, "'it''s'" },
    { "", 0, 0, "''" },
    { "\0", 1, 0, "''" },
    { "ab\0", 3, 0, "'ab'" },
    { "ab", 2, 1, "'ab'..." },
    { "\177", 1, 0, "#127" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 pascal_string_print (s, char_type (),
				      (const kez_byte *) c.bytes, c.length,
				      nullptr, c.force_ellipses, &opts);
	       }),
	       c.expected)
      << c.bytes;

  static const struct
  {
    int c;
    const char *expected;
  } chars[] = {
    { 'A', "'A'" },    { 10, "#10" },	{ '\'', "''''" },
    { 200, "'\310'" }, { 150, "#150" },
  };
  for (const auto &c : chars)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 pascal_char_print (c.c, char_type (), s);
	       }),
	       c.expected)
      << c.c;
}

TEST_F (LangsPrintTest, PascalStringRecords)
{
  struct type *st = array_type_for_range (char_type (), 1, 10);
  struct type *bytes = builtin_type (arch)->unsigned_char_type;
  struct type *two
    = record ("ShortString", { { "length", bytes }, { "st", st } });
  struct type *reversed = record ("R", { { "st", st }, { "length", bytes } });
  struct type *three
    = record ("R3", { { "length", bytes }, { "st", st }, { "x", bytes } });
  struct type *chars2 = array_type_for_range (st, 0, 1);
  struct type *ansi = record ("AnsiRec", { { "Capacity", int_type () },
					   { "length", int_type () },
					   { "st", chars2 } });
  int length_pos, length_size, string_pos;
  struct type *elt;
  const char *name;
  EXPECT_EQ (pascal_string_record_layout (two, &length_pos, &length_size,
					  &string_pos, &elt, &name),
	     2);
  EXPECT_EQ (length_pos, 0);
  EXPECT_EQ (length_size, 1);
  EXPECT_EQ (string_pos, 1);
  EXPECT_EQ (elt, char_type ());
  EXPECT_STREQ (name, "st");
  EXPECT_EQ (pascal_string_record_layout (reversed, nullptr, nullptr, nullptr,
					  nullptr, nullptr),
	     0);
  EXPECT_EQ (pascal_string_record_layout (three, nullptr, nullptr, nullptr,
					  nullptr, nullptr),
	     0);
  EXPECT_EQ (pascal_string_record_layout (ansi, &length_pos, &length_size,
					  &string_pos, &elt, nullptr),
	     3);
  EXPECT_EQ (length_pos, 4);
  EXPECT_EQ (elt, char_type ());
  EXPECT_EQ (pascal_string_record_layout (int_type (), nullptr, nullptr,
					  nullptr, nullptr, nullptr),
	     0);

  /* A string record value prints its characters up to its length.  */
  language_select (language_pascal);
  struct value *v = value_new (two);
  kez_byte *contents = value_contents_raw_ptr (v);
  contents[0] = 3;
  memcpy (contents + 1, "abcdefghij", 10);
  EXPECT_EQ (print_value (v), "'abc'");
}

TEST_F (LangsPrintTest, PascalTypes)
{
  language_select (language_pascal);
  struct type *arr = array_type_for_range (int_type (), 1, 10);
  struct type *ptr = pointer_type_to (
    record ("TPoint", { { "x", int_type () }, { "y", int_type () } }));
  struct type *range = range_type_new (nullptr, int_type (), 1, 10);
  struct type *set = set_type_create (nullptr, range);
  struct type *func_params[] = { int_type (), char_type () };
  struct type *func
    = lookup_function_type_with_arguments (int_type (), 2, func_params);
  struct type *proc = function_type_returning (builtin_type (arch)->void_type);
  struct type *point = TYPE_TARGET_TYPE (ptr);
  struct type *empty = record ("Empty", {});

  static const struct
  {
    int which;
    const char *name;
    int show;
    const char *expected;
  } cases[] = {
    { 0, "", 1, "array [1..10] of int" },
    { 0, "a", 1, "a : array [1..10] of int" },
    { 1, "p", 1, "p : ^TPoint = record \n    x : int;\n    y : int;\nend" },
    /* A record known by its tag alone is abbreviated after its tag.  */
    { 1, "", -1, "^TPoint = record " },
    { 2, "", 1, "set of 1..10" },
    { 3, "", 1, "function  (int, char) : int" },
    { 4, "", 1, "procedure " },
    { 5, "", 0, "TPoint = record " },
    { 6, "", 1, "Empty = record \n    <no data fields>\nend" },
  };
  struct type *types[] = { arr, ptr, set, func, proc, point, empty };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 pascal_declaration_print (types[c.which], c.name, s, c.show,
					   0, nullptr);
	       }),
	       c.expected)
      << c.which;
}

TEST_F (LangsPrintTest, PascalSets)
{
  language_select (language_pascal);
  struct type *range = range_type_new (nullptr, int_type (), 0, 15);
  struct type *set = set_type_create (nullptr, range);
  static const struct
  {
    unsigned int bits;
    const char *expected;
  } cases[] = {
    { 0, "[]" },
    { (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 7),
      "[1, 3..5, 7]" },
    { 1u << 4, "[4]" },
    { (1u << 1) | (1u << 2), "[1..2]" },
  };
  for (const auto &c : cases)
    {
      struct value *v = value_new (set);
      kez_byte *contents = value_contents_raw_ptr (v);
      memset (contents, 0, TYPE_LENGTH (set));
      for (int i = 0; i < 16; i++)
	if (c.bits & (1u << i))
	  contents[i / 8] |= 1 << (i % 8);
      EXPECT_EQ (print_value (v), c.expected) << c.bits;
    }
}

TEST_F (LangsPrintTest, Modula2CharactersAndStrings)
{
  language_select (language_m2);
  struct value_print_options opts;
  print_options_user (&opts);
  static const struct
  {
    const char *bytes;
    int length;
    const char *expected;
  } cases[] = {
    { "ab\n", 3, "\"ab\\n\"" },
    { "xxxxxxxxxxxxy", 13, "'x' <repeats 12 times>, \"y\"" },
    { "", 0, "\"\"" },
    { "a\"b\\", 4, "\"a\\\"b\\\\\"" },
    { "\177", 1, "\"\\177\"" },
    { "\033", 1, "\"\\e\"" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 modula2_string_print (s, char_type (),
				       (const kez_byte *) c.bytes, c.length,
				       nullptr, 0, &opts);
	       }),
	       c.expected)
      << c.bytes;
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       modula2_char_print ('A', char_type (), s);
	     }),
	     "'A'");
}

TEST_F (LangsPrintTest, Modula2TypesAndOpenArrays)
{
  language_select (language_m2);
  const struct modula2_type_table *m2 = modula2_types (arch);
  struct type *arr = array_type_for_range (m2->cardinal, 1, 4);
  struct type *ptr = pointer_type_to (m2->integer);
  struct type *range = range_type_new (nullptr, m2->integer, 1, 5);
  struct type *set = set_type_create (nullptr, range);
  struct type *open
    = record ("", { { "_m2_contents", pointer_type_to (m2->cardinal) },
		    { "_m2_high", m2->cardinal } });
  TYPE_TAG_NAME (open) = nullptr;
  struct type *reversed
    = record ("", { { "_m2_high", m2->cardinal },
		    { "_m2_contents", pointer_type_to (m2->cardinal) } });
  TYPE_TAG_NAME (reversed) = nullptr;
  struct type *params[] = { m2->integer, m2->char_type };
  struct type *func
    = lookup_function_type_with_arguments (m2->integer, 2, params);
  struct type *types[] = { arr, ptr, set, open, func, reversed };
  static const struct
  {
    int which;
    int show;
    const char *expected;
  } cases[] = {
    { 0, 1, "ARRAY [1..4] OF CARDINAL" },
    { 1, 1, "POINTER TO INTEGER" },
    { 2, 1, "SET [1..5]" },
    { 3, 1, "ARRAY OF CARDINAL" },
    { 3, 0, "" },
    { 4, 1, "PROCEDURE  (INTEGER, CHAR) : INTEGER" },
    { 5, 1,
      "RECORD\n    _m2_high : CARDINAL;\n"
      "    _m2_contents : POINTER TO CARDINAL;\nEND " },
  };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 modula2_declaration_print (types[c.which], "", s, c.show, 0,
					    nullptr);
	       }),
	       c.expected)
      << c.which << " " << c.show;

  /* A set value: its members, runs as first..last.  */
  struct value *v = value_new (set);
  kez_byte *contents = value_contents_raw_ptr (v);
  memset (contents, 0, TYPE_LENGTH (set));
  for (int member : { 1, 3, 4, 5 })
    contents[(member - 1) / 8] |= 1 << ((member - 1) % 8);
  EXPECT_EQ (print_value (v), "{1, 3..5}");
}

TEST_F (LangsPrintTest, Modula2LongSets)
{
  language_select (language_m2);
  const struct modula2_type_table *m2 = modula2_types (arch);
  /* Two parts of 32 members each that adjoin: 0..31 and 32..63.  */
  struct type *low
    = set_type_create (nullptr, range_type_new (nullptr, m2->integer, 0, 31));
  struct type *high
    = set_type_create (nullptr, range_type_new (nullptr, m2->integer, 32, 63));
  struct type *lset = record ("LSet", { { "", low }, { "", high } });
  struct type *gap
    = set_type_create (nullptr, range_type_new (nullptr, m2->integer, 40, 63));
  struct type *apart = record ("Apart", { { "", low }, { "", gap } });
  struct type *named = record ("Named", { { "", low }, { "x", high } });
  static const struct
  {
    int which;
    int show;
    const char *expected;
  } cases[] = {
    { 0, 1, "LSet = SET OF [0..63]" },
    { 0, 0, "LSet" },
    /* Parts that do not adjoin, or a named part, make a record.  */
    { 1, 0, "Apart" },
    { 2, 0, "Named" },
  };
  struct type *types[] = { lset, apart, named };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 modula2_declaration_print (types[c.which], "", s, c.show, 0,
					    nullptr);
	       }),
	       c.expected)
      << c.which << " " << c.show;

  /* Runs of members go on from one part into the next.  */
  static const struct
  {
    std::vector<int> members;
    const char *expected;
  } values[] = {
    { {}, "{}" },
    { { 1, 2, 3, 31, 32, 33, 40 }, "{1..3, 31..33, 40}" },
    { { 31 }, "{31}" },
    { { 32 }, "{32}" },
    { { 0, 63 }, "{0, 63}" },
  };
  for (const auto &c : values)
    {
      struct value *v = value_new (lset);
      kez_byte *contents = value_contents_raw_ptr (v);
      memset (contents, 0, TYPE_LENGTH (lset));
      for (int m : c.members)
	{
	  int part = m / 32;
	  int bit = m % 32;
	  contents[TYPE_FIELD_BITPOS (lset, part) / 8 + bit / 8]
	    |= 1 << (bit % 8);
	}
      EXPECT_EQ (print_value (v), c.expected) << c.expected;
    }
}

TEST_F (LangsPrintTest, FortranTypesAndArrays)
{
  language_select (language_fortran);
  const struct fortran_type_table *f = fortran_types (arch);
  struct type *vec = array_type_for_range (f->integer, 1, 3);
  struct type *mat
    = array_type_for_range (array_type_for_range (f->integer, 1, 2), 1, 2);
  struct type *zero_based = array_type_for_range (f->integer, 0, 9);
  struct type *types[] = { vec, mat, zero_based, f->logical_s4 };
  static const struct
  {
    int which;
    const char *expected;
  } cases[] = {
    { 0, "integer (3)" },
    { 1, "integer (2,2)" },
    { 2, "integer (0:9)" },
    { 3, "logical*4" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (capture ([&] (struct ui_file *s) {
		 fortran_declaration_print (types[c.which], "", s, 1, 0,
					    nullptr);
	       }),
	       c.expected)
      << c.which;

  struct value *v = value_new (mat);
  int32_t elements[] = { 1, 2, 3, 4 };
  memcpy (value_contents_raw_ptr (v), elements, sizeof elements);
  EXPECT_EQ (print_value (v), "(( 1, 2) ( 3, 4) )");

  struct value *t = value_from_integer (f->logical_s4, 1);
  EXPECT_EQ (print_value (t), ".TRUE.");
  struct value *c = value_from_integer (f->character, 65);
  EXPECT_EQ (print_value (c), "65 'A'");

  /* An array of more than seven dimensions.  */
  struct type *deep = f->integer;
  for (int i = 0; i < 8; i++)
    deep = array_type_for_range (deep, 1, 1);
  kez_byte zeros[4] = { 0, 0, 0, 0 };
  struct value_print_options opts;
  print_options_user (&opts);
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       fortran_contents_print (deep, zeros, 0, 0, s, 0, nullptr,
				       &opts);
	     }),
	     "(error: Type node corrupt! F77 arrays cannot have 8 subscripts "
	     "(7 Max)");
}

TEST_F (LangsPrintTest, GoStringsByShape)
{
  language_select (language_go);
  struct type *text = pointer_type_to (char_type ());
  static const struct
  {
    const char *tag;
    bool text_first;
    int fields;
    LONGEST first;
    LONGEST second;
    const char *expected;
  } cases[] = {
    /* A string of the other compiler's shape with a bad length.  */
    { "string", true, 2, 0, -1, "0x0 <invalid length: -1>" },
    { "string", true, 2, 0, 0, "0x0 \"\"" },
    /* Structs named "string" that hold no address and count are
       printed as structs.  */
    { "string", false, 1, 5, 0, "{only = 5}" },
    { "string", false, 2, 1, 2, "{only = 1, more = 2}" },
    { "other", true, 2, 0, -1, "{only = 0x0, more = -1}" },
  };
  for (const auto &c : cases)
    {
      std::vector<std::pair<const char *, struct type *>> fields;
      fields.emplace_back ("only", c.text_first ? text : int_type ());
      if (c.fields > 1)
	fields.emplace_back ("more", int_type ());
      struct type *t = record (c.tag, fields);
      struct value *v = value_new (t);
      kez_byte *contents = value_contents_raw_ptr (v);
      memset (contents, 0, TYPE_LENGTH (t));
      signed_to_bytes (contents, TYPE_LENGTH (TYPE_FIELD_TYPE (t, 0)),
		       kezarch_byte_order (arch), c.first);
      if (c.fields > 1)
	signed_to_bytes (contents + TYPE_FIELD_BITPOS (t, 1) / 8,
			 TYPE_LENGTH (int_type ()), kezarch_byte_order (arch),
			 c.second);
      EXPECT_EQ (print_value (v), c.expected) << c.tag << " " << c.fields;
    }
}

TEST_F (LangsPrintTest, JavaSignaturesTypesAndCharacters)
{
  static const struct
  {
    const char *signature;
    const char *display;
  } signatures[] = {
    { "[[I", "int[][]" },
    { "Z", "boolean" },
    { "[Ljava/lang/String;", "java.lang.String[]" },
    { "J", "long" },
  };
  for (const auto &c : signatures)
    EXPECT_EQ (java_signature_to_display (arch, c.signature), c.display)
      << c.signature;
  EXPECT_EQ (capture ([&] (struct ui_file *) {
	       java_primitive_type_of_signature (arch, 'Q');
	     }),
	     "error: unknown signature 'Q' for primitive type");
  EXPECT_EQ (java_primitive_type_by_name (arch, "shortcut", 5),
	     java_builtin_type (arch, java_type_short));
  EXPECT_EQ (java_primitive_type_by_name (arch, "string", 6), nullptr);

  language_select (language_java);
  struct type *jint = java_builtin_type (arch, java_type_int);
  struct type *base = record ("java.lang.Number", { { "value", jint } });
  struct type *cls
    = record ("Counter", { { "count", jint }, { "classLoader", jint } });
  /* Counter extends java.lang.Number.  */
  struct type *derived = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  composite_type_append_field (derived, nullptr, base);
  composite_type_append_field (derived, "count", jint);
  composite_type_append_field (derived, "classLoader", jint);
  TYPE_TAG_NAME (derived) = "Counter";
  type_cplus_part_alloc (derived);
  TYPE_CPLUS_SPECIFIC (derived)->n_baseclasses = 1;
  TYPE_NAME (base) = "java.lang.Number";
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       java_type_print (cls, "", s, 1, 0, nullptr);
	     }),
	     "class Counter {\n    int count;\n}");
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       java_type_print (derived, "", s, 1, 0, nullptr);
	     }),
	     "class Counter  extends java.lang.Number {\n"
	     "    public int count;\n}");
  EXPECT_EQ (capture ([&] (struct ui_file *s) {
	       java_type_print (cls, "c", s, -1, 0, nullptr);
	     }),
	     "Counter c");

  /* A Java char prints as a character, a short as a number.  */
  struct value *c
    = value_from_integer (java_builtin_type (arch, java_type_char), 0x41);
  EXPECT_EQ (print_value (c), "'A'");
  struct value *sh
    = value_from_integer (java_builtin_type (arch, java_type_short), 0x41);
  EXPECT_EQ (print_value (sh), "65");
  /* A null reference.  */
  struct value *p = value_from_pointer (pointer_type_to (cls), 0);
  EXPECT_EQ (print_value (p), "null");
  EXPECT_FALSE (java_is_object_reference (pointer_type_to (cls)));
  struct type *object
    = record ("java.lang.Object", { { "vtable", pointer_type_to (jint) } });
  EXPECT_TRUE (java_is_object_reference (pointer_type_to (object)));
  EXPECT_FALSE (java_is_object_reference (object));
}

/* The message of the error that parsing TEXT in LANGUAGE raised, or ""
   when it parsed.  */
std::string
parse_error (enum language language, const std::string &text)
{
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
  for (const auto &c : cases)
    EXPECT_EQ (parse_error (c.language, c.text), c.expected)
      << language_name_by_code (c.language) << ": " << c.text;
}

} // namespace
