/* The symbol reader of ECOFF object files: the file's ECOFF symbolic
   information goes through the mdebug reader, and on Alpha the dynamic
   symbol table (kept in an ELF-like layout inside ordinary COFF sections)
   adds minimal symbols.  */

#include "defs.h"
#include "init.h"
#include "ecoffread.h"
#include "buildsym.h"
#include "target-bytes.h"
#include "cleanups.h"
#include "mdebugread.h"
#include "minsyms.h"
#include "objfiles.h"
#include "psymtab.h"
#include "symfile.h"
#include "utils.h"

#include <cstring>
#include <string>
#include <vector>

/* Tags of the dynamic entries.  */
enum
{
  // With DT_MIPS_GOTSYM this maps a symbol index to a GOT slot: the local entries come first, then
  // one entry per symbol from the GOTSYM index on.
  DT_MIPS_LOCAL_GOTNO = 0x7000000a,
  DT_MIPS_GOTSYM = 0x70000013,
};

/* Reserved section indexes of the dynamic symbols.  */
enum
{
  // Equal to SHN_MIPS_ACOMMON because the processor-specific indexes begin at the bottom of the
  // reserved range.
  SHN_LORESERVE = 0xff00,
  SHN_MIPS_ACOMMON = 0xff00,
  SHN_MIPS_TEXT = 0xff01,
  SHN_MIPS_DATA = 0xff02,
  SHN_ABS = 0xfff1,
};

/* The unsigned number of LEN bytes at P, big-endian when BIG.  */
static ULONGEST
get_bytes (int big, const kez_byte *p, int len)
{
  return bytes_to_unsigned (p, len, big ? BFD_ENDIAN_BIG : BFD_ENDIAN_LITTLE);
}

void
ecoff_alpha_dynamic_symbols (
  const struct ecoff_dynamic_sections *secs, int big_endian, int stripped,
  const std::function<void (const char *name, CORE_ADDR value,
			    enum minsym_type kind)> &record)
{
  // An empty section may arrive with a null pointer, as the data of an empty vector can be null,
  // and ends the scan here.
  if (secs->dynsym == nullptr || secs->dynstr == nullptr
      || secs->dynamic == nullptr || secs->got == nullptr)
    return;

  /* The local GOT count and the first symbol with a GOT entry.  */
  bool have_local = false, have_gotsym = false;
  long local_gotno = 0, gotsym = 0;
  // Entries are 16 bytes, with the tag at offset 0 and the value at 8. The bound drops a partial
  // last entry, and a zero tag ends the table early.
  for (size_t off = 0; off + 16 <= secs->dynamic_size; off += 16)
    {
      const kez_byte *e = secs->dynamic + off;
      unsigned long tag = (unsigned long) get_bytes (big_endian, e, 4);
      if (tag == 0)
	break;
      // Going through int32_t keeps the sign, so a damaged negative value shows up in the slot
      // check below. The first entry of each tag wins.
      long value = (long) (int32_t) get_bytes (big_endian, e + 8, 4);
      if (tag == DT_MIPS_LOCAL_GOTNO && !have_local)
	{
	  local_gotno = value;
	  have_local = true;
	}
      else if (tag == DT_MIPS_GOTSYM && !have_gotsym)
	{
	  gotsym = value;
	  have_gotsym = true;
	}
    }
  // Without both numbers no GOT slot can be computed, so nothing is recorded, not even the defined
  // symbols.
  if (!have_local || !have_gotsym)
    return;

  size_t count = secs->dynsym_size / 24;
  // Entry 0 is the null symbol. A trailing piece shorter than 24 bytes is not counted.
  for (size_t i = 1; i < count; i++)
    {
      const kez_byte *s = secs->dynsym + i * 24;
      unsigned long strx = (unsigned long) get_bytes (big_endian, s, 4);
      CORE_ADDR value = (CORE_ADDR) get_bytes (big_endian, s + 8, 8);
      int info = s[20];
      // The low four bits are the type, the high four the binding: 0x12 is a global (1) function
      // (2).
      int type = info & 0xf, bind = info >> 4;
      unsigned int shndx = (unsigned int) get_bytes (big_endian, s + 22, 2);
      if (strx >= secs->dynstr_size)
	continue;
      const char *name = (const char *) secs->dynstr + strx;
      // The terminator must lie inside the string table, since RECORD receives a plain C string
      // that points into it.
      if (memchr (name, '\0', secs->dynstr_size - strx) == nullptr
	  || name[0] == '\0' || name[0] == '.')
	continue;
      enum minsym_type kind;
      if (shndx == 0)
	{
	  /* An undefined global function: a trampoline through its GOT
	     entry.  */
	  if (type != 2 || bind != 1)
	    continue;
	  // A nonzero value is used as the address as it stands; the GOT is consulted only for zero.
	  if (value == 0)
	    {
	      // With gotsym 10 and local_gotno 5, symbol 12 has slot 12 - 10 + 5 = 7, at byte offset
	      // 56.
	      long got_off = ((long) i - gotsym + local_gotno) * 8;
	      // All eight bytes must fit: offset 56 passes in a 64-byte GOT but not in a 60-byte one.
	      // The sign is tested first, because the cast would turn a negative offset into a huge
	      // one.
	      if (got_off < 0 || (size_t) got_off >= secs->got_size
		  || secs->got_size - (size_t) got_off < 8)
		continue;
	      value
		= (CORE_ADDR) get_bytes (big_endian, secs->got + got_off, 8);
	      if (value == 0)
		continue;
	    }
	  kind = MINSYM_SOLIB_TRAMPOLINE;
	}
      else
	{
	  // Defined symbols are taken only from a stripped file; the trampolines above are recorded
	  // either way.
	  if (!stripped)
	    continue;
	  // Any other binding, weak included, gets the file-local kind.
	  bool global = bind == 1;
	  if (shndx == SHN_MIPS_TEXT)
	    kind = global ? MINSYM_TEXT : MINSYM_FILE_TEXT;
	  else if (shndx == SHN_MIPS_DATA)
	    kind = global ? MINSYM_DATA : MINSYM_FILE_DATA;
	  else if (shndx == SHN_MIPS_ACOMMON)
	    kind = global ? MINSYM_BSS : MINSYM_FILE_BSS;
	  else if (shndx == SHN_ABS)
	    kind = MINSYM_ABS;
	  else
	    continue;
	}
      record (name, value, kind);
    }
}

/* The four sections of the dynamic symbols, found by name.  */
struct ecoff_dynamic_section_set
{
  asection *dynsym = nullptr, *dynstr = nullptr, *dynamic = nullptr,
	   *got = nullptr;
};

// Callback for bfd_map_over_sections, with ARG the set to fill. If a name occurs twice, the later
// section replaces the earlier.
static void
ecoff_dynamic_sections_find (bfd *, asection *sect, void *arg)
{
  auto *set = (struct ecoff_dynamic_section_set *) arg;
  const char *name = bfd_section_name (sect);
  if (strcmp (name, ".dynsym") == 0)
    set->dynsym = sect;
  else if (strcmp (name, ".dynstr") == 0)
    set->dynstr = sect;
  else if (strcmp (name, ".dynamic") == 0)
    set->dynamic = sect;
  else if (strcmp (name, ".got") == 0)
    set->got = sect;
}

// Loads the four sections into local buffers and passes them to ecoff_alpha_dynamic_symbols. A
// missing, oversized or unreadable section makes it return with nothing recorded.
static void
read_alpha_dynamic_symbols (struct objfile *objfile)
{
  struct bfd *abfd = objfile->obfd;
  struct ecoff_dynamic_section_set set;
  bfd_map_over_sections (abfd, ecoff_dynamic_sections_find, &set);
  if (set.dynsym == nullptr || set.dynstr == nullptr || set.dynamic == nullptr
      || set.got == nullptr)
    return;
  std::vector<kez_byte> bufs[4];
  asection *sects[4] = { set.dynsym, set.dynstr, set.dynamic, set.got };
  /* The sizes come from the file: one it cannot hold is broken.  */
  const ufile_ptr file_size = bfd_get_file_size (abfd);
  for (int i = 0; i < 4; i++)
    {
      // This comes before the resize, so a damaged size cannot demand a huge allocation. A file
      // size of 0 turns the check off.
      if (file_size != 0 && bfd_section_size (sects[i]) > file_size)
	return;
      bufs[i].resize (bfd_section_size (sects[i]));
      if (!bufs[i].empty ()
	  && !bfd_get_section_contents (abfd, sects[i], bufs[i].data (), 0,
					bufs[i].size ()))
	return;
    }
  // The buffers follow the order of SECTS, which must match the field order of this structure.
  struct ecoff_dynamic_sections secs = {
    bufs[0].data (), bufs[0].size (), bufs[1].data (), bufs[1].size (),
    bufs[2].data (), bufs[2].size (), bufs[3].data (), bufs[3].size (),
  };
  ecoff_alpha_dynamic_symbols (
    &secs, bfd_big_endian (abfd), bfd_get_symcount (abfd) == 0,
    [&] (const char *name, CORE_ADDR value, enum minsym_type kind) {
      minsym_record (name, value, kind, -1, objfile);
    });
}

/* The symbolic information of an ECOFF file: the file header's symbol
   pointer gives the symbolic header; the tables' offsets are file
   positions.  */
static struct mdebug_debug_info *
ecoff_read_debug_info (struct bfd *abfd, const struct mdebug_swap *swap,
		       std::string *err)
{
  ufile_ptr size = bfd_get_file_size (abfd);
  // The whole file is loaded because the tables are addressed by file position; the buffer is then
  // moved into the parser.
  std::vector<kez_byte> bytes (size);
  // The minimum length also covers the symbol pointer read below from bytes 8 to 11.
  if (size < 20 || bfd_seek (abfd, 0, SEEK_SET) != 0
      || bfd_bread (bytes.data (), size, abfd) != size)
    {
      *err = bfd_errmsg (bfd_error_file_truncated);
      return nullptr;
    }
  int big = bfd_big_endian (abfd);
  size_t symptr = (size_t) get_bytes (big, bytes.data () + 8, 4);
  // The caller owns the result; on a parse failure it is deleted here and *ERR holds the message.
  auto *info = new mdebug_debug_info ();
  *err = mdebug_debug_info_parse (swap, std::move (bytes), symptr, 0, info);
  if (!err->empty ())
    {
      delete info;
      return nullptr;
    }
  return info;
}

static const struct objfile_registry_key *ecoff_info_key;

// Runs as the registry's free function for the key, so the symbolic information belongs to the
// object file once it is set there.
static void
ecoff_info_free (struct objfile *, void *data)
{
  delete (struct mdebug_debug_info *) data;
}

static void
ecoff_new_init (struct objfile *)
{
  buildsym_init ();
}

static void
ecoff_symfile_init (struct objfile *)
{
}

static void
ecoff_symfile_read (struct objfile *objfile, int)
{
  struct bfd *abfd = objfile->obfd;
  minsym_collection_open ();
  // Discards the open collection if an error is raised before the symbols are installed.
  struct cleanup *back_to = minsym_collection_discard_cleanup ();

  const struct mdebug_swap *swap = mdebug_swap_for_bfd (abfd);
  std::string err;
  struct mdebug_debug_info *info = ecoff_read_debug_info (abfd, swap, &err);
  if (info == nullptr)
    raise_error ("Error reading symbol table: %s", err.c_str ());
  // Registered before the partial symtabs are built, so the object file already owns INFO if
  // building them raises an error.
  objfile_registry_set (objfile, ecoff_info_key, info);
  mdebug_build_psymtabs_from_info (objfile, swap, info);

  if (bfd_get_arch (abfd) == bfd_arch_alpha)
    read_alpha_dynamic_symbols (objfile);

  // Installation comes after both sources have recorded their symbols, and before the cleanup that
  // closes the collection runs.
  minsym_install (objfile);
  cleanup_run_to (back_to);
}

static void
ecoff_symfile_finish (struct objfile *)
{
}

static const struct sym_fns ecoff_sym_fns = {
  ecoff_new_init,	    ecoff_symfile_init,
  ecoff_symfile_read,	    nullptr,
  ecoff_symfile_finish,	    symfile_offsets_default,
  symfile_segments_default, nullptr,
  symfile_relocate_default, nullptr,
  &psym_functions,
};

void
_initialize_ecoffread (void)
{
  // The key must exist before the reader is registered, since reading a file stores its
  // information under it.
  ecoff_info_key = objfile_registry_key_new (nullptr, ecoff_info_free);
  sym_fns_register (bfd_target_ecoff_flavour, &ecoff_sym_fns);
}
