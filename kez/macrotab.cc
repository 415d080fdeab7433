/* Preprocessor macro tables: the inclusion tree of a compilation unit and
   the definitions in force at each position of it.  */

#include "defs.h"
#include "macrotab.h"
#include "bcache.h"
#include "complaints.h"
#include "init.h"
#include "utils.h"

#include <obstack.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

/* The key of one definition: the name and the range of positions where it
   is in force.  Only the name and the start take part in the order.  */
struct macro_entry_key
{
  struct macro_table *table;
  // A stored key holds a string from macro_string_save, which goes back through macro_string_free
  // once the entry is erased. A key built for a search borrows the caller's string instead.
  const char *name;
  struct macro_source *start_file;
  int start_line;
  mutable struct macro_source *end_file;
  mutable int end_line;
};

static int compare_locations (struct macro_source *file1, int line1,
			      struct macro_source *file2, int line2);

// Keeps the definitions of one name side by side, earliest start first, which
// macro_find_definition needs when it steps back one entry. Since the order is worked out from the
// inclusion tree, the includer and include_line of a source must not change once a definition
// starts in it.
struct macro_key_less
{
  bool
  operator() (const macro_entry_key &a, const macro_entry_key &b) const
  {
    int c = strcmp (a.name, b.name);
    if (c != 0)
      return c < 0;
    return compare_locations (a.start_file, a.start_line, b.start_file,
			      b.start_line)
	   < 0;
  }
};

// The map does not own what its entries point to. Whoever erases an entry must take the name and
// the definition out of it first and release both afterwards.
typedef std::map<macro_entry_key, struct macro_definition *, macro_key_less>
  macro_tree;

struct macro_table
{
  // When null, memory comes from mem_alloc_checked and is released piece by piece.
  struct obstack *obstack;
  // When null, strings are copied for each use; otherwise they are shared in this cache and no
  // single user may free them.
  struct bcache *bcache;
  struct macro_source *main_source;
  // The caller's pointer is kept, so the string must outlive the table. It may be null, and file
  // names are then reported as they were given.
  const char *compilation_directory;
  int redefinitions_allowed;
  macro_tree definitions;
};

/* ------------------------------------------------------------------ */
/* Storage.  */

static void *
macro_alloc (int size, struct macro_table *t)
{
  if (t->obstack != nullptr)
    return obstack_alloc (t->obstack, size);
  return mem_alloc_checked (size);
}

// OBJECT must come from macro_alloc with the same table, because the test here has to match the
// one made there; obstack memory must not reach mem_free.
static void
macro_free (void *object, struct macro_table *t)
{
  if (t->obstack == nullptr)
    mem_free (object);
}

static const char *
macro_string_save (const char *s, struct macro_table *t)
{
  // The terminating null is counted and stored, so "ab" takes 3 bytes and the cached bytes form a
  // whole C string.
  size_t len = strlen (s) + 1;
  if (t->bcache != nullptr)
    return (const char *) bcache_full (s, (int) len, t->bcache, nullptr);
  char *copy = (char *) macro_alloc ((int) len, t);
  memcpy (copy, s, len);
  return copy;
}

// A cached string may serve several names, parameters or replacements at once, so it is left
// alone.
static void
macro_string_free (const char *s, struct macro_table *t)
{
  if (t->bcache == nullptr)
    macro_free ((void *) s, t);
}

/* ------------------------------------------------------------------ */
/* Tables and the inclusion tree.  */

struct macro_table *
macro_table_new (struct obstack *obstack, struct bcache *b,
		 const char *comp_dir)
{
  // The table itself comes from new even when an obstack is given, since the destructor of its map
  // has to run. So macro_table_free is needed in both cases.
  struct macro_table *t = new macro_table ();
  t->obstack = obstack;
  t->bcache = b;
  t->main_source = nullptr;
  t->compilation_directory = comp_dir;
  t->redefinitions_allowed = 0;
  return t;
}

// Releases the definition and its strings but not the macro's name, which belongs to the tree
// entry. D itself goes last, as its fields are read until then.
static void
free_macro_definition (struct macro_definition *d)
{
  struct macro_table *t = d->table;
  // In an object-like macro argc holds a macro_special_kind rather than a count: __LINE__ has argc
  // 2 and a null argv, so walking argv for it would read through null.
  if (d->kind == MACRO_FUNCTION_LIKE)
    {
      for (int i = 0; i < d->argc; i++)
	macro_string_free (d->argv[i], t);
      if (t->bcache == nullptr)
	macro_free ((void *) d->argv, t);
    }
  macro_string_free (d->replacement, t);
  macro_free (d, t);
}

static void
free_macro_source (struct macro_source *s)
{
  struct macro_source *child = s->first_include;
  while (child != nullptr)
    {
      // Read before the call, which releases CHILD along with its link.
      struct macro_source *next = child->next_sibling;
      free_macro_source (child);
      child = next;
    }
  macro_string_free (s->filename, s->table);
  macro_free (s, s->table);
}

// Once the sources are released, the keys hold stale pointers. Walking and destroying the map
// compare no keys, but a search added here would.
void
macro_table_free (struct macro_table *t)
{
  if (t->main_source != nullptr)
    free_macro_source (t->main_source);
  for (auto &entry : t->definitions)
    {
      macro_string_free (entry.first.name, t);
      free_macro_definition (entry.second);
    }
  delete t;
}

// The cleared fields make the new source a root without children; macro_include_add links it in
// afterwards.
static struct macro_source *
new_source (struct macro_table *t, const char *name)
{
  struct macro_source *s = (struct macro_source *) macro_alloc (sizeof *s, t);
  memset (s, 0, sizeof *s);
  s->table = t;
  s->filename = macro_string_save (name, t);
  return s;
}

// Allowed once per table: the tree has a single root, which is what lets compare_locations bring
// any two of its files to a common includer.
struct macro_source *
macro_set_main (struct macro_table *t, const char *filename)
{
  kez_assert_as (!t->main_source, __func__, "! t->main_source");
  t->main_source = new_source (t, filename);
  return t->main_source;
}

struct macro_source *
macro_main (struct macro_table *t)
{
  kez_assert_as (t->main_source, __func__, "t->main_source");
  return t->main_source;
}

// Refused for a table on an obstack, where the memory of a replaced definition could not be given
// back.
void
macro_allow_redefinitions (struct macro_table *t)
{
  kez_assert_as (!t->obstack, __func__, "! t->obstack");
  t->redefinitions_allowed = 1;
}

char *
macro_source_fullname (struct macro_source *source)
{
  const char *name = source->filename;
  const char *dir = source->table->compilation_directory;
  // A drive prefix such as "c:x.h" counts as absolute too. The second character is looked at only
  // after the first is known not to be the terminator.
  bool absolute
    = name[0] == '/' || name[0] == '\\' || (name[0] != '\0' && name[1] == ':');
  if (dir == nullptr || absolute)
    return mem_strdup (name);
  std::string full = std::string (dir) + "/" + name;
  return mem_strdup (full.c_str ());
}

// The temporary string lives until the end of the calling expression, so its c_str () can go
// straight into a complaint without anything to free.
static std::string
fullname_string (struct macro_source *source)
{
  char *full = macro_source_fullname (source);
  std::string result (full);
  mem_free (full);
  return result;
}

// Keeps the children of SOURCE sorted by include_line with no two equal, as compare_locations
// requires. LINK is the address of the pointer to change, so inserting at the head needs no case
// of its own.
struct macro_source *
macro_include_add (struct macro_source *source, int line, const char *included)
{
  struct macro_source **link = &source->first_include;
  while (*link != nullptr && (*link)->include_line < line)
    link = &(*link)->next_sibling;

  if (*link != nullptr && (*link)->include_line == line)
    {
      raise_complaint (&symfile_complaints,
		       "both `%s' and `%s' allegedly #included at %s:%d",
		       included, fullname_string (*link).c_str (),
		       fullname_string (source).c_str (), line);
      /* Move the new file to the first line after LINE that no other
	 include of SOURCE occupies.  */
      while (*link != nullptr && (*link)->include_line == line)
	{
	  line++;
	  link = &(*link)->next_sibling;
	}
    }

  struct macro_source *s = new_source (source->table, included);
  s->includer = source;
  s->include_line = line;
  s->next_sibling = *link;
  *link = s;
  return s;
}

/* File-name comparison that ignores case and treats both slashes
   alike.  */
static bool
macro_filename_equal (const char *a, const char *b)
{
  for (;; a++, b++)
    {
      int ca = *a == '\\' ? '/' : tolower ((unsigned char) *a);
      int cb = *b == '\\' ? '/' : tolower ((unsigned char) *b);
      if (ca != cb)
	return false;
      if (ca == '\0')
	return true;
    }
}

// The main file has depth 0, a file it includes depth 1, and so on.
static int
inclusion_depth (struct macro_source *s)
{
  int depth = 0;
  for (; s->includer != nullptr; s = s->includer)
    depth++;
  return depth;
}

// Finds the file called NAME nearest to the root in the subtree of SOURCE, or null. A match on
// SOURCE ends the search at once, as nothing below it can be nearer.
struct macro_source *
macro_inclusion_lookup (struct macro_source *source, const char *name)
{
  if (macro_filename_equal (source->filename, name))
    return source;

  struct macro_source *best = nullptr;
  int best_depth = 0;
  for (struct macro_source *child = source->first_include; child != nullptr;
       child = child->next_sibling)
    {
      struct macro_source *hit = macro_inclusion_lookup (child, name);
      if (hit == nullptr)
	continue;
      int depth = inclusion_depth (hit);
      // The strict test keeps the earlier include when two matches are equally deep.
      if (best == nullptr || depth < best_depth)
	{
	  best = hit;
	  best_depth = depth;
	}
    }
  return best;
}

/* ------------------------------------------------------------------ */
/* Positions.  */

static int
compare_locations (struct macro_source *file1, int line1,
		   struct macro_source *file2, int line2)
{
  int included1 = 0, included2 = 0;

  if (file1 == nullptr)
    return file2 == nullptr ? 0 : 1;
  if (file2 == nullptr)
    return -1;

  if (file1 != file2)
    {
      int depth1 = inclusion_depth (file1);
      int depth2 = inclusion_depth (file2);
      // Lift the deeper position until both files are equally deep, each step replacing it with
      // the line that included its file.
      while (depth1 > depth2)
	{
	  line1 = file1->include_line;
	  file1 = file1->includer;
	  included1 = 1;
	  depth1--;
	}
      while (depth2 > depth1)
	{
	  line2 = file2->include_line;
	  file2 = file2->includer;
	  included2 = 1;
	  depth2--;
	}
      while (file1 != file2)
	{
	  // Both files are at the same depth here, so a missing includer means that they belong to
	  // different trees.
	  kez_assert_as (file1->includer && file2->includer, __func__,
			 "file1 && file2");
	  line1 = file1->include_line;
	  file1 = file1->includer;
	  line2 = file2->include_line;
	  file2 = file2->includer;
	  included1 = included2 = 1;
	}
    }

  if (line1 != line2)
    return line1 - line2;
  // Equal lines with both sides lifted would mean two includes on one line, which
  // macro_include_add prevents.
  kez_assert_as (!included1 || !included2, __func__,
		 "! included1 || ! included2");
  // What lies inside an included file comes after the directive that included it.
  if (included1)
    return 1;
  if (included2)
    return -1;
  return 0;
}

/* The entry of NAME in force at (SOURCE, LINE), or the end of the tree.  */
static macro_tree::iterator
macro_find_definition (struct macro_table *t, const char *name,
		       struct macro_source *source, int line)
{
  macro_entry_key query = { t, name, source, line, nullptr, 0 };
  macro_tree::iterator it = t->definitions.find (query);
  if (it == t->definitions.end ())
    {
      it = t->definitions.lower_bound (query);
      if (it == t->definitions.begin ())
	return t->definitions.end ();
      --it;
      if (strcmp (it->first.name, name) != 0)
	return t->definitions.end ();
    }
  // The end position itself is already outside the range. An older definition of the name is not
  // tried, so one that was redefined does not come back after the later one ends.
  if (it->first.end_file != nullptr
      && compare_locations (source, line, it->first.end_file,
			    it->first.end_line)
	   >= 0)
    return t->definitions.end ();
  return it;
}

/* ------------------------------------------------------------------ */
/* Definitions.  */

static bool
same_definition (const struct macro_definition *d, enum macro_kind kind,
		 int argc, const char **argv, const char *replacement)
{
  if (d->kind != (unsigned) kind || strcmp (d->replacement, replacement) != 0)
    return false;
  // The argc of object-like macros is not compared, as it is no parameter count there.
  if (kind == MACRO_FUNCTION_LIKE)
    {
      if (d->argc != argc)
	return false;
      for (int i = 0; i < argc; i++)
	if (strcmp (d->argv[i], argv[i]) != 0)
	  return false;
    }
  return true;
}

// Adds a definition that starts at (SOURCE, LINE), with its own saved copies of the strings. The
// end of an earlier definition still in force is not set; the later start hides it from
// macro_find_definition.
static void
macro_define_internal (struct macro_source *source, int line, const char *name,
		       enum macro_kind kind, int argc, const char **argv,
		       const char *replacement)
{
  struct macro_table *t = source->table;

  if (!t->redefinitions_allowed)
    {
      macro_tree::iterator old = macro_find_definition (t, name, source, line);
      if (old != t->definitions.end ())
	{
	  // Repeating an identical definition is legal in C and draws no complaint.
	  if (!same_definition (old->second, kind, argc, argv, replacement))
	    raise_complaint (&symfile_complaints,
			     "macro `%s' redefined at %s:%d; original "
			     "definition at %s:%d",
			     name, fullname_string (source).c_str (), line,
			     fullname_string (old->first.start_file).c_str (),
			     old->first.start_line);
	  // The same position given twice keeps the first definition, whether or not the two agree.
	  if (old->first.start_file == source && old->first.start_line == line)
	    return;
	}
    }

  struct macro_definition *d
    = (struct macro_definition *) macro_alloc (sizeof *d, t);
  memset (d, 0, sizeof *d);
  d->table = t;
  d->kind = kind;
  d->argc = argc;
  if (kind == MACRO_FUNCTION_LIKE)
    {
      /* With a byte cache the list of saved names is kept in it too, so
	 that equal parameter lists are stored once.  */
      size_t count = argc > 0 ? argc : 1;
      std::vector<const char *> names (count, nullptr);
      for (int i = 0; i < argc; i++)
	names[i] = macro_string_save (argv[i], t);
      // Saved names from the cache have equal addresses when their texts are equal, so comparing
      // the pointer bytes is enough to share whole lists. COUNT is at least 1, so a macro with
      // empty parentheses stores one null pointer and the size is never zero.
      int size = (int) (count * sizeof (char *));
      if (t->bcache != nullptr)
	d->argv = (const char **) bcache_full (names.data (), size, t->bcache,
					       nullptr);
      else
	{
	  const char **copy = (const char **) macro_alloc (size, t);
	  memcpy (copy, names.data (), size);
	  d->argv = copy;
	}
    }
  d->replacement = macro_string_save (replacement, t);

  macro_entry_key key
    = { t, macro_string_save (name, t), source, line, nullptr, 0 };
  // Reached with an entry when redefinitions are allowed and the position is the same: the new
  // definition replaces the old. The new strings were saved before this release, so the arguments
  // may point into the old definition.
  macro_tree::iterator same = t->definitions.find (key);
  if (same != t->definitions.end ())
    {
      const char *old_name = same->first.name;
      struct macro_definition *old_def = same->second;
      t->definitions.erase (same);
      macro_string_free (old_name, t);
      free_macro_definition (old_def);
    }
  t->definitions.emplace (key, d);
}

void
macro_define_object_like (struct macro_source *source, int line,
			  const char *name, const char *replacement)
{
  macro_define_internal (source, line, name, MACRO_OBJECT_LIKE, MACRO_ORDINARY,
			 nullptr, replacement);
}

void
macro_define_function_like (struct macro_source *source, int line,
			    const char *name, int argc, const char **argv,
			    const char *replacement)
{
  macro_define_internal (source, line, name, MACRO_FUNCTION_LIKE, argc, argv,
			 replacement);
}

// Line -1 sorts before the lines of the main file and before what it includes, so both names are
// in force throughout. The main source must be set first.
void
macro_define_special_names (struct macro_table *t)
{
  struct macro_source *main = macro_main (t);
  macro_define_internal (main, -1, "__FILE__", MACRO_OBJECT_LIKE,
			 MACRO_SPECIAL_FILE, nullptr, "");
  macro_define_internal (main, -1, "__LINE__", MACRO_OBJECT_LIKE,
			 MACRO_SPECIAL_LINE, nullptr, "");
}

// Ends the definition in force at (SOURCE, LINE); a name without one is ignored, as #undef does in
// C.
void
macro_undefine (struct macro_source *source, int line, const char *name)
{
  struct macro_table *t = source->table;
  macro_tree::iterator it = macro_find_definition (t, name, source, line);
  if (it == t->definitions.end ())
    return;

  // Ending a definition where it starts would leave an empty range, so the entry is removed.
  if (it->first.start_file == source && it->first.start_line == line)
    {
      const char *old_name = it->first.name;
      struct macro_definition *old_def = it->second;
      t->definitions.erase (it);
      macro_string_free (old_name, t);
      free_macro_definition (old_def);
      return;
    }

  // An entry with an end is found here only if the new position comes before that end, so the
  // assignment below shortens the range.
  if (it->first.end_file != nullptr)
    raise_complaint (&symfile_complaints,
		     "macro '%s' is #undefined twice, at %s:%d and %s:%d",
		     name, fullname_string (source).c_str (), line,
		     fullname_string (it->first.end_file).c_str (),
		     it->first.end_line);
  it->first.end_file = source;
  it->first.end_line = line;
}

/* The definition handed out for a special macro, with its replacement
   computed for the position asked about.  */
static struct macro_definition special_result;
// Owned by fill_special and replaced on its next use for a special macro.
static char *special_text;

static const struct macro_definition *
fill_special (const struct macro_definition *d, struct macro_source *source,
	      int line)
{
  if (d->kind != MACRO_OBJECT_LIKE || d->argc == MACRO_ORDINARY)
    return d;
  mem_free (special_text);
  special_text = nullptr;
  if (d->argc == MACRO_SPECIAL_FILE)
    {
      char *full = macro_source_fullname (source);
      special_text = macro_stringify (full);
      mem_free (full);
    }
  else
    {
      std::string text = std::to_string (line);
      special_text = mem_strdup (text.c_str ());
    }
  special_result = *d;
  special_result.replacement = special_text;
  return &special_result;
}

// The caller must not free the result and should copy it if it has to outlast another look-up,
// since special macros share one buffer.
struct macro_definition *
macro_lookup_definition (struct macro_source *source, int line,
			 const char *name)
{
  struct macro_table *t = source->table;
  macro_tree::iterator it = macro_find_definition (t, name, source, line);
  if (it == t->definitions.end ())
    return nullptr;
  return (struct macro_definition *) fill_special (it->second, source, line);
}

// On a null result *DEFINITION_LINE is left unset. For the special names the line reported is -1.
struct macro_source *
macro_definition_location (struct macro_source *source, int line,
			   const char *name, int *definition_line)
{
  struct macro_table *t = source->table;
  macro_tree::iterator it = macro_find_definition (t, name, source, line);
  if (it == t->definitions.end ())
    return nullptr;
  *definition_line = it->first.start_line;
  return it->first.start_file;
}

// Visits names in byte order and the definitions of one name by position. FN must not remove the
// entry it is called for, as the loop still needs it to go on.
void
macro_table_for_each (struct macro_table *t, macro_callback_fn *fn,
		      void *user_data)
{
  for (auto &entry : t->definitions)
    fn (entry.first.name,
	fill_special (entry.second, entry.first.start_file,
		      entry.first.start_line),
	entry.first.start_file, entry.first.start_line, user_data);
}

void
macro_table_for_each_in_scope (struct macro_source *file, int line,
			       macro_callback_fn *fn, void *user_data)
{
  for (auto &entry : file->table->definitions)
    {
      const macro_entry_key &k = entry.first;
      // The start has to lie strictly before the given position, while an end exactly at that
      // position still counts as inside.
      if (compare_locations (k.start_file, k.start_line, file, line) >= 0)
	continue;
      if (k.end_file != nullptr
	  && compare_locations (k.end_file, k.end_line, file, line) < 0)
	continue;
      fn (k.name, fill_special (entry.second, k.start_file, k.start_line),
	  k.start_file, k.start_line, user_data);
    }
}

/* ------------------------------------------------------------------ */
/* The table of the user's own definitions.  */

struct macro_table *macro_user_table;

// Without an obstack or a cache the entries can be freed one at a time, which
// macro_allow_redefinitions insists on. The global pointer is null until this has run.
static void
macro_user_table_init (void)
{
  macro_user_table = macro_table_new (nullptr, nullptr, nullptr);
  macro_set_main (macro_user_table, "<user-defined>");
  macro_allow_redefinitions (macro_user_table);
}

void
_initialize_macrotab (void)
{
  macro_user_table_init ();
}
