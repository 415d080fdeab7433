/* Trace experiments: trace state variables.  */

#include "defs.h"
#include "tracepoint.h"
#include "block.h"
#include "breakpoint.h"
#include "kezarch.h"
#include "keztypes.h"
#include "linespec.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symtab.h"
#include "ui-file.h"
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

/* "info scope LOCATION": where each symbol of the blocks around
   LOCATION lives, from the innermost block out to the function's.  */
static void
scope_listing_command (char *args, int)
{
  if (args == nullptr || *args == '\0')
    raise_error ("requires an argument (function, line or *addr) to define "
		 "a scope");
  std::string where = args;
  struct symtabs_and_lines sals
    = decode_line_at_current_source (where.c_str (),
				     DECODE_LINE_FUNFIRSTLINE);
  struct cleanup *old = cleanup_push_xfree (sals.sals);
  if (sals.nelts == 0)
    {
      cleanup_run_to (old);
      return;
    }
  CORE_ADDR start = sals.sals[0].pc;
  const struct block *block = block_at_pc (start);
  int count = 0;
  while (block != nullptr)
    {
      struct block_iterator iter;
      for (struct symbol *sym = block_iter_first (block, &iter);
	   sym != nullptr; sym = block_iter_next (&iter))
	{
	  const char *name = symbol_print_name (sym);
	  if (name == nullptr || *name == '\0')
	    continue;
	  if (count++ == 0)
	    stdout_printf_paged ("Scope for %s:\n", where.c_str ());
	  struct symtab *st = symbol_symtab (sym);
	  struct kezarch *arch = st != nullptr && st->objfile != nullptr
				   ? objfile_arch (st->objfile)
				   : current_arch ();
	  stdout_printf_paged ("Symbol %s is ", name);
	  const struct symbol_location_ops *ops = symbol_computed_ops (sym);
	  if (ops != nullptr)
	    ops->describe_location (sym, BLOCK_START (block), stdout_stream);
	  else
	    {
	      auto regname = [&] () {
		const struct symbol_regnum_ops *rops
		  = symbol_register_ops (sym);
		int regno = rops != nullptr
			      ? rops->register_number (sym, arch)
			      : (int) symbol_value_long (sym);
		return kezarch_register_name (arch, regno);
	      };
	      switch (symbol_class (sym))
		{
		case LOC_UNDEF:
		default:
		  stdout_printf_paged ("a bogus symbol, class %d.\n",
				       (int) symbol_class (sym));
		  continue;
		case LOC_CONST:
		  stdout_printf_paged ("a constant with value %s (%s)",
				       plongest (symbol_value_long (sym)),
				       hex_string (symbol_value_long (sym)));
		  break;
		case LOC_CONST_BYTES:
		  {
		    stdout_printf_paged ("constant bytes: ");
		    struct type *t = symbol_type (sym);
		    if (t != nullptr)
		      for (ULONGEST j = 0; j < TYPE_LENGTH (t); j++)
			stdout_printf_paged (" %02x",
					     symbol_value_bytes (sym)[j]);
		  }
		  break;
		case LOC_STATIC:
		  stdout_printf_paged ("in static storage at address ");
		  stdout_puts_paged (format_target_address
				     (arch, symbol_value_address (sym)));
		  break;
		case LOC_REGISTER:
		  stdout_printf_paged (symbol_is_argument (sym)
				       ? "an argument in register $%s"
				       : "a local variable in register $%s",
				       regname ());
		  break;
		case LOC_ARG:
		  stdout_printf_paged ("an argument at stack/frame offset %s",
				       plongest (symbol_value_long (sym)));
		  break;
		case LOC_LOCAL:
		  stdout_printf_paged ("a local variable at frame offset %s",
				       plongest (symbol_value_long (sym)));
		  break;
		case LOC_REF_ARG:
		  stdout_printf_paged ("a reference argument at offset %s",
				       plongest (symbol_value_long (sym)));
		  break;
		case LOC_REGPARM_ADDR:
		  stdout_printf_paged ("the address of an argument, in "
				       "register $%s", regname ());
		  break;
		case LOC_TYPEDEF:
		  stdout_printf_paged ("a typedef.\n");
		  continue;
		case LOC_LABEL:
		  stdout_printf_paged ("a label at address ");
		  stdout_puts_paged (format_target_address
				     (arch, symbol_value_address (sym)));
		  break;
		case LOC_BLOCK:
		  stdout_printf_paged ("a function at address ");
		  stdout_puts_paged (format_target_address
				     (arch,
				      symbol_block_value (sym)->startaddr));
		  break;
		case LOC_UNRESOLVED:
		  {
		    struct bound_minimal_symbol msym
		      = minsym_lookup_any_objfile (symbol_linkage_name (sym));
		    if (msym.minsym == nullptr)
		      stdout_printf_paged ("Unresolved Static");
		    else
		      {
			stdout_printf_paged ("static storage at address ");
			stdout_puts_paged (format_target_address
					   (arch, bound_minsym_address (msym)));
		      }
		  }
		  break;
		case LOC_OPTIMIZED_OUT:
		  stdout_printf_paged ("optimized out.\n");
		  continue;
		case LOC_COMPUTED:
		  raise_internal_error (__FILE__, __LINE__, "%s: %s",
					"scope_info",
					"LOC_COMPUTED variable missing a "
					"method");
		}
	    }
	  struct type *t = symbol_type (sym);
	  if (t != nullptr)
	    stdout_printf_paged (", length %d.\n",
				 (int) TYPE_LENGTH (check_typedef (t)));
	  else
	    stdout_printf_paged (".\n");
	}
      if (BLOCK_FUNCTION (block) != nullptr)
	break;
      block = BLOCK_SUPERBLOCK (block);
    }
  if (count <= 0)
    stdout_printf_paged ("Scope for %s contains no locals or arguments.\n",
			 where.c_str ());
  cleanup_run_to (old);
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
  install_info_cmd ("scope", scope_listing_command,
		    "List the variables local to a scope");
  install_info_cmd ("tvariables", tvariables_info_command,
		    "Status of trace state variables and their values.\n");
}
