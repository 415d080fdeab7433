/* Dictionaries: the symbols of one block, hashed or linear, fixed or
   growable.  */
#ifndef KEZ_DICTIONARY_H
#define KEZ_DICTIONARY_H

#include "defs.h"
#include "language-code.h"

struct dictionary;

/* A pending symbol list: blocks of up to PENDINGSIZE symbols, newest block
   first, each holding its symbols in the order they were added.  */
enum
{
  PENDINGSIZE = 100
};

struct pending
{
  struct pending *next;
  int nsyms;
  struct symbol *symbol[PENDINGSIZE];
};

/* An iterator, owned by the caller.  */
struct dict_iterator
{
  const struct dictionary *dict;
  int index;
  struct symbol *current;
};

struct dictionary *dict_new_hashed (struct obstack *obstack,
				    const struct pending *symbol_list);
struct dictionary *dict_new_hashed_growable (void);
struct dictionary *dict_new_linear (struct obstack *obstack,
				    const struct pending *symbol_list);
struct dictionary *dict_new_linear_growable (void);

void dict_free (struct dictionary *dict);
void dict_add_symbol (struct dictionary *dict, struct symbol *sym);
void dict_add_pending (struct dictionary *dict,
		       const struct pending *symbol_list);
int dict_is_empty (const struct dictionary *dict);
/* Buckets of a fixed hashed dictionary, symbols of the others.  */
int dict_capacity (const struct dictionary *dict);

struct symbol *dict_iter_all_first (const struct dictionary *dict,
				    struct dict_iterator *iterator);
struct symbol *dict_iter_all_next (struct dict_iterator *iterator);
struct symbol *dict_iter_named_first (const struct dictionary *dict,
				      const char *name,
				      struct dict_iterator *iterator);
struct symbol *dict_iter_named_next (const char *name,
				     struct dict_iterator *iterator);
struct symbol *dict_iter_compare_first (const struct dictionary *dict,
					const char *name,
					symbol_compare_ftype *compare,
					struct dict_iterator *iterator);
struct symbol *dict_iter_compare_next (const char *name,
				       symbol_compare_ftype *compare,
				       struct dict_iterator *iterator);

/* The hash under which hashed dictionaries file NAME.  */
unsigned int dict_name_hash (const char *name);
/* 0 hashed, 1 hashed growable, 2 linear, 3 linear growable.  */
int dict_kind (const struct dictionary *dict);

/* The names other modules use for two of the operations.  */
static inline void
dictionary_release (struct dictionary *dict)
{
  dict_free (dict);
}

#endif
