/* Breakpoints: the list of breakpoints and the commands that act on
   existing breakpoints by number ("enable", "disable", "delete" and their
   sub-commands).  The commands that create breakpoints add records to
   breakpoint_list; until then the list is empty and these commands
   answer for each number that no such breakpoint exists.  */

#include "defs.h"
#include "init.h"
#include "breakpoint.h"
#include "cli/cli-args.h"
#include "cli/cli-cmds.h"
#include "cli/cli-decode.h"
#include "observers.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <cstring>
#include <string>

struct breakpoint *breakpoint_list = nullptr;

struct cmd_list_element *enable_subcommands = nullptr;
struct cmd_list_element *disable_subcommands = nullptr;
struct cmd_list_element *delete_subcommands = nullptr;
static struct cmd_list_element *enable_breakpoints_subcommands = nullptr;

static struct breakpoint *
breakpoint_find_by_number (int number)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->number == number)
      return b;
  return nullptr;
}

void
for_each_breakpoint_number (const char *text,
			    void (*function) (struct breakpoint *, void *),
			    void *data)
{
  if (text == nullptr || *text == '\0')
    error_argument_required ("one or more breakpoint numbers");

  struct number_range_state state;
  start_number_range (&state, text);
  while (!state.finished)
    {
      const char *here = state.cursor;
      int number = next_number_in_range (&state);
      if (number == 0)
	{
	  emit_warning ("bad breakpoint number at or near '%s'", here);
	  continue;
	}
      struct breakpoint *b = breakpoint_find_by_number (number);
      if (b == nullptr)
	stdout_printf ("No breakpoint number %d.\n", number);
      else
	function (b, data);
    }
}

void
iterate_over_related_breakpoints (struct breakpoint *b,
				  void (*function) (struct breakpoint *,
						    void *),
				  void *data)
{
  struct breakpoint *related = b->related_breakpoint;
  if (related == nullptr || related == b)
    {
      function (b, data);
      return;
    }
  /* FUNCTION may delete the breakpoint it is given, so step first.  */
  do
    {
      struct breakpoint *next = related->related_breakpoint;
      function (related, data);
      if (related == b)
	break;
      related = next;
    }
  while (related != nullptr);
}

/* The location named by TEXT of the form N.M.  Breakpoint records carry
   no location list yet, so every existing breakpoint has fewer than M
   locations.  */
static void
location_by_number_text (const char *text)
{
  const char *dot = strchr (text, '.');
  std::string number_part (text, dot - text);
  const char *cursor = number_part.c_str ();
  int number = parse_number_arg (&cursor);
  if (number == 0 || breakpoint_find_by_number (number) == nullptr)
    raise_error ("Bad breakpoint number '%s'", number_part.c_str ());

  const char *location_text = dot + 1;
  cursor = location_text;
  int location = parse_number_arg (&cursor);
  if (location == 0)
    raise_error ("Bad breakpoint location number '%s'", number_part.c_str ());
  raise_error ("Bad breakpoint location number '%s'", location_text);
}

void
breakpoint_enable_with (struct breakpoint *b, enum bpdisp disposition,
			int count)
{
  b->enable_state = bp_enabled;
  b->disposition = disposition;
  b->enable_count = count;
  observer_notify_breakpoint_modified (b);
}

void
breakpoint_enable (struct breakpoint *b)
{
  breakpoint_enable_with (b, b->disposition, 0);
}

void
breakpoint_disable (struct breakpoint *b)
{
  b->enable_state = bp_disabled;
  observer_notify_breakpoint_modified (b);
}

void
breakpoint_delete (struct breakpoint *b)
{
  observer_notify_breakpoint_deleted (b);
  struct breakpoint **link = &breakpoint_list;
  while (*link != nullptr && *link != b)
    link = &(*link)->next;
  if (*link == b)
    *link = b->next;
  /* Take B out of its ring of related breakpoints.  */
  if (b->related_breakpoint != nullptr && b->related_breakpoint != b)
    {
      struct breakpoint *prev = b->related_breakpoint;
      while (prev->related_breakpoint != b)
	prev = prev->related_breakpoint;
      prev->related_breakpoint = b->related_breakpoint;
    }
  delete b;
}

static void
enable_one (struct breakpoint *b, void *)
{
  breakpoint_enable (b);
}

static void
disable_one (struct breakpoint *b, void *)
{
  breakpoint_disable (b);
}

static void
delete_one (struct breakpoint *b, void *)
{
  breakpoint_delete (b);
}

static void
related_enable (struct breakpoint *b, void *)
{
  iterate_over_related_breakpoints (b, enable_one, nullptr);
}

static void
related_disable (struct breakpoint *b, void *)
{
  iterate_over_related_breakpoints (b, disable_one, nullptr);
}

static void
related_delete (struct breakpoint *b, void *)
{
  iterate_over_related_breakpoints (b, delete_one, nullptr);
}

/* "enable" and "disable" with ENABLE 1 or 0.  */
static void
enable_or_disable (char *args, int enable)
{
  if (args == nullptr || *skip_blanks (args) == '\0')
    {
      for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
	if (b->number > 0)
	  {
	    if (enable)
	      breakpoint_enable (b);
	    else
	      breakpoint_disable (b);
	  }
      return;
    }

  const char *cursor = args;
  char *word;
  while ((word = arg_extract_next (&cursor)) != nullptr)
    {
      std::string text (word);
      mem_free (word);
      if (strchr (text.c_str (), '.') != nullptr)
	location_by_number_text (text.c_str ());
      else
	for_each_breakpoint_number (text.c_str (),
				    enable ? related_enable : related_disable,
				    nullptr);
    }
}

static void
enable_command (char *args, int)
{
  enable_or_disable (args, 1);
}

static void
disable_command (char *args, int)
{
  enable_or_disable (args, 0);
}

static void
delete_command (char *args, int from_tty)
{
  command_no_repeat ();
  if (args != nullptr && *skip_blanks (args) != '\0')
    {
      for_each_breakpoint_number (args, related_delete, nullptr);
      return;
    }

  int any_user_breakpoint = 0;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->number > 0)
      any_user_breakpoint = 1;
  if (!any_user_breakpoint)
    return;
  if (from_tty && !ask_user ("Delete all breakpoints? "))
    return;
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      if (b->number > 0)
	breakpoint_delete (b);
      b = next;
    }
}

struct enable_with_request
{
  enum bpdisp disposition;
  int count;
};

static void
enable_with_one (struct breakpoint *b, void *data)
{
  auto *request = static_cast<struct enable_with_request *> (data);
  breakpoint_enable_with (b, request->disposition, request->count);
}

static void
related_enable_with (struct breakpoint *b, void *data)
{
  iterate_over_related_breakpoints (b, enable_with_one, data);
}

static void
enable_once_command (char *args, int)
{
  struct enable_with_request request = { disp_disable, 1 };
  for_each_breakpoint_number (args, related_enable_with, &request);
}

static void
enable_delete_command (char *args, int)
{
  struct enable_with_request request = { disp_del, 1 };
  for_each_breakpoint_number (args, related_enable_with, &request);
}

static void
enable_count_command (char *args, int)
{
  if (args == nullptr)
    error_argument_required ("hit count");
  const char *cursor = args;
  int count = parse_number_arg (&cursor);
  struct enable_with_request request = { disp_disable, count };
  for_each_breakpoint_number (cursor, related_enable_with, &request);
}

/* The sub-commands "once", "delete" and "count" under LIST.  */
static void
install_enable_variants (struct cmd_list_element **list)
{
  install_cmd ("once", COMMAND_NONE, enable_once_command,
	       "Enable breakpoints for one hit.  Give breakpoint numbers.\n"
	       "If a breakpoint is hit while enabled in this fashion, it "
	       "becomes disabled.",
	       list);
  install_cmd ("delete", COMMAND_NONE, enable_delete_command,
	       "Enable breakpoints and delete when hit.  Give breakpoint "
	       "numbers.\nIf a breakpoint is hit while enabled in this "
	       "fashion, it is deleted.",
	       list);
  install_cmd ("count", COMMAND_NONE, enable_count_command,
	       "Enable breakpoints for COUNT hits.  Give count and then "
	       "breakpoint numbers.\nIf a breakpoint is hit while enabled in "
	       "this fashion,\nthe count is decremented; when it reaches "
	       "zero, the breakpoint is disabled.",
	       list);
}

void
_initialize_breakpoint (void)
{
  breakpoint_list = nullptr;

  install_prefix_cmd ("enable", COMMAND_BREAKPOINTS, enable_command,
		      "Enable some breakpoints.\nGive breakpoint numbers "
		      "(separated by spaces) as arguments.\nWith no subcommand,"
		      " breakpoints are enabled until you command otherwise.\n"
		      "This is used to cancel the effect of the \"disable\" "
		      "command.\nWith a subcommand you can enable temporarily.",
		      &enable_subcommands, "enable ", 1, &top_commands);
  install_top_alias ("en", "enable", COMMAND_BREAKPOINTS, 1);
  if (xdb_mode)
    install_top_alias ("ab", "enable", COMMAND_BREAKPOINTS, 1);

  install_prefix_cmd ("breakpoints", COMMAND_BREAKPOINTS, enable_command,
		      "Enable some breakpoints.\nGive breakpoint numbers "
		      "(separated by spaces) as arguments.\nThis is used to "
		      "cancel the effect of the \"disable\" command.\nMay be "
		      "abbreviated to simply \"enable\".",
		      &enable_breakpoints_subcommands, "enable breakpoints ", 1,
		      &enable_subcommands);
  install_enable_variants (&enable_breakpoints_subcommands);
  install_enable_variants (&enable_subcommands);

  install_prefix_cmd ("disable", COMMAND_BREAKPOINTS, disable_command,
		      "Disable some breakpoints.\nArguments are breakpoint "
		      "numbers with spaces in between.\nTo disable all "
		      "breakpoints, give no argument.\nA disabled breakpoint "
		      "is not forgotten, but has no effect until re-enabled.",
		      &disable_subcommands, "disable ", 1, &top_commands);
  install_top_alias ("dis", "disable", COMMAND_BREAKPOINTS, 1);
  install_top_alias ("disa", "disable", COMMAND_BREAKPOINTS, 1);
  if (xdb_mode)
    install_top_alias ("sb", "disable", COMMAND_BREAKPOINTS, 1);
  install_cmd ("breakpoints", COMMAND_ALIASES, disable_command,
	       "Disable some breakpoints.\nArguments are breakpoint numbers "
	       "with spaces in between.\nTo disable all breakpoints, give no "
	       "argument.\nA disabled breakpoint is not forgotten, but has no "
	       "effect until re-enabled.\nThis command may be abbreviated "
	       "\"disable\".",
	       &disable_subcommands);

  install_prefix_cmd ("delete", COMMAND_BREAKPOINTS, delete_command,
		      "Delete some breakpoints or auto-display expressions.\n"
		      "Arguments are breakpoint numbers with spaces in "
		      "between.\nTo delete all breakpoints, give no argument.\n"
		      "\nAlso a prefix command for deletion of other "
		      "kez objects.",
		      &delete_subcommands, "delete ", 1, &top_commands);
  install_top_alias ("d", "delete", COMMAND_BREAKPOINTS, 1);
  install_top_alias ("del", "delete", COMMAND_BREAKPOINTS, 1);
  if (xdb_mode)
    install_top_alias ("db", "delete", COMMAND_BREAKPOINTS, 1);
  install_cmd ("breakpoints", COMMAND_ALIASES, delete_command,
	       "Delete some breakpoints or auto-display expressions.\n"
	       "Arguments are breakpoint numbers with spaces in between.\n"
	       "To delete all breakpoints, give no argument.\nThis command "
	       "may be abbreviated \"delete\".",
	       &delete_subcommands);
}
