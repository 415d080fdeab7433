/* Printing types.  */
#ifndef KEZ_TYPEPRINT_H
#define KEZ_TYPEPRINT_H

#include "defs.h"

/* Print TYPE (with VARSTRING as the declared name) through the current
   language's type printer.  */
void print_type_in_language (struct type *type, const char *varstring,
			     struct ui_file *stream, int show);
/* A new string with the printed type.  */
char *type_to_text (struct type *type);
/* The generic typedef printer: raises "Language not supported.".  */
void default_print_typedef (struct type *type, struct symbol *new_symbol,
			    struct ui_file *stream);
/* "maintenance print type".  */
void maint_print_type (char *args, int from_tty);

#endif
