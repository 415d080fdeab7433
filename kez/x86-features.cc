/* The x86 register features and the descriptions the debugger builds
   itself for 32-bit and 64-bit x86 targets that describe no registers.  */

#include "defs.h"
#include "i386-tdep.h"
#include "target-descriptions.h"

#include <string>

// Builds register descriptions for x86 targets in code: x86_desc_create allocates a description,
// sets its architecture and lets one helper per feature add types and registers, from the core set
// up to AVX-512. Register numbers run on from one feature to the next, and each helper after the
// core one starts at a constant equal to the end of the feature before it. A register added to or
// dropped from one feature therefore shifts the constants of the later ones. Three build functions
// keep ready-made descriptions in globals, which are null until those functions run.
const struct target_desc *x86_desc_amd64;
const struct target_desc *x86_desc_i386;
// Core feature only, so it has the x87 registers but no xmm and no mxcsr.
const struct target_desc *x86_desc_i386_mmx;

namespace
{

/* Which register numbering a description uses.  */
enum x86_width
{
  X86_32,
  X86_64,
};

// Adds one register under a number the caller counts; with GROUP left null no register group is
// named.
void
add_reg (struct tdesc_feature *feature, const std::string &name, long regnum,
	 int bitsize, const char *type, const char *group = nullptr)
{
  tdesc_create_reg (feature, name.c_str (), regnum, 1, group, bitsize, type);
}

// A type that FEATURE defines itself must be created before it is looked up here.
struct tdesc_type *
type_of (struct tdesc_feature *feature, const char *name)
{
  return tdesc_named_type (feature, name);
}

/* The SSE vector types and the union over them.  */
void
add_vec128_types (struct tdesc_feature *feature)
{
  // The vectors come first because the union below finds them by name. Each fills the 16 bytes of
  // an xmm register, for example 4 floats of 4 bytes or 8 integers of 2.
  tdesc_create_vector (feature, "v4f", type_of (feature, "ieee_single"), 4);
  tdesc_create_vector (feature, "v2d", type_of (feature, "ieee_double"), 2);
  tdesc_create_vector (feature, "v16i8", type_of (feature, "int8"), 16);
  tdesc_create_vector (feature, "v8i16", type_of (feature, "int16"), 8);
  tdesc_create_vector (feature, "v4i32", type_of (feature, "int32"), 4);
  tdesc_create_vector (feature, "v2i64", type_of (feature, "int64"), 2);
  struct tdesc_type *vec128 = tdesc_create_union (feature, "vec128");
  static const char *const fields[][2] = {
    { "v4_float", "v4f" },    { "v2_double", "v2d" },  { "v16_int8", "v16i8" },
    { "v8_int16", "v8i16" },  { "v4_int32", "v4i32" }, { "v2_int64", "v2i64" },
    { "uint128", "uint128" },
  };
  for (const auto &f : fields)
    tdesc_add_field (vec128, f[0], type_of (feature, f[1]));
}

// Uses numbers 0 to 31 for 32-bit and 0 to 39 for 64-bit; the eight extra general registers make
// the whole difference.
void
add_core_feature (struct target_desc *desc, enum x86_width width)
{
  struct tdesc_feature *feature
    = tdesc_create_feature (desc, "org.zorv.kez.i386.core");

  // Bits without an entry stay unnamed, such as 12 and 13, the two-bit I/O privilege level, which
  // is no single flag.
  struct tdesc_type *eflags = tdesc_create_flags (feature, "i386_eflags", 4);
  static const struct
  {
    int bit;
    const char *name;
  } eflags_bits[] = {
    { 0, "CF" },   { 1, "" },	 { 2, "PF" },  { 4, "AF" },  { 6, "ZF" },
    { 7, "SF" },   { 8, "TF" },	 { 9, "IF" },  { 10, "DF" }, { 11, "OF" },
    { 14, "NT" },  { 16, "RF" }, { 17, "VM" }, { 18, "AC" }, { 19, "VIF" },
    { 20, "VIP" }, { 21, "ID" },
  };
  for (const auto &f : eflags_bits)
    tdesc_add_flag (eflags, f.bit, f.name);

  long regnum = 0;
  if (width == X86_64)
    {
      // The position in this table is the register number, and the two widths differ in order: rbx
      // is 1 and rcx 2 here, while ecx is 1 and ebx 3 below. Sorting either table would renumber
      // registers.
      static const char *const gp[] = {
	"rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp",
	"r8",  "r9",  "r10", "r11", "r12", "r13", "r14", "r15",
      };
      // Entries 6 and 7, rbp and rsp, hold stack addresses and are typed as data pointers. The
      // loop leaves regnum at 16 for rip.
      for (int i = 0; i < 16; i++, regnum++)
	add_reg (feature, gp[i], regnum, 64,
		 (i == 6 || i == 7) ? "data_ptr" : "int64");
      add_reg (feature, "rip", regnum++, 64, "code_ptr");
    }
  else
    {
      static const char *const gp[] = {
	"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi",
      };
      // Here the stack registers, esp and ebp, are entries 4 and 5, so the test differs from the
      // 64-bit one.
      for (int i = 0; i < 8; i++, regnum++)
	add_reg (feature, gp[i], regnum, 32,
		 (i == 4 || i == 5) ? "data_ptr" : "int32");
      add_reg (feature, "eip", regnum++, 32, "code_ptr");
    }
  add_reg (feature, "eflags", regnum++, 32, "i386_eflags");
  for (const char *seg : { "cs", "ss", "ds", "es", "fs", "gs" })
    add_reg (feature, seg, regnum++, 32, "int32");
  for (int i = 0; i < 8; i++)
    add_reg (feature, "st" + std::to_string (i), regnum++, 80, "i387_ext");
  // These are plain integers by type, so the float group is given by name.
  for (const char *fpc :
       { "fctrl", "fstat", "ftag", "fiseg", "fioff", "foseg", "fooff", "fop" })
    add_reg (feature, fpc, regnum++, 32, "int", "float");
}

void
add_sse_feature (struct target_desc *desc, enum x86_width width)
{
  struct tdesc_feature *feature
    = tdesc_create_feature (desc, "org.zorv.kez.i386.sse");
  add_vec128_types (feature);

  struct tdesc_type *mxcsr = tdesc_create_flags (feature, "i386_mxcsr", 4);
  static const char *const mxcsr_bits[] = {
    "IE", "DE", "ZE", "OE", "UE", "PE", "DAZ",
    "IM", "DM", "ZM", "OM", "UM", "PM",
  };
  // Names bits 0 to 12 in table order. Bits 13 and 14 are the rounding mode and get no flag, which
  // is why FZ at bit 15 is added apart.
  for (int i = 0; i < 13; i++)
    tdesc_add_flag (mxcsr, i, mxcsr_bits[i]);
  tdesc_add_flag (mxcsr, 15, "FZ");

  int count = width == X86_64 ? 16 : 8;
  // Follows the core numbers: xmm0 to xmm15 take 40 to 55 and mxcsr 56 in 64-bit, while xmm0 to
  // xmm7 take 32 to 39 and mxcsr 40 in 32-bit.
  long regnum = width == X86_64 ? 40 : 32;
  for (int i = 0; i < count; i++)
    add_reg (feature, "xmm" + std::to_string (i), regnum++, 128, "vec128");
  add_reg (feature, "mxcsr", regnum, 32, "i386_mxcsr", "vector");
}

// Describes only the upper 128 bits of each ymm register; the lower half is the xmm register of
// the SSE feature, so this feature makes sense only on top of that one.
void
add_avx_feature (struct target_desc *desc, enum x86_width width)
{
  struct tdesc_feature *feature
    = tdesc_create_feature (desc, "org.zorv.kez.i386.avx");
  int count = width == X86_64 ? 16 : 8;
  // One past mxcsr: 57 to 72 in 64-bit, 41 to 48 in 32-bit.
  long regnum = width == X86_64 ? 57 : 41;
  for (int i = 0; i < count; i++)
    add_reg (feature, "ymm" + std::to_string (i) + "h", regnum++, 128,
	     "uint128");
}

void
add_mpx_feature (struct target_desc *desc, enum x86_width width)
{
  struct tdesc_feature *feature
    = tdesc_create_feature (desc, "org.zorv.kez.i386.mpx");
  // The last bit of the address fields below, which are as wide as a pointer of the target.
  int top = width == X86_64 ? 63 : 31;

  struct tdesc_type *br128 = tdesc_create_struct (feature, "br128");
  tdesc_add_field (br128, "lbound", type_of (feature, "uint64"));
  tdesc_add_field (br128, "ubound_raw", type_of (feature, "uint64"));

  struct tdesc_type *bndstatus = tdesc_create_struct (feature, "_bndstatus");
  // Fixed at 8 bytes for both widths, to match the 64-bit register, although the 32-bit fields end
  // at bit 31.
  tdesc_set_struct_size (bndstatus, 8);
  tdesc_add_bitfield (bndstatus, "bde", 2, top);
  tdesc_add_bitfield (bndstatus, "error", 0, 1);

  // The union shows the same register as a raw pointer or split into fields; it finds the
  // structure by name, so that must exist already.
  struct tdesc_type *status = tdesc_create_union (feature, "status");
  tdesc_add_field (status, "raw", type_of (feature, "data_ptr"));
  tdesc_add_field (status, "status", type_of (feature, "_bndstatus"));

  // The fields cover bits 0 to top without a gap: two single bits, 2 to 11 reserved, and the base
  // from 12 up.
  struct tdesc_type *bndcfgu = tdesc_create_struct (feature, "_bndcfgu");
  tdesc_set_struct_size (bndcfgu, 8);
  tdesc_add_bitfield (bndcfgu, "base", 12, top);
  tdesc_add_bitfield (bndcfgu, "reserved", 2, 11);
  tdesc_add_bitfield (bndcfgu, "preserved", 1, 1);
  tdesc_add_bitfield (bndcfgu, "enabled", 0, 0);

  struct tdesc_type *cfgu = tdesc_create_union (feature, "cfgu");
  tdesc_add_field (cfgu, "raw", type_of (feature, "data_ptr"));
  tdesc_add_field (cfgu, "config", type_of (feature, "_bndcfgu"));

  // Six registers: 73 to 78 in 64-bit, 49 to 54 in 32-bit.
  long regnum = width == X86_64 ? 73 : 49;
  for (int i = 0; i < 4; i++)
    add_reg (feature, "bnd" + std::to_string (i) + "raw", regnum++, 128,
	     "br128");
  add_reg (feature, "bndcfgu", regnum++, 64, "cfgu");
  add_reg (feature, "bndstatus", regnum, 64, "status");
}

void
add_avx512_feature (struct target_desc *desc, enum x86_width width)
{
  struct tdesc_feature *feature
    = tdesc_create_feature (desc, "org.zorv.kez.i386.avx512");
  // The registers xmm16 and up refer to vec128, which the SSE helper created in its own feature,
  // so the types are created again in this one. The 32-bit form adds no xmm register and needs
  // none of them.
  if (width == X86_64)
    add_vec128_types (feature);
  tdesc_create_vector (feature, "v2ui128", type_of (feature, "uint128"), 2);

  long regnum;
  int zmm_count;
  if (width == X86_64)
    {
      // In 64-bit, xmm16 to xmm31 take 79 to 94, the upper ymm halves 95 to 110, k0 to k7 111 to
      // 118 and the upper zmm halves 119 to 150.
      regnum = 79;
      for (int i = 16; i < 32; i++)
	add_reg (feature, "xmm" + std::to_string (i), regnum++, 128, "vec128");
      for (int i = 16; i < 32; i++)
	add_reg (feature, "ymm" + std::to_string (i) + "h", regnum++, 128,
		 "uint128");
      zmm_count = 32;
    }
  else
    {
      // In 32-bit, k0 to k7 take 55 to 62 and the upper halves of zmm0 to zmm7 take 63 to 70.
      regnum = 55;
      zmm_count = 8;
    }
  for (int i = 0; i < 8; i++)
    add_reg (feature, "k" + std::to_string (i), regnum++, 64, "uint64");
  for (int i = 0; i < zmm_count; i++)
    add_reg (feature, "zmm" + std::to_string (i) + "h", regnum++, 256,
	     "v2ui128");
}

} // namespace

// FEATURES is a level, not a bit mask: each level includes those below it, which the fixed
// starting numbers rely on. Asking for MPX, for example, also adds SSE and AVX. Every call
// allocates a new description.
struct target_desc *
x86_desc_create (int is_64bit, int features)
{
  enum x86_width width = is_64bit ? X86_64 : X86_32;
  struct target_desc *desc = allocate_target_description ();
  set_tdesc_architecture (desc,
			  bfd_scan_arch (is_64bit ? "i386:x86-64" : "i386"));
  add_core_feature (desc, width);
  if (features >= X86_FEATURES_SSE)
    add_sse_feature (desc, width);
  if (features >= X86_FEATURES_AVX)
    add_avx_feature (desc, width);
  if (features >= X86_FEATURES_MPX)
    add_mpx_feature (desc, width);
  if (features >= X86_FEATURES_AVX512)
    add_avx512_feature (desc, width);
  return desc;
}

// Calling this again builds another description and replaces the pointer; the same holds for the
// two functions below.
void
x86_desc_build_amd64 (void)
{
  x86_desc_amd64 = x86_desc_create (1, X86_FEATURES_SSE);
}

void
x86_desc_build_i386 (void)
{
  x86_desc_i386 = x86_desc_create (0, X86_FEATURES_SSE);
}

void
x86_desc_build_i386_mmx (void)
{
  x86_desc_i386_mmx = x86_desc_create (0, X86_FEATURES_CORE);
}
