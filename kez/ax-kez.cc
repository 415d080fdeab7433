/* Compiling parsed expressions to agent bytecode, for evaluation by a
   target or for collection by a tracepoint, and the maintenance commands
   that show the result.  */

#include "defs.h"
#include "ax.h"
#include "ax-kez.h"
#include "block.h"
#include "cleanups.h"
#include "expression.h"
#include "frame.h"
#include "init.h"
#include "kezarch.h"
#include "keztypes.h"
#include "linespec.h"
#include "minsyms.h"
#include "objfiles.h"
#include "regcache.h"
#include "symfile.h"
#include "symtab.h"
#include "trace-state.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "common/format.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// The elements of a parsed expression stand in prefix order; ax_compile_node walks them
// recursively, moving *PC past what it has used and appending bytecode to AX. What it emitted is
// described by an axs_value: a value on the stack, an address on the stack, or a register with
// nothing pushed yet. Loads wait until ax_value_to_rvalue, so that `&', `.', `@' and tracing can
// still work on the address. The entry points guard the buffer with a cleanup while it is built,
// close it with aop_end and pass it to the caller; the maintenance commands analyse and print the
// result.
static void gen_expr (struct expression *exp, int *pc, struct agent_expr *ax,
		      struct axs_value *value);
static void apply_binop (enum exp_opcode op, struct agent_expr *ax,
			 struct axs_value *value, struct axs_value *v1_p,
			 struct axs_value *v2_p);

/* ------------------------------------------------------------------ */
/* Types.  */

static struct type *
arch_int (struct agent_expr *ax)
{
  return builtin_type (ax->arch)->int_type;
}

static int
is_int_like (struct type *type)
{
  switch (TYPE_CODE (check_typedef (type)))
    {
    case TYPE_CODE_INT:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_RANGE:
      return 1;
    default:
      return 0;
    }
}

static int
is_pointer (struct type *type)
{
  return type_is_pointer_or_ref (check_typedef (type));
}

// Restores the rule that a stack value is extended from the width of its type, by that type's
// signedness. For an unsigned one-byte type, 0x1ff becomes 0xff. The conversions below rely on
// this rule to leave out instructions.
static void
ax_extend (struct agent_expr *ax, struct type *type)
{
  int bits = (int) TYPE_LENGTH (check_typedef (type)) * 8;
  if (TYPE_UNSIGNED (check_typedef (type)))
    ax_emit_zero_ext (ax, bits);
  else
    ax_emit_sign_ext (ax, bits);
}

// Replaces the address on the stack by the scalar stored there. A size other than 1, 2, 4 or 8 is
// an internal error, and types such as structures raise a user error.
static void
gen_fetch (struct agent_expr *ax, struct type *type)
{
  type = check_typedef (type);
  // Recording comes before the load, because the load uses up the address. In this way the
  // pointers followed on the way to an object are collected along with it.
  if (ax->tracing)
    ax_trace_quick (ax, (int) TYPE_LENGTH (type));
  if (TYPE_CODE (type) == TYPE_CODE_RANGE)
    type = check_typedef (TYPE_TARGET_TYPE (type));
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_INT:
    case TYPE_CODE_CHAR:
    case TYPE_CODE_BOOL:
      switch (TYPE_LENGTH (type))
	{
	case 1:
	  ax_emit_op (ax, aop_ref8);
	  break;
	case 2:
	  ax_emit_op (ax, aop_ref16);
	  break;
	case 4:
	  ax_emit_op (ax, aop_ref32);
	  break;
	case 8:
	  ax_emit_op (ax, aop_ref64);
	  break;
	default:
	  raise_internal_error (__FILE__, __LINE__, "gen_fetch: strange size");
	}
      // Signed types need the extension after the load: the byte 0xff read as a signed char has to
      // become -1. For unsigned types the loaded value is taken as it is.
      if (!TYPE_UNSIGNED (type))
	ax_emit_sign_ext (ax, (int) TYPE_LENGTH (type) * 8);
      break;
    default:
      raise_error ("gen_fetch: Unsupported type code `%s'.",
		   TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : "");
    }
}

// A negative offset becomes a subtraction of its positive size, which spares the sign extension
// that ax_const_int adds to negative constants: for -8 it emits const8 8 and sub. A zero offset
// emits nothing.
static void
ax_add_offset (struct agent_expr *ax, LONGEST offset)
{
  if (offset > 0)
    {
      ax_const_int (ax, offset);
      ax_emit_op (ax, aop_add);
    }
  else if (offset < 0)
    {
      ax_const_int (ax, -offset);
      ax_emit_op (ax, aop_sub);
    }
}

/* Shift left by N bits, or right (unsigned) by -N.  */
static void
ax_shift_left (struct agent_expr *ax, int n)
{
  if (n > 0)
    {
      ax_const_int (ax, n);
      ax_emit_op (ax, aop_lsh);
    }
  else if (n < 0)
    {
      ax_const_int (ax, -n);
      ax_emit_op (ax, aop_rsh_unsigned);
    }
}

// The register and offset hold for the address in ax->scope, so the resulting bytecode is tied to
// that place in the program.
static void
ax_frame_base (struct agent_expr *ax, int *reg, LONGEST *offset)
{
  kezarch_virtual_frame_pointer (ax->arch, ax->scope, reg, offset);
}

// Turns whatever VALUE describes into a scalar on the stack. A register is pushed only at this
// point. A second call emits nothing, because the kind is axs_rvalue by then. Arrays, structures,
// unions and functions are refused, so operands that may be arrays or functions go through
// ax_usual_unary first.
void
ax_value_to_rvalue (struct agent_expr *ax, struct axs_value *value)
{
  switch (TYPE_CODE (check_typedef (value->type)))
    {
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_FUNC:
      raise_error ("Value not scalar: cannot be an rvalue.");
    default:
      break;
    }
  switch (value->kind)
    {
    case axs_rvalue:
      break;
    case axs_lvalue_memory:
      gen_fetch (ax, value->type);
      break;
    case axs_lvalue_register:
      ax_reg (ax, value->u.reg);
      ax_extend (ax, value->type);
      break;
    }
  value->kind = axs_rvalue;
}

static void
ax_usual_unary (struct agent_expr *ax, struct axs_value *value)
{
  struct type *type = check_typedef (value->type);
  switch (TYPE_CODE (type))
    {
    // For an array in memory the address on the stack already is the pointer to its first element,
    // so changing the description is enough and no code is emitted.
    case TYPE_CODE_ARRAY:
      value->type = pointer_type_to (TYPE_TARGET_TYPE (type));
      value->kind = axs_rvalue;
      return;
    case TYPE_CODE_FUNC:
      value->type = pointer_type_to (value->type);
      value->kind = axs_rvalue;
      return;
    // Left as an object, so that a member can still be selected from its address. Operators that
    // need a scalar refuse it by its type.
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      return;
    default:
      ax_value_to_rvalue (ax, value);
    }
}

// The greater length wins, and between equal lengths unsigned beats signed: unsigned int is wider
// than int, but long is wider than unsigned int where it is longer.
static int
ax_type_wider (struct type *a, struct type *b)
{
  return (TYPE_LENGTH (a) > TYPE_LENGTH (b)
	  || (TYPE_LENGTH (a) == TYPE_LENGTH (b) && TYPE_UNSIGNED (a)
	      && !TYPE_UNSIGNED (b)));
}

// Relies on the value being extended already for FROM. Going to a longer signed type needs no
// code: an unsigned char 200 is still 200 as an int. Going from int -1 to unsigned int does: the
// upper bits are cleared, leaving 0xffffffff.
static void
ax_convert (struct agent_expr *ax, struct type *from, struct type *to)
{
  from = check_typedef (from);
  to = check_typedef (to);
  if (TYPE_LENGTH (from) == TYPE_LENGTH (to))
    {
      if (TYPE_UNSIGNED (from) != TYPE_UNSIGNED (to))
	ax_extend (ax, to);
    }
  else if (TYPE_LENGTH (from) < TYPE_LENGTH (to))
    {
      if (TYPE_UNSIGNED (to))
	ax_extend (ax, to);
    }
  else
    /* A narrower target: the value is reduced to its width, as C does.  */
    ax_extend (ax, to);
}

// Brings two integer operands to a common type no narrower than int; a char and a short both
// become int. If either operand is not an integer, nothing changes, and apply_binop deals with
// pointers itself.
static void
ax_usual_arithmetic (struct agent_expr *ax, struct axs_value *v1,
		     struct axs_value *v2)
{
  struct type *t1 = check_typedef (v1->type);
  struct type *t2 = check_typedef (v2->type);
  if (!is_int_like (t1) || !is_int_like (t2))
    return;
  struct type *target = ax_type_wider (t1, t2) ? t1 : t2;
  struct type *int_type = arch_int (ax);
  if (ax_type_wider (int_type, target))
    target = int_type;

  ax_convert (ax, t2, target);

  // The first operand lies below the second, where an extension cannot reach it. Its conversion is
  // compiled into a scratch buffer to see whether it needs code at all; only then is the pair of
  // swaps worth emitting. The bytes can be copied as they stand, since a conversion contains no
  // jumps.
  struct agent_expr *scratch = agent_expr_new (ax->scope, ax->arch);
  struct cleanup *old = agent_expr_free_later (scratch);
  ax_convert (scratch, t1, target);
  if (scratch->len > 0)
    {
      ax_emit_op (ax, aop_swap);
      for (int i = 0; i < scratch->len; i++)
	ax_emit_op (ax, scratch->buf[i]);
      ax_emit_op (ax, aop_swap);
    }
  cleanup_run_to (old);
  v1->type = v2->type = target;
}

// Chooses the signed or unsigned opcode by V1 alone, so both operands must have been through
// ax_usual_arithmetic. EXTEND is set for operators whose result can leave the width of the type:
// for 32-bit unsigned operands, 0xffffffff + 1 is 0x100000000 on the stack and has to be cut back
// to 0.
static void
ax_binop (struct agent_expr *ax, struct axs_value *value, struct axs_value *v1,
	  struct axs_value *v2, enum agent_op op, enum agent_op op_unsigned,
	  int extend, const char *name)
{
  if (!is_int_like (v1->type) || !is_int_like (v2->type))
    raise_error ("Invalid combination of types in %s.", name);
  ax_emit_op (ax, TYPE_UNSIGNED (check_typedef (v1->type)) ? op_unsigned : op);
  if (extend)
    ax_extend (ax, v1->type);
  value->kind = axs_rvalue;
  value->type = v1->type;
}

// Changes only the type to int and leaves the kind alone, so the operand has to be on the stack as
// a value beforehand.
static void
ax_logical_not (struct agent_expr *ax, struct axs_value *value)
{
  if (!is_int_like (value->type) && !is_pointer (value->type))
    raise_error ("Invalid type of operand to `!'.");
  ax_emit_op (ax, aop_log_not);
  value->type = arch_int (ax);
}

// Emits no code: the pointer value on the stack is simply seen as the address of its target from
// now on. The caller must have made the pointer an rvalue first. A function becomes an rvalue, as
// its address is the only value it has.
static void
gen_deref (struct axs_value *value)
{
  struct type *type = check_typedef (value->type);
  if (!type_is_pointer_or_ref (type))
    raise_internal_error (__FILE__, __LINE__, "gen_deref: expected a pointer");
  value->type = TYPE_TARGET_TYPE (type);
  if (TYPE_CODE (check_typedef (value->type)) == TYPE_CODE_VOID)
    raise_error ("Attempt to dereference a generic pointer.");
  value->kind = (TYPE_CODE (check_typedef (value->type)) == TYPE_CODE_FUNC
		   ? axs_rvalue
		   : axs_lvalue_memory);
}

// Scales the number on top of the stack by the size of the element TYPE points to: with 4-byte
// elements an index of 3 becomes 12. One-byte elements need no code.
static void
ax_scale (struct agent_expr *ax, enum agent_op op, struct type *type)
{
  struct type *element
    = check_typedef (TYPE_TARGET_TYPE (check_typedef (type)));
  if (TYPE_LENGTH (element) != 1)
    {
      ax_const_int (ax, (LONGEST) TYPE_LENGTH (element));
      ax_emit_op (ax, op);
    }
}

// Expects the pointer below and the index on top, because only the top can be scaled. The sum is
// extended again to the width of the pointer, and the result keeps the pointer's type.
static void
gen_ptradd (struct agent_expr *ax, struct axs_value *value,
	    struct axs_value *ptr, struct axs_value *index)
{
  kez_assert (is_pointer (ptr->type));
  kez_assert (is_int_like (index->type));
  ax_scale (ax, aop_mul, ptr->type);
  ax_emit_op (ax, aop_add);
  ax_extend (ax, ptr->type);
  value->kind = axs_rvalue;
  value->type = ptr->type;
}

// Only integer and character targets emit a conversion. For a pointer target the number on the
// stack stays as it is and just its type changes.
static void
ax_cast (struct agent_expr *ax, struct axs_value *value, struct type *type)
{
  ax_value_to_rvalue (ax, value);
  switch (TYPE_CODE (check_typedef (type)))
    {
    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_VOID:
    case TYPE_CODE_BOOL:
      break;
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_FUNC:
      raise_error ("Invalid type cast: intended type must be scalar.");
    case TYPE_CODE_INT:
    case TYPE_CODE_CHAR:
      ax_convert (ax, value->type, type);
      break;
    default:
      raise_error ("Casts to requested type are not yet implemented.");
    }
  value->type = type;
}

/* ------------------------------------------------------------------ */
/* Variables.  */

static void
gen_var_ref (struct agent_expr *ax, struct axs_value *value,
	     struct symbol *var)
{
  value->type = symbol_type (var);
  value->optimized_out = 0;

  // A computed location brings its own code generator, which also fills in VALUE, so the cases
  // below do not apply to it.
  const struct symbol_location_ops *ops = symbol_computed_ops (var);
  if (ops != nullptr && symbol_class (var) == LOC_COMPUTED)
    {
      if (ops->tracepoint_var_ref == nullptr)
	raise_internal_error (__FILE__, __LINE__, "%s: %s", "gen_var_ref",
			      "LOC_COMPUTED variable missing a method");
      ops->tracepoint_var_ref (var, ax->arch, ax, value);
      return;
    }

  int frame_reg;
  LONGEST frame_offset;
  switch (symbol_class (var))
    {
    case LOC_CONST:
      ax_const_int (ax, symbol_value_long (var));
      value->kind = axs_rvalue;
      break;
    case LOC_LABEL:
      ax_const_int (ax, (LONGEST) symbol_value_address (var));
      value->kind = axs_rvalue;
      break;
    case LOC_STATIC:
      ax_const_int (ax, (LONGEST) symbol_value_address (var));
      value->kind = axs_lvalue_memory;
      break;
    // No code here: the register is only named, which lets ax_traced_pop collect it through the
    // register mask without pushing it.
    case LOC_REGISTER:
      value->kind = axs_lvalue_register;
      value->u.reg
	= symbol_register_ops (var)->register_number (var, ax->arch);
      break;
    // The symbol's value is an offset from the frame base, and the two offsets are added at
    // compile time. A frame offset of 16 and a symbol at -20 give -4, so the register is pushed
    // and 4 subtracted.
    case LOC_ARG:
    case LOC_LOCAL:
      ax_frame_base (ax, &frame_reg, &frame_offset);
      ax_reg (ax, frame_reg);
      ax_add_offset (ax, frame_offset + symbol_value_long (var));
      value->kind = axs_lvalue_memory;
      break;
    // The argument's slot holds a pointer to the object, so one load is made here and what is left
    // on the stack is the object's own address.
    case LOC_REF_ARG:
      ax_frame_base (ax, &frame_reg, &frame_offset);
      ax_reg (ax, frame_reg);
      ax_add_offset (ax, frame_offset + symbol_value_long (var));
      gen_fetch (ax, builtin_type (ax->arch)->data_pointer_type);
      value->kind = axs_lvalue_memory;
      break;
    // The register holds the address of the object rather than the object, so pushing it is all
    // that is needed for an object in memory.
    case LOC_REGPARM_ADDR:
      ax_reg (ax, symbol_register_ops (var)->register_number (var, ax->arch));
      value->kind = axs_lvalue_memory;
      break;
    case LOC_TYPEDEF:
      raise_error ("Cannot compute value of typedef `%s'.",
		   symbol_print_name (var));
    case LOC_BLOCK:
      ax_const_int (ax, (LONGEST) BLOCK_ENTRY_PC (symbol_block_value (var)));
      value->kind = axs_rvalue;
      break;
    case LOC_CONST_BYTES:
      raise_internal_error (__FILE__, __LINE__,
			    "gen_var_ref: LOC_CONST_BYTES symbols are not "
			    "supported");
    // The symbol has no address of its own, so one is looked up among the minimal symbols under
    // its linkage name.
    case LOC_UNRESOLVED:
      {
	struct bound_minimal_symbol msym
	  = minsym_lookup_name (symbol_linkage_name (var));
	if (msym.minsym == nullptr)
	  raise_error ("Couldn't resolve symbol `%s'.",
		       symbol_print_name (var));
	ax_const_int (ax, (LONGEST) bound_minsym_address (msym));
	value->kind = axs_lvalue_memory;
      }
      break;
    // Nothing is pushed, so the caller must test optimized_out before using VALUE. ax_compile_node
    // raises an error, and ax_compile_trace_var returns null.
    case LOC_OPTIMIZED_OUT:
      value->optimized_out = 1;
      value->kind = axs_rvalue;
      break;
    case LOC_COMPUTED:
      raise_internal_error (__FILE__, __LINE__, "%s: %s", "gen_var_ref",
			    "LOC_COMPUTED variable missing a method");
    default:
      raise_error ("Cannot find value of botched symbol `%s'.",
		   symbol_print_name (var));
    }
}

/* ------------------------------------------------------------------ */
/* Members.  */

/* Fetch the bit-field of TYPE occupying bits [START, END) from the
   address on the stack: the bytes it touches are read with as few
   fetches as fit, widest first, each shifted to its place and joined,
   then the field is extended by its signedness.  */
static void
gen_bitfield_ref (struct agent_expr *ax, struct axs_value *value,
		  struct type *type, LONGEST start, LONGEST end)
{
  static const enum agent_op ops[]
    = { aop_ref8, aop_ref16, aop_ref32, aop_ref64 };
  const int num_ops = sizeof ops / sizeof ops[0];
  if (end - start > 128)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "gen_bitfield_ref: bitfield too wide");
  // Widened to whole bytes, as memory is read by the byte: a field at bits 3 to 20 (END excluded)
  // is read from bits 0 to 24.
  LONGEST bound_start = (start / 8) * 8;
  LONGEST bound_end = ((end + 7) / 8) * 8;
  int big_endian = kezarch_byte_order (ax->arch) == BFD_ENDIAN_BIG;
  int fragments = 0;
  LONGEST offset = bound_start;
  // A width is used at most once, widest first. The three bytes of bits 0 to 24 take a 16-bit read
  // at 0 and an 8-bit read at 16. If the widths run out before the end is reached, the field is
  // refused.
  for (int op = num_ops - 1; offset < bound_end; op--)
    {
      if (op < 0)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "gen_bitfield_ref: bitfield too wide");
      int op_size = 8 << op;
      if (offset + op_size > bound_end)
	continue;
      // The read uses up the address, so a copy is kept as long as another fragment is to come.
      // After the last one only fragments are left on the stack.
      int last = offset + op_size == bound_end;
      if (!last)
	ax_emit_op (ax, aop_dup);
      ax_add_offset (ax, offset / 8);
      if (ax->tracing)
	ax_trace_quick (ax, op_size / 8);
      ax_emit_op (ax, ops[op]);
      // Moves the fragment to its place, with negative counts shifting right and dropping bits
      // outside the field. For the field at bits 3 to 20 in little-endian order, the 16-bit read
      // is shifted right by 3 and the 8-bit read left by 13.
      if (big_endian)
	ax_shift_left (ax, (int) (end - (offset + op_size)));
      else
	ax_shift_left (ax, (int) (offset - start));
      // Puts the kept address back on top of the fragment just finished, ready for the next round.
      if (!last)
	ax_emit_op (ax, aop_swap);
      offset += op_size;
      fragments++;
    }
  // N fragments need N - 1 joins; a field read at once needs none.
  while (fragments-- > 1)
    ax_emit_op (ax, aop_bit_or);
  // Stray upper bits may still be there, such as those of a neighbouring field in the last byte
  // read. Extending from the field's own width removes them and gives a signed field its sign.
  if (TYPE_UNSIGNED (check_typedef (type)))
    ax_emit_zero_ext (ax, (int) (end - start));
  else
    ax_emit_sign_ext (ax, (int) (end - start));
  value->kind = axs_rvalue;
  value->type = type;
}

static void
ax_struct_ref (struct agent_expr *ax, struct axs_value *value,
	       const char *field, const char *operator_name,
	       const char *operand_name)
{
  // Follows pointers until something else is reached, so `.' and `->' accept the same operands,
  // even a pointer to a pointer. Each step loads the pointer, and records it too when tracing.
  while (is_pointer (value->type))
    {
      ax_value_to_rvalue (ax, value);
      gen_deref (value);
    }
  struct type *type = check_typedef (value->type);
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION)
    raise_error ("The left operand of `%s' is not a %s.", operator_name,
		 operand_name);
  // Members are found by adding to an address, so a structure held in a register or as a bare
  // value cannot be used here.
  if (value->kind != axs_lvalue_memory)
    raise_error ("Structure does not live in memory.");

  // Searches from the last field down and stops before the base class entries, which come first in
  // the field list.
  for (int i = TYPE_NFIELDS (type) - 1; i >= TYPE_N_BASECLASSES (type); i--)
    {
      const char *name = TYPE_FIELD_NAME (type, i);
      if (name == nullptr || strcmp (name, field) != 0)
	continue;
      if (field_is_static_member (&TYPE_FIELD (type, i)))
	raise_error ("static field `%s' has been optimized out, cannot use",
		     field);
      LONGEST bitpos = TYPE_FIELD_BITPOS (type, i);
      // A packed field may not start or end on a byte boundary, so it is loaded right away and
      // becomes an rvalue. That is why its address cannot be taken afterwards.
      if (TYPE_FIELD_PACKED (type, i))
	{
	  gen_bitfield_ref (ax, value, TYPE_FIELD_TYPE (type, i), bitpos,
			    bitpos + TYPE_FIELD_BITSIZE (type, i));
	  return;
	}
      // Still an address and not yet a load, so an enclosing `&' or a further member selection can
      // go on from here.
      ax_add_offset (ax, bitpos / 8);
      value->kind = axs_lvalue_memory;
      value->type = TYPE_FIELD_TYPE (type, i);
      return;
    }
  const char *type_name = TYPE_TAG_NAME (type);
  if (type_name == nullptr)
    type_name = TYPE_NAME (type);
  raise_error ("Couldn't find member named `%s' in struct/union/class `%s'",
	       field, type_name != nullptr ? type_name : "");
}

/* ------------------------------------------------------------------ */
/* Recording the final value.  */

static int
is_char_pointer (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_PTR)
    return 0;
  struct type *target = check_typedef (TYPE_TARGET_TYPE (type));
  return (
    TYPE_CODE (target) == TYPE_CODE_CHAR
    || (TYPE_CODE (target) == TYPE_CODE_INT && TYPE_LENGTH (target) == 1));
}

// Ends an expression, or the left side of a comma, by recording its value when tracing and
// otherwise just dropping it. With trace_string set, a pointer to characters also has the text it
// points to recorded, up to that many bytes.
void
ax_traced_pop (struct agent_expr *ax, struct axs_value *value)
{
  int strings = ax->trace_string != 0 && is_char_pointer (value->type);
  if (!ax->tracing)
    {
      ax_emit_op (ax, aop_pop);
      return;
    }
  switch (value->kind)
    {
    case axs_rvalue:
      if (strings)
	{
	  ax_const_int (ax, ax->trace_string);
	  ax_emit_op (ax, aop_tracenz);
	}
      else
	ax_emit_op (ax, aop_pop);
      break;
    case axs_lvalue_memory:
      // The trace instruction uses up the address and the size, so a second copy of the address is
      // kept for loading the pointer.
      if (strings)
	ax_emit_op (ax, aop_dup);
      ax_const_int (ax, (LONGEST) TYPE_LENGTH (check_typedef (value->type)));
      ax_emit_op (ax, aop_trace);
      if (strings)
	{
	  /* The pointer is read whole: a 64-bit pointer read with ref32
	     loses its high half and sends tracenz elsewhere.  */
	  int length = (int) TYPE_LENGTH (check_typedef (value->type));
	  ax_emit_op (ax, length == 8	? aop_ref64
			  : length == 2 ? aop_ref16
					: aop_ref32);
	  ax_const_int (ax, ax->trace_string);
	  ax_emit_op (ax, aop_tracenz);
	}
      break;
    case axs_lvalue_register:
      // Registers are collected by setting a bit in the mask, which takes no bytecode. The
      // register is pushed only if its string is wanted as well.
      ax_collect_register (ax, value->u.reg);
      if (strings)
	{
	  ax_reg (ax, value->u.reg);
	  ax_const_int (ax, ax->trace_string);
	  ax_emit_op (ax, aop_tracenz);
	}
      break;
    }
}

/* ------------------------------------------------------------------ */
/* Constant folding.  */

/* Fold the constant at PC (a literal, a constant or label symbol, or any
   number of negations of one) into *RESULT and *TYPE; the number of
   elements it takes, or 0 when it is not a constant.  */
static int
ax_constant_fold (struct expression *exp, int pc, LONGEST *result,
		  struct type **type)
{
  switch (exp->elts[pc].opcode)
    {
    case OP_LONG:
      *result = exp->elts[pc + 2].longconst;
      *type = exp->elts[pc + 1].type;
      return 4;
    case OP_VAR_VALUE:
      {
	struct symbol *sym = exp->elts[pc + 2].symbol;
	// Constants and labels are known without running the program, so they can be folded; symbols
	// of other classes depend on the state of the target.
	if (symbol_class (sym) == LOC_CONST)
	  {
	    *result = symbol_value_long (sym);
	    *type = symbol_type (sym);
	    return 4;
	  }
	if (symbol_class (sym) == LOC_LABEL)
	  {
	    *result = (LONGEST) symbol_value_address (sym);
	    *type = symbol_type (sym);
	    return 4;
	  }
	return 0;
      }
    case UNOP_NEG:
      {
	// Negations nest, and the lengths add up: for -5 the operand takes 4 elements and the whole
	// takes 5. The subtraction is done unsigned, so that the most negative value wraps instead of
	// overflowing.
	int length = ax_constant_fold (exp, pc + 1, result, type);
	if (length == 0)
	  return 0;
	*result = (LONGEST) (0 - (ULONGEST) *result);
	return 1 + length;
      }
    default:
      return 0;
    }
}

/* ------------------------------------------------------------------ */
/* The compiler proper.  */

/* The type named by the type expression at *PC, which is skipped.  */
static struct type *
type_operand (struct expression *exp, int *pc)
{
  // The type has to be written out as an OP_TYPE, which occupies three elements; type operands in
  // another form are refused.
  if (exp->elts[*pc].opcode != OP_TYPE)
    raise_error ("Casts to requested type are not yet implemented.");
  struct type *type = exp->elts[*pc + 1].type;
  *pc += 3;
  return type;
}

static void
compile_operand (struct expression *exp, int *pc, struct agent_expr *ax,
		 struct axs_value *value)
{
  ax_compile_node (exp, pc, ax, value);
  ax_usual_unary (ax, value);
}

// The operand is compiled only to learn its type. Setting len back to START then drops the bytes
// it emitted, so the target does not evaluate it.
static void
gen_sizeof (struct expression *exp, int *pc, struct agent_expr *ax,
	    struct axs_value *value)
{
  int start = ax->len;
  ax_compile_node (exp, pc, ax, value);
  ax->len = start;
  ax_const_int (ax, (LONGEST) TYPE_LENGTH (check_typedef (value->type)));
  value->kind = axs_rvalue;
  value->type = arch_int (ax);
}

// Compiles the subexpression at *PC and leaves *PC at the element after it, which is how callers
// find the next operand. The result may still be an address or a register; callers that need a
// plain value use compile_operand or ax_value_to_rvalue.
void
ax_compile_node (struct expression *exp, int *pc, struct agent_expr *ax,
		 struct axs_value *value)
{
  int start = *pc;
  enum exp_opcode op = exp->elts[start].opcode;
  LONGEST folded;
  struct type *folded_type;

  value->optimized_out = 0;
  // Tried before the switch, so a constant such as -5 becomes one constant with its extension
  // instead of a subtraction from zero.
  if (int length = ax_constant_fold (exp, start, &folded, &folded_type))
    {
      *pc = start + length;
      ax_const_int (ax, folded);
      value->kind = axs_rvalue;
      value->type = folded_type;
      return;
    }

  switch (op)
    {
    case BINOP_ADD:
    case BINOP_SUB:
    case BINOP_MUL:
    case BINOP_DIV:
    case BINOP_REM:
    case BINOP_LSH:
    case BINOP_RSH:
    case BINOP_BITWISE_AND:
    case BINOP_BITWISE_IOR:
    case BINOP_BITWISE_XOR:
    case BINOP_EQUAL:
    case BINOP_NOTEQUAL:
    case BINOP_LESS:
    case BINOP_GTR:
    case BINOP_LEQ:
    case BINOP_GEQ:
    case BINOP_SUBSCRIPT:
      gen_expr (exp, pc, ax, value);
      return;

    // if_goto jumps when its operand is nonzero, so a true operand hops over the goto that leads
    // to the 0. If the first operand's code ends at 10, if_goto is at 10, goto at 13, and the
    // second operand starts at 16. The place after the goto is thus a jump target, which
    // ax_analyse insists on.
    case BINOP_LOGICAL_AND:
      {
	(*pc)++;
	struct axs_value v;
	compile_operand (exp, pc, ax, &v);
	int if1 = ax_emit_jump (ax, aop_if_goto);
	int go1 = ax_emit_jump (ax, aop_goto);
	ax_label (ax, if1, ax->len);
	compile_operand (exp, pc, ax, &v);
	int if2 = ax_emit_jump (ax, aop_if_goto);
	int go2 = ax_emit_jump (ax, aop_goto);
	ax_label (ax, if2, ax->len);
	ax_const_int (ax, 1);
	int end = ax_emit_jump (ax, aop_goto);
	ax_label (ax, go1, ax->len);
	ax_label (ax, go2, ax->len);
	ax_const_int (ax, 0);
	// Both paths arrive here with one value pushed, so the heights agree. The label points at code
	// not emitted yet; the closing aop_end makes sure that something follows.
	ax_label (ax, end, ax->len);
	value->kind = axs_rvalue;
	value->type = arch_int (ax);
	return;
      }

    // Needs fewer jumps than `&&': a true operand goes straight to the 1, and a false one falls
    // through to the next test, or to the 0 after the second.
    case BINOP_LOGICAL_OR:
      {
	(*pc)++;
	struct axs_value v;
	compile_operand (exp, pc, ax, &v);
	int if1 = ax_emit_jump (ax, aop_if_goto);
	compile_operand (exp, pc, ax, &v);
	int if2 = ax_emit_jump (ax, aop_if_goto);
	ax_const_int (ax, 0);
	int end = ax_emit_jump (ax, aop_goto);
	ax_label (ax, if1, ax->len);
	ax_label (ax, if2, ax->len);
	ax_const_int (ax, 1);
	ax_label (ax, end, ax->len);
	value->kind = axs_rvalue;
	value->type = arch_int (ax);
	return;
      }

    case TERNOP_COND:
      {
	(*pc)++;
	struct axs_value cond, v2;
	compile_operand (exp, pc, ax, &cond);
	// if_goto jumps on true, but the arm that follows directly is the one for a true condition.
	// Inverting the condition keeps the arms in source order, with the jump going to the second
	// one.
	ax_logical_not (ax, &cond);
	int else_jump = ax_emit_jump (ax, aop_if_goto);
	compile_operand (exp, pc, ax, value);
	int end_jump = ax_emit_jump (ax, aop_goto);
	ax_label (ax, else_jump, ax->len);
	compile_operand (exp, pc, ax, &v2);
	ax_label (ax, end_jump, ax->len);
	return;
      }

    // Emits no code beyond the left operand: `x@3' keeps the address of x and makes the type an
    // array of 3. The count has to be known now, because the length of that type decides how many
    // bytes ax_traced_pop records.
    case BINOP_REPEAT:
      {
	(*pc)++;
	ax_compile_node (exp, pc, ax, value);
	if (value->kind != axs_lvalue_memory)
	  raise_error ("Left operand of `@' must be an object in memory.");
	LONGEST count;
	struct type *count_type;
	int length = ax_constant_fold (exp, *pc, &count, &count_type);
	if (length == 0)
	  raise_error ("Right operand of `@' must be a constant, in agent "
		       "expressions.");
	if (!is_int_like (count_type))
	  raise_error ("Right operand of `@' must be an integer.");
	if (count <= 0)
	  raise_error ("Right operand of `@' must be positive.");
	*pc += length;
	value->type = array_type_for_range (value->type, 0, count - 1);
	return;
      }

    // The left side is recorded when tracing, so `a, b' collects both. Its value must be off the
    // stack before the right side is compiled, or it would remain underneath.
    case BINOP_COMMA:
      {
	(*pc)++;
	struct axs_value left;
	ax_compile_node (exp, pc, ax, &left);
	ax_traced_pop (ax, &left);
	ax_compile_node (exp, pc, ax, value);
	return;
      }

    case BINOP_ASSIGN:
    case BINOP_ASSIGN_MODIFY:
      {
	// A plain assignment has its target in the next element. A modifying one holds its operator at
	// START + 1 and the target from START + 3. The target takes three elements, and the right side
	// comes after them.
	int left = start + (op == BINOP_ASSIGN ? 1 : 3);
	if (exp->elts[left].opcode != OP_INTERNALVAR)
	  raise_error ("May only assign to trace state variables");
	const char *name
	  = internalvar_name_of (exp->elts[left + 1].internalvar);
	struct trace_state_variable *tsv = trace_variable_find (name);
	if (tsv == nullptr)
	  raise_error ("$%s is not a trace state variable, may not assign "
		       "to it",
		       name);
	*pc = left + 3;
	if (op == BINOP_ASSIGN)
	  {
	    /* The variable takes the value, not the address of an object
	       in memory.  */
	    ax_compile_node (exp, pc, ax, value);
	    ax_value_to_rvalue (ax, value);
	  }
	else
	  {
	    enum exp_opcode modify = exp->elts[start + 1].opcode;
	    struct axs_value left, right;
	    // Reads the old value first, so that it lies below the right operand as the left side of
	    // the operator. When tracing, the variable is recorded here and once more after the store.
	    ax_tsv (ax, aop_getv, tsv->number);
	    if (ax->tracing)
	      ax_tsv (ax, aop_tracev, tsv->number);
	    left.kind = axs_rvalue;
	    left.optimized_out = 0;
	    // Trace state variables are handled as long long, so the usual conversions widen a
	    // narrower right operand to match.
	    left.type = builtin_type (ax->arch)->long_long_type;
	    compile_operand (exp, pc, ax, &right);
	    ax_usual_arithmetic (ax, &left, &right);
	    apply_binop (modify, ax, value, &left, &right);
	  }
	ax_tsv (ax, aop_setv, tsv->number);
	if (ax->tracing)
	  ax_tsv (ax, aop_tracev, tsv->number);
	return;
      }

    case OP_LONG:
      *pc = start + 4;
      ax_const_int (ax, exp->elts[start + 2].longconst);
      value->kind = axs_rvalue;
      value->type = exp->elts[start + 1].type;
      return;

    case OP_VAR_VALUE:
      {
	struct symbol *sym = exp->elts[start + 2].symbol;
	*pc = start + 4;
	gen_var_ref (ax, value, sym);
	if (value->optimized_out)
	  raise_error ("`%s' has been optimized out, cannot use",
		       symbol_print_name (sym));
	return;
      }

    case OP_REGISTER:
      {
	// The name sits in the elements themselves: four elements surround it, and the text takes as
	// many as LEN + 1 bytes need, counting the NUL.
	int len = exp_count_checked (exp->elts[start + 1].longconst);
	const char *name = &exp->elts[start + 2].string[0];
	*pc = start + 4 + BYTES_TO_EXP_ELEM (len + 1);
	int reg = register_number_by_name (ax->arch, name, len);
	if (reg == -1)
	  raise_internal_error (__FILE__, __LINE__,
				"Register $%s not available", name);
	// Numbers past the raw and pseudo registers belong to user registers, which have no bytecode
	// here.
	if (reg >= kezarch_num_regs (ax->arch)
		     + kezarch_num_pseudo_regs (ax->arch))
	  raise_error ("'%s' is a user-register; KEZ cannot yet trace "
		       "user-register contents.",
		       name);
	value->kind = axs_lvalue_register;
	value->u.reg = reg;
	value->type = register_type (ax->arch, reg);
	return;
      }

    case OP_INTERNALVAR:
      {
	struct internalvar *var = exp->elts[start + 1].internalvar;
	const char *name = internalvar_name_of (var);
	*pc = start + 3;
	/* A computed variable that knows how to compile itself.  */
	if (internalvar_compile_to_agent (var, ax, value))
	  return;
	// Other convenience variables live in the debugger and cannot be read by the target. Only
	// names known as trace state variables get past this lookup.
	struct trace_state_variable *tsv = trace_variable_find (name);
	if (tsv == nullptr)
	  raise_error ("$%s is not a trace state variable; KEZ agent "
		       "expressions cannot use convenience variables.",
		       name);
	ax_tsv (ax, aop_getv, tsv->number);
	if (ax->tracing)
	  ax_tsv (ax, aop_tracev, tsv->number);
	value->kind = axs_rvalue;
	value->type = builtin_type (ax->arch)->long_long_type;
	return;
      }

    case UNOP_CAST:
    case UNOP_CAST_TYPE:
      {
	struct type *type;
	if (op == UNOP_CAST)
	  {
	    type = exp->elts[start + 1].type;
	    *pc = start + 3;
	  }
	else
	  {
	    *pc = start + 1;
	    type = type_operand (exp, pc);
	  }
	ax_compile_node (exp, pc, ax, value);
	ax_cast (ax, value, type);
	return;
      }

    case UNOP_MEMVAL:
    case UNOP_MEMVAL_TYPE:
      {
	struct type *type;
	if (op == UNOP_MEMVAL)
	  {
	    type = exp->elts[start + 1].type;
	    *pc = start + 3;
	  }
	else
	  {
	    *pc = start + 1;
	    type = type_operand (exp, pc);
	  }
	ax_compile_node (exp, pc, ax, value);
	// For a value or a memory operand the number wanted as the address is on the stack already. A
	// register has pushed nothing so far, so it must be loaded before it can serve as one.
	if (value->kind == axs_lvalue_register)
	  ax_value_to_rvalue (ax, value);
	value->type = type;
	value->kind = axs_lvalue_memory;
	return;
      }

    // Compiled as 0 - x. The zero has to be pushed before the operand, since the subtraction takes
    // the top away from what is below it.
    case UNOP_NEG:
      {
	(*pc)++;
	struct axs_value zero, operand;
	ax_const_int (ax, 0);
	zero.kind = axs_rvalue;
	zero.type = arch_int (ax);
	zero.optimized_out = 0;
	compile_operand (exp, pc, ax, &operand);
	ax_usual_arithmetic (ax, &zero, &operand);
	ax_binop (ax, value, &zero, &operand, aop_sub, aop_sub, 1, "negation");
	return;
      }

    case UNOP_LOGICAL_NOT:
      (*pc)++;
      compile_operand (exp, pc, ax, value);
      ax_logical_not (ax, value);
      return;

    case UNOP_COMPLEMENT:
      {
	(*pc)++;
	compile_operand (exp, pc, ax, value);
	struct type *type = check_typedef (value->type);
	if (!is_int_like (type))
	  raise_error ("Invalid type of operand to `~'.");
	// Types shorter than int are promoted by changing the type alone, because the value is
	// extended already. For an unsigned char 5 the inversion gives -6, and extending as int keeps
	// it; extending as unsigned char would give 250.
	if (TYPE_LENGTH (type) < TYPE_LENGTH (arch_int (ax)))
	  value->type = arch_int (ax);
	ax_emit_op (ax, aop_bit_not);
	ax_extend (ax, value->type);
	return;
      }

    case UNOP_IND:
      (*pc)++;
      compile_operand (exp, pc, ax, value);
      if (!is_pointer (value->type))
	raise_error ("Argument of unary `*' is not a pointer.");
      gen_deref (value);
      return;

    // Uses ax_compile_node and not compile_operand, which would load the object and lose its
    // address. For an object in memory that address is on the stack already, so only the
    // description changes.
    case UNOP_ADDR:
      {
	(*pc)++;
	ax_compile_node (exp, pc, ax, value);
	if (TYPE_CODE (check_typedef (value->type)) != TYPE_CODE_FUNC)
	  {
	    if (value->kind == axs_rvalue)
	      raise_error ("Operand of `&' is an rvalue, which has no "
			   "address.");
	    if (value->kind == axs_lvalue_register)
	      raise_error ("Operand of `&' is in a register, and has no "
			   "address.");
	  }
	value->kind = axs_rvalue;
	value->type = pointer_type_to (value->type);
	return;
      }

    case UNOP_SIZEOF:
      (*pc)++;
      gen_sizeof (exp, pc, ax, value);
      return;

    case UNOP_PLUS:
      (*pc)++;
      compile_operand (exp, pc, ax, value);
      return;

    case STRUCTOP_STRUCT:
    case STRUCTOP_PTR:
      {
	// The name comes before the operand, so it is copied out and *PC moved past it before the
	// structure itself is compiled.
	int len = exp_count_checked (exp->elts[start + 1].longconst);
	std::string name (&exp->elts[start + 2].string[0]);
	*pc = start + 4 + BYTES_TO_EXP_ELEM (len + 1);
	ax_compile_node (exp, pc, ax, value);
	if (op == STRUCTOP_STRUCT)
	  ax_struct_ref (ax, value, name.c_str (), ".", "structure or union");
	else
	  ax_struct_ref (ax, value, name.c_str (), "->",
			 "pointer to a structure or union");
	return;
      }

    case OP_TYPE:
    case OP_TYPEOF:
    case OP_DECLTYPE:
      raise_error ("Attempt to use a type name as an expression.");

    default:
      raise_error ("Unsupported operator %s (%d) in expression.",
		   opcode_name_via_language (exp, op), (int) op);
    }
}

/* Binary operators: both operands, the usual conversions, the
   operator.  */
static void
gen_expr (struct expression *exp, int *pc, struct agent_expr *ax,
	  struct axs_value *value)
{
  enum exp_opcode op = exp->elts[*pc].opcode;
  (*pc)++;
  // Both operands end up on the stack, the second on top. The code in apply_binop depends on this
  // order.
  struct axs_value v1, v2;
  compile_operand (exp, pc, ax, &v1);
  compile_operand (exp, pc, ax, &v2);
  ax_usual_arithmetic (ax, &v1, &v2);
  apply_binop (op, ax, value, &v1, &v2);
}

/* Operator OP on the two operands the stack holds, described by V1 and
   V2 (already converted).  */
static void
apply_binop (enum exp_opcode op, struct agent_expr *ax,
	     struct axs_value *value, struct axs_value *v1_p,
	     struct axs_value *v2_p)
{
  struct axs_value &v1 = *v1_p;
  struct axs_value &v2 = *v2_p;
  switch (op)
    {
    case BINOP_ADD:
      if (is_int_like (v1.type) && is_pointer (v2.type))
	{
	  // gen_ptradd wants the index on top; in `3 + p' the pointer is there, so the two are
	  // exchanged.
	  ax_emit_op (ax, aop_swap);
	  gen_ptradd (ax, value, &v2, &v1);
	}
      else if (is_pointer (v1.type) && is_int_like (v2.type))
	gen_ptradd (ax, value, &v1, &v2);
      else
	ax_binop (ax, value, &v1, &v2, aop_add, aop_add, 1, "addition");
      break;
    case BINOP_SUB:
      if (is_pointer (v1.type) && is_int_like (v2.type))
	{
	  // The integer is on top and is scaled first: with 4-byte elements, p - 3 subtracts 12.
	  ax_scale (ax, aop_mul, v1.type);
	  ax_emit_op (ax, aop_sub);
	  ax_extend (ax, v1.type);
	  value->kind = axs_rvalue;
	  value->type = v1.type;
	}
      else if (is_pointer (v1.type) && is_pointer (v2.type))
	{
	  // Element sizes are compared, not the types themselves, so pointers to different types of
	  // equal size are accepted.
	  if (TYPE_LENGTH (
		check_typedef (TYPE_TARGET_TYPE (check_typedef (v1.type))))
	      != TYPE_LENGTH (
		check_typedef (TYPE_TARGET_TYPE (check_typedef (v2.type)))))
	    raise_error ("First argument of `-' is a pointer, but second "
			 "argument is neither\nan integer nor a pointer of "
			 "the same type.");
	  ax_emit_op (ax, aop_sub);
	  ax_scale (ax, aop_div_unsigned, v1.type);
	  value->kind = axs_rvalue;
	  value->type = builtin_type (ax->arch)->long_type;
	}
      else
	ax_binop (ax, value, &v1, &v2, aop_sub, aop_sub, 1, "subtraction");
      break;
    case BINOP_MUL:
      ax_binop (ax, value, &v1, &v2, aop_mul, aop_mul, 1, "multiplication");
      break;
    case BINOP_DIV:
      ax_binop (ax, value, &v1, &v2, aop_div_signed, aop_div_unsigned, 1,
		"division");
      break;
    case BINOP_REM:
      ax_binop (ax, value, &v1, &v2, aop_rem_signed, aop_rem_unsigned, 1,
		"remainder");
      break;
    case BINOP_LSH:
      ax_binop (ax, value, &v1, &v2, aop_lsh, aop_lsh, 1, "left shift");
      break;
    case BINOP_RSH:
      ax_binop (ax, value, &v1, &v2, aop_rsh_signed, aop_rsh_unsigned, 1,
		"right shift");
      break;
    case BINOP_BITWISE_AND:
      ax_binop (ax, value, &v1, &v2, aop_bit_and, aop_bit_and, 0,
		"bitwise and");
      break;
    case BINOP_BITWISE_IOR:
      ax_binop (ax, value, &v1, &v2, aop_bit_or, aop_bit_or, 0, "bitwise or");
      break;
    case BINOP_BITWISE_XOR:
      ax_binop (ax, value, &v1, &v2, aop_bit_xor, aop_bit_xor, 0,
		"bitwise exclusive-or");
      break;
    case BINOP_EQUAL:
    case BINOP_NOTEQUAL:
      if (is_pointer (v1.type) || is_pointer (v2.type))
	ax_emit_op (ax, aop_equal);
      else
	ax_binop (ax, value, &v1, &v2, aop_equal, aop_equal, 0, "equal");
      if (op == BINOP_NOTEQUAL)
	{
	  // The pointer branch above leaves VALUE without a type, and ax_logical_not checks the type,
	  // so it has to be set before that call.
	  value->type = arch_int (ax);
	  ax_logical_not (ax, value);
	}
      value->kind = axs_rvalue;
      value->type = arch_int (ax);
      break;
    case BINOP_LESS:
    case BINOP_GTR:
    case BINOP_LEQ:
    case BINOP_GEQ:
      // Only a less-than opcode is used, so the others are built from it: a > b is b < a, a <= b
      // is !(b < a), and a >= b is !(a < b). Pointers are compared unsigned.
      if (op == BINOP_GTR || op == BINOP_LEQ)
	ax_emit_op (ax, aop_swap);
      if (is_pointer (v1.type) || is_pointer (v2.type))
	ax_emit_op (ax, aop_less_unsigned);
      else
	ax_binop (ax, value, &v1, &v2, aop_less_signed, aop_less_unsigned, 0,
		  "less than");
      if (op == BINOP_LEQ || op == BINOP_GEQ)
	ax_emit_op (ax, aop_log_not);
      value->kind = axs_rvalue;
      value->type = arch_int (ax);
      break;
    case BINOP_SUBSCRIPT:
      {
	struct type *type = check_typedef (v1.type);
	if (!is_pointer (type) && TYPE_CODE (type) != TYPE_CODE_ARRAY)
	  {
	    if (TYPE_NAME (type) != nullptr)
	      raise_error ("cannot subscript something of type `%s'",
			   TYPE_NAME (type));
	    raise_error ("cannot subscript requested type");
	  }
	if (!is_int_like (v2.type))
	  raise_error ("Argument to arithmetic operation not a number or "
		       "boolean.");
	// a[i] is *(a + i): the sum leaves the element's address, and gen_deref marks it as an object
	// in memory, so a structure element can still have a member selected.
	gen_ptradd (ax, value, &v1, &v2);
	gen_deref (value);
      }
      break;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "gen_expr: op case sets don't match");
    }
}

/* ------------------------------------------------------------------ */
/* Entry points.  */

struct agent_expr *
ax_compile_eval_expr (CORE_ADDR scope, struct expression *expr)
{
  struct agent_expr *ax = agent_expr_new (scope, expr->arch);
  struct cleanup *old = agent_expr_free_later (ax);
  struct axs_value value;
  int pc = 0;
  ax_compile_node (expr, &pc, ax, &value);
  // An evaluation must leave a scalar on the stack, so an expression naming a whole structure or
  // array is refused here.
  ax_value_to_rvalue (ax, &value);
  ax_emit_op (ax, aop_end);
  // From here on the caller owns AX, so the cleanup is dropped without being run. Until then an
  // error raised in the compiler would have freed the buffer.
  cleanup_discard_to (old);
  return ax;
}

// Unlike ax_compile_eval_expr, this accepts whole structures and arrays, since the final value is
// recorded from its address and not loaded. The tracing fields must be set before compiling,
// because gen_fetch and others look at them as they emit.
struct agent_expr *
ax_compile_trace_expr (CORE_ADDR scope, struct expression *expr,
		       int trace_string)
{
  struct agent_expr *ax = agent_expr_new (scope, expr->arch);
  struct cleanup *old = agent_expr_free_later (ax);
  ax->tracing = 1;
  ax->trace_string = trace_string;
  struct axs_value value;
  int pc = 0;
  ax_compile_node (expr, &pc, ax, &value);
  ax_traced_pop (ax, &value);
  ax_emit_op (ax, aop_end);
  cleanup_discard_to (old);
  return ax;
}

// Works from a symbol directly, without a parsed expression. Returns null for a variable that was
// optimized out, where ax_compile_trace_expr would raise an error, so callers have to test the
// result.
struct agent_expr *
ax_compile_trace_var (CORE_ADDR scope, struct kezarch *arch,
		      struct symbol *var, int trace_string)
{
  struct agent_expr *ax = agent_expr_new (scope, arch);
  struct cleanup *old = agent_expr_free_later (ax);
  ax->tracing = 1;
  ax->trace_string = trace_string;
  struct axs_value value;
  gen_var_ref (ax, &value, var);
  if (value.optimized_out)
    {
      cleanup_run_to (old);
      return nullptr;
    }
  ax_traced_pop (ax, &value);
  ax_emit_op (ax, aop_end);
  cleanup_discard_to (old);
  return ax;
}

// The architecture emits the code and fills in the kind and type of VALUE; optimized_out is
// cleared beforehand. The rest is as for an ordinary traced expression.
struct agent_expr *
ax_compile_trace_return_address (CORE_ADDR scope, struct kezarch *arch,
				 int trace_string)
{
  struct agent_expr *ax = agent_expr_new (scope, arch);
  struct cleanup *old = agent_expr_free_later (ax);
  ax->tracing = 1;
  ax->trace_string = trace_string;
  struct axs_value value;
  value.optimized_out = 0;
  kezarch_gen_return_address (arch, ax, &value, scope);
  ax_traced_pop (ax, &value);
  ax_emit_op (ax, aop_end);
  cleanup_discard_to (old);
  return ax;
}

// Emits the arguments, CHANNEL, FUNCTION and then the printf instruction, whose operands are the
// argument count and the format text. EXPRS stay with the caller, and FMTLEN gives the length of
// FORMAT, which need not end there.
struct agent_expr *
ax_compile_printf (CORE_ADDR scope, struct kezarch *arch, CORE_ADDR function,
		   LONGEST channel, const char *format, int fmtlen,
		   struct format_piece *, int nargs, struct expression **exprs)
{
  struct agent_expr *ax = agent_expr_new (scope, arch);
  struct cleanup *old = agent_expr_free_later (ax);
  if (nargs > 255)
    raise_error ("Too many arguments for a target-side printf.");
  // The last argument is pushed first, which leaves the first one nearest the top, just under the
  // channel and the function. *PC restarts at 0, as these are separate expressions.
  for (int i = nargs - 1; i >= 0; i--)
    {
      struct axs_value value;
      int pc = 0;
      ax_compile_node (exprs[i], &pc, ax, &value);
      ax_value_to_rvalue (ax, &value);
    }
  ax_const_int (ax, channel);
  ax_const_int (ax, (LONGEST) function);
  ax_emit_op (ax, aop_printf);
  // Not an opcode: ax_emit_op stores whatever byte it is given, here the argument count. It has to
  // fit in one byte, hence the check for 255 above.
  ax_emit_op (ax, (kez_byte) nargs);
  ax_string (ax, format, fmtlen);
  ax_emit_op (ax, aop_end);
  cleanup_discard_to (old);
  return ax;
}

/* ------------------------------------------------------------------ */
/* Maintenance commands.  */

static void
check_agent_command_args (const char *exp)
{
  if (overlay_debugging)
    raise_error ("KEZ can't do agent expression translation with "
		 "overlays.");
  if (exp == nullptr)
    error_argument_required ("expression to translate");
}

static const char *
skip_blanks (const char *p)
{
  while (*p == ' ' || *p == '\t')
    p++;
  return p;
}

// Compiles EXP for the address PC, then analyses and prints it. The block at PC is passed to the
// parser, so names are looked up as they are visible there and not in the selected frame.
static void
agent_eval_command_one (const char *exp, int eval, CORE_ADDR pc)
{
  struct kezarch *arch = current_arch ();
  int trace_string = 0;
  // The /s option is taken only when tracing and only if a blank or the end follows it, so an
  // argument such as "/size" is not mistaken for it.
  if (!eval && exp[0] == '/' && exp[1] == 's'
      && (exp[2] == '\0' || isspace ((unsigned char) exp[2])))
    {
      trace_string = 100;
      exp = skip_blanks (exp + 2);
    }

  struct agent_expr *agent;
  // "$_ret" stands for the return address and is caught here by an exact comparison, before the
  // parser sees it. Within a longer expression it gets no such treatment.
  if (!eval && strcmp (exp, "$_ret") == 0)
    agent = ax_compile_trace_return_address (pc, arch, trace_string);
  else
    {
      const char *arg = exp;
      struct expression *expr
	= expression_parse_prefix (&arg, pc, block_at_pc (pc), 0);
      struct cleanup *old = cleanup_push_xfree (expr);
      agent = eval ? ax_compile_eval_expr (pc, expr)
		   : ax_compile_trace_expr (pc, expr, trace_string);
      // The parsed form can go once the bytecode exists; the agent expression gets a cleanup of
      // its own for the printing.
      cleanup_run_to (old);
    }
  struct cleanup *old = agent_expr_free_later (agent);
  ax_analyse (agent);
  ax_disassemble (stdout_stream, agent);
  cleanup_run_to (old);
}

// Serves both commands, with EVAL choosing between them. The check comes first because it refuses
// a null argument, which skip_blanks would dereference.
static void
agent_command_1 (const char *exp, int eval)
{
  check_agent_command_args (exp);
  exp = skip_blanks (exp);
  if (strncmp (exp, "-at", 3) == 0 && (exp[3] == ' ' || exp[3] == '\t'))
    {
      const char *p = skip_blanks (exp + 3);
      // The location ends at the first comma: "-at foo.c:10, x + 1" gives "foo.c:10" and "x + 1".
      // Without a comma the expression is empty, which raises the missing argument error.
      const char *comma = strchr (p, ',');
      std::string where (p, comma != nullptr ? comma - p : strlen (p));
      exp = comma != nullptr ? skip_blanks (comma + 1) : "";
      if (*exp == '\0')
	error_argument_required ("expression to translate");
      struct symtabs_and_lines sals
	= decode_line_at_current_source (where.c_str (), 1);
      struct cleanup *old = cleanup_push_xfree (sals.sals);
      // A location can stand for several addresses. The expression is compiled and printed anew
      // for each, as the variables in scope and the frame layout may differ.
      for (int i = 0; i < sals.nelts; i++)
	agent_eval_command_one (exp, eval, sals.sals[i].pc);
      cleanup_run_to (old);
    }
  else
    agent_eval_command_one (exp, eval,
			    get_frame_pc (get_selected_frame (nullptr)));
  command_no_repeat ();
}

static void
agent_command (char *exp, int)
{
  agent_command_1 (exp, 0);
}

static void
agent_eval_command (char *exp, int)
{
  agent_command_1 (exp, 1);
}

// Takes a quoted format followed by expressions separated by commas, and compiles them for the pc
// of the selected frame with channel and function both 0.
static void
maint_agent_printf_command (char *arg, int)
{
  check_agent_command_args (arg);
  command_no_repeat ();
  const char *cmd = skip_blanks (arg);
  if (*cmd++ != '"')
    raise_error ("Must start with a format string.");
  const char *format_start = cmd;
  const char *format_end;
  struct format_piece *fpieces
    = printf_format_parse_to_arguments (&cmd, &format_end);
  // The cleanup is given the address of the variable, so fpieces has to stay in place until the
  // cleanup has run at the end.
  struct cleanup *old = cleanup_push (format_pieces_free_cleanup, &fpieces);

  CORE_ADDR pc = get_frame_pc (get_selected_frame (nullptr));
  std::vector<struct expression *> argvec;
  // A cleanup that does nothing, used as a marker: running back to it frees the argument
  // expressions pushed after it, however many there are, and also works when there are none.
  struct cleanup *args_cleanup = cleanup_push (cleanup_null, nullptr);
  while (*cmd != '\0')
    {
      if (argvec.size () >= 100)
	raise_error ("Too many arguments: at most 100 are allowed.");
      // The last argument of 1 lets the parser stop at a comma, which the loop then steps over.
      // `x, y' thus becomes two arguments instead of one comma expression.
      struct expression *expr
	= expression_parse_prefix (&cmd, pc, block_at_pc (pc), 1);
      cleanup_push_xfree (expr);
      argvec.push_back (expr);
      if (*cmd == ',')
	cmd++;
      cmd = skip_blanks (cmd);
    }

  struct agent_expr *expr = ax_compile_printf (
    pc, current_arch (), 0, 0, format_start, (int) (format_end - format_start),
    fpieces, (int) argvec.size (), argvec.data ());
  // Pushed above the marker as well, so the first of the two calls below frees the agent
  // expression along with the arguments, and the second frees the format pieces.
  agent_expr_free_later (expr);
  ax_analyse (expr);
  ax_disassemble (stdout_stream, expr);
  cleanup_run_to (args_cleanup);
  cleanup_run_to (old);
}

void
_initialize_ax_kez (void)
{
  install_cmd ("agent", COMMAND_MAINTENANCE, agent_command,
	       "Translate an expression into remote agent bytecode for "
	       "tracing.\n"
	       "Usage: maint agent [-at location,] EXPRESSION\n"
	       "If -at is given, generate remote agent bytecode for this "
	       "location.\n"
	       "If not, generate remote agent bytecode for current frame pc "
	       "address.",
	       &maintenance_commands);
  install_cmd ("agent-eval", COMMAND_MAINTENANCE, agent_eval_command,
	       "Translate an expression into remote agent bytecode for "
	       "evaluation.\n"
	       "Usage: maint agent-eval [-at location,] EXPRESSION\n"
	       "If -at is given, generate remote agent bytecode for this "
	       "location.\n"
	       "If not, generate remote agent bytecode for current frame pc "
	       "address.",
	       &maintenance_commands);
  install_cmd ("agent-printf", COMMAND_MAINTENANCE, maint_agent_printf_command,
	       "Translate an expression into remote agent bytecode for "
	       "evaluation and display the bytecodes.",
	       &maintenance_commands);
}
