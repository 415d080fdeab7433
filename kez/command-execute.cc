/* Running command lines: the bodies of user-defined commands with
   their arguments, the hooks around a command, "while" and "if" blocks,
   the "commands" blocks that set a breakpoint's commands and the tracing
   of the lines run.  Each simple line runs through the top level's table
   and each "commands" block through the breakpoints' hook.  */

#include "defs.h"
#include "command-execute.h"

#include <cctype>
#include <cstring>
#include <string>

#include "cleanups.h"
#include "cli/cli-decode.h"
#include "command-lines.h"
#include "expression.h"
#include "extension.h"
#include "pager.h"
#include "top-access.h"
#include "utils.h"
#include "value.h"

int trace_commands;
unsigned int max_user_call_depth;
int source_echo;
int (*breakpoint_commands_hook) (const char *args, struct command_line *cmd);

static unsigned int user_call_depth;
/* Number of "+" signs before a traced line.  */
static int command_trace_depth = 1;
/* The next traced line is not echoed.  */
static int suppress_next_trace;

/* The arguments of one call of a user-defined command.  */
struct user_args_frame
{
  struct user_args_frame *next;
  char *command;
  struct
  {
    const char *arg;
    int len;
  } a[10];
  int count;
};

static struct user_args_frame *user_args;

void
user_call_depth_init (void)
{
  max_user_call_depth = 1024;
}

/* Arguments of user-defined commands.  */

static bool
is_blank (char c)
{
  return c == ' ' || c == '\t';
}

/* The next "$argN" or "$argc" in P, or null.  */
static const char *
locate_user_arg (const char *p)
{
  for (; (p = strchr (p, '$')) != nullptr; p++)
    if (strncmp (p, "$arg", 4) == 0
	&& (isdigit ((unsigned char) p[4]) || p[4] == 'c'))
      return p;
  return nullptr;
}

/* TEXT with each "$argN" replaced by the Nth argument of the innermost
   user-defined command being run and each "$argc" by their number, as a
   new string the caller frees.  Outside a user-defined command TEXT is
   copied as it is.  Every reference is checked first: one to an argument
   the command was not given is an error ("Missing argument N in user
   function.") and nothing is allocated.  */
char *
insert_args (const char *text)
{
  if (user_args == nullptr)
    return mem_strdup (text);

  kez_assert (user_args->count >= 0 && user_args->count <= 10);

  /* Check every reference before building anything.  */
  for (const char *p = text; (p = locate_user_arg (p)) != nullptr; p += 5)
    if (p[4] != 'c' && p[4] - '0' >= user_args->count)
      raise_error ("Missing argument %d in user function.", p[4] - '0');

  std::string result;
  const char *p = text;
  const char *ref;
  while ((ref = locate_user_arg (p)) != nullptr)
    {
      result.append (p, ref - p);
      if (ref[4] == 'c')
	result += std::to_string (user_args->count);
      else
	{
	  int i = ref[4] - '0';
	  result.append (user_args->a[i].arg, user_args->a[i].len);
	}
      p = ref + 5;
    }
  result += p;
  return mem_strdup (result.c_str ());
}

static void
user_args_pop (void *)
{
  struct user_args_frame *frame = user_args;
  if (frame == nullptr)
    raise_internal_error (__FILE__, __LINE__,
			  "arg_cleanup called with no user args.\n");
  user_args = frame->next;
  mem_free (frame->command);
  mem_free (frame);
}

/* Split ARGS into the argument slots of FRAME: words parted by blanks,
   where a blank inside single or double quotes or after a backslash does
   not part them (the quotes and backslashes stay in the word).  FRAME
   keeps its own copy of ARGS, which the slots point into.  More than ten
   words is an error; the slots filled so far stay, freed with FRAME.  */
static void
user_args_split (struct user_args_frame *frame, const char *args)
{
  frame->command = mem_strdup (args);
  const char *p = frame->command;
  while (*p != '\0')
    {
      if (frame->count >= 10)
	raise_error ("user defined function may only have %d arguments.", 10);
      while (is_blank (*p))
	p++;
      if (*p == '\0')
	break;

      const char *start = p;
      bool squote = false, dquote = false, bsquote = false;
      while (*p != '\0')
	{
	  if (is_blank (*p) && !squote && !dquote && !bsquote)
	    break;
	  if (bsquote)
	    bsquote = false;
	  else if (*p == '\\')
	    bsquote = true;
	  else if (squote)
	    {
	      if (*p == '\'')
		squote = false;
	    }
	  else if (dquote)
	    {
	      if (*p == '"')
		dquote = false;
	    }
	  else if (*p == '\'')
	    squote = true;
	  else if (*p == '"')
	    dquote = true;
	  p++;
	}
      frame->a[frame->count].arg = start;
      frame->a[frame->count].len = (int) (p - start);
      frame->count++;
    }
}

static void
user_call_depth_lower (void *)
{
  user_call_depth--;
  if (user_call_depth == 0)
    running_user_command = 0;
}

static void
input_stream_restore_saved (void *arg)
{
  input_stream = (FILE *) arg;
}

static void
command_trace_depth_lower (void *)
{
  command_trace_depth--;
}

/* Run the body of the user-defined command C with the arguments ARGS
   (null: none), each line through control_command_execute, one level
   deeper in the trace.  The body runs from a copy, since it may redefine
   C itself; while it runs, "$argN" names ARGS, commands do not run in the
   background and nothing is read from the input stream.  Nesting deeper
   than "max-user-call-depth" is an error; a line whose result is neither
   simple nor a loop break ends the body with the warning "Error executing
   canned sequence of commands.".  Everything is restored on the way out,
   by an error too.  */
void
user_command_execute (struct cmd_list_element *c, const char *args)
{
  if (c->user_commands == nullptr)
    return;

  /* The body may redefine this very command, which frees the definition:
     run a copy of it.  */
  struct command_line *body = command_lines_copy (c->user_commands);
  struct cleanup *mark = cleanup_push_free_command_lines (&body);
  struct command_line *cmds = body;

  struct user_args_frame *frame
    = (struct user_args_frame *) mem_zalloc_checked (
      sizeof (struct user_args_frame));
  frame->next = user_args;
  user_args = frame;
  cleanup_push (user_args_pop, nullptr);

  if (args != nullptr)
    user_args_split (frame, args);

  user_call_depth++;
  if (user_call_depth > max_user_call_depth)
    {
      user_call_depth--;
      raise_error ("Max user call depth exceeded -- command aborted.");
    }
  cleanup_push (user_call_depth_lower, nullptr);

  cleanup_push (input_stream_restore_saved, input_stream);
  input_stream = nullptr;
  running_user_command = 1;
  cleanup_push_restore_int (&commands_may_run_async);
  commands_may_run_async = 0;
  command_trace_depth++;
  cleanup_push (command_trace_depth_lower, nullptr);

  for (; cmds != nullptr; cmds = cmds->next)
    {
      enum command_control_type ret = control_command_execute (cmds);
      if (ret != control_simple && ret != control_loop_break)
	{
	  emit_warning ("Error executing canned sequence of commands.");
	  break;
	}
    }

  cleanup_run_to (mark);
}

/* Hooks.  */

static void
hook_running_clear (void *arg)
{
  ((struct cmd_list_element *) arg)->hook_running = 0;
}

/* Run HOOK, the pre- or post-hook of C, unless C has none or one of its
   hooks is running already (a hook that runs its own command does not
   run itself again).  */
static void
hook_run (struct cmd_list_element *c, struct cmd_list_element *hook)
{
  if (hook == nullptr || c->hook_running)
    return;
  struct cleanup *mark = cleanup_push (hook_running_clear, c);
  c->hook_running = 1;
  user_command_execute (hook, nullptr);
  cleanup_run_to (mark);
}

void
command_pre_hook_run (struct cmd_list_element *c)
{
  hook_run (c, c->prehook);
}

void
command_post_hook_run (struct cmd_list_element *c)
{
  hook_run (c, c->posthook);
}

/* Tracing.  */

/* Echo LINE to standard output after one "+" a level of nesting, while
   "set trace-commands" is on or "source -v" runs a file; a line that
   control_command_run_untraced runs is not echoed, once.  */
void
command_trace_print (const char *line)
{
  if (suppress_next_trace)
    {
      suppress_next_trace = 0;
      return;
    }
  if (source_echo || trace_commands)
    {
      std::string text (command_trace_depth > 0 ? command_trace_depth : 0,
			'+');
      text += line;
      text += '\n';
      stdout_puts_paged (text.c_str ());
    }
}

/* Back to the outermost level of the trace, with no line to hide: the
   top level calls this at each prompt.  */
void
command_nest_depth_reset (void)
{
  command_trace_depth = 1;
  suppress_next_trace = 0;
}

/* Executing.  */

/* Whether the parsed condition COND of an "if" or "while" holds now; the
   values made on the way are freed.  */
static bool
control_condition_true (struct expression *cond)
{
  struct value *mark = value_chain_mark ();
  bool result = value_is_true (expression_evaluate (cond)) != 0;
  value_free_to_mark (mark);
  return result;
}

/* Traces KEYWORD and the condition of the "while" or "if" line CMD, and
   parses the condition with the user command's arguments put in; the
   text and the expression are freed by the caller's cleanups.  */
static struct expression *
control_condition_parse (const char *keyword, struct command_line *cmd)
{
  std::string trace = std::string (keyword) + cmd->text;
  command_trace_print (trace.c_str ());
  char *text = insert_args (cmd->text);
  cleanup_push_xfree (text);
  struct expression *condition = expression_parse (text);
  cleanup_push_xfree (condition);
  return condition;
}

/* Run the lines of BODY, each one level deeper in the trace; returns the
   first result other than control_simple, or control_simple.  */
static enum command_control_type
body_execute (struct command_line *body)
{
  for (; body != nullptr; body = body->next)
    {
      command_trace_depth++;
      enum command_control_type ret;
      struct cleanup *mark = cleanup_push (command_trace_depth_lower, nullptr);
      ret = control_command_execute (body);
      cleanup_run_to (mark);
      if (ret != control_simple)
	return ret;
    }
  return control_simple;
}

/* Run the command line CMD and return how it ended: control_simple for a
   line that ran (a simple line goes through the top level with the user
   command's arguments put in), control_loop_break or
   control_loop_continue for those lines, and control_invalid for a line of
   no known kind or a loop whose body failed.  A "while" evaluates its
   condition before each round and stops at a break; an "if" runs its
   first body or, when the condition is false, its "else" body.  A
   "commands" block sets a breakpoint's commands (through the hook the
   breakpoints install), and a block of an extension language goes to that
   language.  The lines of a body are traced one level deeper.  Errors
   propagate; the values and strings made on the way are freed.  */
enum command_control_type
control_command_execute (struct command_line *cmd)
{
  struct cleanup *mark = cleanup_push (cleanup_null, nullptr);
  enum command_control_type ret = control_invalid;

  switch (cmd->kind)
    {
    case control_simple:
      {
	char *line = insert_args (cmd->text);
	cleanup_push_xfree (line);
	top_level->run_command_line (line, 0);
	ret = control_simple;
      }
      break;

    case control_loop_break:
      command_trace_print ("loop_break");
      ret = control_loop_break;
      break;

    case control_loop_continue:
      command_trace_print ("loop_continue");
      ret = control_loop_continue;
      break;

    case control_while:
      {
	struct expression *condition = control_condition_parse ("while ", cmd);
	ret = control_simple;
	for (;;)
	  {
	    QUIT;
	    if (!control_condition_true (condition))
	      break;
	    enum command_control_type body_ret = body_execute (cmd->bodies[0]);
	    if (body_ret == control_invalid)
	      {
		ret = control_invalid;
		break;
	      }
	    if (body_ret == control_loop_break)
	      break;
	  }
      }
      break;

    case control_if:
      {
	struct expression *condition = control_condition_parse ("if ", cmd);
	if (control_condition_true (condition))
	  ret = body_execute (cmd->bodies[0]);
	else if (cmd->body_count > 1)
	  ret = body_execute (cmd->bodies[1]);
	else
	  ret = control_simple;
      }
      break;

    case control_commands:
      {
	char *args = insert_args (cmd->text);
	cleanup_push_xfree (args);
	kez_assert (breakpoint_commands_hook != nullptr);
	ret = (enum command_control_type) breakpoint_commands_hook (args, cmd);
      }
      break;

    case control_python:
    case control_quillon:
      eval_ext_lang_from_control_command (cmd);
      ret = control_simple;
      break;

    default:
      emit_warning ("Invalid control type in canned commands structure.");
      ret = control_invalid;
      break;
    }

  cleanup_run_to (mark);
  return ret;
}

/* control_command_execute, without echoing CMD's own line to the trace
   (its caller has echoed it already); the lines of its bodies are traced
   as usual.  */
enum command_control_type
control_command_run_untraced (struct command_line *cmd)
{
  suppress_next_trace = 1;
  return control_command_execute (cmd);
}
