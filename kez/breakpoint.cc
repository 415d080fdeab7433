/* Breakpoints: making their code locations, their insertion into the
   program and their removal, the stop-status chain and the stop decision,
   momentary breakpoints, creation from location text, and the commands
   that create breakpoints or act on them by number.  */

#include "defs.h"
#include "pager.h"
#include "ada-lang.h"
#include "annotate.h"
#include "arch-utils.h"
#include "init.h"
#include "breakpoint.h"
#include "single-step-breakpoints.h"
#include "break-catch.h"
#include "tracepoint.h"
#include "valprint.h"
#include "extension.h"
#include "ax.h"
#include "ax-kez.h"
#include "probe.h"
#include "linespec.h"
#include "block.h"
#include "cleanups.h"
#include "expression.h"
#include "dummy-frame.h"
#include "frame.h"
#include "inferior-list.h"
#include "progspace.h"
#include "kezarch.h"
#include "solib.h"
#include "source.h"
#include "memattr.h"
#include "minsyms.h"
#include "objfiles.h"
#include "symbol.h"
#include "symtab.h"
#include "target.h"
#include "ui-out.h"
#include "value.h"
#include "cli/cli-args.h"
#include "command-execute.h"
#include "command-lines.h"
#include "cli/cli-setshow.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "cli/cli-decode.h"
#include "common/format.h"
#include "observers.h"
#include "ui-file.h"
#include "utils.h"
#include "target-threads.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

static struct cmd_list_element *enable_breakpoints_subcommands = nullptr;

struct breakpoint *
breakpoint_find_by_number (int number)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->number == number)
      return b;
  return nullptr;
}

/* Call FUNCTION with DATA on each breakpoint that the numbers and ranges
   of TEXT name, in TEXT's order.  A number no breakpoint has is reported
   and passed over; for a front end it is an error raised before any
   breakpoint is acted on.  Errors on an empty TEXT.  */
void
for_each_breakpoint_number (const char *text,
			    void (*function) (struct breakpoint *, void *),
			    void *data)
{
  if (text == nullptr || *text == '\0')
    error_argument_required ("one or more breakpoint numbers");

  struct number_range_state state;
  /* A front end is told of a number no breakpoint has by an error,
     before any breakpoint is acted on.  */
  if (ui_out_is_mi_like_p (current_uiout))
    {
      start_number_range (&state, text);
      while (!state.finished)
	{
	  int number = next_number_in_range (&state);
	  if (number != 0 && breakpoint_find_by_number (number) == nullptr)
	    raise_error ("No breakpoint number %d.", number);
	}
    }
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

/* Call FUNCTION with DATA on every breakpoint of B's ring of related
   ones, B last; FUNCTION may delete the breakpoint it is given.  */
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

/* Enable or disable the location named by TEXT of the form N.M.  */
static void
location_by_number_text (const char *text, int enable)
{
  const char *dot = strchr (text, '.');
  std::string number_part (text, dot - text);
  const char *cursor = number_part.c_str ();
  int number = parse_number_arg (&cursor);
  struct breakpoint *b
    = number == 0 ? nullptr : breakpoint_find_by_number (number);
  if (b == nullptr)
    raise_error ("Bad breakpoint number '%s'", number_part.c_str ());

  const char *location_text = dot + 1;
  cursor = location_text;
  int location = parse_number_arg (&cursor);
  if (location == 0)
    raise_error ("Bad breakpoint location number '%s'", number_part.c_str ());
  struct bp_location *loc = b->loc;
  for (int i = 1; loc != nullptr && i < location; i++)
    loc = loc->next;
  if (loc == nullptr)
    raise_error ("Bad breakpoint location number '%s'", location_text);
  loc->enabled = enable;
  update_global_location_list (enable);
  observer_notify_breakpoint_modified (b);
}

static int hw_breakpoint_used_count (void);

/* Raises an error unless the target can take one more hardware
   breakpoint besides those in use.  */
static void
check_hardware_breakpoint_room (void)
{
  int answer = current_target.to_can_use_hw_breakpoint (
    &current_target, bp_hardware_breakpoint, hw_breakpoint_used_count () + 1,
    0);
  if (answer == 0)
    raise_error ("No hardware breakpoint support in the target.");
  if (answer < 0)
    raise_error ("Hardware breakpoints used exceeds limit.");
}

/* Enable B with DISPOSITION (COUNT being the stops "enable count" leaves
   it) and place it as the mode says.  Errors when a hardware breakpoint
   has no room; a watchpoint that cannot watch now stays as it was.  A
   permanent breakpoint stays permanent.  */
void
breakpoint_enable_with (struct breakpoint *b, enum bpdisp disposition,
			int count)
{
  if (b->type == bp_hardware_breakpoint)
    check_hardware_breakpoint_room ();
  if ((b->type == bp_watchpoint || b->type == bp_hardware_watchpoint
       || b->type == bp_read_watchpoint || b->type == bp_access_watchpoint)
      && !watchpoint_enable_check (b))
    return;
  if (b->enable_state != bp_permanent)
    b->enable_state = bp_enabled;
  b->disposition = disposition;
  b->enable_count = count;
  tracepoint_enable_on_target (b, 1);
  update_global_location_list (1);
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
  /* The program's own breakpoint instruction cannot be taken out.  */
  if (b->type == bp_watchpoint_scope || b->enable_state == bp_permanent)
    return;
  b->enable_state = bp_disabled;
  tracepoint_enable_on_target (b, 0);
  update_global_location_list (0);
  observer_notify_breakpoint_modified (b);
}

void
breakpoint_delete (struct breakpoint *b)
{
  delete_breakpoint (b);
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
enable_or_disable (char *args, int enable,
		   int (*only) (const struct breakpoint *) = nullptr)
{
  if (args == nullptr || *skip_blanks (args) == '\0')
    {
      for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
	if (b->number > 0 && (only == nullptr || only (b)))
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
	location_by_number_text (text.c_str (), enable);
      else
	for_each_breakpoint_number (
	  text.c_str (), enable ? related_enable : related_disable, nullptr);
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

/* "enable tracepoints" and "disable tracepoints": without numbers they
   touch the tracepoints only.  */
static void
enable_tracepoints_command (char *args, int)
{
  enable_or_disable (args, 1, is_tracepoint);
}

static void
disable_tracepoints_command (char *args, int)
{
  enable_or_disable (args, 0, is_tracepoint);
}

/* "delete" and "delete tracepoints": the numbers given, or, after the
   QUESTION, every user breakpoint that ONLY (when given) accepts.  */
static void
delete_some (char *args, int from_tty, int (*only) (const struct breakpoint *),
	     const char *question)
{
  command_no_repeat ();
  if (args != nullptr && *skip_blanks (args) != '\0')
    {
      for_each_breakpoint_number (args, related_delete, nullptr);
      return;
    }

  auto wanted = [only] (const struct breakpoint *b) {
    return b->number > 0 && (only == nullptr || only (b));
  };
  int any_wanted = 0;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (wanted (b))
      any_wanted = 1;
  if (!any_wanted)
    return;
  if (from_tty && !ask_user ("%s", question))
    return;
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      if (wanted (b))
	breakpoint_delete (b);
      b = next;
    }
}

static void
delete_command (char *args, int from_tty)
{
  delete_some (args, from_tty, nullptr, "Delete all breakpoints? ");
}

static void
delete_tracepoints_command (char *args, int from_tty)
{
  delete_some (args, from_tty, is_tracepoint, "Delete all tracepoints? ");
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

/* ------------------------------------------------------------------ */
/* Types, records and numbering.  */

static const char *const bptype_texts[] = {
  "?deleted?",
  "breakpoint",
  "hw breakpoint",
  "until",
  "finish",
  "watchpoint",
  "hw watchpoint",
  "read watchpoint",
  "acc watchpoint",
  "longjmp",
  "longjmp resume",
  "longjmp for call dummy",
  "exception",
  "exception resume",
  "step resume",
  "high-priority step resume",
  "watchpoint scope",
  "call dummy",
  "std::terminate",
  "shlib events",
  "thread events",
  "overlay events",
  "longjmp master",
  "std::terminate master",
  "exception master",
  "catchpoint",
  "tracepoint",
  "fast tracepoint",
  "static tracepoint",
  "dprintf",
  "jit events",
  "STT_GNU_IFUNC resolver",
  "STT_GNU_IFUNC resolver return",
};

const char *
bptype_string (enum bptype type)
{
  if ((int) type < 0 || (int) type > bp_zorv_ifunc_resolver_return)
    raise_internal_error (__FILE__, __LINE__,
			  "bptypes table does not describe type #%d.",
			  (int) type);
  return bptype_texts[type];
}

/* The number of the last user breakpoint, and the internal counter.  */
static int breakpoint_count = 0;
static int prev_breakpoint_count = 0;

void
breakpoint_counts (int *prev, int *count)
{
  *prev = prev_breakpoint_count;
  *count = breakpoint_count;
}
static int internal_breakpoint_number = -1;

void
breakpoint_numbering_restart (void)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    kez_assert (b->number <= 0);
  breakpoint_count = 0;
  prev_breakpoint_count = 0;
  if (tracepoint_count_get () != 0)
    tracepoint_count_set (0);
  for (const char *name : { "bpnum", "tpnum" })
    if (struct internalvar *var = internalvar_lookup (name))
      internalvar_clear (var);
}

static void
breakpoint_count_set (int num)
{
  prev_breakpoint_count = breakpoint_count;
  breakpoint_count = num;
  internalvar_set_integer (internalvar_lookup_or_create ("bpnum"), num);
}

/* Locations detached from deleted breakpoints while a stop chain still
   names them.  */
static void
location_ref (struct bp_location *bl)
{
  bl->refc++;
}

void
location_unref (struct bp_location *bl)
{
  if (--bl->refc == 0)
    {
      mem_free (bl->cond);
      agent_expr_free (bl->cond_bytecode);
      agent_expr_free (bl->cmd_bytecode);
      mem_free (bl->function_name);
      delete bl;
    }
}

static void
append_to_list (struct breakpoint *b)
{
  struct breakpoint **link = &breakpoint_list;
  while (*link != nullptr)
    link = &(*link)->next;
  *link = b;
  b->next = nullptr;
}

void
breakpoint_init (struct breakpoint *b, enum bptype type,
		 const struct breakpoint_kind_ops *ops, struct kezarch *arch)
{
  b->ops = ops;
  b->type = type;
  b->enable_state = bp_enabled;
  b->disposition = disp_keep;
  b->frame_id = null_frame_id;
  b->arch = arch;
  b->thread = -1;
  b->related_breakpoint = b;
}

struct breakpoint *
breakpoint_new (enum bptype type, const struct breakpoint_kind_ops *ops,
		struct kezarch *arch)
{
  struct breakpoint *b = new breakpoint ();
  breakpoint_init (b, type, ops, arch);
  return b;
}

/* The name of the indirect function that B's location text names when
   that function's selector starts at START, or null.  A selector with
   debugging information is found as the function it is, so that only the
   name the user gave tells that the indirect function was meant.  */
static const char *
indirect_function_named_at (const struct breakpoint *b, CORE_ADDR start)
{
  if (b->location_text == nullptr)
    return nullptr;
  const char *text = skip_blanks_const (b->location_text);
  if (*text == '*' || *text == '\0')
    return nullptr;
  /* The function part follows a file name ("FILE:FUNCTION").  */
  const char *name = text;
  for (const char *p = text; *p != '\0'; p++)
    if (*p == ':')
      {
	if (p[1] == ':')
	  p++;
	else
	  name = p + 1;
      }
  std::string function (skip_blanks_const (name));
  while (!function.empty () && isspace ((unsigned char) function.back ()))
    function.pop_back ();
  if (function.empty ())
    return nullptr;
  struct minimal_symbol *msym
    = minsym_lookup_by_pc_and_name (start, function.c_str (), nullptr);
  if (msym == nullptr || minsym_kind (msym) != MINSYM_TEXT_INDIRECT)
    return nullptr;
  return minsym_linkage_name (msym);
}

/* Give location LOC of a code breakpoint the name of its function.  On
   the selector of an indirect function (not given by address, EXPLICIT
   false) the location moves to the function the selector chose, or,
   while that is not known, a breakpoint of this one location waits at
   the selector as a bp_zorv_ifunc_resolver.  */
static void
set_breakpoint_location_function (struct bp_location *loc, int explicit_loc)
{
  if (loc->owner == nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s", "loc->owner != NULL");
  struct breakpoint *b = loc->owner;
  const char *function_name = nullptr;
  CORE_ADDR func_addr = 0;
  int is_gnu_ifunc = 0;
  int found = pc_function_bounds_ifunc (loc->address, &function_name,
					&func_addr, nullptr, &is_gnu_ifunc);
  if (found
      && (b->type == bp_breakpoint || b->type == bp_hardware_breakpoint
	  || b->type == bp_zorv_ifunc_resolver || is_tracepoint (b)))
    {
      const char *target_name = function_name;
      if (!is_gnu_ifunc && !explicit_loc)
	{
	  const char *named = indirect_function_named_at (b, func_addr);
	  if (named != nullptr)
	    {
	      is_gnu_ifunc = 1;
	      target_name = named;
	    }
	}
      if (is_gnu_ifunc && !explicit_loc && target_name != nullptr)
	{
	  if (loc->pspace != current_program_space)
	    raise_internal_error (__FILE__, __LINE__, "%s",
				  "loc->pspace == current_program_space");
	  CORE_ADDR target;
	  if (ifunc_fns_p->ifunc_resolve_name (target_name, &target))
	    {
	      loc->requested_address = target;
	      loc->address = target;
	      /* A breakpoint that waited at the selector is an ordinary
		 one again once the target is known.  */
	      if (b->type == bp_zorv_ifunc_resolver)
		b->type = bp_breakpoint;
	    }
	  else if ((b->type == bp_breakpoint
		    || b->type == bp_zorv_ifunc_resolver)
		   && b->loc == loc && loc->next == nullptr
		   && (b->related_breakpoint == b
		       || b->type == bp_zorv_ifunc_resolver))
	    {
	      b->type = bp_zorv_ifunc_resolver;
	      loc->related_address = func_addr;
	    }
	}
    }
  if (found && function_name != nullptr)
    loc->function_name = mem_strdup (function_name);
}

/* A new location of B at PC, of SYMTAB and LINE in PSPACE (the current
   program space when null), owned by B and kept in address order.  Its
   function is named as set_breakpoint_location_function does with
   EXPLICIT_LOC, which may move it to an indirect function's target, and
   its line with it.  Not placed in the program.  */
static struct bp_location *
add_location (struct breakpoint *b, CORE_ADDR pc, struct symtab *symtab,
	      int line, struct program_space *pspace, int explicit_loc = 1)
{
  struct bp_location *bl = new bp_location ();
  bl->refc = 1;
  bl->owner = b;
  bl->enabled = 1;
  bl->loc_type = b->type == bp_hardware_breakpoint
		   ? bp_loc_hardware_breakpoint
		   : bp_loc_software_breakpoint;
  bl->arch = b->arch;
  bl->pspace = pspace != nullptr ? pspace : current_program_space;
  bl->requested_address = pc;
  bl->address = pc;
  bl->symtab = symtab;
  bl->line_number = line;
  /* Keep the list in address order.  */
  auto link_in = [b, bl] () {
    struct bp_location **link = &b->loc;
    while (*link != nullptr && (*link)->address <= bl->address)
      link = &(*link)->next;
    bl->next = *link;
    *link = bl;
  };
  link_in ();
  set_breakpoint_location_function (bl, explicit_loc);
  if (bl->address != pc)
    {
      /* Moved to an indirect function's target: its place in the list
	 and its line are those of the target.  */
      struct bp_location **link = &b->loc;
      while (*link != bl)
	link = &(*link)->next;
      *link = bl->next;
      struct symtab_and_line sal = find_pc_line (bl->address, 0);
      bl->symtab = sal.symtab;
      bl->line_number = sal.line;
      link_in ();
    }
  return bl;
}

/* Make B, fresh, a catchpoint of kind OPS for ARCH in the current
   program space: deleted at its first stop when TEMPORARY, with a copy
   of COND_STRING, and the one placeholder location its kind arms.  */
void
catchpoint_init (struct breakpoint *b, struct kezarch *arch, int temporary,
		 const char *cond_string,
		 const struct breakpoint_kind_ops *ops)
{
  breakpoint_init (b, bp_catchpoint, ops, arch);
  b->disposition = temporary ? disp_del : disp_keep;
  b->pspace = current_program_space;
  if (cond_string != nullptr)
    b->condition_text = mem_strdup (cond_string);
  struct bp_location *bl = new bp_location ();
  bl->refc = 1;
  bl->owner = b;
  bl->enabled = 1;
  bl->loc_type = bp_loc_other;
  bl->arch = arch;
  bl->pspace = current_program_space;
  b->loc = bl;
}

/* Parse the owner's condition at BL's address and in its block; a text
   that does not parse there is left to fail when it is evaluated.  */
static void
location_condition_parse (struct bp_location *bl)
{
  mem_free (bl->cond);
  bl->cond = nullptr;
  if (bl->owner == nullptr || bl->owner->condition_text == nullptr)
    return;
  const char *text = bl->owner->condition_text;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    bl->cond = expression_parse_prefix (&text, bl->address,
					block_at_pc (bl->address), 0);
  });
  if (rec.reason != 0 || *skip_blanks_const (text) != '\0')
    {
      mem_free (bl->cond);
      bl->cond = nullptr;
    }
}

static void
breakpoint_conditions_parse (struct breakpoint *b)
{
  for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
    location_condition_parse (bl);
}

/* ------------------------------------------------------------------ */
/* Placement in the target.  */

/* "set breakpoint always-inserted" and "set breakpoint auto-hw".  */
static enum auto_boolean always_inserted_mode = AUTO_BOOLEAN_AUTO;
static int automatic_hardware_breakpoints = 1;

int
breakpoints_always_inserted_mode (void)
{
  return (always_inserted_mode == AUTO_BOOLEAN_TRUE
	  || (always_inserted_mode == AUTO_BOOLEAN_AUTO && non_stop));
}

static void
show_always_inserted_mode (struct ui_file *file, int,
			   struct cmd_list_element *, const char *value)
{
  if (always_inserted_mode == AUTO_BOOLEAN_AUTO)
    stream_printf (file,
		   "Always inserted breakpoint mode is %s "
		   "(currently %s).\n",
		   value, breakpoints_always_inserted_mode () ? "on" : "off");
  else
    stream_printf (file, "Always inserted breakpoint mode is %s.\n", value);
}

static void
show_automatic_hardware_breakpoints (struct ui_file *file, int,
				     struct cmd_list_element *,
				     const char *value)
{
  stream_printf (file, "Automatic usage of hardware breakpoints is %s.\n",
		 value);
}

/* A software breakpoint location over memory that is not read-write
   becomes a hardware one under "auto-hw"; without it the insertion is
   tried after a warning.  */
static void
location_type_for_memory (struct bp_location *bl)
{
  if (bl->owner == nullptr || bl->owner->type == bp_hardware_breakpoint
      || (bl->loc_type != bp_loc_software_breakpoint
	  && bl->loc_type != bp_loc_hardware_breakpoint))
    return;
  struct mem_region *region
    = memory_region_at (bl->target_info.placed_address);
  int writable = region->attrib.mode == MEM_RW;
  if (automatic_hardware_breakpoints)
    {
      static int said;
      enum bp_loc_type type
	= writable ? bp_loc_software_breakpoint : bp_loc_hardware_breakpoint;
      if (type != bl->loc_type && type == bp_loc_hardware_breakpoint && !said)
	{
	  stdout_printf ("Note: automatically using hardware breakpoints for "
			 "read-only addresses.\n");
	  said = 1;
	}
      bl->loc_type = type;
    }
  else if (bl->loc_type == bp_loc_software_breakpoint && !writable)
    emit_warning ("cannot set software breakpoint at readonly address %s",
		  hex_text (bl->address));
}

/* Whether BL is the placeholder location of a catchpoint, which the
   kind arms in the target for its event.  */
static int
catchpoint_location_p (const struct bp_location *bl)
{
  return bl->loc_type == bp_loc_other && bl->owner != nullptr
	 && bl->owner->type == bp_catchpoint;
}

/* Tracepoint locations are placed by the target during a trace run;
   their inserted flag says whether the run's target has them.  */
static int
tracepoint_location_p (const struct bp_location *bl)
{
  return bl->owner != nullptr && is_tracepoint (bl->owner);
}

/* Whether BL belongs in the program now: an enabled location of an
   enabled breakpoint, outside an unloaded library and a program space
   that takes no breakpoints.  Not a tracepoint's, a permanent
   breakpoint's (its instruction is there already) nor the one being
   stepped over in place.  */
static int
location_should_be_inserted (const struct bp_location *bl)
{
  const struct breakpoint *b = bl->owner;
  if (tracepoint_location_p (bl))
    return 0;
  if (b == nullptr || !breakpoint_enabled_or_permanent (b)
      || b->enable_state == bp_permanent)
    return 0;
  if (!bl->enabled || bl->shlib_disabled)
    return 0;
  if (catchpoint_location_p (bl))
    return 1;
  if (bl->loc_type == bp_loc_other)
    return 0;
  if (bl->pspace != nullptr && bl->pspace->breakpoints_not_allowed)
    return 0;
  /* The breakpoint being stepped over in place stays out.  */
  if (step_over_address_is (location_aspace (bl), bl->address))
    return 0;
  return 1;
}

static int
permanent_location_p (const struct bp_location *bl)
{
  return bl->owner != nullptr && bl->owner->enable_state == bp_permanent;
}

/* Whether the program's own code at LOC's address is the architecture's
   breakpoint instruction, read with the debugger's breakpoints hidden;
   0 when the memory cannot be read.  LOC must not be null.  */
int
bp_loc_is_permanent (struct bp_location *loc)
{
  if (loc == nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s", "loc != NULL");
  CORE_ADDR addr = loc->address;
  int len = 0;
  const kez_byte *insn = kezarch_breakpoint_from_pc (loc->arch, &addr, &len);
  if (insn == nullptr || len <= 0)
    return 0;
  std::vector<kez_byte> bytes (len);
  int ok = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    /* The debugger's own breakpoints are hidden from the read.  */
    struct cleanup *old = show_memory_breakpoints_set (0);
    ok = target_memory_read (addr, bytes.data (), len) == 0;
    cleanup_run_to (old);
  });
  return rec.reason == 0 && ok && memcmp (bytes.data (), insn, len) == 0;
}

void
breakpoint_make_permanent (struct breakpoint *b)
{
  b->enable_state = bp_permanent;
  for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
    bl->inserted = 1;
}

/* Whether an enabled breakpoint has a code location at PC of ASPACE,
   inserted or not: 2 for a permanent breakpoint, 1 for another, 0 for
   none.  */
int
breakpoint_presence_at (struct address_space *aspace, CORE_ADDR pc)
{
  int presence = 0;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if (!breakpoint_enabled_or_permanent (b))
	continue;
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	{
	  if ((bl->loc_type != bp_loc_software_breakpoint
	       && bl->loc_type != bp_loc_hardware_breakpoint)
	      || bl->address != pc
	      || !aspace_match (location_aspace (bl), aspace))
	    continue;
	  if (b->enable_state == bp_permanent)
	    return 2;
	  presence = 1;
	}
    }
  return presence;
}

/* The inserted location (not a duplicate) of kind TYPE at ADDR of
   ASPACE.  */
static struct bp_location *
inserted_location_at (struct address_space *aspace, CORE_ADDR addr,
		      enum bp_loc_type type)
{
  struct bp_location *found = nullptr;
  for_each_location ([&] (struct bp_location *bl) {
    if (found == nullptr && bl->inserted && !bl->duplicate
	&& !tracepoint_location_p (bl) && bl->loc_type == type
	&& bl->address == addr && aspace_match (location_aspace (bl), aspace))
      found = bl;
  });
  return found;
}

/* Whether watched region A is placed by the inserted location B: same
   kind of watchpoint over the same bytes.  */
static int
watch_locations_match (const struct bp_location *a,
		       const struct bp_location *b)
{
  return a->owner != nullptr && b->owner != nullptr
	 && a->owner->type == b->owner->type && a->length == b->length
	 && a->watchpoint_type == b->watchpoint_type;
}

/* Where breakpoint conditions are evaluated: "auto" (on the target when
   it can), "host" or "target".  */
static const char condition_evaluation_auto[] = "auto";
static const char condition_evaluation_host[] = "host";
static const char condition_evaluation_target[] = "target";
static const char *const condition_evaluation_enums[]
  = { condition_evaluation_auto, condition_evaluation_host,
      condition_evaluation_target, nullptr };
static const char *condition_evaluation_mode = condition_evaluation_auto;
/* The value before the last "set", to go back to when it is refused.  */
static const char *condition_evaluation_previous = condition_evaluation_auto;

static int
target_evaluates_conditions (void)
{
  return current_target.to_supports_evaluation_of_breakpoint_conditions (
    &current_target);
}

/* The mode in effect: "auto" resolved for the current target.  */
static const char *
effective_condition_evaluation (void)
{
  if (condition_evaluation_mode == condition_evaluation_auto)
    return target_evaluates_conditions () ? condition_evaluation_target
					  : condition_evaluation_host;
  return condition_evaluation_mode;
}

static int insert_location (struct bp_location *bl);
static int remove_location (struct bp_location *bl);
static void update_locations (int should_insert, int forced);

/* After "set breakpoint condition-evaluation": "target" on a target that
   evaluates no conditions goes back to the previous value, with a
   warning.  When the mode in effect changes, the placed locations with
   conditions are placed again, taking them to or from the target; one
   that fails to go back in is marked out.  */
static void
set_condition_evaluation_mode (char *, int, struct cmd_list_element *)
{
  if (condition_evaluation_mode == condition_evaluation_target
      && !target_evaluates_conditions ())
    {
      emit_warning ("Target does not support breakpoint condition "
		    "evaluation.\nUsing host evaluation mode instead.");
      condition_evaluation_mode = condition_evaluation_previous;
      return;
    }
  const char *was = condition_evaluation_previous;
  condition_evaluation_previous = condition_evaluation_mode;
  const char *now = effective_condition_evaluation ();
  condition_evaluation_mode = was;
  const char *before = effective_condition_evaluation ();
  condition_evaluation_mode = condition_evaluation_previous;
  if (now == before)
    return;
  /* The placed breakpoints take their conditions to the target, or back
     from it, at once.  */
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
      if (bl->inserted && !bl->duplicate && bl->cond != nullptr
	  && (bl->loc_type == bp_loc_software_breakpoint
	      || bl->loc_type == bp_loc_hardware_breakpoint)
	  && !catchpoint_location_p (bl))
	{
	  struct exception_record rec;
	  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	    remove_location (bl);
	    if (insert_location (bl) != 0)
	      bl->inserted = 0;
	  });
	  if (rec.reason != 0)
	    bl->inserted = 0;
	}
}

static void
show_condition_evaluation_mode (struct ui_file *file, int,
				struct cmd_list_element *, const char *value)
{
  if (condition_evaluation_mode == condition_evaluation_auto)
    stream_printf (file,
		   "Breakpoint condition evaluation mode is %s (currently "
		   "%s).\n",
		   value, effective_condition_evaluation ());
  else
    stream_printf (file, "Breakpoint condition evaluation mode is %s.\n",
		   value);
}

/* When the target evaluates breakpoint conditions itself, compile the
   condition of code location BL for it; a condition the agent cannot
   express stays with the debugger.  */
static void
target_condition_compile (struct bp_location *bl)
{
  agent_expr_free (bl->cond_bytecode);
  bl->cond_bytecode = nullptr;
  if (bl->cond == nullptr || bl->owner == nullptr
      || !target_evaluates_conditions ()
      || effective_condition_evaluation () == condition_evaluation_host)
    return;
  /* The placement carries one condition: with another breakpoint at the
     same address (perhaps without a condition, or the debugger's own),
     the target must report every hit and the debugger decides.  */
  bool shared = false;
  struct address_space *aspace = location_aspace (bl);
  for_each_location ([&] (struct bp_location *other) {
    if (other != bl && other->address == bl->address
	&& (other->loc_type == bp_loc_software_breakpoint
	    || other->loc_type == bp_loc_hardware_breakpoint)
	&& !catchpoint_location_p (other)
	&& aspace_match (location_aspace (other), aspace)
	&& location_should_be_inserted (other))
      shared = true;
  });
  if (shared)
    return;
  struct agent_expr *ax = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    ax = ax_compile_eval_expr (bl->address, bl->cond);
  });
  if (rec.reason != 0 || ax == nullptr)
    return;
  ax_analyse (ax);
  if (ax->flaw != agent_flaw_none)
    {
      agent_expr_free (ax);
      return;
    }
  bl->cond_bytecode = ax;
}

/* How a dynamic printf prints: "kez" (the debugger's printf), "call"
   (a function of the program) or "agent" (the target's agent, without
   stopping the program).  */
static const char dprintf_style_kez[] = "kez";
static const char dprintf_style_call[] = "call";
static const char dprintf_style_agent[] = "agent";
static const char *const dprintf_style_enums[]
  = { dprintf_style_kez, dprintf_style_call, dprintf_style_agent, nullptr };
static const char *dprintf_style = dprintf_style_kez;
/* The function the "call" style calls, and the first argument it passes
   when not empty.  */
static char *dprintf_function = nullptr;
static char *dprintf_channel = nullptr;
/* Whether the agent goes on printing after the debugger disconnects.  */
static int disconnected_dprintf = 1;

static int
target_runs_breakpoint_commands (void)
{
  return current_target.to_can_run_breakpoint_commands (&current_target);
}

/* Whether B is a breakpoint on code that the user made (the kinds whose
   conditions and commands may go to the target).  */
static int
is_code_breakpoint (const struct breakpoint *b)
{
  return (b->type == bp_breakpoint || b->type == bp_hardware_breakpoint
	  || b->type == bp_dprintf);
}

int
condition_evaluation_on_target (void)
{
  return effective_condition_evaluation () == condition_evaluation_target;
}

/* Where B's conditions are evaluated, for listings: "host", "target", or
   "host or target" when only some locations have theirs compiled for the
   target.  Null when B is not a code breakpoint the user made.  */
const char *
condition_evaluator_text (const struct breakpoint *b)
{
  if (!is_code_breakpoint (b))
    return nullptr;
  if (effective_condition_evaluation () == condition_evaluation_host
      || !target_evaluates_conditions ())
    return condition_evaluation_host;
  int compiled = 0, not_compiled = 0;
  for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
    if (bl->cond_bytecode != nullptr)
      compiled++;
    else
      not_compiled++;
  if (compiled != 0 && not_compiled == 0)
    return condition_evaluation_target;
  if (compiled != 0)
    return "host or target";
  return condition_evaluation_host;
}

/* The format and arguments TEXT of a dynamic printf (after its
   location's comma) compiled for the agent at SCOPE; null when the
   agent cannot compute them.  A malformed text raises an error.  */
static struct agent_expr *
parse_cmd_to_aexpr (CORE_ADDR scope, const char *text)
{
  if (text == nullptr)
    return nullptr;
  const char *cmd = text;
  if (*cmd == ',')
    cmd++;
  cmd = skip_blanks_const (cmd);
  if (*cmd++ != '"')
    raise_error ("No format string following the location");
  const char *format_start = cmd;
  const char *format_end;
  struct format_piece *fpieces
    = printf_format_parse_to_arguments (&cmd, &format_end);
  struct cleanup *old = cleanup_push (format_pieces_free_cleanup, &fpieces);
  std::vector<struct expression *> argvec;
  while (*cmd != '\0')
    {
      struct expression *expr
	= expression_parse_prefix (&cmd, scope, block_at_pc (scope), 1);
      cleanup_push_xfree (expr);
      argvec.push_back (expr);
      if (*cmd == ',')
	cmd++;
      cmd = skip_blanks_const (cmd);
    }
  struct agent_expr *ax = nullptr;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    ax = ax_compile_printf (scope, current_arch (), 0, 0, format_start,
			    (int) (format_end - format_start), fpieces,
			    (int) argvec.size (), argvec.data ());
    ax_analyse (ax);
  });
  if (rec.reason != 0 || (ax != nullptr && ax->flaw != agent_flaw_none))
    {
      agent_expr_free (ax);
      ax = nullptr;
    }
  cleanup_run_to (old);
  return ax;
}

/* Give the placement of BL the commands the target's agent runs at its
   address: the printf of every agent-style dynamic printf there, unless
   another kind of breakpoint shares the address (its hits must reach the
   debugger) or one of them cannot be compiled.  */
static void
target_commands_build (struct bp_location *bl)
{
  struct bp_target_info *info = &bl->target_info;
  info->commands.clear ();
  info->persist = 0;
  if (bl->owner == nullptr || !target_runs_breakpoint_commands ()
      || dprintf_style != dprintf_style_agent)
    return;
  std::vector<struct bp_location *> here;
  struct address_space *aspace = location_aspace (bl);
  bool other = false;
  for_each_location ([&] (struct bp_location *loc) {
    if (loc->owner == nullptr || !is_code_breakpoint (loc->owner)
	|| loc->address != bl->address
	|| !aspace_match (location_aspace (loc), aspace))
      return;
    if (loc->owner->type != bp_dprintf)
      other = true;
    here.push_back (loc);
  });
  if (other)
    return;
  bool usable = true;
  for (struct bp_location *loc : here)
    {
      agent_expr_free (loc->cmd_bytecode);
      loc->cmd_bytecode
	= parse_cmd_to_aexpr (loc->address, loc->owner->extra_text);
      if (loc->cmd_bytecode == nullptr)
	{
	  usable = false;
	  break;
	}
    }
  if (!usable)
    {
      for (struct bp_location *loc : here)
	{
	  agent_expr_free (loc->cmd_bytecode);
	  loc->cmd_bytecode = nullptr;
	}
      return;
    }
  for (struct bp_location *loc : here)
    if (loc->owner->extra_text != nullptr
	&& loc->owner->enable_state == bp_enabled && loc->enabled)
      info->commands.push_back (loc->cmd_bytecode);
  info->persist = bl->owner->type == bp_dprintf && disconnected_dprintf;
}

/* Place BL in the program: a watchpoint or catchpoint by its kind, else
   a breakpoint instruction or a hardware breakpoint (the memory's
   attributes may choose) with the condition and agent commands the
   target takes, sharing a single-step breakpoint's instruction there.
   The target's status, 0 when placed; BL->inserted is the caller's.  */
static int
insert_location (struct bp_location *bl)
{
  if (bl->loc_type == bp_loc_hardware_watchpoint || catchpoint_location_p (bl))
    return bl->owner->ops->insert_location (bl);
  struct bp_target_info *info = &bl->target_info;
  *info = bp_target_info ();
  info->placed_address_space = location_aspace (bl);
  info->reqstd_address = bl->address;
  info->placed_address = bl->address;
  info->length = bl->length;
  location_type_for_memory (bl);
  target_condition_compile (bl);
  info->condition = bl->cond_bytecode;
  target_commands_build (bl);
  int status;
  const struct bp_target_info *step
    = single_step_placement_at (info->placed_address_space, bl->address);
  if (bl->loc_type == bp_loc_hardware_breakpoint)
    status = current_target.to_insert_hw_breakpoint (&current_target, bl->arch,
						     info);
  else if (step != nullptr)
    {
      /* A single-step breakpoint already holds the address: share its
	 instruction.  */
      info->placed_address = step->placed_address;
      info->placed_size = step->placed_size;
      info->shadow_len = step->shadow_len;
      memcpy (info->shadow_contents, step->shadow_contents,
	      sizeof info->shadow_contents);
      status = 0;
    }
  else
    status = target_insert_breakpoint (bl->arch, info);
  /* A probe that counts its users learns of the breakpoint once it is
     in.  */
  if (status == 0 && bl->probe != nullptr
      && bl->probe->pops->set_semaphore != nullptr)
    bl->probe->pops->set_semaphore (bl->probe, bl->probe_objfile, bl->arch);
  return status;
}

/* Take BL out of the program as insert_location placed it, clearing a
   probe's semaphore first; the instruction stays when a single-step
   breakpoint holds the address.  The target's status, 0 when done;
   BL->inserted is the caller's.  */
static int
remove_location (struct bp_location *bl)
{
  if (bl->loc_type == bp_loc_hardware_watchpoint || catchpoint_location_p (bl))
    return bl->owner->ops->remove_location (bl);
  if (bl->probe != nullptr && bl->probe->pops->clear_semaphore != nullptr)
    bl->probe->pops->clear_semaphore (bl->probe, bl->probe_objfile, bl->arch);
  if (bl->loc_type == bp_loc_hardware_breakpoint)
    return current_target.to_remove_hw_breakpoint (&current_target, bl->arch,
						   &bl->target_info);
  /* The instruction stays for the single-step breakpoint there.  */
  if (single_step_breakpoint_at (bl->target_info.placed_address_space,
				 bl->target_info.placed_address))
    return 0;
  return target_remove_breakpoint (bl->arch, &bl->target_info);
}

/* Whether BL lies in a shared library of its program space: one of the
   library list, or an object file read as a shared library.  */
static int
location_in_shared_library (const struct bp_location *bl)
{
  if (bl->pspace == nullptr)
    return 0;
  if (solib_name_at_address (bl->pspace, bl->address) != nullptr)
    return 1;
  for (struct objfile *objfile = bl->pspace->objfiles; objfile != nullptr;
       objfile = objfile->next)
    if ((objfile->flags & OBJF_SHARED_LIBRARY) != 0
	&& obj_section_contains_address (bl->address, objfile))
      return 1;
  return 0;
}

static int
process_can_hold_breakpoints (void)
{
  return target_any_has_execution_for (inferior_ptid)
	 && !thread_id_equal (inferior_ptid, null_ptid);
}

void
insert_breakpoints (void)
{
  update_locations (1, 1);
}

/* Remove every inserted location that KEEP (when given) does not keep
   in the program.  */
static int
remove_breakpoints_except (int (*keep) (const struct bp_location *))
{
  int result = 0;
  for_each_location ([&] (struct bp_location *bl) {
    /* The program's own breakpoint instruction stays, and tracepoints
       belong to the trace run.  */
    if (permanent_location_p (bl) || tracepoint_location_p (bl))
      return;
    if (keep != nullptr && keep (bl))
      return;
    if (bl->inserted && !bl->duplicate)
      {
	/* The instruction of a location whose library went away may be
	   gone with the library's code: nothing is left to take out.  */
	if (bl->loc_type == bp_loc_software_breakpoint && bl->shlib_disabled
	    && bl->target_info.shadow_len != 0
	    && !memory_breakpoint_present (bl->arch, &bl->target_info))
	  {
	    bl->inserted = 0;
	    bl->duplicate = 0;
	    return;
	  }
	int status = remove_location (bl);
	/* A library whose code went away took the instruction with it.  */
	if (status != 0 && bl->loc_type == bp_loc_software_breakpoint
	    && (bl->shlib_disabled || location_in_shared_library (bl)))
	  status = 0;
	if (status != 0)
	  result = status;
	else
	  bl->inserted = 0;
      }
    else
      bl->inserted = 0;
    bl->duplicate = 0;
  });
  return result;
}

int
remove_breakpoints (void)
{
  return remove_breakpoints_except (nullptr);
}

int
remove_inserted_breakpoints (void)
{
  return remove_breakpoints ();
}

/* Whether BL is a dynamic printf that the target's agent goes on
   printing once the debugger has left.  */
static int
persistent_dprintf_location_p (const struct bp_location *bl)
{
  return (bl->owner != nullptr && bl->owner->type == bp_dprintf && bl->inserted
	  && !bl->target_info.commands.empty () && bl->target_info.persist);
}

int
remove_breakpoints_pid (int pid)
{
  if (pid == 0 || find_inferior_pid (pid) == nullptr)
    return 0;
  return remove_breakpoints_except (persistent_dprintf_location_p);
}

/* Mark every location out of the program without touching its memory,
   as when the process is gone; permanent and tracepoint locations keep
   their flag.  A catchpoint's kind still takes its own back, errors
   ignored.  */
void
mark_breakpoints_out (void)
{
  for_each_location ([] (struct bp_location *bl) {
    /* A catchpoint's bookkeeping (the counts its kind keeps) goes back
       with the process.  */
    if (bl->inserted && catchpoint_location_p (bl))
      {
	struct exception_record rec;
	catch_exceptions_run (&rec, EXC_MASK_ERROR,
			      [&] () { remove_location (bl); });
      }
    if (permanent_location_p (bl) || tracepoint_location_p (bl))
      return;
    bl->inserted = 0;
    bl->duplicate = 0;
  });
}

void
update_global_location_list (int should_insert)
{
  /* Between stops the locations are out of the target: they go in when
     the program is resumed, unless they stay inserted.  */
  update_locations (should_insert, breakpoints_always_inserted_mode ());
}

/* Bring the program in line with the locations: those that should no
   longer be in come out, a duplicate taking a placement over.  With
   SHOULD_INSERT, FORCED and a live process, the missing ones go in; a
   catchpoint that cannot is disabled, one in a vanished library waits.
   Any other failure takes all out and raises one error listing them.  */
static void
update_locations (int should_insert, int forced)
{
  int live = process_can_hold_breakpoints ();
  std::string errors;
  int hw_error = 0, hw_explained = 0;
  int failed = 0, disabled_breaks = 0;

  /* Take out what must no longer be in the target.  */
  for_each_location ([&] (struct bp_location *bl) {
    if (permanent_location_p (bl) || tracepoint_location_p (bl))
      return;
    if (bl->inserted && !location_should_be_inserted (bl))
      {
	if (catchpoint_location_p (bl))
	  remove_location (bl);
	else if (!bl->duplicate && live)
	  {
	    /* A duplicate at the same place takes the placement over.  */
	    struct bp_location *heir = nullptr;
	    for_each_location ([&] (struct bp_location *other) {
	      if (heir == nullptr && other != bl && other->inserted
		  && other->duplicate && other->address == bl->address
		  && location_should_be_inserted (other))
		heir = other;
	    });
	    if (heir != nullptr)
	      {
		heir->duplicate = 0;
		heir->target_info = bl->target_info;
	      }
	    else
	      remove_location (bl);
	  }
	bl->inserted = 0;
	bl->duplicate = 0;
      }
  });

  if (!should_insert || !live)
    return;
  if (!forced)
    {
      download_new_tracepoints ();
      return;
    }

  for_each_location ([&] (struct bp_location *bl) {
    if (bl->inserted || !location_should_be_inserted (bl))
      return;
    if (catchpoint_location_p (bl))
      {
	/* A catchpoint arms the target for its event; one the target
	   cannot arm is disabled.  */
	int val = 0;
	struct exception_record rec;
	catch_exceptions_run (&rec, EXC_MASK_ERROR,
			      [&] () { val = insert_location (bl); });
	if (rec.reason != 0)
	  val = -1;
	if (val != 0)
	  {
	    bl->owner->enable_state = bp_disabled;
	    if (val == 1)
	      emit_warning ("Error inserting catchpoint %d: Your system does "
			    "not support this type\nof catchpoint.",
			    bl->owner->number);
	    else
	      emit_warning ("Error inserting catchpoint %d.",
			    bl->owner->number);
	  }
	bl->inserted = val == 0;
	return;
      }
    struct bp_location *holder
      = inserted_location_at (location_aspace (bl), bl->address, bl->loc_type);
    if (holder != nullptr && bl->loc_type == bp_loc_hardware_watchpoint
	&& !watch_locations_match (bl, holder))
      holder = nullptr;
    if (holder != nullptr)
      {
	bl->inserted = 1;
	bl->duplicate = 1;
	/* The target held the holder's condition for the address; now
	   that another breakpoint shares it, every hit must be reported:
	   place the holder again, without the condition.  */
	if (holder->target_info.condition != nullptr
	    || !holder->target_info.commands.empty ())
	  {
	    struct exception_record again;
	    catch_exceptions_run (&again, EXC_MASK_ERROR, [&] () {
	      remove_location (holder);
	      if (insert_location (holder) != 0)
		holder->inserted = 0;
	    });
	    if (again.reason != 0)
	      holder->inserted = 0;
	  }
	return;
      }
    int status = 0;
    struct exception_record rec;
    catch_exceptions_run (&rec, EXC_MASK_ERROR,
			  [&] () { status = insert_location (bl); });
    if (rec.reason != 0 || status != 0)
      {
	if (bl->owner == nullptr)
	  return;
	/* A watchpoint location that did not fit stays out; the watchpoint
	   as a whole is reported below.  */
	if (bl->loc_type == bp_loc_hardware_watchpoint)
	  return;
	const char *message
	  = rec.reason != 0 && rec.message != nullptr && *rec.message != '\0'
	      ? rec.message
	      : nullptr;
	int generic_or_memory
	  = rec.reason == 0
	    || (rec.reason == EXC_REASON_ERROR
		&& (rec.error == ERR_GENERIC || rec.error == ERR_MEMORY));
	if (bl->loc_type == bp_loc_software_breakpoint && generic_or_memory
	    && location_in_shared_library (bl))
	  {
	    /* The library's code is gone from under the breakpoint: it
	       waits for the library to be read again.  */
	    bl->shlib_disabled = 1;
	    observer_notify_breakpoint_modified (bl->owner);
	    if (!disabled_breaks)
	      errors += string_printf ("Cannot insert breakpoint %d.\n"
				       "Temporarily disabling shared "
				       "library breakpoints:\n",
				       bl->owner->number);
	    disabled_breaks = 1;
	    errors += string_printf ("breakpoint #%d\n", bl->owner->number);
	    return;
	  }
	failed = 1;
	if (bl->loc_type == bp_loc_hardware_breakpoint)
	  {
	    /* Most often the debug registers are all taken.  */
	    hw_error = 1;
	    if (message != nullptr)
	      hw_explained = 1;
	    errors += string_printf ("Cannot insert hardware breakpoint %d",
				     bl->owner->number);
	    errors += message != nullptr ? string_printf (":%s.\n", message)
					 : std::string (".\n");
	  }
	else if (message != nullptr && rec.error != ERR_MEMORY)
	  errors += string_printf ("Cannot insert breakpoint %d: %s\n",
				   bl->owner->number, message);
	else
	  errors += string_printf ("Cannot insert breakpoint %d.\n"
				   "Cannot access memory at address %s\n",
				   bl->owner->number, hex_text (bl->address));
	return;
      }
    bl->inserted = 1;
    bl->duplicate = 0;
  });
  /* A hardware watchpoint works with all its locations or not at all:
     one whose locations did not all fit (the debug registers are taken)
     takes the others out again.  */
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if ((b->type != bp_hardware_watchpoint && b->type != bp_read_watchpoint
	   && b->type != bp_access_watchpoint)
	  || b->enable_state != bp_enabled
	  || b->disposition == disp_del_at_next_stop)
	continue;
      int missing = 0;
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	if (!bl->inserted && location_should_be_inserted (bl))
	  missing = 1;
      if (!missing)
	continue;
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	if (bl->inserted)
	  {
	    if (!bl->duplicate)
	      {
		struct exception_record rec;
		catch_exceptions_run (&rec, EXC_MASK_ERROR,
				      [&] () { remove_location (bl); });
	      }
	    bl->inserted = 0;
	    bl->duplicate = 0;
	  }
      hw_error = 1;
      failed = 1;
      errors += string_printf ("Could not insert hardware watchpoint %d.\n",
			       b->number);
    }
  if (failed)
    {
      if (hw_error && !hw_explained)
	errors += "Could not insert hardware breakpoints:\n"
		  "You may have requested too many hardware "
		  "breakpoints/watchpoints.\n";
      remove_breakpoints ();
      struct ui_file *message = membuf_stream_new ();
      cleanup_push_stream_delete (message);
      stream_puts ("Warning:\n", message);
      stream_puts (errors.c_str (), message);
      target_terminal_ours_for_output ();
      raise_error_from_stream (message);
    }
  download_new_tracepoints ();
}

int
breakpoint_inserted_here_p (struct address_space *aspace, CORE_ADDR pc)
{
  return inserted_location_at (aspace, pc, bp_loc_software_breakpoint)
	 != nullptr;
}

/* A new process starts: every location is marked out, and the momentary
   breakpoints, those of the last run and the armed longjmp and
   exception copies are deleted.  */
void
reset_breakpoints_for_inferior_start (void)
{
  mark_breakpoints_out ();
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      /* Momentary and run-specific breakpoints die with the process,
	 the armed copies of the longjmp and exception breakpoints (of a
	 call left unfinished, say) too.  */
      if (b->number == 0 || b->disposition == disp_del_at_next_stop
	  || b->type == bp_longjmp || b->type == bp_exception
	  || b->type == bp_longjmp_call_dummy)
	delete_breakpoint (b);
      b = next;
    }
}

void
program_space_breakpoints_drop (struct program_space *pspace)
{
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      if (b->pspace == pspace
	  || (b->loc != nullptr && b->loc->pspace == pspace
	      && b->loc->next == nullptr))
	delete_breakpoint (b);
      b = next;
    }
}

/* After the current process ran a new program, whose locations are out
   already: delete the internal and momentary breakpoints of the current
   program space and those with no location text to re-set them from,
   keeping catchpoints and "finish" ones; then make the masters again.  */
void
update_breakpoints_after_exec (void)
{
  for_each_location ([] (struct bp_location *bl) {
    if (bl->pspace == current_program_space)
      kez_assert (!bl->inserted);
  });
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      /* Ordinary breakpoints record no program space of their own: they
	 are re-set from their location text once the new image's symbols
	 are read.  */
      if (b->pspace == current_program_space)
	switch (b->type)
	  {
	  case bp_shlib_event:
	  case bp_jit_event:
	  case bp_thread_event:
	  case bp_overlay_event:
	  case bp_longjmp_master:
	  case bp_std_terminate_master:
	  case bp_exception_master:
	  case bp_step_resume:
	  case bp_hp_step_resume:
	  case bp_longjmp:
	  case bp_longjmp_resume:
	  case bp_longjmp_call_dummy:
	  case bp_exception:
	  case bp_exception_resume:
	    delete_breakpoint (b);
	    break;
	  case bp_catchpoint:
	  case bp_finish:
	    break;
	  default:
	    if (b->location_text == nullptr)
	      delete_breakpoint (b);
	    break;
	  }
      b = next;
    }
  longjmp_master_breakpoints_create ();
  std_terminate_master_breakpoints_create ();
  exception_master_breakpoints_create ();
}

void
breakpoint_thread_after_fork (struct breakpoint *b)
{
  if (b->thread == -1)
    return;
  if (thread_by_ptid (inferior_ptid) != nullptr)
    b->thread = thread_number_for_ptid (inferior_ptid);
  if (b->loc != nullptr)
    b->loc->pspace = current_program_space;
}

/* Take the placed locations of the current program space, and the
   single-step breakpoints, out of process PTID, a forked one that is not
   the current (that is an error); their flags stay as they are for the
   current process.  The statuses or-ed together.  */
int
detach_breakpoints (struct ptid ptid)
{
  if (ptid.pid == inferior_ptid.pid)
    raise_error ("Cannot detach breakpoints of inferior_ptid");
  struct ptid saved = inferior_ptid;
  inferior_ptid = ptid;
  int result = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    for_each_location ([&] (struct bp_location *bl) {
      if (bl->pspace != current_program_space || !bl->inserted || bl->duplicate
	  || bl->loc_type == bp_loc_other || permanent_location_p (bl)
	  || tracepoint_location_p (bl))
	return;
      /* The location stays inserted in the process that keeps it.  */
      result |= remove_location (bl);
    });
    if (single_step_breakpoints_present ())
      result |= single_step_breakpoints_remove_from_process ();
  });
  inferior_ptid = saved;
  if (rec.reason != 0)
    exception_raise (rec);
  return result;
}

/* ------------------------------------------------------------------ */
/* Deletion.  */

/* The heads of the stop chains being built right now (innermost last):
   deciding a stop may run commands, stop methods and inferior calls,
   and a breakpoint deleted by them must not stay in those chains.  */
static std::vector<struct bpstat **> chains_being_built;

/* Clear what refers to B, which is being deleted: the entries of the
   stop chains being built and of every thread's, and the threads'
   step-resume and exception-resume breakpoints.  */
static void
chain_forget_breakpoint (struct breakpoint *b)
{
  for (struct bpstat **head : chains_being_built)
    for (struct bpstat *bs = *head; bs != nullptr; bs = bs->next)
      if (bs->breakpoint_at == b)
	bs->breakpoint_at = nullptr;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    {
      struct thread_run_control *tc = thread_control (tp);
      for (struct bpstat *bs = tc->stop_chain; bs != nullptr; bs = bs->next)
	if (bs->breakpoint_at == b)
	  bs->breakpoint_at = nullptr;
      if (tc->step_resume_breakpoint == b)
	tc->step_resume_breakpoint = nullptr;
      if (tc->exception_resume_breakpoint == b)
	tc->exception_resume_breakpoint = nullptr;
    }
}

void
command_list_unref (struct counted_command_list *list)
{
  if (list != nullptr && --list->refc == 0)
    {
      command_lines_free (&list->commands);
      delete list;
    }
}

/* Removed locations of deleted breakpoints, retiring (non-stop mode).  */
static std::vector<struct bp_location *> retiring_locations;

int
retiring_breakpoint_here_p (struct address_space *aspace, CORE_ADDR addr)
{
  for (struct bp_location *bl : retiring_locations)
    if (bl->address == addr && aspace_match (location_aspace (bl), aspace))
      return 1;
  return 0;
}

void
breakpoint_retire_locations (void)
{
  for (auto it = retiring_locations.begin (); it != retiring_locations.end ();)
    if (--(*it)->events_till_retirement <= 0)
      {
	location_unref (*it);
	it = retiring_locations.erase (it);
      }
    else
      ++it;
}

/* Delete B and free it through its kind: out of its related ring, the
   list, every stop chain and the program (a duplicate inherits a placed
   instruction), observers told.  In non-stop mode its placed code
   locations retire over a few events, so that their traps are still
   recognised.  A breakpoint already being deleted is left alone.  */
void
delete_breakpoint (struct breakpoint *b)
{
  kez_assert (b != nullptr);
  if (b->type == bp_none)
    return;
  /* Take B out of its ring of related breakpoints.  */
  if (b->related_breakpoint != nullptr && b->related_breakpoint != b)
    {
      struct breakpoint *prev = b->related_breakpoint;
      while (prev->related_breakpoint != b)
	prev = prev->related_breakpoint;
      prev->related_breakpoint = b->related_breakpoint;
      b->related_breakpoint = b;
    }
  if (b->number != 0 || b->number_hidden)
    observer_notify_breakpoint_deleted (b);
  struct breakpoint **link = &breakpoint_list;
  while (*link != nullptr && *link != b)
    link = &(*link)->next;
  if (*link == b)
    *link = b->next;
  chain_forget_breakpoint (b);

  /* Take the locations out of the target; another location at the same
     place inherits an inserted instruction.  */
  std::vector<struct bp_location *> was_placed;
  for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
    {
      if (bl->inserted && !bl->duplicate)
	was_placed.push_back (bl);
      bl->enabled = 0;
    }
  for (struct breakpoint *other = breakpoint_list; other != nullptr;
       other = other->next)
    (void) other;
  struct breakpoint *saved_list = breakpoint_list;
  b->next = saved_list;
  breakpoint_list = b;
  update_global_location_list (0);
  breakpoint_list = saved_list;

  /* In non-stop mode a thread may have run into a location just taken
     out; it stays known for a few events so that its trap is
     recognised.  */
  int retire = non_stop && !is_tracepoint (b);
  struct bp_location *bl = b->loc;
  while (bl != nullptr)
    {
      struct bp_location *next = bl->next;
      bl->owner = nullptr;
      if (retire
	  && (bl->loc_type == bp_loc_software_breakpoint
	      || bl->loc_type == bp_loc_hardware_breakpoint)
	  && std::find (was_placed.begin (), was_placed.end (), bl)
	       != was_placed.end ()
	  && !bl->inserted)
	{
	  bl->next = nullptr;
	  bl->events_till_retirement = 3 * (threads_total () + 1);
	  retiring_locations.push_back (bl);
	}
      else
	location_unref (bl);
      bl = next;
    }
  command_list_unref (b->commands);
  mem_free (b->location_text);
  mem_free (b->condition_text);
  mem_free (b->extra_text);
  mem_free (b->range_end_text);
  b->type = bp_none;
  if (b->ops->destroy != nullptr)
    b->ops->destroy (b);
  else
    delete b;
}

void
breakpoint_set_hit_counts_clear (void)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    b->hit_count = 0;
}

/* ------------------------------------------------------------------ */
/* Kinds.  */

static int
bkpt_breakpoint_hit (const struct bp_location *bl,
		     struct address_space *aspace, CORE_ADDR pc,
		     const struct target_waitstatus *ws)
{
  if (ws->kind != TARGET_WAITKIND_STOPPED || ws->value.sig != KEZ_SIGNAL_TRAP)
    return 0;
  if (bl->address != pc || !aspace_match (location_aspace (bl), aspace))
    return 0;
  return 1;
}

static void
check_status_nothing (struct bpstat *)
{
}

static void
after_condition_nothing (struct bpstat *)
{
}

/* Begin the stop report of BS, the hit of an ordinary breakpoint:
   "Breakpoint N, " (temporary, or with the reason for a front end),
   after a warning when its address was adjusted.  The source and
   location follow.  */
static enum print_stop_action
bkpt_print_it (struct bpstat *bs)
{
  kez_assert (bs->bp_location_at != nullptr);
  struct breakpoint *b = bs->breakpoint_at;
  struct bp_location *bl = bs->bp_location_at;
  struct ui_out *uiout = current_uiout;
  if (bl->address != bl->requested_address)
    emit_warning ("Breakpoint %d address previously adjusted from %s to %s.",
		  b->number, address_hex_text_full (bl->requested_address),
		  address_hex_text_full (bl->address));
  annotate_breakpoint (b->number);
  if (b->disposition == disp_del)
    out_text (uiout, "\nTemporary breakpoint ");
  else
    out_text (uiout, "\nBreakpoint ");
  if (ui_out_is_mi_like_p (uiout))
    {
      out_field_string (uiout, "reason", "breakpoint-hit");
      out_field_string (uiout, "disp",
			b->disposition == disp_del ? "del" : "keep");
    }
  out_field_int (uiout, "bkptno", b->number);
  out_text (uiout, ", ");
  return print_src_and_loc;
}

/* Print where B was set, after its mention: " (TEXT) pending." without
   locations; else the address (when asked for, or with no source) and
   the file and line of one location, or the text and the count of
   several.  */
void
print_breakpoint_place (struct breakpoint *b)
{
  struct ui_out *uiout = current_uiout;
  if (b->loc == nullptr)
    {
      out_text (uiout,
		string_printf (" (%s) pending.", b->location_text).c_str ());
      return;
    }
  int count = 0;
  for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
    count++;
  if (user_print_options.address_print || b->loc->symtab == nullptr)
    {
      out_text (uiout, " at ");
      out_text (uiout, hex_text (b->loc->address));
    }
  if (b->loc->symtab == nullptr)
    ;
  else if (count == 1)
    out_text (uiout,
	      string_printf (": file %s, line %d.", b->loc->symtab->filename,
			     b->loc->line_number)
		.c_str ());
  else
    out_text (uiout, string_printf (": %s.", b->location_text).c_str ());
  if (count > 1)
    out_text (uiout, string_printf (" (%d locations)", count).c_str ());
}

/* Announce new breakpoint B, hardware, temporary or waiting at an
   indirect function's selector, and its place; nothing for a front
   end.  */
static void
bkpt_print_mention (struct breakpoint *b)
{
  struct ui_out *uiout = current_uiout;
  if (ui_out_is_mi_like_p (uiout))
    return;
  if (b->type == bp_hardware_breakpoint)
    out_text (
      uiout,
      string_printf ("Hardware assisted breakpoint %d", b->number).c_str ());
  else
    out_text (uiout, string_printf ("%s %d%s",
				    b->disposition == disp_del
				      ? "Temporary breakpoint"
				      : "Breakpoint",
				    b->number,
				    b->type == bp_zorv_ifunc_resolver
				      ? " at gnu-indirect-function resolver"
				      : "")
		       .c_str ());
  print_breakpoint_place (b);
}

const struct breakpoint_kind_ops bkpt_breakpoint_ops = {
  insert_location,
  remove_location,
  bkpt_breakpoint_hit,
  check_status_nothing,
  bkpt_print_it,
  bkpt_print_mention,
  after_condition_nothing,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};

static int breakpoint_commands_running;

/* A dynamic printf runs its command line (the printf of its style) when
   its condition holds and lets the program go on.  The stop entry gives
   the commands up, so that they do not run again at this stop.  */
static void
dprintf_after_condition_true (struct bpstat *bs)
{
  bs->stop = 0;
  bs->print = 0;
  struct counted_command_list *list = bs->commands;
  bs->commands = nullptr;
  if (list == nullptr)
    return;
  struct exception_record rec = {};
  if (!breakpoint_commands_running)
    {
      breakpoint_commands_running = 1;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	for (struct command_line *cmd = list->commands; cmd != nullptr;
	     cmd = cmd->next)
	  control_command_execute (cmd);
      });
      breakpoint_commands_running = 0;
    }
  command_list_unref (list);
  if (rec.reason != 0)
    exception_raise (rec);
}

/* The agent prints an agent-style dynamic printf without stopping the
   program: a trap at its address belongs to some other breakpoint.  */
static int
dprintf_breakpoint_hit (const struct bp_location *bl,
			struct address_space *aspace, CORE_ADDR pc,
			const struct target_waitstatus *ws)
{
  if (dprintf_style == dprintf_style_agent
      && target_runs_breakpoint_commands ())
    return 0;
  return bkpt_breakpoint_hit (bl, aspace, pc, ws);
}

/* The command line dynamic printf B runs in the current style, or an
   empty text when B has no format.  *FELL_BACK tells whether the agent
   style had to fall back to the debugger's printf.  */
static std::string
dprintf_command_line (struct breakpoint *b, bool *fell_back)
{
  *fell_back = false;
  if (b->extra_text == nullptr)
    return std::string ();
  const char *text = skip_blanks_const (b->extra_text);
  if (*text == ',')
    text++;
  text = skip_blanks_const (text);
  if (*text != '"')
    raise_error ("Bad format string, missing '\"'.");
  if (dprintf_style == dprintf_style_kez)
    return string_printf ("printf %s", text);
  if (dprintf_style == dprintf_style_call)
    {
      if (dprintf_function == nullptr || *dprintf_function == '\0')
	raise_error ("No function supplied for dprintf call");
      if (dprintf_channel != nullptr && *dprintf_channel != '\0')
	return string_printf ("call (void) %s (%s,%s)", dprintf_function,
			      dprintf_channel, text);
      return string_printf ("call (void) %s (%s)", dprintf_function, text);
    }
  if (dprintf_style == dprintf_style_agent)
    {
      if (target_runs_breakpoint_commands ())
	return string_printf ("agent-printf %s", text);
      *fell_back = true;
      return string_printf ("printf %s", text);
    }
  raise_internal_error (__FILE__, __LINE__, "%s", "Invalid dprintf style.");
}

/* Make the command list of dynamic printf B the one line of its style;
   with NOTIFY, B's observers learn of a changed list.  With QUIET, a
   list that stays the same is not told about again (the re-set after
   every change of symbols).  */
static void
update_dprintf_command_list (struct breakpoint *b, int notify, int quiet = 0)
{
  bool fell_back;
  std::string line = dprintf_command_line (b, &fell_back);
  if (line.empty ())
    return;
  bool same = (b->commands != nullptr && b->commands->commands != nullptr
	       && b->commands->commands->next == nullptr
	       && b->commands->commands->kind == control_simple
	       && line == b->commands->commands->text);
  if (fell_back && !(quiet && same))
    emit_warning ("Target cannot run dprintf commands, falling back to "
		  "KEZ printf");
  if (same)
    return;
  struct command_line *cmd = (struct command_line *) mem_zalloc_checked (
    sizeof (struct command_line));
  cmd->kind = control_simple;
  cmd->text = mem_strdup (line.c_str ());
  struct counted_command_list *list = new counted_command_list;
  list->refc = 1;
  list->commands = cmd;
  command_list_unref (b->commands);
  b->commands = list;
  if (notify)
    observer_notify_breakpoint_modified (b);
}

static void breakpoint_re_set_one (struct breakpoint *b);

static void
dprintf_re_set (struct breakpoint *b)
{
  breakpoint_re_set_one (b);
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    if (b->loc != nullptr && b->extra_text == nullptr)
      raise_error ("Format string required");
    update_dprintf_command_list (b, 1, 1);
  });
  if (rec.reason != 0)
    exception_fprintf (stderr_stream, rec,
		       "Error in re-setting breakpoint %d: ", b->number);
}

/* A dynamic printf setting changed: every dynamic printf follows it at
   once.  */
static void
dprintf_settings_changed (char *, int, struct cmd_list_element *)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->type == bp_dprintf)
      update_dprintf_command_list (b, 1);
}

static void
dprintf_print_mention (struct breakpoint *b)
{
  struct ui_out *uiout = current_uiout;
  if (ui_out_is_mi_like_p (uiout))
    return;
  out_text (uiout, string_printf ("Dprintf %d", b->number).c_str ());
  print_breakpoint_place (b);
}

static const struct breakpoint_kind_ops dprintf_breakpoint_ops = {
  insert_location,
  remove_location,
  dprintf_breakpoint_hit,
  check_status_nothing,
  bkpt_print_it,
  dprintf_print_mention,
  dprintf_after_condition_true,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  dprintf_re_set,
  nullptr,
};

/* Ranged breakpoints: one hardware location that stops the program
   anywhere in the LENGTH bytes from its address.  */
static int
ranged_breakpoint_hit (const struct bp_location *bl,
		       struct address_space *aspace, CORE_ADDR pc,
		       const struct target_waitstatus *ws)
{
  if (ws->kind != TARGET_WAITKIND_STOPPED || ws->value.sig != KEZ_SIGNAL_TRAP)
    return 0;
  return (aspace_match (location_aspace (bl), aspace) && pc >= bl->address
	  && pc - bl->address < (CORE_ADDR) bl->length);
}

/* The one location of ranged breakpoint B.  */
static struct bp_location *
ranged_location (const struct breakpoint *b)
{
  if (b->type != bp_hardware_breakpoint)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "b->type == bp_hardware_breakpoint");
  if (b->loc == nullptr || b->loc->next != nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s", "bl && bl->next == NULL");
  return b->loc;
}

/* Begin the stop report of BS, the hit of a ranged breakpoint, as
   bkpt_print_it does for an ordinary one.  */
static enum print_stop_action
ranged_print_it (struct bpstat *bs)
{
  struct breakpoint *b = bs->breakpoint_at;
  ranged_location (b);
  struct ui_out *uiout = current_uiout;
  annotate_breakpoint (b->number);
  out_text (uiout, b->disposition == disp_del
		     ? "\nTemporary ranged breakpoint "
		     : "\nRanged breakpoint ");
  if (ui_out_is_mi_like_p (uiout))
    {
      out_field_string (uiout, "reason", "breakpoint-hit");
      out_field_string (uiout, "disp", bpdisp_text (b->disposition));
    }
  out_field_int (uiout, "bkptno", b->number);
  out_text (uiout, ", ");
  return print_src_and_loc;
}

static void
ranged_print_mention (struct breakpoint *b)
{
  struct bp_location *bl = ranged_location (b);
  if (ui_out_is_mi_like_p (current_uiout))
    return;
  std::string start = hex_text (bl->address);
  out_text (current_uiout,
	    string_printf ("Hardware assisted ranged breakpoint %d from %s "
			   "to %s.",
			   b->number, start.c_str (),
			   hex_text (bl->address + bl->length - 1))
	      .c_str ());
}

static void
ranged_print_one (struct breakpoint *b, int with_addr)
{
  struct bp_location *bl = ranged_location (b);
  if (with_addr)
    {
      annotate_field (4);
      out_field_skip (current_uiout, "addr");
    }
  annotate_field (5);
  print_location_what (bl);
}

/* The "address range" line of the listing of ranged breakpoint B, in its
   location's architecture.  */
static void
ranged_print_one_detail (const struct breakpoint *b)
{
  const struct bp_location *bl = b->loc;
  if (bl == nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s", "bl");
  struct kezarch *arch = bl->arch != nullptr ? bl->arch : b->arch;
  struct ui_out *uiout = current_uiout;
  out_text (uiout, "\taddress range: ");
  out_field_string (
    uiout, "addr",
    ("[" + fixed_width_address_text (arch, bl->address) + ", "
     + fixed_width_address_text (arch, bl->address + bl->length - 1) + "]")
      .c_str ());
  out_text (uiout, "\n");
}

static void
ranged_print_recreate (struct breakpoint *b, struct ui_file *fp)
{
  stream_printf (fp, "break-range %s, %s", b->location_text,
		 b->range_end_text);
}

/* The last address the decoded end location SAL of a range covers.  */
static CORE_ADDR
range_end_address (const struct symtab_and_line &sal)
{
  if (sal.explicit_pc)
    return sal.pc;
  CORE_ADDR start, end;
  if (!symtab_line_pc_range (sal, &start, &end) || end == 0)
    raise_error ("Could not find location of the end of the range.");
  return end - 1;
}

/* The places of the end location at *TEXT of a range that starts at
   START: a line offset ("+N") counts from START's line.  */
static std::vector<struct symtab_and_line>
decode_range_end (const char **text, const struct symtab_and_line &start)
{
  struct symtabs_and_lines sals;
  decode_line_with_default (&sals, text, DECODE_LINE_FUNFIRSTLINE,
			    start.symtab, start.line);
  std::vector<struct symtab_and_line> places (sals.sals,
					      sals.sals + sals.nelts);
  mem_free (sals.sals);
  return places;
}

/* Decode B's start and end texts again in the symbols now known; when
   the range moved or changed size, its location is replaced.  A start
   not found is quiet for a B disabled or waiting for its library; any
   other failure, or several places, disables B with a message.  */
static void
ranged_breakpoint_re_set (struct breakpoint *b)
{
  std::vector<struct symtab_and_line> starts, ends;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    const char *cursor = b->location_text;
    starts = decode_location_all (&cursor, 1, nullptr, 0);
    if (starts.size () == 1)
      {
	cursor = b->range_end_text;
	ends = decode_range_end (&cursor, starts[0]);
      }
  });
  if (rec.reason != 0)
    {
      if (rec.error == ERR_NOT_FOUND
	  && (b->enable_state == bp_disabled
	      || (b->loc != nullptr && b->loc->shlib_disabled)))
	return;
      b->enable_state = bp_disabled;
      exception_fprintf (stderr_stream, rec,
			 "Error in re-setting breakpoint %d: ", b->number);
      return;
    }
  if (starts.size () != 1 || ends.size () != 1)
    {
      b->enable_state = bp_disabled;
      update_global_location_list (1);
      stdout_printf ("Could not reset ranged breakpoint %d: multiple "
		     "locations found\n",
		     b->number);
      return;
    }
  CORE_ADDR end = range_end_address (ends[0]);
  int length = (int) (end - starts[0].pc + 1);
  if (breakpoint_has_places (b, starts) && b->loc->length == length)
    {
      b->loc->shlib_disabled = 0;
      return;
    }
  breakpoint_locations_replace (b, starts);
  if (b->loc != nullptr)
    b->loc->length = length;
}

static const struct breakpoint_kind_ops ranged_breakpoint_ops = {
  insert_location,	   remove_location, ranged_breakpoint_hit,
  check_status_nothing,	   ranged_print_it, ranged_print_mention,
  after_condition_nothing, nullptr,	    ranged_print_one,
  ranged_print_one_detail, nullptr,	    ranged_breakpoint_re_set,
  ranged_print_recreate,
};

/* The hardware resources location BL takes.  */
static int
location_hw_resources (const struct bp_location *bl)
{
  if (bl->owner != nullptr && bl->owner->ops == &ranged_breakpoint_ops)
    return current_target.to_ranged_breakpoint_registers (&current_target);
  return 1;
}

static enum print_stop_action
momentary_print_it (struct bpstat *bs)
{
  struct ui_out *uiout = current_uiout;
  if (ui_out_is_mi_like_p (uiout) && bs->breakpoint_at != nullptr)
    {
      if (bs->breakpoint_at->type == bp_until)
	out_field_string (uiout, "reason", "location-reached");
      else if (bs->breakpoint_at->type == bp_finish)
	out_field_string (uiout, "reason", "function-finished");
    }
  return print_unknown;
}

static void
momentary_print_mention (struct breakpoint *)
{
}

static const struct breakpoint_kind_ops momentary_breakpoint_ops = {
  insert_location,
  remove_location,
  bkpt_breakpoint_hit,
  check_status_nothing,
  momentary_print_it,
  momentary_print_mention,
  after_condition_nothing,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
};

/* A new momentary breakpoint of TYPE at PC, for FRAME and the current
   thread (when there is one), enabled and placed as the mode says.  It
   is not numbered; the caller deletes it when done.  */
struct breakpoint *
momentary_breakpoint_set (struct kezarch *arch, CORE_ADDR pc,
			  struct frame_id frame, enum bptype type)
{
  struct breakpoint *b
    = breakpoint_new (type, &momentary_breakpoint_ops, arch);
  struct symtab_and_line sal = find_pc_line (pc, 0);
  add_location (b, pc, sal.symtab, sal.line, current_program_space);
  b->enable_state = bp_enabled;
  b->disposition = disp_keep;
  b->frame_id = frame;
  if (!thread_id_equal (inferior_ptid, null_ptid))
    b->thread = thread_number_for_ptid (inferior_ptid);
  append_to_list (b);
  update_global_location_list (1);
  return b;
}

/* ------------------------------------------------------------------ */
/* Master breakpoints and their per-thread clones.  */

static int
master_type_p (enum bptype type)
{
  return (type == bp_longjmp_master || type == bp_std_terminate_master
	  || type == bp_exception_master);
}

/* A disabled internal breakpoint of TYPE at PC in PSPACE, named TEXT.  */
static void
master_breakpoint_create (struct kezarch *arch, CORE_ADDR pc, enum bptype type,
			  const char *text, struct program_space *pspace)
{
  struct breakpoint *b
    = breakpoint_new (type, &momentary_breakpoint_ops, arch);
  add_location (b, pc, nullptr, 0, pspace);
  b->enable_state = bp_disabled;
  b->disposition = disp_keep;
  b->location_text = mem_strdup (text);
  b->number = internal_breakpoint_number--;
  append_to_list (b);
}

/* The text symbol NAME of OBJFILE, with its address in *PC.  */
static int
objfile_text_symbol (struct objfile *objfile, const char *name, CORE_ADDR *pc)
{
  struct bound_minimal_symbol msym
    = minsym_lookup_by_name (name, nullptr, objfile);
  if (msym.minsym == nullptr)
    return 0;
  enum minsym_type kind = minsym_kind (msym.minsym);
  if (kind != MINSYM_TEXT && kind != MINSYM_FILE_TEXT)
    return 0;
  *pc = bound_minsym_address (msym);
  return 1;
}

/* Make disabled master breakpoints at the longjmp functions of each
   object file of the current program space whose architecture can find
   a jump's target.  Existing masters are not deleted first.  */
void
longjmp_master_breakpoints_create (void)
{
  static const char *const names[]
    = { "longjmp", "_longjmp", "siglongjmp", "_siglongjmp" };
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct kezarch *arch = objfile_arch_if_any (objfile);
      if (arch == nullptr || !kezarch_get_longjmp_target_p (arch))
	continue;
      for (const char *name : names)
	{
	  CORE_ADDR pc;
	  if (objfile_text_symbol (objfile, name, &pc))
	    master_breakpoint_create (arch, pc, bp_longjmp_master, name,
				      current_program_space);
	}
    }
}

void
std_terminate_master_breakpoints_create (void)
{
  const char *name = "std::terminate()";
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct kezarch *arch = objfile_arch_if_any (objfile);
      CORE_ADDR pc;
      if (arch != nullptr && objfile_text_symbol (objfile, name, &pc))
	master_breakpoint_create (arch, pc, bp_std_terminate_master, name,
				  current_program_space);
    }
}

/* The C++ runtime's function that every handler calls first, with the
   exception it catches; the handler is its caller.  */
static const char handler_entry_function[] = "__cxa_begin_catch";

/* Make disabled master breakpoints, in each object file of the current
   program space, at the unwinder's debugging hook, which is told where
   each exception unwinds to, and at the runtime's handler entry, which
   the unwinder of a shared runtime keeps no hook for.  Existing masters
   are not deleted first.  */
void
exception_master_breakpoints_create (void)
{
  static const char *const names[]
    = { "_Unwind_DebugHook", handler_entry_function };
  for (struct objfile *objfile = current_program_space->objfiles;
       objfile != nullptr; objfile = objfile->next)
    {
      struct kezarch *arch = objfile_arch_if_any (objfile);
      if (arch == nullptr)
	continue;
      for (const char *name : names)
	{
	  CORE_ADDR pc;
	  if (!objfile_text_symbol (objfile, name, &pc))
	    continue;
	  pc = kezarch_convert_from_func_ptr_addr (arch, pc, &current_target);
	  master_breakpoint_create (arch, pc, bp_exception_master, name,
				    current_program_space);
	}
    }
}

/* Whether PC, in the current program space, is the handler entry an
   exception master watches.  */
int
exception_handler_entry_at (CORE_ADDR pc)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->type == bp_exception_master && b->loc != nullptr
	&& b->loc->address == pc && b->loc->pspace == current_program_space
	&& b->location_text != nullptr
	&& strcmp (b->location_text, handler_entry_function) == 0)
      return 1;
  return 0;
}

/* Delete the masters and make them again from the symbols now known.  */
static void
master_breakpoints_remake (void)
{
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      if (master_type_p (b->type))
	delete_breakpoint (b);
      b = next;
    }
  longjmp_master_breakpoints_create ();
  std_terminate_master_breakpoints_create ();
  exception_master_breakpoints_create ();
}

/* An enabled copy of master B of TYPE for thread THREAD.  */
static struct breakpoint *
master_clone (struct breakpoint *b, enum bptype type, int thread)
{
  struct breakpoint *c
    = breakpoint_new (type, &momentary_breakpoint_ops, b->arch);
  add_location (c, b->loc->address, nullptr, 0, b->loc->pspace);
  c->enable_state = bp_enabled;
  c->disposition = disp_keep;
  c->frame_id = b->frame_id;
  c->thread = thread;
  c->number = internal_breakpoint_number--;
  append_to_list (c);
  return c;
}

/* Give THREAD enabled copies of the longjmp and exception masters of the
   current program space, placed as the mode says, and note FRAME as the
   frame the jump is watched from.  */
void
arm_longjmp_breakpoints (int thread, struct frame_id frame)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if (b->loc == nullptr || b->loc->pspace != current_program_space)
	continue;
      if (b->type == bp_longjmp_master)
	master_clone (b, bp_longjmp, thread);
      else if (b->type == bp_exception_master)
	master_clone (b, bp_exception, thread);
    }
  struct thread_record *tp = thread_by_number (thread);
  if (tp != nullptr)
    thread_control (tp)->longjmp_origin_frame = frame;
  update_global_location_list (1);
}

/* Delete THREAD's copies of the longjmp and exception masters and forget
   the frame the jump was watched from.  */
void
delete_longjmp_breakpoints_of_thread (int thread)
{
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      if ((b->type == bp_longjmp || b->type == bp_exception)
	  && b->thread == thread)
	delete_breakpoint (b);
      b = next;
    }
  struct thread_record *tp = thread_by_number (thread);
  if (tp != nullptr)
    thread_control (tp)->longjmp_origin_frame = null_frame_id;
}

/* Copies of the longjmp masters of the current program space for the
   current thread, made for an inferior call and joined in one related
   ring; one of them, for the caller to join to the call's ring, or null
   when there is no master.  */
struct breakpoint *
set_longjmp_breakpoint_for_call_dummy (void)
{
  int thread = inferior_thread ()->num;
  struct breakpoint *ring = nullptr;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if (b->type != bp_longjmp_master || b->loc == nullptr
	  || b->loc->pspace != current_program_space)
	continue;
      struct breakpoint *c = master_clone (b, bp_longjmp_call_dummy, thread);
      if (c->related_breakpoint != c)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "new_b->related_breakpoint == new_b");
      if (ring != nullptr)
	std::swap (c->related_breakpoint, ring->related_breakpoint);
      ring = c;
    }
  update_global_location_list (1);
  return ring;
}

/* After a longjmp of THREAD: the inferior calls whose frame the jump
   left will not return.  Their dummy frames are dropped and their
   breakpoints (the call's and its longjmp copies) deleted.  */
void
call_dummy_longjmp_check (int thread)
{
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      if (b->type != bp_longjmp_call_dummy || b->thread != thread)
	{
	  b = next;
	  continue;
	}
      struct breakpoint *dummy = b->related_breakpoint;
      while (dummy != b && dummy->type != bp_call_dummy)
	dummy = dummy->related_breakpoint;
      if (dummy == b || frame_find_by_ident (dummy->frame_id) != nullptr)
	{
	  b = next;
	  continue;
	}
      /* The jump left the called function's frame for good: the call
	 will not return.  */
      dummy_frame_drop (dummy->frame_id);
      while (b->related_breakpoint != b)
	delete_breakpoint (b->related_breakpoint);
      delete_breakpoint (b);
      /* NEXT may be among those deleted: start again.  */
      b = breakpoint_list;
    }
}

void
arm_std_terminate_breakpoint (void)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->type == bp_std_terminate_master && b->loc != nullptr
	&& b->loc->pspace == current_program_space)
      master_clone (b, bp_std_terminate, -1);
  update_global_location_list (1);
}

void
std_terminate_breakpoints_delete (void)
{
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      if (b->type == bp_std_terminate)
	delete_breakpoint (b);
      b = next;
    }
}

/* ------------------------------------------------------------------ */
/* The stop-status chain.  */

static void
bpstat_free_one (struct bpstat *bs)
{
  command_list_unref (bs->commands);
  if (bs->bp_location_at != nullptr)
    location_unref (bs->bp_location_at);
  delete bs;
}

void
free_bpstat_chain (struct bpstat **chain)
{
  if (chain == nullptr)
    return;
  struct bpstat *bs = *chain;
  while (bs != nullptr)
    {
      struct bpstat *next = bs->next;
      bpstat_free_one (bs);
      bs = next;
    }
  *chain = nullptr;
}

/* Whether the condition of B (at location BL) lets the entry stop.  */
static void
bpstat_check_breakpoint_conditions (struct bpstat *bs, struct ptid ptid)
{
  struct breakpoint *b = bs->breakpoint_at;
  kez_assert (bs->bp_location_at != nullptr);
  kez_assert (b != nullptr);
  if (frame_id_p (b->frame_id)
      && !frame_id_eq (b->frame_id, frame_stack_ident (frame_current ())))
    {
      bs->stop = 0;
      return;
    }
  if ((b->thread != -1 && b->thread != thread_number_for_ptid (ptid))
      || (b->task != 0 && b->task != ada_get_task_number (ptid)))
    {
      bs->stop = 0;
      return;
    }
  /* A stop method of an extension language has its say first.  It may
     delete B; a deleted breakpoint does not stop.  */
  bs->stop = breakpoint_ext_lang_cond_says_stop (b);
  if (bs->breakpoint_at == nullptr)
    {
      bs->stop = 0;
      return;
    }
  int value_is_zero = 0;
  if (b->condition_text != nullptr && b->disposition != disp_del_at_next_stop)
    {
      struct value *mark = value_chain_mark ();
      frame_select (frame_current ());
      struct exception_record rec;
      struct expression *cond = bs->bp_location_at->cond;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	struct value *v = cond != nullptr ? expression_evaluate (cond)
					  : parse_and_eval (b->condition_text);
	value_is_zero = !value_is_true (v);
      });
      if (rec.reason != 0)
	{
	  exception_fprintf (stderr_stream, rec,
			     "Error in testing breakpoint condition:\n");
	  value_is_zero = 0;
	}
      value_free_to_mark (mark);
      /* The condition may have called a function that deleted B.  */
      if (bs->breakpoint_at == nullptr)
	{
	  bs->stop = 0;
	  return;
	}
    }
  if (value_is_zero)
    bs->stop = 0;
  else if (b->ignore_count > 0)
    {
      b->ignore_count--;
      bs->stop = 0;
      b->hit_count++;
      observer_notify_breakpoint_modified (b);
    }
}

static int
command_line_is_silent (struct command_line *cmd)
{
  return cmd != nullptr
	 && (strcmp (cmd->text, "silent") == 0
	     || (xdb_mode && strcmp (cmd->text, "Q") == 0));
}

/* The stop chain of a stop of PTID at PC of ASPACE that WS describes: an
   entry for each enabled location the stop hit (one per watchpoint),
   owned by the caller.  Each entry is decided: conditions, ignore counts
   and hit counts, silence and commands.  Deciding may run the program
   and delete breakpoints, whose entries then do not stop.  */
struct bpstat *
bpstat_build (struct address_space *aspace, CORE_ADDR pc, struct ptid ptid,
	      const struct target_waitstatus *ws)
{
  struct bpstat *head = nullptr;
  struct bpstat **tail = &head;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if (!breakpoint_enabled_or_permanent (b))
	continue;
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	{
	  if (!bl->enabled || bl->shlib_disabled)
	    continue;
	  if (!b->ops->breakpoint_hit (bl, aspace, pc, ws))
	    continue;
	  struct bpstat *bs = new bpstat ();
	  bs->bp_location_at = bl;
	  location_ref (bl);
	  bs->breakpoint_at = b;
	  bs->stop = 1;
	  bs->print = 1;
	  bs->print_it = print_it_normal;
	  *tail = bs;
	  tail = &bs->next;
	  /* A watchpoint checks its whole expression, not the location
	     that fired: one entry is its answer, and a second would find
	     the value already taken and report no change.  */
	  if (b->type == bp_watchpoint || b->type == bp_hardware_watchpoint
	      || b->type == bp_read_watchpoint
	      || b->type == bp_access_watchpoint)
	    break;
	}
    }

  /* Deciding may delete breakpoints of the chain, the one deciding
     included: their entries lose their breakpoint and do not stop.  */
  chains_being_built.push_back (&head);
  struct chain_built
  {
    ~chain_built ()
    {
      chains_being_built.pop_back ();
    }
  } popped_at_end;
  int need_rebuild = 0;
  for (struct bpstat *bs = head; bs != nullptr; bs = bs->next)
    {
      if (bs->breakpoint_at == nullptr)
	bs->stop = 0;
      if (!bs->stop)
	{
	  bs->print_it = print_it_noop;
	  continue;
	}
      struct breakpoint *b = bs->breakpoint_at;
      if (b->ops->check_status != nullptr)
	b->ops->check_status (bs);
      if (bs->breakpoint_at == nullptr)
	bs->stop = 0;
      if (bs->stop)
	bpstat_check_breakpoint_conditions (bs, ptid);
      if (bs->stop)
	{
	  b->hit_count++;
	  observer_notify_breakpoint_modified (b);
	  if (b->disposition == disp_disable)
	    {
	      --b->enable_count;
	      if (b->enable_count <= 0 && b->enable_state != bp_permanent)
		b->enable_state = bp_disabled;
	      need_rebuild = 1;
	    }
	  if (b->silent)
	    bs->print = 0;
	  bs->commands = b->commands;
	  if (bs->commands != nullptr)
	    {
	      bs->commands->refc++;
	      if (command_line_is_silent (bs->commands->commands))
		bs->print = 0;
	    }
	  if (b->ops->after_condition_true != nullptr)
	    b->ops->after_condition_true (bs);
	}
      if (!bs->stop || !bs->print)
	bs->print_it = print_it_noop;
    }
  /* An entry whose breakpoint a later decision deleted has no say
     either, and its commands are not run.  */
  for (struct bpstat *bs = head; bs != nullptr; bs = bs->next)
    if (bs->breakpoint_at == nullptr)
      {
	bs->stop = 0;
	bs->print_it = print_it_noop;
	command_list_unref (bs->commands);
	bs->commands = nullptr;
      }
  if (need_rebuild)
    update_global_location_list (0);
  return head;
}

/* What run control is to do for CHAIN: the strongest action its entries
   ask, whether a call dummy or std::terminate was reached, and whether a
   longjmp (not an exception) is involved.  Then the stops of indirect
   function selectors change or delete their breakpoints.  */
struct bpstat_what_result
bpstat_what (struct bpstat *chain)
{
  struct bpstat_what_result result
    = { BPSTAT_WHAT_KEEP_CHECKING, STACK_DUMMY_NONE, 0 };
  for (struct bpstat *bs = chain; bs != nullptr; bs = bs->next)
    {
      int action = BPSTAT_WHAT_KEEP_CHECKING;
      struct breakpoint *b = bs->breakpoint_at;
      if (b == nullptr)
	continue;
      int stop_action
	= bs->print ? BPSTAT_WHAT_STOP_NOISY : BPSTAT_WHAT_STOP_SILENT;
      switch (b->type)
	{
	case bp_none:
	case bp_zorv_ifunc_resolver_return:
	  break;
	case bp_breakpoint:
	case bp_hardware_breakpoint:
	case bp_until:
	case bp_finish:
	case bp_shlib_event:
	  action = bs->stop ? stop_action : BPSTAT_WHAT_SINGLE;
	  break;
	case bp_catchpoint:
	  /* A catchpoint placed as a breakpoint instruction is stepped
	     over when it does not stop.  */
	  if (bs->bp_location_at != nullptr
	      && bs->bp_location_at->loc_type == bp_loc_software_breakpoint)
	    {
	      action = bs->stop ? stop_action : BPSTAT_WHAT_SINGLE;
	      break;
	    }
	  /* Fall through.  */
	case bp_watchpoint:
	case bp_hardware_watchpoint:
	case bp_read_watchpoint:
	case bp_access_watchpoint:
	  action = bs->stop ? stop_action : BPSTAT_WHAT_KEEP_CHECKING;
	  break;
	case bp_longjmp:
	case bp_longjmp_call_dummy:
	case bp_exception:
	  action = BPSTAT_WHAT_SET_LONGJMP_RESUME;
	  result.is_longjmp = b->type != bp_exception;
	  break;
	case bp_longjmp_resume:
	case bp_exception_resume:
	  /* Another thread's resume point, or one of another frame, is
	     stepped over.  */
	  if (!bs->stop)
	    {
	      action = BPSTAT_WHAT_SINGLE;
	      break;
	    }
	  action = BPSTAT_WHAT_CLEAR_LONGJMP_RESUME;
	  result.is_longjmp = b->type == bp_longjmp_resume;
	  break;
	case bp_step_resume:
	  action = bs->stop ? BPSTAT_WHAT_STEP_RESUME : BPSTAT_WHAT_SINGLE;
	  break;
	case bp_hp_step_resume:
	  action = bs->stop ? BPSTAT_WHAT_HP_STEP_RESUME : BPSTAT_WHAT_SINGLE;
	  break;
	case bp_watchpoint_scope:
	case bp_thread_event:
	case bp_overlay_event:
	case bp_longjmp_master:
	case bp_std_terminate_master:
	case bp_exception_master:
	case bp_zorv_ifunc_resolver:
	case bp_jit_event:
	  action = BPSTAT_WHAT_SINGLE;
	  break;
	case bp_call_dummy:
	  action = BPSTAT_WHAT_STOP_SILENT;
	  result.call_dummy = STACK_DUMMY_REACHED;
	  break;
	case bp_std_terminate:
	  action = BPSTAT_WHAT_STOP_SILENT;
	  result.call_dummy = STACK_DUMMY_STD_TERMINATE;
	  break;
	case bp_dprintf:
	  action = bs->stop ? BPSTAT_WHAT_STOP_SILENT : BPSTAT_WHAT_SINGLE;
	  break;
	case bp_tracepoint:
	case bp_fast_tracepoint:
	case bp_static_tracepoint:
	  raise_internal_error (__FILE__, __LINE__,
				"bpstat_what: tracepoint encountered");
	default:
	  raise_internal_error (__FILE__, __LINE__,
				"bpstat_what: unhandled bptype %d",
				(int) b->type);
	}
      if (action > result.main_action)
	result.main_action = action;
    }

  /* The stops of indirect-function selectors change or delete their
     breakpoints, so they come once the action is decided.  A selector's
     return counts only in the thread and frame that called it: elsewhere
     the return value register holds something else.  */
  for (struct bpstat *bs = chain; bs != nullptr; bs = bs->next)
    {
      struct breakpoint *b = bs->breakpoint_at;
      if (b == nullptr)
	continue;
      if (b->type == bp_zorv_ifunc_resolver)
	elf_zorv_ifunc_resolver_stop (b);
      else if (b->type == bp_zorv_ifunc_resolver_return && bs->stop)
	elf_zorv_ifunc_resolver_return_stop (b);
    }
  return result;
}

/* Print BS's part of the stop report as its print_it says; what is to be
   printed after it.  */
static enum print_stop_action
print_bp_stop_message (struct bpstat *bs)
{
  switch (bs->print_it)
    {
    case print_it_noop:
      return print_unknown;
    case print_it_done:
      return print_src_and_loc;
    case print_it_normal:
      if (bs->breakpoint_at == nullptr)
	return print_unknown;
      return bs->breakpoint_at->ops->print_it (bs);
    }
  raise_internal_error (__FILE__, __LINE__,
			"print_bp_stop_message: unrecognized enum value");
}

/* Print the stop report of CHAIN up to the first entry that says what
   follows (source, source and location, or nothing) and return that.
   A library event (KIND) that no entry explains prints what it changed.
   Else print_unknown.  */
enum print_stop_action
bpstat_print_chain (struct bpstat *chain, int kind)
{
  for (struct bpstat *bs = chain; bs != nullptr; bs = bs->next)
    {
      enum print_stop_action val = print_bp_stop_message (bs);
      if (val == print_src_only || val == print_src_and_loc
	  || val == print_nothing)
	return val;
    }
  /* A stop at a library event the target reported itself (no event
     breakpoint explains it) says what the event changed.  */
  if (kind == TARGET_WAITKIND_LOADED)
    {
      print_library_event (0);
      return print_nothing;
    }
  return print_unknown;
}

int
bpstat_causes_stop (struct bpstat *chain)
{
  for (struct bpstat *bs = chain; bs != nullptr; bs = bs->next)
    if (bs->stop)
      return 1;
  return 0;
}

/* Whether an entry of CHAIN accounts for SIG: by its kind's method, or,
   for an entry without one (a deleted breakpoint's too), when SIG is a
   trap.  */
int
bpstat_explains_signal (struct bpstat *chain, int sig)
{
  for (struct bpstat *bs = chain; bs != nullptr; bs = bs->next)
    {
      if (bs->breakpoint_at != nullptr
	  && bs->breakpoint_at->ops->explains_stop_signal != nullptr)
	{
	  if (bs->breakpoint_at->ops->explains_stop_signal (bs, sig))
	    return 1;
	}
      else if (sig == KEZ_SIGNAL_TRAP)
	return 1;
    }
  return 0;
}

struct bpstat *
bpstat_find_breakpoint (struct bpstat *chain, struct breakpoint *b)
{
  for (struct bpstat *bs = chain; bs != nullptr; bs = bs->next)
    if (bs->breakpoint_at == b)
      return bs;
  return nullptr;
}

int
bpstat_num (struct bpstat **chain, int *num)
{
  struct bpstat *bs = *chain;
  if (bs == nullptr)
    return 0;
  *chain = bs->next;
  if (bs->breakpoint_at == nullptr)
    return -1;
  *num = bs->breakpoint_at->number;
  return 1;
}

/* After a stop: delete the temporary breakpoints of CHAIN that stopped
   and every one due at the next stop.  CHAIN's entries of them lose
   their breakpoint.  */
void
breakpoint_auto_delete (struct bpstat *chain)
{
  for (struct bpstat *bs = chain; bs != nullptr; bs = bs->next)
    if (bs->breakpoint_at != nullptr
	&& bs->breakpoint_at->disposition == disp_del && bs->stop)
      delete_breakpoint (bs->breakpoint_at);
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      if (b->disposition == disp_del_at_next_stop)
	delete_breakpoint (b);
      b = next;
    }
}

/* Run the command lists of the breakpoints that stopped the current
   thread.  */
static int breakpoint_proceeded = 0;

static void
breakpoint_about_to_proceed (void)
{
  breakpoint_proceeded = 1;
}

/* Run the commands of the current thread's stop chain, each list once,
   a leading "silent" skipped.  A command that resumes the program ends
   them; in all-stop mode those of the next stop then run.  Nothing while
   commands run already or without a stopped live thread.  An error
   clears the stop's pending actions and goes on up.  */
void
run_breakpoint_commands (void)
{
  if (breakpoint_commands_running)
    return;
  for (;;)
    {
      if (thread_id_equal (inferior_ptid, null_ptid)
	  || !target_any_has_execution_for (inferior_ptid)
	  || is_exited (inferior_ptid) || is_executing (inferior_ptid))
	return;
      struct thread_run_control *tc = thread_control (inferior_thread ());
      breakpoint_commands_running = 1;
      breakpoint_proceeded = 0;
      int again = 0;
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
	for (struct bpstat *bs = tc->stop_chain; bs != nullptr; bs = bs->next)
	  {
	    struct counted_command_list *list = bs->commands;
	    bs->commands = nullptr;
	    if (list == nullptr)
	      continue;
	    struct command_line *cmd = list->commands;
	    if (command_line_is_silent (cmd))
	      cmd = cmd->next;
	    for (; cmd != nullptr && !breakpoint_proceeded; cmd = cmd->next)
	      control_command_execute (cmd);
	    command_list_unref (list);
	    if (breakpoint_proceeded)
	      {
		/* In all-stop mode a foreground command waited for the
		   next stop, whose commands run now; a background one
		   left the thread running, which the loop's head sees.  */
		again = !non_stop || !target_can_async_p ();
		break;
	      }
	  }
      });
      breakpoint_commands_running = 0;
      if (rec.reason != 0)
	{
	  stop_actions_clear ();
	  exception_raise (rec);
	}
      /* The loop's head checks that the program still runs before it
	 looks at the thread again.  */
      if (!again)
	return;
    }
}

void
stop_actions_clear (void)
{
  if (thread_id_equal (inferior_ptid, null_ptid))
    return;
  struct thread_record *tp = thread_by_ptid (inferior_ptid);
  if (tp == nullptr)
    return;
  for (struct bpstat *bs = thread_control (tp)->stop_chain; bs != nullptr;
       bs = bs->next)
    {
      command_list_unref (bs->commands);
      bs->commands = nullptr;
    }
}

/* ------------------------------------------------------------------ */
/* Locations from text and the break commands.  */

/* "pending": on, off or auto.  */
static enum auto_boolean pending_break_support = AUTO_BOOLEAN_AUTO;
static struct cmd_list_element *breakpoint_set_list = nullptr;
static struct cmd_list_element *breakpoint_show_list = nullptr;

/* The default symtab for a location without a file: that of the selected
   frame, else that of the main function.  */
static struct symtab *
default_symtab (void)
{
  if (target_any_has_stack ())
    {
      struct stack_frame *frame = frame_selected_if_any ();
      if (frame != nullptr)
	{
	  struct symtab_and_line sal = find_frame_sal (frame);
	  if (sal.symtab != nullptr)
	    return sal.symtab;
	}
    }
  const char *main_name = main_function_name ();
  struct symbol *sym = lookup_symbol (main_name, nullptr, VAR_DOMAIN, nullptr);
  if (sym != nullptr)
    return symbol_symtab (sym);
  return nullptr;
}

/* The places the location at *TEXTP names, each address once, *TEXTP
   moved past it: every probe of a probe location, else lines relative
   to the selected frame or the current source position.  FUNFIRSTLINE
   skips prologues; CHOOSE lets the user pick.  *LASTING (when given) is
   set to the text to re-set from.  Errors on an empty text.  */
std::vector<struct symtab_and_line>
decode_location_all (const char **textp, int funfirstline,
		     std::string *lasting, int choose)
{
  if (*skip_blanks_const (*textp) == '\0')
    raise_error ("No default breakpoint address now.");
  /* A static probe: every probe the text names.  */
  const char *probe_text = skip_blanks_const (*textp);
  if (probe_linespec_kind (&probe_text) != nullptr)
    {
      const char *cursor = skip_blanks_const (*textp);
      std::vector<struct symtab_and_line> sals
	= probe_locations_decode (&cursor);
      *textp = cursor;
      for (struct symtab_and_line &sal : sals)
	{
	  struct symtab_and_line line = find_pc_line (sal.pc, 0);
	  sal.symtab = line.symtab;
	  sal.line = line.line;
	}
      return sals;
    }
  /* Lines without a file are relative to the selected frame's; without
     a frame, to the current source position (around main when nothing
     was listed yet).  */
  struct symtab *symtab = default_symtab ();
  int line = 0;
  int from_frame = 0;
  if (target_any_has_stack ())
    {
      struct stack_frame *frame = frame_selected_if_any ();
      if (frame != nullptr)
	{
	  struct symtab_and_line cur = find_frame_sal (frame);
	  if (cur.symtab != nullptr && cur.symtab == symtab)
	    {
	      line = cur.line;
	      from_frame = 1;
	    }
	}
    }
  if (!from_frame)
    {
      struct exception_record rec;
      catch_exceptions_run (&rec, EXC_MASK_ERROR,
			    [&] () { default_source_location_select (); });
      struct source_location loc = current_source_location ();
      if (rec.reason == 0 && loc.symtab != nullptr)
	{
	  symtab = loc.symtab;
	  line = loc.line;
	}
    }
  struct symtabs_and_lines sals;
  struct linespec_canonical canonical;
  decode_line_with_default (&sals, textp,
			    funfirstline ? DECODE_LINE_FUNFIRSTLINE : 0,
			    symtab, line, &canonical);
  std::unique_ptr<struct symtab_and_line, void (*) (void *)> owner (sals.sals,
								    mem_free);
  std::string chosen;
  if (choose)
    decode_line_select (&sals, &chosen);
  if (lasting != nullptr && !chosen.empty ())
    *lasting = chosen;
  else if (lasting != nullptr && (canonical.label || canonical.unquoted))
    *lasting = canonical.text;
  /* Each address once, in the order the places were found.  */
  std::vector<struct symtab_and_line> places;
  for (int i = 0; i < sals.nelts; i++)
    {
      const struct symtab_and_line &sal = sals.sals[i];
      bool seen = false;
      for (const struct symtab_and_line &p : places)
	seen = seen || (p.pc == sal.pc && p.pspace == sal.pspace);
      if (!seen)
	places.push_back (sal);
    }
  return places;
}

struct symtab_and_line
decode_location_one (const char **textp, int funfirstline,
		     std::string *lasting, int choose)
{
  return decode_location_all (textp, funfirstline, lasting, choose)[0];
}

/* Split the text after a location into the condition and the thread;
   anything else is refused.  */
static void
parse_location_tail (const char *text, CORE_ADDR pc, std::string *cond,
		     int *thread, int *task)
{
  *thread = -1;
  *task = 0;
  for (;;)
    {
      text = skip_blanks_const (text);
      if (*text == '\0')
	return;
      const char *tok_end = text;
      while (*tok_end != '\0' && !isspace ((unsigned char) *tok_end))
	tok_end++;
      std::string tok (text, tok_end - text);
      if (tok == "i" || tok == "if")
	{
	  const char *cond_start = skip_blanks_const (tok_end);
	  const char *cond_end = cond_start;
	  struct expression *expr = expression_parse_prefix (
	    &cond_end, pc, pc != 0 ? block_at_pc (pc) : nullptr, 0);
	  mem_free (expr);
	  std::string c (cond_start, cond_end - cond_start);
	  while (!c.empty () && isspace ((unsigned char) c.back ()))
	    c.pop_back ();
	  *cond = c;
	  text = cond_end;
	}
      else if (!tok.empty ()
	       && strncmp (tok.c_str (), "thread", tok.size ()) == 0)
	{
	  const char *num = skip_blanks_const (tok_end);
	  char *after;
	  long n = strtol (num, &after, 0);
	  if (after == num)
	    raise_error ("Junk after thread keyword.");
	  if (!thread_number_valid ((int) n))
	    raise_error ("Unknown thread %d.", (int) n);
	  *thread = (int) n;
	  text = after;
	}
      else if (tok.size () >= 2
	       && strncmp (tok.c_str (), "task", tok.size ()) == 0)
	{
	  const char *num = skip_blanks_const (tok_end);
	  char *after;
	  long n = strtol (num, &after, 0);
	  if (after == num)
	    raise_error ("Junk after task keyword.");
	  if (!ada_task_number_valid ((int) n))
	    raise_error ("Unknown task %d.", (int) n);
	  *task = (int) n;
	  text = after;
	}
      else
	raise_error ("Garbage '%s' at end of command", text);
    }
}

/* Announce B.  */
static void
mention (struct breakpoint *b)
{
  b->ops->print_mention (b);
  if (!ui_out_is_mi_like_p (current_uiout))
    out_text (current_uiout, "\n");
}

/* Put B, complete, at the end of the list, which owns it from now: an
   internal number when INTERNAL, else the next user number, announced.
   Observers are told; B is not placed in the program here.  */
void
breakpoint_install (struct breakpoint *b, int internal)
{
  append_to_list (b);
  if (internal)
    b->number = internal_breakpoint_number--;
  else
    {
      breakpoint_count_set (breakpoint_count + 1);
      b->number = breakpoint_count;
      if (is_tracepoint (b))
	tracepoint_count_set (b->number);
      mention (b);
    }
  observer_notify_breakpoint_created (b);
}

/* "Note: breakpoint N also set at pc ADDR." for the other user
   breakpoints at PC.  */
static void
note_other_breakpoints (CORE_ADDR pc)
{
  std::vector<struct breakpoint *> others;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->number > 0)
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	if (bl->address == pc && bl->pspace == current_program_space)
	  {
	    others.push_back (b);
	    break;
	  }
  if (others.empty ())
    return;
  std::string text
    = others.size () == 1 ? "Note: breakpoint " : "Note: breakpoints ";
  for (size_t i = 0; i < others.size (); i++)
    {
      struct breakpoint *b = others[i];
      size_t left = others.size () - i - 1;
      text += string_printf ("%d", b->number);
      if (b->thread != -1)
	text += string_printf (" (thread %d)", b->thread);
      text += string_printf ("%s%s ",
			     b->enable_state == bp_disabled
				 || b->enable_state == bp_call_disabled
			       ? " (disabled)"
			     : b->enable_state == bp_permanent ? " (permanent)"
							       : "",
			     left > 1	 ? ","
			     : left == 1 ? " and"
					 : "");
    }
  text += string_printf ("also set at pc %s.\n", hex_text (pc));
  stdout_printf ("%s", text.c_str ());
}

/* The hardware resources the locations of enabled hardware breakpoints
   take.  */
static int
hw_breakpoint_used_count (void)
{
  int count = 0;
  for_each_location ([&] (struct bp_location *bl) {
    if (bl->owner != nullptr && bl->owner->type == bp_hardware_breakpoint
	&& bl->owner->enable_state == bp_enabled)
      count += location_hw_resources (bl);
  });
  return count;
}

static int create_breakpoint_1 (const char *text, int temporary, int hardware,
				int from_tty,
				const char *dprintf_text = nullptr,
				struct breakpoint *record = nullptr,
				int internal = 0);

int
create_breakpoint_with_record (struct breakpoint *b, const char *text,
			       int from_tty)
{
  return create_breakpoint_1 (text, 0, 0, from_tty, nullptr, b);
}

int
create_breakpoint_from_text (const char *text, int temporary, int from_tty,
			     int internal)
{
  return create_breakpoint_1 (text, temporary, 0, from_tty, nullptr, nullptr,
			      internal);
}

int
create_hardware_breakpoint_from_text (const char *text, int temporary,
				      int from_tty)
{
  return create_breakpoint_1 (text, temporary, 1, from_tty);
}

int
create_dprintf_from_text (const char *text, const char *dprintf_text,
			  int temporary, int from_tty)
{
  return create_breakpoint_1 (text, temporary, 0, from_tty, dprintf_text);
}

/* Make a breakpoint at location TEXT with its tail (condition, thread,
   task): TEMPORARY, HARDWARE, a dynamic printf of DPRINTF_TEXT, or
   RECORD, a caller's of another kind, owned from here.  Without a
   location, at the selected frame's pc; not found, pending if allowed.
   1 when made, 0 when the user declined pending; errors otherwise.  */
static int
create_breakpoint_1 (const char *text, int temporary, int hardware,
		     int from_tty, const char *dprintf_text,
		     struct breakpoint *record, int internal)
{
  /* A record not yet made into a breakpoint is freed by its kind.  */
  auto discard = [] (struct breakpoint *unused) {
    mem_free (unused->location_text);
    unused->location_text = nullptr;
    if (unused->ops->destroy != nullptr)
      unused->ops->destroy (unused);
    else
      delete unused;
  };
  std::unique_ptr<struct breakpoint, decltype (discard)> owned_record (
    record, discard);
  if (text == nullptr)
    text = "";
  const char *cursor = text;
  struct symtab_and_line sal;
  std::vector<struct symtab_and_line> places;
  std::string lasting;
  int pending = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    const char *start = skip_blanks_const (cursor);
    if (*start == '\0'
	|| (start[0] == 'i' && start[1] == 'f'
	    && isspace ((unsigned char) start[2])))
      {
	/* No location (perhaps only a condition): the pc of the selected
	   frame.  */
	if (!target_any_has_stack ())
	  raise_error ("No default breakpoint address now.");
	struct stack_frame *frame = get_selected_frame (nullptr);
	CORE_ADDR pc = get_frame_pc_if_available (frame, &pc) ? pc : 0;
	sal = find_pc_line (pc, 0);
	sal.pspace = current_program_space;
	sal.pc = pc;
	sal.explicit_pc = 1;
      }
    else
      {
	places = decode_location_all (&cursor, 1, &lasting);
	sal = places[0];
      }
  });
  if (rec.reason != 0)
    {
      if (rec.reason != EXC_REASON_ERROR || rec.error != ERR_NOT_FOUND
	  || pending_break_support == AUTO_BOOLEAN_FALSE)
	exception_raise (rec);
      exception_report (stderr_stream, rec);
      if (pending_break_support == AUTO_BOOLEAN_AUTO
	  && !ask_user_default_no (
	    "Make %s pending on future shared library "
	    "load? ",
	    bptype_string (record != nullptr ? record->type : bp_breakpoint)))
	return 0;
      pending = 1;
    }

  enum bptype type = hardware ? bp_hardware_breakpoint : bp_breakpoint;
  if (!pending && hardware)
    check_hardware_breakpoint_room ();
  if (dprintf_text != nullptr)
    type = bp_dprintf;
  struct breakpoint *b
    = record != nullptr
	? owned_record.release ()
	: breakpoint_new (type,
			  dprintf_text != nullptr ? &dprintf_breakpoint_ops
						  : &bkpt_breakpoint_ops,
			  current_arch ());
  b->disposition = temporary ? disp_del : disp_keep;
  if (dprintf_text != nullptr)
    {
      b->extra_text = mem_strdup (dprintf_text);
      struct exception_record list_rec;
      catch_exceptions_run (&list_rec, EXC_MASK_ALL,
			    [&] () { update_dprintf_command_list (b, 0); });
      if (list_rec.reason != 0)
	{
	  command_list_unref (b->commands);
	  b->commands = nullptr;
	  mem_free (b->extra_text);
	  b->extra_text = nullptr;
	  discard (b);
	  exception_raise (list_rec);
	}
    }
  if (pending)
    {
      b->location_text = mem_strdup (skip_blanks_const (text));
      b->condition_pending = 1;
      b->pspace = current_program_space;
      breakpoint_install (b, internal);
      return 1;
    }

  std::string cond;
  int thread = -1;
  int task = 0;
  struct exception_record tail_rec;
  catch_exceptions_run (&tail_rec, EXC_MASK_ALL, [&] () {
    parse_location_tail (cursor, sal.pc, &cond, &thread, &task);
  });
  if (tail_rec.reason == 0 && b->type == bp_static_tracepoint)
    catch_exceptions_run (&tail_rec, EXC_MASK_ALL, [&] () {
      static_tracepoint_marker_attach ((struct tracepoint *) b, sal.pc);
    });
  if (tail_rec.reason != 0)
    {
      discard (b);
      exception_raise (tail_rec);
    }
  if (from_tty)
    note_other_breakpoints (sal.pc);
  std::string location (skip_blanks_const (text),
			cursor - skip_blanks_const (text));
  while (!location.empty () && isspace ((unsigned char) location.back ()))
    location.pop_back ();
  if (!lasting.empty ())
    location = lasting;
  /* A record may come with the text it was made from already.  */
  if (b->location_text == nullptr)
    b->location_text = mem_strdup (
      location.empty () ? string_printf ("*%s", hex_text (sal.pc)).c_str ()
			: location.c_str ());
  if (!cond.empty ())
    b->condition_text = mem_strdup (cond.c_str ());
  b->thread = thread;
  b->task = task;
  if (places.empty ())
    places.push_back (sal);
  for (const struct symtab_and_line &place : places)
    {
      struct bp_location *bl
	= add_location (b, place.pc, place.symtab, place.line, place.pspace,
			place.explicit_pc || place.explicit_line);
      bl->probe = place.probe;
      bl->probe_objfile = place.probe_objfile;
      /* A tracepoint is never a trap in the program: the target places
	 it when a trace run starts.  */
      if (is_tracepoint (b))
	bl->loc_type = bp_loc_other;
      else if (bp_loc_is_permanent (bl))
	breakpoint_make_permanent (b);
    }
  breakpoint_conditions_parse (b);
  breakpoint_install (b, internal);
  update_global_location_list (1);
  return 1;
}

/* Whether B's locations are exactly PLACES, by address and program
   space, no more and no fewer.  */
int
breakpoint_has_places (const struct breakpoint *b,
		       const std::vector<struct symtab_and_line> &places)
{
  size_t same = 0, count = 0;
  for (const struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
    {
      count++;
      for (const struct symtab_and_line &p : places)
	if (bl->address == p.pc && bl->pspace == p.pspace)
	  {
	    same++;
	    break;
	  }
    }
  return count == places.size () && same == count;
}

/* Decode the location text of B again; when it resolves elsewhere than
   B's locations, they are replaced.  A pending breakpoint takes its
   condition from the text once it resolves.  */
static void
breakpoint_re_set_one (struct breakpoint *b)
{
  const char *cursor = b->location_text;
  std::vector<struct symtab_and_line> places;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
    places = decode_location_all (&cursor, 1, nullptr, 0);
  });
  if (rec.reason != 0)
    {
      /* Not finding the place is no news for a breakpoint still pending,
	 one in a library that is not loaded now, or one disabled (perhaps
	 by an earlier failure).  Otherwise its old address means nothing
	 in the new symbols: it is disabled, once, with the reason.  */
      struct program_space *pspace
	= b->loc != nullptr ? b->loc->pspace : nullptr;
      if (rec.error == ERR_NOT_FOUND
	  && (b->condition_pending
	      || (b->loc != nullptr && b->loc->shlib_disabled)
	      || (pspace != nullptr && pspace->executing_startup)
	      || b->enable_state == bp_disabled))
	return;
      b->enable_state = bp_disabled;
      exception_fprintf (stderr_stream, rec,
			 "Error in re-setting breakpoint %d: ", b->number);
      return;
    }
  const struct symtab_and_line &sal = places[0];
  /* A breakpoint waiting at an indirect function's selector looks again
     whether the target is known now.  */
  if (b->type != bp_zorv_ifunc_resolver && breakpoint_has_places (b, places))
    {
      /* The same addresses; a location whose symbols were read again
	 takes the source file of the new ones, and one that waited for
	 its code to come back is placed again.  */
      int changed = 0;
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	{
	  if (bl->symtab == nullptr)
	    for (const struct symtab_and_line &p : places)
	      if (bl->address == p.pc && bl->pspace == p.pspace)
		{
		  bl->symtab = p.symtab;
		  bl->line_number = p.line;
		  break;
		}
	  if (bl->shlib_disabled)
	    {
	      bl->shlib_disabled = 0;
	      changed = 1;
	    }
	}
      if (changed)
	observer_notify_breakpoint_modified (b);
      return;
    }

  if (b->loc == nullptr)
    {
      std::string cond;
      int thread = -1;
      int task = 0;
      catch_exceptions_run (&rec, EXC_MASK_ERROR, [&] () {
	parse_location_tail (cursor, sal.pc, &cond, &thread, &task);
      });
      if (rec.reason != 0)
	return;
      if (!cond.empty ())
	b->condition_text = mem_strdup (cond.c_str ());
      b->thread = thread;
      b->task = task;
      b->condition_pending = 0;
    }

  enum bptype was = b->type;
  breakpoint_locations_replace (b, places);
  /* Resolved meanwhile: the pending catches of the selector's return
     go.  */
  if (was == bp_zorv_ifunc_resolver && b->type != bp_zorv_ifunc_resolver)
    while (b->related_breakpoint != b)
      delete_breakpoint (b->related_breakpoint);
}

void
objfile_locations_forget (struct objfile *objfile)
{
  for_each_location ([&] (struct bp_location *bl) {
    if (bl->symtab != nullptr && bl->symtab->objfile == objfile)
      bl->symtab = nullptr;
    if (bl->probe_objfile == objfile)
      {
	bl->probe = nullptr;
	bl->probe_objfile = nullptr;
      }
  });
}

void
breakpoint_locations_replace (struct breakpoint *b,
			      const struct symtab_and_line *sal)
{
  breakpoint_locations_replace (b,
				std::vector<struct symtab_and_line> (1, *sal));
}

/* Replace B's locations with ones at PLACES (those of no program space
   skipped), taking the old ones out of the program first.  A location
   the user disabled stays disabled where it is found again by function
   name.  Conditions parsed again, observers told; not placed here.  */
void
breakpoint_locations_replace (
  struct breakpoint *b, const std::vector<struct symtab_and_line> &places)
{
  /* What the user disabled carries over to the new locations.  */
  struct disabled_place
  {
    std::string function;
    std::string file;
    int line;
    CORE_ADDR address;
    struct program_space *pspace;
  };
  std::vector<disabled_place> disabled;
  for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
    if (!bl->enabled && bl->function_name != nullptr)
      disabled.push_back ({ bl->function_name,
			    bl->symtab != nullptr ? bl->symtab->filename : "",
			    bl->line_number, bl->address, bl->pspace });

  /* Take the old locations out of the program before they go.  */
  for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
    bl->enabled = 0;
  update_global_location_list (0);
  struct bp_location *bl = b->loc;
  b->loc = nullptr;
  while (bl != nullptr)
    {
      struct bp_location *next = bl->next;
      bl->owner = nullptr;
      location_unref (bl);
      bl = next;
    }
  for (const struct symtab_and_line &sal : places)
    {
      if (sal.pspace == nullptr)
	continue;
      struct bp_location *bl
	= add_location (b, sal.pc, sal.symtab, sal.line, sal.pspace,
			sal.explicit_pc || sal.explicit_line);
      bl->probe = sal.probe;
      bl->probe_objfile = sal.probe_objfile;
      if (is_tracepoint (b))
	bl->loc_type = bp_loc_other;
      else if (b->enable_state == bp_permanent || bp_loc_is_permanent (bl))
	breakpoint_make_permanent (b);
    }

  /* A disabled function is found again by its name; where two new
     locations share the name, by its address or, when the program moved
     (a position-independent program run again), by its file and line.  */
  for (const disabled_place &old : disabled)
    {
      int named = 0;
      for (struct bp_location *nl = b->loc; nl != nullptr; nl = nl->next)
	named
	  += nl->function_name != nullptr && old.function == nl->function_name;
      struct bp_location *match = nullptr;
      for (struct bp_location *nl = b->loc; nl != nullptr && match == nullptr;
	   nl = nl->next)
	{
	  if (nl->function_name == nullptr
	      || old.function != nl->function_name)
	    continue;
	  if (named == 1
	      || (nl->address == old.address && nl->pspace == old.pspace))
	    match = nl;
	}
      for (struct bp_location *nl = b->loc; nl != nullptr && match == nullptr;
	   nl = nl->next)
	if (nl->function_name != nullptr && old.function == nl->function_name
	    && nl->symtab != nullptr && old.file == nl->symtab->filename
	    && nl->line_number == old.line)
	  match = nl;
      if (match != nullptr)
	match->enabled = 0;
    }
  breakpoint_conditions_parse (b);
  observer_notify_breakpoint_modified (b);
}

/* Resolve the location text of every user breakpoint, and of every
   internal one made from a location text, again after symbols were
   added, relocated or dropped.  A breakpoint numbered 0 is on its way
   out.  */
struct cleanup *(*breakpoint_space_select_hook) (struct program_space *);

/* Set every numbered breakpoint again after the symbols changed: by its
   kind, or from the location text of a code breakpoint, in its program
   space.  Then the masters are made again and the locations placed as
   the mode says.  */
void
reset_all_breakpoints (void)
{
  struct breakpoint *b = breakpoint_list;
  while (b != nullptr)
    {
      struct breakpoint *next = b->next;
      if (b->number != 0 && b->ops->re_set != nullptr)
	b->ops->re_set (b);
      else if (b->number != 0 && b->location_text != nullptr
	       && (b->type == bp_breakpoint
		   || b->type == bp_hardware_breakpoint
		   || b->type == bp_dprintf
		   || b->type == bp_zorv_ifunc_resolver))
	{
	  struct cleanup *old = nullptr;
	  if (b->pspace != nullptr && breakpoint_space_select_hook != nullptr)
	    old = breakpoint_space_select_hook (b->pspace);
	  breakpoint_re_set_one (b);
	  if (old != nullptr)
	    cleanup_run_to (old);
	  /* It may have deleted the breakpoints related to B.  */
	  next = b->next;
	}
      b = next;
    }
  master_breakpoints_remake ();
  update_global_location_list (1);
}

/* A thread ends: the breakpoints limited to it can never stop again.
   They leave the user's view now and are deleted at the next stop.  */
static void
breakpoint_thread_exited (struct thread_record *tp, int)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->number > 0 && b->thread != -1 && b->thread == tp->num)
      {
	b->disposition = disp_del_at_next_stop;
	stdout_printf ("Thread-specific breakpoint %d deleted - thread %d no "
		       "longer in the thread list.\n",
		       b->number, b->thread);
	b->number = 0;
	b->number_hidden = 1;
      }
}

static void
breakpoint_re_set_on_new_objfile (struct objfile *)
{
  reset_all_breakpoints ();
}

/* Whether unloading its library takes location BL out: code breakpoints
   with a software or hardware location.  */
static int
location_lives_in_its_library (const struct bp_location *bl)
{
  enum bptype type = bl->owner->type;
  return ((type == bp_breakpoint || type == bp_hardware_breakpoint
	   || type == bp_dprintf || type == bp_jit_event)
	  && (bl->loc_type == bp_loc_software_breakpoint
	      || bl->loc_type == bp_loc_hardware_breakpoint));
}

/* Mark the code locations in OBJFILE, an object file going away, as
   waiting for a place again, telling observers.  Their inserted flags
   are left as they are.  */
void
objfile_breakpoints_mark_disabled (struct objfile *objfile)
{
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      int changed = 0;
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	{
	  if (bl->shlib_disabled || bl->pspace != objfile->pspace
	      || !location_lives_in_its_library (bl)
	      || !obj_section_contains_address (bl->address, objfile))
	    continue;
	  bl->shlib_disabled = 1;
	  changed = 1;
	}
      if (changed)
	observer_notify_breakpoint_modified (b);
    }
}

/* The user removed OBJFILE, a shared library read by a command: its
   breakpoint locations wait, like those of an unloaded library, until a
   place is found for them again.  */
static void
user_library_objfile_freed (struct objfile *objfile)
{
  if ((objfile->flags & OBJF_SHARED_LIBRARY) != 0
      && (objfile->flags & OBJF_USER_ADDED) != 0)
    objfile_breakpoints_mark_disabled (objfile);
}

/* The library SO went away: its breakpoint locations are no longer
   inserted, and stay out until the library is back.  */
static void
breakpoints_disable_in_unloaded_library (struct so_list *so)
{
  int warned = 0;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      int changed = 0;
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	{
	  if (bl->shlib_disabled || bl->pspace != so->pspace
	      || !location_lives_in_its_library (bl)
	      || !solib_contains_address (so, bl->address))
	    continue;
	  bl->shlib_disabled = 1;
	  bl->inserted = 0;
	  if (!warned)
	    {
	      target_terminal_ours ();
	      emit_warning ("Temporarily disabling breakpoints for unloaded "
			    "shared library \"%s\"",
			    so->so_name);
	      warned = 1;
	    }
	  changed = 1;
	}
      if (changed)
	observer_notify_breakpoint_modified (b);
    }
}

/* Make breakpoint NUMBER pass over its next COUNT hits (a negative COUNT
   is 0), saying so when FROM_TTY.  A tracepoint has none to ignore.
   Errors when no breakpoint has NUMBER.  */
void
breakpoint_ignore_count_set (int number, int count, int from_tty)
{
  if (count < 0)
    count = 0;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    if (b->number == number)
      {
	/* A tracepoint does not stop, so it has no hits to ignore.  */
	if (is_tracepoint (b))
	  {
	    if (from_tty && count > 0)
	      stdout_printf ("Ignore count ignored for tracepoint %d.",
			     number);
	    return;
	  }
	b->ignore_count = count;
	if (!from_tty)
	  ;
	else if (count == 0)
	  stdout_printf ("Will stop next time breakpoint %d is reached.",
			 number);
	else if (count == 1)
	  stdout_printf ("Will ignore next crossing of breakpoint %d.",
			 number);
	else
	  stdout_printf ("Will ignore next %d crossings of breakpoint %d.",
			 count, number);
	observer_notify_breakpoint_modified (b);
	return;
      }
  raise_error ("No breakpoint number %d.", number);
}

/* "clear [LOCATION]": delete the breakpoints at a place.  */
static void
clear_command (char *arg, int from_tty)
{
  struct symtab_and_line sal;
  int match_pc, match_line;
  if (arg != nullptr && *skip_blanks_const (arg) != '\0')
    {
      const char *cursor = arg;
      sal = decode_location_one (&cursor, 1);
      match_pc = !sal.explicit_line;
      match_line = sal.explicit_line;
    }
  else
    {
      /* The selected frame's line stands for the current position.  */
      symtab_and_line_init (&sal);
      if (target_any_has_stack ())
	{
	  struct stack_frame *frame = frame_selected_if_any ();
	  if (frame != nullptr)
	    {
	      sal = find_frame_sal (frame);
	      get_frame_pc_if_available (frame, &sal.pc);
	    }
	}
      if (sal.symtab == nullptr)
	raise_error ("No source file specified.");
      sal.pspace = current_program_space;
      match_pc = 1;
      match_line = 1;
    }

  std::vector<struct breakpoint *> found;
  for (struct breakpoint *b = breakpoint_list; b != nullptr; b = b->next)
    {
      if (b->number <= 0 || b->type == bp_none || b->type == bp_watchpoint
	  || (b->type >= bp_hardware_watchpoint
	      && b->type <= bp_access_watchpoint))
	continue;
      for (struct bp_location *bl = b->loc; bl != nullptr; bl = bl->next)
	{
	  int pc_match = match_pc && sal.pc != 0 && bl->pspace == sal.pspace
			 && bl->address == sal.pc;
	  int line_match
	    = match_line && sal.symtab != nullptr && bl->symtab != nullptr
	      && bl->line_number == sal.line
	      && strcmp (bl->symtab->filename, sal.symtab->filename) == 0;
	  if (pc_match || line_match)
	    {
	      found.push_back (b);
	      break;
	    }
	}
    }
  if (found.empty ())
    {
      if (arg != nullptr && *skip_blanks_const (arg) != '\0')
	raise_error ("No breakpoint at %s.", arg);
      raise_error ("No breakpoint at this line.");
    }
  std::sort (found.begin (), found.end (),
	     [] (const struct breakpoint *a, const struct breakpoint *b) {
	       return a->number < b->number;
	     });
  int report = from_tty || found.size () > 1;
  if (report)
    stdout_printf (found.size () == 1 ? "Deleted breakpoint "
				      : "Deleted breakpoints ");
  for (struct breakpoint *b : found)
    {
      if (report)
	stdout_printf ("%d ", b->number);
      delete_breakpoint (b);
    }
  if (report)
    stdout_printf ("\n");
}

/* "ignore N COUNT".  */
static void
ignore_command (char *args, int from_tty)
{
  if (args == nullptr)
    error_argument_required ("a breakpoint number");
  const char *cursor = args;
  int number = parse_number_arg (&cursor);
  if (number == 0)
    raise_error ("bad breakpoint number: '%s'", args);
  cursor = skip_blanks_const (cursor);
  if (*cursor == '\0')
    raise_error ("Second argument (specified ignore-count) is missing.");
  breakpoint_ignore_count_set (
    number, long_to_int_checked (eval_string_to_long (cursor)), from_tty);
  if (from_tty)
    stdout_printf ("\n");
}

/* Parse TEXT as B's condition at each of its locations (in no scope
   when it has none): an error when it fails anywhere, and what the
   parser leaves over is junk.  */
static void
condition_check_parses (struct breakpoint *b, const char *text)
{
  struct bp_location *bl = b->loc;
  do
    {
      CORE_ADDR pc = bl != nullptr ? bl->address : 0;
      const char *end = text;
      struct expression *expr = expression_parse_prefix (
	&end, pc, pc != 0 ? block_at_pc (pc) : nullptr, 0);
      mem_free (expr);
      if (*skip_blanks_const (end) != '\0')
	raise_error ("Junk at end of expression");
      if (bl != nullptr)
	bl = bl->next;
    }
  while (bl != nullptr);
}

/* "condition N [COND]".  */
static void
condition_command (char *args, int from_tty)
{
  if (args == nullptr)
    error_argument_required ("breakpoint number");
  const char *cursor = args;
  int number = parse_number_arg (&cursor);
  if (number == 0)
    raise_error ("Bad breakpoint argument: '%s'", args);
  struct breakpoint *b = breakpoint_find_by_number (number);
  if (b == nullptr)
    raise_error ("No breakpoint number %d.", number);
  /* A stop method of a script already decides for this breakpoint.  */
  const struct extension_language_defn *other
    = ext_lang_with_bp_condition (b, EXT_LANG_KEZ);
  if (other != nullptr)
    raise_error ("Only one stop condition allowed.  There is currently a %s "
		 "stop condition defined for this breakpoint.",
		 ext_lang_capital_name (other));
  cursor = skip_blanks_const (cursor);
  /* A condition that does not parse at every location leaves the old
     one in place.  */
  if (*cursor != '\0')
    condition_check_parses (b, cursor);
  mem_free (b->condition_text);
  b->condition_text = nullptr;
  if (*cursor == '\0')
    {
      breakpoint_conditions_parse (b);
      if (from_tty)
	stdout_printf ("Breakpoint %d now unconditional.\n", number);
    }
  else
    {
      b->condition_text = mem_strdup (cursor);
      b->condition_pending = 0;
      breakpoint_conditions_parse (b);
    }
  observer_notify_breakpoint_modified (b);
}

/* "agent-printf": a line of a breakpoint's commands that the target's
   agent runs; the debugger itself never runs it.  */
static void
agent_printf_command (char *, int)
{
  raise_error ("May only run agent-printf on the target");
}

static void
break_command (char *arg, int from_tty)
{
  create_breakpoint_from_text (arg, 0, from_tty);
}

static void
tbreak_command (char *arg, int from_tty)
{
  create_breakpoint_from_text (arg, 1, from_tty);
}

/* "dprintf LOCATION,"FORMAT",ARGS...": the location ends at the first
   comma; what follows is the printf text.  */
static void
dprintf_command (char *arg, int from_tty)
{
  const char *text = arg != nullptr ? arg : "";
  const char *comma = strchr (text, ',');
  if (comma == nullptr)
    raise_error ("Format string required");
  const char *format = skip_blanks_const (comma + 1);
  if (*format != '"')
    raise_error ("Bad format string, missing '\"'.");
  std::string location (text, comma - text);
  create_breakpoint_1 (location.c_str (), 0, 0, from_tty, comma);
}

/* The DBX-compatible "stop in FUNCTION" and "stop at LINE".  */
static struct cmd_list_element *stop_subcommands = nullptr;

static void
stop_alone_command (char *, int)
{
  stdout_printf_paged ("Specify the type of breakpoint to set.\n"
		       "Usage: stop in <function | address>\n"
		       "       stop at <line>\n");
}

/* "stop in FUNCTION" or "stop in *ADDRESS": a breakpoint there; a line
   or a "FILE:" location gets the usage instead.  */
static void
stop_in_command (char *arg, int from_tty)
{
  int accepted = 0;
  if (arg != nullptr && *arg != '\0')
    {
      const char *colon = strchr (arg, ':');
      if (*arg == '*')
	accepted = 1;
      else if (colon != nullptr)
	/* Only a qualified name ("A::f"), not "FILE:FUNCTION".  */
	accepted = colon[1] == ':';
      else
	accepted = !isdigit ((unsigned char) *arg);
    }
  if (!accepted)
    {
      stdout_printf_paged ("Usage: stop in <function | address>\n");
      return;
    }
  create_breakpoint_from_text (arg, 0, from_tty);
}

/* "stop at LINE" or "stop at FILE:LINE": a breakpoint there; a function
   or an address gets the usage instead.  */
static void
stop_at_command (char *arg, int from_tty)
{
  int accepted = 0;
  if (arg != nullptr && *arg != '\0' && *arg != '*')
    {
      const char *colon = strchr (arg, ':');
      if (colon != nullptr)
	accepted = colon[1] != ':';
      else
	accepted = isdigit ((unsigned char) *arg) != 0;
    }
  if (!accepted)
    {
      stdout_printf_paged ("Usage: stop at <line>\n");
      return;
    }
  create_breakpoint_from_text (arg, 0, from_tty);
}

/* "break-range START, END": a hardware breakpoint over every address
   from START to the last one END covers.  */
static void
break_range_command (char *arg, int from_tty)
{
  int needed = current_target.to_ranged_breakpoint_registers (&current_target);
  if (needed < 0)
    raise_error ("This target does not support hardware ranged "
		 "breakpoints.");
  if (current_target.to_can_use_hw_breakpoint (
	&current_target, bp_hardware_breakpoint,
	hw_breakpoint_used_count () + needed, 0)
      < 0)
    raise_error ("Hardware breakpoints used exceeds limit.");
  const char *cursor = skip_blanks_const (arg != nullptr ? arg : "");
  if (*cursor == '\0')
    raise_error ("No address range specified.");

  auto trimmed = [] (const char *from, const char *to) {
    std::string text (from, to - from);
    while (!text.empty () && isspace ((unsigned char) text.back ()))
      text.pop_back ();
    return text;
  };
  const char *start_text = cursor;
  std::vector<struct symtab_and_line> starts
    = decode_location_all (&cursor, 1);
  cursor = skip_blanks_const (cursor);
  if (*cursor != ',')
    raise_error ("Too few arguments.");
  if (starts.empty ())
    raise_error ("Could not find location of the beginning of the range.");
  if (starts.size () > 1)
    raise_error ("Cannot create a ranged breakpoint with multiple "
		 "locations.");
  std::string start = trimmed (start_text, cursor);
  struct symtab_and_line start_sal = starts[0];

  cursor = skip_blanks_const (cursor + 1);
  const char *end_text = cursor;
  std::vector<struct symtab_and_line> ends
    = decode_range_end (&cursor, start_sal);
  if (ends.empty ())
    raise_error ("Could not find location of the end of the range.");
  if (ends.size () > 1)
    raise_error ("Cannot create a ranged breakpoint with multiple "
		 "locations.");
  std::string end = trimmed (end_text, cursor);

  CORE_ADDR last = range_end_address (ends[0]);
  if (start_sal.pc > last)
    raise_error ("Invalid address range, end precedes start.");
  int32_t length = (int32_t) (uint32_t) (last - start_sal.pc + 1);
  if (length < 0)
    raise_error ("Address range too large.");
  if (length == 1)
    {
      /* A range of one instruction is an ordinary hardware
	 breakpoint.  */
      create_breakpoint_1 (start.c_str (), 0, 1, from_tty);
      return;
    }

  struct breakpoint *b = breakpoint_new (
    bp_hardware_breakpoint, &ranged_breakpoint_ops, current_arch ());
  struct bp_location *bl = add_location (b, start_sal.pc, start_sal.symtab,
					 start_sal.line, start_sal.pspace);
  bl->length = length;
  b->disposition = disp_keep;
  b->location_text = mem_strdup (start.c_str ());
  b->range_end_text = mem_strdup (end.c_str ());
  breakpoint_install (b, 0);
  update_global_location_list (1);
}

static void
hbreak_command (char *arg, int from_tty)
{
  create_breakpoint_1 (arg, 0, 1, from_tty);
}

static void
thbreak_command (char *arg, int from_tty)
{
  create_breakpoint_1 (arg, 1, 1, from_tty);
}

/* "set breakpoint" and "show breakpoint" alone.  */
static void
set_breakpoint_command (char *, int)
{
  print_cmd_help_list (breakpoint_set_list, "set breakpoint ", COMMAND_NONE,
		       stdout_stream);
}

static void
show_breakpoint_command (char *args, int from_tty)
{
  (void) args;
  print_show_list (breakpoint_show_list, from_tty, "");
}

static void
show_pending_break_support (struct ui_file *file, int,
			    struct cmd_list_element *, const char *value)
{
  stream_printf (file,
		 "Debugger's behavior regarding pending breakpoints "
		 "is %s.\n",
		 value);
}

/* Register the commands and settings that make breakpoints, and the
   observers that keep breakpoints in step with symbols, libraries,
   threads and resumption.  */
static void
install_break_commands (void)
{
  struct cmd_list_element *c;
  c = install_cmd ("break", COMMAND_BREAKPOINTS, break_command,
		   "Set breakpoint at specified line or function.\n"
		   "break [LOCATION] [thread THREADNUM] [if CONDITION]\n"
		   "LOCATION may be a line number, function name, or \"*\" "
		   "and an address.",
		   &top_commands);
  cmd_set_completer (c, location_name_completer);
  install_cmd ("dprintf", COMMAND_BREAKPOINTS, dprintf_command,
	       "Set a dynamic printf at specified location.\n"
	       "dprintf location,\"format string\",arg1,arg2,...\n"
	       "location may be a linespec, explicit, or address location.",
	       &top_commands);
  install_cmd ("agent-printf", COMMAND_DATA, agent_printf_command,
	       "Print formatted output through the target's agent.\n"
	       "Usage: agent-printf \"FORMAT\", ARG...\n"
	       "Only the commands of a breakpoint that the target runs can "
	       "use it.",
	       &top_commands);
  install_top_alias ("b", "break", COMMAND_RUNNING, 1);
  install_top_alias ("br", "break", COMMAND_RUNNING, 1);
  install_top_alias ("bre", "break", COMMAND_RUNNING, 1);
  install_top_alias ("brea", "break", COMMAND_RUNNING, 1);
  install_cmd ("hbreak", COMMAND_BREAKPOINTS, hbreak_command,
	       "Set a hardware assisted breakpoint.\nLike \"break\" except "
	       "the breakpoint requires hardware support,\nsome target "
	       "hardware may not have this support.",
	       &top_commands);
  install_cmd ("break-range", COMMAND_BREAKPOINTS, break_range_command,
	       "Set a breakpoint for an address range.\n"
	       "break-range START-LOCATION, END-LOCATION\n"
	       "where START-LOCATION and END-LOCATION can be one of the "
	       "following:\n  LINENUM, for that line in the current file,\n"
	       "  FILE:LINENUM, for that line in that file,\n"
	       "  +OFFSET, for that number of lines after the current line\n"
	       "           or the start of the range\n"
	       "  FUNCTION, for the first line in that function,\n"
	       "  FILE:FUNCTION, to distinguish among like-named static "
	       "functions.\n  *ADDRESS, for the instruction at that address."
	       "\n\nThe breakpoint will stop execution of the inferior "
	       "whenever it executes\nan instruction at any address within "
	       "the [START-LOCATION, END-LOCATION]\nrange (including "
	       "START-LOCATION and END-LOCATION).",
	       &top_commands);
  install_cmd ("thbreak", COMMAND_BREAKPOINTS, thbreak_command,
	       "Set a temporary hardware assisted breakpoint.\nLike "
	       "\"hbreak\" except the breakpoint is only temporary,\nso it "
	       "will be deleted when hit.",
	       &top_commands);
  if (dbx_mode)
    {
      install_abbrev_prefix_cmd ("stop", COMMAND_BREAKPOINTS,
				 stop_alone_command,
				 "Break in function/address or break at a "
				 "line in the current file.",
				 &stop_subcommands, "stop ", 1, &top_commands);
      install_cmd ("in", COMMAND_BREAKPOINTS, stop_in_command,
		   "Break in function or address.", &stop_subcommands);
      install_cmd ("at", COMMAND_BREAKPOINTS, stop_at_command,
		   "Break at a line in the current file.", &stop_subcommands);
    }
  install_cmd ("clear", COMMAND_BREAKPOINTS, clear_command,
	       "Clear breakpoint at specified line or function.\nArgument "
	       "may be line number, function name, or \"*\" and an address.\n"
	       "If line number is specified, all breakpoints in that line are "
	       "cleared.\nIf function is specified, breakpoints at beginning "
	       "of function are cleared.\nIf an address is specified, "
	       "breakpoints at that address are cleared.\n\nWith no argument, "
	       "clears all breakpoints in the line that the selected frame\n"
	       "is executing in.",
	       &top_commands);
  install_top_alias ("cl", "clear", COMMAND_BREAKPOINTS, 1);
  install_cmd ("ignore", COMMAND_BREAKPOINTS, ignore_command,
	       "Set ignore-count of breakpoint number N to COUNT.\nUsage is "
	       "`ignore N COUNT'.",
	       &top_commands);
  if (xdb_mode)
    install_top_alias ("bc", "ignore", COMMAND_BREAKPOINTS, 1);
  install_cmd ("condition", COMMAND_BREAKPOINTS, condition_command,
	       "Specify breakpoint number N to break only if COND is true.\n"
	       "Usage is `condition N COND', where N is an integer and COND "
	       "is an\nexpression to be evaluated whenever breakpoint N is "
	       "reached.",
	       &top_commands);
  c = install_cmd ("tbreak", COMMAND_BREAKPOINTS, tbreak_command,
		   "Set a temporary breakpoint.\nLike \"break\" except the "
		   "breakpoint is only temporary,\nso it will be deleted when "
		   "hit.",
		   &top_commands);
  cmd_set_completer (c, location_name_completer);

  install_prefix_cmd (
    "breakpoint", COMMAND_MAINTENANCE, set_breakpoint_command,
    "Breakpoint specific settings\nConfigure various "
    "breakpoint-specific variables such as\npending "
    "breakpoint behavior",
    &breakpoint_set_list, "set breakpoint ", 0, &set_commands);
  install_prefix_cmd (
    "breakpoint", COMMAND_MAINTENANCE, show_breakpoint_command,
    "Breakpoint specific settings\nConfigure various "
    "breakpoint-specific variables such as\npending "
    "breakpoint behavior",
    &breakpoint_show_list, "show breakpoint ", 0, &show_commands);
  install_setshow_auto_boolean_cmd (
    "pending", COMMAND_BREAKPOINTS, &pending_break_support,
    "Set debugger's behavior regarding pending breakpoints.",
    "Show debugger's behavior regarding pending breakpoints.",
    "If on, an unrecognized breakpoint location will cause kez to create "
    "a\npending breakpoint.  If off, an unrecognized breakpoint location "
    "results in\nan error.  If auto, an unrecognized breakpoint location "
    "results in a\nuser-query to see if a pending breakpoint should be "
    "created.",
    nullptr, show_pending_break_support, &breakpoint_set_list,
    &breakpoint_show_list);
  install_setshow_enum_cmd (
    "condition-evaluation", COMMAND_BREAKPOINTS, condition_evaluation_enums,
    &condition_evaluation_mode, "Set mode of breakpoint condition evaluation.",
    "Show mode of breakpoint condition evaluation.",
    "When this is set to \"host\", breakpoint conditions are evaluated by "
    "the\ndebugger.  When \"target\", a target that can evaluate them does "
    "so\nitself and reports only the hits whose condition holds.  When "
    "\"auto\"\n(the default), conditions are evaluated on the target when "
    "it can,\nelse by the debugger.",
    set_condition_evaluation_mode, show_condition_evaluation_mode,
    &breakpoint_set_list, &breakpoint_show_list);
  install_setshow_enum_cmd (
    "dprintf-style", COMMAND_SUPPORT, dprintf_style_enums, &dprintf_style,
    "Set the style of usage for dynamic printf.",
    "Show the style of usage for dynamic printf.",
    "This setting chooses how kez will do a dynamic printf.\n"
    "If the value is \"kez\", then the printing is done by kez to its "
    "own\nconsole, as with the \"printf\" command.\n"
    "If the value is \"call\", the print is done by calling a function "
    "in your\nprogram; by default printf(), but you can choose a "
    "different function or\noutput stream by setting dprintf-function "
    "and dprintf-channel.\nIf the value is \"agent\", the target's "
    "agent prints without stopping\nthe program, when the target can run "
    "breakpoint commands.",
    dprintf_settings_changed, nullptr, &set_commands, &show_commands);
  dprintf_function = mem_strdup ("printf");
  install_setshow_string_cmd (
    "dprintf-function", COMMAND_SUPPORT, &dprintf_function,
    "Set the function to use for dynamic printf.",
    "Show the function to use for dynamic printf.", nullptr,
    dprintf_settings_changed, nullptr, &set_commands, &show_commands);
  dprintf_channel = mem_strdup ("");
  install_setshow_string_cmd (
    "dprintf-channel", COMMAND_SUPPORT, &dprintf_channel,
    "Set the channel to use for dynamic printf.",
    "Show the channel to use for dynamic printf.", nullptr,
    dprintf_settings_changed, nullptr, &set_commands, &show_commands);
  install_setshow_boolean_cmd (
    "disconnected-dprintf", COMMAND_RUNNING, &disconnected_dprintf,
    "Set whether dprintf continues after kez disconnects.",
    "Show whether dprintf continues after kez disconnects.",
    "Use this to let dprintf commands continue to hit and produce "
    "output\neven if kez disconnects or detaches from the target.",
    nullptr, nullptr, &set_commands, &show_commands);
  install_setshow_auto_boolean_cmd (
    "always-inserted", COMMAND_BREAKPOINTS, &always_inserted_mode,
    "Set mode for inserting breakpoints.",
    "Show mode for inserting breakpoints.",
    "When this mode is off, breakpoints are inserted in inferior when it "
    "is\nresumed, and removed when execution stops.  When this mode is "
    "on,\nbreakpoints are inserted immediately and removed only when the "
    "user\ndeletes the breakpoint.  When this mode is auto (which is the "
    "default),\nthe behaviour depends on the non-stop setting (see help "
    "set non-stop).\nIn this case, if kez is controlling the inferior in "
    "non-stop mode, kez\nbehaves as if always-inserted mode is on; if kez "
    "is controlling the\ninferior in all-stop mode, kez behaves as if "
    "always-inserted mode is off.",
    nullptr, show_always_inserted_mode, &breakpoint_set_list,
    &breakpoint_show_list);
  install_setshow_boolean_cmd (
    "auto-hw", COMMAND_BREAKPOINTS, &automatic_hardware_breakpoints,
    "Set automatic usage of hardware breakpoints.",
    "Show automatic usage of hardware breakpoints.",
    "If set, the debugger will automatically use hardware breakpoints for "
    "breakpoints\nset with \"break\" but falling in read-only memory.  If "
    "not set, the debugger will\nreport an error when attempting to insert "
    "such a breakpoint.",
    nullptr, show_automatic_hardware_breakpoints, &breakpoint_set_list,
    &breakpoint_show_list);
  observer_attach_new_objfile (breakpoint_re_set_on_new_objfile);
  observer_attach_free_objfile (objfile_locations_forget);
  observer_attach_free_objfile (user_library_objfile_freed);
  observer_attach_thread_exit (breakpoint_thread_exited);
  observer_attach_solib_unloaded (breakpoints_disable_in_unloaded_library);
  observer_attach_about_to_proceed (breakpoint_about_to_proceed);
}

/* Start with no breakpoints, and register every command of this file.  */
void
_initialize_breakpoint (void)
{
  breakpoint_list = nullptr;
  install_break_commands ();

  install_prefix_cmd (
    "enable", COMMAND_BREAKPOINTS, enable_command,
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
		      &enable_breakpoints_subcommands, "enable breakpoints ",
		      1, &enable_subcommands);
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

  install_prefix_cmd (
    "delete", COMMAND_BREAKPOINTS, delete_command,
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

  install_cmd ("tracepoints", COMMAND_TRACEPOINTS, delete_tracepoints_command,
	       "Delete specified tracepoints.\nArguments are tracepoint "
	       "numbers, separated by spaces.\nNo argument means delete all "
	       "tracepoints.",
	       &delete_subcommands);
  add_alias_cmd ("tr", "tracepoints", COMMAND_TRACEPOINTS, 1,
		 &delete_subcommands);
  deprecate_cmd (install_cmd ("tracepoints", COMMAND_TRACEPOINTS,
			      disable_tracepoints_command,
			      "Disable specified tracepoints.\nArguments are "
			      "tracepoint numbers, separated by spaces.\nNo "
			      "argument means disable all tracepoints.",
			      &disable_subcommands),
		 "disable");
  deprecate_cmd (install_cmd ("tracepoints", COMMAND_TRACEPOINTS,
			      enable_tracepoints_command,
			      "Enable specified tracepoints.\nArguments are "
			      "tracepoint numbers, separated by spaces.\nNo "
			      "argument means enable all tracepoints.",
			      &enable_subcommands),
		 "enable");
}

const struct breakpoint_kind_ops *
breakpoint_ordinary_ops (void)
{
  return &bkpt_breakpoint_ops;
}

struct bp_location *
breakpoint_location_add (struct breakpoint *b, CORE_ADDR pc)
{
  struct symtab_and_line sal = find_pc_line (pc, 0);
  return add_location (b, pc, sal.symtab, sal.line, current_program_space);
}
