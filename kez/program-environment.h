/* The environment a program is started with.  */
#ifndef KEZ_PROGRAM_ENVIRONMENT_H
#define KEZ_PROGRAM_ENVIRONMENT_H

#include "defs.h"

#include <cstddef>

/* NAME=VALUE strings, ended by a null entry.  */
struct environment_vector
{
  size_t allocated;
  char **vector;
};

struct environment_vector *environment_new (void);
void environment_free (struct environment_vector *e);
/* Copy the debugger's own environment into E.  */
void environment_from_host (struct environment_vector *e);
char **environment_strings (struct environment_vector *e);
/* The value of NAME, or null.  */
const char *environ_get_value (struct environment_vector *e, const char *name);
void environment_set (struct environment_vector *e, const char *name,
		      const char *value);
void environment_unset (struct environment_vector *e, const char *name);

#endif
