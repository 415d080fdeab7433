/* Ada: encoded names and their decoded forms, and the Ada language
   record.  */
#include "defs.h"
#include "ada-lang.h"
#include "init.h"

#include "expression.h"
#include "keztypes.h"
#include "kezarch.h"
#include "language.h"
#include "language-setting.h"
#include "symbol.h"
#include "language-code.h"
#include "symtab.h"
#include "amd64-tdep.h"
#include "block.h"
#include "byte-order.h"
#include "c-lang.h"
#include "current-target.h"
#include "dwarf2loc.h"
#include "exceptions.h"
#include "frame.h"
#include "inferior-list.h"
#include "progspace.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "pager.h"
#include "symfile.h"
#include "current-target.h"
#include "ui-file.h"
#include "ui-out.h"
#include "cli/cli-args.h"
#include "common/thread-identity.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "findvar.h"
#include "linespec.h"
#include "top-access.h"
#include "valprint.h"
#include "value.h"
#include "utils.h"
#include "common/common-utils.h"
#include "quit.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <regex.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

/* ------------------------------------------------------------------ */
/* Operator names.  */

const struct ada_operator_name ada_operator_names[] = {
  { "Oadd", "\"+\"", BINOP_ADD },
  { "Osubtract", "\"-\"", BINOP_SUB },
  { "Omultiply", "\"*\"", BINOP_MUL },
  { "Odivide", "\"/\"", BINOP_DIV },
  { "Omod", "\"mod\"", BINOP_MOD },
  { "Orem", "\"rem\"", BINOP_REM },
  { "Oexpon", "\"**\"", BINOP_EXP },
  { "Olt", "\"<\"", BINOP_LESS },
  { "Ole", "\"<=\"", BINOP_LEQ },
  { "Ogt", "\">\"", BINOP_GTR },
  { "Oge", "\">=\"", BINOP_GEQ },
  { "Oeq", "\"=\"", BINOP_EQUAL },
  { "One", "\"/=\"", BINOP_NOTEQUAL },
  { "Oand", "\"and\"", BINOP_BITWISE_AND },
  { "Oor", "\"or\"", BINOP_BITWISE_IOR },
  { "Oxor", "\"xor\"", BINOP_BITWISE_XOR },
  { "Oconcat", "\"&\"", BINOP_CONCAT },
  { "Oabs", "\"abs\"", UNOP_ABS },
  { "Onot", "\"not\"", UNOP_LOGICAL_NOT },
  { "Oadd", "\"+\"", UNOP_PLUS },
  { "Osubtract", "\"-\"", UNOP_NEG },
  { nullptr, nullptr, OP_NULL },
};

/* ------------------------------------------------------------------ */
/* Working buffers.  Each operation owns one; a text returned from it is
   valid until the next call of the same operation.  */

namespace
{

struct ada_buffer
{
  char *text = nullptr;
  size_t size = 0;

  /* Make room for at least MIN characters: double, or grow to MIN if
     that is larger.  Never shrinks.  */
  void
  grow (size_t min)
  {
    if (size >= min)
      return;
    size_t new_size = size * 2;
    if (new_size < min)
      new_size = min;
    text = (char *) xrealloc (text, new_size);
    size = new_size;
  }
};

ada_buffer decode_buffer;
ada_buffer encode_buffer;
ada_buffer fold_buffer;
ada_buffer enum_literal_buffer;

/* The decoded names of symbols that have no object-file obstack.  */
std::unordered_set<std::string> *decoded_name_store;

bool
is_lower_or_digit (char c)
{
  return isdigit ((unsigned char) c) || islower ((unsigned char) c);
}

/* The verbatim form of E: "<E>", or E itself when it begins with
   "<".  */
const char *
ada_name_verbatim (const char *e)
{
  if (e[0] == '<')
    return e;
  decode_buffer.grow (strlen (e) + 3);
  xsnprintf (decode_buffer.text, decode_buffer.size, "<%s>", e);
  return decode_buffer.text;
}

} // namespace

void
ada_name_strip_trailing_digits (const char *encoded, int *len)
{
  if (*len > 1 && isdigit ((unsigned char) encoded[*len - 1]))
    {
      int i = *len - 2;
      while (i > 0 && isdigit ((unsigned char) encoded[i]))
	i--;
      if (encoded[i] == '.' || encoded[i] == '$')
	*len = i;
      else if (i >= 2 && strncmp (encoded + i - 2, "___", 3) == 0)
	*len = i - 2;
      else if (i >= 1 && strncmp (encoded + i - 1, "__", 2) == 0)
	*len = i - 1;
    }
}

void
ada_name_strip_protected_suffix (const char *encoded, int *len)
{
  if (*len > 1 && encoded[*len - 1] == 'N'
      && is_lower_or_digit (encoded[*len - 2]))
    *len -= 1;
}

/* The Ada name ENCODED (an "_ada_" prefix dropped) written as a user reads
   it, in a static buffer or ENCODED itself: trailing digits, protected and
   task-body suffixes, overloading suffixes, type encodings ("___X..."),
   anonymous-block and entry-body parts are dropped, "__" becomes ".", and
   an operator's encoded name ("Oadd") becomes its quoted symbol.  A name
   that starts with '_' or '<', that holds an encoding that is not one, or
   whose decoded form would show capitals or spaces, is returned verbatim
   in angle brackets.  */
const char *
ada_name_decode (const char *encoded)
{
  if (strncmp (encoded, "_ada_", 5) == 0)
    encoded += 5;
  const char *e = encoded;

  if (e[0] == '_' || e[0] == '<')
    return ada_name_verbatim (e);

  int len = (int) strlen (e);
  ada_name_strip_trailing_digits (e, &len);
  ada_name_strip_protected_suffix (e, &len);

  /* A "___" suffix is a type encoding only when an "X" follows.  */
  const char *triple = strstr (e, "___");
  if (triple != nullptr)
    {
      int p = (int) (triple - e);
      if (p < len - 3)
	{
	  if (e[p + 3] == 'X')
	    len = p;
	  else
	    return ada_name_verbatim (e);
	}
    }

  /* Task bodies.  */
  if (len > 3 && strncmp (e + len - 3, "TKB", 3) == 0)
    len -= 3;
  if (len > 2 && strncmp (e + len - 2, "TB", 2) == 0)
    len -= 2;
  if (len > 1 && e[len - 1] == 'B')
    len -= 1;

  decode_buffer.grow (2 * (size_t) len + 1);
  char *out = decode_buffer.text;
  int j = 0;

  /* Overloading suffix.  */
  if (len > 1 && isdigit ((unsigned char) e[len - 1]))
    {
      int i = len - 2;
      while (
	i >= 0
	&& (isdigit ((unsigned char) e[i])
	    || (i >= 1 && e[i] == '_' && isdigit ((unsigned char) e[i - 1]))))
	i--;
      if (i > 1 && e[i] == '_' && e[i - 1] == '_')
	len = i - 1;
      else if (i >= 0 && e[i] == '$')
	len = i;
    }

  int i = 0;
  while (i < len && !isalpha ((unsigned char) e[i]))
    out[j++] = e[i++];

  bool at_start = true;
  while (i < len)
    {
      if (at_start && e[i] == 'O')
	{
	  bool matched = false;
	  for (int k = 0; ada_operator_names[k].encoded != nullptr; k++)
	    {
	      const char *rest = ada_operator_names[k].encoded + 1;
	      size_t op_len = strlen (rest);
	      if (strncmp (rest, e + i + 1, op_len) == 0
		  && !isalnum ((unsigned char) e[i + 1 + op_len]))
		{
		  const char *decoded = ada_operator_names[k].decoded;
		  size_t dlen = strlen (decoded);
		  memcpy (out + j, decoded, dlen);
		  j += (int) dlen;
		  i += (int) op_len + 1;
		  matched = true;
		  break;
		}
	    }
	  if (matched)
	    {
	      at_start = false;
	      continue;
	    }
	}
      at_start = false;

      /* "TK__" of a task body: the "__" stays as the separator.  */
      if (i < len - 4 && strncmp (e + i, "TK__", 4) == 0)
	i += 2;

      /* An anonymous block: "__B_" and digits, dropped.  */
      if (len - i > 5 && e[i] == '_' && e[i + 1] == '_' && e[i + 2] == 'B'
	  && e[i + 3] == '_' && isdigit ((unsigned char) e[i + 4]))
	{
	  int k = i + 5;
	  while (k < len && isdigit ((unsigned char) e[k]))
	    k++;
	  if (len - k > 2 && e[k] == '_' && e[k + 1] == '_')
	    i = k;
	}

      /* An entry-body suffix: "_E", digits, "b" or "s", dropped.  */
      if (len - i > 3 && e[i] == '_' && e[i + 1] == 'E'
	  && isdigit ((unsigned char) e[i + 2]))
	{
	  int k = i + 3;
	  while (k < len && isdigit ((unsigned char) e[k]))
	    k++;
	  if (k < len && (e[k] == 'b' || e[k] == 's'))
	    {
	      k++;
	      if (k == len || e[k] == '_')
		i = k;
	    }
	}

      /* The "N" that marks a protected object, dropped.  */
      if (i < len && e[i] == 'N' && e[i + 1] == '_' && e[i + 2] == '_')
	{
	  int q = i - 1;
	  while (q >= 0 && is_lower_or_digit (e[q]))
	    q--;
	  if (q < 0 || (q > 0 && e[q] == '_' && e[q - 1] == '_'))
	    i++;
	}

      if (i >= len)
	break;

      if (e[i] == 'X' && i > 0 && isalnum ((unsigned char) e[i - 1]))
	{
	  do
	    i++;
	  while (i < len && (e[i] == 'b' || e[i] == 'n'));
	  if (i < len)
	    return ada_name_verbatim (e);
	  break;
	}
      else if (i < len - 2 && e[i] == '_' && e[i + 1] == '_')
	{
	  out[j++] = '.';
	  i += 2;
	  at_start = true;
	}
      else
	out[j++] = e[i++];
    }
  out[j] = '\0';

  for (int k = 0; out[k] != '\0'; k++)
    if (isupper ((unsigned char) out[k]) || out[k] == ' ')
      return ada_name_verbatim (e);

  if (strcmp (out, e) == 0)
    return e;
  return out;
}

/* The decoded name of SYMBOL, worked out once and kept with it: on the
   obstack of its symbol table when it has one, else in a store of names
   that lives as long as the program.  */
const char *
ada_symbol_decoded_name (struct symbol *symbol)
{
  if (symbol->ada_mangled)
    return symbol->language_specific.demangled_name;

  const char *decoded = ada_name_decode (symbol_linkage_name (symbol));
  struct obstack *obstack = symbol->language_specific.obstack;
  const char *kept;
  if (obstack != nullptr)
    kept = obstack_copy_string (obstack, decoded);
  else
    {
      if (decoded_name_store == nullptr)
	{
	  decoded_name_store = new std::unordered_set<std::string>;
	  decoded_name_store->reserve (256);
	}
      kept = decoded_name_store->emplace (decoded).first->c_str ();
    }
  symbol->ada_mangled = 1;
  symbol->language_specific.demangled_name = kept;
  return kept;
}

char *
ada_name_demangle (const char *name, int)
{
  return xstrdup (ada_name_decode (name));
}

/* The encoded form of the Ada name DECODED in a static buffer: "." becomes
   "__" and a quoted operator its encoded name, which ends the name; null
   for a null DECODED.  An operator of no known name raises "invalid Ada
   operator name: NAME".  */
const char *
ada_name_encode (const char *decoded)
{
  if (decoded == nullptr)
    return nullptr;

  encode_buffer.grow (2 * strlen (decoded) + 10);
  char *out = encode_buffer.text;
  int j = 0;
  for (const char *p = decoded; *p != '\0'; p++)
    {
      if (*p == '.')
	{
	  out[j++] = '_';
	  out[j++] = '_';
	}
      else if (*p == '"')
	{
	  const struct ada_operator_name *row;
	  for (row = ada_operator_names; row->encoded != nullptr; row++)
	    if (strncmp (row->decoded, p, strlen (row->decoded)) == 0)
	      break;
	  if (row->encoded == nullptr)
	    raise_error ("invalid Ada operator name: %s", p);
	  strcpy (out + j, row->encoded);
	  j += (int) strlen (row->encoded);
	  break;
	}
      else
	out[j++] = *p;
    }
  out[j] = '\0';
  return out;
}

/* NAME as the symbol tables hold it, in a static buffer: lower case, or,
   for a name quoted in apostrophes, as typed without them.  */
const char *
ada_name_fold (const char *name)
{
  size_t len = strlen (name);
  fold_buffer.grow (len + 1);
  char *out = fold_buffer.text;
  if (name[0] == '\'')
    {
      /* A quoted name is kept as typed, without its apostrophes.  */
      size_t inner = len >= 2 ? len - 2 : 0;
      memcpy (out, name + 1, inner);
      out[inner] = '\0';
    }
  else
    {
      for (size_t i = 0; i <= len; i++)
	out[i] = (char) tolower ((unsigned char) name[i]);
    }
  return out;
}

char *
ada_lookup_name_canonical (const char *name)
{
  size_t len = strlen (name);
  if (len >= 2 && name[0] == '<' && name[len - 1] == '>')
    return xstrndup (name + 1, len - 2);
  return xstrdup (ada_name_encode (ada_name_fold (name)));
}

int
ada_name_prefix_length (const char *name)
{
  if (name == nullptr)
    return 0;
  const char *p = strstr (name, "___");
  return p == nullptr ? (int) strlen (name) : (int) (p - name);
}

namespace
{

bool
all_digits (const char *s)
{
  for (; *s != '\0'; s++)
    if (!isdigit ((unsigned char) *s))
      return false;
  return true;
}

bool
all_digits_or_underscores (const char *s)
{
  for (; *s != '\0'; s++)
    if (!isdigit ((unsigned char) *s) && *s != '_')
      return false;
  return true;
}

} // namespace

/* Whether S is a suffix the compiler adds to an Ada name, so that a name
   followed by it still matches: overloading and homonym numbers ("__N",
   ".N", "$N", "___N"), "TKB", entry-body suffixes ("_EN" and 'b' or 's'),
   "X" with its 'b' and 'n' letters, "___JM" and "___LJM", the "___X" type
   encodings of fixed point, discrete, biased, unsigned, packed and record
   types, and the empty string.  Returns 1 or 0.  */
int
ada_name_is_suffix (const char *s)
{
  size_t len = strlen (s);

  if (len > 3 && s[0] == '_' && s[1] == '_' && isdigit ((unsigned char) s[2]))
    {
      s += 2;
      while (isdigit ((unsigned char) *s))
	s++;
      len = strlen (s);
    }

  if ((s[0] == '.' || s[0] == '$') && all_digits (s + 1))
    return 1;

  if (len > 3 && strncmp (s, "___", 3) == 0 && all_digits (s + 3))
    return 1;

  if (strcmp (s, "TKB") == 0)
    return 1;

  if (len > 3 && s[0] == '_' && s[1] == 'E' && isdigit ((unsigned char) s[2]))
    {
      const char *p = s + 2;
      while (isdigit ((unsigned char) *p))
	p++;
      if ((p[0] == 'b' || p[0] == 's') && p[1] == '\0')
	return 1;
    }

  if (s[0] == 'X')
    {
      s++;
      while (*s == 'b' || *s == 'n')
	s++;
      if (*s != '\0' && *s != '_')
	return 0;
    }

  if (s[0] == '\0')
    return 1;

  if (s[0] == '_')
    {
      if (s[1] != '_')
	return 0;
      if (s[2] == '_')
	{
	  if (strcmp (s + 3, "JM") == 0 || strcmp (s + 3, "LJM") == 0)
	    return 1;
	  if (s[3] == 'X'
	      && (s[4] == 'F' || s[4] == 'D' || s[4] == 'B' || s[4] == 'U'
		  || s[4] == 'P' || (s[4] == 'R' && s[5] != 'T')))
	    return 1;
	  return 0;
	}
      if (isdigit ((unsigned char) s[2]))
	return all_digits_or_underscores (s + 2);
      return 0;
    }

  if (s[0] == '$' && isdigit ((unsigned char) s[1])
      && all_digits_or_underscores (s + 2))
    return 1;

  return 0;
}

const char *
ada_opcode_operator_name (enum exp_opcode opcode)
{
  for (const struct ada_operator_name *row = ada_operator_names;
       row->encoded != nullptr; row++)
    if (row->opcode == opcode)
      return row->decoded;
  raise_error ("Could not find operator name for opcode");
}

/* The text of the enumeration literal NAME as Ada prints it, in a static
   buffer or a part of NAME: its last name component, a character literal
   ("QUxx", "QWxxxx") as the character in apostrophes or its code in
   brackets, the rest cut at a "__" or '$' suffix.  */
const char *
ada_enum_literal_text (const char *name)
{
  const char *n = name;
  const char *dot = strrchr (n, '.');
  if (dot != nullptr)
    n = dot + 1;
  else
    {
      const char *p;
      const char *from = n;
      while ((p = strstr (from, "__")) != nullptr)
	{
	  if (!isdigit ((unsigned char) p[2]))
	    n = p + 2;
	  from = p + 2;
	}
    }

  if (n[0] == 'Q')
    {
      if ((n[1] == 'U' || n[1] == 'W') && n[2] != '\0')
	{
	  char *end;
	  unsigned long v = strtoul (n + 2, &end, 16);
	  if (*end == '\0')
	    {
	      enum_literal_buffer.grow (16);
	      if (v < 128 && isprint ((int) v))
		xsnprintf (enum_literal_buffer.text, 16, "'%c'", (int) v);
	      else if (n[1] == 'U')
		xsnprintf (enum_literal_buffer.text, 16, "[\"%02x\"]",
			   (unsigned) v);
	      else
		xsnprintf (enum_literal_buffer.text, 16, "[\"%04x\"]",
			   (unsigned) v);
	      return enum_literal_buffer.text;
	    }
	}
      return n;
    }

  const char *cut = strstr (n, "__");
  if (cut == nullptr)
    cut = strchr (n, '$');
  if (cut == nullptr)
    return n;
  size_t len = (size_t) (cut - n);
  enum_literal_buffer.grow (len + 1);
  memcpy (enum_literal_buffer.text, n, len);
  enum_literal_buffer.text[len] = '\0';
  return enum_literal_buffer.text;
}

/* ------------------------------------------------------------------ */
/* Fixed-point types: integers that count units of a "small".  The small
   comes from the "___XF" encoding of the type's name or from the debug
   information's own description of the type.  */

/* Read "_NUM_DEN" pairs after "___XF" in NAME into NUMBERS.  */
static int
ada_fixed_encoding_numbers (const char *name, double numbers[4])
{
  const char *p = strstr (name, "___XF_");
  if (p == nullptr)
    return -1;
  p += 5;
  int n = 0;
  while (n < 4 && *p == '_' && isdigit ((unsigned char) p[1]))
    {
      char *end;
      numbers[n++] = strtod (p + 1, &end);
      p = end;
    }
  return n;
}

/* The type that carries the fixed-point description of TYPE, following
   range types; null when TYPE is not fixed point.  */
static struct type *
ada_fixed_point_carrier (struct type *type)
{
  for (int depth = 0; type != nullptr && depth < 8; depth++)
    {
      if (TYPE_NAME (type) != nullptr
	  && strstr (TYPE_NAME (type), "___XF_") != nullptr)
	return type;
      if (TYPE_SPECIFIC_KIND (type) == TYPE_SPECIFIC_FALDOR_STUFF
	  && type->main->type_specific.faldor_stuff != nullptr
	  && type->main->type_specific.faldor_stuff->small_denominator != 0)
	return type;
      if (TYPE_CODE (type) == TYPE_CODE_TYPEDEF
	  || TYPE_CODE (type) == TYPE_CODE_RANGE)
	type = TYPE_TARGET_TYPE (type);
      else
	return nullptr;
    }
  return nullptr;
}

int
ada_type_is_fixed_point (struct type *type)
{
  return ada_fixed_point_carrier (type) != nullptr;
}

/* The "small" of the fixed-point TYPE, the value one unit of its integer
   stands for: the ratio of the delta or small pairs of its "___XF" name
   encoding, else of the description the debug information gives; 1.0 when
   TYPE is not fixed point or its encoding gives no pair.  */
double
ada_fixed_point_small (struct type *type)
{
  struct type *carrier = ada_fixed_point_carrier (type);
  if (carrier == nullptr)
    return 1.0;
  double numbers[4];
  int n = TYPE_NAME (carrier) != nullptr
	    ? ada_fixed_encoding_numbers (TYPE_NAME (carrier), numbers)
	    : -1;
  if (n >= 4)
    return numbers[2] / numbers[3];
  if (n >= 2)
    return numbers[0] / numbers[1];
  if (n >= 0)
    return 1.0;
  const struct type_faldor_part *part
    = carrier->main->type_specific.faldor_stuff;
  return (double) part->small_numerator / (double) part->small_denominator;
}

double
ada_fixed_point_delta (struct type *type)
{
  struct type *carrier = ada_fixed_point_carrier (type);
  if (carrier == nullptr)
    return -1.0;
  double numbers[4];
  int n = TYPE_NAME (carrier) != nullptr
	    ? ada_fixed_encoding_numbers (TYPE_NAME (carrier), numbers)
	    : -1;
  if (n >= 2)
    return numbers[0] / numbers[1];
  if (n >= 0)
    return -1.0;
  /* The debug information describes the small only.  */
  return ada_fixed_point_small (type);
}

double
ada_fixed_to_double (struct type *type, LONGEST stored)
{
  return (double) stored * ada_fixed_point_small (type);
}

LONGEST
ada_double_to_fixed (struct type *type, double x)
{
  return (LONGEST) (x / ada_fixed_point_small (type) + 0.5);
}

static const char *ada_type_name_or_tag (struct type *type);
static struct type *ada_descriptor_base_type (struct type *type);
static struct type *ada_parallel_type_find (struct type *type,
					    const char *suffix);

/* ------------------------------------------------------------------ */
/* Array descriptors.  A pointer to an unconstrained array is either fat
   or thin.  A fat pointer is a record of two pointers: P_ARRAY to the
   elements and P_BOUNDS to a record of the bounds (LB0, UB0, LB1, UB1,
   ...).  A thin pointer is the address of the elements alone, the
   bounds record lying just before them; it points to a record named
   "...___XUT" whose components are BOUNDS and the array.  */

int
ada_is_fat_pointer_type (struct type *type)
{
  if (type == nullptr)
    return 0;
  type = check_typedef (type);
  return (TYPE_CODE (type) == TYPE_CODE_STRUCT && TYPE_NFIELDS (type) == 2
	  && TYPE_FIELD_NAME (type, 0) != nullptr
	  && TYPE_FIELD_NAME (type, 1) != nullptr
	  && strcmp (TYPE_FIELD_NAME (type, 0), "P_ARRAY") == 0
	  && strcmp (TYPE_FIELD_NAME (type, 1), "P_BOUNDS") == 0);
}

/* The array at DATA_ADDR whose bounds are the record BOUNDS: ARRAY is
   the descriptor's array type, whose bounds are unknown; PACKED_TYPE
   the descriptor type, whose name tells the size of packed elements.  */
static struct value *
ada_array_from_bounds (struct value *bounds, CORE_ADDR data_addr,
		       struct type *array, struct type *packed_type)
{
  struct type *btype = check_typedef (value_type (bounds));
  int ndims = TYPE_NFIELDS (btype) / 2;
  if (ndims < 1)
    raise_error ("Bad array descriptor.");

  struct type *elt = check_typedef (array);
  for (int i = 0; i < ndims && TYPE_CODE (elt) == TYPE_CODE_ARRAY; i++)
    elt = TYPE_TARGET_TYPE (elt);

  /* The elements of a packed array take that many bits each.  */
  int bits = ada_type_is_packed_encoded (packed_type)
	       ? decode_packed_array_bitsize (packed_type)
	       : 0;
  struct type *result = elt;
  for (int i = ndims - 1; i >= 0; i--)
    {
      LONGEST lo = value_to_long (value_field_at (bounds, 2 * i));
      LONGEST hi = value_to_long (value_field_at (bounds, 2 * i + 1));
      struct type *index = TYPE_FIELD_TYPE (btype, 2 * i);
      struct type *range = range_type_new (nullptr, index, lo, hi);
      result = array_type_create_with_stride (nullptr, result, range,
					      (unsigned) bits);
      if (bits > 0)
	{
	  ULONGEST total = hi < lo ? 0 : (ULONGEST) (hi - lo + 1) * bits;
	  TYPE_LENGTH (result) = (unsigned) ((total + 7) / 8);
	  bits = (int) total;
	}
    }
  return value_at_address_lazy (result, data_addr);
}

struct value *
ada_fat_pointer_array (struct value *fat)
{
  struct value *data = value_field_at (fat, 0);
  struct value *bounds_ptr = value_field_at (fat, 1);
  CORE_ADDR data_addr = value_to_address (data);
  if (data_addr == 0)
    raise_error ("Attempt to take contents of a null pointer.");
  struct value *bounds = value_dereference (bounds_ptr);
  return ada_array_from_bounds (
    bounds, data_addr, TYPE_TARGET_TYPE (check_typedef (value_type (data))),
    value_type (fat));
}

int
ada_type_is_thin_pointer (struct type *type)
{
  if (type == nullptr)
    return 0;
  const char *name = ada_type_name_or_tag (check_typedef (type));
  if (name == nullptr)
    return 0;
  size_t len = strlen (name);
  return (len >= 6 && strcmp (name + len - 6, "___XUT") == 0)
	 || (len >= 12 && strcmp (name + len - 12, "___XUT___XVE") == 0);
}

int
ada_is_thin_pointer_type (struct type *type)
{
  if (type == nullptr)
    return 0;
  type = check_typedef (type);
  return (
    (TYPE_CODE (type) == TYPE_CODE_PTR || TYPE_CODE (type) == TYPE_CODE_REF)
    && TYPE_TARGET_TYPE (type) != nullptr
    && ada_type_is_thin_pointer (TYPE_TARGET_TYPE (type)));
}

int
ada_is_array_descriptor_type (struct type *type)
{
  return ada_is_fat_pointer_type (type) || ada_is_thin_pointer_type (type);
}

struct type *
ada_thin_descriptor_type (struct type *type)
{
  struct type *base = ada_descriptor_base_type (type);
  const char *name = ada_type_name_or_tag (base);
  if (name == nullptr)
    return base;
  size_t len = strlen (name);
  if (len > 6 && strcmp (name + len - 6, "___XVE") == 0)
    return base;
  struct type *layout = ada_parallel_type_find (base, "___XVE");
  return layout != nullptr ? check_typedef (layout) : base;
}

struct type *
ada_thin_bounds_type (struct type *type)
{
  struct type *desc = ada_thin_descriptor_type (type);
  for (int i = 0; i < TYPE_NFIELDS (desc); i++)
    if (TYPE_FIELD_NAME (desc, i) != nullptr
	&& strcmp (TYPE_FIELD_NAME (desc, i), "BOUNDS") == 0)
      return check_typedef (TYPE_FIELD_TYPE (desc, i));
  return nullptr;
}

struct type *
ada_thin_data_type (struct type *type)
{
  struct type *base = ada_descriptor_base_type (type);
  if (TYPE_CODE (base) != TYPE_CODE_STRUCT || TYPE_NFIELDS (base) < 2)
    return nullptr;
  return check_typedef (TYPE_FIELD_TYPE (base, 1));
}

/* The array a thin pointer THIN (a pointer, a reference or an object in
   memory) designates: its elements at the address the pointer holds and
   its bounds in the record just before them.  A pointer type without a
   bounds record and an array type raises "Bad FALDOR array descriptor", as
   does a value that is not in memory; a null pointer raises "Attempt to
   take contents of a null pointer.".  */
struct value *
ada_thin_pointer_array (struct value *thin)
{
  struct type *type = check_typedef (value_type (thin));
  struct type *bounds_type = ada_thin_bounds_type (type);
  struct type *data_type = ada_thin_data_type (type);
  if (bounds_type == nullptr || data_type == nullptr
      || TYPE_CODE (bounds_type) != TYPE_CODE_STRUCT
      || TYPE_CODE (data_type) != TYPE_CODE_ARRAY)
    raise_error ("Bad FALDOR array descriptor");
  /* The pointer holds the address of the elements; the record it points
     to, as an object, lies at that address.  */
  CORE_ADDR data_addr;
  if (TYPE_CODE (type) == TYPE_CODE_PTR)
    data_addr = value_to_address (thin);
  else
    {
      if (TYPE_CODE (type) == TYPE_CODE_REF)
	thin = value_deref_reference (thin);
      if (value_lval_const (thin) != lval_memory)
	raise_error ("Bad FALDOR array descriptor");
      data_addr = value_location_address (thin);
    }
  if (data_addr == 0)
    raise_error ("Attempt to take contents of a null pointer.");
  struct value *bounds = value_at_address_lazy (
    bounds_type, data_addr - TYPE_LENGTH (bounds_type));
  return ada_array_from_bounds (bounds, data_addr, data_type, type);
}

struct value *
ada_descriptor_array (struct value *desc)
{
  if (ada_is_fat_pointer_type (value_type (desc)))
    return ada_fat_pointer_array (desc);
  return ada_thin_pointer_array (desc);
}

/* VALUE with references, typedefs of descriptors and descriptors
   themselves turned into the object they designate.  */
static struct value *
ada_coerce_to_array (struct value *value)
{
  if (ada_is_thin_pointer_type (value_type (value)))
    return ada_thin_pointer_array (value);
  value = value_deref_reference (value);
  struct type *type = check_typedef (value_type (value));
  if (ada_is_fat_pointer_type (type))
    return ada_fat_pointer_array (value);
  if (ada_type_is_thin_pointer (type))
    return ada_thin_pointer_array (value);
  if (ada_type_is_constrained_packed (type))
    return ada_packed_array_decode (value);
  if (TYPE_CODE (type) == TYPE_CODE_PTR
      && TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (type)))
	   == TYPE_CODE_ARRAY)
    return value_dereference (value);
  return value;
}

/* ------------------------------------------------------------------ */
/* Variant records.  A variant part is a field whose type is a union
   named after the discriminant ("KIND___XVN"); each alternative is a
   record named by its choices: "S" value, "R" low "T" high, or "O" for
   the other values.  Fixing a record for one object replaces the variant
   part by the alternative the object's discriminant selects.  */

int
ada_variant_part_index (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    return -1;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      struct type *ftype = TYPE_FIELD_TYPE (type, i);
      if (ftype != nullptr
	  && TYPE_CODE (check_typedef (ftype)) == TYPE_CODE_UNION)
	return i;
    }
  return -1;
}

int
ada_field_is_wrapper (struct type *type, int field)
{
  const char *name = TYPE_FIELD_NAME (type, field);
  if (name == nullptr)
    return 0;
  return strncmp (name, "PARENT", 6) == 0 || strncmp (name, "_parent", 7) == 0
	 || strcmp (name, "REP") == 0 || name[0] == 'S' || name[0] == 'R'
	 || name[0] == 'O';
}

/* The name of the discriminant that chooses among the variants of
   UNION_TYPE (pointers followed), in a static buffer: the part of its name
   before "___XVN", after the last "___" or "." before it; "" when the name
   has no such encoding.  */
const char *
ada_variant_discriminant_name (struct type *union_type)
{
  static std::string result;
  union_type = check_typedef (union_type);
  if (TYPE_CODE (union_type) == TYPE_CODE_PTR)
    union_type = check_typedef (TYPE_TARGET_TYPE (union_type));
  const char *name = TYPE_NAME (union_type) != nullptr
		       ? TYPE_NAME (union_type)
		       : TYPE_TAG_NAME (union_type);
  result.clear ();
  if (name == nullptr)
    return result.c_str ();
  const char *end = strstr (name, "___XVN");
  if (end == nullptr)
    return result.c_str ();
  const char *start = name;
  for (const char *p = name; p < end; p++)
    if (strncmp (p, "___", 3) == 0 && p + 3 <= end)
      start = p + 3;
    else if (*p == '.')
      start = p + 1;
  result.assign (start, end - start);
  return result.c_str ();
}

/* The number at *P of a choice name (digits, "m" after them for a
   negative one); false when there is none.  */
static bool
choice_number_scan (const char **p, LONGEST *value)
{
  const char *q = *p;
  if (!isdigit ((unsigned char) *q))
    return false;
  ULONGEST v = 0;
  while (isdigit ((unsigned char) *q))
    v = v * 10 + (*q++ - '0');
  if (*q == 'm')
    {
      q++;
      *value = -(LONGEST) v;
    }
  else
    *value = (LONGEST) v;
  *p = q;
  return true;
}

int
ada_field_is_others (struct type *union_type, int alternative)
{
  const char *name = TYPE_FIELD_NAME (union_type, alternative);
  return name != nullptr && name[0] == 'O';
}

/* Whether the choices of the alternative named NAME hold VALUE.  */
static bool
ada_choices_contain (const char *name, LONGEST value)
{
  const char *p = name;
  if (*p == 'V')
    {
      p++;
      LONGEST skip;
      if (!choice_number_scan (&p, &skip))
	return false;
    }
  for (;;)
    switch (*p)
      {
      case 'S':
	{
	  p++;
	  LONGEST v;
	  if (!choice_number_scan (&p, &v))
	    return false;
	  if (v == value)
	    return true;
	  break;
	}
      case 'R':
	{
	  p++;
	  LONGEST low, high;
	  if (!choice_number_scan (&p, &low) || *p != 'T')
	    return false;
	  p++;
	  if (!choice_number_scan (&p, &high))
	    return false;
	  if (low <= value && value <= high)
	    return true;
	  break;
	}
      case 'O':
	return true;
      default:
	return false;
      }
}

/* The component NAME of VALUE, looked for through parent and wrapper
   components; null when there is none.  */
static struct value *ada_component_find (struct value *value,
					 const char *name);

/* The index of the variant of UNION_TYPE that the value of its
   discriminant in the record OUTER chooses: the first whose choices
   contain the value, else the "others" variant; -1 when there is none or
   OUTER has no such discriminant.  */
int
ada_variant_which (struct type *union_type, struct value *outer)
{
  struct value *discr
    = ada_component_find (outer, ada_variant_discriminant_name (union_type));
  if (discr == nullptr)
    return -1;
  LONGEST value = value_to_long (discr);
  int others = -1;
  for (int i = 0; i < TYPE_NFIELDS (union_type); i++)
    {
      const char *name = TYPE_FIELD_NAME (union_type, i);
      if (name == nullptr)
	continue;
      if (ada_field_is_others (union_type, i))
	others = i;
      else if (ada_choices_contain (name, value))
	return i;
    }
  return others;
}

/* Zeroed memory for the fields of TYPE, owned like it.  */
static struct type_field *
ada_fields_alloc (struct type *type, int count)
{
  size_t size = count * sizeof (struct type_field);
  if (TYPE_OBJFILE_OWNED (type))
    return (struct type_field *) objfile_type_zalloc (TYPE_OBJFILE (type),
						      size);
  return (struct type_field *) kezarch_obstack_zalloc (type_owner_arch (type),
						       size);
}

static struct value *ada_value_over (struct type *type,
				     const kez_byte *contents,
				     CORE_ADDR address);

/* The record with no components that an unmatched variant becomes.  */
static struct type *
ada_empty_record (struct type *like)
{
  struct type *empty = type_alloc_same_owner (like);
  empty->main->code = TYPE_CODE_STRUCT;
  TYPE_NAME (empty) = "<empty>";
  TYPE_LENGTH (empty) = 0;
  TYPE_FIXED_INSTANCE (empty) = 1;
  return empty;
}

/* The alternative of the variant part UNION_TYPE that the discriminant
   in DVAL selects, fixed in turn for the object whose alternative lies
   in CONTENTS or at ADDRESS; UNION_TYPE when DVAL has no such
   discriminant.  */
static struct type *
ada_variant_branch_fix (struct type *union_type, const kez_byte *contents,
			CORE_ADDR address, struct value *dval)
{
  struct type *v = check_typedef (union_type);
  if (TYPE_CODE (v) == TYPE_CODE_PTR)
    v = check_typedef (TYPE_TARGET_TYPE (v));
  if (struct type *xvu = ada_parallel_type_find (v, "___XVU"))
    v = check_typedef (xvu);
  if (ada_component_find (dval, ada_variant_discriminant_name (v)) == nullptr)
    return union_type;
  int which = ada_variant_which (v, dval);
  if (which < 0)
    return ada_empty_record (v);
  struct type *alt = TYPE_FIELD_TYPE (v, which);
  /* An alternative whose components are sized by the discriminants is
     reached through a pointer to its record.  */
  if (ada_field_is_dynamic (v, which))
    return ada_record_type_fix (TYPE_TARGET_TYPE (alt), contents, address,
				dval);
  if (ada_variant_part_index (alt) >= 0)
    return ada_record_type_fix (alt, contents, address, dval);
  return alt;
}

/* The fixed form of the record TYPE for the object whose bytes are
   CONTENTS at ADDRESS (either may be missing), whose discriminants come
   from DVAL (null: the object itself): a template with dynamic components
   is fixed by ada_record_template_fix; a record without a variant part is
   marked fixed and returned; otherwise a new record holds the variant the
   discriminants choose as its field "S" (left out when that variant is
   empty).  Without contents, address and DVAL, TYPE is returned as it is.  */
struct type *
ada_record_type_fix (struct type *type, const kez_byte *contents,
		     CORE_ADDR address, struct value *dval)
{
  type = check_typedef (type);
  if (TYPE_FIXED_INSTANCE (type))
    return type;
  if (struct type *templ = ada_dynamic_template_type (type))
    return ada_record_template_fix (templ, contents, address, dval, 1);
  int variant = ada_variant_part_index (type);
  if (variant < 0)
    {
      if (TYPE_CODE (type) == TYPE_CODE_STRUCT)
	TYPE_FIXED_INSTANCE (type) = 1;
      return type;
    }
  if (contents == nullptr && address == 0 && dval == nullptr)
    return type;
  if (dval == nullptr)
    dval = ada_value_over (type, contents, address);
  ULONGEST skip = TYPE_FIELD_BITPOS (type, variant) / 8;
  struct type *branch
    = ada_variant_branch_fix (TYPE_FIELD_TYPE (type, variant),
			      contents != nullptr ? contents + skip : nullptr,
			      address != 0 ? address + skip : 0, dval);

  struct type *fixed = type_alloc_same_owner (type);
  fixed->main->code = TYPE_CODE_STRUCT;
  TYPE_NAME (fixed) = TYPE_NAME (type);
  TYPE_TAG_NAME (fixed) = TYPE_TAG_NAME (type);
  TYPE_LENGTH (fixed) = TYPE_LENGTH (type);
  int nfields = TYPE_NFIELDS (type);
  bool drop = TYPE_LENGTH (branch) == 0 && TYPE_NFIELDS (branch) == 0;
  fixed->main->nfields = drop ? nfields - 1 : nfields;
  fixed->main->flds.fields = ada_fields_alloc (fixed, nfields);
  for (int i = 0, j = 0; i < nfields; i++)
    {
      if (i == variant && drop)
	continue;
      fixed->main->flds.fields[j] = TYPE_FIELD (type, i);
      if (i == variant)
	{
	  fixed->main->flds.fields[j].type = branch;
	  fixed->main->flds.fields[j].name = "S";
	  fixed->main->flds.fields[j].bitsize = 0;
	}
      j++;
    }
  TYPE_FIXED_INSTANCE (fixed) = 1;
  return fixed;
}

/* ------------------------------------------------------------------ */
/* Records described through the compiler's name encodings: templates
   ("___XVE") whose components have positions relative to the previous
   ones and sizes known per object, dynamic components ("___XVL"
   pointers), padding wrappers (aligners, one component "F"), the base
   type a "___XVS" parallel type names, and "___XVU" variant parts.  */

static int trust_pad_setting = 1;

/* Records whose size computed from an object exceeds this are taken as
   read from garbage.  */
enum
{
  ADA_VARSIZE_LIMIT = 65536
};

static void
ada_varsize_check (ULONGEST len, const char *message)
{
  if (len > ADA_VARSIZE_LIMIT)
    raise_error ("%s", message);
}

/* The type named NAME + SUFFIX, or null.  */
static struct type *
ada_parallel_type_find (struct type *type, const char *suffix)
{
  const char *name
    = TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : TYPE_TAG_NAME (type);
  if (name == nullptr || current_program_space == nullptr)
    return nullptr;
  return ada_type_find ((std::string (name) + suffix).c_str ());
}

/* ------------------------------------------------------------------ */
/* Packed arrays the compiler describes by name: the object's type is a
   raw bit string (a modular integer, a record wrapping one, or an array
   of bytes) named after the array type that has the real shape, plus
   "___XP" and the number of bits of one element.  */

/* Warnings that a broken type would repeat for every element are shown
   only a few times per expression.  */
static int ada_limited_warnings_given;

void
ada_limited_warnings_reset (void)
{
  ada_limited_warnings_given = 0;
}

void
ada_limited_warning (const char *message)
{
  if (++ada_limited_warnings_given <= 2)
    emit_warning ("%s", message);
}

/* The name of TYPE, or its tag name when it has no name.  */
static const char *
ada_type_name_or_tag (struct type *type)
{
  if (type == nullptr)
    return nullptr;
  return TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : TYPE_TAG_NAME (type);
}

/* TYPE resolved, then the target of a pointer or reference.  */
static struct type *
ada_descriptor_base_type (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) == TYPE_CODE_PTR || TYPE_CODE (type) == TYPE_CODE_REF)
    return check_typedef (TYPE_TARGET_TYPE (type));
  return type;
}

/* The name that carries the packing of TYPE: that of the resolved type,
   else that of its descriptor base type.  */
static const char *
ada_packed_type_name (struct type *type)
{
  if (type == nullptr)
    return nullptr;
  const char *name = ada_type_name_or_tag (check_typedef (type));
  if (name == nullptr)
    name = ada_type_name_or_tag (ada_descriptor_base_type (type));
  return name;
}

int
ada_type_is_packed_encoded (struct type *type)
{
  const char *name = ada_packed_type_name (type);
  return name != nullptr && strstr (name, "___XP") != nullptr;
}

int
ada_type_is_constrained_packed (struct type *type)
{
  if (!ada_type_is_packed_encoded (type))
    return 0;
  struct type *base = ada_descriptor_base_type (type);
  return !ada_is_fat_pointer_type (base) && !ada_type_is_thin_pointer (base);
}

/* Whether TYPE is an array descriptor: a fat pointer or a thin one.  */
static bool
ada_type_is_descriptor (struct type *type)
{
  return ada_is_fat_pointer_type (type) || ada_type_is_thin_pointer (type);
}

int
ada_type_prefer (struct type *a, struct type *b)
{
  if (b == nullptr || TYPE_CODE (check_typedef (b)) == TYPE_CODE_VOID)
    return 1;
  if (a == nullptr || TYPE_CODE (check_typedef (a)) == TYPE_CODE_VOID)
    return 0;
  const char *a_name = ada_type_name_or_tag (a);
  const char *b_name = ada_type_name_or_tag (b);
  if (b_name == nullptr && a_name != nullptr)
    return 1;
  if (ada_type_is_constrained_packed (a))
    return 1;
  if (ada_type_is_descriptor (a) && !ada_type_is_descriptor (b))
    return 1;
  return a_name != nullptr && strstr (a_name, "___XR") != nullptr
	 && (b_name == nullptr || strstr (b_name, "___XR") == nullptr);
}

/* The number of bits per element of the packed array TYPE, from the
   "___XP" suffix of its name; 0 when TYPE (a typedef followed) is null or
   no packed array, or, with the warning "could not understand bit size
   information on packed array", when the suffix holds no positive size.  */
int
decode_packed_array_bitsize (struct type *type)
{
  if (type == nullptr)
    return 0;
  if (TYPE_CODE (type) == TYPE_CODE_TYPEDEF && TYPE_TARGET_TYPE (type))
    type = TYPE_TARGET_TYPE (type);
  const char *name = ada_packed_type_name (type);
  if (name == nullptr)
    return 0;
  const char *tail = strstr (name, "___XP");
  kez_assert (tail != NULL);
  char *end = nullptr;
  long bits = strtol (tail + 5, &end, 10);
  if (end == tail + 5 || bits <= 0 || bits > INT_MAX)
    {
      ada_limited_warning ("could not understand bit size information on "
			   "packed array");
      return 0;
    }
  return (int) bits;
}

/* The packed form of the array type TYPE (any other type is returned as it
   is): each dimension, its index fixed from the "___XA" parallel type when
   there is one, strides its elements by *BITS bits, the element bit size
   given in; *BITS becomes the array's size in bits (0 for an empty array).
   A size over the variable-size limit raises "object size is larger than
   varsize-limit".  */
struct type *
ada_packed_array_type_build (struct type *type, int *bits)
{
  struct type *raw = check_typedef (type);
  if (TYPE_CODE (raw) != TYPE_CODE_ARRAY)
    return type;
  struct type *index = TYPE_INDEX_TYPE (raw);
  struct type *index_desc = ada_parallel_type_find (raw, "___XA");
  if (index_desc != nullptr)
    {
      index_desc = check_typedef (index_desc);
      if (TYPE_NFIELDS (index_desc) > 0
	  && TYPE_NAME (TYPE_FIELD_TYPE (index_desc, 0)) != nullptr)
	index = to_fixed_range_type (TYPE_FIELD_TYPE (index_desc, 0), nullptr);
    }
  struct type *elt = ada_packed_array_type_build (
    check_typedef (TYPE_TARGET_TYPE (raw)), bits);
  int elt_bits = *bits;
  struct type *result
    = array_type_create_with_stride (nullptr, elt, index, (unsigned) elt_bits);
  TYPE_NAME (result) = TYPE_NAME (raw);
  LONGEST lo, hi;
  if (discrete_type_bounds (index, &lo, &hi) < 0)
    lo = hi = 0;
  if (hi < lo)
    {
      *bits = 0;
      TYPE_LENGTH (result) = 0;
    }
  else
    {
      ULONGEST total = (ULONGEST) elt_bits * (ULONGEST) (hi - lo + 1);
      ada_varsize_check ((total + 7) / 8,
			 "object size is larger than varsize-limit");
      *bits = (int) total;
      TYPE_LENGTH (result) = (unsigned) ((total + 7) / 8);
    }
  TYPE_FIXED_INSTANCE (result) = 1;
  return result;
}

/* The array type the packed array TYPE stands for: the type named by
   TYPE's name without its "___XP" suffix, built packed with the suffix's
   element size.  Returns null, with a warning, when that type is missing
   or is not an array; null when TYPE is no packed array.  */
struct type *
ada_packed_array_type_decode (struct type *type)
{
  const char *name = ada_packed_type_name (type);
  if (name == nullptr || strstr (name, "___XP") == nullptr)
    return nullptr;
  std::string shadow_name (name, strstr (name, "___XP") - name);
  struct type *shadow = current_program_space != nullptr
			  ? ada_type_find (shadow_name.c_str ())
			  : nullptr;
  if (shadow == nullptr)
    {
      ada_limited_warning ("could not find bounds information on packed "
			   "array");
      return nullptr;
    }
  shadow = check_typedef (shadow);
  if (TYPE_CODE (shadow) != TYPE_CODE_ARRAY)
    {
      ada_limited_warning ("could not understand bounds information on "
			   "packed array");
      return nullptr;
    }
  int bits = decode_packed_array_bitsize (type);
  return ada_packed_array_type_build (shadow, &bits);
}

int
ada_type_is_modular (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) == TYPE_CODE_INT)
    return TYPE_UNSIGNED (type);
  if (TYPE_CODE (type) != TYPE_CODE_RANGE || TYPE_TARGET_TYPE (type) == nullptr
      || TYPE_RANGE_DATA (type) == nullptr
      || TYPE_LOW_BOUND_KIND (type) != BOUND_CONST
      || TYPE_HIGH_BOUND_KIND (type) != BOUND_CONST
      || TYPE_LOW_BOUND (type) != 0)
    return 0;
  struct type *base = check_typedef (TYPE_TARGET_TYPE (type));
  return TYPE_CODE (base) == TYPE_CODE_INT && TYPE_UNSIGNED (base);
}

ULONGEST
ada_modulus_of (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) == TYPE_CODE_RANGE)
    return (ULONGEST) TYPE_HIGH_BOUND (type) + 1;
  if (TYPE_LENGTH (type) >= 8)
    return 0;
  return (ULONGEST) 1 << (TYPE_LENGTH (type) * 8);
}

/* Whether values of TYPE can be negative.  */
static bool
ada_type_has_negatives (struct type *type)
{
  type = check_typedef (type);
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_INT:
      return !TYPE_UNSIGNED (type);
    case TYPE_CODE_RANGE:
      return TYPE_RANGE_DATA (type) != nullptr
	     && TYPE_LOW_BOUND_KIND (type) == BOUND_CONST
	     && TYPE_LOW_BOUND (type) < 0;
    default:
      return false;
    }
}

/* A value of TYPE made of the BIT_SIZE bits that start BIT_OFFSET bits
   into byte OFFSET of OBJ's contents (or of BYTES when given), in the bit
   order of TYPE's byte order, sign-extended when TYPE has negative values.
   Only the bytes that hold the bits are read from memory when OBJ is a
   lazy object there or the bits lie past its end; bits past the end of a
   value that is not in memory raise "Bits past the end of a value that is
   not in memory are not available.".  When OBJ is an lvalue, the result is
   a bit-field component of it, so that assigning to it writes OBJ's bits.
   A TYPE over the variable-size limit raises "object size is larger than
   varsize-limit".  */
struct value *
ada_packed_value_extract (struct value *obj, const kez_byte *bytes,
			  long offset, int bit_offset, int bit_size,
			  struct type *type)
{
  type = check_typedef (type);
  ada_varsize_check (TYPE_LENGTH (type),
		     "object size is larger than varsize-limit");
  struct value *v = value_zero_of_type (type, not_lval);
  if (bit_size == 0)
    return v;
  int src_len = (bit_size + bit_offset + 7) / 8;
  const kez_byte *src;
  std::vector<kez_byte> fetched;
  if (obj != nullptr && value_lval_const (obj) == lval_memory
      && value_bitpos_of (obj) == 0
      && (value_lazy (obj)
	  || offset + src_len
	       > (long) TYPE_LENGTH (check_typedef (value_type (obj)))))
    {
      /* Only the bytes that hold the bits are read, from where the
	 object lies: an array in the program need not be fetched whole,
	 and an index past its end still reads the program's memory.  */
      fetched.resize (src_len);
      memory_read_checked (value_location_address (obj) + offset,
			   fetched.data (), src_len);
      src = fetched.data ();
    }
  else
    {
      if (bytes == nullptr)
	bytes = value_contents_fetched (obj);
      if (obj != nullptr
	  && offset + src_len
	       > (long) TYPE_LENGTH (check_typedef (value_type (obj))))
	raise_error ("Bits past the end of a value that is not in memory "
		     "are not available.");
      src = bytes + offset;
    }
  kez_byte *out = value_contents_raw_ptr (v);
  int out_len = (int) TYPE_LENGTH (type);
  bool big = type_byte_order (type) == BFD_ENDIAN_BIG;
  bool aggregate = TYPE_CODE (type) == TYPE_CODE_ARRAY
		   || TYPE_CODE (type) == TYPE_CODE_STRUCT
		   || TYPE_CODE (type) == TYPE_CODE_UNION;

  /* The sign is the field's first bit in bit order: the most significant
     end of the first byte, or the last bit of the last byte.  */
  unsigned sign = 0;
  if (ada_type_has_negatives (type))
    {
      bool negative
	= big ? ((src[0] << bit_offset) & 0x80) != 0
	      : ((src[src_len - 1] >> ((bit_offset + bit_size - 1) % 8)) & 1)
		  != 0;
      sign = negative ? ~0u : 0;
    }

  int src_idx, src_step, unused_low, out_idx, out_step, out_left, accum_bits;
  if (big)
    {
      src_idx = src_len - 1;
      src_step = -1;
      unused_low = (8 - (bit_size + bit_offset) % 8) % 8;
      out_step = -1;
      if (aggregate)
	{
	  out_left = (bit_size + 7) / 8;
	  out_idx = out_left - 1;
	  accum_bits = (8 - bit_size % 8) % 8;
	}
      else
	{
	  out_left = out_len;
	  out_idx = out_len - 1;
	  accum_bits = 0;
	}
    }
  else
    {
      src_idx = 0;
      src_step = 1;
      unused_low = bit_offset;
      out_idx = 0;
      out_step = 1;
      out_left = out_len;
      accum_bits = 0;
    }

  unsigned long accum = 0;
  int bits_left = bit_size;
  while (bits_left > 0 && out_left > 0)
    {
      int take = std::min (bits_left, 8 - unused_low);
      unsigned piece
	= ((unsigned) src[src_idx] >> unused_low) & ((1u << take) - 1);
      accum |= (unsigned long) piece << accum_bits;
      accum_bits += take;
      bits_left -= take;
      src_idx += src_step;
      unused_low = 0;
      while (accum_bits >= 8 && out_left > 0)
	{
	  out[out_idx] = (kez_byte) (accum & 0xff);
	  out_idx += out_step;
	  out_left--;
	  accum >>= 8;
	  accum_bits -= 8;
	}
    }
  if (accum_bits > 0 && out_left > 0)
    {
      accum |= (unsigned long) (sign & 0xff) << accum_bits;
      out[out_idx] = (kez_byte) (accum & 0xff);
      out_idx += out_step;
      out_left--;
    }
  if (!(big && aggregate))
    for (; out_left > 0; out_left--, out_idx += out_step)
      out[out_idx] = (kez_byte) (sign & 0xff);

  if (obj != nullptr && value_lval_const (obj) != not_lval)
    {
      /* The bits stay a part of OBJ, so that an assignment to them
	 writes them back in place.  */
      set_value_component_location (v, obj);
      int bitpos = value_bitpos_of (obj) + bit_offset;
      if (bitpos >= 8)
	{
	  bitpos -= 8;
	  offset++;
	}
      value_set_bitpos (v, bitpos);
      value_set_bitsize (v, bit_size);
      value_set_offset (v, (int) offset);
      value_set_parent (v, obj);
    }
  return v;
}

/* VALUE seen as TYPE (resolved): VALUE itself when the types agree,
   else the object at VALUE's place read with the new type.  */
static struct value *
ada_value_retype (struct value *value, struct type *type)
{
  type = check_typedef (type);
  if (type == check_typedef (value_type (value)))
    return value;
  ada_varsize_check (TYPE_LENGTH (type),
		     "object size is larger than varsize-limit");
  if (value_lval_const (value) == lval_memory
      && (value_lazy (value)
	  || TYPE_LENGTH (type)
	       > TYPE_LENGTH (check_typedef (value_type (value)))))
    return value_at_address_lazy (type, value_location_address (value));
  struct value *copy = value_zero_of_type (type, not_lval);
  size_t have = TYPE_LENGTH (check_typedef (value_type (value)));
  memcpy (value_contents_raw_ptr (copy), value_contents_fetched (value),
	  std::min ((size_t) TYPE_LENGTH (type), have));
  if (value_lval_const (value) == lval_memory)
    return value_at_with_contents (type, value_contents_raw_ptr (copy),
				   value_location_address (value));
  return copy;
}

/* VALUE (a reference or pointer followed) seen as the array its packed
   array type stands for; a big-endian modular integer that holds the bits
   is read from its significant bits first.  A type that is no packed array
   raises "can't unpack array".  */
struct value *
ada_packed_array_decode (struct value *value)
{
  value = value_deref_reference (value);
  if (TYPE_CODE (check_typedef (value_type (value))) == TYPE_CODE_PTR)
    value = value_dereference (value);
  struct type *decoded = ada_packed_array_type_decode (value_type (value));
  if (decoded == nullptr)
    raise_error ("can't unpack array");
  struct type *raw = check_typedef (value_type (value));
  if (type_byte_order (raw) == BFD_ENDIAN_BIG
      && TYPE_CODE (raw) == TYPE_CODE_RANGE && TYPE_UNSIGNED (raw)
      && TYPE_RANGE_DATA (raw) != nullptr
      && TYPE_HIGH_BOUND_KIND (raw) == BOUND_CONST)
    {
      /* A modular integer holds the bits right-justified; the array wants
	 them from the most significant end.  */
      ULONGEST high = (ULONGEST) TYPE_HIGH_BOUND (raw);
      int size = 0;
      for (; high != 0; high >>= 1)
	size++;
      int pos = 8 * (int) TYPE_LENGTH (raw) - size;
      value = ada_packed_value_extract (value, nullptr, pos / 8, pos % 8, size,
					raw);
    }
  return ada_value_retype (value, decoded);
}

struct type *
ada_type_index_descriptor (struct type *type)
{
  struct type *desc = ada_parallel_type_find (check_typedef (type), "___XA");
  if (desc == nullptr)
    return nullptr;
  desc = check_typedef (desc);
  return TYPE_CODE (desc) == TYPE_CODE_STRUCT && TYPE_NFIELDS (desc) > 0
	   ? desc
	   : nullptr;
}

int
ada_type_is_aligner (struct type *type)
{
  type = check_typedef (type);
  if (!trust_pad_setting && ada_parallel_type_find (type, "___XVS") != nullptr)
    return 0;
  return TYPE_CODE (type) == TYPE_CODE_STRUCT && TYPE_NFIELDS (type) == 1
	 && TYPE_FIELD_NAME (type, 0) != nullptr
	 && strcmp (TYPE_FIELD_NAME (type, 0), "F") == 0;
}

/* The type TYPE stands for through its "___XVS" parallel type: the target
   of the reference it holds, or the type its field names; TYPE itself when
   it is null, no record, an aligner, or has no such parallel type.  */
struct type *
ada_type_base_of (struct type *type)
{
  if (type == nullptr)
    return type;
  struct type *raw = check_typedef (type);
  if (TYPE_CODE (raw) != TYPE_CODE_STRUCT || ada_type_is_aligner (raw))
    return type;
  struct type *xvs = ada_parallel_type_find (raw, "___XVS");
  if (xvs == nullptr)
    return type;
  xvs = check_typedef (xvs);
  if (TYPE_CODE (xvs) != TYPE_CODE_STRUCT || TYPE_NFIELDS (xvs) != 1)
    return type;
  struct type *field = TYPE_FIELD_TYPE (xvs, 0);
  if (field != nullptr && TYPE_CODE (field) == TYPE_CODE_REF)
    return TYPE_TARGET_TYPE (field);
  const char *named = TYPE_FIELD_NAME (xvs, 0);
  struct type *found = named != nullptr ? ada_type_find (named) : nullptr;
  return found != nullptr ? found : type;
}

struct type *
ada_type_aligned (struct type *type)
{
  if (ada_type_is_aligner (type))
    return ada_type_aligned (TYPE_FIELD_TYPE (check_typedef (type), 0));
  return ada_type_base_of (type);
}

CORE_ADDR
ada_aligned_offset (struct type *type, CORE_ADDR address)
{
  if (ada_type_is_aligner (type))
    {
      struct type *raw = check_typedef (type);
      return ada_aligned_offset (TYPE_FIELD_TYPE (raw, 0),
				 address + TYPE_FIELD_BITPOS (raw, 0) / 8);
    }
  return address;
}

int
ada_field_is_dynamic (struct type *type, int field)
{
  const char *name = TYPE_FIELD_NAME (type, field);
  struct type *ftype = TYPE_FIELD_TYPE (type, field);
  return name != nullptr && strstr (name, "___XVL") != nullptr
	 && ftype != nullptr && TYPE_CODE (ftype) == TYPE_CODE_PTR;
}

int
ada_field_is_variant_part (struct type *type, int field)
{
  struct type *ftype = TYPE_FIELD_TYPE (type, field);
  if (ftype == nullptr)
    return 0;
  ftype = check_typedef (ftype);
  if (TYPE_CODE (ftype) == TYPE_CODE_UNION)
    return 1;
  return ada_field_is_dynamic (type, field)
	 && TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (ftype)))
	      == TYPE_CODE_UNION;
}

/* The alignment, in bits, that the name of component FIELD asks for.  */
static int
ada_field_alignment (struct type *type, int field)
{
  const char *name = TYPE_FIELD_NAME (type, field);
  if (name == nullptr)
    return 1;
  size_t len = strlen (name);
  if (len == 0 || !isdigit ((unsigned char) name[len - 1]))
    return 1;
  /* "___XV", a letter, then one or two digits: that many bytes.  */
  size_t digits
    = isdigit ((unsigned char) name[len - 2 < len ? len - 2 : 0]) && len >= 2
	? 2
	: 1;
  if (len >= digits + 6 && strncmp (name + len - digits - 6, "___XV", 5) == 0)
    return atoi (name + len - digits) * 8;
  return 8;
}

static ULONGEST
ada_align_up (ULONGEST value, int alignment)
{
  return alignment <= 1 ? value
			: (value + alignment - 1) / alignment * alignment;
}

/* The template ("___XVE") that describes the record TYPE with components
   of dynamic size: TYPE itself when its name ends in "___XVE", else its
   parallel type of that name; null for a type that is no record, for a
   thin pointer's record and when there is none.  */
struct type *
ada_dynamic_template_type (struct type *type)
{
  type = check_typedef (type);
  if (type == nullptr || TYPE_CODE (type) != TYPE_CODE_STRUCT)
    return nullptr;
  /* The layout of a thin pointer's record is that of a descriptor, not
     of a record of dynamic size.  */
  if (ada_type_is_thin_pointer (type))
    return nullptr;
  const char *name
    = TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : TYPE_TAG_NAME (type);
  if (name != nullptr)
    {
      size_t len = strlen (name);
      if (len > 6 && strcmp (name + len - 6, "___XVE") == 0)
	return type;
    }
  return ada_parallel_type_find (type, "___XVE");
}

/* A new record like TYPE (same owner, name, no tag name, fixed) with
   NFIELDS zeroed components.  */
static struct type *
ada_record_copy_start (struct type *type, int nfields)
{
  struct type *copy = type_alloc_same_owner (type);
  copy->main->code = TYPE_CODE_STRUCT;
  TYPE_NAME (copy)
    = TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : TYPE_TAG_NAME (type);
  TYPE_TAG_NAME (copy) = nullptr;
  copy->main->nfields = nfields;
  copy->main->flds.fields = ada_fields_alloc (copy, nfields > 0 ? nfields : 1);
  TYPE_FIXED_INSTANCE (copy) = 1;
  return copy;
}

/* A value of TYPE over CONTENTS, or at ADDRESS when there are none.
   TYPE may be a record still being laid out: its dynamic properties are
   not resolved.  */
static struct value *
ada_value_over (struct type *type, const kez_byte *contents, CORE_ADDR address)
{
  if (contents != nullptr)
    return value_from_bytes (type, contents);
  return value_memory_from_contents (type, nullptr, address);
}

/* The fixed record laid out from the template TYPE for the object whose
   bytes are CONTENTS at ADDRESS, its discriminants read from DVAL0 (null:
   from the record as far as it is laid out): each component placed at its
   aligned position after the previous one, a dynamic one fixed for the
   object, and the variant part replaced by the branch its discriminants
   choose (dropped when there is none).  Without KEEP, the components from
   the first variant or dynamic one on are left out.  The length is rounded
   up to TYPE's length as alignment; a template of length 0 warns "Invalid
   type size for `NAME' detected: N.".  A size over the variable-size limit
   raises "record type with dynamic size is larger than varsize-limit" or
   "object size is larger than varsize-limit".  */
struct type *
ada_record_template_fix (struct type *type, const kez_byte *contents,
			 CORE_ADDR address, struct value *dval0, int keep)
{
  type = check_typedef (type);
  int nfields = TYPE_NFIELDS (type);
  if (!keep)
    {
      int n = 0;
      while (n < nfields && !ada_field_is_variant_part (type, n)
	     && !ada_field_is_dynamic (type, n))
	n++;
      nfields = n;
    }
  struct type *rtype = ada_record_copy_start (type, nfields);
  ULONGEST off = 0, bit_len = 0;
  int variant = -1;
  struct value *dval = dval0;
  for (int f = 0; f < nfields; f++)
    {
      off = ada_align_up (off, ada_field_alignment (type, f))
	    + TYPE_FIELD_BITPOS (type, f);
      struct type_field &out = rtype->main->flds.fields[f];
      out.loc.bitpos = (int32_t) off;
      out.bitsize = 0;
      out.name = TYPE_FIELD_NAME (type, f);
      ULONGEST fld_bit_len;
      if (ada_field_is_variant_part (type, f))
	{
	  variant = f;
	  out.type = TYPE_FIELD_TYPE (type, f);
	  fld_bit_len = 0;
	}
      else if (ada_field_is_dynamic (type, f))
	{
	  struct type *ftype = TYPE_TARGET_TYPE (TYPE_FIELD_TYPE (type, f));
	  if (dval0 == nullptr)
	    {
	      TYPE_LENGTH (rtype) = (unsigned) ((bit_len + 7) / 8);
	      ada_varsize_check (TYPE_LENGTH (rtype),
				 "record type with dynamic size is larger "
				 "than varsize-limit");
	      dval = ada_value_over (rtype, contents, address);
	    }
	  const kez_byte *fcontents = contents;
	  CORE_ADDR faddress = address;
	  if (ada_type_is_aligner (ftype))
	    {
	      struct type *raw = check_typedef (ftype);
	      ULONGEST skip = TYPE_FIELD_BITPOS (raw, 0) / 8;
	      if (fcontents != nullptr)
		fcontents += skip;
	      if (faddress != 0)
		faddress += skip;
	      ftype = ada_type_aligned (ftype);
	    }
	  if (fcontents != nullptr)
	    fcontents += off / 8;
	  if (faddress != 0)
	    faddress += off / 8;
	  struct type *fixed = ada_type_to_fixed (
	    ada_type_base_of (ftype), fcontents, faddress, dval, 0);
	  ada_varsize_check (TYPE_LENGTH (fixed),
			     "object size is larger than varsize-limit");
	  out.type = fixed;
	  fld_bit_len = (ULONGEST) TYPE_LENGTH (fixed) * 8;
	}
      else
	{
	  out.type = TYPE_FIELD_TYPE (type, f);
	  if (TYPE_FIELD_BITSIZE (type, f) > 0)
	    fld_bit_len = out.bitsize = TYPE_FIELD_BITSIZE (type, f);
	  else
	    fld_bit_len
	      = (ULONGEST) TYPE_LENGTH (check_typedef (out.type)) * 8;
	}
      bit_len = std::max (bit_len, off + fld_bit_len);
      off += fld_bit_len;
      TYPE_LENGTH (rtype) = (unsigned) ((bit_len + 7) / 8);
    }

  if (variant >= 0)
    {
      off = TYPE_FIELD_BITPOS (rtype, variant);
      if (dval0 == nullptr)
	dval = ada_value_over (rtype, contents, address);
      struct type *branch = ada_variant_branch_fix (
	TYPE_FIELD_TYPE (type, variant),
	contents != nullptr ? contents + off / 8 : nullptr,
	address != 0 ? address + off / 8 : 0, dval);
      if (branch == nullptr)
	{
	  for (int f = variant + 1; f < nfields; f++)
	    rtype->main->flds.fields[f - 1] = rtype->main->flds.fields[f];
	  rtype->main->nfields--;
	}
      else
	{
	  rtype->main->flds.fields[variant].type = branch;
	  rtype->main->flds.fields[variant].name = "S";
	  ULONGEST with = off + (ULONGEST) TYPE_LENGTH (branch) * 8;
	  TYPE_LENGTH (rtype)
	    = (unsigned) ((std::max (bit_len, with) + 7) / 8);
	}
    }

  if (TYPE_LENGTH (type) == 0)
    {
      if (TYPE_NAME (rtype) != nullptr)
	emit_warning ("Invalid type size for `%s' detected: %d.",
		      TYPE_NAME (rtype), (int) TYPE_LENGTH (rtype));
      else
	emit_warning ("Invalid type size for <unnamed> detected: %d.",
		      (int) TYPE_LENGTH (rtype));
    }
  else
    TYPE_LENGTH (rtype)
      = (unsigned) ada_align_up (TYPE_LENGTH (rtype), TYPE_LENGTH (type));
  ada_varsize_check (TYPE_LENGTH (rtype),
		     "record type with dynamic size is larger than "
		     "varsize-limit");
  return rtype;
}

/* The static unwrapping of TYPE: through aligners, then to the XVS base
   type's static approximation.  */
static struct type *
ada_type_static_unwrap (struct type *type)
{
  if (ada_type_is_aligner (type))
    {
      struct type *raw = check_typedef (type);
      struct type *inner = TYPE_FIELD_TYPE (raw, 0);
      if (TYPE_NAME (inner) == nullptr)
	TYPE_NAME (inner) = TYPE_NAME (raw);
      return ada_type_static_unwrap (inner);
    }
  struct type *base = ada_type_base_of (type);
  if (base != type)
    return ada_type_to_static_fixed (base);
  return type;
}

/* A static approximation of TYPE for printing without an object: a
   record's template or a union's "___XVU" parallel type with each dynamic
   component replaced by its own static approximation, kept on the template
   for the next call; TYPE itself when it is null, already fixed, or has no
   template.  */
struct type *
ada_type_to_static_fixed (struct type *type)
{
  if (type == nullptr || TYPE_FIXED_INSTANCE (type))
    return type;
  type = check_typedef (type);
  struct type *templ = nullptr;
  if (TYPE_CODE (type) == TYPE_CODE_STRUCT)
    templ = ada_dynamic_template_type (type);
  else if (TYPE_CODE (type) == TYPE_CODE_UNION)
    templ = ada_parallel_type_find (type, "___XVU");
  if (templ == nullptr)
    return type;
  templ = check_typedef (templ);
  if (TYPE_TARGET_TYPE (templ) != nullptr)
    return TYPE_TARGET_TYPE (templ);
  struct type *result = templ;
  int nfields = TYPE_NFIELDS (templ);
  for (int f = 0; f < nfields; f++)
    {
      struct type *ftype = check_typedef (TYPE_FIELD_TYPE (templ, f));
      struct type *approx
	= ada_field_is_dynamic (templ, f)
	    ? ada_type_to_static_fixed (TYPE_TARGET_TYPE (ftype))
	    : ada_type_static_unwrap (ftype);
      if (result == templ && approx != ftype)
	{
	  result = ada_record_copy_start (templ, nfields);
	  result->main->code = TYPE_CODE (templ);
	  TYPE_LENGTH (result) = 0;
	  for (int g = 0; g < nfields; g++)
	    result->main->flds.fields[g] = TYPE_FIELD (templ, g);
	  TYPE_TARGET_TYPE (templ) = result;
	}
      result->main->flds.fields[f].type = result == templ ? ftype : approx;
    }
  return result;
}

LONGEST
ada_int_variable_value (const char *name, bool *found)
{
  *found = false;
  const struct block *block = selected_frame_block (nullptr);
  std::vector<ada_symbol_candidate> candidates;
  if (ada_symbol_candidates (name, block, VAR_DOMAIN, &candidates) != 1)
    return 0;
  struct stack_frame *frame
    = target_any_has_stack () ? get_selected_frame (nullptr) : nullptr;
  LONGEST result
    = value_to_long (read_var_value (candidates[0].symbol, frame));
  *found = true;
  return result;
}

/* TYPE fixed, without regard to a typedef layer of TYPE.  */
static struct type *
ada_type_to_fixed_1 (struct type *type, const kez_byte *contents,
		     CORE_ADDR address, struct value *dval, int check_tag)
{
  struct type *raw = check_typedef (type);
  switch (TYPE_CODE (raw))
    {
    case TYPE_CODE_STRUCT:
      {
	struct type *fixed
	  = ada_record_type_fix (raw, contents, address, nullptr);
	if (check_tag && address != 0 && ada_is_tagged_record (raw))
	  {
	    struct value *v = ada_value_over (fixed, contents, address);
	    struct value *actual = ada_tag_actual_value (v);
	    return value_type (actual);
	  }
	if (TYPE_NAME (fixed) != nullptr && current_program_space != nullptr)
	  {
	    bool found = false;
	    LONGEST size = ada_int_variable_value (
	      (std::string (TYPE_NAME (fixed)) + "___XVZ").c_str (), &found);
	    if (found && size >= 0 && (ULONGEST) size != TYPE_LENGTH (fixed))
	      {
		struct type *copy = type_alloc_same_owner (fixed);
		*copy->main = *fixed->main;
		TYPE_LENGTH (copy) = (unsigned) size;
		TYPE_STUB (copy) = 0;
		fixed = copy;
	      }
	  }
	return fixed;
      }
    case TYPE_CODE_ARRAY:
      return ada_array_type_fix (raw, dval);
    case TYPE_CODE_UNION:
      if (dval == nullptr)
	return type;
      {
	struct type *branch
	  = ada_variant_branch_fix (raw, contents, address, dval);
	return branch != nullptr ? branch : ada_empty_record (raw);
      }
    default:
      return type;
    }
}

struct type *
ada_type_to_fixed (struct type *type, const kez_byte *contents,
		   CORE_ADDR address, struct value *dval, int check_tag)
{
  if (type == nullptr)
    return type;
  struct type *fixed
    = ada_type_to_fixed_1 (type, contents, address, dval, check_tag);
  /* A typedef whose target is already the fixed type stays as it is, so
     that its name (and what it stands for) is kept.  */
  if (TYPE_CODE (type) == TYPE_CODE_TYPEDEF
      && TYPE_TARGET_TYPE (type) != nullptr
      && TYPE_MAIN_TYPE (TYPE_TARGET_TYPE (type)) == TYPE_MAIN_TYPE (fixed))
    return type;
  return fixed;
}

/* A bound of a "___XD" range encoding at *P: a number (a trailing "m"
   for a negative one) or the name of a discriminant of DVAL, up to "__"
   or the end.  False when it cannot be had.  */
static bool
ada_range_bound_scan (const char **p, struct value *dval, LONGEST *bound)
{
  const char *q = *p;
  if (choice_number_scan (&q, bound)
      && (*q == '\0' || strncmp (q, "__", 2) == 0))
    {
      *p = q;
      return true;
    }
  const char *end = strstr (*p, "__");
  std::string name
    = end != nullptr ? std::string (*p, end - *p) : std::string (*p);
  *p = end != nullptr ? end : *p + strlen (*p);
  struct value *discr
    = dval != nullptr ? ada_component_find (dval, name.c_str ()) : nullptr;
  if (discr == nullptr)
    return false;
  *bound = value_to_long (discr);
  return true;
}

const char *
ada_range_encoding_bounds (const char *xd, bool *low_spelled,
			   bool *high_spelled)
{
  const char *p = xd + 5;
  *low_spelled = *p == 'L';
  if (*low_spelled)
    p++;
  *high_spelled = *p == 'U';
  if (*high_spelled)
    p++;
  if (*p == '_')
    p++;
  return p;
}

/* The range RAW_TYPE (which must be named) with the bounds its "___XD"
   name encoding gives: a bound spelled in the name as a number or a
   discriminant of DVAL, else the value of the variable NAME___L or
   NAME___U when there is one, else RAW_TYPE's own bound.  RAW_TYPE itself
   when its name has no encoding.  A spelled bound that cannot be read
   raises "Unknown lower bound of NAME." or "Unknown upper bound of NAME.".  */
struct type *
to_fixed_range_type (struct type *raw_type, struct value *dval)
{
  kez_assert (raw_type != NULL);
  kez_assert (TYPE_NAME (raw_type) != NULL);
  const char *name = TYPE_NAME (raw_type);
  const char *xd = strstr (name, "___XD");
  struct type *base = raw_type;
  if (TYPE_CODE (base) == TYPE_CODE_RANGE
      && TYPE_TARGET_TYPE (base) != nullptr)
    base = TYPE_TARGET_TYPE (base);
  if (xd == nullptr)
    return raw_type;
  LONGEST low = 0, high = -1;
  if (TYPE_CODE (raw_type) == TYPE_CODE_RANGE)
    {
      low = TYPE_LOW_BOUND (raw_type);
      high = TYPE_HIGH_BOUND (raw_type);
    }
  bool low_spelled, high_spelled;
  const char *p = ada_range_encoding_bounds (xd, &low_spelled, &high_spelled);
  std::string prefix (name, xd - name);
  bool found;
  if (low_spelled)
    {
      if (!ada_range_bound_scan (&p, dval, &low))
	raise_error ("Unknown lower bound of %s.", ada_name_decode (name));
      if (strncmp (p, "__", 2) == 0)
	p += 2;
    }
  else
    {
      LONGEST v = ada_int_variable_value ((prefix + "___L").c_str (), &found);
      if (found)
	low = v;
    }
  if (high_spelled)
    {
      if (!ada_range_bound_scan (&p, dval, &high))
	raise_error ("Unknown upper bound of %s.", ada_name_decode (name));
    }
  else
    {
      LONGEST v = ada_int_variable_value ((prefix + "___U").c_str (), &found);
      if (found)
	high = v;
    }
  struct type *range = range_type_new (nullptr, base, low, high);
  TYPE_NAME (range) = name;
  return range;
}

/* The fixed form of the array TYPE for an object whose discriminants are
   DVAL: a constrained packed array decoded, each dimension's index taken
   from the "___XA" parallel type (ranges fixed with DVAL) around the fixed
   element type, or only the element type fixed; the result is marked fixed
   and keeps TYPE's name.  */
struct type *
ada_array_type_fix (struct type *type, struct value *dval)
{
  type = check_typedef (type);
  if (TYPE_FIXED_INSTANCE (type))
    return type;
  if (ada_type_is_constrained_packed (type))
    {
      struct type *decoded = ada_packed_array_type_decode (type);
      if (decoded != nullptr)
	type = decoded;
      if (TYPE_FIXED_INSTANCE (type))
	return type;
    }
  struct type *index_desc = ada_parallel_type_find (type, "___XA");
  struct type *result;
  if (index_desc != nullptr)
    {
      index_desc = check_typedef (index_desc);
      int n = TYPE_NFIELDS (index_desc);
      struct type *elt = type;
      for (int i = 0; i < n && TYPE_CODE (elt) == TYPE_CODE_ARRAY; i++)
	elt = check_typedef (TYPE_TARGET_TYPE (elt));
      result = ada_type_to_fixed (elt, nullptr, 0, nullptr, 1);
      for (int i = n - 1; i >= 0; i--)
	{
	  struct type *field_type = TYPE_FIELD_TYPE (index_desc, i);
	  struct type *range = TYPE_NAME (field_type) != nullptr
				 ? to_fixed_range_type (field_type, dval)
				 : field_type;
	  result = array_type_create (nullptr, result, range);
	}
    }
  else
    {
      struct type *elt = TYPE_TARGET_TYPE (type);
      struct type *fixed_elt = ada_type_to_fixed (elt, nullptr, 0, nullptr, 1);
      if (fixed_elt == elt)
	result = type;
      else
	result
	  = array_type_create (nullptr, fixed_elt, TYPE_INDEX_TYPE (type));
    }
  if (result != type)
    TYPE_NAME (result) = TYPE_NAME (type);
  TYPE_FIXED_INSTANCE (result) = 1;
  return result;
}

/* The address of VALUE when it lies in memory, else 0.  */
static CORE_ADDR
ada_value_memory_address (struct value *value)
{
  return value_lval_const (value) == lval_memory
	   ? value_location_address (value)
	   : 0;
}

/* VALUE seen with the fixed type FIXED: read again at its address when it
   lies in memory, else made from its bytes.  */
static struct value *
ada_value_with_fixed_type (struct value *value, struct type *fixed)
{
  CORE_ADDR address = ada_value_memory_address (value);
  if (address != 0)
    return value_at_address_lazy (fixed, address);
  return value_from_bytes (fixed, value_contents_fetched (value));
}

/* VALUE without the wrappers of its type: an aligner's single component
   (unwrapped in turn, taking the aligner's name), the array a thin
   pointer's record in memory stands for, or the object seen with the fixed
   form of the type its "___XVS" or "___XVE" parallel types describe.
   VALUE itself when nothing wraps it.  */
struct value *
ada_value_unwrap (struct value *value)
{
  struct type *type = check_typedef (value_type (value));
  if (ada_type_is_aligner (type))
    {
      struct value *inner = value_field_at (value, 0);
      struct type *itype = value_type (inner);
      if (TYPE_NAME (itype) == nullptr)
	TYPE_NAME (itype) = TYPE_NAME (type);
      return ada_value_unwrap (inner);
    }
  /* The record a thin pointer points to, as an object: the array it
     stands for.  */
  if (ada_type_is_thin_pointer (type))
    return value_lval_const (value) == lval_memory
	     ? ada_thin_pointer_array (value)
	     : value;
  struct type *base = check_typedef (ada_type_base_of (type));
  if (base == type && ada_parallel_type_find (type, "___XVE") == nullptr)
    return value;
  CORE_ADDR address = ada_value_memory_address (value);
  struct type *fixed = ada_type_to_fixed (
    base, address == 0 ? value_contents_fetched (value) : nullptr, address,
    nullptr, 1);
  return ada_value_with_fixed_type (value, fixed);
}

struct value *
ada_value_to_fixed (struct value *value)
{
  value = ada_value_unwrap (value);
  struct type *type = value_type (value);
  CORE_ADDR address = ada_value_memory_address (value);
  struct type *fixed = ada_type_to_fixed (
    type, address == 0 ? value_contents_fetched (value) : nullptr, address,
    nullptr, 1);
  if (fixed == type || fixed == check_typedef (type))
    return value;
  return ada_value_with_fixed_type (value, fixed);
}

/* VALUE (unwrapped) with the fixed form of its record type: laid out from
   its template or with the variant its discriminants choose.  VALUE itself
   when its type is no record, already fixed, or has neither.  */
struct value *
ada_value_fixed_form (struct value *value)
{
  value = ada_value_unwrap (value);
  struct type *type = check_typedef (value_type (value));
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT || TYPE_FIXED_INSTANCE (type))
    return value;
  struct type *fixed;
  if (ada_dynamic_template_type (type) != nullptr)
    fixed = ada_type_to_fixed (type, value_contents_fetched (value),
			       ada_value_memory_address (value), nullptr, 0);
  else if (ada_variant_part_index (type) < 0)
    return value;
  else
    fixed = ada_record_type_fix (type, value_contents_fetched (value),
				 ada_value_memory_address (value), nullptr);
  if (fixed == type)
    return value;
  return ada_value_with_fixed_type (value, fixed);
}

int
ada_field_name_match (const char *field_name, const char *name)
{
  size_t len = strlen (name);
  if (strncmp (field_name, name, len) != 0)
    return 0;
  const char *rest = field_name + len;
  if (*rest == '\0')
    return 1;
  size_t rest_len = strlen (rest);
  return strncmp (rest, "___", 3) == 0
	 && !(rest_len >= 6 && strcmp (rest + rest_len - 6, "___XVN") == 0);
}

/* ------------------------------------------------------------------ */
/* Tagged types.  An object of a tagged type begins with its tag (the
   "_tag" component, possibly inside the "_parent" components); the word
   before the place the tag points to holds the address of the type's
   specific data, whose "expanded_name" is the full name of the object's
   actual type.  */

/* The component NAME of the record VALUE, looked for in the components
   of its parent types too; null when there is none.  */
static struct value *
ada_component_find (struct value *value, const char *name)
{
  struct type *type = check_typedef (value_type (value));
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION)
    return nullptr;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      const char *field = TYPE_FIELD_NAME (type, i);
      if (field == nullptr)
	continue;
      if (ada_field_name_match (field, name))
	return value_field_at (value, i);
      struct type *ftype = check_typedef (TYPE_FIELD_TYPE (type, i));
      if (strcmp (field, "_parent") == 0
	  || (ada_field_is_wrapper (type, i)
	      && TYPE_CODE (ftype) == TYPE_CODE_STRUCT))
	{
	  struct value *found
	    = ada_component_find (value_field_at (value, i), name);
	  if (found != nullptr)
	    return found;
	}
    }
  return nullptr;
}

static struct value *
ada_component (struct value *value, const char *name)
{
  struct type *type = check_typedef (value_type (value));
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT
      && TYPE_CODE (type) != TYPE_CODE_UNION)
    raise_error ("Attempt to extract a component of a value that is not a "
		 "record.");
  struct value *found
    = ada_component_find (ada_value_fixed_form (value), name);
  if (found == nullptr)
    raise_error ("There is no member named %s.", name);
  return found;
}

/* The type named NAME in the debug information, or null.  */
static struct type *
ada_find_type_named (const char *name)
{
  for (enum domain_enum domain : { STRUCT_DOMAIN, VAR_DOMAIN })
    {
      struct symbol *sym = lookup_symbol (name, nullptr, domain, nullptr);
      if (sym != nullptr && symbol_class (sym) == LOC_TYPEDEF)
	return symbol_type (sym);
    }
  return nullptr;
}

bool
ada_is_tagged_record (struct type *type)
{
  type = check_typedef (type);
  while (TYPE_CODE (type) == TYPE_CODE_STRUCT && TYPE_NFIELDS (type) > 0)
    {
      const char *first = TYPE_FIELD_NAME (type, 0);
      if (first == nullptr)
	return false;
      if (strcmp (first, "_tag") == 0)
	return true;
      if (strcmp (first, "_parent") != 0)
	return false;
      type = check_typedef (TYPE_FIELD_TYPE (type, 0));
    }
  return false;
}

/* The object VALUE, a tagged record in memory, seen with the type its tag
   names: the tag's type-specific data gives the expanded name ("PCK.DOG"
   for the type "pck__dog"), and the type found by that name replaces
   VALUE's.  VALUE itself when it is no tagged record in memory, when the
   program has no type-specific data type, when its tag is null, or when
   anything on the way cannot be read or found (errors are swallowed).  */
struct value *
ada_tag_actual_value (struct value *value)
{
  struct type *type = value_type (value);
  if (value_lval_const (value) != lval_memory || !ada_is_tagged_record (type))
    return value;
  struct value *result = value;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    struct type *tsd_type
      = ada_find_type_named ("ada__tags__type_specific_data");
    if (tsd_type == nullptr)
      return;
    tsd_type = check_typedef (tsd_type);
    int name_offset = -1;
    for (int i = 0; i < TYPE_NFIELDS (tsd_type); i++)
      if (TYPE_FIELD_NAME (tsd_type, i) != nullptr
	  && strcmp (TYPE_FIELD_NAME (tsd_type, i), "expanded_name") == 0)
	name_offset = TYPE_FIELD_BITPOS (tsd_type, i) / 8;
    if (name_offset < 0)
      return;
    struct kezarch *arch = type_owner_arch (type);
    if (arch == nullptr)
      arch = current_arch ();
    enum bfd_endian order = kezarch_byte_order (arch);
    int ptr_len = kezarch_ptr_bit (arch) / 8;
    CORE_ADDR address = value_location_address (value);
    kez_byte word[8];
    auto read_pointer = [&] (CORE_ADDR at) -> CORE_ADDR {
      if (target_memory_read (at, word, ptr_len) != 0)
	raise_error ("cannot read the tag");
      return (CORE_ADDR) bytes_to_unsigned (word, ptr_len, order);
    };
    /* The tag is the first word of the object.  */
    CORE_ADDR tag = read_pointer (address);
    if (tag == 0)
      return;
    CORE_ADDR tsd = read_pointer (tag - ptr_len);
    CORE_ADDR name_address = read_pointer (tsd + name_offset);
    char *text = nullptr;
    int error = 0;
    target_read_string (name_address, &text, 1024, &error);
    if (text == nullptr)
      return;
    std::string full = text;
    mem_free (text);
    /* "PCK.DOG" is the type encoded as "pck__dog".  */
    std::string encoded;
    for (char c : full)
      {
	if (c == '.')
	  encoded += "__";
	else
	  encoded += (char) tolower ((unsigned char) c);
      }
    struct type *actual = ada_find_type_named (encoded.c_str ());
    if (actual == nullptr || check_typedef (actual) == check_typedef (type))
      return;
    result = value_at_address_lazy (actual, address);
  });
  return result;
}

/* ------------------------------------------------------------------ */
/* Evaluation.  */

static struct type *
ada_bool_type (struct expression *exp)
{
  return language_bool_type_of (exp->language, exp->arch);
}

/* The bounds of dimension DIM (from 1) of ARRAY, which is an array value
   or, with IS_TYPE, a type.  */
static void
ada_dimension_bounds (struct type *type, int dim, LONGEST *lo, LONGEST *hi)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_ARRAY)
    {
      if (dim != 1 || discrete_type_bounds (type, lo, hi) < 0)
	raise_error ("attempt to take bound of something that is not an "
		     "array");
      return;
    }
  for (int i = 1; i < dim; i++)
    {
      type = check_typedef (TYPE_TARGET_TYPE (type));
      if (TYPE_CODE (type) != TYPE_CODE_ARRAY)
	raise_error ("too many dimensions in attribute");
    }
  if (dim < 1)
    raise_error ("invalid dimension number to '%s", "range");
  if (!array_type_bounds (type, lo, hi))
    raise_error ("Bounds of the array are unknown.");
}

/* The value that an attribute's prefix denotes: the type for a type
   prefix, else the array.  */
static struct type *
ada_attribute_prefix (struct expression *exp, int *pos, enum noside noside)
{
  if (exp->elts[*pos].opcode == OP_TYPE)
    {
      struct type *type = exp->elts[*pos + 1].type;
      *pos += 3;
      return type;
    }
  struct value *v = subexp_evaluate (nullptr, exp, pos, noside);
  if (noside == eval_skip)
    return nullptr;
  v = ada_coerce_to_array (v);
  return value_type (v);
}

/* ------------------------------------------------------------------ */
/* Choosing among the entities a name denotes.  */

/* Read the user's choices among N_CHOICES numbered candidates into
   CHOICES, ascending and without duplicates: 0 cancels, 1 takes every
   candidate when ALL_CHOICE is set (the candidates then start at 2).  At
   most MAX_RESULTS may be chosen.  */
static void
ada_selections_read (std::vector<int> *choices, int n_choices, int max_results,
		     bool all_choice, const char *annotation_suffix)
{
  const char *prompt = getenv ("PS2");
  const char *line = top_level->command_line_read (
    prompt != nullptr ? prompt : "> ", 0, annotation_suffix);
  if (line == nullptr)
    error_argument_required ("one or more choice numbers");
  /* The line is the reader's own buffer.  */
  std::string text = line;
  int first_choice = all_choice ? 2 : 1;
  const char *p = text.c_str ();
  choices->clear ();
  for (;;)
    {
      p = skip_blanks_const (p);
      if (*p == '\0')
	break;
      char *end;
      long choice = strtol (p, &end, 10);
      if (end == p || choice < 0 || choice > n_choices + first_choice - 1)
	raise_error ("Argument must be choice number");
      p = end;
      if (choice == 0)
	raise_error ("cancelled");
      if (choice < first_choice)
	{
	  choices->clear ();
	  for (int i = 0; i < n_choices; i++)
	    choices->push_back (i);
	  return;
	}
      int index = (int) choice - first_choice;
      auto at = std::lower_bound (choices->begin (), choices->end (), index);
      if (at == choices->end () || *at != index)
	choices->insert (at, index);
    }
  if (choices->empty ())
    error_argument_required ("one or more choice numbers");
  if ((int) choices->size () > max_results)
    raise_error ("Select no more than %d of the above", max_results);
}

/* Whether the linkage name A sorts before B in a choice menu: names
   that differ only in a numbered suffix after "_" or "$" by that
   number.  */
static bool
ada_candidate_name_less (const char *a, const char *b)
{
  if (a == nullptr || b == nullptr)
    return a == nullptr && b != nullptr;
  auto last_non_digit = [] (const char *name) {
    int i = (int) strlen (name) - 1;
    while (i > 0 && isdigit ((unsigned char) name[i]))
      i--;
    return i;
  };
  int ia = last_non_digit (a), ib = last_non_digit (b);
  if ((a[ia] == '_' || a[ia] == '$') && (b[ib] == '_' || b[ib] == '$')
      && a[ia + 1] != '\0' && b[ib + 1] != '\0')
    {
      int sa = ia, sb = ib;
      while (sa > 0 && a[sa - 1] == '_')
	sa--;
      while (sb > 0 && b[sb - 1] == '_')
	sb--;
      if (sa == sb && strncmp (a, b, sa) == 0)
	return strtoul (a + ia + 1, nullptr, 10)
	       < strtoul (b + ib + 1, nullptr, 10);
    }
  return strcmp (a, b) < 0;
}

/* Whether SYM is an enumeration literal.  */
static bool
ada_is_enum_literal (struct symbol *sym)
{
  return symbol_class (sym) == LOC_CONST && symbol_type (sym) != nullptr
	 && TYPE_CODE (check_typedef (symbol_type (sym))) == TYPE_CODE_ENUM;
}

/* One line of the choice menu: candidate SYM as choice N.  */
static void
ada_candidate_print (int n, struct symbol *sym)
{
  const char *name = symbol_print_name (sym);
  struct symtab *symtab = symbol_symtab (sym);
  if (symbol_class (sym) == LOC_BLOCK)
    {
      struct symtab_and_line sal
	= find_pc_line (BLOCK_ENTRY_PC (SYMBOL_BLOCK_VALUE (sym)), 0);
      if (sal.symtab == nullptr)
	stdout_printf ("[%d] %s at <no source file available>:%d\n", n, name,
		       sal.line);
      else
	stdout_printf ("[%d] %s at %s:%d\n", n, name,
		       symtab_display_filename (sal.symtab), sal.line);
      return;
    }
  bool enumeral = ada_is_enum_literal (sym);
  if (symbol_line (sym) != 0 && symtab != nullptr)
    stdout_printf ("[%d] %s at %s:%d\n", n, name,
		   symtab_display_filename (symtab), symbol_line (sym));
  else if (enumeral && TYPE_NAME (symbol_type (sym)) != nullptr)
    {
      stdout_printf ("[%d] ", n);
      ada_print_type (symbol_type (sym), "", stdout_stream, -1, 0, nullptr);
      stdout_printf ("'(%s) (enumeral)\n", name);
    }
  else if (symtab != nullptr)
    stdout_printf (enumeral ? "[%d] %s in %s (enumeral)\n"
			    : "[%d] %s at %s:?\n",
		   n, name, symtab_display_filename (symtab));
  else
    stdout_printf (enumeral ? "[%d] %s (enumeral)\n" : "[%d] %s at ?\n", n,
		   name);
}

/* Let the user choose among CANDIDATES (at most MAX of them, MAX at least
   1, else "Request to select 0 symbols!"): with one or none there is no
   question; "set multiple-symbols cancel" raises "canceled because the
   command is ambiguous"; "all" takes every candidate when MAX allows more
   than one; otherwise the candidates are sorted and listed after "[0]
   cancel" (and "[1] all") and the answer read.  CANDIDATES is reordered
   with the chosen ones first; returns how many were chosen.  */
int
ada_symbols_user_select (std::vector<struct symbol *> &candidates, int max)
{
  if (max < 1)
    raise_error ("Request to select 0 symbols!");
  int n = (int) candidates.size ();
  if (n <= 1)
    return n;
  const char *mode = multiple_symbols_select_mode ();
  if (strcmp (mode, "cancel") == 0)
    raise_error ("canceled because the command is ambiguous\n"
		 "See set/show multiple-symbol.");
  if (strcmp (mode, "all") == 0 && max > 1)
    return n;
  stdout_printf ("[0] cancel\n");
  if (max > 1)
    stdout_printf ("[1] all\n");
  int first_choice = max > 1 ? 2 : 1;
  std::stable_sort (candidates.begin (), candidates.end (),
		    [] (struct symbol *a, struct symbol *b) {
		      return ada_candidate_name_less (symbol_linkage_name (a),
						      symbol_linkage_name (b));
		    });
  for (int i = 0; i < n; i++)
    ada_candidate_print (first_choice + i, candidates[i]);
  std::vector<int> chosen;
  ada_selections_read (&chosen, n, max, max > 1, "overload-choice");
  std::vector<struct symbol *> front;
  for (int index : chosen)
    front.push_back (candidates[index]);
  for (int i = 0; i < n; i++)
    if (std::find (chosen.begin (), chosen.end (), i) == chosen.end ())
      front.push_back (candidates[i]);
  candidates = front;
  return (int) chosen.size ();
}

/* Whether an argument of type ARG suits a parameter of type PARAM:
   discrete with discrete, real with real, and otherwise the same kind of
   type of the same size.  */
static bool
ada_argument_suits (struct type *param, struct type *arg)
{
  param = check_typedef (param);
  arg = check_typedef (arg);
  auto discrete = [] (struct type *t) {
    switch (TYPE_CODE (t))
      {
      case TYPE_CODE_INT:
      case TYPE_CODE_ENUM:
      case TYPE_CODE_RANGE:
      case TYPE_CODE_CHAR:
      case TYPE_CODE_BOOL:
	return true;
      default:
	return false;
      }
  };
  if (discrete (param) || discrete (arg))
    return discrete (param) && discrete (arg);
  if (TYPE_CODE (param) == TYPE_CODE_FLT || TYPE_CODE (arg) == TYPE_CODE_FLT)
    return TYPE_CODE (param) == TYPE_CODE_FLT
	   && TYPE_CODE (arg) == TYPE_CODE_FLT;
  return TYPE_CODE (param) == TYPE_CODE (arg)
	 && TYPE_LENGTH (param) == TYPE_LENGTH (arg);
}

/* The subprograms that the simple names of the expression being parsed
   denote, each set (with the name as written) under every one of its
   members.  */
struct ada_noted_overload_set
{
  std::string name;
  std::vector<struct symbol *> subprograms;
};
static std::map<struct symbol *, ada_noted_overload_set> ada_noted_overloads;

void
ada_overloads_note (const char *name,
		    const std::vector<struct symbol *> &subprograms)
{
  if (subprograms.empty ())
    {
      ada_noted_overloads.clear ();
      return;
    }
  for (struct symbol *sym : subprograms)
    ada_noted_overloads[sym] = { name, subprograms };
}

/* The name under which the overloads of SYM are offered: their full
   name when they share it, else the name as written.  */
static const char *
ada_overloads_title (struct symbol *sym)
{
  auto noted = ada_noted_overloads.find (sym);
  if (noted != ada_noted_overloads.end ())
    for (struct symbol *other : noted->second.subprograms)
      if (strcmp (ada_symbol_decoded_name (other),
		  ada_symbol_decoded_name (sym))
	  != 0)
	return noted->second.name.c_str ();
  return ada_symbol_decoded_name (sym);
}

/* The overloads of the subprogram SYM seen from BLOCK: those its name
   denoted where the parser noted them (a simple name may denote
   subprograms of several packages), else the subprograms of its own
   name, which the compiler numbers "__2", "__3" and so on.  */
static std::vector<struct symbol *>
ada_overloads_of (struct symbol *sym, const struct block *block)
{
  auto noted = ada_noted_overloads.find (sym);
  if (noted != ada_noted_overloads.end ())
    return noted->second.subprograms;
  std::string base = symbol_linkage_name (sym);
  int len = (int) base.size ();
  ada_name_strip_trailing_digits (base.c_str (), &len);
  base.resize ((size_t) len);
  std::vector<ada_symbol_candidate> candidates;
  ada_symbol_candidates (base.c_str (), block, VAR_DOMAIN, &candidates);
  std::vector<struct symbol *> found;
  for (const ada_symbol_candidate &k : candidates)
    if (symbol_class (k.symbol) == LOC_BLOCK)
      found.push_back (k.symbol);
  return found;
}

/* A call of an overloaded subprogram: the overload whose parameters suit
   the arguments is called.  */
static struct value *
ada_overloaded_call (struct expression *exp, int *pos, enum noside noside,
		     const std::vector<struct symbol *> &overloads,
		     const struct block *block, int nargs)
{
  std::vector<struct value *> args;
  for (int i = 0; i < nargs; i++)
    args.push_back (subexp_evaluate (nullptr, exp, pos, noside));
  if (noside == eval_skip)
    return value_from_integer (builtin_type (exp->arch)->int_type, 1);
  for (struct symbol *candidate : overloads)
    {
      struct type *ftype = check_typedef (symbol_type (candidate));
      if (TYPE_NFIELDS (ftype) != nargs)
	continue;
      bool suits = true;
      for (int i = 0; i < nargs && suits; i++)
	suits = ada_argument_suits (TYPE_FIELD_TYPE (ftype, i),
				    value_type (args[i]));
      if (!suits)
	continue;
      if (noside == eval_no_side_effects)
	return value_zero_of_type (TYPE_TARGET_TYPE (ftype), not_lval);
      struct value *function = variable_value_in_block (candidate, block);
      return call_function_by_hand (function, nargs, args.data ());
    }
  raise_error ("Could not find a match for %s",
	       ada_symbol_decoded_name (overloads.front ()));
}

/* The candidate of CANDIDATES whose parameters suit ARGS (the user
   picks one of several, after "Multiple matches for NAME"), or null.  */
static struct symbol *
ada_overload_choose (std::vector<struct symbol *> candidates,
		     const std::vector<struct value *> &args, const char *name)
{
  std::vector<struct symbol *> accepted;
  for (struct symbol *candidate : candidates)
    {
      struct type *ftype = check_typedef (symbol_type (candidate));
      if (TYPE_CODE (ftype) != TYPE_CODE_FUNC
	  || TYPE_NFIELDS (ftype) != (int) args.size ())
	continue;
      bool suits = true;
      for (size_t i = 0; i < args.size () && suits; i++)
	suits = ada_argument_suits (TYPE_FIELD_TYPE (ftype, (int) i),
				    value_type (args[i]));
      if (suits)
	accepted.push_back (candidate);
    }
  if (accepted.empty ())
    return nullptr;
  if (accepted.size () > 1)
    {
      stdout_printf ("Multiple matches for %s\n", name);
      ada_symbols_user_select (accepted, 1);
    }
  return accepted.front ();
}

/* The user-defined operator functions of the encoded name ENCODED
   ("Oadd" for "+") in every package, with their overloads.  */
static std::vector<struct symbol *>
ada_operator_candidates (const std::string &encoded)
{
  std::vector<struct symbol *> found;
  if (current_program_space == nullptr)
    return found;
  auto matches = [&encoded] (const char *linkage) {
    std::string name = linkage;
    int len = (int) name.size ();
    ada_name_strip_trailing_digits (name.c_str (), &len);
    name.resize ((size_t) len);
    return name == encoded
	   || (name.size () > encoded.size () + 2
	       && name.compare (name.size () - encoded.size (),
				encoded.size (), encoded)
		    == 0
	       && name.compare (name.size () - encoded.size () - 2, 2, "__")
		    == 0);
  };
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	&& objfile->sf->qf->expand_symtabs_matching != nullptr)
      objfile->sf->qf->expand_symtabs_matching (
	objfile, nullptr,
	[] (const char *name, void *data) -> int {
	  return strstr (name, ((std::string *) data)->c_str ()) != nullptr;
	},
	/* functions */ 1, const_cast<std::string *> (&encoded), nullptr);
  file_level_symbols_iterate ([&] (int, struct symbol *sym) {
    if (symbol_class (sym) == LOC_BLOCK && matches (symbol_linkage_name (sym))
	&& std::find (found.begin (), found.end (), sym) == found.end ())
      found.push_back (sym);
  });
  return found;
}

/* Whether the built-in operator OP cannot take operands of types A and
   B (B null for a unary operator), so that a user-defined one may.  */
static bool
ada_possible_user_operator (enum exp_opcode op, struct type *a, struct type *b)
{
  auto code_of = [] (struct type *t) {
    t = check_typedef (t);
    while (TYPE_CODE (t) == TYPE_CODE_RANGE && TYPE_TARGET_TYPE (t) != nullptr
	   && TYPE_TARGET_TYPE (t) != t)
      t = check_typedef (TYPE_TARGET_TYPE (t));
    return TYPE_CODE (t);
  };
  auto numeric = [&] (struct type *t) {
    enum type_code c = code_of (t);
    return c == TYPE_CODE_INT || c == TYPE_CODE_FLT || c == TYPE_CODE_RANGE;
  };
  auto integral = [&] (struct type *t) {
    enum type_code c = code_of (t);
    return c == TYPE_CODE_INT || c == TYPE_CODE_RANGE;
  };
  auto scalar = [&] (struct type *t) {
    enum type_code c = code_of (t);
    return numeric (t) || c == TYPE_CODE_ENUM || c == TYPE_CODE_BOOL
	   || c == TYPE_CODE_CHAR;
  };
  auto array = [&] (struct type *t) {
    return code_of (t) == TYPE_CODE_ARRAY || ada_is_array_descriptor_type (t);
  };
  switch (op)
    {
    case BINOP_ADD:
    case BINOP_SUB:
    case BINOP_MUL:
    case BINOP_DIV:
      return !(numeric (a) && numeric (b));
    case BINOP_REM:
    case BINOP_MOD:
    case BINOP_BITWISE_AND:
    case BINOP_BITWISE_IOR:
    case BINOP_BITWISE_XOR:
      return !(integral (a) && integral (b));
    case BINOP_EQUAL:
    case BINOP_NOTEQUAL:
    case BINOP_LESS:
    case BINOP_GTR:
    case BINOP_LEQ:
    case BINOP_GEQ:
      return !(scalar (a) && scalar (b));
    case BINOP_CONCAT:
      return !array (a) && !array (b);
    case BINOP_EXP:
      return !(numeric (a) && integral (b));
    case UNOP_NEG:
    case UNOP_PLUS:
    case UNOP_LOGICAL_NOT:
    case UNOP_ABS:
      return !numeric (a);
    default:
      return false;
    }
}

/* Replace the LENGTH elements at PC of *EXPP (an operator, or a
   reference to a function) by a call of SYM, found in BLOCK, with the
   NARGS operands that follow as its arguments.  */
static void
ada_operator_to_call (struct expression **expp, int pc, int nargs, int length,
		      struct symbol *sym, const struct block *block)
{
  struct expression *old = *expp;
  int nelts = old->nelts + 7 - length;
  struct expression *exp = (struct expression *) mem_alloc_checked (
    sizeof (struct expression) + EXP_ELEM_TO_BYTES (nelts));
  exp->language = old->language;
  exp->arch = old->arch;
  exp->nelts = nelts;
  memcpy (exp->elts, old->elts, EXP_ELEM_TO_BYTES (pc));
  union exp_element *at = exp->elts + pc;
  at[0].opcode = OP_FUNCALL;
  at[1].longconst = nargs;
  at[2].opcode = OP_FUNCALL;
  at[3].opcode = OP_VAR_VALUE;
  at[4].block = block;
  at[5].symbol = sym;
  at[6].opcode = OP_VAR_VALUE;
  memcpy (exp->elts + pc + 7, old->elts + pc + length,
	  EXP_ELEM_TO_BYTES (old->nelts - pc - length));
  mem_free (old);
  *expp = exp;
}

/* Settle what the parser left open in *EXPP: which overload a call of an
   overloaded subprogram means (asking the user when several fit), and
   operators on operands the built-in ones cannot take, which become
   calls of the user-defined operator functions that fit them.  */
static void
ada_post_parse_resolve (struct expression **expp, int)
{
  /* Every operator's position: each operator's elements end with its
     code, so the walk from the end meets them all.  */
  std::vector<int> positions;
  for (int end = (*expp)->nelts; end > 0;)
    {
      int oplen, args;
      operator_length_of (*expp, end, &oplen, &args);
      if (oplen <= 0)
	return;
      end -= oplen;
      positions.push_back (end);
    }
  /* From the last: a rewrite moves only what follows it.  */
  std::sort (positions.rbegin (), positions.rend ());
  for (int pc : positions)
    {
      struct expression *exp = *expp;
      enum exp_opcode op = exp->elts[pc].opcode;
      bool call = op == OP_FUNCALL && pc + 7 <= exp->nelts
		  && exp->elts[pc + 3].opcode == OP_VAR_VALUE
		  && symbol_class (exp->elts[pc + 5].symbol) == LOC_BLOCK;
      int nargs = call ? exp_count_checked (exp->elts[pc + 1].longconst)
		  : op >= BINOP_ADD && op <= BINOP_CONCAT ? 2
		  : op == UNOP_NEG || op == UNOP_PLUS || op == UNOP_LOGICAL_NOT
		      || op == UNOP_ABS
		    ? 1
		    : 0;
      if (nargs == 0 && !call)
	continue;
      std::vector<struct symbol *> candidates;
      if (call)
	{
	  candidates = ada_overloads_of (exp->elts[pc + 5].symbol,
					 exp->elts[pc + 4].block);
	  if (candidates.size () < 2)
	    continue;
	}
      /* The operands' types, where they can be had.  */
      std::vector<struct value *> args;
      struct value *mark = value_chain_mark ();
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	int p = call ? pc + 7 : pc + 1;
	for (int i = 0; i < nargs; i++)
	  args.push_back (
	    subexp_evaluate (nullptr, exp, &p, eval_no_side_effects));
      });
      if (rec.reason < 0)
	{
	  value_free_to_mark (mark);
	  continue;
	}
      if (call)
	{
	  struct symbol *chosen = ada_overload_choose (
	    candidates, args, ada_overloads_title (exp->elts[pc + 5].symbol));
	  if (chosen != nullptr)
	    exp->elts[pc + 5].symbol = chosen;
	}
      else if (ada_possible_user_operator (op, value_type (args[0]),
					   nargs > 1 ? value_type (args[1])
						     : nullptr))
	{
	  const char *decoded = ada_opcode_operator_name (op);
	  std::string encoded = ada_name_encode (decoded);
	  struct symbol *chosen = ada_overload_choose (
	    ada_operator_candidates (encoded), args, decoded);
	  if (chosen != nullptr)
	    ada_operator_to_call (expp, pc, nargs, 1, chosen, nullptr);
	}
      value_free_to_mark (mark);
    }
}

/* The number of bits of each element when the array type TYPE packs its
   elements into fewer bits than their type takes, else 0.  */
static int
ada_array_packed_bits (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_ARRAY || TYPE_NFIELDS (type) == 0)
    return 0;
  int bitsize = TYPE_FIELD_BITSIZE (type, 0);
  struct type *elt = check_typedef (TYPE_TARGET_TYPE (type));
  return bitsize == (int) TYPE_LENGTH (elt) * 8 ? 0 : bitsize;
}

/* The element INDEX of ARRAY: for a packed array, the bits of the element
   as a value that stays a part of ARRAY (an index outside the bounds, or
   unknown bounds, is only warned of and read all the same); otherwise the
   checked subscript.  */
struct value *
ada_element_at (struct value *array, LONGEST index)
{
  struct type *atype = check_typedef (value_type (array));
  int bitsize = ada_array_packed_bits (atype);
  if (bitsize == 0)
    return value_subscript_checked (array, index);
  /* An element of a packed array: its bits, as a value that stays a
     part of the array.  An index outside the bounds is only warned
     about: the bits are read all the same.  */
  LONGEST lo, hi;
  if (!array_type_bounds (atype, &lo, &hi))
    {
      ada_limited_warning ("don't know bounds of array");
      lo = hi = 0;
    }
  if (index < lo || index > hi)
    ada_limited_warning (string_printf ("packed array index %ld out of "
					"bounds",
					(long) index)
			   .c_str ());
  LONGEST bit = (index - lo) * bitsize;
  long offset = (long) (bit / 8);
  int bit_offset = (int) (bit % 8);
  if (bit_offset < 0)
    {
      bit_offset += 8;
      offset--;
    }
  return ada_packed_value_extract (array, nullptr, offset, bit_offset, bitsize,
				   TYPE_TARGET_TYPE (atype));
}

/* Evaluate the call or index at *POS of EXP (an Ada "NAME (ARGS)",
   advancing *POS past it, with NOSIDE): a subprogram with several
   overloads is called through the one its arguments choose, any other
   non-array through the standard evaluation; an array (a descriptor, a
   packed array or a pointer to an array) is indexed by each argument in
   turn.  Too many indices raise "too many subscripts (N) for type T", an
   index outside an unpacked array's bounds "Index I out of bounds (LO ..
   HI)".  With eval_skip, the arguments are skipped and an integer 1
   returned.  */
static struct value *
ada_call_or_index (struct type *expect_type, struct expression *exp, int *pos,
		   enum noside noside)
{
  int pc = *pos;
  int nargs = exp_count_checked (exp->elts[pc + 1].longconst);
  int after_op = pc + 3;
  int p = after_op;
  struct value *callee
    = subexp_evaluate (nullptr, exp, &p, eval_no_side_effects);
  struct type *type = check_typedef (value_type (callee));
  bool array_like = TYPE_CODE (type) == TYPE_CODE_ARRAY
		    || ada_is_array_descriptor_type (type)
		    || ada_type_is_constrained_packed (type)
		    || (TYPE_CODE (type) == TYPE_CODE_PTR
			&& TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (type)))
			     == TYPE_CODE_ARRAY);
  if (!array_like)
    {
      /* A subprogram with overloads: choose by the arguments.  */
      if (exp->elts[after_op].opcode == OP_VAR_VALUE
	  && symbol_class (exp->elts[after_op + 2].symbol) == LOC_BLOCK)
	{
	  const struct block *block = exp->elts[after_op + 1].block;
	  struct symbol *named = exp->elts[after_op + 2].symbol;
	  std::vector<struct symbol *> overloads
	    = ada_overloads_of (named, block);
	  /* The overload that resolution chose comes first.  */
	  auto it = std::find (overloads.begin (), overloads.end (), named);
	  if (it != overloads.end ())
	    std::rotate (overloads.begin (), it, it + 1);
	  if (overloads.size () > 1)
	    {
	      *pos = after_op + 4;
	      return ada_overloaded_call (exp, pos, noside, overloads, block,
					  nargs);
	    }
	}
      return evaluate_subexp_standard (expect_type, exp, pos, noside);
    }

  *pos = after_op;
  struct value *array = subexp_evaluate (nullptr, exp, pos, noside);
  std::vector<LONGEST> indices;
  for (int i = 0; i < nargs; i++)
    {
      struct value *index = subexp_evaluate (nullptr, exp, pos, noside);
      if (noside != eval_skip)
	indices.push_back (value_to_long (index));
    }
  if (noside == eval_skip)
    return value_from_integer (builtin_type (exp->arch)->int_type, 1);
  array = ada_coerce_to_array (array);
  for (LONGEST index : indices)
    {
      struct type *atype = check_typedef (value_type (array));
      if (TYPE_CODE (atype) != TYPE_CODE_ARRAY)
	raise_error ("too many subscripts (%d) for type %s", nargs,
		     type_display_name (value_type (array)));
      /* A packed array's element outside its bounds is only warned
	 about (ada_element_at).  */
      LONGEST lo, hi;
      if (ada_array_packed_bits (atype) == 0
	  && array_type_bounds (atype, &lo, &hi) && (index < lo || index > hi))
	raise_error ("Index %s out of bounds (%s .. %s)", plongest (index),
		     plongest (lo), plongest (hi));
      array = ada_element_at (array, index);
    }
  return array;
}

/* The length of the subexpression at POS of EXP, in prefix form.  */
static int
ada_prefix_subexp_length (struct expression *exp, int pos)
{
  int p = pos;
  subexp_evaluate (nullptr, exp, &p, eval_skip);
  return p - pos;
}

/* The component of CONTAINER that an aggregate association names: the
   element INDEX of an array (BY_INDEX must be set, else "Invalid record
   component association."; outside the bounds, "Index I out of bounds (LO
   .. HI)"), the component NAME of a record, or its INDEXth component by
   position, its tag skipped ("Too many components for T." past the last).
   Any other container raises "Invalid aggregate assignment target.".  */
static struct value *
ada_aggregate_component (struct value *container, const char *name,
			 LONGEST index, bool by_index)
{
  struct type *type = check_typedef (value_type (container));
  if (TYPE_CODE (type) == TYPE_CODE_ARRAY)
    {
      if (!by_index)
	raise_error ("Invalid record component association.");
      LONGEST lo, hi;
      if (array_type_bounds (type, &lo, &hi) && (index < lo || index > hi))
	raise_error ("Index %s out of bounds (%s .. %s)", plongest (index),
		     plongest (lo), plongest (hi));
      return value_subscript_checked (container, index);
    }
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    raise_error ("Invalid aggregate assignment target.");
  if (name != nullptr)
    return ada_component (container, name);
  /* Positional components of a record skip its tag.  */
  int n = 0;
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    {
      const char *fname = TYPE_FIELD_NAME (type, i);
      if (fname != nullptr && strcmp (fname, "_tag") == 0)
	continue;
      if (n++ == index)
	return value_field_at (container, i);
    }
  raise_error ("Too many components for %s.",
	       type_display_name (value_type (container)));
}

static void ada_assign_aggregate (struct value *container,
				  struct expression *exp, int *pos);

/* Assign the value expression at *POS to COMPONENT.  */
static void
ada_assign_component (struct value *component, struct expression *exp,
		      int *pos)
{
  if (exp->elts[*pos].opcode == (enum exp_opcode) OP_AGGREGATE)
    {
      ada_assign_aggregate (component, exp, pos);
      return;
    }
  struct value *v
    = subexp_evaluate (value_type (component), exp, pos, eval_normal);
  value_assign (component, v);
}

/* Assign the aggregate at *POS to CONTAINER, component by component;
   "others" covers the components that no other association named.  */
static void
ada_assign_aggregate (struct value *container, struct expression *exp,
		      int *pos)
{
  int pc = *pos;
  int n = exp_count_checked (exp->elts[pc + 1].longconst);
  *pos += 3;
  struct type *type = check_typedef (value_type (container));
  LONGEST lo = 0, hi = -1;
  bool is_array = TYPE_CODE (type) == TYPE_CODE_ARRAY;
  if (is_array)
    array_type_bounds (type, &lo, &hi);
  else
    {
      hi = -1;
      for (int i = 0; i < TYPE_NFIELDS (type); i++)
	if (TYPE_FIELD_NAME (type, i) == nullptr
	    || strcmp (TYPE_FIELD_NAME (type, i), "_tag") != 0)
	  hi++;
    }
  /* Each component covers at least one element.  */
  if (is_array && n > (hi >= lo ? hi - lo + 1 : 0))
    raise_error ("Too many components for %s.",
		 type_display_name (value_type (container)));
  std::vector<bool> done (hi >= lo ? (size_t) (hi - lo + 1) : 0, false);
  auto mark = [&] (LONGEST k) {
    if (k >= lo && k <= hi)
      done[(size_t) (k - lo)] = true;
  };

  for (int c = 0; c < n; c++)
    {
      int op = exp->elts[*pos].opcode;
      if (op == OP_POSITIONAL)
	{
	  LONGEST position = exp->elts[*pos + 1].longconst;
	  *pos += 3;
	  LONGEST k = is_array ? lo + position : position;
	  ada_assign_component (
	    ada_aggregate_component (container, nullptr, k, true), exp, pos);
	  mark (is_array ? k : position);
	}
      else if (op == OP_CHOICES)
	{
	  int nchoices = exp_count_checked (exp->elts[*pos + 1].longconst);
	  *pos += 3;
	  std::vector<std::pair<LONGEST, LONGEST>> ranges;
	  std::vector<std::string> names;
	  for (int i = 0; i < nchoices; i++)
	    {
	      int cop = exp->elts[*pos].opcode;
	      if (cop == OP_NAME)
		{
		  names.emplace_back (&exp->elts[*pos + 2].string[0]);
		  *pos += ada_prefix_subexp_length (exp, *pos);
		}
	      else if (cop == OP_DISCRETE_RANGE)
		{
		  *pos += 1;
		  LONGEST a = value_to_long (
		    subexp_evaluate (nullptr, exp, pos, eval_normal));
		  LONGEST b = value_to_long (
		    subexp_evaluate (nullptr, exp, pos, eval_normal));
		  ranges.emplace_back (a, b);
		}
	      else
		{
		  LONGEST a = value_to_long (
		    subexp_evaluate (nullptr, exp, pos, eval_normal));
		  ranges.emplace_back (a, a);
		}
	    }
	  /* Every choice must name a component before any is assigned.  */
	  for (auto &r : ranges)
	    if (r.first <= r.second && (r.first < lo || r.second > hi))
	      raise_error ("Index %s out of bounds (%s .. %s)",
			   plongest (r.first < lo ? r.first : r.second),
			   plongest (lo), plongest (hi));
	  int value_pos = *pos;
	  int value_len = ada_prefix_subexp_length (exp, value_pos);
	  for (const std::string &name : names)
	    {
	      int p = value_pos;
	      struct value *comp
		= is_array ? nullptr
			   : ada_aggregate_component (container, name.c_str (),
						      0, false);
	      if (comp == nullptr)
		raise_error ("Invalid record component association.");
	      ada_assign_component (comp, exp, &p);
	      for (int i = 0; i < TYPE_NFIELDS (type); i++)
		if (TYPE_FIELD_NAME (type, i) != nullptr
		    && name == TYPE_FIELD_NAME (type, i))
		  mark (i);
	    }
	  for (auto &r : ranges)
	    for (LONGEST k = r.first; k <= r.second; k++)
	      {
		int p = value_pos;
		ada_assign_component (
		  ada_aggregate_component (container, nullptr, k, true), exp,
		  &p);
		mark (k);
	      }
	  *pos = value_pos + value_len;
	}
      else if (op == OP_OTHERS)
	{
	  *pos += 1;
	  int value_pos = *pos;
	  int value_len = ada_prefix_subexp_length (exp, value_pos);
	  for (LONGEST k = lo; k <= hi; k++)
	    if (!done[(size_t) (k - lo)])
	      {
		int p = value_pos;
		ada_assign_component (
		  ada_aggregate_component (container, nullptr, k, true), exp,
		  &p);
	      }
	  *pos = value_pos + value_len;
	}
      else
	raise_error ("Internal error: unexpected aggregate component.");
    }
}

/* The bit at which VALUE starts, counted from its address.  A component
   of a record counts from where the record starts; an element taken out
   of a packed array already counts its array's bit position.  */
static int
ada_bit_start (const struct value *value)
{
  struct value *parent = value_parent_of (value);
  if (value_bitsize_of (value) == 0 || parent == nullptr)
    return value_bitpos_of (value);
  int start = value_bitpos_of (value) + ada_bit_start (parent);
  if (value_bitsize_of (parent) != 0
      && TYPE_CODE (check_typedef (value_type (parent))) == TYPE_CODE_ARRAY)
    start -= value_bitpos_of (parent);
  return start;
}

/* VAL converted to the fixed-point type TYPE: the multiple of TYPE's
   small nearest to VAL's number.  */
static struct value *
ada_value_to_fixed (struct type *type, struct value *val)
{
  struct type *from = value_type (val);
  if (check_typedef (from) == check_typedef (type))
    return val;
  double x = ada_type_is_fixed_point (from)
	       ? ada_fixed_to_double (from, value_to_long (val))
	       : value_to_double (val);
  return value_from_integer (type, ada_double_to_fixed (type, x));
}

/* VALUE, with references removed, as the array it holds when it is an
   array descriptor or a packed array stored as raw bits; any other value
   as it is.  A pointer to a constrained array stays a pointer.  */
static struct value *
ada_assign_operand_coerce (struct value *value)
{
  value = value_deref_reference (value);
  struct type *type = value_type (value);
  if (ada_is_array_descriptor_type (type) || ada_type_is_thin_pointer (type)
      || ada_type_is_constrained_packed (type))
    return ada_coerce_to_array (value);
  return value;
}

/* Whether TYPE is an array, or a descriptor or raw bits holding one.  */
static bool
ada_type_holds_array (struct type *type)
{
  return TYPE_CODE (check_typedef (type)) == TYPE_CODE_ARRAY
	 || ada_is_array_descriptor_type (type)
	 || ada_type_is_thin_pointer (type)
	 || ada_type_is_constrained_packed (type);
}

/* The target TOVAL of an assignment of FROMVAL, with references removed:
   when an array is given to a descriptor or raw bits of another type,
   the array they hold; else the target itself (one access value given
   another of its type, or null, stays a pointer).  */
static struct value *
ada_assign_target_coerce (struct value *toval, struct value *fromval)
{
  toval = value_deref_reference (toval);
  struct type *from = value_type (value_deref_reference (fromval));
  if (check_typedef (value_type (toval)) == check_typedef (from)
      || !ada_type_holds_array (from))
    return toval;
  return ada_assign_operand_coerce (toval);
}

/* A new array of the array type TYPE (as many elements as the array VAL)
   whose elements are VAL's, each converted to TYPE's element type and
   stored in its bits when TYPE packs them.  */
static struct value *
ada_array_elements_convert (struct type *type, struct value *val)
{
  struct type *vtype = check_typedef (value_type (val));
  struct type *elt = TYPE_TARGET_TYPE (type);
  LONGEST lo, hi, src_lo, src_hi;
  array_type_bounds (type, &lo, &hi);
  array_type_bounds (vtype, &src_lo, &src_hi);
  struct value *res = value_zero_of_type (type, not_lval);
  int bits = ada_array_packed_bits (type);
  size_t elt_len = TYPE_LENGTH (check_typedef (elt));
  bool big = kezarch_bits_big_endian (type_owner_arch (check_typedef (type)));
  for (LONGEST i = 0; i <= hi - lo; i++)
    {
      struct value *from = value_cast (elt, ada_element_at (val, src_lo + i));
      if (bits == 0)
	memcpy (value_contents_raw_ptr (res) + i * elt_len,
		value_contents_fetched (from), elt_len);
      else
	copy_bitwise (value_contents_raw_ptr (res), i * bits,
		      value_contents_fetched (from),
		      big ? 8 * elt_len - bits : 0, bits, big);
    }
  return res;
}

/* A new array of the array type TYPE whose elements are those of the
   array VAL, whose integral elements are narrower than TYPE's, each
   converted to TYPE's element type.  */
static struct value *
ada_promote_array_of_integrals (struct type *type, struct value *val)
{
  auto check = [] (bool holds, const char *text) {
    kez_assert_in ("ada-lang", holds, "ada_promote_array_of_integrals", text);
  };
  struct type *vtype = check_typedef (value_type (val));
  check (TYPE_CODE (type) == TYPE_CODE_ARRAY,
	 "TYPE_CODE (type) == TYPE_CODE_ARRAY");
  check (is_integral_type (TYPE_TARGET_TYPE (type)),
	 "is_integral_type (TYPE_TARGET_TYPE (type))");
  check (TYPE_CODE (vtype) == TYPE_CODE_ARRAY,
	 "TYPE_CODE (value_type (val)) == TYPE_CODE_ARRAY");
  check (is_integral_type (TYPE_TARGET_TYPE (vtype)),
	 "is_integral_type (TYPE_TARGET_TYPE (value_type (val)))");
  check (TYPE_LENGTH (check_typedef (TYPE_TARGET_TYPE (type)))
	   > TYPE_LENGTH (check_typedef (TYPE_TARGET_TYPE (vtype))),
	 "TYPE_LENGTH (TYPE_TARGET_TYPE (type)) > "
	 "TYPE_LENGTH (TYPE_TARGET_TYPE (value_type (val)))");
  return ada_array_elements_convert (type, val);
}

/* The number of elements of the first dimension of the array type TYPE,
   or -1 when its bounds are unknown.  */
static LONGEST
ada_array_length_or_unknown (struct type *type)
{
  LONGEST lo, hi;
  if (!array_type_bounds (type, &lo, &hi))
    return -1;
  return hi < lo ? 0 : hi - lo + 1;
}

/* The source VAL of an assignment to an object of type TYPE made fit for
   it: a pointer or descriptor given for an array is the array it
   designates; an array must have as many elements as the target's, and
   elements of the same size, or integral elements narrower than the
   target's, which are then widened one by one.  */
static struct value *
ada_assign_source_coerce (struct type *type, struct value *val)
{
  if (value_type (val) == type)
    return val;
  struct type *target = check_typedef (type);
  struct type *source = check_typedef (value_type (val));
  if (TYPE_CODE (target) == TYPE_CODE_ARRAY
      && (TYPE_CODE (source) == TYPE_CODE_PTR
	  || ada_is_array_descriptor_type (source)
	  || ada_type_is_constrained_packed (source)))
    {
      val = ada_assign_operand_coerce (val);
      if (TYPE_CODE (check_typedef (value_type (val))) == TYPE_CODE_PTR)
	val = value_dereference (val);
      source = check_typedef (value_type (val));
    }
  if (TYPE_CODE (target) != TYPE_CODE_ARRAY)
    return val;
  /* Anything but an array given for an array would be cast byte for
     byte, reading past its end when it is the shorter.  */
  if (TYPE_CODE (source) != TYPE_CODE_ARRAY)
    raise_error ("Invalid cast.");

  LONGEST target_len = ada_array_length_or_unknown (target);
  LONGEST source_len = ada_array_length_or_unknown (source);
  if (target_len < 0 || source_len < 0)
    raise_error ("unable to determine array bounds");
  if (target_len != source_len)
    raise_error ("cannot assign arrays of different length");
  struct type *elt = TYPE_TARGET_TYPE (target);
  struct type *src_elt = TYPE_TARGET_TYPE (source);
  if (is_integral_type (elt) && is_integral_type (src_elt)
      && TYPE_LENGTH (check_typedef (src_elt))
	   < TYPE_LENGTH (check_typedef (elt)))
    return ada_promote_array_of_integrals (target, val);
  if (TYPE_LENGTH (check_typedef (src_elt))
      != TYPE_LENGTH (check_typedef (elt)))
    raise_error ("Incompatible types in assignment");
  /* Elements packed into bits on one side only are moved one by one.  */
  if (ada_array_packed_bits (target) != ada_array_packed_bits (source))
    return ada_array_elements_convert (target, val);
  val = value_duplicate (val);
  value_set_type (val, type);
  return val;
}

/* Assign FROMVAL to TOVAL.  A record or floating-point component of a
   packed object is not a whole number of bytes, and a component of an
   element of a packed array lies at a bit position of its own plus its
   element's: their bits are moved into the bytes that hold them, which
   are then written back.  Everything else is an ordinary assignment.  */
static struct value *
ada_assign_value (struct value *toval, struct value *fromval)
{
  toval = value_deref_reference (toval);
  fromval = value_deref_reference (fromval);
  /* The arrays that descriptors designate take the place of the
     descriptors.  */
  toval = ada_assign_target_coerce (toval, fromval);
  if (TYPE_CODE (check_typedef (value_type (toval))) == TYPE_CODE_ARRAY)
    fromval = ada_assign_operand_coerce (fromval);
  if (!value_is_modifiable (toval))
    raise_error ("Left operand of assignment is not a modifiable lvalue.");
  struct type *type = value_type (toval);
  struct type *rtype = check_typedef (type);
  int bits = value_bitsize_of (toval);
  if (value_lval_const (toval) != lval_memory || bits == 0)
    return value_assign (toval, fromval);
  int bitpos = ada_bit_start (toval);
  bool aggregate = TYPE_CODE (rtype) == TYPE_CODE_STRUCT
		   || TYPE_CODE (rtype) == TYPE_CODE_FLT;
  if (!aggregate && bitpos == value_bitpos_of (toval))
    return value_assign (toval, fromval);
  if (!aggregate)
    fromval = value_cast (type, fromval);

  int from_size = value_bitsize_of (fromval);
  if (from_size == 0)
    from_size = 8 * (int) TYPE_LENGTH (check_typedef (value_type (fromval)));
  if (from_size < bits)
    raise_error ("Incompatible types in assignment");
  bool big = kezarch_bits_big_endian (type_owner_arch (rtype));
  CORE_ADDR at = value_location_address (toval) + bitpos / 8;
  bitpos %= 8;
  int len = (bitpos + bits + 7) / 8;
  std::vector<kez_byte> buffer (len);
  memory_read_checked (at, buffer.data (), len);
  copy_bitwise (buffer.data (), bitpos, value_contents_fetched (fromval),
		big ? from_size - bits : 0, bits, big);
  memory_write_notify (at, buffer.data (), len);
  observer_notify_target_changed (target_current_object);

  struct value *val = value_duplicate (toval);
  value_set_lazy (val, 0);
  memcpy (value_contents_raw_ptr (val), value_contents_fetched (fromval),
	  std::min (TYPE_LENGTH (rtype),
		    TYPE_LENGTH (check_typedef (value_type (fromval)))));
  return val;
}

/* VAL converted to TYPE the Ada way: to a fixed-point type by its number,
   from a fixed-point type through its number, else the general cast.  */
static struct value *
ada_value_cast_fixed (struct type *type, struct value *val)
{
  if (check_typedef (type) == check_typedef (value_type (val)))
    return val;
  if (ada_type_is_fixed_point (type))
    return ada_value_to_fixed (type, val);
  if (ada_type_is_fixed_point (value_type (val)))
    return value_from_float (
      type, ada_fixed_to_double (value_type (val), value_to_long (val)));
  return value_cast (type, val);
}

/* VALUE as a double when it has a fixed-point type, else VALUE.  */
static struct value *
ada_fixed_operand_as_double (struct expression *exp, struct value *value)
{
  if (!ada_type_is_fixed_point (value_type (value)))
    return value;
  return value_from_float (
    builtin_type (exp->arch)->double_type,
    ada_fixed_to_double (value_type (value), value_to_long (value)));
}

/* TYPE with its typedefs resolved and its range types followed to the
   type they range over.  */
static struct type *
ada_integer_base_type (struct type *type)
{
  type = check_typedef (type);
  for (int depth = 0; depth < 8 && TYPE_CODE (type) == TYPE_CODE_RANGE
		      && TYPE_TARGET_TYPE (type) != nullptr;
       depth++)
    type = check_typedef (TYPE_TARGET_TYPE (type));
  return type;
}

/* The text the current language writes for the operator OP.  */
static const char *
ada_operator_text (enum exp_opcode op)
{
  const char *text = operator_text_of (op);
  return text != nullptr ? text : "?";
}

/* ARG1 OP ARG2 for "*", "/", "rem" and "mod" on promoted operands:
   integer division and remainder by zero are refused, and a signed
   dividend divides and takes its remainder truncating toward zero.  */
static struct value *
ada_integer_binop (struct value *arg1, struct value *arg2, enum exp_opcode op)
{
  arg1 = value_deref_reference (arg1);
  arg2 = value_deref_reference (arg2);
  struct type *t1 = ada_integer_base_type (value_type (arg1));
  struct type *t2 = ada_integer_base_type (value_type (arg2));
  if (op == BINOP_MUL || TYPE_CODE (t1) != TYPE_CODE_INT
      || TYPE_CODE (t2) != TYPE_CODE_INT)
    return value_scalar_binop (arg1, arg2, op);
  LONGEST v2 = value_to_long (arg2);
  if (v2 == 0)
    raise_error ("second operand of %s must not be zero.",
		 ada_operator_text (op));
  if (TYPE_UNSIGNED (t1) || op == BINOP_MOD)
    return value_scalar_binop (arg1, arg2, op);
  LONGEST v1 = value_to_long (arg1);
  LONGEST v;
  /* Dividing by -1 is negation; the most negative dividend wraps.  */
  if (v2 == -1)
    v = op == BINOP_DIV ? (LONGEST) (0 - (ULONGEST) v1) : 0;
  else
    v = op == BINOP_DIV ? v1 / v2 : v1 % v2;
  return value_from_integer (t1, v);
}

/* Evaluate the Ada subexpression at *POS of EXP with NOSIDE (EXPECT_TYPE:
   the type the context wants, or null) and advance *POS past it, where Ada
   differs from the standard evaluation: assignments (of aggregates too,
   component by component, and of fixed-point values, which only
   fixed-point variables take), calls and indexing, components,
   dereferences and slices, the attributes 'First, 'Last, 'Length, 'Size,
   'Modulus, 'Pos, 'Val, 'Min, 'Max and 'Tag, qualifications, conversions
   and membership tests, strings, equality and concatenation of arrays,
   arithmetic on fixed-point and modular values, and variables (with their
   fixed form); every other operator goes to the standard evaluation.
   Errors name the fault: "Slice bounds out of range", "argument to 'VAL
   out of range", "Aggregates only allowed on the right of an assignment",
   "illegal operands for concatenation.", "Attribute 'Image is not
   supported here", and the like.  */
static struct value *
ada_subexp_evaluate (struct type *expect_type, struct expression *exp,
		     int *pos, enum noside noside)
{
  int pc = *pos;
  int op = exp->elts[pc].opcode;
  struct type *int_type = builtin_type (exp->arch)->int_type;

  if (op == BINOP_ASSIGN && noside == eval_normal)
    {
      int rhs = pc + 1 + ada_prefix_subexp_length (exp, pc + 1);
      int agg = rhs;
      if (exp->elts[agg].opcode == (enum exp_opcode) UNOP_QUAL)
	agg += 3;
      if (exp->elts[agg].opcode == (enum exp_opcode) OP_AGGREGATE)
	{
	  *pos += 1;
	  struct value *lhs = subexp_evaluate (nullptr, exp, pos, noside);
	  lhs = ada_coerce_to_array (lhs);
	  *pos = agg;
	  ada_assign_aggregate (lhs, exp, pos);
	  return value_at_address (value_type (lhs),
				   value_location_address (lhs));
	}
    }

  switch (op)
    {
    case BINOP_ASSIGN:
      {
	*pos += 1;
	struct value *lhs = subexp_evaluate (nullptr, exp, pos, noside);
	struct type *want = value_lval_const (lhs) == lval_internalvar
			      ? nullptr
			      : value_type (lhs);
	struct value *rhs = subexp_evaluate (want, exp, pos, noside);
	if (noside == eval_skip || noside == eval_no_side_effects)
	  return lhs;
	if (ada_type_is_fixed_point (value_type (lhs)))
	  rhs = ada_value_to_fixed (value_type (lhs), rhs);
	else if (ada_type_is_fixed_point (value_type (rhs)))
	  raise_error ("Fixed-point values must be assigned to fixed-point "
		       "variables");
	else if (value_lval_const (lhs) != lval_internalvar)
	  {
	    /* An array given for an array is seen with the target's
	       type; one that a descriptor designates is that array.  */
	    struct value *target = ada_assign_target_coerce (lhs, rhs);
	    rhs = ada_assign_source_coerce (value_type (target), rhs);
	  }
	return ada_assign_value (lhs, rhs);
      }

    case OP_FUNCALL:
      return ada_call_or_index (expect_type, exp, pos, noside);

    case STRUCTOP_STRUCT:
      {
	int len = exp_count_checked (exp->elts[pc + 1].longconst);
	*pos += 4 + BYTES_TO_EXP_ELEM (len + 1);
	const char *name = &exp->elts[pc + 2].string[0];
	struct value *arg = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	arg = value_deref_reference (arg);
	while (TYPE_CODE (check_typedef (value_type (arg))) == TYPE_CODE_PTR)
	  arg = ada_tag_actual_value (value_dereference (arg));
	return ada_component (arg, name);
      }

    case UNOP_IND:
      {
	*pos += 1;
	struct value *arg = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	if (ada_is_thin_pointer_type (value_type (arg)))
	  return ada_thin_pointer_array (arg);
	arg = value_deref_reference (arg);
	if (ada_is_array_descriptor_type (value_type (arg)))
	  return ada_descriptor_array (arg);
	if (TYPE_CODE (check_typedef (value_type (arg))) == TYPE_CODE_INT)
	  return value_at_address_lazy (int_type,
					(CORE_ADDR) value_to_long (arg));
	return ada_tag_actual_value (value_dereference (arg));
      }

    case TERNOP_SLICE:
      {
	*pos += 1;
	struct value *array = subexp_evaluate (nullptr, exp, pos, noside);
	struct value *low = subexp_evaluate (nullptr, exp, pos, noside);
	struct value *high = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return array;
	array = ada_coerce_to_array (array);
	LONGEST lo = value_to_long (low), hi = value_to_long (high);
	struct type *atype = check_typedef (value_type (array));
	int bitsize = ada_array_packed_bits (atype);
	if (bitsize > 0)
	  {
	    struct type *elt = TYPE_TARGET_TYPE (atype);
	    /* A slice of a packed array: its elements unpacked into an
	       array of their own.  */
	    LONGEST first, last;
	    if (!array_type_bounds (atype, &first, &last))
	      raise_error ("Bounds of the array are unknown.");
	    if (hi >= lo && (lo < first || hi > last))
	      raise_error ("Slice bounds out of range");
	    struct type *slice_type
	      = array_type_for_range (elt, lo, hi < lo ? lo - 1 : hi);
	    struct value *slice = value_zero_of_type (slice_type, not_lval);
	    kez_byte *out = value_contents_raw_ptr (slice);
	    int elt_len = (int) TYPE_LENGTH (check_typedef (elt));
	    for (LONGEST i = lo; i <= hi; i++)
	      {
		LONGEST bit = (i - first) * bitsize;
		struct value *e
		  = ada_packed_value_extract (array, nullptr, (long) (bit / 8),
					      (int) (bit % 8), bitsize, elt);
		memcpy (out + (i - lo) * elt_len, value_contents_fetched (e),
			elt_len);
	      }
	    return slice;
	  }
	return value_slice_of (array, (int) lo,
			       (int) (hi < lo ? 0 : hi - lo + 1));
      }

    case OP_ATR_FIRST:
    case OP_ATR_LAST:
    case OP_ATR_LENGTH:
      {
	*pos += 1;
	struct type *type = ada_attribute_prefix (exp, pos, noside);
	struct value *dimv = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return dimv;
	LONGEST lo, hi;
	ada_dimension_bounds (type, (int) value_to_long (dimv), &lo, &hi);
	struct type *result_type = int_type;
	if (op == OP_ATR_LENGTH)
	  return value_from_integer (result_type, hi < lo ? 0 : hi - lo + 1);
	struct type *ctype = check_typedef (type);
	if (TYPE_CODE (ctype) != TYPE_CODE_ARRAY)
	  result_type = type;
	return value_from_integer (result_type, op == OP_ATR_FIRST ? lo : hi);
      }

    case OP_ATR_SIZE:
      {
	*pos += 1;
	struct type *type = ada_attribute_prefix (exp, pos, noside);
	if (noside == eval_skip)
	  return value_from_integer (int_type, 0);
	return value_from_integer (
	  int_type, (LONGEST) TYPE_LENGTH (check_typedef (type)) * 8);
      }

    case OP_ATR_MODULUS:
      {
	*pos += 1;
	struct type *type = ada_attribute_prefix (exp, pos, noside);
	if (noside == eval_skip)
	  return value_from_integer (int_type, 0);
	if (!ada_type_is_modular (type))
	  raise_error ("'modulus must be applied to modular type");
	ULONGEST modulus = ada_modulus_of (type);
	if (modulus == 0 || modulus > (ULONGEST) INT64_MAX)
	  raise_error ("'modulus of a 64-bit type does not fit");
	return value_from_integer (builtin_type (exp->arch)->long_long_type,
				   (LONGEST) modulus);
      }

    case OP_ATR_POS:
    case OP_ATR_VAL:
      {
	*pos += 1;
	struct type *type = ada_attribute_prefix (exp, pos, noside);
	struct value *arg = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	struct type *ctype = check_typedef (type);
	if (op == OP_ATR_POS)
	  {
	    struct type *atype = check_typedef (value_type (arg));
	    if (TYPE_CODE (atype) == TYPE_CODE_ENUM)
	      {
		LONGEST v = value_to_long (arg);
		for (int i = 0; i < TYPE_NFIELDS (atype); i++)
		  if (TYPE_FIELD_ENUMVAL (atype, i) == v)
		    return value_from_integer (int_type, i);
	      }
	    return value_from_integer (int_type, value_to_long (arg));
	  }
	LONGEST n = value_to_long (arg);
	if (TYPE_CODE (ctype) == TYPE_CODE_ENUM)
	  {
	    if (n < 0 || n >= TYPE_NFIELDS (ctype))
	      raise_error ("argument to 'VAL out of range");
	    return value_from_integer (type, TYPE_FIELD_ENUMVAL (ctype, n));
	  }
	return value_from_integer (type, n);
      }

    case OP_ATR_MIN:
    case OP_ATR_MAX:
      {
	*pos += 1;
	/* The type prefix.  */
	*pos += 3;
	struct value *a = subexp_evaluate (nullptr, exp, pos, noside);
	struct value *b = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return a;
	bool less = value_less_than (a, b);
	return (op == OP_ATR_MIN) == less ? a : b;
      }

    case OP_ATR_TAG:
      {
	*pos += 1;
	struct value *arg = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	arg = value_deref_reference (arg);
	while (TYPE_CODE (check_typedef (value_type (arg))) == TYPE_CODE_PTR)
	  arg = value_dereference (arg);
	return value_struct_member (&arg, nullptr, "_tag", nullptr, "record");
      }

    case UNOP_QUAL:
      {
	struct type *type = exp->elts[pc + 1].type;
	*pos += 3;
	struct value *arg = subexp_evaluate (type, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	struct type *ctype = check_typedef (type);
	if (TYPE_CODE (ctype) == TYPE_CODE_ARRAY
	    || TYPE_CODE (ctype) == TYPE_CODE_STRUCT)
	  return arg;
	return ada_value_cast_fixed (type, arg);
      }

    case UNOP_CAST:
      {
	struct type *type = exp->elts[pc + 1].type;
	*pos += 3;
	struct value *arg = subexp_evaluate (type, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	return ada_value_cast_fixed (type, arg);
      }

    case UNOP_IN_RANGE:
      {
	struct type *type = exp->elts[pc + 1].type;
	*pos += 3;
	struct value *arg = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	LONGEST lo, hi;
	if (discrete_type_bounds (check_typedef (type), &lo, &hi) < 0)
	  raise_error ("type of membership test is not discrete");
	LONGEST v = value_to_long (arg);
	return value_from_integer (ada_bool_type (exp), v >= lo && v <= hi);
      }

    case TERNOP_IN_RANGE:
      {
	*pos += 1;
	struct value *arg = subexp_evaluate (nullptr, exp, pos, noside);
	struct value *lo = subexp_evaluate (nullptr, exp, pos, noside);
	struct value *hi = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	bool in = !value_less_than (arg, lo) && !value_less_than (hi, arg);
	return value_from_integer (ada_bool_type (exp), in);
      }

    case BINOP_IN_BOUNDS:
      {
	int dim = exp_count_checked (exp->elts[pc + 1].longconst);
	*pos += 3;
	struct value *arg = subexp_evaluate (nullptr, exp, pos, noside);
	struct type *type = ada_attribute_prefix (exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	LONGEST lo, hi;
	ada_dimension_bounds (type, dim, &lo, &hi);
	LONGEST v = value_to_long (arg);
	return value_from_integer (ada_bool_type (exp), v >= lo && v <= hi);
      }

    case OP_AGGREGATE:
    case OP_OTHERS:
    case OP_CHOICES:
    case OP_POSITIONAL:
    case OP_DISCRETE_RANGE:
      {
	/* Skip the aggregate: it only has meaning as the source of an
	   assignment.  */
	if (noside == eval_skip)
	  {
	    /* Step over the components.  */
	    int count = 1;
	    *pos += 1;
	    if (op == OP_AGGREGATE || op == OP_CHOICES || op == OP_POSITIONAL)
	      {
		*pos += 2;
		count = op == OP_AGGREGATE
			  ? exp_count_checked (exp->elts[pc + 1].longconst)
			: op == OP_CHOICES
			  ? exp_count_checked (exp->elts[pc + 1].longconst) + 1
			  : 1;
	      }
	    else if (op == OP_DISCRETE_RANGE)
	      count = 2;
	    for (int i = 0; i < count; i++)
	      subexp_evaluate (nullptr, exp, pos, eval_skip);
	    return value_from_integer (int_type, 1);
	  }
	raise_error ("Aggregates only allowed on the right of an assignment");
      }

    case OP_STRING:
      {
	/* A string literal is an array of characters indexed from 1.  */
	int len = exp_count_checked (exp->elts[pc + 1].longconst);
	*pos += 4 + BYTES_TO_EXP_ELEM (len + 1);
	struct type *chartype
	  = language_string_char_type_of (exp->language, exp->arch);
	struct type *type = array_type_for_range (chartype, 1, len);
	return value_from_bytes (
	  type, (const kez_byte *) &exp->elts[pc + 2].string[0]);
      }

    case OP_NAME:
      {
	int len = exp_count_checked (exp->elts[pc + 1].longconst);
	*pos += 4 + BYTES_TO_EXP_ELEM (len + 1);
	if (noside == eval_skip)
	  return value_from_integer (int_type, 1);
	raise_error ("Undefined name, ambiguous name, or renaming used in "
		     "component association: %s.",
		     &exp->elts[pc + 2].string[0]);
      }

    case BINOP_EQUAL:
    case BINOP_NOTEQUAL:
      {
	*pos += 1;
	struct value *a = subexp_evaluate (nullptr, exp, pos, noside);
	struct value *b = subexp_evaluate (value_type (a), exp, pos, noside);
	if (noside == eval_skip)
	  return a;
	/* An access to an unconstrained array compares by the address of
	   its elements ("null" is the integer 0).  */
	if (ada_is_array_descriptor_type (value_type (a))
	    || ada_is_array_descriptor_type (value_type (b)))
	  {
	    /* A thin pointer holds the address of the elements itself.  */
	    auto address_of = [] (struct value *v) -> CORE_ADDR {
	      if (ada_is_fat_pointer_type (value_type (v)))
		return value_to_address (value_field_at (v, 0));
	      return value_to_address (v);
	    };
	    bool equal = address_of (a) == address_of (b);
	    return value_from_integer (ada_bool_type (exp),
				       op == BINOP_EQUAL ? equal : !equal);
	  }
	a = ada_coerce_to_array (a);
	b = ada_coerce_to_array (b);
	struct type *ta = check_typedef (value_type (a));
	struct type *tb = check_typedef (value_type (b));
	if ((TYPE_CODE (ta) == TYPE_CODE_STRUCT
	     || TYPE_CODE (ta) == TYPE_CODE_ARRAY)
	    && (TYPE_CODE (tb) == TYPE_CODE_STRUCT
		|| TYPE_CODE (tb) == TYPE_CODE_ARRAY))
	  {
	    /* Composite objects are equal when their bytes are.  */
	    bool equal
	      = TYPE_LENGTH (ta) == TYPE_LENGTH (tb)
		&& memcmp (value_contents_fetched (a),
			   value_contents_fetched (b), TYPE_LENGTH (ta))
		     == 0;
	    return value_from_integer (ada_bool_type (exp),
				       op == BINOP_EQUAL ? equal : !equal);
	  }
	bool equal = value_equals (a, b);
	return value_from_integer (ada_bool_type (exp),
				   op == BINOP_EQUAL ? equal : !equal);
      }

    case BINOP_CONCAT:
      {
	*pos += 1;
	struct value *a = subexp_evaluate (nullptr, exp, pos, noside);
	struct value *b = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return a;
	a = ada_coerce_to_array (a);
	b = ada_coerce_to_array (b);
	struct type *ta = check_typedef (value_type (a));
	struct type *tb = check_typedef (value_type (b));
	bool a_array = TYPE_CODE (ta) == TYPE_CODE_ARRAY;
	bool b_array = TYPE_CODE (tb) == TYPE_CODE_ARRAY;
	if (!a_array && !b_array)
	  raise_error ("illegal operands for concatenation.");
	struct type *elt = TYPE_TARGET_TYPE (a_array ? ta : tb);
	ULONGEST elt_len = TYPE_LENGTH (check_typedef (elt));
	/* Each operand is an array of the element type or one element.  */
	auto part = [&] (struct value *v, bool is_array) {
	  struct type *t = check_typedef (value_type (v));
	  if (is_array
	      && TYPE_LENGTH (check_typedef (TYPE_TARGET_TYPE (t))) != elt_len)
	    raise_error ("illegal operands for concatenation.");
	  if (!is_array
	      && (TYPE_CODE (t) == TYPE_CODE_STRUCT
		  || TYPE_CODE (t) == TYPE_CODE_UNION)
	      && !types_deeply_equal (t, check_typedef (elt)))
	    raise_error ("illegal operands for concatenation.");
	  if (!is_array && TYPE_LENGTH (t) != elt_len)
	    v = value_cast (elt, v);
	  const kez_byte *bytes = value_contents_fetched (v);
	  return std::string ((const char *) bytes,
			      TYPE_LENGTH (check_typedef (value_type (v))));
	};
	std::string bytes = part (a, a_array) + part (b, b_array);
	LONGEST lo = 1, hi;
	if (a_array)
	  array_type_bounds (ta, &lo, &hi);
	LONGEST count = elt_len > 0 ? (LONGEST) (bytes.size () / elt_len) : 0;
	struct type *result_type
	  = array_type_for_range (elt, lo, lo + count - 1);
	return value_from_bytes (result_type,
				 (const kez_byte *) bytes.data ());
      }

    case BINOP_ADD:
    case BINOP_SUB:
      {
	*pos += 1;
	struct value *arg1 = subexp_evaluate_with_coercion (exp, pos, noside);
	struct value *arg2 = subexp_evaluate_with_coercion (exp, pos, noside);
	if (noside == eval_skip)
	  return arg1;
	struct type *type1 = value_type (arg1);
	while (TYPE_CODE (type1) == TYPE_CODE_REF)
	  type1 = TYPE_TARGET_TYPE (type1);
	if (TYPE_CODE (check_typedef (type1)) == TYPE_CODE_PTR)
	  {
	    ULONGEST a = value_to_long (arg1);
	    ULONGEST b = value_to_long (arg2);
	    return value_from_pointer (type1, op == BINOP_ADD ? a + b : a - b);
	  }
	if ((ada_type_is_fixed_point (value_type (arg1))
	     || ada_type_is_fixed_point (value_type (arg2)))
	    && value_type (arg1) != value_type (arg2))
	  raise_error (
	    op == BINOP_ADD
	      ? "Operands of fixed-point addition must have the same "
		"type"
	      : "Operands of fixed-point subtraction must have the "
		"same type");
	binary_operands_promote (exp->language, exp->arch, &arg1, &arg2);
	return value_cast (
	  type1, value_scalar_binop (arg1, arg2, (enum exp_opcode) op));
      }

    case BINOP_MUL:
    case BINOP_DIV:
    case BINOP_REM:
    case BINOP_MOD:
      {
	*pos += 1;
	struct value *arg1 = subexp_evaluate (nullptr, exp, pos, noside);
	struct value *arg2 = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return arg1;
	if (noside == eval_no_side_effects)
	  return value_zero_of_type (value_type (arg1), not_lval);
	arg1 = ada_fixed_operand_as_double (exp, arg1);
	arg2 = ada_fixed_operand_as_double (exp, arg2);
	binary_operands_promote (exp->language, exp->arch, &arg1, &arg2);
	return ada_integer_binop (arg1, arg2, (enum exp_opcode) op);
      }

    case BINOP_BITWISE_AND:
    case BINOP_BITWISE_IOR:
    case BINOP_BITWISE_XOR:
      {
	/* The result has the first operand's type: a modular operand
	   stays modular.  */
	int first = pc + 1;
	struct type *type = value_type (
	  subexp_evaluate (nullptr, exp, &first, eval_no_side_effects));
	struct value *result
	  = evaluate_subexp_standard (expect_type, exp, pos, noside);
	if (noside == eval_skip)
	  return result;
	return value_cast (type, result);
      }

    case UNOP_PLUS:
      *pos += 1;
      return subexp_evaluate (nullptr, exp, pos, noside);

    case UNOP_NEG:
      {
	*pos += 1;
	struct value *arg = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	if (ada_type_is_fixed_point (value_type (arg)))
	  return value_cast (value_type (arg), value_negate (arg));
	unary_operand_promote (exp->language, exp->arch, &arg);
	return value_negate (arg);
      }

    case UNOP_ABS:
      {
	*pos += 1;
	struct value *arg = subexp_evaluate (nullptr, exp, pos, noside);
	if (noside == eval_skip)
	  return arg;
	struct value *zero = value_zero_of_type (value_type (arg), not_lval);
	if (value_less_than (arg, zero))
	  return value_negate (arg);
	return arg;
      }

    case OP_ATR_IMAGE:
      raise_error ("Attribute 'Image is not supported here");

    case OP_VAR_VALUE:
      {
	struct value *v
	  = evaluate_subexp_standard (expect_type, exp, pos, noside);
	/* An aliased object of an unconstrained array type is reached
	   through a thin pointer: the object is the array.  Without
	   side effects, an object that cannot be read stays as it is.  */
	if (noside == eval_skip
	    || TYPE_CODE (check_typedef (value_type (v))) != TYPE_CODE_REF
	    || !ada_is_thin_pointer_type (value_type (v)))
	  return v;
	if (noside == eval_normal)
	  return ada_thin_pointer_array (v);
	struct value *array = v;
	struct exception_record rec;
	catch_exceptions_run (&rec, EXC_MASK_ERROR,
			      [&] () { array = ada_thin_pointer_array (v); });
	return array;
      }

    default:
      return evaluate_subexp_standard (expect_type, exp, pos, noside);
    }
}

/* ------------------------------------------------------------------ */
/* The Ada operations of expressions.  */

/* The length in elements (*OPLEN) and the number of operands (*ARGS) of
   the operator that ends just before PC in EXP, for the Ada operators
   (membership tests, attributes, qualifications, aggregates and their
   parts); the standard operators as operator_length_standard gives them.  */
static void
ada_op_length_backward (const struct expression *exp, int pc, int *oplen,
			int *args)
{
  const union exp_element *e = exp->elts;
  int op = e[pc - 1].opcode;
  switch (op)
    {
    case BINOP_IN_BOUNDS:
      *oplen = 3;
      *args = 2;
      return;
    case TERNOP_IN_RANGE:
      *oplen = 1;
      *args = 3;
      return;
    case OP_ATR_FIRST:
    case OP_ATR_LAST:
    case OP_ATR_LENGTH:
    case OP_ATR_IMAGE:
    case OP_ATR_POS:
    case OP_ATR_VAL:
    case OP_DISCRETE_RANGE:
      *oplen = 1;
      *args = 2;
      return;
    case OP_ATR_MAX:
    case OP_ATR_MIN:
      *oplen = 1;
      *args = 3;
      return;
    case OP_ATR_MODULUS:
    case OP_ATR_SIZE:
    case OP_ATR_TAG:
    case OP_OTHERS:
      *oplen = 1;
      *args = 1;
      return;
    case UNOP_QUAL:
    case UNOP_IN_RANGE:
    case OP_POSITIONAL:
      *oplen = 3;
      *args = 1;
      return;
    case OP_AGGREGATE:
      *oplen = 3;
      *args = exp_count_checked (e[pc - 2].longconst);
      return;
    case OP_CHOICES:
      *oplen = 3;
      *args = exp_count_checked (e[pc - 2].longconst) + 1;
      return;
    default:
      operator_length_standard (exp, pc, oplen, args);
      return;
    }
}

/* The name of OPCODE for expression dumps: the Ada operators by their own
   names, the others by the default names.  */
static const char *
ada_opcode_name (enum exp_opcode opcode)
{
  switch ((int) opcode)
    {
    case BINOP_IN_BOUNDS:
      return "BINOP_IN_BOUNDS";
    case TERNOP_IN_RANGE:
      return "TERNOP_IN_RANGE";
    case OP_ATR_FIRST:
      return "OP_ATR_FIRST";
    case OP_ATR_LAST:
      return "OP_ATR_LAST";
    case OP_ATR_LENGTH:
      return "OP_ATR_LENGTH";
    case OP_ATR_IMAGE:
      return "OP_ATR_IMAGE";
    case OP_ATR_MAX:
      return "OP_ATR_MAX";
    case OP_ATR_MIN:
      return "OP_ATR_MIN";
    case OP_ATR_MODULUS:
      return "OP_ATR_MODULUS";
    case OP_ATR_POS:
      return "OP_ATR_POS";
    case OP_ATR_SIZE:
      return "OP_ATR_SIZE";
    case OP_ATR_TAG:
      return "OP_ATR_TAG";
    case OP_ATR_VAL:
      return "OP_ATR_VAL";
    case UNOP_QUAL:
      return "UNOP_QUAL";
    case UNOP_IN_RANGE:
      return "UNOP_IN_RANGE";
    case OP_AGGREGATE:
      return "OP_AGGREGATE";
    case OP_OTHERS:
      return "OP_OTHERS";
    case OP_CHOICES:
      return "OP_CHOICES";
    case OP_POSITIONAL:
      return "OP_POSITIONAL";
    case OP_DISCRETE_RANGE:
      return "OP_DISCRETE_RANGE";
    default:
      return opcode_name_default (opcode);
    }
}

/* The attribute names of the printed forms.  */
static const char *
ada_attribute_text (int op)
{
  switch (op)
    {
    case OP_ATR_FIRST:
      return "'first";
    case OP_ATR_LAST:
      return "'last";
    case OP_ATR_LENGTH:
      return "'length";
    case OP_ATR_IMAGE:
      return "'image";
    case OP_ATR_MAX:
      return "'max";
    case OP_ATR_MIN:
      return "'min";
    case OP_ATR_MODULUS:
      return "'modulus";
    case OP_ATR_POS:
      return "'pos";
    case OP_ATR_SIZE:
      return "'size";
    case OP_ATR_TAG:
      return "'tag";
    case OP_ATR_VAL:
      return "'val";
    default:
      return "'?";
    }
}

/* Print the Ada subexpression at *POS of EXP on STREAM as Ada writes it,
   within precedence PREC, and advance *POS past it: attributes after their
   prefix or type (the dimension shown when it is not 1), 'Pos, 'Val, 'Min
   and 'Max with their arguments, qualifications, membership tests,
   aggregates and their choices; the standard operators as the standard
   printer writes them.  */
static void
ada_subexp_print (struct expression *exp, int *pos, struct ui_file *stream,
		  int prec)
{
  int pc = *pos;
  int op = exp->elts[pc].opcode;
  switch (op)
    {
    case OP_ATR_FIRST:
    case OP_ATR_LAST:
    case OP_ATR_LENGTH:
    case OP_ATR_IMAGE:
    case OP_ATR_SIZE:
    case OP_ATR_TAG:
    case OP_ATR_MODULUS:
      {
	*pos += 1;
	if (exp->elts[*pos].opcode == OP_TYPE)
	  {
	    stream_printf_paged (stream, "%s",
				 type_display_name (exp->elts[*pos + 1].type));
	    *pos += 3;
	  }
	else
	  subexp_print (exp, pos, stream, PREC_SUFFIX);
	stream_printf_paged (stream, "%s", ada_attribute_text (op));
	if (op == OP_ATR_FIRST || op == OP_ATR_LAST || op == OP_ATR_LENGTH
	    || op == OP_ATR_IMAGE)
	  {
	    /* The dimension: printed only when it is not 1.  */
	    if (exp->elts[*pos].opcode == OP_LONG
		&& exp->elts[*pos + 2].longconst != 1)
	      {
		stream_printf_paged (stream, "(");
		subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
		stream_printf_paged (stream, ")");
	      }
	    else
	      *pos += ada_prefix_subexp_length (exp, *pos);
	  }
	return;
      }
    case OP_ATR_POS:
    case OP_ATR_VAL:
    case OP_ATR_MIN:
    case OP_ATR_MAX:
      {
	*pos += 1;
	stream_printf_paged (stream, "%s",
			     type_display_name (exp->elts[*pos + 1].type));
	*pos += 3;
	stream_printf_paged (stream, "%s (", ada_attribute_text (op));
	subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
	if (op == OP_ATR_MIN || op == OP_ATR_MAX)
	  {
	    stream_printf_paged (stream, ", ");
	    subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
	  }
	stream_printf_paged (stream, ")");
	return;
      }
    case UNOP_QUAL:
      *pos += 3;
      stream_printf_paged (stream, "%s'(",
			   type_display_name (exp->elts[pc + 1].type));
      subexp_print (exp, pos, stream, PREC_PREFIX);
      stream_printf_paged (stream, ")");
      return;
    case UNOP_IN_RANGE:
      *pos += 3;
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_printf_paged (stream, " in %s",
			   type_display_name (exp->elts[pc + 1].type));
      return;
    case TERNOP_IN_RANGE:
      *pos += 1;
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_printf_paged (stream, " in ");
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_printf_paged (stream, " .. ");
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      return;
    case BINOP_IN_BOUNDS:
      *pos += 3;
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_printf_paged (stream, " in ");
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_printf_paged (stream, "'range");
      if (exp->elts[pc + 1].longconst > 1)
	stream_printf_paged (stream, "(%ld)",
			     (long) exp->elts[pc + 1].longconst);
      return;
    case OP_AGGREGATE:
      {
	int n = exp_count_checked (exp->elts[pc + 1].longconst);
	*pos += 3;
	stream_printf_paged (stream, "(");
	for (int i = 0; i < n; i++)
	  {
	    if (i > 0)
	      stream_printf_paged (stream, ", ");
	    subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
	  }
	stream_printf_paged (stream, ")");
	return;
      }
    case OP_POSITIONAL:
      *pos += 3;
      subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
      return;
    case OP_OTHERS:
      *pos += 1;
      stream_printf_paged (stream, "others => ");
      subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
      return;
    case OP_CHOICES:
      {
	int n = exp_count_checked (exp->elts[pc + 1].longconst);
	*pos += 3;
	for (int i = 0; i < n; i++)
	  {
	    if (i > 0)
	      stream_printf_paged (stream, "|");
	    subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
	  }
	stream_printf_paged (stream, " => ");
	subexp_print (exp, pos, stream, PREC_ABOVE_COMMA);
	return;
      }
    case OP_DISCRETE_RANGE:
      *pos += 1;
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      stream_printf_paged (stream, "..");
      subexp_print (exp, pos, stream, PREC_SUFFIX);
      return;
    default:
      print_subexp_standard (exp, pos, stream, prec);
      return;
    }
}

const struct expression_ops ada_expression_ops = {
  ada_subexp_print, ada_op_length_backward,   operator_check_standard,
  ada_opcode_name,  subexp_dump_body_default, ada_subexp_evaluate,
};

const struct op_print ada_operator_table[] = {
  { ":=", BINOP_ASSIGN, PREC_ASSIGN, 1 },
  { "or else", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, 0 },
  { "and then", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, 0 },
  { "or", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, 0 },
  { "xor", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, 0 },
  { "and", BINOP_BITWISE_AND, PREC_BITWISE_AND, 0 },
  { "=", BINOP_EQUAL, PREC_EQUAL, 0 },
  { "/=", BINOP_NOTEQUAL, PREC_EQUAL, 0 },
  { "<=", BINOP_LEQ, PREC_ORDER, 0 },
  { ">=", BINOP_GEQ, PREC_ORDER, 0 },
  { ">", BINOP_GTR, PREC_ORDER, 0 },
  { "<", BINOP_LESS, PREC_ORDER, 0 },
  { ">>", BINOP_RSH, PREC_SHIFT, 0 },
  { "<<", BINOP_LSH, PREC_SHIFT, 0 },
  { "+", BINOP_ADD, PREC_ADD, 0 },
  { "-", BINOP_SUB, PREC_ADD, 0 },
  { "&", BINOP_CONCAT, PREC_ADD, 0 },
  { "*", BINOP_MUL, PREC_MUL, 0 },
  { "/", BINOP_DIV, PREC_MUL, 0 },
  { "rem", BINOP_REM, PREC_MUL, 0 },
  { "mod", BINOP_MOD, PREC_MUL, 0 },
  { "**", BINOP_EXP, PREC_REPEAT, 0 },
  { "@", BINOP_REPEAT, PREC_REPEAT, 0 },
  { "-", UNOP_NEG, PREC_PREFIX, 0 },
  { "+", UNOP_PLUS, PREC_PREFIX, 0 },
  { "not ", UNOP_LOGICAL_NOT, PREC_PREFIX, 0 },
  { "not ", UNOP_COMPLEMENT, PREC_PREFIX, 0 },
  { "abs ", UNOP_ABS, PREC_PREFIX, 0 },
  { ".all", UNOP_IND, PREC_SUFFIX, 1 },
  { "'access", UNOP_ADDR, PREC_SUFFIX, 1 },
  { "'size", (enum exp_opcode) OP_ATR_SIZE, PREC_SUFFIX, 1 },
  { nullptr, OP_NULL, PREC_NULL, 0 },
};

static const char ada_word_breaks[] = " \t\n!@#$%^&*()+=|~`}{[]\";:?/,-";

/* ------------------------------------------------------------------ */
/* Completion.  Names are offered in their decoded form; the word being
   completed may be a qualified name, since "." does not break words.  */

/* The completions of WORD, the tail of the Ada word that ends TEXT (a
   qualified name, "." not breaking words), in a new null-ended list the
   caller frees, or null when there are none: the decoded names of the
   symbols of the selected frame's blocks and of every symbol table's
   global and static blocks, of the partial symbols that match, and (CODE
   0) of the minimal symbols that begin with the folded word; only type
   names of type code CODE when it is not 0.  A word in angle brackets is
   matched verbatim against linkage names.  Each entry is cut to begin
   where WORD begins.  */
char **
ada_make_symbol_completion_list (const char *text, const char *word, int code)
{
  if (current_program_space == nullptr || text == nullptr || word == nullptr)
    return nullptr;
  /* The Ada word: back from the end of TEXT to a word-break character.
     The caller replaces only WORD, its tail.  */
  const char *start = text + strlen (text);
  while (start > text && strchr (ada_word_breaks, start[-1]) == nullptr)
    start--;
  size_t skip = word >= start ? (size_t) (word - start) : 0;
  /* What the user typed, as symbols are searched for.  */
  std::string typed = start;
  bool verbatim = !typed.empty () && typed[0] == '<';
  std::string wanted = verbatim ? typed.substr (1) : ada_name_fold (word);
  std::string encoded = verbatim ? wanted : ada_name_encode (wanted.c_str ());
  std::set<std::string> found;
  std::string prefixes[2] = { encoded, wanted };
  auto offer = [&] (const char *linkage) {
    if (linkage == nullptr)
      return;
    if (verbatim)
      {
	if (strncmp (linkage, wanted.c_str (), wanted.size ()) == 0)
	  found.insert ("<" + std::string (linkage) + ">");
	return;
      }
    const char *decoded = ada_name_decode (linkage);
    if (decoded[0] == '<')
      return;
    if (strncmp (decoded, wanted.c_str (), wanted.size ()) == 0)
      found.insert (decoded);
  };

  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	&& objfile->sf->qf->expand_symtabs_matching != nullptr)
      objfile->sf->qf->expand_symtabs_matching (
	objfile, nullptr,
	[] (const char *name, void *p) -> int {
	  /* The partial symbols may hold either form of the name.  */
	  const std::string *pre = static_cast<const std::string *> (p);
	  if (strncmp (name, pre[0].c_str (), pre[0].size ()) == 0)
	    return 1;
	  const char *decoded = ada_name_decode (name);
	  return strncmp (decoded, pre[1].c_str (), pre[1].size ()) == 0;
	},
	3, prefixes, nullptr);

  std::function<void (const char *)> offer_minsym = offer;
  if (code == 0)
    for (struct objfile *objfile = current_program_space->objfiles;
	 objfile != nullptr; objfile = objfile->next)
      minsym_iterate_objfile (
	objfile,
	[] (struct minimal_symbol *msym, void *p) -> int {
	  (*static_cast<std::function<void (const char *)> *> (p)) (
	    minsym_linkage_name (msym));
	  return 0;
	},
	&offer_minsym);

  auto offer_block = [&] (const struct block *block) {
    struct block_iterator iter;
    for (struct symbol *sym = block_iter_first (block, &iter); sym != nullptr;
	 sym = block_iter_next (&iter))
      {
	QUIT;
	if (code != 0
	    && (symbol_class (sym) != LOC_TYPEDEF
		|| TYPE_CODE (symbol_type (sym)) != code))
	  continue;
	offer (symbol_linkage_name (sym));
      }
  };
  for (const struct block *b = selected_frame_block (nullptr);
       b != nullptr && BLOCK_SUPERBLOCK (b) != nullptr;
       b = BLOCK_SUPERBLOCK (b))
    offer_block (b);
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
      if (s->primary && s->blockvector != nullptr)
	for (int b : { BV_GLOBAL, BV_STATIC })
	  offer_block (BLOCKVECTOR_BLOCK (s->blockvector, b));

  if (found.empty ())
    return nullptr;
  char **list = static_cast<char **> (
    common_xzalloc (sizeof (char *) * (found.size () + 1)));
  size_t i = 0;
  for (const std::string &name : found)
    list[i++] = mem_strdup (name.c_str () + std::min (skip, name.size ()));
  return list;
}

/* ------------------------------------------------------------------ */
/* The language record.  */

const char *
ada_word_break_characters (void)
{
  return ada_word_breaks;
}

/* Fill INFO with the primitive types of Ada on ARCH: integer,
   long_integer, short_integer, character (also the string character type),
   float, long_float, void, long_long_integer, long_long_float, natural,
   positive and system__address (a pointer type of its own), with ARCH's
   bool as the default boolean.  */
static void
ada_primitive_types_fill (struct kezarch *arch,
			  struct language_arch_info *info)
{
  const struct builtin_type *bt = builtin_type (arch);
  struct type **types = (struct type **) kezarch_obstack_zalloc (
    arch, 13 * sizeof (struct type *));
  types[0]
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 0, "integer");
  types[1]
    = arch_integer_type_new (arch, kezarch_long_bit (arch), 0, "long_integer");
  types[2] = arch_integer_type_new (arch, kezarch_short_bit (arch), 0,
				    "short_integer");
  types[3] = arch_integer_type_new (arch, 8, 0, "character");
  types[4] = arch_float_type (arch, kezarch_float_bit (arch), "float",
			      kezarch_float_format (arch));
  types[5] = arch_float_type (arch, kezarch_double_bit (arch), "long_float",
			      kezarch_double_format (arch));
  types[6] = bt->void_type;
  types[7] = arch_integer_type_new (arch, kezarch_long_long_bit (arch), 0,
				    "long_long_integer");
  types[8] = arch_float_type (arch, kezarch_double_bit (arch),
			      "long_long_float", kezarch_double_format (arch));
  types[9]
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 0, "natural");
  types[10]
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 0, "positive");
  struct type *void_1 = arch_type_new (arch, TYPE_CODE_VOID, 1, "void");
  /* A pointer type of its own, so that naming it leaves void * alone.  */
  struct type *address = arch_type_new (
    arch, TYPE_CODE_PTR, kezarch_ptr_bit (arch) / 8, "system__address");
  TYPE_TARGET_TYPE (address) = void_1;
  TYPE_UNSIGNED (address) = 1;
  types[11] = address;
  types[12] = nullptr;
  info->primitive_types = types;
  info->string_char_type = types[3];
  info->bool_type_symbol = nullptr;
  info->bool_type_default = bt->bool_type;
}

/* ------------------------------------------------------------------ */
/* Matching symbol names against Ada names.  */

int
ada_name_full_match (const char *sym_name, const char *name)
{
  size_t n = strlen (name);
  if (strncmp (sym_name, name, n) == 0 && ada_name_is_suffix (sym_name + n))
    return 1;
  return strncmp (sym_name, "_ada_", 5) == 0
	 && strncmp (sym_name + 5, name, n) == 0
	 && ada_name_is_suffix (sym_name + 5 + n);
}

int
ada_name_full_compare (const char *sym_name, const char *name)
{
  if (sym_name == nullptr || name == nullptr)
    return 1;
  return ada_name_full_match (sym_name, name) ? 0 : 1;
}

static bool
is_lower_digit (char c)
{
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

/* Whether NAME, a simple or partly qualified Ada name, matches the symbol
   name SYM_NAME without its full qualification: NAME equal to SYM_NAME
   from its start or from the start of one of its name components, followed
   only by a suffix the compiler adds, and (past the start) SYM_NAME
   decoding to a name without capitals.  Returns 0 for a match, 1 otherwise
   (also for a null or empty name).  */
int
ada_name_wild_match (const char *sym_name, const char *name)
{
  if (sym_name == nullptr || name == nullptr || name[0] == '\0')
    return 1;
  const char c = name[0];
  size_t i = 0;
  for (;;)
    {
      if (sym_name[i] == c)
	{
	  size_t j = 1;
	  while (name[j] != '\0' && sym_name[i + j] == name[j])
	    j++;
	  if (name[j] == '\0' && ada_name_is_suffix (sym_name + i + j))
	    {
	      if (i == 0)
		return 0;
	      const char *decoded = ada_name_decode (sym_name);
	      if (decoded[0] != '<'
		  && std::none_of (
		    decoded, decoded + strlen (decoded),
		    [] (char ch) { return ch >= 'A' && ch <= 'Z'; }))
		return 0;
	    }
	  size_t stop = i + j;
	  i = sym_name[stop - 1] == '_' ? stop - 1 : stop;
	}
      /* On to the next place where a name component may begin.  */
      for (;;)
	{
	  char ch = sym_name[i];
	  if (is_lower_digit (ch))
	    {
	      i++;
	      continue;
	    }
	  if (ch != '_')
	    return 1;
	  char next = sym_name[i + 1];
	  if (is_lower_digit (next))
	    {
	      if (i == 4 && strncmp (sym_name, "_ada", 4) == 0)
		{
		  i++;
		  break;
		}
	      i += 2;
	      continue;
	    }
	  if (next == '_'
	      && (is_lower_digit (sym_name[i + 2]) || sym_name[i + 2] == c)
	      && sym_name[i + 2] != '\0')
	    {
	      i += 2;
	      break;
	    }
	  return 1;
	}
    }
}

/* Compare the Ada names A and B, ignoring case when FOLD: white space or a
   parameter list in either compares them ignoring spaces, and A is equal
   to B when what follows in A is a suffix the compiler adds.  Returns 0
   for equal names, else the difference of the first characters that differ
   (negative when A sorts first).  */
int
ada_names_compare_with_case (const char *a, const char *b, int fold)
{
  auto lower = [fold] (char ch) {
    return fold ? (char) tolower ((unsigned char) ch) : ch;
  };
  while (*a != '\0' && *b != '\0')
    {
      if (isspace ((unsigned char) *a) || isspace ((unsigned char) *b))
	return names_compare_ignoring_space (a, b);
      if (lower (*a) != lower (*b))
	break;
      a++;
      b++;
    }
  if (*a == '(')
    return names_compare_ignoring_space (a, b);
  if (*a == '_' && *b == '\0')
    return ada_name_is_suffix (a) ? 0 : 1;
  if (*b == '(')
    return names_compare_ignoring_space (a, b);
  return (unsigned char) lower (*a) - (unsigned char) lower (*b);
}

int
ada_names_compare (const char *a, const char *b)
{
  int result = ada_names_compare_with_case (a, b, 1);
  return result != 0 ? result : ada_names_compare_with_case (a, b, 0);
}

symbol_compare_ftype *
ada_symbol_name_cmp_select (const char *name)
{
  if (strstr (name, "__") != nullptr)
    return ada_names_compare;
  return ada_name_wild_match;
}

/* ------------------------------------------------------------------ */
/* The outcomes of global look-ups, per program space.  */

struct ada_symbol_cache_entry
{
  std::string name;
  enum domain_enum domain;
  /* Null: the global search found nothing.  */
  struct symbol *sym;
  const struct block *block;
  struct ada_symbol_cache_entry *next;
};

enum
{
  ADA_SYMBOL_CACHE_BUCKETS = 1009
};

struct ada_symbol_cache
{
  /* The entries, whose addresses stay put while the cache lives.  */
  std::deque<ada_symbol_cache_entry> entries;
  struct ada_symbol_cache_entry *root[ADA_SYMBOL_CACHE_BUCKETS] = {};
  /* The object-file generation the entries belong to.  */
  unsigned int generation = 0;
};

/* Counts the changes of the object files: each one outdates every
   program space's cache.  */
static unsigned int ada_symbol_cache_generation;

static const struct pspace_slot_key *ada_symbol_cache_key;

static void
ada_symbol_cache_free (struct program_space *, void *data)
{
  delete (struct ada_symbol_cache *) data;
}

/* The cache of the current program space, made on first use; null
   without a program space.  */
static struct ada_symbol_cache *
ada_symbol_cache_get (void)
{
  if (current_program_space == nullptr)
    return nullptr;
  struct ada_symbol_cache *cache
    = (struct ada_symbol_cache *) pspace_slot_get (current_program_space,
						   ada_symbol_cache_key);
  if (cache == nullptr)
    {
      cache = new ada_symbol_cache;
      cache->generation = ada_symbol_cache_generation;
      pspace_slot_set (current_program_space, ada_symbol_cache_key, cache);
    }
  if (cache->generation != ada_symbol_cache_generation)
    {
      cache->entries.clear ();
      std::fill (std::begin (cache->root), std::end (cache->root), nullptr);
      cache->generation = ada_symbol_cache_generation;
    }
  return cache;
}

/* Forget every outcome: the object files changed.  */
static void
ada_symbol_cache_clear (struct objfile *)
{
  ada_symbol_cache_generation++;
}

static struct ada_symbol_cache_entry **
ada_symbol_cache_bucket (struct ada_symbol_cache *cache, const char *name)
{
  return &cache->root[minsym_hash (name) % ADA_SYMBOL_CACHE_BUCKETS];
}

/* Whether the cache knows the outcome for NAME in DOMAIN; *SYM and
   *BLOCK receive it (a null symbol when nothing was found).  */
static bool
ada_symbol_cache_find (const char *name, enum domain_enum domain,
		       struct symbol **sym, const struct block **block)
{
  struct ada_symbol_cache *cache = ada_symbol_cache_get ();
  if (cache == nullptr)
    return false;
  for (struct ada_symbol_cache_entry *e
       = *ada_symbol_cache_bucket (cache, name);
       e != nullptr; e = e->next)
    if (e->domain == domain && e->name == name)
      {
	*sym = e->sym;
	*block = e->block;
	return true;
      }
  return false;
}

/* Remember SYM (or that nothing was found, for a null SYM) as the
   outcome for NAME in DOMAIN.  A symbol is kept only when BLOCK is the
   global or static block of its symbol table: what a local block holds
   depends on where the look-up started.  */
static void
ada_symbol_cache_record (const char *name, enum domain_enum domain,
			 struct symbol *sym, const struct block *block)
{
  struct ada_symbol_cache *cache = ada_symbol_cache_get ();
  if (cache == nullptr)
    return;
  if (sym != nullptr)
    {
      struct symtab *st = symbol_symtab (sym);
      if (block == nullptr || st == nullptr || st->blockvector == nullptr
	  || (block != BLOCKVECTOR_BLOCK (st->blockvector, BV_GLOBAL)
	      && block != BLOCKVECTOR_BLOCK (st->blockvector, BV_STATIC)))
	return;
    }
  struct ada_symbol_cache_entry **bucket
    = ada_symbol_cache_bucket (cache, name);
  cache->entries.push_back ({ name, domain, sym, block, *bucket });
  *bucket = &cache->entries.back ();
}

/* The global or static block of SYM's symbol table that holds it.  */
static const struct block *
ada_symbol_outer_block (struct symbol *sym, const char *name,
			enum domain_enum domain)
{
  struct symtab *st = symbol_symtab (sym);
  if (st == nullptr || st->blockvector == nullptr)
    return nullptr;
  for (int b : { BV_GLOBAL, BV_STATIC })
    {
      const struct block *block = BLOCKVECTOR_BLOCK (st->blockvector, b);
      if (lookup_symbol_in_block (name, block, domain) == sym)
	return block;
    }
  return nullptr;
}

/* The cached look-up: the general look-up of C names (the encoded names
   are C names to it), answered from the cache when it was made before.  */
static struct symbol *
ada_cached_lookup (const char *name, const struct block *block,
		   enum domain_enum domain)
{
  struct symbol *sym;
  const struct block *found;
  if (ada_symbol_cache_find (name, domain, &sym, &found))
    return sym;
  sym = symbol_lookup_in_language (name, block, domain, language_c, nullptr);
  ada_symbol_cache_record (
    name, domain, sym,
    sym != nullptr ? ada_symbol_outer_block (sym, name, domain) : nullptr);
  return sym;
}

struct symbol *
ada_type_symbol_find (const char *name)
{
  struct symbol *sym = symbol_lookup_in_language (
    name, selected_frame_block (nullptr), VAR_DOMAIN, language_c, nullptr);
  if (sym != nullptr && symbol_class (sym) == LOC_TYPEDEF)
    return sym;
  return symbol_lookup_in_language (name, nullptr, STRUCT_DOMAIN, language_c,
				    nullptr);
}

struct type *
ada_type_find (const char *name)
{
  struct symbol *sym = ada_type_symbol_find (name);
  return sym != nullptr ? symbol_type (sym) : nullptr;
}

/* ------------------------------------------------------------------ */
/* The full search for the entities a name can denote.  */

/* The candidates of the search under way, valid until the next one.  */
static std::vector<ada_symbol_candidate> ada_candidate_stack;

/* Whether two types are the same entity of the program.  */
static bool
ada_types_equivalent (struct type *a, struct type *b)
{
  if (a == b)
    return true;
  if (a == nullptr || b == nullptr || TYPE_CODE (a) != TYPE_CODE (b)
      || (TYPE_CODE (a) != TYPE_CODE_STRUCT
	  && TYPE_CODE (a) != TYPE_CODE_ENUM))
    return false;
  const char *na
    = TYPE_NAME (a) != nullptr ? TYPE_NAME (a) : TYPE_TAG_NAME (a);
  const char *nb
    = TYPE_NAME (b) != nullptr ? TYPE_NAME (b) : TYPE_TAG_NAME (b);
  return na != nullptr && nb != nullptr && strcmp (na, nb) == 0;
}

/* Whether X says no more about its entity than Y does.  */
static bool
ada_symbol_no_better_defined (struct symbol *x, struct symbol *y)
{
  if (symbol_domain (x) != symbol_domain (y)
      || symbol_class (x) != symbol_class (y))
    return false;
  switch (symbol_class (x))
    {
    case LOC_UNDEF:
      return true;
    case LOC_CONST:
      return symbol_value_long (x) == symbol_value_long (y)
	     && ada_types_equivalent (symbol_type (x), symbol_type (y));
    case LOC_TYPEDEF:
      {
	struct type *tx = symbol_type (x), *ty = symbol_type (y);
	if (tx == nullptr || ty == nullptr || TYPE_CODE (tx) != TYPE_CODE (ty))
	  return false;
	if (ada_types_equivalent (tx, ty))
	  return true;
	const char *nx = symbol_linkage_name (x),
		   *ny = symbol_linkage_name (y);
	size_t len = strlen (nx);
	return strncmp (nx, ny, len) == 0
	       && strncmp (ny + len, "___XV", 5) == 0 && ny[len + 5] != '\0';
      }
    default:
      return false;
    }
}

/* Add SYM, found in BLOCK, unless a candidate already says as much.  */
static void
ada_candidate_add (struct symbol *sym, const struct block *block)
{
  for (size_t i = ada_candidate_stack.size (); i-- > 0;)
    {
      ada_symbol_candidate &t = ada_candidate_stack[i];
      if (t.symbol == sym || ada_symbol_no_better_defined (sym, t.symbol))
	return;
      if (ada_symbol_no_better_defined (t.symbol, sym))
	{
	  t.symbol = sym;
	  t.block = block;
	  return;
	}
    }
  ada_candidate_stack.push_back ({ sym, block });
}

static bool
ada_is_enum_literal_symbol (struct symbol *sym)
{
  return symbol_class (sym) == LOC_CONST && symbol_type (sym) != nullptr
	 && TYPE_CODE (symbol_type (sym)) == TYPE_CODE_ENUM;
}

static bool
ada_is_function_symbol (struct symbol *sym)
{
  return symbol_type (sym) != nullptr
	 && TYPE_CODE (symbol_type (sym)) == TYPE_CODE_FUNC;
}

/* Add the symbols of BLOCK that match NAME in DOMAIN; an argument counts
   only when nothing else matches.  Returns whether anything was added.  */
static bool
ada_block_candidates_add (const struct block *block, const char *name,
			  enum domain_enum domain, bool wild)
{
  size_t before = ada_candidate_stack.size ();
  auto pass = [&] (auto matches) {
    struct symbol *argument = nullptr;
    bool found = false;
    struct block_iterator iter;
    for (struct symbol *sym = block_iter_first (block, &iter); sym != nullptr;
	 sym = block_iter_next (&iter))
      {
	if (!symbol_domain_matches (symbol_language (sym), symbol_domain (sym),
				    domain)
	    || !matches (symbol_linkage_name (sym))
	    || symbol_class (sym) == LOC_UNRESOLVED)
	  continue;
	if (symbol_is_argument (sym))
	  {
	    argument = sym;
	    continue;
	  }
	found = true;
	ada_candidate_add (fixup_symbol_section (sym, nullptr), block);
      }
    if (!found && argument != nullptr)
      ada_candidate_add (fixup_symbol_section (argument, nullptr), block);
  };
  if (wild)
    pass (
      [name] (const char *s) { return ada_name_wild_match (s, name) == 0; });
  else
    {
      size_t n = strlen (name);
      pass ([name, n] (const char *s) {
	return strncmp (s, name, n) == 0 && ada_name_is_suffix (s + n);
      });
      pass ([name, n] (const char *s) {
	return strncmp (s, "_ada_", 5) == 0 && strncmp (s + 5, name, n) == 0
	       && ada_name_is_suffix (s + 5 + n);
      });
    }
  return ada_candidate_stack.size () > before;
}

struct ada_nonlocal_matcher
{
  const char *name;
  bool wild;
};

static int
ada_nonlocal_name_matches (const char *sym_name, void *data)
{
  auto *m = static_cast<ada_nonlocal_matcher *> (data);
  return m->wild ? ada_name_wild_match (sym_name, m->name) == 0
		 : ada_name_full_match (sym_name, m->name);
}

/* Add the symbols that match NAME in the global (or static) blocks of
   every object file.  The symbol-table readers first expand the units
   that hold a matching name; then each unit's block is searched as a
   whole.  */
static void
ada_nonlocal_candidates_add (const char *name, enum domain_enum domain,
			     bool global, bool wild)
{
  if (current_program_space == nullptr)
    return;
  ada_nonlocal_matcher matcher = { name, wild };
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	  && objfile->sf->qf->expand_symtabs_matching != nullptr)
	objfile->sf->qf->expand_symtabs_matching (
	  objfile, nullptr, ada_nonlocal_name_matches, 3, &matcher, nullptr);
      for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	{
	  if (quit_requested ())
	    raise_quit ();
	  if (!s->primary || s->blockvector == nullptr)
	    continue;
	  const struct block *block = BLOCKVECTOR_BLOCK (
	    s->blockvector, global ? BV_GLOBAL : BV_STATIC);
	  struct symbol *argument = nullptr;
	  bool found = false;
	  struct block_iterator iter;
	  for (struct symbol *sym = block_iter_first (block, &iter);
	       sym != nullptr; sym = block_iter_next (&iter))
	    {
	      if (!symbol_domain_matches (symbol_language (sym),
					  symbol_domain (sym), domain)
		  || !ada_nonlocal_name_matches (symbol_linkage_name (sym),
						 &matcher)
		  || symbol_class (sym) == LOC_UNRESOLVED)
		continue;
	      if (symbol_is_argument (sym))
		{
		  argument = sym;
		  continue;
		}
	      found = true;
	      ada_candidate_add (sym, block);
	    }
	  if (!found && argument != nullptr)
	    ada_candidate_add (argument, block);
	}
    }
}

/* Drop the candidates that repeat a better one: a stub type beside a
   complete one, a variable without debug information beside the one
   with, and enumeration literals of the same value in copies of one
   type.  */
static void
ada_extra_candidates_remove (std::vector<ada_symbol_candidate> &c)
{
  if (c.size () < 2)
    return;
  size_t i = 0;
  while (i < c.size ())
    {
      struct symbol *sym = c[i].symbol;
      const char *linkage = symbol_linkage_name (sym);
      struct type *type = symbol_type (sym);
      bool remove = false;
      for (size_t j = 0; j < c.size () && !remove; j++)
	{
	  if (j == i)
	    continue;
	  struct symbol *other = c[j].symbol;
	  const char *other_linkage = symbol_linkage_name (other);
	  if (linkage == nullptr || other_linkage == nullptr
	      || strcmp (linkage, other_linkage) != 0)
	    continue;
	  if (type != nullptr && TYPE_STUB (type)
	      && symbol_type (other) != nullptr
	      && !TYPE_STUB (symbol_type (other)))
	    remove = true;
	  else if (symbol_class (sym) == LOC_STATIC && type != nullptr
		   && TYPE_NAME (type) != nullptr
		   && strcmp (TYPE_NAME (type), "<variable, no debug info>")
			== 0
		   && symbol_class (other) == LOC_STATIC
		   && symbol_value_address (other)
			== symbol_value_address (sym))
	    remove = true;
	}
      if (remove)
	c.erase (c.begin () + i);
      else
	i++;
    }

  /* Copies of one enumeration type.  */
  if (c.size () < 2)
    return;
  struct type *first = symbol_type (c[0].symbol);
  for (const ada_symbol_candidate &k : c)
    {
      if (!ada_is_enum_literal_symbol (k.symbol)
	  || symbol_value_long (k.symbol) != symbol_value_long (c[0].symbol))
	return;
      struct type *t = symbol_type (k.symbol);
      if (TYPE_NFIELDS (t) != TYPE_NFIELDS (first))
	return;
      for (int f = 0; f < TYPE_NFIELDS (t); f++)
	if (TYPE_FIELD_ENUMVAL (t, f) != TYPE_FIELD_ENUMVAL (first, f))
	  return;
      const char *na = TYPE_NAME (t), *nb = TYPE_NAME (first);
      if (na == nullptr || nb == nullptr)
	return;
      int la = strlen (na), lb = strlen (nb);
      ada_name_strip_trailing_digits (na, &la);
      ada_name_strip_trailing_digits (nb, &lb);
      if (la != lb || strncmp (na, nb, la) != 0)
	return;
    }
  c.resize (1);
}

/* Whether the old-style renaming whose type is named TYPE_NAME is
   visible from the function named FUNCTION_NAME.  */
static bool
ada_old_renaming_visible (const char *type_name, const char *function_name)
{
  const char *xr = strstr (type_name, "___XR");
  if (xr == nullptr)
    return true;
  /* The scope: the type name up to its last "__" before "___XR".  */
  const char *scope_end = nullptr;
  for (const char *p = xr - 3; p >= type_name; p--)
    if (p[0] == '_' && p[1] == '_')
      {
	scope_end = p;
	break;
      }
  if (scope_end == nullptr)
    return true;
  std::string scope (type_name, scope_end - type_name);
  bool package
    = scope.find ("__") == std::string::npos
      && ada_cached_lookup (scope.c_str (), nullptr, VAR_DOMAIN) == nullptr
      && ada_cached_lookup (("_ada_" + scope).c_str (), nullptr, VAR_DOMAIN)
	   == nullptr;
  if (package)
    return true;
  if (strncmp (function_name, "_ada_", 5) == 0)
    function_name += 5;
  return strncmp (function_name, scope.c_str (), scope.size ()) == 0;
}

/* Drop the candidates that a renaming among them stands for, or the
   old-style renamings that are out of scope from BLOCK.  */
static void
ada_irrelevant_renamings_remove (std::vector<ada_symbol_candidate> &c,
				 const struct block *block)
{
  std::vector<bool> keep (c.size (), true);
  bool renaming_seen = false;
  for (size_t i = 0; i < c.size (); i++)
    {
      const char *name = symbol_linkage_name (c[i].symbol);
      const char *xr = name != nullptr ? strstr (name, "___XR") : nullptr;
      if (symbol_class (c[i].symbol) == LOC_TYPEDEF || xr == nullptr)
	continue;
      renaming_seen = true;
      size_t len = xr - name;
      for (size_t j = 0; j < c.size (); j++)
	if (j != i && c[j].block == c[i].block
	    && strncmp (symbol_linkage_name (c[j].symbol), name, len) == 0)
	  keep[j] = false;
    }
  if (renaming_seen)
    {
      std::vector<ada_symbol_candidate> kept;
      for (size_t i = 0; i < c.size (); i++)
	if (keep[i])
	  kept.push_back (c[i]);
      c = std::move (kept);
      return;
    }
  struct symbol *function
    = block != nullptr ? block_nearest_function (block) : nullptr;
  if (function == nullptr || symbol_linkage_name (function) == nullptr)
    return;
  const char *function_name = symbol_linkage_name (function);
  for (size_t i = c.size (); i-- > 0;)
    {
      struct symbol *sym = c[i].symbol;
      if (symbol_class (sym) != LOC_TYPEDEF || symbol_type (sym) == nullptr
	  || TYPE_NAME (symbol_type (sym)) == nullptr
	  || ada_renaming_decode (sym, nullptr, nullptr, nullptr)
	       == ADA_NOT_RENAMING)
	continue;
      if (!ada_old_renaming_visible (TYPE_NAME (symbol_type (sym)),
				     function_name))
	c.erase (c.begin () + i);
    }
}

/* Collect in the candidate stack, and in *OUT when OUT is not null, the
   symbols of DOMAIN that NAME0 names (wild matching for a name without
   "__", a "standard__" prefix searching the global scope only): those of
   BLOCK0 and, with FULL, of its enclosing blocks until one holds something
   other than functions and enumeration literals; then, when none were
   found (or with no block), the global and static symbols, by cache or by
   search, with the "_ada_" prefix tried for a full name.  With FULL, the
   outcome of a global search is cached (none, or the one symbol).  Extra
   candidates and renamings that do not apply in BLOCK0 are removed.
   Returns the number of candidates.  */
static int
ada_symbol_candidates_collect (const char *name0, const struct block *block0,
			       enum domain_enum domain, bool full,
			       std::vector<ada_symbol_candidate> *out)
{
  ada_candidate_stack.clear ();
  bool wild = strstr (name0, "__") == nullptr;
  const char *name = name0;
  bool global_searched = false;
  bool done = false;
  if (strncmp (name0, "standard__", 10) == 0)
    {
      name = name0 + 10;
      block0 = nullptr;
    }
  else if (block0 != nullptr)
    {
      for (const struct block *b = block0; b != nullptr;
	   b = full ? BLOCK_SUPERBLOCK (b) : nullptr)
	{
	  ada_block_candidates_add (b, name, domain, wild);
	  if (std::any_of (ada_candidate_stack.begin (),
			   ada_candidate_stack.end (),
			   [] (const ada_symbol_candidate &k) {
			     return !ada_is_function_symbol (k.symbol)
				    && !ada_is_enum_literal_symbol (k.symbol);
			   }))
	    break;
	}
      done = !ada_candidate_stack.empty () || !full;
    }
  if (!done)
    {
      global_searched = true;
      struct symbol *cached;
      const struct block *cached_block;
      if (ada_symbol_cache_find (name0, domain, &cached, &cached_block))
	{
	  if (cached != nullptr)
	    ada_candidate_add (cached, cached_block);
	  /* A cached outcome is recorded already.  */
	  global_searched = false;
	}
      else
	{
	  ada_nonlocal_candidates_add (name, domain, true, wild);
	  if (ada_candidate_stack.empty () && !wild)
	    ada_nonlocal_candidates_add (
	      ("_ada_" + std::string (name)).c_str (), domain, true, false);
	  if (ada_candidate_stack.empty ())
	    ada_nonlocal_candidates_add (name, domain, false, wild);
	}
    }
  ada_extra_candidates_remove (ada_candidate_stack);
  if (full && global_searched)
    {
      if (ada_candidate_stack.empty ())
	ada_symbol_cache_record (name0, domain, nullptr, nullptr);
      else if (ada_candidate_stack.size () == 1)
	ada_symbol_cache_record (name0, domain, ada_candidate_stack[0].symbol,
				 ada_candidate_stack[0].block);
    }
  ada_irrelevant_renamings_remove (ada_candidate_stack, block0);
  if (out != nullptr)
    *out = ada_candidate_stack;
  return (int) ada_candidate_stack.size ();
}

int
ada_symbol_candidates (const char *name, const struct block *block,
		       enum domain_enum domain,
		       std::vector<ada_symbol_candidate> *out)
{
  return ada_symbol_candidates_collect (name, block, domain, true, out);
}

void
ada_lookup_encoded_symbol (const char *name, const struct block *block,
			   enum domain_enum domain, ada_symbol_candidate *info)
{
  kez_assert (info != NULL);
  *info = { nullptr, nullptr };
  std::vector<ada_symbol_candidate> found;
  if (ada_symbol_candidates (name, block, domain, &found) == 0)
    return;
  *info = found[0];
  struct symtab *st = symbol_symtab (info->symbol);
  info->symbol = fixup_symbol_section (info->symbol,
				       st != nullptr ? st->objfile : nullptr);
}

struct symbol *
ada_symbol_lookup (const char *name, const struct block *block,
		   enum domain_enum domain, int *is_a_field_of_this)
{
  if (is_a_field_of_this != nullptr)
    *is_a_field_of_this = 0;
  std::string encoded = ada_name_encode (ada_name_fold (name));
  ada_symbol_candidate info;
  ada_lookup_encoded_symbol (encoded.c_str (), block, domain, &info);
  return info.symbol;
}

static struct symbol *
ada_symbol_lookup_nonlocal (const char *name, const struct block *block,
			    int domain)
{
  return ada_symbol_lookup (
    name, block != nullptr ? block_static_block (block) : nullptr,
    (enum domain_enum) domain, nullptr);
}

static void
ada_symbols_iterate (const struct block *block, const char *name, int domain,
		     language_symbol_found_ftype *callback, void *data)
{
  std::vector<ada_symbol_candidate> found;
  ada_symbol_candidates_collect (name, block, (enum domain_enum) domain, false,
				 &found);
  for (const ada_symbol_candidate &k : found)
    if (!callback (k.symbol, data))
      return;
}

/* The minimal symbol NAME (wild matching for a name without "__", a
   "standard__" prefix dropped) names, with its object file: the first
   match in the last object file that has one, solib trampolines left out;
   none when there is no program space or no match.  */
struct bound_minimal_symbol
ada_minsym_lookup (const char *name)
{
  struct bound_minimal_symbol result = { nullptr, nullptr };
  if (current_program_space == nullptr)
    return result;
  bool wild = strstr (name, "__") == nullptr;
  if (strncmp (name, "standard__", 10) == 0)
    name += 10;
  struct scan
  {
    const char *name;
    bool wild;
    struct minimal_symbol *found;
  } state = { name, wild, nullptr };
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      state.found = nullptr;
      minsym_iterate_objfile (
	objfile,
	[] (struct minimal_symbol *msym, void *data) -> int {
	  auto *s = static_cast<scan *> (data);
	  const char *linkage = minsym_linkage_name (msym);
	  if (linkage == nullptr
	      || minsym_kind (msym) == MINSYM_SOLIB_TRAMPOLINE)
	    return 0;
	  bool match = s->wild ? ada_name_wild_match (linkage, s->name) == 0
			       : ada_name_full_match (linkage, s->name);
	  if (!match)
	    return 0;
	  s->found = msym;
	  return 1;
	},
	&state);
      if (state.found != nullptr)
	result = { state.found, objfile };
    }
  return result;
}

/* ------------------------------------------------------------------ */
/* Renamings.  */

/* Whether SYM describes an Ada renaming, and of what kind (object,
   exception, package or subprogram): a variable whose name holds "___XR",
   or an enumeration type of one literal whose name does; the renamed
   entity follows the marker up to "___XE" and the renaming expression
   after it.  With ENTITY, LEN and EXPR (each may be null) set to the
   entity's text, its length and the expression.  Returns ADA_NOT_RENAMING
   for any other symbol.  */
enum ada_renaming_kind
ada_renaming_decode (struct symbol *sym, const char **entity, int *len,
		     const char **expr)
{
  const char *info;
  enum ada_renaming_kind kind;
  switch (symbol_class (sym))
    {
    case LOC_STATIC:
    case LOC_LOCAL:
    case LOC_OPTIMIZED_OUT:
    case LOC_COMPUTED:
      {
	const char *name = symbol_linkage_name (sym);
	info = name != nullptr ? strstr (name, "___XR") : nullptr;
	if (info == nullptr)
	  return ADA_NOT_RENAMING;
	switch (info[5])
	  {
	  case '_':
	    kind = ADA_OBJECT_RENAMING;
	    info += 6;
	    break;
	  case 'E':
	    kind = ADA_EXCEPTION_RENAMING;
	    info += 7;
	    break;
	  case 'P':
	    kind = ADA_PACKAGE_RENAMING;
	    info += 7;
	    break;
	  case 'S':
	    kind = ADA_SUBPROGRAM_RENAMING;
	    info += 7;
	    break;
	  default:
	    return ADA_NOT_RENAMING;
	  }
	break;
      }
    case LOC_TYPEDEF:
      {
	struct type *type = symbol_type (sym);
	if (type == nullptr || TYPE_CODE (type) != TYPE_CODE_ENUM
	    || TYPE_NFIELDS (type) != 1 || TYPE_NAME (type) == nullptr)
	  return ADA_NOT_RENAMING;
	const char *xr = strstr (TYPE_NAME (type), "___XR");
	if (xr == nullptr)
	  return ADA_NOT_RENAMING;
	switch (xr[5])
	  {
	  case '\0':
	  case '_':
	    kind = ADA_OBJECT_RENAMING;
	    break;
	  case 'E':
	    kind = ADA_EXCEPTION_RENAMING;
	    break;
	  case 'P':
	    kind = ADA_PACKAGE_RENAMING;
	    break;
	  case 'S':
	    kind = ADA_SUBPROGRAM_RENAMING;
	    break;
	  default:
	    return ADA_NOT_RENAMING;
	  }
	info = TYPE_FIELD_NAME (type, 0);
	if (info == nullptr)
	  return ADA_NOT_RENAMING;
	break;
      }
    default:
      return ADA_NOT_RENAMING;
    }
  const char *xe = strstr (info, "___XE");
  if (xe == nullptr || xe == info)
    return ADA_NOT_RENAMING;
  if (entity != nullptr)
    *entity = info;
  if (len != nullptr)
    *len = xe - info;
  if (expr != nullptr)
    *expr = xe + 5;
  return kind;
}

/* The symbol that records a renaming of SYM as seen from BLOCK: SYM itself
   when its name holds "___XR"; else the type symbol named
   "FUNCTION__NAME___XR" after the function around BLOCK (its suffixes and
   body markers dropped), or "NAME___XR" outside functions, or a type
   symbol NAME whose type's name holds "___XR".  Null when there is none.  */
struct symbol *
ada_renaming_symbol_find (struct symbol *sym, const struct block *block)
{
  const char *name = symbol_linkage_name (sym);
  if (name == nullptr)
    return nullptr;
  if (strstr (name, "___XR") != nullptr)
    return sym;
  struct symbol *function
    = block != nullptr ? block_nearest_function (block) : nullptr;
  std::string wanted;
  if (function != nullptr && symbol_linkage_name (function) != nullptr)
    {
      const char *fname = symbol_linkage_name (function);
      int len = ada_name_prefix_length (fname);
      ada_name_strip_trailing_digits (fname, &len);
      ada_name_strip_protected_suffix (fname, &len);
      /* A trailing "X" followed by "b" and "n" characters (the body and
	 nested-package markers).  */
      int k = len;
      while (k > 0 && (fname[k - 1] == 'b' || fname[k - 1] == 'n'))
	k--;
      if (k > 1 && k < len + 1 && fname[k - 1] == 'X'
	  && is_lower_digit (fname[k - 2]))
	len = k - 1;
      const char *start = fname;
      if (len > 5 && strncmp (fname, "_ada_", 5) == 0)
	{
	  start += 5;
	  len -= 5;
	}
      wanted = std::string (start, len) + "__" + name + "___XR";
    }
  else
    wanted = std::string (name) + "___XR";
  struct symbol *found = ada_type_symbol_find (wanted.c_str ());
  if (found != nullptr)
    return found;
  found = ada_type_symbol_find (name);
  if (found != nullptr && symbol_type (found) != nullptr
      && TYPE_NAME (symbol_type (found)) != nullptr
      && strstr (TYPE_NAME (symbol_type (found)), "___XR") != nullptr)
    return found;
  return nullptr;
}

/* The value of the variable SYM in FRAME: the value of the renamed
   entity's expression, parsed in FRAME's block, when SYM is a renaming
   there; otherwise as every language reads it.  */
static struct value *
ada_var_value_read (struct symbol *sym, struct stack_frame *frame)
{
  const struct block *block
    = frame != nullptr ? get_frame_block (frame, nullptr) : nullptr;
  struct symbol *renaming
    = block != nullptr ? ada_renaming_symbol_find (sym, block) : nullptr;
  if (renaming != nullptr && renaming != sym
      && ada_renaming_decode (renaming, nullptr, nullptr, nullptr)
	   != ADA_NOT_RENAMING)
    {
      const char *text = symbol_linkage_name (renaming);
      struct expression *exp
	= expression_parse_in_context (&text, 0, block, 0, nullptr);
      std::unique_ptr<struct expression, void (*) (void *)> owner (exp,
								   mem_free);
      return expression_evaluate (exp);
    }
  return default_read_var_value (sym, frame);
}

static int
ada_by_reference_never (struct type *)
{
  return 0;
}

/* The variable-object operations of Ada, when the machine interface is
   part of the program.  */

const struct language_descriptor ada_language_defn
  = { "ada",
      "Ada",
      language_ada,
      range_check_off,
      case_sensitive_on,
      array_row_major,
      macro_expansion_no,
      &ada_expression_ops,
      ada_parse,
      ada_expression_error,
      ada_post_parse_resolve,
      ada_char_print,
      ada_string_print,
      ada_char_emit_1,
      ada_print_type,
      ada_print_typedef,
      ada_value_contents_print,
      ada_value_top_print,
      ada_var_value_read,
      nullptr,
      nullptr,
      ada_symbol_lookup_nonlocal,
      complete_type_lookup_basic,
      ada_name_demangle,
      nullptr,
      ada_operator_table,
      0,
      1,
      ada_word_break_characters,
      ada_make_symbol_completion_list,
      ada_primitive_types_fill,
      ada_print_array_index,
      ada_by_reference_never,
      c_string_value_read,
      ada_symbol_name_cmp_select,
      ada_symbols_iterate,
      &ada_varobj_ops,
      LANG_MAGIC };

/* ------------------------------------------------------------------ */
/* The main program.  The binder leaves the name of the Ada main
   subprogram in a string of the program.  */

/* The name of the Ada main subprogram, from the string the binder leaves
   in the program (in a static buffer), or null when there is none.  */
const char *
ada_main_name (void)
{
  static std::string name;
  for (const char *symbol :
       { "__faldor_ada_main_program_name", "__gnat_ada_main_program_name" })
    {
      struct bound_minimal_symbol msym = minsym_lookup_name (symbol);
      if (msym.minsym == nullptr)
	continue;
      char *text = nullptr;
      int error = 0;
      target_read_string (bound_minsym_address (msym), &text, 1024, &error);
      bool found = text != nullptr && *text != '\0';
      if (found)
	name = text;
      mem_free (text);
      if (found)
	return name.c_str ();
    }
  return nullptr;
}

static const char *const ada_standard_exceptions[] = {
  "constraint_error",
  "program_error",
  "storage_error",
  "tasking_error",
};

/* ------------------------------------------------------------------ */
/* The program's exceptions.  */

static bool
ada_is_exception_symbol (struct symbol *sym)
{
  struct type *type = symbol_type (sym);
  if (type == nullptr || TYPE_NAME (type) == nullptr
      || strcmp (TYPE_NAME (type), "exception") != 0)
    return false;
  enum address_class aclass = symbol_class (sym);
  return aclass != LOC_TYPEDEF && aclass != LOC_BLOCK && aclass != LOC_CONST
	 && aclass != LOC_UNRESOLVED;
}

/* LIST sorted by name, then address, without duplicates.  */
static void
sort_exception_list (std::vector<ada_exc_info> &list)
{
  std::sort (list.begin (), list.end (),
	     [] (const ada_exc_info &a, const ada_exc_info &b) {
	       int c = strcmp (a.name, b.name);
	       return c != 0 ? c < 0 : a.address < b.address;
	     });
  list.erase (std::unique (list.begin (), list.end (),
			   [] (const ada_exc_info &a, const ada_exc_info &b) {
			     return strcmp (a.name, b.name) == 0
				    && a.address == b.address;
			   }),
	      list.end ());
}

/* The Ada exceptions of the program whose names match REGEXP (null or
   empty: all): the standard exceptions that have a minimal symbol, then
   those declared in the blocks of the selected frame out to its function,
   then the exceptions declared in the global and static blocks of every symbol
   table (the tables all read in), sorted by name and address without
   duplicates.  An invalid REGEXP raises "invalid regular expression".  */
std::vector<ada_exc_info>
ada_exception_names_collect (const char *regexp)
{
  regex_t re;
  bool have_re = regexp != nullptr && *regexp != '\0';
  if (have_re && regex_compile (&re, regexp, REG_EXTENDED | REG_NOSUB) != 0)
    raise_error ("invalid regular expression");
  auto matches = [&] (const char *name) {
    return !have_re || regexec (&re, name, 0, nullptr, 0) == 0;
  };
  std::vector<ada_exc_info> result;

  for (const char *name : ada_standard_exceptions)
    if (matches (name))
      {
	struct bound_minimal_symbol msym = minsym_lookup_name (name);
	if (msym.minsym != nullptr)
	  result.push_back ({ name, bound_minsym_address (msym) });
      }

  /* The exceptions visible from the selected frame: its blocks outward
     up to and including the enclosing function's.  */
  std::vector<ada_exc_info> locals;
  for (const struct block *b = selected_frame_block (nullptr); b != nullptr;
       b = BLOCK_SUPERBLOCK (b))
    {
      struct block_iterator iter;
      for (struct symbol *sym = block_iter_first (b, &iter); sym != nullptr;
	   sym = block_iter_next (&iter))
	if (ada_is_exception_symbol (sym)
	    && matches (symbol_display_name (sym)))
	  locals.push_back (
	    { symbol_display_name (sym),
	      SYMBOL_CLASS (sym) == LOC_STATIC ? sym->value.address : 0 });
      if (BLOCK_FUNCTION (b) != nullptr)
	break;
    }
  sort_exception_list (locals);
  result.insert (result.end (), locals.begin (), locals.end ());

  std::vector<ada_exc_info> globals;
  if (current_program_space != nullptr)
    for (struct objfile *objfile = current_program_space->objfiles;
	 objfile != nullptr; objfile = objfile->next)
      {
	if (objfile->sf != nullptr && objfile->sf->qf != nullptr
	    && objfile->sf->qf->expand_symtabs_matching != nullptr)
	  objfile->sf->qf->expand_symtabs_matching (
	    objfile, nullptr, [] (const char *, void *) -> int { return 1; },
	    0, nullptr, nullptr);
	for (struct symtab *s = objfile->symtabs; s != nullptr; s = s->next)
	  {
	    if (!s->primary || s->blockvector == nullptr)
	      continue;
	    for (int b : { BV_GLOBAL, BV_STATIC })
	      {
		const struct block *block
		  = BLOCKVECTOR_BLOCK (s->blockvector, b);
		struct block_iterator iter;
		for (struct symbol *sym = block_iter_first (block, &iter);
		     sym != nullptr; sym = block_iter_next (&iter))
		  {
		    if (!ada_is_exception_symbol (sym))
		      continue;
		    const char *natural = symbol_display_name (sym);
		    if (!matches (natural))
		      continue;
		    globals.push_back (
		      { natural, SYMBOL_CLASS (sym) == LOC_STATIC
				   ? sym->value.address
				   : 0 });
		  }
	      }
	  }
      }
  sort_exception_list (globals);
  result.insert (result.end (), globals.begin (), globals.end ());
  if (have_re)
    regfree (&re);
  return result;
}

static void
info_exceptions_command (char *regexp, int)
{
  std::vector<ada_exc_info> list = ada_exception_names_collect (regexp);
  if (regexp != nullptr && *regexp != '\0')
    stdout_printf_paged ("All Ada exceptions matching regular expression "
			 "\"%s\":\n",
			 regexp);
  else
    stdout_printf_paged ("All defined Ada exceptions:\n");
  for (const ada_exc_info &e : list)
    stdout_printf_paged ("%s: %s\n", e.name,
			 address_hex_text_full (e.address));
}

/* ------------------------------------------------------------------ */
/* Settings.  */

static struct cmd_list_element *set_ada_commands;
static struct cmd_list_element *show_ada_commands;
static void
set_ada_command (char *, int)
{
  stdout_printf_paged ("\"set ada\" must be followed by the name of a "
		       "setting.\n");
  print_cmd_help_list (set_ada_commands, "set ada ", COMMAND_ALL_CLASSES,
		       stdout_stream);
}

static void
show_ada_command (char *, int from_tty)
{
  print_show_list (show_ada_commands, from_tty, "show ada ");
}

const struct language_name_functions ada_language_names
  = { .canonical_name = ada_lookup_name_canonical,
      .decode = ada_name_decode,
      .symbol_decoded_name = ada_symbol_decoded_name,
      .main_name = ada_main_name };

/* Register the Ada language, the symbol cache of each program space
   (cleared when object files come and go), the "set ada" and "show ada"
   prefixes with "set ada trust-PAD-over-XVS", and "info exceptions".  */
void
_initialize_ada_lang (void)
{
  language_register (&ada_language_defn);
  ada_symbol_cache_key = pspace_slot_register (nullptr, ada_symbol_cache_free);
  observer_attach_new_objfile (ada_symbol_cache_clear);
  observer_attach_free_objfile (ada_symbol_cache_clear);

  install_prefix_cmd ("ada", COMMAND_NONE, set_ada_command,
		      "Prefix command for changing Ada-specfic settings",
		      &set_ada_commands, "set ada ", 0, &set_commands);
  install_prefix_cmd ("ada", COMMAND_NONE, show_ada_command,
		      "Generic command for showing Ada-specific settings.",
		      &show_ada_commands, "show ada ", 0, &show_commands);
  install_setshow_boolean_cmd (
    "trust-PAD-over-XVS", COMMAND_DATA, &trust_pad_setting,
    "Enable or disable an optimization trusting PAD types over XVS types",
    "Show whether an optimization trusting PAD types over XVS types is "
    "activated",
    "This is related to the encoding used by the FALDOR compiler.  The "
    "debugger\nshould normally trust the contents of PAD types, but "
    "certain older versions\nof FALDOR have a bug that sometimes causes "
    "the information in the PAD type\nto be incorrect.  Turning this "
    "setting \"off\" allows the debugger to\nwork around this bug.  It "
    "is always safe to turn this option \"off\", but\nthis incurs a "
    "slight performance penalty, so it is recommended to NOT change\nthis "
    "option to \"off\" unless necessary.",
    nullptr, nullptr, &set_ada_commands, &show_ada_commands);

  install_info_cmd ("exceptions", info_exceptions_command,
		    "List all Ada exception names.\n"
		    "If a regular expression is passed as an argument, only "
		    "those matching\nthe regular expression are listed.");
}
