/* Lexical blocks and block vectors.  */
#ifndef KEZ_BLOCK_H
#define KEZ_BLOCK_H

#include "defs.h"

#include "dictionary.h"

struct block_namespace_info;
struct addrmap;
struct using_directive;
struct obj_section;
struct call_site;

/* One of the address ranges of a block, END exclusive.  */
struct block_range
{
  CORE_ADDR start;
  CORE_ADDR end;
};

struct block
{
  CORE_ADDR startaddr;
  /* Exclusive.  */
  CORE_ADDR endaddr;
  /* Where a function is entered, as a distance from STARTADDR: 0 unless
     the function's code is split over ranges and its entry is not the
     lowest of them (a hot part above its cold part).  Kept as a distance
     so that relocating the block moves the entry too.  */
  CORE_ADDR entry_offset;
  /* The ranges of a block whose code is not contiguous, in the order the
     debugging information gives them; none (NRANGES 0) for a block that
     covers [STARTADDR, ENDADDR) whole.  */
  int nranges;
  struct block_range *ranges;
  /* The function this block is the body of, or null.  */
  struct symbol *function;
  const struct block *superblock;
  struct dictionary *dict;
  struct block_namespace_info *namespace_info;
};

struct blockvector
{
  int nblocks;
  struct addrmap *map;
  /* NBLOCKS entries (at least the global and the static block).  */
  struct block *block[];
};

enum
{
  BV_GLOBAL = 0,
  BV_STATIC = 1,
  FIRST_LOCAL_BLOCK = 2,
};

/* The global block: a block that also knows its symtab.  */
struct global_block
{
  struct block block;
  struct symtab *symtab;
};

/* The namespace scope and using directives of a block.  */
struct block_namespace_info
{
  const char *scope;
  struct using_directive *using_directives;
};

#define BLOCK_START(bl) ((bl)->startaddr)
#define BLOCK_END(bl) ((bl)->endaddr)
#define BLOCK_ENTRY_PC(bl) ((bl)->startaddr + (bl)->entry_offset)
#define BLOCK_CONTIGUOUS_P(bl) ((bl)->nranges <= 1)
#define BLOCK_FUNCTION(bl) ((bl)->function)
#define BLOCK_SUPERBLOCK(bl) ((bl)->superblock)
#define BLOCK_DICT(bl) ((bl)->dict)
#define BLOCKVECTOR_NBLOCKS(bv) ((bv)->nblocks)
#define BLOCKVECTOR_BLOCK(bv, n) ((bv)->block[n])
#define BLOCKVECTOR_MAP(bv) ((bv)->map)

/* An iterator over the symbols of a block, owned by the caller.  For the
   global and static blocks it walks the included symtabs too.  */
struct block_iterator
{
  union
  {
    struct symtab *symtab;
    const struct block *block;
  } d;
  int idx;
  /* BV_GLOBAL, BV_STATIC, or FIRST_LOCAL_BLOCK for a single block.  */
  int which;
  struct dict_iterator dict_iter;
};

/* Allocation.  */
struct block *block_alloc (struct obstack *obstack);
struct block *global_block_alloc (struct obstack *obstack);
void set_block_symtab (struct block *block, struct symtab *symtab);
struct symtab *get_block_symtab (const struct block *block);

/* Walking outwards.  */
const struct block *block_enclosing_static (const struct block *block);
const struct block *block_outermost_global (const struct block *block);
struct symbol *block_nearest_function (const struct block *block);

/* Namespace data.  */
const char *block_namespace_scope (const struct block *block);
void block_namespace_scope_set (struct block *block, const char *scope,
				struct obstack *obstack);
struct using_directive *block_using_directives (const struct block *block);
void block_using_directives_set (struct block *block,
				 struct using_directive *usings,
				 struct obstack *obstack);

/* Block vectors and pcs.  */
const struct block *find_block_in_blockvector (const struct blockvector *bl,
					       CORE_ADDR pc);
int blockvector_has_pc (const struct blockvector *bv, CORE_ADDR pc);
const struct blockvector *
blockvector_at_pc_section (CORE_ADDR pc, struct obj_section *section,
			   const struct block **pblock, struct symtab *symtab);
const struct blockvector *blockvector_at_pc (CORE_ADDR pc,
					     const struct block **pblock);
const struct block *block_at_pc_section (CORE_ADDR pc,
					 struct obj_section *section);
/* The call site whose return address is PC, or null.  */
struct call_site *call_site_find (CORE_ADDR pc);
/* The same, an error of kind ERR_NO_ENTRY_VALUE naming PC and its function
   when there is none.  */
struct call_site *call_site_at_pc (struct kezarch *arch, CORE_ADDR pc);

/* Iteration.  */
struct symbol *block_iter_first (const struct block *block,
				 struct block_iterator *iterator);
struct symbol *block_iter_next (struct block_iterator *iterator);
struct symbol *block_iter_named_first (const struct block *block,
				       const char *name,
				       struct block_iterator *iterator);
struct symbol *block_iter_named_next (const char *name,
				      struct block_iterator *iterator);
struct symbol *block_iter_compare_first (const struct block *block,
					 const char *name,
					 symbol_compare_ftype *compare,
					 struct block_iterator *iterator);
struct symbol *block_iter_compare_next (const char *name,
					symbol_compare_ftype *compare,
					struct block_iterator *iterator);

/* The names the language modules use for three of the walks.  */
static inline const struct block *
block_static_block (const struct block *block)
{
  return block_enclosing_static (block);
}
static inline const struct block *
block_global_block (const struct block *block)
{
  return block_outermost_global (block);
}
static inline const char *
block_scope_text (const struct block *block)
{
  return block_namespace_scope (block);
}

/* The innermost block containing PC, or null.  */
const struct block *block_at_pc (CORE_ADDR pc);
/* Whether BLOCK lies within OUTER.  */
int block_contains (const struct block *block, const struct block *outer);
/* Whether BLOCK is the block of an inlined function.  */
int block_is_inlined (const struct block *block);
/* The function symbol of the nearest enclosing block that is not an
   inlined function, or null.  */
struct symbol *block_enclosing_function (const struct block *block);

#endif
