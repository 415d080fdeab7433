/* The breakpoint table: "info breakpoints", "info watchpoints" and
   "maintenance info breakpoints".  */

#include "defs.h"
#include "annotate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "breakpoint.h"
#include "break-catch.h"
#include "cleanups.h"
#include "cli/cli-args.h"
#include "cli/cli-decode.h"
#include "command-lines.h"
#include "expression.h"
#include "frame.h"
#include "inferior-list.h"
#include "progspace.h"
#include "init.h"
#include "kezarch.h"
#include "source.h"
#include "symbolic-address.h"
#include "symtab.h"
#include "top-access.h"
#include "tracepoint-actions.h"
#include "ui-file.h"
#include "ui-out.h"
#include "utils.h"
#include "valprint.h"
#include "value.h"

// Prints the breakpoint table through the current ui_out, so the same code serves the console and
// the machine interface. breakpoint_table_print walks breakpoint_list twice with the same test:
// once to count rows and size the columns, which the table needs before its first row, and once to
// print. Each breakpoint becomes one tuple, followed by one per location when it has several or
// its first is disabled. Printing a code breakpoint's row leaves its first location in a
// file-level variable, which the table printer turns into the examine command's default address
// and then clears. The info commands add a filter and their own wording for an empty result.
static int
is_watchpoint_type (enum bptype type)
{
  return type == bp_watchpoint || type == bp_hardware_watchpoint
	 || type == bp_read_watchpoint || type == bp_access_watchpoint;
}

const char *
bpdisp_text (enum bpdisp disp)
{
  switch (disp)
    {
    case disp_del:
      return "del";
    case disp_del_at_next_stop:
      return "dstp";
    case disp_disable:
      return "dis";
    case disp_keep:
      return "keep";
    }
  // The switch has no default, so a disposition it does not name ends up here and the column still
  // gets a text.
  return "?";
}

/* Whether the argument TEXT selects breakpoint B.  */
static bool
argument_selects (const char *text, const struct breakpoint *b, int all)
{
  // Without an argument everything is selected; the filter and number limits have been applied by
  // the caller's test already.
  if (text == nullptr || *text == '\0')
    return true;
  // With ALL the text is a single expression rather than a list, so "2+1" selects breakpoint 3
  // alone and a negative value can reach an internal breakpoint. It is evaluated again for each
  // breakpoint tested, in both passes over the list.
  if (all)
    return value_to_long (parse_and_eval (text)) == b->number;
  struct number_range_state state;
  start_number_range (&state, text);
  // The list is parsed afresh for each breakpoint and left at the first match. For "2-4 7" and
  // breakpoint 3, the loop sees 2, then 3, and stops.
  while (!state.finished)
    if (next_number_in_range (&state) == b->number)
      return true;
  return false;
}

static int
location_count (const struct breakpoint *b)
{
  int n = 0;
  for (const struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
    n++;
  return n;
}

// BL must not be null. With a source line the console text reads like "in main at a.c:12"; the "in
// ... at" part is dropped when no function name is found for the address.
void
print_location_what (const struct bp_location *bl)
{
  struct ui_out *uiout = current_uiout;
  if (bl->symtab != nullptr)
    {
      const char *name = nullptr;
      if (pc_function_bounds (bl->address, &name, nullptr, nullptr)
	  && name != nullptr)
	{
	  out_text (uiout, "in ");
	  out_field_string (uiout, "func", name);
	  out_text (uiout, " at ");
	}
      out_field_string (uiout, "file", bl->symtab->filename);
      out_text (uiout, ":");
      if (ui_out_is_mi_like_p (uiout))
	{
	  // The machine interface gets the field even when no full path is known, then as an empty
	  // string.
	  const char *full = symtab_full_path (bl->symtab);
	  out_field_string (uiout, "fullname", full != nullptr ? full : "");
	}
      out_field_int (uiout, "line", bl->line_number);
    }
  else
    {
      /* No source line: the symbol and offset of the address.  */
      struct ui_file *stream = membuf_stream_new ();
      // The cleanup frees the stream even if symbolizing the address raises an error. It may run
      // only after out_field_stream has used the text.
      struct cleanup *mark = cleanup_push_stream_delete (stream);
      // A location may lack an architecture of its own; its owner's comes next, and the current
      // one serves a location without an owner.
      struct kezarch *arch = bl->arch != nullptr    ? bl->arch
			     : bl->owner != nullptr ? bl->owner->arch
						    : current_arch ();
      print_address_symbolic_form (arch, bl->address, stream, demangle, "");
      out_field_stream (uiout, "at", stream);
      cleanup_run_to (mark);
    }
}

/* The first location of the last code breakpoint listed: the listing
   leaves the examine command's default address there.  */
static struct bp_location *last_listed_location;

/* The text of B's Type column: a C++ exception catchpoint, a code
   breakpoint underneath, is listed as the catchpoint it is.  */
static const char *
breakpoint_type_text (const struct breakpoint *b)
{
  return bptype_string (is_exception_catchpoint (b) ? bp_catchpoint : b->type);
}

/* The inferiors whose program space holds BL, for the "thread-groups"
   list: always for the machine interface; on the console only when they
   tell something (ALL, or several program spaces or inferiors).  */
static void
print_location_inferiors (const struct breakpoint *b,
			  const struct bp_location *bl, int all)
{
  struct ui_out *uiout = current_uiout;
  int mi = ui_out_is_mi_like_p (uiout);
  if (!mi && !all)
    {
      int spaces = 0, inferiors = 0;
      for (struct program_space *ps = program_spaces; ps != nullptr;
	   ps = ps->next)
	spaces++;
      for (struct inferior *inf = inferior_list; inf != nullptr;
	   inf = inf->next)
	inferiors++;
      // The console stays quiet with one program space and one inferior; two inferiors are enough
      // to print the list. The test is on the stored type, so a C++ exception catchpoint, whose
      // stored type differs, is not held back here.
      if ((spaces <= 1 && inferiors <= 1) || b->type == bp_catchpoint)
	return;
    }
  std::vector<int> numbers;
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf->pspace == bl->pspace)
      numbers.push_back (inf->num);
  // If no inferior uses the location's program space, the list is left out altogether, for the
  // machine interface too.
  if (numbers.empty ())
    return;
  if (mi)
    {
      struct cleanup *list = out_list_begin_scoped (uiout, "thread-groups");
      // List items carry no field name and have the form "i1", "i2", while the console form below
      // reads " inf 1, 2".
      for (int n : numbers)
	out_field_string (uiout, nullptr, string_printf ("i%d", n).c_str ());
      cleanup_run_to (list);
      return;
    }
  for (size_t i = 0; i < numbers.size (); i++)
    out_text (
      uiout,
      string_printf ("%s%d", i == 0 ? " inf " : ", ", numbers[i]).c_str ());
}

// With LOC null this prints the breakpoint's main row and its detail lines; otherwise it prints
// the row of location LOC_NUMBER, such as "3.2". The fields must come in the order of the headers
// breakpoint_table_print declares, and the address field must be present exactly when WITH_ADDR is
// set.
static void
print_one_row (struct breakpoint *b, struct bp_location *loc, int loc_number,
	       int with_addr, int all)
{
  struct ui_out *uiout = current_uiout;
  // A main row stands for its locations when there are several, or when the first is disabled,
  // since the breakpoint's own Enb column could not show that. This has to agree with the test in
  // print_one_breakpoint that prints the location rows, or "<MULTIPLE>" would appear with no rows
  // below it.
  int multiple = loc == nullptr
		 && (location_count (b) > 1
		     || (b->loc != nullptr && !b->loc->enabled
			 && !is_watchpoint_type (b->type)));
  struct bp_location *bl = loc != nullptr ? loc : b->loc;

  annotate_record ();
  annotate_field (0);
  if (loc != nullptr)
    out_field_printf (uiout, "number", "%d.%d", b->number, loc_number);
  else
    out_field_int (uiout, "number", b->number);
  annotate_field (1);
  // Type and disposition belong to the whole breakpoint, so location rows leave both columns blank
  // but still emit the fields to keep the columns aligned.
  out_field_string (uiout, "type",
		    loc != nullptr ? "" : breakpoint_type_text (b));
  annotate_field (2);
  out_field_string (uiout, "disp",
		    loc != nullptr ? "" : bpdisp_text (b->disposition));
  annotate_field (3);
  // A location is simply on or off. For a breakpoint the enable state indexes the five letters: 1
  // and 4 give "y", while 0, 2 and 3 give "n". A new or reordered state needs this string changed
  // with it.
  if (loc != nullptr)
    out_field_string (uiout, "enabled", loc->enabled ? "y" : "n");
  else
    out_field_printf (uiout, "enabled", "%c", "nynny"[b->enable_state]);
  out_spaces (uiout, 2);

  // A kind's own hook takes over the address and What columns, but just for the main row; location
  // rows of such a kind go through the general code below.
  if (loc == nullptr && b->ops->print_one != nullptr)
    b->ops->print_one (b, with_addr);
  else if (is_watchpoint_type (b->type))
    {
      if (with_addr)
	{
	  annotate_field (4);
	  // A watchpoint row has no address to show, yet the column must be filled so that the
	  // expression lands under What.
	  out_field_skip (uiout, "addr");
	}
      annotate_field (5);
      out_field_string (uiout, "what", watchpoint_exp_text (b));
    }
  else
    {
      if (with_addr)
	{
	  annotate_field (4);
	  // The order matters: a breakpoint with several locations shows "<MULTIPLE>" even if its
	  // first one is shlib_disabled. Only a single address is left to be pending or printed.
	  if (multiple)
	    out_field_string (uiout, "addr", "<MULTIPLE>");
	  else if (bl == nullptr || bl->shlib_disabled)
	    out_field_string (uiout, "addr", "<PENDING>");
	  else
	    out_field_address (uiout, "addr",
			       bl->arch != nullptr ? bl->arch : b->arch,
			       bl->address);
	}
      annotate_field (5);
      // Location rows store the first location as well, not their own, so after listing 3, 3.1 and
      // 3.2 the examine default is still the address of 3.1.
      if (b->loc != nullptr)
	last_listed_location = b->loc;
      if (!multiple)
	{
	  // A pending breakpoint has no place to describe, so the location text is shown in its stead,
	  // or an empty field if there is none.
	  if (bl == nullptr || bl->shlib_disabled)
	    out_field_string (uiout, "pending",
			      b->location_text != nullptr ? b->location_text
							  : "");
	  else
	    print_location_what (bl);
	}
    }
  if (!multiple && bl != nullptr)
    print_location_inferiors (b, bl, all);
  // When conditions are split between host and target, each location row tells its own side: a
  // location with condition bytecode is evaluated by the target. With any other evaluator text the
  // main row's condition line already says enough.
  if (loc != nullptr && condition_evaluation_on_target ())
    {
      const char *evaluator = condition_evaluator_text (b);
      if (evaluator != nullptr && strcmp (evaluator, "host or target") == 0)
	{
	  out_text (uiout, " (");
	  out_field_string (uiout, "evaluated-by",
			    loc->cond_bytecode != nullptr ? "target" : "host");
	  out_text (uiout, ")");
	}
    }
  // A thread of -1 and a task of 0 mean no restriction. The thread wins if both are set.
  if (loc == nullptr && b->thread != -1)
    {
      out_text (uiout, " thread ");
      out_field_int (uiout, "thread", b->thread);
    }
  else if (loc == nullptr && b->task != 0)
    {
      out_text (uiout, " task ");
      out_field_int (uiout, "task", b->task);
    }
  out_text (uiout, "\n");
  // Condition, counts and commands are kept per breakpoint, so they are printed once, under the
  // main row.
  if (loc != nullptr)
    return;

  /* The kind's own details come before the condition.  */
  if (b->ops->print_one_detail != nullptr)
    b->ops->print_one_detail (b);
  if (b->condition_text != nullptr)
    {
      out_text (uiout,
		is_tracepoint (b) ? "\ttrace only if " : "\tstop only if ");
      out_field_string (uiout, "cond", b->condition_text);
      // The evaluator follows the condition, as in "stop only if x > 3 (host or target evals)",
      // and is shown only while the target can evaluate conditions.
      const char *evaluator = condition_evaluator_text (b);
      if (evaluator != nullptr && condition_evaluation_on_target ())
	{
	  out_text (uiout, " (");
	  out_field_string (uiout, "evaluated-by", evaluator);
	  out_text (uiout, " evals)");
	}
      out_text (uiout, "\n");
    }
  if (b->thread != -1)
    {
      out_text (uiout, "\tstop only in thread ");
      out_field_int (uiout, "thread", b->thread);
      out_text (uiout, "\n");
    }
  // The console omits a count of zero, but the machine interface receives "times" in either case.
  if (b->hit_count != 0)
    {
      out_text (uiout, b->type == bp_catchpoint ? "\tcatchpoint"
		       : is_tracepoint (b)	? "\ttracepoint"
						: "\tbreakpoint");
      out_text (uiout, " already hit ");
      out_field_int (uiout, "times", b->hit_count);
      out_text (uiout, b->hit_count == 1 ? " time\n" : " times\n");
    }
  else if (ui_out_is_mi_like_p (uiout))
    out_field_int (uiout, "times", 0);
  if (b->ignore_count != 0)
    {
      out_text (uiout, "\tignore next ");
      out_field_int (uiout, "ignore", b->ignore_count);
      out_text (uiout, " hits\n");
    }
  // A count of 1 gets no line. The ignored hits come first: with an ignore count of 2 and an
  // enable count of 3 the lines read "ignore next 2 hits" and "disable after additional 3 hits".
  if (b->enable_count > 1)
    {
      out_text (uiout, "\tdisable after ");
      out_text (uiout, b->ignore_count != 0 ? "additional " : "next ");
      out_field_int (uiout, "enable", b->enable_count);
      out_text (uiout, " hits\n");
    }
  // The cast is valid only once is_tracepoint has accepted B, so that test must stay first.
  if (is_tracepoint (b)
      && ((const struct tracepoint *) b)->traceframe_usage != 0)
    {
      out_text (uiout, "\ttrace buffer usage ");
      out_field_int (uiout, "traceframe-usage",
		     (int) ((const struct tracepoint *) b)->traceframe_usage);
      out_text (uiout, " bytes\n");
    }
  if (b->commands != nullptr && b->commands->commands != nullptr)
    {
      struct cleanup *script = out_list_begin_scoped (uiout, "script");
      print_command_block (uiout, b->commands->commands, 4);
      cleanup_run_to (script);
    }
  if (is_tracepoint (b))
    {
      const struct tracepoint *t = (const struct tracepoint *) b;
      if (t->pass_count != 0)
	{
	  out_text (uiout, "\tpass count ");
	  out_field_int (uiout, "pass", t->pass_count);
	  out_text (uiout, " \n");
	}
      // One installed state can be given only for exactly one location that is not shlib_disabled.
      if (b->loc != nullptr && b->loc->next == nullptr
	  && !b->loc->shlib_disabled)
	{
	  if (ui_out_is_mi_like_p (uiout))
	    out_field_string (uiout, "installed",
			      b->loc->inserted ? "y" : "n");
	  else
	    out_text (uiout, b->loc->inserted ? "\tinstalled on target\n"
					      : "\tnot installed on target\n");
	}
    }
  if (ui_out_is_mi_like_p (uiout))
    {
      // A watchpoint is identified by its expression; other kinds give their location text, and
      // the field is missing if they have none.
      if (is_watchpoint_type (b->type))
	out_field_string (uiout, "original-location", watchpoint_exp_text (b));
      else if (b->location_text != nullptr)
	out_field_string (uiout, "original-location", b->location_text);
    }
}

static void
print_one_breakpoint (struct breakpoint *b, int with_addr, int all)
{
  struct ui_out *uiout = current_uiout;
  // The breakpoint's tuple is closed before its location rows begin, so the locations follow it as
  // unnamed siblings and are not nested in it.
  out_tuple_begin (uiout, "bkpt");
  print_one_row (b, nullptr, 0, with_addr, all);
  out_tuple_end (uiout);
  // A single enabled location is already covered by the main row, and watchpoints never get
  // location rows.
  if (b->loc != nullptr && !is_watchpoint_type (b->type)
      && (b->loc->next != nullptr || !b->loc->enabled))
    {
      int n = 1;
      // Locations are numbered from 1 in list order; the number is not stored, so it shifts if the
      // list changes.
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	{
	  out_tuple_begin (uiout, nullptr);
	  print_one_row (b, bl, n++, with_addr, all);
	  out_tuple_end (uiout);
	}
    }
}

// Returns 1 on success. On failure it returns 0 and, if ERROR_MESSAGE is not null, stores a newly
// allocated text there that the caller must free.
int
breakpoint_describe_guarded (struct ui_out *uiout, int number,
			     char **error_message)
{
  struct breakpoint *b = breakpoint_find_by_number (number);
  if (b == nullptr)
    {
      if (error_message != nullptr)
	*error_message = mem_strdup (
	  string_printf ("unknown breakpoint %d", number).c_str ());
      return 0;
    }
  // The row printers write to current_uiout, so it is switched to UIOUT for the call. Catching
  // every exception guarantees that the old one is put back before either return.
  struct ui_out *saved = current_uiout;
  current_uiout = uiout;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    print_one_breakpoint (b, user_print_options.address_print, 0);
  });
  current_uiout = saved;
  if (rec.reason < 0)
    {
      if (error_message != nullptr)
	*error_message
	  = mem_strdup (rec.message != nullptr ? rec.message : "");
      return 0;
    }
  return 1;
}

// Returns the number of breakpoints listed. ALL admits numbers of 0 and below and makes ARGS an
// expression; a null FILTER accepts every kind.
int
breakpoint_table_print (const char *args, int all,
			int (*filter) (const struct breakpoint *))
{
  // The argument is tested last, so its text is parsed only for breakpoints that pass the filter
  // and number tests.
  auto listed = [&] (struct breakpoint *b) {
    if (filter != nullptr && !filter (b))
      return false;
    if (!all && b->number <= 0)
      return false;
    return argument_selects (args, b, all);
  };

  int count = 0;
  int addr_bit = 0;
  size_t type_width = 14;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if (!listed (b))
	continue;
      count++;
      // The Type column starts at 14 characters and grows to the longest text; a text of 22
      // characters makes it 22 wide.
      type_width = std::max (type_width, strlen (breakpoint_type_text (b)));
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	if (bl->arch != nullptr && bl->length != -1)
	  addr_bit = std::max (addr_bit, kezarch_addr_bit (bl->arch));
    }

  int with_addr = user_print_options.address_print;
  struct ui_out *uiout = current_uiout;
  // An earlier table that was interrupted, or breakpoint_describe_guarded, may have left a pointer
  // here, and its location may be gone by now.
  last_listed_location = nullptr;
  // The column count must equal the number of headers declared below: six with the address column,
  // five without.
  struct cleanup *mark = out_table_begin_scoped (uiout, with_addr ? 6 : 5,
						 count, "BreakpointTable");
  if (count > 0)
    annotate_breakpoints_headers ();
  // The annotation number advances only for headers really declared, so without addresses What is
  // column 4, not 5. An empty table emits no annotations.
  int column = 0;
  if (count > 0)
    annotate_field (column++);
  out_table_header (uiout, 7, OUT_ALIGN_LEFT, "number", "Num");
  if (count > 0)
    annotate_field (column++);
  out_table_header (uiout, (int) type_width, OUT_ALIGN_LEFT, "type", "Type");
  if (count > 0)
    annotate_field (column++);
  out_table_header (uiout, 4, OUT_ALIGN_LEFT, "disp", "Disp");
  if (count > 0)
    annotate_field (column++);
  out_table_header (uiout, 3, OUT_ALIGN_LEFT, "enabled", "Enb");
  if (with_addr)
    {
      if (count > 0)
	annotate_field (column++);
      // The widths fit "0x" plus 8 or 16 hex digits. If no location was measured, addr_bit is
      // still 0 and the narrow width is used.
      out_table_header (uiout, addr_bit <= 32 ? 10 : 18, OUT_ALIGN_LEFT,
			"addr", "Address");
    }
  if (count > 0)
    annotate_field (column++);
  out_table_header (uiout, 40, OUT_ALIGN_NONE, "what", "What");
  out_table_body (uiout);
  if (count > 0)
    annotate_breakpoints_table ();
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      // A long listing can be interrupted here; the cleanup pushed with the table then ends it.
      QUIT;
      if (listed (b))
	print_one_breakpoint (b, with_addr, all);
    }
  cleanup_run_to (mark);
  // The examine default moves only if a code breakpoint was listed, and a server command leaves
  // the user's default alone.
  if (count > 0 && last_listed_location != nullptr && !server_command_active)
    next_examine_address_set (last_listed_location->arch != nullptr
				? last_listed_location->arch
				: last_listed_location->owner->arch,
			      last_listed_location->address);
  // Clearing the pointer keeps it from outliving the location it points to.
  last_listed_location = nullptr;
  if (count > 0)
    annotate_breakpoints_table_end ();

  // With a filter the wording is left to the caller, which learns of the empty result from the
  // returned zero.
  if (count == 0 && filter == nullptr)
    {
      if (args == nullptr || *args == '\0')
	out_text (uiout, "No breakpoints or watchpoints.\n");
      else
	out_text (uiout, string_printf ("No breakpoint or watchpoint "
					"matching '%s'.\n",
					args)
			   .c_str ());
    }
  return count;
}

static int
watchpoint_filter (const struct breakpoint *b)
{
  return is_watchpoint_type (b->type);
}

static void
info_breakpoints_command (char *args, int)
{
  breakpoint_table_print (args, 0, nullptr);
  print_default_collect_line ();
}

static void
info_watchpoints_command (char *args, int)
{
  // The table printer stays silent for a filtered listing, so the messages for no watchpoints at
  // all and for no match are given here.
  if (breakpoint_table_print (args, 0, watchpoint_filter) != 0)
    return;
  if (args == nullptr || *args == '\0')
    out_text (current_uiout, "No watchpoints.\n");
  else
    out_text (current_uiout,
	      string_printf ("No watchpoint matching '%s'.\n", args).c_str ());
}

static void
info_tracepoints_command (char *args, int)
{
  if (breakpoint_table_print (args, 0, is_tracepoint) == 0)
    {
      if (args == nullptr || *args == '\0')
	out_text (current_uiout, "No tracepoints.\n");
      else
	out_text (current_uiout, string_printf ("No tracepoint matching "
						"'%s'.\n",
						args)
				   .c_str ());
    }
  print_default_collect_line ();
}

static void
maintenance_info_breakpoints (char *args, int)
{
  // ALL is set, so internal breakpoints appear and the argument is read as an expression.
  breakpoint_table_print (args, 1, nullptr);
  print_default_collect_line ();
}

void
_initialize_breakpoint_listing (void)
{
  install_info_cmd ("breakpoints", info_breakpoints_command,
		    "Status of specified breakpoints (all user-settable "
		    "breakpoints if no argument).");
  install_info_alias ("b", "breakpoints", 1);
  // The two modes are tested only while commands are being installed, so they must be settled
  // before this initializer runs.
  if (xdb_mode)
    install_top_cmd ("lb", COMMAND_BREAKPOINTS, info_breakpoints_command,
		     "Status of specified breakpoints (all user-settable "
		     "breakpoints if no argument).");
  if (dbx_mode)
    install_top_cmd ("status", COMMAND_STATUS, info_breakpoints_command,
		     "Status of specified breakpoints (all user-settable "
		     "breakpoints if no argument).");
  install_info_cmd ("tracepoints", info_tracepoints_command,
		    "Status of specified tracepoints (all tracepoints if no "
		    "argument).\nConvenience variable \"$tpnum\" contains "
		    "the number of the\nlast tracepoint set.");
  install_info_alias ("tp", "tracepoints", 0);
  install_info_cmd ("watchpoints", info_watchpoints_command,
		    "Status of specified watchpoints (all watchpoints if no "
		    "argument).");
  install_cmd ("breakpoints", COMMAND_MAINTENANCE,
	       maintenance_info_breakpoints,
	       "Status of all breakpoints, or breakpoint number NUMBER.",
	       &maintenance_info_commands);
}
