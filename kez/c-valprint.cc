/* Value printing for the C language family.  */

#include "defs.h"
#include "init.h"
#include "c-lang.h"

#include "common/print-utils.h"
#include "cp-abi.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "pager.h"
#include "symtab.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "kezarch.h"

#include <cstring>

static const struct print_decorations c_literal_decorations
  = { "", " + ", " * I", "true", "false", "void" };

/* Whether NAME names one of the text types.  */
static int
c_is_text_type_name (const char *name)
{
  return name != nullptr
	 && (strcmp (name, "wchar_t") == 0 || strcmp (name, "char16_t") == 0
	     || strcmp (name, "char32_t") == 0);
}

int
c_is_text_element_type (struct type *type, char format)
{
  struct type *true_type, *iter_type;

  if (format != 0 && format != 's')
    return 0;

  /* We also rely on this for its side effect of setting up all the
     typedef pointers.  */
  true_type = check_typedef (type);

  /* TYPE_CODE_CHAR is always textual.  */
  if (TYPE_CODE (true_type) == TYPE_CODE_CHAR)
    return 1;

  /* Any other character-like types must be integral.  */
  if (TYPE_CODE (true_type) != TYPE_CODE_INT)
    return 0;

  /* We peel typedefs one by one, looking for a match.  */
  iter_type = type;
  while (iter_type != nullptr)
    {
      /* Check the name of the type.  */
      if (c_is_text_type_name (TYPE_NAME (iter_type)))
	return 1;

      if (TYPE_CODE (iter_type) != TYPE_CODE_TYPEDEF)
	break;

      /* Peel a single typedef.  If the typedef doesn't have a target type,
	 we use check_typedef and hope the result is ok -- but this might
	 lead to infinite recursion.  */
      if (TYPE_TARGET_TYPE (iter_type) != nullptr)
	iter_type = TYPE_TARGET_TYPE (iter_type);
      else
	iter_type = check_typedef (iter_type);
    }

  if (format == 's')
    {
      /* Print this as a string if we can manage it.  For now, no wide char
	 support.  */
      if (TYPE_CODE (true_type) == TYPE_CODE_INT
	  && TYPE_LENGTH (true_type) == 1)
	return 1;
    }
  else
    {
      /* If a one-byte TYPE_CODE_INT is missing the not-a-character flag,
	 then we treat it as text; otherwise, we assume it's being used as
	 data.  */
      if (TYPE_CODE (true_type) == TYPE_CODE_INT
	  && TYPE_LENGTH (true_type) == 1 && !TYPE_NOTTEXT_FLAG (true_type))
	return 1;
    }

  return 0;
}

/* Print the pointer at ADDRESS of TYPE (UNRESOLVED_ELTTYPE is its target
   as declared, ELTTYPE resolved).  */
static void
print_unpacked_pointer (struct type *type, struct type *elttype,
			struct type *unresolved_elttype, CORE_ADDR address,
			struct ui_file *stream, int recurse,
			const struct value_print_options *options)
{
  int want_space = 0;
  struct kezarch *arch = type_owner_arch (type);

  if (TYPE_CODE (elttype) == TYPE_CODE_FUNC)
    {
      /* Try to print what function it points to.  */
      print_func_ptr_address (options, arch, address, stream);
      return;
    }

  if (options->symbol_print)
    want_space
      = print_address_with_options (options, arch, address, stream, demangle);
  else if (options->address_print)
    {
      stream_puts_paged (format_target_address (arch, address), stream);
      want_space = 1;
    }

  /* For a pointer to a textual type, also print the string pointed to,
     unless pointer is null.  */
  if (c_is_text_element_type (unresolved_elttype, options->format)
      && address != 0)
    {
      if (want_space)
	stream_puts_paged (" ", stream);
      print_string_from_memory (unresolved_elttype, nullptr, address, -1,
				stream, options);
    }
  else if (cxx_points_to_vtable (type))
    {
      struct bound_minimal_symbol msymbol = minsym_lookup_by_pc (address);

      /* If 'symbol_print' is set, we did the work above.  */
      if (!options->symbol_print && msymbol.minsym != nullptr
	  && address == bound_minsym_address (msymbol))
	{
	  if (want_space)
	    stream_puts_paged (" ", stream);
	  stream_puts_paged (" <", stream);
	  const char *name = minsym_demangled_name (msymbol.minsym);
	  if (name == nullptr)
	    name = minsym_linkage_name (msymbol.minsym);
	  stream_puts_paged (name, stream);
	  stream_puts_paged (">", stream);
	  want_space = 1;
	}

      if (msymbol.minsym != nullptr && address != 0 && options->vtbl_print)
	{
	  struct symbol *wsym = nullptr;
	  struct type *wtype;
	  struct value *vt_val;

	  if (want_space)
	    stream_puts_paged (" ", stream);

	  if (minsym_section_index (msymbol.minsym) < 0)
	    raise_internal_error (__FILE__, __LINE__,
				  "Section index is uninitialized");
	  wsym = lookup_symbol (minsym_linkage_name (msymbol.minsym), nullptr,
				VAR_DOMAIN, nullptr);

	  if (wsym != nullptr)
	    wtype = symbol_type (wsym);
	  else
	    wtype = unresolved_elttype;
	  vt_val = value_at_address (wtype, address);
	  value_print_with_language (vt_val, stream, recurse + 1, options,
				     current_language);
	  if (options->pretty_mode)
	    {
	      stream_puts_paged ("\n", stream);
	      stream_put_spaces (2 + 2 * recurse, stream);
	    }
	}
    }
}

/* Print a pointer of TYPE read from VALADDR.  */
static void
c_print_pointer (struct type *type, struct type *unresolved_elttype,
		 const kez_byte *valaddr, int embedded_offset,
		 struct ui_file *stream, int recurse,
		 const struct value *original_value,
		 const struct value_print_options *options)
{
  struct kezarch *arch = type_owner_arch (type);

  if (options->format != 0 && options->format != 's')
    {
      val_print_scalar_formatted (type, valaddr, embedded_offset,
				  original_value, options, 0, stream);
      return;
    }
  if (options->vtbl_print && cxx_is_vtable_entry_type (type))
    {
      /* Print the unmangled name if desired.  Print vtable entry - we only
	 get here if we ARE using -fvtable_thunks.  (Otherwise, look under
	 TYPE_CODE_STRUCT.)  */
      CORE_ADDR addr
	= typed_bytes_to_address (type, valaddr + embedded_offset);
      print_func_ptr_address (options, arch, addr, stream);
      return;
    }
  struct type *elttype = check_typedef (unresolved_elttype);
  CORE_ADDR addr = typed_bytes_to_address (type, valaddr + embedded_offset);
  print_unpacked_pointer (type, elttype, unresolved_elttype, addr, stream,
			  recurse, options);
}

void
c_print_contents (struct type *type, const kez_byte *valaddr,
		  int embedded_offset, CORE_ADDR address,
		  struct ui_file *stream, int recurse,
		  const struct value *original_value,
		  const struct value_print_options *options)
{
  struct kezarch *arch = type_owner_arch (type);
  unsigned len;
  struct type *elttype, *unresolved_elttype;
  struct type *unresolved_type = type;

  type = check_typedef (type);
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
      unresolved_elttype = TYPE_TARGET_TYPE (type);
      elttype = check_typedef (unresolved_elttype);
      if (TYPE_LENGTH (type) > 0 && TYPE_LENGTH (unresolved_elttype) > 0)
	{
	  LONGEST low_bound, high_bound;

	  if (!array_type_bounds (type, &low_bound, &high_bound))
	    raise_error ("Could not determine the array high bound");

	  len = high_bound - low_bound + 1;
	  if (options->pretty_arrays)
	    stream_put_spaces (2 + 2 * recurse, stream);

	  /* Print arrays of textual chars with a string syntax, as long as
	     the entire array is valid.  */
	  if (c_is_text_element_type (unresolved_elttype, options->format)
	      && value_bytes_available (original_value, embedded_offset,
					TYPE_LENGTH (type))
	      && value_bits_are_valid (original_value,
				       (LONGEST) 8 * embedded_offset,
				       (LONGEST) 8 * TYPE_LENGTH (type)))
	    {
	      int force_ellipses = 0;
	      int eltlen = TYPE_LENGTH (elttype);

	      /* If requested, look for the first null char and only print
		 elements up to it.  */
	      if (options->null_stop)
		{
		  unsigned int print_max_chars = options->elements_limit;
		  unsigned int temp_len;

		  for (temp_len = 0;
		       (temp_len < len && temp_len < print_max_chars
			&& typed_bytes_to_long (elttype, valaddr
							   + embedded_offset
							   + temp_len * eltlen)
			     != 0);
		       ++temp_len)
		    ;

		  /* Force printstr to print ellipses if we've printed the
		     maximum characters and the next character is not \000.  */
		  if (temp_len == print_max_chars && temp_len < len)
		    {
		      LONGEST val = typed_bytes_to_long (
			elttype,
			valaddr + embedded_offset + temp_len * eltlen);
		      if (val != 0)
			force_ellipses = 1;
		    }

		  len = temp_len;
		}

	      current_language->print_string (
		stream, unresolved_elttype, valaddr + embedded_offset, len,
		nullptr, force_ellipses, options);
	    }
	  else
	    {
	      unsigned int first = 0;
	      stream_printf_paged (stream, "{");
	      /* If this is a virtual function table, print the 0th entry
		 specially, and the rest of the members normally.  */
	      if (cxx_is_vtable_entry_type (elttype))
		{
		  stream_printf_paged (stream, "%d vtable entries",
				       (int) (len - 1));
		  first = 1;
		}
	      print_array_elements (type, valaddr, embedded_offset, address,
				    stream, recurse, original_value, options,
				    first);
	      stream_printf_paged (stream, "}");
	    }
	  break;
	}
      /* Array of unspecified length: treat like pointer to first elt.  */
      print_unpacked_pointer (type, elttype, unresolved_elttype,
			      address + embedded_offset, stream, recurse,
			      options);
      break;

    case TYPE_CODE_METHODPTR:
      cxx_print_method_pointer (valaddr + embedded_offset, type, stream);
      break;

    case TYPE_CODE_PTR:
      c_print_pointer (type, TYPE_TARGET_TYPE (type), valaddr, embedded_offset,
		       stream, recurse, original_value, options);
      break;

    case TYPE_CODE_UNION:
      if (recurse && !options->union_print)
	{
	  stream_printf_paged (stream, "{...}");
	  break;
	}
      /* Fall through.  */
    case TYPE_CODE_STRUCT:
      if (options->vtbl_print && cxx_is_vtable_entry_type (type))
	{
	  /* Print the unmangled name if desired.  Print vtable entry - we
	     only get here if NOT using -fvtable_thunks.  (Otherwise, look
	     under TYPE_CODE_PTR.)  */
	  int offset = (embedded_offset + TYPE_FIELD_BITPOS (type, 2) / 8);
	  struct type *field_type = TYPE_FIELD_TYPE (type, 2);
	  CORE_ADDR a = typed_bytes_to_address (field_type, valaddr + offset);

	  print_func_ptr_address (options, arch, a, stream);
	}
      else
	cxx_print_object_members_dynamic (type, valaddr, embedded_offset,
					  address, stream, recurse,
					  original_value, options, nullptr, 0);
      break;

    case TYPE_CODE_INT:
      if (options->format || options->output_format)
	{
	  struct value_print_options opts = *options;

	  opts.format
	    = (options->format ? options->format : options->output_format);
	  val_print_scalar_formatted (type, valaddr, embedded_offset,
				      original_value, &opts, 0, stream);
	}
      else
	{
	  print_int_bytes (type, valaddr + embedded_offset, stream);
	  /* C and C++ has no single byte int type, char is used instead.
	     Since we don't know whether the value is really intended to be
	     used as an integer or a character, print the character
	     equivalent as well.  */
	  if (c_is_text_element_type (unresolved_type, options->format))
	    {
	      stream_puts_paged (" ", stream);
	      current_language->print_char (
		(int) typed_bytes_to_long (type, valaddr + embedded_offset),
		unresolved_type, stream);
	    }
	}
      break;

    case TYPE_CODE_MEMBERPTR:
      if (!options->format)
	{
	  cxx_print_member_pointer (valaddr + embedded_offset, type, stream,
				    "&");
	  break;
	}
      generic_val_print (type, valaddr, embedded_offset, address, stream,
			 recurse, original_value, options,
			 &c_literal_decorations);
      break;

    case TYPE_CODE_REF:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_FLAGS:
    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
    case TYPE_CODE_BOOL:
    case TYPE_CODE_RANGE:
    case TYPE_CODE_FLT:
    case TYPE_CODE_DECFLOAT:
    case TYPE_CODE_VOID:
    case TYPE_CODE_ERROR:
    case TYPE_CODE_UNDEF:
    case TYPE_CODE_COMPLEX:
    case TYPE_CODE_CHAR:
    default:
      generic_val_print (type, valaddr, embedded_offset, address, stream,
			 recurse, original_value, options,
			 &c_literal_decorations);
      break;
    }
  stream_flush (stream);
}

void
c_print_value_top (struct value *val, struct ui_file *stream,
		   const struct value_print_options *options)
{
  struct type *type, *real_type, *val_type;
  int full, top, using_enc;
  struct value_print_options opts = *options;

  opts.deref_refs = 1;

  /* If it is a pointer, indicate what it points to; but not for a char
     pointer, where the string shows it.

     Print type also if it is a reference.

     C++: if it is a member pointer, we will take care of that when we
     print it.  */

  /* Preserve the original type before stripping typedefs.  We prefer to
     pass down the original type when possible, but for local checks it
     is better to look past the typedefs.  */
  val_type = value_type (val);
  type = check_typedef (val_type);

  if (TYPE_CODE (type) == TYPE_CODE_PTR || TYPE_CODE (type) == TYPE_CODE_REF)
    {
      struct type *original_type = value_type (val);

      /* A pointer to a named character type prints as the string alone:
	 the quotes already tell its type.  */
      if (TYPE_CODE (original_type) == TYPE_CODE_PTR
	  && TYPE_NAME (original_type) == nullptr
	  && TYPE_NAME (TYPE_TARGET_TYPE (original_type)) != nullptr
	  && (strcmp (TYPE_NAME (TYPE_TARGET_TYPE (original_type)), "char")
		== 0
	      || c_is_text_type_name (
		TYPE_NAME (TYPE_TARGET_TYPE (original_type)))))
	/* Print nothing.  */
	;
      else if (options->object_print
	       && (TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (type)))
		   == TYPE_CODE_STRUCT))
	{
	  int is_ref = TYPE_CODE (type) == TYPE_CODE_REF;
	  int is_rvalue_ref = type_is_rvalue_reference (type);

	  if (is_ref)
	    val = value_address_of (val);

	  /* Pointer to class, check real type of object.  */
	  stream_printf_paged (stream, "(");

	  if (value_fully_available (val))
	    {
	      real_type
		= value_rtti_target_type (val, &full, &top, &using_enc);
	      if (real_type != nullptr)
		{
		  /* RTTI entry found.  Need to adjust pointer address
		     because the pointer is pointing to the base class.  */
		  val = value_from_pointer (real_type,
					    value_to_address (val) - top);
		}
	    }

	  if (is_ref)
	    {
	      val = value_make_reference (value_dereference (val));
	      /* The object's own type, bound as the reference was.  */
	      if (is_rvalue_ref)
		value_set_type (val, rvalue_reference_type_to (
				       TYPE_TARGET_TYPE (value_type (val))));
	    }

	  type = value_type (val);
	  print_type_in_language (type, "", stream, -1);
	  stream_printf_paged (stream, ") ");
	  val_type = type;
	}
      else
	{
	  /* normal case */
	  stream_printf_paged (stream, "(");
	  print_type_in_language (value_type (val), "", stream, -1);
	  stream_printf_paged (stream, ") ");
	}
    }

  if (!value_is_initialized (val))
    stream_printf_paged (stream, " [uninitialized] ");

  if (options->object_print && (TYPE_CODE (type) == TYPE_CODE_STRUCT))
    {
      /* Attempt to determine real type of object.  */
      real_type = cxx_value_rtti_type (val, &full, &top, &using_enc);
      if (real_type != nullptr)
	{
	  /* We have RTTI information, so use it.  */
	  val = value_full_object_of (val, real_type, full, top, using_enc);
	  stream_printf_paged (stream, "(%s%s) ", TYPE_NAME (real_type),
			       full ? "" : " [incomplete object]");
	}
      else if (type != check_typedef (value_enclosing_type_of (val)))
	{
	  stream_printf_paged (stream, "(%s ?) ",
			       TYPE_NAME (value_enclosing_type_of (val)));
	  val = value_full_object_of (val, value_enclosing_type_of (val), 0, 0,
				      0);
	}
      value_contents_print (value_enclosing_type_of (val),
			    value_contents_for_printing_const (val), 0,
			    value_location_address (val), stream, 0, val,
			    &opts, current_language);
      return;
    }

  value_contents_print (val_type, value_contents_for_printing_const (val),
			value_embedded_offset_of (val),
			value_location_address (val), stream, 0, val, &opts,
			current_language);
}

void
_initialize_c_valprint (void)
{
}
