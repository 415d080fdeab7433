/* Ada tasks: the run time's list of known tasks, each task's control
   block decoded through the types the program's debug information gives
   the run time's records (every component found by name), and the
   "info tasks" and "task" commands.  */
#include "defs.h"
#include "ada-lang.h"
#include "init.h"

#include "block.h"
#include "cli/cli-decode.h"
#include "common/print-utils.h"
#include "common/thread-identity.h"
#include "exceptions.h"
#include "expression.h"
#include "frame.h"
#include "inferior-list.h"
#include "progspace.h"
#include "kezarch.h"
#include "keztypes.h"
#include "language.h"
#include "minsyms.h"
#include "observers.h"
#include "symtab.h"
#include "current-target.h"
#include "ui-out.h"
#include "utils.h"
#include "value.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Result of the search for the run time's task data. ADA_TASKS_UNKNOWN means no search has been
// made yet, while ADA_TASKS_NOT_FOUND records that one failed, so it is not repeated until a new
// objfile resets the kind.
enum ada_known_tasks_kind
{
  ADA_TASKS_UNKNOWN = 0,
  ADA_TASKS_NOT_FOUND = 1,
  ADA_TASKS_ARRAY = 2,
  ADA_TASKS_LIST = 3,
};

// Per-inferior state: where the run time keeps its known tasks, plus the records last read from
// there. The location outlives a stop; the records do not.
struct ada_tasks_inferior_data
{
  enum ada_known_tasks_kind known_tasks_kind = ADA_TASKS_UNKNOWN;
  CORE_ADDR known_tasks_addr = 0;
  // Type of one slot holding a control block's address. Its length is the stride between array
  // slots.
  struct type *known_tasks_element = nullptr;
  int known_tasks_length = 0;
  // False means task_list must be read again before use. An empty list can still be valid, namely
  // when the program has no tasks.
  bool task_list_valid = false;
  // A task's user-visible number is its index here plus one, so the order of insertion decides the
  // numbering.
  std::vector<ada_task_info_s> task_list;
};

/* Where the components of the run time's records are.  */
struct ada_tasks_pspace_data
{
  // Set only after every lookup has succeeded, so a description that failed halfway is worked out
  // again on the next request.
  bool initialized = false;
  struct type *atcb_type = nullptr;
  struct type *atcb_common_type = nullptr;
  struct type *atcb_ll_type = nullptr;
  struct type *atcb_call_type = nullptr;
  // Component indices in the types above. -1 marks a component that this run time lacks, and
  // readers test for it before using an optional one.
  int atcb_fieldno_common = -1, atcb_fieldno_entry_calls = -1,
      atcb_fieldno_atc_nesting_level = -1, common_state = -1,
      common_parent = -1, common_base_priority = -1, common_image = -1,
      common_image_len = -1, common_activation_link = -1, common_call = -1,
      common_ll = -1, ll_thread = -1, ll_lwp = -1, call_self = -1;
};

// Short state names for the table of tasks, indexed by the state number read from the control
// block. Empty strings hold the places of numbers without a text, so that later entries keep their
// index.
const char *const task_states[] = {
  "Unactivated",
  "Runnable",
  "Terminated",
  "Child Activation Wait",
  "Accept or Select Term",
  "Waiting on entry call",
  "Async Select Wait",
  "Delay Sleep",
  "Child Termination Wait",
  "Wait Child in Term Alt",
  "",
  "",
  "",
  "",
  "Asynchronous Hold",
  "",
  "Activating",
  "Selective Wait",
};

// Longer wording for the single-task display. It must stay parallel to task_states, since
// state_text applies the same range check to both.
const char *const long_task_states[] = {
  "Unactivated",
  "Runnable",
  "Terminated",
  "Waiting for child activation",
  "Blocked in accept or select with terminate",
  "Waiting on entry call",
  "Asynchronous Selective Wait",
  "Delay Sleep",
  "Waiting for children termination",
  "Waiting for children in terminate alternative",
  "",
  "",
  "",
  "",
  "Asynchronous Hold",
  "",
  "Activating",
  "Blocked in selective wait statement",
};

// Maps a state number to its text in either table. The limit 17 is the last index of both 18-entry
// tables and has to change with them; a state of 18 or -1 read from the target gives "Unknown"
// instead of an access outside the array.
const char *
state_text (const char *const *table, int state)
{
  if (state < 0 || state > 17)
    return "Unknown";
  return table[state];
}

const struct inferior_slot_key *ada_tasks_inferior_key;
const struct pspace_slot_key *ada_tasks_pspace_key;

void
inferior_data_free (struct inferior *, void *data)
{
  delete static_cast<ada_tasks_inferior_data *> (data);
}

void
pspace_data_free (struct program_space *, void *data)
{
  delete static_cast<ada_tasks_pspace_data *> (data);
}

// Gives the inferior's data, creating it on first use, so callers never see null. The slot owns
// the object and inferior_data_free deletes it. A fresh object has kind ADA_TASKS_UNKNOWN and an
// invalid list, which makes the first query do the full search.
ada_tasks_inferior_data *
inferior_data_get (struct inferior *inf)
{
  auto *data = static_cast<ada_tasks_inferior_data *> (
    inferior_slot_get (inf, ada_tasks_inferior_key));
  if (data == nullptr)
    {
      data = new ada_tasks_inferior_data;
      inferior_slot_set (inf, ada_tasks_inferior_key, data);
    }
  return data;
}

// Same create-on-demand scheme for program spaces. The layout of the records comes from debug
// information, so it is kept per program space and not per inferior.
ada_tasks_pspace_data *
pspace_data_get (struct program_space *pspace)
{
  auto *data = static_cast<ada_tasks_pspace_data *> (
    pspace_slot_get (pspace, ada_tasks_pspace_key));
  if (data == nullptr)
    {
      data = new ada_tasks_pspace_data;
      pspace_slot_set (pspace, ada_tasks_pspace_key, data);
    }
  return data;
}

/* The index of the component NAME of TYPE; -1 when it is absent and
   OPTIONAL, else an error.  */
int
field_index (struct type *type, const char *name, bool optional)
{
  // Typedefs are stripped first because the fields belong to the underlying record type.
  type = check_typedef (type);
  for (int i = 0; i < TYPE_NFIELDS (type); i++)
    if (TYPE_FIELD_NAME (type, i) != nullptr
	&& strcmp (TYPE_FIELD_NAME (type, i), name) == 0)
      return i;
  if (optional)
    return -1;
  raise_error ("Unable to find field %s in struct %s.  Aborting", name,
	       TYPE_NAME (type) != nullptr ? TYPE_NAME (type) : "<unnamed>");
}

// Finds a run-time record type by its encoded name, or returns null. The lookup is done as for C
// so that the name is matched as written, in the struct domain.
struct type *
runtime_type (const char *name)
{
  struct symbol *sym = symbol_lookup_in_language (name, nullptr, STRUCT_DOMAIN,
						  language_c, nullptr);
  return sym != nullptr ? symbol_type (sym) : nullptr;
}

// Fills in the types and component indices, throwing if a required one is missing. Nothing is
// marked initialized until the end, so an error here leaves the next caller to start over.
void
atcb_describe (ada_tasks_pspace_data *pd)
{
  struct type *atcb
    = runtime_type ("system__tasking__ada_task_control_block___XVE");
  // The name with the ___XVE suffix is tried first. That type is a template and must be turned
  // into a fixed record before its components can be used; the plain name needs no such step.
  if (atcb != nullptr)
    atcb = ada_record_template_fix (atcb, nullptr, 0, nullptr, 0);
  else
    atcb = runtime_type ("system__tasking__ada_task_control_block");
  if (atcb == nullptr)
    raise_error ("Cannot find Ada_Task_Control_Block type. Aborting");
  struct type *common = runtime_type ("system__tasking__common_atcb");
  if (common == nullptr)
    raise_error ("Cannot find Common_ATCB type. Aborting");
  struct type *ll = runtime_type ("system__task_primitives__private_data");
  if (ll == nullptr)
    raise_error ("Cannot find Private_Data type. Aborting");
  struct type *call = runtime_type ("system__tasking__entry_call_record");
  if (call == nullptr)
    raise_error ("Cannot find Entry_Call_Record type. Aborting");
  pd->atcb_type = check_typedef (atcb);
  pd->atcb_common_type = check_typedef (common);
  pd->atcb_ll_type = check_typedef (ll);
  pd->atcb_call_type = check_typedef (call);
  pd->atcb_fieldno_common = field_index (atcb, "common", false);
  // Optional: without the entry call components, tasks are still listed, only the task being
  // called stays unknown.
  pd->atcb_fieldno_entry_calls = field_index (atcb, "entry_calls", true);
  pd->atcb_fieldno_atc_nesting_level
    = field_index (atcb, "atc_nesting_level", true);
  pd->common_state = field_index (common, "state", false);
  pd->common_parent = field_index (common, "parent", true);
  pd->common_base_priority = field_index (common, "base_priority", false);
  pd->common_image = field_index (common, "task_image", true);
  pd->common_image_len = field_index (common, "task_image_len", true);
  pd->common_activation_link = field_index (common, "activation_link", true);
  pd->common_call = field_index (common, "call", true);
  pd->common_ll = field_index (common, "ll", false);
  pd->ll_thread = field_index (ll, "thread", false);
  pd->ll_lwp = field_index (ll, "lwp", true);
  // The second identifier goes by one of two names. If neither exists, ll_lwp stays -1 and
  // task_add passes 0 for it.
  if (pd->ll_lwp < 0)
    pd->ll_lwp = field_index (ll, "thread_id", true);
  pd->call_self = field_index (call, "self", false);
  pd->initialized = true;
}

// Returns the layout for the current program space, describing it on first use or after a new
// objfile has cleared the flag. May throw, through atcb_describe.
ada_tasks_pspace_data *
atcb_description (void)
{
  ada_tasks_pspace_data *pd = pspace_data_get (current_program_space);
  if (!pd->initialized)
    atcb_describe (pd);
  return pd;
}

/* The task record of the control block at TASK_ID.  */
void
task_add (CORE_ADDR task_id, ada_tasks_inferior_data *data)
{
  ada_tasks_pspace_data *pd = atcb_description ();
  // Zero initialization matters: parent, caller_task and called_task keep 0, meaning none, when
  // the blocks below do not set them.
  ada_task_info_s info = {};
  info.task_id = task_id;
  struct value *tcb = value_at_address_lazy (pd->atcb_type, task_id);
  struct value *common = value_field_at (tcb, pd->atcb_fieldno_common);

  /* The name.  */
  if (pd->common_image_len >= 0 && pd->common_image >= 0)
    {
      // Here the name is stored inline with a separate length. The length comes from target memory
      // and may be garbage, so it is clamped to 0..256: -5 becomes 0 and 9000 becomes 256. The
      // terminator can land at index 256, so name needs at least 257 bytes.
      LONGEST len
	= value_to_long (value_field_at (common, pd->common_image_len));
      len = std::max<LONGEST> (0, std::min<LONGEST> (len, 256));
      const kez_byte *bytes
	= value_contents_fetched (value_field_at (common, pd->common_image));
      memcpy (info.name, bytes, (size_t) len);
      info.name[len] = '\0';
    }
  else if (pd->common_image >= 0)
    {
      // Here the image is a fat pointer: one component points to the characters, another to a
      // record with the bounds.
      struct value *image = value_field_at (common, pd->common_image);
      struct type *fat = check_typedef (value_type (image));
      int p_array = field_index (fat, "P_ARRAY", false);
      int p_bounds = field_index (fat, "P_BOUNDS", false);
      struct value *bounds_ptr = value_field_at (image, p_bounds);
      struct type *bounds_type = check_typedef (
	TYPE_TARGET_TYPE (check_typedef (value_type (bounds_ptr))));
      if (TYPE_CODE (bounds_type) != TYPE_CODE_STRUCT)
	raise_error ("Unknown task name format. Aborting");
      struct value *bounds
	= value_at_address_lazy (bounds_type, value_to_address (bounds_ptr));
      // The upper bound serves directly as the length, which fits a string whose lower bound is 1.
      // It is clamped like the inline length.
      LONGEST len = value_to_long (
	value_field_at (bounds, field_index (bounds_type, "UB0", false)));
      len = std::max<LONGEST> (0, std::min<LONGEST> (len, 256));
      target_memory_read (value_to_address (value_field_at (image, p_array)),
			  (kez_byte *) info.name, len);
      info.name[len] = '\0';
    }
  else
    {
      // No image component at all: the name is derived from the symbol covering the control
      // block's address.
      struct bound_minimal_symbol msym = minsym_lookup_by_pc (task_id);
      if (msym.minsym != nullptr)
	{
	  const char *full = minsym_linkage_name (msym.minsym);
	  const char *last = full;
	  // Keeps what follows the last "__". For "pkg__sub__worker", last moves first to
	  // "sub__worker" and then to "worker"; a name without "__" is used whole.
	  for (const char *p = full; (p = strstr (p, "__")) != nullptr; p += 2)
	    last = p + 2;
	  strncpy (info.name, last, 256);
	}
      else
	strcpy (info.name, "Ravenscar task");
    }

  info.state = (int) value_to_long (value_field_at (common, pd->common_state));
  info.priority
    = (int) value_to_long (value_field_at (common, pd->common_base_priority));
  if (pd->common_parent >= 0)
    info.parent
      = value_to_address (value_field_at (common, pd->common_parent));

  if (pd->atcb_fieldno_atc_nesting_level > 0
      && pd->atcb_fieldno_entry_calls > 0)
    {
      // The nesting level selects the current entry call. It is checked against the array's bounds
      // because it may hold any value in a damaged or not yet set up block.
      LONGEST level = value_to_long (
	value_field_at (tcb, pd->atcb_fieldno_atc_nesting_level));
      struct value *calls = value_field_at (tcb, pd->atcb_fieldno_entry_calls);
      struct type *calls_type = check_typedef (value_type (calls));
      LONGEST low = 0, high = -1;
      if (TYPE_CODE (calls_type) == TYPE_CODE_ARRAY
	  && array_type_bounds (calls_type, &low, &high) && level >= low
	  && level <= high)
	{
	  struct type *elt = check_typedef (TYPE_TARGET_TYPE (calls_type));
	  // The element's address is computed from the array's location. With low 1, level 3 and
	  // 64-byte elements, the record lies 128 bytes in.
	  struct value *call = value_at_address_lazy (
	    elt, value_location_address (calls)
		   + (level - low) * TYPE_LENGTH (elt));
	  info.called_task = value_to_address (
	    value_field_at (call, field_index (elt, "called_task", false)));
	}
    }
  if (pd->common_call >= 0)
    {
      // The call component is null unless a call is in progress; reading a record through a null
      // address would fail. The self component of that record identifies the calling task.
      CORE_ADDR call
	= value_to_address (value_field_at (common, pd->common_call));
      if (call != 0)
	info.caller_task = value_to_address (value_field_at (
	  value_at_address_lazy (pd->atcb_call_type, call), pd->call_self));
    }

  // A thread can be matched only in a live process and for a task that has not terminated (state
  // 2). Otherwise the record gets null_ptid, so it cannot be used for switching.
  if (target_has_execution_current () && info.state != 2)
    {
      struct value *ll = value_field_at (common, pd->common_ll);
      long lwp = pd->ll_lwp >= 0
		   ? (long) value_to_long (value_field_at (ll, pd->ll_lwp))
		   : 0;
      long thread = (long) value_to_long (value_field_at (ll, pd->ll_thread));
      info.ptid = target_ada_task_ptid (lwp, thread);
    }
  else
    info.ptid = null_ptid;
  data->task_list.push_back (info);
}

// Locates the run time's task data, preferring the array over the linked list. One of the three
// definite kinds is set on return, which read_known_tasks asserts.
void
known_tasks_find (ada_tasks_inferior_data *data)
{
  struct kezarch *arch = target_kezarch ();
  struct bound_minimal_symbol msym
    = minsym_lookup_name ("system__tasking__debug__known_tasks");
  if (msym.minsym != nullptr)
    {
      data->known_tasks_kind = ADA_TASKS_ARRAY;
      data->known_tasks_addr = bound_minsym_address (msym);
      // Defaults for a run time without debug information: 1000 slots of plain data pointers. The
      // variable's own type replaces both when it is available.
      data->known_tasks_element = builtin_type (arch)->data_pointer_type;
      data->known_tasks_length = 1000;
      struct symbol *sym
	= symbol_lookup_in_language ("system__tasking__debug__known_tasks",
				     nullptr, VAR_DOMAIN, language_c, nullptr);
      if (sym != nullptr && symbol_type (sym) != nullptr)
	{
	  struct type *t = check_typedef (symbol_type (sym));
	  LONGEST low, high;
	  // The declared type is believed only if it is an array of pointers with known bounds. Bounds
	  // 0..999 give a length of 1000.
	  if (TYPE_CODE (t) == TYPE_CODE_ARRAY
	      && TYPE_CODE (check_typedef (TYPE_TARGET_TYPE (t)))
		   == TYPE_CODE_PTR
	      && array_type_bounds (t, &low, &high))
	    {
	      data->known_tasks_element = check_typedef (TYPE_TARGET_TYPE (t));
	      data->known_tasks_length = (int) (high - low + 1);
	    }
	}
      return;
    }
  msym = minsym_lookup_name ("system__tasking__debug__first_task");
  if (msym.minsym != nullptr)
    {
      data->known_tasks_kind = ADA_TASKS_LIST;
      data->known_tasks_addr = bound_minsym_address (msym);
      data->known_tasks_element = builtin_type (arch)->data_pointer_type;
      // Only the head pointer is read through known_tasks_addr; further tasks are reached through
      // their activation links.
      data->known_tasks_length = 1;
      return;
    }
  data->known_tasks_kind = ADA_TASKS_NOT_FOUND;
  data->known_tasks_addr = 0;
}

// Rebuilds the list from target memory. The valid flag is set last, so if a read throws, the
// partial list stays invalid and the next call clears it and starts again. With
// ADA_TASKS_NOT_FOUND the result is a valid empty list.
void
read_known_tasks (ada_tasks_inferior_data *data)
{
  data->task_list.clear ();
  if (data->known_tasks_kind == ADA_TASKS_UNKNOWN)
    known_tasks_find (data);
  kez_assert (data->known_tasks_kind != ADA_TASKS_UNKNOWN);
  if (data->known_tasks_kind == ADA_TASKS_ARRAY)
    {
      struct type *elt = data->known_tasks_element;
      for (int i = 0; i < data->known_tasks_length; i++)
	{
	  // Slot i lies i element lengths past the start, so slot 3 with 8-byte pointers is 24 bytes
	  // in.
	  CORE_ADDR id = value_to_address (value_at_address_lazy (
	    elt, data->known_tasks_addr + (CORE_ADDR) i * TYPE_LENGTH (elt)));
	  // A zero slot is unused. It is skipped, not taken as the end, since later slots may still
	  // hold tasks.
	  if (id != 0)
	    task_add (id, data);
	}
    }
  else if (data->known_tasks_kind == ADA_TASKS_LIST)
    {
      ada_tasks_pspace_data *pd = atcb_description ();
      // Without the link component there is no way from one task to the next, so the list stays
      // empty.
      if (pd->common_activation_link >= 0)
	{
	  CORE_ADDR id = value_to_address (value_at_address_lazy (
	    data->known_tasks_element, data->known_tasks_addr));
	  while (id != 0)
	    {
	      task_add (id, data);
	      struct value *tcb = value_at_address_lazy (pd->atcb_type, id);
	      struct value *common
		= value_field_at (tcb, pd->atcb_fieldno_common);
	      // The next block's address comes from the task just added; a zero link ends the walk.
	      id = value_to_address (
		value_field_at (common, pd->common_activation_link));
	    }
	}
    }
  data->task_list_valid = true;
}

} // namespace

// Brings the current inferior's list up to date and returns its size. The target is read only when
// the cached list is invalid, so repeated calls between stops are cheap. Throws when there is no
// stack to inspect.
int
ada_task_list_build (void)
{
  if (!target_any_has_stack ())
    raise_error ("Cannot inspect Ada tasks when program is not running");
  ada_tasks_inferior_data *data = inferior_data_get (inferior_current ());
  if (!data->task_list_valid)
    read_known_tasks (data);
  return (int) data->task_list.size ();
}

int
ada_task_number_valid (int num)
{
  int count = ada_task_list_build ();
  return num >= 1 && num <= count;
}

// Searches the cached list without refreshing it. Returns the 1-based number, or 0 when the
// address is not that of a listed task.
int
ada_task_number_of_id (CORE_ADDR task_id, struct inferior *inf)
{
  ada_tasks_inferior_data *data = inferior_data_get (inf);
  for (size_t i = 0; i < data->task_list.size (); i++)
    if (data->task_list[i].task_id == task_id)
      return (int) i + 1;
  return 0;
}

// Maps a thread to its task number, or 0. It too uses the cached list as it is, so callers that
// need current numbers build the list first.
int
ada_get_task_number (struct ptid ptid)
{
  struct inferior *inf = find_inferior_pid (thread_id_pid (ptid));
  kez_assert (inf != NULL);
  ada_tasks_inferior_data *data = inferior_data_get (inf);
  for (size_t i = 0; i < data->task_list.size (); i++)
    if (thread_id_equal (data->task_list[i].ptid, ptid))
      return (int) i + 1;
  return 0;
}

// Calls back for each task that is not in state 2 (terminated). The callback must not cause the
// list to be rebuilt, because the loop is iterating over that vector.
void
ada_live_tasks_iterate (
  const std::function<void (const ada_task_info_s &)> &callback)
{
  ada_task_list_build ();
  for (const ada_task_info_s &t :
       inferior_data_get (inferior_current ())->task_list)
    if (t.state != 2)
      callback (t);
}

namespace
{

const char no_tasks[] = "Your application does not use any Ada tasks.\n";

// Callers index the list right after their range check, so this must not return.
[[noreturn]] void
task_unknown (int num)
{
  raise_error ("Task ID %d not known.  Use the \"info tasks\" command to\n"
	       "see the IDs of currently known tasks",
	       num);
}

void
task_details_print (int num, struct inferior *inf)
{
  ada_tasks_inferior_data *data = inferior_data_get (inf);
  if (num < 1 || num > (int) data->task_list.size ())
    task_unknown (num);
  const ada_task_info_s &t = data->task_list[num - 1];
  // Name of task number n, or an empty string for numbers outside the list, including the 0 that a
  // failed lookup gives.
  auto named = [data] (int n) -> const char * {
    return n >= 1 && n <= (int) data->task_list.size ()
	     ? data->task_list[n - 1].name
	     : "";
  };
  stdout_printf ("Ada Task: %s\n", hex_string ((int64_t) t.task_id));
  if (t.name[0] != '\0')
    stdout_printf ("Name: %s\n", t.name);
  else
    stdout_printf ("<no name>\n");
  stdout_printf ("Thread: %#lx\n", (long) thread_id_tid (t.ptid));
  stdout_printf ("LWP: %#lx\n", (long) thread_id_lwp (t.ptid));
  int parent = t.parent != 0 ? ada_task_number_of_id (t.parent, inf) : 0;
  if (parent != 0)
    {
      stdout_printf ("Parent: %d", parent);
      if (named (parent)[0] != '\0')
	stdout_printf (" (%s)", named (parent));
      stdout_printf ("\n");
    }
  else
    stdout_printf ("No parent\n");
  stdout_printf ("Base Priority: %d\n", t.priority);
  int other = 0;
  // A caller being served takes precedence over the task's own state number. State 5 is shown as
  // waiting on a particular task only if the called task is known; otherwise the general text is
  // used.
  if (t.caller_task != 0)
    {
      other = ada_task_number_of_id (t.caller_task, inf);
      stdout_printf ("State: Accepting rendezvous with %d", other);
    }
  else if (t.state == 5 && t.called_task != 0)
    {
      other = ada_task_number_of_id (t.called_task, inf);
      stdout_printf ("State: Waiting on task %d's entry", other);
    }
  else
    stdout_printf ("State: %s", state_text (long_task_states, t.state));
  if (other != 0 && named (other)[0] != '\0')
    stdout_printf (" (%s)", named (other));
  stdout_printf ("\n");
}

} // namespace

// Prints the table of tasks, or the one row whose number ARG evaluates to. Any negative number
// acts like no argument, and a number outside the list gives a table without rows.
void
print_ada_task_info (struct ui_out *uiout, const char *arg,
		     struct inferior *inf)
{
  ada_task_list_build ();
  ada_tasks_inferior_data *data = inferior_data_get (inf);
  if (data->task_list.empty ())
    {
      out_message (uiout, 0, "%s", no_tasks);
      return;
    }
  int requested = -1;
  if (arg != nullptr && *arg != '\0')
    requested = (int) value_to_long (parse_and_eval (arg));
  int count = (int) data->task_list.size ();
  // The table must be told its row count in advance, matching what the loop emits. With 3 tasks:
  // no argument gives 3 rows, 2 gives 1, and 7 gives 0.
  int rows
    = requested < 0 ? count : (requested >= 1 && requested <= count ? 1 : 0);
  struct cleanup *table = out_table_begin_scoped (uiout, 7, rows, "tasks");
  out_table_header (uiout, 1, OUT_ALIGN_LEFT, "current", "");
  out_table_header (uiout, 3, OUT_ALIGN_RIGHT, "id", "ID");
  out_table_header (uiout, 9, OUT_ALIGN_RIGHT, "task-id", "TID");
  out_table_header (uiout, 4, OUT_ALIGN_RIGHT, "parent-id", "P-ID");
  out_table_header (uiout, 3, OUT_ALIGN_RIGHT, "priority", "Pri");
  out_table_header (uiout, 22, OUT_ALIGN_LEFT, "state", "State");
  out_table_header (uiout, 1, OUT_ALIGN_NONE, "name", "Name");
  out_table_body (uiout);
  for (int n = 1; n <= count; n++)
    {
      if (requested >= 0 && n != requested)
	continue;
      const ada_task_info_s &t = data->task_list[n - 1];
      struct cleanup *row = out_tuple_begin_scoped (uiout, nullptr);
      // The star marks the task whose thread is the selected one.
      if (thread_id_equal (t.ptid, inferior_ptid))
	out_field_string (uiout, "current", "*");
      else
	out_field_skip (uiout, "current");
      out_field_int (uiout, "id", n);
      out_field_printf (uiout, "task-id", "%9lx", (long) t.task_id);
      int parent = t.parent != 0 ? ada_task_number_of_id (t.parent, inf) : 0;
      if (parent != 0)
	out_field_int (uiout, "parent-id", parent);
      else
	out_field_skip (uiout, "parent-id");
      out_field_int (uiout, "priority", t.priority);
      if (t.caller_task != 0)
	out_field_printf (uiout, "state", "Accepting RV with %-4d",
			  ada_task_number_of_id (t.caller_task, inf));
      else if (t.state == 5 && t.called_task != 0)
	out_field_printf (uiout, "state", "Waiting on RV with %-3d",
			  ada_task_number_of_id (t.called_task, inf));
      else
	out_field_string (uiout, "state", state_text (task_states, t.state));
      out_field_printf (uiout, "name", "%s",
			t.name[0] != '\0' ? t.name : "<no name>");
      out_text (uiout, "\n");
      // Closes this row's tuple before the next one is opened; the enclosing table stays open
      // until the loop is done.
      cleanup_run_to (row);
    }
  cleanup_run_to (table);
}

namespace
{

// Without an argument prints the table; with one, evaluates it as an expression and prints that
// task's details.
void
info_tasks_command (char *arg, int)
{
  if (arg == nullptr || *arg == '\0')
    {
      print_ada_task_info (current_uiout, nullptr, inferior_current ());
      return;
    }
  int num = (int) value_to_long (parse_and_eval (arg));
  if (ada_task_list_build () == 0)
    {
      out_message (current_uiout, 0, "%s", no_tasks);
      return;
    }
  task_details_print (num, inferior_current ());
}

// Shows the current task's number or switches to another task. The list is built first because
// both ada_get_task_number and the range check below rely on the cached one.
void
task_command (char *arg, int)
{
  if (ada_task_list_build () == 0)
    {
      out_message (current_uiout, 0, "%s", no_tasks);
      return;
    }
  if (arg == nullptr || *arg == '\0')
    {
      int current = ada_get_task_number (inferior_ptid);
      if (current == 0)
	stdout_printf ("[Current task is unknown]\n");
      else
	stdout_printf ("[Current task is %d]\n", current);
      return;
    }
  // Tested only after the no-argument case, so asking for the current task does not require a
  // running process.
  if (!target_has_execution_current ())
    raise_error ("Task switching not supported when debugging from core "
		 "files\n(use thread support instead)");
  int num = (int) value_to_long (parse_and_eval (arg));
  ada_tasks_inferior_data *data = inferior_data_get (inferior_current ());
  if (num < 1 || num > (int) data->task_list.size ())
    task_unknown (num);
  const ada_task_info_s &t = data->task_list[num - 1];
  if (t.state == 2)
    raise_error ("Cannot switch to task %d: Task is no longer running", num);
  // The thread list is refreshed first, so that a task's thread not yet known there can be found
  // by the lookup that follows.
  thread_list_update ();
  if (thread_by_ptid (t.ptid) == nullptr)
    raise_error ("Unable to compute thread ID for task %d.\n"
		 "Cannot switch to this task.",
		 num);
  switch_to_thread (t.ptid);
  // Must come after the switch, so that the frame is chosen on the new thread's stack and not on
  // the old one.
  ada_user_frame_select (frame_current ());
  stdout_printf ("[Switching to task %d]\n", num);
  frame_and_source_print (get_selected_frame (nullptr), 1, SRC_AND_LOC, 1, 1);
}

// After a stop, tasks may have been created, ended or changed state, so the records must be read
// again. The location of the known tasks is kept, as a stop does not move it.
void
tasks_invalidate_on_stop (struct bpstat *, int)
{
  if (inferior_current () != nullptr)
    inferior_data_get (inferior_current ())->task_list_valid = false;
}

// A new objfile may bring in the run time's symbols or types, so an earlier ADA_TASKS_NOT_FOUND or
// a stored layout can no longer be relied on. Both are reset here and worked out again at the next
// query.
void
tasks_invalidate_on_new_objfile (struct objfile *)
{
  /* Every program space's descriptions and every inferior's list.  */
  for (struct program_space *ps = program_spaces; ps != nullptr; ps = ps->next)
    pspace_data_get (ps)->initialized = false;
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    {
      ada_tasks_inferior_data *data = inferior_data_get (inf);
      data->known_tasks_kind = ADA_TASKS_UNKNOWN;
      data->task_list_valid = false;
    }
}

} // namespace

void
_initialize_ada_tasks (void)
{
  // The keys are registered before the observers are attached, since both callbacks look up data
  // through them.
  ada_tasks_inferior_key
    = inferior_slot_register (nullptr, inferior_data_free);
  ada_tasks_pspace_key = pspace_slot_register (nullptr, pspace_data_free);
  observer_attach_normal_stop (tasks_invalidate_on_stop);
  observer_attach_new_objfile (tasks_invalidate_on_new_objfile);
  install_info_cmd ("tasks", info_tasks_command,
		    "Provide information about all known Ada tasks");
  install_top_cmd ("task", COMMAND_RUNNING, task_command,
		   "Use this command to switch between Ada tasks.\n"
		   "Without argument, this command simply prints the current "
		   "task ID");
}
