/* Tracepoint breakpoints: the "trace", "ftrace" and "strace" commands,
   pass counts and looking tracepoints up by number.  */

#include "defs.h"
#include "breakpoint.h"
#include "init.h"
#include "kezarch.h"
#include "observers.h"
#include "ui-out.h"
#include "utils.h"
#include "value.h"
#include "exceptions.h"
#include "frame.h"
#include "progspace.h"
#include "source.h"
#include "symtab.h"
#include "tracepoint.h"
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

// The lookups further down cast a record to struct tracepoint once this holds, so a type added
// here must also be allocated as that struct.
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

// Setting the count through here keeps the internal variable tpnum equal to the number that
// get_tracepoint_by_number falls back on when the user names no tracepoint.
void
tracepoint_count_set (int number)
{
  tracepoint_count = number;
  internalvar_set_integer (internalvar_lookup_or_create ("tpnum"), number);
}

/* Tracepoints are placed by the target during a trace run: never a trap
   of their own in the program.  */
static int
tracepoint_insert_location (struct bp_location *)
{
  // Zero reports success although nothing was written. The same function is installed as
  // remove_location, since there is nothing to take out either.
  return 0;
}

// The answer is no whatever the address or wait status, so a stop at a tracepoint's address is not
// put down to the tracepoint.
static int
tracepoint_breakpoint_hit (const struct bp_location *, struct address_space *,
			   CORE_ADDR, const struct target_waitstatus *)
{
  return 0;
}

// For a fast tracepoint numbered 3 this gives "Fast tracepoint 3", and print_breakpoint_place then
// adds where it is. Machine-interface output gets none of this text.
static void
tracepoint_print_mention (struct breakpoint *b)
{
  struct ui_out *uiout = current_uiout;
  if (ui_out_is_mi_like_p (uiout))
    return;
  const char *what = b->type == bp_fast_tracepoint     ? "Fast tracepoint"
		     : b->type == bp_static_tracepoint ? "Static tracepoint"
						       : "Tracepoint";
  out_text (uiout, string_printf ("%s %d", what, b->number).c_str ());
  print_breakpoint_place (b);
}

// The cast holds because this handler sits only in the two tables used for struct tracepoint
// records. Without a marker id nothing is printed, so ordinary and fast tracepoints show no extra
// line.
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

// The record owns its marker id, a mem_strdup copy, so the id goes first. The delete is done
// through the tracepoint pointer because the record was allocated as that type, not as a plain
// breakpoint.
static void
tracepoint_destroy (struct breakpoint *b)
{
  struct tracepoint *tp = (struct tracepoint *) b;
  mem_free (tp->static_marker_id);
  delete tp;
}

// Filled in by _initialize_break_tracepoint. Records hold the table's address, so it must outlive
// them and have its handlers before the first tracepoint is made.
static struct breakpoint_kind_ops tracepoint_breakpoint_ops;

static struct tracepoint *
tracepoint_record_new (enum bptype type)
{
  struct tracepoint *tp = new tracepoint ();
  breakpoint_init (tp, type, &tracepoint_breakpoint_ops, current_arch ());
  return tp;
}

/* "strace -m ID" tracepoints: one per marker of that id.  Their
   location text is the "-m ID" they were made from.  */
static struct breakpoint_kind_ops static_marker_breakpoint_ops;

// The type cannot tell the two kinds of static tracepoint apart, as both are bp_static_tracepoint.
// The address of the handler table can.
static int
uses_marker_id (const struct breakpoint *b)
{
  return b->ops == &static_marker_breakpoint_ops;
}

/* Whether TEXT names markers ("-m" and a blank) rather than a place.  */
static int
is_marker_location (const char *text)
{
  // The prefix test comes first, so text[2] is read only when two characters precede it. "-m"
  // alone ends there and is no marker, nor is "-main". The unsigned char cast keeps negative
  // characters out of isspace.
  return strncmp (text, "-m", 2) == 0 && isspace ((unsigned char) text[2]);
}

/* The marker id of the marker location text TEXT, and in *REST what
   follows it.  */
static std::string
marker_location_id (const char *text, const char **rest)
{
  // The 2 steps over "-m". For "-m foo if x > 1" the id is "foo" and the rest is " if x > 1", with
  // its leading blank kept, because marker_tracepoints_create appends that rest directly to an
  // address.
  const char *p = skip_blanks_const (text + 2);
  const char *end = skip_word_const (p);
  *rest = end;
  return std::string (p, end - p);
}

/* The place of the marker at ADDRESS: its address, with the source line
   there.  */
static struct symtab_and_line
marker_place (CORE_ADDR address)
{
  // The line lookup may describe the start of the line rather than the marker itself, so pc is
  // then set to the exact address and marked as given explicitly.
  struct symtab_and_line sal = find_pc_line (address, 0);
  sal.pc = address;
  sal.explicit_pc = 1;
  sal.pspace = current_program_space;
  return sal;
}

static void
probed_marker_announce (const char *id)
{
  stdout_printf ("Probed static tracepoint marker \"%s\"\n", id);
}

// A tracepoint made with "-m" already carries its id and is just announced. For one made at a
// place, the target is asked which marker lies at PC. If there is none, the user gets a warning
// and the tracepoint stays as it was.
void
static_tracepoint_marker_attach (struct tracepoint *tp, CORE_ADDR pc)
{
  if (uses_marker_id (tp))
    {
      probed_marker_announce (tp->static_marker_id);
      return;
    }
  struct static_tracepoint_marker marker;
  if (target_static_marker_at (pc, &marker))
    {
      // The old copy is owned by the record, so it is released before the pointer is overwritten.
      mem_free (tp->static_marker_id);
      tp->static_marker_id = mem_strdup (marker.str_id.c_str ());
      probed_marker_announce (tp->static_marker_id);
    }
  else
    emit_warning ("Couldn't determine the static tracepoint marker to "
		  "probe");
}

// The list is per location: a tracepoint with two locations at ADDRESS would appear twice.
std::vector<struct breakpoint *>
static_tracepoints_at (CORE_ADDR address)
{
  std::vector<struct breakpoint *> found;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->type == bp_static_tracepoint)
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	if (bl->address == address)
	  found.push_back (b);
  return found;
}

/* "strace -m ID [if COND]": a static tracepoint at each marker named
   ID.  */
static void
marker_tracepoints_create (const char *text, int from_tty)
{
  const char *rest;
  std::string id = marker_location_id (text, &rest);
  // Just the "-m ID" part, without the condition, so the text can serve as the tracepoint's
  // location on its own.
  std::string location (text, rest - text);
  std::vector<struct static_tracepoint_marker> markers
    = target_static_markers_by_strid (id.c_str ());
  // Raised before any record is allocated, so nothing has to be undone.
  if (markers.empty ())
    raise_error ("No known static tracepoint marker named %s", id.c_str ());
  for (size_t i = 0; i < markers.size (); i++)
    {
      // Built here rather than by tracepoint_record_new, which would install the ordinary table.
      // The marker table is what makes uses_marker_id true and selects marker_tracepoint_re_set
      // later.
      struct tracepoint *tp = new tracepoint ();
      breakpoint_init (tp, bp_static_tracepoint, &static_marker_breakpoint_ops,
		       current_arch ());
      tp->static_marker_id = mem_strdup (id.c_str ());
      // Markers sharing one id are told apart by position alone: three of them give indexes 0, 1
      // and 2, and marker_tracepoint_re_set uses the index to find the same one again.
      tp->static_marker_index = (int) i;
      tp->location_text = mem_strdup (location.c_str ());
      /* The marker's address, with the condition that followed the id.  */
      std::string where
	= string_printf ("*%s%s", hex_text (markers[i].address), rest);
      // With the rest " if x > 1", a marker at address A is created from "*A if x > 1". A refusal
      // ends the loop, and tracepoints made for earlier markers remain.
      if (!create_breakpoint_with_record (tp, where.c_str (), from_tty))
	return;
    }
}

/* Make a tracepoint of TYPE at the location text ARG.  */
static void
tracepoint_create (const char *arg, enum bptype type, int from_tty)
{
  // A null argument becomes empty text, because is_marker_location reads the string. "-m" has this
  // meaning for static tracepoints alone; for the other types the text goes on unchanged to the
  // ordinary location handling.
  const char *text = arg != nullptr ? arg : "";
  if (type == bp_static_tracepoint && is_marker_location (text))
    {
      marker_tracepoints_create (text, from_tty);
      return;
    }
  struct tracepoint *tp = tracepoint_record_new (type);
  create_breakpoint_with_record (tp, text, from_tty);
}

/* Run QUERY against the target; false when the target cannot answer
   (no target that lists markers, or an error reply).  */
template <typename F>
static bool
marker_query (F query)
{
  // The mask covers errors only. When QUERY fails, its assignment has not taken place, so
  // variables it captured keep the values they had before the call, and callers rely on that.
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, query);
  return rec.reason == 0;
}

/* Replace TP's locations by PLACES unless they are the ones it has.  */
static void
tracepoint_places_update (struct tracepoint *tp,
			  const std::vector<struct symtab_and_line> &places)
{
  // Unchanged places leave the existing location records alone instead of rebuilding them at each
  // symbol change.
  if (!breakpoint_has_places (tp, places))
    breakpoint_locations_replace (tp, places);
}

/* A "-m" tracepoint after symbols changed: the marker it was made for,
   found again by its id and its index among the markers of that id.  */
static void
marker_tracepoint_re_set (struct breakpoint *b)
{
  struct tracepoint *tp = (struct tracepoint *) b;
  std::vector<struct static_tracepoint_marker> markers;
  // If the target cannot answer, the tracepoint keeps its present locations, as an unanswered
  // query says nothing about whether the marker is gone.
  if (!marker_query ([&] () {
	markers = target_static_markers_by_strid (tp->static_marker_id);
      }))
    return;
  // With index 2 and just two markers left (0 and 1), there is no counterpart any more. The user
  // is warned and the old locations stay.
  if ((size_t) tp->static_marker_index >= markers.size ())
    {
      emit_warning ("marker %s not found", tp->static_marker_id);
      return;
    }
  tracepoint_places_update (
    tp, { marker_place (markers[tp->static_marker_index].address) });
}

/* "Now in FUNC at FILE:LINE" for a static tracepoint that moved to its
   marker's new place SAL (which has a symbol table).  */
static void
marker_move_announce (const struct symtab_and_line &sal)
{
  struct ui_out *uiout = current_uiout;
  out_text (uiout, "Now in ");
  // The function part is left out when no symbol covers the address, giving "Now in FILE:LINE".
  // The file part has no such test, which is why SAL must come with a symbol table.
  struct symbol *func = function_symbol_at_pc (sal.pc);
  if (func != nullptr)
    {
      out_field_string (uiout, "func", symbol_print_name (func));
      out_text (uiout, " at ");
    }
  out_field_string (uiout, "file", symtab_display_filename (sal.symtab));
  out_text (uiout, ":");
  if (ui_out_is_mi_like_p (uiout))
    out_field_string (uiout, "fullname", symtab_full_path (sal.symtab));
  out_field_int (uiout, "line", sal.line);
  out_text (uiout, "\n");
}

/* A static tracepoint made at a place, after symbols changed: its
   location text decoded again, then checked against the marker it
   probed.  Other tracepoints keep the addresses they were made at.  */
static void
tracepoint_re_set (struct breakpoint *b)
{
  /* A pending one keeps waiting with its condition in its text.  */
  if (b->type != bp_static_tracepoint || b->location_text == nullptr
      || b->loc == nullptr)
    return;
  struct tracepoint *tp = (struct tracepoint *) b;
  // Decoding advances a local cursor, so the stored location text keeps its start for the next
  // symbol change.
  const char *cursor = b->location_text;
  std::vector<struct symtab_and_line> places;
  if (!marker_query (
	[&] () { places = decode_location_all (&cursor, 1, nullptr, 0); }))
    return;
  // A reference, not a copy: assigning to sal further down changes places[0], which is what
  // tracepoint_places_update finally receives.
  struct symtab_and_line &sal = places[0];
  // The address to look for a marker at. For a source line it is the address symtab_line_to_pc
  // finds for that line; otherwise it stays the decoded one. sal.pc itself is not altered.
  CORE_ADDR pc = sal.pc;
  if (sal.symtab != nullptr && sal.line != 0)
    symtab_line_to_pc (sal.symtab, sal.line, &pc);

  struct static_tracepoint_marker marker;
  int here = 0;
  // The result can be ignored because a failed query leaves here at 0, the same as finding no
  // marker.
  marker_query ([&] () { here = target_static_marker_at (pc, &marker); });
  if (here)
    {
      // The null test must come first, as a std::string cannot be compared with a null pointer. If
      // the tracepoint probed "foo" and "bar" is now at this address, the place is kept and the id
      // becomes "bar".
      if (tp->static_marker_id == nullptr
	  || marker.str_id != tp->static_marker_id)
	{
	  emit_warning ("static tracepoint %d changed probed marker from %s "
			"to %s",
			b->number,
			tp->static_marker_id != nullptr ? tp->static_marker_id
							: "",
			marker.str_id.c_str ());
	  // Released after the warning, which still prints the old id.
	  mem_free (tp->static_marker_id);
	  tp->static_marker_id = mem_strdup (marker.str_id.c_str ());
	}
    }
  else if (!sal.explicit_pc && sal.line != 0 && sal.symtab != nullptr
	   && tp->static_marker_id != nullptr)
    {
      // Reached for a source-line location that has lost its marker, not for an explicit address.
      // The marker is looked up by id, and the first one of that name is taken.
      std::vector<struct static_tracepoint_marker> markers;
      marker_query ([&] () {
	markers = target_static_markers_by_strid (tp->static_marker_id);
      });
      /* The marker's new place must be a source line of these symbols:
	 while a position-independent program's symbols are not yet
	 relocated, the target's addresses have none.  */
      struct symtab_and_line moved = {};
      // With no marker found, moved stays zeroed, its null symbol table fails the next test, and
      // the decoded places are used as they are.
      if (!markers.empty ())
	moved = find_pc_line (markers[0].address, 0);
      if (moved.symtab != nullptr)
	{
	  const struct static_tracepoint_marker &m = markers[0];
	  mem_free (tp->static_marker_id);
	  tp->static_marker_id = mem_strdup (m.str_id.c_str ());
	  emit_warning ("marker for static tracepoint %d (%s) not found at "
			"previous line number",
			b->number, tp->static_marker_id);
	  // The lookup by line may give another address within the line, so the marker's own address
	  // is put in. The program space comes from the place being replaced.
	  moved.pc = m.address;
	  moved.pspace = sal.pspace;
	  marker_move_announce (moved);
	  mem_free (b->location_text);
	  b->location_text = mem_strdup (
	    string_printf ("%s:%d", symtab_display_filename (moved.symtab),
			   moved.line)
	      .c_str ());
	  // Through the reference this replaces places[0]; further decoded places, if there are
	  // several, are left alone.
	  sal = moved;
	}
    }
  tracepoint_places_update (tp, places);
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
  // Breakpoints of other kinds share this list, so the type is tested before the cast.
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (is_tracepoint (b) && b->number == number)
      return (struct tracepoint *) b;
  return nullptr;
}

// The type test has to precede the cast, since number_on_target exists only in struct tracepoint.
// If several tracepoints carry the same target number, the first in the list is returned.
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
  // A separate vector lets callers loop without walking breakpoint_list itself while they change
  // tracepoints and notify observers.
  std::vector<struct tracepoint *> found;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (is_tracepoint (b))
      found.push_back ((struct tracepoint *) b);
  return found;
}

// STATE, when given, decides the number, and ARG then serves only the error message. Otherwise the
// number is parsed from ARG, or is the last tracepoint's if ARG has no text. Each null return has
// already printed its reason, so callers just skip it.
struct tracepoint *
get_tracepoint_by_number (const char **arg, struct number_range_state *state)
{
  int number;
  // Saved before parse_number_arg can move *ARG, so the message quotes the text from where the
  // number began.
  const char *instring = arg != nullptr ? *arg : nullptr;
  if (state != nullptr)
    {
      // Asking for another number after the range has ended is a caller's mistake, hence an
      // internal error rather than a user message.
      if (state->finished)
	raise_internal_error (__FILE__, __LINE__, "%s", "!state->finished");
      number = next_number_in_range (state);
    }
  else if (arg == nullptr || *arg == nullptr || **arg == '\0')
    number = tracepoint_count;
  else
    number = parse_number_arg (arg);

  // Besides text that gives no usable number, this catches a default count of 0, when no
  // tracepoint has been made. The presence of text decides which of the two messages fits.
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
  // Sent after the new count is stored, so observers that read the tracepoint see the new value.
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
  // strtoul reports overflow through errno and does not clear it, so a value left by an earlier
  // call would reject a good number.
  errno = 0;
  unsigned long count = strtoul (args, &end, 10);
  // Rejects text without digits, values too large for unsigned long, and values that do not fit
  // the int the count is stored in. "-1" falls here too: strtoul wraps it round to its largest
  // value, which is above INT_MAX.
  if (end == args || errno != 0 || count > INT_MAX)
    raise_error ("passcount command requires an argument (count + optional "
		 "TP num)");
  const char *p = skip_blanks_const (end);

  // The match ignores case, so "3 ALL" sets the count of 3 on each tracepoint. Text after the word
  // is refused before any tracepoint is changed.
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
      // p is at the end of the text here, so the lookup falls back to the last tracepoint number.
      // If that tracepoint has since been deleted, a message is printed and nothing is set.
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
	  // p itself does not move while the state advances, so a bad element is reported with the
	  // whole list quoted. The loop then carries on, and the other tracepoints named still get the
	  // count.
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
  // The whole table is copied first and the tracepoint handlers are put over it; the other order
  // would wipe them out. Operations not replaced below behave as for ordinary breakpoints.
  tracepoint_breakpoint_ops = *breakpoint_ordinary_ops ();
  tracepoint_breakpoint_ops.insert_location = tracepoint_insert_location;
  tracepoint_breakpoint_ops.remove_location = tracepoint_insert_location;
  tracepoint_breakpoint_ops.breakpoint_hit = tracepoint_breakpoint_hit;
  tracepoint_breakpoint_ops.print_mention = tracepoint_print_mention;
  tracepoint_breakpoint_ops.print_one_detail = tracepoint_print_one_detail;
  tracepoint_breakpoint_ops.destroy = tracepoint_destroy;
  tracepoint_breakpoint_ops.re_set = tracepoint_re_set;
  // Copied once the handlers above are in place, so marker tracepoints share all of them and
  // differ in re_set alone. A handler replaced after this line would not reach them.
  static_marker_breakpoint_ops = tracepoint_breakpoint_ops;
  static_marker_breakpoint_ops.re_set = marker_tracepoint_re_set;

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
