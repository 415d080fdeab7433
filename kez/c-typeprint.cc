/* Type printing for the C language family: declarations written as C or
   C++ source text.  */

#include "defs.h"
#include "c-lang.h"

#include "cleanups.h"
#include "cp-abi.h"
#include "cp-support.h"
#include "dwarf2loc.h"
#include "keztypes.h"
#include "language.h"
#include "pager.h"
#include "symtab.h"
#include "typeprint.h"
#include "ui-file.h"
#include "utils.h"

#include <cstring>
#include <string>
#include <vector>

/* Method voffset values: 1 marks a static method, above 1 a virtual one
   (slot index + 2).  */
#define METHOD_VOFFSET_STATIC 1

static int
type_is_cplus_struct (struct type *type)
{
  return TYPE_SPECIFIC_KIND (type) == TYPE_SPECIFIC_CPLUS_STUFF;
}

/* A typedef finder for the canonicaliser: look TYPE up in the hashes of
   the options DATA.  */
static const char *
find_typedef_for_canonicalize (struct type *t, void *data)
{
  return typedef_name_hash_lookup ((const struct type_print_flags *) data, t);
}

void
c_print_name_canonical (const char *name, const struct type_print_flags *flags,
			struct ui_file *stream)
{
  char *s = nullptr;

  if (!flags->raw_form)
    s = cp_canonicalize_string_full (
      name, find_typedef_for_canonicalize, (void *) flags,
      flags->class_typedefs == nullptr && flags->global_typedefs == nullptr);

  stream_puts_paged (s != nullptr ? s : name, stream);
  mem_free (s);
}

void
c_print_declaration (struct type *type, const char *varstring,
		     struct ui_file *stream, int show, int level,
		     const struct type_print_flags *flags)
{
  enum type_code code;
  int demangled_args;
  int need_post_space;
  const char *local_name;

  if (type == nullptr)
    {
      /* Broken debug information: keep going with what we know.  */
      c_type_print_base (type, stream, show, level, flags);
      if (varstring != nullptr && *varstring != '\0')
	stream_printf_paged (stream, " %s", varstring);
      return;
    }

  /* Types that lead back to themselves (damaged information) are not
     followed.  */
  if (type_declaration_has_cycle (type))
    {
      stream_puts_paged ("<unknown type>", stream);
      if (varstring != nullptr && *varstring != '\0')
	stream_printf_paged (stream, " %s", varstring);
      return;
    }

  if (show > 0)
    type = check_typedef (type);

  local_name = typedef_name_hash_lookup (flags, type);
  if (local_name != nullptr)
    {
      stream_puts_paged (local_name, stream);
      if (varstring != nullptr && *varstring != '\0')
	stream_puts_paged (" ", stream);
    }
  else
    {
      c_type_print_base (type, stream, show, level, flags);
      code = TYPE_CODE (type);
      if ((varstring != nullptr && *varstring != '\0')
	  /* Need a space if going to print stars or brackets; but not if we
	     will print just a type name.  */
	  || ((show > 0 || TYPE_NAME (type) == nullptr)
	      && (code == TYPE_CODE_PTR || code == TYPE_CODE_FUNC
		  || code == TYPE_CODE_METHOD
		  || (code == TYPE_CODE_ARRAY && !TYPE_VECTOR (type))
		  || code == TYPE_CODE_MEMBERPTR || code == TYPE_CODE_METHODPTR
		  || code == TYPE_CODE_REF)))
	stream_puts_paged (" ", stream);
      need_post_space = (varstring != nullptr && strcmp (varstring, "") != 0);
      c_type_print_varspec_prefix (type, stream, show, 0, need_post_space,
				   flags);
    }

  if (varstring != nullptr)
    {
      stream_puts_paged (varstring, stream);

      /* For demangled function names, we have the arglist as part of the
	 name, so don't print an additional pair of ()'s.  */
      if (local_name == nullptr)
	{
	  demangled_args = strchr (varstring, '(') != nullptr;
	  c_type_print_varspec_suffix (type, stream, show, 0, demangled_args,
				       flags);
	}
    }
}

/* The type_print slot of the C family.  */
void
c_print_type (struct type *type, const char *varstring, struct ui_file *stream,
	      int show, int level, const void *flags)
{
  c_print_declaration (type, varstring, stream, show, level,
		       (const struct type_print_flags *) flags);
}

void
c_print_typedef_decl (struct type *type, struct symbol *new_symbol,
		      struct ui_file *stream)
{
  type = check_typedef (type);
  stream_printf_paged (stream, "typedef ");
  print_type_in_language (type, "", stream, 0);
  struct type *sym_type = symbol_type (new_symbol);
  if (TYPE_NAME (sym_type) == nullptr
      || strcmp (TYPE_NAME (sym_type), symbol_linkage_name (new_symbol)) != 0
      || TYPE_CODE (sym_type) == TYPE_CODE_TYPEDEF)
    stream_printf_paged (stream, " %s", symbol_print_name (new_symbol));
  stream_printf_paged (stream, ";\n");
}

void
c_type_print_qualifiers (struct type *type, struct ui_file *stream,
			 int need_pre_space, int need_post_space)
{
  int did_print_modifier = 0;

  /* We don't print `const' qualifiers for references --- since all
     operators affect the thing referenced, not the reference itself,
     every reference is `const'.  */
  if (TYPE_CONST (type) && TYPE_CODE (type) != TYPE_CODE_REF)
    {
      if (need_pre_space)
	stream_puts_paged (" ", stream);
      stream_puts_paged ("const", stream);
      did_print_modifier = 1;
    }

  if (TYPE_VOLATILE (type))
    {
      if (did_print_modifier || need_pre_space)
	stream_puts_paged (" ", stream);
      stream_puts_paged ("volatile", stream);
      did_print_modifier = 1;
    }

  if (TYPE_RESTRICT (type))
    {
      if (did_print_modifier || need_pre_space)
	stream_puts_paged (" ", stream);
      stream_puts_paged ("restrict", stream);
      did_print_modifier = 1;
    }

  const char *address_space_id = nullptr;
  if ((TYPE_INSTANCE_FLAGS (type)
       & (TYPE_FLAG_CODE_SPACE | TYPE_FLAG_DATA_SPACE
	  | TYPE_INSTANCE_FLAG_ADDRESS_CLASS_ALL))
      != 0)
    address_space_id = address_space_name_of (type_owner_arch (type),
					      TYPE_INSTANCE_FLAGS (type));
  if (address_space_id != nullptr)
    {
      if (did_print_modifier || need_pre_space)
	stream_puts_paged (" ", stream);
      stream_printf_paged (stream, "@%s", address_space_id);
      did_print_modifier = 1;
    }

  if (did_print_modifier && need_post_space)
    stream_puts_paged (" ", stream);
}

const char *
c_strip_scope_prefix (const char *name)
{
  std::vector<char> wanted;
  const char *after = name;
  const char *p = name;

  while (*p != '\0')
    {
      char c = *p;
      if (c == '\'' || c == '"')
	{
	  char quote = c;
	  ++p;
	  while (*p != '\0' && *p != quote)
	    {
	      if (*p == '\\' && p[1] != '\0')
		++p;
	      ++p;
	    }
	  if (*p != '\0')
	    ++p;
	  continue;
	}
      if (c == '(')
	wanted.push_back (')');
      else if (c == '<')
	wanted.push_back ('>');
      else if (c == '[')
	wanted.push_back (']');
      else if (c == ')' || c == '>' || c == ']')
	{
	  /* Pop to the matching opener; an unmatched closer is ignored.  */
	  for (size_t i = wanted.size (); i > 0; --i)
	    if (wanted[i - 1] == c)
	      {
		wanted.resize (i - 1);
		break;
	      }
	}
      else if (c == ':' && p[1] == ':' && wanted.empty ())
	{
	  p += 2;
	  after = p;
	  continue;
	}
      ++p;
    }
  return after;
}

/* Whether NAME is a conversion operator: "operator", white space, then an
   identifier other than "new" and "delete".  */
static int
c_is_conversion_operator (const char *name)
{
  if (strncmp (name, "operator", 8) != 0)
    return 0;
  const char *p = name + 8;
  if (strchr (" \t\f\n\r", *p) == nullptr || *p == '\0')
    return 0;
  while (*p != '\0' && strchr (" \t\f\n\r", *p) != nullptr)
    ++p;
  if (!(isalpha ((unsigned char) *p) || *p == '_' || *p == '$'))
    return 0;
  const char *start = p;
  while (isalnum ((unsigned char) *p) || *p == '_' || *p == '$')
    ++p;
  size_t len = p - start;
  if ((len == 3 && strncmp (start, "new", 3) == 0)
      || (len == 6 && strncmp (start, "delete", 6) == 0))
    {
      /* "operator new[]" and friends are not conversions either; a longer
	 identifier such as "newtype" is.  */
      return 0;
    }
  return 1;
}

/* Print the argument list of method METHOD_NAME of VARSTRING's class from
   the method's type MTYPE.  */
static void
cp_type_print_method_args (struct type *mtype, const char *prefix,
			   const char *varstring, int staticp,
			   struct ui_file *stream,
			   const struct type_print_flags *flags)
{
  struct type_field *args = TYPE_FIELDS (mtype);
  int nargs = TYPE_NFIELDS (mtype);
  int varargs = TYPE_VARARGS (mtype);
  int i;

  stream_puts_symbol_name (stream, prefix, language_cplus, DMGL_ANSI);
  stream_puts_symbol_name (stream, varstring, language_cplus, DMGL_ANSI);
  stream_puts_paged ("(", stream);

  /* Skip the class variable, and the parameters the compiler adds (the
     construction flag of the constructors and destructors of a class
     with virtual bases): the user never writes them.  */
  int printed = 0;
  for (i = staticp ? 0 : 1; i < nargs; i++)
    {
      if (args[i].artificial)
	continue;
      if (printed)
	stream_puts_paged (", ", stream);
      /* By name, or with the body elided: a parameter of the method's
	 own anonymous class would print that class, and this method in
	 it, again.  */
      c_print_declaration (args[i].type, "", stream, -1, 0, flags);
      printed = 1;
    }
  if (printed)
    {
      if (varargs)
	stream_puts_paged (", ...", stream);
    }
  else if (varargs)
    stream_puts_paged ("...", stream);
  else if (current_language->code == language_cplus)
    stream_puts_paged ("void", stream);

  stream_puts_paged (")", stream);

  /* For non-static methods, read qualifiers from the type of THIS.  */
  if (!staticp)
    {
      kez_assert (nargs > 0);
      kez_assert (TYPE_CODE (args[0].type) == TYPE_CODE_PTR);
      struct type *domain = TYPE_TARGET_TYPE (args[0].type);

      if (TYPE_CONST (domain))
	stream_puts_paged (" const", stream);
      if (TYPE_VOLATILE (domain))
	stream_puts_paged (" volatile", stream);
      if (TYPE_RESTRICT (domain))
	stream_puts_paged (" restrict", stream);
    }
}

void
c_type_print_varspec_prefix (struct type *type, struct ui_file *stream,
			     int show, int passed_a_ptr, int need_post_space,
			     const struct type_print_flags *flags)
{
  const char *name;

  if (type == nullptr)
    return;
  if (TYPE_NAME (type) != nullptr && show <= 0)
    return;

  QUIT;

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_PTR:
      c_type_print_varspec_prefix (TYPE_TARGET_TYPE (type), stream, show, 1, 1,
				   flags);
      stream_printf_paged (stream, "*");
      c_type_print_qualifiers (type, stream, 1, need_post_space);
      break;

    case TYPE_CODE_MEMBERPTR:
      c_type_print_varspec_prefix (TYPE_TARGET_TYPE (type), stream, show, 0, 0,
				   flags);
      name = TYPE_NAME (TYPE_DOMAIN_TYPE (type));
      if (name != nullptr)
	c_print_name_canonical (name, flags, stream);
      else
	c_type_print_base (TYPE_DOMAIN_TYPE (type), stream, -1, passed_a_ptr,
			   flags);
      stream_printf_paged (stream, "::*");
      break;

    case TYPE_CODE_METHODPTR:
      c_type_print_varspec_prefix (TYPE_TARGET_TYPE (type), stream, show, 0, 0,
				   flags);
      stream_printf_paged (stream, "(");
      name = TYPE_NAME (TYPE_DOMAIN_TYPE (TYPE_TARGET_TYPE (type)));
      if (name != nullptr)
	c_print_name_canonical (name, flags, stream);
      else
	c_type_print_base (TYPE_DOMAIN_TYPE (TYPE_TARGET_TYPE (type)), stream,
			   -1, passed_a_ptr, flags);
      stream_printf_paged (stream, "::*");
      break;

    case TYPE_CODE_REF:
      c_type_print_varspec_prefix (TYPE_TARGET_TYPE (type), stream, show, 1, 0,
				   flags);
      stream_printf_paged (stream,
			   type_is_rvalue_reference (type) ? "&&" : "&");
      c_type_print_qualifiers (type, stream, 1, need_post_space);
      break;

    case TYPE_CODE_METHOD:
    case TYPE_CODE_FUNC:
    case TYPE_CODE_ARRAY:
      /* A qualifier that ends the element's or return value's part is
	 followed by the name or by "(": it needs a blank before either
	 ("char * const names[2]", "char * const (*fn) (void)").  */
      c_type_print_varspec_prefix (TYPE_TARGET_TYPE (type), stream, show, 0,
				   need_post_space || passed_a_ptr, flags);
      if (passed_a_ptr)
	stream_printf_paged (stream, "(");
      break;

    case TYPE_CODE_TYPEDEF:
      c_type_print_varspec_prefix (TYPE_TARGET_TYPE (type), stream, show,
				   passed_a_ptr, 0, flags);
      break;

    default:
      /* Scalars, aggregates, flag sets and the internal codes have no
	 declarator parts.  */
      break;
    }
}

void
c_type_print_params (struct type *type, struct ui_file *stream,
		     int linkage_name, enum language language,
		     const struct type_print_flags *flags)
{
  int i;
  int printed_any = 0;

  stream_printf_paged (stream, "(");

  for (i = 0; i < TYPE_NFIELDS (type); i++)
    {
      struct type *param_type;

      if (TYPE_FIELD_ARTIFICIAL (type, i) && linkage_name)
	continue;

      if (printed_any)
	{
	  stream_printf_paged (stream, ", ");
	  pager_wrap_point ("    ");
	}

      param_type = TYPE_FIELD_TYPE (type, i);

      if (language == language_cplus && linkage_name)
	{
	  /* C++ standard, 13.1 Overloadable declarations, point 3, item:
	     - Parameter declarations that differ only in the presence or
	     absence of const and/or volatile are equivalent.  */
	  param_type = make_cv_type (0, 0, param_type, nullptr);
	}

      c_print_declaration (param_type, "", stream, -1, 0, flags);
      printed_any = 1;
    }

  if (printed_any && TYPE_VARARGS (type))
    {
      /* Print out a trailing ellipsis for varargs functions.  Ignore
	 TYPE_VARARGS if the function has no named arguments; that
	 represents unprototyped (K&R style) C functions.  */
      if (printed_any && TYPE_VARARGS (type))
	{
	  stream_printf_paged (stream, ", ");
	  pager_wrap_point ("    ");
	  stream_printf_paged (stream, "...");
	}
    }
  else if (!printed_any
	   && ((TYPE_PROTOTYPED (type) && language != language_java)
	       || language == language_cplus))
    stream_printf_paged (stream, "void");

  stream_printf_paged (stream, ")");
}

/* Whether the upper bound of array TYPE is computed at run time.  */
static int
array_upper_bound_is_dynamic (struct type *type)
{
  struct type *range = TYPE_INDEX_TYPE (type);
  if (range == nullptr || TYPE_CODE (range) != TYPE_CODE_RANGE)
    return 0;
  int kind = TYPE_HIGH_BOUND_KIND (range);
  return kind == BOUND_LOCEXPR || kind == BOUND_LOCLIST;
}

void
c_type_print_varspec_suffix (struct type *type, struct ui_file *stream,
			     int show, int passed_a_ptr, int demangled_args,
			     const struct type_print_flags *flags)
{
  if (type == nullptr)
    return;
  if (TYPE_NAME (type) != nullptr && show <= 0)
    return;

  QUIT;

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_ARRAY:
      {
	LONGEST low_bound, high_bound;
	int is_vector = TYPE_VECTOR (type);

	if (passed_a_ptr)
	  stream_printf_paged (stream, ")");

	stream_printf_paged (
	  stream, (is_vector ? " __attribute__ ((vector_size(" : "["));
	if (array_upper_bound_is_dynamic (type))
	  stream_printf_paged (stream, "variable length");
	else if (array_type_bounds (type, &low_bound, &high_bound))
	  stream_printf_paged (stream, "%s",
			       plongest (high_bound - low_bound + 1));
	stream_printf_paged (stream, (is_vector ? ")))" : "]"));

	c_type_print_varspec_suffix (TYPE_TARGET_TYPE (type), stream, show, 0,
				     0, flags);
      }
      break;

    case TYPE_CODE_MEMBERPTR:
      c_type_print_varspec_suffix (TYPE_TARGET_TYPE (type), stream, show, 0, 0,
				   flags);
      break;

    case TYPE_CODE_METHODPTR:
      stream_printf_paged (stream, ")");
      c_type_print_varspec_suffix (TYPE_TARGET_TYPE (type), stream, show, 0, 0,
				   flags);
      break;

    case TYPE_CODE_PTR:
    case TYPE_CODE_REF:
      c_type_print_varspec_suffix (TYPE_TARGET_TYPE (type), stream, show, 1, 0,
				   flags);
      break;

    case TYPE_CODE_METHOD:
    case TYPE_CODE_FUNC:
      if (passed_a_ptr)
	stream_printf_paged (stream, ")");
      if (!demangled_args)
	c_type_print_params (type, stream, 0, current_language->code, flags);
      c_type_print_varspec_suffix (TYPE_TARGET_TYPE (type), stream, show,
				   passed_a_ptr, 0, flags);
      break;

    case TYPE_CODE_TYPEDEF:
      c_type_print_varspec_suffix (TYPE_TARGET_TYPE (type), stream, show,
				   passed_a_ptr, 0, flags);
      break;

    default:
      break;
    }
}

/* Print the template arguments of TYPE as "[with T = int] ".  */
static void
c_type_print_template_args (const struct type_print_flags *flags,
			    struct type *type, struct ui_file *stream)
{
  int first = 1;

  if (flags->raw_form || !type_is_cplus_struct (type))
    return;

  const struct type_cplus_part *cp = TYPE_CPLUS_SPECIFIC (type);
  for (unsigned int i = 0; i < cp->n_template_arguments; ++i)
    {
      struct symbol *sym = cp->template_arguments[i];

      if (symbol_class (sym) != LOC_TYPEDEF)
	continue;

      if (first)
	{
	  pager_wrap_point ("    ");
	  stream_printf_paged (stream,
			       "[with %s = ", symbol_linkage_name (sym));
	  first = 0;
	}
      else
	{
	  stream_puts_paged (", ", stream);
	  pager_wrap_point ("         ");
	  stream_printf_paged (stream, "%s = ", symbol_linkage_name (sym));
	}

      c_print_declaration (symbol_type (sym), "", stream, -1, 0, flags);
    }

  if (!first)
    stream_puts_paged ("] ", stream);
}

/* The access of struct members for labels.  */
enum member_access
{
  s_none,
  s_public,
  s_private,
  s_protected,
};

static int
method_is_virtual (const struct type_method *m)
{
  return m->voffset > METHOD_VOFFSET_STATIC;
}

static int
method_is_static (const struct type_method *m)
{
  return m->voffset == METHOD_VOFFSET_STATIC;
}

/* Whether the members of TYPE need access labels.  */
static int
need_access_label_p (struct type *type)
{
  int i, j;
  int len = TYPE_NFN_FIELDS (type);

  if (TYPE_DECLARED_CLASS (type))
    {
      for (i = TYPE_N_BASECLASSES (type); i < TYPE_NFIELDS (type); i++)
	if (!TYPE_FIELD_PRIVATE (type, i))
	  return 1;
      for (j = 0; j < len; j++)
	{
	  struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[j];
	  for (i = 0; i < list->length; i++)
	    if (!list->fn_fields[i].is_private)
	      return 1;
	}
    }
  else
    {
      for (i = TYPE_N_BASECLASSES (type); i < TYPE_NFIELDS (type); i++)
	if (TYPE_FIELD_PRIVATE (type, i) || TYPE_FIELD_PROTECTED (type, i))
	  return 1;
      for (j = 0; j < len; j++)
	{
	  struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[j];
	  for (i = 0; i < list->length; i++)
	    if (list->fn_fields[i].is_private
		|| list->fn_fields[i].is_protected)
	      return 1;
	}
    }
  return 0;
}

/* Print the access label for a member that is PRIVATE or PROTECTED when
   it differs from *SECTION.  */
static void
output_access_specifier (struct ui_file *stream, enum member_access *section,
			 int level, int is_protected, int is_private)
{
  enum member_access wanted = is_protected ? s_protected
			      : is_private ? s_private
					   : s_public;
  if (*section == wanted)
    return;
  *section = wanted;
  const char *label = wanted == s_protected ? "protected:\n"
		      : wanted == s_private ? "private:\n"
					    : "public:\n";
  stream_printf_indented (level + 2, stream, "%s", label);
}

static void
delete_typedef_hash_cleanup (void *arg)
{
  typedef_name_hash_delete ((struct typedef_name_hash *) arg);
}

/* Whether method NAME of the class named CLASS_NAME is a constructor or
   destructor.  */
static int
method_is_constructor (const struct type_method *m, const char *method_name,
		       const char *class_name, const char *physname)
{
  return (class_name != nullptr && strcmp (method_name, class_name) == 0)
	 || m->is_constructor || is_constructor_name (physname)
	 || is_destructor_name (physname) || method_name[0] == '~';
}

/* Print the body of the struct or union TYPE.  */
static void
c_type_print_struct_body (struct type *type, struct ui_file *stream, int show,
			  int level, const struct type_print_flags *flags)
{
  struct type_print_flags local_flags = *flags;
  struct type_print_flags semi_local_flags = *flags;
  struct cleanup *local_cleanups = cleanup_push (cleanup_null, nullptr);
  int i, len;

  local_flags.class_typedefs = nullptr;
  semi_local_flags.class_typedefs = nullptr;
  if (!flags->raw_form)
    {
      if (flags->class_typedefs != nullptr)
	local_flags.class_typedefs
	  = typedef_name_hash_clone (flags->class_typedefs);
      else
	local_flags.class_typedefs = typedef_name_hash_new ();
      cleanup_push (delete_typedef_hash_cleanup, local_flags.class_typedefs);
    }

  c_type_print_qualifiers (type, stream, 0, 1);
  if (TYPE_CODE (type) == TYPE_CODE_UNION)
    stream_printf_paged (stream, "union ");
  else if (TYPE_DECLARED_CLASS (type))
    stream_printf_paged (stream, "class ");
  else
    stream_printf_paged (stream, "struct ");

  /* Print the tag if it exists.  The HP aCC compiler emits a spurious
     "{unnamed struct}"/"{unnamed union}"/"{unnamed enum}" tag for unnamed
     struct/union/enum's, which we don't want to print.  */
  if (TYPE_TAG_NAME (type) != nullptr
      && strncmp (TYPE_TAG_NAME (type), "{unnamed", 8) != 0)
    {
      /* When printing the tag name, we are still effectively printing in
	 the outer context, hence the use of FLAGS.  */
      c_print_name_canonical (TYPE_TAG_NAME (type), flags, stream);
      if (show > 0)
	stream_puts_paged (" ", stream);
    }

  if (show < 0)
    {
      /* If we just printed a tag name, no need to print anything else.  */
      if (TYPE_TAG_NAME (type) == nullptr)
	stream_printf_paged (stream, "{...}");
    }
  else if (show > 0 || TYPE_TAG_NAME (type) == nullptr)
    {
      struct type *basetype = nullptr;
      int vptr_fieldno;

      c_type_print_template_args (&local_flags, type, stream);

      /* Add in template parameters when printing derivation info.  */
      typedef_name_hash_add_template_args (local_flags.class_typedefs, type);

      /* Print the base classes.  */
      for (i = 0; i < TYPE_N_BASECLASSES (type); i++)
	{
	  const char *name;

	  stream_puts_paged (i == 0 ? ": " : ", ", stream);
	  stream_printf_paged (stream, "%s%s ",
			       TYPE_FIELD_PROTECTED (type, i) ? "protected"
			       : TYPE_FIELD_PRIVATE (type, i) ? "private"
							      : "public",
			       TYPE_FIELD_VIRTUAL (type, i) ? " virtual" : "");
	  name = TYPE_NAME (TYPE_FIELD_TYPE (type, i));
	  if (name != nullptr)
	    c_print_name_canonical (name, flags, stream);
	  else
	    stream_printf_paged (stream, "(null)");
	}
      if (i > 0)
	stream_puts_paged (" ", stream);

      /* Make the semi-local typedefs before the class's own are added.  */
      if (!flags->raw_form)
	{
	  semi_local_flags.class_typedefs
	    = typedef_name_hash_clone (local_flags.class_typedefs);
	  cleanup_push (delete_typedef_hash_cleanup,
			semi_local_flags.class_typedefs);
	  typedef_name_hash_add_class (local_flags.class_typedefs, type);
	}

      stream_printf_paged (stream, "{\n");

      uint32_t n_typedefs
	= type_is_cplus_struct (type)
	    ? TYPE_CPLUS_SPECIFIC (type)->typedef_member_count
	    : 0;
      if (TYPE_NFIELDS (type) == 0 && TYPE_NFN_FIELDS (type) == 0
	  && n_typedefs == 0)
	{
	  if (TYPE_STUB (type))
	    stream_printf_indented (level + 4, stream, "<incomplete type>\n");
	  else
	    stream_printf_indented (level + 4, stream, "<no data fields>\n");
	}

      /* Start off with no specific section type, so we will print one of
	 the first applicable ones.  */
      enum member_access section_type = s_none;
      int need_access_label = need_access_label_p (type);

      /* If there is a base class for this type, do not print the field
	 that it occupies.  */
      len = TYPE_NFIELDS (type);
      vptr_fieldno = vptr_field_index (type, &basetype);
      for (i = TYPE_N_BASECLASSES (type); i < len; i++)
	{
	  QUIT;

	  /* If we have a virtual table pointer, omit it.  Even if virtual
	     table pointers are not specifically marked in the debug info,
	     they should be artificial.  */
	  if ((i == vptr_fieldno && type == basetype)
	      || TYPE_FIELD_ARTIFICIAL (type, i))
	    continue;

	  if (need_access_label)
	    output_access_specifier (stream, &section_type, level,
				     TYPE_FIELD_PROTECTED (type, i),
				     TYPE_FIELD_PRIVATE (type, i));

	  stream_put_spaces (level + 4, stream);
	  int is_static = field_is_static_member (&TYPE_FIELD (type, i));
	  if (is_static)
	    stream_printf_paged (stream, "static ");
	  c_print_declaration (TYPE_FIELD_TYPE (type, i),
			       TYPE_FIELD_NAME (type, i), stream, show - 1,
			       level + 4, &local_flags);
	  if (!is_static && TYPE_FIELD_PACKED (type, i))
	    {
	      /* It is a bitfield.  This code does not attempt to look at the
		 bitpos and reconstruct filler, unnamed fields.  */
	      stream_printf_paged (stream, " : %d",
				   TYPE_FIELD_BITSIZE (type, i));
	    }
	  stream_printf_paged (stream, ";\n");
	}

      /* If there are both fields and methods, put a blank line between
	 them.  Make sure to count only method that we will display;
	 artificial methods will be hidden.  */
      len = TYPE_NFN_FIELDS (type);
      if (!flags->show_methods)
	len = 0;
      int real_len = 0;
      for (i = 0; i < len; i++)
	{
	  struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[i];
	  for (int j = 0; j < list->length; j++)
	    if (!list->fn_fields[j].is_artificial)
	      real_len++;
	}
      if (real_len > 0 && section_type != s_none)
	stream_printf_paged (stream, "\n");

      /* C++: print out the methods.  */
      const char *class_name = TYPE_TAG_NAME (type) != nullptr
				 ? TYPE_TAG_NAME (type)
				 : TYPE_NAME (type);
      if (class_name != nullptr)
	class_name = c_strip_scope_prefix (class_name);
      for (i = 0; i < len; i++)
	{
	  struct type_method_list *list = &TYPE_FN_FIELDLISTS (type)[i];
	  struct type_method *f = list->fn_fields;
	  int len2 = list->length;
	  const char *method_name = list->name;

	  for (int j = 0; j < len2; j++)
	    {
	      const char *mangled_name;
	      char *mangled_name_holder = nullptr;
	      char *demangled_name;
	      const char *physname = f[j].physname;

	      /* Do not print out artificial methods.  */
	      if (f[j].is_artificial)
		continue;

	      QUIT;
	      output_access_specifier (stream, &section_type, level,
				       f[j].is_protected, f[j].is_private);

	      stream_put_spaces (level + 4, stream);
	      if (method_is_virtual (&f[j]))
		stream_printf_paged (stream, "virtual ");
	      else if (method_is_static (&f[j]))
		stream_printf_paged (stream, "static ");
	      if (f[j].type == nullptr
		  || TYPE_TARGET_TYPE (f[j].type) == nullptr)
		{
		  /* Keep the debugger alive with broken debug info.  */
		  stream_printf_paged (stream, "<undefined type> %s;\n",
				       physname);
		  break;
		}
	      else if (!method_is_constructor (&f[j], method_name, class_name,
					       physname)
		       && !c_is_conversion_operator (method_name))
		{
		  c_print_declaration (TYPE_TARGET_TYPE (f[j].type), "",
				       stream, -1, 0, &local_flags);
		  stream_puts_paged (" ", stream);
		}
	      if (f[j].is_stub)
		{
		  /* Build something we can demangle.  */
		  mangled_name_holder = cplus_method_mangle_name (type, i, j);
		  mangled_name = mangled_name_holder;
		}
	      else
		mangled_name = physname;

	      demangled_name
		= demangle_name (mangled_name, DMGL_ANSI | DMGL_PARAMS);
	      if (demangled_name == nullptr)
		{
		  /* In some cases (for instance with the HP demangling), if
		     a function has more than 10 arguments, the demangling
		     will fail.  Let's try to reconstruct the function
		     signature from the symbol information.  */
		  if (!f[j].is_stub)
		    {
		      int staticp = method_is_static (&f[j]);
		      cp_type_print_method_args (f[j].type, "", method_name,
						 staticp, stream,
						 &local_flags);
		    }
		  else
		    stream_printf_paged (stream, "<badly mangled name '%s'>",
					 mangled_name);
		}
	      else
		{
		  const char *demangled_no_class
		    = c_strip_scope_prefix (demangled_name);
		  std::string shown (demangled_no_class);
		  size_t stat = shown.find (" static");
		  if (stat != std::string::npos)
		    shown.resize (stat);
		  stream_puts_paged (shown.c_str (), stream);
		  mem_free (demangled_name);
		}

	      mem_free (mangled_name_holder);
	      stream_printf_paged (stream, ";\n");
	    }
	}

      /* Print typedefs defined in this class.  */
      if (n_typedefs != 0 && flags->show_typedefs)
	{
	  if (TYPE_NFIELDS (type) != 0 || TYPE_NFN_FIELDS (type) != 0)
	    stream_printf_paged (stream, "\n");

	  for (uint32_t t = 0; t < n_typedefs; t++)
	    {
	      struct type_typedef_member *member
		= &TYPE_CPLUS_SPECIFIC (type)->typedef_members[t];
	      struct type *target = member->type;

	      /* Dereference the typedef declaration itself.  */
	      kez_assert (TYPE_CODE (target) == TYPE_CODE_TYPEDEF);
	      target = TYPE_TARGET_TYPE (target);

	      stream_put_spaces (level + 4, stream);
	      stream_printf_paged (stream, "typedef ");

	      /* We want to print typedefs with substitutions from the
		 template parameters or globally-known typedefs but not
		 local typedefs.  */
	      c_print_declaration (target, member->name, stream, show - 1,
				   level + 4, &semi_local_flags);
	      stream_printf_paged (stream, ";\n");
	    }
	}

      stream_printf_indented (level, stream, "}");
    }

  cleanup_run_to (local_cleanups);
}

void
c_type_print_base (struct type *type, struct ui_file *stream, int show,
		   int level, const struct type_print_flags *flags)
{
  int i;
  int len;

  QUIT;

  if (type == nullptr)
    {
      stream_puts_paged ("<type unknown>", stream);
      return;
    }

  /* When SHOW is zero or less, and there is a valid type name, then
     always just print the type name directly from the type.  */
  if (show <= 0 && TYPE_NAME (type) != nullptr)
    {
      c_type_print_qualifiers (type, stream, 0, 1);
      c_print_name_canonical (TYPE_NAME (type), flags, stream);
      return;
    }

  type = check_typedef (type);

  switch (TYPE_CODE (type))
    {
    case TYPE_CODE_TYPEDEF:
      /* If we get here, the typedef doesn't have a name, and we couldn't
	 resolve TYPE_TARGET_TYPE.  Not much we can do.  */
      if (TYPE_NAME (type) == nullptr && TYPE_TARGET_TYPE (type) == nullptr)
	{
	  c_type_print_qualifiers (type, stream, 0, 1);
	  stream_printf_paged (stream, "<unnamed typedef>");
	  break;
	}
      if (TYPE_TARGET_TYPE (type) == nullptr)
	{
	  /* An unresolved typedef with a name: print the name.  */
	  c_type_print_qualifiers (type, stream, 0, 1);
	  c_print_name_canonical (TYPE_NAME (type), flags, stream);
	  break;
	}
      /* Fall through.  */
    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
    case TYPE_CODE_ARRAY:
    case TYPE_CODE_PTR:
    case TYPE_CODE_MEMBERPTR:
    case TYPE_CODE_REF:
    case TYPE_CODE_METHODPTR:
      c_type_print_base (TYPE_TARGET_TYPE (type), stream, show, level, flags);
      break;

    case TYPE_CODE_UNDEF:
      stream_printf_paged (stream, "struct <unknown>");
      break;

    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
      c_type_print_struct_body (type, stream, show, level, flags);
      break;

    case TYPE_CODE_ENUM:
      c_type_print_qualifiers (type, stream, 0, 1);
      stream_printf_paged (stream, "enum ");
      if (TYPE_DECLARED_CLASS (type))
	stream_printf_paged (stream, "class ");
      /* Print the tag name if it exists.  The aCC compiler emits a
	 spurious "{unnamed struct}"/"{unnamed union}"/"{unnamed enum}"
	 tag for unnamed struct/union/enum's, which we don't want to
	 print.  */
      if (TYPE_TAG_NAME (type) != nullptr
	  && strncmp (TYPE_TAG_NAME (type), "{unnamed", 8) != 0)
	{
	  c_print_name_canonical (TYPE_TAG_NAME (type), flags, stream);
	  if (show > 0)
	    stream_puts_paged (" ", stream);
	}

      pager_wrap_point ("    ");
      if (show < 0)
	{
	  /* If we just printed a tag name, no need to print anything
	     else.  */
	  if (TYPE_TAG_NAME (type) == nullptr)
	    stream_printf_paged (stream, "{...}");
	}
      else if (show > 0 || TYPE_TAG_NAME (type) == nullptr)
	{
	  LONGEST lastval = 0;

	  /* We can't handle this case perfectly, as DWARF does not tell us
	     whether or not the underlying type was specified in the
	     source (and other debug formats don't provide this at all).
	     We choose to print the underlying type, if it has a name,
	     when in C++ on the theory that it's better to print too much
	     than too little; but conversely not to print something
	     egregiously outside the current language's syntax.  */
	  if (current_language->code == language_cplus
	      && TYPE_TARGET_TYPE (type) != nullptr)
	    {
	      struct type *underlying
		= check_typedef (TYPE_TARGET_TYPE (type));

	      if (TYPE_NAME (underlying) != nullptr)
		stream_printf_paged (stream, ": %s ", TYPE_NAME (underlying));
	    }

	  stream_printf_paged (stream, "{");
	  len = TYPE_NFIELDS (type);
	  for (i = 0; i < len; i++)
	    {
	      QUIT;
	      if (i)
		stream_printf_paged (stream, ", ");
	      pager_wrap_point ("    ");
	      stream_puts_paged (TYPE_FIELD_NAME (type, i), stream);
	      if (lastval != TYPE_FIELD_ENUMVAL (type, i))
		{
		  stream_printf_paged (
		    stream, " = %s", plongest (TYPE_FIELD_ENUMVAL (type, i)));
		  lastval = TYPE_FIELD_ENUMVAL (type, i);
		}
	      lastval++;
	    }
	  stream_printf_paged (stream, "}");
	}
      break;

    case TYPE_CODE_VOID:
      stream_printf_paged (stream, "void");
      break;

    case TYPE_CODE_RANGE:
      /* This should not occur.  */
      stream_printf_paged (stream, "<range type>");
      break;

    case TYPE_CODE_ERROR:
      stream_printf_paged (stream, "%s",
			   TYPE_NAME (type) != nullptr ? TYPE_NAME (type)
						       : "<error type>");
      break;

    case TYPE_CODE_NAMESPACE:
      stream_puts_paged ("namespace ", stream);
      stream_puts_paged (
	TYPE_TAG_NAME (type) != nullptr ? TYPE_TAG_NAME (type) : "", stream);
      break;

    default:
      /* Handle types not explicitly handled by the other cases, such as
	 fundamental types.  For these, just print whatever the type name
	 is, as recorded in the type itself.  If there is no type name,
	 then complain.  */
      if (TYPE_NAME (type) != nullptr)
	{
	  c_type_print_qualifiers (type, stream, 0, 1);
	  c_print_name_canonical (TYPE_NAME (type), flags, stream);
	}
      else
	{
	  /* At least for dump_symtab, it is important that this not be an
	     error ().  */
	  stream_printf_paged (stream, "<invalid type code %d>",
			       TYPE_CODE (type));
	}
      break;
    }
}
