/* DWARF locations as values, entry values of parameters and tail-call
   chains.  */

#include "dwarf2loc.h"
#include "utils.h"
#include "cli/cli-cmds.h"
#include "cli/cli-decode.h"

unsigned int entry_value_debug_level = 0;

static void
show_entry_values_debug (struct ui_file *file, int, struct cmd_list_element *,
			 const char *value)
{
  stream_printf (file,
		 "Entry values and tail call frames debugging is %s.\n",
		 value);
}

void _initialize_dwarf2loc (void);
void
_initialize_dwarf2loc (void)
{
  install_setshow_zuinteger_cmd ("entry-values", COMMAND_MAINTENANCE,
				 &entry_value_debug_level,
				 "Set entry values and tail call frames "
				 "debugging.",
				 "Show entry values and tail call frames "
				 "debugging.",
				 "When non-zero, the process of determining "
				 "parameter values from function entry point "
				 "and tail call frames will be printed.",
				 nullptr, show_entry_values_debug,
				 &set_debug_commands, &show_debug_commands);
}
