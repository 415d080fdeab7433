/* The processes under control, their threads and the DLLs loaded.  */
#include "inferiors.h"

#include "regcache.h"
#include "target.h"
#include "utils.h"

// Keeps the stub's records of processes, threads and loaded libraries in global lists, plus the
// thread that counts as current. Threads and processes are tied only by the process number in
// their ids, so process_of_thread searches instead of following a pointer. Entries are allocated
// by the add functions and freed by the matching remove functions, after which pointers to them
// dangle. Adding or removing a library also raises dlls_changed.
inferior_list<thread_info> all_threads;
inferior_list<process_info> all_processes;
inferior_list<dll_info> all_dlls;
thread_info *current_thread;
bool dlls_changed;

thread_info *
thread_add (ptid id, void *target_data)
{
  // The braces zero the fields not set below, so btrace starts out null and thread_remove can test
  // it.
  thread_info *t = new thread_info{};
  t->id = id;
  t->target_data = target_data;
  t->last_resume_kind = resume_continue;
  t->last_status.kind = TARGET_WAITKIND_IGNORE;
  t->last_status.value.integer = 0;
  all_threads.append (t);
  if (current_thread == nullptr)
    current_thread = t;
  return t;
}

void
thread_remove (thread_info *thread)
{
  if (thread->btrace != nullptr && the_target != nullptr
      && the_target->disable_btrace != nullptr)
    the_target->disable_btrace (thread->btrace);
  all_threads.unlink (thread);
  // Cleared, not moved to another thread, so a caller that goes on must choose a new current
  // thread.
  if (current_thread == thread)
    current_thread = nullptr;
  free_register_cache (thread->regs);
  delete thread;
}

thread_info *
thread_find (ptid id)
{
  return all_threads.find_if (
    [&] (thread_info *t) { return thread_id_equal (t->id, id); });
}

ptid
thread_for_debugger_id (ptid id)
{
  thread_info *t = thread_find (id);
  return t != nullptr ? t->id : null_ptid;
}

process_info *
process_add (int pid, bool attached)
{
  process_info *p = new process_info{};
  p->id = thread_id_from_pid (pid);
  p->attached = attached;
  all_processes.append (p);
  return p;
}

void
process_remove (process_info *process)
{
  all_processes.unlink (process);
  delete process;
}

process_info *
process_find (int pid)
{
  return all_processes.find_if (
    [&] (process_info *p) { return thread_id_pid (p->id) == pid; });
}

bool
have_started_processes ()
{
  return all_processes.find_if ([] (process_info *p) { return !p->attached; })
	 != nullptr;
}

bool
have_attached_processes ()
{
  return all_processes.find_if ([] (process_info *p) { return p->attached; })
	 != nullptr;
}

process_info *
process_of_thread (const thread_info *thread)
{
  return process_find (thread_id_pid (thread->id));
}

process_info *
process_of_current_thread ()
{
  if (current_thread == nullptr)
    stub_fatal ("Current inferior requested, but current_inferior is NULL\n");
  return process_of_thread (current_thread);
}

void
clear_all ()
{
  // for_each reads the next pointer before the call, so thread_remove may free the entry.
  all_threads.for_each ([] (thread_info *t) { thread_remove (t); });
  dll_clear ();
  current_thread = nullptr;
}

void
dll_add (const char *name, CORE_ADDR base)
{
  dll_info *d = new dll_info{};
  d->id = minus_one_ptid;
  d->name = name != nullptr ? name : "";
  d->base = base;
  all_dlls.append (d);
  dlls_changed = true;
}

bool
dll_remove (const char *name, CORE_ADDR base)
{
  // The first entry matching by base or by name is taken; a base of all ones matches by name
  // alone.
  dll_info *d = all_dlls.find_if ([&] (dll_info *e) {
    if (base != ~(CORE_ADDR) 0 && e->base == base)
      return true;
    return name != nullptr && e->name == name;
  });
  if (d == nullptr)
    return false;
  all_dlls.unlink (d);
  delete d;
  dlls_changed = true;
  return true;
}

void
dll_clear ()
{
  all_dlls.for_each ([] (dll_info *d) { delete d; });
  // The entries are already freed; without the reset the next append would write through a
  // dangling tail.
  all_dlls.head = all_dlls.tail = nullptr;
}
