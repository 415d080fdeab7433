/* User-defined commands, control blocks and command files: "define",
   "document", "while" and "if" read their blocks from the user here, and
   command-execute.cc runs them.  */
#include "cli/cli-script.h"
#include "command-execute.h"
#include "pager.h"
#include "terminal.h"
#include "init.h"
#include "cli/cli-decode.h"
#include "top.h"
#include "utils.h"
#include "ui-file.h"
#include "ui-out.h"
#include "interps.h"
#include "extension.h"
#include "expression.h"
#include "value.h"
#include "breakpoint.h"

#include <cctype>
#include <string>

int script_line_number;
const char *script_file_name;

static const char script_source_file[] = "./cli/cli-script.c";

char *
read_next_script_line (void)
{
  if (control_read_depth >= 254)
    raise_error ("Control nesting too deep!");

  std::string prompt;
  const char *prompt_ptr = nullptr;
  if (input_stream == stdin)
    {
      prompt.assign (control_read_depth, ' ');
      prompt += '>';
      prompt_ptr = prompt.c_str ();
    }
  return command_line_read (prompt_ptr, input_stream == stdin, "commands");
}

static void
do_interp_restore (void *arg)
{
  struct interp *old = (struct interp *) arg;
  interp_switch_temporarily (interp_name_of (old));
}

struct command_line *
command_lines_read (const char *prompt, int from_tty, int parse_commands,
		    script_line_validator_ftype *validator, void *context)
{
  if (from_tty && input_is_interactive ())
    {
      stdout_printf ("%s\n%s\n", prompt,
		     "End with a line saying just \"end\".");
      stream_flush (stdout_stream);
    }

  struct cleanup *mark = cleanup_push (cleanup_null, nullptr);
  if (!interp_current_is ("console"))
    {
      struct interp *old = interp_switch_temporarily ("console");
      if (old != nullptr)
	cleanup_push (do_interp_restore, old);
    }
  struct command_line *head = command_lines_read_from (
    read_next_script_line, parse_commands, validator, context);
  cleanup_run_to (mark);
  return head;
}

struct command_line *
control_command_build (enum command_control_type kind, const char *arg)
{
  struct command_line *cmd = build_command_line (kind, arg);
  struct cleanup *mark = cleanup_push_free_command_lines (&cmd);
  enum command_control_type ret
    = read_control_body (read_next_script_line, cmd, nullptr, nullptr);
  if (ret == control_invalid)
    {
      emit_warning ("Error reading in canned sequence of commands.");
      cleanup_run_to (mark);
      return nullptr;
    }
  cleanup_discard_to (mark);
  return cmd;
}

void
command_file_line_advance (void)
{
  script_line_number++;
}

/* "if" and "while".  */

static void
control_block_command_run (enum command_control_type kind, char *arg)
{
  control_read_depth = 1;
  struct command_line *cmd = control_command_build (kind, arg);
  if (cmd == nullptr)
    return;
  struct cleanup *mark = cleanup_push_free_command_lines (&cmd);
  cleanup_push_restore_int (&commands_may_run_async);
  commands_may_run_async = 0;
  control_command_run_untraced (cmd);
  cleanup_run_to (mark);
}

static void
while_command_run (char *arg, int)
{
  control_block_command_run (control_while, arg);
}

static void
if_command_run (char *arg, int)
{
  control_block_command_run (control_if, arg);
}

/* "define" and "document".  */

static bool
is_command_name_char (char c)
{
  return isalnum ((unsigned char) c) || c == '-' || c == '_';
}

/* The list the command named by the last word of *COMMENT goes into;
   *COMMENT moves to that word.  */
static struct cmd_list_element **
resolve_define_target (const char **comname)
{
  if (*comname == nullptr)
    error_argument_required ("name of command to define");

  const char *text = *comname;
  const char *end = text + strlen (text);
  while (end > text && isspace ((unsigned char) end[-1]))
    end--;
  const char *last_word = end;
  while (last_word > text && !isspace ((unsigned char) last_word[-1]))
    last_word--;

  struct cmd_list_element **list = &top_commands;
  if (last_word > text)
    {
      const char *prefix_end = last_word;
      while (prefix_end > text && isspace ((unsigned char) prefix_end[-1]))
	prefix_end--;
      std::string prefix (text, prefix_end - text);
      const char *cursor = prefix.c_str ();
      struct cmd_list_element *c
	= find_cmd_or_error (&cursor, top_commands, "", 0, 1);
      if (c->prefixlist == nullptr)
	raise_error ("\"%s\" is not a prefix command.", prefix.c_str ());
      list = c->prefixlist;
      *comname = last_word;
    }

  for (const char *p = *comname; p < end; p++)
    if (!is_command_name_char (*p))
      raise_error ("Junk in argument list: \"%s\"", p);
  return list;
}

static void
user_command_handler (char *, int)
{
  /* A user-defined command without a body does nothing.  */
}

static void
define_command_run (char *comname, int from_tty)
{
  const char *word = comname;
  struct cmd_list_element **list = resolve_define_target (&word);
  std::string name (word);
  while (!name.empty () && isspace ((unsigned char) name.back ()))
    name.pop_back ();

  const char *cursor = name.c_str ();
  struct cmd_list_element *c = find_cmd_or_error (&cursor, *list, "", -1, 1);
  if (c != nullptr && c != CMD_LIST_AMBIGUOUS
      && strcmp (c->name, name.c_str ()) == 0)
    {
      int q;
      if (c->command_class == COMMAND_USER
	  || c->command_class == COMMAND_ALIASES)
	q = ask_user ("Redefine command \"%s\"? ", c->name);
      else
	q = ask_user ("Really redefine built-in command \"%s\"? ", c->name);
      if (!q)
	raise_error ("Command \"%s\" not redefined.", c->name);
    }
  else
    c = nullptr;

  /* A hook of another command?  */
  enum
  {
    hook_none,
    hook_pre,
    hook_post
  } hook_type
    = hook_none;
  size_t hook_name_size = 0;
  if (name.compare (0, 5, "hook-") == 0)
    {
      hook_type = hook_pre;
      hook_name_size = 5;
    }
  else if (name.compare (0, 9, "hookpost-") == 0)
    {
      hook_type = hook_post;
      hook_name_size = 9;
    }

  struct cmd_list_element *hookc = nullptr;
  if (hook_type != hook_none)
    {
      std::string hooked = name.substr (hook_name_size);
      const char *hook_cursor = hooked.c_str ();
      hookc = find_cmd_or_error (&hook_cursor, *list, "", -1, 0);
      if (hookc == CMD_LIST_AMBIGUOUS
	  || (hookc != nullptr && strcmp (hookc->name, hooked.c_str ()) != 0))
	hookc = nullptr;
      if (hookc == nullptr)
	{
	  emit_warning ("Your new `%s' command does not hook any existing "
			"command.",
			comname);
	  if (!ask_user ("Proceed? "))
	    raise_error ("Not confirmed.");
	}
    }

  char *new_name = mem_strdup (name.c_str ());
  for (char *p = new_name; *p != '\0'; p++)
    *p = tolower ((unsigned char) *p);

  std::string prompt
    = std::string ("Type commands for definition of \"") + comname + "\".";
  struct command_line *cmds
    = command_lines_read (prompt.c_str (), from_tty, 1, nullptr, nullptr);

  const char *doc;
  int doc_owned;
  if (c != nullptr && c->command_class == COMMAND_USER)
    {
      command_lines_free (&c->user_commands);
      doc = c->doc;
      doc_owned = c->doc_owned;
      /* The new element takes the documentation over.  */
      c->doc_owned = 0;
    }
  else
    {
      doc = mem_strdup ("User-defined.");
      doc_owned = 1;
    }

  struct cmd_list_element *newc
    = install_cmd (new_name, COMMAND_USER, user_command_handler, doc, list);
  newc->doc_owned = doc_owned;
  newc->user_commands = cmds;

  if (hookc != nullptr)
    {
      if (hook_type == hook_pre)
	{
	  hookc->prehook = newc;
	  newc->prehookee = hookc;
	}
      else
	{
	  hookc->posthook = newc;
	  newc->posthookee = hookc;
	}
    }
}

static void
document_command_run (char *comname, int from_tty)
{
  const char *word = comname;
  struct cmd_list_element **list = resolve_define_target (&word);
  const char *cursor = word;
  struct cmd_list_element *c = find_cmd_or_error (&cursor, *list, "", 0, 1);
  if (c->command_class != COMMAND_USER)
    raise_error ("Command \"%s\" is built-in.", comname);

  std::string prompt
    = std::string ("Type documentation for \"") + comname + "\".";
  struct command_line *doclines
    = command_lines_read (prompt.c_str (), from_tty, 0, nullptr, nullptr);
  struct cleanup *mark = cleanup_push_free_command_lines (&doclines);

  std::string doc;
  for (struct command_line *l = doclines; l != nullptr; l = l->next)
    {
      if (l != doclines)
	doc += '\n';
      doc += l->text;
    }
  if (c->doc_owned)
    mem_free ((char *) c->doc);
  c->doc = mem_strdup (doc.c_str ());
  c->doc_owned = 1;
  cleanup_run_to (mark);
}

/* Printing.  */

void
print_user_command_definitions (struct cmd_list_element *c, const char *prefix,
				const char *name, struct ui_file *stream)
{
  if (c->prefixlist != nullptr)
    {
      /* Aliases of a prefix share its list; each list is shown once.  */
      const char *sub_prefix = c->prefix_name != nullptr ? c->prefix_name : "";
      for (struct cmd_list_element *sub = *c->prefixlist; sub != nullptr;
	   sub = sub->next)
	if ((sub->command_class == COMMAND_USER || sub->prefixlist != nullptr)
	    && sub->alias_target == nullptr)
	  print_user_command_definitions (sub, sub_prefix, sub->name, stream);
      return;
    }

  if (c->user_commands == nullptr)
    return;
  stream_printf_paged (stream, "User command \"%s%s\":\n", prefix, name);
  print_command_block (current_uiout, c->user_commands, 1);
  stream_puts_paged ("\n", stream);
}

/* Command files.  */

static void
script_file_name_restore (void *arg)
{
  script_file_name = (const char *) arg;
}

void
command_file_run (FILE *stream, const char *file)
{
  if (stream == nullptr)
    raise_internal_error (script_source_file, __LINE__,
			  "called with NULL file pointer!");

  struct cleanup *mark = cleanup_push_restore_int (&script_line_number);
  cleanup_push (script_file_name_restore, (void *) script_file_name);
  /* The caller's text may live in a line buffer that the file's own
     lines overwrite.  */
  std::string name_copy (file != nullptr ? file : "");
  script_line_number = 0;
  script_file_name = name_copy.c_str ();
  cleanup_push_restore_int (&commands_may_run_async);
  commands_may_run_async = 0;

  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR,
			[&] () { command_file_read (stream); });
  if (rec.reason == EXC_REASON_ERROR)
    {
      std::string name = script_file_name != nullptr ? script_file_name : "";
      std::string message = rec.message != nullptr ? rec.message : "";
      error_throw (rec.error, "%s:%d: Error in sourced command file:\n%s",
		   name.c_str (), script_line_number, message.c_str ());
    }
  else if (rec.reason != 0)
    raise_internal_error (script_source_file, __LINE__, "bad reason");

  cleanup_run_to (mark);
}

void
_initialize_cli_script (void)
{
  install_top_cmd ("document", COMMAND_SUPPORT, document_command_run,
		   "Document a user-defined command.\n"
		   "Give command name as argument.  Give documentation on "
		   "following lines.\n"
		   "End with a line of just \"end\".");
  install_top_cmd ("define", COMMAND_SUPPORT, define_command_run,
		   "Define a new command name.  Command name is argument.\n"
		   "Definition appears on following lines, one command per "
		   "line.\n"
		   "End with a line of just \"end\".\n"
		   "Use the \"document\" command to give documentation for "
		   "the new command.\n"
		   "Commands defined in this way may have up to ten "
		   "arguments.");
  install_top_cmd ("while", COMMAND_SUPPORT, while_command_run,
		   "Execute nested commands WHILE the conditional expression "
		   "is non zero.\n"
		   "The conditional expression must follow the word `while' "
		   "and must in turn be\n"
		   "followed by a new line.  The nested commands must be "
		   "entered one per line,\n"
		   "and should be terminated by the word `end'.");
  install_top_cmd ("if", COMMAND_SUPPORT, if_command_run,
		   "Execute nested commands once IF the conditional "
		   "expression is non zero.\n"
		   "The conditional expression must follow the word `if' and "
		   "must in turn be\n"
		   "followed by a new line.  The nested commands must be "
		   "entered one per line,\n"
		   "and should be terminated by the word 'else' or `end'.  "
		   "If an else clause\n"
		   "is used, the same rules apply to its nested commands as "
		   "to the first ones.");
}
