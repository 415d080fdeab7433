/* Tracepoint breakpoints: the "trace", "ftrace" and "strace" commands,
   pass counts and looking tracepoints up by number.  */

#include "defs.h"
#include "breakpoint.h"
#include "init.h"
#include "kezarch.h"
#include "observers.h"
#include "ui-out.h"
#include "utils.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

/* The number of the last tracepoint made.  */
static int tracepoint_count;

int
is_tracepoint (const struct breakpoint *b)
{
  return (b->type == bp_tracepoint || b->type == bp_fast_tracepoint
	  || b->type == bp_static_tracepoint);
}

int
tracepoint_count_get (void)
{
  return tracepoint_count;
}

/* Tracepoints are placed by the target during a trace run: never a trap
   of their own in the program.  */
static int
tracepoint_insert_location (struct bp_location *)
{
  return 0;
}

static int
tracepoint_breakpoint_hit (const struct bp_location *, struct address_space *,
			   CORE_ADDR, const struct target_waitstatus *)
{
  return 0;
}

static void
tracepoint_print_mention (struct breakpoint *b)
{
  struct ui_out *uiout = current_uiout;
  if (ui_out_is_mi_like_p (uiout))
    return;
  const char *what = b->type == bp_fast_tracepoint ? "Fast tracepoint"
		     : b->type == bp_static_tracepoint ? "Static tracepoint"
						       : "Tracepoint";
  out_text (uiout, string_printf ("%s %d", what, b->number).c_str ());
  print_breakpoint_place (b);
}

static void
tracepoint_print_one_detail (const struct breakpoint *b)
{
  const struct tracepoint *tp = (const struct tracepoint *) b;
  if (tp->static_marker_id != nullptr)
    {
      out_text (current_uiout, "\tmarker id is ");
      out_field_string (current_uiout, "static-tracepoint-marker-string-id",
			tp->static_marker_id);
      out_text (current_uiout, "\n");
    }
}

static void
tracepoint_destroy (struct breakpoint *b)
{
  struct tracepoint *tp = (struct tracepoint *) b;
  mem_free (tp->static_marker_id);
  delete tp;
}

static struct breakpoint_kind_ops tracepoint_breakpoint_ops;

static struct tracepoint *
tracepoint_record_new (enum bptype type)
{
  struct tracepoint *tp = new tracepoint ();
  breakpoint_init (tp, type, &tracepoint_breakpoint_ops, current_arch ());
  return tp;
}

/* Make a tracepoint of TYPE at the location text ARG.  */
static void
tracepoint_create (const char *arg, enum bptype type, int from_tty)
{
  const char *text = arg != nullptr ? arg : "";
  struct tracepoint *tp = tracepoint_record_new (type);
  std::string marker;
  if (type == bp_static_tracepoint && strncmp (text, "-m", 2) == 0
      && isspace ((unsigned char) text[2]))
    {
      /* "-m ID": the marker named ID.  */
      const char *p = skip_blanks_const (text + 2);
      const char *end = skip_word_const (p);
      marker.assign (p, end - p);
      if (marker.empty ())
	{
	  tracepoint_destroy (tp);
	  raise_error ("Missing marker id after \"-m\"");
	}
      tp->static_marker_id = mem_strdup (marker.c_str ());
    }
  if (!marker.empty ())
    {
      /* No target here lists markers compiled into the program, so a
	 marker cannot be found by its id.  */
      tracepoint_destroy (tp);
      raise_error ("Static tracepoint marker \"%s\" not found",
		   marker.c_str ());
    }
  if (!create_breakpoint_with_record (tp, text, from_tty))
    return;
  tracepoint_count = tp->number;
  if (type == bp_static_tracepoint)
    emit_warning ("Couldn't determine the static tracepoint marker to "
		  "probe");
}

static void
trace_command (char *arg, int from_tty)
{
  tracepoint_create (arg, bp_tracepoint, from_tty);
}

static void
ftrace_command (char *arg, int from_tty)
{
  tracepoint_create (arg, bp_fast_tracepoint, from_tty);
}

static void
strace_command (char *arg, int from_tty)
{
  tracepoint_create (arg, bp_static_tracepoint, from_tty);
}

struct tracepoint *
find_tracepoint_by_number (int number)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (is_tracepoint (b) && b->number == number)
      return (struct tracepoint *) b;
  return nullptr;
}

struct tracepoint *
tracepoint_by_target_number (int number)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (is_tracepoint (b)
	&& ((struct tracepoint *) b)->number_on_target == number)
      return (struct tracepoint *) b;
  return nullptr;
}

std::vector<struct tracepoint *>
collect_tracepoints (void)
{
  std::vector<struct tracepoint *> found;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (is_tracepoint (b))
      found.push_back ((struct tracepoint *) b);
  return found;
}

struct tracepoint *
get_tracepoint_by_number (const char **arg, struct number_range_state *state)
{
  int number;
  const char *instring = arg != nullptr ? *arg : nullptr;
  if (state != nullptr)
    {
      if (state->finished)
	raise_internal_error (__FILE__, __LINE__, "%s", "!state->finished");
      number = next_number_in_range (state);
    }
  else if (arg == nullptr || *arg == nullptr || **arg == '\0')
    number = tracepoint_count;
  else
    number = parse_number_arg (arg);

  if (number <= 0)
    {
      if (instring != nullptr && *instring != '\0')
	stdout_printf ("bad tracepoint number at or near '%s'\n", instring);
      else
	stdout_printf ("No previous tracepoint\n");
      return nullptr;
    }
  struct tracepoint *tp = find_tracepoint_by_number (number);
  if (tp == nullptr)
    stdout_printf ("No tracepoint number %d.\n", number);
  return tp;
}

void
tracepoint_pass_count_set (struct tracepoint *tp, int count)
{
  tp->pass_count = count;
  observer_notify_breakpoint_modified (tp);
  stdout_printf ("Setting tracepoint %d's passcount to %d\n", tp->number,
		 count);
}

void
trace_pass_command (const char *args, int)
{
  if (args == nullptr || *args == '\0')
    raise_error ("passcount command requires an argument (count + optional "
		 "TP num)");
  char *end;
  errno = 0;
  unsigned long count = strtoul (args, &end, 10);
  if (end == args || errno != 0 || count > INT_MAX)
    raise_error ("passcount command requires an argument (count + optional "
		 "TP num)");
  const char *p = skip_blanks_const (end);

  if (strncasecmp (p, "all", 3) == 0)
    {
      p += 3;
      if (*p != '\0')
	raise_error ("Junk at end of arguments.");
      for (struct tracepoint *tp : collect_tracepoints ())
	tracepoint_pass_count_set (tp, (int) count);
    }
  else if (*p == '\0')
    {
      struct tracepoint *tp = get_tracepoint_by_number (&p, nullptr);
      if (tp != nullptr)
	tracepoint_pass_count_set (tp, (int) count);
    }
  else
    {
      struct number_range_state state;
      start_number_range (&state, p);
      while (!state.finished)
	{
	  struct tracepoint *tp = get_tracepoint_by_number (&p, &state);
	  if (tp != nullptr)
	    tracepoint_pass_count_set (tp, (int) count);
	}
    }
}

static void
passcount_command (char *args, int from_tty)
{
  trace_pass_command (args, from_tty);
}

void
_initialize_break_tracepoint (void)
{
  tracepoint_breakpoint_ops = *breakpoint_ordinary_ops ();
  tracepoint_breakpoint_ops.insert_location = tracepoint_insert_location;
  tracepoint_breakpoint_ops.remove_location = tracepoint_insert_location;
  tracepoint_breakpoint_ops.breakpoint_hit = tracepoint_breakpoint_hit;
  tracepoint_breakpoint_ops.print_mention = tracepoint_print_mention;
  tracepoint_breakpoint_ops.print_one_detail = tracepoint_print_one_detail;
  tracepoint_breakpoint_ops.destroy = tracepoint_destroy;

  install_top_cmd ("trace", COMMAND_BREAKPOINTS, trace_command,
		   "Set a tracepoint at specified location.\n"
		   "trace [LOCATION] [thread THREADNUM] [if CONDITION]\n"
		   "Do \"help tracepoints\" for info on other tracepoint "
		   "commands.");
  install_top_alias ("tp", "trace", COMMAND_BREAKPOINTS, 0);
  install_top_alias ("tr", "trace", COMMAND_BREAKPOINTS, 1);
  install_top_alias ("tra", "trace", COMMAND_BREAKPOINTS, 1);
  install_top_alias ("trac", "trace", COMMAND_BREAKPOINTS, 1);
  install_top_cmd ("ftrace", COMMAND_BREAKPOINTS, ftrace_command,
		   "Set a fast tracepoint at specified location.\n"
		   "ftrace [LOCATION] [thread THREADNUM] [if CONDITION]\n"
		   "Do \"help tracepoints\" for info on other tracepoint "
		   "commands.");
  install_top_cmd ("strace", COMMAND_BREAKPOINTS, strace_command,
		   "Set a static tracepoint at location or marker.\n"
		   "strace [LOCATION] [if CONDITION]\n"
		   "LOCATION may be a linespec, explicit, or address "
		   "location, or\n-m MARKER_ID.");
  install_top_cmd ("passcount", COMMAND_TRACEPOINTS, passcount_command,
		   "Set the passcount for a tracepoint.\n"
		   "The trace will end when the tracepoint has been passed "
		   "'count' times.\n"
		   "Usage: passcount COUNT TPNUM, where TPNUM may also be "
		   "\"all\";\n"
		   "if TPNUM is omitted, passcount refers to the last "
		   "tracepoint defined.");
}
