/* Command lines of scripts as records: building, freeing, copying and
   printing them, and reading a list of them from a source of lines.  */
#include "command-lines.h"
#include "cleanups.h"
#include "cli/cli-decode.h"
#include "exceptions.h"
#include "quit.h"
#include "ui-out.h"
#include "utils.h"

#include <cctype>
#include <cstring>
#include <string>

/* Nesting of the blocks being read; drives the prompt indentation.  */
int control_read_depth;

/* The file that the assertions about the records name.  */
static const char script_source_file[] = "./cli/cli-script.c";

/* Records.  */

struct command_line *
build_command_line (enum command_control_type kind, const char *args)
{
  if (args == nullptr || *args == '\0')
    {
      if (kind == control_if || kind == control_while)
	raise_error ("if/while commands require arguments.");
      kez_assert_in (script_source_file, args != nullptr, __func__,
		     "args != NULL");
    }

  struct command_line *cmd = (struct command_line *) mem_zalloc_checked (
    sizeof (struct command_line));
  cmd->kind = kind;
  cmd->body_count = 1;
  cmd->bodies = (struct command_line **) mem_zalloc_checked (
    sizeof (struct command_line *));
  cmd->text = mem_strdup (args);
  return cmd;
}

void
command_lines_free (struct command_line **lptr)
{
  struct command_line *l = *lptr;
  while (l != nullptr)
    {
      for (int i = 0; i < l->body_count; i++)
	command_lines_free (&l->bodies[i]);
      mem_free (l->bodies);
      mem_free (l->text);
      struct command_line *next = l->next;
      mem_free (l);
      l = next;
    }
  *lptr = nullptr;
}

static void
do_free_command_lines (void *arg)
{
  command_lines_free ((struct command_line **) arg);
}

struct cleanup *
cleanup_push_free_command_lines (struct command_line **arg)
{
  return cleanup_push (do_free_command_lines, arg);
}

struct command_line *
command_lines_copy (struct command_line *cmds)
{
  struct command_line *result = nullptr;
  struct command_line **tail = &result;
  for (; cmds != nullptr; cmds = cmds->next)
    {
      struct command_line *copy = (struct command_line *) mem_zalloc_checked (
	sizeof (struct command_line));
      copy->kind = cmds->kind;
      copy->text = cmds->text != nullptr ? mem_strdup (cmds->text) : nullptr;
      copy->body_count = cmds->body_count;
      if (cmds->body_count > 0)
	{
	  copy->bodies = (struct command_line **) mem_calloc_checked (
	    cmds->body_count, sizeof (struct command_line *));
	  for (int i = 0; i < cmds->body_count; i++)
	    copy->bodies[i] = command_lines_copy (cmds->bodies[i]);
	}
      *tail = copy;
      tail = &copy->next;
    }
  return result;
}

/* Printing.  */

void
print_command_block (struct ui_out *uiout, struct command_line *cmd,
		     unsigned int depth)
{
  for (; cmd != nullptr; cmd = cmd->next)
    {
      if (depth != 0)
	out_spaces (uiout, 2 * depth);

      switch (cmd->kind)
	{
	case control_simple:
	  out_field_string (uiout, nullptr, cmd->text);
	  out_text (uiout, "\n");
	  continue;
	case control_loop_break:
	  out_field_string (uiout, nullptr, "loop_break");
	  out_text (uiout, "\n");
	  continue;
	case control_loop_continue:
	  out_field_string (uiout, nullptr, "loop_continue");
	  out_text (uiout, "\n");
	  continue;
	case control_invalid:
	  continue;
	default:
	  break;
	}

      std::string head;
      unsigned int body_depth = depth + 1;
      switch (cmd->kind)
	{
	case control_while:
	  head = std::string ("while ") + cmd->text;
	  break;
	case control_if:
	  head = std::string ("if ") + cmd->text;
	  break;
	case control_commands:
	  head = *cmd->text != '\0' ? std::string ("commands ") + cmd->text
				    : std::string ("commands");
	  break;
	case control_python:
	  head = "python";
	  body_depth = 0;
	  break;
	case control_quillon:
	  head = "quillon";
	  break;
	case control_while_stepping:
	  head = cmd->text;
	  break;
	default:
	  continue;
	}
      out_field_string (uiout, nullptr, head.c_str ());
      out_text (uiout, "\n");
      print_command_block (uiout, cmd->bodies[0], body_depth);
      if (cmd->kind == control_if && cmd->body_count > 1)
	{
	  if (depth != 0)
	    out_spaces (uiout, 2 * depth);
	  out_field_string (uiout, nullptr, "else");
	  out_text (uiout, "\n");
	  print_command_block (uiout, cmd->bodies[1], body_depth);
	}
      if (depth != 0)
	out_spaces (uiout, 2 * depth);
      /* Every line is a field, so that a structured listing holds the
	 whole block.  */
      out_field_string (uiout, nullptr, "end");
      out_text (uiout, "\n");
    }
}

/* Reading.  */

static struct command_line *
simple_command_line (enum command_control_type kind, const char *text)
{
  struct command_line *cmd = (struct command_line *) mem_zalloc_checked (
    sizeof (struct command_line));
  cmd->kind = kind;
  cmd->text = text != nullptr ? mem_strdup (text) : nullptr;
  return cmd;
}

static bool
is_block_kind (unsigned int kind)
{
  return kind >= control_while && kind <= control_while_stepping;
}

static bool
is_blank (char c)
{
  return c == ' ' || c == '\t';
}

static bool
starts_with (const std::string &text, const char *prefix)
{
  return text.compare (0, strlen (prefix), prefix) == 0;
}

static std::string
text_after (const std::string &text, size_t n)
{
  size_t i = n;
  while (i < text.size () && isspace ((unsigned char) text[i]))
    i++;
  return text.substr (i);
}

enum misc_command_type
classify_script_line (const char *line, struct command_line **command,
		      int parse_commands,
		      script_line_validator_ftype *validator, void *context)
{
  if (line == nullptr)
    return line_end;

  const char *first = line;
  while (is_blank (*first))
    first++;
  const char *last = line + strlen (line);
  while (last > first && is_blank (last[-1]))
    last--;
  std::string trimmed (first, last - first);

  if (trimmed == "end")
    return line_end;

  if (parse_commands)
    {
      if (trimmed.empty () || trimmed[0] == '#')
	return line_nop;
      if (trimmed == "else")
	return line_else;

      if (starts_with (trimmed, "while-stepping")
	  || starts_with (trimmed, "stepping") || starts_with (trimmed, "ws"))
	*command
	  = build_command_line (control_while_stepping, trimmed.c_str ());
      else if (trimmed.size () > 5 && starts_with (trimmed, "while"))
	*command = build_command_line (control_while,
				       text_after (trimmed, 5).c_str ());
      else if (trimmed.size () > 2 && starts_with (trimmed, "if"))
	*command
	  = build_command_line (control_if, text_after (trimmed, 2).c_str ());
      else if (trimmed.size () >= 8 && starts_with (trimmed, "commands"))
	*command = build_command_line (control_commands,
				       text_after (trimmed, 8).c_str ());
      else if (trimmed == "python")
	*command = build_command_line (control_python, "");
      else if (trimmed == "quillon")
	*command = build_command_line (control_quillon, "");
      else if (trimmed == "loop_break")
	*command = simple_command_line (control_loop_break, nullptr);
      else if (trimmed == "loop_continue")
	*command = simple_command_line (control_loop_continue, nullptr);
      else
	*command = simple_command_line (control_simple, trimmed.c_str ());
    }
  else
    {
      /* Unparsed bodies keep their indentation and their comments.  */
      std::string kept (line, last - line);
      *command = simple_command_line (control_simple, kept.c_str ());
    }

  if (validator != nullptr)
    {
      struct command_line *cmd = *command;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL,
			    [&] () { validator (cmd->text, context); });
      if (rec.reason < 0)
	{
	  /* The record goes; its text stays for the message.  */
	  std::string message = rec.message != nullptr ? rec.message : "";
	  for (int i = 0; i < cmd->body_count; i++)
	    command_lines_free (&cmd->bodies[i]);
	  mem_free (cmd->bodies);
	  mem_free (cmd);
	  *command = nullptr;
	  if (rec.reason == EXC_REASON_QUIT)
	    raise_quit ();
	  error_throw (rec.error, "%s", message.c_str ());
	}
    }

  return line_ok;
}

static void
body_append (struct command_line **head, struct command_line **tail,
	     struct command_line *cmd)
{
  if (*tail == nullptr)
    *head = cmd;
  else
    (*tail)->next = cmd;
  *tail = cmd;
}

enum command_control_type
read_control_body (script_line_reader_ftype *reader,
		   struct command_line *current_cmd,
		   script_line_validator_ftype *validator, void *context)
{
  if (current_cmd->kind == control_simple)
    raise_error ("Recursed on a simple control type.");
  if (current_cmd->body_count < 1)
    raise_error ("Allocated body is smaller than this command type needs.");

  int current_body = 1;
  struct command_line *tail = nullptr;
  enum command_control_type ret = control_invalid;
  bool parse = current_cmd->kind != control_python
	       && current_cmd->kind != control_quillon;

  for (;;)
    {
      command_no_repeat ();
      struct command_line *next = nullptr;
      enum misc_command_type val
	= classify_script_line (reader (), &next, parse, validator, context);

      if (val == line_nop)
	continue;
      if (val == line_end)
	{
	  ret = is_block_kind (current_cmd->kind) ? control_simple
						  : control_invalid;
	  break;
	}
      if (val == line_else)
	{
	  if (current_cmd->kind == control_if && current_body == 1)
	    {
	      current_cmd->bodies
		= (struct command_line **) mem_realloc_checked (
		  current_cmd->bodies, 2 * sizeof (struct command_line *));
	      current_cmd->bodies[1] = nullptr;
	      current_cmd->body_count = 2;
	      current_body = 2;
	      tail = nullptr;
	      continue;
	    }
	  ret = control_invalid;
	  break;
	}

      body_append (&current_cmd->bodies[current_body - 1], &tail, next);
      if (is_block_kind (next->kind))
	{
	  control_read_depth++;
	  ret = read_control_body (reader, next, validator, context);
	  control_read_depth--;
	  if (ret != control_simple)
	    break;
	}
    }

  command_no_repeat ();
  return ret;
}

struct command_line *
command_lines_read_from (script_line_reader_ftype *reader, int parse_commands,
			 script_line_validator_ftype *validator, void *context)
{
  struct command_line *head = nullptr;
  struct command_line *tail = nullptr;
  control_read_depth = 0;
  struct cleanup *mark = cleanup_push_free_command_lines (&head);
  bool malformed = false;

  for (;;)
    {
      command_no_repeat ();
      struct command_line *next = nullptr;
      enum misc_command_type val = classify_script_line (
	reader (), &next, parse_commands, validator, context);
      if (val == line_end)
	break;
      if (val == line_else)
	{
	  malformed = true;
	  break;
	}
      if (val == line_nop)
	continue;

      if (is_block_kind (next->kind))
	{
	  struct cleanup *next_mark = cleanup_push_free_command_lines (&next);
	  control_read_depth++;
	  enum command_control_type ret
	    = read_control_body (reader, next, validator, context);
	  control_read_depth--;
	  cleanup_discard_to (next_mark);
	  if (ret != control_simple)
	    {
	      command_lines_free (&next);
	      malformed = true;
	      break;
	    }
	}
      body_append (&head, &tail, next);
    }

  command_no_repeat ();
  if (malformed)
    {
      cleanup_run_to (mark);
      return nullptr;
    }
  cleanup_discard_to (mark);
  return head;
}
