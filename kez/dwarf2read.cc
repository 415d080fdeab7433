/* The DWARF reader: sections and per-object-file state.  */

#include "defs.h"
#include "init.h"
#include "dwarf2read.h"
#include "dwarf2read-internal.h"

#include "addrmap.h"
#include "bcache.h"
#include "block.h"
#include "buildsym.h"
#include "complaints.h"
#include "debug-files.h"
#include "doublest.h"
#include "dwarf2.h"
#include "dwarf2loc.h"
#include "dwarf2macro.h"
#include "exceptions.h"
#include "quit.h"
#include "progspace.h"
#include "kezarch.h"
#include "kezarch-defaults.h"
#include "keztypes.h"
#include "kez_bfd.h"
#include "language-code.h"
#include "minsyms.h"
#include "objfiles.h"
#include "psymtab.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "print-options.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "worker-pool.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "cli/cli-args.h"
#include "common/leb128.h"

#include <hashtab.h>
#include <demangle.h>
#include <libiberty.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <unordered_set>

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

struct dwarf2_per_objfile *dwarf2_per_objfile;

static const struct objfile_registry_key *dwarf2_objfile_data_key_1;
static void free_per_objfile_state (struct objfile *, void *data);

/* The registry slot of the reader's state, made on first use.  */
static const struct objfile_registry_key *
dwarf2_objfile_data_key (void)
{
  if (dwarf2_objfile_data_key_1 == nullptr)
    dwarf2_objfile_data_key_1
      = objfile_registry_key_new (nullptr, free_per_objfile_state);
  return dwarf2_objfile_data_key_1;
}

/* The address-class implementations of DWARF locations.  */
static int dwarf2_locexpr_index;
static int dwarf2_loclist_index;
static int dwarf2_locexpr_block_index;
static int dwarf2_loclist_block_index;

/* The section names, normal and compressed.  */
static const struct dwarf2_debug_sections dwarf2_elf_names = {
  { ".debug_info", ".zdebug_info" },
  { ".debug_abbrev", ".zdebug_abbrev" },
  { ".debug_line", ".zdebug_line" },
  { ".debug_loc", ".zdebug_loc" },
  { ".debug_macinfo", ".zdebug_macinfo" },
  { ".debug_macro", ".zdebug_macro" },
  { ".debug_str", ".zdebug_str" },
  { ".debug_ranges", ".zdebug_ranges" },
  { ".debug_types", ".zdebug_types" },
  { ".debug_addr", ".zdebug_addr" },
  { ".debug_frame", ".zdebug_frame" },
  { ".eh_frame", nullptr },
  { ".kez_index", ".zkez_index" },
};

/* ------------------------------------------------------------------ */
/* Sections.  */

int
section_name_matches (const char *name,
		      const struct dwarf2_section_names *names)
{
  if (name == nullptr)
    return 0;
  if (names->normal != nullptr && strcmp (name, names->normal) == 0)
    return 1;
  if (names->compressed != nullptr && strcmp (name, names->compressed) == 0)
    return 1;
  return 0;
}

int
dwarf2_section_is_empty (const struct dwarf2_section_info *info)
{
  if (info->is_virtual)
    return info->s.containing_section == nullptr || info->size == 0;
  return info->s.section == nullptr || info->size == 0;
}

struct dwarf2_section_info *
get_containing_section (const struct dwarf2_section_info *info)
{
  kez_assert (info->is_virtual);
  return info->s.containing_section;
}

asection *
get_section_bfd_section (const struct dwarf2_section_info *info)
{
  if (info->is_virtual)
    {
      info = info->s.containing_section;
      kez_assert (!info->is_virtual);
    }
  return info->s.section;
}

struct bfd *
get_section_bfd_owner (const struct dwarf2_section_info *info)
{
  asection *sectp = get_section_bfd_section (info);
  return sectp == nullptr ? nullptr : sectp->owner;
}

const char *
get_section_name (const struct dwarf2_section_info *info)
{
  asection *sectp = get_section_bfd_section (info);
  kez_assert (sectp != NULL);
  return bfd_section_name (sectp);
}

int
get_section_flags (const struct dwarf2_section_info *info)
{
  asection *sectp = get_section_bfd_section (info);
  kez_assert (sectp != NULL);
  return bfd_section_flags (sectp);
}

const char *
get_section_file_name (const struct dwarf2_section_info *info)
{
  struct bfd *abfd = get_section_bfd_owner (info);
  return abfd == nullptr ? "<unknown>" : bfd_get_filename (abfd);
}

/* Fill in the contents of the non-empty section INFO.  */
static void
read_section_contents (struct objfile *objfile,
		       struct dwarf2_section_info *info)
{
  if (info->is_virtual)
    {
      struct dwarf2_section_info *containing = get_containing_section (info);
      if ((get_section_flags (containing) & SEC_RELOC) != 0)
	raise_error ("Dwarf Error: DWP format V2 with relocations is not "
		     "supported in section %s [in module %s]",
		     get_section_name (info), get_section_file_name (info));
      dwarf2_read_section (objfile, containing);
      kez_assert (info->virtual_offset + info->size <= containing->size);
      kez_assert (containing->buffer != NULL);
      info->buffer = containing->buffer + info->virtual_offset;
      return;
    }

  asection *sectp = info->s.section;
  struct bfd *abfd = sectp->owner;
  kez_assert (abfd != NULL);

  if ((bfd_section_flags (sectp) & SEC_RELOC) == 0)
    {
      bfd_size_type size = 0;
      info->buffer = kez_bfd_map_section (sectp, &size);
      info->size = size;
      return;
    }

  /* A section of a damaged file can claim more bytes than the file holds
     (and than an obstack allocation can take).  */
  const bfd_size_type room = std::max<bfd_size_type> (
    info->size, bfd_get_section_alloc_size (abfd, sectp));
  const ufile_ptr file_size = bfd_get_file_size (abfd);
  if (file_size != 0 && room > file_size)
    raise_error ("Dwarf Error: section %s is larger than its file "
		 "[in module %s]",
		 bfd_section_name (sectp), bfd_get_filename (abfd));
  kez_byte *buf = (kez_byte *) obstack_alloc (&objfile->objfile_obstack, room);
  kez_byte *relocated = symfile_relocate_debug_section (objfile, sectp, buf);
  if (relocated != nullptr)
    {
      info->buffer = relocated;
      return;
    }
  if (bfd_seek (abfd, sectp->filepos, SEEK_SET) != 0
      || bfd_bread (buf, info->size, abfd) != info->size)
    raise_error ("Dwarf Error: Can't read DWARF data in section %s "
		 "[in module %s]",
		 bfd_section_name (sectp), bfd_get_filename (abfd));
  info->buffer = buf;
}

/* Read INFO's contents once: mapped, relocated into OBJFILE's obstack, or
   a slice of its containing section; an empty section keeps a null
   buffer.  INFO stays unread when that fails.  On a helper thread of
   psymtab building, a section not read before gives the unit up.  */
void
dwarf2_read_section (struct objfile *objfile, struct dwarf2_section_info *info)
{
  if (info->readin)
    return;
  /* The helpers of psymtab building only read sections read before.  */
  worker_give_up_if_helper ();
  info->buffer = nullptr;

  /* A section whose contents could not be read stays unread: its size
     alone must not pass for data, so every later user meets the same
     error instead of a missing buffer.  It is marked read only once its
     contents are there, and nothing is undone on an error: the cleanups
     that run when the error is raised may already have freed the objfile
     that holds INFO.  */
  if (!dwarf2_section_is_empty (info))
    read_section_contents (objfile, info);
  info->readin = 1;
}

/* Record SECTP of ABFD in the current state when its name is one of
   NAMES.  */
static void
dwarf2_note_section (struct bfd *abfd, asection *sectp,
		     const struct dwarf2_debug_sections *names)
{
  struct dwarf2_per_objfile *state = dwarf2_per_objfile;
  flagword flags = bfd_section_flags (sectp);
  const char *name = bfd_section_name (sectp);

  if ((flags & SEC_LOAD) != 0 && bfd_section_vma (sectp) == 0)
    state->has_section_at_zero = 1;
  if ((flags & SEC_HAS_CONTENTS) == 0)
    return;
  (void) abfd;

  struct
  {
    const struct dwarf2_section_names *names;
    struct dwarf2_section_info *info;
  } table[] = {
    { &names->info, &state->info },
    { &names->abbrev, &state->abbrev },
    { &names->line, &state->line },
    { &names->loc, &state->loc },
    { &names->macinfo, &state->macinfo },
    { &names->macro, &state->macro },
    { &names->str, &state->str },
    { &names->addr, &state->addr },
    { &names->frame, &state->frame },
    { &names->eh_frame, &state->eh_frame },
    { &names->ranges, &state->ranges },
  };
  for (auto &entry : table)
    if (section_name_matches (name, entry.names))
      {
	entry.info->s.section = sectp;
	entry.info->size = bfd_section_size (sectp);
	return;
      }
  if (section_name_matches (name, &names->types))
    {
      struct dwarf2_section_info info;
      memset (&info, 0, sizeof info);
      info.s.section = sectp;
      info.size = bfd_section_size (sectp);
      state->type_sections.push_back (info);
      return;
    }
  if (section_name_matches (name, &names->index_section))
    {
      state->index_section.s.section = sectp;
      state->index_section.size = bfd_section_size (sectp);
    }
}

struct dwarf2_per_objfile *
dwarf2_per_objfile_get (struct objfile *objfile)
{
  return (struct dwarf2_per_objfile *) objfile_registry_get (
    objfile, dwarf2_objfile_data_key ());
}

/* Whether OBJFILE has .debug_info and .debug_abbrev of its own.  The first
   call makes the reader's state of OBJFILE with its sections noted (not
   read); every call makes that state the current one.  */
int
dwarf2_objfile_has_info (struct objfile *objfile)
{
  struct dwarf2_per_objfile *state = dwarf2_per_objfile_get (objfile);
  if (state == nullptr)
    {
      state = new struct dwarf2_per_objfile ();
      objfile_registry_set (objfile, dwarf2_objfile_data_key (), state);
      dwarf2_per_objfile = state;
      for (asection *sectp = objfile->obfd->sections; sectp != nullptr;
	   sectp = sectp->next)
	dwarf2_note_section (objfile->obfd, sectp, &dwarf2_elf_names);
      state->objfile = objfile;
    }
  dwarf2_per_objfile = state;
  return (state->info.s.section != nullptr && !state->info.is_virtual
	  && state->abbrev.s.section != nullptr && !state->abbrev.is_virtual);
}

void
dw2_setup (struct objfile *objfile)
{
  dwarf2_per_objfile = dwarf2_per_objfile_get (objfile);
  kez_assert (dwarf2_per_objfile);
}

/* The BFD section, contents and size of OBJFILE's .debug_frame or
   .eh_frame, read here if need be; the contents belong to the reader's
   state.  All null when the reader has no state for OBJFILE.  */
void
dwarf2_get_section_info (struct objfile *objfile,
			 enum dwarf2_section_enum which, asection **sectp,
			 const kez_byte **bufp, bfd_size_type *sizep)
{
  struct dwarf2_per_objfile *data = dwarf2_per_objfile_get (objfile);
  if (data == nullptr)
    {
      *sectp = nullptr;
      *bufp = nullptr;
      *sizep = 0;
      return;
    }
  struct dwarf2_section_info *info;
  switch (which)
    {
    case DWARF2_DEBUG_FRAME:
      info = &data->frame;
      break;
    case DWARF2_EH_FRAME:
      info = &data->eh_frame;
      break;
    default:
      raise_internal_error ("dwarf2read", __LINE__, "%s: %s",
			    "dwarf2_get_section_info", "unexpected section");
    }
  dwarf2_read_section (objfile, info);
  *sectp = get_section_bfd_section (info);
  *bufp = info->buffer;
  *sizep = info->size;
}

/* ------------------------------------------------------------------ */
/* Units read into memory.  */

dwarf2_cu::dwarf2_cu ()
{
  obstack_init (&comp_unit_obstack);
}

dwarf2_cu::~dwarf2_cu ()
{
  obstack_free (&comp_unit_obstack, nullptr);
}

void
dwarf2_cu::forget_dies ()
{
  die_hash.clear ();
  piece_tops_read.clear ();
  dies = nullptr;
  obstack_free (&comp_unit_obstack, nullptr);
  obstack_init (&comp_unit_obstack);
}

/* Methods whose physnames wait for the end of their unit's expansion:
   computing one may need the types of the class they belong to.  */
struct delayed_method_info
{
  struct type *type;
  int fnfield_index;
  int index;
  const char *name;
  struct die_info *die;
  struct dwarf2_cu *cu;
};

/* The methods delayed by the units being expanded.  */
static std::vector<struct delayed_method_info> delayed_methods;

static std::unordered_map<const struct dwarf2_per_objfile *,
			  std::unique_ptr<struct dwarf2_reader_private>>
  reader_privates;

struct dwarf2_reader_private *
reader_private (void)
{
  auto &slot = reader_privates[dwarf2_per_objfile];
  if (slot == nullptr)
    slot.reset (new dwarf2_reader_private ());
  return slot.get ();
}

/* "set debug dwarf2-read" and "maintenance set dwarf2 max-cache-age".  */
unsigned int dwarf2_read_debug;
static int dwarf2_max_cache_age = 5;
/* "maintenance set dwarf2 worker-threads": the threads that build the
   partial symtabs of a file, 0 for the default.  */
static int dwarf2_worker_threads = 0;

const char *
objfile_module_name (void)
{
  return objfile_name (dwarf2_per_objfile->objfile);
}

static struct bfd *
cu_bfd (struct dwarf2_cu *cu)
{
  return cu->objfile->obfd;
}

static const char *
dwarf_tag_name (unsigned int tag)
{
  const char *name = get_DW_TAG_name (tag);
  return name != nullptr ? name : "DW_TAG_<unknown>";
}

static const char *
dwarf_attr_name (unsigned int attr)
{
  const char *name = get_DW_AT_name (attr);
  return name != nullptr ? name : "DW_AT_<unknown>";
}

static const char *
dwarf_form_name (unsigned int form)
{
  const char *name = get_DW_FORM_name (form);
  return name != nullptr ? name : "DW_FORM_<unknown>";
}

/* ------------------------------------------------------------------ */
/* Bounded reading.  Every read checks the end of its buffer.  */

void
dwarf2_runs_off (const struct dwarf2_section_info *section)
{
  raise_error ("debug info runs off end of %s section [in module %s]",
	       section != nullptr && get_section_bfd_section (section)
		 ? get_section_name (section)
		 : ".debug_info",
	       objfile_module_name ());
}

/* The NUL-terminated string at OFFSET of SECTION, checked to lie inside
   it; FORM_NAME names the form for the messages.  */
static const char *
read_indirect_string_at (struct objfile *objfile,
			 struct dwarf2_section_info *section, ULONGEST offset,
			 const char *form_name, const char *section_name)
{
  dwarf2_read_section (objfile, section);
  if (section->buffer == nullptr)
    raise_error ("%s used without %s section [in module %s]", form_name,
		 section_name, objfile_module_name ());
  if (offset >= section->size)
    raise_error ("%s pointing outside of %s section [in module %s]", form_name,
		 section_name, objfile_module_name ());
  const kez_byte *start = section->buffer + offset;
  if (memchr (start, '\0', section->size - offset) == nullptr)
    raise_error ("%s pointing outside of %s section [in module %s]", form_name,
		 section_name, objfile_module_name ());
  if (*start == '\0')
    return nullptr;
  return (const char *) start;
}

/* ------------------------------------------------------------------ */
/* Unit headers.  */

/* The debug format a unit of VERSION is shown as.  */
static const char *
dwarf_format_name (int version)
{
  switch (version)
    {
    case 3:
      return "DWARF 3";
    case 4:
      return "DWARF 4";
    default:
      return "DWARF 2";
    }
}

/* The versions of the unit headers this reader reads.  */
static bool
unit_version_is_read (int version)
{
  return version >= 2 && version <= 4;
}

[[noreturn]] static void
unit_version_refuse (int version)
{
  raise_error ("Dwarf Error: wrong version in compilation unit header "
	       "(is %d, should be 2, 3, or 4) [in module %s]",
	       version, objfile_module_name ());
}

/* The version of the units of the debug-info section SECTP when none of
   them has a version this reader reads, found from their headers alone
   (the section is neither read in whole nor kept); 0 when one of them can
   be read, or the headers are damaged, which reading the units then
   tells.  A file whose every unit is of a later version is refused so
   before its sections are read.  With FIRST_ONLY the first unit decides:
   a separate debug file comes from one build of its program, and walking
   every header of a compressed section costs decompressing all of it.  */
static int
version_of_unread_units (asection *sectp, bool first_only)
{
  struct bfd *abfd = sectp->owner;
  const bfd_size_type size = bfd_section_size (sectp);
  kez_bfd_section_stream stream (sectp);
  int first_version = 0;
  for (bfd_size_type offset = 0; offset < size;)
    {
      kez_byte head[14];
      if (size - offset < 6 || !stream.read (head, 6))
	return 0;
      ULONGEST length = bfd_get_32 (abfd, head);
      unsigned int initial = 4;
      int version = bfd_get_16 (abfd, head + 4);
      if (length == 0xffffffff)
	{
	  if (size - offset < 14 || !stream.read (head + 6, 8))
	    return 0;
	  length = bfd_get_64 (abfd, head + 4);
	  initial = 12;
	  version = bfd_get_16 (abfd, head + 12);
	}
      else if (length >= 0xfffffff0)
	return 0;
      if (unit_version_is_read (version) || length < 2
	  || length > size - offset - initial)
	return 0;
      if (first_only)
	return version;
      if (!stream.skip (length - 2))
	return 0;
      if (first_version == 0)
	first_version = version;
      offset += initial + length;
    }
  return first_version;
}

/* Fill HEADER from the unit header at OFFSET of SECTION (a type unit's
   with IS_DEBUG_TYPES), reading SECTION and ABBREV_SECTION if need be.
   Errors on a bad length, an unread version, an abbreviation offset past
   ABBREV_SECTION or a bad address size.  */
void
read_comp_unit_head (struct comp_unit_head *header,
		     struct dwarf2_section_info *section, ULONGEST offset,
		     struct dwarf2_section_info *abbrev_section,
		     int is_debug_types)
{
  struct objfile *objfile = dwarf2_per_objfile->objfile;
  dwarf2_read_section (objfile, section);
  struct dwarf_cursor cur;
  cur.p = section->buffer + offset;
  cur.end = section->buffer + section->size;
  cur.section = section;
  cur.abfd = get_section_bfd_owner (section);
  if (cur.abfd == nullptr)
    cur.abfd = objfile->obfd;

  memset (header, 0, sizeof *header);
  header->offset = offset;
  ULONGEST length = cur.u32 ();
  if (length == 0xffffffff)
    {
      length = cur.u64 ();
      header->offset_size = 8;
      header->initial_length_size = 12;
    }
  else if (length >= 0xfffffff0)
    raise_error ("Dwarf Error: bad length (0x%lx) in compilation unit "
		 "header (offset 0x%lx + 0) [in module %s]",
		 (unsigned long) length, (unsigned long) offset,
		 objfile_module_name ());
  else
    {
      header->offset_size = 4;
      header->initial_length_size = 4;
    }
  header->length = length;
  if (length > section->size
      || offset + header->initial_length_size + length > section->size)
    raise_error ("Dwarf Error: bad length (0x%lx) in compilation unit "
		 "header (offset 0x%lx + 0) [in module %s]",
		 (unsigned long) length, (unsigned long) offset,
		 objfile_module_name ());
  cur.end = section->buffer + offset + header->initial_length_size + length;
  header->version = cur.u16 ();
  if (!unit_version_is_read (header->version))
    unit_version_refuse (header->version);
  header->abbrev_offset = cur.offset (header->offset_size);
  header->addr_size = cur.u8 ();
  header->signed_addr_p = bfd_get_sign_extend_vma (cur.abfd) > 0;
  if (is_debug_types)
    {
      header->signature = cur.u64 ();
      header->type_offset_in_tu = cur.offset (header->offset_size);
    }
  header->first_die_offset = cur.p - (section->buffer + offset);

  dwarf2_read_section (objfile, abbrev_section);
  if (header->abbrev_offset >= abbrev_section->size)
    raise_error ("Dwarf Error: bad offset (0x%lx) in compilation unit "
		 "header (offset 0x%lx + 6) [in module %s]",
		 (unsigned long) header->abbrev_offset, (unsigned long) offset,
		 objfile_module_name ());
  if (header->addr_size != 1 && header->addr_size != 2
      && header->addr_size != 4 && header->addr_size != 8)
    raise_error ("Dwarf Error: bad address size %d in compilation unit "
		 "header (offset 0x%lx + 11) [in module %s]",
		 header->addr_size, (unsigned long) offset,
		 objfile_module_name ());
}

/* ------------------------------------------------------------------ */
/* Abbreviations.  */

/* Guards the abbreviation cache while units are read on helper
   threads.  */
static std::mutex abbrev_cache_lock;

/* The abbreviation table at OFFSET of SECTION, read on first use and then
   owned by the cache of the reader's private state; safe on the helper
   threads.  The first definition of a code wins.  */
const struct abbrev_table *
abbrev_table_read (struct dwarf2_section_info *section, ULONGEST offset)
{
  std::lock_guard<std::mutex> hold (abbrev_cache_lock);
  struct dwarf2_reader_private *priv = reader_private ();
  auto key
    = std::make_pair ((const struct dwarf2_section_info *) section, offset);
  auto found = priv->abbrev_cache.find (key);
  if (found != priv->abbrev_cache.end ())
    return found->second.get ();

  struct objfile *objfile = dwarf2_per_objfile->objfile;
  dwarf2_read_section (objfile, section);
  std::unique_ptr<struct abbrev_table> table (new abbrev_table ());
  struct dwarf_cursor cur;
  cur.p = section->buffer + offset;
  cur.end = section->buffer + section->size;
  cur.section = section;
  cur.abfd = objfile->obfd;
  while (cur.p < cur.end)
    {
      unsigned int code = cur.uleb ();
      if (code == 0)
	break;
      struct abbrev_info info = {};
      info.tag = cur.uleb ();
      info.has_children = cur.u8 ();
      info.defined = 1;
      info.first = (unsigned int) table->attrs.size ();
      while (true)
	{
	  struct attr_abbrev attr;
	  attr.name = cur.uleb ();
	  attr.form = cur.uleb ();
	  LONGEST implicit_const = 0;
	  if (attr.form == DW_FORM_implicit_const)
	    implicit_const = cur.sleb ();
	  if (attr.name == 0 && attr.form == 0)
	    break;
	  if (info.count >= 0xffff)
	    raise_error ("Dwarf Error: abbrev %u has too many attributes "
			 "[in module %s]",
			 code, objfile_module_name ());
	  if (attr.form == DW_FORM_implicit_const)
	    table->implicit_consts.emplace (
	      (unsigned int) table->attrs.size (), implicit_const);
	  table->attrs.push_back (attr);
	  info.count++;
	}
      /* The first definition of a code wins (the attributes of a later
	 one stay unused).  */
      if (table->find (code) != nullptr)
	continue;
      /* Codes numbering the table from 1 go to the dense part, with
	 room for a few gaps.  */
      if (code - 1 < table->dense.size ())
	table->dense[code - 1] = info;
      else if (code - 1 <= 2 * table->dense.size () + 16)
	{
	  table->dense.resize (code);
	  table->dense[code - 1] = info;
	}
      else
	table->sparse.emplace (code, info);
    }
  /* The tables of every unit read stay: none keeps the room its growing
     left.  */
  table->dense.shrink_to_fit ();
  table->attrs.shrink_to_fit ();
  const struct abbrev_table *result = table.get ();
  priv->abbrev_cache.emplace (key, std::move (table));
  return result;
}

/* ------------------------------------------------------------------ */
/* Attributes.  */

static struct dwarf2_section_info *dwz_str_section (void);

static struct dwarf2_section_info *
cu_str_section (struct dwarf2_cu *cu)
{
  if (cu->dwo_file != nullptr)
    return &cu->dwo_file->str;
  if (cu->per_cu != nullptr && cu->per_cu->is_dwz)
    {
      struct dwarf2_section_info *str = dwz_str_section ();
      if (str != nullptr)
	return str;
    }
  return &dwarf2_per_objfile->str;
}

/* The address at INDEX of the .debug_addr table at ADDR_BASE, ADDR_SIZE
   bytes wide, in CU's byte order (the object file's when CU is null).
   Errors when there is no .debug_addr or INDEX is outside it.  */
static CORE_ADDR
read_addr_index_1 (struct dwarf2_cu *cu, ULONGEST addr_base,
		   unsigned int addr_size, ULONGEST index)
{
  struct objfile *objfile = dwarf2_per_objfile->objfile;
  struct dwarf2_section_info *addr = &dwarf2_per_objfile->addr;
  dwarf2_read_section (objfile, addr);
  if (addr->buffer == nullptr)
    raise_error ("DW_FORM_addr_index used without .debug_addr section "
		 "[in module %s]",
		 objfile_module_name ());
  ULONGEST pos = addr_base + index * addr_size;
  if (index > addr->size || pos >= addr->size || addr->size - pos < addr_size)
    raise_error ("DW_FORM_addr_index pointing outside of .debug_addr "
		 "section [in module %s]",
		 objfile_module_name ());
  struct dwarf_cursor cur;
  cur.p = addr->buffer + pos;
  cur.end = addr->buffer + addr->size;
  cur.section = addr;
  cur.abfd = cu != nullptr ? cu_bfd (cu) : objfile->obfd;
  return cur.address (addr_size);
}

/* The string at INDEX of the .debug_str_offsets.dwo table of CU's split
   file, pointing into its .debug_str.dwo.  Errors outside a split unit or
   outside the table.  */
static const char *
read_str_index (struct dwarf2_cu *cu, ULONGEST index)
{
  struct objfile *objfile = dwarf2_per_objfile->objfile;
  const char *form_name = "DW_FORM_GNU_str_index";
  if (cu->dwo_file == nullptr)
    raise_error ("Dwarf Error: %s found in non-DWO CU [in module %s]",
		 form_name, objfile_module_name ());
  struct dwarf2_section_info *offsets = &cu->dwo_file->str_offsets;
  dwarf2_read_section (objfile, offsets);
  if (offsets->buffer == nullptr)
    raise_error ("%s used without .debug_str_offsets.dwo section in CU at "
		 "offset 0x%lx [in module %s]",
		 form_name, (unsigned long) cu->header.offset,
		 objfile_module_name ());
  ULONGEST pos = index * cu->header.offset_size;
  if (index > offsets->size || pos >= offsets->size
      || offsets->size - pos < cu->header.offset_size)
    raise_error ("%s pointing outside of .debug_str_offsets.dwo section in "
		 "CU at offset 0x%lx [in module %s]",
		 form_name, (unsigned long) cu->header.offset,
		 objfile_module_name ());
  struct dwarf_cursor cur;
  cur.p = offsets->buffer + pos;
  cur.end = offsets->buffer + offsets->size;
  cur.section = offsets;
  cur.abfd = cu_bfd (cu);
  ULONGEST str_offset = cur.offset (cu->header.offset_size);
  return read_indirect_string_at (objfile, &cu->dwo_file->str, str_offset,
				  form_name, ".debug_str.dwo");
}

static struct dwarf2_section_info *dwz_info_section (void);

/* Read one attribute value of form FORM at CUR into ATTR.  */
static void
read_attribute_value (struct dwarf_cursor &cur, struct attribute *attr,
		      unsigned int form, LONGEST implicit_const,
		      struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  const struct comp_unit_head *header = &cu->header;
  attr->form = form;
  switch (form)
    {
    case DW_FORM_ref_addr:
      if (header->version == 2)
	attr->u.unsnd = cur.address (header->addr_size);
      else
	attr->u.unsnd = cur.offset (header->offset_size);
      break;
    case DW_FORM_GNU_ref_alt:
      attr->u.unsnd = cur.offset (header->offset_size);
      break;
    case DW_FORM_addr:
      attr->u.addr = cur.address (header->addr_size);
      break;
    case DW_FORM_block2:
    case DW_FORM_block4:
    case DW_FORM_block:
    case DW_FORM_block1:
    case DW_FORM_exprloc:
      {
	ULONGEST size;
	if (form == DW_FORM_block2)
	  size = cur.u16 ();
	else if (form == DW_FORM_block4)
	  size = cur.u32 ();
	else if (form == DW_FORM_block1)
	  size = cur.u8 ();
	else
	  size = cur.uleb ();
	struct dwarf_block *blk
	  = XOBNEW (&cu->comp_unit_obstack, struct dwarf_block);
	blk->size = size;
	cur.need (size);
	blk->data = cur.p;
	cur.p += size;
	attr->u.blk = blk;
      }
      break;
    case DW_FORM_data2:
      attr->u.unsnd = cur.u16 ();
      break;
    case DW_FORM_data4:
      attr->u.unsnd = cur.u32 ();
      break;
    case DW_FORM_data8:
      attr->u.unsnd = cur.u64 ();
      break;
    case DW_FORM_sec_offset:
      attr->u.unsnd = cur.offset (header->offset_size);
      break;
    case DW_FORM_string:
      attr->u.str = cur.cstring ();
      break;
    case DW_FORM_strp:
      attr->u.str = read_indirect_string_at (objfile, cu_str_section (cu),
					     cur.offset (header->offset_size),
					     "DW_FORM_strp", ".debug_str");
      break;
    case DW_FORM_GNU_strp_alt:
      {
	ULONGEST str_offset = cur.offset (header->offset_size);
	struct dwarf2_section_info *str = dwz_str_section ();
	if (str == nullptr)
	  raise_error ("DW_FORM_GNU_strp_alt used without .debug_str section "
		       "[in module %s]",
		       objfile_module_name ());
	if (str_offset >= str->size)
	  raise_error ("DW_FORM_GNU_strp_alt pointing outside of .debug_str "
		       "section [in module %s]",
		       objfile_module_name ());
	attr->u.str = read_indirect_string_at (
	  objfile, str, str_offset, "DW_FORM_GNU_strp_alt", ".debug_str");
      }
      break;
    case DW_FORM_flag:
    case DW_FORM_data1:
      attr->u.unsnd = cur.u8 ();
      break;
    case DW_FORM_flag_present:
      attr->u.unsnd = 1;
      break;
    case DW_FORM_sdata:
      attr->u.snd = cur.sleb ();
      break;
    case DW_FORM_udata:
      attr->u.unsnd = cur.uleb ();
      break;
    case DW_FORM_implicit_const:
      attr->u.snd = implicit_const;
      break;
    case DW_FORM_ref1:
      attr->u.unsnd = header->offset + cur.u8 ();
      break;
    case DW_FORM_ref2:
      attr->u.unsnd = header->offset + cur.u16 ();
      break;
    case DW_FORM_ref4:
      attr->u.unsnd = header->offset + cur.u32 ();
      break;
    case DW_FORM_ref8:
      attr->u.unsnd = header->offset + cur.u64 ();
      break;
    case DW_FORM_ref_udata:
      attr->u.unsnd = header->offset + cur.uleb ();
      break;
    case DW_FORM_ref_sig8:
      attr->u.signature = cur.u64 ();
      break;
    case DW_FORM_indirect:
      {
	unsigned int real_form = cur.uleb ();
	if (real_form == DW_FORM_indirect
	    || real_form == DW_FORM_implicit_const)
	  raise_error ("Dwarf Error: %s [in module %s]",
		       "unexpected attribute form: DW_FORM_indirect",
		       objfile_module_name ());
	read_attribute_value (cur, attr, real_form, 0, cu);
      }
      break;
    case DW_FORM_GNU_addr_index:
      attr->u.addr = read_addr_index_1 (cu, cu->addr_base, header->addr_size,
					cur.uleb ());
      break;
    case DW_FORM_GNU_str_index:
      attr->u.str = read_str_index (cu, cur.uleb ());
      break;
    default:
      raise_error ("Dwarf Error: Cannot handle %s in DWARF reader [in module "
		   "%s]",
		   dwarf_form_name (form), objfile_module_name ());
    }
}

static int
attr_form_is_block (const struct attribute *attr)
{
  return (attr != nullptr
	  && (attr->form == DW_FORM_block1 || attr->form == DW_FORM_block2
	      || attr->form == DW_FORM_block4 || attr->form == DW_FORM_block
	      || attr->form == DW_FORM_exprloc));
}

static int
attr_form_is_section_offset (const struct attribute *attr)
{
  return (attr->form == DW_FORM_data4 || attr->form == DW_FORM_data8
	  || attr->form == DW_FORM_sec_offset);
}

/* Whether ATTR's form is a constant one; data4 and data8 count, though
   they may also be section offsets.  */
static int
attr_form_is_constant (const struct attribute *attr)
{
  switch (attr->form)
    {
    case DW_FORM_sdata:
    case DW_FORM_udata:
    case DW_FORM_data1:
    case DW_FORM_data2:
    case DW_FORM_data4:
    case DW_FORM_data8:
    case DW_FORM_implicit_const:
      return 1;
    default:
      return 0;
    }
}

/* Whether ATTR's form refers to a DIE by offset: in its unit, in the
   section or in the alternate file.  A type signature does not count.  */
static int
attr_form_is_ref (const struct attribute *attr)
{
  switch (attr->form)
    {
    case DW_FORM_ref_addr:
    case DW_FORM_ref1:
    case DW_FORM_ref2:
    case DW_FORM_ref4:
    case DW_FORM_ref8:
    case DW_FORM_ref_udata:
    case DW_FORM_GNU_ref_alt:
      return 1;
    default:
      return 0;
    }
}

static int
attr_is_string (const struct attribute *attr)
{
  return (attr->form == DW_FORM_string || attr->form == DW_FORM_strp
	  || attr->form == DW_FORM_GNU_strp_alt
	  || attr->form == DW_FORM_GNU_str_index);
}

/* ATTR's value, signed as its form says; DEFAULT_VALUE with a complaint
   when ATTR is not of a constant form.  */
static LONGEST
constant_attribute_value (const struct attribute *attr, LONGEST default_value)
{
  switch (attr->form)
    {
    case DW_FORM_sdata:
    case DW_FORM_implicit_const:
      return attr->u.snd;
    case DW_FORM_udata:
    case DW_FORM_data1:
    case DW_FORM_data2:
    case DW_FORM_data4:
    case DW_FORM_data8:
      return attr->u.unsnd;
    default:
      raise_complaint (&symfile_complaints,
		       "Attribute value is not a constant (%s)",
		       dwarf_form_name (attr->form));
      return default_value;
    }
}

/* ------------------------------------------------------------------ */
/* DIEs.  */

/* Read the DIE at CUR; a DIE read only to be dropped (not KEEP) is not
   recorded by its offset.  */
struct die_info *
read_one_die (struct dwarf_cursor &cur, struct dwarf2_cu *cu, int *is_null,
	      bool keep)
{
  ULONGEST offset = cur.p - cu->die_section->buffer;
  unsigned int code = cur.uleb ();
  if (code == 0)
    {
      *is_null = 1;
      return nullptr;
    }
  *is_null = 0;
  const struct abbrev_table *table = cu->abbrev_table;
  const struct abbrev_info *found = table->find (code);
  if (found == nullptr)
    raise_error ("Dwarf Error: could not find abbrev number %d [in module "
		 "%s]",
		 code, objfile_module_name ());
  const struct abbrev_info &abbrev = *found;
  struct die_info *die = XOBNEW (&cu->comp_unit_obstack, struct die_info);
  memset (die, 0, sizeof *die);
  die->tag = abbrev.tag;
  die->has_children = abbrev.has_children;
  die->abbrev = code;
  die->offset = offset;
  die->num_attrs = abbrev.count;
  die->attrs
    = XOBNEWVEC (&cu->comp_unit_obstack, struct attribute, die->num_attrs);
  const struct attr_abbrev *attrs = table->attrs.data () + abbrev.first;
  for (unsigned int i = 0; i < die->num_attrs; i++)
    {
      memset (&die->attrs[i], 0, sizeof (struct attribute));
      die->attrs[i].name = attrs[i].name;
      LONGEST implicit_const = 0;
      if (attrs[i].form == DW_FORM_implicit_const)
	implicit_const = table->implicit_consts.at (abbrev.first + i);
      read_attribute_value (cur, &die->attrs[i], attrs[i].form, implicit_const,
			    cu);
    }
  if (keep)
    cu->die_hash.set (offset, die);
  return die;
}

static enum language unit_die_language (struct die_info *unit_die,
					enum language default_language);

/* Read the DIE tree that starts at CUR (the unit DIE) up to the end of
   the unit.  For the partial symtab of a C unit (FOR_SCAN), the DIEs
   within its functions, structures and unions are read (meeting what is
   wrong with them as when they are kept) and dropped: that scan never
   looks at them, and a reference to one of them finds nothing, which
   gives the unit up to a full reading.  */
static struct die_info *
read_die_tree (struct dwarf_cursor &cur, struct dwarf2_cu *cu,
	       bool for_scan = false)
{
  int is_null;
  struct die_info *top = read_one_die (cur, cu, &is_null);
  if (top == nullptr)
    return nullptr;
  if (!top->has_children)
    return top;
  if (for_scan && unit_die_language (top, language_minimal) != language_c)
    for_scan = false;
  struct die_info *parent = top;
  struct die_info **link = &top->child;
  /* The readers of a tree walk it recursively: a nesting deeper than any
     program's only comes from damage.  */
  const int max_depth = 4096;
  int depth = 1;
  /* While the DIEs below DROPPING are dropped: the depth of its
     children.  */
  struct die_info *dropping = nullptr;
  int dropped_depth = 0;
  while (true)
    {
      if (cur.p >= cur.end)
	break;
      if (dropping != nullptr)
	{
	  void *mark = obstack_alloc (&cu->comp_unit_obstack, 0);
	  struct die_info *die = read_one_die (cur, cu, &is_null, false);
	  bool children = die != nullptr && die->has_children;
	  if (die != nullptr && die->tag == DW_TAG_inlined_subroutine)
	    for (unsigned int i = 0; i < die->num_attrs; i++)
	      if (die->attrs[i].name == DW_AT_abstract_origin
		  && attr_form_is_ref (&die->attrs[i]))
		cu->inline_origins.push_back (
		  { die->attrs[i].u.unsnd, dropping->offset, false });
	  obstack_free (&cu->comp_unit_obstack, mark);
	  if (is_null)
	    {
	      if (--depth < dropped_depth)
		{
		  link = &dropping->sibling;
		  dropping = nullptr;
		}
	    }
	  else if (children && ++depth > max_depth)
	    raise_error ("Dwarf Error: DIEs nested too deeply in the unit at "
			 "offset 0x%lx [in module %s]",
			 (unsigned long) cu->header.offset,
			 objfile_module_name ());
	  continue;
	}
      struct die_info *die = read_one_die (cur, cu, &is_null);
      if (is_null)
	{
	  if (parent == top)
	    break;
	  link = &parent->sibling;
	  parent = parent->parent;
	  depth--;
	  continue;
	}
      die->parent = parent;
      *link = die;
      if (die->has_children)
	{
	  if (++depth > max_depth)
	    raise_error ("Dwarf Error: DIEs nested too deeply in the unit at "
			 "offset 0x%lx [in module %s]",
			 (unsigned long) cu->header.offset,
			 objfile_module_name ());
	  if (for_scan
	      && (die->tag == DW_TAG_subprogram
		  || die->tag == DW_TAG_structure_type
		  || die->tag == DW_TAG_union_type))
	    {
	      dropping = die;
	      dropped_depth = depth;
	      continue;
	    }
	  parent = die;
	  link = &die->child;
	}
      else
	link = &die->sibling;
    }
  return top;
}

struct attribute *
dwarf2_attr_no_follow (struct die_info *die, unsigned int name)
{
  for (unsigned int i = 0; i < die->num_attrs; i++)
    if (die->attrs[i].name == name)
      return &die->attrs[i];
  return nullptr;
}

static struct die_info *follow_die_ref (struct die_info *src_die,
					const struct attribute *attr,
					struct dwarf2_cu **ref_cu);

/* Attribute NAME of DIE, looking through DW_AT_specification and
   DW_AT_abstract_origin.  */
static struct attribute *
dwarf2_attr (struct die_info *die, unsigned int name, struct dwarf2_cu *cu)
{
  for (int depth = 0; die != nullptr && depth < 64; depth++)
    {
      struct attribute *spec = nullptr;
      for (unsigned int i = 0; i < die->num_attrs; i++)
	{
	  if (die->attrs[i].name == name)
	    return &die->attrs[i];
	  if (die->attrs[i].name == DW_AT_specification
	      || die->attrs[i].name == DW_AT_abstract_origin)
	    spec = &die->attrs[i];
	}
      if (spec == nullptr || !attr_form_is_ref (spec))
	break;
      die = follow_die_ref (die, spec, &cu);
    }
  return nullptr;
}

static int
dwarf2_flag_true_p (struct die_info *die, unsigned int name,
		    struct dwarf2_cu *cu)
{
  struct attribute *attr = dwarf2_attr (die, name, cu);
  return attr != nullptr && attr->u.unsnd != 0;
}

static int
die_is_declaration (struct die_info *die, struct dwarf2_cu *cu)
{
  return (dwarf2_flag_true_p (die, DW_AT_declaration, cu)
	  && dwarf2_attr (die, DW_AT_specification, cu) == nullptr);
}

const char *
attr_string (const struct attribute *attr)
{
  return attr != nullptr && attr_is_string (attr) ? attr->u.str : nullptr;
}

/* ------------------------------------------------------------------ */
/* Dumping DIEs ("set debug dwarf2-die").  */

static unsigned int dwarf2_die_debug;

/* Print DIE's tag, offsets and attributes to F, INDENT columns in; not its
   children.  */
static void
dump_die_shallow (struct ui_file *f, int indent, struct die_info *die)
{
  stream_printf (f, "%*sDie: %s (abbrev %d, offset 0x%x)\n", indent, "",
		 dwarf_tag_name (die->tag), die->abbrev,
		 (unsigned int) die->offset);
  if (die->parent != nullptr)
    stream_printf (f, "%*s  parent at offset: 0x%x\n", indent, "",
		   (unsigned int) die->parent->offset);
  stream_printf (f, "%*s  has children: %s\n", indent, "",
		 die->has_children ? "TRUE" : "FALSE");
  stream_printf (f, "%*s  attributes:\n", indent, "");
  for (unsigned int i = 0; i < die->num_attrs; i++)
    {
      struct attribute *attr = &die->attrs[i];
      stream_printf (f, "%*s    %s (%s) ", indent, "",
		     dwarf_attr_name (attr->name),
		     dwarf_form_name (attr->form));
      switch (attr->form)
	{
	case DW_FORM_addr:
	case DW_FORM_GNU_addr_index:
	  stream_printf (f, "address: %s", hex_text (attr->u.addr));
	  break;
	case DW_FORM_block2:
	case DW_FORM_block4:
	case DW_FORM_block:
	case DW_FORM_block1:
	  stream_printf (f, "block: size %s", pulongest (attr->u.blk->size));
	  break;
	case DW_FORM_exprloc:
	  stream_printf (f, "expression: size %s",
			 pulongest (attr->u.blk->size));
	  break;
	case DW_FORM_data1:
	case DW_FORM_data2:
	case DW_FORM_data4:
	case DW_FORM_data8:
	case DW_FORM_udata:
	  stream_printf (f, "constant: %s", pulongest (attr->u.unsnd));
	  break;
	case DW_FORM_sdata:
	case DW_FORM_implicit_const:
	  stream_printf (f, "constant: %s", plongest (attr->u.snd));
	  break;
	case DW_FORM_string:
	case DW_FORM_strp:
	case DW_FORM_GNU_str_index:
	case DW_FORM_GNU_strp_alt:
	  stream_printf (f, "string: \"%s\" (%s canonicalized)",
			 attr->u.str != nullptr ? attr->u.str : "",
			 attr->string_is_canonical ? "is" : "not");
	  break;
	case DW_FORM_flag:
	case DW_FORM_flag_present:
	  stream_printf (f, "flag: %s", attr->u.unsnd ? "TRUE" : "FALSE");
	  break;
	case DW_FORM_ref_addr:
	  stream_printf (f, "ref address: %s", hex_text (attr->u.unsnd));
	  break;
	case DW_FORM_GNU_ref_alt:
	  stream_printf (f, "alt ref address: %s", hex_text (attr->u.unsnd));
	  break;
	case DW_FORM_ref1:
	case DW_FORM_ref2:
	case DW_FORM_ref4:
	case DW_FORM_ref8:
	case DW_FORM_ref_udata:
	  stream_printf (f, "constant ref: 0x%lx (adjusted)",
			 (unsigned long) attr->u.unsnd);
	  break;
	case DW_FORM_sec_offset:
	  stream_printf (f, "section offset: %s", pulongest (attr->u.unsnd));
	  break;
	case DW_FORM_ref_sig8:
	  stream_printf (f, "signature: %s", hex_text (attr->u.signature));
	  break;
	default:
	  stream_printf (f, "unsupported attribute form: %d.", attr->form);
	  break;
	}
      stream_printf (f, "\n");
    }
}

/* Print DIE and its children to F, LEVEL levels deep already, four columns
   per level, down to MAX_LEVEL levels.  */
static void
dump_die_1 (struct ui_file *f, int level, int max_level, struct die_info *die)
{
  kez_assert (die != NULL);
  if (level >= max_level)
    return;
  dump_die_shallow (f, level * 4, die);
  if (die->child != nullptr)
    {
      stream_printf (f, "%*s  Children:", level * 4, "");
      if (level + 1 < max_level)
	{
	  stream_printf (f, "\n");
	  for (struct die_info *child = die->child; child != nullptr;
	       child = child->sibling)
	    dump_die_1 (f, level + 1, max_level, child);
	}
      else
	stream_printf (f, " [not printed, max nesting level reached]\n");
    }
}

/* ------------------------------------------------------------------ */
/* Unit lists and loading.  */

static void
record_unit_header_facts (struct dwarf2_per_cu_data *per_cu,
			  const struct comp_unit_head *header)
{
  per_cu->header_known = 1;
  per_cu->addr_size = header->addr_size;
  per_cu->offset_size = header->offset_size;
  per_cu->version = header->version;
}

static void section_release_pages (struct dwarf2_section_info *section,
				   ULONGEST from, ULONGEST to);

/* Build the list of compilation units of SECTION (the object file's, or
   the alternate file's when IS_DWZ).  */
static void
build_comp_unit_list_1 (struct dwarf2_section_info *section, int is_dwz)
{
  struct objfile *objfile = dwarf2_per_objfile->objfile;
  struct dwarf2_reader_private *priv = reader_private ();
  dwarf2_read_section (objfile, section);
  if (section->buffer == nullptr)
    return;
  ULONGEST offset = 0;
  struct bfd *abfd = get_section_bfd_owner (section);
  /* Reading the length of a unit brings in its page and the pages around
     it (a fault maps them too): the pages the walk has passed go every
     so often, so that it never holds much of a large section.  */
  const ULONGEST release_every = 1u << 20;
  ULONGEST released = 0;
  while (offset + 4 <= section->size)
    {
      if (offset - released >= release_every)
	{
	  section_release_pages (section, released, offset);
	  released = offset;
	}
      ULONGEST length = bfd_get_32 (abfd, section->buffer + offset);
      unsigned int initial = 4;
      if (length == 0xffffffff)
	{
	  if (offset + 12 > section->size)
	    break;
	  length = bfd_get_64 (abfd, section->buffer + offset + 4);
	  initial = 12;
	}
      std::unique_ptr<struct dwarf2_per_cu_data> per_cu (
	new dwarf2_per_cu_data ());
      per_cu->offset = offset;
      per_cu->length = initial + length;
      per_cu->section = section;
      per_cu->objfile = objfile;
      per_cu->is_dwz = is_dwz;
      dwarf2_per_objfile->all_comp_units.push_back (per_cu.get ());
      priv->cu_storage.push_back (std::move (per_cu));
      if (length >= 0xfffffff0 && initial == 4)
	break;
      if (length > section->size - offset - initial)
	break;
      offset += initial + length;
    }
  section_release_pages (section, released, std::min (offset, section->size));
}

void
build_comp_unit_list (void)
{
  if (!dwarf2_per_objfile->all_comp_units.empty ())
    return;
  build_comp_unit_list_1 (&dwarf2_per_objfile->info, 0);
  struct dwarf2_section_info *dwz = dwz_info_section ();
  if (dwz != nullptr)
    build_comp_unit_list_1 (dwz, 1);
}

/* The compilation unit of the object file (or of the alternate file)
   that contains OFFSET.  */
static struct dwarf2_per_cu_data *
dwarf2_find_containing_comp_unit (ULONGEST offset, int is_dwz)
{
  build_comp_unit_list ();
  auto &units = dwarf2_per_objfile->all_comp_units;
  auto it = std::upper_bound (
    units.begin (), units.end (), std::make_pair (is_dwz, offset),
    [] (const std::pair<int, ULONGEST> &key,
	const struct dwarf2_per_cu_data *u) {
      return key < std::make_pair ((int) u->is_dwz, u->offset);
    });
  if (it == units.begin ())
    goto fail;
  --it;
  if ((*it)->is_dwz != is_dwz || offset >= (*it)->offset + (*it)->length)
    goto fail;
  return *it;
fail:
  raise_error ("Dwarf Error: could not find partial DIE containing offset "
	       "0x%lx [in module %s]",
	       (unsigned long) offset, objfile_module_name ());
}

static void prepare_unit_language (struct dwarf2_cu *cu,
				   struct die_info *unit_die,
				   enum language default_language);

void
free_cached_unit (struct dwarf2_per_cu_data *per_cu)
{
  /* Methods delayed with DIEs of the unit cannot be named any more.  */
  if (per_cu->cu != nullptr && !delayed_methods.empty ())
    delayed_methods.erase (
      std::remove_if (delayed_methods.begin (), delayed_methods.end (),
		      [&] (const struct delayed_method_info &mi) {
			return mi.cu == per_cu->cu;
		      }),
      delayed_methods.end ());
  delete per_cu->cu;
  per_cu->cu = nullptr;
}

/* Read the whole unit PER_CU into memory.  On a helper thread PER_CU
   itself is left as it is: the main thread records the facts of its
   header when it takes the unit.  */
static std::unique_ptr<struct dwarf2_cu>
read_unit_dies (struct dwarf2_per_cu_data *per_cu,
		enum language default_language, bool for_scan = false)
{
  struct objfile *objfile = dwarf2_per_objfile->objfile;
  std::unique_ptr<struct dwarf2_cu> cu (new dwarf2_cu ());
  cu->objfile = objfile;
  cu->per_cu = per_cu;
  cu->language = language_minimal;
  cu->declared_language = language_minimal;
  struct dwarf2_section_info *abbrev_section
    = per_cu->is_dwz ? &dwarf2_per_objfile->altlink->abbrev
		     : &dwarf2_per_objfile->abbrev;
  struct dwarf2_section_info *section = per_cu->section;
  if (per_cu->is_debug_types)
    {
      struct signatured_type *sig = (struct signatured_type *) per_cu;
      if (sig->dwo_unit != nullptr)
	{
	  cu->dwo_file = sig->dwo_unit->dwo_file;
	  abbrev_section = &cu->dwo_file->abbrev;
	}
    }
  read_comp_unit_head (&cu->header, section, per_cu->offset, abbrev_section,
		       per_cu->is_debug_types);
  if (!on_worker_thread ())
    record_unit_header_facts (per_cu, &cu->header);
  cu->abbrev_table
    = abbrev_table_read (abbrev_section, cu->header.abbrev_offset);
  cu->die_section = section;
  struct dwarf_cursor cur;
  cur.p = section->buffer + per_cu->offset + cu->header.first_die_offset;
  cur.end = section->buffer + per_cu->offset + cu->header.initial_length_size
	    + cu->header.length;
  cur.section = section;
  cur.abfd = get_section_bfd_owner (section);
  if (cur.abfd == nullptr)
    cur.abfd = objfile->obfd;

  /* A skeleton unit: the DIEs come from its split file; the skeleton's
     own attributes are read first (they hold the address base).  */
  int is_null;
  const kez_byte *start = cur.p;
  struct die_info *skeleton = nullptr;
  if (!per_cu->is_debug_types)
    {
      skeleton = read_one_die (cur, cu.get (), &is_null);
      if (skeleton != nullptr
	  && (dwarf2_attr_no_follow (skeleton, DW_AT_GNU_dwo_name) != nullptr
	      || dwarf2_attr_no_follow (skeleton, DW_AT_dwo_name) != nullptr))
	{
	  struct attribute *attr
	    = dwarf2_attr_no_follow (skeleton, DW_AT_GNU_addr_base);
	  if (attr != nullptr)
	    cu->addr_base = attr->u.unsnd;
	  attr = dwarf2_attr_no_follow (skeleton, DW_AT_GNU_ranges_base);
	  if (attr != nullptr)
	    cu->ranges_base = attr->u.unsnd;
	  worker_give_up_if_helper ();
	  struct dwo_unit *dwo = lookup_dwo_unit (cu.get (), skeleton);
	  if (dwo != nullptr)
	    {
	      struct comp_unit_head skeleton_header = cu->header;
	      cu->dwo_file = dwo->dwo_file;
	      read_comp_unit_head (&cu->header, dwo->section, dwo->offset,
				   &dwo->dwo_file->abbrev, 0);
	      cu->header.offset = dwo->offset;
	      cu->abbrev_table = abbrev_table_read (&dwo->dwo_file->abbrev,
						    cu->header.abbrev_offset);
	      cu->die_section = dwo->section;
	      cur.section = dwo->section;
	      cur.abfd = dwo->dwo_file->dbfd;
	      cur.p = dwo->section->buffer + dwo->offset
		      + cu->header.first_die_offset;
	      cur.end = dwo->section->buffer + dwo->offset
			+ cu->header.initial_length_size + cu->header.length;
	      cu->die_hash.clear ();
	      struct die_info *top = read_die_tree (cur, cu.get ());
	      if (top != nullptr)
		{
		  /* The split unit DIE gains the skeleton's location
		     facts.  */
		  static const unsigned int inherited[]
		    = { DW_AT_low_pc,	      DW_AT_high_pc,
			DW_AT_ranges,	      DW_AT_stmt_list,
			DW_AT_comp_dir,	      DW_AT_GNU_addr_base,
			DW_AT_GNU_ranges_base };
		  for (unsigned int name : inherited)
		    {
		      struct attribute *sattr
			= dwarf2_attr_no_follow (skeleton, name);
		      if (sattr != nullptr
			  && dwarf2_attr_no_follow (top, name) == nullptr
			  && top->num_attrs < 0xffff)
			{
			  struct attribute *grown
			    = XOBNEWVEC (&cu->comp_unit_obstack,
					 struct attribute, top->num_attrs + 1);
			  memcpy (grown, top->attrs,
				  top->num_attrs * sizeof (struct attribute));
			  grown[top->num_attrs] = *sattr;
			  top->attrs = grown;
			  top->num_attrs++;
			}
		    }
		}
	      cu->dies = top;
	      (void) skeleton_header;
	      prepare_unit_language (cu.get (), cu->dies, default_language);
	      return cu;
	    }
	}
      cur.p = start;
      cu->die_hash.clear ();
    }
  if (!per_cu->pieces.empty () && !for_scan)
    {
      /* The unit DIE alone: each piece is read when it is needed.  */
      cu->dies = read_one_die (cur, cu.get (), &is_null);
      cu->piece_dies.assign (per_cu->pieces.size (), nullptr);
      cu->pieces_read.assign (per_cu->pieces.size (), false);
      prepare_unit_language (cu.get (), cu->dies, default_language);
      return cu;
    }
  cu->dies = read_die_tree (cur, cu.get (), for_scan);
  if (dwarf2_die_debug && cu->dies != nullptr)
    {
      worker_give_up_if_helper ();
      stream_printf (stdlog_stream, "Read die from %s@0x%x of %s:\n",
		     get_section_name (section), (unsigned int) per_cu->offset,
		     bfd_get_filename (cur.abfd));
      dump_die_1 (stdlog_stream, 0, dwarf2_die_debug, cu->dies);
    }
  prepare_unit_language (cu.get (), cu->dies, default_language);
  return cu;
}

/* The top-level DIE I of piece K of CU, a unit read by pieces, read with
   its children the first time it is needed.  */
static struct die_info *
read_unit_top (struct dwarf2_cu *cu, size_t k, size_t i)
{
  const struct unit_piece &piece = cu->per_cu->pieces[k];
  ULONGEST offset = piece.start + piece.tops[i];
  auto known = cu->piece_tops_read.find (offset);
  if (known != cu->piece_tops_read.end ())
    return known->second;
  struct dwarf2_section_info *section = cu->die_section;
  struct dwarf_cursor cur;
  cur.p = section->buffer + offset;
  cur.end = section->buffer + cu->per_cu->offset
	    + cu->header.initial_length_size + cu->header.length;
  cur.section = section;
  cur.abfd = get_section_bfd_owner (section);
  if (cur.abfd == nullptr)
    cur.abfd = cu->objfile->obfd;
  struct die_info *die = read_die_tree (cur, cu);
  if (die != nullptr)
    die->parent = cu->dies;
  /* Read on their own before their piece, to be found again when it is
     read.  */
  if (!cu->pieces_read[k])
    cu->piece_tops_read[offset] = die;
  return die;
}

/* Read the top-level DIEs of piece K of CU, a unit read by pieces, with
   their children (those a reference read already are kept), linked in
   their order from CU->piece_dies[K].  */
static void
read_unit_piece (struct dwarf2_cu *cu, size_t k)
{
  if (cu->pieces_read[k] || cu->dies == nullptr)
    return;
  struct die_info **link = &cu->piece_dies[k];
  for (size_t i = 0; i < cu->per_cu->pieces[k].tops.size (); i++)
    {
      struct die_info *die = read_unit_top (cu, k, i);
      if (die == nullptr)
	break;
      *link = die;
      link = &die->sibling;
    }
  *link = nullptr;
  cu->pieces_read[k] = true;
}

/* The DIE at section OFFSET in CU's unit, null when there is none; for a
   unit read by pieces, the piece that holds OFFSET is read first.  */
static struct die_info *
unit_die_at (struct dwarf2_cu *cu, ULONGEST offset)
{
  struct die_info *found = cu->die_hash.find (offset);
  if (found != nullptr || cu->pieces_read.empty ())
    return found;
  const std::vector<struct unit_piece> &pieces = cu->per_cu->pieces;
  auto it = std::upper_bound (
    pieces.begin (), pieces.end (), offset,
    [] (ULONGEST off, const struct unit_piece &p) { return off < p.start; });
  if (it == pieces.begin ())
    return nullptr;
  size_t k = it - pieces.begin () - 1;
  if (cu->pieces_read[k] || offset >= pieces[k].end)
    return nullptr;
  /* The top-level DIE that holds OFFSET, not the whole piece.  */
  const std::vector<uint32_t> &tops = pieces[k].tops;
  auto top = std::upper_bound (tops.begin (), tops.end (),
			       (uint32_t) (offset - pieces[k].start));
  if (top == tops.begin ())
    return nullptr;
  read_unit_top (cu, k, top - tops.begin () - 1);
  return cu->die_hash.find (offset);
}

/* Read the whole unit PER_CU into memory (kept in PER_CU->cu); of a unit
   read by pieces, its unit DIE, the pieces as they are needed.  */
struct dwarf2_cu *
load_full_comp_unit (struct dwarf2_per_cu_data *per_cu,
		     enum language default_language)
{
  /* A unit scanned for its partial symtab was read whole.  */
  if (per_cu->cu != nullptr && !per_cu->pieces.empty ()
      && per_cu->cu->pieces_read.empty ())
    free_cached_unit (per_cu);
  if (per_cu->cu != nullptr)
    {
      per_cu->cu->last_used = 0;
      return per_cu->cu;
    }
  per_cu->cu = read_unit_dies (per_cu, default_language).release ();
  return per_cu->cu;
}

/* Age the loaded units; free those unused for too long.  */
void
age_cached_comp_units (struct dwarf2_per_cu_data *keep)
{
  for (struct dwarf2_per_cu_data *per_cu : dwarf2_per_objfile->all_comp_units)
    if (per_cu->cu != nullptr && per_cu != keep)
      {
	per_cu->cu->last_used++;
	if (per_cu->cu->last_used > dwarf2_max_cache_age)
	  free_cached_unit (per_cu);
      }
}

void
free_all_cached_comp_units (void)
{
  for (struct dwarf2_per_cu_data *per_cu : dwarf2_per_objfile->all_comp_units)
    free_cached_unit (per_cu);
  for (struct signatured_type *sig : dwarf2_per_objfile->all_type_units)
    free_cached_unit (&sig->per_cu);
  for (struct signatured_type *sig : reader_private ()->package_type_units)
    free_cached_unit (&sig->per_cu);
}

static struct signatured_type *lookup_signatured_type (ULONGEST sig);

/* CU refers to the type unit SIG: its symtab is expanded after CU's, so
   that the names it defines (nested types, enumerators) are found once
   CU's are.  */
static void
note_type_unit_reference (struct dwarf2_cu *cu, struct signatured_type *sig)
{
  if (dwarf2_per_objfile->reading_partial_symbols || cu->per_cu == nullptr
      || &sig->per_cu == cu->per_cu)
    return;
  if (std::find (cu->dependencies.begin (), cu->dependencies.end (),
		 &sig->per_cu)
      == cu->dependencies.end ())
    cu->dependencies.push_back (&sig->per_cu);
}

/* The DIE that ATTR of SRC_DIE (in *REF_CU) refers to; *REF_CU becomes
   its unit.  */
static struct die_info *
follow_die_ref (struct die_info *src_die, const struct attribute *attr,
		struct dwarf2_cu **ref_cu)
{
  struct dwarf2_cu *cu = *ref_cu;
  if (attr->form == DW_FORM_ref_sig8)
    {
      /* Other units are read on the main thread.  */
      worker_give_up_if_helper ();
      struct signatured_type *sig = lookup_signatured_type (attr->u.signature);
      if (sig == nullptr)
	raise_error ("Dwarf Error: Cannot find signatured DIE %s referenced "
		     "from DIE at 0x%lx [in module %s]",
		     hex_text (attr->u.signature),
		     (unsigned long) src_die->offset, objfile_module_name ());
      note_type_unit_reference (cu, sig);
      struct dwarf2_cu *sig_cu
	= load_full_comp_unit (&sig->per_cu, language_minimal);
      struct die_info *found
	= sig_cu->die_hash.find (sig->type_offset_in_section);
      if (found == nullptr)
	raise_error ("Dwarf Error: Problem reading signatured DIE %s "
		     "referenced from DIE at 0x%lx [in module %s]",
		     hex_text (attr->u.signature),
		     (unsigned long) src_die->offset, objfile_module_name ());
      *ref_cu = sig_cu;
      return found;
    }
  if (!attr_form_is_ref (attr))
    raise_error ("Dwarf Error: unsupported die ref attribute form: '%s' "
		 "[in module %s]",
		 dwarf_form_name (attr->form), objfile_module_name ());
  ULONGEST offset = attr->u.unsnd;
  struct dwarf2_cu *target_cu = cu;
  if (attr->form == DW_FORM_ref_addr || attr->form == DW_FORM_GNU_ref_alt)
    {
      int is_dwz = attr->form == DW_FORM_GNU_ref_alt || cu->per_cu->is_dwz;
      bool local
	= (is_dwz == cu->per_cu->is_dwz && offset >= cu->header.offset
	   && offset < cu->header.offset + cu->header.initial_length_size
			 + cu->header.length);
      if (!local && cu->dwo_file != nullptr)
	local = true;
      if (!local)
	{
	  worker_give_up_if_helper ();
	  if (cu->per_cu->is_debug_types)
	    raise_error ("Dwarf Error: Type Unit at offset 0x%lx contains "
			 "external reference to offset 0x%lx [in module "
			 "%s].\n",
			 (unsigned long) cu->header.offset,
			 (unsigned long) offset, objfile_module_name ());
	  struct dwarf2_per_cu_data *per_cu
	    = dwarf2_find_containing_comp_unit (offset, is_dwz);
	  target_cu = load_full_comp_unit (per_cu, cu->language);
	  cu->dependencies.push_back (per_cu);
	}
    }
  struct die_info *found = unit_die_at (target_cu, offset);
  if (found == nullptr)
    raise_error ("Dwarf Error: Cannot find DIE at 0x%lx referenced from DIE "
		 "at 0x%lx [in module %s]",
		 (unsigned long) offset, (unsigned long) src_die->offset,
		 objfile_module_name ());
  *ref_cu = target_cu;
  return found;
}

/* ------------------------------------------------------------------ */
/* Producers and languages.  */

/* Parse CU's producer once: the compiler's version into the
   producer_gcc_* facts (minor -1 when unknown, INT_MAX past major 4), or
   the producer_is_intel mark.  */
static void
check_producer (struct dwarf2_cu *cu)
{
  if (cu->checked_producer)
    return;
  cu->checked_producer = 1;
  cu->producer_gcc_minor = -1;
  const char *producer = cu->producer;
  if (producer == nullptr)
    return;
  /* This machine's compilers write "GNU C17 12.2.0 ...", "GNU C++17 ...",
     "GNU Fortran2018 ..."; the older spelling starts with "ZORV ".  */
  if (strncmp (producer, "GNU ", 4) == 0
      || strncmp (producer, "ZORV ", 5) == 0)
    {
      const char *p = producer;
      /* The version is the first word that starts with a digit and
	 contains a dot.  */
      while (*p != '\0')
	{
	  while (*p == ' ')
	    p++;
	  int major, minor, patch;
	  if (isdigit ((unsigned char) *p)
	      && sscanf (p, "%d.%d.%d", &major, &minor, &patch) == 3)
	    {
	      cu->producer_gcc_before_4_6
		= major < 4 || (major == 4 && minor < 6);
	      cu->producer_gcc_before_4_3
		= major < 4 || (major == 4 && minor < 3);
	      cu->producer_gcc_minor
		= major > 4 ? INT_MAX : (major == 4 ? minor : -1);
	      break;
	    }
	  while (*p != '\0' && *p != ' ')
	    p++;
	}
    }
  else if (strncmp (producer, "Intel(R) C", 10) == 0)
    cu->producer_is_intel = 1;
}

static int
producer_contains (struct dwarf2_cu *cu, const char *what)
{
  return cu->producer != nullptr && strstr (cu->producer, what) != nullptr;
}

/* Our language of a DW_LANG_* code; language_minimal for one we do not
   know.  */
static enum language
language_of_dwarf (unsigned int lang)
{
  switch (lang)
    {
    case DW_LANG_C89:
    case DW_LANG_C99:
    case DW_LANG_C11:
    case DW_LANG_C:
    case DW_LANG_UPC:
      return language_c;
    case DW_LANG_Java:
      return language_java;
    case DW_LANG_C_plus_plus:
    case DW_LANG_C_plus_plus_03:
    case DW_LANG_C_plus_plus_11:
    case DW_LANG_C_plus_plus_14:
      return language_cplus;
    case DW_LANG_D:
      return language_d;
    case DW_LANG_Fortran77:
    case DW_LANG_Fortran90:
    case DW_LANG_Fortran95:
    case DW_LANG_Fortran03:
    case DW_LANG_Fortran08:
      return language_fortran;
    case DW_LANG_Go:
      return language_go;
    case DW_LANG_Mips_Assembler:
      return language_asm;
    case DW_LANG_Ada83:
    case DW_LANG_Ada95:
      return language_ada;
    case DW_LANG_Modula2:
      return language_m2;
    case DW_LANG_Pascal83:
      return language_pascal;
    case DW_LANG_ObjC:
      return language_objc;
    case DW_LANG_OpenCL:
      return language_opencl;
    default:
      return language_minimal;
    }
}

/* The language of the unit whose DIE is UNIT_DIE.  */
static enum language
unit_die_language (struct die_info *unit_die, enum language default_language)
{
  struct attribute *attr = dwarf2_attr_no_follow (unit_die, DW_AT_language);
  enum language language
    = attr != nullptr ? language_of_dwarf (attr->u.unsnd) : default_language;
  const char *producer
    = attr_string (dwarf2_attr_no_follow (unit_die, DW_AT_producer));
  auto made_by = [producer] (const char *what) {
    return producer != nullptr && strstr (producer, what) != nullptr;
  };
  if (made_by ("IBM XL C for OpenCL"))
    language = language_opencl;
  if (made_by ("GNU Go ") || made_by ("ZORV Go "))
    language = language_go;
  /* The Modula-2 compiler here marks its units as C.  */
  if (made_by ("GNU Modula-2"))
    language = language_m2;
  return language;
}

/* Settle CU's languages (the declared one, and the one the producer
   corrects it to), its producer and the base address of its location
   lists and ranges from UNIT_DIE; without UNIT_DIE, only the languages, to
   DEFAULT_LANGUAGE.  */
static void
prepare_unit_language (struct dwarf2_cu *cu, struct die_info *unit_die,
		       enum language default_language)
{
  if (unit_die == nullptr)
    {
      cu->language = default_language;
      cu->declared_language = default_language;
      return;
    }
  struct attribute *attr = dwarf2_attr_no_follow (unit_die, DW_AT_language);
  cu->declared_language
    = attr != nullptr ? language_of_dwarf (attr->u.unsnd) : default_language;
  cu->producer
    = attr_string (dwarf2_attr_no_follow (unit_die, DW_AT_producer));
  cu->language = unit_die_language (unit_die, default_language);
  /* The base address for location lists and ranges.  */
  cu->base_known = 0;
  cu->base_address = 0;
  attr = dwarf2_attr_no_follow (unit_die, DW_AT_entry_pc);
  if (attr == nullptr)
    attr = dwarf2_attr_no_follow (unit_die, DW_AT_low_pc);
  if (attr != nullptr
      && (attr->form == DW_FORM_addr || attr->form == DW_FORM_GNU_addr_index))
    {
      cu->base_address = attr->u.addr;
      cu->base_known = 1;
    }
}

CORE_ADDR
text_offset (struct objfile *objfile)
{
  if (objfile->sect_index_text < 0)
    raise_internal_error ("dwarf2read", __LINE__,
			  "sect_index_text not initialized");
  return objfile_section_offset (objfile, objfile->sect_index_text);
}

/* ------------------------------------------------------------------ */
/* Line-number programs.  */

static struct dwarf2_section_info *
cu_line_section (struct dwarf2_cu *cu)
{
  if (cu->dwo_file != nullptr && cu->per_cu->is_debug_types)
    return &cu->dwo_file->line;
  if (cu->per_cu->is_dwz)
    return &dwarf2_per_objfile->altlink->line;
  return &dwarf2_per_objfile->line;
}

/* Decode the line-program header at OFFSET of SECTION (CU's line section
   when null) into a new line_header the caller owns, pointing into the
   section's contents.  Null with a complaint when there is no section,
   it does not fit or its version is not 2 to 4; a header cut short still
   gives one, with an empty program.  */
struct line_header *
dwarf_decode_line_header (ULONGEST offset, struct dwarf2_cu *cu,
			  struct dwarf2_section_info *section)
{
  struct objfile *objfile = cu->objfile;
  if (section == nullptr)
    section = cu_line_section (cu);
  dwarf2_read_section (objfile, section);
  if (section->buffer == nullptr)
    {
      if (cu->dwo_file != nullptr && cu->per_cu->is_debug_types)
	raise_complaint (&symfile_complaints,
			 "missing .debug_line.dwo section");
      else
	raise_complaint (&symfile_complaints, "missing .debug_line section");
      return nullptr;
    }
  if (offset + 4 >= section->size)
    {
      raise_complaint (&symfile_complaints,
		       "statement list doesn't fit in .debug_line section");
      return nullptr;
    }
  std::unique_ptr<struct line_header> lh (new line_header ());
  lh->section = section;
  struct dwarf_cursor cur;
  cur.p = section->buffer + offset;
  cur.end = section->buffer + section->size;
  cur.section = section;
  cur.abfd = get_section_bfd_owner (section);
  ULONGEST length = cur.u32 ();
  unsigned int offset_size = 4;
  if (length == 0xffffffff)
    {
      length = cur.u64 ();
      offset_size = 8;
    }
  if ((offset_size == 8) != (cu->header.offset_size == 8))
    raise_complaint (&symfile_complaints,
		     "intermixed 32-bit and 64-bit DWARF sections");
  if (length > (ULONGEST) (cur.end - cur.p))
    {
      raise_complaint (&symfile_complaints,
		       "statement list doesn't fit in .debug_line section");
      return nullptr;
    }
  lh->total_length = length;
  lh->statement_program_end = cur.p + length;
  cur.end = lh->statement_program_end;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    lh->version = cur.u16 ();
    if (lh->version < 2 || lh->version > 4)
      return;
    cur.offset (offset_size);
    lh->minimum_instruction_length = cur.u8 ();
    if (lh->version >= 4)
      {
	lh->maximum_ops_per_instruction = cur.u8 ();
	if (lh->maximum_ops_per_instruction == 0)
	  {
	    raise_complaint (&symfile_complaints,
			     "invalid maximum_ops_per_instruction in "
			     "`.debug_line' section");
	    lh->maximum_ops_per_instruction = 1;
	  }
      }
    else
      lh->maximum_ops_per_instruction = 1;
    lh->default_is_stmt = cur.u8 ();
    lh->line_base = (signed char) cur.u8 ();
    lh->line_range = cur.u8 ();
    lh->opcode_base = cur.u8 ();
    lh->standard_opcode_lengths.assign (
      lh->opcode_base == 0 ? 1 : lh->opcode_base, 0);
    lh->standard_opcode_lengths[0] = 1;
    for (unsigned int i = 1; i < lh->opcode_base; i++)
      lh->standard_opcode_lengths[i] = cur.u8 ();
    while (true)
      {
	const char *dir = cur.cstring ();
	if (*dir == '\0')
	  break;
	lh->include_dirs.push_back (dir);
      }
    while (true)
      {
	const char *name = cur.cstring ();
	if (*name == '\0')
	  break;
	struct line_file_entry fe;
	memset (&fe, 0, sizeof fe);
	fe.name = name;
	fe.dir_index = cur.uleb ();
	fe.mod_time = cur.uleb ();
	fe.length = cur.uleb ();
	lh->file_names.push_back (fe);
      }
  });
  if (rec.reason < 0)
    {
      raise_complaint (&symfile_complaints,
		       "line number info header doesn't fit in `.debug_line' "
		       "section");
      lh->statement_program_start = lh->statement_program_end;
      return lh.release ();
    }
  if (lh->version < 2 || lh->version > 4)
    {
      raise_complaint (&symfile_complaints,
		       "unsupported version %d in .debug_line section",
		       lh->version);
      return nullptr;
    }
  lh->statement_program_start = cur.p;
  return lh.release ();
}

const char *
line_file_dir (const struct line_header *lh, const struct line_file_entry *fe)
{
  if (fe->dir_index == 0 || fe->dir_index > lh->include_dirs.size ())
    return nullptr;
  return lh->include_dirs[fe->dir_index - 1];
}

int
dwarf_is_absolute (const char *name)
{
  return (name[0] == '/' || name[0] == '\\'
	  || (name[0] != '\0' && name[1] == ':'));
}

static void
start_unit_subfile (const char *filename, const char *dirname,
		    const char *comp_dir)
{
  std::string copy;
  if (!dwarf_is_absolute (filename) && dirname != nullptr)
    {
      copy = std::string (dirname) + "/" + filename;
      filename = copy.c_str ();
    }
  subfile_start (filename, comp_dir);
}

/* A resume point of a line program every this many rows of
   statements.  */
static const unsigned int LINE_RESUME_ROWS = 256;

/* Run the line program of LH.  With FOR_PST only the files used are
   noted (included_p), and, with RECORD, where a later run for a piece of
   the unit may resume stored there; otherwise rows are recorded in the
   current subfiles.  Only the noting may run on a helper thread.  */
static void
run_line_program (struct line_header *lh, const char *comp_dir,
		  struct dwarf2_cu *cu, bool for_pst,
		  struct line_resume_table *record = nullptr)
{
  struct objfile *objfile = cu->objfile;
  CORE_ADDR baseaddr = text_offset (objfile);
  struct subfile *last_subfile = nullptr;
  struct dwarf_cursor cur;
  cur.p = lh->statement_program_start;
  cur.end = lh->statement_program_end;
  cur.section = lh->section;
  cur.abfd = get_section_bfd_owner (lh->section);
  unsigned int nfiles = lh->file_names.size ();
  /* Whether the run met what a resumed run could not replay: a complaint
     (each bad file number brings one) or a file the program defines.  */
  bool unresumable = false;
  auto file_ok = [&] (unsigned int file) {
    if (file != 0 && file <= nfiles)
      return true;
    unresumable = true;
    return false;
  };
  auto select_file = [&] (unsigned int file) {
    struct line_file_entry *fe = &lh->file_names[file - 1];
    start_unit_subfile (fe->name, line_file_dir (lh, fe), comp_dir);
  };
  const ULONGEST program = lh->statement_program_start - lh->section->buffer;
  /* Where this run may resume, and the next point it reaches.  */
  const struct line_resume_table *resume = nullptr;
  if (!for_pst && cu->line_ranges != nullptr
      && !cu->per_cu->line_resume.points.empty ()
      && cu->per_cu->line_resume.program == program)
    resume = &cu->per_cu->line_resume;
  size_t next_point = 0;
  /* The file last made current, the files first made current and whether
     each was, for the resume points: the same in either kind of run.  */
  unsigned int selected = 0;
  std::vector<bool> ever_selected;
  auto note_selection = [&] (unsigned int file) {
    selected = file;
    if (record == nullptr)
      return;
    if (ever_selected.size () < file + 1)
      ever_selected.resize (file + 1);
    if (!ever_selected[file])
      {
	ever_selected[file] = true;
	record->first_selections.push_back (file);
      }
  };
  /* The rows of statements since the last resume point, and their
     addresses.  */
  unsigned int rows_since = 0;
  CORE_ADDR stretch_low = (CORE_ADDR) -1, stretch_high = 0;
  if (record != nullptr)
    {
      record->program = program;
      record->points.clear ();
      record->first_selections.clear ();
    }
  /* For a piece of a unit, only the rows of its own code are kept; the
     rows of the code of other pieces end a run of kept ones.  */
  const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> *kept_code
    = for_pst ? nullptr : cu->line_ranges;
  auto row_is_kept = [&] (CORE_ADDR address) {
    if (kept_code == nullptr)
      return true;
    auto it = std::upper_bound (
      kept_code->begin (), kept_code->end (), address,
      [] (CORE_ADDR a, const std::pair<CORE_ADDR, CORE_ADDR> &r) {
	return a < r.first;
      });
    return it != kept_code->begin () && address <= (it - 1)->second;
  };
  /* Whether the stretch before POINT may hold a row that this run
     keeps.  */
  auto stretch_is_kept = [&] (const struct line_resume_point &point) {
    if (point.low > point.high)
      return false;
    CORE_ADDR low = point.low + baseaddr, high = point.high + baseaddr;
    auto it = std::lower_bound (kept_code->begin (), kept_code->end (), low,
				[] (const std::pair<CORE_ADDR, CORE_ADDR> &r,
				    CORE_ADDR a) { return r.second < a; });
    return it != kept_code->end () && it->first <= high;
  };

  bool mangled = false;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    while (cur.p < cur.end && !mangled)
      {
	CORE_ADDR address = 0;
	unsigned int file = 1;
	int line = 1;
	int is_stmt = lh->default_is_stmt;
	unsigned int op_index = 0;
	bool ignore_rows = false;
	bool end_sequence = false;
	bool in_kept_run = false;
	unsigned int max_ops = lh->maximum_ops_per_instruction;

	if (nfiles > 0)
	  {
	    if (!for_pst)
	      select_file (1);
	    note_selection (1);
	  }
	/* Whether the operation just run recorded a row of a statement.  */
	bool stmt_row = false;

	auto record_row = [&] () {
	  lh->file_names[file - 1].included_p = 1;
	  if (is_stmt && !ignore_rows)
	    {
	      stmt_row = true;
	      stretch_low = std::min (stretch_low, address - baseaddr);
	      stretch_high = std::max (stretch_high, address - baseaddr);
	    }
	  if (for_pst || !is_stmt || ignore_rows)
	    return;
	  if (!row_is_kept (address))
	    {
	      if (in_kept_run && last_subfile != nullptr)
		subfile_record_line (last_subfile, 0, address);
	      in_kept_run = false;
	      last_subfile = nullptr;
	      return;
	    }
	  in_kept_run = true;
	  if (last_subfile != current_subfile)
	    {
	      if (last_subfile != nullptr)
		subfile_record_line (last_subfile, 0, address);
	      last_subfile = current_subfile;
	    }
	  subfile_record_line (current_subfile, line, address);
	};
	auto advance = [&] (ULONGEST n) {
	  address
	    += ((op_index + n) / max_ops) * lh->minimum_instruction_length;
	  op_index = (op_index + n) % max_ops;
	};

	while (!end_sequence)
	  {
	    if (cur.p >= cur.end)
	      {
		unresumable = true;
		raise_complaint (&symfile_complaints,
				 ".debug_line section has line program "
				 "sequence without an end");
		break;
	      }
	    unsigned int op_code = cur.u8 ();
	    if (op_code >= lh->opcode_base)
	      {
		if (lh->line_range == 0)
		  {
		    raise_complaint (&symfile_complaints,
				     "mangled .debug_line section");
		    mangled = true;
		    break;
		  }
		unsigned int adj = op_code - lh->opcode_base;
		advance (adj / lh->line_range);
		line += lh->line_base + (int) (adj % lh->line_range);
		if (!file_ok (file))
		  raise_complaint (&symfile_complaints,
				   ".debug_line section has line data "
				   "without a file");
		else if (op_index == 0)
		  record_row ();
	      }
	    else
	      switch (op_code)
		{
		case DW_LNS_extended_op:
		  {
		    ULONGEST len = cur.uleb ();
		    /* The end of the operation is formed only once it is
		       known to lie inside the program.  */
		    if (len > (ULONGEST) (cur.end - cur.p) || len == 0)
		      {
			raise_complaint (&symfile_complaints,
					 "mangled .debug_line section");
			mangled = true;
			break;
		      }
		    const kez_byte *extended_end = cur.p + len;
		    unsigned int sub = cur.u8 ();
		    switch (sub)
		      {
		      case DW_LNE_end_sequence:
			/* The closing row of a sequence whose address was 0
			   is recorded again.  */
			ignore_rows = false;
			end_sequence = true;
			break;
		      case DW_LNE_set_address:
			{
			  ULONGEST operand_offset
			    = cur.p - lh->section->buffer;
			  address = cur.address (cu->header.addr_size);
			  if (address == 0
			      && !dwarf2_per_objfile->has_section_at_zero)
			    {
			      unresumable = true;
			      raise_complaint (
				&symfile_complaints,
				".debug_line address at offset 0x%lx is 0 "
				"[in module %s]",
				(unsigned long) operand_offset,
				objfile_name (objfile));
			      ignore_rows = true;
			    }
			  op_index = 0;
			  address += baseaddr;
			}
			break;
		      case DW_LNE_define_file:
			{
			  struct line_file_entry fe;
			  memset (&fe, 0, sizeof fe);
			  fe.name = cur.cstring ();
			  fe.dir_index = cur.uleb ();
			  fe.mod_time = cur.uleb ();
			  fe.length = cur.uleb ();
			  lh->file_names.push_back (fe);
			  nfiles = lh->file_names.size ();
			  unresumable = true;
			}
			break;
		      case DW_LNE_set_discriminator:
			cur.uleb ();
			break;
		      default:
			raise_complaint (&symfile_complaints,
					 "mangled .debug_line section");
			mangled = true;
			break;
		      }
		    if (!mangled && cur.p != extended_end)
		      {
			raise_complaint (&symfile_complaints,
					 "mangled .debug_line section");
			mangled = true;
		      }
		  }
		  break;
		case DW_LNS_copy:
		  if (!file_ok (file))
		    raise_complaint (&symfile_complaints,
				     ".debug_line section has line data "
				     "without a file");
		  else
		    record_row ();
		  break;
		case DW_LNS_advance_pc:
		  advance (cur.uleb ());
		  break;
		case DW_LNS_advance_line:
		  line += cur.sleb ();
		  break;
		case DW_LNS_set_file:
		  {
		    /* A bad number still becomes the current file: the rows
		       that follow belong to no file and are dropped.  */
		    file = cur.uleb ();
		    if (!file_ok (file))
		      raise_complaint (&symfile_complaints,
				       ".debug_line section has line data "
				       "without a file");
		    else
		      {
			if (!for_pst)
			  {
			    last_subfile = current_subfile;
			    select_file (file);
			  }
			note_selection (file);
		      }
		  }
		  break;
		case DW_LNS_set_column:
		  cur.uleb ();
		  break;
		case DW_LNS_negate_stmt:
		  is_stmt = !is_stmt;
		  break;
		case DW_LNS_set_basic_block:
		  break;
		case DW_LNS_const_add_pc:
		  if (lh->line_range != 0)
		    advance ((255 - lh->opcode_base) / lh->line_range);
		  break;
		case DW_LNS_fixed_advance_pc:
		  address += cur.u16 ();
		  op_index = 0;
		  break;
		default:
		  for (unsigned int i = 0;
		       i < lh->standard_opcode_lengths[op_code]; i++)
		    cur.uleb ();
		  break;
		}
	    if (mangled)
	      break;
	    if (!stmt_row)
	      continue;
	    stmt_row = false;
	    uint32_t offset = (uint32_t) (cur.p - lh->statement_program_start);
	    if (record != nullptr && ++rows_since >= LINE_RESUME_ROWS)
	      {
		struct line_resume_point point;
		point.offset = offset;
		point.selections_end
		  = (uint32_t) record->first_selections.size ();
		point.address = address - baseaddr;
		point.low = stretch_low;
		point.high = stretch_high;
		point.file = file;
		point.selected = selected;
		point.op_index = op_index;
		point.line = line;
		point.is_stmt = is_stmt;
		record->points.push_back (point);
		rows_since = 0;
		stretch_low = (CORE_ADDR) -1;
		stretch_high = 0;
	      }
	    if (resume == nullptr)
	      continue;
	    const std::vector<struct line_resume_point> &points
	      = resume->points;
	    while (next_point < points.size ()
		   && points[next_point].offset < offset)
	      next_point++;
	    /* Just past a point, after a row this run does not keep: the
	       stretches after it that hold none of its rows are skipped, to
	       the state at the end of the last of them.  */
	    if (next_point == points.size ()
		|| points[next_point].offset != offset || in_kept_run)
	      continue;
	    size_t last = next_point;
	    while (last + 1 < points.size ()
		   && !stretch_is_kept (points[last + 1]))
	      last++;
	    if (last == next_point)
	      continue;
	    const struct line_resume_point &to = points[last];
	    for (uint32_t i = points[next_point].selections_end;
		 i < to.selections_end; i++)
	      select_file (resume->first_selections[i]);
	    if (to.selected != 0)
	      select_file (to.selected);
	    cur.p = lh->statement_program_start + to.offset;
	    address = to.address + baseaddr;
	    file = to.file;
	    line = to.line;
	    is_stmt = to.is_stmt;
	    op_index = to.op_index;
	    last_subfile = nullptr;
	    next_point = last;
	  }
	if (mangled)
	  break;
	if (!file_ok (file))
	  raise_complaint (&symfile_complaints,
			   ".debug_line section has line data without a "
			   "file");
	else
	  {
	    lh->file_names[file - 1].included_p = 1;
	    if (!for_pst && !ignore_rows
		&& (kept_code == nullptr || in_kept_run))
	      subfile_record_line (current_subfile, 0, address);
	  }
      }
  });
  if (rec.reason < 0)
    raise_complaint (&symfile_complaints, "mangled .debug_line section");
  if (record != nullptr && (unresumable || mangled || rec.reason < 0))
    {
      record->points.clear ();
      record->first_selections.clear ();
    }
}

/* The include psymtabs of PST for the files of LH its line program used
   (run_line_program for PST), but for its own file.  */
static void
make_include_psymtabs (struct line_header *lh, const char *comp_dir,
		       struct partial_symtab *pst, struct objfile *objfile)
{
  for (unsigned int i = 0; i < lh->file_names.size (); i++)
    {
      struct line_file_entry *fe = &lh->file_names[i];
      if (!fe->included_p)
	continue;
      std::string include_name = fe->name;
      const char *dir = line_file_dir (lh, fe);
      if (!dwarf_is_absolute (fe->name) && dir != nullptr)
	include_name = std::string (dir) + "/" + fe->name;
      std::string compare = include_name;
      if (!dwarf_is_absolute (compare.c_str ()) && comp_dir != nullptr)
	compare = std::string (comp_dir) + "/" + compare;
      std::string pst_name = pst->filename;
      if (!dwarf_is_absolute (pst_name.c_str ()) && pst->dirname != nullptr)
	pst_name = std::string (pst->dirname) + "/" + pst_name;
      if (file_name_compare (pst_name.c_str (), compare.c_str ()) == 0)
	continue;
      struct partial_symtab *subpst
	= psymtab_new (include_name.c_str (), objfile);
      if (!dwarf_is_absolute (include_name.c_str ()))
	subpst->dirname = pst->dirname;
      subpst->section_offsets = pst->section_offsets;
      /* A file of a unit read by pieces may have code in any of them.  */
      struct dwarf2_per_cu_data *per_cu
	= (struct dwarf2_per_cu_data *) pst->read_symtab_private;
      size_t count = per_cu != nullptr && !per_cu->pieces.empty ()
		       ? per_cu->pieces.size ()
		       : 1;
      subpst->dependencies = XOBNEWVEC (&objfile->objfile_obstack,
					struct partial_symtab *, count);
      subpst->dependencies[0] = pst;
      for (size_t k = 1; k < count; k++)
	subpst->dependencies[k] = per_cu->pieces[k].psymtab;
      subpst->number_of_dependencies = (int) count;
      subpst->read_symtab = pst->read_symtab;
    }
}

/* Run the line program of LH.  With PST only the files used are noted and
   include psymtabs made; otherwise rows are recorded.  */
static void
dwarf_decode_lines (struct line_header *lh, const char *comp_dir,
		    struct dwarf2_cu *cu, struct partial_symtab *pst)
{
  struct objfile *objfile = cu->objfile;
  if (pst != nullptr)
    {
      run_line_program (
	lh, comp_dir, cu, true,
	cu->per_cu->pieces.empty () ? nullptr : &cu->per_cu->line_resume);
      make_include_psymtabs (lh, comp_dir, pst, objfile);
      return;
    }
  struct subfile *main_subfile = current_subfile;
  run_line_program (lh, comp_dir, cu, false);
  for (unsigned int i = 0; i < lh->file_names.size (); i++)
    {
      struct line_file_entry *fe = &lh->file_names[i];
      start_unit_subfile (fe->name, line_file_dir (lh, fe), comp_dir);
      if (current_subfile == main_subfile)
	{
	  fe->symtab = nullptr;
	  continue;
	}
      if (current_subfile->symtab == nullptr)
	current_subfile->symtab
	  = symtab_alloc (current_subfile->name, objfile);
      fe->symtab = current_subfile->symtab;
    }
  current_subfile = main_subfile;
}

/* ------------------------------------------------------------------ */
/* Address ranges.  */

/* Call FN (start, end) for every range of the .debug_ranges list at
   OFFSET, relative to the unit's base address (not relocated).  */
template <typename Fn>
static int
dwarf2_ranges_process (ULONGEST offset, struct dwarf2_cu *cu, Fn fn)
{
  struct objfile *objfile = cu->objfile;
  struct dwarf2_section_info *section = &dwarf2_per_objfile->ranges;
  dwarf2_read_section (objfile, section);
  unsigned int addr_size = cu->header.addr_size;
  offset += cu->ranges_base;
  if (section->buffer == nullptr || offset >= section->size)
    {
      raise_complaint (&symfile_complaints,
		       "Offset %lu out of bounds for DW_AT_ranges attribute",
		       (unsigned long) offset);
      return 0;
    }
  CORE_ADDR base = cu->base_address;
  int found_base = cu->base_known;
  ULONGEST base_select_mask
    = addr_size >= 8 ? ~(ULONGEST) 0 : ((ULONGEST) 1 << (8 * addr_size)) - 1;
  struct dwarf_cursor cur;
  cur.p = section->buffer + offset;
  cur.end = section->buffer + section->size;
  cur.section = section;
  cur.abfd = cu_bfd (cu);
  while (true)
    {
      if ((ULONGEST) (cur.end - cur.p) < 2 * addr_size)
	{
	  raise_complaint (
	    &symfile_complaints,
	    "Offset %lu out of bounds for DW_AT_ranges attribute",
	    (unsigned long) offset);
	  return 0;
	}
      CORE_ADDR range_beginning = cur.address (addr_size);
      CORE_ADDR range_end = cur.address (addr_size);
      if (range_beginning == 0 && range_end == 0)
	break;
      if ((range_beginning & base_select_mask) == base_select_mask)
	{
	  base = range_end;
	  found_base = 1;
	  continue;
	}
      if (!found_base)
	{
	  raise_complaint (&symfile_complaints,
			   "Invalid .debug_ranges data (no base address)");
	  return 0;
	}
      if (range_beginning > range_end)
	{
	  raise_complaint (&symfile_complaints,
			   "Invalid .debug_ranges data (inverted range)");
	  return 0;
	}
      if (range_beginning == range_end)
	continue;
      range_beginning += base;
      range_end += base;
      if (range_beginning == 0 && !dwarf2_per_objfile->has_section_at_zero)
	{
	  raise_complaint (&symfile_complaints,
			   ".debug_ranges entry has start address of zero "
			   "[in module %s]",
			   objfile_name (objfile));
	  continue;
	}
      fn (range_beginning, range_end);
    }
  return 1;
}

enum pc_bounds_kind
{
  PC_BOUNDS_INVALID = -1,
  PC_BOUNDS_NOT_PRESENT = 0,
  PC_BOUNDS_RANGES = 1,
  PC_BOUNDS_HIGH_LOW = 2,
};

static void note_unit_range (struct dwarf2_cu *cu, CORE_ADDR low,
			     CORE_ADDR high);

/* The [*LOWPC, *HIGHPC) bounds of DIE, unrelocated.  With MAP_RANGES,
   the ranges of a range list are mapped to the partial symtab of the
   unit.  */
static enum pc_bounds_kind
dwarf2_get_pc_bounds (struct die_info *die, CORE_ADDR *lowpc,
		      CORE_ADDR *highpc, struct dwarf2_cu *cu, bool map_ranges)
{
  CORE_ADDR low = 0, high = 0;
  enum pc_bounds_kind ret;
  struct attribute *attr_high = dwarf2_attr_no_follow (die, DW_AT_high_pc);
  if (attr_high != nullptr)
    {
      struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_low_pc);
      if (attr == nullptr)
	return PC_BOUNDS_NOT_PRESENT;
      low = attr->u.addr;
      high = attr_high->u.addr;
      if (cu->header.version >= 4 && attr_form_is_constant (attr_high))
	high = low + attr_high->u.unsnd;
      ret = PC_BOUNDS_HIGH_LOW;
    }
  else
    {
      struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_ranges);
      if (attr == nullptr)
	return PC_BOUNDS_NOT_PRESENT;
      ULONGEST offset = attr->u.unsnd;
      CORE_ADDR baseaddr = text_offset (cu->objfile);
      bool first = true;
      int ok = dwarf2_ranges_process (
	offset, cu, [&] (CORE_ADDR start, CORE_ADDR end) {
	  if (map_ranges)
	    note_unit_range (cu, start + baseaddr, end + baseaddr - 1);
	  if (first)
	    {
	      low = start;
	      high = end;
	      first = false;
	    }
	  else
	    {
	      low = std::min (low, start);
	      high = std::max (high, end);
	    }
	});
      if (!ok || first)
	return PC_BOUNDS_INVALID;
      ret = PC_BOUNDS_RANGES;
    }
  if (high <= low)
    return PC_BOUNDS_INVALID;
  if (low == 0 && !dwarf2_per_objfile->has_section_at_zero)
    return PC_BOUNDS_INVALID;
  *lowpc = low;
  *highpc = high;
  return ret;
}

/* The bounds of DIE and of the functions and blocks inside it.  */
static void
get_scope_pc_bounds (struct die_info *die, CORE_ADDR *lowpc, CORE_ADDR *highpc,
		     struct dwarf2_cu *cu)
{
  CORE_ADDR best_low = (CORE_ADDR) -1, best_high = 0;
  CORE_ADDR current_low, current_high;
  if (dwarf2_get_pc_bounds (die, &current_low, &current_high, cu, false)
      >= PC_BOUNDS_RANGES)
    {
      best_low = current_low;
      best_high = current_high;
    }
  else
    for (struct die_info *child = die->child; child != nullptr;
	 child = child->sibling)
      switch (child->tag)
	{
	case DW_TAG_subprogram:
	case DW_TAG_namespace:
	case DW_TAG_module:
	  {
	    CORE_ADDR l = (CORE_ADDR) -1, h = 0;
	    if (child->tag == DW_TAG_subprogram)
	      {
		if (dwarf2_get_pc_bounds (child, &l, &h, cu, false)
		    < PC_BOUNDS_RANGES)
		  break;
	      }
	    else
	      get_scope_pc_bounds (child, &l, &h, cu);
	    if (l != (CORE_ADDR) -1)
	      {
		best_low = std::min (best_low, l);
		best_high = std::max (best_high, h);
	      }
	  }
	  break;
	default:
	  break;
	}
  *lowpc = best_low;
  *highpc = best_high;
}

/* ------------------------------------------------------------------ */
/* Names and scopes.  */

static int check_physname;

/* The linkage-name attribute of DIE, or null.  */
static struct attribute *
die_linkage_name_attr (struct die_info *die, struct dwarf2_cu *cu)
{
  struct attribute *attr = dwarf2_attr (die, DW_AT_linkage_name, cu);
  if (attr == nullptr)
    attr = dwarf2_attr (die, DW_AT_MIPS_linkage_name, cu);
  return attr_string (attr) != nullptr ? attr : nullptr;
}

/* NAME in canonical C++ form, on OBSTACK when it differs; NAME itself
   when it is canonical already or cannot be parsed.  */
static const char *
canonical_cplus_name (const char *name, struct obstack *obstack)
{
  char *canon = language_names_of (language_cplus).canonical_name (name);
  if (canon == nullptr)
    return name;
  const char *result = obstack_copy_string (obstack, canon);
  mem_free (canon);
  return result;
}

/* Store the canonical form of the string of ATTR back into it.  */
static const char *
canonicalize_attr_string (struct attribute *attr, struct dwarf2_cu *cu)
{
  if (!attr->string_is_canonical)
    {
      if (cu->language == language_cplus)
	worker_give_up_if_helper ();
      if (cu->language == language_cplus)
	attr->u.str
	  = canonical_cplus_name (attr->u.str, &cu->objfile->objfile_obstack);
      attr->string_is_canonical = 1;
    }
  return attr->u.str;
}

/* The DIE that DIE's DW_AT_specification names, or null; *SPEC_CU
   becomes the unit holding it.  */
static struct die_info *
specification_die (struct die_info *die, struct dwarf2_cu **spec_cu)
{
  struct attribute *spec = dwarf2_attr_no_follow (die, DW_AT_specification);
  if (spec == nullptr || !attr_form_is_ref (spec))
    return nullptr;
  return follow_die_ref (die, spec, spec_cu);
}

/* The plain name of DIE, or null.  C++ names are canonical.  */
static const char *
dwarf2_name (struct die_info *die, struct dwarf2_cu *cu)
{
  struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_name);
  if (attr_string (attr) == nullptr)
    attr = dwarf2_attr (die, DW_AT_name, cu);
  if (attr_string (attr) == nullptr)
    attr = nullptr;
  const char *name = attr != nullptr ? attr->u.str : nullptr;
  switch (die->tag)
    {
    case DW_TAG_compile_unit:
    case DW_TAG_partial_unit:
    case DW_TAG_enumeration_type:
    case DW_TAG_enumerator:
      return name;
    case DW_TAG_namespace:
      {
	/* An extension of an unnamed namespace takes the name of the
	   first named namespace along its chain of extensions.  */
	struct die_info *ext = die;
	struct dwarf2_cu *ext_cu = cu;
	for (int depth = 0; name == nullptr && depth < 64; depth++)
	  {
	    struct attribute *link
	      = dwarf2_attr_no_follow (ext, DW_AT_extension);
	    if (link == nullptr || !attr_form_is_ref (link))
	      break;
	    ext = follow_die_ref (ext, link, &ext_cu);
	    attr = dwarf2_attr_no_follow (ext, DW_AT_name);
	    name = attr_string (attr);
	  }
	if (name == nullptr)
	  return CP_ANONYMOUS_NAMESPACE_STR;
	return name;
      }
    case DW_TAG_subprogram:
      /* A Java constructor is named after its class.  */
      if (cu->language == language_java && name != nullptr
	  && strcmp (name, "<init>") == 0)
	{
	  struct dwarf2_cu *spec_cu = cu;
	  struct die_info *spec = specification_die (die, &spec_cu);
	  if (spec != nullptr)
	    return dwarf2_name (spec, spec_cu);
	  for (struct die_info *p = die->parent; p != nullptr; p = p->parent)
	    {
	      if (p->tag == DW_TAG_compile_unit
		  || p->tag == DW_TAG_partial_unit)
		return nullptr;
	      if (p->tag == DW_TAG_class_type)
		return dwarf2_name (p, cu);
	    }
	  return nullptr;
	}
      break;
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
      /* The compiler's names of anonymous aggregates.  */
      if (name != nullptr
	  && (strncmp (name, "._", 2) == 0
	      || strncmp (name, "<anonymous", 10) == 0))
	return nullptr;
      if (name == nullptr)
	{
	  /* An unnamed aggregate with a linkage name (a typedef name
	     for linkage purposes) is named by its last component.  */
	  attr = die_linkage_name_attr (die, cu);
	  if (attr == nullptr)
	    return nullptr;
	  if (!attr->string_is_canonical)
	    {
	      worker_give_up_if_helper ();
	      char *demangled = language_names_of (language_cplus)
				  .demangle (attr->u.str, DMGL_TYPES);
	      if (demangled == nullptr)
		return canonicalize_attr_string (attr, cu);
	      attr->u.str = obstack_copy_string (&cu->objfile->objfile_obstack,
						 demangled);
	      attr->string_is_canonical = 1;
	      mem_free (demangled);
	    }
	  const char *base = strrchr (attr->u.str, ':');
	  if (base != nullptr && base > attr->u.str && base[-1] == ':')
	    return base + 1;
	  return attr->u.str;
	}
      break;
    default:
      break;
    }
  if (attr == nullptr)
    return nullptr;
  return canonicalize_attr_string (attr, cu);
}

static const char *
language_separator (struct dwarf2_cu *cu)
{
  return (cu->language == language_java || cu->language == language_d ? "."
								      : "::");
}

/* PREFIX and SUFFIX joined by the separator of the unit's language: in
   Fortran the physical name of a module member is "__" MODULE "_MOD_"
   NAME.  */
static std::string
join_qualified_name (const std::string &prefix, const char *suffix,
		     int physname, struct dwarf2_cu *cu)
{
  if (prefix.empty () || suffix == nullptr || *suffix == '\0')
    return prefix + (suffix != nullptr ? suffix : "");
  if (cu->language == language_fortran && physname)
    return "__" + prefix + "_MOD_" + suffix;
  return prefix + language_separator (cu) + suffix;
}

/* The scope of an unnamed aggregate with a linkage name: the text
   before the last "::" of its demangled name.  Returns false when DIE
   is not such an aggregate.  */
static bool
anonymous_struct_prefix (struct die_info *die, struct dwarf2_cu *cu,
			 std::string *prefix)
{
  if (die->tag != DW_TAG_class_type && die->tag != DW_TAG_interface_type
      && die->tag != DW_TAG_structure_type && die->tag != DW_TAG_union_type)
    return false;
  if (attr_string (dwarf2_attr (die, DW_AT_name, cu)) != nullptr)
    return false;
  struct attribute *attr = die_linkage_name_attr (die, cu);
  if (attr == nullptr)
    return false;
  /* The plain name demangles the linkage name in place.  */
  dwarf2_name (die, cu);
  kez_assert (attr->string_is_canonical);
  const char *text = attr->u.str;
  const char *base = nullptr;
  for (const char *p = text + 1; *p != '\0'; p++)
    if (p[0] == ':' && p[-1] == ':')
      base = p - 1;
  prefix->assign (text, base != nullptr ? base - text : 0);
  return true;
}

/* The scope of the class DIE at file scope of a C++ unit, as the
   linkage name of its first method with one tells: a compiler may leave
   the enclosing namespaces of a class out of a type unit.  Returns
   false without a guess.  */
static bool
guess_scope_from_methods (struct die_info *die, struct dwarf2_cu *cu,
			  std::string *scope)
{
  struct dwarf2_cu *spec_cu = cu;
  struct die_info *spec = specification_die (die, &spec_cu);
  if (spec != nullptr)
    {
      die = spec;
      cu = spec_cu;
    }
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    {
      if (child->tag != DW_TAG_subprogram)
	continue;
      struct attribute *link = die_linkage_name_attr (child, cu);
      if (link == nullptr)
	continue;
      char *actual = language_names_of (language_cplus)
		       .class_name_from_physname (link->u.str);
      bool found = false;
      const char *name = dwarf2_name (die, cu);
      if (actual != nullptr && name != nullptr && strcmp (actual, name) != 0)
	{
	  size_t name_len = strlen (name);
	  size_t actual_len = strlen (actual);
	  if (actual_len > name_len + 2
	      && actual[actual_len - name_len - 1] == ':')
	    {
	      scope->assign (actual, actual_len - name_len - 2);
	      found = true;
	    }
	}
      mem_free (actual);
      return found;
    }
  return false;
}

/* The qualified scope of DIE for the languages with scopes, "" when
   none.  */
static std::string
determine_prefix (struct die_info *die, struct dwarf2_cu *cu, int depth = 0)
{
  /* Ada names come fully qualified from the compiler: a type nested in
     a record is found by its own name.  */
  if (cu->language != language_cplus && cu->language != language_java
      && cu->language != language_fortran && cu->language != language_d)
    return "";
  if (depth > 64)
    return "";
  std::string anonymous_prefix;
  if (anonymous_struct_prefix (die, cu, &anonymous_prefix))
    return anonymous_prefix;
  /* A definition made out of line lives in the scope of its declaration,
     and a concrete instance of an inlined entity in the scope of its
     abstract origin.  */
  struct attribute *spec = dwarf2_attr_no_follow (die, DW_AT_specification);
  if (spec == nullptr)
    spec = dwarf2_attr_no_follow (die, DW_AT_abstract_origin);
  if (spec != nullptr && attr_form_is_ref (spec))
    {
      struct dwarf2_cu *spec_cu = cu;
      struct die_info *spec_die = follow_die_ref (die, spec, &spec_cu);
      return determine_prefix (spec_die, spec_cu, depth + 1);
    }
  struct die_info *parent = die->parent;
  if (parent == nullptr)
    return "";
  if (parent->naming_in_progress)
    {
      /* A template parameter type defined inside its own template: the
	 template's name is still being built.  */
      const char *own = dwarf2_name (die, cu);
      const char *outer = dwarf2_name (parent, cu);
      raise_complaint (&symfile_complaints,
		       "template param type '%s' defined within parent '%s'",
		       own != nullptr ? own : "<unknown>",
		       outer != nullptr ? outer : "<unknown>");
      return "";
    }
  switch (parent->tag)
    {
    case DW_TAG_namespace:
      {
	std::string outer = determine_prefix (parent, cu, depth + 1);
	const char *name = dwarf2_name (parent, cu);
	if (cu->language == language_cplus && strcmp (name, "::") == 0
	    && outer.empty ())
	  return "";
	return outer.empty () ? std::string (name)
			      : outer + language_separator (cu) + name;
      }
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
    case DW_TAG_module:
      {
	std::string outer = determine_prefix (parent, cu, depth + 1);
	const char *name = dwarf2_name (parent, cu);
	if (name == nullptr)
	  return outer;
	return outer.empty () ? std::string (name)
			      : outer + language_separator (cu) + name;
      }
    case DW_TAG_enumeration_type:
      {
	std::string outer = determine_prefix (parent, cu, depth + 1);
	if (dwarf2_flag_true_p (parent, DW_AT_enum_class, cu))
	  {
	    const char *name = dwarf2_name (parent, cu);
	    if (name != nullptr)
	      return outer.empty () ? std::string (name)
				    : outer + language_separator (cu) + name;
	  }
	return outer;
      }
    case DW_TAG_compile_unit:
    case DW_TAG_partial_unit:
      {
	std::string guess;
	if (cu->language == language_cplus
	    && !dwarf2_per_objfile->type_sections.empty ()
	    && (die->tag == DW_TAG_class_type
		|| die->tag == DW_TAG_structure_type
		|| die->tag == DW_TAG_union_type)
	    && die->child != nullptr
	    && guess_scope_from_methods (die, cu, &guess))
	  return guess;
	return "";
      }
    default:
      return determine_prefix (parent, cu, depth + 1);
    }
}

/* Whether the name of the variable or constant DIE is qualified by its
   scope: not for those local to a function or a block, nor for a
   non-external one outside a namespace or module.  */
static bool
variable_needs_scope_prefix (struct die_info *die, struct dwarf2_cu *cu,
			     int depth = 0)
{
  struct attribute *spec = dwarf2_attr_no_follow (die, DW_AT_specification);
  if (spec != nullptr && attr_form_is_ref (spec) && depth < 64)
    {
      struct dwarf2_cu *spec_cu = cu;
      struct die_info *spec_die = follow_die_ref (die, spec, &spec_cu);
      if (spec_die->tag == DW_TAG_member)
	return true;
      if (spec_die->tag != DW_TAG_variable && spec_die->tag != DW_TAG_constant)
	return false;
      return variable_needs_scope_prefix (spec_die, spec_cu, depth + 1);
    }
  struct die_info *parent = die->parent;
  if (dwarf2_attr (die, DW_AT_external, cu) == nullptr
      && (parent == nullptr
	  || (parent->tag != DW_TAG_namespace
	      && parent->tag != DW_TAG_module)))
    return false;
  if (parent != nullptr
      && (parent->tag == DW_TAG_lexical_block
	  || parent->tag == DW_TAG_try_block
	  || parent->tag == DW_TAG_catch_block
	  || parent->tag == DW_TAG_subprogram))
    return false;
  return true;
}

/* Whether the name of DIE is qualified by its scope.  */
static bool
die_needs_scope_prefix (struct die_info *die, struct dwarf2_cu *cu)
{
  switch (die->tag)
    {
    case DW_TAG_namespace:
    case DW_TAG_typedef:
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
    case DW_TAG_enumeration_type:
    case DW_TAG_enumerator:
    case DW_TAG_subprogram:
    case DW_TAG_member:
    case DW_TAG_imported_declaration:
    case DW_TAG_module:
      return true;
    case DW_TAG_variable:
    case DW_TAG_constant:
      return variable_needs_scope_prefix (die, cu);
    default:
      return false;
    }
}

static struct type *read_type_die (struct die_info *die, struct dwarf2_cu *cu);
static struct type *die_type (struct die_info *die, struct dwarf2_cu *cu);

/* Append to BUF the template arguments of DIE that its name leaves
   out, as "<int, 3>".  */
static void
append_template_args (std::string &buf, struct die_info *die,
		      struct dwarf2_cu *cu)
{
  bool first = true;
  die->naming_in_progress = 1;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    {
      if (child->tag != DW_TAG_template_type_param
	  && child->tag != DW_TAG_template_value_param)
	continue;
      buf += first ? "<" : ", ";
      first = false;
      struct attribute *type_attr = dwarf2_attr (child, DW_AT_type, cu);
      if (type_attr == nullptr)
	{
	  raise_complaint (&symfile_complaints,
			   "template parameter missing DW_AT_type");
	  buf += "UNKNOWN_TYPE";
	  continue;
	}
      struct type *type = die_type (child, cu);
      struct ui_file *stream = membuf_stream_new ();
      if (child->tag == DW_TAG_template_type_param)
	language_names_of (language_c)
	  .print_declaration (type, "", stream, -1, 0, &raw_type_print_flags);
      else
	{
	  struct attribute *value = dwarf2_attr (child, DW_AT_const_value, cu);
	  if (value == nullptr || !attr_form_is_constant (value))
	    {
	      if (value == nullptr)
		raise_complaint (&symfile_complaints,
				 "template parameter missing "
				 "DW_AT_const_value");
	      stream_puts ("UNKNOWN_VALUE", stream);
	    }
	  else
	    {
	      LONGEST v = value->form == DW_FORM_sdata
			    ? value->u.snd
			    : (LONGEST) value->u.unsnd;
	      struct type *checked = check_typedef (type);
	      if (TYPE_LENGTH (checked) > 0 && TYPE_LENGTH (checked) < 8
		  && !TYPE_UNSIGNED (checked) && value->form != DW_FORM_sdata)
		{
		  /* Fixed-size data forms hold the bits of a signed value
		     of the type's size.  */
		  int bits = TYPE_LENGTH (checked) * 8;
		  ULONGEST mask = ((ULONGEST) 1 << bits) - 1;
		  ULONGEST u = (ULONGEST) v & mask;
		  if (u & ((ULONGEST) 1 << (bits - 1)))
		    u |= ~mask;
		  v = (LONGEST) u;
		}
	      if (TYPE_NOSIGN (checked)
		  || TYPE_CODE (checked) == TYPE_CODE_CHAR)
		language_names_of (language_c)
		  .print_char_literal ((int) v, checked, stream);
	      else if (TYPE_UNSIGNED (checked))
		stream_puts (pulongest ((ULONGEST) v), stream);
	      else
		stream_puts (plongest (v), stream);
	    }
	}
      long length = 0;
      char *text = stream_collect_text (stream, &length);
      buf.append (text, length);
      mem_free (text);
      stream_delete (stream);
    }
  die->naming_in_progress = 0;
  if (!first)
    buf += !buf.empty () && buf.back () == '>' ? " >" : ">";
}

/* The qualified name of DIE (NAME, or its own name when null); with
   PHYSNAME, a function's name also gets its parameter list, so that
   overloads differ.  Null without a name.  The result lives on the
   object file's obstack.  */
static const char *
dwarf2_compute_name (const char *name, struct die_info *die,
		     struct dwarf2_cu *cu, int physname)
{
  struct objfile *objfile = cu->objfile;
  if (name == nullptr)
    name = dwarf2_name (die, cu);
  /* Fortran physical names are the linkage names.  (Ada symbols keep
     the names the compiler gives them: the Ada look-up matches those,
     encoded, and decodes the minimal symbols' linkage names itself.)  */
  if (cu->language == language_fortran && physname)
    {
      struct attribute *link = die_linkage_name_attr (die, cu);
      if (link != nullptr)
	return link->u.str;
    }
  if (name == nullptr
      || (cu->language != language_cplus && cu->language != language_java
	  && cu->language != language_fortran && cu->language != language_d)
      || !die_needs_scope_prefix (die, cu))
    return name;
  /* Qualified names live on the object file's obstack.  */
  worker_give_up_if_helper ();

  std::string buf
    = join_qualified_name (determine_prefix (die, cu), name, physname, cu);
  if (cu->language == language_cplus && strchr (name, '<') == nullptr)
    append_template_args (buf, die, cu);

  if (physname && die->tag == DW_TAG_subprogram
      && (cu->language == language_cplus || cu->language == language_java))
    {
      struct type *type = read_type_die (die, cu);
      if (type != nullptr)
	{
	  struct ui_file *stream = membuf_stream_new ();
	  language_names_of (language_c)
	    .print_params (type, stream, 1, cu->language,
			   &raw_type_print_flags);
	  if (cu->language == language_java)
	    {
	      /* A Java signature ends in its return type.  */
	      const struct language_descriptor *java
		= language_definition (language_java);
	      if (TYPE_TARGET_TYPE (type) != nullptr && java != nullptr)
		language_print_type (java, TYPE_TARGET_TYPE (type), "", stream,
				     -1, 0, &raw_type_print_flags);
	    }
	  else if (TYPE_NFIELDS (type) > 0 && TYPE_FIELD_ARTIFICIAL (type, 0))
	    {
	      /* A method called on a const object.  */
	      struct type *self = check_typedef (TYPE_FIELD_TYPE (type, 0));
	      if (TYPE_CODE (self) == TYPE_CODE_PTR
		  && TYPE_CONST (TYPE_TARGET_TYPE (self)))
		stream_puts (" const", stream);
	    }
	  long length = 0;
	  char *text = stream_collect_text (stream, &length);
	  buf.append (text, length);
	  mem_free (text);
	  stream_delete (stream);
	}
    }

  if (cu->language == language_cplus)
    {
      char *canon
	= language_names_of (language_cplus).canonical_name (buf.c_str ());
      if (canon != nullptr)
	{
	  const char *result
	    = obstack_copy_string (&objfile->objfile_obstack, canon);
	  mem_free (canon);
	  return result;
	}
    }
  if (buf == name)
    return name;
  return obstack_copy_string (&objfile->objfile_obstack, buf.c_str ());
}

/* The full name of DIE: its scope and its name; null without name.  The
   result lives on the object file's obstack.  */
static const char *
dwarf2_full_name (const char *name, struct die_info *die, struct dwarf2_cu *cu)
{
  return dwarf2_compute_name (name, die, cu, 0);
}

/* The name by which the symbol of DIE is known: for a function, its
   qualified name with the parameter list.  It comes from the demangled
   linkage name when there is one, and is computed from the debug
   information otherwise (or, with "set debug check-physname", both are
   compared).  */
static const char *
dwarf2_physname (const char *name, struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  if (name == nullptr)
    name = dwarf2_name (die, cu);
  /* Ada and D symbols are known by the names of their DIEs (qualified,
     in D); only minimal symbols carry their linkage names.  */
  if (!die_needs_scope_prefix (die, cu) || cu->language == language_ada
      || cu->language == language_d)
    return dwarf2_compute_name (name, die, cu, 1);

  struct attribute *link = die_linkage_name_attr (die, cu);
  const char *mangled = link != nullptr ? link->u.str : nullptr;
  const char *canon = nullptr;
  char *demangled = nullptr;
  if (mangled != nullptr)
    {
      if (cu->language == language_go)
	canon = mangled;
      else
	{
	  demangled
	    = language_names_of (language_cplus)
		.demangle (mangled,
			   cu->language == language_java
			     ? DMGL_PARAMS | DMGL_JAVA | DMGL_RET_POSTFIX
			     : DMGL_PARAMS | DMGL_ANSI | DMGL_RET_DROP);
	  canon = demangled != nullptr ? demangled : mangled;
	}
    }

  const char *result;
  if (canon == nullptr || check_physname)
    {
      const char *computed = dwarf2_compute_name (name, die, cu, 1);
      if (canon != nullptr && computed != nullptr
	  && strcmp (computed, canon) != 0)
	{
	  raise_complaint (&symfile_complaints,
			   "Computed physname <%s> does not match demangled "
			   "<%s> (from linkage <%s>) - DIE at 0x%x [in module "
			   "%s]",
			   computed, canon, mangled,
			   (unsigned int) die->offset, objfile_name (objfile));
	  result = canon;
	}
      else
	result = computed;
    }
  else
    result = canon;
  if (result != nullptr && result == demangled)
    result = obstack_copy_string (&objfile->objfile_obstack, demangled);
  mem_free (demangled);
  return result;
}

static void
finish_delayed_physnames ()
{
  /* Computing a physname may read further types and delay further
     methods: take the entries one by one.  */
  for (size_t i = 0; i < delayed_methods.size (); i++)
    {
      struct delayed_method_info mi = delayed_methods[i];
      const char *physname = dwarf2_physname (mi.name, mi.die, mi.cu);
      TYPE_FN_FIELDLISTS (mi.type)
      [mi.fnfield_index].fn_fields[mi.index].physname
	= physname != nullptr ? physname : "";
    }
  delayed_methods.clear ();
}

/* ------------------------------------------------------------------ */
/* Partial symbol tables.  */

static void dwarf2_read_symtab (struct partial_symtab *pst,
				struct objfile *objfile);

/* Count the partial symbols added to OBJFILE's lists since PST was made
   as its own, and with SORT sort its global ones.  */
static void
close_partial_symtab (struct objfile *objfile, struct partial_symtab *pst,
		      bool sort)
{
  pst->n_global_syms = objfile->global_psymbols.next
		       - (objfile->global_psymbols.list + pst->globals_offset);
  pst->n_static_syms = objfile->static_psymbols.next
		       - (objfile->static_psymbols.list + pst->statics_offset);
  if (sort)
    psymtab_sort_globals (objfile, pst);
}

static struct partial_symtab *
create_partial_symtab (struct dwarf2_per_cu_data *per_cu, const char *name)
{
  struct objfile *objfile = per_cu->objfile;
  struct partial_symtab *pst = psymtab_start (
    objfile, objfile->section_offsets, name, 0, objfile->global_psymbols.next,
    objfile->static_psymbols.next);
  pst->psymtabs_addrmap_supported = 1;
  pst->read_symtab_private = per_cu;
  pst->read_symtab = dwarf2_read_symtab;
  per_cu->psymtab = pst;
  return pst;
}

/* What the scan of one unit for its partial symtab found, kept apart
   from the object file until the main thread stores it (the scan may run
   on a helper thread; the storing is done in unit order).  */
struct unit_scan
{
  /* The unit as a helper read it; null when the main thread read it.  */
  std::unique_ptr<struct dwarf2_cu> cu;
  /* Whether the unit gets a partial symtab.  */
  bool has_psymtab = false;
  const char *filename = nullptr;
  const char *dirname = nullptr;
  /* The offset of the unit's line program, when it has one.  */
  bool has_stmt_list = false;
  ULONGEST stmt_list = 0;
  CORE_ADDR textlow = 0;
  CORE_ADDR texthigh = 0;
  /* The partial symbols, in the order found.  */
  std::vector<struct psymbol_to_add> symbols;
  /* Whether a helper made the partial symbols of SYMBOLS already, their
     names stored, into PSYMBOLS, with their hashes in the partial-symbol
     cache in PSYMBOL_HASHES.  */
  bool prepared = false;
  std::vector<struct psymbol_offer> psymbols;
  std::vector<unsigned long> psymbol_hashes;
  /* Then the global ones among SYMBOLS in the order of their names, and
     for each symbol whether it is a global one (SYMBOLS is not kept
     then).  */
  std::vector<unsigned int> global_order;
  std::vector<bool> global;
  /* The relocated address ranges [first, second] of the unit's partial
     symtab, in the order found.  */
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> ranges;
  /* The units it imports, in the order found.  */
  std::vector<struct dwarf2_per_cu_data *> imports;
  /* The header of the line program at STMT_LIST, its files used noted
     already, when a helper ran the program, and for a unit read by pieces
     where the runs of the program for a piece may resume.  */
  std::unique_ptr<struct line_header> lines;
  struct line_resume_table line_resume;
  /* For a unit read by pieces, where each piece starts: the section
     offset of its first top-level DIE, and its first partial symbol and
     first range in SYMBOLS and RANGES (those before the first piece's
     are the unit's own).  Empty for a unit read whole.  */
  struct piece_mark
  {
    ULONGEST start;
    size_t first_symbol;
    size_t first_range;
  };
  std::vector<piece_mark> pieces;
  /* For each piece, the offsets of its top-level DIEs from its start.  */
  std::vector<std::vector<uint32_t>> piece_tops;
  /* For each piece, the pieces tied to it (see tie_unit_pieces).  */
  std::vector<std::vector<struct piece_tie>> piece_ties;
};

/* The scan of the calling thread's unit (null outside a scan).  */
static thread_local struct unit_scan *current_unit_scan;

/* Makes SCAN the calling thread's current scan while it lives.  */
struct unit_scan_scope
{
  struct unit_scan *outer;
  explicit unit_scan_scope (struct unit_scan *scan) : outer (current_unit_scan)
  {
    current_unit_scan = scan;
  }
  ~unit_scan_scope ()
  {
    current_unit_scan = outer;
  }
};

/* Add a partial symbol of NAME to the global or static list of CU's object
   file.  During a unit scan it is only recorded on the scan, with whether
   NAME lies in the string section (and so needs no copy), to be added
   later in the order found.  */
static void
add_psymbol (const char *name, enum domain_enum domain,
	     enum address_class aclass, int global, CORE_ADDR addr,
	     struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct psymbol_allocation_list *list
    = global ? &objfile->global_psymbols : &objfile->static_psymbols;
  if (current_unit_scan != nullptr)
    {
      /* A name read from the object file's string section is kept there
	 as long as the object file is.  */
      const struct dwarf2_section_info &str = dwarf2_per_objfile->str;
      size_t length = strlen (name);
      bool in_strings
	= str.buffer != nullptr && (const kez_byte *) name >= str.buffer
	  && (size_t) ((const kez_byte *) name - str.buffer) < str.size
	  && (size_t) ((const kez_byte *) name - str.buffer) + length
	       < str.size;
      current_unit_scan->symbols.push_back ({ name, (int) length, domain,
					      aclass, list, 0, addr,
					      cu->language, in_strings });
    }
  else
    psymbol_list_add (name, strlen (name), 1, domain, aclass, list, 0, addr,
		      cu->language, objfile);
}

/* Map the relocated addresses [LOW, HIGH] to the partial symtab of CU's
   unit.  */
static void
note_unit_range (struct dwarf2_cu *cu, CORE_ADDR low, CORE_ADDR high)
{
  if (current_unit_scan != nullptr)
    current_unit_scan->ranges.emplace_back (low, high);
  else
    addrmap_map_range (cu->objfile->psymtab_address_map, low, high,
		       cu->per_cu->psymtab);
}

/* The address of a simple location expression, and whether it is one.  */
static int
simple_location_address (const struct dwarf_block *blk, struct dwarf2_cu *cu,
			 CORE_ADDR *addr)
{
  unsigned int addr_size = cu->header.addr_size;
  if (blk->size == 1 + addr_size && blk->data[0] == DW_OP_addr)
    {
      struct dwarf_cursor cur;
      cur.p = blk->data + 1;
      cur.end = blk->data + blk->size;
      cur.section = nullptr;
      cur.abfd = cu_bfd (cu);
      *addr = cur.address (addr_size);
      return 1;
    }
  if (blk->size >= 2 && blk->data[0] == DW_OP_GNU_addr_index)
    {
      struct dwarf_cursor cur;
      cur.p = blk->data + 1;
      cur.end = blk->data + blk->size;
      cur.section = nullptr;
      cur.abfd = cu_bfd (cu);
      ULONGEST index = cur.uleb ();
      if (cur.p != cur.end)
	return 0;
      *addr = read_addr_index_1 (cu, cu->addr_base, addr_size, index);
      return 1;
    }
  return 0;
}

static void scan_partial_dies (struct die_info *first, CORE_ADDR *lowpc,
			       CORE_ADDR *highpc, int set_addrmap,
			       struct dwarf2_cu *cu, int depth,
			       struct die_info *stop = nullptr);

/* Whether DIE itself says it only declares its entity: a definition
   outside its class or namespace does not inherit the declaration flag of
   the declaration it completes.  */
static bool
partial_die_is_declaration (struct die_info *die)
{
  struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_declaration);
  return attr != nullptr && attr->u.unsnd != 0;
}

/* Add the partial symbol DIE defines, under its full name, in the domain
   and class its tag gives; nothing for a nameless DIE, a variable without
   location (unless external and typed), a variable at address 0 where no
   section is, or a type declaration without size.  */
static void
add_partial_symbol (struct die_info *die, struct dwarf2_cu *cu)
{
  const char *name = dwarf2_full_name (nullptr, die, cu);
  if (name == nullptr)
    return;
  CORE_ADDR baseaddr = text_offset (cu->objfile);
  int cplus_java
    = cu->language == language_cplus || cu->language == language_java;
  switch (die->tag)
    {
    case DW_TAG_subprogram:
      {
	CORE_ADDR low = 0, high = 0;
	dwarf2_get_pc_bounds (die, &low, &high, cu, false);
	int external = dwarf2_flag_true_p (die, DW_AT_external, cu)
		       || cu->language == language_ada;
	add_psymbol (name, VAR_DOMAIN, LOC_BLOCK, external, low + baseaddr,
		     cu);
      }
      break;
    case DW_TAG_constant:
      add_psymbol (name, VAR_DOMAIN, LOC_STATIC,
		   dwarf2_flag_true_p (die, DW_AT_external, cu), 0, cu);
      break;
    case DW_TAG_variable:
      {
	struct attribute *loc = dwarf2_attr_no_follow (die, DW_AT_location);
	CORE_ADDR addr = 0;
	int has_loc = 0;
	if (loc != nullptr && attr_form_is_block (loc))
	  {
	    has_loc = 1;
	    if (simple_location_address (loc->u.blk, cu, &addr) && addr == 0
		&& !dwarf2_per_objfile->has_section_at_zero)
	      return;
	  }
	else if (loc != nullptr && attr_form_is_section_offset (loc))
	  raise_complaint (&symfile_complaints,
			   "location expression too complex");
	int external = dwarf2_flag_true_p (die, DW_AT_external, cu);
	if (external)
	  {
	    if (!has_loc && dwarf2_attr (die, DW_AT_type, cu) == nullptr)
	      return;
	    add_psymbol (name, VAR_DOMAIN, LOC_STATIC, 1, addr + baseaddr, cu);
	  }
	else
	  {
	    /* A piece of a unit read by pieces names its variables that
	       were optimized out too, so that a search finds them as in the
	       whole unit once read.  */
	    if (!has_loc
		&& (current_unit_scan == nullptr
		    || current_unit_scan->pieces.empty ()
		    || partial_die_is_declaration (die)))
	      return;
	    add_psymbol (name, VAR_DOMAIN, LOC_STATIC, 0, addr + baseaddr, cu);
	  }
      }
      break;
    case DW_TAG_typedef:
    case DW_TAG_base_type:
    case DW_TAG_subrange_type:
      add_psymbol (name, VAR_DOMAIN, LOC_TYPEDEF, 0, 0, cu);
      break;
    case DW_TAG_namespace:
    case DW_TAG_imported_declaration:
      add_psymbol (name, VAR_DOMAIN, LOC_TYPEDEF, 1, 0, cu);
      break;
    case DW_TAG_module:
      add_psymbol (name, (enum domain_enum) 3, LOC_TYPEDEF, 1, 0, cu);
      break;
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
    case DW_TAG_enumeration_type:
      if (partial_die_is_declaration (die)
	  && dwarf2_attr_no_follow (die, DW_AT_byte_size) == nullptr)
	return;
      add_psymbol (name, STRUCT_DOMAIN, LOC_TYPEDEF, cplus_java, 0, cu);
      break;
    case DW_TAG_enumerator:
      add_psymbol (name, VAR_DOMAIN, LOC_CONST, cplus_java, 0, cu);
      break;
    default:
      break;
    }
}

/* Add the partial symbol of subprogram DIE when it has code or is an
   inlinable static function, widening [*LOWPC, *HIGHPC] over its code and,
   with SET_ADDRMAP, mapping its code to the unit.  A Fortran main program
   names the object file's main function (a helper gives the unit up for
   that).  Ada's nested subprograms are added too, to DEPTH 256.  */
static void
add_partial_subprogram (struct die_info *die, CORE_ADDR *lowpc,
			CORE_ADDR *highpc, int set_addrmap,
			struct dwarf2_cu *cu, int depth)
{
  /* A Fortran main program names the program's main function.  */
  struct attribute *cc = dwarf2_attr_no_follow (die, DW_AT_calling_convention);
  if (cc != nullptr && cu->language == language_fortran
      && cc->u.unsnd == DW_CC_program && dwarf2_name (die, cu) != nullptr)
    {
      worker_give_up_if_helper ();
      objfile_main_name_set (cu->objfile, dwarf2_name (die, cu),
			     language_fortran);
    }
  CORE_ADDR low, high;
  enum pc_bounds_kind kind
    = dwarf2_get_pc_bounds (die, &low, &high, cu, false);
  int pc_valid = kind >= PC_BOUNDS_RANGES;
  if (pc_valid)
    {
      *lowpc = std::min (*lowpc, low);
      *highpc = std::max (*highpc, high);
      if (set_addrmap)
	{
	  CORE_ADDR baseaddr = text_offset (cu->objfile);
	  if (kind == PC_BOUNDS_RANGES)
	    dwarf2_get_pc_bounds (die, &low, &high, cu, true);
	  else
	    note_unit_range (cu, low + baseaddr, high + baseaddr - 1);
	}
    }
  struct attribute *inl = dwarf2_attr_no_follow (die, DW_AT_inline);
  int inlinable = inl != nullptr
		  && (inl->u.unsnd == DW_INL_inlined
		      || inl->u.unsnd == DW_INL_declared_inlined);
  if ((pc_valid
       || (inlinable && !dwarf2_flag_true_p (die, DW_AT_external, cu)))
      && !partial_die_is_declaration (die) && dwarf2_name (die, cu) != nullptr)
    add_partial_symbol (die, cu);
  /* Ada names its nested subprograms as it does its library-level
     ones.  */
  if (cu->language != language_ada || depth > 256)
    return;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    if (child->tag == DW_TAG_subprogram || child->tag == DW_TAG_lexical_block)
      add_partial_subprogram (child, lowpc, highpc, set_addrmap, cu,
			      depth + 1);
}

/* Add the partial symbols of FIRST and its siblings, descending into
   namespaces and modules to DEPTH 256 but not into classes, and note the
   units they import on the scan or on CU; subprograms widen [*LOWPC,
   *HIGHPC] as add_partial_subprogram does.  The siblings end before STOP
   when it is given.  */
static void
scan_partial_dies (struct die_info *first, CORE_ADDR *lowpc, CORE_ADDR *highpc,
		   int set_addrmap, struct dwarf2_cu *cu, int depth,
		   struct die_info *stop)
{
  if (depth > 256)
    return;
  for (struct die_info *die = first; die != nullptr && die != stop;
       die = die->sibling)
    {
      if (dwarf2_name (die, cu) == nullptr && die->tag != DW_TAG_namespace
	  && die->tag != DW_TAG_module && die->tag != DW_TAG_enumeration_type
	  && die->tag != DW_TAG_imported_unit)
	continue;
      switch (die->tag)
	{
	case DW_TAG_subprogram:
	  add_partial_subprogram (die, lowpc, highpc, set_addrmap, cu, depth);
	  break;
	case DW_TAG_constant:
	case DW_TAG_variable:
	case DW_TAG_typedef:
	case DW_TAG_union_type:
	  if (!partial_die_is_declaration (die) || die->tag == DW_TAG_variable)
	    add_partial_symbol (die, cu);
	  break;
	case DW_TAG_class_type:
	case DW_TAG_interface_type:
	case DW_TAG_structure_type:
	  if (!partial_die_is_declaration (die))
	    add_partial_symbol (die, cu);
	  /* Members of a class are found through the class.  */
	  break;
	case DW_TAG_base_type:
	case DW_TAG_subrange_type:
	case DW_TAG_imported_declaration:
	  add_partial_symbol (die, cu);
	  break;
	case DW_TAG_enumeration_type:
	  if (!partial_die_is_declaration (die))
	    {
	      if (dwarf2_name (die, cu) != nullptr)
		add_partial_symbol (die, cu);
	      for (struct die_info *child = die->child; child != nullptr;
		   child = child->sibling)
		if (child->tag == DW_TAG_enumerator
		    && dwarf2_name (child, cu) != nullptr)
		  add_partial_symbol (child, cu);
		else
		  raise_complaint (&symfile_complaints,
				   "malformed enumerator DIE ignored");
	    }
	  break;
	case DW_TAG_namespace:
	case DW_TAG_module:
	  if (die->tag == DW_TAG_namespace || dwarf2_name (die, cu) != nullptr)
	    add_partial_symbol (die, cu);
	  scan_partial_dies (die->child, lowpc, highpc, set_addrmap, cu,
			     depth + 1);
	  break;
	case DW_TAG_imported_unit:
	  {
	    if (cu->per_cu->is_debug_types)
	      raise_error (
		"Dwarf Error: DW_TAG_imported_unit is not supported "
		"in type units [in module %s]",
		objfile_module_name ());
	    struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_import);
	    if (attr == nullptr || !attr_form_is_ref (attr))
	      break;
	    int is_dwz
	      = attr->form == DW_FORM_GNU_ref_alt || cu->per_cu->is_dwz;
	    struct dwarf2_per_cu_data *imported
	      = dwarf2_find_containing_comp_unit (attr->u.unsnd, is_dwz);
	    if (current_unit_scan != nullptr)
	      current_unit_scan->imports.push_back (imported);
	    else
	      cu->per_cu->imported_symtabs.push_back (imported);
	  }
	  break;
	default:
	  break;
	}
    }
}

/* scan_partial_dies of a unit's top-level DIEs, their partial symbols
   added to the lists together when the scan ends (however it ends), in
   the order found.  */
static void
scan_unit_partial_dies (struct die_info *first, CORE_ADDR *lowpc,
			CORE_ADDR *highpc, int set_addrmap,
			struct dwarf2_cu *cu)
{
  struct batch
  {
    struct unit_scan scan;
    struct objfile *objfile;
    explicit batch (struct objfile *o) : objfile (o)
    {
    }
    ~batch ()
    {
      psymbol_list_add_all (scan.symbols, objfile);
    }
  } pending (cu->objfile);
  unit_scan_scope scope (&pending.scan);
  scan_partial_dies (first, lowpc, highpc, set_addrmap, cu, 0);
  kez_assert (pending.scan.ranges.empty () && pending.scan.imports.empty ());
}

/* A C unit of this many top-level DIEs or more is read by pieces of
   UNIT_PIECE_DIES top-level DIEs each: a look-up that needs one function
   reads the piece that holds it, not the whole unit.  */
static const size_t UNIT_PIECES_MIN_DIES = 4096;
static const size_t UNIT_PIECE_DIES = 32;

/* Whether the unit read into CU, whose unit DIE is UNIT_DIE, is read by
   pieces: a large C compilation unit of the object file itself, whose
   DIEs are all in this file, without macros (they belong to the whole
   file).  */
static bool
unit_reads_by_pieces (struct dwarf2_cu *cu, struct die_info *unit_die)
{
  if (unit_die->tag != DW_TAG_compile_unit || cu->language != language_c
      || cu->dwo_file != nullptr || cu->per_cu->is_dwz
      || cu->per_cu->is_debug_types
      || dwarf2_attr_no_follow (unit_die, DW_AT_macro_info) != nullptr
      || dwarf2_attr_no_follow (unit_die, DW_AT_GNU_macros) != nullptr
      || dwarf2_attr_no_follow (unit_die, DW_AT_macros) != nullptr)
    return false;
  size_t count = 0;
  for (struct die_info *die = unit_die->child; die != nullptr;
       die = die->sibling)
    if (++count >= UNIT_PIECES_MIN_DIES)
      return true;
  return false;
}

/* The piece of SCAN that holds section OFFSET, or -1 when OFFSET is
   before them all.  */
static ssize_t
piece_holding (const struct unit_scan *scan, ULONGEST offset)
{
  auto it = std::upper_bound (
    scan->pieces.begin (), scan->pieces.end (), offset,
    [] (ULONGEST off, const struct unit_scan::piece_mark &p) {
      return off < p.start;
    });
  return it - scan->pieces.begin () - 1;
}

/* The hash of a function's name by which the pieces holding its inlined
   instances are found.  */
static uint64_t
piece_tie_hash (const char *name)
{
  return std::hash<std::string_view> () (name);
}

/* Tie the pieces of SCAN that a function of CU is found in: a look-up of
   a function by name finds it with every instance of it in the unit.
   The piece of a function's abstract origin and those of its out-of-line
   copies are each tied, under the function's name, to all of them and to
   the pieces that hold its inlined instances; a piece holding an inlined
   instance needs only the origin's DIEs, which a reference reads, and is
   not tied back.  */
static void
tie_unit_pieces (struct dwarf2_cu *cu, struct unit_scan *scan)
{
  ULONGEST unit_end
    = cu->header.offset + cu->header.initial_length_size + cu->header.length;
  /* The references to each abstract origin together, sorted in place:
     the pieces of the function and of its copies are its members, and
     those of its inlined instances hold it.  */
  std::vector<dwarf2_cu::inline_origin> &refs = cu->inline_origins;
  std::sort (
    refs.begin (), refs.end (),
    [] (const dwarf2_cu::inline_origin &x, const dwarf2_cu::inline_origin &y) {
      return x.origin < y.origin;
    });
  scan->piece_ties.assign (scan->pieces.size (), {});
  std::vector<std::pair<unsigned int, bool>> pieces;
  for (size_t first = 0, end; first < refs.size (); first = end)
    {
      end = first;
      while (end < refs.size () && refs[end].origin == refs[first].origin)
	end++;
      if (refs[first].origin >= unit_end)
	continue;
      pieces.clear ();
      for (size_t i = first; i < end; i++)
	{
	  ssize_t a = piece_holding (scan, refs[i].origin);
	  ssize_t b = piece_holding (scan, refs[i].holder);
	  if (a < 0 || b < 0 || a == b)
	    continue;
	  pieces.emplace_back ((unsigned int) a, true);
	  pieces.emplace_back ((unsigned int) b, refs[i].copy);
	}
      if (pieces.empty ())
	continue;
      /* Each piece once, a member when any of its references is one.  */
      std::sort (pieces.begin (), pieces.end (),
		 [] (const std::pair<unsigned int, bool> &x,
		     const std::pair<unsigned int, bool> &y) {
		   return x.first != y.first ? x.first < y.first
					     : x.second > y.second;
		 });
      pieces.erase (std::unique (pieces.begin (), pieces.end (),
				 [] (const std::pair<unsigned int, bool> &x,
				     const std::pair<unsigned int, bool> &y) {
				   return x.first == y.first;
				 }),
		    pieces.end ());
      /* A function whose name is not at hand is tied under every
	 name.  */
      struct die_info *origin = cu->die_hash.find (refs[first].origin);
      const char *name
	= origin != nullptr
	    ? attr_string (dwarf2_attr_no_follow (origin, DW_AT_name))
	    : nullptr;
      uint64_t hash = name != nullptr ? piece_tie_hash (name) : 0;
      for (const auto &member : pieces)
	{
	  if (!member.second)
	    continue;
	  struct piece_tie tie;
	  tie.name_hash = hash;
	  for (const auto &other : pieces)
	    if (other.first != member.first)
	      tie.pieces.push_back (other.first);
	  scan->piece_ties[member.first].push_back (std::move (tie));
	}
    }
  std::vector<dwarf2_cu::inline_origin> ().swap (cu->inline_origins);
}

/* Scan the compilation unit read into CU for its partial symtab into
   SCAN; nothing of the object file changes.  */
static void
scan_psymtab_comp_unit (struct dwarf2_cu *cu, int accept_partial_unit,
			struct unit_scan *scan)
{
  struct die_info *unit_die = cu->dies;
  if (unit_die == nullptr
      || (unit_die->tag == DW_TAG_partial_unit && !accept_partial_unit)
      || (unit_die->tag != DW_TAG_compile_unit
	  && unit_die->tag != DW_TAG_partial_unit))
    return;
  scan->has_psymtab = true;
  scan->filename = attr_string (dwarf2_attr_no_follow (unit_die, DW_AT_name));
  scan->dirname
    = attr_string (dwarf2_attr_no_follow (unit_die, DW_AT_comp_dir));
  struct attribute *stmt = dwarf2_attr_no_follow (unit_die, DW_AT_stmt_list);
  if (stmt != nullptr)
    {
      scan->has_stmt_list = true;
      scan->stmt_list = stmt->u.unsnd;
    }
  unit_scan_scope scope (scan);
  CORE_ADDR baseaddr = text_offset (cu->objfile);

  CORE_ADDR best_lowpc = 0, best_highpc = 0;
  enum pc_bounds_kind kind
    = dwarf2_get_pc_bounds (unit_die, &best_lowpc, &best_highpc, cu, true);
  if (kind == PC_BOUNDS_HIGH_LOW && best_lowpc < best_highpc)
    note_unit_range (cu, best_lowpc + baseaddr, best_highpc + baseaddr - 1);

  if (unit_die->has_children)
    {
      CORE_ADDR lowpc = (CORE_ADDR) -1, highpc = 0;
      if (unit_reads_by_pieces (cu, unit_die))
	{
	  /* Each piece's symbols and ranges follow its mark; its code is
	     mapped to its own partial symtab.  */
	  struct die_info *first = unit_die->child;
	  while (first != nullptr)
	    {
	      struct die_info *stop = first;
	      for (size_t n = 0; n < UNIT_PIECE_DIES && stop != nullptr; n++)
		stop = stop->sibling;
	      scan->pieces.push_back ({ first->offset, scan->symbols.size (),
					scan->ranges.size () });
	      std::vector<uint32_t> &tops = scan->piece_tops.emplace_back ();
	      for (struct die_info *die = first; die != stop;
		   die = die->sibling)
		{
		  tops.push_back ((uint32_t) (die->offset - first->offset));
		  struct attribute *origin
		    = dwarf2_attr_no_follow (die, DW_AT_abstract_origin);
		  if (origin != nullptr && attr_form_is_ref (origin))
		    cu->inline_origins.push_back (
		      { origin->u.unsnd, die->offset, true });
		}
	      scan_partial_dies (first, &lowpc, &highpc, 1, cu, 0, stop);
	      first = stop;
	    }
	  tie_unit_pieces (cu, scan);
	}
      else
	scan_partial_dies (unit_die->child, &lowpc, &highpc,
			   kind <= PC_BOUNDS_NOT_PRESENT, cu, 0);
      if (lowpc == (CORE_ADDR) -1)
	lowpc = highpc;
      if (kind <= PC_BOUNDS_NOT_PRESENT)
	{
	  best_lowpc = lowpc;
	  best_highpc = highpc;
	}
    }
  scan->textlow = best_lowpc + baseaddr;
  scan->texthigh = best_highpc + baseaddr;
  /* A unit that imports others is read whole with them.  */
  if (!scan->imports.empty ())
    scan->pieces.clear ();
  std::vector<dwarf2_cu::inline_origin> ().swap (cu->inline_origins);
}

/* Give PER_CU the partial symtab of what SCAN found so far: its address
   ranges, its partial symbols and its imports.  */
static struct partial_symtab *
store_unit_scan (struct dwarf2_per_cu_data *per_cu, struct unit_scan *scan)
{
  struct objfile *objfile = per_cu->objfile;
  struct partial_symtab *pst = create_partial_symtab (
    per_cu, scan->filename != nullptr ? scan->filename : "");
  pst->dirname = scan->dirname;
  for (const auto &range : scan->ranges)
    addrmap_map_range (objfile->psymtab_address_map, range.first, range.second,
		       pst);
  if (scan->prepared)
    psymbol_list_store_prepared (scan->global, scan->psymbols,
				 scan->psymbol_hashes, objfile,
				 &scan->global_order);
  else
    psymbol_list_add_all (scan->symbols, objfile);
  per_cu->imported_symtabs.insert (per_cu->imported_symtabs.end (),
				   scan->imports.begin (),
				   scan->imports.end ());
  return pst;
}

/* Give PER_CU, a unit read by pieces, a partial symtab for each piece of
   SCAN with the piece's partial symbols and code; its first piece's
   becomes the unit's partial symtab.  */
static struct partial_symtab *
store_unit_pieces (struct dwarf2_per_cu_data *per_cu, struct unit_scan *scan)
{
  struct objfile *objfile = per_cu->objfile;
  const char *name = scan->filename != nullptr ? scan->filename : "";
  CORE_ADDR baseaddr = text_offset (objfile);
  size_t count = scan->pieces.size ();
  per_cu->pieces.resize (count);
  for (size_t k = 0; k < count; k++)
    {
      const struct unit_scan::piece_mark &mark = scan->pieces[k];
      bool last = k + 1 == count;
      size_t symbols_end
	= last ? scan->symbols.size () : scan->pieces[k + 1].first_symbol;
      size_t ranges_end
	= last ? scan->ranges.size () : scan->pieces[k + 1].first_range;
      struct unit_piece &piece = per_cu->pieces[k];
      piece.start = mark.start;
      piece.end
	= last ? per_cu->offset + per_cu->length : scan->pieces[k + 1].start;
      struct partial_symtab *pst = create_partial_symtab (per_cu, name);
      pst->dirname = scan->dirname;
      piece.psymtab = pst;
      std::vector<struct psymbol_to_add> symbols (
	scan->symbols.begin () + mark.first_symbol,
	scan->symbols.begin () + symbols_end);
      psymbol_list_add_all (symbols, objfile);
      pst->textlow = pst->texthigh = scan->textlow;
      for (size_t r = mark.first_range; r < ranges_end; r++)
	{
	  const auto &range = scan->ranges[r];
	  piece.ranges.emplace_back (range.first - baseaddr,
				     range.second - baseaddr);
	  addrmap_map_range (objfile->psymtab_address_map, range.first,
			     range.second, pst);
	  bool first = r == mark.first_range;
	  pst->textlow
	    = first ? range.first : std::min (pst->textlow, range.first);
	  pst->texthigh = first ? range.second + 1
				: std::max (pst->texthigh, range.second + 1);
	}
      close_partial_symtab (objfile, pst, true);
    }
  for (size_t k = 0; k < count; k++)
    {
      /* (A scan that failed midway tied no pieces.)  */
      if (k < scan->piece_ties.size ())
	per_cu->pieces[k].ties = std::move (scan->piece_ties[k]);
      per_cu->pieces[k].tops = std::move (scan->piece_tops[k]);
    }
  /* Code outside every function of such a unit has no symtab.  */
  per_cu->psymtab = per_cu->pieces[0].psymtab;
  return per_cu->psymtab;
}

static void process_psymtab_comp_unit (struct dwarf2_per_cu_data *per_cu,
				       int accept_partial_unit,
				       enum language default_language);

/* Make the partial symtab of PER_CU, read into PER_CU->cu, from SCAN
   (filled already when DONE, else here), and free the unit.  */
static void
take_psymtab_comp_unit (struct dwarf2_per_cu_data *per_cu,
			int accept_partial_unit, struct unit_scan *scan,
			bool done)
{
  struct objfile *objfile = per_cu->objfile;
  struct dwarf2_cu *cu = per_cu->cu;
  if (!done)
    {
      /* What was found up to an error is kept, as the error leaves it.  */
      std::string error;
      if (!dwarf2_try (
	    [&] () { scan_psymtab_comp_unit (cu, accept_partial_unit, scan); },
	    &error))
	{
	  if (scan->has_psymtab)
	    store_unit_scan (per_cu, scan);
	  raise_error ("%s", error.c_str ());
	}
    }
  if (!scan->has_psymtab)
    {
      free_cached_unit (per_cu);
      return;
    }
  struct partial_symtab *pst;
  if (!scan->pieces.empty ())
    pst = store_unit_pieces (per_cu, scan);
  else
    {
      pst = store_unit_scan (per_cu, scan);
      pst->textlow = scan->textlow;
      pst->texthigh = scan->texthigh;
      /* What a helper prepared came in the order of the names already.  */
      close_partial_symtab (objfile, pst, !scan->prepared);
    }

  /* Imported partial units become dependencies.  */
  std::vector<struct dwarf2_per_cu_data *> imported = per_cu->imported_symtabs;
  if (!imported.empty ())
    {
      for (struct dwarf2_per_cu_data *imp : imported)
	process_psymtab_comp_unit (imp, 1, cu->language);
      int n = 0;
      pst->dependencies = XOBNEWVEC (
	&objfile->objfile_obstack, struct partial_symtab *, imported.size ());
      for (struct dwarf2_per_cu_data *imp : imported)
	if (imp->psymtab != nullptr)
	  pst->dependencies[n++] = imp->psymtab;
      pst->number_of_dependencies = n;
    }

  if (scan->lines != nullptr)
    {
      make_include_psymtabs (scan->lines.get (), pst->dirname, pst, objfile);
      if (!per_cu->pieces.empty ())
	per_cu->line_resume = std::move (scan->line_resume);
    }
  else if (scan->has_stmt_list)
    {
      std::unique_ptr<struct line_header> lh (
	dwarf_decode_line_header (scan->stmt_list, cu));
      if (lh != nullptr)
	dwarf_decode_lines (lh.get (), pst->dirname, cu, pst);
    }

  if (dwarf2_read_debug)
    stream_printf (
      stdlog_stream,
      "Psymtab for %s unit @0x%x: %s - %s, %d global, %d static "
      "syms\n",
      "comp", (unsigned int) per_cu->offset,
      format_target_address (objfile_architecture (objfile), pst->textlow),
      format_target_address (objfile_architecture (objfile), pst->texthigh),
      pst->n_global_syms, pst->n_static_syms);
  free_cached_unit (per_cu);
}

static void
process_psymtab_comp_unit (struct dwarf2_per_cu_data *per_cu,
			   int accept_partial_unit,
			   enum language default_language)
{
  if (per_cu->psymtab != nullptr)
    return;
  free_cached_unit (per_cu);
  kez_assert (!per_cu->is_debug_types);
  load_full_comp_unit (per_cu, default_language);
  struct unit_scan scan;
  take_psymtab_comp_unit (per_cu, accept_partial_unit, &scan, false);
}

/* On a helper thread: read the compilation unit PER_CU and scan it for
   its partial symtab into SCAN.  */
static void
scan_psymtab_comp_unit_ahead (struct dwarf2_per_cu_data *per_cu,
			      struct unit_scan *scan)
{
  if (per_cu->is_debug_types || per_cu->is_dwz)
    worker_give_up_if_helper ();
  scan->cu = read_unit_dies (per_cu, language_minimal, true);
  scan_psymtab_comp_unit (scan->cu.get (), 0, scan);
  /* The main thread reads the units a unit imports with its DIEs at
     hand, all of them.  */
  if (!scan->imports.empty () && scan->cu->language == language_c)
    worker_give_up_if_helper ();
  /* The files its line program uses, for the include psymtabs; a
     program the main thread would complain about is given up here.  */
  if (scan->has_psymtab && scan->has_stmt_list)
    {
      scan->lines.reset (
	dwarf_decode_line_header (scan->stmt_list, scan->cu.get ()));
      if (scan->lines == nullptr)
	worker_give_up_if_helper ();
      run_line_program (scan->lines.get (), nullptr, scan->cu.get (), true,
			scan->pieces.empty () ? nullptr : &scan->line_resume);
    }
  /* The partial symbols of a unit read by pieces are stored piece by
     piece, as the main thread scanned them.  */
  if (!scan->pieces.empty ())
    {
      scan->cu->forget_dies ();
      return;
    }
  /* The names go to the name cache from here, which takes the offers of
     every thread meanwhile.  */
  psymbol_list_prepare (scan->symbols, per_cu->objfile, &scan->psymbols,
			&scan->psymbol_hashes);
  psymbol_list_order_globals (scan->symbols, scan->psymbols, per_cu->objfile,
			      &scan->global_order);
  scan->prepared = true;
  /* A scan waits in the window for the main thread: only which of its
     symbols are global is kept of them.  */
  scan->global.resize (scan->symbols.size ());
  for (size_t i = 0; i < scan->symbols.size (); i++)
    scan->global[i]
      = scan->symbols[i].list == &per_cu->objfile->global_psymbols;
  std::vector<struct psymbol_to_add> ().swap (scan->symbols);
  /* The names found point into the sections, not to the DIEs; what the
     main thread does with a unit that imports none needs only its
     facts.  */
  if (scan->imports.empty ())
    scan->cu->forget_dies ();
}

/* On the main thread: the partial symtab of PER_CU from what a helper
   found in SCAN.  */
static void
take_psymtab_comp_unit_ahead (struct dwarf2_per_cu_data *per_cu,
			      struct unit_scan *scan)
{
  if (per_cu->psymtab != nullptr)
    return;
  free_cached_unit (per_cu);
  record_unit_header_facts (per_cu, &scan->cu->header);
  per_cu->cu = scan->cu.release ();
  take_psymtab_comp_unit (per_cu, 0, scan, true);
}

/* ------------------------------------------------------------------ */
/* Type units.  */

/* The type unit of SIG among those already known.  */
static struct signatured_type *
find_known_signatured_type (ULONGEST sig)
{
  auto found = dwarf2_per_objfile->signatured_types.find (sig);
  return found == dwarf2_per_objfile->signatured_types.end () ? nullptr
							      : found->second;
}

/* The type unit of SIG: one already known, else one of the split-DWARF
   package when the object file has one.  */
static struct signatured_type *
lookup_signatured_type (ULONGEST sig)
{
  struct signatured_type *found = find_known_signatured_type (sig);
  if (found == nullptr && dwarf2_per_objfile->dwp_file != nullptr)
    found = lookup_package_type_unit (sig);
  return found;
}

/* Collect the type units of every ".debug_types" section (SECTIONS of the
   object file, or of DWO when given).  */
void
create_debug_types_hash_table (
  std::vector<struct dwarf2_section_info> &sections, struct dwo_file *dwo)
{
  struct objfile *objfile = dwarf2_per_objfile->objfile;
  struct dwarf2_reader_private *priv = reader_private ();
  for (struct dwarf2_section_info &section : sections)
    {
      dwarf2_read_section (objfile, &section);
      if (section.buffer == nullptr)
	continue;
      struct dwarf2_section_info *abbrev
	= dwo != nullptr ? &dwo->abbrev : &dwarf2_per_objfile->abbrev;
      ULONGEST offset = 0;
      while (offset < section.size)
	{
	  struct comp_unit_head header;
	  std::string error;
	  if (!dwarf2_try (
		[&] () {
		  read_comp_unit_head (&header, &section, offset, abbrev, 1);
		},
		&error))
	    {
	      raise_complaint (&symfile_complaints, "%s", error.c_str ());
	      break;
	    }
	  ULONGEST length = header.initial_length_size + header.length;
	  if (header.type_offset_in_tu < header.first_die_offset
	      || header.type_offset_in_tu >= length)
	    {
	      raise_complaint (&symfile_complaints,
			       "debug type entry at offset 0x%lx has invalid "
			       "type offset",
			       (unsigned long) offset);
	      offset += length;
	      continue;
	    }
	  if (dwo != nullptr)
	    {
	      std::unique_ptr<struct dwo_unit> unit (new dwo_unit ());
	      unit->dwo_file = dwo;
	      unit->signature = header.signature;
	      unit->section = &section;
	      unit->offset = offset;
	      unit->length = length;
	      unit->type_offset_in_tu = header.type_offset_in_tu;
	      dwo->tus.emplace (header.signature, unit.get ());
	      if (find_known_signatured_type (header.signature) == nullptr)
		{
		  std::unique_ptr<struct signatured_type> sig (
		    new signatured_type ());
		  sig->per_cu.offset = offset;
		  sig->per_cu.length = length;
		  sig->per_cu.section = &section;
		  sig->per_cu.objfile = objfile;
		  sig->per_cu.is_debug_types = 1;
		  sig->signature = header.signature;
		  sig->type_offset_in_tu = header.type_offset_in_tu;
		  sig->type_offset_in_section
		    = offset + header.type_offset_in_tu;
		  sig->dwo_unit = unit.get ();
		  dwarf2_per_objfile->signatured_types[header.signature]
		    = sig.get ();
		  dwarf2_per_objfile->all_type_units.push_back (sig.get ());
		  priv->tu_storage.push_back (std::move (sig));
		}
	      dwo->units.push_back (std::move (unit));
	    }
	  else if (find_known_signatured_type (header.signature) != nullptr)
	    raise_complaint (
	      &symfile_complaints,
	      "debug type entry at offset 0x%lx is duplicate "
	      "to the entry at offset 0x%lx, signature %s",
	      (unsigned long) offset,
	      (unsigned long) find_known_signatured_type (header.signature)
		->per_cu.offset,
	      hex_text (header.signature));
	  else
	    {
	      std::unique_ptr<struct signatured_type> sig (
		new signatured_type ());
	      sig->per_cu.offset = offset;
	      sig->per_cu.length = length;
	      sig->per_cu.section = &section;
	      sig->per_cu.objfile = objfile;
	      sig->per_cu.is_debug_types = 1;
	      sig->signature = header.signature;
	      sig->type_offset_in_tu = header.type_offset_in_tu;
	      sig->type_offset_in_section = offset + header.type_offset_in_tu;
	      dwarf2_per_objfile->signatured_types[header.signature]
		= sig.get ();
	      dwarf2_per_objfile->all_type_units.push_back (sig.get ());
	      priv->tu_storage.push_back (std::move (sig));
	    }
	  offset += length;
	}
    }
}

/* Give the type units from the FIRST-th one of all_type_units on their
   partial symtabs.  */
static void
build_type_psymtabs (size_t first)
{
  struct objfile *objfile = dwarf2_per_objfile->objfile;
  /* By index: reading a unit may add type units to the list.  */
  for (size_t i = first; i < dwarf2_per_objfile->all_type_units.size (); i++)
    {
      struct dwarf2_per_cu_data *per_cu
	= &dwarf2_per_objfile->all_type_units[i]->per_cu;
      if (per_cu->psymtab != nullptr)
	continue;
      struct dwarf2_cu *cu = nullptr;
      std::string error;
      if (!dwarf2_try (
	    [&] () { cu = load_full_comp_unit (per_cu, language_minimal); },
	    &error))
	{
	  free_cached_unit (per_cu);
	  raise_complaint (&symfile_complaints, "%s", error.c_str ());
	  continue;
	}
      struct die_info *unit_die = cu->dies;
      if (unit_die == nullptr || !unit_die->has_children)
	{
	  free_cached_unit (per_cu);
	  continue;
	}
      struct partial_symtab *pst = create_partial_symtab (per_cu, "");
      pst->anonymous = 1;
      CORE_ADDR lowpc = (CORE_ADDR) -1, highpc = 0;
      scan_unit_partial_dies (unit_die->child, &lowpc, &highpc, 0, cu);
      close_partial_symtab (objfile, pst, true);
      free_cached_unit (per_cu);
    }
}

/* ------------------------------------------------------------------ */
/* Building partial symtabs.  */

/* The threads that build the partial symtabs of COUNT units.  By default
   one per core, but eight at most: more shorten the reading little, and
   each holds a unit's DIEs at the end of the reading, when the tables are
   at their largest.  */
static int
psymtab_worker_threads (size_t count)
{
  if (dwarf2_worker_threads > 0)
    return worker_threads_for (dwarf2_worker_threads, count);
  return std::min (worker_threads_for (0, count), 8);
}

/* Have OBJFILE's .debug_info, .debug_abbrev, .debug_str and .debug_line
   read ahead on a thread of their own when its partial symtabs will be
   built on helper threads: not for a file with an index section, without
   info or abbreviations, or whose units this reader refuses.  */
void
dwarf2_sections_prefetch (struct objfile *objfile)
{
  if (psymtab_worker_threads ((size_t) -1) <= 1)
    return;
  struct bfd *abfd = objfile->obfd;
  /* A file with an index section may not build its partial symtabs.  */
  if (bfd_get_section_by_name (abfd, dwarf2_elf_names.index_section.normal)
	!= nullptr
      || bfd_get_section_by_name (abfd,
				  dwarf2_elf_names.index_section.compressed)
	   != nullptr)
    return;
  asection *sections[] = {
    bfd_get_section_by_name (abfd, dwarf2_elf_names.info.normal),
    bfd_get_section_by_name (abfd, dwarf2_elf_names.abbrev.normal),
    bfd_get_section_by_name (abfd, dwarf2_elf_names.str.normal),
    bfd_get_section_by_name (abfd, dwarf2_elf_names.line.normal),
  };
  if (sections[0] == nullptr || sections[1] == nullptr)
    return;
  /* Nor does a file whose units this reader refuses (the look at their
     headers costs little when they are not compressed, and compressed
     sections are not read ahead).  */
  if (!bfd_is_section_compressed (abfd, sections[0])
      && version_of_unread_units (sections[0], false) != 0)
    return;
  kez_bfd_prefetch_sections (abfd, sections, 4);
}

/* Let the whole pages of SECTION's contents from FROM up to TO leave
   memory when they are mapped from the file: they are read back from it
   on their next use.  A slice of a containing section stays, and so do
   contents that were relocated (they are not mapped).  */
static void
section_release_pages (struct dwarf2_section_info *section, ULONGEST from,
		       ULONGEST to)
{
  if (section->is_virtual || section->s.section == nullptr || !section->readin
      || section->buffer == nullptr || to <= from)
    return;
  kez_bfd_section_release_pages (section->s.section, from, to - from);
}

/* Frees the temporary address map storage of psymtab building and
   forgets the map when building did not finish.  */
struct psymtab_build_guard
{
  struct objfile *objfile;
  struct obstack temp_obstack;
  bool done = false;

  explicit psymtab_build_guard (struct objfile *o) : objfile (o)
  {
    obstack_init (&temp_obstack);
  }
  ~psymtab_build_guard ()
  {
    if (!done)
      objfile->psymtab_address_map = nullptr;
    obstack_free (&temp_obstack, nullptr);
    if (dwarf2_per_objfile != nullptr)
      {
	dwarf2_per_objfile->reading_partial_symbols = 0;
	free_all_cached_comp_units ();
      }
  }
};

/* Build OBJFILE's partial symtabs and their address map from its units
   and type units, scanning units ahead on helper threads and making the
   symtabs here in the order of the units.  A unit that fails is skipped,
   its error printed once per distinct message; an error of the whole
   reading is printed and leaves none of its partial symtabs.  */
void
dwarf2_psymtabs_build (struct objfile *objfile)
{
  dw2_setup (objfile);
  if (objfile->global_psymbols.size == 0 && objfile->static_psymbols.size == 0)
    psymbol_arrays_init (objfile, 1024 * 10);

  psymtab_build_guard guard (objfile);
  std::string error;
  bool ok = dwarf2_try (
    [&] () {
      /* Whatever ends the reading early leaves no partial symtabs of it.  */
      struct cleanup *discard = cleanup_push_psymtabs_discard (objfile);
      if (dwarf2_read_debug)
	stream_printf (stdlog_stream, "Building psymtabs of objfile %s ...\n",
		       objfile_name (objfile));
      dwarf2_per_objfile->reading_partial_symbols = 1;
      struct dwarf2_section_info *info = &dwarf2_per_objfile->info;
      if (!info->readin && !info->is_virtual && info->s.section != nullptr)
	{
	  int version = version_of_unread_units (
	    info->s.section,
	    objfile->separate_debug_objfile_backlink != nullptr);
	  if (version != 0)
	    unit_version_refuse (version);
	}
      dwarf2_read_section (objfile, &dwarf2_per_objfile->info);
      create_debug_types_hash_table (dwarf2_per_objfile->type_sections,
				     nullptr);
      build_comp_unit_list ();
      /* Reading the length of every unit brought in pages all over the
	 section (a fault maps the pages around it too): they go until the
	 units are read in turn.  */
      section_release_pages (info, 0, info->size);
      objfile->psymtab_address_map = addrmap_new_mutable (&guard.temp_obstack);
      /* A partial symbol for about every 64 bytes of DIEs of a C
	 program: the cache is grown once for that many.  (Their names
	 mostly lie in the string section and are not copied: the name
	 cache grows with the few that are.)  */
      unsigned long expected = dwarf2_per_objfile->info.size / 64;
      psymbol_cache_reserve (objfile->psymbol_cache, expected);

      build_type_psymtabs (0);
      size_t n_own_type_units = dwarf2_per_objfile->all_type_units.size ();
      /* The errors of the units already told to the user: a file of
	 many units of an unread version says so once.  */
      std::set<std::string> unit_errors_shown;
      /* The units are read and scanned ahead on helper threads, and
	 their partial symtabs made here in the order of the units; a unit
	 a helper gave up is done here.  */
      const std::vector<struct dwarf2_per_cu_data *> &units
	= dwarf2_per_objfile->all_comp_units;
      int threads = psymtab_worker_threads (units.size ());
      /* The helpers stay at most WINDOW units ahead of the unit taken
	 here: unit I is scanned into the slot I % WINDOW, which the unit
	 before it there left.  */
      const size_t window = 2 * (size_t) threads;
      std::vector<struct unit_scan> scans;
      if (threads > 1)
	{
	  scans.resize (std::min (units.size (), window));
	  reader_private ();
	  /* The sections the helpers read from; one that cannot be read
	     stays unread, and its error comes where it would.  */
	  for (struct dwarf2_section_info *section :
	       { &dwarf2_per_objfile->abbrev, &dwarf2_per_objfile->str,
		 &dwarf2_per_objfile->ranges, &dwarf2_per_objfile->addr,
		 &dwarf2_per_objfile->line })
	    dwarf2_try ([&] () { dwarf2_read_section (objfile, section); },
			nullptr);
	}
      /* The helpers store the names of the partial symbols they find
	 (the symbols themselves are stored here, in order).  */
      struct concurrent_names
      {
	struct bcache *names = nullptr;
	void
	end ()
	{
	  if (names != nullptr)
	    bcache_end_concurrent (names);
	  names = nullptr;
	}
	~concurrent_names ()
	{
	  end ();
	}
      } caches;
      /* (Another file of the same storage being read meanwhile has
	 opened its name cache already.)  */
      if (threads > 1
	  && !bcache_is_concurrent (objfile->per_bfd->filename_cache))
	{
	  caches.names = objfile->per_bfd->filename_cache;
	  bcache_begin_concurrent (caches.names);
	}
      /* The end of the units whose pages of .debug_info were let go.  */
      ULONGEST released = 0;
      run_ordered (
	units.size (), threads, window,
	[&] (size_t i) {
	  scan_psymtab_comp_unit_ahead (units[i], &scans[i % scans.size ()]);
	},
	[&] (size_t i, bool done) {
	  struct dwarf2_per_cu_data *per_cu = units[i];
	  if (quit_requested ())
	    raise_quit ();
	  /* One unreadable unit does not cost the others.  */
	  std::string unit_error;
	  if (!dwarf2_try (
		[&] () {
		  if (done)
		    take_psymtab_comp_unit_ahead (per_cu,
						  &scans[i % scans.size ()]);
		  else
		    process_psymtab_comp_unit (per_cu, 0, language_minimal);
		},
		&unit_error))
	    {
	      free_cached_unit (per_cu);
	      if (unit_errors_shown.insert (unit_error).second)
		stream_printf (stderr_stream, "%s\n", unit_error.c_str ());
	    }
	  if (!scans.empty ())
	    scans[i % scans.size ()] = unit_scan ();
	  /* The units before this one are done with: the pages they lie
	     in may go while the next ones are read.  A fault in a unit
	     read ahead maps the pages around it too, some of them behind:
	     a stretch before the end of what went goes again.  */
	  if (per_cu->section == info)
	    {
	      const ULONGEST behind = 256 * 1024;
	      ULONGEST end = per_cu->offset + per_cu->length;
	      section_release_pages (
		info, released > behind ? released - behind : 0, end);
	      released = std::max (released, end);
	    }
	  /* The strings and line programs are read all over: what the
	     units read of them goes every so often, and the next units
	     read back what they use.  */
	  if (i % 16 == 15)
	    for (struct dwarf2_section_info *section :
		 { &dwarf2_per_objfile->str, &dwarf2_per_objfile->line })
	      section_release_pages (section, 0, section->size);
	});
      caches.end ();
      /* The split files the units named were opened while they were
	 read, and their type units joined the list: they get their
	 partial symtabs too (the first unit of a signature is the one
	 kept).  The type units of a package are only read when a
	 signature asks for them.  */
      if (dwarf2_per_objfile->dwp_file == nullptr)
	build_type_psymtabs (n_own_type_units);
      /* Partial units of the alternate file are expanded by their
	 importers.  */
      for (struct dwarf2_per_cu_data *per_cu :
	   dwarf2_per_objfile->all_comp_units)
	if (per_cu->psymtab != nullptr)
	  for (int i = 0; i < per_cu->psymtab->number_of_dependencies; i++)
	    {
	      struct partial_symtab *dep = per_cu->psymtab->dependencies[i];
	      if (dep->user == nullptr && dep != per_cu->psymtab
		  && dep->anonymous == 0 && dep->filename[0] == '\0')
		dep->user = per_cu->psymtab;
	    }
      objfile->psymtab_address_map = addrmap_create_fixed (
	objfile->psymtab_address_map, &objfile->objfile_obstack);
      guard.done = true;
      cleanup_discard_to (discard);
      /* The partial symtabs hold what they need of the sections read for
	 them: the rest is read back from the file when a unit is
	 expanded.  */
      for (struct dwarf2_section_info *section :
	   { &dwarf2_per_objfile->info, &dwarf2_per_objfile->abbrev,
	     &dwarf2_per_objfile->str, &dwarf2_per_objfile->line })
	section_release_pages (section, 0, section->size);
      /* The first look-up by name reads the name of every partial symbol
	 for its summary of them: made now, the names (in the strings, and
	 the short ones in the units) go again as it reads them rather
	 than all staying in memory.  The table that found the partial
	 symbols goes first, as it would once they are read.  */
      psymbol_cache_table_release (objfile->psymbol_cache);
      psymtab_name_filter_make (objfile, [] () {
	for (struct dwarf2_section_info *section :
	     { &dwarf2_per_objfile->info, &dwarf2_per_objfile->str })
	  section_release_pages (section, 0, section->size);
      });
      if (dwarf2_read_debug)
	stream_printf (stdlog_stream, "Done building psymtabs of %s\n",
		       objfile_name (objfile));
    },
    &error);
  if (!ok)
    stream_printf (stderr_stream, "%s\n", error.c_str ());
}

/* ------------------------------------------------------------------ */
/* The alternate debug file.  */

/* The alternate debug file the object file's .gnu_debugaltlink names,
   opened once and kept in the current state: the named file beside the
   object file when its build ID matches, else the build-ID tree.  Its
   sections are noted, not read.  Null when there is no link; an error
   when the link cannot be read or no such file is found.  */
struct altlink_file *
open_altlink_file (void)
{
  struct dwarf2_per_objfile *state = dwarf2_per_objfile;
  if (state->altlink != nullptr)
    return state->altlink;
  struct objfile *objfile = state->objfile;
  bfd_size_type buildid_len = 0;
  bfd_byte *buildid = nullptr;
  bfd_set_error (bfd_error_no_error);
  char *name
    = bfd_get_alt_debug_link_info (objfile->obfd, &buildid_len, &buildid);
  if (name == nullptr)
    {
      free (buildid);
      if (bfd_get_error () == bfd_error_no_error)
	return nullptr;
      raise_error ("could not read '.gnu_debugaltlink' section: %s",
		   bfd_errmsg (bfd_get_error ()));
    }
  std::string link_name = name;
  free (name);
  std::string build_id ((const char *) buildid, buildid_len);
  free (buildid);

  /* The named file, beside the object file, when its name is a bare file
     name; else (or when its build ID differs) the build-ID tree.  */
  struct bfd *dwz_bfd = nullptr;
  std::string dir = objfile_name (objfile);
  size_t slash = dir.find_last_of ("/\\");
  dir = slash == std::string::npos ? "." : dir.substr (0, slash);
  /* Only its last component is looked for, beside the object file.  */
  std::string bare_name = lbasename (link_name.c_str ());
  if (debug_file_name_is_bare (bare_name.c_str ()))
    {
      dwz_bfd = debug_file_open_bare (dir.c_str (), bare_name.c_str ());
      if (dwz_bfd != nullptr
	  && !bfd_build_id_matches (dwz_bfd, build_id.size (),
				    (const kez_byte *) build_id.data ()))
	{
	  kez_bfd_unref (dwz_bfd);
	  dwz_bfd = nullptr;
	}
    }
  else
    raise_complaint (
      &symfile_complaints,
      "ignoring the alternate debug file name \"%s\": it is not "
      "a plain file name",
      link_name.c_str ());
  if (dwz_bfd == nullptr)
    dwz_bfd = debug_bfd_for_build_id (build_id.size (),
				      (const kez_byte *) build_id.data ());
  if (dwz_bfd == nullptr)
    raise_error ("could not find '.gnu_debugaltlink' file for %s",
		 objfile_name (objfile));

  struct altlink_file *result
    = XOBNEW (&objfile->objfile_obstack, struct altlink_file);
  memset (result, 0, sizeof *result);
  result->the_bfd = dwz_bfd;
  for (asection *sectp = dwz_bfd->sections; sectp != nullptr;
       sectp = sectp->next)
    {
      if ((bfd_section_flags (sectp) & SEC_HAS_CONTENTS) == 0)
	continue;
      const char *sname = bfd_section_name (sectp);
      struct dwarf2_section_info *info = nullptr;
      if (section_name_matches (sname, &dwarf2_elf_names.abbrev))
	info = &result->abbrev;
      else if (section_name_matches (sname, &dwarf2_elf_names.info))
	info = &result->info;
      else if (section_name_matches (sname, &dwarf2_elf_names.str))
	info = &result->str;
      else if (section_name_matches (sname, &dwarf2_elf_names.line))
	info = &result->line;
      else if (section_name_matches (sname, &dwarf2_elf_names.macro))
	info = &result->macro;
      else if (section_name_matches (sname, &dwarf2_elf_names.index_section))
	info = &result->index_section;
      if (info != nullptr)
	{
	  info->s.section = sectp;
	  info->size = bfd_section_size (sectp);
	}
    }
  kez_bfd_record_inclusion (objfile->obfd, dwz_bfd);
  kez_bfd_unref (dwz_bfd);
  state->altlink = result;
  return result;
}

static int
objfile_has_altlink (void)
{
  for (asection *sectp = dwarf2_per_objfile->objfile->obfd->sections;
       sectp != nullptr; sectp = sectp->next)
    if (strcmp (bfd_section_name (sectp), ".gnu_debugaltlink") == 0)
      return 1;
  return 0;
}

static struct dwarf2_section_info *
dwz_info_section (void)
{
  if (!objfile_has_altlink ())
    return nullptr;
  struct altlink_file *alt = open_altlink_file ();
  return alt != nullptr && alt->info.s.section != nullptr ? &alt->info
							  : nullptr;
}

static struct dwarf2_section_info *
dwz_str_section (void)
{
  struct altlink_file *alt = open_altlink_file ();
  if (alt == nullptr || alt->str.s.section == nullptr)
    return nullptr;
  dwarf2_read_section (dwarf2_per_objfile->objfile, &alt->str);
  return &alt->str;
}

/* ------------------------------------------------------------------ */
/* DIEs to types.  */

static struct symbol *new_symbol (struct die_info *die, struct type *type,
				  struct dwarf2_cu *cu,
				  struct symbol *space = nullptr);

static struct type *
get_die_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct dwarf2_reader_private *priv = reader_private ();
  auto found = priv->die_types.find (std::make_pair (
    (const struct dwarf2_per_cu_data *) cu->per_cu, die->offset));
  return found == priv->die_types.end () ? nullptr : found->second;
}

static struct type *
set_die_type (struct die_info *die, struct type *type, struct dwarf2_cu *cu)
{
  struct dwarf2_reader_private *priv = reader_private ();
  auto key = std::make_pair ((const struct dwarf2_per_cu_data *) cu->per_cu,
			     die->offset);
  auto found = priv->die_types.find (key);
  if (found != priv->die_types.end () && found->second != type)
    raise_complaint (&symfile_complaints,
		     "A problem internal to KEZ: DIE 0x%x has type already "
		     "set",
		     (unsigned int) die->offset);
  priv->die_types[key] = type;
  return type;
}

static const struct objfile_builtin_type_set *
objtypes (struct objfile *objfile)
{
  return objfile_builtin_types (objfile);
}

static struct type *
error_marker_type (struct dwarf2_cu *cu, struct die_info *die)
{
  struct objfile *objfile = cu->objfile;
  std::string name = std::string ("<unknown type in ") + objfile_name (objfile)
		     + ", CU " + hex_text (cu->header.offset) + ", DIE "
		     + hex_text (die->offset) + ">";
  return init_type (
    TYPE_CODE_ERROR, 0, 0,
    obstack_copy_string (&objfile->objfile_obstack, name.c_str ()), objfile);
}

/* The type ATTR of DIE refers to, by signature (the type unit's type, read
   and kept on first use and noted as used by CU) or by DIE offset.  Never
   null: an error marker, with a complaint, when it cannot be found or
   built.  */
static struct type *
lookup_die_type (struct die_info *die, const struct attribute *attr,
		 struct dwarf2_cu *cu)
{
  if (attr->form == DW_FORM_ref_sig8)
    {
      struct signatured_type *sig = lookup_signatured_type (attr->u.signature);
      if (sig == nullptr)
	{
	  raise_complaint (&symfile_complaints,
			   "Dwarf Error: Cannot find signatured DIE %s "
			   "referenced from DIE at 0x%x [in module %s]",
			   hex_text (attr->u.signature),
			   (unsigned int) die->offset, objfile_module_name ());
	  return error_marker_type (cu, die);
	}
      note_type_unit_reference (cu, sig);
      if (sig->type != nullptr)
	return sig->type;
      struct dwarf2_cu *type_cu = cu;
      struct die_info *type_die = follow_die_ref (die, attr, &type_cu);
      struct type *type = read_type_die (type_die, type_cu);
      if (type == nullptr)
	{
	  raise_complaint (&symfile_complaints,
			   "Dwarf Error: Cannot build signatured type %s "
			   "referenced from DIE at 0x%x [in module %s]",
			   hex_text (attr->u.signature),
			   (unsigned int) die->offset, objfile_module_name ());
	  type = error_marker_type (cu, die);
	}
      sig->type = type;
      return type;
    }
  if (!attr_form_is_ref (attr))
    {
      raise_complaint (&symfile_complaints,
		       "Dwarf Error: Bad type attribute %s in DIE at 0x%x [in "
		       "module %s]",
		       dwarf_attr_name (attr->name),
		       (unsigned int) die->offset, objfile_module_name ());
      return error_marker_type (cu, die);
    }
  struct dwarf2_cu *type_cu = cu;
  struct die_info *type_die = follow_die_ref (die, attr, &type_cu);
  struct type *type = read_type_die (type_die, type_cu);
  if (type == nullptr)
    return error_marker_type (cu, die);
  return type;
}

/* The type of DW_AT_type of DIE, or void.  */
static struct type *
die_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct attribute *attr = dwarf2_attr (die, DW_AT_type, cu);
  if (attr == nullptr)
    return objtypes (cu->objfile)->void_type;
  return lookup_die_type (die, attr, cu);
}

static struct type *
die_containing_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct attribute *attr = dwarf2_attr (die, DW_AT_containing_type, cu);
  if (attr == nullptr)
    return nullptr;
  return lookup_die_type (die, attr, cu);
}

/* The formats of a floating-point type of BITS bits named NAME: IEEE quad
   for a 128-bit type whose name says 128, else the architecture's float,
   double or long double of that size, else IEEE half for 16 bits; null
   when none fits.  */
static const struct floatformat **
dwarf2_float_format (struct dwarf2_cu *cu, const char *name, int bits)
{
  struct kezarch *arch = objfile_architecture (cu->objfile);
  if (name != nullptr
      && (strstr (name, "128") != nullptr
	  || strstr (name, "__float128") != nullptr)
      && bits == 128)
    return floatformats_ieee_quad;
  if (bits == kezarch_float_bit (arch))
    return kezarch_float_format (arch);
  if (bits == kezarch_double_bit (arch))
    return kezarch_double_format (arch);
  if (bits == kezarch_long_double_bit (arch))
    return kezarch_long_double_format (arch);
  if (bits == 16)
    return floatformats_ieee_half;
  return nullptr;
}

static struct type *
dwarf2_init_float_type (struct dwarf2_cu *cu, int bits, const char *name)
{
  const struct floatformat **format = dwarf2_float_format (cu, name, bits);
  struct type *type
    = init_type (TYPE_CODE_FLT, bits / 8, 0, name, cu->objfile);
  if (format != nullptr)
    TYPE_FLOATFORMAT (type) = format;
  else
    {
      type->main->code = TYPE_CODE_ERROR;
      type->main->type_specific_kind = TYPE_SPECIFIC_NONE;
    }
  return type;
}

/* The scale of the fixed-point base type DIE: a "small" constant (a
   rational of the vendor numerator and denominator attributes), or a
   binary or decimal scale.  */
static void
dwarf2_fixed_point_small_read (struct die_info *die, struct type *type,
			       struct dwarf2_cu *cu)
{
  LONGEST num = 1, den = 1;
  struct attribute *attr = dwarf2_attr (die, DW_AT_small, cu);
  struct attribute *scale;
  if (attr != nullptr && attr_form_is_ref (attr))
    {
      struct dwarf2_cu *small_cu = cu;
      struct die_info *small = follow_die_ref (die, attr, &small_cu);
      /* The vendor attributes that hold the rational.  */
      const unsigned int numerator_attr = 0x2303;
      const unsigned int denominator_attr = 0x2304;
      struct attribute *n = dwarf2_attr (small, numerator_attr, small_cu);
      struct attribute *d = dwarf2_attr (small, denominator_attr, small_cu);
      if (n == nullptr || d == nullptr)
	return;
      num = constant_attribute_value (n, 0);
      den = constant_attribute_value (d, 0);
    }
  else if ((scale = dwarf2_attr (die, DW_AT_binary_scale, cu)) != nullptr)
    {
      LONGEST e = constant_attribute_value (scale, 0);
      if (e > 62 || e < -62)
	return;
      if (e >= 0)
	num = (LONGEST) 1 << e;
      else
	den = (LONGEST) 1 << -e;
    }
  else if ((scale = dwarf2_attr (die, DW_AT_decimal_scale, cu)) != nullptr)
    {
      LONGEST e = constant_attribute_value (scale, 0);
      if (e > 18 || e < -18)
	return;
      for (LONGEST i = 0; i < (e < 0 ? -e : e); i++)
	(e >= 0 ? num : den) *= 10;
    }
  else
    return;
  if (den == 0)
    return;
  type_faldor_part_alloc (type);
  type->main->type_specific.faldor_stuff->small_numerator = num;
  type->main->type_specific.faldor_stuff->small_denominator = den;
}

/* The base type of DIE, recorded for DIE, from its encoding and size;
   character types only in the languages that have them (and for Fortran's
   character kinds), an integer with a complaint for an unknown encoding.
   A type named "char" gets no sign of its own.  */
static struct type *
read_base_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct attribute *attr = dwarf2_attr (die, DW_AT_encoding, cu);
  unsigned int encoding = attr != nullptr ? attr->u.unsnd : 0;
  attr = dwarf2_attr (die, DW_AT_byte_size, cu);
  int size = attr != nullptr ? (int) attr->u.unsnd : 0;
  const char *name = dwarf2_name (die, cu);
  if (name == nullptr)
    raise_complaint (&symfile_complaints,
		     "DW_AT_name missing from DW_TAG_base_type");
  enum type_code code = TYPE_CODE_INT;
  int flags = 0;
  struct type *target = nullptr;
  bool char_lang
    = (cu->language == language_ada || cu->language == language_m2
       || cu->language == language_pascal || cu->language == language_fortran);
  struct type *type;
  switch (encoding)
    {
    case DW_ATE_address:
      code = TYPE_CODE_PTR;
      flags |= TYPE_FLAG_UNSIGNED;
      target = init_type (TYPE_CODE_VOID, 1, 0, nullptr, objfile);
      break;
    case DW_ATE_boolean:
      code = TYPE_CODE_BOOL;
      flags |= TYPE_FLAG_UNSIGNED;
      break;
    case DW_ATE_complex_float:
      code = TYPE_CODE_COMPLEX;
      target = dwarf2_init_float_type (cu, size * 8 / 2, nullptr);
      break;
    case DW_ATE_decimal_float:
      code = TYPE_CODE_DECFLOAT;
      break;
    case DW_ATE_float:
      type = dwarf2_init_float_type (cu, size * 8, name);
      return set_die_type (die, type, cu);
    case DW_ATE_signed:
    case DW_ATE_UTF:
      break;
    case DW_ATE_unsigned:
      flags |= TYPE_FLAG_UNSIGNED;
      if (cu->language == language_fortran && name != nullptr
	  && strncmp (name, "character(", 10) == 0)
	code = TYPE_CODE_CHAR;
      break;
    case DW_ATE_signed_fixed:
    case DW_ATE_unsigned_fixed:
      if (encoding == DW_ATE_unsigned_fixed)
	flags |= TYPE_FLAG_UNSIGNED;
      {
	type = init_type (code, size, flags, name, objfile);
	dwarf2_fixed_point_small_read (die, type, cu);
	return set_die_type (die, type, cu);
      }
    case DW_ATE_signed_char:
      if (char_lang)
	code = TYPE_CODE_CHAR;
      break;
    case DW_ATE_unsigned_char:
      if (char_lang)
	code = TYPE_CODE_CHAR;
      flags |= TYPE_FLAG_UNSIGNED;
      break;
    default:
      {
	const char *ename = get_DW_ATE_name (encoding);
	raise_complaint (&symfile_complaints,
			 "unsupported DW_AT_encoding: '%s'",
			 ename != nullptr ? ename : "DW_ATE_<unknown>");
      }
      break;
    }
  type = init_type (code, size, flags, name, objfile);
  TYPE_TARGET_TYPE (type) = target;
  if (name != nullptr && strcmp (name, "char") == 0)
    TYPE_NOSIGN (type) = 1;
  return set_die_type (die, type, cu);
}

/* The pointer type of DIE, recorded for DIE; a byte size other than the
   pointer's is kept with a complaint.  The target is read first, and may
   have recorded DIE's type by then.  */
static struct type *
read_tag_pointer_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *target = die_type (die, cu);
  struct type *existing = get_die_type (die, cu);
  if (existing != nullptr)
    return existing;
  struct type *type = pointer_type_to (target);
  struct attribute *attr = dwarf2_attr (die, DW_AT_byte_size, cu);
  unsigned int size = attr != nullptr ? attr->u.unsnd : cu->header.addr_size;
  if (size != TYPE_LENGTH (type))
    {
      raise_complaint (&symfile_complaints, "invalid pointer size %d",
		       (int) size);
      TYPE_LENGTH (type) = size;
    }
  return set_die_type (die, type, cu);
}

/* The lvalue (with RVALUE, rvalue) reference type of DIE, as long as its
   byte size or an address, recorded for DIE as read_tag_pointer_type
   does.  */
static struct type *
read_tag_reference_type (struct die_info *die, struct dwarf2_cu *cu,
			 int rvalue)
{
  struct type *target = die_type (die, cu);
  struct type *existing = get_die_type (die, cu);
  if (existing != nullptr)
    return existing;
  struct type *type;
  if (rvalue)
    {
      /* A reference marked as binding an rvalue: kept apart from the
	 shared lvalue reference of the target.  */
      type = rvalue_reference_type_to (target);
    }
  else
    type = reference_type_to (target);
  struct attribute *attr = dwarf2_attr (die, DW_AT_byte_size, cu);
  TYPE_LENGTH (type) = attr != nullptr ? attr->u.unsnd : cu->header.addr_size;
  return set_die_type (die, type, cu);
}

/* Record for DIE a copy of array type BASE_TYPE (and of its inner array
   types) whose element type also gets the qualifiers CNST and VOLTL; the
   qualifiers of a C array are those of its elements.  BASE_TYPE is left
   alone.  */
static struct type *
add_array_cv_type (struct die_info *die, struct dwarf2_cu *cu,
		   struct type *base_type, int cnst, int voltl)
{
  struct type *base = copy_type (base_type);
  struct type *inner = base;
  while (TYPE_CODE (TYPE_TARGET_TYPE (inner)) == TYPE_CODE_ARRAY)
    {
      TYPE_TARGET_TYPE (inner) = copy_type (TYPE_TARGET_TYPE (inner));
      inner = TYPE_TARGET_TYPE (inner);
    }
  struct type *el = TYPE_TARGET_TYPE (inner);
  cnst |= TYPE_CONST (el);
  voltl |= TYPE_VOLATILE (el);
  TYPE_TARGET_TYPE (inner) = make_cv_type (cnst, voltl, el, nullptr);
  return set_die_type (die, base, cu);
}

static struct type *
read_tag_const_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *base = die_type (die, cu);
  struct type *existing = get_die_type (die, cu);
  if (existing != nullptr)
    return existing;
  if (TYPE_CODE (base) == TYPE_CODE_ARRAY)
    return add_array_cv_type (die, cu, base, 1, 0);
  return set_die_type (
    die, make_cv_type (1, TYPE_VOLATILE (base), base, nullptr), cu);
}

static struct type *
read_tag_volatile_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *base = die_type (die, cu);
  struct type *existing = get_die_type (die, cu);
  if (existing != nullptr)
    return existing;
  return set_die_type (die, make_cv_type (TYPE_CONST (base), 1, base, nullptr),
		       cu);
}

static struct type *
read_tag_restrict_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *base = die_type (die, cu);
  struct type *existing = get_die_type (die, cu);
  if (existing != nullptr)
    return existing;
  return set_die_type (die, type_with_restrict (base), cu);
}

/* TYPE, the type DIE's DW_AT_type gives to SELF, or an error marker with
   a complaint when its declaration leads back to SELF: only damaged
   information makes such a cycle.  */
static struct type *
type_breaking_cycle (struct type *type, struct type *self,
		     struct die_info *die, struct dwarf2_cu *cu)
{
  if (type == nullptr || !type_declaration_reaches (type, self))
    return type;
  raise_complaint (&symfile_complaints,
		   "type of DIE at 0x%x refers back to itself [in module %s]",
		   (unsigned int) die->offset, objfile_module_name ());
  return error_marker_type (cu, die);
}

/* The typedef of DIE, recorded for DIE before its target is read so that
   references back find it; a target that is the typedef or leads back to
   it becomes null or an error marker, with a complaint.  */
static struct type *
read_typedef (struct die_info *die, struct dwarf2_cu *cu)
{
  const char *name = dwarf2_full_name (nullptr, die, cu);
  struct type *this_type = init_type (
    TYPE_CODE_TYPEDEF, 0, TYPE_FLAG_TARGET_STUB, nullptr, cu->objfile);
  TYPE_NAME (this_type) = name;
  set_die_type (die, this_type, cu);
  struct type *target = die_type (die, cu);
  if (target == this_type)
    {
      raise_complaint (&symfile_complaints,
		       "Self-referential DW_TAG_typedef - DIE at 0x%x [in "
		       "module %s]",
		       (unsigned int) die->offset, objfile_module_name ());
      target = nullptr;
    }
  TYPE_TARGET_TYPE (this_type)
    = type_breaking_cycle (target, this_type, die, cu);
  return this_type;
}

static int attr_to_dynamic_prop (const struct attribute *attr,
				 struct die_info *die, struct dwarf2_cu *cu,
				 struct dynamic_prop *prop);
static struct loclist_baton *loclist_baton_new (const struct attribute *attr,
						struct dwarf2_cu *cu);

/* An integer type of the object file LENGTH bytes long, or null.  */
static struct type *
objfile_int_type_of_length (struct objfile *objfile, unsigned int length)
{
  const struct objfile_builtin_type_set *types = objtypes (objfile);
  struct type *candidates[]
    = { types->int_type, types->long_type, types->long_long_type,
	types->short_type, types->signed_char_type };
  for (struct type *t : candidates)
    if (t != nullptr && TYPE_LENGTH (t) == length)
      return t;
  return nullptr;
}

/* A string type: its length is a constant, or is known only while the
   program runs (a Fortran dummy argument of assumed length), where
   DW_AT_string_length is a location expression that gives the place
   holding it.  */
static struct type *
read_tag_string_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct type *index_type = objtypes (objfile)->int_type;
  struct type *char_type = objtypes (objfile)->char_type;
  struct attribute *attr = dwarf2_attr (die, DW_AT_string_length, cu);
  struct type *range = nullptr;
  if (attr != nullptr && !attr_form_is_constant (attr))
    {
      struct dynamic_prop low, high;
      low.kind = BOUND_CONST;
      low.data.const_val = 1;
      if (attr_to_dynamic_prop (attr, die, cu, &high))
	{
	  if (high.kind == BOUND_LOCEXPR)
	    {
	      /* The expression gives where the length is stored, in as
		 many bytes as the DIE says, else in an address's size.  */
	      struct attribute *size
		= dwarf2_attr (die, DW_AT_string_length_byte_size, cu);
	      if (size == nullptr)
		size = dwarf2_attr (die, DW_AT_byte_size, cu);
	      unsigned int length
		= size != nullptr && attr_form_is_constant (size)
		    ? (unsigned int) constant_attribute_value (size, 0)
		    : cu->header.addr_size;
	      struct dwarf2_property_baton *pb
		= (struct dwarf2_property_baton *) high.data.baton;
	      pb->referenced_type
		= objfile_int_type_of_length (objfile, length);
	      if (pb->referenced_type == nullptr)
		high.kind = BOUND_UNDEFINED;
	    }
	  range
	    = range_type_create_with_bounds (nullptr, index_type, &low, &high);
	}
    }
  if (range == nullptr)
    {
      if (attr == nullptr || !attr_form_is_constant (attr))
	attr = dwarf2_attr (die, DW_AT_byte_size, cu);
      unsigned int length = attr != nullptr && attr_form_is_constant (attr)
			      ? (unsigned int) attr->u.unsnd
			      : 1;
      range = range_type_new (nullptr, index_type, 1, length);
    }
  struct type *type = string_type_create (nullptr, char_type, range);
  return set_die_type (die, type, cu);
}

/* PROP from ATTR of DIE: a constant, or a location expression that
   computes the value.  */
static int
attr_to_dynamic_prop (const struct attribute *attr, struct die_info *die,
		      struct dwarf2_cu *cu, struct dynamic_prop *prop)
{
  if (attr == nullptr || prop == nullptr)
    return 0;
  struct obstack *obstack = &cu->objfile->objfile_obstack;
  if (attr_form_is_block (attr))
    {
      struct dwarf2_property_baton *pb
	= XOBNEW (obstack, struct dwarf2_property_baton);
      pb->referenced_type = nullptr;
      pb->locexpr.data = attr->u.blk->data;
      pb->locexpr.size = attr->u.blk->size;
      pb->locexpr.per_cu = cu->per_cu;
      prop->data.baton = pb;
      prop->kind = BOUND_LOCEXPR;
      return 1;
    }
  if (attr_form_is_constant (attr))
    {
      prop->kind = BOUND_CONST;
      prop->data.const_val = constant_attribute_value (attr, 0);
      return 1;
    }
  if (attr_form_is_ref (attr))
    {
      /* A variable (often an artificial one) that holds the value: its
	 location, read with its type where the property is needed.  */
      struct dwarf2_cu *target_cu = cu;
      struct die_info *target = follow_die_ref (die, attr, &target_cu);
      struct attribute *loc = dwarf2_attr (target, DW_AT_location, target_cu);
      if (loc == nullptr)
	return 0;
      struct dwarf2_property_baton *pb
	= XOBNEW (obstack, struct dwarf2_property_baton);
      struct loclist_baton *list = loclist_baton_new (loc, target_cu);
      if (list != nullptr)
	{
	  pb->loclist = *list;
	  prop->kind = BOUND_LOCLIST;
	}
      else if (attr_form_is_block (loc))
	{
	  pb->locexpr.data = loc->u.blk->data;
	  pb->locexpr.size = loc->u.blk->size;
	  pb->locexpr.per_cu = target_cu->per_cu;
	  prop->kind = BOUND_LOCEXPR;
	}
      else
	{
	  raise_complaint (&symfile_complaints,
			   "invalid attribute class or form for '%s' in '%s'",
			   "DW_AT_location", "dynamic property");
	  return 0;
	}
      pb->referenced_type = die_type (target, target_cu);
      prop->data.baton = pb;
      return 1;
    }
  raise_complaint (
    &symfile_complaints, "invalid attribute class or form for '%s' in '%s'",
    dwarf_form_name (attr->form),
    dwarf2_name (die, cu) != nullptr ? dwarf2_name (die, cu) : "");
  return 0;
}

/* The range type of subrange DIE, recorded for DIE.  The lower bound
   defaults as the unit's declared language says (a complaint where there
   is no default); the upper comes from DW_AT_upper_bound or DW_AT_count.
   A void base becomes an integer as wide as an address; negative bounds in
   unsigned forms are sign-extended to the base.  */
static struct type *
read_subrange_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct type *orig_base_type = die_type (die, cu);
  struct type *existing = get_die_type (die, cu);
  if (existing != nullptr)
    return existing;
  struct type *base_type = check_typedef (orig_base_type);
  LONGEST low_default = 0;
  int low_default_is_valid;
  switch (cu->declared_language)
    {
    case language_c:
    case language_cplus:
      low_default_is_valid = 1;
      break;
    case language_d:
    case language_objc:
    case language_java:
      low_default_is_valid = cu->header.version >= 4;
      break;
    case language_fortran:
      low_default = 1;
      low_default_is_valid = 1;
      break;
    case language_ada:
    case language_m2:
    case language_pascal:
      low_default = 1;
      low_default_is_valid = cu->header.version >= 4;
      break;
    default:
      low_default_is_valid = 0;
      break;
    }
  struct dynamic_prop low, high;
  low.kind = BOUND_CONST;
  low.data.const_val = low_default;
  high.kind = BOUND_CONST;
  high.data.const_val = 0;
  struct attribute *attr = dwarf2_attr (die, DW_AT_lower_bound, cu);
  if (attr != nullptr)
    attr_to_dynamic_prop (attr, die, cu, &low);
  else if (!low_default_is_valid)
    raise_complaint (&symfile_complaints,
		     "Missing DW_AT_lower_bound - DIE at 0x%x [in module %s]",
		     (unsigned int) die->offset, objfile_module_name ());
  bool have_high = false, count_upper = false;
  attr = dwarf2_attr (die, DW_AT_upper_bound, cu);
  if (attr != nullptr && attr_to_dynamic_prop (attr, die, cu, &high))
    have_high = true;
  else
    {
      attr = dwarf2_attr (die, DW_AT_count, cu);
      if (attr != nullptr && attr_to_dynamic_prop (attr, die, cu, &high))
	{
	  have_high = true;
	  if (low.kind == BOUND_CONST && high.kind == BOUND_CONST)
	    high.data.const_val = low.data.const_val + high.data.const_val - 1;
	  else
	    count_upper = true;
	}
    }
  if (TYPE_CODE (base_type) == TYPE_CODE_VOID)
    {
      struct kezarch *arch = objfile_architecture (objfile);
      unsigned int addr_size = kezarch_addr_bit (arch) / 8;
      const struct objfile_builtin_type_set *t = objtypes (objfile);
      if (TYPE_LENGTH (t->int_type) >= addr_size)
	orig_base_type = base_type = t->int_type;
      else if (TYPE_LENGTH (t->long_type) >= addr_size)
	orig_base_type = base_type = t->long_type;
      else if (TYPE_LENGTH (t->long_long_type) >= addr_size)
	orig_base_type = base_type = t->long_long_type;
    }
  /* Negative bounds written with unsigned forms.  */
  if (!TYPE_UNSIGNED (base_type) && TYPE_LENGTH (base_type) > 0
      && TYPE_LENGTH (base_type) < 8)
    {
      ULONGEST negative_mask
	= -((ULONGEST) 1 << (TYPE_LENGTH (base_type) * 8 - 1));
      if (low.kind == BOUND_CONST && (low.data.const_val & negative_mask))
	low.data.const_val |= negative_mask;
      if (high.kind == BOUND_CONST && (high.data.const_val & negative_mask))
	high.data.const_val |= negative_mask;
    }
  struct type *range_type
    = range_type_create_with_bounds (nullptr, orig_base_type, &low, &high);
  if (count_upper)
    TYPE_RANGE_DATA (range_type)->upper_bound_is_count = 1;
  if (!have_high && cu->language != language_ada)
    TYPE_HIGH_BOUND_KIND (range_type) = BOUND_UNDEFINED;
  const char *name = dwarf2_name (die, cu);
  if (name != nullptr)
    TYPE_NAME (range_type) = name;
  attr = dwarf2_attr (die, DW_AT_byte_size, cu);
  if (attr != nullptr)
    TYPE_LENGTH (range_type) = attr->u.unsnd;
  return set_die_type (die, range_type, cu);
}

/* The array type of DIE, recorded for DIE: a dimension per subrange child,
   nested row-major, or column-major as DW_AT_ordering or Fortran says; an
   array without subranges gets the range [0, -1].  A byte size larger than
   the elements' is kept.  */
static struct type *
read_array_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct type *element_type = die_type (die, cu);
  struct type *existing = get_die_type (die, cu);
  if (existing != nullptr)
    return existing;
  unsigned int bit_stride = 0;
  struct attribute *attr = dwarf2_attr (die, DW_AT_byte_stride, cu);
  if (attr != nullptr)
    bit_stride = constant_attribute_value (attr, 0) * 8;
  attr = dwarf2_attr (die, DW_AT_bit_stride, cu);
  if (attr != nullptr)
    bit_stride = constant_attribute_value (attr, 0);

  struct type *type;
  if (die->child == nullptr)
    {
      struct type *index_type = objtypes (objfile)->int_type;
      struct type *range = range_type_new (nullptr, index_type, 0, -1);
      type = array_type_create_with_stride (nullptr, element_type, range,
					    bit_stride);
      return set_die_type (die, type, cu);
    }
  std::vector<struct type *> ranges;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    if (child->tag == DW_TAG_subrange_type)
      {
	struct type *child_type = read_type_die (child, cu);
	if (child_type != nullptr)
	  ranges.push_back (child_type);
      }
  type = element_type;
  bool column_major;
  attr = dwarf2_attr (die, DW_AT_ordering, cu);
  if (attr != nullptr)
    column_major = attr->u.unsnd == DW_ORD_col_major;
  else if (cu->language == language_fortran
	   && (producer_contains (cu, "GNU F77")
	       || producer_contains (cu, "ZORV F77")))
    column_major = false;
  else
    column_major = cu->language == language_fortran;
  if (!column_major)
    for (size_t i = ranges.size (); i-- > 0;)
      type
	= array_type_create_with_stride (nullptr, type, ranges[i], bit_stride);
  else
    for (size_t i = 0; i < ranges.size (); i++)
      type
	= array_type_create_with_stride (nullptr, type, ranges[i], bit_stride);
  if (dwarf2_attr (die, DW_AT_GNU_vector, cu) != nullptr)
    type_mark_vector (type);
  attr = dwarf2_attr (die, DW_AT_byte_size, cu);
  if (attr != nullptr)
    {
      if (attr->u.unsnd >= TYPE_LENGTH (type))
	TYPE_LENGTH (type) = attr->u.unsnd;
      else
	raise_complaint (&symfile_complaints,
			 "DW_AT_byte_size for array type smaller than the "
			 "total size of elements");
    }
  const char *name = dwarf2_name (die, cu);
  if (name != nullptr)
    TYPE_NAME (type) = name;
  return set_die_type (die, type, cu);
}

/* The function type of DIE, recorded for DIE as an unshared copy before
   its parameters are read: prototyped flag, calling convention, varargs
   and parameter types; the pointer type of C++'s artificial "this"
   parameter is made const.  */
static struct type *
read_subroutine_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct type *type = die_type (die, cu);
  struct type *existing = get_die_type (die, cu);
  if (existing != nullptr)
    return existing;
  struct type *ftype = function_type_make (type, nullptr);
  /* A function type is never shared with other functions returning the
     same type once its parameters are known.  */
  ftype = copy_type (ftype);
  TYPE_FUNC_SPECIFIC (ftype)
    = XOBNEW (&objfile->objfile_obstack, struct type_func_part);
  memset (TYPE_FUNC_SPECIFIC (ftype), 0, sizeof (struct type_func_part));
  ftype->main->type_specific_kind = TYPE_SPECIFIC_FUNC;
  if (dwarf2_flag_true_p (die, DW_AT_prototyped, cu)
      || (cu->language != language_c && cu->language != language_objc
	  && cu->language != language_opencl))
    TYPE_PROTOTYPED (ftype) = 1;
  struct attribute *attr = dwarf2_attr (die, DW_AT_calling_convention, cu);
  TYPE_FUNC_SPECIFIC (ftype)->calling_convention
    = attr != nullptr				      ? (int) attr->u.unsnd
      : producer_contains (cu, "IBM XL C for OpenCL") ? 0xff
						      : DW_CC_normal;
  set_die_type (die, ftype, cu);

  int nparams = 0;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    if (child->tag == DW_TAG_formal_parameter)
      nparams++;
    else if (child->tag == DW_TAG_unspecified_parameters)
      TYPE_VARARGS (ftype) = 1;
  if (nparams > 0)
    {
      ftype->main->nfields = nparams;
      ftype->main->flds.fields = (struct type_field *) objfile_type_zalloc (
	objfile, nparams * sizeof (struct type_field));
      struct type *void_type = objtypes (objfile)->void_type;
      for (int i = 0; i < nparams; i++)
	TYPE_FIELD_TYPE (ftype, i) = void_type;
      int iparams = 0;
      for (struct die_info *child = die->child; child != nullptr;
	   child = child->sibling)
	{
	  if (child->tag != DW_TAG_formal_parameter)
	    continue;
	  struct attribute *art = dwarf2_attr (child, DW_AT_artificial, cu);
	  if (art != nullptr)
	    TYPE_FIELD_ARTIFICIAL (ftype, iparams) = art->u.unsnd != 0;
	  else if (cu->language == language_java)
	    {
	      const char *pname = dwarf2_name (child, cu);
	      TYPE_FIELD_ARTIFICIAL (ftype, iparams)
		= pname != nullptr && strcmp (pname, "this") == 0;
	    }
	  struct type *arg_type = die_type (child, cu);
	  if (cu->language == language_cplus && !TYPE_CONST (arg_type)
	      && TYPE_FIELD_ARTIFICIAL (ftype, iparams))
	    {
	      int is_this = 0;
	      struct attribute *op
		= dwarf2_attr (die, DW_AT_object_pointer, cu);
	      if (op != nullptr)
		is_this
		  = attr_form_is_ref (op) && op->u.unsnd == child->offset;
	      else
		{
		  const char *pname = dwarf2_name (child, cu);
		  is_this = pname != nullptr ? strcmp (pname, "this") == 0
					     : iparams == 0;
		}
	      if (is_this)
		arg_type = make_cv_type (1, TYPE_VOLATILE (arg_type), arg_type,
					 nullptr);
	    }
	  TYPE_FIELD_TYPE (ftype, iparams)
	    = type_breaking_cycle (arg_type, ftype, child, cu);
	  iparams++;
	}
    }
  return ftype;
}

/* The enumeration type of DIE, recorded for DIE before its underlying type
   is read: the enumerators as fields, unsigned when none is negative, a
   flag enumeration when their values share no bits; the underlying type
   settles signedness and a missing size.  With DW_AT_signature, the type
   unit's type.  */
static struct type *
read_enumeration_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct attribute *sig = dwarf2_attr_no_follow (die, DW_AT_signature);
  if (sig != nullptr)
    return set_die_type (die, lookup_die_type (die, sig, cu), cu);
  struct type *type = init_type (TYPE_CODE_ENUM, 0, 0, nullptr, objfile);
  const char *name = dwarf2_full_name (nullptr, die, cu);
  if (name != nullptr)
    TYPE_TAG_NAME (type) = name;
  struct attribute *attr = dwarf2_attr (die, DW_AT_type, cu);
  struct type *underlying = nullptr;
  attr = dwarf2_attr (die, DW_AT_byte_size, cu);
  TYPE_LENGTH (type) = attr != nullptr ? attr->u.unsnd : 0;
  if (die_is_declaration (die, cu))
    TYPE_STUB (type) = 1;
  set_die_type (die, type, cu);
  if (dwarf2_attr (die, DW_AT_type, cu) != nullptr)
    {
      underlying = die_type (die, cu);
      TYPE_TARGET_TYPE (type) = underlying;
    }

  /* The enumerators: fields, signedness and flag-enumeration.  */
  std::vector<struct type_field> fields;
  int unsigned_enum = 1, flag_enum = 1;
  ULONGEST mask = 0;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    {
      if (child->tag != DW_TAG_enumerator)
	continue;
      struct attribute *value = dwarf2_attr (child, DW_AT_const_value, cu);
      const char *ename = dwarf2_name (child, cu);
      if (value == nullptr || ename == nullptr)
	continue;
      LONGEST v;
      if (value->form == DW_FORM_sdata
	  || value->form == DW_FORM_implicit_const)
	v = value->u.snd;
      else if (value->form == DW_FORM_data1)
	v = (LONGEST) (value->u.unsnd & 0xff);
      else if (value->form == DW_FORM_data2)
	v = (LONGEST) (value->u.unsnd & 0xffff);
      else if (value->form == DW_FORM_data4)
	v = (LONGEST) (value->u.unsnd & 0xffffffff);
      else
	v = (LONGEST) value->u.unsnd;
      if (v < 0)
	unsigned_enum = flag_enum = 0;
      else if ((mask & v) != 0)
	flag_enum = 0;
      else
	mask |= v;
      struct type_field field;
      memset (&field, 0, sizeof field);
      field.name = dwarf2_full_name (ename, child, cu);
      field.loc_kind = FIELD_LOC_ENUMVAL;
      field.loc.enumval = v;
      fields.push_back (field);
    }
  if (!fields.empty ())
    {
      type->main->nfields = fields.size ();
      type->main->flds.fields = (struct type_field *) objfile_type_zalloc (
	objfile, fields.size () * sizeof (struct type_field));
      memcpy (type->main->flds.fields, fields.data (),
	      fields.size () * sizeof (struct type_field));
    }
  if (unsigned_enum)
    TYPE_UNSIGNED (type) = 1;
  if (flag_enum && !fields.empty ())
    TYPE_FLAG_ENUM (type) = 1;
  if (underlying != nullptr && !TYPE_STUB (underlying))
    {
      TYPE_UNSIGNED (type) = TYPE_UNSIGNED (underlying);
      if (TYPE_LENGTH (type) == 0)
	TYPE_LENGTH (type) = TYPE_LENGTH (underlying);
    }
  TYPE_DECLARED_CLASS (type) = dwarf2_flag_true_p (die, DW_AT_enum_class, cu);
  return type;
}

/* The byte offset of a data member location, or false when it is not a
   simple one.  */
static int
member_location (struct die_info *die, struct dwarf2_cu *cu, LONGEST *offset)
{
  struct attribute *attr = dwarf2_attr (die, DW_AT_data_member_location, cu);
  if (attr == nullptr)
    {
      *offset = 0;
      return 1;
    }
  if (attr_form_is_constant (attr))
    {
      *offset = constant_attribute_value (attr, 0);
      return 1;
    }
  if (attr_form_is_block (attr))
    {
      /* A constant address expression, evaluated on a small stack:
	 DW_OP_plus_uconst N for a plain member, and for a virtual base
	 DW_OP_dup DW_OP_deref DW_OP_litN DW_OP_minus DW_OP_deref
	 DW_OP_plus, where each dereference is taken as doing nothing so
	 the result is the negative place of the base's offset in the
	 virtual table, counted from the table's address point.  */
      struct dwarf_cursor cur;
      cur.p = attr->u.blk->data;
      cur.end = attr->u.blk->data + attr->u.blk->size;
      cur.section = nullptr;
      cur.abfd = cu_bfd (cu);
      std::vector<LONGEST> stack (1, 0);
      std::string error;
      bool simple = true;
      if (!dwarf2_try (
	    [&] () {
	      while (cur.p < cur.end && simple)
		{
		  unsigned int op = cur.u8 ();
		  if (op >= DW_OP_lit0 && op <= DW_OP_lit31)
		    stack.push_back (op - DW_OP_lit0);
		  else if (op == DW_OP_const1u)
		    stack.push_back (cur.u8 ());
		  else if (op == DW_OP_const1s)
		    stack.push_back ((int8_t) cur.u8 ());
		  else if (op == DW_OP_const2u)
		    stack.push_back (cur.u16 ());
		  else if (op == DW_OP_const2s)
		    stack.push_back ((int16_t) cur.u16 ());
		  else if (op == DW_OP_const4u)
		    stack.push_back (cur.u32 ());
		  else if (op == DW_OP_const4s)
		    stack.push_back ((int32_t) cur.u32 ());
		  else if (op == DW_OP_const8u)
		    stack.push_back ((LONGEST) cur.u64 ());
		  else if (op == DW_OP_constu)
		    stack.push_back ((LONGEST) cur.uleb ());
		  else if (op == DW_OP_consts)
		    stack.push_back (cur.sleb ());
		  else if (op == DW_OP_plus_uconst)
		    /* Wrapping, as the target's address arithmetic does.  */
		    stack.back ()
		      = (LONGEST) ((ULONGEST) stack.back () + cur.uleb ());
		  else if (op == DW_OP_dup)
		    stack.push_back (stack.back ());
		  else if (op == DW_OP_deref)
		    {
		      if (cur.p < cur.end)
			raise_complaint (&symfile_complaints,
					 "location expression too complex");
		    }
		  else if ((op == DW_OP_plus || op == DW_OP_minus)
			   && stack.size () >= 2)
		    {
		      LONGEST top = stack.back ();
		      stack.pop_back ();
		      ULONGEST base = (ULONGEST) stack.back ();
		      stack.back ()
			= (LONGEST) (op == DW_OP_plus ? base + (ULONGEST) top
						      : base - (ULONGEST) top);
		    }
		  else
		    simple = false;
		}
	    },
	    &error)
	  || !simple)
	{
	  raise_complaint (&symfile_complaints,
			   "location expression too complex");
	  return 0;
	}
      *offset = stack.back ();
      return 1;
    }
  raise_complaint (&symfile_complaints,
		   "invalid attribute class or form for '%s' in '%s'",
		   "DW_AT_data_member_location", "field location");
  return 0;
}

/* Whether the member function DIE of the class PARENT is one of its
   constructors: the class's name is the method's name, perhaps followed
   by template arguments.  */
static bool
is_constructor_die (struct die_info *die, struct die_info *parent,
		    struct dwarf2_cu *cu)
{
  if (parent->tag != DW_TAG_structure_type && parent->tag != DW_TAG_union_type
      && parent->tag != DW_TAG_class_type)
    return false;
  const char *name = dwarf2_name (die, cu);
  const char *class_name = dwarf2_name (parent, cu);
  if (name == nullptr || class_name == nullptr)
    return false;
  size_t len = strlen (name);
  return strncmp (class_name, name, len) == 0
	 && (class_name[len] == '\0' || class_name[len] == '<');
}

static int
default_member_access (struct die_info *die, struct dwarf2_cu *cu)
{
  check_producer (cu);
  if (cu->header.version < 3 || cu->producer_gcc_before_4_6)
    return die->tag == DW_TAG_inheritance ? DW_ACCESS_private
					  : DW_ACCESS_public;
  if (die->parent != nullptr && die->parent->tag == DW_TAG_class_type)
    return DW_ACCESS_private;
  return DW_ACCESS_public;
}

struct dwarf2_field_info
{
  struct type_field field;
  int accessibility;
  int virtuality;
};

struct dwarf2_method_info
{
  const char *name;
  std::vector<struct type_method> overloads;
  /* The DIE of each overload.  */
  std::vector<struct die_info *> dies;
};

static void
set_field_bits (struct type *type, unsigned char **bits, int index,
		struct objfile *objfile)
{
  int n = TYPE_NFIELDS (type);
  if (*bits == nullptr)
    *bits = (unsigned char *) objfile_type_zalloc (objfile, (n + 7) / 8 + 1);
  (*bits)[index >> 3] |= 1 << (index & 7);
}

/* The field of the data member DIE CHILD in FI (a static member gets its
   physical name instead of a position).  */
static void
read_data_member (struct die_info *child, struct dwarf2_cu *cu,
		  struct dwarf2_field_info &fi)
{
  const char *fname = dwarf2_name (child, cu);
  fi.field.type = die_type (child, cu);
  fi.field.name = fname != nullptr ? fname : "";
  fi.field.artificial = dwarf2_flag_true_p (child, DW_AT_artificial, cu);
  bool is_static
    = child->tag == DW_TAG_variable
      || (dwarf2_flag_true_p (child, DW_AT_declaration, cu)
	  && dwarf2_attr (child, DW_AT_data_member_location, cu) == nullptr);
  if (is_static)
    {
      /* A static member: its physical name is its qualified name.  */
      fi.field.loc_kind = FIELD_LOC_PHYSNAME;
      const char *physname = dwarf2_full_name (fname, child, cu);
      fi.field.loc.physname = physname != nullptr ? physname : "";
      return;
    }
  /* An artificial data member (the virtual-table pointer) is private,
     whatever the attribute's value.  */
  if (dwarf2_attr (child, DW_AT_artificial, cu) != nullptr)
    {
      fi.field.artificial = 1;
      fi.accessibility = DW_ACCESS_private;
    }
  LONGEST byte_offset = 0;
  if (!member_location (child, cu, &byte_offset))
    byte_offset = 0;
  LONGEST bitpos = byte_offset * 8;
  struct attribute *bitsize = dwarf2_attr (child, DW_AT_bit_size, cu);
  if (bitsize != nullptr)
    fi.field.bitsize = bitsize->u.unsnd;
  struct attribute *data_bit = dwarf2_attr (child, DW_AT_data_bit_offset, cu);
  if (data_bit != nullptr)
    bitpos = constant_attribute_value (data_bit, 0);
  struct attribute *bitoff = dwarf2_attr (child, DW_AT_bit_offset, cu);
  if (bitoff != nullptr)
    {
      if (bfd_big_endian (cu_bfd (cu)))
	bitpos += bitoff->u.unsnd;
      else
	{
	  struct attribute *bsize = dwarf2_attr (child, DW_AT_byte_size, cu);
	  LONGEST anonymous_size
	    = bsize != nullptr
		? (LONGEST) bsize->u.unsnd
		: (LONGEST) TYPE_LENGTH (check_typedef (fi.field.type));
	  bitpos += anonymous_size * 8 - bitoff->u.unsnd - fi.field.bitsize;
	}
    }
  fi.field.loc_kind = FIELD_LOC_BITPOS;
  fi.field.loc.bitpos = bitpos;
  if (fname != nullptr && strncmp (fname, "_vptr", 5) == 0
      && (fname[5] == '.' || fname[5] == '$'))
    fi.field.artificial = 1;
}

/* A field list as the fields of TYPE.  */
static void
attach_plain_fields (struct type *type,
		     const std::vector<struct dwarf2_field_info> &fields,
		     struct objfile *objfile)
{
  if (fields.empty ())
    return;
  type->main->nfields = fields.size ();
  type->main->flds.fields = (struct type_field *) objfile_type_zalloc (
    objfile, fields.size () * sizeof (struct type_field));
  for (size_t i = 0; i < fields.size (); i++)
    type->main->flds.fields[i] = fields[i].field;
}

/* A choice value as the choice names of Ada variants spell it: digits,
   with a trailing "m" when negative.  */
static std::string
variant_choice_number (LONGEST value)
{
  if (value < 0)
    return std::to_string (-(ULONGEST) value) + "m";
  return std::to_string (value);
}

/* The name of the variant DIE: its choices ("S" value, "R" low "T"
   high, each in turn), or "O" for the variant that takes the other
   values.  */
static std::string
variant_choices_name (struct die_info *die, bool is_unsigned)
{
  struct attribute *value = dwarf2_attr_no_follow (die, DW_AT_discr_value);
  if (value != nullptr)
    return "S"
	   + variant_choice_number (is_unsigned
				      ? (LONGEST) value->u.unsnd
				      : constant_attribute_value (value, 0));
  struct attribute *list = dwarf2_attr_no_follow (die, DW_AT_discr_list);
  if (list == nullptr || !attr_form_is_block (list))
    return "O";
  std::string name;
  const kez_byte *p = list->u.blk->data;
  const kez_byte *end = p + list->u.blk->size;
  while (p < end)
    {
      int kind = *p++;
      /* A number that runs off the end of the list ends it.  */
      auto read_one = [&] (LONGEST *v) -> bool {
	if (is_unsigned)
	  {
	    ULONGEST u;
	    p = leb128_decode_unsigned (p, end, &u);
	    *v = (LONGEST) u;
	  }
	else
	  p = leb128_decode_signed (p, end, v);
	return p != nullptr;
      };
      LONGEST low, high;
      if (!read_one (&low))
	break;
      if (kind == DW_DSC_range && p < end)
	{
	  if (!read_one (&high))
	    break;
	  name += "R" + variant_choice_number (low) + "T"
		  + variant_choice_number (high);
	}
      else
	name += "S" + variant_choice_number (low);
    }
  return name.empty () ? "O" : name;
}

/* The bytes that the components of TYPE reach, through its variant
   parts' alternatives.  */
static ULONGEST
record_extent (struct type *type)
{
  ULONGEST extent = 0;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      if (TYPE_FIELD_LOC_KIND (type, i) != FIELD_LOC_BITPOS)
	continue;
      struct type *ftype = check_typedef (TYPE_FIELD_TYPE (type, i));
      ULONGEST end;
      if (TYPE_CODE (ftype) == TYPE_CODE_UNION
	  && TYPE_FIELD_BITPOS (type, i) == 0)
	{
	  end = 0;
	  for (int k = 0; k < TYPE_NFIELDS (ftype); k++)
	    end = std::max (
	      end, record_extent (check_typedef (TYPE_FIELD_TYPE (ftype, k))));
	}
      else
	{
	  ULONGEST bits = TYPE_FIELD_BITSIZE (type, i) != 0
			    ? TYPE_FIELD_BITSIZE (type, i)
			    : 8 * TYPE_LENGTH (ftype);
	  end = (TYPE_FIELD_BITPOS (type, i) + bits + 7) / 8;
	}
      extent = std::max (extent, end);
    }
  return extent;
}

/* Give the record TYPE, its variant parts and their alternatives the
   length LENGTH.  */
static void
set_variant_lengths (struct type *type, ULONGEST length)
{
  TYPE_LENGTH (type) = length;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      struct type *ftype = TYPE_FIELD_TYPE (type, i);
      if (ftype == nullptr || TYPE_CODE (ftype) != TYPE_CODE_UNION)
	continue;
      TYPE_LENGTH (ftype) = length;
      for (int k = 0; k < TYPE_NFIELDS (ftype); k++)
	set_variant_lengths (TYPE_FIELD_TYPE (ftype, k), length);
    }
}

/* A variant part as a union field of its record, in the form the Ada
   support knows from the compiler's encodings: the union is named after
   the discriminant with "___XVN" and each variant is a record named by
   its choices.  The members keep their positions in the record, so the
   union and its variants all start at the record's start.  */
static struct type *
read_variant_part (struct die_info *die, struct dwarf2_cu *cu,
		   ULONGEST record_length)
{
  struct objfile *objfile = cu->objfile;
  const char *discr_name = "";
  bool discr_unsigned = false;
  struct attribute *discr = dwarf2_attr_no_follow (die, DW_AT_discr);
  if (discr != nullptr && attr_form_is_ref (discr))
    {
      struct dwarf2_cu *discr_cu = cu;
      struct die_info *discr_die = follow_die_ref (die, discr, &discr_cu);
      const char *n = dwarf2_name (discr_die, discr_cu);
      if (n != nullptr)
	discr_name = n;
      struct type *dtype = check_typedef (die_type (discr_die, discr_cu));
      discr_unsigned
	= TYPE_UNSIGNED (dtype) || TYPE_CODE (dtype) == TYPE_CODE_ENUM;
    }
  struct type *type = alloc_type (objfile);
  type->main->code = TYPE_CODE_UNION;
  type->main->type_specific_kind = TYPE_SPECIFIC_CPLUS_STUFF;
  type->main->type_specific.cplus_stuff = &cplus_struct_default;
  TYPE_TAG_NAME (type) = obstack_copy_string (
    &objfile->objfile_obstack, (std::string (discr_name) + "___XVN").c_str ());
  TYPE_LENGTH (type) = record_length;

  std::vector<struct dwarf2_field_info> variants;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    {
      if (child->tag != DW_TAG_variant)
	continue;
      struct type *alt = alloc_type (objfile);
      alt->main->code = TYPE_CODE_STRUCT;
      alt->main->type_specific_kind = TYPE_SPECIFIC_CPLUS_STUFF;
      alt->main->type_specific.cplus_stuff = &cplus_struct_default;
      TYPE_LENGTH (alt) = record_length;
      std::vector<struct dwarf2_field_info> members;
      for (struct die_info *m = child->child; m != nullptr; m = m->sibling)
	{
	  struct dwarf2_field_info fi;
	  memset (&fi, 0, sizeof fi);
	  if (m->tag == DW_TAG_member)
	    read_data_member (m, cu, fi);
	  else if (m->tag == DW_TAG_variant_part)
	    {
	      fi.field.type = read_variant_part (m, cu, record_length);
	      fi.field.name = TYPE_TAG_NAME (fi.field.type);
	      fi.field.loc_kind = FIELD_LOC_BITPOS;
	      fi.field.loc.bitpos = 0;
	    }
	  else
	    continue;
	  members.push_back (fi);
	}
      attach_plain_fields (alt, members, objfile);
      struct dwarf2_field_info vi;
      memset (&vi, 0, sizeof vi);
      vi.field.type = alt;
      vi.field.name = obstack_copy_string (
	&objfile->objfile_obstack,
	variant_choices_name (child, discr_unsigned).c_str ());
      vi.field.loc_kind = FIELD_LOC_BITPOS;
      vi.field.loc.bitpos = 0;
      variants.push_back (vi);
    }
  attach_plain_fields (type, variants, objfile);
  return type;
}

/* Whether class TYPE is BASE or among the classes BASE derives from,
   directly or through typedefs, by identity or, for a declaration, by its
   name.  Only damaged information makes a class its own base, alone, with
   others or as a virtual base: such a class has no layout, and every walk
   of its bases would go round for ever.  */
static bool
class_among_bases (struct type *type, struct type *base)
{
  const char *name = TYPE_TAG_NAME (type);
  std::vector<const void *> seen;
  std::vector<struct type *> pending{ base };
  while (!pending.empty ())
    {
      struct type *t = pending.back ();
      pending.pop_back ();
      if (t == nullptr)
	continue;
      if (t->main == type->main)
	return true;
      if (std::find (seen.begin (), seen.end (), t->main) != seen.end ())
	continue;
      seen.push_back (t->main);
      if (TYPE_CODE (t) == TYPE_CODE_TYPEDEF)
	{
	  pending.push_back (TYPE_TARGET_TYPE (t));
	  continue;
	}
      if (TYPE_STUB (t) && name != nullptr && TYPE_TAG_NAME (t) != nullptr
	  && strcmp (TYPE_TAG_NAME (t), name) == 0)
	return true;
      for (int i = 0; i < TYPE_N_BASECLASSES (t); i++)
	pending.push_back (TYPE_BASECLASS (t, i));
    }
  return false;
}

/* The struct, class or union type of DIE, recorded for DIE before its
   members are read: fields, variant parts, base classes, methods grouped
   by name, member typedefs, template arguments and the virtual-table
   pointer.  A declaration stays a stub.  C++ and Java method physnames are
   queued on delayed_methods, to be filled once the unit is read.  */
static struct type *
read_structure_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct attribute *sig = dwarf2_attr_no_follow (die, DW_AT_signature);
  if (sig != nullptr)
    return set_die_type (die, lookup_die_type (die, sig, cu), cu);

  struct type *type = alloc_type (objfile);
  enum type_code code
    = die->tag == DW_TAG_union_type ? TYPE_CODE_UNION : TYPE_CODE_STRUCT;
  type->main->code = code;
  type->main->type_specific_kind = TYPE_SPECIFIC_CPLUS_STUFF;
  type->main->type_specific.cplus_stuff = &cplus_struct_default;
  const char *name = dwarf2_full_name (nullptr, die, cu);
  if (name != nullptr)
    {
      if (cu->language == language_cplus || cu->language == language_java
	  || cu->language == language_d)
	TYPE_NAME (type) = name;
      TYPE_TAG_NAME (type) = name;
    }
  if (die->tag == DW_TAG_class_type)
    TYPE_DECLARED_CLASS (type) = 1;
  struct attribute *attr = dwarf2_attr (die, DW_AT_byte_size, cu);
  /* A size that depends on the object (an expression of its
     discriminants) is taken as the largest its components reach.  */
  bool dynamic_size = attr != nullptr && !attr_form_is_constant (attr);
  TYPE_LENGTH (type) = attr != nullptr && !dynamic_size ? attr->u.unsnd : 0;
  check_producer (cu);
  if (!cu->producer_is_intel)
    TYPE_STUB_SUPPORTED (type) = 1;
  if (die_is_declaration (die, cu))
    TYPE_STUB (type) = 1;
  else if (attr == nullptr && die->child == nullptr
	   && producer_is_arm_realview (cu->producer))
    TYPE_STUB (type) = 1;
  set_die_type (die, type, cu);

  if (die->child == nullptr || TYPE_STUB (type))
    return type;

  /* Members, base classes and methods.  */
  std::vector<struct dwarf2_field_info> bases, fields;
  std::vector<struct dwarf2_method_info> methods;
  std::vector<struct type_typedef_member> typedefs;
  std::vector<struct symbol *> template_args;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    {
      struct dwarf2_field_info fi;
      memset (&fi, 0, sizeof fi);
      struct attribute *acc = dwarf2_attr (child, DW_AT_accessibility, cu);
      fi.accessibility = acc != nullptr ? (int) acc->u.unsnd
					: default_member_access (child, cu);
      struct attribute *virt = dwarf2_attr (child, DW_AT_virtuality, cu);
      fi.virtuality = virt != nullptr ? (int) virt->u.unsnd : 0;
      switch (child->tag)
	{
	case DW_TAG_member:
	case DW_TAG_variable:
	  read_data_member (child, cu, fi);
	  fields.push_back (fi);
	  break;
	case DW_TAG_variant_part:
	  fi.field.type = read_variant_part (child, cu, TYPE_LENGTH (type));
	  fi.field.name = TYPE_TAG_NAME (fi.field.type);
	  fi.field.loc_kind = FIELD_LOC_BITPOS;
	  fi.field.loc.bitpos = 0;
	  fields.push_back (fi);
	  break;
	case DW_TAG_inheritance:
	  {
	    fi.field.type = die_type (child, cu);
	    if (class_among_bases (type, fi.field.type))
	      {
		raise_complaint (
		  &symfile_complaints,
		  "class %s at DIE 0x%x is among its own bases "
		  "[in module %s]",
		  TYPE_TAG_NAME (type) != nullptr ? TYPE_TAG_NAME (type)
						  : "<anonymous>",
		  (unsigned int) die->offset, objfile_module_name ());
		break;
	      }
	    fi.field.name = TYPE_NAME (fi.field.type) != nullptr
			      ? TYPE_NAME (fi.field.type)
			      : "";
	    LONGEST byte_offset = 0;
	    member_location (child, cu, &byte_offset);
	    fi.field.loc_kind = FIELD_LOC_BITPOS;
	    fi.field.loc.bitpos = byte_offset * 8;
	    bases.push_back (fi);
	  }
	  break;
	case DW_TAG_subprogram:
	  {
	    const char *mname = dwarf2_name (child, cu);
	    if (mname == nullptr)
	      break;
	    struct type_method m;
	    memset (&m, 0, sizeof m);
	    /* C++ and Java physnames are computed once the unit is read
	       (finish_delayed_physnames); they are placeholders until
	       then.  */
	    if (cu->language == language_cplus
		|| cu->language == language_java)
	      m.physname = "";
	    else
	      {
		m.physname = dwarf2_physname (mname, child, cu);
		if (m.physname == nullptr)
		  m.physname = "";
	      }
	    m.type = read_type_die (child, cu);
	    if (m.type != nullptr && TYPE_CODE (m.type) == TYPE_CODE_FUNC)
	      {
		/* A method of this class, with the function's return
		   type, parameters and varargs flag.  */
		struct type *ftype = m.type;
		m.type = alloc_type (objfile);
		type_set_method (m.type, type, TYPE_TARGET_TYPE (ftype),
				 TYPE_FIELDS (ftype), TYPE_NFIELDS (ftype),
				 TYPE_VARARGS (ftype));
	      }
	    if (m.type != nullptr && TYPE_NFIELDS (m.type) > 0
		&& TYPE_FIELD_ARTIFICIAL (m.type, 0))
	      {
		struct type *this_type
		  = check_typedef (TYPE_FIELD_TYPE (m.type, 0));
		if (TYPE_CODE (this_type) == TYPE_CODE_PTR)
		  {
		    struct type *target = TYPE_TARGET_TYPE (this_type);
		    m.is_const = TYPE_CONST (target);
		    m.is_volatile = TYPE_VOLATILE (target);
		  }
	      }
	    else
	      m.voffset = 1; /* A static method.  */
	    m.is_private = fi.accessibility == DW_ACCESS_private;
	    m.is_protected = fi.accessibility == DW_ACCESS_protected;
	    m.is_artificial = dwarf2_flag_true_p (child, DW_AT_artificial, cu);
	    m.is_constructor = is_constructor_die (child, die, cu);
	    struct attribute *defaulted
	      = dwarf2_attr (child, DW_AT_defaulted, cu);
	    if (defaulted != nullptr && attr_form_is_constant (defaulted)
		&& defaulted->u.unsnd <= DW_DEFAULTED_out_of_class)
	      m.defaulted = (unsigned int) defaulted->u.unsnd;
	    if (fi.virtuality != 0)
	      {
		struct attribute *vtable
		  = dwarf2_attr (child, DW_AT_vtable_elem_location, cu);
		ULONGEST slot = 0;
		if (vtable != nullptr && attr_form_is_block (vtable)
		    && vtable->u.blk->size >= 2
		    && vtable->u.blk->data[0] == DW_OP_constu
		    && leb128_decode_unsigned (
			 vtable->u.blk->data + 1,
			 vtable->u.blk->data + vtable->u.blk->size, &slot)
			 == nullptr)
		  slot = 0;
		m.voffset = (LONGEST) slot + 2;
		m.fcontext = die_containing_type (child, cu);
	      }
	    auto it = std::find_if (methods.begin (), methods.end (),
				    [&] (const struct dwarf2_method_info &mi) {
				      return strcmp (mi.name, mname) == 0;
				    });
	    if (it == methods.end ())
	      {
		methods.push_back ({ mname, {}, {} });
		it = methods.end () - 1;
	      }
	    it->overloads.push_back (m);
	    it->dies.push_back (child);
	  }
	  break;
	case DW_TAG_typedef:
	  {
	    struct type_typedef_member t;
	    t.name = dwarf2_name (child, cu);
	    t.type = read_type_die (child, cu);
	    if (t.name != nullptr && t.type != nullptr)
	      typedefs.push_back (t);
	  }
	  break;
	case DW_TAG_template_type_param:
	case DW_TAG_template_value_param:
	  {
	    /* The arguments of a template instance: symbols of no scope.  */
	    struct symbol *arg = new_symbol (child, nullptr, cu);
	    if (arg != nullptr)
	      template_args.push_back (arg);
	  }
	  break;
	default:
	  break;
	}
    }

  int nfields = bases.size () + fields.size ();
  bool need_cplus = !bases.empty () || !methods.empty () || !typedefs.empty ()
		    || !template_args.empty ();
  for (auto &f : fields)
    if (f.accessibility != DW_ACCESS_public || f.field.artificial)
      need_cplus = true;
  if (nfields > 0)
    {
      type->main->nfields = nfields;
      type->main->flds.fields = (struct type_field *) objfile_type_zalloc (
	objfile, nfields * sizeof (struct type_field));
    }
  if (need_cplus && cu->language != language_c)
    type_cplus_part_alloc (type);
  int i = 0;
  for (auto *list : { &bases, &fields })
    for (auto &f : *list)
      {
	type->main->flds.fields[i] = f.field;
	if (TYPE_HAS_OWN_CPLUS (type))
	  {
	    struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (type);
	    if (f.accessibility == DW_ACCESS_private)
	      set_field_bits (type, &cp->private_field_bits, i, objfile);
	    else if (f.accessibility == DW_ACCESS_protected)
	      set_field_bits (type, &cp->protected_field_bits, i, objfile);
	    if (list == &bases && f.virtuality != 0)
	      set_field_bits (type, &cp->virtual_field_bits, i, objfile);
	  }
	i++;
      }
  if (dynamic_size)
    set_variant_lengths (type, record_extent (type));
  if (TYPE_HAS_OWN_CPLUS (type))
    {
      struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (type);
      cp->n_baseclasses = bases.size ();
      if (!methods.empty ())
	{
	  cp->nfn_fields = methods.size ();
	  cp->fn_fieldlists = (struct type_method_list *) objfile_type_zalloc (
	    objfile, methods.size () * sizeof (struct type_method_list));
	  for (size_t k = 0; k < methods.size (); k++)
	    {
	      struct type_method_list *list = &cp->fn_fieldlists[k];
	      list->name = methods[k].name;
	      list->length = methods[k].overloads.size ();
	      list->fn_fields = (struct type_method *) objfile_type_zalloc (
		objfile, list->length * sizeof (struct type_method));
	      memcpy (list->fn_fields, methods[k].overloads.data (),
		      list->length * sizeof (struct type_method));
	      if (cu->language == language_cplus
		  || cu->language == language_java)
		for (int j = 0; j < list->length; j++)
		  delayed_methods.push_back (
		    { type, (int) k, j, list->name, methods[k].dies[j], cu });
	    }
	}
      if (!template_args.empty ())
	{
	  cp->n_template_arguments = template_args.size ();
	  cp->template_arguments = XOBNEWVEC (
	    &objfile->objfile_obstack, struct symbol *, template_args.size ());
	  std::copy (template_args.begin (), template_args.end (),
		     cp->template_arguments);
	}
      if (!typedefs.empty ())
	{
	  cp->typedef_member_count = typedefs.size ();
	  cp->typedef_members
	    = (struct type_typedef_member *) objfile_type_zalloc (
	      objfile, typedefs.size () * sizeof (struct type_typedef_member));
	  memcpy (cp->typedef_members, typedefs.data (),
		  typedefs.size () * sizeof (struct type_typedef_member));
	}
    }
  /* The virtual-table pointer.  */
  struct type *vtype = die_containing_type (die, cu);
  TYPE_VPTR_FIELDNO (type) = -1;
  if (vtype != nullptr)
    {
      TYPE_VPTR_BASETYPE (type) = vtype;
      if (vtype == type)
	for (int k = TYPE_NFIELDS (type) - 1; k >= 0; k--)
	  {
	    const char *fname = TYPE_FIELD_NAME (type, k);
	    if (fname != nullptr && strncmp (fname, "_vptr", 5) == 0)
	      {
		TYPE_VPTR_FIELDNO (type) = k;
		break;
	      }
	  }
      else
	TYPE_VPTR_FIELDNO (type) = TYPE_VPTR_FIELDNO (check_typedef (vtype));
    }
  return type;
}

/* The pointer-to-member type of DIE, recorded for DIE: to a method when
   the pointed-to type is a method or function (made a method of the
   containing type), else to a data member; an error marker when DIE names
   no containing type.  */
static struct type *
read_tag_ptr_to_member_type (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *to_type = die_type (die, cu);
  struct type *domain = die_containing_type (die, cu);
  struct type *existing = get_die_type (die, cu);
  if (existing != nullptr)
    return existing;
  if (domain == nullptr)
    return set_die_type (die, error_marker_type (cu, die), cu);
  struct type *type;
  if (TYPE_CODE (check_typedef (to_type)) == TYPE_CODE_METHOD)
    type = method_pointer_type_to (to_type);
  else if (TYPE_CODE (check_typedef (to_type)) == TYPE_CODE_FUNC)
    {
      struct type *ftype = check_typedef (to_type);
      struct type *method = alloc_type (cu->objfile);
      type_set_method (method, domain, TYPE_TARGET_TYPE (ftype),
		       TYPE_FIELDS (ftype), TYPE_NFIELDS (ftype),
		       TYPE_VARARGS (ftype));
      type = method_pointer_type_to (method);
    }
  else
    type = member_pointer_type_to (to_type, domain);
  return set_die_type (die, type, cu);
}

static struct type *
read_namespace_type (struct die_info *die, struct dwarf2_cu *cu)
{
  const char *name = dwarf2_full_name (nullptr, die, cu);
  struct type *type = init_type (TYPE_CODE_NAMESPACE, 0, 0, name, cu->objfile);
  TYPE_TAG_NAME (type) = name;
  return set_die_type (die, type, cu);
}

/* How deeply type DIEs are being read inside each other; a chain this
   long only comes from a cycle in damaged information.  */
static int type_read_depth;
static const int max_type_read_depth = 2000;

static struct type *read_type_die_1 (struct die_info *die,
				     struct dwarf2_cu *cu);

/* The type DIE describes, read and recorded on first call; null, with a
   complaint, for a tag that is no type.  Nested past max_type_read_depth
   it is an error marker instead: only a cycle of references goes that
   deep.  */
static struct type *
read_type_die (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *type = get_die_type (die, cu);
  if (type != nullptr)
    return type;
  if (type_read_depth >= max_type_read_depth)
    {
      raise_complaint (&symfile_complaints,
		       "type references nested too deeply at DIE 0x%x [in "
		       "module %s]",
		       (unsigned int) die->offset, objfile_module_name ());
      return error_marker_type (cu, die);
    }
  struct depth_guard
  {
    depth_guard ()
    {
      type_read_depth++;
    }
    ~depth_guard ()
    {
      type_read_depth--;
    }
  } guard;
  return read_type_die_1 (die, cu);
}

/* Read the type of DIE by its tag: read_type_die without its cache check
   and depth bound.  */
static struct type *
read_type_die_1 (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *type;
  switch (die->tag)
    {
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
      return read_structure_type (die, cu);
    case DW_TAG_enumeration_type:
      return read_enumeration_type (die, cu);
    case DW_TAG_subprogram:
    case DW_TAG_subroutine_type:
    case DW_TAG_inlined_subroutine:
      return read_subroutine_type (die, cu);
    case DW_TAG_array_type:
      return read_array_type (die, cu);
    case DW_TAG_set_type:
      {
	struct type *domain = die_type (die, cu);
	type = get_die_type (die, cu);
	if (type != nullptr)
	  return type;
	type = set_type_create (nullptr, domain);
	struct attribute *attr = dwarf2_attr (die, DW_AT_byte_size, cu);
	if (attr != nullptr)
	  TYPE_LENGTH (type) = attr->u.unsnd;
	return set_die_type (die, type, cu);
      }
    case DW_TAG_pointer_type:
      return read_tag_pointer_type (die, cu);
    case DW_TAG_ptr_to_member_type:
      return read_tag_ptr_to_member_type (die, cu);
    case DW_TAG_reference_type:
      return read_tag_reference_type (die, cu, 0);
    case DW_TAG_rvalue_reference_type:
      return read_tag_reference_type (die, cu, 1);
    case DW_TAG_const_type:
      return read_tag_const_type (die, cu);
    case DW_TAG_volatile_type:
      return read_tag_volatile_type (die, cu);
    case DW_TAG_restrict_type:
      return read_tag_restrict_type (die, cu);
    case DW_TAG_string_type:
      return read_tag_string_type (die, cu);
    case DW_TAG_typedef:
      return read_typedef (die, cu);
    case DW_TAG_subrange_type:
      return read_subrange_type (die, cu);
    case DW_TAG_base_type:
      return read_base_type (die, cu);
    case DW_TAG_unspecified_type:
      type
	= init_type (TYPE_CODE_VOID, 0, 0, dwarf2_name (die, cu), cu->objfile);
      return set_die_type (die, type, cu);
    case DW_TAG_namespace:
      return read_namespace_type (die, cu);
    case DW_TAG_module:
      {
	const char *name = dwarf2_name (die, cu);
	if (name == nullptr)
	  raise_complaint (&symfile_complaints,
			   "DW_TAG_module has no name, offset 0x%x",
			   (unsigned int) die->offset);
	type = init_type (TYPE_CODE_MODULE, 0, 0, name, cu->objfile);
	TYPE_TAG_NAME (type) = name;
	return set_die_type (die, type, cu);
      }
    default:
      raise_complaint (&symfile_complaints,
		       "unexpected tag in read_type_die: '%s'",
		       dwarf_tag_name (die->tag));
      return nullptr;
    }
}

static void dwarf2_const_value (const struct attribute *attr,
				struct symbol *sym, struct dwarf2_cu *cu);
static void var_decode_location (const struct attribute *attr,
				 struct symbol *sym, struct dwarf2_cu *cu);
static void dwarf2_symbol_mark_computed (const struct attribute *attr,
					 struct symbol *sym,
					 struct dwarf2_cu *cu, int is_block);

/* ------------------------------------------------------------------ */
/* DIEs to symbols.  */

static void process_die (struct die_info *die, struct dwarf2_cu *cu);

static void
symbol_set_aclass (struct symbol *sym, int index)
{
  sym->aclass_index = index;
}

/* The symbol DIE defines, in SPACE when not null or else new on the object
   file's obstack, of TYPE (DIE's own type when null); null for a nameless
   DIE.  Its class, domain and value follow the tag, and it joins the
   pending list it belongs to (global, file or the current scope), or none,
   as for members, template parameters and variables the linker dropped.  */
static struct symbol *
new_symbol (struct die_info *die, struct type *type, struct dwarf2_cu *cu,
	    struct symbol *space)
{
  struct objfile *objfile = cu->objfile;
  CORE_ADDR baseaddr = text_offset (objfile);
  const char *name = dwarf2_name (die, cu);
  if (name == nullptr)
    return nullptr;

  struct symbol *sym = space != nullptr ? space : symbol_alloc (objfile);
  objfile->stats.n_syms++;
  /* A language this build has no support for reads its symbols as the
     minimal language.  */
  enum language sym_language = cu->language;
  if (language_definition (sym_language) == nullptr)
    sym_language = language_minimal;
  symbol_set_language (sym, sym_language, &objfile->objfile_obstack);
  /* The linkage name of C++ entities is their qualified name, with the
     parameter list for functions, so that overloads differ.  */
  const char *linkagename = dwarf2_physname (name, die, cu);
  symbol_store_names (sym, linkagename, strlen (linkagename), 1, objfile);
  /* Fortran compilers mangle names each in their own way: the symbol is
     shown by its qualified name.  */
  if (cu->language == language_fortran
      && symbol_demangled_name_get (sym) == nullptr)
    symbol_demangled_name_set (sym, dwarf2_full_name (name, die, cu),
			       &objfile->objfile_obstack);
  sym->domain = VAR_DOMAIN;
  symbol_set_aclass (sym, LOC_OPTIMIZED_OUT);
  sym->type = type != nullptr ? type : die_type (die, cu);
  struct attribute *attr = dwarf2_attr (
    die,
    die->tag == DW_TAG_inlined_subroutine ? DW_AT_call_line : DW_AT_decl_line,
    cu);
  if (attr != nullptr)
    {
      /* At its full width: a file may have more lines than 16 bits
	 count.  A line no int holds is unknown.  */
      LONGEST line = constant_attribute_value (attr, 0);
      sym->line = line > 0 && line <= INT_MAX ? (unsigned int) line : 0;
    }
  attr = dwarf2_attr (die,
		      die->tag == DW_TAG_inlined_subroutine ? DW_AT_call_file
							    : DW_AT_decl_file,
		      cu);
  if (attr != nullptr)
    {
      ULONGEST file_index = attr->u.unsnd;
      if (cu->line_header == nullptr
	  || file_index > cu->line_header->file_names.size ())
	raise_complaint (&symfile_complaints, "file index out of range");
      else if (file_index > 0)
	sym->symtab = cu->line_header->file_names[file_index - 1].symtab;
    }

  int cplus_java
    = cu->language == language_cplus || cu->language == language_java;
  struct pending **list_to_add = nullptr;
  switch (die->tag)
    {
    case DW_TAG_label:
      attr = dwarf2_attr (die, DW_AT_low_pc, cu);
      if (attr != nullptr)
	sym->value.address = attr->u.addr + baseaddr;
      sym->type = objtypes (objfile)->core_addr_type;
      sym->domain = LABEL_DOMAIN;
      symbol_set_aclass (sym, LOC_LABEL);
      pending_list_add_symbol (sym, cu->list_in_scope);
      break;
    case DW_TAG_subprogram:
      symbol_set_aclass (sym, LOC_BLOCK);
      if (dwarf2_flag_true_p (die, DW_AT_external, cu)
	  || cu->language == language_ada)
	list_to_add = &global_symbols;
      else
	list_to_add = cu->list_in_scope;
      break;
    case DW_TAG_inlined_subroutine:
      symbol_set_aclass (sym, LOC_BLOCK);
      sym->is_inlined = 1;
      list_to_add = cu->list_in_scope;
      break;
    case DW_TAG_template_value_param:
    case DW_TAG_constant:
    case DW_TAG_variable:
    case DW_TAG_member:
      {
	if (TYPE_CODE (sym->type) == TYPE_CODE_VOID)
	  sym->type = objtypes (objfile)->nodebug_data_type;
	int external = dwarf2_flag_true_p (die, DW_AT_external, cu);
	attr = dwarf2_attr (die, DW_AT_const_value, cu);
	if (attr != nullptr)
	  {
	    dwarf2_const_value (attr, sym, cu);
	    if (die->tag != DW_TAG_template_value_param)
	      list_to_add = external ? &global_symbols : cu->list_in_scope;
	    break;
	  }
	if (die->tag == DW_TAG_member)
	  break;
	attr = dwarf2_attr (die, DW_AT_location, cu);
	if (attr != nullptr)
	  {
	    var_decode_location (attr, sym, cu);
	    if (die->parent != nullptr
		&& die->parent->tag == DW_TAG_common_block
		&& cu->language == language_fortran)
	      external = 0;
	    if (SYMBOL_CLASS (sym) == LOC_STATIC
		&& SYMBOL_VALUE_ADDRESS (sym) == baseaddr
		&& !dwarf2_per_objfile->has_section_at_zero)
	      {
		/* The linker dropped it.  */
	      }
	    else if (die->tag == DW_TAG_template_value_param)
	      ;
	    else if (external)
	      {
		list_to_add = cu->list_in_scope == &file_symbols
				? &global_symbols
				: cu->list_in_scope;
		/* A module variable of a shared library may be moved into
		   the executable by a copy relocation: its minimal symbol
		   tells where it is.  The symbol's name here is its
		   qualified name, not its linkage name, so the executable's
		   own module variables keep their DWARF address.  */
		if (die->parent != nullptr && die->parent->tag == DW_TAG_module
		    && (objfile->flags & OBJF_SHARED_LIBRARY) != 0
		    && cu->producer != nullptr
		    && (strncmp (cu->producer, "GNU Fortran", 11) == 0
			|| strncmp (cu->producer, "ZORV Fortran ", 13) == 0))
		  symbol_set_aclass (sym, LOC_UNRESOLVED);
	      }
	    else
	      list_to_add = cu->list_in_scope;
	  }
	else
	  {
	    if (die->tag == DW_TAG_template_value_param)
	      break;
	    if (external && dwarf2_attr (die, DW_AT_type, cu) != nullptr
		&& !die_is_declaration (die, cu))
	      {
		symbol_set_aclass (sym, LOC_UNRESOLVED);
		list_to_add = cu->list_in_scope == &file_symbols
				? &global_symbols
				: cu->list_in_scope;
	      }
	    else if (external && dwarf2_attr (die, DW_AT_type, cu) != nullptr)
	      {
		/* A declaration of a variable defined elsewhere.  */
		symbol_set_aclass (sym, LOC_UNRESOLVED);
		list_to_add = cu->list_in_scope == &file_symbols
				? &global_symbols
				: cu->list_in_scope;
	      }
	    else if (!die_is_declaration (die, cu))
	      list_to_add = cu->list_in_scope;
	  }
      }
      break;
    case DW_TAG_formal_parameter:
      attr = dwarf2_attr (die, DW_AT_location, cu);
      if (attr != nullptr)
	var_decode_location (attr, sym, cu);
      attr = dwarf2_attr (die, DW_AT_const_value, cu);
      if (attr != nullptr)
	dwarf2_const_value (attr, sym, cu);
      if (context_stack_depth > 0
	  && context_stack[context_stack_depth - 1].name != nullptr)
	sym->is_argument = 1;
      list_to_add = cu->list_in_scope;
      break;
    case DW_TAG_unspecified_parameters:
      break;
    case DW_TAG_template_type_param:
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
    case DW_TAG_set_type:
    case DW_TAG_enumeration_type:
      symbol_set_aclass (sym, LOC_TYPEDEF);
      sym->domain = STRUCT_DOMAIN;
      /* A template type parameter only stands for its argument: the
	 argument's type (often an unnamed pointer or reference type
	 shared by the whole unit) keeps its own name.  */
      if (die->tag == DW_TAG_template_type_param)
	break;
      list_to_add = cu->list_in_scope == &file_symbols && cplus_java
		      ? &global_symbols
		      : cu->list_in_scope;
      if (cplus_java || cu->language == language_ada)
	if (TYPE_NAME (sym->type) == nullptr)
	  TYPE_NAME (sym->type) = symbol_lookup_name (sym);
      break;
    case DW_TAG_typedef:
    case DW_TAG_base_type:
    case DW_TAG_subrange_type:
      symbol_set_aclass (sym, LOC_TYPEDEF);
      sym->domain = VAR_DOMAIN;
      list_to_add = cu->list_in_scope;
      break;
    case DW_TAG_enumerator:
      attr = dwarf2_attr (die, DW_AT_const_value, cu);
      if (attr != nullptr)
	dwarf2_const_value (attr, sym, cu);
      list_to_add = cu->list_in_scope == &file_symbols && cplus_java
		      ? &global_symbols
		      : cu->list_in_scope;
      break;
    case DW_TAG_imported_declaration:
    case DW_TAG_namespace:
      symbol_set_aclass (sym, LOC_TYPEDEF);
      list_to_add = &global_symbols;
      break;
    case DW_TAG_module:
      symbol_set_aclass (sym, LOC_TYPEDEF);
      sym->domain = (enum domain_enum) 3;
      list_to_add = &global_symbols;
      break;
    case DW_TAG_common_block:
      symbol_set_aclass (sym, LOC_COMMON_BLOCK);
      sym->domain = COMMON_BLOCK_DOMAIN;
      pending_list_add_symbol (sym, cu->list_in_scope);
      break;
    default:
      raise_complaint (&symfile_complaints, "unsupported tag: '%s'",
		       dwarf_tag_name (die->tag));
      break;
    }
  if (list_to_add != nullptr)
    pending_list_add_symbol (sym, list_to_add);
  if (cu->language == language_cplus && !cu->processing_has_namespace_info)
    language_names_of (language_cplus)
      .record_anonymous_namespaces (sym, objfile);
  return sym;
}

/* The location list ATTR of CU points to when it is an offset into the
   unit's .debug_loc (a new baton pointing into the DWARF data), else
   null.  */
static struct loclist_baton *
loclist_baton_new (const struct attribute *attr, struct dwarf2_cu *cu)
{
  if (!attr_form_is_section_offset (attr))
    return nullptr;
  struct objfile *objfile = cu->objfile;
  struct dwarf2_section_info *section
    = cu->dwo_file != nullptr ? &cu->dwo_file->loc : &dwarf2_per_objfile->loc;
  dwarf2_read_section (objfile, section);
  if (section->buffer == nullptr || attr->u.unsnd >= section->size)
    return nullptr;
  struct loclist_baton *baton
    = XOBNEW (&objfile->objfile_obstack, struct loclist_baton);
  baton->per_cu = cu->per_cu;
  kez_assert (baton->per_cu);
  baton->size = section->size - attr->u.unsnd;
  baton->data = section->buffer + attr->u.unsnd;
  baton->base_address = cu->base_address;
  baton->from_dwo = cu->dwo_file != nullptr;
  if (!cu->base_known)
    raise_complaint (&symfile_complaints,
		     "Location list used without specifying the CU base "
		     "address.");
  cu->has_loclist = 1;
  return baton;
}

/* Give SYM the DWARF location ATTR: a location list when ATTR is an offset
   into the unit's .debug_loc, else a location expression (empty, with a
   complaint, for another form).  IS_BLOCK chooses the frame-base
   implementations of a function.  The baton points into the DWARF data.  */
static void
dwarf2_symbol_mark_computed (const struct attribute *attr, struct symbol *sym,
			     struct dwarf2_cu *cu, int is_block)
{
  struct objfile *objfile = cu->objfile;
  struct loclist_baton *list = loclist_baton_new (attr, cu);
  if (list != nullptr)
    {
      symbol_set_aclass (sym, is_block ? dwarf2_loclist_block_index
				       : dwarf2_loclist_index);
      sym->aux_value = list;
      return;
    }
  struct locexpr_baton *baton
    = XOBNEW (&objfile->objfile_obstack, struct locexpr_baton);
  baton->per_cu = cu->per_cu;
  kez_assert (baton->per_cu);
  if (attr_form_is_block (attr))
    {
      baton->size = attr->u.blk->size;
      baton->data = attr->u.blk->data;
    }
  else
    {
      raise_complaint (&symfile_complaints,
		       "invalid attribute class or form for '%s' in '%s'",
		       "location description", symbol_display_name (sym));
      baton->size = 0;
      baton->data = nullptr;
    }
  symbol_set_aclass (sym, is_block ? dwarf2_locexpr_block_index
				   : dwarf2_locexpr_index);
  sym->aux_value = baton;
}

/* Give variable SYM the location ATTR: optimized out when empty, a static
   address (relocated, its section settled) when ATTR is a plain address,
   else a computed location.  */
static void
var_decode_location (const struct attribute *attr, struct symbol *sym,
		     struct dwarf2_cu *cu)
{
  if (attr_form_is_block (attr) && attr->u.blk->size == 0)
    {
      symbol_set_aclass (sym, LOC_OPTIMIZED_OUT);
      return;
    }
  CORE_ADDR addr;
  if (attr_form_is_block (attr)
      && simple_location_address (attr->u.blk, cu, &addr))
    {
      sym->value.address = addr + text_offset (cu->objfile);
      symbol_set_aclass (sym, LOC_STATIC);
      fixup_symbol_section (sym, cu->objfile);
      return;
    }
  dwarf2_symbol_mark_computed (attr, sym, cu, 0);
}

/* Give SYM the constant value ATTR: an address as a location expression
   pushing it, a block or string as bytes pointing into the DWARF data, an
   integer as LOC_CONST.  Complaints when the size differs from SYM's type
   or the form is not a constant one.  */
static void
dwarf2_const_value (const struct attribute *attr, struct symbol *sym,
		    struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct type *type = sym->type;
  const char *name = symbol_print_name (sym);
  switch (attr->form)
    {
    case DW_FORM_addr:
    case DW_FORM_GNU_addr_index:
      {
	unsigned int addr_size = cu->header.addr_size;
	if (TYPE_LENGTH (type) != addr_size)
	  raise_complaint (&symfile_complaints,
			   "const value length mismatch for '%s', got %d, "
			   "expected %d",
			   name, addr_size, (int) TYPE_LENGTH (type));
	struct locexpr_baton *baton
	  = XOBNEW (&objfile->objfile_obstack, struct locexpr_baton);
	baton->per_cu = cu->per_cu;
	kez_byte *data = (kez_byte *) obstack_alloc (&objfile->objfile_obstack,
						     addr_size + 2);
	data[0] = DW_OP_addr;
	ULONGEST value = attr->u.addr;
	for (unsigned int i = 0; i < addr_size; i++)
	  {
	    unsigned int shift
	      = bfd_big_endian (cu_bfd (cu)) ? 8 * (addr_size - 1 - i) : 8 * i;
	    data[1 + i] = (value >> shift) & 0xff;
	  }
	data[addr_size + 1] = DW_OP_stack_value;
	baton->data = data;
	baton->size = addr_size + 2;
	symbol_set_aclass (sym, dwarf2_locexpr_index);
	sym->aux_value = baton;
      }
      break;
    case DW_FORM_block1:
    case DW_FORM_block2:
    case DW_FORM_block4:
    case DW_FORM_block:
    case DW_FORM_exprloc:
      if (attr->u.blk->size != TYPE_LENGTH (type))
	raise_complaint (&symfile_complaints,
			 "const value length mismatch for '%s', got %d, "
			 "expected %d",
			 name, (int) attr->u.blk->size,
			 (int) TYPE_LENGTH (type));
      sym->value.bytes = attr->u.blk->data;
      symbol_set_aclass (sym, LOC_CONST_BYTES);
      break;
    case DW_FORM_data1:
      sym->value.ivalue = attr->u.unsnd & 0xff;
      symbol_set_aclass (sym, LOC_CONST);
      break;
    case DW_FORM_data2:
      sym->value.ivalue = attr->u.unsnd & 0xffff;
      symbol_set_aclass (sym, LOC_CONST);
      break;
    case DW_FORM_data4:
      sym->value.ivalue = attr->u.unsnd & 0xffffffff;
      symbol_set_aclass (sym, LOC_CONST);
      break;
    case DW_FORM_data8:
    case DW_FORM_udata:
      sym->value.ivalue = (LONGEST) attr->u.unsnd;
      symbol_set_aclass (sym, LOC_CONST);
      break;
    case DW_FORM_sdata:
    case DW_FORM_implicit_const:
      sym->value.ivalue = attr->u.snd;
      symbol_set_aclass (sym, LOC_CONST);
      break;
    case DW_FORM_string:
    case DW_FORM_strp:
    case DW_FORM_GNU_str_index:
    case DW_FORM_GNU_strp_alt:
      sym->value.bytes = (const kez_byte *) attr->u.str;
      symbol_set_aclass (sym, LOC_CONST_BYTES);
      break;
    default:
      raise_complaint (&symfile_complaints,
		       "unsupported const value attribute form: '%s'",
		       dwarf_form_name (attr->form));
      sym->value.ivalue = 0;
      symbol_set_aclass (sym, LOC_CONST);
      break;
    }
}

/* ------------------------------------------------------------------ */
/* Scopes.  */

static void
process_children (struct die_info *die, struct dwarf2_cu *cu)
{
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    process_die (child, cu);
}

/* Record the ranges of a DW_AT_ranges attribute of DIE for BLOCK; a
   block without one is recorded as its whole extent, so that once some
   block of the unit has ranges, the address map still finds every
   block.  */
static void
dwarf2_record_block_ranges (struct die_info *die, struct block *block,
			    CORE_ADDR baseaddr, struct dwarf2_cu *cu)
{
  struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_ranges);
  if (attr == nullptr)
    {
      if (BLOCK_END (block) > BLOCK_START (block))
	block_range_record (block, BLOCK_START (block), BLOCK_END (block) - 1);
      return;
    }
  std::vector<struct block_range> ranges;
  dwarf2_ranges_process (
    attr->u.unsnd, cu, [&] (CORE_ADDR start, CORE_ADDR end) {
      block_range_record (block, start + baseaddr, end + baseaddr - 1);
      ranges.push_back ({ start + baseaddr, end + baseaddr });
    });
  if (ranges.size () > 1)
    {
      block->nranges = (int) ranges.size ();
      block->ranges = XOBNEWVEC (&cu->objfile->objfile_obstack,
				 struct block_range, ranges.size ());
      std::copy (ranges.begin (), ranges.end (), block->ranges);
    }
}

/* Where the function of DIE is entered, relocated; BLOCK is its block,
   its ranges already recorded.  DW_AT_entry_pc says so when present.  A
   function with DW_AT_low_pc is entered there.  A function split over
   ranges (a hot part and a cold part, the cold one often at a lower
   address) is entered where its own linker symbol is, when that lies in
   one of its ranges, else at the first range of the list, which
   compilers give as the entry.  */
static CORE_ADDR
dwarf2_func_entry_pc (struct die_info *die, const struct block *block,
		      CORE_ADDR baseaddr, struct dwarf2_cu *cu)
{
  CORE_ADDR lowpc = BLOCK_START (block);
  struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_entry_pc);
  if (attr != nullptr)
    {
      CORE_ADDR entry;
      if (attr->form == DW_FORM_addr || attr->form == DW_FORM_GNU_addr_index)
	entry = attr->u.addr + baseaddr;
      else if (attr_form_is_constant (attr))
	entry = lowpc + attr->u.unsnd;
      else
	entry = lowpc;
      if (entry >= lowpc && entry < BLOCK_END (block))
	return entry;
    }
  if (BLOCK_CONTIGUOUS_P (block))
    return lowpc;
  struct symbol *func = BLOCK_FUNCTION (block);
  if (func != nullptr && symbol_linkage_name (func) != nullptr)
    {
      struct bound_minimal_symbol msym = minsym_lookup_by_name (
	symbol_linkage_name (func), nullptr, cu->objfile);
      if (msym.minsym != nullptr)
	{
	  CORE_ADDR at = bound_minsym_address (msym);
	  for (int i = 0; i < block->nranges; i++)
	    if (at >= block->ranges[i].start && at < block->ranges[i].end)
	      return at;
	}
    }
  return block->ranges[0].start;
}

static void read_lexical_block_scope (struct die_info *die,
				      struct dwarf2_cu *cu);

/* Read the children of DIE's abstract origin that DIE does not describe
   again into the current scope.  */
static void
inherit_abstract_dies (struct die_info *die, struct dwarf2_cu *cu)
{
  struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_abstract_origin);
  if (attr == nullptr || !attr_form_is_ref (attr))
    return;
  struct dwarf2_cu *origin_cu = cu;
  struct die_info *origin = follow_die_ref (die, attr, &origin_cu);
  if (die->tag != origin->tag
      && !(die->tag == DW_TAG_inlined_subroutine
	   && origin->tag == DW_TAG_subprogram))
    raise_complaint (&symfile_complaints,
		     "DIE 0x%x and its abstract origin 0x%x have different "
		     "tags",
		     (unsigned int) die->offset,
		     (unsigned int) origin->offset);
  std::vector<ULONGEST> offsets;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    {
      struct die_info *child_origin = child;
      struct dwarf2_cu *child_origin_cu = cu;
      for (int depth = 0; depth < 32; depth++)
	{
	  struct attribute *a
	    = dwarf2_attr_no_follow (child_origin, DW_AT_abstract_origin);
	  if (a == nullptr || !attr_form_is_ref (a))
	    break;
	  child_origin = follow_die_ref (child_origin, a, &child_origin_cu);
	}
      if (child_origin == child)
	continue;
      if (child_origin->tag != child->tag
	  && !(child->tag == DW_TAG_inlined_subroutine
	       && child_origin->tag == DW_TAG_subprogram))
	raise_complaint (&symfile_complaints,
			 "Child DIE 0x%x and its abstract origin 0x%x have "
			 "different tags",
			 (unsigned int) child->offset,
			 (unsigned int) child_origin->offset);
      if (child_origin->parent != origin)
	raise_complaint (&symfile_complaints,
			 "Child DIE 0x%x and its abstract origin 0x%x have "
			 "different parents",
			 (unsigned int) child->offset,
			 (unsigned int) child_origin->offset);
      else
	offsets.push_back (child_origin->offset);
    }
  std::sort (offsets.begin (), offsets.end ());
  for (size_t i = 1; i < offsets.size (); i++)
    if (offsets[i] == offsets[i - 1])
      raise_complaint (&symfile_complaints,
		       "Multiple children of DIE 0x%x refer to DIE 0x%x as "
		       "their abstract origin",
		       (unsigned int) die->offset, (unsigned int) offsets[i]);
  struct pending **saved = origin_cu->list_in_scope;
  origin_cu->list_in_scope = cu->list_in_scope;
  for (struct die_info *child = origin->child; child != nullptr;
       child = child->sibling)
    if (!std::binary_search (offsets.begin (), offsets.end (), child->offset)
	&& !child->in_process)
      process_die (child, origin_cu);
  origin_cu->list_in_scope = saved;
}

/* Build the block of function or inlined-call DIE in the pending state:
   its symbol (a template symbol keeping its arguments), frame base, locals
   and nested blocks, ranges, entry offset and, in C++ and Fortran, its
   namespace scope.  Nothing for a nameless one or one without code; an
   inlined call without call site is read as a lexical block.  */
static void
read_func_scope (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  if (die->tag == DW_TAG_inlined_subroutine
      && (dwarf2_attr_no_follow (die, DW_AT_call_line) == nullptr
	  || dwarf2_attr_no_follow (die, DW_AT_call_file) == nullptr))
    {
      /* Its caller cannot be shown: a plain block.  */
      read_lexical_block_scope (die, cu);
      return;
    }
  const char *name = dwarf2_name (die, cu);
  if (name == nullptr)
    {
      raise_complaint (&symfile_complaints,
		       "missing name for subprogram DIE at %d",
		       (int) die->offset);
      return;
    }
  CORE_ADDR lowpc, highpc;
  if (dwarf2_get_pc_bounds (die, &lowpc, &highpc, cu, false)
      <= PC_BOUNDS_NOT_PRESENT)
    {
      struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_external);
      if (attr == nullptr || attr->u.unsnd == 0)
	raise_complaint (&symfile_complaints,
			 "cannot get low and high bounds for subprogram DIE "
			 "at %d",
			 (int) die->offset);
      return;
    }
  CORE_ADDR baseaddr = text_offset (objfile);
  lowpc += baseaddr;
  highpc += baseaddr;

  /* A template instance keeps its template arguments.  */
  struct template_symbol *templ_func = nullptr;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    if (child->tag == DW_TAG_template_type_param
	|| child->tag == DW_TAG_template_value_param)
      {
	templ_func = template_symbol_alloc (objfile);
	templ_func->base.is_cplus_template_function = 1;
	break;
      }
  struct context_stack *newobj = context_stack_push (0, lowpc);
  newobj->name
    = new_symbol (die, read_type_die (die, cu), cu,
		  templ_func != nullptr ? &templ_func->base : nullptr);
  if (templ_func != nullptr && newobj->name != nullptr)
    {
      std::vector<struct symbol *> args;
      for (struct die_info *child = die->child; child != nullptr;
	   child = child->sibling)
	if (child->tag == DW_TAG_template_type_param
	    || child->tag == DW_TAG_template_value_param)
	  {
	    struct symbol *arg = new_symbol (child, nullptr, cu);
	    if (arg != nullptr)
	      args.push_back (arg);
	  }
      templ_func->n_template_arguments = args.size ();
      templ_func->template_arguments
	= XOBNEWVEC (&objfile->objfile_obstack, struct symbol *, args.size ());
      std::copy (args.begin (), args.end (), templ_func->template_arguments);
    }
  struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_frame_base);
  if (attr != nullptr && newobj->name != nullptr)
    dwarf2_symbol_mark_computed (attr, newobj->name, cu, 1);
  struct pending **saved_scope = cu->list_in_scope;
  cu->list_in_scope = &local_symbols;
  within_function = 1;
  process_children (die, cu);
  inherit_abstract_dies (die, cu);

  newobj = pop_context ();
  struct block *block = block_finish (
    newobj->name, &local_symbols, newobj->old_blocks, lowpc, highpc, objfile);
  if (block != nullptr)
    {
      if ((cu->language == language_cplus || cu->language == language_fortran)
	  && cu->processing_has_namespace_info)
	{
	  /* The block keeps the scope as long as the objfile lives.  */
	  std::string prefix = determine_prefix (die, cu);
	  block_namespace_scope_set (
	    block,
	    obstack_copy_string (&objfile->objfile_obstack, prefix.c_str ()),
	    &objfile->objfile_obstack);
	}
      dwarf2_record_block_ranges (die, block, baseaddr, cu);
      block->entry_offset = dwarf2_func_entry_pc (die, block, baseaddr, cu)
			    - BLOCK_START (block);
    }
  local_symbols = newobj->locals;
  using_directives = newobj->local_using_directives;
  if (context_stack_depth == 0)
    {
      cu->list_in_scope = &file_symbols;
      within_function = 0;
    }
  else
    cu->list_in_scope = saved_scope;
}

/* Build the block of lexical block DIE when it has code and holds symbols
   or using directives; otherwise its nested blocks go to the enclosing
   block.  A block without code is dropped with what it holds.  */
static void
read_lexical_block_scope (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  CORE_ADDR lowpc, highpc;
  if (dwarf2_get_pc_bounds (die, &lowpc, &highpc, cu, false)
      <= PC_BOUNDS_NOT_PRESENT)
    /* A block without code: its variables went away with it.  */
    return;
  CORE_ADDR baseaddr = text_offset (objfile);
  lowpc += baseaddr;
  highpc += baseaddr;
  context_stack_push (0, lowpc);
  process_children (die, cu);
  struct context_stack *newobj = pop_context ();
  if (local_symbols != nullptr || using_directives != nullptr)
    {
      struct block *block
	= block_finish (nullptr, &local_symbols, newobj->old_blocks,
			newobj->start_addr, highpc, objfile);
      if (block != nullptr)
	dwarf2_record_block_ranges (die, block, baseaddr, cu);
    }
  local_symbols = newobj->locals;
  using_directives = newobj->local_using_directives;
}

/* Read enumeration DIE's type and give it and each named enumerator a
   symbol, processing its other children.  In a type unit a declaration
   gets a symbol only when it is the unit's type.  */
static void
process_enumeration_scope (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *this_type = read_type_die (die, cu);
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    {
      if (child->tag != DW_TAG_enumerator)
	process_die (child, cu);
      else if (dwarf2_name (child, cu) != nullptr)
	new_symbol (child, this_type, cu);
    }
  if (cu->per_cu->is_debug_types && die_is_declaration (die, cu))
    {
      struct signatured_type *sig = (struct signatured_type *) cu->per_cu;
      kez_assert (sig->type_offset_in_section != 0);
      if (sig->type_offset_in_section != die->offset)
	return;
    }
  new_symbol (die, this_type, cu);
}

/* Read DIE's struct, class or union type and process its nested DIEs,
   giving the static constant members it declares a symbol; the type gets
   one unless it is a declaration without size (one with DW_AT_signature
   still does).  */
static void
process_structure_scope (struct die_info *die, struct dwarf2_cu *cu)
{
  struct type *type = read_type_die (die, cu);
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    if (child->tag == DW_TAG_member || child->tag == DW_TAG_variable)
      {
	/* A static constant member is reachable by its qualified name.  */
	if (dwarf2_flag_true_p (child, DW_AT_declaration, cu)
	    && dwarf2_flag_true_p (child, DW_AT_external, cu)
	    && dwarf2_attr (child, DW_AT_const_value, cu) != nullptr
	    && dwarf2_name (child, cu) != nullptr)
	  {
	    struct pending **saved = cu->list_in_scope;
	    new_symbol (child, nullptr, cu);
	    cu->list_in_scope = saved;
	  }
      }
    else if (child->tag == DW_TAG_inheritance
	     || child->tag == DW_TAG_template_value_param
	     || child->tag == DW_TAG_template_type_param)
      ;
    else
      process_die (child, cu);
  if (type == nullptr)
    return;
  /* A declaration gets no symbol unless it stands for the definition in a
     type unit.  */
  if (dwarf2_attr_no_follow (die, DW_AT_signature) != nullptr
      || !die_is_declaration (die, cu)
      || dwarf2_attr_no_follow (die, DW_AT_byte_size) != nullptr)
    {
      new_symbol (die, type, cu);
      return;
    }
  if (!die_is_declaration (die, cu)
      || dwarf2_attr_no_follow (die, DW_AT_byte_size) != nullptr)
    new_symbol (die, type, cu);
}

static hashval_t
call_site_hash (const void *p)
{
  return (hashval_t) * (const CORE_ADDR *) p;
}

static int
call_site_eq (const void *a, const void *b)
{
  return *(const CORE_ADDR *) a == *(const CORE_ADDR *) b;
}

static void *
obstack_calloc_for_htab (void *obstack, size_t count, size_t size)
{
  void *p = obstack_alloc ((struct obstack *) obstack, count * size);
  memset (p, 0, count * size);
  return p;
}

static void
obstack_free_for_htab (void *, void *)
{
}

/* Record call site DIE in CU's table of call sites by its relocated pc:
   its target (a DWARF block, a function's address, or a declaration's
   physname) and the parameters whose entry values it gives, in a register
   or at an offset from the stack pointer or by the callee's parameter.  A
   second site at a pc, and parameters of other kinds, are complained of.  */
static void
read_call_site_scope (struct die_info *die, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct kezarch *arch = objfile_architecture (objfile);
  CORE_ADDR baseaddr = text_offset (objfile);
  struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_low_pc);
  if (attr == nullptr)
    {
      raise_complaint (
	&symfile_complaints,
	"missing DW_AT_low_pc for DW_TAG_GNU_call_site DIE 0x%x "
	"[in module %s]",
	(unsigned int) die->offset, objfile_name (objfile));
      return;
    }
  CORE_ADDR pc = attr->u.addr + baseaddr;
  if (cu->call_site_htab == nullptr)
    cu->call_site_htab = htab_create_alloc_ex (
      16, call_site_hash, call_site_eq, nullptr, &objfile->objfile_obstack,
      obstack_calloc_for_htab, obstack_free_for_htab);
  void **slot = htab_find_slot (cu->call_site_htab, &pc, INSERT);
  if (*slot != nullptr)
    {
      raise_complaint (&symfile_complaints,
		       "Duplicate PC %s for DW_TAG_GNU_call_site DIE 0x%x [in "
		       "module %s]",
		       format_target_address (arch, pc),
		       (unsigned int) die->offset, objfile_name (objfile));
      return;
    }
  int nparams = 0;
  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    if (child->tag == DW_TAG_GNU_call_site_parameter
	|| child->tag == DW_TAG_call_site_parameter)
      nparams++;
    else
      raise_complaint (&symfile_complaints,
		       "Tag %d is not DW_TAG_GNU_call_site_parameter in "
		       "DW_TAG_GNU_call_site child DIE 0x%x [in module %s]",
		       child->tag, (unsigned int) child->offset,
		       objfile_name (objfile));
  size_t size
    = sizeof (struct call_site)
      + (nparams > 0 ? nparams - 1 : 0) * sizeof (struct call_site_parameter);
  struct call_site *call_site
    = (struct call_site *) obstack_alloc (&objfile->objfile_obstack, size);
  memset (call_site, 0, size);
  *slot = call_site;
  call_site->pc = pc;

  if (dwarf2_flag_true_p (die, DW_AT_GNU_tail_call, cu))
    {
      struct die_info *func_die = die->parent;
      while (func_die != nullptr && func_die->tag != DW_TAG_subprogram
	     && func_die->tag != DW_TAG_subroutine_type)
	func_die = func_die->parent;
      if (func_die != nullptr
	  && !dwarf2_flag_true_p (func_die, DW_AT_GNU_all_call_sites, cu)
	  && !dwarf2_flag_true_p (func_die, DW_AT_GNU_all_tail_call_sites, cu))
	;
      else
	{
	  struct type *func_type
	    = func_die != nullptr ? get_die_type (func_die, cu) : nullptr;
	  if (func_type != nullptr)
	    {
	      kez_assert (TYPE_CODE (func_type) == TYPE_CODE_FUNC);
	      if (TYPE_FUNC_SPECIFIC (func_type) != nullptr)
		{
		  call_site->tail_call_next
		    = (struct call_site *) TYPE_FUNC_SPECIFIC (func_type)
			->tail_call_list;
		  TYPE_FUNC_SPECIFIC (func_type)->tail_call_list = call_site;
		}
	    }
	  else
	    raise_complaint (
	      &symfile_complaints,
	      "Cannot find function owning DW_TAG_GNU_call_site "
	      "DIE 0x%x [in module %s]",
	      (unsigned int) die->offset, objfile_name (objfile));
	}
    }

  call_site->target_kind = CALL_SITE_TARGET_DWARF_BLOCK;
  call_site->target.dwarf_block = nullptr;
  attr = dwarf2_attr (die, DW_AT_GNU_call_site_target, cu);
  if (attr == nullptr)
    attr = dwarf2_attr_no_follow (die, DW_AT_abstract_origin);
  if (attr == nullptr || (attr_form_is_block (attr) && attr->u.blk->size == 0))
    ;
  else if (attr_form_is_block (attr))
    {
      struct locexpr_baton *baton
	= XOBNEW (&objfile->objfile_obstack, struct locexpr_baton);
      baton->data = attr->u.blk->data;
      baton->size = attr->u.blk->size;
      baton->per_cu = cu->per_cu;
      call_site->target.dwarf_block = baton;
    }
  else if (attr_form_is_ref (attr))
    {
      struct dwarf2_cu *target_cu = cu;
      struct die_info *target_die = follow_die_ref (die, attr, &target_cu);
      kez_assert (target_cu->objfile == objfile);
      if (die_is_declaration (target_die, target_cu))
	{
	  const char *target_physname = attr_string (
	    dwarf2_attr (target_die, DW_AT_linkage_name, target_cu));
	  if (target_physname == nullptr)
	    target_physname = attr_string (
	      dwarf2_attr (target_die, DW_AT_MIPS_linkage_name, target_cu));
	  if (target_physname == nullptr)
	    target_physname
	      = dwarf2_full_name (nullptr, target_die, target_cu);
	  if (target_physname == nullptr)
	    raise_complaint (
	      &symfile_complaints,
	      "DW_AT_GNU_call_site_target target DIE has invalid "
	      "physname, for referencing DIE 0x%x [in module %s]",
	      (unsigned int) die->offset, objfile_name (objfile));
	  else
	    {
	      call_site->target_kind = CALL_SITE_TARGET_PHYSNAME;
	      call_site->target.physname = target_physname;
	    }
	}
      else
	{
	  CORE_ADDR lowpc, highpc;
	  if (dwarf2_get_pc_bounds (target_die, &lowpc, &highpc, target_cu,
				    false)
	      <= PC_BOUNDS_NOT_PRESENT)
	    raise_complaint (
	      &symfile_complaints,
	      "DW_AT_GNU_call_site_target target DIE has invalid "
	      "low pc, for referencing DIE 0x%x [in module %s]",
	      (unsigned int) die->offset, objfile_name (objfile));
	  else
	    {
	      call_site->target_kind = CALL_SITE_TARGET_PHYSADDR;
	      call_site->target.physaddr = lowpc + baseaddr;
	    }
	}
    }
  else
    raise_complaint (
      &symfile_complaints,
      "DW_TAG_GNU_call_site DW_AT_GNU_call_site_target is "
      "neither block nor reference, for DIE 0x%x [in module %s]",
      (unsigned int) die->offset, objfile_name (objfile));
  call_site->per_cu = cu->per_cu;

  for (struct die_info *child = die->child; child != nullptr;
       child = child->sibling)
    {
      if (child->tag != DW_TAG_GNU_call_site_parameter
	  && child->tag != DW_TAG_call_site_parameter)
	continue;
      kez_assert (call_site->parameter_count < nparams);
      struct call_site_parameter *parameter
	= &call_site->parameter[call_site->parameter_count];
      struct attribute *loc = dwarf2_attr_no_follow (child, DW_AT_location);
      struct attribute *origin
	= dwarf2_attr_no_follow (child, DW_AT_abstract_origin);
      if (loc == nullptr && origin != nullptr && attr_form_is_ref (origin))
	{
	  ULONGEST offset = origin->u.unsnd;
	  if (offset < cu->header.offset
	      || offset >= cu->header.offset + cu->header.initial_length_size
			     + cu->header.length)
	    {
	      raise_complaint (
		&symfile_complaints,
		"DW_AT_abstract_origin offset is not in CU for "
		"DW_TAG_GNU_call_site child DIE 0x%x [in module "
		"%s]",
		(unsigned int) child->offset, objfile_name (objfile));
	      continue;
	    }
	  parameter->kind = CALL_SITE_PARAMETER_PARAM_OFFSET;
	  parameter->u.param_offset = offset - cu->header.offset;
	}
      else if (loc == nullptr || origin != nullptr
	       || !attr_form_is_block (loc))
	{
	  raise_complaint (
	    &symfile_complaints,
	    "No DW_FORM_block* DW_AT_location for "
	    "DW_TAG_GNU_call_site child DIE 0x%x [in module %s]",
	    (unsigned int) child->offset, objfile_name (objfile));
	  continue;
	}
      else
	{
	  const kez_byte *data = loc->u.blk->data;
	  size_t len = loc->u.blk->size;
	  const kez_byte *end = data + len;
	  ULONGEST reg;
	  LONGEST off;
	  if (len == 1 && data[0] >= DW_OP_reg0 && data[0] <= DW_OP_reg31)
	    {
	      parameter->kind = CALL_SITE_PARAMETER_DWARF_REG;
	      parameter->u.dwarf_reg = data[0] - DW_OP_reg0;
	    }
	  else if (len >= 2 && len <= 11 && data[0] == DW_OP_regx
		   && leb128_decode_unsigned (data + 1, end, &reg) == end
		   && reg < 0x10000)
	    {
	      parameter->kind = CALL_SITE_PARAMETER_DWARF_REG;
	      parameter->u.dwarf_reg = (int) reg;
	    }
	  else if (len >= 2 && data[0] >= DW_OP_breg0
		   && data[0] <= DW_OP_breg31
		   && kezarch_dwarf2_reg_to_regnum (arch,
						    data[0] - DW_OP_breg0)
			== kezarch_sp_regnum (arch)
		   && len <= 11)
	    {
	      if (leb128_decode_signed (data + 1, end, &off) != end)
		goto unsupported;
	      parameter->kind = CALL_SITE_PARAMETER_FB_OFFSET;
	      parameter->u.fb_offset = (CORE_ADDR) off;
	    }
	  else
	    {
	    unsupported:
	      raise_complaint (
		&symfile_complaints,
		"Only single DW_OP_reg or DW_OP_fbreg is "
		"supported for DW_FORM_block* DW_AT_location is "
		"supported for DW_TAG_GNU_call_site child DIE "
		"0x%x [in module %s]",
		(unsigned int) child->offset, objfile_name (objfile));
	      continue;
	    }
	}
      struct attribute *value
	= dwarf2_attr_no_follow (child, DW_AT_GNU_call_site_value);
      if (value == nullptr || !attr_form_is_block (value))
	{
	  raise_complaint (
	    &symfile_complaints,
	    "No DW_FORM_block* DW_AT_GNU_call_site_value for "
	    "DW_TAG_GNU_call_site child DIE 0x%x [in module %s]",
	    (unsigned int) child->offset, objfile_name (objfile));
	  continue;
	}
      parameter->value = value->u.blk->data;
      parameter->value_size = value->u.blk->size;
      parameter->data_value = nullptr;
      parameter->data_value_size = 0;
      call_site->parameter_count++;
      struct attribute *data_value
	= dwarf2_attr_no_follow (child, DW_AT_GNU_call_site_data_value);
      if (data_value != nullptr)
	{
	  if (!attr_form_is_block (data_value))
	    raise_complaint (
	      &symfile_complaints,
	      "No DW_FORM_block* DW_AT_GNU_call_site_data_value "
	      "for DW_TAG_GNU_call_site child DIE 0x%x [in module "
	      "%s]",
	      (unsigned int) child->offset, objfile_name (objfile));
	  else
	    {
	      parameter->data_value = data_value->u.blk->data;
	      parameter->data_value_size = data_value->u.blk->size;
	    }
	}
    }
}

/* Record the using directive of a DW_TAG_imported_module or a
   DW_TAG_imported_declaration.  */
static void
read_import_statement (struct die_info *die, struct dwarf2_cu *cu)
{
  struct attribute *import_attr = dwarf2_attr_no_follow (die, DW_AT_import);
  if (import_attr == nullptr)
    {
      raise_complaint (&symfile_complaints, "Tag '%s' has no DW_AT_import",
		       dwarf_tag_name (die->tag));
      return;
    }
  if (!attr_form_is_ref (import_attr) && import_attr->form != DW_FORM_ref_sig8)
    return;
  struct dwarf2_cu *imported_cu = cu;
  struct die_info *imported_die
    = follow_die_ref (die, import_attr, &imported_cu);
  const char *imported_name = dwarf2_name (imported_die, imported_cu);
  if (imported_name == nullptr)
    return;
  /* A declaration named by an alias is a namespace alias: a symbol.  */
  const char *alias = attr_string (dwarf2_attr_no_follow (die, DW_AT_name));
  if (die->tag == DW_TAG_imported_declaration && alias != nullptr
      && imported_die->tag == DW_TAG_namespace)
    {
      struct type *type = read_type_die (imported_die, imported_cu);
      if (type != nullptr)
	new_symbol (die, type, cu);
      return;
    }
  std::string import_prefix = determine_prefix (die, cu);
  std::string imported_prefix = determine_prefix (imported_die, imported_cu);
  std::string source;
  const char *declaration = nullptr;
  if (imported_die->tag != DW_TAG_namespace
      && imported_die->tag != DW_TAG_module)
    {
      declaration = imported_name;
      source = imported_prefix;
    }
  else if (!imported_prefix.empty ())
    source = imported_prefix + "::" + imported_name;
  else
    source = imported_name;
  language_names_of (language_cplus)
    .record_using_directive (import_prefix.c_str (), source.c_str (), alias,
			     declaration, nullptr, 1,
			     &cu->objfile->objfile_obstack);
}

/* A Fortran COMMON block: its members become variables of the scope, and
   the block a symbol of the common-block domain listing them.  */
static void
read_common_block (struct die_info *die, struct dwarf2_cu *cu)
{
  std::vector<struct symbol *> members;
  for (struct die_info *child = die->child;
       child != nullptr && child->tag != 0; child = child->sibling)
    {
      if (child->tag == DW_TAG_variable || child->tag == DW_TAG_member)
	{
	  struct symbol *member = new_symbol (child, nullptr, cu);
	  if (member != nullptr)
	    members.push_back (member);
	}
      else
	process_die (child, cu);
    }
  struct symbol *sym = new_symbol (die, nullptr, cu);
  if (sym == nullptr)
    return;
  size_t size = sizeof (struct common_block)
		+ (members.size () > 0 ? members.size () - 1 : 0)
		    * sizeof (struct symbol *);
  struct common_block *block = (struct common_block *) obstack_alloc (
    &cu->objfile->objfile_obstack, size);
  block->n = members.size ();
  for (size_t i = 0; i < members.size (); i++)
    block->contents[i] = members[i];
  sym->value.common_block = block;
}

/* Turn DIE into what the pending symtab keeps: blocks, symbols, call
   sites, using directives and imported units; types that get no symbol
   (pointers, arrays, qualified types) wait to be read when referred to.
   DIE must not be in process already: it is marked so meanwhile, so that
   inheriting abstract DIEs skips it.  */
static void
process_die (struct die_info *die, struct dwarf2_cu *cu)
{
  kez_assert (!die->in_process);
  die->in_process = 1;
  struct die_guard
  {
    struct die_info *die;
    ~die_guard ()
    {
      die->in_process = 0;
    }
  } guard{ die };
  switch (die->tag)
    {
    case DW_TAG_padding:
      break;
    case DW_TAG_compile_unit:
    case DW_TAG_partial_unit:
    case DW_TAG_type_unit:
      process_children (die, cu);
      break;
    case DW_TAG_subprogram:
    case DW_TAG_inlined_subroutine:
      read_func_scope (die, cu);
      break;
    case DW_TAG_lexical_block:
    case DW_TAG_try_block:
    case DW_TAG_catch_block:
      read_lexical_block_scope (die, cu);
      break;
    case DW_TAG_GNU_call_site:
    case DW_TAG_call_site:
      read_call_site_scope (die, cu);
      break;
    case DW_TAG_class_type:
    case DW_TAG_interface_type:
    case DW_TAG_structure_type:
    case DW_TAG_union_type:
      process_structure_scope (die, cu);
      break;
    case DW_TAG_enumeration_type:
      process_enumeration_scope (die, cu);
      break;
    case DW_TAG_subroutine_type:
    case DW_TAG_set_type:
    case DW_TAG_pointer_type:
    case DW_TAG_ptr_to_member_type:
    case DW_TAG_reference_type:
    case DW_TAG_rvalue_reference_type:
    case DW_TAG_string_type:
    case DW_TAG_array_type:
    case DW_TAG_const_type:
    case DW_TAG_volatile_type:
    case DW_TAG_restrict_type:
    case DW_TAG_common_inclusion:
    case DW_TAG_unspecified_type:
      break;
    case DW_TAG_base_type:
    case DW_TAG_subrange_type:
    case DW_TAG_typedef:
      new_symbol (die, read_type_die (die, cu), cu);
      break;
    case DW_TAG_common_block:
      read_common_block (die, cu);
      break;
    case DW_TAG_namespace:
      cu->processing_has_namespace_info = 1;
      if (dwarf2_attr_no_follow (die, DW_AT_extension) == nullptr)
	{
	  struct type *type = read_type_die (die, cu);
	  new_symbol (die, type, cu);
	  /* The names of an anonymous namespace are visible in its
	     scope.  */
	  if (attr_string (dwarf2_attr_no_follow (die, DW_AT_name)) == nullptr
	      && type != nullptr && TYPE_NAME (type) != nullptr)
	    {
	      std::string prefix = determine_prefix (die, cu);
	      language_names_of (language_cplus)
		.record_using_directive (prefix.c_str (), TYPE_NAME (type),
					 nullptr, nullptr, nullptr, 1,
					 &cu->objfile->objfile_obstack);
	    }
	}
      process_children (die, cu);
      break;
    case DW_TAG_module:
      cu->processing_has_namespace_info = 1;
      new_symbol (die, read_type_die (die, cu), cu);
      process_children (die, cu);
      break;
    case DW_TAG_imported_declaration:
    case DW_TAG_imported_module:
      cu->processing_has_namespace_info = 1;
      if (die->has_children
	  && (die->tag == DW_TAG_imported_declaration
	      || cu->language != language_fortran))
	raise_complaint (&symfile_complaints,
			 "Tag '%s' has unexpected children",
			 dwarf_tag_name (die->tag));
      read_import_statement (die, cu);
      break;
    case DW_TAG_imported_unit:
      {
	if (cu->per_cu->is_debug_types)
	  raise_error ("Dwarf Error: DW_TAG_imported_unit is not supported in "
		       "type units [in module %s]",
		       objfile_module_name ());
	struct attribute *attr = dwarf2_attr_no_follow (die, DW_AT_import);
	if (attr != nullptr && attr_form_is_ref (attr))
	  {
	    int is_dwz
	      = attr->form == DW_FORM_GNU_ref_alt || cu->per_cu->is_dwz;
	    struct dwarf2_per_cu_data *imported
	      = dwarf2_find_containing_comp_unit (attr->u.unsnd, is_dwz);
	    cu->per_cu->imported_symtabs.push_back (imported);
	  }
      }
      break;
    case DW_TAG_template_type_param:
    case DW_TAG_template_value_param:
    case DW_TAG_GNU_template_parameter_pack:
    case DW_TAG_GNU_formal_parameter_pack:
    case DW_TAG_GNU_template_template_param:
    case DW_TAG_member:
    case DW_TAG_inheritance:
    case DW_TAG_friend:
      break;
    default:
      new_symbol (die, nullptr, cu);
      break;
    }
}

/* ------------------------------------------------------------------ */
/* Expanding units.  */

/* The line program's file names as the macro reader wants them.  */
static std::vector<std::string>
macro_file_names (struct line_header *lh)
{
  std::vector<std::string> names;
  for (const struct line_file_entry &fe : lh->file_names)
    {
      const char *dir = line_file_dir (lh, &fe);
      if (dir != nullptr && !dwarf_is_absolute (fe.name))
	names.push_back (std::string (dir) + "/" + fe.name);
      else
	names.push_back (fe.name);
    }
  return names;
}

/* The macros of a split unit.  Its split file's ".debug_macro.dwo"
   sections are read as one: the unit's own list comes first, and its
   imports, which the compiler cannot relocate there, read the other
   sections in turn.  A unit of a package has only its own slice of the
   package's section (or of its ".debug_macinfo.dwo"), and its imports
   are offsets in that slice.  */
static void
read_split_unit_macros (struct attribute *gnu_macros,
			struct attribute *macinfo, struct line_header *lh,
			const char *comp_dir, struct dwarf2_cu *cu)
{
  struct objfile *objfile = cu->objfile;
  struct dwo_file *dwo = cu->dwo_file;
  bool use_debug_macro = gnu_macros != nullptr;
  std::vector<kez_byte> contents;
  struct dwarf2_macro_input in;
  if (use_debug_macro)
    {
      in.section_name = ".debug_macro.dwo";
      for (struct dwarf2_section_info &section : dwo->macro)
	{
	  dwarf2_read_section (objfile, &section);
	  if (section.buffer == nullptr)
	    continue;
	  if (!contents.empty ())
	    in.import_targets.push_back (contents.size ());
	  contents.insert (contents.end (), section.buffer,
			   section.buffer + section.size);
	}
      in.section = contents.data ();
      in.section_size = contents.size ();
    }
  else
    {
      in.section_name = ".debug_macinfo.dwo";
      dwarf2_read_section (objfile, &dwo->macinfo);
      in.section = dwo->macinfo.buffer;
      in.section_size = dwo->macinfo.size;
    }
  dwarf2_read_section (objfile, &dwo->str);
  in.str = dwo->str.buffer;
  in.str_size = dwo->str.size;
  dwarf2_read_section (objfile, &dwo->str_offsets);
  in.str_offsets = dwo->str_offsets.buffer;
  in.str_offsets_size = dwo->str_offsets.size;
  in.big_endian = bfd_big_endian (cu_bfd (cu));
  in.unit_offset_size = cu->header.offset_size;
  in.module_name = objfile_module_name ();
  /* The macros' file numbers are those of the split file's own line
     program header.  */
  std::unique_ptr<struct line_header> dwo_lh;
  if (dwo->line.s.section != nullptr)
    dwo_lh.reset (dwarf_decode_line_header (0, cu, &dwo->line));
  in.file_names = macro_file_names (dwo_lh != nullptr ? dwo_lh.get () : lh);
  in.table = [objfile, comp_dir] () {
    return pending_macro_table (objfile, comp_dir);
  };
  struct attribute *attr = use_debug_macro ? gnu_macros : macinfo;
  decode_unit_macros (in, attr->u.unsnd, comp_dir, use_debug_macro);
}

/* Read the preprocessor macros of a unit into the macro table of the
   symtab being built: the .debug_macro form when the unit names one, else
   .debug_macinfo.  Both need the unit's line program for file names.  */
static void
read_unit_macros (struct die_info *unit_die, struct line_header *lh,
		  const char *comp_dir, struct dwarf2_cu *cu)
{
  struct attribute *gnu_macros
    = dwarf2_attr_no_follow (unit_die, DW_AT_GNU_macros);
  struct attribute *macinfo
    = dwarf2_attr_no_follow (unit_die, DW_AT_macro_info);
  if (gnu_macros == nullptr && macinfo == nullptr)
    return;
  struct objfile *objfile = cu->objfile;
  if (gnu_macros != nullptr && macinfo != nullptr)
    raise_complaint (
      &symfile_complaints,
      "CU refers to both DW_AT_GNU_macros and DW_AT_macro_info");
  if (cu->dwo_file != nullptr)
    {
      read_split_unit_macros (gnu_macros, macinfo, lh, comp_dir, cu);
      return;
    }

  bool use_debug_macro = gnu_macros != nullptr;

  struct dwarf2_macro_input in;
  struct altlink_file *alt = dwarf2_per_objfile->altlink;
  struct dwarf2_section_info *section;
  if (use_debug_macro)
    {
      section = (cu->per_cu->is_dwz && alt != nullptr)
		  ? &alt->macro
		  : &dwarf2_per_objfile->macro;
      in.section_name = ".debug_macro";
    }
  else
    {
      section = &dwarf2_per_objfile->macinfo;
      in.section_name = ".debug_macinfo";
    }
  dwarf2_read_section (objfile, section);
  in.section = section->buffer;
  in.section_size = section->size;
  in.section_in_altlink = use_debug_macro && cu->per_cu->is_dwz;
  dwarf2_read_section (objfile, &dwarf2_per_objfile->str);
  in.str = dwarf2_per_objfile->str.buffer;
  in.str_size = dwarf2_per_objfile->str.size;
  if (alt != nullptr)
    {
      dwarf2_read_section (objfile, &alt->macro);
      dwarf2_read_section (objfile, &alt->str);
      in.alt_macro = alt->macro.buffer;
      in.alt_macro_size = alt->macro.size;
      in.alt_str = alt->str.buffer;
      in.alt_str_size = alt->str.size;
    }
  in.big_endian = bfd_big_endian (cu_bfd (cu));
  in.unit_offset_size = cu->header.offset_size;
  in.module_name = objfile_module_name ();
  in.file_names = macro_file_names (lh);
  in.table = [objfile, comp_dir] () {
    return pending_macro_table (objfile, comp_dir);
  };
  struct attribute *attr = use_debug_macro ? gnu_macros : macinfo;
  decode_unit_macros (in, attr->u.unsnd, comp_dir, use_debug_macro);
}

/* DIE's DW_AT_comp_dir; for a compiler before 4.3, which left it out, the
   directory of an absolute DW_AT_name (copied to the object file's
   obstack).  Null otherwise.  */
const char *
unit_comp_dir (struct die_info *die, struct dwarf2_cu *cu)
{
  const char *comp_dir
    = attr_string (dwarf2_attr_no_follow (die, DW_AT_comp_dir));
  if (comp_dir == nullptr)
    {
      check_producer (cu);
      const char *name = attr_string (dwarf2_attr_no_follow (die, DW_AT_name));
      if (cu->producer_gcc_before_4_3 && name != nullptr
	  && dwarf_is_absolute (name))
	{
	  std::string dir = name;
	  dir = dir.substr (0, dir.find_last_of ("/\\"));
	  comp_dir = obstack_copy_string (&cu->objfile->objfile_obstack,
					  dir.c_str ());
	}
    }
  return comp_dir;
}

/* Build the symtab of PER_CU from its loaded DIEs (PER_CU->cu) through the
   pending state: line table, symbols, blocks and macros, the unit's own
   ranges in the static block.  Sets its language, call sites and, for a
   compiler of 4.5 or later, whether epilogues and locations can be
   trusted.  Null when the unit has no DIEs.  Of a unit read by pieces,
   the symtab of its piece PIECE: the symbols of that piece's DIEs and the
   rows of its code.  */
struct symtab *
process_full_comp_unit (struct dwarf2_per_cu_data *per_cu, int piece)
{
  struct objfile *objfile = per_cu->objfile;
  struct dwarf2_cu *cu = per_cu->cu;
  struct die_info *unit_die = cu->dies;
  CORE_ADDR baseaddr = text_offset (objfile);
  if (unit_die == nullptr)
    return nullptr;

  /* The code of the piece, its ranges merged in address order.  */
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> piece_code;
  CORE_ADDR lowpc, highpc;
  if (piece >= 0)
    {
      read_unit_piece (cu, piece);
      for (const auto &range : per_cu->pieces[piece].ranges)
	piece_code.emplace_back (range.first + baseaddr,
				 range.second + baseaddr);
      std::sort (piece_code.begin (), piece_code.end ());
      std::vector<std::pair<CORE_ADDR, CORE_ADDR>> merged;
      for (const auto &range : piece_code)
	if (!merged.empty () && range.first <= merged.back ().second + 1)
	  merged.back ().second
	    = std::max (merged.back ().second, range.second);
	else
	  merged.push_back (range);
      piece_code.swap (merged);
      if (piece_code.empty ())
	lowpc = highpc = per_cu->pieces[piece].psymtab->textlow;
      else
	{
	  lowpc = piece_code.front ().first;
	  highpc = piece_code.back ().second + 1;
	}
    }
  else
    {
      get_scope_pc_bounds (unit_die, &lowpc, &highpc, cu);
      if (lowpc == (CORE_ADDR) -1)
	lowpc = highpc;
      lowpc += baseaddr;
      highpc += baseaddr;
    }

  buildsym_init ();
  const char *name
    = attr_string (dwarf2_attr_no_follow (unit_die, DW_AT_name));
  if (name == nullptr)
    name = "<unknown>";
  const char *comp_dir = unit_comp_dir (unit_die, cu);
  symtab_build_start (name, comp_dir, lowpc);
  subfile_set_debug_format (dwarf_format_name (cu->header.version));
  subfile_set_producer (cu->producer);
  cu->processing_has_namespace_info = 0;
  cu->list_in_scope = &file_symbols;

  struct attribute *stmt = dwarf2_attr_no_follow (unit_die, DW_AT_stmt_list);
  std::unique_ptr<struct line_header> lh;
  struct line_header_reset
  {
    struct dwarf2_cu *cu;
    ~line_header_reset ()
    {
      cu->line_header = nullptr;
      cu->line_ranges = nullptr;
      if (!cu->pieces_read.empty ())
	cu->dies->child = nullptr;
    }
  } reset{ cu };
  if (stmt != nullptr && !per_cu->is_debug_types)
    {
      lh.reset (dwarf_decode_line_header (stmt->u.unsnd, cu));
      if (lh != nullptr)
	{
	  cu->line_header = lh.get ();
	  if (piece >= 0)
	    cu->line_ranges = &piece_code;
	  dwarf_decode_lines (lh.get (), comp_dir, cu, nullptr);
	  cu->line_ranges = nullptr;
	}
    }

  /* The DIEs of a piece stand as the unit's children while they are
     processed.  */
  if (piece >= 0)
    unit_die->child = cu->piece_dies[piece];
  process_children (unit_die, cu);
  if (piece >= 0)
    unit_die->child = nullptr;
  finish_delayed_physnames ();

  if (lh != nullptr)
    read_unit_macros (unit_die, lh.get (), comp_dir, cu);

  /* The unit's own ranges may cover code that no function DIE describes
     (thunks, for one): they belong to the file's static block, so that
     the address map finds this symtab for them too.  */
  struct block *static_block = end_symtab_static_block (highpc, objfile, 0, 1);
  if (piece < 0)
    dwarf2_record_block_ranges (unit_die, static_block, baseaddr, cu);
  else if (piece_code.size () > 1)
    /* Code of other pieces may lie between a piece's functions.  */
    for (const auto &range : piece_code)
      block_range_record (static_block, range.first, range.second);
  struct symtab *symtab
    = end_symtab_finish (static_block, objfile, objfile->sect_index_text, 0);
  if (symtab != nullptr)
    {
      symtab->call_site_htab = cu->call_site_htab;
      check_producer (cu);
      /* A C unit keeps the language its file name gave the symtab.  */
      if (cu->language != language_c || symtab->language == language_unknown)
	symtab->language = cu->language;
      if (cu->producer_gcc_minor >= 5)
	{
	  symtab->epilogue_unwind_valid = 1;
	  if (cu->has_loclist)
	    symtab->locations_valid = 1;
	}
      if (lh != nullptr)
	for (struct line_file_entry &fe : lh->file_names)
	  if (fe.symtab != nullptr)
	    {
	      fe.symtab->language = cu->language;
	      fe.symtab->unit_piece = piece >= 0;
	    }
      symtab->unit_piece = piece >= 0;
    }
  return symtab;
}

/* The symtab of a type unit: its types, named after its line program
   (the group of type units sharing one).  */
struct symtab *
process_full_type_unit (struct dwarf2_per_cu_data *per_cu)
{
  struct objfile *objfile = per_cu->objfile;
  struct dwarf2_cu *cu = load_full_comp_unit (per_cu, language_minimal);
  struct die_info *unit_die = cu->dies;
  if (unit_die == nullptr)
    return nullptr;
  struct attribute *stmt = dwarf2_attr_no_follow (unit_die, DW_AT_stmt_list);
  char name[64];
  if (stmt != nullptr)
    snprintf (name, sizeof name, "<type_units_at_0x%x>",
	      (unsigned int) stmt->u.unsnd);
  else
    snprintf (name, sizeof name, "<type_units_%d>",
	      dwarf2_per_objfile->tu_stats.nr_stmt_less_type_units++);
  buildsym_init ();
  symtab_build_start (name, nullptr, 0);
  subfile_set_debug_format (dwarf_format_name (cu->header.version));
  subfile_set_producer (cu->producer);
  cu->processing_has_namespace_info = 0;
  cu->list_in_scope = &file_symbols;
  process_children (unit_die, cu);
  finish_delayed_physnames ();
  struct symtab *symtab = end_symtab (0, objfile, objfile->sect_index_text);
  if (symtab != nullptr)
    symtab->language = cu->language;
  dwarf2_per_objfile->tu_stats.nr_symtabs++;
  return symtab;
}

static void psymtab_to_symtab_1 (struct partial_symtab *pst,
				 struct objfile *objfile, int depth);

/* Expand DEP, a unit that a reference of the unit just expanded pulled
   in, unless it was expanded before.  */
static void
expand_pulled_in_unit (struct dwarf2_per_cu_data *dep, struct objfile *objfile,
		       int depth)
{
  if (dep->psymtab != nullptr)
    {
      if (!dep->psymtab->readin)
	psymtab_to_symtab_1 (dep->psymtab, objfile, depth);
      return;
    }
  /* A type unit of a package has no partial symtab: it is expanded the
     first time a reference pulls it in, so that the names its types get
     from their symbols are the same as from a .dwo file.  */
  if (!dep->is_debug_types || dep->quick != nullptr || depth > 64
      || !reader_private ()->expanded_package_units.insert (dep).second)
    return;
  if (dwarf2_read_debug >= 2)
    stream_printf (stdlog_stream, "Expanding symtab of TU %s at offset 0x%x\n",
		   hex_text (((struct signatured_type *) dep)->signature),
		   (unsigned int) dep->offset);
  process_full_type_unit (dep);
  std::vector<struct dwarf2_per_cu_data *> referred;
  if (dep->cu != nullptr)
    referred = dep->cu->dependencies;
  for (struct dwarf2_per_cu_data *next : referred)
    expand_pulled_in_unit (next, objfile, depth + 1);
}

/* Expand the pieces tied to PST, a piece of a unit read by pieces, that
   hold what a look-up of the function NAME ("" for any function) finds
   beside PST: the unit's other instances of the functions of that name
   that PST holds.  PST's dependencies stay pending while some of its
   ties are not read.  */
static void
piece_ties_expand (struct partial_symtab *pst, struct objfile *objfile,
		   const char *name)
{
  struct dwarf2_per_cu_data *per_cu
    = (struct dwarf2_per_cu_data *) pst->read_symtab_private;
  uint64_t hash = piece_tie_hash (name);
  bool pending = false;
  for (struct unit_piece &piece : per_cu->pieces)
    {
      if (piece.psymtab != pst)
	continue;
      for (struct piece_tie &tie : piece.ties)
	{
	  if (tie.read)
	    continue;
	  if (name[0] != '\0' && tie.name_hash != 0 && tie.name_hash != hash)
	    {
	      pending = true;
	      continue;
	    }
	  tie.read = true;
	  for (unsigned int k : tie.pieces)
	    {
	      struct partial_symtab *tied = per_cu->pieces[k].psymtab;
	      if (!tied->readin)
		{
		  psymtab_announce_dependency (tied);
		  psymtab_to_symtab_1 (tied, objfile, 1);
		}
	    }
	}
    }
  pst->dependencies_pending = pending;
}

/* The partial symtabs that the expansion under way marked as read, so
   that a failure can take the mark back from those left without a
   symtab.  */
static std::vector<struct partial_symtab *> *expansion_marks;

/* Read the full symbols of PER_CU with READ; a failure marks the unit so
   that it is not tried again, and goes on up.  */
template <typename F>
static void
expand_unit_or_mark_failed (struct dwarf2_per_cu_data *per_cu, F read)
{
  std::string error;
  if (!dwarf2_try (read, &error))
    {
      per_cu->expand_failed = 1;
      raise_error ("%s", error.c_str ());
    }
}

/* Expand PST: its dependencies no other symtab includes, its own unit,
   then the units it imports (which become its includes) and those its
   references pulled in, up to DEPTH 64.  PST is marked read first, on
   expansion_marks too; a unit that fails is marked not to be tried again
   and the error goes on up.  The pieces tied to a piece are not read
   here (see piece_ties_expand).  */
static void
psymtab_to_symtab_1 (struct partial_symtab *pst, struct objfile *objfile,
		     int depth)
{
  if (pst->readin || depth > 64)
    return;
  struct dwarf2_per_cu_data *own
    = (struct dwarf2_per_cu_data *) pst->read_symtab_private;
  if (own != nullptr && own->expand_failed)
    return;
  pst->readin = 1;
  if (expansion_marks != nullptr)
    expansion_marks->push_back (pst);
  for (int i = 0; i < pst->number_of_dependencies; i++)
    if (!pst->dependencies[i]->readin && pst->dependencies[i]->user == nullptr)
      {
	psymtab_announce_dependency (pst->dependencies[i]);
	psymtab_to_symtab_1 (pst->dependencies[i], objfile, depth + 1);
      }
  struct dwarf2_per_cu_data *per_cu
    = (struct dwarf2_per_cu_data *) pst->read_symtab_private;
  if (per_cu == nullptr)
    return;
  if (per_cu->is_debug_types)
    {
      if (dwarf2_read_debug >= 2)
	stream_printf (
	  stdlog_stream,
	  "Expanding symtab of TU %s at offset "
	  "0x%x\n",
	  hex_text (((struct signatured_type *) per_cu)->signature),
	  (unsigned int) per_cu->offset);
      expand_unit_or_mark_failed (
	per_cu, [&] () { pst->symtab = process_full_type_unit (per_cu); });
      /* The type units its types refer to expand after it.  */
      std::vector<struct dwarf2_per_cu_data *> referred;
      if (per_cu->cu != nullptr)
	referred = per_cu->cu->dependencies;
      for (struct dwarf2_per_cu_data *dep : referred)
	expand_pulled_in_unit (dep, objfile, depth + 1);
      age_cached_comp_units (nullptr);
      return;
    }
  expand_unit_or_mark_failed (per_cu, [&] () {
    load_full_comp_unit (per_cu, language_minimal);
    if (dwarf2_read_debug >= 1)
      stream_printf (stdlog_stream, "Expanding symtab of CU at offset 0x%x\n",
		     (unsigned int) per_cu->offset);
    int piece = -1;
    for (size_t k = 0; k < per_cu->pieces.size (); k++)
      if (per_cu->pieces[k].psymtab == pst)
	piece = (int) k;
    pst->symtab = process_full_comp_unit (per_cu, piece);
    pst->dependencies_pending
      = piece >= 0 && !per_cu->pieces[piece].ties.empty ();
  });
  if (dwarf2_read_debug >= 1)
    stream_printf (stdlog_stream, "Done expanding CU at offset 0x%x\n",
		   (unsigned int) per_cu->offset);
  /* Units that references pulled in expand after this one.  */
  std::vector<struct dwarf2_per_cu_data *> pulled_in;
  if (per_cu->cu != nullptr)
    pulled_in = per_cu->cu->dependencies;

  std::vector<struct symtab *> included;
  for (struct dwarf2_per_cu_data *imported : per_cu->imported_symtabs)
    {
      if (imported->psymtab != nullptr && !imported->psymtab->readin)
	psymtab_to_symtab_1 (imported->psymtab, objfile, depth + 1);
      if (imported->psymtab != nullptr && imported->psymtab->symtab != nullptr
	  && imported->psymtab->symtab != pst->symtab)
	included.push_back (imported->psymtab->symtab);
    }
  /* The symbols of imported units are seen through the importer.  */
  if (pst->symtab != nullptr && !included.empty ()
      && pst->symtab->includes == nullptr)
    {
      struct symtab **includes = XOBNEWVEC (
	&objfile->objfile_obstack, struct symtab *, included.size () + 1);
      for (size_t i = 0; i < included.size (); i++)
	{
	  includes[i] = included[i];
	  if (included[i]->user == nullptr)
	    included[i]->user = pst->symtab;
	}
      includes[included.size ()] = nullptr;
      pst->symtab->includes = includes;
    }
  for (struct dwarf2_per_cu_data *dep : pulled_in)
    expand_pulled_in_unit (dep, objfile, depth + 1);
  age_cached_comp_units (nullptr);
}

/* The read_symtab of a partial symtab: expand PST and what it depends on,
   with OBJFILE's reader state current.  On an error the partial symtabs
   left without symtab are marked unread again, the cached units and the
   pending state freed, and the error raised again.  */
static void
dwarf2_read_symtab (struct partial_symtab *pst, struct objfile *objfile)
{
  if (pst->readin && !pst->dependencies_pending)
    {
      emit_warning ("bug: psymtab for %s is already read in.", pst->filename);
      return;
    }
  dw2_setup (objfile);
  if (verbose_messages)
    {
      stdout_printf ("Reading in symbols for %s...", pst->filename);
      stream_flush (stdout_stream);
    }
  dwarf2_per_objfile->reading_partial_symbols = 0;
  std::string error;
  std::vector<struct partial_symtab *> marks;
  std::vector<struct partial_symtab *> *outer_marks = expansion_marks;
  expansion_marks = &marks;
  bool ok = dwarf2_try (
    [&] () {
      psymtab_to_symtab_1 (pst, objfile, 0);
      if (psymtab_function_lookup != nullptr && pst->dependencies_pending)
	piece_ties_expand (pst, objfile, psymtab_function_lookup);
    },
    &error);
  expansion_marks = outer_marks;
  if (ok && verbose_messages)
    stdout_printf ("done.\n");
  if (!ok)
    {
      /* The units that failed or were not reached were not read.  */
      for (struct partial_symtab *marked : marks)
	if (marked->symtab == nullptr)
	  marked->readin = 0;
      free_all_cached_comp_units ();
      buildsym_free_pending ();
      raise_error ("%s", error.c_str ());
    }
}

/* ------------------------------------------------------------------ */
/* Facts of units for the location and frame code.  */

struct objfile *
dwarf2_per_cu_objfile (struct dwarf2_per_cu_data *per_cu)
{
  return per_cu->objfile;
}

static void
per_cu_header_ensure (struct dwarf2_per_cu_data *per_cu)
{
  if (per_cu->header_known)
    return;
  dw2_setup (per_cu->objfile);
  struct comp_unit_head header;
  read_comp_unit_head (&header, per_cu->section, per_cu->offset,
		       per_cu->is_dwz ? &dwarf2_per_objfile->altlink->abbrev
				      : &dwarf2_per_objfile->abbrev,
		       per_cu->is_debug_types);
  record_unit_header_facts (per_cu, &header);
}

struct type *
dwarf2_get_die_type (ULONGEST die_offset, struct dwarf2_per_cu_data *per_cu)
{
  dw2_setup (per_cu->objfile);
  struct dwarf2_cu *cu = load_full_comp_unit (per_cu, language_minimal);
  struct die_info *found = unit_die_at (cu, cu->header.offset + die_offset);
  if (found == nullptr)
    return nullptr;
  struct type *type = read_type_die (found, cu);
  finish_delayed_physnames ();
  return type;
}

/* The DIE at section OFFSET, looked for in PER_CU's unit first; *CU
   becomes the unit that holds it.  */
static struct die_info *
die_at_section_offset (ULONGEST offset, struct dwarf2_per_cu_data *per_cu,
		       struct dwarf2_cu **cu)
{
  dw2_setup (per_cu->objfile);
  struct dwarf2_cu *target = load_full_comp_unit (per_cu, language_minimal);
  struct die_info *found = unit_die_at (target, offset);
  if (found == nullptr && target->dwo_file == nullptr
      && !per_cu->is_debug_types)
    {
      struct dwarf2_per_cu_data *other
	= dwarf2_find_containing_comp_unit (offset, per_cu->is_dwz);
      if (other != nullptr && other != per_cu)
	{
	  target = load_full_comp_unit (other, target->language);
	  found = unit_die_at (target, offset);
	}
    }
  if (found == nullptr)
    raise_error ("Dwarf Error: Cannot find DIE at 0x%lx referenced in "
		 "module %s",
		 (unsigned long) offset, objfile_name (per_cu->objfile));
  *cu = target;
  return found;
}

/* The location expression of the DIE at section OFFSET of PER_CU's
   section, loading its unit if need be: its block, or the entry of its
   location list for the pc GET_PC (BATON) gives; empty when it has none.
   Points into the DWARF data.  Errors when the DIE is not found or its
   location is of another form.  */
struct dwarf2_die_location
dwarf2_fetch_die_location_at_offset (ULONGEST offset,
				     struct dwarf2_per_cu_data *per_cu,
				     CORE_ADDR (*get_pc) (void *baton),
				     void *baton)
{
  struct dwarf2_cu *cu;
  struct die_info *die = die_at_section_offset (offset, per_cu, &cu);
  struct dwarf2_die_location result = { nullptr, 0, cu->per_cu };
  struct attribute *attr = dwarf2_attr (die, DW_AT_location, cu);
  if (attr == nullptr)
    ;
  else if (attr_form_is_section_offset (attr))
    {
      struct dwarf2_section_info *section = cu->dwo_file != nullptr
					      ? &cu->dwo_file->loc
					      : &dwarf2_per_objfile->loc;
      dwarf2_read_section (cu->objfile, section);
      if (section->buffer != nullptr && attr->u.unsnd < section->size)
	{
	  struct loclist_baton list;
	  list.per_cu = cu->per_cu;
	  list.size = section->size - attr->u.unsnd;
	  list.data = section->buffer + attr->u.unsnd;
	  list.base_address = cu->base_address;
	  list.from_dwo = cu->dwo_file != nullptr;
	  size_t size = 0;
	  result.data
	    = dwarf2_find_location_expression (&list, &size, get_pc (baton));
	  result.size = result.data != nullptr ? size : 0;
	}
    }
  else if (attr_form_is_block (attr))
    {
      result.data = attr->u.blk->data;
      result.size = attr->u.blk->size;
    }
  else
    raise_error ("Dwarf Error: DIE at 0x%lx referenced in module %s is "
		 "neither DW_FORM_block* nor DW_FORM_exprloc",
		 (unsigned long) offset, objfile_name (per_cu->objfile));
  age_cached_comp_units (nullptr);
  return result;
}

struct dwarf2_die_location
dwarf2_fetch_die_location_in_unit (ULONGEST die_offset,
				   struct dwarf2_per_cu_data *per_cu,
				   CORE_ADDR (*get_pc) (void *baton),
				   void *baton)
{
  return dwarf2_fetch_die_location_at_offset (per_cu->offset + die_offset,
					      per_cu, get_pc, baton);
}

/* The bytes of DW_AT_const_value of the DIE at section OFFSET, *LEN their
   count; null when it has none or, with a complaint, of an unknown form.
   Addresses and integers are laid out on OBSTACK in the object file's
   byte order, integers as wide as the DIE's type; strings and blocks point
   into the DWARF data.  */
const kez_byte *
dwarf2_fetch_die_constant_bytes (ULONGEST offset,
				 struct dwarf2_per_cu_data *per_cu,
				 struct obstack *obstack, LONGEST *len)
{
  struct dwarf2_cu *cu;
  struct die_info *die = die_at_section_offset (offset, per_cu, &cu);
  struct attribute *attr = dwarf2_attr (die, DW_AT_const_value, cu);
  if (attr == nullptr)
    return nullptr;
  enum bfd_endian byte_order
    = bfd_big_endian (cu->objfile->obfd) ? BFD_ENDIAN_BIG : BFD_ENDIAN_LITTLE;
  const kez_byte *result = nullptr;
  /* An integer of the DIE type's length in the target's byte order.  */
  auto integer = [&] (ULONGEST value) {
    struct type *type = die_type (die, cu);
    size_t n = type != nullptr ? TYPE_LENGTH (type) : 0;
    kez_byte *bytes = (kez_byte *) obstack_alloc (obstack, n > 0 ? n : 1);
    for (size_t i = 0; i < n; i++)
      {
	size_t at = byte_order == BFD_ENDIAN_BIG ? n - 1 - i : i;
	bytes[at] = i < sizeof value	  ? (kez_byte) (value >> (8 * i))
		    : (LONGEST) value < 0 ? 0xff
					  : 0;
      }
    *len = n;
    result = bytes;
  };
  switch (attr->form)
    {
    case DW_FORM_addr:
    case DW_FORM_GNU_addr_index:
      {
	int n = cu->header.addr_size;
	kez_byte *bytes = (kez_byte *) obstack_alloc (obstack, n);
	for (int i = 0; i < n; i++)
	  bytes[byte_order == BFD_ENDIAN_BIG ? n - 1 - i : i]
	    = i < (int) sizeof (CORE_ADDR)
		? (kez_byte) (attr->u.addr >> (8 * i))
		: 0;
	*len = n;
	result = bytes;
      }
      break;
    case DW_FORM_string:
    case DW_FORM_strp:
    case DW_FORM_GNU_str_index:
    case DW_FORM_GNU_strp_alt:
      result = (const kez_byte *) attr_string (attr);
      *len = result != nullptr ? strlen ((const char *) result) : 0;
      break;
    case DW_FORM_block1:
    case DW_FORM_block2:
    case DW_FORM_block4:
    case DW_FORM_block:
    case DW_FORM_exprloc:
      result = attr->u.blk->data;
      *len = attr->u.blk->size;
      break;
    case DW_FORM_data1:
      integer (attr->u.unsnd & 0xff);
      break;
    case DW_FORM_data2:
      integer (attr->u.unsnd & 0xffff);
      break;
    case DW_FORM_data4:
      integer (attr->u.unsnd & 0xffffffff);
      break;
    case DW_FORM_data8:
    case DW_FORM_udata:
    case DW_FORM_sdata:
      integer (attr->u.unsnd);
      break;
    default:
      raise_complaint (&symfile_complaints,
		       "unsupported const value attribute form: '%s'",
		       dwarf_form_name (attr->form));
      break;
    }
  return result;
}

int
dwarf2_per_cu_addr_size (struct dwarf2_per_cu_data *per_cu)
{
  per_cu_header_ensure (per_cu);
  return per_cu->addr_size;
}

int
dwarf2_per_cu_offset_size (struct dwarf2_per_cu_data *per_cu)
{
  per_cu_header_ensure (per_cu);
  return per_cu->offset_size;
}

int
dwarf2_per_cu_ref_addr_size (struct dwarf2_per_cu_data *per_cu)
{
  per_cu_header_ensure (per_cu);
  return per_cu->version == 2 ? per_cu->addr_size : per_cu->offset_size;
}

CORE_ADDR
dwarf2_per_cu_text_offset (struct dwarf2_per_cu_data *per_cu)
{
  return text_offset (per_cu->objfile);
}

/* The address at ADDR_INDEX of PER_CU's .debug_addr table, loading the
   unit for its address base when it is not loaded; makes PER_CU's object
   file current.  Errors for an expression outside any unit.  */
CORE_ADDR
dwarf2_read_addr_index (struct dwarf2_per_cu_data *per_cu,
			unsigned int addr_index)
{
  /* Expressions without a unit (such as the unit tests' or a
     translation's) have no address table.  */
  if (per_cu == nullptr)
    raise_error ("%s is invalid in this context", "DW_OP_GNU_addr_index");
  dw2_setup (per_cu->objfile);
  ULONGEST addr_base = 0;
  if (per_cu->cu != nullptr)
    addr_base = per_cu->cu->addr_base;
  else
    {
      struct dwarf2_cu *cu = load_full_comp_unit (per_cu, language_minimal);
      addr_base = cu->addr_base;
    }
  return read_addr_index_1 (nullptr, addr_base,
			    dwarf2_per_cu_addr_size (per_cu), addr_index);
}

/* ------------------------------------------------------------------ */
/* Releasing.  */

/* The registry's destructor of reader state DATA: frees the cached units
   of its compilation, type and package type units, drops the package and
   split files it opened, and forgets the state when current.  */
static void
free_per_objfile_state (struct objfile *, void *data)
{
  struct dwarf2_per_objfile *state = (struct dwarf2_per_objfile *) data;
  if (dwarf2_per_objfile == state)
    dwarf2_per_objfile = nullptr;
  for (struct dwarf2_per_cu_data *per_cu : state->all_comp_units)
    free_cached_unit (per_cu);
  for (struct signatured_type *sig : state->all_type_units)
    free_cached_unit (&sig->per_cu);
  dwp_file_free (state->dwp_file);
  auto found = reader_privates.find (state);
  if (found != reader_privates.end ())
    {
      for (struct signatured_type *sig : found->second->package_type_units)
	free_cached_unit (&sig->per_cu);
      for (auto &dwo : found->second->dwo_storage)
	if (dwo->owns_bfd)
	  kez_bfd_unref (dwo->dbfd);
      reader_privates.erase (found);
    }
  delete state;
}

void
release_per_objfile_caches (struct objfile *objfile)
{
  struct dwarf2_per_objfile *state = dwarf2_per_objfile_get (objfile);
  if (state == nullptr)
    return;
  for (struct dwarf2_per_cu_data *per_cu : state->all_comp_units)
    free_cached_unit (per_cu);
  for (struct signatured_type *sig : state->all_type_units)
    free_cached_unit (&sig->per_cu);
}

void
dwarf2_caches_release (struct objfile *objfile)
{
  release_per_objfile_caches (objfile);
}

/* ------------------------------------------------------------------ */
/* Settings.  */

static struct cmd_list_element *set_dwarf2_cmdlist;
static struct cmd_list_element *show_dwarf2_cmdlist;
/* "maintenance set dwarf2 always-disassemble".  */
int dwarf2_always_disassemble;
int use_deprecated_index_sections;

static void
set_dwarf2_cmd (char *, int)
{
  print_cmd_help_list (set_dwarf2_cmdlist, "maintenance set dwarf2 ",
		       COMMAND_NONE, stdout_stream);
}

static void
show_dwarf2_cmd (char *, int from_tty)
{
  print_show_list (show_dwarf2_cmdlist, from_tty, "");
}

static void
show_dwarf2_max_cache_age (struct ui_file *file, int,
			   struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "The upper bound on the age of cached dwarf2 compilation "
		 "units is %s.\n",
		 value);
}

static void
show_dwarf2_worker_threads (struct ui_file *file, int,
			    struct cmd_list_element *, const char *value)
{
  if (dwarf2_worker_threads <= 0)
    stream_printf (file,
		   "The number of threads that build the partial symbol "
		   "tables of a file is one per core, eight at most (%d).\n",
		   psymtab_worker_threads ((size_t) -1));
  else
    stream_printf (file,
		   "The number of threads that build the partial symbol "
		   "tables of a file is %s.\n",
		   value);
}

static void
show_dwarf2_always_disassemble (struct ui_file *file, int,
				struct cmd_list_element *, const char *value)
{
  stream_printf (
    file, "Whether to always disassemble DWARF expressions is %s.\n", value);
}

static void
show_check_physname (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf (file, "Whether to check \"physname\" is %s.\n", value);
}

/* Install the reader's settings and "save kez-index" (when the "save"
   prefix exists), make the registry slot, and register the address-class
   implementations of DWARF locations and frame bases.  */
void
_initialize_dwarf2_read (void)
{
  install_prefix_cmd ("dwarf2", COMMAND_MAINTENANCE, set_dwarf2_cmd,
		      "Set DWARF 2 specific variables.\n"
		      "Configure DWARF 2 variables such as the cache size",
		      &set_dwarf2_cmdlist, "maintenance set dwarf2 ", 0,
		      &maintenance_set_commands);
  install_prefix_cmd ("dwarf2", COMMAND_MAINTENANCE, show_dwarf2_cmd,
		      "Show DWARF 2 specific variables\n"
		      "Show DWARF 2 variables such as the cache size",
		      &show_dwarf2_cmdlist, "maintenance show dwarf2 ", 0,
		      &maintenance_show_commands);
  install_setshow_zinteger_cmd (
    "max-cache-age", COMMAND_OBSCURE, &dwarf2_max_cache_age,
    "Set the upper bound on the age of cached dwarf2 compilation units.",
    "Show the upper bound on the age of cached dwarf2 compilation units.",
    "A higher limit means that cached compilation units will be stored\n"
    "in memory longer, and more total memory will be used.  Zero "
    "disables\ncaching, which can slow down startup.",
    nullptr, show_dwarf2_max_cache_age, &set_dwarf2_cmdlist,
    &show_dwarf2_cmdlist);
  install_setshow_zinteger_cmd (
    "worker-threads", COMMAND_OBSCURE, &dwarf2_worker_threads,
    "Set the number of threads that build the partial symbol tables.",
    "Show the number of threads that build the partial symbol tables.",
    "The units of a file are read on this many threads, the main thread\n"
    "included, when its partial symbol tables are built; the tables and\n"
    "every listing are the same whatever the number.  Zero (the default)\n"
    "means one thread per core, eight at most; 1 reads every unit on the\n"
    "main thread.",
    nullptr, show_dwarf2_worker_threads, &set_dwarf2_cmdlist,
    &show_dwarf2_cmdlist);
  install_setshow_boolean_cmd (
    "always-disassemble", COMMAND_OBSCURE, &dwarf2_always_disassemble,
    "Set whether `info address' always disassembles DWARF expressions.",
    "Show whether `info address' always disassembles DWARF expressions.",
    "When enabled, DWARF expressions are always printed in an "
    "assembly-like\nsyntax.  When disabled, expressions will be printed "
    "in a more\nconversational style, when possible.",
    nullptr, show_dwarf2_always_disassemble, &set_dwarf2_cmdlist,
    &show_dwarf2_cmdlist);
  install_setshow_zuinteger_cmd (
    "dwarf2-read", COMMAND_NONE, &dwarf2_read_debug,
    "Set debugging of the dwarf2 reader.",
    "Show debugging of the dwarf2 reader.",
    "When enabled (non-zero), debugging messages are printed during "
    "dwarf2\nreading and symtab expansion.  A value of 1 (one) provides "
    "basic\ninformation.  A value greater than 1 provides more verbose "
    "information.",
    nullptr, nullptr, &set_debug_commands, &show_debug_commands);
  install_setshow_zuinteger_cmd (
    "dwarf2-die", COMMAND_NONE, &dwarf2_die_debug,
    "Set debugging of the dwarf2 DIE reader.",
    "Show debugging of the dwarf2 DIE reader.",
    "When enabled (non-zero), DIEs are dumped after they are read in.\n"
    "The value is the maximum depth to print.",
    nullptr, nullptr, &set_debug_commands, &show_debug_commands);
  install_setshow_boolean_cmd (
    "check-physname", COMMAND_NONE, &check_physname,
    "Set cross-checking of \"physname\" code against demangler.",
    "Show cross-checking of \"physname\" code against demangler.",
    "When enabled, KEZ's internal \"physname\" code is checked against\n"
    "the demangler.",
    nullptr, show_check_physname, &set_debug_commands, &show_debug_commands);
  install_setshow_boolean_cmd (
    "use-deprecated-index-sections", COMMAND_NONE,
    &use_deprecated_index_sections,
    "Set whether to use deprecated kez_index sections.",
    "Show whether to use deprecated kez_index sections.",
    "When enabled, deprecated .kez_index sections are used anyway.\n"
    "Normally they are ignored either because of a missing feature or\n"
    "performance issue.\n"
    "Warning: This option must be enabled before kez reads the file.",
    nullptr, nullptr, &set_commands, &show_commands);

  /* "save kez-index" joins the "save" commands.  */
  const char *save_word = "save";
  struct cmd_list_element *save
    = find_cmd_in_list (&save_word, top_commands, nullptr, 1);
  if (save != nullptr && save != CMD_LIST_AMBIGUOUS
      && save->prefixlist != nullptr)
    {
      struct cmd_list_element *c
	= install_cmd ("kez-index", COMMAND_FILES, save_kez_index_command,
		       "Save a kez-index file.\n"
		       "Usage: save kez-index DIRECTORY",
		       save->prefixlist);
      cmd_set_completer (c, file_name_completer);
    }

  dwarf2_objfile_data_key ();

  dwarf2_locexpr_index
    = register_symbol_computed_impl (LOC_COMPUTED, &locexpr_symbol_ops);
  dwarf2_loclist_index
    = register_symbol_computed_impl (LOC_COMPUTED, &loclist_symbol_ops);
  dwarf2_locexpr_block_index
    = register_symbol_block_impl (LOC_BLOCK, &locexpr_block_ops);
  dwarf2_loclist_block_index
    = register_symbol_block_impl (LOC_BLOCK, &loclist_block_ops);
}
