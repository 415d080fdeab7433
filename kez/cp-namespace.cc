/* C++ namespace look-up: names found through enclosing namespaces, using
   directives, anonymous namespaces, base classes and template parameters,
   and the recording of using directives while symbols are read.  */

#include "defs.h"
#include "init.h"
#include "cp-support.h"
#include "block.h"
#include "buildsym.h"
#include "cli/cli-decode.h"
#include "findvar.h"
#include "frame-values.h"
#include "keztypes.h"
#include "language.h"
#include "objfiles.h"
#include "symbol.h"
#include "symtab.h"
#include "utils.h"

#include <obstack.h>
#include <string>

/* ------------------------------------------------------------------ */
/* Recording directives.  */

int
cxx_is_anonymous_namespace (const char *text)
{
  return strstr (text, CP_ANONYMOUS_NAMESPACE_STR) != nullptr;
}

static int
optional_texts_equal (const char *a, const char *b)
{
  if ((a == nullptr) != (b == nullptr))
    return 0;
  return a == nullptr || strcmp (a, b) == 0;
}

void
cxx_record_using_directive (const char *dest, const char *source,
			    const char *alias, const char *declaration,
			    const char *const *excludes, int copy_names,
			    struct obstack *obstack)
{
  int n_excludes = 0;
  if (excludes != nullptr)
    while (excludes[n_excludes] != nullptr)
      n_excludes++;

  /* An identical directive is recorded once.  */
  for (struct using_directive *current = using_directives; current != nullptr;
       current = current->next_directive)
    {
      if (strcmp (current->source, source) != 0
	  || strcmp (current->destination, dest) != 0
	  || !optional_texts_equal (current->alias_name, alias)
	  || !optional_texts_equal (current->imported_declaration,
				    declaration))
	continue;
      int ix = 0;
      for (; ix < n_excludes; ix++)
	if (current->excluded_names[ix] == nullptr
	    || strcmp (excludes[ix], current->excluded_names[ix]) != 0)
	  break;
      if (ix < n_excludes || current->excluded_names[ix] != nullptr)
	continue;
      return;
    }

  size_t size
    = sizeof (struct using_directive) + n_excludes * sizeof (const char *);
  struct using_directive *newobj
    = (struct using_directive *) obstack_alloc (obstack, size);
  memset (newobj, 0, size);

  if (copy_names)
    {
      newobj->source = obstack_copy_string (obstack, source);
      newobj->destination = obstack_copy_string (obstack, dest);
      newobj->alias_name
	= alias != nullptr ? obstack_copy_string (obstack, alias) : nullptr;
      newobj->imported_declaration
	= declaration != nullptr ? obstack_copy_string (obstack, declaration)
				 : nullptr;
    }
  else
    {
      newobj->source = source;
      newobj->destination = dest;
      newobj->alias_name = alias;
      newobj->imported_declaration = declaration;
    }
  for (int ix = 0; ix < n_excludes; ix++)
    newobj->excluded_names[ix] = excludes[ix];
  newobj->excluded_names[n_excludes] = nullptr;

  newobj->next_directive = using_directives;
  using_directives = newobj;
}

void
cxx_record_anonymous_namespaces (const struct symbol *symbol,
				 struct objfile *objfile)
{
  const char *name = symbol_demangled_text (symbol);
  if (name == nullptr || !cxx_is_anonymous_namespace (name))
    return;

  unsigned int previous_component = 0;
  unsigned int next_component = cxx_first_component_len (name);
  /* Only a "::" separates components; a lone colon ends the name.  */
  while (name[next_component] == ':' && name[next_component + 1] == ':')
    {
      if (next_component - previous_component == CP_ANONYMOUS_NAMESPACE_LEN
	  && strncmp (name + previous_component, CP_ANONYMOUS_NAMESPACE_STR,
		      CP_ANONYMOUS_NAMESPACE_LEN)
	       == 0)
	{
	  int dest_len = previous_component == 0 ? 0 : previous_component - 2;
	  int src_len = next_component;
	  std::string dest (name, dest_len);
	  std::string src (name, src_len);
	  cxx_record_using_directive (dest.c_str (), src.c_str (), nullptr,
				      nullptr, nullptr, 1,
				      &objfile->objfile_obstack);
	}
      previous_component = next_component + 2;
      next_component = previous_component
		       + cxx_first_component_len (name + previous_component);
    }
}

/* ------------------------------------------------------------------ */
/* Look-up in one scope.  */

static struct symbol *cp_lookup_symbol_in_namespace (const char *the_namespace,
						     const char *name,
						     const struct block *block,
						     enum domain_enum domain,
						     int search);

/* NAME at file scope: the block's static block, then the global blocks
   (only the block's own one for a name in an anonymous namespace), then,
   with SEARCH, as a member of the class its prefix (or `this') names.  */
static struct symbol *
cp_basic_lookup_symbol (const char *name, const struct block *block,
			enum domain_enum domain, int anonymous_namespace,
			int search)
{
  struct symbol *sym = static_block_lookup_symbol (name, block, domain);
  if (sym != nullptr)
    return sym;

  if (anonymous_namespace)
    {
      const struct block *global_block = block_outermost_global (block);
      if (global_block != nullptr)
	{
	  sym = block_find_symbol (global_block, name, domain);
	  if (sym != nullptr)
	    {
	      symbol_lookup_block = global_block;
	      return sym;
	    }
	}
    }
  else
    {
      sym = global_symbol_lookup (name, block, domain);
      if (sym != nullptr)
	return sym;
    }

  if (!search)
    return nullptr;

  /* A member of a class: the class the name's prefix names, or the class
     of `this'.  */
  std::string klass;
  const char *nested;
  unsigned int prefix_len = cp_entire_prefix_len (name);
  if (prefix_len == 0)
    {
      const struct language_descriptor *lang
	= language_definition (language_cplus);
      struct symbol *this_sym = lookup_this_symbol (lang, block);
      if (this_sym == nullptr)
	return nullptr;
      struct type *type = check_typedef (SYMBOL_TYPE (this_sym));
      if (TYPE_CODE (type) == TYPE_CODE_PTR
	  || TYPE_CODE (type) == TYPE_CODE_REF)
	type = check_typedef (TYPE_TARGET_TYPE (type));
      if (TYPE_NAME (type) == nullptr)
	return nullptr;
      klass = TYPE_NAME (type);
      nested = name;
    }
  else
    {
      klass.assign (name, prefix_len);
      nested = name + prefix_len + 2;
    }

  struct symbol *klass_sym
    = global_symbol_lookup (klass.c_str (), block, domain);
  if (klass_sym == nullptr || SYMBOL_TYPE (klass_sym) == nullptr)
    return nullptr;

  /* The prefix may name a variable or a function rather than a class or
     namespace (a quoted 'x::y' with x an int); such a thing has no
     members.  */
  switch (TYPE_CODE (check_typedef (SYMBOL_TYPE (klass_sym))))
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_UNION:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_NAMESPACE:
    case TYPE_CODE_MODULE:
      break;
    default:
      return nullptr;
    }
  /* Members are looked up among variables; what that finds must still be
     of the kind asked for, so that the class tag Base asked for inside a
     method of a class derived from Base is not taken to be Base's
     constructor.  */
  sym = cp_lookup_nested_symbol (SYMBOL_TYPE (klass_sym), nested, block);
  if (sym != nullptr
      && !symbol_domain_matches (language_cplus, symbol_domain (sym), domain))
    return nullptr;
  return sym;
}

static struct symbol *
cp_lookup_symbol_in_namespace (const char *the_namespace, const char *name,
			       const struct block *block,
			       enum domain_enum domain, int search)
{
  if (the_namespace[0] == '\0')
    return cp_basic_lookup_symbol (name, block, domain, 0, search);

  std::string concatenated = std::string (the_namespace) + "::" + name;
  return cp_basic_lookup_symbol (concatenated.c_str (), block, domain,
				 cxx_is_anonymous_namespace (the_namespace),
				 search);
}

/* ------------------------------------------------------------------ */
/* Members of classes and namespaces.  */

static struct symbol *
find_symbol_in_baseclass (struct type *parent_type, const char *name,
			  const struct block *block)
{
  for (int i = 0; i < TYPE_N_BASECLASSES (parent_type); ++i)
    {
      struct type *base_type = TYPE_BASECLASS (parent_type, i);
      const char *base_name = TYPE_NAME (base_type);
      if (base_name == nullptr)
	continue;

      struct symbol *sym = cp_lookup_symbol_in_namespace (
	base_name, name, block, VAR_DOMAIN, 0);
      if (sym != nullptr)
	return sym;

      std::string concatenated = std::string (base_name) + "::" + name;
      sym = static_block_lookup_symbol (concatenated.c_str (), block,
					VAR_DOMAIN);
      if (sym != nullptr)
	return sym;
      sym = static_symbol_lookup (concatenated.c_str (), VAR_DOMAIN);
      if (sym != nullptr)
	return sym;

      struct type *resolved = check_typedef (base_type);
      if (TYPE_N_BASECLASSES (resolved) > 0)
	{
	  sym = find_symbol_in_baseclass (resolved, name, block);
	  if (sym != nullptr)
	    return sym;
	}
    }
  return nullptr;
}

struct symbol *
cp_lookup_nested_symbol (struct type *parent_type, const char *nested_name,
			 const struct block *block)
{
  struct type *saved_parent_type = parent_type;
  parent_type = check_typedef (parent_type);

  switch (TYPE_CODE (parent_type))
    {
    case TYPE_CODE_STRUCT:
    case TYPE_CODE_NAMESPACE:
    case TYPE_CODE_UNION:
    case TYPE_CODE_ENUM:
    case TYPE_CODE_MODULE:
      {
	const char *parent_name = type_name_or_error (saved_parent_type);
	struct symbol *sym = cp_lookup_symbol_in_namespace (
	  parent_name, nested_name, block, VAR_DOMAIN, 0);
	if (sym != nullptr)
	  return sym;

	std::string concatenated
	  = std::string (parent_name) + "::" + nested_name;
	sym = static_symbol_lookup (concatenated.c_str (), VAR_DOMAIN);
	if (sym != nullptr)
	  return sym;

	return find_symbol_in_baseclass (parent_type, nested_name, block);
      }

    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
      return nullptr;

    default:
      raise_internal_error (__FILE__, __LINE__,
			    "cp_lookup_nested_symbol called "
			    "on a non-aggregate type.");
    }
}

struct type *
cxx_find_base_class_by_name (struct type *parent_type, const char *name)
{
  parent_type = check_typedef (parent_type);
  for (int i = 0; i < TYPE_N_BASECLASSES (parent_type); ++i)
    {
      struct type *type = check_typedef (TYPE_BASECLASS (parent_type, i));
      if (TYPE_NAME (type) != nullptr && strcmp (TYPE_NAME (type), name) == 0)
	return type;
      type = cxx_find_base_class_by_name (type, name);
      if (type != nullptr)
	return type;
    }
  return nullptr;
}

/* ------------------------------------------------------------------ */
/* Using directives.  */

/* Marks a directive as being searched for the life of the record.  */
struct directive_search_mark
{
  struct using_directive *directive;
  explicit directive_search_mark (struct using_directive *d) : directive (d)
  {
    directive->in_search = 1;
  }
  ~directive_search_mark ()
  {
    directive->in_search = 0;
  }
};

static struct symbol *
cp_lookup_symbol_imports (const char *scope, const char *name,
			  const struct block *block, enum domain_enum domain,
			  int declaration_only, int search_parents)
{
  struct symbol *sym;

  if (!declaration_only)
    {
      sym = cp_lookup_symbol_in_namespace (scope, name, block, domain, 1);
      if (sym != nullptr)
	return sym;
    }

  for (struct using_directive *current = block_using_directives (block);
       current != nullptr; current = current->next_directive)
    {
      size_t len = strlen (current->destination);
      int directive_match
	= search_parents
	    ? (strncmp (scope, current->destination, len) == 0
	       && (len == 0 || scope[len] == ':' || scope[len] == '\0'))
	    : strcmp (scope, current->destination) == 0;

      if (!directive_match || current->in_search)
	continue;

      directive_search_mark mark (current);
      sym = nullptr;

      if (current->imported_declaration != nullptr
	  && strcmp (name, current->alias_name != nullptr
			     ? current->alias_name
			     : current->imported_declaration)
	       == 0)
	sym = cp_lookup_symbol_in_namespace (
	  current->source, current->imported_declaration, block, domain, 1);

      if (declaration_only || sym != nullptr
	  || current->imported_declaration != nullptr)
	{
	  if (sym != nullptr)
	    return sym;
	  continue;
	}

      int excluded = 0;
      for (const char *const *excludep = current->excluded_names;
	   *excludep != nullptr; excludep++)
	if (strcmp (name, *excludep) == 0)
	  {
	    excluded = 1;
	    break;
	  }
      if (excluded)
	continue;

      if (current->alias_name != nullptr
	  && strcmp (name, current->alias_name) == 0)
	sym = cp_lookup_symbol_in_namespace (scope, current->source, block,
					     domain, 1);
      else if (current->alias_name == nullptr)
	sym = cp_lookup_symbol_imports (current->source, name, block, domain,
					0, 0);

      if (sym != nullptr)
	return sym;
    }
  return nullptr;
}

struct symbol *
cxx_lookup_in_namespace (const char *namespace_name, const char *name,
			 const struct block *block, enum domain_enum domain)
{
  struct symbol *sym
    = cp_lookup_symbol_in_namespace (namespace_name, name, block, domain, 1);
  if (sym != nullptr)
    return sym;

  for (; block != nullptr; block = BLOCK_SUPERBLOCK (block))
    {
      sym
	= cp_lookup_symbol_imports (namespace_name, name, block, domain, 0, 1);
      if (sym != nullptr)
	return sym;
    }
  return nullptr;
}

/* NAME in SCOPE and its enclosing namespaces, innermost first; the first
   SCOPE_LEN characters of SCOPE are the namespace being tried.  */
static struct symbol *
lookup_namespace_scope (const char *name, const struct block *block,
			enum domain_enum domain, const char *scope,
			int scope_len)
{
  /* A lone colon after the namespace tried so far ends the scope: there
     is no component after it.  */
  int lone_colon = (scope_len != 0 && scope[scope_len] == ':'
		    && scope[scope_len + 1] != ':');
  if (scope[scope_len] != '\0' && !lone_colon)
    {
      int new_scope_len = scope_len;
      if (new_scope_len != 0)
	{
	  kez_assert (scope[new_scope_len] == ':');
	  new_scope_len += 2;
	}
      new_scope_len += cxx_first_component_len (scope + new_scope_len);
      struct symbol *sym
	= lookup_namespace_scope (name, block, domain, scope, new_scope_len);
      if (sym != nullptr)
	return sym;
    }

  std::string the_namespace (scope, scope_len);
  return cp_lookup_symbol_in_namespace (the_namespace.c_str (), name, block,
					domain, 1);
}

struct symbol *
cxx_lookup_symbol_nonlocal (const char *name, const struct block *block,
			    enum domain_enum domain)
{
  const char *scope = block == nullptr ? "" : block_namespace_scope (block);
  struct symbol *sym = lookup_namespace_scope (name, block, domain, scope, 0);
  if (sym != nullptr)
    return sym;
  return cxx_lookup_in_namespace (scope, name, block, domain);
}

/* ------------------------------------------------------------------ */
/* Template parameters.  */

static struct symbol *
search_symbol_list (const char *name, int num, struct symbol **syms)
{
  for (int i = 0; i < num; ++i)
    if (strcmp (name, symbol_display_name (syms[i])) == 0)
      return syms[i];
  return nullptr;
}

struct symbol *
cxx_lookup_template_params_then_imports (const char *scope, const char *name,
					 const struct block *block,
					 enum domain_enum domain)
{
  struct symbol *function = BLOCK_FUNCTION (block);

  if (function != nullptr && SYMBOL_LANGUAGE (function) == language_cplus)
    {
      if (function->is_cplus_template_function)
	{
	  struct template_symbol *templ = (struct template_symbol *) function;
	  struct symbol *result = search_symbol_list (
	    name, templ->n_template_arguments, templ->template_arguments);
	  if (result != nullptr)
	    return result;
	}

      /* The template parameters of the enclosing classes.  */
      std::string name_copy = symbol_display_name (function);
      const struct block *parent = BLOCK_SUPERBLOCK (block);
      while (1)
	{
	  unsigned int prefix_len = cp_entire_prefix_len (name_copy.c_str ());
	  if (prefix_len == 0)
	    break;
	  name_copy.resize (prefix_len);

	  struct symbol *type_sym = nullptr;
	  struct exception_record rec;
	  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	    type_sym = lookup_symbol_for_language (
	      name_copy.c_str (), parent, VAR_DOMAIN, language_cplus, nullptr);
	  });
	  if (rec.reason != 0 || type_sym == nullptr
	      || SYMBOL_CLASS (type_sym) != LOC_TYPEDEF)
	    break;
	  struct type *context = check_typedef (SYMBOL_TYPE (type_sym));
	  if (!TYPE_HAS_OWN_CPLUS (context))
	    continue;
	  struct symbol *result = search_symbol_list (
	    name, TYPE_CPLUS_SPECIFIC (context)->n_template_arguments,
	    TYPE_CPLUS_SPECIFIC (context)->template_arguments);
	  if (result != nullptr)
	    return result;
	}
    }

  return cp_lookup_symbol_imports (scope, name, block, domain, 1, 1);
}

/* ------------------------------------------------------------------ */
/* Transparent types.  */

static struct type *
cp_lookup_transparent_type_loop (const char *name, const char *scope,
				 int length)
{
  int scope_length = length + cxx_first_component_len (scope + length);

  /* Innermost namespace first; a lone ':' (malformed scope) ends the
     walk.  */
  if (scope[scope_length] == ':' && scope[scope_length + 1] == ':')
    {
      struct type *retval
	= cp_lookup_transparent_type_loop (name, scope, scope_length + 2);
      if (retval != nullptr)
	return retval;
    }

  std::string full_name = std::string (scope, scope_length) + "::" + name;
  return default_lookup_transparent_type (full_name.c_str ());
}

struct type *
cxx_lookup_transparent_type (const char *name)
{
  struct type *t = default_lookup_transparent_type (name);
  if (t != nullptr)
    return t;

  const struct block *block = selected_frame_block (nullptr);
  const char *scope = block == nullptr ? "" : block_namespace_scope (block);
  if (scope[0] == '\0')
    return nullptr;
  return cp_lookup_transparent_type_loop (name, scope, 0);
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static void
maintenance_cplus_namespace (char *, int)
{
  stdout_printf ("The `maint namespace' command was removed.\n");
}

void
_initialize_cp_namespace (void)
{
  struct cmd_list_element *cmd = install_cmd (
    "namespace", COMMAND_MAINTENANCE, maintenance_cplus_namespace,
    "Deprecated placeholder for removed functionality.",
    &maintenance_commands);
  deprecate_cmd (cmd, nullptr);
}
