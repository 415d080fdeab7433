/* The step-skip list: the "skip" commands, "info skip", and the test
   that keeps "step" from entering a listed function or a function of a
   listed source file.  */
#include "defs.h"
#include "pager.h"
#include "skip.h"
#include "init.h"
#include "cleanups.h"
#include "kezarch.h"
#include "source.h"
#include "inferior-list.h"
#include "symtab.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"

#include "libiberty.h"

#include <cstdlib>
#include <cstring>

/* One entry: exactly one of FILE_NAME and FUNCTION_NAME is set.  */
struct skiplist_entry
{
  // Taken from skiplist_count when the entry is added and not changed afterwards; the numbers
  // typed after "skip enable", "skip disable", "skip delete" and "info skip" are matched against
  // it.
  int number;
  // Both strings belong to the entry: skip_apply passes them to free on deletion, so a non-null
  // one must come from malloc, as the result of xstrdup does.
  char *file_name;
  char *function_name;
  // A disabled entry stays in the list and in the "info skip" table, but step_skip_matches passes
  // over it.
  int enabled;
  struct skiplist_entry *next;
};

// Runs in ascending order of number, because step_skip_add appends at the tail and deletion keeps
// the order of the rest.
static struct skiplist_entry *skiplist_head;
// Counts additions, and deletion does not lower it: after adding 1, 2 and 3 and deleting 3, the
// next entry gets number 4, so a number is not handed to a second entry.
static int skiplist_count;

static struct cmd_list_element *skip_commands;

// Takes ownership of the string that is not null. The two callers pass a fresh copy for one
// parameter and null for the other, which is what keeps an entry to a single kind.
static void
step_skip_add (char *file_name, char *function_name)
{
  // XCNEW zeroes the record, so its next pointer is already null and the entry can end the list as
  // it is.
  struct skiplist_entry *e = XCNEW (struct skiplist_entry);
  e->number = ++skiplist_count;
  e->file_name = file_name;
  e->function_name = function_name;
  e->enabled = 1;
  // The walk moves over links rather than entries, so an empty list needs no case of its own: the
  // loop ends at once and skiplist_head itself is set.
  struct skiplist_entry **tail = &skiplist_head;
  while (*tail != nullptr)
    tail = &(*tail)->next;
  *tail = e;
}

static void
skip_file_command (char *arg, int)
{
  const char *name = arg != nullptr ? skip_blanks (arg) : nullptr;
  if (name == nullptr || *name == '\0')
    {
      struct symtab *symtab
	= last_displayed_sal_valid () ? last_displayed_symtab () : nullptr;
      if (symtab == nullptr)
	raise_error ("No default file now.");
      // The default is stored as a full path, while a typed name is stored as typed;
      // step_skip_matches compares file names by their tail and so can work with either form.
      name = symtab_full_path (symtab);
    }
  else if (symtab_lookup_by_name (name) == nullptr)
    {
      // A file that is not known yet may arrive with a library loaded later, so the entry is still
      // made if the user agrees; refusing leaves the list unchanged.
      stream_printf (stderr_stream, "No source file named %s.\n", name);
      if (!ask_user_default_no ("Ignore file pending future shared library "
				"load? "))
	return;
    }
  // NAME points into the command's argument or to text owned by the symbol tables, so the entry
  // gets its own copy.
  step_skip_add (xstrdup (name), nullptr);
  stdout_printf ("File %s will be skipped when stepping.\n", name);
}

static void
skip_function_command (char *arg, int)
{
  const char *name = arg != nullptr ? skip_blanks (arg) : nullptr;
  if (name == nullptr || *name == '\0')
    {
      if (!last_displayed_sal_valid ())
	raise_error ("No default function now.");
      CORE_ADDR pc = last_displayed_addr ();
      // The default is the function around the last displayed address. Having a displayed location
      // is not enough, since that address may lie in code without a known function.
      struct symbol *function = function_symbol_at_pc (pc);
      if (function == nullptr)
	raise_error ("No function found containing current program point %s.",
		     format_target_address (current_arch (), pc));
      name = symbol_print_name (function);
    }
  else if (lookup_symbol (name, nullptr, VAR_DOMAIN, nullptr) == nullptr)
    {
      stream_printf (stderr_stream, "No function found named %s.\n", name);
      if (!ask_user_default_no ("Ignore function pending future shared "
				"library load? "))
	return;
    }
  step_skip_add (nullptr, xstrdup (name));
  stdout_printf ("Function %s will be skipped when stepping.\n", name);
}

/* "skip" alone and "skip FUNCTION": the same as "skip function".  */
static void
skip_command (char *arg, int)
{
  skip_function_command (arg, 0);
}

/* Whether ARG (null or blank: every entry) selects entry NUMBER.  */
static int
skip_arg_selects (const char *arg, int number)
{
  return list_contains_number (arg, number);
}

/* The text naming ARG in the "not found" message.  */
static const char *
skip_arg_text (const char *arg)
{
  return arg != nullptr && *arg != '\0' ? arg : "(none)";
}

enum skip_action
{
  SKIP_ENABLE,
  SKIP_DISABLE,
  SKIP_DELETE,
};

static void
skip_apply (char *arg, enum skip_action action)
{
  int found = 0;
  // LINK is the address of the pointer that leads to the current entry, so the first entry is
  // unlinked in the same way as a later one.
  struct skiplist_entry **link = &skiplist_head;
  while (*link != nullptr)
    {
      struct skiplist_entry *e = *link;
      if (!skip_arg_selects (arg, e->number))
	{
	  link = &e->next;
	  continue;
	}
      found = 1;
      switch (action)
	{
	case SKIP_ENABLE:
	  e->enabled = 1;
	  break;
	case SKIP_DISABLE:
	  e->enabled = 0;
	  break;
	case SKIP_DELETE:
	  *link = e->next;
	  free (e->file_name);
	  free (e->function_name);
	  free (e);
	  // The link already leads to the entry after the deleted one. Going on to the advance below
	  // the switch would read the freed record.
	  continue;
	}
      link = &e->next;
    }
  // Raised only when no entry matched at all: with entry 1 alone in the list, "skip disable 1 9"
  // disables 1 and says nothing about 9.
  if (!found)
    raise_error ("No skiplist entries found with number %s.",
		 skip_arg_text (arg));
}

static void
skip_enable_command (char *arg, int)
{
  skip_apply (arg, SKIP_ENABLE);
}

static void
skip_disable_command (char *arg, int)
{
  skip_apply (arg, SKIP_DISABLE);
}

static void
skip_delete_command (char *arg, int)
{
  skip_apply (arg, SKIP_DELETE);
}

static void
info_skip_command (char *arg, int)
{
  struct ui_out *uiout = current_uiout;
  int count = 0;
  // The table needs its row count before the first row, so the entries are counted here with the
  // same test that picks the rows below.
  for (struct skiplist_entry *e = skiplist_head; e != nullptr; e = e->next)
    if (skip_arg_selects (arg, e->number))
      count++;
  if (count == 0)
    {
      // An empty result has two meanings: the given numbers match nothing, or the list itself is
      // empty.
      if (arg != nullptr && *skip_blanks (arg) != '\0')
	out_message (uiout, 0, "No skiplist entries found with number %s.\n",
		     arg);
      else
	out_message (uiout, 0, "Not skipping any files or functions.\n");
      return;
    }

  struct cleanup *table
    = out_table_begin_scoped (uiout, 4, count, "SkiplistTable");
  out_table_header (uiout, 7, OUT_ALIGN_LEFT, "number", "Num");
  out_table_header (uiout, 14, OUT_ALIGN_LEFT, "type", "Type");
  out_table_header (uiout, 3, OUT_ALIGN_LEFT, "enabled", "Enb");
  out_table_header (uiout, 40, OUT_ALIGN_NONE, "what", "What");
  out_table_body (uiout);
  for (struct skiplist_entry *e = skiplist_head; e != nullptr; e = e->next)
    {
      // Lets the user interrupt a long listing between rows.
      QUIT;
      if (!skip_arg_selects (arg, e->number))
	continue;
      struct cleanup *row = out_tuple_begin_scoped (uiout, "blklst-entry");
      out_field_int (uiout, "number", e->number);
      const char *what;
      if (e->function_name != nullptr)
	{
	  out_field_string (uiout, "type", "function");
	  what = e->function_name;
	}
      else if (e->file_name != nullptr)
	{
	  out_field_string (uiout, "type", "file");
	  what = e->file_name;
	}
      else
	raise_internal_error ("skip.c", __LINE__,
			      "Skiplist entry should have either a filename "
			      "or a function name.");
      out_field_string (uiout, "enabled", e->enabled ? "y" : "n");
      out_field_string (uiout, "what", what);
      out_text (uiout, "\n");
      cleanup_run_to (row);
    }
  cleanup_run_to (table);
}

int
step_skip_matches (const char *function_name,
		   const struct symtab_and_line &sal)
{
  // A function without a known name is stepped into even if its source file is listed.
  if (function_name == nullptr)
    return 0;
  // The full path is looked up at most once per call, and only when an entry needs it. The
  // separate flag records that it was asked for, so a null answer is not asked for again.
  const char *full_path = nullptr;
  int have_full_path = 0;
  for (struct skiplist_entry *e = skiplist_head; e != nullptr; e = e->next)
    {
      if (!e->enabled)
	continue;
      if (e->function_name != nullptr)
	{
	  if (names_compare_ignoring_space (function_name, e->function_name)
	      == 0)
	    return 1;
	  // A function entry holds no file name, so the file tests below do not apply to it.
	  continue;
	}
      if (e->file_name == nullptr || sal.symtab == nullptr)
	continue;
      // The file name recorded in the symbol table is tried first, because this needs no full
      // path.
      if (filename_matches_search_tail (sal.symtab->filename, e->file_name))
	return 1;
      // Comparing base names avoids a needless path lookup: for an entry "lib/util.c" and a
      // function in "main.c" they differ, and the entry is passed over. With basenames_may_differ
      // set, one file may go by different base names, so the full path is compared in any case.
      if (basenames_may_differ
	  || file_name_compare (lbasename (sal.symtab->filename),
				lbasename (e->file_name))
	       == 0)
	{
	  if (!have_full_path)
	    {
	      full_path = symtab_full_path (sal.symtab);
	      have_full_path = 1;
	    }
	  if (full_path != nullptr
	      && filename_matches_search_tail (full_path, e->file_name))
	    return 1;
	}
    }
  return 0;
}

void
_initialize_step_skip (void)
{
  struct cmd_list_element *c;

  c = install_prefix_cmd ("skip", COMMAND_BREAKPOINTS, skip_command,
			  "Never step into a function.\n"
			  "Usage: skip [FUNCTION NAME]\n"
			  "Without a name, the function of the last displayed "
			  "location is skipped.",
			  &skip_commands, "skip ", 1, &top_commands);
  cmd_set_completer (c, location_name_completer);

  c = install_cmd ("file", COMMAND_BREAKPOINTS, skip_file_command,
		   "Never step into the functions of a source file.\n"
		   "Usage: skip file [FILENAME]\n"
		   "Without a name, the file of the last displayed location "
		   "is skipped.",
		   &skip_commands);
  cmd_set_completer (c, file_name_completer);

  c = install_cmd ("function", COMMAND_BREAKPOINTS, skip_function_command,
		   "Never step into a function.\n"
		   "Usage: skip function [FUNCTION NAME]\n"
		   "Without a name, the function of the last displayed "
		   "location is skipped.",
		   &skip_commands);
  cmd_set_completer (c, location_name_completer);

  install_cmd ("enable", COMMAND_BREAKPOINTS, skip_enable_command,
	       "Enable skip entries.\n"
	       "Usage: skip enable [NUMBERS AND/OR RANGES]\n"
	       "Numbers and ranges such as \"1 3 4-8\" pick entries; "
	       "without them every entry is enabled.",
	       &skip_commands);

  install_cmd ("disable", COMMAND_BREAKPOINTS, skip_disable_command,
	       "Disable skip entries.\n"
	       "Usage: skip disable [NUMBERS AND/OR RANGES]\n"
	       "Numbers and ranges such as \"1 3 4-8\" pick entries; "
	       "without them every entry is disabled.",
	       &skip_commands);

  install_cmd ("delete", COMMAND_BREAKPOINTS, skip_delete_command,
	       "Delete skip entries.\n"
	       "Usage: skip delete [NUMBERS AND/OR RANGES]\n"
	       "Numbers and ranges such as \"1 3 4-8\" pick entries; "
	       "without them every entry is deleted.",
	       &skip_commands);

  install_info_cmd ("skip", info_skip_command,
		    "List the skip entries.\n"
		    "Usage: info skip [NUMBERS AND/OR RANGES]\n"
		    "The Type column is \"function\" for a skipped function "
		    "and \"file\" for a skipped source file.");
}
