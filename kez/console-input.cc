/* Asynchronous console input and interrupts.  */
#include "console-input.h"
#include "cli/cli-decode.h"
#include "event-loop.h"
#include "terminal.h"
#include "top.h"
#include "utils.h"
#include "ui-file.h"
#include "extension.h"
#include "observers.h"
#include "maint.h"
#include "annotate.h"
#include "target.h"
#include "inferior.h"
#include "tracepoint.h"
#include "continuations.h"
#include "mingw-hdep.h"
#include "command-execute.h"
#include "command-lines.h"
#include "breakpoint.h"
#include "quit.h"

#include <csignal>
#include <exception>
#include <unistd.h>
#include <readline/readline.h>
#include <readline/history.h>

// Turns console input into commands and signals into quits, both driven by the event loop. When
// the input descriptor is ready, stdin_ready_handler calls input_reader, which reads through the
// line editor or plainly and hands a finished line to input_handler. That is
// console_line_assemble, which joins continued lines, applies history and repetition, runs the
// result through console_line_execute and shows the next prompt. The signal handlers mostly set
// flags and mark tokens, leaving the real work to the async functions registered in
// async_signals_init. readline_setup must have chosen the reader before input can arrive.
void (*input_handler) (char *line);
void (*input_reader) (void *client_data);

static int input_descriptor = -1;
static const char *prompt_annotation_suffix = "prompt";

/* The assembly buffer and the state of a pending continuation line.  */
static char *assembly_buffer;
// Capacity of assembly_buffer in bytes. The buffer is kept from line to line and grows but does
// not shrink.
static size_t assembly_size;
static bool continuation_pending;
static char *continuation_text;
// Offset in the joined text where the next line goes, which is where the backslash stood.
static size_t continuation_position;

static struct async_signal_handler *sigint_handler_token;
static struct async_signal_handler *sigterm_handler_token;
static struct async_signal_handler *sigfpe_handler_token;

/* An exception thrown while the line editor called us; rethrown once the
   editor has returned.  */
static std::exception_ptr editor_exception;

static void
line_editor_trampoline (char *line)
{
  try
    {
      input_handler (line);
    }
  catch (...)
    {
      editor_exception = std::current_exception ();
      /* Otherwise the editor shows the old prompt again as soon as we
	 return, ahead of the error; the error path shows a fresh one.  */
      rl_callback_handler_remove ();
    }
}

static void
rethrow_editor_exception (void)
{
  if (editor_exception)
    {
      std::exception_ptr e = editor_exception;
      // Cleared before the rethrow, otherwise the next character read would raise the same
      // exception again.
      editor_exception = nullptr;
      std::rethrow_exception (e);
    }
}

void
line_editor_handler_install (const char *prompt)
{
  rl_callback_handler_install (prompt, line_editor_trampoline);
}

void
line_editor_handler_remove (void)
{
  rl_callback_handler_remove ();
}

void
async_annotation_suffix_set (const char *suffix)
{
  // The pointer is kept, not a copy, so SUFFIX must stay valid until another one is set.
  prompt_annotation_suffix = suffix;
}

/* Reading.  */

static void
readline_char_read (void *)
{
  // When this character completes a line, the whole command runs inside this call, through the
  // trampoline. If it threw, the rethrow below skips the hook.
  rl_callback_read_char ();
  rethrow_editor_exception ();
  if (after_char_processing_hook != nullptr)
    after_char_processing_hook ();
}

static void
line_read_async_plain (void *)
{
  static bool unbuffered;
  FILE *in = input_stream != nullptr ? input_stream : stdin;
  // The event loop watches the descriptor, not the stdio buffer. If "a\nb\n" arrived at once and
  // stdio read all of it, "b" would sit in the buffer while the descriptor showed nothing to read.
  if (!unbuffered && !isatty (fileno (in)))
    {
      setvbuf (in, nullptr, _IONBF, 0);
      unbuffered = true;
    }

  input_handler (stream_line_read (in));
}

static void
stdin_ready_handler (int error, void *client_data)
{
  if (!error)
    {
      input_reader (client_data);
      return;
    }
  stdout_printf ("error detected on stdin\n");
  // The handler goes first, so that the failing descriptor cannot call it again while the user is
  // being asked.
  file_handler_delete (input_descriptor);
  discard_all_thread_continuations ();
  discard_all_thread_intermediate_continuations ();
  int from_tty = input_stream == stdin;
  if (!quit_confirm_ask ())
    raise_error ("Not confirmed.");
  query_disconnect_tracing (from_tty);
  debugger_exit_forced (nullptr, from_tty);
}

void
readline_setup (void)
{
  if (!batch_silent)
    stdout_stream = stdio_stream_wrap (stdout);
  stderr_stream = stderr_stream_create ();
  // Log, target and target error output share the one stderr stream object, so replacing or
  // closing it affects all of them.
  stdlog_stream = stderr_stream;
  stdtarg_stream = stderr_stream;
  stdtargerr_stream = stderr_stream;

  FILE *in = input_stream != nullptr ? input_stream : stdin;
  if (isatty (fileno (in)))
    {
      line_editing_enabled = 1;
      input_reader = readline_char_read;
    }
  else
    {
      line_editing_enabled = 0;
      input_reader = line_read_async_plain;
    }
  input_handler = console_line_assemble;
  rl_instream = in;
  input_descriptor = fileno (in);
  // Registered last, because an event may use input_reader and input_handler from then on.
  file_handler_add (input_descriptor, stdin_ready_handler, nullptr);
}

void
readline_teardown (void)
{
  line_editor_handler_remove ();
  file_handler_delete (input_descriptor);
}

void
line_handler_update (int editing)
{
  // Switching editing on does not start the editor here. The next prompt_display installs its
  // callback if line_editing_enabled is set.
  if (editing)
    input_reader = readline_char_read;
  else
    {
      line_editor_handler_remove ();
      input_reader = line_read_async_plain;
    }
  input_handler = console_line_assemble;
}

/* Lines.  */

void
console_line_execute (char *line)
{
  // Drops a quit left over from before this line, which would otherwise abort the new command.
  quit_flag_clear ();
  if (input_stream == stdin && isatty (STDIN_FILENO))
    pager_reset ();
  if (line == nullptr)
    {
      // End of input acts as a typed "quit", echoed so that the screen shows why the session ends.
      // The command is an array because run_command_line takes a writable string.
      stream_puts ("quit\n", stdout_stream);
      char quit_line[] = "quit";
      run_command_line (quit_line, input_stream == stdin);
      return;
    }
  struct cleanup *mark = command_stats_push (1);
  run_command_line (line, input_stream == stdin);
  run_breakpoint_commands ();
  cleanup_run_to (mark);
}

// Growing may move the buffer, so pointers into it must be taken again afterwards, as is done for
// TEXT after history expansion.
static void
assembly_reserve (size_t needed)
{
  if (needed > assembly_size)
    {
      assembly_buffer = (char *) mem_realloc_checked (assembly_buffer, needed);
      assembly_size = needed;
    }
}

// Takes ownership of LINE and releases it with free, so it must come from malloc. Its text is
// copied into the assembly buffer first.
void
console_line_assemble (char *line)
{
  // Repetition applies to standard input only. From another stream a blank line is run as it is
  // and nothing is remembered.
  bool repeat = input_stream == stdin;

  if (annotation_level > 1 && input_stream == stdin)
    stdout_printf ("\n\032\032post-%s\n", prompt_annotation_suffix);

  if (assembly_buffer == nullptr)
    {
      assembly_size = 80;
      assembly_buffer = (char *) mem_alloc_checked (assembly_size);
    }
  size_t used = 0;
  assembly_buffer[0] = '\0';
  if (continuation_pending)
    {
      size_t n = strlen (continuation_text);
      assembly_reserve (n + 1);
      memcpy (assembly_buffer, continuation_text, n + 1);
      used = continuation_position;
      mem_free (continuation_text);
      continuation_text = nullptr;
      continuation_pending = false;
    }

  pager_wrap_point ("");
  stream_flush (stdout_stream);
  stream_flush (stderr_stream);
  command_file_line_advance ();

  // A continuation still pending at end of input is dropped: its state was cleared above and its
  // text is not run.
  if (line == nullptr)
    {
      console_line_execute (nullptr);
      return;
    }

  size_t n = strlen (line);
  assembly_reserve (size_add_checked (size_add_checked (used, n), 1));
  memcpy (assembly_buffer + used, line, n + 1);
  used += n;
  free (line);

  if (used > 0 && assembly_buffer[used - 1] == '\\')
    {
      // "print 1+\" has 9 characters, so the position is 8 and "print 1+" is saved. A following
      // "2" is copied to offset 8, which gives "print 1+2". The empty prompt marks the line as
      // unfinished.
      continuation_position = used - 1;
      assembly_buffer[used - 1] = '\0';
      continuation_text = mem_strdup (assembly_buffer);
      continuation_pending = true;
      prompt_display ("");
      return;
    }

  char *text = assembly_buffer;
  // Such a line skips history and leaves repeat_line_buffer alone, so a blank line afterwards
  // still repeats the user's own last command. At least one character must follow the prefix.
  if (used > 7 && strncmp (text, "server ", 7) == 0)
    {
      server_command_active = 1;
      console_line_execute (text + 7);
      prompt_display (nullptr);
      return;
    }
  server_command_active = 0;

  if (history_expansion_enabled && input_stream == stdin
      && isatty (fileno (stdin)))
    {
      char *expanded = nullptr;
      // A nonzero result puts either the expanded line or an error message in EXPANDED, and it is
      // printed in both cases. A negative one is an error, and the line is not run.
      int ret = history_expand (text, &expanded);
      if (ret != 0)
	{
	  stdout_printf ("%s\n", expanded);
	  if (ret < 0)
	    {
	      free (expanded);
	      return;
	    }
	  size_t en = strlen (expanded) + 1;
	  assembly_reserve (en);
	  memcpy (assembly_buffer, expanded, en);
	  text = assembly_buffer;
	}
      free (expanded);
    }

  const char *q = text;
  while (*q == ' ' || *q == '\t')
    q++;
  if (repeat && *q == '\0')
    console_line_execute (repeat_line_buffer);
  else
    {
      // Added before a comment is blanked out, so a comment line can still be recalled.
      if (*text != '\0' && input_is_interactive ())
	add_history (text);
      char *hash = text;
      while (*hash == ' ' || *hash == '\t')
	hash++;
      // Only a '#' that is the first nonblank character starts a comment here. One later in the
      // line is left to the command.
      if (*hash == '#')
	*hash = '\0';
      if (repeat)
	{
	  // TEXT lies within the assembly buffer, so a repeat buffer of the same size is large enough
	  // for the strcpy.
	  if ((size_t) repeat_line_size < assembly_size)
	    {
	      repeat_line_size = assembly_size;
	      repeat_line_buffer = (char *) mem_realloc_checked (
		repeat_line_buffer, repeat_line_size);
	    }
	  strcpy (repeat_line_buffer, text);
	  console_line_execute (repeat_line_buffer);
	}
      else
	console_line_execute (text);
    }
  prompt_display (nullptr);
}

/* The prompt.  */

char *
top_level_prompt_compose (void)
{
  // The observers may change the prompt, so it is fetched again after they have run.
  observer_notify_before_prompt (prompt_get ());
  const char *prompt = prompt_get ();
  if (annotation_level >= 2)
    return format_to_new_string ("\n\032\032pre-%s\n%s\n\032\032%s\n",
				 prompt_annotation_suffix, prompt,
				 prompt_annotation_suffix);
  return mem_strdup (prompt);
}

void
prompt_display (const char *new_prompt)
{
  annotate_prompt_display ();
  command_nest_depth_reset ();

  char *actual;
  if (new_prompt == nullptr)
    {
      // While a command runs the program in the foreground there is no prompt, and the editor is
      // removed so that it does not take the typed input.
      if (foreground_execution)
	{
	  line_editor_handler_remove ();
	  return;
	}
      actual = top_level_prompt_compose ();
    }
  else
    actual = mem_strdup (new_prompt);

  if (line_editing_enabled)
    {
      line_editor_handler_remove ();
      line_editor_handler_install (actual);
    }
  else
    {
      stream_puts (actual, stdout_stream);
      stream_flush (stdout_stream);
    }
  mem_free (actual);
}

void
stdin_async_disable (void)
{
  foreground_execution = 1;
}

/* Signals.  */

void
sigint_handler (int sig)
{
  // On systems where delivery resets a handler to the default, a second interrupt would otherwise
  // kill the debugger.
  signal (sig, sigint_handler);
  /* The stop being reported answers it.  */
  if (stop_report_depth.load () > 0)
    return;
  /* Not a quit of the event's handling: the program is stopped for it
     once it runs on.  */
  if (event_handling_depth.load () > 0)
    {
      interrupt_held.store (1);
      return;
    }
  quit_flag_set ();
  deliver_async_signal_handler (sigint_handler_token,
				quit_immediately_depth != 0);
}

static void
quit_request_async (void *)
{
  // A quit check may already have taken the request between the signal and this call. Testing
  // again keeps one interrupt from raising two quits.
  if (quit_requested ())
    raise_quit ();
}

/* SIGTERM, and SIGHUP when the terminal went away: the session ends,
   letting go of the programs as "quit" does.  */
static void
sigterm_handler (int sig)
{
  /* At the prompt the event loop acts on it at once.  */
  async_signal_handler_mark (sigterm_handler_token);
  /* The event loop may not get control soon (start-up commands, a command
     blocked in a system call): the next quit check ends the session
     too.  */
  sync_quit_force_pending = sig;
  // Set after the signal number, so a check that sees the flag also finds which signal ends the
  // session.
  quit_flag_set ();
}

void
termination_signals_default (void)
{
  // Restores the default only where sigterm_handler is still installed. A SIGHUP that was ignored
  // from the start stays ignored.
  for (int sig : { SIGTERM, SIGHUP })
    {
      struct sigaction action;
      if (sigaction (sig, nullptr, &action) == 0
	  && action.sa_handler == sigterm_handler)
	signal (sig, SIG_DFL);
    }
}

static void
sigterm_async (void *)
{
  int sig = sync_quit_force_pending != 0 ? sync_quit_force_pending : SIGTERM;
  debugger_exit_terminated (sig, input_stream == stdin);
}

static void
sigfpe_handler (int sig)
{
  async_signal_handler_mark (sigfpe_handler_token);
  signal (sig, sigfpe_handler);
}

static void
float_error_async (void *)
{
  // Raised here and not in sigfpe_handler, because throwing out of a signal handler is not
  // allowed.
  raise_error ("Erroneous arithmetic operation.");
}

void
async_signals_init (void)
{
  signal (SIGINT, sigint_handler);
  sigint_handler_token
    = async_signal_handler_new (quit_request_async, nullptr);
  /* Without SA_RESTART: a system call blocked when the signal comes (a
     read or an open that waits for a peer) fails with EINTR instead of
     waiting on, so that the pending forced quit is acted upon.  */
  struct sigaction term = {};
  term.sa_handler = sigterm_handler;
  sigemptyset (&term.sa_mask);
  term.sa_flags = 0;
  sigaction (SIGTERM, &term, nullptr);
  /* Unless the session was started to outlive its terminal.  */
  struct sigaction hangup;
  // A null new action makes sigaction only report the current one, so an inherited SIG_IGN is seen
  // before anything is changed.
  if (sigaction (SIGHUP, nullptr, &hangup) == 0
      && hangup.sa_handler != SIG_IGN)
    sigaction (SIGHUP, &term, nullptr);
  sigterm_handler_token = async_signal_handler_new (sigterm_async, nullptr);
  signal (SIGFPE, sigfpe_handler);
  sigfpe_handler_token = async_signal_handler_new (float_error_async, nullptr);
}
