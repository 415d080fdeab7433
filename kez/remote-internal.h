/* What the modules of the remote client share among themselves: the
   connection record, the per-architecture register layout and the
   device-level helpers.  */
#ifndef KEZ_REMOTE_INTERNAL_H
#define KEZ_REMOTE_INTERNAL_H

#include "defs.h"
#include "common/common-types.h"
#include "regcache.h"
#include "target.h"

#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

/* The one connection of the debugger.  */
/* The notifications received and not yet taken, in order of arrival;
   a text already waiting is not queued twice (a stub may resend a
   notification), which the set of waiting texts tells at once however
   many wait.  */
class remote_notification_queue
{
public:
  /* Queues TEXT; false when the same text already waits.  */
  bool
  push (const std::string &text)
  {
    if (!m_waiting.insert (text).second)
      return false;
    m_order.push_back (text);
    return true;
  }
  bool
  empty () const
  {
    return m_order.empty ();
  }
  size_t
  size () const
  {
    return m_order.size ();
  }
  /* The oldest text, removed; empty when none waits.  */
  std::string
  take ()
  {
    if (m_order.empty ())
      return std::string ();
    std::string text = std::move (m_order.front ());
    m_order.pop_front ();
    m_waiting.erase (text);
    return text;
  }
  void
  clear ()
  {
    m_order.clear ();
    m_waiting.clear ();
  }

private:
  std::deque<std::string> m_order;
  std::unordered_set<std::string> m_waiting;
};

struct remote_connection
{
  char *buf = nullptr;
  long buf_size = 0;
  int starting_up = 0;
  long explicit_packet_size = 0;
  int cached_stop = 0;
  int noack_mode = 0;
  int extended = 0;
  int non_stop = 0;
  int async_active = 0;
  int waiting_for_stop = 0;
  /* Set when the stop reply the stub gave without being resumed (to "?",
     a run or an attach) was none: no other is coming, and the stub is
     not waited for longer than the remote time-out.  */
  int stop_reply_missing = 0;
  int vcont_t = 0;
  int vcont_r = 0;
  int ctrlc_pending = 0;
  /* All-stop: set once the program resumed last was interrupted, until
     the next resumption.  */
  int interrupted_since_resume = 0;
  /* Non-stop: set while the stub's answer to a resume is read; the first
     interrupt meanwhile is held in resume_interrupted, and the wait that
     follows stops the thread for it.  */
  int resume_reply_pending = 0;
  /* In all-stop mode, an interrupt that came while run control handled
     an event of the running program, for the next wait.  */
  int resume_interrupted = 0;
  struct serial_device *remote_desc = nullptr;
  struct ptid general_thread
  {
  };
  struct ptid continue_thread
  {
  };
  int remote_traceframe_number = -1;
  std::string last_pass_packet;
  std::string last_program_signals_packet;
  int last_sent_signal = 0;
  int last_sent_step = 0;
  std::string finished_object;
  std::string finished_annex;
  ULONGEST finished_offset = 0;
  int use_threadinfo_query = 1;
  int use_threadextra_query = 1;
  CORE_ADDR remote_watch_data_address = 0;
  int remote_stopped_by_watchpoint_p = 0;
  /* Notifications received and not yet taken.  */
  remote_notification_queue notifications;
  /* Counts the connections (each reset): what a stub said of its
     register block is not taken for the next stub's.  */
  long connection_number = 0;
};

extern struct remote_connection remote_state;

struct remote_arch_layout
{
  long sizeof_g_packet;
  std::vector<struct packet_reg> regs;
  long remote_packet_size;
  /* The size of the first "g" reply of the connection numbered
     ACTUAL_REGISTER_PACKET_CONNECTION; read it with
     remote_actual_register_packet_size.  */
  long actual_register_packet_size;
  long actual_register_packet_connection;
};

/* LAYOUT's first "g" reply size on the current connection, 0 when none
   came yet.  */
long remote_actual_register_packet_size (struct remote_arch_layout *layout);
/* Record LEN as that size, unless one is known.  */
void
remote_actual_register_packet_size_learn (struct remote_arch_layout *layout,
					  long len);

struct remote_arch_layout *remote_arch_layout_get (struct kezarch *arch);
struct packet_reg *packet_reg_from_regnum (struct remote_arch_layout *layout,
					   int regnum);
struct packet_reg *packet_reg_from_pnum (struct remote_arch_layout *layout,
					 LONGEST pnum);

/* The only two ways the client touches the device.  */
int remote_char_read (int timeout);
void remote_bytes_write (const char *bytes, int length);

/* TEXT with C escapes, for the debug log and the maintenance command.  */
std::string remote_escape_text (const char *text, long length);

/* Console output "O" from the stub: hex pairs.  */
void remote_console_output (const char *hex);

/* Whether a further interrupt, while the program runs and the first has
   been sent, is to do no more than the first: with no one at a terminal
   to answer, the question whether to give up would answer itself and
   drop the connection.  */
int remote_interrupt_again_ignored (void);

/* The device was lost: pop the remote target if it is pushed, and
   forget the device.  */
void remote_target_connection_lost (void);
/* Ask the stub for "g" and give the description ARCH registered for the
   reply's size, or null.  */
const struct target_desc *remote_g_packet_guess_read (struct kezarch *arch);

/* Registers the packet layer's commands and settings (called by
   _initialize_remote).  */
void remote_packet_layer_initialize (void);

/* One "qXfer" read of OBJECT_NAME and ANNEX at OFFSET into READBUF
   (a target_xfer_status).  */
enum target_xfer_status remote_read_qxfer (const char *object_name,
					   const char *annex,
					   kez_byte *readbuf, ULONGEST offset,
					   LONGEST len, ULONGEST *xfered_len,
					   struct packet_config *config);
/* One "qXfer" write of as much of WRITEBUF as fits in a packet.  */
enum target_xfer_status
remote_write_qxfer (const char *object_name, const char *annex,
		    const kez_byte *writebuf, ULONGEST offset, LONGEST len,
		    ULONGEST *xfered_len, struct packet_config *config);

/* "set debug notification": the "notif: " lines on the debug log.  */
extern int notif_debug;

/* Let the event loop fetch the stop events of the notifications
   received (non-stop mode).  */
void remote_notification_events_mark (void);

/* A line on the debug log under "set debug remote".  */
void remote_log_line (const char *text);

/* The modules' command registration, run by _initialize_remote.  */
void remote_file_commands_initialize (void);
void remote_fileio_initialize (void);

/* Make PTID the stub's general thread (GENERAL) or its continue thread,
   unless it is already.  */
void stub_thread_select (struct ptid ptid, int general);

/* The trace operations of the remote targets.  */
void remote_trace_fill (struct target_vector *t);
/* Select on the stub the trace frame the debugger looks at, when they
   differ, before registers, memory or variables are read.  */
void remote_traceframe_sync (void);
/* The target's to_trace_find: select on the stub the trace frame that
   TYPE (0 its number NUM, 1 the pc ADDR1, 2 the tracepoint NUM, 3 inside
   and 4 outside [ADDR1, ADDR2]) finds; the frame's number, -1 when none,
   with its tracepoint's number in *TPP when TPP is not null.  */
int remote_trace_find (struct target_vector *self, int type, int num,
		       CORE_ADDR addr1, CORE_ADDR addr2, int *tpp);
/* When the connection closes: no trace frame of the stub is looked at
   any more, and no run is known to go on (a new connection asks the stub
   again).  */
void remote_trace_close (void);
int remote_get_trace_status (struct target_vector *self,
			     struct trace_status *ts);
/* At connection: the stub's trace state variables, and then its
   tracepoints (saying when a run is going on), merged with the
   debugger's when the stub answers trace status queries.  */
void remote_trace_start_up_variables (void);
void remote_trace_start_up_tracepoints (void);

extern struct cmd_list_element *remote_set_cmdlist;
extern struct cmd_list_element *remote_show_cmdlist;

#endif
