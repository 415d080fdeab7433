/* Trace experiments: trace state variables.  */

#include "defs.h"
#include "pager.h"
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
#include "dcache.h"
#include "top-access.h"
#include "ui-out.h"
#include "utils.h"
#include "value.h"
#include "xml-support.h"
#include "cli/cli-decode.h"
#include "command-lines.h"
#include "common/print-utils.h"
#include "common/remote-hex.h"
#include "frame.h"
#include "regcache.h"
#include "source.h"
#include "inferior-list.h"
#include "tracepoint-actions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <libiberty.h>
#include <memory>
#include <strings.h>
#include <string>
#include <vector>

static void trace_run_commands_install (void);

/* The number the next variable gets; numbers are not reused.  */
static int next_tsv_number = 1;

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
		 "%s.\n",
		 tsv->name, plongest (tsv->initial_value));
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

void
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
      if (current_target.to_get_trace_state_variable_value (
	    &current_target, tsv->number, &value))
	{
	  tsv->value = value;
	  tsv->value_known = 1;
	}
      else
	tsv->value_known = 0;
    }

  struct cleanup *table = out_table_begin_scoped (
    uiout, 3, (int) tvariables.size (), "trace-variables");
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
    = decode_line_at_current_source (where.c_str (), DECODE_LINE_FUNFIRSTLINE);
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
	    ops->describe_location (sym, BLOCK_ENTRY_PC (block),
				    stdout_stream);
	  else
	    {
	      auto regname = [&] () {
		const struct symbol_regnum_ops *rops
		  = symbol_register_ops (sym);
		int regno = rops != nullptr ? rops->register_number (sym, arch)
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
		  stdout_puts_paged (
		    format_target_address (arch, symbol_value_address (sym)));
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
				       "register $%s",
				       regname ());
		  break;
		case LOC_TYPEDEF:
		  stdout_printf_paged ("a typedef.\n");
		  continue;
		case LOC_LABEL:
		  stdout_printf_paged ("a label at address ");
		  stdout_puts_paged (
		    format_target_address (arch, symbol_value_address (sym)));
		  break;
		case LOC_BLOCK:
		  stdout_printf_paged ("a function at address ");
		  stdout_puts_paged (format_target_address (
		    arch, BLOCK_ENTRY_PC (symbol_block_value (sym))));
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
			stdout_puts_paged (format_target_address (
			  arch, bound_minsym_address (msym)));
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
  trace_run_commands_install ();
}

/* ------------------------------------------------------------------ */
/* Trace runs.  */

static struct trace_status trace_status_record = {
  nullptr, 0, 0, trace_never_run, "", 0, -1, -1, -1, -1, 0, 0, 0, 0, "", "",
};

/* The settings passed to the target before a run.  */
static int disconnected_tracing;
static int circular_trace_buffer;
static int trace_buffer_size = -1;
static char *trace_user;
static char *trace_notes;
static char *trace_stop_notes;

struct trace_status *
trace_run_status (void)
{
  return &trace_status_record;
}

/* The text of the hex digits at P up to END (or the first character
   that is not one).  */
static std::string
hex_text_decode (const char *p, const char *end)
{
  std::string text;
  hex_to_text (p, (size_t) (end - p), &text);
  return text;
}

void
trace_status_parse (const char *line, struct trace_status *ts)
{
  const char *p = line;
  ts->running_known = 1;
  ts->running = *p == '1';
  /* An empty line has no running flag to step over.  */
  if (*p != '\0')
    p++;
  ts->stop_reason = trace_stop_reason_unknown;
  ts->stop_desc.clear ();
  ts->stopping_tracepoint = 0;
  ts->traceframe_count = -1;
  ts->traceframes_created = -1;
  ts->buffer_free = -1;
  ts->buffer_size = -1;
  ts->disconnected_tracing = 0;
  ts->circular_buffer = 0;
  ts->start_time = ts->stop_time = 0;
  ts->user_name.clear ();
  ts->notes.clear ();
  static const char *const reasons[]
    = { "tunknown",	 "tnotrun",    "tstop", "tfull",
	"tdisconnected", "tpasscount", "terror" };
  while (*p == ';')
    {
      p++;
      const char *colon = strchr (p, ':');
      if (colon == nullptr)
	raise_error ("Malformed trace status, at %s\nStatus line: '%s'\n", p,
		     line);
      std::string name (p, colon - p);
      p = colon + 1;
      const char *end = strchr (p, ';');
      if (end == nullptr)
	end = p + strlen (p);
      int reason = -1;
      for (int i = 1; i < 7; i++)
	if (name == reasons[i])
	  reason = i;
      uint64_t value = 0;
      if (reason == tstop_command || reason == tracepoint_error)
	{
	  /* An optional note or the error text, then the tracepoint.  */
	  const char *last = end;
	  while (last > p && last[-1] != ':')
	    last--;
	  if (last > p)
	    ts->stop_desc = hex_text_decode (p, last - 1);
	  hex_number_parse (last, &value);
	  ts->stop_reason = (enum trace_stop_reason) reason;
	  ts->stopping_tracepoint = (int) value;
	}
      else if (reason > 0)
	{
	  hex_number_parse (p, &value);
	  ts->stop_reason = (enum trace_stop_reason) reason;
	  ts->stopping_tracepoint = (int) value;
	}
      else if (name == "username")
	ts->user_name = hex_text_decode (p, end);
      else if (name == "notes")
	ts->notes = hex_text_decode (p, end);
      else
	{
	  hex_number_parse (p, &value);
	  if (name == "tframes")
	    ts->traceframe_count = (int) value;
	  else if (name == "tcreated")
	    ts->traceframes_created = (int) value;
	  else if (name == "tfree")
	    ts->buffer_free = (int) value;
	  else if (name == "tsize")
	    ts->buffer_size = (int) value;
	  else if (name == "disconn")
	    ts->disconnected_tracing = (int) value;
	  else if (name == "circular")
	    ts->circular_buffer = (int) value;
	  else if (name == "starttime")
	    ts->start_time = (LONGEST) value;
	  else if (name == "stoptime")
	    ts->stop_time = (LONGEST) value;
	}
      p = end;
    }
}

void
tracepoint_def_status_parse (const char *text, struct breakpoint *tp)
{
  uint64_t hits = 0, usage = 0;
  const char *p = hex_number_parse (text, &hits);
  if (*p == ':')
    hex_number_parse (p + 1, &usage);
  tp->hit_count = (int) hits;
  ((struct tracepoint *) tp)->traceframe_usage = usage;
}

/* The target's status, into the record: -1 when it cannot trace.  */
static int
trace_status_fetch (void)
{
  return current_target.to_get_trace_status (&current_target,
					     &trace_status_record);
}

void
start_tracing (const char *notes)
{
  std::vector<struct tracepoint *> tps = collect_tracepoints ();
  if (tps.empty ())
    raise_error ("No tracepoints defined, not starting trace");
  int any_enabled = 0, num_to_download = 0;
  auto may_insert = [] (struct tracepoint *t) {
    return t->type == bp_fast_tracepoint ? may_insert_fast_tracepoints
					 : may_insert_tracepoints;
  };
  for (struct tracepoint *t : tps)
    {
      if (t->enable_state == bp_enabled)
	any_enabled = 1;
      if (!may_insert (t))
	{
	  emit_warning ("May not insert %stracepoints, skipping tracepoint %d",
			t->type == bp_fast_tracepoint ? "fast " : "",
			t->number);
	  continue;
	}
      num_to_download++;
    }
  if (!any_enabled)
    {
      if (current_target.to_supports_enable_disable_tracepoint (
	    &current_target))
	emit_warning ("No tracepoints enabled");
      else
	raise_error ("No tracepoints enabled, not starting trace");
    }
  if (num_to_download <= 0)
    raise_error ("No tracepoints that may be downloaded, not starting "
		 "trace");

  current_target.to_trace_init (&current_target);
  for (struct tracepoint *t : tps)
    {
      for (struct bp_location *loc = t->loc; loc != nullptr; loc = loc->next)
	loc->inserted = 0;
      if (!may_insert (t))
	continue;
      t->number_on_target = 0;
      for (struct bp_location *loc = t->loc; loc != nullptr; loc = loc->next)
	{
	  current_target.to_download_tracepoint (&current_target, loc);
	  loc->inserted = 1;
	}
      t->number_on_target = t->number;
      if (t->loc != nullptr)
	observer_notify_breakpoint_modified (t);
    }
  for (struct trace_state_variable *tsv : tvariables)
    current_target.to_download_trace_state_variable (&current_target, tsv);

  current_target.to_trace_set_readonly_regions (&current_target);
  current_target.to_set_disconnected_tracing (&current_target,
					      disconnected_tracing);
  current_target.to_set_circular_trace_buffer (&current_target,
					       circular_trace_buffer);
  current_target.to_set_trace_buffer_size (&current_target, trace_buffer_size);
  if (notes == nullptr)
    notes = trace_notes;
  int ok = current_target.to_set_trace_notes (&current_target, trace_user,
					      notes, nullptr);
  if (!ok && (trace_user != nullptr || notes != nullptr))
    emit_warning ("Target does not support trace user/notes, info ignored");

  current_target.to_trace_start (&current_target);
  reset_trace_frame_context ();
  trace_status_record.running_known = 1;
  trace_status_record.running = 1;
  trace_status_record.filename = nullptr;
}

static void
tstart_command (char *args, int from_tty)
{
  command_no_repeat ();
  if (trace_status_record.running && from_tty
      && !ask_user ("A trace is running already.  Start a new run? "))
    raise_error ("New trace run not started.");
  start_tracing (args != nullptr && *args != '\0' ? args : nullptr);
}

void
trace_stop_run (const char *notes)
{
  current_target.to_trace_stop (&current_target);
  if (notes == nullptr)
    notes = trace_stop_notes;
  int ok = current_target.to_set_trace_notes (&current_target, nullptr,
					      nullptr, notes);
  if (!ok && notes != nullptr)
    emit_warning ("Target does not support trace notes, note ignored");
  trace_status_record.running = 0;
}

static void
trace_stop_command (char *args, int)
{
  if (!trace_status_record.running)
    raise_error ("Trace is not running.");
  trace_stop_run (args != nullptr && *args != '\0' ? args : nullptr);
}

static void
tstatus_command (char *, int)
{
  struct trace_status *ts = &trace_status_record;
  int status = trace_status_fetch ();
  if (status == -1)
    {
      if (ts->filename == nullptr)
	{
	  stdout_printf ("Trace can not be run on this target.\n");
	  return;
	}
      stdout_printf ("Using a trace file.\n");
    }
  if (!ts->running_known)
    stdout_printf ("Run/stop status is unknown.\n");
  else if (ts->running)
    stdout_printf ("Trace is running on the target.\n");
  else
    switch (ts->stop_reason)
      {
      case trace_stop_reason_unknown:
	stdout_printf ("Trace stopped for an unknown reason.\n");
	break;
      case trace_never_run:
	stdout_printf ("No trace has been run on the target.\n");
	break;
      case tstop_command:
	if (!ts->stop_desc.empty ())
	  stdout_printf ("Trace stopped by a tstop command (%s).\n",
			 ts->stop_desc.c_str ());
	else
	  stdout_printf ("Trace stopped by a tstop command.\n");
	break;
      case trace_buffer_full:
	stdout_printf ("Trace stopped because the buffer was full.\n");
	break;
      case trace_disconnected:
	stdout_printf ("Trace stopped because of disconnection.\n");
	break;
      case tracepoint_passcount:
	stdout_printf ("Trace stopped by tracepoint %d.\n",
		       ts->stopping_tracepoint);
	break;
      case tracepoint_error:
	if (ts->stopping_tracepoint != 0)
	  stdout_printf ("Trace stopped by an error (%s, tracepoint %d).\n",
			 ts->stop_desc.c_str (), ts->stopping_tracepoint);
	else
	  stdout_printf ("Trace stopped by an error (%s).\n",
			 ts->stop_desc.c_str ());
	break;
      default:
	stdout_printf ("Trace stopped for some other reason (%d).\n",
		       (int) ts->stop_reason);
	break;
      }
  if (ts->traceframes_created >= 0
      && ts->traceframe_count != ts->traceframes_created)
    stdout_printf ("Buffer contains %d trace frames (of %d created "
		   "total).\n",
		   ts->traceframe_count, ts->traceframes_created);
  else if (ts->traceframe_count >= 0)
    stdout_printf ("Collected %d trace frames.\n", ts->traceframe_count);
  if (ts->buffer_free >= 0)
    {
      if (ts->buffer_size >= 0)
	{
	  stdout_printf ("Trace buffer has %d bytes of %d bytes free",
			 ts->buffer_free, ts->buffer_size);
	  if (ts->buffer_size > 0)
	    stdout_printf (" (%d%% full)",
			   (int) (((LONGEST) ts->buffer_size - ts->buffer_free)
				  * 100 / ts->buffer_size));
	  stdout_printf (".\n");
	}
      else
	stdout_printf ("Trace buffer has %d bytes free.\n", ts->buffer_free);
    }
  stdout_printf (ts->disconnected_tracing
		   ? "Trace will continue if KEZ disconnects.\n"
		   : "Trace will stop if KEZ disconnects.\n");
  if (ts->circular_buffer)
    stdout_printf ("Trace buffer is circular.\n");
  if (!ts->user_name.empty ())
    stdout_printf ("Trace user is %s.\n", ts->user_name.c_str ());
  if (!ts->notes.empty ())
    stdout_printf ("Trace notes: %s.\n", ts->notes.c_str ());
  if (current_traceframe_number () == -1)
    stdout_printf ("Not looking at any trace frame.\n");
  else
    stdout_printf ("Looking at trace frame %d, tracepoint %d.\n",
		   current_traceframe_number (), current_trace_tracepoint ());
  auto secs = [] (LONGEST usec) {
    return string_printf ("%ld.%06ld", (long) (usec / 1000000),
			  (long) (usec % 1000000));
  };
  if (ts->start_time != 0)
    {
      if (ts->stop_time != 0)
	stdout_printf ("Trace started at %s secs, stopped %s secs later.\n",
		       secs (ts->start_time).c_str (),
		       secs (ts->stop_time - ts->start_time).c_str ());
      else
	stdout_printf ("Trace started at %s secs.\n",
		       secs (ts->start_time).c_str ());
    }
  else if (ts->stop_time != 0)
    stdout_printf ("Trace stopped at %s secs.\n",
		   secs (ts->stop_time).c_str ());
  for (struct tracepoint *t : collect_tracepoints ())
    current_target.to_get_tracepoint_status (&current_target, t, nullptr);
}

void
trace_status_mi (int on_stop)
{
  struct ui_out *uiout = current_uiout;
  struct trace_status *ts = &trace_status_record;
  int status = trace_status_fetch ();
  if (status == -1 && ts->filename == nullptr)
    {
      out_field_string (uiout, "supported", "0");
      return;
    }
  if (ts->filename != nullptr)
    out_field_string (uiout, "supported", "file");
  else if (!on_stop)
    out_field_string (uiout, "supported", "1");
  if (ts->filename != nullptr)
    out_field_string (uiout, "trace-file", ts->filename);
  kez_assert (ts->running_known);
  if (ts->running)
    out_field_string (uiout, "running", "1");
  else
    {
      if (!on_stop)
	out_field_string (uiout, "running", "0");
      static const char *const reasons[]
	= { nullptr,	     nullptr,	  "request", "overflow",
	    "disconnection", "passcount", "error" };
      int r = (int) ts->stop_reason;
      if (r >= 2 && r <= 6)
	{
	  out_field_string (uiout, "stop-reason", reasons[r]);
	  if (r == tracepoint_passcount || r == tracepoint_error)
	    out_field_int (uiout, "stopping-tracepoint",
			   ts->stopping_tracepoint);
	  if (r == tracepoint_error)
	    out_field_string (uiout, "error-description",
			      ts->stop_desc.c_str ());
	}
    }
  if (ts->traceframe_count != -1)
    out_field_int (uiout, "frames", ts->traceframe_count);
  if (ts->traceframes_created != -1)
    out_field_int (uiout, "frames-created", ts->traceframes_created);
  if (ts->buffer_size != -1)
    out_field_int (uiout, "buffer-size", ts->buffer_size);
  if (ts->buffer_free != -1)
    out_field_int (uiout, "buffer-free", ts->buffer_free);
  out_field_int (uiout, "disconnected", ts->disconnected_tracing);
  out_field_int (uiout, "circular", ts->circular_buffer);
  out_field_string (uiout, "user-name", ts->user_name.c_str ());
  out_field_string (uiout, "notes", ts->notes.c_str ());
  auto secs = [] (LONGEST usec) {
    return string_printf ("%ld.%06ld", (long) (usec / 1000000),
			  (long) (usec % 1000000));
  };
  out_field_string (uiout, "start-time", secs (ts->start_time).c_str ());
  out_field_string (uiout, "stop-time", secs (ts->stop_time).c_str ());
}

void
query_disconnect_tracing (int from_tty)
{
  if (!from_tty)
    return;
  /* Under a catcher of its own, so that a failure runs only the cleanups
     made here.  */
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    if (trace_status_fetch () < 0)
      trace_status_record.running = 0;
  });
  if (rec.reason != 0)
    trace_status_record.running = 0;
  if (!trace_status_record.running)
    return;
  for (struct tracepoint *t : collect_tracepoints ())
    {
      bool pending = t->loc == nullptr;
      for (struct bp_location *loc = t->loc; loc != nullptr; loc = loc->next)
	if (loc->shlib_disabled)
	  pending = true;
      if (pending)
	{
	  emit_warning ("Pending tracepoints will not be resolved while KEZ "
			"is disconnected\n");
	  break;
	}
    }
  if (!ask_user (disconnected_tracing
		   ? "Trace is running and will continue after detach; "
		     "detach anyway? "
		   : "Trace is running but will stop on detach; detach "
		     "anyway? "))
    raise_error ("Not confirmed.");
}

/* ------------------------------------------------------------------ */
/* Trace frames.  */

static int tracepoint_number = -1;

int
current_trace_tracepoint (void)
{
  return tracepoint_number;
}

static void
set_traceframe_num (int num)
{
  traceframe_number = num;
  internalvar_set_integer (internalvar_lookup_or_create ("trace_frame"), num);
}

static void
set_tracepoint_num (int num)
{
  tracepoint_number = num;
  internalvar_set_integer (internalvar_lookup_or_create ("tracepoint"), num);
}

static void
trace_frame_context_set (struct stack_frame *frame)
{
  struct internalvar *line = internalvar_lookup_or_create ("trace_line");
  struct internalvar *func = internalvar_lookup_or_create ("trace_func");
  struct internalvar *file = internalvar_lookup_or_create ("trace_file");
  CORE_ADDR pc = 0;
  if (frame == nullptr || !get_frame_pc_if_available (frame, &pc))
    {
      internalvar_set_integer (line, -1);
      internalvar_clear (func);
      internalvar_clear (file);
      return;
    }
  struct symtab_and_line sal = find_pc_line (pc, 0);
  internalvar_set_integer (line, sal.line);
  struct symbol *fn = function_symbol_at_pc (pc);
  if (fn != nullptr)
    internalvar_set_string (func, symbol_print_name (fn));
  else
    internalvar_clear (func);
  if (sal.symtab != nullptr)
    internalvar_set_string (file, symtab_display_filename (sal.symtab));
  else
    internalvar_clear (file);
}

/* "$_sdata": the static trace data of the selected trace frame, as
   many characters as the target holds; void when it has none to give.  */
static struct value *
sdata_value_make (struct kezarch *arch, struct internalvar *, void *)
{
  kez_byte *buf = nullptr;
  LONGEST size = target_read_alloc (&current_target,
				    TARGET_OBJECT_STATIC_TRACE, nullptr, &buf);
  if (size < 0)
    return value_new (builtin_type (arch)->void_type);
  struct type *type
    = array_type_for_range (builtin_type (arch)->char_type, 0, size - 1);
  struct value *v = value_new (type);
  if (size > 0)
    memcpy (value_contents_raw_ptr (v), buf, size);
  mem_free (buf);
  return v;
}

static const struct internalvar_compute_ops sdata_ops = {
  sdata_value_make,
  nullptr,
  nullptr,
};

void
reset_trace_frame_context (void)
{
  set_traceframe_num (-1);
  set_tracepoint_num (-1);
  trace_frame_context_set (nullptr);
}

void
traceframe_select (int number)
{
  if (number == traceframe_number)
    return;
  int got
    = current_target.to_trace_find (&current_target, 0, number, 0, 0, nullptr);
  if (got != number)
    emit_warning ("could not change traceframe");
  set_traceframe_num (got);
  invalidate_all_regcaches ();
  reinit_frame_cache ();
}

static int
trace_frames_allowed (void)
{
  return !(trace_status_record.running
	   && trace_status_record.filename == nullptr);
}

void
trace_frames_allowed_check (void)
{
  if (!trace_frames_allowed ())
    raise_error ("May not look at trace frames while trace is running.");
}

void
trace_find_frame (int type, int num, CORE_ADDR addr1, CORE_ADDR addr2,
		  int from_tty)
{
  int stop_request = type == 0 && num == -1;
  struct frame_id old_id = null_frame_id;
  if (!stop_request && (frames_available () || traceframe_number >= 0))
    {
      /* Under a catcher of its own, so that a failure runs only the
	 cleanups made here.  */
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	old_id = get_frame_id (frame_current ());
      });
    }
  int target_tracept = -1;
  int newnum = current_target.to_trace_find (&current_target, type, num, addr1,
					     addr2, &target_tracept);
  if (newnum == -1 && !stop_request)
    {
      if (from_tty)
	raise_error ("Target failed to find requested trace frame.");
      if (verbose_messages)
	stdout_printf ("End of trace buffer.\n");
    }
  reinit_frame_cache ();
  target_dcache_invalidate_current ();
  struct tracepoint *tp = tracepoint_by_target_number (target_tracept);
  set_tracepoint_num (newnum == -1    ? -1
		      : tp != nullptr ? tp->number
				      : target_tracept);
  if (newnum != traceframe_number)
    observer_notify_traceframe_changed (newnum, tracepoint_number);
  traceframe_number = -2;
  set_traceframe_num (newnum);
  invalidate_all_regcaches ();
  reinit_frame_cache ();
  trace_frame_context_set (newnum == -1 ? nullptr
			   : frame_selected_if_any ()
			     ? get_selected_frame (nullptr)
			     : frame_current ());

  struct ui_out *uiout = current_uiout;
  if (ui_out_is_mi_like_p (uiout))
    {
      out_field_string (uiout, "found", newnum == -1 ? "0" : "1");
      if (newnum != -1)
	{
	  out_field_int (uiout, "tracepoint", tracepoint_number);
	  out_field_int (uiout, "traceframe", newnum);
	}
    }
  else
    {
      if (newnum == -1)
	stdout_printf (stop_request ? "No longer looking at any trace frame\n"
				    : "No trace frame found\n");
      else
	stdout_printf ("Found trace frame %d, tracepoint %d\n", newnum,
		       tracepoint_number);
    }
  if (from_tty && newnum != -1)
    {
      struct stack_frame *frame = frame_current ();
      enum print_what what
	= frame_id_eq (old_id, get_frame_id (frame)) ? SRC_LINE : SRC_AND_LOC;
      frame_and_source_print (frame, 0, what, 1, 1);
      displays_show_all ();
    }
}

static void
tfind_number_command (char *args, int from_tty)
{
  trace_frames_allowed_check ();
  int frameno;
  if (args == nullptr || *args == '\0')
    frameno = traceframe_number + 1;
  else if (strcmp (args, "-") == 0)
    {
      if (traceframe_number == -1)
	raise_error ("not debugging trace buffer");
      if (from_tty && traceframe_number == 0)
	raise_error ("already at start of trace buffer");
      frameno = traceframe_number - 1;
    }
  else if (strcmp (args, "-1") == 0)
    frameno = -1;
  else
    frameno = (int) value_to_long (parse_and_eval (args));
  if (frameno < -1)
    raise_error ("invalid input (%d is less than zero)", frameno);
  trace_find_frame (0, frameno, 0, 0, from_tty);
}

static void
tfind_start_command (char *, int from_tty)
{
  char zero[] = "0";
  tfind_number_command (zero, from_tty);
}

static void
tfind_end_command (char *, int from_tty)
{
  char minus_one[] = "-1";
  tfind_number_command (minus_one, from_tty);
}

static void
tfind_pc_command (char *args, int from_tty)
{
  trace_frames_allowed_check ();
  CORE_ADDR pc;
  if (args == nullptr || *args == '\0')
    pc = get_frame_pc (frame_current ());
  else
    pc = value_to_address (parse_and_eval (args));
  trace_find_frame (1, 0, pc, 0, from_tty);
}

static void
tfind_tracepoint_command (char *args, int from_tty)
{
  trace_frames_allowed_check ();
  int tdp;
  if (args == nullptr || *args == '\0')
    {
      if (tracepoint_number == -1)
	raise_error ("No current tracepoint -- please supply an argument.");
      tdp = tracepoint_number;
    }
  else
    tdp = (int) value_to_long (parse_and_eval (args));
  struct tracepoint *tp = find_tracepoint_by_number (tdp);
  if (tp != nullptr)
    tdp = tp->number_on_target;
  trace_find_frame (2, tdp, 0, 0, from_tty);
}

static void
tfind_range_common (char *args, int from_tty, int type, const char *usage)
{
  trace_frames_allowed_check ();
  if (args == nullptr || *args == '\0')
    {
      stdout_printf ("%s", usage);
      return;
    }
  CORE_ADDR start, stop;
  const char *comma = strchr (args, ',');
  if (comma != nullptr)
    {
      std::string first (args, comma - args);
      start = value_to_address (parse_and_eval (first.c_str ()));
      stop = value_to_address (parse_and_eval (comma + 1));
    }
  else
    {
      start = value_to_address (parse_and_eval (args));
      stop = start + 1;
    }
  trace_find_frame (type, 0, start, stop, from_tty);
}

static void
tfind_range_command (char *args, int from_tty)
{
  tfind_range_common (args, from_tty, 3,
		      "Usage: tfind range <startaddr>,<endaddr>\n");
}

static void
tfind_outside_command (char *args, int from_tty)
{
  tfind_range_common (args, from_tty, 4,
		      "Usage: tfind outside <startaddr>,<endaddr>\n");
}

static void
tfind_line_command (char *args, int from_tty)
{
  trace_frames_allowed_check ();
  struct symtab_and_line sal;
  if (args == nullptr || *args == '\0')
    sal = find_pc_line (get_frame_pc (frame_current ()), 0);
  else
    {
      struct symtabs_and_lines sals
	= decode_line_at_current_source (args, DECODE_LINE_FUNFIRSTLINE);
      if (sals.nelts == 0)
	raise_error ("No line number information available.");
      sal = sals.sals[0];
      mem_free (sals.sals);
    }
  if (sal.symtab == nullptr)
    raise_error ("No line number information available.");
  CORE_ADDR start, end;
  if (sal.line > 0 && symtab_line_pc_range (sal, &start, &end))
    {
      if (start == end)
	{
	  stdout_printf ("Line %d of \"%s\" is at address %s but contains "
			 "no code.\n",
			 sal.line, symtab_display_filename (sal.symtab),
			 format_target_address (current_arch (), start));
	  sal = find_pc_line (start, 0);
	  if (sal.line <= 0 || !symtab_line_pc_range (sal, &start, &end)
	      || start == end)
	    raise_error ("Cannot find a good line.");
	  stdout_printf ("Attempting to find line %d instead.\n", sal.line);
	}
    }
  else
    raise_error ("Line number %d is out of range for \"%s\".", sal.line,
		 symtab_display_filename (sal.symtab));
  int type = args != nullptr && *args != '\0' ? 3 : 4;
  trace_find_frame (type, 0, start, end - 1, from_tty);
}

static void
tfind_prefix_command (char *args, int from_tty)
{
  tfind_number_command (args, from_tty);
}

/* The actions of the current frame's tracepoint shown with their values
   (LINES in the stepping list when STEPPING; STEPPING_FRAME: the frame
   was made while stepping).  */
static void
tdump_actions (struct command_line *lines, int stepping, int stepping_frame)
{
  for (struct command_line *c = lines; c != nullptr; c = c->next)
    {
      if (c->text == nullptr)
	continue;
      const char *line = c->text;
      while (*line == ' ' || *line == '\t')
	line++;
      if (*line == '\0' || *line == '#')
	continue;
      const char *p = line;
      enum tracepoint_action_kind kind = tracepoint_action_lookup (&p);
      if (kind == tracepoint_action_unknown)
	raise_error ("Bad action list item: %s", line);
      if (kind == tracepoint_action_while_stepping
	  || c->kind == control_while_stepping)
	{
	  if (c->body_count > 0 && c->bodies != nullptr)
	    tdump_actions (c->bodies[0], 1, stepping_frame);
	  continue;
	}
      if (kind != tracepoint_action_collect)
	continue;
      if (stepping != stepping_frame)
	continue;
      while (*p == ' ' || *p == '\t')
	p++;
      /* The string option and its length, if any.  */
      if (p[0] == '/' && p[1] == 's')
	{
	  p += 2;
	  while (isdigit ((unsigned char) *p))
	    p++;
	  while (*p == ' ' || *p == '\t')
	    p++;
	}
      for (const std::string &item : tracepoint_action_items (p))
	{
	  if (item.empty ())
	    continue;
	  if (strncasecmp (item.c_str (), "$reg", 4) == 0)
	    {
	      char cmd[] = "info registers";
	      top_level->run_command_line (cmd, 0);
	    }
	  else if (strncasecmp (item.c_str (), "$_ret", 5) == 0)
	    ;
	  else if (strncasecmp (item.c_str (), "$loc", 4) == 0)
	    {
	      char cmd[] = "info locals";
	      top_level->run_command_line (cmd, 0);
	    }
	  else if (strncasecmp (item.c_str (), "$arg", 4) == 0)
	    {
	      char cmd[] = "info args";
	      top_level->run_command_line (cmd, 0);
	    }
	  else
	    {
	      stdout_printf ("%s = ", item.c_str ());
	      std::string cmd = "output " + item;
	      /* Under a catcher of its own, so that a failure runs only
		 the cleanups of the command.  */
	      struct exception_record rec;
	      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
		top_level->run_command_line (&cmd[0], 0);
	      });
	      if (rec.reason != 0)
		stdout_printf ("<error: %s>",
			       rec.message != nullptr ? rec.message : "");
	      stdout_printf ("\n");
	    }
	}
    }
}

static void
tdump_command (char *, int)
{
  if (tracepoint_number == -1)
    raise_error ("No current trace frame.");
  struct tracepoint *t = find_tracepoint_by_number (tracepoint_number);
  if (t == nullptr)
    raise_error ("No known tracepoint matches 'current' tracepoint #%d.",
		 tracepoint_number);
  CORE_ADDR pc = get_frame_pc (frame_current ());
  int stepping_frame = 1;
  for (struct bp_location *loc = t->loc; loc != nullptr; loc = loc->next)
    if (loc->address == pc)
      stepping_frame = 0;
  stdout_printf ("Data collected at tracepoint %d, trace frame %d:\n",
		 tracepoint_number, traceframe_number);
  /* What was collected belongs to the innermost frame, whichever frame
     the user selected; that one is selected again afterwards.  */
  struct selected_frame_restorer
  {
    explicit selected_frame_restorer (struct stack_frame *selected)
	: known (selected != nullptr)
    {
      if (known)
	id = get_frame_id (selected);
    }
    ~selected_frame_restorer ()
    {
      if (!known)
	return;
      try
	{
	  struct stack_frame *frame = frame_find_by_ident (id);
	  if (frame != nullptr)
	    frame_select (frame);
	}
      catch (...)
	{
	}
    }
    bool known;
    struct frame_id id
    {
    };
  } restore (frame_selected_if_any ());
  frame_select (frame_current ());
  /* The default collection first, as the tracepoint collected it.  */
  std::string defaults = default_collect_line ();
  if (!defaults.empty ())
    {
      struct command_line *line
	= build_command_line (control_simple, defaults.c_str ());
      struct cleanup *old = cleanup_push_free_command_lines (&line);
      tdump_actions (line, 0, stepping_frame);
      cleanup_run_to (old);
    }
  if (t->commands != nullptr)
    tdump_actions (t->commands->commands, 0, stepping_frame);
}

static void
set_disconnected_tracing (char *, int, struct cmd_list_element *)
{
  current_target.to_set_disconnected_tracing (&current_target,
					      disconnected_tracing);
}

static void
set_circular_trace_buffer (char *, int, struct cmd_list_element *)
{
  current_target.to_set_circular_trace_buffer (&current_target,
					       circular_trace_buffer);
}

static void
set_trace_buffer_size (char *, int, struct cmd_list_element *)
{
  current_target.to_set_trace_buffer_size (&current_target, trace_buffer_size);
}

static void
set_trace_user (char *, int, struct cmd_list_element *)
{
  if (!current_target.to_set_trace_notes (&current_target, trace_user, nullptr,
					  nullptr))
    emit_warning ("Target does not support trace notes, user ignored");
}

static void
set_trace_notes (char *, int, struct cmd_list_element *)
{
  if (!current_target.to_set_trace_notes (&current_target, nullptr,
					  trace_notes, nullptr))
    emit_warning ("Target does not support trace notes, note ignored");
}

static void
set_trace_stop_notes (char *, int, struct cmd_list_element *)
{
  if (!current_target.to_set_trace_notes (&current_target, nullptr, nullptr,
					  trace_stop_notes))
    emit_warning ("Target does not support trace notes, stop note "
		  "ignored");
}

/* ------------------------------------------------------------------ */
/* Static tracepoint markers.  */

void
marker_def_parse (const char **pp, struct static_tracepoint_marker *marker)
{
  const char *start = *pp;
  uint64_t address = 0;
  const char *p = hex_number_parse (start, &address);
  marker->arch = current_arch ();
  marker->address = (CORE_ADDR) address;
  if (*p++ != ':')
    raise_error ("bad marker definition: %s", start);
  const char *end = strchr (p, ':');
  if (end == nullptr)
    raise_error ("bad marker definition: %s", start);
  marker->str_id = hex_text_decode (p, end);
  p = end + 1;
  end = p + strcspn (p, ",");
  marker->extra = hex_text_decode (p, end);
  *pp = end;
}

int
target_static_marker_at (CORE_ADDR address,
			 struct static_tracepoint_marker *marker)
{
  return current_target.to_static_tracepoint_marker_at (&current_target,
							address, marker);
}

std::vector<struct static_tracepoint_marker>
target_static_markers_by_strid (const char *id)
{
  std::unique_ptr<struct static_marker_vector> found (
    current_target.to_static_tracepoint_markers_by_strid (&current_target,
							  id));
  if (found == nullptr)
    return {};
  return std::move (found->markers);
}

/* One row of the marker listing: the marker, where it is and the static
   tracepoints that probe it.  */
static void
static_marker_print (int count, const struct static_tracepoint_marker &m,
		     const char *wrap_indent)
{
  struct ui_out *uiout = current_uiout;
  std::vector<struct breakpoint *> probes = static_tracepoints_at (m.address);

  struct cleanup *row = out_tuple_begin_scoped (uiout, "marker");
  out_field_int (uiout, "count", count);
  out_field_string (uiout, "marker-id", m.str_id.c_str ());
  out_field_string (uiout, "enabled", probes.empty () ? "n" : "y");
  out_spaces (uiout, 2);
  out_field_address (uiout, "addr", m.arch, m.address);

  struct symtab_and_line sal = find_pc_line (m.address, 0);
  struct symbol *func = function_symbol_at_pc (m.address);
  if (func != nullptr)
    {
      out_text (uiout, "in ");
      out_field_string (uiout, "func", symbol_print_name (func));
      out_wrap_hint (uiout, wrap_indent);
      out_text (uiout, " at ");
    }
  else
    out_field_skip (uiout, "func");
  if (sal.symtab != nullptr)
    {
      out_field_string (uiout, "file", symtab_display_filename (sal.symtab));
      out_text (uiout, ":");
      if (ui_out_is_mi_like_p (uiout))
	out_field_string (uiout, "fullname", symtab_full_path (sal.symtab));
      else
	out_field_skip (uiout, "fullname");
      out_field_int (uiout, "line", sal.line);
    }
  else
    {
      out_field_skip (uiout, "fullname");
      out_field_skip (uiout, "line");
    }
  out_text (uiout, "\n");
  out_text (uiout, "         Data: \"");
  out_field_string (uiout, "extra-data", m.extra.c_str ());
  out_text (uiout, "\"\n");

  if (!probes.empty ())
    {
      out_text (uiout, "         Probed by static tracepoints: ");
      struct cleanup *list = out_list_begin_scoped (uiout, "tracepoints-at");
      for (size_t i = 0; i < probes.size (); i++)
	{
	  if (i > 0)
	    out_text (uiout, ", ");
	  out_text (uiout, "#");
	  out_field_int (uiout, "tracepoint-id", probes[i]->number);
	}
      cleanup_run_to (list);
      if (ui_out_is_mi_like_p (uiout))
	out_field_int (uiout, "number-of-tracepoints", (int) probes.size ());
      else
	out_text (uiout, "\n");
    }
  cleanup_run_to (row);
}

static void
static_markers_command (char *, int)
{
  struct ui_out *uiout = current_uiout;
  std::vector<struct static_tracepoint_marker> markers
    = target_static_markers_by_strid (nullptr);
  int wide = kezarch_addr_bit (current_arch ()) > 32;

  struct cleanup *table = out_table_begin_scoped (
    uiout, 5, (int) markers.size (), "StaticTracepointMarkersTable");
  out_table_header (uiout, 7, OUT_ALIGN_LEFT, "counter", "Cnt");
  out_table_header (uiout, 40, OUT_ALIGN_LEFT, "marker-id", "ID");
  out_table_header (uiout, 3, OUT_ALIGN_LEFT, "enabled", "Enb");
  out_table_header (uiout, wide ? 18 : 10, OUT_ALIGN_LEFT, "addr", "Address");
  out_table_header (uiout, 40, OUT_ALIGN_LEFT, "what", "What");
  out_table_body (uiout);
  std::string wrap_indent (35 + (wide ? 19 : 11), ' ');
  for (size_t i = 0; i < markers.size (); i++)
    static_marker_print ((int) i + 1, markers[i], wrap_indent.c_str ());
  cleanup_run_to (table);
}

static struct cmd_list_element *tfind_subcommands;

static void
trace_run_commands_install (void)
{
  install_top_cmd (
    "tstart", COMMAND_TRACEPOINTS, tstart_command,
    "Start trace data collection.\n"
    "Usage: tstart [ <notes> ... ]\n"
    "Any arguments supplied are recorded with the trace as a "
    "note and\n"
    "reported by tstatus (if the target supports trace notes).");
  install_top_cmd (
    "tstop", COMMAND_TRACEPOINTS, trace_stop_command,
    "Stop trace data collection.\n"
    "Usage: tstop [ <notes> ... ]\n"
    "Any arguments supplied are recorded with the trace as a "
    "stop reason and\n"
    "reported by tstatus (if the target supports trace notes).");
  install_top_cmd ("tstatus", COMMAND_TRACEPOINTS, tstatus_command,
		   "Display the status of the current trace data "
		   "collection.");
  internalvar_lazy_new ("_sdata", &sdata_ops, nullptr);
  install_prefix_cmd ("tfind", COMMAND_TRACEPOINTS, tfind_prefix_command,
		      "Select a trace frame;\n"
		      "No argument means forward by one frame; '-' means "
		      "backward by one frame.",
		      &tfind_subcommands, "tfind ", 1, &top_commands);
  install_cmd ("outside", COMMAND_TRACEPOINTS, tfind_outside_command,
	       "Select a trace frame whose PC is outside the given range "
	       "(exclusive).\nUsage: tfind outside addr1, addr2",
	       &tfind_subcommands);
  install_cmd ("range", COMMAND_TRACEPOINTS, tfind_range_command,
	       "Select a trace frame whose PC is in the given range "
	       "(inclusive).\nUsage: tfind range addr1,addr2",
	       &tfind_subcommands);
  install_cmd ("line", COMMAND_TRACEPOINTS, tfind_line_command,
	       "Select a trace frame by source line.\n"
	       "Argument can be a line number (with optional source file),\n"
	       "a function name, or '*' followed by an address.\n"
	       "Default argument is 'the next source line that was traced'.",
	       &tfind_subcommands);
  install_cmd ("tracepoint", COMMAND_TRACEPOINTS, tfind_tracepoint_command,
	       "Select a trace frame by tracepoint number.\n"
	       "Default is the tracepoint for the current trace frame.",
	       &tfind_subcommands);
  install_cmd ("pc", COMMAND_TRACEPOINTS, tfind_pc_command,
	       "Select a trace frame by PC.\n"
	       "Default is the current PC, or the PC of the current trace "
	       "frame.",
	       &tfind_subcommands);
  install_cmd ("end", COMMAND_TRACEPOINTS, tfind_end_command,
	       "De-select any trace frame and resume 'live' debugging.",
	       &tfind_subcommands);
  add_alias_cmd ("none", "end", COMMAND_TRACEPOINTS, 0, &tfind_subcommands);
  install_cmd ("start", COMMAND_TRACEPOINTS, tfind_start_command,
	       "Select the first trace frame in the trace buffer.",
	       &tfind_subcommands);
  install_top_cmd ("tdump", COMMAND_TRACEPOINTS, tdump_command,
		   "Print everything collected at the current tracepoint.");
  install_info_cmd ("static-tracepoint-markers", static_markers_command,
		    "List target static tracepoints markers.\n");

  install_setshow_boolean_cmd (
    "disconnected-tracing", COMMAND_TRACEPOINTS, &disconnected_tracing,
    "Set whether tracing continues after KEZ "
    "disconnects.",
    "Show whether tracing continues after KEZ "
    "disconnects.",
    "Use this to continue a tracing run even if KEZ "
    "disconnects\nor detaches from the target.  You "
    "can reconnect later and look at\ntrace data "
    "collected in the meantime.",
    set_disconnected_tracing, nullptr, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "circular-trace-buffer", COMMAND_TRACEPOINTS, &circular_trace_buffer,
    "Set target's use of circular trace buffer.",
    "Show target's use of circular trace buffer.",
    "Use this to make the trace buffer into a "
    "circular buffer,\nwhich will discard "
    "traceframes (oldest first) instead of "
    "filling\nup and stopping the trace run.",
    set_circular_trace_buffer, nullptr, &set_commands, &show_commands);
  install_setshow_zuinteger_unlimited_cmd (
    "trace-buffer-size", COMMAND_TRACEPOINTS, &trace_buffer_size,
    "Set requested size of trace buffer.",
    "Show requested size of trace buffer.",
    "Use this to choose a size for the trace buffer.  Some targets\n"
    "may have fixed or limited buffer sizes.  Specifying \"unlimited\" or "
    "-1\ndisables any attempt to set the buffer size and lets the target "
    "choose.",
    set_trace_buffer_size, nullptr, &set_commands, &show_commands);
  install_setshow_string_cmd ("trace-user", COMMAND_TRACEPOINTS, &trace_user,
			      "Set the user name to use for current and "
			      "future trace runs",
			      "Show the user name to use for current and "
			      "future trace runs",
			      nullptr, set_trace_user, nullptr, &set_commands,
			      &show_commands);
  install_setshow_string_cmd ("trace-notes", COMMAND_TRACEPOINTS, &trace_notes,
			      "Set notes string to use for current and "
			      "future trace runs",
			      "Show the notes string to use for current and "
			      "future trace runs",
			      nullptr, set_trace_notes, nullptr, &set_commands,
			      &show_commands);
  install_setshow_string_cmd (
    "trace-stop-notes", COMMAND_TRACEPOINTS, &trace_stop_notes,
    "Set notes string to use for future tstop "
    "commands",
    "Show the notes string to use for future tstop "
    "commands",
    nullptr, set_trace_stop_notes, nullptr, &set_commands, &show_commands);
}

/* ------------------------------------------------------------------ */
/* Definitions reported by targets and trace files.  */

struct uploaded_tp *
target_tracepoint_def_get (int number, ULONGEST addr,
			   struct uploaded_tp **list)
{
  for (struct uploaded_tp *u = *list; u != nullptr; u = u->next)
    if (u->number == number && u->addr == addr)
      return u;
  struct uploaded_tp *u = new uploaded_tp;
  u->number = number;
  u->addr = addr;
  /* In the order they came.  */
  struct uploaded_tp **tail = list;
  while (*tail != nullptr)
    tail = &(*tail)->next;
  *tail = u;
  return u;
}

struct uploaded_tsv *
target_tsv_def_get (int number, struct uploaded_tsv **list)
{
  for (struct uploaded_tsv *u = *list; u != nullptr; u = u->next)
    if (u->number == number)
      return u;
  struct uploaded_tsv *u = new uploaded_tsv;
  u->number = number;
  struct uploaded_tsv **tail = list;
  while (*tail != nullptr)
    tail = &(*tail)->next;
  *tail = u;
  return u;
}

void
uploaded_tps_free (struct uploaded_tp **list)
{
  while (*list != nullptr)
    {
      struct uploaded_tp *next = (*list)->next;
      delete *list;
      *list = next;
    }
}

void
uploaded_tsvs_free (struct uploaded_tsv **list)
{
  while (*list != nullptr)
    {
      struct uploaded_tsv *next = (*list)->next;
      delete *list;
      *list = next;
    }
}

std::string
source_string_encode (const char *kind, const char *text)
{
  return string_printf ("%s:%x:%x:", kind, 0, (unsigned) strlen (text))
	 + text_to_hex (text);
}

/* A hex number at *P (moved past it).  */
static ULONGEST
def_hex (const char **p)
{
  uint64_t v = 0;
  *p = hex_number_parse (*p, &v);
  return v;
}

static void
def_expect (const char **p, char c, const char *line)
{
  if (**p != c)
    raise_error ("Invalid tracepoint definition: %s", line);
  (*p)++;
}

void
tracepoint_def_parse (const char *line, struct uploaded_tp **list)
{
  const char *p = line;
  char kind = *p;
  if (kind != '\0')
    p++;
  int number = (int) def_hex (&p);
  def_expect (&p, ':', line);
  ULONGEST addr = def_hex (&p);
  def_expect (&p, ':', line);
  struct uploaded_tp *u = target_tracepoint_def_get (number, addr, list);
  switch (kind)
    {
    case 'T':
      {
	u->enabled = *p == 'E';
	if (*p != '\0')
	  p++;
	def_expect (&p, ':', line);
	u->step = (int) def_hex (&p);
	def_expect (&p, ':', line);
	u->pass = (int) def_hex (&p);
	while (*p == ':')
	  {
	    p++;
	    if (*p == 'F')
	      {
		p++;
		u->kind = 'F';
		u->orig_size = (int) def_hex (&p);
	      }
	    else if (*p == 'S')
	      {
		p++;
		u->kind = 'S';
	      }
	    else if (*p == 'X')
	      {
		p++;
		ULONGEST len = def_hex (&p);
		def_expect (&p, ',', line);
		if (len > strlen (p) / 2)
		  raise_error ("Invalid tracepoint definition: %s", line);
		u->cond.assign (p, 2 * len);
		p += 2 * len;
	      }
	    else
	      emit_warning ("Unrecognized char '%c' in tracepoint definition, "
			    "skipping rest",
			    *p);
	  }
      }
      break;
    case 'A':
      u->actions.push_back (p);
      break;
    case 'S':
      u->step_actions.push_back (p);
      break;
    case 'Z':
      {
	/* KIND:START:LENGTH:HEX.  */
	const char *colon = strchr (p, ':');
	if (colon == nullptr)
	  raise_error ("Invalid tracepoint definition: %s", line);
	std::string what (p, colon - p);
	p = colon + 1;
	def_hex (&p);
	def_expect (&p, ':', line);
	ULONGEST len = def_hex (&p);
	def_expect (&p, ':', line);
	std::string text = hex_text_decode (p, p + strlen (p));
	if (text.size () > len)
	  text.resize (len);
	if (what == "at")
	  u->at_string = text;
	else if (what == "cond")
	  u->cond_string = text;
	else if (what == "cmd")
	  u->cmd_strings.push_back (text);
      }
      break;
    case 'V':
      u->hit_count = (int) def_hex (&p);
      def_expect (&p, ':', line);
      u->traceframe_usage = def_hex (&p);
      break;
    default:
      emit_warning ("Unrecognized tracepoint piece '%c', ignoring", kind);
      break;
    }
}

void
tsv_def_parse (const char *line, struct uploaded_tsv **list)
{
  const char *p = line;
  int number = (int) def_hex (&p);
  def_expect (&p, ':', line);
  LONGEST initial = (LONGEST) def_hex (&p);
  def_expect (&p, ':', line);
  int builtin = (int) def_hex (&p);
  std::string name;
  if (*p == ':')
    name = hex_text_decode (p + 1, p + 1 + strlen (p + 1));
  struct uploaded_tsv *u = target_tsv_def_get (number, list);
  u->initial_value = initial;
  u->builtin = builtin;
  u->name = name;
}

void
merge_target_tsvs (struct uploaded_tsv **list)
{
  /* The target's numbers win: the user's own variables are numbered anew
     after those taken from the target.  */
  for (struct trace_state_variable *tsv : tvariables)
    tsv->number = 0;
  for (struct uploaded_tsv *u = *list; u != nullptr; u = u->next)
    {
      struct trace_state_variable *tsv = nullptr;
      if (!u->name.empty ())
	tsv = trace_variable_find (u->name.c_str ());
      if (tsv != nullptr)
	{
	  if (verbose_messages)
	    stdout_printf ("Assuming trace state variable $%s is same as "
			   "target's variable %d.\n",
			   tsv->name, u->number);
	}
      else
	{
	  std::string base = u->name.empty () ? "__tsv" : u->name;
	  int counter = 0;
	  std::string name
	    = u->name.empty ()
		? string_printf ("%s_%d", base.c_str (), counter++)
		: base;
	  while (trace_variable_find (name.c_str ()) != nullptr)
	    name = string_printf ("%s_%d", base.c_str (), counter++);
	  tsv = trace_variable_create (name.c_str ());
	  tsv->initial_value = u->initial_value;
	  tsv->builtin = u->builtin;
	  observer_notify_tsv_created (tsv);
	  if (verbose_messages)
	    stdout_printf ("Created trace state variable $%s for target's "
			   "variable %d.\n",
			   tsv->name, u->number);
	}
      tsv->number = u->number;
    }
  int highest = 0;
  for (struct trace_state_variable *tsv : tvariables)
    highest = std::max (highest, (int) tsv->number);
  for (struct trace_state_variable *tsv : tvariables)
    if (tsv->number == 0)
      tsv->number = ++highest;
  next_tsv_number = std::max (next_tsv_number, highest + 1);
  uploaded_tsvs_free (list);
}

/* The command lines of TEXTS, as the "actions" command reads them.  */
static std::vector<std::string> *commands_being_read;
static size_t commands_read_index;

static char *
next_uploaded_command (void)
{
  if (commands_read_index >= commands_being_read->size ())
    return nullptr;
  return mem_strdup ((*commands_being_read)[commands_read_index++].c_str ());
}

static struct tracepoint *
create_tracepoint_from_upload (struct uploaded_tp *u)
{
  std::string where = string_printf ("*%s", hex_string ((LONGEST) u->addr));
  const char *command = u->kind == 'F'	 ? "ftrace "
			: u->kind == 'S' ? "strace "
					 : "trace ";
  std::string line = command + where;
  if (!u->cond_string.empty ())
    line += " if " + u->cond_string;
  top_level->run_command_line (&line[0], 0);
  struct tracepoint *tp = find_tracepoint_by_number (tracepoint_count_get ());
  if (tp == nullptr)
    return nullptr;
  tp->pass_count = u->pass;
  tp->step_count = u->step;
  if (!u->enabled)
    tp->enable_state = bp_disabled;
  if (!u->cmd_strings.empty ())
    {
      std::vector<std::string> lines = u->cmd_strings;
      commands_being_read = &lines;
      commands_read_index = 0;
      struct command_line *cmds
	= command_lines_read_from (next_uploaded_command, 1, nullptr, nullptr);
      commands_being_read = nullptr;
      if (cmds != nullptr)
	{
	  struct counted_command_list *list = new counted_command_list;
	  list->refc = 1;
	  list->commands = cmds;
	  command_list_unref (tp->commands);
	  tp->commands = list;
	}
    }
  return tp;
}

void
merge_target_tracepoints (struct uploaded_tp **list)
{
  std::vector<struct tracepoint *> modified;
  for (struct uploaded_tp *u = *list; u != nullptr; u = u->next)
    {
      struct tracepoint *match = nullptr;
      for (struct tracepoint *t : collect_tracepoints ())
	{
	  char kind = t->type == bp_fast_tracepoint	? 'F'
		      : t->type == bp_static_tracepoint ? 'S'
							: 'T';
	  std::string cond
	    = t->condition_text != nullptr ? t->condition_text : "";
	  if (kind != u->kind || t->step_count != u->step
	      || t->pass_count != u->pass || cond != u->cond_string)
	    continue;
	  for (struct bp_location *loc = t->loc; loc != nullptr;
	       loc = loc->next)
	    if (loc->address == u->addr)
	      {
		loc->inserted = 1;
		match = t;
	      }
	  if (match != nullptr)
	    break;
	}
      std::string addr = hex_string ((LONGEST) u->addr);
      if (match != nullptr)
	{
	  stdout_printf ("Assuming tracepoint %d is same as target's "
			 "tracepoint %d at %s.\n",
			 match->number, u->number, addr.c_str ());
	  match->number_on_target = u->number;
	  if (std::find (modified.begin (), modified.end (), match)
	      == modified.end ())
	    modified.push_back (match);
	  continue;
	}
      /* Under a catcher of its own, so that a failure runs only the
	 cleanups of the creation.  */
      struct tracepoint *t = nullptr;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL,
			    [&] () { t = create_tracepoint_from_upload (u); });
      if (rec.reason != 0)
	t = nullptr;
      if (t != nullptr)
	{
	  /* The target has it already.  */
	  for (struct bp_location *loc = t->loc; loc != nullptr;
	       loc = loc->next)
	    if (loc->address == u->addr)
	      loc->inserted = 1;
	  t->number_on_target = u->number;
	  stdout_printf ("Created tracepoint %d for target's tracepoint %d at "
			 "%s.\n",
			 t->number, u->number, addr.c_str ());
	}
      else
	stdout_printf ("Failed to create tracepoint for target's tracepoint "
		       "%d at %s, skipping it.\n",
		       u->number, addr.c_str ());
    }
  for (struct tracepoint *t : modified)
    observer_notify_breakpoint_modified (t);
  uploaded_tps_free (list);
}

/* ------------------------------------------------------------------ */
/* What a trace frame holds.  */

namespace
{

void
traceframe_info_start_memory (struct xml_parser_state *,
			      const struct xml_element_rule *, void *user_data,
			      xml_value_vector &attributes)
{
  struct traceframe_info *info = (struct traceframe_info *) user_data;
  ULONGEST start = *(ULONGEST *) attributes[0].value;
  ULONGEST length = *(ULONGEST *) attributes[1].value;
  info->memory.emplace_back (start, length);
}

void
traceframe_info_start_tvar (struct xml_parser_state *,
			    const struct xml_element_rule *, void *user_data,
			    xml_value_vector &attributes)
{
  struct traceframe_info *info = (struct traceframe_info *) user_data;
  info->tvars.push_back ((int) *(ULONGEST *) attributes[0].value);
}

const struct xml_attribute_rule memory_attributes[] = {
  { "start", 0, xml_attr_number, nullptr },
  { "length", 0, xml_attr_number, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

const struct xml_attribute_rule tvar_attributes[] = {
  { "id", 0, xml_attr_number, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule traceframe_info_children[] = {
  { "memory", memory_attributes, nullptr,
    XML_ELEMENT_REPEATABLE | XML_ELEMENT_OPTIONAL,
    traceframe_info_start_memory, nullptr },
  { "tvar", tvar_attributes, nullptr,
    XML_ELEMENT_REPEATABLE | XML_ELEMENT_OPTIONAL, traceframe_info_start_tvar,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

const struct xml_element_rule traceframe_info_elements[] = {
  { "traceframe-info", nullptr, traceframe_info_children, 0, nullptr,
    nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

} // namespace

struct traceframe_info *
traceframe_contents_parse (const char *text)
{
  std::unique_ptr<struct traceframe_info> info (new traceframe_info);
  if (xml_parse_document ("trace frame info", "traceframe-info.dtd",
			  traceframe_info_elements, text, info.get ())
      != 0)
    return nullptr;
  return info.release ();
}

/* ------------------------------------------------------------------ */
/* Tracepoints changed during a run.  */

void
tracepoint_enable_on_target (struct breakpoint *b, int enable)
{
  if (!is_tracepoint (b) || !trace_status_record.running
      || !current_target.to_supports_enable_disable_tracepoint (
	&current_target))
    return;
  for (struct bp_location *loc = b->loc; loc != nullptr; loc = loc->next)
    if (enable)
      current_target.to_enable_tracepoint (&current_target, loc);
    else
      current_target.to_disable_tracepoint (&current_target, loc);
}

void
download_new_tracepoints (void)
{
  std::vector<struct tracepoint *> pending;
  for (struct tracepoint *t : collect_tracepoints ())
    {
      if (t->enable_state != bp_enabled)
	continue;
      for (struct bp_location *loc = t->loc; loc != nullptr; loc = loc->next)
	if (loc->enabled && !loc->shlib_disabled && !loc->inserted)
	  {
	    pending.push_back (t);
	    break;
	  }
    }
  /* Asking the target costs a status request: only when something is
     waiting to go.  */
  if (pending.empty ()
      || !current_target.to_can_download_tracepoint (&current_target))
    return;
  for (struct tracepoint *t : pending)
    {
      int downloaded = 0;
      for (struct bp_location *loc = t->loc; loc != nullptr; loc = loc->next)
	if (loc->enabled && !loc->shlib_disabled && !loc->inserted)
	  {
	    current_target.to_download_tracepoint (&current_target, loc);
	    loc->inserted = 1;
	    downloaded = 1;
	  }
      if (downloaded)
	{
	  t->number_on_target = t->number;
	  observer_notify_breakpoint_modified (t);
	}
    }
}
