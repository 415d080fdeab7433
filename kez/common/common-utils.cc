/* Helpers shared by the debugger and the remote stub.  */
#include "common-utils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fnmatch.h>

common_error_ftype *common_error_hook;
common_internal_error_ftype *common_internal_error_hook;
common_warning_ftype *common_warning_hook;

void
common_error (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  if (common_error_hook != nullptr)
    common_error_hook (fmt, ap);
  vfprintf (stderr, fmt, ap);
  fputc ('\n', stderr);
  va_end (ap);
  abort ();
}

void
common_assertion_failure (const char *file, int line, const char *function,
			  const char *text)
{
  common_internal_error (file, line, "%s: Assertion `%s' failed.", function,
			 text);
}

void
common_internal_error (const char *file, int line, const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  if (common_internal_error_hook != nullptr)
    common_internal_error_hook (file, line, fmt, ap);
  fprintf (stderr, "%s:%d: internal-error: ", file, line);
  vfprintf (stderr, fmt, ap);
  fputc ('\n', stderr);
  va_end (ap);
  abort ();
}

void
common_warning (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  if (common_warning_hook != nullptr)
    common_warning_hook (fmt, ap);
  else
    {
      fputs ("warning: ", stderr);
      vfprintf (stderr, fmt, ap);
      fputc ('\n', stderr);
    }
  va_end (ap);
}

void *
common_xmalloc (size_t size)
{
  void *p = malloc (size != 0 ? size : 1);
  if (p == nullptr)
    abort ();
  return p;
}

void *
common_xrealloc (void *block, size_t size)
{
  void *p = realloc (block, size != 0 ? size : 1);
  if (p == nullptr)
    abort ();
  return p;
}

void *
common_xzalloc (size_t size)
{
  void *p = common_xmalloc (size);
  memset (p, 0, size);
  return p;
}

char *
common_xstrdup (const char *text)
{
  size_t n = strlen (text);
  char *copy = (char *) common_xmalloc (n + 1);
  memcpy (copy, text, n + 1);
  return copy;
}

/* Strings.  */

int
strings_equal (const char *a, const char *b)
{
  return strcmp (a, b) == 0;
}

int
is_prefix_of (const char *prefix, const char *text)
{
  if (prefix == nullptr || text == nullptr)
    return 0;
  return strncmp (prefix, text, strlen (prefix)) == 0;
}

/* Numbers.  */

static int
digit_value (int c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z')
    return c - 'A' + 10;
  return 99;
}

uint64_t
parse_unsigned_long (const char *text, char **end, int base)
{
  const char *s = text;
  while (isspace ((unsigned char) *s))
    s++;
  int negative = 0;
  if (*s == '+')
    s++;
  else if (*s == '-')
    {
      negative = 1;
      s++;
    }
  if ((base == 0 || base == 16) && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    {
      s += 2;
      base = 16;
    }
  if (base == 0)
    base = *s == '0' ? 8 : 10;
  if (base < 2 || base > 36)
    {
      errno = EINVAL;
      if (end != nullptr)
	*end = (char *) text;
      return 0;
    }

  /* The value is kept as 56 low bits and a high part, so that an overflow
     shows as a high part above one byte.  */
  const uint64_t low_mask = (UINT64_C (1) << 56) - 1;
  uint64_t low = 0, high = 0;
  int overflow = 0;
  for (;; s++)
    {
      int d = digit_value ((unsigned char) *s);
      if (d >= base)
	break;
      if (overflow)
	continue;
      low = low * base + d;
      high = high * base + (low >> 56);
      low &= low_mask;
      if (high > 255)
	overflow = 1;
    }
  if (end != nullptr)
    *end = (char *) s;
  if (overflow)
    {
      errno = ERANGE;
      return UINT64_MAX;
    }
  uint64_t result = (high << 56) | low;
  return negative ? (uint64_t) 0 - result : result;
}

uint64_t
number_text_parse (const char *text)
{
  uint64_t value = 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
      for (const char *p = text + 2; *p != '\0'; p++)
	{
	  int d = digit_value ((unsigned char) *p);
	  if (d >= 16)
	    common_error ("invalid hex \"%s\"", text);
	  value = value * 16 + d;
	}
      return value;
    }
  for (const char *p = text; *p != '\0'; p++)
    {
      if (*p < '0' || *p > '9')
	common_error ("invalid decimal \"%s\"", text);
      value = value * 10 + (*p - '0');
    }
  return value;
}

uint64_t
align_up (uint64_t value, int n)
{
  common_assert_named (n && (n & (n - 1)) == 0, "align_up",
		       "n && (n & (n-1)) == 0");
  uint64_t mask = (uint64_t) n - 1;
  return (value + mask) & ~mask;
}

uint64_t
align_down (uint64_t value, int n)
{
  common_assert_named (n && (n & (n - 1)) == 0, "align_down",
		       "n && (n & (n-1)) == 0");
  return value & ~((uint64_t) n - 1);
}

int64_t
kez_sign_extend (int64_t value, int bit)
{
  common_assert_named (bit >= 1 && bit <= 64, "kez_sign_extend",
		       "bit >= 1 && bit <= 8 * sizeof (LONGEST)");
  if (bit == 64)
    return value;
  uint64_t v = (uint64_t) value & ((UINT64_C (1) << bit) - 1);
  uint64_t sign = UINT64_C (1) << (bit - 1);
  if (v & sign)
    v |= ~((UINT64_C (1) << bit) - 1);
  return (int64_t) v;
}

int
int_compare_ascending (const void *a, const void *b)
{
  return (int) (*(const uint32_t *) a - *(const uint32_t *) b);
}

int
string_compare_ascending (const void *a, const void *b)
{
  return strcmp (*(const char *const *) a, *(const char *const *) b);
}

unsigned int
address_hash (const void *address)
{
  return (unsigned int) *(const uint64_t *) address;
}

int
address_eq (const void *a, const void *b)
{
  return *(const uint64_t *) a == *(const uint64_t *) b;
}

/* Paths.  */

static int
is_separator (char c)
{
  return c == '/' || c == '\\';
}

static int
has_drive (const char *path)
{
  return isalpha ((unsigned char) path[0]) && path[1] == ':';
}

char *
path_dirname_copy (const char *path)
{
  const char *base = path + strlen (path);
  while (base > path && !is_separator (base[-1]))
    base--;
  if (base == path && has_drive (path))
    base = path + 2;

  /* Strip the separators before the file name.  */
  const char *end = base;
  while (end > path && is_separator (end[-1]))
    end--;
  if (end == path)
    return nullptr;

  size_t n = end - path;
  char *dir = (char *) common_xmalloc (n + 2);
  memcpy (dir, path, n);
  dir[n] = '\0';
  /* "c:" followed by a separator is the drive's root: "c:.".  Only a
     drive gets the "."; a two-letter directory such as "ab" stays as it
     is.  */
  if (n == 2 && has_drive (path)
      && (is_separator (path[n]) || path[n + 1] == ':'))
    {
      dir[2] = '.';
      dir[3] = '\0';
    }
  return dir;
}

void
path_substitute_component (char **list, const char *from, const char *to)
{
  size_t from_len = strlen (from);
  size_t to_len = strlen (to);
  if (from_len == 0)
    return;
  char *s = *list;
  for (;;)
    {
      char *p = strstr (s, from);
      if (p == nullptr)
	break;
      int starts = p == *list || p[-1] == '/' || p[-1] == '\\' || p[-1] == ';';
      char after = p[from_len];
      int ends
	= after == '\0' || after == '/' || after == '\\' || after == ';';
      if (starts && ends)
	{
	  size_t offset = p - *list;
	  size_t old_len = strlen (*list);
	  char *n = (char *) common_xmalloc (old_len - from_len + to_len + 1);
	  memcpy (n, *list, offset);
	  memcpy (n + offset, to, to_len);
	  strcpy (n + offset + to_len, *list + offset + from_len);
	  free (*list);
	  *list = n;
	  s = n + offset + to_len;
	}
      else
	s = p + 1;
    }
}

void
path_strip_trailing_separator (char *path)
{
  size_t n = strlen (path);
  if (n > 0 && is_separator (path[n - 1]))
    path[n - 1] = '\0';
}

int
kez_filename_fnmatch (const char *pattern, const char *name, int flags)
{
  common_assert_named ((flags & FNM_FILE_NAME) != 0, "kez_filename_fnmatch",
		       "(flags & FNM_FILE_NAME) != 0");
  common_assert_named ((flags & FNM_NOESCAPE) != 0, "kez_filename_fnmatch",
		       "(flags & FNM_NOESCAPE) != 0");
  char *p = common_xstrdup (pattern);
  char *n = common_xstrdup (name);
  for (char *c = p; *c != '\0'; c++)
    if (*c == '\\')
      *c = '/';
  for (char *c = n; *c != '\0'; c++)
    if (*c == '\\')
      *c = '/';
  int result = fnmatch (p, n, flags | FNM_CASEFOLD);
  free (p);
  free (n);
  return result;
}

int
producer_fabrel4_minor_version (const char *producer)
{
  if (producer == nullptr || strncmp (producer, "ZORV ", 5) != 0)
    return -1;
  const char *p = producer;
  while (*p != '\0' && !isdigit ((unsigned char) *p))
    p++;
  int major, minor;
  if (sscanf (p, "%d.%d", &major, &minor) == 2)
    {
      if (major == 4)
	return minor;
      if (major > 4)
	return INT_MAX;
    }
  return -1;
}
