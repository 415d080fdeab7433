/* Shared helper of the stand-in definitions in this folder.

   Every function declared for a facility that is not part of this build
   has one stand-in here, marked KEZ_FALLBACK (a weak definition).  A real
   definition anywhere in the program replaces it at link time.  Stand-ins
   either give the neutral answer that lets the rest of the debugger run
   (empty tables, no-op hooks, "nothing there") or raise an error through
   kez_fallback_unavailable.  */
#ifndef KEZ_FALLBACKS_FALLBACK_H
#define KEZ_FALLBACKS_FALLBACK_H

#include "defs.h"

/* Raise the error "FACILITY is not available in this build.".  */
[[noreturn]] void kez_fallback_unavailable (const char *facility);

/* Parse TEXT as a plain integer literal (decimal, 0x hexadecimal or 0
   octal, optional sign, surrounding blanks).  Returns non-zero and stores
   the number in *RESULT when the whole text is such a literal.  */
int kez_fallback_parse_integer (const char *text, LONGEST *result);

#endif
