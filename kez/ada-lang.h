/* Ada: what the value layer asks of it.  */
#ifndef KEZ_ADA_LANG_H
#define KEZ_ADA_LANG_H

#include "defs.h"

/* VALUE in the fixed-size form of its type.  */
struct value *ada_value_fixed_form (struct value *value);

/* The decoded form of an Ada name; it begins with "<" when the name
   cannot be decoded.  Valid until the next call.  */
const char *ada_name_decode (const char *encoded);
/* The decoded name of an Ada symbol, computed once.  */
const char *ada_symbol_decoded_name (struct symbol *symbol);

#endif
