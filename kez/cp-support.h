/* C++ names, namespaces and overload look-up.  */
#ifndef KEZ_CP_SUPPORT_H
#define KEZ_CP_SUPPORT_H

#include "defs.h"
#include "symtab.h"

#include <demangle.h>
#include <obstack.h>

#include <string>
#include <unordered_set>

/* ------------------------------------------------------------------ */
/* Parsing demangled names into the demangler's component tree.  */

struct demangle_info;

/* A parsed name: the node blocks, the root of the tree and an obstack for
   texts added while rewriting the tree.  */
struct demangle_parse_result
{
  struct demangle_info *info;
  struct demangle_component *tree;
  struct obstack obstack;
};

/* Parse TEXT; on failure return null and, when ERRMSG is not null, point
   it at a message in a static buffer.  TEXT must outlive the result.  */
struct demangle_parse_result *parse_demangled_name (const char *text,
						    const char **errmsg);
/* Print TREE with parameter lists and qualifiers; a new string or null.  */
char *demangle_tree_to_string (struct demangle_component *tree,
			       int estimated_len);
void free_demangled_name_parse (struct demangle_parse_result *result);
/* Copy the root of SOURCE over NODE of TARGET; SOURCE's nodes then live
   as long as TARGET, and SOURCE itself is freed.  */
void graft_parse_result (struct demangle_parse_result *target,
			 struct demangle_component *node,
			 struct demangle_parse_result *source);

/* ------------------------------------------------------------------ */
/* Name utilities.  */

/* A new demangled string, or null.  */
char *demangle_name (const char *name, int options);

/* The tree of a mangled name.  Names starting with "_Z" are turned into
   a tree directly, *MEMORY receiving the storage to free; otherwise the
   demangled text (returned through *DEMANGLED, to be freed by the caller
   after the result) is parsed.  */
struct demangle_parse_result *mangled_name_to_tree (const char *mangled_name,
						    void **memory,
						    char **demangled);
struct demangle_component *
unqualified_name_from_comp (struct demangle_component *comp);

/* The length of the first component of NAME (templates and parameter
   lists skipped).  */
unsigned int cxx_first_component_len (const char *name);
unsigned int cxx_find_first_component (const char *name);
/* The length of everything before the last top-level "::".  */
unsigned int cp_entire_prefix_len (const char *name);
/* A new string with the function part of FULL_NAME, or null.  */
char *cxx_function_name_of (const char *full_name);
char *cxx_method_part_of_physname (const char *physname);
char *cxx_class_name_from_physname (const char *physname);
char *cxx_strip_parameters (const char *name);

/* Canonical forms: new strings, or null when NAME is already canonical or
   cannot be parsed.  */
char *cxx_canonical_name (const char *name);
typedef const char *canonicalization_ftype (struct type *type, void *data);
/* With FINDER_NAMES_NOTHING, FINDER is known to name no type: its
   look-ups only read in the symbols that hold the names, and while a
   cp_lookup_once_scope lives each name is looked up once.  */
char *cp_canonicalize_string_full (const char *name,
				   canonicalization_ftype *finder, void *data,
				   bool finder_names_nothing = false);

/* While one lives, canonicalisations whose finder names no type look
   each name up only once: a second look-up reads in nothing more and
   its answer is lost on the finder.  For listings that print the types
   of many symbols, which name the same few types again and again.  */
class cp_lookup_once_scope
{
public:
  cp_lookup_once_scope ();
  ~cp_lookup_once_scope ();
  cp_lookup_once_scope (const cp_lookup_once_scope &) = delete;
  cp_lookup_once_scope &operator= (const cp_lookup_once_scope &) = delete;

private:
  std::unordered_set<std::string> m_names;
  std::unordered_set<std::string> *m_outer;
};
char *cxx_canonical_name_no_typedefs (const char *name);

/* ------------------------------------------------------------------ */
/* Namespace look-up.  */

/* A using directive: SOURCE's names are visible in DESTINATION.  */
struct using_directive
{
  const char *source;
  const char *destination;
  /* A name that stands for SOURCE, or null.  */
  const char *alias_name;
  /* The single declaration imported, or null.  */
  const char *imported_declaration;
  struct using_directive *next_directive;
  /* Set while a look-up follows this directive.  */
  unsigned int in_search : 1;
  /* Names this directive does not make visible, ended by null.  */
  const char *excluded_names[1];
};

/* The text by which demangled names show an anonymous namespace.  */

void cxx_record_using_directive (const char *dest, const char *source,
				 const char *alias, const char *declaration,
				 const char *const *excludes, int copy_names,
				 struct obstack *obstack);
int cxx_is_anonymous_namespace (const char *text);
void cxx_record_anonymous_namespaces (const struct symbol *symbol,
				      struct objfile *objfile);
struct symbol *cxx_lookup_symbol_nonlocal (const char *name,
					   const struct block *block,
					   enum domain_enum domain);
struct symbol *
cxx_lookup_template_params_then_imports (const char *scope, const char *name,
					 const struct block *block,
					 enum domain_enum domain);
/* NAME as a member of PARENT_TYPE (a class, union, enumeration or
   namespace), or null.  */
struct symbol *cp_lookup_nested_symbol (struct type *parent_type,
					const char *nested_name,
					const struct block *block);
struct type *cxx_find_base_class_by_name (struct type *parent_type,
					  const char *name);
struct type *cxx_lookup_transparent_type (const char *name);

/* NAME in NAMESPACE and its using-directives, or null.  */
struct symbol *cxx_lookup_in_namespace (const char *namespace_name,
					const char *name,
					const struct block *block,
					enum domain_enum domain);
/* A null-ended list of the functions named FUNC_NAME visible in
   NAMESPACE_NAME; the caller frees the list.  */
struct symbol **symbol_overload_list_in_namespace (const char *func_name,
						   const char *namespace_name);
struct symbol **overload_candidates_for_name (const char *func_name,
					      const char *namespace_name);
/* Add the functions that argument-dependent look-up finds for FUNC_NAME
   with the NARGS argument types ARG_TYPES to the same list.  */
struct symbol **make_symbol_overload_list_adl (struct type **arg_types,
					       int nargs,
					       const char *func_name);
/* The class type named NAME for run-time type identification, or null
   after a warning.  */
struct type *cxx_lookup_rtti_type (const char *name,
				   const struct block *block);

/* The name functions of C++ (language-code.h), which the start-up
   phase language_names_install registers.  */
extern const struct language_name_functions cplus_language_names;

#endif
