/* The symbol reader of COFF object files, PE executables and DLLs: the
   COFF symbol table gives minimal symbols, the PE export directory stands
   in for a missing symbol table, and the DWARF of the file gives the
   partial and full symbol tables.  */

#include "defs.h"
#include "init.h"
#include "coff-pe-read.h"
#include "dbxread.h"
#include "complaints.h"
#include "extension.h"
#include "kez_bfd.h"
#include "kezarch.h"
#include "minsyms.h"
#include "objfiles.h"
#include "psymtab.h"
#include "symfile.h"
#include "ui-file.h"
#include "utils.h"

#include <cstring>
#include <string>
#include <vector>

/* Storage classes.  */
enum
{
  C_EXT = 2,
  C_STAT = 3,
  C_LABEL = 6,
  C_BLOCK = 100,
  C_FCN = 101,
  C_FILE = 103,
  C_PE_SECTION = 104,
  C_PE_WEAK = 105,
  C_THUMBEXT = 130,
  C_THUMBSTAT = 131,
  C_THUMBLABEL = 134,
  C_THUMBEXTFUNC = 150,
  C_THUMBSTATFUNC = 151,
  C_EFCN = 255,
  C_TPDEF = 13,
};

/* The PE layout of a symbol-table entry and of the type word.  */
enum
{
  SYMESZ = 18,
  N_BTMASK = 0xf,
  N_TMASK = 0x30,
  N_BTSHFT = 4,
  DT_FCN = 2,
};

static struct complaint_book *bad_sclass_book;

/* One decoded symbol-table entry.  */
struct coff_symbol
{
  std::string name;
  int number;
  int numaux;
  CORE_ADDR value;
  int secnum;
  unsigned int type;
  int sclass;
};

/* A minimal symbol waiting to be recorded.  */
struct pending_minsym
{
  std::string name;
  CORE_ADDR address;
  enum minsym_type type;
  int section;
  int sclass;
};

static unsigned long
le (const kez_byte *p, int len)
{
  unsigned long v = 0;
  for (int i = len - 1; i >= 0; i--)
    v = (v << 8) | p[i];
  return v;
}

static int
is_external_class (int sclass)
{
  return sclass == C_EXT || sclass == C_THUMBEXT || sclass == C_THUMBEXTFUNC;
}

static int
is_section_relative_class (int sclass)
{
  switch (sclass)
    {
    case C_EXT: case C_STAT: case C_LABEL: case C_BLOCK: case C_FCN:
    case C_EFCN: case C_THUMBEXT: case C_THUMBSTAT: case C_THUMBLABEL:
    case C_THUMBEXTFUNC: case C_THUMBSTATFUNC: case C_PE_SECTION:
    case C_PE_WEAK:
      return 1;
    default:
      return 0;
    }
}

static asection *
section_of_number (struct bfd *abfd, int secnum)
{
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if (s->target_index == secnum)
      return s;
  return nullptr;
}

/* Whether NAME is an import fix-up label: "__fu", digits, "__".  */
static int
is_import_fixup_label (const char *name)
{
  if (strncmp (name, "__fu", 4) != 0)
    return 0;
  const char *p = name + 4;
  if (*p < '0' || *p > '9')
    return 0;
  while (*p >= '0' && *p <= '9')
    p++;
  return strncmp (p, "__", 2) == 0;
}

static void
record_coff_minsym (std::vector<pending_minsym> &out, const std::string &name,
		    CORE_ADDR address, enum minsym_type type, int section,
		    int sclass, int is_function)
{
  if (!name.empty () && name[0] == '@')
    return;
  if ((type == MINSYM_TEXT || type == MINSYM_FILE_TEXT) && !is_function
      && is_import_fixup_label (name.c_str ()))
    return;
  out.push_back ({ name, address, type, section, sclass });
}

/* Read the COFF symbol table of OBJFILE into OUT; 1 when the file has
   any symbols.  */
static int
read_coff_symbols (struct objfile *objfile, std::vector<pending_minsym> &out)
{
  struct bfd *abfd = objfile->obfd;
  const char *target = bfd_get_target (abfd);
  int pe_file = strncmp (target, "pe", 2) == 0
		|| strcmp (target, "epoc-pe") == 0;

  /* The COFF file header: after the PE signature in an image, at the
     start of an object.  */
  kez_byte head[64];
  if (bfd_seek (abfd, 0, SEEK_SET) != 0 || bfd_bread (head, 64, abfd) != 64)
    return 0;
  file_ptr coff_header = 0;
  if (head[0] == 'M' && head[1] == 'Z')
    coff_header = (file_ptr) le (head + 0x3c, 4) + 4;
  kez_byte fh[20];
  if (bfd_seek (abfd, coff_header, SEEK_SET) != 0
      || bfd_bread (fh, 20, abfd) != 20)
    return 0;
  file_ptr symptr = (file_ptr) le (fh + 8, 4);
  unsigned long nsyms = le (fh + 12, 4);
  if (symptr == 0 || nsyms == 0)
    return 0;

  ufile_ptr file_size = bfd_get_file_size (abfd);
  if (file_size != 0
      && ((ufile_ptr) symptr > file_size
	  || nsyms > (file_size - symptr) / SYMESZ))
    raise_error ("%s: error reading symbols", objfile_name (objfile));

  std::vector<kez_byte> symbols (nsyms * SYMESZ);
  if (bfd_seek (abfd, symptr, SEEK_SET) != 0)
    raise_system_error (objfile_name (objfile));
  if (bfd_bread (symbols.data (), symbols.size (), abfd) != symbols.size ())
    raise_error ("%s: error reading symbols", objfile_name (objfile));

  /* The string table follows the symbols.  */
  std::vector<char> strings;
  kez_byte lenbuf[4];
  if (bfd_bread (lenbuf, 4, abfd) == 4)
    {
      unsigned long length = le (lenbuf, 4);
      if (length >= 4)
	{
	  if (file_size != 0 && length - 4 > file_size)
	    raise_error ("\"%s\": can't get string table",
			 objfile_name (objfile));
	  strings.assign (length, '\0');
	  memcpy (strings.data (), lenbuf, 4);
	  if (bfd_bread (strings.data () + 4, length - 4, abfd) != length - 4
	      || (length > 4 && strings[length - 1] != '\0'))
	    raise_error ("\"%s\": can't get string table",
			 objfile_name (objfile));
	}
    }

  int within_function = 0;
  for (unsigned long i = 0; i < nsyms; )
    {
      QUIT;
      const kez_byte *raw = &symbols[i * SYMESZ];
      struct coff_symbol cs;
      cs.number = (int) i;
      cs.numaux = raw[17];
      if (le (raw, 4) != 0)
	cs.name = std::string ((const char *) raw,
			       strnlen ((const char *) raw, 8));
      else
	{
	  unsigned long offset = le (raw + 4, 4);
	  cs.name = offset >= 4 && offset < strings.size ()
		      ? std::string (strings.data () + offset) : std::string ();
	}
      cs.value = le (raw + 8, 4);
      cs.secnum = (int16_t) le (raw + 12, 2);
      cs.type = (unsigned int) le (raw + 14, 2);
      cs.sclass = raw[16];
      i += 1 + cs.numaux;

      asection *sect = cs.secnum > 0 ? section_of_number (abfd, cs.secnum)
				     : nullptr;
      if (pe_file && is_section_relative_class (cs.sclass) && sect != nullptr)
	cs.value += bfd_section_vma (sect);
      int section = sect != nullptr ? kez_bfd_section_index (abfd, sect)
				    : objfile->sect_index_text;

      int is_function = ((cs.type & N_TMASK) >> N_BTSHFT) == DT_FCN;
      if (is_function && cs.sclass != C_TPDEF)
	{
	  enum minsym_type type = is_external_class (cs.sclass)
				    ? MINSYM_TEXT : MINSYM_FILE_TEXT;
	  record_coff_minsym (out, cs.name, cs.value, type, section,
			      cs.sclass, 1);
	  continue;
	}

      switch (cs.sclass)
	{
	case C_FCN:
	  if (cs.name == ".bf")
	    within_function = 1;
	  else if (cs.name == ".ef")
	    {
	      if (!within_function)
		raise_error ("Bad coff function information.");
	      within_function = 0;
	    }
	  break;
	case 5: case 7: case 14: case 106: case C_EFCN:
	  raise_complaint (&bad_sclass_book, "Bad n_sclass for symbol %s",
			   cs.name.c_str ());
	  break;
	case C_LABEL:
	  if (within_function)
	    break;
	  [[fallthrough]];
	case C_STAT: case C_THUMBLABEL: case C_THUMBSTAT:
	case C_THUMBSTATFUNC:
	  if (!cs.name.empty () && cs.name[0] == '.')
	    break;
	  if (cs.type == 0)
	    {
	      static const char *const local_prefixes[]
		= { "LI%", "LF%", "LC%", "LP%", "LPB%", "LBB%", "LBE%",
		    "LPBX%" };
	      bool local = false;
	      for (const char *p : local_prefixes)
		if (strncmp (cs.name.c_str (), p, strlen (p)) == 0)
		  local = true;
	      if (local)
		break;
	    }
	  [[fallthrough]];
	case C_EXT: case C_THUMBEXT: case C_THUMBEXTFUNC:
	  {
	    if (cs.secnum == 0)
	      break;
	    if (cs.secnum == -1)
	      {
		record_coff_minsym (out, cs.name, cs.value, MINSYM_ABS, -1,
				    cs.sclass, 0);
		break;
	      }
	    if (sect == nullptr)
	      break;
	    int external = is_external_class (cs.sclass);
	    flagword flags = bfd_section_flags (sect);
	    enum minsym_type type;
	    CORE_ADDR address = cs.value;
	    if (flags & SEC_CODE)
	      {
		type = external ? MINSYM_TEXT : MINSYM_FILE_TEXT;
		address = kezarch_addr_bits_remove (objfile_arch (objfile),
						    address);
	      }
	    else if ((flags & SEC_ALLOC) && (flags & SEC_LOAD))
	      type = cs.sclass == C_EXT || cs.sclass == C_THUMBEXT
		       ? MINSYM_DATA : MINSYM_FILE_DATA;
	    else if (flags & SEC_ALLOC)
	      type = cs.sclass == C_EXT || cs.sclass == C_THUMBEXT
		       ? MINSYM_BSS : MINSYM_FILE_BSS;
	    else
	      type = MINSYM_UNKNOWN;
	    record_coff_minsym (out, cs.name, address, type, section,
				cs.sclass, 0);
	  }
	  break;
	default:
	  break;
	}
    }
  return 1;
}

static void
coff_reader_read (struct objfile *objfile, int add_flags)
{
  struct bfd *abfd = objfile->obfd;
  const char *target = bfd_get_target (abfd);
  int pe_file = strncmp (target, "pe", 2) == 0
		|| strcmp (target, "epoc-pe") == 0;

  minsym_collection_open ();
  struct cleanup *back_to = minsym_collection_discard_cleanup ();

  std::vector<pending_minsym> pending;
  int has_symbols = read_coff_symbols (objfile, pending);

  /* Import slots "__imp_X" make the text symbol X a trampoline.  */
  if (pe_file)
    for (const pending_minsym &slot : pending)
      {
	if (slot.type != MINSYM_DATA && slot.type != MINSYM_FILE_DATA)
	  continue;
	const char *name = slot.name.c_str ();
	size_t skip;
	if (strncmp (name, "__imp_", 6) == 0)
	  skip = 7;
	else if (strncmp (name, "_imp_", 5) == 0)
	  skip = 6;
	else
	  continue;
	if (name[1] != '_')
	  skip--;
	if (slot.name.size () < skip)
	  continue;
	for (pending_minsym &m : pending)
	  if ((m.type == MINSYM_TEXT || m.type == MINSYM_FILE_TEXT)
	      && m.name == name + skip)
	    m.type = MINSYM_SOLIB_TRAMPOLINE;
      }

  struct kezarch *arch = objfile_arch (objfile);
  for (const pending_minsym &m : pending)
    {
      struct minimal_symbol *msym
	= minsym_record_full (m.name.c_str (), (int) m.name.size (), 1,
			      m.address, m.type, m.section, objfile);
      if (msym != nullptr && arch != nullptr)
	kezarch_coff_make_msymbol_special (arch, m.sclass, msym);
    }

  if (pe_file && !has_symbols)
    read_pe_exports (objfile);

  minsym_install (objfile);
  cleanup_discard_to (back_to);

  /* Stabs kept in ".stab" sections (several when linked with split
     relocations: ".stab" followed by digits).  */
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    {
      const char *name = bfd_section_name (sect);
      if (strncmp (name, ".stab", 5) != 0 || strcmp (name, ".stabstr") == 0)
	continue;
      const char *p = name + 5;
      while (*p >= '0' && *p <= '9')
	p++;
      if (*p == '\0')
	elfstab_read (objfile, sect);
    }

  /* DWARF gives the partial symbols, read on demand.  */
  if (dwarf2_objfile_has_info (objfile))
    return;

  if (!objfile_has_partial_table (objfile)
      && objfile->separate_debug_objfile == nullptr
      && objfile->separate_debug_objfile_backlink == nullptr)
    {
      char *debugfile = debug_file_find_by_debuglink (objfile);
      if (debugfile != nullptr)
	{
	  struct cleanup *cleanup = cleanup_push_xfree (debugfile);
	  struct bfd *abfd_debug = symbol_bfd_open (debugfile);
	  cleanup_push_bfd_release (abfd_debug);
	  symbol_file_add_debug_companion (abfd_debug, debugfile, add_flags,
					   objfile);
	  cleanup_run_to (cleanup);
	}
    }
}

static void
coff_reader_read_psymbols (struct objfile *objfile)
{
  if (dwarf2_objfile_has_info (objfile))
    dwarf2_psymtabs_build (objfile);
}

static void
coff_new_init (struct objfile *)
{
}

static void
coff_reader_init (struct objfile *objfile)
{
  objfile->flags |= OBJF_OUT_OF_ORDER;
}

static void
coff_reader_finish (struct objfile *objfile)
{
  dwarf2_caches_release (objfile);
}

static const struct sym_fns coff_sym_fns = {
  coff_new_init,
  coff_reader_init,
  coff_reader_read,
  coff_reader_read_psymbols,
  coff_reader_finish,
  symfile_offsets_default,
  symfile_segments_default,
  nullptr,
  symfile_relocate_default,
  nullptr,
  &psym_functions,
};

void
_initialize_coffread (void)
{
  sym_fns_register (bfd_target_coff_flavour, &coff_sym_fns);
}
