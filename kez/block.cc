/* Lexical blocks and block vectors: walking blocks outwards, finding the
   innermost block of a pc, and iterating over the symbols of a block and
   of the symtabs it includes.  */

#include "defs.h"
#include "block.h"
#include "addrmap.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symbol.h"
#include "symtab.h"
#include "utils.h"
#include "language-code.h"
#include "kezarch.h"

#include <hashtab.h>
#include <libiberty.h>
#include <obstack.h>

// Blocks form a tree through BLOCK_SUPERBLOCK: the one without a superblock is the global block,
// its direct children are static blocks, and deeper ones are local. The outward walks, the symtab
// accessors and the start of an iteration all go by that depth. A pc lookup goes from symtab to
// blockvector, then asks its address map or, without one, searches the blocks sorted by start. An
// iteration keeps its place in the caller's block_iterator, which a "first" call fills in and the
// matching "next" calls advance. The symtab of a global block must be set before that block or a
// static block under it is iterated.
struct block *
block_alloc (struct obstack *obstack)
{
  struct block *bl = XOBNEW (obstack, struct block);
  memset (bl, 0, sizeof *bl);
  return bl;
}

// The result points at the block inside a larger global_block. set_block_symtab and
// get_block_symtab cast it back to reach the symtab, so a block meant to be global has to come
// from here and not from block_alloc.
struct block *
global_block_alloc (struct obstack *obstack)
{
  struct global_block *bl = XOBNEW (obstack, struct global_block);
  memset (bl, 0, sizeof *bl);
  return &bl->block;
}

void
set_block_symtab (struct block *block, struct symtab *symtab)
{
  kez_assert (BLOCK_SUPERBLOCK (block) == NULL);
  struct global_block *gb = (struct global_block *) block;
  // The symtab is set once; the zeroing in global_block_alloc is what makes this hold for a new
  // block.
  kez_assert (gb->symtab == NULL);
  gb->symtab = symtab;
}

struct symtab *
get_block_symtab (const struct block *block)
{
  kez_assert (BLOCK_SUPERBLOCK (block) == NULL);
  const struct global_block *gb = (const struct global_block *) block;
  kez_assert (gb->symtab != NULL);
  return gb->symtab;
}

// Looks two levels up and stops at the block whose superblock is the global one. From a nested
// block in a function in the static block it climbs twice; a static block gives itself, and a
// global or null block gives null.
const struct block *
block_enclosing_static (const struct block *block)
{
  if (block == nullptr || BLOCK_SUPERBLOCK (block) == nullptr)
    return nullptr;
  while (BLOCK_SUPERBLOCK (BLOCK_SUPERBLOCK (block)) != nullptr)
    block = BLOCK_SUPERBLOCK (block);
  return block;
}

const struct block *
block_outermost_global (const struct block *block)
{
  if (block == nullptr)
    return nullptr;
  while (BLOCK_SUPERBLOCK (block) != nullptr)
    block = BLOCK_SUPERBLOCK (block);
  return block;
}

int
block_is_inlined (const struct block *block)
{
  return BLOCK_FUNCTION (block) != nullptr
	 && SYMBOL_INLINED (BLOCK_FUNCTION (block));
}

// An inlined function counts here, unlike in block_enclosing_function. The result is null when the
// walk runs out of superblocks, as it does from a static block.
struct symbol *
block_nearest_function (const struct block *block)
{
  while (block != nullptr && BLOCK_FUNCTION (block) == nullptr)
    block = BLOCK_SUPERBLOCK (block);
  return block != nullptr ? BLOCK_FUNCTION (block) : nullptr;
}

// For a block inside inlined code this gives the function the code was inlined into.
struct symbol *
block_enclosing_function (const struct block *block)
{
  /* An inlined function's block is passed over.  */
  while (block != nullptr
	 && (BLOCK_FUNCTION (block) == nullptr || block_is_inlined (block)))
    block = BLOCK_SUPERBLOCK (block);
  return block != nullptr ? BLOCK_FUNCTION (block) : nullptr;
}

// The walk does not leave the function it starts in. With block N in function F in static block S,
// N is contained in F but not in S, since F ends the walk.
int
block_contains (const struct block *block, const struct block *outer)
{
  if (outer == nullptr || block == nullptr)
    return 0;
  do
    {
      // Equality is tested before the barrier, so that a function's block contains itself and the
      // blocks nested in it.
      if (block == outer)
	return 1;
      /* A real function's block is a barrier; an inlined one is not.  */
      if (BLOCK_FUNCTION (block) != nullptr && !block_is_inlined (block))
	break;
      block = BLOCK_SUPERBLOCK (block);
    }
  while (block != nullptr);
  return 0;
}

/* ------------------------------------------------------------------ */
/* Namespace data.  */

static void
block_namespace_info_ensure (struct block *block, struct obstack *obstack)
{
  // Made on first use, so a scope and using directives set one after the other share one record.
  // Both fields are cleared because XOBNEW does not initialise the memory.
  if (block->namespace_info == nullptr)
    {
      block->namespace_info = XOBNEW (obstack, struct block_namespace_info);
      block->namespace_info->scope = nullptr;
      block->namespace_info->using_directives = nullptr;
    }
}

// The nearest scope outwards wins. A record with a null scope, as left by setting using directives
// alone, is passed over; the result is an empty string, not null, when no scope is found.
const char *
block_namespace_scope (const struct block *block)
{
  for (; block != nullptr; block = BLOCK_SUPERBLOCK (block))
    if (block->namespace_info != nullptr
	&& block->namespace_info->scope != nullptr)
      return block->namespace_info->scope;
  return "";
}

// The pointer SCOPE is stored as it is, so the string must live as long as the block.
void
block_namespace_scope_set (struct block *block, const char *scope,
			   struct obstack *obstack)
{
  block_namespace_info_ensure (block, obstack);
  block->namespace_info->scope = scope;
}

// Unlike the scope, the directives are those of BLOCK alone: a caller that wants the outer ones
// too walks the superblocks itself.
struct using_directive *
block_using_directives (const struct block *block)
{
  if (block->namespace_info == nullptr)
    return nullptr;
  return block->namespace_info->using_directives;
}

// Replaces the block's list and does not append to it.
void
block_using_directives_set (struct block *block,
			    struct using_directive *usings,
			    struct obstack *obstack)
{
  block_namespace_info_ensure (block, obstack);
  block->namespace_info->using_directives = usings;
}

/* ------------------------------------------------------------------ */
/* Blocks by pc.  */

const struct block *
find_block_in_blockvector (const struct blockvector *bl, CORE_ADDR pc)
{
  // When there is a map its answer is final, null included.
  if (BLOCKVECTOR_MAP (bl) != nullptr)
    return (const struct block *) addrmap_find (BLOCKVECTOR_MAP (bl), pc);

  kez_assert (BLOCKVECTOR_NBLOCKS (bl) >= 2);

  int bot = BV_STATIC;
  int top = BLOCKVECTOR_NBLOCKS (bl);
  while (top - bot > 1)
    {
      // Rounded up, yet less than top - bot while that exceeds 1, so the probe lies strictly
      // between the two and the range shrinks at each step. With 6 blocks and BOT at 1, half is 3
      // and block 4 is probed; BOT then becomes 4 or TOP does.
      int half = (top - bot + 1) >> 1;
      const struct block *b = BLOCKVECTOR_BLOCK (bl, bot + half);
      if (BLOCK_START (b) <= pc)
	bot += half;
      else
	top = bot + half;
    }

  /* Nested blocks follow their parents, so the first block from BOT
     downwards that still holds PC is the innermost one.  Only the static
     block can start above PC here; it does not hold such a PC.  */
  while (bot >= BV_STATIC)
    {
      const struct block *b = BLOCKVECTOR_BLOCK (bl, bot);
      // The end address is exclusive. For a function at 0x100-0x200 with a nested block at
      // 0x120-0x140, pc 0x150 makes the search stop at the nested block, which ended before it,
      // and the step down finds the function.
      if (BLOCK_END (b) > pc && BLOCK_START (b) <= pc)
	return b;
      bot--;
    }
  return nullptr;
}

int
blockvector_has_pc (const struct blockvector *bv, CORE_ADDR pc)
{
  return find_block_in_blockvector (bv, pc) != nullptr;
}

/* Overlays share their run-time addresses: among the blocks of BL that
   hold PC, the innermost one of a function that lives in the overlay
   SECTION of OBJFILE, or null.  */
static const struct block *
overlay_block_for_pc (const struct blockvector *bl, CORE_ADDR pc,
		      struct obj_section *section, struct objfile *objfile)
{
  const struct block *best = nullptr;
  for (int i = BV_STATIC + 1; i < BLOCKVECTOR_NBLOCKS (bl); i++)
    {
      const struct block *b = BLOCKVECTOR_BLOCK (bl, i);
      if (BLOCK_START (b) > pc || BLOCK_END (b) <= pc)
	continue;
      // An inlined function counts as the owner here: its symbol decides the section.
      const struct block *f = b;
      while (f != nullptr && BLOCK_FUNCTION (f) == nullptr)
	f = BLOCK_SUPERBLOCK (f);
      if (f == nullptr)
	continue;
      struct symbol *sym = fixup_symbol_section (BLOCK_FUNCTION (f), objfile);
      int index = symbol_section_index (sym);
      // The index is checked against the bounds of the objfile's section table before it is used
      // there.
      if (index < 0 || objfile->sections == nullptr
	  || index >= objfile->sections_end - objfile->sections
	  || !matching_obj_sections (&objfile->sections[index], section))
	continue;
      /* Blocks are sorted by start and nested ones follow their
	 parents: the last match is the innermost.  */
      best = b;
    }
  return best;
}

// A null SYMTAB is looked up from PC and SECTION. On a null result *PBLOCK is left untouched,
// whether the symtab or the block was not found.
const struct blockvector *
blockvector_at_pc_section (CORE_ADDR pc, struct obj_section *section,
			   const struct block **pblock, struct symtab *symtab)
{
  if (symtab == nullptr)
    symtab = symtab_for_pc_section (pc, section);
  if (symtab == nullptr)
    return nullptr;

  const struct blockvector *bl = symtab->blockvector;
  const struct block *b = nullptr;
  if (section != nullptr && symtab->objfile != nullptr
      && obj_section_is_overlay (section))
    b = overlay_block_for_pc (bl, pc, section, symtab->objfile);
  // Also reached when the overlay search matched nothing; this lookup goes by address alone.
  if (b == nullptr)
    b = find_block_in_blockvector (bl, pc);
  if (b == nullptr)
    return nullptr;
  if (pblock != nullptr)
    *pblock = b;
  return bl;
}

const struct blockvector *
blockvector_at_pc (CORE_ADDR pc, const struct block **pblock)
{
  return blockvector_at_pc_section (pc, overlay_mapped_section_for_pc (pc),
				    pblock, nullptr);
}

const struct block *
block_at_pc_section (CORE_ADDR pc, struct obj_section *section)
{
  const struct block *b = nullptr;
  if (blockvector_at_pc_section (pc, section, &b, nullptr) == nullptr)
    return nullptr;
  return b;
}

const struct block *
block_at_pc (CORE_ADDR pc)
{
  return block_at_pc_section (pc, overlay_mapped_section_for_pc (pc));
}

struct call_site *
call_site_find (CORE_ADDR pc)
{
  // PC is a return address. A call that ends its symtab's code returns to an address that may
  // belong to the next symtab, so the symtab is looked up one byte earlier, while the table is
  // still searched with PC itself.
  struct symtab *symtab = symtab_for_pc (pc - 1);
  if (symtab != nullptr && symtab->call_site_htab != nullptr)
    {
      /* The table's records begin with their return address.  */
      void **slot
	= htab_find_slot ((htab_t) symtab->call_site_htab, &pc, NO_INSERT);
      if (slot != nullptr)
	return (struct call_site *) *slot;
    }
  return nullptr;
}

// Does not return null: a missing call site ends in ERR_NO_ENTRY_VALUE, where call_site_find
// leaves the decision to its caller.
struct call_site *
call_site_at_pc (struct kezarch *arch, CORE_ADDR pc)
{
  if (struct call_site *site = call_site_find (pc))
    return site;

  struct bound_minimal_symbol msym = minsym_lookup_by_pc (pc);
  error_throw (ERR_NO_ENTRY_VALUE,
	       "DW_OP_GNU_entry_value resolving cannot find "
	       "DW_TAG_GNU_call_site %s in %s",
	       format_target_address (arch, pc),
	       msym.minsym == nullptr
		 ? "???"
		 : (demangle && minsym_demangled_name (msym.minsym) != nullptr
		      ? minsym_demangled_name (msym.minsym)
		      : minsym_linkage_name (msym.minsym)));
}

/* ------------------------------------------------------------------ */
/* Iteration.  */

static void
block_iter_init (const struct block *block, struct block_iterator *iter)
{
  struct symtab *symtab;

  // Index -1 stands for the symtab itself; 0 and up are its includes.
  iter->idx = -1;

  if (BLOCK_SUPERBLOCK (block) == nullptr)
    {
      symtab = get_block_symtab (block);
      iter->which = BV_GLOBAL;
    }
  else if (BLOCK_SUPERBLOCK (BLOCK_SUPERBLOCK (block)) == nullptr)
    {
      // A static block has no symtab of its own to ask, so its global block is asked.
      symtab = get_block_symtab (BLOCK_SUPERBLOCK (block));
      iter->which = BV_STATIC;
    }
  else
    {
      iter->d.block = block;
      iter->which = FIRST_LOCAL_BLOCK;
      return;
    }

  // Climbs from an included symtab to the outermost one that uses it, so the iteration covers the
  // whole group whichever member BLOCK came from.
  while (symtab->user != nullptr)
    symtab = symtab->user;

  if (symtab->includes == nullptr)
    {
      // With nothing included, a global or static block is handled like a local one:
      // FIRST_LOCAL_BLOCK tells the other functions to read just this block's dictionary.
      iter->d.block = block;
      iter->which = FIRST_LOCAL_BLOCK;
    }
  else
    iter->d.symtab = symtab;
}

/* The symtab the iteration is at, or null past the last one.  */
static struct symtab *
block_iter_current_symtab (struct block_iterator *iter)
{
  if (iter->idx == -1)
    return iter->d.symtab;
  // The includes end with a null entry, which ends the iteration. With two includes the order is
  // the symtab, includes[0], includes[1], then null at index 2.
  return iter->d.symtab->includes[iter->idx];
}

// The same kind of block is taken from each symtab, so iterating a static block visits the static
// blocks of the includes and not their global ones.
static const struct block *
block_iter_current_block (struct block_iterator *iter, struct symtab *symtab)
{
  return BLOCKVECTOR_BLOCK (symtab->blockvector, iter->which);
}

/* The next symbol of ITER through the symtab and its includes, moving on
   to the next symtab when one runs out: every symbol when NAME is null,
   else those COMPARE matches with NAME.  FIRST is set when the current
   symtab is not begun yet.  */
static struct symbol *
block_iter_match_step (struct block_iterator *iter, const char *name,
		       symbol_compare_ftype *compare, int first)
{
  kez_assert (iter->which != FIRST_LOCAL_BLOCK);
  while (1)
    {
      struct symbol *sym;
      if (first)
	{
	  struct symtab *symtab = block_iter_current_symtab (iter);
	  if (symtab == nullptr)
	    return nullptr;
	  const struct dictionary *dict
	    = BLOCK_DICT (block_iter_current_block (iter, symtab));
	  if (name == nullptr)
	    sym = dict_iter_all_first (dict, &iter->dict_iter);
	  else
	    sym = dict_iter_compare_first (dict, name, compare,
					   &iter->dict_iter);
	}
      else if (name == nullptr)
	sym = dict_iter_all_next (&iter->dict_iter);
      else
	sym = dict_iter_compare_next (name, compare, &iter->dict_iter);
      if (sym != nullptr)
	return sym;
      // This dictionary is used up or had no match. Setting FIRST makes the next turn open the
      // following symtab's dictionary, and symtabs without a match are passed over in the same
      // way.
      ++iter->idx;
      first = 1;
    }
}

struct symbol *
block_iter_first (const struct block *block, struct block_iterator *iterator)
{
  block_iter_init (block, iterator);
  if (iterator->which == FIRST_LOCAL_BLOCK)
    return dict_iter_all_first (BLOCK_DICT (block), &iterator->dict_iter);
  return block_iter_match_step (iterator, nullptr, nullptr, 1);
}

struct symbol *
block_iter_next (struct block_iterator *iterator)
{
  if (iterator->which == FIRST_LOCAL_BLOCK)
    return dict_iter_all_next (&iterator->dict_iter);
  return block_iter_match_step (iterator, nullptr, nullptr, 0);
}

struct symbol *
block_iter_named_first (const struct block *block, const char *name,
			struct block_iterator *iterator)
{
  return block_iter_compare_first (block, name, names_equal_ignoring_space,
				   iterator);
}

struct symbol *
block_iter_named_next (const char *name, struct block_iterator *iterator)
{
  return block_iter_compare_next (name, names_equal_ignoring_space, iterator);
}

struct symbol *
block_iter_compare_first (const struct block *block, const char *name,
			  symbol_compare_ftype *compare,
			  struct block_iterator *iterator)
{
  block_iter_init (block, iterator);
  if (iterator->which == FIRST_LOCAL_BLOCK)
    return dict_iter_compare_first (BLOCK_DICT (block), name, compare,
				    &iterator->dict_iter);
  return block_iter_match_step (iterator, name, compare, 1);
}

// NAME and COMPARE are passed again on each call and must be those given to
// block_iter_compare_first, since the dictionary position was found with them.
struct symbol *
block_iter_compare_next (const char *name, symbol_compare_ftype *compare,
			 struct block_iterator *iterator)
{
  if (iterator->which == FIRST_LOCAL_BLOCK)
    return dict_iter_compare_next (name, compare, &iterator->dict_iter);
  return block_iter_match_step (iterator, name, compare, 0);
}
