/* x86 and x86-64 architecture support: what the rest of the debugger
   reads.  */
#ifndef KEZ_I386_TDEP_H
#define KEZ_I386_TDEP_H

#include "defs.h"
#include "exceptions.h"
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

  int (*group_test) (struct kezarch *arch, int regnum, struct reggroup *group);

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
			    struct type *type, kez_byte *to, int *optimizedp,
			    int *unavailablep);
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

/* The 32-bit calling convention: arguments on the stack, small
   structures in registers as "struct-convention" and the OS/ABI say,
   floating-point results in st0.  */
CORE_ADDR i386_layout_call_args (struct kezarch *arch, struct value *function,
				 struct regcache *regcache, CORE_ADDR bp_addr,
				 int nargs, struct value **args, CORE_ADDR sp,
				 int struct_return, CORE_ADDR struct_addr);
enum return_value_convention
i386_returned_value (struct kezarch *arch, struct value *function,
		     struct type *type, struct regcache *regcache,
		     kez_byte *readbuf, const kez_byte *writebuf);
/* Whether arguments of TYPE start on a 16-byte boundary.  */
int i386_needs_16_alignment (struct type *type);
/* Mark the x87 stack as holding one value, in st0.  */
void i387_mark_single_result (struct kezarch *arch, struct regcache *regcache);
/* ------------------------------------------------------------------ */
/* Prologue analysis and the unwinders of 32-bit frames.  */

/* Run BODY; an error that says something is not available is swallowed,
   every other one passes on.  */
template <typename F>
inline void
run_swallowing_unavailable (F body)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, body);
  if (rec.reason < 0 && rec.error != ERR_NOT_AVAILABLE)
    exception_raise (rec);
}

#define I386_MAX_MATCHED_INSN_LEN 6

/* An instruction pattern: byte I of the code matches when (byte AND
   mask[I]) = insn[I].  Lists end with a length of 0.  */
struct i386_byte_pattern
{
  int len;
  kez_byte insn[I386_MAX_MATCHED_INSN_LEN];
  kez_byte mask[I386_MAX_MATCHED_INSN_LEN];
};

int i386_match_pattern (CORE_ADDR pc, const struct i386_byte_pattern *pattern);
const struct i386_byte_pattern *
i386_find_pattern (CORE_ADDR pc, const struct i386_byte_pattern *list);
/* Whether PC is at one of the instructions of the sequence LIST.  */
int i386_inside_sequence_p (CORE_ADDR pc,
			    const struct i386_byte_pattern *list);
/* PC, or the target of the jump at PC.  */
CORE_ADDR i386_jump_target_or_self (struct kezarch *arch, CORE_ADDR pc);

/* Registers whose save slots a prologue cache records (eax up to gs).  */
#define I386_NUM_SAVED_REGS 16

/* What one frame's prologue (or epilogue, or signal context) tells about
   it.  */
struct i386_prologue_cache
{
  CORE_ADDR frame_base_addr;
  int complete;
  int64_t sp_to_base;
  CORE_ADDR func_start;
  /* An offset from the frame base while the cache is built, then the
     address of the caller's value; -1 when not saved.  */
  int64_t save_slots[I386_NUM_SAVED_REGS];
  CORE_ADDR caller_sp;
  int32_t realign_reg;
  int return_pc_in_eax;
  int64_t locals_size;
};

void i386_prologue_cache_init (struct i386_prologue_cache *cache);
/* Analyse the prologue of the function starting at PC for a frame stopped
   at CURRENT_PC; the address of the first instruction not analysed
   (never beyond CURRENT_PC).  */
CORE_ADDR i386_scan_prologue (struct kezarch *arch, CORE_ADDR pc,
			      CORE_ADDR current_pc,
			      struct i386_prologue_cache *cache);
/* The address after the prologue of the function at START_PC.  */
CORE_ADDR i386_after_prologue (struct kezarch *arch, CORE_ADDR start_pc);
/* Past a call to "__main" at PC.  */
CORE_ADDR i386_after_main_call (struct kezarch *arch, CORE_ADDR pc);

/* The caches of THIS_FRAME, built once in *THIS_CACHE.  */
struct i386_prologue_cache *i386_frame_cache (struct stack_frame *this_frame,
					      void **this_cache);
struct i386_prologue_cache *
i386_epilogue_cache (struct stack_frame *this_frame, void **this_cache);
/* The caller's value of REGNUM by CACHE.  */
struct value *i386_frame_prev_register (struct stack_frame *this_frame,
					struct i386_prologue_cache *cache,
					int regnum);

const struct frame_unwinder *i386_epilogue_unwinder (void);
/* Whether the frame stopped on a ret at PC is left to the call-frame
   information: the unit of PC vouches for that information in
   epilogues, and there is such information for PC.  A unit built
   without any has nothing to vouch for, so its ret frames belong to the
   epilogue unwinders.  */
int i386_epilogue_left_to_cfi (CORE_ADDR pc);

/* Compiles into AX the place of the return address of a frame with a
   frame pointer, FP_REGNUM: the memory WORD_SIZE bytes above it, of the
   type of PC_REGNUM.  */
struct agent_expr;
struct axs_value;
void x86_return_address_agent_expr (struct kezarch *arch,
				    struct agent_expr *ax,
				    struct axs_value *value, int fp_regnum,
				    int pc_regnum, int word_size);
const struct frame_unwinder *i386_stack_thunk_unwinder (void);
const struct frame_unwinder *i386_signal_unwinder (void);
const struct frame_unwinder *i386_prologue_unwinder (void);
const struct frame_base *i386_prologue_frame_base (void);

/* The first byte of INSN (MAX_LEN bytes) that is not a prefix, or null
   when all are.  */
const kez_byte *i386_prefix_end (const kez_byte *insn, int max_len);
/* Whether INSN (after its prefixes) is a direct, far or indirect call.  */
int i386_is_call_insn (const kez_byte *insn);
/* Classification of the instruction at ADDR.  */
int i386_classify_call (struct kezarch *arch, CORE_ADDR addr);
int i386_classify_ret (struct kezarch *arch, CORE_ADDR addr);
int i386_classify_jump (struct kezarch *arch, CORE_ADDR addr);
int i386_classify_syscall (struct kezarch *arch, CORE_ADDR addr);
/* Copy the instruction at OLDLOC to *TO so that it does the same there,
   advancing *TO past what was written.  */
void i386_copy_into_pad (struct kezarch *arch, CORE_ADDR *to,
			 CORE_ADDR oldloc);
/* Whether the instruction at ADDR is long enough for a fast tracepoint's
   jump; its length in *ISIZE and, when too short, a message in *MSG (to
   be freed).  */
int i386_tracepoint_jump_fits (struct kezarch *arch, CORE_ADDR addr,
			       int *isize, char **msg);
/* The function an import thunk (jmp through an "__imp_" slot) at PC
   leads to; 1 when NAME is given and PC is such a thunk; 0 when not.  */
CORE_ADDR i386_import_thunk_target (struct stack_frame *frame, CORE_ADDR pc,
				    const char *name);
int i386_probe_single_operand_p (struct kezarch *arch, const char *s);
int i386_probe_parse_operand (struct kezarch *arch, struct stap_parse_info *p);

/* ------------------------------------------------------------------ */
/* The x87 part.  */

struct type *i387_ext_type (struct kezarch *kezarch);
int i387_needs_conversion (struct kezarch *kezarch, int regnum,
			   struct type *type);
int i387_register_to_value (struct stack_frame *frame, int regnum,
			    struct type *type, kez_byte *to, int *optimizedp,
			    int *unavailablep);
void i387_value_to_register (struct stack_frame *frame, int regnum,
			     struct type *type, const kez_byte *from);
void i387_print_float_info (struct kezarch *kezarch, struct ui_file *file,
			    struct stack_frame *frame, const char *args);

#endif
