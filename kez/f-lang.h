/* Fortran: the language record, its types, parser and printers.  */
#ifndef KEZ_F_LANG_H
#define KEZ_F_LANG_H

#include "defs.h"

struct kezarch;
struct type;
struct ui_file;
struct value;
struct value_print_options;

/* The lower bound of the index range of ARRAY_TYPE ("Lower bound may not
   be '*' in F77" when it is not known).  */
LONGEST fortran_array_lower_bound (struct type *array_type);
/* The upper bound; the lower bound for an assumed-size array.  */
LONGEST fortran_array_upper_bound (struct type *array_type);

/* The Fortran types of an architecture.  */
struct fortran_type_table
{
  struct type *character;
  struct type *integer;
  struct type *integer_s2;
  struct type *logical_s4;
  struct type *logical_s1;
  struct type *logical_s2;
  struct type *logical_s8;
  struct type *real;
  struct type *real_s8;
  struct type *real_s16;
  struct type *complex_s8;
  struct type *complex_s16;
  struct type *complex_s32;
  struct type *void_type;
};
const struct fortran_type_table *fortran_types (struct kezarch *arch);

/* The parser and its error reporter.  */
int f_parse (void);
void fortran_syntax_error (const char *message);

/* The printers.  */
void fortran_declaration_print (struct type *type, const char *varstring,
				struct ui_file *stream, int show, int level,
				const void *flags);
void fortran_contents_print (struct type *type, const kez_byte *valaddr,
			     int embedded_offset, CORE_ADDR address,
			     struct ui_file *stream, int recurse,
			     const struct value *val,
			     const struct value_print_options *options);

#endif
