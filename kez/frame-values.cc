/* Register values of frames; reading variables by address class in a
   frame; the block and function of a frame.  */

#include "defs.h"
#include "frame-values.h"
#include "block.h"
#include "exceptions.h"
#include "findvar.h"
#include "frame.h"
#include "inline-frame.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language-code.h"
#include "minsyms.h"
#include "objfiles.h"
#include "regcache.h"
#include "symfile.h"
#include "symtab.h"
#include "user-regs.h"
#include "utils.h"
#include "value.h"

#include <cstring>
#include <vector>

/* ------------------------------------------------------------------ */
/* Register values of frames.  */

struct value *
value_of_register_lazy (struct stack_frame *frame, int regnum)
{
  // Builds a value that merely names the register; the contents are read when the value is
  // fetched. Pseudo registers are numbered after the raw ones, so the two counts together give the
  // upper bound.
  struct kezarch *kezarch = frame_get_arch (frame);
  kez_assert (
    regnum < (kezarch_num_regs (kezarch) + kezarch_num_pseudo_regs (kezarch)));
  // The value records its frame by identity, not by pointer, so a frame without a valid identity
  // cannot be named in it.
  if (!frame_id_p (get_frame_id (frame)))
    {
      /* The sentinel standing in for a current frame that could not be
	 made (a stub's registers that cannot be read): that failure is
	 the answer.  */
      const char *failure = frame_current_failure ();
      // With no recorded failure the missing identity is unexplained and becomes an internal
      // error. A recorded text is passed as an argument to "%s", so percent signs in it are not
      // taken as formats.
      if (failure == nullptr)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "value_of_register_lazy: frame has no identity");
      raise_error ("%s", failure);
    }

  struct value *reg_val = value_new_lazy (register_type (kezarch, regnum));
  *value_lval_ref (reg_val) = lval_register;
  *value_regnum_ref (reg_val) = regnum;
  *value_frame_id_ref (reg_val) = get_frame_id (frame);
  return reg_val;
}

struct value *
value_of_frame_register (int regnum, struct stack_frame *frame)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  // Higher numbers denote user registers. With 10 raw and 4 pseudo registers, 13 is the last one
  // read from the frame and 14 goes to value_of_user_reg.
  if (regnum >= kezarch_num_regs (kezarch) + kezarch_num_pseudo_regs (kezarch))
    return value_of_user_reg (regnum, frame);
  struct value *reg_val = value_of_register_lazy (frame, regnum);
  // Fetched at once, so the caller gets contents and a failed read shows up here.
  value_fetch_lazy (reg_val);
  return reg_val;
}

// Describes where the value lives without reading it; read_frame_register_value fills in the
// contents later. FRAME_ID is just recorded, so the null identity is accepted. A 4-byte type in an
// 8-byte big-endian register gets offset 4, in a little-endian one offset 0.
struct value *
value_from_register_default (struct kezarch *kezarch, struct type *type,
			     int regnum, struct frame_id frame_id)
{
  int len = TYPE_LENGTH (type);
  struct value *value = value_new (type);
  *value_lval_ref (value) = lval_register;
  *value_frame_id_ref (value) = frame_id;
  *value_regnum_ref (value) = regnum;

  /* A short value in a big-endian register sits at its end.  */
  if (kezarch_byte_order (kezarch) == BFD_ENDIAN_BIG
      && len < register_size (kezarch, regnum))
    value_set_offset (value, register_size (kezarch, regnum) - len);
  else
    value_set_offset (value, 0);
  return value;
}

/* Register REGNUM of the frame FRAME_ID taken as TYPE by KEZARCH's
   conversion, or by the default when it has none.  */
static struct value *
arch_value_from_register (struct kezarch *kezarch, struct type *type,
			  int regnum, struct frame_id frame_id)
{
  if (kezarch_value_from_register_p (kezarch))
    return kezarch_value_from_register (kezarch, type, regnum, frame_id);
  return value_from_register_default (kezarch, type, regnum, frame_id);
}

// Fills VALUE from as many consecutive registers as its length spans, starting from the register
// number and offset stored in it. For 8 bytes at offset 4 over 4-byte registers, the first
// register is skipped and the next two give 4 bytes each.
void
read_frame_register_value (struct value *value, struct stack_frame *frame)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  int offset = 0;
  int reg_offset = value_offset (value);
  int regnum = *value_regnum_ref (value);
  int len = TYPE_LENGTH (check_typedef (value_type (value)));

  kez_assert (*value_lval_ref (value) == lval_register);
  // Done before the loops, because they put no limit of their own on REGNUM.
  frame_registers_span_check (kezarch, regnum, reg_offset, len, false);

  /* Skip whole registers.  */
  while (reg_offset >= register_size (kezarch, regnum))
    {
      reg_offset -= register_size (kezarch, regnum);
      regnum++;
    }

  for (; len > 0; regnum++)
    {
      struct value *regval = frame_register_value (frame, regnum);
      // What this register offers past the starting offset. The offset applies to the first
      // register copied and is zeroed after it.
      int reg_len = TYPE_LENGTH (value_type (regval)) - reg_offset;

      if (value_optimized_out (regval))
	{
	  // One lost register makes the whole value optimized out, even if earlier parts were already
	  // copied.
	  value_set_optimized_out (value, 1);
	  break;
	}
      if (reg_len > len)
	reg_len = len;
      value_contents_copy_fetched (value, offset, regval, reg_offset, reg_len);
      offset += reg_len;
      len -= reg_len;
      reg_offset = 0;
    }
}

struct value *
value_from_frame_register (struct type *type, int regnum,
			   struct stack_frame *frame)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  // The resolved type is used to ask about and perform the conversion, while the value itself is
  // created with TYPE and so keeps its typedefs.
  struct type *type1 = check_typedef (type);
  struct value *v;

  if (kezarch_convert_register_p (kezarch, regnum, type1))
    {
      int optim, unavail;
      v = value_new (type);
      *value_lval_ref (v) = lval_register;
      *value_frame_id_ref (v) = get_frame_id (frame);
      *value_regnum_ref (v) = regnum;
      int ok = kezarch_register_to_value (kezarch, frame, regnum, type1,
					  value_contents_raw_ptr (v), &optim,
					  &unavail);
      // A failed conversion still yields a value, marked as optimized out or unavailable, so it is
      // up to the caller to check it.
      if (!ok)
	{
	  if (optim)
	    value_set_optimized_out (v, 1);
	  if (unavail)
	    value_mark_bytes_unavailable (v, 0, TYPE_LENGTH (type));
	}
    }
  else
    {
      // The architecture's hook may pick another starting register or offset; the read that
      // follows takes both from the value, not from REGNUM.
      v = arch_value_from_register (kezarch, type, regnum,
				    get_frame_id (frame));
      read_frame_register_value (v, frame);
    }
  return v;
}

// Failure is reported by raising an error, so a result of 0 is an address that was read from the
// register.
CORE_ADDR
address_from_register (int regnum, struct stack_frame *frame)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  struct type *type = builtin_type (kezarch)->data_pointer_type;

  /* A register the architecture converts for a pointer (such as a
     floating-point register named by a location expression) is read
     through the conversion; one it cannot convert has no address.  */
  if (kezarch_convert_register_p (kezarch, regnum, type))
    {
      std::vector<kez_byte> buf (TYPE_LENGTH (type));
      int optim = 0, unavail = 0;
      if (!kezarch_register_to_value (kezarch, frame, regnum, type,
				      buf.data (), &optim, &unavail))
	{
	  // This error code keeps a missing value apart from a lost one; frame_try_unwinder, for
	  // instance, takes it as a refusal and goes on to the next unwinder.
	  if (unavail)
	    error_throw (ERR_NOT_AVAILABLE, "value is not available");
	  raise_value_optimized_out ();
	}
      return (CORE_ADDR) bytes_to_unsigned (buf.data (), buf.size (),
					    kezarch_byte_order (kezarch));
    }

  /* The null identity: the frame's own may still be being computed.  */
  struct value *value
    = arch_value_from_register (kezarch, type, regnum, null_frame_id);
  read_frame_register_value (value, frame);
  /* Freed here: the value chain must not keep it.  */
  value_detach_from_chain (value);
  if (value_optimized_out (value))
    {
      // The value is off the chain by now and the next call does not return, so it has to be freed
      // first.
      value_free (value);
      raise_value_optimized_out ();
    }
  CORE_ADDR result = value_to_address (value);
  value_free (value);
  return result;
}

/* ------------------------------------------------------------------ */
/* Variables.  */

/* The section of SYM's object file that holds it, or null.  */
static struct obj_section *
symbol_obj_section (struct symbol *sym)
{
  struct symtab *symtab = symbol_symtab (sym);
  int index = symbol_section_index (sym);
  if (symtab == nullptr || index < 0)
    return nullptr;
  struct objfile *objfile = symtab->objfile;
  // The index is checked against the table: with 5 sections, 4 is the last index accepted and 5
  // gives null.
  if (objfile == nullptr || objfile->sections == nullptr
      || index >= objfile->sections_end - objfile->sections)
    return nullptr;
  return &objfile->sections[index];
}

// The section is looked up just when overlay debugging is on; otherwise the address comes back
// unchanged.
static CORE_ADDR
overlay_mapped_symbol_address (struct symbol *sym, CORE_ADDR addr)
{
  if (overlay_debugging)
    return overlay_symbol_address (addr, symbol_obj_section (sym));
  return addr;
}

// Carries the name into the callback and the match out of it through the single data pointer of
// the iteration.
struct minsym_lookup_data
{
  const char *name;
  struct bound_minimal_symbol result;
};

// A non-zero result ends the iteration at the first match. The assertion depends on that, since a
// call after a match would find the result already set.
static int
minsym_lookup_iterator_cb (struct objfile *objfile, void *cb_data)
{
  struct minsym_lookup_data *data = (struct minsym_lookup_data *) cb_data;
  kez_assert (data->result.minsym == NULL);
  data->result = minsym_lookup_by_name (data->name, nullptr, objfile);
  return data->result.minsym != nullptr;
}

// Reads a variable according to its address class. A case either returns a finished value or sets
// ADDR and breaks, to share the lazy memory value made at the end. Constants and labels have their
// contents built here and are marked not_lval, as they cannot be assigned to.
struct value *
default_read_var_value (struct symbol *symbol, struct stack_frame *frame)
{
  struct type *type = symbol_type (symbol);
  CORE_ADDR addr;

  /* The value keeps the typedef; the resolution fills in its length.  */
  check_typedef (type);

  // FRAME may be null for a symbol that does not need one. The frame-dependent cases below use
  // FRAME without testing it and rely on this check.
  if (symbol_read_needs_frame (symbol))
    kez_assert (frame);

  // Taken before the switch, so the LOC_COMPUTED case there is reached by a symbol that lacks
  // these operations.
  if (symbol_computed_ops (symbol) != nullptr)
    return symbol_computed_ops (symbol)->read_variable (symbol, frame);

  switch (symbol_class (symbol))
    {
    case LOC_CONST:
      {
	// The size has to be settled before the value is allocated, because TYPE_LENGTH decides both
	// the size of the contents and the number of bytes written.
	if (type_is_dynamic (type))
	  type = type_resolve_dynamic (type, 0);
	struct value *v = value_new (type);
	signed_to_bytes (value_contents_raw_ptr (v), TYPE_LENGTH (type),
			 type_byte_order (type), symbol_value_long (symbol));
	*value_lval_ref (v) = not_lval;
	return v;
      }

    case LOC_LABEL:
      {
	struct value *v = value_new (type);
	addr = overlay_mapped_symbol_address (symbol,
					      symbol_value_address (symbol));
	// The value of a label is its address, so the address itself is written as the contents and no
	// target memory is read.
	store_typed_address (value_contents_raw_ptr (v), type, addr);
	*value_lval_ref (v) = not_lval;
	return v;
      }

    case LOC_CONST_BYTES:
      {
	if (type_is_dynamic (type))
	  type = type_resolve_dynamic (type, 0);
	struct value *v = value_new (type);
	// The bytes are copied unchanged, so the symbol must hold at least TYPE_LENGTH of them in
	// target byte order.
	memcpy (value_contents_raw_ptr (v), symbol_value_bytes (symbol),
		TYPE_LENGTH (type));
	*value_lval_ref (v) = not_lval;
	return v;
      }

    case LOC_STATIC:
      addr = overlay_mapped_symbol_address (symbol,
					    symbol_value_address (symbol));
      break;

    case LOC_ARG:
      addr = frame_args_address (frame);
      // 0 stands for an unknown address and must be tested before the offset is added; with an
      // offset of 8 it would pass for address 8.
      if (addr == 0)
	raise_error ("Unknown argument list address for `%s'.",
		     symbol_print_name (symbol));
      addr += symbol_value_long (symbol);
      break;

    case LOC_REF_ARG:
      {
	addr = frame_args_address (frame);
	if (addr == 0)
	  raise_error ("Unknown argument list address for `%s'.",
		       symbol_print_name (symbol));
	addr += symbol_value_long (symbol);
	// The slot holds a pointer to the argument and is read right away. With arguments at 0x1000
	// and an offset of 8, the pointer stored at 0x1008 becomes ADDR.
	struct value *ref = value_at_address (pointer_type_to (type), addr);
	addr = value_to_address (ref);
	break;
      }

    case LOC_LOCAL:
      addr = frame_locals_address (frame);
      addr += symbol_value_long (symbol);
      break;

    case LOC_TYPEDEF:
      raise_error ("Cannot look up value of a typedef `%s'.",
		   symbol_print_name (symbol));

    case LOC_BLOCK:
      // A function is represented by the memory at its entry pc.
      addr = overlay_mapped_symbol_address (
	symbol, BLOCK_ENTRY_PC (symbol_block_value (symbol)));
      break;

    case LOC_REGISTER:
    case LOC_REGPARM_ADDR:
      {
	// The register number is asked for with the frame's architecture, since numbering depends on
	// it.
	int regno = symbol_register_ops (symbol)->register_number (
	  symbol, frame_get_arch (frame));
	struct value *regval;
	// Here the register holds the argument's address, so it is read as a pointer and the argument
	// becomes a value in memory. For LOC_REGISTER the register holds the variable and its value is
	// returned directly.
	if (symbol_class (symbol) == LOC_REGPARM_ADDR)
	  {
	    regval = value_from_frame_register (pointer_type_to (type), regno,
						frame);
	    if (regval == nullptr)
	      raise_error ("Value of register variable not available for "
			   "`%s'.",
			   symbol_print_name (symbol));
	    addr = value_to_address (regval);
	  }
	else
	  {
	    regval = value_from_frame_register (type, regno, frame);
	    if (regval == nullptr)
	      raise_error ("Value of register variable not available for "
			   "`%s'.",
			   symbol_print_name (symbol));
	    return regval;
	  }
      }
      break;

    case LOC_COMPUTED:
      raise_internal_error (__FILE__, __LINE__, "%s: %s",
			    "default_read_var_value",
			    "LOC_COMPUTED variable missing a method");

    case LOC_UNRESOLVED:
      {
	struct minsym_lookup_data lookup_data;
	// The callback asserts that no match is set when it is called, so the result must start out
	// null.
	memset (&lookup_data, 0, sizeof (lookup_data));
	lookup_data.name = symbol_linkage_name (symbol);
	struct symtab *symtab = symbol_symtab (symbol);
	struct objfile *objfile
	  = symtab != nullptr ? symtab->objfile : nullptr;
	// A symbol without an object file is searched for with the target's architecture and a null
	// OBJFILE.
	struct kezarch *arch = objfile != nullptr
				 ? objfile_architecture (objfile)
				 : target_kezarch ();
	iterate_over_objfiles_in_search_order (arch, minsym_lookup_iterator_cb,
					       &lookup_data, objfile);
	struct bound_minimal_symbol msym = lookup_data.result;
	if (msym.minsym == nullptr)
	  raise_error ("No global symbol \"%s\".",
		       symbol_linkage_name (symbol));
	if (minsym_section_index (msym.minsym) < 0)
	  raise_internal_error (__FILE__, __LINE__,
				"Section index is uninitialized");
	addr = bound_minsym_address (msym);
	break;
      }

    case LOC_OPTIMIZED_OUT:
      return value_new_optimized_out (type);

    default:
      raise_error ("Cannot look up value of a botched symbol `%s'.",
		   symbol_print_name (symbol));
    }

  // Nothing is read until the contents are needed, so asking for a variable's address does not
  // depend on its memory being readable.
  return value_at_address_lazy (type, addr);
}

// Leaves the reading to the symbol's language, so each language descriptor used here must supply a
// reader.
struct value *
read_var_value (struct symbol *symbol, struct stack_frame *frame)
{
  const struct language_descriptor *lang
    = language_definition (symbol_language (symbol));
  kez_assert (lang != NULL);
  language_var_reader_ftype *reader = language_var_reader (lang);
  kez_assert_as (reader != NULL, __func__, "lang->read_var_value != NULL");
  return reader (symbol, frame);
}

/* ------------------------------------------------------------------ */
/* Blocks and functions.  */

const struct block *
get_frame_block (struct stack_frame *frame, CORE_ADDR *addr_in_block)
{
  CORE_ADDR pc;
  // When no pc can be had, the result is null and ADDR_IN_BLOCK is left unwritten. When there is a
  // pc but no block for it, the pc has already been stored.
  if (!frame_pc_in_block_if_available (frame, &pc))
    return nullptr;
  if (addr_in_block != nullptr)
    *addr_in_block = pc;

  const struct block *bl = block_at_pc (pc);
  if (bl == nullptr)
    return nullptr;

  // Inlined calls share one pc, for which block_at_pc finds a single starting block, so the walk
  // climbs past one inlined block for each inlined callee. With a count of 1 and a lexical block
  // inside an inlined block inside a function, it passes the lexical block uncounted, counts the
  // inlined one and ends at the function's block.
  int inline_count = inlined_callee_count (frame);
  while (inline_count > 0)
    {
      if (block_is_inlined (bl))
	inline_count--;
      bl = bl->superblock;
      kez_assert (bl != NULL);
    }
  return bl;
}

const struct block *
selected_frame_block (CORE_ADDR *pc)
{
  // Tested first, so that asking without any frames gives null instead of an attempt to select
  // one.
  if (!frames_available ())
    return nullptr;
  return get_frame_block (get_selected_frame (nullptr), pc);
}

enum language
selected_frame_language (void)
{
  // A missing frame, pc or symtab gives language_unknown instead of an error, so callers need no
  // frame to ask.
  struct stack_frame *frame = frame_selected_if_any ();
  if (frame == nullptr)
    return language_unknown;
  CORE_ADDR pc;
  if (!frame_pc_in_block_if_available (frame, &pc))
    return language_unknown;
  struct symtab *s = symtab_for_pc (pc);
  if (s == nullptr)
    return language_unknown;
  return s->language;
}

struct symbol *
frame_function_symbol (struct stack_frame *frame)
{
  const struct block *bl = get_frame_block (frame, nullptr);
  // Lexical blocks carry no function, so this climbs to the nearest enclosing block that does. The
  // outermost block ends the climb, and null is returned if it has no function either.
  while (bl != nullptr && bl->function == nullptr && bl->superblock != nullptr)
    bl = bl->superblock;
  return bl != nullptr ? bl->function : nullptr;
}

// Starts at the selected frame and walks outwards, so frames inside the selected one are not
// considered. The current frame is the start when none is selected.
struct stack_frame *
innermost_frame_of_block (const struct block *block)
{
  if (block == nullptr)
    return nullptr;
  struct stack_frame *frame = selected_frame_if_set ();
  if (frame == nullptr)
    frame = frame_current ();
  while (frame != nullptr)
    {
      const struct block *frame_block = get_frame_block (frame, nullptr);
      // A frame for which no block is found is passed over and does not end the search.
      if (frame_block != nullptr && block_contains (frame_block, block))
	return frame;
      frame = get_prev_frame (frame);
    }
  return nullptr;
}
