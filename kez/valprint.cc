/* Value printing: the print options and settings, the printers shared by
   every language, the markers for contents that cannot be shown, number
   formatting, the radix commands, and character and string printing.  */
#include "defs.h"
#include "init.h"
#include "valprint.h"

#include "ada-lang.h"
#include "annotate.h"
#include "charset.h"
#include "common/print-utils.h"
#include "current-target.h"
#include "dfp.h"
#include "doublest.h"
#include "exceptions.h"
#include "expression.h"
#include "extension.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "pager.h"
#include "symtab.h"
#include "current-target.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "byte-order.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"

#include <libiberty.h>
#include <obstack.h>

#include <cctype>
#include <cwctype>
#include <climits>
#include <string>
#include <vector>

// The obstack macros from obstack.h call these two names for their storage, so both must be
// defined before obstack_init is used in host_char_append. With xmalloc behind them, an obstack
// that grows does not hand back a null chunk.
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

// Each radix is kept twice. The set commands write the user's number into the _store variable
// first, and the set function then either copies it to the variable without the suffix or restores
// the store from it. A rejected number therefore never reaches input_radix or output_radix.
unsigned int input_radix = 10;
unsigned int output_radix = 10;
static unsigned int input_radix_store = 10;
static unsigned int output_radix_store = 10;

// Heads of the subcommand lists under "set print raw" and "show print raw". They have external
// linkage and are handed by address to install_prefix_cmd in valprint_commands_init.
struct cmd_list_element *set_print_raw_commands;
struct cmd_list_element *show_print_raw_commands;

/* ------------------------------------------------------------------ */
/* Options.  */

/* ------------------------------------------------------------------ */
/* Helpers.  */

static void
print_indent (struct ui_file *stream, int recurse)
{
  std::string blanks (2 + 2 * recurse, ' ');
  stream_puts_paged (blanks.c_str (), stream);
}

/* The bytes of a number from the most significant one on.  */
static std::vector<kez_byte>
bytes_msb_first (const kez_byte *valaddr, unsigned len,
		 enum bfd_endian byte_order)
{
  std::vector<kez_byte> out (len);
  // A little-endian source is read from its far end: the bytes 34 12 come out as 12 34. The number
  // printers below work on this copy and so need no byte order tests of their own.
  for (unsigned i = 0; i < len; i++)
    out[i] = byte_order == BFD_ENDIAN_BIG ? valaddr[i] : valaddr[len - 1 - i];
  return out;
}

/* ------------------------------------------------------------------ */
/* Checks.  */

int
type_is_scalar_for_printing (struct type *type)
{
  type = check_typedef (type);
  while (TYPE_CODE (type) == TYPE_CODE_REF)
    {
      // The target is resolved again on each turn because it may itself be a typedef, and the code
      // of an unresolved typedef would fall into the default case below.
      type = check_typedef (TYPE_TARGET_TYPE (type));
    }
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_SET:
    case TYPE_CODE_STRING:
      return 0;
    default:
      return 1;
    }
}

// Decides whether VAL as a whole can be shown; when it cannot, the marker is already printed and
// the caller must print nothing more. Only values that are entirely optimized out or unavailable
// are caught here. Partly missing ones pass and are handled piece by piece through
// print_validity_check.
int
value_check_printable (struct value *val, struct ui_file *stream,
		       const struct value_print_options *options)
{
  // This test has to come first, since the checks after it all read VAL.
  if (val == nullptr)
    {
      stream_puts_paged ("<address of value unknown>", stream);
      return 0;
    }
  if (value_wholly_optimized_out (val))
    {
      // In summary mode an aggregate gets the same "..." it would get if its contents were
      // present, so the reason they are missing appears only for scalars.
      if (options->summary && !type_is_scalar_for_printing (value_type (val)))
	stream_puts_paged ("...", stream);
      else
	print_optimized_out_text (val, stream);
      return 0;
    }
  if (value_wholly_unavailable (val))
    {
      if (options->summary && !type_is_scalar_for_printing (value_type (val)))
	stream_puts_paged ("...", stream);
      else
	print_unavailable_text (stream);
      return 0;
    }
  // An internal function has no contents to format, so its name is printed and 0 tells the caller
  // that the output is complete.
  if (TYPE_CODE (value_type (val)) == TYPE_CODE_INTERNAL_FUNCTION)
    {
      stream_printf_paged (stream, "<internal function %s>",
			   value_internal_function_name (val));
      return 0;
    }
  return 1;
}

// Checks the bytes of one scalar at EMBEDDED_OFFSET inside VAL. Returns 1 when they may be
// printed, or prints the matching marker and returns 0. TYPE is resolved first so that its length
// and code are those of the real type.
int
print_validity_check (struct ui_file *stream, struct type *type,
		      int embedded_offset, const struct value *val)
{
  type = check_typedef (type);
  switch (TYPE_CODE (type))
    {
    // Aggregates pass untested because some of their parts may be present while others are not.
    // Array elements, for instance, come back through value_contents_print and are checked there
    // one at a time.
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      return 1;
    default:
      break;
    }
  // Without a value there is no record of missing parts to ask, so the bytes are taken as they
  // are.
  if (val == nullptr)
    return 1;
  int len = TYPE_LENGTH (type);
  // The bit queries take offsets in bits and the byte query below takes them in bytes. The cast
  // comes before the multiplication so that a large byte offset is not multiplied by 8 in int.
  if (!value_bits_are_valid (val, (LONGEST) 8 * embedded_offset,
			     (LONGEST) 8 * len))
    {
      print_optimized_out_text (val, stream);
      return 0;
    }
  // Tested after validity and before availability: a pointer that was optimized away but whose
  // target is still described has no address to print, so it gets a marker of its own.
  if (value_bits_are_synthetic_pointer (val, (LONGEST) 8 * embedded_offset,
					(LONGEST) 8 * len))
    {
      stream_puts_paged ("<synthetic pointer>", stream);
      return 0;
    }
  if (!value_bytes_available (val, embedded_offset, len))
    {
      print_unavailable_text (stream);
      return 0;
    }
  return 1;
}

/* ------------------------------------------------------------------ */
/* Top-level printing.  */

static CORE_ADDR
value_address_if_any (struct value *val)
{
  return value_lval_const (val) == lval_memory ? value_location_address (val)
					       : 0;
}

/* The structures and unions whose members are being printed, each with
   the contents it is printed from.  A member that is again one of them in
   the same contents can only come from a type that holds itself (damaged
   debug information): it is printed as a mark instead of without end.  */
struct printing_aggregate
{
  const void *main;
  const kez_byte *valaddr;
};
// Used as a stack shared by nested calls of value_contents_print: an aggregate is pushed before
// its members are printed and popped when that call ends, so the entries are the aggregates now
// open, outermost first.
static std::vector<printing_aggregate> printing_aggregates;

// The embedded offset is left out of the comparison on purpose of the rule above: two members of
// the same type side by side do not clash, because the first is popped before the second starts,
// and an object reached through a reference is printed from other contents.
static bool
aggregate_is_being_printed (const struct type *type, const kez_byte *valaddr)
{
  for (const printing_aggregate &a : printing_aggregates)
    if (a.main == type->main && a.valaddr == valaddr)
      return true;
  return false;
}

// Prints one piece of a value: the TYPE object at VALADDR + EMBEDDED_OFFSET. It filters out what
// cannot be shown, offers the object to the extension language printers, and then calls the
// language's val_print, which can come back here for elements and members with RECURSE raised.
void
value_contents_print (struct type *type, const kez_byte *valaddr,
		      int embedded_offset, CORE_ADDR address,
		      struct ui_file *stream, int recurse,
		      const struct value *val,
		      const struct value_print_options *options,
		      const struct language_descriptor *language)
{
  // The options are copied because the caller's are const. A pretty_mode of 2 means "follow the
  // setting" and is settled here to 0 or 1 from pretty_structs, so the language printer receives a
  // definite answer.
  struct value_print_options local_opts = *options;
  if (local_opts.pretty_mode == 2)
    local_opts.pretty_mode = local_opts.pretty_structs ? 1 : 0;

  // Printing nested data can take long, so the user's interrupt is looked at once per piece.
  QUIT;

  struct type *real_type = check_typedef (type);
  if (TYPE_STUB (real_type))
    {
      stream_puts_paged ("<incomplete type>", stream);
      stream_flush (stream);
      return;
    }

  bool aggregate = (TYPE_CODE (real_type) == TYPE_CODE_STRUCT
		    || TYPE_CODE (real_type) == TYPE_CODE_UNION);
  // This must run before the push below; otherwise an aggregate would find its own entry and be
  // reported as cyclic at once.
  if (aggregate && aggregate_is_being_printed (real_type, valaddr))
    {
      stream_puts_paged ("<cyclic type>", stream);
      return;
    }

  if (!print_validity_check (stream, real_type, embedded_offset, val))
    return;

  // Pops the entry when the function is left, whether by one of the returns below or by an
  // exception passing through. A leftover entry would make a later print of the same type from the
  // same contents address show "<cyclic type>".
  struct aggregate_mark
  {
    // Copied from the aggregate flag, so a scalar, which pushed nothing, does not remove the entry
    // of the structure around it.
    bool pushed;
    ~aggregate_mark ()
    {
      if (pushed)
	printing_aggregates.pop_back ();
    }
  } mark{ aggregate };
  if (aggregate)
    printing_aggregates.push_back ({ real_type->main, valaddr });

  // The extension printers are asked before the summary test, so an aggregate with a printer of
  // its own is shown by it even in summary mode. A nonzero result means the output is done. Raw
  // mode skips them.
  if (!options->raw
      && apply_ext_lang_val_pretty_printer (type, valaddr, embedded_offset,
					    address, stream, recurse, val,
					    options, language))
    return;

  if (options->summary && !type_is_scalar_for_printing (type))
    {
      stream_puts_paged ("...", stream);
      return;
    }

  struct exception_record rec;
  // An error inside the language printer ends only this piece. What it had already written stays,
  // the marker is added after it, and the caller goes on with the next element or member. The mask
  // names errors only, so the user's quit is not meant to be swallowed here.
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    language->val_print (type, valaddr, embedded_offset, address, stream,
			 recurse, val, &local_opts);
  });
  if (rec.reason < 0)
    stream_puts_paged ("<error reading variable>", stream);
}

// Entry for a whole value at nesting level 0. The order matters: the printable check guards the
// fetch of the contents, then the extension printers get their turn unless raw output is asked
// for, and the current language prints what they declined.
void
value_print_top (struct value *val, struct ui_file *stream,
		 const struct value_print_options *options)
{
  if (!value_check_printable (val, stream, options))
    return;

  if (!options->raw)
    {
      const kez_byte *contents = value_contents_for_display (val);
      if (apply_ext_lang_val_pretty_printer (
	    value_type (val), contents, value_embedded_offset_of (val),
	    value_address_if_any (val), stream, 0, val, options,
	    current_language))
	return;
    }

  current_language->value_print (val, stream, options);
}

// Like value_print_top, but takes the nesting level and the language from the caller and goes
// through value_contents_print, which does the extension printer step itself. print_ref uses it
// for the object behind a reference.
void
value_print_with_language (struct value *val, struct ui_file *stream,
			   int recurse,
			   const struct value_print_options *options,
			   const struct language_descriptor *language)
{
  if (!value_check_printable (val, stream, options))
    return;

  // VAL is replaced before its type, contents and address are read below, so that the three
  // describe the same, converted value.
  if (language->code == language_ada)
    val = ada_value_fixed_form (val);

  value_contents_print (value_type (val), value_contents_for_display (val),
			value_embedded_offset_of (val),
			value_address_if_any (val), stream, recurse, val,
			options, language);
}

/* ------------------------------------------------------------------ */
/* The generic printer.  */

/* Print the address held by a pointer of type TYPE whose target type
   (resolved) is ELTTYPE.  */
static void
print_unpacked_pointer (struct type *type, struct type *elttype,
			CORE_ADDR address, struct ui_file *stream,
			const struct value_print_options *options)
{
  struct kezarch *arch = type_owner_arch (type);

  // Pointers to functions go to the function printer whatever symbol_print and address_print say.
  // For other targets symbol_print wins over address_print, and with both off nothing is printed.
  if (TYPE_CODE (elttype) == TYPE_CODE_FUNC)
    {
      print_func_ptr_address (options, arch, address, stream);
      return;
    }
  if (options->symbol_print)
    print_address_with_options (options, arch, address, stream, demangle);
  else if (options->address_print)
    stream_puts_paged (format_target_address (arch, address), stream);
}

// Tries an exact match first, then a split into flags. With the flag enumerators A = 1 and B = 4,
// the value 4 prints B, 5 prints (A | B), and 13 prints (A | B | unknown: 8). An enum that is not
// a flag enum prints an unmatched value as a plain number.
static void
print_enum_value (struct type *type, const kez_byte *valaddr,
		  struct ui_file *stream)
{
  LONGEST val = typed_bytes_to_long (type, valaddr);
  int len = TYPE_NFIELDS (type);
  int i;
  for (i = 0; i < len; i++)
    {
      QUIT;
      // The first enumerator with the value wins, so when two names share a value the one declared
      // earlier is shown.
      if (val == TYPE_FIELD_ENUMVAL (type, i))
	break;
    }
  if (i < len)
    {
      stream_puts_paged (TYPE_FIELD_NAME (type, i), stream);
      return;
    }
  if (!TYPE_FLAG_ENUM (type))
    {
      stream_puts_paged (plongest (val), stream);
      return;
    }

  int first = 1;
  stream_puts_paged ("(", stream);
  for (i = 0; i < len; i++)
    {
      QUIT;
      if ((val & TYPE_FIELD_ENUMVAL (type, i)) != 0)
	{
	  if (!first)
	    stream_puts_paged (" | ", stream);
	  first = 0;
	  // Bits already named are cleared, so enumerators that overlap earlier ones are not listed
	  // again for the same bits, and what is left in VAL at the end has no name.
	  val &= ~TYPE_FIELD_ENUMVAL (type, i);
	  stream_puts_paged (TYPE_FIELD_NAME (type, i), stream);
	}
    }
  // FIRST still being set means that no flag matched. That covers a value of 0 with no enumerator
  // for it, which prints (unknown: 0) instead of an empty pair of parentheses.
  if (first || val != 0)
    {
      if (!first)
	stream_puts_paged (" | ", stream);
      stream_puts_paged ("unknown: ", stream);
      stream_puts_paged (plongest (val), stream);
    }
  stream_puts_paged (")", stream);
}

/* The format rule of integers, characters and booleans: a format, or the
   output radix's.  Returns 1 when it printed.  */
static int
print_with_output_format (struct type *type, const kez_byte *valaddr,
			  int embedded_offset,
			  const struct value *original_value,
			  const struct value_print_options *options,
			  struct ui_file *stream)
{
  // A format given for this print wins over the one that comes from the output radix. With an
  // output radix of 16 output_format is 'x', so an integer prints in hex, while an explicit 'd'
  // still prints decimal. Enums, pointers and floats in generic_val_print look at options->format
  // alone and are not touched by the radix.
  if (!options->format && !options->output_format)
    return 0;
  struct value_print_options opts = *options;
  if (opts.format == 0)
    opts.format = opts.output_format;
  val_print_scalar_formatted (type, valaddr, embedded_offset, original_value,
			      &opts, 0, stream);
  return 1;
}

// Prints "@address", the object referred to, or both joined by ": ", depending on address_print
// and deref_refs. With both off nothing is printed.
static void
print_ref (struct type *type, const kez_byte *valaddr, int embedded_offset,
	   struct ui_file *stream, int recurse,
	   const struct value *original_value,
	   const struct value_print_options *options)
{
  struct type *elttype = check_typedef (TYPE_TARGET_TYPE (type));
  struct kezarch *arch = type_owner_arch (type);
  CORE_ADDR addr = typed_bytes_to_address (type, valaddr + embedded_offset);

  if (options->address_print)
    {
      stream_puts_paged ("@", stream);
      stream_puts_paged (format_target_address (arch, addr), stream);
      if (options->deref_refs)
	stream_puts_paged (": ", stream);
    }
  if (!options->deref_refs)
    return;
  if (TYPE_CODE (elttype) == TYPE_CODE_UNDEF)
    {
      stream_puts_paged ("???", stream);
      return;
    }
  struct value *deref_val;
  // A reference that the compiler removed may have no stored address to follow, so the value is
  // first asked for its computed target. Reading memory at ADDR is the fallback, also when there
  // is no original value.
  struct value *target = original_value != nullptr
			   ? computed_reference_target (original_value)
			   : nullptr;
  if (target != nullptr)
    {
      // The computed target belongs to the whole original value, so it would be the wrong object
      // for a reference found at some offset inside a larger one.
      kez_assert (embedded_offset == 0);
      deref_val = target;
    }
  else
    deref_val = value_at_address (TYPE_TARGET_TYPE (type), addr);
  // RECURSE is passed on unchanged, so the object is indented as if it stood where the reference
  // stands.
  value_print_with_language (deref_val, stream, recurse, options,
			     current_language);
}

// Printer by type code that languages can share; the words that differ between them (true, false,
// void, the parts of a complex number) come from DECORATIONS. val_print_scalar_formatted is given
// VALADDR and the offset separately, because it compares VALADDR with the value's contents, while
// the direct printers take BYTES with the offset added.
void
generic_val_print (struct type *type, const kez_byte *valaddr,
		   int embedded_offset, CORE_ADDR address,
		   struct ui_file *stream, int recurse,
		   const struct value *original_value,
		   const struct value_print_options *options,
		   const struct print_decorations *decorations)
{
  // The type before typedefs are resolved is kept for print_char, so a language can still see
  // under which name the character type was declared.
  struct type *unresolved_type = type;
  type = check_typedef (type);
  const kez_byte *bytes = valaddr + embedded_offset;

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_UNDEF:
      stream_puts_paged ("<incomplete type>", stream);
      break;

    case TYPE_CODE_PTR:
      // 's' is not a number format, so a pointer with it is printed like one without any format.
      if (options->format && options->format != 's')
	val_print_scalar_formatted (type, valaddr, embedded_offset,
				    original_value, options, 0, stream);
      else
	print_unpacked_pointer (type, check_typedef (TYPE_TARGET_TYPE (type)),
				typed_bytes_to_address (type, bytes), stream,
				options);
      break;

    case TYPE_CODE_ARRAY:
      {
	struct type *unresolved_elttype = TYPE_TARGET_TYPE (type);
	// Arrays with no bytes, or with elements of no size, have nothing to list and are shown as the
	// address at which they would start.
	if (TYPE_LENGTH (type) > 0 && TYPE_LENGTH (unresolved_elttype) > 0)
	  {
	    LONGEST low, high;
	    // Bounds that cannot be found are an error here, raised before the opening brace is
	    // written. print_array_elements, which other callers may enter directly, only warns and
	    // takes the array as empty.
	    if (!array_type_bounds (type, &low, &high))
	      raise_error ("Could not determine the array high bound");
	    if (options->pretty_arrays)
	      print_indent (stream, recurse);
	    stream_puts_paged ("{", stream);
	    print_array_elements (type, valaddr, embedded_offset, address,
				  stream, recurse, original_value, options, 0);
	    stream_puts_paged ("}", stream);
	  }
	else
	  print_unpacked_pointer (type, check_typedef (unresolved_elttype),
				  address + embedded_offset, stream, options);
      }
      break;

    case TYPE_CODE_ENUM:
      if (options->format)
	val_print_scalar_formatted (type, valaddr, embedded_offset,
				    original_value, options, 0, stream);
      else
	print_enum_value (type, bytes, stream);
      break;

    case TYPE_CODE_FLAGS:
      if (options->format)
	val_print_scalar_formatted (type, valaddr, embedded_offset,
				    original_value, options, 0, stream);
      else
	print_flags_value (type, bytes, stream);
      break;

    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
      // Without a format a function is shown as its type in braces and then its address, taken
      // from ADDRESS and not from the bytes at VALADDR.
      if (options->format)
	val_print_scalar_formatted (type, valaddr, embedded_offset,
				    original_value, options, 0, stream);
      else
	{
	  stream_puts_paged ("{", stream);
	  print_type_in_language (type, "", stream, -1);
	  stream_puts_paged ("} ", stream);
	  print_address_with_options (options, type_owner_arch (type), address,
				      stream, demangle);
	}
      break;

    case TYPE_CODE_INT:
    case TYPE_CODE_RANGE:
      if (!print_with_output_format (type, valaddr, embedded_offset,
				     original_value, options, stream))
	print_int_bytes (type, bytes, stream);
      break;

    case TYPE_CODE_CHAR:
      if (!print_with_output_format (type, valaddr, embedded_offset,
				     original_value, options, stream))
	{
	  LONGEST val = typed_bytes_to_long (type, bytes);
	  if (TYPE_UNSIGNED (type))
	    stream_printf_paged (stream, "%u", (unsigned int) val);
	  else
	    stream_printf_paged (stream, "%d", (int) val);
	  stream_puts_paged (" ", stream);
	  current_language->print_char ((int) val, unresolved_type, stream);
	}
      break;

    case TYPE_CODE_BOOL:
      if (!print_with_output_format (type, valaddr, embedded_offset,
				     original_value, options, stream))
	{
	  LONGEST val = typed_bytes_to_long (type, bytes);
	  // Only 0 and 1 have names. Another stored value, such as 7 in a damaged or uninitialized
	  // boolean, is shown as its number and not folded into true.
	  if (val == 0)
	    stream_puts_paged (decorations->false_name, stream);
	  else if (val == 1)
	    stream_puts_paged (decorations->true_name, stream);
	  else
	    stream_puts_paged (plongest (val), stream);
	}
      break;

    case TYPE_CODE_FLT:
      if (options->format)
	val_print_scalar_formatted (type, valaddr, embedded_offset,
				    original_value, options, 0, stream);
      else
	print_float_bytes (bytes, type, stream);
      break;

    case TYPE_CODE_DECFLOAT:
      if (options->format)
	val_print_scalar_formatted (type, valaddr, embedded_offset,
				    original_value, options, 0, stream);
      else
	print_decimal_float_bytes (bytes, type, stream);
      break;

    case TYPE_CODE_VOID:
      stream_puts_paged (decorations->void_name, stream);
      break;

    case TYPE_CODE_ERROR:
      stream_puts_paged (TYPE_NAME (type) != nullptr ? TYPE_NAME (type)
						     : "<error type>",
			 stream);
      break;

    case TYPE_CODE_MEMBERPTR:
      // There is no natural form for a member pointer in this printer, so it takes the scalar
      // route even when no format was given.
      val_print_scalar_formatted (type, valaddr, embedded_offset,
				  original_value, options, 0, stream);
      break;

    case TYPE_CODE_REF:
      print_ref (type, valaddr, embedded_offset, stream, recurse,
		 original_value, options);
      break;

    case TYPE_CODE_COMPLEX:
      {
	struct type *part = TYPE_TARGET_TYPE (type);
	int part_len = TYPE_LENGTH (check_typedef (part));
	stream_puts_paged (decorations->complex_prefix, stream);
	for (int i = 0; i < 2; i++)
	  {
	    if (i == 1)
	      stream_puts_paged (decorations->complex_infix, stream);
	    // The two parts lie one after the other: with 8-byte parts in an object at offset 16, the
	    // first is read at 16 and the second at 24.
	    int off = embedded_offset + i * part_len;
	    if (options->format)
	      val_print_scalar_formatted (part, valaddr, off, original_value,
					  options, 0, stream);
	    else
	      print_float_bytes (valaddr + off, part, stream);
	  }
	stream_puts_paged (decorations->complex_suffix, stream);
      }
      break;

    default:
      raise_error ("Unhandled type code %d in symbol table.",
		   (int) TYPE_CODE (type));
    }
  stream_flush (stream);
}

// Prints a scalar with an explicit format after asking VAL whether the bytes exist. Missing bytes
// give the optimized-out or unavailable marker instead of a formatted number made from filler.
void
val_print_scalar_formatted (struct type *type, const kez_byte *valaddr,
			    int embedded_offset, const struct value *val,
			    const struct value_print_options *options,
			    int size, struct ui_file *stream)
{
  // The validity queries below describe VAL's own contents by offset. If VALADDR pointed to some
  // other buffer, they would answer for the wrong bytes, so a mismatch is an internal error.
  if (val == nullptr || valaddr != value_contents_for_printing_const (val))
    raise_internal_error (__FILE__, __LINE__, "%s: %s",
			  "val_print_scalar_formatted",
			  "the bytes are not the value's contents");

  // For 's' the format is cleared and the normal printer is run again. Clearing it is what ends
  // the recursion: with 's' still set, the scalar cases of generic_val_print would come straight
  // back here.
  if (options->format == 's')
    {
      struct value_print_options opts = *options;
      opts.format = 0;
      opts.deref_refs = 0;
      value_contents_print (type, valaddr, embedded_offset, 0, stream, 0, val,
			    &opts, current_language);
      return;
    }

  int len = TYPE_LENGTH (check_typedef (type));
  if (!value_bits_are_valid (val, (LONGEST) 8 * embedded_offset,
			     (LONGEST) 8 * len))
    print_optimized_out_text (val, stream);
  else if (!value_bytes_available (val, embedded_offset, len))
    print_unavailable_text (stream);
  else
    print_scalar_formatted (valaddr + embedded_offset, type, options, size,
			    stream);
}

// The index is wrapped in a value of the array's index type, so an array indexed by an enum can
// show the enumerator's name instead of a number.
void
print_array_index_if_enabled (struct type *index_type, LONGEST index,
			      struct ui_file *stream,
			      const struct value_print_options *options)
{
  if (!options->array_indexes)
    return;
  struct value *index_value = value_from_integer (index_type, index);
  current_language->print_array_index (index_value, stream, options);
}

// Produces the "[3] = " form. The index goes through the language's value_print with the caller's
// options, so a format or radix in effect applies to the index as well.
void
default_print_array_index (struct value *index_value, struct ui_file *stream,
			   const struct value_print_options *options)
{
  stream_puts_paged ("[", stream);
  current_language->value_print (index_value, stream, options);
  stream_puts_paged ("] = ", stream);
}

/* How many elements from FIRST on, below LEN, have the contents and
   availability of element FIRST of the array at EMBEDDED_OFFSET of VAL,
   whose elements are ELTLEN bytes long: at least 1.  A run found so far
   is compared with as many elements after it at once, halving the step
   where they differ, so that a long run costs a few comparisons of large
   blocks instead of one call a element.  */
static unsigned int
repeated_elements (const struct value *val, int embedded_offset,
		   unsigned int eltlen, unsigned int first, unsigned int len)
{
  // Computed in LONGEST because the offset of a late element in bits can exceed the range of int
  // even when the array's size in bytes does not.
  auto bits_at = [&] (unsigned int index) {
    return ((LONGEST) embedded_offset + (LONGEST) index * eltlen) * 8;
  };
  unsigned int end = first + 1;
  unsigned int step = 1;
  // For 7 equal elements in an array of 10, the run grows from 1 to 2 to 4, the step of 4 fails, 2
  // reaches 6, the steps 4 and 2 fail, 1 reaches 7, and then 3 and 1 fail and the step drops to 0.
  // The result is 7.
  while (end < len && step > 0)
    {
      step = std::min (step, len - end);
      if (value_available_contents_bits_eq (val, bits_at (first), val,
					    bits_at (end),
					    (LONGEST) step * eltlen * 8))
	{
	  end += step;
	  // The step may not exceed the length of the run: the block starting at FIRST must lie wholly
	  // in the elements already known to be equal, or a match would prove nothing about the new
	  // ones.
	  step = std::min (end - first, len - end);
	}
      else
	step /= 2;
    }
  return end - first;
}

// Prints the elements from FIRST_INDEX on, without the braces, until the array ends or
// elements_limit is used up. Runs of equal elements longer than repeats_threshold are printed once
// with a count. Each element goes through value_contents_print one nesting level deeper.
void
print_array_elements (struct type *type, const kez_byte *valaddr,
		      int embedded_offset, CORE_ADDR address,
		      struct ui_file *stream, int recurse,
		      const struct value *val,
		      const struct value_print_options *options,
		      unsigned int first_index)
{
  type = check_typedef (type);
  struct type *elttype = TYPE_TARGET_TYPE (type);
  unsigned int eltlen = TYPE_LENGTH (check_typedef (elttype));
  struct type *index_type = TYPE_INDEX_TYPE (type);
  unsigned int len = 0;
  LONGEST low = 0, high = 0;

  if (array_type_bounds (type, &low, &high))
    len = low > high ? 0 : (unsigned int) (high - low + 1);
  else
    {
      emit_warning ("unable to get bounds of array, assuming null array");
      low = 0;
      len = 0;
    }

  unsigned int i = first_index;
  annotate_array_section_begin (i, elttype);

  unsigned int things_printed = 0;
  std::string indent (2 + 2 * recurse, ' ');
  for (; i < len && things_printed < options->elements_limit; i++)
    {
      // The test is on the index and not on whether something was printed, so a caller that starts
      // at a FIRST_INDEX above 0 gets the separator before its first element too.
      if (i != 0)
	{
	  if (options->pretty_arrays)
	    {
	      stream_puts_paged (",\n", stream);
	      print_indent (stream, recurse);
	    }
	  else
	    stream_puts_paged (", ", stream);
	}
      pager_wrap_point (indent.c_str ());
      print_array_index_if_enabled (index_type, i + low, stream, options);

      unsigned int rep1 = i + 1;
      // Finding runs needs the value for its contents and availability, so without one each
      // element stands alone. A threshold of UINT_MAX can never be exceeded, so the comparisons
      // are spared.
      if (options->repeats_threshold != UINT_MAX && val != nullptr)
	rep1 = i + repeated_elements (val, embedded_offset, eltlen, i, len);
      unsigned int reps = rep1 - i;

      value_contents_print (elttype, valaddr, embedded_offset + i * eltlen,
			    address, stream, recurse + 1, val, options,
			    current_language);

      // A run equal to the threshold is still printed element by element. With a threshold of 10,
      // ten zeros appear singly and eleven become "0 <repeats 11 times>".
      if (reps > options->repeats_threshold)
	{
	  annotate_elt_rep (reps);
	  stream_printf_paged (stream, " <repeats %u times>", reps);
	  annotate_elt_rep_end ();
	  // Set to the last element of the run, because the loop's own increment then moves on to the
	  // first different one.
	  i = rep1 - 1;
	  // A run costs as much of the limit as the threshold, not its real length. With a limit of
	  // 200 and a threshold of 10, a run of 1000 zeros uses up 10, so later elements still get
	  // shown.
	  things_printed += options->repeats_threshold;
	}
      else
	{
	  annotate_elt ();
	  things_printed++;
	}
    }
  annotate_array_section_end ();
  // Elements left over mean that the limit stopped the loop. An array that ended exactly at the
  // limit gets no dots.
  if (i < len)
    stream_puts_paged ("...", stream);
}

// On some targets a function pointer holds the address of a descriptor instead of the code. When
// the conversion changes the address, the pointer's own value is shown first as "@address: ",
// followed by the function it leads to; otherwise only the latter is printed.
void
print_func_ptr_address (const struct value_print_options *options,
			struct kezarch *arch, CORE_ADDR address,
			struct ui_file *stream)
{
  CORE_ADDR func_addr = kezarch_convert_from_func_ptr_addr (
    arch, address, target_current_object);
  if (options->address_print && func_addr != address)
    {
      stream_puts_paged ("@", stream);
      stream_puts_paged (format_target_address (arch, address), stream);
      stream_puts_paged (": ", stream);
    }
  print_address_with_options (options, arch, func_addr, stream, demangle);
}

void
print_flags_value (struct type *type, const kez_byte *valaddr,
		   struct ui_file *stream)
{
  ULONGEST val = (ULONGEST) typed_bytes_to_long (type, valaddr);
  // The brackets are written even if no flag is shown, so a value of zero prints as "[ ]". A set
  // flag without a name is shown by its number, as in "#3".
  stream_puts_paged ("[ ", stream);
  for (int b = 0; b < TYPE_NFIELDS (type); b++)
    {
      int bitpos = TYPE_FIELD_BITPOS (type, b);
      if (bitpos == -1 || bitpos >= 64 || b >= 64)
	continue;
      if ((val & ((ULONGEST) 1 << b)) == 0)
	continue;
      const char *name = TYPE_FIELD_NAME (type, b);
      if (name != nullptr && *name != '\0')
	stream_printf_paged (stream, "%s ", name);
      else
	stream_printf_paged (stream, "#%d ", b);
    }
  stream_puts_paged ("]", stream);
}

/* ------------------------------------------------------------------ */
/* Numbers.  */

void
print_longest_formatted (struct ui_file *stream, int format, int use_c_format,
			 LONGEST val_long)
{
  const char *text;
  switch (format)
    {
    case 'd':
      text = integer_text_in_radix (val_long, 10, 1, 0, 1);
      break;
    case 'u':
      text = integer_text_in_radix (val_long, 10, 0, 0, 1);
      break;
    case 'x':
      text = integer_text_in_radix (val_long, 16, 0, 0, use_c_format);
      break;
    // The letters b, h, w and g are sizes, and all four print in radix 16, differing only in the
    // width of 2, 4, 8 or 16. In particular 'b' is not binary, which print_binary_bytes does.
    case 'b':
      text = integer_text_in_radix (val_long, 16, 0, 2, 1);
      break;
    case 'h':
      text = integer_text_in_radix (val_long, 16, 0, 4, 1);
      break;
    case 'w':
      text = integer_text_in_radix (val_long, 16, 0, 8, 1);
      break;
    case 'g':
      text = integer_text_in_radix (val_long, 16, 0, 16, 1);
      break;
    case 'o':
      text = integer_text_in_radix (val_long, 8, 0, 0, use_c_format);
      break;
    default:
      // The letter comes from other code and not straight from the user, so an unknown one is an
      // internal error and not a message about bad input.
      raise_internal_error (__FILE__, __LINE__,
			    "failed internal consistency check");
    }
  stream_puts_paged (text, stream);
}

void
print_int_bytes (struct type *type, const kez_byte *valaddr,
		 struct ui_file *stream)
{
  unsigned int len = TYPE_LENGTH (type);
  // Up to 8 bytes fit a LONGEST and print in decimal. Longer integers are printed in decimal only
  // when they are unsigned and their upper bytes are zero; the others fall back to hex.
  if (len <= 8)
    {
      print_longest_formatted (stream, TYPE_UNSIGNED (type) ? 'u' : 'd', 0,
			       typed_bytes_to_long (type, valaddr));
      return;
    }
  enum bfd_endian order = type_byte_order (type);
  std::vector<kez_byte> msb = bytes_msb_first (valaddr, len, order);
  int fits = 1;
  // Looks at the bytes above the lowest eight: for a 16-byte integer these are msb[0] to msb[7].
  // Written as i + 8 < len to avoid an unsigned subtraction.
  for (unsigned int i = 0; i + 8 < len; i++)
    if (msb[i] != 0)
      fits = 0;
  if (TYPE_UNSIGNED (type) && fits)
    print_longest_formatted (
      stream, 'u', 0,
      (LONGEST) bytes_to_unsigned (msb.data () + len - 8, 8, BFD_ENDIAN_BIG));
  else
    print_bytes_as_hex (stream, valaddr, len, order);
}

// Prints all bits of the number, leading zeros included, so the text has 8 * LEN digits: the
// single byte 5 gives 00000101.
void
print_binary_bytes (struct ui_file *stream, const kez_byte *valaddr,
		    unsigned len, enum bfd_endian byte_order)
{
  std::string text;
  for (kez_byte b : bytes_msb_first (valaddr, len, byte_order))
    for (int bit = 7; bit >= 0; bit--)
      text += (b >> bit) & 1 ? '1' : '0';
  stream_puts_paged (text.c_str (), stream);
}

// Collects three bits at a time across byte borders, counted from the least significant bit. The
// single byte 0x41 is 01 000 001 in bits and prints as 0101, where the first 0 is the octal
// prefix.
void
print_octal_bytes (struct ui_file *stream, const kez_byte *valaddr,
		   unsigned len, enum bfd_endian byte_order)
{
  std::vector<kez_byte> msb = bytes_msb_first (valaddr, len, byte_order);
  unsigned int nbits = 8 * len;
  // Rounded up so that the top digit may cover fewer than three real bits: 8 bits need 3 digits
  // and 64 bits need 22.
  unsigned int ndigits = (nbits + 2) / 3;
  /* Bit N counts from the least significant bit of the number.  */
  auto bit = [&] (unsigned int n) -> int {
    // The top digit can ask for bits beyond the number, which read as zero.
    if (n >= nbits)
      return 0;
    unsigned int byte = len - 1 - n / 8;
    return (msb[byte] >> (n % 8)) & 1;
  };
  std::string text = "0";
  for (unsigned int d = ndigits; d-- > 0;)
    {
      int digit = bit (3 * d) | bit (3 * d + 1) << 1 | bit (3 * d + 2) << 2;
      text += (char) ('0' + digit);
    }
  stream_puts_paged (text.c_str (), stream);
}

// Long division by ten on a number of any length. For the bytes 01 00, the first pass leaves 00 19
// in hex (25) with remainder 6, the next leaves 2 with remainder 5, the last leaves 0 with
// remainder 2. The digits, collected as 6, 5, 2, are reversed to 256.
void
print_decimal_bytes (struct ui_file *stream, const kez_byte *valaddr,
		     unsigned len, enum bfd_endian byte_order)
{
  std::vector<kez_byte> num = bytes_msb_first (valaddr, len, byte_order);
  std::string digits;
  /* Divide the number by ten until it is zero, collecting remainders.  */
  for (;;)
    {
      int nonzero = 0;
      unsigned int rem = 0;
      for (kez_byte &b : num)
	{
	  // REM is at most 9, so CUR is at most 9 * 256 + 255 = 2559 and its tenth at most 255, which
	  // fits the byte it is stored in.
	  unsigned int cur = rem * 256 + b;
	  b = (kez_byte) (cur / 10);
	  rem = cur % 10;
	  if (b != 0)
	    nonzero = 1;
	}
      // The digit is added before the test for zero, so a number that is zero still prints one 0.
      digits += (char) ('0' + rem);
      if (!nonzero)
	break;
    }
  std::string text (digits.rbegin (), digits.rend ());
  stream_puts_paged (text.c_str (), stream);
}

// Two digits per byte with leading zeros kept, so the width of the output shows the size of the
// object: a 16-byte number prints 32 digits after 0x.
void
print_bytes_as_hex (struct ui_file *stream, const kez_byte *valaddr,
		    unsigned len, enum bfd_endian byte_order)
{
  stream_puts_paged ("0x", stream);
  for (kez_byte b : bytes_msb_first (valaddr, len, byte_order))
    stream_printf_paged (stream, "%02x", b);
}

void
print_char_bytes (struct ui_file *stream, struct type *type,
		  const kez_byte *valaddr, unsigned len,
		  enum bfd_endian byte_order)
{
  std::vector<kez_byte> msb = bytes_msb_first (valaddr, len, byte_order);
  unsigned int i = 0;
  // Skips leading zero bytes but stops at the last byte, so a number that is all zeros still
  // prints one character.
  while (i + 1 < len && msb[i] == 0)
    i++;
  for (; i < len; i++)
    current_language->emit_char (msb[i], type, stream, '\'');
}

// NaN and infinity are recognised from the bytes and given fixed spellings, independent of how the
// host prints them. Other values are converted to a double and printed with enough digits to read
// back as the same value.
void
print_float_bytes (const kez_byte *valaddr, struct type *type,
		   struct ui_file *stream)
{
  const struct floatformat *fmt = nullptr;
  if (TYPE_CODE (type) == TYPE_CODE_FLT)
    {
      struct exception_record rec;
      // A length that matches no known format raises an error. It is caught so that FMT stays
      // null, the classification is skipped, and the conversion to double below decides what to
      // print.
      catch_exceptions_run (&rec, EXC_MASK_ERROR,
			    [&] () { fmt = floatformat_from_type (type); });
    }
  if (fmt != nullptr)
    {
      enum float_kind kind = floatformat_classify (fmt, valaddr);
      if (kind == float_nan)
	{
	  if (floatformat_is_negative (fmt, valaddr))
	    stream_puts_paged ("-", stream);
	  stream_puts_paged ("nan(", stream);
	  stream_puts_paged ("0x", stream);
	  // The mantissa is shown because NaNs can differ in it and the program may use those bits to
	  // carry information.
	  const char *mantissa = floatformat_mantissa (fmt, valaddr);
	  stream_puts_paged (mantissa != nullptr ? mantissa : "0", stream);
	  stream_puts_paged (")", stream);
	  return;
	}
      if (kind == float_infinite)
	{
	  if (floatformat_is_negative (fmt, valaddr))
	    stream_puts_paged ("-", stream);
	  stream_puts_paged ("inf", stream);
	  return;
	}
    }

  int invalid = 0;
  double d = typed_bytes_as_double (type, valaddr, &invalid);
  if (invalid)
    stream_puts_paged ("<invalid float value>", stream);
  else if (TYPE_LENGTH (type) < 8)
    stream_printf_paged (stream, "%.9g", d);
  else
    stream_printf_paged (stream, "%.17g", d);
}

void
print_decimal_float_bytes (const kez_byte *valaddr, struct type *type,
			   struct ui_file *stream)
{
  char text[DECIMAL_TEXT_BUFFER_SIZE];
  decimal_to_text (valaddr, TYPE_LENGTH (type), type_byte_order (type), text);
  stream_puts_paged (text, stream);
}

/* ------------------------------------------------------------------ */
/* Characters and strings.  */

int
char_is_printable (int c)
{
  switch (c)
    {
    case '\a':
    case '\b':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
      return 1;
    default:
      return c >= 0 && iswprint ((wint_t) c);
    }
}

/* Append the host character set's form of the wide character C to OUT;
   false when that set has none.  */
static bool
host_char_append (int c, std::string *out)
{
  // ASCII is copied directly, which spares the set-up of an obstack and a conversion for the most
  // common characters.
  if (c >= 0 && c < 0x80)
    {
      *out += (char) c;
      return true;
    }
  kez_wchar_t wc = (kez_wchar_t) c;
  struct obstack output;
  obstack_init (&output);
  struct exception_record rec;
  // With translit_none a character missing from the host set makes the conversion fail instead of
  // being replaced by a lookalike. The error is caught and becomes false, and the caller then
  // prints an escape.
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    convert_charset_bytes (INTERMEDIATE_ENCODING, current_host_charset (),
			   (const kez_byte *) &wc, sizeof wc, sizeof wc,
			   &output, translit_none);
  });
  bool ok = rec.reason == 0;
  if (ok)
    out->append ((const char *) obstack_base (&output),
		 obstack_object_size (&output));
  // Passing a null pointer releases the whole obstack, so it has to come after the text was copied
  // to OUT. The catch above makes sure that this point is reached after a conversion error.
  obstack_free (&output, nullptr);
  return ok;
}

// Appends one character to OUT as a named escape, as itself, or as numeric escapes of its source
// BYTES. A C of -1 means that no valid character exists and forces the numeric form. *NEED_ESCAPEP
// links successive calls and is set when the text ended with a numeric escape.
void
print_wide_char (int c, const kez_byte *bytes, int length, int width,
		 enum bfd_endian byte_order, std::string *out, int quoter,
		 int *need_escapep)
{
  int need_escape = *need_escapep;
  *need_escapep = 0;

  switch (c)
    {
    case '\a':
      *out += "\\a";
      return;
    case '\b':
      *out += "\\b";
      return;
    case '\t':
      *out += "\\t";
      return;
    case '\n':
      *out += "\\n";
      return;
    case '\v':
      *out += "\\v";
      return;
    case '\f':
      *out += "\\f";
      return;
    case '\r':
      *out += "\\r";
      return;
    default:
      break;
    }

  // A digit right after a numeric escape would be read as part of it, so it is escaped as well.
  // The byte 1 followed by the character 1 prints as \001\061 and not as \0011.
  if (c != -1 && char_is_printable (c)
      && !(need_escape && c >= '0' && c <= '9'))
    {
      std::string text;
      if (host_char_append (c, &text))
	{
	  // The backslash and the active quote character get a backslash in front. A QUOTER of 0 means
	  // that the text stands outside quotes, so quotes are left alone.
	  if (c == '\\' || (quoter != 0 && c == quoter))
	    *out += '\\';
	  *out += text;
	  return;
	}
    }

  char buf[40];
  int i;
  // Escapes are made per unit of WIDTH bytes, read in the target's byte order. A unit up to 0777
  // (511) fits three octal digits; a larger one, such as 0x2022, prints as \x2022.
  for (i = 0; i + width <= length; i += width)
    {
      ULONGEST value = bytes_to_unsigned (bytes + i, width, byte_order);
      if (value <= 0777)
	xsnprintf (buf, sizeof buf, "\\%.3o", (unsigned int) value);
      else
	xsnprintf (buf, sizeof buf, "\\x%lx", (unsigned long) value);
      *out += buf;
    }
  // Bytes left over after the last full unit, for example the third byte of a 3-byte piece with a
  // width of 2, are printed one by one in octal.
  for (; i < length; i++)
    {
      xsnprintf (buf, sizeof buf, "\\%.3o", (unsigned int) bytes[i]);
      *out += buf;
    }
  *need_escapep = 1;
}

/* Print TEXT, built in the host character set.  */
static void
print_converted_text (const std::string &text, struct ui_file *stream)
{
  stream_puts_paged (text.c_str (), stream);
}

static const char *
encoding_or_default (const char *encoding, struct type *type)
{
  // An encoding given by the caller wins; a null one means the target character set of the type's
  // architecture.
  if (encoding != nullptr)
    return encoding;
  return current_target_charset (type_owner_arch (type));
}

// Prints the single character C, without surrounding quotes. C is turned back into target bytes
// and decoded through the same iterator as strings are, so that a character looks the same alone
// and inside a string.
void
emit_char_generic (int c, struct type *type, struct ui_file *stream,
		   int quoter, const char *encoding)
{
  enum bfd_endian byte_order = type_byte_order (type);
  int width = TYPE_LENGTH (type);
  std::vector<kez_byte> buf (width > 0 ? width : 1);
  long_to_typed_bytes (buf.data (), type, c);

  struct wchar_iterator *iter = new_wchar_iterator (
    buf.data (), width, encoding_or_default (encoding, type), width);
  std::string wide;
  int need_escape = 0;
  try
    {
      for (;;)
	{
	  enum wchar_iterate_result result;
	  kez_wchar_t *chars;
	  const kez_byte *ptr;
	  size_t len;
	  int num = next_wide_chars (iter, &result, &chars, &ptr, &len);
	  if (num < 0)
	    break;
	  // The choice is made for the step as a whole: if one of its characters cannot be printed, or
	  // the bytes are not valid, the source bytes are escaped once instead of mixing both forms.
	  int print_escape = 1;
	  if (result == WCHAR_ITERATE_OK && num > 0)
	    {
	      print_escape = 0;
	      for (int i = 0; i < num; i++)
		if (!char_is_printable ((int) chars[i]))
		  print_escape = 1;
	    }
	  if (!print_escape)
	    for (int i = 0; i < num; i++)
	      print_wide_char ((int) chars[i], ptr, len, width, byte_order,
			       &wide, quoter, &need_escape);
	  else
	    print_wide_char (-1, ptr, len, width, byte_order, &wide, quoter,
			     &need_escape);
	}
    }
  catch (...)
    {
      // The iterator is a plain pointer without a destructor, so it is freed here and again on the
      // normal path; an error or a quit would otherwise leak it.
      wchar_iterator_free (iter);
      throw;
    }
  wchar_iterator_free (iter);
  print_converted_text (wide, stream);
}

namespace
{

/* One step of the conversion of a string.  */
struct converted_character
{
  int num_chars;
  int result_kind;
  // convert_step accepts at most 3 characters in one step and raises an internal error above that,
  // before the copy, so this array is not overrun.
  kez_wchar_t converted[4];
  // Only a pointer, filled in by the iterator and not a copy of the bytes, so what it points to
  // must stay alive until emit_converted_characters has run.
  const kez_byte *source_bytes;
  size_t source_length;
  int repeat_count;
};

void
convert_step (struct wchar_iterator *iter, converted_character *out)
{
  enum wchar_iterate_result result;
  kez_wchar_t *chars;
  // Clears the whole record first, so the entries of CONVERTED that this step does not use hold
  // zeros and not leftovers of an earlier step.
  memset (out, 0, sizeof *out);
  out->num_chars = next_wide_chars (iter, &result, &chars, &out->source_bytes,
				    &out->source_length);
  out->result_kind = result;
  if (out->num_chars > 0)
    {
      if (out->num_chars > 3)
	raise_internal_error (__FILE__, __LINE__, "%s: %s",
			      "count_next_character",
			      "too many characters in one step");
      memcpy (out->converted, chars, out->num_chars * sizeof (kez_wchar_t));
    }
}

bool
steps_equal (const converted_character &a, const converted_character &b)
{
  if (a.num_chars != b.num_chars || a.result_kind != b.result_kind)
    return false;
  // Steps with characters are compared by the characters, and invalid or incomplete ones by their
  // source bytes, since they have nothing else.
  if (a.num_chars > 0)
    return memcmp (a.converted, b.converted,
		   a.num_chars * sizeof (kez_wchar_t))
	   == 0;
  if (a.num_chars == 0)
    return a.source_length == b.source_length
	   && memcmp (a.source_bytes, b.source_bytes, a.source_length) == 0;
  // The end of the input (num_chars of -1) equals nothing, not even another end.
  return false;
}

/* Convert one step (or take the one kept at the end of VEC) and count the
   equal steps after it; the first unequal step is pushed.  */
int
count_next_character (struct wchar_iterator *iter,
		      std::vector<converted_character> *vec)
{
  // On later calls the last entry is the unequal step that the previous call had read ahead. It is
  // used as the start of the next run, so no step is lost or converted twice.
  if (vec->empty ())
    {
      converted_character tmp;
      convert_step (iter, &tmp);
      vec->push_back (tmp);
    }
  size_t current = vec->size () - 1;
  (*vec)[current].repeat_count = 1;
  // Returns -1 at the end of the input and leaves the end entry last in VEC, where
  // print_string_generic looks for it.
  if ((*vec)[current].num_chars == -1)
    return -1;

  converted_character d;
  for (;;)
    {
      convert_step (iter, &d);
      if (steps_equal ((*vec)[current], d))
	++(*vec)[current].repeat_count;
      else
	break;
    }
  int count = (*vec)[current].repeat_count;
  vec->push_back (d);
  return count;
}

enum string_state
{
  STATE_START,
  STATE_SINGLE,
  STATE_REPEAT,
  STATE_INCOMPLETE,
  STATE_FINISH,
};

void
print_one_step (const converted_character &elem, int width,
		enum bfd_endian byte_order, std::string *out, int quoter,
		int *need_escape)
{
  // A step that is invalid or gave no characters is passed on as -1, which makes print_wide_char
  // escape its source bytes.
  if (elem.result_kind == WCHAR_ITERATE_OK && elem.num_chars > 0)
    print_wide_char ((int) elem.converted[0], elem.source_bytes,
		     elem.source_length, width, byte_order, out, quoter,
		     need_escape);
  else
    print_wide_char (-1, elem.source_bytes, elem.source_length, width,
		     byte_order, out, quoter, need_escape);
}

// A small state machine that turns the counted steps into text; STATE is the kind of piece to
// write and LAST the one before, which decides about quotes and commas. With a threshold of 10,
// three a, twenty x and one b give "aaa", 'x' <repeats 20 times>, "b". CHARS must end with an
// entry of kind WCHAR_ITERATE_EOF, as nothing else stops the index.
void
emit_converted_characters (std::string *out,
			   const std::vector<converted_character> &chars,
			   int quote_char, int width,
			   enum bfd_endian byte_order,
			   const struct value_print_options *options)
{
  enum string_state state = STATE_START, last = STATE_START;
  size_t idx = 0;
  int need_escape = 0;
  const converted_character *elem = nullptr;

  for (;;)
    {
      switch (state)
	{
	case STATE_START:
	  break;
	case STATE_SINGLE:
	  // The opening quote is written only on entering a run of single characters, so neighbouring
	  // ones share one pair of quotes. The states that follow write the closing quote when LAST is
	  // STATE_SINGLE.
	  if (last != STATE_SINGLE)
	    {
	      if (last != STATE_START)
		*out += ", ";
	      *out += (char) quote_char;
	    }
	  // A run no longer than the threshold was still stored as one entry, so it is written out as
	  // often as it was counted.
	  for (int j = 0; j < elem->repeat_count; ++j)
	    print_one_step (*elem, width, byte_order, out, quote_char,
			    &need_escape);
	  break;
	case STATE_REPEAT:
	  {
	    if (last == STATE_SINGLE)
	      *out += (char) quote_char;
	    if (last != STATE_START)
	      *out += ", ";
	    *out += "'";
	    print_one_step (*elem, width, byte_order, out, quote_char,
			    &need_escape);
	    *out += "'";
	    char buf[64];
	    xsnprintf (buf, sizeof buf, " <repeats %u times>",
		       (unsigned int) elem->repeat_count);
	    *out += buf;
	  }
	  break;
	case STATE_INCOMPLETE:
	  if (last == STATE_SINGLE)
	    *out += (char) quote_char;
	  if (last != STATE_START)
	    *out += ", ";
	  *out += "<incomplete sequence ";
	  print_wide_char (-1, elem->source_bytes, elem->source_length, width,
			   byte_order, out, 0, &need_escape);
	  *out += ">";
	  // Nothing can follow an incomplete sequence, so the machine is sent to its end directly.
	  // LAST then becomes STATE_FINISH too, which keeps the final state from writing a second
	  // closing quote.
	  state = STATE_FINISH;
	  break;
	case STATE_FINISH:
	  if (last == STATE_SINGLE)
	    *out += (char) quote_char;
	  return;
	}

      last = state;
      // STATE_FINISH needs no further entry, and after an incomplete sequence reading one could
      // run past the end of CHARS.
      if (state != STATE_FINISH)
	{
	  elem = &chars[idx++];
	  switch (elem->result_kind)
	    {
	    case WCHAR_ITERATE_OK:
	    case WCHAR_ITERATE_INVALID:
	      state = (unsigned int) elem->repeat_count
			  > options->repeats_threshold
			? STATE_REPEAT
			: STATE_SINGLE;
	      break;
	    case WCHAR_ITERATE_INCOMPLETE:
	      state = STATE_INCOMPLETE;
	      break;
	    default:
	      state = STATE_FINISH;
	      break;
	    }
	}
    }
}

} // namespace

// Prints LENGTH characters of WIDTH bytes each. The bytes are first decoded into counted steps up
// to elements_limit, then emit_converted_characters lays them out. A LENGTH of -1 means that the
// string runs to its terminator, so the buffer must contain one.
void
print_string_generic (struct ui_file *stream, struct type *type,
		      const kez_byte *string, unsigned int length,
		      const char *encoding, int force_ellipses, int quote_char,
		      int c_style_terminator,
		      const struct value_print_options *options)
{
  enum bfd_endian byte_order = type_byte_order (type);
  int width = TYPE_LENGTH (type);

  if (length == (unsigned int) -1)
    {
      ULONGEST current_char = 1;
      // The terminator is included in LENGTH: for "ab" the loop ends with 3. The test below takes
      // it off again when C_STYLE_TERMINATOR is set.
      for (length = 0; current_char != 0; ++length)
	{
	  QUIT;
	  current_char
	    = bytes_to_unsigned (string + length * width, width, byte_order);
	}
    }

  // Only one trailing null is dropped, and only from a string known to be complete. With
  // FORCE_ELLIPSES the text was cut off, so a null at its end is part of the data and is shown.
  if (c_style_terminator && !force_ellipses && length > 0
      && bytes_to_unsigned (string + (length - 1) * width, width, byte_order)
	   == 0)
    length--;

  if (length == 0)
    {
      stream_puts_paged ("\"\"", stream);
      return;
    }

  struct wchar_iterator *iter
    = new_wchar_iterator (string, (size_t) length * width,
			  encoding_or_default (encoding, type), width);
  std::vector<converted_character> converted;
  std::string wide;
  try
    {
      unsigned int things_printed = 0;
      // The limit counts characters, and a run counts with its full length, unlike in
      // print_array_elements. A run is never split, so 300 equal characters under a limit of 200
      // are shown with their full count.
      while (things_printed < options->elements_limit)
	{
	  QUIT;
	  int r = count_next_character (iter, &converted);
	  if (r < 0)
	    break;
	  things_printed += r;
	}
      // The last entry is the step read ahead and not yet counted: either the end of the input or
      // the first character beyond the limit. Its kind tells whether the string was finished, and
      // it is then overwritten to serve as the end mark. For "abcdef" with a limit of 4 the e is
      // replaced and "abcd"... is printed.
      converted_character &last = converted.back ();
      int finished = last.result_kind == WCHAR_ITERATE_EOF;
      last.result_kind = WCHAR_ITERATE_EOF;
      emit_converted_characters (&wide, converted, quote_char, width,
				 byte_order, options);
      // Added after the closing quote, so the dots cannot be mistaken for characters of the
      // string.
      if (force_ellipses || !finished)
	wide += "...";
    }
  catch (...)
    {
      wchar_iterator_free (iter);
      throw;
    }
  wchar_iterator_free (iter);
  print_converted_text (wide, stream);
}

// Reads as much of LEN bytes as it can and returns how many arrived. *ERROR is 0 on a full read,
// and otherwise the status of the first byte that failed. A LEN of zero or less reads nothing and
// is no error.
int
memory_read_partial (CORE_ADDR addr, kez_byte *buffer, int len, int *error)
{
  *error = 0;
  if (len <= 0)
    return 0;
  if (target_memory_read (addr, buffer, len) == 0)
    return len;
  // The block read does not say where it failed, so the range is read again byte by byte up to the
  // first bad address. This slow path runs only when the block could not be read whole.
  for (int i = 0; i < len; i++)
    {
      int status = target_memory_read (addr + i, buffer + i, 1);
      if (status != 0)
	{
	  *error = status;
	  return i;
	}
    }
  return len;
}

// Reads LEN characters of WIDTH bytes, or up to and including a null character when LEN is -1, and
// in both cases at most FETCHLIMIT characters. *BUFFER receives malloc'd storage that the caller
// frees, also when an error code is returned. *BYTES_READ is the number of usable bytes.
int
string_read_from_memory (CORE_ADDR addr, int len, int width,
			 unsigned int fetchlimit, enum bfd_endian byte_order,
			 kez_byte **buffer, int *bytes_read)
{
  int errcode = 0;
  *buffer = nullptr;
  *bytes_read = 0;

  if (len > 0)
    {
      // The limit is applied before allocating, so a huge LEN does not lead to a huge buffer.
      unsigned int fetch = std::min ((unsigned int) len, fetchlimit);
      *buffer = (kez_byte *) xmalloc ((size_t) fetch * width + 1);
      int nread = memory_read_partial (addr, *buffer, fetch * width, &errcode);
      *bytes_read = nread - nread % width;
    }
  else if (len == -1)
    {
      size_t bufsize = 0;
      // Memory is fetched in chunks of at most 8 characters, since the length is unknown and
      // reading far beyond the terminator could hit unreadable memory. With a limit of 20 the
      // chunks are 8, 8 and 4.
      unsigned int chunksize = std::min (8u, fetchlimit);
      CORE_ADDR cur = addr;
      kez_byte *limit;
      int found_nul = 0;
      try
	{
	  do
	    {
	      QUIT;
	      unsigned int nfetch
		= std::min ((unsigned int) chunksize,
			    fetchlimit - (unsigned int) (bufsize / width));
	      size_t old = bufsize;
	      bufsize += (size_t) nfetch * width;
	      *buffer = (kez_byte *) xrealloc (*buffer, bufsize + 1);
	      // Taken from the new *BUFFER on each turn, because xrealloc may have moved the block.
	      kez_byte *bufptr = *buffer + old;
	      int nread
		= memory_read_partial (cur, bufptr, nfetch * width, &errcode);
	      // Part of a character at the end of a failed read is dropped, so the scan below moves in
	      // whole characters and cannot step past LIMIT.
	      nread -= nread % width;
	      cur += nread;
	      limit = bufptr + nread;
	      while (bufptr < limit)
		{
		  ULONGEST c = bytes_to_unsigned (bufptr, width, byte_order);
		  bufptr += width;
		  if (c == 0)
		    {
		      /* What follows the terminator does not matter.  */
		      errcode = 0;
		      found_nul = 1;
		      break;
		    }
		}
	      *bytes_read = (int) (bufptr - *buffer);
	      if (found_nul)
		break;
	    }
	  // Goes on until an error, the limit, or the break above. A string cut off by the limit
	  // returns 0 like a complete one; the caller tells them apart by looking for the null at the
	  // end.
	  while (errcode == 0
		 && (unsigned int) (*bytes_read / width) < fetchlimit);
	  QUIT;
	}
      catch (...)
	{
	  // The buffer is freed before the exception leaves, and the pointer is cleared so that the
	  // caller cannot free it again. print_string_from_memory makes this call outside its own try
	  // block and depends on that.
	  free (*buffer);
	  *buffer = nullptr;
	  throw;
	}
    }
  else
    *buffer = (kez_byte *) xmalloc (1);

  return errcode;
}

// Reads a string from the target and prints what was obtained, then the error if reading stopped
// early. LEN is a number of characters, or -1 for a string that ends at a null. Returns the number
// of characters read, counting the null when one was found.
int
print_string_from_memory (struct type *elttype, const char *encoding,
			  CORE_ADDR addr, int len, struct ui_file *stream,
			  const struct value_print_options *options)
{
  int width = TYPE_LENGTH (elttype);
  enum bfd_endian byte_order = type_byte_order (elttype);
  unsigned int fetchlimit
    = len == -1 ? options->elements_limit
		: std::min ((unsigned int) len, options->elements_limit);

  kez_byte *buffer = nullptr;
  int bytes_read = 0;
  int errcode = string_read_from_memory (addr, len, width, fetchlimit,
					 byte_order, &buffer, &bytes_read);
  int force_ellipsis = 0;
  try
    {
      // From here on ADDR is the first address that was not read. Both the look at the next
      // character and the error text below depend on that.
      addr += bytes_read;
      int found_nul = 0;
      if (bytes_read >= width
	  && bytes_to_unsigned (buffer + bytes_read - width, width, byte_order)
	       == 0)
	found_nul = 1;

      // No null was found, so one more character is looked at. A string of exactly 200 characters
      // under a limit of 200 has its null right there and gets no dots; another character there
      // means the text was cut off. If that read fails, no dots are added.
      if (len == -1 && !found_nul)
	{
	  std::vector<kez_byte> peek (width);
	  if (target_memory_read (addr, peek.data (), width) == 0
	      && bytes_to_unsigned (peek.data (), width, byte_order) != 0)
	    force_ellipsis = 1;
	}
      else if ((len >= 0 && errcode != 0) || len > bytes_read / width)
	force_ellipsis = 1;

      // A string that failed on its first character prints only the error and no empty quotes. One
      // that failed later prints the characters obtained and then the error. An empty string read
      // without error still prints.
      if (errcode == 0 || bytes_read > 0)
	current_language->print_string (stream, elttype, buffer,
					bytes_read / width, encoding,
					force_ellipsis, options);
      if (errcode != 0)
	{
	  char *text
	    = memory_error_text (errcode, type_owner_arch (elttype), addr);
	  stream_printf_paged (stream, "<error: %s>", text);
	  // The message is allocated by memory_error_text and owned by this function.
	  free (text);
	}
    }
  catch (...)
    {
      free (buffer);
      throw;
    }
  free (buffer);
  stream_flush (stream);
  return bytes_read / width;
}

/* ------------------------------------------------------------------ */
/* Settings.  */

#define SHOW_FUNCTION(NAME, TEXT)                                             \
  static void NAME (struct ui_file *file, int, struct cmd_list_element *,     \
		    const char *value)                                        \
  {                                                                           \
    stream_printf_paged (file, TEXT, value);                                  \
  }

// Each use defines one static callback for the show command of a setting. VALUE arrives already as
// text, so the message must contain exactly one %s, whatever type the setting has.
SHOW_FUNCTION (show_print_max,
	       "Limit on string chars or array elements to print is %s.\n")
SHOW_FUNCTION (show_stop_print_at_null,
	       "Printing of char arrays to stop at first null char is %s.\n")
SHOW_FUNCTION (show_repeat_count_threshold,
	       "Threshold for repeated print elements is %s.\n")
SHOW_FUNCTION (show_prettyformat_structs,
	       "Pretty formatting of structures is %s.\n")
SHOW_FUNCTION (show_unionprint,
	       "Printing of unions interior to structures is %s.\n")
SHOW_FUNCTION (show_prettyformat_arrays,
	       "Pretty formatting of arrays is %s.\n")
SHOW_FUNCTION (show_addressprint, "Printing of addresses is %s.\n")
SHOW_FUNCTION (show_symbol_print,
	       "Printing of symbols when printing pointers is %s.\n")
SHOW_FUNCTION (show_print_array_indexes, "Printing of array indexes is %s.\n")
SHOW_FUNCTION (show_input_radix,
	       "Default input radix for entering numbers is %s.\n")
SHOW_FUNCTION (show_output_radix,
	       "Default output radix for printing of values is %s.\n")

static void
set_input_radix_1 (int from_tty, unsigned int radix)
{
  // A number system needs at least two digits, so 0 and 1 are refused. The store is put back
  // before the error is raised, because raise_error does not return and the show command would
  // otherwise report the refused number.
  if (radix < 2)
    {
      input_radix_store = input_radix;
      raise_error ("Nonsense input radix ``decimal %u''; input radix "
		   "unchanged.",
		   radix);
    }
  input_radix_store = input_radix = radix;
  if (from_tty)
    stdout_printf_paged ("Input radix now set to decimal %u, hex %x, "
			 "octal %o.\n",
			 radix, radix, radix);
}

// Runs after the command has written the new number into input_radix_store; set_input_radix_1 then
// accepts or undoes it.
static void
set_input_radix (char *, int from_tty, struct cmd_list_element *)
{
  set_input_radix_1 (from_tty, input_radix_store);
}

// Besides the radix itself this sets the output_format that print_with_output_format falls back
// on: 'x' for 16, 'o' for 8 and 0, meaning natural output, for 10. Other radices have no format
// letter here and are refused, with the store restored first.
static void
set_output_radix_1 (int from_tty, unsigned int radix)
{
  switch (radix)
    {
    case 16:
      user_print_options.output_format = 'x';
      break;
    case 10:
      user_print_options.output_format = 0;
      break;
    case 8:
      user_print_options.output_format = 'o';
      break;
    default:
      output_radix_store = output_radix;
      raise_error ("Unsupported output radix ``decimal %u''; output radix "
		   "unchanged.",
		   radix);
    }
  output_radix_store = output_radix = radix;
  if (from_tty)
    stdout_printf_paged ("Output radix now set to decimal %u, hex %x, "
			 "octal %o.\n",
			 radix, radix, radix);
}

static void
set_output_radix (char *, int from_tty, struct cmd_list_element *)
{
  set_output_radix_1 (from_tty, output_radix_store);
}

static void
set_radix (char *arg, int from_tty)
{
  unsigned int radix = arg == nullptr
			 ? 10
			 : (unsigned int) value_to_long (parse_and_eval (arg));
  // The output radix is set first because it accepts only 8, 10 and 16, while input takes anything
  // from 2 up. A number such as 12 thus raises its error before the input radix is touched, and
  // the two stay as they were.
  set_output_radix_1 (0, radix);
  // Both calls pass 0 for FROM_TTY so that only the combined message below is printed.
  set_input_radix_1 (0, radix);
  if (from_tty)
    stdout_printf_paged ("Input and output radices now set to decimal %u, "
			 "hex %x, octal %o.\n",
			 radix, radix, radix);
}

static void
show_radix (char *, int from_tty)
{
  if (!from_tty)
    return;
  // Reads the accepted values and not the _store copies. One line is enough while both are equal;
  // after they were set separately each gets its own line.
  if (input_radix == output_radix)
    stdout_printf_paged ("Input and output radices set to decimal %u, hex %x, "
			 "octal %o.\n",
			 input_radix, input_radix, input_radix);
  else
    {
      stdout_printf_paged ("Input radix set to decimal %u, hex %x, "
			   "octal %o.\n",
			   input_radix, input_radix, input_radix);
      stdout_printf_paged ("Output radix set to decimal %u, hex %x, "
			   "octal %o.\n",
			   output_radix, output_radix, output_radix);
    }
}

// Reached when "set print" is given without a known subcommand, so it lists the subcommands
// instead of changing anything. set_print_raw does the same one level down.
static void
set_print (char *, int)
{
  stdout_printf ("\"set print\" must be followed by the name of a print "
		 "subcommand.\n");
  print_cmd_help_list (set_print_commands, "set print ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_print (char *, int from_tty)
{
  print_show_list (show_print_commands, from_tty, "");
}

static void
set_print_raw (char *, int)
{
  stdout_printf ("\"set print raw\" must be followed by the name of a "
		 "\"print raw\" subcommand.\n");
  print_cmd_help_list (set_print_raw_commands, "set print raw ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_print_raw (char *, int from_tty)
{
  print_show_list (show_print_raw_commands, from_tty, "");
}

// Registers the commands and settings of this module. Most settings store directly into
// user_print_options, so a change takes effect with the next print that starts from those options.
// Only the two radix settings go through a store variable and a set function, since they need
// checking.
void
valprint_commands_init (void)
{
  install_prefix_cmd ("print", COMMAND_NONE, set_print,
		      "Generic command for setting how things print.",
		      &set_print_commands, "set print ", 0, &set_commands);
  add_alias_cmd ("p", "print", COMMAND_NONE, 1, &set_commands);
  add_alias_cmd ("pr", "print", COMMAND_NONE, 1, &set_commands);
  install_prefix_cmd ("print", COMMAND_NONE, show_print,
		      "Generic command for showing print settings.",
		      &show_print_commands, "show print ", 0, &show_commands);
  add_alias_cmd ("p", "print", COMMAND_NONE, 1, &show_commands);
  add_alias_cmd ("pr", "print", COMMAND_NONE, 1, &show_commands);

  install_prefix_cmd ("raw", COMMAND_NONE, set_print_raw,
		      "Generic command for setting what things to print in "
		      "\"raw\" mode.",
		      &set_print_raw_commands, "set print raw ", 0,
		      &set_print_commands);
  install_prefix_cmd ("raw", COMMAND_NONE, show_print_raw,
		      "Generic command for showing \"print raw\" settings.",
		      &show_print_raw_commands, "show print raw ", 0,
		      &show_print_commands);

  // Registered with the uinteger kind that offers "unlimited". For repeats, print_array_elements
  // tests for UINT_MAX and then skips the search for runs.
  install_setshow_uinteger_cmd (
    "elements", COMMAND_NONE, &user_print_options.elements_limit,
    "Set limit on string chars or array elements to print.",
    "Show limit on string chars or array elements to print.",
    "\"set print elements unlimited\" causes there to be no limit.", nullptr,
    show_print_max, &set_print_commands, &show_print_commands);
  install_setshow_boolean_cmd (
    "null-stop", COMMAND_NONE, &user_print_options.null_stop,
    "Set printing of char arrays to stop at first null char.",
    "Show printing of char arrays to stop at first null char.", nullptr,
    nullptr, show_stop_print_at_null, &set_print_commands,
    &show_print_commands);
  install_setshow_uinteger_cmd (
    "repeats", COMMAND_NONE, &user_print_options.repeats_threshold,
    "Set threshold for repeated print elements.",
    "Show threshold for repeated print elements.",
    "\"set print repeats unlimited\" causes all elements to be "
    "individually printed.",
    nullptr, show_repeat_count_threshold, &set_print_commands,
    &show_print_commands);
  install_setshow_boolean_cmd (
    "pretty", COMMAND_SUPPORT, &user_print_options.pretty_structs,
    "Set pretty formatting of structures.",
    "Show pretty formatting of structures.", nullptr, nullptr,
    show_prettyformat_structs, &set_print_commands, &show_print_commands);
  install_setshow_boolean_cmd (
    "union", COMMAND_SUPPORT, &user_print_options.union_print,
    "Set printing of unions interior to structures.",
    "Show printing of unions interior to structures.", nullptr, nullptr,
    show_unionprint, &set_print_commands, &show_print_commands);
  install_setshow_boolean_cmd (
    "array", COMMAND_SUPPORT, &user_print_options.pretty_arrays,
    "Set pretty formatting of arrays.", "Show pretty formatting of arrays.",
    nullptr, nullptr, show_prettyformat_arrays, &set_print_commands,
    &show_print_commands);
  install_setshow_boolean_cmd (
    "address", COMMAND_SUPPORT, &user_print_options.address_print,
    "Set printing of addresses.", "Show printing of addresses.", nullptr,
    nullptr, show_addressprint, &set_print_commands, &show_print_commands);
  install_setshow_boolean_cmd (
    "symbol", COMMAND_SUPPORT, &user_print_options.symbol_print,
    "Set printing of symbol names when printing pointers.",
    "Show printing of symbol names when printing pointers.", nullptr, nullptr,
    show_symbol_print, &set_print_commands, &show_print_commands);
  install_setshow_boolean_cmd (
    "array-indexes", COMMAND_SUPPORT, &user_print_options.array_indexes,
    "Set printing of array indexes.", "Show printing of array indexes",
    nullptr, nullptr, show_print_array_indexes, &set_print_commands,
    &show_print_commands);

  // The zuinteger kind takes 0 as an ordinary number, so 0 does reach set_input_radix and
  // set_output_radix, which must refuse it themselves.
  install_setshow_zuinteger_cmd (
    "input-radix", COMMAND_SUPPORT, &input_radix_store,
    "Set default input radix for entering numbers.",
    "Show default input radix for entering numbers.", nullptr, set_input_radix,
    show_input_radix, &set_commands, &show_commands);
  install_setshow_zuinteger_cmd (
    "output-radix", COMMAND_SUPPORT, &output_radix_store,
    "Set default output radix for printing of values.",
    "Show default output radix for printing of values.", nullptr,
    set_output_radix, show_output_radix, &set_commands, &show_commands);

  install_cmd ("radix", COMMAND_SUPPORT, set_radix,
	       "Set default input and output number radices.\n"
	       "Use 'set input-radix' or 'set output-radix' to independently "
	       "set each.\nWithout an argument, sets both radices back to the "
	       "default value of 10.",
	       &set_commands);
  install_cmd (
    "radix", COMMAND_SUPPORT, show_radix,
    "Show the default input and output number radices.\n"
    "Use 'show input-radix' or 'show output-radix' to independently "
    "show each.",
    &show_commands);
}

void
_initialize_valprint (void)
{
  valprint_commands_init ();
}
