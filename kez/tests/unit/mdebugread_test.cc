/* The ECOFF symbolic-information records: the swap routines of both byte
   orders over hand-made bytes, the bounds of the tables, and the packed
   line numbers.  */
#include "test-support.h"
#include "mdebugread.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace
{

/* A local symbol {iss 0x01020304, value 0x8000abcd, st stProc, sc
   scText, index 0xabcde} in both byte orders.  */
const kez_byte sym_big[] = { 0x01,
			     0x02,
			     0x03,
			     0x04,
			     0x80,
			     0x00,
			     0xab,
			     0xcd,
			     (stProc << 2) | (scText >> 3),
			     ((scText & 7) << 5) | 0x0a,
			     0xbc,
			     0xde };
const kez_byte sym_little[] = { 0x04,
				0x03,
				0x02,
				0x01,
				0xcd,
				0xab,
				0x00,
				0x80,
				stProc | ((scText & 3) << 6),
				((scText >> 2) & 7) | (0xe << 4),
				0xcd,
				0xab };

TEST (MdebugSwap, LocalSymbolsInBothByteOrders)
{
  struct
  {
    const struct mdebug_swap *swap;
    const kez_byte *raw;
  } cases[]
    = { { &mdebug_swap_big, sym_big }, { &mdebug_swap_little, sym_little } };
  for (const auto &c : cases)
    {
      struct mdebug_symr s;
      c.swap->swap_sym_in (c.raw, &s);
      EXPECT_EQ (s.iss, 0x01020304);
      EXPECT_EQ (s.value, (CORE_ADDR) 0x8000abcd);
      EXPECT_EQ (s.st, stProc);
      EXPECT_EQ (s.sc, scText);
      EXPECT_EQ (s.index, 0xabcdeu);
    }
}

TEST (MdebugSwap, StorageClassesAcrossTheByteBoundary)
{
  /* Each class puts bits on both sides of the first byte.  */
  const int classes[] = { scNil,  scData,   scBss,	   scAbs,    scInfo,
			  scSBss, scCommon, scVarRegister, scRConst, 31 };
  for (int sc : classes)
    {
      kez_byte big[12] = { 0 }, little[12] = { 0 };
      big[8] = (stMember << 2) | (sc >> 3);
      big[9] = (sc & 7) << 5 | 0xf;
      big[10] = big[11] = 0xff;
      little[8] = stMember | ((sc & 3) << 6);
      little[9] = ((sc >> 2) & 7) | 0xf0;
      little[10] = little[11] = 0xff;
      struct mdebug_symr b, l;
      mdebug_swap_big.swap_sym_in (big, &b);
      mdebug_swap_little.swap_sym_in (little, &l);
      EXPECT_EQ (b.sc, sc);
      EXPECT_EQ (l.sc, sc);
      EXPECT_EQ (b.st, stMember);
      EXPECT_EQ (l.st, stMember);
      EXPECT_EQ (b.index, (unsigned) indexNil);
      EXPECT_EQ (l.index, (unsigned) indexNil);
    }
}

TEST (MdebugSwap, ExternalSymbolsCarryTheirFile)
{
  kez_byte big[16] = { 0x80, 0, 0xff, 0xff };
  memcpy (big + 4, sym_big, 12);
  kez_byte little[16] = { 0x01, 0, 0x02, 0x00 };
  memcpy (little + 4, sym_little, 12);
  struct mdebug_extr b, l;
  mdebug_swap_big.swap_ext_in (big, &b);
  mdebug_swap_little.swap_ext_in (little, &l);
  EXPECT_EQ (b.ifd, -1);
  EXPECT_EQ (b.jmptbl, 1);
  EXPECT_EQ (l.ifd, 2);
  EXPECT_EQ (l.jmptbl, 1);
  EXPECT_EQ (b.asym.index, 0xabcdeu);
  EXPECT_EQ (l.asym.st, stProc);
}

TEST (MdebugSwap, FileDescriptorFlagsAndLanguage)
{
  kez_byte big[72] = { 0 }, little[72] = { 0 };
  /* adr, csym, ipdFirst, cpd, crfd, the flag byte, cbLine.  */
  big[3] = 0x10;
  little[0] = 0x10;
  big[23] = 7;
  little[20] = 7;
  big[41] = 3;
  little[40] = 3;
  big[43] = 2;
  little[42] = 2;
  big[59] = 4;
  little[56] = 4;
  big[60] = (langCplusplusV2 << 3) | 1;
  little[60] = langCplusplusV2 | 0x80;
  big[71] = 9;
  little[68] = 9;
  struct mdebug_fdr b, l;
  mdebug_swap_big.swap_fdr_in (big, &b);
  mdebug_swap_little.swap_fdr_in (little, &l);
  for (const struct mdebug_fdr *f : { &b, &l })
    {
      EXPECT_EQ (f->adr, (CORE_ADDR) 0x10);
      EXPECT_EQ (f->csym, 7);
      EXPECT_EQ (f->ipdFirst, 3);
      EXPECT_EQ (f->cpd, 2);
      EXPECT_EQ (f->crfd, 4);
      EXPECT_EQ (f->lang, langCplusplusV2);
      EXPECT_EQ (f->fBigendian, 1);
      EXPECT_EQ (f->fMerge, 0);
      EXPECT_EQ (f->cbLine, 9);
    }
}

TEST (MdebugSwap, ProcedureDescriptors)
{
  kez_byte little[52] = { 0 };
  little[0] = 0x40; /* adr */
  little[4] = 5;    /* isym */
  little[36] = 30;  /* framereg */
  little[38] = 31;  /* pcreg */
  little[40] = 12;  /* lnLow */
  little[44] = 0xff, little[45] = 0xff, little[46] = 0xff,
  little[47] = 0xff; /* lnHigh -1 */
  little[48] = 8;    /* cbLineOffset */
  struct mdebug_pdr p;
  mdebug_swap_little.swap_pdr_in (little, &p);
  EXPECT_EQ (p.adr, (CORE_ADDR) 0x40);
  EXPECT_EQ (p.isym, 5);
  EXPECT_EQ (p.framereg, 30);
  EXPECT_EQ (p.pcreg, 31);
  EXPECT_EQ (p.lnLow, 12);
  EXPECT_EQ (p.lnHigh, -1);
  EXPECT_EQ (p.cbLineOffset, 8);
}

TEST (MdebugSwap, TypeRecordsAndRelativeIndexes)
{
  /* TIR {bitfield, continued, btStruct, tq0 ptr, tq1 array, tq5 const}.  */
  const kez_byte tir_big[]
    = { 0x80 | 0x40 | btStruct, tqConst, (tqPtr << 4) | tqArray, 0 };
  const kez_byte tir_little[]
    = { 1 | 2 | (btStruct << 2), tqConst << 4, tqPtr | (tqArray << 4), 0 };
  for (int big : { 1, 0 })
    {
      struct mdebug_tir t;
      mdebug_swap_tir_in (big, big ? tir_big : tir_little, &t);
      EXPECT_EQ (t.fBitfield, 1);
      EXPECT_EQ (t.continued, 1);
      EXPECT_EQ (t.bt, btStruct);
      EXPECT_EQ (t.tq0, tqPtr);
      EXPECT_EQ (t.tq1, tqArray);
      EXPECT_EQ (t.tq2, tqNil);
      EXPECT_EQ (t.tq5, tqConst);
    }
  /* RNDXR {rfd 0xfff (escape), index 0x12345}.  */
  const kez_byte rndx_big[] = { 0xff, 0xf1, 0x23, 0x45 };
  const kez_byte rndx_little[] = { 0xff, 0x5f, 0x34, 0x12 };
  for (int big : { 1, 0 })
    {
      struct mdebug_rndxr r;
      mdebug_swap_rndx_in (big, big ? rndx_big : rndx_little, &r);
      EXPECT_EQ (r.rfd, 0xfffu);
      EXPECT_EQ (r.index, 0x12345u);
    }
}

TEST (MdebugSwap, SymbolicHeaderFieldsInOrder)
{
  /* Field I of the 23 after the magic number and version holds I + 1.  */
  for (int big : { 1, 0 })
    {
      kez_byte raw[96] = { 0 };
      raw[big ? 0 : 1] = 0x70;
      raw[big ? 1 : 0] = 0x09;
      for (int i = 0; i < 23; i++)
	raw[4 + 4 * i + (big ? 3 : 0)] = (kez_byte) (i + 1);
      struct mdebug_hdr h;
      (big ? mdebug_swap_big : mdebug_swap_little).swap_hdr_in (raw, &h);
      EXPECT_EQ (h.magic, 0x7009);
      const long want[]
	= { h.ilineMax,	     h.cbLine,	h.cbLineOffset, h.idnMax,
	    h.cbDnOffset,    h.ipdMax,	h.cbPdOffset,	h.isymMax,
	    h.cbSymOffset,   h.ioptMax, h.cbOptOffset,	h.iauxMax,
	    h.cbAuxOffset,   h.issMax,	h.cbSsOffset,	h.issExtMax,
	    h.cbSsExtOffset, h.ifdMax,	h.cbFdOffset,	h.crfd,
	    h.cbRfdOffset,   h.iextMax, h.cbExtOffset };
      for (int i = 0; i < 23; i++)
	EXPECT_EQ (want[i], i + 1) << "field " << i << (big ? " big" : "");
    }
}

/* Records of the 64-bit layout, written field by field in either byte
   order.  */
struct Record64
{
  bool big;
  std::vector<kez_byte> bytes;
  Record64 (bool big_, size_t size) : big (big_), bytes (size, 0)
  {
  }
  void
  put (size_t pos, int width, uint64_t v)
  {
    for (int i = 0; i < width; i++)
      bytes[pos + (big ? width - 1 - i : i)] = (kez_byte) (v >> (8 * i));
  }
  /* Type, class and auxiliary index at POS, packed as in the 32-bit
     layout.  */
  void
  sym_bits (size_t pos, int st, int sc, unsigned index)
  {
    if (big)
      {
	bytes[pos] = (kez_byte) ((st << 2) | (sc >> 3));
	bytes[pos + 1] = (kez_byte) (((sc & 7) << 5) | (index >> 16));
	bytes[pos + 2] = (kez_byte) (index >> 8);
	bytes[pos + 3] = (kez_byte) index;
      }
    else
      {
	bytes[pos] = (kez_byte) (st | ((sc & 3) << 6));
	bytes[pos + 1] = (kez_byte) (((sc >> 2) & 7) | ((index & 0xf) << 4));
	bytes[pos + 2] = (kez_byte) (index >> 4);
	bytes[pos + 3] = (kez_byte) (index >> 12);
      }
  }
};

const struct mdebug_swap *
swap64 (bool big)
{
  return big ? &mdebug_swap64_big : &mdebug_swap64_little;
}

TEST (MdebugSwap64, RecordSizes)
{
  for (bool big : { true, false })
    {
      const struct mdebug_swap *s = swap64 (big);
      EXPECT_EQ (s->big_endian, big ? 1 : 0);
      EXPECT_EQ (s->external_hdr_size, 144u);
      EXPECT_EQ (s->external_fdr_size, 96u);
      EXPECT_EQ (s->external_sym_size, 16u);
      EXPECT_EQ (s->external_ext_size, 24u);
      EXPECT_EQ (s->external_pdr_size, 64u);
      EXPECT_EQ (s->external_rfd_size, 4u);
      EXPECT_EQ (s->external_aux_size, 4u);
    }
}

TEST (MdebugSwap64, SymbolicHeaderCountsThenWideOffsets)
{
  for (bool big : { true, false })
    {
      Record64 r (big, 144);
      r.put (0, 2, 0x7009);
      r.put (2, 2, 0x030b);
      /* Count I of the 11 holds I + 1; offset J of the 12 holds a value
	 beyond 32 bits.  */
      for (int i = 0; i < 11; i++)
	r.put (4 + 4 * i, 4, i + 1);
      for (int j = 0; j < 12; j++)
	r.put (48 + 8 * j, 8, 0x100000000ull * (j + 1) + 0x10 * j);
      struct mdebug_hdr h;
      swap64 (big)->swap_hdr_in (r.bytes.data (), &h);
      EXPECT_EQ (h.magic, 0x7009);
      EXPECT_EQ (h.vstamp, 0x030b);
      const long counts[]
	= { h.ilineMax, h.idnMax,    h.ipdMax, h.isymMax, h.ioptMax, h.iauxMax,
	    h.issMax,	h.issExtMax, h.ifdMax, h.crfd,	  h.iextMax };
      for (int i = 0; i < 11; i++)
	EXPECT_EQ (counts[i], i + 1) << "count " << i << (big ? " big" : "");
      const long wide[]
	= { h.cbLine,	     h.cbLineOffset, h.cbDnOffset,  h.cbPdOffset,
	    h.cbSymOffset,   h.cbOptOffset,  h.cbAuxOffset, h.cbSsOffset,
	    h.cbSsExtOffset, h.cbFdOffset,   h.cbRfdOffset, h.cbExtOffset };
      for (int j = 0; j < 12; j++)
	EXPECT_EQ (wide[j], (long) (0x100000000ll * (j + 1) + 0x10 * j))
	  << "offset " << j << (big ? " big" : "");
    }
}

TEST (MdebugSwap64, FileDescriptors)
{
  for (bool big : { true, false })
    {
      Record64 r (big, 96);
      r.put (0, 8, 0x120001000ull); /* adr */
      r.put (8, 8, 0x20);	    /* cbLineOffset */
      r.put (16, 8, 0x30);	    /* cbLine */
      r.put (24, 8, 0x40);	    /* cbSs */
      const long fields[]
	= { -1, 5, 6, 7, 8, 9, 10, 11, 0x12345, 2, 14, 15, 16, 3 };
      for (int i = 0; i < 14; i++)
	r.put (32 + 4 * i, 4, (uint32_t) fields[i]);
      r.bytes[88] = big ? (langCplusplusV2 << 3) | 1 : langCplusplusV2 | 0x80;
      r.bytes[89] = big ? 2 << 6 : 2;
      /* The padding is ignored.  */
      r.put (92, 4, 0xffffffff);
      struct mdebug_fdr f;
      swap64 (big)->swap_fdr_in (r.bytes.data (), &f);
      EXPECT_EQ (f.adr, (CORE_ADDR) 0x120001000ull);
      EXPECT_EQ (f.cbLineOffset, 0x20);
      EXPECT_EQ (f.cbLine, 0x30);
      EXPECT_EQ (f.cbSs, 0x40);
      const long got[]
	= { f.rss,	f.issBase,  f.isymBase, f.csym,	    f.ilineBase,
	    f.cline,	f.ioptBase, f.copt,	f.ipdFirst, f.cpd,
	    f.iauxBase, f.caux,	    f.rfdBase,	f.crfd };
      for (int i = 0; i < 14; i++)
	EXPECT_EQ (got[i], fields[i]) << "field " << i << (big ? " big" : "");
      EXPECT_EQ (f.lang, langCplusplusV2);
      EXPECT_EQ (f.fBigendian, 1);
      EXPECT_EQ (f.fMerge, 0);
      EXPECT_EQ (f.glevel, 2);
    }
}

TEST (MdebugSwap64, SymbolsAndExternalSymbols)
{
  for (bool big : { true, false })
    {
      Record64 sym (big, 16);
      sym.put (0, 8, 0x1200012a0ull);
      sym.put (8, 4, 0x01020304);
      sym.sym_bits (12, stProc, scText, 0xabcde);
      struct mdebug_symr s;
      swap64 (big)->swap_sym_in (sym.bytes.data (), &s);
      EXPECT_EQ (s.value, (CORE_ADDR) 0x1200012a0ull);
      EXPECT_EQ (s.iss, 0x01020304);
      EXPECT_EQ (s.st, stProc);
      EXPECT_EQ (s.sc, scText);
      EXPECT_EQ (s.index, 0xabcdeu);

      /* External symbols: the symbol first, then the flags and a 32-bit
	 file index.  */
      const struct
      {
	int ifd, sc;
	kez_byte flags_big, flags_little;
	int jmptbl, weakext;
      } exts[] = {
	{ -1, scUndefined, 0x80, 0x01, 1, 0 },
	{ 70000, scRConst, 0x20, 0x04, 0, 1 },
      };
      for (const auto &c : exts)
	{
	  Record64 ext (big, 24);
	  ext.put (0, 8, 0xfffffffc00000010ull);
	  ext.put (8, 4, 7);
	  ext.sym_bits (12, stGlobal, c.sc, indexNil);
	  ext.bytes[16] = big ? c.flags_big : c.flags_little;
	  ext.put (20, 4, (uint32_t) c.ifd);
	  struct mdebug_extr e;
	  swap64 (big)->swap_ext_in (ext.bytes.data (), &e);
	  EXPECT_EQ (e.ifd, c.ifd);
	  EXPECT_EQ (e.jmptbl, c.jmptbl);
	  EXPECT_EQ (e.weakext, c.weakext);
	  EXPECT_EQ (e.cobol_main, 0);
	  EXPECT_EQ (e.asym.value, (CORE_ADDR) 0xfffffffc00000010ull);
	  EXPECT_EQ (e.asym.iss, 7);
	  EXPECT_EQ (e.asym.st, stGlobal);
	  EXPECT_EQ (e.asym.sc, c.sc);
	  EXPECT_EQ (e.asym.index, (unsigned) indexNil);
	}
    }
}

TEST (MdebugSwap64, ProcedureDescriptorsAndRelativeFiles)
{
  for (bool big : { true, false })
    {
      Record64 r (big, 64);
      r.put (0, 8, 0x120001100ull); /* adr */
      r.put (8, 8, 0x18);	    /* cbLineOffset */
      r.put (16, 4, 5);		    /* isym */
      r.put (20, 4, 6);		    /* iline */
      r.put (44, 4, 48);	    /* frameoffset */
      r.put (48, 4, 12);	    /* lnLow */
      r.put (52, 4, 0xffffffff);    /* lnHigh -1 */
      r.bytes[56] = r.bytes[57] = r.bytes[58] = r.bytes[59] = 0xff;
      r.put (60, 2, 30); /* framereg */
      r.put (62, 2, 26); /* pcreg */
      struct mdebug_pdr p;
      swap64 (big)->swap_pdr_in (r.bytes.data (), &p);
      EXPECT_EQ (p.adr, (CORE_ADDR) 0x120001100ull);
      EXPECT_EQ (p.cbLineOffset, 0x18);
      EXPECT_EQ (p.isym, 5);
      EXPECT_EQ (p.iline, 6);
      EXPECT_EQ (p.frameoffset, 48);
      EXPECT_EQ (p.lnLow, 12);
      EXPECT_EQ (p.lnHigh, -1);
      EXPECT_EQ (p.framereg, 30);
      EXPECT_EQ (p.pcreg, 26);

      Record64 rfd (big, 4);
      rfd.put (0, 4, 3);
      long n;
      swap64 (big)->swap_rfd_in (rfd.bytes.data (), &n);
      EXPECT_EQ (n, 3);
    }
}

TEST (MdebugInfo, WholeSymbolicInformationOfThe64BitLayout)
{
  /* Header, one file descriptor, two local symbols, one external symbol,
     two auxiliary entries, one relative file and both string spaces, in
     that order, at file position BASE.  */
  const uint64_t base = 0x200;
  const char ss[] = "m.c\0main";
  const char ssext[] = "main";
  for (bool big : { true, false })
    {
      const size_t fd_at = 144, sym_at = fd_at + 96, ext_at = sym_at + 32,
		   aux_at = ext_at + 24, rfd_at = aux_at + 8,
		   ss_at = rfd_at + 4, ssext_at = ss_at + sizeof ss,
		   end = ssext_at + sizeof ssext;
      Record64 r (big, end);
      r.put (0, 2, 0x7009);
      const struct
      {
	int count_field;
	long count;
	int offset_field;
	size_t at;
      } tables[] = {
	{ 3, 2, 4, sym_at },	    { 5, 2, 6, aux_at },
	{ 6, sizeof ss, 7, ss_at }, { 7, sizeof ssext, 8, ssext_at },
	{ 8, 1, 9, fd_at },	    { 9, 1, 10, rfd_at },
	{ 10, 1, 11, ext_at },
      };
      for (const auto &t : tables)
	{
	  r.put (4 + 4 * t.count_field, 4, t.count);
	  r.put (48 + 8 * t.offset_field, 8, t.at + base);
	}
      r.put (fd_at, 8, 0x120001000ull);
      r.put (fd_at + 40, 4, 0); /* isymBase */
      r.put (fd_at + 44, 4, 2); /* csym */
      r.put (fd_at + 84, 4, 1); /* crfd */
      r.put (sym_at, 8, 0);
      r.put (sym_at + 8, 4, 0);
      r.sym_bits (sym_at + 12, stFile, scText, 1);
      r.put (sym_at + 16, 8, 0x120001000ull);
      r.put (sym_at + 24, 4, 4);
      r.sym_bits (sym_at + 28, stProc, scText, 0);
      r.put (ext_at, 8, 0x120001000ull);
      r.sym_bits (ext_at + 12, stProc, scText, 0);
      r.put (ext_at + 20, 4, 0);
      memcpy (r.bytes.data () + ss_at, ss, sizeof ss);
      memcpy (r.bytes.data () + ssext_at, ssext, sizeof ssext);

      struct mdebug_debug_info info;
      std::string err
	= mdebug_debug_info_parse (swap64 (big), r.bytes, 0, base, &info);
      ASSERT_TRUE (err.empty ()) << err;
      ASSERT_EQ (info.fdr.size (), 1u);
      EXPECT_EQ (info.fdr[0].adr, (CORE_ADDR) 0x120001000ull);
      EXPECT_EQ (info.fdr[0].csym, 2);
      EXPECT_EQ (info.symbolic_header.iextMax, 1);
      struct mdebug_symr s;
      swap64 (big)->swap_sym_in (info.external_sym + 16, &s);
      EXPECT_EQ (s.st, stProc);
      EXPECT_STREQ (info.ss + s.iss, "main");
      struct mdebug_extr e;
      swap64 (big)->swap_ext_in (info.external_ext, &e);
      EXPECT_EQ (e.ifd, 0);
      EXPECT_STREQ (info.ssext + e.asym.iss, "main");

      /* The same bytes read as the 32-bit layout do not fit.  */
      struct mdebug_debug_info as32;
      EXPECT_FALSE (
	mdebug_debug_info_parse (big ? &mdebug_swap_big : &mdebug_swap_little,
				 r.bytes, 0, base, &as32)
	  .empty ());
    }
}

/* A little-endian symbolic header at the start of BYTES with one file
   descriptor and the given symbol table, placed after it.  */
std::vector<kez_byte>
header_with (long isym_max, long sym_offset)
{
  std::vector<kez_byte> bytes (96 + 72, 0);
  auto put = [&] (size_t pos, long v) {
    for (int i = 0; i < 4; i++)
      bytes[pos + i] = (kez_byte) ((unsigned long) v >> (8 * i));
  };
  bytes[0] = 0x09;
  bytes[1] = 0x70;
  put (32, isym_max);
  put (36, sym_offset);
  put (72, 1);	/* ifdMax */
  put (76, 96); /* cbFdOffset */
  return bytes;
}

TEST (MdebugInfo, TablesMustLieInsideTheSection)
{
  struct
  {
    long isym_max, sym_offset;
    ULONGEST base;
    bool ok;
  } cases[] = {
    { 0, 0, 0, true },
    /* 6 symbols of 12 bytes fill the file descriptor's bytes.  */
    { 6, 96, 0, true },
    { 7, 96, 0, false },
    /* Offsets are file positions: the section starts at BASE.  */
    { 6, 96 + 0x1000, 0x1000, true },
    { 1, 96, 0x1000, false },
    { -1, 96, 0, false },
    { 0x7fffffff, 96, 0, false },
  };
  for (const auto &c : cases)
    {
      std::vector<kez_byte> bytes = header_with (c.isym_max, c.sym_offset);
      /* The file descriptor's offsets move with the base.  */
      for (int i = 0; i < 4; i++)
	bytes[76 + i] = (kez_byte) ((96 + c.base) >> (8 * i));
      struct mdebug_debug_info info;
      std::string err = mdebug_debug_info_parse (&mdebug_swap_little, bytes, 0,
						 c.base, &info);
      EXPECT_EQ (err.empty (), c.ok)
	<< c.isym_max << " symbols at " << c.sym_offset << ": " << err;
      if (c.ok)
	{
	  EXPECT_EQ (info.fdr.size (), 1u);
	}
    }
  /* A header cut short.  */
  struct mdebug_debug_info info;
  EXPECT_FALSE (mdebug_debug_info_parse (
		  &mdebug_swap_little, std::vector<kez_byte> (40), 0, 0, &info)
		  .empty ());
}

TEST (MdebugInfo, StringSpacesMustEndWithATerminator)
{
  std::vector<kez_byte> bytes = header_with (0, 0);
  bytes.insert (bytes.end (), { 'a', 'b', 'c' });
  auto put = [&] (size_t pos, long v) {
    for (int i = 0; i < 4; i++)
      bytes[pos + i] = (kez_byte) ((unsigned long) v >> (8 * i));
  };
  put (56, 3);	     /* issMax */
  put (60, 96 + 72); /* cbSsOffset */
  struct mdebug_debug_info info;
  EXPECT_FALSE (
    mdebug_debug_info_parse (&mdebug_swap_little, bytes, 0, 0, &info)
      .empty ());
  bytes.back () = '\0';
  struct mdebug_debug_info info2;
  EXPECT_TRUE (
    mdebug_debug_info_parse (&mdebug_swap_little, bytes, 0, 0, &info2)
      .empty ());
  EXPECT_STREQ (info2.ss, "ab");
}

TEST (MdebugLines, PackedDeltasAndCounts)
{
  struct
  {
    std::vector<kez_byte> bytes;
    long lnlow;
    std::vector<mdebug_line_entry> want;
  } cases[] = {
    /* A line the same as the last one is not recorded again; a long
       delta follows -8 as a big-endian 16-bit word.  */
    { { 0x00, 0x1f, 0x80, 0x00, 0x10 },
      10,
      { { 10, 0x100 }, { 11, 0x104 }, { 27, 0x144 } } },
    /* Negative deltas, and line 0 recorded as 1.  */
    { { 0x02, 0xf0, 0xf0 }, 2, { { 2, 0x100 }, { 1, 0x10c } } },
    { { 0x80, 0xff, 0xfe, 0x10 }, 5, { { 3, 0x100 }, { 4, 0x104 } } },
    /* A long delta cut short ends the procedure's bytes.  */
    { { 0x00, 0x80, 0x00 }, 7, { { 7, 0x100 } } },
  };
  for (const auto &c : cases)
    {
      std::vector<mdebug_line_entry> out;
      int prev = -1;
      EXPECT_TRUE (mdebug_decode_lines (c.bytes.data (), c.bytes.size (),
					c.lnlow, 0x40, 100, &prev, &out));
      ASSERT_EQ (out.size (), c.want.size ());
      for (size_t i = 0; i < out.size (); i++)
	{
	  EXPECT_EQ (out[i].line, c.want[i].line) << i;
	  EXPECT_EQ (out[i].address, c.want[i].address) << i;
	}
    }
}

TEST (MdebugLines, TheRoomOfTheTableIsKept)
{
  const kez_byte bytes[] = { 0x00, 0x10, 0x10, 0x10 };
  std::vector<mdebug_line_entry> out;
  int prev = -1;
  EXPECT_FALSE (
    mdebug_decode_lines (bytes, sizeof bytes, 1, 0, 2, &prev, &out));
  EXPECT_EQ (out.size (), 2u);
  /* The last line carries over to the next procedure.  */
  std::vector<mdebug_line_entry> next;
  EXPECT_TRUE (mdebug_decode_lines (bytes, 1, 2, 0, 10, &prev, &next));
  EXPECT_TRUE (next.empty ());
}

} // namespace
