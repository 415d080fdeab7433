/* Expanding C preprocessor macros in the text of an expression.  */

#include "defs.h"
#include "macrotab.h"
#include "utils.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace
{

/* A token: a stretch of the text being scanned.  */
struct macro_token
{
  const char *text;
  int len;
  bool is_identifier;

  bool
  is (const char *s) const
  {
    return (int) strlen (s) == len && memcmp (text, s, len) == 0;
  }
};

/* Text being built, with the start of its last complete token; a
   LAST_TOKEN equal to the length means no token ends at the end.  */
struct expansion_buffer
{
  std::string text;
  int last_token = 0;
};

/* The macros whose expansion is in progress.  */
struct macro_name_list
{
  const char *name;
  int len;
  const macro_name_list *next;
};

bool
is_identifier_start (int c)
{
  return isalpha (c) || c == '_';
}

bool
is_identifier_char (int c)
{
  return isalnum (c) || c == '_';
}

bool
is_blank (int c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}

/* Skip the escape sequence after the backslash at P; return the position
   after it.  */
const char *
skip_escape (const char *p, const char *end)
{
  if (p >= end)
    return p;
  if (*p >= '0' && *p <= '7')
    {
      int n = 0;
      while (p < end && n < 3 && *p >= '0' && *p <= '7')
	p++, n++;
      return p;
    }
  if (*p == 'x')
    {
      p++;
      while (p < end && isxdigit ((unsigned char) *p))
	p++;
      return p;
    }
  return p + 1;
}

/* Skip whitespace and comments from *P; return false at the end.  */
bool
skip_blanks_and_comments (const char *&p, const char *end)
{
  while (p < end)
    {
      if (is_blank (*p))
	p++;
      else if (*p == '/' && p + 1 < end && p[1] == '*')
	{
	  const char *close = p + 2;
	  while (close + 1 < end && !(close[0] == '*' && close[1] == '/'))
	    close++;
	  if (close + 1 >= end)
	    raise_error ("Unterminated comment in macro expansion.");
	  p = close + 2;
	}
      else if (*p == '/' && p + 1 < end && p[1] == '/')
	{
	  while (p < end && *p != '\n')
	    p++;
	}
      else
	return true;
    }
  return false;
}

const char *const punctuators[]
  = { "[",  "]",  "(",	")",  "{",   "}",  "?",	 ";",	 ",",  "~",   "...",
      ".",  "->", "--", "-=", "-",   "++", "+=", "+",	 "*=", "*",   "!=",
      "!",  "&&", "&=", "&",  "/=",  "/",  "%>", "%:%:", "%:", "%=",  "%",
      "^=", "^",  "##", "#",  ":>",  ":",  "||", "|=",	 "|",  "<<=", "<<",
      "<=", "<:", "<%", "<",  ">>=", ">>", ">=", ">",	 "==", "=" };

/* Read the token at *P (after whitespace and comments), advancing *P past
   it; false at the end of the text.  */
bool
get_token (macro_token &tok, const char *&p, const char *end)
{
  if (!skip_blanks_and_comments (p, end))
    return false;

  const char *start = p;
  tok.text = start;
  tok.is_identifier = false;

  /* Preprocessing numbers.  */
  if (isdigit ((unsigned char) *p)
      || (*p == '.' && p + 1 < end && isdigit ((unsigned char) p[1])))
    {
      p++;
      while (p < end)
	{
	  if ((*p == 'e' || *p == 'E' || *p == 'p' || *p == 'P') && p + 1 < end
	      && (p[1] == '+' || p[1] == '-'))
	    p += 2;
	  else if (is_identifier_char ((unsigned char) *p) || *p == '.')
	    p++;
	  else
	    break;
	}
      tok.len = p - start;
      return true;
    }

  /* Character constants and string literals, with their prefixes.  */
  const char *q = p;
  if ((*q == 'L' || *q == 'u' || *q == 'U') && q + 1 < end
      && (q[1] == '\'' || q[1] == '"'))
    q++;
  if (*q == '\'')
    {
      q++;
      int count = 0;
      for (;;)
	{
	  if (q >= end)
	    raise_error ("Unmatched single quote.");
	  if (*q == '\'')
	    break;
	  if (*q == '\\')
	    q = skip_escape (q + 1, end);
	  else
	    q++;
	  count++;
	}
      if (count == 0)
	raise_error ("A character constant must contain at least one "
		     "character.");
      p = q + 1;
      tok.len = p - start;
      return true;
    }
  if (*q == '"')
    {
      q++;
      for (;;)
	{
	  if (q >= end)
	    raise_error ("Unterminated string in expression.");
	  if (*q == '"')
	    break;
	  if (*q == '\n')
	    raise_error ("Newline characters may not appear in string "
			 "constants.");
	  if (*q == '\\')
	    q = skip_escape (q + 1, end);
	  else
	    q++;
	}
      p = q + 1;
      tok.len = p - start;
      return true;
    }

  if (is_identifier_start ((unsigned char) *p))
    {
      while (p < end && is_identifier_char ((unsigned char) *p))
	p++;
      tok.len = p - start;
      tok.is_identifier = true;
      return true;
    }

  for (const char *punct : punctuators)
    {
      size_t n = strlen (punct);
      if ((size_t) (end - p) >= n && memcmp (p, punct, n) == 0)
	{
	  p += n;
	  tok.len = n;
	  return true;
	}
    }
  p++;
  tok.len = 1;
  return true;
}

/* Append TOKEN to DEST so that it does not fuse with the token before
   it, putting a blank between them where it would.  */
void
append_tokens_without_splicing (expansion_buffer &dest, const char *text,
				int len)
{
  int old_len = dest.text.size ();
  dest.text.append (text, len);
  if (dest.last_token == old_len)
    {
      dest.last_token = old_len;
      return;
    }

  /* Does the last token of DEST still end at the old end?  */
  auto still_separate = [&] (int new_start) {
    const char *begin = dest.text.data ();
    const char *p = begin + dest.last_token;
    const char *end = begin + dest.text.size ();
    macro_token tok;
    if (!get_token (tok, p, end) || tok.text != begin + dest.last_token
	|| p != begin + old_len)
      return false;
    /* And does the new text read back as itself?  */
    const char *n = begin + new_start;
    macro_token next;
    return get_token (next, n, end) && next.text == begin + new_start;
  };

  bool ok = false;
  try
    {
      ok = still_separate (old_len);
    }
  catch (...)
    {
      ok = false;
    }
  if (ok)
    {
      dest.last_token = old_len;
      return;
    }

  dest.text.resize (old_len);
  dest.text += ' ';
  dest.text.append (text, len);
  bool ok2 = false;
  try
    {
      ok2 = still_separate (old_len + 1);
    }
  catch (...)
    {
      ok2 = false;
    }
  if (!ok2)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "unable to avoid splicing tokens during macro "
			  "expansion");
  dest.last_token = old_len + 1;
}

/* Point the last-token mark of DEST at the last token of the text
   appended from START on (pasted text may read as several tokens).  */
void
mark_last_token (expansion_buffer &dest, int start)
{
  const char *begin = dest.text.data ();
  const char *end = begin + dest.text.size ();
  const char *p = begin + start;
  int last = dest.text.size ();
  macro_token tok;
  try
    {
      while (get_token (tok, p, end))
	last = p == end ? tok.text - begin : dest.text.size ();
    }
  catch (...)
    {
      last = dest.text.size ();
    }
  dest.last_token = last;
}

/* The string-literal form of TEXT.  */
std::string
stringify (const char *text, int len)
{
  const char *p = text, *end = text + len;
  while (p < end && is_blank (*p))
    p++;
  while (end > p && is_blank (end[-1]))
    end--;
  std::string out = "\"";
  while (p < end)
    {
      if (is_blank (*p))
	{
	  while (p < end && is_blank (*p))
	    p++;
	  out += ' ';
	  continue;
	}
      if (*p == '\\' || *p == '"')
	out += '\\';
      out += *p++;
    }
  out += '"';
  return out;
}

bool
on_list (const macro_name_list *list, const macro_token &tok)
{
  for (; list != nullptr; list = list->next)
    if (list->len == tok.len && memcmp (list->name, tok.text, tok.len) == 0)
      return true;
  return false;
}

void scan (expansion_buffer &dest, const char *text, const char *end,
	   const macro_name_list *no_loop, macro_lookup_ftype *lookup,
	   void *baton);

/* One argument of an invocation: a stretch of the source text.  */
struct macro_argument
{
  const char *text = nullptr;
  int len = 0;
};

/* Expand the invocation of the macro named by TOK into DEST, REST being
   the text after TOK.  Returns whether TOK was an invocation; REST then
   moves past it.  */
bool
maybe_expand (expansion_buffer &dest, const macro_token &tok,
	      const char *&rest, const char *end,
	      const macro_name_list *no_loop, macro_lookup_ftype *lookup,
	      void *baton)
{
  if (!tok.is_identifier || on_list (no_loop, tok))
    return false;
  std::string name (tok.text, tok.len);
  struct macro_definition *def = lookup (name.c_str (), baton);
  if (def == nullptr)
    return false;

  if (def->kind == MACRO_OBJECT_LIKE)
    {
      /* Copy the replacement: the look-up's text of a special macro does
	 not outlive the next look-up.  */
      std::string replacement (def->replacement);
      macro_name_list self = { tok.text, tok.len, no_loop };
      scan (dest, replacement.data (),
	    replacement.data () + replacement.size (), &self, lookup, baton);
      return true;
    }

  std::vector<std::string> params;
  for (int i = 0; i < def->argc; i++)
    params.emplace_back (def->argv[i]);
  std::string replacement (def->replacement);

  /* Variadic parameters.  */
  std::string va_name;
  bool variadic = false;
  if (!params.empty ())
    {
      const std::string &last = params.back ();
      if (last == "...")
	{
	  va_name = "__VA_ARGS__";
	  variadic = true;
	}
      else if (last.size () >= 4
	       && last.compare (last.size () - 3, 3, "...") == 0)
	{
	  va_name = last.substr (0, last.size () - 3);
	  variadic = true;
	}
    }

  /* Gather the arguments.  */
  const char *p = rest;
  macro_token t;
  if (!get_token (t, p, end) || !t.is ("("))
    return false;
  std::vector<macro_argument> args;
  args.reserve (6);
  args.emplace_back ();
  int depth = 0;
  for (;;)
    {
      if (!get_token (t, p, end))
	raise_error ("Malformed argument list for macro `%s'.", name.c_str ());
      if (t.is (")") && depth == 0)
	break;
      if (t.is (",") && depth == 0
	  && !(variadic && args.size () >= params.size ()))
	{
	  args.emplace_back ();
	  continue;
	}
      if (t.is ("("))
	depth++;
      else if (t.is (")"))
	depth--;
      macro_argument &arg = args.back ();
      if (arg.text == nullptr)
	arg.text = t.text;
      arg.len = (t.text + t.len) - arg.text;
    }
  if (variadic && args.size () + 1 == params.size ())
    args.emplace_back ();

  int argc = args.size ();
  int expected = params.size ();
  bool count_ok
    = argc == expected || (expected == 0 && argc == 1 && args[0].len == 0);
  if (!count_ok)
    raise_error ("Wrong number of arguments to macro `%s' (expected %d, "
		 "got %d).",
		 name.c_str (), expected, argc);

  /* Which parameter does a token name?  */
  auto param_index = [&] (const macro_token &pt) -> int {
    if (!pt.is_identifier)
      return -1;
    for (int i = 0; i < expected; i++)
      {
	const std::string &pn
	  = (variadic && i == expected - 1) ? va_name : params[i];
	if ((int) pn.size () == pt.len
	    && memcmp (pn.data (), pt.text, pt.len) == 0)
	  return i;
      }
    return -1;
  };

  /* Substitute the arguments into the replacement.  */
  expansion_buffer sub;
  const char *rp = replacement.data ();
  const char *rend = rp + replacement.size ();
  const char *copied = rp;
  macro_token cur;
  bool have = get_token (cur, rp, rend);
  while (have)
    {
      if (cur.text != copied)
	{
	  sub.text.append (copied, cur.text - copied);
	  sub.last_token = sub.text.size ();
	}
      const char *after = rp;
      macro_token next;
      const char *np = rp;
      bool have_next = get_token (next, np, rend);

      if (cur.is ("#"))
	{
	  if (!have_next)
	    raise_error ("Stringification operator requires an argument.");
	  int i = param_index (next);
	  if (i < 0)
	    raise_error ("Argument to stringification operator must name a "
			 "macro parameter.");
	  std::string lit = stringify (args[i].text, args[i].len);
	  append_tokens_without_splicing (sub, lit.data (), lit.size ());
	  copied = np;
	  rp = np;
	  have = get_token (cur, rp, rend);
	  continue;
	}
      if (cur.is ("##"))
	raise_error ("Stray splicing operator");

      if (have_next && next.is ("##"))
	{
	  /* A chain of pasted operands.  */
	  int start = sub.text.size ();
	  bool held_comma = false;
	  auto append_operand = [&] (const macro_token &op) {
	    int i = param_index (op);
	    if (i >= 0)
	      sub.text.append (args[i].text == nullptr ? "" : args[i].text,
			       args[i].len);
	    else if (op.is (","))
	      held_comma = true;
	    else
	      sub.text.append (op.text, op.len);
	  };
	  append_operand (cur);
	  const char *cp = np;
	  macro_token right;
	  for (;;)
	    {
	      if (!get_token (right, cp, rend))
		raise_error ("Splicing operator at end of macro");
	      if (held_comma)
		{
		  int i = param_index (right);
		  bool drop
		    = variadic && i == expected - 1 && args[i].len == 0;
		  if (!drop)
		    sub.text += ',';
		  held_comma = false;
		}
	      append_operand (right);
	      const char *lp = cp;
	      macro_token look;
	      if (get_token (look, lp, rend) && look.is ("##"))
		{
		  cp = lp;
		  continue;
		}
	      break;
	    }
	  if (held_comma)
	    sub.text += ',';
	  mark_last_token (sub, start);
	  copied = cp;
	  rp = cp;
	  have = get_token (cur, rp, rend);
	  continue;
	}

      int i = param_index (cur);
      if (i >= 0)
	{
	  if (args[i].len > 0)
	    scan (sub, args[i].text, args[i].text + args[i].len, no_loop,
		  lookup, baton);
	}
      else
	append_tokens_without_splicing (sub, cur.text, cur.len);
      copied = after;
      cur = next;
      rp = np;
      have = have_next;
    }
  sub.text.append (copied, rend - copied);

  /* Rescan with this macro disabled.  */
  macro_name_list self = { tok.text, tok.len, no_loop };
  scan (dest, sub.text.data (), sub.text.data () + sub.text.size (), &self,
	lookup, baton);
  rest = p;
  return true;
}

void
scan (expansion_buffer &dest, const char *text, const char *end,
      const macro_name_list *no_loop, macro_lookup_ftype *lookup, void *baton)
{
  const char *p = text;
  for (;;)
    {
      const char *before = p;
      macro_token tok;
      if (!get_token (tok, p, end))
	{
	  p = before;
	  break;
	}
      if (tok.text != before)
	{
	  dest.text.append (before, tok.text - before);
	  dest.last_token = dest.text.size ();
	}
      if (!maybe_expand (dest, tok, p, end, no_loop, lookup, baton))
	append_tokens_without_splicing (dest, tok.text, tok.len);
    }
  if (p < end)
    {
      dest.text.append (p, end - p);
      dest.last_token = dest.text.size ();
    }
}

} // namespace

char *
macro_stringify (const char *text)
{
  return mem_strdup (stringify (text, strlen (text)).c_str ());
}

char *
macro_expand (const char *text, macro_lookup_ftype *lookup, void *baton)
{
  expansion_buffer dest;
  scan (dest, text, text + strlen (text), nullptr, lookup, baton);
  return mem_strdup (dest.text.c_str ());
}

char *
macro_expand_once (const char *, macro_lookup_ftype *, void *)
{
  raise_error ("Expand-once not implemented yet.");
}

char *
macro_expand_next_token (const char **lexptr, macro_lookup_ftype *lookup,
			 void *baton)
{
  const char *p = *lexptr;
  const char *end = p + strlen (p);
  /* Only an identifier can be an invocation: other tokens are left to the
     expression's own lexer, with its own error messages.  */
  const char *q = p;
  while (q < end && is_blank (*q))
    q++;
  if (q == end || !is_identifier_start ((unsigned char) *q)
      || ((*q == 'L' || *q == 'u' || *q == 'U') && q + 1 < end
	  && (q[1] == '\'' || q[1] == '"')))
    return nullptr;
  macro_token tok;
  if (!get_token (tok, p, end))
    return nullptr;
  expansion_buffer dest;
  if (!maybe_expand (dest, tok, p, end, nullptr, lookup, baton))
    return nullptr;
  *lexptr = p;
  return mem_strdup (dest.text.c_str ());
}
