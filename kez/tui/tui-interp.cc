/* The text user interface's interpreter: entering and leaving the
   interface, its output streams and output object, the command window's
   input and output for the line editor, and the hooks that keep the
   windows in step with the program.  */
#include "tui/tui-data.h"
#include "interps.h"
#include "exceptions.h"
#include "init.h"
#include "top.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "cli-out.h"
#include "console-input.h"
#include "observers.h"
#include "frame.h"
#include "inferior.h"
#include "symtab.h"
#include "source.h"
#include "terminal.h"
#include "cli/cli-decode.h"

#include <curses.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <readline/readline.h>

// Non-zero while the windows own the terminal. tui_activate sets it after the input and output
// have been switched, and tui_deactivate and tui_exit_action clear it; most hooks below test it
// before touching a window.
int tui_active;

// Tells tui_interp_resume to enter the windows. It is set at startup when the interpreter was
// asked for by name, and tui_interp_suspend stores here whether the windows were showing.
static int tui_start_on_resume;
static int tui_is_top_level;
// Selects the one-time curses setup in tui_activate; later entries only take the terminal modes
// back.
static int tui_never_shown = 1;
// Guards against re-entry: while registers are being checked, tui_register_changed returns at once
// instead of starting another check.
static int tui_refreshing_registers;

static struct interp *tui_interp;
// Two output objects: tui_uiout writes to the command window and tui_console_uiout to the console.
// tui_interp_ui_out picks one by tui_active.
static struct ui_out *tui_uiout;
static struct ui_out *tui_console_uiout;
static struct ui_file *tui_stdout;
static struct ui_file *tui_stderr;
static FILE *tui_rl_outstream;

/* What switching to the interface replaced.  */
static rl_voidfunc_t *saved_redisplay;
// These values are valid between io_to_tui and io_to_console. Saving twice without a restore would
// store the interface's own functions here and lose the console's, which the tui_active test in
// tui_activate prevents.
static rl_vintfunc_t *saved_prep;
static rl_voidfunc_t *saved_deprep;
static rl_getc_func_t *saved_getc;
static FILE *saved_outstream;
static int saved_echoing;
static struct ui_file *saved_stdout, *saved_stderr;
static struct ui_out *saved_uiout;

/* The command window's view of the prompt.  */
static std::string tui_rl_saved_prompt;
// Progress through an annotation, which starts with two control-Z characters: -1 is ordinary text,
// 0 means one has been seen, and 1 means the rest of the line is being dropped.
static int tui_skip_annotation = -1;
/* Where the last redisplay left the end of the input line.  */
static int input_end_line, input_end_col;

/* ------------------------------------------------------------------ */
/* Streams.  */

static const int tui_file_magic = 0;

enum tui_stream_kind
{
  TUI_STREAM_FILE = 0,
  TUI_STREAM_STRING = 1,
};

struct tui_stream
{
  // Holds the address of tui_file_magic; the address is the tag, so the value stored there does
  // not matter.
  const int *magic;
  enum tui_stream_kind kind;
  FILE *file;
  char *buffer;
  // SIZE is the number of bytes allocated, terminating NUL included, and LENGTH the number of
  // characters without it, so a buffer that exists has SIZE of at least LENGTH + 1.
  long size;
  long length;
};

// Each stream method gets its data through here, so a stream of another kind raises an internal
// error naming OPERATION instead of being read as a tui_stream.
static struct tui_stream *
tui_stream_of (struct ui_file *file, const char *operation)
{
  struct tui_stream *s = (struct tui_stream *) ui_file_data (file);
  if (s == nullptr || s->magic != &tui_file_magic)
    raise_internal_error (__FILE__, __LINE__, "%s: bad magic number",
			  operation);
  return s;
}

static void
tui_file_delete (struct ui_file *file)
{
  struct tui_stream *s = tui_stream_of (file, "tui_file_delete");
  // A string stream that was created with size 0 and not written to still has a null buffer here.
  mem_free (s->buffer);
  delete s;
}

static void
tui_file_flush (struct ui_file *file)
{
  struct tui_stream *s = tui_stream_of (file, "tui_file_flush");
  if (s->kind == TUI_STREAM_FILE && s->file != nullptr)
    fflush (s->file);
}

/* Make room for NEEDED more characters.  */
static void
tui_file_adjust_strbuf (long needed, struct tui_stream *s)
{
  // The first write allocates exactly what it needs; later ones grow the buffer only when the free
  // room is too small. With SIZE 8 and LENGTH 5 there is room for 2 characters, so asking for 4
  // makes SIZE 4 + 5 + 1 = 10.
  if (s->buffer == nullptr)
    {
      s->buffer = (char *) mem_alloc_checked (needed + 1);
      s->buffer[0] = '\0';
      s->size = needed + 1;
      s->length = 0;
    }
  else if (needed > s->size - s->length - 1)
    {
      s->size = needed + s->length + 1;
      s->buffer = (char *) mem_realloc_checked (s->buffer, s->size);
    }
}

static void
tui_file_write (struct ui_file *file, const char *bytes, long length)
{
  struct tui_stream *s = tui_stream_of (file, "tui_file_write");
  if (s->kind == TUI_STREAM_FILE)
    {
      // BYTES need not end in a NUL, which tui_print relies on to find the end, so a terminated
      // copy is made. The text goes to the command window; the stream's FILE serves only for
      // flushing and the terminal test.
      std::string text (bytes, length);
      tui_print (text.c_str ());
      return;
    }
  tui_file_adjust_strbuf (length, s);
  memcpy (s->buffer + s->length, bytes, length);
  s->length += length;
  // Kept terminated after each write so that tui_stream_text can hand the buffer out as a C
  // string.
  s->buffer[s->length] = '\0';
}

static void
tui_file_fputs (const char *text, struct ui_file *file)
{
  tui_file_write (file, text, (long) strlen (text));
}

static int
tui_file_isatty (struct ui_file *file)
{
  struct tui_stream *s = tui_stream_of (file, "tui_file_isatty");
  return s->kind == TUI_STREAM_FILE && s->file != nullptr
	 && isatty (fileno (s->file));
}

static void
tui_file_rewind (struct ui_file *file)
{
  struct tui_stream *s = tui_stream_of (file, "tui_file_rewind");
  if (s->kind == TUI_STREAM_STRING && s->buffer != nullptr)
    {
      // The allocation is kept for reuse; only the contents are dropped.
      s->length = 0;
      s->buffer[0] = '\0';
    }
}

static void
tui_file_put (struct ui_file *file, ui_file_put_method_ftype *write,
	      void *dest)
{
  struct tui_stream *s = tui_stream_of (file, "tui_file_put");
  // Only string streams have collected text to pass on; for a file stream this does nothing.
  if (s->kind == TUI_STREAM_STRING && s->buffer != nullptr)
    write (dest, s->buffer, s->length);
}

static struct ui_file *
tui_stream_new (enum tui_stream_kind kind, FILE *file, int size)
{
  struct ui_file *stream = stream_new ();
  struct tui_stream *s = new struct tui_stream;
  s->magic = &tui_file_magic;
  s->kind = kind;
  s->file = file;
  s->buffer = nullptr;
  s->size = 0;
  s->length = 0;
  // SIZE counts the terminating NUL, so 16 leaves room for 15 characters before the first
  // reallocation. With 0 the buffer stays null until something is written.
  if (kind == TUI_STREAM_STRING && size > 0)
    {
      s->buffer = (char *) mem_alloc_checked (size);
      s->buffer[0] = '\0';
      s->size = size;
    }
  // From here the stream owns S, which tui_file_delete frees.
  stream_set_data (stream, s, tui_file_delete);
  stream_set_flush (stream, tui_file_flush);
  stream_set_write (stream, tui_file_write);
  stream_set_fputs (stream, tui_file_fputs);
  stream_set_isatty (stream, tui_file_isatty);
  stream_set_rewind (stream, tui_file_rewind);
  stream_set_put (stream, tui_file_put);
  return stream;
}

struct ui_file *
tui_stream_new_string (int size)
{
  return tui_stream_new (TUI_STREAM_STRING, nullptr, size);
}

// The result belongs to the stream: a later write may move it and a rewind empties it, so copy it
// if it has to last.
const char *
tui_stream_text (struct ui_file *stream)
{
  struct tui_stream *s = tui_stream_of (stream, "tui_file_get_strbuf");
  return s->buffer != nullptr ? s->buffer : "";
}

/* ------------------------------------------------------------------ */
/* Command-window output.  */

static WINDOW *
command_handle (void)
{
  // Null before the command window exists and while it has no curses window. Callers must test for
  // this before they use TUI_CMD_WINDOW.
  return TUI_CMD_WINDOW != nullptr ? TUI_CMD_WINDOW->handle : nullptr;
}

static void
cursor_record (void)
{
  WINDOW *w = command_handle ();
  if (w == nullptr)
    return;
  // Curses keeps the real cursor; this copy lets the prompt code find the position again.
  TUI_CMD_WINDOW->cur_line = getcury (w);
  TUI_CMD_WINDOW->curch = getcurx (w);
}

void
tui_print (const char *text)
{
  WINDOW *w = command_handle ();
  if (w == nullptr)
    {
      // Without a command window the text goes to standard output unfiltered, annotations
      // included.
      fputs (text, stdout);
      return;
    }
  for (const char *p = text; *p != '\0'; p++)
    {
      char c = *p;
      // Two control-Zs in a row move the counter from -1 to 0 to 1. A single one is dropped, and
      // the next ordinary character resets the counter.
      if (c == '\032')
	{
	  tui_skip_annotation++;
	  continue;
	}
      if (tui_skip_annotation == 1)
	{
	  // The newline that ends the annotation is swallowed too, so the annotation leaves no empty
	  // line behind.
	  if (c == '\n')
	    tui_skip_annotation = -1;
	  continue;
	}
      // The cast keeps characters above 127 from being sign-extended into curses attribute bits.
      waddch (w, (unsigned char) c);
      tui_skip_annotation = -1;
    }
  cursor_record ();
  // The next prompt is drawn from this line, so it does not overwrite what was just printed.
  TUI_CMD_WINDOW->start_line = TUI_CMD_WINDOW->cur_line;
  wrefresh (w);
  fflush (stdout);
}

/* ------------------------------------------------------------------ */
/* Line-editor input and output.  */

static void
char_put (WINDOW *w, unsigned char c, int *lines, int *prev_col)
{
  // Control characters are shown as a caret and a letter: code 1 plus 0100 is 65, which gives ^A.
  // Newline and tab are left to curses, which moves the cursor for them.
  if (c < 040 && c != '\n' && c != '\t')
    {
      waddch (w, '^');
      waddch (w, c + 0100);
    }
  else if (c == 0177)
    {
      waddch (w, '^');
      waddch (w, '?');
    }
  else
    waddch (w, c);
  // The column only goes down when the cursor has moved to a new line, by wrapping or by a
  // newline. At width 80, filling column 79 takes the cursor to column 0, and LINES goes up by
  // one.
  int col = getcurx (w);
  if (col < *prev_col)
    (*lines)++;
  *prev_col = col;
}

void
tui_redisplay_readline (void)
{
  WINDOW *w = command_handle ();
  if (w == nullptr)
    return;
  // Done before tui_key_mode is read, so that a change of mode made here already decides which
  // prompt is drawn.
  tui_single_key_return_check ();
  const char *prompt
    = tui_key_mode == TUI_SINGLE_KEY_MODE ? "" : tui_rl_saved_prompt.c_str ();
  int height = 1;
  int prev_col = 0;
  int start = TUI_CMD_WINDOW->start_line;
  // The prompt and the whole input are redrawn from the same place each time, over the previous
  // version.
  wmove (w, start, 0);
  int c_line = -1, c_pos = 0;
  for (const char *p = prompt; *p != '\0'; p++)
    char_put (w, (unsigned char) *p, &height, &prev_col);
  // The loop runs one step past the last character so that a cursor at the end of the input, where
  // rl_point equals rl_end, is recorded as well.
  for (int i = 0; rl_line_buffer != nullptr && i <= rl_end; i++)
    {
      if (i == rl_point)
	{
	  c_line = getcury (w);
	  c_pos = getcurx (w);
	}
      if (i == rl_end)
	break;
      unsigned char c = rl_line_buffer[i];
      char_put (w, c, &height, &prev_col);
      if (c == '\n')
	cursor_record ();
    }
  // Removes what is left of a longer earlier input, such as after a deletion.
  wclrtobot (w);
  cursor_record ();
  input_end_line = TUI_CMD_WINDOW->cur_line;
  input_end_col = TUI_CMD_WINDOW->curch;
  if (c_line >= 0)
    wmove (w, c_line, c_pos);
  /* The prompt starts HEIGHT - 1 lines above where the input ended,
     whether or not the window scrolled.  */
  TUI_CMD_WINDOW->start_line = input_end_line - (height - 1);
  // Input taller than the window has scrolled its first lines away, so the redraw starts at the
  // top.
  if (TUI_CMD_WINDOW->start_line < 0)
    TUI_CMD_WINDOW->start_line = 0;
  wrefresh (w);
  fflush (stdout);
}

static void
tui_prep_terminal (int)
{
  // Copied because rl_prompt belongs to the line editor and may change before the next redisplay.
  tui_rl_saved_prompt = rl_prompt != nullptr ? rl_prompt : "";
}

/* Called once the line editor has accepted a line: what the command
   prints starts below the line (the line editor types ahead without
   showing each key, so the newline cannot be echoed when it is read).  */
static void
tui_deprep_terminal (void)
{
  WINDOW *w = command_handle ();
  // Nothing is moved unless a line was accepted and it holds text; tui_getc handles Return on an
  // empty line itself.
  if (w == nullptr || !rl_done || rl_end == 0)
    return;
  // The editing point may be in the middle of the input, where a newline would erase the rest of
  // that line, so the cursor goes to the recorded end first.
  wmove (w, input_end_line, input_end_col);
  waddch (w, '\n');
  cursor_record ();
  TUI_CMD_WINDOW->start_line = TUI_CMD_WINDOW->cur_line;
  wrefresh (w);
}

static int
tui_getc (FILE *)
{
  WINDOW *w = command_handle ();
  if (w == nullptr)
    return EOF;
  // Cleared so that the EINTR test below reflects this read and not an earlier failure.
  errno = 0;
  int ch = wgetch (w);
  if ((ch == '\n' || ch == '\r') && rl_end == 0)
    {
      /* The prompt blinks instead of scrolling.  */
      wmove (w, getcury (w), 0);
      // Clearing the line and pausing for 20 milliseconds makes the prompt vanish briefly; the
      // line editor's next redisplay draws it again.
      wclrtoeol (w);
      wrefresh (w);
      napms (20);
    }
  // Scrolling keys, control-L and escape are offered to the windows first. The result replaces the
  // key: 0 means it was used up, and anything else goes on through the tests below.
  if (ch == '\f' || ch == KEY_UP || ch == KEY_DOWN || ch == KEY_LEFT
      || ch == KEY_RIGHT || ch == KEY_SF || ch == KEY_SR || ch == KEY_PPAGE
      || ch == KEY_NPAGE || ch == 27)
    ch = tui_key_dispatch (ch);
  if (ch == '\n' || ch == '\r' || ch == '\f')
    TUI_CMD_WINDOW->curch = 0;
  // Has to come before the cut at 0377, since KEY_BACKSPACE lies above it and would be turned into
  // 0.
  if (ch == KEY_BACKSPACE)
    return '\b';
  /* Keys the interface has no use for reach the line editor as the
     sequences the terminal sends for them.  */
  const char *seq = nullptr;
  switch (ch)
    {
    case KEY_UP:
      seq = "[A";
      break;
    case KEY_DOWN:
      seq = "[B";
      break;
    case KEY_RIGHT:
      seq = "[C";
      break;
    case KEY_LEFT:
      seq = "[D";
      break;
    case KEY_DC:
      seq = "[3~";
      break;
    case KEY_HOME:
      seq = "[H";
      break;
    case KEY_END:
      seq = "[F";
      break;
    default:
      break;
    }
  if (seq != nullptr)
    {
      // Escape is returned now and the rest is queued for the following reads. KEY_UP therefore
      // reaches the line editor as 27, '[' and 'A'.
      for (const char *p = seq; *p != '\0'; p++)
	rl_stuff_char (*p);
      return 27;
    }
  // An interrupted read counts as no key, so a signal does not look like the end of the input;
  // other failures do end it.
  if (ch == ERR)
    return errno == EINTR ? 0 : EOF;
  /* Other keys of the keypad (function keys, a changed terminal size)
     mean nothing to the line editor, whose key maps end at 255.  */
  if (ch > 0377)
    ch = 0;
  if (ch == 0)
    {
      /* Consumed: ask the line editor to do nothing.  */
      cursor_record ();
      return 0;
    }
  return ch;
}

static void
tui_display_match_list (char **matches, int len, int max)
{
  WINDOW *w = command_handle ();
  if (w == nullptr)
    return;
  // Asks first when the list is long; a limit of zero or less turns the question off.
  if (rl_completion_query_items > 0 && len >= rl_completion_query_items)
    {
      std::string q = string_printf ("\nDisplay all %d possibilities? "
				     "(y or n)",
				     len);
      tui_print (q.c_str ());
      for (;;)
	{
	  int c = wgetch (w);
	  if (c == 'y' || c == 'Y' || c == ' ')
	    break;
	  if (c == 'n' || c == 'N' || c == 0177)
	    {
	      tui_print ("\n");
	      return;
	    }
	  if (c == CTRL ('G') || c == ERR)
	    {
	      rl_abort (0, 0);
	      return;
	    }
	  beep ();
	}
    }
  // Two spaces separate the columns. A row that would exactly fill the window loses a column: with
  // a window 80 wide and MAX 18, WIDTH is 20 and four columns become three. At least one column is
  // kept even when an item is wider than the window.
  int width = max + 2;
  int cols = TUI_CMD_WINDOW->width / width;
  if (cols > 1 && TUI_CMD_WINDOW->width % width == 0)
    cols--;
  if (cols < 1)
    cols = 1;
  std::vector<std::string> items;
  // The line editor keeps the common replacement text in matches[0], so the LEN candidates start
  // at index 1.
  for (int i = 1; i <= len; i++)
    items.push_back (matches[i]);
  if (rl_sort_completion_matches)
    std::sort (items.begin (), items.end ());
  std::string out = "\n";
  auto put = [&] (const std::string &item, bool last_col) {
    std::string shown;
    for (unsigned char c : item)
      if (c < 040)
	{
	  shown += '^';
	  shown += (char) (c + 0100);
	}
      else if (c == 0177)
	shown += "^?";
      else
	shown += (char) c;
    // Padding is measured on the text as shown, where a control character takes two places. The
    // last item of a row is not padded, which keeps trailing blanks from wrapping the line.
    out += shown;
    if (!last_col)
      for (int k = (int) shown.size (); k < width; k++)
	out += ' ';
  };
  const char *horizontal
    = rl_variable_value ("print-completions-horizontally");
  if (horizontal != nullptr && strcmp (horizontal, "on") == 0)
    {
      for (int i = 0; i < len; i++)
	{
	  bool last = (i + 1) % cols == 0 || i == len - 1;
	  put (items[i], last);
	  if ((i + 1) % cols == 0)
	    out += "\n";
	}
    }
  else
    {
      // Rounded up so that each item has a row. Items run down the columns: with 7 items in 3
      // columns there are 3 rows, and the first shows items 0, 3 and 6.
      int rows = (len + cols - 1) / cols;
      for (int r = 0; r < rows; r++)
	{
	  for (int c = 0; c < cols; c++)
	    {
	      int i = c * rows + r;
	      if (i >= len)
		break;
	      // An item is also the last of its row when the next column has nothing there. In the
	      // example above, row 1 ends with item 4, because index 7 is out of range.
	      bool last = c == cols - 1 || (c + 1) * rows + r >= len;
	      put (items[i], last);
	    }
	  out += "\n";
	}
    }
  // The horizontal layout leaves a partly filled last row without its newline, as with 7 items in
  // 3 columns.
  if (out.back () != '\n')
    out += "\n";
  tui_print (out.c_str ());
}

/* ------------------------------------------------------------------ */
/* Questions.  */

/* A key read for a question, shown as typed.  */
static int
query_key (WINDOW *w)
{
  int c = wgetch (w);
  // Return may arrive as either character; the callers look only for a newline.
  if (c == '\r')
    c = '\n';
  if (c == '\n' || (c >= ' ' && c < 0177))
    {
      waddch (w, c);
      wrefresh (w);
    }
  return c;
}

static int
tui_query_hook (const char *question)
{
  WINDOW *w = command_handle ();
  int answer = 1;
  for (;;)
    {
      tui_print (question);
      tui_print ("(y or n) ");
      // Without a window the answer is taken as end of input, so the loop ends before
      // TUI_CMD_WINDOW is used below.
      int c = w != nullptr ? query_key (w) : EOF;
      if (c == EOF || c == ERR)
	{
	  // End of input counts as yes, so a command is not left waiting for someone who cannot
	  // answer.
	  answer = 1;
	  break;
	}
      // Only the first key decides. The rest of the line is read and thrown away, so typing "yes"
      // does not leave "es" for the next prompt.
      int rest = c;
      while (rest != '\n' && rest != EOF && rest != ERR)
	rest = query_key (w);
      cursor_record ();
      TUI_CMD_WINDOW->start_line = TUI_CMD_WINDOW->cur_line;
      if (c == 'y' || c == 'Y')
	{
	  answer = 1;
	  break;
	}
      if (c == 'n' || c == 'N')
	{
	  answer = 0;
	  break;
	}
      tui_print ("Please answer y or n.\n");
    }
  return answer;
}

/* ------------------------------------------------------------------ */
/* The output object.  */

struct tui_out_data : cli_out_data
{
  // The number from a "line" field, held back until the "fullname" field says which file it
  // belongs to; -1 when none is pending.
  int line = -1;
  // Counts what has been written on the current output line; 0 means that the next field comes
  // first.
  int start_of_line = 0;
};

// A copy of the console's table with four methods replaced. tui_out_new fills it before use, and
// objects made there share it.
static struct ui_out_ops tui_ui_out_ops;

static struct tui_out_data *
tui_data (struct ui_out *uiout)
{
  // The stored pointer is a cli_out_data pointer, so it is first turned back into that type and
  // only then cast down to the derived one.
  return static_cast<struct tui_out_data *> (
    (struct cli_out_data *) out_impl_data (uiout));
}

static void
tui_field_int (struct ui_out *uiout, int fldno, int width, enum ui_align align,
	       const char *fldname, int value)
{
  struct tui_out_data *d = tui_data (uiout);
  if (d->suppress_output)
    return;
  if (d->start_of_line == 0 && fldname != nullptr
      && strcmp (fldname, "line") == 0)
    {
      d->start_of_line++;
      d->line = value;
      return;
    }
  d->start_of_line++;
  cli_field_int (uiout, fldno, width, align, fldname, value);
}

static void
tui_field_string (struct ui_out *uiout, int fldno, int width,
		  enum ui_align align, const char *fldname, const char *string)
{
  struct tui_out_data *d = tui_data (uiout);
  if (d->suppress_output)
    return;
  // The file name is used up by moving the source window, so it does not appear in the command
  // window.
  if (fldname != nullptr && d->line > 0 && strcmp (fldname, "fullname") == 0)
    {
      d->start_of_line++;
      tui_show_source_at (string, d->line);
      return;
    }
  d->start_of_line++;
  cli_field_string (uiout, fldno, width, align, fldname, string);
}

static void
tui_field_fmt (struct ui_out *uiout, int fldno, int width, enum ui_align align,
	       const char *fldname, const char *format, va_list args)
{
  struct tui_out_data *d = tui_data (uiout);
  if (d->suppress_output)
    return;
  d->start_of_line++;
  cli_field_fmt (uiout, fldno, width, align, fldname, format, args);
}

static void
tui_text (struct ui_out *uiout, const char *string)
{
  struct tui_out_data *d = tui_data (uiout);
  if (d->suppress_output)
    return;
  d->start_of_line++;
  // While a source position is pending, the text around it is swallowed. The newline that ends it
  // clears the position, and normal output resumes.
  if (d->line > 0)
    {
      if (strchr (string, '\n') != nullptr)
	{
	  d->line = -1;
	  d->start_of_line = 0;
	}
      return;
    }
  if (strchr (string, '\n') != nullptr)
    d->start_of_line = 0;
  cli_text (uiout, string);
}

static struct ui_out *
tui_out_new (struct ui_file *stream)
{
  struct tui_out_data *d = new struct tui_out_data;
  cli_out_data_ctor (d, stream);
  tui_ui_out_ops = cli_ui_out_ops;
  tui_ui_out_ops.field_int = tui_field_int;
  tui_ui_out_ops.field_string = tui_field_string;
  tui_ui_out_ops.field_fmt = tui_field_fmt;
  tui_ui_out_ops.text = tui_text;
  // Converted to the base type explicitly, because tui_data reads the pointer back as
  // cli_out_data.
  return out_new (&tui_ui_out_ops, static_cast<struct cli_out_data *> (d), 0);
}

/* ------------------------------------------------------------------ */
/* Hooks.  */

static void
tui_on_breakpoint (struct breakpoint *)
{
  if (tui_active)
    tui_breakpoint_marks_update_all ();
}

static void
tui_on_inferior_exit (struct inferior *)
{
  if (!tui_active)
    return;
  // Leaves single-key mode, then shows that there is no frame, then the main source.
  tui_key_mode_set (TUI_COMMAND_MODE);
  tui_frame_show (nullptr);
  tui_main_show ();
}

static void
tui_selected_frame_level_changed (int level)
{
  // A negative level means that no frame is selected.
  if (!tui_active || level < 0)
    return;
  struct stack_frame *frame = frame_selected_if_any ();
  if (frame == nullptr)
    return;
  CORE_ADDR pc;
  if (get_frame_pc_if_available (frame, &pc))
    {
      struct symtab *s = symtab_for_pc (pc);
      // Only the symbol table changes; the current line number is carried over.
      if (s != nullptr)
	current_source_location_set (s, current_source_location ().line);
    }
  tui_frame_show (frame);
  if (TUI_DATA_WINDOW != nullptr && TUI_DATA_WINDOW->is_visible)
    {
      tui_refreshing_registers = 1;
      try
	{
	  tui_registers_check (frame);
	}
      catch (...)
	{
	  // Cleared on the error path too, or later register changes would be ignored for the rest of
	  // the session.
	  tui_refreshing_registers = 0;
	  throw;
	}
      tui_refreshing_registers = 0;
    }
}

static void
tui_frame_list (struct symtab *s, int, int, int)
{
  if (!tui_active)
    return;
  current_source_location_set (s, current_source_location ().line);
  // Asking for the selected frame without a stack could raise an error, so this is tested first.
  if (frames_available ())
    tui_frame_show (get_selected_frame (nullptr));
}

static void
tui_register_changed (int)
{
  // Also returns during a refresh that is already running, such as the one started when the
  // selected frame changes.
  if (!tui_active || tui_refreshing_registers || !frames_available ())
    return;
  tui_refreshing_registers = 1;
  try
    {
      tui_registers_check (get_selected_frame (nullptr));
    }
  catch (...)
    {
      tui_refreshing_registers = 0;
      throw;
    }
  tui_refreshing_registers = 0;
}

// Kept because detaching needs the value that attaching returned; set by hooks_install and used by
// hooks_remove.
static struct observer *obs_bp_created, *obs_bp_deleted, *obs_bp_modified,
  *obs_inferior_exit;

static void tui_window_front_end_set (int shown);

static void
hooks_install (void)
{
  tui_window_front_end_set (1);
  obs_bp_created = observer_attach_breakpoint_created (tui_on_breakpoint);
  obs_bp_deleted = observer_attach_breakpoint_deleted (tui_on_breakpoint);
  obs_bp_modified = observer_attach_breakpoint_modified (tui_on_breakpoint);
  obs_inferior_exit = observer_attach_inferior_exit (tui_on_inferior_exit);
  selected_frame_level_changed_hook = tui_selected_frame_level_changed;
  frame_list_hook = tui_frame_list;
  register_changed_hook = tui_register_changed;
  query_hook = tui_query_hook;
}

static void
hooks_remove (void)
{
  // Each hook is cleared only if it still points at this interface's function, so one that
  // something else has installed since survives.
  if (selected_frame_level_changed_hook == tui_selected_frame_level_changed)
    selected_frame_level_changed_hook = nullptr;
  if (frame_list_hook == tui_frame_list)
    frame_list_hook = nullptr;
  if (register_changed_hook == tui_register_changed)
    register_changed_hook = nullptr;
  if (query_hook == tui_query_hook)
    query_hook = nullptr;
  tui_window_front_end_set (0);
  observer_detach_breakpoint_created (obs_bp_created);
  observer_detach_breakpoint_deleted (obs_bp_deleted);
  observer_detach_breakpoint_modified (obs_bp_modified);
  observer_detach_inferior_exit (obs_inferior_exit);
}

/* ------------------------------------------------------------------ */
/* Switching the input and output.  */

static void
io_to_tui (void)
{
  saved_redisplay = rl_redisplay_function;
  saved_prep = rl_prep_term_function;
  saved_deprep = rl_deprep_term_function;
  saved_getc = rl_getc_function;
  saved_outstream = rl_outstream;
  // Turns the line editor's own echo off, since tui_redisplay_readline draws the input, and keeps
  // the old setting for io_to_console.
  saved_echoing = rl_tty_set_echoing (0);
  rl_redisplay_function = tui_redisplay_readline;
  rl_prep_term_function = tui_prep_terminal;
  rl_deprep_term_function = tui_deprep_terminal;
  rl_getc_function = tui_getc;
  rl_outstream = tui_rl_outstream;
  rl_prompt = nullptr;
  rl_completion_display_matches_hook = tui_display_match_list;
  rl_already_prompted = 0;

  // Output streams and the output object switch together, so that text written directly and text
  // written through the object both end up in the command window.
  saved_stdout = stdout_stream;
  saved_stderr = stderr_stream;
  saved_uiout = current_uiout;
  stdout_stream = tui_stdout;
  stdlog_stream = tui_stdout;
  stderr_stream = tui_stderr;
  stdtarg_stream = tui_stderr;
  stdtargerr_stream = tui_stderr;
  current_uiout = tui_uiout;
  // Stores the terminal modes as they are now; reset_prog_mode brings them back on the next entry.
  def_prog_mode ();
}

static void
io_to_console (void)
{
  stdout_stream = saved_stdout;
  stdlog_stream = saved_stdout;
  stderr_stream = saved_stderr;
  stdtarg_stream = saved_stderr;
  stdtargerr_stream = saved_stderr;
  current_uiout = saved_uiout;
  rl_redisplay_function = saved_redisplay;
  rl_prep_term_function = saved_prep;
  rl_deprep_term_function = saved_deprep;
  rl_getc_function = saved_getc;
  rl_outstream = saved_outstream;
  rl_tty_set_echoing (saved_echoing);
  rl_completion_display_matches_hook = nullptr;
  rl_already_prompted = 0;
  // Records the present modes as the ones to give back. The caller must already have run endwin,
  // or the windows' own modes would be saved as the console's.
  def_shell_mode ();
}

/* ------------------------------------------------------------------ */
/* Entering and leaving.  */

int
tui_allowed (void)
{
  // The windows need this to be the top-level interpreter and standard output to be a terminal.
  return tui_is_top_level && isatty (STDOUT_FILENO);
}

void
tui_enter (void)
{
  tui_activate ();
}

void
tui_activate (void)
{
  if (!tui_allowed ())
    raise_error ("TUI mode not allowed");
  if (tui_active)
    return;
  if (tui_never_shown)
    {
      // Comes before newterm, so an unsuitable terminal raises its error while the screen is still
      // untouched.
      tui_terminal_check ();
      if (newterm (nullptr, stdout, stdin) == nullptr)
	raise_error ("Cannot enable the TUI: error opening terminal "
		     "[TERM=%s]",
		     tui_term_name ());
      cbreak ();
      noecho ();
      nodelay (stdscr, FALSE);
      nl ();
      keypad (stdscr, TRUE);
      rl_initialize ();
      tui_term_height = LINES;
      tui_term_width = COLS;
      def_prog_mode ();
      tui_frame_show (nullptr);
      tui_layout_set (SRC_COMMAND, TUI_UNDEFINED_REGS);
      tui_focus_set (TUI_SRC_WINDOW);
      if (TUI_CMD_WINDOW != nullptr && TUI_CMD_WINDOW->handle != nullptr)
	{
	  // Makes curses deliver arrow and page keys as the single KEY_ codes that tui_getc tests for,
	  // rather than as escape sequences.
	  keypad (TUI_CMD_WINDOW->handle, TRUE);
	  wrefresh (TUI_CMD_WINDOW->handle);
	}
      // Cleared only after the setup has finished, so an error above makes the next call run the
      // setup again.
      tui_never_shown = 0;
    }
  else
    {
      // Saves the console's current modes for the next endwin, and must come before
      // reset_prog_mode changes them.
      def_shell_mode ();
      /* Leaving the TUI handed the terminal back to the line editor,
	 which gave it its own modes; take back the character-at-a-time,
	 no-echo mode curses was started in before it is saved again
	 below, or single keys would wait for a newline and be echoed.  */
      reset_prog_mode ();
      // The console has written over the screen since curses last drew it, so the next refresh
      // must repaint everything.
      clearok (stdscr, TRUE);
    }
  hooks_install ();
  rl_startup_hook = tui_rl_startup_hook;
  tui_border_attrs_update ();
  io_to_tui ();
  tui_active = 1;
  if (frames_available ())
    tui_frame_show (get_selected_frame (nullptr));
  // Setting the mode to its present value reinstalls the matching keymap, which tui_deactivate had
  // replaced with the standard one.
  tui_key_mode_set (tui_key_mode);
  tui_redraw_all ();
  // Comes after the mode changes above, so that the state saved is that of the windows;
  // tui_deactivate does the same for the console.
  our_terminal_state_save ();
  tui_debugger_sizes_update ();
}

void
tui_deactivate (void)
{
  if (!tui_active)
    return;
  tui_standard_keymap_select ();
  hooks_remove ();
  rl_startup_hook = nullptr;
  // Must precede io_to_console, which records the terminal's modes at that point as the console's.
  endwin ();
  io_to_console ();
  our_terminal_state_save ();
  tui_active = 0;
  tui_debugger_sizes_update ();
}

static void
tui_exit_action (void)
{
  // Reached both at normal exit and from tui_fatal_signal. Clearing tui_active makes a second call
  // do nothing.
  if (tui_active)
    {
      endwin ();
      tui_active = 0;
    }
}

/* A signal that ends the process gives the terminal back first.  */
static void
tui_fatal_signal (int sig)
{
  tui_exit_action ();
  // Raising the signal again with its default action ends the process the way the signal would
  // have, so the parent sees the real cause.
  signal (sig, SIG_DFL);
  raise (sig);
}

static void
fatal_signals_catch (void)
{
  static const int fatal[]
    = { SIGHUP, SIGQUIT, SIGILL, SIGABRT, SIGBUS, SIGSEGV };
  for (int sig : fatal)
    {
      struct sigaction old;
      // Takes over only signals that still have their default action, leaving ignored ones and
      // existing handlers alone.
      if (sigaction (sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL
	  && !(old.sa_flags & SA_SIGINFO))
	signal (sig, tui_fatal_signal);
    }
}

int
tui_command_window_size (int *width, int *height)
{
  // When 0 is returned, WIDTH and HEIGHT are left unset, so the caller must test the result before
  // using them.
  if (!tui_active || TUI_CMD_WINDOW == nullptr)
    return 0;
  *width = TUI_CMD_WINDOW->width;
  *height = TUI_CMD_WINDOW->height;
  return 1;
}

int
tui_window_is_visible (enum tui_win_type type)
{
  // TYPE is used as an index below, so values outside the table of major windows are turned away
  // here.
  if (!tui_active || (int) type < 0 || (int) type >= TUI_MAX_WINDOWS)
    return 0;
  return tui_win_list[type] != nullptr && tui_win_list[type]->is_visible;
}

/* ------------------------------------------------------------------ */
/* The interpreter.  */

static bool
tui_is_quiet (void)
{
  // The observers stay attached after another interpreter takes over, so each asks here whether
  // this one should keep silent.
  return tui_interp != nullptr && tui_interp->quiet;
}

static struct ui_out *
tui_interp_ui_out (struct interp *)
{
  // Events reported while the windows are hidden go to the console object instead.
  return tui_active ? tui_uiout : tui_console_uiout;
}

static void
tui_on_end_stepping_range (void)
{
  if (!tui_is_quiet ())
    report_end_stepping_range (tui_interp_ui_out (tui_interp));
}

static void
tui_on_signal_received (int siggnal)
{
  if (!tui_is_quiet ())
    report_signal_received (tui_interp_ui_out (tui_interp), siggnal);
}

static void
tui_on_signal_exited (int siggnal)
{
  if (!tui_is_quiet ())
    report_signal_exited (tui_interp_ui_out (tui_interp), siggnal);
}

static void
tui_on_exited (int exitstatus)
{
  if (!tui_is_quiet ())
    report_exited (tui_interp_ui_out (tui_interp), exitstatus);
}

static void
tui_on_no_history (void)
{
  if (!tui_is_quiet ())
    report_no_history (tui_interp_ui_out (tui_interp));
}

static void
tui_on_prompt_due (void)
{
  if (!tui_is_quiet ())
    prompt_display (nullptr);
}

static void *
tui_interp_init (struct interp *, int top_level)
{
  // Read by tui_allowed, so it has to be set before tui_interp_resume can try to enter the
  // windows.
  tui_is_top_level = top_level;
  atexit (tui_exit_action);
  fatal_signals_catch ();
  tui_windows_clear_static ();
  tui_stdout = tui_stream_new (TUI_STREAM_FILE, stdout, 0);
  tui_stderr = tui_stream_new (TUI_STREAM_FILE, stderr, 0);
  tui_uiout = tui_out_new (tui_stdout);
  tui_console_uiout = cli_out_new (stdout_stream);
  tui_rl_outstream = stdout;
  if (isatty (STDOUT_FILENO))
    tui_key_bindings_init ();
  // Unlike those of hooks_install, these observers stay attached while the windows are hidden,
  // because the events must then be reported on the console.
  observer_attach_signal_received (tui_on_signal_received);
  observer_attach_end_stepping_range (tui_on_end_stepping_range);
  observer_attach_signal_exited (tui_on_signal_exited);
  observer_attach_exited (tui_on_exited);
  observer_attach_no_history (tui_on_no_history);
  observer_attach_sync_execution_done (tui_on_prompt_due);
  observer_attach_command_error (tui_on_prompt_due);
  return nullptr;
}

static int
tui_interp_resume (void *)
{
  struct ui_file *old = stdout_stream;
  readline_setup ();
  // readline_setup may have replaced stdout_stream. The console object follows the new stream if
  // it was writing to the old one; otherwise the swap is undone.
  struct ui_file *prev
    = cli_out_swap_stream (tui_console_uiout, stdout_stream);
  if (prev != old)
    /* The console object wrote elsewhere: keep that.  */
    cli_out_swap_stream (tui_console_uiout, prev);
  if (tui_start_on_resume)
    {
      /* Without a terminal the interpreter goes on as the console.  */
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [] () { tui_activate (); });
      // A failed entry clears the request, and the error is reported while the interpreter carries
      // on in the console.
      if (rec.reason < 0)
	tui_start_on_resume = 0;
      exception_report (stderr_stream, rec);
    }
  return 1;
}

static int
tui_interp_suspend (void *)
{
  // Must be read before tui_deactivate, which clears tui_active, so that the next resume restores
  // what the user was looking at.
  tui_start_on_resume = tui_active;
  tui_deactivate ();
  return 1;
}

static struct exception_record
tui_interp_exec (void *, const char *)
{
  // This interpreter takes its commands from the console's command loop, so reaching this function
  // is an internal error.
  raise_internal_error (__FILE__, __LINE__, "tui_exec called");
}

// The entries are positional and must stay in the order in which interp_proc_table declares its
// members.
static const struct interp_proc_table tui_procs = {
  tui_interp_init,   tui_interp_resume, tui_interp_suspend,   tui_interp_exec,
  tui_interp_ui_out, nullptr,		console_command_loop,
};

static void
tui_on_new_objfile (struct objfile *)
{
  if (tui_active)
    tui_main_show ();
}

// A null OBJFILE clears the table of every major window. This runs even while the windows are
// hidden, since a pointer kept until the next entry would refer to freed data.
static void
tui_on_free_objfile (struct objfile *objfile)
{
  /* The windows keep symbol tables of their own.  */
  for (int i = 0; i < TUI_MAX_WINDOWS; i++)
    if (tui_win_list[i] != nullptr && tui_win_list[i]->symtab != nullptr
	&& (objfile == nullptr || tui_win_list[i]->symtab->objfile == objfile))
      tui_win_list[i]->symtab = nullptr;
}

/* The core's questions to the text user interface.  */

static int
tui_disassembly_show_if_visible (struct kezarch *arch, CORE_ADDR addr)
{
  // Returning 0 tells the caller that nothing was shown.
  if (!tui_window_is_visible (TUI_DISASSEM_WIN))
    return 0;
  tui_show_disassembly_at (arch, addr);
  return 1;
}

static int
tui_disassembly_start_if_active (struct kezarch *arch, CORE_ADDR *start,
				 CORE_ADDR addr)
{
  // START is filled in only when 1 is returned.
  if (!tui_active)
    return 0;
  tui_disassembly_start_address (arch, start, addr);
  return 1;
}

static const struct window_front_end_ops tui_window_front_end = {
  tui_command_window_size,
  tui_display_layout_try,
  tui_disassembly_show_if_visible,
  tui_disassembly_start_if_active,
};

/* The windows answer the commands of the lower layers while they are
   shown (SHOWN non-zero); a plain console leaves the table empty.  */
static void
tui_window_front_end_set (int shown)
{
  // The table is withdrawn only if it is still this one, as hooks_remove does with the single
  // hooks.
  if (shown)
    window_front_end = &tui_window_front_end;
  else if (window_front_end == &tui_window_front_end)
    window_front_end = nullptr;
}

void
_initialize_tui_hooks (void)
{
  // Attached once at startup, so the handlers also run before the windows have been shown.
  observer_attach_new_objfile (tui_on_new_objfile);
  observer_attach_free_objfile (tui_on_free_objfile);
}

void
_initialize_tui_interp (void)
{
  tui_interp = interp_new ("tui", &tui_procs);
  interp_add (tui_interp);
  // Asking for this interpreter by name opens the windows on the first resume.
  if (interpreter_name != nullptr && strcmp (interpreter_name, "tui") == 0)
    tui_start_on_resume = 1;
  // The console is served by this interpreter too, but without the request to open the windows, so
  // they stay closed until asked for. This test comes after the one above, which would otherwise
  // match the replaced name.
  if (interpreter_name != nullptr && strcmp (interpreter_name, "console") == 0)
    {
      // The old name is freed and the new one allocated, so that interpreter_name goes on owning
      // its memory.
      mem_free (interpreter_name);
      interpreter_name = mem_strdup ("tui");
    }
}
