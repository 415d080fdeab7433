/* libFuzzer harness of the machine interface's input: the command line
   parser (token, command name, global options, c-string arguments and
   their escapes), the commands' option reader and the print-values
   argument, and the dispatch of a parsed line to the argument checking
   of the commands that only look, with no program loaded.

   The input's first byte chooses what is done (bit 0: parsing, or
   dispatching), the option reader's mode (bit 1: strict or lenient) and
   the interface version of the output (bits 2 and 3, modulo three: 1, 2
   or 3); the rest is one line as a front end sends it, without its line
   end.  Inputs holding a NUL or a line end are skipped: the line reader
   never hands those to the parser.

   Parsing: the line is parsed; the arguments of a command of the table
   are read with the option reader against a table of options with and
   without values, the first operand is read as a print-values argument
   and the whole as the arguments of a command that takes none.

   Dispatching: the line is parsed first, and only a command of the list
   below goes to the command executor, which parses it again, applies its
   global options and runs the command.  The list holds the commands that
   read their arguments and then look at the (absent) program, its
   symbols, its frames or its variable objects; commands that run or
   resume programs, write memory, registers or files, load files, change
   the working directory or the environment, connect to targets, create
   breakpoints, variable objects or trace state variables, leave the
   interface or run console commands are never dispatched.  Every error
   is caught and reported as an error record, the expected outcome of
   most inputs.

   With KEZ_FUZZ_ECHO set in the environment, each line and the records
   it produced are shown on standard error.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "mi/mi-cmds.h"
#include "mi/mi-main.h"
#include "mi/mi-out.h"
#include "mi/mi-parse.h"
#include "top.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize (int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t *data, size_t size);

namespace
{

/* The commands that may be dispatched.  Left out for now besides those
   above: -break-delete, -break-disable and -break-enable, whose number
   lists report every number of a range that names no breakpoint ("No
   breakpoint number 3." and 4. for "3-4"), so that a range such as
   "1-1000000000" writes a billion lines; bounding that would change
   what those commands print for every range.  */
const char *const dispatched[] = {
  "ada-task-info",
  "break-after",
  "break-commands",
  "break-condition",
  "break-info",
  "break-list",
  "break-passcount",
  "data-disassemble",
  "data-list-changed-registers",
  "data-list-register-names",
  "data-list-register-values",
  "data-read-memory",
  "data-read-memory-bytes",
  "enable-timings",
  "environment-pwd",
  "file-list-exec-source-file",
  "file-list-exec-source-files",
  "info-ada-exceptions",
  "info-kez-mi-command",
  "inferior-tty-show",
  "kez-show",
  "kez-version",
  "list-features",
  "list-target-features",
  "stack-info-depth",
  "stack-info-frame",
  "stack-list-arguments",
  "stack-list-frames",
  "stack-list-locals",
  "stack-list-variables",
  "stack-select-frame",
  "symbol-list-lines",
  "thread-info",
  "thread-list-ids",
  "thread-select",
  "trace-find",
  "trace-frame-collected",
  "trace-list-variables",
  "trace-status",
  "var-assign",
  "var-delete",
  "var-evaluate-expression",
  "var-info-expression",
  "var-info-num-children",
  "var-info-path-expression",
  "var-info-type",
  "var-list-children",
  "var-set-format",
  "var-set-frozen",
  "var-set-update-range",
  "var-show-attributes",
  "var-show-format",
  "var-update",
};

bool
is_dispatched (const char *name)
{
  for (const char *d : dispatched)
    if (strcmp (d, name) == 0)
      return true;
  return false;
}

/* Options of the kinds the commands use: flags and options with a
   value, one-letter and long names.  */
const struct mi_option options[] = {
  { "a", 1, 0 },      { "c", 2, 1 },	      { "f", 3, 0 },
  { "i", 4, 1 },      { "-no-values", 5, 0 }, { "-all-values", 6, 0 },
  { "thread", 7, 1 }, { "o", 8, 1 },	      { "-", 9, 0 },
  { nullptr, 0, 0 },
};

struct ui_out *uiouts[3];
bool echo;

/* Read the arguments of CMD with the option reader, as the commands
   do, and the first operand as a print-values argument.  */
void
read_options (struct mi_parsed_command *cmd, bool strict)
{
  if (cmd->argv == nullptr)
    return;
  int index = 0;
  char *value = nullptr;
  test_run_caught ([&] () {
    for (;;)
      {
	int opt = strict ? mi_getopt_strict ("-fuzz", cmd->argc, cmd->argv,
					     options, &index, &value)
			 : mi_getopt_lenient ("-fuzz", cmd->argc, cmd->argv,
					      options, &index, &value);
	if (opt < 0)
	  break;
	if (value != nullptr)
	  (void) strlen (value);
      }
  });
  if (index < cmd->argc)
    test_run_caught ([&] () { mi_parse_print_values_arg (cmd->argv[index]); });
  test_run_caught (
    [&] () { mi_check_no_args ("-fuzz", cmd->argc, cmd->argv); });
}

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  test_arch::setup ();
  /* Program space 1 with inferior 1, as the debugger starts with.  */
  test_target::spaces_setup ();
  struct kezarch *arch = test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX);
  if (arch == nullptr)
    abort ();
  set_target_kezarch (arch);
  language_select (language_c);
  mi_command_table_build ();
  confirm_enabled = 0;
  for (int i = 0; i < 3; i++)
    uiouts[i] = mi_output_new (i + 1);
  mi_raw_output = membuf_stream_new ();
  echo = getenv ("KEZ_FUZZ_ECHO") != nullptr;
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  unsigned selector;
  std::string line;
  if (!test_fuzz_line (data, size, &selector, &line))
    return 0;
  bool dispatch = (selector & 1) != 0;
  bool strict = (selector & 2) != 0;
  struct ui_out *uiout = uiouts[((selector >> 2) & 3) % 3];

  char *token = nullptr;
  struct mi_parsed_command *cmd = nullptr;
  std::string message;
  struct exception_record rec = test_run_caught (
    [&] () { cmd = mi_parse_line (line.c_str (), &token); }, &message);
  mem_free (token);

  std::string records;
  if (rec.reason == 0 && cmd->kind == MI_COMMAND)
    {
      if (!dispatch)
	read_options (cmd, strict);
      else if (is_dispatched (cmd->command))
	{
	  struct ui_out *saved = current_uiout;
	  current_uiout = uiout;
	  test_run_caught ([&] () { mi_execute_line (line.c_str (), 0); });
	  current_uiout = saved;
	  mi_output_clear (uiout);
	  char *text = stream_collect_text (mi_raw_output, nullptr);
	  records = text;
	  mem_free (text);
	  stream_rewind (mi_raw_output);
	}
    }
  mi_parsed_command_free (cmd);

  std::string err = test_stderr_take ();
  std::string out = test_stdout_take ();
  if (echo)
    fprintf (stderr, "%s%s\n%s%s%s%s\n",
	     dispatch ? "dispatch: " : "parse: ", line.c_str (),
	     message.empty () ? "" : "error: ", message.c_str (),
	     records.c_str (), (out + err).c_str ());
  return 0;
}
