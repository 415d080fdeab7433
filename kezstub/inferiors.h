/* The processes under control, their threads and the DLLs loaded.  */
#ifndef KEZSTUB_INFERIORS_H
#define KEZSTUB_INFERIORS_H

#include "common-types.h"
#include "thread-identity.h"
#include "wait-status-text.h"

#include <string>
#include <utility>
#include <vector>

struct regcache;
struct target_desc;

enum resume_kind
{
  resume_continue = 0,
  resume_step = 1,
  resume_stop = 2
};

struct thread_info
{
  ptid id;
  thread_info *next;
  /* The target's own per-thread record, owned by the target.  */
  void *target_data;
  /* Created on first use, owned here.  */
  regcache *regs;
  resume_kind last_resume_kind;
  target_waitstatus last_status;
  /* The last status has not been reported to the debugger yet.  */
  bool status_pending;
  /* Branch-trace information of the target, or none.  */
  struct btrace_target_info *btrace;
};

struct process_info
{
  ptid id; /* the process number only */
  process_info *next;
  bool attached;
  /* The debugger detached, the stub keeps the process.  */
  bool debugger_detached;
  /* Filled by ask_symbol_address.  */
  std::vector<std::pair<std::string, CORE_ADDR>> symbol_cache;
  const target_desc *tdesc;
  void *target_data;
};

struct dll_info
{
  ptid id; /* always every thread */
  dll_info *next;
  std::string name;
  CORE_ADDR base;
};

/* Singly linked list with head and tail: new entries go last.  */
template <typename T> struct inferior_list
{
  T *head = nullptr;
  T *tail = nullptr;

  void
  append (T *entry)
  {
    entry->next = nullptr;
    if (tail != nullptr)
      tail->next = entry;
    else
      head = entry;
    tail = entry;
  }

  void
  unlink (T *entry)
  {
    T *prev = nullptr;
    for (T *e = head; e != nullptr; prev = e, e = e->next)
      if (e == entry)
	{
	  if (prev != nullptr)
	    prev->next = e->next;
	  else
	    head = e->next;
	  if (tail == e)
	    tail = prev;
	  return;
	}
  }

  /* ACTION may remove the entry it is given.  */
  template <typename F>
  void
  for_each (F &&action)
  {
    for (T *e = head; e != nullptr;)
      {
	T *next = e->next;
	action (e);
	e = next;
      }
  }

  template <typename P>
  T *
  find_if (P &&pred) const
  {
    for (T *e = head; e != nullptr; e = e->next)
      if (pred (e))
	return e;
    return nullptr;
  }
};

extern inferior_list<thread_info> all_threads;
extern inferior_list<process_info> all_processes;
extern inferior_list<dll_info> all_dlls;
extern thread_info *current_thread;
/* Set when the DLL list changed; reported in the next stop reply.  */
extern bool dlls_changed;

thread_info *thread_add (ptid id, void *target_data);
void thread_remove (thread_info *thread);
thread_info *thread_find (ptid id);
template <typename P>
thread_info *
thread_find_matching (P &&pred)
{
  return all_threads.find_if (pred);
}
template <typename F>
void
thread_for_each (F &&action)
{
  all_threads.for_each (action);
}
ptid thread_for_debugger_id (ptid id);

process_info *process_add (int pid, bool attached);
void process_remove (process_info *process);
process_info *process_find (int pid);
bool have_started_processes ();
bool have_attached_processes ();
process_info *process_of_current_thread ();
process_info *process_of_thread (const thread_info *thread);

void clear_all ();

void dll_add (const char *name, CORE_ADDR base);
/* Whether a library of that name or base was in the list.  */
bool dll_remove (const char *name, CORE_ADDR base);
void dll_clear ();

#endif
