/* C++ names: the demangled-name parser, printing trees back, canonical
   names, and taking qualified names apart.  */
#include "test-support.h"
#include "cp-support.h"
#include "utils.h"
#include "complaints.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace {

/* Parse TEXT and print it back; "<fail: MESSAGE>" when the parse fails,
   "<none>" when printing gives nothing.  */
std::string
round_trip (const char *text)
{
  // Starts as null so that a failure without a message can still be reported as an empty one.
  const char *err = nullptr;
  // A null result is the sign of failure; the reason arrives through ERR.
  struct demangle_parse_result *r = parse_demangled_name (text, &err);
  if (r == nullptr)
    return std::string ("<fail: ") + (err != nullptr ? err : "") + ">";
  // The string is copied before it is released with free, and the tree is released after printing
  // because the printer walks it. Printing can give null although the parse succeeded, as "short
  // long" in the table below shows.
  char *s = demangle_tree_to_string (r->tree, 10);
  std::string out = s != nullptr ? s : "<none>";
  free (s);
  free_demangled_name_parse (r);
  return out;
}

// PRINTED is either the canonical spelling or one of the bracketed texts that round_trip makes for
// failures.
struct RoundTripCase
{
  const char *text;
  const char *printed;
};

// Has no state of its own: the row is the parameter, and each row runs and is reported as a
// separate test.
class NameRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P (NameRoundTrip, PrintsCanonicalForm)
{
  EXPECT_EQ (round_trip (GetParam ().text), GetParam ().printed);
}

INSTANTIATE_TEST_SUITE_P (
  DemangledNames, NameRoundTrip,
  ::testing::Values (
    RoundTripCase{ "foo(int)const", "foo(int) const" },
    RoundTripCase{ "foo", "foo" },
    RoundTripCase{ "A::B<1+2>::c", "A::B<(1)+(2)>::c" },
    RoundTripCase{ "ns::Cls::method(char const*, int&) const volatile",
		   "ns::Cls::method(char const*, int&) const volatile" },
    RoundTripCase{ "std::vector<int, std::allocator<int> >::push_back(int const&)",
		   "std::vector<int, std::allocator<int> >::push_back(int const&)" },
    RoundTripCase{ "vtable for Foo", "vtable for Foo" },
    RoundTripCase{ "typeinfo name for ns::Bar", "typeinfo name for ns::Bar" },
    RoundTripCase{ "non-virtual thunk to A::f()", "non-virtual thunk to A::f()" },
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
    RoundTripCase{ "(anonymous namespace)::f()", "(anonymous namespace)::f()" },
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
    RoundTripCase{ "1.5q", "<fail: invalid number, near `1.5q'>" },
    RoundTripCase{ "T<''>", "<fail: empty character constant, near `''>'>" },
    RoundTripCase{ "f(#)", "<fail: invalid character, near `#)'>" },
    RoundTripCase{ "f(\"x\")", "<fail: unexpected string literal, near `\"x\")'>" },
    RoundTripCase{ "struct A", "<fail: syntax error, near `struct A'>" },
    RoundTripCase{ "f(int", "<fail: syntax error, near `'>" }));

// A function's tree is a typed name with the name on the left and the type on the right. The const
// of the method wraps that type: the right child is the const-this node, and the function type
// hangs on its left.
TEST (NameParser, ConstMethodIsTypedNameWithConstThis)
{
  struct demangle_parse_result *r = parse_demangled_name ("foo(int)const",
							  nullptr);
  ASSERT_NE (r, nullptr);
  // The node type decides which member of the union is valid, so it has to be checked before the
  // children are followed.
  ASSERT_EQ (r->tree->type, DEMANGLE_COMPONENT_TYPED_NAME);
  struct demangle_component *fn = r->tree->u.s_binary.right;
  ASSERT_EQ (fn->type, DEMANGLE_COMPONENT_CONST_THIS);
  EXPECT_EQ (fn->u.s_binary.left->type, DEMANGLE_COMPONENT_FUNCTION_TYPE);
  free_demangled_name_parse (r);
}

// A literal node keeps its type on the left and its digits on the right. The suffix is not part of
// the digits, so 0x1fUL leaves "0x1f", and the sign is held by the kind of node, so -42 is a
// negative literal with the text "42".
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
      // Adds the row's text to failure messages, which would otherwise not tell which name was
      // being parsed.
      SCOPED_TRACE (c.text);
      struct demangle_parse_result *r = parse_demangled_name (c.text,
							      nullptr);
      ASSERT_NE (r, nullptr);
      ASSERT_EQ (r->tree->type, DEMANGLE_COMPONENT_TEMPLATE);
      // The right child of a template is its argument list, and the left child of a list node is
      // the argument itself, here the first one.
      struct demangle_component *arg
	= r->tree->u.s_binary.right->u.s_binary.left;
      EXPECT_EQ (arg->type, c.negative ? DEMANGLE_COMPONENT_LITERAL_NEG
				       : DEMANGLE_COMPONENT_LITERAL);
      struct demangle_component *text = arg->u.s_binary.right;
      // The text is given by pointer and length, so both are used instead of relying on a
      // terminating NUL.
      EXPECT_EQ (std::string (text->u.s_name.s, text->u.s_name.len),
		 c.literal);
      free_demangled_name_parse (r);
    }
}

// Qualified names nest to the right: A::B<1+2>::c is A joined to the pair of B<1+2> and c. The
// path is therefore right to the inner pair, left to the template, then right and left to its
// first argument, which must be a binary expression.
TEST (NameParser, TemplateArgumentExpressionIsBinaryNode)
{
  struct demangle_parse_result *r = parse_demangled_name ("A::B<1+2>::c",
							  nullptr);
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

// The rest of the input after the bad character is over 200 characters long, so quoting all of it
// would make the message grow with the input. It must be cut short and still end in the closing
// quote.
TEST (NameParser, ErrorMessageIsBounded)
{
  std::string text = "f(#" + std::string (200, 'x') + ")";
  const char *err = nullptr;
  EXPECT_EQ (parse_demangled_name (text.c_str (), &err), nullptr);
  ASSERT_NE (err, nullptr);
  std::string msg = err;
  // Calling back on an empty string is undefined, so this must stop the test.
  ASSERT_FALSE (msg.empty ());
  EXPECT_EQ (msg.back (), '\'');
  // The closing quote is left out of the count.
  EXPECT_LE (msg.size () - 1, 57u);
  EXPECT_EQ (msg.rfind ("invalid character, near `#xxx", 0), 0u);
}

TEST (NameParser, ManyNodesSpanSeveralBlocks)
{
  /* Enough template arguments to need more than one block of nodes.  */
  std::string text = "T<";
  // The pieces are joined with ", ", the separator the printer itself uses, so the input is also
  // the expected output. Any node lost between blocks would show up as a difference.
  for (int i = 0; i < 120; i++)
    text += (i ? ", " : "") + std::string ("int*");
  text += ">";
  EXPECT_EQ (round_trip (text.c_str ()), text);
}

TEST (NameParser, DeepNestingReportsExhaustedStack)
{
  // 12000 open parentheses must all be kept pending by the parser before the first one closes. The
  // limit has to end in a null result with a message, not in a crash. The template brackets are
  // there because an expression is accepted as a template argument.
  std::string text = std::string (12000, '(') + "1" + std::string (12000, ')');
  text = "T<" + text + ">";
  const char *err = nullptr;
  EXPECT_EQ (parse_demangled_name (text.c_str (), &err), nullptr);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (std::string (err).rfind ("memory exhausted", 0), 0u);
}

// Replaces one node of a tree by another whole tree and prints the result, so X in f(X) becomes
// std::vector<int>.
TEST (NameParser, GraftMovesTheSourceTree)
{
  struct demangle_parse_result *target = parse_demangled_name ("f(X)",
							       nullptr);
  struct demangle_parse_result *source
    = parse_demangled_name ("std::vector<int>", nullptr);
  ASSERT_NE (target, nullptr);
  ASSERT_NE (source, nullptr);
  // From the typed name, right leads to the function type, right again to its parameter list, and
  // left to the first parameter, X.
  struct demangle_component *arg
    = target->tree->u.s_binary.right->u.s_binary.right->u.s_binary.left;
  graft_parse_result (target, arg, source);
  char *s = demangle_tree_to_string (target->tree, 10);
  EXPECT_STREQ (s, "f(std::vector<int>)");
  free (s);
  // Releases the target alone: after the graft the source's nodes belong to it, and SOURCE must
  // not be released separately.
  free_demangled_name_parse (target);
}

/* ------------------------------------------------------------------ */

struct CanonCase
{
  const char *name;
  const char *canonical; /* null: already canonical */
};

class CanonicalName : public ::testing::TestWithParam<CanonCase> {};

TEST_P (CanonicalName, Canonicalises)
{
  // Null stands for two cases: the name is already canonical, or it cannot be parsed, as the row
  // "not a name(" shows.
  char *c = cxx_canonical_name (GetParam ().name);
  if (GetParam ().canonical == nullptr)
    EXPECT_EQ (c, nullptr) << c;
  else
    {
      ASSERT_NE (c, nullptr);
      EXPECT_STREQ (c, GetParam ().canonical);
    }
  // Passing null to free is allowed, so both branches can share this call.
  free (c);
}

// Covers spacing, the order of type words, the place of const ("const char *" becomes "char
// const*") and implied types ("signed" becomes "int").
INSTANTIATE_TEST_SUITE_P (
  Names, CanonicalName,
  ::testing::Values (
    CanonCase{ "foo_bar2", nullptr },
    CanonCase{ "unsigned", "unsigned int" },
    CanonCase{ "signed", "int" },
    CanonCase{ "A::f(int)", nullptr },
    CanonCase{ "A :: f ( int )", "A::f(int)" },
    CanonCase{ "f(const char *)", "f(char const*)" },
    CanonCase{ "vector<int,alloc<int> >::size() const",
	       "vector<int, alloc<int> >::size() const" },
    CanonCase{ "f(long int, short unsigned)", "f(long, unsigned short)" },
    CanonCase{ "not a name(", nullptr }));

TEST (CanonicalName, NoTypedefsKeepsIgnoredNames)
{
  // std::string has to stay as it was written and not be replaced by the type behind it; the
  // qualifier still moves and the spacing is still normalised.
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
  // Length of the leading component, with its template arguments and parameter list.
  unsigned int first;
  // Length of everything before the last component, without the "::" that joins them; 0 when there
  // is just one component.
  unsigned int prefix;
};

// In A<B::C>::D::f(int), the "::" inside the angle brackets does not split the name, so the first
// component is the 7 characters of A<B::C> and the prefix A<B::C>::D has 10. The operator rows
// check that <, -> and () in an operator's name are not taken for brackets: operator<<(int) is one
// component of 8 + 2 + 5 = 15 characters.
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

// With a stray or unclosed bracket there is no reliable place to split, so the full length is
// returned.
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
      // Adding the character '\0' puts a real NUL inside the string, and c_str exposes the text
      // behind it. For "operator" followed by "()", a scan that ran on would count more than 8.
      std::string name = std::string (c.name) + '\0' + c.beyond;
      EXPECT_EQ (cxx_first_component_len (name.c_str ()), c.first) << c.name;
    }
}

TEST (NameComponents, MalformedNameIsReportedAsComplaint)
{
  test_streams_init ();
  // This is a global limit on complaints, so it is raised for the one call and put back before the
  // output is checked.
  int saved = stop_whining;
  complaints_clear (&symfile_complaints, 0, 0);
  stop_whining = 5;
  EXPECT_EQ (cxx_first_component_len ("x)y"), 3u);
  stop_whining = saved;
  std::string err = test_stderr_take ();
  EXPECT_NE (err.find ("unexpected demangled name 'x)y'"), std::string::npos)
    << err;
}

// All the functions under test have the same shape: they take a name and return a string to be
// released with free, or null when there is no such part. Null is expected for a name without
// parameters to strip, a plain function without a class, and text that does not parse. The last
// four rows take mangled names, the others demangled ones.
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

// A suffix such as @plt is not part of the mangled name, so it has to be set aside while
// demangling and put back afterwards. A name that is not mangled gives null, not a copy.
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

} // namespace
