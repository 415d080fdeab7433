/* D: the demangler, the main program's name and the value printer.  */
#ifndef KEZ_D_LANG_H
#define KEZ_D_LANG_H

#include "defs.h"

struct type;
struct ui_file;
struct value;
struct value_print_options;

/* The demangled form of a D name (a new string), or null.  */
char *d_demangle_name (const char *mangled, int options);

/* "D main" when the program has a minimal symbol of that name, else
   null.  */
const char *d_main_program_name (void);

/* The record's print_contents: D dynamic arrays print as the arrays they
   stand for, everything else as in C.  */
void d_value_printer (struct type *type, const kez_byte *valaddr,
		      int embedded_offset, CORE_ADDR address,
		      struct ui_file *stream, int recurse,
		      const struct value *val,
		      const struct value_print_options *options);

/* The name functions of D (language-code.h), which the start-up
   phase language_names_install registers.  */
extern const struct language_name_functions d_language_names;

#endif
