/* The pager.  Everything printed on standard output through the paged
   functions is counted in lines and columns; a full screen stops at the
   continue prompt, and long lines break at the wrap points the printing
   code marks, the rest of the line indented.  */
#include "pager.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "top-access.h"
#include "front-end-access.h"
#include "quit.h"
#include "cli/cli-decode.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/time.h>
#include <readline/readline.h>
#include <termcap.h>

struct cmd_list_element *set_print_commands;
struct cmd_list_element *show_print_commands;

unsigned int page_height = UINT_MAX;
unsigned int page_width = UINT_MAX;
int pagination_enabled = 1;
int sevenbit_strings = 0;

static unsigned int pager_lines_printed;
static unsigned int pager_chars_printed;

/* Characters held back after a wrap point, and where the next one goes.  */
static char *wrap_buffer;
static char *wrap_pointer;
/* 0: no wrap point; otherwise the column at which it was set.  */
static unsigned int wrap_column;
/* Printed at the start of a continuation line; not owned.  */
static const char *wrap_indent;

static char *spaces_buffer;
static int spaces_buffer_length;

/* Widths beyond the largest signed value are as good as unlimited, and
   treating them so keeps the wrap buffer's size within reach.  */
static bool
width_unlimited (void)
{
  return page_width >= (unsigned int) INT_MAX;
}

static bool
height_unlimited (void)
{
  return page_height == UINT_MAX;
}

/* Screen size.  */

void
screen_size_apply (void)
{
  /* Readline multiplies the two and walks lines of the given width, so
     an unlimited size goes to it as the largest value whose square still
     fits an int: the largest int itself makes it spin redrawing the
     prompt.  */
  const int readline_max = INT_MAX >> (sizeof (int) * 8 / 2);
  int rows = (int) page_height;
  int cols = (int) page_width;
  if (page_height == 0 || page_height > (unsigned int) readline_max)
    rows = readline_max;
  if (page_width == 0 || page_width > (unsigned int) readline_max)
    cols = readline_max;
  rl_set_screen_size (rows, cols);
}

void
wrap_buffer_resize (void)
{
  if (page_width == 0)
    page_size_compute ();
  size_t size = width_unlimited () ? 1 : (size_t) page_width + 2;
  if (wrap_buffer == nullptr)
    wrap_buffer = (char *) mem_alloc_checked (size);
  else
    wrap_buffer = (char *) mem_realloc_checked (wrap_buffer, size);
  wrap_buffer[0] = '\0';
  wrap_pointer = wrap_buffer;
  /* Held-back characters are gone with the old buffer.  */
  wrap_column = 0;
}

void
page_size_compute (void)
{
  if (batch_mode)
    {
      page_height = UINT_MAX;
      page_width = UINT_MAX;
    }
  else
    {
      int cols = 0, rows = 0;
      if (window_front_end != nullptr
	  && window_front_end->command_window_size (&cols, &rows))
	{
	  page_width = cols;
	  page_height = rows;
	}
      else
	{
	  rl_reset_terminal (nullptr);
	  rl_get_screen_size (&rows, &cols);
	  page_height = rows;
	  page_width = cols;
	  if ((rows <= 0 && tgetnum ((char *) "li") < 0)
	      || getenv ("VEDRA") != nullptr)
	    page_height = UINT_MAX;
	  if (cols <= 0)
	    page_width = UINT_MAX;
	}
      if (!stream_is_tty (stdout_stream))
	page_height = UINT_MAX;
    }
  screen_size_apply ();
  wrap_buffer_resize ();
}

static void
do_page_info_apply (void *)
{
  screen_size_apply ();
  wrap_buffer_resize ();
}

struct cleanup *
cleanup_push_restore_page_info (void)
{
  struct cleanup *mark = cleanup_push (do_page_info_apply, nullptr);
  cleanup_push_restore_uint (&page_height);
  cleanup_push_restore_uint (&page_width);
  return mark;
}

struct cleanup *
batch_flag_set_and_restore_page_info (void)
{
  struct cleanup *mark = cleanup_push_restore_page_info ();
  cleanup_push_restore_int (&batch_mode);
  batch_mode = 1;
  page_size_compute ();
  return mark;
}

void
pager_reset (void)
{
  pager_lines_printed = 0;
  pager_chars_printed = 0;
}

/* Waiting time.  */

static int64_t prompt_wait_start;

static int64_t
now_microseconds (void)
{
  struct timeval tv;
  gettimeofday (&tv, nullptr);
  return (int64_t) tv.tv_sec * 1000000 + tv.tv_usec;
}

void
prompt_wait_time_reset (void)
{
  prompt_wait_time = 0;
}

int64_t
prompt_wait_time_get (void)
{
  return prompt_wait_time;
}

/* The continue prompt.  */

static void
annotation_print (const char *name)
{
  stdout_puts ("\n\032\032");
  stdout_puts (name);
  stdout_puts ("\n");
}

static void
do_immediate_quit_lower (void *)
{
  if (quit_immediately_depth > 0)
    quit_immediately_depth--;
}

static void
pager_prompt_continue (void)
{
  prompt_wait_start = now_microseconds ();
  if (annotation_level > 1)
    annotation_print ("pre-prompt-for-continue");

  std::string prompt ("---Type <return> to continue, or q <return> to "
		      "quit---");
  if (annotation_level > 1)
    prompt += "\n\032\032prompt-for-continue\n";

  pager_reset ();

  quit_immediately_depth++;
  struct cleanup *mark = cleanup_push (do_immediate_quit_lower, nullptr);
  if (quit_requested () || sync_quit_force_pending)
    raise_quit ();

  if (ground_floor != nullptr)
    ground_floor->terminal_ours ();
  char *line = top_level->readline_wrapper (prompt.c_str ());

  prompt_wait_time += now_microseconds () - prompt_wait_start;
  if (annotation_level > 1)
    annotation_print ("post-prompt-for-continue");

  if (line != nullptr)
    {
      const char *p = line;
      while (*p == ' ' || *p == '\t')
	p++;
      bool quit = *p == 'q';
      free (line);
      if (quit)
	raise_quit ();
    }

  cleanup_run_to (mark);
  pager_reset ();
  command_no_repeat ();
}

/* Paged output.  */

static bool
pager_bypassed (struct ui_file *stream)
{
  if (stream != stdout_stream || !pagination_enabled || batch_mode)
    return true;
  if (height_unlimited () && width_unlimited ())
    return true;
  struct ui_out *top = top_level_output ();
  if (top == nullptr)
    return true;
  return ui_out_is_mi_like_p (top) != 0;
}

static void
wrap_buffer_flush (void)
{
  if (wrap_buffer != nullptr && wrap_pointer != wrap_buffer)
    {
      *wrap_pointer = '\0';
      stream_puts (wrap_buffer, stdout_stream);
      wrap_pointer = wrap_buffer;
      wrap_buffer[0] = '\0';
    }
}

static void
pager_line_full_check (void)
{
  if (!height_unlimited () && pager_lines_printed >= page_height - 1)
    pager_prompt_continue ();
}

void
stream_puts_paged (const char *text, struct ui_file *stream)
{
  if (text == nullptr)
    return;

  if (pager_bypassed (stream))
    {
      stream_puts (text, stream);
      return;
    }

  /* Characters not held back by a wrap point are written in runs.  */
  std::string run;
  auto run_flush = [&] () {
    if (!run.empty ())
      {
	stream_puts (run.c_str (), stream);
	run.clear ();
      }
  };

  const char *p = text;
  while (*p != '\0')
    {
      run_flush ();
      pager_line_full_check ();

      while (*p != '\0' && *p != '\n')
	{
	  if (wrap_column != 0)
	    {
	      *wrap_pointer++ = *p;
	      *wrap_pointer = '\0';
	    }
	  else
	    run += *p;
	  if (*p == '\t')
	    pager_chars_printed = pager_chars_printed / 8 * 8 + 8;
	  else
	    pager_chars_printed++;
	  p++;

	  if (!width_unlimited () && pager_chars_printed >= page_width)
	    {
	      unsigned int save_chars = pager_chars_printed;
	      pager_chars_printed = 0;
	      pager_lines_printed++;
	      run_flush ();
	      if (wrap_column != 0)
		stream_puts ("\n", stream);
	      pager_line_full_check ();
	      if (wrap_column != 0)
		{
		  stream_puts (wrap_indent, stream);
		  *wrap_pointer = '\0';
		  stream_puts (wrap_buffer, stream);
		  pager_chars_printed
		    = strlen (wrap_indent) + (save_chars - wrap_column);
		  wrap_pointer = wrap_buffer;
		  wrap_buffer[0] = '\0';
		  wrap_column = 0;
		}
	    }
	}

      if (*p == '\n')
	{
	  run_flush ();
	  pager_chars_printed = 0;
	  pager_wrap_point (nullptr);
	  pager_lines_printed++;
	  stream_puts ("\n", stream);
	  p++;
	}
    }
  run_flush ();
}

/* How many scoped_wrap_points_off live.  */
static int wrap_points_off_depth;

scoped_wrap_points_off::scoped_wrap_points_off ()
{
  wrap_points_off_depth++;
}

scoped_wrap_points_off::~scoped_wrap_points_off ()
{
  wrap_points_off_depth--;
}

void
pager_wrap_point (const char *indent)
{
  if (wrap_points_off_depth > 0)
    return;
  /* Output may come before the start-up sets the page size.  */
  if (wrap_buffer == nullptr)
    wrap_buffer_resize ();
  if (wrap_buffer == nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "failed internal consistency check");

  wrap_buffer_flush ();
  if (width_unlimited ())
    wrap_column = 0;
  else if (pager_chars_printed >= page_width)
    {
      wrap_column = 0;
      stream_puts_paged ("\n", stdout_stream);
      if (indent != nullptr)
	stream_puts_paged (indent, stdout_stream);
    }
  else
    {
      wrap_column = pager_chars_printed;
      wrap_indent = indent != nullptr ? indent : "";
    }
}

void
start_fresh_line (void)
{
  if (pager_chars_printed > 0)
    stream_puts_paged ("\n", stdout_stream);
}

/* Unpaged printing.  */

void
stdout_puts (const char *text)
{
  stream_puts (text, stdout_stream);
}

int
stream_putc (int c, struct ui_file *stream)
{
  char byte = (char) c;
  stream_write (stream, &byte, 1);
  return c;
}

int
stdout_putc (int c)
{
  return stream_putc (c, stdout_stream);
}

void
stdout_vprintf (const char *format, va_list args)
{
  stream_vprintf (stdout_stream, format, args);
}

void
stream_put_spaces_unpaged (int n, struct ui_file *stream)
{
  if (n > 0)
    stream_puts (spaces_text (n), stream);
}

/* Paged printing.  */

int
stdout_putc_paged (int c)
{
  stream_putc_paged (c, stdout_stream);
  return c;
}

void
stdout_vprintf_paged (const char *format, va_list args)
{
  stream_vprintf_paged (stdout_stream, format, args);
}

void
stream_put_spaces (int n, struct ui_file *stream)
{
  if (n > 0)
    stream_puts_paged (spaces_text (n), stream);
}

void
stream_printf_indented (int spaces, struct ui_file *stream, const char *format,
			...)
{
  stream_put_spaces (spaces, stream);
  va_list args;
  va_start (args, format);
  stream_vprintf_paged (stream, format, args);
  va_end (args);
}

void
stdout_printf_indented (int spaces, const char *format, ...)
{
  stream_put_spaces (spaces, stdout_stream);
  va_list args;
  va_start (args, format);
  stream_vprintf_paged (stdout_stream, format, args);
  va_end (args);
}

void
stream_print_pointer (const void *pointer, struct ui_file *stream)
{
  char text[24];
  xsnprintf (text, sizeof text, "0x%llx",
	     (unsigned long long) (uintptr_t) pointer);
  stream_puts_paged (text, stream);
}

const char *
spaces_text (int n)
{
  if (n < 0)
    n = 0;
  if (n > spaces_buffer_length)
    {
      mem_free (spaces_buffer);
      spaces_buffer = (char *) mem_alloc_checked ((size_t) n + 1);
      memset (spaces_buffer, ' ', n);
      spaces_buffer[n] = '\0';
      spaces_buffer_length = n;
    }
  return spaces_buffer + spaces_buffer_length - n;
}

void
puts_filtered_tabular (const char *text, int width, int right_align)
{
  kez_assert_as (page_width != 0, __func__, "chars_per_line > 0");
  if (width_unlimited ())
    {
      stdout_puts_paged (text);
      stdout_puts_paged ("\n");
      return;
    }

  unsigned int column = pager_chars_printed;
  if (width <= 0)
    width = 1;
  if (column >= 1
      && ((uint64_t) (column - 1) / width + 2) * width >= page_width)
    {
      stdout_puts_paged ("\n");
      column = 0;
    }

  if ((unsigned int) width >= page_width)
    width = page_width - 1;

  int spaces = 0;
  if (column != 0)
    spaces = width - (int) ((column - 1) % width) - 1;
  if (right_align)
    spaces += width - (int) strlen (text);
  stream_put_spaces (spaces, stdout_stream);
  stdout_puts_paged (text);
}

/* Escaped characters.  */

void
char_print_escaped (int c, int quote, struct ui_file *stream, int paged)
{
  c &= 0xff;
  char text[8];
  if (c < 32 || (c >= 127 && c < 160) || (sevenbit_strings && c >= 128))
    {
      switch (c)
	{
	case 7:
	  strcpy (text, "\\a");
	  break;
	case 8:
	  strcpy (text, "\\b");
	  break;
	case 9:
	  strcpy (text, "\\t");
	  break;
	case 10:
	  strcpy (text, "\\n");
	  break;
	case 12:
	  strcpy (text, "\\f");
	  break;
	case 13:
	  strcpy (text, "\\r");
	  break;
	case 27:
	  strcpy (text, "\\e");
	  break;
	default:
	  xsnprintf (text, sizeof text, "\\%.3o", (unsigned) c);
	  break;
	}
    }
  else if (quote != 0 && (c == quote || c == '\\'))
    xsnprintf (text, sizeof text, "\\%c", c);
  else
    xsnprintf (text, sizeof text, "%c", c);
  if (paged)
    stream_puts_paged (text, stream);
  else
    stream_puts (text, stream);
}

void
stream_put_escaped (const char *text, int quote, struct ui_file *stream)
{
  for (const char *p = text; *p != '\0'; p++)
    char_print_escaped (*p, quote, stream, 0);
}

void
stream_put_escaped_n (const char *bytes, int n, int quote,
		      struct ui_file *stream)
{
  for (int i = 0; i < n; i++)
    char_print_escaped (bytes[i], quote, stream, 0);
}

void
stream_put_escaped_paged (const char *text, int quote, struct ui_file *stream)
{
  for (const char *p = text; *p != '\0'; p++)
    char_print_escaped (*p, quote, stream, 1);
}

void
stream_put_escaped_n_paged (const char *bytes, int n, int quote,
			    struct ui_file *stream)
{
  for (int i = 0; i < n; i++)
    char_print_escaped (bytes[i], quote, stream, 1);
}

/* Settings.  */

static void
set_width_command (char *, int, struct cmd_list_element *)
{
  screen_size_apply ();
  wrap_buffer_resize ();
}

static void
set_height_command (char *, int, struct cmd_list_element *)
{
  screen_size_apply ();
}

static void
show_chars_per_line (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf_paged (file,
		       "Number of characters kez thinks are in a line "
		       "is %s.\n",
		       value);
}

static void
show_lines_per_page (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf_paged (file,
		       "Number of lines kez thinks are in a page is "
		       "%s.\n",
		       value);
}

static void
show_pagination_enabled (struct ui_file *file, int, struct cmd_list_element *,
			 const char *value)
{
  stream_printf_paged (file, "State of pagination is %s.\n", value);
}

static void
show_sevenbit_strings (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf_paged (file,
		       "Printing of 8-bit characters in strings as "
		       "\\nnn is %s.\n",
		       value);
}

static void
show_debug_timestamp (struct ui_file *file, int, struct cmd_list_element *,
		      const char *value)
{
  stream_printf_paged (file, "Timestamping debugging messages is %s.\n",
		       value);
}

static void
pagination_on_command (char *, int)
{
  pagination_enabled = 1;
}

static void
pagination_off_command (char *, int)
{
  pagination_enabled = 0;
}

void
page_info_init (void)
{
  install_setshow_uinteger_cmd (
    "width", COMMAND_SUPPORT, &page_width,
    "Set number of characters where KEZ should wrap lines of its output.",
    "Show number of characters where KEZ should wrap lines of its output.",
    "This affects where KEZ wraps its output to fit the screen width.\n"
    "Setting this to \"unlimited\" or zero prevents KEZ from wrapping its "
    "output.",
    set_width_command, show_chars_per_line, &set_commands, &show_commands);
  install_setshow_uinteger_cmd (
    "height", COMMAND_SUPPORT, &page_height,
    "Set number of lines in a page for KEZ output pagination.",
    "Show number of lines in a page for KEZ output pagination.",
    "This affects the number of lines after which KEZ will pause\n"
    "its output and ask you whether to continue.\n"
    "Setting this to \"unlimited\" or zero causes KEZ never pause during "
    "output.",
    set_height_command, show_lines_per_page, &set_commands, &show_commands);

  page_size_compute ();

  install_setshow_boolean_cmd (
    "pagination", COMMAND_SUPPORT, &pagination_enabled,
    "Set state of KEZ output pagination.",
    "Show state of KEZ output pagination.",
    "When pagination is ON, KEZ pauses at end of each screenful of\n"
    "its output and asks you whether to continue.\n"
    "Turning pagination off is an alternative to \"set height unlimited\".",
    nullptr, show_pagination_enabled, &set_commands, &show_commands);

  if (xdb_mode)
    {
      install_top_cmd ("am", COMMAND_SUPPORT, pagination_on_command,
		       "Enable pagination");
      install_top_cmd ("sm", COMMAND_SUPPORT, pagination_off_command,
		       "Disable pagination");
    }

  install_setshow_boolean_cmd (
    "sevenbit-strings", COMMAND_SUPPORT, &sevenbit_strings,
    "Set printing of 8-bit characters in strings as \\nnn.",
    "Show printing of 8-bit characters in strings as \\nnn.", nullptr, nullptr,
    show_sevenbit_strings, &set_print_commands, &show_print_commands);

  install_setshow_boolean_cmd (
    "timestamp", COMMAND_MAINTENANCE, &debug_timestamp,
    "Set timestamping of debugging messages.",
    "Show timestamping of debugging messages.",
    "When set, debugging messages will be marked with seconds and "
    "microseconds.",
    nullptr, show_debug_timestamp, &set_debug_commands, &show_debug_commands);
}

static int ATTRIBUTE_PRINTF (2, 0)
  ask_user_with (char defchar, const char *fmt, va_list ap)
{
  kez_assert (top_level->ask_user != nullptr);
  return top_level->ask_user (defchar, fmt, ap);
}

int
ask_user (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  int r = ask_user_with ('\0', fmt, ap);
  va_end (ap);
  return r;
}

int
ask_user_default_yes (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  int r = ask_user_with ('y', fmt, ap);
  va_end (ap);
  return r;
}

int
ask_user_default_no (const char *fmt, ...)
{
  va_list ap;
  va_start (ap, fmt);
  int r = ask_user_with ('n', fmt, ap);
  va_end (ap);
  return r;
}
