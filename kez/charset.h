/* Character sets: the host set (the debugger's own text and the
   terminal), the target set (the program's char data) and the target wide
   set (its wchar_t data), with conversions between them.

   The converter knows every name of the C library's converter and
   "wchar_t" (the host's wide character); the settings offer "auto" and
   "ISO-8859-1".  The automatic host set, and the default automatic target
   set, is the codeset of the locale.  */
#ifndef KEZ_CHARSET_H
#define KEZ_CHARSET_H

#include "defs.h"

/* The host's wide character.  */
typedef wchar_t kez_wchar_t;
typedef int kez_wint_t;

/* The name of the host's wide-character set.  */
#define INTERMEDIATE_ENCODING "wchar_t"

/* What convert_charset_bytes does with a character that cannot be
   converted.  */
enum transliterations
{
  translit_none = 0,
  /* Write it as a backslash and three octal digits per byte.  */
  translit_char = 1,
};

enum wchar_iterate_result
{
  WCHAR_ITERATE_OK = 0,
  WCHAR_ITERATE_INVALID = 1,
  WCHAR_ITERATE_INCOMPLETE = 2,
  WCHAR_ITERATE_EOF = 3,
};

struct wchar_iterator;

const char *current_host_charset (void);
const char *current_target_charset (struct kezarch *arch);
const char *current_target_wide_charset (struct kezarch *arch);
/* The architecture vector's defaults for its automatic sets.  */
const char *default_auto_charset (void);
const char *default_auto_wide_charset (void);

/* Append the COUNT bytes at BYTES in FROM, converted to TO, to the growing
   object of OBSTACK.  WIDTH is the size of one FROM character.  */
void convert_charset_bytes (const char *from, const char *to,
			    const kez_byte *bytes, unsigned int count,
			    int width, struct obstack *obstack,
			    enum transliterations translit);

/* Step through the COUNT bytes at BYTES in CHARSET, characters of WIDTH
   bytes, converting them to host wide characters.  */
struct wchar_iterator *new_wchar_iterator (const kez_byte *bytes, size_t count,
					   const char *charset, size_t width);
/* The next characters: returns how many were produced (-1 at the end)
   and stores the result kind, the characters, and the position and length
   of the input they came from.  */
int next_wide_chars (struct wchar_iterator *iter,
		     enum wchar_iterate_result *out_result,
		     kez_wchar_t **out_chars, const kez_byte **ptr,
		     size_t *len);
struct cleanup *cleanup_push_wchar_iterator (struct wchar_iterator *iter);
void wchar_iterator_free (struct wchar_iterator *iter);

/* 0-15 for a hex digit of the host set.  */
int host_hex_value (char c);
/* The control character that "^" and C stand for.  */
char host_letter_to_control (char c);

#endif
