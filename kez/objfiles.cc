/* Object files whose symbols are read: their life cycle, their sections,
   the tree of separate debug files, relocation and the per-program-space
   map from addresses to sections.  */
#include "objfiles.h"
#include "current-target.h"
#include "symfile.h"
#include "symtab.h"
#include "block.h"
#include "call-site.h"
#include "minsyms.h"
#include "addrmap.h"
#include "bcache.h"
#include "psymtab.h"
#include "breakpoint-access.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "findvar.h"
#include "observers.h"
#include "complaints.h"
#include "utils.h"
#include "init.h"
#include "ui-file.h"
#include "cleanups.h"
#include "solib.h"

#include <string>

#include <libiberty.h>
#include <hashtab.h>

#include <algorithm>
#include <cstdarg>
#include <unordered_map>
#include <vector>

#ifndef obstack_chunk_alloc
// The obstack macros obtain and release their chunks through these two names, so both need a
// definition before any obstack_init here. The guard keeps a definition that a header already
// made.
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free
#endif

/* ------------------------------------------------------------------ */
/* Per-object-file data slots.  */

static struct registry_data_registry objfile_data_registry;

// Lets the generic registry code, which hands out untyped containers, run the callbacks registered
// for an object file. The container pointer passed on is the struct objfile itself.
static void
objfile_registry_adaptor (registry_data_callback *func, void *container,
			  void *data)
{
  func (container, data);
}

// Keys are generic registry entries under an opaque type, which is why this and the accessors
// below cast back and forth. SAVE and FREE_FN are kept as generic callbacks and run through
// objfile_registry_adaptor, so their signatures must stay compatible with registry_data_callback.
const struct objfile_registry_key *
objfile_registry_key_new (objfile_registry_callback *save,
			  objfile_registry_callback *free_fn)
{
  return (const struct objfile_registry_key *) registry_key_register (
    &objfile_data_registry, (registry_data_callback *) save,
    (registry_data_callback *) free_fn);
}

// For data that needs no clean-up of its own: no callback runs for such a slot when the object
// file is freed, so its owner releases whatever it points to, or allocates it where it dies with
// the file.
const struct objfile_registry_key *
objfile_registry_key_new_simple (void)
{
  return objfile_registry_key_new (nullptr, nullptr);
}

void *
objfile_registry_get (struct objfile *objfile,
		      const struct objfile_registry_key *key)
{
  /* A key registered after the object file was made has no slot.  */
  return registry_data_if_any (&objfile->registry_data,
			       (const struct registry_data *) key);
}

// The slot array is sized when the object file is made, so a key registered later has an index
// beyond it. The growing form extends the array in that case, where the getter just reports null.
void
objfile_registry_set (struct objfile *objfile,
		      const struct objfile_registry_key *key, void *data)
{
  registry_set_data_growing (&objfile_data_registry, &objfile->registry_data,
			     (const struct registry_data *) key, data);
}

void
objfile_registry_clear (struct objfile *objfile)
{
  registry_clear_data (&objfile_data_registry, objfile_registry_adaptor,
		       objfile, &objfile->registry_data);
}

/* ------------------------------------------------------------------ */
/* The section map of a program space.  */

namespace
{

// The address lookup table that find_pc_section searches, with the flags that decide when it is
// rebuilt. It is filled lazily: changes to the object files only set a flag, and the next lookup
// pays for the rebuild.
struct pspace_section_map
{
  // Sorted by address and free of overlaps, or null when there are no sections to list. The array
  // belongs to this record; the sections it points to belong to their object files, so the entries
  // dangle once such a file is freed and must not be read until a rebuild.
  struct obj_section **sections = nullptr;
  int num_sections = 0;
  // Set when an object file is added. The old map is still usable then, merely incomplete, so this
  // request waits while updates are inhibited.
  int new_objfiles_available = 0;
  // Set when sections moved or went away. The old map is then wrong, so this forces a rebuild even
  // while updates are inhibited.
  int section_map_dirty = 0;
  int updates_inhibited = 0;
};

/* The data slot of a program space that holds its section map, released
   with the program space.  */
const struct pspace_slot_key *section_map_key;

/* The section maps of program spaces without that slot: those whose slots
   were made before it was registered, or never made.  */
std::unordered_map<struct program_space *, pspace_section_map> &
section_maps ()
{
  // Built on first use, so callers need not care about the order of static initialization.
  // References to values of an unordered_map survive later insertions, which lets section_map_of
  // hand one out.
  static std::unordered_map<struct program_space *, pspace_section_map> maps;
  return maps;
}

void
section_map_free (struct program_space *, void *data)
{
  auto *info = (pspace_section_map *) data;
  mem_free (info->sections);
  delete info;
}

/* Whether PSPACE has the slot of its section map.  */
bool
section_map_slot_p (struct program_space *pspace)
{
  // A key's index is its position in the slot array, so a program space whose array was sized
  // before the key was registered fails the last test. With 3 slots and a key of index 3, the
  // answer is no and the map lives in section_maps instead.
  return section_map_key != nullptr && pspace->slots.data != nullptr
	 && (((const struct registry_data *) section_map_key)->index
	     < pspace->slots.num_data);
}

// Returns a reference to the one map of PSPACE, making an empty one on first request, so callers
// can set flags without checking whether a map exists. A record made for the slot is released by
// section_map_free.
pspace_section_map &
section_map_of (struct program_space *pspace)
{
  if (!section_map_slot_p (pspace))
    return section_maps ()[pspace];
  auto *info
    = (pspace_section_map *) pspace_slot_get (pspace, section_map_key);
  if (info == nullptr)
    {
      info = new pspace_section_map ();
      pspace_slot_set (pspace, section_map_key, info);
    }
  return *info;
}

}

void
section_map_mark_dirty (void)
{
  section_map_of (current_program_space).section_map_dirty = 1;
}

static void
section_map_mark_dirty_of (struct program_space *pspace)
{
  section_map_of (pspace).section_map_dirty = 1;
}

// Holds back rebuilds that are due only to added files, so that a run of additions costs one
// rebuild after section_map_updates_resume. This is a flag and not a counter: a single resume ends
// any number of inhibits.
void
section_map_updates_inhibit (struct program_space *pspace)
{
  section_map_of (pspace).updates_inhibited = 1;
}

void
section_map_updates_resume (struct program_space *pspace)
{
  section_map_of (pspace).updates_inhibited = 0;
}

/* ------------------------------------------------------------------ */
/* Sections.  */

LONGEST
objfile_section_offset (const struct objfile *objfile, int idx)
{
  // An index of -1 is the "not set" value that allocate_objfile stores, so it is an error here
  // instead of quietly meaning no offset. An index past the table, or a file without offsets,
  // counts as not moved and gives 0.
  if (idx == -1)
    raise_internal_error (__FILE__, __LINE__,
			  "Section index is uninitialized");
  if (objfile->section_offsets == nullptr || idx >= objfile->num_sections)
    return 0;
  return objfile->section_offsets[idx];
}

// The address is worked out from the file's current offsets on every call and never cached, so it
// changes as soon as section_offsets does. A section linked at 0x1000 in a file with offset
// 0x400000 for it is at 0x401000.
CORE_ADDR
obj_section_addr (const struct obj_section *s)
{
  int idx = kez_bfd_section_index (s->objfile->obfd, s->the_bfd_section);
  return bfd_section_vma (s->the_bfd_section)
	 + objfile_section_offset (s->objfile, idx);
}

// The end is exclusive: it is the first address after the section. For an empty section it equals
// the start, so no address lies inside.
CORE_ADDR
obj_section_end_address (const struct obj_section *s)
{
  return obj_section_addr (s) + bfd_section_size (s->the_bfd_section);
}

/* Enter the BFD section ASECT into OBJFILE's table; FORCE enters it even
   when it is not allocated.  */
static void
add_to_objfile_sections (struct bfd *abfd, asection *asect,
			 struct objfile *objfile, int force)
{
  if (!force && (bfd_section_flags (asect) & SEC_ALLOC) == 0)
    return;
  // Each section sits at the slot of its own index and not at the next free one.
  // objfile_relocate_one depends on this when it takes an entry's distance from the start of the
  // table as the section index.
  struct obj_section *section
    = &objfile->sections[kez_bfd_section_index (abfd, asect)];
  section->the_bfd_section = asect;
  section->objfile = objfile;
  section->overlay_mapped = 0;
}

void
objfile_section_table_build (struct objfile *objfile)
{
  struct bfd *abfd = objfile->obfd;
  int count = kez_bfd_count_sections (abfd);

  objfile->sections
    = XOBNEWVEC (&objfile->objfile_obstack, struct obj_section, count);
  // Sections that are not allocated leave their slot untouched, so the zeroing is what gives them
  // a null the_bfd_section. Code that walks the table directly tests for that null to skip them.
  memset (objfile->sections, 0, count * sizeof (struct obj_section));
  objfile->sections_end = objfile->sections + count;

  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    add_to_objfile_sections (abfd, sect, objfile, 0);

  // BFD's four standard pseudo sections are not on the file's own section list and carry no
  // SEC_ALLOC flag, hence the separate calls with FORCE. They are entered so that a symbol in one
  // of them can still be given an obj_section.
  add_to_objfile_sections (abfd, bfd_com_section_ptr, objfile, 1);
  add_to_objfile_sections (abfd, bfd_und_section_ptr, objfile, 1);
  add_to_objfile_sections (abfd, bfd_abs_section_ptr, objfile, 1);
  add_to_objfile_sections (abfd, bfd_ind_section_ptr, objfile, 1);
}

/* The entries of OBJFILE's sections in the current program space's
   section table, and the address of a section of the table.  */

void
add_target_sections_of_objfile (struct objfile *objfile)
{
  // The sections are counted first so that the table grows once. The filling loop below has to
  // apply the same test, or it would write more or fewer entries than were reserved.
  int count = 0;
  for (struct obj_section *osect = objfile->sections;
       osect < objfile->sections_end; osect++)
    if (osect->the_bfd_section != nullptr
	&& bfd_section_size (osect->the_bfd_section) != 0)
      count++;
  if (count == 0)
    return;

  struct target_section_table *table
    = program_space_section_table (current_program_space);
  int space = resize_section_table (table, count);
  // Taken only after the resize, so that it points into the table as it is now. The new entries
  // start at index SPACE, behind those already there.
  struct target_section *ts = table->sections + space;
  for (struct obj_section *osect = objfile->sections;
       osect < objfile->sections_end; osect++)
    {
      if (osect->the_bfd_section == nullptr
	  || bfd_section_size (osect->the_bfd_section) == 0)
	continue;
      kez_assert (ts < table->sections + space + count);
      int index
	= kez_bfd_section_index (objfile->obfd, osect->the_bfd_section);
      /* After a file is read again its kept offsets may cover fewer
	 sections than the new image has.  */
      CORE_ADDR offset = (objfile->section_offsets != nullptr && index >= 0
			  && index < objfile->num_sections)
			   ? (CORE_ADDR) objfile->section_offsets[index]
			   : 0;
      ts->addr = bfd_section_vma (osect->the_bfd_section) + offset;
      ts->endaddr = ts->addr + bfd_section_size (osect->the_bfd_section);
      ts->the_bfd_section = osect->the_bfd_section;
      // The owner is how these entries are found again: objfile_free_observer asks for the removal
      // of the target sections of a freed object file.
      ts->owner = objfile;
      ts++;
    }
}

// Moves the matching entries of the current program space's table to ADDRESS and keeps their size.
// Entries are matched by file name and section index, so all entries for the same section of that
// file move; without a table nothing happens.
void
exec_section_address_set (const char *filename, int index, CORE_ADDR address)
{
  struct target_section_table *table = current_program_space->target_sections;
  if (table == nullptr)
    return;
  for (struct target_section *p = table->sections; p < table->sections_end;
       p++)
    if (strcmp (filename, bfd_get_filename (p->the_bfd_section->owner)) == 0
	&& index == (int) p->the_bfd_section->index)
      {
	// The end must be moved first, while p->addr still holds the old start. For [0x1000, 0x1800)
	// moved to 0x4000 the end grows by 0x3000 to 0x4800; with the two lines swapped the difference
	// would be 0 and the end would stay behind.
	p->endaddr += address - p->addr;
	p->addr = address;
      }
}

/* ------------------------------------------------------------------ */
/* Shared per-BFD storage.  */

static const struct bfd_registry_key *objfiles_bfd_data_key;

// Releases what the storage refers to but not the record itself, which both callers delete
// afterwards.
static void
free_objfile_per_bfd_storage (struct objfile_per_bfd *storage)
{
  bcache_free (storage->filename_cache);
  bcache_free (storage->macro_cache);
  while (storage->minsym_names != nullptr)
    {
      // The link is inside the block about to be freed, so it has to be read first.
      struct minsym_name_block *next = storage->minsym_names->next;
      mem_free (storage->minsym_names);
      storage->minsym_names = next;
    }
  mem_free (storage->msymbol_hash);
  mem_free (storage->msymbol_demangled_hash);
  mem_free (storage->msymbol_demangled_next);
  mem_free (storage->msymbol_hash_tags);
  // The table exists only if something filled it, and htab_delete does not accept null.
  if (storage->demangled_name_table != nullptr)
    htab_delete (storage->demangled_name_table);
  // Passing 0 frees every object of the arena along with the arena's chunks, including the names
  // that objfile_main_name_set copied there.
  obstack_free (&storage->per_bfd_arena, 0);
}

static void
objfile_bfd_data_free (struct bfd *, void *datum)
{
  auto *storage = (struct objfile_per_bfd *) datum;
  free_objfile_per_bfd_storage (storage);
  delete storage;
}

// Makes the key on first use, so a storage can be requested before _initialize_objfiles has run.
// The free callback ties a shared storage to its BFD and not to any one object file.
static const struct bfd_registry_key *
per_bfd_key ()
{
  if (objfiles_bfd_data_key == nullptr)
    objfiles_bfd_data_key
      = bfd_registry_key_new (nullptr, objfile_bfd_data_free);
  return objfiles_bfd_data_key;
}

/* A new zeroed storage record.  */
static struct objfile_per_bfd *
new_per_bfd_storage ()
{
  auto *storage = new objfile_per_bfd ();
  memset ((void *) storage, 0, sizeof (*storage));
  obstack_init (&storage->per_bfd_arena);
  storage->filename_cache = bcache_create (nullptr, nullptr);
  storage->macro_cache = bcache_create (nullptr, nullptr);
  // Set explicitly because the zeroing above need not stand for language_unknown.
  storage->main_language = language_unknown;
  return storage;
}

/* Storages kept on an object file rather than on its BFD, freed with the
   object file.  */
static std::unordered_map<struct objfile *, struct objfile_per_bfd *> &
private_storages ()
{
  static std::unordered_map<struct objfile *, struct objfile_per_bfd *> map;
  return map;
}

/* Free the storage of OBJFILE when it is its own.  */
static void
objfile_private_storage_free (struct objfile *objfile)
{
  auto &map = private_storages ();
  auto found = map.find (objfile);
  if (found == map.end ())
    return;
  free_objfile_per_bfd_storage (found->second);
  delete found->second;
  map.erase (found);
}

// Returns the storage already kept on ABFD, so object files of one BFD share their minimal symbols
// and names. A BFD that needs relocation is never entered there, so each of its object files gets
// a private storage, as does an object file without a BFD. In those private cases every call makes
// a new storage, and pointers into the previous one become stale.
struct objfile_per_bfd *
objfile_per_bfd_get (struct objfile *objfile, struct bfd *abfd)
{
  struct objfile_per_bfd *storage = nullptr;

  if (abfd != nullptr)
    storage
      = (struct objfile_per_bfd *) bfd_registry_get (abfd, per_bfd_key ());
  if (storage != nullptr)
    return storage;

  storage = new_per_bfd_storage ();
  if (abfd != nullptr && !kez_bfd_requires_relocation (abfd))
    bfd_registry_set (abfd, per_bfd_key (), storage);
  else
    {
      /* A file read again gets a new storage; the old one goes.  */
      objfile_private_storage_free (objfile);
      private_storages ()[objfile] = storage;
    }
  // Reached only for a new storage; a shared one keeps the architecture found the first time.
  // Without a BFD the field stays null, and objfile_architecture then falls back on the current
  // architecture.
  if (abfd != nullptr)
    storage->arch = kezarch_for_bfd (abfd);
  return storage;
}

/* ------------------------------------------------------------------ */
/* Life cycle.  */

struct objfile *
allocate_objfile (struct bfd *abfd, const char *name, int flags)
{
  // Zeroed memory matters here: the list and tree links, symtabs, sf and section_offsets all start
  // as null and the code below sets only what differs. section_offsets in particular stays null
  // until symbols are read, which objfile_section_offset treats as offset 0.
  struct objfile *objfile
    = (struct objfile *) mem_zalloc_checked (sizeof (struct objfile));

  objfile->psymbol_cache = psymbol_cache_new ();
  obstack_init (&objfile->objfile_obstack);
  registry_alloc_data (&objfile_data_registry, &objfile->registry_data);

  char *expanded_name;
  if (name == nullptr)
    {
      // A file without a name must be one that has no BFD and says so in FLAGS. Otherwise the name
      // is made absolute, unless the flag tells that it is no file name at all.
      kez_assert (abfd == NULL);
      kez_assert ((flags & OBJF_NOT_FILENAME) != 0);
      expanded_name = mem_strdup ("<<anonymous objfile>>");
    }
  else if ((flags & OBJF_NOT_FILENAME) != 0)
    expanded_name = mem_strdup (name);
  else
    expanded_name = kez_abspath (name);
  // The lasting copy lives on the obstack and goes away with the object file, so the temporary one
  // can be freed at once. The obstack must be initialized before this point and before the section
  // table is built on it.
  objfile->given_name = (const char *) obstack_copy0 (
    &objfile->objfile_obstack, expanded_name, strlen (expanded_name));
  mem_free (expanded_name);

  objfile->obfd = abfd;
  kez_bfd_ref (abfd);
  if (abfd != nullptr)
    {
      objfile->file_time = (int32_t) bfd_get_mtime (abfd);
      objfile_section_table_build (objfile);
    }

  objfile->per_bfd = objfile_per_bfd_get (objfile, abfd);
  objfile->pspace = current_program_space;

  minsym_table_terminate (objfile);

  // -1 marks these indices as not yet known. Using one to look up an offset before the symbol
  // reader sets it raises an internal error, whereas the 0 left by the zeroing would silently name
  // the first section.
  objfile->sect_index_text = -1;
  objfile->sect_index_data = -1;
  objfile->sect_index_bss = -1;
  objfile->sect_index_rodata = -1;

  /* Append at the end of the program space's list.  */
  struct objfile **link = &current_program_space->objfiles;
  // Walking the address of each link makes the empty list no special case. Adding at the end also
  // matters for the section map, where files earlier in the list win ties between sections at the
  // same address.
  while (*link != nullptr)
    link = &(*link)->next;
  objfile->next = nullptr;
  *link = objfile;

  objfile->flags |= flags;

  // Only the cheaper request is needed: existing entries of the map stay valid, the new file is
  // just absent from it until the next rebuild.
  section_map_of (objfile->pspace).new_objfiles_available = 1;

  return objfile;
}

struct kezarch *
objfile_arch_if_any (const struct objfile *objfile)
{
  return objfile->per_bfd != nullptr ? objfile->per_bfd->arch : nullptr;
}

struct kezarch *
objfile_architecture (struct objfile *objfile)
{
  struct kezarch *arch = objfile_arch_if_any (objfile);
  /* No architecture knows the file: the current one serves, and without
     any the error says so.  */
  if (arch == nullptr)
    arch = target_kezarch ();
  return arch;
}

// The BFD's own file name wins over given_name, and in that case the string belongs to the BFD.
// Callers that need it after the object file is freed have to copy it.
const char *
objfile_name (const struct objfile *objfile)
{
  if (objfile->obfd != nullptr)
    return bfd_get_filename (objfile->obfd);
  return objfile->given_name;
}

// Takes OBJFILE off the list of its own program space, which need not be the current one. It frees
// nothing and leaves the debug-file links alone; unlinking a file that is not on the list is an
// internal error.
void
unlink_objfile (struct objfile *objfile)
{
  for (struct objfile **objpp = &objfile->pspace->objfiles; *objpp != nullptr;
       objpp = &(*objpp)->next)
    if (*objpp == objfile)
      {
	*objpp = (*objpp)->next;
	objfile->next = nullptr;
	return;
      }

  raise_internal_error (__FILE__, __LINE__,
			"unlink_objfile: objfile already unlinked");
}

// Moves OBJFILE within its program space's list. It is unlinked first, so BEFORE_THIS must be a
// different file in the same program space, or the search ends in the internal error.
void
put_objfile_before (struct objfile *objfile, struct objfile *before_this)
{
  unlink_objfile (objfile);

  for (struct objfile **objp = &objfile->pspace->objfiles; *objp != nullptr;
       objp = &((*objp)->next))
    if (*objp == before_this)
      {
	objfile->next = *objp;
	*objp = objfile;
	return;
      }

  raise_internal_error (__FILE__, __LINE__,
			"put_objfile_before: before objfile not in list");
}

// Makes OBJFILE the first of PARENT's debug files. For a parent P that already has D1, adding D2
// gives the chain D2, D1, while the program space's list reads D1, D2, P.
void
add_separate_debug_objfile (struct objfile *objfile, struct objfile *parent)
{
  // OBJFILE must be unattached and without debug files of its own, and PARENT must not itself be a
  // debug file. Trees built here are therefore one level deep.
  kez_assert (objfile && parent);
  kez_assert (objfile->separate_debug_objfile_backlink == NULL);
  kez_assert (objfile->separate_debug_objfile_link == NULL);
  kez_assert (objfile->separate_debug_objfile == NULL);
  kez_assert (parent->separate_debug_objfile_backlink == NULL);
  kez_assert (parent->separate_debug_objfile_link == NULL);

  objfile->separate_debug_objfile_backlink = parent;
  objfile->separate_debug_objfile_link = parent->separate_debug_objfile;
  parent->separate_debug_objfile = objfile;

  /* Walks of the list meet the debug file before its parent.  */
  put_objfile_before (objfile, parent);
}

struct objfile *
objfile_separate_debug_iterate (const struct objfile *parent,
				const struct objfile *current)
{
  /* The first separate debug file, if any.  */
  struct objfile *res = current->separate_debug_objfile;
  // The walk goes down first, then sideways, then up. Starting with CURRENT equal to PARENT, a
  // parent P with debug files D2 and D1 gives D2, then D1, then null; P itself is not returned. It
  // reads the links of CURRENT, so a caller must not free CURRENT before asking for the next one.
  if (res != nullptr)
    return res;

  /* Nothing below the parent.  */
  if (current == parent)
    return nullptr;

  /* The sibling, if any.  */
  res = current->separate_debug_objfile_link;
  if (res != nullptr)
    return res;

  /* Climb until a sibling is found or the parent is reached.  */
  for (res = current->separate_debug_objfile_backlink; res != parent;
       res = res->separate_debug_objfile_backlink)
    {
      kez_assert (res != NULL);
      if (res->separate_debug_objfile_link != nullptr)
	return res->separate_debug_objfile_link;
    }
  return nullptr;
}

// The order of the steps counts: observers and language code see the file while it is still whole,
// then outside references to it are dropped, and only at the end do its obstack and the record go.
// Anything that reads symtabs, sections or types has to come before the obstack is freed.
void
free_objfile (struct objfile *objfile)
{
  observer_notify_free_objfile (objfile);

  /* The separate debug files go first.  */
  while (objfile->separate_debug_objfile != nullptr)
    free_objfile (objfile->separate_debug_objfile);

  // Detaching from the parent's chain is also what ends the loop above in the parent's own call,
  // since that loop runs until its first debug file is gone.
  if (objfile->separate_debug_objfile_backlink != nullptr)
    {
      struct objfile *parent = objfile->separate_debug_objfile_backlink;
      struct objfile *child = parent->separate_debug_objfile;
      if (child == objfile)
	parent->separate_debug_objfile = objfile->separate_debug_objfile_link;
      else
	{
	  // Finds the sibling just before OBJFILE. The assertion catches a file whose backlink names a
	  // parent that does not list it; without it the walk would run off the end of the chain.
	  while (1)
	    {
	      kez_assert_as (child != nullptr, __func__, "child");
	      if (child->separate_debug_objfile_link == objfile)
		{
		  child->separate_debug_objfile_link
		    = objfile->separate_debug_objfile_link;
		  break;
		}
	      child = child->separate_debug_objfile_link;
	    }
	}
    }

  // Runs before the types are released further down, so values that refer to this file's types can
  // be dealt with while those types still exist.
  symbol_languages->objfile_values_preserve (objfile);
  // The full names are heap strings hanging off symtab records, so freeing the obstack would not
  // release them. Clearing the pointer keeps the steps that follow from using a freed name.
  for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
    if (s->fullname != nullptr)
      {
	mem_free (s->fullname);
	s->fullname = nullptr;
      }
  if (objfile->sf != nullptr)
    objfile_forget_cached_source_info (objfile);

  if (objfile->sf != nullptr && objfile->sf->sym_finish != nullptr)
    objfile->sf->sym_finish (objfile);

  // Runs the free callbacks of the registered data while the obstack is still there, since such
  // data may point into it.
  registry_container_free_data (&objfile_data_registry,
				objfile_registry_adaptor, objfile,
				&objfile->registry_data);

  // A shared per-BFD storage belongs to the BFD and may go with this reference. The next call
  // handles only the storage that this object file owns alone and does nothing when there is none.
  if (objfile->obfd != nullptr)
    kez_bfd_unref (objfile->obfd);
  objfile_private_storage_free (objfile);

  unlink_objfile (objfile);
  objfile->is_symfile_objfile = 0;

  pc_function_cache_clear ();
  symbol_languages->parse_blocks_forget ();
  source_position_forget (objfile);

  objfile_psymbols_free (objfile);
  mem_free (objfile->global_psymbols.list);
  mem_free (objfile->static_psymbols.list);
  psymbol_cache_free (objfile->psymbol_cache);
  objfile_types_release (objfile);
  obstack_free (&objfile->objfile_obstack, 0);

  // The map may still hold pointers to the sections just freed with the obstack. Marking it dirty
  // makes the next lookup rebuild it before reading any entry. This must come before the record is
  // freed, as pspace is read from it.
  section_map_mark_dirty_of (objfile->pspace);

  mem_free (objfile);
}

void
free_all_objfiles (void)
{
  // A shared library entry that still named one of these object files would be left with a
  // dangling pointer, so the library list has to be cleared beforehand.
  kez_assert_as (!solib_any_has_objfile (), __func__, "so->objfile == NULL");

  // Starts from the head each time because freeing one file can also remove its debug files from
  // the list.
  while (current_program_space->objfiles != nullptr)
    free_objfile (current_program_space->objfiles);
  symtab_users_reset (0);
}

// Frees the shared libraries' object files but keeps those the user added by hand. After each
// removal the scan starts over at the head; files already looked at are tested again and kept, and
// every restart follows a removal, so the scan ends.
void
objfile_purge_shared (void)
{
  struct objfile *objfile = current_program_space->objfiles;
  while (objfile != nullptr)
    {
      struct objfile *next = objfile->next;
      if ((objfile->flags & OBJF_SHARED_LIBRARY) != 0
	  && (objfile->flags & OBJF_USER_ADDED) == 0)
	{
	  /* Freeing may also free separate debug files further on.  */
	  free_objfile (objfile);
	  next = current_program_space->objfiles;
	}
      objfile = next;
    }
}

struct objfile *
symfile_objfile_of (struct program_space *pspace)
{
  if (pspace == nullptr)
    return nullptr;
  for (struct objfile *o = pspace->objfiles; o != nullptr; o = o->next)
    if (o->is_symfile_objfile)
      return o;
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Queries.  */

void
objfile_main_name_set (struct objfile *objfile, const char *name,
		       enum language lang)
{
  // The name is copied into the arena only when it differs, because the arena does not give back
  // single strings and repeated calls would let it grow. The language is stored in either case.
  // NAME must not be null.
  struct objfile_per_bfd *pb = objfile->per_bfd;
  if (pb->main_name == nullptr || strcmp (pb->main_name, name) != 0)
    pb->main_name
      = (const char *) obstack_copy0 (&pb->per_bfd_arena, name, strlen (name));
  pb->main_language = lang;
}

// Returns 0 and leaves *ENTRY_P alone when there is no main symbol file or its entry point is
// unknown. The stored address is the unrelocated one, since the storage can be shared, so the
// section's offset is added here: 0x1040 with an offset of 0x400000 gives 0x401040.
int
objfile_entry_point_query (CORE_ADDR *entry_p)
{
  struct objfile *symfile = symfile_objfile_of (current_program_space);
  if (symfile == nullptr || !symfile->per_bfd->entry_point_known)
    return 0;
  *entry_p = symfile->per_bfd->entry_point
	     + objfile_section_offset (symfile,
				       symfile->per_bfd->entry_section_index);
  return 1;
}

CORE_ADDR
entry_point_address_or_error (void)
{
  CORE_ADDR retval;
  if (!objfile_entry_point_query (&retval))
    raise_error ("Entry point address is not known.");
  return retval;
}

// A true result can also mean that partial symbols have not been read yet but a reader for them
// exists. The question is answered without reading them, so the file may turn out to have none.
int
objfile_has_partial_table (struct objfile *objfile)
{
  if (objfile->sf == nullptr)
    return 0;
  if ((objfile->flags & OBJF_PARTIALS_READ) == 0
      && objfile->sf->sym_read_psymbols != nullptr)
    return 1;
  return objfile_index_has_symbols (objfile);
}

int
objfile_has_full_symtabs (struct objfile *objfile)
{
  return objfile->symtabs != nullptr;
}

// Starts with OBJFILE itself and goes on through its separate debug files, so a stripped program
// counts as having symbols when its debug file has some.
int
objfile_has_any_symbols (struct objfile *objfile)
{
  for (struct objfile *o = objfile; o != nullptr;
       o = objfile_separate_debug_iterate (objfile, o))
    if (objfile_has_partial_table (o) || objfile_has_full_symtabs (o))
      return 1;
  return 0;
}

/* Whether PREDICATE holds for any object file of the current program
   space.  */
static int
any_current_objfile (int (*predicate) (struct objfile *objfile))
{
  if (current_program_space == nullptr)
    return 0;
  for (struct objfile *o = current_program_space->objfiles; o != nullptr;
       o = o->next)
    if (predicate (o))
      return 1;
  return 0;
}

int
any_objfile_has_partial_symbols (void)
{
  return any_current_objfile (objfile_has_partial_table);
}

int
any_objfile_has_full_symbols (void)
{
  return any_current_objfile (objfile_has_full_symtabs);
}

static int
objfile_has_minimal_symbols (struct objfile *objfile)
{
  return objfile->per_bfd->minsym_count > 0;
}

int
any_objfile_has_minimal_symbols (void)
{
  return any_current_objfile (objfile_has_minimal_symbols);
}

int
obj_section_contains_address (CORE_ADDR pc, struct objfile *objfile)
{
  struct obj_section *osect;
  ALL_OBJFILE_OSECTIONS (objfile, osect)
  {
    // Overlay sections can share one address range, so an unmapped one does not count as
    // containing the address.
    if (obj_section_is_overlay (osect) && !obj_section_is_mapped (osect))
      continue;
    if (obj_section_addr (osect) <= pc && pc < obj_section_end_address (osect))
      return 1;
  }
  return 0;
}

int
shared_objfile_contains_address (struct program_space *pspace, CORE_ADDR pc)
{
  for (struct objfile *o = pspace->objfiles; o != nullptr; o = o->next)
    if ((o->flags & OBJF_SHARED_LIBRARY) != 0
	&& obj_section_contains_address (pc, o))
      return 1;
  return 0;
}

// Stops at the first callback that returns nonzero and returns 1 then, 0 after a full walk. The
// next link is read after the callback returns, so the callback must not free the object file it
// is given.
int
objfile_iterate_all (struct kezarch *,
		     int (*callback) (struct objfile *objfile, void *data),
		     void *data)
{
  for (struct objfile *o = current_program_space->objfiles; o != nullptr;
       o = o->next)
    if (callback (o, data) != 0)
      return 1;
  return 0;
}

void
default_iterate_over_objfiles_in_search_order (
  struct kezarch *arch, iterate_over_objfiles_in_search_order_cb_ftype *cb,
  void *cb_data, struct objfile *)
{
  if (current_program_space == nullptr)
    return;
  objfile_iterate_all (arch, cb, cb_data);
}

// Uses the architecture's own search order when it has one. The default order is plain list order,
// which ignores CURRENT_OBJFILE; it also serves when ARCH is null.
void
iterate_over_objfiles_in_search_order (
  struct kezarch *arch, iterate_over_objfiles_in_search_order_cb_ftype *cb,
  void *cb_data, struct objfile *current_objfile)
{
  if (arch != nullptr
      && kezarch_iterate_over_objfiles_in_search_order_p (arch))
    kezarch_iterate_over_objfiles_in_search_order (arch, cb, cb_data,
						   current_objfile);
  else
    default_iterate_over_objfiles_in_search_order (arch, cb, cb_data,
						   current_objfile);
}

/* ------------------------------------------------------------------ */
/* The section map.  */

/* Whether SECTION is an overlay section that the map leaves out.  */
static int
insert_section_p (const struct bfd *abfd, const struct bfd_section *section)
{
  // Returns 0 for a section to leave out and 1 for one to keep. While overlays are debugged, a
  // nonzero load address that differs from the run address marks an overlay, which find_pc_section
  // handles by a separate lookup before it consults the map. Files held in memory are exempt from
  // this test.
  bfd_vma lma = bfd_section_lma (section);
  if (overlay_debugging && lma != 0 && lma != bfd_section_vma (section)
      && (bfd_get_file_flags (abfd) & BFD_IN_MEMORY) == 0)
    return 0;
  // The address of a thread-local section is that of its initial image, not of any thread's
  // variables, and it may coincide with that of other sections.
  if ((bfd_section_flags (section) & SEC_THREAD_LOCAL) != 0)
    return 0;
  return 1;
}

/* The ordering of the map; ties between sections at the same address are
   broken by file and table order.  */
static bool
section_less (const struct obj_section *sect1, const struct obj_section *sect2)
{
  CORE_ADDR sect1_addr = obj_section_addr (sect1);
  CORE_ADDR sect2_addr = obj_section_addr (sect2);

  if (sect1_addr != sect2_addr)
    return sect1_addr < sect2_addr;

  const struct objfile *objfile1 = sect1->objfile;
  const struct objfile *objfile2 = sect2->objfile;

  // A file and its first debug file describe the same section, so neither sorts before the other.
  // The stable sort then keeps the order in which they were collected, and
  // filter_debuginfo_sections reduces the pair to one.
  if (objfile1->separate_debug_objfile == objfile2
      || objfile2->separate_debug_objfile == objfile1)
    return false;

  if (objfile1 == objfile2)
    {
      if (sect1 == sect2)
	return false;
      // Both sections are in the same table, so whichever the scan meets first is the smaller one.
      // Empty slots are passed over; finding neither means that a section does not belong to its
      // file.
      for (const struct obj_section *osect = objfile1->sections;
	   osect < objfile1->sections_end; osect++)
	{
	  if (osect->the_bfd_section == nullptr)
	    continue;
	  if (osect == sect1)
	    return true;
	  if (osect == sect2)
	    return false;
	}
      raise_internal_error (__FILE__, __LINE__, "%s: %s", "qsort_cmp",
			    "section not found");
    }
  // Different files are ordered by their place in the program space's list, which gives the same
  // result from one rebuild to the next.
  for (const struct objfile *o = objfile1->pspace->objfiles; o != nullptr;
       o = o->next)
    {
      if (o == objfile1)
	return true;
      if (o == objfile2)
	return false;
    }
  raise_internal_error (__FILE__, __LINE__, "%s: %s", "qsort_cmp",
			"objfile not found");
}

/* Of two sections at one address from a file and its separate debug file,
   the one of the file that has the debug file.  */
static struct obj_section *
preferred_obj_section (struct obj_section *a, struct obj_section *b)
{
  // Callers pass only a pair that has equal addresses and is linked as parent and debug file in
  // both directions. Under those conditions the file that has a debug file must be the parent.
  kez_assert (obj_section_addr (a) == obj_section_addr (b));
  kez_assert ((a->objfile->separate_debug_objfile == b->objfile)
	      || (b->objfile->separate_debug_objfile == a->objfile));
  kez_assert ((a->objfile->separate_debug_objfile_backlink == b->objfile)
	      || (b->objfile->separate_debug_objfile_backlink == a->objfile));

  if (a->objfile->separate_debug_objfile != nullptr)
    return a;
  return b;
}

/* ADDR as text for ARCH (plain hexadecimal without an architecture).  */
static std::string
arch_address_text (struct kezarch *arch, CORE_ADDR addr)
{
  return arch != nullptr ? format_target_address (arch, addr)
			 : hex_text (addr);
}

/* Drop the debug-file duplicates of the sorted MAP; returns the new
   size.  */
static int
filter_debuginfo_sections (struct obj_section **map, int map_size)
{
  int i, j;

  // Compares neighbours only, which works because sorting has brought sections with equal
  // addresses together. The result is packed into the front of the same array: j never passes i,
  // so no entry is overwritten before it is read.
  for (i = 0, j = 0; i < map_size - 1; i++)
    {
      struct obj_section *sect1 = map[i];
      struct obj_section *sect2 = map[i + 1];
      struct objfile *objfile1 = sect1->objfile;
      struct objfile *objfile2 = sect2->objfile;
      CORE_ADDR sect1_addr = obj_section_addr (sect1);
      CORE_ADDR sect2_addr = obj_section_addr (sect2);

      if (sect1_addr == sect2_addr
	  && (objfile1->separate_debug_objfile == objfile2
	      || objfile2->separate_debug_objfile == objfile1))
	{
	  map[j++] = preferred_obj_section (sect1, sect2);
	  // Together with the loop's own step this passes over both entries of the pair, so the
	  // dropped one is not compared again.
	  ++i;
	}
      else
	map[j++] = sect1;
    }

  // The loop stops one short of the end, leaving the last entry when it was not the second half of
  // a pair. It has no neighbour left to compare with and is kept.
  if (i < map_size)
    {
      kez_assert (i == map_size - 1);
      map[j++] = map[i];
    }

  // Each step keeps one entry and uses up at most two, so no less than half remain, such as 3 of
  // 6.
  kez_assert (map_size / 2 <= j);
  return j;
}

/* Drop every section that starts inside the one before it, with a
   complaint; returns the new size.  */
static int
filter_overlapping_sections (struct obj_section **map, int map_size)
{
  int i, j;

  for (i = 0, j = 0; i < map_size - 1;)
    {
      int k;

      // map[i] is the section just kept, and every later one is tested against it and not against
      // its direct neighbour. With [0x100, 0x200), [0x150, 0x180) and [0x1f0, 0x300), the second
      // and third both start inside the first and are dropped, although they do not overlap each
      // other.
      map[j++] = map[i];
      for (k = i + 1; k < map_size; k++)
	{
	  struct obj_section *const sect1 = map[i];
	  struct obj_section *const sect2 = map[k];
	  const CORE_ADDR sect1_addr = obj_section_addr (sect1);
	  const CORE_ADDR sect2_addr = obj_section_addr (sect2);
	  const CORE_ADDR sect1_endaddr = obj_section_end_address (sect1);

	  kez_assert (sect1_addr <= sect2_addr);

	  // Ends are exclusive, so a section that starts exactly where the kept one ends is no
	  // overlap. As the list is sorted, the first section beyond the end finishes the search.
	  if (sect1_endaddr <= sect2_addr)
	    break;
	  else
	    {
	      struct kezarch *arch = objfile_arch_if_any (sect1->objfile);
	      std::string a1 = arch_address_text (arch, sect1_addr);
	      std::string a2 = arch_address_text (arch, sect1_endaddr);
	      std::string b1 = arch_address_text (arch, sect2_addr);
	      std::string b2
		= arch_address_text (arch, obj_section_end_address (sect2));
	      raise_complaint (
		&symfile_complaints,
		"unexpected overlap between:\n"
		" (A) section `%s' from `%s' [%s, %s)\n"
		" (B) section `%s' from `%s' [%s, %s).\n"
		"Will ignore section B",
		bfd_section_name (sect1->the_bfd_section),
		objfile_name (sect1->objfile), a1.c_str (), a2.c_str (),
		bfd_section_name (sect2->the_bfd_section),
		objfile_name (sect2->objfile), b1.c_str (), b2.c_str ());
	    }
	}
      // Goes on from the first section that did not overlap, which skips the dropped ones. If that
      // is the last entry, the loop ends and the code below keeps it.
      i = k;
    }

  if (i < map_size)
    {
      kez_assert (i == map_size - 1);
      map[j++] = map[i];
    }

  return j;
}

static void
update_section_map (struct program_space *pspace, pspace_section_map &info)
{
  // Rebuilding is the caller's decision: find_pc_section calls this only when a flag asks for it
  // and clears both flags afterwards.
  kez_assert (info.section_map_dirty != 0 || info.new_objfiles_available != 0);

  // Only the array is freed. The old entries may point to sections that no longer exist, so they
  // are not looked at.
  mem_free (info.sections);
  info.sections = nullptr;
  info.num_sections = 0;

  std::vector<struct obj_section *> map;
  for (struct objfile *objfile = pspace->objfiles; objfile != nullptr;
       objfile = objfile->next)
    {
      struct obj_section *s;
      ALL_OBJFILE_OSECTIONS (objfile, s)
      if (insert_section_p (objfile->obfd, s->the_bfd_section))
	map.push_back (s);
    }

  // Leaves the map null with a count of 0, which find_pc_section takes as "no section". The flags
  // are still cleared there, so an empty program space is not scanned again on each lookup.
  if (map.empty ())
    return;

  std::stable_sort (map.begin (), map.end (), section_less);
  int alloc_size = (int) map.size ();
  // Debug-file duplicates have to go first; otherwise each pair would reach the next filter as two
  // sections at one address and raise an overlap complaint.
  int map_size = filter_debuginfo_sections (map.data (), alloc_size);
  map_size = filter_overlapping_sections (map.data (), map_size);

  info.sections = (struct obj_section **) mem_alloc_checked (
    map_size * sizeof (struct obj_section *));
  std::copy (map.begin (), map.begin () + map_size, info.sections);
  info.num_sections = map_size;
}

// Maps PC to its section, or null. A mapped overlay section takes precedence over the map. The map
// is brought up to date on the way, so even a plain query can replace the array.
struct obj_section *
find_pc_section (CORE_ADDR pc)
{
  struct obj_section *s = overlay_mapped_section_for_pc (pc);
  if (s != nullptr)
    return s;

  if (current_program_space == nullptr)
    return nullptr;
  pspace_section_map &info = section_map_of (current_program_space);
  if (info.section_map_dirty
      || (info.new_objfiles_available && !info.updates_inhibited))
    {
      update_section_map (current_program_space, info);
      info.new_objfiles_available = 0;
      info.section_map_dirty = 0;
    }

  if (info.sections == nullptr)
    {
      kez_assert (info.num_sections == 0);
      return nullptr;
    }

  struct obj_section **begin = info.sections;
  struct obj_section **end = info.sections + info.num_sections;
  /* The first section that starts beyond PC; the one before it is the
     candidate.  */
  struct obj_section **after = std::upper_bound (
    begin, end, pc, [] (CORE_ADDR addr, const struct obj_section *sect) {
      return addr < obj_section_addr (sect);
    });
  // Every section starts beyond PC, or the map holds none, so there is no entry before this one to
  // look at.
  if (after == begin)
    return nullptr;
  struct obj_section *candidate = *(after - 1);
  // Since the map has no overlaps, only this one section can contain PC. With [0x1000, 0x1800) and
  // [0x2000, 0x2400), 0x17ff has the second as the next section and lies in the first; 0x1900 has
  // the same candidate but is past its end, in the gap, and gives null.
  if (pc < obj_section_end_address (candidate))
    return candidate;
  return nullptr;
}

int
pc_in_named_section (CORE_ADDR pc, const char *name)
{
  struct obj_section *s = find_pc_section (pc);
  return (s != nullptr && s->the_bfd_section->name != nullptr
	  && strcmp (s->the_bfd_section->name, name) == 0);
}

int
pc_in_section_named (CORE_ADDR pc, const char *name)
{
  return pc_in_named_section (pc, name);
}

/* ------------------------------------------------------------------ */
/* Obstack helper.  */

char *
obstack_concat (struct obstack *obstackp, ...)
{
  // Joins the strings into one new object on the obstack. The list must end with a null pointer,
  // which is the only sign of its end; "a", "/", "b" and null give "a/b", and null alone gives an
  // empty string. No other object may be growing on the obstack during the call, or the text would
  // be appended to it.
  va_list ap;
  va_start (ap, obstackp);
  for (;;)
    {
      const char *s = va_arg (ap, const char *);
      if (s == nullptr)
	break;
      obstack_grow (obstackp, s, strlen (s));
    }
  va_end (ap);
  obstack_1grow (obstackp, 0);
  return (char *) obstack_finish (obstackp);
}

/* ------------------------------------------------------------------ */
/* Relocation.  */

/* Move the call-site records of TABLE (keyed by their return address)
   and their fixed call targets by DELTA, and key them anew.  */
static void
call_sites_relocate (htab_t table, LONGEST delta)
{
  // The hash depends on the return address, so changing a record inside the table would leave it
  // in a slot where lookups no longer find it. All records are therefore collected first, then the
  // table is emptied and refilled.
  std::vector<void *> sites;
  htab_traverse_noresize (
    table,
    [] (void **slot, void *data) -> int {
      ((std::vector<void *> *) data)->push_back (*slot);
      // A zero result would stop the traversal early and lose the remaining records when the table
      // is emptied.
      return 1;
    },
    &sites);
  // From here on the records are held only by the vector. This relies on the table not freeing its
  // elements when it is emptied.
  htab_empty (table);
  for (void *site : sites)
    {
      struct call_site *cs = (struct call_site *) site;
      cs->pc += delta;
      // Only this kind of target stores a numeric address that moves with the code; other kinds
      // stay as they are.
      if (cs->target_kind == CALL_SITE_TARGET_PHYSADDR)
	cs->target.physaddr += delta;
      *htab_find_slot (table, site, INSERT) = site;
    }
}

/* Relocate OBJFILE alone to NEW_OFFSETS; returns whether anything
   changed.  */
static int
objfile_relocate_one (struct objfile *objfile, const LONGEST *new_offsets)
{
  // NEW_OFFSETS holds one entry for each of the file's num_sections sections. The differences are
  // taken before anything is moved, since addresses already in memory include the old offsets and
  // need only the change: from 0x1000 to 0x5000 they move by 0x4000.
  std::vector<LONGEST> delta (objfile->num_sections);
  int something_changed = 0;
  for (int i = 0; i < objfile->num_sections; ++i)
    {
      delta[i] = new_offsets[i] - objfile->section_offsets[i];
      if (delta[i] != 0)
	something_changed = 1;
    }
  // Leaving early keeps the section map and the caller's breakpoints untouched when the file
  // already is where it should be.
  if (!something_changed)
    return 0;

  // As in objfile_section_offset, -1 is an error and an index beyond the table means no movement.
  auto delta_at = [&] (int idx) -> LONGEST {
    if (idx == -1)
      raise_internal_error (__FILE__, __LINE__,
			    "Section index is uninitialized");
    return idx < (int) delta.size () ? delta[idx] : 0;
  };

  for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
    {
      if (s->linetable != nullptr)
	for (int i = 0; i < s->linetable->nitems; ++i)
	  s->linetable->item[i].pc += delta_at (s->block_line_section);

      // Every symtab has its line table moved, but the blocks are moved through the primary symtab
      // alone. Symtabs sharing one blockvector would otherwise shift it once each.
      if (!s->primary || s->blockvector == nullptr)
	continue;

      struct blockvector *bv = (struct blockvector *) s->blockvector;
      LONGEST text_delta = delta_at (s->block_line_section);
      if (bv->map != nullptr)
	addrmap_relocate (bv->map, text_delta);
      for (int i = 0; i < bv->nblocks; ++i)
	{
	  struct block *b = bv->block[i];
	  b->startaddr += text_delta;
	  b->endaddr += text_delta;
	  // A block made of several pieces keeps their bounds separately from its overall start and
	  // end, so these have to move as well.
	  for (int r = 0; r < b->nranges; r++)
	    {
	      b->ranges[r].start += text_delta;
	      b->ranges[r].end += text_delta;
	    }
	  block_symbols_relocate (objfile, b, delta.data ());
	}
      if (s->call_site_htab != nullptr && text_delta != 0)
	call_sites_relocate ((htab_t) s->call_site_htab, text_delta);
    }

  symbol_chain_relocate (objfile, objfile->blockless_symbols, delta.data ());

  if (objfile->psymtab_address_map != nullptr)
    {
      // The address map covers code, so it moves with the text section, whose index must be known
      // by now.
      if (objfile->sect_index_text == -1)
	raise_internal_error (__FILE__, __LINE__,
			      "sect_index_text not initialized");
      addrmap_relocate (objfile->psymtab_address_map,
			delta[objfile->sect_index_text]);
    }

  if (objfile->sf != nullptr)
    objfile_index_relocate (objfile, new_offsets, delta.data ());

  // The new offsets are stored only after the differences have been applied, and before the loop
  // below, because obj_section_addr reads them to work out each section's new address.
  for (int i = 0; i < objfile->num_sections; ++i)
    objfile->section_offsets[i] = new_offsets[i];

  // The map is sorted by address, so after a move its order may be wrong even though its pointers
  // are still good. A full rebuild is requested, which inhibited updates do not hold back.
  section_map_mark_dirty_of (objfile->pspace);

  struct obj_section *s;
  ALL_OBJFILE_OSECTIONS (objfile, s)
  {
    // An entry's position in the table is its section index, which exec_section_address_set uses
    // together with the file name to find the matching target section.
    int idx = (int) (s - objfile->sections);
    exec_section_address_set (bfd_get_filename (objfile->obfd), idx,
			      obj_section_addr (s));
  }

  return 1;
}

// Moves OBJFILE to NEW_OFFSETS and then its debug files along with it. A debug file can number its
// sections differently, so it cannot take the same array; its offsets are derived from the
// parent's new section addresses.
void
objfile_relocate (struct objfile *objfile, const LONGEST *new_offsets)
{
  int changed = objfile_relocate_one (objfile, new_offsets);

  for (struct objfile *debug_objfile = objfile->separate_debug_objfile;
       debug_objfile != nullptr;
       debug_objfile = objfile_separate_debug_iterate (objfile, debug_objfile))
    {
      struct section_addr_info *objfile_addrs
	= section_addr_info_from_objfile (objfile);
      struct cleanup *cleanup
	= cleanup_push_free_section_addrs (objfile_addrs);

      /* The parent's offsets were already updated above.  */
      addr_info_make_relative (objfile_addrs, debug_objfile->obfd);

      kez_assert (debug_objfile->num_sections
		  == kez_bfd_count_sections (debug_objfile->obfd));
      std::vector<LONGEST> new_debug_offsets (debug_objfile->num_sections);
      section_offsets_from_relative_addrs (
	new_debug_offsets.data (), debug_objfile->num_sections, objfile_addrs);

      changed
	|= objfile_relocate_one (debug_objfile, new_debug_offsets.data ());
      cleanup_run_to (cleanup);
    }

  // Done once after all files have moved, so breakpoints are not placed from a state in which the
  // program and its debug file disagree.
  if (changed)
    reset_all_breakpoints ();
}

// Moves all sections of OBJFILE and its debug files by the same amount. Unlike objfile_relocate it
// adds SHIFT to each file's own offsets, so no section matching is needed; a SHIFT of 0 changes
// nothing and leaves the breakpoints alone.
void
objfile_shift (struct objfile *objfile, CORE_ADDR shift)
{
  int changed = 0;
  for (struct objfile *o = objfile; o != nullptr;
       o = objfile_separate_debug_iterate (objfile, o))
    {
      std::vector<LONGEST> new_offsets (o->num_sections);
      for (int i = 0; i < o->num_sections; ++i)
	new_offsets[i] = o->section_offsets[i] + shift;
      changed |= objfile_relocate_one (o, new_offsets.data ());
    }
  if (changed)
    reset_all_breakpoints ();
}

/* ------------------------------------------------------------------ */

/* Drop the target sections of a freed object file.  */
static void
objfile_free_observer (struct objfile *objfile)
{
  // Runs from the notification at the start of free_objfile, while OBJFILE is still a valid
  // pointer to match against the owner of each target section.
  target_stack_ops->remove_target_sections (objfile);
}

void
_initialize_objfiles (void)
{
  per_bfd_key ();
  // The slot key is registered once, even if this function runs again. Program spaces whose slots
  // were made before this point go on using the map in section_maps.
  if (section_map_key == nullptr)
    section_map_key = pspace_slot_register (nullptr, section_map_free);
  observer_attach_free_objfile (objfile_free_observer);
}
