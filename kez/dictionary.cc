/* Dictionaries.  Four implementations share one table of operations:
   hashed and linear, each fixed (built once on an obstack from pending
   lists) or growable (on the heap, symbols added one at a time).  */

#include "defs.h"
#include "dictionary.h"
#include "symbol.h"
#include "utils.h"
#include "language-code.h"

#include <cctype>
#include <libiberty.h>
#include <obstack.h>

enum dict_type
{
  DICT_HASHED = 0,
  DICT_HASHED_EXPANDABLE = 1,
  DICT_LINEAR = 2,
  DICT_LINEAR_EXPANDABLE = 3,
};

struct dict_ops
{
  enum dict_type type;
  void (*free) (struct dictionary *dict);
  void (*add_symbol) (struct dictionary *dict, struct symbol *sym);
  struct symbol *(*iterator_first) (const struct dictionary *dict,
				    struct dict_iterator *iterator);
  struct symbol *(*iterator_next) (struct dict_iterator *iterator);
  struct symbol *(*iter_match_first) (const struct dictionary *dict,
				      const char *name,
				      symbol_compare_ftype *compare,
				      struct dict_iterator *iterator);
  struct symbol *(*iter_match_next) (const char *name,
				     symbol_compare_ftype *compare,
				     struct dict_iterator *iterator);
  int (*size) (const struct dictionary *dict);
};

struct dictionary_hashed
{
  int nbuckets;
  struct symbol **buckets;
};

struct dictionary_hashed_expandable
{
  int nbuckets;
  struct symbol **buckets;
  int nsyms;
};

struct dictionary_linear
{
  int nsyms;
  struct symbol **syms;
};

struct dictionary_linear_expandable
{
  int nsyms;
  struct symbol **syms;
  int capacity;
};

struct dictionary
{
  const struct dict_ops *vector;
  union
  {
    struct dictionary_hashed hashed;
    struct dictionary_hashed_expandable hashed_expandable;
    struct dictionary_linear linear;
    struct dictionary_linear_expandable linear_expandable;
  } data;
};

enum
{
  DICT_EXPANDABLE_INITIAL_CAPACITY = 10,
  DICT_HASHTABLE_SIZE_DIVISOR = 5,
};

static inline int
dict_hashtable_size (int nsyms)
{
  return nsyms / DICT_HASHTABLE_SIZE_DIVISOR + 1;
}

/* ------------------------------------------------------------------ */
/* Hashing.  */

static inline unsigned int
hash_step (unsigned int h, int c)
{
  return h * 67 + tolower ((unsigned char) c) - 113;
}

/* The white-space-insensitive hash: every character before the first "("
   that is neither white space nor in an ABI tag.  */
static unsigned int
name_hash_ignoring_space (const char *string)
{
  unsigned int hash = 0;
  for (; *string != '\0' && *string != '('; string++)
    {
      if (isspace ((unsigned char) *string))
	continue;
      size_t tag = abi_tag_length (string);
      if (tag != 0)
	{
	  string += tag - 1;
	  continue;
	}
      hash = hash_step (hash, *string);
    }
  return hash;
}

unsigned int
dict_name_hash (const char *name)
{
  const char *string = name;
  unsigned int hash;

  if (*string == '_')
    {
      if (strncmp (string, "_ada_", 5) == 0)
	string += 5;
      else
	return name_hash_ignoring_space (name);
    }

  hash = 0;
  while (*string != '\0')
    {
      switch (*string)
	{
	case '$':
	case '.':
	case 'X':
	  if (name == string)
	    return name_hash_ignoring_space (name);
	  return hash;
	case ' ':
	case '(':
	  return name_hash_ignoring_space (name);
	case '[':
	  /* An ABI tag is not part of the hash.  */
	  if (size_t tag = abi_tag_length (string))
	    {
	      string += tag;
	      break;
	    }
	  hash = hash_step (hash, *string);
	  string += 1;
	  break;
	case '_':
	  if (string[1] == '_' && string != name)
	    {
	      int c = string[2];
	      if ((c < 'a' || c > 'z') && c != 'O')
		return hash;
	      hash = 0;
	      string += 2;
	      break;
	    }
	  /* A single underscore is an ordinary character.  */
	  hash = hash_step (hash, *string);
	  string += 1;
	  break;
	case 'T':
	  /* An Ada task-body suffix is ignored.  */
	  if (strcmp (string, "TKB") == 0)
	    return hash;
	  hash = hash_step (hash, *string);
	  string += 1;
	  break;
	default:
	  hash = hash_step (hash, *string);
	  string += 1;
	  break;
	}
    }
  return hash;
}

static unsigned int
symbol_bucket (const struct symbol *sym, int nbuckets)
{
  return dict_name_hash (symbol_lookup_name (sym)) % nbuckets;
}

/* ------------------------------------------------------------------ */
/* Shared hashed operations.  */

static struct symbol *
iterator_hashed_advance (struct dict_iterator *iterator)
{
  const struct dictionary *dict = iterator->dict;
  int nbuckets = dict->data.hashed.nbuckets;

  for (int i = iterator->index + 1; i < nbuckets; ++i)
    {
      struct symbol *sym = dict->data.hashed.buckets[i];
      if (sym != nullptr)
	{
	  iterator->index = i;
	  iterator->current = sym;
	  return sym;
	}
    }
  iterator->index = nbuckets;
  iterator->current = nullptr;
  return nullptr;
}

static struct symbol *
iterator_first_hashed (const struct dictionary *dict,
		       struct dict_iterator *iterator)
{
  iterator->dict = dict;
  iterator->index = -1;
  return iterator_hashed_advance (iterator);
}

static struct symbol *
iterator_next_hashed (struct dict_iterator *iterator)
{
  struct symbol *next = iterator->current->hash_next;
  if (next == nullptr)
    return iterator_hashed_advance (iterator);
  iterator->current = next;
  return next;
}

static struct symbol *
iter_match_first_hashed (const struct dictionary *dict, const char *name,
			 symbol_compare_ftype *compare,
			 struct dict_iterator *iterator)
{
  unsigned int hash_index = dict_name_hash (name) % dict->data.hashed.nbuckets;
  struct symbol *sym;

  iterator->dict = dict;
  iterator->index = (int) hash_index;
  for (sym = dict->data.hashed.buckets[hash_index]; sym != nullptr;
       sym = sym->hash_next)
    if (compare (symbol_lookup_name (sym), name) == 0)
      break;
  iterator->current = sym;
  return sym;
}

static struct symbol *
iter_match_next_hashed (const char *name, symbol_compare_ftype *compare,
			struct dict_iterator *iterator)
{
  struct symbol *next;

  for (next = iterator->current->hash_next; next != nullptr;
       next = next->hash_next)
    if (compare (symbol_lookup_name (next), name) == 0)
      break;
  iterator->current = next;
  return next;
}

static void
insert_symbol_hashed (struct dictionary *dict, struct symbol *sym)
{
  struct symbol **buckets = dict->data.hashed.buckets;
  unsigned int hash_index = symbol_bucket (sym, dict->data.hashed.nbuckets);
  sym->hash_next = buckets[hash_index];
  buckets[hash_index] = sym;
}

static int
size_hashed (const struct dictionary *dict)
{
  return dict->data.hashed.nbuckets;
}

static int
size_hashed_expandable (const struct dictionary *dict)
{
  return dict->data.hashed_expandable.nsyms;
}

static void
free_obstack (struct dictionary *)
{
  /* The dictionary lives on an obstack.  */
}

static void
add_symbol_nonexpandable (struct dictionary *, struct symbol *)
{
  raise_internal_error (__FILE__, __LINE__,
			"dict_add_symbol: non-expandable dictionary");
}

static void
free_hashed_expandable (struct dictionary *dict)
{
  mem_free (dict->data.hashed_expandable.buckets);
  mem_free (dict);
}

static void
expand_hashtable (struct dictionary *dict)
{
  int old_nbuckets = dict->data.hashed_expandable.nbuckets;
  struct symbol **old_buckets = dict->data.hashed_expandable.buckets;
  int new_nbuckets = 2 * old_nbuckets + 1;
  struct symbol **new_buckets = (struct symbol **) mem_calloc_checked (
    new_nbuckets, sizeof (struct symbol *));

  dict->data.hashed_expandable.nbuckets = new_nbuckets;
  dict->data.hashed_expandable.buckets = new_buckets;

  for (int i = 0; i < old_nbuckets; ++i)
    {
      struct symbol *sym, *next_sym;

      sym = old_buckets[i];
      if (sym != nullptr)
	for (next_sym = sym->hash_next; next_sym != nullptr;
	     next_sym = sym->hash_next)
	  {
	    insert_symbol_hashed (dict, sym);
	    sym = next_sym;
	  }
      if (sym != nullptr)
	insert_symbol_hashed (dict, sym);
    }
  mem_free (old_buckets);
}

static void
add_symbol_hashed_expandable (struct dictionary *dict, struct symbol *sym)
{
  int nsyms = ++dict->data.hashed_expandable.nsyms;

  if (nsyms / DICT_HASHTABLE_SIZE_DIVISOR
      >= dict->data.hashed_expandable.nbuckets)
    expand_hashtable (dict);
  insert_symbol_hashed (dict, sym);
}

/* ------------------------------------------------------------------ */
/* Shared linear operations.  */

static struct symbol *
iterator_first_linear (const struct dictionary *dict,
		       struct dict_iterator *iterator)
{
  iterator->dict = dict;
  iterator->index = 0;
  iterator->current = nullptr;
  return dict->data.linear.nsyms > 0 ? dict->data.linear.syms[0] : nullptr;
}

static struct symbol *
iterator_next_linear (struct dict_iterator *iterator)
{
  const struct dictionary *dict = iterator->dict;
  if (++iterator->index >= dict->data.linear.nsyms)
    return nullptr;
  return dict->data.linear.syms[iterator->index];
}

static struct symbol *
iter_match_next_linear (const char *name, symbol_compare_ftype *compare,
			struct dict_iterator *iterator)
{
  const struct dictionary *dict = iterator->dict;
  int i, nsyms = dict->data.linear.nsyms;
  struct symbol *sym, *retval = nullptr;

  for (i = iterator->index + 1; i < nsyms; ++i)
    {
      sym = dict->data.linear.syms[i];
      if (compare (symbol_lookup_name (sym), name) == 0)
	{
	  retval = sym;
	  break;
	}
    }
  iterator->index = i;
  return retval;
}

static struct symbol *
iter_match_first_linear (const struct dictionary *dict, const char *name,
			 symbol_compare_ftype *compare,
			 struct dict_iterator *iterator)
{
  iterator->dict = dict;
  iterator->index = -1;
  return iter_match_next_linear (name, compare, iterator);
}

static int
size_linear (const struct dictionary *dict)
{
  return dict->data.linear.nsyms;
}

static void
free_linear_expandable (struct dictionary *dict)
{
  mem_free (dict->data.linear_expandable.syms);
  mem_free (dict);
}

static void
add_symbol_linear_expandable (struct dictionary *dict, struct symbol *sym)
{
  int nsyms = ++dict->data.linear_expandable.nsyms;

  if (nsyms > dict->data.linear_expandable.capacity)
    {
      dict->data.linear_expandable.capacity *= 2;
      dict->data.linear_expandable.syms
	= (struct symbol **) mem_realloc_checked (
	  dict->data.linear_expandable.syms,
	  dict->data.linear_expandable.capacity * sizeof (struct symbol *));
    }
  dict->data.linear_expandable.syms[nsyms - 1] = sym;
}

/* ------------------------------------------------------------------ */
/* The tables.  */

static const struct dict_ops dict_hashed_vector = {
  DICT_HASHED,
  free_obstack,
  add_symbol_nonexpandable,
  iterator_first_hashed,
  iterator_next_hashed,
  iter_match_first_hashed,
  iter_match_next_hashed,
  size_hashed,
};

static const struct dict_ops dict_hashed_expandable_vector = {
  DICT_HASHED_EXPANDABLE, free_hashed_expandable, add_symbol_hashed_expandable,
  iterator_first_hashed,  iterator_next_hashed,	  iter_match_first_hashed,
  iter_match_next_hashed, size_hashed_expandable,
};

static const struct dict_ops dict_linear_vector = {
  DICT_LINEAR,
  free_obstack,
  add_symbol_nonexpandable,
  iterator_first_linear,
  iterator_next_linear,
  iter_match_first_linear,
  iter_match_next_linear,
  size_linear,
};

static const struct dict_ops dict_linear_expandable_vector = {
  DICT_LINEAR_EXPANDABLE,	free_linear_expandable,
  add_symbol_linear_expandable, iterator_first_linear,
  iterator_next_linear,		iter_match_first_linear,
  iter_match_next_linear,	size_linear,
};

/* ------------------------------------------------------------------ */
/* Constructors.  */

static int
pending_count (const struct pending *symbol_list)
{
  int nsyms = 0;
  for (const struct pending *p = symbol_list; p != nullptr; p = p->next)
    nsyms += p->nsyms;
  return nsyms;
}

struct dictionary *
dict_new_hashed (struct obstack *obstack, const struct pending *symbol_list)
{
  int nsyms = pending_count (symbol_list);
  int nbuckets = dict_hashtable_size (nsyms);
  struct dictionary *retval = XOBNEW (obstack, struct dictionary);

  retval->vector = &dict_hashed_vector;
  retval->data.hashed.nbuckets = nbuckets;
  struct symbol **buckets = XOBNEWVEC (obstack, struct symbol *, nbuckets);
  memset (buckets, 0, nbuckets * sizeof (struct symbol *));
  retval->data.hashed.buckets = buckets;

  /* Newest pending block first, each from its last symbol, so that every
     chain lists its symbols in the order they were added.  */
  for (const struct pending *p = symbol_list; p != nullptr; p = p->next)
    for (int i = p->nsyms - 1; i >= 0; --i)
      insert_symbol_hashed (retval, p->symbol[i]);
  return retval;
}

struct dictionary *
dict_new_hashed_growable (void)
{
  struct dictionary *retval
    = (struct dictionary *) mem_zalloc_checked (sizeof (struct dictionary));
  retval->vector = &dict_hashed_expandable_vector;
  retval->data.hashed_expandable.nbuckets = DICT_EXPANDABLE_INITIAL_CAPACITY;
  retval->data.hashed_expandable.buckets
    = (struct symbol **) mem_calloc_checked (DICT_EXPANDABLE_INITIAL_CAPACITY,
					     sizeof (struct symbol *));
  retval->data.hashed_expandable.nsyms = 0;
  return retval;
}

struct dictionary *
dict_new_linear (struct obstack *obstack, const struct pending *symbol_list)
{
  int nsyms = pending_count (symbol_list);
  struct dictionary *retval = XOBNEW (obstack, struct dictionary);

  retval->vector = &dict_linear_vector;
  retval->data.linear.nsyms = nsyms;
  struct symbol **syms
    = XOBNEWVEC (obstack, struct symbol *, nsyms > 0 ? nsyms : 1);
  retval->data.linear.syms = syms;

  /* Fill from the end so that the first symbol added comes first.  */
  int j = nsyms - 1;
  for (const struct pending *p = symbol_list; p != nullptr; p = p->next)
    for (int i = p->nsyms - 1; i >= 0; --i)
      syms[j--] = p->symbol[i];
  return retval;
}

struct dictionary *
dict_new_linear_growable (void)
{
  struct dictionary *retval
    = (struct dictionary *) mem_zalloc_checked (sizeof (struct dictionary));
  retval->vector = &dict_linear_expandable_vector;
  retval->data.linear_expandable.nsyms = 0;
  retval->data.linear_expandable.capacity = DICT_EXPANDABLE_INITIAL_CAPACITY;
  retval->data.linear_expandable.syms = (struct symbol **) mem_alloc_checked (
    DICT_EXPANDABLE_INITIAL_CAPACITY * sizeof (struct symbol *));
  return retval;
}

/* ------------------------------------------------------------------ */
/* Dispatch.  */

void
dict_free (struct dictionary *dict)
{
  dict->vector->free (dict);
}

void
dict_add_symbol (struct dictionary *dict, struct symbol *sym)
{
  dict->vector->add_symbol (dict, sym);
}

void
dict_add_pending (struct dictionary *dict, const struct pending *symbol_list)
{
  for (const struct pending *list = symbol_list; list != nullptr;
       list = list->next)
    for (int i = 0; i < list->nsyms; ++i)
      dict_add_symbol (dict, list->symbol[i]);
}

int
dict_capacity (const struct dictionary *dict)
{
  return dict->vector->size (dict);
}

int
dict_kind (const struct dictionary *dict)
{
  return dict->vector->type;
}

struct symbol *
dict_iter_all_first (const struct dictionary *dict,
		     struct dict_iterator *iterator)
{
  return dict->vector->iterator_first (dict, iterator);
}

struct symbol *
dict_iter_all_next (struct dict_iterator *iterator)
{
  return iterator->dict->vector->iterator_next (iterator);
}

struct symbol *
dict_iter_named_first (const struct dictionary *dict, const char *name,
		       struct dict_iterator *iterator)
{
  return dict_iter_compare_first (dict, name, names_equal_ignoring_space,
				  iterator);
}

struct symbol *
dict_iter_named_next (const char *name, struct dict_iterator *iterator)
{
  return dict_iter_compare_next (name, names_equal_ignoring_space, iterator);
}

struct symbol *
dict_iter_compare_first (const struct dictionary *dict, const char *name,
			 symbol_compare_ftype *compare,
			 struct dict_iterator *iterator)
{
  return dict->vector->iter_match_first (dict, name, compare, iterator);
}

struct symbol *
dict_iter_compare_next (const char *name, symbol_compare_ftype *compare,
			struct dict_iterator *iterator)
{
  return iterator->dict->vector->iter_match_next (name, compare, iterator);
}

int
dict_is_empty (const struct dictionary *dict)
{
  struct dict_iterator iter;
  return dict_iter_all_first (dict, &iter) == nullptr;
}
