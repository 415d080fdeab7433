/* What the layers below the top level ask of it: the command and
   annotation state, the stream command lines are read from and the line
   an empty line repeats, the time spent waiting for the user, the watchdog
   setting and the configured install directories.  top.cc,
   console-input.cc and maint.cc set them and top-access.cc defines them;
   top.h, console-input.h and maint.h declare the rest of the top
   level, which the layers below reach through the hooks of
   cli/cli-decode.h, pager.h, event-loop.h and jit.h.  */
#ifndef KEZ_TOP_ACCESS_H
#define KEZ_TOP_ACCESS_H

#include "defs.h"

#include <cstdarg>

extern int server_command_active;

/* The C stream command lines are read from: standard input at start, a
   command file while one is read, null while a user-defined command's
   body runs.  */
extern FILE *input_stream;
/* The line an empty line repeats (emptied when it may not be repeated)
   with its allocated size, and whether the running command's line is
   kept for repeating whatever it asks.  */
extern char *repeat_line_buffer;
extern int repeat_line_size;
extern int no_repeat_suppressed;
/* Set while the body of a user-defined command runs.  */
extern int running_user_command;
/* 1 once the top level may run execution commands in the background.  */
extern int commands_may_run_async;
extern int annotation_level;
extern int exec_done_display;

/* Set while an execution command runs in the foreground (console-input.cc
   defines it).  */
extern int foreground_execution;

/* Time spent waiting for the user, in microseconds.  */
extern int64_t prompt_wait_time;

/* "set watchdog" (maint.cc): the targets' time-out for a low-level step
   or continue, 0 for none.  */
extern int watchdog;

/* Configured directories (build settings).  The separate debug-file
   directory, KEZ_CONFIGURED_DEBUG_DIRECTORY, comes from the build's
   configuration (KEZ_DEBUG_DIRECTORY).  */
#define KEZ_CONFIGURED_SYSROOT ""
#define KEZ_CONFIGURED_DATA_DIRECTORY "/usr/local/share/kez"
#define KEZ_CONFIGURED_JIT_READER_DIRECTORY "/usr/local/lib/kez"
#define KEZ_CONFIGURED_PYTHON_HOME "/usr"

struct cmd_list_element;

/* What the layers below the top level ask it to do: questions, reading
   and running command lines and completing expressions; one table that the top level installs in
   the start-up phase top_level_ops_install (top.h).  */
struct top_level_ops
{
  /* The top level's answer to a yes/no question: DEFCHAR is 'y' or 'n' for a
     question with that default, '\0' for one without.  */
  int (*ask_user) (char defchar, const char *fmt, va_list ap)
    ATTRIBUTE_PRINTF (2, 0);
  /* The top level's reading of the user's lines: a complete line read synchronously, null at end of input (the
     reader's own buffer, valid until the next read: callers copy it and
     never free it); and one line read with PROMPT through the line
     editor.  */
  char *(*command_line_read) (const char *prompt, int repeat,
			      const char *annotation_suffix);
  char *(*readline_wrapper) (const char *prompt);
  /* Execute one command line, which may be modified; a null line does
     nothing but its cleanups (the top level's run_command_line).  */
  void (*run_command_line) (char *line, int from_tty);
  /* The completer of expressions for the commands whose argument is one
     (the top level's expression_completer).  */
  completer_ftype *expression_completer;
};

/* The operations of the top level.  */
extern const struct top_level_ops *top_level;

#endif
