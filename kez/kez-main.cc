/* The program entry.  */
#include "main.h"

// Starts the debugger with the command line and the "console" interpreter, and returns its result
// as the exit status.
int
main (int argc, char **argv)
{
  struct startup_args args;
  args.argc = argc;
  args.argv = argv;
  args.interpreter_name = "console";
  return debugger_run (&args);
}
