/* The symbol reader of ELF object files: ELF symbol tables become minimal
   symbols (with synthetic PLT entries and .got.plt slots), the file is
   handed to the debug-information readers, and indirect functions are
   resolved with a per-object-file cache.  */
#include "elfread.h"
#include "dbxread.h"
#include "mdebugread.h"
#include "dwarf2read.h"
#include "psymtab.h"
#include "objfiles.h"
#include "symfile.h"
#include "symtab.h"
#include "minsyms.h"
#include "bcache.h"
#include "buildsym.h"
#include "complaints.h"
#include "inferior-list.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "findvar.h"
#include "frame.h"
#include "current-target.h"
#include "value.h"
#include "cleanups.h"
#include "utils.h"
#include "ui-file.h"
#include "init.h"
#include "objfiles.h"
#include "regcache.h"
#include "worker-pool.h"
#include "cli/cli-decode.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <hashtab.h>
#include <libiberty.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

/* The ELF section numbers of MIPS special sections.  */
enum
{
  SHN_MIPS_ACOMMON_VALUE = 0xff00,
  SHN_MIPS_TEXT_VALUE = 0xff01,
  SHN_MIPS_DATA_VALUE = 0xff02,
};

/* Kinds of symbol tables given to elf_symbols_classify.  */
enum
{
  ST_REGULAR = 0,
  ST_DYNAMIC = 1,
  ST_SYNTHETIC = 2,
};

/* The section addresses of one file's stabs, from the "Bbss.bss",
   "Ddata.data" and "Drodata.rodata" symbols.  */
struct stab_section_info
{
  const char *filename;
  struct stab_section_info *next;
  int found;
  int num_sections;
  std::vector<CORE_ADDR> sections;
};

/* The per-file chain of stab-section records.  */
struct elf_stab_info
{
  struct stab_section_info *stab_section_info = nullptr;
};

const struct objfile_registry_key *stab_info_key;
const struct objfile_registry_key *ifunc_cache_key;

/* One ELF section header, as far as this reader needs it.  */
struct elf_section_header
{
  std::string name;
  uint32_t type;
  uint32_t link;
  uint32_t info;
  uint64_t size;
  uint64_t entsize;
  uint64_t offset;
};

/* One ELF program header.  */
struct elf_program_header
{
  uint32_t type;
  uint64_t vaddr;
  uint64_t memsz;
};

/* Read COUNT bytes at file offset OFFSET of ABFD.  */
bool
read_at (struct bfd *abfd, uint64_t offset, void *buf, size_t count)
{
  return bfd_seek (abfd, (file_ptr) offset, SEEK_SET) == 0
	 && bfd_bread (buf, count, abfd) == count;
}

uint64_t
get_field (struct bfd *abfd, const kez_byte *p, int size)
{
  switch (size)
    {
    case 2:
      return bfd_get_16 (abfd, p);
    case 4:
      return bfd_get_32 (abfd, p);
    default:
      return bfd_get_64 (abfd, p);
    }
}

/* The file header fields of ABFD that locate its section and program
   headers; false when they cannot be read.  */
struct elf_file_header
{
  bool is64;
  uint64_t phoff, shoff;
  unsigned phentsize, phnum, shentsize, shnum, shstrndx;
};

bool
read_file_header (struct bfd *abfd, struct elf_file_header *h)
{
  kez_byte ident[EI_NIDENT];
  if (bfd_get_flavour (abfd) != bfd_target_elf_flavour
      || (abfd->flags & BFD_IN_MEMORY) != 0
      || !read_at (abfd, 0, ident, sizeof ident))
    return false;
  h->is64 = ident[EI_CLASS] == ELFCLASS64;
  kez_byte buf[sizeof (Elf64_Ehdr)];
  size_t size = h->is64 ? sizeof (Elf64_Ehdr) : sizeof (Elf32_Ehdr);
  if (!read_at (abfd, 0, buf, size))
    return false;
  if (h->is64)
    {
      h->phoff = get_field (abfd, buf + offsetof (Elf64_Ehdr, e_phoff), 8);
      h->shoff = get_field (abfd, buf + offsetof (Elf64_Ehdr, e_shoff), 8);
      h->phentsize
	= get_field (abfd, buf + offsetof (Elf64_Ehdr, e_phentsize), 2);
      h->phnum = get_field (abfd, buf + offsetof (Elf64_Ehdr, e_phnum), 2);
      h->shentsize
	= get_field (abfd, buf + offsetof (Elf64_Ehdr, e_shentsize), 2);
      h->shnum = get_field (abfd, buf + offsetof (Elf64_Ehdr, e_shnum), 2);
      h->shstrndx
	= get_field (abfd, buf + offsetof (Elf64_Ehdr, e_shstrndx), 2);
    }
  else
    {
      h->phoff = get_field (abfd, buf + offsetof (Elf32_Ehdr, e_phoff), 4);
      h->shoff = get_field (abfd, buf + offsetof (Elf32_Ehdr, e_shoff), 4);
      h->phentsize
	= get_field (abfd, buf + offsetof (Elf32_Ehdr, e_phentsize), 2);
      h->phnum = get_field (abfd, buf + offsetof (Elf32_Ehdr, e_phnum), 2);
      h->shentsize
	= get_field (abfd, buf + offsetof (Elf32_Ehdr, e_shentsize), 2);
      h->shnum = get_field (abfd, buf + offsetof (Elf32_Ehdr, e_shnum), 2);
      h->shstrndx
	= get_field (abfd, buf + offsetof (Elf32_Ehdr, e_shstrndx), 2);
    }
  return true;
}

/* Read into *RAW the table of COUNT entries of ENTSIZE bytes at OFFSET
   of ABFD.  No entries, entries shorter than MIN_ENTSIZE, or a table
   larger than the file are damage: false, and nothing is read.  */
static bool
read_entry_table (struct bfd *abfd, uint64_t offset, unsigned count,
		  unsigned entsize, size_t min_entsize,
		  std::vector<kez_byte> *raw)
{
  if (count == 0 || entsize < min_entsize
      || (uint64_t) entsize * count > bfd_get_file_size (abfd))
    return false;
  raw->resize ((size_t) entsize * count);
  return read_at (abfd, offset, raw->data (), raw->size ());
}

/* The section headers of ABFD, indexed by ELF section number; empty when
   they cannot be read.  */
std::vector<elf_section_header>
read_section_headers (struct bfd *abfd)
{
  std::vector<elf_section_header> result;
  struct elf_file_header h;
  std::vector<kez_byte> raw;
  if (!read_file_header (abfd, &h)
      || !read_entry_table (abfd, h.shoff, h.shnum, h.shentsize,
			    h.is64 ? sizeof (Elf64_Shdr) : sizeof (Elf32_Shdr),
			    &raw))
    return result;

  for (unsigned i = 0; i < h.shnum; i++)
    {
      const kez_byte *p = raw.data () + (size_t) i * h.shentsize;
      elf_section_header sh;
      uint32_t name_offset;
      if (h.is64)
	{
	  name_offset
	    = get_field (abfd, p + offsetof (Elf64_Shdr, sh_name), 4);
	  sh.type = get_field (abfd, p + offsetof (Elf64_Shdr, sh_type), 4);
	  sh.link = get_field (abfd, p + offsetof (Elf64_Shdr, sh_link), 4);
	  sh.info = get_field (abfd, p + offsetof (Elf64_Shdr, sh_info), 4);
	  sh.size = get_field (abfd, p + offsetof (Elf64_Shdr, sh_size), 8);
	  sh.entsize
	    = get_field (abfd, p + offsetof (Elf64_Shdr, sh_entsize), 8);
	  sh.offset
	    = get_field (abfd, p + offsetof (Elf64_Shdr, sh_offset), 8);
	}
      else
	{
	  name_offset
	    = get_field (abfd, p + offsetof (Elf32_Shdr, sh_name), 4);
	  sh.type = get_field (abfd, p + offsetof (Elf32_Shdr, sh_type), 4);
	  sh.link = get_field (abfd, p + offsetof (Elf32_Shdr, sh_link), 4);
	  sh.info = get_field (abfd, p + offsetof (Elf32_Shdr, sh_info), 4);
	  sh.size = get_field (abfd, p + offsetof (Elf32_Shdr, sh_size), 4);
	  sh.entsize
	    = get_field (abfd, p + offsetof (Elf32_Shdr, sh_entsize), 4);
	  sh.offset
	    = get_field (abfd, p + offsetof (Elf32_Shdr, sh_offset), 4);
	}
      sh.name = std::to_string (name_offset);
      result.push_back (sh);
    }

  /* Resolve the names through the section-name string table.  */
  /* A damaged header can give the names table any size: it must lie in
     the file.  */
  uint64_t file_size = (uint64_t) bfd_get_file_size (abfd);
  if (h.shstrndx < result.size () && result[h.shstrndx].offset <= file_size
      && result[h.shstrndx].size <= file_size - result[h.shstrndx].offset)
    {
      const elf_section_header &strtab = result[h.shstrndx];
      std::vector<char> names (strtab.size + 1, '\0');
      if (read_at (abfd, strtab.offset, names.data (), strtab.size))
	for (auto &sh : result)
	  {
	    size_t off = std::stoul (sh.name);
	    sh.name = off < strtab.size ? std::string (names.data () + off)
					: std::string ();
	  }
    }
  return result;
}

/* The program headers of ABFD; empty when there are none.  */
std::vector<elf_program_header>
read_program_headers (struct bfd *abfd)
{
  std::vector<elf_program_header> result;
  struct elf_file_header h;
  std::vector<kez_byte> raw;
  if (!read_file_header (abfd, &h)
      || !read_entry_table (abfd, h.phoff, h.phnum, h.phentsize,
			    h.is64 ? sizeof (Elf64_Phdr) : sizeof (Elf32_Phdr),
			    &raw))
    return result;

  for (unsigned i = 0; i < h.phnum; i++)
    {
      const kez_byte *p = raw.data () + (size_t) i * h.phentsize;
      elf_program_header ph;
      if (h.is64)
	{
	  ph.type = get_field (abfd, p + offsetof (Elf64_Phdr, p_type), 4);
	  ph.vaddr = get_field (abfd, p + offsetof (Elf64_Phdr, p_vaddr), 8);
	  ph.memsz = get_field (abfd, p + offsetof (Elf64_Phdr, p_memsz), 8);
	}
      else
	{
	  ph.type = get_field (abfd, p + offsetof (Elf32_Phdr, p_type), 4);
	  ph.vaddr = get_field (abfd, p + offsetof (Elf32_Phdr, p_vaddr), 4);
	  ph.memsz = get_field (abfd, p + offsetof (Elf32_Phdr, p_memsz), 4);
	}
      result.push_back (ph);
    }
  return result;
}

/* The size in bytes of a data pointer of OBJFILE.  */
int
objfile_pointer_size (struct objfile *objfile)
{
  struct kezarch *arch = objfile_arch_if_any (objfile);
  if (arch != nullptr)
    return kezarch_ptr_bit (arch) / KEZ_TARGET_CHAR_BIT;
  return bfd_arch_bits_per_address (objfile->obfd) / 8;
}

}

/* ------------------------------------------------------------------ */
/* Reading symbol tables a chunk at a time.  */

namespace
{

/* The bytes read from a string table in one piece: names of a chunk whose
   offsets lie this close together come from one read.  */
const uint64_t string_window = 256 * 1024;

/* Reads COUNT bytes at file offset OFFSET into BUF; false when they
   cannot be read.  */
typedef function_view<bool (uint64_t offset, void *buf, size_t count)>
  file_reader;

/* Append to *OUT the NUL-terminated string at OFFSET of the string table
   STRTAB, read with READ in small pieces; a string that runs to the end
   of the table ends there.  */
bool
append_string_at (file_reader read, const elf_section_header &strtab,
		  uint64_t offset, std::vector<char> *out)
{
  char buf[256];
  while (offset < strtab.size)
    {
      size_t n
	= (size_t) std::min<uint64_t> (sizeof buf, strtab.size - offset);
      if (!read (strtab.offset + offset, buf, n))
	return false;
      const char *nul = (const char *) memchr (buf, '\0', n);
      if (nul != nullptr)
	{
	  out->insert (out->end (), (const char *) buf, nul);
	  return true;
	}
      out->insert (out->end (), buf, buf + n);
      offset += n;
    }
  return true;
}

/* Where a symbol table of a file lies, and what its records are made
   with.  */
struct symtab_layout
{
  bool is64;
  bool dynamic;
  /* Whether the values are relative to their sections.  */
  bool linked;
  size_t entsize;
  /* The entries of the table, the null one at its start included.  */
  uint64_t count;
  std::vector<elf_section_header> shdrs;
  unsigned symtab_index;
  /* The extended section indexes, read along, or null.  */
  const elf_section_header *shndx_table;
  /* The sections by ELF index.  */
  std::vector<asection *> sections;
  /* The string table mapped from the file, kept with the BFD, or null
     when it is read piece by piece.  */
  const char *strings;

  const elf_section_header &
  symtab () const
  {
    return shdrs[symtab_index];
  }
  const elf_section_header &
  strtab () const
  {
    return shdrs[shdrs[symtab_index].link];
  }
};

/* Read the layout of the regular table of ABFD (the dynamic one when
   DYNAMIC) into *LAYOUT: 1, or 0 when there is no such table or it is
   empty, -1 when the headers cannot be read or are damaged.  */
int
read_symtab_layout (struct bfd *abfd, bool dynamic,
		    struct symtab_layout *layout)
{
  struct elf_file_header h;
  if (!read_file_header (abfd, &h))
    return -1;
  layout->shdrs = read_section_headers (abfd);
  const std::vector<elf_section_header> &shdrs = layout->shdrs;
  if (shdrs.empty ())
    return -1;

  uint32_t wanted = dynamic ? SHT_DYNSYM : SHT_SYMTAB;
  unsigned symtab_index = 0;
  for (unsigned i = 1; i < shdrs.size (); i++)
    if (shdrs[i].type == wanted)
      {
	symtab_index = i;
	break;
      }
  if (symtab_index == 0)
    return 0;

  const elf_section_header &symtab = shdrs[symtab_index];
  size_t entsize = h.is64 ? sizeof (Elf64_Sym) : sizeof (Elf32_Sym);
  uint64_t file_size = bfd_get_file_size (abfd);
  if (symtab.link >= shdrs.size () || symtab.offset > file_size
      || symtab.size > file_size - symtab.offset
      || (symtab.entsize != 0 && symtab.entsize != entsize))
    return -1;
  const elf_section_header &strtab = shdrs[symtab.link];
  if (strtab.type == SHT_NOBITS || strtab.offset > file_size
      || strtab.size > file_size - strtab.offset)
    return -1;
  uint64_t count = symtab.size / entsize;
  if (count == 0)
    return 0;

  layout->is64 = h.is64;
  layout->dynamic = dynamic;
  layout->entsize = entsize;
  layout->count = count;
  layout->symtab_index = symtab_index;
  layout->shndx_table = nullptr;
  for (const auto &sh : shdrs)
    if (sh.type == SHT_SYMTAB_SHNDX && sh.link == symtab_index)
      layout->shndx_table = &sh;

  /* The sections by ELF index: BFD makes its sections in the order of
     the section headers, from those it keeps, with the same name and file
     position (a compressed section may be renamed).  */
  layout->sections.assign (shdrs.size (), nullptr);
  {
    asection *next = abfd->sections;
    for (unsigned i = 1; i < shdrs.size () && next != nullptr; i++)
      if ((file_ptr) shdrs[i].offset == next->filepos
	  && (shdrs[i].name == bfd_section_name (next)
	      || (shdrs[i].size == next->rawsize
		  || shdrs[i].size == bfd_section_size (next))))
	{
	  layout->sections[i] = next;
	  next = next->next;
	}
  }
  layout->linked = (abfd->flags & (EXEC_P | DYNAMIC)) != 0;
  layout->strings
    = strtab.size > 0
	? kez_bfd_map_file_range (abfd, (file_ptr) strtab.offset, strtab.size)
	: nullptr;
  return 1;
}

/* Have the minimal symbols recorded from the regular table of ABFD (the
   dynamic one when DYNAMIC) use their names where they lie in its string
   table, when that is mapped from the file, and add the table's file
   position to *MAPPED.  */
void
record_names_in_place (struct bfd *abfd, bool dynamic,
		       std::vector<file_ptr> *mapped)
{
  struct symtab_layout layout;
  if (read_symtab_layout (abfd, dynamic, &layout) <= 0
      || layout.strings == nullptr)
    return;
  minsym_names_lie_in (layout.strings, layout.strtab ().size);
  mapped->push_back ((file_ptr) layout.strtab ().offset);
}

/* What the records of one chunk are made in, kept from chunk to chunk.  */
struct symtab_chunk
{
  std::vector<kez_byte> raw;
  std::vector<kez_byte> raw_shndx;
  std::vector<elf_symbol_view> records;
  /* The records of the chunk that are wanted, in table order.  */
  std::vector<asymbol *> pointers;
  std::vector<char> names, window;
  /* Per record: where its name starts in NAMES, or -1 when its name is a
     constant (a section name, "(null)").  */
  std::vector<long> name_at;
  std::vector<std::pair<uint64_t, size_t>> wanted_names;
};

/* Make the records of the N entries from FIRST of the table of LAYOUT of
   ABFD in *CHUNK, reading the file with READ; false when it cannot be
   read.  Touches nothing of ABFD but its constant parts.  */
bool
read_symtab_chunk (struct bfd *abfd, const struct symtab_layout &layout,
		   uint64_t first, size_t n, file_reader read,
		   const elf_symbol_want_fn &want, struct symtab_chunk *chunk)
{
  const std::vector<elf_section_header> &shdrs = layout.shdrs;
  const elf_section_header &symtab = layout.symtab ();
  const elf_section_header &strtab = layout.strtab ();
  const std::vector<asection *> &sections = layout.sections;
  size_t entsize = layout.entsize;
  bool linked = layout.linked;
  bool dynamic = layout.dynamic;
  std::vector<kez_byte> &raw = chunk->raw;
  std::vector<kez_byte> &raw_shndx = chunk->raw_shndx;
  std::vector<elf_symbol_view> &records = chunk->records;
  std::vector<asymbol *> &pointers = chunk->pointers;
  std::vector<char> &names = chunk->names, &window = chunk->window;
  std::vector<long> &name_at = chunk->name_at;
  std::vector<std::pair<uint64_t, size_t>> &wanted_names = chunk->wanted_names;

  raw.resize (n * entsize);
  if (!read (symtab.offset + first * entsize, raw.data (), raw.size ()))
    return false;
  bool have_shndx = false;
  if (layout.shndx_table != nullptr
      && (first + n) * 4 <= layout.shndx_table->size)
    {
      raw_shndx.resize (n * 4);
      have_shndx = read (layout.shndx_table->offset + first * 4,
			 raw_shndx.data (), raw_shndx.size ());
    }

  records.assign (n, elf_symbol_view ());
  name_at.assign (n, -1);
  wanted_names.clear ();
  for (size_t i = 0; i < n; i++)
    {
      const kez_byte *p = raw.data () + i * entsize;
      elf_symbol_view &rec = records[i];
      auto &isym = rec.internal_elf_sym;
      if (layout.is64)
	{
	  isym.st_name = get_field (abfd, p, 4);
	  isym.st_info = p[4];
	  isym.st_other = p[5];
	  isym.st_shndx = get_field (abfd, p + 6, 2);
	  isym.st_value = get_field (abfd, p + 8, 8);
	  isym.st_size = get_field (abfd, p + 16, 8);
	}
      else
	{
	  isym.st_name = get_field (abfd, p, 4);
	  isym.st_value = get_field (abfd, p + 4, 4);
	  isym.st_size = get_field (abfd, p + 8, 4);
	  isym.st_info = p[12];
	  isym.st_other = p[13];
	  isym.st_shndx = get_field (abfd, p + 14, 2);
	}
      unsigned shndx = isym.st_shndx;
      if (shndx == SHN_XINDEX && have_shndx)
	shndx = isym.st_shndx = get_field (abfd, raw_shndx.data () + i * 4, 4);
      else if (shndx >= SHN_LORESERVE)
	/* BFD widens the reserved indexes to 32 bits.  */
	isym.st_shndx = shndx + 0xffff0000u;

      asymbol &sym = rec.symbol;
      sym.the_bfd = abfd;
      sym.value = isym.st_value;
      if (shndx == SHN_UNDEF)
	sym.section = bfd_und_section_ptr;
      else if (shndx == SHN_ABS)
	sym.section = bfd_abs_section_ptr;
      else if (shndx == SHN_COMMON)
	{
	  /* BFD keeps the size of a common symbol as its value.  */
	  sym.section = bfd_com_section_ptr;
	  sym.value = isym.st_size;
	}
      else if (shndx < sections.size () && sections[shndx] != nullptr)
	sym.section = sections[shndx];
      else
	sym.section = bfd_abs_section_ptr;
      if (linked)
	sym.value -= sym.section->vma;

      flagword flags = 0;
      switch (ELF64_ST_BIND (isym.st_info))
	{
	case STB_LOCAL:
	  flags |= BSF_LOCAL;
	  break;
	case STB_GLOBAL:
	  if (shndx != SHN_UNDEF && shndx != SHN_COMMON)
	    flags |= BSF_GLOBAL;
	  break;
	case STB_WEAK:
	  flags |= BSF_WEAK;
	  break;
	case STB_GNU_UNIQUE:
	  flags |= BSF_GNU_UNIQUE;
	  break;
	}
      switch (ELF64_ST_TYPE (isym.st_info))
	{
	case STT_SECTION:
	  flags |= BSF_SECTION_SYM | BSF_DEBUGGING;
	  /* Relocations of an object refer to its section symbols.  */
	  if (!linked)
	    flags |= BSF_SECTION_SYM_USED;
	  break;
	case STT_FILE:
	  flags |= BSF_FILE | BSF_DEBUGGING;
	  break;
	case STT_FUNC:
	  flags |= BSF_FUNCTION;
	  break;
	case STT_COMMON:
	  flags |= BSF_ELF_COMMON | BSF_OBJECT;
	  break;
	case STT_OBJECT:
	  flags |= BSF_OBJECT;
	  break;
	case STT_TLS:
	  flags |= BSF_THREAD_LOCAL;
	  break;
	case STT_LOPROC:
	  /* Relocation expression symbols.  */
	  flags |= BSF_RELC;
	  break;
	case STT_LOPROC + 1:
	  flags |= BSF_SRELC;
	  break;
	case STT_GNU_IFUNC:
	  flags |= BSF_GNU_INDIRECT_FUNCTION;
	  break;
	}
      if (dynamic)
	flags |= BSF_DYNAMIC;
      sym.flags = flags;

      /* A section symbol without a name is known by its section's.  */
      unsigned long iname = isym.st_name;
      if (want && !want (&sym))
	continue;
      if (iname == 0 && ELF64_ST_TYPE (isym.st_info) == STT_SECTION
	  && shndx < shdrs.size ())
	sym.name = shdrs[shndx].name.c_str ();
      else if (iname >= strtab.size)
	sym.name = iname == 0 ? "" : "(null)";
      else
	wanted_names.emplace_back (iname, i);
    }

  names.clear ();
  if (layout.strings != nullptr)
    {
      /* A mapped table's names are used where they lie, but for one
	 that runs to the end of the table without its terminator.  */
      for (const auto &wanted : wanted_names)
	{
	  const char *s = layout.strings + wanted.first;
	  size_t left = strtab.size - wanted.first;
	  if (memchr (s, '\0', left) != nullptr)
	    records[wanted.second].symbol.name = s;
	  else
	    {
	      name_at[wanted.second] = (long) names.size ();
	      names.insert (names.end (), s, s + left);
	      names.push_back ('\0');
	    }
	}
      wanted_names.clear ();
    }

  /* The names, a window of the string table at a time, copied so that
     one chunk holds no more than its own names.  */
  std::sort (wanted_names.begin (), wanted_names.end ());
  for (size_t w = 0; w < wanted_names.size ();)
    {
      uint64_t start = wanted_names[w].first;
      size_t end_w = w;
      while (end_w < wanted_names.size ()
	     && wanted_names[end_w].first - start <= string_window)
	end_w++;
      uint64_t stop = std::min<uint64_t> (strtab.size,
					  wanted_names[end_w - 1].first + 512);
      window.resize (stop - start);
      if (!read (strtab.offset + start, window.data (), window.size ()))
	return false;
      for (; w < end_w; w++)
	{
	  size_t i = wanted_names[w].second;
	  size_t off = wanted_names[w].first - start;
	  name_at[i] = (long) names.size ();
	  const char *s = window.data () + off;
	  const char *nul
	    = (const char *) memchr (s, '\0', window.size () - off);
	  if (nul != nullptr || stop == strtab.size)
	    names.insert (names.end (), s,
			  nul != nullptr ? nul
					 : window.data () + window.size ());
	  else if (!append_string_at (read, strtab, wanted_names[w].first,
				      &names))
	    return false;
	  names.push_back ('\0');
	}
    }

  pointers.clear ();
  for (size_t i = 0; i < n; i++)
    if (!want || want (&records[i].symbol))
      {
	if (name_at[i] >= 0)
	  records[i].symbol.name = names.data () + name_at[i];
	pointers.push_back (&records[i].symbol);
      }
  return true;
}

} /* namespace */

long
elf_symtab_read_chunks (struct bfd *abfd, bool dynamic,
			const elf_symbol_chunk_fn &fn, size_t chunk,
			const elf_symbol_want_fn &want)
{
  struct symtab_layout layout;
  int found = read_symtab_layout (abfd, dynamic, &layout);
  if (found <= 0)
    return found;
  if (chunk == 0)
    chunk = 1;
  auto read = [abfd] (uint64_t offset, void *buf, size_t count) {
    return read_at (abfd, offset, buf, count);
  };
  struct symtab_chunk buffers;
  for (uint64_t first = 1; first < layout.count; first += chunk)
    {
      size_t n = (size_t) std::min<uint64_t> (chunk, layout.count - first);
      if (!read_symtab_chunk (abfd, layout, first, n, read, want, &buffers))
	return -1;
      if (!buffers.pointers.empty ())
	fn (buffers.pointers.data (), (long) buffers.pointers.size ());
    }
  return (long) (layout.count - 1);
}

/* ------------------------------------------------------------------ */
/* Segments.  */

struct symfile_segment_data *
elf_reader_segments (struct bfd *abfd)
{
  std::vector<elf_program_header> phdrs = read_program_headers (abfd);
  std::vector<elf_program_header> segments;
  for (const auto &ph : phdrs)
    if (ph.type == PT_LOAD)
      segments.push_back (ph);
  if (segments.empty ())
    return nullptr;

  int num_segments = (int) segments.size ();
  struct symfile_segment_data *data = XCNEW (struct symfile_segment_data);
  data->num_segments = num_segments;
  data->segment_bases = XCNEWVEC (CORE_ADDR, num_segments);
  data->segment_sizes = XCNEWVEC (CORE_ADDR, num_segments);
  for (int i = 0; i < num_segments; i++)
    {
      data->segment_bases[i] = segments[i].vaddr;
      data->segment_sizes[i] = segments[i].memsz;
    }

  int num_sections = bfd_count_sections (abfd);
  data->segment_info = XCNEWVEC (int, num_sections);

  int i = 0;
  for (asection *sect = abfd->sections; sect != nullptr;
       sect = sect->next, i++)
    {
      if ((bfd_section_flags (sect) & SEC_ALLOC) == 0)
	continue;
      CORE_ADDR vma = bfd_section_vma (sect);
      for (int j = 0; j < num_segments; j++)
	if (segments[j].memsz > 0 && segments[j].vaddr <= vma
	    && vma < segments[j].vaddr + segments[j].memsz)
	  {
	    data->segment_info[i] = j + 1;
	    break;
	  }

      if (bfd_section_size (sect) > 0 && data->segment_info[i] == 0
	  && (bfd_section_flags (sect) & SEC_LOAD) != 0)
	emit_warning ("Loadable section \"%s\" outside of ELF segments",
		      bfd_section_name (sect));
    }

  return data;
}

/* ------------------------------------------------------------------ */
/* Minimal symbols.  */

struct minimal_symbol *
elf_record_minimal_symbol (const char *name, int name_len, int copy_name,
			   CORE_ADDR address, enum minsym_type ms_type,
			   asection *bfd_section, struct objfile *objfile)
{
  struct kezarch *arch = objfile_arch_if_any (objfile);
  if ((ms_type == MINSYM_TEXT || ms_type == MINSYM_TEXT_INDIRECT
       || ms_type == MINSYM_FILE_TEXT)
      && arch != nullptr)
    address = kezarch_addr_bits_remove (arch, address);

  return minsym_record_full (
    name, name_len, copy_name, address, ms_type,
    kez_bfd_section_index (objfile->obfd, bfd_section), objfile);
}

/* Push the pending stab-section record of the classification onto the
   file's chain.  */
static void
close_pending_record (struct elf_stab_info *dbx,
		      struct stab_section_info **sectinfo)
{
  if (*sectinfo != nullptr)
    {
      (*sectinfo)->next = dbx->stab_section_info;
      dbx->stab_section_info = *sectinfo;
      *sectinfo = nullptr;
    }
}

/* The BFD whose symbol tables are being read, when it is not the object
   file's own.  */
static struct bfd *elf_symbol_bfd;
/* The number of regular symbols the reader found, -1 outside the
   reader.  */
static long elf_regular_symcount = -1;

/* What the classification of a symbol table read in chunks carries from
   one chunk to the next: the file the symbols belong to and the pending
   stab-section record.  */
struct elf_classify_carry
{
  const char *filesymname = "";
  struct stab_section_info *sectinfo = nullptr;
};
static struct elf_classify_carry *elf_carry;

/* The length of the plain name of a default symbol version
   ("name@@VERSION"), which is also known by that name; -1 for any other
   name.  */
static int
default_version_name_length (const char *name)
{
  const char *atsign = strchr (name, '@');
  if (atsign != nullptr && atsign > name && atsign[1] == '@')
    return (int) (atsign - name);
  return -1;
}

/* What becomes of a symbol of a table, past the file symbols.  */
enum symbol_class
{
  SYMBOL_SKIPPED,
  /* A minimal symbol.  */
  SYMBOL_RECORDED,
  /* A local "Bbss.bss", "Ddata.data" or "Drodata.rodata" of an allocated
     data section: the address of a section of the file's stabs (or, when
     the objfile has no such section, a file-local data symbol).  */
  SYMBOL_STAB_SECTION,
};

/* How SYM of a table of kind TYPE, neither empty, special to the target
   nor a file symbol nor the dynamic trampoline of an imported function,
   is taken: for a recorded one (and a stab section), its type *MS_TYPE
   and address *SYMADDR.  */
static enum symbol_class
classify_symbol (int type, asymbol *sym, enum minsym_type *ms_type_p,
		 CORE_ADDR *symaddr_p)
{
  if ((sym->flags & BSF_SECTION_SYM) != 0)
    return SYMBOL_SKIPPED;
  if ((sym->flags & (BSF_LOCAL | BSF_GLOBAL | BSF_WEAK | BSF_GNU_UNIQUE)) == 0)
    return SYMBOL_SKIPPED;

  CORE_ADDR symaddr = sym->value + sym->section->vma;
  *symaddr_p = symaddr;
  enum minsym_type ms_type;
  int global = (sym->flags & (BSF_GLOBAL | BSF_WEAK | BSF_GNU_UNIQUE)) != 0;

  if (sym->section == bfd_abs_section_ptr)
    {
      unsigned int shndx
	= type == ST_SYNTHETIC
	    ? 0
	    : ((struct elf_symbol_view *) sym)->internal_elf_sym.st_shndx;
      switch (shndx)
	{
	case SHN_MIPS_TEXT_VALUE:
	  ms_type = MINSYM_TEXT;
	  break;
	case SHN_MIPS_DATA_VALUE:
	  ms_type = MINSYM_DATA;
	  break;
	case SHN_MIPS_ACOMMON_VALUE:
	  ms_type = MINSYM_BSS;
	  break;
	default:
	  ms_type = MINSYM_ABS;
	}
      if (ms_type != MINSYM_ABS && sym->name[0] == '.')
	return SYMBOL_SKIPPED;
    }
  else if ((sym->section->flags & SEC_CODE) != 0)
    {
      if (global)
	ms_type = (sym->flags & BSF_GNU_INDIRECT_FUNCTION) != 0
		    ? MINSYM_TEXT_INDIRECT
		    : MINSYM_TEXT;
      else if ((sym->name[0] == '.' && sym->name[1] == 'L'
		&& (sym->flags & BSF_SYNTHETIC) == 0)
	       || ((sym->flags & BSF_LOCAL) != 0 && sym->name[0] == '$'
		   && sym->name[1] == 'L'))
	return SYMBOL_SKIPPED;
      else
	ms_type = MINSYM_FILE_TEXT;
    }
  else if ((sym->section->flags & SEC_ALLOC) != 0)
    {
      if (global)
	ms_type
	  = (sym->section->flags & SEC_LOAD) != 0 ? MINSYM_DATA : MINSYM_BSS;
      else if ((sym->flags & BSF_LOCAL) != 0)
	{
	  ms_type = (sym->section->flags & SEC_LOAD) != 0 ? MINSYM_FILE_DATA
							  : MINSYM_FILE_BSS;
	  if (strcmp ("Bbss.bss", sym->name) == 0
	      || strcmp ("Ddata.data", sym->name) == 0
	      || strcmp ("Drodata.rodata", sym->name) == 0)
	    {
	      *ms_type_p = ms_type;
	      return SYMBOL_STAB_SECTION;
	    }
	}
      else
	ms_type = MINSYM_UNKNOWN;
    }
  else
    return SYMBOL_SKIPPED;
  *ms_type_p = ms_type;
  return SYMBOL_RECORDED;
}

void
elf_symbols_classify (struct objfile *objfile, int type,
		      long number_of_symbols, asymbol **symbol_table,
		      int copy_names)
{
  struct kezarch *arch = objfile_arch_if_any (objfile);
  auto *dbx
    = (struct elf_stab_info *) objfile_registry_get (objfile, stab_info_key);
  struct stab_section_info *sectinfo
    = elf_carry != nullptr ? elf_carry->sectinfo : nullptr;
  const char *filesymname = elf_carry != nullptr ? elf_carry->filesymname : "";
  int stripped = (elf_regular_symcount >= 0 ? elf_regular_symcount
					    : bfd_get_symcount (objfile->obfd))
		 == 0;
  int elf_make_msymbol_special_p = arch != nullptr;

  for (long i = 0; i < number_of_symbols; i++)
    {
      asymbol *sym = symbol_table[i];
      if (sym->name == nullptr || *sym->name == '\0')
	continue;

      if (bfd_is_target_special_symbol (objfile->obfd, sym))
	{
	  if (arch != nullptr && kezarch_record_special_symbol_p (arch))
	    kezarch_record_special_symbol (arch, objfile, sym);
	  continue;
	}

      CORE_ADDR offset = objfile_section_offset (
	objfile, kez_bfd_section_index (objfile->obfd, sym->section));

      if (type == ST_DYNAMIC && sym->section == bfd_und_section_ptr
	  && (sym->flags & BSF_FUNCTION) != 0)
	{
	  CORE_ADDR symaddr = sym->value;
	  if (symaddr == 0)
	    continue;

	  asection *sect;
	  for (sect = objfile->obfd->sections; sect != nullptr;
	       sect = sect->next)
	    {
	      if ((bfd_section_flags (sect) & SEC_ALLOC) == 0)
		continue;
	      if (symaddr >= bfd_section_vma (sect)
		  && symaddr
		       < bfd_section_vma (sect) + bfd_section_size (sect))
		break;
	    }
	  if (sect == nullptr)
	    continue;

	  if (strncmp (bfd_section_name (sect), ".plt", 4) != 0
	      && bfd_get_section_by_name (objfile->obfd, ".plt") != nullptr)
	    continue;

	  struct minimal_symbol *msym = minsym_record (
	    sym->name, symaddr, MINSYM_SOLIB_TRAMPOLINE,
	    kez_bfd_section_index (objfile->obfd, sect), objfile);
	  if (msym != nullptr)
	    minsym_filename_set (msym, filesymname);
	  continue;
	}

      if (type == ST_DYNAMIC && !stripped)
	continue;

      if ((sym->flags & BSF_FILE) != 0)
	{
	  if (dbx != nullptr)
	    close_pending_record (dbx, &sectinfo);
	  filesymname
	    = (const char *) bcache (sym->name, (int) strlen (sym->name) + 1,
				     objfile->per_bfd->filename_cache);
	  continue;
	}

      CORE_ADDR symaddr;
      enum minsym_type ms_type;
      enum symbol_class what = classify_symbol (type, sym, &ms_type, &symaddr);
      if (what == SYMBOL_SKIPPED)
	continue;
      if (what == SYMBOL_STAB_SECTION)
	{
	  int special_local_sect = -1;
	  if (strcmp ("Bbss.bss", sym->name) == 0)
	    special_local_sect = objfile->sect_index_bss;
	  else if (strcmp ("Ddata.data", sym->name) == 0)
	    {
	      if (objfile->sect_index_data == -1)
		raise_internal_error (__FILE__, __LINE__,
				      "sect_index_data not initialized");
	      special_local_sect = objfile->sect_index_data;
	    }
	  else
	    {
	      if (objfile->sect_index_rodata == -1)
		raise_internal_error (__FILE__, __LINE__,
				      "sect_index_rodata not initialized");
	      special_local_sect = objfile->sect_index_rodata;
	    }

	  if (special_local_sect >= 0 && dbx != nullptr)
	    {
	      if (sectinfo == nullptr)
		{
		  int max_index
		    = std::max (objfile->sect_index_bss,
				std::max (objfile->sect_index_data,
					  objfile->sect_index_rodata));
		  sectinfo = new stab_section_info ();
		  sectinfo->num_sections = max_index + 1;
		  sectinfo->sections.assign (max_index + 1, 0);
		  if (*filesymname == '\0')
		    raise_complaint (&symfile_complaints,
				     "elf/stab section information %s "
				     "without a preceding file symbol",
				     sym->name);
		  else
		    sectinfo->filename = filesymname;
		}
	      if (sectinfo->sections[special_local_sect] != 0)
		raise_complaint (
		  &symfile_complaints,
		  "duplicated elf/stab section "
		  "information for %s",
		  sectinfo->filename != nullptr ? sectinfo->filename : "");
	      /* An absolute symbol carries the address alone.  */
	      sectinfo->sections[special_local_sect]
		= sym->section == bfd_abs_section_ptr ? symaddr
						      : symaddr + offset;
	      continue;
	    }
	  if (special_local_sect >= 0)
	    continue;
	}

      struct minimal_symbol *msym = elf_record_minimal_symbol (
	sym->name, (int) strlen (sym->name), copy_names, symaddr, ms_type,
	sym->section, objfile);
      if (msym != nullptr)
	{
	  if (type != ST_SYNTHETIC)
	    minsym_size_set (
	      msym,
	      ((struct elf_symbol_view *) sym)->internal_elf_sym.st_size);
	  minsym_filename_set (msym, filesymname);
	  if (elf_make_msymbol_special_p)
	    kezarch_elf_make_msymbol_special (arch, sym, msym);
	}

      if (msym != nullptr)
	{
	  int len = default_version_name_length (sym->name);
	  if (len >= 0)
	    elf_record_minimal_symbol (sym->name, len, 1, symaddr, ms_type,
				       sym->section, objfile);
	}

      /* "name@plt" is also a trampoline to "name".  */
      if (msym != nullptr && ms_type == MINSYM_TEXT && type == ST_SYNTHETIC)
	{
	  int len = (int) strlen (sym->name);
	  if (len > 4 && strcmp (sym->name + len - 4, "@plt") == 0)
	    {
	      struct minimal_symbol *mtramp = elf_record_minimal_symbol (
		sym->name, len - 4, 1, symaddr, MINSYM_SOLIB_TRAMPOLINE,
		sym->section, objfile);
	      if (mtramp != nullptr)
		{
		  minsym_size_set (mtramp, minsym_size (msym));
		  minsym_created_by_debugger_set (mtramp);
		  minsym_filename_set (mtramp, minsym_filename (msym));
		  if (elf_make_msymbol_special_p)
		    kezarch_elf_make_msymbol_special (arch, sym, mtramp);
		}
	    }
	}
    }

  if (elf_carry != nullptr)
    {
      elf_carry->sectinfo = sectinfo;
      elf_carry->filesymname = filesymname;
    }
  else if (dbx != nullptr)
    close_pending_record (dbx, &sectinfo);
}

/* "maintenance set elf-symbol-threads": the threads that classify the
   regular symbol table of a large file, the main thread included; 0 for
   the default.  */
int elf_symbol_threads = 0;
/* "maintenance set elf-symbol-chunk": the entries of a symbol table read
   and classified at a time.  */
unsigned int elf_symbol_chunk = 4096;
/* A table of fewer chunks than this is classified on the main thread
   alone: the helpers would cost more than they save.  */
static const size_t chunks_for_helpers = 4;

namespace
{

/* The threads that classify a table of CHUNKS chunks.  */
int
elf_symbol_threads_for (size_t chunks)
{
  if (elf_symbol_threads > 0)
    return worker_threads_for (elf_symbol_threads, chunks);
  return std::min (worker_threads_for (0, chunks), 8);
}

/* What a helper made of one chunk of the regular table: its minimal
   symbols, and the names of its file symbols (each with its terminating
   zero, in table order), which the symbols after them in the chunk are
   of.  */
struct classified_chunk
{
  struct minsym_batch *batch = minsym_batch_new ();
  std::vector<char> files;
  size_t file_count = 0;

  classified_chunk () = default;
  classified_chunk (const classified_chunk &) = delete;
  ~classified_chunk ()
  {
    minsym_batch_free (batch);
  }
};

/* One symbol of a chunk as classify_symbol takes it.  */
struct chunk_symbol
{
  asymbol *sym;
  /* Of a recorded one: its type and address; the file symbols are
     marked by FILE.  */
  enum minsym_type ms_type;
  CORE_ADDR symaddr;
  bool file;
};

/* Record the N symbols SYMBOLS of a chunk of the regular table of
   OBJFILE into *OUT on a helper, as elf_symbols_classify records them:
   the file of each symbol is that of the last file symbol before it in
   the chunk (FILE N of the batch is the Nth of OUT->FILES), or the one
   the chunks before give it (FILE 0).  Gives the chunk up, before it
   records anything, for a stab-section record, which completes the
   file's stabs and may complain.  */
void
classify_chunk_ahead (struct objfile *objfile, asymbol **symbols, size_t n,
		      struct classified_chunk *out)
{
  struct bfd *abfd = objfile->obfd;
  static thread_local std::vector<struct chunk_symbol> taken;
  taken.clear ();
  int records = 0;
  size_t name_bytes = 0;
  for (size_t i = 0; i < n; i++)
    {
      asymbol *sym = symbols[i];
      if (sym->name == nullptr || *sym->name == '\0')
	continue;
      /* (No architecture that records the target's own symbols reads
	 its tables here.)  */
      if (bfd_is_target_special_symbol (abfd, sym))
	continue;
      if ((sym->flags & BSF_FILE) != 0)
	{
	  taken.push_back ({ sym, MINSYM_UNKNOWN, 0, true });
	  continue;
	}
      enum minsym_type ms_type;
      CORE_ADDR symaddr;
      enum symbol_class what
	= classify_symbol (ST_REGULAR, sym, &ms_type, &symaddr);
      if (what == SYMBOL_STAB_SECTION)
	throw worker_gave_up ();
      if (what == SYMBOL_RECORDED)
	{
	  taken.push_back ({ sym, ms_type, symaddr, false });
	  size_t len = strlen (sym->name);
	  int plain = default_version_name_length (sym->name);
	  records += plain >= 0 ? 2 : 1;
	  /* A name of the mapped table is kept where it lies, unless it
	     has a demangled form (which those starting with '_' may).  */
	  if (sym->name[0] == '_' || !minsym_name_lasts (sym->name))
	    name_bytes += len + 1;
	  name_bytes += plain >= 0 ? (size_t) plain + 1 : 0;
	}
    }

  /* The batch holds its records and their names until they are
     installed: room for just those (a demangled name takes more).  */
  minsym_batch_reserve (out->batch, records);
  minsym_batch_reserve_names (out->batch, name_bytes);
  int file = 0;
  for (size_t k = 0; k < taken.size (); k++)
    {
      const struct chunk_symbol &c = taken[k];
      const char *name = c.sym->name;
      int len = (int) strlen (name);
      if (c.file)
	{
	  out->files.insert (out->files.end (), name, name + len + 1);
	  file = (int) ++out->file_count;
	  continue;
	}
      int section = kez_bfd_section_index (abfd, c.sym->section);
      if (!minsym_batch_record (
	    out->batch, name, len, c.symaddr, c.ms_type, section, true,
	    ((struct elf_symbol_view *) c.sym)->internal_elf_sym.st_size, file,
	    objfile))
	continue;
      int plain = default_version_name_length (name);
      if (plain >= 0)
	minsym_batch_record (out->batch, name, plain, c.symaddr, c.ms_type,
			     section, false, 0, -1, objfile);
    }
}

/* A file descriptor, closed with its holder (-1: none).  */
struct descriptor_closer
{
  int fd;
  ~descriptor_closer ()
  {
    if (fd >= 0)
      close (fd);
  }
};

/* What the chunk being recorded on the main thread could not be read
   with.  */
struct unreadable_chunk
{
};

} /* namespace */

/* Read the regular table of ABFD, OBJFILE's file, CHUNK entries at a
   time, each chunk read and classified on a helper thread and its
   symbols recorded here in table order, CARRY going from chunk to chunk
   as elf_symbols_classify carries it, so that the minimal symbols, their
   order and every message are those of elf_symbols_classify of each
   chunk in turn (a chunk a helper gave up is done that way).  The number
   of symbols; -1 when the table cannot be read; -2 when it is not read
   this way (a small table, one thread, an architecture with symbols of
   its own, a file that is not plain), nothing being done then.  */
static long
read_regular_table_ahead (struct objfile *objfile, struct bfd *abfd,
			  struct elf_classify_carry *carry, size_t chunk)
{
  struct objfile_per_bfd *pb = objfile->per_bfd;
  if (pb->minsyms_read)
    return -2;
  struct kezarch *arch = objfile_arch_if_any (objfile);
  if (arch != nullptr
      && (kezarch_record_special_symbol_p (arch)
	  || !kezarch_elf_msymbol_special_default_p (arch)
	  || kezarch_debug >= 2))
    return -2;
  if (abfd->my_archive != nullptr || (abfd->flags & BFD_IN_MEMORY) != 0
      || bfd_get_filename (abfd) == nullptr)
    return -2;
  if (chunk == 0)
    chunk = 1;
  struct symtab_layout layout;
  if (read_symtab_layout (abfd, false, &layout) <= 0)
    return -2;
  size_t chunks = (size_t) ((layout.count - 1 + chunk - 1) / chunk);
  if (chunks < chunks_for_helpers)
    return -2;
  int threads = elf_symbol_threads_for (chunks);
  if (threads <= 1)
    return -2;

  /* The helpers read the file on a descriptor of their own, whose reads
     move no position that BFD's share: one of the very file BFD
     reads.  */
  struct descriptor_closer file
    = { open (bfd_get_filename (abfd), O_RDONLY | O_CLOEXEC) };
  struct stat own, bfds;
  if (file.fd < 0 || fstat (file.fd, &own) != 0 || bfd_stat (abfd, &bfds) != 0
      || own.st_dev != bfds.st_dev || own.st_ino != bfds.st_ino
      || own.st_size != bfds.st_size || own.st_mtime != bfds.st_mtime)
    {
      bfd_set_error (bfd_error_no_error);
      return -2;
    }
  int fd = file.fd;
  auto read_own = [fd] (uint64_t offset, void *buf, size_t count) {
    char *p = (char *) buf;
    while (count > 0)
      {
	ssize_t got = pread (fd, p, count, (off_t) offset);
	if (got < 0 && errno == EINTR)
	  continue;
	if (got <= 0)
	  return false;
	p += got;
	offset += got;
	count -= got;
      }
    return true;
  };
  auto read_bfd = [abfd] (uint64_t offset, void *buf, size_t count) {
    return read_at (abfd, offset, buf, count);
  };

  /* The helpers stay at most WINDOW chunks ahead: chunk I is classified
     into the slot I % WINDOW, which the chunk before it there left.  */
  const size_t window = 2 * (size_t) threads;
  std::vector<struct classified_chunk> slots (std::min (chunks, window));
  auto *dbx
    = (struct elf_stab_info *) objfile_registry_get (objfile, stab_info_key);
  struct symtab_chunk here;
  std::vector<const char *> files;
  try
    {
      run_ordered (
	chunks, threads, window,
	[&] (size_t i) {
	  static thread_local struct symtab_chunk ahead;
	  uint64_t first = 1 + (uint64_t) i * chunk;
	  size_t n = (size_t) std::min<uint64_t> (chunk, layout.count - first);
	  /* The main thread meets what a failed read meets.  */
	  if (!read_symtab_chunk (abfd, layout, first, n, read_own, nullptr,
				  &ahead))
	    throw worker_gave_up ();
	  classify_chunk_ahead (objfile, ahead.pointers.data (),
				ahead.pointers.size (),
				&slots[i % slots.size ()]);
	},
	[&] (size_t i, bool done) {
	  struct classified_chunk &slot = slots[i % slots.size ()];
	  if (!done)
	    {
	      minsym_batch_clear (slot.batch);
	      slot.files.clear ();
	      slot.file_count = 0;
	      uint64_t first = 1 + (uint64_t) i * chunk;
	      size_t n
		= (size_t) std::min<uint64_t> (chunk, layout.count - first);
	      if (!read_symtab_chunk (abfd, layout, first, n, read_bfd,
				      nullptr, &here))
		throw unreadable_chunk ();
	      if (!here.pointers.empty ())
		elf_symbols_classify (objfile, ST_REGULAR,
				      (long) here.pointers.size (),
				      here.pointers.data (), 0);
	      return;
	    }
	  files.assign (1, carry->filesymname);
	  const char *name = slot.files.data ();
	  for (size_t k = 0; k < slot.file_count; k++)
	    {
	      if (dbx != nullptr)
		close_pending_record (dbx, &carry->sectinfo);
	      int len = (int) strlen (name);
	      files.push_back (
		(const char *) bcache (name, len + 1, pb->filename_cache));
	      name += len + 1;
	    }
	  minsym_batch_append (slot.batch, files.data (), arch, objfile);
	  carry->filesymname = files.back ();
	  slot.files.clear ();
	  slot.file_count = 0;
	});
    }
  catch (const unreadable_chunk &)
    {
      return -1;
    }
  return (long) (layout.count - 1);
}

/* A .got.plt slot of an imported function: "NAME@got.plt" and the
   slot's address.  */
struct got_plt_slot
{
  std::string name;
  CORE_ADDR address;
};

/* The relocation type that fills a slot with what an indirect function's
   selector returns, on the architecture of ABFD; 0 when unknown.  */
static unsigned
irelative_reloc_type (struct bfd *abfd, bool is64)
{
  if (bfd_get_arch (abfd) == bfd_arch_i386)
    return is64 ? 37 /* R_X86_64_IRELATIVE */ : 42 /* R_386_IRELATIVE */;
  return 0;
}

/* NAME without the version a dynamic symbol carries ("@VER", "@@VER").  */
static std::string
unversioned_name (const char *name)
{
  std::string s (name);
  size_t at = s.find ('@');
  if (at != std::string::npos && at > 0)
    s.resize (at);
  return s;
}

/* Add to *SLOTS a "NAME@got.plt" entry for each slot of UNNAMED (slot
   address, selector address): a slot filled by an indirect function's
   selector at start-up carries no symbol, so it is named after every
   indirect function whose selector that is, found among DYN_SYMBOLS and
   else in the regular symbol table of OBJFILE.  */
static void
name_irelative_slots (
  struct objfile *objfile, asymbol **dyn_symbols, long dyn_count,
  const std::vector<std::pair<CORE_ADDR, CORE_ADDR>> &unnamed,
  std::vector<got_plt_slot> *slots)
{
  if (unnamed.empty ())
    return;
  std::multimap<CORE_ADDR, std::string> ifuncs;
  auto is_ifunc = [] (const asymbol *sym) {
    return (sym->flags & BSF_GNU_INDIRECT_FUNCTION) != 0
	   && sym->section != nullptr && sym->section != bfd_und_section_ptr;
  };
  for (long i = 0; i < dyn_count; i++)
    if (is_ifunc (dyn_symbols[i]))
      ifuncs.emplace (dyn_symbols[i]->value + dyn_symbols[i]->section->vma,
		      unversioned_name (bfd_asymbol_name (dyn_symbols[i])));

  std::set<CORE_ADDR> missing;
  for (const auto &slot : unnamed)
    if (ifuncs.find (slot.second) == ifuncs.end ())
      missing.insert (slot.second);
  if (!missing.empty ())
    elf_symtab_read_chunks (
      objfile->obfd, false,
      [&] (asymbol **symbols, long n) {
	for (long i = 0; i < n; i++)
	  if (is_ifunc (symbols[i]))
	    ifuncs.emplace (symbols[i]->value + symbols[i]->section->vma,
			    unversioned_name (bfd_asymbol_name (symbols[i])));
      },
      4096,
      [&] (const asymbol *sym) {
	return is_ifunc (sym)
	       && missing.count (sym->value + sym->section->vma) != 0;
      });

  for (const auto &slot : unnamed)
    {
      std::set<std::string> names;
      auto range = ifuncs.equal_range (slot.second);
      for (auto it = range.first; it != range.second; ++it)
	if (!it->second.empty ())
	  names.insert (it->second);
      for (const std::string &name : names)
	slots->push_back ({ name + "@got.plt", slot.first });
    }
}

/* Add to *SLOTS a "NAME@got.plt" entry for every .got.plt slot of an
   imported function, using DYN_SYMBOLS (the dynamic symbol table, in ELF
   order without the null entry), and for every slot of an indirect
   function of the file itself.  */
static void
elf_rel_plt_read_minimal_symbols (struct objfile *objfile,
				  asymbol **dyn_symbols, long dyn_count,
				  std::vector<got_plt_slot> *slots)
{
  struct bfd *obfd = objfile->obfd;
  if (objfile->separate_debug_objfile_backlink != nullptr)
    return;

  std::vector<elf_section_header> shdrs = read_section_headers (obfd);
  if (shdrs.empty ())
    return;

  unsigned plt_elf_idx = 0;
  for (unsigned i = 0; i < shdrs.size (); i++)
    if (shdrs[i].name == ".plt")
      {
	plt_elf_idx = i;
	break;
      }
  if (plt_elf_idx == 0 || bfd_get_section_by_name (obfd, ".plt") == nullptr)
    return;

  const char *got_suffix = "@got.plt";
  asection *got_plt = bfd_get_section_by_name (obfd, ".got.plt");
  if (got_plt == nullptr)
    {
      got_plt = bfd_get_section_by_name (obfd, ".got");
      if (got_plt == nullptr)
	return;
    }

  /* The relocations that fill the slots name the .plt section as the one
     they apply to; current linkers name the slot section itself.  */
  unsigned got_plt_elf_idx = 0;
  for (unsigned i = 0; i < shdrs.size (); i++)
    if (shdrs[i].name == bfd_section_name (got_plt))
      {
	got_plt_elf_idx = i;
	break;
      }
  const elf_section_header *relplt = nullptr;
  for (const auto &sh : shdrs)
    if ((sh.info == plt_elf_idx
	 || (got_plt_elf_idx != 0 && sh.info == got_plt_elf_idx))
	&& (sh.type == SHT_REL || sh.type == SHT_RELA))
      {
	relplt = &sh;
	break;
      }
  bool is64 = bfd_get_arch_size (obfd) == 64;
  /* Each relocation holds at least its address and its info word, and
     the section lies within the file; a damaged header gives no slots.  */
  uint64_t min_entsize = is64 ? 16 : 8;
  if (relplt == nullptr || relplt->entsize < min_entsize
      || relplt->size > (uint64_t) bfd_get_file_size (obfd))
    return;

  size_t count = relplt->size / relplt->entsize;
  std::vector<kez_byte> raw (relplt->size);
  if (!read_at (obfd, relplt->offset, raw.data (), raw.size ()))
    return;

  CORE_ADDR got_start = bfd_section_vma (got_plt);
  CORE_ADDR got_end = got_start + bfd_section_size (got_plt);
  unsigned irelative = irelative_reloc_type (obfd, is64);
  bool rela = relplt->type == SHT_RELA;
  int word = is64 ? 8 : 4;
  /* Slots filled by a selector: (slot address, selector address).  */
  std::vector<std::pair<CORE_ADDR, CORE_ADDR>> unnamed;

  for (size_t reloc = 0; reloc < count; reloc++)
    {
      const kez_byte *p = raw.data () + reloc * relplt->entsize;
      uint64_t address, info;
      unsigned long symidx;
      unsigned type;
      if (is64)
	{
	  address = get_field (obfd, p, 8);
	  info = get_field (obfd, p + 8, 8);
	  symidx = ELF64_R_SYM (info);
	  type = ELF64_R_TYPE (info);
	}
      else
	{
	  address = get_field (obfd, p, 4);
	  info = get_field (obfd, p + 4, 4);
	  symidx = ELF32_R_SYM (info);
	  type = ELF32_R_TYPE (info);
	}

      if (address < got_start || address >= got_end)
	continue;
      if (symidx == 0 && irelative != 0 && type == irelative)
	{
	  /* The selector is the addend: in the relocation, or in the slot
	     itself for relocations without one.  */
	  CORE_ADDR selector;
	  if (rela && relplt->entsize >= (uint64_t) 3 * word)
	    selector = get_field (obfd, p + 2 * word, word);
	  else
	    {
	      kez_byte buf[8];
	      if ((got_plt->flags & SEC_HAS_CONTENTS) == 0
		  || !read_at (obfd, got_plt->filepos + (address - got_start),
			       buf, word))
		continue;
	      selector = get_field (obfd, buf, word);
	    }
	  unnamed.push_back ({ address, selector });
	  continue;
	}
      if (symidx == 0 || (long) symidx > dyn_count)
	continue;

      slots->push_back (
	{ std::string (bfd_asymbol_name (dyn_symbols[symidx - 1]))
	    + got_suffix,
	  address });
    }
  name_irelative_slots (objfile, dyn_symbols, dyn_count, unnamed, slots);
}

/* Record the minimal symbols of SLOTS, in the slot section of OBJFILE.  */
static void
record_got_plt_slots (struct objfile *objfile,
		      const std::vector<got_plt_slot> &slots)
{
  if (slots.empty ())
    return;
  struct bfd *obfd = objfile->obfd;
  asection *got_plt = bfd_get_section_by_name (obfd, ".got.plt");
  if (got_plt == nullptr)
    got_plt = bfd_get_section_by_name (obfd, ".got");
  int got_index = kez_bfd_section_index (obfd, got_plt);
  int ptr_size = objfile_pointer_size (objfile);
  for (const auto &slot : slots)
    {
      struct minimal_symbol *msym = minsym_record_full (
	slot.name.c_str (), (int) slot.name.size (), 1, slot.address,
	MINSYM_SLOT_GOT_PLT, got_index, objfile);
      if (msym != nullptr)
	minsym_size_set (msym, ptr_size);
    }
}

/* Release the stab-section chain of OBJFILE.  */
static void
free_elf_stab_info (void *arg)
{
  auto *objfile = (struct objfile *) arg;
  auto *dbx
    = (struct elf_stab_info *) objfile_registry_get (objfile, stab_info_key);
  if (dbx == nullptr)
    return;
  while (dbx->stab_section_info != nullptr)
    {
      struct stab_section_info *next = dbx->stab_section_info->next;
      delete dbx->stab_section_info;
      dbx->stab_section_info = next;
    }
  delete dbx;
  objfile_registry_set (objfile, stab_info_key, nullptr);
}

/* A private BFD of the same file as ABFD, to read the symbol tables into
   and close once the minimal symbols are recorded: BFD keeps what it reads
   for as long as the BFD lives, and the minimal symbols keep copies of all
   they need.  ABFD itself when the file cannot be opened again as the same
   object (an archive member, a file in memory, a file changed since).  */
static struct bfd *
open_symbol_bfd (struct bfd *abfd)
{
  if (abfd->my_archive != nullptr || (abfd->flags & BFD_IN_MEMORY) != 0
      || bfd_get_filename (abfd) == nullptr)
    return abfd;
  struct bfd *copy
    = bfd_openr (bfd_get_filename (abfd), bfd_get_target (abfd));
  if (copy == nullptr)
    return abfd;
  if (!bfd_check_format (copy, bfd_object)
      || bfd_count_sections (copy) != bfd_count_sections (abfd)
      || bfd_get_size (copy) != bfd_get_size (abfd)
      || bfd_get_mtime (copy) != bfd_get_mtime (abfd)
      || bfd_get_symtab_upper_bound (copy)
	   != bfd_get_symtab_upper_bound (abfd))
    {
      bfd_close (copy);
      return abfd;
    }
  return copy;
}

/* Close the private symbol BFD at ARG (a struct bfd **), once.  */
static void
close_symbol_bfd (void *arg)
{
  auto **symbfd = (struct bfd **) arg;
  if (*symbfd != nullptr && *symbfd == elf_symbol_bfd)
    {
      bfd_close (*symbfd);
      elf_symbol_bfd = nullptr;
    }
  *symbfd = nullptr;
}

static void
forget_regular_symcount (void *)
{
  elf_regular_symcount = -1;
}

static void
forget_classify_carry (void *)
{
  elf_carry = nullptr;
}

/* Free an array of BFD symbols read with malloc.  */
static void
free_symbol_array (void *arg)
{
  free (arg);
}

/* Whether ABFD has PLT entries or relocations of .plt or .got.plt slots:
   those are named from the dynamic symbols.  */
static bool
has_plt_entries (struct bfd *abfd)
{
  std::vector<elf_section_header> shdrs = read_section_headers (abfd);
  if (shdrs.empty ())
    return true;
  for (const auto &sh : shdrs)
    {
      if (sh.name.compare (0, 4, ".plt") == 0
	  || sh.name.compare (0, 5, ".iplt") == 0)
	return true;
      if ((sh.type == SHT_REL || sh.type == SHT_RELA) && sh.info != 0
	  && sh.info < shdrs.size ()
	  && (shdrs[sh.info].name == ".plt"
	      || shdrs[sh.info].name == ".got.plt"
	      || shdrs[sh.info].name == ".got"))
	return true;
    }
  return false;
}

/* Read one symbol table of SYMBFD through BFD's symbol objects into
   *TABLE (freed by a cleanup pushed here for the regular table, held by
   SYMBFD for the dynamic one); the number read.  */
static long
canonicalize_symbols (struct objfile *objfile, struct bfd *symbfd,
		      bool dynamic, asymbol ***table)
{
  *table = nullptr;
  long storage_needed = dynamic ? bfd_get_dynamic_symtab_upper_bound (symbfd)
				: bfd_get_symtab_upper_bound (symbfd);
  if (storage_needed < 0 && !dynamic)
    raise_error ("Can't read symbols from %s: %s",
		 bfd_get_filename (objfile->obfd),
		 bfd_errmsg (bfd_get_error ()));
  if (storage_needed <= 0)
    return 0;
  long count;
  if (dynamic)
    {
      *table = (asymbol **) bfd_alloc (symbfd, storage_needed);
      count = bfd_canonicalize_dynamic_symtab (symbfd, *table);
    }
  else
    {
      *table = (asymbol **) xmalloc (storage_needed);
      cleanup_push (free_symbol_array, *table);
      count = bfd_canonicalize_symtab (symbfd, *table);
    }
  if (count < 0)
    raise_error ("Can't read symbols from %s: %s",
		 bfd_get_filename (objfile->obfd),
		 bfd_errmsg (bfd_get_error ()));
  return count;
}

/* Install the minimal symbols recorded for OBJFILE and run the reader's
   cleanups down to BACK_TO.  */
static void
finish_minsyms_read (struct objfile *objfile, struct cleanup *back_to)
{
  minsym_install (objfile);
  cleanup_run_to (back_to);
#ifdef __GLIBC__
  /* Give back what the symbol tables and the recording took.  */
  malloc_trim (0);
#endif

  if (symtab_create_debug)
    stream_printf (stdlog_stream, "Done reading minimal symbols.\n");
}

void
elf_minsyms_read (struct objfile *objfile, int, asection *stabsect,
		  asection *mdebugsect)
{
  struct bfd *abfd = objfile->obfd;

  if (symtab_create_debug)
    stream_printf (stdlog_stream,
		   "Reading minimal symbols of objfile %s ...\n",
		   objfile_name (objfile));

  if (objfile->per_bfd->minsyms_read && stabsect == nullptr
      && mdebugsect == nullptr)
    {
      if (symtab_create_debug)
	stream_printf (stdlog_stream, "... minimal symbols previously read\n");
      return;
    }

  minsym_collection_open ();
  struct cleanup *back_to = minsym_collection_discard_cleanup ();
  /* Where the string tables whose names are used in place lie.  */
  std::vector<file_ptr> mapped;

  objfile_registry_set (objfile, stab_info_key, new elf_stab_info ());
  cleanup_push (free_elf_stab_info, objfile);

  elf_regular_symcount = 0;
  cleanup_push (forget_regular_symcount, nullptr);

  bool x86 = bfd_get_arch (abfd) == bfd_arch_i386;
  bool separate = objfile->separate_debug_objfile_backlink != nullptr;
  /* Synthetic symbols come from the parent's BFD for a separate debug
     file.  */
  auto synthetic_bfd = [objfile, separate] (struct bfd *symbfd) {
    return separate ? objfile->separate_debug_objfile_backlink->obfd : symbfd;
  };
  struct bfd *symbfd = nullptr;
  asymbol *synthsyms = nullptr;
  long synthcount = 0;
  std::vector<got_plt_slot> slots;

  if (!read_section_headers (abfd).empty ())
    {
      /* BFD's symbol objects are made only for what needs them, the
	 dynamic symbols that name the PLT entries and .got.plt slots (and,
	 on targets whose synthetic symbols come from the regular table
	 too, that table), in a private BFD of the file closed before the
	 tables are read, so that they and the minimal symbols are never
	 held together.  The symbols made of them are recorded afterwards,
	 in the order they always had.  */
      if (has_plt_entries (abfd) || separate || !x86)
	{
	  symbfd = open_symbol_bfd (abfd);
	  elf_symbol_bfd = symbfd != abfd ? symbfd : nullptr;
	  cleanup_push (close_symbol_bfd, &symbfd);
	  asymbol **regular = nullptr, **dynamic = nullptr;
	  long nregular = 0;
	  if (!x86)
	    nregular = canonicalize_symbols (objfile, symbfd, false, &regular);
	  long ndynamic
	    = canonicalize_symbols (objfile, symbfd, true, &dynamic);
	  if (ndynamic > 0)
	    elf_rel_plt_read_minimal_symbols (objfile, dynamic, ndynamic,
					      &slots);
	  synthcount = bfd_get_synthetic_symtab (synthetic_bfd (symbfd),
						 nregular, regular, ndynamic,
						 dynamic, &synthsyms);
	  if (synthcount > 0)
	    {
	      cleanup_push (free_symbol_array, synthsyms);
	      /* The synthetic symbols outlive the private BFD: their
		 sections become the same sections of the file's own.  */
	      if (symbfd != abfd)
		for (long i = 0; i < synthcount; i++)
		  {
		    asymbol &sym = synthsyms[i];
		    if (sym.section != nullptr && sym.section->owner == symbfd)
		      {
			asection *own = abfd->sections;
			while (own != nullptr
			       && own->index != sym.section->index)
			  own = own->next;
			sym.section
			  = own != nullptr ? own : bfd_abs_section_ptr;
		      }
		    if (sym.the_bfd == symbfd)
		      sym.the_bfd = abfd;
		  }
	    }
	  else
	    synthcount = 0;
	  close_symbol_bfd (&symbfd);
	}

      /* The tables are read from the file a chunk at a time, so that only
	 the minimal symbols grow with the table.  */
      struct kezarch *arch = objfile_arch_if_any (objfile);
      bool special = arch != nullptr && kezarch_record_special_symbol_p (arch);
      auto read_table = [objfile, abfd, special, &mapped] (bool dynamic) {
	record_names_in_place (abfd, dynamic, &mapped);
	struct elf_classify_carry carry;
	elf_carry = &carry;
	cleanup_push (forget_classify_carry, nullptr);
	/* Beside a regular table, the dynamic one gives only the
	   trampolines of imported functions with an address: its other
	   names are not read (they lie in hash order).  */
	elf_symbol_want_fn want;
	if (dynamic && elf_regular_symcount > 0 && !special)
	  want = [] (const asymbol *sym) {
	    return sym->section == bfd_und_section_ptr
		   && (sym->flags & BSF_FUNCTION) != 0 && sym->value != 0;
	  };
	long count = dynamic ? -2
			     : read_regular_table_ahead (objfile, abfd, &carry,
							 elf_symbol_chunk);
	if (count == -2)
	  count = elf_symtab_read_chunks (
	    abfd, dynamic,
	    [objfile, dynamic] (asymbol **symbols, long n) {
	      elf_symbols_classify (objfile, dynamic ? ST_DYNAMIC : ST_REGULAR,
				    n, symbols, 0);
	    },
	    elf_symbol_chunk, want);
	auto *dbx = (struct elf_stab_info *) objfile_registry_get (
	  objfile, stab_info_key);
	if (dbx != nullptr)
	  close_pending_record (dbx, &carry.sectinfo);
	delete carry.sectinfo;
	forget_classify_carry (nullptr);
	return count;
      };
      long symcount = read_table (false);
      if (symcount >= 0)
	{
	  elf_regular_symcount = symcount;
	  if (read_table (true) >= 0)
	    {
	      record_got_plt_slots (objfile, slots);
	      if (synthcount > 0)
		{
		  std::vector<asymbol *> synth_symbol_table (synthcount);
		  for (long i = 0; i < synthcount; i++)
		    synth_symbol_table[i] = synthsyms + i;
		  elf_symbols_classify (objfile, ST_SYNTHETIC, synthcount,
					synth_symbol_table.data (), 1);
		}
	      finish_minsyms_read (objfile, back_to);
	      /* The names are read again only by a walk over them.  */
	      for (file_ptr at : mapped)
		kez_bfd_file_range_release_pages (abfd, at);
	      return;
	    }
	}
    }

  /* A file that cannot be read in chunks is read through BFD's symbol
     objects alone, in a private BFD of the file.  */
  slots.clear ();
  symbfd = open_symbol_bfd (abfd);
  elf_symbol_bfd = symbfd != abfd ? symbfd : nullptr;
  cleanup_push (close_symbol_bfd, &symbfd);

  asymbol **symbol_table = nullptr;
  long symcount = canonicalize_symbols (objfile, symbfd, false, &symbol_table);
  elf_regular_symcount = symcount;
  elf_symbols_classify (objfile, ST_REGULAR, symcount, symbol_table, 0);

  /* On x86 the synthetic symbols are made from the dynamic symbols alone:
     the regular table goes before the dynamic one is read, so that the
     two are never held together.  */
  if (symbfd != abfd && x86 && !separate)
    {
      close_symbol_bfd (&symbfd);
      symbfd = open_symbol_bfd (abfd);
      elf_symbol_bfd = symbfd != abfd ? symbfd : nullptr;
      symcount = 0;
      if (symbol_table != nullptr)
	symbol_table[0] = nullptr;
    }

  asymbol **dyn_symbol_table = nullptr;
  long dynsymcount
    = canonicalize_symbols (objfile, symbfd, true, &dyn_symbol_table);
  if (dynsymcount > 0)
    {
      elf_symbols_classify (objfile, ST_DYNAMIC, dynsymcount, dyn_symbol_table,
			    0);
      elf_rel_plt_read_minimal_symbols (objfile, dyn_symbol_table, dynsymcount,
					&slots);
      record_got_plt_slots (objfile, slots);
    }

  synthsyms = nullptr;
  synthcount
    = bfd_get_synthetic_symtab (synthetic_bfd (symbfd), symcount, symbol_table,
				dynsymcount, dyn_symbol_table, &synthsyms);
  if (synthcount > 0)
    {
      cleanup_push (free_symbol_array, synthsyms);
      std::vector<asymbol *> synth_symbol_table (synthcount);
      for (long i = 0; i < synthcount; i++)
	synth_symbol_table[i] = synthsyms + i;
      elf_symbols_classify (objfile, ST_SYNTHETIC, synthcount,
			    synth_symbol_table.data (), 1);
    }

  /* Every name is in the byte cache now: release BFD's tables before the
     symbols are installed.  */
  close_symbol_bfd (&symbfd);
  finish_minsyms_read (objfile, back_to);
}

/* ------------------------------------------------------------------ */
/* The reader.  */

static const struct sym_fns *elf_sym_fns_lazy_psyms_p;
static const struct sym_fns *elf_sym_fns_index_p;

void
elf_reader_read (struct objfile *objfile, int add_flags)
{
  struct bfd *abfd = objfile->obfd;
  asection *stabsect = bfd_get_section_by_name (abfd, ".stab");
  asection *mdebugsect = bfd_get_section_by_name (abfd, ".mdebug");

  /* The partial symtabs are built next: their DWARF sections are read
     meanwhile.  */
  if ((add_flags & SYMFILE_ADD_NO_READ) == 0)
    dwarf2_sections_prefetch (objfile);
  elf_minsyms_read (objfile, add_flags, stabsect, mdebugsect);

  /* Stabs give partial symbol tables expanded on demand.  */
  if (stabsect != nullptr)
    {
      elfstab_read (objfile, stabsect);
      if (!dwarf2_objfile_has_info (objfile))
	objfile_set_sym_fns (objfile, elf_sym_fns_lazy_psyms_p);
    }
  /* ECOFF symbolic information gives partial tables.  Information that
     cannot be read is reported and costs the file's other symbols
     nothing.  */
  if (mdebugsect != nullptr)
    {
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	mdebug_build_psymtabs_from_section (
	  objfile, mdebug_swap_for_bfd (abfd), mdebugsect);
      });
      if (rec.reason < 0)
	exception_report (stderr_stream, rec);
    }

  if (dwarf2_objfile_has_info (objfile))
    {
      if (!objfile_has_partial_table (objfile) && dwarf2_index_read (objfile))
	objfile_set_sym_fns (objfile, elf_sym_fns_index_p);
      else
	objfile_set_sym_fns (objfile, elf_sym_fns_lazy_psyms_p);
    }
  else if (mdebugsect != nullptr && objfile->psymtabs != nullptr)
    objfile_set_sym_fns (objfile, elf_sym_fns_lazy_psyms_p);
  else if (!objfile_has_partial_table (objfile)
	   && objfile->separate_debug_objfile == nullptr
	   && objfile->separate_debug_objfile_backlink == nullptr)
    {
      char *debugfile = debug_file_find_by_buildid (objfile);
      if (debugfile == nullptr)
	debugfile = debug_file_find_by_debuglink (objfile);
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
elf_new_init (struct objfile *)
{
  /* The stabs parser is not part of this build; only the symtab builder
     starts afresh.  */
  buildsym_init ();
}

static void
elf_symfile_init (struct objfile *objfile)
{
  objfile->flags |= OBJF_OUT_OF_ORDER;
}

static void
elf_symfile_finish (struct objfile *objfile)
{
  dwarf2_caches_release (objfile);
}

static void
read_psyms (struct objfile *objfile)
{
  if (dwarf2_objfile_has_info (objfile))
    dwarf2_psymtabs_build (objfile);
}

static const struct sym_fns elf_sym_fns = {
  elf_new_init,
  elf_symfile_init,
  elf_reader_read,
  nullptr,
  elf_symfile_finish,
  symfile_offsets_default,
  elf_reader_segments,
  nullptr,
  symfile_relocate_default,
  nullptr,
  nullptr,
};

static const struct sym_fns elf_sym_fns_lazy_psyms = {
  elf_new_init,
  elf_symfile_init,
  elf_reader_read,
  read_psyms,
  elf_symfile_finish,
  symfile_offsets_default,
  elf_reader_segments,
  nullptr,
  symfile_relocate_default,
  nullptr,
  &psym_functions,
};

static const struct sym_fns elf_sym_fns_index = {
  elf_new_init,
  elf_symfile_init,
  elf_reader_read,
  nullptr,
  elf_symfile_finish,
  symfile_offsets_default,
  elf_reader_segments,
  nullptr,
  symfile_relocate_default,
  nullptr,
  &dwarf2_index_functions,
};

/* ------------------------------------------------------------------ */
/* Indirect functions.  */

namespace
{

/* The cache of one object file: function name to resolved address.  */
typedef std::unordered_map<std::string, CORE_ADDR> ifunc_cache;

ifunc_cache *
objfile_ifunc_cache (struct objfile *objfile, bool create)
{
  auto *cache
    = (ifunc_cache *) objfile_registry_get (objfile, ifunc_cache_key);
  if (cache == nullptr && create)
    {
      cache = new ifunc_cache ();
      objfile_registry_set (objfile, ifunc_cache_key, cache);
    }
  return cache;
}

void
ifunc_cache_free (struct objfile *, void *value)
{
  delete (ifunc_cache *) value;
}

}

/* Whether SECT holds procedure linkage stubs.  */
static bool
plt_section_p (asection *sect)
{
  const char *name = bfd_section_name (sect);
  return strncmp (name, ".plt", 4) == 0 || strcmp (name, ".iplt") == 0;
}

/* The object file of a final function at ADDR that no minimal symbol
   starts at, or null.  A library without its full symbol table names
   only the functions it exports, not the one its selector chose: such an
   address is final when it lies in code outside the PLT and past the end
   of the symbol before it (MSYM, or none), so that it starts a function
   of its own.  */
static struct objfile *
unnamed_function_objfile (struct bound_minimal_symbol msym, CORE_ADDR addr)
{
  if (msym.minsym != nullptr
      && (minsym_size (msym.minsym) == 0
	  || addr < bound_minsym_address (msym) + minsym_size (msym.minsym)))
    return nullptr;
  struct obj_section *sect = find_pc_section (addr);
  if (sect == nullptr || sect->the_bfd_section == nullptr
      || (sect->the_bfd_section->flags & SEC_CODE) == 0
      || plt_section_p (sect->the_bfd_section))
    return nullptr;
  return sect->objfile;
}

/* Remember ADDR as the resolution of NAME; false when ADDR is not the
   start of a final function.  */
int
elf_zorv_ifunc_record_cache (const char *name, CORE_ADDR addr)
{
  struct bound_minimal_symbol msym = minsym_lookup_by_pc (addr);
  struct objfile *objfile;
  if (msym.minsym == nullptr || bound_minsym_address (msym) != addr)
    {
      objfile = unnamed_function_objfile (msym, addr);
      if (objfile == nullptr)
	return 0;
    }
  else
    {
      objfile = msym.objfile;
      int idx = minsym_section_index (msym.minsym);
      if (idx >= 0 && idx < (int) (objfile->sections_end - objfile->sections))
	{
	  struct obj_section *sect = &objfile->sections[idx];
	  if (sect->the_bfd_section != nullptr
	      && strcmp (bfd_section_name (sect->the_bfd_section), ".plt")
		   == 0)
	    return 0;
	}
    }

  ifunc_cache *cache = objfile_ifunc_cache (objfile, true);
  auto found = cache->find (name);
  if (found != cache->end () && found->second != addr)
    emit_warning ("gnu-indirect-function \"%s\" has changed its resolved "
		  "function_address from %s to %s",
		  name, hex_text (found->second), hex_text (addr));
  (*cache)[name] = addr;
  return 1;
}

static int
elf_zorv_ifunc_resolve_by_cache (const char *name, CORE_ADDR *addr_p)
{
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      ifunc_cache *cache = objfile_ifunc_cache (objfile, false);
      if (cache == nullptr)
	continue;
      auto found = cache->find (name);
      if (found == cache->end ())
	continue;
      if (addr_p != nullptr)
	*addr_p = found->second;
      return 1;
    }
  return 0;
}

static int
elf_zorv_ifunc_resolve_by_got (const char *name, CORE_ADDR *addr_p)
{
  std::string name_got_plt = std::string (name) + "@got.plt";

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct bfd *obfd = objfile->obfd;
      struct kezarch *arch = objfile_arch_if_any (objfile);
      if (obfd == nullptr || arch == nullptr)
	continue;

      struct bound_minimal_symbol msym
	= minsym_lookup_by_name (name_got_plt.c_str (), nullptr, objfile);
      if (msym.minsym == nullptr
	  || minsym_kind (msym.minsym) != MINSYM_SLOT_GOT_PLT)
	continue;
      if (bfd_get_section_by_name (obfd, ".plt") == nullptr)
	continue;

      int ptr_size = kezarch_ptr_bit (arch) / KEZ_TARGET_CHAR_BIT;
      if ((int) minsym_size (msym.minsym) != ptr_size)
	continue;
      kez_byte buf[16];
      if (target_memory_read (bound_minsym_address (msym), buf, ptr_size) != 0)
	continue;
      CORE_ADDR addr
	= bytes_to_unsigned (buf, ptr_size, kezarch_byte_order (arch));
      addr = kezarch_convert_from_func_ptr_addr (arch, addr,
						 target_current_object);
      addr = kezarch_addr_bits_remove (arch, addr);

      if (addr_p != nullptr)
	*addr_p = addr;
      if (elf_zorv_ifunc_record_cache (name, addr))
	return 1;
    }
  return 0;
}

int
elf_zorv_ifunc_resolve_name (const char *name, CORE_ADDR *addr_p)
{
  if (elf_zorv_ifunc_resolve_by_cache (name, addr_p))
    return 1;
  if (elf_zorv_ifunc_resolve_by_got (name, addr_p))
    return 1;
  return 0;
}

CORE_ADDR
elf_zorv_ifunc_resolve_addr (struct kezarch *arch, CORE_ADDR pc)
{
  const char *name_at_pc;
  CORE_ADDR start_at_pc, address;

  if (pc_function_bounds (pc, &name_at_pc, &start_at_pc, nullptr)
      && start_at_pc == pc)
    {
      if (elf_zorv_ifunc_resolve_name (name_at_pc, &address))
	return address;
    }
  else
    name_at_pc = nullptr;

  struct type *func_func_type
    = builtin_type (arch)->function_returning_function_pointer_type;
  struct value *function
    = value_from_pointer (pointer_type_to (func_func_type), pc);
  struct value *result = call_function_by_hand (function, 0, nullptr);
  address = value_to_address (result);
  address = kezarch_convert_from_func_ptr_addr (arch, address,
						target_current_object);
  address = kezarch_addr_bits_remove (arch, address);

  if (name_at_pc != nullptr)
    elf_zorv_ifunc_record_cache (name_at_pc, address);

  return address;
}

static const struct kez_ifunc_fns elf_ifunc_fns = {
  elf_zorv_ifunc_resolve_name,
  elf_zorv_ifunc_resolve_addr,
};

static void
show_elf_symbol_threads (struct ui_file *file, int, struct cmd_list_element *,
			 const char *value)
{
  if (elf_symbol_threads <= 0)
    stream_printf (file,
		   "The number of threads that classify an ELF symbol table "
		   "is one per core, eight at most (%d).\n",
		   elf_symbol_threads_for ((size_t) -1));
  else
    stream_printf (file,
		   "The number of threads that classify an ELF symbol table "
		   "is %s.\n",
		   value);
}

static void
show_elf_symbol_chunk (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf (file,
		 "The number of ELF symbols read and classified at a time "
		 "is %s.\n",
		 value);
}

void
_initialize_elfread (void)
{
  stab_info_key = objfile_registry_key_new_simple ();
  ifunc_cache_key = objfile_registry_key_new (nullptr, ifunc_cache_free);
  elf_sym_fns_lazy_psyms_p = &elf_sym_fns_lazy_psyms;
  elf_sym_fns_index_p = &elf_sym_fns_index;
  sym_fns_register (bfd_target_elf_flavour, &elf_sym_fns);
  ifunc_fns_p = &elf_ifunc_fns;

  install_setshow_zinteger_cmd (
    "elf-symbol-threads", COMMAND_MAINTENANCE, &elf_symbol_threads,
    "Set the number of threads that classify ELF symbol tables.",
    "Show the number of threads that classify ELF symbol tables.",
    "The regular symbol table of a large file is read and classified a\n"
    "chunk at a time on this many threads, the main thread included; the\n"
    "minimal symbols and every listing are the same whatever the number.\n"
    "Zero (the default) means one thread per core, eight at most; 1 reads\n"
    "every chunk on the main thread.",
    nullptr, show_elf_symbol_threads, &maintenance_set_commands,
    &maintenance_show_commands);
  install_setshow_zuinteger_cmd (
    "elf-symbol-chunk", COMMAND_MAINTENANCE, &elf_symbol_chunk,
    "Set the number of ELF symbols read and classified at a time.",
    "Show the number of ELF symbols read and classified at a time.",
    "The symbol tables of a file are read this many entries at a time\n"
    "(4096 by default); the minimal symbols are the same whatever the\n"
    "number.",
    nullptr, show_elf_symbol_chunk, &maintenance_set_commands,
    &maintenance_show_commands);
}
