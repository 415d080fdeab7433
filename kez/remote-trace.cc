/* The remote target's trace operations: tracepoint and trace state
   variable definitions, trace runs, their status and the selection of
   trace frames, all with "QT" and "qT" packets.  */

#include "defs.h"
#include "remote.h"
#include "remote-internal.h"
#include "ax.h"
#include "breakpoint.h"
#include "btrace-access.h"
#include "native-child.h"
#include "common/print-utils.h"
#include "common/remote-hex.h"
#include "command-lines.h"
#include "exceptions.h"
#include "inferior-list.h"
#include "quit.h"
#include "kezarch.h"
#include "tracepoint.h"
#include "trace-state.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"
#include "btrace.h"

#include <algorithm>
#include <cctype>

#include <bfd.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

/* NUMBER in minimal hex without a prefix.  */
static const char *
phex_nz_text (ULONGEST number)
{
  // The 8 is the width in bytes, so the full 64 bits of NUMBER are formatted; 0x401000 comes out
  // as "401000".
  return phex_nz (number, 8);
}

/* The trace packets' replies are read into the connection buffer; a
   copy keeps one reply while another packet goes out.  */
static std::string
trace_request (const std::string &packet)
{
  putpkt (packet.c_str ());
  // Returns a std::string of its own, so callers may send the next packet while still parsing this
  // reply, as the upload loops below do.
  return noisy_reply_read ();
}

/* Send PACKET: an empty reply fails with "Target does not support this
   command.", another reply than "OK" with the bogus-reply message.  */
static void
trace_simple_command (const std::string &packet)
{
  std::string reply = trace_request (packet);
  if (reply.empty ())
    raise_error ("Target does not support this command.");
  if (reply != "OK")
    raise_error ("Bogus reply from target: %s", reply.c_str ());
}

// Any reply but "OK", an empty one included, counts as no support for tracing, so there is no
// separate bogus-reply case as in trace_simple_command.
static void
remote_trace_init (struct target_vector *)
{
  std::string reply = trace_request ("QTinit");
  if (reply != "OK")
    raise_error ("Target does not support this command.");
}

/* "QTDPsrc" for one source string of tracepoint NUMBER at ADDR.  */
static void
remote_download_source (int number, const char *addr, const char *kind,
			const char *text)
{
  // The fields after KIND are the offset of this piece, which is 0 because the text goes out
  // whole, and its length in characters before hex encoding. Text "main" of kind "at" ends the
  // packet with ":at:0:4:6d61696e".
  std::string packet = string_printf ("QTDPsrc:%x:%s:%s:%x:%x:", number, addr,
				      kind, 0, (unsigned) strlen (text))
		       + text_to_hex (text);
  // A failure here only warns: the source strings are sent after the definition itself was
  // accepted, so the tracepoint is already in place.
  if (trace_request (packet) != "OK")
    emit_warning ("Target does not support source download.");
}

// Sends the command list one line per packet, depth first, so the order of the packets is the
// order of the script. A line without text is sent as an empty string.
static void
remote_download_commands (int number, const char *addr,
			  struct command_line *cmds)
{
  for (struct command_line *c = cmds; c != nullptr; c = c->next)
    {
      // The quit check stands between two exchanges, so that leaving by exception does not abandon
      // a reply that is still to be read.
      if (quit_requested ())
	raise_quit ();
      remote_download_source (number, addr, "cmd",
			      c->text != nullptr ? c->text : "");
      // Just the stepping commands, by full name or by a shorter form, have their body sent. The
      // comparisons are prefix matches, so arguments after the word, as in "while-stepping 5", do
      // not matter.
      if (c->body_count > 0 && c->bodies != nullptr && c->text != nullptr
	  && (strncmp (c->text, "while-stepping", 14) == 0
	      || strncmp (c->text, "stepping", 8) == 0
	      || strncmp (c->text, "ws", 2) == 0
	      || strncmp (c->text, "while", 5) == 0))
	{
	  remote_download_commands (number, addr, c->bodies[0]);
	  // The closing "end" is not in the command list as a line of its own; it is sent here so that
	  // the body's extent can be told from the uploaded text.
	  remote_download_source (number, addr, "cmd", "end");
	}
    }
}

/* Send the marker query PACKET: the reply, read as it came so that the
   stub's own error ("E" and its text) is reported whole.  */
static std::string
static_marker_request (const char *packet)
{
  // Uses packet_receive and the raw buffer instead of trace_request, because the error text has to
  // reach the message below unaltered.
  putpkt (packet);
  packet_receive (0);
  std::string reply = remote_buffer ();
  if (!reply.empty () && reply[0] == 'E')
    raise_error ("Remote failure reply: %s", reply.c_str ());
  return reply;
}

// Returns 1 with *MARKER filled in, or 0 with it untouched when the reply does not start with 'm'.
// An error reply raises instead of returning 0.
static int
remote_static_tracepoint_marker_at (struct target_vector *, CORE_ADDR addr,
				    struct static_tracepoint_marker *marker)
{
  std::string reply = static_marker_request (
    (std::string ("qTSTMat:") + phex_nz_text (addr)).c_str ());
  if (reply.empty () || reply[0] != 'm')
    return 0;
  const char *p = reply.c_str () + 1;
  marker_def_parse (&p, marker);
  return 1;
}

// Collects the markers whose id equals ID, or the whole list when ID is null. "qTfSTM" asks for
// the first batch and "qTsSTM" for each next one, until a reply does not start with 'm'. The
// caller owns the returned vector, which may be empty.
static struct static_marker_vector *
remote_static_tracepoint_markers_by_strid (struct target_vector *,
					   const char *id)
{
  // Held by a unique_ptr since a request or the parser may raise halfway through the list;
  // ownership passes to the caller only at the release below.
  std::unique_ptr<struct static_marker_vector> found (
    new static_marker_vector);
  std::string reply = static_marker_request ("qTfSTM");
  while (!reply.empty () && reply[0] == 'm')
    {
      // One reply may carry several definitions separated by commas. P points into REPLY, so REPLY
      // must not be replaced before the inner loop has finished with it.
      const char *p = reply.c_str () + 1;
      do
	{
	  struct static_tracepoint_marker marker;
	  marker_def_parse (&p, &marker);
	  if (id == nullptr || marker.str_id == id)
	    found->markers.push_back (std::move (marker));
	}
      while (*p++ == ',');
      reply = static_marker_request ("qTsSTM");
    }
  return found.release ();
}

// Defines one location of a tracepoint on the stub. The first "QTDP" packet carries address,
// state, counts and options; "QTDP:-" packets then add the collection actions, and the source
// strings follow last. A refused packet raises, with the earlier ones already delivered.
static void
remote_download_tracepoint (struct target_vector *, struct bp_location *loc)
{
  struct breakpoint *b = loc->owner;
  struct tracepoint *t = (struct tracepoint *) b;
  std::vector<std::string> tracing_items, stepping_items;
  // The actions are encoded before anything is sent, because the first packet must already say
  // whether more will follow.
  tracepoint_encode_items (loc, &tracing_items, &stepping_items);

  std::string addr = hex_padded_text (loc->address, 8);
  // Numbers go out in hex, so tracepoint 26 is sent as "1a"; 'E' or 'D' gives the enabled state.
  std::string packet
    = string_printf ("QTDP:%x:%s:%c:%lx:%x", b->number, addr.c_str (),
		     b->enable_state == bp_enabled ? 'E' : 'D',
		     (unsigned long) t->step_count, (unsigned) t->pass_count);

  if (b->type == bp_fast_tracepoint)
    {
      // Without stub support a fast tracepoint degrades to a regular one with a warning, whereas a
      // static tracepoint below fails, having no such fallback.
      if (packet_support_of (PACKET_FastTracepoints) == PACKET_ENABLE)
	{
	  /* The stub puts a jump over the instruction at the address: it
	     needs the instruction's length.  */
	  struct kezarch *arch
	    = loc->arch != nullptr ? loc->arch : target_kezarch ();
	  // Set by the validity check and used only when that check succeeds; an instruction of 5
	  // bytes gives ":F5".
	  int isize = 0;
	  if (!kezarch_fast_tracepoint_valid_at (arch, loc->address, &isize,
						 nullptr))
	    raise_error ("Fast tracepoint not valid during download");
	  packet += string_printf (":F%x", isize);
	}
      else
	emit_warning ("Target does not support fast tracepoints, "
		      "downloading %d as regular tracepoint",
		      b->number);
    }
  else if (b->type == bp_static_tracepoint)
    {
      if (packet_support_of (PACKET_StaticTracepoints) != PACKET_ENABLE)
	raise_error ("Target does not support static tracepoints");
      // The marker is fetched only to confirm that one exists at the address; its contents are not
      // used, and the packet gets a plain ":S".
      struct static_tracepoint_marker marker;
      if (!remote_static_tracepoint_marker_at (nullptr, loc->address, &marker))
	raise_error ("Static tracepoint not valid during download");
      packet += ":S";
    }

  if (loc->cond != nullptr)
    {
      // When the stub cannot evaluate conditions the tracepoint is still downloaded, without its
      // condition, so it may hit more often than the user asked for; hence the warning.
      if (packet_support_of (PACKET_ConditionalTracepoints) == PACKET_ENABLE)
	{
	  struct agent_expr *ax
	    = ax_compile_eval_expr (loc->address, loc->cond);
	  // Registered at once, so that an exception while the packet is being built still frees the
	  // expression; on the normal path cleanup_run_to frees it.
	  struct cleanup *old = agent_expr_free_later (ax);
	  // The condition travels as its length and then two hex digits per byte: the three bytes 0x22
	  // 0x01 0x27 become ":X3,220127".
	  packet += string_printf (":X%x,", ax->len);
	  for (int i = 0; i < ax->len; i++)
	    packet += string_printf ("%02x", ax->buf[i]);
	  cleanup_run_to (old);
	}
      else
	emit_warning ("Target does not support conditional tracepoints, "
		      "ignoring tp %d cond",
		      b->number);
    }

  // A trailing "-" tells the stub that further packets for this tracepoint will come. It is added
  // before the length check, so the check covers it.
  if (b->commands != nullptr || !tracing_items.empty ()
      || !stepping_items.empty ())
    packet += "-";
  if ((long) packet.size () >= get_remote_packet_size ())
    raise_error ("Packet too long for target.");
  if (trace_request (packet) != "OK")
    raise_error ("Target does not support tracepoints.");

  for (size_t i = 0; i < tracing_items.size (); i++)
    {
      if (quit_requested ())
	raise_quit ();
      // The "-" goes on every action packet but the last of both lists together. With two tracing
      // items and one stepping item, both tracing packets carry it and the stepping packet does
      // not.
      bool more = i + 1 < tracing_items.size () || !stepping_items.empty ();
      std::string p
	= string_printf ("QTDP:-%x:%s:%s%s", b->number, addr.c_str (),
			 tracing_items[i].c_str (), more ? "-" : "");
      if (trace_request (p) != "OK")
	raise_error ("Error on target while setting tracepoints.");
    }
  for (size_t i = 0; i < stepping_items.size (); i++)
    {
      if (quit_requested ())
	raise_quit ();
      // The stepping items come last, so here MORE depends on this list alone. "S" goes before the
      // first one only and marks where the stepping actions begin.
      bool more = i + 1 < stepping_items.size ();
      std::string p = string_printf (
	"QTDP:-%x:%s:%s%s%s", b->number, addr.c_str (), i == 0 ? "S" : "",
	stepping_items[i].c_str (), more ? "-" : "");
      if (trace_request (p) != "OK")
	raise_error ("Error on target while setting tracepoints.");
    }

  // The source strings have no effect on collection; they are sent only to stubs that announced
  // support for them.
  if (packet_support_of (PACKET_TracepointSource) == PACKET_ENABLE)
    {
      if (b->location_text != nullptr)
	remote_download_source (b->number, addr.c_str (), "at",
				b->location_text);
      if (b->condition_text != nullptr)
	remote_download_source (b->number, addr.c_str (), "cond",
				b->condition_text);
      if (b->commands != nullptr)
	remote_download_commands (b->number, addr.c_str (),
				  b->commands->commands);
    }
}

// Tells whether a tracepoint can be added to the stub right now, which needs a trace run in
// progress and support for installing into it. Asking refreshes the global trace status as a side
// effect.
static int
remote_can_download_tracepoint (struct target_vector *self)
{
  // Checked first, so that no status query is sent while the connection is still being set up.
  if (remote_state.starting_up)
    return 0;
  struct trace_status *ts = trace_run_status ();
  int status = remote_get_trace_status (self, ts);
  if (status == -1 || !ts->running_known || !ts->running)
    return 0;
  return packet_support_of (PACKET_InstallInTrace) == PACKET_ENABLE;
}

static void
remote_download_trace_state_variable (struct target_vector *,
				      struct trace_state_variable *tsv)
{
  // The value goes out as unsigned, so a negative initial value is sent in two's complement. The
  // name is hex encoded, which doubles its length and is why the size check comes after the
  // encoding.
  std::string packet
    = string_printf ("QTDV:%x:%s:%x:", tsv->number,
		     hex_padded_text ((ULONGEST) tsv->initial_value, 8),
		     tsv->builtin)
      + text_to_hex (tsv->name);
  if ((long) packet.size () >= get_remote_packet_size ())
    raise_error ("Trace state variable name too long for tsv definition "
		 "packet");
  std::string reply = trace_request (packet);
  if (reply.empty ())
    raise_error ("Target does not support this command.");
  if (reply != "OK")
    raise_error ("Error on target while downloading trace state "
		 "variable.");
}

// Common body of the enable and disable operations; the packet is addressed by tracepoint number
// and location address together, so one location can be switched without the others.
static void
remote_enable_disable_tracepoint (struct bp_location *loc, int enable)
{
  std::string packet
    = string_printf ("%s:%x:%s", enable ? "QTEnable" : "QTDisable",
		     loc->owner->number, hex_padded_text (loc->address, 8));
  std::string reply = trace_request (packet);
  if (reply.empty ())
    raise_error (enable ? "Target does not support enabling tracepoints "
			  "while a trace run is ongoing."
			: "Target does not support disabling tracepoints "
			  "while a trace run is ongoing.");
  if (reply != "OK")
    raise_error (enable ? "Error on target while enabling tracepoint."
			: "Error on target while disabling tracepoint.");
}

static void
remote_enable_tracepoint (struct target_vector *, struct bp_location *loc)
{
  remote_enable_disable_tracepoint (loc, 1);
}

static void
remote_disable_tracepoint (struct target_vector *, struct bp_location *loc)
{
  remote_enable_disable_tracepoint (loc, 0);
}

static int
remote_supports_enable_disable_tracepoint (struct target_vector *)
{
  return packet_support_of (PACKET_EnableDisableTracepoints_feature)
	 == PACKET_ENABLE;
}

// Tells the stub which address ranges hold loaded, read-only sections, as ":START,END" items after
// "QTro". Nothing is sent when no section qualifies.
static void
remote_trace_set_readonly_regions (struct target_vector *self)
{
  struct target_section_table *table = target_get_section_table (self);
  if (table == nullptr)
    return;
  std::string packet = "QTro";
  int any = 0;
  long limit = get_remote_packet_size ();
  for (struct target_section *s = table->sections; s < table->sections_end;
       s++)
    {
      // Both flags are required: a section that is not loaded has no contents in target memory,
      // and a writable one may change during the run.
      flagword flags = s->the_bfd_section->flags;
      if ((flags & SEC_LOAD) == 0 || (flags & SEC_READONLY) == 0)
	continue;
      std::string item = string_printf (":%s,", hex_padded_text (s->addr, 8))
			 + hex_padded_text (s->endaddr, 8);
      // Tested before the item is appended, so the packet never holds half a range. The list is
      // cut at the first item that does not fit; the ranges already gathered are still sent.
      if ((long) (packet.size () + item.size ()) >= limit)
	{
	  // The warning is left out when the stub can describe a trace frame's contents itself, as the
	  // debugger then depends less on this list.
	  if (packet_support_of (PACKET_qXfer_traceframe_info)
	      != PACKET_ENABLE)
	    emit_warning ("Too many sections for read-only sections "
			  "definition packet.");
	  break;
	}
      packet += item;
      any = 1;
    }
  // The reply's content is ignored: a stub that does not know the packet is not an error here.
  if (any)
    trace_request (packet);
}

static int
remote_supports_string_tracing (struct target_vector *)
{
  return packet_support_of (PACKET_tracenz_feature) == PACKET_ENABLE;
}

static void
remote_trace_start (struct target_vector *)
{
  trace_simple_command ("QTStart");
}

static void
remote_trace_stop (struct target_vector *)
{
  trace_simple_command ("QTStop");
}

// Queries the stub and fills in *TS. Returns -1 when no status could be had, otherwise the running
// flag, so 0 means a stopped run and not a failure. A reply that does not begin with 'T' raises.
int
remote_get_trace_status (struct target_vector *, struct trace_status *ts)
{
  // Only a packet known to be unsupported is skipped; while support is still unknown, the query
  // itself finds out.
  if (packet_support_of (PACKET_qTStatus) == PACKET_DISABLE)
    return -1;
  std::string reply;
  /* Under a catcher of its own, so that a failure runs only the cleanups
     of the exchange.  */
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () {
    putpkt ("qTStatus");
    reply = noisy_reply_read ();
  });
  if (rec.reason != 0)
    {
      // A closed connection must reach the callers, which would otherwise go on using it. Other
      // failures are printed and turned into -1.
      if (rec.error == ERR_TARGET_CLOSED)
	exception_raise (rec);
      stream_printf (stderr_stream, "qTStatus: %s\n",
		     rec.message != nullptr ? rec.message : "");
      return -1;
    }
  if (packet_ok (reply.c_str (), &remote_protocol_packets[PACKET_qTStatus])
      == PACKET_UNKNOWN)
    return -1;
  ts->filename = nullptr;
  struct remote_arch_layout *layout = remote_arch_layout_get (current_arch ());
  // The g packet size counts hex digits, two per byte, so it is halved: 1120 digits make a block
  // of 560 bytes. When no actual size is recorded, the layout's sizeof_g_packet is taken as it is.
  trace_regblock_size
    = remote_actual_register_packet_size (layout) != 0
	? (int) remote_actual_register_packet_size (layout) / 2
	: (int) layout->sizeof_g_packet;
  if (reply[0] != 'T')
    raise_error ("Bogus trace status reply from target: %s", reply.c_str ());
  trace_status_parse (reply.c_str () + 1, ts);
  return ts->running;
}

// Works in two modes. With B null it fills in UTP, a tracepoint known only from the stub's upload;
// otherwise it updates B from each of its locations. Counts are zeroed first, so a stub that gives
// no 'V' reply leaves them at 0.
static void
remote_get_tracepoint_status (struct target_vector *, struct breakpoint *b,
			      struct uploaded_tp *utp)
{
  if (b == nullptr)
    {
      if (utp == nullptr)
	return;
      utp->hit_count = 0;
      utp->traceframe_usage = 0;
      std::string reply = trace_request (
	string_printf ("qTP:%x:%s", utp->number, phex_nz_text (utp->addr)));
      if (!reply.empty () && reply[0] == 'V')
	{
	  // The reply has the form "V<hits>:<usage>" in hex; "V1f:200" gives 31 hits and 512 for the
	  // usage. The usage stays 0 if the colon is absent.
	  uint64_t hits = 0, usage = 0;
	  const char *p = hex_number_parse (reply.c_str () + 1, &hits);
	  if (*p == ':')
	    hex_number_parse (p + 1, &usage);
	  utp->hit_count = (int) hits;
	  utp->traceframe_usage = usage;
	}
      return;
    }
  struct tracepoint *tp = (struct tracepoint *) b;
  b->hit_count = 0;
  tp->traceframe_usage = 0;
  // Number 0 means the tracepoint has no counterpart on the stub, so there is nothing to ask
  // about. The query uses the stub's number, which may differ from the debugger's own.
  if (tp->number_on_target == 0)
    return;
  for (struct bp_location *loc = b->loc; loc != nullptr; loc = loc->next)
    {
      std::string reply = trace_request (string_printf (
	"qTP:%x:%s", tp->number_on_target, phex_nz_text (loc->address)));
      if (!reply.empty () && reply[0] == 'V')
	tracepoint_def_status_parse (reply.c_str () + 1, b);
    }
}

// Resets only the debugger's own view of the trace; no packet is sent, so it can be used when the
// connection is gone.
void
remote_trace_close (void)
{
  reset_trace_frame_context ();
  trace_run_status ()->running = 0;
}

// Returns 1 with *VAL set, or 0 with *VAL untouched when the reply does not begin with 'V'. The
// selected trace frame is synchronised with the stub before the query.
static int
remote_get_trace_state_variable_value (struct target_vector *, int tsvnum,
				       LONGEST *val)
{
  remote_traceframe_sync ();
  std::string reply = trace_request (string_printf ("qTV:%x", tsvnum));
  if (!reply.empty () && reply[0] == 'V')
    {
      uint64_t v = 0;
      // Parsed as unsigned and then cast, so sixteen 'f' digits come back as -1, matching the way
      // the initial value is sent.
      hex_number_parse (reply.c_str () + 1, &v);
      *val = (LONGEST) v;
      return 1;
    }
  return 0;
}

// Walks the stub's list with "qTfP" for the first definition and "qTsP" for each next one, until
// 'l' or an empty reply. Each definition is handed to the parser with LIST, and the result is
// always 0.
static int
remote_upload_tracepoints (struct target_vector *, struct uploaded_tp **list)
{
  std::string reply = trace_request ("qTfP");
  while (!reply.empty () && reply[0] != 'l')
    {
      tracepoint_def_parse (reply.c_str (), list);
      reply = trace_request ("qTsP");
    }
  return 0;
}

// Same first and next protocol as for tracepoints, with "qTfV" and "qTsV"; an empty first reply,
// from a stub without these packets, leaves LIST as it was.
static int
remote_upload_trace_state_variables (struct target_vector *,
				     struct uploaded_tsv **list)
{
  std::string reply = trace_request ("qTfV");
  while (!reply.empty () && reply[0] != 'l')
    {
      tsv_def_parse (reply.c_str (), list);
      reply = trace_request ("qTsV");
    }
  return 0;
}

// Returns null both when the object cannot be read and when it is empty, so callers see one case
// for "no information".
static struct traceframe_info *
remote_traceframe_info (struct target_vector *self)
{
  char *text
    = target_read_object_text (self, TARGET_OBJECT_TRACEFRAME_INFO, nullptr);
  if (text == nullptr)
    return nullptr;
  std::string doc (text);
  // The text is copied into DOC and freed before parsing, so an exception from the parser does not
  // leak it.
  mem_free (text);
  if (doc.empty ())
    return nullptr;
  return traceframe_contents_parse (doc.c_str ());
}

// Reads up to LEN bytes of the raw trace buffer from OFFSET. Returns the count stored, 0 at the
// end of the buffer and -1 when the packet is unsupported; a short count is possible, so callers
// have to go by the result.
static LONGEST
remote_get_raw_trace_data (struct target_vector *, kez_byte *buf,
			   ULONGEST offset, LONGEST len)
{
  putpkt (string_printf ("qTBuffer:%s,", phex_nz_text (offset))
	    .append (phex_nz_text ((ULONGEST) len))
	    .c_str ());
  std::string reply = noisy_reply_read ();
  if (reply.empty ())
    return -1;
  if (reply[0] == 'l')
    return 0;
  // Two hex digits make one byte, and the smaller of LEN and that count is taken, so BUF is never
  // overrun: a reply of 64 digits with LEN 20 stores 20 bytes.
  int n = hex_to_bytes (reply.c_str (), buf,
			(int) std::min<LONGEST> (len, reply.size () / 2));
  return n;
}

// The file is written by the stub on its side. Hex encoding keeps characters of the name from
// clashing with packet syntax, but doubles its length, hence the size check on the finished
// packet.
static int
remote_save_trace_data (struct target_vector *, const char *filename)
{
  std::string packet = "QTSave:" + text_to_hex (filename);
  if ((long) packet.size () >= get_remote_packet_size ())
    raise_error ("Remote file name too long for trace save packet");
  trace_simple_command (packet);
  return 0;
}

// Turning the feature off on a stub that lacks it is silent, since such a stub is already in the
// wanted state.
static void
remote_set_disconnected_tracing (struct target_vector *, int val)
{
  if (packet_support_of (PACKET_DisconnectedTracing_feature) == PACKET_ENABLE)
    trace_simple_command (string_printf ("QTDisconnected:%x", val));
  else if (val)
    emit_warning ("Target does not support disconnected tracing.");
}

static void
remote_set_circular_trace_buffer (struct target_vector *, int val)
{
  trace_simple_command (string_printf ("QTBuffer:circular:%x", val));
}

// Accepts a size of 0 or more, or -1, which is sent literally as "-1" and not in hex. A refusal
// only warns, so the caller goes on with whatever buffer the stub has.
static void
remote_set_trace_buffer_size (struct target_vector *, LONGEST val)
{
  if (packet_support_of (PACKET_QTBuffer_size) == PACKET_DISABLE)
    return;
  kez_assert (val >= 0 || val == -1);
  std::string packet = "QTBuffer:size:";
  packet += val < 0 ? std::string ("-1") : std::string (phex_nz_text (val));
  putpkt (packet.c_str ());
  packet_receive (0);
  std::string reply = remote_buffer ();
  if (packet_ok (reply.c_str (),
		 &remote_protocol_packets[PACKET_QTBuffer_size])
      != PACKET_OK)
    emit_warning ("Bogus reply from target: %s", reply.c_str ());
}

// Each text that is not null becomes a "field:hex;" item, so a user of "ab" gives
// "QTNotes:user:6162;". Returns 1 when the stub accepted the notes and 0 when there was nothing to
// send or the packet is unsupported. An empty text is still sent, unlike a null one.
static int
remote_set_trace_notes (struct target_vector *, const char *user,
			const char *notes, const char *stop_notes)
{
  std::string packet = "QTNotes:";
  int any = 0;
  auto add = [&] (const char *field, const char *text) {
    if (text == nullptr)
      return;
    packet += std::string (field) + ":" + text_to_hex (text) + ";";
    any = 1;
  };
  add ("user", user);
  add ("notes", notes);
  add ("tstop", stop_notes);
  if (!any)
    return 0;
  if ((long) packet.size () >= get_remote_packet_size ())
    raise_error ("Packet too long for target.");
  std::string reply = trace_request (packet);
  if (reply.empty ())
    return 0;
  if (reply != "OK")
    raise_error ("Bogus reply from target: %s", reply.c_str ());
  return 1;
}

// Returns the length in bytes, 0 when there is no execution to ask about, and -1 when the stub
// does not know the query. The current thread is selected on the stub first.
static int
remote_get_min_fast_tracepoint_insn_len (struct target_vector *)
{
  if (!target_has_execution_current ())
    return 0;
  stub_thread_select (inferior_ptid, 1);
  std::string reply = trace_request ("qTMinFTPILen");
  if (reply.empty ())
    return -1;
  uint64_t v = 0;
  hex_number_parse (reply.c_str (), &v);
  return (int) v;
}

// Sends all six permission flags in one packet, whichever of them changed. A refusal is only a
// warning, and the debugger's own flags stay as they are.
static void
remote_set_permissions (struct target_vector *)
{
  std::string packet = string_printf (
    "QAllow:WriteReg:%x;WriteMem:%x;InsertBreak:%x;"
    "InsertTrace:%x;InsertFastTrace:%x;Stop:%x",
    may_write_registers, may_write_memory, may_insert_breakpoints,
    may_insert_tracepoints, may_insert_fast_tracepoints, may_stop);
  putpkt (packet.c_str ());
  packet_receive (0);
  if (strcmp (remote_buffer (), "OK") != 0)
    emit_warning ("Remote refused setting permissions with: %s",
		  remote_buffer ());
}

// Unknown support counts as yes here, unlike the tests against PACKET_ENABLE above;
// remote_use_agent settles it when it sends the packet.
static int
remote_can_use_agent (struct target_vector *)
{
  return packet_support_of (PACKET_QAgent) != PACKET_DISABLE;
}

static int
remote_use_agent (struct target_vector *, int use)
{
  if (packet_support_of (PACKET_QAgent) == PACKET_DISABLE)
    return 0;
  putpkt (string_printf ("QAgent:%d", use).c_str ());
  packet_receive (0);
  if (packet_ok (remote_buffer (), &remote_protocol_packets[PACKET_QAgent])
      != PACKET_OK)
    return 0;
  // Recorded only after the stub has agreed, so the flag does not claim a setting that was
  // refused.
  use_agent_flag = use;
  return 1;
}

/* What reading a branch trace answers.  */
enum
{
  btrace_read_no_error = 0,
  btrace_read_unknown_error = 1
};

/* Branch tracing on one thread of the stub.  */
struct btrace_target_info
{
  // Kept so that disabling can select the same thread again, whatever thread is current by then.
  struct ptid ptid;
};

// All three packets are needed: to start, to stop and to read a trace.
static int
remote_supports_btrace (struct target_vector *)
{
  return packet_support_of (PACKET_Qbtrace_off) == PACKET_ENABLE
	 && packet_support_of (PACKET_Qbtrace_bts) == PACKET_ENABLE
	 && packet_support_of (PACKET_qXfer_btrace) == PACKET_ENABLE;
}

/* Send "Qbtrace:OP" for PTID; on an error reply fail with WHAT.  */
static void
remote_btrace_request (const char *op, struct ptid ptid, const char *what)
{
  // "Qbtrace" names no thread, so it acts on the one selected on the stub; the selection must come
  // directly before it.
  stub_thread_select (ptid, 1);
  putpkt (string_printf ("Qbtrace:%s", op).c_str ());
  packet_receive (0);
  std::string reply = remote_buffer ();
  if (packet_reply_classify (reply.c_str ()) == PACKET_ERROR)
    {
      std::string thread = target_ptid_to_string (ptid);
      // An "E." reply carries readable text, which is shown from its third character on; a numeric
      // one such as "E01" gives the message without detail.
      if (reply.compare (0, 2, "E.") == 0)
	raise_error ("Could not %s branch tracing for %s: %s", what,
		     thread.c_str (), reply.c_str () + 2);
      raise_error ("Could not %s branch tracing for %s.", what,
		   thread.c_str ());
    }
}

// The returned info is allocated only after the stub accepted the request. The caller owns it and
// gives it back through remote_disable_btrace or remote_teardown_btrace.
static struct btrace_target_info *
remote_enable_btrace (struct target_vector *, struct ptid ptid)
{
  if (packet_support_of (PACKET_Qbtrace_bts) != PACKET_ENABLE)
    raise_error ("Target does not support branch tracing.");
  remote_btrace_request ("bts", ptid, "enable");
  struct btrace_target_info *info = new btrace_target_info;
  info->ptid = ptid;
  return info;
}

static void
remote_disable_btrace (struct target_vector *, struct btrace_target_info *info)
{
  if (packet_support_of (PACKET_Qbtrace_off) != PACKET_ENABLE)
    raise_error ("Target does not support branch tracing.");
  // Raises on refusal, before the delete, so INFO then stays valid and still belongs to the
  // caller.
  remote_btrace_request ("off", info->ptid, "disable");
  delete info;
}

// Frees the local record without sending a packet, for when the stub is no longer to be talked to.
static void
remote_teardown_btrace (struct target_vector *,
			struct btrace_target_info *info)
{
  delete info;
}

// Reads the branch trace as XML and stores a newly allocated block vector in *OUT, which the
// caller owns. If the object cannot be read, the error code is returned and *OUT is not written.
static int
remote_read_btrace (struct target_vector *self,
		    struct btrace_block_vector **out,
		    struct btrace_target_info *, int type)
{
  if (packet_support_of (PACKET_qXfer_btrace) != PACKET_ENABLE)
    raise_error ("Target does not support branch tracing.");
  const char *annex;
  switch (type)
    {
    case BTRACE_READ_ALL:
      annex = "all";
      break;
    case BTRACE_READ_NEW:
      annex = "new";
      break;
    case BTRACE_READ_DELTA:
      annex = "delta";
      break;
    default:
      raise_internal_error (__FILE__, __LINE__,
			    "Bad branch tracing read type: %u.",
			    (unsigned) type);
    }
  char *text = target_read_object_text (self, TARGET_OBJECT_BTRACE, annex);
  if (text == nullptr)
    return btrace_read_unknown_error;
  std::string doc (text);
  mem_free (text);
  *out = new btrace_block_vector (btrace_parse_xml (doc.c_str ()));
  return btrace_read_no_error;
}

// Brings the stub's trace state variables into the debugger on connecting. Nothing is uploaded
// when the stub gives no trace status, which is taken as having no tracing support.
void
remote_trace_start_up_variables (void)
{
  if (remote_get_trace_status (&current_target, trace_run_status ()) == -1)
    return;
  struct uploaded_tsv *tsvs = nullptr;
  remote_upload_trace_state_variables (&current_target, &tsvs);
  merge_target_tsvs (&tsvs);
}

// Counterpart for tracepoints. It asks for the status again and merges the uploaded definitions
// with the debugger's own, whether or not a run is in progress.
void
remote_trace_start_up_tracepoints (void)
{
  struct trace_status *ts = trace_run_status ();
  if (remote_get_trace_status (&current_target, ts) == -1)
    return;
  if (ts->running)
    stdout_printf ("Trace is already running on the target.\n");
  struct uploaded_tp *tps = nullptr;
  remote_upload_tracepoints (&current_target, &tps);
  merge_target_tracepoints (&tps);
}

// Only stores function pointers in T; nothing is sent, so it can run before a connection exists.
// An operation added to this code takes effect only once it is entered here.
void
remote_trace_fill (struct target_vector *t)
{
  t->to_trace_init = remote_trace_init;
  t->to_download_tracepoint = remote_download_tracepoint;
  t->to_can_download_tracepoint = remote_can_download_tracepoint;
  t->to_download_trace_state_variable = remote_download_trace_state_variable;
  t->to_enable_tracepoint = remote_enable_tracepoint;
  t->to_disable_tracepoint = remote_disable_tracepoint;
  t->to_supports_enable_disable_tracepoint
    = remote_supports_enable_disable_tracepoint;
  t->to_supports_string_tracing = remote_supports_string_tracing;
  t->to_trace_set_readonly_regions = remote_trace_set_readonly_regions;
  t->to_trace_start = remote_trace_start;
  t->to_get_trace_status = remote_get_trace_status;
  t->to_get_tracepoint_status = remote_get_tracepoint_status;
  t->to_trace_stop = remote_trace_stop;
  t->to_trace_find = remote_trace_find;
  t->to_get_trace_state_variable_value = remote_get_trace_state_variable_value;
  t->to_get_raw_trace_data = remote_get_raw_trace_data;
  t->to_traceframe_info = remote_traceframe_info;
  t->to_save_trace_data = remote_save_trace_data;
  t->to_get_min_fast_tracepoint_insn_len
    = remote_get_min_fast_tracepoint_insn_len;
  t->to_set_permissions = remote_set_permissions;
  t->to_static_tracepoint_marker_at = remote_static_tracepoint_marker_at;
  t->to_static_tracepoint_markers_by_strid
    = remote_static_tracepoint_markers_by_strid;
  t->to_can_use_agent = remote_can_use_agent;
  t->to_use_agent = remote_use_agent;
  t->to_supports_btrace = remote_supports_btrace;
  t->to_enable_btrace = remote_enable_btrace;
  t->to_disable_btrace = remote_disable_btrace;
  t->to_teardown_btrace = remote_teardown_btrace;
  t->to_read_btrace = remote_read_btrace;
  t->to_upload_tracepoints = remote_upload_tracepoints;
  t->to_upload_trace_state_variables = remote_upload_trace_state_variables;
  t->to_set_disconnected_tracing = remote_set_disconnected_tracing;
  t->to_set_circular_trace_buffer = remote_set_circular_trace_buffer;
  t->to_set_trace_buffer_size = remote_set_trace_buffer_size;
  t->to_set_trace_notes = remote_set_trace_notes;
}
