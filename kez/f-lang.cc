/* Fortran: the language record "fortran", its types, characters and
   strings, the type printer (declarations in Fortran's own form) and the
   value printer (arrays in nested parentheses, records between "( " and
   " )", logicals as .TRUE. and .FALSE.).  */

#include "defs.h"
#include "init.h"
#include "f-lang.h"

#include "c-lang.h"
#include "charset.h"
#include "cp-support.h"
#include "block.h"
#include "exceptions.h"
#include "expression.h"
#include "frame.h"
#include "findvar.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "language-setting.h"
#include "symbol.h"
#include "symtab.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"
#include "valprint.h"
#include "cli/cli-decode.h"
#include "value.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

/* ------------------------------------------------------------------ */
/* Types.  */

static const struct kezarch_data_key *fortran_type_data;

static void *
fortran_type_table_build (struct kezarch *arch)
{
  auto *t = (struct fortran_type_table *) kezarch_obstack_zalloc (
    arch, sizeof (struct fortran_type_table));
  t->character = arch_integer_type_new (arch, 8, 0, "character");
  t->integer
    = arch_integer_type_new (arch, kezarch_int_bit (arch), 0, "integer");
  t->integer_s2
    = arch_integer_type_new (arch, kezarch_short_bit (arch), 0, "integer*2");
  t->logical_s4
    = arch_bool_type_new (arch, kezarch_int_bit (arch), 1, "logical*4");
  t->logical_s1 = arch_bool_type_new (arch, 8, 1, "logical*1");
  t->logical_s2
    = arch_bool_type_new (arch, kezarch_short_bit (arch), 1, "logical*2");
  t->logical_s8
    = arch_bool_type_new (arch, kezarch_long_long_bit (arch), 1, "logical*8");
  t->real = arch_float_type (arch, kezarch_float_bit (arch), "real",
			     kezarch_float_format (arch));
  t->real_s8 = arch_float_type (arch, kezarch_double_bit (arch), "real*8",
				kezarch_double_format (arch));
  t->real_s16 = arch_float_type (arch, kezarch_long_double_bit (arch),
				 "real*16", kezarch_long_double_format (arch));
  t->complex_s8 = arch_complex_type_new (arch, "complex*8", t->real);
  t->complex_s16 = arch_complex_type_new (arch, "complex*16", t->real_s8);
  t->complex_s32 = arch_complex_type_new (arch, "complex*32", t->real_s16);
  t->void_type = arch_type_new (arch, TYPE_CODE_VOID, 1, "VOID");
  return t;
}

const struct fortran_type_table *
fortran_types (struct kezarch *arch)
{
  return (const struct fortran_type_table *) kezarch_data (arch,
							   fortran_type_data);
}

static void
fortran_arch_types_setup (struct kezarch *arch,
			  struct language_arch_info *info)
{
  const struct fortran_type_table *t = fortran_types (arch);
  struct type *list[] = {
    t->character,  t->logical_s4,  t->logical_s1, t->logical_s2,
    t->logical_s8, t->real,	   t->real_s8,	  t->real_s16,
    t->complex_s8, t->complex_s16, t->void_type,
  };
  const int count = (int) (sizeof list / sizeof list[0]);
  struct type **types = (struct type **) kezarch_obstack_zalloc (
    arch, (count + 1) * sizeof (struct type *));
  for (int i = 0; i < count; ++i)
    types[i] = list[i];
  info->primitive_types = types;
  info->string_char_type = t->character;
  info->bool_type_symbol = "logical";
  info->bool_type_default = t->logical_s2;
}

LONGEST
fortran_array_lower_bound (struct type *array_type)
{
  struct type *range = TYPE_INDEX_TYPE (check_typedef (array_type));
  if (TYPE_LOW_BOUND_KIND (range) != BOUND_CONST)
    raise_error ("Lower bound may not be '*' in F77");
  return TYPE_LOW_BOUND (range);
}

LONGEST
fortran_array_upper_bound (struct type *array_type)
{
  struct type *range = TYPE_INDEX_TYPE (check_typedef (array_type));
  if (TYPE_HIGH_BOUND_KIND (range) != BOUND_CONST)
    /* An assumed-size array: show one element.  */
    return fortran_array_lower_bound (array_type);
  return TYPE_HIGH_BOUND (range);
}

/* For an array or string whose elements are arrays or strings, fix the
   elements first; then the length is the bound range times the element's
   length.  */
static void
fortran_aggregate_length_fix (struct type *type)
{
  struct type *target = TYPE_TARGET_TYPE (type);
  if (TYPE_CODE (target) == TYPE_CODE_ARRAY
      || TYPE_CODE (target) == TYPE_CODE_STRING)
    fortran_aggregate_length_fix (target);
  LONGEST upper = fortran_array_upper_bound (type);
  LONGEST lower = fortran_array_lower_bound (type);
  TYPE_LENGTH (type)
    = (upper - lower + 1) * TYPE_LENGTH (check_typedef (target));
}

/* ------------------------------------------------------------------ */
/* Characters and strings.  */

static const char *
fortran_char_charset (struct type *type)
{
  switch (TYPE_LENGTH (type))
    {
    case 1:
      return current_target_charset (type_owner_arch (type));
    case 4:
      return kezarch_byte_order (type_owner_arch (type)) == BFD_ENDIAN_BIG
	       ? "UTF-32BE"
	       : "UTF-32LE";
    default:
      raise_error ("unrecognized character type");
    }
}

static void
fortran_char_emit (int c, struct type *type, struct ui_file *stream,
		   int quoter)
{
  emit_char_generic (c, type, stream, quoter, fortran_char_charset (type));
}

static void
fortran_char_print (int c, struct type *type, struct ui_file *stream)
{
  stream_puts_paged ("'", stream);
  current_language->emit_char (c, type, stream, '\'');
  stream_puts_paged ("'", stream);
}

static void
fortran_string_print (struct ui_file *stream, struct type *type,
		      const kez_byte *string, unsigned int length,
		      const char *encoding, int force_ellipses,
		      const struct value_print_options *options)
{
  if (TYPE_LENGTH (type) == 4)
    stream_puts_paged ("4_", stream);
  if (encoding == nullptr || *encoding == '\0')
    encoding = fortran_char_charset (type);
  print_string_generic (stream, type, string, length, encoding, force_ellipses,
			'\'', 0, options);
}

/* ------------------------------------------------------------------ */
/* The type printer.  */

static void fortran_type_body_print (struct type *type, struct ui_file *stream,
				     int show, int level);

static int
stops_at_name (struct type *type, int show)
{
  return type == nullptr || (TYPE_NAME (type) != nullptr && show <= 0);
}

static void
fortran_decl_prefix_print (struct type *type, struct ui_file *stream, int show,
			   int through_pointer)
{
  if (stops_at_name (type, show))
    return;
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
      fortran_decl_prefix_print (TYPE_TARGET_TYPE (type), stream, 0, 0);
      break;
    case TYPE_CODE_PTR:
      fortran_decl_prefix_print (TYPE_TARGET_TYPE (type), stream, 0, 1);
      break;
    case TYPE_CODE_FUNC:
      fortran_decl_prefix_print (TYPE_TARGET_TYPE (type), stream, 0, 0);
      if (through_pointer)
	stream_puts_paged ("(", stream);
      break;
    default:
      break;
    }
}

static void
fortran_decl_suffix_print (struct type *type, struct ui_file *stream, int show,
			   int through_pointer, int depth)
{
  if (stops_at_name (type, show))
    return;
  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
      {
	if (depth == 0)
	  stream_puts_paged ("(", stream);
	struct type *target = TYPE_TARGET_TYPE (type);
	if (TYPE_CODE (target) == TYPE_CODE_ARRAY)
	  fortran_decl_suffix_print (target, stream, 0, 0, depth + 1);
	struct type *range = TYPE_INDEX_TYPE (type);
	LONGEST lower = TYPE_LOW_BOUND_KIND (range) == BOUND_CONST
			  ? TYPE_LOW_BOUND (range)
			  : 1;
	if (lower != 1)
	  stream_printf_paged (stream, "%s:", plongest (lower));
	if (TYPE_HIGH_BOUND_KIND (range) == BOUND_CONST)
	  stream_printf_paged (stream, "%s",
			       plongest (TYPE_HIGH_BOUND (range)));
	else
	  stream_puts_paged ("*", stream);
	if (TYPE_CODE (target) != TYPE_CODE_ARRAY)
	  fortran_decl_suffix_print (target, stream, 0, 0, depth + 1);
	stream_puts_paged (depth > 0 ? "," : ")", stream);
      }
      break;
    case TYPE_CODE_FUNC:
      fortran_decl_suffix_print (TYPE_TARGET_TYPE (type), stream, 0,
				 through_pointer, depth);
      if (through_pointer)
	stream_puts_paged (")", stream);
      stream_puts_paged ("()", stream);
      break;
    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
      fortran_decl_suffix_print (TYPE_TARGET_TYPE (type), stream, 0, 1, depth);
      stream_puts_paged (")", stream);
      break;
    default:
      break;
    }
}

static void
print_indented (struct ui_file *stream, int level, const char *text)
{
  stream_printf_paged (stream, "%*s%s", level, "", text);
}

/* The derived types whose components are being printed: one met again
   among them holds itself (damaged debug information).  */
static std::vector<const void *> fortran_types_printing;

static void
fortran_type_body_print (struct type *type, struct ui_file *stream, int show,
			 int level)
{
  if (type == nullptr)
    {
      stream_puts_paged ("<type unknown>", stream);
      return;
    }
  if (show <= 0 && TYPE_NAME (type) != nullptr)
    {
      stream_puts_paged (TYPE_NAME (type), stream);
      return;
    }
  if (TYPE_CODE (type) != TYPE_CODE_TYPEDEF)
    type = check_typedef (type);
  /* A derived type is named by its tag: pointed to, it is not spelled out
     again, or a type holding a pointer to itself would never end.  */
  if (show <= 0
      && (TYPE_CODE (type) == TYPE_CODE_STRUCT
	  || TYPE_CODE (type) == TYPE_CODE_UNION)
      && TYPE_TAG_NAME (type) != nullptr)
    {
      print_indented (stream, level,
		      TYPE_CODE (type) == TYPE_CODE_UNION ? "Type, C_Union :: "
							  : "Type ");
      stream_puts_paged (TYPE_TAG_NAME (type), stream);
      return;
    }

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_TYPEDEF:
      fortran_type_body_print (TYPE_TARGET_TYPE (type), stream, 0, level);
      break;
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_FUNC:
      fortran_type_body_print (TYPE_TARGET_TYPE (type), stream, show, level);
      break;
    case TYPE_CODE_PTR:
      stream_puts_paged ("PTR TO -> ( ", stream);
      fortran_type_body_print (TYPE_TARGET_TYPE (type), stream, 0, level);
      break;
    case TYPE_CODE_REF:
      stream_puts_paged ("REF TO -> ( ", stream);
      fortran_type_body_print (TYPE_TARGET_TYPE (type), stream, 0, level);
      break;
    case TYPE_CODE_VOID:
      print_indented (stream, level, "VOID");
      break;
    case TYPE_CODE_UNDEF:
      print_indented (stream, level, "struct <unknown>");
      break;
    case TYPE_CODE_ERROR:
      print_indented (stream, level,
		      TYPE_NAME (type) != nullptr ? TYPE_NAME (type)
						  : "<error type>");
      break;
    case TYPE_CODE_RANGE:
      print_indented (stream, level, "<range type>");
      break;
    case TYPE_CODE_STRING:
      {
	struct type *range = TYPE_INDEX_TYPE (type);
	if (TYPE_HIGH_BOUND_KIND (range) == BOUND_CONST)
	  stream_printf_paged (stream, "%*scharacter*%s", level, "",
			       plongest (TYPE_HIGH_BOUND (range)));
	else
	  print_indented (stream, level, "character*(*)");
      }
      break;
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      {
	if (std::find (fortran_types_printing.begin (),
		       fortran_types_printing.end (), type->main)
	    != fortran_types_printing.end ())
	  {
	    print_indented (stream, level, "<cyclic type>");
	    break;
	  }
	fortran_types_printing.push_back (type->main);
	struct pop_on_exit
	{
	  ~pop_on_exit ()
	  {
	    fortran_types_printing.pop_back ();
	  }
	} pop;
	print_indented (
	  stream, level,
	  TYPE_CODE (type) == TYPE_CODE_UNION ? "Type, C_Union :: " : "Type ");
	if (TYPE_TAG_NAME (type) != nullptr)
	  stream_puts_paged (TYPE_TAG_NAME (type), stream);
	stream_puts_paged ("\n", stream);
	for (int i = 0; i < TYPE_NFIELDS (type); i++)
	  {
	    fortran_type_body_print (TYPE_FIELD_TYPE (type, i), stream, show,
				     level + 4);
	    stream_puts_paged (" :: ", stream);
	    stream_puts_paged (TYPE_FIELD_NAME (type, i) != nullptr
				 ? TYPE_FIELD_NAME (type, i)
				 : "",
			       stream);
	    fortran_decl_suffix_print (TYPE_FIELD_TYPE (type, i), stream, 0, 0,
				       0);
	    stream_puts_paged ("\n", stream);
	  }
	print_indented (stream, level, "End Type ");
	if (TYPE_TAG_NAME (type) != nullptr)
	  stream_puts_paged (TYPE_TAG_NAME (type), stream);
      }
      break;
    case TYPE_CODE_MODULE:
      stream_printf_paged (
	stream, "%*smodule %s", level, "",
	TYPE_TAG_NAME (type) != nullptr ? TYPE_TAG_NAME (type) : "");
      break;
    default:
      if ((TYPE_CODE (type) == TYPE_CODE_INT
	   || TYPE_CODE (type) == TYPE_CODE_CHAR)
	  && TYPE_NAME (type) != nullptr
	  && strcmp (TYPE_NAME (type), "char") == 0)
	{
	  print_indented (stream, level, "character");
	  break;
	}
      if (TYPE_NAME (type) == nullptr)
	raise_error ("Invalid type code (%d) in symbol table.",
		     (int) TYPE_CODE (type));
      print_indented (stream, level, TYPE_NAME (type));
      break;
    }
}

void
fortran_declaration_print (struct type *type, const char *varstring,
			   struct ui_file *stream, int show, int level,
			   const void *)
{
  fortran_type_body_print (type, stream, show, level);
  int has_name = varstring != nullptr && *varstring != '\0';
  if (type != nullptr)
    {
      enum type_code code = TYPE_CODE (type);
      if (has_name
	  || ((show > 0 || TYPE_NAME (type) == nullptr)
	      && (code == TYPE_CODE_PTR || code == TYPE_CODE_FUNC
		  || code == TYPE_CODE_METHOD || code == TYPE_CODE_ARRAY
		  || code == TYPE_CODE_REF)))
	stream_puts_paged (" ", stream);
    }
  fortran_decl_prefix_print (type, stream, show, 0);
  if (varstring != nullptr)
    {
      stream_puts_paged (varstring, stream);
      fortran_decl_suffix_print (type, stream, show, 0, 0);
    }
}

/* ------------------------------------------------------------------ */
/* The value printer.  */

enum
{
  max_fortran_dims = 7
};

struct fortran_dims
{
  LONGEST size[max_fortran_dims + 1];
  LONGEST stride[max_fortran_dims + 1];
  int ndims;
};

static void
fortran_array_dim_print (const struct fortran_dims &dims, int nss,
			 struct type *type, const kez_byte *valaddr,
			 int embedded_offset, CORE_ADDR address,
			 struct ui_file *stream, int recurse,
			 const struct value *val,
			 const struct value_print_options *options, int *elts)
{
  LONGEST size = dims.size[nss];
  LONGEST stride = dims.stride[nss];
  if (nss != dims.ndims)
    {
      struct type *elt = check_typedef (TYPE_TARGET_TYPE (type));
      LONGEST i;
      for (i = 0; i < size && *elts < (int) options->elements_limit; i++)
	{
	  stream_puts_paged ("( ", stream);
	  fortran_array_dim_print (
	    dims, nss + 1, elt, valaddr, embedded_offset + (int) (i * stride),
	    address, stream, recurse, val, options, elts);
	  stream_puts_paged (") ", stream);
	}
      if (*elts >= (int) options->elements_limit && i < size)
	stream_puts_paged ("...", stream);
      return;
    }
  struct type *elt = TYPE_TARGET_TYPE (type);
  for (LONGEST i = 0; i < size && *elts < (int) options->elements_limit;
       i++, (*elts)++)
    {
      QUIT;
      value_contents_print (elt, valaddr, embedded_offset + (int) (i * stride),
			    address, stream, recurse, val, options,
			    current_language);
      if (i != size - 1)
	stream_puts_paged (", ", stream);
      if (*elts == (int) options->elements_limit - 1 && i != size - 1)
	stream_puts_paged ("...", stream);
    }
}

static const struct print_decorations fortran_decorations = {
  "(", ",", ")", ".TRUE.", ".FALSE.", "VOID",
};

void
fortran_contents_print (struct type *type, const kez_byte *valaddr,
			int embedded_offset, CORE_ADDR address,
			struct ui_file *stream, int recurse,
			const struct value *val,
			const struct value_print_options *options)
{
  struct type *real = check_typedef (type);
  struct kezarch *arch = type_owner_arch (real);

  switch (TYPE_CODE (real))
    {
    case TYPE_CODE_STRING:
      fortran_aggregate_length_fix (real);
      current_language->print_string (stream, builtin_type (arch)->char_type,
				      valaddr + embedded_offset,
				      TYPE_LENGTH (real), nullptr, 0, options);
      return;

    case TYPE_CODE_ARRAY:
      {
	struct type *elt = check_typedef (TYPE_TARGET_TYPE (real));
	if (TYPE_CODE (elt) == TYPE_CODE_CHAR)
	  {
	    fortran_aggregate_length_fix (real);
	    current_language->print_string (
	      stream, elt, valaddr + embedded_offset,
	      TYPE_LENGTH (real) / TYPE_LENGTH (elt), nullptr, 0, options);
	    return;
	  }
	stream_puts_paged ("(", stream);
	int ndims = array_dimension_count (real);
	if (ndims > max_fortran_dims)
	  raise_error ("Type node corrupt! F77 arrays cannot have %d "
		       "subscripts (%d Max)",
		       ndims, max_fortran_dims);
	struct fortran_dims dims;
	dims.ndims = ndims;
	struct type *t = real;
	for (int d = 1; d <= ndims; d++)
	  {
	    dims.size[d] = fortran_array_upper_bound (t)
			   - fortran_array_lower_bound (t) + 1;
	    t = check_typedef (TYPE_TARGET_TYPE (t));
	  }
	dims.stride[ndims] = TYPE_LENGTH (t);
	for (int d = ndims - 1; d >= 1; d--)
	  dims.stride[d] = dims.stride[d + 1] * dims.size[d + 1];
	int elts = 0;
	/* An assumed-size array has no length of its own, so its contents
	   hold none of the elements shown for it: they are read from the
	   program's memory as an array of the extent shown.  */
	if (dims.size[1] * dims.stride[1] > (LONGEST) TYPE_LENGTH (real))
	  {
	    struct type *index = TYPE_TARGET_TYPE (TYPE_INDEX_TYPE (real));
	    if (index == nullptr)
	      index = builtin_type (arch)->int_type;
	    LONGEST low = fortran_array_lower_bound (real);
	    struct type *shown = array_type_create (
	      nullptr, TYPE_TARGET_TYPE (real),
	      range_type_new (nullptr, index, low, low + dims.size[1] - 1));
	    struct value *v
	      = value_at_address (shown, address + embedded_offset);
	    fortran_array_dim_print (
	      dims, 1, shown, value_contents_for_printing_const (v),
	      value_embedded_offset_of (v), value_location_address (v), stream,
	      recurse, v, options, &elts);
	    stream_puts_paged (")", stream);
	    return;
	  }
	fortran_array_dim_print (dims, 1, real, valaddr, embedded_offset,
				 address, stream, recurse, val, options,
				 &elts);
	stream_puts_paged (")", stream);
	return;
      }

    case TYPE_CODE_PTR:
      {
	if (options->format && options->format != 's')
	  {
	    val_print_scalar_formatted (type, valaddr, embedded_offset, val,
					options, 0, stream);
	    return;
	  }
	CORE_ADDR addr
	  = typed_bytes_to_address (real, valaddr + embedded_offset);
	struct type *target = check_typedef (TYPE_TARGET_TYPE (real));
	if (TYPE_CODE (target) == TYPE_CODE_FUNC)
	  {
	    print_func_ptr_address (options, arch, addr, stream);
	    return;
	  }
	int want_space = 0;
	if (options->symbol_print)
	  want_space = print_address_with_options (options, arch, addr, stream,
						   demangle);
	else if (options->address_print && options->format != 's')
	  {
	    stream_puts_paged (format_target_address (arch, addr), stream);
	    want_space = 1;
	  }
	if (TYPE_LENGTH (target) == 1 && TYPE_CODE (target) == TYPE_CODE_INT
	    && (options->format == 0 || options->format == 's') && addr != 0)
	  {
	    if (want_space)
	      stream_puts_paged (" ", stream);
	    print_string_from_memory (target, nullptr, addr, -1, stream,
				      options);
	  }
	return;
      }

    case TYPE_CODE_INT:
      if (options->format || options->output_format)
	{
	  struct value_print_options opts = *options;
	  opts.format
	    = options->format ? options->format : options->output_format;
	  val_print_scalar_formatted (type, valaddr, embedded_offset, val,
				      &opts, 0, stream);
	  return;
	}
      print_int_bytes (type, valaddr + embedded_offset, stream);
      if (TYPE_LENGTH (real) == 1)
	{
	  stream_puts_paged (" ", stream);
	  current_language->print_char (valaddr[embedded_offset], type,
					stream);
	}
      return;

    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      stream_puts_paged ("( ", stream);
      for (int i = 0; i < TYPE_NFIELDS (real); i++)
	{
	  int offset = TYPE_FIELD_BITPOS (real, i) / 8;
	  value_contents_print (TYPE_FIELD_TYPE (real, i), valaddr,
				embedded_offset + offset, address, stream,
				recurse + 1, val, options, current_language);
	  if (i != TYPE_NFIELDS (real) - 1)
	    stream_puts_paged (", ", stream);
	}
      stream_puts_paged (" )", stream);
      return;

    default:
      generic_val_print (type, valaddr, embedded_offset, address, stream,
			 recurse, val, options, &fortran_decorations);
      return;
    }
}

/* ------------------------------------------------------------------ */
/* info common.  */

/* The COMMON blocks of BLOCK (or only the one named NAME) with their
   members' values; *PRINTED tells whether anything was printed yet.  */
static void
info_common_command_for_block (const struct block *block, const char *name,
			       int *printed, struct stack_frame *frame)
{
  struct value_print_options opts;
  print_options_user (&opts);
  struct block_iterator iter;
  for (struct symbol *sym = block_iter_first (block, &iter); sym != nullptr;
       sym = block_iter_next (&iter))
    {
      if (SYMBOL_DOMAIN (sym) != COMMON_BLOCK_DOMAIN)
	continue;
      kez_assert (SYMBOL_CLASS (sym) == LOC_COMMON_BLOCK);
      /* A block is asked for by its Fortran name; its symbol is known
	 by its linkage name ("blk_").  */
      if (name != nullptr && strcmp (name, symbol_linkage_name (sym)) != 0
	  && strcmp (name, symbol_print_name (sym)) != 0)
	continue;
      if (*printed)
	stream_puts_paged ("\n", stdout_stream);
      else
	*printed = 1;
      const char *printed_name = symbol_print_name (sym);
      /* The compiler here names the blank COMMON block "__BLNK__".  */
      if (printed_name == nullptr || *printed_name == '\0'
	  || strcmp (printed_name, "__BLNK__") == 0)
	stream_puts_paged ("Contents of blank COMMON block:\n", stdout_stream);
      else
	stream_printf_paged (
	  stdout_stream, "Contents of F77 COMMON block '%s':\n", printed_name);
      const struct common_block *common = sym->value.common_block;
      for (size_t i = 0; common != nullptr && i < common->n; i++)
	{
	  struct symbol *member = common->contents[i];
	  stream_printf_paged (stdout_stream,
			       "%s = ", symbol_print_name (member));
	  std::string msg;
	  struct exception_record rec;
	  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	    struct value *val = read_var_value (member, frame);
	    value_print_top (val, stdout_stream, &opts);
	  });
	  if (rec.reason < 0)
	    stream_printf_paged (stdout_stream, "<error reading variable: %s>",
				 rec.message != nullptr ? rec.message : "");
	  stream_puts_paged ("\n", stdout_stream);
	}
    }
}

static void
info_common_command (char *comname, int)
{
  struct stack_frame *frame = get_selected_frame ("No frame selected");
  const struct block *block = get_frame_block (frame, nullptr);
  if (block == nullptr)
    {
      stream_puts_paged ("No symbol table info available.\n", stdout_stream);
      return;
    }
  int printed = 0;
  for (; block != nullptr; block = BLOCK_SUPERBLOCK (block))
    {
      info_common_command_for_block (block, comname, &printed, frame);
      if (BLOCK_FUNCTION (block) != nullptr)
	break;
    }
  if (!printed)
    {
      if (comname != nullptr)
	stream_printf_paged (stdout_stream, "No common block '%s'.\n",
			     comname);
      else
	stream_puts_paged ("No common blocks.\n", stdout_stream);
    }
}

/* ------------------------------------------------------------------ */
/* The record.  */

static const struct op_print fortran_operator_table[]
  = { { "+", BINOP_ADD, PREC_ADD, 0 },
      { "+", UNOP_PLUS, PREC_PREFIX, 0 },
      { "-", BINOP_SUB, PREC_ADD, 0 },
      { "-", UNOP_NEG, PREC_PREFIX, 0 },
      { "*", BINOP_MUL, PREC_MUL, 0 },
      { "/", BINOP_DIV, PREC_MUL, 0 },
      { "DIV", BINOP_INTDIV, PREC_MUL, 0 },
      { "MOD", BINOP_REM, PREC_MUL, 0 },
      { "=", BINOP_ASSIGN, PREC_ASSIGN, 1 },
      { ".OR.", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, 0 },
      { ".AND.", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, 0 },
      { ".NOT.", UNOP_LOGICAL_NOT, PREC_PREFIX, 0 },
      { ".EQ.", BINOP_EQUAL, PREC_EQUAL, 0 },
      { ".NE.", BINOP_NOTEQUAL, PREC_EQUAL, 0 },
      { ".LE.", BINOP_LEQ, PREC_ORDER, 0 },
      { ".GE.", BINOP_GEQ, PREC_ORDER, 0 },
      { ".GT.", BINOP_GTR, PREC_ORDER, 0 },
      { ".LT.", BINOP_LESS, PREC_ORDER, 0 },
      { "**", UNOP_IND, PREC_PREFIX, 0 },
      { "@", BINOP_REPEAT, PREC_REPEAT, 0 },
      { nullptr, OP_NULL, PREC_REPEAT, 0 } };

/* The default word-break characters without ":".  */
static const char *
fortran_word_breaks (void)
{
  static std::string retval;
  if (retval.empty ())
    {
      retval = default_word_break_chars ();
      size_t colon = retval.find (':');
      if (colon != std::string::npos)
	{
	  retval[colon] = retval.back ();
	  retval.pop_back ();
	}
    }
  return retval.c_str ();
}

/* Completion takes ":" as part of a name: module entities are named
   "module::entity".  */
static char **
fortran_completion_candidates (const char *text, const char *word, int code)
{
  return completion_list_with_name_chars (text, word, ":", code);
}

const struct language_descriptor fortran_language_defn
  = { "fortran",
      "Fortran",
      language_fortran,
      range_check_on,
      case_sensitive_off,
      array_column_major,
      macro_expansion_no,
      &expression_ops_standard,
      f_parse,
      fortran_syntax_error,
      post_parser_none,
      fortran_char_print,
      fortran_string_print,
      fortran_char_emit,
      fortran_declaration_print,
      default_print_typedef,
      fortran_contents_print,
      c_print_value_top,
      default_read_var_value,
      nullptr,
      nullptr,
      cxx_nonlocal_symbol_search,
      complete_type_lookup_basic,
      nullptr,
      nullptr,
      fortran_operator_table,
      0,
      1,
      fortran_word_breaks,
      fortran_completion_candidates,
      fortran_arch_types_setup,
      default_print_array_index,
      language_pass_by_reference_never,
      c_string_value_read,
      nullptr,
      language_symbols_iterate_default,
      nullptr,
      LANG_MAGIC };

void
_initialize_f_lang (void)
{
  fortran_type_data = kezarch_data_register_post (fortran_type_table_build);
  language_register (&fortran_language_defn);
  install_cmd ("common", COMMAND_STATUS, info_common_command,
	       "Print out the values contained in a Fortran COMMON block.",
	       &info_commands);
}
