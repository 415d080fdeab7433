/* The x86-64 architecture: the set-up that turns an x86 vector into a
   64-bit one (register numbering, names, pseudo-registers, DWARF numbers,
   type sizes and small methods), the prologue analysis with the default
   frame base, and the unwinder of frames stopped on their final ret.  */

#include "defs.h"
#include "init.h"
#include "amd64-tdep.h"
#include "i386-tdep.h"
#include "arch-utils.h"
#include "current-target.h"
#include "disassembly.h"
#include "exceptions.h"
#include "findvar.h"
#include "frame.h"
#include "frame-base.h"
#include "frame-record.h"
#include "frame-unwind.h"
#include "kezarch.h"
#include "keztypes.h"
#include "regcache.h"
#include "symtab.h"
#include "current-target.h"
#include "target-descriptions.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "common/print-utils.h"

#include <string.h>

/* ------------------------------------------------------------------ */
/* Register names.  */

static const char *const amd64_raw_names[] = {
  "rax",   "rbx",    "rcx",   "rdx",   "rsi",	"rdi",	 "rbp",	  "rsp",
  "r8",	   "r9",     "r10",   "r11",   "r12",	"r13",	 "r14",	  "r15",
  "rip",   "eflags", "cs",    "ss",    "ds",	"es",	 "fs",	  "gs",
  "st0",   "st1",    "st2",   "st3",   "st4",	"st5",	 "st6",	  "st7",
  "fctrl", "fstat",  "ftag",  "fiseg", "fioff", "foseg", "fooff", "fop",
  "xmm0",  "xmm1",   "xmm2",  "xmm3",  "xmm4",	"xmm5",	 "xmm6",  "xmm7",
  "xmm8",  "xmm9",   "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15",
  "mxcsr",
};

// Raw registers 57 (AMD64_YMM0H_REGNUM) to 72, in number order; amd64_arch_setup pairs this table
// with that first number and a count of 16, so the three must change together.
static const char *const amd64_ymm_upper_names[] = {
  "ymm0h", "ymm1h", "ymm2h",  "ymm3h",	"ymm4h",  "ymm5h",  "ymm6h",  "ymm7h",
  "ymm8h", "ymm9h", "ymm10h", "ymm11h", "ymm12h", "ymm13h", "ymm14h", "ymm15h",
};

// Raw registers 95 to 110, so entry 0 belongs to AMD64_YMM16H_REGNUM.
static const char *const amd64_ymm16_upper_names[] = {
  "ymm16h", "ymm17h", "ymm18h", "ymm19h", "ymm20h", "ymm21h",
  "ymm22h", "ymm23h", "ymm24h", "ymm25h", "ymm26h", "ymm27h",
  "ymm28h", "ymm29h", "ymm30h", "ymm31h",
};

// Raw registers 73 to 78: four bound registers, then bndcfgu (77) and bndstatus (78).
static const char *const amd64_bound_names[] = {
  "bnd0raw", "bnd1raw", "bnd2raw", "bnd3raw", "bndcfgu", "bndstatus",
};

static const char *const amd64_mask_names[] = {
  "k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7",
};

// Raw registers 119 to 150, the last of the numbering.
static const char *const amd64_zmm_upper_names[] = {
  "zmm0h",  "zmm1h",  "zmm2h",	"zmm3h",  "zmm4h",  "zmm5h",  "zmm6h",
  "zmm7h",  "zmm8h",  "zmm9h",	"zmm10h", "zmm11h", "zmm12h", "zmm13h",
  "zmm14h", "zmm15h", "zmm16h", "zmm17h", "zmm18h", "zmm19h", "zmm20h",
  "zmm21h", "zmm22h", "zmm23h", "zmm24h", "zmm25h", "zmm26h", "zmm27h",
  "zmm28h", "zmm29h", "zmm30h", "zmm31h",
};

static const char *const amd64_xmm16_names[] = {
  "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22", "xmm23",
  "xmm24", "xmm25", "xmm26", "xmm27", "xmm28", "xmm29", "xmm30", "xmm31",
};

// Indexed by the offset from the first byte pseudo-register, in the order byte_reg_home decodes:
// entries 0 to 15 follow the raw numbering (so bl comes second, for rbx), and entries 16 to 19 are
// the second bytes of raw registers 0 to 3.
static const char *const amd64_byte_reg_names[] = {
  "al",	  "bl",	  "cl",	  "dl",	  "sil",  "dil",  "bpl", "spl", "r8l", "r9l",
  "r10l", "r11l", "r12l", "r13l", "r14l", "r15l", "ah",	 "bh",	"ch",  "dh",
};

/* The stack pointer's word register has no name.  */
static const char *const amd64_word_reg_names[] = {
  "ax",	 "bx",	"cx",	"dx",	"si",	"di",	"bp",	"",
  "r8w", "r9w", "r10w", "r11w", "r12w", "r13w", "r14w", "r15w",
};

// The index is also the raw register number, which pseudo_reg_home relies on: entry 7, esp, is the
// low half of raw register 7, rsp.
static const char *const amd64_dword_reg_names[] = {
  "eax", "ebx", "ecx",	"edx",	"esi",	"edi",	"ebp",	"esp",
  "r8d", "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d",
};

static const char *const amd64_ymm_reg_names[] = {
  "ymm0", "ymm1", "ymm2",  "ymm3",  "ymm4",  "ymm5",  "ymm6",  "ymm7",
  "ymm8", "ymm9", "ymm10", "ymm11", "ymm12", "ymm13", "ymm14", "ymm15",
};

static const char *const amd64_ymm16_reg_names[] = {
  "ymm16", "ymm17", "ymm18", "ymm19", "ymm20", "ymm21", "ymm22", "ymm23",
  "ymm24", "ymm25", "ymm26", "ymm27", "ymm28", "ymm29", "ymm30", "ymm31",
};

// One table for all 32, while the ymm names are split in two because ymm0 to ymm15 and ymm16 to
// ymm31 are separate pseudo-register ranges with separate first numbers.
static const char *const amd64_zmm_reg_names[] = {
  "zmm0",  "zmm1",  "zmm2",  "zmm3",  "zmm4",  "zmm5",	"zmm6",	 "zmm7",
  "zmm8",  "zmm9",  "zmm10", "zmm11", "zmm12", "zmm13", "zmm14", "zmm15",
  "zmm16", "zmm17", "zmm18", "zmm19", "zmm20", "zmm21", "zmm22", "zmm23",
  "zmm24", "zmm25", "zmm26", "zmm27", "zmm28", "zmm29", "zmm30", "zmm31",
};

/* DWARF (and stabs) register numbers, the numbering of the x86-64
   processor supplement; -1 for registers that have no number here.  */
static const int amd64_dwarf_reg_map[] = {
  /* rax, rdx, rcx, rbx, rsi, rdi, rbp, rsp.  */
  AMD64_RAX_REGNUM,
  AMD64_RDX_REGNUM,
  AMD64_RCX_REGNUM,
  AMD64_RBX_REGNUM,
  AMD64_RSI_REGNUM,
  AMD64_RDI_REGNUM,
  AMD64_RBP_REGNUM,
  AMD64_RSP_REGNUM,
  /* r8-r15.  */
  8,
  9,
  10,
  11,
  12,
  13,
  14,
  15,
  /* The return-address column.  */
  AMD64_RIP_REGNUM,
  /* xmm0-xmm15.  */
  40,
  41,
  42,
  43,
  44,
  45,
  46,
  47,
  48,
  49,
  50,
  51,
  52,
  53,
  54,
  55,
  /* st0-st7.  */
  24,
  25,
  26,
  27,
  28,
  29,
  30,
  31,
  /* mm0-mm7.  */
  -1,
  -1,
  -1,
  -1,
  -1,
  -1,
  -1,
  -1,
  /* rflags.  */
  AMD64_EFLAGS_REGNUM,
  /* es, cs, ss, ds, fs, gs.  */
  AMD64_ES_REGNUM,
  AMD64_CS_REGNUM,
  AMD64_SS_REGNUM,
  AMD64_DS_REGNUM,
  AMD64_FS_REGNUM,
  AMD64_GS_REGNUM,
  /* 56-63: reserved, fs.base, gs.base and more.  */
  -1,
  -1,
  -1,
  -1,
  -1,
  -1,
  -1,
  -1,
  /* mxcsr, fcw, fsw.  */
  AMD64_MXCSR_REGNUM,
  AMD64_FCTRL_REGNUM,
  AMD64_FSTAT_REGNUM,
};

// The table has 67 entries, so DWARF numbers 0 to 66 can be looked up; anything outside counts as
// unmapped.
static const int amd64_dwarf_reg_count
  = sizeof amd64_dwarf_reg_map / sizeof amd64_dwarf_reg_map[0];

/* ------------------------------------------------------------------ */
/* Foreign register numbers.  */

int
amd64_dwarf_to_regnum (struct kezarch *arch, int reg)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  int regnum = -1;
  // The range test must come before the look-up, since REG is taken from the caller and may be
  // negative or too large.
  if (reg >= 0 && reg < amd64_dwarf_reg_count)
    regnum = amd64_dwarf_reg_map[reg];

  // Reached both by numbers outside the table and by its -1 holes, for example 41 (mm0) or 56.
  if (regnum == -1)
    {
      emit_warning ("Unmapped DWARF Register #%d encountered.", reg);
      return -1;
    }

  /* With AVX, vector locations see the whole YMM register.  */
  int xmm0 = tdep->st0_regnum + 16;
  // The ymm_first test guards vectors without ymm pseudo-registers, where the plain xmm number is
  // kept. With AVX, DWARF register 20 maps to raw 43 (xmm3); xmm0 is 24 + 16 = 40, so the result
  // is ymm_first + 3.
  if (tdep->ymm_first >= 0 && regnum >= xmm0 && regnum < xmm0 + 16)
    regnum = tdep->ymm_first + (regnum - xmm0);
  return regnum;
}

/* ------------------------------------------------------------------ */
/* Pseudo-registers.  */

const char *
amd64_pseudo_reg_name (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  // Each test proves that REGNUM lies in one pseudo-register range, so the subtraction that
  // follows gives an index into the table for that range. A name table must therefore have at
  // least as many entries as the count set in amd64_arch_setup.
  if (i386_byte_regnum_p (arch, regnum))
    return amd64_byte_reg_names[regnum - tdep->byte_reg_first];
  if (i386_zmm_regnum_p (arch, regnum))
    return amd64_zmm_reg_names[regnum - tdep->zmm_first];
  if (i386_ymm_regnum_p (arch, regnum))
    return amd64_ymm_reg_names[regnum - tdep->ymm_first];
  if (i386_ymm_avx512_regnum_p (arch, regnum))
    return amd64_ymm16_reg_names[regnum - tdep->ymm_hi16_first];
  if (i386_word_regnum_p (arch, regnum))
    return amd64_word_reg_names[regnum - tdep->word_reg_first];
  if (i386_dword_regnum_p (arch, regnum))
    return amd64_dword_reg_names[regnum - tdep->dword_reg_first];
  // Numbers in none of the 64-bit ranges go to the shared x86 naming.
  return i386_pseudo_name (arch, regnum);
}

/* The raw register and the byte within it of byte pseudo-register
   number N (counted from the first byte pseudo-register): al ... r15l
   are byte 0 of their register, ah ... dh byte 1 of rax ... rdx.  */
static void
byte_reg_home (int n, int *raw, int *offset)
{
  // Example: 17 is bh, giving raw register 1 (rbx) and offset 1; 7 is spl, giving raw register 7
  // (rsp) and offset 0.
  if (n < 16)
    {
      *raw = n;
      *offset = 0;
    }
  else
    {
      *raw = n - 16;
      *offset = 1;
    }
}

/* The raw register, the offset within it and the length of the byte or
   dword pseudo-register REGNUM; 0 for the other pseudo-registers, which
   are the 32-bit layout's.  */
static int
pseudo_reg_home (struct kezarch *arch, int regnum, int *raw, int *offset,
		 int *len)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  // On a 0 result the three outputs are left unset, so callers must test the result before using
  // them. Word, ymm and zmm pseudo-registers take that path.
  if (i386_byte_regnum_p (arch, regnum))
    {
      byte_reg_home (regnum - tdep->byte_reg_first, raw, offset);
      *len = 1;
    }
  else if (i386_dword_regnum_p (arch, regnum))
    {
      *raw = regnum - tdep->dword_reg_first;
      *offset = 0;
      *len = 4;
    }
  else
    return 0;
  return 1;
}

// Reads the raw register and cuts the wanted bytes out of it. Register contents are little-endian,
// so with rax = 0x1122334455667788, al is 0x88 (offset 0, length 1), ah is 0x77 (offset 1, length
// 1) and eax is 0x55667788 (offset 0, length 4).
struct value *
amd64_pseudo_reg_read (struct kezarch *arch, struct regcache *regcache,
		       int regnum)
{
  int raw, offset, len;
  if (!pseudo_reg_home (arch, regnum, &raw, &offset, &len))
    return i386_pseudo_read (arch, regcache, regnum);

  // The value is tagged with the pseudo-register's number, not with the raw register its bytes
  // come from.
  struct value *value = value_new (register_type (arch, regnum));
  *value_lval_ref (value) = lval_register;
  *value_regnum_ref (value) = regnum;

  kez_byte buf[MAX_REGISTER_SIZE];
  // A raw register whose content is not known makes the whole pseudo-register unavailable, rather
  // than showing leftover bytes of the buffer.
  if (regcache_raw_read (regcache, raw, buf) == REG_KNOWN)
    memcpy (value_contents_raw_ptr (value), buf + offset, len);
  else
    value_mark_bytes_unavailable (value, 0, TYPE_LENGTH (value_type (value)));
  return value;
}

// A pseudo-register has no storage of its own, so a write is a read, a patch and a write back of
// its raw register. Writing 0xff to ah when rax is 0x1122334455667788 leaves rax =
// 0x112233445566ff88.
void
amd64_pseudo_reg_write (struct kezarch *arch, struct regcache *regcache,
			int regnum, const kez_byte *buf)
{
  int raw, offset, len;
  if (!pseudo_reg_home (arch, regnum, &raw, &offset, &len))
    {
      i386_pseudo_write (arch, regcache, regnum, buf);
      return;
    }

  /* The rest of the raw register keeps its value.  */
  kez_byte old[MAX_REGISTER_SIZE];
  regcache_raw_read (regcache, raw, old);
  // LEN is 1 or 4 here and OFFSET 0 or 1, so the patch stays inside the first four bytes of the
  // raw register.
  memcpy (old + offset, buf, len);
  regcache_raw_write (regcache, raw, old);
}

/* ------------------------------------------------------------------ */
/* Small methods.  */

CORE_ADDR
amd64_align_frame (struct kezarch *, CORE_ADDR addr)
{
  // Rounds down, because the stack grows towards lower addresses: 0x7ffe38 becomes 0x7ffe30, and
  // an aligned address is unchanged.
  return addr & ~(CORE_ADDR) 0xf;
}

struct frame_id
amd64_dummy_frame_id (struct kezarch *, struct stack_frame *this_frame)
{
  // Above the address in rbp lie the saved rbp and the return address, 8 bytes each, so rbp + 16
  // is the caller's stack pointer. It is the same sum that amd64_prologue_cache_build uses for
  // caller_sp.
  CORE_ADDR rbp = frame_register_unsigned (this_frame, AMD64_RBP_REGNUM);
  return frame_ident_make (rbp + 16, get_frame_pc (this_frame));
}

/* The return address of a frame with a frame pointer: in memory just
   above the saved rbp.  */
static void
amd64_return_address_expr (struct kezarch *arch, struct agent_expr *ax,
			   struct axs_value *value, CORE_ADDR)
{
  x86_return_address_agent_expr (arch, ax, value, AMD64_RBP_REGNUM,
				 AMD64_RIP_REGNUM, 8);
}

// Finds where a longjmp about to run will land, by reading the saved pc from the jump buffer. It
// returns 1 and sets *PC on success; it returns 0 and leaves *PC alone when the buffer layout is
// not known (offset -1) or the memory cannot be read.
int
amd64_longjmp_target (struct stack_frame *frame, CORE_ADDR *pc)
{
  struct kezarch *arch = frame_get_arch (frame);
  struct i386_tdep *tdep = i386_tdep_of (arch);
  if (tdep->jmpbuf_pc_offset == -1)
    return 0;

  enum bfd_endian order = kezarch_byte_order (arch);
  int len = kezarch_ptr_bit (arch) / 8;
  kez_byte buf[8];
  // Under the System V convention rdi carries the first argument, here the jump buffer, so the
  // frame must be stopped at the entry of longjmp, before rdi is reused.
  CORE_ADDR jb_addr = frame_register_unsigned (frame, AMD64_RDI_REGNUM);
  if (target_memory_read (jb_addr + tdep->jmpbuf_pc_offset, buf, len) != 0)
    return 0;
  *pc = bytes_to_unsigned (buf, len, order);
  return 1;
}

/* ------------------------------------------------------------------ */
/* Prologue analysis.  */

void
amd64_prologue_cache_init (struct amd64_prologue_cache *cache)
{
  // Zeroed memory is not a valid start state: 0 is a real slot offset (that of the saved rbp) and
  // a real register number (rax), so "none" has to be -1 in save_slots and realign_reg.
  cache->frame_base_addr = 0;
  cache->complete = 0;
  // At function entry rsp points at the return address, and the frame base is where a push of rbp
  // would store it, 8 bytes lower. With rsp = 0x7ffe38 the base is 0x7ffe30 and the caller's rsp
  // is 0x7ffe40.
  cache->sp_to_base = -8;
  cache->func_start = 0;
  for (int i = 0; i < AMD64_NUM_SAVED_REGS; i++)
    cache->save_slots[i] = -1;
  cache->caller_sp = 0;
  cache->realign_reg = -1;
  // Assume no frame pointer until amd64_scan_prologue sees rsp copied to rbp.
  cache->frameless = 1;
}

// Indexed by the three-bit register field of an instruction plus 8 when its REX extension bit is
// set. The order differs from the raw numbering, for example encoding 1 is rcx, which is raw
// register 2.
const int amd64_encoding_regnum[16] = {
  AMD64_RAX_REGNUM,
  AMD64_RCX_REGNUM,
  AMD64_RDX_REGNUM,
  AMD64_RBX_REGNUM,
  AMD64_RSP_REGNUM,
  AMD64_RBP_REGNUM,
  AMD64_RSI_REGNUM,
  AMD64_RDI_REGNUM,
  8,
  9,
  10,
  11,
  12,
  13,
  14,
  15,
};

/* Recognise a prologue that realigns the stack at PC:

     lea 0x8(%rsp),%R		or	push %R; lea 0x10(%rsp),%R
     and $-N,%rsp
     pushq -0x8(%R)

   Returns the address after it (at most CURRENT) and records R in CACHE
   once CURRENT is past the lea; PC unchanged when there is none.  */
static CORE_ADDR
amd64_scan_stack_realign (CORE_ADDR pc, CORE_ADDR current,
			  struct amd64_prologue_cache *cache)
{
  // The longest form fits exactly: a two-byte push, a five-byte lea, a seven-byte and, and a
  // four-byte pushq make 18. If these 18 bytes cannot all be read, no realignment is reported.
  kez_byte buf[18];
  if (target_memory_read (pc, buf, sizeof buf) != 0)
    return pc;

  int i = 0;
  int reg;
  int lea_end;
  // Matches lea DISP(%rsp),%R at offset AT and puts the encoding number of R in *OUT. ModRM bits
  // 0xc7 equal to 0x44 with a following 0x24 mean an 8-bit displacement from rsp. For 48 8d 4c 24
  // 08 the field is (0x4c >> 3) & 7 = 1, rcx; a 0x4c prefix adds 8, so 4c 8d 54 24 08 gives 10,
  // r10.
  auto lea_of = [&buf] (int at, int disp, int *out) {
    if ((buf[at] != 0x48 && buf[at] != 0x4c) || buf[at + 1] != 0x8d
	|| (buf[at + 2] & 0xc7) != 0x44 || buf[at + 3] != 0x24
	|| buf[at + 4] != disp)
      return false;
    *out = ((buf[at + 2] >> 3) & 7) + (buf[at] == 0x4c ? 8 : 0);
    return true;
  };

  // Displacement 8 steps over the return address, so R receives the value rsp had before the call.
  // The other form has pushed 8 bytes more and needs 0x10 for the same result.
  if (lea_of (0, 0x08, &reg))
    i = lea_end = 5;
  else
    {
      /* push %R, lea 0x10(%rsp),%R.  */
      int rex_b = 0;
      // 0x41 is the REX prefix that selects r8 to r15 in the push.
      if (buf[i] == 0x41)
	{
	  rex_b = 8;
	  i++;
	}
      if (buf[i] < 0x50 || buf[i] > 0x57)
	return pc;
      int pushed = (buf[i] & 7) + rex_b;
      i++;
      // The lea must load the register that was just pushed; any other pair is ordinary code.
      if (!lea_of (i, 0x10, &reg) || reg != pushed)
	return pc;
      i += 5;
      lea_end = i;
    }

  // These are encoding numbers, 4 for rsp and 5 for rbp, not raw register numbers; neither can
  // hold the incoming rsp in this sequence.
  if (reg == 4 || reg == 5)
    return pc;

  /* and $imm,%rsp.  */
  if (buf[i] == 0x48 && buf[i + 1] == 0x81 && buf[i + 2] == 0xe4)
    i += 7;
  else if (buf[i] == 0x48 && buf[i + 1] == 0x83 && buf[i + 2] == 0xe4)
    i += 4;
  else
    return pc;

  /* pushq -0x8(%R).  */
  int rex_b = 0;
  if (buf[i] == 0x41)
    {
      rex_b = 8;
      i++;
    }
  // 0xff with register field 6 is a push from memory, mode bits 01 announce an 8-bit displacement,
  // and 0xf8 is -8. The word pushed is thus the return address, copied next to the realigned
  // frame. For r10 the bytes are 41 ff 72 f8.
  if (buf[i] != 0xff || (buf[i + 1] & 0xf8) != 0x70
      || (buf[i + 1] & 7) + rex_b != reg || buf[i + 2] != 0xf8)
    return pc;
  i += 3;

  // The comparison is strict: with CURRENT right on the and instruction, rsp has not been
  // realigned yet and the register is not recorded.
  if (pc + lea_end < current)
    cache->realign_reg = amd64_encoding_regnum[reg];
  // The sequence is recognised from its bytes even when the frame stopped in the middle of it, so
  // the result has to be capped at CURRENT.
  return current < pc + i ? current : pc + i;
}

// Walks the start of the function in the order the instructions run: an optional stack
// realignment, push %rbp, then the copy of rsp to rbp. It changes CACHE just for steps that
// CURRENT shows as already executed, so the cache describes the stack at CURRENT and not after the
// whole prologue.
CORE_ADDR
amd64_scan_prologue (struct kezarch *arch, CORE_ADDR pc, CORE_ADDR current,
		     struct amd64_prologue_cache *cache)
{
  if (pc >= current)
    return current;

  // Must come first, as the realignment sits before the push of rbp; when there is none, PC comes
  // back unchanged.
  pc = amd64_scan_stack_realign (pc, current, cache);
  if (pc >= current)
    return current;

  enum bfd_endian order = kezarch_byte_order (arch);
  /* push %rbp.  */
  if (code_read_unsigned (pc, 1, order) != 0x55)
    return pc;

  // Offset 0, because the saved rbp lies at the frame base itself. It becomes an address in
  // amd64_prologue_cache_build.
  cache->save_slots[AMD64_RBP_REGNUM] = 0;
  // The push lowered rsp by 8, so the distance from rsp to the base goes from -8 to 0.
  cache->sp_to_base += 8;
  if (pc + 1 >= current)
    return current;

  /* mov %rsp,%rbp, in both its encodings.  */
  static const kez_byte mov_rsp_rbp_1[] = { 0x48, 0x89, 0xe5 };
  // The two forms differ in which operand is the register field: 89 e5 stores rsp into rbp, 8b ec
  // loads rbp from rsp.
  static const kez_byte mov_rsp_rbp_2[] = { 0x48, 0x8b, 0xec };
  kez_byte buf[3];
  code_read_checked (pc + 1, buf, 3);
  if (memcmp (buf, mov_rsp_rbp_1, 3) == 0
      || memcmp (buf, mov_rsp_rbp_2, 3) == 0)
    {
      // From here on rbp holds the frame base, and the builder reads it from there, so later
      // changes of rsp no longer matter.
      cache->frameless = 0;
      return pc + 4;
    }
  // rbp was pushed but is not a frame pointer: frameless stays 1 and the base is still derived
  // from rsp.
  return pc + 1;
}

// Allocates the cache on the frame obstack, so nobody frees it separately, and publishes it in
// *THIS_CACHE before it is filled. If filling breaks off, later calls get the same incomplete
// cache instead of trying again.
static struct amd64_prologue_cache *
new_prologue_cache (void **this_cache)
{
  struct amd64_prologue_cache *cache
    = (struct amd64_prologue_cache *) frame_obstack_zalloc (sizeof *cache);
  amd64_prologue_cache_init (cache);
  *this_cache = cache;
  return cache;
}

struct amd64_prologue_cache *
amd64_prologue_cache_build (struct stack_frame *this_frame, void **this_cache)
{
  if (*this_cache != nullptr)
    return (struct amd64_prologue_cache *) *this_cache;

  struct amd64_prologue_cache *cache = new_prologue_cache (this_cache);
  struct kezarch *arch = frame_get_arch (this_frame);

  // A register that is unavailable ends the lambda early. The assignment to complete is its last
  // step, so a cache with complete equal to 0 tells users that the analysis did not get through.
  run_swallowing_unavailable ([&] () {
    cache->func_start = get_frame_func (this_frame);
    // Without a known function start there is nothing to scan, and the initial values apply:
    // frameless, with the base 8 below rsp.
    if (cache->func_start != 0)
      amd64_scan_prologue (arch, cache->func_start, get_frame_pc (this_frame),
			   cache);

    if (cache->frameless)
      {
	if (cache->realign_reg == -1)
	  cache->frame_base_addr
	    = frame_register_unsigned (this_frame, AMD64_RSP_REGNUM)
	      + cache->sp_to_base;
	else
	  {
	    /* Halfway through realigning the stack: the incoming rsp is
	       in the register.  */
	    CORE_ADDR v
	      = frame_register_unsigned (this_frame, cache->realign_reg);
	    // V is the incoming rsp, so the return address is at V - 8. For V = 0x7ffe30 the base is
	    // (0x7ffe28 rounded down to 0x7ffe20) - 8 = 0x7ffe18.
	    cache->frame_base_addr = ((v - 8) & ~(CORE_ADDR) 0xf) - 8;
	    // Stored relative to the base, since the loop below adds the base to each used slot. In
	    // the example 0x7ffe30 - 0x7ffe18 - 8 = 0x10, and adding 0x7ffe18 back gives 0x7ffe28, the
	    // return address.
	    cache->save_slots[AMD64_RIP_REGNUM]
	      = (int64_t) (v - cache->frame_base_addr - 8);
	  }
      }
    else
      cache->frame_base_addr
	= frame_register_unsigned (this_frame, AMD64_RBP_REGNUM);

    cache->caller_sp = cache->frame_base_addr + 16;

    /* The return address sits just above the saved rbp.  */
    if (!cache->frameless || cache->realign_reg == -1)
      cache->save_slots[AMD64_RIP_REGNUM] = 8;

    // Turns offsets into addresses. It must run once, after the base is known and after the
    // return-address slot is set; -1 entries are skipped so that they keep meaning "not saved".
    for (int i = 0; i < AMD64_NUM_SAVED_REGS; i++)
      if (cache->save_slots[i] != -1)
	cache->save_slots[i] += cache->frame_base_addr;

    cache->complete = 1;
  });
  return cache;
}

/* ------------------------------------------------------------------ */
/* The default frame base.  */

static CORE_ADDR
amd64_frame_base_address (struct stack_frame *this_frame, void **this_cache)
{
  return amd64_prologue_cache_build (this_frame, this_cache)->frame_base_addr;
}

// The same function fills all three address slots, so each of them yields the base from the
// prologue analysis.
static const struct frame_base amd64_frame_base = {
  nullptr,
  amd64_frame_base_address,
  amd64_frame_base_address,
  amd64_frame_base_address,
};

const struct frame_base *
amd64_default_frame_base (void)
{
  return &amd64_frame_base;
}

/* ------------------------------------------------------------------ */
/* The unwinder of a frame stopped on its final ret.  */

struct value *
amd64_frame_prev_register (struct stack_frame *this_frame,
			   struct amd64_prologue_cache *cache, int regnum)
{
  // A negative number would pass the upper bound test below and index before save_slots.
  kez_assert (regnum >= 0);

  // rsp is computed and not loaded, because no prologue step saves it. A zero caller_sp means that
  // it was never worked out.
  if (regnum == AMD64_RSP_REGNUM && cache->caller_sp != 0)
    return unwound_value_constant (this_frame, regnum, cache->caller_sp);

  // Slots exist for raw registers 0 to 23; the bound keeps vector and floating-point numbers out
  // of the array. Slots must already hold addresses at this point.
  if (regnum < AMD64_NUM_SAVED_REGS && cache->save_slots[regnum] != -1)
    return unwound_value_at_memory (this_frame, regnum,
				    (CORE_ADDR) cache->save_slots[regnum]);

  // A register with no recorded slot is taken to be unchanged since the call, so the caller's
  // value is the one in this frame.
  return unwound_value_from_register (this_frame, regnum, regnum);
}

// On the final ret the epilogue has already undone the frame, so the prologue need not be scanned:
// rsp points at the return address. With rsp = 0x7ffe38 the base is 0x7ffe30, the return-address
// slot 0x7ffe38 and the caller's rsp 0x7ffe40. No other slot is set, so the remaining registers
// are read as they stand.
static struct amd64_prologue_cache *
amd64_on_ret_cache_build (struct stack_frame *this_frame, void **this_cache)
{
  if (*this_cache != nullptr)
    return (struct amd64_prologue_cache *) *this_cache;

  struct amd64_prologue_cache *cache = new_prologue_cache (this_cache);
  run_swallowing_unavailable ([&] () {
    CORE_ADDR rsp = frame_register_unsigned (this_frame, AMD64_RSP_REGNUM);
    cache->frame_base_addr = rsp - 8;
    cache->func_start = get_frame_pc (this_frame);
    // Written directly as an address; unlike in the prologue builder, no loop adds the base
    // afterwards.
    cache->save_slots[AMD64_RIP_REGNUM]
      = (int64_t) (cache->frame_base_addr + 8);
    cache->caller_sp = cache->frame_base_addr + 16;
    cache->complete = 1;
  });
  return cache;
}

static int
amd64_on_ret_sniffer (const struct frame_unwinder *,
		      struct stack_frame *this_frame, void **)
{
  // Just the innermost frame can be stopped on a ret; an outer frame is waiting at the instruction
  // after a call.
  if (frame_level_of (this_frame) != 0)
    return 0;

  CORE_ADDR pc = get_frame_pc (this_frame);
  kez_byte insn;
  // Unreadable code means that this unwinder declines the frame and others get their turn.
  if (target_code_read (pc, &insn, 1) != 0)
    return 0;
  /* ret; the look-up of the call-frame information only for one.  */
  return insn == 0xc3 && !i386_epilogue_left_to_cfi (pc);
}

static enum unwind_stop_reason
amd64_on_ret_stop_reason (struct stack_frame *this_frame, void **this_cache)
{
  struct amd64_prologue_cache *cache
    = amd64_on_ret_cache_build (this_frame, this_cache);
  // Incomplete means that rsp or the pc was unavailable, so the caller cannot be located.
  if (!cache->complete)
    return UNWIND_UNAVAILABLE;
  return UNWIND_NONE;
}

static void
amd64_on_ret_frame_id (struct stack_frame *this_frame, void **this_cache,
		       struct frame_id *this_id)
{
  struct amd64_prologue_cache *cache
    = amd64_on_ret_cache_build (this_frame, this_cache);
  // Without a stack address the identity rests on the pc alone.
  if (!cache->complete)
    *this_id = frame_ident_make_unavailable_stack (get_frame_pc (this_frame));
  else
    *this_id = frame_ident_make (cache->frame_base_addr + 8,
				 get_frame_pc (this_frame));
}

static struct value *
amd64_on_ret_prev_register (struct stack_frame *this_frame, void **this_cache,
			    int regnum)
{
  struct amd64_prologue_cache *cache
    = amd64_on_ret_cache_build (this_frame, this_cache);
  return amd64_frame_prev_register (this_frame, cache, regnum);
}

static const struct frame_unwinder amd64_on_ret_frame_unwind = {
  NORMAL_FRAME,
  amd64_on_ret_stop_reason,
  amd64_on_ret_frame_id,
  amd64_on_ret_prev_register,
  nullptr,
  amd64_on_ret_sniffer,
  nullptr,
  nullptr,
};

const struct frame_unwinder *
amd64_on_ret_unwinder (void)
{
  return &amd64_on_ret_frame_unwind;
}

/* ------------------------------------------------------------------ */
/* Instruction layout, classification and relocation.  */

/* Whether a ModRM byte follows each opcode of the one-byte map.  */
static const kez_byte amd64_modrm_map1[256] = {
  /*  0 1 2 3 4 5 6 7 8 9 a b c d e f */
  1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, /* 0x */
  1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, /* 1x */
  1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, /* 2x */
  1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, /* 3x */
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* 4x */
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* 5x */
  0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, /* 6x */
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* 7x */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, /* 8x */
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* 9x */
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* ax */
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* bx */
  1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, /* cx */
  1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, /* dx */
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* ex */
  0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, /* fx */
};

/* The same for the second byte of the 0x0F two-byte map.  */
static const kez_byte amd64_modrm_map2[256] = {
  /*  0 1 2 3 4 5 6 7 8 9 a b c d e f */
  1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, /* 0x */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, /* 1x */
  1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, /* 2x */
  0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, /* 3x */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, /* 4x */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, /* 5x */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, /* 6x */
  1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, /* 7x */
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* 8x */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, /* 9x */
  0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, /* ax */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, /* bx */
  1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, /* cx */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, /* dx */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, /* ex */
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, /* fx */
};

/* Whether B is one of the legacy prefixes.  */
static int
amd64_legacy_prefix_p (kez_byte b)
{
  // The segment overrides (26, 2e, 36, 3e, 64, 65), operand and address size (66, 67), lock (f0)
  // and the repeat prefixes (f2, f3). REX is not among them, because the decoder records its
  // position separately.
  switch (b)
    {
    case 0x26:
    case 0x2e:
    case 0x36:
    case 0x3e:
    case 0x64:
    case 0x65:
    case 0x66:
    case 0x67:
    case 0xf0:
    case 0xf2:
    case 0xf3:
      return 1;
    default:
      return 0;
    }
}

const kez_byte *
amd64_past_legacy_prefixes (const kez_byte *insn)
{
  /* An instruction is at most 16 bytes long.  */
  int n = 0;
  // The bound ends the loop on a buffer filled with prefix bytes.
  while (n < 15 && amd64_legacy_prefix_p (insn[n]))
    n++;
  return insn + n;
}

// Locates the parts of an instruction in the order they are laid out: legacy prefixes, REX,
// opcode, ModRM. For 48 8b 05 and four displacement bytes, rex_at is 0, opcode_at 1, opcode_bytes
// 1 and modrm_at 2. DETAILS keeps a pointer to INSN, so the buffer must outlive it.
void
amd64_insn_layout_decode (const kez_byte *insn,
			  struct amd64_insn_layout *details)
{
  details->insn_bytes = insn;
  details->opcode_bytes = -1;
  details->rex_at = -1;
  details->opcode_at = -1;
  details->modrm_at = -1;

  const kez_byte *at = amd64_past_legacy_prefixes (insn);
  // 0x40 to 0x4f are REX prefixes in 64-bit mode. A REX byte counts just when it directly precedes
  // the opcode, hence the test after the legacy prefixes.
  if ((*at & 0xf0) == 0x40)
    {
      details->rex_at = (int32_t) (at - insn);
      at++;
    }
  details->opcode_at = (int32_t) (at - insn);

  int need_modrm;
  if (at[0] == 0x0f)
    {
      // These second bytes lead to a third opcode byte, which moves ModRM one further on.
      switch (at[1])
	{
	case 0x24:
	case 0x25:
	case 0x38:
	case 0x3a:
	case 0x7a:
	case 0x7b:
	  details->opcode_bytes = 3;
	  break;
	default:
	  details->opcode_bytes = 2;
	  break;
	}
      // Indexed by the second byte for three-byte opcodes too, so the entries for 0x38 and 0x3a
      // have to be 1.
      need_modrm = amd64_modrm_map2[at[1]];
    }
  else
    {
      details->opcode_bytes = 1;
      need_modrm = amd64_modrm_map1[at[0]];
    }
  if (need_modrm)
    details->modrm_at = details->opcode_at + details->opcode_bytes;
}

/* The opcode byte and the byte after it.  */
static kez_byte
amd64_opcode (const struct amd64_insn_layout *details, int n)
{
  return details->insn_bytes[details->opcode_at + n];
}

// Opcode 0xff keeps its operation in bits 3 to 5 of ModRM: 4 is a near and 5 a far jump. Dropping
// bit 3 leaves 2 for both. For ff e0, jmp *%rax, (0xe0 >> 4) & 3 is 2.
int
amd64_is_indirect_jmp (const struct amd64_insn_layout *details)
{
  return (amd64_opcode (details, 0) == 0xff
	  && ((amd64_opcode (details, 1) >> 4) & 3) == 2);
}

// 0xe9 has a 32-bit and 0xeb an 8-bit displacement. Conditional jumps do not count.
int
amd64_is_jmp (const struct amd64_insn_layout *details)
{
  kez_byte op = amd64_opcode (details, 0);
  return op == 0xe9 || op == 0xeb || amd64_is_indirect_jmp (details);
}

// Same test as for jumps, for operations 2 (near) and 3 (far): ff d0, call *%rax, gives (0xd0 >>
// 4) & 3 = 1.
int
amd64_is_indirect_call (const struct amd64_insn_layout *details)
{
  return (amd64_opcode (details, 0) == 0xff
	  && ((amd64_opcode (details, 1) >> 4) & 3) == 1);
}

int
amd64_is_call (const struct amd64_insn_layout *details)
{
  return amd64_opcode (details, 0) == 0xe8 || amd64_is_indirect_call (details);
}

// Near returns without and with an operand (c3, c2), the far ones (cb, ca) and iret (cf). This is
// wider than the sniffer's test, which takes plain c3.
int
amd64_is_ret (const struct amd64_insn_layout *details)
{
  switch (amd64_opcode (details, 0))
    {
    case 0xc2:
    case 0xc3:
    case 0xca:
    case 0xcb:
    case 0xcf:
      return 1;
    default:
      return 0;
    }
}

/* Twice the longest instruction: the decoder may look past a short
   one.  */
#define AMD64_INSN_BUFFER (2 * 16)

/* Read the instruction at ADDR into BUF (zero beyond it) and decode it.  */
static void
amd64_insn_read_and_decode (struct kezarch *arch, CORE_ADDR addr,
			    kez_byte *buf, struct amd64_insn_layout *details)
{
  int len = kezarch_max_insn_length (arch);
  // The clearing makes bytes past the ones read defined, since the decoder may look at them. BUF
  // must have AMD64_INSN_BUFFER bytes and stay alive as long as DETAILS.
  memset (buf, 0, AMD64_INSN_BUFFER);
  code_read_checked (addr, buf, len);
  amd64_insn_layout_decode (buf, details);
}

// This and the two functions after it read the code at ADDR afresh and differ just in the
// classifier they apply.
int
amd64_call_insn_at (struct kezarch *arch, CORE_ADDR addr)
{
  kez_byte buf[AMD64_INSN_BUFFER];
  struct amd64_insn_layout details;
  amd64_insn_read_and_decode (arch, addr, buf, &details);
  return amd64_is_call (&details);
}

int
amd64_ret_insn_at (struct kezarch *arch, CORE_ADDR addr)
{
  kez_byte buf[AMD64_INSN_BUFFER];
  struct amd64_insn_layout details;
  amd64_insn_read_and_decode (arch, addr, buf, &details);
  return amd64_is_ret (&details);
}

int
amd64_jump_insn_at (struct kezarch *arch, CORE_ADDR addr)
{
  kez_byte buf[AMD64_INSN_BUFFER];
  struct amd64_insn_layout details;
  amd64_insn_read_and_decode (arch, addr, buf, &details);
  return amd64_is_jmp (&details);
}

/* Replace the 32-bit displacement at DISP of an instruction moved from
   FROM to TO so that it reaches the same address.  */
static void
amd64_adjust_rel32 (struct kezarch *arch, kez_byte *disp, CORE_ADDR from,
		    CORE_ADDR to)
{
  LONGEST old_rel = bytes_to_signed (disp, 4, BFD_ENDIAN_LITTLE);
  // A displacement counts from the end of the instruction, and the moved copy has the same length,
  // so the difference of the start addresses is enough. Moving from 0x401000 to 0x500000 adds
  // -0xff000.
  LONGEST new_rel = old_rel + (LONGEST) (from - to);
  signed_to_bytes (disp, 4, BFD_ENDIAN_LITTLE, new_rel);
  if (debug_displaced)
    stream_printf (stdlog_stream,
		   "Adjusted insn rel32=%s at %s to rel32=%s at %s\n",
		   hex_string (old_rel), format_target_address (arch, from),
		   hex_string (new_rel), format_target_address (arch, to));
}

// Copies the instruction at OLDLOC to *TO, adapted to its new place, and advances *TO past what
// was written, so that the caller can append more code there.
void
amd64_relocate_insn (struct kezarch *arch, CORE_ADDR *to, CORE_ADDR oldloc)
{
  kez_byte buf[AMD64_INSN_BUFFER];
  struct amd64_insn_layout details;
  amd64_insn_read_and_decode (arch, oldloc, buf, &details);
  // The layout decoder finds the parts but not the total length, which is needed for the copy and
  // for the return address of a call.
  int len = insn_length_from_buffer (arch, buf, kezarch_max_insn_length (arch),
				     oldloc);
  kez_byte *insn = (kez_byte *) amd64_past_legacy_prefixes (buf);

  // Copied as it is, a call would push an address inside the relocated code. Pushing the address
  // after the original call makes the callee return to the original place.
  if (insn[0] == 0xe8)
    {
      /* A call: push the return address it had, then jump to its
	 target.  */
      kez_byte push[5];
      push[0] = 0x68;
      unsigned_to_bytes (push + 1, 4, BFD_ENDIAN_LITTLE, oldloc + len);
      memory_write_checked (*to, push, 5);
      *to += 5;

      LONGEST rel = bytes_to_signed (insn + 1, 4, BFD_ENDIAN_LITTLE);
      // *TO is already past the push here, so it is the address of the jump, which is five bytes
      // long like the call it replaces. With the call at 0x401000, displacement 0x100 and the jump
      // at 0x500005, the new value is -0xfef05, and 0x50000a - 0xfef05 = 0x401105, the original
      // target.
      LONGEST new_rel = rel + (LONGEST) (oldloc - *to);
      kez_byte jmp[5];
      jmp[0] = 0xe9;
      signed_to_bytes (jmp + 1, 4, BFD_ENDIAN_LITTLE, new_rel);
      if (debug_displaced)
	stream_printf (
	  stdlog_stream, "Adjusted insn rel32=%s at %s to rel32=%s at %s\n",
	  hex_string (rel), format_target_address (arch, oldloc),
	  hex_string (new_rel), format_target_address (arch, *to));
      memory_write_checked (*to, jmp, 5);
      *to += 5;
      return;
    }

  // Mode 00 with operand field 101 means a 32-bit displacement from rip, stored right after ModRM.
  // The branches exclude each other, because neither 0xe9 nor 0x0f 0x80 to 0x8f has a ModRM byte
  // in the tables above.
  if (details.modrm_at != -1 && (buf[details.modrm_at] & 0xc7) == 0x05)
    /* A rip-relative operand.  */
    amd64_adjust_rel32 (arch, buf + details.modrm_at + 1, oldloc, *to);
  else if (insn[0] == 0xe9)
    amd64_adjust_rel32 (arch, insn + 1, oldloc, *to);
  else if (insn[0] == 0x0f && (insn[1] & 0xf0) == 0x80)
    amd64_adjust_rel32 (arch, insn + 2, oldloc, *to);

  // The adjustments above use *TO as the start of the copy, so it may be advanced just after them.
  memory_write_checked (*to, buf, len);
  *to += len;
}

/* ------------------------------------------------------------------ */
/* The set-up.  */

void
amd64_arch_setup (struct kezarch_info info, struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);

  const struct target_desc *desc = info.target_desc;
  // A description without registers cannot name any, so the built-in 64-bit one, prepared at
  // start-up, takes its place.
  if (!tdesc_has_registers (desc))
    desc = x86_desc_amd64;
  tdep->description = desc;

  // Raw registers 0 to 39, rax to fop. The sixteen xmm registers follow at 40 and mxcsr at 56,
  // which makes the 57 entries of amd64_raw_names.
  tdep->core_reg_count = 40;
  tdep->core_sse_names = amd64_raw_names;

  // Each optional register set is enabled on its own, when the description has its feature. First
  // number, count and name table describe the same range and must agree with enum amd64_regnum.
  if (tdesc_feature_by_name (desc, "org.zorv.kez.i386.avx512") != nullptr)
    {
      tdep->zmm_count = 32;
      tdep->xmm_hi16_count = 16;
      tdep->ymm_hi16_count = 16;
      tdep->zmm_upper_first = AMD64_ZMM0H_REGNUM;
      tdep->zmm_upper_names = amd64_zmm_upper_names;
      tdep->mask_reg_first = AMD64_K0_REGNUM;
      tdep->xmm_hi16_first = AMD64_XMM16_REGNUM;
      tdep->ymm_hi16_upper_first = AMD64_YMM16H_REGNUM;
      tdep->mask_reg_names = amd64_mask_names;
      tdep->xmm_hi16_names = amd64_xmm16_names;
      tdep->ymm_hi16_upper_names = amd64_ymm16_upper_names;
    }

  if (tdesc_feature_by_name (desc, "org.zorv.kez.i386.avx") != nullptr)
    {
      tdep->ymm_count = 16;
      tdep->ymm_upper_first = AMD64_YMM0H_REGNUM;
      tdep->ymm_upper_names = amd64_ymm_upper_names;
    }

  if (tdesc_feature_by_name (desc, "org.zorv.kez.i386.mpx") != nullptr)
    {
      tdep->bound_config_reg = AMD64_BNDCFGU_REGNUM;
      tdep->bound_raw_first = AMD64_BND0R_REGNUM;
      tdep->mpx_names = amd64_bound_names;
    }

  // Twenty bytes are the 16 low ones plus ah, bh, ch and dh; these counts bound the indexes into
  // the name tables.
  tdep->byte_reg_count = 20;
  tdep->word_reg_count = 16;
  tdep->dword_reg_count = 16;
  /* x86-64 has no MMX pseudo-registers.  */
  tdep->mmx_count = 0;

  set_kezarch_pseudo_register_read_value (arch, amd64_pseudo_reg_read);
  set_kezarch_pseudo_register_write (arch, amd64_pseudo_reg_write);
  tdesc_set_pseudo_register_name_hook (arch, amd64_pseudo_reg_name);

  // amd64_dwarf_to_regnum derives the number of xmm0 from this field, as st0 + 16.
  tdep->st0_regnum = AMD64_ST0_REGNUM;
  tdep->num_xmm_regs = 16;

  set_kezarch_long_bit (arch, 64);
  set_kezarch_long_long_bit (arch, 64);
  set_kezarch_ptr_bit (arch, 64);
  /* Still the x87 extended format the constructor set, in 16 bytes.  */
  set_kezarch_long_double_bit (arch, 128);
  // The raw numbering is fixed at 151, whichever of the optional features the description has.
  set_kezarch_num_regs (arch, AMD64_NUM_REGS);

  set_kezarch_sp_regnum (arch, AMD64_RSP_REGNUM);
  set_kezarch_pc_regnum (arch, AMD64_RIP_REGNUM);
  set_kezarch_ps_regnum (arch, AMD64_EFLAGS_REGNUM);
  set_kezarch_fp0_regnum (arch, AMD64_ST0_REGNUM);
  // Stabs and DWARF share one numbering here, hence the same function for both.
  set_kezarch_stab_reg_to_regnum (arch, amd64_dwarf_to_regnum);
  set_kezarch_dwarf2_reg_to_regnum (arch, amd64_dwarf_to_regnum);

  set_kezarch_frame_align (arch, amd64_align_frame);
  // The System V ABI lets a function use the 128 bytes below rsp without moving it, so a frame
  // made by the debugger has to start beyond them.
  set_kezarch_frame_red_zone_size (arch, 128);

  set_kezarch_convert_register_p (arch, i387_needs_conversion);
  set_kezarch_register_to_value (arch, i387_register_to_value);
  set_kezarch_value_to_register (arch, i387_value_to_register);

  set_kezarch_dummy_id (arch, amd64_dummy_frame_id);

  // Put in front so that it is asked before the unwinders already listed: on the final ret rbp is
  // the caller's again, and an analysis based on the prologue would take it for this frame's base.
  frame_unwinder_prepend (arch, amd64_on_ret_unwinder ());
  frame_base_default_set (arch, amd64_default_frame_base ());

  set_kezarch_get_longjmp_target (arch, amd64_longjmp_target);
  set_kezarch_relocate_instruction (arch, amd64_relocate_insn);
  set_kezarch_gen_return_address (arch, amd64_return_address_expr);

  i386_probe_syntax_setup (arch);

  set_kezarch_insn_is_call (arch, amd64_call_insn_at);
  set_kezarch_insn_is_ret (arch, amd64_ret_insn_at);
  set_kezarch_insn_is_jump (arch, amd64_jump_insn_at);
}

void
_initialize_amd64_tdep (void)
{
  // Builds the description that amd64_arch_setup falls back on, so it has to run before the first
  // architecture is set up.
  x86_desc_build_amd64 ();
}
