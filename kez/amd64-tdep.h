/* x86-64 architecture support: the 64-bit register model, its prologue
   analysis and frame base, the epilogue unwinder, the 64-bit Windows
   OS/ABI with its calling convention and unwinder, and the GNU/Linux
   OS/ABI with the System V calling convention.  */
#ifndef KEZ_AMD64_TDEP_H
#define KEZ_AMD64_TDEP_H

#include "defs.h"
#include "kezarch.h"

#include <stdint.h>

struct frame_unwinder;
struct frame_base;
struct regcache;
struct value;

/* Raw register numbers of the 64-bit layout.  */
enum amd64_regnum
{
  AMD64_RAX_REGNUM = 0,
  AMD64_RBX_REGNUM = 1,
  AMD64_RCX_REGNUM = 2,
  AMD64_RDX_REGNUM = 3,
  AMD64_RSI_REGNUM = 4,
  AMD64_RDI_REGNUM = 5,
  AMD64_RBP_REGNUM = 6,
  AMD64_RSP_REGNUM = 7,
  AMD64_R8_REGNUM = 8,
  AMD64_R9_REGNUM = 9,
  AMD64_R10_REGNUM = 10,
  AMD64_R11_REGNUM = 11,
  AMD64_R12_REGNUM = 12,
  AMD64_R13_REGNUM = 13,
  AMD64_R14_REGNUM = 14,
  AMD64_R15_REGNUM = 15,
  AMD64_RIP_REGNUM = 16,
  AMD64_EFLAGS_REGNUM = 17,
  AMD64_CS_REGNUM = 18,
  AMD64_SS_REGNUM = 19,
  AMD64_DS_REGNUM = 20,
  AMD64_ES_REGNUM = 21,
  AMD64_FS_REGNUM = 22,
  AMD64_GS_REGNUM = 23,
  AMD64_ST0_REGNUM = 24,
  AMD64_ST1_REGNUM = 25,
  AMD64_FCTRL_REGNUM = 32,
  AMD64_FSTAT_REGNUM = 33,
  AMD64_FTAG_REGNUM = 34,
  AMD64_XMM0_REGNUM = 40,
  AMD64_XMM1_REGNUM = 41,
  AMD64_MXCSR_REGNUM = 56,
  AMD64_YMM0H_REGNUM = 57,
  AMD64_YMM15H_REGNUM = 72,
  AMD64_BND0R_REGNUM = 73,
  AMD64_BND3R_REGNUM = 76,
  AMD64_BNDCFGU_REGNUM = 77,
  AMD64_BNDSTATUS_REGNUM = 78,
  AMD64_XMM16_REGNUM = 79,
  AMD64_XMM31_REGNUM = 94,
  AMD64_YMM16H_REGNUM = 95,
  AMD64_YMM31H_REGNUM = 110,
  AMD64_K0_REGNUM = 111,
  AMD64_K7_REGNUM = 118,
  AMD64_ZMM0H_REGNUM = 119,
  AMD64_ZMM31H_REGNUM = 150,
  AMD64_NUM_REGS = 151,
};

/* ------------------------------------------------------------------ */
/* The 64-bit set-up and register model.  */

/* Turn the x86 vector ARCH under construction into an x86-64 one (called
   from an OS/ABI handler).  */
void amd64_arch_setup (struct kezarch_info info, struct kezarch *arch);

/* The register number of DWARF (and stabs) register REG, or -1 after a
   warning.  */
int amd64_dwarf_to_regnum (struct kezarch *arch, int reg);

/* Our numbers of the general registers in the numbering of the x86
   instruction encoding (rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi, r8-r15),
   which the Windows unwind codes use too.  */
extern const int amd64_encoding_regnum[16];

const char *amd64_pseudo_reg_name (struct kezarch *arch, int regnum);
struct value *amd64_pseudo_reg_read (struct kezarch *arch,
				     struct regcache *regcache, int regnum);
void amd64_pseudo_reg_write (struct kezarch *arch, struct regcache *regcache,
			     int regnum, const kez_byte *buf);

CORE_ADDR amd64_align_frame (struct kezarch *arch, CORE_ADDR addr);
struct frame_id amd64_dummy_frame_id (struct kezarch *arch,
				      struct stack_frame *this_frame);
int amd64_longjmp_target (struct stack_frame *frame, CORE_ADDR *pc);

/* ------------------------------------------------------------------ */
/* Prologue analysis, frame base and the epilogue unwinder.  */

/* Number of registers whose save slots a prologue cache records (rax up
   to gs).  */
#define AMD64_NUM_SAVED_REGS 24

/* What one frame's prologue (or final ret) tells about it.  */
struct amd64_prologue_cache
{
  CORE_ADDR frame_base_addr;
  int complete;
  int64_t sp_to_base;
  CORE_ADDR func_start;
  /* An offset from the frame base while the cache is built, then the
     address of the caller's value; -1 when not saved.  */
  int64_t save_slots[AMD64_NUM_SAVED_REGS];
  CORE_ADDR caller_sp;
  int32_t realign_reg;
  int frameless;
};

/* A cache with the initial values of the analysis.  */
void amd64_prologue_cache_init (struct amd64_prologue_cache *cache);

/* Analyse the prologue of the function starting at PC for a frame stopped
   at CURRENT; the address after the recognised prologue (never beyond
   CURRENT).  */
CORE_ADDR amd64_scan_prologue (struct kezarch *arch, CORE_ADDR pc,
			       CORE_ADDR current,
			       struct amd64_prologue_cache *cache);

/* The prologue cache of THIS_FRAME, built once in *THIS_CACHE.  */
struct amd64_prologue_cache *
amd64_prologue_cache_build (struct stack_frame *this_frame, void **this_cache);

/* The caller's value of register REGNUM of THIS_FRAME by its prologue
   CACHE.  */
struct value *amd64_frame_prev_register (struct stack_frame *this_frame,
					 struct amd64_prologue_cache *cache,
					 int regnum);

/* The default frame base and the unwinder of frames stopped on ret.  */
const struct frame_base *amd64_default_frame_base (void);
const struct frame_unwinder *amd64_on_ret_unwinder (void);

/* ------------------------------------------------------------------ */
/* Instruction classification and relocation, installed by the set-up.  */

/* Where the parts of one decoded instruction sit (offsets from
   insn_bytes; -1 when absent).  */
struct amd64_insn_layout
{
  const kez_byte *insn_bytes;
  int32_t opcode_bytes;
  int32_t rex_at;
  int32_t opcode_at;
  int32_t modrm_at;
};

/* The first byte at INSN that is not a legacy prefix.  */
const kez_byte *amd64_past_legacy_prefixes (const kez_byte *insn);
/* Decode the instruction at INSN (at least 16 readable bytes) into
   DETAILS.  */
void amd64_insn_layout_decode (const kez_byte *insn,
			       struct amd64_insn_layout *details);
int amd64_is_indirect_jmp (const struct amd64_insn_layout *details);
int amd64_is_jmp (const struct amd64_insn_layout *details);
int amd64_is_indirect_call (const struct amd64_insn_layout *details);
int amd64_is_call (const struct amd64_insn_layout *details);
int amd64_is_ret (const struct amd64_insn_layout *details);

int amd64_call_insn_at (struct kezarch *arch, CORE_ADDR addr);
int amd64_ret_insn_at (struct kezarch *arch, CORE_ADDR addr);
int amd64_jump_insn_at (struct kezarch *arch, CORE_ADDR addr);
void amd64_relocate_insn (struct kezarch *arch, CORE_ADDR *to,
			  CORE_ADDR oldloc);

/* ------------------------------------------------------------------ */
/* The 64-bit Windows OS/ABI.  */

/* The OS/ABI handler of 64-bit Windows programs.  */
void amd64_windows_arch_setup (struct kezarch_info info, struct kezarch *arch);

/* Find the exception-directory entry covering PC: 0 with its unwind
   information address (0 when no entry covers PC), the image base and
   the function's range relative to it; -1 when PC is in no section of an
   object file or target memory cannot be read.  */
int amd64_windows_find_unwind_data (struct kezarch *arch, CORE_ADDR pc,
				    CORE_ADDR *unwind_info,
				    CORE_ADDR *image_base,
				    CORE_ADDR *start_rva, CORE_ADDR *end_rva);

/* Where one frame's caller keeps its registers, by the unwind codes.  */
struct amd64_win_unwind_cache
{
  CORE_ADDR module_base;
  CORE_ADDR func_begin_rva;
  CORE_ADDR func_end_rva;
  CORE_ADDR frame_pc;
  CORE_ADDR frame_rsp;
  CORE_ADDR saved_gpr_at[16];
  CORE_ADDR saved_xmm_at[16];
  CORE_ADDR ret_addr_at;
  CORE_ADDR caller_rsp_at;
  CORE_ADDR caller_rsp;
  /* Zero when the pc or a register the unwind codes need could not be
     had (a trace frame that did not collect them): the frame cannot be
     unwound.  */
  int available;
};

/* Fill CACHE (whose image base, function range, pc and rsp are set) from
   the unwind information at UNWIND_INFO (relative to the image base).  */
void amd64_windows_frame_decodes_insn (struct stack_frame *this_frame,
				       struct amd64_win_unwind_cache *cache,
				       CORE_ADDR unwind_info);

/* The unwinder of 64-bit Windows frames; it takes every frame.  */
const struct frame_unwinder *amd64_win_frame_unwinder (void);

/* The Windows x64 calling convention.  */
CORE_ADDR amd64_windows_dummy_call (struct kezarch *arch,
				    struct value *function,
				    struct regcache *regcache,
				    CORE_ADDR bp_addr, int nargs,
				    struct value **args, CORE_ADDR sp,
				    int struct_return, CORE_ADDR struct_addr);
enum return_value_convention
amd64_windows_return_location (struct kezarch *arch, struct value *function,
			       struct type *type, struct regcache *regcache,
			       kez_byte *readbuf, const kez_byte *writebuf);
CORE_ADDR amd64_windows_prologue_end (struct kezarch *arch, CORE_ADDR pc);
CORE_ADDR amd64_windows_skip_main_call (struct kezarch *arch, CORE_ADDR pc);
CORE_ADDR amd64_windows_import_target (struct stack_frame *frame,
				       CORE_ADDR pc);

/* ------------------------------------------------------------------ */
/* The x86-64 GNU/Linux OS/ABI and its System V calling convention.  */

/* Classes of the eightbytes of a value.  */
enum amd64_reg_class
{
  AMD64_INTEGER,
  AMD64_SSE,
  AMD64_SSEUP,
  AMD64_X87,
  AMD64_X87UP,
  AMD64_COMPLEX_X87,
  AMD64_NO_CLASS,
  AMD64_MEMORY,
};

/* The classes of the two eightbytes of a value of TYPE.  */
void amd64_sysv_classify (struct type *type, enum amd64_reg_class theclass[2]);

CORE_ADDR
amd64_sysv_push_dummy_call (struct kezarch *arch, struct value *function,
			    struct regcache *regcache, CORE_ADDR bp_addr,
			    int nargs, struct value **args, CORE_ADDR sp,
			    int struct_return, CORE_ADDR struct_addr);
enum return_value_convention
amd64_sysv_return_value (struct kezarch *arch, struct value *function,
			 struct type *type, struct regcache *regcache,
			 kez_byte *readbuf, const kez_byte *writebuf);
CORE_ADDR amd64_sysv_skip_prologue (struct kezarch *arch, CORE_ADDR start_pc);

/* The start of the signal trampoline whose first or syscall instruction
   is at PC, or 0.  */
CORE_ADDR amd64_linux_sigtramp_start (CORE_ADDR pc);

/* The OS/ABI handler of x86-64 GNU/Linux programs.  */
void amd64_linux_arch_setup (struct kezarch_info info, struct kezarch *arch);

/* The OS/ABI of an x86-64 ELF file: what its note says, else
   GNU/Linux.  */
enum kez_osabi amd64_linux_elf_sniffer (struct bfd *abfd);

#endif
