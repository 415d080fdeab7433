/* Catchpoints: the "catch" and "tcatch" commands and the catchpoint
   kinds that stop the program at events rather than at addresses.  */
#ifndef KEZ_BREAK_CATCH_H
#define KEZ_BREAK_CATCH_H

#include "defs.h"

/* Add the subcommand NAME under both "catch" and "tcatch", each with
   HANDLER, COMPLETER (or none) and its context value (CATCH_CONTEXT,
   TCATCH_CONTEXT), read back with catch_context.  */
void catch_command_add (const char *name, const char *doc,
			cmd_dispatch_ftype *handler,
			completer_ftype *completer, int catch_context,
			int tcatch_context);
/* The context value of a catch subcommand: 1 under "tcatch" for every
   subcommand other than fork and vfork.  */
int catch_context (struct cmd_list_element *c);

/* When the text at *CURSOR is "if" and white space, the condition after
   it (the rest of the line, newly allocated) with *CURSOR at the end;
   otherwise null and *CURSOR unchanged.  */
char *condition_clause_parse (const char **cursor);

/* A catchpoint on libraries loaded (IS_LOAD) or unloaded whose name
   matches the POSIX regular expression ARG (empty or null: every
   library).  */
void library_catchpoint_create (const char *arg, int is_load, int temporary,
				int enabled);

/* The report of a library event: what the last event of the current
   program space added and removed, after the "Stopped due to shared
   library event" line unless IS_CATCHPOINT (a library catchpoint prints
   its own heading).  */
void print_library_event (int is_catchpoint);

/* Whether B is a C++ exception catchpoint: a code breakpoint by its
   type, listed as a catchpoint.  */
int is_exception_catchpoint (const struct breakpoint *b);

/* Whether the current inferior catches any system call, and whether an
   enabled system-call catchpoint catches NUMBER.  */
int syscall_catch_enabled (void);
int syscall_number_caught (int number);

/* The signal a command names by number: the numbers 1 to 15 are the
   debugger's own signal numbers, whatever the host calls them; any
   other number is an error.  */
int signal_from_command (LONGEST num);

#endif
