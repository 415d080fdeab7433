/* The COFF reader's full symbol tables, on the object files that
   coff_fixture.py writes for the x86-64 and the i386 machine types: the
   symbol tables of both source files, types completed across files,
   enumerations' signedness, blocks and line numbers.  */
#include "test-support.h"
#include "utils.h"
#include "block.h"
#include "dictionary.h"
#include "init.h"
#include "keztypes.h"
#include "main.h"
#include "minsyms.h"
#include "objfiles.h"
#include "inferior.h"
#include "cli/cli-decode.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "top.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace
{

class CoffReaderTest : public ::testing::TestWithParam<const char *>
{
protected:
  struct program_space pspace
  {
  };
  struct program_space *saved_pspace = nullptr;
  char *saved_debug_dir = nullptr;
  char private_debug_dir[32] = "/nonexistent-kez-debug-files";
  struct objfile *objfile = nullptr;

  void
  SetUp () override
  {
    test_streams_init ();
    test_debugger_init ();
    saved_pspace = current_program_space;
    current_program_space = &pspace;
    saved_debug_dir = separate_debug_directory;
    separate_debug_directory = private_debug_dir;
    std::string path
      = std::string (KEZ_FIXTURE_DIR) + "/coff/coffprog-" + GetParam () + ".o";
    std::string message;
    test_run_caught (
      [&] () {
	objfile = symbol_file_add_by_name (path.c_str (), 0, nullptr, 0);
      },
      &message);
    EXPECT_EQ (message, "");
  }

  void
  TearDown () override
  {
    while (pspace.objfiles != nullptr)
      free_objfile (pspace.objfiles);
    find_pc_section (0);
    current_program_space = saved_pspace;
    separate_debug_directory = saved_debug_dir;
    test_stdout_take ();
    test_stderr_take ();
  }

  struct symtab *
  symtab_named (const char *name)
  {
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      if (s->primary && strcmp (s->filename, name) == 0)
	return s;
    return nullptr;
  }

  /* The symbol NAME of DOMAIN in block WHICH of the symtab FILE.  */
  struct symbol *
  find (const char *file, int which, const char *name, enum domain_enum domain)
  {
    struct symtab *s = symtab_named (file);
    if (s == nullptr)
      return nullptr;
    const struct block *b = BLOCKVECTOR_BLOCK (s->blockvector, which);
    struct dict_iterator iter;
    for (struct symbol *sym = dict_iter_all_first (b->dict, &iter);
	 sym != nullptr; sym = dict_iter_all_next (&iter))
      if (strcmp (sym->linkage_name, name) == 0
	  && SYMBOL_DOMAIN (sym) == domain)
	return sym;
    return nullptr;
  }
};

TEST_P (CoffReaderTest, EachSourceFileHasItsSymtab)
{
  ASSERT_NE (objfile, nullptr);
  struct symtab *prog = symtab_named ("coffprog.c");
  ASSERT_NE (prog, nullptr);
  EXPECT_STREQ (prog->debugformat, "COFF");
  EXPECT_NE (symtab_named ("otherfil.c"), nullptr);
  EXPECT_NE (symtab_named ("_globals_"), nullptr);
  /* The functions are global, named without the target's leading
     character, and their blocks hold their code.  */
  for (const char *name : { "add", "main" })
    {
      SCOPED_TRACE (name);
      struct symbol *fn = find ("coffprog.c", BV_GLOBAL, name, VAR_DOMAIN);
      ASSERT_NE (fn, nullptr);
      EXPECT_EQ (SYMBOL_CLASS (fn), LOC_BLOCK);
      EXPECT_EQ (TYPE_CODE (fn->type), TYPE_CODE_FUNC);
      EXPECT_NE (minsym_lookup_by_name (name, nullptr, objfile).minsym,
		 nullptr);
    }
  struct symbol *add = find ("coffprog.c", BV_GLOBAL, "add", VAR_DOMAIN);
  const struct block *body = SYMBOL_BLOCK_VALUE (add);
  EXPECT_EQ (BLOCK_START (body), 0x0u);
  EXPECT_EQ (BLOCK_END (body), 0x20u);
  EXPECT_EQ (TYPE_NFIELDS (add->type), 2);
}

TEST_P (CoffReaderTest, OpaquePointerIsCompletedFromTheOtherFile)
{
  ASSERT_NE (objfile, nullptr);
  /* The first file's structure is empty; its typedef's pointed-to type
     receives the second file's complete one, without a look-up.  */
  for (const char *file : { "coffprog.c", "otherfil.c" })
    {
      SCOPED_TRACE (file);
      struct symbol *handle = find (file, BV_STATIC, "handle", VAR_DOMAIN);
      ASSERT_NE (handle, nullptr);
      ASSERT_EQ (TYPE_CODE (handle->type), TYPE_CODE_PTR);
      struct type *target = TYPE_TARGET_TYPE (handle->type);
      EXPECT_EQ (TYPE_LENGTH (target), 4u);
      ASSERT_EQ (TYPE_NFIELDS (target), 1);
      EXPECT_STREQ (TYPE_FIELDS (target)[0].name, "v");
    }
}

TEST_P (CoffReaderTest, EnumerationsAreSignedOnlyWithNegativeValues)
{
  ASSERT_NE (objfile, nullptr);
  struct
  {
    const char *tag;
    int is_unsigned;
    int nfields;
  } cases[] = { { "color", 1, 3 }, { "sign", 0, 2 } };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.tag);
      struct symbol *tag
	= find ("coffprog.c", BV_STATIC, c.tag, STRUCT_DOMAIN);
      ASSERT_NE (tag, nullptr);
      EXPECT_EQ (TYPE_CODE (tag->type), TYPE_CODE_ENUM);
      EXPECT_EQ ((int) TYPE_UNSIGNED (tag->type), c.is_unsigned);
      EXPECT_EQ (TYPE_NFIELDS (tag->type), c.nfields);
      EXPECT_EQ (TYPE_LENGTH (tag->type), 4u);
    }
  struct symbol *neg = find ("coffprog.c", BV_STATIC, "NEG", VAR_DOMAIN);
  ASSERT_NE (neg, nullptr);
  EXPECT_EQ (SYMBOL_CLASS (neg), LOC_CONST);
  EXPECT_EQ (neg->value.ivalue, -1);
}

TEST_P (CoffReaderTest, ArraysTakeOneDimensionPerDerivation)
{
  ASSERT_NE (objfile, nullptr);
  struct symbol *table = find ("_globals_", BV_GLOBAL, "table", VAR_DOMAIN);
  ASSERT_NE (table, nullptr);
  struct type *outer = table->type;
  ASSERT_EQ (TYPE_CODE (outer), TYPE_CODE_ARRAY);
  EXPECT_EQ (TYPE_LENGTH (outer), 24u);
  struct type *inner = TYPE_TARGET_TYPE (outer);
  ASSERT_EQ (TYPE_CODE (inner), TYPE_CODE_ARRAY);
  EXPECT_EQ (TYPE_LENGTH (inner), 8u);
  EXPECT_EQ (TYPE_LENGTH (TYPE_TARGET_TYPE (inner)), 2u);
}

INSTANTIATE_TEST_SUITE_P (Machines, CoffReaderTest,
			  ::testing::Values ("x86-64", "i386"));

} // namespace
