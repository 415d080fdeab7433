/* The commands that look at data: print, call, output, assignment, x,
   printf and eval, the auto-display list and the symbol and address
   information commands; the format letters and the symbolic form of
   addresses.  */
#include "defs.h"
#include "init.h"
#include "valprint.h"

#include "annotate.h"
#include "block.h"
#include "charset.h"
#include "common/format.h"
#include "common/print-utils.h"
#include "current-target.h"
#include "dfp.h"
#include "disassembly.h"
#include "exceptions.h"
#include "expression.h"
#include "linespec.h"
#include "findvar.h"
#include "frame.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language-code.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "pager.h"
#include "symbolic-address.h"
#include "symtab.h"
#include "top-access.h"
#include "ui-file.h"
#include "symfile.h"
#include "source.h"
#include "utils.h"
#include "byte-order.h"
#include "value.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "front-end-access.h"

#include <demangle.h>
#include <libiberty.h>
#include <obstack.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

char last_format = 0;
char last_size = 'w';
CORE_ADDR next_address;
struct kezarch *next_arch;
static CORE_ADDR last_examine_address;
static struct value *last_examine_value;
static int branch_delay_count;

/* ------------------------------------------------------------------ */
/* Formats.  */

/* Decode the format "[COUNT][LETTERS]" at *TEXT, advancing it past the
   format and the blanks after it: a size letter (b, h, w, g), 'r' for raw
   and a format letter; a missing letter or size takes OFORMAT and OSIZE,
   or the size that suits the letter.  An error for a count an int cannot
   hold.  */
struct format_request
format_decode (const char **text, int oformat, int osize)
{
  struct format_request val;
  const char *p = *text;

  val.letter = '?';
  val.size = '?';
  val.count = 1;
  val.raw = 0;

  /* A count that an int cannot hold is refused, not wrapped.  */
  const char *digits = p;
  unsigned long long count = 0;
  while (*p >= '0' && *p <= '9')
    {
      if (count <= (unsigned long long) INT_MAX)
	count = count * 10 + (unsigned long long) (*p - '0');
      p++;
    }
  if (p != digits)
    {
      if (count > (unsigned long long) INT_MAX)
	raise_error ("Item count %.*s is too large.", (int) (p - digits),
		     digits);
      val.count = (int) count;
    }

  while (*p >= 'a' && *p <= 'z')
    {
      if (*p == 'b' || *p == 'h' || *p == 'w' || *p == 'g')
	val.size = *p++;
      else if (*p == 'r')
	{
	  val.raw = 1;
	  p++;
	}
      else
	val.letter = *p++;
    }

  while (*p == ' ' || *p == '\t')
    p++;
  *text = p;

  if (val.letter == '?')
    {
      if (val.size == '?')
	{
	  val.letter = oformat;
	  val.size = osize;
	}
      else
	val.letter = oformat == 'i' ? 'x' : oformat;
    }
  else if (val.size == '?')
    switch (val.letter)
      {
      case 'a':
	val.size = osize ? 'a' : osize;
	break;
      case 'c':
	val.size = osize ? 'b' : osize;
	break;
      case 'f':
	if (osize == 'w' || osize == 'g')
	  val.size = osize;
	else
	  val.size = osize ? 'g' : osize;
	break;
      case 's':
	val.size = '\0';
	break;
      default:
	val.size = osize;
	break;
      }
  return val;
}

void
format_validate (struct format_request fmt, const char *cmdname)
{
  if (fmt.size != 0)
    raise_error ("Size letters are meaningless in \"%s\" command.", cmdname);
  if (fmt.count != 1)
    raise_error ("Item count other than 1 is meaningless in \"%s\" command.",
		 cmdname);
  if (fmt.letter == 'i')
    raise_error ("Format letter \"%c\" is meaningless in \"%s\" command.",
		 fmt.letter, cmdname);
}

struct type *
float_type_from_length (struct type *type)
{
  struct kezarch *arch = type_owner_arch (type);
  if (arch == nullptr)
    return type;
  const struct builtin_type *bt = builtin_type (arch);
  unsigned int len = TYPE_LENGTH (type);
  if (len == TYPE_LENGTH (bt->float_type))
    return bt->float_type;
  if (len == TYPE_LENGTH (bt->double_type))
    return bt->double_type;
  if (len == TYPE_LENGTH (bt->long_double_type))
    return bt->long_double_type;
  return type;
}

/* Print the scalar of TYPE at VALADDR on STREAM in the format letter of
   OPTIONS, SIZE (a size letter, or 0 for the type's own) choosing the
   width of a hex, octal, decimal or binary digit string: an integer wider
   than a LONGEST prints digit by digit from its bytes; a pointer is as
   wide as an address.  The string format is an internal error here.  */
void
print_scalar_formatted (const kez_byte *valaddr, struct type *type,
			const struct value_print_options *options, int size,
			struct ui_file *stream)
{
  struct kezarch *arch = type_owner_arch (type);
  unsigned int len = TYPE_LENGTH (type);
  enum bfd_endian byte_order
    = arch != nullptr ? kezarch_byte_order (arch) : BFD_ENDIAN_LITTLE;
  int format = options->format;

  if (format == 's')
    raise_internal_error (__FILE__, __LINE__, "%s: %s",
			  "print_scalar_formatted",
			  "the string format reached the scalar printer");

  if (len > sizeof (LONGEST)
      && (TYPE_CODE (type) == TYPE_CODE_INT
	  || TYPE_CODE (type) == TYPE_CODE_ENUM))
    switch (format)
      {
      case 'o':
	print_octal_bytes (stream, valaddr, len, byte_order);
	return;
      case 'u':
      case 'd':
	print_decimal_bytes (stream, valaddr, len, byte_order);
	return;
      case 't':
	print_binary_bytes (stream, valaddr, len, byte_order);
	return;
      case 'x':
	print_bytes_as_hex (stream, valaddr, len, byte_order);
	return;
      case 'c':
	print_char_bytes (stream, type, valaddr, len, byte_order);
	return;
      default:
	break;
      }

  LONGEST val_long = 0;
  if (format != 'f')
    val_long = typed_bytes_to_long (type, valaddr);

  if (TYPE_CODE (type) == TYPE_CODE_PTR && arch != nullptr)
    len = kezarch_addr_bit (arch) / KEZ_TARGET_CHAR_BIT;

  if (len < sizeof (LONGEST) && !(format == 'd' && !TYPE_UNSIGNED (type)))
    val_long &= ((LONGEST) 1 << (KEZ_TARGET_CHAR_BIT * len)) - 1;

  switch (format)
    {
    case 'x':
      if (!size)
	print_longest_formatted (stream, 'x', 1, val_long);
      else
	switch (size)
	  {
	  case 'b':
	  case 'h':
	  case 'w':
	  case 'g':
	    print_longest_formatted (stream, size, 1, val_long);
	    break;
	  default:
	    raise_error ("Undefined output size \"%c\".", size);
	  }
      break;

    case 'd':
      print_longest_formatted (stream, 'd', 1, val_long);
      break;

    case 'u':
      print_longest_formatted (stream, 'u', 0, val_long);
      break;

    case 'o':
      if (val_long)
	print_longest_formatted (stream, 'o', 1, val_long);
      else
	stream_puts_paged ("0", stream);
      break;

    case 'a':
      print_code_address (arch, typed_bytes_to_address (type, valaddr),
			  stream);
      break;

    case 'c':
      {
	struct value_print_options opts = *options;
	opts.format = 0;
	const struct builtin_type *bt = builtin_type (arch);
	struct type *char_type = TYPE_UNSIGNED (type)
				   ? bt->true_unsigned_char_type
				   : bt->true_char_type;
	value_print_top (value_from_integer (char_type, val_long), stream,
			 &opts);
      }
      break;

    case 'f':
      print_float_bytes (valaddr, float_type_from_length (type), stream);
      break;

    case 't':
      {
	int width;
	switch (size)
	  {
	  case 'b':
	    width = 8;
	    break;
	  case 'h':
	    width = 16;
	    break;
	  case 'w':
	    width = 32;
	    break;
	  case 'g':
	    width = 64;
	    break;
	  case 0:
	    width = 64;
	    break;
	  default:
	    raise_error ("Undefined output size \"%c\".", size);
	  }
	std::string bits;
	for (int i = width - 1; i >= 0; i--)
	  bits += ((ULONGEST) val_long >> i) & 1 ? '1' : '0';
	if (!size)
	  {
	    size_t first = bits.find ('1');
	    bits = first == std::string::npos ? "0" : bits.substr (first);
	  }
	stream_puts_paged (bits.c_str (), stream);
      }
      break;

    case 'z':
      print_bytes_as_hex (stream, valaddr, TYPE_LENGTH (type), byte_order);
      break;

    case 0:
      raise_internal_error (__FILE__, __LINE__,
			    "failed internal consistency check");

    default:
      raise_error ("Undefined output format \"%c\".", format);
    }
}

/* Print VAL on STREAM as OPTIONS and SIZE (a size letter, or 0) ask, and
   set the next address of the examine command after it: with a size, the
   string and instruction formats read from VAL's address; a value without
   a format, a reference, an array, a string or an aggregate prints as its
   language prints it; anything else as a formatted scalar.  */
void
print_formatted (struct value *val, int size,
		 const struct value_print_options *options,
		 struct ui_file *stream)
{
  struct type *type = check_typedef (value_type (val));
  int len = TYPE_LENGTH (type);

  if (value_lval_const (val) == lval_memory)
    next_address = value_location_address (val) + len;

  if (size)
    {
      switch (options->format)
	{
	case 's':
	  {
	    struct type *elttype = value_type (val);
	    next_address = value_location_address (val)
			   + print_string_from_memory (
			       elttype, nullptr, value_location_address (val),
			       -1, stream, options)
			       * len;
	  }
	  return;
	case 'i':
	  pager_wrap_point ("    ");
	  next_address = value_location_address (val)
			 + insn_print_one (type_owner_arch (type),
					   value_location_address (val),
					   stream, &branch_delay_count);
	  return;
	default:
	  break;
	}
    }

  if (options->format == 0 || options->format == 's'
      || TYPE_CODE (type) == TYPE_CODE_REF
      || TYPE_CODE (type) == TYPE_CODE_ARRAY
      || TYPE_CODE (type) == TYPE_CODE_STRING
      || TYPE_CODE (type) == TYPE_CODE_STRUCT
      || TYPE_CODE (type) == TYPE_CODE_UNION
      || TYPE_CODE (type) == TYPE_CODE_NAMESPACE)
    value_print_top (val, stream, options);
  else
    val_print_scalar_formatted (type, value_contents_for_display (val),
				value_embedded_offset_of (val), val, options,
				size, stream);
}

/* ------------------------------------------------------------------ */
/* Symbolic addresses.  */

int
print_address_with_options (const struct value_print_options *options,
			    struct kezarch *arch, CORE_ADDR addr,
			    struct ui_file *stream, int do_demangle)
{
  if (options->address_print)
    {
      stream_puts_paged (format_target_address (arch, addr), stream);
      print_address_symbolic_form (arch, addr, stream, do_demangle, " ");
      return 1;
    }
  return print_address_symbolic_form (arch, addr, stream, do_demangle, "");
}

/* Print "NAME = value" (the symbol's print name when NAME is null) of
   the variable VAR as read in FRAME on STREAM, indented by 2 * INDENT
   spaces, and a newline; an error reading it prints in place of the
   value.  */
void
variable_print_with_value (const char *name, struct symbol *var,
			   struct stack_frame *frame, struct ui_file *stream,
			   int indent)
{
  if (name == nullptr)
    name = symbol_print_name (var);
  stream_printf_paged (
    stream, "%s%s = ", std::string (2 * indent, ' ').c_str (), name);

  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct value_print_options opts;
    print_options_user (&opts);
    opts.deref_refs = 1;
    struct value *val = read_var_value (var, frame);
    value_print_with_language (val, stream, indent, &opts, current_language);
  });
  if (rec.reason < 0)
    stream_printf_paged (stream, "<error reading variable %s (%s)>", name,
			 rec.message != nullptr ? rec.message : "");
  stream_puts_paged ("\n", stream);
}

void
next_examine_address_set (struct kezarch *arch, CORE_ADDR addr)
{
  next_arch = arch;
  next_address = addr;
  set_internalvar (
    internalvar_lookup_or_create ("_"),
    value_from_pointer (builtin_type (arch)->data_pointer_type, addr));
}

/* ------------------------------------------------------------------ */
/* print, call, output and assignment.  */

/* Free an expression when the scope ends.  */
struct expression_deleter
{
  void
  operator() (struct expression *exp) const
  {
    mem_free (exp);
  }
};
typedef std::unique_ptr<struct expression, expression_deleter> expression_up;

/* "print[/FMT] [EXP]": evaluate EXP (the last value of the history when
   there is none), record it in the value history and print "$N = value"
   in the format FMT, which becomes the last format; a void value prints
   only when VOIDPRINT.  */
static void
print_command_1 (const char *exp, int voidprint)
{
  struct format_request fmt;
  struct value *val;

  if (exp != nullptr && *exp == '/')
    {
      exp++;
      fmt = format_decode (&exp, last_format, 0);
      format_validate (fmt, "print");
      last_format = fmt.letter;
    }
  else
    {
      fmt.count = 1;
      fmt.letter = 0;
      fmt.size = 0;
      fmt.raw = 0;
    }

  if (exp != nullptr && *exp != '\0')
    {
      expression_up expr (expression_parse (exp));
      val = expression_evaluate (expr.get ());
    }
  else
    val = value_history_get (0);

  if (voidprint
      || (val != nullptr && value_type (val) != nullptr
	  && TYPE_CODE (value_type (val)) != TYPE_CODE_VOID))
    {
      int histindex = value_history_record (val);
      annotate_value_history_begin (histindex, value_type (val));
      stdout_printf_paged ("$%d = ", histindex);
      annotate_value_history_value ();

      struct value_print_options opts;
      print_options_formatted (&opts, fmt.letter);
      opts.raw = fmt.raw;
      print_formatted (val, fmt.size, &opts, stdout_stream);
      stdout_printf_paged ("\n");
      annotate_value_history_end ();
    }
}

static void
print_command (char *exp, int)
{
  print_command_1 (exp, 1);
}

static void
call_command (char *exp, int)
{
  print_command_1 (exp, 0);
}

/* "output[/FMT] EXP": evaluate EXP and print its value in the format
   FMT, recording nothing and printing no newline.  */
void
output_expression_command (const char *exp, int)
{
  struct format_request fmt;
  fmt.letter = 0;
  fmt.size = 0;
  fmt.count = 1;
  fmt.raw = 0;

  if (exp != nullptr && *exp == '/')
    {
      exp++;
      fmt = format_decode (&exp, 0, 0);
      format_validate (fmt, "output");
    }

  expression_up expr (expression_parse (exp != nullptr ? exp : ""));
  struct value *val = expression_evaluate (expr.get ());

  annotate_value_begin (value_type (val));
  struct value_print_options opts;
  print_options_formatted (&opts, fmt.letter);
  opts.raw = fmt.raw;
  print_formatted (val, fmt.size, &opts, stdout_stream);
  annotate_value_end ();

  pager_wrap_point ("");
  stream_flush (stdout_stream);
}

static void
output_command (char *exp, int from_tty)
{
  output_expression_command (exp, from_tty);
}

/* "set variable EXP": evaluate EXP for its effect, with a warning when
   it is no assignment, increment, decrement or comma expression.  */
static void
set_variable_command (char *exp, int)
{
  if (exp == nullptr)
    error_argument_required ("expression to compute");
  expression_up expr (expression_parse (exp));
  if (expr->nelts >= 1)
    switch (expr->elts[0].opcode)
      {
      case UNOP_PREINCREMENT:
      case UNOP_POSTINCREMENT:
      case UNOP_PREDECREMENT:
      case UNOP_POSTDECREMENT:
      case BINOP_ASSIGN:
      case BINOP_ASSIGN_MODIFY:
      case BINOP_COMMA:
	break;
      default:
	emit_warning ("Expression is not an assignment (and might have no "
		      "effect)");
      }
  expression_evaluate (expr.get ());
}

/* The assignment form of "set": what the "set" prefix runs for text
   that names no setting.  */
void
set_assignment_command (char *exp, int from_tty)
{
  set_variable_command (exp, from_tty);
}

/* ------------------------------------------------------------------ */
/* Examining memory.  */

/* Print FMT's count of units of memory of ARCH from ADDR in FMT's format
   and size (the address size for 'a', bytes for instructions), a line
   starting with the symbolic address of its first unit; the next address
   of the examine command follows the last unit, which is kept as the
   last examined value.  */
void
examine_memory (struct format_request fmt, struct kezarch *arch,
		CORE_ADDR addr)
{
  char format = fmt.letter;
  char size = fmt.size;
  int count = fmt.count;
  struct type *val_type = nullptr;
  int maxelts;
  struct value_print_options opts;

  next_arch = arch;
  next_address = addr;

  if (format == 'i')
    size = 'b';

  if (size == 'a')
    {
      switch (kezarch_ptr_bit (next_arch))
	{
	case 64:
	  size = 'g';
	  break;
	case 32:
	  size = 'w';
	  break;
	case 16:
	  size = 'h';
	  break;
	default:
	  raise_internal_error (__FILE__, __LINE__,
				"failed internal consistency check");
	}
    }

  const struct builtin_type *bt = builtin_type (next_arch);
  if (size == 'b')
    val_type = bt->int8_type;
  else if (size == 'h')
    val_type = bt->int16_type;
  else if (size == 'w')
    val_type = bt->int32_type;
  else if (size == 'g')
    val_type = bt->int64_type;

  if (format == 's')
    {
      struct type *char_type = nullptr;
      if (size == 'h')
	char_type = bt->char16_type;
      else if (size == 'w')
	char_type = bt->char32_type;
      if (char_type != nullptr)
	val_type = char_type;
      else
	{
	  if (size != '\0' && size != 'b')
	    emit_warning (
	      "Unable to display strings with size '%c', using 'b' "
	      "instead.",
	      size);
	  size = 'b';
	  val_type = bt->int8_type;
	}
    }

  maxelts = 8;
  if (size == 'w')
    maxelts = 4;
  if (size == 'g')
    maxelts = 2;
  if (format == 's' || format == 'i')
    maxelts = 1;

  print_options_formatted (&opts, format);

  while (count > 0)
    {
      QUIT;
      if (format == 'i')
	stdout_puts_paged (pc_prefix (next_address));
      print_code_address (next_arch, next_address, stdout_stream);
      stdout_puts_paged (":");
      for (int i = maxelts; i > 0 && count > 0; i--, count--)
	{
	  stdout_puts_paged ("\t");
	  last_examine_address = next_address;
	  if (last_examine_value != nullptr)
	    value_free (last_examine_value);
	  last_examine_value = nullptr;
	  struct value *v = value_at_address_lazy (val_type, next_address);
	  value_detach_from_chain (v);
	  last_examine_value = v;
	  print_formatted (last_examine_value, size, &opts, stdout_stream);
	  if (format == 'i' && count == 1)
	    count += branch_delay_count;
	}
      stdout_puts_paged ("\n");
      stream_flush (stdout_stream);
    }
}

/* "x[/NFU] [ADDRESS]": examine memory at ADDRESS (a reference followed,
   a function in memory taken at its address), or after what the last
   examine showed, in the last format and size unless FMT says otherwise,
   which become the last ones; "$_" is then the last address examined
   and "$__" its contents (void when not read).  From a terminal an empty
   line continues from where it stopped.  */
static void
x_command (char *exp, int from_tty)
{
  struct format_request fmt;
  fmt.letter = last_format ? last_format : 'x';
  fmt.size = last_size;
  fmt.count = 1;
  fmt.raw = 0;

  if (exp != nullptr && *exp == '/')
    {
      const char *tmp = exp + 1;
      fmt = format_decode (&tmp, last_format, last_size);
      exp = (char *) tmp;
    }

  if (exp != nullptr && *exp != '\0')
    {
      expression_up expr (expression_parse (exp));
      /* An empty line repeats the command from where it stopped.  */
      if (from_tty)
	*exp = '\0';
      struct value *val = expression_evaluate (expr.get ());
      if (TYPE_CODE (value_type (val)) == TYPE_CODE_REF)
	val = value_deref_reference (val);
      if (TYPE_CODE (value_type (val)) == TYPE_CODE_FUNC
	  && value_lval_const (val) == lval_memory)
	next_address = value_location_address (val);
      else
	next_address = value_to_address (val);
      next_arch = expr->arch;
    }

  if (next_arch == nullptr)
    error_argument_required ("starting display address");

  examine_memory (fmt, next_arch, next_address);

  if (fmt.letter == 's')
    last_size = 'b';
  else
    last_size = fmt.size;
  last_format = fmt.letter;

  if (last_examine_value != nullptr)
    {
      struct type *ptr_type
	= pointer_type_to (value_type (last_examine_value));
      set_internalvar (internalvar_lookup_or_create ("_"),
		       value_from_pointer (ptr_type, last_examine_address));
      if (value_lazy (last_examine_value))
	internalvar_clear (internalvar_lookup_or_create ("__"));
      else
	set_internalvar (internalvar_lookup_or_create ("__"),
			 last_examine_value);
    }
}

/* ------------------------------------------------------------------ */
/* printf and eval.  */

/* The largest field width and precision a piece may have: each
   conversion writes at least that many characters, which the host's
   formatting holds in memory.  */
static const long printf_max_field_size = 65536;

/* Whether a conversion of FORMAT, a piece of a user's format, has a
   width, or a precision other than a string's (which only cuts it
   short), above printf_max_field_size.  */
static bool
printf_field_too_large (const char *format)
{
  for (const char *p = format; *p != '\0'; p++)
    {
      if (*p != '%')
	continue;
      if (p[1] == '%')
	{
	  p++;
	  continue;
	}
      p++;
      while (*p != '\0' && strchr ("-+ #0", *p) != nullptr)
	p++;
      long width = 0, precision = 0;
      for (; isdigit ((unsigned char) *p); p++)
	width = std::min (width * 10 + (*p - '0'), printf_max_field_size + 1);
      if (*p == '.')
	for (p++; isdigit ((unsigned char) *p); p++)
	  precision = std::min (precision * 10 + (*p - '0'),
				printf_max_field_size + 1);
      while (*p != '\0' && strchr ("hlLqjztHD", *p) != nullptr)
	p++;
      if (width > printf_max_field_size
	  || (precision > printf_max_field_size && *p != 's'))
	return true;
      if (*p == '\0')
	break;
    }
  return false;
}

/* Prints one piece of a user's format.  A piece the host cannot format
   (a width or precision beyond what it can produce, or so large that the
   host would hold gigabytes of output) is the user's error, not an
   internal one.  */
static void
printf_piece (struct ui_file *stream, const char *format, ...)
{
  if (printf_field_too_large (format))
    raise_error ("Unable to format \"%s\": field width or precision too "
		 "large",
		 format);
  va_list ap;
  va_start (ap, format);
  char *text = nullptr;
  int n = vasprintf (&text, format, ap);
  va_end (ap);
  if (n < 0)
    raise_error ("Unable to format \"%s\": %s", format,
		 describe_errno (errno));
  std::unique_ptr<char, void (*) (void *)> holder (text, free);
  stream_puts_paged (text, stream);
}

/* Print the NUL-terminated byte string at the address VALUE holds.  */
static void
printf_c_string (struct ui_file *stream, const char *format,
		 struct value *value)
{
  CORE_ADDR tem = value_to_address (value);
  int len;
  for (len = 0;; len++)
    {
      kez_byte c;
      QUIT;
      memory_read_checked (tem + len, &c, 1);
      if (c == 0)
	break;
    }
  std::vector<kez_byte> str (len + 1);
  if (len != 0)
    memory_read_checked (tem, str.data (), len);
  str[len] = 0;
  printf_piece (stream, format, (char *) str.data ());
}

static struct type *
wchar_type_of (struct kezarch *arch)
{
  return type_lookup_by_name (current_language, arch, "wchar_t", nullptr, 0);
}

/* Print the LEN bytes BYTES of the target's wide character set (each
   character WCWIDTH bytes of ARCH) on STREAM through the directive
   FORMAT, converted to the host's character set.  */
static void
print_wide_text (struct ui_file *stream, const char *format,
		 struct kezarch *arch, const kez_byte *bytes, int len,
		 int wcwidth)
{
  struct obstack output;
  obstack_init (&output);
  convert_charset_bytes (current_target_wide_charset (arch),
			 current_host_charset (), bytes, len, wcwidth, &output,
			 translit_char);
  obstack_1grow (&output, '\0');
  const char *text = (const char *) obstack_finish (&output);
  try
    {
      printf_piece (stream, format, text);
    }
  catch (...)
    {
      obstack_free (&output, nullptr);
      throw;
    }
  obstack_free (&output, nullptr);
}

/* Print the wide string that the pointer VALUE points to, up to its null
   wide character, on STREAM through the directive FORMAT; an error when
   the memory cannot be read.  */
static void
printf_wide_c_string (struct ui_file *stream, const char *format,
		      struct value *value)
{
  CORE_ADDR tem = value_to_address (value);
  struct kezarch *arch = type_owner_arch (value_type (value));
  if (arch == nullptr)
    arch = current_arch ();
  enum bfd_endian byte_order = kezarch_byte_order (arch);
  struct type *wctype = wchar_type_of (arch);
  int wcwidth = TYPE_LENGTH (wctype);
  std::vector<kez_byte> buf (wcwidth);
  int len;
  for (len = 0;; len += wcwidth)
    {
      QUIT;
      memory_read_checked (tem + len, buf.data (), wcwidth);
      ULONGEST c = bytes_to_unsigned (buf.data (), wcwidth, byte_order);
      if (c == 0)
	break;
    }
  std::vector<kez_byte> str (len + 1);
  if (len != 0)
    memory_read_checked (tem, str.data (), len);
  print_wide_text (stream, format, arch, str.data (), len, wcwidth);
}

/* Print the pointer VALUE on STREAM through the "%p" directive of
   FORMAT, its flags and width kept: in hex with "0x", or "(nil)" for a
   null pointer.  A FORMAT without one "%p" is an internal error.  */
static void
printf_pointer (struct ui_file *stream, const char *format,
		struct value *value)
{
  LONGEST val = value_to_long (value);
  std::string fmt;
  const char *p = format;

  /* Copy up to the directive's "%", keeping "%%" pairs.  */
  for (;;)
    {
      if (*p == '\0')
	raise_internal_error (__FILE__, __LINE__, "%s: %s", "printf_pointer",
			      "no directive");
      if (*p == '%' && p[1] == '%')
	{
	  fmt += "%%";
	  p += 2;
	  continue;
	}
      fmt += *p;
      if (*p++ == '%')
	break;
    }
  if (val != 0)
    fmt += '#';
  while (*p == '-' || (*p >= '0' && *p <= '9'))
    fmt += *p++;
  if (*p != 'p')
    raise_internal_error (__FILE__, __LINE__, "%s: %s", "printf_pointer",
			  "unexpected directive");
  std::string rest (p + 1);
  if (rest.find ('%') != std::string::npos)
    raise_internal_error (__FILE__, __LINE__, "%s: %s", "printf_pointer",
			  "text after the directive");
  if (val != 0)
    {
      fmt += "llx";
      fmt += rest;
      printf_piece (stream, fmt.c_str (), (long long) val);
    }
  else
    {
      fmt += 's';
      fmt += rest;
      printf_piece (stream, fmt.c_str (), "(nil)");
    }
}

/* The directive of FORMAT with one length letter 'l' less, so that a
   32-bit "long" prints through the host's int directive.  */
static std::string
drop_one_long_modifier (const char *format)
{
  std::string s (format);
  size_t pos = s.rfind ('l');
  if (pos != std::string::npos)
    s.erase (pos, 1);
  return s;
}

/* Whether "long" is wider than 32 bits on the architecture of ARG's
   type (the current one for a type without an owner), so that a "%ld"
   directive takes all 64 bits.  */
static bool
long_is_wide (struct value *arg)
{
  struct kezarch *arch = type_owner_arch (check_typedef (value_type (arg)));
  if (arch == nullptr)
    arch = current_arch ();
  return kezarch_long_bit (arch) > 32 && sizeof (long) * 8 >= 64;
}

/* FORMAT's last directive as a plain string directive, keeping its "-"
   flag and width.  */
static std::string
as_string_directive (const char *format)
{
  std::string out;
  const char *p = format;
  const char *last = nullptr;
  for (const char *q = p; *q != '\0'; q++)
    if (*q == '%')
      {
	if (q[1] == '%')
	  q++;
	else
	  last = q;
      }
  if (last == nullptr)
    return format;
  out.assign (format, last - format);
  out += '%';
  p = last + 1;
  while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
    {
      if (*p == '-')
	out += '-';
      p++;
    }
  while (*p >= '0' && *p <= '9')
    out += *p++;
  while (*p != '\0' && strchr ("eEfgG", *p) == nullptr)
    p++;
  if (*p != '\0')
    p++;
  out += 's';
  out += p;
  return out;
}

/* Print the pieces PIECES of a parsed format string on STREAM, each
   directive taking the next of the NARGS values ARGS as its class asks;
   an error when NARGS differs from the number of directives or a value
   does not suit its directive.  */
void
printf_pieces_print (struct ui_file *stream, const struct format_piece *pieces,
		     struct value **args, int nargs)
{
  int nargs_wanted = 0;
  for (int i = 0; pieces[i].string != nullptr; i++)
    if (pieces[i].argclass != literal_piece)
      nargs_wanted++;
  if (nargs != nargs_wanted)
    raise_error ("Wrong number of arguments for specified format-string");

  int i = 0;
  for (int fr = 0; pieces[fr].string != nullptr; fr++)
    {
      const char *piece = pieces[fr].string;
      switch (pieces[fr].argclass)
	{
	case literal_piece:
	  printf_piece (stream, piece, 0);
	  continue;
	case int_arg:
	  printf_piece (stream, piece,
			(int) (int32_t) value_to_long (args[i]));
	  break;
	case long_arg:
	  if (long_is_wide (args[i]))
	    printf_piece (stream, piece, (long) value_to_long (args[i]));
	  else
	    printf_piece (stream, drop_one_long_modifier (piece).c_str (),
			  (int) (int32_t) value_to_long (args[i]));
	  break;
	case long_long_arg:
	  printf_piece (stream, piece, (long long) value_to_long (args[i]));
	  break;
	case ptr_arg:
	  printf_pointer (stream, piece, args[i]);
	  break;
	case string_arg:
	  printf_c_string (stream, piece, args[i]);
	  break;
	case wide_string_arg:
	  printf_wide_c_string (stream, piece, args[i]);
	  break;
	case wide_char_arg:
	  {
	    struct type *vtype = check_typedef (value_type (args[i]));
	    struct kezarch *arch = type_owner_arch (vtype);
	    if (arch == nullptr)
	      arch = current_arch ();
	    struct type *wctype = wchar_type_of (arch);
	    if (TYPE_LENGTH (vtype) != TYPE_LENGTH (wctype)
		|| TYPE_CODE (vtype) != TYPE_CODE_INT)
	      raise_error ("expected wchar_t argument for %%lc");
	    print_wide_text (stream, piece, arch,
			     value_contents_available (args[i]),
			     TYPE_LENGTH (vtype), TYPE_LENGTH (vtype));
	  }
	  break;
	case double_arg:
	  {
	    struct type *type
	      = float_type_from_length (check_typedef (value_type (args[i])));
	    int invalid = 0;
	    double d = typed_bytes_as_double (
	      type, value_contents_available (args[i]), &invalid);
	    if (invalid)
	      raise_error ("Invalid floating value found in program.");
	    printf_piece (stream, piece, d);
	  }
	  break;
	case long_double_arg:
	  raise_error ("long double not supported in printf");
	case decfloat_arg:
	  {
	    struct type *type = check_typedef (value_type (args[i]));
	    struct kezarch *arch = type_owner_arch (type);
	    char text[DECIMAL_TEXT_BUFFER_SIZE];
	    decimal_to_text (
	      value_contents_available (args[i]), TYPE_LENGTH (type),
	      arch != nullptr ? kezarch_byte_order (arch) : BFD_ENDIAN_LITTLE,
	      text);
	    printf_piece (stream, as_string_directive (piece).c_str (), text);
	  }
	  break;
	default:
	  raise_internal_error (__FILE__, __LINE__,
				"failed internal consistency check");
	}
      i++;
    }
}

/* The "printf" of ARG, a quoted format string and the comma-separated
   expressions of its values, on STREAM; an error for a missing or
   unterminated format string, a bad directive or a wrong number of
   values.  */
void
printf_core (const char *arg, struct ui_file *stream)
{
  const char *s = arg;

  if (s == nullptr)
    error_argument_required ("format-control string and values to print");

  s = skip_blanks_const (s);
  if (*s++ != '"')
    raise_error ("Bad format string, missing '\"'.");

  const char *format_end;
  struct format_piece *pieces
    = printf_format_parse_to_arguments (&s, &format_end);
  std::unique_ptr<struct format_piece, void (*) (struct format_piece *)>
    pieces_holder (pieces, owned_pointer_free);

  std::vector<struct value *> val_args;
  val_args.reserve (20);
  while (*s != '\0')
    {
      const char *s1 = s;
      val_args.push_back (eval_to_comma (&s1));
      s = s1;
      if (*s == ',')
	s++;
    }

  printf_pieces_print (stream, pieces, val_args.data (),
		       (int) val_args.size ());
}

static void
printf_command (char *arg, int)
{
  printf_core (arg, stdout_stream);
  stream_flush (stdout_stream);
}

/* "eval FORMAT, VALUES...": run the command line that ARG, formatted as
   by printf, makes, as from a terminal when FROM_TTY.  */
static void
eval_command (char *arg, int from_tty)
{
  struct ui_file *ui_out = membuf_stream_new ();
  char *expanded;
  try
    {
      printf_core (arg, ui_out);
      expanded = stream_collect_text (ui_out, nullptr);
    }
  catch (...)
    {
      stream_delete (ui_out);
      throw;
    }
  stream_delete (ui_out);
  std::unique_ptr<char, void (*) (void *)> holder (expanded, free);
  top_level->run_command_line (expanded, from_tty);
}

/* ------------------------------------------------------------------ */
/* Auto-display.  */

struct auto_display
{
  struct auto_display *next;
  char *expression_text;
  struct expression *expression;
  int number;
  struct format_request format;
  struct program_space *pspace;
  const struct block *block;
  int enabled;
};

static struct auto_display *display_chain;
static void display_show_one (struct auto_display *d);
static int display_number;
static int current_display_number = -1;

static void
display_drop_expression (struct auto_display *d)
{
  if (d->expression != nullptr)
    mem_free (d->expression);
  d->expression = nullptr;
  d->block = nullptr;
}

/* "display[/FMT] EXP": add an auto-display of EXP in the format FMT
   (hex for a size without a letter, bytes for the string and instruction
   formats), bound to the innermost block EXP names, and show it at once
   from a terminal or in batch mode; without ARG, show every display.  A
   "$"-argument that the window front end takes as a layout goes to it.  */
static void
display_command (char *arg, int from_tty)
{
  if (arg != nullptr && *arg == '$' && window_front_end != nullptr
      && window_front_end->display_layout_try (arg))
    return;

  if (arg == nullptr)
    {
      displays_show_all ();
      return;
    }

  struct format_request fmt;
  const char *exp = arg;
  if (*exp == '/')
    {
      exp++;
      fmt = format_decode (&exp, 0, 0);
      if (fmt.size && fmt.letter == 0)
	fmt.letter = 'x';
      if (fmt.letter == 'i' || fmt.letter == 's')
	fmt.size = 'b';
    }
  else
    {
      fmt.letter = 0;
      fmt.size = 0;
      fmt.count = 0;
      fmt.raw = 0;
    }

  parse_innermost_block = nullptr;
  struct expression *expr = expression_parse (exp);

  struct auto_display *newobj = new auto_display ();
  newobj->expression_text = xstrdup (exp);
  newobj->expression = expr;
  newobj->block = parse_innermost_block;
  newobj->pspace = current_program_space;
  newobj->next = display_chain;
  newobj->number = ++display_number;
  newobj->format = fmt;
  newobj->enabled = 1;
  display_chain = newobj;

  /* A batch run shows the new display at once, as the prompt does.  */
  if (from_tty || batch_mode)
    display_show_one (newobj);

  command_no_repeat ();
}

static void
display_free (struct auto_display *d)
{
  free (d->expression_text);
  display_drop_expression (d);
  delete d;
}

static void
delete_display (struct auto_display *display)
{
  struct auto_display **p = &display_chain;
  while (*p != nullptr && *p != display)
    p = &(*p)->next;
  if (*p != nullptr)
    *p = display->next;
  display_free (display);
}

void
displays_clear_all (void)
{
  while (display_chain != nullptr)
    {
      struct auto_display *d = display_chain;
      display_chain = d->next;
      display_free (d);
    }
}

/* Run FUNCTION on each display the number list ARGS names.  */
static void
map_display_numbers (const char *args,
		     void (*function) (struct auto_display *, void *),
		     void *data)
{
  struct number_range_state state;

  if (args == nullptr)
    error_argument_required ("one or more display numbers");

  start_number_range (&state, args);
  while (!state.finished)
    {
      const char *p = state.cursor;
      int num = next_number_in_range (&state);
      if (num == 0)
	emit_warning ("bad display number at or near '%s'", p);
      else
	{
	  struct auto_display *b;
	  for (b = display_chain; b != nullptr; b = b->next)
	    if (b->number == num)
	      break;
	  if (b == nullptr)
	    stdout_printf ("No display number %d.\n", num);
	  else
	    function (b, data);
	}
    }
}

static void
do_delete_display (struct auto_display *d, void *)
{
  delete_display (d);
}

void
undisplay_command (char *args, int)
{
  if (args == nullptr)
    {
      if (ask_user ("Delete all auto-display expressions? "))
	displays_clear_all ();
      command_no_repeat ();
      return;
    }
  map_display_numbers (args, do_delete_display, nullptr);
  command_no_repeat ();
}

/* Show the enabled display D when its block is in the selected frame's
   scope, parsing its expression again when the architecture changed: a
   display that no longer parses is disabled with a warning, and an error
   evaluating it prints in place of its value.  */
static void
display_show_one (struct auto_display *d)
{
  if (d->enabled == 0)
    return;

  if (d->expression != nullptr && d->expression->arch != current_arch ())
    display_drop_expression (d);

  if (d->expression == nullptr)
    {
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	parse_innermost_block = nullptr;
	d->expression = expression_parse (d->expression_text);
	d->block = parse_innermost_block;
      });
      if (rec.reason < 0)
	{
	  d->enabled = 0;
	  emit_warning ("Unable to display \"%s\": %s", d->expression_text,
			rec.message != nullptr ? rec.message : "");
	  return;
	}
    }

  int within_current_scope;
  if (d->block != nullptr)
    {
      if (d->pspace == current_program_space)
	within_current_scope
	  = block_contains (selected_frame_block (nullptr), d->block);
      else
	within_current_scope = 0;
    }
  else
    within_current_scope = 1;
  if (!within_current_scope)
    return;

  int saved_number = current_display_number;
  current_display_number = d->number;
  try
    {
      annotate_display_begin ();
      stdout_printf_paged ("%d", d->number);
      annotate_display_number_end ();
      stdout_printf_paged (": ");
      if (d->format.size)
	{
	  annotate_display_format ();
	  stdout_printf_paged ("x/");
	  if (d->format.count != 1)
	    stdout_printf_paged ("%d", d->format.count);
	  stdout_printf_paged ("%c", d->format.letter);
	  if (d->format.letter != 'i' && d->format.letter != 's')
	    stdout_printf_paged ("%c", d->format.size);
	  stdout_printf_paged (" ");
	  annotate_display_expression ();
	  stdout_puts_paged (d->expression_text);
	  annotate_display_expression_end ();
	  if (d->format.count != 1 || d->format.letter == 'i')
	    stdout_printf_paged ("\n");
	  else
	    stdout_printf_paged ("  ");
	  annotate_display_value ();

	  struct exception_record rec;
	  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	    struct value *val = expression_evaluate (d->expression);
	    CORE_ADDR addr = value_to_address (val);
	    if (d->format.letter == 'i')
	      addr = kezarch_addr_bits_remove (d->expression->arch, addr);
	    examine_memory (d->format, d->expression->arch, addr);
	  });
	  if (rec.reason < 0)
	    stdout_printf_paged ("<error: %s>\n",
				 rec.message != nullptr ? rec.message : "");
	}
      else
	{
	  annotate_display_format ();
	  if (d->format.letter)
	    stdout_printf_paged ("/%c ", d->format.letter);
	  annotate_display_expression ();
	  stdout_puts_paged (d->expression_text);
	  annotate_display_expression_end ();
	  stdout_printf_paged (" = ");
	  annotate_display_expression ();

	  struct exception_record rec;
	  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	    struct value_print_options opts;
	    print_options_formatted (&opts, d->format.letter);
	    opts.raw = d->format.raw;
	    struct value *val = expression_evaluate (d->expression);
	    print_formatted (val, d->format.size, &opts, stdout_stream);
	  });
	  if (rec.reason < 0)
	    stdout_printf_paged ("<error: %s>",
				 rec.message != nullptr ? rec.message : "");
	  stdout_printf_paged ("\n");
	}
      annotate_display_end ();
      stream_flush (stdout_stream);
    }
  catch (...)
    {
      current_display_number = saved_number;
      throw;
    }
  current_display_number = saved_number;
}

void
displays_show_all (void)
{
  for (struct auto_display *d = display_chain; d != nullptr; d = d->next)
    display_show_one (d);
}

void
display_disable_by_number (int num)
{
  for (struct auto_display *d = display_chain; d != nullptr; d = d->next)
    if (d->number == num)
      {
	d->enabled = 0;
	return;
      }
  stdout_printf ("No display number %d.\n", num);
}

void
display_disable_current (void)
{
  if (current_display_number >= 0)
    {
      display_disable_by_number (current_display_number);
      stream_printf (stderr_stream,
		     "Disabling display %d to avoid infinite recursion.\n",
		     current_display_number);
    }
  current_display_number = -1;
}

/* "info display": each auto-display with its number, whether enabled,
   its format and expression, and whether its block is out of the current
   context.  */
static void
info_display_command (char *, int)
{
  if (display_chain == nullptr)
    stdout_printf ("There are no auto-display expressions now.\n");
  else
    stdout_printf_paged ("Auto-display expressions now in effect:\n"
			 "Num Enb Expression\n");

  for (struct auto_display *d = display_chain; d != nullptr; d = d->next)
    {
      stdout_printf_paged ("%d:   %c  ", d->number, "ny"[d->enabled != 0]);
      if (d->format.size)
	stdout_printf_paged ("/%d%c%c ", d->format.count, d->format.size,
			     d->format.letter);
      else if (d->format.letter)
	stdout_printf_paged ("/%c ", d->format.letter);
      stdout_puts_paged (d->expression_text);
      if (d->block != nullptr
	  && !block_contains (selected_frame_block (nullptr), d->block))
	stdout_printf_paged (" (cannot be evaluated in the current "
			     "context)");
      stdout_printf_paged ("\n");
      stream_flush (stdout_stream);
    }
}

static void
set_display_enabled (struct auto_display *d, void *data)
{
  d->enabled = *(int *) data;
}

static void
enable_disable_display (char *args, int enable)
{
  if (args == nullptr)
    {
      for (struct auto_display *d = display_chain; d != nullptr; d = d->next)
	d->enabled = enable;
      return;
    }
  map_display_numbers (args, set_display_enabled, &enable);
}

void
enable_display_command (char *args, int)
{
  enable_disable_display (args, 1);
}

void
disable_display_command (char *args, int)
{
  enable_disable_display (args, 0);
}

static void
display_forget_objfile (struct objfile *objfile)
{
  if (objfile == nullptr)
    return;
  for (struct auto_display *d = display_chain; d != nullptr; d = d->next)
    {
      if (d->pspace != objfile->pspace)
	continue;
      if ((d->block != nullptr && objfile_of_block (d->block) == objfile)
	  || (d->expression != nullptr
	      && exp_uses_objfile (d->expression, objfile)))
	display_drop_expression (d);
    }
}

/* ------------------------------------------------------------------ */
/* info symbol and info address.  */

/* "info symbol ADDR": the minimal symbols of the sections that hold the
   address ARG evaluates to, as "NAME + OFFSET in section SECTION" (with
   the object file when there are several), or that no symbol matches.
   An error without ARG.  */
static void
sym_info (char *arg, int)
{
  if (arg == nullptr)
    error_argument_required ("address");

  CORE_ADDR addr = eval_string_to_address (arg);
  int matches = 0;
  struct program_space *pspace = current_program_space;
  if (pspace == nullptr)
    {
      stdout_printf_paged ("No symbol matches %s.\n", arg);
      return;
    }

  int nobjfiles = 0;
  for (struct objfile *o = pspace->objfiles; o != nullptr; o = o->next)
    nobjfiles++;

  for (struct objfile *objfile = pspace->objfiles; objfile != nullptr;
       objfile = objfile->next)
    for (struct obj_section *osect = objfile->sections;
	 osect != nullptr && osect < objfile->sections_end; osect++)
      {
	/* A separate debug file's sections are its parent's: the parent
	   answers for them, once.  */
	if (osect->the_bfd_section == nullptr
	    || objfile->separate_debug_objfile_backlink != nullptr)
	  continue;
	QUIT;
	asection *bsect = osect->the_bfd_section;
	int idx = bsect->index;
	LONGEST offset
	  = idx < objfile->num_sections && objfile->section_offsets != nullptr
	      ? objfile->section_offsets[idx]
	      : 0;
	CORE_ADDR start = bfd_section_vma (bsect) + offset;
	CORE_ADDR end = start + bfd_section_size (bsect);
	CORE_ADDR sect_addr = overlay_address_to_mapped (addr, osect);
	if (!(start <= sect_addr && sect_addr < end))
	  continue;
	struct bound_minimal_symbol msymbol
	  = minsym_lookup_by_pc_section (sect_addr, osect);
	if (msymbol.minsym == nullptr)
	  continue;
	matches = 1;
	if (minsym_section_index (msymbol.minsym) == -1)
	  raise_internal_error (__FILE__, __LINE__,
				"Section index is uninitialized");
	unsigned int sym_offset
	  = (unsigned int) (sect_addr - bound_minsym_address (msymbol));
	/* The display name under "set print demangle", whatever
	   "set print asm-demangle" says.  */
	const char *msym_name = minsym_print_name (msymbol.minsym);
	char *loc_string
	  = sym_offset != 0
	      ? format_to_new_string ("%s + %u", msym_name, sym_offset)
	      : format_to_new_string ("%s", msym_name);
	const char *obj_name = objfile_name (objfile);
	if (obj_name == nullptr)
	  raise_internal_error (__FILE__, __LINE__, "%s: %s", "sym_info",
				"the object file has no name");
	const char *sec_name = bfd_section_name (bsect);
	const char *mapped
	  = obj_section_is_mapped (osect) ? "mapped" : "unmapped";
	int in_load = pc_in_overlay_load_range (addr, osect);
	int is_overlay = obj_section_is_overlay (osect);
	if (nobjfiles > 1)
	  {
	    if (in_load && is_overlay)
	      stdout_printf_paged ("%s in load address range of %s overlay "
				   "section %s of %s\n",
				   loc_string, mapped, sec_name, obj_name);
	    else if (in_load)
	      stdout_printf_paged ("%s in load address range of section %s "
				   "of %s\n",
				   loc_string, sec_name, obj_name);
	    else if (is_overlay)
	      stdout_printf_paged ("%s in %s overlay section %s of %s\n",
				   loc_string, mapped, sec_name, obj_name);
	    else
	      stdout_printf_paged ("%s in section %s of %s\n", loc_string,
				   sec_name, obj_name);
	  }
	else
	  {
	    if (in_load && is_overlay)
	      stdout_printf_paged ("%s in load address range of %s overlay "
				   "section %s\n",
				   loc_string, mapped, sec_name);
	    else if (in_load)
	      stdout_printf_paged ("%s in load address range of section %s\n",
				   loc_string, sec_name);
	    else if (is_overlay)
	      stdout_printf_paged ("%s in %s overlay section %s\n", loc_string,
				   mapped, sec_name);
	    else
	      stdout_printf_paged ("%s in section %s\n", loc_string, sec_name);
	  }
	free (loc_string);
      }
  if (matches == 0)
    stdout_printf_paged ("No symbol matches %s.\n", arg);
}

static struct obj_section *
section_of_symbol (struct symbol *sym)
{
  int idx = symbol_section_index (sym);
  struct symtab *st = symbol_symtab (sym);
  if (idx < 0 || st == nullptr || st->objfile == nullptr)
    return nullptr;
  struct objfile *objfile = st->objfile;
  for (struct obj_section *s = objfile->sections;
       s != nullptr && s < objfile->sections_end; s++)
    if (s->the_bfd_section != nullptr
	&& (int) s->the_bfd_section->index == idx)
      return s;
  return nullptr;
}

static void
print_overlay_suffix (struct kezarch *arch, CORE_ADDR addr,
		      struct obj_section *section)
{
  if (section == nullptr || !obj_section_is_overlay (section))
    return;
  stdout_printf_paged (",\n -- loaded at ");
  stdout_puts_paged (
    format_target_address (arch, overlay_address_to_load (addr, section)));
  stdout_printf_paged (" in overlay section %s",
		       bfd_section_name (section->the_bfd_section));
}

/* "info address SYM": where the symbol SYM seen from the selected frame
   is stored (a field of "this" or "self", a minimal symbol's address and
   section, or the symbol's own location); an error without SYM or when
   no symbol of that name is found.  */
static void
address_info (char *exp, int)
{
  if (exp == nullptr)
    raise_error ("Argument required.");

  CORE_ADDR context_pc = 0;
  const struct block *block = selected_frame_block (&context_pc);
  struct field_of_this_result is_a_field_of_this;
  memset (&is_a_field_of_this, 0, sizeof is_a_field_of_this);
  struct symbol *sym
    = lookup_symbol (exp, block, VAR_DOMAIN, &is_a_field_of_this);
  if (sym == nullptr)
    {
      if (is_a_field_of_this.type != nullptr)
	{
	  stdout_printf_paged ("Symbol \"");
	  stream_puts_symbol_name (stdout_stream, exp,
				   current_language_code (), DMGL_ANSI);
	  stdout_printf_paged ("\" is a field of the local class variable ");
	  if (current_language_code () == language_objc)
	    stdout_printf_paged ("`self'\n");
	  else
	    stdout_printf_paged ("`this'\n");
	  return;
	}
      struct bound_minimal_symbol msymbol = minsym_lookup_name (exp);
      if (msymbol.minsym != nullptr)
	{
	  struct kezarch *arch = objfile_arch (msymbol.objfile);
	  CORE_ADDR load_addr = bound_minsym_address (msymbol);
	  stdout_printf_paged ("Symbol \"");
	  stream_puts_symbol_name (stdout_stream, exp,
				   current_language_code (), DMGL_ANSI);
	  stdout_printf_paged ("\" is at ");
	  stdout_puts_paged (format_target_address (arch, load_addr));
	  stdout_printf_paged (" in a file compiled without debugging");
	  struct obj_section *section = nullptr;
	  int idx = minsym_section_index (msymbol.minsym);
	  if (idx >= 0)
	    for (struct obj_section *s = msymbol.objfile->sections;
		 s != nullptr && s < msymbol.objfile->sections_end; s++)
	      if (s->the_bfd_section != nullptr
		  && (int) s->the_bfd_section->index == idx)
		section = s;
	  print_overlay_suffix (arch, load_addr, section);
	  stdout_printf_paged (".\n");
	  return;
	}
      raise_error ("No symbol \"%s\" in current context.", exp);
    }

  stdout_printf_paged ("Symbol \"");
  stdout_puts_paged (symbol_print_name (sym));
  stdout_printf_paged ("\" is ");

  struct symtab *st = symbol_symtab (sym);
  struct kezarch *arch = st != nullptr && st->objfile != nullptr
			   ? objfile_arch (st->objfile)
			   : current_arch ();
  const struct symbol_location_ops *ops = symbol_computed_ops (sym);
  if (ops != nullptr && ops->describe_location != nullptr)
    {
      ops->describe_location (sym, context_pc, stdout_stream);
      stdout_printf_paged (".\n");
      return;
    }

  struct obj_section *section = section_of_symbol (sym);
  CORE_ADDR load_addr;
  switch (symbol_class (sym))
    {
    case LOC_CONST:
    case LOC_CONST_BYTES:
      stdout_printf_paged ("constant");
      break;
    case LOC_LABEL:
      stdout_printf_paged ("a label at address ");
      load_addr = symbol_value_address (sym);
      stdout_puts_paged (format_target_address (arch, load_addr));
      print_overlay_suffix (arch, load_addr, section);
      break;
    case LOC_COMPUTED:
      raise_internal_error (__FILE__, __LINE__, "%s: %s", "address_info",
			    "LOC_COMPUTED variable missing a method");
    case LOC_REGISTER:
      {
	const struct symbol_regnum_ops *rops = symbol_register_ops (sym);
	int regno = rops != nullptr ? rops->register_number (sym, arch)
				    : (int) symbol_value_long (sym);
	if (symbol_is_argument (sym))
	  stdout_printf_paged ("an argument in register %s",
			       kezarch_register_name (arch, regno));
	else
	  stdout_printf_paged ("a variable in register %s",
			       kezarch_register_name (arch, regno));
      }
      break;
    case LOC_STATIC:
      stdout_printf_paged ("static storage at address ");
      load_addr = symbol_value_address (sym);
      stdout_puts_paged (format_target_address (arch, load_addr));
      print_overlay_suffix (arch, load_addr, section);
      break;
    case LOC_REGPARM_ADDR:
      {
	const struct symbol_regnum_ops *rops = symbol_register_ops (sym);
	int regno = rops != nullptr ? rops->register_number (sym, arch)
				    : (int) symbol_value_long (sym);
	stdout_printf_paged ("address of an argument in register %s",
			     kezarch_register_name (arch, regno));
      }
      break;
    case LOC_ARG:
      stdout_printf_paged ("an argument at offset %ld",
			   (long) symbol_value_long (sym));
      break;
    case LOC_LOCAL:
      stdout_printf_paged ("a local variable at frame offset %ld",
			   (long) symbol_value_long (sym));
      break;
    case LOC_REF_ARG:
      stdout_printf_paged ("a reference argument at offset %ld",
			   (long) symbol_value_long (sym));
      break;
    case LOC_TYPEDEF:
      stdout_printf_paged ("a typedef");
      break;
    case LOC_BLOCK:
      stdout_printf_paged ("a function at address ");
      load_addr = BLOCK_ENTRY_PC (symbol_block_value (sym));
      stdout_puts_paged (format_target_address (arch, load_addr));
      print_overlay_suffix (arch, load_addr, section);
      break;
    case LOC_UNRESOLVED:
      {
	struct bound_minimal_symbol msym
	  = minsym_lookup_any_objfile (symbol_linkage_name (sym));
	if (msym.minsym == nullptr)
	  stdout_printf_paged ("unresolved");
	else
	  {
	    struct obj_section *msect = nullptr;
	    int idx = minsym_section_index (msym.minsym);
	    if (idx >= 0)
	      for (struct obj_section *s = msym.objfile->sections;
		   s != nullptr && s < msym.objfile->sections_end; s++)
		if (s->the_bfd_section != nullptr
		    && (int) s->the_bfd_section->index == idx)
		  msect = s;
	    load_addr = bound_minsym_address (msym);
	    if (msect != nullptr
		&& (msect->the_bfd_section->flags & SEC_THREAD_LOCAL) != 0)
	      stdout_printf_paged ("a thread-local variable at offset %s in "
				   "the thread-local storage for `%s'",
				   format_target_address (arch, load_addr),
				   objfile_name (msym.objfile));
	    else
	      {
		stdout_printf_paged ("static storage at address ");
		stdout_puts_paged (format_target_address (arch, load_addr));
		print_overlay_suffix (arch, load_addr, msect);
	      }
	  }
      }
      break;
    case LOC_OPTIMIZED_OUT:
      stdout_printf_paged ("optimized out");
      break;
    default:
      stdout_printf_paged ("of unknown (botched) type");
      break;
    }
  stdout_printf_paged (".\n");
}

/* ------------------------------------------------------------------ */
/* Registration.  */

static const char set_doc[]
  = "Evaluate expression EXP and assign result to variable VAR, using "
    "assignment\nsyntax appropriate for the current language (VAR = EXP or "
    "VAR := EXP for\nexample).  VAR may be a debugger \"convenience\" "
    "variable (names starting\nwith $), a register (a few standard names "
    "starting with $), or an actual\nvariable in the program being "
    "debugged.  EXP is any valid expression.\n";

/* Install "info address", "info symbol" and "info display", the
   "display" subcommands, "printf", "output", "set variable", "assign",
   "call" and "eval", and the aliases "p" and "inspect"; and forget the
   displays bound to an object file that is freed.  */
void
printcmd_commands_init (void)
{
  observer_attach_free_objfile (display_forget_objfile);

  install_info_cmd ("address", address_info,
		    "Describe where symbol SYM is stored.");
  install_info_cmd ("symbol", sym_info,
		    "Describe what symbol is at location ADDR.\n"
		    "Only for symbols with fixed locations (global or static "
		    "scope).");

  install_top_cmd (
    "x", COMMAND_DATA, x_command,
    "Examine memory: x/FMT ADDRESS.\n"
    "ADDRESS is an expression for the memory address to "
    "examine.\nFMT is a repeat count followed by a format letter "
    "and a size letter.\nFormat letters are o(octal), x(hex), "
    "d(decimal), u(unsigned decimal),\n  t(binary), f(float), "
    "a(address), i(instruction), c(char), s(string)\n  and "
    "z(hex, zero padded on the left).\nSize letters are b(byte), "
    "h(halfword), w(word), g(giant, 8 bytes).\nThe specified "
    "number of objects of the specified size are printed\n"
    "according to the format.\n\nDefaults for format and size "
    "letters are those previously used.\nDefault count is 1.  "
    "Default address is following last thing printed\nwith this "
    "command or \"print\".");

  install_info_cmd ("display", info_display_command,
		    "Expressions to display when program stops, with code "
		    "numbers.");

  install_top_cmd (
    "undisplay", COMMAND_DATA, undisplay_command,
    "Cancel some expressions to be displayed when program "
    "stops.\nArguments are the code numbers of the expressions "
    "to stop displaying.\nNo argument means cancel all "
    "automatic-display expressions.\n\"delete display\" has the "
    "same effect as this command.\nDo \"info display\" to see "
    "current list of code numbers.");

  install_cmd ("display", COMMAND_DATA, enable_display_command,
	       "Enable some expressions to be displayed when program stops.\n"
	       "Arguments are the code numbers of the expressions to resume "
	       "displaying.\nNo argument means enable all automatic-display "
	       "expressions.\nDo \"info display\" to see current list of code "
	       "numbers.",
	       &enable_subcommands);
  install_cmd ("display", COMMAND_DATA, disable_display_command,
	       "Disable some expressions to be displayed when program stops.\n"
	       "Arguments are the code numbers of the expressions to stop "
	       "displaying.\nNo argument means disable all automatic-display "
	       "expressions.\nDo \"info display\" to see current list of code "
	       "numbers.",
	       &disable_subcommands);
  install_cmd ("display", COMMAND_DATA, undisplay_command,
	       "Cancel some expressions to be displayed when program stops.\n"
	       "Arguments are the code numbers of the expressions to stop "
	       "displaying.\nNo argument means cancel all automatic-display "
	       "expressions.\nDo \"info display\" to see current list of code "
	       "numbers.",
	       &delete_subcommands);

  install_top_cmd (
    "display", COMMAND_DATA, display_command,
    "Print value of expression EXP each time the program stops."
    "\n/FMT may be used before EXP as in the \"print\" command."
    "\n/FMT \"i\" or \"s\" or including a size-letter is allowed,"
    "\nas in the \"x\" command, and then EXP is used to get the "
    "address to examine\nand examining is done as in the \"x\" "
    "command.\n\nWith no argument, display all currently "
    "requested auto-display expressions.\nUse \"undisplay\" to "
    "cancel display requests previously made.");

  install_top_cmd ("printf", COMMAND_DATA, printf_command,
		   "printf \"printf format string\", arg1, arg2, arg3, ..., "
		   "argn\nThis is useful for formatted output in user-defined "
		   "commands.");
  install_top_cmd ("output", COMMAND_DATA, output_command,
		   "Like \"print\" but don't put in value history and don't "
		   "print newline.\nThis is useful in user-defined commands.");

  static const std::string set_variable_doc
    = std::string (set_doc)
      + "This may usually be abbreviated to simply \"set\".";
  install_cmd ("variable", COMMAND_DATA, set_variable_command,
	       set_variable_doc.c_str (), &set_commands);
  if (dbx_mode)
    {
      static const std::string assign_doc
	= std::string (set_doc)
	  + "\nWith a subcommand, this command modifies parts of the kez "
	    "environment.\nYou can see these environment settings with the "
	    "\"show\" command.";
      install_top_cmd ("assign", COMMAND_DATA, set_variable_command,
		       assign_doc.c_str ());
    }

  struct cmd_list_element *c
    = install_top_cmd ("call", COMMAND_DATA, call_command,
		       "Call a function in the program.\nThe argument is the "
		       "function name and arguments, in the notation of the\n"
		       "current working language.  The result is printed and "
		       "saved in the value\nhistory, if it is not void.");
  cmd_set_completer (c, top_level->expression_completer);

  c = install_top_cmd (
    "print", COMMAND_DATA, print_command,
    "Print value of expression EXP.\nVariables accessible are those of the "
    "lexical environment of the selected\nstack frame, plus all those whose "
    "scope is global or an entire file.\n\n$NUM gets previous value number "
    "NUM.  $ and $$ are the last two values.\n$$NUM refers to NUM'th value "
    "back from the last one.\nNames starting with $ refer to registers "
    "(with the values they would have\nif the program were to return to "
    "the stack frame now selected, restoring\nall registers saved by "
    "frames farther in) or else to debugger\n\"convenience\" variables (any "
    "such name not a known register).\nUse assignment expressions to give "
    "values to convenience variables.\n\n{TYPE}ADREXP refers to a datum of "
    "data type TYPE, located at address ADREXP.\n@ is a binary operator for "
    "treating consecutive data objects\nanywhere in memory as an array.  "
    "FOO@NUM gives an array whose first\nelement is FOO, whose second "
    "element is stored in the space following\nwhere FOO is stored, etc.  "
    "FOO must be an expression whose value\nresides in memory.\n\nEXP may "
    "be preceded with /FMT, where FMT is a format letter\nbut no count or "
    "size letter (see \"x\" command).");
  cmd_set_completer (c, top_level->expression_completer);
  install_top_alias ("p", "print", COMMAND_DATA, 1);
  install_top_alias ("inspect", "print", COMMAND_DATA, 0);

  install_top_cmd ("eval", COMMAND_NONE, eval_command,
		   "Convert \"printf format string\", arg1, arg2, arg3, ..., "
		   "argn to\na command line, and call it.\n"
		   "The resulting text is run as a command line; values read "
		   "from the\nprogram (for example strings printed with %s) "
		   "become part of that command.");
}

void
_initialize_printcmd (void)
{
  printcmd_commands_init ();
}

/* The languages' answers to the symbol tables.  */
static const struct symbol_language_ops symbol_language_answers = {
  values_preserve_from_objfile, displays_clear_all,
  eval_string_to_address,	print_code_address,
  decode_line_with_default,	next_examine_address_set,
  parse_blocks_forget,		last_line_variable_set,
};

void
symbol_language_ops_install (void)
{
  symbol_languages = &symbol_language_answers;
}
