/* Errors, warnings, questions, internal problems, allocation helpers and
   the paged printing helpers.  */
#ifndef KEZ_UTILS_H
#define KEZ_UTILS_H

#include "defs.h"
#include "exceptions.h"
#include "common/print-utils.h"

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
[[noreturn]] void raise_quit (void);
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
/* Register the "maintenance set/show internal-error|internal-warning"
   settings in the maintenance lists.  */
void internal_problem_settings_install (struct cmd_list_element **set_list,
					struct cmd_list_element **show_list);

#define kez_assert(expr)						\
  ((void) ((expr) ? 0 :							\
	   (raise_internal_error (__FILE__, __LINE__,			\
				  "%s: Assertion `%s' failed.",		\
				  __func__, #expr), 0)))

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

/* Yes/no questions: 1 for yes, 0 for no.  */
int ask_user (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
int ask_user_default_yes (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
int ask_user_default_no (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);

/* Installed by a front end that answers questions itself.  */
typedef int query_hook_ftype (const char *question);
extern query_hook_ftype *query_hook;

/* Time spent waiting for the user, in microseconds.  */
extern int64_t prompt_wait_time;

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
int xsnprintf (char *buffer, size_t size, const char *fmt, ...)
  ATTRIBUTE_PRINTF (3, 4);
char *string_copy_n (const char *text, size_t n);
void free_current_contents (void *pointer_address);
char **split_args_checked (const char *text);
struct cleanup *compile_rx_or_error (void *compiled_regex,
				     const char *pattern,
				     const char *message);
char *regex_error_text (int code, const void *compiled_regex);
long fd_read_fully (int fd, void *buffer, size_t length);

/* Paged printing.  */
void stream_printf (struct ui_file *stream, const char *fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);
void stream_vprintf (struct ui_file *stream, const char *fmt, va_list ap)
  ATTRIBUTE_PRINTF (2, 0);
void stdout_printf (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
void stream_printf_paged (struct ui_file *stream, const char *fmt, ...)
  ATTRIBUTE_PRINTF (2, 3);
void stream_vprintf_paged (struct ui_file *stream, const char *fmt,
			   va_list ap) ATTRIBUTE_PRINTF (2, 0);
void stdout_printf_paged (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
void stream_puts_paged (const char *text, struct ui_file *stream);
void stdout_puts_paged (const char *text);
void stream_putc_paged (int c, struct ui_file *stream);
/* Mark a point where a long line may be broken, indenting the rest by
   INDENT; an empty INDENT flushes what is held back.  */
void pager_wrap_point (const char *indent);
void start_fresh_line (void);
void pager_reset (void);
void page_info_init (void);

/* Return a readable text for the system error number ERRNUM.  */
const char *describe_errno (int errnum);

/* Decode the escape sequence after a backslash at *PTR, advancing *PTR
   past it.  Returns the character; 0 without advancing at the end of the
   text; -2 for a backslash-newline (a line continuation).  */
int escape_sequence_parse (struct kezarch *arch, const char **ptr);
/* Print TEXT with C escapes for unprintable characters and for QUOTER.  */
void stream_put_escaped_paged (const char *text, int quoter,
			       struct ui_file *stream);

/* Paths.  */
char *path_full_copy (const char *path);
char *kez_abspath (const char *path);
/* The full path of the running executable, or a copy of ARGV0.  */
char *program_path_absolute (const char *argv0);
/* The full-path form of PATH's directory joined to its file name.  */
char *path_real_keep_file (const char *path);

/* Symbol names compared without white space: 0 when NAME (possibly with a
   parameter list) names CANDIDATE; and an order compatible with it.  */
int names_equal_ignoring_space (const char *name, const char *candidate);
int names_compare_ignoring_space (const char *string1, const char *string2);
/* The process id of "attach"'s argument.  */
int attach_pid_parse (const char *args);

/* BFD's message for ERROR_TAG, with the MATCHING format names (freed)
   for an ambiguous file.  */
char *bfd_error_text (int error_tag, char **matching);

/* Allocation of hash tables whose memory lives on an obstack.  */
void *obstack_hash_alloc (void *data, size_t count, size_t size);
void obstack_hash_free_nothing (void *data, void *block);

/* Dynamic libraries, loaded with immediate binding.  */
void *dynlib_open_or_error (const char *path);
void *dynlib_symbol (void *handle, const char *name);
void dynlib_close (void *handle);
int dynlib_available (void);

/* The in-process agent: 0 when all its symbols are found in OBJFILE.  */
extern CORE_ADDR agent_helper_thread_id_address;
extern CORE_ADDR agent_cmd_buf_address;
extern CORE_ADDR agent_capability_address;
int agent_symbols_lookup (struct objfile *objfile);
int agent_is_loaded (void);
void agent_capabilities_forget (void);

/* Set batch mode and remove the page limits for the duration; returns the
   cleanup that restores them.  */
struct cleanup *batch_flag_set_and_restore_page_info (void);

#endif
