/* The C language family: what the core asks of it.  */
#ifndef KEZ_C_LANG_H
#define KEZ_C_LANG_H

#include "defs.h"

/* Read one escape sequence after a backslash at *PTR, advancing it; the
   characters go to OUTPUT when non-null.  Returns the number of characters
   it stands for.  */
int c_escape_parse (const char **ptr, struct obstack *output);

#endif
