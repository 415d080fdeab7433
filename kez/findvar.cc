/* Target integers and addresses in bytes; register values of frames;
   reading variables by address class; the block and function of a
   frame.  */

#include "defs.h"
#include "findvar.h"
#include "block.h"
#include "exceptions.h"
#include "frame-access.h"
#include "kezarch.h"
#include "language-code.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symtab.h"
#include "symfile.h"
#include "utils.h"
#include "value.h"

#include <vector>

CORE_ADDR
pointer_to_address_unsigned (struct kezarch *arch, struct type *type,
			     const kez_byte *buf)
{
  return bytes_to_unsigned (buf, TYPE_LENGTH (type),
			    kezarch_byte_order (arch));
}

CORE_ADDR
pointer_to_address_signed (struct kezarch *arch, struct type *type,
			   const kez_byte *buf)
{
  return bytes_to_signed (buf, TYPE_LENGTH (type), kezarch_byte_order (arch));
}

void
address_to_pointer_unsigned (struct kezarch *arch, struct type *type,
			     kez_byte *buf, CORE_ADDR addr)
{
  unsigned_to_bytes (buf, TYPE_LENGTH (type), kezarch_byte_order (arch), addr);
}

void
address_to_pointer_signed (struct kezarch *arch, struct type *type,
			   kez_byte *buf, CORE_ADDR addr)
{
  signed_to_bytes (buf, TYPE_LENGTH (type), kezarch_byte_order (arch), addr);
}

CORE_ADDR
extract_typed_address (const kez_byte *buf, struct type *type)
{
  if (TYPE_CODE (type) != TYPE_CODE_PTR && TYPE_CODE (type) != TYPE_CODE_REF)
    raise_internal_error (__FILE__, __LINE__,
			  "extract_typed_address: "
			  "type is not a pointer or reference");
  return kezarch_pointer_to_address (type_owner_arch (type), type, buf);
}

void
store_typed_address (kez_byte *buf, struct type *type, CORE_ADDR addr)
{
  if (TYPE_CODE (type) != TYPE_CODE_PTR && TYPE_CODE (type) != TYPE_CODE_REF)
    raise_internal_error (__FILE__, __LINE__,
			  "store_typed_address: "
			  "type is not a pointer or reference");
  kezarch_address_to_pointer (type_owner_arch (type), type, buf, addr);
}

/* ------------------------------------------------------------------ */
/* Register values of frames.  */

struct value *
value_of_register_lazy (struct stack_frame *frame, int regnum)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  kez_assert (
    regnum < (kezarch_num_regs (kezarch) + kezarch_num_pseudo_regs (kezarch)));
  if (!frame_id_p (get_frame_id (frame)))
    {
      /* The sentinel standing in for a current frame that could not be
	 made (a stub's registers that cannot be read): that failure is
	 the answer.  */
      const char *failure = frame_current_failure ();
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
  if (regnum >= kezarch_num_regs (kezarch) + kezarch_num_pseudo_regs (kezarch))
    return value_of_user_reg (regnum, frame);
  struct value *reg_val = value_of_register_lazy (frame, regnum);
  value_fetch_lazy (reg_val);
  return reg_val;
}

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

void
read_frame_register_value (struct value *value, struct stack_frame *frame)
{
  struct kezarch *kezarch = frame_get_arch (frame);
  int offset = 0;
  int reg_offset = value_offset (value);
  int regnum = *value_regnum_ref (value);
  int len = TYPE_LENGTH (check_typedef (value_type (value)));

  kez_assert (*value_lval_ref (value) == lval_register);

  /* Skip whole registers.  */
  while (reg_offset >= register_size (kezarch, regnum))
    {
      reg_offset -= register_size (kezarch, regnum);
      regnum++;
    }

  for (; len > 0; regnum++)
    {
      struct value *regval = frame_register_value (frame, regnum);
      int reg_len = TYPE_LENGTH (value_type (regval)) - reg_offset;

      if (value_optimized_out (regval))
	{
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
      v = kezarch_value_from_register (kezarch, type, regnum,
				       get_frame_id (frame));
      read_frame_register_value (v, frame);
    }
  return v;
}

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
	  if (unavail)
	    error_throw (ERR_NOT_AVAILABLE, "value is not available");
	  raise_value_optimized_out ();
	}
      return (CORE_ADDR) bytes_to_unsigned (buf.data (), buf.size (),
					    kezarch_byte_order (kezarch));
    }

  /* The null identity: the frame's own may still be being computed.  */
  struct value *value
    = kezarch_value_from_register (kezarch, type, regnum, null_frame_id);
  read_frame_register_value (value, frame);
  /* Freed here: the value chain must not keep it.  */
  value_detach_from_chain (value);
  if (value_optimized_out (value))
    {
      value_free (value);
      raise_value_optimized_out ();
    }
  CORE_ADDR result = value_to_address (value);
  value_free (value);
  return result;
}

/* ------------------------------------------------------------------ */
/* Variables.  */

int
symbol_read_needs_frame (struct symbol *sym)
{
  if (symbol_computed_ops (sym) != nullptr)
    return symbol_computed_ops (sym)->read_needs_frame (sym);

  switch (symbol_class (sym))
    {
    case LOC_COMPUTED:
      raise_internal_error (__FILE__, __LINE__, "%s: %s",
			    "symbol_read_needs_frame",
			    "LOC_COMPUTED variable missing a method");
    case LOC_REGISTER:
    case LOC_ARG:
    case LOC_REF_ARG:
    case LOC_REGPARM_ADDR:
    case LOC_LOCAL:
      return 1;
    case LOC_UNDEF:
    case LOC_CONST:
    case LOC_STATIC:
    case LOC_TYPEDEF:
    case LOC_LABEL:
    case LOC_BLOCK:
    case LOC_CONST_BYTES:
    case LOC_UNRESOLVED:
    case LOC_OPTIMIZED_OUT:
      return 0;
    default:
      return 1;
    }
}

/* The section of SYM's object file that holds it, or null.  */
static struct obj_section *
symbol_obj_section (struct symbol *sym)
{
  struct symtab *symtab = symbol_symtab (sym);
  int index = symbol_section_index (sym);
  if (symtab == nullptr || index < 0)
    return nullptr;
  struct objfile *objfile = symtab->objfile;
  if (objfile == nullptr || objfile->sections == nullptr
      || index >= objfile->sections_end - objfile->sections)
    return nullptr;
  return &objfile->sections[index];
}

static CORE_ADDR
overlay_mapped_symbol_address (struct symbol *sym, CORE_ADDR addr)
{
  if (overlay_debugging)
    return overlay_symbol_address (addr, symbol_obj_section (sym));
  return addr;
}

struct minsym_lookup_data
{
  const char *name;
  struct bound_minimal_symbol result;
};

static int
minsym_lookup_iterator_cb (struct objfile *objfile, void *cb_data)
{
  struct minsym_lookup_data *data = (struct minsym_lookup_data *) cb_data;
  kez_assert (data->result.minsym == NULL);
  data->result = minsym_lookup_by_name (data->name, nullptr, objfile);
  return data->result.minsym != nullptr;
}

struct value *
default_read_var_value (struct symbol *var, struct stack_frame *frame)
{
  struct type *type = symbol_type (var);
  CORE_ADDR addr;

  /* The value keeps the typedef; the resolution fills in its length.  */
  check_typedef (type);

  if (symbol_read_needs_frame (var))
    kez_assert (frame);

  if (symbol_computed_ops (var) != nullptr)
    return symbol_computed_ops (var)->read_variable (var, frame);

  switch (symbol_class (var))
    {
    case LOC_CONST:
      {
	if (type_is_dynamic (type))
	  type = type_resolve_dynamic (type, 0);
	struct value *v = value_new (type);
	signed_to_bytes (value_contents_raw_ptr (v), TYPE_LENGTH (type),
			 type_byte_order (type), symbol_value_long (var));
	*value_lval_ref (v) = not_lval;
	return v;
      }

    case LOC_LABEL:
      {
	struct value *v = value_new (type);
	addr = overlay_mapped_symbol_address (var, symbol_value_address (var));
	store_typed_address (value_contents_raw_ptr (v), type, addr);
	*value_lval_ref (v) = not_lval;
	return v;
      }

    case LOC_CONST_BYTES:
      {
	if (type_is_dynamic (type))
	  type = type_resolve_dynamic (type, 0);
	struct value *v = value_new (type);
	memcpy (value_contents_raw_ptr (v), symbol_value_bytes (var),
		TYPE_LENGTH (type));
	*value_lval_ref (v) = not_lval;
	return v;
      }

    case LOC_STATIC:
      addr = overlay_mapped_symbol_address (var, symbol_value_address (var));
      break;

    case LOC_ARG:
      addr = frame_args_address (frame);
      if (addr == 0)
	raise_error ("Unknown argument list address for `%s'.",
		     symbol_print_name (var));
      addr += symbol_value_long (var);
      break;

    case LOC_REF_ARG:
      {
	addr = frame_args_address (frame);
	if (addr == 0)
	  raise_error ("Unknown argument list address for `%s'.",
		       symbol_print_name (var));
	addr += symbol_value_long (var);
	struct value *ref = value_at_address (pointer_type_to (type), addr);
	addr = value_to_address (ref);
	break;
      }

    case LOC_LOCAL:
      addr = frame_locals_address (frame);
      addr += symbol_value_long (var);
      break;

    case LOC_TYPEDEF:
      raise_error ("Cannot look up value of a typedef `%s'.",
		   symbol_print_name (var));

    case LOC_BLOCK:
      addr = overlay_mapped_symbol_address (
	var, BLOCK_ENTRY_PC (symbol_block_value (var)));
      break;

    case LOC_REGISTER:
    case LOC_REGPARM_ADDR:
      {
	int regno = symbol_register_ops (var)->register_number (
	  var, frame_get_arch (frame));
	struct value *regval;
	if (symbol_class (var) == LOC_REGPARM_ADDR)
	  {
	    regval = value_from_frame_register (pointer_type_to (type), regno,
						frame);
	    if (regval == nullptr)
	      raise_error ("Value of register variable not available for "
			   "`%s'.",
			   symbol_print_name (var));
	    addr = value_to_address (regval);
	  }
	else
	  {
	    regval = value_from_frame_register (type, regno, frame);
	    if (regval == nullptr)
	      raise_error ("Value of register variable not available for "
			   "`%s'.",
			   symbol_print_name (var));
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
	memset (&lookup_data, 0, sizeof (lookup_data));
	lookup_data.name = symbol_linkage_name (var);
	struct symtab *symtab = symbol_symtab (var);
	struct objfile *objfile
	  = symtab != nullptr ? symtab->objfile : nullptr;
	struct kezarch *arch = objfile != nullptr
				 ? objfile_architecture (objfile)
				 : target_kezarch ();
	kezarch_iterate_over_objfiles_in_search_order (
	  arch, minsym_lookup_iterator_cb, &lookup_data, objfile);
	struct bound_minimal_symbol msym = lookup_data.result;
	if (msym.minsym == nullptr)
	  raise_error ("No global symbol \"%s\".", symbol_linkage_name (var));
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
		   symbol_print_name (var));
    }

  return value_at_address_lazy (type, addr);
}

struct value *
read_var_value (struct symbol *var, struct stack_frame *frame)
{
  const struct language_descriptor *lang
    = language_definition (symbol_language (var));
  kez_assert (lang != NULL);
  language_var_reader_ftype *reader = language_var_reader (lang);
  kez_assert_as (reader != NULL, __func__, "lang->read_var_value != NULL");
  return reader (var, frame);
}

/* ------------------------------------------------------------------ */
/* Blocks and functions.  */

const struct block *
get_frame_block (struct stack_frame *frame, CORE_ADDR *addr_in_block)
{
  CORE_ADDR pc;
  if (!frame_pc_in_block_if_available (frame, &pc))
    return nullptr;
  if (addr_in_block != nullptr)
    *addr_in_block = pc;

  const struct block *bl = block_at_pc (pc);
  if (bl == nullptr)
    return nullptr;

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
selected_frame_block (CORE_ADDR *addr_in_block)
{
  if (!frames_available ())
    return nullptr;
  return get_frame_block (get_selected_frame (nullptr), addr_in_block);
}

enum language
selected_frame_language (void)
{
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

CORE_ADDR
function_start_at_pc (CORE_ADDR pc)
{
  const struct block *bl = block_at_pc (pc);
  if (bl != nullptr)
    {
      struct symbol *symbol = block_enclosing_function (bl);
      if (symbol != nullptr)
	return symbol_block_value (symbol)->startaddr;
    }

  struct bound_minimal_symbol msymbol = minsym_lookup_by_pc (pc);
  if (msymbol.minsym != nullptr)
    {
      if (minsym_section_index (msymbol.minsym) < 0)
	raise_internal_error (__FILE__, __LINE__,
			      "Section index is uninitialized");
      CORE_ADDR maddr = bound_minsym_address (msymbol);
      if (minsym_section_index (msymbol.minsym) >= 0
	  && msymbol.objfile != nullptr
	  && minsym_section_index (msymbol.minsym)
	       < msymbol.objfile->num_sections)
	return maddr;
    }
  return 0;
}

struct symbol *
frame_function_symbol (struct stack_frame *frame)
{
  const struct block *bl = get_frame_block (frame, nullptr);
  while (bl != nullptr && bl->function == nullptr && bl->superblock != nullptr)
    bl = bl->superblock;
  return bl != nullptr ? bl->function : nullptr;
}

struct symbol *
function_symbol_at_pc_section (CORE_ADDR pc, struct obj_section *section)
{
  const struct block *b = section != nullptr
			    ? block_at_pc_section (pc, section)
			    : block_at_pc (pc);
  if (b == nullptr)
    return nullptr;
  return block_enclosing_function (b);
}

struct symbol *
function_symbol_at_pc (CORE_ADDR pc)
{
  return function_symbol_at_pc_section (pc, nullptr);
}

/* The one-entry cache of function bounds.  */
static CORE_ADDR cache_pc_function_low;
static CORE_ADDR cache_pc_function_high;
static const char *cache_pc_function_name;
static struct obj_section *cache_pc_function_section;
static int cache_pc_function_is_gnu_ifunc;

void
pc_function_cache_clear (void)
{
  cache_pc_function_low = 0;
  cache_pc_function_high = 0;
  cache_pc_function_name = nullptr;
  cache_pc_function_section = nullptr;
  cache_pc_function_is_gnu_ifunc = 0;
}

static ground_hook_install
  install_pc_function_cache_clear (pc_function_cache_clear_hook,
				   pc_function_cache_clear);

/* The section containing PC: an overlay section first.  */
static struct obj_section *
section_of_pc (CORE_ADDR pc)
{
  struct obj_section *section = nullptr;
  if (overlay_debugging)
    section = overlay_section_for_pc (pc);
  if (section == nullptr)
    section = find_pc_section (pc);
  return section;
}

int
pc_function_bounds_ifunc (CORE_ADDR pc, const char **name, CORE_ADDR *address,
			  CORE_ADDR *endaddr, int *is_gnu_ifunc_p)
{
  struct obj_section *section = section_of_pc (pc);
  CORE_ADDR mapped_pc = pc;
  if (section != nullptr && overlay_debugging)
    mapped_pc = overlay_address_to_mapped (pc, section);

  if (mapped_pc >= cache_pc_function_low && mapped_pc < cache_pc_function_high
      && section == cache_pc_function_section)
    goto return_cached_value;

  {
    struct bound_minimal_symbol msymbol
      = minsym_lookup_by_pc_section (mapped_pc, section);

    struct symbol *f = function_symbol_at_pc_section (mapped_pc, section);
    /* Of a function split into parts, the part that holds PC: the
       addresses between its parts belong to other functions.  */
    CORE_ADDR f_low = 0, f_high = 0;
    if (f != nullptr)
      {
	const struct block *b = symbol_block_value (f);
	f_low = b->startaddr;
	f_high = b->endaddr;
	for (int i = 0; i < b->nranges; i++)
	  if (mapped_pc >= b->ranges[i].start && mapped_pc < b->ranges[i].end)
	    {
	      f_low = b->ranges[i].start;
	      f_high = b->ranges[i].end;
	      break;
	    }
      }
    if (f != nullptr
	&& (msymbol.minsym == nullptr
	    || f_low >= bound_minsym_address (msymbol)))
      {
	cache_pc_function_low = f_low;
	cache_pc_function_high = f_high;
	cache_pc_function_name = symbol_linkage_name (f);
	cache_pc_function_section = section;
	cache_pc_function_is_gnu_ifunc = TYPE_GNU_IFUNC (symbol_type (f));
	goto return_cached_value;
      }

    if (section == nullptr || msymbol.minsym == nullptr)
      {
	if (name != nullptr)
	  *name = nullptr;
	if (address != nullptr)
	  *address = 0;
	if (endaddr != nullptr)
	  *endaddr = 0;
	if (is_gnu_ifunc_p != nullptr)
	  *is_gnu_ifunc_p = 0;
	return 0;
      }

    if (minsym_section_index (msymbol.minsym) < 0)
      raise_internal_error (__FILE__, __LINE__,
			    "Section index is uninitialized");
    cache_pc_function_low = bound_minsym_address (msymbol);
    cache_pc_function_name = minsym_linkage_name (msymbol.minsym);
    cache_pc_function_section = section;
    cache_pc_function_is_gnu_ifunc
      = minsym_kind (msymbol.minsym) == MINSYM_TEXT_INDIRECT;
    cache_pc_function_high = minimal_symbol_upper_bound (msymbol);
  }

return_cached_value:
  if (address != nullptr)
    {
      if (section != nullptr && overlay_debugging
	  && pc_in_overlay_load_range (pc, section))
	*address = overlay_address_to_load (cache_pc_function_low, section);
      else
	*address = cache_pc_function_low;
    }
  if (name != nullptr)
    *name = cache_pc_function_name;
  if (endaddr != nullptr)
    {
      if (section != nullptr && overlay_debugging
	  && pc_in_overlay_load_range (pc, section))
	*endaddr
	  = 1 + overlay_address_to_load (cache_pc_function_high - 1, section);
      else
	*endaddr = cache_pc_function_high;
    }
  if (is_gnu_ifunc_p != nullptr)
    *is_gnu_ifunc_p = cache_pc_function_is_gnu_ifunc;
  return 1;
}

int
pc_function_bounds (CORE_ADDR pc, const char **name, CORE_ADDR *address,
		    CORE_ADDR *endaddr)
{
  return pc_function_bounds_ifunc (pc, name, address, endaddr, nullptr);
}

static ground_hook_install install_pc_function_bounds (pc_function_bounds_hook,
						       pc_function_bounds);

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
      if (frame_block != nullptr && block_contains (frame_block, block))
	return frame;
      frame = get_prev_frame (frame);
    }
  return nullptr;
}
