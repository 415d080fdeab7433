/* The text user interface's windows, layouts, focus and borders, and the
   "layout" command.  */
#include "tui/tui-data.h"
#include "utils.h"
#include "init.h"
#include "frame.h"
#include "kezarch.h"
#include "symtab.h"
#include "source.h"
#include "cli/cli-decode.h"

#include <curses.h>
#include <cctype>

// Keeps the records of the text interface's windows and arranges them on the terminal, one layout
// at a time. A request for a layout goes through tui_layout_set, which notes the focus and the
// place shown, has layout_show hide the old windows and build the new ones, and then brings back
// focus, place and registers. Placing takes two steps: tui_window_setup records the geometry, and
// tui_window_make_visible turns it into a curses window. The command window stands apart, being
// created once and afterwards resized and moved, not hidden. tui_win_list is indexed by window
// type, and a slot stays null until window_ensure fills it.
struct tui_window *tui_win_list[TUI_MAX_WINDOWS];
// The locator and the two margins are static records outside tui_win_list, so loops over the list
// miss them and they have to be handled by name.
struct tui_window tui_locator;
struct tui_window tui_src_margin;
struct tui_window tui_disasm_margin;
int tui_term_height, tui_term_width;
int tui_tab_width = 8;
struct tui_window *tui_focus_win;
enum tui_layout_type tui_current_layout = UNDEFINED_LAYOUT;
// The source and disassembly windows of the current layout, from top to bottom. layout_show
// empties the list before the layout functions push onto it.
std::vector<struct tui_window *> tui_source_windows;
struct tui_layout_def tui_layout_def;

/* ------------------------------------------------------------------ */
/* Borders.  */

const char *const tui_border_kind_enums[]
  = { "space", "ascii", "acs", nullptr };
// These names have to match the table in border_mode_attrs; a name added here alone would be drawn
// as normal.
const char *const tui_border_mode_enums[]
  = { "normal",	       "standout", "reverse",	    "half",
      "half-standout", "bold",	   "bold-standout", nullptr };
const char *tui_border_kind = "acs";
const char *tui_border_mode = "normal";
const char *tui_active_border_mode = "bold-standout";

// The resolved forms of the settings above, refreshed by tui_border_attrs_update. Until it has run
// they are zero, which wborder takes as a request for its default line characters.
static chtype border_vline, border_hline, border_ulcorner, border_urcorner,
  border_llcorner, border_lrcorner;
static int border_attrs, active_border_attrs;

static int
border_mode_attrs (const char *mode)
{
  static const struct
  {
    const char *name;
    int attrs;
  } table[] = {
    { "normal", A_NORMAL },
    { "standout", A_STANDOUT },
    { "reverse", A_REVERSE },
    { "half", A_DIM },
    { "half-standout", A_DIM | A_STANDOUT },
    { "bold", A_BOLD },
    { "bold-standout", A_BOLD | A_STANDOUT },
  };
  for (const auto &e : table)
    if (strcmp (e.name, mode) == 0)
      return e.attrs;
  return A_NORMAL;
}

// Resolves the border settings into characters and attributes and returns nonzero if anything
// changed. Nothing is redrawn here; the result tells the caller whether a redraw is worthwhile.
int
tui_border_attrs_update (void)
{
  int changed = 0;
  int attrs = border_mode_attrs (tui_border_mode);
  changed |= attrs != border_attrs;
  border_attrs = attrs;
  attrs = border_mode_attrs (tui_active_border_mode);
  changed |= attrs != active_border_attrs;
  active_border_attrs = attrs;

  chtype v, h, ul, ur, ll, lr;
  if (strcmp (tui_border_kind, "space") == 0)
    v = h = ul = ur = ll = lr = ' ';
  else if (strcmp (tui_border_kind, "ascii") == 0)
    {
      v = '|';
      h = '-';
      ul = ur = ll = lr = '+';
    }
  else
    {
      // Any kind other than "space" and "ascii" ends up here. Curses fills in the ACS_ characters
      // when it is initialised, so this function must run after that and the values cannot be
      // static initialisers.
      v = ACS_VLINE;
      h = ACS_HLINE;
      ul = ACS_ULCORNER;
      ur = ACS_URCORNER;
      ll = ACS_LLCORNER;
      lr = ACS_LRCORNER;
    }
  // The corners need no comparison of their own: each kind has its own vertical character, so a
  // change of kind already shows in V.
  changed |= v != border_vline || h != border_hline;
  border_vline = v;
  border_hline = h;
  border_ulcorner = ul;
  border_urcorner = ur;
  border_llcorner = ll;
  border_lrcorner = lr;
  return changed;
}

// Draws the border into the curses window only; the caller must follow with wrefresh for it to
// reach the screen.
void
tui_box_draw (struct tui_window *win, int highlighted)
{
  if (win == nullptr || win->handle == nullptr)
    return;
  int attrs = highlighted ? active_border_attrs : border_attrs;
  wattron (win->handle, attrs);
  wborder (win->handle, border_vline, border_vline, border_hline, border_hline,
	   border_ulcorner, border_urcorner, border_llcorner, border_lrcorner);
  // The title overwrites part of the top border, so it has to be written after wborder.
  if (!win->title.empty ())
    mvwaddstr (win->handle, 0, 3, win->title.c_str ());
  wattroff (win->handle, attrs);
}

// Sets the highlight flag even for a hidden window, so that curses_window_make and
// tui_window_refresh later draw its border in the right style. Drawing happens at once only if the
// window is on the screen.
static void
highlight_set (struct tui_window *win, int on)
{
  if (win == nullptr || win == TUI_CMD_WINDOW)
    return;
  win->is_highlighted = on;
  if (win->can_highlight && win->is_visible)
    {
      tui_box_draw (win, on);
      wrefresh (win->handle);
    }
}

/* ------------------------------------------------------------------ */
/* Names and look-up.  */

const char *
tui_window_name (struct tui_window *win)
{
  // A null WIN is mapped to -1 so that it falls into the default case and yields an empty name.
  switch (win != nullptr ? win->type : -1)
    {
    case TUI_SRC_WIN:
      return "SRC";
    case TUI_DISASSEM_WIN:
      return "ASM";
    case TUI_DATA_WIN:
      return "REGS";
    case TUI_CMD_WIN:
      return "CMD";
    default:
      return "";
    }
}

// Finds the first window in list order whose name begins with TEXT. The comparison is
// case-sensitive against upper-case names, so "S" finds SRC but "s" does not. An empty TEXT
// matches the first window that exists.
struct tui_window *
tui_window_by_prefix (const char *text)
{
  size_t n = strlen (text);
  for (int i = 0; i < TUI_MAX_WINDOWS; i++)
    {
      struct tui_window *win = tui_win_list[i];
      if (win == nullptr)
	continue;
      const char *name = tui_window_name (win);
      if (n <= strlen (name) && strncmp (name, text, n) == 0)
	return win;
    }
  return nullptr;
}

// Walks tui_win_list circularly from WIN, in steps of DIRECTION (1 or -1), to the nearest visible
// window. WIN itself is not considered, so the result is null when no other window is visible.
static struct tui_window *
visible_step (struct tui_window *win, int direction)
{
  if (win == nullptr)
    return nullptr;
  int type = win->type;
  for (int i = 1; i < TUI_MAX_WINDOWS; i++)
    {
      // The remainder of a negative number is negative in C++, hence the added TUI_MAX_WINDOWS.
      // From type 0 going backward, -1 % N is -1, plus N gives N - 1, the last slot.
      int k = ((type + direction * i) % TUI_MAX_WINDOWS + TUI_MAX_WINDOWS)
	      % TUI_MAX_WINDOWS;
      struct tui_window *w = tui_win_list[k];
      if (w != nullptr && w->is_visible)
	return w;
    }
  return nullptr;
}

struct tui_window *
tui_window_next_visible (struct tui_window *win)
{
  return visible_step (win, 1);
}

struct tui_window *
tui_window_prev_visible (struct tui_window *win)
{
  return visible_step (win, -1);
}

// Moves the focus to WIN; a null WIN leaves the focus as it was. The old window loses its
// highlight before the new one gains it, so setting the focus to the window that already has it
// ends with the highlight on. The command window can hold the focus but shows no highlight.
void
tui_focus_set (struct tui_window *win)
{
  if (win == nullptr)
    return;
  if (tui_focus_win != nullptr && tui_focus_win != TUI_CMD_WINDOW)
    highlight_set (tui_focus_win, 0);
  tui_focus_win = win;
  if (win != TUI_CMD_WINDOW)
    highlight_set (win, 1);
}

int
tui_is_source_like (struct tui_window *win)
{
  return win != nullptr
	 && (win->type == TUI_SRC_WIN || win->type == TUI_DISASSEM_WIN);
}

/* ------------------------------------------------------------------ */
/* Window records and curses windows.  */

struct tui_window *
tui_window_alloc (int kind)
{
  struct tui_window *win = new struct tui_window;
  win->type = kind;
  if (kind == TUI_SRC_WIN)
    win->execution_info = &tui_src_margin;
  else if (kind == TUI_DISASSEM_WIN)
    win->execution_info = &tui_disasm_margin;
  if (kind != TUI_CMD_WIN)
    win->can_highlight = 1;
  return win;
}

// Derives the usable lines from the height. A height of 10 gives 8 lines in a bordered window,
// which loses its top and bottom rows, and 9 in the command window. A height of 1 or less still
// counts as one line.
static void
viewport_compute (struct tui_window *win)
{
  if (win->height <= 1)
    win->viewport_height = 1;
  else if (win->type == TUI_CMD_WIN)
    win->viewport_height = win->height - 1;
  else
    win->viewport_height = win->height - 2;
}

// Records type and geometry only. A curses window that already exists keeps its old size and place
// until it is recreated, or resized as command_window_place does.
void
tui_window_setup (struct tui_window *win, int kind, int height, int width,
		  int origin_x, int origin_y)
{
  win->type = kind;
  win->height = height;
  win->width = width;
  win->origin_x = origin_x;
  win->origin_y = origin_y;
  viewport_compute (win);
}

// Types from TUI_MAX_WINDOWS up have no slot in tui_win_list and get no border; the command window
// has a slot but goes without one too.
static int
window_is_boxed (struct tui_window *win)
{
  return win->type < TUI_MAX_WINDOWS && win->type != TUI_CMD_WIN;
}

static void
curses_window_make (struct tui_window *win)
{
  // On a terminal too small for the layout a computed size can drop to zero or below. newwin takes
  // zero to mean "up to the screen edge", so such a window is not created at all.
  if (win->height <= 0 || win->width <= 0)
    return;
  win->handle = newwin (win->height, win->width, win->origin_y, win->origin_x);
  if (win->handle == nullptr)
    return;
  if (window_is_boxed (win))
    tui_box_draw (win, win->is_highlighted);
  wrefresh (win->handle);
}

// Creates or deletes the curses window to match VISIBLE. A window already in the wanted state is
// left alone, so new geometry takes effect only if the window was hidden first. The command window
// is ignored.
void
tui_window_make_visible (struct tui_window *win, int visible)
{
  if (win == nullptr || win->type == TUI_CMD_WIN)
    return;
  if (visible && !win->is_visible)
    {
      curses_window_make (win);
      // If newwin failed the window stays marked invisible, and a later call will try again.
      win->is_visible = win->handle != nullptr;
    }
  else if (!visible && win->is_visible)
    {
      if (win->handle != nullptr)
	delwin (win->handle);
      win->handle = nullptr;
      win->is_visible = 0;
      // The register cells are curses windows of their own, and deleting the data window does not
      // delete them.
      if (win->type == TUI_DATA_WIN)
	tui_data_cells_delete ();
    }
  // The margin follows its source or disassembly window. A margin is not source-like itself, so
  // the recursion ends after one step.
  if (tui_is_source_like (win) && win->execution_info != nullptr)
    tui_window_make_visible (win->execution_info, visible);
}

void
tui_windows_make_all_invisible (void)
{
  for (int i = 0; i < TUI_MAX_WINDOWS; i++)
    if (tui_win_list[i] != nullptr)
      tui_window_make_visible (tui_win_list[i], 0);
  tui_window_make_visible (&tui_locator, 0);
}

void
tui_window_refresh (struct tui_window *win)
{
  if (win == nullptr || win->handle == nullptr || !win->is_visible)
    return;
  if (win->type != TUI_CMD_WIN && window_is_boxed (win))
    tui_box_draw (win, win->is_highlighted);
  // curses sends only what it believes has changed. touchwin marks the whole window as changed, so
  // it is repainted even where something else has drawn over it.
  touchwin (win->handle);
  wrefresh (win->handle);
}

// Repaints in stacking order: a margin follows its window, and the register cells follow the data
// window, whose own repaint would otherwise cover them.
void
tui_refresh_all (void)
{
  for (int i = 0; i < TUI_MAX_WINDOWS; i++)
    {
      struct tui_window *win = tui_win_list[i];
      if (win == nullptr || !win->is_visible)
	continue;
      tui_window_refresh (win);
      if (tui_is_source_like (win))
	tui_window_refresh (win->execution_info);
      if (win->type == TUI_DATA_WIN)
	tui_data_refresh ();
    }
  tui_window_refresh (&tui_locator);
}

// Resets the static records to their initial state. The handles are overwritten and not deleted,
// so the locator and margins must be hidden beforehand or their curses windows are lost.
void
tui_windows_clear_static (void)
{
  tui_locator = tui_window ();
  tui_locator.type = TUI_STATUS_WIN;
  tui_src_margin = tui_window ();
  tui_src_margin.type = TUI_MARGIN_WIN;
  tui_disasm_margin = tui_window ();
  tui_disasm_margin.type = TUI_MARGIN_WIN;
}

/* ------------------------------------------------------------------ */
/* Heights.  */

int
tui_default_height (int kind, enum tui_layout_type layout)
{
  if (kind >= 0 && kind < TUI_MAX_WINDOWS && tui_win_list[kind] != nullptr)
    return tui_win_list[kind]->height;
  int cmd = TUI_CMD_WINDOW != nullptr ? TUI_CMD_WINDOW->height : 0;
  switch (layout)
    {
    case SRC_COMMAND:
    case DISASSEM_COMMAND:
      return TUI_CMD_WINDOW != nullptr ? tui_term_height - cmd
				       : tui_term_height / 2;
    case UNDEFINED_LAYOUT:
      return 0;
    default:
      return TUI_CMD_WINDOW != nullptr ? (tui_term_height - cmd) / 2
				       : tui_term_height / 3;
    }
}

int
tui_default_viewport_height (int kind, enum tui_layout_type layout)
{
  int h = tui_default_height (kind, layout);
  return kind == TUI_CMD_WIN ? h - 1 : h - 2;
}

/* ------------------------------------------------------------------ */
/* Laying out.  */

static struct tui_window *
window_ensure (int kind)
{
  if (tui_win_list[kind] == nullptr)
    tui_win_list[kind] = tui_window_alloc (kind);
  return tui_win_list[kind];
}

// Keeps the present height of the command window across layout changes; a third of the terminal is
// used only before the window exists.
static int
command_height (void)
{
  return TUI_CMD_WINDOW != nullptr ? TUI_CMD_WINDOW->height
				   : tui_term_height / 3;
}

// Creates the command window on the first call and adjusts it on later ones. Keeping the same
// curses window is what preserves its text when the layout changes.
static void
command_window_place (int height, int origin_y)
{
  struct tui_window *cmd = TUI_CMD_WINDOW;
  if (cmd == nullptr)
    {
      cmd = window_ensure (TUI_CMD_WIN);
      tui_window_setup (cmd, TUI_CMD_WIN, height, tui_term_width, 0, origin_y);
      cmd->can_highlight = 0;
      cmd->handle = newwin (height, tui_term_width, origin_y, 0);
      cmd->is_visible = 1;
      if (cmd->handle != nullptr)
	{
	  // Both settings belong to the individual curses window: scrollok lets output scroll at the
	  // bottom line, and keypad delivers function and arrow keys as single codes.
	  scrollok (cmd->handle, TRUE);
	  keypad (cmd->handle, TRUE);
	}
      return;
    }
  tui_window_setup (cmd, TUI_CMD_WIN, height, cmd->width, 0, origin_y);
  if (cmd->handle != nullptr)
    {
      // mvwin refuses a position where the window would not fit on the screen, so the new height
      // must be in force before the move.
      wresize (cmd->handle, height, cmd->width);
      mvwin (cmd->handle, origin_y, 0);
    }
}

/* Set up the source-like window KIND of HEIGHT lines at row Y.  */
static struct tui_window *
source_like_place (int kind, int height, int y)
{
  struct tui_window *win = window_ensure (kind);
  // The margin takes columns 0 to 2 and the window the rest. On an 80-column terminal the window
  // is 77 wide and starts at column 3.
  int width = tui_term_width - 3;
  tui_window_setup (win, kind, height, width, 3, y);
  tui_window_setup (win->execution_info, TUI_MARGIN_WIN, height, 3, 0, y);
  win->can_highlight = 1;
  return win;
}

static void
locator_place (int y)
{
  tui_window_setup (&tui_locator, TUI_STATUS_WIN, 2, tui_term_width, 0, y);
}

// Stacks one source or disassembly window, the locator and the command window. With 24 lines and
// no command window yet, the command height is 8 and h is 15: the window has rows 0 to 14, the
// locator starts at row 15 and the command window has rows 16 to 23.
static void
layout_two_windows (enum tui_layout_type layout)
{
  int cmd_height = command_height ();
  int h = tui_term_height - cmd_height - 1;
  int kind = layout == SRC_COMMAND ? TUI_SRC_WIN : TUI_DISASSEM_WIN;
  struct tui_window *win = source_like_place (kind, h, 0);
  locator_place (h);
  command_window_place (cmd_height, tui_term_height - cmd_height);
  tui_window_make_visible (win, 1);
  tui_window_make_visible (&tui_locator, 1);
  win->has_locator = 1;
  tui_source_windows.push_back (win);
}

// Stacks source over disassembly. With 24 lines and a command height of 8, s is 8: the source
// window has rows 0 to 7, the disassembly window rows 7 to 14, and the locator starts at row 15.
static void
layout_split (void)
{
  int cmd_height = command_height ();
  int s = (tui_term_height - cmd_height) / 2;
  struct tui_window *src = source_like_place (TUI_SRC_WIN, s, 0);
  // Starting at s - 1 lets the two windows share one border row. Subtracting s from the available
  // lines, not halving again, gives an odd line to the disassembly window.
  struct tui_window *asmw = source_like_place (
    TUI_DISASSEM_WIN, tui_term_height - cmd_height - s, s - 1);
  locator_place (tui_term_height - cmd_height - 1);
  command_window_place (cmd_height, tui_term_height - cmd_height);
  tui_window_make_visible (src, 1);
  tui_window_make_visible (asmw, 1);
  tui_window_make_visible (&tui_locator, 1);
  src->has_locator = 0;
  asmw->has_locator = 1;
  tui_source_windows.push_back (src);
  tui_source_windows.push_back (asmw);
}

static void
layout_data (enum tui_layout_type layout)
{
  // The command window must exist before its height is read just below. The later call to
  // command_window_place then finds it and only adjusts it.
  if (TUI_CMD_WINDOW == nullptr)
    command_window_place (tui_term_height / 3,
			  tui_term_height - tui_term_height / 3);
  int cmd_height = TUI_CMD_WINDOW->height;
  int r = tui_term_height - cmd_height;
  struct tui_window *data = window_ensure (TUI_DATA_WIN);
  // With 24 lines and a command height of 8, r is 16: registers take rows 0 to 7 and the lower
  // window rows 7 to 14, sharing row 7 as a border. If r is odd, the lower window gets the extra
  // line.
  tui_window_setup (data, TUI_DATA_WIN, r / 2, tui_term_width, 0, 0);
  data->can_highlight = 1;
  int kind = layout == SRC_DATA_COMMAND ? TUI_SRC_WIN : TUI_DISASSEM_WIN;
  struct tui_window *win = source_like_place (kind, r - r / 2, r / 2 - 1);
  locator_place (r - 1);
  command_window_place (cmd_height, r);
  tui_window_make_visible (data, 1);
  tui_window_make_visible (win, 1);
  tui_window_make_visible (&tui_locator, 1);
  win->has_locator = 1;
  tui_source_windows.push_back (win);
}

// Replaces the windows on the screen by those of LAYOUT. Hiding everything first matters, since
// tui_window_make_visible would skip a window that is still visible and leave it at its old size.
static void
layout_show (enum tui_layout_type layout)
{
  if (layout == tui_current_layout)
    return;
  for (struct tui_window *win : tui_source_windows)
    {
      // The window records outlive the layout, so their old text is dropped here and does not
      // reappear when they are shown again.
      win->source.clear ();
      win->content_in_use = 0;
      win->has_locator = 0;
    }
  tui_source_windows.clear ();
  tui_windows_make_all_invisible ();
  switch (layout)
    {
    case SRC_COMMAND:
    case DISASSEM_COMMAND:
      layout_two_windows (layout);
      break;
    case SRC_DISASSEM_COMMAND:
      layout_split ();
      break;
    case SRC_DATA_COMMAND:
    case DISASSEM_DATA_COMMAND:
      layout_data (layout);
      break;
    default:
      break;
    }
  tui_current_layout = layout;
  tui_status_line_show ();
  if (layout == SRC_DATA_COMMAND || layout == DISASSEM_DATA_COMMAND)
    tui_refresh_all ();
}

// Switches to LAYOUT and, where it has a register window, fills it. An UNDEFINED_LAYOUT with a
// register type means "add registers to what is shown now". Returns 1 only if neither argument
// asks for anything, and 0 otherwise.
int
tui_layout_set (enum tui_layout_type layout, int regs_type)
{
  if (layout == UNDEFINED_LAYOUT && regs_type == TUI_UNDEFINED_REGS)
    return 1;

  // Focus and layout are saved before layout_show overwrites tui_current_layout; both the choice
  // of focus and the search for the present address depend on the old values.
  struct tui_window *old_focus = tui_focus_win;
  enum tui_layout_type cur = tui_current_layout;

  /* The position shown now.  */
  struct kezarch *arch = nullptr;
  // Zero stands for "no place known". It stays zero when no source is shown or when the top source
  // line has no code address.
  CORE_ADDR addr = 0;
  if ((cur == DISASSEM_COMMAND || cur == SRC_DISASSEM_COMMAND
       || cur == DISASSEM_DATA_COMMAND)
      && TUI_DISASM_WINDOW != nullptr)
    {
      addr = TUI_DISASM_WINDOW->start_line_or_addr.addr;
      if (TUI_DISASM_WINDOW->arch != nullptr)
	arch = TUI_DISASM_WINDOW->arch;
    }
  else if ((cur == SRC_COMMAND || cur == SRC_DATA_COMMAND)
	   && TUI_SRC_WINDOW != nullptr && !TUI_SRC_WINDOW->fullname.empty ())
    {
      struct symtab *s = TUI_SRC_WINDOW->symtab;
      CORE_ADDR pc;
      if (s != nullptr
	  && symtab_line_to_pc (s, TUI_SRC_WINDOW->start_line_or_addr.line_no,
				&pc))
	addr = pc;
    }

  if (layout == UNDEFINED_LAYOUT)
    layout = (cur == SRC_COMMAND || cur == SRC_DATA_COMMAND)
	       ? SRC_DATA_COMMAND
	       : DISASSEM_DATA_COMMAND;

  if (layout != cur)
    {
      layout_show (layout);
      // A focus on the command window is kept, as that window is in every layout. Otherwise the
      // focused window may just have been hidden, so the focus moves to one in the new layout,
      // staying on the source or data window if that had it and is still shown.
      if (old_focus != TUI_CMD_WINDOW || old_focus == nullptr)
	{
	  struct tui_window *focus = nullptr;
	  switch (layout)
	    {
	    case SRC_COMMAND:
	      focus = TUI_SRC_WINDOW;
	      break;
	    case DISASSEM_COMMAND:
	      focus = TUI_DISASM_WINDOW;
	      break;
	    case SRC_DISASSEM_COMMAND:
	      focus = old_focus == TUI_SRC_WINDOW ? TUI_SRC_WINDOW
						  : TUI_DISASM_WINDOW;
	      break;
	    case SRC_DATA_COMMAND:
	      focus = old_focus == TUI_DATA_WINDOW ? TUI_DATA_WINDOW
						   : TUI_SRC_WINDOW;
	      break;
	    case DISASSEM_DATA_COMMAND:
	      focus = old_focus == TUI_DATA_WINDOW ? TUI_DATA_WINDOW
						   : TUI_DISASM_WINDOW;
	      break;
	    default:
	      break;
	    }
	  tui_focus_set (focus);
	}
      if (layout == DISASSEM_COMMAND || layout == SRC_DISASSEM_COMMAND
	  || layout == DISASSEM_DATA_COMMAND)
	{
	  struct kezarch *start_arch = arch;
	  CORE_ADDR start = 0;
	  // With no place carried over, a disassembly layout asks for a default start address.
	  // Separate variables keep ARCH and ADDR untouched if that fails.
	  if (addr == 0 && tui_disasm_start_address (&start_arch, &start))
	    {
	      addr = start;
	      arch = start_arch;
	    }
	}
      // Records the outcome for the toggle commands, so that they start from the layout on the
      // screen however it was chosen.
      tui_layout_def.display_mode
	= (layout == DISASSEM_COMMAND || layout == DISASSEM_DATA_COMMAND)
	    ? TUI_DISASSEM_WIN
	    : TUI_SRC_WIN;
      tui_layout_def.split = layout == SRC_DISASSEM_COMMAND;
      /* The windows of the new layout go on from the place shown
	 before; the selected frame's execution point is then marked there,
	 or shown afresh when it lies outside.  */
      if (addr != 0)
	tui_source_windows_show_addr (arch != nullptr ? arch : current_arch (),
				      addr);
      if (frame_selected_if_any () != nullptr || frames_available ())
	tui_frame_show (frames_available () ? get_selected_frame (nullptr)
					    : nullptr);
    }
  else if (regs_type == TUI_UNDEFINED_REGS)
    return 0;

  // tui_registers_show can itself call tui_layout_set. That inner call names the layout already
  // current with no register type, so it returns early and the two do not recurse without end.
  if (layout == SRC_DATA_COMMAND || layout == DISASSEM_DATA_COMMAND
      || regs_type != TUI_UNDEFINED_REGS)
    tui_registers_show (
      TUI_DATA_WINDOW != nullptr ? TUI_DATA_WINDOW->current_group : nullptr);
  return 0;
}

// Brings a window of KIND onto the screen by choosing a suitable layout, and does nothing if the
// current one has it. A visible register window is kept: adding source to DISASSEM_DATA_COMMAND
// gives SRC_DATA_COMMAND.
void
tui_window_add_to_layout (int kind)
{
  enum tui_layout_type cur = tui_current_layout;
  switch (kind)
    {
    case TUI_SRC_WIN:
      if (cur != SRC_COMMAND && cur != SRC_DISASSEM_COMMAND
	  && cur != SRC_DATA_COMMAND)
	{
	  if (TUI_SRC_WINDOW != nullptr)
	    TUI_SRC_WINDOW->source.clear ();
	  tui_layout_set (cur == DISASSEM_DATA_COMMAND ? SRC_DATA_COMMAND
						       : SRC_COMMAND,
			  TUI_UNDEFINED_REGS);
	}
      break;
    case TUI_DISASSEM_WIN:
      if (cur != DISASSEM_COMMAND && cur != SRC_DISASSEM_COMMAND
	  && cur != DISASSEM_DATA_COMMAND)
	{
	  if (TUI_SRC_WINDOW != nullptr)
	    TUI_SRC_WINDOW->source.clear ();
	  tui_layout_set (cur == SRC_DATA_COMMAND ? DISASSEM_DATA_COMMAND
						  : DISASSEM_COMMAND,
			  TUI_UNDEFINED_REGS);
	}
      break;
    case TUI_DATA_WIN:
      // Only DISASSEM_COMMAND leads to registers over disassembly; from the split layout the
      // registers are paired with the source window.
      if (cur != SRC_DATA_COMMAND && cur != DISASSEM_DATA_COMMAND)
	tui_layout_set (cur == DISASSEM_COMMAND ? DISASSEM_DATA_COMMAND
						: SRC_DATA_COMMAND,
			TUI_UNDEFINED_REGS);
      break;
    default:
      break;
    }
}

/* ------------------------------------------------------------------ */
/* The "layout" command.  */

static const char layout_usage[]
  = "Usage: layout prev | next | <layout_name> \n";

/* Whether TEXT is a non-empty beginning of NAME.  */
static bool
name_prefix (const std::string &text, const char *name)
{
  return !text.empty () && strncmp (name, text.c_str (), text.size ()) == 0
	 && text.size () <= strlen (name);
}

// Resolves a layout name, in any case and shortened to any unambiguous beginning, to a layout;
// "sp" gives the split layout. UNDEFINED_LAYOUT means no match, and an empty name matches nothing.
// REGS_TYPE must not be null, as it is written even when no register name was given.
enum tui_layout_type
tui_layout_for_name (const char *name, int *regs_type)
{
  std::string up;
  for (const char *p = name; *p != '\0'; p++)
    up += (char) toupper ((unsigned char) *p);
  *regs_type = TUI_UNDEFINED_REGS;
  // "S" begins both SRC and SPLIT, and "$" begins all the register names with a dollar sign.
  // Without this test the first match below would win silently.
  if (up.size () == 1 && (up == "$" || up == "S"))
    {
      emit_warning ("Ambiguous command input.");
      return UNDEFINED_LAYOUT;
    }
  if (name_prefix (up, "SRC"))
    return SRC_COMMAND;
  if (name_prefix (up, "ASM"))
    return DISASSEM_COMMAND;
  if (name_prefix (up, "SPLIT"))
    return SRC_DISASSEM_COMMAND;
  bool regs = name_prefix (up, "REGS"), all = name_prefix (up, "$REGS"),
       general = name_prefix (up, "$GREGS"),
       floats = name_prefix (up, "$FREGS"),
       special = name_prefix (up, "$SREGS");
  if (regs || all || general || floats || special)
    {
      // The register window joins whichever kind of window is showing: source layouts keep the
      // source, and the others, split included, use disassembly.
      enum tui_layout_type layout = (tui_current_layout == SRC_COMMAND
				     || tui_current_layout == SRC_DATA_COMMAND)
				      ? SRC_DATA_COMMAND
				      : DISASSEM_DATA_COMMAND;
      if (all)
	*regs_type = TUI_GENERAL_AND_SPECIAL_REGS;
      else if (general)
	*regs_type = TUI_GENERAL_REGS;
      else if (special)
	*regs_type = TUI_SPECIAL_REGS;
      else if (floats)
	{
	  // Asking for floating point registers again keeps the single or double format already in
	  // use; single is the default.
	  int cur = TUI_DATA_WINDOW != nullptr
		      ? TUI_DATA_WINDOW->regs_display_type
		      : 0;
	  *regs_type = (cur == TUI_SFLOAT_REGS || cur == TUI_DFLOAT_REGS)
			 ? cur
			 : TUI_SFLOAT_REGS;
	}
      else if (TUI_DATA_WINDOW != nullptr)
	*regs_type = TUI_DATA_WINDOW->regs_display_type != TUI_UNDEFINED_REGS
		       ? TUI_DATA_WINDOW->regs_display_type
		       : TUI_GENERAL_REGS;
      return layout;
    }
  // Stepping by one relies on the layout enumerators being consecutive, from SRC_COMMAND to
  // DISASSEM_DATA_COMMAND. Both directions wrap around at those ends.
  if (name_prefix (up, "NEXT"))
    return tui_current_layout >= DISASSEM_DATA_COMMAND
	     ? SRC_COMMAND
	     : (enum tui_layout_type) (tui_current_layout + 1);
  if (name_prefix (up, "PREV"))
    return (tui_current_layout == SRC_COMMAND
	    || tui_current_layout == UNDEFINED_LAYOUT)
	     ? DISASSEM_DATA_COMMAND
	     : (enum tui_layout_type) (tui_current_layout - 1);
  return UNDEFINED_LAYOUT;
}

static int
layout_apply_name (const char *arg)
{
  if (arg == nullptr || *arg == '\0')
    return 1;
  int regs_type;
  enum tui_layout_type layout = tui_layout_for_name (arg, &regs_type);
  if (layout == UNDEFINED_LAYOUT)
    return 1;
  return tui_layout_set (layout, regs_type);
}

static void
layout_command (char *arg, int)
{
  tui_enter ();
  std::string text = arg != nullptr ? arg : "";
  // Names are compared over their whole length, so a trailing blank, as in "src ", would prevent a
  // match.
  while (!text.empty () && isspace ((unsigned char) text.back ()))
    text.pop_back ();
  if (layout_apply_name (text.c_str ()) != 0)
    emit_warning ("Invalid layout specified.\n%s", layout_usage);
}

// Lets a register group name given to another command select a layout. Only the first word of TEXT
// counts, it must be one of the four names in full, and the interface must already be active.
// Returns 1 if the request was handled, and 0 if the caller should treat TEXT in its own way.
int
tui_display_layout_try (const char *text)
{
  if (!tui_active)
    return 0;
  std::string up;
  for (const char *p = text; *p != '\0' && !isspace ((unsigned char) *p); p++)
    up += (char) toupper ((unsigned char) *p);
  if (up != "$REGS" && up != "$GREGS" && up != "$FREGS" && up != "$SREGS")
    return 0;
  int regs_type;
  enum tui_layout_type layout = tui_layout_for_name (up.c_str (), &regs_type);
  return tui_layout_set (layout, regs_type) == 0;
}

static void
layout_preference_apply (void)
{
  if (tui_layout_def.split)
    {
      tui_layout_set (SRC_DISASSEM_COMMAND, TUI_UNDEFINED_REGS);
      tui_focus_set (tui_win_list[tui_layout_def.display_mode]);
    }
  else if (tui_layout_def.display_mode == TUI_SRC_WIN)
    tui_layout_set (SRC_COMMAND, TUI_UNDEFINED_REGS);
  else
    tui_layout_set (DISASSEM_DATA_COMMAND, tui_layout_def.regs_display_type);
}

static void
toggle_display_command (char *, int)
{
  tui_enter ();
  tui_layout_def.display_mode = tui_layout_def.display_mode == TUI_SRC_WIN
				  ? TUI_DISASSEM_WIN
				  : TUI_SRC_WIN;
  // While the split layout is on, both windows are visible, so the new mode is only recorded.
  if (!tui_layout_def.split)
    layout_preference_apply ();
}

static void
toggle_split_command (char *, int)
{
  tui_enter ();
  tui_layout_def.split = !tui_layout_def.split;
  layout_preference_apply ();
}

void
_initialize_tui_layout (void)
{
  struct cmd_list_element *c = install_top_cmd (
    "layout", COMMAND_TUI, layout_command,
    "Change the layout of windows.\n"
    "Usage: layout prev | next | <layout_name> \n"
    "Layout names are:\n"
    "   src   : Displays source and command windows.\n"
    "   asm   : Displays disassembly and command windows.\n"
    "   split : Displays source, disassembly and command windows.\n"
    "   regs  : Displays register window. If existing layout\n"
    "           is source/command or assembly/command, the \n"
    "           register window is displayed. If the\n"
    "           source/assembly/command (split) is displayed, \n"
    "           the register window is displayed with \n"
    "           the window that has current logical focus.\n");
  (void) c;
  // xdb_mode is read once, when the commands are installed, so it must be set before this function
  // runs.
  if (xdb_mode)
    {
      install_top_cmd ("td", COMMAND_TUI, toggle_display_command,
		       "Toggle between Source/Command and "
		       "Disassembly/Command layouts.\n");
      install_top_cmd ("ts", COMMAND_TUI, toggle_split_command,
		       "Toggle between Source/Command or Disassembly/Command "
		       "and \nSource/Disassembly/Command layouts.\n");
    }
}
