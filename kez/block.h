/* Lexical blocks and block vectors.  */
#ifndef KEZ_BLOCK_H
#define KEZ_BLOCK_H

#include "defs.h"

struct dictionary;
struct block_namespace_info;
struct addrmap;

struct block
{
  CORE_ADDR startaddr;
  /* Exclusive.  */
  CORE_ADDR endaddr;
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
  struct block *block[2];
};

enum
{
  BV_GLOBAL = 0,
  BV_STATIC = 1,
  FIRST_LOCAL_BLOCK = 2,
};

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
