/* Objective-C support: method-name demangling and parsing, the location
   form of method names, the message-list operations of the parser, the
   message expressions of the C grammar in Objective-C, the language
   record, the run-time look-ups without a running program and the
   commands "info selectors", "info classes" and "print-object".  */
#include "test-arch.h"
#include "test-support.h"

#include "c-lang.h"
#include "cleanups.h"
#include "expression.h"
#include "keztypes.h"
#include "language.h"
#include "objc-lang.h"
#include "cli-out.h"
#include "interps.h"
#include "ui-out.h"
#include "pager.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

namespace
{

/* The program's run time as the tests emulate it: the classes it knows,
   and a selector for every name, remembered in the order asked.  */
struct fake_runtime
{
  // Class name to address. A name that isn't here makes fake_lookup answer 0, which stands for a
  // class the program does not have.
  std::map<std::string, CORE_ADDR> classes;
  // Addresses are derived from the size of this list, so a test that expects a fixed selector
  // address has to clear it before each message.
  std::vector<std::string> selectors_asked;
  std::vector<std::string> functions_used;
};

// The override is a plain function pointer with no data argument, so the active fixture's state
// reaches fake_lookup through this global. It is set from SetUp to TearDown and null outside them,
// and fake_lookup dereferences it unchecked.
fake_runtime *runtime;

// Installed as objc_runtime_lookup_override. It tells a class query from a selector query by the
// name of the run-time function; whatever is not objc_lookUpClass is answered as a selector.
CORE_ADDR
fake_lookup (const char *function, const char *name)
{
  runtime->functions_used.push_back (function);
  if (strcmp (function, "objc_lookUpClass") == 0)
    {
      auto it = runtime->classes.find (name);
      return it == runtime->classes.end () ? 0 : it->second;
    }
  runtime->selectors_asked.push_back (name);
  // The name is already in the list here, so the first selector gets 0x5000 + 0x10 * 1 = 0x5010
  // and the second 0x5020. Asking for the same name twice gives two different addresses.
  return 0x5000 + 0x10 * runtime->selectors_asked.size ();
}

// Starts each test in Objective-C with no run time to ask, which is the state without a program.
// Tests that need classes and selectors call emulate_runtime themselves, at the point where the
// answers should change.
class ObjcTest : public ::testing::Test
{
protected:
  // Shared by the tests of a suite and set once before the first of them; the parser states and
  // type look-ups below use it.
  static inline struct kezarch *arch;
  // GoogleTest builds a new fixture object for each test, so the class table and the list of asked
  // names start empty every time.
  fake_runtime fake;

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
    language_select (language_objc);
    // Must come before any override is installed, because fake_lookup writes through this pointer.
    runtime = &fake;
    objc_runtime_lookup_override = nullptr;
  }

  void
  TearDown () override
  {
    // The hook goes before the pointer it uses, so fake_lookup is never installed while runtime is
    // null. The hook would otherwise outlive this fixture and its tables.
    objc_runtime_lookup_override = nullptr;
    runtime = nullptr;
    // The current language is global to the process, and some tests here switch it again in their
    // bodies; later tests get C back whatever was selected.
    language_select (language_c);
  }

  // The addresses are arbitrary but distinct, so that a parsed class receiver can be recognised by
  // its value: Foo must come out as 0x2000 and NSObject as 0x1000.
  void
  emulate_runtime ()
  {
    fake.classes["Foo"] = 0x2000;
    fake.classes["NSObject"] = 0x1000;
    objc_runtime_lookup_override = fake_lookup;
  }

  /* Parse TEXT; the expression (prefix form) or null with *ERROR set.  */
  struct expression *
  parse (const std::string &text, std::string *error)
  {
    // Stays null when the parse raises, since the assignment in the body is then never reached. On
    // success the caller owns the expression and releases it with mem_free.
    struct expression *expr = nullptr;
    struct exception_record rec = test_run_caught (
      [&] () { expr = expression_parse (text.c_str ()); }, error);
    if (rec.reason != 0)
      return nullptr;
    return expr;
  }

  // Returns the message of a failed parse, or an empty string when TEXT parses. Comparing the
  // result with "" therefore asserts success, and comparing it with a message asserts that exact
  // error.
  std::string
  parse_error (const std::string &text)
  {
    std::string error;
    struct expression *expr = parse (text, &error);
    mem_free (expr);
    return expr == nullptr ? error : "";
  }
};

/* ------------------------------------------------------------------ */
/* Demangling.  */

struct demangle_case
{
  const char *mangled;
  const char *expected; /* Null: not a method name.  */
};

// The letter gives the sign: i for an instance method, c for a class method. After the class, two
// underscores mean no category and a single one introduces it: _c_Foo_Cat_x gives class Foo,
// category Cat, selector x. Within the selector, underscores after the leading ones become colons,
// so bar_baz_ reads bar:baz: while _bar_ reads _bar:. A name that ends before its selector, such
// as _i_Foo_Cat, is refused with null.
TEST_F (ObjcTest, DemanglesLinkageNames)
{
  static const demangle_case cases[] = {
    { "_i_Foo__bar_baz_", "-[Foo bar:baz:]" },
    { "_c_Foo_Cat_x", "+[Foo(Cat) x]" },
    { "_i_Foo__bar", "-[Foo bar]" },
    { "_c_Foo__x_y_", "+[Foo x:y:]" },
    /* Underscores starting the class or the selector stay.  */
    { "_i___Foo__bar", "-[__Foo bar]" },
    { "_i_Foo___bar_", "-[Foo _bar:]" },
    { "_i_Foo_Cat___x", "-[Foo(Cat) __x]" },
    /* Not method names.  */
    { "main", nullptr },
    { "_x_Foo__bar", nullptr },
    { "_iFoo__bar", nullptr },
    { "_i_", nullptr },
    { "_i_Foo", nullptr },
    { "_i_Foo_Cat", nullptr },
  };
  for (const demangle_case &c : cases)
    {
      // The result is a string the caller owns, hence the mem_free at the end of each round.
      char *got = objc_demangle_symbol (c.mangled, 0);
      if (c.expected == nullptr)
	EXPECT_EQ (got, nullptr) << c.mangled;
      else
	{
	  ASSERT_NE (got, nullptr) << c.mangled;
	  EXPECT_STREQ (got, c.expected) << c.mangled;
	}
      mem_free (got);
    }

  /* The language record demangles with it.  */
  char *got = language_demangle (language_definition (language_objc),
				 "_c_Foo_Cat_x", 0);
  ASSERT_NE (got, nullptr);
  EXPECT_STREQ (got, "+[Foo(Cat) x]");
  mem_free (got);
}

/* ------------------------------------------------------------------ */
/* Method names.  */

struct method_case
{
  const char *text;
  /* Null: no method name.  */
  const char *rest;
  // The sign of the method, or a null character when the text has none, as in "[Foo bar: baz:]".
  char type;
  const char *theclass;
  const char *category; /* Null: none.  */
  const char *selector;
};

// Blanks are accepted around the sign, before the category name and inside the selector, and are
// dropped from the results: "set: x :" comes back as "set:x:". The returned rest starts after the
// blanks that follow the name. An opening quote needs its closing quote, which is consumed with
// the name; without an opening quote, a quote further on belongs to the rest.
TEST_F (ObjcTest, ParsesMethodNames)
{
  static const method_case cases[] = {
    { "-[Foo bar:]", "", '-', "Foo", nullptr, "bar:" },
    { "+[Foo(Cat) x]", "", '+', "Foo", "Cat", "x" },
    { "[Foo bar: baz:]", "", '\0', "Foo", nullptr, "bar:baz:" },
    { "  -  [Foo_2 ( Cat) set: x :]  rest", "rest", '-', "Foo_2", "Cat",
      "set:x:" },
    { "'-[Foo bar]'  if x", "if x", '-', "Foo", nullptr, "bar" },
    { "-[Foo bar] 'x'", "'x'", '-', "Foo", nullptr, "bar" },
    /* An empty selector is still a selector.  */
    { "-[Foo ]", "", '-', "Foo", nullptr, "" },
    /* Failures.  */
    { "'-[Foo bar]", nullptr, 0, nullptr, nullptr, nullptr },
    { "-[Foo bar", nullptr, 0, nullptr, nullptr, nullptr },
    { "-Foo bar]", nullptr, 0, nullptr, nullptr, nullptr },
    { "-[Foo ba-r]", nullptr, 0, nullptr, nullptr, nullptr },
    { "-[Foo]", nullptr, 0, nullptr, nullptr, nullptr },
    { "-[Foo", nullptr, 0, nullptr, nullptr, nullptr },
    /* The character after the category ends it, even a blank.  */
    { "-[Foo(Cat ) x]", nullptr, 0, nullptr, nullptr, nullptr },
    /* A category running to the end of the text.  */
    { "-[Foo(Cat", nullptr, 0, nullptr, nullptr, nullptr },
    { "bar:", nullptr, 0, nullptr, nullptr, nullptr },
  };
  for (const method_case &c : cases)
    {
      std::string text = c.text;
      // parse_method takes a non-const pointer, so it gets a writable copy and not the literal.
      // The copy stays in scope until the outputs have been compared, and the outputs are not
      // freed here.
      std::vector<char> buf (text.begin (), text.end ());
      buf.push_back ('\0');
      // A value that no case expects, so a parser that forgot to store the type would be noticed,
      // also in the case that expects a null character.
      char type = 'X';
      char *theclass = nullptr, *category = nullptr, *selector = nullptr;
      char *rest
	= parse_method (buf.data (), &type, &theclass, &category, &selector);
      if (c.rest == nullptr)
	{
	  EXPECT_EQ (rest, nullptr) << c.text;
	  // After a failure only the null return is checked; callers can't rely on what the outputs
	  // hold then.
	  continue;
	}
      ASSERT_NE (rest, nullptr) << c.text;
      EXPECT_STREQ (rest, c.rest) << c.text;
      EXPECT_EQ (type, c.type) << c.text;
      EXPECT_STREQ (theclass, c.theclass) << c.text;
      if (c.category == nullptr)
	EXPECT_EQ (category, nullptr) << c.text;
      else
	EXPECT_STREQ (category, c.category) << c.text;
      EXPECT_STREQ (selector, c.selector) << c.text;
    }
}

// Each call leaves out one output. The expected texts quote the asserted expressions, so renaming
// a parameter of parse_method changes them too.
TEST_F (ObjcTest, MethodParserRequiresEveryOutput)
{
  char text[] = "-[Foo bar]";
  char type;
  char *c, *cat, *sel;
  EXPECT_DEATH_REPORTED (parse_method (text, nullptr, &c, &cat, &sel),
			 "parse_method: Assertion `type != NULL' failed");
  EXPECT_DEATH_REPORTED (parse_method (text, &type, &c, &cat, nullptr),
			 "parse_method: Assertion `selector != NULL' failed");
}

/* Location texts: without minimal symbols nothing is found, but the end
   of the method name is still reported.  */
TEST_F (ObjcTest, MethodSymbolsOfLocationTexts)
{
  struct location_case
  {
    const char *text;
    // Offset of the first character after the name and the blanks behind it. For "'-[Foo bar]' if
    // x" the quoted name takes 12 characters and the blank one more, which gives 13, the start of
    // "if".
    int end; /* -1: not a method name.  */
  };
  static const location_case cases[] = {
    { "-[Foo bar:]", 11 },
    { "'-[Foo bar]' if x", 13 },
    { "+[Foo(Cat) x] thread 1", 14 },
    { "bar:baz:", 8 },
    { "  bar: baz:  ", 13 },
    { "'bar:' if 1", 7 },
    { "'bar:'", 6 },
    { "foo.c:12", -1 },
    { "*0x1000", -1 },
    { "-[Foo bar", -1 },
  };
  for (const location_case &c : cases)
    {
      std::vector<const char *> names;
      // The result is compared as a pointer into c.text, so the function has to return a position
      // in the caller's own text and not in a copy. An empty list with a non-null end means a
      // valid method name that matched nothing.
      const char *end = objc_find_method_symbols (c.text, &names);
      if (c.end < 0)
	EXPECT_EQ (end, nullptr) << c.text;
      else
	EXPECT_EQ (end, c.text + c.end) << c.text;
      EXPECT_TRUE (names.empty ()) << c.text;
    }
}

/* ------------------------------------------------------------------ */
/* The message-list operations.  */

struct part
{
  const char *name; /* Null: none.  */
  // With 1 the part adds a colon to the selector and counts one argument. With 0 a named part is a
  // selector without arguments, and a nameless part is one more variable argument.
  int colon;
};

// Drives the calls in the order a message needs: begin, one add per part, end. The parts "format:"
// and two nameless ones without a colon give the selector "format:" with 1 + 1 + 1 = 3 arguments.
TEST_F (ObjcTest, MessageListsBuildSelectorsAndCounts)
{
  struct list_case
  {
    std::vector<part> parts;
    const char *selector;
    int count;
  };
  const list_case cases[] = {
    { { { "length", 0 } }, "length", 0 },
    { { { "setX", 1 } }, "setX:", 1 },
    { { { "setX", 1 }, { "y", 1 } }, "setX:y:", 2 },
    { { { nullptr, 1 }, { nullptr, 1 } }, "::", 2 },
    { { { "at", 1 }, { nullptr, 1 } }, "at::", 2 },
    /* Variable arguments count without adding text.  */
    { { { "format", 1 }, { nullptr, 0 }, { nullptr, 0 } }, "format:", 3 },
  };
  emulate_runtime ();
  for (const list_case &c : cases)
    {
      // Makes the selector of this case the first one asked, so its address is 0x5010 in every
      // round.
      fake.selectors_asked.clear ();
      struct parser_state ps;
      parser_state_init (&ps, 10, current_language, arch);
      // Marks the cleanup chain, so that anything the message calls push is run by cleanup_run_to
      // below and does not pile up from case to case.
      struct cleanup *mark = cleanup_push (cleanup_null, nullptr);
      objc_message_begin ();
      for (const part &p : c.parts)
	{
	  // Filled in only for a named part; otherwise a null pointer is passed and the token is never
	  // read.
	  struct stoken tok;
	  if (p.name != nullptr)
	    {
	      tok.ptr = p.name;
	      tok.length = (int) strlen (p.name);
	    }
	  objc_message_add_part (p.name != nullptr ? &tok : nullptr, p.colon);
	}
      EXPECT_EQ (objc_message_end (&ps), c.count);
      cleanup_run_to (mark);

      // The selector is looked up once, when the message ends and its full name is known, and not
      // once per part.
      ASSERT_EQ (fake.selectors_asked.size (), 1u);
      EXPECT_EQ (fake.selectors_asked[0], c.selector);
      /* The selector, then the count.  */
      ASSERT_EQ (ps.expout_ptr, 2u);
      EXPECT_EQ (ps.expout->elts[0].longconst, 0x5010);
      EXPECT_EQ (ps.expout->elts[1].longconst, c.count);
      // No finished expression takes over the element array in this test, so it has to be released
      // here.
      mem_free (ps.expout);
    }
}

// Runs an inner message between two parts of an outer one, as happens when an argument is itself a
// message. The inner end must close only the inner list: it reports 0 arguments, and the outer
// list still holds "foo:" and goes on to "foo:baz:" with 2.
TEST_F (ObjcTest, NestedMessageListsKeepTheirOwnState)
{
  emulate_runtime ();
  struct parser_state ps;
  parser_state_init (&ps, 10, current_language, arch);
  struct cleanup *mark = cleanup_push (cleanup_null, nullptr);
  struct stoken foo = { "foo", 3 }, bar = { "bar", 3 }, baz = { "baz", 3 };

  objc_message_begin ();
  objc_message_add_part (&foo, 1);
  objc_message_begin ();
  objc_message_add_part (&bar, 0);
  EXPECT_EQ (objc_message_end (&ps), 0);
  objc_message_add_part (&baz, 1);
  EXPECT_EQ (objc_message_end (&ps), 2);
  cleanup_run_to (mark);

  // The order of the look-ups follows the order of the ends, so the inner selector comes first.
  EXPECT_EQ (fake.selectors_asked,
	     (std::vector<std::string>{ "bar", "foo:baz:" }));
  mem_free (ps.expout);
}

// The run time is not emulated, so the look-up at the end of the message finds nothing and raises.
// No element may have been written by then, which the check of expout_ptr confirms.
TEST_F (ObjcTest, UnknownSelectorIsAnError)
{
  struct parser_state ps;
  parser_state_init (&ps, 10, current_language, arch);
  std::string msg;
  struct stoken foo = { "foo", 3 }, bar = { "bar", 3 };
  struct exception_record rec = test_run_caught (
    [&] () {
      objc_message_begin ();
      objc_message_add_part (&foo, 1);
      objc_message_add_part (&bar, 1);
      objc_message_end (&ps);
    },
    &msg);
  EXPECT_NE (rec.reason, 0);
  EXPECT_EQ (msg, "Can't find selector \"foo:bar:\"");
  EXPECT_EQ (ps.expout_ptr, 0u);
  mem_free (ps.expout);
}

/* ------------------------------------------------------------------ */
/* Message expressions.  */

TEST_F (ObjcTest, MessageExpressionsParseIntoElements)
{
  emulate_runtime ();

  struct message_case
  {
    const char *text;
    const char *selector;
    int nargs;
    /* The opcode of the receiver's group.  */
    enum exp_opcode receiver;
    /* For a class receiver, its address.  */
    CORE_ADDR class_address;
  };
  // Commas add arguments without adding to the selector, while an operator expression counts as
  // one argument: "at: 1 + 2 * 3" has 1. In "[$a[1] count]" the inner brackets are a subscript and
  // the outer ones a message.
  static const message_case cases[] = {
    { "[$obj length]", "length", 0, OP_INTERNALVAR, 0 },
    { "[$obj setX: 1 y: 2]", "setX:y:", 2, OP_INTERNALVAR, 0 },
    { "[$obj : 1 : 2]", "::", 2, OP_INTERNALVAR, 0 },
    { "[$obj format: 1, 2, 3]", "format:", 3, OP_INTERNALVAR, 0 },
    { "[$obj at: 1 + 2 * 3]", "at:", 1, OP_INTERNALVAR, 0 },
    { "[Foo new]", "new", 0, OP_LONG, 0x2000 },
    { "[NSObject alloc]", "alloc", 0, OP_LONG, 0x1000 },
    { "[$a[1] count]", "count", 0, BINOP_SUBSCRIPT, 0 },
  };
  for (const message_case &c : cases)
    {
      fake.selectors_asked.clear ();
      std::string error;
      struct expression *expr = parse (c.text, &error);
      ASSERT_NE (expr, nullptr) << c.text << ": " << error;
      // Stops the test before the fixed indexes 0 to 4 are read from an expression that is too
      // short.
      ASSERT_GE (expr->nelts, 5) << c.text;
      // In prefix form a message opens with a group of four elements: the opcode, the selector's
      // address, the argument count and the opcode again. The receiver follows at index 4.
      EXPECT_EQ (expr->elts[0].opcode, OP_OBJC_MSGCALL) << c.text;
      EXPECT_EQ (expr->elts[1].longconst, 0x5010) << c.text;
      EXPECT_EQ (expr->elts[2].longconst, c.nargs) << c.text;
      EXPECT_EQ (expr->elts[3].opcode, OP_OBJC_MSGCALL) << c.text;
      EXPECT_EQ (expr->elts[4].opcode, c.receiver) << c.text;
      // A class receiver is parsed into a constant holding the address the run time gave: opcode
      // at 4, type at 5, value at 6.
      if (c.receiver == OP_LONG)
	{
	  EXPECT_EQ (expr->elts[5].type, builtin_type (arch)->long_type);
	  EXPECT_EQ ((CORE_ADDR) expr->elts[6].longconst, c.class_address)
	    << c.text;
	}
      ASSERT_EQ (fake.selectors_asked.size (), 1u) << c.text;
      EXPECT_EQ (fake.selectors_asked[0], c.selector) << c.text;

      mem_free (expr);
    }
}

// The groups lie one after the other: the outer message at 0 to 3, its receiver "[Foo alloc]" at 4
// to 7, and the constant for Foo from 8, with its value at 10. The counts at 2 and 6 are 1 for
// initWith: and 0 for alloc.
TEST_F (ObjcTest, NestedMessagesAndArguments)
{
  emulate_runtime ();
  std::string error;
  struct expression *expr
    = parse ("[[Foo alloc] initWith: [$x count]]", &error);
  ASSERT_NE (expr, nullptr) << error;
  /* Inner messages end first.  */
  EXPECT_EQ (fake.selectors_asked,
	     (std::vector<std::string>{ "alloc", "count", "initWith:" }));
  EXPECT_EQ (expr->elts[0].opcode, OP_OBJC_MSGCALL);
  EXPECT_EQ (expr->elts[2].longconst, 1);
  /* The receiver is itself a message to the class Foo.  */
  EXPECT_EQ (expr->elts[4].opcode, OP_OBJC_MSGCALL);
  EXPECT_EQ (expr->elts[6].longconst, 0);
  EXPECT_EQ (expr->elts[8].opcode, OP_LONG);
  EXPECT_EQ (expr->elts[10].longconst, 0x2000);
  mem_free (expr);
}

TEST_F (ObjcTest, MessageExpressionErrors)
{
  /* No program: no class and no selector can be found.  */
  EXPECT_EQ (parse_error ("[$obj length]"), "Can't find selector \"length\"");
  // The message names the whole selector, because the parts are joined before the look-up and not
  // looked up one at a time.
  EXPECT_EQ (parse_error ("[$obj setX: 1 y: 2]"),
	     "Can't find selector \"setX:y:\"");
  EXPECT_EQ (parse_error ("[char foo]"), "char is not an ObjC Class");
  // With no run time to ask, Foo is not recognised as a class and is looked up as an ordinary
  // symbol, which fails before any selector is asked for.
  EXPECT_EQ (parse_error ("[Foo new]"),
	     "No symbol table is loaded.  Use the \"file\" command.");

  // From here on Foo and NSObject are classes and every selector is found, so the errors that
  // remain come from the receiver or the syntax.
  emulate_runtime ();
  EXPECT_EQ (parse_error ("[float alloc]"), "float is not an ObjC Class");
  /* A name the run time does not know stays a plain name.  */
  EXPECT_EQ (parse_error ("[Bar new]"),
	     "No symbol table is loaded.  Use the \"file\" command.");
  EXPECT_EQ (parse_error ("[$obj]"),
	     "A syntax error in expression, near `]'.");
  EXPECT_EQ (parse_error ("[$obj foo bar]"),
	     "A syntax error in expression, near `bar]'.");
  /* A class name alone is no expression.  */
  EXPECT_EQ (parse_error ("Foo"), "A syntax error in expression, near `Foo'.");

  /* An error inside a message leaves no state behind for the next
     parse.  */
  EXPECT_NE (parse_error ("[$obj at: [$x + ] ]"), "");
  // Forgets the names asked so far; the comparison below then shows that this parse asked for
  // "a:b:" alone, with no "at:" left over from the broken message.
  fake.selectors_asked.clear ();
  EXPECT_EQ (parse_error ("[$obj a: 1 b: 2]"), "");
  EXPECT_EQ (fake.selectors_asked, (std::vector<std::string>{ "a:b:" }));
}

TEST_F (ObjcTest, BracketsAreMessagesOnlyInObjectiveC)
{
  emulate_runtime ();
  /* Subscripts still work in Objective-C.  */
  EXPECT_EQ (parse_error ("$a[1]"), "");
  // Here the brackets belong to an array type inside sizeof, a third use that the message rules
  // must leave alone.
  EXPECT_EQ (parse_error ("sizeof (int [3])"), "");

  // The emulated run time stays installed, so the results below depend on the language alone and
  // not on a missing class table.
  language_select (language_c);
  EXPECT_EQ (parse_error ("[$obj length]"),
	     "A syntax error in expression, near `[$obj length]'.");
  // The list was not cleared in this test, so neither the subscripts above nor the rejected C text
  // led to a selector look-up.
  EXPECT_TRUE (fake.selectors_asked.empty ());
  /* The names of the program's classes are plain names in C.  */
  EXPECT_EQ (parse_error ("Foo"),
	     "No symbol table is loaded.  Use the \"file\" command.");
}

/* Conversion operators keep their declarators after the grammar took in
   the message rules.  */
TEST_F (ObjcTest, ConversionOperatorDeclaratorsStillParse)
{
  language_select (language_cplus);
  static const char *const texts[] = {
    "operator int*",	    "operator int**",	 "operator int&",
    "operator int*&",	    "operator int**&",	 "operator int&&",
    "operator const char*", "operator unsigned", "operator unsigned int",
  };
  for (const char *text : texts)
    {
      std::string error = parse_error (text);
      // Other errors are allowed, since these operators need not exist without a program. Only a
      // syntax error would show that the grammar no longer takes the declarator.
      EXPECT_EQ (error.find ("syntax error"), std::string::npos)
	<< text << ": " << error;
    }
}

/* ------------------------------------------------------------------ */
/* The language record and the evaluator's Objective-C leaves.  */

TEST_F (ObjcTest, LanguageRecord)
{
  const struct language_descriptor *lang = language_definition (language_objc);
  ASSERT_NE (lang, nullptr);
  EXPECT_STREQ (lang->name, "objective-c");
  EXPECT_STREQ (lang->natural_name, "Objective-C");
  EXPECT_STREQ (lang->name_of_this, "self");
  EXPECT_EQ (lang->parser, c_parse);
  EXPECT_EQ (lang->skip_trampoline, objc_skip_dispatch);
  EXPECT_EQ (language_code_by_name ("objective-c"), language_objc);

  /* The C operators, without unary plus.  */
  bool has_plus = false, has_neg = false;
  // The operator table has no length; an entry with a null text ends it.
  for (const struct op_print *op = lang->operator_print_table;
       op->text != nullptr; op++)
    {
      has_plus |= op->opcode == UNOP_PLUS;
      has_neg |= op->opcode == UNOP_NEG;
    }
  EXPECT_FALSE (has_plus);
  EXPECT_TRUE (has_neg);

  // Setting the language by name succeeds without output. TearDown selects C again afterwards.
  EXPECT_EQ (test_command_output ("set language objective-c"), "");
  EXPECT_EQ (test_command_output ("show language"),
	     "The current source language is \"objective-c\".\n");
}

// Without a program each of these look-ups answers zero or null and raises no error, so callers
// have to test the result. objc_struct_type_named does raise when its last argument is 0.
TEST_F (ObjcTest, RunTimeWithoutAProgram)
{
  EXPECT_EQ (objc_class_address_in_inferior (arch, "NSObject"), 0u);
  EXPECT_EQ (objc_selector_in_inferior (arch, "alloc"), 0u);
  EXPECT_EQ (objc_selector_lookup (arch, "alloc"), 0u);
  // The length 4 counts the three letters and the terminating null.
  EXPECT_EQ (objc_make_nsstring (arch, "abc", 4), nullptr);
  EXPECT_EQ (objc_nsstring_value (arch, "abc", 4), nullptr);

  // Starts at a non-zero value to show that the call clears it even though it returns 0 for "no
  // target".
  CORE_ADDR new_pc = 1;
  EXPECT_EQ (objc_dispatch_target (0x1000, &new_pc), 0);
  EXPECT_EQ (new_pc, 0u);

  EXPECT_EQ (objc_struct_type_named ("NSString", nullptr, 1), nullptr);
  std::string msg;
  test_run_caught ([&] () { objc_struct_type_named ("NSString", nullptr, 0); },
		   &msg);
  EXPECT_EQ (msg, "No struct type named NSString.");

  /* A string object needs the program.  */
  EXPECT_EQ (test_command_output ("print @\"abc\""),
	     "error: evaluation of this expression requires the target "
	     "program to be active");
  // Unlike a message expression, which refuses an unknown selector, @selector evaluates to a zero
  // address.
  std::string out = test_command_output ("print @selector (alloc)");
  EXPECT_NE (out.find ("0x0"), std::string::npos) << out;
}

/* ------------------------------------------------------------------ */
/* Commands.  */

struct command_case
{
  const char *line;
  const char *expected;
};

TEST_F (ObjcTest, CommandsWithoutSymbols)
{
  // The two lengths lie on either side of the limit: 2044 characters are accepted and 2045 are
  // refused.
  std::string long_regexp (2045, 'a');
  std::string longest_regexp (2044, 'a');
  // A missing REGEXP is reported as "*", also after a lone sign. Blanks between the sign and the
  // REGEXP are skipped, so "+  init" looks for "init".
  const command_case cases[] = {
    { "info selectors", "No selectors matching \"*\"\n" },
    { "info selectors -", "No selectors matching \"*\"\n" },
    { "info selectors +  init", "No selectors matching \"init\"\n" },
    { "info selectors init$", "No selectors matching \"init$\"\n" },
    { "info classes", "No classes matching \"*\"\n" },
    { "info classes Foo$", "No classes matching \"Foo$\"\n" },
    { "print-object",
      "error: The 'print-object' command requires an argument (an "
      "Objective-C object)" },
    { "po", "error: The 'print-object' command requires an argument (an "
	    "Objective-C object)" },
  };
  for (const command_case &c : cases)
    EXPECT_EQ (test_command_output (c.line), c.expected) << c.line;

  EXPECT_EQ (test_command_output ("info classes " + long_regexp),
	     "error: Regexp is too long: " + long_regexp);
  EXPECT_EQ (test_command_output ("info selectors - " + long_regexp),
	     "error: Regexp is too long: " + long_regexp);
  EXPECT_EQ (test_command_output ("info classes " + longest_regexp),
	     "No classes matching \"" + longest_regexp + "\"\n");

  // The reason in the parentheses comes from the regular expression library and may differ between
  // systems, so only the start of the message and its last five characters, which repeat the
  // pattern, are compared.
  for (const char *line : { "info classes \\(", "info selectors - \\(" })
    {
      std::string out = test_command_output (line);
      EXPECT_EQ (out.rfind ("error: Invalid regexp (", 0), 0u) << out;
      EXPECT_EQ (out.substr (out.size () - 5), "): \\(") << out;
    }
}

TEST_F (ObjcTest, PrintObjectReadsTheObjectFirst)
{
  /* The object's first byte must be readable before anything is called
     in the program.  */
  std::string out = test_command_output ("print-object 16");
  EXPECT_EQ (out.rfind ("error: ", 0), 0u) << out;
  // 16 is reported in hexadecimal, so the error must name the address the command was given.
  EXPECT_NE (out.find ("0x10"), std::string::npos) << out;
}

TEST_F (ObjcTest, CommandRegistration)
{
  struct registration
  {
    const char *path;
    struct cmd_list_element **list;
    int command_class;
    const char *doc;
  };
  const registration cases[] = {
    { "selectors", &info_commands, COMMAND_STATUS,
      "All Objective-C selectors, or those matching REGEXP." },
    { "classes", &info_commands, COMMAND_STATUS,
      "All Objective-C classes, or those matching REGEXP." },
    { "print-object", &top_commands, COMMAND_DATA,
      "Ask an Objective-C object to print itself." },
  };
  for (const registration &r : cases)
    {
      // The look-up takes the address of the pointer it reads from, so it works on a copy and
      // r.path stays intact for the checks and messages.
      const char *cursor = r.path;
      struct cmd_list_element *c
	= find_cmd_in_list (&cursor, *r.list, nullptr, 1);
      ASSERT_NE (c, nullptr) << r.path;
      // An ambiguous name is reported by a special non-null pointer, which must be ruled out
      // before the fields are read.
      ASSERT_NE (c, CMD_LIST_AMBIGUOUS) << r.path;
      EXPECT_STREQ (c->name, r.path);
      EXPECT_EQ (c->command_class, r.command_class) << r.path;
      EXPECT_STREQ (c->doc, r.doc) << r.path;
    }

  /* "po" is an unlisted abbreviation of "print-object".  */
  struct cmd_list_element *po = top_commands;
  // Compares full names, so a longer command that merely starts with "po" is not taken for the
  // abbreviation.
  while (po != nullptr && strcmp (po->name, "po") != 0)
    po = po->next;
  ASSERT_NE (po, nullptr);
  EXPECT_EQ (po->abbreviation, 1u);
  ASSERT_NE (po->alias_target, nullptr);
  EXPECT_STREQ (po->alias_target->name, "print-object");
}

/* ------------------------------------------------------------------ */
/* Method symbols of a program, as the minimal symbols would give them.  */

struct fake_symbol
{
  const char *natural_name;
  const char *print_name; /* Null: the natural name.  */
};

// The table that fake_symbols_walk reads, borrowed and not owned; it is null outside the tests of
// ObjcSymbolsTest.
const std::vector<fake_symbol> *fake_symbols;

// Installed as objc_method_symbols_override. It passes on every entry in table order, including
// repeated ones and names that are no methods, so that filtering, sorting and dropping duplicates
// are left to the code under test.
void
fake_symbols_walk (objc_method_symbol_ftype *callback, void *data)
{
  for (const fake_symbol &sym : *fake_symbols)
    callback (sym.natural_name,
	      sym.print_name != nullptr ? sym.print_name : sym.natural_name,
	      data);
}

// "main" and the plain symbol "bar:" must never be reported: a selector given alone matches
// methods, not a symbol that happens to have the same spelling.
const std::vector<fake_symbol> program_methods = {
  { "main", nullptr },
  { "-[Foo bar]", nullptr },
  { "-[Foo bar:]", nullptr },
  { "-[Foo(Cat) bar:]", nullptr },
  { "+[Foo bar:]", nullptr },
  { "-[FooBar bar:]", nullptr },
  { "+[FooBar make]", nullptr },
  { "-[Baz init]", nullptr },
  /* The same method met in a second object file.  */
  { "-[Baz init]", nullptr },
  { "-[Baz(Extras) initWith:]", nullptr },
  { "bar:", nullptr },
};

// Adds a table of method symbols to the base fixture. The run time is not emulated here, as
// locations and listings work from the symbols alone.
class ObjcSymbolsTest : public ObjcTest
{
protected:
  void
  SetUp () override
  {
    ObjcTest::SetUp ();
    use (program_methods);
  }

  void
  TearDown () override
  {
    // The walker goes before the table it reads, and the base state is taken down last, in the
    // reverse order of SetUp.
    objc_method_symbols_override = nullptr;
    fake_symbols = nullptr;
    ObjcTest::TearDown ();
  }

  // Switches to another table within a test. Only the address is kept, so SYMBOLS must live until
  // the next call or TearDown; a temporary would leave it dangling.
  void
  use (const std::vector<fake_symbol> &symbols)
  {
    fake_symbols = &symbols;
    objc_method_symbols_override = fake_symbols_walk;
  }
};

TEST_F (ObjcSymbolsTest, LocationsFindMatchingMethods)
{
  struct location_case
  {
    const char *text;
    std::vector<std::string> names;
  };
  // Without a sign both kinds of method match, and without a category every category does; a part
  // that is given must match exactly. The expected names are in character order, which puts "+"
  // before "-" and "-[Foo bar:]" before "-[Foo(Cat) bar:]".
  const location_case cases[] = {
    /* Instance methods of Foo with that selector, in every category.  */
    { "-[Foo bar:]", { "-[Foo bar:]", "-[Foo(Cat) bar:]" } },
    { "[Foo bar:]", { "+[Foo bar:]", "-[Foo bar:]", "-[Foo(Cat) bar:]" } },
    { "-[Foo(Cat) bar:]", { "-[Foo(Cat) bar:]" } },
    { "+[Foo(Cat) bar:]", {} },
    { "-[Foo bar]", { "-[Foo bar]" } },
    { "+[FooBar make]", { "+[FooBar make]" } },
    /* A selector alone: the methods of every class.  */
    { "bar:",
      { "+[Foo bar:]", "-[Foo bar:]", "-[Foo(Cat) bar:]", "-[FooBar bar:]" } },
    /* Duplicates are dropped.  */
    { "init", { "-[Baz init]" } },
    { "'initWith:'", { "-[Baz(Extras) initWith:]" } },
    { "nothing:", {} },
  };
  for (const location_case &c : cases)
    {
      std::vector<const char *> found;
      const char *end = objc_find_method_symbols (c.text, &found);
      // The end is set even for the cases that find no method, because the text was still
      // recognised as a method name.
      ASSERT_NE (end, nullptr) << c.text;
      EXPECT_EQ (*end, '\0') << c.text;
      // Turned into strings so that the comparison is by content; the elements found are pointers,
      // which would be compared by address.
      std::vector<std::string> names (found.begin (), found.end ());
      EXPECT_EQ (names, c.names) << c.text;
    }
}

TEST_F (ObjcSymbolsTest, ListingsOfSelectorsAndClasses)
{
  // The REGEXP matches anywhere in the name unless anchored: "init" also lists initWith:, while
  // "init$" does not. A sign limits the listing to one kind, so "+init" finds nothing, as the
  // class methods have only bar: and make. A selector shared by several classes is listed once.
  const command_case cases[] = {
    { "info selectors", "Selectors matching \"*\":\n\n"
			"bar\nbar:\ninit\ninitWith:\nmake\n" },
    { "info selectors -",
      "Selectors matching \"*\":\n\nbar\nbar:\ninit\ninitWith:\n" },
    { "info selectors +", "Selectors matching \"*\":\n\nbar:\nmake\n" },
    { "info selectors - init", "Selectors matching \"init\":\n\n"
			       "init\ninitWith:\n" },
    { "info selectors init$", "Selectors matching \"init$\":\n\ninit\n" },
    { "info selectors +init", "No selectors matching \"init\"\n" },
    { "info classes", "Classes matching \"*\":\n\n"
		      "Baz\nBaz(Extras)\nFoo\nFoo(Cat)\nFooBar\n" },
    /* Exactly the class Foo, not FooBar nor a category of Foo.  */
    { "info classes Foo$", "Classes matching \"Foo$\":\n\nFoo\n" },
    { "info classes Foo", "Classes matching \"Foo\":\n\n"
			  "Foo\nFoo(Cat)\nFooBar\n" },
    { "info classes Nothing", "No classes matching \"Nothing\"\n" },
  };
  for (const command_case &c : cases)
    EXPECT_EQ (test_command_output (c.line), c.expected) << c.line;
}

/* Columns are counted only under a top-level interpreter.  */
struct ui_out *
listing_test_ui_out (struct interp *)
{
  // Created on the first request and then kept, so every call gives the interpreter the same
  // output object.
  static struct ui_out *uiout;
  if (uiout == nullptr)
    uiout = cli_out_new (membuf_stream_new ());
  return uiout;
}

void
listing_test_loop (void *)
{
}

// The entries are matched by position, so they must follow the member order of interp_proc_table.
// Only the output object and the empty command loop are supplied.
const struct interp_proc_table listing_test_procs = {
  nullptr, nullptr,	      nullptr, nullptr, listing_test_ui_out,
  nullptr, listing_test_loop,
};

TEST_F (ObjcSymbolsTest, ListingsPadTheirColumns)
{
  // The interpreter registered here stays for the rest of the process, so an existing one is
  // reused and a repeated run does not add a second.
  if (interp_top_level () == nullptr)
    {
      // Kept aside and put back, so that setting the interpreter does not leave a different output
      // object current for the code that follows.
      struct ui_out *saved = current_uiout;
      struct interp *interp
	= interp_new ("objc-listing-test", &listing_test_procs);
      interp_add (interp);
      interp_set (interp, 1);
      current_uiout = saved;
    }

  /* With a screen width the names fill columns one wider than the
     longest.  */
  unsigned int saved_width = page_width;
  unsigned int saved_height = page_height;
  int saved_batch = batch_mode;
  // These globals are shared with the other tests, hence the saved copies. An unlimited height
  // keeps the pager from stopping within the listing.
  batch_mode = 0;
  page_height = UINT_MAX;
  page_width = 40;
  // The wrap buffer depends on page_width, so it is resized after each change of the width, here
  // and when the old value is restored.
  wrap_buffer_resize ();
  pager_reset ();
  auto listing = [] (const char *line) {
    std::string copy = line;
    std::string msg;
    // Discards output left from before, so that the string returned holds only what this command
    // prints.
    test_stdout_take ();
    test_run_caught ([&] () { run_command_line (&copy[0], 0); }, &msg);
    return msg.empty () ? test_stdout_take () : "error: " + msg;
  };
  // The longest selector, "initWith:", has 9 characters, so columns are 10 wide and three names
  // fit on a row of 40. The last name of a row is not padded. For the classes below, "Foo(Cat)"
  // with 8 characters gives columns of 9.
  EXPECT_EQ (listing ("info selectors"),
	     "Selectors matching \"*\":\n\n"
	     "bar       bar:      init\ninitWith: make\n");
  EXPECT_EQ (listing ("info classes Foo"), "Classes matching \"Foo\":\n\n"
					   "Foo      Foo(Cat) FooBar\n");
  page_width = saved_width;
  page_height = saved_height;
  batch_mode = saved_batch;
  wrap_buffer_resize ();
}

TEST_F (ObjcSymbolsTest, MethodNamesWithoutSelectors)
{
  // Static because use keeps only the address; the same holds for the two tables further down.
  static const std::vector<fake_symbol> odd = {
    { "-[Broken]", nullptr },
    { "-[Foo bar]", nullptr },
  };
  use (odd);
  /* The name without a blank is passed over.  */
  EXPECT_EQ (test_command_output ("info selectors"),
	     "Selectors matching \"*\":\n\nbar\n");
  /* Without a REGEXP the class must still be followed by a blank.  */
  EXPECT_EQ (test_command_output ("info classes"),
	     "Classes matching \"*\":\n\nFoo\n");
  static const std::vector<fake_symbol> unclosed = {
    { "-[Foo bar", nullptr },
    { "-[Foo baz]", nullptr },
  };
  use (unclosed);
  /* Nor can a selector without its closing bracket match.  */
  EXPECT_EQ (test_command_output ("info selectors"),
	     "Selectors matching \"*\":\n\nbaz\n");

  /* Printed by linkage name, the names have no blank to sort by.  */
  static const std::vector<fake_symbol> linkage = {
    { "-[Foo bar]", "_i_Foo__bar" },
    { "-[Foo baz]", "_i_Foo__baz" },
  };
  // Matching still goes by the natural name, but sorting uses the printed one. Two entries are
  // needed for the sort to have a pair to compare, which is where the internal error is raised.
  use (linkage);
  EXPECT_EQ (test_command_output ("info selectors"),
	     "error: internal: compare_selectors(2)");
}

} // namespace
