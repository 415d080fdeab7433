/* Modula-2: the language record, its types, parser and printers.  */
#ifndef KEZ_M2_LANG_H
#define KEZ_M2_LANG_H

#include "defs.h"

/* Declares what Modula-2 support offers to its callers: a table of basic types for each
   architecture, a parser with its error reporter, and printers that write characters, strings,
   types and values to a ui_file stream. The structs named here are used only through pointers, so
   forward declarations are enough and their full definitions need not be included. */
struct kezarch;
struct symbol;
struct type;
struct ui_file;
struct value;
struct value_print_options;

/* The Modula-2 types of an architecture.  */
struct modula2_type_table
{
  struct type *char_type;
  struct type *integer;
  struct type *cardinal;
  struct type *real;
  struct type *boolean;
};
/* The table comes back through a pointer to const, so callers may read its entries but not replace
   them. */
const struct modula2_type_table *modula2_types (struct kezarch *arch);

/* The parser and its error reporter.  */
int m2_parse (void);
void modula2_syntax_error (const char *message);

/* Characters, strings, types and values.  */
void modula2_char_print (int c, struct type *type, struct ui_file *stream);
void modula2_char_emit (int c, struct type *type, struct ui_file *stream,
			int quoter);
void modula2_string_print (struct ui_file *stream, struct type *type,
			   const kez_byte *string, unsigned int length,
			   const char *encoding, int force_ellipses,
			   const struct value_print_options *options);
void modula2_declaration_print (struct type *type, const char *varstring,
				struct ui_file *stream, int show, int level,
				const void *flags);
void modula2_typedef_print (struct type *type, struct symbol *new_symbol,
			    struct ui_file *stream);
void modula2_contents_print (struct type *type, const kez_byte *valaddr,
			     int embedded_offset, CORE_ADDR address,
			     struct ui_file *stream, int recurse,
			     const struct value *val,
			     const struct value_print_options *options);

#endif
