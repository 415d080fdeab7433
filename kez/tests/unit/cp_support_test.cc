/* C++ names: the demangled-name parser, printing trees back, canonical
   names (with typedef substitution against symbols built through the
   symbol-table builder), and taking qualified names apart.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-symtab.h"
#include "cp-support.h"
#include "language.h"
#include "utils.h"
#include "complaints.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace
{

/* Parse TEXT and print it back; "<fail: MESSAGE>" when the parse fails,
   "<none>" when printing gives nothing.  */
std::string
round_trip (const char *text)
{
  // Starts as null so that the failure text below can tell a parser that gave no message from one
  // that did; std::string must not be built from a null pointer.
  const char *err = nullptr;
  struct demangle_parse_result *r = parse_demangled_name (text, &err);
  // A failed parse gives no result, so there is nothing to release on this path and the message is
  // wrapped in the marker the case tables compare with.
  if (r == nullptr)
    return std::string ("<fail: ") + (err != nullptr ? err : "") + ">";
  char *s = demangle_tree_to_string (r->tree, 10);
  // Copies the text before the C buffer and the tree are released, so the returned string depends
  // on neither; free accepts the null of an unprintable tree.
  std::string out = s != nullptr ? s : "<none>";
  free (s);
  free_demangled_name_parse (r);
  return out;
}

struct RoundTripCase
{
  const char *text;
  const char *printed;
};

// Has no state of its own; it ties the suite name to the parameter type, so the table below can be
// instantiated separately from the test body.
class NameRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P (NameRoundTrip, PrintsCanonicalForm)
{
  EXPECT_EQ (round_trip (GetParam ().text), GetParam ().printed);
}

// Most entries that print are fixed points; the others pin a normalisation, such as "unsigned"
// gaining its "int" or the suffix in "0x1fUL" becoming lower case. In the failing entries the text
// after "near" is the rest of the input from where the parser gave up, so "f(short long)::b" is
// reported at ")::b": the bad integer type is noticed only once the token after it is seen.
INSTANTIATE_TEST_SUITE_P (
  DemangledNames, NameRoundTrip,
  ::testing::Values (
    RoundTripCase{ "foo(int)const", "foo(int) const" },
    RoundTripCase{ "foo", "foo" },
    RoundTripCase{ "A::B<1+2>::c", "A::B<(1)+(2)>::c" },
    RoundTripCase{ "ns::Cls::method(char const*, int&) const volatile",
		   "ns::Cls::method(char const*, int&) const volatile" },
    RoundTripCase{
      "std::vector<int, std::allocator<int> >::push_back(int const&)",
      "std::vector<int, std::allocator<int> >::push_back(int const&)" },
    RoundTripCase{ "vtable for Foo", "vtable for Foo" },
    RoundTripCase{ "typeinfo name for ns::Bar", "typeinfo name for ns::Bar" },
    RoundTripCase{ "non-virtual thunk to A::f()",
		   "non-virtual thunk to A::f()" },
    RoundTripCase{ "guard variable for f()::x", "guard variable for f()::x" },
    RoundTripCase{ "construction vtable for A-in-B",
		   "construction vtable for A-in-B" },
    RoundTripCase{ "A::operator<<(int)", "A::operator<<(int)" },
    RoundTripCase{ "A::operator->*(int)", "A::operator->*(int)" },
    RoundTripCase{ "A::operator new[](unsigned long)",
		   "A::operator new[](unsigned long)" },
    RoundTripCase{ "A::operator int() const", "A::operator int() const" },
    RoundTripCase{ "A::~A()", "A::~A()" },
    RoundTripCase{ "unsigned", "unsigned int" },
    RoundTripCase{ "signed char", "signed char" },
    RoundTripCase{ "long long unsigned", "unsigned long long" },
    RoundTripCase{ "int (*)(char, ...)", "int (*)(char, ...)" },
    RoundTripCase{ "char const (&) [4]", "char const (&) [4]" },
    RoundTripCase{ "int A::*", "int A::*" },
    RoundTripCase{ "f(int (*)(int))", "f(int (*)(int))" },
    RoundTripCase{ "(anonymous namespace)::f()",
		   "(anonymous namespace)::f()" },
    RoundTripCase{ "T<(char)65>", "T<(char)65>" },
    RoundTripCase{ "T<'\\0'>", "T<(char)'\\0'>" },
    RoundTripCase{ "T<0x1fUL>", "T<0x1ful>" },
    RoundTripCase{ "T<1.5f>", "T<(float)[1.5]>" },
    RoundTripCase{ "T<true>", "T<true>" },
    RoundTripCase{ "T<(1>2)>", "T<((1)>(2))>" },
    RoundTripCase{ "T<'a>", "<fail: invalid character constant, near `'a>'>" },
    RoundTripCase{ "global constructors keyed to foo.c",
		   "global constructors keyed to foo.c" },
    RoundTripCase{ "global destructors keyed to ~",
		   "<fail: syntax error, near `keyed to ~'>" },
    RoundTripCase{ "global constructors keyed to ",
		   "<fail: syntax error, near `keyed to '>" },
    RoundTripCase{ "f()::local", "f()::local" },
    RoundTripCase{ "short long", "<none>" },
    RoundTripCase{ "short long&", "<fail: invalid integer type, near `&'>" },
    RoundTripCase{ "f(short long)::b",
		   "<fail: invalid integer type, near `)::b'>" },
    RoundTripCase{ "T<long short>::x",
		   "<fail: invalid integer type, near `>::x'>" },
    RoundTripCase{ "1.5q", "<fail: invalid number, near `1.5q'>" },
    RoundTripCase{ "T<''>", "<fail: empty character constant, near `''>'>" },
    RoundTripCase{ "f(#)", "<fail: invalid character, near `#)'>" },
    RoundTripCase{ "f(\"x\")",
		   "<fail: unexpected string literal, near `\"x\")'>" },
    RoundTripCase{ "struct A", "<fail: syntax error, near `struct A'>" },
    RoundTripCase{ "f(int", "<fail: syntax error, near `'>" }));

// The trailing const is a node of its own between the typed name and the function type, so code
// that wants the parameters has to step through its left child first. The null second argument
// shows that a caller may decline the error message.
TEST (NameParser, ConstMethodIsTypedNameWithConstThis)
{
  struct demangle_parse_result *r
    = parse_demangled_name ("foo(int)const", nullptr);
  ASSERT_NE (r, nullptr);
  ASSERT_EQ (r->tree->type, DEMANGLE_COMPONENT_TYPED_NAME);
  struct demangle_component *fn = r->tree->u.s_binary.right;
  ASSERT_EQ (fn->type, DEMANGLE_COMPONENT_CONST_THIS);
  EXPECT_EQ (fn->u.s_binary.left->type, DEMANGLE_COMPONENT_FUNCTION_TYPE);
  free_demangled_name_parse (r);
}

// A literal node has its type on the left and its digits on the right. What the type or node kind
// already says is left out of the text: "0x1fUL" keeps "0x1f", "1.5f" keeps "1.5", and "-42" keeps
// "42" with the sign held by the node kind.
TEST (NameParser, LiteralsKeepTheirTypeAndText)
{
  struct
  {
    const char *text;
    const char *literal;
    int negative;
  } cases[] = {
    { "T<'\\0'>", "'\\0'", 0 },
    { "T<0x1fUL>", "0x1f", 0 },
    { "T<1.5f>", "1.5", 0 },
    { "T<-42>", "42", 1 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.text);
      struct demangle_parse_result *r = parse_demangled_name (c.text, nullptr);
      ASSERT_NE (r, nullptr);
      ASSERT_EQ (r->tree->type, DEMANGLE_COMPONENT_TEMPLATE);
      // The template node's right child is the argument list, and the left child of that list node
      // is the first argument.
      struct demangle_component *arg
	= r->tree->u.s_binary.right->u.s_binary.left;
      EXPECT_EQ (arg->type, c.negative ? DEMANGLE_COMPONENT_LITERAL_NEG
				       : DEMANGLE_COMPONENT_LITERAL);
      // A name node is a pointer with a length, so the string is built from both and doesn't count
      // on a NUL after the literal.
      struct demangle_component *text = arg->u.s_binary.right;
      EXPECT_EQ (std::string (text->u.s_name.s, text->u.s_name.len),
		 c.literal);
      free_demangled_name_parse (r);
    }
}

// Qualified names nest to the right: A::B<1+2>::c is A joined to (B<1+2> joined to c). The
// template is therefore the left child of the inner qualified name, and its first argument is the
// expression node.
TEST (NameParser, TemplateArgumentExpressionIsBinaryNode)
{
  struct demangle_parse_result *r
    = parse_demangled_name ("A::B<1+2>::c", nullptr);
  ASSERT_NE (r, nullptr);
  struct demangle_component *q = r->tree;
  ASSERT_EQ (q->type, DEMANGLE_COMPONENT_QUAL_NAME);
  struct demangle_component *inner = q->u.s_binary.right;
  ASSERT_EQ (inner->type, DEMANGLE_COMPONENT_QUAL_NAME);
  struct demangle_component *templ = inner->u.s_binary.left;
  ASSERT_EQ (templ->type, DEMANGLE_COMPONENT_TEMPLATE);
  EXPECT_EQ (templ->u.s_binary.right->u.s_binary.left->type,
	     DEMANGLE_COMPONENT_BINARY);
  free_demangled_name_parse (r);
}

// The offending input is over 200 characters long, but the message may quote only its beginning.
// The fixed part up to the opening quote takes 25 characters, so the limit of 57, which leaves out
// the closing quote, allows 32 characters of input.
TEST (NameParser, ErrorMessageIsBounded)
{
  std::string text = "f(#" + std::string (200, 'x') + ")";
  const char *err = nullptr;
  EXPECT_EQ (parse_demangled_name (text.c_str (), &err), nullptr);
  ASSERT_NE (err, nullptr);
  std::string msg = err;
  ASSERT_FALSE (msg.empty ());
  EXPECT_EQ (msg.back (), '\'');
  EXPECT_LE (msg.size () - 1, 57u);
  // A match at position 0 means the message starts with this text, so the quoted part begins at
  // the bad character and not at the start of the name.
  EXPECT_EQ (msg.rfind ("invalid character, near `#xxx", 0), 0u);
}

TEST (NameParser, ManyNodesSpanSeveralBlocks)
{
  /* Enough template arguments to need more than one block of nodes.  */
  std::string text = "T<";
  // Uses the printer's own ", " separator, with none before the first argument, so the input is
  // also the expected output. A node that was lost or overwritten where one block gives way to the
  // next would change the printed list.
  for (int i = 0; i < 120; i++)
    text += (i ? ", " : "") + std::string ("int*");
  text += ">";
  EXPECT_EQ (round_trip (text.c_str ()), text);
}

// The nesting is balanced, so the name isn't malformed; it only needs more parser stack than there
// is. That has to come back as an ordinary failure with a message, not as a crash.
TEST (NameParser, DeepNestingReportsExhaustedStack)
{
  std::string text = std::string (12000, '(') + "1" + std::string (12000, ')');
  text = "T<" + text + ">";
  const char *err = nullptr;
  EXPECT_EQ (parse_demangled_name (text.c_str (), &err), nullptr);
  ASSERT_NE (err, nullptr);
  // Compares only the beginning, which leaves open whatever the message quotes from the input
  // after it.
  EXPECT_EQ (std::string (err).rfind ("memory exhausted", 0), 0u);
}

TEST (NameParser, CharacterLiteralEndingInAnEscapeEndsAtTheText)
{
  /* The text ends inside the literal's escape; what lies beyond its
     terminating NUL would complete the name, and must not be read.  */
  const char *const texts[] = { "T<'\\^", "T<'\\" };
  for (const char *text : texts)
    {
      // Adding the '\0' character puts a real NUL inside the string, so the quote and the angle
      // bracket lie in readable memory just past the end of the C string. A lexer that took the
      // NUL as the escaped character would find them and accept the name.
      std::string name = std::string (text) + '\0' + "'>";
      // The "'>" in the expected text isn't the pair stored beyond the NUL: the quote closes the
      // parser's message and the bracket closes round_trip's marker. Adding 2 to the text skips
      // "T<", since the error is reported from the opening quote of the literal.
      EXPECT_EQ (round_trip (name.c_str ()),
		 std::string ("<fail: invalid character constant, near `")
		   + (text + 2) + "'>")
	<< text;
    }
}

TEST (NameParser, GraftMovesTheSourceTree)
{
  struct demangle_parse_result *target
    = parse_demangled_name ("f(X)", nullptr);
  struct demangle_parse_result *source
    = parse_demangled_name ("std::vector<int>", nullptr);
  ASSERT_NE (target, nullptr);
  ASSERT_NE (source, nullptr);
  // Walks from the typed name to its function type, then to the parameter list, then to the first
  // parameter, the X that is to be replaced.
  struct demangle_component *arg
    = target->tree->u.s_binary.right->u.s_binary.right->u.s_binary.left;
  // After this call the source belongs to the target: the test releases only the target, and
  // source must not be freed or used on its own again.
  graft_parse_result (target, arg, source);
  char *s = demangle_tree_to_string (target->tree, 10);
  EXPECT_STREQ (s, "f(std::vector<int>)");
  free (s);
  free_demangled_name_parse (target);
}

/* ------------------------------------------------------------------ */

struct CanonCase
{
  const char *name;
  const char *canonical; /* null: already canonical */
};

// A suite of its own because its cases carry a different parameter type; it is also the name
// shared by the plain test further down.
class CanonicalName : public ::testing::TestWithParam<CanonCase>
{
};

TEST_P (CanonicalName, Canonicalises)
{
  // Null has two meanings here: the name is already canonical, or it doesn't parse, as with "not a
  // name(". A caller can't tell the two apart from the result alone.
  char *c = cxx_canonical_name (GetParam ().name);
  // The streamed pointer is used only when the expectation fails, and then it isn't null.
  if (GetParam ().canonical == nullptr)
    EXPECT_EQ (c, nullptr) << c;
  else
    {
      ASSERT_NE (c, nullptr);
      EXPECT_STREQ (c, GetParam ().canonical);
    }
  free (c);
}

INSTANTIATE_TEST_SUITE_P (
  Names, CanonicalName,
  ::testing::Values (
    CanonCase{ "foo_bar2", nullptr }, CanonCase{ "unsigned", "unsigned int" },
    CanonCase{ "signed", "int" }, CanonCase{ "A::f(int)", nullptr },
    CanonCase{ "A :: f ( int )", "A::f(int)" },
    CanonCase{ "f(const char *)", "f(char const*)" },
    CanonCase{ "vector<int,alloc<int> >::size() const",
	       "vector<int, alloc<int> >::size() const" },
    CanonCase{ "f(long int, short unsigned)", "f(long, unsigned short)" },
    CanonCase{ "not a name(", nullptr }));

// std::string keeps its name and isn't spelled out as a template; the result is non-null only
// because the space before the ampersand goes. The const there stays since it lies beneath the
// reference, whereas in "f(const int)" it qualifies the parameter itself and is dropped.
TEST (CanonicalName, NoTypedefsKeepsIgnoredNames)
{
  char *c = cxx_canonical_name_no_typedefs ("f(std::string const &)");
  ASSERT_NE (c, nullptr);
  EXPECT_STREQ (c, "f(std::string const&)");
  free (c);
  /* Top-level qualifiers of parameters do not count.  */
  c = cxx_canonical_name_no_typedefs ("f(const int)");
  ASSERT_NE (c, nullptr);
  EXPECT_STREQ (c, "f(int)");
  free (c);
}

/* ------------------------------------------------------------------ */

struct ComponentCase
{
  const char *name;
  // Length up to the first "::" outside brackets, with template arguments and parameters counted:
  // 7 for "A<B::C>" in the first case, and 6 for all of "f(int)".
  unsigned int first;
  // Length of everything before the last component, without the "::" that follows it: "A<B::C>::D"
  // gives 10. A name with a single component gives 0.
  unsigned int prefix;
};

// The operator cases matter because their names contain characters that otherwise open or close
// brackets. In "operator<<(int)" the two angle brackets belong to the name, so the component is 8
// + 2 + 5 = 15 characters long.
TEST (NameComponents, FirstComponentAndPrefix)
{
  const ComponentCase cases[] = {
    { "A<B::C>::D::f(int)", 7, 10 },
    { "A::B::c", 1, 4 },
    { "c", 1, 0 },
    { "A<B::C>::f", 7, 7 },
    { "foo<int>::bar", 8, 8 },
    { "operator<<(int)", 15, 0 },
    { "A::operator()(int)", 1, 1 },
    { "operator->", 10, 0 },
    { "A::operator<(int)", 1, 1 },
    { "f(int)", 6, 0 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      EXPECT_EQ (cxx_first_component_len (c.name), c.first);
      EXPECT_EQ (cp_entire_prefix_len (c.name), c.prefix);
    }
}

TEST (NameComponents, NestingAsDeepAsTheNameIsLong)
{
  /* A name from debug information can nest template arguments and
     parameter lists to any depth.  */
  test_streams_init ();
  // A scan that called itself for each level would need half a million stack frames here, so the
  // nesting has to be tracked in some other way than by recursion.
  const size_t depth = 500000;
  std::string nested;
  for (size_t i = 0; i < depth; i++)
    nested += i % 2 ? "A<" : "f(";
  nested += "x";
  // Closes the levels in reverse order, picking the bracket by the same odd or even test that
  // opened it. The decrement sits in the condition because the index is unsigned and would wrap if
  // it were compared with zero after going below it.
  for (size_t i = depth; i-- > 0;)
    nested += i % 2 ? ">" : ")";
  std::string name = nested + "::g";
  EXPECT_EQ (cxx_first_component_len (name.c_str ()), nested.size ());
  EXPECT_EQ (cp_entire_prefix_len (name.c_str ()), nested.size ());
  /* Unbalanced: the whole name is the component.  */
  std::string open = nested.substr (0, depth * 2);
  // The cut keeps the two characters of each opening and nothing else, 1000000 in all, so no level
  // is ever closed.
  EXPECT_EQ (cxx_first_component_len (open.c_str ()), open.size ());
  test_stderr_take ();
}

// Covers both kinds of imbalance: a closing bracket that was never opened, and an opening one that
// is never closed. Returning the full length means a caller that steps by the result reaches the
// end of the name.
TEST (NameComponents, MalformedNameIsOneComponent)
{
  EXPECT_EQ (cxx_first_component_len ("a)b"), 3u);
  EXPECT_EQ (cxx_first_component_len ("A<B"), 3u);
}

TEST (NameComponents, OperatorEndingTheNameEndsTheComponent)
{
  /* Each name is followed, after its terminating NUL, by a second NUL or
     by more text: the scan must stop at the first NUL.  */
  const struct
  {
    const char *name;
    const char *beyond;
    unsigned int first;
  } cases[] = {
    { "operator(", "", 9 },
    { "C(operator(", ")", 11 },
    { "operator", "()", 8 },
  };
  for (const auto &c : cases)
    {
      // Where the extra text is empty, the string's own terminator supplies the second NUL. A scan
      // that stepped over "()" as a pair after seeing "operator(" would jump the first NUL and
      // read on.
      std::string name = std::string (c.name) + '\0' + c.beyond;
      EXPECT_EQ (cxx_first_component_len (name.c_str ()), c.first) << c.name;
    }
}

TEST (NameComponents, MalformedNameIsReportedAsComplaint)
{
  test_streams_init ();
  // The complaint limit is global, so it is saved here and put back right after the call;
  // otherwise the raised value would carry over into later tests.
  int saved = stop_whining;
  complaints_clear (&symfile_complaints, 0, 0);
  stop_whining = 5;
  EXPECT_EQ (cxx_first_component_len ("x)y"), 3u);
  stop_whining = saved;
  std::string err = test_stderr_take ();
  EXPECT_NE (err.find ("unexpected demangled name 'x)y'"), std::string::npos)
    << err;
}

// The functions share one signature, which lets a single table drive them, and one contract: the
// result is a string the caller frees, or null when the name has no such part. "ns::A::x" has no
// parameters to strip, and _Z3fooi is a plain function and so has no class. The last two functions
// take mangled names, the others demangled ones.
TEST (NameParts, FunctionMethodClassAndParameters)
{
  struct
  {
    char *(*fn) (const char *);
    const char *arg;
    const char *expected;
  } cases[] = {
    { cxx_function_name_of, "ns::A::f(int)", "f" },
    { cxx_function_name_of, "ns::A::g<int>(int)", "g<int>" },
    { cxx_function_name_of, "A::operator==(A const&) const", "operator==" },
    { cxx_function_name_of, "not(", nullptr },
    { cxx_strip_parameters, "ns::A::f(int) const", "ns::A::f" },
    { cxx_strip_parameters, "ns::A::x", nullptr },
    { cxx_method_part_of_physname, "_ZN2ns1A3fooEi", "foo" },
    /* A template of a template's name keeps both argument lists.  */
    { cxx_method_part_of_physname, "_ZN2ns3boxIiEIlEEvv", "box<int><long>" },
    { cxx_class_name_from_physname, "_ZN2ns1A3fooEi", "ns::A" },
    { cxx_class_name_from_physname, "_ZNK1BIiE3getEv", "B<int>" },
    { cxx_class_name_from_physname, "_Z3fooi", nullptr },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.arg);
      char *r = c.fn (c.arg);
      if (c.expected == nullptr)
	EXPECT_EQ (r, nullptr);
      else
	{
	  ASSERT_NE (r, nullptr);
	  EXPECT_STREQ (r, c.expected);
	}
      free (r);
    }
}

// A suffix such as "@plt" isn't part of the mangled name; it is put back after the demangled text.
// A name that isn't mangled gives null, not a copy of itself.
TEST (Demangle, KeepsDecorationsAroundTheName)
{
  char *r = demangle_name ("_ZN1A1fEi", 3);
  ASSERT_NE (r, nullptr);
  EXPECT_STREQ (r, "A::f(int)");
  free (r);
  r = demangle_name ("_ZN1A1fEi@plt", 3);
  ASSERT_NE (r, nullptr);
  EXPECT_STREQ (r, "A::f(int)@plt");
  free (r);
  EXPECT_EQ (demangle_name ("plain", 3), nullptr);
}

/* ------------------------------------------------------------------ */
/* Typedef substitution against symbols of a program.  */

using symtab_fixture::make_symbol;
using symtab_fixture::make_type_symbol;

// Gives each test a fresh program whose global symbols are the classes and typedefs entered in
// SetUp; only the architecture is shared by the whole suite.
class TypedefSubstitution : public ::testing::Test
{
protected:
  static inline struct kezarch *arch;
  std::unique_ptr<symtab_fixture::test_program_space> ps;
  // Borrowed from ps, which creates it, so it is valid only between SetUp and TearDown.
  struct objfile *prog;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
  }

  struct type *
  class_type (const char *name)
  {
    struct type *t = arch_composite_type (arch, name, TYPE_CODE_STRUCT);
    t->main->name = name;
    return t;
  }

  // Builds only the type; name lookup finds it once add_typedef has wrapped it in a symbol.
  struct type *
  typedef_of (struct type *target, const char *name)
  {
    struct type *t = arch_type_new (arch, TYPE_CODE_TYPEDEF, 0, name);
    TYPE_TARGET_TYPE (t) = target;
    return t;
  }

  // Puts the symbol on the pending global list, so it must be called after symtab_build_start and
  // before end_symtab. The qualified name is stored whole: "Cls::id_type" is one symbol, not a
  // member reached through Cls.
  void
  add_typedef (const char *name, struct type *target)
  {
    pending_list_add_symbol (make_symbol (prog, name, VAR_DOMAIN, LOC_TYPEDEF,
					  typedef_of (target, name),
					  language_cplus),
			     &global_symbols);
  }

  // The symbol's type is the struct itself and not a typedef to it, which is the difference that
  // keeps "f(Cls)" from being substituted.
  void
  add_class (const char *name, struct type *type)
  {
    pending_list_add_symbol (make_type_symbol (prog, name, type),
			     &global_symbols);
  }

  // The order matters: the architecture and language are selected before any symbol is made, and
  // the object file has to exist before symbols are created for it.
  void
  SetUp () override
  {
    test_streams_init ();
    set_target_kezarch (arch);
    language_select (language_cplus);
    ps.reset (new symtab_fixture::test_program_space ());
    prog = ps->add_objfile ("prog");
    buildsym_init ();
    symtab_build_start ("names.cc", "/src", 0x100);
    /* struct Cls { typedef int id_type; };  */
    add_class ("Cls", class_type ("Cls"));
    add_typedef ("Cls::id_type", builtin_type (arch)->int_type);
    /* typedef struct self self;  */
    struct type *self = class_type ("self");
    add_class ("self", self);
    // Lookup of "self" can meet this typedef, whose target is again called "self", so replacing
    // the name would make no progress.
    add_typedef ("self", self);
    /* In one file "struct B; typedef B A;", in another "struct A;
       typedef A B;": each typedef's target goes by the other's name.  */
    add_typedef ("A", class_type ("B"));
    add_typedef ("B", class_type ("A"));
    // Turns the pending symbols into a symbol table of prog; until then the names entered above
    // are only on the pending list.
    end_symtab (0x200, prog, 0);
  }

  // Undoes the global state that SetUp changed: pending symbols are dropped before the program
  // they were made for, and the language goes back to C for the tests that follow.
  void
  TearDown () override
  {
    buildsym_free_pending ();
    ps.reset ();
    language_select (language_c);
  }
};

/* A finder that calls every type by its own name.  */
const char *
own_name (struct type *type, void *)
{
  // Accepts a null type and answers null, meaning that it has no name to offer.
  return type != nullptr ? TYPE_NAME (type) : nullptr;
}

TEST_F (TypedefSubstitution, ClassesAndTypedefLoopsEndTheSubstitution)
{
  /* Each name is followed by what substitution gives ("" for no
     change).  A class is not a typedef, however its symbol is made; a
     typedef that comes back to a name being substituted stops there.  */
  const struct
  {
    const char *name;
    const char *substituted;
  } cases[] = {
    { "f(Cls::id_type)", "f(int)" },
    { "f(Cls)", "" },
    { "Cls::g(Cls::id_type) const", "Cls::g(int) const" },
    { "f(self)", "" },
    { "self::g()", "" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      char *r = cxx_canonical_name_no_typedefs (c.name);
      // Maps null, which stands for an unchanged name, to the empty string used in the table, so
      // one comparison serves both outcomes.
      EXPECT_EQ (std::string (r != nullptr ? r : ""), c.substituted);
      free (r);
    }
  /* The pair of typedefs gives one of the two names, after a finite
     walk.  */
  for (const char *name : { "f(A)", "A::g()" })
    {
      SCOPED_TRACE (name);
      char *r = cxx_canonical_name_no_typedefs (name);
      // A null result means the name was left as it was, so the name itself is what gets checked.
      // The test doesn't settle which of the two names wins, since A leads to B and B leads back
      // to A; it requires only that the walk ends on one of them.
      std::string got = r != nullptr ? r : name;
      free (r);
      EXPECT_TRUE (got == name || got == "f(B)" || got == "B::g()") << got;
    }
}

TEST_F (TypedefSubstitution, FinderGivingTheSameNameEndsTheWalk)
{
  /* The finder's name for the class is the scope it was looked up as:
     the walk over the scopes must not restart for ever.  */
  for (const char *name : { "Cls::id_type", "Cls::g(int)" })
    {
      SCOPED_TRACE (name);
      // A walk that started over whenever the finder answered would get the same name each time.
      // Null shows that such an answer counts as no change.
      char *r = cp_canonicalize_string_full (name, own_name, nullptr);
      EXPECT_EQ (r, nullptr) << r;
      free (r);
    }
}

TEST_F (TypedefSubstitution, ListsAsLongAsTheName)
{
  /* Parameter and template argument lists are as long as the name; a
     name whose typedefs are substituted may have one of any length.  */
  const int count = 200000;
  std::string params = "f(Cls::id_type";
  std::string args = "T<Cls::id_type";
  // Starts at 1 because the typedef already placed above is the first element; it is the only one
  // that needs substitution.
  for (int i = 1; i < count; i++)
    {
      params += ", int";
      args += ", int";
    }
  params += ")";
  args += ">";
  for (const std::string &name : { params, args })
    {
      char *r = cxx_canonical_name_no_typedefs (name.c_str ());
      /* Printing a list this long may fail, leaving no canonical form;
	 a form that is printed has the typedef replaced.  */
      if (r != nullptr)
	{
	  // The first 11 characters reach just past the second element: "f(Cls::id_type, int, ..." has
	  // to become "f(int, int,", and likewise with "T<".
	  EXPECT_EQ (std::string (r).substr (0, 11),
		     name.substr (0, 2) + "int, int,");
	}
      free (r);
    }
  // Discards whatever a failed print may have reported, so it doesn't show up in a later test's
  // output.
  test_stderr_take ();
}

TEST_F (TypedefSubstitution, UnprintableTreeHasNoCanonicalForm)
{
  /* These parse, but into trees the printer refuses: an impossible
     combination of integer words, a special name without its number.  */
  for (const char *name : { "short long", "reference temporary for x" })
    {
      SCOPED_TRACE (name);
      char *r = cp_canonicalize_string_full (name, nullptr, nullptr);
      EXPECT_EQ (r, nullptr) << r;
      free (r);
      // Null alone would also fit a name that is already canonical; the warning is what shows that
      // the name parsed and then couldn't be printed.
      EXPECT_NE (test_stderr_take ().find ("failed to be canonicalized"),
		 std::string::npos);
    }
}

} // namespace
