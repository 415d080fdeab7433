/* Compiling DWARF location expressions and location lists to agent
   bytecode, so that a tracepoint or a target-side condition can reach a
   variable that lives in registers or on the stack without the
   debugger.  */

#include "defs.h"
#include "dwarf2loc.h"
#include "ax.h"
#include "ax-kez.h"
#include "block.h"
#include "byte-order.h"
#include "dwarf2-frame.h"
#include "dwarf2expr.h"
#include "exceptions.h"
#include "kezarch.h"
#include "objfiles.h"
#include "symbol.h"
#include "symtab.h"
#include "utils.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

/* Bits are numbered from the most significant end on big-endian
   targets.  */
static int
bits_big_endian (struct kezarch *arch)
{
  return kezarch_byte_order (arch) == BFD_ENDIAN_BIG;
}

int
agent_register_of (struct kezarch *arch, int dwarf_reg)
{
  int reg = kezarch_dwarf2_reg_to_regnum (arch, dwarf_reg);
  if (reg < 0)
    raise_error ("Unable to access DWARF register number %d", dwarf_reg);
  return reg;
}

void
access_memory (struct kezarch *arch, struct agent_expr *ax, ULONGEST nbits)
{
  ULONGEST nbytes = (nbits + 7) / 8;
  kez_assert_as (nbytes > 0 && nbytes <= sizeof (LONGEST), "access_memory",
		 "nbytes > 0 && nbytes <= sizeof (LONGEST)");
  /* The fetch reads a whole power-of-two width; what it reads beyond
     the bits asked for is recorded too (so that the fetch can be
     replayed from the trace frame) and then dropped.  */
  int width = nbits <= 8 ? 8 : nbits <= 16 ? 16 : nbits <= 32 ? 32 : 64;
  if (ax->tracing)
    ax_trace_quick (ax, width / 8);
  ax_emit_op (ax, width == 8	? aop_ref8
		  : width == 16 ? aop_ref16
		  : width == 32 ? aop_ref32
				: aop_ref64);
  if ((ULONGEST) width == nbits)
    return;
  if (bits_big_endian (arch))
    {
      ax_const_int (ax, (LONGEST) (width - nbits));
      ax_emit_op (ax, aop_rsh_unsigned);
    }
  else
    ax_emit_zero_ext (ax, (int) nbits);
}

void
compile_cfa_to_agent (struct agent_expr *ax, struct axs_value *loc,
		      struct kezarch *arch, CORE_ADDR pc,
		      struct dwarf2_per_cu_data *per_cu)
{
  CORE_ADDR fde_pc = pc;
  CORE_ADDR text_offset = 0;
  struct frame_fde *fde = dwarf2_frame_find_fde (&fde_pc, &text_offset);
  if (fde == nullptr)
    raise_error ("Could not compute CFA; needed to translate this "
		 "expression");

  std::unique_ptr<struct frame_state> fs (new frame_state ());
  fs->pc = fde_pc;
  fs->data_align = fde->cie->data_alignment_factor;
  fs->code_align = fde->cie->code_alignment_factor;
  fs->retaddr_column = fde->cie->return_address_register;
  find_producer_quirks (fs.get (), fde);

  run_cfa_program (fde, fde->cie->initial_instructions, fde->cie->end, arch,
		   pc, fs.get ());
  fs->initial = fs->regs;
  fs->initial_set = 1;
  run_cfa_program (fde, fde->instructions, fde->end, arch, pc, fs.get ());

  switch (fs->regs.cfa_how)
    {
    case CFA_REG_OFFSET:
      {
	if (fs->regs.cfa_reg > (ULONGEST) INT_MAX)
	  raise_error ("Unable to access DWARF register number %s",
		       pulongest (fs->regs.cfa_reg));
	ax_reg (ax, agent_register_of (arch, (int) fs->regs.cfa_reg));
	LONGEST offset = fs->regs.cfa_offset;
	if (offset != 0)
	  {
	    if (fs->armcc_cfa_offsets_reversed)
	      offset = -offset;
	    ax_const_int (ax, offset);
	    ax_emit_op (ax, aop_add);
	  }
      }
      break;
    case CFA_EXP:
      /* For an expression rule the length of the expression is kept
	 where the register of a register rule would be.  */
      ax_const_int (ax, (LONGEST) text_offset);
      dwarf2_compile_expr_to_ax (ax, loc, arch, fde->cie->addr_size,
				 fs->regs.cfa_exp,
				 fs->regs.cfa_exp + fs->regs.cfa_reg, per_cu);
      break;
    default:
      raise_internal_error (__FILE__, __LINE__, "%s",
			    "dwarf2-frame: Unknown CFA rule.");
    }
  loc->kind = axs_lvalue_memory;
}

namespace
{

/* The operand readers of the compiler: each checks the bytes are there
   and returns the position after the operand.  */
struct operand_reader
{
  const kez_byte *end;
  enum bfd_endian order;

  void
  need (const kez_byte *p, size_t n) const
  {
    if (p > end || (size_t) (end - p) < n)
      raise_error ("Corrupted DWARF expression.");
  }
  const kez_byte *
  uleb (const kez_byte *p, ULONGEST *v) const
  {
    return read_uleb128_checked (p, end, v);
  }
  const kez_byte *
  sleb (const kez_byte *p, LONGEST *v) const
  {
    return read_sleb128_checked (p, end, v);
  }
  ULONGEST
  fixed (const kez_byte *p, size_t n) const
  {
    need (p, n);
    return bytes_to_unsigned (p, n, order);
  }
  LONGEST
  fixed_signed (const kez_byte *p, size_t n) const
  {
    need (p, n);
    return bytes_to_signed (p, n, order);
  }
};

[[noreturn]] void
untranslatable (kez_byte op)
{
  const char *name = get_DW_OP_name (op);
  if (name != nullptr)
    raise_error ("DWARF operator %s cannot be translated to an agent "
		 "expression",
		 name);
  raise_error ("Unknown DWARF operator 0x%02x cannot be translated to an "
	       "agent expression",
	       op);
}

} // namespace

void
dwarf2_compile_expr_to_ax (struct agent_expr *ax, struct axs_value *loc,
			   struct kezarch *arch, unsigned int addr_size,
			   const kez_byte *start, const kez_byte *op_end,
			   struct dwarf2_per_cu_data *per_cu)
{
  const kez_byte *const base = start;
  /* Where the operations of the current piece began.  */
  const kez_byte *piece_start = start;
  enum bfd_endian order = kezarch_byte_order (arch);
  ULONGEST bits_collected = 0;
  int addr_bits = 8 * (int) addr_size;
  operand_reader rd{ op_end, order };

  /* The agent position at which the operation at each DWARF byte was
     translated, or -1.  */
  std::vector<int> offsets (op_end - start, -1);
  /* Jumps to patch: their DWARF targets and the patch positions.  */
  std::vector<size_t> dw_labels;
  std::vector<int> patches;

  loc->kind = axs_lvalue_memory;

  auto sign_extend = [&] () { ax_emit_sign_ext (ax, addr_bits); };

  while (start < op_end)
    {
      kez_byte op = *start;
      offsets[start - base] = ax->len;
      ++start;

      /* Reading the stack in a piece is not allowed in the middle of an
	 expression: the cases below that end a piece do that check.  */
      switch (op)
	{
	case DW_OP_lit0 ... DW_OP_lit31:
	  ax_const_int (ax, op - DW_OP_lit0);
	  break;

	case DW_OP_addr:
	  {
	    ULONGEST uoffset = rd.fixed (start, addr_size);
	    start += addr_size;
	    /* A thread-local address is refused when its push is reached,
	       so it is not relocated here.  */
	    if (start >= op_end || *start != DW_OP_GNU_push_tls_address)
	      uoffset
		+= per_cu != nullptr ? dwarf2_per_cu_text_offset (per_cu) : 0;
	    ax_const_int (ax, (LONGEST) uoffset);
	  }
	  break;

	case DW_OP_const1u:
	  ax_const_int (ax, (LONGEST) rd.fixed (start, 1));
	  start += 1;
	  break;
	case DW_OP_const1s:
	  ax_const_int (ax, rd.fixed_signed (start, 1));
	  start += 1;
	  break;
	case DW_OP_const2u:
	  ax_const_int (ax, (LONGEST) rd.fixed (start, 2));
	  start += 2;
	  break;
	case DW_OP_const2s:
	  ax_const_int (ax, rd.fixed_signed (start, 2));
	  start += 2;
	  break;
	case DW_OP_const4u:
	  ax_const_int (ax, (LONGEST) rd.fixed (start, 4));
	  start += 4;
	  break;
	case DW_OP_const4s:
	  ax_const_int (ax, rd.fixed_signed (start, 4));
	  start += 4;
	  break;
	case DW_OP_const8u:
	  ax_const_int (ax, (LONGEST) rd.fixed (start, 8));
	  start += 8;
	  break;
	case DW_OP_const8s:
	  ax_const_int (ax, rd.fixed_signed (start, 8));
	  start += 8;
	  break;
	case DW_OP_constu:
	  {
	    ULONGEST uoffset;
	    start = rd.uleb (start, &uoffset);
	    ax_const_int (ax, (LONGEST) uoffset);
	  }
	  break;
	case DW_OP_consts:
	  {
	    LONGEST offset;
	    start = rd.sleb (start, &offset);
	    ax_const_int (ax, offset);
	  }
	  break;

	case DW_OP_reg0 ... DW_OP_reg31:
	  expr_require_composition (start, op_end, "DW_OP_regx");
	  loc->u.reg = agent_register_of (arch, op - DW_OP_reg0);
	  loc->kind = axs_lvalue_register;
	  break;

	case DW_OP_regx:
	  {
	    ULONGEST reg;
	    start = rd.uleb (start, &reg);
	    expr_require_composition (start, op_end, "DW_OP_regx");
	    if (reg > (ULONGEST) INT_MAX)
	      raise_error ("Unable to access DWARF register number %s",
			   pulongest (reg));
	    loc->u.reg = agent_register_of (arch, (int) reg);
	    loc->kind = axs_lvalue_register;
	  }
	  break;

	case DW_OP_implicit_value:
	  {
	    ULONGEST len;
	    start = rd.uleb (start, &len);
	    if ((size_t) (op_end - start) < len)
	      raise_error ("DW_OP_implicit_value: too few bytes available.");
	    if (len > sizeof (ULONGEST))
	      raise_error ("Cannot translate DW_OP_implicit_value of %d bytes",
			   (int) len);
	    ax_const_int (
	      ax, (LONGEST) bytes_to_unsigned (start, (int) len, order));
	    start += len;
	    expr_require_composition (start, op_end, "DW_OP_implicit_value");
	    loc->kind = axs_rvalue;
	  }
	  break;

	case DW_OP_stack_value:
	  expr_require_composition (start, op_end, "DW_OP_stack_value");
	  loc->kind = axs_rvalue;
	  break;

	case DW_OP_breg0 ... DW_OP_breg31:
	  {
	    LONGEST offset;
	    start = rd.sleb (start, &offset);
	    ax_reg (ax, agent_register_of (arch, op - DW_OP_breg0));
	    if (offset != 0)
	      {
		ax_const_int (ax, offset);
		ax_emit_op (ax, aop_add);
	      }
	  }
	  break;

	case DW_OP_bregx:
	  {
	    ULONGEST reg;
	    LONGEST offset;
	    start = rd.uleb (start, &reg);
	    start = rd.sleb (start, &offset);
	    if (reg > (ULONGEST) INT_MAX)
	      raise_error ("Unable to access DWARF register number %s",
			   pulongest (reg));
	    ax_reg (ax, agent_register_of (arch, (int) reg));
	    if (offset != 0)
	      {
		ax_const_int (ax, offset);
		ax_emit_op (ax, aop_add);
	      }
	  }
	  break;

	case DW_OP_fbreg:
	  {
	    LONGEST offset;
	    start = rd.sleb (start, &offset);
	    const struct block *b = block_at_pc (ax->scope);
	    if (b == nullptr)
	      raise_error ("No block found for address");
	    struct symbol *framefunc = block_enclosing_function (b);
	    if (framefunc == nullptr)
	      raise_error ("No function found for block");
	    const kez_byte *datastart;
	    size_t datalen;
	    function_frame_base_block (framefunc, ax->scope, &datastart,
				       &datalen);
	    dwarf2_compile_expr_to_ax (ax, loc, arch, addr_size, datastart,
				       datastart + datalen, per_cu);
	    if (loc->kind == axs_lvalue_register)
	      {
		/* The frame base is the register's value, a full
		   address.  */
		ax_reg (ax, loc->u.reg);
		loc->kind = axs_rvalue;
	      }
	    if (offset != 0)
	      {
		ax_const_int (ax, offset);
		ax_emit_op (ax, aop_add);
	      }
	    loc->kind = axs_lvalue_memory;
	  }
	  break;

	case DW_OP_dup:
	  ax_emit_op (ax, aop_dup);
	  break;
	case DW_OP_drop:
	  ax_emit_op (ax, aop_pop);
	  break;
	case DW_OP_pick:
	  rd.need (start, 1);
	  ax_pick (ax, *start++);
	  break;
	case DW_OP_swap:
	  ax_emit_op (ax, aop_swap);
	  break;
	case DW_OP_over:
	  ax_pick (ax, 1);
	  break;
	case DW_OP_rot:
	  ax_emit_op (ax, aop_rot);
	  break;

	case DW_OP_deref:
	case DW_OP_deref_size:
	  {
	    int size;
	    if (op == DW_OP_deref_size)
	      {
		rd.need (start, 1);
		size = *start++;
	      }
	    else
	      size = (int) addr_size;
	    if (size != 1 && size != 2 && size != 4 && size != 8)
	      raise_error ("Unsupported size %d in %s", size,
			   get_DW_OP_name (op));
	    access_memory (arch, ax, 8 * (ULONGEST) size);
	  }
	  break;

	case DW_OP_abs:
	  {
	    /* Negate the value when it is below zero.  */
	    sign_extend ();
	    ax_emit_op (ax, aop_dup);
	    ax_const_int (ax, 0);
	    ax_emit_op (ax, aop_less_signed);
	    ax_emit_op (ax, aop_log_not);
	    int skip = ax_emit_jump (ax, aop_if_goto);
	    ax_const_int (ax, 0);
	    ax_emit_op (ax, aop_swap);
	    ax_emit_op (ax, aop_sub);
	    ax_label (ax, skip, ax->len);
	  }
	  break;

	case DW_OP_neg:
	  ax_const_int (ax, 0);
	  ax_emit_op (ax, aop_swap);
	  ax_emit_op (ax, aop_sub);
	  break;

	case DW_OP_not:
	  sign_extend ();
	  ax_emit_op (ax, aop_bit_not);
	  break;

	case DW_OP_and:
	  ax_emit_op (ax, aop_bit_and);
	  break;
	case DW_OP_or:
	  ax_emit_op (ax, aop_bit_or);
	  break;
	case DW_OP_xor:
	  ax_emit_op (ax, aop_bit_xor);
	  break;
	case DW_OP_plus:
	  ax_emit_op (ax, aop_add);
	  break;
	case DW_OP_minus:
	  ax_emit_op (ax, aop_sub);
	  break;
	case DW_OP_mul:
	  ax_emit_op (ax, aop_mul);
	  break;

	case DW_OP_div:
	  sign_extend ();
	  ax_emit_op (ax, aop_swap);
	  sign_extend ();
	  ax_emit_op (ax, aop_swap);
	  ax_emit_op (ax, aop_div_signed);
	  break;

	case DW_OP_mod:
	  ax_emit_op (ax, aop_rem_unsigned);
	  break;

	case DW_OP_shl:
	  ax_emit_op (ax, aop_lsh);
	  break;
	case DW_OP_shr:
	  ax_emit_op (ax, aop_rsh_unsigned);
	  break;
	case DW_OP_shra:
	  ax_emit_op (ax, aop_rsh_signed);
	  break;

	case DW_OP_plus_uconst:
	  {
	    ULONGEST uoffset;
	    start = rd.uleb (start, &uoffset);
	    if (uoffset != 0)
	      {
		ax_const_int (ax, (LONGEST) uoffset);
		ax_emit_op (ax, aop_add);
	      }
	  }
	  break;

	case DW_OP_eq:
	case DW_OP_ne:
	  sign_extend ();
	  ax_emit_op (ax, aop_swap);
	  sign_extend ();
	  ax_emit_op (ax, aop_equal);
	  if (op == DW_OP_ne)
	    ax_emit_op (ax, aop_log_not);
	  break;

	case DW_OP_lt:
	case DW_OP_ge:
	  sign_extend ();
	  ax_emit_op (ax, aop_swap);
	  sign_extend ();
	  ax_emit_op (ax, aop_swap);
	  ax_emit_op (ax, aop_less_signed);
	  if (op == DW_OP_ge)
	    ax_emit_op (ax, aop_log_not);
	  break;

	case DW_OP_gt:
	case DW_OP_le:
	  sign_extend ();
	  ax_emit_op (ax, aop_swap);
	  sign_extend ();
	  ax_emit_op (ax, aop_less_signed);
	  if (op == DW_OP_le)
	    ax_emit_op (ax, aop_log_not);
	  break;

	case DW_OP_call_frame_cfa:
	  compile_cfa_to_agent (ax, loc, arch, ax->scope, per_cu);
	  loc->kind = axs_lvalue_memory;
	  break;

	case DW_OP_skip:
	case DW_OP_bra:
	  {
	    LONGEST offset = rd.fixed_signed (start, 2);
	    start += 2;
	    int patch;
	    if (op == DW_OP_skip)
	      patch = ax_emit_jump (ax, aop_goto);
	    else
	      {
		ax_emit_zero_ext (ax, addr_bits);
		patch = ax_emit_jump (ax, aop_if_goto);
	      }
	    LONGEST target = (start - base) + offset;
	    dw_labels.push_back (target < 0 ? SIZE_MAX : (size_t) target);
	    patches.push_back (patch);
	  }
	  break;

	case DW_OP_nop:
	  break;

	case DW_OP_piece:
	case DW_OP_bit_piece:
	  {
	    ULONGEST size, offset;
	    if (start - 1 == piece_start)
	      raise_error ("Cannot translate empty pieces to agent "
			   "expressions");
	    start = rd.uleb (start, &size);
	    if (op == DW_OP_piece)
	      {
		if (size > 8)
		  raise_error ("Expression pieces exceed word size");
		size *= 8;
		offset = 0;
	      }
	    else
	      start = rd.uleb (start, &offset);
	    if (size > 64 || bits_collected + size > 64)
	      raise_error ("Expression pieces exceed word size");
	    /* A piece of no bits has nothing to fetch.  */
	    if (size == 0)
	      raise_error ("Cannot translate empty pieces to agent "
			   "expressions");

	    /* Fetch the piece's value.  */
	    switch (loc->kind)
	      {
	      case axs_lvalue_register:
		ax_reg (ax, loc->u.reg);
		if (size < 64)
		  ax_emit_zero_ext (ax, (int) size);
		break;
	      case axs_lvalue_memory:
		if (offset > 8)
		  {
		    ax_const_int (ax, (LONGEST) (offset / 8));
		    ax_emit_op (ax, aop_add);
		  }
		access_memory (arch, ax, size);
		break;
	      case axs_rvalue:
		/* Keep only the piece's bits, so that they do not spill
		   into the pieces joined above them.  */
		if (size < 64)
		  ax_emit_zero_ext (ax, (int) size);
		break;
	      }

	    /* Join it to what was collected before.  */
	    if (bits_collected > 0)
	      {
		if (bits_big_endian (arch))
		  {
		    ax_emit_op (ax, aop_swap);
		    ax_const_int (ax, (LONGEST) size);
		    ax_emit_op (ax, aop_lsh);
		  }
		else
		  {
		    ax_const_int (ax, (LONGEST) bits_collected);
		    ax_emit_op (ax, aop_lsh);
		  }
		ax_emit_op (ax, aop_bit_or);
	      }
	    bits_collected += size;
	    loc->kind = axs_rvalue;
	    piece_start = start;
	  }
	  break;

	  /* DW_OP_call2 and DW_OP_call4 would compile the called DIE's
	     location in place; the reader hands out no DIE's location block
	     by its offset, so they are refused like any other operation
	     without a translation.  */
	default:
	  untranslatable (op);
	}
    }

  /* Patch the jumps to where their targets were translated.  */
  for (size_t i = 0; i < dw_labels.size (); i++)
    {
      size_t target = dw_labels[i];
      int to = target < offsets.size ()
		 ? offsets[target]
		 : (target == offsets.size () ? ax->len : -1);
      /* A jump into the middle of an operation comes from corrupt
	 debug information, not from a fault of ours: an error, not an
	 internal one.  */
      if (to < 0)
	raise_error ("invalid label");
      ax_label (ax, patches[i], to);
    }
}

void
dwarf2_tracepoint_var_ref (struct symbol *symbol, struct kezarch *arch,
			   struct agent_expr *ax, struct axs_value *value)
{
  const kez_byte *data;
  size_t size;
  struct dwarf2_per_cu_data *per_cu;
  if (symbol_computed_ops (symbol) == &loclist_symbol_ops)
    {
      struct loclist_baton *dlbaton
	= (struct loclist_baton *) symbol->aux_value;
      data = dwarf2_find_location_expression (dlbaton, &size, ax->scope);
      per_cu = dlbaton->per_cu;
    }
  else
    {
      struct locexpr_baton *dlbaton
	= (struct locexpr_baton *) symbol->aux_value;
      data = dlbaton->data;
      size = dlbaton->size;
      per_cu = dlbaton->per_cu;
    }
  if (data == nullptr || size == 0)
    {
      value->optimized_out = 1;
      return;
    }
  dwarf2_compile_expr_to_ax (ax, value, arch, dwarf2_per_cu_addr_size (per_cu),
			     data, data + size, per_cu);
}
