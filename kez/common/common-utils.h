/* Helpers shared by the debugger and the remote stub: failure reports,
   string and number helpers, alignment, and path text helpers.

   Nothing here depends on the rest of the debugger.  Failures reach the
   program through the hooks below, which the program installs at
   start-up; without them a failure prints its message and aborts.  */
#ifndef KEZ_COMMON_COMMON_UTILS_H
#define KEZ_COMMON_COMMON_UTILS_H

#include <cstdarg>
#include <cstddef>
#include <cstdint>

/* Where a user reports a problem, the same for the debugger and the
   stub: their help texts, banners and manual pages give it.  */
#define KEZ_BUG_REPORT_ADDRESS "<bugs@kez.zorv.org>"

/* An ordinary error (the hook must not return).  */
typedef void common_error_ftype (const char *fmt, va_list ap);
/* An internal error at FILE:LINE (the hook must not return).  */
typedef void common_internal_error_ftype (const char *file, int line,
					  const char *fmt, va_list ap);
/* A warning (the hook returns).  */
typedef void common_warning_ftype (const char *fmt, va_list ap);

extern common_error_ftype *common_error_hook;
extern common_internal_error_ftype *common_internal_error_hook;
extern common_warning_ftype *common_warning_hook;

[[noreturn]] void common_error (const char *fmt, ...)
  __attribute__ ((format (printf, 1, 2)));
[[noreturn]] void common_internal_error (const char *file, int line,
					 const char *fmt, ...)
  __attribute__ ((format (printf, 3, 4)));
void common_warning (const char *fmt, ...)
  __attribute__ ((format (printf, 1, 2)));

/* The internal error "FUNCTION: Assertion `TEXT' failed." of FILE and
   LINE.  */
[[noreturn]] void common_assertion_failure (const char *file, int line,
					    const char *function,
					    const char *text);

/* An assertion whose message names FUNCTION and the check TEXT.  */
#define common_assert_named(expr, function, text)                             \
  ((void) ((expr) ? 0                                                         \
		  : (common_assertion_failure (__FILE__, __LINE__,            \
					       (function), (text)),           \
		     0)))

/* Allocation that never returns null (an exhausted heap aborts).  */
void *common_xmalloc (size_t size);
void *common_xrealloc (void *block, size_t size);
void *common_xzalloc (size_t size);
char *common_xstrdup (const char *text);

/* Strings.  */
int strings_equal (const char *a, const char *b);
int is_prefix_of (const char *prefix, const char *text);

/* Numbers.  */
uint64_t parse_unsigned_long (const char *text, char **end, int base);
uint64_t number_text_parse (const char *text);
uint64_t align_up (uint64_t value, int n);
uint64_t align_down (uint64_t value, int n);
int64_t kez_sign_extend (int64_t value, int bit);

/* Sort comparators for qsort: unsigned 32-bit integers and strings.  */
int int_compare_ascending (const void *a, const void *b);
int string_compare_ascending (const void *a, const void *b);

/* Hash-table helpers over addresses.  */
unsigned int address_hash (const void *address);
int address_eq (const void *a, const void *b);

/* Path texts, with both '/' and '\\' as separators and drive letters.  */
char *path_dirname_copy (const char *path);
void path_substitute_component (char **list, const char *from, const char *to);
void path_strip_trailing_separator (char *path);
int kez_filename_fnmatch (const char *pattern, const char *name, int flags);

/* The minor version of a "ZORV " producer text with major version 4, the
   largest int for a later major version, otherwise -1.  */
int producer_fabrel4_minor_version (const char *producer);

#endif
