/* The pager: screen size, line counting, wrap points and the continue
   prompt, with the paged and unpaged printing helpers built on it.  The
   most used entry points (stream_puts_paged, pager_wrap_point,
   start_fresh_line, pager_reset, page_info_init) are declared in
   utils.h.  */
#ifndef KEZ_PAGER_H
#define KEZ_PAGER_H

#include "defs.h"

/* Lines per page and characters per line; UINT_MAX means unlimited.  */
extern unsigned int page_height;
extern unsigned int page_width;
extern int pagination_enabled;
extern int sevenbit_strings;

/* The "set print" and "show print" lists (pager.cc defines them), which
   the value printer fills; the pager puts "sevenbit-strings" there.  */
extern struct cmd_list_element *set_print_commands;
extern struct cmd_list_element *show_print_commands;

void page_size_compute (void);
void screen_size_apply (void);
void wrap_buffer_resize (void);

/* Returns the mark of a cleanup that restores the page size and applies
   it again.  */
struct cleanup *cleanup_push_restore_page_info (void);

/* Unpaged helpers.  */
void stdout_puts (const char *text);
int stream_putc (int c, struct ui_file *stream);
int stdout_putc (int c);
void stdout_vprintf (const char *format, va_list args) ATTRIBUTE_PRINTF (1, 0);
void stream_put_spaces_unpaged (int n, struct ui_file *stream);
void stream_put_escaped (const char *text, int quote, struct ui_file *stream);
void stream_put_escaped_n (const char *bytes, int n, int quote,
			   struct ui_file *stream);

/* Paged helpers.  */
int stdout_putc_paged (int c);
void stdout_vprintf_paged (const char *format, va_list args)
  ATTRIBUTE_PRINTF (1, 0);
void stream_put_spaces (int n, struct ui_file *stream);
void stream_printf_indented (int spaces, struct ui_file *stream,
			     const char *format, ...) ATTRIBUTE_PRINTF (3, 4);
void stdout_printf_indented (int spaces, const char *format, ...)
  ATTRIBUTE_PRINTF (2, 3);
void stream_print_pointer (const void *pointer, struct ui_file *stream);
void stream_put_escaped_n_paged (const char *bytes, int n, int quote,
				 struct ui_file *stream);
/* Print TEXT in columns of WIDTH characters.  */
void puts_filtered_tabular (const char *text, int width, int right_align);

/* Print the byte C, with a C escape when it is not printable; QUOTE (when
   non-zero) and the backslash get a backslash before them.  */
void char_print_escaped (int c, int quote, struct ui_file *stream, int paged);

/* A string of N spaces, valid until the next call with a larger N.  */
const char *spaces_text (int n);

/* Seconds spent at continue prompts and questions.  */
void prompt_wait_time_reset (void);
int64_t prompt_wait_time_get (void);

/* Yes/no questions: 1 for yes, 0 for no.  */
int ask_user (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
int ask_user_default_yes (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);
int ask_user_default_no (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);

#endif
