/* The text user interface's commands, window heights, scrolling keys and
   line-editor key bindings.  */
#include "tui/tui-data.h"
#include "utils.h"
#include "init.h"
#include "ui-file.h"
#include "frame.h"
#include "top.h"
#include "pager.h"
#include "console-input.h"
#include "cli/cli-decode.h"

#include <curses.h>
#include <cctype>
#include <cstdlib>
#include <readline/readline.h>

// Connects typed commands and line-editor keys to one set of window helpers. Vertical scrolling
// ends in window_scroll, whichever way it was asked for. A new height must first pass
// height_acceptable, because heights_adjust then moves and redraws the windows without testing for
// missing ones. The keys share tui_key_mode: a key typed in single-key mode changes it to
// one-command mode, and the startup hook changes it back when the next line is read.
// tui_key_bindings_init has to run before a mode change can select a keymap; until then just the
// mode and the status line change.
struct cmd_list_element *tui_cmd_list;
static struct cmd_list_element *tui_set_list;
static struct cmd_list_element *tui_show_list;

// Decides which keymap the line editor uses. The single-key keymap belongs to TUI_SINGLE_KEY_MODE;
// the other two modes share the standard one. Change it through tui_key_mode_set, or the mode, the
// keymap and the status line drift apart.
enum tui_key_mode tui_key_mode = TUI_COMMAND_MODE;

static const char invalid_window[]
  = "Invalid window specified. \n"
    "The window name specified must be valid and visible.\n";
static const char winheight_usage[]
  = "Usage: winheight <win_name> [+ | -] <#lines>\n";

static std::string
upper (const std::string &text)
{
  std::string s = text;
  // The cast matters because toupper is undefined for negative values other than EOF, which a
  // plain char above 0x7f can produce.
  for (char &c : s)
    c = (char) toupper ((unsigned char) c);
  return s;
}

// Blanks here are spaces and tabs. A null TEXT counts as empty, so commands can pass their
// argument on without testing it first.
static std::string
trim (const char *text)
{
  std::string s = text != nullptr ? text : "";
  size_t b = s.find_first_not_of (" \t");
  if (b == std::string::npos)
    return "";
  size_t e = s.find_last_not_of (" \t");
  // Both ends are inclusive, hence the + 1: "  src 10 " has b = 2 and e = 7, which gives the six
  // characters "src 10".
  return s.substr (b, e - b + 1);
}

/* ------------------------------------------------------------------ */
/* Sizes for the pager.  */

void
tui_debugger_sizes_update (void)
{
  // Starts from the whole terminal and narrows to the command window when the interface is on,
  // since that is where paged output then appears. A size that is zero or negative leaves the
  // earlier settings alone.
  int width = tui_term_width, height = tui_term_height;
  if (tui_active && TUI_CMD_WINDOW != nullptr)
    {
      width = TUI_CMD_WINDOW->width;
      height = TUI_CMD_WINDOW->height;
    }
  if (width <= 0 || height <= 0)
    return;
  // The sizes go through the ordinary "set" commands, so whatever those commands do on a change
  // happens here too. The string is a local, writable buffer because run_command_line is given a
  // non-const pointer.
  std::string cmd = string_printf ("set width %d", width);
  run_command_line (&cmd[0], 0);
  cmd = string_printf ("set height %d", height);
  run_command_line (&cmd[0], 0);
}

/* ------------------------------------------------------------------ */
/* Redrawing.  */

void
tui_redraw_all (void)
{
  // clearok on curscr makes the next refresh repaint the terminal from nothing instead of sending
  // differences, which is what removes stray output curses doesn't know of. It has to come before
  // the first refresh.
  clearok (curscr, TRUE);
  tui_refresh_all ();
  for (struct tui_window *win : tui_source_windows)
    {
      // The text is drawn first, then the border, and both are sent by wrefresh; the margin
      // follows after that.
      tui_source_window_draw (win);
      tui_box_draw (win, win->is_highlighted);
      wrefresh (win->handle);
      tui_margin_draw (win);
    }
  tui_data_refresh ();
  tui_status_line_show ();
}

static void
refresh_command (char *, int)
{
  tui_enter ();
  tui_redraw_all ();
}

static void
tabset_command (char *arg, int)
{
  // Without an argument the command returns before tui_enter, so it doesn't switch the interface
  // on. A rejected width leaves tui_tab_width as it was.
  if (arg == nullptr || *arg == '\0')
    return;
  tui_enter ();
  int n = atoi (arg);
  if (n <= 0)
    emit_warning ("Tab widths greater than 0 must be specified.");
  else
    tui_tab_width = n;
}

static void
info_win_command (char *, int)
{
  for (int i = 0; i < TUI_MAX_WINDOWS; i++)
    {
      // The list has one slot for each window kind, and a slot stays null while no such window
      // exists.
      struct tui_window *win = tui_win_list[i];
      if (win == nullptr || !win->is_visible)
	continue;
      if (win == tui_focus_win)
	stdout_printf_paged ("        %s\t(%d lines)  <has focus>\n",
			     tui_window_name (win), win->height);
      else
	stdout_printf_paged ("        %s\t(%d lines)\n", tui_window_name (win),
			     win->height);
    }
}

/* ------------------------------------------------------------------ */
/* Focus and scrolling.  */

static void
focus_command (char *arg, int)
{
  tui_enter ();
  // The argument is put in upper case, so "next" and "Next" both match. NEXT and PREV must be
  // written out in full; other text, such as "s", is looked up as the beginning of a window name.
  std::string text = upper (trim (arg));
  if (text.empty ())
    {
      emit_warning ("Incorrect Number of Arguments.\n%s",
		    "Usage: focus {<win> | next | prev}\n");
      return;
    }
  struct tui_window *win;
  if (text == "NEXT")
    win = tui_window_next_visible (tui_focus_win);
  else if (text == "PREV")
    win = tui_window_prev_visible (tui_focus_win);
  else
    win = tui_window_by_prefix (text.c_str ());
  if (win != nullptr && win->is_visible)
    tui_focus_set (win);
  else
    emit_warning ("%s", invalid_window);
  if (TUI_DATA_WINDOW != nullptr && TUI_DATA_WINDOW->is_visible)
    tui_data_refresh ();
  stdout_printf ("Focus set to %s window.\n", tui_window_name (tui_focus_win));
}

/* Parse the arguments of the scrolling commands.  */
static void
scroll_args_parse (const char *arg, struct tui_window **win, int *count)
{
  *win = tui_focus_win;
  // A count of 0 tells the caller that no number was given. Vertical scrolling turns it into a
  // page and horizontal scrolling into one column. COUNT may be null when the caller has no use
  // for it.
  if (count != nullptr)
    *count = 0;
  if (arg == nullptr)
    return;
  std::string text = trim (arg);
  std::string rest = text;
  // A leading digit starts a count that runs to the first space. "5 src" gives the count 5 and the
  // name "src", while "5" alone returns at once with the focus window kept.
  if (!text.empty () && isdigit ((unsigned char) text[0]))
    {
      size_t blank = text.find (' ');
      std::string num
	= blank == std::string::npos ? text : text.substr (0, blank);
      if (count != nullptr)
	*count = atoi (num.c_str ());
      rest = blank == std::string::npos ? "" : trim (text.c_str () + blank);
      if (blank == std::string::npos)
	return;
      if (rest.empty ())
	rest.assign (1, '?');
    }
  if (rest.empty ())
    return;
  struct tui_window *w = tui_window_by_prefix (upper (rest).c_str ());
  if (w == nullptr || !w->is_visible)
    raise_error ("%s", invalid_window);
  // The command window can't be scrolled, so naming it selects the first source window instead, or
  // null when there is none. Callers must therefore expect a null window even though no error was
  // raised.
  if (w == TUI_CMD_WINDOW)
    w = tui_source_windows.empty () ? nullptr : tui_source_windows[0];
  *win = w;
}

static void
window_scroll (struct tui_window *win, int forward, int lines)
{
  // Tolerates the null that scroll_args_parse may store and ignores the command window, which can
  // arrive here simply by having the focus.
  if (win == nullptr || win == TUI_CMD_WINDOW)
    return;
  switch (win->type)
    {
    case TUI_SRC_WIN:
      tui_scroll_source_vertical (forward, lines);
      break;
    case TUI_DISASSEM_WIN:
      tui_scroll_disasm_vertical (forward, lines);
      break;
    case TUI_DATA_WIN:
      tui_data_scroll (!forward, lines);
      break;
    default:
      break;
    }
}

static void
vertical_scroll_command (char *arg, int forward)
{
  tui_enter ();
  struct tui_window *win;
  int count = 1;
  // No argument at all means one line of the focus window. An argument without a number, such as
  // "src", means a page of that window.
  if (arg != nullptr)
    {
      scroll_args_parse (arg, &win, &count);
      // A bordered window shows height - 2 lines, so height - 3 keeps one line of the old page in
      // view: a window 17 high shows 15 lines and moves by 14.
      if (count == 0 && win != nullptr)
	count = win->height - 3;
    }
  else
    win = tui_focus_win;
  window_scroll (win, forward, count);
}

static void
scroll_forward_command (char *arg, int)
{
  vertical_scroll_command (arg, 1);
}

static void
scroll_backward_command (char *arg, int)
{
  vertical_scroll_command (arg, 0);
}

static void
horizontal_scroll_command (char *arg, int left)
{
  tui_enter ();
  struct tui_window *win;
  int count;
  scroll_args_parse (arg, &win, &count);
  if (count == 0)
    count = 1;
  tui_scroll_horizontal (win, left, count);
}

static void
scroll_left_command (char *arg, int)
{
  horizontal_scroll_command (arg, 1);
}

static void
scroll_right_command (char *arg, int)
{
  horizontal_scroll_command (arg, 0);
}

/* ------------------------------------------------------------------ */
/* Heights.  */

/* The first and second windows of layouts 2 to 4.  */
static void
stacked_pair (struct tui_window **first, struct tui_window **second)
{
  // SECOND can come back null when there is no source window, and FIRST when its window was never
  // made. height_acceptable tests both; heights_adjust relies on that test.
  if (tui_current_layout == SRC_DISASSEM_COMMAND)
    {
      *first = TUI_SRC_WINDOW;
      *second = TUI_DISASM_WINDOW;
    }
  else
    {
      *first = TUI_DATA_WINDOW;
      *second = tui_source_windows.empty () ? nullptr : tui_source_windows[0];
    }
}

// Answers whether NEW_HEIGHT leaves room for the other windows, changing nothing. It mirrors the
// arithmetic of heights_adjust, so a change to how rows are shared out there must be made here as
// well.
static int
height_acceptable (struct tui_window *win, int new_height)
{
  if (win == nullptr || new_height >= tui_term_height)
    return 0;
  if (tui_current_layout == SRC_COMMAND
      || tui_current_layout == DISASSEM_COMMAND)
    {
      struct tui_window *other
	= win == TUI_CMD_WINDOW ? tui_source_windows[0] : TUI_CMD_WINDOW;
      // The limits follow from the rows that must remain. On 24 rows the command window may have
      // 20, leaving 3 for the other window and 1 for the status line; the other window may have
      // 22, leaving 1 and 1.
      int max
	= win == TUI_CMD_WINDOW ? tui_term_height - 4 : tui_term_height - 2;
      if (new_height < 3 || new_height > max)
	return 0;
      return win->height + other->height <= tui_term_height;
    }
  struct tui_window *first, *second;
  stacked_pair (&first, &second);
  if (first == nullptr || second == nullptr)
    return 0;
  // Positive when WIN shrinks and frees rows, negative when it grows and needs them.
  int diff = win->height - new_height;
  // Rows for the command window come from both upper windows together, so it is their sum that
  // must stay at 6 or more, 3 for each.
  if (win == TUI_CMD_WINDOW)
    return first->height + second->height + diff >= 6 && new_height >= 3;
  if (new_height < 3)
    return 0;
  // An upper window first trades rows with the command window, which may go down to a single row.
  // As long as that is enough, the other upper window isn't touched.
  if (TUI_CMD_WINDOW->height + diff >= 1)
    return 1;
  struct tui_window *other = win == first ? second : first;
  // Below one row, the shortfall is taken from the other upper window, which must keep 3. With the
  // command window at 7, the other at 9 and a growth of 8, 7 - 8 - 1 is -2, so the other ends at 7
  // and the height is accepted.
  return other->height + (TUI_CMD_WINDOW->height + diff - 1) >= 3;
}

// Records a new height and everything derived from it, but draws nothing; redraw_at_size does that
// later. For a source or disassembly window origin_y must already be final, because the margin and
// the status line take their rows from it.
static void
height_set (struct tui_window *win, int height)
{
  tui_window_make_visible (win, 0);
  win->height = height;
  // The command window gives up one row and the others two for their borders. A height of 1 would
  // give 0 or less, so the viewport is held at 1.
  if (height > 1)
    win->viewport_height = win->type == TUI_CMD_WIN ? height - 1 : height - 2;
  else
    win->viewport_height = 1;
  if (tui_is_source_like (win))
    {
      win->execution_info->height = height;
      win->execution_info->origin_y = win->origin_y;
      if (win->has_locator)
	tui_locator.origin_y = win->origin_y + height;
    }
  // The cells were laid out for the old height; redraw_at_size has them shown again through
  // tui_data_show_all.
  if (win->type == TUI_DATA_WIN)
    tui_data_cells_delete ();
}

static void
redraw_at_size (struct tui_window *win)
{
  if (win->type == TUI_CMD_WIN)
    {
      // The command window starts again from its top left corner, since its contents are erased
      // below.
      win->cur_line = 0;
      win->curch = 0;
      win->start_line = 0;
      if (win->handle != nullptr)
	{
	  // The size must change before the position, because mvwin refuses a move that would put part
	  // of the window off the screen. On 24 rows, shrinking from 7 to 3 moves the origin from row
	  // 17 to 21, where a window still 7 high wouldn't fit.
	  wresize (win->handle, win->height, win->width);
	  mvwin (win->handle, win->origin_y, win->origin_x);
	  wmove (win->handle, 0, 0);
	  werase (win->handle);
	  wrefresh (win->handle);
	}
      return;
    }
  tui_window_make_visible (win, 1);
  tui_box_draw (win, win->is_highlighted);
  wrefresh (win->handle);
  if (win->type == TUI_DATA_WIN)
    tui_data_show_all ();
  else
    tui_source_window_redraw_at_size (win);
}

static void
locator_move (void)
{
  // Hiding and showing the status line again makes it take up the row that the caller has just
  // stored in origin_y.
  tui_window_make_visible (&tui_locator, 0);
  tui_window_make_visible (&tui_locator, 1);
  tui_status_line_show ();
}

// Precondition: height_acceptable has accepted this window and height. All sizes and origins are
// settled first and the drawing comes last, so that no window is drawn against a neighbour's old
// position.
static void
heights_adjust (struct tui_window *win, int new_height)
{
  int diff = win->height - new_height;
  struct tui_window *cmd = TUI_CMD_WINDOW;
  if (tui_current_layout == SRC_COMMAND
      || tui_current_layout == DISASSEM_COMMAND)
    {
      // With two windows, what one loses the other gains. If the command window goes from 7 to 10,
      // diff is -3 and a source window of 16 becomes 13; with the status line that is again 24
      // rows.
      struct tui_window *src = tui_source_windows[0];
      if (win == cmd)
	{
	  height_set (cmd, new_height);
	  height_set (src, src->height + diff);
	}
      else
	{
	  height_set (src, new_height);
	  height_set (cmd, cmd->height + diff);
	}
      // The upper window starts at row 0, so its height is also the row just below it.
      tui_locator.origin_y = src->height;
      cmd->origin_y = src->height + 1;
      locator_move ();
      redraw_at_size (cmd);
      redraw_at_size (src);
      return;
    }

  struct tui_window *first, *second;
  stacked_pair (&first, &second);
  // The new heights are worked out in locals, because height_set overwrites the fields they start
  // from.
  int f = first->height, s = second->height, c = cmd->height;
  if (win == cmd)
    {
      // Division truncates toward zero, so an odd difference leaves one row over, which goes to or
      // comes from one window. With 8 and 9 and diff -3, half is -1, giving 7 and 8; the spare row
      // then comes off the second, giving 7 and 7.
      int half = diff / 2;
      f += half;
      s += half;
      if (diff % 2 != 0)
	{
	  int extra = diff > 0 ? 1 : -1;
	  if (f > s)
	    f += extra;
	  else
	    s += extra;
	}
      // An even split can push a small window below 3, so rows are passed across one at a time.
      // Heights 3 and 9 with diff -4 become 1 and 7, then 3 and 5. Since the sum was checked to be
      // at least 6, both end at 3 or more.
      while (f < 3 && s > 3)
	{
	  f++;
	  s--;
	}
      while (s < 3 && f > 3)
	{
	  s++;
	  f--;
	}
      c = new_height;
    }
  else
    {
      if (win == first)
	f = new_height;
      else
	s = new_height;
      c += diff;
      if (c < 1)
	{
	  // Example with heights 8, 9 and 7: raising the first to 16 makes c = -1, so 2 rows are
	  // missing. The second drops to 7 and the command window stays at 1.
	  int missing = 1 - c;
	  if (win == first)
	    s -= missing;
	  else
	    f -= missing;
	  c = 1;
	}
    }
  first->origin_y = 0;
  height_set (first, f);
  // The two upper windows share one row, the bottom border of the first being the top border of
  // the second. Heights 8 and 9 thus fill rows 0 to 15, the status line is row 16 and the command
  // window starts at 17. The origin is set before height_set, which copies it.
  second->origin_y = f - 1;
  if (tui_is_source_like (second))
    second->execution_info->origin_y = f - 1;
  height_set (second, s);
  tui_locator.origin_y = f - 1 + s;
  cmd->origin_y = tui_locator.origin_y + 1;
  height_set (cmd, c);
  locator_move ();
  // The first window is drawn last, so its border is what stays on the row it shares with the
  // second.
  redraw_at_size (cmd);
  redraw_at_size (second);
  redraw_at_size (first);
}

static void
winheight_command (char *arg, int)
{
  tui_enter ();
  std::string text = trim (arg);
  size_t blank = text.find (' ');
  if (text.empty () || blank == std::string::npos)
    {
      stdout_printf ("%s", winheight_usage);
      return;
    }
  // Only the text before the first space is the window name; a line with no space has no height
  // and got the usage text above.
  std::string name = upper (text.substr (0, blank));
  struct tui_window *win = tui_window_by_prefix (name.c_str ());
  if (win == nullptr || !win->is_visible)
    {
      emit_warning ("%s", invalid_window);
      return;
    }
  std::string rest = trim (text.c_str () + blank);
  if (rest.empty ())
    return;
  int sign = 0;
  // A sign makes the number relative: for a window 17 high, "-2" asks for 15, while "15" asks for
  // the same height directly.
  if (rest[0] == '+' || rest[0] == '-')
    {
      sign = rest[0] == '+' ? 1 : -1;
      rest = rest.substr (1);
    }
  // atoi skips leading blanks, so "+ 5" works like "+5". It gives 0 for text that isn't a number,
  // which the next test rejects along with negative values.
  int n = atoi (rest.c_str ());
  if (n <= 0)
    {
      emit_warning ("Invalid window height specified.\n%s", winheight_usage);
      return;
    }
  int height = sign == 0 ? n : win->height + sign * n;
  if (!height_acceptable (win, height))
    {
      emit_warning ("Invalid window height specified.\n%s", winheight_usage);
      return;
    }
  heights_adjust (win, height);
  // The command window may have changed size, so the pager's width and height have to follow.
  tui_debugger_sizes_update ();
}

static void
xdb_window_command (char *arg, int)
{
  tui_enter ();
  int n = arg != nullptr ? atoi (arg) : 0;
  // The number counts rows above the status line, not rows of the command window. On 24 rows "w
  // 10" asks for a command window of 24 - 10 - 1 = 13.
  int height = tui_term_height - n - 1;
  if (n > 0 && TUI_CMD_WINDOW != nullptr
      && height_acceptable (TUI_CMD_WINDOW, height))
    {
      heights_adjust (TUI_CMD_WINDOW, height);
      tui_debugger_sizes_update ();
    }
  else
    emit_warning ("Invalid window height specified.\n%s",
		  "Usage: w <#lines>\n");
}

/* ------------------------------------------------------------------ */
/* Keys.  */

int
tui_key_dispatch (int key)
{
  if (key == '\f')
    {
      tui_redraw_all ();
      return 0;
    }
  if (tui_focus_win == nullptr || tui_focus_win == TUI_CMD_WINDOW)
    return key;
  const char *term = getenv ("TERM");
  if (key == 27 && term != nullptr && strcasecmp (term, "XTERM") == 0)
    {
      // Picks a page key out of an escape sequence by reading on: '[' is skipped, '5' stands for
      // page up and '6' for page down. If nothing more can be read, the escape key itself is
      // handed back.
      for (;;)
	{
	  int k = wgetch (TUI_CMD_WINDOW->handle);
	  if (k == ERR)
	    return 27;
	  if (k == 0)
	    break;
	  if (k == '5')
	    {
	      key = KEY_PPAGE;
	      break;
	    }
	  if (k == '6')
	    {
	      key = KEY_NPAGE;
	      break;
	    }
	  if (k != '[')
	    return 0;
	}
    }
  struct tui_window *win = tui_focus_win;
  int page = win->height - 3;
  switch (key)
    {
    case KEY_NPAGE:
      window_scroll (win, 1, page);
      return 0;
    case KEY_PPAGE:
      window_scroll (win, 0, page);
      return 0;
    case KEY_DOWN:
    case KEY_SF:
      window_scroll (win, 1, 1);
      return 0;
    case KEY_UP:
    case KEY_SR:
      window_scroll (win, 0, 1);
      return 0;
    case KEY_LEFT:
      tui_scroll_horizontal (win, 0, 1);
      return 0;
    case KEY_RIGHT:
      tui_scroll_horizontal (win, 1, 1);
      return 0;
    default:
      return key;
    }
}

static Keymap single_key_keymap;
static Keymap tui_ctlx_keymap;
static Keymap standard_keymap;

static const struct
{
  char key;
  const char *cmd;
} single_key_table[] = {
  { 'c', "continue" }, { 'd', "down" },	       { 'f', "finish" },
  { 'n', "next" },     { 'r', "run" },	       { 's', "step" },
  { 'u', "up" },       { 'v', "info locals" }, { 'w', "where" },
};

void
tui_key_mode_set (enum tui_key_mode mode)
{
  tui_key_mode = mode;
  // Null until tui_key_bindings_init has run; selecting a keymap before that would hand the line
  // editor a null map.
  if (standard_keymap != nullptr)
    rl_set_keymap (mode == TUI_SINGLE_KEY_MODE ? single_key_keymap
					       : standard_keymap);
  tui_status_line_show ();
}

void
tui_standard_keymap_select (void)
{
  if (standard_keymap != nullptr)
    rl_set_keymap (standard_keymap);
}

int
tui_nested_prompt_waiting (void)
{
  /* A question or the pager's prompt reads its line with a handler of
     its own.  */
  return input_handler != console_line_assemble;
}

void
tui_single_key_return_check (void)
{
  // Deleting back to an empty line in one-command mode returns to single keys. Nested prompts are
  // left out, since an empty answer there is still being typed.
  if (tui_key_mode == TUI_ONE_COMMAND_MODE && rl_end == 0
      && !tui_nested_prompt_waiting ())
    tui_key_mode_set (TUI_SINGLE_KEY_MODE);
}

int
tui_rl_startup_hook (void)
{
  // Tells readline that the prompt has been shown, so it doesn't print its own;
  // tui_redisplay_readline draws the line instead.
  rl_already_prompted = 1;
  // This is where one-command mode ends: the command has been run and a new line begins. A
  // question asked by the command also starts a line, and must keep the standard keymap for its
  // answer.
  if (tui_key_mode != TUI_COMMAND_MODE && !tui_nested_prompt_waiting ())
    tui_key_mode_set (TUI_SINGLE_KEY_MODE);
  tui_redisplay_readline ();
  return 0;
}

/* End the current line empty so that the line editor starts again.  */
static void
line_end_empty (void)
{
  rl_delete_text (0, rl_end);
  rl_end = rl_point = 0;
  command_no_repeat ();
  rl_newline (1, '\n');
}

static int
tui_rl_switch_mode (int, int)
{
  if (tui_active)
    {
      // Only one side may own the terminal modes. On leaving, curses lets go before readline
      // prepares the terminal; on entering, readline lets go first.
      tui_deactivate ();
      rl_prep_terminal (0);
    }
  else
    {
      rl_deprep_terminal ();
      tui_activate ();
    }
  // The line in progress belongs to the old display, so it is dropped and editing starts afresh on
  // the new one.
  line_end_empty ();
  return 0;
}

static void
ensure_active (void)
{
  if (!tui_active)
    tui_rl_switch_mode (0, 0);
}

static int
tui_rl_command_key (int, int key)
{
  for (const auto &e : single_key_table)
    if (e.key == key)
      {
	// The key is turned into a whole command line: 'n' inserts "next" and accepts it as if Enter
	// had been typed. One-command mode then lasts until the startup hook runs for the next line.
	pager_reset ();
	rl_insert_text (e.cmd);
	rl_newline (1, '\n');
	tui_key_mode_set (TUI_ONE_COMMAND_MODE);
	return 0;
      }
  return 0;
}

static int
tui_rl_command_mode (int count, int key)
{
  // A printable key without a command of its own starts an ordinary line. The mode changes to the
  // standard keymap first, and the key is then inserted, so typing "print x" loses no character.
  tui_key_mode_set (TUI_ONE_COMMAND_MODE);
  return rl_insert (count, key);
}

static int
tui_rl_delete_other_windows (int, int)
{
  // The same pattern opens each window key: switch the interface on if needed, then test again and
  // do nothing if it is still off.
  ensure_active ();
  if (!tui_active)
    return 0;
  if (tui_current_layout == DISASSEM_COMMAND
      || tui_current_layout == DISASSEM_DATA_COMMAND)
    tui_layout_set (DISASSEM_COMMAND, TUI_UNDEFINED_REGS);
  else
    tui_layout_set (SRC_COMMAND, TUI_UNDEFINED_REGS);
  return 0;
}

static int
tui_rl_change_windows (int, int)
{
  ensure_active ();
  if (!tui_active)
    return 0;
  // Indexed by the numeric value of the current layout, so the order here is tied to that of the
  // enumerators. A value outside the five entries falls back to SRC_COMMAND.
  static const enum tui_layout_type next[] = {
    SRC_DISASSEM_COMMAND, SRC_DISASSEM_COMMAND, DISASSEM_DATA_COMMAND,
    SRC_DISASSEM_COMMAND, SRC_DATA_COMMAND,
  };
  enum tui_layout_type cur = tui_current_layout;
  tui_layout_set (cur >= 0 && cur < 5 ? next[cur] : SRC_COMMAND,
		  TUI_UNDEFINED_REGS);
  return 0;
}

static int
tui_rl_other_window (int, int)
{
  ensure_active ();
  if (!tui_active)
    return 0;
  struct tui_window *win = tui_window_next_visible (tui_focus_win);
  if (win != nullptr)
    {
      tui_focus_set (win);
      if (TUI_DATA_WINDOW != nullptr && TUI_DATA_WINDOW->is_visible)
	tui_data_refresh ();
    }
  return 0;
}

static int
tui_rl_next_keymap (int, int)
{
  ensure_active ();
  if (!tui_active)
    return 0;
  tui_key_mode_set (tui_key_mode == TUI_COMMAND_MODE ? TUI_SINGLE_KEY_MODE
						     : TUI_COMMAND_MODE);
  return 0;
}

static void
ctlx_bind (Keymap map)
{
  rl_bind_key_in_map ('a', tui_rl_switch_mode, map);
  rl_bind_key_in_map ('A', tui_rl_switch_mode, map);
  rl_bind_key_in_map (CTRL ('A'), tui_rl_switch_mode, map);
  rl_bind_key_in_map ('1', tui_rl_delete_other_windows, map);
  rl_bind_key_in_map ('2', tui_rl_change_windows, map);
  rl_bind_key_in_map ('o', tui_rl_other_window, map);
  rl_bind_key_in_map ('s', tui_rl_next_keymap, map);
}

void
tui_key_bindings_init (void)
{
  // A second run would make new keymaps and, in single-key mode, record the single-key map as the
  // standard one.
  static bool done;
  if (done)
    return;
  done = true;
  rl_initialize ();
  rl_add_defun ("tui-switch-mode", tui_rl_switch_mode, -1);
  rl_add_defun ("kez-command", tui_rl_command_key, -1);
  rl_add_defun ("next-keymap", tui_rl_next_keymap, -1);
  // A bare keymap has no bindings at all, so what single-key mode answers to is exactly what is
  // bound below.
  single_key_keymap = rl_make_bare_keymap ();
  tui_ctlx_keymap = rl_make_bare_keymap ();
  standard_keymap = rl_get_keymap ();

  for (const auto &e : single_key_table)
    rl_bind_key_in_map (e.key, tui_rl_command_key, single_key_keymap);
  // Makes Control-X a prefix in single-key mode too. Without it the window keys, including the one
  // that leaves this mode, would work in the standard keymap alone.
  rl_generic_bind (ISKMAP, "\\C-x", (char *) tui_ctlx_keymap,
		   single_key_keymap);
  // Covers the printable characters from space to '~', leaving out those bound to a command above.
  for (int c = ' '; c < 0x7f; c++)
    {
      bool bound = false;
      for (const auto &e : single_key_table)
	bound |= e.key == c;
      if (!bound)
	rl_bind_key_in_map (c, tui_rl_command_mode, single_key_keymap);
    }
  ctlx_bind (emacs_ctlx_keymap);
  ctlx_bind (tui_ctlx_keymap);
  // Must come after the loop, which has already bound 'q' to start a command line; the later
  // binding replaces it.
  rl_bind_key_in_map ('q', tui_rl_next_keymap, single_key_keymap);
}

/* ------------------------------------------------------------------ */

static void
tui_command (char *, int)
{
  stdout_printf ("\"tui\" must be followed by the name of a tui command.\n");
  print_cmd_help_list (tui_cmd_list, "tui ", COMMAND_ALL_CLASSES,
		       stdout_stream);
}

static void
tui_set_command (char *, int)
{
}

static void
tui_show_command (char *, int)
{
}

static void
show_border_kind (struct ui_file *file, int, struct cmd_list_element *,
		  const char *value)
{
  stream_printf (file, "The kind of border for TUI windows is \"%s\".\n",
		 value);
}

static void
show_border_mode (struct ui_file *file, int, struct cmd_list_element *,
		  const char *value)
{
  stream_printf (file,
		 "The attribute mode to use for the TUI window "
		 "borders is \"%s\".\n",
		 value);
}

static void
show_active_border_mode (struct ui_file *file, int, struct cmd_list_element *,
			 const char *value)
{
  stream_printf (file,
		 "The attribute mode to use for the active TUI "
		 "window border is \"%s\".\n",
		 value);
}

void
_initialize_tui (void)
{
  install_prefix_cmd ("tui", COMMAND_TUI, tui_command,
		      "Text User Interface commands.", &tui_cmd_list, "tui ",
		      0, &top_commands);
  install_prefix_cmd ("tui", COMMAND_TUI, tui_set_command,
		      "TUI configuration variables", &tui_set_list, "set tui ",
		      0, &set_commands);
  install_prefix_cmd ("tui", COMMAND_TUI, tui_show_command,
		      "TUI configuration variables", &tui_show_list,
		      "show tui ", 0, &show_commands);
  static const char modes[]
    = "normal          normal display\n"
      "standout        use highlight mode of terminal\n"
      "reverse         use reverse video mode\n"
      "half            use half bright\n"
      "half-standout   use half bright and standout mode\n"
      "bold            use extra bright or bold\n"
      "bold-standout   use extra bright or bold with standout mode";
  install_setshow_enum_cmd (
    "border-kind", COMMAND_TUI, tui_border_kind_enums, &tui_border_kind,
    "Set the kind of border for TUI windows.",
    "Show the kind of border for TUI windows.",
    "This variable controls the border of TUI windows:\n"
    "space           use a white space\n"
    "ascii           use ascii characters + - | for the border\n"
    "acs             use the Alternate Character Set",
    nullptr, show_border_kind, &tui_set_list, &tui_show_list);
  // Static, because the command is given a pointer into the string and that pointer has to remain
  // good after this function returns.
  static std::string border_help
    = std::string ("This variable controls the attributes to use for the "
		   "window borders:\n")
      + modes;
  install_setshow_enum_cmd (
    "border-mode", COMMAND_TUI, tui_border_mode_enums, &tui_border_mode,
    "Set the attribute mode to use for the TUI window borders.",
    "Show the attribute mode to use for the TUI window borders.",
    border_help.c_str (), nullptr, show_border_mode, &tui_set_list,
    &tui_show_list);
  static std::string active_help
    = std::string ("This variable controls the attributes to use for the "
		   "active window border:\n")
      + modes;
  install_setshow_enum_cmd (
    "active-border-mode", COMMAND_TUI, tui_border_mode_enums,
    &tui_active_border_mode,
    "Set the attribute mode to use for the active TUI window border.",
    "Show the attribute mode to use for the active TUI window border.",
    active_help.c_str (), nullptr, show_active_border_mode, &tui_set_list,
    &tui_show_list);
}

void
_initialize_tui_win (void)
{
  struct cmd_list_element *c;
  c = install_top_cmd ("refresh", COMMAND_TUI, refresh_command,
		       "Refresh the terminal display.\n");
  // xdb_mode is read once, while the commands are being installed; setting it later doesn't add
  // the alias or the "w" command.
  if (xdb_mode)
    install_top_alias ("U", "refresh", COMMAND_TUI, 0);
  install_top_cmd ("tabset", COMMAND_TUI, tabset_command,
		   "Set the width (in characters) of tab stops.\n"
		   "Usage: tabset <n>\n");
  install_top_cmd ("winheight", COMMAND_TUI, winheight_command,
		   "Set the height of a specified window.\n"
		   "Usage: winheight <win_name> [+ | -] <#lines>\n"
		   "Window names are:\n"
		   "src  : the source window\n"
		   "cmd  : the command window\n"
		   "asm  : the disassembly window\n"
		   "regs : the register display\n");
  install_top_alias ("wh", "winheight", COMMAND_TUI, 0);
  install_info_cmd ("win", info_win_command,
		    "List of all displayed windows.\n");
  install_top_cmd ("focus", COMMAND_TUI, focus_command,
		   "Set focus to named window or next/prev window.\n"
		   "Usage: focus {<win> | next | prev}\n"
		   "Valid Window names are:\n"
		   "src  : the source window\n"
		   "asm  : the disassembly window\n"
		   "regs : the register display\n"
		   "cmd  : the command window\n");
  install_top_alias ("fs", "focus", COMMAND_TUI, 0);
  install_top_cmd ("+", COMMAND_TUI, scroll_forward_command,
		   "Scroll window forward.\nUsage: + [win] [n]\n");
  install_top_cmd ("-", COMMAND_TUI, scroll_backward_command,
		   "Scroll window backward.\nUsage: - [win] [n]\n");
  install_top_cmd ("<", COMMAND_TUI, scroll_left_command,
		   "Scroll window forward.\nUsage: < [win] [n]\n");
  install_top_cmd (">", COMMAND_TUI, scroll_right_command,
		   "Scroll window backward.\nUsage: > [win] [n]\n");
  if (xdb_mode)
    install_top_cmd ("w", COMMAND_XDB, xdb_window_command,
		     "XDB compatibility command for setting the height of a "
		     "command window.\nUsage: w <#lines>\n");
  (void) c;
}
