/* Splitting a printf-style format string into typed pieces.  */
#include "format.h"
#include "common-utils.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

// Turns the text of a quoted printf format into an array that alternates literal text and single
// conversion specifiers, each specifier tagged with the argument type it needs. It works in two
// passes: escapes are first resolved into a temporary copy, then that copy is cut into pieces
// whose texts lie one after another in a single block. The first piece starts at the beginning of
// that block, and the release functions rely on this to free it. Errors leave through
// common_error, which does not return, so whatever has been allocated is freed before it is
// called.
struct format_piece *
printf_format_parse (const char **cursor)
{
  const char *s = *cursor;

  /* Copy the format, processing escapes, up to the closing quote.  */
  size_t raw_len = 0;
  // A backslash takes the following character with it, so an escaped quote does not end the
  // format. Each escape shrinks from two characters to one, so raw_len is an upper bound for the
  // processed text.
  while (s[raw_len] != '\0' && s[raw_len] != '"')
    {
      if (s[raw_len] == '\\' && s[raw_len + 1] != '\0')
	raw_len++;
      raw_len++;
    }
  char *processed = (char *) common_xmalloc (raw_len + 1);
  char *f = processed;
  const char *p = s;
  while (*p != '\0' && *p != '"')
    {
      int c = *p++;
      if (c != '\\')
	{
	  *f++ = (char) c;
	  continue;
	}
      c = *p++;
      switch (c)
	{
	case '\\':
	  *f++ = '\\';
	  break;
	case 'a':
	  *f++ = '\a';
	  break;
	case 'b':
	  *f++ = '\b';
	  break;
	case 'f':
	  *f++ = '\f';
	  break;
	case 'n':
	  *f++ = '\n';
	  break;
	case 'r':
	  *f++ = '\r';
	  break;
	case 't':
	  *f++ = '\t';
	  break;
	case 'v':
	  *f++ = '\v';
	  break;
	case '"':
	  *f++ = '"';
	  break;
	default:
	  free (processed);
	  common_error ("Unrecognized escape character \\%c in format string.",
			c);
	}
    }
  *f = '\0';
  *cursor = p;

  size_t length = f - processed;
  // A specifier takes at least two characters and yields at most two pieces, itself and the
  // literal before it. With the final literal and the null terminator that makes at most length +
  // 2 elements: "%d%d" has length 4 and fills 6.
  struct format_piece *pieces = (struct format_piece *) common_xzalloc (
    (length + 2) * sizeof (struct format_piece));
  // Holds every piece with its own NUL. Two NULs for each specifier of two or more characters,
  // plus one for the last literal, stay within 2 * length + 1.
  char *block = (char *) common_xmalloc (2 * length + 1000);
  char *current = block;
  int count = 0;

  /* On an error the pieces made so far go with the block.  */
  auto fail = [&] (const char *fmt, int c) -> void {
    // The character C was passed by value, so the message can still print it after the buffer it
    // came from is freed.
    free (block);
    free (pieces);
    free (processed);
    common_error (fmt, c);
  };

  const char *prev = processed;
  f = processed;
  while (*f != '\0')
    {
      if (*f++ != '%')
	continue;
      if (*f == '%')
	{
	  // "%%" is no specifier; both characters stay in the surrounding literal text.
	  f++;
	  continue;
	}

      /* The literal text before the specifier.  */
      const char *percent = f - 1;
      size_t n = percent - prev;
      // The literal is stored even when it is empty, as for a format that starts with "%d". This
      // keeps pieces[0] at the start of the block.
      memcpy (current, prev, n);
      current[n] = '\0';
      pieces[count].string = current;
      pieces[count].argclass = literal_piece;
      count++;
      current += n + 1;

      int seen_hash = 0, seen_zero = 0, seen_space = 0, seen_plus = 0;
      int seen_prec = 0, seen_h = 0, lcount = 0, seen_big_l = 0;
      int seen_big_h = 0, seen_big_d = 0, seen_double_big_d = 0;

      // The NUL test is needed because strchr also finds the terminator of its search string. A
      // '-' is accepted here without being recorded, as no check below depends on it.
      while (*f != '\0' && strchr ("0-+ #", *f) != nullptr)
	{
	  if (*f == '#')
	    seen_hash = 1;
	  else if (*f == '0')
	    seen_zero = 1;
	  else if (*f == ' ')
	    seen_space = 1;
	  else if (*f == '+')
	    seen_plus = 1;
	  f++;
	}
      while (*f >= '0' && *f <= '9')
	f++;
      if (*f == '.')
	{
	  seen_prec = 1;
	  f++;
	  while (*f >= '0' && *f <= '9')
	    f++;
	}
      if (*f == 'h')
	{
	  seen_h = 1;
	  f++;
	}
      else if (*f == 'l')
	{
	  f++;
	  lcount++;
	  if (*f == 'l')
	    {
	      f++;
	      lcount++;
	    }
	}
      else if (*f == 'L')
	{
	  seen_big_l = 1;
	  f++;
	}
      else if (*f == 'H')
	{
	  seen_big_h = 1;
	  f++;
	}
      else if (*f == 'D')
	{
	  f++;
	  if (*f == 'D')
	    {
	      f++;
	      seen_double_big_d = 1;
	    }
	  else
	    seen_big_d = 1;
	}

      int bad = 0;
      int argclass = literal_piece;
      switch (*f)
	{
	// The integer cases fall through from the strictest to the loosest, adding up their checks:
	// 'u' rejects '#', and it shares the ban on space and '+' with 'o', 'x' and 'X'. For 'd' and
	// 'i' only 'L' is refused here.
	case 'u':
	  if (seen_hash)
	    bad = 1;
	  /* Fall through.  */
	case 'o':
	case 'x':
	case 'X':
	  if (seen_space || seen_plus)
	    bad = 1;
	  /* Fall through.  */
	case 'd':
	case 'i':
	  argclass = lcount == 0   ? int_arg
		     : lcount == 1 ? long_arg
				   : long_long_arg;
	  if (seen_big_l)
	    bad = 1;
	  break;

	case 'c':
	  argclass = lcount == 0 ? int_arg : wide_char_arg;
	  if (lcount > 1 || seen_h || seen_big_l)
	    bad = 1;
	  if (seen_prec || seen_zero || seen_space || seen_plus)
	    bad = 1;
	  break;

	case 'p':
	  argclass = ptr_arg;
	  if (lcount || seen_h || seen_big_l || seen_big_h || seen_big_d
	      || seen_double_big_d)
	    bad = 1;
	  if (seen_prec || seen_zero || seen_space || seen_plus || seen_hash)
	    bad = 1;
	  break;

	case 's':
	  argclass = lcount == 0 ? string_arg : wide_string_arg;
	  if (lcount > 1 || seen_h || seen_big_l)
	    bad = 1;
	  if (seen_zero || seen_space || seen_plus)
	    bad = 1;
	  break;

	case 'e':
	case 'f':
	case 'g':
	case 'E':
	case 'G':
	  // An H, D or DD modifier selects a decimal float, so "%DDf" gives decfloat_arg while "%Lf"
	  // gives long_double_arg.
	  if (seen_big_h || seen_big_d || seen_double_big_d)
	    argclass = decfloat_arg;
	  else if (seen_big_l)
	    argclass = long_double_arg;
	  else
	    argclass = double_arg;
	  if (lcount || seen_h)
	    bad = 1;
	  break;

	case '*':
	  fail ("`*' not supported for precision or width in printf", 0);
	  break;
	case 'n':
	  fail ("Format specifier `n' not supported in printf", 0);
	  break;
	case '\0':
	  fail ("Incomplete format specifier at end of format string", 0);
	  break;
	default:
	  fail ("Unrecognized format specifier '%c' in printf", *f);
	  break;
	}

      if (bad)
	fail ("Inappropriate modifiers to format specifier '%c' in printf",
	      *f);

      f++;
      char *start = current;
      if (argclass == wide_string_arg || argclass == wide_char_arg)
	{
	  /* "%ls" and "%lc" become "%s" with the same flags.  */
	  size_t before = f - percent - 2;
	  // Copies all but the last two characters, the 'l' and the conversion. For "%-5ls" that is
	  // the three characters "%-5", and the piece becomes "%-5s". A second 'l' was already
	  // rejected as bad.
	  memcpy (current, percent, before);
	  current[before] = 's';
	  current += before + 1;
	}
      else
	{
	  memcpy (current, percent, f - percent);
	  current += f - percent;
	}
      *current++ = '\0';
      pieces[count].string = start;
      pieces[count].argclass = argclass;
      count++;
      prev = f;
    }

  /* The rest after the last specifier.  */
  size_t n = f - prev;
  // This piece is added even when nothing follows the last specifier, so a format without
  // specifiers still yields one literal that owns the block.
  memcpy (current, prev, n);
  current[n] = '\0';
  pieces[count].string = current;
  pieces[count].argclass = literal_piece;
  count++;
  pieces[count].string = nullptr;
  pieces[count].argclass = literal_piece;

  free (processed);
  return pieces;
}

static const char *
skip_spaces (const char *s)
{
  while (isspace ((unsigned char) *s))
    s++;
  return s;
}

// Accepts only a comma or the end of the text after the closing quote and optional spaces.
// *FORMAT_END is set even when an error follows, but *CURSOR moves past the separator only on
// success.
struct format_piece *
printf_format_parse_to_arguments (const char **cursor, const char **format_end)
{
  struct format_piece *pieces = printf_format_parse (cursor);
  const char *s = *cursor;
  *format_end = s;
  const char *problem = nullptr;
  if (*s++ != '"')
    problem = "Bad format string, non-terminated '\"'.";
  else
    {
      s = skip_spaces (s);
      if (*s != ',' && *s != '\0')
	problem = "Invalid argument syntax";
    }
  if (problem != nullptr)
    {
      owned_pointer_free (pieces);
      common_error ("%s", problem);
    }
  if (*s == ',')
    s++;
  *cursor = skip_spaces (s);
  return pieces;
}

// Frees the text block through pieces[0].string, so the array must be unmodified in its first
// element. Null is accepted.
void
owned_pointer_free (struct format_piece *pieces)
{
  if (pieces == nullptr)
    return;
  free (pieces[0].string);
  free (pieces);
}

void
format_pieces_free_cleanup (void *arg)
{
  struct format_piece **ptr = (struct format_piece **) arg;
  if (*ptr != nullptr)
    {
      owned_pointer_free (*ptr);
      *ptr = nullptr;
    }
}
