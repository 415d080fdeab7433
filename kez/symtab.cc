/* Symbols and symbol tables: the symbol record and its names, the
   address-class registry, symtabs by file name, and symbol look-up from a
   block outwards through the static and global blocks of every object file
   and their lazy indexes.  */

#include "defs.h"
#include "init.h"
#include "language-code.h"
#include "symtab.h"
#include "solib.h"
#include "bcache.h"
#include "block.h"
#include "buildsym.h"
#include "cli/cli-decode.h"
#include "dictionary.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "findvar.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "source.h"
#include "symbol.h"
#include "symfile.h"
#include "ui-file.h"
#include "utils.h"

#include <algorithm>
#include <cctype>
#include <demangle.h>
#include <hashtab.h>
#include <libiberty.h>
#include <obstack.h>

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free
#include <string>
#include <unordered_map>
#include <vector>

/* ------------------------------------------------------------------ */
/* Global state.  */

const struct block *symbol_lookup_block = nullptr;
int basenames_may_differ = 0;
unsigned int symtab_create_debug = 0;

/* ------------------------------------------------------------------ */
/* The address-class implementations.  */

struct address_class_impl symbol_impls[MAX_SYMBOL_IMPLS] = {
  { LOC_UNDEF, nullptr, nullptr, nullptr },
  { LOC_CONST, nullptr, nullptr, nullptr },
  { LOC_STATIC, nullptr, nullptr, nullptr },
  { LOC_REGISTER, nullptr, nullptr, nullptr },
  { LOC_ARG, nullptr, nullptr, nullptr },
  { LOC_REF_ARG, nullptr, nullptr, nullptr },
  { LOC_REGPARM_ADDR, nullptr, nullptr, nullptr },
  { LOC_LOCAL, nullptr, nullptr, nullptr },
  { LOC_TYPEDEF, nullptr, nullptr, nullptr },
  { LOC_LABEL, nullptr, nullptr, nullptr },
  { LOC_BLOCK, nullptr, nullptr, nullptr },
  { LOC_CONST_BYTES, nullptr, nullptr, nullptr },
  { LOC_UNRESOLVED, nullptr, nullptr, nullptr },
  { LOC_OPTIMIZED_OUT, nullptr, nullptr, nullptr },
  { LOC_COMPUTED, nullptr, nullptr, nullptr },
  { LOC_COMMON_BLOCK, nullptr, nullptr, nullptr },
};

static int next_aclass_value = LOC_COMMON_BLOCK + 1;

/* Register OPS as a new implementation of LOC_COMPUTED; returns its index
   in symbol_impls, to be stored as a symbol's aclass_index.  Asserts when
   the table is full or OPS lacks an operation.  */
int
register_symbol_computed_impl (enum address_class aclass,
			       const struct symbol_location_ops *ops)
{
  int result = next_aclass_value++;

  kez_assert (aclass == LOC_COMPUTED);
  kez_assert (result < MAX_SYMBOL_IMPLS);
  symbol_impls[result].aclass = aclass;
  symbol_impls[result].ops_computed = ops;

  /* The slot is taken before the operations are checked.  */
  kez_assert (ops != NULL);
  kez_assert (ops->read_variable != NULL);
  kez_assert (ops->read_needs_frame != NULL);
  kez_assert (ops->describe_location != NULL);
  kez_assert (ops->tracepoint_var_ref != NULL);
  return result;
}

int
register_symbol_block_impl (enum address_class aclass,
			    const struct symbol_frame_base_ops *ops)
{
  int result = next_aclass_value++;

  kez_assert (aclass == LOC_BLOCK);
  kez_assert (result < MAX_SYMBOL_IMPLS);
  symbol_impls[result].aclass = aclass;
  symbol_impls[result].ops_block = ops;

  kez_assert (ops != NULL);
  kez_assert (ops->find_frame_base_location != NULL);
  return result;
}

int
register_symbol_register_impl (enum address_class aclass,
			       const struct symbol_regnum_ops *ops)
{
  int result = next_aclass_value++;

  kez_assert (aclass == LOC_REGISTER || aclass == LOC_REGPARM_ADDR);
  kez_assert (result < MAX_SYMBOL_IMPLS);
  symbol_impls[result].aclass = aclass;
  symbol_impls[result].ops_register = ops;
  return result;
}

/* ------------------------------------------------------------------ */
/* Symbol records.  */

/* The per-BFD storage of OBJFILE; an object file without one gets a
   private storage on its own arena.  */
static struct objfile_per_bfd *
symbol_per_bfd (struct objfile *objfile)
{
  if (objfile->per_bfd == nullptr)
    {
      struct objfile_per_bfd *storage
	= XOBNEW (&objfile->objfile_obstack, struct objfile_per_bfd);
      memset (storage, 0, sizeof *storage);
      obstack_init (&storage->per_bfd_arena);
      objfile->per_bfd = storage;
    }
  return objfile->per_bfd;
}

void
symbol_record_clear (struct symbol *symbol)
{
  memset (symbol, 0, sizeof *symbol);
  symbol->section = -1;
}

struct symbol *
symbol_alloc (struct objfile *objfile)
{
  struct symbol *sym = XOBNEW (&objfile->objfile_obstack, struct symbol);
  symbol_record_clear (sym);
  return sym;
}

struct template_symbol *
template_symbol_alloc (struct objfile *objfile)
{
  struct template_symbol *sym
    = XOBNEW (&objfile->objfile_obstack, struct template_symbol);
  memset (sym, 0, sizeof *sym);
  sym->base.section = -1;
  return sym;
}

/* Accessors.  */

const char *
symbol_linkage_name (const struct symbol *symbol)
{
  return symbol->linkage_name;
}

struct type *
symbol_type (const struct symbol *symbol)
{
  return symbol->type;
}

enum address_class
symbol_class (const struct symbol *symbol)
{
  return SYMBOL_CLASS (symbol);
}

enum domain_enum
symbol_domain (const struct symbol *symbol)
{
  return SYMBOL_DOMAIN (symbol);
}

enum language
symbol_language (const struct symbol *symbol)
{
  return SYMBOL_LANGUAGE (symbol);
}

int
symbol_is_argument (const struct symbol *symbol)
{
  return symbol->is_argument;
}

int
symbol_section_index (const struct symbol *symbol)
{
  return symbol->section;
}

LONGEST
symbol_value_long (const struct symbol *symbol)
{
  return symbol->value.ivalue;
}

CORE_ADDR
symbol_value_address (const struct symbol *symbol)
{
  return symbol->value.address;
}

const kez_byte *
symbol_value_bytes (const struct symbol *symbol)
{
  return symbol->value.bytes;
}

const struct block *
symbol_block_value (const struct symbol *symbol)
{
  return symbol->value.block;
}

struct symtab *
symbol_symtab (const struct symbol *symbol)
{
  return symbol->symtab;
}

const struct symbol_location_ops *
symbol_computed_ops (const struct symbol *symbol)
{
  return SYMBOL_IMPL (symbol).ops_computed;
}

const struct symbol_regnum_ops *
symbol_register_ops (const struct symbol *symbol)
{
  return SYMBOL_IMPL (symbol).ops_register;
}

int
symbol_line (const struct symbol *symbol)
{
  return symbol->line;
}

/* ------------------------------------------------------------------ */
/* Names.  */

struct cplus_specific
{
  const char *demangled_name;
};

static void
symbol_init_cplus_specific (struct symbol *symbol, struct obstack *obstack)
{
  kez_assert (obstack != NULL);
  symbol->language_specific.cplus_specific
    = XOBNEW (obstack, struct cplus_specific);
  symbol->language_specific.cplus_specific->demangled_name = nullptr;
}

/* Store NAME as SYMBOL's demangled name, by reference: it must live as
   long as the symbol.  A C++ symbol gets its record on OBSTACK on first
   use; for an Ada symbol a null NAME clears the mangled mark and keeps
   OBSTACK for decoding the name on demand.  */
void
symbol_demangled_name_set (struct symbol *symbol, const char *name,
			   struct obstack *obstack)
{
  switch (SYMBOL_LANGUAGE (symbol))
    {
    case language_cplus:
      if (symbol->language_specific.cplus_specific == nullptr)
	symbol_init_cplus_specific (symbol, obstack);
      symbol->language_specific.cplus_specific->demangled_name = name;
      break;
    case language_ada:
      if (name != nullptr)
	{
	  symbol->ada_mangled = 1;
	  symbol->language_specific.demangled_name = name;
	}
      else
	{
	  symbol->ada_mangled = 0;
	  symbol->language_specific.obstack = obstack;
	}
      break;
    default:
      symbol->language_specific.demangled_name = name;
      break;
    }
}

/* The demangled name symbol_demangled_name_set stored, or null: always
   null for an Ada symbol whose name is decoded on demand.  */
const char *
symbol_demangled_name_get (const struct symbol *symbol)
{
  switch (SYMBOL_LANGUAGE (symbol))
    {
    case language_cplus:
      if (symbol->language_specific.cplus_specific != nullptr)
	return symbol->language_specific.cplus_specific->demangled_name;
      return nullptr;
    case language_ada:
      if (!symbol->ada_mangled)
	return nullptr;
      return symbol->language_specific.demangled_name;
    default:
      return symbol->language_specific.demangled_name;
    }
}

/* Set SYMBOL's language and reset the language-specific part to match:
   a null demangled name, OBSTACK for an Ada symbol (which must not carry
   a demangled name yet), zero for the others.  Call before the names are
   stored.  */
void
symbol_set_language (struct symbol *symbol, enum language language,
		     struct obstack *obstack)
{
  symbol->language = language;
  switch (language)
    {
    case language_d:
    case language_go:
    case language_objc:
    case language_java:
    case language_fortran:
      symbol_demangled_name_set (symbol, nullptr, obstack);
      break;
    case language_ada:
      kez_assert (symbol->ada_mangled == 0);
      symbol->language_specific.obstack = obstack;
      break;
    default:
      memset (&symbol->language_specific, 0, sizeof symbol->language_specific);
      break;
    }
}

static const char java_prefix[] = "##JAVA$$";
enum
{
  java_prefix_len = sizeof java_prefix - 1
};

/* An entry of the per-BFD table of demangled names: the stored linkage
   name and the demangled name inline (empty when none).  */
struct demangled_name_entry
{
  const char *mangled;
  char demangled[1];
};

static hashval_t
hash_demangled_name_entry (const void *data)
{
  const struct demangled_name_entry *e
    = (const struct demangled_name_entry *) data;
  return htab_hash_string (e->mangled);
}

static int
eq_demangled_name_entry (const void *a, const void *b)
{
  const struct demangled_name_entry *da
    = (const struct demangled_name_entry *) a;
  const struct demangled_name_entry *db
    = (const struct demangled_name_entry *) b;
  return strcmp (da->mangled, db->mangled) == 0;
}

/* Demangle MANGLED for SYMBOL, settling the symbol's language when it was
   not known; a new string or null.  */
static char *
symbol_find_demangled_name (struct symbol *symbol, const char *mangled)
{
  char *demangled = nullptr;

  if (SYMBOL_LANGUAGE (symbol) == language_unknown)
    symbol->language = language_auto;

  if (SYMBOL_LANGUAGE (symbol) == language_objc
      || SYMBOL_LANGUAGE (symbol) == language_auto)
    {
      demangled = language_names_of (language_objc).demangle (mangled, 0);
      if (demangled != nullptr)
	{
	  symbol->language = language_objc;
	  return demangled;
	}
    }
  if (SYMBOL_LANGUAGE (symbol) == language_cplus
      || SYMBOL_LANGUAGE (symbol) == language_auto)
    {
      demangled = language_names_of (language_cplus)
		    .demangle (mangled, DMGL_PARAMS | DMGL_ANSI);
      if (demangled != nullptr)
	{
	  symbol->language = language_cplus;
	  return demangled;
	}
    }
  if (SYMBOL_LANGUAGE (symbol) == language_java)
    return language_names_of (language_cplus)
      .demangle (mangled, DMGL_PARAMS | DMGL_ANSI | DMGL_JAVA);
  if (SYMBOL_LANGUAGE (symbol) == language_d
      || SYMBOL_LANGUAGE (symbol) == language_auto)
    {
      demangled = language_names_of (language_d).demangle (mangled, 0);
      if (demangled != nullptr)
	{
	  symbol->language = language_d;
	  return demangled;
	}
    }
  if (SYMBOL_LANGUAGE (symbol) == language_go
      || SYMBOL_LANGUAGE (symbol) == language_auto)
    {
      demangled = language_names_of (language_go).demangle (mangled, 0);
      if (demangled != nullptr)
	{
	  symbol->language = language_go;
	  return demangled;
	}
    }
  /* An Ada name is decoded on demand; only its language is settled
     here.  */
  if (SYMBOL_LANGUAGE (symbol) == language_auto)
    {
      const char *decoded = language_names_of (language_ada).decode (mangled);
      if (decoded != nullptr && decoded[0] != '<'
	  && strcmp (decoded, mangled) != 0)
	symbol->language = language_ada;
    }
  return nullptr;
}

/* Give SYMBOL the first LEN bytes of LINKAGE_NAME as linkage name, and its
   demangled name through the per-BFD table, so that a name is demangled
   once per BFD.  Without COPY_NAME a NUL-terminated LINKAGE_NAME may be kept
   by reference and must live as long as OBJFILE's BFD data.  Demangling may
   settle the symbol's language; Ada names are stored undemangled.  */
void
symbol_store_names (struct symbol *symbol, const char *linkage_name, int len,
		    int copy_name, struct objfile *objfile)
{
  struct objfile_per_bfd *per_bfd = symbol_per_bfd (objfile);

  if (SYMBOL_LANGUAGE (symbol) == language_ada)
    {
      /* Ada names are decoded on demand.  */
      if (!copy_name)
	symbol->linkage_name = linkage_name;
      else
	{
	  char *name
	    = (char *) obstack_alloc (&per_bfd->per_bfd_arena, len + 1);
	  memcpy (name, linkage_name, len);
	  name[len] = '\0';
	  symbol->linkage_name = name;
	}
      symbol_demangled_name_set (symbol, nullptr, &per_bfd->per_bfd_arena);
      return;
    }

  if (per_bfd->demangled_name_table == nullptr)
    per_bfd->demangled_name_table
      = htab_create_alloc (256, hash_demangled_name_entry,
			   eq_demangled_name_entry, nullptr, xcalloc, free);

  /* The key: Java names carry a prefix so that a Java and a C++ symbol
     of the same linkage name keep different entries.  */
  std::string temp;
  const char *lookup_name;
  int lookup_len;
  if (SYMBOL_LANGUAGE (symbol) == language_java)
    {
      temp = java_prefix;
      temp.append (linkage_name, len);
      lookup_name = temp.c_str ();
      lookup_len = len + java_prefix_len;
    }
  else if (linkage_name[len] != '\0')
    {
      temp.assign (linkage_name, len);
      lookup_name = temp.c_str ();
      lookup_len = len;
    }
  else
    {
      lookup_name = linkage_name;
      lookup_len = len;
    }
  const char *linkage_name_copy
    = lookup_name
      + (SYMBOL_LANGUAGE (symbol) == language_java ? java_prefix_len : 0);

  struct demangled_name_entry key;
  key.mangled = lookup_name;
  void **slot = htab_find_slot (per_bfd->demangled_name_table, &key, INSERT);

  if (*slot == nullptr
      || (SYMBOL_LANGUAGE (symbol) == language_go
	  && ((struct demangled_name_entry *) *slot)->demangled[0] == '\0'))
    {
      char *demangled_name
	= symbol_find_demangled_name (symbol, linkage_name_copy);
      int demangled_len
	= demangled_name != nullptr ? (int) strlen (demangled_name) : 0;
      int keep_key = lookup_name == linkage_name && !copy_name;
      size_t size = sizeof (struct demangled_name_entry) + demangled_len
		    + (keep_key ? 0 : lookup_len + 1);
      struct demangled_name_entry *entry
	= (struct demangled_name_entry *) obstack_alloc (
	  &per_bfd->per_bfd_arena, size);
      if (demangled_name != nullptr)
	memcpy (entry->demangled, demangled_name, demangled_len + 1);
      else
	entry->demangled[0] = '\0';
      if (keep_key)
	entry->mangled = lookup_name;
      else
	{
	  char *mangled = entry->demangled + demangled_len + 1;
	  memcpy (mangled, lookup_name, lookup_len);
	  mangled[lookup_len] = '\0';
	  entry->mangled = mangled;
	}
      free (demangled_name);
      *slot = entry;
    }

  struct demangled_name_entry *entry = (struct demangled_name_entry *) *slot;
  symbol->linkage_name
    = entry->mangled
      + (SYMBOL_LANGUAGE (symbol) == language_java ? java_prefix_len : 0);
  symbol_demangled_name_set (
    symbol, entry->demangled[0] != '\0' ? entry->demangled : nullptr,
    &per_bfd->per_bfd_arena);
}

/* Whether symbols of LANGUAGE keep a demangled name of their own (the
   languages symbol_set_language gives a null demangled name).  */
static int
language_demangles (enum language language)
{
  switch (language)
    {
    case language_cplus:
    case language_d:
    case language_go:
    case language_objc:
    case language_java:
    case language_fortran:
      return 1;
    default:
      return 0;
    }
}

const char *
symbol_display_name (const struct symbol *symbol)
{
  if (language_demangles (SYMBOL_LANGUAGE (symbol)))
    {
      const char *demangled = symbol_demangled_name_get (symbol);
      if (demangled != nullptr)
	return demangled;
    }
  else if (SYMBOL_LANGUAGE (symbol) == language_ada)
    return language_names_of (language_ada)
      .symbol_decoded_name ((struct symbol *) symbol);
  return symbol->linkage_name;
}

const char *
symbol_demangled_text (const struct symbol *symbol)
{
  if (language_demangles (SYMBOL_LANGUAGE (symbol)))
    return symbol_demangled_name_get (symbol);
  if (SYMBOL_LANGUAGE (symbol) == language_ada)
    return language_names_of (language_ada)
      .symbol_decoded_name ((struct symbol *) symbol);
  return nullptr;
}

const char *
symbol_lookup_name (const struct symbol *symbol)
{
  if (SYMBOL_LANGUAGE (symbol) == language_ada)
    return symbol->linkage_name;
  return symbol_display_name (symbol);
}

/* The enumerator's name of DOMAIN as text, for debugging output; an
   internal error for a value outside the enumeration.  */
const char *
domain_name (enum domain_enum domain)
{
  switch (domain)
    {
    case UNDEF_DOMAIN:
      return "UNDEF_DOMAIN";
    case VAR_DOMAIN:
      return "VAR_DOMAIN";
    case STRUCT_DOMAIN:
      return "STRUCT_DOMAIN";
    case LABEL_DOMAIN:
      return "LABEL_DOMAIN";
    case COMMON_BLOCK_DOMAIN:
      return "COMMON_BLOCK_DOMAIN";
    }
  raise_internal_error (__FILE__, __LINE__, "%s: %s", __func__,
			"bad domain_enum");
}

/* ------------------------------------------------------------------ */
/* Symtabs by file name.  */

static int
is_dir_separator (int c)
{
  return c == '/' || c == '\\';
}

static int
has_drive_spec (const char *name)
{
  return isalpha ((unsigned char) name[0]) && name[1] == ':';
}

static int
is_absolute_path (const char *name)
{
  return is_dir_separator (name[0]) || has_drive_spec (name);
}

/* Whether a file name is absolute on the target's host.  */
#define IS_ABSOLUTE_PATH(name) is_absolute_path (name)

/* Compare the first N characters of A and B like strncmp, but ignoring
   case and taking any two directory separators as equal.  */
static int
file_name_compare_n (const char *a, const char *b, size_t n)
{
  for (size_t i = 0; i < n; i++)
    {
      int ca = a[i], cb = b[i];
      if (is_dir_separator (ca) && is_dir_separator (cb))
	continue;
      ca = tolower ((unsigned char) ca);
      cb = tolower ((unsigned char) cb);
      if (ca != cb)
	return ca - cb;
      if (ca == '\0')
	return 0;
    }
  return 0;
}

int
file_name_compare (const char *a, const char *b)
{
  size_t la = strlen (a), lb = strlen (b);
  int cmp = file_name_compare_n (a, b, la < lb ? la : lb);
  if (cmp != 0)
    return cmp;
  return la == lb ? 0 : (la < lb ? -1 : 1);
}

static const char *
file_base_name (const char *name)
{
  const char *base = name;
  if (has_drive_spec (name))
    base = name + 2;
  for (const char *p = base; *p != '\0'; p++)
    if (is_dir_separator (*p))
      base = p + 1;
  return base;
}

/* Nonzero when SEARCH_NAME names FILE_NAME: it is a tail of FILE_NAME
   (compared as file_name_compare_n does) starting at a directory boundary,
   so "foo.c" matches "/src/foo.c" but not "/src/barfoo.c".  */
int
filename_matches_search_tail (const char *file_name, const char *search_name)
{
  size_t len = strlen (file_name);
  size_t search_len = strlen (search_name);

  if (len < search_len)
    return 0;
  if (file_name_compare_n (file_name + len - search_len, search_name,
			   search_len)
      != 0)
    return 0;
  if (len == search_len)
    return 1;
  if (is_dir_separator (search_name[0]) || has_drive_spec (search_name))
    return 1;
  if (is_dir_separator (file_name[len - search_len - 1]))
    return 1;
  if (has_drive_spec (file_name) && len == search_len + 2)
    return 1;
  return 0;
}

/* The full name of SYMTAB: the source module's answer when it has one,
   else the compilation directory joined to the file name.  */
static std::string
symtab_full_name_quiet (struct symtab *symtab)
{
  if (symtab->fullname != nullptr)
    return symtab->fullname;
  std::string result;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    const char *full = symtab_full_path (symtab);
    if (full != nullptr)
      result = full;
  });
  if (rec.reason == 0 && !result.empty ())
    return result;
  if (symtab->dirname == nullptr || is_absolute_path (symtab->filename))
    return symtab->filename;
  return std::string (symtab->dirname) + "/" + symtab->filename;
}

/* Call CALLBACK with DATA on each symtab from FIRST up to AFTER_LAST
   (exclusive, null for the end of the list) that NAME names, by file name,
   full name, or REAL_PATH (NAME made absolute, or null).  Returns 1 as soon
   as CALLBACK does, else 0.  Unless basenames_may_differ, symtabs of
   another base name are skipped before their full name is computed.  */
int
iterate_over_some_symtabs (const char *name, const char *real_path,
			   symtab_callback_ftype *callback, void *data,
			   struct symtab *first, struct symtab *after_last)
{
  const char *name_basename = file_base_name (name);

  for (struct symtab *s = first; s != nullptr && s != after_last; s = s->next)
    {
      if (filename_matches_search_tail (s->filename, name))
	{
	  if (callback (s, data))
	    return 1;
	  continue;
	}

      /* Comparing base names is cheap; full names are not.  */
      if (!basenames_may_differ
	  && file_name_compare (name_basename, file_base_name (s->filename))
	       != 0)
	continue;

      std::string fullname = symtab_full_name_quiet (s);
      if (filename_matches_search_tail (fullname.c_str (), name))
	{
	  if (callback (s, data))
	    return 1;
	  continue;
	}

      if (real_path != nullptr)
	{
	  kez_assert (IS_ABSOLUTE_PATH (real_path));
	  kez_assert (IS_ABSOLUTE_PATH (name));
	  if (file_name_compare (real_path, fullname.c_str ()) == 0)
	    {
	      if (callback (s, data))
		return 1;
	      continue;
	    }
	}
    }
  return 0;
}

/* Call CALLBACK with DATA on the symtabs NAME names in the current program
   space: first those expanded already, then through each object file's
   lazy index, which expands what it finds.  Stops when CALLBACK returns
   nonzero.  */
void
iterate_over_symtabs (const char *name, symtab_callback_ftype *callback,
		      void *data)
{
  char *real_path = nullptr;

  if (current_program_space == nullptr)
    return;

  if (is_absolute_path (name))
    {
      real_path = path_full_copy (name);
      kez_assert (IS_ABSOLUTE_PATH (real_path));
    }

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (iterate_over_some_symtabs (name, real_path, callback, data,
				   objfile->symtabs, nullptr))
      {
	mem_free (real_path);
	return;
      }

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	&& objfile->sf->qf->map_symtabs_matching_filename (
	  objfile, name, real_path, callback, data))
      break;
  mem_free (real_path);
}

static int
symtab_lookup_by_name_cb (struct symtab *symtab, void *data)
{
  *(struct symtab **) data = symtab;
  return 1;
}

struct symtab *
symtab_lookup_by_name (const char *name)
{
  struct symtab *result = nullptr;
  iterate_over_symtabs (name, symtab_lookup_by_name_cb, &result);
  return result;
}

void
symtab_set_primary (struct symtab *symtab, int primary)
{
  symtab->primary = primary != 0;
  if (symtab_create_debug && primary)
    stream_printf (stdlog_stream, "Created primary symtab %s for %s.\n",
		   hex_pointer_text (symtab), symtab->filename);
}

/* ------------------------------------------------------------------ */
/* File-name extensions and their languages.  */

struct filename_language
{
  std::string ext;
  enum language lang;
};

/* The extension table, filled with the built-in extensions on first use;
   "set extension-language" edits it in place.  */
static std::vector<struct filename_language> &
filename_language_table (void)
{
  static std::vector<struct filename_language> table;
  if (table.empty ())
    {
      static const struct
      {
	const char *ext;
	enum language lang;
      } initial[] = {
	{ ".c", language_c },	      { ".d", language_d },
	{ ".C", language_cplus },     { ".cc", language_cplus },
	{ ".cp", language_cplus },    { ".cpp", language_cplus },
	{ ".cxx", language_cplus },   { ".c++", language_cplus },
	{ ".java", language_java },   { ".class", language_java },
	{ ".m", language_objc },      { ".f", language_fortran },
	{ ".F", language_fortran },   { ".for", language_fortran },
	{ ".FOR", language_fortran }, { ".ftn", language_fortran },
	{ ".FTN", language_fortran }, { ".fpp", language_fortran },
	{ ".FPP", language_fortran }, { ".f90", language_fortran },
	{ ".F90", language_fortran }, { ".f95", language_fortran },
	{ ".F95", language_fortran }, { ".f03", language_fortran },
	{ ".F03", language_fortran }, { ".f08", language_fortran },
	{ ".F08", language_fortran }, { ".s", language_asm },
	{ ".sx", language_asm },      { ".S", language_asm },
	{ ".pas", language_pascal },  { ".p", language_pascal },
	{ ".pp", language_pascal },   { ".adb", language_ada },
	{ ".ads", language_ada },     { ".a", language_ada },
	{ ".ada", language_ada },     { ".dg", language_ada },
      };
      table.reserve (20);
      for (const auto &entry : initial)
	table.push_back ({ entry.ext, entry.lang });
    }
  return table;
}

enum language
language_from_file_name (const char *filename)
{
  if (filename == nullptr)
    return language_unknown;
  const char *cp = strrchr (filename, '.');
  if (cp == nullptr)
    return language_unknown;
  for (const struct filename_language &entry : filename_language_table ())
    if (entry.ext == cp)
      return entry.lang;
  return language_unknown;
}

static char *ext_args;

/* "set extension-language": parse ext_args as an extension starting with
   '.' and a language name, and map the extension to that language,
   replacing its old mapping or adding one.  ARGS is not used.  */
static void
set_ext_lang_command (char *args, int, struct cmd_list_element *)
{
  char *cp = ext_args;
  if (cp == nullptr || *cp != '.')
    raise_error ("'%s': Filename extension must begin with '.'",
		 ext_args != nullptr ? ext_args : "");
  char *end = cp;
  while (*end != '\0' && !isspace ((unsigned char) *end))
    end++;
  const char *lang = end;
  while (*lang != '\0' && isspace ((unsigned char) *lang))
    lang++;
  if (*lang == '\0')
    raise_error ("'%s': two arguments required -- filename extension and "
		 "language",
		 ext_args);
  std::string ext (cp, end - cp);
  enum language code = language_code_by_name (lang);
  for (struct filename_language &entry : filename_language_table ())
    if (entry.ext == ext)
      {
	entry.lang = code;
	return;
      }
  filename_language_table ().push_back ({ ext, code });
  (void) args;
}

static void
show_ext_args (struct ui_file *file, int, struct cmd_list_element *,
	       const char *value)
{
  stream_printf (file,
		 "Mapping between filename extension and source language is "
		 "\"%s\".\n",
		 value);
}

static void
info_ext_lang_command (char *, int)
{
  stdout_printf_paged ("Filename extensions and the languages they "
		       "represent:");
  stdout_printf_paged ("\n\n");
  for (const struct filename_language &entry : filename_language_table ())
    stdout_printf_paged ("\t%s\t- %s\n", entry.ext.c_str (),
			 language_name_by_code (entry.lang));
}

static void
filename_languages_commands_init (void)
{
  install_setshow_string_noescape_cmd (
    "extension-language", COMMAND_FILES, &ext_args,
    "Set mapping between filename extension and source language.",
    "Show mapping between filename extension and source language.",
    "Usage: set extension-language .foo bar", set_ext_lang_command,
    show_ext_args, &set_commands, &show_commands);
  install_info_cmd ("extensions", info_ext_lang_command,
		    "All filename extensions associated with a source "
		    "language.");
}

/* A zeroed symtab on OBJFILE's obstack, linked at the head of
   OBJFILE->symtabs, not primary.  FILENAME is copied (shared through the
   per-BFD file-name cache when there is one); the language is guessed from
   its extension.  */
struct symtab *
symtab_alloc (const char *filename, struct objfile *objfile)
{
  struct obstack *ob = &objfile->objfile_obstack;
  struct symtab *symtab = XOBNEW (ob, struct symtab);
  memset (symtab, 0, sizeof *symtab);
  if (objfile->per_bfd != nullptr
      && objfile->per_bfd->filename_cache != nullptr)
    symtab->filename = (const char *) bcache (
      filename, strlen (filename) + 1, objfile->per_bfd->filename_cache);
  else
    symtab->filename = obstack_copy_string (ob, filename);
  symtab->objfile = objfile;
  symtab->language = language_from_file_name (filename);
  symtab->debugformat = "unknown";
  symtab->next = objfile->symtabs;
  objfile->symtabs = symtab;

  if (symtab_create_debug >= 2)
    {
      static struct objfile *last_objfile_reported;
      if (last_objfile_reported != objfile)
	{
	  stream_printf (
	    stdlog_stream, "Creating one or more symtabs for objfile %s ...\n",
	    objfile->given_name != nullptr ? objfile->given_name : "");
	  last_objfile_reported = objfile;
	}
      stream_printf (stdlog_stream, "Created symtab %s for module %s.\n",
		     hex_pointer_text (symtab), symtab->filename);
    }
  return symtab;
}

/* ------------------------------------------------------------------ */
/* Symbol look-up.  */

int
symbol_domain_matches (enum language symbol_language,
		       enum domain_enum symbol_domain, enum domain_enum domain)
{
  if (symbol_language == language_cplus || symbol_language == language_d
      || symbol_language == language_java || symbol_language == language_ada)
    {
      if (domain == VAR_DOMAIN && symbol_domain == STRUCT_DOMAIN)
	return 1;
    }
  return symbol_domain == domain;
}

/* The first symbol NAME names in BLOCK alone that matches DOMAIN, or null.
   In a function's block a local wins over an argument of the same name.
   Does not set symbol_lookup_block nor fix the symbol's section.  */
struct symbol *
block_find_symbol (const struct block *block, const char *name,
		   enum domain_enum domain)
{
  struct block_iterator iter;
  struct symbol *sym;

  if (BLOCK_FUNCTION (block) == nullptr)
    {
      for (sym = block_iter_named_first (block, name, &iter); sym != nullptr;
	   sym = block_iter_named_next (name, &iter))
	if (symbol_domain_matches (SYMBOL_LANGUAGE (sym), SYMBOL_DOMAIN (sym),
				   domain))
	  return sym;
      return nullptr;
    }

  /* In a function block a local is better than an argument of the same
     name.  */
  struct symbol *sym_found = nullptr;
  for (sym = block_iter_named_first (block, name, &iter); sym != nullptr;
       sym = block_iter_named_next (name, &iter))
    if (symbol_domain_matches (SYMBOL_LANGUAGE (sym), SYMBOL_DOMAIN (sym),
			       domain))
      {
	sym_found = sym;
	if (!SYMBOL_IS_ARGUMENT (sym))
	  break;
      }
  return sym_found;
}

/* A symbol found in BLOCK: remembered for the parsers and given its
   section.  */
static struct symbol *
found_in_block (struct symbol *sym, const struct block *block)
{
  symbol_lookup_block = block;
  return fixup_symbol_section (sym, nullptr);
}

/* NAME in the form symbols of LANG are stored under; a new string in
   *STORAGE when it differs.  */
static const char *
lookup_name_demangle (const char *name, enum language lang,
		      std::string *storage)
{
  char *demangled = nullptr;

  switch (lang)
    {
    case language_cplus:
      demangled = language_names_of (language_cplus)
		    .demangle (name, DMGL_ANSI | DMGL_PARAMS);
      if (demangled == nullptr)
	demangled = language_names_of (language_cplus).canonical_name (name);
      break;
    case language_java:
      demangled = language_names_of (language_cplus)
		    .demangle (name, DMGL_ANSI | DMGL_PARAMS | DMGL_JAVA);
      break;
    case language_d:
      demangled = language_names_of (language_d).demangle (name, 0);
      break;
    case language_go:
      demangled = language_names_of (language_go).demangle (name, 0);
      break;
    default:
      break;
    }
  if (demangled == nullptr)
    return name;
  *storage = demangled;
  free (demangled);
  return storage->c_str ();
}

/* The language's "this" symbol (LANG's name for it) in BLOCK or its
   superblocks up to the function's block, or null.  Sets
   symbol_lookup_block to the block that holds it.  */
struct symbol *
lookup_this_symbol (const struct language_descriptor *lang,
		    const struct block *block)
{
  if (lang == nullptr || language_name_of_this (lang) == nullptr
      || block == nullptr)
    return nullptr;
  while (block != nullptr)
    {
      struct symbol *sym
	= block_find_symbol (block, language_name_of_this (lang), VAR_DOMAIN);
      if (sym != nullptr)
	{
	  symbol_lookup_block = block;
	  return sym;
	}
      if (BLOCK_FUNCTION (block) != nullptr)
	break;
      block = BLOCK_SUPERBLOCK (block);
    }
  return nullptr;
}

/* Look NAME up as LANG does: the local blocks from BLOCK outwards, the
   members of "this" when IS_A_FIELD_OF_THIS is given, the language's
   non-local rules, then any file-static symbol.  NAME is demangled first.
   Returns null, with *IS_A_FIELD_OF_THIS filled in, when NAME is a member
   of "this".  May expand symtabs and sets symbol_lookup_block.  */
struct symbol *
lookup_symbol_for_language (const char *name, const struct block *block,
			    enum domain_enum domain, enum language lang,
			    struct field_of_this_result *is_a_field_of_this)
{
  std::string storage;
  const struct language_descriptor *langdef = language_definition (lang);
  struct symbol *sym;

  name = lookup_name_demangle (name, lang, &storage);

  if (is_a_field_of_this != nullptr)
    memset (is_a_field_of_this, 0, sizeof *is_a_field_of_this);

  /* The local blocks, up to the static block.  */
  if (block != nullptr && BLOCK_SUPERBLOCK (block) != nullptr)
    {
      const struct block *static_block = block_enclosing_static (block);
      for (const struct block *b = block; b != static_block && b != nullptr;
	   b = BLOCK_SUPERBLOCK (b))
	{
	  sym = block_find_symbol (b, name, domain);
	  if (sym != nullptr)
	    return found_in_block (sym, b);

	  if (lang == language_cplus || lang == language_fortran)
	    {
	      sym = language_names_of (language_cplus)
		      .lookup_in_scope (block_namespace_scope (b), name, b,
					domain);
	      if (sym != nullptr)
		return sym;
	    }

	  /* The locals of an inlined function's caller are not
	     visible.  */
	  if (BLOCK_FUNCTION (b) != nullptr && block_is_inlined (b))
	    break;
	}
    }

  /* Members of the object.  */
  if (is_a_field_of_this != nullptr && domain != STRUCT_DOMAIN)
    {
      struct symbol *sym_this = lookup_this_symbol (langdef, block);
      if (sym_this != nullptr)
	{
	  struct type *t = type_aggregate_of_this (SYMBOL_TYPE (sym_this));
	  if (t == nullptr)
	    raise_error ("Internal error: `%s' is not an aggregate",
			 language_name_of_this (langdef));
	  if (type_has_member_named (t, name, is_a_field_of_this))
	    return nullptr;
	}
    }

  /* The language's rules for non-local names.  */
  if (langdef != nullptr && language_has_nonlocal_lookup (langdef))
    sym = language_lookup_symbol_nonlocal (langdef, name, block, domain);
  else
    sym = default_lookup_symbol_nonlocal (name, block, domain);
  if (sym != nullptr)
    return sym;

  /* A file-static symbol of another file is better than nothing.  */
  return static_symbol_lookup (name, domain);
}

struct symbol *
lookup_symbol (const char *name, const struct block *block,
	       enum domain_enum domain,
	       struct field_of_this_result *is_a_field_of_this)
{
  return lookup_symbol_for_language (
    name, block, domain, current_language_code (), is_a_field_of_this);
}

struct symbol *
static_block_lookup_symbol (const char *name, const struct block *block,
			    enum domain_enum domain)
{
  const struct block *static_block = block_enclosing_static (block);
  if (static_block == nullptr)
    return nullptr;
  struct symbol *sym = block_find_symbol (static_block, name, domain);
  if (sym != nullptr)
    return found_in_block (sym, static_block);
  return nullptr;
}

/* NAME in block BLOCK_INDEX of OBJFILE's lazy index.  */
static struct symbol *
objfile_quick_lookup_symbol (struct objfile *objfile, int block_index,
			     const char *name, enum domain_enum domain)
{
  if (objfile->sf == nullptr || objfile->sf->qf == nullptr)
    return nullptr;

  struct symtab *symtab
    = objfile->sf->qf->lookup_symbol (objfile, block_index, name, domain);
  if (symtab == nullptr)
    return nullptr;

  const struct blockvector *bv = symtab->blockvector;
  const struct block *block = BLOCKVECTOR_BLOCK (bv, block_index);
  struct symbol *sym = block_find_symbol (block, name, domain);
  if (sym == nullptr)
    raise_error ("Internal: %s symbol `%s' found in %s psymtab but not in "
		 "symtab.\n%s may be an inlined function, or may be a "
		 "template function\n\t (if a template, try specifying an "
		 "instantiation: %s<type>).",
		 block_index == BV_GLOBAL ? "global" : "static", name,
		 symtab->filename, name, name);
  symbol_lookup_block = block;
  return fixup_symbol_section (sym, objfile);
}

/* The index of one object file's expanded symtabs.  A symtab is put at
   the head of its file's list, so the list is the order of expansion,
   newest first: each indexed block has a rank, larger for newer ones, and
   the first block of the list to hold a name is the one of the greatest
   rank among those that do.  */
struct expanded_lookup_index_scope::file_index
{
  struct indexed_block
  {
    unsigned int hash;
    int block_index;
    unsigned long rank;
    const struct block *block;

    bool
    operator<(const indexed_block &other) const
    {
      return hash < other.hash;
    }
  };
  /* The head of the list when last brought up to date.  */
  struct symtab *head = nullptr;
  unsigned long next_rank = 1;
  /* The blocks of hashed fixed dictionaries under the hashes of their
     symbols' names, sorted by hash; those of symtabs expanded since, also
     sorted, until they are an eighth as many and merge.  */
  std::vector<indexed_block> hashed;
  std::vector<indexed_block> recent;
  /* The blocks of other dictionaries, looked in for every name.  */
  std::vector<indexed_block> others;

  void add (struct symtab *s, unsigned long rank,
	    std::vector<indexed_block> *into);
  void update (struct objfile *objfile);
};

/* The indexes of the files while a scope lives, or null.  */
static std::unordered_map<struct objfile *,
			  expanded_lookup_index_scope::file_index>
  *expanded_lookup_indexes;

expanded_lookup_index_scope::expanded_lookup_index_scope ()
    : m_outermost (expanded_lookup_indexes == nullptr)
{
  if (m_outermost)
    expanded_lookup_indexes
      = new std::unordered_map<struct objfile *, file_index> ();
}

expanded_lookup_index_scope::~expanded_lookup_index_scope ()
{
  if (m_outermost)
    {
      delete expanded_lookup_indexes;
      expanded_lookup_indexes = nullptr;
    }
}

/* Index the global and static blocks of S, when primary, under RANK: the
   blocks of fixed hashed dictionaries go to INTO once per distinct name
   hash, unsorted; the others go to the others list.  */
void
expanded_lookup_index_scope::file_index::add (struct symtab *s,
					      unsigned long rank,
					      std::vector<indexed_block> *into)
{
  if (!s->primary)
    return;
  for (int b : { BV_GLOBAL, BV_STATIC })
    {
      const struct block *block = BLOCKVECTOR_BLOCK (s->blockvector, b);
      indexed_block entry = { 0, b, rank, block };
      /* Only a fixed hashed dictionary (kind 0) finds a name among the
	 symbols of its hash alone and never changes.  */
      if (dict_kind (BLOCK_DICT (block)) != 0)
	{
	  others.push_back (entry);
	  continue;
	}
      std::vector<unsigned int> seen;
      struct block_iterator iter;
      for (struct symbol *sym = block_iter_first (block, &iter);
	   sym != nullptr; sym = block_iter_next (&iter))
	seen.push_back (dict_name_hash (symbol_lookup_name (sym)));
      std::sort (seen.begin (), seen.end ());
      seen.erase (std::unique (seen.begin (), seen.end ()), seen.end ());
      for (unsigned int hash : seen)
	{
	  entry.hash = hash;
	  into->push_back (entry);
	}
    }
}

/* Bring the index up to date with OBJFILE's list of symtabs: index the
   symtabs added at its head since, newest with the greatest rank, merging
   the recent list into the hashed one when it grows past an eighth;
   rebuild everything when the old head has left the list.  */
void
expanded_lookup_index_scope::file_index::update (struct objfile *objfile)
{
  if (objfile->symtabs == head)
    return;
  /* The symtabs expanded since, up to the old head; when the old head is
     not in the list any more, everything again.  */
  std::vector<struct symtab *> added;
  struct symtab *s = objfile->symtabs;
  for (; s != nullptr && s != head; s = s->next)
    added.push_back (s);
  if (s == nullptr && head != nullptr)
    {
      *this = file_index ();
      update (objfile);
      return;
    }
  std::vector<indexed_block> *into = hashed.empty () ? &hashed : &recent;
  size_t first = into->size ();
  for (auto it = added.rbegin (); it != added.rend (); ++it)
    add (*it, next_rank++, into);
  std::sort (into->begin () + first, into->end ());
  std::inplace_merge (into->begin (), into->begin () + first, into->end ());
  if (recent.size () * 8 > hashed.size ())
    {
      size_t middle = hashed.size ();
      hashed.insert (hashed.end (), recent.begin (), recent.end ());
      std::inplace_merge (hashed.begin (), hashed.begin () + middle,
			  hashed.end ());
      recent.clear ();
    }
  head = objfile->symtabs;
}

/* NAME in block BLOCK_INDEX of the expanded primary symtabs of OBJFILE
   through the scope's index: the block of the greatest rank among those
   that may hold it and do.  */
static struct symbol *
indexed_expanded_lookup_symbol (struct objfile *objfile, int block_index,
				const char *name, enum domain_enum domain)
{
  expanded_lookup_index_scope::file_index &index
    = (*expanded_lookup_indexes)[objfile];
  index.update (objfile);
  std::vector<const expanded_lookup_index_scope::file_index::indexed_block *>
    candidates;
  expanded_lookup_index_scope::file_index::indexed_block key = {};
  key.hash = dict_name_hash (name);
  for (const auto *sorted : { &index.hashed, &index.recent })
    {
      auto range = std::equal_range (sorted->begin (), sorted->end (), key);
      for (auto it = range.first; it != range.second; ++it)
	if (it->block_index == block_index)
	  candidates.push_back (&*it);
    }
  for (const auto &entry : index.others)
    if (entry.block_index == block_index)
      candidates.push_back (&entry);
  std::sort (candidates.begin (), candidates.end (),
	     [] (const auto *a, const auto *b) { return a->rank > b->rank; });
  for (const auto *entry : candidates)
    if (struct symbol *sym = block_find_symbol (entry->block, name, domain))
      {
	symbol_lookup_block = entry->block;
	return fixup_symbol_section (sym, objfile);
      }
  return nullptr;
}

/* NAME in block BLOCK_INDEX of the expanded primary symtabs of
   OBJFILE.  */
static struct symbol *
objfile_expanded_lookup_symbol (struct objfile *objfile, int block_index,
				const char *name, enum domain_enum domain)
{
  if (expanded_lookup_indexes != nullptr)
    return indexed_expanded_lookup_symbol (objfile, block_index, name, domain);
  for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
    {
      if (!s->primary)
	continue;
      const struct block *block
	= BLOCKVECTOR_BLOCK (s->blockvector, block_index);
      struct symbol *sym = block_find_symbol (block, name, domain);
      if (sym != nullptr)
	{
	  symbol_lookup_block = block;
	  return fixup_symbol_section (sym, objfile);
	}
    }
  return nullptr;
}

struct objfile *
objfile_of_block (const struct block *block)
{
  if (block == nullptr || current_program_space == nullptr)
    return nullptr;
  block = block_outermost_global (block);
  for (struct objfile *obj = current_program_space->objfiles; obj != nullptr;
       obj = obj->next)
    for (struct symtab *s = obj->symtabs; s != nullptr; s = s->next)
      if (s->primary && block == BLOCKVECTOR_BLOCK (s->blockvector, BV_GLOBAL))
	return obj->separate_debug_objfile_backlink != nullptr
		 ? obj->separate_debug_objfile_backlink
		 : obj;
  return nullptr;
}

struct global_sym_lookup_data
{
  const char *name;
  enum domain_enum domain;
  struct symbol *result;
};

static int
lookup_symbol_global_iterator_cb (struct objfile *objfile, void *cb_data)
{
  struct global_sym_lookup_data *data
    = (struct global_sym_lookup_data *) cb_data;

  kez_assert (data->result == NULL);

  data->result = objfile_expanded_lookup_symbol (objfile, BV_GLOBAL,
						 data->name, data->domain);
  if (data->result == nullptr)
    data->result = objfile_quick_lookup_symbol (objfile, BV_GLOBAL, data->name,
						data->domain);
  return data->result != nullptr;
}

/* NAME in the global blocks of the current program space, searched in the
   architecture's order of object files from that of BLOCK (which may be
   null), after the shared-library support had its say.  Expands the
   symtab of a name the lazy index finds.  */
struct symbol *
global_symbol_lookup (const char *name, const struct block *block,
		      enum domain_enum domain)
{
  struct objfile *objfile = objfile_of_block (block);
  struct global_sym_lookup_data data = { name, domain, nullptr };

  if (current_program_space == nullptr
      || current_program_space->objfiles == nullptr)
    return nullptr;

  /* The shared-library support may resolve the name for that file.  */
  if (objfile != nullptr)
    {
      struct symbol *sym = solib_global_symbol (objfile, name, domain);
      if (sym != nullptr)
	return sym;
    }

  /* The object file's own architecture, else the current one; with
     neither the files are searched in the default order.  */
  struct kezarch *arch = nullptr;
  if (objfile != nullptr)
    arch = objfile_arch_if_any (objfile);
  if (arch == nullptr)
    arch = target_kezarch_if_any ();
  iterate_over_objfiles_in_search_order (
    arch, lookup_symbol_global_iterator_cb, &data, objfile);
  return data.result;
}

struct symbol *
default_lookup_symbol_nonlocal (const char *name, const struct block *block,
				enum domain_enum domain)
{
  struct symbol *sym = static_block_lookup_symbol (name, block, domain);
  if (sym != nullptr)
    return sym;
  return global_symbol_lookup (name, block, domain);
}

/* NAME in the static block of any object file of the current program
   space: the expanded symtabs of every file first, then the lazy indexes,
   expanding the symtab found.  */
struct symbol *
static_symbol_lookup (const char *name, enum domain_enum domain)
{
  if (current_program_space == nullptr)
    return nullptr;

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct symbol *sym
	= objfile_expanded_lookup_symbol (objfile, BV_STATIC, name, domain);
      if (sym != nullptr)
	return sym;
    }
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct symbol *sym
	= objfile_quick_lookup_symbol (objfile, BV_STATIC, name, domain);
      if (sym != nullptr)
	return sym;
    }
  return nullptr;
}

/* NAME in the global block of MAIN_OBJFILE or of its separate debug files,
   in that order; each file's expanded symtabs before its lazy index.  */
struct symbol *
objfile_lookup_global_symbol (struct objfile *main_objfile, const char *name,
			      enum domain_enum domain)
{
  for (struct objfile *objfile = main_objfile; objfile != nullptr;
       objfile
       = (objfile == main_objfile ? main_objfile->separate_debug_objfile
				  : objfile->separate_debug_objfile_link))
    {
      struct symbol *sym
	= objfile_expanded_lookup_symbol (objfile, BV_GLOBAL, name, domain);
      if (sym == nullptr)
	sym = objfile_quick_lookup_symbol (objfile, BV_GLOBAL, name, domain);
      if (sym != nullptr)
	return sym;
    }
  return nullptr;
}

/* The symbol LINKAGE_NAME names, demangled for the current language, in
   the global then static blocks of the expanded symtabs of OBJFILE's main
   file and its separate debug files.  Expands nothing.  */
struct symbol *
objfile_lookup_linkage_name (struct objfile *objfile, const char *linkage_name)
{
  std::string storage;
  const char *name
    = lookup_name_demangle (linkage_name, current_language_code (), &storage);
  struct objfile *main_objfile
    = objfile->separate_debug_objfile_backlink != nullptr
	? objfile->separate_debug_objfile_backlink
	: objfile;

  for (struct objfile *cur = main_objfile; cur != nullptr;
       cur = (cur == main_objfile ? main_objfile->separate_debug_objfile
				  : cur->separate_debug_objfile_link))
    {
      struct symbol *sym
	= objfile_expanded_lookup_symbol (cur, BV_GLOBAL, name, VAR_DOMAIN);
      if (sym == nullptr)
	sym
	  = objfile_expanded_lookup_symbol (cur, BV_STATIC, name, VAR_DOMAIN);
      if (sym != nullptr)
	return sym;
    }
  return nullptr;
}

/* The old name of the non-local step of languages without rules of their
   own.  */
struct symbol *
symbol_lookup_nonlocal_basic (const char *name, const struct block *block,
			      enum domain_enum domain)
{
  return default_lookup_symbol_nonlocal (name, block, domain);
}

struct symbol *
lookup_static_symbol (const char *name, enum domain_enum domain)
{
  return static_symbol_lookup (name, domain);
}

/* The first complete type NAME in block BLOCK_INDEX of the expanded
   symtabs, or of the lazy indexes with QUICK.  */
static struct type *
complete_type_in_blocks (const char *name, int block_index, int quick)
{
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (!quick)
	{
	  for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	    {
	      if (!s->primary)
		continue;
	      const struct block *block
		= BLOCKVECTOR_BLOCK (s->blockvector, block_index);
	      struct symbol *sym
		= block_find_symbol (block, name, STRUCT_DOMAIN);
	      if (sym != nullptr && !type_is_opaque (SYMBOL_TYPE (sym)))
		return SYMBOL_TYPE (sym);
	    }
	}
      else
	{
	  struct symbol *sym = objfile_quick_lookup_symbol (
	    objfile, block_index, name, STRUCT_DOMAIN);
	  if (sym != nullptr && !type_is_opaque (SYMBOL_TYPE (sym)))
	    return SYMBOL_TYPE (sym);
	}
    }
  return nullptr;
}

struct type *
default_lookup_transparent_type (const char *name)
{
  if (current_program_space == nullptr)
    return nullptr;
  struct type *t;
  if ((t = complete_type_in_blocks (name, BV_GLOBAL, 0)) != nullptr
      || (t = complete_type_in_blocks (name, BV_GLOBAL, 1)) != nullptr
      || (t = complete_type_in_blocks (name, BV_STATIC, 0)) != nullptr
      || (t = complete_type_in_blocks (name, BV_STATIC, 1)) != nullptr)
    return t;
  return nullptr;
}

struct type *
transparent_type_lookup (const char *name)
{
  if (current_language_completes_types ())
    return current_language_lookup_complete_type (name);
  return default_lookup_transparent_type (name);
}

struct type *
complete_type_lookup (const char *name)
{
  return transparent_type_lookup (name);
}

struct type *
complete_type_lookup_basic (const char *name)
{
  return default_lookup_transparent_type (name);
}

void
block_for_each_symbol_named (const struct block *block, const char *name,
			     enum domain_enum domain,
			     symbol_found_callback_ftype *callback, void *data)
{
  struct block_iterator iter;
  for (struct symbol *sym = block_iter_named_first (block, name, &iter);
       sym != nullptr; sym = block_iter_named_next (name, &iter))
    if (symbol_domain_matches (SYMBOL_LANGUAGE (sym), SYMBOL_DOMAIN (sym),
			       domain))
      if (!callback (sym, data))
	return;
}

void
symbols_iterate_default (const struct block *block, const char *name,
			 enum domain_enum domain,
			 symbol_found_callback_ftype *callback, void *data)
{
  block_for_each_symbol_named (block, name, domain, callback, data);
}

/* ------------------------------------------------------------------ */
/* Sections of symbols.  */

static CORE_ADDR
section_offset (struct objfile *objfile, int index)
{
  if (objfile->section_offsets == nullptr || index < 0
      || index >= objfile->num_sections)
    return 0;
  return objfile->section_offsets[index];
}

/* Settle the section of SYM when it has none yet, from a minimal symbol of
   the same name and address, else from the section holding the address,
   else the first section; OBJFILE null means the symbol's own.  Only
   static, label and function symbols get one.  Returns SYM, changed in
   place (null stays null).  */
struct symbol *
fixup_symbol_section (struct symbol *sym, struct objfile *objfile)
{
  if (sym == nullptr)
    return nullptr;

  kez_assert (objfile || SYMBOL_SYMTAB (sym));
  if (objfile == nullptr)
    objfile = SYMBOL_SYMTAB (sym)->objfile;

  if (SYMBOL_SECTION (sym) >= 0)
    return sym;

  CORE_ADDR addr;
  switch (SYMBOL_CLASS (sym))
    {
    case LOC_STATIC:
    case LOC_LABEL:
      addr = SYMBOL_VALUE_ADDRESS (sym);
      break;
    case LOC_BLOCK:
      addr = BLOCK_ENTRY_PC (SYMBOL_BLOCK_VALUE (sym));
      break;
    default:
      return sym;
    }

  /* A minimal symbol of the same name at that address knows its
     section.  */
  struct bound_minimal_symbol msym
    = minsym_lookup_by_name (sym->linkage_name, nullptr, objfile);
  if (msym.minsym != nullptr && bound_minsym_address (msym) == addr)
    {
      sym->section = minsym_section_index (msym.minsym);
      return sym;
    }

  if (objfile->sections != nullptr)
    {
      for (struct obj_section *s = objfile->sections;
	   s < objfile->sections_end; s++)
	{
	  if (s->the_bfd_section == nullptr)
	    continue;
	  int idx = (int) (s - objfile->sections);
	  CORE_ADDR offset = section_offset (objfile, idx);
	  CORE_ADDR start = bfd_section_vma (s->the_bfd_section);
	  CORE_ADDR end = start + bfd_section_size (s->the_bfd_section);
	  if (start <= addr - offset && addr - offset < end)
	    {
	      sym->section = idx;
	      return sym;
	    }
	}
      for (struct obj_section *s = objfile->sections;
	   s < objfile->sections_end; s++)
	if (s->the_bfd_section != nullptr)
	  {
	    sym->section = (int) (s - objfile->sections);
	    return sym;
	  }
    }
  sym->section = 0;
  return sym;
}

/* Move the address of a static or label symbol by the DELTA of its
   section; other classes hold no address of their own (a function's is
   its block's, moved with the block).  */
static void
symbol_relocate (struct objfile *objfile, struct symbol *sym,
		 const LONGEST *delta)
{
  fixup_symbol_section (sym, objfile);
  if ((SYMBOL_CLASS (sym) == LOC_STATIC || SYMBOL_CLASS (sym) == LOC_LABEL)
      && SYMBOL_SECTION (sym) >= 0
      && SYMBOL_SECTION (sym) < objfile->num_sections)
    SYMBOL_VALUE_ADDRESS (sym) += delta[SYMBOL_SECTION (sym)];
}

void
block_symbols_relocate (struct objfile *objfile, struct block *block,
			const LONGEST *delta)
{
  struct dict_iterator iter;
  for (struct symbol *sym = dict_iter_all_first (BLOCK_DICT (block), &iter);
       sym != nullptr; sym = dict_iter_all_next (&iter))
    symbol_relocate (objfile, sym, delta);
}

void
symbol_chain_relocate (struct objfile *objfile, struct symbol *chain,
		       const LONGEST *delta)
{
  for (struct symbol *sym = chain; sym != nullptr; sym = sym->hash_next)
    symbol_relocate (objfile, sym, delta);
}

/* Nonzero when the two sections are one, or are the same section of a
   file and of its separate debug file: same name, size and offset from
   the start address, in different BFDs.  */
int
matching_obj_sections (struct obj_section *obj_first,
		       struct obj_section *obj_second)
{
  if (obj_first == obj_second)
    return 1;
  if (obj_first == nullptr || obj_second == nullptr)
    return 0;

  asection *first = obj_first->the_bfd_section;
  asection *second = obj_second->the_bfd_section;
  if (first == nullptr || second == nullptr)
    return 0;
  if (first->owner == nullptr || second->owner == nullptr)
    return 0;
  if (first->owner == second->owner)
    return 0;
  if (bfd_section_size (first) != bfd_section_size (second))
    return 0;
  if (bfd_section_vma (first) - bfd_get_start_address (first->owner)
      != bfd_section_vma (second) - bfd_get_start_address (second->owner))
    return 0;
  if (bfd_section_name (first) == nullptr
      || bfd_section_name (second) == nullptr
      || strcmp (bfd_section_name (first), bfd_section_name (second)) != 0)
    return 0;

  struct objfile *obj = obj_first->objfile;
  kez_assert (obj != NULL);
  struct objfile *other = obj_second->objfile;
  if (obj->separate_debug_objfile_backlink == other
      || other->separate_debug_objfile_backlink == obj)
    return 1;
  for (struct objfile *d = obj->separate_debug_objfile; d != nullptr;
       d = d->separate_debug_objfile_link)
    if (d == other)
      return 1;
  for (struct objfile *d = other->separate_debug_objfile; d != nullptr;
       d = d->separate_debug_objfile_link)
    if (d == obj)
      return 1;
  return 0;
}

/* ------------------------------------------------------------------ */
/* Symtabs by address.  */

/* The primary symtab holding PC: among the expanded ones the one whose
   global block covers PC most tightly, else the one a lazy index finds
   for PC in SECTION, which expands it.  Null when none does.  */
struct symtab *
symtab_for_pc_section (CORE_ADDR pc, struct obj_section *section)
{
  struct symtab *best_s = nullptr;
  CORE_ADDR distance = 0;

  if (current_program_space == nullptr)
    return nullptr;

  /* The expanded symtab whose static block holds PC most tightly.  */
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      {
	if (!s->primary)
	  continue;
	const struct blockvector *bv = s->blockvector;
	const struct block *b = BLOCKVECTOR_BLOCK (bv, BV_GLOBAL);
	if (BLOCK_START (b) <= pc && BLOCK_END (b) > pc
	    && (distance == 0 || BLOCK_END (b) - BLOCK_START (b) < distance))
	  {
	    if (BLOCKVECTOR_MAP (bv) != nullptr
		&& find_block_in_blockvector (bv, pc) == nullptr)
	      continue;
	    distance = BLOCK_END (b) - BLOCK_START (b);
	    best_s = s;
	  }
      }
  if (best_s != nullptr)
    return best_s;

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (objfile->sf == nullptr || objfile->sf->qf == nullptr)
	continue;
      struct bound_minimal_symbol msym = {};
      struct symtab *s
	= objfile->sf->qf->find_pc_sect_symtab (objfile, msym, pc, section, 1);
      if (s != nullptr)
	return s;
    }
  return nullptr;
}

struct symtab *
symtab_for_pc (CORE_ADDR pc)
{
  return symtab_for_pc_section (pc, find_pc_section (pc));
}

struct symbol *
function_symbol_at_pc_section (CORE_ADDR pc, struct obj_section *section)
{
  const struct block *b = section != nullptr
			    ? block_at_pc_section (pc, section)
			    : block_at_pc (pc);
  if (b == nullptr)
    return nullptr;
  return block_enclosing_function (b);
}

struct symbol *
function_symbol_at_pc (CORE_ADDR pc)
{
  return function_symbol_at_pc_section (pc, nullptr);
}

/* ------------------------------------------------------------------ */
/* Lines by address and addresses by line.  */

/* The line and its address range holding PC in SECTION, over all the
   symtabs sharing the blockvector of PC's symtab; with NOTCURRENT, PC is
   a return address and the line of PC - 1 is taken.  A trampoline gives
   the line of its target.  Without a line the result has no symtab, only
   the pc.  */
struct symtab_and_line
find_pc_section_line (CORE_ADDR pc, struct obj_section *section,
		      int notcurrent)
{
  struct symtab_and_line val;
  symtab_and_line_init (&val);
  val.pspace = current_program_space;
  if (notcurrent)
    pc -= 1;

  /* A shared-library trampoline: the line of its target.  */
  struct bound_minimal_symbol msymbol = minsym_lookup_by_pc (pc);
  if (msymbol.minsym != nullptr
      && minsym_kind (msymbol.minsym) == MINSYM_SOLIB_TRAMPOLINE)
    {
      struct bound_minimal_symbol target
	= minsym_lookup_text (minsym_linkage_name (msymbol.minsym), nullptr);
      if (target.minsym != nullptr
	  && bound_minsym_address (target) != bound_minsym_address (msymbol))
	return find_pc_line (bound_minsym_address (target), 0);
    }

  struct symtab *cust = symtab_for_pc_section (pc, section);
  if (cust == nullptr)
    {
      if (notcurrent)
	pc++;
      val.pc = pc;
      return val;
    }

  const struct blockvector *bv = cust->blockvector;
  struct objfile *objfile = cust->objfile;
  const struct linetable_entry *best = nullptr;
  struct symtab *best_symtab = nullptr;
  CORE_ADDR best_end = 0;
  const struct linetable_entry *alt = nullptr;

  for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
    {
      if (s->blockvector != bv)
	continue;
      const struct linetable *l = s->linetable;
      if (l == nullptr || l->nitems <= 0)
	continue;
      const struct linetable_entry *first = &l->item[0];
      const struct linetable_entry *last = &l->item[l->nitems];
      const struct linetable_entry *item = first;
      if (item->pc > pc && (alt == nullptr || item->pc < alt->pc))
	alt = item;
      const struct linetable_entry *prev = nullptr;
      while (item < last && item->pc <= pc)
	{
	  prev = item;
	  item++;
	}
      if (prev != nullptr && prev->line != 0
	  && (best == nullptr || prev->pc > best->pc))
	{
	  best = prev;
	  best_symtab = s;
	  if (best_end != 0 && best_end <= best->pc)
	    best_end = 0;
	}
      if (best != nullptr && item < last && item->pc > best->pc
	  && (best_end == 0 || best_end > item->pc))
	best_end = item->pc;
    }

  if (best_symtab == nullptr || best->line == 0)
    {
      val.pc = pc;
      val.section = section;
      return val;
    }
  val.symtab = best_symtab;
  val.line = best->line;
  val.pc = best->pc;
  if (best_end != 0 && (alt == nullptr || best_end < alt->pc))
    val.end = best_end;
  else if (alt != nullptr)
    val.end = alt->pc;
  else
    val.end = BLOCK_END (BLOCKVECTOR_BLOCK (bv, BV_GLOBAL));
  val.section = section;
  return val;
}

struct symtab_and_line
find_pc_line (CORE_ADDR pc, int notcurrent)
{
  /* A pc in the stored copy of an overlay, mapped or not, stands for the
     same place in the overlay's run-time copy.  */
  struct obj_section *section = overlay_section_for_pc (pc);
  if (section != nullptr && pc_in_overlay_load_range (pc, section))
    pc = overlay_address_to_mapped (pc, section);
  if (section == nullptr)
    section = find_pc_section (pc);
  return find_pc_section_line (pc, section, notcurrent);
}

int
pc_line_range (CORE_ADDR pc, CORE_ADDR *startptr, CORE_ADDR *endptr)
{
  struct symtab_and_line sal = find_pc_line (pc, 0);
  *startptr = sal.pc;
  *endptr = sal.end;
  return sal.symtab != nullptr;
}

/* The index in L from START on of the first entry for LINENO, with
   *EXACT_MATCH set; else of the entry of the smallest line past LINENO,
   with *EXACT_MATCH zero; -1 when none or LINENO is not positive.  */
int
linetable_find_line (const struct linetable *l, int lineno, int *exact_match,
		     int start)
{
  *exact_match = 0;
  if (lineno <= 0 || l == nullptr)
    return -1;
  int best_index = -1;
  int best = 0;
  for (int i = start; i < l->nitems; i++)
    {
      const struct linetable_entry *item = &l->item[i];
      if (item->line == lineno)
	{
	  *exact_match = 1;
	  return i;
	}
      if (item->line > lineno && (best == 0 || item->line < best))
	{
	  best = item->line;
	  best_index = i;
	}
    }
  return best_index;
}

/* The symtab and line-table *INDEX of LINE in SYMTAB's file: exact in
   SYMTAB itself, else exact or the next greater line in any symtab of the
   same file, whose lazy indexes are expanded for it.  Null when no line
   at or past LINE is found.  */
struct symtab *
symtab_for_line (struct symtab *symtab, int line, int *index, int *exact_match)
{
  int exact = 0;
  int best_index = -1;
  const struct linetable *best_linetable = nullptr;
  struct symtab *best_symtab = nullptr;

  best_index = linetable_find_line (symtab->linetable, line, &exact, 0);
  if (best_index < 0 || !exact)
    {
      int best = 0;
      if (best_index >= 0)
	{
	  best_linetable = symtab->linetable;
	  best = best_linetable->item[best_index].line;
	  best_symtab = symtab;
	}
      const char *fullname = symtab_full_path (symtab);
      for (struct objfile *objfile = current_program_space->objfiles;
	   objfile != nullptr; objfile = objfile->next)
	if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	    && fullname != nullptr)
	  objfile->sf->qf->expand_symtabs_with_fullname (objfile, fullname);
      for (struct objfile *objfile = current_program_space->objfiles;
	   objfile != nullptr; objfile = objfile->next)
	for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	  {
	    if (file_name_compare (symtab->filename, s->filename) != 0)
	      continue;
	    const char *s_full = symtab_full_path (s);
	    if (fullname != nullptr && s_full != nullptr
		&& file_name_compare (fullname, s_full) != 0)
	      continue;
	    int ind = linetable_find_line (s->linetable, line, &exact, 0);
	    if (ind >= 0)
	      {
		if (exact)
		  {
		    best_index = ind;
		    best_linetable = s->linetable;
		    best_symtab = s;
		    goto done;
		  }
		if (best == 0 || s->linetable->item[ind].line < best)
		  {
		    best = s->linetable->item[ind].line;
		    best_linetable = s->linetable;
		    best_index = ind;
		    best_symtab = s;
		  }
	      }
	  }
    }
  else
    best_symtab = symtab;
done:
  if (best_index < 0)
    return nullptr;
  if (index != nullptr)
    *index = best_index;
  if (exact_match != nullptr)
    *exact_match = exact != 0;
  return best_symtab;
}

/* The addresses of every exact entry for LINE in SYMTAB's line table, in
   table order.  When an entry of a greater line follows the last, it goes
   to *BEST_ITEM if its line is smaller than the one there (or that is
   null).  */
std::vector<CORE_ADDR>
symtab_line_pcs (struct symtab *symtab, int line,
		 const struct linetable_entry **best_item)
{
  std::vector<CORE_ADDR> result;
  int start = 0;
  while (true)
    {
      int was_exact;
      int idx
	= linetable_find_line (symtab->linetable, line, &was_exact, start);
      if (idx < 0)
	break;
      if (!was_exact)
	{
	  const struct linetable_entry *item = &symtab->linetable->item[idx];
	  if (*best_item == nullptr || item->line < (*best_item)->line)
	    *best_item = item;
	  break;
	}
      result.push_back (symtab->linetable->item[idx].pc);
      start = idx + 1;
    }
  return result;
}

int
symtab_line_to_pc (struct symtab *symtab, int line, CORE_ADDR *pc)
{
  int ind;
  symtab = symtab_for_line (symtab, line, &ind, nullptr);
  if (symtab == nullptr)
    return 0;
  kez_assert (ind >= 0);
  *pc = symtab->linetable->item[ind].pc;
  return 1;
}

int
symtab_line_pc_range (struct symtab_and_line sal, CORE_ADDR *startptr,
		      CORE_ADDR *endptr)
{
  CORE_ADDR startaddr = sal.pc;
  if (startaddr == 0 && !symtab_line_to_pc (sal.symtab, sal.line, &startaddr))
    return 0;
  struct symtab_and_line found_sal
    = find_pc_section_line (startaddr, sal.section, 0);
  *startptr = found_sal.pc;
  *endptr = found_sal.line != sal.line ? found_sal.pc : found_sal.end;
  return 1;
}

/* Move SAL past the prologue of the function holding its pc, as the
   architecture and line table say, unless its pc is explicit or already
   past; without SAL->explicit_line its line becomes the new pc's, or the
   inlined call site's.  Runs in SAL's program space.  */
void
sal_skip_prologue (struct symtab_and_line *sal)
{
  if (sal->explicit_pc)
    return;
  struct program_space *saved_pspace = current_program_space;
  if (sal->pspace != nullptr)
    current_program_space = sal->pspace;
  struct program_space_restore
  {
    struct program_space *pspace;
    ~program_space_restore ()
    {
      current_program_space = pspace;
    }
  } restore{ saved_pspace };

  struct symbol *function
    = function_symbol_at_pc_section (sal->pc, sal->section);
  CORE_ADDR start;
  struct obj_section *section = sal->section;
  const char *name;
  struct objfile *objfile = nullptr;
  if (function != nullptr)
    {
      fixup_symbol_section (function, nullptr);
      start = BLOCK_ENTRY_PC (symbol_block_value (function));
      name = symbol_linkage_name (function);
      if (symbol_symtab (function) != nullptr)
	objfile = symbol_symtab (function)->objfile;
    }
  else
    {
      struct bound_minimal_symbol msymbol = minsym_lookup_by_pc (sal->pc);
      if (msymbol.minsym == nullptr)
	return;
      objfile = msymbol.objfile;
      start = bound_minsym_address (msymbol);
      name = minsym_linkage_name (msymbol.minsym);
    }
  struct kezarch *arch
    = objfile != nullptr ? objfile_architecture (objfile) : nullptr;
  if (arch == nullptr)
    return;
  int force_skip = 1;
  if (function != nullptr && symbol_symtab (function) != nullptr
      && symbol_symtab (function)->locations_valid)
    force_skip = 0;

  CORE_ADDR pc = start;
  struct symtab_and_line start_sal;
  symtab_and_line_init (&start_sal);
  int skip = 1;
  do
    {
      pc = start;
      pc += kezarch_deprecated_function_start_offset (arch);
      if (kezarch_skip_entrypoint_p (arch))
	pc = kezarch_skip_entrypoint (arch, pc);
      if (skip)
	pc = kezarch_skip_prologue (arch, pc);
      start_sal = find_pc_section_line (pc, section, 0);
      /* The analyser stopped inside a line: go to its end when that is
	 still in the function.  */
      if (skip && start_sal.pc != pc
	  && (function != nullptr
		? (BLOCK_START (symbol_block_value (function)) <= start_sal.end
		   && start_sal.end
			< BLOCK_END (symbol_block_value (function)))
		: (minsym_lookup_by_pc (start_sal.end).minsym != nullptr
		   && minsym_lookup_by_pc (start_sal.end).minsym
			== minsym_lookup_by_pc (start).minsym)))
	{
	  pc = start_sal.end;
	  start_sal = find_pc_section_line (pc, section, 0);
	}
      if (kezarch_skip_main_prologue_p (arch) && name != nullptr
	  && names_equal_ignoring_space (name, "main") == 0)
	{
	  pc = kezarch_skip_main_prologue (arch, pc);
	  start_sal = find_pc_section_line (pc, section, 0);
	  force_skip = 1;
	}
    }
  while (!force_skip && skip-- > 0);

  if (!force_skip && function != nullptr && start_sal.symtab == nullptr)
    {
      /* The first line from the entry on; a part of the function below
	 its entry (a cold part) only when nothing follows the entry.  */
      CORE_ADDR low = BLOCK_START (symbol_block_value (function));
      CORE_ADDR entry = BLOCK_ENTRY_PC (symbol_block_value (function));
      CORE_ADDR high = BLOCK_END (symbol_block_value (function));
      const struct linetable *l = symbol_symtab (function) != nullptr
				    ? symbol_symtab (function)->linetable
				    : nullptr;
      for (CORE_ADDR from : { entry, low })
	{
	  int found = 0;
	  for (int i = 0; l != nullptr && i < l->nitems; i++)
	    if (l->item[i].line != 0 && l->item[i].pc >= from
		&& l->item[i].pc < high)
	      {
		pc = l->item[i].pc;
		start_sal = find_pc_section_line (pc, section, 0);
		found = 1;
		break;
	      }
	  if (found || from == low)
	    break;
	}
    }

  if (sal->pc > pc)
    return;
  sal->pc = pc;
  sal->section = section;
  if (sal->explicit_line)
    return;
  sal->symtab = start_sal.symtab;
  sal->line = start_sal.line;
  sal->end = start_sal.end;
  sal_at_inlined_call_site (sal);
}

/* When SAL's pc is inside inlined functions, give SAL the file and line of
   the outermost one's call site; otherwise leave it alone.  */
void
sal_at_inlined_call_site (struct symtab_and_line *sal)
{
  const struct block *outermost = nullptr;
  for (const struct block *b = sal->section != nullptr
				 ? block_at_pc_section (sal->pc, sal->section)
				 : block_at_pc (sal->pc);
       b != nullptr; b = BLOCK_SUPERBLOCK (b))
    {
      if (BLOCK_FUNCTION (b) == nullptr)
	continue;
      if (!block_is_inlined (b))
	break;
      outermost = b;
    }
  if (outermost == nullptr)
    return;
  /* An inlined function's symbol carries the line of its call.  */
  struct symbol *inlined = BLOCK_FUNCTION (outermost);
  if (symbol_line (inlined) == 0)
    return;
  sal->symtab = symbol_symtab (inlined);
  sal->line = symbol_line (inlined);
}

/* The location of FUNCTION's entry; with FUNFIRSTLINE, past its prologue.
   A line starting before the entry is dropped, leaving only the pc.  */
struct symtab_and_line
function_start_sal (struct symbol *function, int funfirstline)
{
  fixup_symbol_section (function, nullptr);
  CORE_ADDR start = BLOCK_ENTRY_PC (symbol_block_value (function));
  struct symtab_and_line sal = find_pc_section_line (start, nullptr, 0);
  if (funfirstline && sal.symtab != nullptr && sal.pc < start)
    {
      symtab_and_line_init (&sal);
      sal.pspace = current_program_space;
      sal.pc = start;
    }
  else if (sal.pc < start)
    {
      symtab_and_line_init (&sal);
      sal.pspace = current_program_space;
      sal.pc = start;
    }
  if (funfirstline)
    sal_skip_prologue (&sal);
  return sal;
}

/* Whether PC is in the prologue of the function holding it: up to the end
   of its first line when that ends inside the function, else up to where
   the architecture's analyser stops.  When no function is known to hold
   PC the one at FUNC_START is taken; with FUNC_START zero too, it is.  */
int
pc_in_prologue (struct kezarch *arch, CORE_ADDR pc, CORE_ADDR func_start)
{
  CORE_ADDR func_addr, func_end;
  if (!pc_function_bounds (pc, nullptr, &func_addr, &func_end))
    {
      if (func_start == 0)
	return 1;
      CORE_ADDR prologue_end = kezarch_skip_prologue (arch, func_start);
      return func_start <= pc && pc < prologue_end;
    }
  struct symtab_and_line sal = find_pc_line (func_addr, 0);
  CORE_ADDR prologue_end;
  if (sal.line == 0 || !(sal.end > func_addr && sal.end < func_end))
    prologue_end = kezarch_skip_prologue (arch, func_addr);
  else
    prologue_end = sal.end;
  return func_addr <= pc && pc < prologue_end;
}

/* The address past the prologue of the function holding FUNC_ADDR by the
   line table alone: the end of its first line, taking in the lines after
   it of smaller numbers.  The function's start when two lines begin there;
   0 when the function is unknown or its first line spans it all.  */
CORE_ADDR
prologue_end_by_line_table (struct kezarch *arch, CORE_ADDR func_addr)
{
  CORE_ADDR start_pc, end_pc;
  if (!pc_function_bounds (func_addr, nullptr, &start_pc, &end_pc))
    return 0;
  struct symtab_and_line prologue_sal = find_pc_line (
    start_pc + kezarch_deprecated_function_start_offset (arch), 0);
  if (prologue_sal.line == 0)
    return prologue_sal.end < end_pc ? prologue_sal.end : prologue_sal.pc;
  if (prologue_sal.symtab != nullptr
      && prologue_sal.symtab->language != language_asm)
    {
      const struct linetable *linetable = prologue_sal.symtab->linetable;
      int idx = 0;
      while (idx < linetable->nitems
	     && (linetable->item[idx].pc != prologue_sal.pc
		 || linetable->item[idx].line == 0))
	idx++;
      if (idx + 1 < linetable->nitems && linetable->item[idx + 1].line != 0
	  && linetable->item[idx + 1].pc == start_pc)
	return start_pc;
    }
  if (prologue_sal.end >= end_pc)
    return 0;
  while (prologue_sal.end < end_pc)
    {
      struct symtab_and_line sal = find_pc_line (prologue_sal.end, 0);
      if (sal.line == 0)
	break;
      if (sal.line >= prologue_sal.line && sal.end <= prologue_sal.end)
	break;
      if (sal.line >= prologue_sal.line)
	break;
      if (sal.symtab != prologue_sal.symtab)
	break;
      prologue_sal = sal;
    }
  return prologue_sal.end < end_pc ? prologue_sal.end : prologue_sal.pc;
}

/* ------------------------------------------------------------------ */
/* Helpers.  */

/* Whether PRODUCER, a compilation unit's producer string, names one of
   the ARM compilers whose debug information needs allowances.  */
int
producer_is_arm_realview (const char *producer)
{
  static const char *const arm_idents[] = {
    "ARM C Compiler, ADS",
    "Thumb C Compiler, ADS",
    "ARM C++ Compiler, ADS",
    "Thumb C++ Compiler, ADS",
    "ARM/Thumb C/C++ Compiler, RVCT",
    "ARM C/C++ Compiler, RVCT",
  };
  if (producer == nullptr)
    return 0;
  for (const char *ident : arm_idents)
    if (strncmp (producer, ident, strlen (ident)) == 0)
      return 1;
  return 0;
}

void
symtab_and_line_init (struct symtab_and_line *sal)
{
  memset (sal, 0, sizeof *sal);
}

/* ------------------------------------------------------------------ */
/* The main function.  */

struct main_info
{
  struct program_space *pspace;
  std::string name;
  enum language language;
  int known;
};

static struct main_info main_info_cache;

void
main_function_forget (void)
{
  main_info_cache = main_info ();
}

/* Fill the cache of the main function's name and language for the current
   program space when not known yet: an object file's recorded main, then
   what the Ada, D, Go and Pascal supports find, else "main".  */
static void
main_function_find (void)
{
  if (main_info_cache.known && main_info_cache.pspace == current_program_space)
    return;
  main_info_cache = main_info ();
  main_info_cache.pspace = current_program_space;
  main_info_cache.known = 1;

  if (current_program_space != nullptr)
    for (struct objfile *objfile = current_program_space->objfiles;
	 objfile != nullptr; objfile = objfile->next)
      if (objfile->per_bfd != nullptr
	  && objfile->per_bfd->main_name != nullptr)
	{
	  main_info_cache.name = objfile->per_bfd->main_name;
	  main_info_cache.language = objfile->per_bfd->main_language;
	  return;
	}

  /* The Ada main subprogram, as the binder recorded it.  */
  const char *ada_main = language_names_of (language_ada).main_name ();
  if (ada_main != nullptr)
    {
      main_info_cache.name = ada_main;
      main_info_cache.language = language_ada;
      return;
    }

  /* The D, Go and Pascal supports are asked next.  */
  if (const char *d_main = language_names_of (language_d).main_name ())
    {
      main_info_cache.name = d_main;
      main_info_cache.language = language_d;
      return;
    }
  if (const char *go_main = language_names_of (language_go).main_name ())
    {
      main_info_cache.name = go_main;
      main_info_cache.language = language_go;
      return;
    }
  if (const char *pascal_main
      = language_names_of (language_pascal).main_name ())
    {
      main_info_cache.name = pascal_main;
      main_info_cache.language = language_pascal;
      return;
    }
  main_info_cache.name = "main";
  main_info_cache.language = language_unknown;
}

const char *
main_function_name (void)
{
  main_function_find ();
  return main_info_cache.name.c_str ();
}

enum language
main_function_language (void)
{
  main_function_find ();
  return main_info_cache.language;
}

const char *
main_name (void)
{
  return main_function_name ();
}

/* ------------------------------------------------------------------ */
/* Settings.  */

static void
show_basenames_may_differ (struct ui_file *file, int,
			   struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Whether a source file may have multiple base names "
		 "is %s.\n",
		 value);
}

static void
show_symtab_create_debug (struct ui_file *file, int, struct cmd_list_element *,
			  const char *value)
{
  stream_printf (file, "Symtab creation debugging is %s.\n", value);
}

static void
symtab_executable_changed (void)
{
  main_function_forget ();
}

/* Install the symbol-table settings and the extension-language commands,
   and forget the main function when the executable changes.  */
void
_initialize_symtab (void)
{
  filename_languages_commands_init ();
  observer_attach_executable_changed (symtab_executable_changed);

  install_setshow_boolean_cmd (
    "basenames-may-differ", COMMAND_FILES, &basenames_may_differ,
    "Set whether a source file may have multiple base names.",
    "Show whether a source file may have multiple base names.",
    "(A \"base name\" is the name of a file with the directory part "
    "removed.\nExample: The base name of \"/home/user/hello.c\" is "
    "\"hello.c\".)\nIf set, KEZ will canonicalize file names (e.g., expand "
    "symlinks)\nbefore comparing them.  Canonicalization is an expensive "
    "operation,\nbut it allows the same file be known by more than one "
    "base name.\nIf not set (the default), all source files are assumed "
    "to have just\none base name, and KEZ will do file name comparisons "
    "more efficiently.",
    nullptr, show_basenames_may_differ, &set_commands, &show_commands);

  install_setshow_zuinteger_cmd (
    "symtab-create", COMMAND_MAINTENANCE, &symtab_create_debug,
    "Set debugging of symbol table creation.",
    "Show debugging of symbol table creation.",
    "When enabled (non-zero), debugging messages are printed when building\n"
    "symbol tables.  A value of 1 (one) normally provides enough "
    "information.\nA value greater than 1 provides more verbose "
    "information.",
    nullptr, show_symtab_create_debug, &set_debug_commands,
    &show_debug_commands);
}

/* Call FN on every symbol of the global and static blocks of every
   expanded primary symtab of the current program space, with the block's
   index.  */
void
file_level_symbols_iterate (
  function_view<void (int block, struct symbol *sym)> fn)
{
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      {
	if (!s->primary || s->blockvector == nullptr)
	  continue;
	for (int b : { BV_GLOBAL, BV_STATIC })
	  {
	    const struct block *block = BLOCKVECTOR_BLOCK (s->blockvector, b);
	    struct block_iterator iter;
	    for (struct symbol *sym = block_iter_first (block, &iter);
		 sym != nullptr; sym = block_iter_next (&iter))
	      fn (b, sym);
	  }
      }
}

const struct symbol_language_ops *symbol_languages;
