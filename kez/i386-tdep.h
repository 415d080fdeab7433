/* x86 and x86-64 architecture support: what the rest of the debugger
   reads.  */
#ifndef KEZ_I386_TDEP_H
#define KEZ_I386_TDEP_H

#include "defs.h"
#include "kezarch.h"

#include <string>

struct target_desc;
struct tdesc_arch_registers;
struct frame_unwinder;
struct frame_base;
struct reggroup;
struct regset;

/* "set disassembly-flavor": "att" (the default) or "intel".  */
extern const char *disassembly_flavor;
/* "set struct-convention": "default", "pcc" or "reg".  */
extern const char *struct_convention;

/* Small structures returned in memory or in registers.  */
enum struct_return
{
  pcc_struct_return = 0,
  reg_struct_return = 1,
};

/* The x86 record of every x86 architecture vector.  */
struct i386_tdep
{
  const int *gp_set_offsets;
  int gp_set_count;
  size_t sizeof_gregset;

  int st0_regnum;

  int mmx_count;
  int mmx_first;

  int ymm_count;
  int ymm_first;

  int mask_reg_first;

  int zmm_count;
  int zmm_first;

  int byte_reg_count;
  int byte_reg_first;
  int word_reg_count;
  int word_reg_first;
  int dword_reg_count;
  int dword_reg_first;

  int core_reg_count;
  int num_xmm_regs;

  int xmm_hi16_count;
  int xmm_hi16_first;
  int ymm_hi16_count;
  int ymm_hi16_first;

  uint64_t xsave_mask;

  const char *const *core_sse_names;
  int ymm_upper_first;
  const char *const *ymm_upper_names;
  int ymm_hi16_upper_first;
  const char *const *ymm_hi16_upper_names;

  int bound_raw_first;
  int bound_first;
  int bound_config_reg;
  const char *const *mpx_names;

  int zmm_upper_first;
  const char *const *mask_reg_names;
  const char *const *zmm_upper_names;
  const char *const *xmm_hi16_names;

  int (*group_test) (struct kezarch *arch, int regnum,
		     struct reggroup *group);

  const struct target_desc *description;

  int jmpbuf_pc_offset;

  enum struct_return small_struct_convention;

  CORE_ADDR sigtramp_lo;
  CORE_ADDR sigtramp_end;
  int (*sigtramp_test) (struct stack_frame *frame);
  CORE_ADDR (*signal_context_of) (struct stack_frame *frame);
  const int *signal_context_offsets;
  int sc_num_regs;
  int signal_context_pc_offset;
  int signal_context_sp_offset;

  struct type *mmx_vector_type;
  struct type *ymm_vector_type;
  struct type *zmm_vector_type;
  struct type *i387_ext_type;
  struct type *bound_pair_type;
};

/* Raw register numbers of the 32-bit layout.  */
enum i386_regnum
{
  I386_EAX_REGNUM = 0,
  I386_ECX_REGNUM,
  I386_EDX_REGNUM,
  I386_EBX_REGNUM,
  I386_ESP_REGNUM,
  I386_EBP_REGNUM,
  I386_ESI_REGNUM,
  I386_EDI_REGNUM,
  I386_EIP_REGNUM,
  I386_EFLAGS_REGNUM,
  I386_CS_REGNUM,
  I386_SS_REGNUM,
  I386_DS_REGNUM,
  I386_ES_REGNUM,
  I386_FS_REGNUM,
  I386_GS_REGNUM,
  I386_ST0_REGNUM = 16,
  I386_FCTRL_REGNUM = 24,
  I386_FSTAT_REGNUM = 25,
  I386_FTAG_REGNUM = 26,
  I386_FISEG_REGNUM = 27,
  I386_FIOFF_REGNUM = 28,
  I386_FOSEG_REGNUM = 29,
  I386_FOOFF_REGNUM = 30,
  I386_FOP_REGNUM = 31,
  I386_XMM0_REGNUM = 32,
  I386_MXCSR_REGNUM = 40,
  I386_YMM0H_REGNUM = 41,
  I386_BND0R_REGNUM = 49,
  I386_BNDCFGU_REGNUM = 53,
  I386_BNDSTATUS_REGNUM = 54,
  I386_K0_REGNUM = 55,
  I386_ZMM0H_REGNUM = 63,
  I386_NUM_REGS = 71,
};

/* Raw registers of the core feature and of the core and SSE features.  */
#define I386_NUM_CORE_REGS 32
#define I386_SSE_NUM_REGS 41

/* XSAVE state components.  */
#define X86_XSTATE_X87 0x1
#define X86_XSTATE_SSE 0x2
#define X86_XSTATE_AVX 0x4
#define X86_XSTATE_MPX 0x18
#define X86_XSTATE_AVX512 0xe0

/* ------------------------------------------------------------------ */
/* Built-in target descriptions.  */

/* The feature prefixes a built description holds.  */
enum x86_feature_set
{
  X86_FEATURES_CORE = 1,
  X86_FEATURES_SSE = 2,
  X86_FEATURES_AVX = 3,
  X86_FEATURES_MPX = 4,
  X86_FEATURES_AVX512 = 5,
};

/* A new description with the x86 features up to FEATURES, in the 64-bit
   numbering when IS_64BIT.  */
struct target_desc *x86_desc_create (int is_64bit, int features);

extern const struct target_desc *x86_desc_amd64;
extern const struct target_desc *x86_desc_i386;
extern const struct target_desc *x86_desc_i386_mmx;
void x86_desc_build_amd64 (void);
void x86_desc_build_i386 (void);
void x86_desc_build_i386_mmx (void);

/* ------------------------------------------------------------------ */
/* The constructor and the register model.  */

struct kezarch *i386_arch_init (struct kezarch_info info,
				struct kezarch_list *arches);

/* The x86 part of the x86 architecture ARCH.  */
struct i386_tdep *i386_tdep_of (struct kezarch *arch);

/* Validate DESCRIPTION (TDEP's) and bind its registers in DATA.  */
int i386_check_description (struct i386_tdep *tdep,
			    struct tdesc_arch_registers *data);

const char *i386_pseudo_name (struct kezarch *arch, int regnum);
const char *i386_reg_name (struct kezarch *arch, int regnum);
struct type *i386_pseudo_type (struct kezarch *arch, int regnum);
struct value *i386_pseudo_read (struct kezarch *arch,
				struct regcache *regcache, int regnum);
void i386_pseudo_write (struct kezarch *arch, struct regcache *regcache,
			int regnum, const kez_byte *buf);
int i386_register_in_group (struct kezarch *arch, int regnum,
			    struct reggroup *group);
int i386_dwarf_regnum (struct kezarch *arch, int reg);
int i386_stabs_regnum (struct kezarch *arch, int reg);
int i386_needs_conversion (struct kezarch *arch, int regnum,
			   struct type *type);
int i386_register_to_value (struct stack_frame *frame, int regnum,
			    struct type *type, kez_byte *to,
			    int *optimizedp, int *unavailablep);
void i386_value_to_register (struct stack_frame *frame, int regnum,
			     struct type *type, const kez_byte *from);
void i386_supply_gregset (const struct regset *regset,
			  struct regcache *regcache, int regnum,
			  const void *gregs, size_t len);
void i386_collect_gregset (const struct regset *regset,
			   const struct regcache *regcache, int regnum,
			   void *gregs, size_t len);
/* The general-register set of the core-file methods.  */
extern const struct regset i386_gregset;

/* Register classes.  */
int i386_byte_regnum_p (struct kezarch *arch, int regnum);
int i386_word_regnum_p (struct kezarch *arch, int regnum);
int i386_dword_regnum_p (struct kezarch *arch, int regnum);
int i386_mmx_regnum_p (struct kezarch *arch, int regnum);
int i386_ymm_regnum_p (struct kezarch *arch, int regnum);
int i386_ymm_avx512_regnum_p (struct kezarch *arch, int regnum);
int i386_zmm_regnum_p (struct kezarch *arch, int regnum);
int i386_bnd_regnum_p (struct kezarch *arch, int regnum);
int i386_k_regnum_p (struct kezarch *arch, int regnum);
int i386_xmm_regnum_p (struct kezarch *arch, int regnum);
int i386_xmm_avx512_regnum_p (struct kezarch *arch, int regnum);
int i386_mxcsr_regnum_p (struct kezarch *arch, int regnum);
int i386_ymmh_regnum_p (struct kezarch *arch, int regnum);
int i386_ymmh_avx512_regnum_p (struct kezarch *arch, int regnum);
int i386_zmmh_regnum_p (struct kezarch *arch, int regnum);
int i386_fp_regnum_p (struct kezarch *arch, int regnum);
int i386_fpc_regnum_p (struct kezarch *arch, int regnum);

/* Small methods of every 32-bit x86 architecture.  */
const kez_byte *i386_breakpoint_bytes (struct kezarch *arch, CORE_ADDR *pc,
				       int *len);
int i386_print_insn (CORE_ADDR pc, struct disassemble_info *info);

/* The operand syntax of the probes in x86 programs ($ before integers,
   % before registers, parentheses around indirections).  */
void i386_probe_syntax_setup (struct kezarch *arch);

/* The OS/ABI set-ups of the constructor's own module.  */
void i386_elf_osabi_setup (struct kezarch_info info, struct kezarch *arch);
void i386_svr4_osabi_setup (struct kezarch_info info, struct kezarch *arch);
void i386_djgpp_osabi_setup (struct kezarch_info info, struct kezarch *arch);
enum kez_osabi i386_go32_object_sniffer (struct bfd *abfd);

/* ------------------------------------------------------------------ */
/* The 32-bit Windows OS/ABI.  */

enum kez_osabi win32_osabi_sniffer (struct bfd *abfd);
/* "Thread 0x%lx" for a thread with a light-weight-process number, else
   the process text (a static buffer the next call overwrites).  */
const char *win32_core_thread_name (struct kezarch *arch, struct ptid ptid);
/* The library-list document of the ".module" sections of the core file
   ABFD.  */
std::string win32_core_library_text (struct kezarch *arch, struct bfd *abfd);

/* ------------------------------------------------------------------ */
/* Services of the prologue analysis, the calling conventions and the
   instruction helpers that the constructor installs.  */

CORE_ADDR i386_skip_prologue (struct kezarch *arch, CORE_ADDR pc);
CORE_ADDR i386_after_main_call (struct kezarch *arch, CORE_ADDR pc);
CORE_ADDR i386_push_dummy_call (struct kezarch *arch, struct value *function,
				struct regcache *regcache, CORE_ADDR bp_addr,
				int nargs, struct value **args, CORE_ADDR sp,
				int struct_return, CORE_ADDR struct_addr);
enum return_value_convention
i386_return_value (struct kezarch *arch, struct value *function,
		   struct type *type, struct regcache *regcache,
		   kez_byte *readbuf, const kez_byte *writebuf);
/* The unwinders of 32-bit x86 frames, null while they are not part of
   the build.  */
const struct frame_unwinder *i386_epilogue_unwinder (void);
const struct frame_unwinder *i386_stack_tramp_unwinder (void);
const struct frame_unwinder *i386_sigtramp_unwinder (void);
const struct frame_unwinder *i386_prologue_unwinder (void);
const struct frame_base *i386_prologue_frame_base (void);
void i386_relocate_instruction (struct kezarch *arch, CORE_ADDR *to,
				CORE_ADDR oldloc);
int i386_insn_is_call (struct kezarch *arch, CORE_ADDR addr);
int i386_insn_is_ret (struct kezarch *arch, CORE_ADDR addr);
int i386_insn_is_jump (struct kezarch *arch, CORE_ADDR addr);
int i386_tracepoint_jump_fits (struct kezarch *arch, CORE_ADDR addr,
			       int *isize, char **msg);
CORE_ADDR i386_import_thunk_target (struct stack_frame *frame, CORE_ADDR pc,
				    const char *name);
int i386_probe_single_operand_p (struct kezarch *arch, const char *s);
int i386_probe_parse_operand (struct kezarch *arch,
			      struct stap_parse_info *p);
/* Send a name to the remote protocol's list of architectures whose XML
   descriptions it announces.  */
void remote_support_xml_add (const char *name);

/* ------------------------------------------------------------------ */
/* The x87 part.  */

struct type *i387_ext_type (struct kezarch *arch);
int i387_needs_conversion (struct kezarch *arch, int regnum,
			   struct type *type);
int i387_register_to_value (struct stack_frame *frame, int regnum,
			    struct type *type, kez_byte *to,
			    int *optimizedp, int *unavailablep);
void i387_value_to_register (struct stack_frame *frame, int regnum,
			     struct type *type, const kez_byte *from);
void i387_print_float_info (struct kezarch *arch, struct ui_file *file,
			    struct stack_frame *frame, const char *args);

#endif
