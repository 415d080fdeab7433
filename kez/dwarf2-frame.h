/* Call-frame information: the .eh_frame and .debug_frame tables of an
   object file, the rules they give for each code address, and the frame
   unwinders built on them.  */
#ifndef KEZ_DWARF2_FRAME_H
#define KEZ_DWARF2_FRAME_H

#include "defs.h"
#include "kez_bfd.h"
#include "frame-id.h"

#include <memory>
#include <vector>

struct objfile;
struct stack_frame;
struct frame_unwinder;
struct value;

/* How the caller's value of one register is found.  */
enum dwarf2_frame_reg_rule
{
  REG_UNSPECIFIED = 0,
  REG_UNDEFINED = 1,
  REG_SAVED_OFFSET = 2,
  REG_SAVED_REG = 3,
  REG_SAVED_EXP = 4,
  REG_SAME_VALUE = 5,
  REG_SAVED_VAL_OFFSET = 6,
  REG_SAVED_VAL_EXP = 7,
  REG_FN = 8,
  REG_RA = 9,
  REG_RA_OFFSET = 10,
  REG_CFA = 11,
  REG_CFA_OFFSET = 12,
};

typedef struct value *cfi_reg_fn_ftype (struct stack_frame *this_frame,
					void **this_cache, int regnum);

struct frame_reg_rule
{
  union
  {
    ULONGEST reg;
    LONGEST offset;
    const kez_byte *exp;
    cfi_reg_fn_ftype *fn;
  } loc;
  ULONGEST exp_len;
  enum dwarf2_frame_reg_rule how;
};

/* The section being read.  */
struct frame_comp_unit
{
  struct bfd *abfd;
  struct objfile *objfile;
  const kez_byte *dwarf_frame_buffer;
  ULONGEST dwarf_frame_size;
  asection *dwarf_frame_section;
  CORE_ADDR dbase;
  CORE_ADDR tbase;
};

struct frame_cie
{
  struct frame_comp_unit *unit;
  ULONGEST cie_pointer;
  ULONGEST code_alignment_factor;
  LONGEST data_alignment_factor;
  ULONGEST return_address_register;
  const kez_byte *initial_instructions;
  const kez_byte *end;
  const char *augmentation;
  kez_byte encoding;
  int addr_size;
  int ptr_size;
  unsigned char saw_z_augmentation;
  unsigned char signal_frame;
  unsigned char version;
  unsigned char segment_size;
};

struct frame_fde
{
  struct frame_cie *cie;
  CORE_ADDR initial_location;
  CORE_ADDR address_range;
  const kez_byte *instructions;
  const kez_byte *end;
  unsigned char eh_frame_p;
};

struct cie_table
{
  int num_entries;
  struct frame_cie **entries;
};

struct fde_table
{
  int num_entries;
  struct frame_fde **entries;
};

/* Kinds of CFA rules.  */
enum
{
  CFA_UNSET = 0,
  CFA_REG_OFFSET = 1,
  CFA_EXP = 2,
};

/* A register set with its CFA rule.  */
struct frame_state_regs
{
  std::vector<struct frame_reg_rule> reg;
  LONGEST cfa_offset = 0;
  ULONGEST cfa_reg = 0;
  int cfa_how = CFA_UNSET;
  const kez_byte *cfa_exp = nullptr;
  /* The set saved by DW_CFA_remember_state.  */
  std::unique_ptr<struct frame_state_regs> prev;

  frame_state_regs () = default;
  /* A copy without the saved sets.  */
  frame_state_regs (const frame_state_regs &other)
      : reg (other.reg), cfa_offset (other.cfa_offset),
	cfa_reg (other.cfa_reg), cfa_how (other.cfa_how),
	cfa_exp (other.cfa_exp)
  {
  }
  frame_state_regs &
  operator= (const frame_state_regs &other)
  {
    if (this == &other)
      return *this;
    reg = other.reg;
    cfa_offset = other.cfa_offset;
    cfa_reg = other.cfa_reg;
    cfa_how = other.cfa_how;
    cfa_exp = other.cfa_exp;
    prev.reset ();
    return *this;
  }
};

struct frame_state
{
  struct frame_state_regs regs;
  CORE_ADDR pc = 0;
  /* The set after the CIE's program, used by DW_CFA_restore; empty while
     the CIE's program runs.  */
  struct frame_state_regs initial;
  int initial_set = 0;
  LONGEST data_align = 0;
  ULONGEST code_align = 0;
  ULONGEST retaddr_column = 0;
  int armcc_cfa_offsets_sf = 0;
  int armcc_cfa_offsets_reversed = 0;
};

/* The per-frame cache of the unwinders.  */
struct dwarf2_frame_cache
{
  CORE_ADDR cfa;
  int unavailable_retaddr;
  int undefined_retaddr;
  struct frame_reg_rule *reg;
  struct frame_reg_rule retaddr_reg;
  int addr_size;
  CORE_ADDR text_offset;
  int checked_tailcall_bottom;
  void *tailcall_cache;
  LONGEST entry_cfa_sp_offset;
  int entry_cfa_sp_offset_p;
};

/* Operations an architecture may replace.  */
typedef void cfi_init_reg_ftype (struct kezarch *arch, int regnum,
				 struct frame_reg_rule *reg,
				 struct stack_frame *this_frame);
typedef int cfi_signal_frame_p_ftype (struct kezarch *arch,
				      struct stack_frame *this_frame);
typedef int cfi_adjust_regnum_ftype (struct kezarch *arch, int regnum,
				     int eh_frame_p);

/* Read both sections of OBJFILE and attach its FDE table.  */
void build_frame_tables (struct objfile *objfile);
/* The FDE covering *PC in the current program space, or null; on success
   *PC becomes the FDE's relocated start.  */
struct frame_fde *dwarf2_frame_find_fde (CORE_ADDR *pc, CORE_ADDR *out_offset);
/* The FDE table of OBJFILE, built on demand.  */
const struct fde_table *cfi_objfile_fde_table (struct objfile *objfile);

CORE_ADDR read_encoded_pointer (struct frame_comp_unit *unit,
				kez_byte encoding, int ptr_len,
				const kez_byte *buf, const kez_byte *end,
				unsigned int *bytes_read_ptr,
				CORE_ADDR func_base);
const kez_byte *run_cfa_program (struct frame_fde *fde,
				 const kez_byte *insn_ptr,
				 const kez_byte *insn_end,
				 struct kezarch *arch, CORE_ADDR pc,
				 struct frame_state *fs);
void find_producer_quirks (struct frame_state *fs, struct frame_fde *fde);
CORE_ADDR cfi_evaluate_expression (const kez_byte *exp, ULONGEST len,
				   int addr_size, CORE_ADDR offset,
				   struct stack_frame *this_frame,
				   CORE_ADDR initial,
				   int initial_in_stack_memory);
/* The CFA of THIS_FRAME, for DW_OP_call_frame_cfa.  */
CORE_ADDR cfi_frame_cfa (struct stack_frame *this_frame);
struct dwarf2_frame_cache *dwarf2_frame_cache (struct stack_frame *this_frame,
					       void **this_cache);

/* Append the tail-call, normal and signal-frame unwinders to ARCH's
   list.  */
void cfi_append_unwinders (struct kezarch *arch);

extern const struct frame_unwinder cfi_frame_unwind;
extern const struct frame_unwinder cfi_signal_frame_unwind;

/* The chains of tail calls between functions, worked out from the call
   sites the symbol tables record (dwarf2-frame-tailcall.cc).  */
struct call_site;

/* The tail calls that must have happened between a caller and a callee:
   the first CALLERS entries are known to follow the caller, the last
   CALLEES entries to precede the callee; both are LENGTH when the chain
   is fully determined.  */
struct tail_call_chain
{
  unsigned int callers;
  unsigned int callees;
  unsigned int length;
  struct call_site *call_site[1];
};

/* The chain of tail calls from the call at CALLER_PC to the function
   containing CALLEE_PC (heap, the caller frees it), or null when it
   cannot be determined.  */
struct tail_call_chain *find_tail_call_chain (struct kezarch *arch,
					      CORE_ADDR caller_pc,
					      CORE_ADDR callee_pc);

/* The address of the function CALL_SITE calls where no frame is needed
   to tell it (its target is no DWARF block); an error of kind
   ERR_NO_ENTRY_VALUE otherwise.  */
CORE_ADDR
call_site_target_address_without_frame (struct kezarch *call_site_arch,
					struct call_site *call_site);
/* The tail-call sites of the function starting at ADDR; an error of kind
   ERR_NO_ENTRY_VALUE when no function starts there.  */
struct call_site *func_addr_to_tail_call_list (struct kezarch *arch,
					       CORE_ADDR addr);
/* The print name of the function at ADDR, or "???".  */
const char *function_name_at (CORE_ADDR addr);

/* "set debug entry-values".  */
extern unsigned int entry_value_debug_level;

/* Tail calls (dwarf2-frame-tailcall.cc).  Decide once whether THIS_FRAME
   is the bottom of a chain of tail calls, storing the chain's cache in
   *TAILCALL_CACHEP when it is.  */
void dwarf2_tailcall_sniffer_first (struct stack_frame *this_frame,
				    void **tailcall_cachep,
				    const LONGEST *entry_cfa_sp_offsetp);
/* The pc or stack pointer the chain gives THIS_FRAME's caller, or null
   for the other registers.  */
struct value *tailcall_prev_register_first (struct stack_frame *this_frame,
					    void **tailcall_cachep,
					    int regnum);
/* Drop the bottom frame's reference to its chain's cache.  */
void tailcall_cache_release (void *tailcall_cache);
extern const struct frame_unwinder tailcall_frame_unwind;

#endif
