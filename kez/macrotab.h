/* Preprocessor macro tables, scopes and expansion.  */
#ifndef KEZ_MACROTAB_H
#define KEZ_MACROTAB_H

#include "defs.h"

struct macro_table;
struct macro_source;
struct macro_definition;
struct macro_scope;
struct bcache;

struct macro_table *macro_table_new (struct obstack *obstack,
				     struct bcache *bcache,
				     const char *comp_dir);
struct macro_source *macro_set_main (struct macro_table *table,
				     const char *filename);
void macro_define_special_names (struct macro_table *table);
struct macro_source *macro_include_add (struct macro_source *source,
					int line, const char *included);
void macro_define_object_like (struct macro_source *source, int line,
			       const char *name, const char *replacement);
void macro_define_function_like (struct macro_source *source, int line,
				 const char *name, int argc,
				 const char **argv,
				 const char *replacement);
void macro_undefine (struct macro_source *source, int line,
		     const char *name);

/* Call FN for every definition of TABLE, or for every definition in force
   at (SOURCE, LINE).  */
typedef void macro_callback_fn (const char *name,
				const struct macro_definition *definition,
				struct macro_source *source, int line,
				void *user_data);
void macro_table_for_each (struct macro_table *table, macro_callback_fn *fn,
			   void *user_data);
void macro_table_for_each_in_scope (struct macro_source *file, int line,
				    macro_callback_fn *fn, void *user_data);

/* Scopes; the caller frees them.  */
struct macro_scope *macro_scope_at_location (struct symtab *symtab,
					     int line);
struct macro_scope *macro_scope_user (void);
struct macro_scope *macro_scope_default (void);

/* Look-up and expansion.  */
typedef struct macro_definition *macro_lookup_ftype (const char *name,
						     void *baton);
struct macro_definition *macro_standard_lookup (const char *name,
						void *scope);
char *macro_expand_next_token (const char **lexptr,
			       macro_lookup_ftype *lookup_func,
			       void *lookup_baton);

#endif
