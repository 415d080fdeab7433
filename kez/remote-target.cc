/* The "remote" and "extended-remote" targets: opening and closing the
   connection, the start-up sequence, threads, stop replies, registers,
   memory, breakpoints and resumption over the packet layer.  */
#include "defs.h"
#include "pager.h"
#include "remote.h"
#include "ax.h"
#include "remote-internal.h"
#include "common/print-utils.h"
#include "common/remote-hex.h"
#include "common/signals.h"
#include "common/thread-identity.h"
#include "common/wait-status-text.h"
#include "breakpoint-table.h"
#include "cli/cli-decode.h"
#include "corefile.h"
#include "exceptions.h"
#include "quit.h"
#include "inferior-list.h"
#include "target-threads.h"
#include "progspace.h"
#include "init.h"
#include "kezarch.h"
#include "top-access.h"
#include "memory-map.h"
#include "minsyms.h"
#include "objfiles.h"
#include "observers.h"
#include "regcache.h"
#include "serial.h"
#include "symfile.h"
#include "target.h"
#include "target-descriptions.h"
#include "trace-state.h"
#include "ui-file.h"
#include "utils.h"
#include "xml-support.h"

#include <libiberty.h>

#include "event-loop.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <poll.h>
#include <set>
#include <string>
#include <tuple>
#include <vector>

static struct target_vector *remote_ops;
static struct target_vector *extended_remote_ops;

static char *remote_exec_file;

/* The special identities: the stub's only thread when it has no thread
   concept, a selection never sent, and any thread.  */
static struct ptid magic_null_ptid;
static struct ptid not_sent_ptid;
static struct ptid any_thread_ptid;

/* A stop reply waiting for the next wait (the start-up sequence and
   "run" leave one).  */
static std::string remote_pending_stop_text;

/* ------------------------------------------------------------------ */
/* Console output.  */

void
remote_console_output (const char *hex)
{
  std::string text;
  for (const char *p = hex; p[0] != '\0' && p[1] != '\0'; p += 2)
    {
      if (!isxdigit ((unsigned char) p[0]) || !isxdigit ((unsigned char) p[1]))
	break;
      text += (char) ((hex_digit_value (p[0]) << 4) | hex_digit_value (p[1]));
    }
  stream_puts (text.c_str (), stdtarg_stream);
  stream_flush (stdtarg_stream);
}

/* ------------------------------------------------------------------ */
/* Thread identities on the wire.  */

static int
remote_multi_process_p (void)
{
  return packet_support_of (PACKET_multiprocess_feature) == PACKET_ENABLE;
}

static std::string
hex_signed (long value)
{
  if (value < 0)
    return string_printf ("-%lx", -value);
  return string_printf ("%lx", value);
}

std::string
remote_ptid_write (struct ptid ptid)
{
  std::string out;
  if (remote_multi_process_p ())
    out = "p" + hex_signed (ptid.pid) + ".";
  out += hex_signed (ptid.lwp);
  return out;
}

/* A hex number with an optional "-" sign; *END after it.  */
static long
hex_signed_parse (const char *text, const char **end)
{
  int negative = 0;
  if (*text == '-')
    {
      negative = 1;
      text++;
    }
  uint64_t value = 0;
  const char *after = hex_number_parse (text, &value);
  if (end != nullptr)
    *end = after;
  return negative ? -(long) value : (long) value;
}

/* The process of thread identities that name none: the current one, or
   the fake process before there is one.  */
static int
remote_current_pid (void)
{
  if (thread_id_equal (inferior_ptid, null_ptid))
    return magic_null_ptid.pid;
  return inferior_ptid.pid;
}

/* Parse a thread identity of the wire, "pPID.TID" or a bare TID of the
   current process, hex with an optional sign; *END (when END is not
   null) after it.  Errors on a "p" form without its ".".  */
struct ptid
remote_ptid_read (const char *text, const char **end)
{
  if (*text == 'p')
    {
      const char *p;
      long pid = hex_signed_parse (text + 1, &p);
      if (*p != '.')
	raise_error ("invalid remote ptid: %s", text);
      long tid = hex_signed_parse (p + 1, &p);
      if (end != nullptr)
	*end = p;
      return thread_id_make ((int) pid, (int) tid, 0);
    }
  const char *p;
  long tid = hex_signed_parse (text, &p);
  if (end != nullptr)
    *end = p;
  return thread_id_make (remote_current_pid (), (int) tid, 0);
}

/* ------------------------------------------------------------------ */
/* Selecting threads on the stub.  */

/* Make PTID the stub's thread for GENERAL operations ("Hg") or for
   resumption ("Hc"), sending nothing when it already is.  The special
   identities go as "0" and "-1".  The reply is read but not checked:
   the selection counts as made whatever the stub answered.  */
void
stub_thread_select (struct ptid ptid, int general)
{
  struct ptid *state
    = general ? &remote_state.general_thread : &remote_state.continue_thread;
  if (thread_id_equal (*state, ptid))
    return;
  std::string packet = general ? "Hg" : "Hc";
  if (thread_id_equal (ptid, magic_null_ptid)
      || thread_id_equal (ptid, any_thread_ptid))
    packet += "0";
  else if (thread_id_equal (ptid, minus_one_ptid))
    packet += "-1";
  else
    packet += remote_ptid_write (ptid);
  putpkt (packet.c_str ());
  packet_receive (0);
  *state = ptid;
}

/* ------------------------------------------------------------------ */
/* Processes and threads.  */

/* The inferior of the stub's process PID, marked appeared with
   ATTACHED and FAKE_PID_P.  The current inferior is taken, unless it
   holds another live process: then a new one shares its program space,
   address space and architecture.  */
static struct inferior *
remote_add_inferior (int fake_pid_p, int pid, int attached)
{
  struct inferior *inf = inferior_current ();
  if (inf->pid != 0 && inf->pid != pid && find_inferior_pid (inf->pid) == inf)
    {
      /* Another process of the stub: an inferior of its own in the same
	 spaces, rather than the current one taken from its process (whose
	 threads would be left with none).  */
      struct inferior *current = inf;
      inf = inferior_add_silent (0);
      inf->pspace = current->pspace;
      inf->aspace = current->aspace;
      inf->kezarch = current->kezarch;
    }
  inferior_mark_appeared (inf, pid);
  inf->attach_flag = attached;
  inf->fake_pid_p = fake_pid_p;
  return inf;
}

/* Whether the stub attached to process PID rather than started it, as
   "qAttached" answers.  */
static int
remote_query_attached (int pid)
{
  if (packet_support_of (PACKET_qAttached) == PACKET_DISABLE)
    return 0;
  std::string packet = remote_multi_process_p ()
			 ? string_printf ("qAttached:%x", (unsigned) pid)
			 : std::string ("qAttached");
  putpkt (packet.c_str ());
  packet_receive (0);
  const char *reply = remote_buffer ();
  switch (packet_ok (reply, &remote_protocol_packets[PACKET_qAttached]))
    {
    case PACKET_OK:
      return strcmp (reply, "1") == 0;
    case PACKET_ERROR:
      emit_warning ("Remote failure reply: %s", reply);
      break;
    default:
      break;
    }
  return 0;
}

/* The thread named by the stop reply REPLY, or by "qC"; CURRENT when
   neither names one.  */
static struct ptid
remote_current_thread (const char *reply, struct ptid current)
{
  if (reply != nullptr && reply[0] == 'T' && strlen (reply) > 3)
    {
      const char *p = reply + 3;
      while (*p != '\0')
	{
	  if (strncmp (p, "thread:", 7) == 0)
	    return remote_ptid_read (p + 7, nullptr);
	  const char *semi = strchr (p, ';');
	  if (semi == nullptr)
	    break;
	  p = semi + 1;
	}
    }
  putpkt ("qC");
  packet_receive (0);
  const char *buf = remote_buffer ();
  if (buf[0] == 'Q' && buf[1] == 'C')
    return remote_ptid_read (buf + 2, nullptr);
  return current;
}

/* PTID, a thread the stub named, must be of a process: "p0.N" (any
   process) or "p-1.N" (all of them) name none.  */
static void
remote_thread_ptid_check (struct ptid ptid)
{
  if (ptid.pid <= 0)
    raise_error ("invalid remote ptid: %s", remote_ptid_write (ptid).c_str ());
}

/* Note PTID, a thread the stub reported, as RUNNING or stopped.  A known
   thread is only re-added when it had exited.  A new one takes over the
   process-only or fake identity of the current thread where it can;
   else it is added, with an inferior for a new process, silently while
   starting up.  Errors on a PTID of no process.  */
static void
remote_notice_new_inferior (struct ptid ptid, int running)
{
  remote_thread_ptid_check (ptid);
  if (ptid_in_thread_list (ptid))
    {
      if (is_exited (ptid))
	thread_add (ptid);
      return;
    }
  if (inferior_ptid.pid == ptid.pid && inferior_ptid.lwp == 0
      && ptid_in_thread_list (inferior_ptid))
    thread_ptid_change (inferior_ptid, ptid);
  else if (thread_id_equal (inferior_ptid, magic_null_ptid)
	   && ptid_in_thread_list (inferior_ptid))
    thread_ptid_change (inferior_ptid, ptid);
  else
    {
      if (find_inferior_pid (ptid.pid) == nullptr)
	remote_add_inferior (!remote_multi_process_p (), ptid.pid,
			     remote_query_attached (ptid.pid));
      if (remote_state.starting_up)
	thread_add_silent (ptid);
      else
	thread_add (ptid);
    }
  set_executing (ptid, running);
  set_running (ptid, running);
}

/* Add the current inferior and its main thread, from REPLY when given.  */
static void
remote_add_current_inferior_and_thread (const char *reply)
{
  inferior_ptid = null_ptid;
  struct ptid ptid = remote_current_thread (reply, magic_null_ptid);
  remote_thread_ptid_check (ptid);
  int fake_pid_p = !remote_multi_process_p ();
  if (thread_id_equal (ptid, magic_null_ptid))
    fake_pid_p = 1;
  inferior_ptid = ptid;
  remote_add_inferior (fake_pid_p, ptid.pid, remote_query_attached (ptid.pid));
  thread_add_silent (ptid);
}

/* What the remote target keeps of a thread: the core it last ran on and
   the stub's description from the threads document.  */
struct remote_thread_info
{
  int core = -1;
  std::string extra;
};

static void
remote_thread_info_free (void *p)
{
  delete (struct remote_thread_info *) p;
}

/* The private data of the known thread PTID, made on first use.  */
static struct remote_thread_info *
demand_private_info (struct ptid ptid)
{
  struct thread_record *tp = thread_by_ptid (ptid);
  if (tp == nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s", "info");
  if (tp->private_data == nullptr)
    {
      tp->private_data = new remote_thread_info;
      tp->private_dtor = remote_thread_info_free;
    }
  return (struct remote_thread_info *) tp->private_data;
}

/* The threads document, as its elements are read.  */
struct threads_parsing
{
  std::vector<std::pair<struct ptid, remote_thread_info>> threads;
};

/* A <thread> element of the threads document: its identity and its
   optional core, appended to USER_DATA's threads.  A bad identity is an
   error of the document.  */
static void
threads_start_thread (struct xml_parser_state *parser,
		      const struct xml_element_rule *, void *user_data,
		      xml_value_vector &attributes)
{
  auto *data = (struct threads_parsing *) user_data;
  const char *id
    = (const char *) xml_attribute_lookup (attributes, "id")->value;
  const char *end;
  struct ptid ptid = remote_ptid_read (id, &end);
  if (end == id || *end != '\0')
    xml_parser_error (parser, "Invalid thread identity \"%s\"", id);
  remote_thread_info info;
  if (const struct kez_xml_value_s *core
      = xml_attribute_lookup (attributes, "core"))
    info.core = (int) *(ULONGEST *) core->value;
  data->threads.emplace_back (ptid, std::move (info));
}

static void
threads_end_thread (struct xml_parser_state *, const struct xml_element_rule *,
		    void *user_data, const char *body_text)
{
  auto *data = (struct threads_parsing *) user_data;
  if (body_text != nullptr && *body_text != '\0')
    data->threads.back ().second.extra = body_text;
}

static const struct xml_attribute_rule thread_attributes[] = {
  { "id", 0, nullptr, nullptr },
  { "core", XML_ATTRIBUTE_OPTIONAL, xml_attr_number, nullptr },
  { nullptr, 0, nullptr, nullptr },
};

static const struct xml_element_rule thread_children[] = {
  { "thread", thread_attributes, nullptr,
    XML_ELEMENT_REPEATABLE | XML_ELEMENT_OPTIONAL, threads_start_thread,
    threads_end_thread },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

static const struct xml_element_rule threads_elements[] = {
  { "threads", nullptr, thread_children, 0, nullptr, nullptr },
  { nullptr, nullptr, nullptr, 0, nullptr, nullptr },
};

/* The threads of one update of the thread list, as the stub named them.  */
typedef std::set<std::tuple<int32_t, int32_t, int32_t>> listed_threads;

static int remote_stop_event_queued_for (struct ptid ptid);

/* After the stub listed its threads whole (LISTED): the threads it no
   longer names are gone, each reported.  A process of which it named no
   thread keeps its threads (its end is still to be reported), and so does
   a thread whose stop waits in the queue.  */
static void
remote_threads_prune_unlisted (const listed_threads &listed)
{
  std::set<int32_t> processes;
  for (const auto &t : listed)
    processes.insert (std::get<0> (t));
  std::vector<struct ptid> gone;
  for (struct thread_record *tp = thread_list; tp != nullptr; tp = tp->next)
    if (tp->state != THREAD_EXITED && tp->ptid.lwp != 0
	&& !thread_id_equal (tp->ptid, magic_null_ptid)
	&& processes.count (tp->ptid.pid) != 0
	&& listed.count ({ tp->ptid.pid, tp->ptid.lwp, tp->ptid.tid }) == 0
	&& !remote_stop_event_queued_for (tp->ptid))
      gone.push_back (tp->ptid);
  for (const struct ptid &ptid : gone)
    thread_delete (ptid);
}

/* The thread list from the stub's threads document; false when the stub
   does not offer it.  */
static bool
remote_threads_from_document (void)
{
  if (packet_support_of (PACKET_qXfer_threads) == PACKET_DISABLE)
    return false;
  char *document = target_read_object_text (&current_target,
					    TARGET_OBJECT_THREADS, nullptr);
  if (document == nullptr)
    return packet_support_of (PACKET_qXfer_threads) == PACKET_ENABLE;
  struct threads_parsing data;
  int status = xml_parse_document ("threads", "threads.dtd", threads_elements,
				   document, &data);
  free (document);
  if (status != 0)
    return true;
  listed_threads listed;
  for (auto &t : data.threads)
    {
      if (thread_id_equal (t.first, null_ptid))
	continue;
      listed.insert ({ t.first.pid, t.first.lwp, t.first.tid });
      remote_notice_new_inferior (t.first, remote_state.non_stop);
      struct remote_thread_info *info = demand_private_info (t.first);
      info->core = t.second.core;
      info->extra = std::move (t.second.extra);
    }
  remote_threads_prune_unlisted (listed);
  return true;
}

/* A thread reference of the older queries: 8 bytes, the thread id in
   the last four, big-endian, as 16 hex digits.  */
static std::string
thread_reference_write (long lwp)
{
  return string_printf ("00000000%08lx", (unsigned long) lwp & 0xffffffffUL);
}

static long
thread_reference_read (const char *p)
{
  unsigned long id = 0;
  for (int i = 8; i < 16; i++)
    id = (id << 4) | (unsigned long) hex_digit_value (p[i]);
  return (long) id;
}

static bool
hex_digits_p (const char *p, size_t n)
{
  for (size_t i = 0; i < n; i++)
    if (!isxdigit ((unsigned char) p[i]))
      return false;
  return true;
}

/* The thread list through the oldest query, "qL".  */
static void
remote_threads_from_list_query (void)
{
  long packet_size = get_remote_packet_size ();
  int max_count = packet_size <= 538 ? (int) (packet_size / 16 - 2) : 32;
  if (max_count > 255)
    max_count = 255;
  std::string next = thread_reference_write (0);
  int pid = remote_current_pid ();
  for (int loop = 0;; loop++)
    {
      if (loop >= 1001)
	{
	  emit_warning ("Remote fetch threadlist -infinite loop-.");
	  return;
	}
      std::string packet
	= string_printf ("qL%1x%02x", loop == 0 ? 1 : 0, max_count) + next;
      putpkt (packet.c_str ());
      packet_receive (0);
      std::string reply = remote_buffer ();
      if (reply.empty ())
	return;
      if (reply.size () < 2 + 2 + 1 + 16
	  || !hex_digits_p (reply.c_str () + 2, 2 + 1 + 16))
	{
	  emit_warning ("RMT ERROR : failed to get remote thread list.");
	  return;
	}
      const char *p = reply.c_str () + 2;
      int count = hex_digit_value (p[0]) * 16 + hex_digit_value (p[1]);
      int done = hex_digit_value (p[2]);
      p += 3 + 16;
      std::vector<long> ids;
      for (int i = 0; i < count && strlen (p) >= 16 && hex_digits_p (p, 16);
	   i++, p += 16)
	ids.push_back (thread_reference_read (p));
      if (ids.empty () && !done)
	{
	  emit_warning ("RMT ERROR : failed to get remote thread list.");
	  return;
	}
      if ((int) ids.size () > max_count)
	{
	  emit_warning ("RMT ERROR: threadlist response longer than "
			"requested.");
	  return;
	}
      for (long id : ids)
	{
	  struct ptid ptid = thread_id_make (pid, (int) id, 0);
	  if (!ptid_in_thread_list (ptid))
	    remote_notice_new_inferior (ptid, 0);
	}
      if (!ids.empty ())
	next = thread_reference_write (ids.back ());
      if (done)
	return;
    }
}

/* The most threads one update of the thread list takes from the stub.  */
static const long remote_thread_list_limit = 100000;

[[noreturn]] static void
remote_thread_list_too_long (void)
{
  raise_error ("Remote thread list is longer than %ld threads.",
	       remote_thread_list_limit);
}

/* Bring the thread list up to date from the stub: its threads document,
   else "qfThreadInfo"/"qsThreadInfo", else in all-stop mode "qL", which
   is then used from now on.  Adds the threads it names and, from a whole
   list, deletes those it no longer names.  Errors
   when not connected, past remote_thread_list_limit entries or when a
   thread is listed twice in one update.  */
static void
remote_find_new_threads (struct target_vector *)
{
  if (remote_state.remote_desc == nullptr)
    raise_error ("Command can only be used when connected to the remote "
		 "target.");
  if (remote_threads_from_document ())
    return;
  if (remote_state.use_threadinfo_query)
    {
      putpkt ("qfThreadInfo");
      packet_receive (0);
      std::string reply = remote_buffer ();
      if (!reply.empty ())
	{
	  /* Entries count against the bound, and every reply as one at
	     least, so that replies that name no thread end as a list that
	     never runs out of threads does.  */
	  long listed = 0;
	  /* A thread named again in the same update means the stub lists
	     its threads round and round: the list would never end.  */
	  listed_threads seen;
	  while (reply[0] == 'm')
	    {
	      const char *p = reply.c_str () + 1;
	      if (++listed > remote_thread_list_limit)
		remote_thread_list_too_long ();
	      while (*p != '\0')
		{
		  const char *end;
		  struct ptid ptid = remote_ptid_read (p, &end);
		  if (end == p)
		    break;
		  if (p != reply.c_str () + 1
		      && ++listed > remote_thread_list_limit)
		    remote_thread_list_too_long ();
		  if (!seen.insert ({ ptid.pid, ptid.lwp, ptid.tid }).second)
		    raise_error ("Remote thread list names thread %s again.",
				 remote_ptid_write (ptid).c_str ());
		  if (!thread_id_equal (ptid, null_ptid))
		    remote_notice_new_inferior (ptid, remote_state.non_stop);
		  p = end;
		  if (*p == ',')
		    p++;
		  else
		    break;
		}
	      putpkt ("qsThreadInfo");
	      packet_receive (0);
	      reply = remote_buffer ();
	    }
	  remote_threads_prune_unlisted (seen);
	  return;
	}
    }
  if (remote_state.non_stop)
    return;
  remote_state.use_threadinfo_query = 0;
  remote_threads_from_list_query ();
}

static int
remote_core_of_thread (struct target_vector *, struct ptid ptid)
{
  struct thread_record *tp = thread_by_ptid (ptid);
  if (tp == nullptr || tp->private_data == nullptr)
    return -1;
  return ((struct remote_thread_info *) tp->private_data)->core;
}

static int
remote_thread_alive (struct target_vector *, struct ptid ptid)
{
  if (thread_id_equal (ptid, magic_null_ptid))
    return 1;
  if (ptid.pid != 0 && ptid.lwp == 0)
    return 1;
  std::string packet = "T" + remote_ptid_write (ptid);
  putpkt (packet.c_str ());
  packet_receive (0);
  const char *buf = remote_buffer ();
  return buf[0] == 'O' && buf[1] == 'K';
}

/* PTID for display, in a static buffer the next call overwrites: a
   process, the fake main thread, or a thread, with its process when the
   extended target speaks of several.  */
static char *
remote_pid_to_str (struct target_vector *, struct ptid ptid)
{
  static char buf[64];
  if (thread_id_equal (ptid, null_ptid)
      || (ptid.lwp == 0 && remote_multi_process_p ()))
    {
      xsnprintf (buf, sizeof buf, "process %d", ptid.pid);
      return buf;
    }
  if (ptid.lwp == 0)
    return (char *) "Remote target";
  if (thread_id_equal (ptid, magic_null_ptid))
    return (char *) "Thread <main>";
  if (remote_state.extended && remote_multi_process_p ())
    xsnprintf (buf, sizeof buf, "Thread %d.%ld", ptid.pid, (long) ptid.lwp);
  else
    xsnprintf (buf, sizeof buf, "Thread %ld", (long) ptid.lwp);
  return buf;
}

/* The oldest thread description query, "qP": the thread's name, state
   and priority texts written into DISPLAY (SIZE bytes), or null.  */
static char *
remote_thread_info_query (struct ptid ptid, char *display, size_t size)
{
  enum
  {
    TAG_THREADID = 1,
    TAG_EXISTS = 2,
    TAG_DISPLAY = 4,
    TAG_THREADNAME = 8,
    TAG_MOREDISPLAY = 16,
    ALL_TAGS = 0x1f,
  };
  std::string packet = string_printf ("qP%08x", (unsigned) ALL_TAGS)
		       + thread_reference_write (ptid.lwp);
  putpkt (packet.c_str ());
  packet_receive (0);
  std::string reply = remote_buffer ();
  if (reply.size () < 2 + 8 + 16 || !hex_digits_p (reply.c_str () + 2, 8 + 16))
    return nullptr;
  const char *p = reply.c_str () + 2;
  unsigned long mode = strtoul (std::string (p, 8).c_str (), nullptr, 16);
  p += 8 + 16;
  if (mode == 0)
    {
      emit_warning ("Incomplete response to threadinfo request.");
      return nullptr;
    }
  bool exists = false;
  std::string name, state, more;
  while (mode != 0 && *p != '\0')
    {
      if (strlen (p) < 10 || !hex_digits_p (p, 10))
	break;
      unsigned long tag = strtoul (std::string (p, 8).c_str (), nullptr, 16);
      size_t length
	= (size_t) (hex_digit_value (p[8]) * 16 + hex_digit_value (p[9]));
      p += 10;
      if ((tag & mode) == 0)
	{
	  emit_warning ("ERROR RMT: threadinfo tag mismatch.");
	  return nullptr;
	}
      length = std::min (length, strlen (p));
      std::string value (p, length);
      p += length;
      switch (tag)
	{
	case TAG_THREADID:
	  if (length != 16)
	    {
	      emit_warning ("ERROR RMT: length of threadid is not 16.");
	      return nullptr;
	    }
	  break;
	case TAG_EXISTS:
	  if (length > 8)
	    {
	      emit_warning ("ERROR RMT: 'exists' length too long.");
	      return nullptr;
	    }
	  exists = strtoul (value.c_str (), nullptr, 16) != 0;
	  break;
	case TAG_DISPLAY:
	  state = value.substr (0, 255);
	  break;
	case TAG_THREADNAME:
	  name = value.substr (0, 31);
	  break;
	case TAG_MOREDISPLAY:
	  more = value.substr (0, 255);
	  break;
	default:
	  emit_warning ("ERROR RMT: unknown thread info tag.");
	  mode = 0;
	  continue;
	}
      mode &= ~tag;
    }
  if (!exists)
    return nullptr;
  std::string answer;
  if (!name.empty ())
    answer += " Name: " + name + ",";
  if (!state.empty ())
    answer += " State: " + state + ",";
  if (!more.empty ())
    answer += " Priority: " + more;
  if (!answer.empty () && answer.back () == ',')
    answer.back () = ' ';
  if (answer.empty ())
    return nullptr;
  xsnprintf (display, size, "%s", answer.c_str ());
  return display;
}

/* The stub's description of TP, in a static buffer cut at 99 bytes, or
   null: from the threads document when the stub offers one, else
   "qThreadExtraInfo", and "qP" for good once that is answered empty.
   Null for the fake main thread and a process-only identity.  */
static char *
remote_extra_thread_info (struct target_vector *, struct thread_record *tp)
{
  static char display[100];
  if (remote_state.remote_desc == nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "remote_threads_extra_info");
  if (thread_id_equal (tp->ptid, magic_null_ptid)
      || (tp->ptid.pid != 0 && tp->ptid.lwp == 0))
    return nullptr;
  if (packet_support_of (PACKET_qXfer_threads) == PACKET_ENABLE)
    {
      auto *info = (struct remote_thread_info *) tp->private_data;
      if (info == nullptr || info->extra.empty ())
	return nullptr;
      xsnprintf (display, sizeof display, "%s", info->extra.c_str ());
      return display;
    }
  if (!remote_state.use_threadextra_query)
    return remote_thread_info_query (tp->ptid, display, sizeof display);
  std::string packet = "qThreadExtraInfo," + remote_ptid_write (tp->ptid);
  putpkt (packet.c_str ());
  packet_receive (0);
  const char *buf = remote_buffer ();
  if (buf[0] == '\0')
    {
      remote_state.use_threadextra_query = 0;
      return remote_thread_info_query (tp->ptid, display, sizeof display);
    }
  size_t n = 0;
  for (const char *p = buf;
       p[0] != '\0' && p[1] != '\0' && n < sizeof display - 1; p += 2)
    {
      if (!isxdigit ((unsigned char) p[0]) || !isxdigit ((unsigned char) p[1]))
	break;
      display[n++]
	= (char) ((hex_digit_value (p[0]) << 4) | hex_digit_value (p[1]));
    }
  display[n] = '\0';
  return n > 0 ? display : nullptr;
}

/* ------------------------------------------------------------------ */
/* Stop replies.  */

struct stop_reply
{
  struct ptid ptid = null_ptid;
  struct target_waitstatus ws
  {
  };
  std::vector<std::pair<int, std::vector<kez_byte>>> regs;
  int stopped_by_watchpoint = 0;
  CORE_ADDR watch_data_address = 0;
  int core = -1;
};

/* The signal of a "T" or "S" reply: its two hex digits.  The wire
   carries the debugger's own signal numbers, not the host's.  */
static int
stop_reply_signal (const char *buf)
{
  int sig = 0;
  if (isxdigit ((unsigned char) buf[1]) && isxdigit ((unsigned char) buf[2]))
    sig = (hex_digit_value (buf[1]) << 4) | hex_digit_value (buf[2]);
  return sig < KEZ_SIGNAL_COUNT ? sig : KEZ_SIGNAL_UNKNOWN;
}

/* Parse the stop reply BUF into EVENT, which is fresh: "T" with its
   register values (by the current architecture's layout) and fields,
   "S", and "W"/"X" of the current or the named process; any other
   leaves the kind TARGET_WAITKIND_IGNORE.  Errors on a malformed reply
   or an unknown register; a value cut short is dropped with a warning.  */
static void
remote_parse_stop_reply (const char *buf, struct stop_reply *event)
{
  event->ws.kind = TARGET_WAITKIND_IGNORE;
  event->ws.value.integer = 0;
  struct kezarch *arch = target_kezarch_if_any ();
  switch (buf[0])
    {
    case 'T':
      {
	/* The fields start after the two digits of the signal; a reply
	   cut short has none (and what follows its end in the buffer is
	   no part of it).  */
	const char *p = buf + strnlen (buf, 3);
	while (*p != '\0')
	  {
	    const char *colon = strchr (p, ':');
	    uint64_t pnum = 0;
	    const char *after_num = hex_number_parse (p, &pnum);
	    int is_register = after_num != p && strncmp (p, "awatch", 6) != 0
			      && strncmp (p, "core", 4) != 0;
	    if (is_register && *after_num == ':')
	      {
		if (arch == nullptr)
		  raise_error ("Remote sent bad register number %s: %s\n"
			       "Packet: '%s'\n",
			       string_printf ("0x%lx", (long) pnum).c_str (),
			       p, buf);
		struct remote_arch_layout *layout
		  = remote_arch_layout_get (arch);
		struct packet_reg *reg = packet_reg_from_pnum (layout, pnum);
		if (reg == nullptr)
		  raise_error ("Remote sent bad register number %s: %s\n"
			       "Packet: '%s'\n",
			       string_printf ("0x%lx", (long) pnum).c_str (),
			       p, buf);
		int size = register_size (arch, reg->regnum);
		std::vector<kez_byte> value (size);
		p = after_num + 1;
		int got = 0;
		while (got < size && isxdigit ((unsigned char) p[0])
		       && isxdigit ((unsigned char) p[1]))
		  {
		    value[got++]
		      = (hex_digit_value (p[0]) << 4) | hex_digit_value (p[1]);
		    p += 2;
		  }
		if (got < size)
		  emit_warning ("Remote reply is too short: %s", buf);
		else
		  event->regs.emplace_back (reg->regnum, std::move (value));
	      }
	    else if (is_register && *after_num != ':')
	      raise_error ("Malformed packet(b) (missing colon): %s\n"
			   "Packet: '%s'\n",
			   p, buf);
	    else
	      {
		if (colon == nullptr)
		  raise_error ("Malformed packet(a) (missing colon): %s\n"
			       "Packet: '%s'\n",
			       p, buf);
		std::string name (p, colon - p);
		p = colon + 1;
		if (name == "thread")
		  event->ptid = remote_ptid_read (p, &p);
		else if (name == "watch" || name == "rwatch"
			 || name == "awatch")
		  {
		    uint64_t addr = 0;
		    p = hex_number_parse (p, &addr);
		    event->stopped_by_watchpoint = 1;
		    event->watch_data_address = addr;
		  }
		else if (name == "library")
		  {
		    event->ws.kind = TARGET_WAITKIND_LOADED;
		    const char *semi = strchr (p, ';');
		    p = semi != nullptr ? semi : p + strlen (p);
		  }
		else if (name == "replaylog")
		  {
		    event->ws.kind = TARGET_WAITKIND_NO_HISTORY;
		    const char *semi = strchr (p, ';');
		    p = semi != nullptr ? semi : p + strlen (p);
		  }
		else if (name == "core")
		  {
		    uint64_t core = 0;
		    p = hex_number_parse (p, &core);
		    event->core = (int) core;
		  }
		else
		  {
		    const char *semi = strchr (p, ';');
		    p = semi != nullptr ? semi : p + strlen (p);
		  }
	      }
	    if (*p != ';')
	      raise_error ("Remote register badly formatted: %s\nhere: %s",
			   buf, p);
	    p++;
	  }
	if (event->ws.kind == TARGET_WAITKIND_IGNORE)
	  {
	    event->ws.kind = TARGET_WAITKIND_STOPPED;
	    event->ws.value.sig = stop_reply_signal (buf);
	  }
	break;
      }
    case 'S':
      event->ws.kind = TARGET_WAITKIND_STOPPED;
      event->ws.value.sig = stop_reply_signal (buf);
      break;
    case 'W':
    case 'X':
      {
	uint64_t value = 0;
	const char *p = hex_number_parse (buf + 1, &value);
	if (buf[0] == 'W')
	  {
	    event->ws.kind = TARGET_WAITKIND_EXITED;
	    event->ws.value.integer = (int) value;
	  }
	else
	  {
	    event->ws.kind = TARGET_WAITKIND_SIGNALLED;
	    event->ws.value.sig
	      = value < KEZ_SIGNAL_COUNT ? (int) value : KEZ_SIGNAL_UNKNOWN;
	  }
	int pid = inferior_ptid.pid;
	if (*p == ';')
	  {
	    p++;
	    if (*p == '\0')
	      ;
	    else if (strncmp (p, "process:", 8) == 0)
	      {
		uint64_t upid = 0;
		const char *end = hex_number_parse (p + 8, &upid);
		if (*end != '\0' && *end != ';')
		  raise_error ("unknown stop reply packet: %s", buf);
		pid = (int) upid;
	      }
	    else
	      raise_error ("unknown stop reply packet: %s", buf);
	  }
	else if (*p != '\0')
	  raise_error ("unknown stop reply packet: %s", buf);
	event->ptid = thread_id_from_pid (pid);
	break;
      }
    default:
      break;
    }
}

/* Set STATUS from EVENT and return its thread (the current one when it
   names none).  Unless the process ended: notes the thread (adding it
   when new) and its core, supplies the registers EVENT carried to its
   register cache, and records the watchpoint stop.  */
static struct ptid
remote_process_stop_reply (struct stop_reply *event,
			   struct target_waitstatus *status)
{
  struct ptid ptid = event->ptid;
  *status = event->ws;
  if (thread_id_equal (ptid, null_ptid))
    ptid = inferior_ptid;
  if (status->kind != TARGET_WAITKIND_EXITED
      && status->kind != TARGET_WAITKIND_SIGNALLED)
    {
      remote_notice_new_inferior (ptid, 0);
      if (event->core != -1 && thread_by_ptid (ptid) != nullptr)
	demand_private_info (ptid)->core = event->core;
      if (!event->regs.empty ())
	{
	  struct regcache *regcache = regcache_for_ptid (ptid);
	  for (auto &r : event->regs)
	    regcache_raw_supply (regcache, r.first, r.second.data ());
	}
      remote_state.remote_stopped_by_watchpoint_p
	= event->stopped_by_watchpoint;
      remote_state.remote_watch_data_address = event->watch_data_address;
    }
  return ptid;
}

/* The parser, for tests.  */
void
remote_stop_reply_parse_for_test (const char *text, int *kind, int *value,
				  struct ptid *ptid, int *nregs, int *core,
				  CORE_ADDR *watch)
{
  struct stop_reply event;
  remote_parse_stop_reply (text, &event);
  *kind = event.ws.kind;
  *value = event.ws.value.integer;
  *ptid = event.ptid;
  *nregs = (int) event.regs.size ();
  *core = event.core;
  *watch = event.stopped_by_watchpoint ? event.watch_data_address : 0;
}

/* ------------------------------------------------------------------ */
/* Stop events in non-stop mode.  */

/* Stop events the stub reported and the client acknowledged, waiting for
   a wait to take them.  */
static std::deque<struct stop_reply> stop_reply_queue;

/* The asynchronous handler of the inferior events, while the remote
   target runs asynchronously, and the event-loop handler that calls it
   while stop events wait in the queue.  */
static target_async_callback_ftype *remote_async_callback;
static void *remote_async_context;
static struct async_event_handler *remote_queue_events;

static void
remote_queue_events_ready (void *)
{
  if (remote_async_callback != nullptr)
    remote_async_callback (0, remote_async_context);
}

static void
remote_serial_ready (struct serial_device *, void *)
{
  remote_queue_events_ready (nullptr);
}

/* Let the event loop ask for the queued stop events again.  */
static void
remote_queue_events_mark (void)
{
  if (remote_queue_events != nullptr && !stop_reply_queue.empty ())
    async_event_handler_mark (remote_queue_events);
}

void
remote_notification_events_mark (void)
{
  if (remote_queue_events != nullptr)
    async_event_handler_mark (remote_queue_events);
}

/* Parse TEXT, a stop event of non-stop mode, onto the queue; an event
   that names no thread is DEFAULT_PTID's when that is not null.  */
static void
remote_stop_event_enqueue (const char *text,
			   struct ptid default_ptid = null_ptid)
{
  struct stop_reply event;
  remote_parse_stop_reply (text, &event);
  if (event.ws.kind == TARGET_WAITKIND_IGNORE)
    raise_error ("Unknown stop reply");
  if (thread_id_equal (event.ptid, null_ptid))
    event.ptid = default_ptid;
  if (thread_id_equal (event.ptid, null_ptid))
    raise_error ("No process or thread specified in stop reply: %s", text);
  stop_reply_queue.push_back (std::move (event));
}

/* Acknowledge the stop event FIRST and every further one the stub holds
   ("vStopped" until it answers "OK"), queueing each.  */
static void
remote_stop_events_fetch (const std::string &first)
{
  if (notif_debug)
    {
      stream_printf (stdlog_stream, "notif: parse 'Stop'\n");
      stream_printf (stdlog_stream,
		     "notif: process: 'Stop' ack pending event\n");
    }
  remote_stop_event_enqueue (first.c_str ());
  while (1)
    {
      putpkt ("vStopped");
      packet_receive (0);
      std::string reply = remote_buffer ();
      if (reply == "OK")
	break;
      if (notif_debug)
	stream_printf (stdlog_stream, "notif: ack 'vStopped'\n");
      remote_stop_event_enqueue (reply.c_str ());
    }
}

/* Take the "Stop" notifications received so far, with the events the
   stub queued behind them.  */
static void
remote_stop_notifications_process (void)
{
  while (remote_pending_notification_count () > 0)
    {
      std::string text = remote_pending_notification_take ();
      if (text.compare (0, 5, "Stop:") == 0)
	remote_stop_events_fetch (text.substr (5));
    }
}

/* The first queued stop event of a thread PTID matches, removed from
   the queue into EVENT; whether there was one.  */
static int
remote_stop_event_take (struct ptid ptid, struct stop_reply *event)
{
  for (auto it = stop_reply_queue.begin (); it != stop_reply_queue.end ();
       ++it)
    if (thread_id_matches (it->ptid, ptid))
      {
	if (notif_debug)
	  stream_printf (stdlog_stream,
			 "notif: discard queued event: 'Stop' in %s\n",
			 target_ptid_to_string (ptid));
	*event = std::move (*it);
	stop_reply_queue.erase (it);
	return 1;
      }
  return 0;
}

/* Whether a stop event of exactly PTID waits in the queue.  */
static int
remote_stop_event_queued_for (struct ptid ptid)
{
  for (const struct stop_reply &event : stop_reply_queue)
    if (thread_id_equal (event.ptid, ptid))
      return 1;
  return 0;
}

/* Forget the queued stop events of process PID (every process when -1).  */
static void
remote_stop_events_discard (int pid)
{
  for (auto it = stop_reply_queue.begin (); it != stop_reply_queue.end ();)
    if (pid == -1 || it->ptid.pid == pid)
      it = stop_reply_queue.erase (it);
    else
      ++it;
}

static int
remote_can_async_p (struct target_vector *)
{
  return target_async_permitted && remote_state.remote_desc != nullptr
	 && serial_supports_async (remote_state.remote_desc);
}

static int
remote_is_async_p (struct target_vector *self)
{
  return remote_can_async_p (self)
	 && serial_is_async (remote_state.remote_desc);
}

/* Have the connection's input and the queued stop events call CALLBACK
   with CONTEXT; a null CALLBACK stops that.  Does nothing when not
   connected or when the connection cannot run asynchronously.  */
static void
remote_async (struct target_vector *self,
	      target_async_callback_ftype *callback, void *context)
{
  if (remote_state.remote_desc == nullptr)
    return;
  if (callback != nullptr && !remote_can_async_p (self))
    return;
  remote_async_callback = callback;
  remote_async_context = context;
  serial_set_async_handler (
    remote_state.remote_desc,
    callback != nullptr ? remote_serial_ready : nullptr, nullptr);
  remote_state.async_active = callback != nullptr;
  if (callback != nullptr)
    remote_queue_events_mark ();
}

static int
remote_supports_non_stop (struct target_vector *)
{
  return 1;
}

/* The thread of an Ada task: the stub names threads by their
   light-weight process.  */
static struct ptid
remote_ada_task_ptid (struct target_vector *, long lwp, long)
{
  return thread_id_make (inferior_ptid.pid, (int) lwp, 0);
}

/* A packet that is not a notification while the program runs in
   non-stop mode.  */
static void
remote_unexpected_reply (const char *reply)
{
  if (reply[0] == 'E')
    emit_warning ("Remote failure reply: %s", reply);
  else if (reply[0] == 'O')
    remote_console_output (reply + 1);
  else
    emit_warning ("Invalid remote reply: %s", reply);
}

static void remote_wait_for_input (void);

/* The wait of non-stop mode: the stop events come as notifications,
   which are acknowledged and queued; the first queued event of PTID is
   the answer.  */
static struct ptid
remote_wait_non_stop (struct ptid ptid, struct target_waitstatus *status,
		      int options)
{
  /* Marks the reading of what arrived before a wait for input that
     follows it.  */
  struct draining_guard
  {
    int saved = remote_state.draining_for_wait;
    explicit draining_guard (bool waits)
    {
      if (waits)
	remote_state.draining_for_wait = 1;
    }
    ~draining_guard ()
    {
      remote_state.draining_for_wait = saved;
    }
  };
  while (1)
    {
      /* Whatever already arrived, without waiting.  */
      int is_notif = 0;
      {
	draining_guard draining (!(options & TARGET_WNOHANG));
	while (getpkt_or_notif_sane_1 (0, 1, &is_notif) >= 0)
	  if (!is_notif)
	    remote_unexpected_reply (remote_buffer ());
      }
      remote_stop_notifications_process ();

      struct stop_reply event;
      if (remote_stop_event_take (ptid, &event))
	{
	  struct ptid result = remote_process_stop_reply (&event, status);
	  remote_queue_events_mark ();
	  return result;
	}
      if (options & TARGET_WNOHANG)
	{
	  status->kind = TARGET_WAITKIND_IGNORE;
	  status->value.integer = 0;
	  return minus_one_ptid;
	}
      remote_wait_for_input ();
      if (remote_pending_notification_count () == 0
	  && getpkt_or_notif_sane_1 (1, 1, &is_notif) >= 0 && !is_notif)
	remote_unexpected_reply (remote_buffer ());
    }
}

/* ------------------------------------------------------------------ */
/* Waiting.  */

/* Whether the stub sent something not read yet.  */
static int
remote_input_ready (void)
{
  struct serial_device *dev = remote_state.remote_desc;
  if (dev == nullptr || dev->bufcnt != 0 || dev->fd < 0)
    return 1;
  struct pollfd pfd = { dev->fd, POLLIN, 0 };
  return poll (&pfd, 1, 0) != 0;
}

/* Wait until the stub sends something, turning the user's interrupts
   into the interrupt sequence: the first stops the program, the second
   offers to give up.  */
static void
remote_wait_for_input (void)
{
  int interrupts = 0;
  int waited_ms = 0;
  while (1)
    {
      if (remote_state.resume_interrupted)
	{
	  /* The interrupt held while the resume was answered.  */
	  remote_state.resume_interrupted = 0;
	  interrupts++;
	  remote_log_line ("async_remote_interrupt called\n");
	  current_target.to_stop (&current_target, inferior_ptid);
	}
      struct serial_device *dev = remote_state.remote_desc;
      if (dev == nullptr || dev->bufcnt != 0 || dev->fd < 0)
	return;
      /* Stopping a thread in non-stop mode may have brought its stop
	 notification along with the reply.  */
      if (remote_state.non_stop && remote_pending_notification_count () > 0)
	return;
      struct pollfd pfd = { dev->fd, POLLIN, 0 };
      int n = poll (&pfd, 1, 100);
      if (n > 0 || (n < 0 && errno != EINTR))
	return;
      waited_ms += 100;
      if (watchdog > 0 && waited_ms >= watchdog * 1000)
	return;
      held_step_over_notice ();
      if (sync_quit_force_pending)
	{
	  /* A termination signal ends the session without waiting for a
	     stub that may never answer.  */
	  remote_state.waiting_for_stop = 0;
	  remote_target_connection_lost ();
	  raise_quit ();
	}
      if (!quit_requested ())
	continue;
      quit_flag_clear ();
      if (interrupts++ == 0)
	{
	  remote_log_line ("async_remote_interrupt called\n");
	  current_target.to_stop (&current_target, inferior_ptid);
	  continue;
	}
      if (remote_interrupt_again_ignored ())
	continue;
      remote_log_line ("async_remote_interrupt_twice called\n");
      target_terminal_ours ();
      if (ask_user ("Interrupted while waiting for the program.\n"
		    "Give up (and stop debugging it)? "))
	{
	  remote_target_connection_lost ();
	  raise_quit ();
	}
      target_terminal_inferior ();
    }
}

/* Wait for the stop of PTID (non-stop mode) or of the program resumed
   last, or take the stop the start-up or "run" left, into STATUS;
   returns its thread.  Console output and file requests are served
   meanwhile; with OPTIONS, a wait that would go on returns
   minus_one_ptid.  Errors, dropping the connection, on a missing stop.  */
static struct ptid
remote_wait (struct target_vector *, struct ptid ptid,
	     struct target_waitstatus *status, int options)
{
  if (remote_state.non_stop)
    return remote_wait_non_stop (ptid, status, options);
  while (1)
    {
      status->kind = TARGET_WAITKIND_IGNORE;
      status->value.integer = 0;
      std::string reply;
      bool cached = remote_state.cached_stop != 0;
      if (cached)
	{
	  remote_state.cached_stop = 0;
	  reply = remote_pending_stop_text.empty () ? remote_buffer ()
						    : remote_pending_stop_text;
	  remote_pending_stop_text.clear ();
	}
      else
	{
	  /* The event loop asks without waiting: a stop that has not
	     arrived yet is reported when it does.  */
	  bool bounded = remote_state.stop_reply_missing != 0;
	  if ((options & TARGET_WNOHANG) && !bounded && !remote_input_ready ())
	    return minus_one_ptid;
	  int is_notif = 0;
	  if (!bounded)
	    remote_wait_for_input ();
	  int n = getpkt_or_notif_sane_1 (bounded ? 0 : 1, 0, &is_notif);
	  if (n < 0 && bounded)
	    {
	      remote_state.stop_reply_missing = 0;
	      remote_target_connection_lost ();
	      error_throw (ERR_TARGET_CLOSED,
			   "The remote target sent no stop reply.  Target "
			   "detached.");
	    }
	  if (n < 0)
	    {
	      if (options != 0)
		return minus_one_ptid;
	      continue;
	    }
	  if (is_notif)
	    return minus_one_ptid;
	  reply = remote_buffer ();
	}

      remote_state.remote_stopped_by_watchpoint_p = 0;
      remote_state.waiting_for_stop = 0;
      /* The stub may have taken the interrupt sequence only after the
	 program had stopped, and forgets it as it resumes the program:
	 when this stop is none for an interrupt, the interrupt is held
	 for the program's next run within the command (a stop reported
	 to the user forgets it).  */
      bool interrupt_unanswered = false;
      if (reply[0] != 'F' && reply[0] != 'O')
	{
	  interrupt_unanswered = remote_state.ctrlc_pending != 0;
	  remote_state.ctrlc_pending = 0;
	}

      struct stop_reply event;
      switch (reply[0])
	{
	case 'E':
	  remote_state.stop_reply_missing = 0;
	  emit_warning ("Remote failure reply: %s", reply.c_str ());
	  status->kind = TARGET_WAITKIND_STOPPED;
	  status->value.sig = 0;
	  break;
	case 'F':
	  remote_fileio_request (reply.c_str (), remote_state.ctrlc_pending);
	  remote_state.ctrlc_pending = 0;
	  break;
	case 'T':
	case 'S':
	case 'X':
	case 'W':
	  remote_state.stop_reply_missing = 0;
	  remote_parse_stop_reply (reply.c_str (), &event);
	  if (interrupt_unanswered && event.ws.kind == TARGET_WAITKIND_STOPPED
	      && (event.ws.value.sig != KEZ_SIGNAL_INT || cached))
	    remote_state.resume_interrupted = 1;
	  {
	    struct ptid ptid = remote_process_stop_reply (&event, status);
	    if (status->kind == TARGET_WAITKIND_EXITED
		|| status->kind == TARGET_WAITKIND_SIGNALLED)
	      remote_state.general_thread = minus_one_ptid;
	    else
	      remote_state.general_thread = ptid;
	    return ptid;
	  }
	case 'O':
	  remote_console_output (reply.c_str () + 1);
	  remote_state.waiting_for_stop = 1;
	  break;
	case '\0':
	  if (remote_state.last_sent_signal != 0)
	    {
	      current_target.to_terminal_ours_for_output (&current_target);
	      stdout_printf ("Can't send signals to this remote system.  "
			     "%s not sent.\n",
			     signal_name (remote_state.last_sent_signal));
	      remote_state.last_sent_signal = 0;
	      target_terminal_inferior ();
	      putpkt (remote_state.last_sent_step ? "s" : "c");
	      remote_state.waiting_for_stop = 1;
	      cached = false;
	      break;
	    }
	  /* Fall through.  */
	default:
	  emit_warning ("Invalid remote reply: %s", reply.c_str ());
	  remote_state.waiting_for_stop = 1;
	  break;
	}
      /* What the stub answered without being resumed was no stop: no
	 other is coming.  */
      if (status->kind == TARGET_WAITKIND_IGNORE && cached)
	remote_state.stop_reply_missing = 1;
      if (remote_state.stop_reply_missing)
	continue;
      if (status->kind != TARGET_WAITKIND_IGNORE)
	{
	  remote_state.general_thread = inferior_ptid;
	  return inferior_ptid;
	}
      if (options != 0)
	return minus_one_ptid;
    }
}

/* ------------------------------------------------------------------ */
/* Resumption.  */

/* Ask the stub for its "vCont" actions, noting stop ("t") and range
   step ("r") in remote_state.  "vCont" counts as supported only when
   all of continue and step, with and without a signal, are there.  */
static void
remote_vcont_probe (void)
{
  putpkt ("vCont?");
  packet_receive (0);
  const char *buf = remote_buffer ();
  if (strncmp (buf, "vCont", 5) == 0)
    {
      int c = 0, C = 0, s = 0, S = 0;
      remote_state.vcont_t = 0;
      remote_state.vcont_r = 0;
      for (const char *p = buf + 5; *p == ';';)
	{
	  p++;
	  if (*p == 'c' && (p[1] == ';' || p[1] == '\0'))
	    c = 1;
	  else if (*p == 'C' && (p[1] == ';' || p[1] == '\0'))
	    C = 1;
	  else if (*p == 's' && (p[1] == ';' || p[1] == '\0'))
	    s = 1;
	  else if (*p == 'S' && (p[1] == ';' || p[1] == '\0'))
	    S = 1;
	  else if (*p == 't' && (p[1] == ';' || p[1] == '\0'))
	    remote_state.vcont_t = 1;
	  else if (*p == 'r' && (p[1] == ';' || p[1] == '\0'))
	    remote_state.vcont_r = 1;
	  p = strchr (p, ';');
	  if (p == nullptr)
	    break;
	}
      if (!(c && C && s && S))
	buf = "";
    }
  packet_ok (buf, &remote_protocol_packets[PACKET_vCont]);
}

/* Resume PTID with one "vCont": STEP or continue, with SIGGNAL when not
   0.  For all threads or a process, only the current thread steps or
   gets the signal, the rest continue.  In non-stop mode reads the "OK"
   (an error otherwise).  Returns 0, sending nothing, without "vCont".  */
static int
remote_vcont_resume (struct ptid ptid, int step, int siggnal)
{
  if (packet_support_of (PACKET_vCont) == PACKET_SUPPORT_UNKNOWN)
    remote_vcont_probe ();
  if (packet_support_of (PACKET_vCont) == PACKET_DISABLE)
    return 0;
  std::string packet = "vCont";
  std::string action;
  if (step && siggnal != 0)
    action = string_printf (";S%02x", siggnal);
  else if (step)
    action = ";s";
  else if (siggnal != 0)
    action = string_printf (";C%02x", siggnal);
  else
    action = ";c";
  if (thread_id_equal (ptid, magic_null_ptid)
      || thread_id_equal (inferior_ptid, magic_null_ptid))
    packet += action;
  else if (thread_id_equal (ptid, minus_one_ptid) || ptid.lwp == 0)
    {
      if (step || siggnal != 0)
	packet += action + ":" + remote_ptid_write (inferior_ptid);
      packet += ";c";
    }
  else
    packet += action + ":" + remote_ptid_write (ptid);
  putpkt (packet.c_str ());
  if (remote_state.non_stop)
    {
      /* The stops come later, as notifications.  An interrupt while the
	 answer is read stops the thread once it runs.  */
      struct resume_reply_guard
      {
	resume_reply_guard ()
	{
	  remote_state.resume_reply_pending = 1;
	  remote_state.resume_interrupted = 0;
	}
	~resume_reply_guard ()
	{
	  remote_state.resume_reply_pending = 0;
	}
      } guard;
      packet_receive (0);
      if (strcmp (remote_buffer (), "OK") != 0)
	raise_error ("Unexpected vCont reply in non-stop mode: %s",
		     remote_buffer ());
    }
  return 1;
}

static void
show_remote_exec_file (struct ui_file *file, int, struct cmd_list_element *,
		       const char *)
{
  stream_printf_paged (file, "The remote pathname for \"run\" is \"%s\".\n",
		       remote_exec_file != nullptr ? remote_exec_file : "");
}

/* "set remote range-stepping".  */
static int use_range_stepping = 1;

static void
set_range_stepping (char *, int, struct cmd_list_element *)
{
  if (!use_range_stepping || remote_state.remote_desc == nullptr)
    return;
  if (packet_support_of (PACKET_vCont) == PACKET_SUPPORT_UNKNOWN)
    remote_vcont_probe ();
  if (packet_support_of (PACKET_vCont) != PACKET_ENABLE
      || !remote_state.vcont_r)
    emit_warning ("Range stepping is not supported by the current target");
}

static void
show_range_stepping (struct ui_file *file, int, struct cmd_list_element *,
		     const char *value)
{
  stream_printf_paged (file,
		       "Debugger's willingness to use range stepping "
		       "is %s.\n",
		       value);
}

/* Resume PTID by STEP or continue with SIGGNAL: "vCont" when the stub
   has it, else "Hc" and a plain packet, or "bs"/"bc" backwards (with no
   signal).  Remembers the signal for a stub that refuses it.  In
   non-stop mode turns asynchronous handling on; in all-stop mode marks
   a stop reply as awaited.  */
static void
remote_resume (struct target_vector *, struct ptid ptid, int step, int siggnal)
{
  remote_state.last_sent_signal = siggnal;
  remote_state.last_sent_step = step;
  int reverse = execution_direction_get () != 0;
  if (reverse || !remote_vcont_resume (ptid, step, siggnal))
    {
      if (thread_id_equal (ptid, minus_one_ptid))
	stub_thread_select (any_thread_ptid, 0);
      else
	stub_thread_select (ptid, 0);
      std::string packet;
      if (reverse)
	{
	  if (siggnal != 0 && verbose_messages)
	    emit_warning (" - Can't pass signal %d to target in reverse: "
			  "ignored.",
			  siggnal);
	  if (packet_support_of (step ? PACKET_bs : PACKET_bc)
	      == PACKET_DISABLE)
	    raise_error (step ? "Remote reverse-step not supported."
			      : "Remote reverse-continue not supported.");
	  packet = step ? "bs" : "bc";
	}
      else if (siggnal != 0)
	packet = string_printf ("%c%02x", step ? 'S' : 'C', siggnal);
      else
	packet = step ? "s" : "c";
      putpkt (packet.c_str ());
    }
  if (remote_state.non_stop)
    {
      remote_async (nullptr, inferior_event_callback, nullptr);
      return;
    }
  remote_state.waiting_for_stop = 1;
  remote_state.stop_reply_missing = 0;
  remote_state.interrupted_since_resume = 0;
  if (remote_state.ctrlc_pending)
    {
      /* Asked for while run control handled an event of the running
	 program, with the program held: the stub forgets it as it
	 resumes the program, and it is sent again.  */
      remote_state.interrupted_since_resume = 1;
      interrupt_sequence_send ();
    }
}

/* ------------------------------------------------------------------ */
/* Descriptions guessed from the size of the "g" reply.  */

struct remote_g_packet_guess
{
  int bytes;
  const struct target_desc *tdesc;
  struct remote_g_packet_guess *next;
};

struct remote_g_packet_data
{
  struct remote_g_packet_guess *guesses;
};

static const struct kezarch_data_key *remote_g_packet_data_handle;

static void *
remote_g_packet_data_init (struct obstack *obstack)
{
  return obstack_zalloc_in (obstack, sizeof (struct remote_g_packet_data));
}

/* Add DESCRIPTION, which the caller keeps alive, as KEZARCH's description for
   a "g" reply of BYTES bytes, after those added before.  Internal error
   on a null DESCRIPTION or a size added twice.  */
void
register_remote_g_packet_guess (struct kezarch *kezarch, int bytes,
				const struct target_desc *description)
{
  auto *data = (struct remote_g_packet_data *) kezarch_data (
    kezarch, remote_g_packet_data_handle);
  if (description == nullptr)
    raise_internal_error (__FILE__, __LINE__, "%s", "tdesc != NULL");
  for (struct remote_g_packet_guess *g = data->guesses; g != nullptr;
       g = g->next)
    if (g->bytes == bytes)
      raise_internal_error (__FILE__, __LINE__,
			    "Duplicate g packet description added for size "
			    "%d",
			    bytes);
  auto *guess = (struct remote_g_packet_guess *) kezarch_obstack_zalloc (
    kezarch, sizeof (struct remote_g_packet_guess));
  guess->bytes = bytes;
  guess->tdesc = description;
  struct remote_g_packet_guess **tail = &data->guesses;
  while (*tail != nullptr)
    tail = &(*tail)->next;
  *tail = guess;
}

/* Whether the current architecture has descriptions to guess from.  */
static bool
remote_read_description_p (void)
{
  auto *data = (struct remote_g_packet_data *) kezarch_data (
    target_kezarch (), remote_g_packet_data_handle);
  return data->guesses != nullptr;
}

/* The description of ARCH whose size matches the stub's "g" reply, or
   null.  */
const struct target_desc *
remote_g_packet_guess_read (struct kezarch *arch)
{
  auto *data = (struct remote_g_packet_data *) kezarch_data (
    arch, remote_g_packet_data_handle);
  if (data->guesses == nullptr)
    return nullptr;
  putpkt ("g");
  packet_receive (0);
  const char *buf = remote_buffer ();
  if (buf[0] == 'E')
    return nullptr;
  int bytes = (int) (strlen (buf) / 2);
  for (struct remote_g_packet_guess *g = data->guesses; g != nullptr;
       g = g->next)
    if (g->bytes == bytes)
      return g->tdesc;
  return nullptr;
}

static const struct target_desc *
remote_read_description (struct target_vector *ops)
{
  if (remote_read_description_p () && target_has_execution_current ()
      && !thread_id_equal (inferior_ptid, null_ptid))
    {
      const struct target_desc *tdesc
	= remote_g_packet_guess_read (target_kezarch ());
      if (tdesc != nullptr)
	return tdesc;
    }
  if (ops->beneath != nullptr)
    return ops->beneath->to_read_description (ops->beneath);
  return nullptr;
}

/* The stub can run the program backwards when it says it can step or
   continue in reverse.  */
static int
remote_can_execute_reverse (struct target_vector *)
{
  return packet_support_of (PACKET_bs) == PACKET_ENABLE
	 || packet_support_of (PACKET_bc) == PACKET_ENABLE;
}

/* Stop PTID (a thread, a process or every thread) with "vCont;t".  */
static void
remote_stop_non_stop (struct ptid ptid)
{
  if (packet_support_of (PACKET_vCont) == PACKET_SUPPORT_UNKNOWN)
    remote_vcont_probe ();
  if (packet_support_of (PACKET_vCont) != PACKET_ENABLE
      || !remote_state.vcont_t)
    raise_error ("Remote server does not support stopping threads");
  std::string packet;
  if (thread_id_equal (ptid, minus_one_ptid)
      || (!remote_multi_process_p () && thread_id_is_pid_only (ptid)))
    packet = "vCont;t";
  else if (thread_id_is_pid_only (ptid))
    packet = "vCont;t:" + remote_ptid_write (thread_id_make (ptid.pid, -1, 0));
  else
    {
      /* A thread whose stop is already here needs no request.  */
      if (remote_stop_event_queued_for (ptid))
	return;
      packet = "vCont;t:" + remote_ptid_write (ptid);
    }
  putpkt (packet.c_str ());
  packet_receive (0);
  if (strcmp (remote_buffer (), "OK") != 0)
    raise_error ("Stopping %s failed: %s", target_ptid_to_string (ptid),
		 remote_buffer ());
}

static void
remote_stop (struct target_vector *, struct ptid ptid)
{
  remote_log_line ("remote_stop called\n");
  if (remote_state.non_stop)
    {
      remote_stop_non_stop (ptid);
      return;
    }
  /* The stop the sequence sent asks for is still to come.  */
  if (remote_state.ctrlc_pending)
    return;
  /* Nothing runs and no stop is to come: there is nothing to stop, and
     nothing is left for the program's next run.  */
  if (!remote_state.waiting_for_stop && !remote_state.cached_stop
      && !threads_any_running ())
    return;
  remote_state.ctrlc_pending = 1;
  remote_state.interrupted_since_resume = 1;
  if (!remote_state.cached_stop)
    interrupt_sequence_send ();
}

/* ------------------------------------------------------------------ */
/* Trace frames.  */

int
remote_trace_find (struct target_vector *, int type, int num, CORE_ADDR addr1,
		   CORE_ADDR addr2, int *tpp)
{
  if (type != 0)
    remote_traceframe_sync ();
  std::string packet = "QTFrame:";
  switch (type)
    {
    case 0:
      packet += string_printf ("%x", (unsigned) num);
      break;
    case 1:
      packet += string_printf ("pc:%s", phex_nz (addr1, 8));
      break;
    case 2:
      packet += string_printf ("tdp:%x", num);
      break;
    case 3:
      packet += string_printf ("range:%s:", phex_nz (addr1, 8));
      packet += phex_nz (addr2, 8);
      break;
    case 4:
      packet += string_printf ("outside:%s:", phex_nz (addr1, 8));
      packet += phex_nz (addr2, 8);
      break;
    default:
      raise_error ("Unknown trace find type %d", type);
    }
  putpkt (packet.c_str ());
  std::string reply = noisy_reply_read ();
  if (reply.empty ())
    raise_error ("Target does not support this command.");
  int target_frameno = -1, target_tracept = -1;
  const char *p = reply.c_str ();
  while (*p != '\0')
    {
      if (*p == 'F')
	{
	  p++;
	  int negative = *p == '-';
	  if (negative)
	    p++;
	  if (!isxdigit ((unsigned char) *p))
	    raise_error ("Unable to parse trace frame number");
	  uint64_t v = 0;
	  p = hex_number_parse (p, &v);
	  target_frameno = negative ? -(int) v : (int) v;
	  if (target_frameno == -1)
	    return -1;
	}
      else if (*p == 'T')
	{
	  p++;
	  if (!isxdigit ((unsigned char) *p))
	    raise_error ("Unable to parse tracepoint number");
	  uint64_t v = 0;
	  p = hex_number_parse (p, &v);
	  target_tracept = (int) v;
	}
      else if (strncmp (p, "OK", 2) == 0)
	p += 2;
      else
	raise_error ("Bogus reply from target: %s", reply.c_str ());
    }
  if (tpp != nullptr)
    *tpp = target_tracept;
  remote_state.remote_traceframe_number = target_frameno;
  return target_frameno;
}

void
remote_traceframe_sync (void)
{
  int wanted = current_traceframe_number ();
  if (remote_state.remote_traceframe_number == wanted)
    return;
  int got = remote_trace_find (nullptr, 0, wanted, 0, 0, nullptr);
  if (wanted == -1)
    remote_state.remote_traceframe_number = -1;
  else if (got != wanted)
    emit_warning ("could not set remote traceframe");
}

/* While a trace frame is selected: when nothing is recorded at OFFSET,
   true with *STATUS unavailable and *XFERED_LEN its extent; otherwise
   false, with *LEN cut to the recorded part.  */
static int
remote_traceframe_memory_limit (ULONGEST offset, ULONGEST *len,
				ULONGEST *xfered_len,
				enum target_xfer_status *status)
{
  if (current_traceframe_number () < 0)
    return 0;
  /* Code and constants of the executable are read from the process.  */
  struct target_section_table *table
    = target_get_section_table (&current_target);
  if (table != nullptr)
    for (struct target_section *s = table->sections; s < table->sections_end;
	 s++)
      if ((s->the_bfd_section->flags & SEC_READONLY) != 0 && s->addr <= offset
	  && offset < s->endaddr)
	return 0;
  std::vector<std::pair<ULONGEST, ULONGEST>> ranges;
  if (!traceframe_memory_ranges (offset, *len, &ranges))
    return 0;
  if (!ranges.empty () && ranges[0].first == offset)
    {
      *len = ranges[0].second;
      return 0;
    }
  /* Nothing recorded here: unavailable up to the next recorded part.  */
  *xfered_len = ranges.empty () ? *len : ranges[0].first - offset;
  *status = TARGET_XFER_UNAVAILABLE;
  return 1;
}

/* ------------------------------------------------------------------ */
/* Registers.  */

static void
set_general_thread_for (struct ptid ptid)
{
  stub_thread_select (ptid, 1);
}

/* Fetch REG alone with "p" into REGCACHE, from the thread selected on
   the stub; an "x" reply makes it unavailable.  Returns 0 when "p" is
   off or unknown to the stub (learned here) or REG has no number on the
   wire.  Errors on a failure reply or a value of the wrong size.  */
static int
fetch_register_using_p (struct regcache *regcache, struct packet_reg *reg)
{
  if (packet_support_of (PACKET_p) == PACKET_DISABLE || reg->pnum == -1)
    return 0;
  std::string packet = string_printf ("p%lx", (long) reg->pnum);
  putpkt (packet.c_str ());
  packet_receive (0);
  const char *buf = remote_buffer ();
  switch (packet_ok (buf, &remote_protocol_packets[PACKET_p]))
    {
    case PACKET_OK:
      break;
    case PACKET_UNKNOWN:
      return 0;
    case PACKET_ERROR:
      raise_error (
	"Could not fetch register \"%s\"; remote failure reply "
	"'%s'",
	kezarch_register_name (regcache_arch_of (regcache), reg->regnum), buf);
    }
  struct kezarch *arch = regcache_arch_of (regcache);
  int size = register_size (arch, reg->regnum);
  if (buf[0] == 'x')
    {
      regcache_raw_supply (regcache, reg->regnum, nullptr);
      return 1;
    }
  std::vector<kez_byte> value (size);
  long len = (long) strlen (buf);
  if (len > 2L * size)
    raise_error ("Remote register reply for \"%s\" is longer than the "
		 "register",
		 kezarch_register_name (arch, reg->regnum));
  if (len % 2 != 0 || len < 2L * size)
    raise_error ("fetch_register_using_p returned bad register value: %s",
		 buf);
  for (int i = 0; i < size; i++)
    {
      if (!isxdigit ((unsigned char) buf[2 * i])
	  || !isxdigit ((unsigned char) buf[2 * i + 1]))
	raise_error ("Reply contains invalid hex digit %d", buf[2 * i]);
      value[i] = (hex_digit_value (buf[2 * i]) << 4)
		 | hex_digit_value (buf[2 * i + 1]);
    }
  regcache_raw_supply (regcache, reg->regnum, value.data ());
  return 1;
}

/* Fetch the registers of the "g" packet into REGCACHE, from the thread
   selected on the stub.  "xx" bytes make a register unavailable; those
   past a short reply are asked for alone.  Learns the reply's size.
   Errors on a failure, no reply, or one of odd or too great length.  */
static void
remote_fetch_g (struct regcache *regcache)
{
  struct kezarch *arch = regcache_arch_of (regcache);
  struct remote_arch_layout *layout = remote_arch_layout_get (arch);
  putpkt ("g");
  int n = packet_receive (0);
  std::string reply = remote_buffer ();
  while (1)
    {
      /* A failed receive leaves "timeout": the stub did not answer.  */
      if (n < 0 || reply[0] == 'E')
	raise_error ("Remote failure reply: %s", reply.c_str ());
      if (isxdigit ((unsigned char) reply[0]) || reply[0] == 'x')
	break;
      remote_log_line ("Bad register packet; fetching a new packet\n");
      n = packet_receive (0);
      reply = remote_buffer ();
    }
  long len = (long) reply.size ();
  if (len % 2 != 0)
    raise_error ("Remote 'g' packet reply is of odd length: %s",
		 reply.c_str ());
  if (len > 2 * layout->sizeof_g_packet)
    raise_error ("Remote 'g' packet reply is too long: %s", reply.c_str ());
  remote_actual_register_packet_size_learn (layout, len);
  std::vector<kez_byte> regs (layout->sizeof_g_packet, 0);
  std::vector<char> unavailable (layout->sizeof_g_packet, 1);
  for (long i = 0; i < len / 2; i++)
    {
      char a = reply[2 * i], b = reply[2 * i + 1];
      if (a == 'x' && b == 'x')
	continue;
      if (!isxdigit ((unsigned char) a) || !isxdigit ((unsigned char) b))
	raise_error ("Reply contains invalid hex digit %d", a);
      regs[i] = (hex_digit_value (a) << 4) | hex_digit_value (b);
      unavailable[i] = 0;
    }
  for (auto &r : layout->regs)
    {
      if (!r.in_g_packet)
	continue;
      int size = register_size (arch, r.regnum);
      if (r.offset + size > len / 2)
	{
	  /* Not in the reply: ask for it alone, else it is unavailable.  */
	  if (!fetch_register_using_p (regcache, &r))
	    regcache_raw_supply (regcache, r.regnum, nullptr);
	  continue;
	}
      if (unavailable[r.offset])
	regcache_raw_supply (regcache, r.regnum, nullptr);
      else
	regcache_raw_supply (regcache, r.regnum, &regs[r.offset]);
    }
}

/* Fetch REGNUM (every register when -1) of REGCACHE's thread, selecting
   it on the stub and the trace frame first: one register by "p" when it
   can, else all of "g".  A register the stub does not carry is left as
   it was.  */
static void
remote_fetch_registers (struct target_vector *, struct regcache *regcache,
			int regnum)
{
  remote_traceframe_sync ();
  set_general_thread_for (regcache_ptid (regcache));
  struct kezarch *arch = regcache_arch_of (regcache);
  struct remote_arch_layout *layout = remote_arch_layout_get (arch);
  if (regnum >= 0)
    {
      struct packet_reg *reg = packet_reg_from_regnum (layout, regnum);
      if (reg == nullptr)
	return;
      if (fetch_register_using_p (regcache, reg))
	return;
      remote_fetch_g (regcache);
      return;
    }
  remote_fetch_g (regcache);
}

/* Unless "P" is known to work, a store may fall back to "G", which
   sends every register of the g packet: read them all first so that the
   stub gets its own values back rather than zeros.  */
static void
remote_prepare_to_store (struct target_vector *, struct regcache *regcache)
{
  if (packet_support_of (PACKET_P) == PACKET_ENABLE)
    return;
  struct kezarch *arch = regcache_arch_of (regcache);
  struct remote_arch_layout *layout = remote_arch_layout_get (arch);
  std::vector<kez_byte> scratch;
  for (auto &r : layout->regs)
    if (r.in_g_packet
	&& regcache_register_status (regcache, r.regnum) == REG_UNKNOWN)
      {
	scratch.resize (register_size (arch, r.regnum));
	regcache_raw_read (regcache, r.regnum, scratch.data ());
      }
}

/* Store REGCACHE's value of REG alone with "P", to the thread selected
   on the stub.  Returns 0 when "P" is off or unknown to the stub
   (learned here) or REG has no number on the wire; errors on a failure
   reply.  */
static int
store_register_using_P (struct regcache *regcache, struct packet_reg *reg)
{
  if (packet_support_of (PACKET_P) == PACKET_DISABLE || reg->pnum == -1)
    return 0;
  struct kezarch *arch = regcache_arch_of (regcache);
  int size = register_size (arch, reg->regnum);
  std::vector<kez_byte> value (size);
  regcache_raw_collect (regcache, reg->regnum, value.data ());
  std::string packet = string_printf ("P%lx=", (long) reg->pnum);
  std::vector<char> hex (2 * size + 1);
  bytes_to_hex (value.data (), hex.data (), size);
  packet += hex.data ();
  putpkt (packet.c_str ());
  packet_receive (0);
  const char *buf = remote_buffer ();
  switch (packet_ok (buf, &remote_protocol_packets[PACKET_P]))
    {
    case PACKET_OK:
      return 1;
    case PACKET_ERROR:
      raise_error ("Could not write register \"%s\"; remote failure reply "
		   "'%s'",
		   kezarch_register_name (arch, reg->regnum), buf);
    case PACKET_UNKNOWN:
      return 0;
    }
  return 0;
}

/* Store REGNUM (every register when -1) of REGCACHE to its thread: by
   "P" when it can, else the whole "g" block with "G", which relies on
   remote_prepare_to_store having read the others.  Errors on a failure
   reply.  */
static void
remote_store_registers (struct target_vector *, struct regcache *regcache,
			int regnum)
{
  set_general_thread_for (regcache_ptid (regcache));
  struct kezarch *arch = regcache_arch_of (regcache);
  struct remote_arch_layout *layout = remote_arch_layout_get (arch);
  if (regnum >= 0)
    {
      struct packet_reg *reg = packet_reg_from_regnum (layout, regnum);
      if (reg != nullptr && store_register_using_P (regcache, reg))
	return;
    }
  /* The whole block: first what the stub has, then our values over it.  */
  std::vector<kez_byte> regs (layout->sizeof_g_packet, 0);
  for (auto &r : layout->regs)
    if (r.in_g_packet)
      regcache_raw_collect (regcache, r.regnum, &regs[r.offset]);
  std::string packet = "G";
  std::vector<char> hex (2 * regs.size () + 1);
  bytes_to_hex (regs.data (), hex.data (), (int) regs.size ());
  packet += hex.data ();
  putpkt (packet.c_str ());
  packet_receive (0);
  if (packet_reply_classify (remote_buffer ()) == PACKET_ERROR)
    raise_error ("Could not write registers; remote failure reply '%s'",
		 remote_buffer ());
}

/* ------------------------------------------------------------------ */
/* Memory.  */

/* Read what one "m" packet carries of LEN bytes at MEMADDR into MYADDR;
   *XFERED_LEN how many.  TARGET_XFER_E_IO on an "Enn" reply or no byte;
   a short reply is a partial read.  Errors on a reply that is not hex.  */
static enum target_xfer_status
remote_read_bytes (CORE_ADDR memaddr, kez_byte *myaddr, ULONGEST len,
		   ULONGEST *xfered_len)
{
  long max_buf_size = memory_read_packet_size ();
  long todo = std::min ((long) len, max_buf_size / 2);
  if (todo <= 0)
    return TARGET_XFER_EOF;
  remote_traceframe_sync ();
  std::string packet = string_printf (
    "m%llx,%lx", (unsigned long long) packet_address_mask (memaddr), todo);
  putpkt (packet.c_str ());
  packet_receive (0);
  const char *buf = remote_buffer ();
  if (buf[0] == 'E' && isxdigit ((unsigned char) buf[1])
      && isxdigit ((unsigned char) buf[2]) && buf[3] == '\0')
    return TARGET_XFER_E_IO;
  long n = 0;
  while (n < todo && isxdigit ((unsigned char) buf[2 * n])
	 && isxdigit ((unsigned char) buf[2 * n + 1]))
    {
      myaddr[n] = (hex_digit_value (buf[2 * n]) << 4)
		  | hex_digit_value (buf[2 * n + 1]);
      n++;
    }
  if (buf[2 * n] != '\0' && n < todo)
    raise_error ("Reply contains invalid hex digit %d", buf[2 * n]);
  if (n == 0)
    return TARGET_XFER_E_IO;
  *xfered_len = n;
  return TARGET_XFER_OK;
}

/* Learn whether the stub takes binary writes: an empty "X" write.  */
static void
remote_check_binary_download (CORE_ADDR addr)
{
  if (packet_support_of (PACKET_X) != PACKET_SUPPORT_UNKNOWN)
    return;
  std::string packet = string_printf ("X%llx,0:", (unsigned long long) addr);
  putpkt_counted (packet.data (), (int) packet.size ());
  packet_receive (0);
  if (remote_buffer ()[0] == '\0')
    {
      remote_log_line ("binary downloading NOT supported by target\n");
      remote_protocol_packets[PACKET_X].support = PACKET_DISABLE;
    }
  else
    {
      remote_log_line ("binary downloading supported by target\n");
      remote_protocol_packets[PACKET_X].support = PACKET_ENABLE;
    }
}

/* Write what one packet carries of LEN bytes of MYADDR at MEMADDR:
   binary "X" when the stub takes it (learned on the first write), else
   hex "M"; *XFERED_LEN how many.  A partial write ends on a 16-byte
   boundary where it can.  TARGET_XFER_E_IO on an error reply.  */
static enum target_xfer_status
remote_write_bytes (CORE_ADDR memaddr, const kez_byte *myaddr, ULONGEST len,
		    ULONGEST *xfered_len)
{
  if (len == 0)
    return TARGET_XFER_EOF;
  remote_check_binary_download (memaddr);
  int binary = packet_support_of (PACKET_X) == PACKET_ENABLE;
  CORE_ADDR addr = packet_address_mask (memaddr);
  std::string header
    = string_printf ("%c%llx,", binary ? 'X' : 'M', (unsigned long long) addr);
  long room = memory_write_packet_size () - 6 - (long) header.size ();
  /* A packet size that leaves no room for one byte after the header (a
     stub's short "g" reply set it, and the address is long) is not taken
     literally: one byte goes, in its count and two digits.  */
  room = std::max (room, 3L);
  long todo;
  if (binary)
    {
      todo = std::min ((long) len, room);
      room -= hex_number_length (todo);
      todo = std::min (todo, room);
    }
  else
    {
      todo = std::min ((long) len, room / 2);
      room -= hex_number_length (todo);
      todo = std::min (todo, room / 2);
    }
  if (todo <= 0)
    raise_internal_error (__FILE__, __LINE__, "%s",
			  "minimum packet size too small to write data");
  /* End a partial write on a 16-byte boundary.  */
  if (todo > 32 && todo < (long) len)
    todo = (long) (((memaddr + todo) & ~(CORE_ADDR) 0xf) - memaddr);

  std::string payload;
  if (binary)
    {
      std::vector<kez_byte> out (room + 1);
      int consumed = 0;
      int out_len = binary_escape (myaddr, (int) todo, out.data (), &consumed,
				   (int) room);
      if (consumed < todo && consumed > 32)
	{
	  /* Fewer fitted than planned: end on a 16-byte boundary.  */
	  long aligned
	    = (long) (((memaddr + consumed) & ~(CORE_ADDR) 0xf) - memaddr);
	  if (aligned > 0)
	    out_len = binary_escape (myaddr, (int) aligned, out.data (),
				     &consumed, (int) room);
	}
      payload.assign ((const char *) out.data (), out_len);
      if (consumed < todo)
	{
	  /* The count keeps its width: zero-padded.  */
	  int width = hex_number_length (todo);
	  todo = consumed;
	  std::string packet
	    = header + string_printf ("%0*lx:", width, todo) + payload;
	  putpkt_counted (packet.data (), (int) packet.size ());
	  packet_receive (0);
	  if (remote_buffer ()[0] == 'E')
	    return TARGET_XFER_E_IO;
	  *xfered_len = todo;
	  return TARGET_XFER_OK;
	}
    }
  else
    {
      std::vector<char> hex (2 * todo + 1);
      bytes_to_hex (myaddr, hex.data (), (int) todo);
      payload = hex.data ();
    }
  std::string packet = header + string_printf ("%lx:", todo) + payload;
  putpkt_counted (packet.data (), (int) packet.size ());
  packet_receive (0);
  if (remote_buffer ()[0] == 'E')
    return TARGET_XFER_E_IO;
  *xfered_len = todo;
  return TARGET_XFER_OK;
}

/* The largest object a stub may send through qXfer.  */
enum
{
  REMOTE_OBJECT_SIZE_LIMIT = 64 << 20
};

/* qXfer: read a slice of OBJECT/ANNEX.  */
enum target_xfer_status
remote_read_qxfer (const char *object_name, const char *annex,
		   kez_byte *readbuf, ULONGEST offset, LONGEST len,
		   ULONGEST *xfered_len, struct packet_config *config)
{
  if (packet_config_support (config) == PACKET_DISABLE)
    return TARGET_XFER_E_IO;
  if (remote_state.finished_object == object_name
      && remote_state.finished_annex == (annex ? annex : "")
      && remote_state.finished_offset == offset)
    return TARGET_XFER_EOF;
  remote_state.finished_object.clear ();
  /* An object that never ends would take all the memory there is.  */
  if (offset >= REMOTE_OBJECT_SIZE_LIMIT)
    raise_error ("Remote object %s%s%s is larger than %d bytes.", object_name,
		 annex != nullptr && *annex ? ":" : "",
		 annex != nullptr ? annex : "", REMOTE_OBJECT_SIZE_LIMIT);
  long n = std::min ((LONGEST) get_remote_packet_size () - 5, len);
  std::string packet
    = string_printf ("qXfer:%s:read:%s:%llx,%lx", object_name,
		     annex ? annex : "", (unsigned long long) offset, n);
  putpkt (packet.c_str ());
  int length = packet_receive (0);
  if (length < 0 || packet_ok (remote_buffer (), config) != PACKET_OK)
    return TARGET_XFER_E_IO;
  char *buf = remote_buffer ();
  if (buf[0] != 'l' && buf[0] != 'm')
    raise_error ("Unknown remote qXfer reply: %s", buf);
  if (buf[0] == 'm' && length == 1)
    raise_error ("Remote qXfer reply contained no data.");
  int got = binary_unescape ((const kez_byte *) buf + 1, length - 1, readbuf,
			     (int) n);
  if (buf[0] == 'l' && offset + got > 0)
    {
      remote_state.finished_object = object_name;
      remote_state.finished_annex = annex ? annex : "";
      remote_state.finished_offset = offset + got;
    }
  if (got == 0)
    return TARGET_XFER_EOF;
  *xfered_len = got;
  return TARGET_XFER_OK;
}

/* qXfer: write a slice of OBJECT/ANNEX; as much of WRITEBUF as fits in
   one packet.  */
enum target_xfer_status
remote_write_qxfer (const char *object_name, const char *annex,
		    const kez_byte *writebuf, ULONGEST offset, LONGEST len,
		    ULONGEST *xfered_len, struct packet_config *config)
{
  if (packet_config_support (config) == PACKET_DISABLE)
    return TARGET_XFER_E_IO;
  std::string packet
    = string_printf ("qXfer:%s:write:%s:%llx:", object_name,
		     annex ? annex : "", (unsigned long long) offset);
  long room = memory_write_packet_size () - (long) packet.size () - 1;
  if (room <= 0)
    return TARGET_XFER_E_IO;
  std::vector<kez_byte> out (room);
  int consumed = 0;
  int out_len = binary_escape (writebuf, (int) std::min (len, (LONGEST) room),
			       out.data (), &consumed, (int) room);
  packet.append ((const char *) out.data (), out_len);
  putpkt_counted (packet.data (), (int) packet.size ());
  if (packet_receive (0) < 0
      || packet_ok (remote_buffer (), config) != PACKET_OK)
    return TARGET_XFER_E_IO;
  uint64_t written = 0;
  const char *buf = remote_buffer ();
  const char *end = hex_number_parse (buf, &written);
  if (end == buf || *end != '\0' || written > (uint64_t) consumed)
    return TARGET_XFER_E_IO;
  if (written == 0)
    return TARGET_XFER_EOF;
  *xfered_len = written;
  return TARGET_XFER_OK;
}

/* The generic query object: "qR" and ANNEX, the reply text into READBUF
   (at least a packet's size).  With OFFSET and LEN both 0, the size a
   caller's buffer needs.  */
static enum target_xfer_status
remote_query_xfer (const char *annex, kez_byte *readbuf, ULONGEST offset,
		   ULONGEST len, ULONGEST *xfered_len)
{
  int size = get_remote_packet_size ();
  if (offset == 0 && len == 0)
    {
      *xfered_len = size;
      return TARGET_XFER_OK;
    }
  if (len < (ULONGEST) size)
    return TARGET_XFER_E_IO;
  if (remote_state.remote_desc == nullptr)
    raise_error ("remote query is only available after target open");
  kez_assert_as (annex != nullptr, __func__, "annex != NULL");
  kez_assert_as (readbuf != nullptr, __func__, "readbuf != NULL");
  std::string packet = "qR";
  size_t i = 0;
  while (annex[i] != '\0' && (long) i < size - 8)
    {
      unsigned char c = (unsigned char) annex[i];
      kez_assert_as (isprint (c) && c != '$' && c != '#', __func__,
		     "isprint (annex[i]) && annex[i] != '$' && "
		     "annex[i] != '#'");
      packet += (char) c;
      i++;
    }
  kez_assert_as (annex[i] == '\0', __func__, "annex[i] == '\\0'");
  if (putpkt (packet.c_str ()) < 0)
    return TARGET_XFER_E_IO;
  packet_receive (0);
  const char *reply = remote_buffer ();
  /* The caller's buffer holds LEN bytes, whatever the stub sent.  */
  size_t n = std::min ((ULONGEST) strlen (reply), len);
  memcpy (readbuf, reply, n);
  *xfered_len = n;
  return TARGET_XFER_OK;
}

/* Transfer part of OBJECT for the thread and trace frame the debugger
   looks at, selecting them on the stub first: memory by "m" and "M" or
   "X", other objects by "qXfer" (only siginfo and spu written), the old
   query by "qR".  When not connected only the old query's buffer size
   can be asked; TARGET_XFER_E_IO for the rest and for what the stub
   cannot do.  */
static enum target_xfer_status
remote_xfer_partial (struct target_vector *ops, enum target_object object,
		     const char *annex, kez_byte *readbuf,
		     const kez_byte *writebuf, ULONGEST offset, ULONGEST len,
		     ULONGEST *xfered_len)
{
  (void) ops;
  if (remote_state.remote_desc == nullptr)
    {
      if (object == TARGET_OBJECT_LEGACY_QUERY && writebuf == nullptr)
	return remote_query_xfer (annex, readbuf, offset, len, xfered_len);
      return TARGET_XFER_E_IO;
    }
  /* Every object is of the trace frame and the thread the debugger looks
     at.  */
  remote_traceframe_sync ();
  set_general_thread_for (inferior_ptid);
  switch (object)
    {
    case TARGET_OBJECT_MEMORY:
    case TARGET_OBJECT_RAW_MEMORY:
    case TARGET_OBJECT_STACK_MEMORY:
    case TARGET_OBJECT_CODE_MEMORY:
      if (writebuf != nullptr)
	return remote_write_bytes (offset, writebuf, len, xfered_len);
      {
	enum target_xfer_status status;
	if (remote_traceframe_memory_limit (offset, &len, xfered_len, &status))
	  return status;
      }
      return remote_read_bytes (offset, readbuf, len, xfered_len);
    default:
      break;
    }

  /* Of the other objects only these can be written.  */
  if (writebuf != nullptr)
    switch (object)
      {
      case TARGET_OBJECT_SPU:
	return remote_write_qxfer (
	  "spu", annex, writebuf, offset, len, xfered_len,
	  &remote_protocol_packets[PACKET_qXfer_spu_write]);
      case TARGET_OBJECT_SIGINFO:
	return remote_write_qxfer (
	  "siginfo", annex, writebuf, offset, len, xfered_len,
	  &remote_protocol_packets[PACKET_qXfer_siginfo_write]);
      default:
	return TARGET_XFER_E_IO;
      }

  const char *name;
  int packet;
  switch (object)
    {
    case TARGET_OBJECT_SPU:
      name = "spu";
      packet = PACKET_qXfer_spu_read;
      break;
    case TARGET_OBJECT_SIGINFO:
      name = "siginfo";
      packet = PACKET_qXfer_siginfo_read;
      break;
    case TARGET_OBJECT_STATIC_TRACE:
      name = "statictrace";
      packet = PACKET_qXfer_statictrace_read;
      break;
    case TARGET_OBJECT_AUXV:
      kez_assert_as (annex == nullptr, __func__, "annex == NULL");
      name = "auxv";
      packet = PACKET_qXfer_auxv;
      break;
    case TARGET_OBJECT_FEATURES:
      name = "features";
      packet = PACKET_qXfer_features;
      break;
    case TARGET_OBJECT_LIBRARIES:
      name = "libraries";
      packet = PACKET_qXfer_libraries;
      break;
    case TARGET_OBJECT_LIBRARIES_SVR4:
      name = "libraries-svr4";
      packet = PACKET_qXfer_libraries_svr4;
      break;
    case TARGET_OBJECT_MEMORY_MAP:
      annex = nullptr;
      name = "memory-map";
      packet = PACKET_qXfer_memory_map;
      break;
    case TARGET_OBJECT_OSDATA:
      name = "osdata";
      packet = PACKET_qXfer_osdata;
      break;
    case TARGET_OBJECT_THREADS:
      annex = nullptr;
      name = "threads";
      packet = PACKET_qXfer_threads;
      break;
    case TARGET_OBJECT_TRACEFRAME_INFO:
      annex = nullptr;
      name = "traceframe-info";
      packet = PACKET_qXfer_traceframe_info;
      break;
    case TARGET_OBJECT_FDPIC:
      name = "fdpic";
      packet = PACKET_qXfer_fdpic;
      break;
    case TARGET_OBJECT_UIB:
      name = "uib";
      packet = PACKET_qXfer_uib;
      break;
    case TARGET_OBJECT_BTRACE:
      name = "btrace";
      packet = PACKET_qXfer_btrace;
      break;
    case TARGET_OBJECT_LEGACY_QUERY:
      return remote_query_xfer (annex, readbuf, offset, len, xfered_len);
    default:
      return TARGET_XFER_E_IO;
    }
  return remote_read_qxfer (name, annex, readbuf, offset, len, xfered_len,
			    &remote_protocol_packets[packet]);
}

/* The stub's memory map, read whole; none when the stub has none.  */
static struct mem_region_vector *
remote_memory_map (struct target_vector *ops)
{
  char *text
    = target_read_object_text (ops, TARGET_OBJECT_MEMORY_MAP, nullptr);
  if (text == nullptr)
    return nullptr;
  struct mem_region_vector *result = memory_map_parse (text);
  mem_free (text);
  return result;
}

/* ------------------------------------------------------------------ */
/* Breakpoints.  */

static int
remote_supports_cond_breakpoints (struct target_vector *)
{
  return packet_support_of (PACKET_ConditionalBreakpoints) == PACKET_ENABLE;
}

static int
remote_can_run_breakpoint_commands (struct target_vector *)
{
  return packet_support_of (PACKET_BreakpointCommands) == PACKET_ENABLE;
}

/* What follows the address and size of a Z0 or Z1 packet: the conditions
   of a stub that evaluates them (it reports only the stops where one
   holds) and the commands of a stub that runs them, each bytecode as
   "X" LENGTH "," BYTES.  */
static std::string
breakpoint_target_side_text (const struct bp_target_info *bp)
{
  auto item = [] (const struct agent_expr *ax) {
    std::string text = string_printf ("X%x,", ax->len);
    for (int i = 0; i < ax->len; i++)
      text += string_printf ("%02x", ax->buf[i]);
    return text;
  };
  std::string text;
  if (bp->condition != nullptr
      && packet_support_of (PACKET_ConditionalBreakpoints) == PACKET_ENABLE)
    text += ";" + item (bp->condition);
  if (!bp->commands.empty ()
      && packet_support_of (PACKET_BreakpointCommands) == PACKET_ENABLE)
    {
      text += string_printf (";cmds:%x,", bp->persist);
      for (const struct agent_expr *ax : bp->commands)
	text += item (ax);
    }
  return text;
}

/* Insert BP with "Z0", with the conditions and commands the stub
   evaluates, updating its placed address and size to the kind the
   architecture asks for; -1 on an error reply.  Without "Z0" (learned
   here) it is written into memory, an error for a BP with commands.  */
static int
remote_insert_breakpoint (struct target_vector *self, struct kezarch *arch,
			  struct bp_target_info *bp)
{
  if (packet_support_of (PACKET_Z0) != PACKET_DISABLE)
    {
      CORE_ADDR addr = bp->placed_address;
      int kind = 1;
      kezarch_remote_breakpoint_from_pc (arch, &addr, &kind);
      std::string packet = string_printf (
	"Z0,%llx,%x", (unsigned long long) packet_address_mask (addr), kind);
      packet += breakpoint_target_side_text (bp);
      putpkt (packet.c_str ());
      packet_receive (0);
      switch (
	packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_Z0]))
	{
	case PACKET_ERROR:
	  return -1;
	case PACKET_OK:
	  bp->placed_address = addr;
	  bp->placed_size = kind;
	  return 0;
	case PACKET_UNKNOWN:
	  break;
	}
    }
  if (!bp->commands.empty ())
    error_throw (ERR_NOT_SUPPORTED, "Target doesn't support breakpoints "
				    "that have target side commands.");
  return target_memory_insert_breakpoint (self, arch, bp);
}

/* Remove BP as it was placed: "z0" unless the stub has no "Z0", else
   from memory.  -1 on an error reply.  */
static int
remote_remove_breakpoint (struct target_vector *self, struct kezarch *arch,
			  struct bp_target_info *bp)
{
  if (packet_support_of (PACKET_Z0) != PACKET_DISABLE)
    {
      std::string packet = string_printf (
	"z0,%llx,%x",
	(unsigned long long) packet_address_mask (bp->placed_address),
	bp->placed_size);
      putpkt (packet.c_str ());
      packet_receive (0);
      return remote_buffer ()[0] == 'E' ? -1 : 0;
    }
  return target_memory_remove_breakpoint (self, arch, bp);
}

/* Hardware breakpoints and watchpoints.  */

static int remote_hw_watchpoint_limit = -1;
static int remote_hw_watchpoint_length_limit = -1;
static int remote_hw_breakpoint_limit = -1;

/* Breakpoint types of to_can_use_hw_breakpoint.  */
enum
{
  REMOTE_BP_HARDWARE_BREAKPOINT = 2
};

/* Whether CNT hardware breakpoints (TYPE 2) or watchpoints fit the
   limits the user set: 1 yes, 0 none may be used, -1 too many.  A
   negative limit is no limit; OT, other kinds of watchpoints in use,
   fails watchpoints under a limit.  */
static int
remote_can_use_hw_breakpoint (struct target_vector *, int type, int cnt,
			      int ot)
{
  if (type == REMOTE_BP_HARDWARE_BREAKPOINT)
    {
      if (remote_hw_breakpoint_limit == 0)
	return 0;
      if (remote_hw_breakpoint_limit < 0)
	return 1;
      return cnt <= remote_hw_breakpoint_limit ? 1 : -1;
    }
  if (remote_hw_watchpoint_limit == 0)
    return 0;
  if (remote_hw_watchpoint_limit < 0)
    return 1;
  if (ot)
    return -1;
  return cnt <= remote_hw_watchpoint_limit ? 1 : -1;
}

static int
remote_region_ok_for_hw_watchpoint (struct target_vector *, CORE_ADDR, int len)
{
  if (remote_hw_watchpoint_length_limit == 0)
    return 0;
  if (remote_hw_watchpoint_length_limit < 0)
    return 1;
  return len <= remote_hw_watchpoint_length_limit;
}

static int
remote_watchpoint_addr_within_range (struct target_vector *, CORE_ADDR addr,
				     CORE_ADDR start, int length)
{
  CORE_ADDR diff = packet_address_mask (addr - start);
  return diff < (CORE_ADDR) length;
}

/* The Z packet number of a watchpoint kind: write, read, access.  */
static int
watchpoint_z_number (int type)
{
  switch (type)
    {
    case 0:
      return 2;
    case 1:
      return 3;
    case 2:
      return 4;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "hw_bp_to_z: bad watchpoint type %d", type);
    }
}

/* Insert a watchpoint of TYPE (0 write, 1 read, 2 access) on LEN bytes
   at ADDR with "Z2" to "Z4": 0 done, 1 the stub has no such kind
   (learned here), -1 its error reply.  */
static int
remote_insert_watchpoint (struct target_vector *, CORE_ADDR addr, int len,
			  int type, struct expression *)
{
  int z = watchpoint_z_number (type);
  if (packet_support_of (PACKET_Z0 + z) == PACKET_DISABLE)
    return 1;
  std::string packet = string_printf (
    "Z%x,%llx,%x", z, (unsigned long long) packet_address_mask (addr), len);
  putpkt (packet.c_str ());
  packet_receive (0);
  switch (
    packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_Z0 + z]))
    {
    case PACKET_ERROR:
      return -1;
    case PACKET_UNKNOWN:
      return 1;
    case PACKET_OK:
      return 0;
    }
  raise_internal_error (__FILE__, __LINE__, "%s",
			"remote_insert_watchpoint: reached end of function");
}

/* Remove the watchpoint of TYPE on LEN bytes at ADDR: 0 done, -1 on any
   other reply or when the stub has no such kind.  */
static int
remote_remove_watchpoint (struct target_vector *, CORE_ADDR addr, int len,
			  int type, struct expression *)
{
  int z = watchpoint_z_number (type);
  if (packet_support_of (PACKET_Z0 + z) == PACKET_DISABLE)
    return -1;
  std::string packet = string_printf (
    "z%x,%llx,%x", z, (unsigned long long) packet_address_mask (addr), len);
  putpkt (packet.c_str ());
  packet_receive (0);
  return packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_Z0 + z])
	     == PACKET_OK
	   ? 0
	   : -1;
}

/* Insert BP with "Z1", with the conditions and commands the stub
   evaluates; its placed address and size are set first, even when that
   fails.  -1 on failure or without "Z1"; an "E." reply with a message
   is an error of that message.  */
static int
remote_insert_hw_breakpoint (struct target_vector *, struct kezarch *arch,
			     struct bp_target_info *bp)
{
  CORE_ADDR addr = bp->placed_address;
  int kind = 1;
  kezarch_remote_breakpoint_from_pc (arch, &addr, &kind);
  bp->placed_address = addr;
  bp->placed_size = kind;
  if (packet_support_of (PACKET_Z1) == PACKET_DISABLE)
    return -1;
  std::string packet = string_printf (
    "Z1,%llx,%x", (unsigned long long) packet_address_mask (addr), kind);
  packet += breakpoint_target_side_text (bp);
  putpkt (packet.c_str ());
  packet_receive (0);
  const char *buf = remote_buffer ();
  switch (packet_ok (buf, &remote_protocol_packets[PACKET_Z1]))
    {
    case PACKET_ERROR:
      if (buf[0] == 'E' && buf[1] == '.')
	{
	  const char *message = strchr (buf + 2, '.');
	  if (message != nullptr)
	    raise_error ("Remote failure reply: %s", message + 1);
	}
      return -1;
    case PACKET_UNKNOWN:
      return -1;
    case PACKET_OK:
      return 0;
    }
  return -1;
}

/* Remove BP as placed with "z1": 0 done, -1 on any other reply or when
   the stub has no "Z1".  */
static int
remote_remove_hw_breakpoint (struct target_vector *, struct kezarch *,
			     struct bp_target_info *bp)
{
  if (packet_support_of (PACKET_Z1) == PACKET_DISABLE)
    return -1;
  std::string packet = string_printf (
    "z1,%llx,%x",
    (unsigned long long) packet_address_mask (bp->placed_address),
    bp->placed_size);
  putpkt (packet.c_str ());
  packet_receive (0);
  return packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_Z1])
	     == PACKET_OK
	   ? 0
	   : -1;
}

/* ------------------------------------------------------------------ */
/* Signal lists and memory checks.  */

/* Send the signals TABLE marks among its COUNT as the list packet WHICH,
   unless that list is *LAST, the one sent before, which it becomes.
   Nothing when the stub lacks the packet; the reply only tells whether
   the stub has it.  */
static void
remote_signal_list (int which, std::string *last, int count,
		    unsigned char *table)
{
  if (packet_support_of (which) == PACKET_DISABLE)
    return;
  kez_assert (count < 256);
  std::string packet
    = which == PACKET_QPassSignals ? "QPassSignals:" : "QProgramSignals:";
  for (int i = 0; i < count; i++)
    if (table[i])
      packet += string_printf ("%x;", i);
  if (packet == *last)
    return;
  putpkt (packet.c_str ());
  packet_receive (0);
  packet_ok (remote_buffer (), &remote_protocol_packets[which]);
  *last = packet;
}

static void
remote_pass_signals (struct target_vector *, int count, unsigned char *table)
{
  remote_signal_list (PACKET_QPassSignals, &remote_state.last_pass_packet,
		      count, table);
}

static void
remote_program_signals (struct target_vector *, int count,
			unsigned char *table)
{
  remote_signal_list (PACKET_QProgramSignals,
		      &remote_state.last_program_signals_packet, count, table);
}

/* Whether the SIZE bytes at ADDR equal DATA, by the stub's "qCRC"
   checksum, or by reading the memory when the stub has no "qCRC" or no
   process runs.  1 equal, 0 not, -1 on an error reply.  */
static int
remote_verify_memory (struct target_vector *self, const kez_byte *data,
		      CORE_ADDR addr, ULONGEST size)
{
  if (packet_support_of (PACKET_qCRC) == PACKET_DISABLE
      || !target_any_has_execution_for (inferior_ptid))
    return default_verify_memory (self, data, addr, size);
  std::string packet = string_printf (
    "qCRC:%llx,%llx", (unsigned long long) addr, (unsigned long long) size);
  putpkt (packet.c_str ());
  unsigned int host_crc = xcrc32 (data, (int) size, 0xffffffff);
  packet_receive (0);
  const char *buf = remote_buffer ();
  enum packet_result result
    = packet_ok (buf, &remote_protocol_packets[PACKET_qCRC]);
  if (result == PACKET_ERROR)
    return -1;
  if (result == PACKET_OK && buf[0] == 'C')
    {
      uint64_t target_crc = 0;
      hex_number_parse (buf + 1, &target_crc);
      return host_crc == (unsigned int) target_crc;
    }
  return default_verify_memory (self, data, addr, size);
}

/* Searching memory on the stub's side ("qSearch:memory").  */
static int
remote_search_memory (struct target_vector *ops, CORE_ADDR start_addr,
		      ULONGEST search_space_len, const kez_byte *pattern,
		      ULONGEST pattern_len, CORE_ADDR *found_addrp)
{
  if (pattern_len > search_space_len)
    return 0;
  if (pattern_len == 0)
    {
      *found_addrp = start_addr;
      return 1;
    }
  if (packet_support_of (PACKET_qSearch_memory) == PACKET_DISABLE)
    return simple_search_memory (ops, start_addr, search_space_len, pattern,
				 pattern_len, found_addrp);
  std::string packet
    = string_printf ("qSearch:memory:%llx;%llx;",
		     (unsigned long long) packet_address_mask (start_addr),
		     (unsigned long long) search_space_len);
  long room = memory_write_packet_size () - (long) packet.size ();
  std::vector<kez_byte> escaped (room > 0 ? room : 1);
  int consumed = 0;
  int out_len = room > 0
		  ? binary_escape (pattern, (int) pattern_len, escaped.data (),
				   &consumed, (int) room)
		  : 0;
  if ((ULONGEST) consumed != pattern_len)
    raise_error ("Pattern is too large to transmit to remote target.");
  packet.append ((const char *) escaped.data (), out_len);
  putpkt_counted (packet.data (), (int) packet.size ());
  int n = packet_receive (0);
  enum packet_result result
    = n < 0 ? PACKET_ERROR
	    : packet_ok (remote_buffer (),
			 &remote_protocol_packets[PACKET_qSearch_memory]);
  if (result != PACKET_OK)
    {
      if (packet_support_of (PACKET_qSearch_memory) == PACKET_DISABLE)
	return simple_search_memory (ops, start_addr, search_space_len,
				     pattern, pattern_len, found_addrp);
      return -1;
    }
  const char *buf = remote_buffer ();
  if (strcmp (buf, "0") == 0)
    return 0;
  if (buf[0] == '1' && buf[1] == ',')
    {
      uint64_t addr = 0;
      hex_number_parse (buf + 2, &addr);
      *found_addrp = (CORE_ADDR) addr;
      return 1;
    }
  raise_error ("Unknown qSearch:memory reply: %s", buf);
}

/* Thread-local storage and thread information blocks.  */

/* The address of the thread-local variable at OFFSET in the module of
   link map LM, for thread PTID, by "qGetTLSAddr".  Throws
   ERR_TLS_NO_SUPPORT when the packet is off, ERR_TLS_OTHER when the stub
   does not know it or fails.  */
static CORE_ADDR
remote_get_thread_local_address (struct target_vector *, struct ptid ptid,
				 CORE_ADDR lm, CORE_ADDR offset)
{
  if (packet_support_of (PACKET_qGetTLSAddr) == PACKET_DISABLE)
    error_throw (ERR_TLS_NO_SUPPORT, "TLS not supported or disabled on this "
				     "target");
  std::string packet
    = "qGetTLSAddr:" + remote_ptid_write (ptid)
      + string_printf (",%llx,%llx", (unsigned long long) offset,
		       (unsigned long long) lm);
  putpkt (packet.c_str ());
  packet_receive (0);
  switch (
    packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_qGetTLSAddr]))
    {
    case PACKET_OK:
      {
	uint64_t addr = 0;
	hex_number_parse (remote_buffer (), &addr);
	return (CORE_ADDR) addr;
      }
    case PACKET_UNKNOWN:
      error_throw (ERR_TLS_OTHER, "Remote target doesn't support "
				  "qGetTLSAddr packet");
    case PACKET_ERROR:
      break;
    }
  error_throw (ERR_TLS_OTHER, "Remote target failed to process "
			      "qGetTLSAddr request");
}

/* Set *ADDR to the thread information block of PTID by "qGetTIBAddr" and
   return 1; every failure is an error.  */
static int
remote_get_tib_address (struct target_vector *, struct ptid ptid,
			CORE_ADDR *addr)
{
  if (packet_support_of (PACKET_qGetTIBAddr) == PACKET_DISABLE)
    raise_error ("qGetTIBAddr not supported or disabled on this target");
  std::string packet = "qGetTIBAddr:" + remote_ptid_write (ptid);
  putpkt (packet.c_str ());
  packet_receive (0);
  switch (
    packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_qGetTIBAddr]))
    {
    case PACKET_OK:
      {
	uint64_t value = 0;
	hex_number_parse (remote_buffer (), &value);
	*addr = (CORE_ADDR) value;
	return 1;
      }
    case PACKET_UNKNOWN:
      raise_error ("Remote target doesn't support qGetTIBAddr packet");
    case PACKET_ERROR:
      break;
    }
  raise_error ("Remote target failed to process qGetTIBAddr request");
}

/* ------------------------------------------------------------------ */
/* Opening, closing, detaching, killing.  */

/* Close the connection and drop what was kept for it: the device, the
   trace state, every inferior, the cached and queued stop events, the
   notifications and the asynchronous handling.  Nothing when not
   connected.  */
static void
remote_close (struct target_vector *)
{
  if (remote_state.remote_desc == nullptr)
    return;
  struct serial_device *dev = remote_state.remote_desc;
  remote_state.remote_desc = nullptr;
  serial_close_device (dev);
  remote_trace_close ();
  inferior_ptid = null_ptid;
  inferiors_discard_all ();
  remote_pending_stop_text.clear ();
  remote_state.notifications.clear ();
  remote_stop_events_discard (-1);
  remote_async_callback = nullptr;
  remote_state.async_active = 0;
  if (remote_queue_events != nullptr)
    {
      delete_async_event_handler (remote_queue_events);
      remote_queue_events = nullptr;
    }
}

void
remote_target_connection_lost (void)
{
  if (target_is_pushed (remote_ops) || target_is_pushed (extended_remote_ops))
    pop_targets_above (file_stratum);
  remote_state.remote_desc = nullptr;
}

/* After the current process ended: drop its queued stop events.  The
   extended target stays connected; the plain one deletes the process's
   threads, each reported, and unpushes itself, which closes the
   connection.  */
static void
remote_mourn (struct target_vector *ops)
{
  remote_stop_events_discard (inferior_ptid.pid);
  if (ops == extended_remote_ops)
    {
      remote_state.waiting_for_stop = 0;
      remote_state.general_thread = minus_one_ptid;
      inferior_mourn_common ();
      return;
    }
  /* The threads of the process that ended are each reported gone, the
     last one too, before closing the connection empties the list.  */
  threads_of_process_delete (inferior_ptid.pid);
  target_unpush (ops);
  inferior_mourn_common ();
}

/* Detach from the current process with "D" ("D;PID" when the stub has
   processes), then mourn it, which ends the plain target's session.
   Errors on ARGS, without a process, or when the stub refuses.  */
static void
remote_detach (struct target_vector *ops, const char *args, int from_tty)
{
  if (args != nullptr && *args != '\0')
    raise_error ("Argument given to \"detach\" when remotely debugging.");
  if (!target_any_has_execution_for (inferior_ptid))
    raise_error ("No process to detach from.");
  int pid = inferior_ptid.pid;
  if (from_tty)
    {
      const char *exec_file = exec_file_name_required (0);
      stdout_printf ("Detaching from program: %s, %s\n",
		     exec_file != nullptr ? exec_file : "",
		     target_pid_to_str (pid));
      stream_flush (stdout_stream);
    }
  std::string packet = remote_multi_process_p () ? string_printf ("D;%x", pid)
						 : std::string ("D");
  putpkt (packet.c_str ());
  packet_receive (0);
  const char *buf = remote_buffer ();
  if (buf[0] == 'O' && buf[1] == 'K')
    ;
  else if (buf[0] == '\0')
    raise_error ("Remote doesn't know how to detach");
  else
    raise_error ("Can't detach process.");
  if (from_tty && ops == remote_ops)
    stdout_printf ("Ending remote debugging.\n");
  inferior_detach (pid);
  remote_mourn (ops);
}

static void
remote_disconnect (struct target_vector *ops, const char *args, int from_tty)
{
  if (args != nullptr && *args != '\0')
    raise_error ("Argument given to \"disconnect\" when remotely "
		 "debugging.");
  /* The threads of every process are each reported gone, as at a detach,
     before closing the connection empties the list.  */
  inferiors_iterate (
    [] (struct inferior *inf, void *) -> int {
      threads_of_process_delete (inf->pid);
      return 0;
    },
    nullptr);
  target_unpush (ops);
  inferior_mourn_common ();
  if (from_tty)
    stdout_printf ("Ending remote debugging.\n");
}

/* Kill the current process and mourn it: "vKill" on the extended target
   when the stub has it, else "k", which has no reply.  A connection that
   closes on "k" counts as done, unmourned.  Errors when the stub fails,
   and on the extended target of a multi-process stub without "vKill".  */
static void
remote_kill (struct target_vector *ops)
{
  if (ops == extended_remote_ops
      && packet_support_of (PACKET_vKill) != PACKET_DISABLE)
    {
      std::string packet = string_printf ("vKill;%x", inferior_ptid.pid);
      putpkt (packet.c_str ());
      packet_receive (0);
      switch (
	packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_vKill]))
	{
	case PACKET_OK:
	  target_mourn_inferior ();
	  return;
	case PACKET_ERROR:
	  raise_error ("Can't kill process");
	case PACKET_UNKNOWN:
	  break;
	}
    }
  if (ops == extended_remote_ops && remote_multi_process_p ())
    raise_error ("Can't kill process");
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ERROR, [] () { putpkt ("k"); });
  if (rec.reason != 0)
    {
      if (rec.error == ERR_TARGET_CLOSED)
	return;
      exception_raise (rec);
    }
  target_mourn_inferior ();
}

static void
remote_files_info (struct target_vector *)
{
  stdout_printf ("Debugging a target over a serial line.\n");
}

/* Have the stub run COMMAND with "qRcmd": its console output is printed
   as it comes, its hex answer goes to OUTBUF.  Errors when not
   connected, when COMMAND is too long for a packet, when the stub does
   not know the packet or on an "Enn" reply.  */
static void
remote_rcmd (struct target_vector *, const char *command,
	     struct ui_file *outbuf)
{
  if (remote_state.remote_desc == nullptr)
    raise_error ("remote rcmd is only available after target open");
  if (command == nullptr)
    command = "";
  std::string packet = "qRcmd,";
  size_t n = strlen (command);
  std::vector<char> hex (2 * n + 1);
  bytes_to_hex ((const kez_byte *) command, hex.data (), (int) n);
  packet += hex.data ();
  if ((long) packet.size () + 8 > get_remote_packet_size ())
    raise_error ("\"monitor\" command ``%s'' is too long.", command);
  if (putpkt (packet.c_str ()) < 0)
    raise_error ("Communication problem with target.");
  while (1)
    {
      QUIT;
      if (packet_receive (0) < 0)
	continue;
      const char *buf = remote_buffer ();
      if (buf[0] == '\0')
	raise_error ("Target does not support this command.");
      if (buf[0] == 'O' && buf[1] != 'K')
	{
	  remote_console_output (buf + 1);
	  continue;
	}
      if (strcmp (buf, "OK") == 0)
	break;
      if (buf[0] == 'E' && isdigit ((unsigned char) buf[1])
	  && isdigit ((unsigned char) buf[2]) && buf[3] == '\0')
	raise_error ("Protocol error with Rcmd");
      std::string text;
      for (const char *p = buf; p[0] != '\0' && p[1] != '\0'; p += 2)
	{
	  if (!isxdigit ((unsigned char) p[0])
	      || !isxdigit ((unsigned char) p[1]))
	    break;
	  text
	    += (char) ((hex_digit_value (p[0]) << 4) | hex_digit_value (p[1]));
	}
      stream_puts (text.c_str (), outbuf);
      break;
    }
}

/* Take the program over as run control's: wait for the cached stop
   reply quietly, do the work that follows a program's start (its
   libraries among it) and report the stop.  */
static void
remote_start_program (int from_tty)
{
  struct inferior *inf = inferior_current ();
  run_control->wait_state_reset ();
  inf->stop_soon = STOP_SOON_QUIETLY_REMOTE;
  run_control->wait_for_inferior ();
  inf->stop_soon = STOP_SOON_NONE;
  run_control->created_program_setup (&current_target, from_tty);
  run_control->normal_stop ();
}

/* Ask the stub where it put the program ("qOffsets") and move the
   symbol file there.  */
static void
remote_get_offsets (void)
{
  struct objfile *objfile = symfile_objfile_of (current_program_space);
  if (objfile == nullptr)
    return;
  putpkt ("qOffsets");
  packet_receive (0);
  std::string reply = remote_buffer ();
  if (reply.empty ())
    return;
  if (reply[0] == 'E')
    {
      emit_warning ("Remote failure reply: %s", reply.c_str ());
      return;
    }
  uint64_t text = 0, data = 0, bss = 0;
  uint64_t text_seg = 0, data_seg = 0;
  int num_segments = 0;
  const char *p = reply.c_str ();
  if (strncmp (p, "Text=", 5) == 0)
    {
      p = hex_number_parse (p + 5, &text);
      if (strncmp (p, ";Data=", 6) != 0)
	raise_error ("Malformed response to offset query, %s", reply.c_str ());
      p = hex_number_parse (p + 6, &data);
      if (strncmp (p, ";Bss=", 5) != 0)
	raise_error ("Malformed response to offset query, %s", reply.c_str ());
      p = hex_number_parse (p + 5, &bss);
      if (bss != data)
	emit_warning ("Target reported unsupported offsets: %s",
		      reply.c_str ());
    }
  else if (strncmp (p, "TextSeg=", 8) == 0)
    {
      p = hex_number_parse (p + 8, &text_seg);
      num_segments = 1;
      if (strncmp (p, ";DataSeg=", 9) == 0)
	{
	  p = hex_number_parse (p + 9, &data_seg);
	  num_segments = 2;
	}
    }
  else
    raise_error ("Malformed response to offset query, %s", reply.c_str ());
  if (*p != '\0')
    emit_warning ("Target reported unsupported offsets: %s", reply.c_str ());
  if (objfile->num_sections <= 0)
    return;
  std::vector<LONGEST> offsets (objfile->section_offsets,
				objfile->section_offsets
				  + objfile->num_sections);

  /* Segments: as the stub gave them, or the file's own one or two
     segments moved by the text and data offsets.  */
  bool mapped = false;
  struct symfile_segment_data *layout
    = symfile_segment_data_get (objfile->obfd);
  if (layout != nullptr)
    {
      CORE_ADDR bases[2] = { (CORE_ADDR) text_seg, (CORE_ADDR) data_seg };
      int count = num_segments;
      if (count == 0
	  && (layout->num_segments == 1 || layout->num_segments == 2))
	{
	  bases[0] = layout->segment_bases[0] + text;
	  if (layout->num_segments == 2)
	    bases[1] = layout->segment_bases[1] + data;
	  count = layout->num_segments;
	}
      if (count > 0)
	mapped = symfile_map_offsets_to_segments (
	  objfile->obfd, layout, offsets.data (), count, bases);
      symfile_segment_data_free (layout);
    }
  if (num_segments > 0 && !mapped)
    raise_error ("Can not handle qOffsets TextSeg response with this "
		 "symbol file");

  if (!mapped)
    {
      if (objfile->sect_index_text < 0)
	raise_internal_error (__FILE__, __LINE__, "%s",
			      "sect_index_text not initialized");
      for (int i = 0; i < objfile->num_sections; i++)
	offsets[i] = (LONGEST) (i == objfile->sect_index_text ? text : data);
      /* Code sections other than the text section move with it.  */
      if (text == data)
	for (int i = 0; i < objfile->num_sections; i++)
	  offsets[i] = (LONGEST) text;
    }
  if (std::equal (offsets.begin (), offsets.end (), objfile->section_offsets))
    return;
  objfile_relocate (objfile, offsets.data ());
}

/* A stop reported to the user (all-stop) answers the interrupts that
   came since the program last ran: one held for the next wait of the
   program is void, and one more is not taken for a second of the same
   run.  The stub forgets those still on their way to the program as it
   resumes it.  */
static void
remote_forget_held_interrupt (struct bpstat *, int)
{
  if (remote_state.non_stop)
    return;
  remote_state.resume_interrupted = 0;
  remote_state.interrupted_since_resume = 0;
  remote_state.ctrlc_pending = 0;
}

/* A program file read while connected to a process that runs it (the
   connection, or an attach, came first): its symbols move to where the
   stub put the program, as at the connection.  */
static void
remote_relocate_new_main_program (struct objfile *objfile)
{
  if (objfile == nullptr
      || objfile != symfile_objfile_of (current_program_space)
      || remote_state.remote_desc == nullptr || remote_state.starting_up
      || remote_state.waiting_for_stop
      || !(target_is_pushed (remote_ops)
	   || target_is_pushed (extended_remote_ops))
      || !target_any_has_execution_for (inferior_ptid))
    return;
  remote_get_offsets ();
}

/* Answer the stub's symbol look-ups ("qSymbol").  */
static void
remote_check_symbols (void)
{
  if (!target_any_has_execution_for (inferior_ptid)
      || packet_support_of (PACKET_qSymbol) == PACKET_DISABLE)
    return;
  putpkt ("qSymbol::");
  packet_receive (0);
  packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_qSymbol]);
  while (strncmp (remote_buffer (), "qSymbol:", 8) == 0)
    {
      std::string hex_name = remote_buffer () + 8;
      std::string name;
      for (size_t i = 0; i + 1 < hex_name.size (); i += 2)
	{
	  if (!isxdigit ((unsigned char) hex_name[i])
	      || !isxdigit ((unsigned char) hex_name[i + 1]))
	    break;
	  name += (char) ((hex_digit_value (hex_name[i]) << 4)
			  | hex_digit_value (hex_name[i + 1]));
	}
      struct bound_minimal_symbol sym = minsym_lookup_name (name.c_str ());
      std::string reply;
      if (sym.minsym == nullptr)
	reply = "qSymbol::" + hex_name;
      else
	reply = string_printf ("qSymbol:%llx:",
			       (unsigned long long) bound_minsym_address (sym))
		+ hex_name;
      putpkt (reply.c_str ());
      packet_receive (0);
    }
}

/* The start-up sequence; returns whether a program runs.  */
/* The end of the start-up in non-stop mode, from REPLY to "?": the
   stops the stub holds are queued and the threads stay as they are.  */
static int
remote_start_up_non_stop (int extended, const std::string &reply)
{
  run_control->wait_state_reset ();
  if (reply != "OK")
    {
      remote_stop_events_fetch (reply);
      /* The threads that were stopped stay stopped: their events report
	 a stop the debugger asked for.  */
      for (const struct stop_reply &event : stop_reply_queue)
	for (struct thread_record *tp = thread_list; tp != nullptr;
	     tp = tp->next)
	  if (thread_id_matches (tp->ptid, event.ptid))
	    tp->stop_requested = 1;
    }
  if (remote_queue_events == nullptr)
    remote_queue_events
      = async_event_handler_new (remote_queue_events_ready, nullptr);
  remote_async (nullptr, inferior_event_callback, nullptr);
  if (threads_total () == 0)
    {
      if (!extended)
	raise_error ("The target is not running (try extended-remote?)");
      remote_state.starting_up = 0;
      return 0;
    }
  stub_thread_select (any_thread_ptid, 1);
  struct ptid current = remote_current_thread (nullptr, minus_one_ptid);
  if (thread_id_equal (current, minus_one_ptid))
    raise_error ("remote didn't report the current thread in non-stop mode");
  inferior_ptid = current;
  remote_get_offsets ();
  remote_pass_signals (nullptr, 0, nullptr);
  remote_check_symbols ();
  remote_trace_start_up_tracepoints ();
  remote_state.starting_up = 0;
  return 0;
}

/* The start-up sequence on a new connection: features, no-ack mode, "!"
   when EXTENDED, the signals the program may have, description, stop
   mode, "?".  1 when a program runs: threads known, one current, symbols
   moved, the stop reply kept for the first wait; else 0 (an error for the
   plain target), and 0 in non-stop mode.  Errors, dropping the
   connection, when "?" gets no reply.  */
static int
remote_start_up (int extended)
{
  QUIT;
  if (interrupt_on_connect)
    interrupt_sequence_send ();
  remote_bytes_write ("+", 1);
  remote_state.starting_up = 1;

  remote_query_supported ();

  if (packet_support_of (PACKET_QStartNoAckMode) != PACKET_DISABLE)
    {
      putpkt ("QStartNoAckMode");
      packet_receive (0);
      if (packet_ok (remote_buffer (),
		     &remote_protocol_packets[PACKET_QStartNoAckMode])
	  == PACKET_OK)
	remote_state.noack_mode = 1;
    }
  if (extended)
    {
      putpkt ("!");
      packet_receive (0);
    }
  /* What the user told "handle" before connecting holds from the start:
     the stub learns now which signals it may give the program.  */
  target_program_signals (KEZ_SIGNAL_COUNT, signal_program);

  target_find_description ();

  if (remote_state.non_stop)
    {
      if (packet_support_of (PACKET_QNonStop) != PACKET_ENABLE)
	raise_error ("Non-stop mode requested, but remote does not support "
		     "non-stop");
      putpkt ("QNonStop:1");
      packet_receive (0);
      if (strcmp (remote_buffer (), "OK") != 0)
	raise_error ("Remote refused setting non-stop mode with: %s",
		     remote_buffer ());
      remote_find_new_threads (nullptr);
    }
  else if (packet_support_of (PACKET_QNonStop) == PACKET_ENABLE)
    {
      putpkt ("QNonStop:0");
      packet_receive (0);
      if (strcmp (remote_buffer (), "OK") != 0)
	raise_error ("Remote refused setting all-stop mode with: %s",
		     remote_buffer ());
    }

  remote_trace_start_up_variables ();

  putpkt ("?");
  if (packet_receive (0) < 0)
    {
      /* A stub that takes the question and never answers leaves
	 nothing to take over.  */
      remote_target_connection_lost ();
      error_throw (ERR_TARGET_CLOSED,
		   "Watchdog timeout has expired.  Target detached.");
    }
  std::string reply = remote_buffer ();
  if (remote_state.non_stop)
    return remote_start_up_non_stop (extended, reply);
  if (reply[0] == 'W' || reply[0] == 'X' || reply.empty ())
    {
      if (!extended)
	raise_error ("The target is not running (try extended-remote?)");
      remote_state.starting_up = 0;
      return 0;
    }
  remote_find_new_threads (nullptr);
  stub_thread_select (minus_one_ptid, 0);
  if (threads_total () == 0)
    remote_add_current_inferior_and_thread (reply.c_str ());
  else
    {
      struct ptid ptid = remote_current_thread (reply.c_str (), null_ptid);
      if (thread_id_equal (ptid, null_ptid))
	{
	  struct thread_record *tp = thread_by_number (1);
	  if (tp != nullptr)
	    ptid = tp->ptid;
	}
      if (!thread_id_equal (ptid, null_ptid))
	{
	  remote_notice_new_inferior (ptid, 0);
	  inferior_ptid = ptid;
	}
    }
  remote_get_offsets ();
  /* Now that a thread is current, a description may be guessed from the
     size of its registers.  */
  if (packet_support_of (PACKET_qXfer_features) != PACKET_ENABLE
      && remote_read_description_p ())
    {
      tdesc_discard_current ();
      target_find_description ();
    }
  remote_check_symbols ();
  remote_trace_start_up_tracepoints ();
  remote_pending_stop_text = reply;
  remote_state.cached_stop = 1;
  remote_state.starting_up = 0;
  return 1;
}

static void remote_connect (struct serial_device *dev,
			    struct target_vector *target, int extended,
			    int from_tty);

/* Open the connection NAME for TARGET (the EXTENDED one) and run the
   start-up, asking first when FROM_TTY and a connection with no program
   is open.  Forgets the signal lists sent and the file requests' state.
   Errors with errno when the device does not open or take the rate.  */
static void
remote_open_1 (const char *name, int from_tty, struct target_vector *target,
	       int extended)
{
  if (name == nullptr || *name == '\0')
    raise_error ("To open a remote debug connection, you need to specify "
		 "what\nserial device is attached to the remote system\n"
		 "(e.g. /dev/ttyS0, /dev/ttya, COM1, etc.).");
  if (remote_state.remote_desc != nullptr
      && !target_any_has_execution_for (inferior_ptid) && from_tty)
    {
      if (!ask_user ("Already connected to a remote target.  Disconnect? "))
	raise_error ("Still connected.");
    }
  target_open_prepare (from_tty);
  remote_state.last_pass_packet.clear ();
  remote_state.last_program_signals_packet.clear ();
  remote_fileio_reset ();

  static int udp_warned;
  if (strncmp (name, "udp:", 4) == 0 && !udp_warned)
    {
      udp_warned = 1;
      emit_warning ("The remote protocol may be unreliable over UDP.\n"
		    "Some events may be lost, rendering further debugging "
		    "impossible.");
    }

  struct serial_device *dev = serial_open_by_name (name);
  if (dev == nullptr)
    raise_system_error (name);
  if (serial_baud_rate != -1 && serial_set_baud_rate (dev, serial_baud_rate))
    {
      int saved = errno;
      serial_close_device (dev);
      errno = saved;
      raise_system_error (name);
    }
  serial_raw_mode (dev);
  serial_flush_input (dev);

  if (from_tty)
    {
      stdout_printf ("Remote debugging using %s\n", name);
      stream_flush (stdout_stream);
    }
  remote_connect (dev, target, extended, from_tty);
}

/* Push TARGET over DEV, the connection's new device, with nothing
   learned of the stub yet.  */
static void
remote_push_on_device (struct serial_device *dev, struct target_vector *target,
		       int extended)
{
  remote_connection_reset ();
  remote_state.remote_desc = dev;
  target_push (target);
  remote_state.extended = extended;
  remote_state.general_thread = not_sent_ptid;
  remote_state.continue_thread = not_sent_ptid;
  remote_state.remote_traceframe_number = -1;
  remote_state.finished_object.clear ();
  remote_pending_stop_text.clear ();
  remote_state.non_stop = non_stop;
  thread_list_clear ();
}

/* Connect TARGET over DEV: the start-up sequence, and the program taken
   over when one runs.  */
static void
remote_connect (struct serial_device *dev, struct target_vector *target,
		int extended, int from_tty)
{
  remote_push_on_device (dev, target, extended);
  int running = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL,
			[&] () { running = remote_start_up (extended); });
  if (rec.reason != 0)
    {
      remote_state.starting_up = 0;
      if (remote_state.remote_desc != nullptr)
	pop_targets_above (file_stratum);
      exception_raise (rec);
    }
  if (running)
    remote_start_program (from_tty);
}

void
remote_target_open_device (struct serial_device *dev, int extended,
			   int from_tty)
{
  target_open_prepare (from_tty);
  remote_state.last_pass_packet.clear ();
  remote_state.last_program_signals_packet.clear ();
  remote_fileio_reset ();
  remote_connect (dev, extended ? extended_remote_ops : remote_ops, extended,
		  from_tty);
}

void
remote_target_push_for_test (struct serial_device *dev, int extended,
			     struct ptid ptid)
{
  target_open_prepare (0);
  remote_state.last_pass_packet.clear ();
  remote_state.last_program_signals_packet.clear ();
  remote_fileio_reset ();
  remote_push_on_device (dev, extended ? extended_remote_ops : remote_ops,
			 extended);
  remote_add_inferior (!remote_multi_process_p (), ptid.pid, 0);
  inferior_ptid = ptid;
  thread_add_silent (ptid);
}

static void
remote_open (struct target_vector *, const char *name, int from_tty)
{
  remote_open_1 (name, from_tty, remote_ops, 0);
}

static void
extended_remote_open (struct target_vector *, const char *name, int from_tty)
{
  remote_open_1 (name, from_tty, extended_remote_ops, 1);
}

/* ------------------------------------------------------------------ */
/* The extended target's run and attach.  */

/* Run the program: "vRun" with the remote exec-file and ARGS, else "R0",
   which takes neither; the local file name is not used.  The process and
   its thread become current, its symbols moved where the stub put it; in
   all-stop mode its first stop is waited for here, quietly.  Errors when
   the run fails.  */
static void
extended_remote_create_inferior (struct target_vector *, const char *,
				 const char *args, char **, int)
{
  std::string exec_name = remote_exec_file != nullptr ? remote_exec_file : "";
  int run_worked = 0;
  if (packet_support_of (PACKET_vRun) != PACKET_DISABLE)
    {
      std::string packet = "vRun;";
      long size = get_remote_packet_size ();
      if ((long) (packet.size () + 2 * exec_name.size ()) >= size)
	raise_error ("Remote file name too long for run packet");
      std::vector<char> hex (2 * exec_name.size () + 1);
      bytes_to_hex ((const kez_byte *) exec_name.data (), hex.data (),
		    (int) exec_name.size ());
      packet += hex.data ();
      if (args != nullptr && *args != '\0')
	{
	  char **argv = split_args_checked (args);
	  for (char **a = argv; a != nullptr && *a != nullptr; a++)
	    {
	      size_t n = strlen (*a);
	      if ((long) (packet.size () + 2 * n + 1) >= size)
		raise_error ("Argument list too long for run packet");
	      std::vector<char> ahex (2 * n + 1);
	      bytes_to_hex ((const kez_byte *) *a, ahex.data (), (int) n);
	      packet += ";";
	      packet += ahex.data ();
	    }
	}
      putpkt (packet.c_str ());
      packet_receive (0);
      switch (
	packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_vRun]))
	{
	case PACKET_OK:
	  run_worked = 1;
	  break;
	case PACKET_ERROR:
	  if (exec_name.empty ())
	    raise_error ("Running the default executable on the remote "
			 "target failed; try \"set remote exec-file\"?");
	  raise_error ("Running \"%s\" on the remote target failed",
		       exec_name.c_str ());
	case PACKET_UNKNOWN:
	  break;
	}
    }
  std::string reply;
  if (run_worked)
    reply = remote_buffer ();
  else
    {
      if (!exec_name.empty ())
	raise_error ("Remote target does not support \"set remote "
		     "exec-file\"");
      if (args != nullptr && *args != '\0')
	raise_error ("Remote target does not support \"set args\" or run "
		     "<ARGS>");
      putpkt ("R0");
      remote_fileio_reset ();
    }
  if (!inferiors_any_live ())
    thread_list_clear ();
  remote_state.general_thread = not_sent_ptid;
  remote_state.continue_thread = not_sent_ptid;
  remote_add_current_inferior_and_thread (reply.empty () ? nullptr
							 : reply.c_str ());
  /* A program placed anywhere (position-independent) is relocated to
     where the stub put it.  */
  remote_get_offsets ();
  /* In non-stop mode the program stands stopped at its start and its
     later stops come as notifications.  */
  if (remote_state.non_stop)
    return;
  /* The run's stop reply is the first wait's answer.  */
  remote_pending_stop_text = reply.empty () ? "S05" : reply;
  remote_state.cached_stop = 1;
  struct inferior *inf = inferior_current ();
  inf->stop_soon = STOP_SOON_QUIETLY_REMOTE;
  run_control->wait_for_inferior ();
  inf->stop_soon = STOP_SOON_NONE;
}

/* Attach to the process ARGS names with "vAttach", making it and the
   stub's current thread of it current, with its description and symbol
   offsets.  Its stop is kept for the first wait, or queued in non-stop
   mode.  Errors when the stub cannot attach or names another process.  */
static void
extended_remote_attach (struct target_vector *, const char *args, int from_tty)
{
  int pid = attach_pid_parse (args);
  if (packet_support_of (PACKET_vAttach) == PACKET_DISABLE)
    raise_error ("This target does not support attaching to a process");
  if (from_tty)
    {
      const char *exec_file = exec_file_name_required (0);
      if (exec_file != nullptr)
	stdout_printf ("Attaching to program: %s, %s\n", exec_file,
		       target_pid_to_str (pid));
      else
	stdout_printf ("Attaching to %s\n", target_pid_to_str (pid));
      stream_flush (stdout_stream);
    }
  std::string packet = string_printf ("vAttach;%x", pid);
  putpkt (packet.c_str ());
  packet_receive (0);
  std::string reply = remote_buffer ();
  switch (packet_ok (reply.c_str (), &remote_protocol_packets[PACKET_vAttach]))
    {
    case PACKET_OK:
      break;
    case PACKET_UNKNOWN:
      raise_error ("This target does not support attaching to a process");
    case PACKET_ERROR:
      raise_error ("Attaching to %s failed", target_pid_to_str (pid));
    }
  remote_add_inferior (0, pid, 1);
  inferior_ptid = thread_id_from_pid (pid);
  struct ptid ptid = remote_current_thread (nullptr, inferior_ptid);
  /* The stub's current thread is one of the process attached to.  */
  if (ptid.pid != pid)
    raise_error ("invalid remote ptid: %s", remote_ptid_write (ptid).c_str ());
  inferior_ptid = ptid;
  thread_add_silent (ptid);
  target_find_description ();
  /* As after run, a program placed anywhere (position-independent) is
     relocated to where it lies in the process.  */
  remote_get_offsets ();
  if (remote_state.non_stop)
    {
      /* The process stops for the attach; the stop comes as a
	 notification, or already as this reply.  */
      if (reply != "OK")
	remote_stop_event_enqueue (reply.c_str (), ptid);
      return;
    }
  remote_pending_stop_text = reply;
  remote_state.cached_stop = 1;
}

static int
remote_supports_multi_process (struct target_vector *)
{
  return remote_state.extended && remote_multi_process_p ();
}

/* Neither target is a default for "run": the extended one runs programs
   once it is pushed.  */
static int
remote_can_run (struct target_vector *)
{
  return 0;
}

static int
remote_stopped_by_watchpoint (struct target_vector *)
{
  return remote_state.remote_stopped_by_watchpoint_p;
}

static int
remote_stopped_data_address (struct target_vector *, CORE_ADDR *addr)
{
  if (!remote_state.remote_stopped_by_watchpoint_p)
    return 0;
  *addr = remote_state.remote_watch_data_address;
  return 1;
}

static void
remote_log_command (struct target_vector *self, const char *cmd)
{
  serial_log_command_line (self, cmd);
}

/* ------------------------------------------------------------------ */
/* Start-up.  */

/* Fill T with the methods the plain and extended targets share.  */
static void
remote_target_fill (struct target_vector *t)
{
  t->to_open = remote_open;
  t->to_close = remote_close;
  t->to_detach = remote_detach;
  t->to_disconnect = remote_disconnect;
  t->to_resume = remote_resume;
  t->to_wait = remote_wait;
  t->to_fetch_registers = remote_fetch_registers;
  t->to_store_registers = remote_store_registers;
  t->to_prepare_to_store = remote_prepare_to_store;
  t->to_xfer_partial = remote_xfer_partial;
  t->to_memory_map = remote_memory_map;
  remote_fileio_fill (t);
  remote_trace_fill (t);
  t->to_files_info = remote_files_info;
  t->to_insert_breakpoint = remote_insert_breakpoint;
  t->to_supports_evaluation_of_breakpoint_conditions
    = remote_supports_cond_breakpoints;
  t->to_can_run_breakpoint_commands = remote_can_run_breakpoint_commands;
  t->to_remove_breakpoint = remote_remove_breakpoint;
  t->to_stopped_by_watchpoint = remote_stopped_by_watchpoint;
  t->to_can_use_hw_breakpoint = remote_can_use_hw_breakpoint;
  t->to_insert_hw_breakpoint = remote_insert_hw_breakpoint;
  t->to_remove_hw_breakpoint = remote_remove_hw_breakpoint;
  t->to_insert_watchpoint = remote_insert_watchpoint;
  t->to_remove_watchpoint = remote_remove_watchpoint;
  t->to_region_ok_for_hw_watchpoint = remote_region_ok_for_hw_watchpoint;
  t->to_watchpoint_addr_within_range = remote_watchpoint_addr_within_range;
  t->to_pass_signals = remote_pass_signals;
  t->to_program_signals = remote_program_signals;
  t->to_verify_memory = remote_verify_memory;
  t->to_search_memory = remote_search_memory;
  t->to_get_thread_local_address = remote_get_thread_local_address;
  t->to_get_tib_address = remote_get_tib_address;
  t->to_stopped_data_address = remote_stopped_data_address;
  t->to_kill = remote_kill;
  t->to_mourn_inferior = remote_mourn;
  t->to_thread_alive = remote_thread_alive;
  t->to_find_new_threads = remote_find_new_threads;
  t->to_pid_to_str = remote_pid_to_str;
  t->to_extra_thread_info = remote_extra_thread_info;
  t->to_core_of_thread = remote_core_of_thread;
  t->to_can_execute_reverse = remote_can_execute_reverse;
  t->to_read_description = remote_read_description;
  t->to_stop = remote_stop;
  t->to_rcmd = remote_rcmd;
  t->to_log_command = remote_log_command;
  t->to_can_run = remote_can_run;
  t->to_has_all_memory = process_has_all_memory;
  t->to_has_memory = process_has_memory;
  t->to_has_stack = process_has_stack;
  t->to_has_registers = process_has_registers;
  t->to_has_execution = process_has_execution;
  t->to_supports_multi_process = remote_supports_multi_process;
  t->to_can_async_p = remote_can_async_p;
  t->to_is_async_p = remote_is_async_p;
  t->to_async = remote_async;
  t->to_supports_non_stop = remote_supports_non_stop;
  t->to_ada_task_ptid = remote_ada_task_ptid;
  t->to_stratum = process_stratum;
  t->to_has_thread_control = 1;
  t->to_magic = OPS_MAGIC;
}

/* "compare-sections [-r | SECTION]": checks the program's memory against
   the loadable sections of the executable, with the stub's checksums
   where it offers them.  */
static void
compare_sections_command (char *args, int)
{
  struct bfd *abfd = current_program_space->ebfd;
  if (abfd == nullptr)
    raise_error ("command cannot be used without an exec file");
  if (remote_state.remote_desc != nullptr
      && !thread_id_equal (inferior_ptid, null_ptid))
    set_general_thread_for (inferior_ptid);

  bool read_only = false;
  std::string wanted;
  if (args != nullptr)
    {
      std::string a = args;
      a.erase (0, a.find_first_not_of (" \t"));
      a.erase (a.find_last_not_of (" \t") + 1);
      if (a == "-r")
	read_only = true;
      else
	wanted = a;
    }

  /* The main program's relocation, when its symbols are loaded.  */
  struct objfile *objfile = symfile_objfile_of (current_program_space);
  if (objfile != nullptr && objfile->obfd != abfd)
    objfile = nullptr;

  bool matched_name = false, mismatched = false;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    {
      flagword flags = bfd_section_flags (s);
      if ((flags & SEC_LOAD) == 0
	  || (read_only && (flags & SEC_READONLY) == 0))
	continue;
      bfd_size_type size = bfd_section_size (s);
      if (size == 0)
	continue;
      const char *name = bfd_section_name (s);
      if (!wanted.empty () && wanted != name)
	continue;
      matched_name = true;
      CORE_ADDR lma = bfd_section_lma (s);
      if (objfile != nullptr)
	lma
	  += objfile_section_offset (objfile, kez_bfd_section_index (abfd, s));
      std::vector<kez_byte> data (size);
      if (!bfd_get_section_contents (abfd, s, data.data (), 0, size))
	raise_error ("Could not read section %s of the exec file", name);
      std::string lo = hex_text (lma), hi = hex_text (lma + size);
      int res = target_verify_memory (data.data (), lma, size);
      if (res == -1)
	raise_error ("target memory fault, section %s, range %s -- %s", name,
		     lo.c_str (), hi.c_str ());
      stdout_printf ("Section %s, range %s -- %s: ", name, lo.c_str (),
		     hi.c_str ());
      if (res)
	stdout_printf ("matched.\n");
      else
	{
	  stdout_printf ("MIS-MATCHED!\n");
	  mismatched = true;
	}
    }
  if (mismatched)
    emit_warning ("One or more sections of the target image does not match\n"
		  "the loaded file\n");
  if (!wanted.empty () && !matched_name)
    stdout_printf ("No loaded section named '%s'.\n", wanted.c_str ());
}

/* Register both targets, the special thread identities, the
   architectures' data of the "g" guesses and the commands of this
   file.  */
void
_initialize_remote (void)
{
  remote_packet_layer_initialize ();
  observer_attach_new_objfile (remote_relocate_new_main_program);
  observer_attach_normal_stop (remote_forget_held_interrupt);
  remote_g_packet_data_handle
    = kezarch_data_register_pre (remote_g_packet_data_init);

  magic_null_ptid = thread_id_make (42000, -1, 1);
  not_sent_ptid = thread_id_make (42000, -2, 1);
  any_thread_ptid = thread_id_make (42000, 0, 1);

  remote_ops = new target_vector ();
  remote_target_fill (remote_ops);
  remote_ops->to_shortname = "remote";
  remote_ops->to_longname = "Remote serial target in kez-specific protocol";
  remote_ops->to_doc = "Use a remote computer via a serial line, using a "
		       "kez-specific protocol.\nSpecify the serial device it "
		       "is connected to\n(e.g. /dev/ttyS0, /dev/ttya, COM1, "
		       "etc.).";
  target_register (remote_ops);

  extended_remote_ops = new target_vector ();
  remote_target_fill (extended_remote_ops);
  extended_remote_ops->to_shortname = "extended-remote";
  extended_remote_ops->to_longname
    = "Extended remote serial target in kez-specific protocol";
  extended_remote_ops->to_doc
    = "Use a remote computer via a serial line, using a kez-specific "
      "protocol.\nSpecify the serial device it is connected to (e.g. "
      "/dev/ttya).";
  extended_remote_ops->to_open = extended_remote_open;
  extended_remote_ops->to_create_inferior = extended_remote_create_inferior;
  extended_remote_ops->to_attach = extended_remote_attach;
  target_register (extended_remote_ops);

  install_top_cmd ("compare-sections", COMMAND_OBSCURE,
		   compare_sections_command,
		   "Compare section data on target to the exec file.\n"
		   "Argument is a single section name (default: all loaded "
		   "sections).\nTo compare only read-only loaded sections, "
		   "specify the -r option.");

  install_setshow_boolean_cmd (
    "range-stepping", COMMAND_RUNNING, &use_range_stepping,
    "Enable or disable range stepping.",
    "Show whether target-assisted range stepping is enabled.",
    "If on, and the target supports it, when stepping a source line, "
    "KEZ\ntells the target to step the corresponding range of "
    "addresses itself instead\nof issuing multiple single-steps.  This "
    "speeds up source level\nstepping.  If off, KEZ always issues "
    "single-steps, even if range\nstepping is supported by the target.  "
    "The default is on.",
    set_range_stepping, show_range_stepping, &remote_set_cmdlist,
    &remote_show_cmdlist);

  install_setshow_string_noescape_cmd (
    "exec-file", COMMAND_FILES, &remote_exec_file,
    "Set the remote pathname for \"run\"",
    "Show the remote pathname for \"run\"", nullptr, nullptr,
    show_remote_exec_file, &remote_set_cmdlist, &remote_show_cmdlist);

  static const struct
  {
    const char *name;
    int *var;
    const char *set_doc;
    const char *show_doc;
  } limits[] = {
    { "hardware-watchpoint-limit", &remote_hw_watchpoint_limit,
      "Set the maximum number of target hardware watchpoints.",
      "Show the maximum number of target hardware watchpoints." },
    { "hardware-watchpoint-length-limit", &remote_hw_watchpoint_length_limit,
      "Set the maximum length (in bytes) of a target hardware watchpoint.",
      "Show the maximum length (in bytes) of a target hardware "
      "watchpoint." },
    { "hardware-breakpoint-limit", &remote_hw_breakpoint_limit,
      "Set the maximum number of target hardware breakpoints.",
      "Show the maximum number of target hardware breakpoints." },
  };
  for (const auto &l : limits)
    install_setshow_zinteger_cmd (
      l.name, COMMAND_NONE, l.var, l.set_doc, l.show_doc,
      "Specify a negative limit for unlimited.", nullptr, nullptr,
      &remote_set_cmdlist, &remote_show_cmdlist);

  remote_file_commands_initialize ();
  remote_fileio_initialize ();
}
