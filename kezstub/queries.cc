/* General queries and monitor commands.  */
#include "server.h"

#include "agent-link.h"
#include "inferiors.h"
#include "mem-break.h"
#include "remote-hex.h"
#include "remote-utils.h"
#include "target.h"
#include "tdesc.h"
#include "tracepoint.h"
#include "utils.h"
#include "xfer.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

/* The thread last reported by the thread listing.  An identity rather
   than the record: the thread may be gone by the next query.  */
ptid thread_listing_cursor;

/* The debugger can relocate instructions for us.  */
bool debugger_supports_qRelocInsn;

bool
target_running ()
{
  return all_threads.head != nullptr;
}

void
write_text (char *buf, const std::string &text)
{
  size_t n = text.size () < (size_t) PBUFSIZ ? text.size () : PBUFSIZ;
  memcpy (buf, text.data (), n);
  buf[n] = '\0';
}

uint32_t crc_table[256];
bool crc_table_built;

void
build_crc_table ()
{
  for (uint32_t i = 0; i < 256; i++)
    {
      uint32_t c = i << 24;
      for (int k = 0; k < 8; k++)
	c = (c & 0x80000000u) ? (c << 1) ^ 0x04c11db7u : c << 1;
      crc_table[i] = c;
    }
  crc_table_built = true;
}

void
monitor_output (const char *text)
{
  send_console_output (text);
}

void
monitor_show_help ()
{
  static const char *const pieces[] = {
    "The following monitor commands are supported:\n",
    "  set debug <0|1>\n",
    "    Enable general debugging messages\n",
    "  set debug-hw-points <0|1>\n",
    "    Enable h/w breakpoint/watchpoint debugging messages\n",
    "  set remote-debug <0|1>\n",
    "    Enable remote protocol debugging messages\n",
    "  set debug-format option1[,option2,...]\n",
    "    Add additional information to debugging messages\n",
    "    Options: all, none",
    ", timestamp",
    "\n",
    "  exit\n",
    "    Quit KEZstub\n",
  };
  for (const char *piece : pieces)
    monitor_output (piece);
}

void
handle_monitor_command (char *buf)
{
  const char *hex = buf + 6;
  size_t digits = strlen (hex);
  if (digits % 2 != 0 || digits / 2 >= (size_t) PBUFSIZ)
    {
      reply_error (buf);
      return;
    }
  std::vector<char> command (digits / 2 + 1, '\0');
  if (hex_to_bytes (hex, (unsigned char *) command.data (), (int) digits / 2)
      != (int) digits / 2)
    {
      reply_error (buf);
      return;
    }
  const char *cmd = command.data ();

  reply_ok (buf);
  if (the_target->monitor_command != nullptr
      && the_target->monitor_command (command.data ()) != 0)
    return;

  if (strcmp (cmd, "set debug 1") == 0)
    {
      debug_threads = true;
      monitor_output ("Debug output enabled.\n");
    }
  else if (strcmp (cmd, "set debug 0") == 0)
    {
      debug_threads = false;
      monitor_output ("Debug output disabled.\n");
    }
  else if (strcmp (cmd, "set debug-hw-points 1") == 0)
    {
      debug_hw_points = true;
      monitor_output ("H/W point debugging output enabled.\n");
    }
  else if (strcmp (cmd, "set debug-hw-points 0") == 0)
    {
      debug_hw_points = false;
      monitor_output ("H/W point debugging output disabled.\n");
    }
  else if (strcmp (cmd, "set remote-debug 1") == 0)
    {
      remote_debug = true;
      monitor_output ("Protocol debug output enabled.\n");
    }
  else if (strcmp (cmd, "set remote-debug 0") == 0)
    {
      remote_debug = false;
      monitor_output ("Protocol debug output disabled.\n");
    }
  else if (strncmp (cmd, "set debug-format ", 17) == 0)
    {
      std::string error;
      if (!parse_debug_format_options (cmd + 17, true, &error))
	{
	  monitor_output (error.c_str ());
	  monitor_show_help ();
	  reply_error (buf);
	}
    }
  else if (strcmp (cmd, "help") == 0)
    monitor_show_help ();
  else if (strcmp (cmd, "exit") == 0)
    exit_requested = true;
  else
    {
      monitor_output ("Unknown monitor command.\n\n");
      monitor_show_help ();
      reply_error (buf);
    }
}

constexpr CORE_ADDR search_chunk_size = 16000;

void
handle_search_memory (char *buf, int packet_len)
{
  const int prefix = (int) strlen ("qSearch:memory:");
  std::vector<unsigned char> pattern (packet_len);
  CORE_ADDR start, search_len;
  long pattern_len
    = parse_search_request (buf + prefix, packet_len - prefix, &start,
			    &search_len, pattern.data (), pattern.size ());
  if (pattern_len < 0)
    stub_error ("Error in parsing qSearch:memory packet");

  CORE_ADDR plen = (CORE_ADDR) pattern_len;
  CORE_ADDR buf_size = search_chunk_size + plen - 1;
  if (search_len < buf_size)
    buf_size = search_len;
  std::vector<unsigned char> mem;
  try
    {
      mem.resize (buf_size);
    }
  catch (const std::bad_alloc &)
    {
      stub_error ("Unable to allocate memory to perform the search");
    }

  if (buf_size > 0
      && read_memory_for_debugger (start, mem.data (), (int) buf_size)
	   != (int) buf_size)
    {
      stub_warning ("Unable to access %ld bytes of target memory at 0x%lx, "
		    "halting search.",
		    (long) buf_size, (unsigned long) start);
      strcpy (buf, "E00");
      return;
    }

  CORE_ADDR remaining = search_len;
  while (remaining >= plen)
    {
      CORE_ADDR n = remaining < buf_size ? remaining : buf_size;
      if (plen == 0)
	{
	  snprintf (buf, PBUFSIZ, "1,%s", address_to_hex (start));
	  return;
	}
      void *hit = memmem (mem.data (), n, pattern.data (), plen);
      if (hit != nullptr)
	{
	  CORE_ADDR found = start + ((unsigned char *) hit - mem.data ());
	  snprintf (buf, PBUFSIZ, "1,%s", address_to_hex (found));
	  return;
	}

      remaining
	= remaining > search_chunk_size ? remaining - search_chunk_size : 0;
      if (remaining >= plen)
	{
	  CORE_ADDR keep = buf_size - search_chunk_size;
	  memmove (mem.data (), mem.data () + search_chunk_size, keep);
	  start += search_chunk_size;
	  CORE_ADDR read_addr = start + keep;
	  CORE_ADDR nr = remaining - keep;
	  if (nr > search_chunk_size)
	    nr = search_chunk_size;
	  if (nr > 0
	      && read_memory_for_debugger (read_addr, mem.data () + keep,
					   (int) nr)
		   != (int) nr)
	    {
	      stub_warning ("Unable to access %ld bytes of target memory at "
			    "0x%lx, halting search.",
			    (long) nr, (unsigned long) read_addr);
	      strcpy (buf, "E00");
	      return;
	    }
	}
    }
  strcpy (buf, "0");
}

void
handle_supported (char *buf)
{
  if (the_target->feature_hook != nullptr)
    the_target->feature_hook (nullptr);
  debugger_supports_qRelocInsn = false;

  if (buf[10] == ':')
    {
      std::string features (buf + 11);
      size_t start = 0;
      while (start <= features.size ())
	{
	  size_t semi = features.find (';', start);
	  if (semi == std::string::npos)
	    semi = features.size ();
	  std::string f = features.substr (start, semi - start);
	  start = semi + 1;
	  if (f == "multiprocess+")
	    {
	      if (the_target->supports_multi_process != nullptr
		  && the_target->supports_multi_process ())
		multi_process = true;
	    }
	  else if (f == "qRelocInsn+")
	    debugger_supports_qRelocInsn = true;
	  else if (the_target->feature_hook != nullptr)
	    the_target->feature_hook (f.c_str ());
	}
    }

  /* Only what is served is advertised: a transfer object when the table
     of served objects has it.  */
  std::string r = "PacketSize=3fff;QPassSignals+;QProgramSignals+";
  auto xfer = [&r] (const char *object, const char *features) {
    if (find_xfer_object (object) != nullptr)
      r += features;
  };
  if (the_target->transfer_libraries_svr4 != nullptr)
    xfer ("libraries-svr4",
	  ";qXfer:libraries-svr4:read+;augmented-libraries-svr4-read+");
  else
    xfer ("libraries", ";qXfer:libraries:read+");
  if (the_target->read_auxv != nullptr)
    xfer ("auxv", ";qXfer:auxv:read+");
  if (the_target->transfer_spu != nullptr)
    xfer ("spu", ";qXfer:spu:read+;qXfer:spu:write+");
  if (the_target->transfer_siginfo != nullptr)
    xfer ("siginfo", ";qXfer:siginfo:read+;qXfer:siginfo:write+");
  if (the_target->transfer_loadmap != nullptr)
    xfer ("fdpic", ";qXfer:fdpic:read+");
  xfer ("features", ";qXfer:features:read+");
  if (transport_is_reliable)
    r += ";QStartNoAckMode+";
  if (the_target->transfer_osdata != nullptr)
    xfer ("osdata", ";qXfer:osdata:read+");
  if (the_target->supports_multi_process != nullptr
      && the_target->supports_multi_process ())
    r += ";multiprocess+";
  if (the_target->supports_non_stop != nullptr
      && the_target->supports_non_stop ())
    r += ";QNonStop+";
  if (the_target->supports_disable_randomization != nullptr
      && the_target->supports_disable_randomization ())
    r += ";QDisableRandomization+";
  xfer ("threads", ";qXfer:threads:read+");
  if (the_target->supports_tracepoints != nullptr
      && the_target->supports_tracepoints ())
    {
      r += ";ConditionalTracepoints+;TraceStateVariables+;TracepointSource+"
	   ";DisconnectedTracing+";
      if (debugger_supports_qRelocInsn
	  && the_target->build_jump_pad != nullptr)
	r += ";FastTracepoints+";
      r += ";StaticTracepoints+;InstallInTrace+";
      xfer ("statictrace", ";qXfer:statictrace:read+");
      xfer ("traceframe-info", ";qXfer:traceframe-info:read+");
      r += ";EnableDisableTracepoints+;QTBuffer:size+;tracenz+";
    }
  /* Conditions and commands of code breakpoints run in the stub.  */
  r += ";ConditionalBreakpoints+;BreakpointCommands+";
  if (the_target->supports_agent != nullptr && the_target->supports_agent ())
    r += ";QAgent+";
  if (the_target->supports_btrace != nullptr && the_target->supports_btrace ())
    {
      r += ";Qbtrace:bts+;Qbtrace:off+";
      xfer ("btrace", ";qXfer:btrace:read+");
    }
  write_text (buf, r);
}

/* The "qXfer:" framework; returns false when the object or operation is
   not served here.  */
bool
handle_xfer (char *buf, int packet_len, int *reply_len)
{
  char *object = buf + 6;
  char *colon1 = strchr (object, ':');
  if (colon1 == nullptr)
    {
      reply_error (buf);
      return true;
    }
  char *op = colon1 + 1;
  char *colon2 = strchr (op, ':');
  if (colon2 == nullptr)
    {
      reply_error (buf);
      return true;
    }
  char *annex_start = colon2 + 1;
  char *colon3 = strchr (annex_start, ':');
  if (colon3 == nullptr)
    {
      reply_error (buf);
      return true;
    }
  std::string name (object, colon1 - object);
  std::string operation (op, colon2 - op);
  std::string annex (annex_start, colon3 - annex_start);
  char *rest = colon3 + 1;

  const xfer_object *obj = find_xfer_object (name.c_str ());
  if (obj == nullptr || (operation != "read" && operation != "write"))
    return false;

  if (operation == "read")
    {
      CORE_ADDR offset;
      unsigned int len;
      if (!parse_addr_length (rest, &offset, &len))
	{
	  reply_error (buf);
	  return true;
	}
      if (len > PBUFSIZ - 2)
	len = PBUFSIZ - 2;
      std::vector<unsigned char> data (len + 1);
      long n = obj->handler (annex.c_str (), data.data (), nullptr, offset,
			     len + 1);
      if (n == -2)
	buf[0] = '\0';
      else if (n == -3)
	;
      else if (n < 0)
	reply_error (buf);
      else
	{
	  size_t count = (size_t) n > len ? len : (size_t) n;
	  buf[0] = (size_t) n > len ? 'm' : 'l';
	  int consumed;
	  int out = binary_escape (data.data (), (int) count,
				   (unsigned char *) buf + 1, &consumed,
				   PBUFSIZ - 2);
	  /* Bytes that did not fit once escaped are still to come.  */
	  if ((size_t) consumed < count)
	    buf[0] = 'm';
	  *reply_len = out + 1;
	}
      return true;
    }

  CORE_ADDR offset;
  std::vector<unsigned char> data (PBUFSIZ);
  long n = parse_offset_binary (rest, packet_len - (int) (rest - buf), &offset,
				data.data (), data.size ());
  strcpy (buf, "E00");
  if (n < 0)
    {
      reply_error (buf);
      return true;
    }
  long r = obj->handler (annex.c_str (), nullptr, data.data (), offset, n);
  if (r == -2)
    buf[0] = '\0';
  else if (r == -3)
    ;
  else if (r < 0)
    reply_error (buf);
  else
    snprintf (buf, PBUFSIZ, "%lx", r);
  return true;
}

} // namespace

void
answer_query (char *buf, int packet_len, int *reply_len)
{
  if (handle_tracepoint_query (buf))
    return;
  if (!disable_packet_qC && strcmp (buf, "qC") == 0)
    {
      if (!target_running ())
	{
	  reply_error (buf);
	  return;
	}
      ptid id = general_thread;
      if (thread_id_equal (id, null_ptid)
	  || thread_id_equal (id, minus_one_ptid))
	{
	  thread_listing_cursor = all_threads.head->id;
	  id = all_threads.head->id;
	}
      write_text (buf, "QC" + format_thread_id (id));
      return;
    }

  if (strcmp (buf, "qSymbol::") == 0)
    {
      /* The debugger asks after libraries came or went: breakpoints whose
	 instruction is no longer in memory are forgotten here, so that
	 their old bytes are never written over what took their place.  */
      if (target_running ())
	recheck_breakpoints ();
      if (target_running () && the_target->look_up_symbols != nullptr)
	the_target->look_up_symbols ();
      if (target_running () && target_supports_tracepoints ())
	agent_symbols_lookup ();
      reply_ok (buf);
      return;
    }

  if (!disable_packet_qfThreadInfo)
    {
      bool first = strcmp (buf, "qfThreadInfo") == 0;
      if (first || strcmp (buf, "qsThreadInfo") == 0)
	{
	  if (!target_running ())
	    {
	      reply_error (buf);
	      return;
	    }
	  thread_info *next;
	  if (first)
	    next = all_threads.head;
	  else
	    {
	      thread_info *last = thread_find (thread_listing_cursor);
	      next = last != nullptr ? last->next : nullptr;
	    }
	  /* Threads that ended, their ends still to be reported, are left
	     out as in the threads document.  */
	  while (next != nullptr && the_target->thread_alive != nullptr
		 && !the_target->thread_alive (next->id))
	    next = next->next;
	  if (next != nullptr)
	    {
	      thread_listing_cursor = next->id;
	      write_text (buf, "m" + format_thread_id (next->id));
	    }
	  else
	    {
	      thread_listing_cursor = null_ptid;
	      strcpy (buf, "l");
	    }
	  return;
	}
    }

  if (the_target->read_offsets != nullptr && strcmp (buf, "qOffsets") == 0)
    {
      if (!target_running ())
	{
	  reply_error (buf);
	  return;
	}
      CORE_ADDR text = 0, data = 0;
      if (the_target->read_offsets (&text, &data))
	snprintf (buf, PBUFSIZ, "Text=%lX;Data=%lX;Bss=%lX",
		  (unsigned long) text, (unsigned long) data,
		  (unsigned long) data);
      else
	reply_error (buf);
      return;
    }

  if (strcmp (buf, "qSupported") == 0 || strncmp (buf, "qSupported:", 11) == 0)
    {
      handle_supported (buf);
      return;
    }

  if (the_target->tls_address != nullptr
      && strncmp (buf, "qGetTLSAddr:", 12) == 0)
    {
      if (!target_running ())
	{
	  reply_error (buf);
	  return;
	}
      const char *p = buf + 12;
      const char *end;
      ptid id = parse_thread_id (p, &end);
      uint64_t offset, lm;
      if (end == p || *end != ',')
	{
	  reply_error (buf);
	  return;
	}
      p = hex_number_parse (end + 1, &offset);
      if (*p != ',')
	{
	  reply_error (buf);
	  return;
	}
      const char *q = p + 1;
      p = hex_number_parse (q, &lm);
      thread_info *t = thread_find (id);
      if (p == q || *p != '\0' || t == nullptr)
	{
	  reply_error (buf);
	  return;
	}
      CORE_ADDR address;
      int r = the_target->tls_address (t, offset, lm, &address);
      if (r == 0)
	snprintf (buf, PBUFSIZ, "%s", address_to_hex (address));
      else if (r > 0)
	reply_error (buf);
      else
	buf[0] = '\0';
      return;
    }

  if (the_target->tib_address != nullptr
      && strncmp (buf, "qGetTIBAddr:", 12) == 0)
    {
      ptid id = parse_thread_id (buf + 12, nullptr);
      CORE_ADDR address;
      if (the_target->tib_address (id, &address) == 1)
	snprintf (buf, PBUFSIZ, "%s", address_to_hex (address));
      else
	reply_error (buf);
      return;
    }

  if (strncmp (buf, "qRcmd,", 6) == 0)
    {
      handle_monitor_command (buf);
      return;
    }

  if (strncmp (buf, "qSearch:memory:", 15) == 0)
    {
      if (!target_running ())
	{
	  reply_error (buf);
	  return;
	}
      handle_search_memory (buf, packet_len);
      return;
    }

  if (strcmp (buf, "qAttached") == 0 || strncmp (buf, "qAttached:", 10) == 0)
    {
      process_info *p;
      if (buf[9] == ':')
	{
	  uint64_t pid;
	  hex_number_parse (buf + 10, &pid);
	  p = process_find ((int) pid);
	}
      else
	p = target_running () ? process_of_current_thread () : nullptr;
      if (p == nullptr)
	reply_error (buf);
      else
	strcpy (buf, p->attached ? "1" : "0");
      return;
    }

  if (strncmp (buf, "qCRC:", 5) == 0)
    {
      uint64_t addr, len;
      const char *p = hex_number_parse (buf + 5, &addr);
      if (*p != ',' || !target_running ())
	{
	  reply_error (buf);
	  return;
	}
      hex_number_parse (p + 1, &len);
      if (!crc_table_built)
	build_crc_table ();
      uint32_t crc = 0xffffffffu;
      for (uint64_t i = 0; i < len; i++)
	{
	  unsigned char byte;
	  if (inferior_memory_read (addr + i, &byte, 1) != 0)
	    {
	      reply_error (buf);
	      return;
	    }
	  crc = (crc << 8) ^ crc_table[((crc >> 24) ^ byte) & 0xff];
	}
      snprintf (buf, PBUFSIZ, "C%lx", (unsigned long) crc);
      return;
    }

  if (strncmp (buf, "qXfer:", 6) == 0
      && handle_xfer (buf, packet_len, reply_len))
    return;

  buf[0] = '\0';
}
