/* The target layer and memory access.  */
#include "target.h"

#include "agent-link.h"
#include "mem-break.h"
#include "server.h"
#include "signals.h"
#include "tracepoint.h"
#include "utils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

target_ops *the_target;
bool connected_wait;

void
install_target (const target_ops *table)
{
  delete the_target;
  the_target = new target_ops (*table);
}

void
set_current_thread_from (bool use_general)
{
  ptid wanted = use_general ? general_thread : cont_thread;
  thread_info *t = nullptr;
  if (!thread_id_equal (wanted, null_ptid)
      && !thread_id_equal (wanted, minus_one_ptid))
    t = thread_find (wanted);
  if (t == nullptr)
    t = all_threads.head;
  current_thread = t;
}

int
inferior_memory_read (CORE_ADDR addr, unsigned char *buf, int len)
{
  int res = the_target->read_memory (addr, buf, len);
  if (res == 0)
    hide_breakpoints_in (addr, buf, len);
  return res;
}

int
inferior_memory_write (CORE_ADDR addr, const unsigned char *buf, int len)
{
  /* The breakpoint instructions go back over the new bytes in the copy,
     and the saved bytes take the new ones.  */
  std::vector<unsigned char> copy (buf, buf + len);
  keep_shadows_for (addr, buf, copy.data (), len);
  return the_target->write_memory (addr, copy.data (), len);
}

int
read_memory_for_debugger (CORE_ADDR addr, unsigned char *buf, int len)
{
  if (current_traceframe >= 0)
    {
      int count = 0;
      return traceframe_read_memory (addr, buf, len, &count) ? count : -1;
    }
  if (the_target->prepare_memory_access != nullptr
      && the_target->prepare_memory_access () != 0)
    return -1;
  int res = inferior_memory_read (addr, buf, len);
  if (the_target->finish_memory_access != nullptr)
    the_target->finish_memory_access ();
  return res == 0 ? len : -1;
}

int
write_memory_for_debugger (CORE_ADDR addr, const unsigned char *buf, int len)
{
  if (current_traceframe >= 0)
    return EIO;
  if (the_target->prepare_memory_access != nullptr
      && the_target->prepare_memory_access () != 0)
    return EIO;
  int res = inferior_memory_write (addr, buf, len);
  if (the_target->finish_memory_access != nullptr)
    the_target->finish_memory_access ();
  return res;
}

ptid
wait_for_event (ptid id, target_waitstatus *status, int options,
		bool connected)
{
  bool saved = connected_wait;
  if (connected)
    connected_wait = true;
  ptid event;
  try
    {
      event = the_target->wait (id, status, options);
    }
  catch (...)
    {
      connected_wait = saved;
      throw;
    }
  connected_wait = saved;

  if (status->kind == TARGET_WAITKIND_LOADED)
    status->kind = TARGET_WAITKIND_STOPPED;
  print_process_end (*status);
  return event;
}

void
print_process_end (const target_waitstatus &status)
{
  if (status.kind == TARGET_WAITKIND_EXITED)
    fprintf (stderr, "\nChild exited with status %d\n", status.value.integer);
  else if (status.kind == TARGET_WAITKIND_SIGNALLED)
    fprintf (stderr, "\nChild terminated with signal = 0x%x (%s)\n",
	     signal_to_host_checked (status.value.integer),
	     signal_description (status.value.integer));
}

int
switch_non_stop (int on)
{
  if (the_target->switch_non_stop != nullptr)
    return the_target->switch_non_stop (on);
  return on ? -1 : 0;
}

int
kill_process (int pid)
{
  /* The in-process agent, when one is loaded, is told to close first.  */
  if (agent_is_loaded ())
    {
      char close[] = "close";
      agent_command_run (close, sizeof close);
    }
  return the_target->kill (pid);
}

const char *
ptid_text (ptid id)
{
  static char buf[80];
  if (thread_id_equal (id, minus_one_ptid))
    snprintf (buf, sizeof buf, "<all threads>");
  else if (thread_id_equal (id, null_ptid))
    snprintf (buf, sizeof buf, "<null thread>");
  else if (thread_id_tid (id) != 0)
    snprintf (buf, sizeof buf, "Thread %d.0x%lx", thread_id_pid (id),
	      (unsigned long) thread_id_tid (id));
  else if (thread_id_lwp (id) != 0)
    snprintf (buf, sizeof buf, "LWP %d.%ld", thread_id_pid (id),
	      (long) thread_id_lwp (id));
  else
    snprintf (buf, sizeof buf, "Process %d", thread_id_pid (id));
  return buf;
}
