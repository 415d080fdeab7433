/* The commands of the second scripting language, which this debugger has
   no interpreter for: they parse, so that command files mentioning them
   can be read, and each says that the language is not available.  */
#include "defs.h"
#include "init.h"
#include "utils.h"
#include "cleanups.h"
#include "ui-file.h"
#include "cli/cli-decode.h"
#include "command-execute.h"
#include "command-lines.h"
#include "cli/cli-setshow.h"

// Registers the quillon commands and their set, show and info prefixes. The prompt command and an
// expression given on the command line both end in an error, while a bare "quillon" builds a
// command block and runs it. The three lists here are filled at start-up by _initialize_quillon,
// and the prefix handlers print from them. The print-stack setting is kept in a static pointer
// that the set and show lists share.
static struct cmd_list_element *set_quillon_commands;
static struct cmd_list_element *show_quillon_commands;
static struct cmd_list_element *info_quillon_commands;

static const char quillon_print_none[] = "none";
static const char quillon_print_full[] = "full";
static const char quillon_print_message[] = "message";
// The choices for the enum setting, closed by a null pointer as the end mark. The mode below
// starts out pointing at one of these same arrays.
static const char *const quillon_print_enums[] = {
  quillon_print_none,
  quillon_print_full,
  quillon_print_message,
  nullptr,
};
static const char *quillon_print_stack_mode = quillon_print_message;

// Passes a null argument through, so callers test for null before looking at the first character.
// An argument of blanks alone comes back as a pointer to its terminating null, which the callers
// treat like no argument.
static const char *
skip_blanks (const char *arg)
{
  while (arg != nullptr && (*arg == ' ' || *arg == '\t'))
    arg++;
  return arg;
}

[[noreturn]] static void
raise_quillon_unsupported (void)
{
  raise_error ("Quillon scripting is not supported in this copy of KEZ.");
}

static void
quillon_repl_command (char *arg, int)
{
  const char *rest = skip_blanks (arg);
  // An argument gets its own complaint first; otherwise control falls to the general error, so
  // this command has no normal return.
  if (rest != nullptr && *rest != '\0')
    raise_error ("quillon-repl currently does not take any arguments.");
  raise_quillon_unsupported ();
}

static void
quillon_command (char *arg, int)
{
  const char *rest = skip_blanks (arg);
  if (rest != nullptr && *rest != '\0')
    raise_quillon_unsupported ();
  struct command_line *block = control_command_build (control_quillon, "");
  // Registered before the block runs, so that the block has an owner if running it raises an
  // error; on the normal path cleanup_run_to frees it.
  struct cleanup *mark = cleanup_push_free_command_lines (&block);
  control_command_run_untraced (block);
  cleanup_run_to (mark);
}

static void
set_quillon (char *, int)
{
  print_cmd_help_list (set_quillon_commands, "set quillon ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_quillon (char *, int from_tty)
{
  print_show_list (show_quillon_commands, from_tty, "");
}

static void
info_quillon (char *, int)
{
  stdout_printf ("\"info quillon\" must be followed by the name of an info "
		 "command.\n");
  print_cmd_help_list (info_quillon_commands, "info quillon ", COMMAND_NONE,
		       stdout_stream);
}

void
_initialize_quillon (void)
{
  install_top_cmd ("quillon-repl", COMMAND_OBSCURE, quillon_repl_command,
		   "Start a Quillon interactive prompt.\n\n"
		   "Quillon scripting is not supported in this copy of KEZ.\n"
		   "This command is only a placeholder.");
  install_top_alias ("qr", "quillon-repl", COMMAND_OBSCURE, 1);
  install_top_cmd ("quillon", COMMAND_OBSCURE, quillon_command,
		   "Evaluate a Quillon expression.\n\n"
		   "Quillon scripting is not supported in this copy of KEZ.\n"
		   "This command is only a placeholder.");
  install_top_alias ("qu", "quillon", COMMAND_OBSCURE, 1);

  install_prefix_cmd ("quillon", COMMAND_OBSCURE, set_quillon,
		      "Prefix command for Quillon preference settings.",
		      &set_quillon_commands, "set quillon ", 0, &set_commands);
  add_alias_cmd ("qu", "quillon", COMMAND_OBSCURE, 1, &set_commands);
  install_prefix_cmd ("quillon", COMMAND_OBSCURE, show_quillon,
		      "Prefix command for Quillon preference settings.",
		      &show_quillon_commands, "show quillon ", 0,
		      &show_commands);
  add_alias_cmd ("qu", "quillon", COMMAND_OBSCURE, 1, &show_commands);
  install_prefix_cmd ("quillon", COMMAND_OBSCURE, info_quillon,
		      "Prefix command for Quillon info displays.",
		      &info_quillon_commands, "info quillon ", 0,
		      &info_commands);
  add_alias_cmd ("qu", "quillon", COMMAND_OBSCURE, 1, &info_commands);

  // The setting goes into the lists given to the set and show prefixes above, so it is reached as
  // "set quillon print-stack" and "show quillon print-stack".
  install_setshow_enum_cmd (
    "print-stack", COMMAND_NONE, quillon_print_enums,
    &quillon_print_stack_mode,
    "Set mode for Quillon exception printing on error.",
    "Show the mode of Quillon exception printing on "
    "error.",
    "none  == no stack or message will be printed.\n"
    "full == a message and a stack will be printed.\n"
    "message == an error message without a stack will "
    "be printed.",
    nullptr, nullptr, &set_quillon_commands, &show_quillon_commands);
}
