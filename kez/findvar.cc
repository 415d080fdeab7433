/* Target integers and addresses in bytes; register values of frames;
   reading variables by address class; the block and function of a
   frame.  */

#include "defs.h"
#include "findvar.h"
#include "current-target.h"
#include "thread-list.h"
#include "block.h"
#include "exceptions.h"
#include "kezarch.h"
#include "language-code.h"
#include "keztypes.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symtab.h"
#include "symfile.h"
#include "utils.h"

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
arch_pointer_to_address (struct kezarch *arch, struct type *type,
			 const kez_byte *buf)
{
  if (kezarch_pointer_to_address_p (arch))
    return kezarch_pointer_to_address (arch, type, buf);
  return pointer_to_address_unsigned (arch, type, buf);
}

void
arch_address_to_pointer (struct kezarch *arch, struct type *type,
			 kez_byte *buf, CORE_ADDR addr)
{
  if (kezarch_address_to_pointer_p (arch))
    kezarch_address_to_pointer (arch, type, buf, addr);
  else
    address_to_pointer_unsigned (arch, type, buf, addr);
}

CORE_ADDR
extract_typed_address (const kez_byte *bytes, struct type *type)
{
  if (TYPE_CODE (type) != TYPE_CODE_PTR && TYPE_CODE (type) != TYPE_CODE_REF)
    raise_internal_error (__FILE__, __LINE__,
			  "extract_typed_address: "
			  "type is not a pointer or reference");
  return arch_pointer_to_address (type_owner_arch (type), type, bytes);
}

CORE_ADDR
memory_read_typed_address (CORE_ADDR addr, struct type *type)
{
  int length = TYPE_LENGTH (type);
  kez_byte *buf = (kez_byte *) alloca (length);
  memory_read_checked (addr, buf, length);
  return extract_typed_address (buf, type);
}

void
store_typed_address (kez_byte *bytes, struct type *type, CORE_ADDR addr)
{
  if (TYPE_CODE (type) != TYPE_CODE_PTR && TYPE_CODE (type) != TYPE_CODE_REF)
    raise_internal_error (__FILE__, __LINE__,
			  "store_typed_address: "
			  "type is not a pointer or reference");
  arch_address_to_pointer (type_owner_arch (type), type, bytes, addr);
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

/* ------------------------------------------------------------------ */
/* Blocks and functions.  */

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
pc_function_bounds_ifunc (CORE_ADDR pc, const char **name, CORE_ADDR *start,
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
	if (start != nullptr)
	  *start = 0;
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
  if (start != nullptr)
    {
      if (section != nullptr && overlay_debugging
	  && pc_in_overlay_load_range (pc, section))
	*start = overlay_address_to_load (cache_pc_function_low, section);
      else
	*start = cache_pc_function_low;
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
pc_function_bounds (CORE_ADDR pc, const char **name, CORE_ADDR *start,
		    CORE_ADDR *endaddr)
{
  return pc_function_bounds_ifunc (pc, name, start, endaddr, nullptr);
}

/* The address of the thread-local variable at OFFSET in OBJFILE's block
   for the thread of inferior_ptid, from the first target beneath the view
   that can tell.  Errors, naming the file, for each failure the target
   reports.  */
CORE_ADDR
target_tls_variable_address (struct objfile *objfile, CORE_ADDR offset)
{
  struct target_vector *t;
  for (t = current_target.beneath; t != nullptr; t = t->beneath)
    if (t->to_get_thread_local_address != nullptr)
      break;
  struct kezarch *arch = target_kezarch ();
  if (t == nullptr || !kezarch_fetch_tls_load_module_address_p (arch))
    raise_error ("Cannot find thread-local variables on this target");

  CORE_ADDR addr = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    CORE_ADDR lm_addr = kezarch_fetch_tls_load_module_address (arch, objfile);
    addr = t->to_get_thread_local_address (t, inferior_ptid, lm_addr, offset);
  });
  if (rec.reason >= 0)
    return addr;

  int is_lib = (objfile->flags & OBJF_SHARED_LIBRARY) != 0;
  const char *name = objfile_name (objfile);
  std::string message = rec.message != nullptr ? rec.message : "";
  switch (rec.error)
    {
    case ERR_TLS_NO_SUPPORT:
      raise_error ("Cannot find thread-local variables in this thread "
		   "library.");
    case ERR_TLS_NO_MODULE:
      if (is_lib)
	raise_error ("Cannot find shared library `%s' in dynamic linker's "
		     "load module list",
		     name);
      raise_error ("Cannot find executable file `%s' in dynamic linker's "
		   "load module list",
		   name);
    case ERR_TLS_NOT_ALLOCATED:
      if (is_lib)
	raise_error ("The inferior has not yet allocated storage for "
		     "thread-local variables in\nthe shared library `%s'\n"
		     "for %s",
		     name, target_ptid_to_string (inferior_ptid));
      raise_error ("The inferior has not yet allocated storage for "
		   "thread-local variables in\nthe executable `%s'\nfor %s",
		   name, target_ptid_to_string (inferior_ptid));
    case ERR_TLS_OTHER:
      if (is_lib)
	raise_error ("Cannot find thread-local storage for %s, shared "
		     "library %s:\n%s",
		     target_ptid_to_string (inferior_ptid), name,
		     message.c_str ());
      raise_error ("Cannot find thread-local storage for %s, executable "
		   "file %s:\n%s",
		   target_ptid_to_string (inferior_ptid), name,
		   message.c_str ());
    default:
      exception_raise (rec);
    }
}
