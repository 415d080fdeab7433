/* The in-process agent: downloaded tracepoints, static markers, the
   agent's commands and the collection of trace frames.  */
#include "in-process-agent.h"

#include "remote-hex.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

/* The areas behind the heap, jump-pad and trampoline pointers.  The jump
   pads stay empty: this agent builds none.  */
unsigned char heap_area[64 * 1024] __attribute__ ((aligned (8)));
unsigned char jump_pad_area[4096] __attribute__ ((aligned (8)));
unsigned char trampoline_area[4096] __attribute__ ((aligned (8)));

/* Trace state variables by number, as compiled expressions reach them.  */
std::vector<int64_t> state_variables;

} // namespace

extern "C"
{
  uint32_t kez_agent_helper_thread_id;
  char kez_agent_cmd_buf[agent_cmd_buf_size];
  // The fast bit is clear, which makes download_tracepoint refuse fast tracepoints.
  uint32_t kez_agent_capability = agent_capability_static_trace;
  unsigned char *kez_agent_kez_tp_heap_buffer = heap_area;
  unsigned char *kez_agent_kez_jump_pad_buffer = jump_pad_area;
  unsigned char *kez_agent_kez_jump_pad_buffer_end
    = jump_pad_area + sizeof jump_pad_area;
  unsigned char *kez_agent_kez_trampoline_buffer = trampoline_area;
  unsigned char *kez_agent_kez_trampoline_buffer_end
    = trampoline_area + sizeof trampoline_area;
  char kez_agent_kez_trampoline_buffer_error[100];
  void *kez_agent_trace_state_variables;
  agent_buffer_ctrl kez_agent_trace_buffer_ctrl[agent_buffer_ctrl_count];
  uint32_t kez_agent_trace_buffer_ctrl_curr;
  unsigned char *kez_agent_trace_buffer_lo;
  unsigned char *kez_agent_trace_buffer_hi;
  uint32_t kez_agent_traceframe_read_count;
  uint32_t kez_agent_traceframe_write_count;
  uint32_t kez_agent_traceframes_created;
  int32_t kez_agent_tracing;
  int32_t kez_agent_trace_buffer_is_full;
  int32_t kez_agent_expr_eval_result;
  uint64_t kez_agent_stopping_tracepoint;
  uint64_t kez_agent_error_tracepoint;
  int32_t kez_agent_ust_loaded = 1;
  agent_tracepoint *kez_agent_tracepoints;
  agent_collecting_state *kez_agent_collecting;

  int64_t
  kez_agent_get_trace_state_variable_value (int num)
  {
    // A variable that was never set reads as 0, as does a negative number.
    return num >= 0 && (size_t) num < state_variables.size ()
	     ? state_variables[num]
	     : 0;
  }

  void
  kez_agent_set_trace_state_variable_value (int num, int64_t value)
  {
    if (num < 0)
      return;
    // Storing to a high number creates the ones below it with value 0: setting variable 5 in an
    // empty table makes six entries.
    if ((size_t) num >= state_variables.size ())
      state_variables.resize (num + 1);
    state_variables[num] = value;
  }

  /* The stub stops the process on these; they must stay real calls.  */
  __attribute__ ((noinline)) void
  kez_agent_stop_tracing ()
  {
    // Being noinline is not enough: the compiler may still drop calls to a function without side
    // effects. The empty volatile asm counts as one and keeps the call.
    asm volatile("");
  }

  __attribute__ ((noinline)) void
  kez_agent_flush_trace_buffer ()
  {
    asm volatile("");
  }

  __attribute__ ((noinline)) void
  kez_agent_about_to_request_buffer_space ()
  {
    asm volatile("");
  }
}

namespace
{

/* The agent's error code for an operation it cannot run.  */
const int unhandled_opcode = 5;

// A static marker the program declared. PROBES counts the probe commands not yet undone, so after
// two probes and one unprobe the marker still collects.
struct agent_marker
{
  uint64_t address;
  std::string id;
  std::string extra;
  int probes = 0;
};

// Filled by agent_register_marker and kept across agent_reset, which only clears the probe counts.
// Adding a marker may move the others, so a pointer from find_marker must not be held over a
// registration.
std::vector<agent_marker> markers;
/* The next marker for "qTsSTM".  */
size_t marker_cursor;
/* Owners of the downloaded tracepoints, in download order.  */
std::vector<std::unique_ptr<agent_tracepoint>> owned_tracepoints;

// The longest head is "m", 16 digits, ":" and a NUL, 19 bytes. The two texts are sent in
// hexadecimal so that a ":" inside them cannot be taken for a separator.
std::string
marker_reply (const agent_marker &m)
{
  char head[32];
  snprintf (head, sizeof head, "m%" PRIx64 ":", m.address);
  return head + text_to_hex (m.id) + ":" + text_to_hex (m.extra);
}

agent_marker *
find_marker (uint64_t address)
{
  // When several markers share an address, the first one registered is the one found; the others
  // can be listed but not probed.
  for (agent_marker &m : markers)
    if (m.address == address)
      return &m;
  return nullptr;
}

/* The hexadecimal address after the command's name, or false.  */
bool
command_address (const char *text, uint64_t *address)
{
  const char *end = hex_number_parse (text, address);
  // Both an empty number and text after the number are refused.
  return end != nullptr && end != text && *end == '\0';
}

agent_buffer_ctrl &
current_ctrl ()
{
  // The low four bits of the word choose the record and the remainder keeps the index within the
  // array: 4 gives record 1. The higher bits have no influence here.
  return kez_agent_trace_buffer_ctrl[(kez_agent_trace_buffer_ctrl_curr & 0xf)
				     % agent_buffer_ctrl_count];
}

/* N contiguous bytes in the current record's free space, or null.  A
   frame never straddles the wrap point, so the stub can copy it in one
   read.  */
unsigned char *
take_buffer_space (size_t n)
{
  // This call must come before the record is looked up. The stub can hold a thread at it while it
  // changes the control word and records; a record chosen earlier could be out of date by then.
  kez_agent_about_to_request_buffer_space ();
  agent_buffer_ctrl &c = current_ctrl ();
  uint64_t lo = (uint64_t) (uintptr_t) kez_agent_trace_buffer_lo;
  uint64_t hi = (uint64_t) (uintptr_t) kez_agent_trace_buffer_hi;
  if (c.free + n > c.end_free)
    {
      /* Wrap to the bottom when the oldest frame leaves room there; the
	 free position may then not reach the oldest frame, which would
	 read as an empty buffer.  */
      if (c.end_free != hi || c.start == c.free || lo + n >= c.start)
	return nullptr;
      // WRAP remembers where the upper frames end. With bounds 1000 and 1100, START 1040 and FREE
      // 1090, a request for 20 sets WRAP to 1090 and END_FREE to 1040, returns 1000 and leaves
      // FREE at 1020. A request for 40 would reach START and gets null.
      c.wrap = c.free;
      c.free = lo;
      c.end_free = c.start;
    }
  unsigned char *p = (unsigned char *) (uintptr_t) c.free;
  c.free += n;
  return p;
}

void
put_le (std::vector<unsigned char> *out, uint64_t v, int n)
{
  for (int i = 0; i < n; i++)
    out->push_back ((unsigned char) (v >> (8 * i)));
}

/* LEN bytes of this process at ADDR, or false where it has no readable
   memory.  */
bool
read_own_memory (uint64_t addr, unsigned char *buf, size_t len)
{
  if (len == 0)
    return true;
  struct iovec local = { buf, len };
  struct iovec remote = { (void *) (uintptr_t) addr, len };
  // The system call reports an unmapped address as an error, where a plain load would raise a
  // fault in the traced program. A partial read counts as a failure too.
  return process_vm_readv (getpid (), &local, 1, &remote, 1, 0)
	 == (ssize_t) len;
}

uint64_t
register_value (const unsigned char *regs, size_t regs_len, int32_t num)
{
  uint64_t v = 0;
  // A register outside the block reads as 0, so a memory action based on it collects from its bare
  // offset.
  if (num < 0 || (size_t) num * 8 + 8 > regs_len)
    return 0;
  for (int i = 0; i < 8; i++)
    v |= (uint64_t) regs[num * 8 + i] << (8 * i);
  return v;
}

/* An error in TP ends the run: the stub reads the code and the
   tracepoint at the stop routine.  */
void
stop_on_error (agent_tracepoint *tp, int code)
{
  // The code, the tracepoint and the cleared tracing flag have to be in place before the call,
  // since the stub looks at them while the process is stopped there.
  kez_agent_expr_eval_result = code;
  kez_agent_error_tracepoint = (uint64_t) (uintptr_t) tp;
  kez_agent_tracing = 0;
  kez_agent_stop_tracing ();
}

/* The frame's data for TP; false after an error that ends the run.  */
bool
build_frame (agent_tracepoint *tp, const unsigned char *regs, size_t regs_len,
	     const void *static_data, size_t static_len,
	     std::vector<unsigned char> *data)
{
  for (const agent_action_def &a : tp->def.actions)
    switch (a.type)
      {
      case 'M':
	{
	  uint64_t addr = a.offset;
	  if (a.basereg >= 0)
	    addr += register_value (regs, regs_len, a.basereg);
	  uint64_t left = a.length;
	  while (left > 0)
	    {
	      // A block's length field has 2 bytes, so longer ranges are split: 70000 bytes become
	      // blocks of 65535 and 4465, each with its own address.
	      size_t chunk = (size_t) std::min<uint64_t> (left, 65535);
	      std::vector<unsigned char> bytes (chunk);
	      /* Memory the process cannot read is left out, as the stub
		 leaves out what it cannot read.  */
	      if (!read_own_memory (addr, bytes.data (), chunk))
		break;
	      data->push_back ('M');
	      put_le (data, addr, 8);
	      put_le (data, chunk, 2);
	      data->insert (data->end (), bytes.begin (), bytes.end ());
	      addr += chunk;
	      left -= chunk;
	    }
	  break;
	}
      case 'R':
	data->push_back ('R');
	// No length is stored with the registers; whoever reads the frame must know the size of the
	// register block.
	data->insert (data->end (), regs, regs + regs_len);
	break;
      case 'L':
	{
	  // The length field again has 2 bytes, so marker data beyond 65535 bytes is cut off. The
	  // block is tagged 'S', although the action's type is 'L'.
	  size_t n = std::min<size_t> (static_len, 65535);
	  data->push_back ('S');
	  put_le (data, n, 2);
	  const unsigned char *s = (const unsigned char *) static_data;
	  data->insert (data->end (), s, s + n);
	  break;
	}
      default:
	/* Bytecode needs compiled code, which this agent does not
	   make.  */
	stop_on_error (tp, unhandled_opcode);
	return false;
      }
  return true;
}

/* "FastTrace:": keep the tracepoint and answer with its address.  */
std::vector<unsigned char>
download_tracepoint (const char *buf, size_t len)
{
  agent_tracepoint_def def;
  if (!decode_fast_trace_command ((const unsigned char *) buf, len, &def))
    {
      static const char err[] = "E.Malformed FastTrace command";
      return std::vector<unsigned char> (err, err + sizeof err - 1);
    }
  if (def.type == agent_fast_tracepoint
      && (kez_agent_capability & agent_capability_fast_trace) == 0)
    {
      static const char err[] = "E.This agent does not build jump pads";
      return std::vector<unsigned char> (err, err + sizeof err - 1);
    }
  auto tp = std::make_unique<agent_tracepoint> ();
  tp->def = std::move (def);
  // Appending at the tail keeps the list in download order, which is the order in which
  // agent_marker_hit visits the tracepoints.
  agent_tracepoint **tail = &kez_agent_tracepoints;
  while (*tail != nullptr)
    tail = &(*tail)->next;
  *tail = tp.get ();
  agent_fast_trace_reply reply;
  // The stub keeps this address, so the object may not move. Owning it through a pointer ensures
  // that, even when the vector of owners grows.
  reply.agent_address = (uint64_t) (uintptr_t) tp.get ();
  owned_tracepoints.push_back (std::move (tp));
  return encode_fast_trace_reply (reply, false);
}

std::string
text_command (const char *buf)
{
  uint64_t address = 0;
  if (strcmp (buf, "qTfSTM") == 0)
    marker_cursor = 0;
  if (strcmp (buf, "qTfSTM") == 0 || strcmp (buf, "qTsSTM") == 0)
    return marker_cursor < markers.size ()
	     ? marker_reply (markers[marker_cursor++])
	     : "l";
  if (strncmp (buf, "qTSTMat:", 8) == 0)
    {
      if (!command_address (buf + 8, &address))
	return "E.Malformed address";
      agent_marker *m = find_marker (address);
      return m != nullptr ? marker_reply (*m) : "l";
    }
  bool probe = strncmp (buf, "probe_marker_at:", 16) == 0;
  if (probe || strncmp (buf, "unprobe_marker_at:", 18) == 0)
    {
      if (!command_address (buf + (probe ? 16 : 18), &address))
	return "E.Malformed address";
      agent_marker *m = find_marker (address);
      if (m == nullptr)
	{
	  char err[64];
	  snprintf (err, sizeof err, "E.No static marker at 0x%" PRIx64,
		    address);
	  return err;
	}
      if (probe)
	m->probes++;
      else if (m->probes > 0)
	m->probes--;
      return "OK";
    }
  if (strcmp (buf, "close") == 0)
    {
      agent_reset ();
      return "OK";
    }
  // An empty reply stands for a command the agent does not know.
  return "";
}

} // namespace

void
agent_set_trace_buffer (unsigned char *area, size_t size)
{
  kez_agent_trace_buffer_lo = area;
  kez_agent_trace_buffer_hi = area + size;
  uint64_t lo = (uint64_t) (uintptr_t) area;
  uint64_t hi = lo + size;
  // START equal to FREE marks a record as empty, and END_FREE at the top allows one later wrap.
  // All records are set alike, so whichever becomes current starts out empty.
  for (agent_buffer_ctrl &c : kez_agent_trace_buffer_ctrl)
    c = { lo, lo, hi, hi };
  kez_agent_trace_buffer_ctrl_curr = 0;
  kez_agent_traceframe_read_count = 0;
  kez_agent_traceframe_write_count = 0;
  kez_agent_traceframes_created = 0;
  kez_agent_trace_buffer_is_full = 0;
}

void
agent_reset ()
{
  kez_agent_tracing = 0;
  // The list head is cleared before the owners are destroyed, so it does not point at freed
  // tracepoints. Addresses given to the stub earlier are invalid from here on.
  kez_agent_tracepoints = nullptr;
  owned_tracepoints.clear ();
  for (agent_marker &m : markers)
    m.probes = 0;
  // Without a trace buffer there is nothing to empty.
  if (kez_agent_trace_buffer_lo != nullptr)
    agent_set_trace_buffer (kez_agent_trace_buffer_lo,
			    kez_agent_trace_buffer_hi
			      - kez_agent_trace_buffer_lo);
  kez_agent_stopping_tracepoint = 0;
  kez_agent_error_tracepoint = 0;
  kez_agent_expr_eval_result = 0;
}

size_t
agent_handle_command (char *buf, size_t len, size_t capacity)
{
  std::vector<unsigned char> reply;
  // This command is binary and may contain zero bytes, so it is handled by LEN. Text commands end
  // at the first NUL or at LEN, and are copied out because the reply overwrites BUF.
  if (len >= sizeof fast_trace_command_prefix - 1
      && memcmp (buf, fast_trace_command_prefix,
		 sizeof fast_trace_command_prefix - 1)
	   == 0)
    reply = download_tracepoint (buf, len);
  else
    {
      std::string text (buf, strnlen (buf, len));
      std::string r = text_command (text.c_str ());
      reply.assign (r.begin (), r.end ());
    }
  // The reply needs room for a closing NUL, which the returned length leaves out. If the error
  // text does not fit either, the reply becomes empty; with a CAPACITY of 0 nothing is written at
  // all.
  if (reply.size () + 1 > capacity)
    {
      static const char err[] = "E.Reply too long";
      reply.assign (err, err + sizeof err - 1);
      if (reply.size () + 1 > capacity)
	reply.clear ();
    }
  if (capacity == 0)
    return 0;
  memcpy (buf, reply.data (), reply.size ());
  buf[reply.size ()] = '\0';
  return reply.size ();
}

void
agent_register_marker (uint64_t address, const char *id, const char *extra)
{
  markers.push_back ({ address, id, extra != nullptr ? extra : "" });
}

void
agent_marker_hit (uint64_t address, const unsigned char *regs, size_t regs_len,
		  const void *data, size_t len)
{
  agent_marker *m = find_marker (address);
  if (m == nullptr || m->probes == 0)
    return;
  for (agent_tracepoint *tp = kez_agent_tracepoints; tp != nullptr;
       tp = tp->next)
    if (tp->def.type == agent_static_tracepoint && tp->def.address == address)
      kez_agent_kez_collect (tp, regs, regs_len, data, len);
}

// The frame is first built in a private vector and then copied into the trace buffer in one piece.
// Its size is thus known before space is requested, and a failing action uses no buffer space.
extern "C" void
kez_agent_kez_collect (agent_tracepoint *tp, const unsigned char *regs,
		       size_t regs_len, const void *static_data,
		       size_t static_len)
{
  if (!kez_agent_tracing || !tp->def.enabled)
    return;
  agent_collecting_state state
    = { (uint64_t) (uintptr_t) tp, (uint64_t) gettid () };
  // STATE lives on this stack frame, so each return below must clear the pointer first.
  kez_agent_collecting = &state;
  if (!tp->def.condition.empty ())
    {
      uint64_t value = 0;
      // ERR starts out as a failure: a condition that comes without compiled code ends the run
      // instead of being taken as true.
      int err = unhandled_opcode;
      if (tp->def.compiled_cond != 0)
	err
	  = ((agent_compiled_condition *) (uintptr_t) tp->def.compiled_cond) (
	    regs, &value);
      if (err != 0)
	{
	  stop_on_error (tp, err);
	  kez_agent_collecting = nullptr;
	  return;
	}
      if (value == 0)
	{
	  kez_agent_collecting = nullptr;
	  return;
	}
    }
  // Only hits whose condition held are counted.
  tp->def.hit_count++;
  std::vector<unsigned char> frame;
  // The header's number field has 2 bytes, so only the low 16 bits of the number are kept. The
  // data size is written as 0 and filled in once the data is complete.
  put_le (&frame, (uint32_t) tp->def.number, 2);
  put_le (&frame, 0, 2);
  put_le (&frame, 0, 4);
  if (!build_frame (tp, regs, regs_len, static_data, static_len, &frame))
    {
      kez_agent_collecting = nullptr;
      return;
    }
  // The header itself is not counted: one memory block of 16 bytes takes 1 + 8 + 2 + 16 = 27, so
  // the frame has 35 bytes and the size field says 27.
  uint32_t data_size = (uint32_t) (frame.size () - agent_frame_header_size);
  for (int i = 0; i < 4; i++)
    frame[4 + i] = (unsigned char) (data_size >> (8 * i));
  unsigned char *space = take_buffer_space (frame.size ());
  if (space == nullptr)
    {
      /* Let the stub empty the buffer, then try once more.  */
      kez_agent_trace_buffer_is_full = 1;
      kez_agent_flush_trace_buffer ();
      // The space is requested afresh, because emptying the buffer changes the control record and
      // may select another one.
      space = take_buffer_space (frame.size ());
    }
  if (space == nullptr)
    {
      // Still no room: the run ends and the full flag stays set, so the stub can see the reason at
      // the stop routine.
      kez_agent_tracing = 0;
      kez_agent_stop_tracing ();
    }
  else
    {
      kez_agent_trace_buffer_is_full = 0;
      memcpy (space, frame.data (), frame.size ());
      tp->def.traceframe_usage += frame.size ();
      // The counters go up only after the frame's bytes are in place.
      kez_agent_traceframe_write_count++;
      kez_agent_traceframes_created++;
      // A pass count of 0 means no limit. With 3, the third hit is still stored and then ends the
      // run.
      if (tp->def.pass_count != 0 && tp->def.hit_count >= tp->def.pass_count)
	{
	  kez_agent_stopping_tracepoint = (uint64_t) (uintptr_t) tp;
	  kez_agent_tracing = 0;
	  kez_agent_stop_tracing ();
	}
    }
  kez_agent_collecting = nullptr;
}

extern "C" uint64_t
kez_agent_get_raw_reg (const unsigned char *regs, int num)
{
  /* The block holds the registers the jump pad saved, 8 bytes each.  */
  return register_value (regs, (size_t) (num + 1) * 8, num);
}
