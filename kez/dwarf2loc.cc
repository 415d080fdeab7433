/* DWARF locations as values: location expressions and lists of
   symbols, composite (pieced) values, frame bases and bounds.  */

#include "dwarf2loc.h"
#include "init.h"
#include "block.h"
#include "cleanups.h"
#include "current-target.h"
#include "dwarf2expr.h"
#include "exceptions.h"
#include "findvar.h"
#include "dwarf2-frame.h"
#include "frame.h"
#include "kezarch.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symbol.h"
#include "symtab.h"
#include "current-target.h"
#include "language-code.h"
#include "ui-file.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "common/common-utils.h"
#include "common/leb128.h"
#include "common/print-utils.h"
#include <algorithm>
#include <unordered_set>
#include <vector>

#include <libiberty.h>
#include <obstack.h>

#ifndef obstack_chunk_alloc
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free
#endif

/* ------------------------------------------------------------------ */
/* Location lists.  */

/* Decode the location list entry at LOC_PTR (before BUF_END): two
   addresses of ADDR_SIZE bytes in BYTE_ORDER (sign-extended when
   SIGNED_ADDR_P) into *LOW and *HIGH, *NEW_PTR past them.  Returns a base
   address selection (all ones in *LOW), the end of the list (both 0), a
   range, or an overflow of the buffer.  */
enum debug_loc_kind
decode_loclist_entry (const kez_byte *loc_ptr, const kez_byte *buf_end,
		      const kez_byte **new_ptr, CORE_ADDR *low,
		      CORE_ADDR *high, enum bfd_endian byte_order,
		      unsigned int addr_size, int signed_addr_p)
{
  CORE_ADDR base_mask = ~(~(CORE_ADDR) 1 << (addr_size * 8 - 1));

  if (buf_end < loc_ptr || (size_t) (buf_end - loc_ptr) < 2 * addr_size)
    return DEBUG_LOC_BUFFER_OVERFLOW;

  if (signed_addr_p)
    *low = (CORE_ADDR) bytes_to_signed (loc_ptr, addr_size, byte_order);
  else
    *low = bytes_to_unsigned (loc_ptr, addr_size, byte_order);
  loc_ptr += addr_size;

  if (signed_addr_p)
    *high = (CORE_ADDR) bytes_to_signed (loc_ptr, addr_size, byte_order);
  else
    *high = bytes_to_unsigned (loc_ptr, addr_size, byte_order);
  loc_ptr += addr_size;

  *new_ptr = loc_ptr;

  /* All ones in the unit's address size select a new base address.  */
  if ((*low & base_mask) == base_mask)
    return DEBUG_LOC_BASE_ADDRESS;

  if (*low == 0 && *high == 0)
    return DEBUG_LOC_END_OF_LIST;

  return DEBUG_LOC_START_END;
}

/* Decode the split-unit location list entry at LOC_PTR (before BUF_END)
   of PER_CU: its kind, with *NEW_PTR past it and the range in *LOW and
   *HIGH (a base address in *HIGH), its addresses taken from the address
   table by index and a length in BYTE_ORDER.  An overflow of the buffer
   or an unknown kind is returned as such.  */
enum debug_loc_kind
decode_dwo_loclist_entry (struct dwarf2_per_cu_data *per_cu,
			  const kez_byte *loc_ptr, const kez_byte *buf_end,
			  const kez_byte **new_ptr, CORE_ADDR *low,
			  CORE_ADDR *high, enum bfd_endian byte_order)
{
  ULONGEST low_index, high_index;

  if (loc_ptr >= buf_end)
    return DEBUG_LOC_BUFFER_OVERFLOW;

  switch (*loc_ptr++)
    {
    case 0:
      *new_ptr = loc_ptr;
      return DEBUG_LOC_END_OF_LIST;
    case 1:
      loc_ptr = leb128_decode_unsigned (loc_ptr, buf_end, &high_index);
      if (loc_ptr == nullptr)
	return DEBUG_LOC_BUFFER_OVERFLOW;
      *low = 0;
      *high = dwarf2_read_addr_index (per_cu, (unsigned int) high_index);
      *new_ptr = loc_ptr;
      return DEBUG_LOC_BASE_ADDRESS;
    case 2:
      loc_ptr = leb128_decode_unsigned (loc_ptr, buf_end, &low_index);
      if (loc_ptr == nullptr)
	return DEBUG_LOC_BUFFER_OVERFLOW;
      *low = dwarf2_read_addr_index (per_cu, (unsigned int) low_index);
      loc_ptr = leb128_decode_unsigned (loc_ptr, buf_end, &high_index);
      if (loc_ptr == nullptr)
	return DEBUG_LOC_BUFFER_OVERFLOW;
      *high = dwarf2_read_addr_index (per_cu, (unsigned int) high_index);
      *new_ptr = loc_ptr;
      return DEBUG_LOC_START_END;
    case 3:
      loc_ptr = leb128_decode_unsigned (loc_ptr, buf_end, &low_index);
      if (loc_ptr == nullptr)
	return DEBUG_LOC_BUFFER_OVERFLOW;
      *low = dwarf2_read_addr_index (per_cu, (unsigned int) low_index);
      if (buf_end - loc_ptr < 4)
	return DEBUG_LOC_BUFFER_OVERFLOW;
      *high = *low + bytes_to_unsigned (loc_ptr, 4, byte_order);
      *new_ptr = loc_ptr + 4;
      return DEBUG_LOC_START_LENGTH;
    default:
      return DEBUG_LOC_INVALID_ENTRY;
    }
}

/* The location expression of the list BATON that holds at PC, its length
   in *LOCEXPR_LENGTH, the ranges relocated by the unit's text offset: an
   empty range at the entry of PC's function holds at that entry.  Null
   (and 0) when no range holds PC; an error for a corrupted list.  */
const kez_byte *
dwarf2_find_location_expression (struct loclist_baton *baton,
				 size_t *locexpr_length, CORE_ADDR pc)
{
  struct objfile *objfile = dwarf2_per_cu_objfile (baton->per_cu);
  struct kezarch *arch = objfile_architecture (objfile);
  enum bfd_endian byte_order = kezarch_byte_order (arch);
  unsigned int addr_size = dwarf2_per_cu_addr_size (baton->per_cu);
  int signed_addr_p = bfd_get_sign_extend_vma (objfile->obfd);
  CORE_ADDR text_offset = dwarf2_per_cu_text_offset (baton->per_cu);
  /* The unit's base address, relocated.  */
  CORE_ADDR base_address = baton->base_address + text_offset;
  const kez_byte *loc_ptr = baton->data;
  const kez_byte *buf_end = baton->data + baton->size;

  while (1)
    {
      CORE_ADDR low = 0, high = 0;
      const kez_byte *new_ptr = nullptr;
      enum debug_loc_kind kind;

      if (baton->from_dwo)
	kind = decode_dwo_loclist_entry (baton->per_cu, loc_ptr, buf_end,
					 &new_ptr, &low, &high, byte_order);
      else
	kind = decode_loclist_entry (loc_ptr, buf_end, &new_ptr, &low, &high,
				     byte_order, addr_size, signed_addr_p);
      loc_ptr = new_ptr;
      switch (kind)
	{
	case DEBUG_LOC_END_OF_LIST:
	  *locexpr_length = 0;
	  return nullptr;
	case DEBUG_LOC_BASE_ADDRESS:
	  base_address = high + text_offset;
	  continue;
	case DEBUG_LOC_START_END:
	case DEBUG_LOC_START_LENGTH:
	  break;
	case DEBUG_LOC_BUFFER_OVERFLOW:
	case DEBUG_LOC_INVALID_ENTRY:
	  raise_error ("dwarf2_find_location_expression: "
		       "Corrupted DWARF expression.");
	default:
	  raise_internal_error (__FILE__, __LINE__, "%s: %s",
				"dwarf2_find_location_expression",
				"bad debug_loc_kind");
	}

      /* Split units hold addresses as they are.  */
      if (!baton->from_dwo)
	{
	  low += base_address;
	  high += base_address;
	}

      if (buf_end - loc_ptr < 2)
	raise_error ("dwarf2_find_location_expression: "
		     "Corrupted DWARF expression.");
      size_t length = bytes_to_unsigned (loc_ptr, 2, byte_order);
      loc_ptr += 2;
      if ((size_t) (buf_end - loc_ptr) < length)
	raise_error ("dwarf2_find_location_expression: "
		     "Corrupted DWARF expression.");

      if (low == high && pc == low)
	{
	  /* An empty range at the start of the function gives the value
	     at its entry.  */
	  const struct block *pc_block = block_at_pc (pc);
	  struct symbol *pc_func = nullptr;

	  if (pc_block != nullptr)
	    pc_func = block_enclosing_function (pc_block);

	  if (pc_func != nullptr
	      && pc == BLOCK_ENTRY_PC (SYMBOL_BLOCK_VALUE (pc_func)))
	    {
	      *locexpr_length = length;
	      return loc_ptr;
	    }
	}

      if (pc >= low && pc < high)
	{
	  *locexpr_length = length;
	  return loc_ptr;
	}

      loc_ptr += length;
    }
}

/* ------------------------------------------------------------------ */
/* The frame context.  */

struct frame_expr_baton
{
  struct stack_frame *frame;
  struct dwarf2_per_cu_data *per_cu;
};

static int
frame_regnum (struct stack_frame *frame, int dwarf_regnum)
{
  struct kezarch *arch = frame_get_arch (frame);
  int regnum = kezarch_dwarf2_reg_to_regnum (arch, dwarf_regnum);
  if (regnum < 0
      || regnum >= kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch))
    raise_error ("Unable to access DWARF register number %d", dwarf_regnum);
  return regnum;
}

static struct stack_frame *
baton_frame (void *baton)
{
  struct frame_expr_baton *debaton = (struct frame_expr_baton *) baton;
  if (debaton->frame == nullptr)
    raise_error ("frame address is not available.");
  return debaton->frame;
}

static CORE_ADDR
dwarf_expr_read_addr_from_reg (void *baton, int dwarf_regnum)
{
  struct stack_frame *frame = baton_frame (baton);
  return address_from_register (frame_regnum (frame, dwarf_regnum), frame);
}

static struct value *
dwarf_expr_get_reg_value (void *baton, struct type *type, int dwarf_regnum)
{
  struct stack_frame *frame = baton_frame (baton);
  return value_from_frame_register (type, frame_regnum (frame, dwarf_regnum),
				    frame);
}

static void
dwarf_expr_read_mem (void *, kez_byte *buf, CORE_ADDR addr, size_t len)
{
  memory_read_checked (addr, buf, len);
}

void
function_frame_base_block (struct symbol *framefunc, CORE_ADDR pc,
			   const kez_byte **start, size_t *length)
{
  const struct symbol_frame_base_ops *ops = SYMBOL_IMPL (framefunc).ops_block;
  *length = 0;
  if (ops != nullptr)
    ops->find_frame_base_location (framefunc, pc, start, length);
  if (*length == 0)
    raise_error ("Could not find the frame base for \"%s\".",
		 symbol_display_name (framefunc));
}

static void
dwarf_expr_frame_base (void *baton, const kez_byte **start, size_t *length)
{
  struct stack_frame *frame = baton_frame (baton);
  const struct block *bl = get_frame_block (frame, nullptr);
  if (bl == nullptr)
    raise_error ("frame address is not available.");
  struct symbol *framefunc = block_enclosing_function (bl);
  kez_assert (framefunc != NULL);
  function_frame_base_block (framefunc, frame_pc_in_block (frame), start,
			     length);
}

static CORE_ADDR
dwarf_expr_frame_cfa (void *baton)
{
  return cfi_frame_cfa (baton_frame (baton));
}

static CORE_ADDR
dwarf_expr_frame_pc (void *baton)
{
  return frame_pc_in_block (baton_frame (baton));
}

static CORE_ADDR
dwarf_expr_tls_address (void *baton, CORE_ADDR offset)
{
  struct frame_expr_baton *debaton = (struct frame_expr_baton *) baton;
  return target_tls_variable_address (dwarf2_per_cu_objfile (debaton->per_cu),
				      offset);
}

static CORE_ADDR
dwarf_expr_get_addr_index (void *baton, unsigned int index)
{
  struct frame_expr_baton *debaton = (struct frame_expr_baton *) baton;
  return dwarf2_read_addr_index (debaton->per_cu, index);
}

/* Evaluates, in CTX, the location of the DIE at DIE_OFFSET of PER_CU's
   unit; a location list is searched at the pc GET_PC gives.  A DIE
   without a location adds nothing.  */
static void
per_cu_dwarf_call (struct dwarf_expr_state *ctx, ULONGEST die_offset,
		   struct dwarf2_per_cu_data *per_cu,
		   CORE_ADDR (*get_pc) (void *baton), void *baton)
{
  struct dwarf2_die_location block
    = dwarf2_fetch_die_location_in_unit (die_offset, per_cu, get_pc, baton);
  kez_assert_as (block.per_cu == per_cu, "per_cu_dwarf_call",
		 "block.per_cu == per_cu");
  dwarf_expr_eval (ctx, block.data, block.size);
}

static void
dwarf_expr_dwarf_call (struct dwarf_expr_state *ctx, ULONGEST die_offset)
{
  struct frame_expr_baton *debaton = (struct frame_expr_baton *) ctx->baton;
  per_cu_dwarf_call (ctx, die_offset, debaton->per_cu, ctx->funcs->frame_pc,
		     ctx->baton);
}

static struct type *
dwarf_expr_base_type (struct dwarf_expr_state *ctx, ULONGEST die_offset)
{
  struct frame_expr_baton *debaton = (struct frame_expr_baton *) ctx->baton;
  return dwarf2_get_die_type (die_offset, debaton->per_cu);
}

static void
dwarf_expr_push_dwarf_reg_entry_value (struct dwarf_expr_state *ctx, int kind,
				       ULONGEST reg_or_offset, int deref_size);

static const struct dwarf_expr_client_ops dwarf_expr_ctx_funcs = {
  dwarf_expr_read_addr_from_reg, dwarf_expr_get_reg_value,
  dwarf_expr_read_mem,		 dwarf_expr_frame_base,
  dwarf_expr_frame_cfa,		 dwarf_expr_frame_pc,
  dwarf_expr_tls_address,	 dwarf_expr_dwarf_call,
  dwarf_expr_base_type,		 dwarf_expr_push_dwarf_reg_entry_value,
  dwarf_expr_get_addr_index,
};

/* ------------------------------------------------------------------ */
/* Bit copies.  */

void
copy_bitwise (kez_byte *dest, ULONGEST dest_offset_bits,
	      const kez_byte *source, ULONGEST source_offset_bits,
	      ULONGEST bit_count, int bits_big_endian)
{
  /* Plain per-bit copy: simple and the sizes involved are small.  */
  for (ULONGEST i = 0; i < bit_count; i++)
    {
      ULONGEST s = source_offset_bits + i;
      ULONGEST d = dest_offset_bits + i;
      int sbit = bits_big_endian ? 7 - (int) (s % 8) : (int) (s % 8);
      int dbit = bits_big_endian ? 7 - (int) (d % 8) : (int) (d % 8);
      int bit = (source[s / 8] >> sbit) & 1;
      dest[d / 8] = (kez_byte) ((dest[d / 8] & ~(1 << dbit)) | (bit << dbit));
    }
}

/* ------------------------------------------------------------------ */
/* Composite values.  */

struct pieces_closure
{
  int refc;
  struct dwarf2_per_cu_data *per_cu;
  int n_pieces;
  int addr_size;
  struct dwarf_location_piece *pieces;
};

static struct pieces_closure *
pieces_closure_new (struct dwarf2_per_cu_data *per_cu, int n_pieces,
		    const struct dwarf_location_piece *pieces, int addr_size)
{
  struct pieces_closure *c
    = (struct pieces_closure *) common_xzalloc (sizeof (*c));
  c->refc = 1;
  c->per_cu = per_cu;
  c->n_pieces = n_pieces;
  c->addr_size = addr_size;
  c->pieces = (struct dwarf_location_piece *) common_xzalloc (
    n_pieces * sizeof (*pieces));
  memcpy (c->pieces, pieces, n_pieces * sizeof (*pieces));
  for (int i = 0; i < n_pieces; i++)
    if (c->pieces[i].location == LOCATION_STACK)
      value_add_ref (c->pieces[i].v.value);
  return c;
}

static void *
pieces_closure_copy (const struct value *v)
{
  struct pieces_closure *c
    = (struct pieces_closure *) value_computed_closure (v);
  c->refc++;
  return c;
}

static void
pieces_closure_free (struct value *v)
{
  struct pieces_closure *c
    = (struct pieces_closure *) value_computed_closure (v);
  if (--c->refc == 0)
    {
      for (int i = 0; i < c->n_pieces; i++)
	if (c->pieces[i].location == LOCATION_STACK)
	  value_free (c->pieces[i].v.value);
      free (c->pieces);
      free (c);
    }
}

/* The bit range of V within its pieces: [*START, *START + *LENGTH).  */
static void
pieced_bit_range (const struct value *v, LONGEST *start, LONGEST *length)
{
  struct type *type = check_typedef (value_type (v));
  *start = 8 * (LONGEST) value_offset (v);
  if (value_bitsize_of (v) != 0)
    {
      *start += value_bitpos_of (v);
      *length = value_bitsize_of (v);
    }
  else
    *length = 8 * (LONGEST) TYPE_LENGTH (type);
}

/* Walks the pieces overlapping a bit range, calling FN (piece, bit offset
   inside the piece, bit offset inside the range, bit count) for each;
   FN returns false to stop.  */
template <typename F>
static void
walk_pieces (struct pieces_closure *c, LONGEST start, LONGEST length, F fn)
{
  LONGEST bits_to_skip = start;
  LONGEST offset = 0;
  for (int i = 0; i < c->n_pieces && offset < length; i++)
    {
      struct dwarf_location_piece *p = &c->pieces[i];
      /* The size comes from the expression: compared unsigned, and never
	 more than the rest of the range once cut.  */
      ULONGEST piece_bits = p->size;
      LONGEST this_size_bits, source_offset_bits, dest_offset_bits;

      if (bits_to_skip > 0 && (ULONGEST) bits_to_skip >= piece_bits)
	{
	  bits_to_skip -= (LONGEST) piece_bits;
	  continue;
	}
      if (bits_to_skip > 0)
	{
	  source_offset_bits = bits_to_skip;
	  dest_offset_bits = 0;
	  piece_bits -= (ULONGEST) bits_to_skip;
	  bits_to_skip = 0;
	}
      else
	{
	  source_offset_bits = 0;
	  dest_offset_bits = offset;
	}
      if (piece_bits > (ULONGEST) (length - offset))
	piece_bits = (ULONGEST) (length - offset);
      /* A piece of no bits holds nothing to read or write.  */
      if (piece_bits == 0)
	continue;
      this_size_bits = (LONGEST) piece_bits;

      if (!fn (p, source_offset_bits, dest_offset_bits, this_size_bits))
	return;
      offset += this_size_bits;
    }
}

/* Fetch the contents of the value V that a DWARF expression describes in
   pieces, each piece read from the register, memory, stack value or
   literal it names (bit by bit where it is not byte-aligned) in V's
   frame: without the frame a register piece makes V optimized out, a
   piece optimized out or unavailable marks those bits so.  */
static void
pieced_value_read (struct value *v)
{
  struct pieces_closure *c
    = (struct pieces_closure *) value_computed_closure (v);
  struct stack_frame *frame = frame_find_by_ident (*value_frame_id_ref (v));
  kez_byte *contents = value_contents_raw_ptr (v);

  if (value_type (v) != value_enclosing_type_of (v))
    raise_internal_error (__FILE__, __LINE__,
			  "Should not be able to create a lazy value with "
			  "an enclosing type");

  int bits_big_endian = kezarch_bits_big_endian (
    objfile_architecture (dwarf2_per_cu_objfile (c->per_cu)));
  LONGEST start, length;
  pieced_bit_range (v, &start, &length);
  /* The contents of the value start at its own first byte.  */
  LONGEST value_base = 8 * (LONGEST) value_offset (v);
  std::vector<kez_byte> buffer;

  walk_pieces (
    c, start, length,
    [&] (struct dwarf_location_piece *p, LONGEST source_offset_bits,
	 LONGEST dest_offset_bits, LONGEST this_size_bits) {
      LONGEST dest_bits = dest_offset_bits + (start - value_base);
      LONGEST this_size = (this_size_bits + source_offset_bits % 8 + 7) / 8;
      LONGEST source_offset = source_offset_bits / 8;
      const kez_byte *intermediate;

      if ((LONGEST) buffer.size () < this_size)
	buffer.resize (this_size);
      std::fill (buffer.begin (), buffer.end (), 0);
      intermediate = buffer.data ();

      switch (p->location)
	{
	case LOCATION_REGISTER:
	  {
	    if (frame == nullptr)
	      {
		value_set_optimized_out (v, 1);
		return true;
	      }
	    struct kezarch *arch = frame_get_arch (frame);
	    int regnum = kezarch_dwarf2_reg_to_regnum (arch, p->v.regno);
	    if (regnum < 0
		|| regnum >= kezarch_num_regs (arch)
			       + kezarch_num_pseudo_regs (arch))
	      raise_error ("Unable to access DWARF register number %s",
			   format_target_address (arch, p->v.regno));
	    int reg_offset = (int) source_offset;
	    int reg_size = register_size (arch, regnum);
	    if (kezarch_byte_order (arch) == BFD_ENDIAN_BIG
		&& this_size < reg_size)
	      {
		/* On a big-endian target a short piece is the register's tail.  */
		reg_offset = reg_size - (int) this_size;
		source_offset_bits += 8 * this_size - this_size_bits;
	      }
	    int optim, unavail;
	    if (!frame_register_read_bytes (frame, regnum, reg_offset,
					    (int) this_size, buffer.data (),
					    &optim, &unavail))
	      {
		std::fill (buffer.begin (), buffer.end (), 0);
		if (optim)
		  value_set_optimized_out (v, 1);
		if (unavail)
		  value_mark_bits_unavailable (v, (int) dest_bits,
					       (int) this_size_bits);
	      }
	  }
	  break;

	case LOCATION_MEMORY:
	  value_read_memory (
	    v, (int) (dest_bits / 8), p->v.mem.in_stack_memory,
	    p->v.mem.addr + source_offset, buffer.data (), this_size);
	  break;

	case LOCATION_STACK:
	  {
	    size_t n = this_size;
	    LONGEST avail = c->addr_size - source_offset;
	    if (avail < 0)
	      avail = 0;
	    if (n > (size_t) avail)
	      n = avail;
	    if (n > 0)
	      {
		const kez_byte *val_bytes = value_contents_all (p->v.value);
		size_t have = TYPE_LENGTH (value_type (p->v.value));
		if ((size_t) source_offset < have)
		  memcpy (buffer.data (), val_bytes + source_offset,
			  std::min (n, have - (size_t) source_offset));
	      }
	  }
	  break;

	case LOCATION_LITERAL:
	  {
	    size_t n = this_size;
	    if ((ULONGEST) source_offset < p->v.literal.length)
	      {
		if (n > p->v.literal.length - source_offset)
		  n = p->v.literal.length - source_offset;
		memcpy (buffer.data (), p->v.literal.data + source_offset, n);
	      }
	  }
	  break;

	case LOCATION_IMPLICIT_POINTER:
	  /* Those bits are the pointer only the debugger knows.  */
	  return true;

	case LOCATION_OPTIMIZED_OUT:
	  value_set_optimized_out (v, 1);
	  return true;

	default:
	  raise_internal_error (__FILE__, __LINE__, "invalid location type");
	}

      copy_bitwise (contents, dest_bits, intermediate, source_offset_bits % 8,
		    this_size_bits, bits_big_endian);
      return true;
    });
}

/* Write the contents of FROM into the pieces of the value TO in TO's
   frame: a register or memory piece takes its part (read first where the
   piece is not byte-aligned), any other piece makes TO optimized out, as
   does a frame no longer there.  An error for a register the
   architecture lacks.  */
static void
pieced_value_write (struct value *to, struct value *from)
{
  struct pieces_closure *c
    = (struct pieces_closure *) value_computed_closure (to);
  struct stack_frame *frame = frame_find_by_ident (*value_frame_id_ref (to));

  if (frame == nullptr)
    {
      value_set_optimized_out (to, 1);
      return;
    }

  const kez_byte *contents = value_contents_available (from);
  int bits_big_endian = kezarch_bits_big_endian (
    objfile_architecture (dwarf2_per_cu_objfile (c->per_cu)));
  LONGEST start, length;
  pieced_bit_range (to, &start, &length);
  std::vector<kez_byte> buffer;

  walk_pieces (
    c, start, length,
    [&] (struct dwarf_location_piece *p, LONGEST source_offset_bits,
	 LONGEST dest_offset_bits, LONGEST this_size_bits) {
      /* Here the piece is the destination and the value the source.  */
      LONGEST piece_bits = source_offset_bits;
      LONGEST value_bits = dest_offset_bits;
      LONGEST this_size = (this_size_bits + piece_bits % 8 + 7) / 8;
      LONGEST piece_offset = piece_bits / 8;
      const kez_byte *source;
      bool need_bitwise = piece_bits % 8 != 0 || value_bits % 8 != 0
			  || this_size_bits % 8 != 0;

      if ((LONGEST) buffer.size () < this_size)
	buffer.resize (this_size);
      if (need_bitwise)
	source = buffer.data ();
      else
	source = contents + value_bits / 8;

      switch (p->location)
	{
	case LOCATION_REGISTER:
	  {
	    struct kezarch *arch = frame_get_arch (frame);
	    int regnum = kezarch_dwarf2_reg_to_regnum (arch, p->v.regno);
	    if (regnum < 0
		|| regnum >= kezarch_num_regs (arch)
			       + kezarch_num_pseudo_regs (arch))
	      raise_error ("Unable to write to DWARF register number %s",
			   format_target_address (arch, p->v.regno));
	    int reg_offset = (int) piece_offset;
	    int reg_size = register_size (arch, regnum);
	    if (kezarch_byte_order (arch) == BFD_ENDIAN_BIG
		&& this_size <= reg_size)
	      reg_offset = reg_size - (int) this_size;
	    if (need_bitwise)
	      {
		int optim, unavail;
		if (!frame_register_read_bytes (
		      frame, regnum, reg_offset, (int) this_size,
		      buffer.data (), &optim, &unavail))
		  {
		    if (optim)
		      error_throw (ERR_OPTIMIZED_OUT,
				   "Can't do read-modify-write to update "
				   "bitfield; containing word has been "
				   "optimized out");
		    error_throw (ERR_NOT_AVAILABLE,
				 "Can't do read-modify-write to update "
				 "bitfield; containing word is unavailable");
		  }
		copy_bitwise (buffer.data (), piece_bits % 8, contents,
			      value_bits, this_size_bits, bits_big_endian);
	      }
	    frame_register_write_bytes (frame, regnum, reg_offset,
					(int) this_size, source);
	  }
	  break;
	case LOCATION_MEMORY:
	  if (need_bitwise)
	    {
	      /* Only the first and the last byte are partly kept.  */
	      memory_read_checked (p->v.mem.addr + piece_offset,
				   buffer.data (), 1);
	      if (this_size > 1)
		memory_read_checked (p->v.mem.addr + piece_offset + this_size
				       - 1,
				     buffer.data () + this_size - 1, 1);
	      copy_bitwise (buffer.data (), piece_bits % 8, contents,
			    value_bits, this_size_bits, bits_big_endian);
	    }
	  memory_write_checked (p->v.mem.addr + piece_offset, source,
				this_size);
	  break;
	default:
	  value_set_optimized_out (to, 1);
	  break;
	}
      return true;
    });
}

/* Whether any overlapped piece of [BIT_OFFSET, +BIT_LENGTH) of V is one
   PRED accepts (or, with WANT false, rejects).  */
template <typename P>
static bool
pieces_check (const struct value *v, LONGEST bit_offset, LONGEST bit_length,
	      P pred)
{
  struct pieces_closure *c
    = (struct pieces_closure *) value_computed_closure (v);
  LONGEST start = 8 * (LONGEST) value_offset (v) + bit_offset;
  if (value_bitsize_of (v) != 0)
    start += value_bitpos_of (v);
  bool found = false;
  walk_pieces (
    c, start, bit_length,
    [&] (struct dwarf_location_piece *p, LONGEST, LONGEST, LONGEST) {
      if (pred (p))
	{
	  found = true;
	  return false;
	}
      return true;
    });
  return found;
}

static int
pieced_value_bits_valid (const struct value *v, LONGEST bit_offset,
			 LONGEST bit_length)
{
  return !pieces_check (v, bit_offset, bit_length,
			[] (struct dwarf_location_piece *p) {
			  return p->location == LOCATION_OPTIMIZED_OUT
				 || p->location == LOCATION_IMPLICIT_POINTER;
			});
}

static int
pieced_value_any_valid (const struct value *v)
{
  struct type *type = check_typedef (value_type (v));
  return pieces_check (v, 0, 8 * (LONGEST) TYPE_LENGTH (type),
		       [] (struct dwarf_location_piece *p) {
			 return p->location != LOCATION_OPTIMIZED_OUT
				&& p->location != LOCATION_IMPLICIT_POINTER;
		       });
}

static int
pieced_value_is_synthetic_pointer (const struct value *v, LONGEST bit_offset,
				   LONGEST bit_length)
{
  return !pieces_check (v, bit_offset, bit_length,
			[] (struct dwarf_location_piece *p) {
			  return p->location != LOCATION_IMPLICIT_POINTER;
			});
}

static CORE_ADDR
frame_pc_in_block_of (void *baton)
{
  return frame_pc_in_block ((struct stack_frame *) baton);
}

/* The object an implicit pointer points to: the value of the DIE it
   names, from the byte the pointer's value and offset give.  */
static struct value *
pieced_value_indirect (struct value *value)
{
  struct pieces_closure *c
    = (struct pieces_closure *) value_computed_closure (value);
  struct type *type = check_typedef (value_type (value));
  if (TYPE_CODE (type) != TYPE_CODE_PTR)
    return nullptr;

  LONGEST bit_length = 8 * (LONGEST) TYPE_LENGTH (type);
  LONGEST bit_offset = 8 * (LONGEST) value_offset (value);
  if (value_bitsize_of (value) != 0)
    bit_offset += value_bitpos_of (value);

  struct dwarf_location_piece *piece = nullptr;
  for (int i = 0; i < c->n_pieces && bit_length > 0; i++)
    {
      struct dwarf_location_piece *p = &c->pieces[i];
      ULONGEST this_size_bits = p->size;
      if (bit_offset > 0)
	{
	  if ((ULONGEST) bit_offset >= this_size_bits)
	    {
	      bit_offset -= (LONGEST) this_size_bits;
	      continue;
	    }
	  this_size_bits -= (ULONGEST) bit_offset;
	  bit_offset = 0;
	}
      if (p->location != LOCATION_IMPLICIT_POINTER)
	return nullptr;
      if (this_size_bits < (ULONGEST) bit_length)
	raise_error ("Invalid use of DW_OP_GNU_implicit_pointer");
      piece = p;
      break;
    }
  if (piece == nullptr)
    return nullptr;

  struct stack_frame *frame = get_selected_frame ("No frame selected.");

  /* The pointer's value is the offset into the object it points to.  */
  LONGEST byte_offset = (LONGEST) value_to_address (value);
  if (TYPE_LENGTH (type) < 8)
    byte_offset = kez_sign_extend (byte_offset, 8 * TYPE_LENGTH (type));
  byte_offset += piece->v.ptr.offset;

  struct dwarf2_die_location location = dwarf2_fetch_die_location_at_offset (
    piece->v.ptr.die, c->per_cu, frame_pc_in_block_of, frame);
  struct type *target = TYPE_TARGET_TYPE (type);
  if (location.data != nullptr)
    return evaluate_location_expression_at (target, frame, location.data,
					    location.size, location.per_cu,
					    byte_offset);

  struct obstack temp;
  obstack_init (&temp);
  struct cleanup *chain = cleanup_push_obstack_release (&temp);
  LONGEST len = 0;
  const kez_byte *bytes = dwarf2_fetch_die_constant_bytes (
    piece->v.ptr.die, c->per_cu, &temp, &len);
  struct value *result;
  if (bytes == nullptr)
    result = value_new_optimized_out (target);
  else
    {
      if (byte_offset < 0
	  || byte_offset + (LONGEST) TYPE_LENGTH (check_typedef (target))
	       > len)
	raise_invalid_synthetic_pointer ();
      result = value_from_bytes (target, bytes + byte_offset);
    }
  cleanup_run_to (chain);
  return result;
}

static const struct computed_location_ops piece_value_ops = {
  pieced_value_read,
  pieced_value_write,
  pieced_value_bits_valid,
  pieced_value_any_valid,
  pieced_value_indirect,
  nullptr,
  pieced_value_is_synthetic_pointer,
  pieces_closure_copy,
  pieces_closure_free,
};

/* ------------------------------------------------------------------ */
/* Evaluating location expressions.  */

void
raise_invalid_synthetic_pointer (void)
{
  raise_error ("access outside bounds of object referenced via synthetic "
	       "pointer");
}

static void
value_mark_release (void *mark)
{
  value_free_to_mark ((struct value *) mark);
}

/* Fill a context for PER_CU's unit with the frame context.  */
static void
frame_context_setup (struct dwarf_expr_state *ctx,
		     struct dwarf2_per_cu_data *per_cu, void *baton,
		     const struct dwarf_expr_client_ops *funcs)
{
  struct objfile *objfile = dwarf2_per_cu_objfile (per_cu);
  ctx->arch = objfile_architecture (objfile);
  ctx->addr_size = dwarf2_per_cu_addr_size (per_cu);
  ctx->ref_addr_size = dwarf2_per_cu_ref_addr_size (per_cu);
  ctx->offset = dwarf2_per_cu_text_offset (per_cu);
  ctx->baton = baton;
  ctx->funcs = funcs;
}

/* The value of TYPE that the DWARF expression DATA (SIZE bytes) of PER_CU
   locates in FRAME, taken from BYTE_OFFSET bytes into what it locates:
   optimized out for an empty expression or an entry value that cannot be
   found, unavailable when a register or memory it reads is; pieces make a
   computed value.  An error for a negative BYTE_OFFSET (an invalid
   synthetic pointer) or an invalid expression.  */
struct value *
evaluate_location_expression_at (struct type *type, struct stack_frame *frame,
				 const kez_byte *data, size_t size,
				 struct dwarf2_per_cu_data *per_cu,
				 LONGEST byte_offset)
{
  struct value *retval;
  struct frame_expr_baton baton;

  if (byte_offset < 0)
    raise_invalid_synthetic_pointer ();

  if (size == 0)
    return value_new_optimized_out (type);

  baton.frame = frame;
  baton.per_cu = per_cu;

  struct dwarf_expr_state *ctx = expr_context_new ();
  struct cleanup *old_chain = cleanup_push_expr_context_free (ctx);
  struct value *value_chain = value_chain_mark ();

  frame_context_setup (ctx, per_cu, &baton, &dwarf_expr_ctx_funcs);

  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR,
			[&] () { dwarf_expr_eval (ctx, data, size); });
  if (rec.reason < 0)
    {
      if (rec.error == ERR_NOT_AVAILABLE)
	{
	  cleanup_run_to (old_chain);
	  retval = value_new (type);
	  value_mark_bytes_unavailable (retval, 0, TYPE_LENGTH (type));
	  return retval;
	}
      if (rec.error == ERR_NO_ENTRY_VALUE)
	{
	  if (entry_value_debug_level)
	    exception_report (stdout_stream, rec);
	  cleanup_run_to (old_chain);
	  return value_new_optimized_out (type);
	}
      exception_raise (rec);
    }

  /* The pieces path frees the context early.  */
  int initialized = ctx->initialized;

  if (ctx->num_pieces > 0)
    {
      /* The sizes come from the expression: their sum saturates rather
	 than wrapping around.  */
      ULONGEST bit_size = 0;
      for (int i = 0; i < ctx->num_pieces; ++i)
	bit_size = ctx->pieces[i].size > ~(ULONGEST) 0 - bit_size
		     ? ~(ULONGEST) 0
		     : bit_size + ctx->pieces[i].size;
      if (8 * (ULONGEST) (byte_offset + TYPE_LENGTH (type)) > bit_size)
	raise_invalid_synthetic_pointer ();

      struct pieces_closure *c = pieces_closure_new (
	per_cu, ctx->num_pieces, ctx->pieces, ctx->addr_size);
      cleanup_run_to (old_chain);
      retval = value_new_computed (type, &piece_value_ops, c);
      *value_frame_id_ref (retval)
	= frame != nullptr ? get_frame_id (frame) : null_frame_id;
      value_set_offset (retval, (int) byte_offset);
    }
  else
    {
      switch (ctx->location)
	{
	case LOCATION_REGISTER:
	  {
	    if (frame == nullptr)
	      raise_error ("frame address is not available.");
	    struct kezarch *arch = frame_get_arch (frame);
	    int dwarf_regnum = long_to_int_checked (
	      value_to_long (expr_stack_fetch (ctx, 0)));
	    if (byte_offset != 0)
	      raise_error ("cannot use offset on synthetic pointer to "
			   "register");
	    int regnum = kezarch_dwarf2_reg_to_regnum (arch, dwarf_regnum);
	    if (regnum < 0
		|| regnum >= kezarch_num_regs (arch)
			       + kezarch_num_pseudo_regs (arch))
	      raise_error ("Unable to access DWARF register number %d",
			   dwarf_regnum);
	    cleanup_run_to (old_chain);
	    retval = value_from_frame_register (type, regnum, frame);
	    if (value_optimized_out (retval))
	      retval = value_new_optimized_out (type);
	    return retval;
	  }

	case LOCATION_MEMORY:
	  {
	    CORE_ADDR address = expr_stack_fetch_address (ctx, 0);
	    int in_stack_memory = expr_stack_fetch_flag (ctx, 0);
	    value_free_to_mark (value_chain);
	    retval = value_at_address_lazy (type, address + byte_offset);
	    if (in_stack_memory)
	      value_set_stack (retval, 1);
	  }
	  break;

	case LOCATION_STACK:
	case LOCATION_LITERAL:
	  {
	    const kez_byte *bytes;
	    size_t n;
	    if (ctx->location == LOCATION_STACK)
	      {
		struct value *top = expr_stack_fetch (ctx, 0);
		bytes = value_contents_all (top);
		n = TYPE_LENGTH (value_type (top));
	      }
	    else
	      {
		bytes = ctx->data;
		n = ctx->len;
	      }
	    size_t len = TYPE_LENGTH (type);
	    if ((size_t) byte_offset + len > n)
	      raise_invalid_synthetic_pointer ();
	    bytes += byte_offset;
	    n -= byte_offset;
	    if (n > len && kezarch_byte_order (ctx->arch) == BFD_ENDIAN_BIG)
	      bytes += n - len;
	    /* The evaluation's values go before the result is made.  */
	    std::vector<kez_byte> copy (bytes, bytes + std::min (n, len));
	    value_free_to_mark (value_chain);
	    retval = value_new (type);
	    memcpy (value_contents_raw_ptr (retval), copy.data (),
		    copy.size ());
	  }
	  break;

	case LOCATION_OPTIMIZED_OUT:
	  retval = value_new_optimized_out (type);
	  break;

	default:
	  raise_internal_error (__FILE__, __LINE__, "invalid location type");
	}
    }

  value_set_initialized (retval, initialized);

  cleanup_run_to (old_chain);

  return retval;
}

struct value *
evaluate_location_expression (struct type *type, struct stack_frame *frame,
			      const kez_byte *data, size_t size,
			      struct dwarf2_per_cu_data *per_cu)
{
  return evaluate_location_expression_at (type, frame, data, size, per_cu, 0);
}

/* ------------------------------------------------------------------ */
/* Whether an expression needs a frame.  */

struct frame_need_baton
{
  int needs_frame;
  struct dwarf2_per_cu_data *per_cu;
};

static CORE_ADDR
needs_frame_read_addr_from_reg (void *baton, int)
{
  ((struct frame_need_baton *) baton)->needs_frame = 1;
  return 1;
}

static struct value *
needs_frame_get_reg_value (void *baton, struct type *type, int)
{
  ((struct frame_need_baton *) baton)->needs_frame = 1;
  return value_zero_of_type (type, not_lval);
}

static void
needs_frame_read_mem (void *, kez_byte *buf, CORE_ADDR, size_t len)
{
  memset (buf, 0, len);
}

static void
needs_frame_frame_base (void *baton, const kez_byte **start, size_t *length)
{
  static const kez_byte lit0 = DW_OP_lit0;
  ((struct frame_need_baton *) baton)->needs_frame = 1;
  *start = &lit0;
  *length = 1;
}

static CORE_ADDR
needs_frame_frame_cfa (void *baton)
{
  ((struct frame_need_baton *) baton)->needs_frame = 1;
  return 1;
}

static CORE_ADDR
needs_frame_tls_address (void *baton, CORE_ADDR)
{
  ((struct frame_need_baton *) baton)->needs_frame = 1;
  return 1;
}

static void
needs_frame_push_entry_value (struct dwarf_expr_state *ctx, int, ULONGEST, int)
{
  ((struct frame_need_baton *) ctx->baton)->needs_frame = 1;
  expr_stack_push_address (ctx, 0, 0);
}

static CORE_ADDR
needs_get_addr_index (void *, unsigned int)
{
  return 1;
}

static void
needs_frame_dwarf_call (struct dwarf_expr_state *ctx, ULONGEST die_offset)
{
  struct frame_need_baton *baton = (struct frame_need_baton *) ctx->baton;
  per_cu_dwarf_call (ctx, die_offset, baton->per_cu, ctx->funcs->frame_pc,
		     ctx->baton);
}

static const struct dwarf_expr_client_ops frame_need_ctx_ops = {
  needs_frame_read_addr_from_reg,
  needs_frame_get_reg_value,
  needs_frame_read_mem,
  needs_frame_frame_base,
  needs_frame_frame_cfa,
  needs_frame_frame_cfa,
  needs_frame_tls_address,
  needs_frame_dwarf_call,
  nullptr,
  needs_frame_push_entry_value,
  needs_get_addr_index,
};

/* Whether the DWARF expression DATA (SIZE bytes) of PER_CU needs a frame
   to be evaluated: it reads a register, the frame base or the CFA, or
   locates its value (or a piece) in a register.  */
int
location_needs_frame (const kez_byte *data, size_t size,
		      struct dwarf2_per_cu_data *per_cu)
{
  struct frame_need_baton baton;
  baton.needs_frame = 0;
  baton.per_cu = per_cu;

  struct dwarf_expr_state *ctx = expr_context_new ();
  struct cleanup *old_chain = cleanup_push_expr_context_free (ctx);
  cleanup_push (value_mark_release, value_chain_mark ());
  frame_context_setup (ctx, per_cu, &baton, &frame_need_ctx_ops);

  dwarf_expr_eval (ctx, data, size);

  int in_reg = ctx->location == LOCATION_REGISTER;
  for (int i = 0; i < ctx->num_pieces; i++)
    if (ctx->pieces[i].location == LOCATION_REGISTER)
      in_reg = 1;

  cleanup_run_to (old_chain);
  return baton.needs_frame || in_reg;
}

/* ------------------------------------------------------------------ */
/* The operation tables.  */

static struct value *
locexpr_read_variable (struct symbol *symbol, struct stack_frame *frame)
{
  struct locexpr_baton *dlbaton = (struct locexpr_baton *) symbol->aux_value;
  return evaluate_location_expression (SYMBOL_TYPE (symbol), frame,
				       dlbaton->data, dlbaton->size,
				       dlbaton->per_cu);
}

static int
locexpr_read_needs_frame (struct symbol *symbol)
{
  struct locexpr_baton *dlbaton = (struct locexpr_baton *) symbol->aux_value;
  return location_needs_frame (dlbaton->data, dlbaton->size, dlbaton->per_cu);
}

static struct value *
loclist_read_variable (struct symbol *symbol, struct stack_frame *frame)
{
  struct loclist_baton *dlbaton = (struct loclist_baton *) symbol->aux_value;
  size_t size;
  CORE_ADDR pc = frame != nullptr ? frame_pc_in_block (frame) : 0;
  const kez_byte *data = dwarf2_find_location_expression (dlbaton, &size, pc);
  return evaluate_location_expression (SYMBOL_TYPE (symbol), frame, data, size,
				       dlbaton->per_cu);
}

static int
loclist_read_needs_frame (struct symbol *)
{
  return 1;
}

static struct value *
locexpr_read_variable_at_entry (struct symbol *symbol,
				struct stack_frame *frame);
static struct value *
loclist_read_variable_at_entry (struct symbol *symbol,
				struct stack_frame *frame);

const struct symbol_location_ops locexpr_symbol_ops = {
  locexpr_read_variable,
  locexpr_read_variable_at_entry,
  locexpr_read_needs_frame,
  dwarf2_describe_location,
  0,
  dwarf2_tracepoint_var_ref,
};

const struct symbol_location_ops loclist_symbol_ops = {
  loclist_read_variable,
  loclist_read_variable_at_entry,
  loclist_read_needs_frame,
  dwarf2_describe_location,
  1,
  dwarf2_tracepoint_var_ref,
};

static void
locexpr_find_frame_base_location (struct symbol *framefunc, CORE_ADDR,
				  const kez_byte **start, size_t *length)
{
  struct locexpr_baton *symbaton
    = (struct locexpr_baton *) framefunc->aux_value;
  *length = symbaton->size;
  *start = symbaton->data;
}

static void
loclist_find_frame_base_location (struct symbol *framefunc, CORE_ADDR pc,
				  const kez_byte **start, size_t *length)
{
  struct loclist_baton *symbaton
    = (struct loclist_baton *) framefunc->aux_value;
  *start = dwarf2_find_location_expression (symbaton, length, pc);
}

const struct symbol_frame_base_ops locexpr_block_ops = {
  locexpr_find_frame_base_location,
};

const struct symbol_frame_base_ops loclist_block_ops = {
  loclist_find_frame_base_location,
};

/* ------------------------------------------------------------------ */
/* Bounds of types.  */

/* 1 and the value of the dynamic property PROP of a type in *VALUE: a
   constant, a DWARF expression evaluated in the selected frame (read
   through its referenced type when it has one), or a location list's
   expression at the selected frame's pc; 0 when PROP is null or has no
   value there.  */
int
evaluate_dynamic_property (const struct dynamic_prop *prop, CORE_ADDR *value)
{
  if (prop == nullptr)
    return 0;

  switch (prop->kind)
    {
    case BOUND_CONST:
      *value = (CORE_ADDR) prop->data.const_val;
      return 1;

    case BOUND_LOCEXPR:
      {
	const struct dwarf2_property_baton *baton
	  = (const struct dwarf2_property_baton *) prop->data.baton;
	const struct locexpr_baton *dlbaton = &baton->locexpr;
	if (dlbaton->data == nullptr || dlbaton->size == 0)
	  return 0;

	struct stack_frame *frame = get_selected_frame (nullptr);
	struct frame_expr_baton fbaton;
	fbaton.frame = frame;
	fbaton.per_cu = dlbaton->per_cu;
	struct dwarf_expr_state *ctx = expr_context_new ();
	struct cleanup *old_chain = cleanup_push_expr_context_free (ctx);
	cleanup_push (value_mark_release, value_chain_mark ());
	frame_context_setup (ctx, dlbaton->per_cu, &fbaton,
			     &dwarf_expr_ctx_funcs);
	dwarf_expr_eval (ctx, dlbaton->data, dlbaton->size);

	int found = 1;
	switch (ctx->location)
	  {
	  case LOCATION_REGISTER:
	  case LOCATION_MEMORY:
	  case LOCATION_STACK:
	    *value = expr_stack_fetch_address (ctx, 0);
	    if (ctx->location == LOCATION_REGISTER)
	      *value = dwarf_expr_read_addr_from_reg (&fbaton, (int) *value);
	    break;
	  case LOCATION_LITERAL:
	    *value = (CORE_ADDR) bytes_to_signed (
	      ctx->data, (int) std::min<ULONGEST> (ctx->len, 8),
	      kezarch_byte_order (ctx->arch));
	    break;
	  default:
	    found = 0;
	    break;
	  }
	cleanup_run_to (old_chain);
	if (found && baton->referenced_type != nullptr)
	  {
	    struct value *val
	      = value_at_address (baton->referenced_type, *value);
	    *value = value_to_address (val);
	  }
	return found;
      }

    case BOUND_LOCLIST:
      {
	struct dwarf2_property_baton *baton
	  = (struct dwarf2_property_baton *) prop->data.baton;
	struct stack_frame *frame = get_selected_frame (nullptr);
	CORE_ADDR pc = frame_pc_in_block (frame);
	size_t size;
	const kez_byte *data
	  = dwarf2_find_location_expression (&baton->loclist, &size, pc);
	if (data != nullptr && baton->referenced_type != nullptr)
	  {
	    struct value *val = evaluate_location_expression (
	      baton->referenced_type, frame, data, size,
	      baton->loclist.per_cu);
	    if (!value_optimized_out (val))
	      {
		*value = value_to_address (val);
		return 1;
	      }
	  }
	return 0;
      }

    default:
      return 0;
    }
}

int
dwarf_bound_evaluate (const struct dynamic_prop *prop, CORE_ADDR *value)
{
  if (prop == nullptr || prop->kind == BOUND_UNDEFINED)
    {
      *value = 0;
      return 0;
    }
  return evaluate_dynamic_property (prop, value);
}

/* ------------------------------------------------------------------ */
/* Call sites.  */

/* The address of the function that CALL_SITE of CALL_SITE_ARCH calls: its
   DWARF block evaluated in CALLER_FRAME, the minimal symbol of its
   physical name, or its physical address relocated.  An error of kind
   ERR_NO_ENTRY_VALUE when the target is not given, needs a frame that is
   not known, or names no function found.  */
CORE_ADDR
call_site_target_address (struct kezarch *call_site_arch,
			  struct call_site *call_site,
			  struct stack_frame *caller_frame)
{
  if (call_site->target_kind == CALL_SITE_TARGET_DWARF_BLOCK
      && call_site->target.dwarf_block != nullptr && caller_frame != nullptr)
    {
      struct locexpr_baton *dwarf_block = call_site->target.dwarf_block;
      struct kezarch *caller_arch = frame_get_arch (caller_frame);
      struct type *caller_core_addr_type
	= builtin_type (caller_arch)->function_pointer_type;
      struct value *val = evaluate_location_expression (
	caller_core_addr_type, caller_frame, dwarf_block->data,
	dwarf_block->size, dwarf_block->per_cu);
      if (value_lval_const (val) == lval_memory)
	return value_location_address (val);
      return value_to_address (val);
    }
  return call_site_target_address_without_frame (call_site_arch, call_site);
}

/* ------------------------------------------------------------------ */
/* Entry values of parameters.  */

/* Refuse FUNC_ADDR when a chain of tail calls from it leads back to
   it: its entry values could come from any of its own calls.  */
static void
func_verify_no_selftailcall (struct kezarch *arch, CORE_ADDR verify_addr)
{
  std::vector<CORE_ADDR> todo;
  std::unordered_set<CORE_ADDR> addr_hash;

  todo.push_back (verify_addr);
  while (!todo.empty ())
    {
      CORE_ADDR addr = todo.back ();
      todo.pop_back ();

      for (struct call_site *call_site
	   = func_addr_to_tail_call_list (arch, addr);
	   call_site != nullptr; call_site = call_site->tail_call_next)
	{
	  CORE_ADDR target_addr
	    = call_site_target_address (arch, call_site, nullptr);
	  if (target_addr == verify_addr)
	    error_throw (ERR_NO_ENTRY_VALUE,
			 "DW_OP_GNU_entry_value resolving has found function "
			 "\"%s\" at %s can call itself via tail calls",
			 function_name_at (verify_addr),
			 format_target_address (arch, verify_addr));
	  if (addr_hash.insert (target_addr).second)
	    todo.push_back (target_addr);
	}
    }
}

/* The parameter of the call that entered FRAME's function whose
   location at the call is KIND and REG_OR_OFFSET, and the frame that made
   that call, in which the parameter's expressions are evaluated.  */
static struct call_site_parameter *
dwarf_expr_reg_to_entry_parameter (struct stack_frame *frame, int kind,
				   ULONGEST reg_or_offset,
				   struct dwarf2_per_cu_data **per_cu_return,
				   struct stack_frame **caller_frame_return)
{
  while (frame != nullptr && frame_kind_of (frame) == INLINE_FRAME)
    frame = get_prev_frame (frame);
  kez_assert (frame != NULL);

  CORE_ADDR func_addr = get_frame_func (frame);
  struct kezarch *arch = frame_get_arch (frame);
  struct stack_frame *caller_frame = get_prev_frame (frame);
  if (arch != frame_unwind_arch (frame))
    {
      struct kezarch *caller_arch = frame_unwind_arch (frame);
      error_throw (ERR_NO_ENTRY_VALUE,
		   "DW_OP_GNU_entry_value resolving callee kezarch %s "
		   "(of %s (%s)) does not match caller kezarch %s",
		   kezarch_bfd_arch_info (arch)->printable_name,
		   format_target_address (arch, func_addr),
		   function_name_at (func_addr),
		   kezarch_bfd_arch_info (caller_arch)->printable_name);
    }

  if (caller_frame == nullptr)
    error_throw (ERR_NO_ENTRY_VALUE,
		 "DW_OP_GNU_entry_value resolving requires caller of %s (%s)",
		 format_target_address (arch, func_addr),
		 function_name_at (func_addr));

  CORE_ADDR caller_pc = get_frame_pc (caller_frame);
  struct call_site *call_site = call_site_at_pc (arch, caller_pc);

  CORE_ADDR target_addr
    = call_site_target_address (arch, call_site, caller_frame);
  if (target_addr != func_addr)
    error_throw (ERR_NO_ENTRY_VALUE,
		 "DW_OP_GNU_entry_value resolving expects callee %s at %s "
		 "but the called frame is for %s at %s",
		 function_name_at (target_addr),
		 format_target_address (arch, target_addr),
		 function_name_at (func_addr),
		 format_target_address (arch, func_addr));

  /* No entry value from a function that may have called itself through
     tail calls: the call site may be any of those calls.  */
  func_verify_no_selftailcall (arch, func_addr);

  int iparams;
  for (iparams = 0; iparams < call_site->parameter_count; iparams++)
    {
      struct call_site_parameter *parameter = &call_site->parameter[iparams];
      if ((int) parameter->kind != kind)
	continue;
      if (kind == CALL_SITE_PARAMETER_DWARF_REG
	  && (ULONGEST) parameter->u.dwarf_reg == reg_or_offset)
	break;
      if (kind == CALL_SITE_PARAMETER_FB_OFFSET
	  && parameter->u.fb_offset == reg_or_offset)
	break;
      if (kind == CALL_SITE_PARAMETER_PARAM_OFFSET
	  && parameter->u.param_offset == reg_or_offset)
	break;
    }
  if (iparams == call_site->parameter_count)
    error_throw (ERR_NO_ENTRY_VALUE,
		 "Cannot find matching parameter at DW_TAG_GNU_call_site %s "
		 "at %s",
		 format_target_address (arch, caller_pc),
		 function_name_at (caller_pc));

  *per_cu_return = call_site->per_cu;
  *caller_frame_return = caller_frame;
  return &call_site->parameter[iparams];
}

/* The expression of PARAMETER: its value, or with a dereference size the
   value of the object it refers to.  */
static void
entry_parameter_expression (struct call_site_parameter *parameter,
			    int deref_size, const kez_byte **data,
			    size_t *size)
{
  if (deref_size == -1)
    {
      *data = parameter->value;
      *size = parameter->value_size;
    }
  else
    {
      *data = parameter->data_value;
      *size = parameter->data_value_size;
    }
  if (*data == nullptr)
    error_throw (ERR_NO_ENTRY_VALUE,
		 "Cannot resolve DW_AT_GNU_call_site_data_value");
}

/* Push on the stack of CTX the value that the parameter in register or
   at frame-base offset REG_OR_OFFSET (as KIND says) had at the entry of
   the frame's function, evaluating the call site's expression (its
   dereferenced one when DEREF_SIZE is not -1) in the caller's frame and
   unit.  An error of kind ERR_NO_ENTRY_VALUE when the call site or
   parameter cannot be found.  */
static void
dwarf_expr_push_dwarf_reg_entry_value (struct dwarf_expr_state *ctx, int kind,
				       ULONGEST reg_or_offset, int deref_size)
{
  struct frame_expr_baton *debaton = (struct frame_expr_baton *) ctx->baton;
  struct stack_frame *frame = baton_frame (debaton);
  struct dwarf2_per_cu_data *caller_per_cu;
  struct stack_frame *caller_frame;

  /* The caller of the function the frame belongs to: for an inlined
     function's frame, the caller of the function it is inlined into.  */
  struct call_site_parameter *parameter = dwarf_expr_reg_to_entry_parameter (
    frame, kind, reg_or_offset, &caller_per_cu, &caller_frame);
  const kez_byte *data_src;
  size_t size;
  entry_parameter_expression (parameter, deref_size, &data_src, &size);

  /* The caller's expression runs in this context with the caller's unit
     and frame.  */
  struct kezarch *saved_arch = ctx->arch;
  int saved_addr_size = ctx->addr_size;
  CORE_ADDR saved_offset = ctx->offset;
  void *saved_baton = ctx->baton;
  struct frame_expr_baton baton_local;
  baton_local.frame = caller_frame;
  baton_local.per_cu = caller_per_cu;

  ctx->arch = objfile_architecture (dwarf2_per_cu_objfile (caller_per_cu));
  ctx->addr_size = dwarf2_per_cu_addr_size (caller_per_cu);
  ctx->offset = dwarf2_per_cu_text_offset (caller_per_cu);
  ctx->baton = &baton_local;

  dwarf_expr_eval (ctx, data_src, size);

  ctx->arch = saved_arch;
  ctx->addr_size = saved_addr_size;
  ctx->offset = saved_offset;
  ctx->baton = saved_baton;
}

/* The value of PARAMETER at the call, as TYPE: its expression with
   DW_OP_stack_value appended, evaluated in CALLER_FRAME.  */
static struct value *
entry_parameter_to_value (struct call_site_parameter *parameter,
			  int deref_size, struct type *type,
			  struct stack_frame *caller_frame,
			  struct dwarf2_per_cu_data *per_cu)
{
  const kez_byte *data_src;
  size_t size;
  entry_parameter_expression (parameter, deref_size, &data_src, &size);

  std::vector<kez_byte> data (data_src, data_src + size);
  data.push_back (DW_OP_stack_value);
  return evaluate_location_expression (type, caller_frame, data.data (),
				       data.size (), per_cu);
}

/* The referenced object of an entry value of reference type.  */
static struct value *
entry_data_value_coerce_ref (const struct value *value)
{
  struct type *checked_type = check_typedef (value_type (value));
  if (TYPE_CODE (checked_type) != TYPE_CODE_REF)
    return nullptr;
  struct value *target_val = (struct value *) value_computed_closure (value);
  value_add_ref (target_val);
  return target_val;
}

static void *
entry_data_value_copy_closure (const struct value *v)
{
  struct value *target_val = (struct value *) value_computed_closure (v);
  value_add_ref (target_val);
  return target_val;
}

static void
entry_data_value_free_closure (struct value *v)
{
  value_free ((struct value *) value_computed_closure (v));
}

static const struct computed_location_ops entry_data_value_ops = {
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  entry_data_value_coerce_ref,
  nullptr,
  entry_data_value_copy_closure,
  entry_data_value_free_closure,
};

/* The value of TYPE that the parameter in register or at frame-base
   offset REG_OR_OFFSET (as KIND says) had at the entry of FRAME's
   function, from the caller's call site; for a reference, a value that
   also knows the referenced object's entry value.  An error of kind
   ERR_NO_ENTRY_VALUE when it cannot be found.  */
static struct value *
value_of_dwarf_reg_entry (struct type *type, struct stack_frame *frame,
			  int kind, ULONGEST reg_or_offset)
{
  struct type *checked_type = check_typedef (type);
  struct type *target_type = TYPE_TARGET_TYPE (checked_type);
  struct stack_frame *caller_frame;
  struct dwarf2_per_cu_data *caller_per_cu;

  struct call_site_parameter *parameter = dwarf_expr_reg_to_entry_parameter (
    frame, kind, reg_or_offset, &caller_per_cu, &caller_frame);
  struct value *outer_val = entry_parameter_to_value (
    parameter, -1, type, caller_frame, caller_per_cu);

  if (TYPE_CODE (checked_type) != TYPE_CODE_REF || target_type == nullptr)
    return outer_val;

  struct value *target_val
    = entry_parameter_to_value (parameter, TYPE_LENGTH (target_type),
				target_type, caller_frame, caller_per_cu);
  *value_lval_ref (target_val) = lval_memory;
  set_value_address (
    target_val,
    extract_typed_address (value_contents_fetched (outer_val), checked_type));
  value_detach_from_chain (target_val);

  struct value *val
    = value_new_computed (type, &entry_data_value_ops, target_val);
  memcpy (value_contents_raw_ptr (val), value_contents_fetched (outer_val),
	  TYPE_LENGTH (type));
  value_set_lazy (val, 0);
  return val;
}

/* The entry value of TYPE in FRAME of the DW_OP_entry_value block BLOCK
   (BLOCK_LEN bytes), which must be a single register or frame-base
   offset; an error of kind ERR_NO_ENTRY_VALUE otherwise.  */
static struct value *
value_of_dwarf_block_entry (struct type *type, struct stack_frame *frame,
			    const kez_byte *block, size_t block_len)
{
  LONGEST kind_offset;

  int dwarf_reg = block_as_single_register (block, block + block_len);
  if (dwarf_reg != -1)
    return value_of_dwarf_reg_entry (
      type, frame, CALL_SITE_PARAMETER_DWARF_REG, (ULONGEST) dwarf_reg);

  if (block_as_frame_base_offset (block, block + block_len, &kind_offset))
    return value_of_dwarf_reg_entry (
      type, frame, CALL_SITE_PARAMETER_FB_OFFSET, (ULONGEST) kind_offset);

  error_throw (ERR_NO_ENTRY_VALUE,
	       "DWARF-2 expression error: DW_OP_GNU_entry_value is "
	       "supported only for single DW_OP_reg* or for DW_OP_fbreg(*)");
}

static struct value *
locexpr_read_variable_at_entry (struct symbol *symbol,
				struct stack_frame *frame)
{
  struct locexpr_baton *dlbaton = (struct locexpr_baton *) symbol->aux_value;
  return value_of_dwarf_block_entry (SYMBOL_TYPE (symbol), frame,
				     dlbaton->data, dlbaton->size);
}

static struct value *
loclist_read_variable_at_entry (struct symbol *symbol,
				struct stack_frame *frame)
{
  struct loclist_baton *dlbaton = (struct loclist_baton *) symbol->aux_value;
  CORE_ADDR pc;
  if (frame == nullptr || !frame_func_if_available (frame, &pc))
    return value_new_optimized_out (SYMBOL_TYPE (symbol));

  size_t size;
  const kez_byte *data = dwarf2_find_location_expression (dlbaton, &size, pc);
  if (data == nullptr)
    return value_new_optimized_out (SYMBOL_TYPE (symbol));

  return value_of_dwarf_block_entry (SYMBOL_TYPE (symbol), frame, data, size);
}

/* ------------------------------------------------------------------ */
/* Describing locations in words.  */

namespace
{

/* The debugger's name of DWARF register DWARF_REG.  */
const char *
dwarf_register_name (struct kezarch *arch, int dwarf_reg)
{
  int regnum = kezarch_dwarf2_reg_to_regnum (arch, dwarf_reg);
  const char *name
    = regnum >= 0 ? kezarch_register_name (arch, regnum) : nullptr;
  return name != nullptr ? name : "?";
}

bool
is_piece_end (const kez_byte *data, const kez_byte *end)
{
  return data == end || *data == DW_OP_piece || *data == DW_OP_bit_piece;
}

/* Describe the piece at DATA in words when it has a common form;
   returns the position after what was described, or DATA.  */
const kez_byte *
describe_in_words (struct symbol *symbol, CORE_ADDR addr,
		   struct ui_file *stream, const kez_byte *data,
		   const kez_byte *end, unsigned int addr_size,
		   struct dwarf2_per_cu_data *per_cu)
{
  struct objfile *objfile = dwarf2_per_cu_objfile (per_cu);
  struct kezarch *arch = objfile_architecture (objfile);
  enum bfd_endian order = kezarch_byte_order (arch);
  const kez_byte *p = data;
  if (p >= end)
    return data;
  kez_byte op = *p;
  if (op >= DW_OP_reg0 && op <= DW_OP_reg31)
    {
      stream_printf (stream, "a variable in $%s",
		     dwarf_register_name (arch, op - DW_OP_reg0));
      return p + 1;
    }
  if (op == DW_OP_regx)
    {
      ULONGEST reg;
      p = read_uleb128_checked (p + 1, end, &reg);
      stream_printf (stream, "a variable in $%s",
		     dwarf_register_name (arch, (int) reg));
      return p;
    }
  if (op == DW_OP_fbreg)
    {
      LONGEST frame_offset;
      const kez_byte *after = leb128_decode_signed (p + 1, end, &frame_offset);
      if (after == nullptr || !is_piece_end (after, end))
	return data;
      const struct block *b = block_at_pc (addr);
      if (b == nullptr)
	raise_error ("No block found for address for symbol \"%s\".",
		     symbol_print_name (symbol));
      struct symbol *framefunc = block_enclosing_function (b);
      if (framefunc == nullptr)
	raise_error ("No function found for block for symbol \"%s\".",
		     symbol_print_name (symbol));
      const kez_byte *base_data;
      size_t base_size;
      function_frame_base_block (framefunc, addr, &base_data, &base_size);
      if (base_size == 0)
	return data;
      const kez_byte *base_end = base_data + base_size;
      int frame_reg;
      LONGEST base_offset = 0;
      if (base_data[0] >= DW_OP_breg0 && base_data[0] <= DW_OP_breg31)
	{
	  frame_reg = base_data[0] - DW_OP_breg0;
	  const kez_byte *q
	    = leb128_decode_signed (base_data + 1, base_end, &base_offset);
	  if (q != base_end)
	    raise_error ("Unexpected opcode after DW_OP_breg%u for symbol "
			 "\"%s\".",
			 (unsigned) frame_reg, symbol_print_name (symbol));
	}
      else if (base_data[0] >= DW_OP_reg0 && base_data[0] <= DW_OP_reg31)
	frame_reg = base_data[0] - DW_OP_reg0;
      else
	return data;
      stream_printf (stream, "a variable at frame base reg $%s offset %s+%s",
		     dwarf_register_name (arch, frame_reg),
		     plongest (base_offset), plongest (frame_offset));
      return after;
    }
  if (op >= DW_OP_breg0 && op <= DW_OP_breg31)
    {
      LONGEST offset;
      const kez_byte *after = leb128_decode_signed (p + 1, end, &offset);
      if (after == nullptr || !is_piece_end (after, end))
	return data;
      stream_printf (stream, "a variable at offset %s from base reg $%s",
		     plongest (offset),
		     dwarf_register_name (arch, op - DW_OP_breg0));
      return after;
    }
  /* Thread-local storage.  */
  if ((op == DW_OP_addr || (addr_size == 4 && op == DW_OP_const4u)
       || (addr_size == 8 && op == DW_OP_const8u))
      && end - p > (ptrdiff_t) addr_size + 1
      && p[1 + addr_size] == DW_OP_GNU_push_tls_address
      && is_piece_end (p + 2 + addr_size, end))
    {
      ULONGEST offset = bytes_to_unsigned (p + 1, addr_size, order);
      stream_printf (stream,
		     "a thread-local variable at offset 0x%s in "
		     "the thread-local storage for `%s'",
		     phex_nz (offset, addr_size), objfile_name (objfile));
      return p + 2 + addr_size;
    }
  if (op == DW_OP_GNU_const_index)
    {
      ULONGEST index;
      const kez_byte *q = leb128_decode_unsigned (p + 1, end, &index);
      if (q != nullptr && q > p + 1 && q < end
	  && *q == DW_OP_GNU_push_tls_address && is_piece_end (q + 1, end))
	{
	  ULONGEST offset = dwarf2_read_addr_index (per_cu, (unsigned) index);
	  stream_printf (stream,
			 "a thread-local variable at offset 0x%s in "
			 "the thread-local storage for `%s'",
			 phex_nz (offset, addr_size), objfile_name (objfile));
	  return q + 1;
	}
      return data;
    }
  if (op >= DW_OP_lit0 && op <= DW_OP_lit31 && end - p >= 2
      && p[1] == DW_OP_stack_value && is_piece_end (p + 2, end))
    {
      stream_printf (stream, "the constant %d", op - DW_OP_lit0);
      return p + 2;
    }
  return data;
}

} // namespace

/* "<TYPE [0xOFFSET]>" for the base type at unit offset DIE_OFFSET of a
   typed operation; the type is left out when it cannot be read.  */
static void
print_typed_op_type (struct ui_file *stream, ULONGEST die_offset,
		     struct dwarf2_per_cu_data *per_cu)
{
  struct type *type = nullptr;
  if (per_cu != nullptr)
    {
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	type = dwarf2_get_die_type (die_offset, per_cu);
      });
    }
  stream_printf (stream, "<");
  if (type != nullptr)
    {
      print_type_in_language (type, "", stream, -1);
      stream_printf (stream, " ");
    }
  stream_printf (stream, "[0x%s]>", phex_nz (die_offset, 0));
}

/* Print the operations of the DWARF expression from DATA to END on STREAM,
   one a line indented by INDENT, with their offsets from START and their
   operands (addresses ADDR_SIZE bytes, offsets OFFSET_SIZE bytes, of
   PER_CU); unless ALL, stop at the first piece.  Returns where it
   stopped; an error for an unknown or truncated operation.  */
const kez_byte *
print_dwarf_expression_ops (struct ui_file *stream, struct kezarch *arch,
			    unsigned int addr_size, int offset_size,
			    const kez_byte *start, const kez_byte *data,
			    const kez_byte *end, int indent, int all,
			    struct dwarf2_per_cu_data *per_cu)
{
  enum bfd_endian order = kezarch_byte_order (arch);
  auto need = [&] (const kez_byte *p, size_t n) {
    if ((size_t) (end - p) < n)
      raise_error ("Corrupted DWARF expression.");
  };
  auto uleb = [&] (const kez_byte *p, ULONGEST *v) {
    return read_uleb128_checked (p, end, v);
  };
  auto sleb = [&] (const kez_byte *p, LONGEST *v) {
    return read_sleb128_checked (p, end, v);
  };
  while (data < end)
    {
      kez_byte op = *data;
      if (!all && (op == DW_OP_piece || op == DW_OP_bit_piece))
	break;
      const char *name = get_DW_OP_name (op);
      if (name == nullptr)
	raise_error ("Unrecognized DWARF opcode 0x%02x at %ld", op,
		     (long) (data - start));
      stream_printf (stream, "  %*ld: %s", indent + 4, (long) (data - start),
		     name);
      data++;
      ULONGEST ul, ul2;
      LONGEST l;
      switch (op)
	{
	case DW_OP_addr:
	  need (data, addr_size);
	  stream_printf (
	    stream, " 0x%s",
	    phex_nz (bytes_to_unsigned (data, addr_size, order), addr_size));
	  data += addr_size;
	  break;
	case DW_OP_const1u:
	case DW_OP_const2u:
	case DW_OP_const4u:
	case DW_OP_const8u:
	  {
	    int n = op == DW_OP_const1u	  ? 1
		    : op == DW_OP_const2u ? 2
		    : op == DW_OP_const4u ? 4
					  : 8;
	    need (data, n);
	    stream_printf (stream, " %s",
			   pulongest (bytes_to_unsigned (data, n, order)));
	    data += n;
	  }
	  break;
	case DW_OP_const1s:
	case DW_OP_const2s:
	case DW_OP_const4s:
	case DW_OP_const8s:
	  {
	    int n = op == DW_OP_const1s	  ? 1
		    : op == DW_OP_const2s ? 2
		    : op == DW_OP_const4s ? 4
					  : 8;
	    need (data, n);
	    stream_printf (stream, " %s",
			   plongest (bytes_to_signed (data, n, order)));
	    data += n;
	  }
	  break;
	case DW_OP_constu:
	case DW_OP_plus_uconst:
	  data = uleb (data, &ul);
	  stream_printf (stream, " %s", pulongest (ul));
	  break;
	case DW_OP_consts:
	case DW_OP_fbreg:
	  data = sleb (data, &l);
	  stream_printf (stream, " %s", plongest (l));
	  break;
	case DW_OP_pick:
	case DW_OP_deref_size:
	case DW_OP_xderef_size:
	  need (data, 1);
	  stream_printf (stream, " %d", *data);
	  data++;
	  break;
	case DW_OP_bra:
	case DW_OP_skip:
	  need (data, 2);
	  l = bytes_to_signed (data, 2, order);
	  data += 2;
	  stream_printf (stream, op == DW_OP_bra ? " %ld" : " to %ld",
			 (long) (data + l - start));
	  break;
	case DW_OP_regx:
	  data = uleb (data, &ul);
	  stream_printf (stream, " %s [$%s]", pulongest (ul),
			 dwarf_register_name (arch, (int) ul));
	  break;
	case DW_OP_bregx:
	  data = uleb (data, &ul);
	  data = sleb (data, &l);
	  stream_printf (stream, " register %s [$%s] offset %s",
			 pulongest (ul), dwarf_register_name (arch, (int) ul),
			 plongest (l));
	  break;
	case DW_OP_piece:
	  data = uleb (data, &ul);
	  stream_printf (stream, " %s (bytes)", pulongest (ul));
	  break;
	case DW_OP_bit_piece:
	  data = uleb (data, &ul);
	  data = uleb (data, &ul2);
	  stream_printf (stream, " size %s offset %s (bits)", pulongest (ul),
			 pulongest (ul2));
	  break;
	case DW_OP_call2:
	case DW_OP_call4:
	case DW_OP_GNU_parameter_ref:
	  {
	    int n = op == DW_OP_call2 ? 2 : 4;
	    need (data, n);
	    stream_printf (stream, " offset %s",
			   phex_nz (bytes_to_unsigned (data, n, order), n));
	    data += n;
	  }
	  break;
	case DW_OP_call_ref:
	  need (data, offset_size);
	  stream_printf (stream, " offset %s",
			 phex_nz (bytes_to_unsigned (data, offset_size, order),
				  offset_size));
	  data += offset_size;
	  break;
	case DW_OP_implicit_value:
	  data = uleb (data, &ul);
	  need (data, ul);
	  stream_printf (stream, " %s", pulongest (ul));
	  data += ul;
	  break;
	case DW_OP_implicit_pointer:
	case DW_OP_GNU_implicit_pointer:
	  need (data, offset_size);
	  ul = bytes_to_unsigned (data, offset_size, order);
	  data += offset_size;
	  data = sleb (data, &l);
	  stream_printf (stream, " DIE %s offset %s",
			 phex_nz (ul, offset_size), plongest (l));
	  break;
	case DW_OP_entry_value:
	case DW_OP_GNU_entry_value:
	  data = uleb (data, &ul);
	  need (data, ul);
	  stream_printf (stream, "\n");
	  print_dwarf_expression_ops (stream, arch, addr_size, offset_size,
				      start, data, data + ul, indent + 2, all,
				      per_cu);
	  data += ul;
	  continue;
	/* Typed operations name their base type and its unit offset.  */
	case DW_OP_const_type:
	case DW_OP_GNU_const_type:
	  data = uleb (data, &ul);
	  print_typed_op_type (stream, ul, per_cu);
	  need (data, 1);
	  need (data + 1, *data);
	  data += 1 + *data;
	  break;
	case DW_OP_regval_type:
	case DW_OP_GNU_regval_type:
	  data = uleb (data, &ul);
	  data = uleb (data, &ul2);
	  print_typed_op_type (stream, ul2, per_cu);
	  stream_printf (stream, " [$%s]",
			 dwarf_register_name (arch, (int) ul));
	  break;
	case DW_OP_deref_type:
	case DW_OP_GNU_deref_type:
	  need (data, 1);
	  {
	    int size = *data++;
	    data = uleb (data, &ul);
	    print_typed_op_type (stream, ul, per_cu);
	    stream_printf (stream, " %d", size);
	  }
	  break;
	case DW_OP_convert:
	case DW_OP_GNU_convert:
	case DW_OP_reinterpret:
	case DW_OP_GNU_reinterpret:
	  data = uleb (data, &ul);
	  if (ul == 0)
	    stream_printf (stream, "<0>");
	  else
	    print_typed_op_type (stream, ul, per_cu);
	  break;
	case DW_OP_addrx:
	case DW_OP_constx:
	case DW_OP_GNU_variable_value:
	  if (op == DW_OP_GNU_variable_value)
	    {
	      need (data, offset_size);
	      data += offset_size;
	    }
	  else
	    data = uleb (data, &ul);
	  break;
	case DW_OP_GNU_addr_index:
	  data = uleb (data, &ul);
	  stream_printf (
	    stream, " 0x%s",
	    phex_nz (dwarf2_read_addr_index (per_cu, (unsigned) ul),
		     addr_size));
	  break;
	case DW_OP_GNU_const_index:
	  data = uleb (data, &ul);
	  stream_printf (
	    stream, " %s",
	    pulongest (dwarf2_read_addr_index (per_cu, (unsigned) ul)));
	  break;
	default:
	  if (op >= DW_OP_reg0 && op <= DW_OP_reg31)
	    stream_printf (stream, " [$%s]",
			   dwarf_register_name (arch, op - DW_OP_reg0));
	  else if (op >= DW_OP_breg0 && op <= DW_OP_breg31)
	    {
	      data = sleb (data, &l);
	      stream_printf (stream, " %s [$%s]", plongest (l),
			     dwarf_register_name (arch, op - DW_OP_breg0));
	    }
	  break;
	}
      stream_printf (stream, "\n");
    }
  return data;
}

/* Describe on STREAM where the DWARF expression DATA (SIZE bytes) of
   PER_CU puts SYMBOL at ADDR, piece by piece: in words where a piece has
   a simple form, else (and always when the always-disassemble setting is
   on) as its disassembly.  An error for a corrupted expression.  */
void
describe_location_expression (struct symbol *symbol, CORE_ADDR addr,
			      struct ui_file *stream, const kez_byte *data,
			      size_t size, unsigned int addr_size,
			      int offset_size,
			      struct dwarf2_per_cu_data *per_cu)
{
  struct kezarch *arch = objfile_architecture (dwarf2_per_cu_objfile (per_cu));
  const kez_byte *end = data + size;
  bool first_piece = true, bad = false;
  while (data < end)
    {
      const kez_byte *here = data;
      bool disassemble = true;
      if (first_piece)
	first_piece = false;
      else
	stream_printf (stream, ", and ");
      if (!dwarf2_always_disassemble)
	{
	  data = describe_in_words (symbol, addr, stream, data, end, addr_size,
				    per_cu);
	  if (data == nullptr)
	    {
	      bad = true;
	      break;
	    }
	  if (data != here || *data == DW_OP_piece || *data == DW_OP_bit_piece)
	    disassemble = false;
	}
      if (disassemble)
	{
	  stream_printf (stream, "a complex DWARF expression:\n");
	  data = print_dwarf_expression_ops (
	    stream, arch, addr_size, offset_size, data, data, end, 0,
	    dwarf2_always_disassemble, per_cu);
	}
      if (data < end)
	{
	  bool empty = data == here;
	  if (disassemble)
	    stream_printf (stream, "   ");
	  ULONGEST bytes, bits, offset;
	  if (*data == DW_OP_piece)
	    {
	      data = read_uleb128_checked (data + 1, end, &bytes);
	      if (empty)
		stream_printf (stream, "an empty %s-byte piece",
			       pulongest (bytes));
	      else
		stream_printf (stream, " [%s-byte piece]", pulongest (bytes));
	    }
	  else if (*data == DW_OP_bit_piece)
	    {
	      data = read_uleb128_checked (data + 1, end, &bits);
	      data = read_uleb128_checked (data, end, &offset);
	      if (empty)
		stream_printf (stream, "an empty %s-bit piece",
			       pulongest (bits));
	      else
		stream_printf (stream, " [%s-bit piece, offset %s bits]",
			       pulongest (bits), pulongest (offset));
	    }
	  else
	    {
	      bad = true;
	      break;
	    }
	}
    }
  if (bad || data > end)
    raise_error ("Corrupted DWARF2 expression for \"%s\".",
		 symbol_print_name (symbol));
}

/* The error of a location list of SYMBOL that ends inside an entry.  */
[[noreturn]] static void
loclist_corrupt (struct symbol *symbol)
{
  raise_error ("Corrupted DWARF expression for symbol \"%s\".",
	       symbol_print_name (symbol));
}

/* Describe on STREAM the location list of SYMBOL: each base address, and
   each range with the description of its expression; an error for a
   corrupted list.  */
static void
loclist_describe_location (struct symbol *symbol, CORE_ADDR,
			   struct ui_file *stream)
{
  struct loclist_baton *dlbaton = (struct loclist_baton *) symbol->aux_value;
  struct objfile *objfile = dwarf2_per_cu_objfile (dlbaton->per_cu);
  struct kezarch *arch = objfile_architecture (objfile);
  enum bfd_endian order = kezarch_byte_order (arch);
  unsigned int addr_size = dwarf2_per_cu_addr_size (dlbaton->per_cu);
  int offset_size = dwarf2_per_cu_offset_size (dlbaton->per_cu);
  int signed_addr_p = bfd_get_sign_extend_vma (objfile->obfd);
  CORE_ADDR text_offset = dwarf2_per_cu_text_offset (dlbaton->per_cu);
  CORE_ADDR base_address = dlbaton->base_address + text_offset;
  const kez_byte *loc_ptr = dlbaton->data;
  const kez_byte *buf_end = dlbaton->data + dlbaton->size;
  stream_printf (stream, "multi-location:\n");
  while (1)
    {
      CORE_ADDR low = 0, high = 0;
      const kez_byte *new_ptr = nullptr;
      enum debug_loc_kind kind;
      if (dlbaton->from_dwo)
	kind = decode_dwo_loclist_entry (dlbaton->per_cu, loc_ptr, buf_end,
					 &new_ptr, &low, &high, order);
      else
	kind = decode_loclist_entry (loc_ptr, buf_end, &new_ptr, &low, &high,
				     order, addr_size, signed_addr_p);
      loc_ptr = new_ptr;
      switch (kind)
	{
	case DEBUG_LOC_END_OF_LIST:
	  return;
	case DEBUG_LOC_BASE_ADDRESS:
	  base_address = high + text_offset;
	  stream_printf (stream, "  Base address %s",
			 format_target_address (arch, base_address));
	  continue;
	case DEBUG_LOC_START_END:
	case DEBUG_LOC_START_LENGTH:
	  break;
	case DEBUG_LOC_BUFFER_OVERFLOW:
	case DEBUG_LOC_INVALID_ENTRY:
	  loclist_corrupt (symbol);
	default:
	  raise_internal_error (__FILE__, __LINE__, "%s: %s",
				"loclist_describe_location",
				"bad debug_loc_kind");
	}
      if (!dlbaton->from_dwo)
	{
	  low += base_address;
	  high += base_address;
	}
      if (buf_end - loc_ptr < 2)
	loclist_corrupt (symbol);
      size_t length = bytes_to_unsigned (loc_ptr, 2, order);
      loc_ptr += 2;
      if ((size_t) (buf_end - loc_ptr) < length)
	loclist_corrupt (symbol);
      stream_printf (stream,
		     "  Range %s-%s: ", format_target_address (arch, low),
		     format_target_address (arch, high));
      describe_location_expression (symbol, low, stream, loc_ptr, length,
				    addr_size, offset_size, dlbaton->per_cu);
      stream_printf (stream, "\n");
      loc_ptr += length;
    }
}

void
dwarf2_describe_location (struct symbol *symbol, CORE_ADDR addr,
			  struct ui_file *stream)
{
  if (symbol_computed_ops (symbol) == &loclist_symbol_ops)
    {
      loclist_describe_location (symbol, addr, stream);
      return;
    }
  struct locexpr_baton *dlbaton = (struct locexpr_baton *) symbol->aux_value;
  describe_location_expression (
    symbol, addr, stream, dlbaton->data, dlbaton->size,
    dwarf2_per_cu_addr_size (dlbaton->per_cu),
    dwarf2_per_cu_offset_size (dlbaton->per_cu), dlbaton->per_cu);
}
