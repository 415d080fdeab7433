/* The "language" setting: the registration of the languages it chooses
   from, "set language" and "show language", and the built-in "auto",
   "local" and "unknown" languages.  */
#ifndef KEZ_LANGUAGE_SETTING_H
#define KEZ_LANGUAGE_SETTING_H

#include "language.h"

/* Register DESCRIPTOR; a wrong magic number is an internal error.  */
void language_register (const struct language_descriptor *descriptor);

/* Print the language state; with BRIEF, nothing unless the current
   language differs from the expected one.  */
void language_info_print (int brief);

/* The language of code whose language is not known.  */
extern const struct language_descriptor unknown_language_defn;

#endif
