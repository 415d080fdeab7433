/* The 32-bit x86 architecture constructor, which makes every x86
   architecture vector, and the x86 register model: description check,
   register numbering, pseudo-registers, register groups, foreign register
   numbers, multi-register values and the general-register set.  */

#include "defs.h"
#include "i386-tdep.h"
#include "arch-utils.h"
#include "corefile.h"
#include "doublest.h"
#include "dwarf2-frame.h"
#include "findvar.h"
#include "frame.h"
#include "frame-base.h"
#include "frame-unwind.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "osabi.h"
#include "regcache.h"
#include "reggroups.h"
#include "regset.h"
#include "target.h"
#include "target-descriptions.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"

#include <dis-asm.h>
#include <libiberty.h>

#include <string.h>

/* ------------------------------------------------------------------ */
/* Settings.  */

static const char att_flavor[] = "att";
static const char intel_flavor[] = "intel";
static const char *const valid_flavors[] = {
  att_flavor, intel_flavor, nullptr,
};
const char *disassembly_flavor = att_flavor;

static const char default_struct_convention[] = "default";
static const char pcc_struct_convention[] = "pcc";
static const char reg_struct_convention[] = "reg";
static const char *const valid_conventions[] = {
  default_struct_convention, pcc_struct_convention, reg_struct_convention,
  nullptr,
};
const char *struct_convention = default_struct_convention;

/* The x86 register groups.  */
static struct reggroup *i386_sse_reggroup;
static struct reggroup *i386_mmx_reggroup;

/* ------------------------------------------------------------------ */
/* Register names.  */

static const char *const i386_core_sse_names[] = {
  "eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi",
  "eip", "eflags", "cs", "ss", "ds", "es", "fs", "gs",
  "st0", "st1", "st2", "st3", "st4", "st5", "st6", "st7",
  "fctrl", "fstat", "ftag", "fiseg", "fioff", "foseg", "fooff", "fop",
  "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7",
  "mxcsr",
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
  "bnd0", "bnd1", "bnd2", "bnd3",
};

static const char *const i386_ymm_names[] = {
  "ymm0", "ymm1", "ymm2", "ymm3", "ymm4", "ymm5", "ymm6", "ymm7",
  "ymm8", "ymm9", "ymm10", "ymm11", "ymm12", "ymm13", "ymm14", "ymm15",
  "ymm16", "ymm17", "ymm18", "ymm19", "ymm20", "ymm21", "ymm22", "ymm23",
  "ymm24", "ymm25", "ymm26", "ymm27", "ymm28", "ymm29", "ymm30", "ymm31",
};

static const char *const i386_zmm_names[] = {
  "zmm0", "zmm1", "zmm2", "zmm3", "zmm4", "zmm5", "zmm6", "zmm7",
  "zmm8", "zmm9", "zmm10", "zmm11", "zmm12", "zmm13", "zmm14", "zmm15",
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
  return first >= 0 && count > 0 && regnum >= first
	 && regnum < first + count;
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
i386_k_regnum_p (struct kezarch *arch, int regnum)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  return in_block (regnum, tdep->mask_reg_first, 8);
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
  return in_block (regnum, tdep->ymm_hi16_upper_first,
		   tdep->ymm_hi16_count);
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
    composite_type_append_field (t, field_names[i],
				 counts[i] == 1
				 ? elements[i]
				 : vector_type_new (elements[i], counts[i]));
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
    bt->float_type, bt->double_type, bt->int8_type, bt->int16_type,
    bt->int32_type, bt->int64_type, bt->int128_type,
  };
  return vector_union (arch, tag, name, field_names, elements, counts, 7);
}

static struct type *
i386_mmx_type (struct kezarch *arch)
{
  struct i386_tdep *tdep = i386_tdep_of (arch);
  if (tdep->mmx_vector_type == nullptr)
    {
      const struct builtin_type *bt = builtin_type (arch);
      static const char *const names[] = {
	"uint64", "v2_int32", "v4_int16", "v8_int8",
      };
      struct type *const elements[] = {
	bt->int64_type, bt->int32_type, bt->int16_type, bt->int8_type,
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
	"v8_float", "v4_double", "v32_int8", "v16_int16", "v8_int32",
	"v4_int64", "v2_int128",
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
	"v16_float", "v8_double", "v64_int8", "v32_int16", "v16_int32",
	"v8_int64", "v4_int128",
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
      struct type *t = arch_composite_type (arch,
					    "__kez_builtin_type_bound128",
					    TYPE_CODE_STRUCT);
      composite_type_append_field (t, "lbound", bt->data_pointer_type);
      composite_type_append_field (t, "ubound", bt->data_pointer_type);
      TYPE_NAME (t) = "builtin_type_bound128";
      tdep->bound_pair_type = t;
    }
  return tdep->bound_pair_type;
}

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
    memcpy (value_contents_raw_ptr (value) + value_offset, buf + offset,
	    len);
  else
    value_mark_bytes_unavailable (value, value_offset, len);
}

struct value *
i386_pseudo_read (struct kezarch *arch, struct regcache *regcache,
		  int regnum)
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

void
i386_pseudo_write (struct kezarch *arch, struct regcache *regcache,
		   int regnum, const kez_byte *buf)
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
      regcache_raw_write (regcache, tdep->ymm_hi16_upper_first + n,
			  buf + 16);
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
    return !(mmx || mxcsr || xmm || xmm_avx512 || ymm || ymm_avx512
	     || ymmh || ymmh_avx512 || zmm || zmmh || fp || bnd || bndr
	     || mpx_ctrl);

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
  nullptr, i386_supply_gregset, i386_collect_gregset,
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
    valid &= tdesc_assign_register_number (feature, data, first + i,
					   names[i]);
  return valid;
}

int
i386_check_description (struct i386_tdep *tdep,
			struct tdesc_arch_registers *data)
{
  const struct target_desc *desc = tdep->description;

  const struct tdesc_feature *core = tdesc_feature_by_name (desc,
							    feature_core);
  if (core == nullptr)
    return 0;
  const struct tdesc_feature *sse = tdesc_feature_by_name (desc, feature_sse);
  const struct tdesc_feature *avx = tdesc_feature_by_name (desc, feature_avx);
  const struct tdesc_feature *mpx = tdesc_feature_by_name (desc, feature_mpx);
  const struct tdesc_feature *avx512 = tdesc_feature_by_name (desc,
							      feature_avx512);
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

  valid &= bind_names (core, data, 0, tdep->core_sse_names,
		       tdep->core_reg_count);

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
      valid &= bind_names (mpx, data, tdep->bound_raw_first,
			   tdep->mpx_names, 6);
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
  disassembler_ftype printer = disassembler (bfd_arch_i386, false,
					     info->mach, nullptr);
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
  return name != nullptr && (strcmp (name, "_sigreturn") == 0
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
  "(", nullptr,
};
static const char *const i386_probe_indirection_suffixes[] = {
  ")", nullptr,
};

void
i386_probe_syntax_setup (struct kezarch *arch)
{
  set_kezarch_stap_integer_prefixes (arch, i386_probe_integer_prefixes);
  set_kezarch_stap_register_prefixes (arch, i386_probe_register_prefixes);
  set_kezarch_stap_register_indirection_prefixes
    (arch, i386_probe_indirection_prefixes);
  set_kezarch_stap_register_indirection_suffixes
    (arch, i386_probe_indirection_suffixes);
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
/* The constructor.  */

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
  set_kezarch_push_dummy_call (arch, i386_push_dummy_call);
  set_kezarch_frame_align (arch, i386_stack_align_down);
  set_kezarch_convert_register_p (arch, i386_needs_conversion);
  set_kezarch_register_to_value (arch, i386_register_to_value);
  set_kezarch_value_to_register (arch, i386_value_to_register);
  set_kezarch_return_value (arch, i386_return_value);
  set_kezarch_skip_prologue (arch, i386_skip_prologue);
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
  if (i386_epilogue_unwinder () != nullptr)
    frame_unwinder_append (arch, i386_epilogue_unwinder ());
  cfi_append_unwinders (arch);
  if (i386_prologue_frame_base () != nullptr)
    frame_base_default_set (arch, i386_prologue_frame_base ());

  set_kezarch_pseudo_register_read_value (arch, i386_pseudo_read);
  set_kezarch_pseudo_register_write (arch, i386_pseudo_write);
  tdesc_set_pseudo_register_type_hook (arch, i386_pseudo_type);
  tdesc_set_pseudo_register_name_hook (arch, i386_pseudo_name);
  set_kezarch_register_name (arch, i386_reg_name);
  set_kezarch_num_regs (arch, I386_NUM_REGS);

  /* The description the registers come from.  */
  tdep->description = tdesc_has_registers (info.target_desc)
		      ? info.target_desc : x86_desc_i386;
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

  set_kezarch_relocate_instruction (arch, i386_relocate_instruction);
  set_kezarch_insn_is_call (arch, i386_insn_is_call);
  set_kezarch_insn_is_ret (arch, i386_insn_is_ret);
  set_kezarch_insn_is_jump (arch, i386_insn_is_jump);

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

  set_kezarch_num_pseudo_regs (arch, tdep->byte_reg_count
				     + tdep->word_reg_count
				     + tdep->dword_reg_count
				     + tdep->mmx_count + tdep->ymm_count
				     + tdep->ymm_hi16_count
				     + tdep->zmm_count
				     + (tdep->bound_raw_first > 0 ? 4 : 0));
  tdesc_use_registers (arch, tdep->description, tdesc_data);
  set_kezarch_register_reggroup_p (arch, tdep->group_test);
  /* The description's namer would show the hidden upper halves.  */
  set_kezarch_register_name (arch, i386_reg_name);
  i386_number_pseudo_registers (arch, tdep);

  if (i386_stack_tramp_unwinder () != nullptr)
    frame_unwinder_append (arch, i386_stack_tramp_unwinder ());
  if (i386_sigtramp_unwinder () != nullptr)
    frame_unwinder_append (arch, i386_sigtramp_unwinder ());
  if (i386_prologue_unwinder () != nullptr)
    frame_unwinder_append (arch, i386_prologue_unwinder ());

  set_kezarch_skip_permanent_breakpoint (arch,
					 i386_step_over_permanent_breakpoint);
  set_kezarch_fast_tracepoint_valid_at (arch, i386_tracepoint_jump_fits);
  return arch;
}

void _initialize_i386_tdep (void);
void
_initialize_i386_tdep (void)
{
  kezarch_register (bfd_arch_i386, i386_arch_init, nullptr);

  install_setshow_enum_cmd ("disassembly-flavor", COMMAND_NONE,
			    valid_flavors, &disassembly_flavor,
			    "Set the disassembly flavor.",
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
