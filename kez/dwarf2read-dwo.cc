/* The split-DWARF reader: the .dwo files that skeleton units name, the
   .dwp package beside the object file with its unit index, and the
   units and type units found in them.  */

#include "defs.h"
#include "dwarf2read.h"
#include "dwarf2read-internal.h"

#include "complaints.h"
#include "debug-files.h"
#include "dwarf2.h"
#include "exceptions.h"
#include "kez_bfd.h"
#include "objfiles.h"
#include "ui-file.h"
#include "utils.h"

#include <libiberty.h>

#include <cstring>
#include <string>
#include <vector>

struct dwo_section_names
{
  const char *name;
  struct dwarf2_section_info dwo_file::*member;
};

/* The split file DWO_NAME (by its last component) in COMP_DIR or beside
   the object file, opened once per directory and name and kept by the
   reader's private state, its compilation units indexed by DWO id and its
   type units listed; null (remembered too) when it is not found.  A unit
   header that does not read ends the indexing with a complaint.  */
static struct dwo_file *
open_dwo_file (const char *dwo_name, const char *comp_dir)
{
  struct dwarf2_reader_private *priv = reader_private ();
  struct objfile *objfile = dwarf2_per_objfile->objfile;
  std::string key
    = std::string (comp_dir != nullptr ? comp_dir : "") + "\n" + dwo_name;
  auto found = dwarf2_per_objfile->dwo_files.find (key);
  if (found != dwarf2_per_objfile->dwo_files.end ())
    return found->second;

  struct bfd *dbfd = nullptr;
  /* Only a plain file name is opened, and only in the compilation
     directory or beside the object file: a name with directories counts
     by its last component.  */
  const char *recorded = dwo_name;
  dwo_name = lbasename (dwo_name);
  if (!debug_file_name_is_bare (dwo_name))
    raise_complaint (&symfile_complaints,
		     "ignoring the split debug file name \"%s\": it is not a "
		     "plain file name",
		     recorded);
  else
    {
      if (comp_dir != nullptr)
	dbfd = debug_file_open_bare (comp_dir, dwo_name);
      if (dbfd == nullptr)
	{
	  std::string dir = objfile_name (objfile);
	  size_t slash = dir.find_last_of ("/\\");
	  dir = slash == std::string::npos ? "." : dir.substr (0, slash);
	  dbfd = debug_file_open_bare (dir.c_str (), dwo_name);
	}
    }
  struct dwo_file *dwo = nullptr;
  if (dbfd != nullptr)
    {
      std::unique_ptr<struct dwo_file> file (new dwo_file ());
      file->dwo_name = dwo_name;
      file->dbfd = dbfd;
      static const struct dwo_section_names names[] = {
	{ ".debug_abbrev.dwo", &dwo_file::abbrev },
	{ ".debug_info.dwo", &dwo_file::info },
	{ ".debug_line.dwo", &dwo_file::line },
	{ ".debug_loc.dwo", &dwo_file::loc },
	{ ".debug_macinfo.dwo", &dwo_file::macinfo },
	{ ".debug_str.dwo", &dwo_file::str },
	{ ".debug_str_offsets.dwo", &dwo_file::str_offsets },
      };
      for (asection *sectp = dbfd->sections; sectp != nullptr;
	   sectp = sectp->next)
	{
	  if ((bfd_section_flags (sectp) & SEC_HAS_CONTENTS) == 0)
	    continue;
	  const char *sname = bfd_section_name (sectp);
	  for (const struct dwo_section_names &n : names)
	    if (strcmp (sname, n.name) == 0)
	      {
		(file.get ()->*n.member).s.section = sectp;
		(file.get ()->*n.member).size = bfd_section_size (sectp);
	      }
	  if (strcmp (sname, ".debug_types.dwo") == 0
	      || strcmp (sname, ".debug_macro.dwo") == 0)
	    {
	      struct dwarf2_section_info info;
	      memset (&info, 0, sizeof info);
	      info.s.section = sectp;
	      info.size = bfd_section_size (sectp);
	      (sname[7] == 't' ? file->types : file->macro).push_back (info);
	    }
	}
      dwo = file.get ();
      priv->dwo_storage.push_back (std::move (file));
      /* Index the compilation units by their DWO id.  */
      dwarf2_read_section (objfile, &dwo->info);
      ULONGEST offset = 0;
      while (dwo->info.buffer != nullptr && offset < dwo->info.size)
	{
	  struct comp_unit_head header;
	  std::string error;
	  struct dwarf2_cu tmp;
	  tmp.objfile = objfile;
	  tmp.dwo_file = dwo;
	  tmp.die_section = &dwo->info;
	  if (!dwarf2_try (
		[&] () {
		  read_comp_unit_head (&header, &dwo->info, offset,
				       &dwo->abbrev, 0);
		  tmp.header = header;
		  tmp.abbrev_table
		    = abbrev_table_read (&dwo->abbrev, header.abbrev_offset);
		  struct dwarf2_per_cu_data fake;
		  fake.offset = offset;
		  fake.section = &dwo->info;
		  fake.objfile = objfile;
		  tmp.per_cu = &fake;
		  struct dwarf_cursor cur;
		  cur.p = dwo->info.buffer + offset + header.first_die_offset;
		  cur.end = dwo->info.buffer + offset
			    + header.initial_length_size + header.length;
		  cur.section = &dwo->info;
		  cur.abfd = dbfd;
		  int is_null;
		  struct die_info *die = read_one_die (cur, &tmp, &is_null);
		  struct attribute *id
		    = die != nullptr
			? dwarf2_attr_no_follow (die, DW_AT_GNU_dwo_id)
			: nullptr;
		  if (id != nullptr)
		    {
		      std::unique_ptr<struct dwo_unit> unit (new dwo_unit ());
		      unit->dwo_file = dwo;
		      unit->signature = id->u.unsnd;
		      unit->section = &dwo->info;
		      unit->offset = offset;
		      unit->length
			= header.initial_length_size + header.length;
		      dwo->cus.emplace (unit->signature, unit.get ());
		      dwo->units.push_back (std::move (unit));
		    }
		},
		&error))
	    {
	      raise_complaint (&symfile_complaints, "%s", error.c_str ());
	      break;
	    }
	  offset += header.initial_length_size + header.length;
	}
    }
  dwarf2_per_objfile->dwo_files[key] = dwo;
  if (dwo != nullptr)
    create_debug_types_hash_table (dwo->types, dwo);
  return dwo;
}

/* A split-DWARF package: the sections of its units and its index of
   compilation units.  */
struct dwp_file
{
  struct bfd *dbfd;
  struct dwarf2_section_info cu_index;
  struct dwarf2_section_info tu_index;
  struct dwarf2_section_info info;
  struct dwarf2_section_info types;
  struct dwarf2_section_info abbrev;
  struct dwarf2_section_info line;
  struct dwarf2_section_info loc;
  struct dwarf2_section_info str;
  struct dwarf2_section_info str_offsets;
  struct dwarf2_section_info macinfo;
  struct dwarf2_section_info macro;
  /* The sections by their ELF section number (null where the file
     library made none), as a version 1 index names them.  */
  std::vector<asection *> sections_by_number;
  std::unordered_map<ULONGEST, struct dwo_unit *> cus;
  std::unordered_map<ULONGEST, struct dwo_unit *> tus;
};

enum dw_sect
{
  DW_SECT_INFO = 1,
  DW_SECT_TYPES = 2,
  DW_SECT_ABBREV = 3,
  DW_SECT_LINE = 4,
  DW_SECT_LOC = 5,
  DW_SECT_STR_OFFSETS = 6,
  DW_SECT_MACINFO = 7,
  DW_SECT_MACRO = 8,
};

/* A slice [OFFSET, OFFSET + SIZE) of CONTAINING as a virtual section; an
   empty slice gives an empty section.  A slice the package's index puts
   outside its section is an error.  */
static void
make_virtual_section (struct dwarf2_section_info *info,
		      struct dwarf2_section_info *containing, ULONGEST offset,
		      ULONGEST size)
{
  memset (info, 0, sizeof *info);
  if (size == 0)
    return;
  if (containing->s.section == nullptr || offset > containing->size
      || size > containing->size - offset)
    raise_error ("Dwarf Error: Bad DWP V2 section info, doesn't fit in "
		 "section %s [in module %s]",
		 containing->s.section != nullptr
		   ? bfd_section_name (containing->s.section)
		   : "<unknown>",
		 objfile_module_name ());
  info->is_virtual = 1;
  info->s.containing_section = containing;
  info->virtual_offset = offset;
  info->size = size;
}

/* The section table of a version 2 index: the identifier of each
   column and where the offsets and sizes tables are.  */
struct dwp_v2_columns
{
  std::vector<unsigned int> ids;
  const kez_byte *offsets = nullptr;
  const kez_byte *sizes = nullptr;
};

/* Read and check the section table of a version 2 index at CUR.  */
static struct dwp_v2_columns
read_dwp_v2_columns (struct dwarf_cursor &cur, unsigned int nr_columns,
		     unsigned int nr_units, const char *module)
{
  /* The unit's info or types, its abbrev, and at most one each of line,
     loc, str_offsets and macinfo or macro.  */
  if (nr_columns < 2)
    raise_error ("Dwarf Error: bad DWP hash table, too few columns in "
		 "section table [in module %s]",
		 module);
  if (nr_columns > 6)
    raise_error ("Dwarf Error: bad DWP hash table, too many columns in "
		 "section table [in module %s]",
		 module);
  struct dwp_v2_columns columns;
  bool seen[DW_SECT_MACRO + 1] = {};
  for (unsigned int i = 0; i < nr_columns; i++)
    {
      unsigned int id = cur.u32 ();
      if (id < DW_SECT_INFO || id > DW_SECT_MACRO)
	raise_error ("Dwarf Error: bad DWP hash table, bad section id %d in "
		     "section table [in module %s]",
		     (int) id, module);
      if (seen[id])
	raise_error ("Dwarf Error: bad DWP hash table, duplicate section id "
		     "%d in section table [in module %s]",
		     (int) id, module);
      seen[id] = true;
      columns.ids.push_back (id);
    }
  if (seen[DW_SECT_INFO] == seen[DW_SECT_TYPES])
    raise_error ("Dwarf Error: bad DWP hash table, missing/duplicate DWO "
		 "info/types section [in module %s]",
		 module);
  if (!seen[DW_SECT_ABBREV])
    raise_error ("Dwarf Error: bad DWP hash table, missing DWO abbrev "
		 "section [in module %s]",
		 module);
  ULONGEST table_size = (ULONGEST) nr_units * nr_columns * 4;
  if (cur.p > cur.end || 2 * table_size > (ULONGEST) (cur.end - cur.p))
    raise_error ("Dwarf Error: DWP index section is corrupt (too small) "
		 "[in module %s]",
		 module);
  columns.offsets = cur.p;
  columns.sizes = cur.p + table_size;
  cur.p += 2 * table_size;
  return columns;
}

/* The sections of the unit in row ROW (from 1) of a version 2 index:
   each column's slice of the package's section of its kind.  */
static void
read_dwp_v2_unit_sections (struct dwp_file *dwp, struct dwo_file *file,
			   const struct dwp_v2_columns &columns,
			   unsigned int row)
{
  /* Where each kind of slice goes, and the package's section it is
     cut from; the macro slices are kept apart.  */
  static const struct
  {
    unsigned int id;
    struct dwarf2_section_info dwo_file::*unit;
    struct dwarf2_section_info dwp_file::*package;
  } places[] = {
    { DW_SECT_INFO, &dwo_file::info, &dwp_file::info },
    { DW_SECT_TYPES, &dwo_file::info, &dwp_file::types },
    { DW_SECT_ABBREV, &dwo_file::abbrev, &dwp_file::abbrev },
    { DW_SECT_LINE, &dwo_file::line, &dwp_file::line },
    { DW_SECT_LOC, &dwo_file::loc, &dwp_file::loc },
    { DW_SECT_STR_OFFSETS, &dwo_file::str_offsets, &dwp_file::str_offsets },
    { DW_SECT_MACINFO, &dwo_file::macinfo, &dwp_file::macinfo },
  };
  size_t nr_columns = columns.ids.size ();
  for (size_t c = 0; c < nr_columns; c++)
    {
      size_t at = ((row - 1) * nr_columns + c) * 4;
      ULONGEST off = bfd_get_32 (dwp->dbfd, columns.offsets + at);
      ULONGEST size = bfd_get_32 (dwp->dbfd, columns.sizes + at);
      if (columns.ids[c] == DW_SECT_MACRO)
	{
	  struct dwarf2_section_info slice;
	  make_virtual_section (&slice, &dwp->macro, off, size);
	  if (slice.is_virtual)
	    file->macro.push_back (slice);
	}
      for (const auto &place : places)
	if (place.id == columns.ids[c])
	  make_virtual_section (&(file->*place.unit), &(dwp->*place.package),
				off, size);
    }
}

/* The sections of a unit of a version 1 index: whole sections of the
   package, named by their ELF section numbers in the pool at CUR from
   position POSITION up to a 0.  */
static void
read_dwp_v1_unit_sections (struct dwp_file *dwp, struct dwo_file *file,
			   struct dwarf_cursor cur, unsigned int position)
{
  const char *module = bfd_get_filename (dwp->dbfd);
  static const struct dwo_section_names names[] = {
    { ".debug_abbrev.dwo", &dwo_file::abbrev },
    { ".debug_info.dwo", &dwo_file::info },
    { ".debug_types.dwo", &dwo_file::info },
    { ".debug_line.dwo", &dwo_file::line },
    { ".debug_loc.dwo", &dwo_file::loc },
    { ".debug_macinfo.dwo", &dwo_file::macinfo },
    { ".debug_macro.dwo", nullptr },
    { ".debug_str_offsets.dwo", &dwo_file::str_offsets },
  };
  const size_t nr_names = sizeof names / sizeof names[0];
  const size_t max_sections = 7;
  bool seen[nr_names] = {};
  cur.skip ((ULONGEST) position * 4);
  size_t count = 0;
  for (;; count++)
    {
      if (count == max_sections)
	raise_error ("Dwarf Error: bad DWP hash table, too many DWO sections "
		     "[in module %s]",
		     module);
      unsigned int number = cur.u32 ();
      if (number == 0)
	break;
      if (number >= dwp->sections_by_number.size ())
	raise_error ("Dwarf Error: bad DWP hash table, section number too "
		     "large [in module %s]",
		     module);
      asection *sectp = dwp->sections_by_number[number];
      size_t which = 0;
      while (which < nr_names
	     && (sectp == nullptr
		 || strcmp (bfd_section_name (sectp), names[which].name) != 0))
	which++;
      /* Info and types share one place.  */
      size_t place = which == 2 ? 1 : which;
      if (which == nr_names || seen[place])
	raise_error ("Dwarf Error: bad DWP hash table, invalid section found "
		     "[in module %s]",
		     module);
      seen[place] = true;
      struct dwarf2_section_info info;
      memset (&info, 0, sizeof info);
      info.s.section = sectp;
      info.size = bfd_section_size (sectp);
      if (names[which].member == nullptr)
	file->macro.push_back (info);
      else
	file->*names[which].member = info;
    }
  if (count < 2 || file->info.size == 0 || file->abbrev.size == 0)
    raise_error ("Dwarf Error: bad DWP hash table, missing DWO sections [in "
		 "module %s]",
		 module);
}

/* The compilation unit (or, with IS_DEBUG_TYPES, the type unit) of
   SIGNATURE in the index of the package, or null.  */
static struct dwo_unit *
dwp_lookup_unit (struct dwp_file *dwp, ULONGEST signature, bool is_debug_types)
{
  auto &known = is_debug_types ? dwp->tus : dwp->cus;
  auto found = known.find (signature);
  if (found != known.end ())
    return found->second;
  struct objfile *objfile = dwarf2_per_objfile->objfile;
  struct dwarf2_section_info *index
    = is_debug_types ? &dwp->tu_index : &dwp->cu_index;
  dwarf2_read_section (objfile, index);
  if (index->buffer == nullptr)
    return nullptr;
  struct dwo_unit *result = nullptr;
  std::string error;
  bool ok = dwarf2_try (
    [&] () {
      struct dwarf_cursor cur;
      cur.p = index->buffer;
      cur.end = index->buffer + index->size;
      cur.section = index;
      cur.abfd = dwp->dbfd;
      const char *module = bfd_get_filename (dwp->dbfd);
      unsigned int version = cur.u32 ();
      unsigned int nr_columns = cur.u32 ();
      unsigned int nr_units = cur.u32 ();
      unsigned int nr_slots = cur.u32 ();
      if (version != 1 && version != 2)
	raise_error ("Dwarf Error: unsupported DWP file version (%u) [in "
		     "module %s]",
		     version, module);
      /* Only a version 2 index has columns.  */
      if (version == 1)
	nr_columns = 0;
      if ((nr_slots & (nr_slots - 1)) != 0)
	raise_error ("Dwarf Error: number of slots in DWP hash table (%u) is "
		     "not power of 2 [in module %s]",
		     nr_slots, module);
      if (nr_slots == 0 || nr_units == 0 || (version == 2 && nr_columns == 0))
	{
	  /* An empty table holds no unit.  */
	  if (nr_slots != 0 || nr_units != 0 || nr_columns != 0)
	    raise_complaint (&symfile_complaints,
			     "Empty DWP but nr_slots,nr_units,nr_columns not "
			     "all zero [in modules %s]",
			     module);
	  return;
	}
      if (nr_units > nr_slots)
	raise_error ("Dwarf Error: bad DWP hash table [in module %s]", module);
      if ((ULONGEST) nr_slots * 12 > (ULONGEST) (cur.end - cur.p))
	raise_error ("Dwarf Error: DWP index section is corrupt (too small) "
		     "[in module %s]",
		     module);
      const kez_byte *hash_table = cur.p;
      cur.skip ((ULONGEST) nr_slots * 8);
      const kez_byte *unit_table = cur.p;
      cur.skip ((ULONGEST) nr_slots * 4);
      /* Version 2: the section table; version 1: the pool of section
	 numbers, which runs to the end of the index.  */
      struct dwp_v2_columns columns;
      if (version == 2)
	columns = read_dwp_v2_columns (cur, nr_columns, nr_units, module);

      ULONGEST mask = nr_slots - 1;
      ULONGEST hash = signature & mask;
      ULONGEST step = ((signature >> 32) & mask) | 1;
      for (unsigned int probe = 0; probe < nr_slots; probe++)
	{
	  ULONGEST sig = bfd_get_64 (dwp->dbfd, hash_table + hash * 8);
	  unsigned int row = bfd_get_32 (dwp->dbfd, unit_table + hash * 4);
	  if (sig == 0)
	    return;
	  if (sig == signature)
	    {
	      std::unique_ptr<struct dwo_file> file (new dwo_file ());
	      file->dwo_name = module;
	      file->dbfd = dwp->dbfd;
	      file->owns_bfd = false;
	      file->str = dwp->str;
	      if (version == 1)
		read_dwp_v1_unit_sections (dwp, file.get (), cur, row);
	      else
		{
		  if (row == 0 || row > nr_units)
		    raise_error ("Dwarf Error: bad DWP hash table [in module "
				 "%s]",
				 module);
		  read_dwp_v2_unit_sections (dwp, file.get (), columns, row);
		}
	      std::unique_ptr<struct dwo_unit> unit (new dwo_unit ());
	      unit->dwo_file = file.get ();
	      unit->signature = signature;
	      unit->section = &file->info;
	      unit->offset = 0;
	      unit->length = file->info.size;
	      dwarf2_read_section (objfile, &file->info);
	      if (file->info.buffer == nullptr)
		raise_error ("Dwarf Error: bad DWP unit [in module %s]",
			     module);
	      if (is_debug_types)
		{
		  /* The type unit of the signature within the unit's
		     types section (a version 1 package may keep several
		     in one).  */
		  ULONGEST at = 0;
		  struct comp_unit_head header;
		  for (;;)
		    {
		      if (at >= file->info.size)
			raise_error ("Dwarf Error: bad DWP unit [in module "
				     "%s]",
				     module);
		      read_comp_unit_head (&header, &file->info, at,
					   &file->abbrev, 1);
		      if (header.signature == signature)
			break;
		      at += header.initial_length_size + header.length;
		    }
		  ULONGEST length = header.initial_length_size + header.length;
		  if (header.type_offset_in_tu < header.first_die_offset
		      || header.type_offset_in_tu >= length)
		    raise_error ("Dwarf Error: bad DWP unit [in module %s]",
				 module);
		  unit->offset = at;
		  unit->length = length;
		  unit->type_offset_in_tu = header.type_offset_in_tu;
		}
	      result = unit.get ();
	      file->units.push_back (std::move (unit));
	      reader_private ()->dwo_storage.push_back (std::move (file));
	      return;
	    }
	  hash = (hash + step) & mask;
	}
      raise_error ("Dwarf Error: bad DWP hash table, lookup didn't terminate "
		   "[in module %s]",
		   module);
    },
    &error);
  if (!ok)
    raise_complaint (&symfile_complaints, "%s", error.c_str ());
  known[signature] = result;
  return result;
}

/* The type unit of SIG in the object file's split-DWARF package, made
   the first time a signature asks for it; null when the package has
   none.  */
struct signatured_type *
lookup_package_type_unit (ULONGEST sig)
{
  struct dwp_file *dwp = dwarf2_per_objfile->dwp_file;
  struct dwo_unit *unit = dwp_lookup_unit (dwp, sig, true);
  if (unit == nullptr)
    return nullptr;
  struct dwarf2_reader_private *priv = reader_private ();
  std::unique_ptr<struct signatured_type> type_unit (new signatured_type ());
  struct signatured_type *result = type_unit.get ();
  result->per_cu.offset = unit->offset;
  result->per_cu.length = unit->length;
  result->per_cu.section = unit->section;
  result->per_cu.objfile = dwarf2_per_objfile->objfile;
  result->per_cu.is_debug_types = 1;
  if (dwarf2_per_objfile->using_index)
    result->per_cu.quick = new_quick_data ();
  result->signature = sig;
  result->type_offset_in_tu = unit->type_offset_in_tu;
  result->type_offset_in_section = unit->offset + unit->type_offset_in_tu;
  result->dwo_unit = unit;
  dwarf2_per_objfile->signatured_types[sig] = result;
  priv->package_type_units.push_back (result);
  priv->tu_storage.push_back (std::move (type_unit));
  return result;
}

/* The sections of the ELF file ABFD by their section numbers: its
   section headers are read and each is matched with the section the file
   library made of it by its place in the file.  Empty when the headers
   cannot be read.  */
static std::vector<asection *>
sections_by_elf_number (struct bfd *abfd)
{
  std::vector<asection *> result;
  kez_byte header[64];
  if (bfd_get_flavour (abfd) != bfd_target_elf_flavour
      || bfd_seek (abfd, 0, SEEK_SET) != 0
      || bfd_bread (header, sizeof header, abfd) != sizeof header)
    return result;
  bool is64 = header[4] == 2;
  ULONGEST shoff = is64 ? bfd_get_64 (abfd, header + 0x28)
			: bfd_get_32 (abfd, header + 0x20);
  unsigned int shentsize = bfd_get_16 (abfd, header + (is64 ? 0x3a : 0x2e));
  unsigned int shnum = bfd_get_16 (abfd, header + (is64 ? 0x3c : 0x30));
  if (shnum == 0 || shentsize < (is64 ? 0x28u : 0x18u))
    return result;
  std::vector<kez_byte> table ((size_t) shnum * shentsize);
  if (bfd_seek (abfd, shoff, SEEK_SET) != 0
      || bfd_bread (table.data (), table.size (), abfd) != table.size ())
    return result;
  std::map<std::pair<ULONGEST, ULONGEST>, asection *> by_place;
  for (asection *sectp = abfd->sections; sectp != nullptr; sectp = sectp->next)
    if ((bfd_section_flags (sectp) & SEC_HAS_CONTENTS) != 0)
      by_place.emplace (std::make_pair ((ULONGEST) sectp->filepos,
					(ULONGEST) bfd_section_size (sectp)),
			sectp);
  result.assign (shnum, nullptr);
  for (unsigned int i = 1; i < shnum; i++)
    {
      const kez_byte *entry = table.data () + (size_t) i * shentsize;
      ULONGEST offset = is64 ? bfd_get_64 (abfd, entry + 0x18)
			     : bfd_get_32 (abfd, entry + 0x10);
      ULONGEST size = is64 ? bfd_get_64 (abfd, entry + 0x20)
			   : bfd_get_32 (abfd, entry + 0x14);
      auto found = by_place.find (std::make_pair (offset, size));
      if (found != by_place.end ())
	result[i] = found->second;
    }
  return result;
}

/* The package of the object file: its name followed by ".dwp", beside
   it; null when there is none.  */
static struct dwp_file *
open_dwp_file (void)
{
  struct dwarf2_per_objfile *state = dwarf2_per_objfile;
  if (state->dwp_checked)
    return state->dwp_file;
  state->dwp_checked = 1;
  std::string name = objfile_name (state->objfile);
  size_t slash = name.find_last_of ("/\\");
  std::string dir = slash == std::string::npos ? "." : name.substr (0, slash);
  std::string base
    = (slash == std::string::npos ? name : name.substr (slash + 1)) + ".dwp";
  struct bfd *dbfd = debug_file_open_bare (dir.c_str (), base.c_str ());
  if (dbfd == nullptr)
    return nullptr;
  struct dwp_file *dwp = new dwp_file ();
  dwp->dbfd = dbfd;
  static const struct
  {
    const char *name;
    struct dwarf2_section_info dwp_file::*member;
  } names[] = {
    { ".debug_cu_index", &dwp_file::cu_index },
    { ".debug_tu_index", &dwp_file::tu_index },
    { ".debug_info.dwo", &dwp_file::info },
    { ".debug_types.dwo", &dwp_file::types },
    { ".debug_abbrev.dwo", &dwp_file::abbrev },
    { ".debug_line.dwo", &dwp_file::line },
    { ".debug_loc.dwo", &dwp_file::loc },
    { ".debug_str.dwo", &dwp_file::str },
    { ".debug_str_offsets.dwo", &dwp_file::str_offsets },
    { ".debug_macinfo.dwo", &dwp_file::macinfo },
    { ".debug_macro.dwo", &dwp_file::macro },
  };
  for (asection *sectp = dbfd->sections; sectp != nullptr; sectp = sectp->next)
    for (auto &n : names)
      if (strcmp (bfd_section_name (sectp), n.name) == 0
	  && (bfd_section_flags (sectp) & SEC_HAS_CONTENTS) != 0)
	{
	  (dwp->*n.member).s.section = sectp;
	  (dwp->*n.member).size = bfd_section_size (sectp);
	}
  dwp->sections_by_number = sections_by_elf_number (dbfd);
  /* The two indexes of a package are of one version.  */
  struct dwarf2_section_info *indexes[2] = { &dwp->cu_index, &dwp->tu_index };
  unsigned int versions[2] = { 0, 0 };
  for (int i = 0; i < 2; i++)
    {
      dwarf2_read_section (state->objfile, indexes[i]);
      if (indexes[i]->buffer != nullptr && indexes[i]->size >= 4)
	versions[i] = bfd_get_32 (dbfd, indexes[i]->buffer);
    }
  if (versions[0] != 0 && versions[1] != 0 && versions[0] != versions[1])
    {
      std::string dwp_name = bfd_get_filename (dbfd);
      delete dwp;
      kez_bfd_unref (dbfd);
      raise_error ("Dwarf Error: DWP file CU version %u doesn't match TU "
		   "version %u [in DWP file %s]",
		   versions[0], versions[1], dwp_name.c_str ());
    }
  state->dwp_file = dwp;
  return dwp;
}

/* The split unit of the skeleton unit die COMP_UNIT_DIE, or null with a
   warning when its file cannot be found.  */
struct dwo_unit *
lookup_dwo_unit (struct dwarf2_cu *cu, struct die_info *comp_unit_die)
{
  struct dwarf2_per_cu_data *per_cu = cu->per_cu;
  if (per_cu->dwo_unit != nullptr)
    return per_cu->dwo_unit;
  const char *dwo_name
    = attr_string (dwarf2_attr_no_follow (comp_unit_die, DW_AT_GNU_dwo_name));
  if (dwo_name == nullptr)
    dwo_name
      = attr_string (dwarf2_attr_no_follow (comp_unit_die, DW_AT_dwo_name));
  const char *comp_dir
    = attr_string (dwarf2_attr_no_follow (comp_unit_die, DW_AT_comp_dir));
  struct attribute *id
    = dwarf2_attr_no_follow (comp_unit_die, DW_AT_GNU_dwo_id);
  if (dwo_name == nullptr || id == nullptr)
    return nullptr;
  struct dwp_file *dwp = open_dwp_file ();
  if (dwp != nullptr)
    {
      struct dwo_unit *unit = dwp_lookup_unit (dwp, id->u.unsnd, false);
      if (unit != nullptr)
	{
	  per_cu->dwo_unit = unit;
	  return unit;
	}
    }
  struct dwo_file *dwo = open_dwo_file (dwo_name, comp_dir);
  if (dwo != nullptr)
    {
      auto found = dwo->cus.find (id->u.unsnd);
      if (found != dwo->cus.end ())
	{
	  per_cu->dwo_unit = found->second;
	  return found->second;
	}
    }
  emit_warning ("Could not find DWO CU %s(%s) referenced by CU at offset "
		"0x%lx [in module %s]",
		dwo_name, hex_text (id->u.unsnd),
		(unsigned long) per_cu->offset, objfile_module_name ());
  return nullptr;
}

void
dwp_file_free (struct dwp_file *dwp)
{
  if (dwp == nullptr)
    return;
  kez_bfd_unref (dwp->dbfd);
  delete dwp;
}
