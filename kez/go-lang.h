/* Go: what the symbol modules ask of it.  */
#ifndef KEZ_GO_LANG_H
#define KEZ_GO_LANG_H

#include "defs.h"

/* The demangled form of a Go name (a new string), or null.  */
char *go_demangle_name (const char *mangled, int options);

#endif
