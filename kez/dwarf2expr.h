/* The DWARF expression evaluator: a stack machine over values that asks
   its client for registers, memory and everything else it cannot know,
   and the operation and call-frame instruction codes of the DWARF
   formats.  */
#ifndef KEZ_DWARF2EXPR_H
#define KEZ_DWARF2EXPR_H

#include "defs.h"

struct value;
struct type;

/* Operation codes of DWARF expressions (versions 2 to 4 and the GNU
   extensions).  */
enum dwarf_location_atom
{
  DW_OP_addr = 0x03,
  DW_OP_deref = 0x06,
  DW_OP_const1u = 0x08,
  DW_OP_const1s = 0x09,
  DW_OP_const2u = 0x0a,
  DW_OP_const2s = 0x0b,
  DW_OP_const4u = 0x0c,
  DW_OP_const4s = 0x0d,
  DW_OP_const8u = 0x0e,
  DW_OP_const8s = 0x0f,
  DW_OP_constu = 0x10,
  DW_OP_consts = 0x11,
  DW_OP_dup = 0x12,
  DW_OP_drop = 0x13,
  DW_OP_over = 0x14,
  DW_OP_pick = 0x15,
  DW_OP_swap = 0x16,
  DW_OP_rot = 0x17,
  DW_OP_xderef = 0x18,
  DW_OP_abs = 0x19,
  DW_OP_and = 0x1a,
  DW_OP_div = 0x1b,
  DW_OP_minus = 0x1c,
  DW_OP_mod = 0x1d,
  DW_OP_mul = 0x1e,
  DW_OP_neg = 0x1f,
  DW_OP_not = 0x20,
  DW_OP_or = 0x21,
  DW_OP_plus = 0x22,
  DW_OP_plus_uconst = 0x23,
  DW_OP_shl = 0x24,
  DW_OP_shr = 0x25,
  DW_OP_shra = 0x26,
  DW_OP_xor = 0x27,
  DW_OP_bra = 0x28,
  DW_OP_eq = 0x29,
  DW_OP_ge = 0x2a,
  DW_OP_gt = 0x2b,
  DW_OP_le = 0x2c,
  DW_OP_lt = 0x2d,
  DW_OP_ne = 0x2e,
  DW_OP_skip = 0x2f,
  DW_OP_lit0 = 0x30,
  DW_OP_lit1 = 0x31,
  DW_OP_lit2 = 0x32,
  DW_OP_lit3 = 0x33,
  DW_OP_lit4 = 0x34,
  DW_OP_lit5 = 0x35,
  DW_OP_lit31 = 0x4f,
  DW_OP_reg0 = 0x50,
  DW_OP_reg1 = 0x51,
  DW_OP_reg3 = 0x53,
  DW_OP_reg5 = 0x55,
  DW_OP_reg6 = 0x56,
  DW_OP_reg7 = 0x57,
  DW_OP_reg31 = 0x6f,
  DW_OP_breg0 = 0x70,
  DW_OP_breg3 = 0x73,
  DW_OP_breg6 = 0x76,
  DW_OP_breg7 = 0x77,
  DW_OP_breg31 = 0x8f,
  DW_OP_regx = 0x90,
  DW_OP_fbreg = 0x91,
  DW_OP_bregx = 0x92,
  DW_OP_piece = 0x93,
  DW_OP_deref_size = 0x94,
  DW_OP_xderef_size = 0x95,
  DW_OP_nop = 0x96,
  DW_OP_push_object_address = 0x97,
  DW_OP_call2 = 0x98,
  DW_OP_call4 = 0x99,
  DW_OP_call_ref = 0x9a,
  DW_OP_form_tls_address = 0x9b,
  DW_OP_call_frame_cfa = 0x9c,
  DW_OP_bit_piece = 0x9d,
  DW_OP_implicit_value = 0x9e,
  DW_OP_stack_value = 0x9f,
  DW_OP_GNU_push_tls_address = 0xe0,
  DW_OP_GNU_uninit = 0xf0,
  DW_OP_GNU_encoded_addr = 0xf1,
  DW_OP_GNU_implicit_pointer = 0xf2,
  DW_OP_GNU_entry_value = 0xf3,
  DW_OP_GNU_const_type = 0xf4,
  DW_OP_GNU_regval_type = 0xf5,
  DW_OP_GNU_deref_type = 0xf6,
  DW_OP_GNU_convert = 0xf7,
  DW_OP_GNU_reinterpret = 0xf9,
  DW_OP_GNU_parameter_ref = 0xfa,
  DW_OP_GNU_addr_index = 0xfb,
  DW_OP_GNU_const_index = 0xfc,
};

/* Call-frame instructions.  The first three carry their operand in the
   low six bits.  */
enum dwarf_call_frame_info
{
  DW_CFA_advance_loc = 0x40,
  DW_CFA_offset = 0x80,
  DW_CFA_restore = 0xc0,
  DW_CFA_nop = 0x00,
  DW_CFA_set_loc = 0x01,
  DW_CFA_advance_loc1 = 0x02,
  DW_CFA_advance_loc2 = 0x03,
  DW_CFA_advance_loc4 = 0x04,
  DW_CFA_offset_extended = 0x05,
  DW_CFA_restore_extended = 0x06,
  DW_CFA_undefined = 0x07,
  DW_CFA_same_value = 0x08,
  DW_CFA_register = 0x09,
  DW_CFA_remember_state = 0x0a,
  DW_CFA_restore_state = 0x0b,
  DW_CFA_def_cfa = 0x0c,
  DW_CFA_def_cfa_register = 0x0d,
  DW_CFA_def_cfa_offset = 0x0e,
  DW_CFA_def_cfa_expression = 0x0f,
  DW_CFA_expression = 0x10,
  DW_CFA_offset_extended_sf = 0x11,
  DW_CFA_def_cfa_sf = 0x12,
  DW_CFA_def_cfa_offset_sf = 0x13,
  DW_CFA_val_offset = 0x14,
  DW_CFA_val_offset_sf = 0x15,
  DW_CFA_val_expression = 0x16,
  DW_CFA_GNU_window_save = 0x2d,
  DW_CFA_GNU_args_size = 0x2e,
  DW_CFA_GNU_negative_offset_extended = 0x2f,
};

/* Pointer encodings of the exception-handling frame format.  */
enum
{
  DW_EH_PE_absptr = 0x00,
  DW_EH_PE_omit = 0xff,
  DW_EH_PE_uleb128 = 0x01,
  DW_EH_PE_udata2 = 0x02,
  DW_EH_PE_udata4 = 0x03,
  DW_EH_PE_udata8 = 0x04,
  DW_EH_PE_sleb128 = 0x09,
  DW_EH_PE_sdata2 = 0x0a,
  DW_EH_PE_sdata4 = 0x0b,
  DW_EH_PE_sdata8 = 0x0c,
  DW_EH_PE_signed = 0x08,
  DW_EH_PE_pcrel = 0x10,
  DW_EH_PE_textrel = 0x20,
  DW_EH_PE_datarel = 0x30,
  DW_EH_PE_funcrel = 0x40,
  DW_EH_PE_aligned = 0x50,
  DW_EH_PE_indirect = 0x80,
};

/* Where the result of an evaluation lives.  */
enum dwarf_value_location
{
  LOCATION_MEMORY = 0,
  LOCATION_REGISTER = 1,
  LOCATION_STACK = 2,
  LOCATION_LITERAL = 3,
  LOCATION_OPTIMIZED_OUT = 4,
  LOCATION_IMPLICIT_POINTER = 5,
};

struct dwarf_stack_entry
{
  struct value *value;
  /* The value is an address known to lie on the program's stack.  */
  int in_stack_memory;
};

/* One part of a composite location.  */
struct dwarf_location_piece
{
  enum dwarf_value_location location;
  union
  {
    struct
    {
      CORE_ADDR addr;
      int in_stack_memory;
    } mem;
    /* A DWARF register number.  */
    int regno;
    struct value *value;
    struct
    {
      const kez_byte *data;
      ULONGEST length;
    } literal;
    struct
    {
      ULONGEST die;
      LONGEST offset;
    } ptr;
  } v;
  /* Size of the part in bits.  */
  ULONGEST size;
  /* Bit offset of the part within its source (DW_OP_bit_piece).  */
  ULONGEST offset;
};

struct dwarf_expr_state;

/* What the evaluator asks of its client.  Slots that take a context
   rather than the baton may evaluate further expressions in it.  */
struct dwarf_expr_client_ops
{
  CORE_ADDR (*read_register_address) (void *baton, int dwarf_regnum);
  struct value *(*read_register_value) (void *baton, struct type *type,
					int dwarf_regnum);
  void (*read_memory_bytes) (void *baton, kez_byte *buf, CORE_ADDR addr,
			     size_t len);
  void (*frame_base_expression) (void *baton, const kez_byte **start,
				 size_t *length);
  CORE_ADDR (*frame_cfa) (void *baton);
  CORE_ADDR (*frame_pc) (void *baton);
  CORE_ADDR (*tls_address) (void *baton, CORE_ADDR offset);
  void (*call_die) (struct dwarf_expr_state *ctx, ULONGEST die_offset);
  struct type *(*base_type) (struct dwarf_expr_state *ctx,
			     ULONGEST die_offset);
  void (*push_entry_value) (struct dwarf_expr_state *ctx, int kind,
			    ULONGEST reg_or_offset, int deref_size);
  CORE_ADDR (*address_at_index) (void *baton, unsigned int index);
};

/* Kinds of parameters whose entry values push_entry_value pushes.  */
enum
{
  ENTRY_PARAM_DWARF_REG = 0,
  ENTRY_PARAM_FB_OFFSET = 1,
  ENTRY_PARAM_PARAM_OFFSET = 2,
};

/* One evaluation.  */
struct dwarf_expr_state
{
  struct dwarf_stack_entry *stack;
  int stack_len;
  int stack_allocated;

  /* Filled by the client.  */
  struct kezarch *arch;
  int addr_size;
  int ref_addr_size;
  CORE_ADDR offset;
  void *baton;
  const struct dwarf_expr_client_ops *funcs;

  int recursion_depth;
  int max_recursion_depth;

  /* The result.  */
  enum dwarf_value_location location;
  ULONGEST len;
  const kez_byte *data;
  int initialized;
  int num_pieces;
  struct dwarf_location_piece *pieces;

  /* Operations run so far by this evaluation and the nested ones.  */
  unsigned long operations;
};

/* At most this many operations run in one evaluation, so that a branch
   that loops ends with an error.  */
#define DWARF_EXPR_MAX_OPERATIONS 100000

struct dwarf_expr_state *expr_context_new (void);
void expr_context_free (struct dwarf_expr_state *ctx);
struct cleanup *cleanup_push_expr_context_free (struct dwarf_expr_state *ctx);

void dwarf_expr_eval (struct dwarf_expr_state *ctx, const kez_byte *start,
		      size_t length);

void expr_stack_push (struct dwarf_expr_state *ctx, struct value *value,
		      int in_stack_memory);
void expr_stack_push_address (struct dwarf_expr_state *ctx, ULONGEST value,
			      int in_stack_memory);
void expr_stack_pop (struct dwarf_expr_state *ctx);
struct value *expr_stack_fetch (struct dwarf_expr_state *ctx, int n);
int expr_stack_fetch_flag (struct dwarf_expr_state *ctx, int n);
CORE_ADDR expr_stack_fetch_address (struct dwarf_expr_state *ctx, int n);
void expr_add_piece (struct dwarf_expr_state *ctx, ULONGEST size,
		     ULONGEST offset);

void expr_require_integral (struct type *type);
struct type *expr_unsigned_type (struct kezarch *arch, int length);
struct type *expr_signed_type (struct kezarch *arch, int length);
/* The signed address type of ADDR_SIZE bytes of ARCH.  */
struct type *expr_address_type (struct kezarch *arch, int addr_size);
struct type *expr_base_type (struct dwarf_expr_state *ctx,
			     ULONGEST die_offset, int size);
void expr_require_composition (const kez_byte *op_ptr, const kez_byte *end,
			       const char *op_name);

/* LEB128 numbers.  The decoders return the position after the number, or
   null when END comes first.  */
const kez_byte *leb128_decode_unsigned (const kez_byte *buf,
					const kez_byte *end, ULONGEST *r);
const kez_byte *leb128_decode_signed (const kez_byte *buf,
				      const kez_byte *end, LONGEST *r);
const kez_byte *read_uleb128_checked (const kez_byte *buf,
				      const kez_byte *end, ULONGEST *r);
const kez_byte *read_sleb128_checked (const kez_byte *buf,
				      const kez_byte *end, LONGEST *r);
const kez_byte *skip_leb128_checked (const kez_byte *buf,
				     const kez_byte *end);

/* Whole-expression patterns.  */
int block_as_single_register (const kez_byte *buf, const kez_byte *end);
int block_as_register_deref (const kez_byte *buf, const kez_byte *end,
			     LONGEST *deref_size);
int block_as_frame_base_offset (const kez_byte *buf, const kez_byte *end,
				LONGEST *fb_offset);
int block_as_sp_offset (struct kezarch *arch, const kez_byte *buf,
			const kez_byte *end, LONGEST *sp_offset);

/* The operations of contexts that cannot supply one.  */
void reject_frame_base (void *baton, const kez_byte **start, size_t *length);
CORE_ADDR reject_frame_cfa (void *baton);
CORE_ADDR reject_frame_pc (void *baton);
CORE_ADDR reject_tls_address (void *baton, CORE_ADDR offset);
void reject_dwarf_call (struct dwarf_expr_state *ctx, ULONGEST die_offset);
struct type *reject_base_type (struct dwarf_expr_state *ctx,
			       ULONGEST die_offset);
void reject_entry_value (struct dwarf_expr_state *ctx, int kind,
			 ULONGEST reg_or_offset, int deref_size);
CORE_ADDR reject_addr_index (void *baton, unsigned int index);

#endif
