/* D: what the symbol modules ask of it.  */
#ifndef KEZ_D_LANG_H
#define KEZ_D_LANG_H

#include "defs.h"

/* The demangled form of a D name (a new string), or null.  */
char *d_demangle_name (const char *mangled, int options);

#endif
