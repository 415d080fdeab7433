/* Printing types: the options record every language's type printer
   receives, the typedef-substitution tables, the "ptype" and "whatis"
   commands and the helpers shared by the type printers.  */
#ifndef KEZ_TYPEPRINT_H
#define KEZ_TYPEPRINT_H

#include "defs.h"
#include "language-code.h"
#include "print-options.h"

struct typedef_name_hash;

/* The "set print type" settings.  */
extern int print_methods;
extern int print_typedefs;

/* Typedef-substitution tables.  */
struct typedef_name_hash *typedef_name_hash_new (void);
/* A new table sharing the entries of TABLE; null stays null.  */
struct typedef_name_hash *
typedef_name_hash_clone (const struct typedef_name_hash *table);
void typedef_name_hash_delete (struct typedef_name_hash *table);
/* Add the typedef members of T and of its base classes.  */
void typedef_name_hash_add_class (struct typedef_name_hash *table,
				  struct type *t);
/* Add the template parameters of T.  */
void typedef_name_hash_add_template_args (struct typedef_name_hash *table,
					  struct type *t);
/* The name to print for T under FLAGS, or null.  */
const char *typedef_name_hash_lookup (const struct type_print_flags *flags,
				      struct type *t);

/* Print the declaration of the typedef NEW_SYMBOL through the current
   language.  */
void print_typedef_declaration (struct type *type, struct symbol *new_symbol,
				struct ui_file *stream);
/* Print VAL as a literal of the scalar TYPE.  */
void print_type_scalar (struct type *type, LONGEST val,
			struct ui_file *stream);
/* The typedef printer of languages without one: raises "Language not
   supported.".  */
void default_print_typedef (struct type *type, struct symbol *new_symbol,
			    struct ui_file *stream);
/* The body of "ptype" (SHOW 1) and "whatis" (SHOW -1).  */
void type_command_run (const char *text, int show);
/* "maintenance print type".  */
void maint_print_type (char *args, int from_tty);

/* Register the commands and settings.  */
void type_print_commands_setup (void);

/* The type of the data member NAME of TYPE, pointers and references to it
   followed (inside anonymous members, then in the base classes), or, when
   there is none, null with NOERR, else an error naming TYPE as printed.  */
struct type *member_type_lookup (struct type *type, const char *name,
				 int noerr);

#endif
