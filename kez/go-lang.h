/* Go: the demangler, package names, the main program's name and the
   expression parser.  */
#ifndef KEZ_GO_LANG_H
#define KEZ_GO_LANG_H

#include "defs.h"

struct block;
struct symbol;
struct kezarch;
struct type;

/* The demangled form of a Go name (a new string), or null.  */
char *go_demangle_name (const char *mangled, int options);

/* Cut the Go linkage name MANGLED into its package, object and, for a
   method, receiver package, receiver type and whether the receiver is a
   pointer.  Returns the private copy the pieces point into (the caller
   frees it), or null when MANGLED is no Go symbol.  */
char *unpack_mangled_go_symbol (const char *mangled, const char **packagep,
				const char **objectp,
				const char **method_type_packagep,
				const char **method_type_objectp,
				int *method_type_is_pointerp);

/* The package of a Go symbol (a new string), or null.  */
char *go_symbol_package_name (const struct symbol *sym);

/* The package of the function that BLOCK belongs to (a new string), or
   null.  */
char *go_package_of_block (const struct block *block);

/* "main.main" when the program has a minimal symbol of that name.  */
const char *go_main_program_find (void);

/* The Go primitive types of ARCH.  */
enum go_type
{
  go_type_void,
  go_type_char,
  go_type_bool,
  go_type_int,
  go_type_uint,
  go_type_uintptr,
  go_type_int8,
  go_type_int16,
  go_type_int32,
  go_type_int64,
  go_type_uint8,
  go_type_uint16,
  go_type_uint32,
  go_type_uint64,
  go_type_float32,
  go_type_float64,
  go_type_complex64,
  go_type_complex128,
  nr_go_primitive_types
};
struct type *go_builtin_type (struct kezarch *arch, enum go_type which);

/* The parser and its error reporter.  */
int go_parse (void);
void go_parse_error (const char *message);

/* The name functions of Go (language-code.h), which the start-up
   phase language_names_install registers.  */
extern const struct language_name_functions go_language_names;

#endif
