/* Listing commands of the stopped program's registers.  */

#include "defs.h"
#include "init.h"
#include "infcmd.h"
#include "frame.h"
#include "kezarch.h"
#include "regcache.h"
#include "reggroups.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"
#include "cli/cli-decode.h"

struct cmd_list_element *unset_commands;

/* "unset" alone.  */
static void
unset_command (char *, int)
{
  stdout_printf ("\"unset\" must be followed by the name of an unset "
		 "subcommand.\n");
  print_cmd_help_list (unset_commands, "unset ", COMMAND_NONE,
		       stdout_stream);
}

/* "info float": the architecture's own printer, else every register of
   the float group.  */
static void
float_info_command (char *args, int)
{
  if (!target_any_has_registers ())
    raise_error ("The program has no registers now.");
  struct stack_frame *frame = get_selected_frame (nullptr);
  struct kezarch *arch = frame_get_arch (frame);

  if (kezarch_print_float_info_p (arch))
    {
      kezarch_print_float_info (arch, stdout_stream, frame, args);
      return;
    }

  int printed = 0;
  int total = kezarch_num_regs (arch) + kezarch_num_pseudo_regs (arch);
  for (int regnum = 0; regnum < total; regnum++)
    if (kezarch_register_reggroup_p (arch, regnum, float_reggroup))
      {
	printed = 1;
	kezarch_print_registers_info (arch, stdout_stream, frame, regnum, 1);
      }
  if (!printed)
    stdout_printf_paged ("No floating-point info available for this "
			 "processor.\n");
}

void
_initialize_infcmd (void)
{
  install_prefix_cmd ("unset", COMMAND_SUPPORT, unset_command,
		      "Remove settings made by some \"set\" commands.",
		      &unset_commands, "unset ", 0, &top_commands);
  install_info_cmd ("float", float_info_command,
		    "Print the status of the floating-point unit.\n"
		    "The argument, when given, is handed to the "
		    "architecture's printer.");
}
