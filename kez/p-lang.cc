/* Pascal: the language record "pascal", its primitive types, the
   printing of characters and strings in Pascal notation (quoted runs and
   #codes) and the recognition of the string records Pascal compilers
   write.  */

#include "defs.h"
#include "init.h"
#include "p-lang.h"

#include "byte-order.h"
#include "c-lang.h"
#include "expression.h"
#include "findvar.h"
#include "frame-values.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "minsyms.h"
#include "pager.h"
#include "language-code.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cstring>

// Gives the debugger its Pascal support: it recognises string records, prints characters and
// strings in Pascal notation, finds the main program's symbol and lists the primitive types.
// _initialize_pascal_lang registers one descriptor, whose function pointers lead to the printers
// and the type setup here. The printers share pascal_char_in_run, which opens and closes quotes
// according to an in_quotes flag held by its caller, so the caller must close a quote still open
// at the end.
int
pascal_string_record_layout (struct type *type, int *length_pos,
			     int *length_size, int *string_pos,
			     struct type **char_type, const char **arrayname)
{
  // Returns 0 for anything but a known layout and then leaves the outputs untouched; otherwise
  // returns the number of fields, 2 or 3. Each output pointer may be null.
  if (type == nullptr || TYPE_CODE (type) != TYPE_CODE_STRUCT)
    return 0;
  auto named = [&] (int i, const char *name) {
    return TYPE_FIELD_NAME (type, i) != nullptr
	   && strcmp (TYPE_FIELD_NAME (type, i), name) == 0;
  };
  if (TYPE_NFIELDS (type) == 2 && named (0, "length") && named (1, "st"))
    {
      // Field positions are in bits, the results in bytes: a bit position of 8 gives 1.
      if (length_pos)
	*length_pos = TYPE_FIELD_BITPOS (type, 0) / 8;
      if (length_size)
	*length_size = TYPE_LENGTH (TYPE_FIELD_TYPE (type, 0));
      if (string_pos)
	*string_pos = TYPE_FIELD_BITPOS (type, 1) / 8;
      if (char_type)
	*char_type = TYPE_TARGET_TYPE (TYPE_FIELD_TYPE (type, 1));
      if (arrayname)
	*arrayname = TYPE_FIELD_NAME (type, 1);
      return 2;
    }
  // Only the first two field names are tested; the third field is taken as the text whatever its
  // name, which arrayname reports.
  if (TYPE_NFIELDS (type) == 3 && named (0, "Capacity") && named (1, "length"))
    {
      if (length_pos)
	*length_pos = TYPE_FIELD_BITPOS (type, 1) / 8;
      if (length_size)
	*length_size = TYPE_LENGTH (TYPE_FIELD_TYPE (type, 1));
      if (string_pos)
	*string_pos = TYPE_FIELD_BITPOS (type, 2) / 8;
      if (char_type)
	{
	  *char_type = TYPE_TARGET_TYPE (TYPE_FIELD_TYPE (type, 2));
	  // The text field's target may itself be an array, so one more level is taken off to reach
	  // the character type.
	  if (TYPE_CODE (*char_type) == TYPE_CODE_ARRAY)
	    *char_type = TYPE_TARGET_TYPE (*char_type);
	}
      if (arrayname)
	*arrayname = TYPE_FIELD_NAME (type, 2);
      return 3;
    }
  return 0;
}

/* ------------------------------------------------------------------ */
/* Characters and strings.  */

static int
printed_literally (int c)
{
  // Codes 32 to 126 and 160 to 255 print as they are; with sevenbit_strings the upper range goes
  // as well. So 200 is literal or becomes #200 depending on that setting.
  return c == '\''
	 || (c >= 32 && c <= 255 && !(c >= 127 && c <= 159)
	     && (!sevenbit_strings || c <= 127));
}

static void
pascal_char_in_run (int c, struct ui_file *stream, int *in_quotes)
{
  // A quote opens before the first literal character and closes before a code, so a, code 10, b
  // comes out as 'a'#10'b' once the caller adds the last quote. A quote character inside a run is
  // doubled.
  if (printed_literally (c))
    {
      if (!*in_quotes)
	stream_puts_paged ("'", stream);
      *in_quotes = 1;
      if (c == '\'')
	stream_puts_paged ("''", stream);
      else
	stream_printf_paged (stream, "%c", c);
    }
  else
    {
      if (*in_quotes)
	stream_puts_paged ("'", stream);
      *in_quotes = 0;
      stream_printf_paged (stream, "#%d", (unsigned int) c);
    }
}

void
pascal_char_emit (int c, struct type *, struct ui_file *stream, int)
{
  // A lone character starts its own run, so a single quote prints as four: opening, doubled,
  // closing.
  int in_quotes = 0;
  pascal_char_in_run (c, stream, &in_quotes);
  if (in_quotes)
    stream_puts_paged ("'", stream);
}

void
pascal_char_print (int c, struct type *type, struct ui_file *stream)
{
  pascal_char_emit (c, type, stream, '\'');
}

void
pascal_string_print (struct ui_file *stream, struct type *type,
		     const kez_byte *string, unsigned int length, const char *,
		     int force_ellipses,
		     const struct value_print_options *options)
{
  enum bfd_endian byte_order = kezarch_byte_order (type_owner_arch (type));
  int width = TYPE_LENGTH (type);
  auto char_at = [&] (unsigned int i) {
    return (int) bytes_to_unsigned (string + i * width, width, byte_order);
  };

  // One trailing zero character is taken as a terminator and not shown, unless an ellipsis is
  // forced. Testing length first keeps length - 1 from wrapping round.
  if (!force_ellipses && length > 0 && char_at (length - 1) == 0)
    length--;
  if (length == 0)
    {
      stream_puts_paged ("''", stream);
      return;
    }

  unsigned int things_printed = 0;
  int in_quotes = 0;
  int need_comma = 0;
  unsigned int i;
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
      int c = char_at (i);
      while (rep1 < length && char_at (rep1) == c)
	{
	  ++rep1;
	  ++reps;
	}
      // A run longer than the threshold is printed once with its count, outside the current
      // quotes. With a threshold of 10, ab, twelve x and y give 'ab', 'x' <repeats 12 times>, 'y'.
      if (reps > options->repeats_threshold)
	{
	  if (in_quotes)
	    {
	      stream_puts_paged ("', ", stream);
	      in_quotes = 0;
	    }
	  pascal_char_print (c, type, stream);
	  stream_printf_paged (stream, " <repeats %u times>", reps);
	  // Stops on the last repeated character, as the loop's ++i then steps past the run.
	  i = rep1 - 1;
	  // The whole run costs only the threshold against elements_limit, however long it is.
	  things_printed += options->repeats_threshold;
	  need_comma = 1;
	}
      else
	{
	  if (!in_quotes && printed_literally (c))
	    {
	      stream_puts_paged ("'", stream);
	      in_quotes = 1;
	    }
	  pascal_char_in_run (c, stream, &in_quotes);
	  ++things_printed;
	}
    }

  if (in_quotes)
    stream_puts_paged ("'", stream);
  // i falls short of length only when elements_limit ended the loop, so a string that just fits
  // gets no dots.
  if (force_ellipses || i < length)
    stream_puts_paged ("...", stream);
}

const char *
pascal_program_entry_name (void)
{
  // Without this symbol neither main name is tried, so a program that merely defines
  // pascal_main_program is not taken for Pascal. The null result means no entry name was found.
  if (minsym_lookup_by_name ("_p_initialize", nullptr, nullptr).minsym
      == nullptr)
    return nullptr;
  if (minsym_lookup_by_name ("_p__M0_main_program", nullptr, nullptr).minsym
      != nullptr)
    return "_p__M0_main_program";
  if (minsym_lookup_by_name ("pascal_main_program", nullptr, nullptr).minsym
      != nullptr)
    return "pascal_main_program";
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* The record.  */

static const struct op_print pascal_operator_table[]
  = { { ",", BINOP_COMMA, PREC_COMMA, 0 },
      { ":=", BINOP_ASSIGN, PREC_ASSIGN, 1 },
      { "or", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, 0 },
      { "xor", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, 0 },
      { "and", BINOP_BITWISE_AND, PREC_BITWISE_AND, 0 },
      { "=", BINOP_EQUAL, PREC_EQUAL, 0 },
      { "<>", BINOP_NOTEQUAL, PREC_EQUAL, 0 },
      { "<=", BINOP_LEQ, PREC_ORDER, 0 },
      { ">=", BINOP_GEQ, PREC_ORDER, 0 },
      { ">", BINOP_GTR, PREC_ORDER, 0 },
      { "<", BINOP_LESS, PREC_ORDER, 0 },
      { "shr", BINOP_RSH, PREC_SHIFT, 0 },
      { "shl", BINOP_LSH, PREC_SHIFT, 0 },
      { "+", BINOP_ADD, PREC_ADD, 0 },
      { "-", BINOP_SUB, PREC_ADD, 0 },
      { "*", BINOP_MUL, PREC_MUL, 0 },
      { "/", BINOP_DIV, PREC_MUL, 0 },
      { "div", BINOP_INTDIV, PREC_MUL, 0 },
      { "mod", BINOP_REM, PREC_MUL, 0 },
      { "@", BINOP_REPEAT, PREC_REPEAT, 0 },
      { "-", UNOP_NEG, PREC_PREFIX, 0 },
      { "not", UNOP_LOGICAL_NOT, PREC_PREFIX, 0 },
      { "^", UNOP_IND, PREC_SUFFIX, 1 },
      { "@", UNOP_ADDR, PREC_PREFIX, 0 },
      { "sizeof", UNOP_SIZEOF, PREC_PREFIX, 0 },
      { nullptr, OP_NULL, PREC_PREFIX, 0 } };

static void
pascal_arch_types_setup (struct kezarch *arch, struct language_arch_info *info)
{
  const struct builtin_type *bt = builtin_type (arch);
  struct type *list[] = {
    bt->int_type,
    bt->long_type,
    bt->short_type,
    bt->char_type,
    bt->float_type,
    bt->double_type,
    bt->void_type,
    bt->long_long_type,
    bt->signed_char_type,
    bt->unsigned_char_type,
    bt->unsigned_short_type,
    bt->unsigned_int_type,
    bt->unsigned_long_type,
    bt->unsigned_long_long_type,
    bt->long_double_type,
    bt->complex_type,
    bt->double_complex_type,
  };
  const int count = (int) (sizeof list / sizeof list[0]);
  // The list above lives on the stack, so it is copied into storage obtained through ARCH. The
  // slot past the 17 types stays null from the zeroed allocation and marks the end.
  struct type **types = (struct type **) kezarch_obstack_zalloc (
    arch, (count + 1) * sizeof (struct type *));
  for (int i = 0; i < count; ++i)
    types[i] = list[i];
  info->primitive_types = types;
  info->string_char_type = bt->char_type;
  // The boolean type is not in the list; it is given by name here, with bool_type as the default.
  info->bool_type_symbol = "boolean";
  info->bool_type_default = bt->bool_type;
}

// Initialised by position, so the entries, null ones included, must keep the order of the fields
// in language_descriptor.
const struct language_descriptor pascal_language_defn
  = { "pascal",
      "Pascal",
      language_pascal,
      range_check_on,
      case_sensitive_on,
      array_row_major,
      macro_expansion_no,
      &expression_ops_standard,
      pascal_parse,
      pascal_syntax_error,
      post_parser_none,
      pascal_char_print,
      pascal_string_print,
      pascal_char_emit,
      pascal_declaration_print,
      pascal_typedef_print,
      pascal_contents_print,
      pascal_top_value_print,
      default_read_var_value,
      nullptr,
      "this",
      language_nonlocal_symbol_search_basic,
      complete_type_lookup_basic,
      nullptr,
      nullptr,
      pascal_operator_table,
      1,
      0,
      default_word_break_chars,
      symbol_completion_list_default,
      pascal_arch_types_setup,
      default_print_array_index,
      language_pass_by_reference_never,
      c_string_value_read,
      nullptr,
      language_symbols_iterate_default,
      nullptr,
      LANG_MAGIC };

const struct language_name_functions pascal_language_names
  = { .main_name = pascal_program_entry_name };

void
_initialize_pascal_lang (void)
{
  // Passes the descriptor's address, which stays valid because the object has static storage.
  language_register (&pascal_language_defn);
}
