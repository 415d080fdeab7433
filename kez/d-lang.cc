/* D: the language record "d", its primitive types, the demangler of D
   linkage names and the value printer that shows D's dynamic arrays as
   the arrays they stand for.  Parsing and everything else is shared with
   C.  */

#include "defs.h"
#include "init.h"
#include "d-lang.h"

#include "block.h"
#include "c-lang.h"
#include "expression.h"
#include "findvar.h"
#include "frame-values.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "minsyms.h"
#include "language-code.h"
#include "symtab.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

/* ------------------------------------------------------------------ */
/* The demangler.  */

namespace
{

/* One demangling: the linkage name and a position in it.  Every reader
   appends to OUT and returns false when the text is not a D mangling.  */
struct d_demangler
{
  // Stays at the start of the whole linkage name, "_D" included, because back_reference measures
  // its offsets against it; pos is what moves.
  const char *text;
  const char *pos;
  // Counts the qualified_name and type calls now open, and both give up past 64. A failing return
  // leaves it raised, which is fine because each caller passes the failure on and the whole
  // demangling ends.
  int depth = 0;

  bool qualified_name (std::string &out);
  bool identifier (std::string &out, bool &consumed_z);
  bool type (std::string &out);
  bool parameters (std::string &out);
  bool function_type (std::string &out);
  bool calling_convention (std::string &out);
  void attributes (std::string &out);
  bool back_reference (const char **target);
};

// These are the letters calling_convention consumes, so the two lists must stay in step: a letter
// added only here would make every name that uses it fail.
bool
is_function_marker (char c)
{
  return c == 'F' || c == 'U' || c == 'W' || c == 'V' || c == 'R';
}

/* A back reference "Q" followed by a base-26 number (upper-case letters
   for the leading digits, a lower-case letter last) names the text that
   many characters before the "Q".  */
bool
d_demangler::back_reference (const char **target)
{
  // The distance is counted from the "Q" itself, so its position is kept while p runs over the
  // digits.
  const char *q = pos;
  const char *p = pos + 1;
  long offset = 0;
  for (;;)
    {
      // For example "Qb" means 1 back and "QBa" means 1 * 26 + 0 = 26 back. The end of the string
      // is neither kind of letter and fails, so the scan cannot run past it.
      char c = *p++;
      if (c >= 'A' && c <= 'Z')
	offset = offset * 26 + (c - 'A');
      else if (c >= 'a' && c <= 'z')
	{
	  offset = offset * 26 + (c - 'a');
	  break;
	}
      else
	return false;
      // Stops a long run of upper-case letters before the multiplication can overflow; no valid
      // offset exceeds the length of the name.
      if (offset > (long) strlen (text))
	return false;
    }
  // Zero would name the "Q" itself, and more than q - text would point before the name.
  if (offset <= 0 || offset > q - text)
    return false;
  *target = q - offset;
  // The position moves only on success, and then to just after the reference, where reading goes
  // on once the caller has read the target.
  pos = p;
  return true;
}

/* An identifier: a decimal length and that many characters, with the
   special names shown in their D spelling.  */
bool
d_demangler::identifier (std::string &out, bool &consumed_z)
{
  consumed_z = false;
  char *end;
  // strtol would also take blanks or a sign, so qualified_name checks for a digit before it calls
  // here.
  long n = strtol (pos, &end, 10);
  // Rejects a length that runs past the end of the name, including one so large that strtol
  // saturates. The comparisons and the append below rely on this.
  if (n <= 0 || (long) strlen (end) < n)
    return false;
  pos = end;
  // Template instances are not decoded: the demangling fails as a whole instead of showing their
  // raw text.
  if (n > 4 && strncmp (pos, "__T", 3) == 0)
    return false;

  // Names in the second table carry a "Z" that the decimal length does not count. In "6__initZ"
  // the length is 6, but 7 characters are compared and skipped, and "init$" is shown.
  static const struct
  {
    const char *mangled;
    const char *shown;
  } plain[] = {
    {"__ctor", "this"}, {"__dtor", "~this"}, {"__postblit", "this(this)"},
  }, with_z[] = {
    {"__initZ", "init$"}, {"__ClassZ", "classinfo$"}, {"__vtblZ", "vtbl$"},
    {"__InterfaceZ", "interface$"}, {"__ModuleInfoZ", "moduleinfo$"},
  };
  for (const auto &s : plain)
    if (strncmp (pos, s.mangled, n) == 0)
      {
	out += s.shown;
	pos += n;
	return true;
      }
  for (const auto &s : with_z)
    if ((long) strlen (pos) >= n + 1 && strncmp (pos, s.mangled, n + 1) == 0)
      {
	out += s.shown;
	pos += n + 1;
	consumed_z = true;
	return true;
      }
  out.append (pos, n);
  pos += n;
  return true;
}

// Reads identifiers joined by dots, each with an optional function signature. "3foo3barFiZv" gives
// "foo.bar(int)": the return type "v" is read and dropped. For the variable "3foo3bari" the loop
// stops at "i", so its type is left unread and "foo.bar" is the result.
bool
d_demangler::qualified_name (std::string &out)
{
  if (++depth > 64)
    return false;
  bool first = true;
  while (isdigit ((unsigned char) *pos) || *pos == 'Q')
    {
      if (!first)
	out += '.';
      bool consumed_z;
      if (*pos == 'Q')
	{
	  const char *target;
	  if (!back_reference (&target))
	    return false;
	  // back_reference has already moved pos past the reference; that place is saved while the
	  // earlier identifier is read again.
	  const char *resume = pos;
	  pos = target;
	  // The target must be a plain identifier. A reference to another reference is refused, so
	  // this step cannot go round in a circle.
	  if (!isdigit ((unsigned char) *pos) || !identifier (out, consumed_z))
	    return false;
	  pos = resume;
	}
      else if (!identifier (out, consumed_z))
	return false;
      first = false;

      /* A function: its parameters are shown, its type is read.  */
      const char *p = pos;
      // Looks ahead with p only: "M" and "Mx" belong to the signature when a function marker
      // follows. Otherwise pos stays on the "M" and the loop ends.
      if (*p == 'M')
	{
	  ++p;
	  if (*p == 'x')
	    ++p;
	}
      if (is_function_marker (*p))
	{
	  pos = p;
	  // The calling convention and attributes have to be consumed to reach the parameters, but
	  // they are not part of the name shown.
	  std::string ignored;
	  if (!calling_convention (ignored))
	    return false;
	  attributes (ignored);
	  out += '(';
	  if (!parameters (out))
	    return false;
	  out += ')';
	  // A digit here starts a symbol nested in the function, with no return type between:
	  // "3fooFZ3bar" gives "foo().bar".
	  if (*pos != '\0' && !isdigit ((unsigned char) *pos))
	    {
	      std::string return_type;
	      if (!type (return_type))
		return false;
	    }
	}
    }
  --depth;
  // At least one identifier must have been read; an empty name is a failure.
  return !first;
}

bool
d_demangler::calling_convention (std::string &out)
{
  switch (*pos)
    {
    case '\0':
      return true;
    case 'F':
      break;
    case 'U':
      out += "extern(C) ";
      break;
    case 'W':
      out += "extern(Windows) ";
      break;
    case 'V':
      out += "extern(Pascal) ";
      break;
    case 'R':
      out += "extern(C++) ";
      break;
    default:
      return false;
    }
  ++pos;
  return true;
}

void
d_demangler::attributes (std::string &out)
{
  // Each attribute is an "N" and a letter, so "NaNb" gives "pure nothrow ".
  while (pos[0] == 'N' && pos[1] != '\0')
    {
      switch (pos[1])
	{
	case 'a':
	  out += "pure ";
	  break;
	case 'b':
	  out += "nothrow ";
	  break;
	case 'c':
	  out += "ref ";
	  break;
	case 'd':
	  out += "@property ";
	  break;
	case 'e':
	  out += "@trusted ";
	  break;
	case 'f':
	  out += "@safe ";
	  break;
	// "Ng" and "Nh" begin the types inout and __vector, so they belong to the first parameter.
	// Returning without moving pos leaves them for type.
	case 'g':
	case 'h':
	  return;
	default:
	  ++pos;
	  return;
	}
      pos += 2;
    }
}

// Reads up to and including the closing letter, or to the end of the string. "X" ties the dots to
// the last parameter, so "AiX" gives "int[]...", while "iY" gives "int, ..." and "iZ" gives just
// "int".
bool
d_demangler::parameters (std::string &out)
{
  bool first = true;
  while (*pos != '\0')
    {
      if (*pos == 'X')
	{
	  ++pos;
	  out += "...";
	  return true;
	}
      if (*pos == 'Y')
	{
	  ++pos;
	  out += ", ...";
	  return true;
	}
      if (*pos == 'Z')
	{
	  ++pos;
	  return true;
	}
      if (!first)
	out += ", ";
      first = false;
      // The storage letters come before the type, and "M" comes before "J", "K" or "L", so the two
      // tests run in this order: "MKi" gives "scope ref int".
      if (*pos == 'M')
	{
	  ++pos;
	  out += "scope ";
	}
      if (*pos == 'J')
	{
	  ++pos;
	  out += "out ";
	}
      else if (*pos == 'K')
	{
	  ++pos;
	  out += "ref ";
	}
      else if (*pos == 'L')
	{
	  ++pos;
	  out += "lazy ";
	}
      if (!type (out))
	return false;
    }
  return true;
}

bool
d_demangler::function_type (std::string &out)
{
  if (!calling_convention (out))
    return false;
  // The mangling puts attributes and parameters before the return type, but D shows the return
  // type first, so the parts are collected apart. "FNaiZv" becomes "void(int) pure ", and type
  // adds "function" or "delegate".
  std::string attrs, params, return_type;
  attributes (attrs);
  if (!parameters (params))
    return false;
  if (!type (return_type))
    return false;
  out += return_type;
  out += '(';
  out += params;
  out += ") ";
  out += attrs;
  return true;
}

// Appends the type at pos to out, calling itself for inner types and adding prefixes before and
// suffixes after. "PxAa" gives "const(char[])*". A string that ends where a type is due is
// accepted and adds nothing.
bool
d_demangler::type (std::string &out)
{
  if (*pos == '\0')
    return true;
  // This limit is also what ends a back reference into a type that contains it: in "PQb" the "Q"
  // leads back to the "P", which reads the "Q" again.
  if (++depth > 64)
    return false;
  bool ok = true;
  auto wrapped = [&] (const char *prefix, int skip) {
    pos += skip;
    out += prefix;
    ok = type (out);
    out += ')';
  };
  char c = *pos;
  switch (c)
    {
    case 'O':
      wrapped ("shared(", 1);
      break;
    case 'x':
      wrapped ("const(", 1);
      break;
    case 'y':
      wrapped ("immutable(", 1);
      break;
    case 'N':
      if (pos[1] == 'g')
	wrapped ("inout(", 2);
      else if (pos[1] == 'h' && pos[2] == 'G')
	wrapped ("__vector(", 2);
      else
	ok = false;
      break;
    case 'A':
      ++pos;
      ok = type (out);
      out += "[]";
      break;
    case 'G':
      {
	++pos;
	// The element count is copied as text and not converted, so its size does not matter: "G4i"
	// gives "int[4]".
	const char *digits = pos;
	while (isdigit ((unsigned char) *pos))
	  ++pos;
	std::string count (digits, pos - digits);
	ok = type (out);
	out += "[" + count + "]";
      }
      break;
    case 'H':
      {
	++pos;
	// The key is mangled first but shown last, so it is read into a string of its own: "HAai"
	// gives "int[char[]]".
	std::string key;
	ok = type (key) && type (out);
	out += "[" + key + "]";
      }
      break;
    case 'P':
      ++pos;
      ok = type (out);
      out += '*';
      break;
    case 'I':
    case 'C':
    case 'S':
    case 'E':
    case 'T':
      ++pos;
      ok = qualified_name (out);
      break;
    case 'D':
      ++pos;
      if (*pos != '\0')
	ok = function_type (out);
      out += "delegate";
      break;
    case 'F':
    case 'U':
    case 'W':
    case 'V':
    case 'R':
      ok = function_type (out);
      out += "function";
      break;
    case 'Q':
      {
	/* A back reference to a type mangled earlier.  */
	const char *target;
	// Works like the identifier reference in qualified_name: the earlier type is read again in
	// place, then pos returns to the text after the reference.
	if (!back_reference (&target))
	  ok = false;
	else
	  {
	    const char *resume = pos;
	    pos = target;
	    ok = *pos != 'Q' && type (out);
	    pos = resume;
	  }
      }
      break;
    default:
      {
	// The two tables run in parallel, a letter's index being the index of its name: "i" is at 6,
	// and names[6] is "int". An addition must go to the same place in both.
	static const char letters[] = "nvghstiklmfdeopjqrcbauw";
	static const char *const names[] = {
	  "none",  "void",   "byte",	"ubyte", "short",  "ushort",
	  "int",   "uint",   "long",	"ulong", "float",  "double",
	  "real",  "ifloat", "idouble", "ireal", "cfloat", "cdouble",
	  "creal", "bool",   "char",	"wchar", "dchar",
	};
	const char *found = strchr (letters, c);
	// strchr also finds the terminating null of letters, whose index would lie past the end of
	// names.
	if (c == '\0' || found == nullptr)
	  ok = false;
	else
	  {
	    out += names[found - letters];
	    ++pos;
	  }
      }
      break;
    }
  --depth;
  return ok;
}

} // namespace

// Returns a new string that the caller owns, or null when the name is not a D mangling or cannot
// be read.
char *
d_demangle_name (const char *mangled, int)
{
  if (mangled == nullptr || *mangled == '\0')
    return nullptr;
  // Tested before the "_D" prefix, which it shares: no length follows the prefix here, so
  // qualified_name would reject it.
  if (strcmp (mangled, "_Dmain") == 0)
    return mem_strdup ("D main");
  if (strncmp (mangled, "_D", 2) != 0)
    return nullptr;
  d_demangler d{ mangled, mangled + 2 };
  std::string out;
  if (!d.qualified_name (out))
    return nullptr;
  return mem_strdup (out.c_str ());
}

// Searches for the text d_demangle_name gives for "_Dmain", so the two spellings must agree. The
// result is a string constant, not to be freed.
const char *
d_main_program_name (void)
{
  if (minsym_lookup_by_name ("D main", nullptr, nullptr).minsym != nullptr)
    return "D main";
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Value printing.  */

/* Whether TYPE (typedefs resolved) is a D dynamic array: a structure of
   an integer "length" and a "ptr".  */
static int
d_is_dynamic_array (struct type *type)
{
  // Goes by shape alone: two fields, "length" then "ptr", in that order. The field types are
  // resolved here, but TYPE itself must already be. Names are tested for null before strcmp, since
  // a field may have none.
  return (
    TYPE_CODE (type) == TYPE_CODE_STRUCT && TYPE_NFIELDS (type) == 2
    && TYPE_CODE (check_typedef (TYPE_FIELD_TYPE (type, 0))) == TYPE_CODE_INT
    && TYPE_FIELD_NAME (type, 0) != nullptr
    && strcmp (TYPE_FIELD_NAME (type, 0), "length") == 0
    && TYPE_FIELD_NAME (type, 1) != nullptr
    && strcmp (TYPE_FIELD_NAME (type, 1), "ptr") == 0
    && TYPE_CODE (check_typedef (TYPE_FIELD_TYPE (type, 1))) == TYPE_CODE_PTR);
}

void
d_value_printer (struct type *type, const kez_byte *valaddr,
		 int embedded_offset, CORE_ADDR address,
		 struct ui_file *stream, int recurse, const struct value *val,
		 const struct value_print_options *options)
{
  struct type *real = check_typedef (type);
  // The pointer and length are followed only when all their bits are valid in VAL; otherwise the C
  // printer below shows the structure as it stands.
  if (d_is_dynamic_array (real)
      && (val == nullptr
	  || value_bits_are_valid (
	    val, (LONGEST) KEZ_TARGET_CHAR_BIT * embedded_offset,
	    (LONGEST) KEZ_TARGET_CHAR_BIT * TYPE_LENGTH (real))))
    {
      LONGEST length = field_bits_to_long (real, valaddr + embedded_offset, 0);
      struct type *ptr_type = check_typedef (TYPE_FIELD_TYPE (real, 1));
      // The field position is in bits and the buffer is indexed in bytes: a pointer at bit 64 is
      // read 8 bytes into the structure.
      CORE_ADDR addr = typed_bytes_to_address (
	ptr_type, valaddr + embedded_offset + TYPE_FIELD_BITPOS (real, 1) / 8);
      struct type *elt = check_typedef (TYPE_TARGET_TYPE (ptr_type));
      // Bounds are inclusive: a length of 3 gives the range 0 to 2, and a length of 0 gives 0 to
      // -1, an empty array.
      struct type *array = array_type_for_range (elt, 0, length - 1);
      struct value *v = value_at_address (array, addr);
      // The new value has an array type, so this second call fails the dynamic-array test and goes
      // on to the C printer; it does not recurse further.
      d_value_printer (value_type (v), value_contents_for_printing_const (v),
		       value_embedded_offset_of (v),
		       value_location_address (v), stream, recurse + 1, v,
		       options);
      return;
    }
  c_print_contents (type, valaddr, embedded_offset, address, stream, recurse,
		    val, options);
}

/* ------------------------------------------------------------------ */
/* The primitive types and the record.  */

static void
d_language_arch_setup (struct kezarch *arch, struct language_arch_info *info)
{
  // Types used more than once, or changed after creation, are made before the list: the two byte
  // types need their flag set, and the floating types are also the parts of the complex ones.
  struct type *byte_type = arch_integer_type_new (arch, 8, 0, "byte");
  byte_type->instance_flags |= TYPE_NOTTEXT;
  struct type *ubyte_type = arch_integer_type_new (arch, 8, 1, "ubyte");
  ubyte_type->instance_flags |= TYPE_NOTTEXT;
  struct type *float_type = arch_float_type (
    arch, kezarch_float_bit (arch), "float", kezarch_float_format (arch));
  struct type *double_type = arch_float_type (
    arch, kezarch_double_bit (arch), "double", kezarch_double_format (arch));
  struct type *real_type
    = arch_float_type (arch, kezarch_long_double_bit (arch), "real",
		       kezarch_long_double_format (arch));
  struct type *bool_type = arch_bool_type_new (arch, 8, 1, "bool");
  struct type *list[] = {
    arch_type_new (arch, TYPE_CODE_VOID, 1, "void"),
    bool_type,
    byte_type,
    ubyte_type,
    arch_integer_type_new (arch, 16, 0, "short"),
    arch_integer_type_new (arch, 16, 1, "ushort"),
    arch_integer_type_new (arch, 32, 0, "int"),
    arch_integer_type_new (arch, 32, 1, "uint"),
    arch_integer_type_new (arch, 64, 0, "long"),
    arch_integer_type_new (arch, 64, 1, "ulong"),
    arch_integer_type_new (arch, 128, 0, "cent"),
    arch_integer_type_new (arch, 128, 1, "ucent"),
    float_type,
    double_type,
    real_type,
    arch_float_type (arch, kezarch_float_bit (arch), "ifloat",
		     kezarch_float_format (arch)),
    arch_float_type (arch, kezarch_double_bit (arch), "idouble",
		     kezarch_double_format (arch)),
    arch_float_type (arch, kezarch_long_double_bit (arch), "ireal",
		     kezarch_long_double_format (arch)),
    arch_complex_type_new (arch, "cfloat", float_type),
    arch_complex_type_new (arch, "cdouble", double_type),
    arch_complex_type_new (arch, "creal", real_type),
    arch_char_type_new (arch, 8, 1, "char"),
    arch_char_type_new (arch, 16, 1, "wchar"),
    arch_char_type_new (arch, 32, 1, "dchar"),
  };
  const int count = (int) (sizeof list / sizeof list[0]);
  // The list above is local to this call, so its pointers are copied to storage of the
  // architecture, with one more entry for the null that ends the table.
  struct type **types = (struct type **) kezarch_obstack_zalloc (
    arch, (count + 1) * sizeof (struct type *));
  for (int i = 0; i < count; ++i)
    types[i] = list[i];
  types[count] = nullptr;
  info->primitive_types = types;
  // Index 21 is "char" in the list above. Inserting or removing an entry before it means changing
  // this number too.
  info->string_char_type = list[21];
  info->bool_type_symbol = "bool";
  info->bool_type_default = bool_type;
}

/* Names not found in the blocks are looked up as written, then in the
   modules enclosing the current function, innermost first: the compiler
   describes a module's variables by their qualified names.  */
static struct symbol *
d_nonlocal_symbol_search (const char *name, const struct block *block,
			  int domain)
{
  struct symbol *sym
    = symbol_lookup_nonlocal_basic (name, block, (enum domain_enum) domain);
  if (sym != nullptr || block == nullptr)
    return sym;
  // An inner block has no function of its own, so the search climbs to the nearest enclosing block
  // that has one. Without one there is no module to try.
  const struct block *b = block;
  while (b != nullptr && BLOCK_FUNCTION (b) == nullptr)
    b = BLOCK_SUPERBLOCK (b);
  if (b == nullptr)
    return nullptr;
  // Each round cuts the scope at its last dot. In a function "pkg.mod.fun", the name "x" is tried
  // as "pkg.mod.x" and then "pkg.x"; the loop ends when no dot is left.
  std::string scope = symbol_display_name (BLOCK_FUNCTION (b));
  for (size_t dot = scope.rfind ('.'); dot != std::string::npos;
       dot = scope.rfind ('.'))
    {
      scope.resize (dot);
      std::string qualified = scope + "." + name;
      sym = symbol_lookup_nonlocal_basic (qualified.c_str (), block,
					  (enum domain_enum) domain);
      if (sym != nullptr)
	return sym;
    }
  return nullptr;
}

// The initializer is positional, so its entries must keep the order of the fields of
// language_descriptor. D supplies the value printer, the nonlocal symbol search, the demangler and
// the primitive types; parsing, expression handling and the other printing come from C.
const struct language_descriptor d_language_defn
  = { "d",
      "D",
      language_d,
      range_check_off,
      case_sensitive_on,
      array_row_major,
      macro_expansion_no,
      &c_expression_ops,
      c_parse,
      c_expression_error,
      post_parser_none,
      c_print_char_literal,
      c_print_string_literal,
      c_put_escaped_char,
      c_print_type,
      c_print_typedef_decl,
      d_value_printer,
      c_print_value_top,
      default_read_var_value,
      nullptr,
      "this",
      d_nonlocal_symbol_search,
      complete_type_lookup_basic,
      d_demangle_name,
      nullptr,
      c_operator_table_without_plus,
      1,
      0,
      default_word_break_chars,
      symbol_completion_list_default,
      d_language_arch_setup,
      default_print_array_index,
      language_pass_by_reference_never,
      c_string_value_read,
      nullptr,
      language_symbols_iterate_default,
      nullptr,
      LANG_MAGIC };

// Uses the same demangler as the record above, and adds the main program's name, which the record
// has no entry for.
const struct language_name_functions d_language_names
  = { .demangle = d_demangle_name, .main_name = d_main_program_name };

void
_initialize_d_lang (void)
{
  language_register (&d_language_defn);
}
