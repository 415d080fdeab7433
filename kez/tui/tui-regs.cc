/* The text user interface's register window and the "tui reg"
   commands.  */
#include "tui/tui-data.h"
#include "utils.h"
#include "init.h"
#include "ui-file.h"
#include "frame.h"
#include "kezarch.h"
#include "infcmd.h"
#include "reggroups.h"
#include "target.h"
#include "pager.h"
#include "cli/cli-decode.h"

#include <curses.h>
#include <utility>

// Fills the data window with the registers of one group and keeps them up to date.
// tui_registers_show collects the registers as elements, and cells_layout gives those that fit on
// the page a one-line curses window each, placed over the data window. Having such a handle is
// what marks an element as being on the screen, and first_visible_line finds the scroll position
// from it. The data window must therefore be drawn before its cells, and the position read before
// the cells are deleted. tui_registers_check later compares fresh text with the stored text and
// highlights what changed.
static struct cmd_list_element *tui_reg_list;

static const char no_registers[] = "[ Register Values Unavailable ]";
static const char no_data[] = "[ No Data Values Displayed ]";

/* The line the architecture prints for register REGNUM in FRAME.  */
static std::string
register_text (struct kezarch *arch, struct stack_frame *frame, int regnum)
{
  struct ui_file *old = stdout_stream;
  struct ui_file *buf = tui_stream_new_string (256);
  int saved_pagination = pagination_enabled;
  pagination_enabled = 0;
  stdout_stream = buf;
  std::string text;
  try
    {
      registers_info_print (arch, buf, frame, regnum, 1);
      text = tui_stream_text (buf);
    }
  catch (...)
    {
      // An error while printing keeps whatever text was produced. Catching everything also ensures
      // that the stream and paging settings below are restored.
      text = tui_stream_text (buf);
    }
  stdout_stream = old;
  pagination_enabled = saved_pagination;
  stream_delete (buf);
  if (!text.empty () && text.back () == '\n')
    text.pop_back ();
  return text;
}

static void
erase_with_message (struct tui_window *win, const char *msg)
{
  if (win->handle == nullptr)
    return;
  werase (win->handle);
  tui_box_draw (win, win->is_highlighted);
  int len = (int) strlen (msg);
  int x = (win->width - 2) / 2 - len;
  // A message too long for the space starts just inside the left border, at column 1.
  if (x < 1 || len > win->width - 2)
    x = 1;
  mvwaddstr (win->handle, win->height / 2, x, msg);
  wrefresh (win->handle);
}

// Deletes the curses windows of the cells but keeps the elements and their text, so cells_layout
// can create them again.
void
tui_data_cells_delete (void)
{
  if (TUI_DATA_WINDOW == nullptr)
    return;
  for (struct tui_data_element &e : TUI_DATA_WINDOW->regs)
    {
      if (e.handle != nullptr)
	delwin (e.handle);
      e.handle = nullptr;
    }
}

// Finds the column width that fits the longest text plus one blank, with tab stops every 8
// columns. "rax", a tab and "0x1" count as 3, then 8, then 11, giving a width of 12. An empty list
// gives 1.
int
tui_data_column_width (const std::vector<std::string> &texts)
{
  int longest = 0;
  for (const std::string &t : texts)
    {
      int col = 0;
      for (char c : t)
	col = c == '\t' ? (col / 8 + 1) * 8 : col + 1;
      longest = std::max (longest, col);
    }
  return longest + 1;
}

static void
cell_draw (struct tui_data_element &e)
{
  if (e.handle == nullptr)
    return;
  if (e.highlight)
    wstandout (e.handle);
  wmove (e.handle, 0, 0);
  // Blanks go down first so that a shorter value leaves no remains of a longer one. They are
  // written with standout already on, so the highlight extends beyond the text.
  for (int i = 0; i < e.width - 1; i++)
    waddch (e.handle, ' ');
  mvwaddnstr (e.handle, 0, 0, e.content.c_str (),
	      std::min ((int) e.content.size (), e.width > 0 ? e.width : 0));
  if (e.highlight)
    wstandend (e.handle);
  wrefresh (e.handle);
}

// Works out how many cells fit side by side within the borders. A window 80 wide with cells of 26
// gives 78 / 26 = 3. The result is at least 1, even if a cell is wider than the window, since
// callers divide by it.
static int
columns_compute (struct tui_window *win)
{
  std::vector<std::string> texts;
  for (const struct tui_data_element &e : win->regs)
    texts.push_back (e.content);
  int width = tui_data_column_width (texts);
  int cols = width > 0 ? (win->width - 2) / width : 1;
  return cols < 1 ? 1 : cols;
}

// Rounds up, so 10 registers in 3 columns need (10 + 2) / 3 = 4 lines. regs_column_count must have
// been set by then if there are any registers.
static int
line_count (struct tui_window *win)
{
  int cols = win->regs_column_count;
  int n = (int) win->regs.size ();
  return n == 0 ? 0 : (n + cols - 1) / cols;
}

/* Lay out and draw the cells from element FIRST on.  */
static void
cells_layout (struct tui_window *win, int first)
{
  int cols = columns_compute (win);
  win->regs_column_count = cols;
  int cell_width = (win->width - 2) / cols;
  int row = 1;
  size_t i = first;
  // Rows start at 1, below the border, and stop at the viewport height. Elements past that point
  // get no window here.
  while (row <= win->viewport_height && i < win->regs.size ())
    {
      for (int k = 0; k < cols && i < win->regs.size (); k++, i++)
	{
	  struct tui_data_element &e = win->regs[i];
	  // Cells are independent windows, not subwindows, so their positions are screen coordinates
	  // and include the origin of the data window.
	  int x = win->origin_x + 1 + k * cell_width;
	  int y = win->origin_y + row;
	  // A cell window is reused while its place and width stay the same, and replaced otherwise.
	  if (e.handle != nullptr
	      && (e.x != x || e.y != y || e.width != cell_width))
	    {
	      delwin (e.handle);
	      e.handle = nullptr;
	    }
	  e.x = x;
	  e.y = y;
	  e.width = cell_width;
	  e.height = 1;
	  if (e.handle == nullptr)
	    {
	      e.handle = newwin (1, cell_width, y, x);
	      if (e.handle != nullptr)
		scrollok (e.handle, FALSE);
	    }
	  if (e.handle != nullptr)
	    touchwin (e.handle);
	  cell_draw (e);
	}
      row++;
    }
}

// Draws the page beginning at LINE, clamped so that the last page is full where possible. With
// FORCED set, a line past the end becomes the last one; without it nothing is drawn.
static void
show_from_line (struct tui_window *win, int line, int forced)
{
  if (line < 0)
    line = 0;
  int last = line_count (win) - 1;
  if (forced && line >= last)
    line = last < 0 ? 0 : last;
  int cols = win->regs_column_count;
  int first = line * cols;
  if (first >= (int) win->regs.size ())
    return;
  int last_page = std::max (0, last - (win->height - 2) + 1);
  if (line > last_page)
    first = last_page * cols;
  cells_layout (win, first);
}

static int
first_visible_line (struct tui_window *win)
{
  for (size_t i = 0; i < win->regs.size (); i++)
    if (win->regs[i].handle != nullptr)
      return (int) i / std::max (1, win->regs_column_count);
  return 0;
}

void
tui_data_show_all (void)
{
  struct tui_window *win = TUI_DATA_WINDOW;
  if (win == nullptr || win->handle == nullptr)
    return;
  if (win->regs.empty ())
    {
      erase_with_message (win, no_data);
      return;
    }
  werase (win->handle);
  tui_data_cells_delete ();
  tui_box_draw (win, win->is_highlighted);
  // The data window goes to the screen before the cells are drawn, as refreshing it afterwards
  // would paint over them.
  wrefresh (win->handle);
  win->regs_column_count = columns_compute (win);
  cells_layout (win, 0);
}

void
tui_data_refresh (void)
{
  struct tui_window *win = TUI_DATA_WINDOW;
  if (win == nullptr || win->handle == nullptr || !win->is_visible)
    return;
  if (win->regs.empty ())
    {
      // No elements and no group, with register display on, is the state tui_registers_show leaves
      // when values were unavailable, so that message is drawn again.
      if (win->display_regs && win->current_group == nullptr)
	erase_with_message (win, no_registers);
      return;
    }
  werase (win->handle);
  tui_box_draw (win, win->is_highlighted);
  wrefresh (win->handle);
  show_from_line (win, first_visible_line (win), 1);
}

void
tui_data_scroll (int backward, int lines)
{
  struct tui_window *win = TUI_DATA_WINDOW;
  if (win == nullptr || win->handle == nullptr || win->regs.empty ())
    return;
  // The position must be read before the cells are deleted, since it is found from their handles.
  // Deleting them all then keeps cells of the old page from being taken for the top of the new
  // one.
  int line = first_visible_line (win);
  werase (win->handle);
  tui_data_cells_delete ();
  tui_box_draw (win, win->is_highlighted);
  wrefresh (win->handle);
  show_from_line (win, backward ? line - lines : line + lines, 1);
}

// Shows the registers of GROUP, or the general group if it is null, starting the interface and
// opening a register layout if needed. If the target has no registers, stack, memory or frames,
// the window shows a message instead.
void
tui_registers_show (struct reggroup *group)
{
  tui_enter ();
  if (TUI_DATA_WINDOW == nullptr || !TUI_DATA_WINDOW->is_visible)
    {
      int regs_type;
      enum tui_layout_type layout = tui_layout_for_name ("regs", &regs_type);
      // This can call back into tui_registers_show with the window's previous group. The rest of
      // this call then replaces that with GROUP.
      tui_layout_set (layout, TUI_UNDEFINED_REGS);
    }
  struct tui_window *win = TUI_DATA_WINDOW;
  if (win == nullptr)
    return;
  win->display_regs = 1;
  if (group == nullptr)
    group = general_reggroup;

  if (target_any_has_registers () && target_any_has_stack ()
      && target_any_has_memory () && frames_available ())
    {
      struct stack_frame *frame = get_selected_frame (nullptr);
      struct kezarch *arch = frame_get_arch (frame);
      std::string title
	= string_printf ("Register group: %s", reggroup_name_of (group));
      if (title.size () > 79)
	title.resize (79);
      win->title = title;
      if (group != win->current_group)
	{
	  tui_data_cells_delete ();
	  win->regs.clear ();
	}
      // Register numbers run through the raw registers first and the pseudo registers after them.
      int total = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
      bool fresh = win->regs.empty ();
      std::vector<struct tui_data_element> cells;
      size_t k = 0;
      for (int regnum = 0; regnum < total; regnum++)
	{
	  if (!register_in_group (arch, regnum, group))
	    continue;
	  const char *name = kezarch_register_name (arch, regnum);
	  if (name == nullptr || *name == '\0')
	    continue;
	  struct tui_data_element e;
	  if (!fresh && k < win->regs.size ())
	    {
	      e = win->regs[k];
	      /* The old cell keeps its window until it is deleted below;
		 the new one gets a window of its own when laid out.  */
	      e.handle = nullptr;
	    }
	  k++;
	  e.regnum = regnum;
	  e.name = name;
	  if (fresh)
	    e.highlight = 0;
	  e.content = register_text (arch, frame, regnum);
	  cells.push_back (e);
	}
      // Elements do not delete their curses windows themselves, so this has to come before the old
      // vector is replaced.
      tui_data_cells_delete ();
      win->regs = std::move (cells);
      // Freshly shown values count as the baseline; highlights appear only when
      // tui_registers_check finds a difference from them.
      for (struct tui_data_element &e : win->regs)
	e.highlight = 0;
      win->current_group = group;
      tui_data_show_all ();
    }
  else
    {
      // The null group records that values were unavailable. On a later tui_registers_check it
      // makes tui_registers_show try again with the general group.
      win->current_group = nullptr;
      tui_data_cells_delete ();
      win->regs.clear ();
      erase_with_message (win, no_registers);
    }
}

// Rereads the displayed registers in FRAME and highlights those whose text differs from the last
// check. Elements scrolled out of view are updated too, but cell_draw skips them for want of a
// window.
void
tui_registers_check (struct stack_frame *frame)
{
  struct tui_window *win = TUI_DATA_WINDOW;
  if (win == nullptr || !win->is_visible)
    return;
  if (win->regs.empty ())
    {
      if (win->display_regs)
	tui_registers_show (win->current_group);
      return;
    }
  if (frame == nullptr)
    return;
  struct kezarch *arch = frame_get_arch (frame);
  for (struct tui_data_element &e : win->regs)
    {
      int was = e.highlight;
      e.highlight = 0;
      if (target_any_has_registers ())
	{
	  std::string now = register_text (arch, frame, e.regnum);
	  e.highlight = now != e.content;
	  e.content = now;
	}
      // A cell that was highlighted is redrawn even if unchanged now, to remove the highlight. If
      // a value goes from 5 to 7 and then stays, the first check highlights it and the second
      // draws it plain.
      if (was || e.highlight)
	cell_draw (e);
    }
}

/* ------------------------------------------------------------------ */
/* Commands.  */

static struct kezarch *
shown_arch (void)
{
  if (frames_available ())
    return frame_get_arch (get_selected_frame (nullptr));
  return current_arch ();
}

static void
reg_next_command (char *, int)
{
  tui_enter ();
  struct kezarch *arch = shown_arch ();
  struct reggroup *cur
    = TUI_DATA_WINDOW != nullptr ? TUI_DATA_WINDOW->current_group : nullptr;
  struct reggroup *next = reggroup_next (arch, cur);
  // A null result is taken as the end of the groups, and the search starts over from null, so
  // repeated use cycles through them.
  if (next == nullptr)
    next = reggroup_next (arch, nullptr);
  if (next != nullptr)
    tui_registers_show (next);
}

static void
reg_float_command (char *, int)
{
  tui_registers_show (float_reggroup);
}

static void
reg_general_command (char *, int)
{
  tui_registers_show (general_reggroup);
}

static void
reg_system_command (char *, int)
{
  tui_registers_show (system_reggroup);
}

static void
reg_scroll_forward_command (char *, int)
{
  // tui_data_scroll does not start the interface itself, unlike tui_registers_show, so the scroll
  // commands have to.
  tui_enter ();
  tui_data_scroll (0, 1);
}

static void
reg_scroll_backward_command (char *, int)
{
  tui_enter ();
  tui_data_scroll (1, 1);
}

static void
tui_reg_command (char *, int)
{
  stdout_printf ("\"tui reg\" must be followed by the name of a "
		 "tui reg command.\n");
  print_cmd_help_list (tui_reg_list, "tui reg ", COMMAND_ALL_CLASSES,
		       stdout_stream);
}

void
_initialize_tui_regs (void)
{
  struct cmd_list_element **list = &tui_cmd_list;
  install_prefix_cmd ("reg", COMMAND_TUI, tui_reg_command,
		      "TUI commands to control the register window.",
		      &tui_reg_list, "tui reg ", 0, list);
  install_cmd ("float", COMMAND_TUI, reg_float_command,
	       "Display only floating point registers.", &tui_reg_list);
  install_cmd ("general", COMMAND_TUI, reg_general_command,
	       "Display only general registers.", &tui_reg_list);
  install_cmd ("system", COMMAND_TUI, reg_system_command,
	       "Display only system registers.", &tui_reg_list);
  install_cmd ("next", COMMAND_TUI, reg_next_command,
	       "Display next register group.", &tui_reg_list);
  if (xdb_mode)
    {
      install_top_cmd ("fr", COMMAND_TUI, reg_float_command,
		       "Display only floating point registers\n");
      install_top_cmd ("gr", COMMAND_TUI, reg_general_command,
		       "Display only general registers\n");
      install_top_cmd ("sr", COMMAND_TUI, reg_system_command,
		       "Display only special registers\n");
      install_top_cmd ("+r", COMMAND_TUI, reg_scroll_forward_command,
		       "Scroll the registers window forward\n");
      install_top_cmd ("-r", COMMAND_TUI, reg_scroll_backward_command,
		       "Scroll the register window backward\n");
    }
}
