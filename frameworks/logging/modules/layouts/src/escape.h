// Text helpers shared by the layouts of this module.
#ifndef XEJOTAL_ESCAPE_H
#define XEJOTAL_ESCAPE_H

#include <glib.h>
#include <time.h>

// C-string escaping (backslash escapes for quotes and control characters).
char *xeltor_escape_text (const char *text);
// C-string escaping followed by markup escaping, for HTML and XML fields.
char *xeltor_escape_markup (const char *text);
// Appends TEXT C-escaped for a CDATA section, splitting any "]]>".
void xeltor_append_cdata (GString *buffer, const char *text);
// strftime of SECONDS in ZONE (the local zone when absent); false when
// nothing was appended.
gboolean xeltor_format_time (GString *buffer, time_t seconds, const char *format, const char *zone);

#endif
