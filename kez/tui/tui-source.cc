/* The text user interface's source and disassembly windows, their marker
   margins and the status line.  */
#include "tui/tui-data.h"
#include "utils.h"
#include "init.h"
#include "ui-file.h"
#include "frame.h"
#include "kezarch.h"
#include "symbolic-address.h"
#include "symtab.h"
#include "source.h"
#include "minsyms.h"
#include "objfiles.h"
#include "value.h"
#include "disassembly.h"
#include "breakpoint.h"
#include "target.h"
#include "inferior.h"
#include "top.h"
#include "common/print-utils.h"
#include "common/thread-identity.h"
#include "cli/cli-decode.h"

#include <curses.h>
#include <fstream>
#include <cerrno>
#include <cstring>

// Fills and draws the source and disassembly windows, their breakpoint margins and the status
// line. A fill turns file lines or decoded instructions into one row element per screen line;
// breakpoint marks are then worked out for those rows, and window and margin are drawn from them.
// tui_locator holds the position of the current frame and is read by the fills and by the status
// line, so it has to be set before a window is refilled. Stepping, scrolling, resizing and layout
// changes all come down to tui_source_window_update_as_is, except that a step within view just
// moves the execution mark.
bool
tui_loa_equal (const struct tui_line_or_address &a,
	       const struct tui_line_or_address &b)
{
  if (a.loa != b.loa)
    return false;
  return a.loa == LOA_LINE ? a.line_no == b.line_no : a.addr == b.addr;
}

/* ------------------------------------------------------------------ */
/* Line texts.  */

std::string
tui_expand_line (const std::string &prefix, const std::string &text, int width,
		 int offset)
{
  // The prefix scrolls sideways together with the text. The string is built up to WIDTH + OFFSET -
  // 2 columns, two being lost to the border, and the first OFFSET are then dropped: width 80 and
  // offset 10 build at most 88 columns and return at most 78.
  std::string out = prefix;
  size_t limit = width + offset - 2 > 0 ? (size_t) (width + offset - 2) : 0;
  int t = tui_tab_width > 0 ? tui_tab_width : 8;
  for (size_t i = 0; i < text.size () && out.size () < limit; i++)
    {
      // Unsigned, so that bytes from 0200 up are copied as they are and do not fall under the
      // control character test below.
      unsigned char c = text[i];
      if (c == '\t')
	{
	  // Tab stops count from the start of the prefix. With stops every 8, a tab at column 10 fills
	  // up to 16, and one at column 16 fills up to 24, so a tab gives at least one blank unless
	  // the limit cuts it off.
	  size_t next = (out.size () / t + 1) * t;
	  while (out.size () < next && out.size () < limit)
	    out += ' ';
	}
      else if (c == 0177)
	out += "^?";
      else if (c < 040)
	{
	  out += '^';
	  // Adding 0100 gives the usual caret form: 001 becomes ^A and 033 becomes ^[.
	  out += (char) (c + 0100);
	}
      else
	out += (char) c;
    }
  // A caret pair adds two characters after a single check of the limit, so the string can be one
  // too long here.
  if (out.size () > limit)
    out.resize (limit);
  if (offset > 0)
    out = (size_t) offset < out.size () ? out.substr (offset) : "";
  return out;
}

static std::string
line_number_prefix (int line)
{
  char buf[32];
  snprintf (buf, sizeof buf, "%-6d", line);
  std::string s = buf;
  int t = tui_tab_width > 0 ? tui_tab_width : 8;
  size_t want = (s.size () / t + 1) * t;
  s.resize (want, ' ');
  return s;
}

/* The lines of FILE, each without its end; CR and CR-LF end lines too.  */
static bool
source_file_lines (const std::string &path, std::vector<std::string> *lines)
{
  // Binary mode keeps the CR characters, which the loop handles itself. The whole file is read
  // anew on each call; if it can't be opened, LINES is left as it was.
  std::ifstream in (path, std::ios::binary);
  if (!in)
    return false;
  std::string text ((std::istreambuf_iterator<char> (in)),
		    std::istreambuf_iterator<char> ());
  lines->clear ();
  std::string cur;
  for (size_t i = 0; i < text.size (); i++)
    {
      char c = text[i];
      if (c == '\n' || c == '\r')
	{
	  lines->push_back (cur);
	  cur.clear ();
	  // Skip the LF of a CR-LF pair, or it would count as a second, empty line.
	  if (c == '\r' && i + 1 < text.size () && text[i + 1] == '\n')
	    i++;
	}
      else
	cur += c;
    }
  // A last line without an end still counts, while a file that ends in a newline gets no extra
  // empty line.
  if (!cur.empty ())
    lines->push_back (cur);
  return true;
}

/* ------------------------------------------------------------------ */
/* Filling.  */

static int
source_fill (struct tui_window *win, struct symtab *s, int line, int quiet)
{
  // Returns 0 if there is no text to show, upon which the caller clears the window.
  if (s == nullptr)
    return 0;
  const char *full = symtab_full_path (s);
  std::vector<std::string> lines;
  if (!source_file_lines (full, &lines))
    {
      if (!quiet)
	{
	  int err = errno;
	  std::string where
	    = string_printf ("%s:%d", symtab_display_filename (s), line);
	  print_system_error (where.c_str (), err);
	}
      return 0;
    }
  int nlines = (int) lines.size ();
  // This returns 1 before any field of the window is touched, so the caller keeps and redraws the
  // contents already there instead of clearing them.
  if (line < 1 || line > nlines)
    {
      stdout_printf ("Line number %d out of range; %s has %d lines.\n", line,
		     symtab_display_filename (s), nlines);
      return 1;
    }
  win->title = symtab_display_filename (s);
  win->fullname = full;
  win->symtab = s;
  win->arch = s->objfile != nullptr ? objfile_arch (s->objfile) : nullptr;
  win->start_line_or_addr.loa = LOA_LINE;
  win->start_line_or_addr.line_no = line;
  int rows = win->height - 2;
  // Fresh elements drop the old breakpoint marks; the caller has to compute them again after the
  // fill.
  win->source.assign (rows > 0 ? rows : 0, tui_source_element ());
  for (int i = 0; i < rows; i++)
    {
      struct tui_source_element &e = win->source[i];
      int n = line + i;
      e.line_or_addr.loa = LOA_LINE;
      e.line_or_addr.line_no = n;
      e.is_exec_point = 0;
      // Rows past the end of the file keep their line number but have no text. With 30 lines, a
      // start at 28 and 5 rows, the last two rows are numbered 31 and 32 and stay blank.
      if (n > nlines)
	{
	  e.line.clear ();
	  continue;
	}
      e.line = tui_expand_line (line_number_prefix (n), lines[n - 1],
				win->width, win->horizontal_offset);
      // Both file and line must agree with the locator, since the same line number in another file
      // is not the execution point.
      e.is_exec_point = tui_locator.locator.full_name == full
			&& tui_locator.locator.line_no == n;
    }
  return 1;
}

static int
disasm_fill (struct tui_window *win, struct kezarch *arch, CORE_ADDR addr)
{
  // Address 0 stands for "no address" here, as it does in tui_frame_show and
  // tui_source_windows_show_addr.
  if (addr == 0 || arch == nullptr)
    return 0;
  win->start_line_or_addr.loa = LOA_ADDRESS;
  win->start_line_or_addr.addr = addr;
  win->arch = arch;
  int rows = win->height - 2;
  if (rows < 0)
    rows = 0;
  // Collected first and formatted afterwards, because the column where the instructions begin
  // depends on the longest address text.
  std::vector<std::string> addrs, insns;
  std::vector<CORE_ADDR> pcs;
  CORE_ADDR pc = addr;
  for (int i = 0; i < rows; i++)
    {
      struct ui_file *a = tui_stream_new_string (0);
      struct ui_file *t = tui_stream_new_string (0);
      std::string atext, itext;
      int len = 0;
      try
	{
	  print_code_address (arch, pc, a);
	  atext = tui_stream_text (a);
	  len = insn_print_one (arch, pc, t, nullptr);
	  itext = tui_stream_text (t);
	}
      catch (...)
	{
	  stream_delete (a);
	  stream_delete (t);
	  // If not even the first instruction can be read there is nothing to show. A failure further
	  // down just ends the listing, and the rows already decoded are kept.
	  if (i == 0)
	    return 0;
	  break;
	}
      stream_delete (a);
      stream_delete (t);
      addrs.push_back (atext);
      insns.push_back (itext);
      pcs.push_back (pc);
      // Without a positive length the next address is unknown; the row just printed still stays in
      // the listing.
      if (len <= 0)
	break;
      pc += len;
    }
  size_t longest = 0;
  for (const std::string &a : addrs)
    longest = std::max (longest, a.size ());
  int t = tui_tab_width > 0 ? tui_tab_width : 8;
  // The first tab stop beyond the longest address: with stops every 8, a longest text of 16 or 18
  // characters puts the instructions at column 24.
  size_t column = t * (longest / t + 1);
  win->title.clear ();
  // ROWS elements are made even if fewer instructions were decoded; the loop below leaves the rest
  // in their default state.
  win->source.assign (rows, tui_source_element ());
  for (size_t i = 0; i < pcs.size (); i++)
    {
      struct tui_source_element &e = win->source[i];
      std::string prefix = addrs[i];
      prefix.resize (column, ' ');
      e.line = tui_expand_line (prefix, insns[i], win->width,
				win->horizontal_offset);
      e.line_or_addr.loa = LOA_ADDRESS;
      e.line_or_addr.addr = pcs[i];
      e.is_exec_point = tui_locator.locator.arch != nullptr
			&& tui_locator.locator.addr == pcs[i];
    }
  return 1;
}

/* ------------------------------------------------------------------ */
/* Drawing.  */

std::string
tui_margin_text (int mode, int is_exec_point)
{
  // Three columns: the kind of breakpoint, in upper case once it was hit; '+' or '-' for enabled
  // or disabled; and '>' for the execution point. An enabled software breakpoint that was hit, on
  // the current line, gives "B+>". Where enabled and disabled breakpoints share a row, '+' wins.
  // TUI_BP_CONDITIONAL has no sign of its own.
  std::string m = "   ";
  if (mode & (TUI_BP_ENABLED | TUI_BP_DISABLED | TUI_BP_HIT))
    {
      if (mode & TUI_BP_HARDWARE)
	m[0] = (mode & TUI_BP_HIT) ? 'H' : 'h';
      else
	m[0] = (mode & TUI_BP_HIT) ? 'B' : 'b';
      m[1] = (mode & TUI_BP_ENABLED) ? '+' : '-';
    }
  if (is_exec_point)
    m[2] = '>';
  return m;
}

void
tui_margin_draw (struct tui_window *win)
{
  struct tui_window *margin = win->execution_info;
  if (margin == nullptr || margin->handle == nullptr)
    return;
  werase (margin->handle);
  margin->marks.clear ();
  for (size_t i = 0; i < win->source.size (); i++)
    {
      std::string m = win->content_in_use
			? tui_margin_text (win->source[i].break_mode,
					   win->source[i].is_exec_point)
			: "   ";
      margin->marks.push_back (m);
      mvwaddstr (margin->handle, (int) i + 1, 0, m.c_str ());
    }
  wrefresh (margin->handle);
}

static void
no_content_draw (struct tui_window *win)
{
  const char *msg = win->type == TUI_SRC_WIN ? "[ No Source Available ]"
					     : "[ No Assembly Available ]";
  werase (win->handle);
  tui_box_draw (win, win->is_highlighted);
  int len = (int) strlen (msg);
  // At width 80 the 23 characters of the source message start at column 39 - 23 = 16. Narrow
  // windows fall back to column 1, just inside the border.
  int x = (win->width - 2) / 2 - len;
  if (x < 1 || len > win->width - 2)
    x = 1;
  mvwaddstr (win->handle, win->height / 2, x, msg);
  wrefresh (win->handle);
}

void
tui_source_window_draw (struct tui_window *win)
{
  if (win->handle == nullptr)
    return;
  if (!win->content_in_use || win->source.empty ())
    {
      no_content_draw (win);
      return;
    }
  werase (win->handle);
  tui_box_draw (win, win->is_highlighted);
  for (size_t i = 0; i < win->source.size (); i++)
    {
      const struct tui_source_element &e = win->source[i];
      std::string text = e.line;
      // The text was cut when the window was filled; cutting it to the present width again keeps
      // it off the right border if the window has become narrower since.
      if ((int) text.size () > win->width - 2)
	text.resize (win->width - 2 > 0 ? win->width - 2 : 0);
      if (e.is_exec_point)
	wattron (win->handle, A_STANDOUT);
      mvwaddstr (win->handle, (int) i + 1, 1, text.c_str ());
      // Blanks up to the border carry the highlight of the execution line across the whole width
      // and overwrite what was there.
      for (int x = 1 + (int) text.size (); x < win->width - 1; x++)
	waddch (win->handle, ' ');
      if (e.is_exec_point)
	wattroff (win->handle, A_STANDOUT);
    }
  wrefresh (win->handle);
}

void
tui_source_window_clear (struct tui_window *win)
{
  // Reset before the drawing below, since tui_margin_draw tests it to decide on blank marks. The
  // rows, the symtab and the start position stay in the window; just their marks are wiped.
  win->content_in_use = 0;
  for (struct tui_source_element &e : win->source)
    {
      e.break_mode = 0;
      e.is_exec_point = 0;
    }
  if (win->handle != nullptr)
    no_content_draw (win);
  tui_margin_draw (win);
}

/* ------------------------------------------------------------------ */
/* Breakpoint marks.  */

int
tui_breakpoint_marks_update (struct tui_window *win, int exec_only)
{
  // Tells the caller whether a mark differs from before, so that an unchanged margin need not be
  // redrawn. Nothing is drawn here.
  int changed = 0;
  for (struct tui_source_element &e : win->source)
    {
      if (exec_only && !e.is_exec_point)
	continue;
      // The bits of all locations that match the row are joined, so one enabled and one disabled
      // breakpoint on a line set both TUI_BP_ENABLED and TUI_BP_DISABLED.
      int mode = 0;
      for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
	{
	  // Breakpoints numbered zero or below get no mark.
	  if (b->number <= 0)
	    continue;
	  for (struct bp_location *loc = b->loc; loc != nullptr;
	       loc = loc->next)
	    {
	      bool match;
	      // Source rows match by full path and line number, disassembly rows by exact address. A
	      // location without a symtab can therefore show up in the disassembly alone.
	      if (win->type == TUI_SRC_WIN)
		match = loc->symtab != nullptr
			&& e.line_or_addr.loa == LOA_LINE
			&& loc->line_number == e.line_or_addr.line_no
			&& win->fullname == symtab_full_path (loc->symtab);
	      else
		match = e.line_or_addr.loa == LOA_ADDRESS
			&& loc->address == e.line_or_addr.addr;
	      if (!match)
		continue;
	      mode |= b->enable_state == bp_disabled ? TUI_BP_DISABLED
						     : TUI_BP_ENABLED;
	      if (b->hit_count > 0)
		mode |= TUI_BP_HIT;
	      if (b->loc != nullptr && b->loc->cond != nullptr)
		mode |= TUI_BP_CONDITIONAL;
	      if (b->type == bp_hardware_breakpoint)
		mode |= TUI_BP_HARDWARE;
	    }
	}
      if (mode != e.break_mode)
	{
	  e.break_mode = mode;
	  changed = 1;
	}
    }
  return changed;
}

void
tui_breakpoint_marks_update_all (void)
{
  for (struct tui_window *win : tui_source_windows)
    if (tui_breakpoint_marks_update (win, 0))
      tui_margin_draw (win);
}

/* ------------------------------------------------------------------ */
/* Updating.  */

int
tui_source_window_update_as_is (struct tui_window *win, struct kezarch *arch,
				struct symtab *s,
				struct tui_line_or_address loa, int quiet)
{
  // The type of the window, not loa.loa, selects the member that is read, so callers may pass a
  // position whose kind is not set. "As is" refers to the horizontal offset, which is kept.
  int ok = win->type == TUI_SRC_WIN ? source_fill (win, s, loa.line_no, quiet)
				    : disasm_fill (win, arch, loa.addr);
  if (!ok)
    {
      tui_source_window_clear (win);
      return 0;
    }
  // A window too low for a single row fills without error but has no rows, and so counts as having
  // no content.
  win->content_in_use = !win->source.empty ();
  // Must come between the fill, which made new elements without marks, and the margin drawing,
  // which shows the marks.
  tui_breakpoint_marks_update (win, 0);
  tui_source_window_draw (win);
  tui_margin_draw (win);
  if (win->type == TUI_SRC_WIN && s != nullptr)
    {
      current_source_location_set (
	s, win->start_line_or_addr.line_no + (int) win->source.size () - 2 > 0
	     ? win->start_line_or_addr.line_no + (int) win->source.size () - 2
	     : 1);
      // Outside the split layout the focus follows the window just filled; disasm_show does the
      // same the other way round.
      if (tui_focus_win == TUI_DISASM_WINDOW
	  && tui_current_layout != SRC_DISASSEM_COMMAND)
	tui_focus_set (TUI_SRC_WINDOW);
    }
  return 1;
}

int
tui_source_window_update (struct tui_window *win, struct kezarch *arch,
			  struct symtab *s, struct tui_line_or_address loa,
			  int quiet)
{
  // A new position starts at the left edge again. Scrolling and resizing call the function below
  // directly to keep the offset.
  win->horizontal_offset = 0;
  return tui_source_window_update_as_is (win, arch, s, loa, quiet);
}

static void
exec_point_set (struct tui_window *win, const tui_line_or_address &loa)
{
  // Unlike the update functions, this one compares the kinds too, so the caller has to set
  // loa.loa.
  if (loa.loa != LOA_LINE && loa.loa != LOA_ADDRESS)
    raise_internal_error (__FILE__, __LINE__, "Type not set for line_or_addr");
  // Moves the mark within the rows already there, without reading the file or decoding again. The
  // margin shows the execution point as well but is not redrawn here; tui_frame_show does that
  // afterwards.
  bool changed = false;
  for (struct tui_source_element &e : win->source)
    {
      int now = tui_loa_equal (e.line_or_addr, loa);
      if (now != e.is_exec_point)
	{
	  e.is_exec_point = now;
	  changed = true;
	}
    }
  if (changed)
    tui_source_window_draw (win);
}

/* ------------------------------------------------------------------ */
/* Disassembly starts.  */

CORE_ADDR
tui_disasm_find_start (struct kezarch *arch, CORE_ADDR pc, int lines)
{
  // A positive LINES counts the instruction at PC as the first, so 1 returns PC itself and 3 the
  // address two instructions on. If a length is not positive, the last address reached is
  // returned.
  if (lines > 0)
    {
      CORE_ADDR last = pc;
      for (int i = 0; i < lines; i++)
	{
	  last = pc;
	  int len = insn_length (arch, pc);
	  if (len <= 0)
	    break;
	  pc += len;
	}
      return last;
    }
  // A negative LINES asks for the address N - 1 instructions before PC; 0 and -1 give PC itself.
  int n = -lines;
  if (n <= 1)
    return pc;
  /* Step back symbol by symbol until N - 1 instructions lie between the
     start and PC (or no symbol is left), then walk forward from there,
     keeping the last N starts.  */
  CORE_ADDR low = pc;
  CORE_ADDR start = pc;
  for (int tries = 0; tries < 64; tries++)
    {
      // Probe N bytes below the lowest start so far, to land in an earlier symbol; 0 is used where
      // the subtraction would wrap. Symbols serve as starting points because instructions of
      // varying length can't be decoded reliably backwards.
      CORE_ADDR probe = low > (CORE_ADDR) n ? low - n : 0;
      struct bound_minimal_symbol msym = minsym_lookup_by_pc (probe);
      if (msym.minsym == nullptr)
	break;
      CORE_ADDR from = bound_minsym_address (msym);
      // No symbol starts lower, so another round would make no progress.
      if (from >= low)
	break;
      start = low = from;
      // Counts the instructions from this start up to PC, no further than needed. One that can't
      // be read ends the count, and the search goes on with an earlier symbol.
      int before = 0;
      for (CORE_ADDR a = start; a < pc && before < n - 1; before++)
	{
	  int len;
	  try
	    {
	      len = insn_length (arch, a);
	    }
	  catch (...)
	    {
	      len = 0;
	    }
	  if (len <= 0)
	    break;
	  a += len;
	}
      if (before >= n - 1)
	break;
    }
  if (start > pc)
    start = pc;
  // Gathers the start of each instruction from START up to, but not including, PC.
  std::vector<CORE_ADDR> ring;
  CORE_ADDR a = start;
  while (a < pc)
    {
      ring.push_back (a);
      int len;
      try
	{
	  len = insn_length (arch, a);
	}
      catch (...)
	{
	  break;
	}
      if (len <= 0)
	break;
      a += len;
    }
  // Empty if no symbol was found below PC, as START is then still PC.
  if (ring.empty ())
    return pc;
  // With fewer than N starts the first is the best there is; with exactly N - 1 it is also the one
  // asked for.
  if ((int) ring.size () < n)
    return ring.front ();
  // With 10 starts and N = 3 this is ring[8], two instructions before PC, as ring[9] is the one
  // right before it.
  return ring[ring.size () - n + 1 > 0 ? ring.size () - n + 1 : 0];
}

int
tui_disasm_start_address (struct kezarch **arch, CORE_ADDR *addr)
{
  // The position of the frame shown last wins. Without one, the first of the usual entry symbols
  // that exists is taken, with the architecture of its objfile if it has one. When none exists,
  // *ADDR is 0 and the result 0, but *ARCH is still set.
  if (tui_locator.locator.arch != nullptr && tui_locator.locator.addr != 0)
    {
      *arch = tui_locator.locator.arch;
      *addr = tui_locator.locator.addr;
      return 1;
    }
  *arch = current_arch ();
  for (const char *name : { "main", "MAIN", "_start" })
    {
      struct bound_minimal_symbol msym = minsym_lookup_name (name);
      if (msym.minsym != nullptr)
	{
	  *addr = bound_minsym_address (msym);
	  if (msym.objfile != nullptr)
	    *arch = objfile_arch (msym.objfile);
	  return 1;
	}
    }
  *addr = 0;
  return 0;
}

// With -2 the search yields the instruction right before ADDR, or ADDR itself if no earlier one
// can be found.
void
tui_disassembly_start_address (struct kezarch *arch, CORE_ADDR *start,
			       CORE_ADDR addr)
{
  *start = tui_disasm_find_start (arch, addr, -2);
}

static CORE_ADDR
frame_low_address (struct kezarch *arch, CORE_ADDR pc)
{
  // Places PC about halfway down: a viewport of 24 rows gives N = 12 and so up to 11 instructions
  // above it.
  int n = tui_default_viewport_height (TUI_DISASSEM_WIN, DISASSEM_COMMAND) / 2;
  CORE_ADDR low = tui_disasm_find_start (arch, pc, -n);
  const char *name;
  CORE_ADDR fstart, fend;
  // Don't start the listing in the function before, even if that leaves PC nearer to the top.
  if (pc_function_bounds (pc, &name, &fstart, &fend) && low < fstart)
    low = fstart;
  return low;
}

/* ------------------------------------------------------------------ */
/* Showing positions.  */

static void
disasm_show (struct kezarch *arch, CORE_ADDR addr)
{
  // Adding the window to the layout may be what creates it, so the pointer is tested afterwards.
  tui_window_add_to_layout (TUI_DISASSEM_WIN);
  if (TUI_DISASM_WINDOW == nullptr)
    return;
  struct tui_line_or_address loa;
  loa.loa = LOA_ADDRESS;
  loa.addr = addr;
  tui_source_window_update (TUI_DISASM_WINDOW, arch, nullptr, loa, 0);
  if (tui_current_layout != SRC_DISASSEM_COMMAND
      && tui_focus_win == TUI_SRC_WINDOW)
    tui_focus_set (TUI_DISASM_WINDOW);
}

void
tui_show_disassembly_at (struct kezarch *arch, CORE_ADDR addr)
{
  disasm_show (arch, addr);
}

static void
source_show_line (struct symtab *s, int line)
{
  // Unlike disasm_show, this doesn't bring up the window; a caller that wants it visible must add
  // it to the layout first.
  if (TUI_SRC_WINDOW == nullptr || !TUI_SRC_WINDOW->is_visible)
    return;
  struct tui_line_or_address loa;
  loa.line_no = line;
  tui_source_window_update (TUI_SRC_WINDOW, nullptr, s, loa, 0);
}

void
tui_source_windows_show_addr (struct kezarch *arch, CORE_ADDR addr)
{
  // No address: both kinds of window are emptied and the layout is left alone.
  if (addr == 0)
    {
      for (struct tui_window *win : tui_source_windows)
	tui_source_window_clear (win);
      return;
    }
  struct symtab_and_line sal = find_pc_line (addr, 0);
  switch (tui_current_layout)
    {
    case DISASSEM_COMMAND:
    case DISASSEM_DATA_COMMAND:
      disasm_show (arch, addr);
      break;
    case SRC_DISASSEM_COMMAND:
      disasm_show (arch, addr);
      source_show_line (sal.symtab, sal.line > 0 ? sal.line : 1);
      tui_status_line_set_file (
	sal.symtab != nullptr ? symtab_full_path (sal.symtab) : "?");
      break;
    default:
      if (TUI_SRC_WINDOW != nullptr)
	TUI_SRC_WINDOW->horizontal_offset = 0;
      source_show_line (sal.symtab, sal.line > 0 ? sal.line : 1);
      break;
    }
}

void
tui_source_windows_show_line (struct symtab *s, int line)
{
  CORE_ADDR pc = 0;
  switch (tui_current_layout)
    {
    case DISASSEM_COMMAND:
    case DISASSEM_DATA_COMMAND:
      // These layouts show no source, so the line must be turned into an address. A line for which
      // none is found leaves the windows as they are.
      if (s != nullptr && symtab_line_to_pc (s, line, &pc))
	tui_source_windows_show_addr (
	  s->objfile != nullptr ? objfile_arch (s->objfile) : current_arch (),
	  pc);
      break;
    default:
      source_show_line (s, line);
      // In the split layout the source is shown even if the line has no address; just the
      // disassembly is left where it was.
      if (tui_current_layout == SRC_DISASSEM_COMMAND && s != nullptr
	  && symtab_line_to_pc (s, line, &pc))
	disasm_show (s->objfile != nullptr ? objfile_arch (s->objfile)
					   : current_arch (),
		     pc);
      break;
    }
}

void
tui_show_source_at (const char *full_name, int line)
{
  /* The listing made its file the current source file.  */
  struct symtab *s = current_source_location ().symtab;
  // Look the file up by name just when the current source file is a different one.
  if (s != nullptr && strcmp (symtab_full_path (s), full_name) != 0)
    s = symtab_lookup_by_name (full_name);
  // Has to come first, as source_show_line does nothing while the window is not visible.
  tui_window_add_to_layout (TUI_SRC_WIN);
  if (s != nullptr)
    tui_source_windows_show_line (s, line);
}

/* ------------------------------------------------------------------ */
/* The status line.  */

void
tui_status_line_set_file (const char *full_name)
{
  tui_locator.locator.full_name = full_name != nullptr ? full_name : "";
  tui_status_line_show ();
}

static std::string
left (const std::string &text, int width)
{
  // Pads on the right but does not shorten; callers cut the text themselves where it may be too
  // long.
  std::string s = text;
  if ((int) s.size () < width)
    s.resize (width, ' ');
  return s;
}

std::string
tui_status_line_text (void)
{
  const struct tui_locator_element &loc = tui_locator.locator;
  int w = tui_term_width;
  std::string proc = thread_id_equal (inferior_ptid, null_ptid)
		       ? "No process"
		       : target_ptid_to_string (inferior_ptid);
  std::string target = target_shortname_current ();
  std::string line
    = loc.line_no <= 0 ? "??" : string_printf ("%d", loc.line_no);
  std::string pc
    = loc.arch == nullptr ? "??" : format_target_address (loc.arch, loc.addr);
  int target_width = std::min ((int) target.size (), 10);
  int proc_width = std::min ((int) proc.size (), 14);
  int line_width = std::max ((int) line.size (), 4);
  int pc_width = (int) pc.size ();
  int single_key = tui_key_mode == TUI_SINGLE_KEY_MODE;
  // ROOM is what remains for the function name. On 80 columns, a target of 6, a process of 14, a
  // line of 4 and a PC of 18 characters leave 80 - 42 - 19 = 19. The "(SingleKey) " text takes 12
  // more, which leaves 7; giving up the target and its blank then brings ROOM to 14, and the other
  // parts stay.
  int room = w - target_width - proc_width - line_width - pc_width - 19
	     - (single_key ? 12 : 0);
  /* Give up the other parts one after the other, each only when the
     ones before did not make room enough for the name.  */
  if (room < 12)
    {
      room += target_width + 1;
      target_width = 0;
      if (room < 12)
	{
	  room += proc_width + 1;
	  proc_width = 0;
	  if (room <= 12)
	    {
	      // The added constants stand for the label and blank that disappear with a part: 5 for
	      // the PC, 7 for "Line: " and its blank.
	      room += pc_width + 5;
	      pc_width = 0;
	      if (room < 0)
		{
		  room += line_width + 7;
		  line_width = 0;
		  if (room < 0)
		    room = 0;
		}
	    }
	}
    }

  std::string s;
  if (target_width > 0)
    s += left (target.substr (0, target_width), target_width) + " ";
  if (proc_width > 0)
    s += left (proc.substr (0, proc_width), proc_width) + " ";
  if (single_key)
    s += "(SingleKey) ";
  if (room > 0)
    {
      s += "In: ";
      // Both branches use ROOM + 1 columns. With ROOM 19, a name of 30 characters is cut to 18 and
      // marked with '*'.
      if ((int) loc.proc_name.size () > room)
	s += loc.proc_name.substr (0, room - 1) + "* ";
      else
	s += left (loc.proc_name, room) + " ";
    }
  if (line_width > 0)
    s += "Line: " + left (line, line_width) + " ";
  if (pc_width > 0)
    s += "PC: " + pc;
  // On a very narrow terminal the remaining parts can still be too long. Padding to the full width
  // afterwards lets the highlight cover the whole line.
  if ((int) s.size () > w)
    s.resize (w > 0 ? w : 0);
  return left (s, w);
}

void
tui_status_line_show (void)
{
  if (tui_locator.handle == nullptr || !tui_locator.is_visible)
    return;
  std::string text = tui_status_line_text ();
  wmove (tui_locator.handle, 0, 0);
  wattron (tui_locator.handle, A_STANDOUT);
  waddnstr (tui_locator.handle, text.c_str (), (int) text.size ());
  wattroff (tui_locator.handle, A_STANDOUT);
  wclrtoeol (tui_locator.handle);
  wrefresh (tui_locator.handle);
  wmove (tui_locator.handle, 0, 0);
  tui_locator.content_in_use = 1;
}

/* ------------------------------------------------------------------ */
/* Frames.  */

void
tui_frame_show (struct stack_frame *frame)
{
  // A reference into the shared locator. It is brought up to date before the windows are handled,
  // because the fills take the execution point from it.
  struct tui_locator_element &loc = tui_locator.locator;
  if (frame == nullptr)
    {
      // Without a frame the old position must go too, or a later fill would still mark it as the
      // execution point.
      loc = tui_locator_element ();
      tui_status_line_show ();
      for (struct tui_window *win : tui_source_windows)
	tui_source_window_clear (win);
      return;
    }
  struct symtab_and_line sal = find_frame_sal (frame);
  CORE_ADDR pc;
  struct kezarch *arch = frame_get_arch (frame);
  if (get_frame_pc_if_available (frame, &pc))
    {
      struct ui_file *m = tui_stream_new_string (0);
      std::string name;
      try
	{
	  // A failure here is swallowed and leaves the name empty or partial, so that the windows
	  // still get updated; the stream is deleted in either case.
	  print_address_symbolic_form (arch, pc, m, asm_demangle, "");
	  name = tui_stream_text (m);
	}
      catch (...)
	{
	}
      stream_delete (m);
      // Reduces the symbolic form to the bare function name: "<main+4>" loses the '<', is cut at
      // '>' to "main+4" and at '+' to "main". With arguments, "<foo(int)+16>" is cut at the '(' to
      // "foo".
      if (!name.empty () && name[0] == '<')
	name.erase (0, 1);
      if (name.size () > 255)
	name.resize (255);
      size_t cut = name.find ('(');
      if (cut == std::string::npos)
	cut = name.find ('>');
      if (cut != std::string::npos)
	name.resize (cut);
      cut = name.find ('+');
      if (cut != std::string::npos)
	name.resize (cut);
      loc.arch = arch;
      loc.full_name
	= sal.symtab != nullptr ? symtab_full_path (sal.symtab) : "??";
      loc.proc_name = name;
      loc.line_no = sal.line;
      loc.addr = pc;
    }
  else
    {
      loc.arch = arch;
      loc.full_name = "??";
      loc.proc_name = "<unavailable>";
      loc.line_no = sal.line;
      // Address 0 makes the loop below clear the disassembly window, unless 0 is among the
      // addresses it shows.
      loc.addr = 0;
    }
  tui_status_line_show ();

  for (struct tui_window *win : tui_source_windows)
    {
      if (win->type == TUI_SRC_WIN)
	{
	  int vh = win->viewport_height;
	  int start = loc.line_no - vh / 2 + 1;
	  if (start < 1)
	    start = 1;
	  int first = win->start_line_or_addr.line_no;
	  bool shown = win->content_in_use && win->fullname == loc.full_name
		       && loc.line_no >= first
		       && loc.line_no < first + (int) win->source.size () - 2;
	  struct tui_line_or_address l;
	  l.loa = LOA_LINE;
	  l.line_no = loc.line_no;
	  if (shown)
	    exec_point_set (win, l);
	  else if (sal.symtab != nullptr)
	    {
	      struct tui_line_or_address s;
	      s.line_no = start;
	      // Quiet, so that a source file that can't be opened does not print an error each time a
	      // frame is shown.
	      tui_source_window_update (win, arch, sal.symtab, s, 1);
	    }
	  else
	    tui_source_window_clear (win);
	}
      else
	{
	  CORE_ADDR p = loc.addr;
	  struct tui_line_or_address l;
	  l.loa = LOA_ADDRESS;
	  l.addr = p;
	  bool shown = false;
	  // The same rule as for source: an address on one of the last two rows counts as out of view.
	  if (win->content_in_use)
	    for (size_t i = 0; i + 2 < win->source.size (); i++)
	      if (win->source[i].line_or_addr.loa == LOA_ADDRESS
		  && win->source[i].line_or_addr.addr == p)
		shown = true;
	  if (shown)
	    exec_point_set (win, l);
	  else if (p != 0)
	    {
	      struct tui_line_or_address s;
	      s.loa = LOA_ADDRESS;
	      s.addr = frame_low_address (arch, p);
	      tui_source_window_update (win, arch, nullptr, s, 1);
	    }
	  else
	    tui_source_window_clear (win);
	}
      // Needed for the branch that just moved the mark, since exec_point_set leaves the margin
      // alone.
      tui_breakpoint_marks_update (win, 0);
      tui_margin_draw (win);
    }
}

void
tui_main_show (void)
{
  if (tui_source_windows.empty ())
    return;
  struct kezarch *arch;
  CORE_ADDR addr;
  // With no frame position and no entry symbol the windows stay as they are.
  if (tui_disasm_start_address (&arch, &addr))
    {
      tui_source_windows_show_addr (arch, addr);
      struct symtab_and_line sal = find_pc_line (addr, 0);
      tui_status_line_set_file (
	sal.symtab != nullptr ? symtab_full_path (sal.symtab) : "??");
    }
}

/* ------------------------------------------------------------------ */
/* Scrolling.  */

void
tui_scroll_source_vertical (int forward, int count)
{
  struct tui_window *win = TUI_SRC_WINDOW;
  if (win == nullptr || !win->content_in_use)
    return;
  struct symtab *s = win->symtab;
  if (s == nullptr)
    s = current_source_location ().symtab;
  if (s == nullptr)
    return;
  // Read just to learn the number of lines, which limits scrolling forward.
  std::vector<std::string> lines;
  if (!source_file_lines (symtab_full_path (s), &lines))
    return;
  int first = win->start_line_or_addr.line_no;
  if (forward)
    {
      if (first + count <= (int) lines.size ())
	first += count;
    }
  else
    {
      first -= count;
      if (first < 1)
	first = 1;
    }
  struct tui_line_or_address loa;
  loa.line_no = first;
  tui_source_window_update_as_is (win, nullptr, s, loa, 0);
}

void
tui_scroll_disasm_vertical (int forward, int count)
{
  struct tui_window *win = TUI_DISASM_WINDOW;
  if (win == nullptr || !win->content_in_use || win->arch == nullptr)
    return;
  // One more than COUNT, because tui_disasm_find_start counts the starting instruction itself: a
  // COUNT of 1 passes 2 or -2 and moves by one instruction.
  CORE_ADDR start
    = tui_disasm_find_start (win->arch, win->start_line_or_addr.addr,
			     forward ? count + 1 : -(count + 1));
  struct tui_line_or_address loa;
  loa.loa = LOA_ADDRESS;
  loa.addr = start;
  tui_source_window_update_as_is (win, win->arch, nullptr, loa, 0);
}

void
tui_scroll_horizontal (struct tui_window *win, int left_dir, int count)
{
  if (!tui_is_source_like (win) || !win->content_in_use)
    return;
  // Scrolling left moves the text to the left, so the offset grows. It has no upper limit; past
  // the end of a line tui_expand_line returns an empty string.
  if (left_dir)
    win->horizontal_offset += count;
  else
    {
      win->horizontal_offset -= count;
      if (win->horizontal_offset < 0)
	win->horizontal_offset = 0;
    }
  struct symtab *s = win->type == TUI_SRC_WIN ? win->symtab : nullptr;
  tui_source_window_update_as_is (win, win->arch, s, win->start_line_or_addr,
				  0);
}

/* Redraw a source-like window after its size changed.  */
void
tui_source_window_redraw_at_size (struct tui_window *win)
{
  // Filled again and not just redrawn, since the number of rows and the cut of each line depend on
  // the size. A window without content gets a new chance through the selected frame.
  if (win->content_in_use)
    {
      struct symtab *s = win->type == TUI_SRC_WIN ? win->symtab : nullptr;
      tui_source_window_update_as_is (win, win->arch, s,
				      win->start_line_or_addr, 1);
    }
  else if (frames_available ())
    tui_frame_show (get_selected_frame (nullptr));
  else
    tui_source_window_clear (win);
  tui_status_line_show ();
}

/* ------------------------------------------------------------------ */

static void
update_command (char *, int from_tty)
{
  // Goes through the ordinary command, so the innermost frame also becomes the selected one.
  char cmd[] = "frame 0";
  run_command_line (cmd, from_tty);
}

void
_initialize_tui_stack (void)
{
  install_top_cmd ("update", COMMAND_TUI, update_command,
		   "Update the source window and locator to display the "
		   "current execution point.\n");
}
