/* Dictionaries: the name hash, the four implementations, their iteration
   orders and name matching.  */
#include "test-support.h"
#include "test-symtab.h"

#include "dictionary.h"

#include <gtest/gtest.h>
#include <strings.h>
#include <string>
#include <vector>

namespace
{

using symtab_fixture::make_symbol;

class DictionaryTest : public ::testing::Test
{
protected:
  std::unique_ptr<symtab_fixture::test_program_space> ps;
  struct objfile *objfile;
  struct pending *list = nullptr;

  void
  SetUp () override
  {
    test_streams_init ();
    ps.reset (new symtab_fixture::test_program_space ());
    objfile = ps->add_objfile ("dict");
    buildsym_init ();
  }

  /* Hand the pending list back to the builder, which frees it.  */
  void
  release_list ()
  {
    file_symbols = list;
    list = nullptr;
    buildsym_free_pending ();
  }

  void
  TearDown () override
  {
    release_list ();
    ps.reset ();
  }

  struct symbol *
  sym (const std::string &name, enum language lang = language_c)
  {
    return make_symbol (objfile, name.c_str (), VAR_DOMAIN, LOC_STATIC,
			nullptr, lang);
  }

  /* A pending list of N symbols s0, s1, ...  */
  std::vector<struct symbol *>
  fill (int n)
  {
    std::vector<struct symbol *> syms;
    for (int i = 0; i < n; i++)
      {
	syms.push_back (sym ("s" + std::to_string (i)));
	pending_list_add_symbol (syms.back (), &list);
      }
    return syms;
  }

  static std::vector<struct symbol *>
  all (const struct dictionary *dict)
  {
    std::vector<struct symbol *> v;
    struct dict_iterator iter;
    for (struct symbol *s = dict_iter_all_first (dict, &iter); s != nullptr;
	 s = dict_iter_all_next (&iter))
      v.push_back (s);
    return v;
  }

  static std::vector<struct symbol *>
  named (const struct dictionary *dict, const char *name)
  {
    std::vector<struct symbol *> v;
    struct dict_iterator iter;
    for (struct symbol *s = dict_iter_named_first (dict, name, &iter);
	 s != nullptr; s = dict_iter_named_next (name, &iter))
      v.push_back (s);
    return v;
  }
};

TEST (DictNameHash, NamesThatMatchHashAlike)
{
  static const struct
  {
    const char *a, *b;
  } alike[] = {
    { "pkg__sub", "_ada_pkg__sub" },
    { "pkg__subTKB", "pkg__sub" },
    { "foo (int)", "foo" },
    { "foo(int)", "foo" },
    { "FOO", "foo" },
    { "pkg__sub", "sub" },
    { "abc$1", "abc" },
    { "abc.2", "abc" },
    { "abcX", "abc" },
    { "_x y", "_xy" },
    { "a b::c", "ab::c" },
    { "ns::f (int, char)", "ns::f" },
  };
  for (const auto &c : alike)
    EXPECT_EQ (dict_name_hash (c.a), dict_name_hash (c.b))
      << c.a << " / " << c.b;

  static const struct
  {
    const char *a, *b;
  } differ[] = {
    { "foo", "bar" },
    { "a_b", "ab" },
    { "pkg__Sub", "Sub" },
    { "ns::f", "ns::g" },
  };
  for (const auto &c : differ)
    EXPECT_NE (dict_name_hash (c.a), dict_name_hash (c.b))
      << c.a << " / " << c.b;
}

TEST_F (DictionaryTest, FixedHashedBucketCounts)
{
  static const struct
  {
    int symbols, buckets;
  } cases[] = { { 0, 1 }, { 4, 1 }, { 5, 2 }, { 12, 3 }, { 250, 51 } };

  struct obstack *ob = &objfile->objfile_obstack;
  for (const auto &c : cases)
    {
      std::vector<struct symbol *> syms = fill (c.symbols);
      struct dictionary *dict = dict_new_hashed (ob, list);
      EXPECT_EQ (dict_kind (dict), 0);
      EXPECT_EQ (dict_capacity (dict), c.buckets) << c.symbols;
      EXPECT_EQ ((int) all (dict).size (), c.symbols);
      EXPECT_EQ (dict_is_empty (dict), c.symbols == 0);
      for (struct symbol *s : syms)
	{
	  std::vector<struct symbol *> found
	    = named (dict, symbol_lookup_name (s));
	  ASSERT_EQ (found.size (), 1u) << symbol_lookup_name (s);
	  EXPECT_EQ (found[0], s);
	}
      release_list ();
    }
}

TEST_F (DictionaryTest, LinearKeepsInsertionOrderAcrossPendingBlocks)
{
  std::vector<struct symbol *> syms = fill (250);
  struct dictionary *dict = dict_new_linear (&objfile->objfile_obstack, list);
  EXPECT_EQ (dict_kind (dict), 2);
  EXPECT_EQ (dict_capacity (dict), 250);
  EXPECT_EQ (all (dict), syms);
}

TEST_F (DictionaryTest, HashedChainsKeepTheOrderSymbolsWereAdded)
{
  /* Equal names share a bucket; the chain lists them as added.  */
  std::vector<struct symbol *> syms;
  for (int i = 0; i < 150; i++)
    {
      syms.push_back (sym ("same"));
      pending_list_add_symbol (syms.back (), &list);
    }
  struct dictionary *dict = dict_new_hashed (&objfile->objfile_obstack, list);
  EXPECT_EQ (named (dict, "same"), syms);
}

TEST_F (DictionaryTest, GrowableDictionariesGrowAndKeepEverySymbol)
{
  std::vector<struct symbol *> syms;
  for (int i = 0; i < 120; i++)
    syms.push_back (sym ("g" + std::to_string (i)));

  struct dictionary *hashed = dict_new_hashed_growable ();
  struct dictionary *linear = dict_new_linear_growable ();
  EXPECT_TRUE (dict_is_empty (hashed));
  EXPECT_TRUE (dict_is_empty (linear));
  for (struct symbol *s : syms)
    {
      dict_add_symbol (hashed, s);
      dict_add_symbol (linear, s);
    }
  EXPECT_EQ (dict_kind (hashed), 1);
  EXPECT_EQ (dict_kind (linear), 3);
  EXPECT_EQ (dict_capacity (hashed), 120);
  EXPECT_EQ (dict_capacity (linear), 120);
  EXPECT_EQ (all (linear), syms);
  EXPECT_EQ (all (hashed).size (), syms.size ());
  for (struct symbol *s : syms)
    {
      EXPECT_EQ (named (hashed, symbol_lookup_name (s)),
		 std::vector<struct symbol *>{ s });
      EXPECT_EQ (named (linear, symbol_lookup_name (s)),
		 std::vector<struct symbol *>{ s });
    }
  dict_free (hashed);
  dict_free (linear);
}

TEST_F (DictionaryTest, AddPendingAddsNewestBlockFirst)
{
  std::vector<struct symbol *> syms = fill (150);
  struct dictionary *linear = dict_new_linear_growable ();
  dict_add_pending (linear, list);
  std::vector<struct symbol *> expected (syms.begin () + 100, syms.end ());
  expected.insert (expected.end (), syms.begin (), syms.begin () + 100);
  EXPECT_EQ (all (linear), expected);
  dict_free (linear);
}

static int
compare_ignoring_case (const char *symbol_name, const char *wanted)
{
  return strcasecmp (symbol_name, wanted);
}

TEST_F (DictionaryTest, NameMatchingAndCaseInsensitiveComparisons)
{
  struct symbol *method = sym ("A::f(int)", language_cplus);
  struct symbol *spaced = sym ("B::g ( char )", language_cplus);
  struct symbol *upper = sym ("COUNT");
  struct symbol *plain = sym ("other");
  for (struct symbol *s : { method, spaced, upper, plain })
    pending_list_add_symbol (s, &list);

  for (int kind = 0; kind < 2; kind++)
    {
      struct dictionary *dict
	= kind == 0 ? dict_new_hashed (&objfile->objfile_obstack, list)
		    : dict_new_linear (&objfile->objfile_obstack, list);

      /* A C++ name with parameters answers the name without them.  */
      EXPECT_EQ (named (dict, "A::f"), std::vector<struct symbol *>{ method });
      EXPECT_EQ (named (dict, "B::g"), std::vector<struct symbol *>{ spaced });
      EXPECT_TRUE (named (dict, "A::g").empty ());

      /* Case differs: the plain match refuses, a case-insensitive
	 comparison finds it in the same bucket.  */
      EXPECT_TRUE (named (dict, "count").empty ());
      struct dict_iterator iter;
      EXPECT_EQ (
	dict_iter_compare_first (dict, "count", compare_ignoring_case, &iter),
	upper);
      EXPECT_EQ (
	dict_iter_compare_next ("count", compare_ignoring_case, &iter),
	nullptr);
    }
}

TEST_F (DictionaryTest, FixedDictionariesRefuseNewSymbols)
{
  struct symbol *s = sym ("x");
  struct dictionary *hashed
    = dict_new_hashed (&objfile->objfile_obstack, nullptr);
  struct dictionary *linear
    = dict_new_linear (&objfile->objfile_obstack, nullptr);
  EXPECT_DEATH_REPORTED (dict_add_symbol (hashed, s),
			 "dict_add_symbol: non-expandable dictionary");
  EXPECT_DEATH_REPORTED (dict_add_symbol (linear, s),
			 "dict_add_symbol: non-expandable dictionary");
}

} // namespace
