/* The text user interface: what the core asks of it.  */
#ifndef KEZ_TUI_TUI_H
#define KEZ_TUI_TUI_H

#include "defs.h"

enum tui_win_type
{
  TUI_SRC_WIN = 0,
  TUI_DISASSEM_WIN = 1,
  TUI_DATA_WIN = 2,
  TUI_CMD_WIN = 3,
};

/* Set while the curses text user interface is shown.  */
extern int tui_active;

/* 1 with the command window's size when the text user interface is active
   and has one, else 0.  */
int tui_command_window_size (int *width, int *height);
/* The address from which the disassembly window starts so that ADDR is
   visible.  */
void tui_disassembly_start_address (struct kezarch *arch, CORE_ADDR *start,
				    CORE_ADDR addr);
/* While the text user interface is active and TEXT names a register
   layout ("$regs", "$gregs", "$fregs", "$sregs"): change the layout and
   answer 1.  Otherwise 0 (the display command goes on).  */
int tui_display_layout_try (const char *text);
/* Show the disassembly window from ADDR.  */
void tui_show_disassembly_at (struct kezarch *arch, CORE_ADDR addr);
/* Whether the window of kind TYPE is shown; false while the text user
   interface is off.  */
int tui_window_is_visible (enum tui_win_type type);

#endif
