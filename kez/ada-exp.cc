/* The Ada expression parser: a hand-written lexer and a recursive-descent
   parser that write expression elements in postfix order into the
   parser state of the parse in progress.

   One parse runs at a time; the lexer and parser keep their state in
   this file and ada_parse resets it.  */
#include "defs.h"
#include "ada-lang.h"
#include "init.h"

#include "block.h"
#include "cleanups.h"
#include "expression.h"
#include "findvar.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symbol.h"
#include "symfile.h"
#include "symtab.h"
#include "utils.h"
#include "value.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace
{

/* Token kinds.  Characters stand for themselves; the others follow.  */
enum ada_token : int
{
  TOK_END = 0,
  // Named kinds start above 255, so a single character can serve as its own kind without clashing
  // with one of them.
  INT = 256,
  FLOAT,
  CHARLIT,
  STRING,
  NAME,
  DOT_ID,
  DOT_ALL,
  SPECIAL_VARIABLE,
  NULL_PTR,
  TRUEKEYWORD,
  FALSEKEYWORD,
  ABS,
  _AND_,
  ELSE,
  IN,
  MOD,
  NEW,
  NOT,
  OR,
  OTHERS,
  REM,
  THEN,
  XOR,
  ARROW,
  DOTDOT,
  STARSTAR,
  ASSIGN,
  NOTEQUAL,
  LEQ,
  GEQ,
  COLONCOLON,
  TICK_ACCESS,
  TICK_ADDRESS,
  TICK_FIRST,
  TICK_LAST,
  TICK_LENGTH,
  TICK_MAX,
  TICK_MIN,
  TICK_MODULUS,
  TICK_POS,
  TICK_RANGE,
  TICK_SIZE,
  TICK_TAG,
  TICK_VAL,
};

// One scanned token. INT and CHARLIT use ival, FLOAT uses dval, and type is set for INT and FLOAT.
// The text of a NAME or DOT_ID is already folded, that of a STRING has its bracket escapes
// replaced, and that of a SPECIAL_VARIABLE keeps its dollar sign.
struct token
{
  int kind = TOK_END;
  LONGEST ival = 0;
  double dval = 0;
  struct type *type = nullptr;
  std::string text;
  /* Where the token begins, for error messages.  */
  const char *start = nullptr;
};

struct reserved_word
{
  const char *name;
  int kind;
};

// Each word is compared with a whole name component, ignoring case, so "newer" stays a name
// although it begins with "new".
const reserved_word reserved_words[] = {
  { "null", NULL_PTR },
  { "true", TRUEKEYWORD },
  { "false", FALSEKEYWORD },
  { "abs", ABS },
  { "and", _AND_ },
  { "else", ELSE },
  { "in", IN },
  { "mod", MOD },
  { "new", NEW },
  { "not", NOT },
  { "or", OR },
  { "others", OTHERS },
  { "rem", REM },
  { "then", THEN },
  { "xor", XOR },
};

struct attribute_row
{
  const char *name;
  int kind;
};

const attribute_row ada_attribute_table[] = {
  { "address", TICK_ADDRESS },
  { "unchecked_access", TICK_ACCESS },
  { "unrestricted_access", TICK_ACCESS },
  { "access", TICK_ACCESS },
  { "first", TICK_FIRST },
  { "last", TICK_LAST },
  { "length", TICK_LENGTH },
  { "max", TICK_MAX },
  { "min", TICK_MIN },
  { "modulus", TICK_MODULUS },
  { "pos", TICK_POS },
  { "range", TICK_RANGE },
  { "size", TICK_SIZE },
  { "tag", TICK_TAG },
  { "val", TICK_VAL },
};

/* The quoted operator symbols that may end a dotted name.  */
const char *const quoted_operators[] = {
  "\"**\"",  "\"<=\"",	"\">=\"",  "\"/=\"", "\"and\"", "\"xor\"", "\"mod\"",
  "\"rem\"", "\"not\"", "\"abs\"", "\"or\"", "\"+\"",	"\"-\"",   "\"*\"",
  "\"/\"",   "\"&\"",	"\"<\"",   "\">\"",  "\"=\"",
};

/* Lexer state.  */
bool qualifier_quote;
/* Tokens scanned ahead of the parser.  */
std::deque<token> lookahead;

/* The parse in progress.  */
struct parser_state *ada_pstate;
// The type of the innermost qualified expression T'(...) being parsed, or null outside one.
// parse_postfix sets it and puts the outer value back afterwards; parse_primary reads it to
// resolve character literals of an enumeration type.
struct type *ada_current_qualifier_type;

bool
is_white (char c)
{
  return c == ' ' || c == '\t' || c == '\n';
}

bool
is_ident_char (char c)
{
  return isalnum ((unsigned char) c) || c == '_';
}

bool
is_hex (char c)
{
  return isxdigit ((unsigned char) c) != 0;
}

/* Stop the expression at the terminator that begins at P: the rest of
   the text belongs to the command that called the parser.  */
int
lexer_rewind (const char *p)
{
  // The cursor is left on the terminator itself, so another scan finds the same text and yields
  // TOK_END again. Peeking several tokens beyond the end therefore gives a steady answer.
  parse_lex_cursor = p;
  return TOK_END;
}

/* The length of a name component at P ("_" or a letter, then letters,
   digits and underscores, or such a word between angle brackets), or 0.  */
size_t
name_component_length (const char *p)
{
  // A bracketed word counts only when the closing '>' follows it directly. For "<b + 1" the result
  // is 0, and scan_token goes on to treat '<' as an operator.
  if (*p == '<')
    {
      const char *q = p + 1;
      if (!(isalpha ((unsigned char) *q) || *q == '_'))
	return 0;
      while (is_ident_char (*q))
	q++;
      return *q == '>' ? (size_t) (q + 1 - p) : 0;
    }
  if (!(isalpha ((unsigned char) *p) || *p == '_'))
    return 0;
  const char *q = p;
  while (is_ident_char (*q))
    q++;
  return (size_t) (q - p);
}

/* The length of a quoted operator symbol at P, or 0.  */
size_t
quoted_operator_length (const char *p)
{
  for (const char *op : quoted_operators)
    {
      // The closing quote is part of each table entry, so "<" cannot match the start of "<=" and
      // the order of the entries does not matter.
      size_t len = strlen (op);
      if (strncasecmp (p, op, len) == 0)
	return len;
    }
  return 0;
}

/* A decimal numeral at P: a digit, then digits and underscores.  */
size_t
numeral_length (const char *p)
{
  if (!isdigit ((unsigned char) *p))
    return 0;
  const char *q = p + 1;
  while (isdigit ((unsigned char) *q) || *q == '_')
    q++;
  return (size_t) (q - p);
}

// The text of a numeral without its underscores and in lower case, so that strtod, strtol and atoi
// can read it: "1_000" becomes "1000". The length limit counts the underscores too.
std::string
canonical_numeral (const char *p, size_t len)
{
  if (len >= 256)
    raise_error ("Numeric literal too long");
  std::string out;
  for (size_t i = 0; i < len; i++)
    if (p[i] != '_')
      out += (char) tolower ((unsigned char) p[i]);
  return out;
}

} // namespace

// Returns 1 when the letters of WORD occur in CANDIDATE in the same order, not necessarily side by
// side and without regard to case. "len" fits "length", and so would "lgh"; an empty WORD fits
// everything.
int
ada_letters_in_order (const char *word, const char *candidate)
{
  while (*word != '\0')
    {
      char c = (char) tolower ((unsigned char) *word);
      while (*candidate != '\0' && tolower ((unsigned char) *candidate) != c)
	candidate++;
      if (*candidate == '\0')
	return 0;
      // Stepping past the matched letter makes a doubled letter in WORD need two letters in
      // CANDIDATE.
      candidate++;
      word++;
    }
  return 1;
}

namespace
{

/* The type of an integer literal of value V.  */
struct type *
int_literal_type (ULONGEST v)
{
  struct kezarch *arch = ada_pstate->expout->arch;
  const struct builtin_type *bt = builtin_type (arch);
  int int_bits = kezarch_int_bit (arch);
  int long_bits = kezarch_long_bit (arch);
  // The first type wide enough wins. With a 32-bit int, 2147483647 is an int, while 2147483648
  // becomes a long if long has 64 bits and an unsigned long if it has 32.
  if (v < ((ULONGEST) 1 << (int_bits - 1)))
    return bt->int_type;
  if (long_bits < 64 && v < ((ULONGEST) 1 << (long_bits - 1)))
    return bt->long_type;
  // A long of 64 bits is tested against its signed range, a narrower one against its unsigned
  // range. Values that fail here, such as 2**63 with a 64-bit long, take the long long type.
  if (long_bits >= 64 ? v < ((ULONGEST) 1 << 63)
		      : v < ((ULONGEST) 1 << long_bits))
    return long_bits >= 64 ? bt->long_type : bt->unsigned_long_type;
  return bt->long_long_type;
}

/* An integer literal: BASE_TEXT (null for base 10) and the digits, with
   an optional decimal exponent.  */
void
int_literal_process (token &tok, const char *base_text, const char *digits,
		     size_t digits_len, const char *exponent)
{
  int base = 10;
  if (base_text != nullptr)
    {
      // The base is itself a decimal numeral, already stripped of underscores by
      // canonical_numeral. The limit of 16 matches the digits that scan_number lets through, 0 to
      // 9 and a to f.
      base = atoi (base_text);
      if (base < 2 || base > 16)
	raise_error ("Invalid base: %d.", base);
    }
  long exp = exponent == nullptr ? 0 : strtol (exponent, nullptr, 10);

  ULONGEST value = 0;
  for (size_t i = 0; i < digits_len; i++)
    {
      char c = digits[i];
      if (c == '_')
	continue;
      // Letters count from 10, so 'f' is 'f' - 'a' + 10 = 15. The test against the base below then
      // rejects the 9 in 8#19#.
      int d = isdigit ((unsigned char) c)
		? c - '0'
		: tolower ((unsigned char) c) - 'a' + 10;
      if (d >= base)
	raise_error ("Invalid digit `%c' in based literal", c);
      // The test is rearranged so that it cannot itself overflow. With a 64-bit ULONGEST and base
      // 10, a value of 1844674407370955161 still accepts a final digit 5, giving the maximum, but
      // a final 6 raises the error.
      if (value > (~(ULONGEST) 0 - (ULONGEST) d) / (ULONGEST) base)
	raise_error ("Integer literal out of range");
      value = value * (ULONGEST) base + (ULONGEST) d;
    }
  /* Zero stays zero whatever its exponent.  */
  for (; exp > 0 && value != 0; exp--)
    {
      if (value > 4294967295UL / (ULONGEST) base)
	raise_error ("Integer literal out of range");
      value *= (ULONGEST) base;
    }
  tok.kind = INT;
  // Values above the signed maximum keep their bit pattern here; the type chosen on the next line
  // is worked out from the unsigned value.
  tok.ival = (LONGEST) value;
  tok.type = int_literal_type (value);
}

void
real_literal_process (token &tok, const std::string &numeral)
{
  struct kezarch *arch = ada_pstate->expout->arch;
  const struct builtin_type *bt = builtin_type (arch);
  tok.kind = FLOAT;
  tok.dval = strtod (numeral.c_str (), nullptr);
  tok.type = bt->float_type;
  if (kezarch_double_bit (arch) <= 64)
    tok.type = bt->double_type;
  if (kezarch_long_double_bit (arch) <= 64)
    tok.type = bt->long_double_type;
}

/* Scan a numeric literal at P.  */
const char *
scan_number (token &tok, const char *p)
{
  // The C form of a hexadecimal number. At least one hex digit must follow the x; otherwise the
  // numeral is just the "0" and the scan of the next token starts at the x.
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && is_hex (p[2]))
    {
      const char *q = p + 2;
      while (is_hex (*q))
	q++;
      int_literal_process (tok, "16", p + 2, (size_t) (q - p - 2), nullptr);
      return q;
    }

  size_t n = numeral_length (p);
  const char *q = p + n;

  // A based literal such as 16#FF#e1: base 16, digits FF, and an exponent that is a power of the
  // base, so the value is 255 * 16 = 4080. If the second '#' is missing, the numeral before the
  // first one is the whole token.
  if (*q == '#' && is_hex (q[1]))
    {
      const char *d = q + 1;
      const char *e = d;
      // The point is let through here so that 16#F.8# gets its own message rather than a complaint
      // about a stray character.
      while (is_hex (*e) || *e == '_' || *e == '.')
	e++;
      if (*e == '#')
	{
	  if (memchr (d, '.', (size_t) (e - d)) != nullptr)
	    raise_error ("Based real literals not implemented yet.");
	  std::string base = canonical_numeral (p, n);
	  const char *after = e + 1;
	  std::string exponent;
	  bool has_exponent = false;
	  if (*after == 'e' || *after == 'E')
	    {
	      const char *x = after + 1;
	      if (*x == '+')
		x++;
	      // The exponent is consumed only when digits follow; without them the cursor stays in
	      // front of the 'e'.
	      size_t xn = numeral_length (x);
	      if (xn > 0)
		{
		  exponent = canonical_numeral (x, xn);
		  has_exponent = true;
		  after = x + xn;
		}
	    }
	  int_literal_process (tok, base.c_str (), d, (size_t) (e - d),
			       has_exponent ? exponent.c_str () : nullptr);
	  return after;
	}
    }

  // Requiring a digit after the point keeps ranges apart from reals: in "1..5" the second
  // character after the 1 is another point, so the token is the integer 1 and ".." comes next.
  if (*q == '.' && numeral_length (q + 1) > 0)
    {
      const char *r = q + 1 + numeral_length (q + 1);
      if ((*r == 'e' || *r == 'E') && (r[1] == '+' || r[1] == '-')
	  && numeral_length (r + 2) > 0)
	r = r + 2 + numeral_length (r + 2);
      real_literal_process (tok, canonical_numeral (p, (size_t) (r - p)));
      return r;
    }

  // An integer with an exponent stays an integer: "12e2" is 12 multiplied twice by 10, which is
  // 1200. Underscores are removed from both parts first.
  if (*q == 'e' || *q == 'E')
    {
      const char *x = q + 1;
      if (*x == '+')
	x++;
      size_t xn = numeral_length (x);
      if (xn > 0)
	{
	  std::string digits = canonical_numeral (p, n);
	  std::string exponent = canonical_numeral (x, xn);
	  int_literal_process (tok, nullptr, digits.c_str (), digits.size (),
			       exponent.c_str ());
	  return x + xn;
	}
    }

  std::string digits = canonical_numeral (p, n);
  int_literal_process (tok, nullptr, digits.c_str (), digits.size (), nullptr);
  return q;
}

/* A string literal at P (at its opening quote); null when it is not
   well formed.  */
const char *
scan_string (token &tok, const char *p)
{
  std::string out;
  const char *q = p + 1;
  for (;;)
    {
      // A bare quote ends the string, so a quote inside it has to be written with the bracket form
      // handled below. Control characters, characters beyond '~' and the end of the text make the
      // literal ill-formed.
      if (*q == '"')
	break;
      if (*q == '\0' || (unsigned char) *q < ' ' || (unsigned char) *q > '~')
	return nullptr;
      // Brackets spell characters by code: ["41"] gives 'A', since hex 41 is 65, and ["""] gives
      // one quote. This must be tried before the plain copy, because the quote after '[' would
      // otherwise end the string. A '[' that begins neither form is copied as it is.
      if (q[0] == '[' && q[1] == '"')
	{
	  if (q[2] == '"' && q[3] == '"' && q[4] == ']')
	    {
	      out += '"';
	      q += 5;
	      continue;
	    }
	  if (is_hex (q[2]) && is_hex (q[3]) && q[4] == '"' && q[5] == ']')
	    {
	      char hex[3] = { q[2], q[3], '\0' };
	      out += (char) strtol (hex, nullptr, 16);
	      q += 6;
	      continue;
	    }
	}
      out += *q++;
    }
  tok.kind = STRING;
  tok.text = out;
  return q + 1;
}

// Finds the kind of the attribute WORD, which may be abbreviated. Zero can mean "nothing found"
// because the kinds in the table are above 255. The function raises an error rather than returning
// zero.
int
attribute_lookup (const std::string &word)
{
  // A full name has to win before abbreviations are tried: the letters of "access" also occur in
  // order in "unchecked_access", so the second loop on its own would call the full name ambiguous.
  for (const attribute_row &row : ada_attribute_table)
    if (strcasecmp (row.name, word.c_str ()) == 0)
      return row.kind;
  int found = 0;
  for (const attribute_row &row : ada_attribute_table)
    if (ada_letters_in_order (word.c_str (), row.name))
      {
	if (found != 0)
	  raise_error ("ambiguous attribute name: `%s'", word.c_str ());
	found = row.kind;
      }
  if (found == 0)
    raise_error ("unrecognized attribute: `%s'", word.c_str ());
  return found;
}

} // namespace

/* The folded form of the LEN characters of a name token at TEXT.  */
std::string
ada_name_token_fold (const char *text, size_t len)
{
  // scan_token may include the blanks between a name and the quote or "::" after it, so they are
  // cut off here.
  while (len > 0 && isspace ((unsigned char) text[len - 1]))
    len--;
  std::string in (text, len);
  // A triple underscore marks a name that is already in encoded form; it is passed on with its
  // case and punctuation untouched.
  if (in.find ("___") != std::string::npos)
    return in;
  std::string out;
  for (size_t i = 0; i < len; i++)
    {
      char c = in[i];
      // The opening quote is kept and the closing one dropped, so 'File.adb' becomes "'File.adb".
      // The leading quote later tells block_for_prefix and name_write_or_type to use the text as
      // it is instead of encoding it.
      if (c == '\'')
	{
	  out += c;
	  for (i++; i < len && in[i] != '\''; i++)
	    out += in[i];
	}
      else if (c == '<')
	{
	  for (i++; i < len && in[i] != '>'; i++)
	    out += in[i];
	}
      else if (c == ' ' || c == '\t')
	;
      else if (isalnum ((unsigned char) c))
	out += (char) tolower ((unsigned char) c);
      else
	out += c;
    }
  return out;
}

namespace
{

/* Scan one token at the current text position.  */
void
scan_token (token &tok)
{
  // Fields from an earlier token must not linger, since the branches below fill in just the ones
  // their kind uses.
  tok = token ();
  const char *p = parse_lex_cursor;

  // A comment may be followed by more white space or another comment, so the loop starts over
  // after each one and leaves when neither is found.
  for (;;)
    {
      while (is_white (*p))
	p++;
      if (p[0] == '-' && p[1] == '-')
	{
	  while (*p != '\0' && *p != '\n')
	    p++;
	  continue;
	}
      break;
    }
  tok.start = p;
  parse_lex_previous = p;

  if (*p == '\0')
    {
      parse_lex_cursor = p;
      tok.kind = TOK_END;
      return;
    }

  // The order of the tests from here on matters. A quote is examined before names, and
  // two-character operators before single characters, because the later tests would accept the
  // beginning of the earlier forms.
  if (isdigit ((unsigned char) *p))
    {
      parse_lex_cursor = scan_number (tok, p);
      return;
    }

  if (*p == '\'')
    {
      /* A quoted file or unit name before "::".  */
      const char *close = strchr (p + 1, '\'');
      // The quoted text must not be empty, and "::" has to follow the closing quote after optional
      // blanks. Without that last condition the two quotes in T'('a') could be taken for a file
      // name.
      if (close != nullptr && close > p + 1)
	{
	  const char *r = close + 1;
	  while (is_white (*r))
	    r++;
	  if (r[0] == ':' && r[1] == ':')
	    {
	      tok.kind = NAME;
	      tok.text = ada_name_token_fold (p, (size_t) (r - p));
	      parse_lex_cursor = r;
	      return;
	    }
	}
      /* An attribute: a quote and two or more letters.  */
      if (isalpha ((unsigned char) p[1]) && isalpha ((unsigned char) p[2]))
	{
	  const char *q = p + 1;
	  while (isalpha ((unsigned char) *q))
	    q++;
	  /* 'ab' is neither a character literal nor an attribute.  */
	  if (!(q == p + 2 && *q == '\''))
	    {
	      tok.kind = attribute_lookup (std::string (p + 1, q));
	      // The quote after the name has now been used as an attribute mark. If the flag stayed
	      // set, the next character literal in the expression would be read as a qualification.
	      qualifier_quote = false;
	      parse_lex_cursor = q;
	      return;
	    }
	}
      // This has to come before the character literals. In T'('a') the text '(' looks like a
      // literal for an open parenthesis, but the name T set the flag, so the quote is a token of
      // its own. The flag is then cleared, and 'a' is read as CHARLIT 97.
      if (qualifier_quote)
	{
	  qualifier_quote = false;
	  tok.kind = '\'';
	  parse_lex_cursor = p + 1;
	  return;
	}
      if (p[1] >= ' ' && p[1] <= '~' && p[2] == '\'')
	{
	  tok.kind = CHARLIT;
	  tok.ival = (unsigned char) p[1];
	  parse_lex_cursor = p + 3;
	  return;
	}
      // A character given by its code, as in '["41"]', which yields 65.
      if (p[1] == '[' && p[2] == '"' && is_hex (p[3]) && is_hex (p[4])
	  && p[5] == '"' && p[6] == ']' && p[7] == '\'')
	{
	  char hex[3] = { p[3], p[4], '\0' };
	  tok.kind = CHARLIT;
	  tok.ival = strtol (hex, nullptr, 16);
	  parse_lex_cursor = p + 8;
	  return;
	}
      raise_error ("Invalid character '%c' in expression.", *p);
    }

  if (*p == '"')
    {
      const char *end = scan_string (tok, p);
      if (end == nullptr)
	raise_error ("ill-formed or non-terminated string literal");
      parse_lex_cursor = end;
      return;
    }

  size_t comp = name_component_length (p);
  if (comp > 0)
    {
      std::string word (p, comp);
      const char *after = p + comp;

      // The whole component is compared, so "iffy" is still a name. These words end the expression
      // without being consumed, which leaves them for the command.
      if (strcasecmp (word.c_str (), "if") == 0
	  || strcasecmp (word.c_str (), "task") == 0)
	{
	  tok.kind = lexer_rewind (p);
	  return;
	}
      if (strcasecmp (word.c_str (), "thread") == 0)
	{
	  const char *r = after;
	  while (is_white (*r))
	    r++;
	  // "thread" ends the expression when white space and a digit follow, as in "thread 3". In
	  // other places it is an ordinary name, so a variable called thread can still be used.
	  if (r > after && isdigit ((unsigned char) *r))
	    {
	      tok.kind = lexer_rewind (p);
	      return;
	    }
	}
      // Just the first component is checked against the reserved words; a later one, such as the
      // "in" of rec.in, is taken by the loop below as part of the dotted name.
      for (const reserved_word &rw : reserved_words)
	if (strcasecmp (rw.name, word.c_str ()) == 0)
	  {
	    tok.kind = rw.kind;
	    parse_lex_cursor = after;
	    return;
	  }

      /* A dotted name; it ends in front of ".all".  */
      const char *end = after;
      // Each round adds one "." and component to the name and moves END only once the component is
      // accepted, so a failed look ahead leaves END after the last good one. For "a.b.all" it
      // stops after "a.b", and DOT_ALL is the next token.
      for (;;)
	{
	  const char *r = end;
	  while (is_white (*r))
	    r++;
	  // Two points are the range operator, so "a..b" gives the name "a" and then DOTDOT.
	  if (*r != '.' || r[1] == '.')
	    break;
	  r++;
	  while (is_white (*r))
	    r++;
	  // The character after "all" is checked so that "a.allocate" remains a single name.
	  if (strncasecmp (r, "all", 3) == 0 && !is_ident_char (r[3]))
	    break;
	  size_t next = name_component_length (r);
	  if (next == 0)
	    next = quoted_operator_length (r);
	  if (next == 0)
	    break;
	  end = r + next;
	  // An operator symbol such as the "+" in pkg."+" is the last part a dotted name can have.
	  if (*r == '"')
	    break;
	}
      const char *r = end;
      while (is_white (*r))
	r++;
      // A quote right after a name, blanks allowed, begins an attribute or a qualification and not
      // a character literal. The flag carries that fact to the next call, which meets the quote
      // itself.
      if (*r == '\'')
	{
	  qualifier_quote = true;
	  end = r;
	}
      tok.kind = NAME;
      tok.text = ada_name_token_fold (p, (size_t) (end - p));
      parse_lex_cursor = end;
      return;
    }

  if (*p == '.')
    {
      if (p[1] == '.')
	{
	  tok.kind = DOTDOT;
	  parse_lex_cursor = p + 2;
	  return;
	}
      const char *r = p + 1;
      while (is_white (*r))
	r++;
      if (strncasecmp (r, "all", 3) == 0 && !is_ident_char (r[3]))
	{
	  tok.kind = DOT_ALL;
	  parse_lex_cursor = r + 3;
	  return;
	}
      // A selector reaches this point when it does not directly follow a name, as in "f(1).x"; the
      // selectors of a plain dotted name are already inside its NAME token.
      size_t next = name_component_length (r);
      if (next > 0)
	{
	  tok.kind = DOT_ID;
	  tok.text = ada_name_token_fold (r, next);
	  parse_lex_cursor = r + next;
	  return;
	}
      tok.kind = '.';
      parse_lex_cursor = p + 1;
      return;
    }

  static const struct
  {
    const char *text;
    int kind;
  } pairs[] = {
    { "=>", ARROW },	  { "**", STARSTAR }, { ":=", ASSIGN },
    { "/=", NOTEQUAL },	  { "<=", LEQ },      { ">=", GEQ },
    { "::", COLONCOLON },
  };
  // These are tried before the single characters, or "<=" would come out as '<' followed by '='.
  for (const auto &pair : pairs)
    if (p[0] == pair.text[0] && p[1] == pair.text[1])
      {
	tok.kind = pair.kind;
	parse_lex_cursor = p + 2;
	return;
      }

  switch (*p)
    {
    case ',':
      // Commas end the expression only outside parentheses and when the caller asked for it.
      // Inside a call or an aggregate they remain separators.
      if (parse_paren_depth == 0 && parse_comma_terminates)
	{
	  tok.kind = lexer_rewind (p);
	  return;
	}
      break;
    case '(':
      parse_paren_depth++;
      break;
    case ')':
      // At depth zero the parenthesis was not opened in this expression, so it belongs to the
      // surrounding text. The depth changes when a token is scanned, not when it is parsed, which
      // stays consistent because each token is scanned once, in text order.
      if (parse_paren_depth == 0)
	{
	  tok.kind = lexer_rewind (p);
	  return;
	}
      parse_paren_depth--;
      break;
    case '$':
      {
	const char *q = p + 1;
	// Further dollar signs belong to the name, so "$1", "$$" and "$$2" each form one token.
	while (is_ident_char (*q) || *q == '$')
	  q++;
	tok.kind = SPECIAL_VARIABLE;
	tok.text.assign (p, q);
	parse_lex_cursor = q;
	return;
      }
    case '-':
    case '&':
    case '*':
    case '+':
    case '/':
    case ':':
    case '<':
    case '>':
    case '=':
    case '|':
    case ';':
    case '[':
    case ']':
    case '{':
    case '}':
    case '@':
      break;
    default:
      raise_error ("Invalid character '%c' in expression.", *p);
    }
  tok.kind = *p;
  parse_lex_cursor = p + 1;
}

// The token K places ahead, scanned when needed. The reference stays good while more tokens are
// appended, since a deque does not move its elements then, but it dies when next_token removes
// that token.
const token &
peek (size_t k = 0)
{
  while (lookahead.size () <= k)
    {
      lookahead.emplace_back ();
      scan_token (lookahead.back ());
    }
  return lookahead[k];
}

// Removes the front token and returns it by value, because the element in the queue is destroyed
// by the removal.
token
next_token ()
{
  peek ();
  token tok = lookahead.front ();
  lookahead.pop_front ();
  return tok;
}

// Consumes the next token only if it has the given kind, so a caller can try several kinds in
// turn.
bool
accept (int kind)
{
  if (peek ().kind != kind)
    return false;
  next_token ();
  return true;
}

[[noreturn]] void
syntax_error ()
{
  ada_expression_error (nullptr);
}

void
expect (int kind)
{
  if (!accept (kind))
    syntax_error ();
}

/* ------------------------------------------------------------------ */
/* Writing.  */

void
write_op (int op)
{
  expout_write_opcode (ada_pstate, (enum exp_opcode) op);
}

// The opcode goes on both sides of its operands, so the element shows what it is from either end.
// The other writers of elements with operands follow the same pattern, and a missing second opcode
// would break that layout.
void
write_long_const (LONGEST value, struct type *type)
{
  write_op (OP_LONG);
  expout_write_type (ada_pstate, type);
  expout_write_long (ada_pstate, value);
  write_op (OP_LONG);
}

void
write_with_type (int op, struct type *type)
{
  write_op (op);
  expout_write_type (ada_pstate, type);
  write_op (op);
}

void
write_with_count (int op, LONGEST count)
{
  write_op (op);
  expout_write_long (ada_pstate, count);
  write_op (op);
}

// The stoken points into TEXT, so the string must live until the write returns. A temporary in the
// caller's argument list does.
void
write_with_text (int op, const std::string &text)
{
  struct stoken s = { text.c_str (), (int) text.size () };
  write_op (op);
  expout_write_string (ada_pstate, s);
  write_op (op);
}

struct type *
int_type ()
{
  return builtin_type (ada_pstate->expout->arch)->int_type;
}

void
write_symbol_ref (const struct block *block, struct symbol *sym)
{
  // Symbols that can be read without a frame leave parse_innermost_block alone. One that needs a
  // frame sets it when it is still null, or replaces it when block_contains accepts the pair.
  if (symbol_read_needs_frame (sym)
      && (parse_innermost_block == nullptr
	  || block_contains (block, parse_innermost_block)))
    parse_innermost_block = block;
  write_op (OP_VAR_VALUE);
  expout_write_block (ada_pstate, block);
  expout_write_symbol (ada_pstate, sym);
  write_op (OP_VAR_VALUE);
}

/* The components of an encoded name after position FROM, as selectors.  */
void
write_selectors (const std::string &encoded, size_t from)
{
  // For "pack__rec__f" with FROM at 11, one selector "f" is written. Callers pass the length of
  // the matched prefix plus 2; when the whole name matched this lies beyond the end and nothing is
  // written.
  while (from < encoded.size ())
    {
      size_t sep = encoded.find ("__", from);
      std::string comp = encoded.substr (
	from, sep == std::string::npos ? std::string::npos : sep - from);
      write_with_text (STRUCTOP_STRUCT, comp);
      if (sep == std::string::npos)
	break;
      from = sep + 2;
    }
}

} // namespace

// Uses the language's own address type when it has one for ARCH and otherwise falls back on the
// plain data pointer type.
struct type *
ada_address_type_get (struct kezarch *arch)
{
  struct type *type = language_primitive_type_by_name (
    &ada_language_defn, arch, "system__address");
  if (type != nullptr)
    return type;
  return builtin_type (arch)->data_pointer_type;
}

namespace
{

/* The primitive type named by the encoded NAME, or null.  A type of the
   same name in the debug information wins.  */
struct type *
builtin_type_by_name (const std::string &name)
{
  struct kezarch *arch = ada_pstate->expout->arch;
  struct type *type = language_primitive_type_by_name (&ada_language_defn,
						       arch, name.c_str ());
  if (type == nullptr && name == "system__address")
    type = ada_address_type_get (arch);
  if (type != nullptr)
    {
      // The debug information is consulted only after a primitive type was found, under the name
      // with "standard__" in front: "integer" is looked up as "standard__integer". A name that is
      // no primitive type gives null without that lookup.
      std::string std_name = "standard__" + name;
      struct symbol *sym
	= lookup_symbol (std_name.c_str (), nullptr, VAR_DOMAIN, nullptr);
      if (sym != nullptr && symbol_class (sym) == LOC_TYPEDEF)
	type = symbol_type (sym);
    }
  return type;
}

/* The entities the encoded NAME denotes from BLOCK: its variables,
   functions and literals, else its types.  When several remain the user
   chooses one (variables hide types of the same name; overloaded
   subprograms and enumeration literals are told apart later by their
   use).  */
struct symbol *
candidates_lookup (const std::string &name, const struct block *block)
{
  std::vector<ada_symbol_candidate> found;
  // Types in the struct domain are searched only when the ordinary domain has nothing.
  if (ada_symbol_candidates (name.c_str (), block, VAR_DOMAIN, &found) == 0)
    ada_symbol_candidates (name.c_str (), block, STRUCT_DOMAIN, &found);
  if (found.empty ())
    return nullptr;
  auto variable_like = [] (const ada_symbol_candidate &k) {
    switch (symbol_class (k.symbol))
      {
      case LOC_REGISTER:
      case LOC_ARG:
      case LOC_REF_ARG:
      case LOC_REGPARM_ADDR:
      case LOC_LOCAL:
      case LOC_COMPUTED:
      case LOC_STATIC:
	return true;
      default:
	return false;
      }
  };
  // Types give way as soon as one candidate is a variable. The list cannot become empty, because
  // the variable that triggered the removal is not a type.
  if (found.size () > 1
      && std::any_of (found.begin (), found.end (), variable_like))
    found.erase (std::remove_if (found.begin (), found.end (),
				 [] (const ada_symbol_candidate &k) {
				   return symbol_class (k.symbol)
					  == LOC_TYPEDEF;
				 }),
		 found.end ());
  auto function_or_literal = [] (const ada_symbol_candidate &k) {
    struct symbol *sym = k.symbol;
    return symbol_class (sym) == LOC_BLOCK
	   || (symbol_class (sym) == LOC_CONST && symbol_type (sym) != nullptr
	       && TYPE_CODE (check_typedef (symbol_type (sym)))
		    == TYPE_CODE_ENUM);
  };
  /* Types of one name from several units: the preferred one serves and
     the others are ignored.  */
  auto type_like = [] (const ada_symbol_candidate &k) {
    return symbol_class (k.symbol) == LOC_TYPEDEF;
  };
  ada_symbol_candidate chosen = found.front ();
  if (found.size () > 1
      && std::all_of (found.begin (), found.end (),
		      [] (const ada_symbol_candidate &k) {
			return symbol_class (k.symbol) == LOC_BLOCK;
		      }))
    {
      std::vector<struct symbol *> subprograms;
      for (const ada_symbol_candidate &k : found)
	subprograms.push_back (k.symbol);
      // The parse goes on with the first subprogram, while the whole set is recorded under the
      // decoded name so that the choice can be made later. ada_parse clears this record at the
      // start of each parse.
      ada_overloads_note (ada_name_decode (name.c_str ()), subprograms);
    }
  if (std::all_of (found.begin (), found.end (), type_like))
    {
      // Runs over the full list, with the current choice replaced whenever ada_type_prefer favours
      // the newcomer; for a single type it changes nothing.
      for (const ada_symbol_candidate &k : found)
	if (ada_type_prefer (symbol_type (k.symbol),
			     symbol_type (chosen.symbol)))
	  chosen = k;
    }
  else if (found.size () > 1 && !parse_completion
	   && !std::all_of (found.begin (), found.end (), function_or_literal))
    {
      // Asks only when a real ambiguity is left: not while completing, and not when every match is
      // a function or an enumeration literal. In those cases the first candidate stands.
      stdout_printf ("Multiple matches for %s\n",
		     ada_name_decode (name.c_str ()));
      std::vector<struct symbol *> menu;
      for (const ada_symbol_candidate &k : found)
	menu.push_back (k.symbol);
      ada_symbols_user_select (menu, 1);
      // The menu holds bare symbols, so the selected one is matched back to its candidate to
      // recover the block it was found in.
      for (const ada_symbol_candidate &k : found)
	if (k.symbol == menu.front ())
	  chosen = k;
    }
  // name_write_or_type reads this block straight after the lookup when the name had no explicit
  // "block::" prefix, so it must describe the symbol being returned.
  symbol_lookup_block = chosen.block;
  return chosen.symbol;
}

/* Look NAME up as a variable or a type in BLOCK; without WILD only a
   symbol of exactly that name counts.  */
struct symbol *
name_lookup (const std::string &name, const struct block *block,
	     bool wild = true)
{
  if (wild)
    return candidates_lookup (name, block);
  struct symbol *sym
    = lookup_symbol (name.c_str (), block, VAR_DOMAIN, nullptr);
  if (sym == nullptr)
    sym = lookup_symbol (name.c_str (), block, STRUCT_DOMAIN, nullptr);
  return sym;
}

/* The field named NAME of the record type TYPE, or null.  */
struct type *
field_type_of (struct type *type, const std::string &name)
{
  // Typedefs are resolved first, so a field can be selected through a renamed record type. The
  // result is the type of the field, not the field itself.
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION)
    return nullptr;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      const char *field = TYPE_FIELD_NAME (type, i);
      if (field != nullptr && name == field)
	return TYPE_FIELD_TYPE (type, i);
    }
  return nullptr;
}

/* The position of the last separator ("." or the first "_" of "__")
   before TAIL in ENCODED, or npos.  */
size_t
previous_separator (const std::string &encoded, size_t tail)
{
  // In "pack__rec__f" with TAIL 12 the result is 9, and from 9 it is 4, so the prefixes tried are
  // "pack__rec" and then "pack". From 4 there is no separator left and the result is npos.
  for (size_t i = tail; i-- > 0;)
    {
      if (encoded[i] == '.')
	return i;
      if (i + 1 < tail && encoded[i] == '_' && encoded[i + 1] == '_')
	{
	  /* The first "_" of the pair.  */
	  while (i > 0 && encoded[i - 1] == '_')
	    i--;
	  return i;
	}
    }
  return std::string::npos;
}

/* Write the elements for the name NAME (folded, as typed) seen in BLOCK
   (null for the parse context), or return the type it names.  */
struct type *
name_write_or_type (const struct block *block, const std::string &name)
{
  std::string encoded;
  if (name.size () > 0 && name[0] == '\'')
    encoded = name.substr (1);
  else
    encoded = ada_name_encode (name.c_str ());
  const struct block *context = block != nullptr ? block : parse_context_block;

  // The longest prefix that denotes something wins and the remainder becomes field selectors. For
  // "pack__rec__f" the whole name is tried first, then "pack__rec" with selector "f", then "pack".
  // TAIL shrinks in every round, so the loop ends.
  size_t tail = encoded.size ();
  while (tail != std::string::npos && tail > 0)
    {
      std::string prefix = encoded.substr (0, tail);
      /* While completing, a shorter prefix counts only when it names an
	 object exactly: the rest of the name is being typed.  */
      bool partial = parse_completion && tail < encoded.size ();
      struct symbol *sym = name_lookup (prefix, context, !partial);
      if (sym != nullptr && symbol_class (sym) == LOC_TYPEDEF)
	{
	  struct type *type = symbol_type (sym);
	  if (tail == encoded.size ())
	    return type;
	  // A type followed by more components denotes the type of a nested field, found by walking
	  // down one record level per component. No value is involved, so no element is written.
	  size_t from = tail + 2;
	  while (from < encoded.size ())
	    {
	      size_t sep = encoded.find ("__", from);
	      std::string comp = encoded.substr (from, sep == std::string::npos
							 ? std::string::npos
							 : sep - from);
	      type = field_type_of (type, comp);
	      if (type == nullptr)
		raise_error ("Invalid attempt to select from type: \"%s\".",
			     name.c_str ());
	      if (sep == std::string::npos)
		break;
	      from = sep + 2;
	    }
	  return type;
	}
      if (sym != nullptr)
	{
	  write_symbol_ref (block != nullptr ? block : symbol_lookup_block,
			    sym);
	  write_selectors (encoded, tail + 2);
	  return nullptr;
	}
      // Primitive types are considered for the complete name only, and after the symbols, so a
      // program entity called "integer" hides the built-in type.
      if (tail == encoded.size ())
	{
	  struct type *type = builtin_type_by_name (prefix);
	  if (type != nullptr)
	    return type;
	}
      // Linker symbols come last, for code without debug information. They are left out for
      // shortened prefixes during completion, just as the looser symbol search is.
      struct bound_minimal_symbol msym = { nullptr, nullptr };
      if (!partial)
	msym = ada_minsym_lookup (prefix.c_str ());
      if (msym.minsym != nullptr)
	{
	  expout_write_minsym (ada_pstate, msym.minsym, msym.objfile);
	  write_selectors (encoded, tail + 2);
	  return nullptr;
	}
      // A name explicitly placed in "standard" is reported at once instead of being cut down to
      // shorter prefixes.
      if (tail == encoded.size ()
	  && encoded.compare (0, 10, "standard__") == 0)
	raise_error ("No definition of \"%s\" found.", name.c_str ());
      tail = previous_separator (encoded, tail);
    }

  /* While completing, a name not yet complete stands for nothing.  */
  if (parse_completion)
    {
      // A placeholder value of 0 keeps the written expression well formed, since the caller
      // expects either elements or a type.
      write_long_const (0, int_type ());
      return nullptr;
    }
  if (!any_objfile_has_full_symbols () && !any_objfile_has_partial_symbols ()
      && block == nullptr && parse_context_block == nullptr)
    raise_error ("No symbol table is loaded.  Use the \"file\" command.");
  if (block == nullptr)
    raise_error ("No definition of \"%s\" in current context.", name.c_str ());
  raise_error ("No definition of \"%s\" in specified context.", name.c_str ());
}

/* The block that a "NAME::" prefix denotes.  */
const struct block *
block_for_prefix (const struct block *context, const std::string &name)
{
  std::string encoded = name.size () > 0 && name[0] == '\''
			  ? name.substr (1)
			  : ada_name_encode (name.c_str ());
  // Functions are tried before files. With "file::func::x" the first call has no context and may
  // find a file, whose static block becomes the context for func; later names in the chain must be
  // functions.
  struct symbol *sym
    = lookup_symbol (encoded.c_str (), context, VAR_DOMAIN, nullptr);
  if (sym != nullptr && symbol_class (sym) == LOC_BLOCK)
    return symbol_block_value (sym);
  if (context == nullptr)
    {
      struct symtab *symtab = symtab_lookup_by_name (encoded.c_str ());
      if (symtab != nullptr)
	return BLOCKVECTOR_BLOCK (symtab->blockvector, BV_STATIC);
      raise_error ("No file or function \"%s\".", name.c_str ());
    }
  raise_error ("No function \"%s\" in specified context.", name.c_str ());
}

/* ------------------------------------------------------------------ */
/* The grammar.  Each routine writes its elements in postfix order; a
   routine that may name a type returns it instead of writing it.  */

void parse_exp1 ();
void parse_exp ();
struct type *parse_primary ();
void parse_simple_exp ();

/* Write TYPE, when a primary named one, as a type element.  */
void
materialize (struct type *type)
{
  if (type != nullptr)
    write_with_type (OP_TYPE, type);
}

/* var_or_type: an optional "block::" chain then a name.  */
struct type *
parse_var_or_type ()
{
  const struct block *block = nullptr;
  // Callers make sure that the next token is a NAME. A quoted file name arrives as NAME too, since
  // scan_token makes one when "::" follows.
  token name = next_token ();
  while (peek ().kind == COLONCOLON)
    {
      next_token ();
      block = block_for_prefix (block, name.text);
      if (peek ().kind != NAME)
	syntax_error ();
      name = next_token ();
    }
  struct type *type = name_write_or_type (block, name.text);
  if (peek ().kind == TICK_ACCESS)
    {
      next_token ();
      // T'Access on a type is itself a type, a pointer to T, so nothing is written and the result
      // can still be used in a cast or a qualification. On an object it takes the address.
      if (type != nullptr)
	return pointer_type_to (type);
      write_op (UNOP_ADDR);
    }
  return type;
}

/* The dimension argument of 'First, 'Last, 'Length and 'Range.  */
LONGEST
parse_tick_arglist ()
{
  // Three tokens are examined before one is consumed. A'First(2) selects dimension 2, while a
  // parenthesis holding anything but a single integer is left for parse_postfix, and the dimension
  // is 1.
  if (peek ().kind == '(' && peek (1).kind == INT && peek (2).kind == ')')
    {
      next_token ();
      LONGEST n = next_token ().ival;
      next_token ();
      return n;
    }
  return 1;
}

/* The rest of a named association whose first choice has been written:
   more choices after "|", then "=>" and the value.  CHOICES counts the
   choices written so far.  */
void
parse_choices_tail (int choices)
{
  while (accept ('|'))
    {
      // A bare name in front of "=>" or "|" may be a record component, so it is written as text
      // and not looked up as a variable.
      if (peek ().kind == NAME
	  && (peek (1).kind == ARROW || peek (1).kind == '|'))
	write_with_text (OP_NAME, next_token ().text);
      else
	{
	  parse_simple_exp ();
	  if (accept (DOTDOT))
	    {
	      parse_simple_exp ();
	      write_op (OP_DISCRETE_RANGE);
	    }
	}
      choices++;
    }
  // For (A | B => 5) the elements are the name A, the name B, the value 5 and OP_CHOICES with 2.
  // The count tells how many choices lie before the value.
  expect (ARROW);
  parse_exp ();
  write_with_count (OP_CHOICES, choices);
}

/* The components of an aggregate after its opening parenthesis, COUNT of
   them already written (POSITIONAL of them positional, and NAMED when a
   named one was among them).  Returns the component count.  */
int
parse_aggregate_rest (int count, int positional, bool named)
{
  while (peek ().kind != ')')
    {
      if (accept (OTHERS))
	{
	  expect (ARROW);
	  parse_exp ();
	  write_op (OP_OTHERS);
	  named = true;
	}
      else if (peek ().kind == NAME
	       && (peek (1).kind == ARROW || peek (1).kind == '|'))
	{
	  write_with_text (OP_NAME, next_token ().text);
	  parse_choices_tail (1);
	  named = true;
	}
      else
	{
	  parse_exp ();
	  if (peek ().kind == DOTDOT)
	    {
	      next_token ();
	      parse_simple_exp ();
	      write_op (OP_DISCRETE_RANGE);
	      parse_choices_tail (1);
	      named = true;
	    }
	  else if (peek ().kind == ARROW || peek ().kind == '|')
	    {
	      parse_choices_tail (1);
	      named = true;
	    }
	  else
	    {
	      // Once a named component has appeared, a positional one is refused. Positions count from
	      // 0, so in (7, 8) the 8 is written with OP_POSITIONAL 1.
	      if (named)
		syntax_error ();
	      write_with_count (OP_POSITIONAL, positional++);
	    }
	}
      count++;
      if (!accept (','))
	break;
    }
  expect (')');
  return count;
}

/* After "(" (and the qualification, if any): a parenthesised expression
   or an aggregate.  Returns whether an aggregate was written.  */
bool
parse_paren_body ()
{
  // These cases are recognised before any expression is parsed, because parse_exp1 would look the
  // component name up as a variable.
  if (peek ().kind == OTHERS
      || (peek ().kind == NAME
	  && (peek (1).kind == ARROW || peek (1).kind == '|')))
    {
      // The argument is evaluated first, so the components are written before the OP_AGGREGATE
      // element that counts them.
      write_with_count (OP_AGGREGATE, parse_aggregate_rest (0, 0, false));
      return true;
    }
  parse_exp1 ();
  if (accept (')'))
    return false;
  if (accept (','))
    {
      // The comma shows that the expression just written was the first component, so its
      // OP_POSITIONAL 0 can still be added right behind it. The rest then starts with one
      // component counted and position 1 next.
      write_with_count (OP_POSITIONAL, 0);
      write_with_count (OP_AGGREGATE, parse_aggregate_rest (1, 1, false));
      return true;
    }
  // A range here must be a choice, as in (1 .. 3 => 0). If no "=>" or "|" follows, the function
  // ends in a syntax error.
  if (accept (DOTDOT))
    {
      parse_simple_exp ();
      write_op (OP_DISCRETE_RANGE);
    }
  if (peek ().kind == ARROW || peek ().kind == '|')
    {
      parse_choices_tail (1);
      int count = 1;
      if (accept (','))
	count = parse_aggregate_rest (1, 0, true);
      else
	expect (')');
      write_with_count (OP_AGGREGATE, count);
      return true;
    }
  syntax_error ();
}

/* A parenthesised expression or an aggregate.  */
void
parse_paren ()
{
  expect ('(');
  parse_paren_body ();
}

/* The arguments of a call or index after "(": returns their count and
   reports a slice through SLICE.  */
int
parse_arglist (bool *slice)
{
  *slice = false;
  if (accept (')'))
    return 0;
  if (!(peek ().kind == NAME && peek (1).kind == ARROW))
    {
      // The first argument is parsed at the level below the comparisons so that ".." can follow it
      // as the sign of a slice.
      parse_simple_exp ();
      if (accept (DOTDOT))
	{
	  parse_simple_exp ();
	  expect (')');
	  *slice = true;
	  return 2;
	}
      /* Not a slice: finish the first argument as an expression.  */
      int n = 1;
      while (accept (','))
	{
	  if (peek ().kind == NAME && peek (1).kind == ARROW)
	    {
	      // The parameter name and its arrow are dropped without writing anything, so arguments
	      // count in the order in which they are typed.
	      next_token ();
	      next_token ();
	    }
	  parse_exp ();
	  n++;
	}
      expect (')');
      return n;
    }
  int n = 0;
  do
    {
      if (peek ().kind == NAME && peek (1).kind == ARROW)
	{
	  next_token ();
	  next_token ();
	}
      parse_exp ();
      n++;
    }
  while (accept (','));
  expect (')');
  return n;
}

/* Postfix forms after a primary; TYPE is the type it named, if any.  */
struct type *
parse_postfix (struct type *type)
{
  for (;;)
    {
      // TYPE stays pending until a suffix needs it. Most branches write it as an operand and set
      // it to null, so it is not written twice; if no suffix follows, it goes back to the caller
      // unwritten.
      int kind = peek ().kind;
      switch (kind)
	{
	case DOT_ALL:
	  next_token ();
	  materialize (type);
	  type = nullptr;
	  write_op (UNOP_IND);
	  break;
	case DOT_ID:
	  {
	    token sel = next_token ();
	    materialize (type);
	    type = nullptr;
	    write_with_text (STRUCTOP_STRUCT, sel.text);
	    break;
	  }
	case '(':
	  {
	    next_token ();
	    bool slice;
	    int n = parse_arglist (&slice);
	    // A type before the parenthesis makes this a conversion. The type belongs inside the
	    // UNOP_CAST element and is therefore not materialized as an operand before the argument.
	    if (type != nullptr)
	      {
		if (slice)
		  raise_error ("Cannot slice a type");
		if (n != 1)
		  raise_error ("Invalid conversion");
		write_with_type (UNOP_CAST, type);
		type = nullptr;
	      }
	    else if (slice)
	      write_op (TERNOP_SLICE);
	    else
	      write_with_count (OP_FUNCALL, n);
	    break;
	  }
	case '\'':
	  {
	    next_token ();
	    if (type == nullptr)
	      raise_error ("Type required for qualification");
	    // The outer qualifier is saved because qualified expressions nest: after the inner one in
	    // A'(B'('x'), 'y') ends, 'y' must again be resolved against A.
	    struct type *saved = ada_current_qualifier_type;
	    ada_current_qualifier_type = type;
	    expect ('(');
	    parse_paren_body ();
	    ada_current_qualifier_type = saved;
	    write_with_type (UNOP_QUAL, type);
	    type = nullptr;
	    break;
	  }
	case TICK_ACCESS:
	  next_token ();
	  materialize (type);
	  type = nullptr;
	  write_op (UNOP_ADDR);
	  break;
	case TICK_ADDRESS:
	  next_token ();
	  materialize (type);
	  type = nullptr;
	  // The address is taken first and then converted, so the result has the address type instead
	  // of a pointer to the object.
	  write_op (UNOP_ADDR);
	  write_with_type (UNOP_CAST,
			   ada_address_type_get (ada_pstate->expout->arch));
	  break;
	case TICK_FIRST:
	case TICK_LAST:
	case TICK_LENGTH:
	  {
	    next_token ();
	    materialize (type);
	    type = nullptr;
	    // The prefix has been written by now, so the dimension becomes the second operand of the
	    // attribute operator.
	    LONGEST dim = parse_tick_arglist ();
	    write_long_const (dim, int_type ());
	    write_op (kind == TICK_FIRST  ? OP_ATR_FIRST
		      : kind == TICK_LAST ? OP_ATR_LAST
					  : OP_ATR_LENGTH);
	    break;
	  }
	case TICK_SIZE:
	case TICK_TAG:
	  next_token ();
	  materialize (type);
	  type = nullptr;
	  write_op (kind == TICK_SIZE ? OP_ATR_SIZE : OP_ATR_TAG);
	  break;
	case TICK_MIN:
	case TICK_MAX:
	  next_token ();
	  materialize (type);
	  type = nullptr;
	  expect ('(');
	  parse_exp ();
	  expect (',');
	  parse_exp ();
	  expect (')');
	  write_op (kind == TICK_MIN ? OP_ATR_MIN : OP_ATR_MAX);
	  break;
	case TICK_POS:
	case TICK_VAL:
	  next_token ();
	  if (type == nullptr)
	    raise_error ("Prefix must be type");
	  materialize (type);
	  type = nullptr;
	  expect ('(');
	  parse_exp ();
	  expect (')');
	  write_op (kind == TICK_POS ? OP_ATR_POS : OP_ATR_VAL);
	  break;
	case TICK_MODULUS:
	  next_token ();
	  if (type == nullptr)
	    raise_error ("Prefix must be type");
	  materialize (type);
	  type = nullptr;
	  write_op (OP_ATR_MODULUS);
	  break;
	case '[':
	  next_token ();
	  materialize (type);
	  type = nullptr;
	  parse_exp ();
	  expect (']');
	  write_op (BINOP_SUBSCRIPT);
	  break;
	default:
	  return type;
	}
    }
}

/* A primary; returns the type it names when it is only a type.  */
struct type *
parse_primary ()
{
  // TOK refers to the queue's front element, so the branches copy the token with next_token before
  // using its contents.
  const token &tok = peek ();
  struct kezarch *arch = ada_pstate->expout->arch;
  switch (tok.kind)
    {
    case INT:
      {
	token t = next_token ();
	write_long_const (t.ival, t.type);
	return parse_postfix (nullptr);
      }
    case CHARLIT:
      {
	token t = next_token ();
	struct type *type
	  = language_string_char_type_of (&ada_language_defn, arch);
	LONGEST value = t.ival;
	struct type *qual = ada_current_qualifier_type;
	if (qual != nullptr
	    && TYPE_CODE (check_typedef (qual)) == TYPE_CODE_ENUM)
	  {
	    struct type *etype = check_typedef (qual);
	    char lit[8];
	    // An enumeration literal written as a character is stored under a name made from its code:
	    // 'a' is 97, hex 61, which gives "QU61". The buffer has room for these four characters and
	    // the terminator.
	    xsnprintf (lit, sizeof lit, "QU%02x", (unsigned) (t.ival & 0xff));
	    for (int i = 0; i < TYPE_NFIELDS (etype); i++)
	      {
		const char *fname = TYPE_FIELD_NAME (etype, i);
		// The literal may carry a package prefix, so the part after the last underscore is
		// compared as well: "pack__QU61" matches "QU61". If no field matches, the token remains an
		// ordinary character with its own code.
		const char *last = strrchr (fname, '_');
		const char *base = last != nullptr ? last + 1 : fname;
		if (strcmp (base, lit) == 0 || strcmp (fname, lit) == 0)
		  {
		    value = TYPE_FIELD_ENUMVAL (etype, i);
		    type = qual;
		    break;
		  }
	      }
	  }
	write_long_const (value, type);
	return parse_postfix (nullptr);
      }
    case FLOAT:
      {
	token t = next_token ();
	write_op (OP_DOUBLE);
	expout_write_type (ada_pstate, t.type);
	expout_write_double (ada_pstate, t.dval);
	write_op (OP_DOUBLE);
	return parse_postfix (nullptr);
      }
    case NULL_PTR:
      next_token ();
      write_long_const (0, int_type ());
      return parse_postfix (nullptr);
    case STRING:
      {
	token t = next_token ();
	write_with_text (OP_STRING, t.text);
	return parse_postfix (nullptr);
      }
    case TRUEKEYWORD:
    case FALSEKEYWORD:
      {
	token t = next_token ();
	write_long_const (t.kind == TRUEKEYWORD,
			  language_bool_type_of (&ada_language_defn, arch));
	return parse_postfix (nullptr);
      }
    case NEW:
      raise_error ("NEW not implemented.");
    case '*':
      next_token ();
      // Suffixes bind tighter than the prefix operator, because the nested parse_primary takes
      // them: "*p.next" dereferences the field next of p. No suffix can be left over, hence the
      // plain null return.
      materialize (parse_primary ());
      write_op (UNOP_IND);
      return nullptr;
    case '&':
      next_token ();
      materialize (parse_primary ());
      write_op (UNOP_ADDR);
      return nullptr;
    case '(':
      parse_paren ();
      return parse_postfix (nullptr);
    case SPECIAL_VARIABLE:
      {
	token t = next_token ();
	struct stoken s = { t.text.c_str (), (int) t.text.size () };
	expout_write_dollar_variable (ada_pstate, s);
	return parse_postfix (nullptr);
      }
    case '{':
      {
	next_token ();
	if (peek ().kind != NAME)
	  syntax_error ();
	struct type *type = parse_var_or_type ();
	if (type == nullptr)
	  raise_error ("Type required within braces in coercion");
	expect ('}');
	// In "{T} x" the operand is written first and UNOP_MEMVAL with the type follows it, in postfix
	// order.
	materialize (parse_primary ());
	write_with_type (UNOP_MEMVAL, type);
	return nullptr;
      }
    case NAME:
      return parse_postfix (parse_var_or_type ());
    case TICK_MIN:
    case TICK_MAX:
    case TICK_POS:
      /* An attribute without a type prefix.  */
      write_with_type (OP_TYPE, builtin_type (arch)->void_type);
      return parse_postfix (nullptr);
    default:
      syntax_error ();
    }
}

/* Operands of the multiplying and exponent levels may carry a unary
   operator of their own (a * -b).  */
void parse_unary ();

// Calling itself for the right operand makes "**" group to the right: 2 ** 3 ** 2 is 2 ** 9. A
// signed exponent such as 2 ** -1 takes the parse_unary path instead.
void
parse_factor ()
{
  materialize (parse_primary ());
  if (accept (STARSTAR))
    {
      int k = peek ().kind;
      if (k == '-' || k == '+' || k == NOT || k == ABS)
	parse_unary ();
      else
	parse_factor ();
      write_op (BINOP_EXP);
    }
}

void
parse_term ()
{
  parse_factor ();
  for (;;)
    {
      int k = peek ().kind;
      int op;
      if (k == '*')
	op = BINOP_MUL;
      else if (k == '/')
	op = BINOP_DIV;
      else if (k == MOD)
	op = BINOP_MOD;
      else if (k == REM)
	op = BINOP_REM;
      else
	return;
      next_token ();
      int n = peek ().kind;
      if (n == '-' || n == '+' || n == NOT || n == ABS)
	parse_unary ();
      else
	parse_factor ();
      write_op (op);
    }
}

void
parse_unary ()
{
  int k = peek ().kind;
  int op;
  if (k == '-')
    op = UNOP_NEG;
  else if (k == '+')
    op = UNOP_PLUS;
  else if (k == NOT)
    op = UNOP_LOGICAL_NOT;
  else if (k == ABS)
    op = UNOP_ABS;
  else
    {
      parse_term ();
      return;
    }
  next_token ();
  // The operator is written after its operand, and the operand extends over a whole term, so -a *
  // b is written as the negation of a * b. Repeated operators such as "not not x" nest through the
  // recursion.
  parse_unary ();
  write_op (op);
}

// Writing each operator as soon as its right operand is done makes the chain group to the left: a
// - b - c gives a, b, BINOP_SUB, c, BINOP_SUB.
void
parse_adding ()
{
  parse_unary ();
  for (;;)
    {
      int k = peek ().kind;
      int op;
      if (k == '+')
	op = BINOP_ADD;
      else if (k == '-')
	op = BINOP_SUB;
      else if (k == '&')
	op = BINOP_CONCAT;
      else
	return;
      next_token ();
      parse_unary ();
      write_op (op);
    }
}

void
parse_simple_exp ()
{
  parse_adding ();
  // '@' binds more loosely than the adding operators, so a + 1 @ 3 repeats the value a + 1.
  while (accept ('@'))
    {
      parse_adding ();
      write_op (BINOP_REPEAT);
    }
}

/* The membership tests after "in".  */
void
parse_membership ()
{
  if (peek ().kind == NAME)
    {
      /* A type, a range or a 'Range attribute.  */
      struct type *type = parse_var_or_type ();
      // The type has to be caught before parse_simple_exp could materialize it: "x in T" puts T
      // inside the UNOP_IN_RANGE element. When ".." or 'Range follows, the name begins a bound or
      // an array prefix instead.
      if (type != nullptr && peek ().kind != TICK_RANGE
	  && peek ().kind != DOTDOT)
	{
	  write_with_type (UNOP_IN_RANGE, type);
	  return;
	}
      if (peek ().kind == TICK_RANGE)
	{
	  next_token ();
	  materialize (type);
	  LONGEST dim = parse_tick_arglist ();
	  write_with_count (BINOP_IN_BOUNDS, dim);
	  return;
	}
      if (peek ().kind != DOTDOT
	  && !(peek ().kind >= '*' && peek ().kind <= '/'))
	{
	  // The name may still carry a call, an index or a dereference, as in "x in a(1)'range" or "x
	  // in a(1) .. 9", so the suffixes are read before deciding between the range forms.
	  type = parse_postfix (type);
	  if (peek ().kind == TICK_RANGE)
	    {
	      next_token ();
	      materialize (type);
	      write_with_count (BINOP_IN_BOUNDS, parse_tick_arglist ());
	      return;
	    }
	  if (type == nullptr && peek ().kind != DOTDOT)
	    raise_error ("Right operand of 'in' must be type");
	}
      materialize (type);
      expect (DOTDOT);
      parse_simple_exp ();
      write_op (TERNOP_IN_RANGE);
      return;
    }
  parse_simple_exp ();
  if (accept (DOTDOT))
    {
      parse_simple_exp ();
      write_op (TERNOP_IN_RANGE);
      return;
    }
  if (peek ().kind == TICK_RANGE)
    {
      next_token ();
      write_with_count (BINOP_IN_BOUNDS, parse_tick_arglist ());
      return;
    }
  syntax_error ();
}

void
parse_relation ()
{
  parse_simple_exp ();
  int k = peek ().kind;
  int op = 0;
  switch (k)
    {
    case '=':
      op = BINOP_EQUAL;
      break;
    case NOTEQUAL:
      op = BINOP_NOTEQUAL;
      break;
    case LEQ:
      op = BINOP_LEQ;
      break;
    case GEQ:
      op = BINOP_GEQ;
      break;
    case '<':
      op = BINOP_LESS;
      break;
    case '>':
      op = BINOP_GTR;
      break;
    case IN:
      next_token ();
      parse_membership ();
      return;
    case NOT:
      // Two tokens are needed to recognise "not in". It is written as the membership test followed
      // by a logical negation.
      if (peek (1).kind == IN)
	{
	  next_token ();
	  next_token ();
	  parse_membership ();
	  write_op (UNOP_LOGICAL_NOT);
	}
      return;
    default:
      return;
    }
  // One comparison is accepted per relation. In "a < b < c" the second '<' is left unread and ends
  // as a syntax error in ada_parse.
  next_token ();
  parse_simple_exp ();
  write_op (op);
}

void
parse_exp ()
{
  parse_relation ();
  int chain = 0;
  for (;;)
    {
      int k = peek ().kind;
      int op;
      if (k == _AND_)
	{
	  next_token ();
	  // The extra keyword selects the short-circuit form: "and then" gives the logical opcode, a
	  // plain "and" the bitwise one. The same split applies to "or else" and "or" below.
	  op = accept (THEN) ? BINOP_LOGICAL_AND : BINOP_BITWISE_AND;
	}
      else if (k == OR)
	{
	  next_token ();
	  op = accept (ELSE) ? BINOP_LOGICAL_OR : BINOP_BITWISE_IOR;
	}
      else if (k == XOR)
	{
	  next_token ();
	  op = BINOP_BITWISE_XOR;
	}
      else
	return;
      /* One logical operator per chain without parentheses.  */
      if (chain != 0 && chain != op)
	syntax_error ();
      chain = op;
      parse_relation ();
      write_op (op);
    }
}

void
parse_exp1 ()
{
  parse_exp ();
  // Assignment does not chain; a second ":=" is left unread. Each ';' joins what is written so far
  // with the next expression.
  if (accept (ASSIGN))
    {
      parse_exp ();
      write_op (BINOP_ASSIGN);
    }
  while (accept (';'))
    {
      parse_exp ();
      write_op (BINOP_COMMA);
    }
}

// The cleanup for ada_parse. It drops the parser state pointer and any tokens scanned ahead, so
// neither carries over to the next parse.
void
restore_parser_state (void *)
{
  ada_pstate = nullptr;
  lookahead.clear ();
}

} // namespace

void
ada_expression_error (const char *)
{
  // Scanning ahead may have moved the cursor beyond the trouble spot. The message therefore starts
  // at the first token not yet consumed, and at the cursor when none is waiting.
  if (!lookahead.empty () && lookahead.front ().start != nullptr)
    parse_lex_cursor = lookahead.front ().start;
  raise_error ("Error in expression, near `%s'.", parse_lex_cursor);
}

int
ada_parse (void)
{
  struct parser_state *par_state = current_parser_state;
  kez_assert (par_state != NULL);
  // Pushed before the state is filled in, so that it covers everything that follows.
  struct cleanup *back_to = cleanup_push (restore_parser_state, nullptr);
  ada_pstate = par_state;
  // An earlier parse may have stopped between a name and its quote, or inside a qualified
  // expression, so both the flag and the qualifier type start afresh.
  qualifier_quote = false;
  lookahead.clear ();
  ada_current_qualifier_type = nullptr;
  ada_overloads_note (nullptr, {});
  ada_limited_warnings_reset ();

  parse_exp1 ();
  // The terminators recognised by the lexer also arrive as TOK_END. Anything else here is text
  // that the grammar could not use, such as the b in "a b".
  if (peek ().kind != TOK_END)
    syntax_error ();
  cleanup_run_to (back_to);
  // Failure is reported by raise_error and not by the return value, so a return means that the
  // expression was written.
  return 0;
}

void
_initialize_ada_exp (void)
{
}
