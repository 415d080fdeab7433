/* Stop replies and the queue of stop notifications.  */
#include "notif.h"

#include "inferiors.h"
#include "regcache.h"
#include "remote-utils.h"
#include "server.h"
#include "signals.h"
#include "target.h"
#include "tdesc.h"
#include "utils.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

notif_kind notif_stop = { "vStopped", "Stop", nullptr };

void
initialize_notif ()
{
  if (notif_stop.queue == nullptr)
    notif_stop.queue = new event_queue<stop_event> ();
}

static std::string
format (const char *fmt, unsigned long a, unsigned long b = 0)
{
  char buf[64];
  snprintf (buf, sizeof buf, fmt, a, b);
  return buf;
}

std::string
write_stop_reply (ptid id, const target_waitstatus &status)
{
  if (debug_threads)
    debug_print ("Writing resume reply for %s:%d\n", ptid_text (id),
		 (int) status.kind);

  switch (status.kind)
    {
    case TARGET_WAITKIND_EXITED:
      if (multi_process)
	return format ("W%lx;process:%lx", (unsigned) status.value.integer,
		       (unsigned) thread_id_pid (id));
      return format ("W%02lx", (unsigned) status.value.integer);

    case TARGET_WAITKIND_SIGNALLED:
      if (multi_process)
	return format ("X%lx;process:%lx", (unsigned) status.value.integer,
		       (unsigned) thread_id_pid (id));
      return format ("X%02lx", (unsigned) status.value.integer);

    case TARGET_WAITKIND_STOPPED:
      break;

    default:
      stub_error ("unhandled waitkind");
    }

  std::string reply = format ("T%02lx", (unsigned) status.value.integer);
  thread_info *saved = current_thread;
  thread_info *event_thread = thread_find (id);
  if (event_thread != nullptr)
    current_thread = event_thread;

  try
    {
      if (the_target->stopped_by_watchpoint != nullptr
	  && the_target->stopped_by_watchpoint ())
	{
	  CORE_ADDR addr = the_target->stopped_data_address != nullptr
			     ? the_target->stopped_data_address ()
			     : 0;
	  char buf[40];
	  snprintf (buf, sizeof buf, "watch:%016llx;",
		    (unsigned long long) addr);
	  reply += buf;
	}

      if (event_thread != nullptr)
	{
	  regcache *regs = thread_registers (event_thread, true);
	  const target_desc *desc = regs->tdesc;
	  for (const std::string &name : desc->expedite_regs)
	    {
	      int n = register_index (desc, name.c_str ());
	      char num[16];
	      snprintf (num, sizeof num, "%02x", n);
	      reply += num;
	      reply += ':';
	      reply += fetch_register_text (regs, n);
	      reply += ';';
	    }
	}

      if (!disable_packet_Tthread)
	{
	  if (!non_stop)
	    general_thread = id;
	  reply += "thread:" + format_thread_id (id) + ";";
	  if (the_target->thread_core != nullptr)
	    {
	      int core = the_target->thread_core (id);
	      if (core != -1)
		reply += format ("core:%lx;", (unsigned) core);
	    }
	}

      if (dlls_changed)
	{
	  reply += "library:;";
	  dlls_changed = false;
	}
    }
  catch (...)
    {
      current_thread = saved;
      throw;
    }
  current_thread = saved;
  return reply;
}

void
enqueue_stop_reply (ptid id, const target_waitstatus &status)
{
  initialize_notif ();
  notif_stop.queue->enqueue (new stop_event{ id, status });
  if (remote_debug)
    debug_print ("pending events: %s %d\n", notif_stop.notif_name,
		 (int) notif_stop.queue->length ());
}

void
push_stop_notification (stop_event *event)
{
  initialize_notif ();
  bool was_empty = notif_stop.queue->empty ();
  notif_stop.queue->enqueue (event);
  if (remote_debug)
    debug_print ("pending events: %s %d\n", notif_stop.notif_name,
		 (int) notif_stop.queue->length ());
  if (was_empty)
    {
      std::string text = std::string (notif_stop.notif_name) + ":"
			 + write_stop_reply (event->id, event->status);
      if (text.size () > (size_t) PBUFSIZ)
	text.resize (PBUFSIZ);
      putpkt_notification (text.c_str ());
    }
}

bool
answer_notification_ack (char *packet, int length)
{
  (void) length;
  if (strcmp (packet, notif_stop.ack_name) != 0)
    return false;
  initialize_notif ();
  if (!notif_stop.queue->empty ())
    {
      delete notif_stop.queue->dequeue ();
      if (remote_debug)
	debug_print ("%s: acking %d\n", notif_stop.ack_name,
		     (int) notif_stop.queue->length ());
    }
  std::string reply = write_first_pending ();
  snprintf (packet, PBUFSIZ, "%s", reply.c_str ());
  return true;
}

std::string
write_first_pending ()
{
  initialize_notif ();
  if (notif_stop.queue->empty ())
    return "OK";
  stop_event *head = notif_stop.queue->peek ();
  return write_stop_reply (head->id, head->status);
}

void
discard_stop_replies (int pid)
{
  initialize_notif ();
  notif_stop.queue->iterate ([&] (stop_event *e, bool *remove) {
    if (pid == -1 || thread_id_pid (e->id) == pid)
      *remove = true;
    return true;
  });
}

void
queue_stop_reply_callback (thread_info *thread)
{
  if (the_target->is_thread_stopped != nullptr
      && !the_target->is_thread_stopped (thread))
    return;
  if (the_target->is_thread_stopped != nullptr)
    {
      if (debug_threads)
	{
	  char *text = waitstatus_text (&thread->last_status);
	  debug_print ("Reporting thread %s as already stopped with %s\n",
		       ptid_text (thread->id), text);
	  free (text);
	}
      stub_assert (thread->last_status.kind != TARGET_WAITKIND_IGNORE);
    }
  enqueue_stop_reply (thread->id, thread->last_status);
}

int
serve_target_event (int, void *)
{
  target_waitstatus status;
  ptid id = wait_for_event (minus_one_ptid, &status, TARGET_WNOHANG, false);

  if (status.kind == TARGET_WAITKIND_NO_RESUMED
      || status.kind == TARGET_WAITKIND_IGNORE)
    return 0;

  /* Read before the target may forget the process below.  */
  process_info *proc = process_find (thread_id_pid (id));
  bool debugger_detached = proc != nullptr && proc->debugger_detached;
  proc = nullptr;
  if (status.kind == TARGET_WAITKIND_STOPPED)
    {
      thread_info *t = thread_find (id);
      if (t != nullptr)
	{
	  t->last_status = status;
	  t->last_resume_kind = resume_stop;
	}
    }
  else if (status.kind == TARGET_WAITKIND_EXITED
	   || status.kind == TARGET_WAITKIND_SIGNALLED)
    {
      if (the_target->forget_process != nullptr)
	the_target->forget_process (thread_id_pid (id));
    }

  if (!connection_open () || debugger_detached)
    {
      if (all_processes.head == nullptr)
	exit (0);
      if (status.kind == TARGET_WAITKIND_STOPPED)
	{
	  if (debug_threads)
	    debug_print ("KEZ not connected; forwarding event %d for [%s]\n",
			 (int) status.kind, ptid_text (id));
	  thread_resume r
	    = { id, resume_continue,
		signal_to_host_checked (status.value.integer), 0, 0 };
	  the_target->resume (&r, 1);
	}
      else if (debug_threads)
	debug_print ("KEZ not connected; ignoring event %d for [%s]\n",
		     (int) status.kind, ptid_text (id));
    }
  else
    push_stop_notification (new stop_event{ id, status });

  set_current_thread_from (true);
  return 0;
}
