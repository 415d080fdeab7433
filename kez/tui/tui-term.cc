/* What the text user interface needs of the terminal's description.
   Kept apart: the description's header defines names as macros.  */
#include "tui/tui-data.h"
#include "utils.h"

#include <cstdlib>
#include <unistd.h>
#include <curses.h>
#include <term.h>

const char *
tui_term_name (void)
{
  const char *term = getenv ("TERM");
  return term != nullptr ? term : "<unset>";
}

void
tui_terminal_check (void)
{
  int err = 0;
  TERMINAL *saved = cur_term;
  if (setupterm (nullptr, STDOUT_FILENO, &err) != OK)
    {
      set_curterm (saved);
      raise_error ("Cannot enable the TUI: error opening terminal "
		   "[TERM=%s]",
		   tui_term_name ());
    }
  const char *cup = tigetstr ("cup");
  bool addressable = cup != nullptr && cup != (const char *) -1;
  del_curterm (set_curterm (saved));
  if (!addressable)
    raise_error ("Cannot enable the TUI: terminal doesn't support cursor "
		 "addressing [TERM=%s]",
		 tui_term_name ());
}
