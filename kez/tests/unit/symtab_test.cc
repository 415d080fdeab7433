/* Symbols, blocks, the symbol-table builder and symbol look-up, on object
   files filled through the builder as a debug-information reader fills
   them.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-symtab.h"

#include "addrmap.h"
#include "cli-out.h"
#include "complaints.h"
#include "language.h"
#include "linespec.h"
#include "minsyms.h"
#include "solib.h"
#include "top.h"
#include "symfile.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using symtab_fixture::make_symbol;
using symtab_fixture::make_type_symbol;

// What SymtabTest::look hands back. A null sym means the name was not found. The block is whatever
// symbol_lookup_block held after the look-up, so it is null when the look-up recorded none.
struct found
{
  struct symbol *sym;
  const struct block *block;
};

// Every test starts with two object files filled by the three build functions, and checks results
// by comparing pointers with the members set there. Tests that need more code or symbols build
// further symtabs on top, so a change to the names or address ranges here can alter what those
// tests find.
class SymtabTest : public ::testing::Test
{
protected:
  // Shared by all tests and filled in before the first of them. The per-test SetUp reads it, as do
  // the helpers that make types.
  static inline struct kezarch *arch;
  // Owns the program space for one test. The object files come from it and are held as plain
  // pointers, so they must not be used after TearDown resets it.
  std::unique_ptr<symtab_fixture::test_program_space> ps;
  struct objfile *prog, *lib;
  struct type *int_type, *char_type;

  /* main.c: global gvar, static svar, struct point, function main
     [0x100, 0x200) with argument argc, a local gvar shadowing the global,
     a label done and a lexical block [0x150, 0x180) with inner.  */
  struct symtab *main_symtab;
  // The prefix tells which pending list a symbol was put on: g_ for global_symbols, s_ and t_ for
  // file_symbols, a_ and l_ for local_symbols. g_gvar and l_gvar are distinct symbols that share
  // the name "gvar".
  struct symbol *g_gvar, *s_svar, *g_main, *a_argc, *l_gvar, *l_inner,
    *t_point, *l_done;
  // Both are set from the results of close_scope in build_main, and serve as starting points and
  // as expected answers of look-ups.
  const struct block *main_block, *inner_block;
  /* util.c: its own static svar and a global util_fn [0x300, 0x340).  */
  struct symtab *util_symtab;
  // u_svar has the same name as s_svar but sits in another file's static block; which of the two a
  // look-up returns shows where it searched.
  struct symbol *u_svar, *g_util_fn;
  /* lib: global libvar.  */
  struct symbol *g_libvar;

  // googletest runs this once for each suite using the fixture. LazyIndexTest inherits it, so
  // test_arch::setup can be called a second time in one process and has to allow for that.
  static void
  SetUpTestSuite ()
  {
    test_arch::setup ();
    arch = test_arch::get ();
  }

  // The order matters. The architecture comes before the object files and the types taken from it,
  // the types before any symbol, and buildsym_init before the builder is used. main.c is built
  // ahead of util.c, which makes util.c the newer symtab; the tests rely on that when both hold a
  // static "svar".
  void
  SetUp () override
  {
    test_streams_init ();
    set_target_kezarch (arch);
    language_select (language_c);
    ps.reset (new symtab_fixture::test_program_space ());
    prog = ps->add_objfile ("prog");
    lib = ps->add_objfile ("lib");
    int_type = builtin_type (arch)->int_type;
    char_type = builtin_type (arch)->char_type;
    buildsym_init ();
    build_main ();
    build_util ();
    build_lib ();
  }

  // Frees symbols a test left on the builder's pending lists before the program space goes away,
  // and selects C again because a test may have chosen another language.
  void
  TearDown () override
  {
    buildsym_free_pending ();
    ps.reset ();
    language_select (language_c);
  }

  // Makes an int symbol in VAR_DOMAIN. It belongs to no block until the caller puts it on one of
  // the pending lists, and the caller also sets is_argument where it is needed, since LOC_ARG is
  // passed here only as the address class.
  struct symbol *
  var (struct objfile *of, const char *name,
       enum address_class aclass = LOC_STATIC, CORE_ADDR addr = 0)
  {
    struct symbol *s = make_symbol (of, name, VAR_DOMAIN, aclass, int_type);
    s->value.address = addr;
    return s;
  }

  // Each call makes a new function type returning int. It must not be shared, because closing the
  // function's scope fills in the parameters in the type itself.
  struct symbol *
  function (struct objfile *of, const char *name,
	    enum language lang = language_c)
  {
    struct type *ftype = arch_type_new (arch, TYPE_CODE_FUNC, 1, nullptr);
    TYPE_TARGET_TYPE (ftype) = int_type;
    return make_symbol (of, name, VAR_DOMAIN, LOC_BLOCK, ftype, lang);
  }

  /* Open a function or lexical scope at START.  */
  struct context_stack *
  open_scope (struct symbol *fn, CORE_ADDR start)
  {
    // A null FN opens a plain lexical block. Such a block has no function of its own, so
    // block_nearest_function on it goes on to the block around it.
    struct context_stack *c = context_stack_push (context_stack_depth, start);
    c->name = fn;
    return c;
  }

  // Scopes close innermost first. block_finish takes the symbols gathered in local_symbols since
  // the matching open_scope, and old_blocks tells it which finished blocks are older than this
  // scope; the ones added since become its children.
  struct block *
  close_scope (CORE_ADDR end, struct objfile *of)
  {
    struct context_stack *c = pop_context ();
    struct block *b = block_finish (c->name, &local_symbols, c->old_blocks,
				    c->start_addr, end, of);
    // Bring back the enclosing scope's symbols, and only once block_finish has used the inner
    // ones. When the block holding "inner" closes, the list again holds argc, gvar and done, which
    // then go into main's block.
    local_symbols = c->locals;
    return b;
  }

  // Each symbol lands in the block whose list it is on when that block is finished, so the calls
  // must keep their order: locals between the opening and closing of their scope, globals and
  // statics before end_symtab.
  void
  build_main ()
  {
    symtab_build_start ("main.c", "/src", 0x100);
    subfile_record_line (current_subfile, 10, 0x100);
    subfile_record_line (current_subfile, 11, 0x150);
    subfile_record_line (current_subfile, 0, 0x200);

    g_main = function (prog, "main");
    open_scope (g_main, 0x100);
    a_argc = var (prog, "argc", LOC_ARG);
    // Of the three symbols in main's own block only this one is flagged, and main's function type
    // accordingly ends up with one field.
    a_argc->is_argument = 1;
    pending_list_add_symbol (a_argc, &local_symbols);
    l_gvar = var (prog, "gvar", LOC_LOCAL);
    pending_list_add_symbol (l_gvar, &local_symbols);
    l_done = make_symbol (prog, "done", LABEL_DOMAIN, LOC_LABEL, nullptr);
    pending_list_add_symbol (l_done, &local_symbols);
    // From here on local_symbols collects for the nested block, until close_scope puts main's list
    // back.
    open_scope (nullptr, 0x150);
    l_inner = var (prog, "inner", LOC_LOCAL);
    pending_list_add_symbol (l_inner, &local_symbols);
    inner_block = close_scope (0x180, prog);
    main_block = close_scope (0x200, prog);

    // An address of its own and a place on global_symbols keep this "gvar" apart from the local
    // one, which is already inside main's finished block.
    g_gvar = var (prog, "gvar", LOC_STATIC, 0x2000);
    pending_list_add_symbol (g_main, &global_symbols);
    pending_list_add_symbol (g_gvar, &global_symbols);
    s_svar = var (prog, "svar", LOC_STATIC, 0x2004);
    pending_list_add_symbol (s_svar, &file_symbols);
    // The tag lives in STRUCT_DOMAIN, so a C look-up of "point" among the variables does not find
    // it.
    t_point
      = make_symbol (prog, "point", STRUCT_DOMAIN, LOC_TYPEDEF,
		     arch_composite_type (arch, "point", TYPE_CODE_STRUCT));
    pending_list_add_symbol (t_point, &file_symbols);

    // Turns the pending global and file lists into the two outer blocks and ends the unit. It has
    // to come after the last symbol of main.c; a symbol added later would go to the next unit.
    main_symtab = end_symtab (0x200, prog, 0);
  }

  // The name is absolute and no directory is given, which lets the file name tests tell a match on
  // the name alone from one that needs the directory. Code starts at 0x300, leaving [0x200, 0x300)
  // without a symtab; the tests probe 0x250 in that gap.
  void
  build_util ()
  {
    symtab_build_start ("/src/lib/util.c", nullptr, 0x300);
    g_util_fn = function (prog, "util_fn");
    open_scope (g_util_fn, 0x300);
    close_scope (0x340, prog);
    pending_list_add_symbol (g_util_fn, &global_symbols);
    u_svar = var (prog, "svar", LOC_STATIC, 0x3000);
    pending_list_add_symbol (u_svar, &file_symbols);
    util_symtab = end_symtab (0x340, prog, 0);
  }

  // This unit has data only: it starts and ends at 0x1000 and opens no function. It goes to the
  // other object file, so finding libvar from main.c means crossing from one file to the next.
  void
  build_lib ()
  {
    symtab_build_start ("lib.c", "/lib", 0x1000);
    g_libvar = var (lib, "libvar", LOC_STATIC, 0x5000);
    pending_list_add_symbol (g_libvar, &global_symbols);
    end_symtab (0x1000, lib, 0);
  }

  // Looks NAME up from BLOCK outwards; a null BLOCK means there is no scope to start from. The
  // null last argument means that a member of "this" cannot be reported to the caller.
  found
  look (const char *name, const struct block *block,
	enum domain_enum domain = VAR_DOMAIN)
  {
    // Clear the global first, or a look-up that records no block would appear to have found its
    // symbol in the block of the previous one.
    symbol_lookup_block = nullptr;
    struct symbol *s = lookup_symbol (name, block, domain, nullptr);
    return { s, symbol_lookup_block };
  }

  // The static block is the parent of the file's functions, so starting a look-up here sees the
  // file's statics but none of the locals.
  const struct block *
  static_block_of (struct symtab *s)
  {
    return BLOCKVECTOR_BLOCK (s->blockvector, BV_STATIC);
  }
};

// Checks the finished form of main.c. The blocks stand outermost first: global at 0, static at 1,
// main at 2 and the lexical block at 3, although the lexical block was the first to be closed.
TEST_F (SymtabTest, BuilderMakesBlockVectorsSymtabsAndLineTables)
{
  test_in_fresh_process ([&] () {
    ASSERT_NE (main_symtab, nullptr);
    EXPECT_STREQ (main_symtab->filename, "main.c");
    EXPECT_STREQ (main_symtab->dirname, "/src");
    EXPECT_TRUE (main_symtab->primary);
    EXPECT_EQ (main_symtab->language, language_c);
    EXPECT_EQ (main_symtab->objfile, prog);

    const struct blockvector *bv = main_symtab->blockvector;
    ASSERT_EQ (BLOCKVECTOR_NBLOCKS (bv), 4);
    // No split ranges were recorded for this unit, so it has no address map and look-ups by
    // address rely on the sorted blocks.
    EXPECT_EQ (BLOCKVECTOR_MAP (bv), nullptr);
    const struct block *global = BLOCKVECTOR_BLOCK (bv, BV_GLOBAL);
    const struct block *stat = BLOCKVECTOR_BLOCK (bv, BV_STATIC);
    EXPECT_EQ (BLOCK_SUPERBLOCK (global), nullptr);
    EXPECT_EQ (BLOCK_SUPERBLOCK (stat), global);
    EXPECT_EQ (BLOCKVECTOR_BLOCK (bv, 2), main_block);
    EXPECT_EQ (BLOCKVECTOR_BLOCK (bv, 3), inner_block);
    EXPECT_EQ (BLOCK_SUPERBLOCK (main_block), stat);
    EXPECT_EQ (BLOCK_SUPERBLOCK (inner_block), main_block);
    EXPECT_EQ (get_block_symtab (global), main_symtab);
    // The static block spans the unit's functions; with main alone that is [0x100, 0x200).
    EXPECT_EQ (BLOCK_START (stat), 0x100u);
    EXPECT_EQ (BLOCK_END (stat), 0x200u);

    EXPECT_EQ (symbol_block_value (g_main), main_block);
    EXPECT_EQ (BLOCK_FUNCTION (main_block), g_main);
    // "Nearest" and "enclosing" agree here because main is not inlined.
    // InlinedFunctionsHideTheirCallersLocals shows where they part.
    EXPECT_EQ (block_nearest_function (inner_block), g_main);
    EXPECT_EQ (block_enclosing_function (inner_block), g_main);
    EXPECT_EQ (block_enclosing_static (inner_block), stat);
    EXPECT_EQ (block_enclosing_static (stat), stat);
    EXPECT_EQ (block_enclosing_static (global), nullptr);
    EXPECT_EQ (block_outermost_global (inner_block), global);
    // The first argument is the inner one: the question is whether it lies within the second.
    EXPECT_TRUE (block_contains (inner_block, main_block));
    EXPECT_FALSE (block_contains (main_block, inner_block));

    for (struct symbol *s : { g_gvar, s_svar, g_main, a_argc, l_inner })
      EXPECT_EQ (symbol_symtab (s), main_symtab) << symbol_linkage_name (s);

    /* The function type learns its parameters from the block.  */
    ASSERT_EQ (TYPE_NFIELDS (symbol_type (g_main)), 1);
    EXPECT_EQ (TYPE_FIELD_TYPE (symbol_type (g_main), 0), int_type);

    ASSERT_NE (main_symtab->linetable, nullptr);
    ASSERT_EQ (main_symtab->linetable->nitems, 3);
    EXPECT_EQ (main_symtab->linetable->item[1].line, 11);
    EXPECT_EQ (main_symtab->linetable->item[1].pc, 0x150u);

    /* The symtabs are on the object file's list.  */
    int count = 0;
    // Counts main.c and util.c; lib.c hangs on the list of the other object file.
    for (struct symtab *s = prog->symtabs; s != nullptr; s = s->next)
      count++;
    EXPECT_EQ (count, 2);
  });
}

// Ranges include their start and exclude their end. 0x17f is still in the inner block, 0x180 is
// main's again, and 0x200 is past main and belongs to no block.
TEST_F (SymtabTest, InnermostBlockForPc)
{
  test_in_fresh_process ([&] () {
    const struct blockvector *bv = main_symtab->blockvector;
    const struct block *stat = BLOCKVECTOR_BLOCK (bv, BV_STATIC);
    struct
    {
      CORE_ADDR pc;
      const struct block *block;
    } cases[] = {
      { 0x100, main_block },  { 0x14f, main_block },  { 0x150, inner_block },
      { 0x160, inner_block }, { 0x17f, inner_block }, { 0x180, main_block },
      { 0x190, main_block },  { 0x1ff, main_block },  { 0x200, nullptr },
      { 0x50, nullptr },
    };
    for (const auto &c : cases)
      EXPECT_EQ (find_block_in_blockvector (bv, c.pc), c.block)
	<< std::hex << c.pc;
    (void) stat;

    EXPECT_EQ (symtab_for_pc_section (0x160, nullptr), main_symtab);
    EXPECT_EQ (symtab_for_pc_section (0x310, nullptr), util_symtab);
    // 0x250 lies between the end of main.c at 0x200 and the start of util.c at 0x300, so neither
    // the symtab nor the block look-up may settle for a neighbour.
    EXPECT_EQ (symtab_for_pc_section (0x250, nullptr), nullptr);
    EXPECT_EQ (block_at_pc_section (0x160, nullptr), inner_block);
    EXPECT_EQ (block_at_pc_section (0x250, nullptr), nullptr);
  });
}

// Each row names the starting block and the symbol expected. The search goes through the enclosing
// blocks, then the file's statics, then the globals of all object files. The same name thus gives
// different symbols from different starting points.
TEST_F (SymtabTest, LookUpFromTheInnerBlockOutwards)
{
  test_in_fresh_process ([&] () {
    const struct block *main_static = static_block_of (main_symtab);
    const struct block *util_static = static_block_of (util_symtab);
    struct
    {
      const char *name;
      const struct block *from;
      enum domain_enum domain;
      struct symbol *sym;
      const struct block *where;
    } cases[] = {
      { "inner", inner_block, VAR_DOMAIN, l_inner, inner_block },
      { "inner", main_block, VAR_DOMAIN, nullptr, nullptr },
      { "argc", inner_block, VAR_DOMAIN, a_argc, main_block },
      /* The local shadows the global of the same name.  */
      { "gvar", inner_block, VAR_DOMAIN, l_gvar, main_block },
      { "gvar", main_static, VAR_DOMAIN, g_gvar, nullptr },
      { "gvar", nullptr, VAR_DOMAIN, g_gvar, nullptr },
      /* Each file sees its own static.  */
      { "svar", inner_block, VAR_DOMAIN, s_svar, main_static },
      { "svar", util_static, VAR_DOMAIN, u_svar, util_static },
      /* Another object file's globals.  */
      { "libvar", inner_block, VAR_DOMAIN, g_libvar, nullptr },
      { "util_fn", inner_block, VAR_DOMAIN, g_util_fn, nullptr },
      { "nothing", inner_block, VAR_DOMAIN, nullptr, nullptr },
      /* Domains.  */
      { "point", inner_block, STRUCT_DOMAIN, t_point, main_static },
      { "point", inner_block, VAR_DOMAIN, nullptr, nullptr },
      { "done", inner_block, LABEL_DOMAIN, l_done, main_block },
      { "done", inner_block, VAR_DOMAIN, nullptr, nullptr },
      { "gvar", inner_block, LABEL_DOMAIN, nullptr, nullptr },
    };
    for (const auto &c : cases)
      {
	found f = look (c.name, c.from, c.domain);
	EXPECT_EQ (f.sym, c.sym) << c.name << " " << domain_name (c.domain);
	// A null "where" leaves the block unchecked. It is used for globals and for names that are not
	// found.
	if (c.where != nullptr)
	  {
	    EXPECT_EQ (f.block, c.where) << c.name;
	  }
      }

    /* Without a block, a file static of some file is still found: the
         first in the object file's symtab list, newest first.  */
    EXPECT_EQ (look ("svar", nullptr).sym, u_svar);
    EXPECT_EQ (static_symbol_lookup ("svar", VAR_DOMAIN), u_svar);
    // A search for globals alone must pass over both statics named "svar".
    EXPECT_EQ (global_symbol_lookup ("svar", nullptr, VAR_DOMAIN), nullptr);
    // With a block given, the static comes from that block's file and not from the newest symtab.
    EXPECT_EQ (static_block_lookup_symbol ("svar", util_static, VAR_DOMAIN),
	       u_svar);
    EXPECT_EQ (objfile_lookup_global_symbol (lib, "libvar", VAR_DOMAIN),
	       g_libvar);
    // This call stays within the object file it is given: gvar is in prog, so asking lib finds
    // nothing.
    EXPECT_EQ (objfile_lookup_global_symbol (lib, "gvar", VAR_DOMAIN),
	       nullptr);
    // Unlike the global look-up, the one by linkage name covers statics too. Both files in prog
    // hold "svar", and the newer one, util.c, wins.
    EXPECT_EQ (objfile_lookup_linkage_name (prog, "svar"), u_svar);
    EXPECT_EQ (objfile_lookup_linkage_name (prog, "gvar"), g_gvar);
  });
}

/* Under an index scope, look-ups in the expanded symtabs give what they
   give without one, also for a symtab expanded after the first look-up:
   the newest symtab holding a static of a name still comes first.  */
TEST_F (SymtabTest, IndexedLookUpsAnswerAsTheBlockByBlockOnes)
{
  test_in_fresh_process ([&] () {
    struct symbol *late_global = nullptr, *late_svar = nullptr;
    // Asks the same eight questions each time so that the answers can be compared as a whole. The
    // checks below use positions: 0 is the static "svar", 2 the global "late", and 5 "svar" by
    // linkage name.
    auto answers = [&] () {
      return std::vector<struct symbol *>{
	static_symbol_lookup ("svar", VAR_DOMAIN),
	global_symbol_lookup ("gvar", nullptr, VAR_DOMAIN),
	global_symbol_lookup ("late", nullptr, VAR_DOMAIN),
	static_symbol_lookup ("point", STRUCT_DOMAIN),
	static_symbol_lookup ("nothing", VAR_DOMAIN),
	objfile_lookup_linkage_name (prog, "svar"),
	objfile_lookup_linkage_name (prog, "util_fn"),
	objfile_lookup_linkage_name (lib, "libvar"),
      };
    };
    std::vector<struct symbol *> before = answers ();
    EXPECT_EQ (before[0], u_svar);
    EXPECT_EQ (before[2], nullptr);
    {
      // The index scope lasts until the closing brace. The answers asked for right after it opens
      // make sure the index has been used before late.c is added.
      expanded_lookup_index_scope scope;
      EXPECT_EQ (answers (), before);

      // Add a unit while the index is in use. It brings a name not seen before, "late", and a
      // third static "svar". The index must pick up both, and must let the new "svar" win over the
      // one in util.c.
      symtab_build_start ("late.c", "/src", 0x400);
      late_global = var (prog, "late", LOC_STATIC, 0x4000);
      pending_list_add_symbol (late_global, &global_symbols);
      late_svar = var (prog, "svar", LOC_STATIC, 0x4004);
      pending_list_add_symbol (late_svar, &file_symbols);
      end_symtab (0x440, prog, 0);

      std::vector<struct symbol *> indexed = answers ();
      EXPECT_EQ (indexed[0], late_svar);
      EXPECT_EQ (indexed[2], late_global);
      EXPECT_EQ (indexed[5], late_svar);
      // The answers under the index become the expected ones for the plain search after the scope
      // has ended.
      before = indexed;
    }
    EXPECT_EQ (answers (), before);
  });
}

/* What the shared-library support answers for "special", and the file
   it was asked for.  */
static struct symbol *special_answer;
// Set on every call of special_global, for names it does not answer as well. It therefore stays
// null only if the hook was not called at all, which the last check of the test depends on.
static struct objfile *special_asked_for;

// Knows a single name in a single domain. For anything else it returns null, which lets the
// ordinary look-up go on.
static struct symbol *
special_global (struct objfile *objfile, const char *name, int domain)
{
  special_asked_for = objfile;
  if (strcmp (name, "special") == 0 && domain == VAR_DOMAIN)
    return special_answer;
  return nullptr;
}

TEST_F (SymtabTest, SharedLibrarySupportAnswersGlobalLookUpsFirst)
{
  test_in_fresh_process ([&] () {
    /* Without a look-up of its own the support answers nothing.  */
    EXPECT_EQ (solib_global_symbol (prog, "special", VAR_DOMAIN), nullptr);

    /* The test architecture uses the default table.  */
    struct restore_table
    {
      // Runs on every way out of the test body, so the hook does not stay in the shared table for
      // later look-ups.
      ~restore_table ()
      {
	solib_target_ops.lookup_library_global = nullptr;
      }
    } restore;
    solib_target_ops.lookup_library_global = special_global;
    special_answer = g_libvar;
    special_asked_for = nullptr;
    EXPECT_EQ (solib_global_symbol (prog, "special", VAR_DOMAIN), g_libvar);
    EXPECT_EQ (special_asked_for, prog);
    /* Asked for the file of the block the look-up starts from, before the
         files' own globals; a name it does not know is looked up as
         usual.  */
    special_asked_for = nullptr;
    EXPECT_EQ (global_symbol_lookup ("special", inner_block, VAR_DOMAIN),
	       g_libvar);
    EXPECT_EQ (special_asked_for, prog);
    // A different answer for the same question shows that the hook is asked again, and that an
    // earlier result is not reused.
    special_answer = g_util_fn;
    EXPECT_EQ (global_symbol_lookup ("special", inner_block, VAR_DOMAIN),
	       g_util_fn);
    EXPECT_EQ (global_symbol_lookup ("libvar", inner_block, VAR_DOMAIN),
	       g_libvar);
    // The hook declines this domain and no object file defines "special", so the ordinary search
    // comes back empty too.
    EXPECT_EQ (global_symbol_lookup ("special", inner_block, STRUCT_DOMAIN),
	       nullptr);
    /* No block, no file to ask for.  */
    special_asked_for = nullptr;
    EXPECT_EQ (global_symbol_lookup ("special", nullptr, VAR_DOMAIN), nullptr);
    EXPECT_EQ (special_asked_for, nullptr);
  });
}

// The arguments are the language, the domain of the symbol and the domain asked for. C++, D, Java
// and Ada let a struct tag answer for a variable, C and Fortran do not.
TEST_F (SymtabTest, StructTagsAnswerVariableLookUpsOnlyInCxx)
{
  test_in_fresh_process ([&] () {
    struct
    {
      enum language lang;
      int matches;
    } cases[] = {
      { language_c, 0 },    { language_cplus, 1 }, { language_d, 1 },
      { language_java, 1 }, { language_ada, 1 },   { language_fortran, 0 },
    };
    for (const auto &c : cases)
      EXPECT_EQ (symbol_domain_matches (c.lang, STRUCT_DOMAIN, VAR_DOMAIN),
		 c.matches)
	<< language_name_by_code (c.lang);
    EXPECT_TRUE (
      symbol_domain_matches (language_c, LABEL_DOMAIN, LABEL_DOMAIN));
    // The rule works one way only: a variable does not answer a look-up for a struct tag, in C++
    // either.
    EXPECT_FALSE (
      symbol_domain_matches (language_cplus, VAR_DOMAIN, STRUCT_DOMAIN));
  });
}

// The argument "x" is put on the list before the local "x", yet the local must be found. "y"
// exists only as an argument and shows that arguments are still found when no local competes with
// them.
TEST_F (SymtabTest, AFunctionsLocalWinsOverItsArgumentOfTheSameName)
{
  test_in_fresh_process ([&] () {
    symtab_build_start ("dup.c", nullptr, 0x400);
    struct symbol *fn = function (prog, "dup");
    open_scope (fn, 0x400);
    struct symbol *arg = var (prog, "x", LOC_ARG);
    arg->is_argument = 1;
    struct symbol *local = var (prog, "x", LOC_LOCAL);
    struct symbol *only_arg = var (prog, "y", LOC_ARG);
    only_arg->is_argument = 1;
    for (struct symbol *s : { arg, local, only_arg })
      pending_list_add_symbol (s, &local_symbols);
    const struct block *b = close_scope (0x410, prog);
    pending_list_add_symbol (fn, &global_symbols);
    end_symtab (0x410, prog, 0);

    EXPECT_EQ (block_find_symbol (b, "x", VAR_DOMAIN), local);
    EXPECT_EQ (block_find_symbol (b, "y", VAR_DOMAIN), only_arg);
    /* Arguments keep their declaration order in the function type.  */
    EXPECT_EQ (TYPE_NFIELDS (symbol_type (fn)), 2);
  });
}

// The ranges nest: caller [0x500, 0x540), the inlined callee [0x510, 0x520) and a lexical block
// [0x514, 0x518) in it. By address all of this is inside caller, but a look-up from the innermost
// block must not see the caller's locals.
TEST_F (SymtabTest, InlinedFunctionsHideTheirCallersLocals)
{
  test_in_fresh_process ([&] () {
    symtab_build_start ("inl.c", nullptr, 0x500);
    struct symbol *caller = function (prog, "caller");
    open_scope (caller, 0x500);
    struct symbol *caller_local = var (prog, "secret", LOC_LOCAL);
    pending_list_add_symbol (caller_local, &local_symbols);
    struct symbol *callee = function (prog, "callee");
    // This flag alone makes callee an inlined function. Without it callee would be an ordinary
    // nested function, and block_enclosing_function would stop there.
    callee->is_inlined = 1;
    open_scope (callee, 0x510);
    struct symbol *callee_local = var (prog, "mine", LOC_LOCAL);
    pending_list_add_symbol (callee_local, &local_symbols);
    open_scope (nullptr, 0x514);
    const struct block *in_callee = close_scope (0x518, prog);
    const struct block *callee_block = close_scope (0x520, prog);
    const struct block *caller_block = close_scope (0x540, prog);
    pending_list_add_symbol (caller, &global_symbols);
    end_symtab (0x540, prog, 0);

    EXPECT_TRUE (block_is_inlined (callee_block));
    EXPECT_FALSE (block_is_inlined (caller_block));
    EXPECT_TRUE (block_contains (in_callee, caller_block));
    EXPECT_FALSE (block_contains (in_callee, static_block_of (main_symtab)));
    EXPECT_FALSE (block_contains (main_block, inner_block));
    // The nearest function may be an inlined one; the enclosing function skips inlined ones and
    // gives the function whose code this really is.
    EXPECT_EQ (block_nearest_function (in_callee), callee);
    EXPECT_EQ (block_enclosing_function (in_callee), caller);

    EXPECT_EQ (look ("mine", in_callee).sym, callee_local);
    // The search ends its walk through the locals at the inlined callee. Neither the statics nor
    // the globals have "secret", so nothing is found, although the caller's block does hold it.
    EXPECT_EQ (look ("secret", in_callee).sym, nullptr);
    EXPECT_EQ (look ("secret", caller_block).sym, caller_local);
  });
}

// Line numbers that do not fit an int must be held at the largest int, not wrapped. 4294967307 is
// 2^32 + 11 and would wrap to 11, a line of main.c that has code, so a wrapped value would give a
// believable but wrong place.
TEST_F (SymtabTest, LocationLineNumbersBeyondAnIntNameNoLine)
{
  test_in_fresh_process ([&] () {
    /* The label "done" of main at the line of 0x150.  */
    l_done->value.address = 0x150;
    // Offsets after a label count from its line: "main:done:-1" is 11 - 1 = 10.
    l_done->line = 11;
    // The result is either "file:line" for a resolved location or the text of the error.
    struct
    {
      const char *text;
      const char *result;
    } cases[] = {
      { "+1", "main.c:11" },
      { "main:done:-1", "main.c:10" },
      /* Past the last line of an int: no line, not a wrapped one.  */
      { "+2147483647", "No line 2147483647 in the current file." },
      { "+99999999999999999999", "No line 2147483647 in the current file." },
      { "main.c:4294967307", "No line 2147483647 in file \"main.c\"." },
      /* Line 1 has no code: the place is the code of line 10, named by
	 that line.  */
      { "-99999999999", "main.c:10" },
      { "main:done:+2147483647", "No line 2147483647 in file \"main.c\"." },
      { "main:done:4294967307", "No line 2147483647 in file \"main.c\"." },
    };
    for (const auto &c : cases)
      {
	std::string result;
	std::string message;
	test_run_caught (
	  [&] () {
	    struct symtabs_and_lines sals;
	    const char *p = c.text;
	    decode_line_with_default (&sals, &p, 0, main_symtab, 10);
	    for (int i = 0; i < sals.nelts; i++)
	      result += std::string (sals.sals[i].symtab->filename) + ":"
			+ std::to_string (sals.sals[i].line);
	    // The array of locations belongs to the caller once it has been decoded.
	    mem_free (sals.sals);
	  },
	  &message);
	// One of the two strings is empty in each case: an error leaves result unset, and success
	// leaves no message. Joining them lets one column hold either outcome.
	EXPECT_EQ (result + message, c.result) << c.text;
      }
  });
}

// The listing reads the source text, so this test needs a real file on disk and a symtab that
// carries its path.
TEST_F (SymtabTest, ListingToTheLargestLineEndsAtTheEndOfTheFile)
{
  test_in_fresh_process ([&] () {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/kez-list-XXXXXX";
    ASSERT_NE (mkdtemp (dir), nullptr);
    std::string path = std::string (dir) + "/listed.c";
    FILE *f = fopen (path.c_str (), "w");
    ASSERT_NE (f, nullptr);
    fputs ("one\ntwo\nthree\n", f);
    fclose (f);
    symtab_build_start (path.c_str (), nullptr, 0x400);
    subfile_record_line (current_subfile, 1, 0x400);
    subfile_record_line (current_subfile, 3, 0x410);
    subfile_record_line (current_subfile, 0, 0x420);
    end_symtab (0x420, prog, 0);
    struct ui_out *saved = current_uiout;
    // The listing goes through current_uiout, so point it at the stdout stream that
    // test_command_output captures. The old one is put back before the test ends.
    current_uiout = cli_out_new (stdout_stream);

    const struct
    {
      const char *command;
      const char *listing;
    } cases[] = {
      { "list listed.c:1,2", "1\tone\n2\ttwo\n" },
      { "list listed.c:2,2147483647", "2\ttwo\n3\tthree\n" },
      { "list listed.c:1,+2147483647", "1\tone\n2\ttwo\n3\tthree\n" },
      { "list listed.c:1,99999999999", "1\tone\n2\ttwo\n3\tthree\n" },
    };
    for (const auto &c : cases)
      EXPECT_EQ (test_command_output (c.command), c.listing) << c.command;

    current_uiout = saved;
    // The file goes first, since rmdir removes only an empty directory.
    unlink (path.c_str ());
    rmdir (dir);
  });
}

// A name matches if it is a tail of the full path that starts at a directory boundary. Case is
// ignored and a backslash counts as a slash. "src/main.c" matches although main.c was recorded
// without its directory, which is taken from dirname; "ain.c" starts in the middle of a name and
// does not match.
TEST_F (SymtabTest, SymtabsByFileName)
{
  test_in_fresh_process ([&] () {
    struct
    {
      const char *name;
      struct symtab *symtab;
    } cases[] = {
      { "main.c", main_symtab },
      { "MAIN.C", main_symtab },
      { "/src/main.c", main_symtab },
      { "src/main.c", main_symtab },
      { "ain.c", nullptr },
      { "util.c", util_symtab },
      { "lib/util.c", util_symtab },
      { "/src/lib/util.c", util_symtab },
      { "\\src\\lib\\util.c", util_symtab },
      { "other/util.c", nullptr },
      { "none.c", nullptr },
    };
    for (const auto &c : cases)
      EXPECT_EQ (lookup_symtab (c.name), c.symtab) << c.name;
  });
}

// These functions work on strings alone, so no fixture is needed. The colon of a drive also counts
// as a boundary, which makes "foo.c" match "C:foo.c". A search name longer than the file name
// never matches: "/src/foo.c" is not a tail of "foo.c".
TEST (SymtabFileNames, SearchTailsStartAtDirectoryBoundaries)
{
  struct
  {
    const char *file, *search;
    int matches;
  } cases[] = {
    { "/src/foo.c", "foo.c", 1 },      { "C:\\src\\foo.c", "foo.c", 1 },
    { "/src/barfoo.c", "foo.c", 0 },   { "/src/foo.c", "src/foo.c", 1 },
    { "/src/foo.c", "/src/foo.c", 1 }, { "/src/foo.c", "rc/foo.c", 0 },
    { "foo.c", "/src/foo.c", 0 },      { "C:foo.c", "foo.c", 1 },
    { "/SRC/Foo.C", "src/foo.c", 1 },  { "/src/foo.c", "/foo.c", 1 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (filename_matches_search_tail (c.file, c.search), c.matches)
      << c.file << " / " << c.search;
  // Returns zero for equal names, as strcmp does. Case and the kind of slash make no difference.
  EXPECT_EQ (file_name_compare ("a/B.c", "A\\b.C"), 0);
  EXPECT_NE (file_name_compare ("a.c", "b.c"), 0);
}

// The block is closed as [0x600, 0x700), but only its two ends hold code. 0x605 and 0x6f8 belong
// to the function, while 0x650 lies inside the outer range and in neither piece.
TEST_F (SymtabTest, AddressMapsAnswerForNonContiguousBlocks)
{
  test_in_fresh_process ([&] () {
    symtab_build_start ("split.c", nullptr, 0x600);
    struct symbol *fn = function (prog, "split");
    open_scope (fn, 0x600);
    struct block *b = close_scope (0x700, prog);
    /* The function's code lies in two pieces.  */
    block_range_record (b, 0x600, 0x60f);
    // Recording separate pieces is what gives the unit an address map; main.c records none and its
    // map is null.
    block_range_record (b, 0x6f0, 0x6ff);
    pending_list_add_symbol (fn, &global_symbols);
    struct symtab *s = end_symtab (0x700, prog, 0);

    const struct blockvector *bv = s->blockvector;
    ASSERT_NE (BLOCKVECTOR_MAP (bv), nullptr);
    EXPECT_EQ (find_block_in_blockvector (bv, 0x605), b);
    EXPECT_EQ (find_block_in_blockvector (bv, 0x6f8), b);
    /* The sorted search would say the function; the map knows better.  */
    EXPECT_EQ (find_block_in_blockvector (bv, 0x650), nullptr);
  });
}

// Feeds the builder ranges that cannot be right and checks that it patches them, reports them, and
// still makes a symtab.
TEST_F (SymtabTest, BuilderRepairsMalformedRanges)
{
  test_in_fresh_process ([&] () {
    int saved = stop_whining;
    // Let up to ten complaints be printed, and clear the earlier count below, so that the messages
    // checked later really come out.
    stop_whining = 10;
    complaints_clear (&symfile_complaints, 0, 0);

    symtab_build_start ("bad.c", nullptr, 0x800);
    struct symbol *fn = function (prog, "inverted");
    // The function ends at 0x870, before its start. The end is moved up to the start, which leaves
    // an empty block at 0x880.
    open_scope (fn, 0x880);
    struct block *inv = close_scope (0x870, prog);

    struct symbol *outer = function (prog, "outer");
    open_scope (outer, 0x900);
    // The lexical block sticks out of outer on both sides: [0x8f0, 0x9a0) against [0x900, 0x980).
    // It is closed first, so it can only be cut to size when outer itself is finished and its
    // range is known.
    open_scope (nullptr, 0x8f0);
    struct block *lexical = close_scope (0x9a0, prog);
    struct symbol *nested = function (prog, "nested");
    // nested also runs past the end of outer, to 0x9b0, but as it has a function symbol it keeps
    // its own range.
    open_scope (nested, 0x950);
    struct block *nested_block = close_scope (0x9b0, prog);
    close_scope (0x980, prog);
    pending_list_add_symbol (
      make_symbol (prog, "#hidden", VAR_DOMAIN, LOC_STATIC, int_type),
      &file_symbols);
    struct symtab *s = end_symtab (0x9b0, prog, 0);
    stop_whining = saved;

    EXPECT_EQ (BLOCK_START (inv), 0x880u);
    EXPECT_EQ (BLOCK_END (inv), 0x880u);
    /* A lexical block is clamped to its function; a nested function is
         not.  */
    EXPECT_EQ (BLOCK_START (lexical), 0x900u);
    EXPECT_EQ (BLOCK_END (lexical), 0x980u);
    EXPECT_EQ (BLOCK_START (nested_block), 0x950u);
    EXPECT_EQ (BLOCK_END (nested_block), 0x9b0u);
    // Both streams are collected, so the checks do not depend on which of them the complaints were
    // written to.
    std::string complaints = test_stderr_take () + test_stdout_take ();
    EXPECT_NE (complaints.find ("block end address less than block start "
				"address in inverted (patched it)"),
	       std::string::npos)
      << complaints;
    EXPECT_NE (complaints.find ("inner block not inside outer block in outer"),
	       std::string::npos)
      << complaints;

    /* Names beginning with "#" never reach a block.  */
    EXPECT_EQ (block_find_symbol (static_block_of (s), "#hidden", VAR_DOMAIN),
	       nullptr);
  });
}

TEST_F (SymtabTest, LinesBeforeASequenceEndAtTheSameAddressAreDropped)
{
  test_in_fresh_process ([&] () {
    symtab_build_start ("lines.c", nullptr, 0x100);
    subfile_record_line (current_subfile, 10, 0x100);
    subfile_record_line (current_subfile, 11, 0x104);
    subfile_record_line (current_subfile, 0xffff, 0x104);
    subfile_record_line (current_subfile, 0, 0x104);
    struct symtab *s = end_symtab (0x104, prog, 0);
    ASSERT_NE (s, nullptr);
    ASSERT_EQ (s->linetable->nitems, 2);
    EXPECT_EQ (s->linetable->item[0].line, 10);
    EXPECT_EQ (s->linetable->item[0].pc, 0x100u);
    EXPECT_EQ (s->linetable->item[1].line, 0);
    EXPECT_EQ (s->linetable->item[1].pc, 0x104u);
  });
}

TEST_F (SymtabTest, UnitsWithoutDebugInformationMakeNoSymtab)
{
  test_in_fresh_process ([&] () {
    int before = 0;
    for (struct symtab *s = prog->symtabs; s != nullptr; s = s->next)
      before++;

    // Nothing is recorded between start and end: no symbols, no blocks and no lines. end_symtab
    // then returns null, and callers have to allow for that.
    symtab_build_start ("empty.c", nullptr, 0x100);
    EXPECT_EQ (end_symtab (0x100, prog, 0), nullptr);

    /* A pre-allocated symtab of an empty unit is unlinked again.  */
    symtab_build_start ("empty2.c", nullptr, 0x100);
    // Having a symtab already does not make the unit count as non-empty. It has to come off the
    // object file's list again, or the count below would go up by one.
    current_subfile->symtab = symtab_alloc ("empty2.c", prog);
    EXPECT_EQ (end_symtab (0x100, prog, 0), nullptr);

    int after = 0;
    for (struct symtab *s = prog->symtabs; s != nullptr; s = s->next)
      after++;
    EXPECT_EQ (after, before);

    /* A reader that requires a symtab gets one.  */
    symtab_build_start ("required.c", nullptr, 0x100);
    // The last argument asks for a symtab even when the unit is empty. The unit is ended in two
    // steps here: the first returns the static block, and the second takes it to make the symtab.
    struct block *stat = end_symtab_static_block (0x100, prog, 0, 1);
    EXPECT_NE (end_symtab_finish (stat, prog, 0, 0), nullptr);
  });
}

// A unit may name its main file in more than one way. "./foo.c" in "/w" is the same file as
// "foo.c", so its line must end up in the main symtab and not in one of its own.
TEST_F (SymtabTest, SubFileLanguagesAndMainFileAliases)
{
  test_in_fresh_process ([&] () {
    symtab_build_start ("foo.c", "/w", 0x100);
    subfile_start ("./foo.c", "/w");
    subfile_record_line (current_subfile, 3, 0x100);
    subfile_start ("x.h", "/w");
    subfile_record_line (current_subfile, 4, 0x104);
    subfile_start ("y.cc", "/w");
    subfile_record_line (current_subfile, 5, 0x108);
    struct symtab *s = end_symtab (0x10c, prog, 0);

    ASSERT_NE (s, nullptr);
    EXPECT_STREQ (s->filename, "foo.c");
    ASSERT_NE (s->linetable, nullptr);
    EXPECT_EQ (s->linetable->item[0].line, 3);
    /* A C file or header seen before a C++ source becomes C++.  */
    EXPECT_EQ (s->language, language_cplus);
    int files = 0;
    for (struct symtab *t = prog->symtabs; t != nullptr; t = t->next)
      if (t->blockvector == s->blockvector)
	{
	  files++;
	  EXPECT_STRNE (t->filename, "./foo.c");
	  EXPECT_EQ (t->language, language_cplus) << t->filename;
	}
    EXPECT_EQ (files, 3);
  });
}

// An included unit and its includer are treated as one static scope. The test starts from both
// ends, by walking from the included block and by looking a name up from the includer.
TEST_F (SymtabTest, StaticBlocksIterateOverIncludedSymtabs)
{
  test_in_fresh_process ([&] () {
    symtab_build_start ("inc.h", nullptr, 0x700);
    struct symbol *in_header = var (prog, "from_header");
    pending_list_add_symbol (in_header, &file_symbols);
    struct symtab *included = end_symtab (0x700, prog, 0);

    symtab_build_start ("incl.c", nullptr, 0x700);
    struct symbol *own = var (prog, "own");
    pending_list_add_symbol (own, &file_symbols);
    struct symtab *includer = end_symtab (0x700, prog, 0);

    // A list of included symtabs ended by a null, hence two slots for one entry. It is taken from
    // the object file's obstack, so it lives as long as the symtabs that point to it.
    struct symtab **includes
      = XOBNEWVEC (&prog->objfile_obstack, struct symtab *, 2);
    includes[0] = included;
    includes[1] = nullptr;
    includer->includes = includes;
    // The link back to the includer. It lets a walk that starts in the included symtab begin with
    // the includer, which is why "own" comes before "from_header" below.
    included->user = includer;

    std::vector<struct symbol *> seen;
    struct block_iterator iter;
    for (struct symbol *sym
	 = block_iter_first (static_block_of (included), &iter);
	 sym != nullptr; sym = block_iter_next (&iter))
      seen.push_back (sym);
    EXPECT_EQ (seen, (std::vector<struct symbol *>{ own, in_header }));

    EXPECT_EQ (block_iter_named_first (static_block_of (includer),
				       "from_header", &iter),
	       in_header);
    EXPECT_EQ (block_find_symbol (static_block_of (includer), "from_header",
				  VAR_DOMAIN),
	       in_header);
  });
}

// When a name is a member of the class that "this" points to, the look-up returns no symbol and
// describes the member in its result argument. A caller therefore cannot take a null symbol alone
// to mean that the name is unknown.
TEST_F (SymtabTest, MembersOfThisAreReportedNotLookedUp)
{
  test_in_fresh_process ([&] () {
    language_select (language_cplus);
    struct type *klass = arch_composite_type (arch, "K", TYPE_CODE_STRUCT);
    composite_type_append_field (klass, "member", int_type);

    symtab_build_start ("k.cc", nullptr, 0xa00);
    struct symbol *method = function (prog, "K::get", language_cplus);
    open_scope (method, 0xa00);
    // The class is reached through this argument: it is named "this" and its type is a pointer to
    // K.
    struct symbol *self
      = make_symbol (prog, "this", VAR_DOMAIN, LOC_ARG,
		     pointer_type_to (klass), language_cplus);
    self->is_argument = 1;
    pending_list_add_symbol (self, &local_symbols);
    const struct block *b = close_scope (0xa10, prog);
    pending_list_add_symbol (method, &global_symbols);
    end_symtab (0xa10, prog, 0);

    struct field_of_this_result result;
    EXPECT_EQ (lookup_symbol ("member", b, VAR_DOMAIN, &result), nullptr);
    EXPECT_EQ (result.type, klass);
    ASSERT_NE (result.field, nullptr);
    EXPECT_STREQ (result.field->name, "member");

    // The same result object is used again. Its type must be null now, so a look-up that finds an
    // ordinary symbol does not leave the member of the previous call behind.
    EXPECT_EQ (lookup_symbol ("gvar", b, VAR_DOMAIN, &result), g_gvar);
    EXPECT_EQ (result.type, nullptr);
    EXPECT_EQ (lookup_this_symbol (language_definition (language_cplus), b),
	       self);
  });
}

TEST_F (SymtabTest, MainFunctionName)
{
  test_in_fresh_process ([&] () {
    EXPECT_STREQ (main_function_name (), "main");
    EXPECT_EQ (main_function_language (), language_unknown);
    // The name is recorded on lib, not on prog, so the search has to cover every object file.
    lib->per_bfd->main_name = "MAIN__";
    lib->per_bfd->main_language = language_fortran;
    // The earlier call has already settled on "main" and that answer is remembered. Without
    // forgetting it, the name just recorded would not be noticed.
    main_function_forget ();
    EXPECT_STREQ (main_function_name (), "MAIN__");
    EXPECT_EQ (main_function_language (), language_fortran);
  });
}

// EXPECT_EQ on two names compares the pointers, so it checks that both symbols share one stored
// string; EXPECT_STREQ compares the text.
TEST_F (SymtabTest, NamesAreStoredOncePerStorage)
{
  test_in_fresh_process ([&] () {
    struct symbol *a = make_symbol (prog, "_ZN1A1fEv", VAR_DOMAIN, LOC_BLOCK,
				    nullptr, language_cplus);
    struct symbol *b = make_symbol (prog, "_ZN1A1fEv", VAR_DOMAIN, LOC_BLOCK,
				    nullptr, language_cplus);
    // The same linkage name read as Java must not pick up the C++ form stored for it above.
    struct symbol *j = make_symbol (prog, "_ZN1A1fEv", VAR_DOMAIN, LOC_BLOCK,
				    nullptr, language_java);
    EXPECT_EQ (symbol_linkage_name (a), symbol_linkage_name (b));
    EXPECT_STREQ (symbol_display_name (a), "A::f()");
    EXPECT_EQ (symbol_display_name (a), symbol_display_name (b));
    EXPECT_STREQ (symbol_linkage_name (j), "_ZN1A1fEv");
    EXPECT_STRNE (symbol_display_name (j), "A::f()");

    /* A name of unknown language that demangles becomes C++.  */
    struct symbol *u = make_symbol (prog, "_Z3fooi", VAR_DOMAIN, LOC_BLOCK,
				    nullptr, language_auto);
    EXPECT_EQ (symbol_language (u), language_cplus);
    EXPECT_STREQ (symbol_display_name (u), "foo(int)");
    EXPECT_STREQ (symbol_lookup_name (u), "foo(int)");

    struct symbol *c = make_symbol (prog, "plain", VAR_DOMAIN, LOC_STATIC,
				    nullptr, language_c);
    EXPECT_EQ (symbol_demangled_text (c), nullptr);
    // A symbol that has not been given a section has index -1, which cannot be mistaken for the
    // first section.
    EXPECT_EQ (symbol_section_index (c), -1);
  });
}

TEST (SymtabDomains, NamesOfDomains)
{
  EXPECT_STREQ (domain_name (UNDEF_DOMAIN), "UNDEF_DOMAIN");
  EXPECT_STREQ (domain_name (VAR_DOMAIN), "VAR_DOMAIN");
  EXPECT_STREQ (domain_name (STRUCT_DOMAIN), "STRUCT_DOMAIN");
  EXPECT_STREQ (domain_name (LABEL_DOMAIN), "LABEL_DOMAIN");
  EXPECT_STREQ (domain_name (COMMON_BLOCK_DOMAIN), "COMMON_BLOCK_DOMAIN");
  // 3 is not the value of any domain named above, so the function has to stop with an error and
  // not return some text.
  EXPECT_DEATH_REPORTED (domain_name ((enum domain_enum) 3),
			 "domain_name: bad domain_enum");
}

// This stub and the three after it do nothing but fill an operations table that can be registered.
static struct value *
dummy_read (struct symbol *, struct stack_frame *)
{
  return nullptr;
}

static int
dummy_needs_frame (struct symbol *)
{
  return 0;
}

static void
dummy_describe (struct symbol *, CORE_ADDR, struct ui_file *)
{
}

static void
dummy_trace (struct symbol *, struct kezarch *, struct agent_expr *,
	     struct axs_value *)
{
}

// The first sixteen entries stand for the plain address classes, each at the index equal to its
// own value, so a class can be used directly as an index. Classes registered at run time come
// after them.
TEST (SymtabAddressClasses, TableHasRoomForTenReaders)
{
  static const struct symbol_location_ops ops = {
    dummy_read, nullptr, dummy_needs_frame, dummy_describe, 0, dummy_trace,
  };
  for (int i = 0; i < 16; i++)
    EXPECT_EQ (symbol_impls[i].aclass, (enum address_class) i);
  // With sixteen slots already taken, registering MAX_SYMBOL_IMPLS more must run out of room, and
  // the assertion has to stop it before it writes past the table.
  EXPECT_DEATH_REPORTED (
    {
      for (int i = 0; i < MAX_SYMBOL_IMPLS; i++)
	register_symbol_computed_impl (LOC_COMPUTED, &ops);
    },
    "Assertion `result < MAX_SYMBOL_IMPLS' failed");
  // The class must be the one that fits the kind of registration, and the operations must not be
  // null.
  EXPECT_DEATH_REPORTED (register_symbol_computed_impl (LOC_STATIC, &ops),
			 "Assertion `aclass == LOC_COMPUTED' failed");
  EXPECT_DEATH_REPORTED (register_symbol_block_impl (LOC_BLOCK, nullptr),
			 "Assertion `ops != NULL' failed");
}

TEST (SymtabHelpers, ArmRealViewProducers)
{
  EXPECT_TRUE (producer_is_arm_realview ("ARM C Compiler, ADS 1.2"));
  EXPECT_TRUE (producer_is_arm_realview ("ARM/Thumb C/C++ Compiler, RVCT3"));
  EXPECT_FALSE (producer_is_arm_realview ("GNU C 12"));
  EXPECT_FALSE (producer_is_arm_realview (nullptr));
}

} // namespace

namespace
{

/* A lazy index over one unit that it expands on the first question that
   needs it: "lazy.c" with the global lazy_global and the static
   lazy_static.  With LIE set it claims a symbol its unit lacks.  */
struct lazy_index
{
  struct objfile *objfile;
  // Null until the first expansion; after that the one symtab all questions are answered with.
  struct symtab *expanded;
  // Lets a test tell an answer that came through the index from one that came from a symtab
  // already expanded.
  int expansions;
  int lie;
  // Null until lazy_expand has run, so a test must do its look-up before it compares with these.
  struct symbol *global, *stat;
};

// The index functions are given the object file but not this state, so they find it here. It has
// to be set before the first look-up that reaches them, since they use it without a check.
lazy_index *the_lazy_index;

// Builds the unit on the first call and returns the same symtab afterwards. It uses the builder's
// global state, so it must not be reached while another unit is being built.
struct symtab *
lazy_expand (void)
{
  lazy_index *li = the_lazy_index;
  if (li->expanded == nullptr)
    {
      li->expansions++;
      struct type *t = builtin_type (test_arch::get ())->int_type;
      symtab_build_start ("lazy.c", "/lazy", 0x7000);
      li->global
	= make_symbol (li->objfile, "lazy_global", VAR_DOMAIN, LOC_STATIC, t);
      pending_list_add_symbol (li->global, &global_symbols);
      li->stat
	= make_symbol (li->objfile, "lazy_static", VAR_DOMAIN, LOC_STATIC, t);
      pending_list_add_symbol (li->stat, &file_symbols);
      li->expanded = end_symtab (0x7100, li->objfile, 0);
    }
  return li->expanded;
}

// Only the right block counts: "lazy_global" is not offered as a static, nor "lazy_static" as a
// global. With LIE set, "phantom" is claimed for either block, and the symtab returned does not
// contain it.
struct symtab *
lazy_lookup_symbol (struct objfile *, int block_index, const char *name, int)
{
  lazy_index *li = the_lazy_index;
  if ((block_index == BV_GLOBAL && strcmp (name, "lazy_global") == 0)
      || (block_index == BV_STATIC && strcmp (name, "lazy_static") == 0)
      || (li->lie && strcmp (name, "phantom") == 0))
    return lazy_expand ();
  return nullptr;
}

int
lazy_map_symtabs_matching_filename (struct objfile *, const char *name,
				    const char *,
				    symtab_filename_callback_ftype *callback,
				    void *data)
{
  if (!filename_matches_search_tail ("/lazy/lazy.c", name))
    return 0;
  // Once the unit is expanded, report no new symtab; look-ups by file name find it among the
  // expanded ones.
  if (the_lazy_index->expanded != nullptr)
    return 0;
  // The callback's result is passed on, so the caller learns whether the symtab was accepted.
  return callback (lazy_expand (), data);
}

// The range [0x7000, 0x7100) is the one lazy_expand gives its unit; the two have to be changed
// together.
struct symtab *
lazy_find_pc_sect_symtab (struct objfile *, struct bound_minimal_symbol,
			  CORE_ADDR pc, struct obj_section *, int)
{
  if (pc >= 0x7000 && pc < 0x7100)
    return lazy_expand ();
  return nullptr;
}

// Does nothing, but the slot must not be null, as it can be called during a look-up.
void
lazy_expand_for_function (struct objfile *, const char *)
{
}

// The entries are matched to the members by position, so each null holds a place and the order
// must follow the declaration of quick_symbol_ops. A null entry must not be reached by these
// tests.
const struct quick_symbol_ops lazy_quick_ops = {
  nullptr,
  nullptr,
  nullptr,
  lazy_map_symtabs_matching_filename,
  lazy_lookup_symbol,
  nullptr,
  nullptr,
  nullptr,
  lazy_expand_for_function,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  lazy_find_pc_sect_symtab,
  nullptr,
};

const struct sym_fns lazy_sym_fns = {
  nullptr, nullptr, nullptr, nullptr, nullptr,	       nullptr,
  nullptr, nullptr, nullptr, nullptr, &lazy_quick_ops,
};

// Adds a third object file that has an index and no symtab of its own at first. Everything the
// base fixture builds is already expanded.
class LazyIndexTest : public SymtabTest
{
protected:
  // Made anew for each test, with zero expansions, LIE off and no symtab.
  lazy_index li = {};
  struct objfile *lazy;

  void
  SetUp () override
  {
    // The base part comes first because it makes the program space the new object file is added
    // to.
    SymtabTest::SetUp ();
    lazy = ps->add_objfile ("lazy");
    // This is what connects the object file to the index; without it look-ups would see a file
    // with no symbols.
    lazy->sf = &lazy_sym_fns;
    li.objfile = lazy;
    the_lazy_index = &li;
  }
};

TEST_F (LazyIndexTest, ExpandedSymtabsFirstThenTheIndex)
{
  /* Answers from expanded symtabs never touch the index.  */
  EXPECT_EQ (look ("gvar", nullptr).sym, g_gvar);
  EXPECT_EQ (li.expansions, 0);

  // No expanded symtab has this name, so the index is asked and expands its unit once.
  found f = look ("lazy_global", inner_block);
  EXPECT_EQ (li.expansions, 1);
  ASSERT_NE (f.sym, nullptr);
  EXPECT_EQ (f.sym, li.global);
  EXPECT_EQ (symbol_symtab (f.sym), li.expanded);
  /* The second time the expanded symtab answers.  */
  EXPECT_EQ (look ("lazy_global", inner_block).sym, li.global);
  EXPECT_EQ (look ("lazy_static", nullptr).sym, li.stat);
  // "lazy_static" is in the unit that "lazy_global" brought in, so finding it costs no second
  // expansion.
  EXPECT_EQ (li.expansions, 1);
}

TEST_F (LazyIndexTest, FilesAndAddressesExpandThroughTheIndex)
{
  struct symtab *s = lookup_symtab ("lazy.c");
  ASSERT_NE (s, nullptr);
  EXPECT_EQ (s, li.expanded);
  EXPECT_EQ (lookup_symtab ("/lazy/lazy.c"), s);
  // The tail rule for file names holds for the index as well: "azy.c" starts inside a name, so it
  // is not found.
  EXPECT_EQ (lookup_symtab ("azy.c"), nullptr);
  EXPECT_EQ (li.expansions, 1);
}

TEST_F (LazyIndexTest, AddressesExpandThroughTheIndex)
{
  struct symtab *s = symtab_for_pc_section (0x7010, nullptr);
  ASSERT_NE (s, nullptr);
  EXPECT_EQ (li.expansions, 1);
  // A different address in the same unit; the symtab expanded for 0x7010 covers it.
  EXPECT_EQ (symtab_for_pc_section (0x7020, nullptr), s);
  EXPECT_EQ (lookup_symtab ("lazy.c"), s);
  EXPECT_EQ (li.expansions, 1);
}

// The index claims a symbol, but the unit it expands does not hold it. This must be raised as an
// error that names both the symbol and the file; returning no symbol would hide that the two
// disagree.
TEST_F (LazyIndexTest, AnIndexThatDisagreesWithItsUnitIsAnError)
{
  li.lie = 1;
  std::string msg;
  test_run_caught ([&] () { look ("phantom", nullptr); }, &msg);
  EXPECT_EQ (msg,
	     "Internal: global symbol `phantom' found in lazy.c psymtab but "
	     "not in symtab.\nphantom may be an inlined function, or may be "
	     "a template function\n\t (if a template, try specifying an "
	     "instantiation: phantom<type>).");
}

TEST_F (SymtabTest, TypeUnitsAugmentAnExpandableUnit)
{
  test_in_fresh_process ([&] () {
    symtab_build_start ("tu.cc", nullptr, 0xb00);
    struct symbol *first = var (prog, "first");
    pending_list_add_symbol (first, &global_symbols);
    // Unlike end_symtab, this leaves the unit's blocks open for symbols that are added later.
    struct symtab *s = end_symtab_expandable (0xb10, prog, 0);
    ASSERT_NE (s, nullptr);
    const struct block *global = BLOCKVECTOR_BLOCK (s->blockvector, BV_GLOBAL);
    EXPECT_EQ (dict_kind (BLOCK_DICT (global)), 1);

    // Start collecting again for a unit that already exists. augment_type_symtab then moves the
    // pending symbols into it.
    restart_symtab (0);
    struct symbol *later = var (prog, "later");
    struct symbol *later_static = var (prog, "later_static");
    pending_list_add_symbol (later, &global_symbols);
    pending_list_add_symbol (later_static, &file_symbols);
    augment_type_symtab (prog, s);
    // The block pointer was taken before the unit grew, so this also checks that symbols are added
    // to the existing block and that it is not replaced by a new one.
    EXPECT_EQ (block_find_symbol (global, "later", VAR_DOMAIN), later);
    EXPECT_EQ (
      block_find_symbol (static_block_of (s), "later_static", VAR_DOMAIN),
      later_static);
    EXPECT_EQ (symbol_symtab (later), s);
    EXPECT_EQ (block_find_symbol (global, "first", VAR_DOMAIN), first);
  });
}

TEST_F (SymtabTest, SubFileStackAndDirectoryNames)
{
  // The name ends in a slash and so is a directory. When the real name arrives, it becomes the
  // file name and the old one moves to dirname. The language is then worked out from "real.c".
  symtab_build_start ("/dir/", nullptr, 0xc00);
  subfile_name_patch (current_subfile, "real.c");
  EXPECT_STREQ (current_subfile->name, "real.c");
  EXPECT_STREQ (current_subfile->dirname, "/dir/");
  EXPECT_STREQ (last_source_file_get (), "real.c");
  EXPECT_EQ (current_subfile->language, language_c);

  // The push saves the current file's name. Starting other.c changes the current file but not the
  // stack, so the pop still gives "real.c".
  subfile_stack_push ();
  subfile_start ("other.c", nullptr);
  char *popped = subfile_stack_pop ();
  EXPECT_STREQ (popped, "real.c");
  // One push allows one pop; a second finds the stack empty and must stop with an internal error.
  EXPECT_DEATH_REPORTED (subfile_stack_pop (),
			 "failed internal consistency check");
  end_symtab (0xc00, prog, 0);
}

// Builds the full linkage name from the short form kept in old debug information. For bar with "i"
// that is the method name, two underscores, the length and name of the class, and the arguments:
// "bar" + "__" + "3Foo" + "i". A physname that is already a full mangled name is returned
// unchanged.
TEST_F (SymtabTest, OldStyleMethodNames)
{
  test_in_fresh_process ([&] () {
    struct type *klass = arch_composite_type (arch, "Foo", TYPE_CODE_STRUCT);
    klass->main->name = "Foo";
    type_cplus_part_alloc (klass);
    // The class type keeps only pointers to these tables. They are static so that they outlast the
    // statements that set them up.
    static struct type_method bar_variants[2] = {};
    bar_variants[0].physname = "i";
    bar_variants[1].physname = "_ZN3Foo3barEv";
    bar_variants[1].is_const = 1;
    static struct type_method ctor_variants[1] = {};
    // The method has the name of its class, which makes it a constructor. The method name is left
    // out, and for this form the class name is too, which gives "__Qd".
    ctor_variants[0].physname = "Qd";
    static struct type_method_list lists[2] = {
      { "bar", 2, bar_variants },
      { "Foo", 1, ctor_variants },
    };
    TYPE_CPLUS_SPECIFIC (klass)->fn_fieldlists = lists;
    TYPE_CPLUS_SPECIFIC (klass)->nfn_fields = 2;

    struct
    {
      int method, overload;
      const char *expected;
    } cases[] = {
      { 0, 0, "bar__3Fooi" },
      { 0, 1, "_ZN3Foo3barEv" },
      { 1, 0, "__Qd" },
    };
    for (const auto &c : cases)
      {
	char *name = cplus_method_mangle_name (klass, c.method, c.overload);
	EXPECT_STREQ (name, c.expected);
	// Each call returns a newly allocated string that the caller has to free, also when the
	// physname was already complete.
	free (name);
      }
  });
}

} // namespace

namespace
{

TEST_F (SymtabTest, SettingsAndTheirDebugOutput)
{
  test_in_fresh_process ([&] () {
    EXPECT_EQ (test_command_output ("show basenames-may-differ"),
	       "Whether a source file may have multiple base names is off.\n");
    EXPECT_EQ (test_command_output ("set basenames-may-differ on"), "");
    EXPECT_EQ (basenames_may_differ, 1);
    test_command_output ("set basenames-may-differ off");

    test_command_output ("set debug symtab-create 1");
    EXPECT_EQ (symtab_create_debug, 1u);
    // Throw away what the stream holds so far, so that the log below contains only the messages of
    // this one build.
    test_stderr_take ();
    symtab_build_start ("dbg.c", nullptr, 0xd00);
    pending_list_add_symbol (var (prog, "dbg_var"), &global_symbols);
    struct symtab *s = end_symtab (0xd00, prog, 0);
    test_command_output ("set debug symtab-create 0");
    std::string log = test_stderr_take ();
    EXPECT_NE (log.find ("Created primary symtab "), std::string::npos) << log;
    EXPECT_NE (log.find (" for dbg.c.\n"), std::string::npos) << log;
    // At level 1 the creation of the primary symtab is reported, while the other creation message
    // must stay out of the log.
    EXPECT_EQ (log.find ("Created symtab "), std::string::npos) << log;
    // The format name given to a unit whose reader recorded none.
    EXPECT_STREQ (s->debugformat, "unknown");
  });
}

TEST_F (SymtabTest, RemovedNamespaceCommandSaysSo)
{
  test_in_fresh_process ([&] () {
    std::string out = test_command_output ("maintenance namespace");
    EXPECT_NE (out.find ("The `maint namespace' command was removed.\n"),
	       std::string::npos)
      << out;
  });
}

} // namespace

namespace
{

TEST_F (SymtabTest, CallSitesThatAreNotKnownRaiseNoEntryValue)
{
  test_in_fresh_process ([&] () {
    std::string msg;
    struct exception_record rec
      = test_run_caught ([&] () { call_site_at_pc (arch, 0x1234); }, &msg);
    EXPECT_EQ (rec.error, ERR_NO_ENTRY_VALUE);
    EXPECT_EQ (msg, "DW_OP_GNU_entry_value resolving cannot find "
		    "DW_TAG_GNU_call_site 0x1234 in ???");
  });
}

} // namespace
