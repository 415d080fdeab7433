/* The DWARF expression evaluator.  */

#include "dwarf2expr.h"
#include "init.h"
#include "cleanups.h"
#include "expression.h"
#include "findvar.h"
#include "kezarch.h"
#include "keztypes.h"
#include "utils.h"
#include "value.h"
#include "common/common-utils.h"
#include "common/leb128.h"
#include "common/print-utils.h"

#include <algorithm>
#include <vector>

/* ------------------------------------------------------------------ */
/* The address types of each architecture.  */

static const struct kezarch_data_key *dwarf_arch_cookie;

struct dwarf_arch_types
{
  /* For address sizes 2, 4 and 8.  */
  struct type *dw_types[3];
};

static void *
dwarf_arch_types_init (struct kezarch *arch)
{
  return kezarch_obstack_zalloc (arch, sizeof (struct dwarf_arch_types));
}

struct type *
expr_address_type (struct kezarch *arch, int addr_size)
{
  struct dwarf_arch_types *types
    = (struct dwarf_arch_types *) kezarch_data (arch, dwarf_arch_cookie);
  int ndx;
  if (addr_size == 2)
    ndx = 0;
  else if (addr_size == 4)
    ndx = 1;
  else if (addr_size == 8)
    ndx = 2;
  else
    raise_error ("Unsupported address size in DWARF expressions: %d bits",
		 8 * addr_size);
  if (types->dw_types[ndx] == nullptr)
    types->dw_types[ndx] = arch_integer_type_new (
      arch, 8 * addr_size, 0, "<signed DWARF address type>");
  return types->dw_types[ndx];
}

static struct type *
address_type (struct dwarf_expr_state *ctx)
{
  return expr_address_type (ctx->arch, ctx->addr_size);
}

/* ------------------------------------------------------------------ */
/* Contexts.  */

struct dwarf_expr_state *
expr_context_new (void)
{
  struct dwarf_expr_state *ctx
    = (struct dwarf_expr_state *) common_xzalloc (sizeof (*ctx));
  ctx->stack_allocated = 10;
  ctx->stack = (struct dwarf_stack_entry *) common_xzalloc (
    ctx->stack_allocated * sizeof (*ctx->stack));
  ctx->max_recursion_depth = 0x100;
  return ctx;
}

void
expr_context_free (struct dwarf_expr_state *ctx)
{
  free (ctx->stack);
  free (ctx->pieces);
  free (ctx);
}

static void
expr_context_free_cleanup (void *arg)
{
  expr_context_free ((struct dwarf_expr_state *) arg);
}

struct cleanup *
cleanup_push_expr_context_free (struct dwarf_expr_state *ctx)
{
  return cleanup_push (expr_context_free_cleanup, ctx);
}

/* ------------------------------------------------------------------ */
/* The stack.  */

static void
expr_stack_grow (struct dwarf_expr_state *ctx, int need)
{
  if (ctx->stack_len + need > ctx->stack_allocated)
    {
      /* Grown by half again at least: a loop pushing on every round
	 would otherwise copy the whole stack every few pushes.  */
      int newlen = std::max (ctx->stack_len + need + 10,
			     ctx->stack_allocated + ctx->stack_allocated / 2);
      ctx->stack = (struct dwarf_stack_entry *) common_xrealloc (
	ctx->stack, newlen * sizeof (*ctx->stack));
      ctx->stack_allocated = newlen;
    }
}

void
expr_stack_push (struct dwarf_expr_state *ctx, struct value *value,
		 int in_stack_memory)
{
  expr_stack_grow (ctx, 1);
  ctx->stack[ctx->stack_len].value = value;
  ctx->stack[ctx->stack_len].in_stack_memory = in_stack_memory;
  ctx->stack_len++;
}

void
expr_stack_push_address (struct dwarf_expr_state *ctx, ULONGEST value,
			 int in_stack_memory)
{
  expr_stack_push (ctx,
		   value_from_integer (address_type (ctx), (LONGEST) value),
		   in_stack_memory);
}

void
expr_stack_pop (struct dwarf_expr_state *ctx)
{
  if (ctx->stack_len <= 0)
    raise_error ("dwarf expression stack underflow");
  ctx->stack_len--;
}

static void
check_stack_position (struct dwarf_expr_state *ctx, int n)
{
  if (n < 0 || ctx->stack_len <= n)
    raise_error ("Asked for position %d of stack, "
		 "stack only has %d elements on it.",
		 n, ctx->stack_len);
}

struct value *
expr_stack_fetch (struct dwarf_expr_state *ctx, int n)
{
  check_stack_position (ctx, n);
  return ctx->stack[ctx->stack_len - (1 + n)].value;
}

int
expr_stack_fetch_flag (struct dwarf_expr_state *ctx, int n)
{
  check_stack_position (ctx, n);
  return ctx->stack[ctx->stack_len - (1 + n)].in_stack_memory;
}

void
expr_require_integral (struct type *type)
{
  enum type_code code = TYPE_CODE (type);
  if (code != TYPE_CODE_INT && code != TYPE_CODE_CHAR
      && code != TYPE_CODE_BOOL)
    raise_error ("integral type expected in DWARF expression");
}

struct type *
expr_unsigned_type (struct kezarch *arch, int length)
{
  const struct builtin_type *bt = builtin_type (arch);
  switch (length)
    {
    case 1:
      return bt->uint8_type;
    case 2:
      return bt->uint16_type;
    case 4:
      return bt->uint32_type;
    case 8:
      return bt->uint64_type;
    default:
      raise_error ("no unsigned variant found for type, while evaluating "
		   "DWARF expression");
    }
}

struct type *
expr_signed_type (struct kezarch *arch, int length)
{
  const struct builtin_type *bt = builtin_type (arch);
  switch (length)
    {
    case 1:
      return bt->int8_type;
    case 2:
      return bt->int16_type;
    case 4:
      return bt->int32_type;
    case 8:
      return bt->int64_type;
    default:
      raise_error ("no signed variant found for type, while evaluating "
		   "DWARF expression");
    }
}

CORE_ADDR
expr_stack_fetch_address (struct dwarf_expr_state *ctx, int n)
{
  struct value *result_val = expr_stack_fetch (ctx, n);
  struct type *type = value_type (result_val);
  enum bfd_endian byte_order = kezarch_byte_order (ctx->arch);
  expr_require_integral (type);
  int len = TYPE_LENGTH (type);
  ULONGEST result = bytes_to_unsigned (value_contents_available (result_val),
				       len, byte_order);
  if (kezarch_integer_to_address_p (ctx->arch))
    {
      std::vector<kez_byte> buf (ctx->addr_size);
      struct type *int_type = expr_unsigned_type (ctx->arch, len);
      unsigned_to_bytes (buf.data (), ctx->addr_size, byte_order, result);
      return kezarch_integer_to_address (ctx->arch, int_type, buf.data ());
    }
  return (CORE_ADDR) result;
}

void
expr_add_piece (struct dwarf_expr_state *ctx, ULONGEST size, ULONGEST offset)
{
  /* Grown by half again at least, like the stack: a loop may add a
     piece on every round.  */
  if (ctx->num_pieces == ctx->pieces_allocated)
    {
      ctx->pieces_allocated
	= std::max (ctx->pieces_allocated + ctx->pieces_allocated / 2, 4);
      ctx->pieces = (struct dwarf_location_piece *) common_xrealloc (
	ctx->pieces, ctx->pieces_allocated * sizeof (*ctx->pieces));
    }
  ctx->num_pieces++;
  struct dwarf_location_piece *p = &ctx->pieces[ctx->num_pieces - 1];
  memset (p, 0, sizeof (*p));
  p->location = ctx->location;
  p->size = size;
  p->offset = offset;

  if (p->location == LOCATION_LITERAL)
    {
      p->v.literal.data = ctx->data;
      p->v.literal.length = ctx->len;
    }
  else if (ctx->stack_len == 0)
    {
      /* Nothing describes this part: it and the context's result are
	 optimized out.  */
      p->location = LOCATION_OPTIMIZED_OUT;
      ctx->location = LOCATION_OPTIMIZED_OUT;
    }
  else if (p->location == LOCATION_MEMORY)
    {
      p->v.mem.addr = expr_stack_fetch_address (ctx, 0);
      p->v.mem.in_stack_memory = expr_stack_fetch_flag (ctx, 0);
    }
  else if (p->location == LOCATION_IMPLICIT_POINTER)
    {
      p->v.ptr.die = ctx->len;
      p->v.ptr.offset = value_to_long (expr_stack_fetch (ctx, 0));
    }
  else if (p->location == LOCATION_REGISTER)
    p->v.regno = (int) value_to_long (expr_stack_fetch (ctx, 0));
  else
    p->v.value = expr_stack_fetch (ctx, 0);
}

struct type *
expr_base_type (struct dwarf_expr_state *ctx, ULONGEST die_offset, int size)
{
  if (ctx->funcs->base_type == nullptr)
    return builtin_type (ctx->arch)->int_type;
  struct type *result = ctx->funcs->base_type (ctx, die_offset);
  if (result == nullptr)
    raise_error ("Could not find type for DW_OP_GNU_const_type");
  if (size != 0 && (int) TYPE_LENGTH (result) != size)
    raise_error ("DW_OP_GNU_const_type has different sizes for type and "
		 "data");
  return result;
}

void
expr_require_composition (const kez_byte *op_ptr, const kez_byte *end,
			  const char *op_name)
{
  if (op_ptr != end && *op_ptr != DW_OP_piece && *op_ptr != DW_OP_bit_piece)
    raise_error ("DWARF-2 expression error: `%s' operations must be "
		 "used either alone or in conjunction with DW_OP_piece "
		 "or DW_OP_bit_piece.",
		 op_name);
}

/* ------------------------------------------------------------------ */
/* LEB128 numbers.  */

const kez_byte *
read_uleb128_checked (const kez_byte *buf, const kez_byte *end, ULONGEST *r)
{
  buf = leb128_decode_unsigned (buf, end, r);
  if (buf == nullptr)
    raise_error ("DWARF expression error: ran off end of buffer reading "
		 "uleb128 value");
  return buf;
}

const kez_byte *
read_sleb128_checked (const kez_byte *buf, const kez_byte *end, LONGEST *r)
{
  buf = leb128_decode_signed (buf, end, r);
  if (buf == nullptr)
    raise_error ("DWARF expression error: ran off end of buffer reading "
		 "sleb128 value");
  return buf;
}

const kez_byte *
skip_leb128_checked (const kez_byte *buf, const kez_byte *end)
{
  ULONGEST ignored;
  buf = leb128_decode_unsigned (buf, end, &ignored);
  if (buf == nullptr)
    raise_error ("DWARF expression error: ran off end of buffer reading "
		 "leb128 value");
  return buf;
}

/* Check that LEN operand bytes follow at P before END.  */
static void
need_bytes (const kez_byte *p, const kez_byte *end, size_t len)
{
  if (p > end || (size_t) (end - p) < len)
    raise_error ("DWARF expression error: ran off end of buffer reading "
		 "%d-byte operand",
		 (int) len);
}

/* ------------------------------------------------------------------ */
/* Whole-expression patterns.  */

int
block_as_single_register (const kez_byte *buf, const kez_byte *end)
{
  ULONGEST dwarf_reg;

  if (buf >= end)
    return -1;
  if (*buf >= DW_OP_reg0 && *buf <= DW_OP_reg31)
    {
      if (end - buf != 1)
	return -1;
      return *buf - DW_OP_reg0;
    }
  if (*buf == DW_OP_GNU_regval_type)
    {
      buf++;
      buf = leb128_decode_unsigned (buf, end, &dwarf_reg);
      if (buf == nullptr)
	return -1;
      ULONGEST die;
      buf = leb128_decode_unsigned (buf, end, &die);
      if (buf == nullptr)
	return -1;
    }
  else if (*buf == DW_OP_regx)
    {
      buf++;
      buf = leb128_decode_unsigned (buf, end, &dwarf_reg);
      if (buf == nullptr)
	return -1;
    }
  else
    return -1;
  if (buf != end || (int) dwarf_reg != (LONGEST) dwarf_reg
      || (int) dwarf_reg < 0)
    return -1;
  return (int) dwarf_reg;
}

int
block_as_register_deref (const kez_byte *buf, const kez_byte *end,
			 LONGEST *deref_size_return)
{
  ULONGEST dwarf_reg;
  LONGEST offset;

  if (buf >= end)
    return -1;
  if (*buf >= DW_OP_breg0 && *buf <= DW_OP_breg31)
    {
      dwarf_reg = *buf - DW_OP_breg0;
      buf++;
      if (buf >= end)
	return -1;
    }
  else if (*buf == DW_OP_bregx)
    {
      buf++;
      buf = leb128_decode_unsigned (buf, end, &dwarf_reg);
      if (buf == nullptr)
	return -1;
      if ((int) dwarf_reg != (LONGEST) dwarf_reg || (int) dwarf_reg < 0)
	return -1;
    }
  else
    return -1;

  buf = leb128_decode_signed (buf, end, &offset);
  if (buf == nullptr || offset != 0)
    return -1;
  if (buf >= end)
    return -1;

  if (*buf == DW_OP_deref)
    {
      buf++;
      *deref_size_return = -1;
    }
  else if (*buf == DW_OP_deref_size)
    {
      buf++;
      if (buf >= end)
	return -1;
      *deref_size_return = *buf++;
    }
  else
    return -1;

  if (buf != end)
    return -1;
  return (int) dwarf_reg;
}

int
block_as_frame_base_offset (const kez_byte *buf, const kez_byte *end,
			    LONGEST *fb_offset_return)
{
  LONGEST fb_offset;

  if (buf >= end || *buf != DW_OP_fbreg)
    return 0;
  buf++;
  buf = leb128_decode_signed (buf, end, &fb_offset);
  if (buf == nullptr || buf != end)
    return 0;
  *fb_offset_return = fb_offset;
  return 1;
}

int
block_as_sp_offset (struct kezarch *arch, const kez_byte *buf,
		    const kez_byte *end, LONGEST *sp_offset_return)
{
  ULONGEST dwarf_reg;
  LONGEST sp_offset;

  if (buf >= end)
    return 0;
  if (*buf >= DW_OP_breg0 && *buf <= DW_OP_breg31)
    {
      dwarf_reg = *buf - DW_OP_breg0;
      buf++;
    }
  else
    {
      if (*buf != DW_OP_bregx)
	return 0;
      buf++;
      buf = leb128_decode_unsigned (buf, end, &dwarf_reg);
      if (buf == nullptr)
	return 0;
    }

  if ((int) dwarf_reg != (LONGEST) dwarf_reg || (int) dwarf_reg < 0
      || kezarch_dwarf2_reg_to_regnum (arch, (int) dwarf_reg)
	   != kezarch_sp_regnum (arch))
    return 0;

  buf = leb128_decode_signed (buf, end, &sp_offset);
  if (buf == nullptr || buf != end)
    return 0;
  *sp_offset_return = sp_offset;
  return 1;
}

/* ------------------------------------------------------------------ */
/* Refusing operations.  */

void
reject_frame_base (void *, const kez_byte **, size_t *)
{
  raise_error ("%s is invalid in this context", "DW_OP_fbreg");
}

CORE_ADDR
reject_frame_cfa (void *)
{
  raise_error ("%s is invalid in this context", "DW_OP_call_frame_cfa");
}

CORE_ADDR
reject_frame_pc (void *)
{
  raise_error ("%s is invalid in this context", "DW_OP_GNU_implicit_pointer");
}

CORE_ADDR
reject_tls_address (void *, CORE_ADDR)
{
  raise_error ("%s is invalid in this context", "DW_OP_GNU_push_tls_address");
}

void
reject_dwarf_call (struct dwarf_expr_state *, ULONGEST)
{
  raise_error ("%s is invalid in this context", "DW_OP_call*");
}

struct type *
reject_base_type (struct dwarf_expr_state *, ULONGEST)
{
  raise_error ("Support for typed DWARF is not supported in this context");
}

void
reject_entry_value (struct dwarf_expr_state *, int, ULONGEST, int)
{
  /* The operation comes from the debug information: refusing it must not
     end the session.  */
  raise_error ("Support for DW_OP_GNU_entry_value is unimplemented");
}

CORE_ADDR
reject_addr_index (void *, unsigned int)
{
  raise_error ("%s is invalid in this context", "DW_OP_GNU_addr_index");
}

/* ------------------------------------------------------------------ */
/* The machine.  */

/* Whether the two values have types the binary operations accept
   together.  */
static int
base_types_equal_p (struct type *t1, struct type *t2)
{
  if (TYPE_CODE (t1) != TYPE_CODE (t2))
    return 0;
  if (TYPE_UNSIGNED (t1) != TYPE_UNSIGNED (t2))
    return 0;
  return TYPE_LENGTH (t1) == TYPE_LENGTH (t2);
}

/* VAL converted to TYPE, a base type, as a cast converts it: a value of
   TYPE itself as it is, a typedef as the type it names with the value
   keeping the name, a reference through its target, numbers by
   value_cast_number, any other pair of one length (an address between two
   address types) by keeping its bits; "Invalid cast." for the rest.  */
static struct value *
expr_convert (struct type *type, struct value *val)
{
  if (value_type (val) == type)
    return val;
  struct type *rtype = check_typedef (type);
  if (rtype != type && TYPE_CODE (rtype) != TYPE_CODE_REF)
    return value_named_by_typedef (expr_convert (rtype, val), val, type,
				   rtype);
  if (TYPE_CODE (check_typedef (value_type (val))) == TYPE_CODE_REF)
    return expr_convert (type, value_deref_reference (val));
  struct value *result = value_cast_number (rtype, val);
  if (result != nullptr)
    return result;
  if (rtype->length != check_typedef (value_type (val))->length)
    raise_error ("Invalid cast.");
  result = value_duplicate (val);
  value_set_type (result, rtype);
  value_set_enclosing_type (result, rtype);
  value_set_pointed_to_offset (result, 0);
  return result;
}

/* The signed 2-byte branch offset at *OP_PTR applied after it; the
   target must lie inside [START, END].  */
static const kez_byte *
branch_target (struct dwarf_expr_state *ctx, const kez_byte *start,
	       const kez_byte *op_ptr, const kez_byte *end)
{
  need_bytes (op_ptr, end, 2);
  LONGEST offset = bytes_to_signed (op_ptr, 2, kezarch_byte_order (ctx->arch));
  op_ptr += 2;
  if (offset < start - op_ptr || offset > end - op_ptr)
    raise_error ("DWARF expression error: branch target outside the "
		 "expression");
  return op_ptr + offset;
}

static void
execute_stack_op (struct dwarf_expr_state *ctx, const kez_byte *op_ptr,
		  const kez_byte *op_end)
{
  enum bfd_endian byte_order = kezarch_byte_order (ctx->arch);
  const kez_byte *start = op_ptr;

  ctx->location = LOCATION_MEMORY;
  ctx->initialized = 1;

  if (ctx->recursion_depth > ctx->max_recursion_depth)
    raise_error ("DWARF-2 expression error: Loop detected (%d).",
		 ctx->recursion_depth);
  ctx->recursion_depth++;

  while (op_ptr < op_end)
    {
      enum dwarf_location_atom op = (enum dwarf_location_atom) * op_ptr++;
      ULONGEST result;
      struct value *result_val = nullptr;
      /* Set by the operations whose result lies on the stack.  */
      int in_stack_memory = 0;
      ULONGEST uoffset, reg;
      LONGEST offset;

      /* A branch may loop: the user can interrupt it, and a bound on the
	 operations ends it.  */
      QUIT;
      if (++ctx->operations > DWARF_EXPR_MAX_OPERATIONS)
	raise_error ("DWARF expression error: more than %d operations "
		     "executed; the expression loops",
		     DWARF_EXPR_MAX_OPERATIONS);

      switch (op)
	{
	case DW_OP_lit0 ... DW_OP_lit31:
	  result = op - DW_OP_lit0;
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  break;

	case DW_OP_addr:
	  need_bytes (op_ptr, op_end, ctx->addr_size);
	  result = bytes_to_unsigned (op_ptr, ctx->addr_size, byte_order);
	  op_ptr += ctx->addr_size;
	  /* Before DW_OP_GNU_push_tls_address the operand is an offset in
	     the thread's storage, which the text offset must not move.  */
	  if (op_ptr >= op_end || *op_ptr != DW_OP_GNU_push_tls_address)
	    result += ctx->offset;
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  break;

	case DW_OP_GNU_addr_index:
	  op_ptr = read_uleb128_checked (op_ptr, op_end, &uoffset);
	  result = ctx->funcs->address_at_index (ctx->baton,
						 (unsigned int) uoffset);
	  result += ctx->offset;
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  break;
	case DW_OP_GNU_const_index:
	  op_ptr = read_uleb128_checked (op_ptr, op_end, &uoffset);
	  result = ctx->funcs->address_at_index (ctx->baton,
						 (unsigned int) uoffset);
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  break;

	case DW_OP_const1u:
	case DW_OP_const2u:
	case DW_OP_const4u:
	case DW_OP_const8u:
	case DW_OP_const1s:
	case DW_OP_const2s:
	case DW_OP_const4s:
	case DW_OP_const8s:
	  {
	    int size = 1;
	    if (op == DW_OP_const2u || op == DW_OP_const2s)
	      size = 2;
	    else if (op == DW_OP_const4u || op == DW_OP_const4s)
	      size = 4;
	    else if (op == DW_OP_const8u || op == DW_OP_const8s)
	      size = 8;
	    need_bytes (op_ptr, op_end, size);
	    if (op == DW_OP_const1u || op == DW_OP_const2u
		|| op == DW_OP_const4u || op == DW_OP_const8u)
	      result = bytes_to_unsigned (op_ptr, size, byte_order);
	    else
	      result = (ULONGEST) bytes_to_signed (op_ptr, size, byte_order);
	    op_ptr += size;
	    result_val
	      = value_from_integer (address_type (ctx), (LONGEST) result);
	  }
	  break;
	case DW_OP_constu:
	  op_ptr = read_uleb128_checked (op_ptr, op_end, &uoffset);
	  result = uoffset;
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  break;
	case DW_OP_consts:
	  op_ptr = read_sleb128_checked (op_ptr, op_end, &offset);
	  result = (ULONGEST) offset;
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  break;

	case DW_OP_reg0 ... DW_OP_reg31:
	  if (op_ptr != op_end && *op_ptr != DW_OP_piece
	      && *op_ptr != DW_OP_bit_piece && *op_ptr != DW_OP_GNU_uninit)
	    raise_error ("DWARF-2 expression error: DW_OP_reg operations must "
			 "be used either alone or in conjunction with "
			 "DW_OP_piece or DW_OP_bit_piece.");
	  result = op - DW_OP_reg0;
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  ctx->location = LOCATION_REGISTER;
	  break;

	case DW_OP_regx:
	  op_ptr = read_uleb128_checked (op_ptr, op_end, &reg);
	  expr_require_composition (op_ptr, op_end, "DW_OP_regx");
	  result = reg;
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  ctx->location = LOCATION_REGISTER;
	  break;

	case DW_OP_implicit_value:
	  {
	    ULONGEST len;
	    op_ptr = read_uleb128_checked (op_ptr, op_end, &len);
	    if ((ULONGEST) (op_end - op_ptr) < len)
	      raise_error ("DW_OP_implicit_value: too few bytes available.");
	    ctx->len = len;
	    ctx->data = op_ptr;
	    ctx->location = LOCATION_LITERAL;
	    op_ptr += len;
	    expr_require_composition (op_ptr, op_end, "DW_OP_implicit_value");
	  }
	  goto no_push;

	case DW_OP_stack_value:
	  ctx->location = LOCATION_STACK;
	  expr_require_composition (op_ptr, op_end, "DW_OP_stack_value");
	  goto no_push;

	case DW_OP_GNU_implicit_pointer:
	  {
	    LONGEST len;
	    if (ctx->ref_addr_size == -1)
	      raise_error (
		"DWARF-2 expression error: DW_OP_GNU_implicit_pointer "
		"is not allowed in frame context");
	    if (ctx->ref_addr_size != 2 && ctx->ref_addr_size != 4
		&& ctx->ref_addr_size != 8)
	      raise_error (
		"DWARF-2 expression error: unsupported DIE reference "
		"size %d",
		ctx->ref_addr_size);
	    need_bytes (op_ptr, op_end, ctx->ref_addr_size);
	    ctx->len
	      = bytes_to_unsigned (op_ptr, ctx->ref_addr_size, byte_order);
	    op_ptr += ctx->ref_addr_size;
	    op_ptr = read_sleb128_checked (op_ptr, op_end, &len);
	    result = (ULONGEST) len;
	    result_val
	      = value_from_integer (address_type (ctx), (LONGEST) result);
	    ctx->location = LOCATION_IMPLICIT_POINTER;
	    expr_require_composition (op_ptr, op_end,
				      "DW_OP_GNU_implicit_pointer");
	  }
	  break;

	case DW_OP_breg0 ... DW_OP_breg31:
	  op_ptr = read_sleb128_checked (op_ptr, op_end, &offset);
	  result
	    = ctx->funcs->read_register_address (ctx->baton, op - DW_OP_breg0);
	  result += (ULONGEST) offset;
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  break;
	case DW_OP_bregx:
	  op_ptr = read_uleb128_checked (op_ptr, op_end, &reg);
	  op_ptr = read_sleb128_checked (op_ptr, op_end, &offset);
	  if ((int) reg != (LONGEST) reg || (int) reg < 0)
	    raise_error ("Unable to access DWARF register number %s",
			 pulongest (reg));
	  result = ctx->funcs->read_register_address (ctx->baton, (int) reg);
	  result += (ULONGEST) offset;
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  break;
	case DW_OP_fbreg:
	  {
	    const kez_byte *datastart;
	    size_t datalen;
	    int before_stack_len;

	    op_ptr = read_sleb128_checked (op_ptr, op_end, &offset);
	    /* The frame base runs on this stack; what it leaves there is
	       dropped again once the base is known.  */
	    before_stack_len = ctx->stack_len;
	    ctx->funcs->frame_base_expression (ctx->baton, &datastart,
					       &datalen);
	    dwarf_expr_eval (ctx, datastart, datalen);
	    if (ctx->location == LOCATION_MEMORY)
	      result = expr_stack_fetch_address (ctx, 0);
	    else if (ctx->location == LOCATION_REGISTER)
	      {
		LONGEST regno = value_to_long (expr_stack_fetch (ctx, 0));
		if ((int) regno != regno || regno < 0)
		  raise_error ("Unable to access DWARF register number %s",
			       plongest (regno));
		result = ctx->funcs->read_register_address (ctx->baton,
							    (int) regno);
	      }
	    else
	      raise_error ("Not implemented: computing frame "
			   "base using explicit value operator");
	    result = result + (ULONGEST) offset;
	    result_val
	      = value_from_integer (address_type (ctx), (LONGEST) result);
	    in_stack_memory = 1;
	    ctx->stack_len = before_stack_len;
	    ctx->location = LOCATION_MEMORY;
	  }
	  break;

	case DW_OP_dup:
	  result_val = expr_stack_fetch (ctx, 0);
	  in_stack_memory = expr_stack_fetch_flag (ctx, 0);
	  break;

	case DW_OP_drop:
	  expr_stack_pop (ctx);
	  goto no_push;

	case DW_OP_pick:
	  need_bytes (op_ptr, op_end, 1);
	  offset = *op_ptr++;
	  result_val = expr_stack_fetch (ctx, (int) offset);
	  in_stack_memory = expr_stack_fetch_flag (ctx, (int) offset);
	  break;

	case DW_OP_swap:
	  {
	    struct dwarf_stack_entry t1, t2;

	    if (ctx->stack_len < 2)
	      raise_error ("Not enough elements for "
			   "DW_OP_swap.  Need 2, have %d.",
			   ctx->stack_len);
	    t1 = ctx->stack[ctx->stack_len - 1];
	    t2 = ctx->stack[ctx->stack_len - 2];
	    ctx->stack[ctx->stack_len - 1] = t2;
	    ctx->stack[ctx->stack_len - 2] = t1;
	    goto no_push;
	  }

	case DW_OP_over:
	  result_val = expr_stack_fetch (ctx, 1);
	  in_stack_memory = expr_stack_fetch_flag (ctx, 1);
	  break;

	case DW_OP_rot:
	  {
	    struct dwarf_stack_entry t1, t2, t3;

	    if (ctx->stack_len < 3)
	      raise_error ("Not enough elements for "
			   "DW_OP_rot.  Need 3, have %d.",
			   ctx->stack_len);
	    t1 = ctx->stack[ctx->stack_len - 1];
	    t2 = ctx->stack[ctx->stack_len - 2];
	    t3 = ctx->stack[ctx->stack_len - 3];
	    ctx->stack[ctx->stack_len - 1] = t2;
	    ctx->stack[ctx->stack_len - 2] = t3;
	    ctx->stack[ctx->stack_len - 3] = t1;
	    goto no_push;
	  }

	case DW_OP_deref:
	case DW_OP_deref_size:
	case DW_OP_GNU_deref_type:
	  {
	    int addr_size = ctx->addr_size;
	    if (op != DW_OP_deref)
	      {
		need_bytes (op_ptr, op_end, 1);
		addr_size = *op_ptr++;
	      }
	    struct type *type;
	    if (op == DW_OP_GNU_deref_type)
	      {
		ULONGEST type_die;
		op_ptr = read_uleb128_checked (op_ptr, op_end, &type_die);
		type = expr_base_type (ctx, type_die, 0);
	      }
	    else
	      type = address_type (ctx);

	    CORE_ADDR addr = expr_stack_fetch_address (ctx, 0);
	    expr_stack_pop (ctx);

	    std::vector<kez_byte> buf (addr_size > 0 ? addr_size : 1);
	    ctx->funcs->read_memory_bytes (ctx->baton, buf.data (), addr,
					   addr_size);
	    std::vector<kez_byte> contents (TYPE_LENGTH (type));
	    if (addr_size == (int) TYPE_LENGTH (type))
	      memcpy (contents.data (), buf.data (), addr_size);
	    else
	      {
		/* The size of the value read differs from the type's:
		   extend (or truncate) it as an unsigned number.  */
		ULONGEST datum
		  = addr_size == 0
		      ? 0
		      : bytes_to_unsigned (buf.data (), addr_size, byte_order);
		unsigned_to_bytes (contents.data (), TYPE_LENGTH (type),
				   byte_order, datum);
	      }
	    result_val = value_at_with_contents (type, contents.data (), addr);
	  }
	  break;

	case DW_OP_abs:
	case DW_OP_neg:
	case DW_OP_not:
	case DW_OP_plus_uconst:
	  {
	    result_val = expr_stack_fetch (ctx, 0);
	    expr_stack_pop (ctx);

	    switch (op)
	      {
	      case DW_OP_abs:
		if (value_less_than (
		      result_val,
		      value_zero_of_type (value_type (result_val), not_lval)))
		  result_val = value_number_negate (result_val);
		break;
	      case DW_OP_neg:
		result_val = value_number_negate (result_val);
		break;
	      case DW_OP_not:
		expr_require_integral (value_type (result_val));
		result_val = value_integer_complement (result_val);
		break;
	      case DW_OP_plus_uconst:
		expr_require_integral (value_type (result_val));
		result = (ULONGEST) value_to_long (result_val);
		op_ptr = read_uleb128_checked (op_ptr, op_end, &reg);
		result += reg;
		result_val
		  = value_from_integer (address_type (ctx), (LONGEST) result);
		break;
	      default:
		break;
	      }
	  }
	  break;

	case DW_OP_and:
	case DW_OP_div:
	case DW_OP_minus:
	case DW_OP_mod:
	case DW_OP_mul:
	case DW_OP_or:
	case DW_OP_plus:
	case DW_OP_shl:
	case DW_OP_shr:
	case DW_OP_shra:
	case DW_OP_xor:
	case DW_OP_le:
	case DW_OP_ge:
	case DW_OP_eq:
	case DW_OP_lt:
	case DW_OP_gt:
	case DW_OP_ne:
	  {
	    /* The top is the second operand, the entry below the first.  */
	    struct value *first, *second;

	    second = expr_stack_fetch (ctx, 0);
	    expr_stack_pop (ctx);

	    first = expr_stack_fetch (ctx, 0);
	    expr_stack_pop (ctx);

	    if (!base_types_equal_p (value_type (first), value_type (second)))
	      raise_error ("Incompatible types on DWARF stack");

	    switch (op)
	      {
	      case DW_OP_and:
		expr_require_integral (value_type (first));
		expr_require_integral (value_type (second));
		result_val
		  = value_number_binop (first, second, BINOP_BITWISE_AND);
		break;
	      case DW_OP_div:
		result_val = value_number_binop (first, second, BINOP_DIV);
		break;
	      case DW_OP_minus:
		result_val = value_number_binop (first, second, BINOP_SUB);
		break;
	      case DW_OP_mod:
		{
		  int cast_back = 0;
		  struct type *orig_type = value_type (first);

		  /* Untyped (address-type) operands take an unsigned
		     remainder.  */
		  if (orig_type == address_type (ctx))
		    {
		      struct type *utype = expr_unsigned_type (
			ctx->arch, TYPE_LENGTH (orig_type));

		      cast_back = 1;
		      first = expr_convert (utype, first);
		      second = expr_convert (utype, second);
		    }
		  result_val = value_number_binop (first, second, BINOP_MOD);
		  if (cast_back)
		    result_val = expr_convert (orig_type, result_val);
		}
		break;
	      case DW_OP_mul:
		result_val = value_number_binop (first, second, BINOP_MUL);
		break;
	      case DW_OP_or:
		expr_require_integral (value_type (first));
		expr_require_integral (value_type (second));
		result_val
		  = value_number_binop (first, second, BINOP_BITWISE_IOR);
		break;
	      case DW_OP_plus:
		result_val = value_number_binop (first, second, BINOP_ADD);
		break;
	      case DW_OP_shl:
		expr_require_integral (value_type (first));
		expr_require_integral (value_type (second));
		result_val = value_number_binop (first, second, BINOP_LSH);
		break;
	      case DW_OP_shr:
	      case DW_OP_shra:
		{
		  expr_require_integral (value_type (first));
		  expr_require_integral (value_type (second));
		  int want_unsigned = op == DW_OP_shr;
		  if ((TYPE_UNSIGNED (value_type (first)) != 0)
		      != want_unsigned)
		    {
		      int len = TYPE_LENGTH (value_type (first));
		      struct type *t = want_unsigned
					 ? expr_unsigned_type (ctx->arch, len)
					 : expr_signed_type (ctx->arch, len);
		      first = expr_convert (t, first);
		    }

		  result_val = value_number_binop (first, second, BINOP_RSH);
		  /* The result keeps the operands' type.  */
		  if (value_type (result_val) != value_type (second))
		    result_val
		      = expr_convert (value_type (second), result_val);
		}
		break;
	      case DW_OP_xor:
		expr_require_integral (value_type (first));
		expr_require_integral (value_type (second));
		result_val
		  = value_number_binop (first, second, BINOP_BITWISE_XOR);
		break;
	      case DW_OP_le:
		result = !value_less_than (second, first);
		result_val
		  = value_from_integer (address_type (ctx), (LONGEST) result);
		break;
	      case DW_OP_ge:
		result = !value_less_than (first, second);
		result_val
		  = value_from_integer (address_type (ctx), (LONGEST) result);
		break;
	      case DW_OP_eq:
		result = value_equals (first, second);
		result_val
		  = value_from_integer (address_type (ctx), (LONGEST) result);
		break;
	      case DW_OP_lt:
		result = value_less_than (first, second);
		result_val
		  = value_from_integer (address_type (ctx), (LONGEST) result);
		break;
	      case DW_OP_gt:
		result = value_less_than (second, first);
		result_val
		  = value_from_integer (address_type (ctx), (LONGEST) result);
		break;
	      case DW_OP_ne:
		result = !value_equals (first, second);
		result_val
		  = value_from_integer (address_type (ctx), (LONGEST) result);
		break;
	      default:
		raise_internal_error (__FILE__, __LINE__, "Can't be reached.");
	      }
	  }
	  break;

	case DW_OP_call_frame_cfa:
	  result = ctx->funcs->frame_cfa (ctx->baton);
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  in_stack_memory = 1;
	  break;

	case DW_OP_GNU_push_tls_address:
	  /* The top is an offset in the thread's storage block of this
	     object file; the client turns it into an address.  */
	  result = expr_stack_fetch_address (ctx, 0);
	  expr_stack_pop (ctx);
	  result = ctx->funcs->tls_address (ctx->baton, result);
	  result_val
	    = value_from_integer (address_type (ctx), (LONGEST) result);
	  break;

	case DW_OP_skip:
	  op_ptr = branch_target (ctx, start, op_ptr, op_end);
	  goto no_push;

	case DW_OP_bra:
	  {
	    const kez_byte *target
	      = branch_target (ctx, start, op_ptr, op_end);
	    struct value *val = expr_stack_fetch (ctx, 0);
	    expr_require_integral (value_type (val));
	    if (value_to_long (val) != 0)
	      op_ptr = target;
	    else
	      op_ptr += 2;
	    expr_stack_pop (ctx);
	  }
	  goto no_push;

	case DW_OP_nop:
	  goto no_push;

	case DW_OP_piece:
	  {
	    ULONGEST size;

	    op_ptr = read_uleb128_checked (op_ptr, op_end, &size);
	    /* A size beyond what counts in bits is as large as can be.  */
	    expr_add_piece (
	      ctx, size > ~(ULONGEST) 0 / 8 ? ~(ULONGEST) 0 : 8 * size, 0);

	    /* The piece took the location off the stack.  */
	    if (ctx->location != LOCATION_LITERAL
		&& ctx->location != LOCATION_OPTIMIZED_OUT)
	      expr_stack_pop (ctx);
	    ctx->location = LOCATION_MEMORY;
	  }
	  goto no_push;

	case DW_OP_bit_piece:
	  {
	    ULONGEST size, bit_offset;

	    op_ptr = read_uleb128_checked (op_ptr, op_end, &size);
	    op_ptr = read_uleb128_checked (op_ptr, op_end, &bit_offset);
	    expr_add_piece (ctx, size, bit_offset);

	    /* The piece took the location off the stack.  */
	    if (ctx->location != LOCATION_LITERAL
		&& ctx->location != LOCATION_OPTIMIZED_OUT)
	      expr_stack_pop (ctx);
	    ctx->location = LOCATION_MEMORY;
	  }
	  goto no_push;

	case DW_OP_GNU_uninit:
	  if (op_ptr != op_end)
	    raise_error (
	      "DWARF-2 expression error: DW_OP_GNU_uninit must always "
	      "be the very last op.");

	  ctx->initialized = 0;
	  goto no_push;

	case DW_OP_call2:
	  {
	    need_bytes (op_ptr, op_end, 2);
	    ULONGEST die_offset = bytes_to_unsigned (op_ptr, 2, byte_order);
	    op_ptr += 2;
	    ctx->funcs->call_die (ctx, die_offset);
	  }
	  goto no_push;

	case DW_OP_call4:
	  {
	    need_bytes (op_ptr, op_end, 4);
	    ULONGEST die_offset = bytes_to_unsigned (op_ptr, 4, byte_order);
	    op_ptr += 4;
	    ctx->funcs->call_die (ctx, die_offset);
	  }
	  goto no_push;

	case DW_OP_GNU_entry_value:
	  {
	    ULONGEST len;
	    int dwarf_reg;
	    LONGEST deref_size;

	    op_ptr = read_uleb128_checked (op_ptr, op_end, &len);
	    if ((ULONGEST) (op_end - op_ptr) < len)
	      raise_error ("DW_OP_GNU_entry_value: too few bytes available.");

	    dwarf_reg = block_as_single_register (op_ptr, op_ptr + len);
	    if (dwarf_reg != -1)
	      {
		op_ptr += len;
		ctx->funcs->push_entry_value (ctx, ENTRY_PARAM_DWARF_REG,
					      (ULONGEST) dwarf_reg, -1);
		goto no_push;
	      }

	    dwarf_reg
	      = block_as_register_deref (op_ptr, op_ptr + len, &deref_size);
	    if (dwarf_reg != -1)
	      {
		if (deref_size == -1)
		  deref_size = ctx->addr_size;
		op_ptr += len;
		ctx->funcs->push_entry_value (ctx, ENTRY_PARAM_DWARF_REG,
					      (ULONGEST) dwarf_reg,
					      (int) deref_size);
		goto no_push;
	      }

	    raise_error ("DWARF-2 expression error: DW_OP_GNU_entry_value is "
			 "supported only for single DW_OP_reg* "
			 "or for DW_OP_breg*(0)+DW_OP_deref*");
	  }

	case DW_OP_GNU_parameter_ref:
	  {
	    need_bytes (op_ptr, op_end, 4);
	    ULONGEST die_offset = bytes_to_unsigned (op_ptr, 4, byte_order);
	    op_ptr += 4;
	    ctx->funcs->push_entry_value (ctx, ENTRY_PARAM_PARAM_OFFSET,
					  die_offset, -1);
	  }
	  goto no_push;

	case DW_OP_GNU_const_type:
	  {
	    ULONGEST type_die;
	    int n;
	    struct type *type;

	    op_ptr = read_uleb128_checked (op_ptr, op_end, &type_die);
	    need_bytes (op_ptr, op_end, 1);
	    n = *op_ptr++;
	    need_bytes (op_ptr, op_end, n);
	    const kez_byte *data = op_ptr;
	    op_ptr += n;

	    type = expr_base_type (ctx, type_die, n);
	    /* Never read beyond the N bytes the operation holds.  */
	    std::vector<kez_byte> contents (TYPE_LENGTH (type));
	    memcpy (contents.data (), data,
		    std::min<size_t> (n, contents.size ()));
	    result_val = value_from_bytes (type, contents.data ());
	  }
	  break;

	case DW_OP_GNU_regval_type:
	  {
	    ULONGEST type_die;
	    struct type *type;

	    op_ptr = read_uleb128_checked (op_ptr, op_end, &reg);
	    op_ptr = read_uleb128_checked (op_ptr, op_end, &type_die);
	    if ((int) reg != (LONGEST) reg || (int) reg < 0)
	      raise_error ("Unable to access DWARF register number %s",
			   pulongest (reg));

	    type = expr_base_type (ctx, type_die, 0);
	    result_val
	      = ctx->funcs->read_register_value (ctx->baton, type, (int) reg);
	  }
	  break;

	case DW_OP_GNU_convert:
	case DW_OP_GNU_reinterpret:
	  {
	    ULONGEST type_die;
	    struct type *type;

	    op_ptr = read_uleb128_checked (op_ptr, op_end, &type_die);

	    if (type_die == 0)
	      type = address_type (ctx);
	    else
	      type = expr_base_type (ctx, type_die, 0);

	    result_val = expr_stack_fetch (ctx, 0);
	    expr_stack_pop (ctx);

	    if (op == DW_OP_GNU_convert)
	      result_val = expr_convert (type, result_val);
	    else if (type == value_type (result_val))
	      ;
	    else if (TYPE_LENGTH (type)
		     != TYPE_LENGTH (value_type (result_val)))
	      raise_error ("DW_OP_GNU_reinterpret has wrong size");
	    else
	      result_val = value_from_bytes (
		type, value_contents_available (result_val));
	  }
	  break;

	default:
	  raise_error ("Unhandled dwarf expression opcode 0x%x", op);
	}

      kez_assert (result_val != NULL);
      expr_stack_push (ctx, result_val, in_stack_memory);
    no_push:;
    }

  /* An implicit pointer on its own is one piece of a pointer's size, so
     that clients handle it as a composite.  */
  if (ctx->location == LOCATION_IMPLICIT_POINTER)
    expr_add_piece (ctx, 8 * ctx->addr_size, 0);

  ctx->recursion_depth--;
  kez_assert (ctx->recursion_depth >= 0);
}

void
dwarf_expr_eval (struct dwarf_expr_state *ctx, const kez_byte *start,
		 size_t len)
{
  int old_recursion_depth = ctx->recursion_depth;

  execute_stack_op (ctx, start, start + len);

  kez_assert (ctx->recursion_depth == old_recursion_depth);
}

void
_initialize_dwarf2expr (void)
{
  dwarf_arch_cookie = kezarch_data_register_post (dwarf_arch_types_init);
}
