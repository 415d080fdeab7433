/* Go: the language record "go", its primitive types, the unpacking of Go
   linkage names, the packages of symbols and blocks, the main program's
   name and the printing of Go strings.  Everything else is shared with
   C.  */

#include "defs.h"
#include "init.h"
#include "go-lang.h"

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
#include "symbol.h"
#include "language-code.h"
#include "symtab.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

/* ------------------------------------------------------------------ */
/* Linkage names.  */

/* Cut NAME at its last dot: the object follows it, the package is the
   component before it (or everything before it when there is no further
   dot).  */
static void
unpack_package_and_object (char *name, const char **packagep,
			   const char **objectp)
{
  // The cut is made in place, so NAME must be writable and both results point into it. Ending the
  // string at the last dot first lets the second search find the dot before it: "go.main.f" gives
  // object "f" and package "main".
  char *last_dot = strrchr (name, '.');
  kez_assert (last_dot != NULL);
  *objectp = last_dot + 1;
  *last_dot = '\0';
  char *dot = strrchr (name, '.');
  *packagep = dot != nullptr ? dot + 1 : name;
}

// Works in three steps: fixed names first, then checks that turn away anything not shaped like a
// Go name, then cuts in a private copy. The results are cleared at the start, so a null
// *METHOD_TYPE_OBJECTP after success means a plain function.
char *
unpack_mangled_go_symbol (const char *mangled, const char **packagep,
			  const char **objectp,
			  const char **method_type_packagep,
			  const char **method_type_objectp,
			  int *method_type_is_pointerp)
{
  *packagep = *objectp = nullptr;
  *method_type_packagep = *method_type_objectp = nullptr;
  *method_type_is_pointerp = 0;

  // This name has neither a dot nor a known prefix, so the checks further down would refuse it; it
  // becomes package "main", object "init".
  if (strcmp (mangled, "__go_init_main") == 0)
    {
      char *copy = mem_strdup ("main");
      *packagep = copy;
      *objectp = "init";
      return copy;
    }
  // This name also lacks the prefix. Package and object are the same word, so both point at one
  // copy and the caller still has one string to free.
  if (strcmp (mangled, "main.main") == 0)
    {
      char *copy = mem_strdup ("main");
      *packagep = copy;
      *objectp = copy;
      return copy;
    }

  if (strncmp (mangled, "go.", 3) != 0 && strncmp (mangled, "libgo_", 6) != 0)
    return nullptr;
  // In ELF symbol names "@" introduces a version; such names are not unpacked.
  if (strchr (mangled, '@') != nullptr)
    return nullptr;
  // At least two dots are required, one for the prefix and one between package and object:
  // "go.main" is refused, "go.main.f" goes on.
  const char *first_dot = strchr (mangled, '.');
  if (first_dot == nullptr || strchr (first_dot + 1, '.') == nullptr)
    return nullptr;
  // A final dot would leave an empty object. The prefix check has already ensured that the name is
  // not empty, so len - 1 is a valid index.
  size_t len = strlen (mangled);
  if (mangled[len - 1] == '.')
    return nullptr;
  // Two dots in a row at the end, as in "go..f", would leave an empty package.
  const char *last_dot = strrchr (mangled, '.');
  if (last_dot > mangled && last_dot[-1] == '.')
    return nullptr;

  char *buf = mem_strdup (mangled);
  char *method_start = nullptr;
  int is_pointer = 0;

  /* A method receiver suffix: ".N<len>_<pkg>.<type>" or ".pN<len>_..."
     whose number is the length of the text after the "_".  */
  for (char *p = buf + len - 1; p > buf; --p)
    {
      // The scan runs backwards looking for a digit followed by "_". Anything that fails a later
      // test only moves the scan further left, so a type name such as "T2_x" does not hide the
      // real suffix before it.
      if (!(isdigit ((unsigned char) p[-1]) && p[0] == '_'))
	continue;
      // digits_end stays on the "_", so the receiver text starts one character later, while q
      // moves back to the first digit.
      char *digits_end = p;
      char *q = p - 1;
      while (q > buf && isdigit ((unsigned char) q[-1]))
	--q;
      if (q == buf || q[-1] != 'N')
	continue;
      char *n = q - 1;
      char *dot;
      int pointer;
      if (n > buf && n[-1] == '.')
	{
	  dot = n - 1;
	  pointer = 0;
	}
      else if (n - 1 > buf && n[-1] == 'p' && n[-2] == '.')
	{
	  dot = n - 2;
	  pointer = 1;
	}
      else
	continue;
      // strtol stops at the "_". In "go.main.Get.pN9_main.Type" the number 9 equals the length of
      // "main.Type", which confirms the suffix; with any other number the text is taken as part of
      // an ordinary name.
      long count = strtol (q, nullptr, 10);
      if (count != (long) strlen (digits_end + 1))
	continue;
      // Cutting here would leave no method name in front of the suffix, so the search ends and the
      // whole name is treated as a plain function's.
      if (dot == buf || dot[-1] == '.')
	break;
      method_start = dot;
      is_pointer = pointer;
      break;
    }

  if (method_start != nullptr)
    {
      // The "_" has to be found before the NUL is written at method_start, because a search from
      // there would then see an empty string. Only digits and the "N" or "pN" marker come before
      // it, so the first "_" is the right one.
      char *receiver = strchr (method_start, '_') + 1;
      unpack_package_and_object (receiver, method_type_packagep,
				 method_type_objectp);
      *method_type_is_pointerp = is_pointer;
      *method_start = '\0';
    }
  // With the receiver suffix cut off, the last dot is now the one before the method or function
  // name.
  unpack_package_and_object (buf, packagep, objectp);
  return buf;
}

// The options argument is ignored. A null name or one that the unpacking refuses gives null;
// otherwise the caller owns the returned string.
char *
go_demangle_name (const char *mangled, int)
{
  if (mangled == nullptr)
    return nullptr;
  const char *package, *object, *method_package, *method_object;
  int is_pointer;
  char *buf = unpack_mangled_go_symbol (
    mangled, &package, &object, &method_package, &method_object, &is_pointer);
  if (buf == nullptr)
    return nullptr;
  std::string out;
  // A receiver object marks a method. "go.main.Get.pN9_main.Type" becomes "(*main.Type).Get", the
  // same name with "N9" becomes "main.Type.Get", and the plain "go.main.f" becomes "main.f".
  if (method_object != nullptr)
    {
      if (is_pointer)
	out = std::string ("(*") + method_package + "." + method_object + ")."
	      + object;
      else
	out
	  = std::string (method_package) + "." + method_object + "." + object;
    }
  else
    out = std::string (package) + "." + object;
  // The pieces point into buf, so it can be freed only once the text has been put together.
  mem_free (buf);
  return mem_strdup (out.c_str ());
}

// Tries the prefixed form first and falls back on the text before the first dot. The symbol must
// be a Go one, or the assertion fails; the caller frees the result.
char *
go_symbol_package_name (const struct symbol *sym)
{
  kez_assert (SYMBOL_LANGUAGE (sym) == language_go);
  const char *linkage = symbol_linkage_name (sym);
  const char *package, *object, *method_package, *method_object;
  int is_pointer;
  char *buf = unpack_mangled_go_symbol (
    linkage, &package, &object, &method_package, &method_object, &is_pointer);
  if (buf != nullptr)
    {
      // The package has to be copied out before buf, which holds it, is freed.
      char *result = package != nullptr ? mem_strdup (package) : nullptr;
      mem_free (buf);
      return result;
    }
  /* The compiler on this system names functions "package.name" (and
     methods "package.Type.name") without a "go." prefix.  */
  const char *dot = strchr (linkage, '.');
  // Without a dot, or with nothing before it, there is no package to name. Otherwise "main.T.Get"
  // gives "main", whether or not a type name follows.
  if (dot == nullptr || dot == linkage)
    return nullptr;
  std::string result (linkage, dot - linkage);
  return mem_strdup (result.c_str ());
}

// Walks outwards from BLOCK and lets the nearest block with a function decide. If that function is
// not Go the answer is null, even when an outer one might be. A null BLOCK also gives null.
char *
go_package_of_block (const struct block *block)
{
  for (; block != nullptr; block = BLOCK_SUPERBLOCK (block))
    if (BLOCK_FUNCTION (block) != nullptr)
      {
	struct symbol *function = BLOCK_FUNCTION (block);
	// This test must come first, since go_symbol_package_name asserts that its symbol is a Go one.
	if (SYMBOL_LANGUAGE (function) != language_go)
	  return nullptr;
	return go_symbol_package_name (function);
      }
  return nullptr;
}

// The result is a string constant, so unlike the package names above it must not be freed.
const char *
go_main_program_find (void)
{
  if (minsym_lookup_by_name ("main.main", nullptr, nullptr).minsym != nullptr)
    return "main.main";
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Primitive types.  */

static const struct kezarch_data_key *go_type_data;

// Builds the per-architecture table that go_builtin_type indexes by enum go_type. It has one slot
// more than there are types; the zeroed allocation leaves that slot null after the last type.
static void *
go_builtin_types_init (struct kezarch *arch)
{
  struct type **t = (struct type **) kezarch_obstack_zalloc (
    arch, (nr_go_primitive_types + 1) * sizeof (struct type *));
  t[go_type_void] = arch_type_new (arch, TYPE_CODE_VOID, 1, "void");
  t[go_type_char] = arch_char_type_new (arch, 8, 1, "char");
  t[go_type_bool] = arch_bool_type_new (arch, 8, 0, "bool");
  // "int" and "uint" take their width from the architecture's int and "uintptr" from its pointers;
  // the types with a number in their name have that fixed width.
  t[go_type_int]
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 0, "int");
  t[go_type_uint]
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 1, "uint");
  t[go_type_uintptr]
    = arch_integer_type_new (arch, kezarch_ptr_bit (arch), 1, "uintptr");
  t[go_type_int8] = arch_integer_type_new (arch, 8, 0, "int8");
  t[go_type_int16] = arch_integer_type_new (arch, 16, 0, "int16");
  t[go_type_int32] = arch_integer_type_new (arch, 32, 0, "int32");
  t[go_type_int64] = arch_integer_type_new (arch, 64, 0, "int64");
  t[go_type_uint8] = arch_integer_type_new (arch, 8, 1, "uint8");
  t[go_type_uint16] = arch_integer_type_new (arch, 16, 1, "uint16");
  t[go_type_uint32] = arch_integer_type_new (arch, 32, 1, "uint32");
  t[go_type_uint64] = arch_integer_type_new (arch, 64, 1, "uint64");
  t[go_type_float32] = arch_float_type (arch, 32, "float32", nullptr);
  t[go_type_float64] = arch_float_type (arch, 64, "float64", nullptr);
  // The complex types are built from the float entries, so those must be filled in before this
  // point. A complex64 is a pair of float32 values, hence 2 * 32 bits.
  t[go_type_complex64]
    = arch_complex_type_new (arch, "complex64", t[go_type_float32]);
  t[go_type_complex128]
    = arch_complex_type_new (arch, "complex128", t[go_type_float64]);
  return t;
}

// WHICH is used directly as an index, so it must be a real type's enumerator;
// nr_go_primitive_types itself would yield the null entry.
struct type *
go_builtin_type (struct kezarch *arch, enum go_type which)
{
  struct type **t = (struct type **) kezarch_data (arch, go_type_data);
  return t[which];
}

// Hands out the architecture's own table, not a copy, so the language code and go_builtin_type
// work with the same type objects.
static void
go_primitive_types_fill (struct kezarch *arch, struct language_arch_info *info)
{
  struct type **t = (struct type **) kezarch_data (arch, go_type_data);
  info->primitive_types = t;
  info->string_char_type = t[go_type_char];
  info->bool_type_symbol = "bool";
  info->bool_type_default = t[go_type_bool];
}

/* ------------------------------------------------------------------ */
/* Printing.  */

/* Whether TYPE (typedefs resolved) is a Go string.  */
static int
go_is_string_type (struct type *type)
{
  // The caller has to resolve typedefs first, as a typedef would fail this test. Two shapes are
  // accepted below: a struct tagged "string", or an untagged or differently tagged one with
  // exactly the fields "__data" and "__length".
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    return 0;
  /* A struct named "string" is one only in the shape the string printer
     reads: the address of the bytes, then their count.  */
  if (TYPE_TAG_NAME (type) != nullptr
      && strcmp (TYPE_TAG_NAME (type), "string") == 0)
    return TYPE_NFIELDS (type) >= 2
	   && TYPE_CODE (check_typedef (TYPE_FIELD_TYPE (type, 0)))
		== TYPE_CODE_PTR
	   && TYPE_CODE (check_typedef (TYPE_FIELD_TYPE (type, 1)))
		== TYPE_CODE_INT;
  if (TYPE_NFIELDS (type) != 2)
    return 0;
  // A field may have no name, so each is tested for null before strcmp.
  if (TYPE_FIELD_NAME (type, 0) == nullptr
      || strcmp (TYPE_FIELD_NAME (type, 0), "__data") != 0
      || TYPE_FIELD_NAME (type, 1) == nullptr
      || strcmp (TYPE_FIELD_NAME (type, 1), "__length") != 0)
    return 0;
  struct type *data = check_typedef (TYPE_FIELD_TYPE (type, 0));
  if (TYPE_CODE (data) != TYPE_CODE_PTR)
    return 0;
  // A "__data" pointer counts only when it leads to one-byte integers named "uint8"; typedefs are
  // resolved before that name is compared.
  struct type *elt = check_typedef (TYPE_TARGET_TYPE (data));
  if (TYPE_CODE (elt) != TYPE_CODE_INT || TYPE_LENGTH (elt) != 1
      || TYPE_NAME (elt) == nullptr || strcmp (TYPE_NAME (elt), "uint8") != 0)
    return 0;
  return TYPE_CODE (check_typedef (TYPE_FIELD_TYPE (type, 1)))
	 == TYPE_CODE_INT;
}

// Relies on go_is_string_type having accepted TYPE: field 0 is read as the address and field 1 as
// the length, by position, which serves both accepted shapes.
static void
print_go_string (struct type *type, const kez_byte *valaddr,
		 int embedded_offset, struct ui_file *stream,
		 const struct value *val,
		 const struct value_print_options *options)
{
  struct kezarch *arch = type_owner_arch (type);
  struct type *elt = TYPE_TARGET_TYPE (TYPE_FIELD_TYPE (type, 0));
  LONGEST addr, length;
  // The fields are read from VALADDR but their availability is judged by VAL, so the two have to
  // describe the same bytes.
  kez_assert (val == nullptr
	      || valaddr == value_contents_for_printing_const (val));
  // A zero return means that the field has no readable value; printing stops with an error instead
  // of using an unset address.
  if (!unpack_value_field_as_long (type, valaddr, embedded_offset, 0, val,
				   &addr))
    raise_error ("Unable to read string address");
  if (!unpack_value_field_as_long (type, valaddr, embedded_offset, 1, val,
				   &length))
    raise_error ("Unable to read string length");
  // The address goes out before the length is checked, so it is shown even for a string whose
  // length is invalid.
  if (options->address_print)
    {
      stream_puts_paged (format_target_address (arch, (CORE_ADDR) addr),
			 stream);
      stream_puts_paged (" ", stream);
    }
  // A negative length, as an uninitialised variable may hold, is reported in the output and no
  // target memory is read.
  if (length < 0)
    {
      stream_printf_paged (stream, "<invalid length: %s>", plongest (length));
      return;
    }
  print_string_from_memory (elt, nullptr, (CORE_ADDR) addr, (int) length,
			    stream, options);
}

static void
go_print_contents (struct type *type, const kez_byte *valaddr,
		   int embedded_offset, CORE_ADDR address,
		   struct ui_file *stream, int recurse,
		   const struct value *val,
		   const struct value_print_options *options)
{
  // The resolved type is used only for the string test and the string printer. The C printer gets
  // the original TYPE, and with the raw option a string is left to it as an ordinary struct.
  struct type *real = check_typedef (type);
  if (go_is_string_type (real) && !options->raw)
    {
      print_go_string (real, valaddr, embedded_offset, stream, val, options);
      return;
    }
  c_print_contents (type, valaddr, embedded_offset, address, stream, recurse,
		    val, options);
}

static void
go_type_print (struct type *type, const char *varstring,
	       struct ui_file *stream, int show, int level, const void *flags)
{
  // With SHOW at zero or below a typedef is kept, so its own name can be printed.
  if (show > 0)
    type = check_typedef (type);
  // An array of characters is printed as "string" and VARSTRING is left out; other types go to the
  // C printer.
  if (TYPE_CODE (type) == TYPE_CODE_ARRAY
      && TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (type))) == TYPE_CODE_CHAR)
    {
      stream_puts_paged ("string", stream);
      return;
    }
  c_print_type (type, varstring, stream, show, level, flags);
}

/* ------------------------------------------------------------------ */
/* The record.  */

static const struct op_print go_operator_table[]
  = { C_BINARY_OPERATORS,
      { "@", BINOP_REPEAT, PREC_REPEAT, 0 },
      { "-", UNOP_NEG, PREC_PREFIX, 0 },
      { "!", UNOP_LOGICAL_NOT, PREC_PREFIX, 0 },
      { "^", UNOP_COMPLEMENT, PREC_PREFIX, 0 },
      { "*", UNOP_IND, PREC_PREFIX, 0 },
      { "&", UNOP_ADDR, PREC_PREFIX, 0 },
      { "unsafe.Sizeof ", UNOP_SIZEOF, PREC_PREFIX, 0 },
      { "++", UNOP_POSTINCREMENT, PREC_SUFFIX, 0 },
      { "--", UNOP_POSTDECREMENT, PREC_SUFFIX, 0 },
      { nullptr, OP_NULL, PREC_PREFIX, 0 } };

// The initializers are positional, so their order must follow the fields of struct
// language_descriptor. Go supplies its parser, demangler, type and value printers, operators and
// primitive types; most other printing entries are the C functions.
const struct language_descriptor go_language_defn
  = { "go",
      "Go",
      language_go,
      range_check_off,
      case_sensitive_on,
      array_row_major,
      macro_expansion_no,
      &c_expression_ops,
      go_parse,
      go_parse_error,
      post_parser_none,
      c_print_char_literal,
      c_print_string_literal,
      c_put_escaped_char,
      go_type_print,
      c_print_typedef_decl,
      go_print_contents,
      c_print_value_top,
      default_read_var_value,
      nullptr,
      nullptr,
      language_nonlocal_symbol_search_basic,
      complete_type_lookup_basic,
      go_demangle_name,
      nullptr,
      go_operator_table,
      1,
      0,
      default_word_break_chars,
      symbol_completion_list_default,
      go_primitive_types_fill,
      default_print_array_index,
      language_pass_by_reference_never,
      c_string_value_read,
      nullptr,
      language_symbols_iterate_default,
      nullptr,
      LANG_MAGIC };

const struct language_name_functions go_language_names
  = { .demangle = go_demangle_name, .main_name = go_main_program_find };

// go_builtin_type and go_primitive_types_fill look the table up by this key, so it has to be
// registered before either one runs.
void
_initialize_go_lang (void)
{
  go_type_data = kezarch_data_register_post (go_builtin_types_init);
  language_register (&go_language_defn);
}
