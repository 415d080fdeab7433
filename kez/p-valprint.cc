/* The Pascal value printer: pointers with their type, character arrays
   and string records as quoted strings, sets as bracketed lists with
   ranges, records and classes with their base parts and fields; and the
   setting "pascal_static-members".  */

#include "defs.h"
#include "init.h"
#include "p-lang.h"

#include "annotate.h"
#include "byte-order.h"
#include "current-target.h"
#include "cp-abi.h"
#include "exceptions.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "pager.h"
#include "symtab.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"

#include <cstring>
#include <vector>

// Prints Pascal values from their raw bytes. pascal_top_value_print puts the type in parentheses
// before pointers and references, then passes the value to the current language's printer;
// pascal_contents_print picks a format by type code. Records go through pascal_record_fields_print
// and pascal_base_parts_print, which call each other down the class hierarchy, while ordinary
// fields go back through the general value printer with recurse raised by one. The list
// seen_static_members is shared by all nested record calls: it stops a static member that contains
// itself from being printed without end, and the calls trim it as they return.
static const struct print_decorations pascal_decorations
  = { "", " + ", " * I", "true", "false", "void" };

/* The record-typed static members already printed, by address.  */
static std::vector<CORE_ADDR> seen_static_members;

// The match is on the type's name alone; an unnamed type does not match.
static int
pascal_names_vtbl_ptr_type (struct type *type)
{
  const char *name = type_display_name (type);
  return name != nullptr && strcmp (name, "__vtbl_ptr_type") == 0;
}

static void pascal_record_fields_print (
  struct type *type, const kez_byte *valaddr, int offset, CORE_ADDR address,
  struct ui_file *stream, int recurse, const struct value *val,
  const struct value_print_options *options, int inside_static);

// Each base is written as "<Name> = {...}" followed by ", ", so the derived part can follow
// directly: "{<Base> = {x = 1}, y = 2}".
static void
pascal_base_parts_print (struct type *type, const kez_byte *valaddr,
			 int offset, CORE_ADDR address, struct ui_file *stream,
			 int recurse, const struct value *val,
			 const struct value_print_options *options)
{
  for (int i = 0; i < TYPE_N_BASECLASSES (type); i++)
    {
      struct type *base = check_typedef (TYPE_BASECLASS (type, i));
      const char *name = type_display_name (base);
      int boffset = 0;
      int unavailable = 0, invalid = 0;
      struct exception_record rec;
      // Finding a base's offset can raise an error. It is caught for each base separately, so a
      // failure puts a marker in that base's place and the other bases and fields are still
      // printed. boffset is used just when no error occurred.
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	boffset = baseclass_offset (type, i, valaddr, offset, address, val);
      });
      if (rec.reason < 0)
	{
	  if (rec.error == ERR_NOT_AVAILABLE)
	    unavailable = 1;
	  else
	    invalid = 1;
	}
      if (options->pretty_structs)
	stream_printf_paged (stream, "\n%*s", 2 * recurse, "");
      stream_printf_paged (stream, "<%s> = ", name != nullptr ? name : "");
      if (unavailable)
	print_unavailable_text (stream);
      else if (invalid)
	print_invalid_address_text (stream);
      else
	pascal_record_fields_print (base, valaddr, offset + boffset, address,
				    stream, recurse, val, options, 0);
      stream_puts_paged (", ", stream);
    }
}

// Offsets are relative to valaddr, and address is passed on unchanged beside them. A nonzero
// inside_static means the record is itself a static member, in which case the caller trims the
// list of seen members.
static void
pascal_record_fields_print (struct type *type, const kez_byte *valaddr,
			    int offset, CORE_ADDR address,
			    struct ui_file *stream, int recurse,
			    const struct value *val,
			    const struct value_print_options *options,
			    int inside_static)
{
  stream_puts_paged ("{", stream);
  int nbases = TYPE_N_BASECLASSES (type);
  if (nbases > 0)
    pascal_base_parts_print (type, valaddr, offset, address, stream,
			     recurse + 1, val, options);
  // The height is taken after the bases, whose own calls have already trimmed the list back to
  // where it stood.
  size_t seen_height = seen_static_members.size ();
  int fields_seen = 0;
  struct value_print_options opts = *options;
  // Work on a copy, since the caller's options are const. References inside a record are then not
  // followed, unlike one at top level, where pascal_top_value_print sets the flag.
  opts.deref_refs = 0;
  for (int i = nbases; i < TYPE_NFIELDS (type); i++)
    {
      QUIT;
      int is_static = field_is_static_member (&TYPE_FIELD (type, i));
      if (is_static && !options->pascal_static_members)
	continue;
      // fields_seen counts printed fields, not visited ones, so a skipped static member leaves no
      // stray comma. The "members of" line comes once, before the first own field of a derived
      // class.
      if (fields_seen)
	stream_puts_paged (", ", stream);
      else if (nbases > 0 && options->pretty_structs)
	{
	  const char *name = type_display_name (type);
	  stream_printf_paged (stream, "\n%*smembers of %s: ", 2 + 2 * recurse,
			       "", name != nullptr ? name : "");
	}
      fields_seen = 1;
      if (options->pretty_structs)
	stream_printf_paged (stream, "\n%*s", 2 + 2 * recurse, "");
      annotate_field_begin (TYPE_FIELD_TYPE (type, i));
      if (is_static)
	stream_puts_paged ("static ", stream);
      stream_puts_paged (
	TYPE_FIELD_NAME (type, i) != nullptr ? TYPE_FIELD_NAME (type, i) : "",
	stream);
      annotate_field_name_end ();
      stream_puts_paged (" = ", stream);
      annotate_field_value ();

      if (is_static)
	{
	  // A static member lives outside the record's bytes, so its value is fetched on its own, and
	  // valaddr and offset play no part in printing it.
	  struct value *v = value_static_field (type, i);
	  if (v == nullptr || value_wholly_optimized_out (v))
	    print_optimized_out_text (v, stream);
	  else if (TYPE_CODE (check_typedef (value_type (v)))
		   == TYPE_CODE_STRUCT)
	    {
	      CORE_ADDR addr = value_location_address (v);
	      bool seen = false;
	      for (CORE_ADDR a : seen_static_members)
		if (a == addr)
		  seen = true;
	      if (seen)
		stream_puts_paged ("<same as static member of an already seen "
				   "type>",
				   stream);
	      else
		{
		  // Record the address before descending. If type T has a static member of type T at
		  // address A, the nested call finds A in the list and prints the "<same as ...>" text
		  // where it would otherwise recurse forever.
		  seen_static_members.push_back (addr);
		  pascal_record_fields_print (
		    check_typedef (value_type (v)),
		    value_contents_for_printing_const (v),
		    value_embedded_offset_of (v), addr, stream, recurse + 1, v,
		    &opts, 1);
		}
	    }
	  else
	    value_print_with_language (v, stream, recurse + 1, &opts,
				       current_language);
	}
      else if (TYPE_FIELD_PACKED (type, i))
	{
	  int bitpos = TYPE_FIELD_BITPOS (type, i);
	  int bitsize = TYPE_FIELD_BITSIZE (type, i);
	  // Bit positions count from the start of the value: offset 4 and bitpos 3 give bit 35. The
	  // cast makes the multiplication run in LONGEST. Without a val there is nothing to ask about
	  // validity, and the bits are decoded directly.
	  if (val != nullptr
	      && value_bits_are_synthetic_pointer (
		val, (LONGEST) offset * 8 + bitpos, bitsize))
	    stream_puts_paged ("<synthetic pointer>", stream);
	  else if (val != nullptr
		   && !value_bits_are_valid (
		     val, (LONGEST) offset * 8 + bitpos, bitsize))
	    print_optimized_out_text (val, stream);
	  else
	    {
	      struct value *v
		= value_from_bitfield (type, i, valaddr, offset, val);
	      value_print_with_language (v, stream, recurse + 1, &opts,
					 current_language);
	    }
	}
      else
	value_contents_print (TYPE_FIELD_TYPE (type, i), valaddr,
			      offset + TYPE_FIELD_BITPOS (type, i) / 8,
			      address, stream, recurse + 1, val, &opts,
			      current_language);
      annotate_field_end ();
    }
  if (options->pretty_structs)
    stream_printf_paged (stream, "\n%*s", 2 * recurse, "");
  // Forget the static members met inside this record, so the next value printed shows them in full
  // again. A call for a static member skips this, which lets later fields of the enclosing record
  // recognize what it printed; the enclosing call trims the list.
  if (!inside_static)
    seen_static_members.resize (seen_height);
  stream_puts_paged ("}", stream);
}

/* A pointer's target printed as text: characters, or a string record.  */
static void
print_pointer (struct type *type, const kez_byte *valaddr, int offset,
	       CORE_ADDR addr, struct ui_file *stream,
	       const struct value_print_options *options)
{
  struct kezarch *arch = type_owner_arch (type);
  struct type *elttype = check_typedef (TYPE_TARGET_TYPE (type));
  (void) valaddr;
  (void) offset;
  // A function's address is shown through print_address_with_options; there is no text to read
  // behind it.
  if (TYPE_CODE (elttype) == TYPE_CODE_FUNC)
    {
      print_address_with_options (options, arch, addr, stream, demangle);
      return;
    }
  // Set when an address has been written, so that the text after it is set off by one space and
  // text without an address has none in front.
  int want_space = 0;
  if (options->address_print && options->format != 's')
    {
      stream_puts_paged (format_target_address (arch, addr), stream);
      want_space = 1;
    }
  int len = TYPE_LENGTH (elttype);
  // One-byte integers count as characters, but two- and four-byte elements must have a character
  // type. A null pointer skips the read and leaves just the address, if that is shown.
  if (((len == 1
	&& (TYPE_CODE (elttype) == TYPE_CODE_CHAR
	    || TYPE_CODE (elttype) == TYPE_CODE_INT))
       || ((len == 2 || len == 4) && TYPE_CODE (elttype) == TYPE_CODE_CHAR))
      && (options->format == 0 || options->format == 's') && addr != 0)
    {
      if (want_space)
	stream_puts_paged (" ", stream);
      // The length is unknown here and passed as -1.
      print_string_from_memory (elttype, nullptr, addr, -1, stream, options);
      return;
    }
  int length_pos, length_size, string_pos;
  struct type *char_type;
  if (pascal_string_record_layout (elttype, &length_pos, &length_size,
				   &string_pos, &char_type, nullptr)
      && addr != 0)
    {
      if (want_space)
	stream_puts_paged (" ", stream);
      kez_byte buf[8];
      // Keep the read within buf, which holds 8 bytes.
      if (length_size > 8)
	length_size = 8;
      memory_read_checked (addr + length_pos, buf, length_size);
      ULONGEST length
	= bytes_to_unsigned (buf, length_size, kezarch_byte_order (arch));
      // The record states its own length, so no terminator is needed. With a 4-byte length at 0
      // and characters at 4, little-endian bytes 05 00 00 00 mean five characters read from addr +
      // 4.
      print_string_from_memory (char_type, nullptr, addr + string_pos,
				(int) length, stream, options);
    }
}

// The switch works on real, the type with aliases resolved, while the callees for array elements
// and scalars receive the type as given.
void
pascal_contents_print (struct type *type, const kez_byte *valaddr,
		       int embedded_offset, CORE_ADDR address,
		       struct ui_file *stream, int recurse,
		       const struct value *val,
		       const struct value_print_options *options)
{
  struct type *real = check_typedef (type);
  struct kezarch *arch = type_owner_arch (real);
  enum bfd_endian byte_order = kezarch_byte_order (arch);

  switch (TYPE_CODE (real))
    {
    case TYPE_CODE_ARRAY:
      {
	LONGEST low, high;
	if (array_type_bounds (real, &low, &high))
	  {
	    // One less than the element count: bounds 1..10 give n = 9, and the string length below is
	    // n + 1 = 10. An empty array 1..0 gives n = -1 and length 0.
	    LONGEST n = high - low;
	    struct type *elttype = check_typedef (TYPE_TARGET_TYPE (real));
	    int eltlen = TYPE_LENGTH (elttype);
	    if (options->pretty_arrays)
	      stream_printf_paged (stream, "%*s", 2 + 2 * recurse, "");
	    if (options->format == 's'
		|| (options->format == 0
		    && TYPE_CODE (elttype) == TYPE_CODE_CHAR
		    && (eltlen == 1 || eltlen == 2 || eltlen == 4)))
	      {
		unsigned int len = (unsigned int) (n + 1);
		// Cut the string at its first zero character. The search also ends at elements_limit, so
		// with a limit of 200 and no zero among 300 characters, len becomes 200.
		if (options->null_stop && eltlen > 0)
		  {
		    unsigned int k;
		    for (k = 0; k < len && k < options->elements_limit; k++)
		      if (bytes_to_unsigned (valaddr + embedded_offset
					       + k * eltlen,
					     eltlen, byte_order)
			  == 0)
			break;
		    len = k;
		  }
		current_language->print_string (stream, elttype,
						valaddr + embedded_offset, len,
						nullptr, 0, options);
		return;
	      }
	    stream_puts_paged ("{", stream);
	    unsigned int first = 0;
	    if (pascal_names_vtbl_ptr_type (elttype))
	      {
		// Element 0 is left out of both the count and the listing: bounds 0..4 print "4 vtable
		// entries" and start at element 1.
		stream_printf_paged (stream, "%d vtable entries", (int) n);
		first = 1;
	      }
	    print_array_elements (type, valaddr, embedded_offset, address,
				  stream, recurse, val, options, first);
	    stream_puts_paged ("}", stream);
	    return;
	  }
	/* Unknown bounds: a pointer to the first element.  */
	print_pointer (real, valaddr, embedded_offset,
		       address + embedded_offset, stream, options);
	return;
      }

    case TYPE_CODE_PTR:
      {
	// A format such as hexadecimal applies to the pointer itself; with 's' or no format, printing
	// goes on to what it points at.
	if (options->format && options->format != 's')
	  {
	    val_print_scalar_formatted (type, valaddr, embedded_offset, val,
					options, 0, stream);
	    return;
	  }
	CORE_ADDR addr
	  = typed_bytes_to_address (real, valaddr + embedded_offset);
	if (options->vtbl_print && pascal_names_vtbl_ptr_type (real))
	  {
	    print_address_with_options (options, arch, addr, stream, demangle);
	    return;
	  }
	print_pointer (real, valaddr, embedded_offset, addr, stream, options);
	return;
      }

    case TYPE_CODE_UNION:
      // The setting hides unions inside other values. At recurse 0 the union was asked for by
      // itself and is printed.
      if (recurse > 0 && !options->union_print)
	{
	  stream_puts_paged ("{...}", stream);
	  return;
	}
      /* Fall through.  */
    case TYPE_CODE_STRUCT:
      {
	int length_pos, length_size, string_pos;
	struct type *char_type;
	// Test for a string record before treating the value as an ordinary record, or the text would
	// appear as separate length and character fields.
	if (pascal_string_record_layout (real, &length_pos, &length_size,
					 &string_pos, &char_type, nullptr))
	  {
	    ULONGEST len = bytes_to_unsigned (
	      valaddr + embedded_offset + length_pos, length_size, byte_order);
	    current_language->print_string (
	      stream, char_type, valaddr + embedded_offset + string_pos,
	      (unsigned int) len, nullptr, 0, options);
	    return;
	  }
	pascal_record_fields_print (real, valaddr, embedded_offset, address,
				    stream, recurse, val, options, 0);
	return;
      }

    case TYPE_CODE_SET:
      {
	struct type *range = check_typedef (TYPE_INDEX_TYPE (real));
	if (TYPE_STUB (range))
	  {
	    stream_puts_paged ("<incomplete type>", stream);
	    return;
	  }
	stream_puts_paged ("[", stream);
	LONGEST low, high;
	if (discrete_type_bounds (range, &low, &high) < 0)
	  {
	    stream_puts_paged ("<error value>", stream);
	    stream_puts_paged ("]", stream);
	    return;
	  }
	// Bounds 0..-1 on a set that has storage are replaced by what its bytes can hold: 4 bytes give
	// a high bound of 31. The result is stored in the range type itself, so later uses of that
	// type see the new bound too.
	if (low == 0 && high == -1 && TYPE_LENGTH (real) > 0)
	  {
	    high = TYPE_LENGTH (real) * 8 - 1;
	    if (TYPE_CODE (range) == TYPE_CODE_RANGE)
	      TYPE_HIGH_BOUND (range) = high;
	  }
	int need_comma = 0;
	// Neighbouring members are joined into ranges: members 1, 2, 3 and 5 print as "[1..3, 5]". The
	// inner loop moves j to the last member of the run, and i = j makes the outer loop resume
	// after it. Each look ahead checks high first.
	for (LONGEST i = low; i <= high; i++)
	  {
	    int element = set_type_bit_at (real, valaddr + embedded_offset, i);
	    if (element < 0)
	      {
		stream_puts_paged ("<error value>", stream);
		// Stop at the first unreadable element; the closing bracket is still written.
		break;
	      }
	    if (!element)
	      continue;
	    if (need_comma)
	      stream_puts_paged (", ", stream);
	    print_type_scalar (range, i, stream);
	    need_comma = 1;
	    if (i + 1 <= high
		&& set_type_bit_at (real, valaddr + embedded_offset, i + 1)
		     > 0)
	      {
		LONGEST j = i + 1;
		while (
		  j + 1 <= high
		  && set_type_bit_at (real, valaddr + embedded_offset, j + 1)
		       > 0)
		  j++;
		stream_puts_paged ("..", stream);
		print_type_scalar (range, j, stream);
		i = j;
	      }
	  }
	stream_puts_paged ("]", stream);
	return;
      }

    case TYPE_CODE_STRING:
    case TYPE_CODE_METHOD:
    case TYPE_CODE_METHODPTR:
    case TYPE_CODE_MEMBERPTR:
    case TYPE_CODE_COMPLEX:
      raise_error ("Invalid pascal type code %d in symbol table.",
		   (int) TYPE_CODE (real));

    default:
      // Codes from 0 to TYPE_CODE_BOOL without a case of their own go to the generic printer with
      // the Pascal words for true, false and void.
      if (TYPE_CODE (real) > TYPE_CODE_BOOL || TYPE_CODE (real) < 0)
	raise_error ("Invalid pascal type code %d in symbol table.",
		     (int) TYPE_CODE (real));
      generic_val_print (type, valaddr, embedded_offset, address, stream,
			 recurse, val, options, &pascal_decorations);
      return;
    }
}

void
pascal_top_value_print (struct value *val, struct ui_file *stream,
			const struct value_print_options *options)
{
  struct type *type = value_type (val);
  struct value_print_options opts = *options;
  // Follow a reference at top level; the record printer clears this flag again for its fields.
  opts.deref_refs = 1;
  // Pointers and references get their type in front, as in "(^Integer) ". An unnamed pointer to a
  // type named "char" is excepted, so that strings appear without it. The type is not resolved
  // first, so an alias of a pointer gets no prefix.
  if (TYPE_CODE (type) == TYPE_CODE_REF
      || (TYPE_CODE (type) == TYPE_CODE_PTR
	  && !(TYPE_NAME (type) == nullptr
	       && TYPE_NAME (TYPE_TARGET_TYPE (type)) != nullptr
	       && strcmp (TYPE_NAME (TYPE_TARGET_TYPE (type)), "char") == 0)))
    {
      stream_puts_paged ("(", stream);
      print_type_in_language (type, "", stream, -1);
      stream_puts_paged (") ", stream);
    }
  value_print_with_language (val, stream, 0, &opts, current_language);
}

static void
show_pascal_static_field_print (struct ui_file *file, int,
				struct cmd_list_element *, const char *value)
{
  stream_printf_paged (file, "Printing of pascal static members is %s.\n",
		       value);
}

// Must run before the command can be used. The command writes straight into user_print_options,
// whose pascal_static_members field decides whether the record printer shows static fields or
// skips them.
void
_initialize_pascal_valprint (void)
{
  install_setshow_boolean_cmd (
    "pascal_static-members", COMMAND_SUPPORT,
    &user_print_options.pascal_static_members,
    "Set printing of pascal static members.",
    "Show printing of pascal static members.", nullptr, nullptr,
    show_pascal_static_field_print, &set_print_commands, &show_print_commands);
}
