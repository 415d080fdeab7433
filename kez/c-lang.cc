/* The C language family: the records "c", "c++", "asm" and "minimal",
   characters, strings and the evaluation of string literals.  */

#include "defs.h"
#include "init.h"
#include "c-lang.h"

#include "charset.h"
#include "cleanups.h"
#include "current-target.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "expression.h"
#include "findvar.h"
#include "frame-values.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "pager.h"
#include "symtab.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <obstack.h>

#include <climits>
#define obstack_chunk_alloc xmalloc
#define obstack_chunk_free free

#include <cctype>
#include <cstring>
#include <string>

/* ------------------------------------------------------------------ */
/* Characters and strings.  */

const char *
c_string_type_charset (c_string_type str_type, struct kezarch *arch)
{
  switch (str_type & ~C_CHAR)
    {
    case C_STRING:
      return current_target_charset (arch);
    case C_WIDE_STRING:
      return current_target_wide_charset (arch);
    case C_STRING_16:
      return kezarch_byte_order (arch) == BFD_ENDIAN_BIG ? "UTF-16BE"
							 : "UTF-16LE";
    case C_STRING_32:
      return kezarch_byte_order (arch) == BFD_ENDIAN_BIG ? "UTF-32BE"
							 : "UTF-32LE";
    }
  raise_internal_error (__FILE__, __LINE__, "unhandled c_string_type");
}

c_string_type
c_classify_char_type (struct type *elttype, struct kezarch *arch,
		      const char **encoding)
{
  c_string_type result;

  /* We loop because ELTTYPE may be a typedef, and we want to successively
     peel each typedef until we reach a type we understand.  We don't use
     check_typedef because that will strip all typedefs at once, but
     wchar_t is itself a typedef in C.  */
  while (elttype != nullptr)
    {
      const char *name = TYPE_NAME (elttype);

      if (TYPE_CODE (elttype) == TYPE_CODE_CHAR || name == nullptr)
	{
	  result = C_CHAR;
	  goto done;
	}

      if (strcmp (name, "wchar_t") == 0)
	{
	  result = C_WIDE_CHAR;
	  goto done;
	}
      if (strcmp (name, "char16_t") == 0)
	{
	  result = C_CHAR_16;
	  goto done;
	}
      if (strcmp (name, "char32_t") == 0)
	{
	  result = C_CHAR_32;
	  goto done;
	}

      if (TYPE_CODE (elttype) != TYPE_CODE_TYPEDEF)
	break;

      /* Call for side effects.  */
      check_typedef (elttype);

      if (TYPE_TARGET_TYPE (elttype) != nullptr)
	elttype = TYPE_TARGET_TYPE (elttype);
      else
	{
	  /* Perhaps check_typedef did not update the target type.  In this
	     case, force the lookup again and hope it works out.  */
	  elttype = check_typedef (elttype);
	}
    }

  /* Punt.  */
  result = C_CHAR;

done:
  if (encoding != nullptr)
    *encoding = c_string_type_charset (result, arch);

  return result;
}

void
c_put_escaped_char (int c, struct type *type, struct ui_file *stream,
		    int quoter)
{
  const char *encoding;

  c_classify_char_type (type, type_owner_arch (type), &encoding);
  emit_char_generic (c, type, stream, quoter, encoding);
}

void
c_print_char_literal (int c, struct type *type, struct ui_file *stream)
{
  c_string_type str_type;

  str_type = c_classify_char_type (type, type_owner_arch (type), nullptr);
  switch (str_type)
    {
    case C_CHAR:
      break;
    case C_WIDE_CHAR:
      stream_putc_paged ('L', stream);
      break;
    case C_CHAR_16:
      stream_putc_paged ('u', stream);
      break;
    case C_CHAR_32:
      stream_putc_paged ('U', stream);
      break;
    }

  stream_putc_paged ('\'', stream);
  current_language->emit_char (c, type, stream, '\'');
  stream_putc_paged ('\'', stream);
}

void
c_print_string_literal (struct ui_file *stream, struct type *type,
			const kez_byte *string, unsigned int length,
			const char *user_encoding, int force_ellipses,
			const struct value_print_options *options)
{
  c_string_type str_type;
  const char *type_encoding;
  const char *encoding;

  str_type
    = (c_classify_char_type (type, type_owner_arch (type), &type_encoding)
       & ~C_CHAR);
  switch (str_type)
    {
    case C_STRING:
      break;
    case C_WIDE_STRING:
      stream_puts_paged ("L", stream);
      break;
    case C_STRING_16:
      stream_puts_paged ("u", stream);
      break;
    case C_STRING_32:
      stream_puts_paged ("U", stream);
      break;
    }

  encoding = (user_encoding != nullptr && *user_encoding != '\0')
	       ? user_encoding
	       : type_encoding;

  print_string_generic (stream, type, string, length, encoding, force_ellipses,
			'"', 1, options);
}

void
c_string_value_read (struct value *value, kez_byte **buffer, int *length,
		     struct type **char_type, const char **charset)
{
  int err, width;
  unsigned int fetchlimit;
  struct type *type = check_typedef (value_type (value));
  struct type *element_type = TYPE_TARGET_TYPE (type);
  int req_length = *length;
  enum bfd_endian byte_order = kezarch_byte_order (type_owner_arch (type));

  if (element_type == nullptr)
    goto error;

  if (TYPE_CODE (type) == TYPE_CODE_ARRAY)
    {
      /* If we know the size of the array, we can use it as a limit on the
	 number of characters to be fetched.  */
      if (TYPE_NFIELDS (type) == 1
	  && TYPE_CODE (TYPE_FIELD_TYPE (type, 0)) == TYPE_CODE_RANGE)
	{
	  LONGEST low_bound, high_bound;

	  discrete_type_bounds (TYPE_FIELD_TYPE (type, 0), &low_bound,
				&high_bound);
	  fetchlimit = high_bound - low_bound + 1;
	}
      else
	fetchlimit = UINT_MAX;
    }
  else if (TYPE_CODE (type) == TYPE_CODE_PTR)
    fetchlimit = UINT_MAX;
  else
    /* We work only with arrays and pointers.  */
    goto error;

  if (!c_is_text_element_type (element_type, 0))
    goto error;
  c_classify_char_type (element_type, type_owner_arch (element_type), charset);
  width = TYPE_LENGTH (element_type);

  /* If the string lives in the debugger's memory instead of the program's
     memory, just copy it.  */
  if ((value_lval_const (value) == not_lval
       || value_lval_const (value) == lval_internalvar)
      && fetchlimit != UINT_MAX)
    {
      int i;
      const kez_byte *contents = value_contents_for_display (value);
      /* Never copy past the contents of the value.  */
      unsigned int available = width > 0 ? TYPE_LENGTH (type) / width : 0;
      if (fetchlimit > available)
	fetchlimit = available;

      /* If a length is specified, use that.  */
      if (*length >= 0)
	i = *length < (int) fetchlimit ? *length : (int) fetchlimit;
      else
	/* Otherwise, look for a null character.  */
	for (i = 0; i < (int) fetchlimit; i++)
	  if (typed_bytes_to_long (element_type, contents + i * width) == 0)
	    break;

      /* I is now either a user-defined length, the number of non-null
	 characters, or FETCHLIMIT.  */
      *length = i * width;
      *buffer = (kez_byte *) mem_alloc_checked (*length > 0 ? *length : 1);
      memcpy (*buffer, contents, *length);
      err = 0;
    }
  else
    {
      CORE_ADDR addr = value_to_address (value);

      err = string_read_from_memory (addr, *length, width,
				     *length > 0 ? UINT_MAX : fetchlimit,
				     byte_order, buffer, length);
      if (err != 0)
	{
	  mem_free (*buffer);
	  *buffer = nullptr;
	  raise_memory_error (err, addr);
	}
    }

  /* If the LENGTH is specified at -1, we want to return the string length
     up to the terminating null character.  If an actual length was
     specified, we want to return the length of exactly what was read.  */
  if (req_length == -1)
    /* If the last character is null, subtract it from LENGTH.  */
    if (*length > 0
	&& typed_bytes_to_long (element_type, *buffer + *length - width) == 0)
      *length -= width;

  /* The read_string function will return the number of bytes read.  If
     length returned from read_string was > 0, return the number of
     characters read by dividing the number of bytes by width.  */
  if (*length != 0)
    *length = *length / width;

  *char_type = element_type;

  return;

error:
  {
    char *type_str = type_to_text (type);
    if (type_str != nullptr)
      {
	std::string text (type_str);
	mem_free (type_str);
	raise_error ("Trying to read string with inappropriate type `%s'.",
		     text.c_str ());
      }
    raise_error ("Trying to read string with inappropriate type.");
  }
}

/* ------------------------------------------------------------------ */
/* Evaluation of string and character literals.  */

/* Append the character code VALUE, packed into the element TYPE, to
   OUTPUT.  */
static void
c_append_char_code (struct obstack *output, struct type *type, ULONGEST value)
{
  kez_byte buf[16];
  unsigned int len = TYPE_LENGTH (type);
  if (len > sizeof buf)
    len = sizeof buf;
  memset (buf, 0, sizeof buf);
  struct type *t = check_typedef (type);
  if (TYPE_LENGTH (t) <= sizeof buf)
    long_to_typed_bytes (buf, t, (LONGEST) value);
  obstack_grow (output, buf, len);
}

/* Convert the escape at P (just after the backslash) into OUTPUT and
   return the position after it.  */
static const char *
convert_escape (struct type *type, const char *dest_charset, const char *p,
		const char *limit, struct obstack *output)
{
  /* Skip the backslash.  */
  ++p;
  if (p == limit)
    raise_error ("Malformed escape sequence");

  switch (*p)
    {
    case 'x':
      {
	++p;
	if (p == limit || !isxdigit ((unsigned char) *p))
	  raise_error ("\\x used with no following hex digits.");
	ULONGEST value = 0;
	while (p < limit && isxdigit ((unsigned char) *p))
	  {
	    value = value * 16 + host_hex_value (*p);
	    ++p;
	  }
	c_append_char_code (output, type, value);
      }
      break;

    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
      {
	int i;
	ULONGEST value = 0;
	for (i = 0; i < 3 && p < limit && *p >= '0' && *p <= '7'; ++i, ++p)
	  value = value * 8 + (*p - '0');
	c_append_char_code (output, type, value);
      }
      break;

    case 'u':
    case 'U':
      {
	int len = *p == 'u' ? 4 : 8;
	int i;
	unsigned long value = 0;
	++p;
	if (p == limit || !isxdigit ((unsigned char) *p))
	  raise_error ("\\u used with no following hex digits");
	for (i = 0; i < len && p < limit && isxdigit ((unsigned char) *p);
	     ++i, ++p)
	  value = value * 16 + host_hex_value (*p);
	kez_byte be[4] = { (kez_byte) (value >> 24), (kez_byte) (value >> 16),
			   (kez_byte) (value >> 8), (kez_byte) value };
	convert_charset_bytes ("UTF-32BE", dest_charset, be, 4, 4, output,
			       translit_none);
      }
      break;

    default:
      raise_error ("Malformed escape sequence");
    }
  return p;
}

/* Convert the piece [DATA, DATA + LEN) of a literal from the host charset
   into OUTPUT, handling the escapes the lexer left in it.  */
static void
parse_one_string (struct obstack *output, const char *data, int len,
		  const char *dest_charset, struct type *type)
{
  const char *limit = data + len;

  while (data < limit)
    {
      const char *p = data;

      /* Look for next escape, or the end of the input.  */
      while (p < limit && *p != '\\')
	++p;
      /* If we saw a run of characters, convert them all.  */
      if (p > data)
	convert_charset_bytes (current_host_charset (), dest_charset,
			       (const kez_byte *) data, p - data, 1, output,
			       translit_none);
      if (p == limit)
	break;

      /* An escape.  */
      if (p + 1 == limit)
	raise_error ("Malformed escape sequence");
      char next = p[1];
      if (next == 'x' || next == 'u' || next == 'U')
	{
	  if (p + 2 == limit)
	    raise_error ("Malformed escape sequence");
	  p = convert_escape (type, dest_charset, p, limit, output);
	}
      else if (next >= '0' && next <= '7')
	p = convert_escape (type, dest_charset, p, limit, output);
      else if (next == '\\')
	{
	  convert_charset_bytes (current_host_charset (), dest_charset,
				 (const kez_byte *) p + 1, 1, 1, output,
				 translit_none);
	  p += 2;
	}
      else
	/* Drop the backslash; the character goes with the text after
	   it.  */
	++p;
      data = p;
    }
}

struct value *
c_expression_evaluate (struct type *expect_type, struct expression *exp,
		       int *pos, enum noside noside)
{
  enum exp_opcode op = exp->elts[*pos].opcode;

  if (op != OP_STRING)
    return evaluate_subexp_standard (expect_type, exp, pos, noside);

  int pc = *pos;
  LONGEST total = exp->elts[pc + 1].longconst;
  int group_elts = (int) BYTES_TO_EXP_ELEM (total + 1);
  /* OP_STRING, length, kind, the pieces, length, OP_STRING.  */
  *pos += 4 + group_elts;
  int limit = pc + 2 + group_elts;
  c_string_type dest_type = (c_string_type) exp->elts[pc + 2].longconst;
  struct type *type;
  int satisfy_expected = 0;

  struct obstack output;
  obstack_init (&output);
  struct cleanup *cleanup = cleanup_push_obstack_release (&output);

  switch (dest_type & ~C_CHAR)
    {
    case C_STRING:
      type = language_string_char_type_of (exp->language, exp->arch);
      break;
    case C_WIDE_STRING:
      type = type_lookup_by_name (exp->language, exp->arch, "wchar_t", nullptr,
				  0);
      break;
    case C_STRING_16:
      type = type_lookup_by_name (exp->language, exp->arch, "char16_t",
				  nullptr, 0);
      break;
    case C_STRING_32:
      type = type_lookup_by_name (exp->language, exp->arch, "char32_t",
				  nullptr, 0);
      break;
    default:
      raise_internal_error (__FILE__, __LINE__, "unhandled c_string_type");
    }

  /* Ensure TYPE_LENGTH is valid for TYPE.  */
  check_typedef (type);

  /* If the caller expects an array of some integral type, satisfy them.
     If something odder is expected, rely on the caller to cast.  */
  if (expect_type != nullptr && TYPE_CODE (expect_type) == TYPE_CODE_ARRAY)
    {
      struct type *element_type
	= check_typedef (TYPE_TARGET_TYPE (expect_type));

      if (TYPE_CODE (element_type) == TYPE_CODE_INT
	  || TYPE_CODE (element_type) == TYPE_CODE_CHAR)
	{
	  type = element_type;
	  satisfy_expected = 1;
	}
    }

  const char *dest_charset = c_string_type_charset (dest_type, exp->arch);

  int at = pc + 3;
  while (at < limit)
    {
      int len = (int) exp->elts[at].longconst;
      ++at;
      if (noside != eval_skip)
	parse_one_string (&output, &exp->elts[at].string[0], len, dest_charset,
			  type);
      at += (int) BYTES_TO_EXP_ELEM (len);
    }

  struct value *result;
  if (noside == eval_skip)
    {
      /* Return a dummy value of the appropriate type.  */
      if (expect_type != nullptr)
	result = value_new (expect_type);
      else if ((dest_type & C_CHAR) != 0)
	result = value_new (type);
      else
	result = value_from_char_string ("", 0, type);
      cleanup_run_to (cleanup);
      return result;
    }

  if ((dest_type & C_CHAR) != 0)
    {
      if (obstack_object_size (&output) != TYPE_LENGTH (type))
	raise_error ("Could not convert character constant to target "
		     "character set");
      LONGEST value = typed_bytes_to_long (
	type, (const kez_byte *) obstack_base (&output));
      result = value_from_integer (type, value);
    }
  else
    {
      int i;

      /* Write the terminating character.  */
      for (i = 0; i < (int) TYPE_LENGTH (type); ++i)
	obstack_1grow (&output, 0);

      if (satisfy_expected)
	{
	  LONGEST low_bound, high_bound;
	  int element_size = TYPE_LENGTH (type);

	  /* An array of unknown size takes the size of the string.  */
	  if (array_bound_is_open (expect_type))
	    expect_type = array_type_with_count (
	      expect_type, obstack_object_size (&output) / element_size);
	  if (discrete_type_bounds (TYPE_INDEX_TYPE (expect_type), &low_bound,
				    &high_bound)
	      < 0)
	    {
	      low_bound = 0;
	      high_bound = (TYPE_LENGTH (expect_type) / element_size) - 1;
	    }
	  if (obstack_object_size (&output) / element_size
	      > (high_bound - low_bound + 1))
	    raise_error ("Too many array elements");

	  result = value_new (expect_type);
	  memcpy (value_contents_raw_ptr (result), obstack_base (&output),
		  obstack_object_size (&output));
	}
      else
	result = value_from_char_array ((const char *) obstack_base (&output),
					obstack_object_size (&output), type);
    }
  cleanup_run_to (cleanup);
  return result;
}

/* ------------------------------------------------------------------ */
/* The escape scanner shared with the macro expander.  */

/* The character the simple escape sequence backslash-C stands for.  */
static char
simple_escape_char (char c)
{
  switch (c)
    {
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    case 'e':
      return 27;
    default:
      return c;
    }
}

int
c_escape_parse (const char **ptr, struct obstack *output)
{
  const char *tokptr = *ptr;
  int result = 1;

  /* Some escape sequences undergo character set conversion.  Those we
     translate here.  */
  switch (*tokptr)
    {
      /* Hex escapes do not undergo character set conversion, so keep the
	 escape sequence for later.  */
    case 'x':
      if (output != nullptr)
	obstack_grow (output, "\\x", 2);
      ++tokptr;
      if (!isxdigit ((unsigned char) *tokptr))
	raise_error ("\\x escape without a following hex digit");
      while (isxdigit ((unsigned char) *tokptr))
	{
	  if (output != nullptr)
	    obstack_1grow (output, *tokptr);
	  ++tokptr;
	}
      break;

      /* Octal escapes do not undergo character set conversion, so keep
	 the escape sequence for later.  */
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
      {
	int i;
	if (output != nullptr)
	  obstack_grow (output, "\\", 1);
	for (i = 0; i < 3 && isdigit ((unsigned char) *tokptr)
		    && *tokptr != '8' && *tokptr != '9';
	     ++i)
	  {
	    if (output != nullptr)
	      obstack_1grow (output, *tokptr);
	    ++tokptr;
	  }
      }
      break;

      /* We must pass backslash through so that it does not cause
	 quoting during the second expansion.  */
    case '\\':
      if (output != nullptr)
	obstack_grow (output, "\\\\", 2);
      ++tokptr;
      break;

      /* Escapes which undergo conversion; \e is an extension.  */
    case 'a':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case 'v':
    case 'e':
      if (output != nullptr)
	obstack_1grow (output, simple_escape_char (*tokptr));
      ++tokptr;
      break;

      /* Backslash-newline expands to nothing at all.  */
    case '\n':
      ++tokptr;
      result = 0;
      break;

      /* A backslash that ends the text escapes nothing; the caller sees
	 the text end.  */
    case '\0':
      result = 0;
      break;

      /* A few escapes just expand to the character itself.  */
    case '\'':
    case '\"':
    case '?':
      /* GCC extensions.  */
    case '(':
    case '{':
    case '[':
    case '%':
      /* Unrecognized escapes turn into the character itself.  */
    default:
      if (output != nullptr)
	obstack_1grow (output, *tokptr);
      ++tokptr;
      break;

    case 'u':
    case 'U':
      {
	char c = *tokptr;
	int len = c == 'U' ? 8 : 4;
	int i;
	if (output != nullptr)
	  {
	    obstack_1grow (output, '\\');
	    obstack_1grow (output, *tokptr);
	  }
	++tokptr;
	if (!isxdigit ((unsigned char) *tokptr))
	  raise_error ("\\%c escape without a following hex digit", c);
	for (i = 0; i < len && isxdigit ((unsigned char) *tokptr); ++i)
	  {
	    if (output != nullptr)
	      obstack_1grow (output, *tokptr);
	    ++tokptr;
	  }
      }
      break;
    }

  *ptr = tokptr;
  return result;
}

/* ------------------------------------------------------------------ */
/* Integer literals.  */

int
c_integer_literal_parse (struct kezarch *arch, const char *p, int len,
			 LONGEST *valp, struct type **typep)
{
  const struct builtin_type *bt = builtin_type (arch);
  /* The digits accumulate unsigned: a literal is never negative here.  */
  ULONGEST n = 0;
  ULONGEST un;
  int i = 0;
  int c;
  int base = input_radix;
  int unsigned_p = 0;
  /* Number of "L" suffixes encountered.  */
  int long_p = 0;
  /* We have found a "L" or "U" suffix.  */
  int found_suffix = 0;
  ULONGEST high_bit;
  struct type *signed_type;
  struct type *unsigned_type;

  /* Handle base-switching prefixes 0x, 0t, 0d, 0.  */
  if (p[0] == '0' && len > 1)
    switch (p[1])
      {
      case 'x':
      case 'X':
	if (len >= 3)
	  {
	    p += 2;
	    base = 16;
	    len -= 2;
	  }
	break;

      case 'b':
      case 'B':
	if (len >= 3)
	  {
	    p += 2;
	    base = 2;
	    len -= 2;
	  }
	break;

      case 't':
      case 'T':
      case 'd':
      case 'D':
	if (len >= 3)
	  {
	    p += 2;
	    base = 10;
	    len -= 2;
	  }
	break;

      default:
	base = 8;
	break;
      }

  while (len-- > 0)
    {
      c = *p++;
      if (c >= 'A' && c <= 'Z')
	c += 'a' - 'A';
      if (c >= '0' && c <= '9')
	i = c - '0';
      else if (base > 10 && c >= 'a' && c <= 'f')
	i = c - 'a' + 10;
      else if (c == 'l')
	{
	  ++long_p;
	  found_suffix = 1;
	  continue;
	}
      else if (c == 'u')
	{
	  unsigned_p = 1;
	  found_suffix = 1;
	  continue;
	}
      else
	return 0; /* Char not a digit */

      if (found_suffix)
	return 0;
      if (i >= base)
	return 0; /* Invalid digit in this base */

      if (n > (~(ULONGEST) 0 - (ULONGEST) i) / (ULONGEST) base)
	raise_error ("Numeric constant too large.");
      n = n * base + i;
      if ((n >> 63) != 0)
	unsigned_p = 1;
    }

  /* An integer literal takes the first of int, long and long long that
     holds it; an L suffix asks for at least long, LL for long long.  The
     value is shifted right in two steps to test whether it fits, since
     one shift by the full width of LONGEST would be undefined.  */

  un = n >> 2;
  if (long_p == 0 && (un >> (kezarch_int_bit (arch) - 2)) == 0)
    {
      high_bit = ((ULONGEST) 1) << (kezarch_int_bit (arch) - 1);

      /* A large decimal (not hex or octal) integer constant, otherwise
	 type int, is type long.  But if the number is too big for a long,
	 it is unsigned int.  */

      unsigned_type = bt->unsigned_int_type;
      signed_type = bt->int_type;
    }
  else if (long_p <= 1 && (un >> (kezarch_long_bit (arch) - 2)) == 0)
    {
      high_bit = ((ULONGEST) 1) << (kezarch_long_bit (arch) - 1);
      unsigned_type = bt->unsigned_long_type;
      signed_type = bt->long_type;
    }
  else
    {
      int shift;
      if (sizeof (ULONGEST) * 8 < (unsigned) kezarch_long_long_bit (arch))
	/* A long long does not fit in a LONGEST.  */
	shift = (sizeof (ULONGEST) * 8 - 1);
      else
	shift = (kezarch_long_long_bit (arch) - 1);
      high_bit = (ULONGEST) 1 << shift;
      unsigned_type = bt->unsigned_long_long_type;
      signed_type = bt->long_long_type;
    }

  *valp = (LONGEST) n;

  /* If the high bit of the worked out type is set then this number has to
     be unsigned.  */

  if (unsigned_p || (n & high_bit))
    *typep = unsigned_type;
  else
    *typep = signed_type;

  return 1;
}

/* ------------------------------------------------------------------ */
/* Tables.  */

/* C's unary operators but its plus.  */
/* clang-format off */
#define C_UNARY_OPERATORS                                                    \
  { "-", UNOP_NEG, PREC_PREFIX, 0 },                                         \
  { "!", UNOP_LOGICAL_NOT, PREC_PREFIX, 0 },                                 \
  { "~", UNOP_COMPLEMENT, PREC_PREFIX, 0 },                                  \
  { "*", UNOP_IND, PREC_PREFIX, 0 },                                         \
  { "&", UNOP_ADDR, PREC_PREFIX, 0 },                                        \
  { "sizeof ", UNOP_SIZEOF, PREC_PREFIX, 0 },                                \
  { "++", UNOP_PREINCREMENT, PREC_PREFIX, 0 },                               \
  { "--", UNOP_PREDECREMENT, PREC_PREFIX, 0 }
/* clang-format on */

const struct op_print c_operator_table[]
  = { C_BINARY_OPERATORS,
      { "@", BINOP_REPEAT, PREC_REPEAT, 0 },
      { "+", UNOP_PLUS, PREC_PREFIX, 0 },
      C_UNARY_OPERATORS,
      { nullptr, OP_NULL, PREC_PREFIX, 0 } };

const struct op_print c_operator_table_without_plus[]
  = { C_BINARY_OPERATORS,
      { "@", BINOP_REPEAT, PREC_REPEAT, 0 },
      C_UNARY_OPERATORS,
      { nullptr, OP_NULL, PREC_PREFIX, 0 } };

const struct expression_ops c_expression_ops
  = { print_subexp_standard, operator_length_standard, operator_check_standard,
      opcode_name_default,   subexp_dump_body_default, c_expression_evaluate };

/* The primitive types of C, in the order of the table; C++ inserts bool
   after double complex.  */
static void
primitive_types_fill (struct kezarch *arch, struct language_arch_info *info,
		      int with_bool)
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
    bt->bool_type,
    bt->decimal32_type,
    bt->decimal64_type,
    bt->decimal128_type,
  };
  const int count = (int) (sizeof list / sizeof list[0]);
  const int bool_index = 17;
  struct type **types = (struct type **) kezarch_obstack_zalloc (
    arch, (count + 1) * sizeof (struct type *));
  int n = 0;
  for (int i = 0; i < count; ++i)
    {
      if (i == bool_index && !with_bool)
	continue;
      types[n++] = list[i];
    }
  types[n] = nullptr;
  info->primitive_types = types;
  info->string_char_type = bt->char_type;
  if (with_bool)
    {
      info->bool_type_symbol = "bool";
      info->bool_type_default = bt->bool_type;
    }
  else
    {
      info->bool_type_symbol = nullptr;
      info->bool_type_default = bt->int_type;
    }
}

void
c_primitive_types_setup (struct kezarch *arch, struct language_arch_info *info)
{
  primitive_types_fill (arch, info, 0);
}

void
cxx_primitive_types_setup (struct kezarch *arch,
			   struct language_arch_info *info)
{
  primitive_types_fill (arch, info, 1);
}

static struct value *
c_read_var_value (struct symbol *symbol, struct stack_frame *frame)
{
  return default_read_var_value (symbol, frame);
}

struct symbol *
cxx_nonlocal_symbol_search (const char *name, const struct block *block,
			    int domain)
{
  return cxx_lookup_symbol_nonlocal (name, block, (enum domain_enum) domain);
}

#define C_FAMILY_LANGUAGE(NAME, NATURAL, CODE, TRAMPOLINE, THIS, DEMANGLE,    \
			  CLASS_NAME, ARCH_INFO, BY_REFERENCE, NONLOCAL,      \
			  TRANSPARENT)                                        \
  {                                                                           \
    NAME, NATURAL, CODE, range_check_off, case_sensitive_on, array_row_major, \
      macro_expansion_c, &c_expression_ops, c_parse, c_expression_error,      \
      post_parser_none, c_print_char_literal, c_print_string_literal,         \
      c_put_escaped_char, c_print_type, c_print_typedef_decl,                 \
      c_print_contents, c_print_value_top, c_read_var_value, TRAMPOLINE,      \
      THIS, NONLOCAL, TRANSPARENT, DEMANGLE, CLASS_NAME, c_operator_table, 1, \
      0, default_word_break_chars, symbol_completion_list_default, ARCH_INFO, \
      default_print_array_index, BY_REFERENCE, c_string_value_read, nullptr,  \
      language_symbols_iterate_default, nullptr, LANG_MAGIC                   \
  }

const struct language_descriptor c_language_defn = C_FAMILY_LANGUAGE (
  "c", "C", language_c, nullptr, nullptr, nullptr, nullptr,
  c_primitive_types_setup, language_pass_by_reference_never,
  language_nonlocal_symbol_search_basic, complete_type_lookup_basic);

const struct language_descriptor cplus_language_defn = C_FAMILY_LANGUAGE (
  "c++", "C++", language_cplus, cxx_skip_trampoline, "this", demangle_name,
  cxx_class_name_from_physname, cxx_primitive_types_setup,
  cxx_pass_by_reference, cxx_nonlocal_symbol_search,
  cxx_lookup_transparent_type);

const struct language_descriptor asm_language_defn = C_FAMILY_LANGUAGE (
  "asm", "assembly", language_asm, nullptr, nullptr, nullptr, nullptr,
  c_primitive_types_setup, language_pass_by_reference_never,
  language_nonlocal_symbol_search_basic, complete_type_lookup_basic);

const struct language_descriptor minimal_language_defn = C_FAMILY_LANGUAGE (
  "minimal", "Minimal", language_minimal, nullptr, nullptr, nullptr, nullptr,
  c_primitive_types_setup, language_pass_by_reference_never,
  language_nonlocal_symbol_search_basic, complete_type_lookup_basic);

const struct language_name_functions c_language_names
  = { .print_declaration = c_print_declaration,
      .print_char_literal = c_print_char_literal,
      .print_params = c_type_print_params };

void
c_languages_register (void)
{
  language_register (&c_language_defn);
  language_register (&cplus_language_defn);
  language_register (&asm_language_defn);
  language_register (&minimal_language_defn);
}

void
_initialize_c_lang (void)
{
  c_languages_register ();
}
