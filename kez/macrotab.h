/* Preprocessor macro tables, scopes and expansion.  */
#ifndef KEZ_MACROTAB_H
#define KEZ_MACROTAB_H

#include "defs.h"

struct macro_table;
struct macro_definition;
struct macro_scope;
struct bcache;

/* One file of a compilation unit's inclusion tree.  */
struct macro_source
{
  struct macro_table *table;
  const char *filename;
  struct macro_source *includer;
  int include_line;
  struct macro_source *first_include;
  struct macro_source *next_sibling;
};

enum macro_kind
{
  MACRO_OBJECT_LIKE = 0,
  MACRO_FUNCTION_LIKE = 1
};

/* The special kinds of object-like macros (kept in ARGC).  */
enum macro_special_kind
{
  MACRO_ORDINARY = 0,
  MACRO_SPECIAL_FILE = 1,
  MACRO_SPECIAL_LINE = 2
};

struct macro_definition
{
  struct macro_table *table;
  unsigned int kind : 1;
  int argc : 30;
  const char *const *argv;
  const char *replacement;
};

/* A source position whose definitions apply.  */
struct macro_scope
{
  struct macro_source *file;
  int line;
};

struct macro_table *macro_table_new (struct obstack *obstack, struct bcache *b,
				     const char *comp_dir);
void macro_table_free (struct macro_table *t);
struct macro_source *macro_set_main (struct macro_table *t,
				     const char *filename);
struct macro_source *macro_main (struct macro_table *t);
void macro_allow_redefinitions (struct macro_table *t);
void macro_define_special_names (struct macro_table *t);
struct macro_source *macro_include_add (struct macro_source *source, int line,
					const char *included);
struct macro_source *macro_inclusion_lookup (struct macro_source *source,
					     const char *name);
void macro_define_object_like (struct macro_source *source, int line,
			       const char *name, const char *replacement);
void macro_define_function_like (struct macro_source *source, int line,
				 const char *name, int argc, const char **argv,
				 const char *replacement);
void macro_undefine (struct macro_source *source, int line, const char *name);
struct macro_definition *macro_lookup_definition (struct macro_source *source,
						  int line, const char *name);
struct macro_source *macro_definition_location (struct macro_source *source,
						int line, const char *name,
						int *definition_line);
/* A new string: the file name of SOURCE, under the compilation directory
   when it is relative.  */
char *macro_source_fullname (struct macro_source *source);

/* Call FN for every definition of TABLE, or for every definition in force
   at (SOURCE, LINE).  */
typedef void macro_callback_fn (const char *name,
				const struct macro_definition *definition,
				struct macro_source *source, int line,
				void *user_data);
void macro_table_for_each (struct macro_table *t, macro_callback_fn *fn,
			   void *user_data);
void macro_table_for_each_in_scope (struct macro_source *file, int line,
				    macro_callback_fn *fn, void *user_data);

/* Scopes; the caller frees them.  */
struct macro_scope *macro_scope_at_location (struct symtab *symtab, int line);
struct macro_scope *macro_scope_user (void);
struct macro_scope *macro_scope_default (void);

/* The table of the user's own definitions.  */
extern struct macro_table *macro_user_table;

/* Look-up and expansion.  */
typedef struct macro_definition *macro_lookup_ftype (const char *name,
						     void *baton);
struct macro_definition *macro_standard_lookup (const char *name, void *scope);
/* TEXT with every macro invocation expanded; the caller frees it.  */
char *macro_expand (const char *text, macro_lookup_ftype *lookup, void *baton);
char *macro_expand_once (const char *text, macro_lookup_ftype *lookup_func,
			 void *lookup_baton);
char *macro_expand_next_token (const char **lexptr, macro_lookup_ftype *lookup,
			       void *baton);
/* The string-literal form of TEXT (a new string).  */
char *macro_stringify (const char *text);

#endif
