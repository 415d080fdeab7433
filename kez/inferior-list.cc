/* The inferior list, the current inferior, their data slots and the
   processes the inferiors gain and lose.  */

#include "inferior-list.h"
#include "common/thread-identity.h"
#include "observers.h"
#include "utils.h"

#include <vector>

// Keeps the records of the debugged programs in one singly linked list, newest first, with a
// pointer to the current one and a counter that numbers them. An inferior is added with or without
// a process, may gain one later through inferior_mark_appeared, and gives it up through
// inferior_lose_process, which the exit, detach and discard functions share. A pid of 0 marks a
// record without a process, and losing the process leaves the record linked. Lookups are linear
// walks of that list. Data slots are kept by a registry, whose callbacks reach the inferior
// through inferior_adaptor.
struct inferior *inferior_list;
int print_inferior_events = 0;

static struct inferior *current_inferior_;
static int highest_inferior_num;
static struct registry_data_registry inferior_registry;

static void
inferior_adaptor (registry_data_callback *func, void *container, void *data)
{
  func (container, data);
}

struct inferior *
inferior_current (void)
{
  return current_inferior_;
}

void
set_current_inferior (struct inferior *inf)
{
  kez_assert (inf != NULL);
  current_inferior_ = inf;
}

const struct inferior_slot_key *
inferior_slot_register (inferior_slot_save_ftype *save,
			inferior_slot_free_ftype *free_fn)
{
  return (const struct inferior_slot_key *) registry_key_register (
    &inferior_registry, (registry_data_callback *) save,
    (registry_data_callback *) free_fn);
}

const struct inferior_slot_key *
inferior_slot_register_simple (void)
{
  return inferior_slot_register (nullptr, nullptr);
}

void
inferior_slot_set (struct inferior *inf, const struct inferior_slot_key *key,
		   void *data)
{
  registry_set_data (&inf->slots, (const struct registry_data *) key, data);
}

void *
inferior_slot_get (struct inferior *inf, const struct inferior_slot_key *key)
{
  return registry_data (&inf->slots, (const struct registry_data *) key);
}

void
inferior_slots_clear (struct inferior *inf)
{
  registry_clear_data (&inferior_registry, inferior_adaptor, inf, &inf->slots);
}

void
inferior_slots_free (struct inferior *inf)
{
  registry_container_free_data (&inferior_registry, inferior_adaptor, inf,
				&inf->slots);
}

struct inferior *
inferior_add_silent (int pid)
{
  struct inferior *inf = (struct inferior *) mem_zalloc_checked (sizeof *inf);
  inf->pid = pid;
  // Incremented before use, so the first inferior after start-up or a restart gets 1 and 0 stays
  // free to mean "none" in inferior_number_of_pid.
  inf->num = ++highest_inferior_num;
  inf->next = inferior_list;
  inferior_list = inf;
  // The slots must exist before the observers run, since an observer may store data for the new
  // inferior.
  registry_alloc_data (&inferior_registry, &inf->slots);
  observer_notify_inferior_added (inf);
  if (pid != 0)
    inferior_mark_appeared (inf, pid);
  return inf;
}

struct inferior *
inferior_add (int pid)
{
  struct inferior *inf = inferior_add_silent (pid);
  if (print_inferior_events)
    stdout_printf ("[New inferior %d]\n", pid);
  return inf;
}

void
inferior_numbers_restart (void)
{
  // Restart only once the list is empty: a record still listed would share its number with a new
  // one, and find_inferior_by_number would return the newer.
  highest_inferior_num = 0;
}

void
inferior_mark_appeared (struct inferior *inf, int pid)
{
  inf->pid = pid;
  observer_notify_inferior_appeared (inf);
}

void
delete_threads_of_pid (int pid, int silent)
{
  if (pid == 0)
    return;
  // The ids are copied out first, so that the walk of thread_list never follows the next pointer
  // of a record that has just been deleted.
  std::vector<struct ptid> ptids;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->ptid.pid == pid)
      ptids.push_back (tp->ptid);
  for (const struct ptid &ptid : ptids)
    {
      if (silent)
	thread_delete_silent (ptid);
      else
	thread_delete (ptid);
    }
}

/* The inferior loses its process; it stays in the list.  */
static void
inferior_lose_process (struct inferior *inf, int silent)
{
  // Must come before pid is cleared: with a pid of 0 the call would delete nothing. The exit
  // observers, too, still see the old pid.
  delete_threads_of_pid (inf->pid, silent);
  observer_notify_inferior_exit (inf);
  inf->pid = 0;
  inf->fake_pid_p = 0;
  // A vfork link is held at both ends, so both are cleared; otherwise the other inferior would go
  // on naming this one as its parent or child.
  if (inf->vfork_parent != nullptr)
    {
      inf->vfork_parent->vfork_child = nullptr;
      inf->vfork_parent = nullptr;
    }
  if (inf->vfork_child != nullptr)
    {
      inf->vfork_child->vfork_parent = nullptr;
      inf->vfork_child = nullptr;
    }
  inf->has_exit_code = 0;
  inf->exit_code = 0;
  inf->pending_detach = 0;
}

void
inferior_exit (int pid)
{
  struct inferior *inf = find_inferior_pid (pid);
  if (inf == nullptr)
    return;
  inferior_lose_process (inf, 0);
  if (print_inferior_events)
    stdout_printf ("[Inferior %d exited]\n", pid);
}

void
inferior_exit_silent (int pid)
{
  struct inferior *inf = find_inferior_pid (pid);
  if (inf != nullptr)
    inferior_lose_process (inf, 1);
}

void
inferior_detach (int pid)
{
  struct inferior *inf = find_inferior_pid (pid);
  if (inf == nullptr)
    return;
  /* Each thread is told gone, as when the process exits: a front end
     that stays keeps none that is no longer debugged.  */
  inferior_lose_process (inf, 0);
  if (print_inferior_events)
    stdout_printf ("[Inferior %d detached]\n", pid);
}

void
inferior_exit_by_number_silent (int num)
{
  struct inferior *inf = find_inferior_by_number (num);
  if (inf != nullptr)
    inferior_lose_process (inf, 1);
}

void
inferiors_discard_all (void)
{
  // Records stay linked while they lose their processes, so a plain walk will do. Those without a
  // process are skipped and cause no exit notification.
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf->pid != 0)
      inferior_lose_process (inf, 1);
}

struct inferior *
find_inferior_by_number (int num)
{
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf->num == num)
      return inf;
  return nullptr;
}

struct inferior *
find_inferior_pid (int pid)
{
  kez_assert (pid != 0);
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf->pid == pid)
      return inf;
  return nullptr;
}

int
inferior_number_valid (int num)
{
  return find_inferior_by_number (num) != nullptr;
}

int
inferior_number_of_pid (int pid)
{
  // Unlike find_inferior_pid this accepts 0, which matches the newest inferior without a process.
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf->pid == pid)
      return inf->num;
  return 0;
}

int
inferior_pid_of_number (int num)
{
  struct inferior *inf = find_inferior_by_number (num);
  // A known inferior without a process gives 0, which callers must tell apart from the -1 of an
  // unknown number.
  return inf != nullptr ? inf->pid : -1;
}

int
inferior_pid_known (int pid)
{
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf->pid == pid)
      return 1;
  return 0;
}

int
inferiors_count (void)
{
  int count = 0;
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    count++;
  return count;
}

int
inferiors_any_live (void)
{
  for (struct inferior *inf = inferior_list; inf != nullptr; inf = inf->next)
    if (inf->pid != 0)
      return 1;
  return 0;
}

int
inferiors_count_live (void)
{
  return inferiors_any_live ();
}

struct inferior *
inferiors_iterate (int (*function) (struct inferior *, void *), void *datum)
{
  struct inferior *inf = inferior_list;
  while (inf != nullptr)
    {
      // Read before the call, so FUNCTION may delete the inferior it is given, but not the one
      // after it.
      struct inferior *next = inf->next;
      if (function (inf, datum))
	return inf;
      inf = next;
    }
  return nullptr;
}
