/* The 32-bit x86 architecture constructor, which makes every x86
   architecture vector, and the x86 register model: description check,
   register numbering, pseudo-registers, register groups, foreign register
   numbers, multi-register values and the general-register set.  Also the
   x86 instruction helpers, the 32-bit calling convention, and the 32-bit
   prologue analysis with its frame unwinders.  */

#include "defs.h"
#include "init.h"
#include "i386-tdep.h"
#include "arch-utils.h"
#include "ax.h"
#include "current-target.h"
#include "disassembly.h"
#include "doublest.h"
#include "dwarf2-frame.h"
#include "findvar.h"
#include "frame.h"
#include "frame-base.h"
#include "frame-record.h"
#include "frame-unwind.h"
#include "kezarch.h"
#include "kezarch-defaults.h"
#include "keztypes.h"
#include "minsyms.h"
#include "osabi.h"
#include "regcache.h"
#include "reggroups.h"
#include "regset.h"
#include "expression.h"
#include "stap-parse.h"
#include "symtab.h"
#include "current-target.h"
#include "target-descriptions.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"

#include <dis-asm.h>
#include <libiberty.h>
#include <safe-ctype.h>

#include <string.h>

/* ------------------------------------------------------------------ */
/* Settings.  */

static const char att_flavor[] = "att";
static const char intel_flavor[] = "intel";
static const char *const valid_flavors[] = {
  att_flavor,
  intel_flavor,
  nullptr,
};
const char *disassembly_flavor = att_flavor;

static const char default_struct_convention[] = "default";
static const char pcc_struct_convention[] = "pcc";
static const char reg_struct_convention[] = "reg";
static const char *const valid_conventions[] = {
  default_struct_convention,
  pcc_struct_convention,
  reg_struct_convention,
  nullptr,
};
const char *struct_convention = default_struct_convention;

/* The x86 register groups.  */
static struct reggroup *i386_sse_reggroup;
static struct reggroup *i386_mmx_reggroup;

/* ------------------------------------------------------------------ */
/* Register names.  */

static const char *const i386_core_sse_names[] = {
  "eax",   "ecx",   "edx",    "ebx",   "esp",	"ebp",	 "esi",
  "edi",   "eip",   "eflags", "cs",    "ss",	"ds",	 "es",
  "fs",	   "gs",    "st0",    "st1",   "st2",	"st3",	 "st4",
  "st5",   "st6",   "st7",    "fctrl", "fstat", "ftag",	 "fiseg",
  "fioff", "foseg", "fooff",  "fop",   "xmm0",	"xmm1",	 "xmm2",
  "xmm3",  "xmm4",  "xmm5",   "xmm6",  "xmm7",	"mxcsr",
};

static const char *const i386_ymmh_names[] = {
  "ymm0h", "ymm1h", "ymm2h", "ymm3h", "ymm4h", "ymm5h", "ymm6h", "ymm7h",
};

static const char *const i386_mpx_names[] = {
  "bnd0raw", "bnd1raw", "bnd2raw", "bnd3raw", "bndcfgu", "bndstatus",
};

static const char *const i386_k_names[] = {
  "k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7",
};

static const char *const i386_zmmh_names[] = {
  "zmm0h", "zmm1h", "zmm2h", "zmm3h", "zmm4h", "zmm5h", "zmm6h", "zmm7h",
};

static const char *const i386_byte_names[] = {
  "al", "cl", "dl", "bl", "ah", "ch", "dh", "bh",
};

/* The stack pointer's word register is reachable by number only.  */
static const char *const i386_word_names[] = {
  "ax", "cx", "dx", "bx", "", "bp", "si", "di",
};

static const char *const i386_mmx_names[] = {
  "mm0", "mm1", "mm2", "mm3", "mm4", "mm5", "mm6", "mm7",
};

static const char *const i386_bnd_names[] = {
  "bnd0",
  "bnd1",
  "bnd2",
  "bnd3",
};

static const char *const i386_ymm_names[] = {
  "ymm0",  "ymm1",  "ymm2",  "ymm3",  "ymm4",  "ymm5",	"ymm6",	 "ymm7",
  "ymm8",  "ymm9",  "ymm10", "ymm11", "ymm12", "ymm13", "ymm14", "ymm15",
  "ymm16", "ymm17", "ymm18", "ymm19", "ymm20", "ymm21", "ymm22", "ymm23",
  "ymm24", "ymm25", "ymm26", "ymm27", "ymm28", "ymm29", "ymm30", "ymm31",
};

static const char *const i386_zmm_names[] = {
  "zmm0",  "zmm1",  "zmm2",  "zmm3",  "zmm4",  "zmm5",	"zmm6",	 "zmm7",
  "zmm8",  "zmm9",  "zmm10", "zmm11", "zmm12", "zmm13", "zmm14", "zmm15",
  "zmm16", "zmm17", "zmm18", "zmm19", "zmm20", "zmm21", "zmm22", "zmm23",
  "zmm24", "zmm25", "zmm26", "zmm27", "zmm28", "zmm29", "zmm30", "zmm31",
};

struct i386_tdep *
i386_tdep_of (struct kezarch *arch)
{
  return (struct i386_tdep *) kezarch_tdep (arch);
}

/* Derived numbers of the x87 and SSE registers.  */
static int
st0_of (const struct i386_tdep *tdep)
{
  return tdep->st0_regnum;
}

static int
xmm0_of (const struct i386_tdep *tdep)
{
  return tdep->st0_regnum + 16;
}

static int
mxcsr_of (const struct i386_tdep *tdep)
{
  return tdep->st0_regnum + 16 + tdep->num_xmm_regs;
}

static int
fstat_of (const struct i386_tdep *tdep)
{
  return tdep->st0_regnum + 9;
}

/* ------------------------------------------------------------------ */
/* Register classes.  */

static int
in_block (int regnum, int first, int count)
{
  return first >= 0 && count > 0 && regnum >= first && regnum < first + count;
}

int
i386_byte_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->byte_reg_first, tdep->byte_reg_count);
}

int
i386_word_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->word_reg_first, tdep->word_reg_count);
}

int
i386_dword_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->dword_reg_first, tdep->dword_reg_count);
}

int
i386_mmx_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->mmx_first, tdep->mmx_count);
}

int
i386_ymm_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->ymm_first, tdep->ymm_count);
}

int
i386_ymm_avx512_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->ymm_hi16_first, tdep->ymm_hi16_count);
}

int
i386_zmm_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->zmm_first, tdep->zmm_count);
}

int
i386_bnd_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->bound_first, 4);
}

int
i386_xmm_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, xmm0_of (tdep), tdep->num_xmm_regs);
}

int
i386_xmm_avx512_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->xmm_hi16_first, tdep->xmm_hi16_count);
}

int
i386_mxcsr_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return tdep->num_xmm_regs > 0 && regnum == mxcsr_of (tdep);
}

int
i386_ymmh_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->ymm_upper_first, tdep->ymm_count);
}

int
i386_ymmh_avx512_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->ymm_hi16_upper_first, tdep->ymm_hi16_count);
}

int
i386_zmmh_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->zmm_upper_first, tdep->zmm_count);
}

int
i386_fp_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, st0_of (tdep), 8);
}

int
i386_fpc_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, st0_of (tdep) + 8, 8);
}

/* The raw bound registers bnd0raw to bnd3raw.  */
static int
i386_bndr_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->bound_raw_first, 4);
}

/* bndcfgu and bndstatus.  */
static int
i386_mpx_ctrl_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->bound_config_reg, 2);
}

/* ------------------------------------------------------------------ */
/* Names and types.  */

[[noreturn]] static void
invalid_regnum (void)
{
  raise_internal_error (__FILE__, __LINE__, "invalid regnum");
}

const char *
i386_pseudo_name (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  if (i386_bnd_regnum_p (arch, regnum))
    return i386_bnd_names[regnum - tdep->bound_first];
  if (i386_mmx_regnum_p (arch, regnum))
    return i386_mmx_names[regnum - tdep->mmx_first];
  if (i386_ymm_regnum_p (arch, regnum))
    return i386_ymm_names[regnum - tdep->ymm_first];
  if (i386_zmm_regnum_p (arch, regnum))
    return i386_zmm_names[regnum - tdep->zmm_first];
  if (i386_byte_regnum_p (arch, regnum))
    return i386_byte_names[regnum - tdep->byte_reg_first];
  if (i386_word_regnum_p (arch, regnum))
    return i386_word_names[regnum - tdep->word_reg_first];
  invalid_regnum ();
}

const char *
i386_reg_name (struct kezarch *arch, int regnum)
{
  /* The upper halves show only through their pseudo-registers.  */
  if (i386_ymmh_regnum_p (arch, regnum)
      || i386_ymmh_avx512_regnum_p (arch, regnum)
      || i386_zmmh_regnum_p (arch, regnum))
    return "";
  return tdesc_register_name (arch, regnum);
}

/* A union flagged as a vector, named TAG with the type name NAME, whose
   members are vectors of the given element types and counts.  */
static struct type *
vector_union (struct kezarch *arch, const char *tag, const char *name,
	      const char *const field_names[], struct type *const elements[],
	      const int counts[], int n)
{
  struct type *t = arch_composite_type (arch, tag, TYPE_CODE_UNION);
  for (int i = 0; i < n; i++)
    composite_type_append_field (
      t, field_names[i],
      counts[i] == 1 ? elements[i] : vector_type_new (elements[i], counts[i]));
  TYPE_VECTOR (t) = 1;
  TYPE_NAME (t) = name;
  return t;
}

/* A vector union of the AVX registers: vectors of float, double and
   the integers of 8 to 128 bits, with the given field names and
   counts.  */
static struct type *
wide_vector_union (struct kezarch *arch, const char *tag, const char *name,
		   const char *const field_names[], const int counts[])
{
  const struct builtin_type *bt = builtin_type (arch);
  struct type *const elements[] = {
    bt->float_type, bt->double_type, bt->int8_type,   bt->int16_type,
    bt->int32_type, bt->int64_type,  bt->int128_type,
  };
  return vector_union (arch, tag, name, field_names, elements, counts, 7);
}

/* The type of the MMX registers of ARCH, made once and kept with it: a
   union "builtin_type_vec64i" of one 64-bit integer and vectors of two
   32-bit, four 16-bit and eight 8-bit integers.  */
static struct type *
i386_mmx_type (struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  if (tdep->mmx_vector_type == nullptr)
    {
      const struct builtin_type *bt = builtin_type (arch);
      static const char *const names[] = {
	"uint64",
	"v2_int32",
	"v4_int16",
	"v8_int8",
      };
      struct type *const elements[] = {
	bt->int64_type,
	bt->int32_type,
	bt->int16_type,
	bt->int8_type,
      };
      static const int counts[] = { 1, 2, 4, 8 };
      tdep->mmx_vector_type
	= vector_union (arch, "__kez_builtin_type_vec64i",
			"builtin_type_vec64i", names, elements, counts, 4);
    }
  return tdep->mmx_vector_type;
}

static struct type *
i386_ymm_type (struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  if (tdep->ymm_vector_type == nullptr)
    {
      static const char *const names[] = {
	"v8_float", "v4_double", "v32_int8",  "v16_int16",
	"v8_int32", "v4_int64",	 "v2_int128",
      };
      static const int counts[] = { 8, 4, 32, 16, 8, 4, 2 };
      tdep->ymm_vector_type
	= wide_vector_union (arch, "__kez_builtin_type_vec256i",
			     "builtin_type_vec256i", names, counts);
    }
  return tdep->ymm_vector_type;
}

static struct type *
i386_zmm_type (struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  if (tdep->zmm_vector_type == nullptr)
    {
      static const char *const names[] = {
	"v16_float", "v8_double", "v64_int8",  "v32_int16",
	"v16_int32", "v8_int64",  "v4_int128",
      };
      static const int counts[] = { 16, 8, 64, 32, 16, 8, 4 };
      tdep->zmm_vector_type
	= wide_vector_union (arch, "__kez_builtin_type_vec512i",
			     "builtin_type_vec512i", names, counts);
    }
  return tdep->zmm_vector_type;
}

static struct type *
i386_bnd_type (struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  if (tdep->bound_pair_type == nullptr)
    {
      const struct builtin_type *bt = builtin_type (arch);
      struct type *t = arch_composite_type (
	arch, "__kez_builtin_type_bound128", TYPE_CODE_STRUCT);
      composite_type_append_field (t, "lbound", bt->data_pointer_type);
      composite_type_append_field (t, "ubound", bt->data_pointer_type);
      TYPE_NAME (t) = "builtin_type_bound128";
      tdep->bound_pair_type = t;
    }
  return tdep->bound_pair_type;
}

/* The type of ARCH's pseudo register REGNUM: the bound pair of an MPX
   bound register, the MMX, YMM or ZMM vector union, or the 8, 16 or 32-bit
   integer of a byte, word or dword register.  Any other number is an
   internal error ("invalid regnum").  */
struct type *
i386_pseudo_type (struct kezarch *arch, int regnum)
{
  if (i386_bnd_regnum_p (arch, regnum))
    return i386_bnd_type (arch);
  if (i386_mmx_regnum_p (arch, regnum))
    return i386_mmx_type (arch);
  if (i386_ymm_regnum_p (arch, regnum)
      || i386_ymm_avx512_regnum_p (arch, regnum))
    return i386_ymm_type (arch);
  if (i386_zmm_regnum_p (arch, regnum))
    return i386_zmm_type (arch);
  const struct builtin_type *bt = builtin_type (arch);
  if (i386_byte_regnum_p (arch, regnum))
    return bt->int8_type;
  if (i386_word_regnum_p (arch, regnum))
    return bt->int16_type;
  if (i386_dword_regnum_p (arch, regnum))
    return bt->int32_type;
  invalid_regnum ();
}

/* ------------------------------------------------------------------ */
/* Pseudo-register reads and writes.  */

/* The x87 register that holds MMX register REGNUM.  */
static int
i386_mmx_home (struct kezarch *arch, struct regcache *regcache, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  ULONGEST fstat = 0;
  regcache_raw_read_unsigned (regcache, fstat_of (tdep), &fstat);
  int top = (int) ((fstat >> 11) & 7);
  int mmx = regnum - tdep->mmx_first;
  return st0_of (tdep) + (mmx + top) % 8;
}

/* The raw registers that hold the low 16 bytes (XMM) and the next 16
   (YMMH) of zmm register N.  */
static void
zmm_parts (const struct i386_tdep *tdep, int n, int *xmm, int *ymmh)
{
  if (n < 16)
    {
      *xmm = xmm0_of (tdep) + n;
      *ymmh = tdep->ymm_upper_first + n;
    }
  else
    {
      *xmm = tdep->xmm_hi16_first + n - 16;
      *ymmh = tdep->ymm_hi16_upper_first + n - 16;
    }
}

/* Copy LEN bytes at OFFSET of raw register RAW into VALUE at
   VALUE_OFFSET, or mark them unavailable.  */
static void
read_raw_part (struct regcache *regcache, int raw, int offset, int len,
	       struct value *value, int value_offset)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  enum register_status status = regcache_raw_read (regcache, raw, buf);
  if (status == REG_KNOWN)
    memcpy (value_contents_raw_ptr (value) + value_offset, buf + offset, len);
  else
    value_mark_bytes_unavailable (value, value_offset, len);
}

/* A new register value of pseudo register REGNUM of ARCH, assembled from
   the raw registers of REGCACHE that hold it: an MMX register from the x87
   register it lives in (counted from the top of the stack), a bound
   register as its lower bound and its upper bound (stored inverted), a ZMM
   or YMM register from its XMM part and upper halves, a word or byte
   register from its general register.  The bytes of a raw register that
   cannot be read are marked unavailable; any other number is an internal
   error.  */
struct value *
i386_pseudo_read (struct kezarch *arch, struct regcache *regcache, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  struct value *value = value_new (register_type (arch, regnum));
  *value_lval_ref (value) = lval_register;
  *value_regnum_ref (value) = regnum;

  if (i386_mmx_regnum_p (arch, regnum))
    read_raw_part (regcache, i386_mmx_home (arch, regcache, regnum), 0, 8,
		   value, 0);
  else if (i386_bnd_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->bound_first;
      kez_byte raw[MAX_REGISTER_SIZE];
      int size = kezarch_ptr_bit (arch) / 8;
      enum bfd_endian order = kezarch_byte_order (arch);
      if (regcache_raw_read (regcache, tdep->bound_raw_first + n, raw)
	  != REG_KNOWN)
	value_mark_bytes_unavailable (value, 0,
				      TYPE_LENGTH (value_type (value)));
      else
	{
	  ULONGEST lower = bytes_to_unsigned (raw, 8, order);
	  ULONGEST upper = ~bytes_to_unsigned (raw + 8, 8, order);
	  kez_byte *buf = value_contents_raw_ptr (value);
	  unsigned_to_bytes (buf, size, order, lower);
	  unsigned_to_bytes (buf + size, size, order, upper);
	}
    }
  else if (i386_zmm_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->zmm_first;
      int xmm, ymmh;
      zmm_parts (tdep, n, &xmm, &ymmh);
      read_raw_part (regcache, xmm, 0, 16, value, 0);
      read_raw_part (regcache, ymmh, 0, 16, value, 16);
      read_raw_part (regcache, tdep->zmm_upper_first + n, 0, 32, value, 32);
    }
  else if (i386_ymm_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->ymm_first;
      read_raw_part (regcache, xmm0_of (tdep) + n, 0, 16, value, 0);
      read_raw_part (regcache, tdep->ymm_upper_first + n, 0, 16, value, 16);
    }
  else if (i386_ymm_avx512_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->ymm_hi16_first;
      read_raw_part (regcache, tdep->xmm_hi16_first + n, 0, 16, value, 0);
      read_raw_part (regcache, tdep->ymm_hi16_upper_first + n, 0, 16, value,
		     16);
    }
  else if (i386_word_regnum_p (arch, regnum))
    read_raw_part (regcache, regnum - tdep->word_reg_first, 0, 2, value, 0);
  else if (i386_byte_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->byte_reg_first;
      read_raw_part (regcache, n % 4, n < 4 ? 0 : 1, 1, value, 0);
    }
  else
    invalid_regnum ();
  return value;
}

/* Replace LEN bytes at OFFSET of raw register RAW with BUF.  */
static void
write_raw_part (struct regcache *regcache, int raw, int offset, int len,
		const kez_byte *buf)
{
  kez_byte old[MAX_REGISTER_SIZE];
  regcache_raw_read (regcache, raw, old);
  memcpy (old + offset, buf, len);
  regcache_raw_write (regcache, raw, old);
}

/* Write BUF, the contents of pseudo register REGNUM of ARCH, into the raw
   registers of REGCACHE that hold it: the low eight bytes of an MMX
   register's x87 register, a bound register's bounds (the upper one
   inverted), the parts of a ZMM or YMM register, or the low bytes of a
   word or byte register's general register, the rest of a partly written
   register kept.  Any other number is an internal error.  */
void
i386_pseudo_write (struct kezarch *arch, struct regcache *regcache, int regnum,
		   const kez_byte *buf)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);

  if (i386_mmx_regnum_p (arch, regnum))
    /* The top two bytes of the x87 register stay as they were.  */
    write_raw_part (regcache, i386_mmx_home (arch, regcache, regnum), 0, 8,
		    buf);
  else if (i386_bnd_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->bound_first;
      int size = kezarch_ptr_bit (arch) / 8;
      enum bfd_endian order = kezarch_byte_order (arch);
      ULONGEST lower = bytes_to_unsigned (buf, size, order);
      ULONGEST upper = bytes_to_unsigned (buf + size, size, order);
      kez_byte raw[16];
      unsigned_to_bytes (raw, 8, order, lower);
      unsigned_to_bytes (raw + 8, 8, order, ~upper);
      regcache_raw_write (regcache, tdep->bound_raw_first + n, raw);
    }
  else if (i386_zmm_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->zmm_first;
      int xmm, ymmh;
      zmm_parts (tdep, n, &xmm, &ymmh);
      regcache_raw_write (regcache, xmm, buf);
      regcache_raw_write (regcache, ymmh, buf + 16);
      regcache_raw_write (regcache, tdep->zmm_upper_first + n, buf + 32);
    }
  else if (i386_ymm_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->ymm_first;
      regcache_raw_write (regcache, xmm0_of (tdep) + n, buf);
      regcache_raw_write (regcache, tdep->ymm_upper_first + n, buf + 16);
    }
  else if (i386_ymm_avx512_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->ymm_hi16_first;
      regcache_raw_write (regcache, tdep->xmm_hi16_first + n, buf);
      regcache_raw_write (regcache, tdep->ymm_hi16_upper_first + n, buf + 16);
    }
  else if (i386_word_regnum_p (arch, regnum))
    write_raw_part (regcache, regnum - tdep->word_reg_first, 0, 2, buf);
  else if (i386_byte_regnum_p (arch, regnum))
    {
      int n = regnum - tdep->byte_reg_first;
      write_raw_part (regcache, n % 4, n < 4 ? 0 : 1, 1, buf);
    }
  else
    invalid_regnum ();
}

/* ------------------------------------------------------------------ */
/* Register groups.  */

/* Whether register REGNUM of ARCH belongs to GROUP: byte, word and dword
   registers to none; MMX registers to the MMX group, XMM and MXCSR to the
   SSE group, the widest vector registers the enabled state supports (ZMM
   with AVX-512, YMM with AVX, XMM with SSE) and MXCSR to the vector group,
   x87 registers to the float group, MPX bound and control registers to all
   when MPX state is on, and the rest of the general registers to the
   general group; every other register and group as the default says.  The
   halves of wider registers are in no group of all.  */
int
i386_register_in_group (struct kezarch *arch, int regnum,
			struct reggroup *group)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);

  if (i386_byte_regnum_p (arch, regnum) || i386_word_regnum_p (arch, regnum)
      || i386_dword_regnum_p (arch, regnum))
    return 0;

  int mmx = i386_mmx_regnum_p (arch, regnum);
  if (group == i386_mmx_reggroup)
    return mmx;

  int xmm = i386_xmm_regnum_p (arch, regnum);
  int xmm_avx512 = i386_xmm_avx512_regnum_p (arch, regnum);
  int mxcsr = i386_mxcsr_regnum_p (arch, regnum);
  if (group == i386_sse_reggroup)
    return xmm || xmm_avx512 || mxcsr;

  int ymm = i386_ymm_regnum_p (arch, regnum);
  int ymm_avx512 = i386_ymm_avx512_regnum_p (arch, regnum);
  int zmm = i386_zmm_regnum_p (arch, regnum);

  uint64_t state = tdep->xsave_mask & 0xe7;
  int avx512_p = state == 0xe7;
  int avx_p = state == 0x7;
  int sse_p = state == 0x3;

  if (group == vector_reggroup)
    return (mmx || (zmm && avx512_p) || ((ymm || ymm_avx512) && avx_p)
	    || ((xmm || xmm_avx512) && sse_p) || mxcsr);

  int fp = i386_fp_regnum_p (arch, regnum) || i386_fpc_regnum_p (arch, regnum);
  if (group == float_reggroup)
    return fp;

  int ymmh = i386_ymmh_regnum_p (arch, regnum);
  int ymmh_avx512 = i386_ymmh_avx512_regnum_p (arch, regnum);
  int zmmh = i386_zmmh_regnum_p (arch, regnum);

  /* Only the widest view of the enabled state is listed.  */
  if (group == all_reggroup
      && (((xmm || xmm_avx512) && !sse_p) || ((ymm || ymm_avx512) && !avx_p)
	  || ymmh || ymmh_avx512 || zmmh))
    return 0;

  int mpx_state = (tdep->xsave_mask & 0x1f) != 0;
  int bnd = i386_bnd_regnum_p (arch, regnum);
  if (group == all_reggroup && mpx_state && bnd)
    return 1;
  int bndr = i386_bndr_regnum_p (arch, regnum);
  if (group == all_reggroup && mpx_state && bndr)
    return 0;
  int mpx_ctrl = i386_mpx_ctrl_regnum_p (arch, regnum);
  if (group == all_reggroup && mpx_state && mpx_ctrl)
    return 1;

  if (group == general_reggroup)
    return !(mmx || mxcsr || xmm || xmm_avx512 || ymm || ymm_avx512 || ymmh
	     || ymmh_avx512 || zmm || zmmh || fp || bnd || bndr || mpx_ctrl);

  return register_in_group_default (arch, regnum, group);
}

/* ------------------------------------------------------------------ */
/* Foreign register numbers.  */

/* The number callers take as invalid.  */
static int
invalid_number (struct kezarch *arch)
{
  return kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
}

int
i386_stabs_regnum (struct kezarch *arch, int reg)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  static const int gp[] = {
    I386_EAX_REGNUM, I386_ECX_REGNUM, I386_EDX_REGNUM, I386_EBX_REGNUM,
    I386_EBP_REGNUM, I386_ESP_REGNUM, I386_ESI_REGNUM, I386_EDI_REGNUM,
  };
  if (reg >= 0 && reg <= 7)
    return gp[reg];
  if (reg >= 12 && reg <= 19)
    return st0_of (tdep) + reg - 12;
  if (reg >= 21 && reg <= 28)
    return xmm0_of (tdep) + reg - 21;
  if (reg >= 29 && reg <= 36 && tdep->mmx_first >= 0)
    return tdep->mmx_first + reg - 29;
  return invalid_number (arch);
}

/* ARCH's register of DWARF register REG: the general registers, the x87
   stack, XMM and MMX registers as the stabs numbering has them, the x87
   control and status, MXCSR and the segment registers; a number of no
   register gives the count of ARCH's registers, which callers take as
   invalid.  */
int
i386_dwarf_regnum (struct kezarch *arch, int reg)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  if (reg >= 0 && reg <= 9)
    return reg;
  if (reg >= 11 && reg <= 18)
    return st0_of (tdep) + reg - 11;
  if (reg >= 21 && reg <= 36)
    return i386_stabs_regnum (arch, reg);
  switch (reg)
    {
    case 37:
      return st0_of (tdep) + 8;
    case 38:
      return fstat_of (tdep);
    case 39:
      return mxcsr_of (tdep);
    case 40:
      return I386_ES_REGNUM;
    case 41:
      return I386_CS_REGNUM;
    case 42:
      return I386_SS_REGNUM;
    case 43:
      return I386_DS_REGNUM;
    case 44:
      return I386_FS_REGNUM;
    case 45:
      return I386_GS_REGNUM;
    default:
      return invalid_number (arch);
    }
}

/* ------------------------------------------------------------------ */
/* Values spread over several registers.  */

/* The register that holds the next 4 bytes after REGNUM, or -1.  */
static int
i386_next_regnum (int regnum)
{
  static const int next[] = { 2, 3, 1, 6, -1, -1, 7, 5 };
  if (regnum >= 0 && regnum < 8)
    return next[regnum];
  return -1;
}

int
i386_needs_conversion (struct kezarch *arch, int regnum, struct type *type)
{
  int len = TYPE_LENGTH (type);
  if (len > 4 && len % 4 == 0)
    {
      int last = regnum;
      while (len > 4)
	{
	  last = i386_next_regnum (last);
	  len -= 4;
	}
      if (last != -1)
	return 1;
    }
  return i387_needs_conversion (arch, regnum, type);
}

/* Read the value of TYPE held in the x87 register REGNUM of FRAME, or in
   general register REGNUM and those that follow it four bytes at a time,
   into TO.  Returns 1, or 0 with *OPTIMIZEDP or *UNAVAILABLEP set when a
   register cannot be read.  TYPE's length must be a multiple of four above
   four for general registers.  */
int
i386_register_to_value (struct stack_frame *frame, int regnum,
			struct type *type, kez_byte *to, int *optimizedp,
			int *unavailablep)
{
  struct kezarch *arch = frame_get_arch (frame);
  if (i386_fp_regnum_p (arch, regnum))
    return i387_register_to_value (frame, regnum, type, to, optimizedp,
				   unavailablep);

  int len = TYPE_LENGTH (type);
  kez_assert (len > 4 && len % 4 == 0);
  while (len > 0)
    {
      kez_assert (regnum != -1);
      kez_assert (register_size (arch, regnum) == 4);
      if (!frame_register_read_bytes (frame, regnum, 0, 4, to, optimizedp,
				      unavailablep))
	return 0;
      regnum = i386_next_regnum (regnum);
      len -= 4;
      to += 4;
    }
  *optimizedp = *unavailablep = 0;
  return 1;
}

/* Write FROM, a value of TYPE, into the x87 register REGNUM of FRAME, or
   into general register REGNUM and those that follow it four bytes at a
   time.  TYPE's length must be a multiple of four above four for general
   registers.  */
void
i386_value_to_register (struct stack_frame *frame, int regnum,
			struct type *type, const kez_byte *from)
{
  struct kezarch *arch = frame_get_arch (frame);
  if (i386_fp_regnum_p (arch, regnum))
    {
      i387_value_to_register (frame, regnum, type, from);
      return;
    }

  int len = TYPE_LENGTH (type);
  kez_assert (len > 4 && len % 4 == 0);
  while (len > 0)
    {
      kez_assert (regnum != -1);
      kez_assert (register_size (arch, regnum) == 4);
      frame_register_put (frame, regnum, from);
      regnum = i386_next_regnum (regnum);
      len -= 4;
      from += 4;
    }
}

/* ------------------------------------------------------------------ */
/* The general-register set.  */

void
i386_supply_gregset (const struct regset *, struct regcache *regcache,
		     int regnum, const void *gregs, size_t len)
{
  struct i386_tdep *tdep = i386_tdep_of (regcache_arch_of (regcache));
  const kez_byte *regs = (const kez_byte *) gregs;
  kez_assert (len == tdep->sizeof_gregset);
  for (int i = 0; i < tdep->gp_set_count; i++)
    if ((regnum == i || regnum == -1) && tdep->gp_set_offsets[i] != -1)
      regcache_raw_supply (regcache, i, regs + tdep->gp_set_offsets[i]);
}

void
i386_collect_gregset (const struct regset *, const struct regcache *regcache,
		      int regnum, void *gregs, size_t len)
{
  struct i386_tdep *tdep = i386_tdep_of (regcache_arch_of (regcache));
  kez_byte *regs = (kez_byte *) gregs;
  kez_assert (len == tdep->sizeof_gregset);
  for (int i = 0; i < tdep->gp_set_count; i++)
    if ((regnum == i || regnum == -1) && tdep->gp_set_offsets[i] != -1)
      regcache_raw_collect (regcache, i, regs + tdep->gp_set_offsets[i]);
}

const struct regset i386_gregset = {
  nullptr,
  i386_supply_gregset,
  i386_collect_gregset,
};

/* ------------------------------------------------------------------ */
/* The description check.  */

static const char feature_core[] = "org.zorv.kez.i386.core";
static const char feature_sse[] = "org.zorv.kez.i386.sse";
static const char feature_avx[] = "org.zorv.kez.i386.avx";
static const char feature_mpx[] = "org.zorv.kez.i386.mpx";
static const char feature_avx512[] = "org.zorv.kez.i386.avx512";

/* Bind COUNT names from NAMES at FIRST onwards; 0 when one is missing.  */
static int
bind_names (const struct tdesc_feature *feature,
	    struct tdesc_arch_registers *data, int first,
	    const char *const *names, int count)
{
  int valid = 1;
  for (int i = 0; i < count; i++)
    valid &= tdesc_assign_register_number (feature, data, first + i, names[i]);
  return valid;
}

/* Check that the target description of TDEP holds the register features
   this architecture needs and number their registers in DATA: the core
   feature (required), SSE (required with AVX or AVX-512), AVX (required
   with AVX-512), AVX-512 (mask, upper ZMM and high XMM and YMM registers)
   and MPX (bound and configuration registers), the layouts defaulting to
   the 32-bit numbering where TDEP has none.  The XSAVE mask of TDEP
   records the state the features give.  Returns 1 when every register was
   found, 0 otherwise.  */
int
i386_check_description (struct i386_tdep *tdep,
			struct tdesc_arch_registers *data)
{
  const struct target_desc *desc = tdep->description;

  const struct tdesc_feature *core
    = tdesc_feature_by_name (desc, feature_core);
  if (core == nullptr)
    return 0;
  const struct tdesc_feature *sse = tdesc_feature_by_name (desc, feature_sse);
  const struct tdesc_feature *avx = tdesc_feature_by_name (desc, feature_avx);
  const struct tdesc_feature *mpx = tdesc_feature_by_name (desc, feature_mpx);
  const struct tdesc_feature *avx512
    = tdesc_feature_by_name (desc, feature_avx512);
  int valid = 1;

  if (avx512 != nullptr)
    {
      if (avx == nullptr)
	return 0;
      tdep->xsave_mask = 0xff;
      if (tdep->mask_reg_first < 0)
	{
	  tdep->mask_reg_first = I386_K0_REGNUM;
	  tdep->mask_reg_names = i386_k_names;
	}
      valid &= bind_names (avx512, data, tdep->mask_reg_first,
			   tdep->mask_reg_names, 8);
      if (tdep->zmm_count == 0)
	{
	  tdep->zmm_count = 8;
	  tdep->zmm_upper_first = I386_ZMM0H_REGNUM;
	  tdep->zmm_upper_names = i386_zmmh_names;
	}
      valid &= bind_names (avx512, data, tdep->zmm_upper_first,
			   tdep->zmm_upper_names, tdep->zmm_count);
      valid &= bind_names (avx512, data, tdep->xmm_hi16_first,
			   tdep->xmm_hi16_names, tdep->xmm_hi16_count);
      valid &= bind_names (avx512, data, tdep->ymm_hi16_upper_first,
			   tdep->ymm_hi16_upper_names, tdep->ymm_hi16_count);
      if (sse == nullptr)
	return 0;
    }
  else if (avx == nullptr)
    {
      if (sse != nullptr)
	tdep->xsave_mask = 0x3;
      else
	{
	  tdep->xsave_mask = 0x1;
	  tdep->num_xmm_regs = 0;
	}
    }
  else
    {
      if (sse == nullptr)
	return 0;
      tdep->xsave_mask = 0x7;
    }

  if (avx != nullptr)
    {
      if (tdep->ymm_count == 0)
	{
	  tdep->ymm_count = 8;
	  tdep->ymm_upper_first = I386_YMM0H_REGNUM;
	  tdep->ymm_upper_names = i386_ymmh_names;
	}
      valid &= bind_names (avx, data, tdep->ymm_upper_first,
			   tdep->ymm_upper_names, tdep->ymm_count);
    }

  valid
    &= bind_names (core, data, 0, tdep->core_sse_names, tdep->core_reg_count);

  if (sse != nullptr)
    valid &= bind_names (sse, data, tdep->core_reg_count,
			 tdep->core_sse_names + tdep->core_reg_count,
			 tdep->num_xmm_regs + 1);

  if (mpx != nullptr)
    {
      tdep->xsave_mask |= 0x1f;
      if (tdep->bound_raw_first < 0)
	{
	  tdep->bound_raw_first = I386_BND0R_REGNUM;
	  tdep->bound_config_reg = I386_BNDCFGU_REGNUM;
	  tdep->mpx_names = i386_mpx_names;
	}
      valid
	&= bind_names (mpx, data, tdep->bound_raw_first, tdep->mpx_names, 6);
    }

  return valid;
}

/* Number the pseudo-registers after the raw ones.  */
static void
i386_number_pseudo_registers (struct kezarch *arch, struct i386_tdep *tdep)
{
  int next = kezarch_num_regs (arch);
  tdep->byte_reg_first = next;
  next += tdep->byte_reg_count;
  tdep->word_reg_first = next;
  next += tdep->word_reg_count;

  auto block = [&next] (int count) {
    if (count <= 0)
      return -1;
    int first = next;
    next += count;
    return first;
  };
  tdep->dword_reg_first = block (tdep->dword_reg_count);
  tdep->ymm_first = block (tdep->ymm_count);
  tdep->ymm_hi16_first = block (tdep->ymm_hi16_count);
  tdep->zmm_first = block (tdep->zmm_count);
  tdep->mmx_first = block (tdep->mmx_count);
  tdep->bound_first = block (tdep->bound_raw_first > 0 ? 4 : 0);
}

/* ------------------------------------------------------------------ */
/* Small methods.  */

const kez_byte *
i386_breakpoint_bytes (struct kezarch *, CORE_ADDR *, int *len)
{
  static const kez_byte int3[] = { 0xcc };
  *len = sizeof int3;
  return int3;
}

static CORE_ADDR
i386_stack_align_down (struct kezarch *, CORE_ADDR addr)
{
  return addr & ~(CORE_ADDR) 15;
}

static CORE_ADDR
i386_dummy_code_on_stack (struct kezarch *, CORE_ADDR sp, CORE_ADDR funaddr,
			  struct value **, int, struct type *,
			  CORE_ADDR *real_pc, CORE_ADDR *bp_addr,
			  struct regcache *)
{
  *bp_addr = sp - 1;
  *real_pc = funaddr;
  return sp - 16;
}

static void
i386_step_over_permanent_breakpoint (struct regcache *regcache)
{
  regcache_write_pc (regcache, regcache_read_pc (regcache) + 1);
}

static CORE_ADDR
i386_stack_pointer_argument (struct stack_frame *frame, int argi,
			     struct type *)
{
  struct kezarch *arch = frame_get_arch (frame);
  CORE_ADDR sp = frame_register_unsigned (frame, I386_ESP_REGNUM);
  return memory_read_unsigned (sp + 4 + 4 * argi, 4,
			       kezarch_byte_order (arch));
}

void
x86_return_address_agent_expr (struct kezarch *arch, struct agent_expr *ax,
			       struct axs_value *value, int fp_regnum,
			       int pc_regnum, int word_size)
{
  ax_reg (ax, fp_regnum);
  ax_const_int (ax, word_size);
  ax_emit_op (ax, aop_add);
  value->type = register_type (arch, pc_regnum);
  value->kind = axs_lvalue_memory;
}

/* The return address of a frame with a frame pointer: in memory just
   above the saved ebp.  */
static void
i386_return_address_agent_expr (struct kezarch *arch, struct agent_expr *ax,
				struct axs_value *value, CORE_ADDR)
{
  x86_return_address_agent_expr (arch, ax, value, I386_EBP_REGNUM,
				 I386_EIP_REGNUM, 4);
}

static int
i386_longjmp_target_pc (struct stack_frame *frame, CORE_ADDR *pc)
{
  struct kezarch *arch = frame_get_arch (frame);
  struct i386_tdep *tdep = i386_tdep_of (arch);
  enum bfd_endian order = kezarch_byte_order (arch);
  if (tdep->jmpbuf_pc_offset == -1)
    return 0;

  kez_byte buf[4];
  CORE_ADDR sp = frame_register_unsigned (frame, I386_ESP_REGNUM);
  if (target_memory_read (sp + 4, buf, 4) != 0)
    return 0;
  CORE_ADDR jb_addr = bytes_to_unsigned (buf, 4, order);
  if (target_memory_read (jb_addr + tdep->jmpbuf_pc_offset, buf, 4) != 0)
    return 0;
  *pc = bytes_to_unsigned (buf, 4, order);
  return 1;
}

static struct frame_id
i386_dummy_frame_ident (struct kezarch *, struct stack_frame *this_frame)
{
  CORE_ADDR fp = frame_register_unsigned (this_frame, I386_EBP_REGNUM);
  return frame_ident_make (fp + 8, get_frame_pc (this_frame));
}

static CORE_ADDR
i386_unwound_pc (struct kezarch *arch, struct stack_frame *next_frame)
{
  kez_byte buf[MAX_REGISTER_SIZE];
  /* The pc's number differs between the 32-bit and 64-bit layouts.  */
  int pc_regnum = kezarch_pc_regnum (arch);
  unwound_register_bytes (next_frame, pc_regnum, buf);
  return bytes_to_unsigned (buf, register_size (arch, pc_regnum),
			    kezarch_byte_order (arch));
}

int
i386_print_insn (CORE_ADDR pc, struct disassemble_info *info)
{
  kez_assert (disassembly_flavor == att_flavor
	      || disassembly_flavor == intel_flavor);
  info->disassembler_options = disassembly_flavor;
  disassembler_ftype printer
    = disassembler (bfd_arch_i386, false, info->mach, nullptr);
  return printer (pc, info);
}

/* ------------------------------------------------------------------ */
/* Signal trampolines and OS/ABI set-ups.  */

/* The name of the function containing FRAME's pc, or null.  */
static const char *
frame_function_name_at_pc (struct stack_frame *frame)
{
  const char *name = nullptr;
  if (!pc_function_bounds (get_frame_pc (frame), &name, nullptr, nullptr))
    return nullptr;
  return name;
}

static int
i386_default_sigtramp_test (struct stack_frame *frame)
{
  const char *name = frame_function_name_at_pc (frame);
  return name != nullptr && strcmp (name, "_sigtramp") == 0;
}

static int
i386_svr4_sigtramp_test (struct stack_frame *frame)
{
  const char *name = frame_function_name_at_pc (frame);
  return name != nullptr
	 && (strcmp (name, "_sigreturn") == 0
	     || strcmp (name, "sigvechandler") == 0);
}

static CORE_ADDR
i386_svr4_signal_context (struct stack_frame *frame)
{
  struct kezarch *arch = frame_get_arch (frame);
  CORE_ADDR sp = frame_register_unsigned (frame, I386_ESP_REGNUM);
  return memory_read_unsigned (sp + 8, 4, kezarch_byte_order (arch));
}

static const char *const i386_probe_integer_prefixes[] = { "$", nullptr };
static const char *const i386_probe_register_prefixes[] = { "%", nullptr };
static const char *const i386_probe_indirection_prefixes[] = {
  "(",
  nullptr,
};
static const char *const i386_probe_indirection_suffixes[] = {
  ")",
  nullptr,
};

void
i386_probe_syntax_setup (struct kezarch *arch)
{
  set_kezarch_stap_integer_prefixes (arch, i386_probe_integer_prefixes);
  set_kezarch_stap_register_prefixes (arch, i386_probe_register_prefixes);
  set_kezarch_stap_register_indirection_prefixes (
    arch, i386_probe_indirection_prefixes);
  set_kezarch_stap_register_indirection_suffixes (
    arch, i386_probe_indirection_suffixes);
  set_kezarch_stap_is_single_operand (arch, i386_probe_single_operand_p);
  set_kezarch_stap_parse_special_token (arch, i386_probe_parse_operand);
}

void
i386_elf_osabi_setup (struct kezarch_info, struct kezarch *arch)
{
  set_kezarch_stab_reg_to_regnum (arch, i386_dwarf_regnum);
  i386_probe_syntax_setup (arch);
}

void
i386_svr4_osabi_setup (struct kezarch_info info, struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  i386_elf_osabi_setup (info, arch);
  set_kezarch_skip_trampoline_code (arch, solib_trampoline_target);
  tdep->signal_context_pc_offset = 92;
  tdep->signal_context_sp_offset = 104;
  tdep->jmpbuf_pc_offset = 20;
  tdep->sigtramp_test = i386_svr4_sigtramp_test;
  tdep->signal_context_of = i386_svr4_signal_context;
}

void
i386_djgpp_osabi_setup (struct kezarch_info info, struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  tdep->sigtramp_test = nullptr;
  tdep->jmpbuf_pc_offset = 36;
  if (!tdesc_has_registers (info.target_desc))
    tdep->description = x86_desc_i386_mmx;
  set_kezarch_stab_reg_to_regnum (arch, i386_dwarf_regnum);
  set_kezarch_sdb_reg_to_regnum (arch, i386_dwarf_regnum);
  set_kezarch_has_dos_based_file_system (arch, 1);
}

enum kez_osabi
i386_go32_object_sniffer (struct bfd *abfd)
{
  const char *target = bfd_get_target (abfd);
  if (strcmp (target, "coff-go32-exe") == 0
      || strcmp (target, "coff-go32") == 0)
    return KEZ_OSABI_GO32;
  return KEZ_OSABI_UNKNOWN;
}

/* ------------------------------------------------------------------ */
/* Instruction helpers.  */

/* Whether B is an x86 instruction prefix.  */
static int
i386_prefix_byte_p (kez_byte b)
{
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
i386_prefix_end (const kez_byte *insn, int max_len)
{
  for (int i = 0; i < max_len; i++)
    if (!i386_prefix_byte_p (insn[i]))
      return insn + i;
  return nullptr;
}

int
i386_is_call_insn (const kez_byte *insn)
{
  return insn[0] == 0xe8 || insn[0] == 0x9a
	 || (insn[0] == 0xff && (insn[1] & 0x30) == 0x10);
}

static int
i386_is_jump_insn (const kez_byte *insn)
{
  return insn[0] == 0xe9 || insn[0] == 0xeb || insn[0] == 0xea
	 || (insn[0] == 0xff && (insn[1] & 0x30) == 0x20);
}

static int
i386_is_ret_insn (const kez_byte *insn)
{
  switch (insn[0])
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

/* A system call: syscall, sysenter or int $0x80.  */
static int
i386_is_syscall_insn (const kez_byte *insn)
{
  return (insn[0] == 0x0f && (insn[1] == 0x05 || insn[1] == 0x34))
	 || (insn[0] == 0xcd && insn[1] == 0x80);
}

/* The length of the code buffers: the longest instruction, and one
   byte past it for the ModRM of a 16-byte instruction.  */
#define I386_MAX_INSN_LEN 16

/* Read the instruction at ADDR and answer TEST of its first byte after
   the prefixes; an instruction made only of prefixes answers 0.  */
static int
i386_classify (CORE_ADDR addr, int (*test) (const kez_byte *insn))
{
  kez_byte buf[I386_MAX_INSN_LEN + 1] = { 0 };
  code_read_checked (addr, buf, I386_MAX_INSN_LEN);
  const kez_byte *insn = i386_prefix_end (buf, I386_MAX_INSN_LEN);
  if (insn == nullptr)
    return 0;
  return test (insn);
}

int
i386_classify_call (struct kezarch *, CORE_ADDR addr)
{
  return i386_classify (addr, i386_is_call_insn);
}

int
i386_classify_jump (struct kezarch *, CORE_ADDR addr)
{
  return i386_classify (addr, i386_is_jump_insn);
}

int
i386_classify_ret (struct kezarch *, CORE_ADDR addr)
{
  return i386_classify (addr, i386_is_ret_insn);
}

int
i386_classify_syscall (struct kezarch *, CORE_ADDR addr)
{
  return i386_classify (addr, i386_is_syscall_insn);
}

/* Report a displacement moved from FROM to TO on the debugging log.  */
static void
i386_report_rel32 (struct kezarch *arch, LONGEST old_rel, CORE_ADDR from,
		   LONGEST new_rel, CORE_ADDR to)
{
  if (debug_displaced)
    stream_printf (stdlog_stream,
		   "Adjusted insn rel32=%s at %s to rel32=%s at %s\n",
		   hex_string (old_rel), format_target_address (arch, from),
		   hex_string (new_rel), format_target_address (arch, to));
}

/* Copy the instruction at OLDLOC to the displaced-stepping pad at *TO,
   advancing *TO past what was written: a call becomes a push of its return
   address and a jump to its target; a relative jump's or conditional
   jump's displacement is adjusted for the new address (reported with "set
   debug displaced"); any other instruction is copied as it is.  Memory
   errors are raised.  */
void
i386_copy_into_pad (struct kezarch *arch, CORE_ADDR *to, CORE_ADDR oldloc)
{
  kez_byte buf[I386_MAX_INSN_LEN + 1] = { 0 };
  code_read_checked (oldloc, buf, I386_MAX_INSN_LEN);
  int len = insn_length_from_buffer (arch, buf, I386_MAX_INSN_LEN, oldloc);
  kez_byte *insn = (kez_byte *) i386_prefix_end (buf, I386_MAX_INSN_LEN);

  if (insn != nullptr && insn[0] == 0xe8)
    {
      /* A call: push the return address it had, then jump to its
	 target.  */
      kez_byte push[5];
      push[0] = 0x68;
      unsigned_to_bytes (push + 1, 4, BFD_ENDIAN_LITTLE, oldloc + len);
      memory_write_checked (*to, push, 5);
      *to += 5;

      LONGEST rel = bytes_to_signed (insn + 1, 4, BFD_ENDIAN_LITTLE);
      LONGEST new_rel = (int32_t) (uint32_t) (rel + oldloc - *to);
      kez_byte jmp[5];
      jmp[0] = 0xe9;
      signed_to_bytes (jmp + 1, 4, BFD_ENDIAN_LITTLE, new_rel);
      i386_report_rel32 (arch, rel, oldloc, new_rel, *to);
      memory_write_checked (*to, jmp, 5);
      *to += 5;
      return;
    }

  kez_byte *disp = nullptr;
  if (insn != nullptr && insn[0] == 0xe9)
    disp = insn + 1;
  else if (insn != nullptr && insn[0] == 0x0f && (insn[1] & 0xf0) == 0x80)
    disp = insn + 2;
  if (disp != nullptr)
    {
      LONGEST rel = bytes_to_signed (disp, 4, BFD_ENDIAN_LITTLE);
      LONGEST new_rel = (int32_t) (uint32_t) (rel + oldloc - *to);
      signed_to_bytes (disp, 4, BFD_ENDIAN_LITTLE, new_rel);
      i386_report_rel32 (arch, rel, oldloc, new_rel, *to);
    }
  memory_write_checked (*to, buf, len);
  *to += len;
}

/* Whether a fast tracepoint's jump fits over the instruction at ADDR: it
   needs the length the target asks for (5 bytes when it does not say, 4 on
   a 32-bit inferior when it asks for none).  The instruction's length goes
   to *ISIZE when ISIZE is not null.  Returns 1 with *MSG null, or 0 with
   *MSG a new message saying why (MSG may be null).  */
int
i386_tracepoint_jump_fits (struct kezarch *arch, CORE_ADDR addr, int *isize,
			   char **msg)
{
  int needed = target_min_fast_tracepoint_insn_len ();
  if (needed < 0)
    needed = 5;
  else if (needed == 0)
    needed = register_size (arch, 0) == 8 ? 5 : 4;

  int len = insn_length (arch, addr);
  if (isize != nullptr)
    *isize = len;
  if (len < needed)
    {
      if (msg != nullptr)
	*msg = xasprintf ("; instruction is only %d bytes long, need at least "
			  "%d bytes for the jump",
			  len, needed);
      return 0;
    }
  if (msg != nullptr)
    *msg = nullptr;
  return 1;
}

/* Where the import thunk at PC ("jmp *SLOT" through an "__imp_" or "_imp_"
   slot) goes: the address held in its slot, or 1 when NAME is not null (PC
   is such a thunk).  Returns 0 when PC is no such thunk or memory cannot
   be read.  */
CORE_ADDR
i386_import_thunk_target (struct stack_frame *, CORE_ADDR pc, const char *name)
{
  kez_byte buf[4];
  if (pc == 0 || target_memory_read (pc, buf, 2) != 0 || buf[0] != 0xff
      || buf[1] != 0x25 || target_memory_read (pc + 2, buf, 4) != 0)
    return 0;

  /* jmp *slot, through the import slot.  */
  CORE_ADDR slot = bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE);
  if (slot == 0)
    return 0;
  struct bound_minimal_symbol msym = minsym_lookup_by_pc (slot);
  if (msym.minsym == nullptr)
    return 0;
  const char *sym = minsym_linkage_name (msym.minsym);
  if (strncmp (sym, "__imp_", 6) != 0 && strncmp (sym, "_imp_", 5) != 0)
    return 0;
  if (name != nullptr)
    return 1;
  if (target_memory_read (slot, buf, 4) != 0)
    return 0;
  return bytes_to_unsigned (buf, 4, BFD_ENDIAN_LITTLE);
}

int
i386_probe_single_operand_p (struct kezarch *, const char *s)
{
  if (s[0] == '$' || (s[0] == '(' && s[1] == '%'))
    return 1;
  if (s[0] == '%' && ISALPHA (s[1]))
    return 1;
  return ISDIGIT (s[0]) && s[1] == '(' && s[2] == '%';
}

namespace
{

/* Read a decimal number at *S, advancing past it; false without
   digits.  */
bool
probe_read_number (const char **s, LONGEST *out)
{
  if (!ISDIGIT (**s))
    return false;
  char *end;
  *out = strtoll (*s, &end, 10);
  *s = end;
  return true;
}

/* Read "%NAME" at *S, advancing past it; false when the register prefix
   or the name is missing.  */
bool
probe_read_register (const char **s, const char **name, size_t *len)
{
  if (**s != '%')
    return false;
  const char *p = *s + 1;
  *name = p;
  while (ISALNUM (*p))
    p++;
  *len = p - *name;
  if (*len == 0)
    return false;
  *s = p;
  return true;
}

/* The triplet form: [sign]N1(+|-)N2(+|-)N3(%REG).  */
bool
probe_parse_triplet (struct stap_parse_info *p)
{
  const char *s = p->arg;
  LONGEST sum = 0;
  for (int i = 0; i < 3; i++)
    {
      bool neg = false;
      if (*s == '-' || *s == '+')
	{
	  neg = *s == '-';
	  s++;
	}
      else if (i > 0)
	return false;
      LONGEST n;
      if (!probe_read_number (&s, &n))
	return false;
      /* Address arithmetic: the sum wraps as the register's does.  */
      ULONGEST term = neg ? -(ULONGEST) n : (ULONGEST) n;
      sum = (LONGEST) ((ULONGEST) sum + term);
    }
  if (*s != '(')
    return false;
  s++;
  const char *name;
  size_t len;
  if (!probe_read_register (&s, &name, &len) || *s != ')')
    return false;
  s++;
  /* (REG + SUM), loaded with the argument's type.  */
  stap_write_register (p, name, len);
  stap_write_long (p, sum);
  expout_write_opcode (p->pstate, BINOP_ADD);
  stap_write_indirection (p);
  p->arg = s;
  return true;
}

/* The three-operand form: [[sign]DISP](%BASE,%INDEX[,[sign]SCALE]).  */
bool
probe_parse_three_operands (struct stap_parse_info *p)
{
  const char *s = p->arg;
  LONGEST disp = 0;
  bool neg = false;
  if (*s == '-' || *s == '+')
    {
      neg = *s == '-';
      s++;
      if (!ISDIGIT (*s))
	return false;
    }
  if (ISDIGIT (*s))
    probe_read_number (&s, &disp);
  if (neg)
    disp = -disp;
  if (*s != '(')
    return false;
  s++;
  const char *base, *index;
  size_t base_len, index_len;
  if (!probe_read_register (&s, &base, &base_len) || *s != ',')
    return false;
  s++;
  if (!probe_read_register (&s, &index, &index_len))
    return false;
  LONGEST scale = 0;
  bool has_scale = false;
  if (*s == ',')
    {
      s++;
      bool scale_neg = false;
      if (*s == '-' || *s == '+')
	{
	  scale_neg = *s == '-';
	  s++;
	}
      if (!probe_read_number (&s, &scale))
	return false;
      if (scale_neg)
	scale = -scale;
      has_scale = true;
    }
  if (*s != ')')
    return false;
  s++;
  /* (BASE + DISP + INDEX * SCALE), loaded with the argument's type.  */
  stap_write_register (p, base, base_len);
  stap_write_long (p, disp);
  expout_write_opcode (p->pstate, BINOP_ADD);
  stap_write_register (p, index, index_len);
  if (has_scale)
    {
      stap_write_long (p, scale);
      expout_write_opcode (p->pstate, BINOP_MUL);
    }
  expout_write_opcode (p->pstate, BINOP_ADD);
  stap_write_indirection (p);
  p->arg = s;
  return true;
}

} // namespace

int
i386_probe_parse_operand (struct kezarch *, struct stap_parse_info *p)
{
  if (probe_parse_triplet (p))
    return 1;
  return probe_parse_three_operands (p) ? 1 : 0;
}

/* ------------------------------------------------------------------ */
/* Calling conventions.  */

int
i386_needs_16_alignment (struct type *type)
{
  type = check_typedef (type);
  if ((TYPE_CODE (type) == TYPE_CODE_DECFLOAT
       || (TYPE_CODE (type) == TYPE_CODE_ARRAY && TYPE_VECTOR (type)))
      && TYPE_LENGTH (type) == 16)
    return 1;
  if (TYPE_CODE (type) == TYPE_CODE_ARRAY)
    return i386_needs_16_alignment (TYPE_TARGET_TYPE (type));
  if (TYPE_CODE (type) == TYPE_CODE_STRUCT
      || TYPE_CODE (type) == TYPE_CODE_UNION)
    {
      for (int i = 0; i < TYPE_NFIELDS (type); i++)
	if (i386_needs_16_alignment (TYPE_FIELD_TYPE (type, i)))
	  return 1;
    }
  return 0;
}

/* Lay out the NARGS arguments ARGS of an inferior call below SP, as the
   32-bit calling convention places them: the address STRUCT_ADDR of the
   returned structure first when STRUCT_RETURN, then each argument rounded
   up to four bytes (16-byte aligned for the types that need it), the first
   at a 16-byte boundary; then the return address BP_ADDR below them, with
   esp and ebp pointing at it.  Memory errors are raised.  Returns the
   frame's stack address (the new esp plus eight), the dummy frame's
   identity.  */
CORE_ADDR
i386_layout_call_args (struct kezarch *arch, struct value *,
		       struct regcache *regcache, CORE_ADDR bp_addr, int nargs,
		       struct value **args, CORE_ADDR sp, int struct_return,
		       CORE_ADDR struct_addr)
{
  enum bfd_endian order = kezarch_byte_order (arch);

  /* The first pass measures, the second writes.  */
  for (int write_pass = 0; write_pass < 2; write_pass++)
    {
      LONGEST offset = 0;
      if (struct_return)
	{
	  if (write_pass)
	    memory_write_unsigned (sp + offset, 4, order, struct_addr);
	  offset += 4;
	}
      for (int i = 0; i < nargs; i++)
	{
	  struct type *type = value_enclosing_type_of (args[i]);
	  LONGEST len = TYPE_LENGTH (type);
	  if (i386_needs_16_alignment (type))
	    offset = (offset + 15) & ~(LONGEST) 15;
	  if (write_pass)
	    memory_write_checked (sp + offset, value_contents_all (args[i]),
				  len);
	  offset += (len + 3) & ~(LONGEST) 3;
	}
      if (!write_pass)
	/* The first argument 16-byte aligned.  */
	sp = (sp - offset) & ~(CORE_ADDR) 15;
    }

  /* The return address of the called function.  */
  memory_write_unsigned (sp - 4, 4, order, bp_addr);
  regcache_cooked_write_unsigned (regcache, I386_ESP_REGNUM, sp - 4);
  regcache_cooked_write_unsigned (regcache, I386_EBP_REGNUM, sp - 4);
  return sp - 4 + 8;
}

void
i387_mark_single_result (struct kezarch *arch, struct regcache *regcache)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  ULONGEST fstat = 0;
  regcache_raw_read_unsigned (regcache, fstat_of (tdep), &fstat);
  /* TOP = 7: the value is st0 after the function's final push.  */
  regcache_raw_write_unsigned (regcache, fstat_of (tdep), fstat | 0x3800);
  /* st0 valid, st1-st7 empty.  */
  regcache_raw_write_unsigned (regcache, tdep->st0_regnum + 10, 0x3fff);
}

/* Read the value of TYPE that a function returned in registers into
   READBUF.  */
static void
i386_extract_return (struct kezarch *arch, struct type *type,
		     struct regcache *regcache, kez_byte *readbuf)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  int len = TYPE_LENGTH (type);

  if (TYPE_CODE (type) == TYPE_CODE_FLT)
    {
      if (tdep->st0_regnum < 0)
	{
	  emit_warning ("Cannot find floating-point return value.");
	  memset (readbuf, 0, len);
	  return;
	}
      kez_byte buf[MAX_REGISTER_SIZE];
      regcache_raw_read (regcache, tdep->st0_regnum, buf);
      typed_float_convert (buf, i387_ext_type (arch), readbuf, type);
      return;
    }

  int low_size = register_size (arch, I386_EAX_REGNUM);
  int high_size = register_size (arch, I386_EDX_REGNUM);
  if (len <= low_size)
    regcache_raw_read_part (regcache, I386_EAX_REGNUM, 0, len, readbuf);
  else if (len <= low_size + high_size)
    {
      regcache_raw_read_part (regcache, I386_EAX_REGNUM, 0, low_size, readbuf);
      regcache_raw_read_part (regcache, I386_EDX_REGNUM, 0, len - low_size,
			      readbuf + low_size);
    }
  else
    raise_internal_error (__FILE__, __LINE__,
			  "Cannot extract return value of %d bytes long.",
			  len);
}

/* Write the value of TYPE in WRITEBUF where a function returns it.  */
static void
i386_store_return (struct kezarch *arch, struct type *type,
		   struct regcache *regcache, const kez_byte *writebuf)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  int len = TYPE_LENGTH (type);

  if (TYPE_CODE (type) == TYPE_CODE_FLT)
    {
      if (tdep->st0_regnum < 0)
	{
	  emit_warning ("Cannot set floating-point return value.");
	  return;
	}
      kez_byte buf[MAX_REGISTER_SIZE];
      typed_float_convert (writebuf, type, buf, i387_ext_type (arch));
      regcache_raw_write (regcache, tdep->st0_regnum, buf);
      i387_mark_single_result (arch, regcache);
      return;
    }

  int low_size = register_size (arch, I386_EAX_REGNUM);
  int high_size = register_size (arch, I386_EDX_REGNUM);
  if (len <= low_size)
    regcache_raw_write_part (regcache, I386_EAX_REGNUM, 0, len, writebuf);
  else if (len <= low_size + high_size)
    {
      regcache_raw_write (regcache, I386_EAX_REGNUM, writebuf);
      regcache_raw_write_part (regcache, I386_EDX_REGNUM, 0, len - low_size,
			       writebuf + low_size);
    }
  else
    raise_internal_error (__FILE__, __LINE__,
			  "Cannot store return value of %d bytes long.", len);
}

/* Whether a structure, union or array of TYPE may come back in
   registers.  */
static int
i386_reg_struct_return_p (struct kezarch *arch, struct type *type)
{
  enum type_code code = TYPE_CODE (type);
  int len = TYPE_LENGTH (type);
  kez_assert (code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION
	      || code == TYPE_CODE_ARRAY);

  if (struct_convention == pcc_struct_convention
      || (struct_convention == default_struct_convention
	  && i386_tdep_of (arch)->small_struct_convention
	       == pcc_struct_return))
    return 0;

  if (code == TYPE_CODE_STRUCT && TYPE_NFIELDS (type) == 1
      && TYPE_CODE (check_typedef (TYPE_FIELD_TYPE (type, 0)))
	   == TYPE_CODE_FLT)
    return len == 4 || len == 8 || len == 12;

  return len == 1 || len == 2 || len == 4 || len == 8;
}

/* How a function returns a value of TYPE, and the value itself: aggregates
   that do not fit in registers, 16 and 24-byte complex and 16-byte decimal
   values are returned in memory at the address left in eax (read into
   READBUF when not null; RETURN_VALUE_ABI_RETURNS_ADDRESS); a structure of
   one member as that member; any other value in the registers, read from
   REGCACHE into READBUF and written from WRITEBUF into REGCACHE when they
   are not null (RETURN_VALUE_REGISTER_CONVENTION).  */
enum return_value_convention
i386_returned_value (struct kezarch *arch, struct value *function,
		     struct type *type, struct regcache *regcache,
		     kez_byte *readbuf, const kez_byte *writebuf)
{
  type = check_typedef (type);
  enum type_code code = TYPE_CODE (type);
  bool aggregate = (code == TYPE_CODE_STRUCT || code == TYPE_CODE_UNION
		    || code == TYPE_CODE_ARRAY);

  if ((aggregate && !i386_reg_struct_return_p (arch, type))
      || (code == TYPE_CODE_COMPLEX
	  && (TYPE_LENGTH (type) == 16 || TYPE_LENGTH (type) == 24))
      || (code == TYPE_CODE_DECFLOAT && TYPE_LENGTH (type) == 16))
    {
      /* In memory, at the address the function returned in eax.  */
      if (readbuf != nullptr)
	{
	  ULONGEST addr = 0;
	  regcache_raw_read_unsigned (regcache, I386_EAX_REGNUM, &addr);
	  memory_read_checked (addr, readbuf, TYPE_LENGTH (type));
	}
      return RETURN_VALUE_ABI_RETURNS_ADDRESS;
    }

  /* A structure of one member comes back as that member would.  */
  if (code == TYPE_CODE_STRUCT && TYPE_NFIELDS (type) == 1)
    return i386_returned_value (arch, function, TYPE_FIELD_TYPE (type, 0),
				regcache, readbuf, writebuf);

  if (readbuf != nullptr)
    i386_extract_return (arch, type, regcache, readbuf);
  if (writebuf != nullptr)
    i386_store_return (arch, type, regcache, writebuf);
  return RETURN_VALUE_REGISTER_CONVENTION;
}

/* ------------------------------------------------------------------ */
/* Prologue analysis.  */

int
i386_match_pattern (CORE_ADDR pc, const struct i386_byte_pattern *pattern)
{
  kez_byte op;
  if (target_memory_read (pc, &op, 1) != 0)
    return 0;
  if ((op & pattern->mask[0]) != pattern->insn[0])
    return 0;

  kez_assert (pattern->len > 1);
  kez_assert (pattern->len <= I386_MAX_MATCHED_INSN_LEN);
  kez_byte buf[I386_MAX_MATCHED_INSN_LEN - 1];
  if (target_memory_read (pc + 1, buf, pattern->len - 1) != 0)
    return 0;
  for (int i = 1; i < pattern->len; i++)
    if ((buf[i - 1] & pattern->mask[i]) != pattern->insn[i])
      return 0;
  return 1;
}

const struct i386_byte_pattern *
i386_find_pattern (CORE_ADDR pc, const struct i386_byte_pattern *list)
{
  for (; list->len != 0; list++)
    if (i386_match_pattern (pc, list))
      return list;
  return nullptr;
}

/* Whether PC lies inside the instruction sequence LIST (ended by an entry
   of length 0): one of its patterns matches at PC and the patterns before
   and after it match the instructions around it.  Returns 1 or 0 (also
   when memory cannot be read).  */
int
i386_inside_sequence_p (CORE_ADDR pc, const struct i386_byte_pattern *list)
{
  const struct i386_byte_pattern *found = i386_find_pattern (pc, list);
  if (found == nullptr)
    return 0;

  /* The instructions before, backwards from pc.  */
  CORE_ADDR at = pc;
  for (const struct i386_byte_pattern *p = found; p != list;)
    {
      p--;
      at -= p->len;
      if (!i386_match_pattern (at, p))
	return 0;
    }
  /* And the ones after.  */
  at = pc + found->len;
  for (const struct i386_byte_pattern *p = found + 1; p->len != 0; p++)
    {
      if (!i386_match_pattern (at, p))
	return 0;
      at += p->len;
    }
  return 1;
}

/* Where the unconditional jump at PC (a near or short jmp, with or without
   an operand-size prefix) goes, in 32 bits; PC itself when the instruction
   is no such jump or cannot be read.  */
CORE_ADDR
i386_jump_target_or_self (struct kezarch *, CORE_ADDR pc)
{
  kez_byte op;
  if (target_memory_read (pc, &op, 1) != 0)
    return pc;

  int data16 = 0;
  CORE_ADDR at = pc;
  if (op == 0x66)
    {
      data16 = 1;
      at++;
      if (target_memory_read (at, &op, 1) != 0)
	return pc;
    }

  kez_byte buf[4];
  LONGEST delta;
  switch (op)
    {
    case 0xe9:
      if (data16)
	{
	  if (target_memory_read (at + 1, buf, 2) != 0)
	    return pc;
	  delta = bytes_to_signed (buf, 2, BFD_ENDIAN_LITTLE) + 4;
	}
      else
	{
	  if (target_memory_read (at + 1, buf, 4) != 0)
	    return pc;
	  delta = bytes_to_signed (buf, 4, BFD_ENDIAN_LITTLE) + 5;
	}
      break;
    case 0xeb:
      if (target_memory_read (at + 1, buf, 1) != 0)
	return pc;
      delta = bytes_to_signed (buf, 1, BFD_ENDIAN_LITTLE) + (data16 ? 3 : 2);
      break;
    default:
      return pc;
    }
  return (pc + delta) & 0xffffffff;
}

void
i386_prologue_cache_init (struct i386_prologue_cache *cache)
{
  cache->frame_base_addr = 0;
  cache->complete = 0;
  cache->sp_to_base = -4;
  cache->func_start = 0;
  for (int i = 0; i < I386_NUM_SAVED_REGS; i++)
    cache->save_slots[i] = -1;
  cache->caller_sp = 0;
  cache->realign_reg = -1;
  cache->return_pc_in_eax = 0;
  cache->locals_size = -1;
}

/* Instructions a compiler may put between push %ebp and the move of
   the stack pointer into the frame pointer.  */
static const struct i386_byte_pattern i386_frame_setup_skip[] = {
  /* movb $imm8 to al, cl, ah, ch.  */
  { 2, { 0xb0, 0x00 }, { 0xfa, 0x00 } },
  /* movb $imm8 to dl, dh.  */
  { 2, { 0xb2, 0x00 }, { 0xfb, 0x00 } },
  /* movl $imm32 to eax, ecx.  */
  { 5, { 0xb8 }, { 0xfe } },
  /* movl $imm32,%edx.  */
  { 5, { 0xba }, { 0xff } },
  /* movl addr,%eax.  */
  { 5, { 0xa1 }, { 0xff } },
  /* movl %eax,addr / movl %ecx,addr.  */
  { 6, { 0x89, 0x05 }, { 0xff, 0xf7 } },
  /* movl %edx,addr.  */
  { 6, { 0x89, 0x15 }, { 0xff, 0xff } },
  /* subl and xorl of eax, ecx, edx from or with itself.  */
  { 2, { 0x29, 0xc0 }, { 0xfd, 0xff } },
  { 2, { 0x29, 0xc9 }, { 0xfd, 0xff } },
  { 2, { 0x29, 0xd2 }, { 0xfd, 0xff } },
  { 2, { 0x31, 0xc0 }, { 0xfd, 0xff } },
  { 2, { 0x31, 0xc9 }, { 0xfd, 0xff } },
  { 2, { 0x31, 0xd2 }, { 0xfd, 0xff } },
  { 0, { 0 }, { 0 } },
};

/* The struct-return sequence popl %eax; xchgl %eax,(%esp) at PC.  */
static CORE_ADDR
i386_scan_struct_return (CORE_ADDR pc, CORE_ADDR current_pc,
			 struct i386_prologue_cache *cache)
{
  static const kez_byte xchg_short[] = { 0x87, 0x04, 0x24 };
  static const kez_byte xchg_long[] = { 0x87, 0x44, 0x24, 0x00 };

  if (pc >= current_pc)
    return pc;
  kez_byte buf[5];
  if (target_memory_read (pc, buf, 1) != 0 || buf[0] != 0x58)
    return pc;
  if (target_memory_read (pc + 1, buf + 1, 4) != 0)
    return pc;
  int len;
  if (memcmp (buf + 1, xchg_short, 3) == 0)
    len = 4;
  else if (memcmp (buf + 1, xchg_long, 4) == 0)
    len = 5;
  else
    return pc;

  if (current_pc == pc)
    {
      cache->sp_to_base += 4;
      return current_pc;
    }
  if (current_pc == pc + 1)
    {
      cache->return_pc_in_eax = 1;
      return current_pc;
    }
  return pc + len;
}

/* A stack probe, push $size; call probe; addl $4,%esp, at PC.  */
static CORE_ADDR
i386_scan_stack_probe (CORE_ADDR pc)
{
  kez_byte op;
  if (target_memory_read (pc, &op, 1) != 0)
    return pc;
  int push_len;
  if (op == 0x68)
    push_len = 5;
  else if (op == 0x6a)
    push_len = 2;
  else
    return pc;

  kez_byte buf[8];
  code_read_checked (pc + push_len, buf, 8);
  if (buf[0] == 0xe8 && buf[6] == 0xc4 && buf[7] == 0x04)
    return pc + push_len + 8;
  return pc;
}

/* Stack realignment at PC:

     lea 4(%esp),%R		or	push %R; lea 8(%esp),%R
     and $-N,%esp
     pushl -4(%R)  */
static CORE_ADDR
i386_scan_stack_realign (CORE_ADDR pc, CORE_ADDR current_pc,
			 struct i386_prologue_cache *cache)
{
  kez_byte buf[14];
  if (target_memory_read (pc, buf, sizeof buf) != 0)
    return pc;

  int reg, next;
  if (buf[0] == 0x8d && (buf[1] & 0xc7) == 0x44 && buf[2] == 0x24
      && buf[3] == 0x04)
    {
      reg = (buf[1] >> 3) & 7;
      next = 4;
    }
  else if ((buf[0] & 0xf8) == 0x50 && buf[1] == 0x8d && (buf[2] & 0xc7) == 0x44
	   && ((buf[2] >> 3) & 7) == (buf[0] & 7) && buf[3] == 0x24
	   && buf[4] == 0x08)
    {
      reg = buf[0] & 7;
      next = 5;
    }
  else
    return pc;
  if (reg == I386_ESP_REGNUM || reg == I386_EBP_REGNUM)
    return pc;

  int and_len;
  if (buf[next] == 0x83 && buf[next + 1] == 0xe4)
    and_len = 3;
  else if (buf[next] == 0x81 && buf[next + 1] == 0xe4)
    and_len = 6;
  else
    return pc;

  int push_at = next + and_len;
  if (buf[push_at] != 0xff || buf[push_at + 1] != 0x70 + reg
      || buf[push_at + 2] != 0xfc)
    return pc;

  if (current_pc > pc + next)
    cache->realign_reg = reg;
  CORE_ADDR end = pc + push_at + 3;
  return end < current_pc ? end : current_pc;
}

/* Analyse the prologue of the function at PC up to CURRENT_PC, filling
   CACHE: padding (nop, mov %edi,%edi) and a leading jump are skipped, then
   the set-up of a returned structure's address, a stack probe and a stack
   realignment; "push %ebp" followed by a move of esp into ebp (and a local
   area made by sub or lea) or an "enter", and the pushes of the registers
   saved after it, give the frame's base, the size of its locals and the
   save slots.  Returns the address where the analysis stopped (CURRENT_PC
   when it got that far); an unreadable instruction ends it.  */
CORE_ADDR
i386_scan_prologue (struct kezarch *arch, CORE_ADDR pc, CORE_ADDR current_pc,
		    struct i386_prologue_cache *cache)
{
  /* Padding: nop and mov %edi,%edi.  */
  for (;;)
    {
      kez_byte buf[2];
      if (target_memory_read (pc, buf, 1) != 0)
	break;
      if (buf[0] == 0x90)
	pc++;
      else if (buf[0] == 0x8b && target_memory_read (pc + 1, buf + 1, 1) == 0
	       && buf[1] == 0xff)
	pc += 2;
      else
	break;
    }

  pc = i386_jump_target_or_self (arch, pc);
  pc = i386_scan_struct_return (pc, current_pc, cache);
  if (pc >= current_pc)
    return current_pc;
  pc = i386_scan_stack_probe (pc);
  pc = i386_scan_stack_realign (pc, current_pc, cache);

  /* The frame set-up.  */
  if (pc >= current_pc)
    return current_pc;
  kez_byte op;
  if (target_memory_read (pc, &op, 1) != 0)
    return pc;

  if (op == 0x55)
    {
      /* push %ebp.  */
      cache->sp_to_base += 4;
      cache->save_slots[I386_EBP_REGNUM] = 0;
      if (current_pc <= pc + 1)
	return current_pc;

      CORE_ADDR after_push = pc + 1;
      CORE_ADDR at = after_push;
      const struct i386_byte_pattern *skipped;
      while (at < current_pc
	     && (skipped = i386_find_pattern (at, i386_frame_setup_skip))
		  != nullptr)
	at += skipped->len;
      if (at >= current_pc)
	return current_pc;

      /* movl %esp,%ebp in either encoding, or leal (%esp),%ebp.  */
      kez_byte buf[6];
      int move_len = 0;
      if (target_memory_read (at, buf, 3) == 0)
	{
	  if ((buf[0] == 0x8b && buf[1] == 0xec)
	      || (buf[0] == 0x89 && buf[1] == 0xe5))
	    move_len = 2;
	  else if (buf[0] == 0x8d && buf[1] == 0x2c && buf[2] == 0x24)
	    move_len = 3;
	}
      if (move_len == 0)
	pc = after_push;
      else
	{
	  cache->locals_size = 0;
	  pc = at + move_len;
	  if (pc >= current_pc)
	    return current_pc;

	  /* The local area.  */
	  if (target_memory_read (pc, buf, 2) == 0)
	    {
	      if (buf[0] == 0x83 && buf[1] == 0xec
		  && target_memory_read (pc + 2, buf + 2, 1) == 0)
		{
		  cache->locals_size
		    = bytes_to_signed (buf + 2, 1, BFD_ENDIAN_LITTLE);
		  pc += 3;
		}
	      else if (buf[0] == 0x81 && buf[1] == 0xec
		       && target_memory_read (pc + 2, buf + 2, 4) == 0)
		{
		  cache->locals_size
		    = bytes_to_unsigned (buf + 2, 4, BFD_ENDIAN_LITTLE);
		  pc += 6;
		}
	      else if (buf[0] == 0x8d && buf[1] == 0x64
		       && target_memory_read (pc + 2, buf + 2, 2) == 0)
		{
		  cache->locals_size
		    = -bytes_to_signed (buf + 3, 1, BFD_ENDIAN_LITTLE);
		  pc += 4;
		}
	    }
	}
    }
  else if (op == 0xc8)
    {
      /* enter $n,$0.  */
      kez_byte buf[2];
      if (target_memory_read (pc + 1, buf, 2) == 0)
	cache->locals_size = bytes_to_unsigned (buf, 2, BFD_ENDIAN_LITTLE);
      pc += 4;
    }

  /* Register saves.  */
  LONGEST offset = cache->locals_size > 0 ? -cache->locals_size : 0;
  CORE_ADDR limit = pc + 8;
  while (pc < current_pc && pc < limit)
    {
      if (target_memory_read (pc, &op, 1) != 0 || op < 0x50 || op > 0x57)
	break;
      offset -= 4;
      cache->save_slots[op - 0x50] = offset;
      cache->sp_to_base += 4;
      pc++;
    }
  return pc;
}

/* The address after the prologue of the function that starts at START_PC:
   from the line table for code a clang compiler produced, else from the
   prologue analysis, past the sequence that loads the global offset
   table's address into ebx in position-independent code, and through the
   jump of a function that starts with one.  A function whose analysis
   finds a negative local area size is taken to have no prologue
   (START_PC).  */
CORE_ADDR
i386_after_prologue (struct kezarch *arch, CORE_ADDR start_pc)
{
  CORE_ADDR func_start = 0;
  if (pc_function_bounds (start_pc, nullptr, &func_start, nullptr))
    {
      CORE_ADDR after = prologue_end_by_line_table (arch, func_start);
      struct symtab *symtab = symtab_for_pc (func_start);
      if (after != 0 && symtab != nullptr && symtab->producer != nullptr
	  && strncmp (symtab->producer, "clang ", 6) == 0)
	return after > start_pc ? after : start_pc;
    }

  struct i386_prologue_cache cache;
  i386_prologue_cache_init (&cache);
  CORE_ADDR pc = i386_scan_prologue (arch, start_pc, 0xffffffff, &cache);
  if (cache.locals_size < 0)
    return start_pc;

  /* Position-independent code: call 1f; 1: popl %ebx, maybe a save of
     %ebx, then addl $_GLOBAL_OFFSET_TABLE_,%ebx.  */
  static const kez_byte get_pc[] = { 0xe8, 0, 0, 0, 0, 0x5b };
  kez_byte buf[6];
  if (target_memory_read (pc, buf, 6) == 0 && memcmp (buf, get_pc, 6) == 0)
    {
      int delta = 6;
      bool ended = false;
      if (target_memory_read (pc + delta, buf, 2) == 0 && buf[0] == 0x89)
	{
	  if (buf[1] == 0x5d)
	    delta += 3;
	  else if (buf[1] == 0x9d)
	    delta += 6;
	  else
	    ended = true;
	}
      if (!ended && target_memory_read (pc + delta, buf, 2) == 0
	  && buf[0] == 0x81 && buf[1] == 0xc3)
	pc += delta + 6;
    }

  if (i386_jump_target_or_self (arch, start_pc) != start_pc)
    return i386_jump_target_or_self (arch, pc);
  return pc;
}

CORE_ADDR
i386_after_main_call (struct kezarch *, CORE_ADDR pc)
{
  kez_byte buf[5];
  if (target_memory_read (pc, buf, 1) != 0 || buf[0] != 0xe8
      || target_memory_read (pc + 1, buf + 1, 4) != 0)
    return pc;
  CORE_ADDR target
    = (pc + 5 + bytes_to_signed (buf + 1, 4, BFD_ENDIAN_LITTLE)) & 0xffffffff;
  struct bound_minimal_symbol msym = minsym_lookup_by_pc (target);
  if (msym.minsym != nullptr
      && strcmp (minsym_linkage_name (msym.minsym), "__main") == 0)
    return pc + 5;
  return pc;
}

/* ------------------------------------------------------------------ */
/* Frame caches and unwinders.  */

static struct i386_prologue_cache *
i386_new_cache (void **this_cache)
{
  struct i386_prologue_cache *cache
    = (struct i386_prologue_cache *) frame_obstack_zalloc (sizeof *cache);
  i386_prologue_cache_init (cache);
  *this_cache = cache;
  return cache;
}

/* The prologue cache of THIS_FRAME, made on the first call and kept in
   *THIS_CACHE: the pc of its function and the frame's base from ebp (0:
   the outermost frame), the prologue analysed up to the frame's pc; in a
   function whose frame is not set up yet the base comes from esp and the
   pushes done so far, or, halfway through a stack realignment, from the
   register that holds the caller's stack pointer.  The save slots become
   addresses, the return address lying four bytes above the base, and the
   caller's stack pointer is recorded.  A register that is unavailable
   leaves the cache marked incomplete.  */
struct i386_prologue_cache *
i386_frame_cache (struct stack_frame *this_frame, void **this_cache)
{
  if (*this_cache != nullptr)
    return (struct i386_prologue_cache *) *this_cache;
  struct i386_prologue_cache *cache = i386_new_cache (this_cache);
  struct kezarch *arch = frame_get_arch (this_frame);

  run_swallowing_unavailable ([&] () {
    cache->func_start = get_frame_func (this_frame);
    cache->frame_base_addr
      = frame_register_unsigned (this_frame, I386_EBP_REGNUM) & 0xffffffff;
    if (cache->frame_base_addr == 0)
      {
	/* The outermost frame.  */
	cache->complete = 1;
	return;
      }

    cache->save_slots[I386_EIP_REGNUM] = 4;
    if (cache->func_start != 0)
      i386_scan_prologue (arch, cache->func_start, get_frame_pc (this_frame),
			  cache);

    if (cache->locals_size < 0)
      {
	if (cache->realign_reg != -1)
	  {
	    /* Halfway through realigning the stack.  */
	    cache->caller_sp
	      = frame_register_unsigned (this_frame, cache->realign_reg);
	    cache->frame_base_addr = ((cache->caller_sp - 4) & 0xfffffff0) - 4;
	    cache->save_slots[I386_EIP_REGNUM]
	      = cache->caller_sp - cache->frame_base_addr - 4;
	  }
	else
	  {
	    kez_byte op;
	    if (cache->func_start != 0
		|| target_memory_read (get_frame_pc (this_frame), &op, 1) != 0)
	      cache->frame_base_addr
		= frame_register_unsigned (this_frame, I386_ESP_REGNUM)
		  + cache->sp_to_base;
	    else
	      /* Assume a standard frame.  */
	      cache->save_slots[I386_EBP_REGNUM] = 0;
	  }
      }

    if (cache->caller_sp == 0)
      {
	if (cache->realign_reg == -1)
	  cache->caller_sp = cache->frame_base_addr + 8;
	else
	  run_swallowing_unavailable ([&] () {
	    cache->caller_sp
	      = frame_register_unsigned (this_frame, cache->realign_reg);
	  });
      }

    for (int i = 0; i < I386_NUM_SAVED_REGS; i++)
      if (cache->save_slots[i] != -1)
	cache->save_slots[i] += cache->frame_base_addr;
    cache->complete = 1;
  });
  return cache;
}

/* The value of register REGNUM in the caller of THIS_FRAME, from CACHE:
   eflags with the direction flag cleared, the return address from eax
   where CACHE says so, esp as the caller's stack pointer (or from the
   realignment register), a saved register from its slot in memory, and any
   other register as THIS_FRAME has it.  */
struct value *
i386_frame_prev_register (struct stack_frame *this_frame,
			  struct i386_prologue_cache *cache, int regnum)
{
  kez_assert (regnum >= 0);

  if (regnum == I386_EFLAGS_REGNUM)
    {
      /* The direction flag is clear across calls.  */
      ULONGEST eflags
	= frame_register_unsigned (this_frame, I386_EFLAGS_REGNUM);
      return unwound_value_constant (this_frame, regnum,
				     eflags & ~(ULONGEST) 0x400);
    }
  if (regnum == I386_EIP_REGNUM && cache->return_pc_in_eax)
    return unwound_value_from_register (this_frame, regnum, I386_EAX_REGNUM);
  if (regnum == I386_ESP_REGNUM)
    {
      if (cache->caller_sp != 0)
	return unwound_value_constant (this_frame, regnum, cache->caller_sp);
      if (cache->realign_reg != -1)
	return unwound_value_from_register (this_frame, regnum,
					    cache->realign_reg);
    }
  if (regnum < I386_NUM_SAVED_REGS && cache->save_slots[regnum] != -1)
    return unwound_value_at_memory (this_frame, regnum,
				    (CORE_ADDR) cache->save_slots[regnum]);
  return unwound_value_from_register (this_frame, regnum, regnum);
}

/* The prologue-based unwinder.  */

static enum unwind_stop_reason
i386_frame_stop_reason (struct stack_frame *this_frame, void **this_cache)
{
  struct i386_prologue_cache *cache
    = i386_frame_cache (this_frame, this_cache);
  if (!cache->complete)
    return UNWIND_UNAVAILABLE;
  if (cache->frame_base_addr == 0)
    return UNWIND_OUTERMOST;
  return UNWIND_NONE;
}

static void
i386_frame_this_id (struct stack_frame *this_frame, void **this_cache,
		    struct frame_id *this_id)
{
  struct i386_prologue_cache *cache
    = i386_frame_cache (this_frame, this_cache);
  if (!cache->complete)
    *this_id = frame_ident_make_unavailable_stack (cache->func_start);
  else if (cache->frame_base_addr != 0)
    *this_id
      = frame_ident_make (cache->frame_base_addr + 8, cache->func_start);
}

static struct value *
i386_frame_this_prev_register (struct stack_frame *this_frame,
			       void **this_cache, int regnum)
{
  return i386_frame_prev_register (
    this_frame, i386_frame_cache (this_frame, this_cache), regnum);
}

static const struct frame_unwinder i386_prologue_frame_unwind = {
  NORMAL_FRAME,
  i386_frame_stop_reason,
  i386_frame_this_id,
  i386_frame_this_prev_register,
  nullptr,
  frame_sniffer_always,
  nullptr,
  nullptr,
};

const struct frame_unwinder *
i386_prologue_unwinder (void)
{
  return &i386_prologue_frame_unwind;
}

/* The unwinders of frames stopped on a ret or in a stack thunk, where
   the return address is at the top of the stack.  */

struct i386_prologue_cache *
i386_epilogue_cache (struct stack_frame *this_frame, void **this_cache)
{
  if (*this_cache != nullptr)
    return (struct i386_prologue_cache *) *this_cache;
  struct i386_prologue_cache *cache = i386_new_cache (this_cache);
  run_swallowing_unavailable ([&] () {
    cache->func_start = get_frame_func (this_frame);
    cache->frame_base_addr
      = frame_register_unsigned (this_frame, I386_ESP_REGNUM)
	+ cache->sp_to_base;
    cache->save_slots[I386_EIP_REGNUM] = cache->frame_base_addr + 4;
    cache->caller_sp = cache->frame_base_addr + 8;
    cache->complete = 1;
  });
  return cache;
}

static enum unwind_stop_reason
i386_epilogue_stop_reason (struct stack_frame *this_frame, void **this_cache)
{
  if (!i386_epilogue_cache (this_frame, this_cache)->complete)
    return UNWIND_UNAVAILABLE;
  return UNWIND_NONE;
}

static void
i386_epilogue_this_id (struct stack_frame *this_frame, void **this_cache,
		       struct frame_id *this_id)
{
  struct i386_prologue_cache *cache
    = i386_epilogue_cache (this_frame, this_cache);
  if (!cache->complete)
    *this_id = frame_ident_make_unavailable_stack (cache->func_start);
  else
    *this_id
      = frame_ident_make (cache->frame_base_addr + 8, cache->func_start);
}

static struct value *
i386_epilogue_prev_register (struct stack_frame *this_frame, void **this_cache,
			     int regnum)
{
  return i386_frame_prev_register (
    this_frame, i386_epilogue_cache (this_frame, this_cache), regnum);
}

int
i386_epilogue_left_to_cfi (CORE_ADDR pc)
{
  struct symtab *symtab = symtab_for_pc (pc);
  if (symtab == nullptr || !symtab->epilogue_unwind_valid)
    return 0;
  CORE_ADDR fde_pc = pc;
  return dwarf2_frame_find_fde (&fde_pc, nullptr) != nullptr;
}

static int
i386_epilogue_sniffer (const struct frame_unwinder *,
		       struct stack_frame *this_frame, void **)
{
  if (frame_level_of (this_frame) != 0)
    return 0;
  CORE_ADDR pc = get_frame_pc (this_frame);
  kez_byte op;
  /* The look-up of the call-frame information only for a ret.  */
  return (target_code_read (pc, &op, 1) == 0 && op == 0xc3
	  && !i386_epilogue_left_to_cfi (pc));
}

static const struct frame_unwinder i386_epilogue_frame_unwind = {
  NORMAL_FRAME,
  i386_epilogue_stop_reason,
  i386_epilogue_this_id,
  i386_epilogue_prev_register,
  nullptr,
  i386_epilogue_sniffer,
  nullptr,
  nullptr,
};

const struct frame_unwinder *
i386_epilogue_unwinder (void)
{
  return &i386_epilogue_frame_unwind;
}

/* movl $imm32,%eax (or %ecx); jmp rel32.  */
static const struct i386_byte_pattern i386_thunk_mov_jmp[] = {
  { 5, { 0xb8 }, { 0xfe } },
  { 5, { 0xe9 }, { 0xff } },
  { 0, { 0 }, { 0 } },
};

/* push $imm32; jmp rel32.  */
static const struct i386_byte_pattern i386_thunk_push_jmp[] = {
  { 5, { 0x68 }, { 0xff } },
  { 5, { 0xe9 }, { 0xff } },
  { 0, { 0 }, { 0 } },
};

static int
i386_stack_thunk_sniffer (const struct frame_unwinder *,
			  struct stack_frame *this_frame, void **)
{
  if (frame_level_of (this_frame) != 0)
    return 0;
  CORE_ADDR pc = get_frame_pc (this_frame);
  if (pc_function_bounds (pc, nullptr, nullptr, nullptr))
    return 0;
  kez_byte op;
  if (target_memory_read (pc, &op, 1) != 0)
    return 0;
  return i386_inside_sequence_p (pc, i386_thunk_mov_jmp)
	 || i386_inside_sequence_p (pc, i386_thunk_push_jmp);
}

static const struct frame_unwinder i386_stack_thunk_frame_unwind = {
  NORMAL_FRAME,
  i386_epilogue_stop_reason,
  i386_epilogue_this_id,
  i386_epilogue_prev_register,
  nullptr,
  i386_stack_thunk_sniffer,
  nullptr,
  nullptr,
};

const struct frame_unwinder *
i386_stack_thunk_unwinder (void)
{
  return &i386_stack_thunk_frame_unwind;
}

/* The signal trampoline.  */

/* The cache of the signal trampoline frame THIS_FRAME, made on the first
   call and kept in *THIS_CACHE: its base four bytes below esp, and the
   save slots of the registers in the signal context the architecture finds
   for the frame (every register at its offset, or only eip and esp).  A
   register that is unavailable leaves the cache marked incomplete.  */
static struct i386_prologue_cache *
i386_signal_cache (struct stack_frame *this_frame, void **this_cache)
{
  if (*this_cache != nullptr)
    return (struct i386_prologue_cache *) *this_cache;
  struct i386_prologue_cache *cache = i386_new_cache (this_cache);
  struct i386_tdep *tdep = i386_tdep_of (frame_get_arch (this_frame));

  run_swallowing_unavailable ([&] () {
    cache->frame_base_addr
      = frame_register_unsigned (this_frame, I386_ESP_REGNUM) - 4;
    CORE_ADDR addr = tdep->signal_context_of (this_frame);
    if (tdep->signal_context_offsets != nullptr)
      {
	kez_assert (tdep->sc_num_regs <= I386_NUM_SAVED_REGS);
	for (int i = 0; i < tdep->sc_num_regs; i++)
	  if (tdep->signal_context_offsets[i] != -1)
	    cache->save_slots[i] = addr + tdep->signal_context_offsets[i];
      }
    else
      {
	cache->save_slots[I386_EIP_REGNUM]
	  = addr + tdep->signal_context_pc_offset;
	cache->save_slots[I386_ESP_REGNUM]
	  = addr + tdep->signal_context_sp_offset;
      }
    cache->complete = 1;
  });
  return cache;
}

static enum unwind_stop_reason
i386_signal_stop_reason (struct stack_frame *this_frame, void **this_cache)
{
  if (!i386_signal_cache (this_frame, this_cache)->complete)
    return UNWIND_UNAVAILABLE;
  return UNWIND_NONE;
}

static void
i386_signal_this_id (struct stack_frame *this_frame, void **this_cache,
		     struct frame_id *this_id)
{
  struct i386_prologue_cache *cache
    = i386_signal_cache (this_frame, this_cache);
  if (!cache->complete)
    *this_id = frame_ident_make_unavailable_stack (get_frame_pc (this_frame));
  else
    *this_id = frame_ident_make (cache->frame_base_addr + 8,
				 get_frame_pc (this_frame));
}

static struct value *
i386_signal_prev_register (struct stack_frame *this_frame, void **this_cache,
			   int regnum)
{
  return i386_frame_prev_register (
    this_frame, i386_signal_cache (this_frame, this_cache), regnum);
}

static int
i386_signal_sniffer (const struct frame_unwinder *,
		     struct stack_frame *this_frame, void **)
{
  struct i386_tdep *tdep = i386_tdep_of (frame_get_arch (this_frame));
  if (tdep->signal_context_of == nullptr)
    return 0;
  if (tdep->sigtramp_test != nullptr && tdep->sigtramp_test (this_frame))
    return 1;
  if (tdep->sigtramp_lo != 0)
    {
      kez_assert (tdep->sigtramp_end != 0);
      CORE_ADDR pc = get_frame_pc (this_frame);
      return pc >= tdep->sigtramp_lo && pc < tdep->sigtramp_end;
    }
  return 0;
}

static const struct frame_unwinder i386_signal_frame_unwind = {
  SIGTRAMP_FRAME,
  i386_signal_stop_reason,
  i386_signal_this_id,
  i386_signal_prev_register,
  nullptr,
  i386_signal_sniffer,
  nullptr,
  nullptr,
};

const struct frame_unwinder *
i386_signal_unwinder (void)
{
  return &i386_signal_frame_unwind;
}

/* The frame base of the prologue analysis.  */

static CORE_ADDR
i386_frame_base_address (struct stack_frame *this_frame, void **this_cache)
{
  return i386_frame_cache (this_frame, this_cache)->frame_base_addr;
}

static const struct frame_base i386_frame_base = {
  &i386_prologue_frame_unwind,
  i386_frame_base_address,
  i386_frame_base_address,
  i386_frame_base_address,
};

const struct frame_base *
i386_prologue_frame_base (void)
{
  return &i386_frame_base;
}

/* ------------------------------------------------------------------ */
/* The constructor.  */

/* The i386 architecture for INFO: one of ARCHES that matches it, else a
   new one with the 32-bit defaults (96-bit long double in the i387 format,
   the register numbers and maps, calling, return, prologue, breakpoint and
   disassembly methods, the register groups and unwinders), adjusted by the
   OS/ABI handler and numbered from INFO's target description (or the plain
   i386 one when it has no registers), its pseudo registers added.  Returns
   null, with nothing kept, when the description lacks a feature the
   architecture needs.  */
struct kezarch *
i386_arch_init (struct kezarch_info info, struct kezarch_list *arches)
{
  struct kezarch_list *found = kezarch_list_lookup (arches, &info);
  if (found != nullptr)
    return found->kezarch;

  struct i386_tdep *tdep = XCNEW (struct i386_tdep);
  struct kezarch *arch = kezarch_new (&info, tdep);

  tdep->gp_set_offsets = nullptr;
  tdep->gp_set_count = 16;
  tdep->sizeof_gregset = 0;
  tdep->st0_regnum = I386_ST0_REGNUM;
  tdep->mmx_count = 8;
  tdep->ymm_count = 0;
  tdep->mask_reg_first = -1;
  tdep->zmm_count = 0;
  tdep->byte_reg_count = 8;
  tdep->word_reg_count = 8;
  tdep->dword_reg_count = 0;
  tdep->core_reg_count = I386_NUM_CORE_REGS;
  tdep->num_xmm_regs = 8;
  tdep->xmm_hi16_count = 0;
  tdep->xmm_hi16_first = -1;
  tdep->ymm_hi16_count = 0;
  tdep->jmpbuf_pc_offset = -1;
  tdep->small_struct_convention = pcc_struct_return;
  tdep->sigtramp_lo = 0;
  tdep->sigtramp_end = 0;
  tdep->sigtramp_test = i386_default_sigtramp_test;
  tdep->sc_num_regs = 0;
  tdep->signal_context_pc_offset = -1;
  tdep->signal_context_sp_offset = -1;

  /* Types.  */
  set_kezarch_long_long_align_bit (arch, 32);
  set_kezarch_long_double_bit (arch, 96);
  set_kezarch_long_double_format (arch, floatformats_i387_ext);

  /* Register numbers and maps.  */
  set_kezarch_sp_regnum (arch, I386_ESP_REGNUM);
  set_kezarch_pc_regnum (arch, I386_EIP_REGNUM);
  set_kezarch_ps_regnum (arch, I386_EFLAGS_REGNUM);
  set_kezarch_fp0_regnum (arch, I386_ST0_REGNUM);
  set_kezarch_stab_reg_to_regnum (arch, i386_stabs_regnum);
  set_kezarch_sdb_reg_to_regnum (arch, i386_stabs_regnum);
  set_kezarch_dwarf2_reg_to_regnum (arch, i386_dwarf_regnum);

  /* Methods.  */
  set_kezarch_print_float_info (arch, i387_print_float_info);
  set_kezarch_get_longjmp_target (arch, i386_longjmp_target_pc);
  set_kezarch_call_dummy_location (arch, ON_STACK);
  set_kezarch_push_dummy_code (arch, i386_dummy_code_on_stack);
  set_kezarch_push_dummy_call (arch, i386_layout_call_args);
  set_kezarch_frame_align (arch, i386_stack_align_down);
  set_kezarch_convert_register_p (arch, i386_needs_conversion);
  set_kezarch_register_to_value (arch, i386_register_to_value);
  set_kezarch_value_to_register (arch, i386_value_to_register);
  set_kezarch_return_value (arch, i386_returned_value);
  set_kezarch_skip_prologue (arch, i386_after_prologue);
  set_kezarch_inner_than (arch, core_addr_lessthan);
  set_kezarch_breakpoint_from_pc (arch, i386_breakpoint_bytes);
  set_kezarch_decr_pc_after_break (arch, 1);
  set_kezarch_max_insn_length (arch, 16);
  set_kezarch_frame_args_skip (arch, 8);
  set_kezarch_print_insn (arch, i386_print_insn);
  set_kezarch_dummy_id (arch, i386_dummy_frame_ident);
  set_kezarch_unwind_pc (arch, i386_unwound_pc);

  /* Register groups.  */
  reggroup_append (arch, i386_sse_reggroup);
  reggroup_append (arch, i386_mmx_reggroup);
  reggroup_append (arch, general_reggroup);
  reggroup_append (arch, float_reggroup);
  reggroup_append (arch, all_reggroup);
  reggroup_append (arch, save_reggroup);
  reggroup_append (arch, restore_reggroup);
  reggroup_append (arch, vector_reggroup);
  reggroup_append (arch, system_reggroup);
  tdep->group_test = i386_register_in_group;
  set_kezarch_fetch_pointer_argument (arch, i386_stack_pointer_argument);

  /* Unwinding.  */
  frame_unwinder_append (arch, i386_epilogue_unwinder ());
  cfi_append_unwinders (arch);
  frame_base_default_set (arch, i386_prologue_frame_base ());

  set_kezarch_pseudo_register_read_value (arch, i386_pseudo_read);
  set_kezarch_pseudo_register_write (arch, i386_pseudo_write);
  tdesc_set_pseudo_register_type_hook (arch, i386_pseudo_type);
  tdesc_set_pseudo_register_name_hook (arch, i386_pseudo_name);
  set_kezarch_register_name (arch, i386_reg_name);
  set_kezarch_num_regs (arch, I386_NUM_REGS);

  /* The description the registers come from.  */
  tdep->description = tdesc_has_registers (info.target_desc) ? info.target_desc
							     : x86_desc_i386;
  tdep->core_reg_count = I386_NUM_CORE_REGS;
  tdep->core_sse_names = i386_core_sse_names;
  tdep->ymm_upper_first = -1;
  tdep->ymm_upper_names = nullptr;
  tdep->ymm_hi16_upper_first = -1;
  tdep->ymm_hi16_upper_names = nullptr;
  tdep->bound_raw_first = -1;
  tdep->bound_config_reg = -1;
  tdep->mpx_names = nullptr;
  tdep->zmm_upper_first = -1;
  tdep->mask_reg_names = nullptr;
  tdep->zmm_upper_names = nullptr;
  tdep->xmm_hi16_names = nullptr;
  struct tdesc_arch_registers *tdesc_data = tdesc_arch_registers_new ();

  set_kezarch_relocate_instruction (arch, i386_copy_into_pad);
  set_kezarch_gen_return_address (arch, i386_return_address_agent_expr);
  set_kezarch_insn_is_call (arch, i386_classify_call);
  set_kezarch_insn_is_ret (arch, i386_classify_ret);
  set_kezarch_insn_is_jump (arch, i386_classify_jump);
  set_kezarch_insn_is_syscall (arch, i386_classify_syscall);

  /* The OS/ABI handler adjusts the defaults above.  */
  info.tdep_info = tdesc_data;
  kezarch_osabi_apply (info, arch);

  if (!i386_check_description (tdep, tdesc_data))
    {
      tdesc_arch_registers_free (tdesc_data);
      mem_free (tdep);
      kezarch_free (arch);
      return nullptr;
    }

  set_kezarch_num_pseudo_regs (
    arch, tdep->byte_reg_count + tdep->word_reg_count + tdep->dword_reg_count
	    + tdep->mmx_count + tdep->ymm_count + tdep->ymm_hi16_count
	    + tdep->zmm_count + (tdep->bound_raw_first > 0 ? 4 : 0));
  tdesc_use_registers (arch, tdep->description, tdesc_data);
  set_kezarch_register_reggroup_p (arch, tdep->group_test);
  /* The description's namer would show the hidden upper halves.  */
  set_kezarch_register_name (arch, i386_reg_name);
  i386_number_pseudo_registers (arch, tdep);

  frame_unwinder_append (arch, i386_stack_thunk_unwinder ());
  frame_unwinder_append (arch, i386_signal_unwinder ());
  frame_unwinder_append (arch, i386_prologue_unwinder ());

  set_kezarch_skip_permanent_breakpoint (arch,
					 i386_step_over_permanent_breakpoint);
  set_kezarch_fast_tracepoint_valid_at (arch, i386_tracepoint_jump_fits);
  return arch;
}

/* Register the i386 architecture, the settings "set disassembly-flavor"
   and "set struct-convention", the object sniffer and OS/ABI handlers of
   SVR4 and DJGPP, the "sse" and "mmx" register groups, the built-in target
   descriptions and the "i386" feature of the remote protocol.  */
void
_initialize_i386_tdep (void)
{
  kezarch_register (bfd_arch_i386, i386_arch_init, nullptr);

  install_setshow_enum_cmd ("disassembly-flavor", COMMAND_NONE, valid_flavors,
			    &disassembly_flavor, "Set the disassembly flavor.",
			    "Show the disassembly flavor.",
			    "The valid values are \"att\" and \"intel\", and "
			    "the default value is \"att\".",
			    nullptr, nullptr, &set_commands, &show_commands);

  install_setshow_enum_cmd ("struct-convention", COMMAND_NONE,
			    valid_conventions, &struct_convention,
			    "Set the convention for returning small structs.",
			    "Show the convention for returning small structs.",
			    "Valid values are \"default\", \"pcc\" and "
			    "\"reg\", and the default value\nis \"default\".",
			    nullptr, nullptr, &set_commands, &show_commands);

  kezarch_add_osabi_sniffer (bfd_arch_i386, bfd_target_coff_flavour,
			     i386_go32_object_sniffer);
  kezarch_register_osabi (bfd_arch_i386, 0, KEZ_OSABI_SVR4,
			  i386_svr4_osabi_setup);
  kezarch_register_osabi (bfd_arch_i386, 0, KEZ_OSABI_GO32,
			  i386_djgpp_osabi_setup);

  i386_sse_reggroup = reggroup_create ("sse", USER_REGGROUP);
  i386_mmx_reggroup = reggroup_create ("mmx", USER_REGGROUP);

  x86_desc_build_i386 ();
  x86_desc_build_i386_mmx ();

  remote_support_xml_add ("i386");
}
