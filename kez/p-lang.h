/* Pascal: the language record, its parser and printers.  */
#ifndef KEZ_P_LANG_H
#define KEZ_P_LANG_H

#include "defs.h"

struct symbol;
struct type;
struct ui_file;
struct value;
struct value_print_options;

/* The parser and its error reporter.  */
int pascal_parse (void);
void pascal_syntax_error (const char *message);

/* Whether TYPE is a Pascal string record: 2 for the fields "length" and
   "st", 3 for "Capacity", "length" and "st"; 0 otherwise.  The out
   arguments (each may be null) give the place and size of the length,
   the place of the characters, their type and the characters' field
   name.  */
int pascal_string_record_layout (struct type *type, int *length_pos,
				 int *length_size, int *string_pos,
				 struct type **char_type,
				 const char **arrayname);

/* Characters and strings.  */
void pascal_char_print (int c, struct type *type, struct ui_file *stream);
void pascal_char_emit (int c, struct type *type, struct ui_file *stream,
		       int quoter);
void pascal_string_print (struct ui_file *stream, struct type *type,
			  const kez_byte *string, unsigned int length,
			  const char *encoding, int force_ellipses,
			  const struct value_print_options *options);

/* The name of the program's main procedure, or null.  */
const char *pascal_program_entry_name (void);

/* The type printer.  */
void pascal_declaration_print (struct type *type, const char *varstring,
			       struct ui_file *stream, int show, int level,
			       const void *flags);
void pascal_typedef_print (struct type *type, struct symbol *new_symbol,
			   struct ui_file *stream);
void pascal_type_body_print (struct type *type, struct ui_file *stream,
			     int show, int level, const void *flags);

/* The value printer.  */
void pascal_contents_print (struct type *type, const kez_byte *valaddr,
			    int embedded_offset, CORE_ADDR address,
			    struct ui_file *stream, int recurse,
			    const struct value *val,
			    const struct value_print_options *options);
void pascal_top_value_print (struct value *val, struct ui_file *stream,
			     const struct value_print_options *options);

/* The name functions of Pascal (language-code.h), which the start-up
   phase language_names_install registers.  */
extern const struct language_name_functions pascal_language_names;

#endif
