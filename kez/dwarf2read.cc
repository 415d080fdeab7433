/* The DWARF reader: sections and per-object-file state.  */

#include "defs.h"
#include "dwarf2read.h"

#include "complaints.h"
#include "objfiles.h"
#include "symbol.h"
#include "symfile.h"
#include "utils.h"

#include <cstring>

struct dwarf2_per_objfile *dwarf2_per_objfile;

static const struct objfile_registry_key *dwarf2_objfile_data_key;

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

void
dwarf2_read_section (struct objfile *objfile,
		     struct dwarf2_section_info *info)
{
  if (info->readin)
    return;
  info->buffer = nullptr;
  info->readin = 1;

  if (dwarf2_section_is_empty (info))
    return;

  if (info->is_virtual)
    {
      struct dwarf2_section_info *containing = get_containing_section (info);
      asection *sectp = get_section_bfd_section (containing);
      kez_assert (sectp != NULL);
      if ((bfd_section_flags (sectp) & SEC_RELOC) != 0)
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

  kez_byte *buf
    = (kez_byte *) obstack_alloc (&objfile->objfile_obstack, info->size);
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
  if (section_name_matches (name, &names->gdb_index))
    {
      state->gdb_index.s.section = sectp;
      state->gdb_index.size = bfd_section_size (sectp);
    }
}

struct dwarf2_per_objfile *
dwarf2_per_objfile_get (struct objfile *objfile)
{
  return (struct dwarf2_per_objfile *)
    objfile_registry_get (objfile, dwarf2_objfile_data_key);
}

int
dwarf2_objfile_has_info (struct objfile *objfile)
{
  struct dwarf2_per_objfile *state = dwarf2_per_objfile_get (objfile);
  if (state == nullptr)
    {
      state = new struct dwarf2_per_objfile ();
      objfile_registry_set (objfile, dwarf2_objfile_data_key, state);
      dwarf2_per_objfile = state;
      for (asection *sectp = objfile->obfd->sections; sectp != nullptr;
	   sectp = sectp->next)
	dwarf2_note_section (objfile->obfd, sectp, &dwarf2_elf_names);
      state->objfile = objfile;
    }
  dwarf2_per_objfile = state;
  return (state->info.s.section != nullptr && !state->info.is_virtual
	  && state->abbrev.s.section != nullptr
	  && !state->abbrev.is_virtual);
}

void
dw2_setup (struct objfile *objfile)
{
  dwarf2_per_objfile = dwarf2_per_objfile_get (objfile);
  kez_assert (dwarf2_per_objfile);
}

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
/* Reading values.  */

unsigned int
read_1_byte (struct bfd *, const kez_byte *buf)
{
  return buf[0];
}

unsigned int
read_2_bytes (struct bfd *abfd, const kez_byte *buf)
{
  return bfd_get_16 (abfd, buf);
}

unsigned int
read_4_bytes (struct bfd *abfd, const kez_byte *buf)
{
  return bfd_get_32 (abfd, buf);
}

ULONGEST
read_8_bytes (struct bfd *abfd, const kez_byte *buf)
{
  return bfd_get_64 (abfd, buf);
}

ULONGEST
read_unsigned_leb128 (struct bfd *, const kez_byte *buf,
		      unsigned int *bytes_read)
{
  ULONGEST result = 0;
  unsigned int shift = 0;
  unsigned int num_read = 0;
  kez_byte byte;
  do
    {
      byte = buf[num_read++];
      if (shift < 64)
	result |= ((ULONGEST) (byte & 127)) << shift;
      shift += 7;
    }
  while ((byte & 128) != 0);
  *bytes_read = num_read;
  return result;
}

LONGEST
read_signed_leb128 (struct bfd *, const kez_byte *buf,
		    unsigned int *bytes_read)
{
  ULONGEST result = 0;
  unsigned int shift = 0;
  unsigned int num_read = 0;
  kez_byte byte;
  do
    {
      byte = buf[num_read++];
      if (shift < 64)
	result |= ((ULONGEST) (byte & 127)) << shift;
      shift += 7;
    }
  while ((byte & 128) != 0);
  if (shift < 64 && (byte & 0x40) != 0)
    result |= -((ULONGEST) 1 << shift);
  *bytes_read = num_read;
  return (LONGEST) result;
}

/* ------------------------------------------------------------------ */
/* Releasing.  */

static void
free_per_objfile_state (struct objfile *, void *data)
{
  struct dwarf2_per_objfile *state = (struct dwarf2_per_objfile *) data;
  if (dwarf2_per_objfile == state)
    dwarf2_per_objfile = nullptr;
  delete state;
}

void
release_per_objfile_caches (struct objfile *)
{
}

void
dwarf2_caches_release (struct objfile *objfile)
{
  release_per_objfile_caches (objfile);
}

void _initialize_dwarf2_read (void);
void
_initialize_dwarf2_read (void)
{
  dwarf2_objfile_data_key
    = objfile_registry_key_new (nullptr, free_per_objfile_state);

  dwarf2_locexpr_index
    = register_symbol_computed_impl (LOC_COMPUTED, &locexpr_symbol_ops);
  dwarf2_loclist_index
    = register_symbol_computed_impl (LOC_COMPUTED, &loclist_symbol_ops);
  dwarf2_locexpr_block_index
    = register_symbol_block_impl (LOC_BLOCK, &locexpr_block_ops);
  dwarf2_loclist_block_index
    = register_symbol_block_impl (LOC_BLOCK, &loclist_block_ops);
}
