/* The symbol-table builder.  A reader opens a compilation unit, adds
   symbols to the pending lists of the current scope, records lines, opens
   and closes scopes and finishes a block at the end of each function or
   lexical scope; at the end of the unit the builder makes the static and
   global blocks, the block vector, the line tables and one symtab per
   source file on the object file's storage.  One unit is built at a
   time.  */

#include "defs.h"
#include "buildsym.h"
#include "addrmap.h"
#include "block.h"
#include "complaints.h"
#include "keztypes.h"
#include "macrotab.h"
#include "objfiles.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "utils.h"

#include <algorithm>
#include <obstack.h>

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free
#include <string>
#include <vector>

/* ------------------------------------------------------------------ */
/* State.  */

struct pending *file_symbols;
struct pending *global_symbols;
// Symbols of the innermost open scope. context_stack_push saves this list in the new entry and
// starts an empty one, and the reader must put the saved list back itself after pop_context.
struct pending *local_symbols;
struct using_directive *using_directives;
struct subfile *current_subfile;
// This array moves when it grows, so a pointer to an entry is good only until the next
// context_stack_push.
struct context_stack *context_stack;
int context_stack_depth;
int within_function;
// Finished blocks, an enclosing block after the blocks inside it. make_blockvector stores the list
// back to front, so the last node becomes block 0.
struct pending_block *pending_blocks;

// Pool of emptied symbol blocks. pending_list_release fills it and pending_list_add_symbol draws
// from it before allocating; buildsym_free_pending gives the memory back.
static struct pending *free_pendings;
static struct obstack pending_block_obstack;
// Nonzero while the obstack is initialized, so that it is neither initialized twice nor freed when
// it was never set up.
static int pending_block_obstack_live;
static struct macro_table *pending_macros;

/* The ranges of the blocks in the order they were recorded: an address
   belongs to the first block recorded for it.  */
static std::vector<struct addrmap_range> pending_ranges;
/* Whether some recorded range differs from its block's own range.  */
static int pending_addrmap_interesting;

// Newest first, so the file the unit was started with is the last one.
// watch_main_source_file_lossage and end_symtab_finish rely on that order.
static struct subfile *subfiles;
// Holds the name pointers of the sub-files, not copies, so an entry is usable only while its
// sub-file exists.
static std::vector<char *> subfile_stack;

static int context_stack_size;
static char *last_source_file;
// Becomes the start address of both the static and the global block of the unit.
static CORE_ADDR last_source_start_addr;
// Set when the first line vector of a unit is made. It keeps a unit that has lines but no symbols
// from being dropped in end_symtab_static_block.
static int have_line_numbers;

enum
{
  INITIAL_CONTEXT_STACK_SIZE = 10,
  INITIAL_LINETABLE_LENGTH = 1000
};

static void
buildsym_internal_error (const char *text)
{
  raise_internal_error (__FILE__, __LINE__, "%s", text);
}

/* ------------------------------------------------------------------ */
/* File names and languages.  */

static int
is_dir_separator (int c)
{
  return c == '/' || c == '\\';
}

// Accepts a leading separator or a drive letter, so "/src/a.c", "\\src\\a.c" and "c:a.c" all count
// as absolute on every host.
static int
is_absolute_name (const char *name)
{
  return is_dir_separator (name[0])
	 || (isalpha ((unsigned char) name[0]) && name[1] == ':');
}

// Returns a pointer into NAME, not a copy. A colon counts only as the second character: "src/a.c"
// and "c:a.c" both give "a.c", while "ab:c" comes back whole. A name ending in a separator gives
// an empty string.
static const char *
base_name_of (const char *name)
{
  const char *base = name;
  for (const char *p = name; *p != '\0'; p++)
    if (is_dir_separator (*p) || (*p == ':' && p == name + 1))
      base = p + 1;
  return base;
}

/* ------------------------------------------------------------------ */
/* Pending symbols.  */

void
pending_list_add_symbol (struct symbol *symbol, struct pending **listhead)
{
  /* Names beginning with "#" are placeholders of some readers.  */
  if (symbol->linkage_name != nullptr && symbol->linkage_name[0] == '#')
    return;

  // A new block is linked in only when the head is full, so every block behind the head holds
  // exactly PENDINGSIZE symbols and the newest symbol is the last one of the head.
  if (*listhead == nullptr || (*listhead)->nsyms == PENDINGSIZE)
    {
      struct pending *link;
      if (free_pendings != nullptr)
	{
	  link = free_pendings;
	  free_pendings = link->next;
	}
      else
	link = (struct pending *) mem_alloc_checked (sizeof (struct pending));
      link->next = *listhead;
      *listhead = link;
      // A block from the pool still carries its old count, and one fresh from the allocator is not
      // cleared, so the count must be set in both cases.
      link->nsyms = 0;
    }
  (*listhead)->symbol[(*listhead)->nsyms++] = symbol;
}

// Searches from the newest symbol to the oldest, so the latest of several symbols with the same
// name wins. NAME need not end after LENGTH characters; the final test on pp[length] rejects
// longer names, so "foo" with length 3 does not find "foobar".
struct symbol *
pending_list_find (struct pending *list, const char *name, int length)
{
  for (; list != nullptr; list = list->next)
    for (int j = list->nsyms - 1; j >= 0; j--)
      {
	const char *pp = list->symbol[j]->linkage_name;
	if (pp != nullptr && *pp == *name && strncmp (pp, name, length) == 0
	    && pp[length] == '\0')
	  return list->symbol[j];
      }
  return nullptr;
}

/* Return the blocks of *LIST to the free list and empty it.  */
static void
pending_list_release (struct pending **list)
{
  struct pending *next, *next1;
  for (next = *list; next != nullptr; next = next1)
    {
      // The link must be read before the block goes to the pool, because the next statement
      // overwrites it.
      next1 = next->next;
      next->next = free_pendings;
      free_pendings = next;
    }
  *list = nullptr;
}

// Appends the symbols of *SRCLIST to *TARGETLIST and leaves the source empty. The two must be
// different lists, since the source's blocks go to the pool at the end. Symbols are added one by
// one, because linking whole blocks in could leave a partly filled block behind the head.
void
pending_list_merge (struct pending **srclist, struct pending **targetlist)
{
  if (srclist == nullptr || *srclist == nullptr)
    return;
  /* Oldest block first so that the symbols keep their order.  */
  std::vector<struct pending *> blocks;
  // Collect the blocks first: the list is linked newest to oldest and has no back links.
  for (struct pending *p = *srclist; p != nullptr; p = p->next)
    blocks.push_back (p);
  for (auto it = blocks.rbegin (); it != blocks.rend (); ++it)
    for (int i = 0; i < (*it)->nsyms; i++)
      pending_list_add_symbol ((*it)->symbol[i], targetlist);
  pending_list_release (srclist);
}

int
buildsym_name_hash (const char *name)
{
  /* The byte-cache hash of the name's characters, in 127 buckets.  */
  uint32_t h = 0;
  for (const char *p = name; *p != '\0'; p++)
    {
      // The product wraps modulo 2 to the 32, and the cast keeps characters above 127 from being
      // sign extended. "A" gives 65, bucket 65; "AB" goes on to 0x41006653, then 0x41006611 after
      // the exclusive or, which is bucket 106.
      h *= 16777619;
      h ^= (unsigned char) *p;
    }
  return (int) (h % 127);
}

// Symbols that already have a symtab keep it, so a reader may assign some of them earlier by
// itself.
void
pending_list_set_symtab (struct pending *list, struct symtab *symtab)
{
  for (; list != nullptr; list = list->next)
    for (int i = 0; i < list->nsyms; i++)
      if (list->symbol[i]->symtab == nullptr)
	list->symbol[i]->symtab = symtab;
}

/* ------------------------------------------------------------------ */
/* Blocks.  */

static void
pending_block_obstack_ensure (void)
{
  if (!pending_block_obstack_live)
    {
      obstack_init (&pending_block_obstack);
      pending_block_obstack_live = 1;
    }
}

static void
pending_blocks_free (void)
{
  if (pending_block_obstack_live)
    {
      // Freeing to a null object releases the whole obstack and leaves it uninitialized. The flag
      // must therefore be cleared, so that the next block recorded sets it up again.
      obstack_free (&pending_block_obstack, nullptr);
      pending_block_obstack_live = 0;
    }
  // The nodes lived on the obstack, so the list head would dangle. The blocks they point to are on
  // the object file's storage and survive.
  pending_blocks = nullptr;
}

/* Insert BLOCK into the pending block list after OPBLOCK, or at the head
   when OPBLOCK is null.  */
static void
record_pending_block (struct block *block, struct pending_block *opblock)
{
  // A list that is not empty has its nodes on the obstack, so the check is needed only for the
  // first block.
  if (pending_blocks == nullptr)
    pending_block_obstack_ensure ();
  struct pending_block *pblock
    = XOBNEW (&pending_block_obstack, struct pending_block);
  pblock->block = block;
  if (opblock != nullptr)
    {
      pblock->next = opblock->next;
      opblock->next = pblock;
    }
  else
    {
      pblock->next = pending_blocks;
      pending_blocks = pblock;
    }
}

// Turns the symbols of *LISTHEAD into a block, makes it the parent of the blocks finished since
// OLD_BLOCKS, and records it behind them. A null SYMBOL means a lexical, static or global block.
// With a null OLD_BLOCKS the whole pending list is walked, which is how the static and global
// blocks adopt what is left.
static struct block *
finish_block_internal (struct symbol *symbol, struct pending **listhead,
		       struct pending_block *old_blocks, CORE_ADDR start,
		       CORE_ADDR end, struct objfile *objfile, int is_global,
		       int expandable)
{
  struct obstack *ob = &objfile->objfile_obstack;
  struct block *block = is_global ? global_block_alloc (ob) : block_alloc (ob);

  // A function's block gets a linear dictionary, which keeps the symbols in order; the parameter
  // types collected below depend on that. The other blocks are hashed, and an expandable one can
  // still take symbols later through augment_type_symtab.
  if (symbol != nullptr)
    block->dict = dict_new_linear (ob, *listhead);
  else if (expandable)
    {
      block->dict = dict_new_hashed_growable ();
      dict_add_pending (block->dict, *listhead);
    }
  else
    block->dict = dict_new_hashed (ob, *listhead);

  BLOCK_START (block) = start;
  BLOCK_END (block) = end;

  if (symbol != nullptr)
    {
      struct type *ftype = SYMBOL_TYPE (symbol);
      symbol->value.block = block;
      BLOCK_FUNCTION (block) = symbol;

      // A type that already has parameters is left alone, so what the reader set there takes
      // precedence over the block's arguments.
      if (ftype != nullptr && type_field_count (ftype) <= 0)
	{
	  /* Give a function type without parameters the types of the
	     block's arguments, in declaration order.  */
	  std::vector<struct type *> params;
	  struct dict_iterator iter;
	  for (struct symbol *sym = dict_iter_all_first (block->dict, &iter);
	       sym != nullptr; sym = dict_iter_all_next (&iter))
	    if (SYMBOL_IS_ARGUMENT (sym))
	      params.push_back (SYMBOL_TYPE (sym));
	  if (!params.empty ())
	    function_type_params_set (ftype, (int) params.size (),
				      params.data ());
	}
    }
  else
    BLOCK_FUNCTION (block) = nullptr;

  // The dictionary has been built from the list by now, so its blocks can go back to the pool. The
  // caller's list is empty afterwards.
  pending_list_release (listhead);

  /* Repair an inverted range.  */
  if (BLOCK_END (block) < BLOCK_START (block))
    {
      if (symbol != nullptr)
	raise_complaint (&symfile_complaints,
			 "block end address less than block start address "
			 "in %s (patched it)",
			 symbol_print_name (symbol));
      else
	{
	  std::string s1 = hex_text (BLOCK_END (block));
	  raise_complaint (&symfile_complaints,
			   "block end address %s less than block start "
			   "address %s (patched it)",
			   s1.c_str (), hex_text (BLOCK_START (block)));
	}
      // The block becomes empty at its start: 0x200 to 0x100 turns into 0x200 to 0x200. This must
      // come before the nesting check below, which trims inner blocks to this range.
      BLOCK_END (block) = BLOCK_START (block);
    }

  /* Adopt the blocks finished since this scope was opened.  */
  struct pending_block *opblock = nullptr;
  for (struct pending_block *pblock = pending_blocks;
       pblock != nullptr && pblock != old_blocks; pblock = pblock->next)
    {
      // A block that already has a parent was adopted by a scope nested in this one and must keep
      // that parent.
      if (BLOCK_SUPERBLOCK (pblock->block) == nullptr)
	{
	  // Only blocks without a function are checked and trimmed. A nested function may lie outside
	  // the range of the block that contains it.
	  if (BLOCK_FUNCTION (pblock->block) == nullptr
	      && (BLOCK_START (pblock->block) < BLOCK_START (block)
		  || BLOCK_END (pblock->block) > BLOCK_END (block)))
	    {
	      if (symbol != nullptr)
		raise_complaint (&symfile_complaints,
				 "inner block not inside outer block in %s",
				 symbol_print_name (symbol));
	      else
		{
		  std::string a = hex_text (BLOCK_START (pblock->block));
		  std::string b = hex_text (BLOCK_END (pblock->block));
		  std::string c = hex_text (BLOCK_START (block));
		  raise_complaint (&symfile_complaints,
				   "inner block (%s-%s) not inside outer "
				   "block (%s-%s)",
				   a.c_str (), b.c_str (), c.c_str (),
				   hex_text (BLOCK_END (block)));
		}
	      // Each end is trimmed on its own: an inner block 0xf0 to 0x140 inside 0x100 to 0x130
	      // becomes 0x100 to 0x130.
	      if (BLOCK_START (pblock->block) < BLOCK_START (block))
		BLOCK_START (pblock->block) = BLOCK_START (block);
	      if (BLOCK_END (pblock->block) > BLOCK_END (block))
		BLOCK_END (pblock->block) = BLOCK_END (block);
	    }
	  BLOCK_SUPERBLOCK (pblock->block) = block;
	}
      // Ends up as the last node before OLD_BLOCKS, the oldest block finished in this scope, or
      // stays null when there was none.
      opblock = pblock;
    }

  block_using_directives_set (block, using_directives, ob);
  // The directives now belong to this block. Without the reset the next block finished would
  // receive them too; the enclosing scope's own are in its context stack entry.
  using_directives = nullptr;

  // Placing the block behind its inner blocks puts it ahead of them in the block vector. Static
  // and then global go to the very end of the list, which makes global block 0 and static block 1.
  record_pending_block (block, opblock);
  return block;
}

// Finishes a function or lexical scope. OLD_BLOCKS is the value of pending_blocks saved when the
// scope was opened, so that blocks finished before it are not adopted. END is exclusive.
struct block *
block_finish (struct symbol *symbol, struct pending **listhead,
	      struct pending_block *old_blocks, CORE_ADDR start, CORE_ADDR end,
	      struct objfile *objfile)
{
  return finish_block_internal (symbol, listhead, old_blocks, start, end,
				objfile, 0, 0);
}

// END_INCLUSIVE is the last address of the range, while BLOCK_END is one past it. For a block
// 0x100 to 0x200, recording 0x100 to 0x1ff changes nothing special, but the two pieces 0x100 to
// 0x17f and 0x1c0 to 0x1ff mark the map as needed. As the first block recorded for an address
// wins, inner blocks must be recorded before outer ones.
void
block_range_record (struct block *block, CORE_ADDR start,
		    CORE_ADDR end_inclusive)
{
  if (start != BLOCK_START (block) || end_inclusive + 1 != BLOCK_END (block))
    pending_addrmap_interesting = 1;

  pending_ranges.push_back ({ start, end_inclusive, block });
}

/* ------------------------------------------------------------------ */
/* Sub-files.  */

static void
subfile_free (struct subfile *subfile)
{
  // The producer and debug format strings are not released here, because the sub-file only borrows
  // them.
  mem_free (subfile->name);
  mem_free (subfile->dirname);
  mem_free (subfile->line_vector);
  mem_free (subfile);
}

/* Release the sub-files of a unit whose reading stopped with an error
   before its symtab was finished.  */
static void
subfiles_discard (void)
{
  while (subfiles != nullptr)
    {
      struct subfile *next = subfiles->next;
      subfile_free (subfiles);
      subfiles = next;
    }
}

// Makes the sub-file called NAME current, creating it if the unit has none yet, so a reader may
// switch back and forth between files. Both strings are copied.
void
subfile_start (const char *name, const char *dirname)
{
  struct subfile *subfile;

  for (subfile = subfiles; subfile != nullptr; subfile = subfile->next)
    {
      int match;
      // An absolute NAME can mean a file that was entered with a relative name. With directory
      // "/src" and name "a.c", the name "/src/a.c" finds the existing entry instead of making a
      // second one.
      if (is_absolute_name (name) && !is_absolute_name (subfile->name)
	  && subfile->dirname != nullptr)
	{
	  std::string full
	    = std::string (subfile->dirname) + "/" + subfile->name;
	  match = file_name_compare (full.c_str (), name) == 0;
	}
      else
	match = file_name_compare (subfile->name, name) == 0;
      if (match)
	{
	  current_subfile = subfile;
	  return;
	}
    }

  // The memory is zeroed, so the symtab pointer starts out null, which end_symtab_finish takes to
  // mean that one must be allocated.
  subfile = (struct subfile *) mem_zalloc_checked (sizeof (struct subfile));
  subfile->next = subfiles;
  subfiles = subfile;
  current_subfile = subfile;

  subfile->name = mem_strdup (name);
  subfile->dirname = dirname != nullptr ? mem_strdup (dirname) : nullptr;
  subfile->line_vector = nullptr;

  subfile->language = language_from_file_name (subfile->name);
  // A name that suggests no language takes that of the sub-file entered just before it, which is
  // the next one in the list.
  if (subfile->language == language_unknown && subfile->next != nullptr)
    subfile->language = subfile->next->language;

  subfile->producer = nullptr;
  subfile->debugformat = nullptr;

  /* A header seen before the C++ (or Fortran) source is of that
     language too.  */
  enum language sublang = language_from_file_name (subfile->name);
  if (sublang == language_cplus || sublang == language_fortran)
    for (struct subfile *s = subfiles; s != nullptr; s = s->next)
      if (s->language == language_c)
	s->language = sublang;

  // The opposite order of the case above: a file that looks like C but is entered right after a
  // C++ or Fortran one takes that language.
  if (subfile->language == language_c && subfile->next != nullptr
      && (subfile->next->language == language_cplus
	  || subfile->next->language == language_fortran))
    subfile->language = subfile->next->language;
}

// For readers that give the directory first and the file name second. A sub-file started as
// "/src/" and patched with "a.c" ends with directory "/src/" and name "a.c". Nothing happens if a
// directory is already known or the name does not end in a separator.
void
subfile_name_patch (struct subfile *subfile, const char *name)
{
  if (subfile != nullptr && subfile->dirname == nullptr
      && subfile->name != nullptr && *subfile->name != '\0'
      && is_dir_separator (subfile->name[strlen (subfile->name) - 1]))
    {
      // The old name string is handed over as the directory, not copied, so it must not be freed
      // here.
      subfile->dirname = subfile->name;
      subfile->name = mem_strdup (name);
      last_source_file_set (name);

      subfile->language = language_from_file_name (subfile->name);
      if (subfile->language == language_unknown && subfile->next != nullptr)
	subfile->language = subfile->next->language;
    }
}

void
subfile_stack_push (void)
{
  if (current_subfile == nullptr || current_subfile->name == nullptr)
    buildsym_internal_error ("failed internal consistency check");
  subfile_stack.push_back (current_subfile->name);
}

// The name returned still belongs to its sub-file, so the caller must not free it. Pushes and pops
// have to balance; popping an empty stack is an internal error.
char *
subfile_stack_pop (void)
{
  if (subfile_stack.empty ())
    buildsym_internal_error ("failed internal consistency check");
  char *name = subfile_stack.back ();
  subfile_stack.pop_back ();
  return name;
}

// Stores the pointer, which end_symtab_finish passes on to the symtab, so the string must outlive
// both. A sub-file must be current; the same holds for subfile_set_producer.
void
subfile_set_debug_format (const char *format)
{
  current_subfile->debugformat = format;
}

void
subfile_set_producer (const char *producer)
{
  current_subfile->producer = producer;
}

void
last_source_file_set (const char *name)
{
  // Copy before freeing, so that NAME may be the very string last_source_file_get returned.
  char *copy = name != nullptr ? mem_strdup (name) : nullptr;
  mem_free (last_source_file);
  last_source_file = copy;
}

const char *
last_source_file_get (void)
{
  return last_source_file;
}

/* ------------------------------------------------------------------ */
/* Lines and macros.  */

void
subfile_record_line (struct subfile *subfile, int line, CORE_ADDR pc)
{
  /* Line 0xffff marks a dummy entry.  */
  if (line == 0xffff)
    return;

  if (subfile->line_vector == nullptr)
    {
      subfile->line_vector_length = INITIAL_LINETABLE_LENGTH;
      subfile->line_vector = (struct linetable *) mem_alloc_checked (
	sizeof (struct linetable)
	+ subfile->line_vector_length * sizeof (struct linetable_entry));
      subfile->line_vector->nitems = 0;
      have_line_numbers = 1;
    }

  // Grows one entry early: with a capacity of 1000 the vector doubles to 2000 when 999 entries are
  // stored.
  if (subfile->line_vector->nitems + 1 >= subfile->line_vector_length)
    {
      subfile->line_vector_length *= 2;
      subfile->line_vector = (struct linetable *) mem_realloc_checked (
	subfile->line_vector,
	sizeof (struct linetable)
	  + subfile->line_vector_length * sizeof (struct linetable_entry));
    }

  /* Lines just before the end of a sequence at the same address are
     dropped so that the marker stays after its group.  */
  if (line == 0)
    while (subfile->line_vector->nitems > 0)
      {
	// With 10 at 0x100 and 11 and 12 at 0x108, an end marker at 0x108 removes 12 and 11, leaving
	// 10 at 0x100 followed by the marker.
	struct linetable_entry *e
	  = &subfile->line_vector->item[subfile->line_vector->nitems - 1];
	if (e->pc != pc)
	  break;
	subfile->line_vector->nitems--;
      }

  struct linetable_entry *e
    = &subfile->line_vector->item[subfile->line_vector->nitems++];
  e->line = line;
  e->pc = pc;
}

// The first call of a unit creates the table and later calls return the same one, ignoring their
// arguments. It lives in storage shared through per_bfd when there is one and in the object file's
// otherwise, so the builder only drops its pointer and does not free it.
struct macro_table *
pending_macro_table (struct objfile *objfile, const char *comp_dir)
{
  if (pending_macros == nullptr)
    {
      struct obstack *ob = objfile->per_bfd != nullptr
			     ? &objfile->per_bfd->per_bfd_arena
			     : &objfile->objfile_obstack;
      pending_macros = macro_table_new (
	ob,
	objfile->per_bfd != nullptr ? objfile->per_bfd->macro_cache : nullptr,
	comp_dir);
    }
  return pending_macros;
}

/* ------------------------------------------------------------------ */
/* Scopes.  */

struct context_stack *
context_stack_push (int depth, CORE_ADDR valu)
{
  if (context_stack_depth == context_stack_size)
    {
      context_stack_size = context_stack_size == 0 ? INITIAL_CONTEXT_STACK_SIZE
						   : context_stack_size * 2;
      context_stack = (struct context_stack *) mem_realloc_checked (
	context_stack, context_stack_size * sizeof (struct context_stack));
    }

  struct context_stack *newobj = &context_stack[context_stack_depth++];
  newobj->depth = depth;
  newobj->locals = local_symbols;
  // Remember the list head: block_finish stops there, so the new scope adopts only blocks finished
  // after this point.
  newobj->old_blocks = pending_blocks;
  newobj->start_addr = valu;
  newobj->end_addr = 0;
  newobj->local_using_directives = using_directives;
  // The entry may be reused or fresh from realloc, so every field is set. The reader fills in the
  // name if the scope is a function.
  newobj->name = nullptr;

  local_symbols = nullptr;
  using_directives = nullptr;
  return newobj;
}

// The entry stays readable in the array until the next push overwrites or moves it. local_symbols
// and using_directives are left as they are, because the caller needs them to finish the block
// before restoring the saved ones.
struct context_stack *
pop_context (void)
{
  kez_assert (context_stack_depth > 0);
  return &context_stack[--context_stack_depth];
}

/* ------------------------------------------------------------------ */
/* Units.  */

void
restart_symtab (CORE_ADDR start_addr)
{
  last_source_file_set (nullptr);
  last_source_start_addr = start_addr;
  file_symbols = nullptr;
  global_symbols = nullptr;
  within_function = 0;
  have_line_numbers = 0;

  if (context_stack_size == 0)
    {
      context_stack_size = INITIAL_CONTEXT_STACK_SIZE;
      context_stack = (struct context_stack *) mem_alloc_checked (
	context_stack_size * sizeof (struct context_stack));
    }
  context_stack_depth = 0;

  // The previous unit must have gone through buildsym_reset_unit or buildsym_free_pending, or its
  // block ranges would leak into this one.
  kez_assert (pending_ranges.empty ());

  subfiles_discard ();
  current_subfile = nullptr;
}

void
symtab_build_start (const char *name, const char *comp_dir,
		    CORE_ADDR start_addr)
{
  // The order matters: restart_symtab clears the source name and discards the sub-files, so both
  // are set up after it. The sub-file started here is the unit's main file.
  restart_symtab (start_addr);
  last_source_file_set (name);
  subfile_start (name, comp_dir);
}

/* Release the pending block ranges.  */
static void
pending_addrmap_free (void)
{
  // Swapping with an empty vector gives the memory back, which clear would not have to do.
  std::vector<struct addrmap_range> ().swap (pending_ranges);
}

void
buildsym_reset_unit (void)
{
  last_source_file_set (nullptr);
  current_subfile = nullptr;
  pending_macros = nullptr;
  pending_addrmap_free ();
}

void
buildsym_init (void)
{
  /* The pool of released pending blocks stays: dropping it here lost the
     blocks of every unit read before.  */
  file_symbols = nullptr;
  global_symbols = nullptr;
  local_symbols = nullptr;
  pending_blocks = nullptr;
  pending_macros = nullptr;
  using_directives = nullptr;
  subfile_stack.clear ();

  kez_assert (pending_ranges.empty ());
  pending_addrmap_interesting = 0;
}

static void
pending_chain_free (struct pending *list)
{
  while (list != nullptr)
    {
      struct pending *next = list->next;
      mem_free (list);
      list = next;
    }
}

// Cleans up after a unit, including one abandoned halfway: the pool, the pending blocks, all
// symbol lists and the sub-files. The lists are freed, not returned to the pool. Symbols
// themselves are not touched.
void
buildsym_free_pending (void)
{
  pending_chain_free (free_pendings);
  free_pendings = nullptr;
  pending_blocks_free ();
  pending_chain_free (file_symbols);
  file_symbols = nullptr;
  pending_chain_free (global_symbols);
  global_symbols = nullptr;
  pending_chain_free (local_symbols);
  local_symbols = nullptr;
  /* A reader stopped by an error inside nested scopes leaves the locals
     of the enclosing ones on the context stack.  */
  while (context_stack_depth > 0)
    pending_chain_free (context_stack[--context_stack_depth].locals);
  pending_macros = nullptr;
  pending_addrmap_free ();
  subfiles_discard ();
  current_subfile = nullptr;
}

// Builds the unit's block vector from the pending blocks and frees the list. The global and static
// blocks must have been recorded last, since BV_GLOBAL and BV_STATIC are looked up by position.
static struct blockvector *
make_blockvector (struct objfile *objfile)
{
  int i = 0;
  for (struct pending_block *next = pending_blocks; next != nullptr;
       next = next->next)
    i++;

  size_t size
    = sizeof (struct blockvector) + (i > 2 ? i : 2) * sizeof (struct block *);
  struct blockvector *blockvector
    = (struct blockvector *) obstack_alloc (&objfile->objfile_obstack, size);
  memset (blockvector, 0, size);

  /* The list holds the blocks in descending start order; store them from
     the end so that the vector ascends.  */
  BLOCKVECTOR_NBLOCKS (blockvector) = i;
  // The index counts down from the number of blocks, so with three blocks the list head goes to
  // slot 2 and the tail to slot 0.
  for (struct pending_block *next = pending_blocks; next != nullptr;
       next = next->next)
    BLOCKVECTOR_BLOCK (blockvector, --i) = next->block;
  pending_blocks_free ();

  // The map is needed only when a block's range differs from its start and end; otherwise the
  // blocks' own bounds describe everything recorded.
  if (!pending_ranges.empty () && pending_addrmap_interesting)
    BLOCKVECTOR_MAP (blockvector) = addrmap_create_fixed_from_ranges (
      pending_ranges.data (), pending_ranges.size (),
      &objfile->objfile_obstack);
  else
    BLOCKVECTOR_MAP (blockvector) = nullptr;

  // Disorder is only reported here; the vector is not rearranged.
  if (BLOCKVECTOR_NBLOCKS (blockvector) > 1)
    for (i = 1; i < BLOCKVECTOR_NBLOCKS (blockvector); i++)
      if (BLOCK_START (BLOCKVECTOR_BLOCK (blockvector, i - 1))
	  > BLOCK_START (BLOCKVECTOR_BLOCK (blockvector, i)))
	{
	  CORE_ADDR start = BLOCK_START (BLOCKVECTOR_BLOCK (blockvector, i));
	  raise_complaint (&symfile_complaints, "block at %s out of order",
			   hex_string ((LONGEST) start));
	}
  return blockvector;
}

// First half of closing a unit. Returns null when the unit produced nothing worth keeping, unless
// REQUIRED is set. The result goes to end_symtab_finish, which must run even for null because it
// releases the sub-files.
struct block *
end_symtab_static_block (CORE_ADDR end_addr, struct objfile *objfile,
			 int expandable, int required)
{
  // A scope still open at the end is taken as the last function and finished with END_ADDR as its
  // end. This must happen before the static block is made, so that the static block can adopt it.
  if (context_stack_depth > 0)
    {
      struct context_stack *cstk = pop_context ();
      block_finish (cstk->name, &local_symbols, cstk->old_blocks,
		    cstk->start_addr, end_addr, objfile);
      if (context_stack_depth > 0)
	{
	  raise_complaint (&symfile_complaints,
			   "Context stack not empty in end_symtab");
	  /* The scopes left open are dropped with their symbols.  */
	  while (context_stack_depth > 0)
	    pending_chain_free (context_stack[--context_stack_depth].locals);
	}
    }

  /* Blocks of a file whose functions may be out of order are sorted,
     highest start first as the list keeps them.  */
  if ((objfile->flags & OBJF_OUT_OF_ORDER) != 0 && pending_blocks != nullptr)
    {
      std::vector<struct block *> barray;
      for (struct pending_block *pb = pending_blocks; pb != nullptr;
	   pb = pb->next)
	barray.push_back (pb->block);
      // Only the block pointers move between the nodes; the links stay as they are. The sort is
      // stable, so blocks with equal starts keep their order and an inner block stays ahead of its
      // parent.
      std::stable_sort (barray.begin (), barray.end (),
			[] (const struct block *a, const struct block *b) {
			  return BLOCK_START (a) > BLOCK_START (b);
			});
      size_t i = 0;
      for (struct pending_block *pb = pending_blocks; pb != nullptr;
	   pb = pb->next)
	pb->block = barray[i++];
    }

  if (!required && pending_blocks == nullptr && file_symbols == nullptr
      && global_symbols == nullptr && have_line_numbers == 0
      && pending_macros == nullptr)
    return nullptr;

  return finish_block_internal (nullptr, &file_symbols, nullptr,
				last_source_start_addr, end_addr, objfile, 0,
				expandable);
}

/* When the main file has no lines of its own but exactly one other
   sub-file with its base name has, that sub-file is the main file under
   another spelling: move its lines to the main file.  */
static void
watch_main_source_file_lossage (void)
{
  struct subfile *mainsub, *subfile;

  if (subfiles == nullptr)
    return;
  // New sub-files go in at the front, so the last one is the one the unit was started with.
  for (mainsub = subfiles; mainsub->next != nullptr; mainsub = mainsub->next)
    ;

  if (mainsub->line_vector == nullptr && mainsub->symtab == nullptr)
    {
      const char *mainbase = base_name_of (mainsub->name);
      int nr_matches = 0;
      struct subfile *prevsub = nullptr;
      struct subfile *mainsub_alias = nullptr;
      struct subfile *prev_mainsub_alias = nullptr;

      for (subfile = subfiles; subfile != nullptr;
	   prevsub = subfile, subfile = subfile->next)
	{
	  if (subfile == mainsub)
	    continue;
	  if (file_name_compare (base_name_of (subfile->name), mainbase) == 0)
	    {
	      ++nr_matches;
	      mainsub_alias = subfile;
	      prev_mainsub_alias = prevsub;
	    }
	}

      // With two or more candidates there is no telling which is the main file, so nothing is
      // moved.
      if (nr_matches == 1)
	{
	  kez_assert (mainsub_alias != NULL && mainsub_alias != mainsub);

	  // The line vector changes owner here, which is why the alias is released by hand below:
	  // subfile_free would free the lines as well.
	  mainsub->line_vector = mainsub_alias->line_vector;
	  mainsub->line_vector_length = mainsub_alias->line_vector_length;
	  mainsub->symtab = mainsub_alias->symtab;

	  // Unlink the alias so that end_symtab_finish makes no second symtab for the same file.
	  if (prev_mainsub_alias == nullptr)
	    subfiles = mainsub_alias->next;
	  else
	    prev_mainsub_alias->next = mainsub_alias->next;
	  mem_free (mainsub_alias->name);
	  mem_free (mainsub_alias->dirname);
	  mem_free (mainsub_alias);
	}
    }
}

static void
symtab_unlink (struct objfile *objfile, struct symtab *symtab)
{
  for (struct symtab **p = &objfile->symtabs; *p != nullptr; p = &(*p)->next)
    if (*p == symtab)
      {
	*p = symtab->next;
	return;
      }
}

// Second half of closing a unit: adds the global block, makes the block vector and one symtab per
// sub-file, and releases the sub-files. With a null STATIC_BLOCK no symtab is built, and any a
// reader had attached to a sub-file are taken off the object file's list. Returns the primary
// symtab or null.
struct symtab *
end_symtab_finish (struct block *static_block, struct objfile *objfile,
		   int section, int expandable)
{
  struct symtab *symtab = nullptr;
  struct blockvector *blockvector = nullptr;
  struct obstack *ob = &objfile->objfile_obstack;

  if (static_block != nullptr)
    {
      // The global block is finished last and spans the same addresses as the static block, which
      // it adopts.
      finish_block_internal (nullptr, &global_symbols, nullptr,
			     last_source_start_addr, BLOCK_END (static_block),
			     objfile, 1, expandable);
      blockvector = make_blockvector (objfile);
    }

  // Runs while the sub-files still exist, so lines recorded by this hook are seen by the main-file
  // check and copied below.
  if (objfile->sf != nullptr && objfile->sf->sym_read_linetable != nullptr)
    objfile->sf->sym_read_linetable (objfile);

  watch_main_source_file_lossage ();

  for (struct subfile *subfile = subfiles, *nextsub; subfile != nullptr;
       subfile = nextsub)
    {
      nextsub = subfile->next;
      if (blockvector != nullptr)
	{
	  if (subfile->line_vector != nullptr
	      && (objfile->flags & OBJF_OUT_OF_ORDER) != 0)
	    std::stable_sort (subfile->line_vector->item,
			      subfile->line_vector->item
				+ subfile->line_vector->nitems,
			      [] (const struct linetable_entry &a,
				  const struct linetable_entry &b) {
				// At equal addresses an end marker sorts ahead of real lines: it closes the
				// sequence before, and the lines open the next one. With 0 and 20 both at 0x200
				// the marker comes first.
				if (a.pc == b.pc && a.line != 0 && b.line == 0)
				  return false;
				if (a.pc == b.pc && a.line == 0 && b.line != 0)
				  return true;
				return a.pc < b.pc;
			      });

	  if (subfile->symtab == nullptr)
	    subfile->symtab = symtab_alloc (subfile->name, objfile);
	  // The last value assigned remains after the loop. The main file ends the list, so its symtab
	  // becomes the primary one below.
	  symtab = subfile->symtab;

	  symtab->blockvector = blockvector;
	  symtab->macro_table = pending_macros;
	  if (subfile->line_vector != nullptr)
	    {
	      int n = subfile->line_vector->nitems;
	      size_t size
		= sizeof (struct linetable)
		  + (n > 0 ? n - 1 : 0) * sizeof (struct linetable_entry);
	      symtab->linetable
		= (struct linetable *) obstack_alloc (ob, size);
	      memcpy (symtab->linetable, subfile->line_vector, size);
	    }
	  else
	    symtab->linetable = nullptr;
	  symtab->block_line_section = section;
	  // The copy goes on the object file's storage because the sub-file's own string is freed at
	  // the end of this iteration.
	  symtab->dirname = subfile->dirname != nullptr
			      ? obstack_copy_string (ob, subfile->dirname)
			      : nullptr;
	  symtab->language = subfile->language;
	  /* A sub-file without a debug format keeps the symtab's
	     "unknown".  */
	  if (subfile->debugformat != nullptr)
	    symtab->debugformat = subfile->debugformat;
	  symtab->producer = subfile->producer;
	  symtab_set_primary (symtab, 0);
	}
      else if (subfile->symtab != nullptr)
	{
	  symtab_unlink (objfile, subfile->symtab);
	  subfile->symtab = nullptr;
	}

      subfile_free (subfile);
    }
  subfiles = nullptr;

  if (symtab != nullptr)
    {
      symtab_set_primary (symtab, 1);
      set_block_symtab (BLOCKVECTOR_BLOCK (blockvector, BV_GLOBAL), symtab);
    }

  // Functions and symbols that no reader assigned to a file are given to the primary symtab.
  if (blockvector != nullptr)
    for (int block_i = 0; block_i < BLOCKVECTOR_NBLOCKS (blockvector);
	 block_i++)
      {
	struct block *block = BLOCKVECTOR_BLOCK (blockvector, block_i);
	if (BLOCK_FUNCTION (block) != nullptr
	    && SYMBOL_SYMTAB (BLOCK_FUNCTION (block)) == nullptr)
	  BLOCK_FUNCTION (block)->symtab = symtab;

	/* The block's own dictionary, not the included symtabs.  */
	struct dict_iterator iter;
	for (struct symbol *sym
	     = dict_iter_all_first (BLOCK_DICT (block), &iter);
	     sym != nullptr; sym = dict_iter_all_next (&iter))
	  if (SYMBOL_SYMTAB (sym) == nullptr)
	    sym->symtab = symtab;
      }

  buildsym_reset_unit ();
  return blockvector != nullptr ? symtab : nullptr;
}

// Closes an ordinary unit. Its dictionaries are fixed, so no symbols can be added to it
// afterwards.
struct symtab *
end_symtab (CORE_ADDR end_addr, struct objfile *objfile, int section)
{
  struct block *static_block
    = end_symtab_static_block (end_addr, objfile, 0, 0);
  return end_symtab_finish (static_block, objfile, section, 0);
}

// Like end_symtab, but the static and global blocks get growable dictionaries, as
// augment_type_symtab needs.
struct symtab *
end_symtab_expandable (CORE_ADDR end_addr, struct objfile *objfile,
		       int section)
{
  struct block *static_block
    = end_symtab_static_block (end_addr, objfile, 1, 0);
  return end_symtab_finish (static_block, objfile, section, 1);
}

// Adds a further unit's file and global symbols to an existing symtab instead of building a new
// one. PRIMARY_SYMTAB must come from end_symtab_expandable. Blocks, macros and lines have no place
// here and draw a complaint.
void
augment_type_symtab (struct objfile *, struct symtab *primary_symtab)
{
  const struct blockvector *blockvector = primary_symtab->blockvector;

  if (context_stack_depth > 0)
    {
      raise_complaint (&symfile_complaints,
		       "Context stack not empty in augment_type_symtab");
      context_stack_depth = 0;
    }
  if (pending_blocks != nullptr)
    raise_complaint (&symfile_complaints, "Blocks in a type symtab");
  if (pending_macros != nullptr)
    raise_complaint (&symfile_complaints, "Macro in a type symtab");
  if (have_line_numbers)
    raise_complaint (&symfile_complaints,
		     "Line numbers recorded in a type symtab");

  if (file_symbols != nullptr)
    {
      struct block *block = BLOCKVECTOR_BLOCK (blockvector, BV_STATIC);
      // The symbols get their symtab here because end_symtab_finish, which otherwise fills it in,
      // does not run for this unit.
      pending_list_set_symtab (file_symbols, primary_symtab);
      dict_add_pending (BLOCK_DICT (block), file_symbols);
    }
  if (global_symbols != nullptr)
    {
      struct block *block = BLOCKVECTOR_BLOCK (blockvector, BV_GLOBAL);
      pending_list_set_symtab (global_symbols, primary_symtab);
      dict_add_pending (BLOCK_DICT (block), global_symbols);
    }
  // Released only after the dictionaries have taken the symbols, since the blocks may be reused at
  // once.
  pending_list_release (&file_symbols);
  pending_list_release (&global_symbols);
  buildsym_reset_unit ();
}
