/* Minimal symbols from the export directory of a PE file: every export
   under "DLL!name" and "name", and exports forwarded to a DLL whose
   symbols are already known at the address of their target.  */

#include "defs.h"
#include "init.h"
#include "coff-pe-read.h"
#include "kez_bfd.h"
#include "minsyms.h"
#include "objfiles.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

static unsigned int debug_coff_pe_read;

#define DEBUG1(...)                                                           \
  do                                                                          \
    {                                                                         \
      if (debug_coff_pe_read)                                                 \
	stream_printf (stdlog_stream, __VA_ARGS__);                           \
    }                                                                         \
  while (0)
#define DEBUG2(...)                                                           \
  do                                                                          \
    {                                                                         \
      if (debug_coff_pe_read > 1)                                             \
	stream_printf (stdlog_stream, __VA_ARGS__);                           \
    }                                                                         \
  while (0)

struct pe_section_range
{
  CORE_ADDR vma_offset;
  unsigned long rva_start;
  unsigned long rva_end;
  enum minsym_type ms_type;
  int index;
  std::string section_name;
};

/* 1 for PE32+, 0 for PE32, -1 for files this reader leaves alone.  */
static int
pe_kind (struct bfd *abfd)
{
  const char *target = bfd_get_target (abfd);
  if (strcmp (target, "pe-x86-64") == 0 || strcmp (target, "pei-x86-64") == 0)
    return 1;
  if (strcmp (target, "pe-i386") == 0 || strcmp (target, "pei-i386") == 0
      || strcmp (target, "pe-arm-wince-little") == 0
      || strcmp (target, "pei-arm-wince-little") == 0)
    return 0;
  return -1;
}

/* Little-endian integers of the file at absolute positions; 0 when they
   cannot be read.  */
static unsigned long
read_file_le (struct bfd *abfd, file_ptr pos, int len)
{
  kez_byte buf[4] = { 0, 0, 0, 0 };
  if (bfd_seek (abfd, pos, SEEK_SET) != 0
      || bfd_bread (buf, len, abfd) != (bfd_size_type) len)
    return 0;
  unsigned long value = 0;
  for (int i = len - 1; i >= 0; i--)
    value = (value << 8) | buf[i];
  return value;
}

static std::string
read_section_name (struct bfd *abfd, file_ptr pos)
{
  char name[9];
  memset (name, 0, sizeof name);
  if (bfd_seek (abfd, pos, SEEK_SET) != 0 || bfd_bread (name, 8, abfd) != 8)
    return std::string ();
  return std::string (name);
}

/* The export data read from the file, with bound-checked access by
   RVA.  */
struct export_data
{
  std::vector<kez_byte> bytes;
  unsigned long rva;

  bool
  contains (unsigned long at, unsigned long len) const
  {
    return at >= rva && at - rva <= bytes.size ()
	   && len <= bytes.size () - (at - rva);
  }
  unsigned long
  le (unsigned long at, int len) const
  {
    if (!contains (at, len))
      return 0;
    unsigned long value = 0;
    for (int i = len - 1; i >= 0; i--)
      value = (value << 8) | bytes[at - rva + i];
    return value;
  }
  /* The NUL-terminated string at AT, or null when it does not end inside
     the data.  */
  const char *
  string (unsigned long at) const
  {
    if (!contains (at, 1))
      return nullptr;
    const char *s = (const char *) bytes.data () + (at - rva);
    size_t room = bytes.size () - (at - rva);
    if (memchr (s, '\0', room) == nullptr)
      return nullptr;
    return s;
  }
};

int
add_pe_export (const char *name, unsigned long func_rva, int ordinal,
	       const struct pe_section_range *section, const char *dll_name,
	       struct objfile *objfile)
{
  CORE_ADDR addr = func_rva + section->vma_offset;
  std::string bare = (name != nullptr && *name != '\0')
		       ? std::string (name)
		       : "#" + std::to_string (ordinal);
  std::string qualified = std::string (dll_name) + "!" + bare;
  if (section->ms_type == MINSYM_UNKNOWN)
    DEBUG1 ("Unknown section type for \"%s\" for entry \"%s\" in dll "
	    "\"%s\"\n",
	    section->section_name.c_str (), bare.c_str (), dll_name);
  DEBUG2 ("Adding exported symbol \"%s\" in dll \"%s\"\n", bare.c_str (),
	  dll_name);
  minsym_record_full (qualified.c_str (), (int) qualified.size (), 1, addr,
		      section->ms_type, section->index, objfile);
  minsym_record_full (bare.c_str (), (int) bare.size (), 1, addr,
		      section->ms_type, section->index, objfile);
  return 1;
}

int
add_pe_forward (const char *name, const char *forward_dll_name,
		const char *forward_func_name, int ordinal,
		const char *dll_name, struct objfile *objfile)
{
  std::string forward_qualified
    = std::string (forward_dll_name) + "!" + forward_func_name;
  struct bound_minimal_symbol msymbol
    = minsym_lookup_any_objfile (forward_qualified.c_str ());
  if (msymbol.minsym == nullptr)
    {
      std::string lowered = forward_qualified;
      for (size_t i = 0; i < strlen (forward_dll_name); i++)
	lowered[i] = (char) tolower ((unsigned char) lowered[i]);
      msymbol = minsym_lookup_any_objfile (lowered.c_str ());
    }
  if (msymbol.minsym == nullptr)
    {
      DEBUG1 ("Unable to find function \"%s\" in dll \"%s\", forward of "
	      "\"%s\" in dll \"%s\"\n",
	      forward_func_name, forward_dll_name, name, dll_name);
      return 0;
    }

  DEBUG2 ("Adding forwarded exported symbol \"%s\" in dll \"%s\", pointing "
	  "to \"%s\"\n",
	  name, dll_name, forward_qualified.c_str ());
  int section = minsym_section_index (msymbol.minsym);
  if (section < 0)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "Section index is uninitialized");
  if (objfile->sect_index_text < 0)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "sect_index_text not initialized");
  CORE_ADDR addr
    = minsym_raw_address (msymbol.minsym)
      + objfile_section_offset (msymbol.objfile, section)
      - objfile_section_offset (objfile, objfile->sect_index_text);
  std::string bare = (name != nullptr && *name != '\0')
		       ? std::string (name)
		       : "#" + std::to_string (ordinal);
  std::string qualified = std::string (dll_name) + "!" + bare;
  enum minsym_type type = minsym_kind (msymbol.minsym);
  minsym_record_full (qualified.c_str (), (int) qualified.size (), 1, addr,
		      type, section, objfile);
  minsym_record_full (bare.c_str (), (int) bare.size (), 1, addr, type,
		      section, objfile);
  return 1;
}

static enum minsym_type
type_by_characteristics (unsigned long characteristics)
{
  if (characteristics & 0x20)
    return MINSYM_TEXT;
  if (characteristics & 0x40)
    return MINSYM_DATA;
  if (characteristics & 0x80)
    return MINSYM_BSS;
  return MINSYM_UNKNOWN;
}

void
read_pe_exports (struct objfile *objfile)
{
  struct bfd *dll = objfile->obfd;
  std::vector<pe_section_range> ranges = {
    { 0, 1, 0, MINSYM_TEXT, -1, ".text" },
    { 0, 1, 0, MINSYM_DATA, -1, ".data" },
    { 0, 1, 0, MINSYM_BSS, -1, ".bss" },
  };
  int kind = pe_kind (dll);
  if (kind < 0)
    return;

  unsigned long pe_header_offset = read_file_le (dll, 0x3c, 4);
  unsigned long opthdr_ofs = pe_header_offset + 4 + 20;
  unsigned long num_entries
    = read_file_le (dll, opthdr_ofs + (kind ? 108 : 92), 4);
  if (num_entries < 1)
    return;
  unsigned long export_opthdrrva
    = read_file_le (dll, opthdr_ofs + (kind ? 112 : 96), 4);
  unsigned long export_opthdrsize
    = read_file_le (dll, opthdr_ofs + (kind ? 116 : 100), 4);
  unsigned long nsections = read_file_le (dll, pe_header_offset + 4 + 2, 2);
  unsigned long secptr = pe_header_offset + 4 + 20
			 + read_file_le (dll, pe_header_offset + 4 + 16, 2);
  const char *dll_file = bfd_get_filename (dll);

  file_ptr expptr = 0;
  unsigned long export_rva = export_opthdrrva;
  unsigned long export_size = export_opthdrsize;
  for (unsigned long i = 0; i < nsections; i++)
    {
      unsigned long secptr1 = secptr + 40 * i;
      unsigned long vaddr = read_file_le (dll, secptr1 + 12, 4);
      unsigned long vsize = read_file_le (dll, secptr1 + 16, 4);
      unsigned long fptr = read_file_le (dll, secptr1 + 20, 4);
      std::string sname = read_section_name (dll, secptr1);
      if (sname == ".edata"
	  || (vaddr <= export_opthdrrva && export_opthdrrva < vaddr + vsize))
	{
	  if (sname != ".edata")
	    DEBUG1 ("Export RVA for dll \"%s\" is in section \"%s\"\n",
		    dll_file, sname.c_str ());
	  else if (export_opthdrrva != vaddr)
	    DEBUG1 ("Wrong value of export RVA for dll \"%s\": 0x%lx instead "
		    "of 0x%lx\n",
		    dll_file, export_opthdrrva, vaddr);
	  expptr = fptr + (export_opthdrrva - vaddr);
	  break;
	}
    }

  if (export_size == 0)
    return;

  for (unsigned long i = 0; i < nsections; i++)
    {
      unsigned long secptr1 = secptr + 40 * i;
      unsigned long vsize = read_file_le (dll, secptr1 + 8, 4);
      unsigned long vaddr = read_file_le (dll, secptr1 + 12, 4);
      unsigned long characteristics = read_file_le (dll, secptr1 + 36, 4);
      std::string sname = read_section_name (dll, secptr1);
      asection *section = bfd_get_section_by_name (dll, sname.c_str ());
      int index = section != nullptr ? section->index : -1;
      int slot = sname == ".text"   ? 0
		 : sname == ".data" ? 1
		 : sname == ".bss"  ? 2
				    : -1;
      if (slot >= 0)
	{
	  ranges[slot].rva_start = vaddr;
	  ranges[slot].rva_end = vaddr + vsize;
	  ranges[slot].index = index;
	}
      else
	ranges.push_back ({ 0, vaddr, vaddr + vsize,
			    type_by_characteristics (characteristics), index,
			    sname });
    }

  /* A size beyond the end of the file comes from a broken header; the
     export data could not be read whole anyway, so do not allocate it.  */
  ufile_ptr file_size = bfd_get_file_size (dll);
  if (file_size != 0
      && ((ufile_ptr) expptr > file_size
	  || export_size > file_size - (ufile_ptr) expptr))
    return;

  struct export_data data;
  data.rva = export_rva;
  data.bytes.resize (export_size);
  if (bfd_seek (dll, expptr, SEEK_SET) != 0
      || bfd_bread (data.bytes.data (), export_size, dll) != export_size)
    return;

  for (asection *sect = dll->sections; sect != nullptr; sect = sect->next)
    for (pe_section_range &r : ranges)
      if (r.section_name == bfd_section_name (sect))
	r.vma_offset = bfd_section_vma (sect) - r.rva_start;

  unsigned long dir = export_rva;
  unsigned long name_rva = data.le (dir + 12, 4);
  unsigned long ordbase = data.le (dir + 16, 4);
  unsigned long nexp = data.le (dir + 24, 4);
  unsigned long exp_funcbase = data.le (dir + 28, 4);
  unsigned long exp_namebase = data.le (dir + 32, 4);
  unsigned long exp_ordbase = data.le (dir + 36, 4);

  const char *raw_dll_name = data.string (name_rva);
  if (raw_dll_name == nullptr)
    return;
  std::string dll_name = raw_dll_name;
  size_t dot = dll_name.rfind ('.');
  if (dot != std::string::npos)
    dll_name.erase (dot);
  DEBUG1 ("DLL \"%s\" has %ld export entries, base=%ld\n", dll_name.c_str (),
	  (long) nexp, (long) ordbase);
  /* A count the name table cannot hold comes from a broken file: read
     only the names that lie inside the export data.  */
  if (!data.contains (exp_namebase, 4))
    nexp = 0;
  else if (nexp > (export_size - (exp_namebase - export_rva)) / 4)
    nexp = (export_size - (exp_namebase - export_rva)) / 4;

  long nbnormal = 0, nbforward = 0;
  for (unsigned long i = 0; i < nexp; i++)
    {
      unsigned long name_rva_i = data.le (exp_namebase + i * 4, 4);
      unsigned long ordinal = data.le (exp_ordbase + i * 2, 2);
      unsigned long func_rva = data.le (exp_funcbase + ordinal * 4, 4);
      const char *name = name_rva_i != 0 ? data.string (name_rva_i) : nullptr;
      if (name_rva_i != 0 && name == nullptr)
	continue;

      if (func_rva >= export_rva && func_rva < export_rva + export_size)
	{
	  const char *forward = data.string (func_rva);
	  if (forward == nullptr)
	    continue;
	  std::string fwd = forward;
	  size_t sep = fwd.rfind ('.');
	  std::string fwd_dll
	    = sep != std::string::npos ? fwd.substr (0, sep) : fwd;
	  std::string fwd_func
	    = sep != std::string::npos ? fwd.substr (sep + 1) : fwd;
	  if (add_pe_forward (name, fwd_dll.c_str (), fwd_func.c_str (),
			      (int) ordinal, dll_name.c_str (), objfile))
	    nbforward++;
	  continue;
	}

      bool handled = false;
      for (const pe_section_range &r : ranges)
	if (func_rva >= r.rva_start && func_rva < r.rva_end)
	  {
	    add_pe_export (name, func_rva, (int) ordinal, &r,
			   dll_name.c_str (), objfile);
	    nbnormal++;
	    handled = true;
	    break;
	  }
      if (!handled)
	{
	  if (name_rva_i == 0)
	    {
	      add_pe_export (nullptr, func_rva, (int) ordinal, &ranges[0],
			     dll_name.c_str (), objfile);
	      nbnormal++;
	    }
	  else
	    DEBUG1 ("Export name \"%s\" ord. %lu, RVA 0x%lx in dll \"%s\" not "
		    "handled\n",
		    name, ordinal, func_rva, dll_name.c_str ());
	}
    }

  DEBUG1 ("Finished reading \"%s\", exports %ld, forwards %ld, total "
	  "%ld/%ld.\n",
	  dll_name.c_str (), nbnormal, nbforward, nbnormal + nbforward,
	  (long) nexp);
}

CORE_ADDR
pe_text_rva (struct bfd *abfd)
{
  if (abfd == nullptr || pe_kind (abfd) < 0)
    return 0x1000;
  unsigned long pe_header_offset = read_file_le (abfd, 0x3c, 4);
  unsigned long nsections = read_file_le (abfd, pe_header_offset + 4 + 2, 2);
  unsigned long secptr = pe_header_offset + 4 + 20
			 + read_file_le (abfd, pe_header_offset + 4 + 16, 2);
  for (unsigned long i = 0; i < nsections; i++)
    {
      unsigned long secptr1 = secptr + 40 * i;
      if (read_section_name (abfd, secptr1) == ".text")
	return read_file_le (abfd, secptr1 + 12, 4);
    }
  return 0x1000;
}

static void
show_debug_coff_pe_read (struct ui_file *file, int, struct cmd_list_element *,
			 const char *value)
{
  stream_printf (file, "Coff PE read debugging is %s.\n", value);
}

void
_initialize_coff_pe_read (void)
{
  install_setshow_zuinteger_cmd (
    "coff-pe-read", COMMAND_MAINTENANCE, &debug_coff_pe_read,
    "Set coff PE read debugging.", "Show coff PE read debugging.",
    "When set, debugging messages for coff reading of exported symbols are "
    "displayed.",
    nullptr, show_debug_coff_pe_read, &set_debug_commands,
    &show_debug_commands);
}
