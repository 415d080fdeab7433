/* Java value printing: characters and strings in UTF-16, object
   references with their dynamic class, Java arrays from their in-memory
   layout with runs of equal elements folded, java.lang.String objects as
   text, and object fields.  */

#include "defs.h"
#include "jv-lang.h"

#include "annotate.h"
#include "byte-order.h"
#include "c-lang.h"
#include "charset.h"
#include "current-target.h"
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
#include "common/print-utils.h"

#include <cstring>
#include <vector>

// Prints Java values read from the debugged program. java_print_value_top is the outer step: it
// swaps a reference's declared type for the class of the object it points to, prints that class in
// parentheses, and then sends arrays to java_print_array or other values to the generic printer,
// adding the text of a java.lang.String at the end. java_print_contents formats a single value
// from its bytes, and hands objects to java_print_object_fields, which calls itself for
// superclasses.
static const char *
java_charset_of_type (struct type *type)
{
  struct kezarch *arch = type_owner_arch (type);
  // Types are compared by pointer, so only the architecture's own Java char type selects UTF-16,
  // in the target's byte order. Any other type gets the target character set.
  if (type == java_builtin_type (arch, java_type_char))
    return kezarch_byte_order (arch) == BFD_ENDIAN_BIG ? "UTF-16BE"
						       : "UTF-16LE";
  return current_target_charset (arch);
}

void
java_char_emit (int c, struct type *type, struct ui_file *stream, int quoter)
{
  emit_char_generic (c, type, stream, quoter, java_charset_of_type (type));
}

void
java_print_char_literal (int c, struct type *type, struct ui_file *stream)
{
  stream_puts_paged ("'", stream);
  // The character goes through the current language's emitter, which is told the same quote
  // character that is printed around it.
  current_language->emit_char (c, type, stream, '\'');
  stream_puts_paged ("'", stream);
}

void
java_print_string (struct ui_file *stream, struct type *type,
		   const kez_byte *string, unsigned int length,
		   const char *encoding, int force_ellipses,
		   const struct value_print_options *options)
{
  // An encoding named by the caller wins; null or an empty string falls back to the one that suits
  // the element type.
  if (encoding == nullptr || *encoding == '\0')
    encoding = java_charset_of_type (type);
  print_string_generic (stream, type, string, length, encoding, force_ellipses,
			'"', 0, options);
}

static void java_print_object_fields (
  struct type *type, const kez_byte *valaddr, int offset, CORE_ADDR address,
  struct ui_file *stream, int recurse, const struct value *val,
  const struct value_print_options *options);

/* A Java array object at ADDRESS whose class type is TYPE.  */
static void
java_print_array (struct type *type, CORE_ADDR address, struct ui_file *stream,
		  const struct value_print_options *options)
{
  struct kezarch *arch = type_owner_arch (type);
  enum bfd_endian order = kezarch_byte_order (arch);
  const char *name = TYPE_TAG_NAME (type);
  // Dropping the last two characters removes one "[]". "int[]" looks up "int" and finds a
  // primitive, while "int[][]" looks up "int[]", finds none, and leaves el_type null, which from
  // here on means the elements are references. The caller has checked that the tag is longer than
  // two characters.
  struct type *el_type
    = java_primitive_type_by_name (arch, name, (int) strlen (name) - 2);
  int header = java_object_header_size (arch);
  kez_byte buf4[4];
  // The element count is a signed 4-byte integer right after the object header, and the elements
  // are read from just behind it: with a header of 8 bytes, the count is at address + 8 and
  // element 0 at address + 12. A negative count prints no elements.
  memory_read_checked (address + header, buf4, 4);
  long length = (long) bytes_to_signed (buf4, 4, order);
  stream_printf_paged (stream, "{length: %ld", length);
  CORE_ADDR data = address + header + 4;
  int el_size = el_type != nullptr ? (int) TYPE_LENGTH (el_type)
				   : kezarch_ptr_bit (arch) / 8;
  long i = 0;
  // Counts runs, not elements, so elements_limit bounds the printed entries and a long run of
  // equal values uses up only one.
  unsigned int things_printed = 0;
  std::vector<kez_byte> cur (el_size), next (el_size);
  while (i < length && things_printed < options->elements_limit)
    {
      QUIT;
      stream_puts_paged (", ", stream);
      memory_read_checked (data + i * el_size, cur.data (), el_size);
      long reps = 1;
      while (i + reps < length)
	{
	  memory_read_checked (data + (i + reps) * el_size, next.data (),
			       el_size);
	  // Raw bytes are compared, so 0.0 and -0.0 fall in separate runs, while NaNs with the same
	  // bits are folded together.
	  if (memcmp (cur.data (), next.data (), el_size) != 0)
	    break;
	  reps++;
	}
      // The elements 5, 5, 5, 7 print as "0..2: 5, 3: 7": the first run has reps 3 and moves i to
      // 3, where a run of one shows a single index.
      if (reps == 1)
	stream_printf_paged (stream, "%ld: ", i);
      else
	stream_printf_paged (stream, "%ld..%ld: ", i, i + reps - 1);
      // References print as a bare address or "null"; the objects they point to are not read.
      if (el_type == nullptr)
	{
	  CORE_ADDR element = bytes_to_unsigned (cur.data (), el_size, order);
	  if (element == 0)
	    stream_puts_paged ("null", stream);
	  else
	    stream_printf_paged (stream, "@%s",
				 format_target_address (arch, element));
	}
      else
	{
	  struct value_print_options opts = *options;
	  opts.deref_refs = 1;
	  struct value *v = value_at_address (el_type, data + i * el_size);
	  value_print_with_language (v, stream, 1, &opts, current_language);
	}
      things_printed++;
      i += reps;
    }
  // Reached with elements left only when the limit stopped the loop. With a limit of 1, the
  // elements 5, 5, 7 end after "0..1: 5" with i at 2, and the dots are added.
  if (i < length)
    stream_puts_paged ("...", stream);
  stream_puts_paged ("}", stream);
}

void
java_print_value_top (struct value *val, struct ui_file *stream,
		      const struct value_print_options *options)
{
  struct type *type = value_type (val);
  struct kezarch *arch = type_owner_arch (check_typedef (type));

  if (java_is_object_reference (type))
    {
      CORE_ADDR obj = value_to_address (val);
      // A null reference has no object whose class could be read, so it keeps its declared type.
      if (obj != 0)
	{
	  struct type *dyn
	    = java_type_of_class_object (arch, java_class_of_object (val));
	  // If the class object gives no type, the declared one stays. Otherwise the value is rebuilt
	  // at the same address as a pointer to the actual class, so the array and String tests below
	  // see what the object is and not how the variable was declared.
	  if (dyn != nullptr)
	    {
	      type = pointer_type_to (dyn);
	      val = value_from_pointer (type, obj);
	    }
	}
    }

  struct type *real = check_typedef (type);
  // Null pointers get no class prefix. Passing -1 as the show argument keeps the prefix to the
  // class name, without a body.
  if (TYPE_CODE (real) == TYPE_CODE_PTR && value_to_address (val) != 0)
    {
      stream_puts_paged ("(", stream);
      print_type_in_language (TYPE_TARGET_TYPE (real), "", stream, -1);
      stream_puts_paged (") ", stream);
    }

  struct type *target = TYPE_CODE (real) == TYPE_CODE_PTR
			  ? check_typedef (TYPE_TARGET_TYPE (real))
			  : nullptr;
  // Arrays are recognised by a class tag ending in a bracket. The address test is needed because
  // java_print_array reads target memory at once.
  if (target != nullptr && TYPE_CODE (target) == TYPE_CODE_STRUCT
      && TYPE_TAG_NAME (target) != nullptr
      && strlen (TYPE_TAG_NAME (target)) > 2
      && TYPE_TAG_NAME (target)[strlen (TYPE_TAG_NAME (target)) - 1] == ']'
      && value_to_address (val) != 0)
    {
      java_print_array (target, value_to_address (val), stream, options);
      return;
    }

  // The caller's options are const and are used again for the String text below, so the change is
  // made on a copy.
  struct value_print_options opts = *options;
  opts.deref_refs = 1;
  value_print_with_language (val, stream, 0, &opts, current_language);

  // The text is added only for the default format or 's'; a request for another format, such as
  // hexadecimal, shows the reference alone.
  if (target != nullptr && TYPE_CODE (target) == TYPE_CODE_STRUCT
      && TYPE_TAG_NAME (target) != nullptr
      && strcmp (TYPE_TAG_NAME (target), "java.lang.String") == 0
      && (options->format == 0 || options->format == 's')
      && value_to_address (val) != 0)
    {
      // The lookups below create temporary values. The mark lets them be freed once the address
      // and the two numbers are held in plain variables.
      struct value *mark = value_chain_mark ();
      struct value *obj = value_dereference (val);
      struct value *temp = obj;
      CORE_ADDR data = value_to_address (
	value_struct_member (&temp, nullptr, "data", nullptr, "structure"));
      // value_struct_member is given the address of temp and may change it, so each lookup starts
      // again from the String object.
      temp = obj;
      LONGEST boffset = value_to_long (
	value_struct_member (&temp, nullptr, "boffset", nullptr, "structure"));
      temp = obj;
      LONGEST count = value_to_long (
	value_struct_member (&temp, nullptr, "count", nullptr, "structure"));
      value_free_back_to_mark (mark);
      stream_puts_paged (" ", stream);
      // The text begins boffset bytes, not characters, past the address in data: 0x1000 with a
      // boffset of 16 reads from 0x1010.
      print_string_from_memory (java_builtin_type (arch, java_type_char),
				nullptr, data + boffset, (int) count, stream,
				options);
    }
}

static void
java_print_object_fields (struct type *type, const kez_byte *valaddr,
			  int offset, CORE_ADDR address,
			  struct ui_file *stream, int recurse,
			  const struct value *val,
			  const struct value_print_options *options)
{
  stream_puts_paged ("{", stream);
  int nbases = TYPE_N_BASECLASSES (type);
  for (int i = 0; i < nbases; i++)
    {
      // Each superclass is a part of the same buffer. The recursive call moves offset by the
      // base's byte position and leaves valaddr and address as they are.
      struct type *base = check_typedef (TYPE_BASECLASS (type, i));
      const char *name = TYPE_NAME (base) != nullptr ? TYPE_NAME (base)
						     : TYPE_TAG_NAME (base);
      // Interfaces, which appear as virtual bases, and java.lang.Object are left out of the
      // output.
      if (TYPE_FIELD_VIRTUAL (type, i)
	  || (name != nullptr && strcmp (name, "java.lang.Object") == 0))
	continue;
      if (options->pretty_structs)
	stream_printf_paged (stream, "\n%*s", 2 * (recurse + 1), "");
      stream_printf_paged (stream, "<%s> = ", name != nullptr ? name : "");
      java_print_object_fields (base, valaddr,
				offset + TYPE_FIELD_BITPOS (type, i) / 8,
				address, stream, recurse + 1, val, options);
      stream_puts_paged (", ", stream);
    }

  struct value_print_options opts = *options;
  // Fields are printed with this option off, although java_print_value_top turns it on for the
  // outer value. Superclasses receive the caller's options and make their own copy.
  opts.deref_refs = 0;
  int fields_seen = 0;
  for (int i = nbases; i < TYPE_NFIELDS (type); i++)
    {
      QUIT;
      const char *fname = TYPE_FIELD_NAME (type, i);
      int is_static = field_is_static_member (&TYPE_FIELD (type, i));
      if (is_static)
	{
	  if (!options->static_members)
	    continue;
	  if (fname != nullptr && strcmp (fname, "class") == 0)
	    continue;
	}
      // Separators depend on fields already printed and not on the index, because skipped static
      // members would otherwise leave a stray comma. The "members of" heading appears once, before
      // the first field of a class that has bases.
      if (fields_seen)
	stream_puts_paged (", ", stream);
      else if (nbases > 0 && options->pretty_structs)
	stream_printf_paged (
	  stream, "\n%*smembers of %s: ", 2 * (recurse + 1), "",
	  TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : "");
      fields_seen = 1;
      if (options->pretty_structs)
	stream_printf_paged (stream, "\n%*s", 2 * (recurse + 1), "");
      // The annotations mark the start of the field, the end of its name, its value and its end,
      // in that order. Skipped fields have left the loop before this point, so every begin is
      // matched by an end.
      annotate_field_begin (TYPE_FIELD_TYPE (type, i));
      if (is_static)
	stream_puts_paged ("static ", stream);
      stream_puts_paged (fname != nullptr ? fname : "", stream);
      annotate_field_name_end ();
      stream_puts_paged (": ", stream);
      annotate_field_value ();
      if (is_static)
	{
	  struct value *v = value_static_field (type, i);
	  if (v == nullptr)
	    print_optimized_out_text (nullptr, stream);
	  else
	    {
	      // A static object is printed as a reference to it. Expanded in place, a class with a
	      // static member of its own type would print itself again and again.
	      if (TYPE_CODE (check_typedef (value_type (v)))
		  == TYPE_CODE_STRUCT)
		v = value_address_of (v);
	      value_print_with_language (v, stream, recurse + 1, &opts,
					 current_language);
	    }
	}
      else if (TYPE_FIELD_PACKED (type, i))
	{
	  int bitpos = TYPE_FIELD_BITPOS (type, i);
	  int bitsize = TYPE_FIELD_BITSIZE (type, i);
	  // Both checks take a bit position within the whole value: an offset of 8 bytes and a bitpos
	  // of 3 give bit 67. They come before the bitfield is unpacked, so that bits without a real
	  // value are reported and not shown as a number. Without val there is nothing to check
	  // against.
	  if (val != nullptr
	      && value_bits_are_synthetic_pointer (
		val, (LONGEST) offset * 8 + bitpos, bitsize))
	    stream_puts_paged ("<synthetic pointer>", stream);
	  else if (val != nullptr
		   && !value_bits_are_valid (
		     val, (LONGEST) offset * 8 + bitpos, bitsize))
	    print_optimized_out_text (val, stream);
	  else
	    value_print_with_language (
	      value_from_bitfield (type, i, valaddr, offset, val), stream,
	      recurse + 1, &opts, current_language);
	}
      else if (TYPE_FIELD_TYPE (type, i) == nullptr)
	stream_puts_paged ("<unknown type>", stream);
      else
	value_contents_print (TYPE_FIELD_TYPE (type, i), valaddr,
			      offset + TYPE_FIELD_BITPOS (type, i) / 8,
			      address, stream, recurse + 1, val, &opts,
			      current_language);
      annotate_field_end ();
    }
  // Puts the closing brace on its own line, one step left of the fields: at recurse 1 fields are
  // indented by 4 and the brace by 2.
  if (options->pretty_structs)
    stream_printf_paged (stream, "\n%*s", 2 * recurse, "");
  stream_puts_paged ("}", stream);
}

void
java_print_contents (struct type *type, const kez_byte *valaddr,
		     int embedded_offset, CORE_ADDR address,
		     struct ui_file *stream, int recurse,
		     const struct value *val,
		     const struct value_print_options *options)
{
  struct type *real = check_typedef (type);
  struct kezarch *arch = type_owner_arch (real);
  switch (TYPE_CODE (real))
    {
    case TYPE_CODE_PTR:
      {
	// An explicit format shows the pointer as a plain scalar. The 's' format goes on instead,
	// since java_print_value_top adds the String text afterwards.
	if (options->format && options->format != 's')
	  {
	    val_print_scalar_formatted (type, valaddr, embedded_offset, val,
					options, 0, stream);
	    return;
	  }
	CORE_ADDR addr
	  = typed_bytes_to_address (real, valaddr + embedded_offset);
	if (addr == 0)
	  {
	    stream_puts_paged ("null", stream);
	    return;
	  }
	struct type *target = check_typedef (TYPE_TARGET_TYPE (real));
	// A code pointer is printed by the address printer and not in the "@" form used for objects.
	if (TYPE_CODE (target) == TYPE_CODE_FUNC)
	  {
	    print_address_with_options (options, arch, addr, stream, demangle);
	    return;
	  }
	// With 's' the address is left out, so that only the text of a String is shown.
	if (options->address_print && options->format != 's')
	  stream_printf_paged (stream, "@%s", hex_string ((int64_t) addr));
	return;
      }

    case TYPE_CODE_CHAR:
    case TYPE_CODE_INT:
      if (options->format || options->output_format)
	{
	  struct value_print_options opts = *options;
	  // A format given for this print takes precedence over the general output format.
	  opts.format
	    = options->format ? options->format : options->output_format;
	  val_print_scalar_formatted (type, valaddr, embedded_offset, val,
				      &opts, 0, stream);
	  return;
	}
      // A char may also be described as a 2-byte integer named "char"; without this test such a
      // value would print as a number.
      if (TYPE_CODE (real) == TYPE_CODE_CHAR
	  || (TYPE_LENGTH (real) == 2 && TYPE_NAME (real) != nullptr
	      && strcmp (TYPE_NAME (real), "char") == 0))
	{
	  LONGEST c
	    = bytes_to_signed (valaddr + embedded_offset, TYPE_LENGTH (real),
			       kezarch_byte_order (arch));
	  // Java chars are unsigned, so the signed reading is replaced when the type says so: the
	  // bytes FF FF give 65535 and not -1.
	  if (TYPE_UNSIGNED (real))
	    c = (LONGEST) bytes_to_unsigned (valaddr + embedded_offset,
					     TYPE_LENGTH (real),
					     kezarch_byte_order (arch));
	  current_language->print_char ((int) c, type, stream);
	  return;
	}
      print_int_bytes (type, valaddr + embedded_offset, stream);
      return;

    case TYPE_CODE_STRUCT:
      java_print_object_fields (real, valaddr, embedded_offset, address,
				stream, recurse, val, options);
      return;

    default:
      // Types with no Java form of their own here, such as floating point, are left to the C
      // printer, with the type as given and typedefs kept.
      c_print_contents (type, valaddr, embedded_offset, address, stream,
			recurse, val, options);
      return;
    }
}
