/* The ECOFF symbolic information ("mdebug") of MIPS and Alpha compilers:
   its records, the swap routines that read them in either byte order,
   and the two passes that make partial and full symbol tables.  */
#ifndef KEZ_MDEBUGREAD_H
#define KEZ_MDEBUGREAD_H

#include "defs.h"
#include "kez_bfd.h"

#include <map>
#include <string>
#include <vector>

struct objfile;
struct type;

/* Symbol types.  */
enum
{
  stNil = 0,
  stGlobal = 1,
  stStatic = 2,
  stParam = 3,
  stLocal = 4,
  stLabel = 5,
  stProc = 6,
  stBlock = 7,
  stEnd = 8,
  stMember = 9,
  stTypedef = 10,
  stFile = 11,
  stRegReloc = 12,
  stForward = 13,
  stStaticProc = 14,
  stConstant = 15,
  stStaParam = 16,
  stStruct = 26,
  stUnion = 27,
  stEnum = 28,
  stIndirect = 34,
};

/* Storage classes.  */
enum
{
  scNil = 0,
  scText = 1,
  scData = 2,
  scBss = 3,
  scRegister = 4,
  scAbs = 5,
  scUndefined = 6,
  scCdbLocal = 7,
  scBits = 8,
  scCdbSystem = 9,
  scRegImage = 10,
  scInfo = 11,
  scUserStruct = 12,
  scSData = 13,
  scSBss = 14,
  scRData = 15,
  scVar = 16,
  scCommon = 17,
  scSCommon = 18,
  scVarRegister = 19,
  scVariant = 20,
  scSUndefined = 21,
  scInit = 22,
  scBasedVar = 23,
  scXData = 24,
  scPData = 25,
  scFini = 26,
  scRConst = 27,
};

/* Basic types.  */
enum
{
  btNil = 0,
  btAdr = 1,
  btChar = 2,
  btUChar = 3,
  btShort = 4,
  btUShort = 5,
  btInt = 6,
  btUInt = 7,
  btLong = 8,
  btULong = 9,
  btFloat = 10,
  btDouble = 11,
  btStruct = 12,
  btUnion = 13,
  btEnum = 14,
  btTypedef = 15,
  btRange = 16,
  btSet = 17,
  btComplex = 18,
  btDComplex = 19,
  btIndirect = 20,
  btFixedDec = 21,
  btFloatDec = 22,
  btString = 23,
  btBit = 24,
  btPicture = 25,
  btVoid = 26,
  btLong64 = 30,
  btULong64 = 31,
  btLongLong64 = 32,
  btULongLong64 = 33,
  btAdr64 = 34,
  btInt64 = 35,
  btUInt64 = 36,
};

/* Type qualifiers.  */
enum
{
  tqNil = 0,
  tqPtr = 1,
  tqProc = 2,
  tqArray = 3,
  tqFar = 4,
  tqVol = 5,
  tqConst = 6,
};

/* The auxiliary index of a symbol without one.  */
enum
{
  indexNil = 0xfffff
};

/* The language code of C++ in a file descriptor.  */
enum
{
  langCplusplusV2 = 10
};

/* The symbolic header.  */
struct mdebug_hdr
{
  int magic;
  int vstamp;
  long ilineMax, cbLine, cbLineOffset;
  long idnMax, cbDnOffset;
  long ipdMax, cbPdOffset;
  long isymMax, cbSymOffset;
  long ioptMax, cbOptOffset;
  long iauxMax, cbAuxOffset;
  long issMax, cbSsOffset;
  long issExtMax, cbSsExtOffset;
  long ifdMax, cbFdOffset;
  long crfd, cbRfdOffset;
  long iextMax, cbExtOffset;
};

/* A file descriptor.  */
struct mdebug_fdr
{
  CORE_ADDR adr;
  long rss, issBase, cbSs;
  long isymBase, csym;
  long ilineBase, cline;
  long ioptBase, copt;
  long ipdFirst, cpd;
  long iauxBase, caux;
  long rfdBase, crfd;
  int lang;
  int fMerge, fReadin, fBigendian;
  int glevel;
  long cbLineOffset, cbLine;
};

/* A local symbol.  */
struct mdebug_symr
{
  long iss;
  CORE_ADDR value;
  int st;
  int sc;
  unsigned int index;
};

/* An external symbol.  */
struct mdebug_extr
{
  int jmptbl, cobol_main, weakext;
  int ifd;
  struct mdebug_symr asym;
};

/* A procedure descriptor.  */
struct mdebug_pdr
{
  CORE_ADDR adr;
  long isym, iline;
  long regmask, regoffset, iopt, fregmask, fregoffset, frameoffset;
  int framereg, pcreg;
  long lnLow, lnHigh;
  long cbLineOffset;
};

/* A type information record of the auxiliary entries.  */
struct mdebug_tir
{
  int fBitfield, continued;
  int bt;
  int tq0, tq1, tq2, tq3, tq4, tq5;
};

/* A relative index of the auxiliary entries.  */
struct mdebug_rndxr
{
  unsigned int rfd;
  unsigned int index;
};

/* The swap table of one layout: record sizes and the routines that turn
   the external records into their internal form.  The auxiliary records
   follow the byte order of their file descriptor, given to them.  */
struct mdebug_swap
{
  int big_endian;
  size_t external_hdr_size, external_fdr_size, external_sym_size,
    external_ext_size, external_pdr_size, external_rfd_size, external_aux_size;
  void (*swap_hdr_in) (const kez_byte *raw, struct mdebug_hdr *hdr);
  void (*swap_fdr_in) (const kez_byte *raw, struct mdebug_fdr *fdr);
  void (*swap_sym_in) (const kez_byte *raw, struct mdebug_symr *sym);
  void (*swap_ext_in) (const kez_byte *raw, struct mdebug_extr *ext);
  void (*swap_pdr_in) (const kez_byte *raw, struct mdebug_pdr *pdr);
  void (*swap_rfd_in) (const kez_byte *raw, long *rfd);
};

/* The 32-bit layouts in big- and little-endian byte order.  */
extern const struct mdebug_swap mdebug_swap_big;
extern const struct mdebug_swap mdebug_swap_little;
/* The 64-bit layouts of Alpha in both byte orders.  */
extern const struct mdebug_swap mdebug_swap64_big;
extern const struct mdebug_swap mdebug_swap64_little;

/* Auxiliary records in the byte order BIGEND.  */
void mdebug_swap_tir_in (int bigend, const kez_byte *r, struct mdebug_tir *t);
void mdebug_swap_rndx_in (int bigend, const kez_byte *r,
			  struct mdebug_rndxr *x);

/* The symbolic information of one object file: the header, the raw
   tables (views into STORAGE) and the swapped-in file descriptors.  */
struct mdebug_debug_info
{
  struct mdebug_hdr symbolic_header;
  std::vector<kez_byte> storage;
  const kez_byte *line = nullptr;
  const kez_byte *external_pdr = nullptr;
  const kez_byte *external_sym = nullptr;
  const kez_byte *external_aux = nullptr;
  const char *ss = nullptr;
  const char *ssext = nullptr;
  const kez_byte *external_fdr = nullptr;
  const kez_byte *external_rfd = nullptr;
  const kez_byte *external_ext = nullptr;
  std::vector<struct mdebug_fdr> fdr;
  /* The extern table, partitioned per file.  */
  std::vector<struct mdebug_extr> externs;
  /* Per file: the type made for a symbol record, by record index.  */
  std::vector<std::map<long, struct type *>> pending;
};

/* Check and lay out the symbolic information whose header starts at
   HDR_POS in BYTES; the tables' offsets count from BASE (the file
   position of BYTES).  Returns an empty string on success, otherwise the
   reason the information cannot be read.  */
std::string mdebug_debug_info_parse (const struct mdebug_swap *swap,
				     std::vector<kez_byte> bytes,
				     size_t hdr_pos, ULONGEST base,
				     struct mdebug_debug_info *info);

/* One line-table entry decoded from packed line numbers.  */
struct mdebug_line_entry
{
  int line;
  CORE_ADDR address;
};

/* Decode the packed line bytes [BYTES, BYTES + SIZE) of one procedure
   whose first line is LNLOW and whose code starts at word START_WORD.
   *PREV_LINE carries the last recorded line across procedures (-1 for
   none).  At most ROOM entries are added to OUT; returns false when the
   room ran out.  */
bool mdebug_decode_lines (const kez_byte *bytes, size_t size, long lnlow,
			  CORE_ADDR start_word, size_t room, int *prev_line,
			  std::vector<struct mdebug_line_entry> *out);

/* First pass: minimal symbols and partial symbol tables.  */
void mdebug_build_psymtabs_from_info (struct objfile *objfile,
				      const struct mdebug_swap *swap,
				      struct mdebug_debug_info *info);
void mdebug_build_psymtabs_from_section (struct objfile *objfile,
					 const struct mdebug_swap *swap,
					 asection *section);

/* The swap table for the layout and byte order of ABFD.  */
const struct mdebug_swap *mdebug_swap_for_bfd (struct bfd *abfd);

#endif
