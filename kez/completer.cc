/* Command-line completion.  */
#include "completer.h"
#include "utils.h"
#include "language.h"
#include "keztypes.h"
#include "expression.h"
#include "symtab.h"
#include "source.h"
#include "filesystem-kind.h"
#include "cli/cli-decode.h"
#include "extension.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>
#include <readline/readline.h>

// Works out how a partly typed command line can be completed. The editor's hooks, help completion
// and the "complete" command all come to completion_for_line, which resolves the command words
// first and then takes candidates from a command list, a list of fixed values or the command's own
// argument completer. Besides its result it leaves a second one in the editor's global
// rl_completer_word_break_characters. That is why complete_command_run makes a word-break-only
// pass to find where the word starts, and only then asks for candidates. The caller owns the
// returned array and its strings.
static const char command_word_break_characters[]
  = " \t\n!@#$%^&*()+=|~`}{[]\"';:?/>.<,";

/* Argument completers.  */

char **
no_completer (struct cmd_list_element *, const char *, const char *)
{
  return nullptr;
}

// Tries the most specific reading first: a field of a known type, then a symbol of one type code,
// and last a location. An empty result from the field lookup also falls through to the location.
char **
expression_completer (struct cmd_list_element *c, const char *text,
		      const char *word)
{
  struct type *type = nullptr;
  char *fieldname = nullptr;
  enum type_code code = TYPE_CODE_UNDEF;
  struct exception_record rec;
  // A half-typed expression often fails to parse. The error is caught here and means no
  // completions, so it does not reach the user in the middle of a line.
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    type = expression_parse_for_completion (text, &fieldname, &code);
  });
  if (rec.reason < 0)
    return nullptr;

  if (fieldname != nullptr && type != nullptr)
    {
      char **list = nullptr;
      if (struct_field_completion (type, fieldname, &list))
	{
	  mem_free (fieldname);
	  return list;
	}
    }
  else if (fieldname != nullptr && code != TYPE_CODE_UNDEF)
    {
      char **list
	= symbol_completion_list_of_type_code (fieldname, fieldname, code);
      mem_free (fieldname);
      return list;
    }
  mem_free (fieldname);

  // The location completer needs the whole location, not just its last piece. With TEXT "a.c:ma"
  // and WORD at "ma", P moves back over the colon and the file name to "a.c:ma".
  const char *p = word;
  while (p > text && p[-1] != ' ' && p[-1] != '\t')
    p--;
  return location_name_completer (c, p, word);
}

char **
command_name_completer (struct cmd_list_element *, const char *text,
			const char *word)
{
  return completion_for_line (word, text, strlen (text), complete_help);
}

/* Completing a line.  */

static bool
is_command_name_char (char c)
{
  return isalnum ((unsigned char) c) || c == '-' || c == '_';
}

char **
completion_for_line (const char *text, const char *line_buffer, int point,
		     enum completion_purpose purpose)
{
  rl_completer_word_break_characters
    = (char *) language_word_break_characters ();

  // The copy ends at the cursor, so what follows it plays no part. TEXT must be the tail of that
  // part: for "break ma" with POINT 8 and TEXT "ma", WORD is at offset 8 - 2 = 6.
  std::string tmp (line_buffer, point);
  const char *copy = tmp.c_str ();
  const char *word = copy + tmp.size () - strlen (text);

  struct cmd_list_element *result_list = nullptr;
  struct cmd_list_element *c;
  const char *p = copy;
  // An empty line counts as ambiguous, which leads below to the list of all top-level commands.
  if (point == 0)
    c = CMD_LIST_AMBIGUOUS;
  else
    c = find_cmd_in_list (&p, top_commands, &result_list,
			  purpose != complete_help);
  while (*p == ' ' || *p == '\t')
    p++;

  if (c == nullptr)
    return nullptr;

  if (c == CMD_LIST_AMBIGUOUS)
    {
      // An ambiguous name can be completed only while it is the last thing on the line. A blank or
      // other separator after it means there is nothing to offer.
      const char *q = p;
      while (is_command_name_char (*q))
	q++;
      if (*q != '\0')
	return nullptr;
      char **list = nullptr;
      if (purpose != complete_word_break_only)
	{
	  struct cmd_list_element *l
	    = result_list != nullptr && result_list->prefixlist != nullptr
		? *result_list->prefixlist
		: top_commands;
	  list = complete_from_cmd_list (l, p, word, purpose != complete_help);
	}
      // The set lacks '-' and '_', so the editor treats a command name containing them as one
      // word.
      rl_completer_word_break_characters
	= (char *) command_word_break_characters;
      return list;
    }

  char **list = nullptr;
  if (*p == '\0')
    {
      // A blank before the cursor decides what is completed: after "info " the subcommands of
      // "info", after "info" the command name itself.
      if (p > copy && (p[-1] == ' ' || p[-1] == '\t'))
	{
	  if (c->prefixlist != nullptr)
	    {
	      if (purpose != complete_word_break_only)
		list = complete_from_cmd_list (*c->prefixlist, p, word,
					       purpose != complete_help);
	      rl_completer_word_break_characters
		= (char *) command_word_break_characters;
	      return list;
	    }
	  if (purpose == complete_help)
	    return nullptr;
	  if (c->enums != nullptr)
	    {
	      if (purpose != complete_word_break_only)
		list = complete_from_enum_list (c->enums, p, word);
	      rl_completer_word_break_characters
		= (char *) command_word_break_characters;
	      return list;
	    }
	}
      else
	{
	  /* The command word itself is being completed.  */
	  const char *q = p;
	  while (q > copy && is_command_name_char (q[-1]))
	    q--;
	  if (purpose != complete_word_break_only)
	    list = complete_from_cmd_list (result_list, q, word,
					   purpose != complete_help);
	  rl_completer_word_break_characters
	    = (char *) command_word_break_characters;
	  return list;
	}
    }
  else
    {
      // Help completes command names, not their arguments, so text after a resolved command ends
      // it.
      if (purpose == complete_help)
	return nullptr;
      if (c->prefixlist != nullptr && !c->allow_unknown)
	return nullptr;
      if (c->enums != nullptr)
	{
	  if (purpose != complete_word_break_only)
	    list = complete_from_enum_list (c->enums, p, word);
	  return list;
	}
    }

  /* The command's own argument completer.  */
  const char *arg_start = p;
  if (c->completer == file_name_completer)
    {
      // WORD may start in the middle of a file name, because it was cut by another set of break
      // characters. The completer is given the start of the whole name as well as WORD.
      const char *q = word;
      while (q > copy && strchr (file_name_break_characters, q[-1]) == nullptr)
	q--;
      arg_start = q;
      rl_completer_word_break_characters = (char *) file_name_break_characters;
    }
  else if (c->completer == location_name_completer)
    {
      const char *q = word;
      while (q > copy && q[-1] != ' ' && q[-1] != '\t')
	q--;
      arg_start = q;
    }
  // The break characters are settled by now, so the word-break pass ends before the completer does
  // any lookup.
  if (purpose == complete_word_break_only)
    return nullptr;
  /* A command without a completer of its own completes symbols.  */
  completer_ftype *complete
    = c->completer != nullptr ? c->completer : symbol_completer;
  return complete (c, arg_start, word);
}

char **
complete_line_text (const char *text, const char *line, int point)
{
  return completion_for_line (text, line, point, complete_candidates);
}

/* The line editor's hooks.  An exception must not cross the editor's
   frames: a quit during completion is kept and raised once the editor has
   returned (the console's reader checks the quit flag).  */

static char **entry_list;
static int entry_index;

// Readline calls this with STATE 0 for a new word and then with nonzero values until it returns
// null. The list is built on the first call and handed out one entry at a time.
static char *
line_completion_entry (const char *text, int state)
{
  if (state == 0)
    {
      // Frees the array alone, since the strings of the previous round were given to the editor.
      mem_free (entry_list);
      entry_list = nullptr;
      entry_index = 0;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	entry_list = complete_line_text (text, rl_line_buffer, rl_point);
      });
      if (rec.reason == EXC_REASON_QUIT)
	quit_flag_set ();
    }
  if (entry_list == nullptr || entry_list[entry_index] == nullptr)
    return nullptr;
  /* The editor frees what it is given; hand it a malloc'd copy.  */
  char *entry = entry_list[entry_index++];
  return entry;
}

char *
kez_completion_word_break_characters (void)
{
  struct exception_record rec;
  char **list = nullptr;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    list = completion_for_line (rl_line_buffer, rl_line_buffer, rl_point,
				complete_word_break_only);
  });
  if (list != nullptr)
    {
      for (char **p = list; *p != nullptr; p++)
	mem_free (*p);
      mem_free (list);
      kez_assert (list == NULL);
    }
  return (char *) rl_completer_word_break_characters;
}

static char *
word_break_hook (void)
{
  return kez_completion_word_break_characters ();
}

void
completion_set_up_line_editor (void)
{
  rl_completion_word_break_hook = word_break_hook;
  rl_completion_entry_function = line_completion_entry;
  rl_completer_word_break_characters
    = (char *) language_word_break_characters ();
  rl_completer_quote_characters = (char *) completer_quote_characters ();
}

void
complete_command_run (char *arg, int)
{
  command_no_repeat ();
  const char *line = arg != nullptr ? arg : "";
  int length = (int) strlen (line);

  /* The word being completed runs back from the end to the first
     word-break character of this line (those of its command or of the
     current language); what comes before it is printed unchanged.  */
  char **none
    = completion_for_line (line, line, length, complete_word_break_only);
  if (none != nullptr)
    {
      for (char **p = none; *p != nullptr; p++)
	mem_free (*p);
      mem_free (none);
    }
  const char *breaks = rl_completer_word_break_characters != nullptr
			 ? rl_completer_word_break_characters
			 : rl_basic_word_break_characters;
  // For the argument "info br" of length 7, POINT stops at 5, just after the blank. KEPT is then
  // "info ", and a candidate "breakpoints" is printed as "info breakpoints".
  int point = length;
  while (point > 0 && strchr (breaks, line[point - 1]) == nullptr)
    point--;
  std::string kept (line, point);

  char **completions = complete_line_text (line + point, line, length);
  if (completions == nullptr)
    return;

  std::vector<char *> list;
  for (int i = 0; completions[i] != nullptr; i++)
    list.push_back (completions[i]);
  std::sort (list.begin (), list.end (),
	     [] (const char *a, const char *b) { return strcmp (a, b) < 0; });
  // Sorting has put equal names next to each other, so comparing with the previous entry is enough
  // to print a duplicate once.
  for (size_t i = 0; i < list.size (); i++)
    if (i == 0 || strcmp (list[i], list[i - 1]) != 0)
      stdout_printf ("%s%s\n", kept.c_str (), list[i]);
  for (char *item : list)
    mem_free (item);
  mem_free (completions);
}

int
cmd_is_complete (struct cmd_list_element *c)
{
  return cmd_handler_is (c, complete_command_run);
}
