/* C++ namespace look-up: enclosing namespaces, using directives (with
   cycles, exclusions and aliases), anonymous namespaces, members of
   classes and their base classes, overload candidates, and the C
   grammar's qualified and file-qualified names resolved to symbols built
   through the symbol-table builder.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-symtab.h"

#include "cp-support.h"
#include "expression.h"
#include "language.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{

using symtab_fixture::make_symbol;
using symtab_fixture::make_type_symbol;

class CpNamespaceTest : public ::testing::Test
{
protected:
  static inline struct kezarch *arch;
  std::unique_ptr<symtab_fixture::test_program_space> ps;
  struct objfile *prog;
  struct type *int_type;

  struct symbol *ns_var, *abc, *x_global, *x_in_a, *x_in_ab, *y_in_a, *d_val,
    *e_hidden, *e_shown, *anon_hid, *base_sm, *file_var, *t_base, *t_derived,
    *t_ns, *t_a, *t_ab, *f_int, *f_char, *other_hid2;
  struct type *base_type, *derived_type, *more_derived_type;
  /* The body of A::B::f (namespace scope "A::B"), of a function that
     holds the using directives, and of a function of file two.  */
  const struct block *f_block, *user_block, *two_block;
  struct symtab *one, *two;

  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
  }

  struct symbol *
  var (const char *name, CORE_ADDR addr = 0x1000)
  {
    struct symbol *s = make_symbol (prog, name, VAR_DOMAIN, LOC_STATIC,
				    int_type, language_cplus);
    s->value.address = addr;
    return s;
  }

  struct symbol *
  function (const char *name)
  {
    struct type *ftype = arch_type_new (arch, TYPE_CODE_FUNC, 1, nullptr);
    TYPE_TARGET_TYPE (ftype) = int_type;
    return make_symbol (prog, name, VAR_DOMAIN, LOC_BLOCK, ftype,
			language_cplus);
  }

  struct type *
  namespace_type (const char *name)
  {
    return arch_type_new (arch, TYPE_CODE_NAMESPACE, 0, name);
  }

  struct block *
  function_block (struct symbol *fn, CORE_ADDR start, CORE_ADDR end,
		  const char *scope,
		  const std::vector<struct symbol *> &locals,
		  void (*directives) (struct objfile *))
  {
    struct context_stack *c = context_stack_push (context_stack_depth, start);
    c->name = fn;
    for (struct symbol *s : locals)
      pending_list_add_symbol (s, &local_symbols);
    if (directives != nullptr)
      directives (prog);
    c = pop_context ();
    struct block *b = block_finish (c->name, &local_symbols, c->old_blocks,
				    c->start_addr, end, prog);
    local_symbols = c->locals;
    if (scope != nullptr)
      block_namespace_scope_set (b, scope, &prog->objfile_obstack);
    pending_list_add_symbol (fn, &global_symbols);
    return b;
  }

  static void
  user_directives (struct objfile *objfile)
  {
    struct obstack *ob = &objfile->objfile_obstack;
    /* C and D import each other.  */
    cxx_record_using_directive ("C", "D", nullptr, nullptr, nullptr, 1, ob);
    cxx_record_using_directive ("D", "C", nullptr, nullptr, nullptr, 1, ob);
    /* The global scope sees E except its "hidden".  */
    static const char *const excludes[] = { "hidden", nullptr };
    cxx_record_using_directive ("", "E", nullptr, nullptr, excludes, 1, ob);
    /* An alias and a single declaration.  */
    cxx_record_using_directive ("", "A::B", "AB", nullptr, nullptr, 1, ob);
    cxx_record_using_directive ("", "A", nullptr, "y", nullptr, 1, ob);
  }

  void
  SetUp () override
  {
    test_streams_init ();
    set_target_kezarch (arch);
    language_select (language_cplus);
    ps.reset (new symtab_fixture::test_program_space ());
    prog = ps->add_objfile ("prog");
    int_type = builtin_type (arch)->int_type;
    buildsym_init ();

    /* C++ classes are named by their tags.  */
    base_type = arch_composite_type (arch, "Base", TYPE_CODE_STRUCT);
    base_type->main->name = "Base";
    composite_type_append_field (base_type, "i", int_type);
    derived_type = arch_composite_type (arch, "Derived", TYPE_CODE_STRUCT);
    derived_type->main->name = "Derived";
    type_cplus_part_alloc (derived_type);
    composite_type_append_field (derived_type, "Base", base_type);
    TYPE_CPLUS_SPECIFIC (derived_type)->n_baseclasses = 1;
    more_derived_type = arch_composite_type (arch, "More", TYPE_CODE_STRUCT);
    more_derived_type->main->name = "More";
    type_cplus_part_alloc (more_derived_type);
    composite_type_append_field (more_derived_type, "Derived", derived_type);
    TYPE_CPLUS_SPECIFIC (more_derived_type)->n_baseclasses = 1;

    /* File one.  */
    symtab_build_start ("one.cc", "/src", 0x100);
    ns_var = var ("ns::var");
    abc = var ("A::B::c");
    x_global = var ("x");
    x_in_a = var ("A::x");
    x_in_ab = var ("A::B::x");
    y_in_a = var ("A::y");
    d_val = var ("D::dval");
    e_hidden = var ("E::hidden");
    e_shown = var ("E::shown");
    base_sm = var ("Base::sm");
    anon_hid = var ("(anonymous namespace)::hid");
    f_int = function ("ns::f(int)");
    f_char = function ("ns::f(char)");
    t_ns = make_type_symbol (prog, "ns", namespace_type ("ns"));
    t_a = make_type_symbol (prog, "A", namespace_type ("A"));
    t_ab = make_type_symbol (prog, "A::B", namespace_type ("A::B"));
    t_base = make_type_symbol (prog, "Base", base_type);
    t_derived = make_type_symbol (prog, "Derived", derived_type);
    for (struct symbol *s :
	 { ns_var, abc, x_global, x_in_a, x_in_ab, y_in_a, d_val, e_hidden,
	   e_shown, base_sm, anon_hid, t_ns, t_a, t_ab, t_base, t_derived })
      pending_list_add_symbol (s, &global_symbols);
    file_var = var ("fvar");
    pending_list_add_symbol (file_var, &file_symbols);

    f_block = function_block (function ("A::B::f"), 0x100, 0x140, "A::B", {},
			      nullptr);
    user_block = function_block (function ("user"), 0x140, 0x180, nullptr, {},
				 user_directives);
    function_block (f_int, 0x180, 0x190, "ns", {}, nullptr);
    function_block (f_char, 0x190, 0x1a0, "ns", {}, nullptr);
    /* File one's anonymous namespace is visible throughout the file.  */
    cxx_record_using_directive ("", "(anonymous namespace)", nullptr, nullptr,
				nullptr, 1, &prog->objfile_obstack);
    one = end_symtab (0x1a0, prog, 0);

    /* File two has an anonymous namespace of its own.  */
    symtab_build_start ("two.cc", "/src", 0x200);
    other_hid2 = var ("(anonymous namespace)::hid2");
    pending_list_add_symbol (other_hid2, &global_symbols);
    two_block = function_block (function ("two_fn"), 0x200, 0x210, nullptr, {},
				nullptr);
    cxx_record_using_directive ("", "(anonymous namespace)", nullptr, nullptr,
				nullptr, 1, &prog->objfile_obstack);
    two = end_symtab (0x210, prog, 0);
  }

  void
  TearDown () override
  {
    buildsym_free_pending ();
    ps.reset ();
    language_select (language_c);
  }
};

TEST_F (CpNamespaceTest, EnclosingNamespacesInnermostFirst)
{
  /* x exists in A::B, A and the global scope.  */
  EXPECT_EQ (lookup_symbol ("x", f_block, VAR_DOMAIN, nullptr), x_in_ab);
  EXPECT_EQ (lookup_symbol ("x", user_block, VAR_DOMAIN, nullptr), x_global);
  /* y only in A.  */
  EXPECT_EQ (lookup_symbol ("y", f_block, VAR_DOMAIN, nullptr), y_in_a);
  EXPECT_EQ (lookup_symbol ("c", f_block, VAR_DOMAIN, nullptr), abc);
  EXPECT_EQ (lookup_symbol ("c", two_block, VAR_DOMAIN, nullptr), nullptr);
  EXPECT_EQ (lookup_symbol ("A::B::c", nullptr, VAR_DOMAIN, nullptr), abc);
  EXPECT_EQ (cxx_lookup_symbol_nonlocal ("x", f_block, VAR_DOMAIN), x_in_ab);
  EXPECT_STREQ (block_namespace_scope (f_block), "A::B");
  EXPECT_STREQ (block_namespace_scope (user_block), "");
}

TEST_F (CpNamespaceTest, UsingDirectivesCyclesExclusionsAndAliases)
{
  /* A name imported into C through D, whose directive leads back to C:
     the in-search marks end the cycle.  */
  EXPECT_EQ (cxx_lookup_in_namespace ("C", "dval", user_block, VAR_DOMAIN),
	     d_val);
  EXPECT_EQ (cxx_lookup_in_namespace ("C", "nowhere", user_block, VAR_DOMAIN),
	     nullptr);
  EXPECT_EQ (cxx_lookup_in_namespace ("D", "nowhere", user_block, VAR_DOMAIN),
	     nullptr);

  /* The directive for E excludes "hidden" only; the marks are cleared
     after every look-up.  */
  EXPECT_EQ (lookup_symbol ("hidden", user_block, VAR_DOMAIN, nullptr),
	     nullptr);
  EXPECT_EQ (lookup_symbol ("shown", user_block, VAR_DOMAIN, nullptr),
	     e_shown);
  EXPECT_EQ (lookup_symbol ("shown", user_block, VAR_DOMAIN, nullptr),
	     e_shown);
  for (struct using_directive *u = block_using_directives (user_block);
       u != nullptr; u = u->next_directive)
    EXPECT_FALSE (u->in_search) << u->source;

  /* A single declaration brings in that name only.  */
  EXPECT_EQ (lookup_symbol ("y", user_block, VAR_DOMAIN, nullptr), y_in_a);
  /* Outside the function the directives do not apply.  */
  EXPECT_EQ (lookup_symbol ("shown", two_block, VAR_DOMAIN, nullptr), nullptr);
  EXPECT_EQ (lookup_symbol ("y", two_block, VAR_DOMAIN, nullptr), nullptr);
}

TEST_F (CpNamespaceTest, RecordingDirectivesSkipsDuplicates)
{
  struct using_directive *saved = using_directives;
  using_directives = nullptr;
  struct obstack *ob = &prog->objfile_obstack;
  static const char *const ex1[] = { "a", nullptr };
  static const char *const ex2[] = { "b", nullptr };
  cxx_record_using_directive ("", "S", nullptr, nullptr, ex1, 1, ob);
  cxx_record_using_directive ("", "S", nullptr, nullptr, ex1, 1, ob);
  cxx_record_using_directive ("", "S", nullptr, nullptr, ex2, 1, ob);
  cxx_record_using_directive ("", "S", "T", nullptr, nullptr, 1, ob);
  cxx_record_using_directive ("", "S", "T", nullptr, nullptr, 1, ob);
  int count = 0;
  for (struct using_directive *u = using_directives; u != nullptr;
       u = u->next_directive)
    count++;
  EXPECT_EQ (count, 3);
  using_directives = saved;
}

TEST_F (CpNamespaceTest, AnonymousNamespaces)
{
  struct using_directive *saved = using_directives;
  using_directives = nullptr;
  struct symbol *s
    = make_symbol (prog, "_ZN12_GLOBAL__N_11a12_GLOBAL__N_11fEv", VAR_DOMAIN,
		   LOC_BLOCK, nullptr, language_cplus);
  ASSERT_STREQ (symbol_display_name (s),
		"(anonymous namespace)::a::(anonymous namespace)::f()");
  cxx_record_anonymous_namespaces (s, prog);
  std::vector<std::pair<std::string, std::string>> got;
  for (struct using_directive *u = using_directives; u != nullptr;
       u = u->next_directive)
    got.emplace_back (u->destination, u->source);
  std::vector<std::pair<std::string, std::string>> expected = {
    { "(anonymous namespace)::a",
      "(anonymous namespace)::a::(anonymous namespace)" },
    { "", "(anonymous namespace)" },
  };
  EXPECT_EQ (got, expected);
  using_directives = saved;

  EXPECT_TRUE (cxx_is_anonymous_namespace ("x::(anonymous namespace)::y"));
  EXPECT_FALSE (cxx_is_anonymous_namespace ("x::anonymous::y"));

  /* Each file sees its own anonymous namespace only.  */
  EXPECT_EQ (lookup_symbol ("hid", user_block, VAR_DOMAIN, nullptr), anon_hid);
  EXPECT_EQ (lookup_symbol ("hid2", user_block, VAR_DOMAIN, nullptr), nullptr);
  EXPECT_EQ (lookup_symbol ("hid2", two_block, VAR_DOMAIN, nullptr),
	     other_hid2);
}

TEST_F (CpNamespaceTest, MembersOfClassesAndTheirBaseClasses)
{
  EXPECT_EQ (cp_lookup_nested_symbol (base_type, "sm", nullptr), base_sm);
  EXPECT_EQ (cp_lookup_nested_symbol (derived_type, "sm", nullptr), base_sm);
  EXPECT_EQ (cp_lookup_nested_symbol (more_derived_type, "sm", nullptr),
	     base_sm);
  EXPECT_EQ (cp_lookup_nested_symbol (derived_type, "none", nullptr), nullptr);
  EXPECT_EQ (cp_lookup_nested_symbol (symbol_type (t_ab), "c", nullptr), abc);
  EXPECT_EQ (cp_lookup_nested_symbol (symbol_type (t_a), "B", nullptr), t_ab);

  EXPECT_EQ (cxx_find_base_class_by_name (more_derived_type, "Base"),
	     base_type);
  EXPECT_EQ (cxx_find_base_class_by_name (more_derived_type, "Derived"),
	     derived_type);
  EXPECT_EQ (cxx_find_base_class_by_name (base_type, "Derived"), nullptr);

  /* A qualified name whose prefix is a class.  */
  EXPECT_EQ (lookup_symbol ("Derived::sm", user_block, VAR_DOMAIN, nullptr),
	     base_sm);

  struct type *fn = arch_type_new (arch, TYPE_CODE_FUNC, 1, nullptr);
  EXPECT_EQ (cp_lookup_nested_symbol (fn, "x", nullptr), nullptr);
  EXPECT_DEATH_REPORTED (cp_lookup_nested_symbol (int_type, "x", nullptr),
			 "cp_lookup_nested_symbol called on a non-aggregate "
			 "type.");
}

TEST_F (CpNamespaceTest, TransparentTypes)
{
  EXPECT_EQ (cxx_lookup_transparent_type ("Base"), base_type);
  EXPECT_EQ (cxx_lookup_transparent_type ("NoSuch"), nullptr);
}

TEST_F (CpNamespaceTest, OverloadCandidates)
{
  struct symbol **list = overload_candidates_for_name ("f", "ns");
  std::vector<struct symbol *> got;
  for (struct symbol **p = list; *p != nullptr; p++)
    got.push_back (*p);
  mem_free (list);
  ASSERT_EQ (got.size (), 2u);
  EXPECT_TRUE ((got[0] == f_int && got[1] == f_char)
	       || (got[0] == f_char && got[1] == f_int));

  list = overload_candidates_for_name ("g", "ns");
  EXPECT_EQ (list[0], nullptr);
  /* Argument-dependent look-up extends the same list.  */
  struct type *arg = pointer_type_to (derived_type);
  list = make_symbol_overload_list_adl (&arg, 1, "g");
  EXPECT_EQ (list[0], nullptr);
  mem_free (list);
}

/* TEXT copied so that its terminating NUL is the last readable byte: the
   page after it is inaccessible, so reading past the end faults.  */
class guarded_text
{
public:
  explicit guarded_text (const char *text)
  {
    m_page = (size_t) sysconf (_SC_PAGESIZE);
    m_base = (char *) mmap (nullptr, 2 * m_page, PROT_READ | PROT_WRITE,
			    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE (m_base, (char *) MAP_FAILED);
    mprotect (m_base + m_page, m_page, PROT_NONE);
    size_t len = strlen (text);
    m_text = m_base + m_page - len - 1;
    memcpy (m_text, text, len + 1);
  }
  ~guarded_text ()
  {
    munmap (m_base, 2 * m_page);
  }
  const char *
  c_str () const
  {
    return m_text;
  }

private:
  size_t m_page;
  char *m_base;
  char *m_text;
};

TEST_F (CpNamespaceTest, StrayColonsInLookedUpNamesStayInsideTheName)
{
  /* Names a user can quote that end in a lone colon: none of them names
     a symbol, and the scope scan must not step over the terminator.  */
  struct
  {
    const char *name;
    unsigned int prefix;
  } cases[] = {
    { "a:", 0 }, { ":::", 0 }, { "A::B:", 1 }, { "A<b:", 0 }, { "A::f<x:", 1 },
  };
  for (const auto &c : cases)
    {
      guarded_text text (c.name);
      EXPECT_EQ (cp_entire_prefix_len (text.c_str ()), c.prefix) << c.name;
      for (const struct block *b :
	   { f_block, user_block, (const struct block *) nullptr })
	EXPECT_EQ (lookup_symbol (text.c_str (), b, VAR_DOMAIN, nullptr),
		   nullptr)
	  << c.name;
    }
}

TEST_F (CpNamespaceTest, StrayColonsInScopesFromDebugInformation)
{
  /* A block whose recorded namespace scope ends in a lone colon: the
     walk over the enclosing scopes stays inside the text.  */
  guarded_text scope ("A:");
  symtab_build_start ("three.cc", "/src", 0x300);
  struct symbol *fn = function ("g");
  const struct block *b
    = function_block (fn, 0x300, 0x310, nullptr, {}, nullptr);
  block_namespace_scope_set ((struct block *) b, scope.c_str (),
			     &prog->objfile_obstack);
  end_symtab (0x310, prog, 0);
  EXPECT_EQ (lookup_symbol ("x", b, VAR_DOMAIN, nullptr), x_in_a);
  EXPECT_EQ (lookup_symbol ("nothing", b, VAR_DOMAIN, nullptr), nullptr);

  /* A demangled name whose anonymous namespace is followed by a lone
     colon records no directive.  */
  struct using_directive *saved = using_directives;
  using_directives = nullptr;
  guarded_text demangled ("(anonymous namespace):");
  struct symbol *s = make_symbol (prog, "s", VAR_DOMAIN, LOC_STATIC, int_type,
				  language_cplus);
  symbol_demangled_name_set (s, demangled.c_str (), &prog->objfile_obstack);
  cxx_record_anonymous_namespaces (s, prog);
  EXPECT_EQ (using_directives, nullptr);
  using_directives = saved;
}

/* The symbol of a parsed variable reference, or null.  */
struct symbol *
parsed_symbol (const char *text, std::string *error = nullptr)
{
  struct symbol *sym = nullptr;
  std::string msg;
  struct exception_record rec = test_run_caught (
    [&] () {
      struct expression *expr = expression_parse (text);
      if (expr->nelts >= 4 && expr->elts[0].opcode == OP_VAR_VALUE)
	sym = expr->elts[2].symbol;
      mem_free (expr);
    },
    &msg);
  if (error != nullptr)
    *error = rec.reason != 0 ? msg : "";
  return sym;
}

TEST_F (CpNamespaceTest, PrefixesThatNameNoClassHaveNoMembers)
{
  /* x is an int and user a function: a name qualified by either names
     nothing, in every block.  */
  for (const char *name : { "x::y", "x::x", "user::y", "A::x::y" })
    for (const struct block *b :
	 { f_block, user_block, (const struct block *) nullptr })
      EXPECT_EQ (lookup_symbol (name, b, VAR_DOMAIN, nullptr), nullptr)
	<< name;

  /* The same name quoted in an expression is an unknown symbol.  */
  language_select (language_cplus);
  std::string err;
  EXPECT_EQ (parsed_symbol ("'x::y'", &err), nullptr);
  EXPECT_EQ (err, "No symbol \"x::y\" in current context.");
}

TEST_F (CpNamespaceTest, GrammarResolvesQualifiedAndFileNames)
{
  struct
  {
    enum language lang;
    const char *text;
    struct symbol **sym;
  } cases[] = {
    { language_cplus, "'one.cc'::fvar", &file_var },
    { language_cplus, "'/src/one.cc'::fvar", &file_var },
    { language_c, "'one.cc'::fvar", &file_var },
    { language_cplus, "ns::var", &ns_var },
    { language_cplus, "A::B::c", &abc },
    { language_cplus, "::x", &x_global },
    { language_cplus, "A::x", &x_in_a },
    { language_cplus, "Derived::sm", &base_sm },
  };
  for (const auto &c : cases)
    {
      language_select (c.lang);
      std::string err;
      EXPECT_EQ (parsed_symbol (c.text, &err), *c.sym)
	<< c.text << " (" << language_name_by_code (c.lang) << "): " << err;
    }

  language_select (language_cplus);
  std::string err;
  EXPECT_EQ (parsed_symbol ("'one.cc'::nothing", &err), nullptr);
  /* An unknown member of a namespace is left to evaluation.  */
  EXPECT_EQ (parsed_symbol ("A::B::nothing", &err), nullptr);
  language_select (language_c);
  EXPECT_EQ (parsed_symbol ("'one.cc'::nothing", &err), nullptr);
  EXPECT_EQ (err, "No symbol \"nothing\" in specified context.");
}

} // namespace
