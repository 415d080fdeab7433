/* The Ada value printer: values in Ada notation.  */
#include "defs.h"
#include "ada-lang.h"

#include "annotate.h"
#include "byte-order.h"
#include "keztypes.h"
#include "language.h"
#include "pager.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "common/print-utils.h"

#include <cctype>
#include <cstring>
#include <string>

namespace
{

// Writes the bytes of a value in Ada notation. ada_value_top_print puts the value in its fixed
// form, adds a type prefix for access values and starts the printing. ada_value_contents_print
// turns packed arrays and array descriptors into ordinary array values and prints those, then
// chooses by type code among arrays, records, references and scalars; what it does not handle goes
// to generic_val_print with the decorations below. Array and record printers pass their parts on
// with a higher recurse, which sets the indentation in the pretty layouts. An address of 0 stands
// for a value with no place in memory.
const struct print_decorations ada_decorations = {
  "(", ", ", ")", "true", "false", "void",
};

/* Whether TYPE is a character type of Ada.  */
bool
is_character_type (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) == TYPE_CODE_CHAR)
    return true;
  // A one-byte integer counts as a character just by these two names; other one-byte integers
  // print as numbers.
  return TYPE_CODE (type) == TYPE_CODE_INT && TYPE_LENGTH (type) == 1
	 && TYPE_NAME (type) != nullptr
	 && (strcmp (TYPE_NAME (type), "character") == 0
	     || strcmp (TYPE_NAME (type), "wide_character") == 0);
}

void
print_enum_literal (struct type *type, LONGEST value, struct ui_file *stream)
{
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    if (TYPE_FIELD_ENUMVAL (type, i) == value)
      {
	stream_printf_paged (
	  stream, "%s", ada_enum_literal_text (TYPE_FIELD_NAME (type, i)));
	return;
      }
  // A value that matches no literal, as uninitialised memory may hold, is shown as its number.
  stream_printf_paged (stream, "%s", plongest (value));
}

void print_components (struct type *type, const kez_byte *valaddr, int offset,
		       CORE_ADDR address, struct ui_file *stream, int recurse,
		       const struct value *val,
		       const struct value_print_options *options,
		       int *printed);

/* The low bound of the array TYPE and " => " before its first element,
   unless the array starts at the first value of its index type (0 for a
   boolean index, the first literal of an enumeration, 1 otherwise), is
   empty, has unknown bounds, or every element shows its index anyway.  */
void
print_low_bound (struct type *type, struct ui_file *stream,
		 const struct value_print_options *options)
{
  if (options->array_indexes)
    return;
  LONGEST lo, hi;
  if (!array_type_bounds (type, &lo, &hi) || hi < lo)
    return;
  struct type *index = TYPE_INDEX_TYPE (type);
  struct type *base = check_typedef (index);
  // Ranges can be stacked, so targets are followed down to a type that is not a range. The last
  // test stops at a range that is its own target, which would otherwise loop forever.
  while (TYPE_CODE (base) == TYPE_CODE_RANGE
	 && TYPE_TARGET_TYPE (base) != nullptr
	 && check_typedef (TYPE_TARGET_TYPE (base)) != base)
    base = check_typedef (TYPE_TARGET_TYPE (base));
  LONGEST first = 1;
  if (TYPE_CODE (base) == TYPE_CODE_BOOL)
    first = 0;
  else if (TYPE_CODE (base) == TYPE_CODE_ENUM)
    first = TYPE_NFIELDS (base) > 0 ? TYPE_FIELD_ENUMVAL (base, 0) : 0;
  // An array over 5 .. 7 starts with "(5 => ", while one over 1 .. 3 starts directly with its
  // first element.
  if (lo == first)
    return;
  // The index type itself is passed, and ada_print_scalar finds its way through ranges to the
  // literals. An undefined base gives a null type, hence a plain number.
  ada_print_scalar (TYPE_CODE (base) == TYPE_CODE_UNDEF ? nullptr : index, lo,
		    stream);
  stream_printf_paged (stream, " => ");
}

/* A packed array: elements of BITSIZE bits each, taken out one at a
   time; a run of equal elements longer than the repeat threshold is
   shown once.  */
void
print_packed_array (struct type *type, int bitsize, const kez_byte *valaddr,
		    int offset, struct ui_file *stream, int recurse,
		    const struct value_print_options *options)
{
  struct type *elt = TYPE_TARGET_TYPE (type);
  unsigned int elt_len = TYPE_LENGTH (check_typedef (elt));
  LONGEST lo = 0, hi = 0;
  LONGEST count = 1;
  // If the bounds are unknown, lo stays 0 and count stays 1, so a single element is shown.
  if (array_type_bounds (type, &lo, &hi))
    count = hi < lo ? 0 : hi - lo + 1;
  // Elements get a copy of the options with deref_refs cleared; layout, limits and indexes still
  // follow the caller's options.
  struct value_print_options opts = *options;
  opts.deref_refs = 0;
  const kez_byte *bytes = valaddr + offset;
  // Element i starts at bit i * bitsize from the array's first byte. With 3-bit elements, element
  // 5 starts at bit 15, which is byte 1, bit 7, and so may cross a byte boundary.
  auto element = [&] (LONGEST i) {
    LONGEST bit = i * bitsize;
    return ada_packed_value_extract (nullptr, bytes, (long) (bit / 8),
				     (int) (bit % 8), bitsize, elt);
  };
  auto separate = [&] () {
    if (options->pretty_arrays)
      {
	stream_printf_paged (stream, ",\n");
	stream_put_spaces (2 + 2 * recurse, stream);
      }
    else
      stream_printf_paged (stream, ", ");
  };
  stream_printf_paged (stream, "(");
  print_low_bound (type, stream, options);
  // A limit of 0 means no limit. It is checked between runs, not inside one, so a run that has
  // been started is written in full.
  unsigned int limit = options->elements_limit;
  LONGEST i = 0;
  unsigned int printed = 0;
  annotate_array_section_begin (0, elt);
  while (i < count && (limit == 0 || printed < limit))
    {
      QUIT;
      if (i > 0)
	separate ();
      print_array_index_if_enabled (TYPE_INDEX_TYPE (type), lo + i, stream,
				    options);
      // Equal elements are found by comparing their extracted bytes, since the packed bits need
      // not be byte-aligned. The pointer first refers to the contents of v, which also serves for
      // printing the rest of the run.
      struct value *v = element (i);
      const kez_byte *first = value_contents_fetched (v);
      LONGEST run = 1;
      while (
	i + run < count
	&& memcmp (value_contents_fetched (element (i + run)), first, elt_len)
	     == 0)
	run++;
      // The run has to be longer than the threshold: with a threshold of 10, ten equal elements
      // are listed one by one and eleven are shown once with "<repeats 11 times>". The full run
      // counts towards the limit.
      if (run > (LONGEST) options->repeats_threshold)
	{
	  value_contents_print (value_type (v), first, 0, 0, stream,
				recurse + 1, v, &opts, &ada_language_defn);
	  annotate_elt_rep ((unsigned) run);
	  stream_printf_paged (stream, " <repeats %u times>", (unsigned) run);
	  annotate_elt_rep_end ();
	  i += run;
	  printed += (unsigned) run;
	  continue;
	}
      for (LONGEST k = 0; k < run; k++)
	{
	  // The separator and index of the run's first element were written before the run was
	  // measured, so they are repeated here just for the later ones.
	  if (k > 0)
	    {
	      separate ();
	      print_array_index_if_enabled (TYPE_INDEX_TYPE (type), lo + i + k,
					    stream, options);
	    }
	  value_contents_print (value_type (v), first, 0, 0, stream,
				recurse + 1, v, &opts, &ada_language_defn);
	  annotate_elt ();
	}
      i += run;
      printed += (unsigned) run;
    }
  annotate_array_section_end ();
  // Elements left over mean that the limit ended the loop.
  if (i < count)
    stream_printf_paged (stream, "...");
  stream_printf_paged (stream, ")");
}

void
print_array (struct type *type, const kez_byte *valaddr, int offset,
	     CORE_ADDR address, struct ui_file *stream, int recurse,
	     const struct value *val,
	     const struct value_print_options *options)
{
  struct type *elt = check_typedef (TYPE_TARGET_TYPE (type));
  int bitsize = TYPE_NFIELDS (type) > 0 ? TYPE_FIELD_BITSIZE (type, 0) : 0;
  // Elements whose bit size equals their full storage size, such as 8 bits for a one-byte type,
  // lie on byte boundaries and take the ordinary path.
  if (bitsize > 0 && bitsize != (int) TYPE_LENGTH (elt) * 8)
    {
      print_packed_array (type, bitsize, valaddr, offset, stream, recurse,
			  options);
      return;
    }
  // Characters are shown as a string unless a format was asked for, in which case each element is
  // printed separately.
  if (is_character_type (elt) && options->format == 0)
    {
      // The string printer wants a count of elements: 10 bytes of two-byte characters are 5. An
      // element length of 0 is replaced by 1 to avoid dividing by zero.
      unsigned int len
	= TYPE_LENGTH (type) / (TYPE_LENGTH (elt) > 0 ? TYPE_LENGTH (elt) : 1);
      ada_string_print (stream, elt, valaddr + offset, len, nullptr, 0,
			options);
      return;
    }
  LONGEST lo, hi;
  // An empty array must be caught before its elements are printed. An empty character array does
  // not get here; ada_string_print shows it as two double quotes.
  if (array_type_bounds (type, &lo, &hi) && hi < lo)
    {
      stream_printf_paged (stream, "()");
      return;
    }
  stream_printf_paged (stream, "(");
  print_low_bound (type, stream, options);
  print_array_elements (type, valaddr, offset, address, stream, recurse, val,
			options, 0);
  stream_printf_paged (stream, ")");
}

void
print_field_value (struct type *type, int fieldno, const kez_byte *valaddr,
		   int offset, CORE_ADDR address, struct ui_file *stream,
		   int recurse, const struct value *val,
		   const struct value_print_options *options)
{
  struct type *ftype = TYPE_FIELD_TYPE (type, fieldno);
  int bitpos = TYPE_FIELD_BITPOS (type, fieldno);
  int bitsize = TYPE_FIELD_BITSIZE (type, fieldno);
  if (bitsize > 0)
    {
      LONGEST bits = 0;
      // This call tells whether the bits can be read at all; the number it yields is not printed.
      // The value shown is extracted again below in the component's own type, so that enumerations
      // and other types keep their notation.
      if (!unpack_value_bits_as_long (ftype, valaddr, offset, bitpos, bitsize,
				      val, &bits))
	{
	  print_unavailable_text (stream);
	  return;
	}
      /* The component's bits, taken out into a value of its own type.  */
      struct value *v = ada_packed_value_extract (
	nullptr, valaddr + offset, bitpos / 8, bitpos % 8, bitsize, ftype);
      // The extracted value has its own buffer, so it is printed from offset 0 and with no
      // address.
      struct value_print_options opts = *options;
      opts.deref_refs = 0;
      value_contents_print (value_type (v), value_contents_fetched (v), 0, 0,
			    stream, recurse + 1, v, &opts, &ada_language_defn);
      return;
    }
  value_contents_print (ftype, valaddr, offset + bitpos / 8,
			address + bitpos / 8, stream, recurse + 1, val,
			options, &ada_language_defn);
}

void
print_components (struct type *type, const kez_byte *valaddr, int offset,
		  CORE_ADDR address, struct ui_file *stream, int recurse,
		  const struct value *val,
		  const struct value_print_options *options, int *printed)
{
  // The counter is shared through the pointer with the calls for parents and wrappers. If a parent
  // has printed two components, the first one of the extension still gets its comma.
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      const char *name = TYPE_FIELD_NAME (type, i);
      if (name == nullptr || field_is_static_member (&TYPE_FIELD (type, i)))
	continue;
      if (strcmp (name, "_tag") == 0)
	continue;
      if (strcmp (name, "_parent") == 0
	  || (ada_field_is_wrapper (type, i)
	      && TYPE_CODE (check_typedef (TYPE_FIELD_TYPE (type, i)))
		   == TYPE_CODE_STRUCT))
	{
	  /* The components of the parent type and of the chosen variant
	     are the record's own, printed inline.  */
	  struct type *parent = check_typedef (TYPE_FIELD_TYPE (type, i));
	  // Offset and address move by the same number of bytes, and recurse stays as it is because
	  // these components are at the record's own depth.
	  print_components (parent, valaddr,
			    offset + TYPE_FIELD_BITPOS (type, i) / 8,
			    address + TYPE_FIELD_BITPOS (type, i) / 8, stream,
			    recurse, val, options, printed);
	  continue;
	}
      if (*printed > 0)
	stream_printf_paged (stream, ",");
      // The pretty layout starts a new line before the first component too, while the comma is
      // written just between components. Without it a space follows the comma.
      if (options->pretty_mode)
	{
	  stream_printf_paged (stream, "\n");
	  stream_put_spaces (2 + 2 * recurse, stream);
	}
      else if (*printed > 0)
	stream_printf_paged (stream, " ");
      annotate_field_begin (TYPE_FIELD_TYPE (type, i));
      // The name is cut at the length that ada_name_prefix_length gives, which leaves out the
      // encoding suffix; the precision is needed because the string goes on after that point.
      stream_printf_paged (stream, "%.*s", ada_name_prefix_length (name),
			   name);
      annotate_field_name_end ();
      stream_printf_paged (stream, " => ");
      annotate_field_value ();
      print_field_value (type, i, valaddr, offset, address, stream, recurse,
			 val, options);
      annotate_field_end ();
      (*printed)++;
    }
}

void
print_record (struct type *type, const kez_byte *valaddr, int offset,
	      CORE_ADDR address, struct ui_file *stream, int recurse,
	      const struct value *val,
	      const struct value_print_options *options)
{
  if (ada_type_is_aligner (type))
    {
      /* A padding wrapper: the object it holds.  */
      int skip = TYPE_FIELD_BITPOS (type, 0) / 8;
      // An address of 0 is kept at 0, since adding the skip would make a value without a place in
      // memory look as if it had one. The wrapper adds no depth, so recurse is unchanged.
      value_contents_print (TYPE_FIELD_TYPE (type, 0), valaddr, offset + skip,
			    address != 0 ? address + skip : 0, stream, recurse,
			    val, options, &ada_language_defn);
      return;
    }
  /* Only the variant that the object's discriminant selects is shown,
     and components sized by the discriminants get their actual size.  */
  struct value *whole = nullptr;
  // A type already marked as fixed fits this object and is used as it is.
  if (!TYPE_FIXED_INSTANCE (type))
    {
      struct type *fixed
	= ada_record_type_fix (type, valaddr + offset, address, nullptr);
      // The declared type may be shorter than the actual object: if it has 8 bytes and the fixed
      // one 24, the buffer cannot be relied on for the other 16. The whole object is then read
      // from its address, or shown as "(...)" if it has none.
      if (TYPE_LENGTH (fixed) > TYPE_LENGTH (type))
	{
	  /* The object reaches past the bytes at hand.  */
	  if (address == 0)
	    {
	      stream_printf_paged (stream, "(...)");
	      return;
	    }
	  whole = value_at_address_lazy (fixed, address);
	  // Bytes, offset and val have to change together. The new buffer starts at the object itself,
	  // so the old offset would point to the wrong place in it.
	  valaddr = value_contents_fetched (whole);
	  offset = 0;
	  val = whole;
	}
      type = fixed;
    }
  stream_printf_paged (stream, "(");
  int printed = 0;
  print_components (type, valaddr, offset, address, stream, recurse, val,
		    options, &printed);
  // The count is still zero if every field was skipped, for example in a record that holds nothing
  // but its tag.
  if (printed == 0)
    stream_printf_paged (stream, "null record");
  else if (options->pretty_mode)
    {
      stream_printf_paged (stream, "\n");
      stream_put_spaces (2 * recurse, stream);
    }
  stream_printf_paged (stream, ")");
}

} // namespace

void
ada_char_emit_1 (int ch, struct type *, struct ui_file *stream, int quoter)
{
  // Keeps the low byte, so a character that arrives sign-extended, such as -1, prints as ff and
  // not as a longer number.
  ch &= 0xff;
  if (isascii (ch) && isprint (ch))
    {
      // Inside a string a double quote would end the literal, so it is written in brackets. A
      // character literal, with a single quote as its quoter, needs no such form. Bytes that
      // cannot be printed appear as two hex digits: 10 gives ["0a"].
      if (ch == quoter && ch == '"')
	stream_printf_paged (stream, "[\"\"\"]");
      else
	stream_printf_paged (stream, "%c", ch);
    }
  else
    stream_printf_paged (stream, "[\"%02x\"]", (unsigned) ch);
}

void
ada_print_scalar (struct type *type, LONGEST value, struct ui_file *stream)
{
  // With no type the value is a plain signed number.
  if (type == nullptr)
    {
      stream_printf_paged (stream, "%s", plongest (value));
      return;
    }
  type = check_typedef (type);
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ENUM:
      print_enum_literal (type, value, stream);
      break;
    case TYPE_CODE_BOOL:
      stream_printf_paged (stream, "%s", value ? "true" : "false");
      break;
    case TYPE_CODE_CHAR:
      ada_char_print ((int) value, type, stream);
      break;
    case TYPE_CODE_RANGE:
      // A range prints as its target type, through further ranges if need be. One without a target
      // arrives at the null case and prints as a number.
      ada_print_scalar (TYPE_TARGET_TYPE (type), value, stream);
      break;
    case TYPE_CODE_INT:
      if (is_character_type (type))
	ada_char_print ((int) value, type, stream);
      else
	stream_printf_paged (stream, "%s",
			     TYPE_UNSIGNED (type)
			       ? pulongest ((ULONGEST) value)
			       : plongest (value));
      break;
    default:
      // Flags and type codes above TYPE_CODE_BOOL raise an error and end the printing; the
      // remaining unhandled codes give a warning and print no value.
      if (TYPE_CODE (type) == TYPE_CODE_FLAGS
	  || TYPE_CODE (type) > TYPE_CODE_BOOL)
	raise_error ("Invalid type code in symbol table.");
      emit_warning ("internal error: unhandled type in ada_print_scalar");
      break;
    }
  stream_flush (stream);
}

void
ada_char_print (int ch, struct type *type, struct ui_file *stream)
{
  stream_printf_paged (stream, "'");
  ada_char_emit_1 (ch, type, stream, '\'');
  stream_printf_paged (stream, "'");
}

void
ada_string_print (struct ui_file *stream, struct type *elttype,
		  const kez_byte *string, unsigned int length, const char *,
		  int force_ellipses,
		  const struct value_print_options *options)
{
  // The width is the step in bytes from one element to the next. It is 1 without an element type,
  // and also when the type has length 0, since a zero step would read the same byte again and
  // again.
  unsigned int width
    = elttype != nullptr ? TYPE_LENGTH (check_typedef (elttype)) : 1;
  if (width == 0)
    width = 1;
  if (length == 0)
    {
      stream_printf_paged (stream, "\"\"");
      return;
    }
  unsigned int limit = options->elements_limit;
  unsigned int repeats = options->repeats_threshold;
  // Output alternates between quoted text and repeat groups, and these two flags place the quotes
  // and commas. With a threshold of 10, "ab", twenty c's and "d" print as "ab", 'c' <repeats 20
  // times>, "d".
  bool in_quotes = false;
  bool need_comma = false;
  unsigned int i = 0;
  for (; i < length && (limit == 0 || i < limit);)
    {
      QUIT;
      int ch = string[i * width];
      unsigned int run = 1;
      // The run is counted anew from each character that is printed singly. A run of 5 is seen as
      // 5, 4, 3 and so on, so one that starts within the threshold stays within it.
      while (i + run < length && string[(i + run) * width] == ch)
	run++;
      if (repeats > 0 && run > repeats)
	{
	  // An open string must be closed before the repeat group. Its closing text already holds the
	  // comma, so need_comma matters just when no string is open.
	  if (in_quotes)
	    {
	      stream_printf_paged (stream, "\", ");
	      in_quotes = false;
	    }
	  else if (need_comma)
	    stream_printf_paged (stream, ", ");
	  ada_char_print (ch, elttype, stream);
	  stream_printf_paged (stream, " <repeats %u times>", run);
	  // The whole run is skipped at once and counts in full towards the limit, which can take i
	  // past it.
	  i += run;
	  need_comma = true;
	  continue;
	}
      if (!in_quotes)
	{
	  if (need_comma)
	    stream_printf_paged (stream, ", ");
	  stream_printf_paged (stream, "\"");
	  in_quotes = true;
	}
      ada_char_emit_1 (ch, elttype, stream, '"');
      i++;
      need_comma = true;
    }
  if (in_quotes)
    stream_printf_paged (stream, "\"");
  // Characters left over after the limit are marked by an ellipsis outside the quotes; a caller
  // can force it for text that was cut earlier.
  if (force_ellipses || i < length)
    stream_printf_paged (stream, "...");
}

void
ada_print_array_index (struct value *index_value, struct ui_file *stream,
		       const struct value_print_options *options)
{
  value_print_with_language (index_value, stream, 0, options,
			     &ada_language_defn);
  stream_printf_paged (stream, " => ");
}

void
ada_value_contents_print (struct type *type, const kez_byte *valaddr,
			  int offset, CORE_ADDR address,
			  struct ui_file *stream, int recurse,
			  const struct value *val,
			  const struct value_print_options *options)
{
  struct type *ctype = check_typedef (type);

  // The checks for special representations come before the switch, which would print their storage
  // by type code. A pointer is left out here because its bytes are an address and not packed
  // elements.
  if (ada_type_is_constrained_packed (ctype)
      && TYPE_CODE (ctype) != TYPE_CODE_PTR)
    {
      /* The raw bits of a packed array, shown as the array they hold.  */
      struct value *raw
	= address != 0
	    ? value_at_with_contents (ctype, valaddr + offset, address)
	    : value_from_bytes (ctype, valaddr + offset);
      struct value *array = ada_packed_array_decode (raw);
      value_print_with_language (array, stream, recurse, options,
				 &ada_language_defn);
      return;
    }

  // The bounds lie in memory just before the object, so this works just for a value with an
  // address. Without one the record is printed as it is stored.
  if (address != 0 && ada_type_is_thin_pointer (ctype))
    {
      /* The record a thin pointer points to: the array it stands for,
	 its bounds read from just before it.  */
      value_print_with_language (
	ada_thin_pointer_array (value_at_address_lazy (ctype, address)),
	stream, recurse, options, &ada_language_defn);
      return;
    }

  if (ada_is_fat_pointer_type (ctype) && TYPE_CODE (type) != TYPE_CODE_TYPEDEF)
    {
      /* An unconstrained array object (a parameter, say), passed by its
	 descriptor: the elements within its bounds.  */
      struct value *fat
	= address != 0
	    ? value_at_with_contents (ctype, valaddr + offset, address)
	    : value_from_bytes (ctype, valaddr + offset);
      // The typedef is what tells an array object from an access to one, as both use the same
      // descriptor. This branch shows the elements; the next one shows an address.
      value_print_with_language (ada_fat_pointer_array (fat), stream, recurse,
				 options, &ada_language_defn);
      return;
    }

  if (ada_is_fat_pointer_type (ctype))
    {
      /* An access to an unconstrained array (a typedef of the
	 descriptor): the address of the elements stands for it.  */
      CORE_ADDR data = (CORE_ADDR) bytes_to_unsigned (
	valaddr + offset + TYPE_FIELD_BITPOS (ctype, 0) / 8,
	(int) TYPE_LENGTH (check_typedef (TYPE_FIELD_TYPE (ctype, 0))),
	type_byte_order (ctype));
      stream_printf_paged (stream, "%s", hex_string ((int64_t) data));
      return;
    }

  if ((TYPE_CODE (ctype) == TYPE_CODE_INT
       || TYPE_CODE (ctype) == TYPE_CODE_RANGE)
      && options->format == 0 && ada_type_is_fixed_point (type))
    {
      // The stored integer is scaled by ada_fixed_to_double, using TYPE rather than ctype. Types
      // of up to 3 bytes get 11 significant digits and longer ones 17. With an explicit format
      // this branch is skipped.
      LONGEST stored = typed_bytes_to_long (ctype, valaddr + offset);
      stream_printf_paged (stream,
			   TYPE_LENGTH (ctype) <= 3 ? "%.11g" : "%.17g",
			   ada_fixed_to_double (type, stored));
      return;
    }

  switch (TYPE_CODE (ctype))
    {
    case TYPE_CODE_REF:
      {
	/* An object reached through a reference is shown as itself.  */
	struct type *target = TYPE_TARGET_TYPE (ctype);
	if (target == nullptr || TYPE_CODE (target) == TYPE_CODE_UNDEF)
	  {
	    stream_printf_paged (stream, "<ref to undefined type>");
	    return;
	  }
	CORE_ADDR at = (CORE_ADDR) bytes_to_unsigned (
	  valaddr + offset, (int) TYPE_LENGTH (ctype),
	  type_byte_order (ctype));
	// A null reference is reported here, before any value is built at address 0.
	if (at == 0)
	  {
	    stream_printf_paged (stream, "(null)");
	    return;
	  }
	value_print_with_language (value_at_address_lazy (target, at), stream,
				   recurse + 1, options, &ada_language_defn);
	return;
      }
    case TYPE_CODE_ARRAY:
      print_array (ctype, valaddr, offset, address, stream, recurse, val,
		   options);
      return;
    case TYPE_CODE_STRUCT:
      print_record (ctype, valaddr, offset, address, stream, recurse, val,
		    options);
      return;
    case TYPE_CODE_ENUM:
      // With a format set, the value goes on to generic_val_print after the switch, as characters
      // and plain integer ranges do.
      if (options->format == 0)
	{
	  LONGEST v = typed_bytes_to_long (ctype, valaddr + offset);
	  print_enum_literal (ctype, v, stream);
	  return;
	}
      break;
    case TYPE_CODE_CHAR:
    case TYPE_CODE_INT:
      if (is_character_type (ctype) && options->format == 0)
	{
	  LONGEST v = typed_bytes_to_long (ctype, valaddr + offset);
	  // A single character shows its code first, so the letter a prints as 97 'a'.
	  stream_printf_paged (stream, "%s ", plongest (v));
	  ada_char_print ((int) v, ctype, stream);
	  return;
	}
      break;
    case TYPE_CODE_RANGE:
      {
	struct type *base = TYPE_TARGET_TYPE (ctype);
	struct type *cbase = base != nullptr ? check_typedef (base) : nullptr;
	// The base type would read its own number of bytes. For a four-byte range over a one-byte
	// enumeration that would be one byte of the four, so the value is read at the range's size and
	// cast first.
	if (cbase != nullptr
	    && (TYPE_CODE (cbase) == TYPE_CODE_ENUM
		|| TYPE_CODE (cbase) == TYPE_CODE_BOOL
		|| is_character_type (cbase))
	    && TYPE_LENGTH (cbase) != TYPE_LENGTH (ctype))
	  {
	    /* A range narrower or wider than its base: its value, as the
	       base type.  */
	    struct value *v
	      = value_cast (base, value_from_bytes (ctype, valaddr + offset));
	    // The cast value has a buffer of its own, so offset and address restart at 0.
	    ada_value_contents_print (base, value_contents_fetched (v), 0, 0,
				      stream, recurse + 1, v, options);
	    return;
	  }
	if (cbase != nullptr
	    && (TYPE_CODE (cbase) == TYPE_CODE_ENUM
		|| TYPE_CODE (cbase) == TYPE_CODE_BOOL
		|| is_character_type (cbase)))
	  {
	    // With equal sizes the same bytes can be read directly as the base type, so offset,
	    // address and val are kept.
	    ada_value_contents_print (base, valaddr, offset, address, stream,
				      recurse, val, options);
	    return;
	  }
	if (options->format == 0)
	  {
	    LONGEST v = typed_bytes_to_long (ctype, valaddr + offset);
	    stream_printf_paged (stream, "%s", plongest (v));
	    return;
	  }
	break;
      }
    default:
      break;
    }
  // TYPE is passed on with its typedefs, not the stripped ctype.
  generic_val_print (type, valaddr, offset, address, stream, recurse, val,
		     options, &ada_decorations);
}

void
ada_value_top_print (struct value *val, struct ui_file *stream,
		     const struct value_print_options *options)
{
  // The options are copied so that turning on deref_refs does not change the caller's. The fixed
  // form is taken before the type is read, as the type may differ afterwards.
  struct value_print_options opts = *options;
  opts.deref_refs = 1;
  val = ada_value_fixed_form (val);
  struct type *type = value_type (val);
  struct type *ctype = check_typedef (type);

  if (TYPE_CODE (ctype) == TYPE_CODE_PTR
      || (ada_is_fat_pointer_type (ctype)
	  && TYPE_CODE (type) == TYPE_CODE_TYPEDEF))
    {
      // A pointer to a one-byte integer gets no type prefix; other pointers and named accesses to
      // unconstrained arrays do.
      bool char_target
	= TYPE_CODE (ctype) == TYPE_CODE_PTR
	  && TYPE_LENGTH (check_typedef (TYPE_TARGET_TYPE (ctype))) == 1
	  && TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (ctype)))
	       == TYPE_CODE_INT;
      if (!char_target)
	{
	  stream_printf_paged (stream, "(");
	  // A show of -1 keeps the prefix short: a named type prints as its name, and an unnamed
	  // access to an unnamed record as "access record ... end record".
	  ada_print_type (type, "", stream, -1, 0, nullptr);
	  stream_printf_paged (stream, ") ");
	}
    }
  value_print_with_language (val, stream, 0, &opts, &ada_language_defn);
}
