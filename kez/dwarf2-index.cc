/* The index section of the DWARF reader: reading a prebuilt index of
   the units (an address map and a hash table of names, used instead of
   partial symbol tables) and the lazy symbol operations over it, and
   writing one ("save kez-index").  */

#include "defs.h"
#include "dwarf2read.h"
#include "dwarf2read-internal.h"

#include "addrmap.h"
#include "buildsym.h"
#include "complaints.h"
#include "dwarf2.h"
#include "quit.h"
#include "progspace.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "psymtab.h"
#include "symbol.h"
#include "symfile.h"
#include "ui-file.h"
#include "cli/cli-args.h"
#include "kezarch.h"

#include <libiberty.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Turns a prebuilt index of names and addresses into unit objects whose symbols are expanded on
// demand, and builds such an index from partial symbols. dwarf2_index_read has to succeed first:
// it fills the unit lists in the global dwarf2_per_objfile, the private index table and the
// objfile's address map. A query then goes from a name through a hash slot to a CU vector, or from
// a pc through the address map, to a unit, which dw2_instantiate_symtab expands once. The writer
// goes the other way, from partial symtabs to bytes, and refuses to run when an index is in use.
// Reader and writer must agree on the hash, the probe order and the numbering of units.
#define obstack_chunk_alloc xmalloc
// obstack_init expands to these two names, so the temporary obstack in dwarf2_index_read gets its
// chunks from xmalloc and gives them back with free.
#define obstack_chunk_free free

// Assembles the value byte by byte, so neither the host's byte order nor the alignment of P
// matters. The casts come before the shifts because a plain int could not hold a top byte of 0x80
// or more shifted by 24.
static ULONGEST
index_le32 (const kez_byte *p)
{
  return (ULONGEST) p[0] | (ULONGEST) p[1] << 8 | (ULONGEST) p[2] << 16
	 | (ULONGEST) p[3] << 24;
}

// The low word comes first, as index_put64 writes it. The high half can be shifted by 32 because
// index_le32 returns a ULONGEST and not a 32-bit type.
static ULONGEST
index_le64 (const kez_byte *p)
{
  return index_le32 (p) | index_le32 (p + 4) << 32;
}

/* The hash of NAME in an index of VERSION: from version 5 on, names are
   hashed lower-cased.  */
static uint32_t
index_name_hash (int version, const char *name)
{
  uint32_t r = 0;
  for (const unsigned char *p = (const unsigned char *) name; *p != 0; p++)
    {
      unsigned char c = *p;
      if (version >= 5)
	c = (unsigned char) tolower (c);
      // The arithmetic is unsigned and wraps modulo 2^32, which is part of the format. For "a" it
      // gives 0 * 67 + 97 - 113 = -16, stored as 0xfffffff0; from version 5 on "A" gives the same
      // value.
      r = r * 67 + c - 113;
    }
  return r;
}

/* Check the index in SECTION and fill MAP and the unit lists; false when
   the index is refused.  */
static bool
read_index_header (struct objfile *objfile, const char *filename,
		   int deprecated_ok, struct dwarf2_section_info *section,
		   struct index_map *map, const kez_byte **cu_list,
		   ULONGEST *cu_list_elements, const kez_byte **types_list,
		   ULONGEST *types_list_elements)
{
  // Being static, these flags limit each warning to one per session, whichever file caused it;
  // later refusals are silent.
  static bool warned_obsolete;
  static bool warned_deprecated;
  dwarf2_read_section (objfile, section);
  // The header is six 4-byte words, the version and five area offsets, so 24 bytes must exist
  // before anything is decoded.
  if (section->buffer == nullptr || section->size < 24)
    return false;
  const kez_byte *addr = section->buffer;
  int version = (int) index_le32 (addr);
  if (version < 4)
    {
      if (!warned_obsolete)
	{
	  emit_warning ("Skipping obsolete .kez_index section in %s.",
			filename);
	  warned_obsolete = true;
	}
      return false;
    }
  if ((version == 4 || version == 5) && !deprecated_ok)
    {
      if (!warned_deprecated)
	{
	  emit_warning ("Skipping deprecated .kez_index section in %s.\n"
			"Do \"set use-deprecated-index-sections on\" before "
			"the file is read\nto use the section anyway.",
			filename);
	  warned_deprecated = true;
	}
      return false;
    }
  if (version > 8)
    return false;

  /* The areas must follow each other inside the section.  */
  ULONGEST offsets[6];
  for (int i = 1; i < 6; i++)
    offsets[i] = index_le32 (addr + 4 * i);
  // Slot 0 held nothing yet; setting it to the header size makes the loop below also reject a
  // first area that would overlap the header. Since the offsets may not decrease nor pass the
  // section's end, the subtractions further down cannot go negative.
  offsets[0] = 24;
  for (int i = 1; i < 6; i++)
    if (offsets[i] < offsets[i - 1] || offsets[i] > section->size)
      return false;

  // Nothing is stored through the output pointers until the checks have passed. The element counts
  // are in 8-byte words and not in units: a compilation unit takes two words and a type unit
  // three. The pointers lead into the section's buffer, so that buffer has to stay alive as long
  // as MAP is used.
  map->version = version;
  map->total_size = section->size;
  *cu_list = addr + offsets[1];
  *cu_list_elements = (offsets[2] - offsets[1]) / 8;
  *types_list = addr + offsets[2];
  *types_list_elements = (offsets[3] - offsets[2]) / 8;
  map->address_table = addr + offsets[3];
  map->address_table_size = offsets[4] - offsets[3];
  map->symbol_table = addr + offsets[4];
  map->symbol_table_slots = (offsets[5] - offsets[4]) / 8;
  map->constant_pool = addr + offsets[5];
  map->constant_pool_size = section->size - offsets[5];
  return true;
}

// The object is owned by quick_storage in the reader's private data; callers keep a plain pointer
// and must not delete it. The pointer is taken before the move, which empties the unique_ptr.
struct dwarf2_per_cu_quick_data *
new_quick_data (void)
{
  std::unique_ptr<struct dwarf2_per_cu_quick_data> quick (
    new dwarf2_per_cu_quick_data ());
  struct dwarf2_per_cu_quick_data *result = quick.get ();
  reader_private ()->quick_storage.push_back (std::move (quick));
  return result;
}

/* One unit per (offset, length) pair of LIST.  */
static void
make_units_from_index_list (struct objfile *objfile, const kez_byte *list,
			    ULONGEST n_elements,
			    struct dwarf2_section_info *section, int is_dwz)
{
  struct dwarf2_reader_private *priv = reader_private ();
  for (ULONGEST i = 0; i + 1 < n_elements; i += 2)
    {
      std::unique_ptr<struct dwarf2_per_cu_data> per_cu (
	new dwarf2_per_cu_data ());
      per_cu->offset = index_le64 (list + i * 8);
      per_cu->length = index_le64 (list + i * 8 + 8);
      per_cu->section = section;
      per_cu->objfile = objfile;
      per_cu->is_dwz = is_dwz;
      per_cu->quick = new_quick_data ();
      // The plain pointer has to be taken before the next line moves ownership into cu_storage.
      dwarf2_per_objfile->all_comp_units.push_back (per_cu.get ());
      priv->cu_storage.push_back (std::move (per_cu));
    }
}

// One number range covers both lists, compilation units first. With 3 of them, index 2 is the last
// compilation unit and index 4 is all_type_units[1]. There is no range check, so INDEX must be
// below index_unit_count.
static struct dwarf2_per_cu_data *
index_unit (ULONGEST index)
{
  ULONGEST n_comp_units = dwarf2_per_objfile->all_comp_units.size ();
  if (index < n_comp_units)
    return dwarf2_per_objfile->all_comp_units[index];
  return &dwarf2_per_objfile->all_type_units[index - n_comp_units]->per_cu;
}

static ULONGEST
index_unit_count (void)
{
  return dwarf2_per_objfile->all_comp_units.size ()
	 + dwarf2_per_objfile->all_type_units.size ();
}

// Returns 1 when the quick functions can work from an index, and 0 when the index is absent or
// refused. The refusals all come before the unit lists are touched, so a result of 0 leaves them
// as they were.
int
dwarf2_index_read (struct objfile *objfile)
{
  dw2_setup (objfile);
  struct dwarf2_reader_private *priv = reader_private ();

  if ((objfile->flags & OBJF_EXPAND_NOW) != 0)
    {
      /* Everything is read at once: a faked index lists every unit.  */
      dwarf2_per_objfile->using_index = 1;
      // On this path index_table is not set, and the operations that search by name return early
      // when it is null. Each unit still needs its quick data, since dw2_instantiate_symtab reads
      // it without a check.
      build_comp_unit_list ();
      create_debug_types_hash_table (dwarf2_per_objfile->type_sections,
				     nullptr);
      for (struct dwarf2_per_cu_data *per_cu :
	   dwarf2_per_objfile->all_comp_units)
	per_cu->quick = new_quick_data ();
      for (struct signatured_type *sig : dwarf2_per_objfile->all_type_units)
	sig->per_cu.quick = new_quick_data ();
      return 1;
    }

  struct dwarf2_section_info *section = &dwarf2_per_objfile->index_section;
  if (section->s.section == nullptr || section->size == 0)
    return 0;
  std::unique_ptr<struct index_map> map (new index_map ());
  const kez_byte *cu_list, *types_list;
  ULONGEST cu_list_elements, types_list_elements;
  if (!read_index_header (objfile, objfile_name (objfile),
			  use_deprecated_index_sections, section, map.get (),
			  &cu_list, &cu_list_elements, &types_list,
			  &types_list_elements))
    return 0;
  // find_index_slot computes its mask as the number of slots minus one, so a table without slots
  // must not get that far.
  if (map->symbol_table_slots == 0)
    return 0;

  /* The alternate file's index contributes its units.  */
  const kez_byte *dwz_list = nullptr;
  ULONGEST dwz_list_elements = 0;
  struct altlink_file *dwz = open_altlink_file ();
  if (dwz != nullptr)
    {
      // This map is dropped at the end of the block. Just the unit list is kept, and it points
      // into the alternate file's section buffer, not into the map. The 1 passed below accepts
      // versions 4 and 5 whatever the user's setting.
      struct index_map dwz_map;
      const kez_byte *dwz_types;
      ULONGEST dwz_types_elements;
      if (dwz->index_section.s.section == nullptr
	  || !read_index_header (objfile, bfd_get_filename (dwz->the_bfd), 1,
				 &dwz->index_section, &dwz_map, &dwz_list,
				 &dwz_list_elements, &dwz_types,
				 &dwz_types_elements))
	{
	  emit_warning ("could not read '.kez_index' section from %s; "
			"skipping",
			bfd_get_filename (dwz->the_bfd));
	  return 0;
	}
    }

  // A type unit's row holds an offset but no section number, so the offset has a meaning only when
  // there is exactly one type section.
  if (types_list_elements != 0
      && dwarf2_per_objfile->type_sections.size () != 1)
    return 0;

  /* Units outside their sections make the index unusable.  */
  auto units_fit = [&] (const kez_byte *list, ULONGEST n_elements,
			int per_unit, struct dwarf2_section_info *section) {
    dwarf2_read_section (objfile, section);
    for (ULONGEST i = 0; i + per_unit - 1 < n_elements; i += per_unit)
      {
	ULONGEST offset = index_le64 (list + i * 8);
	// Type rows carry no length, so 1 stands in and only the start is tested. The length is
	// compared with what is left after OFFSET, because a sum could wrap: with a size of 100,
	// offset 90 and length 20, 20 > 10 refuses the index.
	ULONGEST length = per_unit == 2 ? index_le64 (list + i * 8 + 8) : 1;
	if (offset >= section->size || length > section->size - offset)
	  return false;
      }
    return true;
  };
  if (!units_fit (cu_list, cu_list_elements, 2, &dwarf2_per_objfile->info)
      || (dwz != nullptr
	  && !units_fit (dwz_list, dwz_list_elements, 2, &dwz->info))
      || (types_list_elements != 0
	  && !units_fit (types_list, types_list_elements, 3,
			 &dwarf2_per_objfile->type_sections[0])))
    return 0;

  // From here on nothing refuses the index, so the old list can be dropped. The order of filling
  // sets the unit numbers: this file's units, then the alternate file's, then the type units.
  dwarf2_per_objfile->all_comp_units.clear ();
  make_units_from_index_list (objfile, cu_list, cu_list_elements,
			      &dwarf2_per_objfile->info, 0);
  if (dwz != nullptr)
    make_units_from_index_list (objfile, dwz_list, dwz_list_elements,
				&dwz->info, 1);

  for (ULONGEST i = 0; i + 2 < types_list_elements; i += 3)
    {
      std::unique_ptr<struct signatured_type> sig (new signatured_type ());
      sig->per_cu.offset = index_le64 (types_list + i * 8);
      sig->type_offset_in_tu = index_le64 (types_list + i * 8 + 8);
      sig->signature = index_le64 (types_list + i * 8 + 16);
      // The row gives the type's offset from the start of its unit; a unit at 0x200 with a type at
      // 0x1d puts the type at 0x21d of the section.
      sig->type_offset_in_section
	= sig->per_cu.offset + sig->type_offset_in_tu;
      sig->per_cu.section = &dwarf2_per_objfile->type_sections[0];
      sig->per_cu.objfile = objfile;
      sig->per_cu.is_debug_types = 1;
      sig->per_cu.quick = new_quick_data ();
      // When two rows have the same signature, the later one takes over the lookup by signature,
      // but both stay in all_type_units so that the numbering holds.
      dwarf2_per_objfile->signatured_types[sig->signature] = sig.get ();
      dwarf2_per_objfile->all_type_units.push_back (sig.get ());
      priv->tu_storage.push_back (std::move (sig));
    }

  /* The address map.  */
  kez_assert_as (objfile->sect_index_text >= 0, __func__,
		 "sect_index_text not initialized");
  CORE_ADDR baseaddr = text_offset (objfile);
  ULONGEST n_comp_units = dwarf2_per_objfile->all_comp_units.size ();
  struct obstack temp;
  obstack_init (&temp);
  // The ranges are collected on a temporary obstack and then copied to a fixed map on the
  // objfile's own obstack. The copy must be made before the temporary one is freed.
  struct addrmap *mutable_map = addrmap_new_mutable (&temp);
  // A row is 20 bytes: low address, high address and a 4-byte unit number. A bad row is reported
  // and dropped while the others are still used. Numbers of type units are turned down too, as
  // only compilation units may own addresses here.
  for (ULONGEST off = 0; off + 20 <= map->address_table_size; off += 20)
    {
      const kez_byte *entry = map->address_table + off;
      ULONGEST lo = index_le64 (entry);
      ULONGEST hi = index_le64 (entry + 8);
      ULONGEST cu_index = index_le32 (entry + 16);
      if (lo > hi)
	{
	  raise_complaint (&symfile_complaints,
			   ".kez_index address table has invalid range (%s - "
			   "%s)",
			   hex_text (lo), hex_text (hi));
	  continue;
	}
      if (cu_index >= n_comp_units)
	{
	  raise_complaint (&symfile_complaints,
			   ".kez_index address table has invalid CU number "
			   "%u",
			   (unsigned) cu_index);
	  continue;
	}
      // An empty range must be skipped, as its inclusive end would lie below its start.
      if (lo == hi)
	continue;
      // HI is exclusive in the row but addrmap_map_range takes an inclusive end. With lo 0x1000,
      // hi 0x1010 and a base of 0x400000, the unit is mapped over 0x401000 to 0x40100f.
      addrmap_map_range (mutable_map, lo + baseaddr, hi + baseaddr - 1,
			 dwarf2_per_objfile->all_comp_units[cu_index]);
    }
  objfile->psymtab_address_map
    = addrmap_create_fixed (mutable_map, &objfile->objfile_obstack);
  obstack_free (&temp, nullptr);

  // MAP gives up ownership here, so its tables may not be read through the local pointer after
  // this line.
  priv->index_table = std::move (map);
  dwarf2_per_objfile->using_index = 1;
  return 1;
}

/* Expand PER_CU (and what it imports) unless it was; its symtab.  */
static struct symtab *
dw2_instantiate_symtab (struct dwarf2_per_cu_data *per_cu)
{
  kez_assert_as (dwarf2_per_objfile->using_index, __func__,
		 "dwarf2_per_objfile->using_index");
  struct dwarf2_per_cu_quick_data *quick = per_cu->quick;
  // A unit that failed once returns its null symtab here without another error, so callers have to
  // be ready for null.
  if (quick->readin || per_cu->expand_failed)
    return quick->symtab;
  // Set before the work starts: units can refer to or import one another in a cycle, and a nested
  // call for this unit then returns at the test above instead of recursing without end.
  quick->readin = 1;
  dwarf2_per_objfile->reading_partial_symbols = 0;
  std::string error;
  // The error is caught so that the flags and the caches can be put right before it is raised
  // again. The message is held in a local string, which is still valid after the cached units are
  // freed.
  bool ok = dwarf2_try (
    [&] () {
      if (per_cu->is_debug_types)
	{
	  quick->symtab = process_full_type_unit (per_cu);
	  return;
	}
      load_full_comp_unit (per_cu, language_minimal);
      if (dwarf2_read_debug >= 1)
	stream_printf (stdlog_stream,
		       "Expanding symtab of CU at offset 0x%x\n",
		       (unsigned int) per_cu->offset);
      quick->symtab = process_full_comp_unit (per_cu);
    },
    &error);
  if (!ok)
    {
      /* Not read, and not tried again.  */
      quick->readin = 0;
      quick->symtab = nullptr;
      per_cu->expand_failed = 1;
      free_all_cached_comp_units ();
      buildsym_free_pending ();
      raise_error ("%s", error.c_str ());
    }
  /* Units that references pulled in and units imported expand too.  */
  std::vector<struct dwarf2_per_cu_data *> more;
  if (per_cu->cu != nullptr)
    more = per_cu->cu->dependencies;
  std::vector<struct symtab *> included;
  for (struct dwarf2_per_cu_data *imported : per_cu->imported_symtabs)
    if (imported->quick != nullptr)
      {
	struct symtab *s = dw2_instantiate_symtab (imported);
	if (s != nullptr && s != quick->symtab)
	  included.push_back (s);
      }
  // The list is built once and ends with a null pointer, which recursively_find_pc_sect_symtab
  // uses to find its end. It is allocated with the objfile, as the symtab refers to it from then
  // on. An included symtab keeps the first includer as its user.
  if (quick->symtab != nullptr && !included.empty ()
      && quick->symtab->includes == nullptr)
    {
      struct objfile *objfile = per_cu->objfile;
      struct symtab **includes = XOBNEWVEC (
	&objfile->objfile_obstack, struct symtab *, included.size () + 1);
      for (size_t i = 0; i < included.size (); i++)
	{
	  includes[i] = included[i];
	  if (included[i]->user == nullptr)
	    included[i]->user = quick->symtab;
	}
      includes[included.size ()] = nullptr;
      quick->symtab->includes = includes;
    }
  // Dependencies are expanded for their own sake and do not join the includes list, which is made
  // from imports alone.
  for (struct dwarf2_per_cu_data *dep : more)
    if (dep->quick != nullptr)
      dw2_instantiate_symtab (dep);
  // Ageing comes last, after the nested expansions that may still need cached units.
  age_cached_comp_units (nullptr);
  return quick->symtab;
}

/* The full names of the files of PER_CU's line program, read on first
   need; none when it has none.  */
static struct unit_file_names *
dw2_get_file_names (struct dwarf2_per_cu_data *per_cu)
{
  kez_assert_as (!per_cu->is_debug_types, __func__,
		 "! this_cu->is_debug_types");
  struct dwarf2_per_cu_quick_data *quick = per_cu->quick;
  // Both outcomes are remembered: a file list is returned as it is, and no_file_data stops another
  // load of a unit that gave none.
  if (quick->file_names != nullptr)
    return quick->file_names;
  if (quick->no_file_data)
    return nullptr;
  // Assume failure before trying, so that an error or an early return from the lambda leaves the
  // unit marked as having no files. The flag is cleared at the end when a list was found.
  quick->no_file_data = 1;

  // A unit that was in the cache beforehand may be in use by a caller; only one loaded just for
  // this is released below.
  bool was_loaded = per_cu->cu != nullptr;
  struct unit_file_names *result = nullptr;
  std::string error;
  dwarf2_try (
    [&] () {
      struct dwarf2_cu *cu = load_full_comp_unit (per_cu, language_minimal);
      struct die_info *die = cu->dies;
      if (die == nullptr || die->tag == DW_TAG_partial_unit)
	return;
      struct attribute *stmt = dwarf2_attr_no_follow (die, DW_AT_stmt_list);
      if (stmt == nullptr)
	return;
      // Units that share a line program share one unit_file_names object. Callers depend on that:
      // they compare the pointers to avoid testing or reporting the same list twice.
      std::pair<const void *, ULONGEST> key (cu->dwo_file, stmt->u.unsnd);
      auto &table = reader_private ()->file_names_table;
      auto found = table.find (key);
      if (found != table.end ())
	{
	  result = found->second.get ();
	  return;
	}
      std::unique_ptr<struct line_header> lh (
	dwarf_decode_line_header (stmt->u.unsnd, cu));
      if (lh == nullptr)
	return;
      const char *comp_dir = unit_comp_dir (die, cu);
      std::unique_ptr<struct unit_file_names> names (new unit_file_names ());
      for (const struct line_file_entry &fe : lh->file_names)
	{
	  // The directory is put in front first and the compilation directory second, each only while
	  // the name is still relative. "a.c" with directory "src" and compilation directory "/b"
	  // becomes "src/a.c" and then "/b/src/a.c"; with directory "/inc" it stops at "/inc/a.c".
	  std::string name = fe.name;
	  const char *dir = line_file_dir (lh.get (), &fe);
	  if (dir != nullptr && !dwarf_is_absolute (name.c_str ()))
	    name = std::string (dir) + "/" + name;
	  if (!dwarf_is_absolute (name.c_str ()) && comp_dir != nullptr)
	    name = std::string (comp_dir) + "/" + name;
	  names->file_names.push_back (name);
	}
      // This array runs parallel to file_names. Null means not resolved yet, and
      // file_resolved_name fills an element when it is first asked for.
      names->resolved_names.assign (names->file_names.size (), nullptr);
      result = names.get ();
      table[key] = std::move (names);
    },
    &error);
  if (!was_loaded)
    free_cached_unit (per_cu);
  if (result != nullptr)
    {
      quick->file_names = result;
      quick->no_file_data = 0;
    }
  return result;
}

// Resolving a path can touch the file system, so the result is cached. The string belongs to NAMES
// and goes away when dw2_forget_cached_source_info runs; callers must not free or keep it.
static const char *
file_resolved_name (struct unit_file_names *names, size_t index)
{
  if (names->resolved_names[index] == nullptr)
    names->resolved_names[index]
      = path_full_copy (names->file_names[index].c_str ());
  return names->resolved_names[index];
}

/* The slot of NAME in the index's hash table: its CU vector in *VEC,
   false when NAME is not there.  */
static bool
find_index_slot (const struct index_map *map, const char *name,
		 const kez_byte **vec)
{
  // Declared at function level because NAME may point into it until the end. In the three
  // languages below, "foo(int)" is looked up as "foo", so overloads share a slot and the caller
  // has to tell them apart.
  std::string without_params;
  if ((current_language_code () == language_cplus
       || current_language_code () == language_java
       || current_language_code () == language_fortran)
      && strchr (name, '(') != nullptr)
    {
      without_params.assign (name, strchr (name, '(') - name);
      name = without_params.c_str ();
    }
  bool ignore_case = case_sensitivity == case_sensitive_off;
  int version = map->version;
  if (version == 4 && ignore_case)
    version = 5;
  uint32_t hash = index_name_hash (version, name);
  ULONGEST mask = map->symbol_table_slots - 1;
  /* A table whose size is not a power of two is probed over its first
     power of two slots.  */
  while ((map->symbol_table_slots & (mask + 1)) == 0 && mask != 0)
    mask >>= 1;
  ULONGEST slot = hash & mask;
  // The step is made odd so that, in a table with a power of two of slots, the probe reaches each
  // slot before it repeats. With 8 slots and hash 13, the slot is 5 and the step is (221 & 7) | 1
  // = 5, giving 5, 2, 7, 4 and so on. This must match find_slot in the writer.
  ULONGEST step = ((hash * 17) & mask) | 1;
  // The number of tries is bounded, so a table with no empty slot still ends the search.
  for (ULONGEST tries = 0; tries <= mask; tries++)
    {
      const kez_byte *pair = map->symbol_table + slot * 8;
      ULONGEST name_off = index_le32 (pair);
      ULONGEST vec_off = index_le32 (pair + 4);
      // A pair of zeros marks an empty slot and ends the probe: a name stored with this hash would
      // have been placed here or earlier.
      if (name_off == 0 && vec_off == 0)
	return false;
      // The name must start in the pool and have its null byte there, and the vector's count word
      // must fit. A slot that fails is treated like a different name, and the probe moves on.
      if (name_off < map->constant_pool_size
	  && vec_off + 4 <= map->constant_pool_size
	  && memchr (map->constant_pool + name_off, 0,
		     map->constant_pool_size - name_off)
	       != nullptr)
	{
	  const char *str = (const char *) map->constant_pool + name_off;
	  if ((ignore_case ? strcasecmp (str, name) : strcmp (str, name)) == 0)
	    {
	      *vec = map->constant_pool + vec_off;
	      return true;
	    }
	}
      slot = (slot + step) & mask;
    }
  return false;
}

/* The number of entries of the CU vector VEC, cut to what the constant
   pool holds.  */
static ULONGEST
cu_vector_length (const struct index_map *map, const kez_byte *vec)
{
  ULONGEST n = index_le32 (vec);
  // VEC must have its 4-byte count inside the pool, as both callers' slot checks ensure, or this
  // subtraction would wrap. If 16 bytes are left from VEC on and the count says 10, there is room
  // for (16 - 4) / 4 = 3 entries, and 3 is returned.
  ULONGEST room = (map->constant_pool + map->constant_pool_size - vec - 4) / 4;
  return std::min (n, room);
}

// These values are stored in bits 28 to 30 of a CU vector entry, so they are part of the file
// format and cannot be renumbered.
enum
{
  INDEX_KIND_NONE = 0,
  INDEX_KIND_TYPE = 1,
  INDEX_KIND_VARIABLE = 2,
  INDEX_KIND_FUNCTION = 3,
  INDEX_KIND_OTHER = 4,
};

/* Walks the units of one CU vector that may define a symbol of a domain
   in a block.  */
struct index_symbol_iterator
{
  const struct index_map *map;
  int want_specific_block;
  int block_index;
  int domain;
  const kez_byte *vec;
  ULONGEST length;
  ULONGEST next;
  bool global_seen;

  struct dwarf2_per_cu_data *
  advance (void)
  {
    while (next < length)
      {
	// An entry packs the unit number in bits 0 to 23, the kind in bits 28 to 30 and the static
	// flag in bit 31. 0xb0000005 is therefore a static function in unit 5. The position moves on
	// before any filter, so each continue goes to a new entry.
	ULONGEST entry = index_le32 (vec + 4 + 4 * next++);
	ULONGEST unit = entry & 0xffffff;
	int kind = (int) ((entry >> 28) & 7);
	int is_static = (int) ((entry >> 31) & 1);
	if (unit >= index_unit_count ())
	  {
	    raise_complaint (&symfile_complaints,
			     ".kez_index entry has bad CU index [in module "
			     "%s]",
			     objfile_module_name ());
	    continue;
	  }
	struct dwarf2_per_cu_data *per_cu = index_unit (unit);
	// Expanded units are passed over, so an empty walk does not mean that the name is unknown,
	// just that no unread unit offers it.
	if (per_cu->quick->readin)
	  continue;
	// Before version 7, or with kind 0, an entry says nothing about its symbol, so the unit has to
	// be accepted as a possible match.
	if (map->version < 7 || kind == INDEX_KIND_NONE)
	  return per_cu;
	// Block 0 asks for global symbols and any other block for static ones.
	if (want_specific_block && is_static != (block_index != 0))
	  continue;
	if (!is_static)
	  {
	    if (global_seen)
	      continue;
	    global_seen = true;
	  }
	switch (domain)
	  {
	  case VAR_DOMAIN:
	    // Types pass as well, because the writer records typedefs, which live in VAR_DOMAIN, under
	    // the type kind.
	    if (kind < INDEX_KIND_TYPE || kind > INDEX_KIND_FUNCTION)
	      continue;
	    break;
	  case STRUCT_DOMAIN:
	    if (kind != INDEX_KIND_TYPE)
	      continue;
	    break;
	  case LABEL_DOMAIN:
	    if (kind != INDEX_KIND_OTHER)
	      continue;
	    break;
	  default:
	    break;
	  }
	return per_cu;
      }
    return nullptr;
  }
};

// Returns null after the read-everything path of dwarf2_index_read. It takes no objfile and goes
// by the reader state in use, so dw2_setup has to be called first.
static const struct index_map *
index_table_of_current (void)
{
  return reader_private ()->index_table.get ();
}

static int
dw2_has_symbols (struct objfile *)
{
  return 1;
}

static struct symtab *
dw2_find_last_source_symtab (struct objfile *objfile)
{
  dw2_setup (objfile);
  if (dwarf2_per_objfile->all_comp_units.empty ())
    return nullptr;
  return dw2_instantiate_symtab (dwarf2_per_objfile->all_comp_units.back ());
}

static void
dw2_forget_cached_source_info (struct objfile *objfile)
{
  dw2_setup (objfile);
  for (auto &entry : reader_private ()->file_names_table)
    for (char *&name : entry.second->resolved_names)
      {
	// Clearing the pointer makes file_resolved_name work the path out again and keeps a second
	// call from freeing it twice. The joined names in file_names are kept.
	mem_free (name);
	name = nullptr;
      }
}

/* Expand PER_CU, when not yet done, and apply CALLBACK to the symtabs
   that made.  */
static int
dw2_map_expand_apply (struct objfile *objfile,
		      struct dwarf2_per_cu_data *per_cu, const char *name,
		      const char *real_path,
		      symtab_filename_callback_ftype *callback, void *data)
{
  if (per_cu->quick->readin)
    return 0;
  // The head of the symtab list is saved before expanding; the old and new heads then bound the
  // walk, so it covers the symtabs added in front, those of imported units included.
  struct symtab *last_made = objfile->symtabs;
  dw2_instantiate_symtab (per_cu);
  return iterate_over_some_symtabs (name, real_path, callback, data,
				    objfile->symtabs, last_made);
}

static int
dw2_map_symtabs_matching_filename (struct objfile *objfile, const char *name,
				   const char *real_path,
				   symtab_filename_callback_ftype *callback,
				   void *data)
{
  dw2_setup (objfile);
  const char *name_basename = lbasename (name);
  for (struct dwarf2_per_cu_data *per_cu : dwarf2_per_objfile->all_comp_units)
    {
      // Expanded units are left out, since their symtabs already exist and can be searched
      // directly.
      if (per_cu->quick->readin)
	continue;
      struct unit_file_names *names = dw2_get_file_names (per_cu);
      if (names == nullptr)
	continue;
      for (size_t j = 0; j < names->file_names.size (); j++)
	{
	  const char *this_name = names->file_names[j].c_str ();
	  // The tests run from cheap to costly. Unless base names may differ, a file with another base
	  // name is dropped before its path is resolved. The resolved path is tried next, and
	  // REAL_PATH last.
	  bool match = filename_matches_search_tail (this_name, name);
	  if (!match && !basenames_may_differ
	      && file_name_compare (lbasename (this_name), name_basename) != 0)
	    continue;
	  if (!match)
	    match = filename_matches_search_tail (
	      file_resolved_name (names, j), name);
	  if (!match && real_path != nullptr)
	    {
	      kez_assert_as (dwarf_is_absolute (real_path), __func__,
			     "IS_ABSOLUTE_PATH (real_path)");
	      kez_assert_as (dwarf_is_absolute (name), __func__,
			     "IS_ABSOLUTE_PATH (name)");
	      match
		= file_name_compare (real_path, file_resolved_name (names, j))
		  == 0;
	    }
	  if (!match)
	    continue;
	  if (dw2_map_expand_apply (objfile, per_cu, name, real_path, callback,
				    data))
	    return 1;
	  // One match is enough, because expanding the unit brings in the symtabs of its other files
	  // too.
	  break;
	}
    }
  return 0;
}

static struct symtab *
dw2_lookup_symbol (struct objfile *objfile, int block_index, const char *name,
		   int domain)
{
  dw2_setup (objfile);
  const struct index_map *map = index_table_of_current ();
  if (map == nullptr)
    return nullptr;
  const kez_byte *vec;
  if (!find_index_slot (map, name, &vec))
    return nullptr;
  // The vector may hold several units, so they are expanded one at a time and the search ends at
  // the first one that symtab_lookup_candidate accepts. It gets the full NAME, parameters
  // included, although the index was searched without them.
  struct index_symbol_iterator iter = {
    map, 1, block_index, domain, vec, cu_vector_length (map, vec), 0, false
  };
  struct symtab *stab_best = nullptr;
  struct dwarf2_per_cu_data *per_cu;
  while ((per_cu = iter.advance ()) != nullptr)
    {
      struct symtab *stab = dw2_instantiate_symtab (per_cu);
      if (symtab_lookup_candidate (stab, block_index, name, domain,
				   &stab_best))
	return stab;
    }
  // No unit was accepted outright, so the best lesser candidate is returned, or null when there
  // was none.
  return stab_best;
}

static void
dw2_print_stats (struct objfile *objfile)
{
  dw2_setup (objfile);
  int read = 0, unread = 0;
  for (ULONGEST i = 0; i < index_unit_count (); i++)
    if (index_unit (i)->quick->readin)
      read++;
    else
      unread++;
  stdout_printf ("  Number of read CUs: %d\n", read);
  stdout_printf ("  Number of unread CUs: %d\n", unread);
}

static void
dw2_dump (struct objfile *objfile)
{
  dw2_setup (objfile);
  kez_assert_as (dwarf2_per_objfile->using_index, __func__,
		 "dwarf2_per_objfile->using_index");
  stdout_printf (".kez_index:");
  const struct index_map *map = index_table_of_current ();
  if (map != nullptr)
    stdout_printf (" version %d\n", map->version);
  else
    stdout_printf (" faked for \"readnow\"\n");
  stdout_printf ("\n");
}

static void
dw2_relocate (struct objfile *, const LONGEST *, const LONGEST *)
{
}

static void
dw2_expand_symtabs_for_function (struct objfile *objfile,
				 const char *func_name)
{
  dw2_setup (objfile);
  const struct index_map *map = index_table_of_current ();
  if (map == nullptr)
    return;
  const kez_byte *vec;
  if (!find_index_slot (map, func_name, &vec))
    return;
  // The first 0 turns off the block filter, so global and static entries both count. VAR_DOMAIN
  // also lets variables and types through, so units that merely define one of those under this
  // name are expanded as well.
  struct index_symbol_iterator iter
    = { map, 0, 0, VAR_DOMAIN, vec, cu_vector_length (map, vec), 0, false };
  struct dwarf2_per_cu_data *per_cu;
  while ((per_cu = iter.advance ()) != nullptr)
    dw2_instantiate_symtab (per_cu);
}

static void
dw2_expand_all_symtabs (struct objfile *objfile)
{
  dw2_setup (objfile);
  for (ULONGEST i = 0; i < index_unit_count (); i++)
    dw2_instantiate_symtab (index_unit (i));
}

static void
dw2_expand_symtabs_with_fullname (struct objfile *objfile,
				  const char *fullname)
{
  dw2_setup (objfile);
  for (struct dwarf2_per_cu_data *per_cu : dwarf2_per_objfile->all_comp_units)
    {
      if (per_cu->quick->readin)
	continue;
      struct unit_file_names *names = dw2_get_file_names (per_cu);
      if (names == nullptr)
	continue;
      // The comparison is with the joined names and not the resolved ones, so FULLNAME must be
      // spelled as the line program and its directories produce it.
      for (size_t j = 0; j < names->file_names.size (); j++)
	if (file_name_compare (names->file_names[j].c_str (), fullname) == 0)
	  {
	    dw2_instantiate_symtab (per_cu);
	    break;
	  }
    }
}

static void
dw2_map_matching_symbols (struct objfile *, const char *, int, int,
			  quick_map_symbol_callback_ftype *, void *,
			  quick_symbol_compare_ftype *,
			  quick_symbol_compare_ftype *)
{
}

/* The kinds of "info variables", "info functions" and "info types".  */
enum
{
  INDEX_SEARCH_VARIABLES = 0,
  INDEX_SEARCH_FUNCTIONS = 1,
  INDEX_SEARCH_TYPES = 2,
};

// Works in two passes: the file matcher first marks the units that may be expanded, then the whole
// hash table is scanned for matching names. Without a file matcher the marks are not consulted, so
// old values in them do no harm.
static void
dw2_expand_symtabs_matching (struct objfile *objfile,
			     quick_file_matcher_ftype *file_matcher,
			     quick_symbol_matcher_ftype *name_matcher,
			     int kind, void *data, const char *)
{
  dw2_setup (objfile);
  const struct index_map *map = index_table_of_current ();
  if (map == nullptr)
    return;

  if (file_matcher != nullptr)
    {
      // Results are remembered by list, so the matcher runs once for units that share a line
      // program.
      std::unordered_set<const struct unit_file_names *> matching, failing;
      for (struct dwarf2_per_cu_data *per_cu :
	   dwarf2_per_objfile->all_comp_units)
	{
	  // Marks persist in the quick data, even after a quit in the scan below, so each compilation
	  // unit's mark is reset before it is judged. Units already read keep 0 and are not considered
	  // again.
	  per_cu->quick->mark = 0;
	  if (per_cu->quick->readin)
	    continue;
	  struct unit_file_names *names = dw2_get_file_names (per_cu);
	  if (names == nullptr)
	    continue;
	  if (failing.count (names) != 0)
	    continue;
	  if (matching.count (names) != 0)
	    {
	      per_cu->quick->mark = 1;
	      continue;
	    }
	  for (size_t j = 0; j < names->file_names.size (); j++)
	    {
	      const char *this_name = names->file_names[j].c_str ();
	      // The joined name is tried first. The path is resolved only if the base name matches or
	      // base names may differ, which saves that cost for most files that cannot match.
	      if (file_matcher (this_name, data, 0)
		  || ((basenames_may_differ
		       || file_matcher (lbasename (this_name), data, 1))
		      && file_matcher (file_resolved_name (names, j), data,
				       0)))
		{
		  per_cu->quick->mark = 1;
		  break;
		}
	    }
	  (per_cu->quick->mark ? matching : failing).insert (names);
	}
    }

  for (ULONGEST slot = 0; slot < map->symbol_table_slots; slot++)
    {
      const kez_byte *pair = map->symbol_table + slot * 8;
      ULONGEST name_off = index_le32 (pair);
      ULONGEST vec_off = index_le32 (pair + 4);
      if (name_off == 0 && vec_off == 0)
	continue;
      // The same checks as in find_index_slot; a slot that fails them is skipped and the scan goes
      // on.
      if (name_off >= map->constant_pool_size
	  || vec_off + 4 > map->constant_pool_size
	  || memchr (map->constant_pool + name_off, 0,
		     map->constant_pool_size - name_off)
	       == nullptr)
	continue;
      if (quit_requested ())
	raise_quit ();
      const char *name = (const char *) map->constant_pool + name_off;
      if (!name_matcher (name, data))
	continue;
      const kez_byte *vec = map->constant_pool + vec_off;
      ULONGEST length = cu_vector_length (map, vec);
      bool global_seen = false;
      for (ULONGEST k = 0; k < length; k++)
	{
	  ULONGEST entry = index_le32 (vec + 4 + 4 * k);
	  ULONGEST unit = entry & 0xffffff;
	  int entry_kind = (int) ((entry >> 28) & 7);
	  int is_static = (int) ((entry >> 31) & 1);
	  // Entries without a kind, or from versions before 7, cannot be filtered and are taken as
	  // matches. An entry of kind OTHER is dropped by all three searches.
	  if (map->version >= 7 && entry_kind != INDEX_KIND_NONE)
	    {
	      if (!is_static)
		{
		  if (global_seen)
		    continue;
		  global_seen = true;
		}
	      if ((kind == INDEX_SEARCH_VARIABLES
		   && entry_kind != INDEX_KIND_VARIABLE)
		  || (kind == INDEX_SEARCH_FUNCTIONS
		      && entry_kind != INDEX_KIND_FUNCTION)
		  || (kind == INDEX_SEARCH_TYPES
		      && entry_kind != INDEX_KIND_TYPE))
		continue;
	    }
	  if (unit >= index_unit_count ())
	    {
	      raise_complaint (&symfile_complaints,
			       ".kez_index entry has bad CU index [in module "
			       "%s]",
			       objfile_module_name ());
	      continue;
	    }
	  struct dwarf2_per_cu_data *per_cu = index_unit (unit);
	  if (file_matcher == nullptr || per_cu->quick->mark)
	    dw2_instantiate_symtab (per_cu);
	}
    }
}

/* The first symtab, depth first over SYMTAB and its inclusions, whose
   block vector holds PC.  */
static struct symtab *
recursively_find_pc_sect_symtab (struct symtab *symtab, CORE_ADDR pc)
{
  if (symtab->blockvector != nullptr
      && blockvector_has_pc (symtab->blockvector, pc))
    return symtab;
  if (symtab->includes == nullptr)
    return nullptr;
  // Ends at the null pointer that dw2_instantiate_symtab stores after the last inclusion.
  for (int i = 0; symtab->includes[i] != nullptr; i++)
    {
      struct symtab *s
	= recursively_find_pc_sect_symtab (symtab->includes[i], pc);
      if (s != nullptr)
	return s;
    }
  return nullptr;
}

static struct symtab *
dw2_find_pc_sect_symtab (struct objfile *objfile, struct bound_minimal_symbol,
			 CORE_ADDR pc, struct obj_section *,
			 int warn_if_readin)
{
  dw2_setup (objfile);
  if (objfile->psymtab_address_map == nullptr)
    return nullptr;
  struct dwarf2_per_cu_data *per_cu
    = (struct dwarf2_per_cu_data *) addrmap_find (objfile->psymtab_address_map,
						  pc);
  if (per_cu == nullptr)
    return nullptr;
  // The caller sets warn_if_readin when it has already searched the expanded symtabs, so a unit
  // that was read should not turn up here.
  if (warn_if_readin && per_cu->quick->readin)
    emit_warning ("(Internal error: pc %s in read in CU, but not in "
		  "symtab.)",
		  format_target_address (objfile_architecture (objfile), pc));
  struct symtab *symtab = dw2_instantiate_symtab (per_cu);
  // Happens for a unit that has no symtab, for instance one whose expansion failed before.
  if (symtab == nullptr)
    return nullptr;
  struct symtab *result = recursively_find_pc_sect_symtab (symtab, pc);
  // The address map said that this unit covers PC, so its symtab or one of its inclusions is
  // expected to hold it.
  kez_assert_as (result != NULL, __func__, "result != NULL");
  return result;
}

static void
dw2_map_symbol_filenames (struct objfile *objfile,
			  quick_filename_callback_ftype *fun, void *data,
			  int need_fullname)
{
  dw2_setup (objfile);
  // Files of expanded units are entered first and not reported. The second loop then adds each new
  // list to the same set, so a line program shared by many units is reported once.
  std::unordered_set<const struct unit_file_names *> seen;
  for (ULONGEST i = 0; i < index_unit_count (); i++)
    {
      struct dwarf2_per_cu_data *per_cu = index_unit (i);
      if (per_cu->quick->readin && per_cu->quick->file_names != nullptr)
	seen.insert (per_cu->quick->file_names);
    }
  for (struct dwarf2_per_cu_data *per_cu : dwarf2_per_objfile->all_comp_units)
    {
      if (per_cu->quick->readin)
	continue;
      if (quit_requested ())
	raise_quit ();
      struct unit_file_names *names = dw2_get_file_names (per_cu);
      if (names == nullptr || !seen.insert (names).second)
	continue;
      for (size_t j = 0; j < names->file_names.size (); j++)
	fun (names->file_names[j].c_str (),
	     need_fullname ? file_resolved_name (names, j) : nullptr, data);
    }
}

// The entries are matched to struct quick_symbol_ops by position, so their order has to follow
// that type.
const struct quick_symbol_ops dwarf2_index_functions = {
  dw2_has_symbols,
  dw2_find_last_source_symtab,
  dw2_forget_cached_source_info,
  dw2_map_symtabs_matching_filename,
  dw2_lookup_symbol,
  dw2_print_stats,
  dw2_dump,
  dw2_relocate,
  dw2_expand_symtabs_for_function,
  dw2_expand_all_symtabs,
  dw2_expand_symtabs_with_fullname,
  dw2_map_matching_symbols,
  dw2_expand_symtabs_matching,
  dw2_find_pc_sect_symtab,
  dw2_map_symbol_filenames,
};

/* ------------------------------------------------------------------ */
/* Writing an index: "save kez-index".  */

/* The writer's hash table of names.  */
struct index_writer_entry
{
  std::string name;
  // Packed entries in the layout that index_symbol_iterator decodes. Duplicates may pile up here;
  // write_psymtabs_to_index sorts and removes them.
  std::vector<uint32_t> cu_indices;
};

struct index_writer_table
{
  // The size must stay a power of two, which starting at 1024 and doubling ensures, because
  // find_slot masks the hash with size minus one. A null element is a free slot.
  std::vector<std::unique_ptr<index_writer_entry>> slots
    = std::vector<std::unique_ptr<index_writer_entry>> (1024);
  size_t n_elements = 0;

  // Returns the slot that holds NAME or the free one where it belongs. The large version number
  // selects the lower-cased hash, while names are still compared exactly. The loop ends because
  // add keeps free slots in the table. The reference becomes invalid when the table grows.
  std::unique_ptr<index_writer_entry> &
  find_slot (const char *name)
  {
    uint32_t hash = index_name_hash (0x7fffffff, name);
    size_t mask = slots.size () - 1;
    size_t index = hash & mask;
    size_t step = ((hash * 17) & mask) | 1;
    for (;;)
      {
	if (slots[index] == nullptr || slots[index]->name == name)
	  return slots[index];
	index = (index + step) & mask;
      }
  }

  void
  grow (void)
  {
    // Entries cannot stay where they are, since the wider mask changes their slot and step. The
    // old table is swapped out first, so find_slot works on the new, empty one.
    std::vector<std::unique_ptr<index_writer_entry>> old;
    old.swap (slots);
    slots.resize (old.size () * 2);
    for (auto &entry : old)
      if (entry != nullptr)
	{
	  std::unique_ptr<index_writer_entry> &slot
	    = find_slot (entry->name.c_str ());
	  slot = std::move (entry);
	}
  }

  void
  add (const char *name, int is_static, int kind, ULONGEST cu_index)
  {
    // These checks keep the three packed fields from running into one another.
    kez_assert ((cu_index & ~(ULONGEST) 0xffffff) == 0);
    kez_assert (is_static == 0 || is_static == 1);
    kez_assert (kind >= INDEX_KIND_TYPE && kind <= INDEX_KIND_OTHER);
    // Counts calls and not distinct names, so it is never below the number of used slots. With
    // 1024 slots the 768th call makes 4 * 768 / 3 = 1024 and doubles the table.
    n_elements++;
    // Growing must come before find_slot, as it would leave the reference below dangling.
    if (4 * n_elements / 3 >= slots.size ())
      grow ();
    std::unique_ptr<index_writer_entry> &slot = find_slot (name);
    if (slot == nullptr)
      {
	slot.reset (new index_writer_entry ());
	slot->name = name;
      }
    // Unit 5, static and of kind 3 gives 0x80000000 | 0x30000000 | 5 = 0xb0000005.
    slot->cu_indices.push_back ((uint32_t) cu_index
				| (uint32_t) is_static << 31
				| (uint32_t) kind << 28);
  }
};

// Writes the low byte first, the mirror of index_le32. Bits above 32 are dropped, which
// index_put64 uses when it splits a value.
static void
index_put32 (std::string &out, ULONGEST value)
{
  for (int i = 0; i < 4; i++)
    out.push_back ((char) ((value >> (8 * i)) & 0xff));
}

static void
index_put64 (std::string &out, ULONGEST value)
{
  index_put32 (out, value & 0xffffffff);
  index_put32 (out, value >> 32);
}

/* The symbol kind the index records for PSYM.  */
static int
index_symbol_kind (const struct partial_symbol *psym)
{
  // The domain decides before the class: anything in STRUCT_DOMAIN is a type, and the class counts
  // for VAR_DOMAIN alone.
  if (PSYMBOL_DOMAIN (psym) == STRUCT_DOMAIN)
    return INDEX_KIND_TYPE;
  if (PSYMBOL_DOMAIN (psym) != VAR_DOMAIN)
    return INDEX_KIND_OTHER;
  switch (PSYMBOL_CLASS (psym))
    {
    case LOC_BLOCK:
      return INDEX_KIND_FUNCTION;
    case LOC_TYPEDEF:
      return INDEX_KIND_TYPE;
    case LOC_CONST:
    case LOC_STATIC:
    case LOC_CONST_BYTES:
    case LOC_OPTIMIZED_OUT:
    case LOC_COMPUTED:
      return INDEX_KIND_VARIABLE;
    default:
      return INDEX_KIND_OTHER;
    }
}

static void
write_psymbols (struct index_writer_table &table,
		std::unordered_set<const struct partial_symbol *> &added,
		struct psymbol_iter psyms, int count, ULONGEST cu_index,
		int is_static)
{
  for (int i = 0; i < count; i++)
    {
      const struct partial_symbol *psym = psyms[i];
      // Raising here gives up the whole index of this objfile; the guard in
      // write_psymtabs_to_index then removes the file begun.
      if (psymbol_language (psym) == language_ada)
	raise_error ("Ada is not currently supported by the index");
      // The set holds pointers and is shared by all units of one run, so a partial symbol reached
      // by several paths is recorded once, for the first unit that got to it.
      if (!added.insert (psym).second)
	continue;
      table.add (psymbol_name (psym), is_static, index_symbol_kind (psym),
		 cu_index);
    }
}

static void
write_psymtab_symbols (
  struct objfile *objfile, struct index_writer_table &table,
  std::unordered_set<const struct partial_symbol *> &added,
  struct partial_symtab *pst, ULONGEST cu_index, int depth)
{
  // Bounds the recursion over dependencies, so a cycle among them ends.
  if (depth > 64)
    return;
  // A dependency that has a user is included by another symtab and is not written by itself in the
  // main loop. Its symbols go under the number of the unit that includes it, so a lookup expands
  // the includer.
  for (int i = 0; i < pst->number_of_dependencies; i++)
    if (pst->dependencies[i]->user != nullptr)
      write_psymtab_symbols (objfile, table, added, pst->dependencies[i],
			     cu_index, depth + 1);
  write_psymbols (table, added,
		  { objfile->psymbol_cache,
		    objfile->global_psymbols.list + pst->globals_offset },
		  pst->n_global_syms, cu_index, 0);
  write_psymbols (table, added,
		  { objfile->psymbol_cache,
		    objfile->static_psymbols.list + pst->statics_offset },
		  pst->n_static_syms, cu_index, 1);
}

/* The writer's state while walking the address map.  */
struct index_address_writer
{
  std::string *out;
  const std::map<const struct partial_symtab *, ULONGEST> *cu_numbers;
  // Rows are stored relative to this address, and the reader adds its own text offset back.
  // previous_start and previous_cu have a meaning only while open is set.
  CORE_ADDR base;
  CORE_ADDR previous_start;
  ULONGEST previous_cu;
  bool open;
};

static void
index_address_entry (struct index_address_writer *w, CORE_ADDR end)
{
  index_put64 (*w->out, w->previous_start - w->base);
  index_put64 (*w->out, end - w->base);
  index_put32 (*w->out, w->previous_cu);
}

// Called in address order at each point where the map's owner changes, so a new start is also the
// exclusive end of the range before it. Unit A at 0x1000 followed by null at 0x1010 makes one row,
// 0x1000 to 0x1010 for A. A null owner opens nothing and leaves a gap.
static int
index_address_transition (void *data, CORE_ADDR start, void *obj)
{
  struct index_address_writer *w = (struct index_address_writer *) data;
  if (w->open && start != w->previous_start)
    index_address_entry (w, start);
  w->open = false;
  if (obj != nullptr)
    {
      auto found = w->cu_numbers->find ((const struct partial_symtab *) obj);
      // Every symtab in the address map needs a number, which is why the walk starts after
      // cu_numbers is complete.
      kez_assert_as (found != w->cu_numbers->end (), __func__, "map != NULL");
      w->previous_start = start;
      w->previous_cu = found->second;
      w->open = true;
    }
  return 0;
}

/* Write the index of OBJFILE's partial symbol tables into DIR.  */
static void
write_psymtabs_to_index (struct objfile *objfile, const char *dir)
{
  // With an index in use there are no partial symtabs to write from.
  if (dwarf2_per_objfile->using_index)
    raise_error ("Cannot use an index to create the index");
  if (dwarf2_per_objfile->type_sections.size () > 1)
    raise_error ("Cannot make an index when the file has multiple "
		 ".debug_types sections");
  // With nothing to write it returns quietly, before any file is created.
  if (objfile->psymtabs == nullptr || objfile->psymtab_address_map == nullptr)
    return;
  struct stat st;
  if (stat (objfile_name (objfile), &st) < 0)
    raise_system_error (objfile_name (objfile));

  std::string filename = std::string (dir) + "/"
			 + lbasename (objfile_name (objfile)) + ".kez-index";
  FILE *out_file = fopen (filename.c_str (), "wb");
  if (out_file == nullptr)
    raise_error ("Can't open `%s' for writing", filename.c_str ());
  // Closes and deletes the output on every way out until keep is set, so an error leaves no
  // partial index behind. It refers to the filename string, which is declared earlier and so
  // outlives it.
  struct remove_on_error
  {
    FILE *file;
    const std::string &name;
    bool keep = false;
    ~remove_on_error ()
    {
      if (file != nullptr)
	fclose (file);
      if (!keep)
	unlink (name.c_str ());
    }
  } guard{ out_file, filename };

  index_writer_table table;
  std::unordered_set<const struct partial_symbol *> added;
  std::map<const struct partial_symtab *, ULONGEST> cu_numbers;
  std::string cu_list, types_list, addr_area;
  /* Units without a partial symtab (unreadable ones) are left out of the
     CU list; the numbers of the others follow their place in the list,
     which is all the reader knows of them.  */
  const auto &units = dwarf2_per_objfile->all_comp_units;
  ULONGEST n_written = 0;
  for (ULONGEST i = 0; i < units.size (); i++)
    {
      struct partial_symtab *pst = units[i]->psymtab;
      if (pst == nullptr)
	continue;
      if (pst->user == nullptr)
	write_psymtab_symbols (objfile, table, added, pst, n_written, 0);
      kez_assert (cu_numbers.count (pst) == 0);
      cu_numbers[pst] = n_written;
      /* The other pieces of a unit read by pieces are the same unit.  */
      for (size_t k = 1; k < units[i]->pieces.size (); k++)
	{
	  struct partial_symtab *piece = units[i]->pieces[k].psymtab;
	  write_psymtab_symbols (objfile, table, added, piece, n_written, 0);
	  // The address map can name a piece as an owner, so it needs the number of its unit too.
	  cu_numbers[piece] = n_written;
	}
      n_written++;
      index_put64 (cu_list, units[i]->offset);
      index_put64 (cu_list, units[i]->length);
    }

  struct index_address_writer w
    = { &addr_area, &cu_numbers, text_offset (objfile), 0, 0, false };
  addrmap_for_each_transition (objfile->psymtab_address_map,
			       index_address_transition, &w);
  // A range that no later transition closed runs to the top of the address space.
  if (w.open)
    index_address_entry (&w, (CORE_ADDR) -1);

  // Type units are numbered on from the compilation units, as index_unit expects.
  ULONGEST tu_number = n_written;
  for (struct signatured_type *sig : dwarf2_per_objfile->all_type_units)
    {
      struct partial_symtab *pst = sig->per_cu.psymtab;
      if (pst != nullptr)
	{
	  write_psymbols (
	    table, added,
	    { objfile->psymbol_cache,
	      objfile->global_psymbols.list + pst->globals_offset },
	    pst->n_global_syms, tu_number, 0);
	  write_psymbols (
	    table, added,
	    { objfile->psymbol_cache,
	      objfile->static_psymbols.list + pst->statics_offset },
	    pst->n_static_syms, tu_number, 1);
	}
      // Written even when the unit has no partial symtab, so that the numbers and the list stay in
      // step.
      index_put64 (types_list, sig->per_cu.offset);
      index_put64 (types_list, sig->type_offset_in_tu);
      index_put64 (types_list, sig->signature);
      tu_number++;
    }

  /* The constant pool: CU vectors (equal ones shared), then names.  */
  std::string pool, symtab_area;
  std::map<std::vector<uint32_t>, ULONGEST> vector_offsets;
  std::vector<ULONGEST> slot_vectors (table.slots.size ());
  for (size_t i = 0; i < table.slots.size (); i++)
    {
      index_writer_entry *entry = table.slots[i].get ();
      if (entry == nullptr)
	continue;
      // Sorted and without duplicates, vectors with the same content compare equal and can share
      // one copy. As the static flag is the top bit, global entries come before static ones.
      std::sort (entry->cu_indices.begin (), entry->cu_indices.end ());
      entry->cu_indices.erase (
	std::unique (entry->cu_indices.begin (), entry->cu_indices.end ()),
	entry->cu_indices.end ());
      auto found = vector_offsets.find (entry->cu_indices);
      if (found == vector_offsets.end ())
	{
	  // Vectors go into the pool before any name. The first takes at least 8 bytes, a count and
	  // one entry, so no name has offset 0 and a used slot cannot look like an empty one.
	  ULONGEST offset = pool.size ();
	  index_put32 (pool, entry->cu_indices.size ());
	  for (uint32_t value : entry->cu_indices)
	    index_put32 (pool, value);
	  found = vector_offsets.emplace (entry->cu_indices, offset).first;
	}
      slot_vectors[i] = found->second;
    }
  std::map<std::string, ULONGEST> name_offsets;
  // Slots are written in table order, free ones as zeros, because the reader finds a name by the
  // position its hash gives.
  for (size_t i = 0; i < table.slots.size (); i++)
    {
      index_writer_entry *entry = table.slots[i].get ();
      if (entry == nullptr)
	{
	  index_put32 (symtab_area, 0);
	  index_put32 (symtab_area, 0);
	  continue;
	}
      auto found = name_offsets.find (entry->name);
      if (found == name_offsets.end ())
	{
	  found = name_offsets.emplace (entry->name, pool.size ()).first;
	  pool.append (entry->name);
	  pool.push_back ('\0');
	}
      index_put32 (symtab_area, found->second);
      index_put32 (symtab_area, slot_vectors[i]);
    }

  std::string header;
  // Each field is the start of an area, the sum of what precedes it. With 32 bytes of units, 24 of
  // types, 60 of addresses and 8192 of slots, the five offsets are 24, 56, 80, 140 and 8332.
  ULONGEST offset = 24;
  index_put32 (header, 8);
  index_put32 (header, offset);
  offset += cu_list.size ();
  index_put32 (header, offset);
  offset += types_list.size ();
  index_put32 (header, offset);
  offset += addr_area.size ();
  index_put32 (header, offset);
  offset += symtab_area.size ();
  index_put32 (header, offset);
  kez_assert_as (header.size () == 24, __func__,
		 "obstack_object_size (&contents) == size_of_contents");

  // The order must be the one used for the offsets above. An empty part passes, as fwrite then
  // returns 0, which equals its size.
  for (const std::string *part :
       { &header, &cu_list, &types_list, &addr_area, &symtab_area, &pool })
    if (fwrite (part->data (), 1, part->size (), out_file) != part->size ())
      raise_error ("couldn't data write to file");
  // Buffered data may reach the disk only now, so a failure here counts as a write error. The
  // stream is gone either way; clearing guard.file prevents a second close, and as keep is still
  // false the file is deleted.
  if (fclose (out_file) != 0)
    {
      guard.file = nullptr;
      raise_error ("couldn't data write to file");
    }
  guard.file = nullptr;
  guard.keep = true;
}

void
save_kez_index_command (char *arg, int)
{
  if (arg == nullptr || *skip_blanks_const (arg) == '\0')
    raise_error ("usage: save kez-index DIRECTORY");
  // Blanks around the argument are removed, but blanks inside it stay part of the directory name.
  std::string dir = skip_blanks_const (arg);
  while (!dir.empty () && isspace ((unsigned char) dir.back ()))
    dir.pop_back ();
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct stat st;
      if (stat (objfile_name (objfile), &st) < 0)
	continue;
      // Objfiles without DWARF reader data are skipped before dw2_setup is called on them.
      if (dwarf2_per_objfile_get (objfile) == nullptr)
	continue;
      dw2_setup (objfile);
      std::string error;
      // Errors are caught for each objfile and printed, so one that cannot be indexed does not
      // keep the others from being written.
      if (!dwarf2_try (
	    [&] () { write_psymtabs_to_index (objfile, dir.c_str ()); },
	    &error))
	stream_printf (stderr_stream,
		       "Error while writing index for `%s': %s\n",
		       objfile_name (objfile), error.c_str ());
    }
}
