/* C++ names, namespaces and overload look-up.  */
#ifndef KEZ_CP_SUPPORT_H
#define KEZ_CP_SUPPORT_H

#include "defs.h"
#include "symtab.h"

/* The length of the first component of NAME (templates and parameter
   lists skipped).  */
unsigned int cxx_find_first_component (const char *name);
/* A new string with the function part of NAME, or null.  */
char *cxx_function_name_of (const char *name);
/* NAME in NAMESPACE and its using-directives, or null.  */
struct symbol *cxx_lookup_in_namespace (const char *namespace_name,
					const char *name,
					const struct block *block,
					enum domain_enum domain);
/* A null-ended list of the functions named FUNC_NAME visible in
   NAMESPACE_NAME; the caller frees the list.  */
struct symbol **symbol_overload_list_in_namespace (const char *func_name,
						   const char *namespace_name);
/* Add the functions that argument-dependent look-up finds for FUNC_NAME
   with the NARGS argument types ARG_TYPES to the same list.  */
struct symbol **make_symbol_overload_list_adl (struct type **arg_types,
					       int nargs,
					       const char *func_name);

/* A new demangled string, or null.  */
char *demangle_name (const char *name, int options);

#endif
