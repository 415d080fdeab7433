/* Errors, warnings, questions, internal problems, allocation helpers and
   the paged printing helpers.  */
#ifndef KEZ_UTILS_H
#define KEZ_UTILS_H

#include "defs.h"
#include "exceptions.h"
#include "common/common-utils.h"
#include "common/print-utils.h"

#include <string>

/* Raised while a blocking wait for the user runs, so that an interrupt is
   acted on at once; every throw resets it.  */
extern int quit_immediately_depth;

/* Printed before every warning.  */
extern const char *warning_prefix;

/* Errors and quits.  */
[[noreturn]] void raise_error (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
[[noreturn]] void raise_error_va (const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (1, 0);
[[noreturn]] void raise_fatal (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
[[noreturn]] void raise_fatal_va (const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (1, 0);
[[noreturn]] void raise_error_from_stream (struct ui_file *stream);
[[noreturn]] void raise_system_error (const char *text);
[[noreturn]] void raise_system_error_code (enum errors error,
					   const char *text);
/* Closes FD and raises an error saying what NAME is unless it is a regular
   file.  Open such files with O_NONBLOCK: opening a FIFO for reading would
   otherwise wait for a writer for ever.  */
void file_require_regular (int fd, const char *name);
[[noreturn]] void raise_internal_error (const char *file, int line,
					const char *fmt, ...)
  ATTRIBUTE_PRINTF (3, 4);
[[noreturn]] void raise_internal_error_va (const char *file, int line,
					   const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (3, 0);
[[noreturn]] void raise_out_of_memory (long size);

/* How an internal problem is handled: each of its answers is one of
   internal_problem_modes ("ask", "yes", "no"), set by the "maintenance
   set internal-error|internal-warning" settings.  */
struct internal_problem
{
  const char *name;
  const char *should_quit;
  const char *should_dump_core;
};
extern const char *const internal_problem_modes[];
extern struct internal_problem internal_error_problem;
extern struct internal_problem internal_warning_problem;

/* What the ground floor asks of the levels above it is the table
   ground_floor (at the end of this header).  */

/* Throw a quit when an interrupt is pending; long operations poll it.  */
void quit_check (void);
#define QUIT quit_check ()

/* Raise the internal error "FUNCTION: Assertion `TEXT' failed." of FILE
   and LINE ("Assertion `TEXT' failed." when FUNCTION is null).  */
[[noreturn]] void raise_assertion_failure (const char *file, int line,
					   const char *function,
					   const char *text);

/* Unless EXPR holds, raise the internal error of a failed assertion.
   kez_assert names the current function and EXPR as written; kez_assert_as
   names FUNCTION and TEXT instead, and kez_assert_in also the source FILE,
   for reports whose wording is fixed.  */
#define kez_assert_in(file, expr, function, text)                             \
  ((void) ((expr) ? 0                                                         \
		  : (raise_assertion_failure ((file), __LINE__, (function),   \
					      (text)),                        \
		     0)))
#define kez_assert_as(expr, function, text)                                   \
  kez_assert_in (__FILE__, expr, function, text)
#define kez_assert(expr) kez_assert_as (expr, __func__, #expr)

/* Reports that return.  */
void emit_warning (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
void emit_warning_va (const char *fmt, va_list ap) ATTRIBUTE_PRINTF (1, 0);
void emit_internal_warning (const char *file, int line, const char *fmt, ...)
  ATTRIBUTE_PRINTF (3, 4);
void emit_internal_warning_va (const char *file, int line, const char *fmt,
			       va_list ap) ATTRIBUTE_PRINTF (3, 0);
void print_system_error (const char *text, int errnum);
void warn_system_error (const char *text);
char *system_error_text (const char *text);

/* Allocation helpers: never return null.  */
void *mem_alloc_checked (size_t size);
void *mem_realloc_checked (void *block, size_t size);
void *mem_calloc_checked (size_t count, size_t size);
void *mem_zalloc_checked (size_t size);
void mem_free (void *block);
char *mem_strdup (const char *text);

/* Size arithmetic on values that come from input: an overflow raises an
   ordinary error instead of reaching the allocator.  */
size_t size_add_checked (size_t a, size_t b);
size_t size_mul_checked (size_t a, size_t b);

char *format_to_new_string (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
char *format_to_new_string_va (const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (1, 0);
/* The text FMT formats, as a string.  */
std::string string_printf (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
int xsnprintf (char *buffer, size_t size, const char *fmt, ...)
  ATTRIBUTE_PRINTF (3, 4);
char *string_copy_n (const char *text, size_t n);
void free_current_contents (void *pointer_address);
char **split_args_checked (const char *text);
struct cleanup *compile_rx_or_error (void *compiled_regex, const char *pattern,
				     const char *message);
/* The text of the error CODE of regex_compile (or regcomp) for
   COMPILED_REGEX.  */
char *regex_error_text (int code, const void *compiled_regex);
std::string regex_error_string (int code, const void *compiled_regex);
/* The code of regex_compile for a back-reference that it refuses.  */
#define REGEX_BACKREFERENCE_REFUSED 0x100
/* regcomp of PATTERN with CFLAGS into the regex_t COMPILED_REGEX, unless
   the compiled form would be too large: the regular expression library
   copies a subexpression once for each count of a repetition ("x{1000}",
   and "x+" as "xx*"), so that repetitions of repetitions take memory
   that grows with the product of their counts, and repetitions of an
   optional part ("(x+++)?+++") with its square.  Such a pattern gives
   REG_ESIZE, with COMPILED_REGEX cleared, as regcomp does on an error.
   The library matches a back-reference by trying the ways through the
   pattern one by one, which takes minutes on a short name once the
   back-reference is repeated, stands in a repetition or comes after one
   (the extended "(a)\1*b", "(a)*\1" and "a*(a)\1"): such a pattern
   gives REGEX_BACKREFERENCE_REFUSED, with COMPILED_REGEX cleared; only
   regex_error_text describes that code.  */
int regex_compile (void *compiled_regex, const char *pattern, int cflags);
long fd_read_fully (int fd, void *buffer, size_t length);

/* Paged printing.  */
void stream_printf (struct ui_file *stream, const char *fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);
void stream_vprintf (struct ui_file *stream, const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (2, 0);
/* Whether what goes to the debugging log is stamped with the time (the
   "set debug timestamp" setting of the pager).  */
extern int debug_timestamp;
void stdout_printf (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
void stream_printf_paged (struct ui_file *stream, const char *fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);
void stream_vprintf_paged (struct ui_file *stream, const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (2, 0);
void stdout_printf_paged (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
void stream_puts_paged (const char *text, struct ui_file *stream);
void stdout_puts_paged (const char *text);
void stream_putc_paged (int c, struct ui_file *stream);
/* Mark a point where a long line may be broken, indenting the rest by
   INDENT; an empty INDENT flushes what is held back.  */
void pager_wrap_point (const char *indent);
/* While one of these lives, pager_wrap_point does nothing: what is
   printed meanwhile goes to a memory stream, to be shown later as one
   piece, and must not break the terminal's current line.  */
class scoped_wrap_points_off
{
public:
  scoped_wrap_points_off ();
  ~scoped_wrap_points_off ();
  scoped_wrap_points_off (const scoped_wrap_points_off &) = delete;
  scoped_wrap_points_off &operator= (const scoped_wrap_points_off &) = delete;
};
void start_fresh_line (void);
void pager_reset (void);
void page_info_init (void);

/* "set verbose": report the steps of long operations as they go.  */
extern int verbose_messages;

/* Return a readable text for the system error number ERRNUM.  */
const char *describe_errno (int errnum);

/* The codeset of the locale, the set the terminal shows ("ISO-8859-1"
   when the locale names none).  */
const char *host_locale_charset (void);

/* Decode the escape sequence after a backslash at *PTR, advancing *PTR
   past it.  Returns the character; 0 without advancing at the end of the
   text; -2 for a backslash-newline (a line continuation).  */
int escape_sequence_parse (struct kezarch *arch, const char **ptr);
/* Print TEXT with C escapes for unprintable characters and for QUOTE.  */
void stream_put_escaped_paged (const char *text, int quote,
			       struct ui_file *stream);

/* Paths.  */
/* The debugger's working directory, kept by "cd"; empty for the
   process's own.  */
extern char working_directory[1024];
/* The directories start-up settles: the system root of the program's
   files, the directories of separate debug files
   ("set debug-file-directory") and the debugger's data directory
   ("--data-directory").  */
extern char *sysroot_path;
extern char *separate_debug_directory;
extern char *data_directory;
char *path_full_copy (const char *path);
char *kez_abspath (const char *path);
/* The full path of the running executable as a new string, or a copy of
   ARGV0 when it cannot be found.  */
char *program_path_absolute (const char *argv0);
/* The program's own path (from argv[0]), set at start-up.  */
extern char *program_path;
/* The directory the executable is configured to be installed in.  */
#define KEZ_CONFIGURED_BINDIR "/usr/local/bin"
/* The directory CONFIGURED, moved along with the executable when
   RELOCATABLE and the program's own path is known, canonical, in a new
   string the caller frees with mem_free.  */
char *install_dir_relocate (const char *configured, int relocatable);
/* The full-path form of PATH's directory joined to its file name.  */
char *path_real_keep_file (const char *path);

/* The length of the C++ ABI tag ("[abi:cxx11]") at NAME, or 0 when none
   starts there.  A name looked up without its tags finds the symbol that
   has them.  */
size_t abi_tag_length (const char *name);
/* NAME without its ABI tags.  */
std::string name_without_abi_tags (const char *name);

/* Symbol names compared without white space and ABI tags, in an order
   compatible with names_equal_ignoring_space (language-code.h): names that
   this order holds equal are next to each other.  */
int names_compare_ignoring_space (const char *string1, const char *string2);
/* Raise the error "Argument required (WHY).".  */
[[noreturn]] void error_argument_required (const char *why);
/* The process id of "attach"'s argument.  */
int attach_pid_parse (const char *args);

/* SIZE zeroed bytes on OBSTACK.  */
void *obstack_zalloc_in (struct obstack *obstack, size_t size);

/* Allocation of hash tables whose memory lives on an obstack.  */
void *obstack_hash_alloc (void *data, size_t count, size_t size);
void obstack_hash_free_nothing (void *data, void *block);

/* Dynamic libraries, loaded with immediate binding.  */
void *dynlib_open_or_error (const char *path);
void *dynlib_symbol (void *handle, const char *name);
void dynlib_close (void *handle);
int dynlib_available (void);

/* Set batch mode and remove the page limits for the duration; returns the
   cleanup that restores them.  */
struct cleanup *batch_flag_set_and_restore_page_info (void);

/* What the ground floor asks of the levels above it: one table that the
   top level installs in the start-up phase ground_floor_ops_install
   (top.h); until then the ground floor does without.  */
struct ground_floor_ops
{
  /* Give the terminal back to the debugger before a message (the target
     stack).  */
  void (*terminal_ours) (void);
  /* Ask a yes/no question about an internal problem: 1 for yes, 0 for no,
     -1 when questions are off (the top level).  */
  int (*internal_problem_query) (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
  /* Whether an interrupt is pending, the answer consuming it (the extension
     languages' quit_requested).  */
  int (*quit_requested) (void);
  /* Leave the running command after an interrupt: exit on a termination
     request, else a quit worded for the terminal (the top level's
     top_level_quit, which raise_quit of quit.h calls).  */
  void (*raise_quit) (void);
  /* Clear the quit flag when an exception is thrown (the extension
     languages).  */
  void (*quit_flag_clear) (void);
};

/* The operations of the levels above for the ground floor, or null.  */
extern const struct ground_floor_ops *ground_floor;

#endif
