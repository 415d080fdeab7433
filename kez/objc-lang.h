/* Objective-C: what the evaluator asks of it.  */
#ifndef KEZ_OBJC_LANG_H
#define KEZ_OBJC_LANG_H

#include "defs.h"

/* A string object made in the program from LEN characters PTR; null when
   the program is not running.  */
struct value *objc_nsstring_value (struct kezarch *arch, const char *ptr,
				   int len);
/* The selector number of SELNAME, asked of the program; 0 when it cannot
   be.  */
CORE_ADDR objc_selector_lookup (struct kezarch *arch, const char *selname);

/* The method name ("-[Class selector]" or "+[...]") of an Objective-C
   linkage name (a new string), or null.  */
char *objc_demangle_symbol (const char *mangled, int options);

#endif
