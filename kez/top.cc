/* The top level: executing command lines, reading lines synchronously, the
   prompt, history, confirmation and quitting.  */
#include "top.h"
#include "pager.h"
#include "infrun.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "extension.h"
#include "terminal.h"
#include "maint.h"
#include "observers.h"
#include "target.h"
#include "dcache.h"
#include "inferior.h"
#include "frame.h"
#include "language.h"
#include "language-setting.h"
#include "value.h"
#include "expression.h"
#include "tracepoint.h"
#include "event-loop.h"
#include "console-input.h"
#include "completer.h"
#include "cli/cli-decode.h"
#include "cli/cli-setshow.h"
#include "command-execute.h"
#include "command-lines.h"
#include "front-end-access.h"
#include "breakpoint.h"

#include <sys/time.h>
#include <climits>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <readline/readline.h>
#include <readline/history.h>
#include <libiberty.h>

int data_directory_given;
char *python_library_directory;
char *interpreter_name;

int line_editing_enabled;
int history_expansion_enabled;
int history_save_enabled;
unsigned int history_size_setting;
char *history_file_name;
int confirm_enabled = 1;
char *staged_data_directory;
query_hook_ftype *query_hook;

struct cmd_list_element *set_history_commands;
struct cmd_list_element *show_history_commands;

static char *prompt_text;

/* The line buffer of command_line_read.  */
static char *line_buffer;
static size_t line_buffer_size;

static int frame_language_warned;

const char *
prompt_get (void)
{
  return prompt_text;
}

void
prompt_set (const char *text)
{
  char *copy = mem_strdup (text);
  mem_free (prompt_text);
  prompt_text = copy;
}

/* Leave the running command after an interrupt, as raise_quit (quit.h)
   asks through the ground floor: exit on a pending termination request,
   else a quit whose wording tells whether the program will see the
   interrupt when it is resumed.  */
static void
top_level_quit (void)
{
  if (sync_quit_force_pending)
    {
      int sig = sync_quit_force_pending;
      sync_quit_force_pending = 0;
      debugger_exit_terminated (sig, input_stream == stdin);
    }
  if (job_control_available () || !target_terminal_ours_available ())
    raise_fatal ("Quit");
  raise_fatal ("Quit (expect signal SIGINT when the program is resumed)");
}

/* The program's path and the data directory.  */

const char *
program_path_get (void)
{
  return program_path;
}

static bool
path_is_absolute (const char *path)
{
  return path[0] == '/' || path[0] == '\\'
	 || (path[0] != '\0' && path[1] == ':');
}

void
data_directory_set (const char *path)
{
  struct stat st;
  if (stat (path, &st) != 0)
    {
      int save_errno = errno;
      stream_puts ("Warning: ", stderr_stream);
      print_system_error (path, save_errno);
    }
  else if (!S_ISDIR (st.st_mode))
    emit_warning ("%s is not a directory.", path);

  mem_free (data_directory);
  data_directory = path_full_copy (path);
  if (!path_is_absolute (data_directory))
    {
      char *abs = kez_abspath (data_directory);
      mem_free (data_directory);
      data_directory = abs;
    }
}

/* Questions.  */

static int ATTRIBUTE_PRINTF (2, 0)
  defaulted_query (char defchar, const char *fmt, va_list ap)
{
  int def_value;
  char def_answer, not_def_answer;
  const char *y_string, *n_string;

  if (defchar == '\0')
    {
      def_value = 1;
      def_answer = 'Y';
      not_def_answer = 'N';
      y_string = "y";
      n_string = "n";
    }
  else if (defchar == 'y')
    {
      def_value = 1;
      def_answer = 'Y';
      not_def_answer = 'N';
      y_string = "[y]";
      n_string = "n";
    }
  else
    {
      def_value = 0;
      def_answer = 'N';
      not_def_answer = 'Y';
      y_string = "y";
      n_string = "[n]";
    }

  if (!confirm_enabled || server_command_active)
    return def_value;

  if (!input_is_interactive ())
    {
      pager_wrap_point ("");
      stream_vprintf_paged (stdout_stream, fmt, ap);
      stdout_printf_paged (
	"(%s or %s) [answered %c; input not from terminal]\n", y_string,
	n_string, def_answer);
      stream_flush (stdout_stream);
      return def_value;
    }

  char *question = format_to_new_string_va (fmt, ap);
  struct cleanup *old_chain = cleanup_push_xfree (question);

  if (query_hook != nullptr)
    {
      int answer = query_hook (question);
      cleanup_run_to (old_chain);
      return answer;
    }

  struct timeval start, end;
  gettimeofday (&start, nullptr);
  int retval;
  quit_immediately_depth++;
  for (;;)
    {
      pager_wrap_point ("");
      stream_flush (stdout_stream);
      if (annotation_level > 1)
	stdout_printf ("\n\032\032pre-query\n");
      stream_puts_paged (question, stdout_stream);
      stdout_printf_paged ("(%s or %s) ", y_string, n_string);
      if (annotation_level > 1)
	stdout_printf ("\n\032\032query\n");
      stream_flush (stdout_stream);

      int answer = fgetc (stdin);
      while (answer == EOF && ferror (stdin) && errno == EAGAIN)
	{
	  clearerr (stdin);
	  usleep (10000);
	  answer = fgetc (stdin);
	}
      clearerr (stdin);

      if (answer == EOF)
	{
	  stdout_printf_paged ("EOF [assumed %c]\n", def_answer);
	  retval = def_value;
	  break;
	}

      if (answer != '\n')
	{
	  int ans2;
	  do
	    {
	      ans2 = fgetc (stdin);
	      clearerr (stdin);
	    }
	  while (ans2 != EOF && ans2 != '\n' && ans2 != '\r');
	}

      if (answer >= 'a')
	answer -= 040;
      if (answer == not_def_answer)
	{
	  retval = !def_value;
	  break;
	}
      if (answer == def_answer
	  || (defchar != '\0'
	      && (answer == '\n' || answer == '\r' || answer == EOF)))
	{
	  retval = def_value;
	  break;
	}
      stdout_printf_paged ("Please answer %s or %s.\n", y_string, n_string);
    }
  quit_immediately_depth--;

  gettimeofday (&end, nullptr);
  prompt_wait_time += (int64_t) (end.tv_sec - start.tv_sec) * 1000000
		      + (end.tv_usec - start.tv_usec);
  if (annotation_level > 1)
    stdout_printf ("\n\032\032post-query\n");
  cleanup_run_to (old_chain);
  return retval;
}

/* The ground floor's questions about internal problems: none while
   confirmations are off.  */
static int ATTRIBUTE_PRINTF (1, 2)
  internal_problem_query (const char *fmt, ...)
{
  if (!confirm_enabled)
    return -1;
  va_list ap;
  va_start (ap, fmt);
  int r = defaulted_query ('\0', fmt, ap);
  va_end (ap);
  return r;
}

/* Repeat control.  */

struct cleanup *
command_repeat_suppress (void)
{
  struct cleanup *old = cleanup_push_restore_int (&no_repeat_suppressed);
  no_repeat_suppressed = 1;
  return old;
}

/* Executing a line.  */

static void
do_value_free_to_mark (void *arg)
{
  value_free_to_mark ((struct value *) arg);
}

struct cleanup *
command_execution_prepare (void)
{
  struct cleanup *mark
    = cleanup_push (do_value_free_to_mark, value_chain_mark ());
  if (non_stop)
    target_dcache_invalidate_current ();
  return mark;
}

void
frame_language_check (void)
{
  int flang = selected_frame_language ();
  if (current_language != expected_language)
    {
      if (language_mode == language_mode_auto && verbose_messages)
	language_info_print (1);
      frame_language_warned = 0;
    }
  if (frames_available () && flang != language_unknown
      && flang != current_language_code () && !frame_language_warned)
    {
      stdout_printf_paged ("%s\n", "Warning: the current language does not "
				   "match this frame.");
      frame_language_warned = 1;
    }
}

void
run_command_line (char *line, int from_tty)
{
  struct cleanup *stop_actions_mark = cleanup_push_clear_stop_actions ();
  struct cleanup *mark = command_execution_prepare ();

  if (line == nullptr)
    {
      cleanup_run_to (mark);
      cleanup_discard_to (stop_actions_mark);
      return;
    }

  target_command_log (line);
  execution_background = 0;
  /* Threads running in the background may have stopped since the last
     command: report those stops first.  */
  static int processing_events;
  if (!processing_events)
    {
      struct flag_guard
      {
	~flag_guard ()
	{
	  processing_events = 0;
	}
      } guard;
      processing_events = 1;
      inferior_events_process_pending ();
    }

  char *p = line;
  while (*p == ' ' || *p == '\t')
    p++;

  if (*p != '\0')
    {
      int was_foreground = foreground_execution;
      command_trace_print (line);

      const char *cursor = p;
      struct cmd_list_element *c
	= find_cmd_or_error (&cursor, top_commands, "", 0, 1);
      cmd_run_hold (c);
      char *arg = (char *) cursor;
      if (*arg == '\0')
	arg = nullptr;

      if (arg != nullptr && c->type != set_cmd && !cmd_is_complete (c))
	{
	  char *end = arg + strlen (arg) - 1;
	  while (end >= arg && (*end == ' ' || *end == '\t'))
	    end--;
	  end[1] = '\0';
	}

      command_pre_hook_run (c);
      if (c->deprecated)
	warn_if_deprecated_cmd (line);

      if (c->command_class == COMMAND_USER && c->user_commands != nullptr)
	user_command_execute (c, arg);
      else if (c->type == set_cmd)
	do_set_command (arg, from_tty, c);
      else if (c->type == show_cmd)
	do_show_command (arg, from_tty, c);
      else if (!cmd_has_dispatch (c))
	raise_error ("That is not a command, just a help topic.");
      else
	invoke_cmd (c, arg, from_tty);

      if (!was_foreground && !commands_may_run_async && foreground_execution)
	{
	  while (foreground_execution && event_loop_step () >= 0)
	    ;
	}

      command_post_hook_run (c);
    }

  frame_language_check ();
  cleanup_run_to (mark);
  cleanup_discard_to (stop_actions_mark);
}

/* Running a line into a string.  */

static void
do_restore_current_uiout (void *arg)
{
  current_uiout = (struct ui_out *) arg;
}

char *
command_run_to_string (const char *line, int from_tty)
{
  struct cleanup *mark = batch_flag_set_and_restore_page_info ();
  cleanup_push_restore_int (&commands_may_run_async);
  commands_may_run_async = 0;

  struct ui_file *str_file = membuf_stream_new ();
  cleanup_push_stream_delete (str_file);
  cleanup_push_restore_stream (&stdout_stream);
  cleanup_push_restore_stream (&stderr_stream);
  cleanup_push_restore_stream (&stdlog_stream);
  cleanup_push_restore_stream (&stdtarg_stream);
  cleanup_push_restore_stream (&stdtargerr_stream);

  cleanup_push (do_restore_current_uiout, current_uiout);
  if (out_redirect (current_uiout, str_file) < 0)
    emit_warning ("Current output protocol does not support redirection");
  else
    cleanup_push_out_redirect_pop (current_uiout);

  stdout_stream = str_file;
  stderr_stream = str_file;
  stdlog_stream = str_file;
  stdtarg_stream = str_file;
  stdtargerr_stream = str_file;

  char *copy = mem_strdup (line);
  cleanup_push_xfree (copy);
  run_command_line (copy, from_tty);

  char *result = stream_collect_text (str_file, nullptr);
  cleanup_run_to (mark);
  return result;
}

/* Reading lines.  */

char *
stream_line_read (FILE *in)
{
  size_t size = 80;
  size_t used = 0;
  char *result = (char *) mem_alloc_checked (size);

  for (;;)
    {
      if (used + 2 >= size)
	{
	  size = size_mul_checked (size, 2);
	  result = (char *) mem_realloc_checked (result, size);
	}
      int c = fgetc (in);
      if (c == EOF)
	{
	  if (used == 0)
	    {
	      mem_free (result);
	      return nullptr;
	    }
	  break;
	}
      if (c == '\n')
	{
	  if (used > 0 && result[used - 1] == '\r')
	    used--;
	  break;
	}
      result[used++] = c;
    }
  result[used] = '\0';
  return result;
}

char *
line_read_plain (const char *prompt)
{
  if (prompt != nullptr)
    {
      stream_puts (prompt, stdout_stream);
      stream_flush (stdout_stream);
    }
  return stream_line_read (input_stream != nullptr ? input_stream : stdin);
}

/* Nested line editing: a synchronous read that runs the event loop with
   its own line handler until a line has arrived.  */

static int kez_readline_wrapper_done;
static char *kez_readline_wrapper_result;
static void (*saved_after_char_processing_hook) (void);

struct kez_readline_wrapper_state
{
  void (*handler_orig) (char *);
  int already_prompted_orig;
  int target_is_async_orig;
};

static void
kez_readline_wrapper_line (char *line)
{
  kez_assert (!kez_readline_wrapper_done);
  kez_readline_wrapper_result = line;
  kez_readline_wrapper_done = 1;
  saved_after_char_processing_hook = after_char_processing_hook;
  after_char_processing_hook = nullptr;
  if (line_editing_enabled)
    line_editor_handler_remove ();
}

static void
kez_readline_wrapper_cleanup (void *arg)
{
  struct kez_readline_wrapper_state *state
    = (struct kez_readline_wrapper_state *) arg;

  rl_already_prompted = state->already_prompted_orig;
  kez_assert (input_handler == kez_readline_wrapper_line);
  input_handler = state->handler_orig;
  if (line_editing_enabled)
    line_editor_handler_install (nullptr);

  kez_readline_wrapper_result = nullptr;
  kez_readline_wrapper_done = 0;
  after_char_processing_hook = saved_after_char_processing_hook;
  saved_after_char_processing_hook = nullptr;
  if (state->target_is_async_orig)
    target_async (inferior_event_callback, nullptr);
  mem_free (state);
}

char *
kez_readline_wrapper (const char *prompt)
{
  struct kez_readline_wrapper_state *state
    = (struct kez_readline_wrapper_state *) mem_alloc_checked (
      sizeof (struct kez_readline_wrapper_state));
  state->handler_orig = input_handler;
  input_handler = kez_readline_wrapper_line;
  state->already_prompted_orig = rl_already_prompted;
  state->target_is_async_orig = target_is_async_p ();
  struct cleanup *mark = cleanup_push (kez_readline_wrapper_cleanup, state);

  if (state->target_is_async_orig)
    target_async (nullptr, nullptr);

  prompt_display (prompt != nullptr ? prompt : "");
  rl_already_prompted = 1;

  if (after_char_processing_hook != nullptr)
    {
      after_char_processing_hook ();
      kez_assert (after_char_processing_hook == NULL);
    }

  while (!kez_readline_wrapper_done && event_loop_step () >= 0)
    ;

  char *line = kez_readline_wrapper_result;
  kez_readline_wrapper_result = nullptr;
  cleanup_run_to (mark);
  if (line == nullptr)
    return nullptr;
  char *copy = mem_strdup (line);
  free (line);
  return copy;
}

char *
command_line_read (const char *prompt_arg, int repeat,
		   const char *annotation_suffix)
{
  if (annotation_suffix == nullptr)
    annotation_suffix = "";

  for (;;)
    {
      char *local_prompt = nullptr;
      const char *prompt = prompt_arg;
      if (annotation_level > 1 && input_stream == stdin)
	{
	  local_prompt = format_to_new_string (
	    "%s\n\032\032%s\n", prompt_arg != nullptr ? prompt_arg : "",
	    annotation_suffix);
	  prompt = local_prompt;
	}
      struct cleanup *prompt_mark = cleanup_push_xfree (local_prompt);

      if (line_buffer == nullptr)
	{
	  line_buffer_size = 80;
	  line_buffer = (char *) mem_alloc_checked (line_buffer_size);
	}
      line_buffer[0] = '\0';
      size_t used = 0;

      quit_immediately_depth++;
      if (quit_requested () || sync_quit_force_pending)
	raise_quit ();

      for (;;)
	{
	  pager_wrap_point ("");
	  stream_flush (stdout_stream);
	  stream_flush (stderr_stream);
	  command_file_line_advance ();
	  if (annotation_level > 1 && input_stream == stdin)
	    stdout_printf ("\n\032\032pre-%s\n", annotation_suffix);

	  char *piece;
	  if (line_editing_enabled && input_is_interactive ())
	    piece = kez_readline_wrapper (prompt);
	  else
	    piece = line_read_plain (prompt);

	  if (annotation_level > 1 && input_stream == stdin)
	    stdout_printf ("\n\032\032post-%s\n", annotation_suffix);

	  if (piece == nullptr)
	    {
	      quit_immediately_depth--;
	      cleanup_run_to (prompt_mark);
	      return nullptr;
	    }

	  size_t n = strlen (piece);
	  size_t needed = size_add_checked (size_add_checked (used, n), 1);
	  if (needed > line_buffer_size)
	    {
	      line_buffer = (char *) mem_realloc_checked (line_buffer, needed);
	      line_buffer_size = needed;
	    }
	  memcpy (line_buffer + used, piece, n + 1);
	  used += n;
	  mem_free (piece);

	  if (used > 0 && line_buffer[used - 1] == '\\')
	    {
	      /* A trailing backslash joins the next line to this one.  */
	      line_buffer[--used] = '\0';
	      prompt = nullptr;
	      continue;
	    }
	  break;
	}
      quit_immediately_depth--;
      cleanup_run_to (prompt_mark);

      char *text = line_buffer;
      if (used > 7 && strncmp (text, "server ", 7) == 0)
	{
	  server_command_active = 1;
	  return text + 7;
	}
      server_command_active = 0;

      if (history_expansion_enabled && input_stream == stdin
	  && isatty (fileno (stdin)))
	{
	  char *expanded = nullptr;
	  int ret = history_expand (text, &expanded);
	  if (ret != 0)
	    {
	      stdout_printf ("%s\n", expanded);
	      if (ret < 0)
		{
		  free (expanded);
		  continue;
		}
	      size_t n = strlen (expanded) + 1;
	      if (n > line_buffer_size)
		{
		  line_buffer = (char *) mem_realloc_checked (line_buffer, n);
		  line_buffer_size = n;
		}
	      memcpy (line_buffer, expanded, n);
	      text = line_buffer;
	      used = n - 1;
	    }
	  free (expanded);
	}

      if (repeat)
	{
	  const char *q = text;
	  while (*q == ' ' || *q == '\t')
	    q++;
	  if (*q == '\0')
	    return repeat_line_buffer;
	}

      if (*text != '\0' && input_is_interactive ())
	add_history (text);

      if (repeat)
	{
	  if ((size_t) repeat_line_size < line_buffer_size)
	    {
	      repeat_line_size = line_buffer_size;
	      repeat_line_buffer = (char *) mem_realloc_checked (
		repeat_line_buffer, repeat_line_size);
	    }
	  strcpy (repeat_line_buffer, text);
	  return repeat_line_buffer;
	}
      return text;
    }
}

void
command_loop_sync (void)
{
  int stdin_is_tty = isatty (fileno (stdin));
  while (input_stream != nullptr && !feof (input_stream))
    {
      quit_flag_clear ();
      if (input_stream == stdin && stdin_is_tty)
	pager_reset ();
      struct cleanup *mark = cleanup_push (cleanup_null, nullptr);
      char *line
	= command_line_read (input_stream == stdin ? prompt_get () : nullptr,
			     input_stream == stdin, "prompt");
      if (line == nullptr)
	{
	  cleanup_run_to (mark);
	  return;
	}
      command_stats_push (1);
      if (*line != '#')
	{
	  /* A line of a file lives in the shared line buffer, which a hook
	     of the command that reads a file of its own overwrites: run a
	     copy.  Lines kept for repetition are run in place, as commands
	     adjust what an empty line repeats there.  */
	  std::string copy;
	  if (line != repeat_line_buffer)
	    {
	      copy = line;
	      line = copy.data ();
	    }
	  run_command_line (line, input_stream == stdin);
	  run_breakpoint_commands ();
	}
      cleanup_run_to (mark);
    }
}

static void
input_stream_restore (void *arg)
{
  input_stream = (FILE *) arg;
}

void
command_file_read (FILE *stream)
{
  struct cleanup *mark = cleanup_push (input_stream_restore, input_stream);
  input_stream = stream;
  command_loop_sync ();
  cleanup_run_to (mark);
}

/* Confirmation and quitting.  */

struct quit_question_state
{
  struct ui_file *stream;
};

static int
describe_inferior_for_quit (struct inferior *inf, void *arg)
{
  struct quit_question_state *state = (struct quit_question_state *) arg;
  if (inf->pid == 0)
    return 0;
  if (inf->attach_flag)
    stream_printf (state->stream, "\tInferior %d [%s] will be detached.\n",
		   inf->num, target_pid_to_str (inf->pid));
  else
    stream_printf (state->stream, "\tInferior %d [%s] will be killed.\n",
		   inf->num, target_pid_to_str (inf->pid));
  return 0;
}

int
quit_confirm_ask (void)
{
  if (!inferiors_count_live ())
    return 1;

  struct ui_file *stb = membuf_stream_new ();
  struct cleanup *mark = cleanup_push_stream_delete (stb);
  stream_printf (stb, "A debugging session is active.\n\n");
  struct quit_question_state state = { stb };
  inferiors_iterate (describe_inferior_for_quit, &state);
  stream_printf (stb, "\nQuit anyway? ");
  char *question = stream_collect_text (stb, nullptr);
  cleanup_push_xfree (question);
  int answer = ask_user ("%s", question);
  cleanup_run_to (mark);
  return answer;
}

void
inferior_kill_or_detach (struct inferior *inf, int from_tty)
{
  if (inf->pid == 0)
    return;
  struct thread_record *thread = thread_first_of_pid (inf->pid);
  if (thread == nullptr)
    return;
  switch_to_thread (thread->ptid);
  if (target_has_execution_current ())
    {
      if (inf->attach_flag)
	target_detach (nullptr, from_tty);
      else
	target_kill ();
    }
}

static int
kill_or_detach (struct inferior *inf, void *arg)
{
  int from_tty = *(int *) arg;
  inferior_kill_or_detach (inf, from_tty);
  return 0;
}

/* Run STEP under its own catcher, printing what it throws.  */
static void
run_exit_step (function_view<void ()> step)
{
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, step);
  exception_report (stderr_stream, rec);
}

/* End the session: let go of every program, save the history, run the
   final cleanups and exit with EXIT_CODE, or with the status of a
   termination request that came meanwhile or before (SIGNALLED, the one
   that asked for the exit, or sync_quit_force_pending).  */
[[noreturn]] static void
debugger_exit_with (int exit_code, int from_tty, int signalled = 0)
{
  if (session_exiting.exchange (1))
    {
      /* A termination request while the exit is under way only ends the
	 step of the exit it came in (a wait for a program or a stub): the
	 exit goes on, and ends with its status.  */
      if (signalled != 0)
	sync_quit_force_pending = signalled;
      raise_fatal ("Quit");
    }
  /* An interrupt that came before has nothing left to end.  */
  quit_flag_clear ();
  run_exit_step ([&] () {
    reset_trace_frame_context ();
    inferiors_iterate (kill_or_detach, &from_tty);
  });
  run_exit_step ([] () { targets_pop_all (); });
  run_exit_step ([] () {
    if (history_save_enabled && history_file_name != nullptr
	&& input_is_interactive ())
      write_history (history_file_name);
  });
  run_exit_step ([] () { final_cleanup_run_to (cleanup_sentinel ()); });

  stream_flush (stdout_stream);
  stream_flush (stderr_stream);
  /* One that comes after this look ends the process by itself.  */
  termination_signals_default ();
  if (signalled == 0)
    signalled = sync_quit_force_pending;
  /* The status a shell gives a command that the signal ended.  */
  exit (signalled != 0 ? 128 + signalled : exit_code);
}

void
debugger_exit_forced (const char *args, int from_tty)
{
  int exit_code = 0;
  if (args != nullptr)
    exit_code = (int) eval_string_to_long (args);
  else if (return_child_result)
    exit_code = child_exit_code;
  debugger_exit_with (exit_code, from_tty);
}

void
debugger_exit_terminated (int sig, int from_tty)
{
  /* The interrupt that the request raised is served by ending the
     session: no code that runs on the way out (the extension languages'
     among it) takes it for an interrupt of its own.  */
  quit_flag_clear ();
  debugger_exit_with (0, from_tty, sig);
}

/* History.  */

void
history_init (void)
{
  const char *histsize = getenv ("HISTSIZE");
  if (histsize != nullptr)
    {
      int n = atoi (histsize);
      history_size_setting = n < 0 ? 0 : n;
    }
  else if (history_size_setting == 0)
    history_size_setting = 256;

  if (history_size_setting == UINT_MAX)
    unstifle_history ();
  else
    stifle_history (history_size_setting);

  const char *env_file = getenv ("KEZHISTFILE");
  if (env_file != nullptr)
    {
      mem_free (history_file_name);
      history_file_name = mem_strdup (env_file);
    }
  else if (history_file_name == nullptr)
    history_file_name
      = format_to_new_string ("%s/.kez_history", working_directory);
  read_history (history_file_name);
}

static void
history_size_set_hook (char *, int, struct cmd_list_element *)
{
  if (history_size_setting > INT_MAX && history_size_setting != UINT_MAX)
    {
      unsigned int refused = history_size_setting;
      if (history_is_stifled ())
	history_size_setting = history_max_entries;
      else
	history_size_setting = UINT_MAX;
      raise_error ("integer %u out of range", refused);
    }
  if (history_size_setting == UINT_MAX)
    unstifle_history ();
  else
    stifle_history (history_size_setting);
}

static void
history_filename_set_hook (char *, int, struct cmd_list_element *)
{
  if (history_file_name != nullptr && !path_is_absolute (history_file_name))
    {
      char *full
	= format_to_new_string ("%s/%s", working_directory, history_file_name);
      mem_free (history_file_name);
      history_file_name = full;
    }
}

void
commands_history_show (char *args, int from_tty)
{
  static int num;
  const int hist_len = history_length;

  if (args != nullptr)
    {
      if (args[0] == '+' && args[1] == '\0')
	;
      else
	num = (int) eval_string_to_long (args) - history_base - 5;
    }
  else
    num = hist_len - 10;

  if (num < 0)
    num = 0;
  if (hist_len - num < 10)
    num = hist_len - 10 < 0 ? 0 : hist_len - 10;

  for (int offset = num; offset < num + 10 && offset < hist_len; offset++)
    {
      HIST_ENTRY *entry = history_get (history_base + offset);
      if (entry == nullptr)
	continue;
      stdout_printf_paged ("%5d  %s\n", history_base + offset, entry->line);
    }
  num += 10;

  if (args != nullptr && from_tty)
    {
      args[0] = '+';
      args[1] = '\0';
    }
}

void
history_prefix_set_cmd (char *, int)
{
  stdout_printf ("\"set history\" must be followed by the name of a history "
		 "subcommand.\n");
  print_cmd_help_list (set_history_commands, "set history ", COMMAND_NONE,
		       stdout_stream);
}

void
history_prefix_show_cmd (char *, int from_tty)
{
  print_show_list (show_history_commands, from_tty, "");
}

void
set_verbose (char *, int, struct cmd_list_element *)
{
  const char *cursor = "verbose";
  struct cmd_list_element *showcmd
    = find_cmd_in_list (&cursor, show_commands, nullptr, 1);
  kez_assert (showcmd != NULL && showcmd != CMD_LIST_AMBIGUOUS);
  const char *cursor2 = "verbose";
  struct cmd_list_element *setcmd
    = find_cmd_in_list (&cursor2, set_commands, nullptr, 1);

  const char *set_doc, *show_doc;
  if (verbose_messages)
    {
      set_doc = "Set verbose printing of informational messages.";
      show_doc = "Show verbose printing of informational messages.";
    }
  else
    {
      set_doc = "Set verbosity.";
      show_doc = "Show verbosity.";
    }
  if (showcmd->doc_owned)
    mem_free ((char *) showcmd->doc);
  showcmd->doc = show_doc;
  showcmd->doc_owned = 0;
  if (setcmd != nullptr && setcmd != CMD_LIST_AMBIGUOUS)
    {
      if (setcmd->doc_owned)
	mem_free ((char *) setcmd->doc);
      setcmd->doc = set_doc;
      setcmd->doc_owned = 0;
    }
}

/* Version and configuration texts.  */

void
version_banner_print (struct ui_file *stream)
{
  stream_printf_paged (stream, "zorv kez %s%s\n", KEZ_PACKAGE_TAG,
		       KEZ_VERSION);
  stream_printf_paged (stream, "Copyright (C) 2026 the kez developers.\n");
  stream_printf_paged (stream,
		       "License: GNU General Public License version 3 or "
		       "later.\nThis is free software: you are free to "
		       "change and redistribute it.\nThere is NO WARRANTY, to "
		       "the extent permitted by law.  Type \"show copying\"\n"
		       "and \"show warranty\" for details.\n");
  stream_printf_paged (stream, "This KEZ was configured as \"");
  if (strcmp (KEZ_HOST_TRIPLET, KEZ_TARGET_TRIPLET) != 0)
    stream_printf_paged (stream, "--host=%s --target=%s", KEZ_HOST_TRIPLET,
			 KEZ_TARGET_TRIPLET);
  else
    stream_printf_paged (stream, "%s", KEZ_HOST_TRIPLET);
  stream_printf_paged (stream, "\".\nType \"show configuration\" for "
			       "configuration details.");
  stream_printf_paged (stream, "\nFor bug reporting instructions, please "
			       "see:\n");
  stream_printf_paged (stream, "%s.\n", KEZ_BUG_REPORT_ADDRESS);
  stream_printf_paged (stream,
		       "Find the KEZ manual and other documentation "
		       "resources in %s.\n",
		       KEZ_DOC_ADDRESS);
  stream_printf_paged (stream, "For help, type \"help\".\n");
  stream_printf_paged (stream, "Type \"apropos word\" to search for commands "
			       "related to \"word\".");
}

void
configuration_print (struct ui_file *stream)
{
  stream_printf_paged (stream,
		       "This KEZ was configured as follows:\n"
		       "   configure --host=%s --target=%s\n",
		       KEZ_HOST_TRIPLET, KEZ_TARGET_TRIPLET);
  stream_printf_paged (stream,
		       "             --with-auto-load-dir=%s\n"
		       "             --with-auto-load-safe-path=%s\n",
		       "$debugdir:$datadir/auto-load",
		       "$debugdir:$datadir/auto-load");
  stream_printf_paged (stream, "             --with-expat\n");
  stream_printf_paged (stream, "             --with-kez-datadir=%s%s\n",
		       KEZ_CONFIGURED_DATA_DIRECTORY, " (relocatable)");
  stream_printf_paged (stream, "             --with-jit-reader-dir=%s%s\n",
		       KEZ_CONFIGURED_JIT_READER_DIRECTORY, " (relocatable)");
  stream_printf_paged (stream, "             --without-libunwind-ia64\n");
  stream_printf_paged (stream, "             --with-lzma\n");
  stream_printf_paged (stream, "             --with-python=%s%s\n",
		       KEZ_CONFIGURED_PYTHON_HOME, "");
  stream_printf_paged (stream, "             --without-quillon\n");
  stream_printf_paged (stream, "             --with-separate-debug-dir=%s%s\n",
		       KEZ_CONFIGURED_DEBUG_DIRECTORY, " (relocatable)");
  stream_printf_paged (stream, "             --with-zlib\n");
  stream_printf_paged (stream, "             --without-babeltrace\n");
  stream_printf_paged (
    stream, "\n(\"Relocatable\" means the directory can "
	    "be moved with the KEZ installation\ntree, and KEZ will "
	    "still find it.)\n");
}

/* Settings of the top level.  */

static void
show_prompt (struct ui_file *file, int, struct cmd_list_element *,
	     const char *value)
{
  stream_printf_paged (file, "Kez's prompt is \"%s\".\n", value);
}

static void
show_editing (struct ui_file *file, int, struct cmd_list_element *,
	      const char *value)
{
  stream_printf_paged (file,
		       "Editing of command lines as they are typed is "
		       "%s.\n",
		       value);
}

static void
show_history_save (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  stream_printf_paged (file, "Saving of the history record on exit is %s.\n",
		       value);
}

static void
show_history_size (struct ui_file *file, int, struct cmd_list_element *,
		   const char *value)
{
  stream_printf_paged (file, "The size of the command history is %s.\n",
		       value);
}

static void
show_history_filename (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf_paged (file,
		       "The filename in which to record the command "
		       "history is \"%s\".\n",
		       value);
}

static void
show_confirm (struct ui_file *file, int, struct cmd_list_element *,
	      const char *value)
{
  stream_printf_paged (file,
		       "Whether to confirm potentially dangerous "
		       "operations is %s.\n",
		       value);
}

static void
show_annotation_level (struct ui_file *file, int, struct cmd_list_element *,
		       const char *value)
{
  stream_printf_paged (file, "Annotation_level is %s.\n", value);
}

static void
show_exec_done_display (struct ui_file *file, int, struct cmd_list_element *,
			const char *value)
{
  stream_printf_paged (file,
		       "Notification of completion for asynchronous "
		       "execution commands is %s.\n",
		       value);
}

static void
show_data_directory (struct ui_file *file, int, struct cmd_list_element *,
		     const char *)
{
  stream_printf_paged (file, "KEZ's data directory is \"%s\".\n",
		       data_directory != nullptr ? data_directory : "");
}

static void
data_directory_set_hook (char *, int, struct cmd_list_element *)
{
  data_directory_set (staged_data_directory);
  observer_notify_kez_datadir_changed ();
}

static void
set_editing (char *, int, struct cmd_list_element *)
{
  line_handler_update (line_editing_enabled);
}

static int operate_saved_history = -1;

static void
operate_and_get_next_finish (void)
{
  int delta = where_history () - operate_saved_history;
  while (delta-- > 0)
    rl_get_previous_history (1, 0);
  operate_saved_history = -1;
  rl_redisplay ();
  after_char_processing_hook = nullptr;
  rl_pre_input_hook = nullptr;
}

static int
operate_and_get_next_key (int count, int key)
{
  after_char_processing_hook = operate_and_get_next_finish;
  int where = where_history ();
  if ((history_is_stifled () && history_length >= history_max_entries)
      || where >= history_length - 1)
    operate_saved_history = where;
  else
    operate_saved_history = where + 1;
  (void) count;
  return rl_newline (1, key);
}

void
top_level_init (void)
{
  prompt_set ("(kez) ");
  line_editing_enabled = 1;
  history_expansion_enabled = 0;
  history_save_enabled = 0;
  async_annotation_suffix_set ("prompt");

  rl_readline_name = "kez";
  rl_terminal_name = getenv ("TERM");
  rl_add_defun ("operate-and-get-next", operate_and_get_next_key, 15);
  completion_set_up_line_editor ();

  install_setshow_string_cmd ("prompt", COMMAND_SUPPORT, &prompt_text,
			      "Set kez's prompt", "Show kez's prompt", nullptr,
			      nullptr, show_prompt, &set_commands,
			      &show_commands);
  install_top_cmd ("dont-repeat", COMMAND_SUPPORT, dont_repeat_cmd,
		   "Don't repeat this command.\nPrimarily used inside of "
		   "user-defined commands that should not be repeated when\n"
		   "hitting return.");
  install_setshow_boolean_cmd (
    "editing", COMMAND_SUPPORT, &line_editing_enabled,
    "Set editing of command lines as they are "
    "typed.",
    "Show editing of command lines as they are "
    "typed.",
    "Use \"on\" to enable the editing, and \"off\" "
    "to disable it.\nWithout an argument, command "
    "line editing is enabled.  To edit, use\n"
    "VEDRA-like or VI-like commands like control-P "
    "or ESC.",
    set_editing, show_editing, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "save", COMMAND_NONE, &history_save_enabled,
    "Set saving of the history record on exit.",
    "Show saving of the history record on exit.",
    "Use \"on\" to enable the saving, and \"off\" to "
    "disable it.\nWithout an argument, saving is "
    "enabled.",
    nullptr, show_history_save, &set_history_commands, &show_history_commands);
  install_setshow_uinteger_cmd (
    "size", COMMAND_NONE, &history_size_setting,
    "Set the size of the command history,",
    "Show the size of the command history,",
    "ie. the number of previous commands to keep "
    "a record of.\nIf set to \"unlimited\", the "
    "number of commands kept in the history\nlist "
    "is unlimited.  This defaults to the value of "
    "the environment\nvariable \"HISTSIZE\", or to "
    "256 if this variable is not set.",
    history_size_set_hook, show_history_size, &set_history_commands,
    &show_history_commands);
  install_setshow_filename_cmd ("filename", COMMAND_NONE, &history_file_name,
				"Set the filename in which to record the "
				"command history",
				"Show the filename in which to record the "
				"command history",
				"(the list of previous commands of which a "
				"record is kept).",
				history_filename_set_hook,
				show_history_filename, &set_history_commands,
				&show_history_commands);
  install_setshow_boolean_cmd ("confirm", COMMAND_SUPPORT, &confirm_enabled,
			       "Set whether to confirm potentially dangerous "
			       "operations.",
			       "Show whether to confirm potentially dangerous "
			       "operations.",
			       nullptr, nullptr, show_confirm, &set_commands,
			       &show_commands);
  install_setshow_zinteger_cmd (
    "annotate", COMMAND_OBSCURE, &annotation_level, "Set annotation_level.",
    "Show annotation_level.",
    "0 == normal;     1 == fullname (for use when "
    "running under vedra)\n2 == output annotated "
    "suitably for use by programs that control "
    "KEZ.",
    nullptr, show_annotation_level, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "exec-done-display", COMMAND_SUPPORT, &exec_done_display,
    "Set notification of completion for "
    "asynchronous execution commands.",
    "Show notification of completion for "
    "asynchronous execution commands.",
    "Use \"on\" to enable the notification, and "
    "\"off\" to disable it.",
    nullptr, show_exec_done_display, &set_commands, &show_commands);
  install_setshow_filename_cmd (
    "data-directory", COMMAND_MAINTENANCE, &staged_data_directory,
    "Set KEZ's data directory.", "Show KEZ's data directory.",
    "When set, KEZ uses the specified path to "
    "search for data files.",
    data_directory_set_hook, show_data_directory, &set_commands,
    &show_commands);
}

/* The top level's answers to the layers below it.  */
static const struct top_level_ops top_level_answers = {
  .ask_user = defaulted_query,
  .command_line_read = command_line_read,
  .readline_wrapper = kez_readline_wrapper,
  .run_command_line = run_command_line,
  .expression_completer = expression_completer,
};

void
top_level_ops_install (void)
{
  top_level = &top_level_answers;
}

/* The answers of the levels above to the ground floor.  */
static const struct ground_floor_ops ground_floor_answers = {
  target_terminal_ours, internal_problem_query, quit_requested,
  top_level_quit,	quit_flag_clear,
};

void
ground_floor_ops_install (void)
{
  ground_floor = &ground_floor_answers;
}
