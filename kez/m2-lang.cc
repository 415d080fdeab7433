/* Modula-2: the language record "modula-2", its types, the evaluation of
   subscripts and HIGH on open arrays, characters and strings with
   Modula-2 escapes, the type printer (POINTER TO, ARRAY [..] OF, RECORD,
   SET OF, PROCEDURE) and the value printer (sets and long sets as member
   lists, open arrays with their HIGH).  */

#include "defs.h"
#include "init.h"
#include "m2-lang.h"

#include "c-lang.h"
#include "expression.h"
#include "findvar.h"
#include "frame-values.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "pager.h"
#include "symbol.h"
#include "symtab.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"
#include "common/print-utils.h"

#include <cstring>

/* ------------------------------------------------------------------ */
/* Types.  */

static const struct kezarch_data_key *modula2_type_data;

// Builds the Modula-2 basic types of ARCH. The table comes zeroed from the architecture's own
// obstack, so it lives as long as ARCH and is not freed by itself. modula2_types hands the result
// out as const, so the pointers are filled in here and nowhere else.
static void *
modula2_type_table_build (struct kezarch *arch)
{
  auto *t = (struct modula2_type_table *) kezarch_obstack_zalloc (
    arch, sizeof (struct modula2_type_table));
  t->char_type = arch_char_type_new (arch, 8, 1, "CHAR");
  // INTEGER and CARDINAL both take the width of the target's int and differ only in the flag 0 or
  // 1, signed against unsigned. With a 32-bit int, INTEGER ends at 2147483647 and CARDINAL at
  // 4294967295.
  t->integer
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 0, "INTEGER");
  t->cardinal
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 1, "CARDINAL");
  t->real = arch_float_type (arch, kezarch_float_bit (arch), "REAL", nullptr);
  t->boolean = arch_bool_type_new (arch, kezarch_int_bit (arch), 1, "BOOLEAN");
  return t;
}

// Looks the table up under the key that _initialize_m2_lang stores in modula2_type_data, so it
// must not be called before that initializer has run.
const struct modula2_type_table *
modula2_types (struct kezarch *arch)
{
  return (const struct modula2_type_table *) kezarch_data (arch,
							   modula2_type_data);
}

static void
modula2_arch_types_setup (struct kezarch *arch,
			  struct language_arch_info *info)
{
  // The language record shares the type objects of the table instead of making new ones, so a type
  // reached by name and one reached through modula2_types are the same pointer.
  const struct modula2_type_table *t = modula2_types (arch);
  // Six slots hold five types and the closing null pointer. A further basic type needs a larger
  // allocation here as well as its own entry, with the null kept last.
  struct type **types = (struct type **) kezarch_obstack_zalloc (
    arch, 6 * sizeof (struct type *));
  types[0] = t->char_type;
  types[1] = t->integer;
  types[2] = t->cardinal;
  types[3] = t->real;
  types[4] = t->boolean;
  types[5] = nullptr;
  info->primitive_types = types;
  info->string_char_type = t->char_type;
  info->bool_type_symbol = "BOOLEAN";
  info->bool_type_default = t->boolean;
}

/* An open array: "_m2_contents" (a pointer) and "_m2_high" (the compiler
   here numbers it per dimension, "_m2_high_1").  */
static int
modula2_unbounded_array_test (struct type *type)
{
  // Exactly two fields are required, so an ordinary record that merely begins with a field of the
  // same name is not taken for an open array. Callers rely on this order: field 0 is the data
  // pointer and field 1 the highest index.
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT || TYPE_NFIELDS (type) != 2)
    return 0;
  const char *first = TYPE_FIELD_NAME (type, 0);
  const char *second = TYPE_FIELD_NAME (type, 1);
  // Only the first eight characters of the second name are compared, which accepts "_m2_high" as
  // well as "_m2_high_1". Code that needs the field later must therefore take its name from the
  // type and not spell it out.
  return first != nullptr && strcmp (first, "_m2_contents") == 0
	 && TYPE_CODE (TYPE_FIELD_TYPE (type, 0)) == TYPE_CODE_PTR
	 && second != nullptr && strncmp (second, "_m2_high", 8) == 0;
}

// Recognizes a set too large for one set type, which arrives as a struct of unnamed set fields.
// Each field must be a set whose range starts right after the previous one ends. The type printer
// and the value printer both ask this before they treat a struct as a long set.
static int
modula2_long_set_test (struct type *type)
{
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    return 0;
  int first = TYPE_N_BASECLASSES (type);
  int n = TYPE_NFIELDS (type);
  if (n <= first)
    return 0;
  LONGEST prev_high = 0;
  for (int i = first; i < n; i++)
    {
      const char *name = TYPE_FIELD_NAME (type, i);
      // One named field is enough to make this an ordinary record, even if its fields are all
      // sets.
      if (name != nullptr && *name != '\0')
	return 0;
      struct type *part = TYPE_FIELD_TYPE (type, i);
      if (TYPE_CODE (part) != TYPE_CODE_SET)
	return 0;
      struct type *range = TYPE_INDEX_TYPE (part);
      // The first part may start at any value; later parts must continue without a gap. Parts
      // 0..31 and 32..63 pass because 32 is 31 + 1, while 0..31 followed by 40..63 is rejected.
      if (i > first && TYPE_LOW_BOUND (range) != prev_high + 1)
	return 0;
      prev_high = TYPE_HIGH_BOUND (range);
    }
  return 1;
}

// Takes the low bound of the first part and the high bound of the last one, so parts 0..31 and
// 32..63 give 0 and 63. The parts between are not looked at: that they are contiguous must already
// be known from modula2_long_set_test. A struct without fields returns 0 and leaves LOW and HIGH
// unset.
static int
modula2_long_set_span (struct type *type, LONGEST *low, LONGEST *high)
{
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    raise_error ("expecting long_set");
  int first = TYPE_N_BASECLASSES (type);
  int n = TYPE_NFIELDS (type);
  if (n <= first)
    return 0;
  *low = TYPE_LOW_BOUND (TYPE_INDEX_TYPE (TYPE_FIELD_TYPE (type, first)));
  *high = TYPE_HIGH_BOUND (TYPE_INDEX_TYPE (TYPE_FIELD_TYPE (type, n - 1)));
  return 1;
}

// Tells whether the long set covers its entire element type, in which case the type printer can
// write the name of that type instead of a range. ELEMENT is set whenever there is at least one
// field, also when the answer is 0.
static int
modula2_long_set_whole_type (struct type *type, struct type **element)
{
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    raise_error ("expecting long_set");
  int first = TYPE_N_BASECLASSES (type);
  int n = TYPE_NFIELDS (type);
  if (n <= first)
    return 0;
  struct type *range = TYPE_INDEX_TYPE (TYPE_FIELD_TYPE (type, first));
  *element = TYPE_TARGET_TYPE (range);
  // The typedefs are stripped only for the bounds computation; the caller gets the element type
  // under the name it was declared with.
  struct type *e = check_typedef (*element);
  LONGEST lo, hi;
  // Bounds of a signed character type are worked out from its size: one byte gives -128 and 127.
  // The limit of 7 bytes keeps the shift at 55 bits or fewer, well inside a LONGEST.
  if (TYPE_CODE (e) == TYPE_CODE_CHAR && !TYPE_UNSIGNED (e)
      && TYPE_LENGTH (e) <= 7)
    {
      lo = -((LONGEST) 1 << (8 * TYPE_LENGTH (e) - 1));
      hi = ((LONGEST) 1 << (8 * TYPE_LENGTH (e) - 1)) - 1;
    }
  else if (discrete_type_bounds (e, &lo, &hi) < 0)
    raise_error ("long_set failed to find discrete bounds for its subtype");
  LONGEST span_low, span_high;
  modula2_long_set_span (type, &span_low, &span_high);
  return span_low == lo && span_high == hi;
}

/* ------------------------------------------------------------------ */
/* Evaluation.  */

static struct value *
modula2_evaluate_operation (struct type *expect_type, struct expression *exp,
			    int *pos, enum noside noside)
{
  // PC stays on the operator while POS moves through the operands. Each case handled here steps
  // over its opcode first; the default case must leave POS untouched, since
  // evaluate_subexp_standard reads the opcode again from there.
  int pc = *pos;
  enum exp_opcode op = exp->elts[pc].opcode;
  switch (op)
    {
    case BINOP_SUBSCRIPT:
      {
	(*pos)++;
	// Both operands are evaluated even under eval_skip, because evaluating them is what moves POS
	// past them. Returning earlier would leave the caller in the middle of this subexpression. The
	// integer 1 returned for a skip is only a placeholder.
	struct value *arg1 = subexp_evaluate_with_coercion (exp, pos, noside);
	struct value *arg2 = subexp_evaluate_with_coercion (exp, pos, noside);
	if (noside == eval_skip)
	  return value_from_integer (builtin_type (exp->arch)->int_type, 1);
	// A VAR parameter arrives as a reference, so it is followed before the type is tested;
	// otherwise neither an open array nor a plain array would be recognized.
	arg1 = value_deref_reference (arg1);
	struct type *type = check_typedef (value_type (arg1));
	if (modula2_unbounded_array_test (type))
	  {
	    struct value *temp = arg1;
	    type = TYPE_FIELD_TYPE (type, 0);
	    arg1
	      = value_struct_member (&temp, nullptr, "_m2_contents", nullptr,
				     "unbounded structure "
				     "missing _m2_contents field");
	    // The member may come back with a type object other than the declared one. The cast gives
	    // it the declared pointer type, from which the element size below is taken.
	    if (value_type (arg1) != type)
	      arg1 = value_cast (type, arg1);
	    // The elements of an open array are numbered from 0, so the address is the start of the
	    // data plus index times element size. Index 3 with 4-byte elements lies 12 bytes after the
	    // address in _m2_contents.
	    LONGEST index = value_to_long (arg2);
	    LONGEST size = find_size_for_pointer_math (type);
	    arg1 = value_from_pointer (type,
				       value_to_address (arg1) + index * size);
	    return value_dereference (arg1);
	  }
	if (TYPE_CODE (type) != TYPE_CODE_ARRAY)
	  {
	    if (TYPE_NAME (type) != nullptr)
	      raise_error ("cannot subscript something of type `%s'",
			   TYPE_NAME (type));
	    raise_error ("cannot subscript requested type");
	  }
	// When only the type is wanted, a zero value of the element type stands in for the element. It
	// keeps the lvalue kind of the array, and neither the index is checked nor the element
	// fetched.
	if (noside == eval_no_side_effects)
	  return value_zero_of_type (TYPE_TARGET_TYPE (type),
				     value_lval_const (arg1));
	return value_subscript_checked (arg1, value_to_long (arg2));
      }

    case UNOP_HIGH:
      {
	(*pos)++;
	struct value *arg1 = subexp_evaluate_with_coercion (exp, pos, noside);
	if (noside == eval_skip || noside == eval_no_side_effects)
	  return arg1;
	arg1 = value_deref_reference (arg1);
	struct type *type = check_typedef (value_type (arg1));
	if (!modula2_unbounded_array_test (type))
	  return arg1;
	struct value *temp = arg1;
	struct type *high_type = TYPE_FIELD_TYPE (type, 1);
	// The field is looked up by the name found in the type, since the name can carry a dimension
	// suffix such as "_m2_high_1".
	arg1 = value_struct_member (&temp, nullptr, TYPE_FIELD_NAME (type, 1),
				    nullptr,
				    "unbounded structure "
				    "missing _m2_high field");
	if (value_type (arg1) != high_type)
	  arg1 = value_cast (high_type, arg1);
	return arg1;
      }

    default:
      return evaluate_subexp_standard (expect_type, exp, pos, noside);
    }
}

/* ------------------------------------------------------------------ */
/* Characters and strings.  */

void
modula2_char_emit (int c, struct type *, struct ui_file *stream, int quoter)
{
  // Reduces C to one byte first, so a character that was sign-extended, such as -1, is handled as
  // 255 and not as a negative number that would pass the test for control characters.
  c &= 0xFF;
  // Codes 0..31 and 127..159 are escaped in all cases, 160..255 only when sevenbit_strings is set.
  // Those without a letter escape become three octal digits: 1 gives \001 and 128 gives \200. The
  // fixed width keeps a digit that follows in the string from being read as part of the escape.
  if (c < 32 || (c >= 127 && c <= 159) || (sevenbit_strings && c >= 128))
    {
      switch (c)
	{
	case 7:
	  stream_puts_paged ("\\a", stream);
	  break;
	case 8:
	  stream_puts_paged ("\\b", stream);
	  break;
	case 9:
	  stream_puts_paged ("\\t", stream);
	  break;
	case 10:
	  stream_puts_paged ("\\n", stream);
	  break;
	case 12:
	  stream_puts_paged ("\\f", stream);
	  break;
	case 13:
	  stream_puts_paged ("\\r", stream);
	  break;
	case 27:
	  stream_puts_paged ("\\e", stream);
	  break;
	default:
	  stream_printf_paged (stream, "\\%.3o", (unsigned int) c);
	  break;
	}
      return;
    }
  // Only the quote character in use needs a backslash: an apostrophe is escaped inside '...' but
  // stays plain inside "...". The backslash itself is escaped in both.
  if (c == quoter || c == '\\')
    stream_puts_paged ("\\", stream);
  stream_printf_paged (stream, "%c", c);
}

void
modula2_char_print (int c, struct type *type, struct ui_file *stream)
{
  stream_puts_paged ("'", stream);
  // The character goes through the emitter of the current language and not straight to
  // modula2_char_emit, so the escapes follow the language the user has set.
  current_language->emit_char (c, type, stream, '\'');
  stream_puts_paged ("'", stream);
}

// Prints LENGTH bytes as quoted pieces and pulls long runs of one byte out as repeats. With a
// threshold of 3, the bytes xyyyyz come out as "x", 'y' <repeats 4 times>, "z". IN_QUOTES says
// whether a piece is open, NEED_COMMA whether a repeat was just written and must be separated from
// what follows.
void
modula2_string_print (struct ui_file *stream, struct type *type,
		      const kez_byte *string, unsigned int length,
		      const char *, int force_ellipses,
		      const struct value_print_options *options)
{
  if (length == 0)
    {
      stream_puts_paged ("\"\"", stream);
      return;
    }
  unsigned int things_printed = 0;
  int in_quotes = 0;
  int need_comma = 0;
  unsigned int i;
  // The limit counts things printed and not bytes read, so a long run uses up little of it.
  for (i = 0; i < length && things_printed < options->elements_limit; ++i)
    {
      QUIT;
      if (need_comma)
	{
	  stream_puts_paged (", ", stream);
	  need_comma = 0;
	}
      unsigned int rep1 = i + 1;
      unsigned int reps = 1;
      while (rep1 < length && string[rep1] == string[i])
	{
	  ++rep1;
	  ++reps;
	}
      if (reps > options->repeats_threshold)
	{
	  if (in_quotes)
	    {
	      stream_puts_paged ("\", ", stream);
	      in_quotes = 0;
	    }
	  modula2_char_print (string[i], type, stream);
	  stream_printf_paged (stream, " <repeats %u times>", reps);
	  i = rep1 - 1;
	  // A run is charged as the threshold, however long it is: 200 equal bytes at a threshold of
	  // 10 count as 10.
	  things_printed += options->repeats_threshold;
	  need_comma = 1;
	}
      else
	{
	  if (!in_quotes)
	    {
	      stream_puts_paged ("\"", stream);
	      in_quotes = 1;
	    }
	  current_language->emit_char (string[i], type, stream, '"');
	  ++things_printed;
	}
    }
  if (in_quotes)
    stream_puts_paged ("\"", stream);
  if (force_ellipses || i < length)
    stream_puts_paged ("...", stream);
}

/* ------------------------------------------------------------------ */
/* The type printer.  */

static void
modula2_bound_print (struct type *range, struct ui_file *stream, int upper)
{
  // A type that is neither a range nor has fields has no bounds to read, and nothing is printed
  // for it.
  if (TYPE_NFIELDS (range) == 0 && TYPE_CODE (range) != TYPE_CODE_RANGE)
    return;
  // The bound is printed as a value of the range's target type, so a range over an enumeration can
  // show names instead of numbers. Without a target the range type itself serves.
  struct type *target = TYPE_TARGET_TYPE (range);
  if (target == nullptr)
    target = range;
  print_type_scalar (
    target, upper ? TYPE_HIGH_BOUND (range) : TYPE_LOW_BOUND (range), stream);
}

// Prints TYPE recursively. SHOW sets the depth for records: above 0 the fields are listed, at 0
// the tag alone is printed, below 0 the body shrinks to "RECORD ... END". LEVEL is the indentation
// in columns. Pointers, arrays and references pass SHOW on unchanged, so a pointer to a record at
// the top still lists the fields.
void
modula2_declaration_print (struct type *type, const char *,
			   struct ui_file *stream, int show, int level,
			   const void *flags)
{
  QUIT;
  if (type == nullptr)
    {
      stream_puts_paged ("<type unknown>", stream);
      return;
    }
  type = check_typedef (type);
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_UNDEF:
      stream_printf_paged (stream, "%s %s", "undef", "is unknown");
      break;
    case TYPE_CODE_PTR:
      // The address inside the brackets belongs to a value, not to a type, so dots take its place
      // here; modula2_contents_print writes the real address in the same layout for a const
      // pointer.
      stream_puts_paged (TYPE_CONST (type) ? "[...] : " : "POINTER TO ",
			 stream);
      modula2_declaration_print (TYPE_TARGET_TYPE (type), "", stream, show,
				 level, flags);
      break;
    case TYPE_CODE_ARRAY:
      {
	stream_puts_paged ("ARRAY [", stream);
	struct type *range = TYPE_INDEX_TYPE (type);
	// The bounds are read only when the upper one is a constant and the elements have a size. In
	// other cases the brackets stay empty, as in "ARRAY [] OF ".
	if (TYPE_LENGTH (check_typedef (TYPE_TARGET_TYPE (type))) > 0
	    && TYPE_HIGH_BOUND_KIND (range) == BOUND_CONST)
	  {
	    modula2_bound_print (range, stream, 0);
	    stream_puts_paged ("..", stream);
	    modula2_bound_print (range, stream, 1);
	  }
	stream_puts_paged ("] OF ", stream);
	modula2_declaration_print (TYPE_TARGET_TYPE (type), "", stream, show,
				   level, flags);
      }
      break;
    case TYPE_CODE_STRUCT:
      // The long set and the open array are structs too, so both tests must come before the record
      // code, which would otherwise list their internal fields.
      if (modula2_long_set_test (type))
	{
	  const char *name = TYPE_TAG_NAME (type) != nullptr
			       ? TYPE_TAG_NAME (type)
			       : TYPE_NAME (type);
	  if (name != nullptr)
	    {
	      // With SHOW at 0 the name alone is enough. With any other value the definition follows
	      // after an equals sign.
	      stream_puts_paged (name, stream);
	      if (show == 0)
		break;
	      stream_puts_paged (" = ", stream);
	    }
	  LONGEST low, high;
	  if (!modula2_long_set_span (type, &low, &high))
	    {
	      stream_puts_paged ("SET OF <unknown>", stream);
	      break;
	    }
	  stream_puts_paged ("SET OF ", stream);
	  struct type *element;
	  int first = TYPE_N_BASECLASSES (type);
	  if (modula2_long_set_whole_type (type, &element))
	    modula2_declaration_print (element, "", stream, show - 1, level,
				       flags);
	  else
	    {
	      // A set over part of its element type is written as one range, from the low bound of the
	      // first part to the high bound of the last: parts 0..31 and 32..47 give [0..47].
	      stream_puts_paged ("[", stream);
	      modula2_bound_print (
		TYPE_INDEX_TYPE (TYPE_FIELD_TYPE (type, first)), stream, 0);
	      stream_puts_paged ("..", stream);
	      modula2_bound_print (TYPE_INDEX_TYPE (TYPE_FIELD_TYPE (
				     type, TYPE_NFIELDS (type) - 1)),
				   stream, 1);
	      stream_puts_paged ("]", stream);
	    }
	  break;
	}
      if (modula2_unbounded_array_test (type))
	{
	  if (show > 0)
	    {
	      stream_puts_paged ("ARRAY OF ", stream);
	      modula2_declaration_print (
		TYPE_TARGET_TYPE (TYPE_FIELD_TYPE (type, 0)), "", stream, 0,
		level, flags);
	    }
	  break;
	}
      // A tag that begins with "$$" is not printed, and the record appears as if it had no tag.
      if (TYPE_TAG_NAME (type) != nullptr
	  && strncmp (TYPE_TAG_NAME (type), "$$", 2) != 0)
	{
	  stream_puts_paged (TYPE_TAG_NAME (type), stream);
	  if (show > 0)
	    stream_puts_paged (" = ", stream);
	}
      if (show < 0)
	stream_puts_paged ("RECORD ... END ", stream);
      else if (show > 0)
	{
	  stream_puts_paged ("RECORD\n", stream);
	  for (int i = TYPE_N_BASECLASSES (type); i < TYPE_NFIELDS (type); i++)
	    {
	      QUIT;
	      stream_printf_paged (stream, "%*s%s : ", level + 4, "",
				   TYPE_FIELD_NAME (type, i) != nullptr
				     ? TYPE_FIELD_NAME (type, i)
				     : "");
	      // SHOW is 0 for the fields, which also ends the recursion for a record that points to
	      // itself: its field prints as POINTER TO and the tag, not as the whole record again.
	      modula2_declaration_print (TYPE_FIELD_TYPE (type, i), "", stream,
					 0, level + 4, flags);
	      if (TYPE_FIELD_PACKED (type, i))
		stream_printf_paged (stream, " : %d",
				     TYPE_FIELD_BITSIZE (type, i));
	      stream_puts_paged (";\n", stream);
	    }
	  stream_printf_paged (stream, "%*sEND ", level, "");
	}
      break;
    case TYPE_CODE_UNION:
      stream_puts_paged ("union", stream);
      break;
    case TYPE_CODE_ENUM:
      if (show < 0)
	{
	  if (TYPE_TAG_NAME (type) == nullptr)
	    stream_puts_paged ("(...)", stream);
	}
      else if (show > 0 || TYPE_TAG_NAME (type) == nullptr)
	{
	  stream_puts_paged ("(", stream);
	  // LASTVAL is the value the next name would have by counting up from the one before. A number
	  // is printed only where the real value differs: values 0, 5 and 6 print as (red, green = 5,
	  // blue).
	  LONGEST lastval = 0;
	  for (int i = 0; i < TYPE_NFIELDS (type); i++)
	    {
	      QUIT;
	      if (i > 0)
		stream_puts_paged (", ", stream);
	      stream_puts_paged (TYPE_FIELD_NAME (type, i), stream);
	      if (lastval != TYPE_FIELD_ENUMVAL (type, i))
		{
		  stream_printf_paged (
		    stream, " = %s", plongest (TYPE_FIELD_ENUMVAL (type, i)));
		  lastval = TYPE_FIELD_ENUMVAL (type, i);
		}
	      lastval++;
	    }
	  stream_puts_paged (")", stream);
	}
      break;
    case TYPE_CODE_FUNC:
      {
	stream_puts_paged ("PROCEDURE ", stream);
	if (TYPE_NAME (type) != nullptr)
	  stream_puts_paged (TYPE_NAME (type), stream);
	struct type *result = TYPE_TARGET_TYPE (type);
	// A null or void result ends the text after the procedure's name; the parameter list and the
	// result type are written together, only when there is a result.
	if (result == nullptr || TYPE_CODE (result) == TYPE_CODE_VOID)
	  break;
	stream_puts_paged (" (", stream);
	for (int i = 0; i < TYPE_NFIELDS (type); i++)
	  {
	    if (i > 0)
	      stream_puts_paged (", ", stream);
	    // SHOW of -1 keeps a record parameter to its short form, so the heading stays on one line.
	    modula2_declaration_print (TYPE_FIELD_TYPE (type, i), "", stream,
				       -1, 0, flags);
	  }
	stream_puts_paged (") : ", stream);
	modula2_declaration_print (result, "", stream, 0, 0, flags);
      }
      break;
    case TYPE_CODE_VOID:
      break;
    case TYPE_CODE_SET:
      {
	struct type *range = TYPE_INDEX_TYPE (type);
	stream_puts_paged ("SET [", stream);
	modula2_bound_print (range, stream, 0);
	stream_puts_paged ("..", stream);
	modula2_bound_print (range, stream, 1);
	stream_puts_paged ("]", stream);
      }
      break;
    case TYPE_CODE_RANGE:
      if (TYPE_LOW_BOUND (type) == TYPE_HIGH_BOUND (type))
	modula2_declaration_print (TYPE_DOMAIN_TYPE (type), "", stream, show,
				   level, flags);
      else
	{
	  struct type *target = TYPE_TARGET_TYPE (type);
	  if (target == nullptr)
	    target = type;
	  stream_puts_paged ("[", stream);
	  print_type_scalar (target, TYPE_LOW_BOUND (type), stream);
	  stream_puts_paged ("..", stream);
	  print_type_scalar (target, TYPE_HIGH_BOUND (type), stream);
	  stream_puts_paged ("]", stream);
	}
      break;
    case TYPE_CODE_ERROR:
      stream_printf_paged (stream, "%s %s", "error", "is unknown");
      break;
    case TYPE_CODE_METHOD:
      stream_printf_paged (stream, "%s %s", "method", "is unknown");
      break;
    case TYPE_CODE_REF:
      stream_puts_paged ("VAR ", stream);
      modula2_declaration_print (TYPE_TARGET_TYPE (type), "", stream, show,
				 level, flags);
      break;
    case TYPE_CODE_TYPEDEF:
      if (TYPE_NAME (type) != nullptr)
	{
	  stream_puts_paged (TYPE_NAME (type), stream);
	  stream_puts_paged (" = ", stream);
	}
      modula2_declaration_print (TYPE_TARGET_TYPE (type), "", stream, show,
				 level, flags);
      break;
    default:
      if (TYPE_NAME (type) != nullptr)
	stream_puts_paged (TYPE_NAME (type), stream);
      break;
    }
}

void
modula2_typedef_print (struct type *type, struct symbol *new_symbol,
		       struct ui_file *stream)
{
  type = check_typedef (type);
  stream_puts_paged ("TYPE ", stream);
  struct type *sym_type = SYMBOL_TYPE (new_symbol);
  // The symbol's name is written unless its type already bears the very same name; then
  // "<builtin>" stands on the left instead of repeating it.
  if (TYPE_NAME (sym_type) == nullptr
      || strcmp (TYPE_NAME (sym_type), symbol_linkage_name (new_symbol)) != 0)
    stream_printf_paged (stream, "%s = ", symbol_print_name (new_symbol));
  else
    stream_puts_paged ("<builtin> = ", stream);
  print_type_in_language (type, "", stream, 0);
  stream_puts_paged (";\n", stream);
}

/* ------------------------------------------------------------------ */
/* The value printer.  */

static const struct print_decorations modula2_decorations
  = { "", " + ", " * I", "TRUE", "FALSE", "void" };

static void
modula2_pointer_print (struct type *type, CORE_ADDR address,
		       const struct value_print_options *options,
		       struct ui_file *stream)
{
  struct kezarch *arch = type_owner_arch (type);
  struct type *elttype = check_typedef (TYPE_TARGET_TYPE (type));
  // A pointer to a procedure is left wholly to print_func_ptr_address; the text handling below is
  // for data only.
  if (TYPE_CODE (elttype) == TYPE_CODE_FUNC)
    {
      print_func_ptr_address (options, arch, address, stream);
      return;
    }
  // Format 's' asks for the text alone, so the address is left out, and with it the blank that
  // would separate the two.
  int address_printed = options->address_print && options->format != 's';
  if (address_printed)
    stream_puts_paged (format_target_address (arch, address), stream);
  // Text is read from the target only for one-byte integer elements and a nonzero address. A
  // pointer carries no element count, so -1 is passed as the length.
  if (TYPE_LENGTH (elttype) == 1 && TYPE_CODE (elttype) == TYPE_CODE_INT
      && (options->format == 0 || options->format == 's') && address != 0)
    {
      if (address_printed)
	stream_puts_paged (" ", stream);
      print_string_from_memory (TYPE_TARGET_TYPE (type), nullptr, address, -1,
				stream, options);
    }
}

// Decides between text and an element list for fixed and open arrays alike. One-byte integers
// count as text in any language, one-byte characters only while Modula-2 is current. An explicit
// format such as 'x' turns text off, so the user gets the elements one by one.
static int
is_text_element (struct type *elttype, const struct value_print_options *o)
{
  return TYPE_LENGTH (elttype) == 1
	 && (TYPE_CODE (elttype) == TYPE_CODE_INT
	     || (TYPE_CODE (elttype) == TYPE_CODE_CHAR
		 && current_language->code == language_m2))
	 && (o->format == 0 || o->format == 's');
}

/* Print the members of the set TYPE at VALADDR, a run of consecutive
   members as first..last.  */
static void
modula2_set_print (struct type *type, const kez_byte *valaddr,
		   struct ui_file *stream)
{
  struct type *range = check_typedef (TYPE_INDEX_TYPE (type));
  if (TYPE_STUB (range))
    {
      stream_puts_paged ("<incomplete type>", stream);
      return;
    }
  stream_puts_paged ("{", stream);
  LONGEST low, high;
  if (discrete_type_bounds (range, &low, &high) < 0)
    stream_puts_paged ("<error value>", stream);
  else
    {
      int need_comma = 0;
      for (LONGEST i = low; i <= high; i++)
	{
	  int element = set_type_bit_at (type, valaddr, i);
	  if (element < 0)
	    {
	      stream_puts_paged ("<error value>", stream);
	      break;
	    }
	  if (!element)
	    continue;
	  if (need_comma)
	    stream_puts_paged (", ", stream);
	  print_type_scalar (range, i, stream);
	  need_comma = 1;
	  if (i + 1 <= high && set_type_bit_at (type, valaddr, i + 1) > 0)
	    {
	      LONGEST j = i + 1;
	      while (j + 1 <= high
		     && set_type_bit_at (type, valaddr, j + 1) > 0)
		j++;
	      stream_puts_paged ("..", stream);
	      print_type_scalar (range, j, stream);
	      // J + 1 is either past HIGH or already tested and found not to be a member, so the loop
	      // can go on behind it. For a pair such as 7 and 8 the range form is used as well: 7..8.
	      i = j + 1;
	    }
	}
    }
  stream_puts_paged ("}", stream);
}

// Prints the members of all parts as one list. A run of members is kept open across the boundary
// between two parts, so members 30, 31 and 32 of a set split after 31 print as 30..32 and not as
// two entries.
static void
modula2_long_set_print (struct type *type, const kez_byte *valaddr,
			int embedded_offset, struct ui_file *stream)
{
  stream_puts_paged ("{", stream);
  LONGEST low, high;
  if (!modula2_long_set_span (type, &low, &high))
    {
      stream_printf_paged (stream, " %s }", "<unknown bounds of set>");
      return;
    }
  int field = TYPE_N_BASECLASSES (type);
  int nfields = TYPE_NFIELDS (type);
  int need_comma = 0;
  int run_open = 0;
  LONGEST run_first = 0, run_last = 0;
  struct type *run_type = nullptr;
  // Ends the current run. The first member was printed when the run opened, so only a run of two
  // or more needs "..last" added. Calling it with no run open does nothing, which lets the loop
  // call it for each absent element.
  auto close_run = [&] () {
    if (run_open && run_last > run_first)
      {
	stream_puts_paged ("..", stream);
	print_type_scalar (run_type, run_last, stream);
      }
    run_open = 0;
  };
  while (field < nfields)
    {
      struct type *part = TYPE_FIELD_TYPE (type, field);
      struct type *range = TYPE_INDEX_TYPE (part);
      LONGEST plow, phigh;
      if (discrete_type_bounds (range, &plow, &phigh) < 0)
	break;
      struct type *elt = TYPE_TARGET_TYPE (range);
      if (elt == nullptr)
	elt = range;
      // Each part has its own bytes within the struct. Elements are still numbered by the part's
      // own range, so element 32 is looked up as 32 in the second part and not as 0.
      const kez_byte *bits
	= valaddr + embedded_offset + TYPE_FIELD_BITPOS (type, field) / 8;
      for (LONGEST e = plow; e <= phigh; e++)
	{
	  int member = set_type_bit_at (part, bits, e);
	  if (member < 0)
	    raise_error ("bit test is out of range");
	  if (member)
	    {
	      if (!run_open)
		{
		  if (need_comma)
		    stream_puts_paged (", ", stream);
		  print_type_scalar (elt, e, stream);
		  need_comma = 1;
		  run_open = 1;
		  run_first = e;
		  // The type is remembered with the run, since close_run may be called after ELT has gone
		  // out of scope.
		  run_type = elt;
		}
	      run_last = e;
	    }
	  else
	    close_run ();
	}
      field++;
    }
  // A run that reaches the last element is not followed by an absent one, so it has to be ended
  // here, before the closing brace.
  close_run ();
  stream_puts_paged ("}", stream);
}

void
modula2_contents_print (struct type *type, const kez_byte *valaddr,
			int embedded_offset, CORE_ADDR address,
			struct ui_file *stream, int recurse,
			const struct value *val,
			const struct value_print_options *options)
{
  // REAL, with typedefs stripped, drives the choice of case. TYPE is still passed to the general
  // printers, which thus receive the type as declared.
  struct type *real = check_typedef (type);
  switch (TYPE_CODE (real))
    {
    case TYPE_CODE_PTR:
      {
	CORE_ADDR addr
	  = typed_bytes_to_address (real, valaddr + embedded_offset);
	if (TYPE_CONST (real))
	  {
	    stream_printf_paged (
	      stream,
	      "[%s] : ", format_target_address (type_owner_arch (real), addr));
	    struct type *target = check_typedef (TYPE_TARGET_TYPE (real));
	    if (TYPE_CODE (target) == TYPE_CODE_UNDEF)
	      stream_puts_paged ("???", stream);
	    else
	      value_print_with_language (
		value_at_address (TYPE_TARGET_TYPE (real), addr), stream,
		recurse, options, current_language);
	  }
	else if (options->format && options->format != 's')
	  val_print_scalar_formatted (type, valaddr, embedded_offset, val,
				      options, 0, stream);
	else
	  modula2_pointer_print (real, addr, options, stream);
	break;
      }

    case TYPE_CODE_ARRAY:
      {
	struct type *elttype = check_typedef (TYPE_TARGET_TYPE (real));
	if (TYPE_LENGTH (real) > 0 && TYPE_LENGTH (elttype) > 0)
	  {
	    unsigned int eltlen = TYPE_LENGTH (elttype);
	    // The element count comes from the sizes, not from the index range: 40 bytes of 4-byte
	    // elements are 10. The test above rules out a division by zero.
	    unsigned int len = TYPE_LENGTH (real) / eltlen;
	    if (options->pretty_arrays)
	      stream_printf_paged (stream, "%*s", 2 + 2 * recurse, "");
	    if (is_text_element (elttype, options))
	      {
		// With null_stop the text ends before the first zero byte. Indexing by K alone is right
		// because is_text_element accepts only one-byte elements. Without a zero byte, LEN becomes
		// the smaller of itself and the element limit.
		if (options->null_stop)
		  {
		    unsigned int k;
		    for (k = 0; k < len && k < options->elements_limit; k++)
		      if (valaddr[embedded_offset + k] == 0)
			break;
		    len = k;
		  }
		current_language->print_string (
		  stream, TYPE_TARGET_TYPE (real), valaddr + embedded_offset,
		  len, nullptr, 0, options);
	      }
	    else
	      {
		stream_puts_paged ("{", stream);
		print_array_elements (type, valaddr, embedded_offset, address,
				      stream, recurse, val, options, 0);
		stream_puts_paged ("}", stream);
	      }
	    break;
	  }
	// An array without a size has no contents to show, so its address is printed as a pointer
	// would be.
	modula2_pointer_print (real, address + embedded_offset, options,
			       stream);
	break;
      }

    case TYPE_CODE_UNION:
      // Only a nested union is shortened; one printed at the top level is shown in full whatever
      // the setting.
      if (recurse > 0 && !options->union_print)
	{
	  stream_puts_paged ("{...}", stream);
	  break;
	}
      /* Fall through.  */
    case TYPE_CODE_STRUCT:
      // The special structs are tested in the same order as in the type printer, and ordinary
      // records and unions are left to cxx_print_object_members.
      if (modula2_long_set_test (real))
	modula2_long_set_print (real, valaddr, embedded_offset, stream);
      else if (modula2_unbounded_array_test (real))
	{
	  struct type *ptr_type = TYPE_FIELD_TYPE (real, 0);
	  CORE_ADDR addr = typed_bytes_to_address (
	    ptr_type,
	    valaddr + embedded_offset + TYPE_FIELD_BITPOS (real, 0) / 8);
	  struct type *elttype = TYPE_TARGET_TYPE (ptr_type);
	  // The highest index comes from field 1 of the struct. As indexes start at 0, the array has
	  // HIGH + 1 elements: a HIGH of 4 means five of them.
	  LONGEST high
	    = field_bits_to_long (real, valaddr + embedded_offset, 1);
	  stream_puts_paged ("{", stream);
	  if (TYPE_LENGTH (check_typedef (elttype)) > 0)
	    {
	      if (options->pretty_arrays)
		stream_printf_paged (stream, "%*s", 2 + 2 * recurse, "");
	      if (is_text_element (check_typedef (elttype), options))
		print_string_from_memory (elttype, nullptr, addr,
					  (int) (high + 1), stream, options);
	      else
		{
		  // The elements are not in the struct but in target memory, so an array type 0..HIGH is
		  // made up and a lazy value placed at the data address, for print_array_elements to work
		  // on.
		  struct type *array = array_type_for_range (elttype, 0, high);
		  struct value *v = value_at_address_lazy (array, addr);
		  stream_puts_paged ("{", stream);
		  print_array_elements (array, value_contents_for_display (v),
					value_embedded_offset_of (v), addr,
					stream, recurse, v, options, 0);
		  stream_puts_paged ("}", stream);
		}
	    }
	  stream_printf_paged (stream, ", HIGH = %d}", (int) high);
	}
      else
	cxx_print_object_members (real, real, valaddr, embedded_offset,
				  address, stream, recurse, val, options,
				  nullptr, 0);
      break;

    case TYPE_CODE_SET:
      modula2_set_print (real, valaddr + embedded_offset, stream);
      break;

    case TYPE_CODE_RANGE:
      // The bytes can be read as the target type only if both sizes agree. A range stored in fewer
      // bytes than its target falls through to the general printer, which is given the range type
      // itself.
      if (TYPE_TARGET_TYPE (real) != nullptr
	  && TYPE_LENGTH (real) == TYPE_LENGTH (TYPE_TARGET_TYPE (real)))
	{
	  modula2_contents_print (TYPE_TARGET_TYPE (real), valaddr,
				  embedded_offset, address, stream, recurse,
				  val, options);
	  break;
	}
      /* Fall through.  */
    default:
      generic_val_print (type, valaddr, embedded_offset, address, stream,
			 recurse, val, options, &modula2_decorations);
      break;
    }
  stream_flush (stream);
}

/* ------------------------------------------------------------------ */
/* The record.  */

static const struct op_print modula2_operator_table[]
  = { { "+", BINOP_ADD, PREC_ADD, 0 },
      { "+", UNOP_PLUS, PREC_PREFIX, 0 },
      { "-", BINOP_SUB, PREC_ADD, 0 },
      { "-", UNOP_NEG, PREC_PREFIX, 0 },
      { "*", BINOP_MUL, PREC_MUL, 0 },
      { "/", BINOP_DIV, PREC_MUL, 0 },
      { "DIV", BINOP_INTDIV, PREC_MUL, 0 },
      { "MOD", BINOP_REM, PREC_MUL, 0 },
      { ":=", BINOP_ASSIGN, PREC_ASSIGN, 1 },
      { "OR", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, 0 },
      { "AND", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, 0 },
      { "NOT", UNOP_LOGICAL_NOT, PREC_PREFIX, 0 },
      { "=", BINOP_EQUAL, PREC_EQUAL, 0 },
      { "<>", BINOP_NOTEQUAL, PREC_EQUAL, 0 },
      { "<=", BINOP_LEQ, PREC_ORDER, 0 },
      { ">=", BINOP_GEQ, PREC_ORDER, 0 },
      { ">", BINOP_GTR, PREC_ORDER, 0 },
      { "<", BINOP_LESS, PREC_ORDER, 0 },
      { "^", UNOP_IND, PREC_PREFIX, 0 },
      { "@", BINOP_REPEAT, PREC_REPEAT, 0 },
      { "CAP", UNOP_CAP, PREC_BUILTIN_FUNCTION, 0 },
      { "CHR", UNOP_CHR, PREC_BUILTIN_FUNCTION, 0 },
      { "ORD", UNOP_ORD, PREC_BUILTIN_FUNCTION, 0 },
      { "FLOAT", UNOP_FLOAT, PREC_BUILTIN_FUNCTION, 0 },
      { "HIGH", UNOP_HIGH, PREC_BUILTIN_FUNCTION, 0 },
      { "MAX", UNOP_MAX, PREC_BUILTIN_FUNCTION, 0 },
      { "MIN", UNOP_MIN, PREC_BUILTIN_FUNCTION, 0 },
      { "ODD", UNOP_ODD, PREC_BUILTIN_FUNCTION, 0 },
      { "TRUNC", UNOP_TRUNC, PREC_BUILTIN_FUNCTION, 0 },
      { nullptr, OP_NULL, PREC_BUILTIN_FUNCTION, 0 } };

// Only evaluation is specific to Modula-2; the other expression hooks are the shared ones.
// modula2_evaluate_operation in turn passes on all but subscripts and HIGH.
static const struct expression_ops modula2_expression_ops
  = { print_subexp_standard,	operator_length_standard,
      operator_check_standard,	opcode_name_default,
      subexp_dump_body_default, modula2_evaluate_operation };

// The entries are matched to the fields of language_descriptor by position alone, so a new hook
// has to go into its exact place, and a null pointer keeps the place of a hook that is not
// supplied.
const struct language_descriptor m2_language_defn
  = { "modula-2",
      "Modula-2",
      language_m2,
      range_check_on,
      case_sensitive_on,
      array_row_major,
      macro_expansion_no,
      &modula2_expression_ops,
      m2_parse,
      modula2_syntax_error,
      post_parser_none,
      modula2_char_print,
      modula2_string_print,
      modula2_char_emit,
      modula2_declaration_print,
      modula2_typedef_print,
      modula2_contents_print,
      c_print_value_top,
      default_read_var_value,
      nullptr,
      nullptr,
      language_nonlocal_symbol_search_basic,
      complete_type_lookup_basic,
      nullptr,
      nullptr,
      modula2_operator_table,
      0,
      0,
      default_word_break_chars,
      symbol_completion_list_default,
      modula2_arch_types_setup,
      default_print_array_index,
      language_pass_by_reference_never,
      c_string_value_read,
      nullptr,
      language_symbols_iterate_default,
      nullptr,
      LANG_MAGIC };

void
_initialize_m2_lang (void)
{
  // The key is registered before the language, because modula2_arch_types_setup, one of the hooks
  // in the record, needs it to find the type table.
  modula2_type_data = kezarch_data_register_post (modula2_type_table_build);
  language_register (&m2_language_defn);
}
