/* Java: the language record "java", its primitive types, type signatures,
   name demangling, the classes of objects read from the runtime's class
   objects, and the evaluation of Java array subscripts and object
   references.  */

#include "defs.h"
#include "init.h"
#include "jv-lang.h"

#include "byte-order.h"
#include "c-lang.h"
#include "corefile.h"
#include "cp-support.h"
#include "expression.h"
#include "findvar.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "symbol.h"
#include "symtab.h"
#include "typeprint.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

#include <demangle.h>

#include <cstring>
#include <map>
#include <string>

/* ------------------------------------------------------------------ */
/* Primitive types.  */

static const struct kezarch_data_key *java_type_data;

static void *
java_builtin_types_init (struct kezarch *arch)
{
  struct type **t = (struct type **)
    kezarch_obstack_zalloc (arch, (nr_java_primitive_types + 1)
				  * sizeof (struct type *));
  t[java_type_int] = arch_integer_type_new (arch, 32, 0, "int");
  t[java_type_byte] = arch_integer_type_new (arch, 8, 0, "byte");
  t[java_type_short] = arch_integer_type_new (arch, 16, 0, "short");
  t[java_type_long] = arch_integer_type_new (arch, 64, 0, "long");
  t[java_type_boolean] = arch_bool_type_new (arch, 8, 0, "boolean");
  t[java_type_char] = arch_char_type_new (arch, 16, 1, "char");
  t[java_type_float] = arch_float_type (arch, 32, "float", nullptr);
  t[java_type_double] = arch_float_type (arch, 64, "double", nullptr);
  t[java_type_void] = arch_type_new (arch, TYPE_CODE_VOID, 1, "void");
  return t;
}

struct type *
java_builtin_type (struct kezarch *arch, enum java_type_index which)
{
  return ((struct type **) kezarch_data (arch, java_type_data))[which];
}

static void
java_primitive_types_fill (struct kezarch *arch,
			   struct language_arch_info *info)
{
  static const enum java_type_index order[] = {
    java_type_int, java_type_short, java_type_long, java_type_byte,
    java_type_boolean, java_type_char, java_type_float, java_type_double,
    java_type_void,
  };
  const int count = (int) (sizeof order / sizeof order[0]);
  struct type **types = (struct type **)
    kezarch_obstack_zalloc (arch, (count + 1) * sizeof (struct type *));
  for (int i = 0; i < count; i++)
    types[i] = java_builtin_type (arch, order[i]);
  info->primitive_types = types;
  info->string_char_type = java_builtin_type (arch, java_type_char);
  info->bool_type_symbol = "boolean";
  info->bool_type_default = java_builtin_type (arch, java_type_boolean);
}

struct type *
java_primitive_type_by_name (struct kezarch *arch, const char *text,
			     int length)
{
  for (int i = 0; i < nr_java_primitive_types; i++)
    {
      struct type *t = java_builtin_type (arch, (enum java_type_index) i);
      if ((int) strlen (TYPE_NAME (t)) == length
	  && strncmp (TYPE_NAME (t), text, length) == 0)
	return t;
    }
  return nullptr;
}

static const struct
{
  char signature;
  enum java_type_index index;
} signature_table[] = {
  {'B', java_type_byte}, {'C', java_type_char}, {'D', java_type_double},
  {'F', java_type_float}, {'I', java_type_int}, {'J', java_type_long},
  {'S', java_type_short}, {'V', java_type_void}, {'Z', java_type_boolean},
};

struct type *
java_primitive_type_of_signature (struct kezarch *arch, char signature)
{
  for (const auto &s : signature_table)
    if (s.signature == signature)
      return java_builtin_type (arch, s.index);
  raise_error ("unknown signature '%c' for primitive type", signature);
}

std::string
java_signature_to_display (struct kezarch *arch, const char *signature)
{
  int rank = 0;
  while (*signature == '[')
    {
      rank++;
      signature++;
    }
  std::string out;
  if (*signature == 'L')
    {
      const char *end = strchr (signature, ';');
      std::string name (signature + 1,
			end != nullptr ? end - signature - 1
				       : strlen (signature + 1));
      for (char &c : name)
	if (c == '/')
	  c = '.';
      out = name;
    }
  else
    out = TYPE_NAME (java_primitive_type_of_signature (arch, *signature));
  for (int i = 0; i < rank; i++)
    out += "[]";
  return out;
}

/* ------------------------------------------------------------------ */
/* Classes.  */

struct type *
java_class_lookup (const char *name, const struct block *block)
{
  struct symbol *sym = lookup_symbol (name, block, STRUCT_DOMAIN, nullptr);
  return sym != nullptr ? SYMBOL_TYPE (sym) : nullptr;
}

static struct type *
java_object_type_get (void)
{
  struct symbol *sym = lookup_symbol ("java.lang.Object", nullptr,
				      STRUCT_DOMAIN, nullptr);
  if (sym == nullptr)
    raise_error ("cannot find java.lang.Object");
  return SYMBOL_TYPE (sym);
}

int
java_object_header_size (struct kezarch *)
{
  return TYPE_LENGTH (java_object_type_get ());
}

int
java_is_object_reference (struct type *type)
{
  type = check_typedef (type);
  if (TYPE_CODE (type) != TYPE_CODE_PTR)
    return 0;
  type = check_typedef (TYPE_TARGET_TYPE (type));
  if (TYPE_CODE (type) != TYPE_CODE_STRUCT)
    return 0;
  /* The chain of first base classes ends in java.lang.Object.  */
  for (int depth = 0; depth < 1000; depth++)
    {
      if (TYPE_NFIELDS (type) > 0 && TYPE_FIELD_NAME (type, 0) != nullptr
	  && strcmp (TYPE_FIELD_NAME (type, 0), "vtable") == 0)
	return 1;
      if (TYPE_N_BASECLASSES (type) == 0)
	break;
      type = check_typedef (TYPE_BASECLASS (type, 0));
    }
  return TYPE_TAG_NAME (type) != nullptr
	 && strcmp (TYPE_TAG_NAME (type), "java.lang.Object") == 0;
}

struct value *
java_class_of_object (struct value *value)
{
  struct type *type = check_typedef (value_type (value));
  if (TYPE_CODE (type) == TYPE_CODE_PTR
      && TYPE_LENGTH (check_typedef (TYPE_TARGET_TYPE (type))) == 0)
    value = value_at_address (java_object_type_get (),
			      value_to_address (value));
  struct value *vtable
    = value_struct_member (&value, nullptr, "vtable", nullptr, "struct");
  return value_struct_member (&vtable, nullptr, "class", nullptr,
			      "vtable");
}

/* A name constant of the runtime: "length" bytes after that member.  */
static std::string
java_read_name_string (struct value *name)
{
  struct value *length
    = value_struct_member (&name, nullptr, "length", nullptr, "structure");
  LONGEST n = value_to_long (length);
  std::string text (n, '\0');
  if (n > 0)
    memory_read_checked (value_location_address (length)
			   + TYPE_LENGTH (value_type (length)),
			 (kez_byte *) &text[0], n);
  return text;
}

/* The class types made from class objects, by name.  */
static std::map<std::string, struct type *> dynamic_classes;

struct type *
java_type_of_class_object (struct kezarch *arch, struct value *clas)
{
  if (TYPE_CODE (check_typedef (value_type (clas))) == TYPE_CODE_PTR)
    {
      if (value_to_address (clas) == 0)
	return nullptr;
      clas = value_dereference (clas);
    }
  struct value *temp = clas;
  CORE_ADDR vtable
    = value_to_address (value_struct_member (&temp, nullptr, "vtable",
					     nullptr, "structure"));
  if ((vtable & 0x7fffffff) == 0x7fffffff)
    {
      temp = clas;
      LONGEST sig = value_to_long (value_struct_member (&temp, nullptr,
							"method_count",
							nullptr,
							"structure"));
      return java_primitive_type_of_signature (arch, (char) sig);
    }
  temp = clas;
  std::string name
    = java_read_name_string (value_struct_member (&temp, nullptr, "name",
						  nullptr, "structure"));
  for (char &c : name)
    if (c == '/')
      c = '.';
  struct type *type = java_class_lookup (name.c_str (), nullptr);
  if (type != nullptr)
    return type;
  auto found = dynamic_classes.find (name);
  if (found != dynamic_classes.end ())
    return found->second;

  /* A class that the debug information does not describe: a struct of
     its superclass and its fields as the class object tells them.  */
  type = arch_composite_type (arch, nullptr, TYPE_CODE_STRUCT);
  std::string display = name[0] == '[' ? java_signature_to_display (arch,
								   name.c_str ())
				       : name;
  char *tag = (char *) kezarch_obstack_zalloc (arch, display.size () + 1);
  memcpy (tag, display.c_str (), display.size ());
  TYPE_TAG_NAME (type) = tag;
  dynamic_classes[name] = type;

  temp = clas;
  struct value *super = value_struct_member (&temp, nullptr, "superclass",
					     nullptr, "structure");
  struct type *base = java_type_of_class_object (arch, super);
  type_cplus_part_alloc (type);
  if (base != nullptr)
    {
      composite_type_append_field (type, nullptr, base);
      TYPE_CPLUS_SPECIFIC (type)->n_baseclasses = 1;
    }
  temp = clas;
  LONGEST nfields = value_to_long (value_struct_member (&temp, nullptr,
							"field_count",
							nullptr,
							"structure"));
  temp = clas;
  struct value *field = value_struct_member (&temp, nullptr, "fields",
					     nullptr, "structure");
  if (nfields > 0 && value_to_address (field) != 0)
    {
      field = value_dereference (field);
      for (LONGEST i = 0; i < nfields; i++)
	{
	  struct value *f = field;
	  std::string fname
	    = java_read_name_string (value_struct_member (&f, nullptr, "name",
							  nullptr,
							  "structure"));
	  f = field;
	  LONGEST flags = value_to_long (value_struct_member (&f, nullptr,
							      "accflags",
							      nullptr,
							      "structure"));
	  f = field;
	  struct value *ftype_class
	    = value_struct_member (&f, nullptr, "type", nullptr,
				   "structure");
	  struct type *ftype
	    = (flags & 0x8000) != 0 ? java_object_type_get ()
				    : java_type_of_class_object (arch,
								ftype_class);
	  if (ftype != nullptr
	      && TYPE_CODE (check_typedef (ftype)) == TYPE_CODE_STRUCT)
	    ftype = pointer_type_to (ftype);
	  if ((flags & 0x0008) == 0 && ftype != nullptr)
	    {
	      /* An instance field lies at the byte offset the class
		 object gives.  */
	      f = field;
	      struct value *info = value_struct_member (&f, nullptr, "info",
							nullptr,
							"structure");
	      LONGEST boffset
		= value_to_long (value_struct_member (&info, nullptr,
						      "boffset", nullptr,
						      "structure"));
	      char *copy = (char *) kezarch_obstack_zalloc (arch,
							    fname.size () + 1);
	      memcpy (copy, fname.c_str (), fname.size ());
	      composite_type_append_field (type, copy, ftype);
	      TYPE_FIELD_BITPOS (type, TYPE_NFIELDS (type) - 1) = boffset * 8;
	    }
	  field = value_at_address_lazy (value_type (field),
					 value_location_address (field)
					 + TYPE_LENGTH (value_type (field)));
	}
    }
  temp = clas;
  if (!(display.size () > 2 && display.back () == ']'))
    TYPE_LENGTH (type)
      = value_to_long (value_struct_member (&temp, nullptr, "size_in_bytes",
					    nullptr, "structure"));
  else if (base != nullptr)
    TYPE_LENGTH (type) = TYPE_LENGTH (base) + 4;
  return type;
}

struct type *
java_array_type_of_rank (struct type *type, int rank)
{
  while (rank-- > 0)
    type = array_type_for_range (type, 0, 0);
  return type;
}

/* ------------------------------------------------------------------ */
/* Names.  */

static char *
java_name_demangle (const char *mangled, int options)
{
  return demangle_name (mangled, options | DMGL_JAVA);
}

static char *
java_class_name_of_method (const char *physname)
{
  char *demangled = demangle_name (physname,
				   DMGL_PARAMS | DMGL_ANSI | DMGL_JAVA);
  if (demangled == nullptr)
    return nullptr;
  const char *paren = strchr (demangled, '(');
  const char *dot = nullptr;
  if (paren != nullptr)
    for (const char *p = demangled; p < paren; p++)
      if (*p == '.')
	dot = p;
  char *result = nullptr;
  if (dot != nullptr)
    {
      std::string name (demangled, dot - demangled);
      result = mem_strdup (name.c_str ());
    }
  mem_free (demangled);
  return result;
}

/* ------------------------------------------------------------------ */
/* Evaluation.  */

static int
is_java_array_type (struct type *type)
{
  const char *name = TYPE_NAME (type) != nullptr ? TYPE_NAME (type)
						 : TYPE_TAG_NAME (type);
  return TYPE_CODE (type) == TYPE_CODE_STRUCT && name != nullptr
	 && strlen (name) > 2 && name[strlen (name) - 1] == ']';
}

static struct value *
java_evaluate_subexp (struct type *expect_type, struct expression *exp,
		      int *pos, enum noside noside)
{
  int pc = *pos;
  enum exp_opcode op = exp->elts[pc].opcode;
  switch (op)
    {
    case BINOP_SUBSCRIPT:
      {
	(*pos)++;
	struct value *arg1 = subexp_evaluate_with_coercion (exp, pos, noside);
	struct value *arg2 = subexp_evaluate_with_coercion (exp, pos, noside);
	if (noside == eval_skip)
	  return value_from_integer (builtin_type (exp->arch)->int_type, 1);
	arg1 = value_deref_reference (arg1);
	struct type *type = check_typedef (value_type (arg1));
	if (TYPE_CODE (type) == TYPE_CODE_PTR)
	  type = check_typedef (TYPE_TARGET_TYPE (type));
	if (is_java_array_type (type))
	  {
	    struct value *clas = java_class_of_object (arg1);
	    struct value *temp = clas;
	    struct type *el_type
	      = java_type_of_class_object (exp->arch,
					   value_struct_member (&temp, nullptr,
								"methods",
								nullptr,
								"class"));
	    if (TYPE_CODE (el_type) == TYPE_CODE_STRUCT)
	      el_type = pointer_type_to (el_type);
	    if (noside == eval_no_side_effects)
	      return value_zero_of_type (el_type, value_lval_const (arg1));
	    CORE_ADDR address = value_to_address (arg1);
	    int header = java_object_header_size (exp->arch);
	    kez_byte buf[4];
	    memory_read_checked (address + header, buf, 4);
	    LONGEST length = (int32_t) bytes_to_signed
	      (buf, 4, kezarch_byte_order (exp->arch));
	    LONGEST index = value_to_long (arg2);
	    if (index >= length || index < 0)
	      raise_error ("array index (%ld) out of bounds (length: %ld)",
			   (long) index, (long) length);
	    address = (address + header + 4)
		      + index * TYPE_LENGTH (el_type);
	    return value_at_address (el_type, address);
	  }
	if (TYPE_CODE (type) == TYPE_CODE_ARRAY)
	  {
	    if (noside == eval_no_side_effects)
	      return value_zero_of_type (TYPE_TARGET_TYPE (type),
					 value_lval_const (arg1));
	    return value_subscript_checked (arg1, value_to_long (arg2));
	  }
	if (TYPE_NAME (type) != nullptr)
	  raise_error ("cannot subscript something of type `%s'",
		       TYPE_NAME (type));
	raise_error ("cannot subscript requested type");
      }

    case OP_STRING:
      {
	int len = (int) exp->elts[pc + 1].longconst;
	(*pos) += 3 + BYTES_TO_EXP_ELEM (len + 1);
	if (noside == eval_skip)
	  return value_from_integer (builtin_type (exp->arch)->int_type, 1);
	raise_error ("not implemented - java_value_string");
      }

    case UNOP_IND:
      if (noside == eval_skip)
	break;
      {
	(*pos)++;
	struct value *arg1 = subexp_evaluate (nullptr, exp, pos, eval_normal);
	if (java_is_object_reference (value_type (arg1)))
	  {
	    struct type *type
	      = java_type_of_class_object (exp->arch,
					   java_class_of_object (arg1));
	    if (type != nullptr)
	      arg1 = value_cast (pointer_type_to (type), arg1);
	  }
	return value_dereference (arg1);
      }

    case STRUCTOP_PTR:
      {
	struct value *v = evaluate_subexp_standard (expect_type, exp, pos,
						    noside);
	if (noside != eval_skip
	    && TYPE_CODE (check_typedef (value_type (v))) == TYPE_CODE_STRUCT)
	  v = value_address_of (v);
	return v;
      }

    default:
      break;
    }
  return evaluate_subexp_standard (expect_type, exp, pos, noside);
}

/* ------------------------------------------------------------------ */
/* The record.  */

static const struct op_print java_operator_table[] =
{
  {",", BINOP_COMMA, PREC_COMMA, 0},
  {"=", BINOP_ASSIGN, PREC_ASSIGN, 1},
  {"||", BINOP_LOGICAL_OR, PREC_LOGICAL_OR, 0},
  {"&&", BINOP_LOGICAL_AND, PREC_LOGICAL_AND, 0},
  {"|", BINOP_BITWISE_IOR, PREC_BITWISE_IOR, 0},
  {"^", BINOP_BITWISE_XOR, PREC_BITWISE_XOR, 0},
  {"&", BINOP_BITWISE_AND, PREC_BITWISE_AND, 0},
  {"==", BINOP_EQUAL, PREC_EQUAL, 0},
  {"!=", BINOP_NOTEQUAL, PREC_EQUAL, 0},
  {"<=", BINOP_LEQ, PREC_ORDER, 0},
  {">=", BINOP_GEQ, PREC_ORDER, 0},
  {">", BINOP_GTR, PREC_ORDER, 0},
  {"<", BINOP_LESS, PREC_ORDER, 0},
  {">>", BINOP_RSH, PREC_SHIFT, 0},
  {"<<", BINOP_LSH, PREC_SHIFT, 0},
  {"+", BINOP_ADD, PREC_ADD, 0},
  {"-", BINOP_SUB, PREC_ADD, 0},
  {"*", BINOP_MUL, PREC_MUL, 0},
  {"/", BINOP_DIV, PREC_MUL, 0},
  {"%", BINOP_REM, PREC_MUL, 0},
  {"-", UNOP_NEG, PREC_PREFIX, 0},
  {"!", UNOP_LOGICAL_NOT, PREC_PREFIX, 0},
  {"~", UNOP_COMPLEMENT, PREC_PREFIX, 0},
  {"*", UNOP_IND, PREC_PREFIX, 0},
  {"++", UNOP_PREINCREMENT, PREC_PREFIX, 0},
  {"--", UNOP_PREDECREMENT, PREC_PREFIX, 0},
  {"++", UNOP_POSTINCREMENT, PREC_SUFFIX, 0},
  {"--", UNOP_POSTDECREMENT, PREC_SUFFIX, 0},
  {nullptr, OP_NULL, PREC_PREFIX, 0}
};

static const struct expression_ops java_expression_ops =
{
  print_subexp_standard,
  operator_length_standard,
  operator_check_standard,
  opcode_name_default,
  subexp_dump_body_default,
  java_evaluate_subexp
};

static struct symbol *
java_nonlocal_symbol_search (const char *name, const struct block *block,
			     int domain)
{
  return symbol_lookup_nonlocal_basic (name, block,
				       (enum domain_enum) domain);
}

static int
java_pass_by_reference (struct type *)
{
  return 0;
}

static void
java_symbols_iterate (const struct block *block, const char *name,
		      int domain, language_symbol_found_ftype *callback,
		      void *data)
{
  symbols_iterate_default (block, name, (enum domain_enum) domain, callback,
			   data);
}

const struct language_descriptor java_language_defn =
{
  "java", "Java", language_java, range_check_off, case_sensitive_on,
  array_row_major, macro_expansion_no, &java_expression_ops,
  java_parse, java_parse_error, post_parser_none,
  java_print_char_literal, java_print_string, java_char_emit,
  java_type_print, default_print_typedef, java_print_contents,
  java_print_value_top, default_read_var_value, nullptr, "this",
  java_nonlocal_symbol_search, complete_type_lookup_basic,
  java_name_demangle, java_class_name_of_method, java_operator_table, 0, 0,
  default_word_break_chars, symbol_completion_list_default,
  java_primitive_types_fill, default_print_array_index,
  java_pass_by_reference, c_string_value_read, nullptr,
  java_symbols_iterate, nullptr, LANG_MAGIC
};

void
_initialize_java_lang (void)
{
  java_type_data = kezarch_data_register_post (java_builtin_types_init);
  language_register (&java_language_defn);
}
