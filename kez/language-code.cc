/* The name functions that each language registers.  */
#include "language-code.h"

/* Indexed by language code; constant-initialised to nulls before any
   registration runs.  */
static struct language_name_functions registered_names[nr_languages];

void
language_names_register (enum language code,
			 const struct language_name_functions &functions)
{
  registered_names[code] = functions;
}

const struct language_name_functions &
language_names_of (enum language code)
{
  return registered_names[code];
}
