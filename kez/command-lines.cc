/* Command lines of scripts as records: building, freeing, copying and
   printing them.  */
#include "command-lines.h"
#include "cleanups.h"
#include "ui-out.h"
#include "utils.h"

#include <string>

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
