/* Argument and number-range parsing.  */
#include "cli/cli-args.h"
#include "pager.h"
#include "utils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

// Cuts command text into blanks, words, option words and numbers. The parsers move a caller's
// cursor past what they took, so calls can be chained over one string. Number lists need
// start_number_range first, then next_number_in_range until finished is set; both keep their place
// in the caller's state. Zero is the sign of a bad number throughout, which is why
// list_contains_number treats it as an error.
char *
skip_blanks (char *text)
{
  if (text == nullptr)
    return nullptr;
  while (isspace ((unsigned char) *text))
    text++;
  return text;
}

const char *
skip_blanks_const (const char *text)
{
  if (text == nullptr)
    return nullptr;
  while (isspace ((unsigned char) *text))
    text++;
  return text;
}

char *
skip_word (char *text)
{
  return (char *) skip_word_const (text);
}

const char *
skip_word_const (const char *text)
{
  if (text == nullptr)
    return nullptr;
  while (*text != '\0' && !isspace ((unsigned char) *text))
    text++;
  return text;
}

const char *
trailing_space_skip_back (const char *start, const char *end)
{
  while (end > start && isspace ((unsigned char) end[-1]))
    end--;
  return end;
}

char *
arg_extract_next (const char **cursor)
{
  if (*cursor == nullptr)
    return nullptr;
  // With only blanks left, the early return leaves *CURSOR where it was, before those blanks.
  // Otherwise the caller owns the copied word.
  const char *start = skip_blanks_const (*cursor);
  const char *end = skip_word_const (start);
  if (end == start)
    return nullptr;
  *cursor = end;
  return string_copy_n (start, end - start);
}

char *
take_word_arg (char **cursor)
{
  const char *p = *cursor;
  char *word = arg_extract_next (&p);
  *cursor = (char *) p;
  return word;
}

int
match_option_word (const char **cursor, const char *word, int length)
{
  const char *p = *cursor;
  // A match must end at a blank or the end of the text: with WORD "all" and LENGTH 3, "all x"
  // matches but "allx" does not.
  if (strncmp (p, word, length) == 0
      && (p[length] == '\0' || isspace ((unsigned char) p[length])))
    {
      *cursor = p + length;
      return 1;
    }
  return 0;
}

/* VALUE as an int; 0, which no command takes for a number, when it does
   not fit.  */
static int
int_or_zero (LONGEST value)
{
  return value < INT_MIN || value > INT_MAX ? 0 : (int) value;
}

int
parse_number_with_trailer (const char **cursor, int trailer)
{
  const char *p = *cursor;
  int result;

  if (*p == '$')
    result = dollar_number_parse (&p);
  else
    {
      const char *start = p;
      if (*p == '-')
	p++;
      while (*p >= '0' && *p <= '9')
	p++;
      if (p == start)
	{
	  /* Not a number at all.  */
	  while (*p != '\0' && !isspace ((unsigned char) *p))
	    p++;
	  result = 0;
	}
      else
	{
	  /* Too many digits for an int is no number either.  */
	  errno = 0;
	  long long value = strtoll (start, nullptr, 10);
	  result = errno == ERANGE ? 0 : int_or_zero (value);
	}
    }

  // Junk glued to a number spoils it: "12abc" gives 0 with the cursor past "abc". TRAILER is the
  // one character allowed to follow directly, so with '-' the text "3-5" gives 3 and leaves the
  // cursor on "-5".
  if (*p != '\0' && !isspace ((unsigned char) *p) && *p != trailer)
    {
      /* Trailing junk.  */
      while (*p != '\0' && !isspace ((unsigned char) *p) && *p != trailer)
	p++;
      result = 0;
    }

  p = skip_blanks_const (p);
  *cursor = p;
  return result;
}

int
parse_number_arg (const char **cursor)
{
  return parse_number_with_trailer (cursor, 0);
}

void
start_number_range (struct number_range_state *state, const char *text)
{
  memset (state, 0, sizeof *state);
  state->cursor = text;
}

int
next_number_in_range (struct number_range_state *state)
{
  if (*state->cursor == '-')
    {
      // While a range is walked the cursor stays on its '-'. For "3-5 8" the calls return 3, 4 and
      // 5; on reaching 5 the cursor jumps to "8". A '-' met outside a range is a negative number,
      // which is refused.
      if (!state->in_range)
	raise_error ("negative value");
      state->last_value++;
      if (state->last_value >= state->range_end)
	{
	  state->in_range = 0;
	  state->cursor = state->after_range;
	}
    }
  else
    {
      state->last_value = parse_number_with_trailer (&state->cursor, '-');
      if (*state->cursor == '-')
	{
	  /* The start of a range.  */
	  const char *end_text = skip_blanks_const (state->cursor + 1);
	  state->after_range = end_text;
	  // A missing or unreadable end parses as 0, so "5-" is reported as an inverted range.
	  state->range_end = parse_number_arg (&state->after_range);
	  if (state->range_end < state->last_value)
	    raise_error ("inverted range");
	  else if (state->range_end == state->last_value)
	    state->cursor = state->after_range;
	  else
	    state->in_range = 1;
	}
    }
  state->finished = *state->cursor == '\0';
  return state->last_value;
}

int
list_contains_number (const char *list, int number)
{
  if (list == nullptr || *list == '\0')
    return 1;
  struct number_range_state state;
  start_number_range (&state, list);
  while (!state.finished)
    {
      int value = next_number_in_range (&state);
      if (value == 0)
	raise_error ("Args must be numbers or '$' variables.");
      if (value == number)
	return 1;
      if (state.in_range)
	{
	  /* A range holds every number up to its end: compare with the
	     end instead of walking there one number at a time.  */
	  if (number > value && number <= state.range_end)
	    return 1;
	  // Ending the range by hand must leave the state as a full walk would, including finished, or
	  // the loop would read past the end.
	  state.in_range = 0;
	  state.cursor = state.after_range;
	  state.finished = *state.cursor == '\0';
	}
    }
  return 0;
}
