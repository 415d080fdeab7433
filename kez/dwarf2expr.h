/* The DWARF expression evaluator: a stack machine over values that asks
   its client for registers, memory and everything else it cannot know,
   and the operation and call-frame instruction codes of the DWARF
   formats.  */
#ifndef KEZ_DWARF2EXPR_H
#define KEZ_DWARF2EXPR_H

#include "defs.h"
#include "dwarf2.h"

struct value;
struct type;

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
  /* The pieces PIECES has room for.  */
  int pieces_allocated;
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
		      size_t len);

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
struct type *expr_base_type (struct dwarf_expr_state *ctx, ULONGEST die_offset,
			     int size);
void expr_require_composition (const kez_byte *op_ptr, const kez_byte *end,
			       const char *op_name);

/* LEB128 numbers (decoded by common/leb128.h), with the errors of an
   expression that runs off its end.  */
const kez_byte *read_uleb128_checked (const kez_byte *buf, const kez_byte *end,
				      ULONGEST *r);
const kez_byte *read_sleb128_checked (const kez_byte *buf, const kez_byte *end,
				      LONGEST *r);
const kez_byte *skip_leb128_checked (const kez_byte *buf, const kez_byte *end);

/* Whole-expression patterns.  */
int block_as_single_register (const kez_byte *buf, const kez_byte *end);
int block_as_register_deref (const kez_byte *buf, const kez_byte *end,
			     LONGEST *deref_size_return);
int block_as_frame_base_offset (const kez_byte *buf, const kez_byte *end,
				LONGEST *fb_offset_return);
int block_as_sp_offset (struct kezarch *arch, const kez_byte *buf,
			const kez_byte *end, LONGEST *sp_offset_return);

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
