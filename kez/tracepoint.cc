/* Trace experiments: trace state variables.  */

#include "defs.h"
#include "tracepoint.h"
#include "breakpoint.h"
#include "cleanups.h"
#include "expression.h"
#include "init.h"
#include "observers.h"
#include "target.h"
#include "top.h"
#include "ui-out.h"
#include "utils.h"
#include "value.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"

#include <cctype>
#include <cstring>
#include <libiberty.h>
#include <string>
#include <vector>

/* Every trace state variable, in creation order.  */
static std::vector<struct trace_state_variable *> tvariables;

/* The number the next variable gets; numbers are not reused.  */
static int next_tsv_number = 1;

struct trace_state_variable *
trace_variable_find (const char *name)
{
  for (struct trace_state_variable *tsv : tvariables)
    if (strcmp (name, tsv->name) == 0)
      return tsv;
  return nullptr;
}

struct trace_state_variable *
trace_variable_by_number (int number)
{
  for (struct trace_state_variable *tsv : tvariables)
    if (tsv->number == number)
      return tsv;
  return nullptr;
}

struct trace_state_variable *
trace_variable_create (const char *name)
{
  struct trace_state_variable *tsv
    = (struct trace_state_variable *) mem_zalloc_checked (sizeof *tsv);
  tsv->name = mem_strdup (name);
  tsv->number = next_tsv_number++;
  tvariables.push_back (tsv);
  return tsv;
}

static void
trace_variable_free (struct trace_state_variable *tsv)
{
  mem_free (tsv->name);
  mem_free (tsv);
}

void
trace_variable_name_check (const char *name)
{
  if (*name == '\0')
    raise_error ("Must supply a non-empty variable name");
  const char *p = name;
  while (isdigit ((unsigned char) *p))
    p++;
  int all_digits = *p == '\0';
  for (p = name; *p != '\0'; p++)
    if (!isalnum ((unsigned char) *p) && *p != '_')
      break;
  if (all_digits || *p != '\0')
    raise_error ("$%s is not a valid trace state variable name", name);
}

static void
tvariable_command (char *args, int)
{
  if (args == nullptr)
    error_argument_required ("Syntax is $NAME [ = EXPR ]");
  const char *p = args;
  while (*p == ' ' || *p == '\t')
    p++;
  if (*p != '$')
    raise_error ("Name of trace variable should start with '$'");
  p++;
  const char *start = p;
  while (isalnum ((unsigned char) *p) || *p == '_')
    p++;
  std::string name (start, p - start);
  while (*p == ' ' || *p == '\t')
    p++;
  if (*p != '\0' && *p != '=')
    raise_error ("Syntax must be $NAME [ = EXPR ]");
  trace_variable_name_check (name.c_str ());

  LONGEST initval = 0;
  if (*p == '=')
    initval = value_to_long (parse_and_eval (p + 1));

  struct trace_state_variable *tsv = trace_variable_find (name.c_str ());
  if (tsv != nullptr)
    {
      if (tsv->initial_value != initval)
	{
	  tsv->initial_value = initval;
	  observer_notify_tsv_modified (tsv);
	}
      stdout_printf ("Trace state variable $%s now has initial value %s.\n",
		     tsv->name, plongest (tsv->initial_value));
      return;
    }
  tsv = trace_variable_create (name.c_str ());
  tsv->initial_value = initval;
  observer_notify_tsv_created (tsv);
  stdout_printf ("Trace state variable $%s created, with initial value "
		 "%s.\n", tsv->name, plongest (tsv->initial_value));
}

static void
delete_tvariable_command (char *args, int)
{
  command_no_repeat ();
  if (args == nullptr)
    {
      if (ask_user ("Delete all trace state variables? "))
	{
	  for (struct trace_state_variable *tsv : tvariables)
	    trace_variable_free (tsv);
	  tvariables.clear ();
	}
      observer_notify_tsv_deleted (nullptr);
      return;
    }
  char **argv = buildargv (args);
  struct cleanup *old = cleanup_push_argv_free (argv);
  for (char **word = argv; word != nullptr && *word != nullptr; word++)
    {
      if (**word != '$')
	{
	  emit_warning ("Name \"%s\" not prefixed with '$', ignoring", *word);
	  continue;
	}
      struct trace_state_variable *tsv = trace_variable_find (*word + 1);
      if (tsv == nullptr)
	{
	  emit_warning ("No trace variable named \"%s\", not deleting", *word);
	  continue;
	}
      observer_notify_tsv_deleted (tsv);
      /* The last variable moves into the freed place.  */
      for (size_t i = 0; i < tvariables.size (); i++)
	if (tvariables[i] == tsv)
	  {
	    tvariables[i] = tvariables.back ();
	    tvariables.pop_back ();
	    break;
	  }
      trace_variable_free (tsv);
    }
  cleanup_run_to (old);
}

static void
tvariables_info_command (char *, int)
{
  struct ui_out *uiout = current_uiout;
  if (tvariables.empty () && !ui_out_is_mi_like_p (uiout))
    {
      stdout_printf ("No trace state variables.\n");
      return;
    }
  for (struct trace_state_variable *tsv : tvariables)
    {
      LONGEST value;
      if (current_target.to_get_trace_state_variable_value (&current_target,
							    tsv->number,
							    &value))
	{
	  tsv->value = value;
	  tsv->value_known = 1;
	}
      else
	tsv->value_known = 0;
    }

  struct cleanup *table
    = out_table_begin_scoped (uiout, 3, (int) tvariables.size (),
			      "trace-variables");
  out_table_header (uiout, 15, OUT_ALIGN_LEFT, "name", "Name");
  out_table_header (uiout, 11, OUT_ALIGN_LEFT, "initial", "Initial");
  out_table_header (uiout, 11, OUT_ALIGN_LEFT, "current", "Current");
  out_table_body (uiout);
  for (struct trace_state_variable *tsv : tvariables)
    {
      struct cleanup *row = out_tuple_begin_scoped (uiout, "variable");
      out_field_string (uiout, "name",
			(std::string ("$") + tsv->name).c_str ());
      out_field_string (uiout, "initial", plongest (tsv->initial_value));
      if (tsv->value_known)
	out_field_string (uiout, "current", plongest (tsv->value));
      else if (ui_out_is_mi_like_p (uiout))
	;
      else if (current_traceframe_number () >= 0)
	out_field_string (uiout, "current", "<unknown>");
      else
	out_field_string (uiout, "current", "<undefined>");
      out_text (uiout, "\n");
      cleanup_run_to (row);
    }
  cleanup_run_to (table);
}

void
trace_variables_save (struct ui_file *fp)
{
  for (struct trace_state_variable *tsv : tvariables)
    {
      stream_printf (fp, "tvariable $%s", tsv->name);
      if (tsv->initial_value != 0)
	stream_printf (fp, " = %s", plongest (tsv->initial_value));
      stream_printf (fp, "\n");
    }
}

void
_initialize_tracepoint (void)
{
  install_top_cmd ("tvariable", COMMAND_TRACEPOINTS, tvariable_command,
		   "Define a trace state variable.\n"
		   "Argument is a $-prefixed name, optionally followed\n"
		   "by '=' and an expression that sets the initial value\n"
		   "at the start of tracing.");
  install_cmd ("tvariable", COMMAND_TRACEPOINTS, delete_tvariable_command,
	       "Delete one or more trace state variables.\n"
	       "Arguments are the names of the variables to delete.\n"
	       "If no arguments are supplied, delete all variables.",
	       &delete_subcommands);
  install_info_cmd ("tvariables", tvariables_info_command,
		    "Status of trace state variables and their values.\n");
}
