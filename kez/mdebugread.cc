/* The ECOFF symbolic information ("mdebug") reader: the external records
   in either byte order, the first pass that makes minimal symbols and one
   partial symbol table per file descriptor, and the second pass that
   builds a file's full symbol table from its native symbols, procedure
   descriptors, packed line numbers and auxiliary type records.  */

#include "defs.h"
#include "init.h"
#include "mdebugread.h"
#include "block.h"
#include "buildsym.h"
#include "target-bytes.h"
#include "dbxread.h"
#include "complaints.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "psymtab.h"
#include "symfile.h"
#include "symtab.h"
#include "symbol.h"
#include "utils.h"
#include "pager.h"
#include "ui-file.h"

#include <algorithm>
#include <cstring>
#include <memory>

static struct complaint_book *mdebug_book;

/* ------------------------------------------------------------------ */
/* External records.  */

/* The signed 32- and 16-bit numbers at P, big-endian when BIG.  */
static long
get32 (int big, const kez_byte *p)
{
  return (long) bytes_to_signed (p, 4,
				 big ? BFD_ENDIAN_BIG : BFD_ENDIAN_LITTLE);
}

/* The signed 64-bit number at P; offsets and addresses of the 64-bit
   layout.  */
static long
get64 (int big, const kez_byte *p)
{
  return (long) bytes_to_signed (p, 8,
				 big ? BFD_ENDIAN_BIG : BFD_ENDIAN_LITTLE);
}

static int
get16 (int big, const kez_byte *p)
{
  return (int) bytes_to_signed (p, 2,
				big ? BFD_ENDIAN_BIG : BFD_ENDIAN_LITTLE);
}

/* The packed fields, laid out alike in both layouts: a file descriptor's
   two flag bytes at B.  */
template <int BIG>
static void
fdr_bits_in (const kez_byte *b, struct mdebug_fdr *f)
{
  if (BIG)
    {
      f->lang = b[0] >> 3;
      f->fMerge = (b[0] >> 2) & 1;
      f->fReadin = (b[0] >> 1) & 1;
      f->fBigendian = b[0] & 1;
      f->glevel = b[1] >> 6;
    }
  else
    {
      f->lang = b[0] & 0x1f;
      f->fMerge = (b[0] >> 5) & 1;
      f->fReadin = (b[0] >> 6) & 1;
      f->fBigendian = (b[0] >> 7) & 1;
      f->glevel = b[1] & 3;
    }
}

/* A symbol's type, storage class and auxiliary index in the four bytes
   at B.  */
template <int BIG>
static void
sym_bits_in (const kez_byte *b, struct mdebug_symr *s)
{
  if (BIG)
    {
      s->st = b[0] >> 2;
      s->sc = ((b[0] & 3) << 3) | (b[1] >> 5);
      s->index = ((unsigned) (b[1] & 0xf) << 16) | (unsigned) b[2] << 8 | b[3];
    }
  else
    {
      s->st = b[0] & 0x3f;
      s->sc = (b[0] >> 6) | ((b[1] & 7) << 2);
      s->index = (unsigned) (b[1] >> 4) | (unsigned) b[2] << 4
		 | (unsigned) b[3] << 12;
    }
}

/* An external symbol's flags in the byte at B.  */
template <int BIG>
static void
ext_bits_in (const kez_byte *b, struct mdebug_extr *e)
{
  if (BIG)
    {
      e->jmptbl = b[0] >> 7;
      e->cobol_main = (b[0] >> 6) & 1;
      e->weakext = (b[0] >> 5) & 1;
    }
  else
    {
      e->jmptbl = b[0] & 1;
      e->cobol_main = (b[0] >> 1) & 1;
      e->weakext = (b[0] >> 2) & 1;
    }
}

/* ------------------------------------------------------------------ */
/* The 32-bit layout.  */

template <int BIG>
static void
swap_hdr_in (const kez_byte *r, struct mdebug_hdr *h)
{
  h->magic = get16 (BIG, r) & 0xffff;
  h->vstamp = get16 (BIG, r + 2) & 0xffff;
  long *fields[] = {
    &h->ilineMax,      &h->cbLine,  &h->cbLineOffset, &h->idnMax,
    &h->cbDnOffset,    &h->ipdMax,  &h->cbPdOffset,   &h->isymMax,
    &h->cbSymOffset,   &h->ioptMax, &h->cbOptOffset,  &h->iauxMax,
    &h->cbAuxOffset,   &h->issMax,  &h->cbSsOffset,   &h->issExtMax,
    &h->cbSsExtOffset, &h->ifdMax,  &h->cbFdOffset,   &h->crfd,
    &h->cbRfdOffset,   &h->iextMax, &h->cbExtOffset,
  };
  for (size_t i = 0; i < sizeof fields / sizeof fields[0]; i++)
    *fields[i] = get32 (BIG, r + 4 + 4 * i);
}

/* Decode the 32-bit file descriptor record at R, big-endian when BIG, into
   F: the text address, the indices and counts of its strings, symbols,
   lines, optimisation entries, procedures, auxiliary entries and relative
   files, its flag bits and the offset and size of its packed line numbers.  */
template <int BIG>
static void
swap_fdr_in (const kez_byte *r, struct mdebug_fdr *f)
{
  f->adr = (CORE_ADDR) (uint32_t) get32 (BIG, r);
  f->rss = get32 (BIG, r + 4);
  f->issBase = get32 (BIG, r + 8);
  f->cbSs = get32 (BIG, r + 12);
  f->isymBase = get32 (BIG, r + 16);
  f->csym = get32 (BIG, r + 20);
  f->ilineBase = get32 (BIG, r + 24);
  f->cline = get32 (BIG, r + 28);
  f->ioptBase = get32 (BIG, r + 32);
  f->copt = get32 (BIG, r + 36);
  f->ipdFirst = get16 (BIG, r + 40) & 0xffff;
  f->cpd = get16 (BIG, r + 42);
  f->iauxBase = get32 (BIG, r + 44);
  f->caux = get32 (BIG, r + 48);
  f->rfdBase = get32 (BIG, r + 52);
  f->crfd = get32 (BIG, r + 56);
  fdr_bits_in<BIG> (r + 60, f);
  f->cbLineOffset = get32 (BIG, r + 64);
  f->cbLine = get32 (BIG, r + 68);
}

template <int BIG>
static void
swap_sym_in (const kez_byte *r, struct mdebug_symr *s)
{
  s->iss = get32 (BIG, r);
  s->value = (CORE_ADDR) (uint32_t) get32 (BIG, r + 4);
  sym_bits_in<BIG> (r + 8, s);
}

template <int BIG>
static void
swap_ext_in (const kez_byte *r, struct mdebug_extr *e)
{
  ext_bits_in<BIG> (r, e);
  e->ifd = get16 (BIG, r + 2);
  swap_sym_in<BIG> (r + 4, &e->asym);
}

template <int BIG>
static void
swap_pdr_in (const kez_byte *r, struct mdebug_pdr *p)
{
  p->adr = (CORE_ADDR) (uint32_t) get32 (BIG, r);
  p->isym = get32 (BIG, r + 4);
  p->iline = get32 (BIG, r + 8);
  p->regmask = get32 (BIG, r + 12);
  p->regoffset = get32 (BIG, r + 16);
  p->iopt = get32 (BIG, r + 20);
  p->fregmask = get32 (BIG, r + 24);
  p->fregoffset = get32 (BIG, r + 28);
  p->frameoffset = get32 (BIG, r + 32);
  p->framereg = get16 (BIG, r + 36);
  p->pcreg = get16 (BIG, r + 38);
  p->lnLow = get32 (BIG, r + 40);
  p->lnHigh = get32 (BIG, r + 44);
  p->cbLineOffset = get32 (BIG, r + 48);
}

template <int BIG>
static void
swap_rfd_in (const kez_byte *r, long *rfd)
{
  *rfd = get32 (BIG, r);
}

const struct mdebug_swap mdebug_swap_big = {
  1,
  96,
  72,
  12,
  16,
  52,
  4,
  4,
  swap_hdr_in<1>,
  swap_fdr_in<1>,
  swap_sym_in<1>,
  swap_ext_in<1>,
  swap_pdr_in<1>,
  swap_rfd_in<1>,
};

const struct mdebug_swap mdebug_swap_little = {
  0,
  96,
  72,
  12,
  16,
  52,
  4,
  4,
  swap_hdr_in<0>,
  swap_fdr_in<0>,
  swap_sym_in<0>,
  swap_ext_in<0>,
  swap_pdr_in<0>,
  swap_rfd_in<0>,
};

/* ------------------------------------------------------------------ */
/* The 64-bit layout of Alpha: counts stay 32-bit, while addresses, file
   offsets and sizes of byte tables widen to 64 bits and the records are
   reordered so that each field lies on its natural alignment.  */

/* Decode the 64-bit symbolic header at R, big-endian when BIG, into H: the
   magic number and version stamp, the 32-bit counts of its tables, then
   their 64-bit sizes and file offsets.  */
template <int BIG>
static void
swap_hdr64_in (const kez_byte *r, struct mdebug_hdr *h)
{
  h->magic = get16 (BIG, r) & 0xffff;
  h->vstamp = get16 (BIG, r + 2) & 0xffff;
  long *counts[] = {
    &h->ilineMax, &h->idnMax,  &h->ipdMax,  &h->isymMax,
    &h->ioptMax,  &h->iauxMax, &h->issMax,  &h->issExtMax,
    &h->ifdMax,	  &h->crfd,    &h->iextMax,
  };
  const size_t ncounts = sizeof counts / sizeof counts[0];
  for (size_t i = 0; i < ncounts; i++)
    *counts[i] = get32 (BIG, r + 4 + 4 * i);
  long *wide[] = {
    &h->cbLine,	       &h->cbLineOffset, &h->cbDnOffset,  &h->cbPdOffset,
    &h->cbSymOffset,   &h->cbOptOffset,	 &h->cbAuxOffset, &h->cbSsOffset,
    &h->cbSsExtOffset, &h->cbFdOffset,	 &h->cbRfdOffset, &h->cbExtOffset,
  };
  for (size_t i = 0; i < sizeof wide / sizeof wide[0]; i++)
    *wide[i] = get64 (BIG, r + 4 + 4 * ncounts + 8 * i);
}

/* Decode the 64-bit file descriptor record at R, big-endian when BIG, into
   F: its 64-bit text address and byte-table offsets and sizes, then the
   32-bit indices and counts and the flag bits, as swap_fdr_in gives them.  */
template <int BIG>
static void
swap_fdr64_in (const kez_byte *r, struct mdebug_fdr *f)
{
  f->adr = (CORE_ADDR) get64 (BIG, r);
  f->cbLineOffset = get64 (BIG, r + 8);
  f->cbLine = get64 (BIG, r + 16);
  f->cbSs = get64 (BIG, r + 24);
  f->rss = get32 (BIG, r + 32);
  f->issBase = get32 (BIG, r + 36);
  f->isymBase = get32 (BIG, r + 40);
  f->csym = get32 (BIG, r + 44);
  f->ilineBase = get32 (BIG, r + 48);
  f->cline = get32 (BIG, r + 52);
  f->ioptBase = get32 (BIG, r + 56);
  f->copt = get32 (BIG, r + 60);
  f->ipdFirst = get32 (BIG, r + 64);
  f->cpd = get32 (BIG, r + 68);
  f->iauxBase = get32 (BIG, r + 72);
  f->caux = get32 (BIG, r + 76);
  f->rfdBase = get32 (BIG, r + 80);
  f->crfd = get32 (BIG, r + 84);
  fdr_bits_in<BIG> (r + 88, f);
}

template <int BIG>
static void
swap_sym64_in (const kez_byte *r, struct mdebug_symr *s)
{
  s->value = (CORE_ADDR) get64 (BIG, r);
  s->iss = get32 (BIG, r + 8);
  sym_bits_in<BIG> (r + 12, s);
}

template <int BIG>
static void
swap_ext64_in (const kez_byte *r, struct mdebug_extr *e)
{
  swap_sym64_in<BIG> (r, &e->asym);
  ext_bits_in<BIG> (r + 16, e);
  e->ifd = (int) get32 (BIG, r + 20);
}

template <int BIG>
static void
swap_pdr64_in (const kez_byte *r, struct mdebug_pdr *p)
{
  p->adr = (CORE_ADDR) get64 (BIG, r);
  p->cbLineOffset = get64 (BIG, r + 8);
  p->isym = get32 (BIG, r + 16);
  p->iline = get32 (BIG, r + 20);
  p->regmask = get32 (BIG, r + 24);
  p->regoffset = get32 (BIG, r + 28);
  p->iopt = get32 (BIG, r + 32);
  p->fregmask = get32 (BIG, r + 36);
  p->fregoffset = get32 (BIG, r + 40);
  p->frameoffset = get32 (BIG, r + 44);
  p->lnLow = get32 (BIG, r + 48);
  p->lnHigh = get32 (BIG, r + 52);
  /* Bytes 56-59 hold the prologue size, flags and local offset.  */
  p->framereg = get16 (BIG, r + 60);
  p->pcreg = get16 (BIG, r + 62);
}

const struct mdebug_swap mdebug_swap64_big = {
  1,
  144,
  96,
  16,
  24,
  64,
  4,
  4,
  swap_hdr64_in<1>,
  swap_fdr64_in<1>,
  swap_sym64_in<1>,
  swap_ext64_in<1>,
  swap_pdr64_in<1>,
  swap_rfd_in<1>,
};

const struct mdebug_swap mdebug_swap64_little = {
  0,
  144,
  96,
  16,
  24,
  64,
  4,
  4,
  swap_hdr64_in<0>,
  swap_fdr64_in<0>,
  swap_sym64_in<0>,
  swap_ext64_in<0>,
  swap_pdr64_in<0>,
  swap_rfd_in<0>,
};

const struct mdebug_swap *
mdebug_swap_for_bfd (struct bfd *abfd)
{
  /* Alpha writes the 64-bit layout; every other machine, 64-bit or not,
     the 32-bit one.  */
  bool big = bfd_big_endian (abfd);
  if (bfd_get_arch (abfd) == bfd_arch_alpha)
    return big ? &mdebug_swap64_big : &mdebug_swap64_little;
  return big ? &mdebug_swap_big : &mdebug_swap_little;
}

/* Decode the type information record at R, in the bit order of a
   big-endian file when BIGEND, into T: whether it is a bit-field, whether
   another record continues it, its basic type and its six type qualifiers.  */
void
mdebug_swap_tir_in (int bigend, const kez_byte *r, struct mdebug_tir *t)
{
  if (bigend)
    {
      t->fBitfield = r[0] >> 7;
      t->continued = (r[0] >> 6) & 1;
      t->bt = r[0] & 0x3f;
      t->tq4 = r[1] >> 4;
      t->tq5 = r[1] & 0xf;
      t->tq0 = r[2] >> 4;
      t->tq1 = r[2] & 0xf;
      t->tq2 = r[3] >> 4;
      t->tq3 = r[3] & 0xf;
    }
  else
    {
      t->fBitfield = r[0] & 1;
      t->continued = (r[0] >> 1) & 1;
      t->bt = r[0] >> 2;
      t->tq4 = r[1] & 0xf;
      t->tq5 = r[1] >> 4;
      t->tq0 = r[2] & 0xf;
      t->tq1 = r[2] >> 4;
      t->tq2 = r[3] & 0xf;
      t->tq3 = r[3] >> 4;
    }
}

void
mdebug_swap_rndx_in (int bigend, const kez_byte *r, struct mdebug_rndxr *x)
{
  if (bigend)
    {
      x->rfd = ((unsigned) r[0] << 4) | (r[1] >> 4);
      x->index = ((unsigned) (r[1] & 0xf) << 16) | (unsigned) r[2] << 8 | r[3];
    }
  else
    {
      x->rfd = r[0] | ((unsigned) (r[1] & 0xf) << 8);
      x->index = (unsigned) (r[1] >> 4) | (unsigned) r[2] << 4
		 | (unsigned) r[3] << 12;
    }
}

/* ------------------------------------------------------------------ */
/* The symbolic information as a whole.  */

/* Take BYTES, the symbolic information whose header lies at HDR_POS and
   whose table offsets count from BASE, into INFO: the header decoded by
   SWAP, a pointer to each table, the string spaces and the decoded file
   descriptors.  Returns "" when done; when a table lies outside BYTES, the
   message of a truncated file, and when a string space does not end with a
   terminator, that of a bad value (INFO then holds BYTES but no tables to
   use).  */
std::string
mdebug_debug_info_parse (const struct mdebug_swap *swap,
			 std::vector<kez_byte> bytes, size_t hdr_pos,
			 ULONGEST base, struct mdebug_debug_info *info)
{
  if (hdr_pos > bytes.size ()
      || bytes.size () - hdr_pos < swap->external_hdr_size)
    return bfd_errmsg (bfd_error_file_truncated);
  info->storage = std::move (bytes);
  const kez_byte *data = info->storage.data ();
  size_t size = info->storage.size ();
  struct mdebug_hdr *h = &info->symbolic_header;
  swap->swap_hdr_in (data + hdr_pos, h);

  /* Each table lies inside the bytes read.  */
  auto table = [&] (long count, size_t entry, long offset,
		    const kez_byte **where) -> bool {
    *where = nullptr;
    if (count < 0 || offset < 0)
      return false;
    if (count == 0)
      return true;
    if ((ULONGEST) offset < base)
      return false;
    ULONGEST start = (ULONGEST) offset - base;
    ULONGEST len = (ULONGEST) count * entry;
    if (start > size || len > size - start)
      return false;
    *where = data + start;
    return true;
  };
  const kez_byte *ss, *ssext, *dn;
  if (!table (h->cbLine, 1, h->cbLineOffset, &info->line)
      || !table (h->idnMax, 8, h->cbDnOffset, &dn)
      || !table (h->ipdMax, swap->external_pdr_size, h->cbPdOffset,
		 &info->external_pdr)
      || !table (h->isymMax, swap->external_sym_size, h->cbSymOffset,
		 &info->external_sym)
      || !table (h->iauxMax, swap->external_aux_size, h->cbAuxOffset,
		 &info->external_aux)
      || !table (h->issMax, 1, h->cbSsOffset, &ss)
      || !table (h->issExtMax, 1, h->cbSsExtOffset, &ssext)
      || !table (h->ifdMax, swap->external_fdr_size, h->cbFdOffset,
		 &info->external_fdr)
      || !table (h->crfd, swap->external_rfd_size, h->cbRfdOffset,
		 &info->external_rfd)
      || !table (h->iextMax, swap->external_ext_size, h->cbExtOffset,
		 &info->external_ext))
    return bfd_errmsg (bfd_error_file_truncated);
  /* The string spaces end with a terminator, so that no name runs past
     them.  */
  if ((h->issMax > 0 && ss[h->issMax - 1] != '\0')
      || (h->issExtMax > 0 && ssext[h->issExtMax - 1] != '\0'))
    return bfd_errmsg (bfd_error_bad_value);
  info->ss = (const char *) ss;
  info->ssext = (const char *) ssext;

  info->fdr.resize (h->ifdMax);
  for (long i = 0; i < h->ifdMax; i++)
    swap->swap_fdr_in (info->external_fdr + i * swap->external_fdr_size,
		       &info->fdr[i]);
  info->pending.assign (h->ifdMax, {});
  return std::string ();
}

/* ------------------------------------------------------------------ */
/* Packed line numbers.  */

/* Decode the SIZE bytes of packed line numbers at BYTES, starting from
   line LNLOW at instruction word START_WORD: each entry adds its line
   delta (one nibble, or a 16-bit delta after the escape -8) and advances
   by its instruction count.  Each line that differs from *PREV_LINE
   (updated) is appended to OUT with its address (line 0 recorded as 1).
   Returns false once OUT would hold more than ROOM entries, true at the
   end of the bytes.  */
bool
mdebug_decode_lines (const kez_byte *bytes, size_t size, long lnlow,
		     CORE_ADDR start_word, size_t room, int *prev_line,
		     std::vector<struct mdebug_line_entry> *out)
{
  long line = lnlow;
  CORE_ADDR word = start_word;
  size_t i = 0;
  while (i < size)
    {
      kez_byte b = bytes[i++];
      int count = (b & 0xf) + 1;
      int delta = (b >> 4) & 0xf;
      if (delta >= 8)
	delta -= 16;
      if (delta == -8)
	{
	  if (size - i < 2)
	    break;
	  delta = (int16_t) (uint16_t) (bytes[i] << 8 | bytes[i + 1]);
	  i += 2;
	}
      line += delta;
      int recorded = line == 0 ? 1 : (int) line;
      if (recorded != *prev_line)
	{
	  if (out->size () >= room)
	    return false;
	  out->push_back ({ recorded, word * 4 });
	  *prev_line = recorded;
	}
      word += count;
    }
  return true;
}

/* ------------------------------------------------------------------ */
/* Module state of a reading.  */

/* The reader-private data of each partial table.  */
struct mdebug_psymtab_locator
{
  long fdr_index;
  struct bfd *abfd;
  const struct mdebug_swap *swap;
  struct mdebug_debug_info *info;
  long extern_start;
  long extern_count;
  enum language language;
};

/* The symbolic information of an object file lives as long as it.  */
static const struct objfile_registry_key *mdebug_info_key;

static void
mdebug_info_free (struct objfile *, void *data)
{
  delete (struct mdebug_debug_info *) data;
}

static bool
is_undefined_class (int sc)
{
  return sc == scUndefined || sc == scSUndefined;
}

static bool
is_common_class (int sc)
{
  return sc == scCommon || sc == scSCommon;
}

static bool
is_data_class (int sc)
{
  return sc == scData || sc == scSData || sc == scRData || sc == scPData
	 || sc == scXData;
}

static bool
is_text_class (int sc)
{
  return sc == scText || sc == scInit || sc == scFini || sc == scRConst;
}

static bool
is_stab (const struct mdebug_symr *s)
{
  return (s->index & 0xfff00) == 0x8f300;
}

static LONGEST
text_offset (struct objfile *objfile)
{
  if (objfile->sect_index_text < 0)
    raise_internal_error (__FILE__, __LINE__,
			  "sect_index_text not initialized");
  return objfile_section_offset (objfile, objfile->sect_index_text);
}

static LONGEST
data_offset (struct objfile *objfile)
{
  if (objfile->sect_index_data < 0)
    raise_internal_error (__FILE__, __LINE__,
			  "sect_index_data not initialized");
  return objfile_section_offset (objfile, objfile->sect_index_data);
}

static LONGEST
bss_offset (struct objfile *objfile)
{
  if (objfile->sect_index_bss < 0)
    raise_internal_error (__FILE__, __LINE__,
			  "Section index is uninitialized");
  return objfile_section_offset (objfile, objfile->sect_index_bss);
}

/* The relocated value of a symbol of class SC; text symbols keep their
   value when KEEP_TEXT (displacements of end and block records).  */
static CORE_ADDR
relocate_by_class (struct objfile *objfile, int sc, CORE_ADDR value,
		   bool keep_text)
{
  if ((sc == scText || sc == scRConst) && !keep_text)
    return value + text_offset (objfile);
  if (is_data_class (sc))
    return value + data_offset (objfile);
  if (sc == scBss || sc == scSBss)
    return value + bss_offset (objfile);
  return value;
}

/* Record a minimal symbol of class STORAGE_CLASS.  */
static struct minimal_symbol *
mdebug_record_minsym (const char *name, CORE_ADDR address,
		      enum minsym_type kind, int storage_class,
		      struct objfile *objfile)
{
  int section;
  switch (storage_class)
    {
    case scText:
      if (objfile->sect_index_text < 0)
	raise_internal_error (__FILE__, __LINE__,
			      "sect_index_text not initialized");
      section = objfile->sect_index_text;
      break;
    case scData:
      if (objfile->sect_index_data < 0)
	raise_internal_error (__FILE__, __LINE__,
			      "sect_index_data not initialized");
      section = objfile->sect_index_data;
      break;
    case scBss:
      section = objfile->sect_index_bss;
      break;
    case scSData:
      section = objfile_section_index_by_name (objfile, ".sdata");
      break;
    case scSBss:
      section = objfile_section_index_by_name (objfile, ".sbss");
      break;
    case scRData:
      section = objfile_section_index_by_name (objfile, ".rdata");
      break;
    case scInit:
      section = objfile_section_index_by_name (objfile, ".init");
      break;
    case scXData:
      section = objfile_section_index_by_name (objfile, ".xdata");
      break;
    case scPData:
      section = objfile_section_index_by_name (objfile, ".pdata");
      break;
    case scFini:
      section = objfile_section_index_by_name (objfile, ".fini");
      break;
    case scRConst:
      section = objfile_section_index_by_name (objfile, ".rconst");
      break;
    default:
      section = -1;
      break;
    }
  return minsym_record (name, address, kind, section, objfile);
}

/* Local symbol ISYM of file FDR.  */
static struct mdebug_symr
local_symbol (const struct mdebug_swap *swap,
	      const struct mdebug_debug_info *info,
	      const struct mdebug_fdr *fdr, long isym)
{
  struct mdebug_symr s;
  swap->swap_sym_in (
    info->external_sym + (fdr->isymBase + isym) * swap->external_sym_size, &s);
  return s;
}

/* The name of a local symbol; the empty string when its offset is out of
   the file's string space.  */
static const char *
local_name (const struct mdebug_debug_info *info, const struct mdebug_fdr *fdr,
	    long iss)
{
  long at = fdr->issBase + iss;
  if (iss < 0 || at < 0 || at >= info->symbolic_header.issMax)
    return "";
  return info->ss + at;
}

static const char *
external_name (const struct mdebug_debug_info *info, long iss)
{
  if (iss < 0 || iss >= info->symbolic_header.issExtMax)
    return "";
  return info->ssext + iss;
}

/* Whether the symbol records of FDR are bounded by the tables.  */
static bool
fdr_sane (const struct mdebug_debug_info *info, const struct mdebug_fdr *f)
{
  const struct mdebug_hdr *h = &info->symbolic_header;
  return f->isymBase >= 0 && f->csym >= 0 && f->isymBase <= h->isymMax
	 && f->csym <= h->isymMax - f->isymBase && f->iauxBase >= 0
	 && f->caux >= 0 && f->iauxBase <= h->iauxMax
	 && f->caux <= h->iauxMax - f->iauxBase && f->ipdFirst >= 0
	 && f->cpd >= 0 && f->ipdFirst <= h->ipdMax
	 && f->cpd <= h->ipdMax - f->ipdFirst;
}

/* Auxiliary word INDEX of FDR, in the file's byte order.  */
static long
aux_word (const struct mdebug_debug_info *info, const struct mdebug_fdr *f,
	  long index)
{
  if (index < 0 || index >= f->caux)
    return -1;
  return get32 (f->fBigendian, info->external_aux + (f->iauxBase + index) * 4);
}

static const kez_byte *
aux_raw (const struct mdebug_debug_info *info, const struct mdebug_fdr *f,
	 long index)
{
  if (index < 0 || index >= f->caux)
    return nullptr;
  return info->external_aux + (f->iauxBase + index) * 4;
}

/* Whether the first member of an stBlock at value BLOCK_VALUE makes it an
   enumeration.  */
static bool
member_makes_enum (const struct mdebug_debug_info *info,
		   const struct mdebug_fdr *f, const struct mdebug_symr *m,
		   CORE_ADDR block_value)
{
  if (m->index == indexNil || (m->index == 0 && block_value == 0))
    return true;
  const kez_byte *raw = aux_raw (info, f, m->index);
  if (raw == nullptr)
    return false;
  struct mdebug_tir t;
  mdebug_swap_tir_in (f->fBigendian, raw, &t);
  return (t.bt == btNil || t.bt == btVoid
	  || (t.bt == btEnum && block_value == 0))
	 && t.tq0 == tqNil;
}

/* Whether a type symbol is an opaque forward reference: its TIR names a
   struct, union or enum in file -1.  */
static bool
is_opaque_reference (const struct mdebug_debug_info *info,
		     const struct mdebug_fdr *f, const struct mdebug_symr *s)
{
  const kez_byte *raw = aux_raw (info, f, s->index);
  if (raw == nullptr)
    return false;
  struct mdebug_tir t;
  mdebug_swap_tir_in (f->fBigendian, raw, &t);
  if (t.bt != btStruct && t.bt != btUnion && t.bt != btEnum)
    return false;
  const kez_byte *rraw = aux_raw (info, f, s->index + 1);
  if (rraw == nullptr)
    return false;
  struct mdebug_rndxr r;
  mdebug_swap_rndx_in (f->fBigendian, rraw, &r);
  return r.rfd == 0xfff && aux_word (info, f, s->index + 2) == -1;
}

/* ------------------------------------------------------------------ */
/* First pass.  */

static void mdebug_read_psymtab (struct partial_symtab *pst,
				 struct objfile *objfile);

/* End PST at TEXTHIGH; an empty table is discarded (null result).  */
static struct partial_symtab *
mdebug_end_psymtab (struct objfile *objfile, struct partial_symtab *pst,
		    CORE_ADDR texthigh)
{
  pst->texthigh = texthigh;
  pst->n_global_syms = objfile->global_psymbols.next
		       - (objfile->global_psymbols.list + pst->globals_offset);
  pst->n_static_syms = objfile->static_psymbols.next
		       - (objfile->static_psymbols.list + pst->statics_offset);
  psymtab_sort_globals (objfile, pst);
  if (pst->n_global_syms == 0 && pst->n_static_syms == 0
      && pst->number_of_dependencies == 0)
    {
      psymtab_discard (objfile, pst);
      return nullptr;
    }
  return pst;
}

/* The end index of the procedure whose symbol S is record CUR.  */
static long
procedure_end (const struct mdebug_debug_info *info,
	       const struct mdebug_fdr *f, const struct mdebug_symr *s,
	       long cur, const char *name)
{
  if ((long) s->index >= info->symbolic_header.iauxMax
      || (long) s->index >= f->caux)
    {
      raise_complaint (&mdebug_book, "bad aux index at symbol %s", name);
      return cur + 1;
    }
  long end = aux_word (info, f, s->index);
  if (end <= cur)
    {
      raise_complaint (&mdebug_book,
		       "bad proc end in aux found from symbol %s", name);
      return cur + 1;
    }
  return end;
}

/* Widen PST's range by the procedure at VALUE whose records end before
   record END: its end record gives its size.  */
static void
widen_by_procedure (const struct mdebug_swap *swap,
		    const struct mdebug_debug_info *info,
		    const struct mdebug_fdr *f, struct partial_symtab *pst,
		    long cur, long end, CORE_ADDR value, bool relocatable)
{
  if (end - 1 <= cur || end - 1 >= f->csym)
    return;
  struct mdebug_symr e = local_symbol (swap, info, f, end - 1);
  if (e.st != stEnd)
    return;
  if (!relocatable || pst->textlow == 0)
    if (pst->textlow == 0 || value < pst->textlow)
      pst->textlow = value;
  if (value + e.value > pst->texthigh)
    pst->texthigh = value + e.value;
}

/* The partial symbols of the native symbols of file F.  */
static void
scan_native_file (struct objfile *objfile, const struct mdebug_swap *swap,
		  struct mdebug_debug_info *info, const struct mdebug_fdr *f,
		  struct partial_symtab *pst, enum language lang,
		  bool relocatable)
{
  struct psymbol_allocation_list *globals = &objfile->global_psymbols;
  struct psymbol_allocation_list *statics = &objfile->static_psymbols;
  long cur = 0;
  while (cur < f->csym)
    {
      struct mdebug_symr s = local_symbol (swap, info, f, cur);
      const char *name = local_name (info, f, s.iss);
      if (is_stab (&s) || is_undefined_class (s.sc) || s.sc == scNil
	  || (s.index == indexNil && (s.st != stStatic || s.sc == scAbs)))
	{
	  cur++;
	  continue;
	}
      CORE_ADDR value
	= relocate_by_class (objfile, s.sc, s.value, s.st == stEnd);
      switch (s.st)
	{
	case stStaticProc:
	case stProc:
	  {
	    if (s.st == stStaticProc)
	      mdebug_record_minsym (name, s.value, MINSYM_FILE_TEXT, scText,
				    objfile);
	    long end = procedure_end (info, f, &s, cur, name);
	    if (s.st == stProc && s.sc != scText)
	      {
		cur++;
		break;
	      }
	    psymbol_list_add (name, strlen (name), 1, VAR_DOMAIN, LOC_BLOCK,
			      s.st == stProc ? globals : statics, 0, value,
			      lang, objfile);
	    widen_by_procedure (swap, info, f, pst, cur, end, value,
				relocatable);
	    cur = end;
	    break;
	  }
	case stStatic:
	  if (is_data_class (s.sc))
	    mdebug_record_minsym (name, s.value, MINSYM_FILE_DATA, scData,
				  objfile);
	  else
	    mdebug_record_minsym (name, s.value, MINSYM_FILE_BSS, scBss,
				  objfile);
	  psymbol_list_add (name, strlen (name), 1, VAR_DOMAIN, LOC_STATIC,
			    statics, 0, value, lang, objfile);
	  cur++;
	  break;
	case stTypedef:
	  if (*name != '\0' && !is_opaque_reference (info, f, &s))
	    psymbol_list_add (name, strlen (name), 1, VAR_DOMAIN, LOC_TYPEDEF,
			      statics, 0, value, lang, objfile);
	  cur++;
	  break;
	case stConstant:
	  psymbol_list_add (name, strlen (name), 1, VAR_DOMAIN, LOC_CONST,
			    statics, 0, value, lang, objfile);
	  cur++;
	  break;
	case stBlock:
	case stStruct:
	case stUnion:
	case stEnum:
	  {
	    long end = aux_word (info, f, s.index);
	    if (s.index == indexNil || end <= cur)
	      {
		raise_complaint (&mdebug_book,
				 "bad aux index at block symbol %s", name);
		end = cur + 1;
	      }
	    if ((s.sc == scInfo || is_common_class (s.sc)) && *name != '\0'
		&& end != cur + 2)
	      psymbol_list_add (name, strlen (name), 1, STRUCT_DOMAIN,
				LOC_TYPEDEF, statics, 0, 0, lang, objfile);
	    bool enumerators = s.st == stEnum;
	    if (s.st == stBlock && cur + 1 < f->csym)
	      {
		struct mdebug_symr m = local_symbol (swap, info, f, cur + 1);
		enumerators = m.st == stMember
			      && member_makes_enum (info, f, &m, s.value);
	      }
	    if (enumerators)
	      for (long i = cur + 1; i < f->csym && i < end; i++)
		{
		  struct mdebug_symr m = local_symbol (swap, info, f, i);
		  if (m.st != stMember)
		    break;
		  const char *mname = local_name (info, f, m.iss);
		  psymbol_list_add (mname, strlen (mname), 1, VAR_DOMAIN,
				    LOC_CONST, statics, 0, 0, lang, objfile);
		}
	    cur = end;
	    break;
	  }
	case stFile:
	case stLabel:
	case stEnd:
	case stLocal:
	case stIndirect:
	  cur++;
	  break;
	default:
	  raise_complaint (&mdebug_book, "unknown local symbol %s", name);
	  raise_complaint (&mdebug_book, "with type %d", s.st);
	  cur++;
	  break;
	}
    }
}

/* Stab types, with the external bit.  */
enum
{
  N_EXT = 0x01,
  N_ABS = 0x02,
  N_TEXT = 0x04,
  N_DATA = 0x06,
  N_BSS = 0x08,
  N_INDR = 0x0a,
  N_FN_SEQ = 0x0c,
  N_SETA = 0x14,
  N_SETT = 0x16,
  N_SETD = 0x18,
  N_SETB = 0x1a,
  N_SETV = 0x1c,
  N_FN = 0x1f,
  N_GSYM = 0x20,
  N_FNAME = 0x22,
  N_FUN = 0x24,
  N_STSYM = 0x26,
  N_LCSYM = 0x28,
  N_MAIN = 0x2a,
  N_ROSYM = 0x2c,
  N_PC = 0x30,
  N_NSYMS = 0x32,
  N_OBJ = 0x38,
  N_OPT = 0x3c,
  N_RSYM = 0x40,
  N_M2C = 0x42,
  N_SLINE = 0x44,
  N_DSLINE = 0x46,
  N_BSLINE = 0x48,
  N_DEFD = 0x4a,
  N_EHDECL = 0x50,
  N_CATCH = 0x54,
  N_SSYM = 0x60,
  N_ENDM = 0x62,
  N_SO = 0x64,
  N_ALIAS = 0x6c,
  N_LSYM = 0x80,
  N_BINCL = 0x82,
  N_SOL = 0x84,
  N_PSYM = 0xa0,
  N_EINCL = 0xa2,
  N_ENTRY = 0xa4,
  N_LBRAC = 0xc0,
  N_EXCL = 0xc2,
  N_SCOPE = 0xc4,
  N_RBRAC = 0xe0,
  N_BCOMM = 0xe2,
  N_ECOMM = 0xe4,
  N_ECOML = 0xe8,
  N_NBTEXT = 0xf0,
  N_NBDATA = 0xf2,
  N_NBBSS = 0xf4,
  N_NBSTS = 0xf6,
  N_NBLCS = 0xf8,
  N_LENG = 0xfe,
};

/* The string of the stab at *CUR of file F, with the strings of the
   records that continue it (a trailing backslash) joined in place of the
   backslash; *CUR moves to the last record used.  */
static std::string
stab_string (const struct mdebug_swap *swap,
	     const struct mdebug_debug_info *info, const struct mdebug_fdr *f,
	     long *cur)
{
  struct mdebug_symr s = local_symbol (swap, info, f, *cur);
  std::string text = local_name (info, f, s.iss);
  while (!text.empty () && text.back () == '\\' && *cur + 1 < f->csym)
    {
      text.pop_back ();
      ++*cur;
      struct mdebug_symr next = local_symbol (swap, info, f, *cur);
      text += local_name (info, f, next.iss);
    }
  return text;
}

/* Add the enumerators of the enumeration type definitions ("=e") in the
   stab string TYPE_PART as constants.  */
static void
add_stab_enumerators (struct objfile *objfile, const char *type_part,
		      enum language lang)
{
  for (const char *p = strstr (type_part, "=e"); p != nullptr;
       p = strstr (p, "=e"))
    {
      p += 2;
      while (*p != '\0' && *p != ';')
	{
	  const char *colon = strchr (p, ':');
	  if (colon == nullptr)
	    return;
	  psymbol_list_add (p, (int) (colon - p), 1, VAR_DOMAIN, LOC_CONST,
			    &objfile->static_psymbols, 0, 0, lang, objfile);
	  const char *comma = strchr (colon, ',');
	  if (comma == nullptr)
	    return;
	  p = comma + 1;
	}
    }
}

/* The partial symbols of a file of encapsulated stabs.  */
static void
scan_stabs_file (struct objfile *objfile, const struct mdebug_swap *swap,
		 struct mdebug_debug_info *info, const struct mdebug_fdr *f,
		 struct partial_symtab *pst, enum language lang)
{
  struct bfd *abfd = objfile->obfd;
  asection *text = bfd_get_section_by_name (abfd, ".text");
  bool relocatable
    = text != nullptr && (bfd_section_flags (text) & SEC_RELOC) != 0;
  /* Whether the file's table is current: every N_SO forgets it, the name
     of a source file makes it current again.  */
  bool current = true;
  for (long cur = 2; cur < f->csym; cur++)
    {
      struct mdebug_symr s = local_symbol (swap, info, f, cur);
      if (!is_stab (&s))
	{
	  const char *name = local_name (info, f, s.iss);
	  if (s.st == stProc || s.st == stStaticProc)
	    {
	      if (s.st == stStaticProc)
		mdebug_record_minsym (name, s.value, MINSYM_FILE_TEXT, scText,
				      objfile);
	      widen_by_procedure (swap, info, f, pst, cur,
				  procedure_end (info, f, &s, cur, name),
				  s.value + text_offset (objfile),
				  relocatable);
	    }
	  else if (s.st == stStatic && !is_undefined_class (s.sc)
		   && s.sc != scNil && s.sc != scAbs)
	    mdebug_record_minsym (
	      name, s.value,
	      is_data_class (s.sc) ? MINSYM_FILE_DATA : MINSYM_FILE_BSS,
	      is_data_class (s.sc) ? scData : scBss, objfile);
	  continue;
	}
      int type = s.index & 0xff;
      std::string text_str = stab_string (swap, info, f, &cur);
      const char *name = text_str.c_str ();
      switch (type)
	{
	case N_SO:
	  current = *name != '\0' && name[strlen (name) - 1] != '/';
	  continue;
	case N_RBRAC:
	  if (s.value + text_offset (objfile) > pst->texthigh)
	    pst->texthigh = s.value + text_offset (objfile);
	  continue;
	case N_LSYM:
	case N_STSYM:
	case N_LCSYM:
	case N_ROSYM:
	case N_NBSTS:
	case N_NBLCS:
	case N_FUN:
	case N_GSYM:
	case N_PC:
	case N_M2C:
	case N_SCOPE:
	  break;
	case N_TEXT | N_EXT:
	case N_DATA | N_EXT:
	case N_DATA:
	case N_BSS:
	case N_BSS | N_EXT:
	case N_SETV | N_EXT:
	case N_NBTEXT | N_EXT:
	case N_NBDATA | N_EXT:
	case N_NBBSS | N_EXT:
	case N_NBSTS | N_EXT:
	case N_NBLCS | N_EXT:
	case N_BINCL:
	case N_EXCL:
	case N_SOL:
	case N_ENDM:
	case N_TEXT:
	case N_FN:
	case N_FN_SEQ:
	case N_NBTEXT:
	case N_NBDATA:
	case N_NBBSS:
	case N_EINCL:
	case N_DSLINE:
	case N_BSLINE:
	case N_SSYM:
	case N_ENTRY:
	case N_MAIN:
	case N_CATCH:
	case N_EHDECL:
	case N_LENG:
	case N_BCOMM:
	case N_ECOMM:
	case N_ECOML:
	case N_FNAME:
	case N_SLINE:
	case N_RSYM:
	case N_PSYM:
	case N_LBRAC:
	case N_NSYMS:
	case N_DEFD:
	case N_ALIAS:
	case N_OBJ:
	case N_OPT:
	case N_SETA:
	case N_SETA | N_EXT:
	case N_SETT:
	case N_SETT | N_EXT:
	case N_SETD:
	case N_SETD | N_EXT:
	case N_SETB:
	case N_SETB | N_EXT:
	case N_SETV:
	case N_INDR:
	case N_INDR | N_EXT:
	case 0:
	case N_EXT:
	case N_ABS:
	case N_ABS | N_EXT:
	  continue;
	default:
	  raise_complaint (&mdebug_book, "unknown symbol type %s",
			   hex_text (type));
	  continue;
	}
      const char *colon = strchr (name, ':');
      if (colon == nullptr)
	continue;
      int namelen = (int) (colon - name);
      char desc = colon[1];
      CORE_ADDR value = s.value;
      switch (desc)
	{
	case 'S':
	  psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_STATIC,
			    &objfile->static_psymbols, 0,
			    value + data_offset (objfile), lang, objfile);
	  break;
	case 'G':
	  psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_STATIC,
			    &objfile->global_psymbols, 0,
			    value + data_offset (objfile), lang, objfile);
	  break;
	case 'T':
	  if (namelen > 0)
	    {
	      psymbol_list_add (name, namelen, 1, STRUCT_DOMAIN, LOC_TYPEDEF,
				&objfile->static_psymbols, 0, value, lang,
				objfile);
	      if (colon[2] == 't')
		psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_TYPEDEF,
				  &objfile->static_psymbols, 0, value, lang,
				  objfile);
	    }
	  add_stab_enumerators (objfile, colon, lang);
	  break;
	case 't':
	  if (namelen > 0)
	    psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_TYPEDEF,
			      &objfile->static_psymbols, 0, value, lang,
			      objfile);
	  add_stab_enumerators (objfile, colon, lang);
	  break;
	case 'c':
	  psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_CONST,
			    &objfile->static_psymbols, 0, value, lang,
			    objfile);
	  break;
	case 'f':
	case 'F':
	  /* Only a function entry defines a function.  */
	  if (type != N_FUN)
	    break;
	  if (!current)
	    {
	      raise_complaint (&mdebug_book,
			       "function `%s' appears to be "
			       "defined outside of all compilation units",
			       std::string (name, namelen).c_str ());
	      break;
	    }
	  psymbol_list_add (name, namelen, 1, VAR_DOMAIN, LOC_BLOCK,
			    desc == 'F' ? &objfile->global_psymbols
					: &objfile->static_psymbols,
			    0, value + text_offset (objfile), lang, objfile);
	  break;
	default:
	  break;
	}
    }
}

/* The external symbols of a file's slice as partial symbols.  */
static void
scan_file_externals (struct objfile *objfile, struct mdebug_debug_info *info,
		     long fdr_index, long start, long count,
		     enum language lang)
{
  for (long i = start; i < start + count; i++)
    {
      const struct mdebug_extr *e = &info->externs[i];
      if (e->ifd != fdr_index)
	raise_internal_error (__FILE__, __LINE__,
			      "failed internal consistency check");
      const struct mdebug_symr *s = &e->asym;
      if (is_undefined_class (s->sc) || s->sc == scNil)
	continue;
      const char *name = external_name (info, s->iss);
      CORE_ADDR value = relocate_by_class (objfile, s->sc, s->value, false);
      enum address_class aclass;
      switch (s->st)
	{
	case stNil:
	case stProc:
	case stStaticProc:
	  continue;
	case stLabel:
	  aclass = LOC_LABEL;
	  break;
	default:
	  if (s->st != stGlobal)
	    raise_complaint (&mdebug_book, "unknown external symbol %s", name);
	  if (is_common_class (s->sc))
	    continue;
	  aclass = LOC_STATIC;
	  break;
	}
      psymbol_list_add (name, strlen (name), 1, VAR_DOMAIN, aclass,
			&objfile->global_psymbols, 0, value, lang, objfile);
    }
}

/* The minimal symbol of an external symbol.  */
static void
external_minsym (struct objfile *objfile, struct mdebug_debug_info *info,
		 const struct mdebug_extr *e)
{
  const struct mdebug_symr *s = &e->asym;
  if (is_undefined_class (s->sc) || s->sc == scNil)
    return;
  const char *name = external_name (info, s->iss);
  enum minsym_type kind;
  struct bfd *abfd = objfile->obfd;
  switch (s->st)
    {
    case stProc:
      kind = MINSYM_TEXT;
      break;
    case stStaticProc:
      kind = MINSYM_FILE_TEXT;
      break;
    case stGlobal:
      if (is_common_class (s->sc))
	return;
      kind = is_data_class (s->sc)		 ? MINSYM_DATA
	     : s->sc == scBss || s->sc == scSBss ? MINSYM_BSS
						 : MINSYM_ABS;
      break;
    case stLabel:
      if (is_text_class (s->sc))
	{
	  if (objfile->sect_index_text < 0)
	    return;
	  kind = MINSYM_FILE_TEXT;
	}
      else if (is_data_class (s->sc))
	{
	  if (objfile->sect_index_data < 0)
	    return;
	  kind = MINSYM_FILE_DATA;
	}
      else if (s->sc == scBss)
	{
	  if (objfile->sect_index_bss < 0)
	    return;
	  kind = MINSYM_FILE_BSS;
	}
      else if (s->sc == scSBss)
	{
	  if (bfd_get_section_by_name (abfd, ".sbss") == nullptr)
	    return;
	  kind = MINSYM_FILE_BSS;
	}
      else
	kind = MINSYM_ABS;
      break;
    case stLocal:
    case stNil:
      /* Section start labels.  */
      if (name[0] == '.')
	return;
      kind = MINSYM_UNKNOWN;
      raise_complaint (&mdebug_book, "unknown external symbol %s", name);
      break;
    default:
      kind = MINSYM_UNKNOWN;
      raise_complaint (&mdebug_book, "unknown external symbol %s", name);
      break;
    }
  /* An ELF file's own symbols give its minimal symbols.  */
  if (bfd_get_flavour (abfd) == bfd_target_elf_flavour
      && bfd_get_section_by_name (abfd, ".mdebug") != nullptr)
    return;
  mdebug_record_minsym (name, s->value, kind, s->sc, objfile);
}

/* The first pass over OBJFILE's symbolic information INFO (decoded with
   SWAP): the external symbols are sorted by the file that claims them and
   become minimal symbols (those with a bad file or string index complained
   of and left out), every file descriptor with symbols becomes a partial
   symbol table (its language from the descriptor or its name, else the
   previous file's; its symbols read natively or as embedded stabs), tables
   that overlap an earlier one mark OBJFILE's tables as out of order, and
   the relative file descriptors give each table its dependencies.  A
   placeholder table holds the externals of no file.  */
static void
mdebug_scan_symbols (struct objfile *objfile, const struct mdebug_swap *swap,
		     struct mdebug_debug_info *info)
{
  const struct mdebug_hdr *h = &info->symbolic_header;
  struct bfd *abfd = objfile->obfd;
  asection *text = bfd_get_section_by_name (abfd, ".text");
  bool relocatable
    = text != nullptr && (bfd_section_flags (text) & SEC_RELOC) != 0;

  if (objfile->global_psymbols.size == 0 && objfile->static_psymbols.size == 0)
    psymbol_arrays_init (objfile, 1024);

  /* The placeholder table of the externals that claim file -1.  */
  struct partial_symtab *placeholder = psymtab_start (
    objfile, objfile->section_offsets, "", 0, objfile->global_psymbols.next,
    objfile->static_psymbols.next);
  auto *ploc
    = XOBNEW (&objfile->objfile_obstack, struct mdebug_psymtab_locator);
  memset (ploc, 0, sizeof *ploc);
  ploc->fdr_index = -1;
  ploc->abfd = abfd;
  ploc->swap = swap;
  ploc->info = info;
  ploc->language = language_unknown;
  placeholder->read_symtab_private = ploc;
  placeholder->read_symtab = mdebug_read_psymtab;

  /* Count the externals per file and partition the extern table.  */
  std::vector<struct mdebug_extr> all (h->iextMax);
  std::vector<long> counts (h->ifdMax + 1, 0);
  for (long i = 0; i < h->iextMax; i++)
    {
      swap->swap_ext_in (info->external_ext + i * swap->external_ext_size,
			 &all[i]);
      if (all[i].ifd >= -1 && all[i].ifd < h->ifdMax && all[i].asym.iss >= 0
	  && all[i].asym.iss < h->issExtMax)
	counts[all[i].ifd + 1]++;
    }
  std::vector<long> starts (h->ifdMax + 1, 0), fill;
  for (long i = 1; i <= h->ifdMax; i++)
    starts[i] = starts[i - 1] + counts[i - 1];
  fill = starts;
  info->externs.assign (
    starts.empty () ? 0 : starts[h->ifdMax] + counts[h->ifdMax], {});
  for (long i = 0; i < h->iextMax; i++)
    {
      const struct mdebug_extr *e = &all[i];
      if (e->ifd < -1 || e->ifd >= h->ifdMax)
	{
	  raise_complaint (&mdebug_book,
			   "bad ifd for external symbol: %d (max %ld)", e->ifd,
			   h->ifdMax);
	  continue;
	}
      if (e->asym.iss < 0 || e->asym.iss >= h->issExtMax)
	{
	  raise_complaint (&mdebug_book,
			   "bad iss for external symbol: %ld (max %ld)",
			   e->asym.iss, h->issExtMax);
	  continue;
	}
      info->externs[fill[e->ifd + 1]++] = *e;
      external_minsym (objfile, info, e);
    }
  /* The placeholder's externals give minimal symbols only.  */
  ploc->extern_start = starts[0];
  ploc->extern_count = counts[0];

  std::vector<struct partial_symtab *> tables (h->ifdMax, nullptr);
  enum language prev_language = language_c;
  /* The placeholder ends before the files' tables start, so that their
     symbols are not counted as its.  */
  mdebug_end_psymtab (objfile, placeholder, 0);

  for (long fi = 0; fi < h->ifdMax; fi++)
    {
      const struct mdebug_fdr *f = &info->fdr[fi];
      if (f->csym == 0)
	continue;
      if (!fdr_sane (info, f))
	{
	  raise_complaint (&mdebug_book, "bad file descriptor %ld", fi);
	  continue;
	}
      CORE_ADDR textlow = 0;
      if (f->cpd != 0)
	{
	  textlow = f->adr;
	  if (relocatable || textlow != 0)
	    textlow += text_offset (objfile);
	}
      const char *fname = f->rss == -1	? "<stripped file>"
			  : f->rss == 0 ? "<NFY>"
					: local_name (info, f, f->rss);
      struct partial_symtab *pst = psymtab_start (
	objfile, objfile->section_offsets, fname, textlow,
	objfile->global_psymbols.next, objfile->static_psymbols.next);
      auto *loc
	= XOBNEW (&objfile->objfile_obstack, struct mdebug_psymtab_locator);
      memset (loc, 0, sizeof *loc);
      loc->fdr_index = fi;
      loc->abfd = abfd;
      loc->swap = swap;
      loc->info = info;
      loc->extern_start = starts[fi + 1];
      loc->extern_count = counts[fi + 1];
      enum language lang = f->lang == langCplusplusV2
			     ? language_cplus
			     : language_from_file_name (fname);
      if (lang == language_unknown)
	lang = prev_language;
      prev_language = lang;
      loc->language = lang;
      pst->read_symtab_private = loc;
      pst->read_symtab = mdebug_read_psymtab;

      bool stabs = false;
      if (f->csym >= 2)
	{
	  struct mdebug_symr second = local_symbol (swap, info, f, 1);
	  stabs = strcmp (local_name (info, f, second.iss), "@stabs") == 0;
	}
      if (!stabs)
	{
	  scan_native_file (objfile, swap, info, f, pst, lang, relocatable);
	  scan_file_externals (objfile, info, fi, loc->extern_start,
			       loc->extern_count, lang);
	}
      else
	scan_stabs_file (objfile, swap, info, f, pst, lang);

      pst = mdebug_end_psymtab (objfile, pst, pst->texthigh);
      tables[fi] = pst;
      if (pst == nullptr || pst->textlow == 0
	  || (objfile->flags & OBJF_OUT_OF_ORDER) != 0)
	continue;
      struct partial_symtab *other;
      ALL_OBJFILE_PSYMTABS (objfile, other)
      if (other != pst && pst->textlow >= other->textlow
	  && pst->textlow < other->texthigh && pst->texthigh > other->texthigh)
	{
	  objfile->flags |= OBJF_OUT_OF_ORDER;
	  break;
	}
    }

  /* Dependencies from the relative file descriptors.  */
  for (long fi = 0; fi < h->ifdMax; fi++)
    {
      const struct mdebug_fdr *f = &info->fdr[fi];
      struct partial_symtab *pst = tables[fi];
      if (pst == nullptr || f->crfd <= 1)
	continue;
      /* Only the entries inside the relative-file table name files.  */
      long crfd = f->crfd;
      if (f->rfdBase < 0 || f->rfdBase >= h->crfd)
	crfd = 1;
      else if (crfd > h->crfd - f->rfdBase)
	{
	  raise_complaint (&mdebug_book, "bad file number %ld",
			   f->rfdBase + h->crfd);
	  crfd = h->crfd - f->rfdBase;
	}
      if (crfd <= 1)
	continue;
      pst->dependencies = XOBNEWVEC (&objfile->objfile_obstack,
				     struct partial_symtab *, crfd - 1);
      pst->number_of_dependencies = 0;
      for (long r = 1; r < crfd; r++)
	{
	  long rf;
	  swap->swap_rfd_in (info->external_rfd
			       + (f->rfdBase + r) * swap->external_rfd_size,
			     &rf);
	  if (rf < 0 || rf >= h->ifdMax)
	    {
	      raise_complaint (&mdebug_book, "bad file number %ld", rf);
	      continue;
	    }
	  if (rf == fi || tables[rf] == nullptr)
	    continue;
	  pst->dependencies[pst->number_of_dependencies++] = tables[rf];
	}
    }
}

void
mdebug_build_psymtabs_from_info (struct objfile *objfile,
				 const struct mdebug_swap *swap,
				 struct mdebug_debug_info *info)
{
  buildsym_init ();
  mdebug_scan_symbols (objfile, swap, info);
}

/* Read the symbolic information of OBJFILE's SECTION (decoded with SWAP,
   its offsets file positions), keep it with OBJFILE and build its partial
   symbol tables and minimal symbols.  A section that cannot be read or
   parsed raises "Error reading ECOFF debugging information: REASON".  */
void
mdebug_build_psymtabs_from_section (struct objfile *objfile,
				    const struct mdebug_swap *swap,
				    asection *section)
{
  struct bfd *abfd = objfile->obfd;
  std::vector<kez_byte> bytes (bfd_section_size (section));
  if (!bytes.empty ()
      && !bfd_get_section_contents (abfd, section, bytes.data (), 0,
				    bytes.size ()))
    raise_error ("Error reading ECOFF debugging information: %s",
		 bfd_errmsg (bfd_get_error ()));
  auto *info = new mdebug_debug_info ();
  /* The tables' offsets are file positions.  */
  std::string err = mdebug_debug_info_parse (swap, std::move (bytes), 0,
					     section->filepos, info);
  if (!err.empty ())
    {
      delete info;
      raise_error ("Error reading ECOFF debugging information: %s",
		   err.c_str ());
    }
  objfile_registry_set (objfile, mdebug_info_key, info);
  minsym_collection_open ();
  struct cleanup *back_to = minsym_collection_discard_cleanup ();
  mdebug_build_psymtabs_from_info (objfile, swap, info);
  minsym_install (objfile);
  cleanup_run_to (back_to);
}

/* ------------------------------------------------------------------ */
/* Second pass.  */

/* The procedure information of a function: its descriptor and argument
   count, the value of its "__KEZ_EFI_INFO__" symbol.  */
struct mdebug_function_info
{
  struct mdebug_pdr pdr;
  int numargs;
};

/* One level of nesting.  */
struct mdebug_nesting_frame
{
  int blocktype;
  struct type *cur_type;
  int cur_field;
  CORE_ADDR procadr;
  int numargs;
  struct symbol *function;
  /* Whether the level opened a builder context (a block of its own).  */
  bool has_context;
};

/* The state of one expansion.  */
struct mdebug_reader
{
  struct objfile *objfile;
  const struct mdebug_swap *swap;
  struct mdebug_debug_info *info;
  long fdr_index;
  const struct mdebug_fdr *fdr;
  enum language language;
  std::vector<struct mdebug_nesting_frame> stack;
  bool found_debugging_info;
  /* The function symbols of the file by name, with their information.  */
  std::map<std::string,
	   std::pair<struct symbol *, struct mdebug_function_info *>>
    functions;
  int n_undef_vars, n_undef_procs, n_undef_labels, n_undef_symbols;
};

static struct type *mdebug_parse_type (struct mdebug_reader *r, long fd,
				       long aux_index, int *bs,
				       const char *sym_name, int depth);

/* Per object file: the basic types, made on first use.  */
static const struct objfile_registry_key *basic_type_key;

struct basic_types
{
  struct type *types[64];
};

static void
basic_types_free (struct objfile *, void *data)
{
  delete (struct basic_types *) data;
}

/* The type of the ECOFF basic type BT for OBJFILE, made the first time it
   is asked for and kept with OBJFILE: void, the 32-bit and 64-bit integers
   and addresses, float and double of OBJFILE's architecture and their
   complex types, string and the decimal types.  Returns null for a BT that
   is no basic type (structures, unions, enumerations, ranges, sets,
   typedefs and indirect types are made from their references).  */
static struct type *
mdebug_basic_type (int bt, struct objfile *objfile)
{
  if (bt < 0 || bt >= 64)
    return nullptr;
  auto *set
    = (struct basic_types *) objfile_registry_get (objfile, basic_type_key);
  if (set == nullptr)
    {
      set = new basic_types ();
      memset (set->types, 0, sizeof set->types);
      objfile_registry_set (objfile, basic_type_key, set);
    }
  if (set->types[bt] != nullptr)
    return set->types[bt];
  struct kezarch *arch = objfile_architecture (objfile);
  struct type *v = objfile_builtin_types (objfile)->void_type;
  struct type *t = nullptr;
  auto integer = [&] (int len, bool uns, const char *name) {
    return init_type (TYPE_CODE_INT, len, uns ? TYPE_FLAG_UNSIGNED : 0, name,
		      objfile);
  };
  switch (bt)
    {
    case btNil:
    case btVoid:
      t = v;
      break;
    case btAdr:
      t = init_type (TYPE_CODE_PTR, 4, TYPE_FLAG_UNSIGNED, "adr_32", objfile);
      TYPE_TARGET_TYPE (t) = v;
      break;
    case btChar:
      t = integer (1, false, "char");
      break;
    case btUChar:
      t = integer (1, true, "unsigned char");
      break;
    case btShort:
      t = integer (2, false, "short");
      break;
    case btUShort:
      t = integer (2, true, "unsigned short");
      break;
    case btInt:
      t = integer (4, false, "int");
      break;
    case btUInt:
      t = integer (4, true, "unsigned int");
      break;
    case btLong:
      t = integer (4, false, "long");
      break;
    case btULong:
      t = integer (4, true, "unsigned long");
      break;
    case btFloat:
      t = init_type (TYPE_CODE_FLT, kezarch_float_bit (arch) / 8, 0, "float",
		     objfile);
      break;
    case btDouble:
      t = init_type (TYPE_CODE_FLT, kezarch_double_bit (arch) / 8, 0, "double",
		     objfile);
      break;
    case btComplex:
      t = init_type (TYPE_CODE_COMPLEX, 2 * kezarch_float_bit (arch) / 8, 0,
		     "complex", objfile);
      TYPE_TARGET_TYPE (t) = mdebug_basic_type (btFloat, objfile);
      break;
    case btDComplex:
      t = init_type (TYPE_CODE_COMPLEX, 2 * kezarch_double_bit (arch) / 8, 0,
		     "double complex", objfile);
      TYPE_TARGET_TYPE (t) = mdebug_basic_type (btDouble, objfile);
      break;
    case btFixedDec:
      t = integer (kezarch_int_bit (arch) / 8, false, "fixed decimal");
      break;
    case btFloatDec:
      t = init_type (TYPE_CODE_ERROR, kezarch_double_bit (arch) / 8, 0,
		     "floating decimal", objfile);
      break;
    case btString:
      t = init_type (TYPE_CODE_STRING, 1, 0, "string", objfile);
      break;
    case btLong64:
      t = integer (8, false, "long");
      break;
    case btULong64:
      t = integer (8, true, "unsigned long");
      break;
    case btLongLong64:
      t = integer (8, false, "long long");
      break;
    case btULongLong64:
      t = integer (8, true, "unsigned long long");
      break;
    case btAdr64:
      t = init_type (TYPE_CODE_PTR, 8, TYPE_FLAG_UNSIGNED, "adr_64", objfile);
      TYPE_TARGET_TYPE (t) = v;
      break;
    case btInt64:
      t = integer (8, false, "int");
      break;
    case btUInt64:
      t = integer (8, true, "unsigned int");
      break;
    default:
      return nullptr;
    }
  set->types[bt] = t;
  return t;
}

static struct type *
int_type (struct mdebug_reader *r)
{
  return objfile_builtin_types (r->objfile)->int_type;
}

static const struct mdebug_fdr *
file_of (struct mdebug_reader *r, long fd)
{
  if (fd < 0 || fd >= (long) r->info->fdr.size ()
      || !fdr_sane (r->info, &r->info->fdr[fd]))
    return nullptr;
  return &r->info->fdr[fd];
}

/* The file index of relative file RF of file FD.  */
static long
relative_file (struct mdebug_reader *r, long fd, long rf)
{
  const struct mdebug_fdr *f = file_of (r, fd);
  if (f == nullptr)
    return -1;
  if (f->rfdBase == 0)
    return rf;
  long at = f->rfdBase + rf;
  if (at < 0 || at >= r->info->symbolic_header.crfd)
    return -1;
  long out;
  r->swap->swap_rfd_in (
    r->info->external_rfd + at * r->swap->external_rfd_size, &out);
  return out;
}

static struct type *
new_empty_type (struct mdebug_reader *r, enum type_code code)
{
  struct type *t = alloc_type (r->objfile);
  t->main->code = code;
  return t;
}

static std::map<long, struct type *> *
pending_of (struct mdebug_reader *r, long fd)
{
  if (fd < 0 || fd >= (long) r->info->pending.size ())
    return nullptr;
  return &r->info->pending[fd];
}

static struct type *
pending_type (struct mdebug_reader *r, long fd, long isym)
{
  auto *p = pending_of (r, fd);
  if (p == nullptr)
    return nullptr;
  auto it = p->find (isym);
  return it != p->end () ? it->second : nullptr;
}

static void
add_pending (struct mdebug_reader *r, long fd, long isym, struct type *t)
{
  auto *p = pending_of (r, fd);
  if (p != nullptr && p->find (isym) == p->end ())
    (*p)[isym] = t;
}

/* Read the relative index at auxiliary word AUX of file FD: the type it
   names (null for none) and its name.  Returns the words used.  */
static int
mdebug_resolve_relative_index (struct mdebug_reader *r, long fd, long aux,
			       struct type **tpp, enum type_code code,
			       const char **pname, const char *sym_name,
			       int depth)
{
  const struct mdebug_fdr *f = file_of (r, fd);
  *tpp = nullptr;
  *pname = "<illegal>";
  const kez_byte *raw = f != nullptr ? aux_raw (r->info, f, aux) : nullptr;
  if (raw == nullptr)
    {
      raise_complaint (&mdebug_book, "bad aux index at symbol %s", sym_name);
      return 1;
    }
  struct mdebug_rndxr rn;
  mdebug_swap_rndx_in (f->fBigendian, raw, &rn);
  int result = 1;
  long rf = rn.rfd;
  if (rf == 0xfff)
    {
      rf = aux_word (r->info, f, aux + 1);
      result = 2;
      if (rf == -1)
	{
	  *pname = "<undefined>";
	  *tpp = new_empty_type (r, code);
	  TYPE_STUB (*tpp) = 1;
	  return result;
	}
      if (rn.index == 0)
	{
	  *pname = "<undefined>";
	  return result;
	}
    }
  long xfd = relative_file (r, fd, rf);
  const struct mdebug_fdr *xf = file_of (r, xfd);
  if (xf == nullptr || (long) rn.index >= xf->csym)
    {
      raise_complaint (&mdebug_book,
		       "bad rfd entry for %s: file %ld, index %d", sym_name,
		       xfd, (int) rn.index);
      return result;
    }
  struct mdebug_symr s = local_symbol (r->swap, r->info, xf, rn.index);
  bool ok = (s.sc == scInfo
	     && (s.st == stBlock || s.st == stTypedef || s.st == stIndirect
		 || s.st == stStruct || s.st == stUnion || s.st == stEnum))
	    || (s.st == stBlock && is_common_class (s.sc));
  if (!ok)
    {
      raise_complaint (&mdebug_book,
		       "bad rfd entry for %s: file %ld, index %d", sym_name,
		       xfd, (int) rn.index);
      return result;
    }
  *pname = local_name (r->info, xf, s.iss);
  if (struct type *p = pending_type (r, xfd, rn.index))
    {
      *tpp = p;
      return result;
    }
  if ((s.st == stTypedef && **pname == '\0') || s.st == stIndirect)
    {
      /* A forward declaration.  */
      const kez_byte *traw = aux_raw (r->info, xf, s.index);
      struct mdebug_tir t;
      memset (&t, 0, sizeof t);
      if (traw != nullptr)
	mdebug_swap_tir_in (xf->fBigendian, traw, &t);
      if (t.tq0 != tqNil)
	raise_complaint (&mdebug_book, "illegal tq0 in forward typedef for %s",
			 sym_name);
      switch (t.bt)
	{
	case btVoid:
	  *tpp = new_empty_type (r, code);
	  *pname = "<undefined>";
	  break;
	case btStruct:
	case btUnion:
	case btEnum:
	  if (depth < 32)
	    mdebug_resolve_relative_index (r, xfd, s.index + 1, tpp, code,
					   pname, sym_name, depth + 1);
	  break;
	case btTypedef:
	  *tpp = mdebug_parse_type (r, xfd, s.index, nullptr, sym_name,
				    depth + 1);
	  add_pending (r, xfd, rn.index, *tpp);
	  break;
	default:
	  raise_complaint (&mdebug_book,
			   "illegal bt %d in forward typedef "
			   "for %s",
			   t.bt, sym_name);
	  *tpp = new_empty_type (r, code);
	  break;
	}
      return result;
    }
  if (s.st == stTypedef)
    *tpp = mdebug_parse_type (r, xfd, s.index, nullptr, sym_name, depth + 1);
  else
    {
      *tpp = new_empty_type (r, code);
      TYPE_STUB (*tpp) = 1;
    }
  add_pending (r, xfd, rn.index, *tpp);
  return result;
}

/* Apply qualifier TQ to *TPP; ARGS are the auxiliary words after the
   qualifiers.  Returns the extra words used.  */
static int
mdebug_apply_type_qualifier (struct mdebug_reader *r, long fd,
			     struct type **tpp, int tq, long aux,
			     const char *sym_name, int depth)
{
  const struct mdebug_fdr *f = file_of (r, fd);
  switch (tq)
    {
    case tqPtr:
      *tpp = pointer_type_to (*tpp);
      return 0;
    case tqProc:
      *tpp = function_type_returning (*tpp);
      return 0;
    case tqVol:
    case tqConst:
      return 0;
    case tqArray:
      {
	int off = 0;
	const kez_byte *raw = aux_raw (r->info, f, aux);
	if (raw == nullptr)
	  {
	    raise_complaint (&mdebug_book, "bad aux index at symbol %s",
			     sym_name);
	    return 0;
	  }
	struct mdebug_rndxr rn;
	mdebug_swap_rndx_in (f->fBigendian, raw, &rn);
	long rf = rn.rfd;
	off = 1;
	if (rf == 0xfff)
	  {
	    rf = aux_word (r->info, f, aux + 1);
	    off = 2;
	  }
	long xfd = relative_file (r, fd, rf);
	struct type *index
	  = mdebug_parse_type (r, xfd, rn.index, nullptr, sym_name, depth + 1);
	if (TYPE_CODE (index) != TYPE_CODE_INT)
	  {
	    raise_complaint (&mdebug_book,
			     "illegal array index type for %s, "
			     "assuming int",
			     sym_name);
	    index = int_type (r);
	  }
	long lower = aux_word (r->info, f, aux + off);
	long upper = aux_word (r->info, f, aux + off + 1);
	struct type *range = range_type_new (nullptr, index, lower, upper);
	struct type *elem = *tpp;
	*tpp = array_type_create (nullptr, elem, range);
	if (TYPE_LENGTH (elem) == 0)
	  TYPE_TARGET_STUB (*tpp) = 1;
	return off + 3;
      }
    default:
      raise_complaint (&mdebug_book, "unknown type qualifier 0x%x", tq);
      return 0;
    }
}

/* The type the auxiliary entries of file FD describe from AUX_INDEX on,
   for the symbol SYM_NAME (named in complaints): a basic type, a
   structure, union, enumeration or set reached through its relative index
   (and named after it), a range with its bounds, a typedef or an indirect
   type from another file, then each type qualifier of the record and of
   the records that continue it applied in turn.  The width of a bit-field
   is stored in *BS when BS is not null.  A missing file or index gives
   int; a bad index, a DEPTH past 64, a basic type of no known kind or a
   cross reference that cannot be followed complains and gives int.  */
static struct type *
mdebug_parse_type (struct mdebug_reader *r, long fd, long aux_index, int *bs,
		   const char *sym_name, int depth)
{
  const struct mdebug_fdr *f = file_of (r, fd);
  if (aux_index == indexNil || f == nullptr)
    return int_type (r);
  if (aux_index >= f->caux || aux_index < 0 || depth > 64)
    {
      raise_complaint (&mdebug_book, "bad aux index at symbol %s", sym_name);
      return int_type (r);
    }
  struct mdebug_tir t;
  mdebug_swap_tir_in (f->fBigendian, aux_raw (r->info, f, aux_index), &t);
  long ax = aux_index + 1;
  struct type *tp = mdebug_basic_type (t.bt, r->objfile);
  enum type_code code = TYPE_CODE_UNDEF;
  if (tp == nullptr)
    switch (t.bt)
      {
      case btStruct:
	code = TYPE_CODE_STRUCT;
	break;
      case btUnion:
	code = TYPE_CODE_UNION;
	break;
      case btEnum:
	code = TYPE_CODE_ENUM;
	break;
      case btRange:
	code = TYPE_CODE_RANGE;
	break;
      case btSet:
	code = TYPE_CODE_SET;
	break;
      case btIndirect:
      case btTypedef:
	break;
      default:
	raise_complaint (&mdebug_book,
			 "cannot map ECOFF basic type 0x%x for %s", t.bt,
			 sym_name);
	return int_type (r);
      }

  if (t.fBitfield)
    {
      int width = (int) aux_word (r->info, f, ax++);
      if (bs != nullptr)
	*bs = width;
      else if ((t.bt == btShort || t.bt == btUShort) && width == 8)
	tp
	  = mdebug_basic_type (t.bt == btShort ? btChar : btUChar, r->objfile);
      else if (t.bt != btEnum)
	raise_complaint (&mdebug_book, "can't handle TIR fBitfield for %s",
			 sym_name);
    }

  if (t.bt == btIndirect)
    {
      const kez_byte *raw = aux_raw (r->info, f, ax);
      if (raw == nullptr)
	return int_type (r);
      struct mdebug_rndxr rn;
      mdebug_swap_rndx_in (f->fBigendian, raw, &rn);
      long rf = rn.rfd;
      ax++;
      if (rf == 0xfff)
	rf = aux_word (r->info, f, ax++);
      if (rf == -1)
	{
	  raise_complaint (&mdebug_book,
			   "unable to cross ref btIndirect for "
			   "%s",
			   sym_name);
	  return int_type (r);
	}
      long xfd = relative_file (r, fd, rf);
      tp = mdebug_parse_type (r, xfd, rn.index, nullptr, sym_name, depth + 1);
    }

  if (t.bt == btStruct || t.bt == btUnion || t.bt == btEnum || t.bt == btSet)
    {
      const char *name;
      ax += mdebug_resolve_relative_index (r, fd, ax, &tp, code, &name,
					   sym_name, depth + 1);
      if (tp == nullptr)
	tp = new_empty_type (r, code);
      while (TYPE_CODE (tp) == TYPE_CODE_PTR
	     || TYPE_CODE (tp) == TYPE_CODE_ARRAY)
	tp = TYPE_TARGET_TYPE (tp);
      if (TYPE_CODE (tp) != TYPE_CODE_STRUCT
	  && TYPE_CODE (tp) != TYPE_CODE_UNION
	  && TYPE_CODE (tp) != TYPE_CODE_ENUM)
	raise_complaint (&mdebug_book, "unexpected type code for %s",
			 sym_name);
      else
	{
	  if ((TYPE_CODE (tp) == TYPE_CODE_ENUM) != (code == TYPE_CODE_ENUM))
	    raise_complaint (&mdebug_book,
			     "guessed tag type of %s "
			     "incorrectly",
			     sym_name);
	  if (TYPE_CODE (tp) != code)
	    tp->main->code = code;
	  if (name[0] == '\0' || name[0] == '.')
	    TYPE_TAG_NAME (tp) = nullptr;
	  else if (TYPE_TAG_NAME (tp) == nullptr
		   || strcmp (TYPE_TAG_NAME (tp), name) != 0)
	    TYPE_TAG_NAME (tp)
	      = obstack_copy_string (&r->objfile->objfile_obstack, name);
	}
    }

  if (t.bt == btRange)
    {
      const char *name;
      ax += mdebug_resolve_relative_index (r, fd, ax, &tp, code, &name,
					   sym_name, depth + 1);
      if (tp == nullptr)
	tp = new_empty_type (r, code);
      if (TYPE_CODE (tp) != TYPE_CODE_RANGE)
	raise_complaint (&mdebug_book, "unexpected type code for %s",
			 sym_name);
      long lo = aux_word (r->info, f, ax++);
      long hi = aux_word (r->info, f, ax++);
      tp = range_type_new (nullptr, int_type (r), lo, hi);
      if (name[0] != '\0')
	TYPE_NAME (tp)
	  = obstack_copy_string (&r->objfile->objfile_obstack, name);
    }

  if (t.bt == btTypedef)
    {
      const char *name;
      ax += mdebug_resolve_relative_index (r, fd, ax, &tp, code, &name,
					   sym_name, depth + 1);
      if (tp == nullptr)
	{
	  raise_complaint (&mdebug_book,
			   "unable to cross ref btTypedef for %s", sym_name);
	  tp = int_type (r);
	}
    }

  if (tp == nullptr)
    return int_type (r);

  /* The qualifiers, through continued records.  */
  for (int rounds = 0;; rounds++)
    {
      int tqs[] = { t.tq0, t.tq1, t.tq2, t.tq3, t.tq4, t.tq5 };
      for (int tq : tqs)
	{
	  if (tq == tqNil)
	    break;
	  ax += mdebug_apply_type_qualifier (r, fd, &tp, tq, ax, sym_name,
					     depth);
	}
      if (!t.continued || rounds > 16)
	break;
      const kez_byte *raw = aux_raw (r->info, f, ax++);
      if (raw == nullptr)
	break;
      mdebug_swap_tir_in (f->fBigendian, raw, &t);
    }
  if (t.continued)
    raise_complaint (&mdebug_book, "illegal TIR continued for %s", sym_name);
  return tp;
}

static struct mdebug_nesting_frame &
top (struct mdebug_reader *r)
{
  return r->stack.back ();
}

static void
push_frame (struct mdebug_reader *r)
{
  struct mdebug_nesting_frame next = top (r);
  next.has_context = false;
  r->stack.push_back (next);
}

/* The pending list of the current block.  */
static struct pending **
current_list (struct mdebug_reader *)
{
  return context_stack_depth > 0 ? &local_symbols : &file_symbols;
}

static struct symbol *
new_symbol (struct mdebug_reader *r, const char *name)
{
  struct symbol *sym = symbol_alloc (r->objfile);
  symbol_set_language (sym, r->language, &r->objfile->objfile_obstack);
  symbol_store_names (sym, name, strlen (name), 1, r->objfile);
  return sym;
}

/* The register symbol classes, made once.  */
static int mdebug_register_index = -1;
static int mdebug_regparm_index = -1;

static int
mdebug_register_number (struct symbol *sym, struct kezarch *arch)
{
  return kezarch_ecoff_reg_to_regnum (arch, (int) sym->value.ivalue);
}

static const struct symbol_regnum_ops mdebug_register_funcs
  = { mdebug_register_number };

/* Add a "__KEZ_EFI_INFO__" symbol with a zeroed procedure descriptor to
   LIST; its information record is returned.  */
static struct mdebug_function_info *
add_efi_symbol (struct mdebug_reader *r, struct pending **list, int numargs)
{
  auto *efi
    = XOBNEW (&r->objfile->objfile_obstack, struct mdebug_function_info);
  memset (efi, 0, sizeof *efi);
  efi->pdr.framereg = -1;
  efi->numargs = numargs;
  struct symbol *s = new_symbol (r, "__KEZ_EFI_INFO__");
  s->domain = LABEL_DOMAIN;
  s->aclass_index = LOC_CONST;
  s->type = objfile_builtin_types (r->objfile)->void_type;
  s->value.bytes = (const kez_byte *) efi;
  pending_list_add_symbol (s, list);
  return efi;
}

/* Parse symbol S (record ISYM of the file, or -1 for an external);
   returns the records consumed.  */
static long
mdebug_parse_symbol (struct mdebug_reader *r, const struct mdebug_symr *s,
		     long isym, bool external)
{
  struct objfile *objfile = r->objfile;
  const struct mdebug_fdr *f = r->fdr;
  const char *name = external ? external_name (r->info, s->iss)
			      : local_name (r->info, f, s->iss);
  CORE_ADDR value = relocate_by_class (objfile, s->sc, s->value,
				       s->st == stEnd || s->st == stBlock);
  long aux = (long) s->index;
  switch (s->st)
    {
    case stNil:
    case stRegReloc:
    case stForward:
    case stConstant:
    case stIndirect:
      return 1;

    case stGlobal:
    case stStatic:
      {
	struct symbol *sym = new_symbol (r, name);
	sym->domain = VAR_DOMAIN;
	sym->aclass_index = LOC_STATIC;
	sym->value.address = value;
	if (is_undefined_class (s->sc) || s->sc == scNil
	    || s->index == indexNil)
	  sym->type = objfile_builtin_types (objfile)->nodebug_data_type;
	else
	  sym->type
	    = mdebug_parse_type (r, r->fdr_index, aux, nullptr, name, 0);
	if (s->st == stGlobal)
	  pending_list_add_symbol (sym, &global_symbols);
	else if (is_common_class (s->sc))
	  {
	    /* The address comes from the minimal symbol of the same
	       name.  */
	    struct bound_minimal_symbol m
	      = minsym_lookup_by_name (name, nullptr, objfile);
	    if (m.minsym != nullptr)
	      sym->value.address = bound_minsym_address (m);
	    pending_list_add_symbol (sym, current_list (r));
	  }
	else
	  pending_list_add_symbol (sym, current_list (r));
	return 1;
      }

    case stLocal:
      {
	struct symbol *sym = new_symbol (r, name);
	sym->domain = VAR_DOMAIN;
	sym->aclass_index
	  = s->sc == scRegister ? mdebug_register_index : LOC_LOCAL;
	sym->value.ivalue = (LONGEST) (int32_t) s->value;
	sym->type = mdebug_parse_type (r, r->fdr_index, aux, nullptr, name, 0);
	pending_list_add_symbol (sym, current_list (r));
	return 1;
      }

    case stParam:
      {
	top (r).numargs++;
	r->found_debugging_info = true;
	struct symbol *sym = new_symbol (
	  r, (name[0] == '$' && name[1] == 't' && name[2] == '\0') ? "this"
								   : name);
	sym->domain = VAR_DOMAIN;
	sym->is_argument = 1;
	switch (s->sc)
	  {
	  case scVar:
	    sym->aclass_index = LOC_REF_ARG;
	    break;
	  case scVarRegister:
	    sym->aclass_index = mdebug_regparm_index;
	    break;
	  case scRegister:
	    sym->aclass_index = mdebug_register_index;
	    break;
	  default:
	    sym->aclass_index = LOC_ARG;
	    break;
	  }
	sym->value.ivalue = (LONGEST) (int32_t) s->value;
	sym->type = mdebug_parse_type (r, r->fdr_index, aux, nullptr, name, 0);
	pending_list_add_symbol (sym, current_list (r));
	return 1;
      }

    case stLabel:
      {
	struct symbol *sym = new_symbol (r, name);
	sym->domain = VAR_DOMAIN;
	sym->aclass_index = LOC_LABEL;
	sym->value.address = value;
	sym->section = objfile->sect_index_text;
	sym->type = int_type (r);
	pending_list_add_symbol (sym, external ? &global_symbols
					       : current_list (r));
	return 1;
      }

    case stProc:
    case stStaticProc:
      {
	if (s->st == stProc && s->sc != scText && !external)
	  {
	    /* A procedure without code: skip it to its end.  */
	    long n = 1;
	    for (long i = isym + 1; i < f->csym; i++, n++)
	      {
		struct mdebug_symr e = local_symbol (r->swap, r->info, f, i);
		if (e.st == stEnd)
		  return n + 1;
		if (e.st != stParam)
		  raise_complaint (&mdebug_book, "unknown symbol type 0x%x",
				   e.st);
	      }
	    return n;
	  }
	struct type *ret;
	if (is_undefined_class (s->sc) || s->sc == scNil)
	  ret = int_type (r);
	else
	  {
	    ret
	      = mdebug_parse_type (r, r->fdr_index, aux + 1, nullptr, name, 0);
	    if (strcmp (name, "malloc") == 0
		&& TYPE_CODE (ret) == TYPE_CODE_VOID)
	      ret
		= pointer_type_to (objfile_builtin_types (objfile)->void_type);
	  }
	struct symbol *sym = new_symbol (r, name);
	sym->domain = VAR_DOMAIN;
	sym->aclass_index = LOC_BLOCK;
	sym->section = objfile->sect_index_text;
	sym->type = function_type_returning (ret);
	if (r->language == language_cplus)
	  TYPE_PROTOTYPED (sym->type) = 1;
	bool global
	  = s->st == stProc
	    && (context_stack_depth == 0 || value == top (r).procadr);
	pending_list_add_symbol (sym,
				 global ? &global_symbols : current_list (r));
	if (is_undefined_class (s->sc) || s->sc == scNil)
	  return 1;
	struct context_stack *ctx = context_stack_push (0, value);
	ctx->name = sym;
	within_function = 1;
	push_frame (r);
	top (r).blocktype = s->st;
	top (r).cur_type = sym->type;
	top (r).cur_field = -1;
	top (r).procadr = value;
	top (r).numargs = 0;
	top (r).function = sym;
	top (r).has_context = true;
	r->functions[name] = { sym, nullptr };
	return 1;
      }

    case stBlock:
      if (s->sc != scInfo && !is_common_class (s->sc))
	{
	  /* A lexical block.  */
	  int outer = top (r).blocktype;
	  push_frame (r);
	  if (outer == stProc || outer == stStaticProc)
	    top (r).blocktype = stNil;
	  else
	    {
	      top (r).blocktype = stBlock;
	      context_stack_push (0, top (r).procadr + s->value);
	      top (r).has_context = true;
	    }
	  return 1;
	}
      /* Fall through.  */
    case stStruct:
    case stUnion:
    case stEnum:
      {
	r->found_debugging_info = true;
	push_frame (r);
	top (r).blocktype = stBlock;
	int nfields = 0;
	long max_value = 0;
	enum type_code code = s->st == stStruct	 ? TYPE_CODE_STRUCT
			      : s->st == stUnion ? TYPE_CODE_UNION
			      : s->st == stEnum	 ? TYPE_CODE_ENUM
						 : TYPE_CODE_UNDEF;
	bool all_zero = true;
	for (long i = isym + 1; i < f->csym; i++)
	  {
	    struct mdebug_symr m = local_symbol (r->swap, r->info, f, i);
	    if (m.st == stEnd)
	      {
		const char *ename = local_name (r->info, f, m.iss);
		if (*ename == '\0' || strcmp (ename, name) == 0)
		  break;
		continue;
	      }
	    if (m.st == stMember)
	      {
		if (nfields == 0 && s->st == stBlock
		    && member_makes_enum (r->info, f, &m, s->value))
		  code = TYPE_CODE_ENUM;
		nfields++;
		if ((long) m.value > max_value)
		  max_value = (long) m.value;
		if (m.value != 0)
		  all_zero = false;
		continue;
	      }
	    if (m.st == stBlock || m.st == stStruct || m.st == stUnion
		|| m.st == stEnum)
	      {
		/* The loop goes on at the record that ends the inner
		   block.  */
		if (m.index != indexNil)
		  {
		    long end = aux_word (r->info, f, m.index);
		    if (end - 1 > i)
		      i = end - 1;
		  }
		continue;
	      }
	    if (m.st == stTypedef || m.st == stIndirect)
	      continue;
	    raise_complaint (&mdebug_book,
			     "declaration block contains "
			     "unhandled symbol type %d",
			     m.st);
	  }
	if (code == TYPE_CODE_UNDEF)
	  code = nfields > 1 && all_zero ? TYPE_CODE_UNION : TYPE_CODE_STRUCT;
	struct type *t = pending_type (r, r->fdr_index, isym);
	if (t == nullptr)
	  {
	    t = alloc_type (objfile);
	    add_pending (r, r->fdr_index, isym, t);
	  }
	if (name[0] != '\0' && name[0] != '.')
	  TYPE_TAG_NAME (t)
	    = obstack_copy_string (&objfile->objfile_obstack, name);
	else
	  TYPE_TAG_NAME (t) = nullptr;
	t->main->code = code;
	TYPE_STUB (t) = 0;
	TYPE_LENGTH (t) = (uint32_t) s->value;
	TYPE_NFIELDS (t) = nfields;
	TYPE_FIELDS (t) = (struct type_field *) objfile_type_zalloc (
	  objfile, nfields * sizeof (struct type_field) + 1);
	long consumed = 1;
	if (code == TYPE_CODE_ENUM)
	  {
	    if (TYPE_LENGTH (t) == 0 || (int) TYPE_LENGTH (t) == nfields)
	      TYPE_LENGTH (t)
		= kezarch_int_bit (objfile_architecture (objfile)) / 8;
	    bool negative = false;
	    int n = 0;
	    for (long i = isym + 1; i < f->csym && n < nfields; i++, n++)
	      {
		struct mdebug_symr m = local_symbol (r->swap, r->info, f, i);
		if (m.st != stMember)
		  break;
		const char *mname = local_name (r->info, f, m.iss);
		struct type_field *fl = &TYPE_FIELDS (t)[n];
		fl->name
		  = obstack_copy_string (&objfile->objfile_obstack, mname);
		fl->loc_kind = FIELD_LOC_ENUMVAL;
		fl->loc.enumval = (LONGEST) (int32_t) m.value;
		fl->type = t;
		negative |= (int32_t) m.value < 0;
		struct symbol *es = new_symbol (r, mname);
		es->domain = VAR_DOMAIN;
		es->aclass_index = LOC_CONST;
		es->type = t;
		es->value.ivalue = (LONGEST) (int32_t) m.value;
		pending_list_add_symbol (es, current_list (r));
		consumed++;
	      }
	    if (!negative)
	      TYPE_UNSIGNED (t) = 1;
	  }
	top (r).cur_type = t;
	top (r).cur_field = 0;
	if (name[0] != '\0' && nfields != 0)
	  {
	    struct symbol *sym = new_symbol (r, name);
	    sym->domain = STRUCT_DOMAIN;
	    sym->aclass_index = LOC_TYPEDEF;
	    sym->value.ivalue = 0;
	    sym->type = t;
	    pending_list_add_symbol (sym, current_list (r));
	  }
	else if (nfields == 0)
	  TYPE_STUB (t) = 1;
	return consumed;
      }

    case stEnd:
      {
	if (r->stack.size () <= 1)
	  return 1;
	struct mdebug_nesting_frame fr = top (r);
	if (s->sc == scInfo || is_common_class (s->sc))
	  top (r).cur_type = nullptr;
	else if (s->sc == scText
		 && (fr.blocktype == stProc || fr.blocktype == stStaticProc))
	  {
	    CORE_ADDR end = fr.procadr + s->value;
	    struct mdebug_function_info *efi
	      = add_efi_symbol (r, &local_symbols, fr.numargs);
	    if (fr.function != nullptr)
	      {
		auto it = r->functions.find (fr.function->linkage_name);
		if (it != r->functions.end ())
		  it->second.second = efi;
		/* The parameter types from the argument symbols.  */
		struct type *ft = fr.function->type;
		if (TYPE_NFIELDS (ft) == 0 && fr.numargs > 0)
		  {
		    /* The pending list holds its chunks newest first, each
		       in the order its symbols came.  */
		    std::vector<struct pending *> chunks;
		    for (struct pending *p = local_symbols; p != nullptr;
			 p = p->next)
		      chunks.push_back (p);
		    std::vector<struct symbol *> args;
		    for (auto c = chunks.rbegin (); c != chunks.rend (); ++c)
		      for (int i = 0; i < (*c)->nsyms; i++)
			if ((*c)->symbol[i]->is_argument)
			  args.push_back ((*c)->symbol[i]);
		    TYPE_NFIELDS (ft) = (int) args.size ();
		    TYPE_FIELDS (ft)
		      = (struct type_field *) objfile_type_zalloc (
			objfile,
			args.size () * sizeof (struct type_field) + 1);
		    for (size_t i = 0; i < args.size (); i++)
		      TYPE_FIELDS (ft)[i].type = args[i]->type;
		  }
	      }
	    if (fr.has_context && context_stack_depth > 0)
	      {
		struct context_stack *ctx = pop_context ();
		block_finish (ctx->name, &local_symbols, ctx->old_blocks,
			      ctx->start_addr, end, objfile);
		local_symbols = ctx->locals;
		within_function = context_stack_depth > 0;
	      }
	  }
	else if (s->sc == scText && fr.blocktype == stBlock)
	  {
	    if (fr.has_context && context_stack_depth > 0)
	      {
		struct context_stack *ctx = pop_context ();
		if (local_symbols != nullptr)
		  block_finish (nullptr, &local_symbols, ctx->old_blocks,
				ctx->start_addr, fr.procadr + s->value,
				objfile);
		local_symbols = ctx->locals;
	      }
	  }
	else if (s->sc == scText
		 && (fr.blocktype == stNil || fr.blocktype == stFile))
	  ;
	else
	  raise_complaint (&mdebug_book,
			   "stEnd with storage class %d not "
			   "handled",
			   s->sc);
	r->stack.pop_back ();
	return 1;
      }

    case stMember:
      {
	struct mdebug_nesting_frame &fr = top (r);
	if (fr.cur_type == nullptr || fr.cur_field < 0
	    || fr.cur_field >= TYPE_NFIELDS (fr.cur_type))
	  return 1;
	struct type_field *fl = &TYPE_FIELDS (fr.cur_type)[fr.cur_field++];
	int bitsize = 0;
	fl->name = obstack_copy_string (&objfile->objfile_obstack, name);
	fl->loc_kind = FIELD_LOC_BITPOS;
	fl->loc.bitpos = (int32_t) s->value;
	fl->type = mdebug_parse_type (r, r->fdr_index, aux, &bitsize, name, 0);
	fl->bitsize = (unsigned int) bitsize;
	return 1;
      }

    case stTypedef:
      {
	r->found_debugging_info = true;
	if (name[0] == '\0')
	  return 1;
	struct type *t = pending_type (r, r->fdr_index, isym);
	if (t == nullptr)
	  {
	    t = mdebug_parse_type (r, r->fdr_index, aux, nullptr, name, 0);
	    add_pending (r, r->fdr_index, isym, t);
	  }
	if (is_opaque_reference (r->info, f, s))
	  return 1;
	struct symbol *sym = new_symbol (r, name);
	sym->domain = VAR_DOMAIN;
	sym->aclass_index = LOC_TYPEDEF;
	sym->type = t;
	pending_list_add_symbol (sym, current_list (r));
	if (TYPE_NAME (t) == nullptr && TYPE_CODE (t) != TYPE_CODE_PTR
	    && TYPE_CODE (t) != TYPE_CODE_FUNC
	    && (TYPE_NFIELDS (t) != 0
		|| (TYPE_CODE (t) != TYPE_CODE_STRUCT
		    && TYPE_CODE (t) != TYPE_CODE_UNION)))
	  TYPE_NAME (t) = sym->linkage_name;
	return 1;
      }

    case stFile:
      push_frame (r);
      top (r).blocktype = stFile;
      return 1;

    default:
      raise_complaint (&mdebug_book, "unknown symbol type 0x%x", s->st);
      return 1;
    }
}

/* Attach procedure descriptor PDR to its function.  */
static void
mdebug_parse_procedure (struct mdebug_reader *r, const struct mdebug_pdr *pdr)
{
  const struct mdebug_fdr *f = r->fdr;
  const char *name = nullptr;
  if (pdr->isym >= 0 && pdr->isym < f->csym)
    {
      struct mdebug_symr s = local_symbol (r->swap, r->info, f, pdr->isym);
      name = local_name (r->info, f, s.iss);
    }
  else if (f->rss == -1)
    {
      /* A stripped file names its procedures through the externals.  */
      for (const struct mdebug_extr &e : r->info->externs)
	if (e.ifd == r->fdr_index && e.asym.st == stProc
	    && e.asym.value == pdr->adr)
	  name = external_name (r->info, e.asym.iss);
      if (name == nullptr)
	{
	  raise_complaint (&mdebug_book,
			   "can't handle PDR for static proc "
			   "at 0x%lx",
			   (unsigned long) pdr->adr);
	  return;
	}
    }
  if (name == nullptr)
    return;
  auto it = r->functions.find (name);
  if (it == r->functions.end ())
    {
      raise_complaint (&mdebug_book, "PDR for %s, but no symbol", name);
      return;
    }
  struct symbol *sym = it->second.first;
  if (it->second.second != nullptr)
    {
      it->second.second->pdr = *pdr;
      it->second.second->pdr.adr = sym->value.block != nullptr
				     ? BLOCK_START (sym->value.block)
				     : pdr->adr;
    }
  if (!r->found_debugging_info
      && TYPE_CODE (TYPE_TARGET_TYPE (sym->type)) == TYPE_CODE_VOID)
    sym->type = objfile_builtin_types (r->objfile)->nodebug_text_type;
}

/* The procedure descriptors of the reader's file.  */
static std::vector<struct mdebug_pdr>
file_procedures (struct mdebug_reader *r)
{
  const struct mdebug_fdr *f = r->fdr;
  std::vector<struct mdebug_pdr> pdrs (f->cpd);
  for (long i = 0; i < f->cpd; i++)
    r->swap->swap_pdr_in (r->info->external_pdr
			    + (f->ipdFirst + i) * r->swap->external_pdr_size,
			  &pdrs[i]);
  return pdrs;
}

/* Build the full symbol table of a file of encapsulated stabs.  */
static void
expand_stabs_file (struct mdebug_reader *r, struct partial_symtab *pst)
{
  struct objfile *objfile = r->objfile;
  const struct mdebug_fdr *f = r->fdr;
  /* Native debugging information or not, stabs say what functions
     return.  */
  r->found_debugging_info = true;
  std::unique_ptr<stabs_unit_reader, void (*) (stabs_unit_reader *)> u (
    stabs_unit_reader_new (objfile, true), stabs_unit_reader_free);
  LONGEST toff = text_offset (objfile);
  bool ended = false;
  int prev_type = -1;
  struct symtab *symtab = nullptr;
  for (long cur = 2; cur < f->csym; cur++)
    {
      struct mdebug_symr s = local_symbol (r->swap, r->info, f, cur);
      const char *raw_name = local_name (r->info, f, s.iss);
      if (is_stab (&s) || raw_name[0] == '#')
	{
	  int type = is_stab (&s) ? (int) (s.index & 0xff) : N_SLINE;
	  std::string text = stab_string (r->swap, r->info, f, &cur);
	  const char *name = text.c_str ();
	  if (type == N_SO && *name == '\0' && stabs_unit_is_open (u.get ())
	      && prev_type != N_SO)
	    {
	      /* The end of the file's code.  */
	      if (struct symtab *st
		  = stabs_unit_reader_finish (u.get (), s.value + toff))
		symtab = st;
	      ended = true;
	    }
	  else
	    {
	      ended = false;
	      struct symbol *fn
		= stabs_process_one_symbol (u.get (), type, 0, s.value, name);
	      if (type == N_FUN && fn != nullptr)
		{
		  struct mdebug_function_info *efi
		    = add_efi_symbol (r, &local_symbols, 0);
		  r->functions[fn->linkage_name] = { fn, efi };
		}
	    }
	  prev_type = type;
	  continue;
	}
      switch (s.st)
	{
	case stLabel:
	  if (s.index != indexNil && current_subfile != nullptr
	      && stabs_unit_is_open (u.get ()))
	    subfile_record_line (current_subfile, (int) s.index,
				 s.value + toff);
	  break;
	case stProc:
	case stStaticProc:
	case stStatic:
	case stEnd:
	  break;
	default:
	  raise_complaint (&mdebug_book, "unknown stabs symbol %s", raw_name);
	  break;
	}
    }
  if (!ended && stabs_unit_is_open (u.get ()))
    symtab = stabs_unit_reader_finish (u.get (), pst->texthigh);
  if (symtab != nullptr)
    pst->symtab = symtab;
  for (const struct mdebug_pdr &p : file_procedures (r))
    mdebug_parse_procedure (r, &p);
}

/* Read the full symbols of PST (from OBJFILE) once, after those of the
   tables it depends on: a file of embedded stabs is read as stabs;
   otherwise its local symbols become the blocks and symbols of a new
   symbol table, its procedures' packed line numbers become its line table
   ("guessed size of linetable for FILE incorrectly" when they overflow the
   file's count), its procedures get their frame descriptions, and its
   defined external variables and labels become symbols.  Undefined
   externals are counted and, with "set verbose", reported.  A table with
   neither symbols nor text, or the placeholder, reads nothing.  */
static void
mdebug_expand_partial_table (struct objfile *objfile,
			     struct partial_symtab *pst)
{
  if (pst->readin)
    return;
  pst->readin = 1;
  for (int i = 0; i < pst->number_of_dependencies; i++)
    if (!pst->dependencies[i]->readin)
      {
	psymtab_announce_dependency (pst->dependencies[i]);
	mdebug_expand_partial_table (objfile, pst->dependencies[i]);
      }
  if (pst->n_global_syms == 0 && pst->n_static_syms == 0 && pst->textlow == 0
      && pst->texthigh == 0)
    return;
  auto *loc = (struct mdebug_psymtab_locator *) pst->read_symtab_private;
  if (loc == nullptr || loc->fdr_index < 0)
    return;

  struct mdebug_reader r;
  r.objfile = objfile;
  r.swap = loc->swap;
  r.info = loc->info;
  r.fdr_index = loc->fdr_index;
  r.fdr = &loc->info->fdr[loc->fdr_index];
  r.language = loc->language;
  r.found_debugging_info = false;
  r.n_undef_vars = r.n_undef_procs = r.n_undef_labels = 0;
  r.n_undef_symbols = 0;
  const struct mdebug_fdr *f = r.fdr;

  if (f->csym >= 2)
    {
      struct mdebug_symr second = local_symbol (r.swap, r.info, f, 1);
      if (strcmp (local_name (r.info, f, second.iss), "@stabs") == 0)
	{
	  expand_stabs_file (&r, pst);
	  return;
	}
    }

  buildsym_init ();
  symtab_build_start (pst->filename, nullptr, pst->textlow);
  subfile_set_debug_format ("ECOFF");
  current_subfile->language = r.language;

  struct mdebug_nesting_frame first;
  first.blocktype = stFile;
  first.cur_type = nullptr;
  first.cur_field = -1;
  first.procadr = 0;
  first.numargs = 0;
  first.function = nullptr;
  first.has_context = false;
  r.stack.push_back (first);

  for (long cur = 0; cur < f->csym;)
    {
      struct mdebug_symr s = local_symbol (r.swap, r.info, f, cur);
      long n = mdebug_parse_symbol (&r, &s, cur, false);
      cur += n > 0 ? n : 1;
    }
  /* Unclosed procedures and blocks end with the file.  */
  while (context_stack_depth > 0)
    {
      struct context_stack *ctx = pop_context ();
      block_finish (ctx->name, &local_symbols, ctx->old_blocks,
		    ctx->start_addr,
		    std::max (ctx->start_addr + 1, pst->texthigh), objfile);
      local_symbols = ctx->locals;
    }
  within_function = 0;

  /* Procedure descriptors and line numbers.  */
  std::vector<struct mdebug_pdr> pdrs = file_procedures (&r);
  CORE_ADDR lowest = ~(CORE_ADDR) 0;
  for (const struct mdebug_pdr &p : pdrs)
    lowest = std::min (lowest, p.adr);
  const struct mdebug_hdr *h = &r.info->symbolic_header;
  if (f->cbLine > 0 && f->cbLineOffset >= 0 && f->cbLineOffset <= h->cbLine
      && f->cbLine <= h->cbLine - f->cbLineOffset)
    {
      const kez_byte *lines = r.info->line + f->cbLineOffset;
      size_t room = 2 * (size_t) std::max (f->cline, 0L);
      int prev = -1;
      std::vector<struct mdebug_line_entry> out;
      for (long i = 0; i < f->cpd; i++)
	{
	  const struct mdebug_pdr *p = &pdrs[i];
	  if (p->iline == -1 || p->lnLow == -1 || p->lnHigh == -1)
	    continue;
	  long start = p->cbLineOffset;
	  long end = i + 1 < f->cpd ? pdrs[i + 1].cbLineOffset : f->cbLine;
	  if (start < 0 || end > f->cbLine || end < start)
	    continue;
	  CORE_ADDR word = (pst->textlow + p->adr - lowest) / 4;
	  if (!mdebug_decode_lines (lines + start, end - start, p->lnLow, word,
				    room, &prev, &out))
	    {
	      raise_complaint (&mdebug_book,
			       "guessed size of linetable for "
			       "%s incorrectly",
			       pst->filename);
	    }
	}
      for (const struct mdebug_line_entry &e : out)
	subfile_record_line (current_subfile, e.line, e.address);
    }
  for (const struct mdebug_pdr &p : pdrs)
    mdebug_parse_procedure (&r, &p);

  /* The file's external symbols.  */
  for (long i = loc->extern_start; i < loc->extern_start + loc->extern_count;
       i++)
    {
      const struct mdebug_extr *e = &r.info->externs[i];
      const struct mdebug_symr *s = &e->asym;
      const char *name = external_name (r.info, s->iss);
      if (is_undefined_class (s->sc) || s->sc == scNil)
	{
	  const char *what;
	  switch (s->st)
	    {
	    case stGlobal:
	      what = "variable";
	      r.n_undef_vars++;
	      break;
	    case stProc:
	    case stStaticProc:
	      what = "procedure";
	      r.n_undef_procs++;
	      break;
	    case stLabel:
	      what = "label";
	      r.n_undef_labels++;
	      break;
	    case stNil:
	      continue;
	    default:
	      what = "symbol";
	      r.n_undef_symbols++;
	      break;
	    }
	  if (verbose_messages)
	    stdout_printf ("Warning: %s `%s' is undefined (in %s)\n", what,
			   name, pst->filename);
	  continue;
	}
      if ((s->st == stGlobal || s->st == stLabel) && !is_common_class (s->sc))
	mdebug_parse_symbol (&r, s, -1, true);
    }
  if (verbose_messages
      && r.n_undef_vars + r.n_undef_procs + r.n_undef_labels
	     + r.n_undef_symbols
	   > 0)
    {
      stdout_printf (
	"File %s contains %d unresolved references:", pst->filename,
	r.n_undef_vars + r.n_undef_procs + r.n_undef_labels
	  + r.n_undef_symbols);
      stdout_printf ("\n\t%4d variables\n\t%4d procedures\n\t%4d labels\n",
		     r.n_undef_vars, r.n_undef_procs, r.n_undef_labels);
    }

  struct symtab *st = end_symtab (std::max (pst->texthigh, pst->textlow),
				  objfile, objfile->sect_index_text);
  pst->symtab = st;
}

static void
mdebug_read_psymtab (struct partial_symtab *pst, struct objfile *objfile)
{
  if (pst->readin)
    return;
  if (verbose_messages)
    {
      stdout_printf ("Reading in symbols for %s...", pst->filename);
      stream_flush (stdout_stream);
    }
  mdebug_expand_partial_table (objfile, pst);
  if (verbose_messages)
    stdout_printf ("done.\n");
}

void
_initialize_mdebugread (void)
{
  mdebug_info_key = objfile_registry_key_new (nullptr, mdebug_info_free);
  basic_type_key = objfile_registry_key_new (nullptr, basic_types_free);
  mdebug_register_index
    = register_symbol_register_impl (LOC_REGISTER, &mdebug_register_funcs);
  mdebug_regparm_index
    = register_symbol_register_impl (LOC_REGPARM_ADDR, &mdebug_register_funcs);
}
