/* Tracepoints, trace state variables and trace runs.  */
#include "tracepoint.h"

#include "agent-link.h"
#include "ax.h"
#include "inferiors.h"
#include "mem-break.h"
#include "print-utils.h"
#include "regcache.h"
#include "remote-hex.h"
#include "remote-utils.h"
#include "server.h"
#include "target.h"
#include "tdesc.h"
#include "trace-buffer.h"
#include "utils.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <sys/time.h>

namespace
{

// One tracepoint as the debugger defined it, plus its state during a run. Number and address
// together identify it, since find_tracepoint compares both; one number may stand at several
// addresses. The list owns each object through a unique_ptr, so raw pointers such as
// stopping_tracepoint stay valid while the list grows, until clear_tracepoints empties it.
struct stub_tracepoint
{
  int number = 0;
  CORE_ADDR address = 0;
  bool enabled = true;
  // Single steps to trace after each hit; 0 means that a hit makes one frame and no stepping
  // follows.
  uint64_t step_count = 0;
  // Hits after which the run stops; 0 means no limit.
  uint64_t pass_count = 0;
  /* 'F' fast, 'S' static, 0 a trap tracepoint.  */
  char kind = 0;
  // The length from the "F" field of the definition, kept so that the "qTfP" walk can give it
  // back.
  int fast_length = 0;
  bool has_condition = false;
  agent_expr condition;
  // Action text as the debugger sent it. do_actions parses it again at each hit, so a malformed
  // item shows up during collection and not when it is defined.
  std::vector<std::string> actions;
  std::vector<std::string> step_actions;
  /* The step actions have begun ("S" seen).  */
  bool in_step_actions = false;
  /* "type:start:length:hex" of each source string.  */
  std::vector<std::string> sources;
  // Hits whose condition held. start_tracing zeroes it, so it counts within one run and still
  // answers "qTP:" after the stop.
  uint64_t hit_count = 0;
  uint64_t traceframe_usage = 0;
  /* The internal breakpoint while installed.  */
  breakpoint *handle = nullptr;
};

// The definition of a trace state variable. The current value lives apart in tsv_values, indexed
// by the number, and start_tracing sets it from the initial value.
struct stub_tsv
{
  int number;
  LONGEST initial_value;
  bool builtin;
  std::string name;
  /* The value is the time of day in microseconds whenever it is read.  */
  bool timestamp = false;
};

/* The variable that the stub itself provides.  */
stub_tsv
timestamp_tsv ()
{
  return { 1, 0, true, "trace_timestamp", true };
}

/* Definitions in the order they came.  */
std::vector<std::unique_ptr<stub_tracepoint>> tracepoints;
std::vector<stub_tsv> tsvs = { timestamp_tsv () };
/* Current values, by variable number.  */
std::vector<LONGEST> tsv_values;

// The one buffer that all functions here share, built at the first call with the default size of
// 0x500000 bytes.
trace_buffer &
the_buffer ()
{
  static trace_buffer buffer;
  return buffer;
}

bool tracing;
// Set by the first successful start and kept after the stop, so that the status and the variable
// values of a finished run can still be read. clear_tracepoints resets it.
bool has_run;
bool disconnected_tracing;
/* The reason the last run stopped, with the number of the tracepoint
   concerned.  */
std::string stop_reason = "tnotrun";
int stopping_tracepoint_number;
/* A stop condition met during collection.  */
stub_tracepoint *stopping_tracepoint;
// Set when a frame or block finds no room or an upload of the agent's frames fails. The callers
// check it after collecting and end the run, which stop_tracing then reports as "tfull".
bool buffer_full;
// The first expression error of the run. Not being empty is itself the sign that an error
// happened: the hit and step handlers test it to stop the run.
std::string expr_error;
int expr_error_tracepoint;
/* The number of the agent's tracepoint that reached its pass count.  */
int agent_stopping_number;
/* Internal breakpoints on the agent's stop and flush routines during a
   run, with their addresses.  */
breakpoint *agent_stop_bp, *agent_flush_bp;
// Meaningful only while the matching breakpoint pointer is not null, because removing the
// breakpoints leaves these addresses as they were.
CORE_ADDR agent_stop_addr, agent_flush_addr;

// Microseconds since the epoch, from now_usec. stop_time is 0 while a run is going.
uint64_t start_time, stop_time;
std::string user_name, notes, stop_notes;

/* Read-only regions: live memory may be read there while looking at a
   frame.  */
std::vector<std::pair<CORE_ADDR, CORE_ADDR>> readonly_regions;

/* A thread single-stepping for a tracepoint with a step count.  */
struct while_stepping_state
{
  // The tracepoint is named by number and address and looked up at each step, so an entry holds no
  // pointer that could outlive the definition.
  ptid thread;
  int tpnum;
  CORE_ADDR tpaddr;
  // Steps finished so far; the entry goes when this reaches the tracepoint's step count.
  uint64_t current_step;
};
// A thread has one entry for each stepping tracepoint it hit, so two tracepoints at one address
// give two entries and each step then makes a frame for both.
std::vector<while_stepping_state> stepping_states;

/* Replies of the "qTfP"/"qTsP" and "qTfV"/"qTsV" walks.  */
std::deque<std::string> tp_replies, tsv_replies;

uint64_t
now_usec ()
{
  struct timeval tv;
  gettimeofday (&tv, nullptr);
  // The cast comes before the multiplication, so the product is formed in 64 bits whatever the
  // width of tv_sec.
  return (uint64_t) tv.tv_sec * 1000000 + (uint64_t) tv.tv_usec;
}

/* Brings the current values of the variables that read the clock up to
   date, before expressions or replies see them.  */
void
refresh_timestamp_values ()
{
  for (const stub_tsv &v : tsvs)
    if (v.timestamp)
      {
	// The values are empty after clear_tracepoints, and a variable may be defined after the values
	// were set up, so the slot may have to be made first.
	if ((size_t) v.number >= tsv_values.size ())
	  tsv_values.resize (v.number + 1);
	tsv_values[v.number] = (LONGEST) now_usec ();
      }
}

// Text longer than PBUFSIZ is cut there. The terminator goes after the copied bytes, so BUF needs
// room for PBUFSIZ + 1 bytes.
void
write_text (char *buf, const std::string &text)
{
  size_t n = text.size () < (size_t) PBUFSIZ ? text.size () : PBUFSIZ;
  memcpy (buf, text.data (), n);
  buf[n] = '\0';
}

bool
target_running ()
{
  return all_threads.head != nullptr;
}

/* The text of the hex digits HEX; false unless they are all pairs of hex
   digits.  */
bool
hex_text_exact (const char *hex, size_t count, std::string *out)
{
  // An odd count is refused before converting. A conversion that stops early returns less than
  // COUNT and is refused too, though *OUT may already hold the part before the bad digit.
  return count % 2 == 0 && hex_to_text (hex, count, out) == count;
}

/* A hex number at *P, which moves past it; false without digits.  */
bool
take_hex (const char **p, uint64_t *value)
{
  if (!isxdigit ((unsigned char) **p))
    return false;
  *p = hex_number_parse (*p, value);
  return true;
}

// Moves past C when it is next. At the end of the string the comparison fails and *P stays, so a
// chain of take_char and take_hex calls does not run past the terminator.
bool
take_char (const char **p, char c)
{
  if (**p != c)
    return false;
  (*p)++;
  return true;
}

stub_tracepoint *
find_tracepoint (int number, CORE_ADDR address)
{
  for (auto &tp : tracepoints)
    if (tp->number == number && tp->address == address)
      return tp.get ();
  return nullptr;
}

// The first tracepoint with NUMBER, whatever its address. Frames record just the number, so this
// is the lookup that goes from a frame back to a definition.
stub_tracepoint *
find_tracepoint_number (int number)
{
  for (auto &tp : tracepoints)
    if (tp->number == number)
      return tp.get ();
  return nullptr;
}

const stub_tsv *
find_tsv (int number)
{
  for (const stub_tsv &v : tsvs)
    if (v.number == number)
      return &v;
  return nullptr;
}

/* Variables seen by expressions outside a frame: conditions and teval.  */
class variable_store : public agent_recorder
{
public:
  // A condition or a teval has no frame to write to, so what it asks to record is dropped; only
  // reads and writes of variables have an effect.
  void
  record_memory (CORE_ADDR, ULONGEST) override
  {
  }
  void
  record_variable (int) override
  {
  }
  LONGEST
  get_variable (int num) override
  {
    // The clock is read again at each access, so an expression sees the time of this read and not
    // that of the last hit.
    refresh_timestamp_values ();
    // A number without a value reads as 0 and is not an error.
    if (num < 0 || (size_t) num >= tsv_values.size ())
      return 0;
    return tsv_values[num];
  }
  void
  set_variable (int num, LONGEST value) override
  {
    if (num < 0)
      return;
    // Writing to a number past the end makes the slot, with zeros in any gap before it.
    if ((size_t) num >= tsv_values.size ())
      tsv_values.resize (num + 1);
    tsv_values[num] = value;
  }
};

int
read_process_memory (CORE_ADDR addr, unsigned char *buf, int len)
{
  return inferior_memory_read (addr, buf, len);
}

/* The register block of THREAD with the program counter replaced by
   ADDRESS.  */
std::vector<unsigned char>
register_block_at (thread_info *thread, CORE_ADDR address)
{
  regcache *regs = thread_registers (thread, true);
  const target_desc *desc = regs->tdesc;
  // A copy is changed, so the thread's own registers keep their program counter.
  std::vector<unsigned char> block (regs->registers,
				    regs->registers + desc->registers_size);
  int pc = register_index (desc, "rip");
  if (pc >= 0)
    {
      trace_debug ("Storing stop pc (0x%s) in regblock",
		   address_to_hex (address));
      // Register offsets in the description are in bits, the block is in bytes. The address is
      // then stored lowest byte first: 0x401136 becomes 36 11 40 followed by five zero bytes.
      int offset = desc->reg_defs[pc].offset / 8;
      for (int i = 0; i < 8 && offset + i < (int) block.size (); i++)
	block[offset + i] = (unsigned char) (address >> (8 * i));
    }
  return block;
}

// Every error is logged, but the first one is kept for the stop reason. The run is not stopped
// here: the hit and step handlers do that once they see expr_error set.
void
record_error (stub_tracepoint *tp, const char *what, int code)
{
  trace_debug ("Tracepoint %d at %s %s eval reports error %d", tp->number,
	       address_to_hex (tp->address), what, code);
  if (expr_error.empty ())
    {
      expr_error = agent_error_text (code);
      expr_error_tracepoint = tp->number;
    }
}

/* Run one action ITEM list into FRAME.  */
void
do_actions (stub_tracepoint *tp, thread_info *thread, long frame,
	    const std::string &action, CORE_ADDR stop_pc)
{
  trace_buffer &buf = the_buffer ();
  // The recorder writes into the same frame as the "R" blocks added below, and changes tsv_values
  // directly, so a variable set by one action is seen by the next. Its full flag ends the loop and
  // is carried into buffer_full at the end.
  frame_recorder recorder (&buf, frame, read_process_memory, &tsv_values);
  regcache *regs = thread_registers (thread, true);
  const char *p = action.c_str ();
  while (*p != '\0' && !recorder.full)
    {
      trace_debug ("Tracepoint %d at 0x%s about to do action '%s'", tp->number,
		   address_to_hex (tp->address), p);
      switch (*p)
	{
	case 'R':
	  {
	    // The digits after "R" are skipped, not used: the whole register block is collected
	    // whichever registers they name.
	    p++;
	    while (isxdigit ((unsigned char) *p))
	      p++;
	    std::vector<unsigned char> block
	      = register_block_at (thread, stop_pc);
	    // One byte for the type and then the registers. The block carries no length of its own;
	    // readers rely on regs_size, which start_tracing takes from the description in use.
	    long b = buf.add_block (frame, 1 + block.size ());
	    if (b < 0)
	      {
		trace_debug ("Trace buffer block allocation failed, "
			     "skipping");
		recorder.full = true;
		// This leaves the switch only. The loop ends because full has just been set.
		break;
	      }
	    unsigned char type = 'R';
	    buf.put (b, &type, 1);
	    buf.put (b + 1, block.data (), block.size ());
	  }
	  break;
	case 'M':
	  {
	    p++;
	    // With a minus sign the register field is parsed but ignored, and the offset is the
	    // address itself.
	    bool negative = *p == '-';
	    if (negative)
	      p++;
	    uint64_t basereg = 0, offset = 0, len = 0;
	    if (!take_hex (&p, &basereg) || !take_char (&p, ',')
		|| !take_hex (&p, &offset) || !take_char (&p, ',')
		|| !take_hex (&p, &len))
	      return;
	    CORE_ADDR addr = offset;
	    if (!negative)
	      {
		uint64_t base = 0;
		const target_desc *desc = regs->tdesc;
		// A register beyond the description, or one too wide for the eight-byte array, leaves the
		// base at 0, so the offset alone becomes the address.
		if ((int) basereg < desc->num_registers ()
		    && register_byte_size (desc, (int) basereg) <= 8)
		  {
		    unsigned char bytes[8] = {};
		    fetch_register_value (regs, (int) basereg, bytes);
		    // Bytes are joined from the highest down because the value is stored lowest byte
		    // first.
		    for (int i = register_byte_size (desc, (int) basereg) - 1;
			 i >= 0; i--)
		      base = (base << 8) | bytes[i];
		  }
		// The sum wraps at 64 bits, which is how negative offsets work: base 0x7ffe10 plus
		// fffffffffffffff0 gives 0x7ffe00.
		addr = base + offset;
	      }
	    recorder.record_memory (addr, len);
	    trace_debug ("%d bytes recorded", (int) len);
	  }
	  break;
	case 'X':
	  {
	    agent_expr expr;
	    // Without a well-formed expression there is no telling where the next action begins, so
	    // the rest of the item is given up.
	    if (!parse_agent_expression (&p, &expr))
	      return;
	    eval_agent_expr_context ctx;
	    ctx.regs = regs;
	    ctx.recorder = &recorder;
	    ctx.read_memory = read_process_memory;
	    enum eval_result_type res;
	    // Evaluation can throw as well as return an error. Turning the exception into a result
	    // code lets both end in record_error, instead of unwinding through the handling of the
	    // hit.
	    try
	      {
		res = agent_eval (&ctx, expr, nullptr);
	      }
	    catch (const stub_error_exception &)
	      {
		res = expr_eval_unhandled_opcode;
	      }
	    // An error does not end the item: the actions after it still run and their blocks stay in
	    // the frame. The run stops later, when the caller checks expr_error.
	    if (res != expr_eval_no_error)
	      record_error (tp, "action expression", (int) res);
	  }
	  break;
	case 'L':
	  p++;
	  stub_warning ("collecting static trace data, but static "
			"tracepoints are not supported");
	  break;
	// An unknown letter has an unknown length, so nothing after it can be parsed.
	default:
	  trace_debug ("unknown trace action '%c', ignoring", *p);
	  return;
	}
    }
  if (recorder.full)
    buffer_full = true;
}

void
remove_installed_tracepoints ()
{
  // Tracepoints handed to the agent have no handle and are passed over. Clearing the pointer
  // matters as much as dropping the breakpoint, since a null handle is what marks a tracepoint as
  // not installed.
  for (auto &tp : tracepoints)
    if (tp->handle != nullptr)
      {
	drop_breakpoint (tp->handle);
	tp->handle = nullptr;
      }
}

/* Install TP as an internal breakpoint: false on failure, with the
   reply in BUF.  */
bool
install_tracepoint (stub_tracepoint *tp, char *buf)
{
  // Fast and static tracepoints go to the agent, which writes its own reply into BUF on failure.
  // Their handle stays null, so tracepoint_hit_at does not collect for them.
  if (tp->kind != 0)
    return install_agent_tracepoint (tp->kind, tp->number, tp->address, buf);
  int err = 0;
  tp->handle = insert_internal_breakpoint (tp->address, &err);
  if (tp->handle == nullptr)
    {
      trace_debug ("Failed to install tracepoint %d at 0x%s", tp->number,
		   address_to_hex (tp->address));
      write_text (buf, "E01");
      return false;
    }
  return true;
}

void
remove_agent_breakpoints ()
{
  for (breakpoint **bp : { &agent_stop_bp, &agent_flush_bp })
    if (*bp != nullptr)
      {
	drop_breakpoint (*bp);
	*bp = nullptr;
      }
}

/* Breakpoints on the agent's routines that it calls to stop the run and
   when its buffer is full: false with the reply in BUF on failure.  */
bool
insert_agent_breakpoints (char *buf)
{
  // Without the agent there is nothing to watch, and that counts as success.
  if (!agent_is_loaded ())
    return true;
  struct
  {
    breakpoint **bp;
    CORE_ADDR *addr;
    int symbol;
    const char *error;
  } points[] = {
    { &agent_stop_bp, &agent_stop_addr, agent_sym_stop_tracing,
      "Error setting stop_tracing breakpoint" },
    { &agent_flush_bp, &agent_flush_addr, agent_sym_flush_trace_buffer,
      "Error setting flush_trace_buffer breakpoint" },
  };
  for (const auto &p : points)
    {
      int err = 0;
      *p.addr = agent_symbol_address (p.symbol);
      *p.bp = insert_internal_breakpoint (*p.addr, &err);
      if (*p.bp == nullptr)
	{
	  stub_warning ("%s", p.error);
	  // Removes whichever of the two is in place, so a failure at the second point also undoes the
	  // first.
	  remove_agent_breakpoints ();
	  write_text (buf, "E01");
	  return false;
	}
    }
  return true;
}

// Ends the run and settles why it ended. The callers set the flags for the cause first and then
// call this; a call while no run is going changes nothing, so it can be made more than once.
void
stop_tracing ()
{
  if (!tracing)
    {
      trace_debug ("Tracing is already off, ignoring");
      return;
    }
  trace_debug ("Stopping the trace");
  tracing = false;
  stop_time = now_usec ();
  // The order of these tests is the order of importance when several causes coincide. If the hit
  // that reaches the pass count also fills the buffer, the reason is "tpasscount" and not "tfull".
  if (stopping_tracepoint != nullptr || agent_stopping_number != 0)
    {
      stop_reason = "tpasscount";
      stopping_tracepoint_number = stopping_tracepoint != nullptr
				     ? stopping_tracepoint->number
				     : agent_stopping_number;
    }
  else if (buffer_full)
    {
      stop_reason = "tfull";
      stopping_tracepoint_number = 0;
    }
  else if (!expr_error.empty ())
    {
      // The message travels as hex digits, so that a colon or semicolon in it can't be taken for a
      // separator of the status reply.
      stop_reason = "terror:" + text_to_hex (expr_error);
      stopping_tracepoint_number = expr_error_tracepoint;
    }
  else if (connection_open ())
    {
      /* The stop note may come after the stop: the status shows the
	 latest.  */
      stop_reason = "tstop";
      stopping_tracepoint_number = 0;
    }
  else
    {
      stop_reason = "tdisconnected";
      stopping_tracepoint_number = 0;
    }
  remove_installed_tracepoints ();
  agent_trace_stopped ();
  if (!agent_upload_traceframes (&the_buffer ()))
    buffer_full = true;
  remove_agent_breakpoints ();
}

void
start_tracing (char *buf)
{
  /* A run that is still going ends first: installing its tracepoints
     again would leave the first breakpoints in the program, owned by no
     one, once the new run stops.  */
  if (tracing)
    stop_tracing ();
  trace_debug ("Starting the trace");
  trace_buffer &tb = the_buffer ();
  const target_desc *desc = description_in_use ();
  // The buffer needs this size to step over "R" blocks, so it has to be set before the first frame
  // is walked.
  tb.regs_size = desc != nullptr ? desc->registers_size : 0;
  tb.clear ();
  for (auto &tp : tracepoints)
    {
      // Disabled tracepoints have their counters zeroed too, since "QTEnable:" may bring them into
      // the run later.
      tp->hit_count = 0;
      tp->traceframe_usage = 0;
      if (!tp->enabled)
	continue;
      if (!install_tracepoint (tp.get (), buf))
	{
	  // BUF already holds the error reply. The breakpoints of the earlier tracepoints in the list
	  // are taken out again, and tracing stays off.
	  remove_installed_tracepoints ();
	  return;
	}
    }
  // Starts from a single zero slot for number 0, which define_tsv refuses, and so drops what the
  // last run or an expression had left behind.
  tsv_values.assign (1, 0);
  for (const stub_tsv &v : tsvs)
    {
      if ((size_t) v.number >= tsv_values.size ())
	tsv_values.resize (v.number + 1);
      tsv_values[v.number] = v.initial_value;
    }
  // The causes of the last stop are cleared here. One left set would end the new run at its first
  // hit, because the handlers test them after each frame.
  stopping_tracepoint = nullptr;
  stopping_tracepoint_number = 0;
  buffer_full = false;
  expr_error.clear ();
  expr_error_tracepoint = 0;
  stop_reason = "tnotrun";
  start_time = now_usec ();
  stop_time = 0;
  agent_stopping_number = 0;
  if (!insert_agent_breakpoints (buf))
    {
      remove_installed_tracepoints ();
      return;
    }
  agent_trace_started ();
  // Set last, once everything is in place: on the failure paths above it stays false, and
  // tracepoint_hit_at ignores hits until it is true.
  tracing = true;
  has_run = true;
  reply_ok (buf);
}

/* "QTDP:" in BUF.  */
void
define_tracepoint (char *buf)
{
  const char *p = buf + 5;
  bool more_actions = take_char (&p, '-');
  uint64_t number = 0, address = 0;
  if (!take_hex (&p, &number) || !take_char (&p, ':')
      || !take_hex (&p, &address) || !take_char (&p, ':'))
    {
      write_text (buf, "E.Malformed tracepoint definition");
      return;
    }
  if (more_actions)
    {
      stub_tracepoint *tp = find_tracepoint ((int) number, address);
      if (tp == nullptr)
	{
	  trace_debug ("Tracepoint error: tracepoint %d at 0x%s not found",
		       (int) number, address_to_hex (address));
	  write_text (buf, "E01");
	  return;
	}
      std::string action = p;
      // A trailing "-" says that another piece follows. It is taken off because do_actions would
      // see it as an unknown action.
      bool follows = !action.empty () && action.back () == '-';
      if (follows)
	action.pop_back ();
      if (!action.empty () && action[0] == 'S')
	{
	  // The flag stays with the tracepoint, so the pieces after this one are step actions as well,
	  // though only the first carries the "S".
	  tp->in_step_actions = true;
	  action.erase (0, 1);
	}
      (tp->in_step_actions ? tp->step_actions : tp->actions)
	.push_back (action);
      /* The last piece of a definition made during a run.  */
      if (tracing && !follows && tp->enabled && tp->handle == nullptr
	  && !install_tracepoint (tp, buf))
	return;
      reply_ok (buf);
      return;
    }

  if (find_tracepoint ((int) number, address) != nullptr)
    {
      trace_debug ("Tracepoint error: tracepoint %d at 0x%s already exists",
		   (int) number, address_to_hex (address));
      write_text (buf, "E01");
      return;
    }
  // The new object is not in the list until all fields have parsed; each error return before that
  // frees it.
  auto tp = std::make_unique<stub_tracepoint> ();
  tp->number = (int) number;
  tp->address = address;
  // An empty field yields the terminator, which fails the next test, so nothing is read beyond it.
  char state = *p++;
  if (state != 'E' && state != 'D')
    {
      write_text (buf, "E.Malformed tracepoint definition");
      return;
    }
  tp->enabled = state == 'E';
  if (!take_char (&p, ':') || !take_hex (&p, &tp->step_count)
      || !take_char (&p, ':') || !take_hex (&p, &tp->pass_count))
    {
      write_text (buf, "E.Malformed tracepoint definition");
      return;
    }
  bool follows = false;
  // The optional fields may come in any order, each after a colon. Whatever is not understood ends
  // the loop, and the tracepoint is still defined from what was read up to there.
  while (*p != '\0')
    {
      if (*p == '-')
	{
	  // More pieces will come, so installing waits for the last of them; otherwise a hit could be
	  // collected before its actions are known.
	  follows = true;
	  p++;
	  continue;
	}
      if (!take_char (&p, ':'))
	break;
      if (*p == 'F')
	{
	  p++;
	  uint64_t len = 0;
	  take_hex (&p, &len);
	  tp->kind = 'F';
	  tp->fast_length = (int) len;
	}
      else if (*p == 'S')
	{
	  p++;
	  tp->kind = 'S';
	}
      else if (*p == 'X')
	{
	  if (!parse_agent_expression (&p, &tp->condition))
	    {
	      write_text (buf, "E.Malformed tracepoint condition");
	      return;
	    }
	  tp->has_condition = true;
	}
      else
	{
	  trace_debug ("Unknown optional tracepoint field");
	  break;
	}
    }
  trace_debug ("Defined %stracepoint %d at 0x%s, enabled %d step %d "
	       "pass %d",
	       tp->kind == 'F'	 ? "fast "
	       : tp->kind == 'S' ? "static "
				 : "",
	       tp->number, address_to_hex (tp->address), tp->enabled,
	       (int) tp->step_count, (int) tp->pass_count);
  // Taken before the move, after which tp is empty. The pointer stays good because the list stores
  // pointers and not the objects.
  stub_tracepoint *made = tp.get ();
  tracepoints.push_back (std::move (tp));
  /* Defined during a run and complete: installed at once.  */
  if (tracing && !follows && made->enabled)
    {
      if (!install_tracepoint (made, buf))
	return;
    }
  reply_ok (buf);
}

void
define_source (char *buf)
{
  const char *p = buf + 8;
  uint64_t number = 0, address = 0;
  if (!take_hex (&p, &number) || !take_char (&p, ':')
      || !take_hex (&p, &address) || !take_char (&p, ':'))
    {
      write_text (buf, "E.Malformed source definition");
      return;
    }
  stub_tracepoint *tp = find_tracepoint ((int) number, address);
  if (tp == nullptr)
    {
      write_text (buf, "E01");
      return;
    }
  // The rest of the packet is kept unparsed and given back in the "Z" lines of the "qTfP" walk.
  tp->sources.push_back (p);
  reply_ok (buf);
}

void
define_tsv (char *buf)
{
  const char *p = buf + 5;
  uint64_t number = 0, value = 0, builtin = 0;
  if (!take_hex (&p, &number) || !take_char (&p, ':') || !take_hex (&p, &value)
      || !take_char (&p, ':') || !take_hex (&p, &builtin)
      || !take_char (&p, ':'))
    {
      write_text (buf, "E.Malformed trace state variable definition");
      return;
    }
  std::string name;
  // The number is an index into tsv_values, so the upper limit also bounds how far a definition
  // can make that vector grow. Number 0 is refused.
  if (!hex_text_exact (p, strlen (p), &name) || number == 0 || number > 0xffff)
    {
      write_text (buf, "E.Malformed trace state variable definition");
      return;
    }
  /* The debugger's definition replaces one of the stub's own; the clock
     stays when the debugger defines the variable as built in (as the
     stub described it), and goes when it defines a variable of its own
     under that number.  */
  for (stub_tsv &v : tsvs)
    if (v.number == (int) number)
      {
	// The definition changes but not the current value: a new initial value takes effect at the
	// next start.
	v.initial_value = (LONGEST) value;
	v.builtin = builtin != 0;
	v.name = name;
	v.timestamp = v.timestamp && builtin != 0;
	reply_ok (buf);
	return;
      }
  // The timestamp member is left at its default, false, so a newly added variable does not follow
  // the clock.
  tsvs.push_back ({ (int) number, (LONGEST) value, builtin != 0, name });
  reply_ok (buf);
}

void
enable_tracepoint (char *buf, bool enable)
{
  // The length of "QTEnable:" or of "QTDisable:".
  const char *p = buf + (enable ? 9 : 10);
  uint64_t number = 0, address = 0;
  take_hex (&p, &number);
  take_char (&p, ':');
  take_hex (&p, &address);
  stub_tracepoint *tp = find_tracepoint ((int) number, address);
  if (tp == nullptr)
    {
      trace_debug ("Tracepoint %d at 0x%s not found", (int) number,
		   address_to_hex (address));
      write_text (buf, "E01");
      return;
    }
  // Asking for the state it already has is answered with OK, so the request can be repeated.
  if (tp->enabled == enable)
    {
      trace_debug ("Tracepoint %d at 0x%s is already %s", tp->number,
		   address_to_hex (tp->address),
		   enable ? "enabled" : "disabled");
      reply_ok (buf);
      return;
    }
  trace_debug ("%s tracepoint %d at 0x%s", enable ? "Enabling" : "Disabling",
	       tp->number, address_to_hex (tp->address));
  tp->enabled = enable;
  // Outside a run only the flag changes, and start_tracing installs by it. During a run the
  // breakpoint has to follow at once; the test of the handle keeps an installed one from being
  // inserted twice.
  if (tracing && enable && tp->handle == nullptr)
    {
      if (!install_tracepoint (tp, buf))
	return;
    }
  else if (!enable && tp->handle != nullptr)
    {
      drop_breakpoint (tp->handle);
      tp->handle = nullptr;
    }
  reply_ok (buf);
}

void
set_readonly_regions (char *buf)
{
  // Each packet replaces the whole list. "QTro:401000,402000" leaves one region from 0x401000 up
  // to but not including 0x402000, and a bare "QTro" leaves none.
  readonly_regions.clear ();
  const char *p = buf + 4;
  while (take_char (&p, ':'))
    {
      uint64_t start = 0, end = 0;
      if (!take_hex (&p, &start) || !take_char (&p, ',')
	  || !take_hex (&p, &end))
	break;
      readonly_regions.emplace_back (start, end);
    }
  reply_ok (buf);
}

// The packet is a list of name:hex items separated by semicolons. Each item is stored as soon as
// it is parsed, so those before a malformed one keep their new text even though the reply is an
// error.
void
set_notes (char *buf)
{
  const char *p = buf + 8;
  while (*p != '\0')
    {
      const char *colon = strchr (p, ':');
      if (colon == nullptr)
	break;
      std::string field (p, colon - p);
      const char *end = strchr (colon + 1, ';');
      // The last item may lack its semicolon and then runs to the end of the packet.
      if (end == nullptr)
	end = colon + 1 + strlen (colon + 1);
      std::string text;
      if (!hex_text_exact (colon + 1, end - colon - 1, &text))
	{
	  write_text (buf, "E.Malformed notes");
	  return;
	}
      if (field == "user")
	user_name = text;
      else if (field == "notes")
	notes = text;
      else if (field == "tstop")
	stop_notes = text;
      else
	/* An item of a later kind: the rest is not understood either.  */
	break;
      p = *end == ';' ? end + 1 : end;
    }
  reply_ok (buf);
}

/* The program counter of frame N: from its registers, else its
   tracepoint's address.  */
CORE_ADDR
frame_pc (int n)
{
  trace_buffer &tb = the_buffer ();
  std::vector<unsigned char> regs;
  const target_desc *desc = description_in_use ();
  if (desc != nullptr && tb.read_frame_registers (n, tb.regs_size, &regs))
    {
      int pc = register_index (desc, "rip");
      if (pc >= 0)
	{
	  size_t offset = desc->reg_defs[pc].offset / 8;
	  CORE_ADDR value = 0;
	  // Builds the value from the highest byte down, leaving out bytes that would lie past the end
	  // of the block.
	  for (int i = 7; i >= 0; i--)
	    if (offset + i < regs.size ())
	      value = (value << 8) | regs[offset + i];
	  // A zero program counter counts as not collected, and the tracepoint's address is used
	  // instead.
	  if (value != 0)
	    return value;
	}
    }
  long frame = tb.find_frame (n);
  if (frame < 0)
    return 0;
  stub_tracepoint *tp = find_tracepoint_number (tb.frame_tracepoint (frame));
  return tp != nullptr ? tp->address : 0;
}

void
select_frame (char *buf)
{
  trace_buffer &tb = the_buffer ();
  const char *p = buf + 8;
  int found = -1;
  uint64_t a = 0, b = 0;
  // Searches forward from the frame after the current one, so repeating a request finds the next
  // match. With no frame selected current_traceframe is -1 and the search begins at frame 0.
  auto search = [&] (auto wanted) {
    for (int n = current_traceframe + 1; n < tb.frame_count (); n++)
      if (wanted (n))
	return n;
    return -1;
  };
  if (strncmp (p, "pc:", 3) == 0)
    {
      p += 3;
      take_hex (&p, &a);
      found = search ([&] (int n) { return frame_pc (n) == a; });
    }
  else if (strncmp (p, "range:", 6) == 0)
    {
      p += 6;
      take_hex (&p, &a);
      take_char (&p, ':');
      take_hex (&p, &b);
      found = search ([&] (int n) {
	CORE_ADDR pc = frame_pc (n);
	// Both ends belong to the range; the "outside:" form is its exact complement.
	return pc >= a && pc <= b;
      });
    }
  else if (strncmp (p, "outside:", 8) == 0)
    {
      p += 8;
      take_hex (&p, &a);
      take_char (&p, ':');
      take_hex (&p, &b);
      found = search ([&] (int n) {
	CORE_ADDR pc = frame_pc (n);
	return pc < a || pc > b;
      });
    }
  else if (strncmp (p, "tdp:", 4) == 0)
    {
      p += 4;
      take_hex (&p, &a);
      found = search ([&] (int n) {
	return tb.frame_tracepoint (tb.find_frame (n)) == (int) a;
      });
    }
  else
    {
      bool negative = take_char (&p, '-');
      if (!take_hex (&p, &a))
	{
	  write_text (buf, "E.Malformed frame selection");
	  return;
	}
      /* Frame -1, as eight "f" digits, stops the inspection.  */
      if (a == 0xffffffff)
	negative = true;
      if (negative)
	{
	  current_traceframe = -1;
	  write_text (buf, "OK");
	  return;
	}
      // A plain number selects directly, so it can also go back. A number past the last frame
      // leaves found at -1.
      if (a < (uint64_t) tb.frame_count ())
	found = (int) a;
    }
  // When nothing matches, the frame selected before stays selected.
  if (found < 0)
    {
      trace_debug ("Could not find a matching trace frame");
      write_text (buf, "F-1");
      return;
    }
  current_traceframe = found;
  int tpnum = tb.frame_tracepoint (tb.find_frame (found));
  // Both numbers are in hex: frame 26 of tracepoint 2 gives "F1aT2".
  write_text (buf, string_format ("F%xT%x", found, tpnum));
}

std::string
status_text ()
{
  trace_buffer &tb = the_buffer ();
  // While a run is going there is no stop reason yet, so "tnotrun" stands in that place with the
  // number 0.
  std::string reason = tracing ? "tnotrun" : stop_reason;
  if (!has_run)
    reason = "tnotrun";
  else if (reason == "tstop")
    reason += ":" + text_to_hex (stop_notes);
  // A run ended by the pass count of tracepoint 1 begins "T0;tpasscount:1;". One stopped on
  // request with the note "by" begins "T0;tstop:6279:0;", the note sitting between the reason and
  // the number.
  return string_format (
    "T%d;%s:%x;tframes:%x;tcreated:%x;tfree:%x;"
    "tsize:%s;circular:%d;disconn:%d;"
    "starttime:%s;stoptime:%s;username:%s;"
    "notes:%s:",
    tracing ? 1 : 0, reason.c_str (), tracing ? 0 : stopping_tracepoint_number,
    tb.frame_count (), tb.frames_created (), (unsigned) tb.free_space (),
    phex_nz (tb.size (), 8), tb.circular () ? 1 : 0,
    disconnected_tracing ? 1 : 0, hex_padded_text (start_time, 8),
    hex_padded_text (stop_time, 8), text_to_hex (user_name).c_str (),
    text_to_hex (notes).c_str ());
}

void
build_tracepoint_replies ()
{
  // Lines left from a walk that the debugger did not finish are dropped, so that they don't mix
  // with the new ones.
  tp_replies.clear ();
  for (auto &tp : tracepoints)
    {
      std::string addr = phex_nz (tp->address, 8);
      // An enabled tracepoint 1 at 0x401136 with step count 0 and pass count 5 gives
      // "T1:401136:E:0:5".
      std::string t = string_format ("T%x:%s:%c:%llx:%llx", tp->number,
				     addr.c_str (), tp->enabled ? 'E' : 'D',
				     (unsigned long long) tp->step_count,
				     (unsigned long long) tp->pass_count);
      if (tp->kind == 'F')
	t += string_format (":F%x", tp->fast_length);
      else if (tp->kind == 'S')
	t += ":S";
      if (tp->has_condition)
	{
	  // The length counts bytes and not digits: the two bytes 22 27 come out as ":X2,2227". The
	  // string is made one character longer than the digits and then cut back.
	  t += string_format (":X%x,", (unsigned) tp->condition.bytes.size ());
	  std::string hex (tp->condition.bytes.size () * 2 + 1, '\0');
	  bytes_to_hex (tp->condition.bytes.data (), &hex[0],
			(int) tp->condition.bytes.size ());
	  hex.resize (tp->condition.bytes.size () * 2);
	  t += hex;
	}
      // The "T" line goes before the "A", "S" and "Z" lines of the same tracepoint, so its
      // definition is read before the details that refer to it.
      tp_replies.push_back (t);
      for (const std::string &a : tp->actions)
	tp_replies.push_back (
	  string_format ("A%x:%s:%s", tp->number, addr.c_str (), a.c_str ()));
      for (const std::string &a : tp->step_actions)
	tp_replies.push_back (
	  string_format ("S%x:%s:%s", tp->number, addr.c_str (), a.c_str ()));
      for (const std::string &s : tp->sources)
	tp_replies.push_back (
	  string_format ("Z%x:%s:%s", tp->number, addr.c_str (), s.c_str ()));
    }
}

void
build_tsv_replies ()
{
  tsv_replies.clear ();
  for (const stub_tsv &v : tsvs)
    tsv_replies.push_back (string_format (
      "%x:%s:%x:%s", v.number, phex_nz ((ULONGEST) v.initial_value, 8),
      v.builtin ? 1 : 0, text_to_hex (v.name).c_str ()));
}

// Sends one line for each request. An empty queue answers "l", the end of the list, which also
// covers a "next" request that no "first" request came before.
void
next_reply (std::deque<std::string> *replies, char *buf)
{
  if (replies->empty ())
    {
      write_text (buf, "l");
      return;
    }
  write_text (buf, replies->front ());
  replies->pop_front ();
}

} // namespace

bool
target_supports_tracepoints ()
{
  return the_target != nullptr && the_target->supports_tracepoints != nullptr
	 && the_target->supports_tracepoints ();
}

void
clear_tracepoints ()
{
  stepping_states.clear ();
  // This has to come before the list is emptied: the handles are kept only in the tracepoints, and
  // without them the breakpoints could not be taken out again.
  remove_installed_tracepoints ();
  tracepoints.clear ();
  /* Only the stub's own variables stay, the clock put back when a
     definition of the debugger had replaced it.  */
  for (const stub_tsv &v : tsvs)
    trace_debug ("Looking at var %d", v.number);
  // A definition of the debugger that took over number 1 lost its timestamp mark in define_tsv, so
  // it goes here and the stub's clock is put back below.
  std::erase_if (tsvs, [] (const stub_tsv &v) {
    if (!v.timestamp)
      trace_debug ("Deleting var %d", v.number);
    return !v.timestamp;
  });
  if (find_tsv (1) == nullptr)
    tsvs.insert (tsvs.begin (), timestamp_tsv ());
  tsv_values.clear ();
  the_buffer ().clear ();
  remove_agent_breakpoints ();
  agent_reset_trace_buffer ();
  // The run is dropped rather than stopped: stop_tracing is not called, so no reason or stop time
  // is recorded, and the status goes back to "tnotrun".
  tracing = false;
  has_run = false;
  stop_reason = "tnotrun";
  stopping_tracepoint_number = 0;
  // The object it may have pointed to went with the list above.
  stopping_tracepoint = nullptr;
  readonly_regions.clear ();
  current_traceframe = -1;
}

// Returns whether the packet belonged here, not whether it succeeded. Any "QT" packet is taken,
// with the reply or error left in BUF; an empty reply tells the debugger that the request is not
// supported.
bool
handle_tracepoint_general_set (char *buf)
{
  if (strncmp (buf, "QT", 2) != 0)
    return false;
  if (!target_supports_tracepoints ())
    {
      buf[0] = '\0';
      return true;
    }
  if (strcmp (buf, "QTinit") == 0)
    {
      trace_debug ("Initializing the trace");
      clear_tracepoints ();
      reply_ok (buf);
    }
  else if (strncmp (buf, "QTDPsrc:", 8) == 0)
    define_source (buf);
  else if (strncmp (buf, "QTDP:", 5) == 0)
    define_tracepoint (buf);
  else if (strncmp (buf, "QTDV:", 5) == 0)
    define_tsv (buf);
  else if (strncmp (buf, "QTEnable:", 9) == 0)
    enable_tracepoint (buf, true);
  else if (strncmp (buf, "QTDisable:", 10) == 0)
    enable_tracepoint (buf, false);
  else if (strncmp (buf, "QTro", 4) == 0)
    set_readonly_regions (buf);
  else if (strcmp (buf, "QTStart") == 0)
    {
      if (!target_running ())
	write_text (buf, "E.No process to trace.");
      else
	start_tracing (buf);
    }
  else if (strcmp (buf, "QTStop") == 0)
    {
      stop_tracing ();
      reply_ok (buf);
    }
  else if (strncmp (buf, "QTFrame:", 8) == 0)
    select_frame (buf);
  else if (strncmp (buf, "QTDisconnected:", 15) == 0)
    {
      uint64_t v = 0;
      hex_number_parse (buf + 15, &v);
      disconnected_tracing = v != 0;
      reply_ok (buf);
    }
  else if (strncmp (buf, "QTBuffer:circular:", 18) == 0)
    {
      uint64_t v = 0;
      hex_number_parse (buf + 18, &v);
      the_buffer ().set_circular (v != 0);
      reply_ok (buf);
    }
  else if (strncmp (buf, "QTBuffer:size:", 14) == 0)
    {
      const char *p = buf + 14;
      // "-1" asks for this default size. A value that is neither "-1" nor a hex number makes p
      // point at "?", so the test for leftover characters below refuses it.
      uint64_t size = 0x500000;
      if (strcmp (p, "-1") == 0)
	p += 2;
      else if (!take_hex (&p, &size))
	p = "?";
      // set_size clears the buffer, so a change during a run would lose the frames collected so
      // far.
      if (tracing)
	write_text (buf, "E01");
      else
	{
	  // The largest size accepted is 1 << 30 bytes, which is 1 GiB.
	  if (*p != '\0' || size > (1u << 30))
	    write_text (buf, "E.Bad trace buffer size");
	  else
	    {
	      the_buffer ().set_size ((size_t) size);
	      trace_debug ("Trace buffer is now %s bytes",
			   pulongest (the_buffer ().size ()));
	      reply_ok (buf);
	    }
	}
    }
  else if (strncmp (buf, "QTNotes:", 8) == 0)
    set_notes (buf);
  else
    buf[0] = '\0';
  return true;
}

bool
handle_tracepoint_query (char *buf)
{
  // "qThreadExtraInfo" also begins with "qT" but is a query about threads, so it is left to the
  // caller.
  if (strncmp (buf, "qT", 2) != 0
      || strncmp (buf, "qThreadExtraInfo", 16) == 0)
    return false;
  if (!target_supports_tracepoints ())
    {
      buf[0] = '\0';
      return true;
    }
  if (strcmp (buf, "qTStatus") == 0)
    {
      /* The agent's frames count too.  */
      if (!agent_upload_traceframes (&the_buffer ()) && tracing)
	{
	  // A failed upload is treated as a full buffer. The flag is set before the stop so that
	  // stop_tracing can report it, and the status below already shows the run as ended.
	  buffer_full = true;
	  stop_tracing ();
	}
      write_text (buf, status_text ());
    }
  else if (strncmp (buf, "qTP:", 4) == 0)
    {
      const char *p = buf + 4;
      uint64_t number = 0, address = 0;
      take_hex (&p, &number);
      take_char (&p, ':');
      take_hex (&p, &address);
      stub_tracepoint *tp = find_tracepoint ((int) number, address);
      if (tp == nullptr)
	write_text (buf, "E01");
      else
	write_text (
	  buf, string_format ("V%llx:%llx", (unsigned long long) tp->hit_count,
			      (unsigned long long) tp->traceframe_usage));
    }
  else if (strcmp (buf, "qTfP") == 0)
    {
      // The "first" request takes a snapshot of all the lines, and the "next" requests only drain
      // it. Changes to the definitions in between show up at the next "qTfP".
      build_tracepoint_replies ();
      next_reply (&tp_replies, buf);
    }
  else if (strcmp (buf, "qTsP") == 0)
    next_reply (&tp_replies, buf);
  else if (strcmp (buf, "qTfV") == 0)
    {
      build_tsv_replies ();
      next_reply (&tsv_replies, buf);
    }
  else if (strcmp (buf, "qTsV") == 0)
    next_reply (&tsv_replies, buf);
  else if (strncmp (buf, "qTV:", 4) == 0)
    {
      uint64_t number = 0;
      hex_number_parse (buf + 4, &number);
      LONGEST value = 0;
      bool known;
      // With a frame selected, the answer is what that frame recorded, and "U" when it recorded
      // nothing for the variable. Without one, it is the current value.
      if (current_traceframe >= 0)
	known = the_buffer ().read_frame_variable (current_traceframe,
						   (int) number, &value);
      else
	{
	  refresh_timestamp_values ();
	  // Before the first run the variables have no values yet, so even a defined one is answered
	  // with "U".
	  known = (tracing || has_run) && find_tsv ((int) number) != nullptr;
	  if (known && number < tsv_values.size ())
	    value = tsv_values[number];
	}
      if (known)
	write_text (buf, "V" + std::string (phex_nz ((ULONGEST) value, 8)));
      else
	write_text (buf, "U");
    }
  else if (strncmp (buf, "qTBuffer:", 9) == 0)
    {
      const char *p = buf + 9;
      uint64_t offset = 0, len = 0;
      take_hex (&p, &offset);
      take_char (&p, ',');
      take_hex (&p, &len);
      /* The frames in the debugger's layout, made again when a read
	 starts over.  */
      static std::vector<unsigned char> image;
      // Later reads use this saved image, so the offsets stay consistent within one download even
      // when new frames arrive meanwhile.
      if (offset == 0)
	image = the_buffer ().frames_image ();
      if (offset == image.size ())
	write_text (buf, "l");
      else if (offset > image.size ())
	write_text (buf, "E01");
      else
	{
	  // The smallest of four limits: what was asked for, half of PBUFSIZ because each byte becomes
	  // two digits, a fixed 8184, and what is left. With an image of 100 bytes, a read of 0x1000
	  // at offset 96 gives 4 bytes, and the next one, at 100, gives "l".
	  len = std::min<uint64_t> (
	    { len, (uint64_t) PBUFSIZ / 2, 8184, image.size () - offset });
	  bytes_to_hex (image.data () + offset, buf, (int) len);
	}
    }
  else if (strcmp (buf, "qTfSTM") == 0 || strcmp (buf, "qTsSTM") == 0
	   || strncmp (buf, "qTSTMat:", 8) == 0)
    handle_static_marker_query (buf);
  else if (strcmp (buf, "qTMinFTPILen") == 0)
    {
      if (!target_running ())
	write_text (buf, "0");
      else
	write_text (buf, the_target->shortest_jump_insn != nullptr
			   ? phex_nz (the_target->shortest_jump_insn (), 4)
			   : "0");
    }
  else
    buf[0] = '\0';
  return true;
}

bool
trace_run_outlives_debugger ()
{
  return tracing && disconnected_tracing;
}

void
stop_trace_run ()
{
  if (tracing)
    stop_tracing ();
}

void
tracepoint_connection_closed ()
{
  // The selected frame belongs to the debugger's session, so it goes even when the run continues.
  current_traceframe = -1;
  if (!tracing)
    return;
  if (disconnected_tracing)
    {
      /* The run goes on without the debugger; in non-stop mode the
	 threads keep running meanwhile, where the target offers it.  */
      if (!non_stop && the_target->switch_non_stop != nullptr
	  && the_target->switch_non_stop (1) == 0)
	non_stop = true;
    }
  else
    {
      fprintf (stderr, "Disconnected tracing disabled; stopping trace run.\n");
      stop_tracing ();
    }
}

// Whether a stop at ADDR is due to a trace run: either a tracepoint with an inserted breakpoint or
// one of the two agent routines. The agent addresses count only while their breakpoints exist, as
// they are not cleared on removal.
bool
tracepoint_installed_at (CORE_ADDR addr)
{
  if (!tracing)
    return false;
  for (auto &tp : tracepoints)
    if (tp->handle != nullptr && tp->address == addr)
      return true;
  return (agent_stop_bp != nullptr && addr == agent_stop_addr)
	 || (agent_flush_bp != nullptr && addr == agent_flush_addr);
}

// Collects for every installed tracepoint at ADDR, after first dealing with the agent's two
// routines, which make no frame. The stopping flags are checked after each frame, so a full buffer
// or an error ends the run before the next tracepoint is tried.
void
tracepoint_hit_at (thread_info *thread, CORE_ADDR addr)
{
  if (!tracing)
    return;
  refresh_timestamp_values ();
  if (agent_flush_bp != nullptr && addr == agent_flush_addr)
    {
      trace_debug ("lib stopped at flush_trace_buffer");
      if (!agent_upload_traceframes (&the_buffer ()))
	{
	  buffer_full = true;
	  stop_tracing ();
	}
      // When the upload succeeds the run simply goes on.
      return;
    }
  if (agent_stop_bp != nullptr && addr == agent_stop_addr)
    {
      trace_debug ("lib stopped at stop_tracing");
      if (!agent_upload_traceframes (&the_buffer ()))
	buffer_full = true;
      // The agent's reasons are copied into the flags here before stop_tracing reads them. An
      // error already recorded by the stub is kept in preference to the agent's.
      agent_stop_state st = agent_take_stop_state ();
      if (st.buffer_full)
	buffer_full = true;
      if (st.stopping_number != 0)
	agent_stopping_number = st.stopping_number;
      if (st.error != 0 && expr_error.empty ())
	{
	  expr_error = agent_error_text (st.error);
	  expr_error_tracepoint = st.error_number;
	}
      stop_tracing ();
      return;
    }
  trace_buffer &tb = the_buffer ();
  for (auto &owned : tracepoints)
    {
      stub_tracepoint *tp = owned.get ();
      // A null handle means that the stub has no breakpoint for this tracepoint, as with those run
      // by the agent.
      if (tp->address != addr || !tp->enabled || tp->handle == nullptr)
	continue;
      trace_debug ("Thread %s at address of tracepoint %d at 0x%s",
		   ptid_text (thread->id), tp->number,
		   address_to_hex (tp->address));
      if (tp->has_condition)
	{
	  // Changes that the condition makes to variables last even when it turns out false, because
	  // this store writes to the shared tsv_values.
	  variable_store vars;
	  eval_agent_expr_context ctx;
	  ctx.regs = thread_registers (thread, true);
	  ctx.recorder = &vars;
	  ctx.read_memory = read_process_memory;
	  ULONGEST value = 0;
	  enum eval_result_type res;
	  try
	    {
	      res = agent_eval (&ctx, tp->condition, &value);
	    }
	  catch (const stub_error_exception &)
	    {
	      res = expr_eval_unhandled_opcode;
	    }
	  if (res != expr_eval_no_error)
	    {
	      record_error (tp, "condition", (int) res);
	      // No frame is made and the hit is not counted. Other tracepoints at this address still
	      // get their turn unless one of them ends the run first, and the test after the loop
	      // catches the error otherwise.
	      continue;
	    }
	  trace_debug ("Tracepoint %d at 0x%s condition evals to %s",
		       tp->number, address_to_hex (tp->address),
		       pulongest (value));
	  if (value == 0)
	    continue;
	}
      tp->hit_count++;
      // With a pass count of 5 and no steps, the fifth hit marks the stop, and its frame is still
      // collected below. A tracepoint with steps is left out here: tracepoint_step_done makes the
      // same check after the last step, so that the steps of the final hit are not lost.
      if (tp->pass_count != 0 && tp->hit_count >= tp->pass_count
	  && tp->step_count == 0 && stopping_tracepoint == nullptr)
	stopping_tracepoint = tp;
      trace_debug ("Making new traceframe for tracepoint %d at 0x%s, hit %s",
		   tp->number, address_to_hex (tp->address),
		   pulongest (tp->hit_count));
      long frame = tb.begin_frame (tp->number);
      if (frame < 0)
	buffer_full = true;
      else
	{
	  for (const std::string &action : tp->actions)
	    do_actions (tp, thread, frame, action, tp->address);
	  tp->traceframe_usage += 8 + tb.frame_data_size (frame);
	}
      if (stopping_tracepoint != nullptr || buffer_full
	  || !expr_error.empty ())
	{
	  stop_tracing ();
	  // The remaining tracepoints at this address are skipped, and no stepping is set up for this
	  // one.
	  return;
	}
      if (tp->step_count > 0)
	stepping_states.push_back ({ thread->id, tp->number, tp->address, 0 });
    }
  /* An expression error in a condition stops the run as well.  */
  if (!expr_error.empty ())
    stop_tracing ();
}

bool
tracepoint_stepping_pending (thread_info *thread)
{
  // A run may stop while threads are still stepping for it. Their entries are dropped here, so no
  // thread is stepped on for a finished run.
  if (!tracing)
    stepping_states.clear ();
  for (const while_stepping_state &w : stepping_states)
    if (thread_id_equal (w.thread, thread->id))
      return true;
  return false;
}

void
tracepoint_step_done (thread_info *thread)
{
  refresh_timestamp_values ();
  trace_buffer &tb = the_buffer ();
  CORE_ADDR pc = 0;
  // Read once, since all entries of this thread refer to the same stop. It becomes the program
  // counter of the step frames, where a hit uses the tracepoint's address.
  fetch_register_value_by_name (thread_registers (thread, true), "rip", &pc);
  // The index moves on only when the entry stays: erasing brings the next entry to the same
  // position. The loop also ends as soon as a stop turns tracing off.
  for (size_t i = 0; i < stepping_states.size () && tracing;)
    {
      // A reference into the vector, which erasing invalidates, so nothing may use it after either
      // erase below.
      while_stepping_state &w = stepping_states[i];
      if (!thread_id_equal (w.thread, thread->id))
	{
	  i++;
	  continue;
	}
      stub_tracepoint *tp = find_tracepoint (w.tpnum, w.tpaddr);
      if (tp == nullptr)
	{
	  trace_debug ("NO TRACEPOINT %d at 0x%s FOR THREAD %s!", w.tpnum,
		       address_to_hex (w.tpaddr), ptid_text (thread->id));
	  stepping_states.erase (stepping_states.begin () + i);
	  continue;
	}
      trace_debug ("Thread %s finished a single-step for tracepoint %d at "
		   "0x%s",
		   ptid_text (thread->id), tp->number,
		   address_to_hex (tp->address));
      w.current_step++;
      trace_debug ("Making new step traceframe for tracepoint %d at 0x%s, "
		   "step %d of %s, hit %s",
		   tp->number, address_to_hex (tp->address),
		   (int) w.current_step, pulongest (tp->step_count),
		   pulongest (tp->hit_count));
      long frame = tb.begin_frame (tp->number);
      if (frame < 0)
	buffer_full = true;
      else
	{
	  for (const std::string &action : tp->step_actions)
	    do_actions (tp, thread, frame, action, pc);
	  tp->traceframe_usage += 8 + tb.frame_data_size (frame);
	}
      // With a step count of 3, the steps counted 1, 2 and 3 each make a frame, and the entry goes
      // at the third.
      if (w.current_step >= tp->step_count)
	{
	  trace_debug ("Thread %s done stepping for tracepoint %d at 0x%s",
		       ptid_text (thread->id), tp->number,
		       address_to_hex (tp->address));
	  if (tp->pass_count != 0 && tp->hit_count >= tp->pass_count
	      && stopping_tracepoint == nullptr)
	    stopping_tracepoint = tp;
	  stepping_states.erase (stepping_states.begin () + i);
	}
      else
	i++;
      if (stopping_tracepoint != nullptr || buffer_full
	  || !expr_error.empty ())
	stop_tracing ();
    }
  if (!tracing)
    stepping_states.clear ();
}

// Reads memory as it was in the selected frame. *COUNT may be less than LEN, because a read ends
// with the collected block that holds ADDR; false means that the bytes are neither in the frame
// nor wholly inside a read-only region.
bool
traceframe_read_memory (CORE_ADDR addr, unsigned char *buf, int len,
			int *count)
{
  std::vector<unsigned char> bytes;
  if (!the_buffer ().read_frame_memory (current_traceframe, addr, (size_t) len,
					&bytes))
    return false;
  if (!bytes.empty ())
    {
      *count = (int) std::min<size_t> (bytes.size (), (size_t) len);
      memcpy (buf, bytes.data (), *count);
      return true;
    }
  /* Code and constants do not change: read them from the process.  */
  for (const auto &r : readonly_regions)
    if (addr >= r.first && addr + len <= r.second)
      {
	// This reads the live process, which stands for the frame only because the debugger declared
	// the region read-only.
	if (inferior_memory_read (addr, buf, len) != 0)
	  return false;
	*count = len;
	return true;
      }
  return false;
}

std::string
traceframe_registers_text ()
{
  trace_buffer &tb = the_buffer ();
  const target_desc *desc = description_in_use ();
  std::vector<unsigned char> regs;
  if (tb.read_frame_registers (current_traceframe, tb.regs_size, &regs)
      && (int) regs.size () == desc->registers_size)
    {
      // The cache is laid over the bytes of regs, so it is used and freed while that vector still
      // exists.
      regcache *cache = register_cache_over (desc, regs.data ());
      std::string text = registers_to_text (cache);
      free_register_cache (cache);
      return text;
    }
  trace_debug ("traceframe %d has no register data", current_traceframe);
  // Two "x" for each byte mark a register as unavailable in the remote protocol, which is
  // different from a value of zero.
  std::string text (desc->registers_size * 2, 'x');
  int pc = register_index (desc, "rip");
  long frame = tb.find_frame (current_traceframe);
  stub_tracepoint *tp
    = frame >= 0 ? find_tracepoint_number (tb.frame_tracepoint (frame))
		 : nullptr;
  // The program counter can still be given, since the frame's tracepoint was at a known address.
  // The steps' own addresses are not known without registers, so step frames show the tracepoint's
  // address too.
  if (pc >= 0 && tp != nullptr)
    {
      int offset = desc->reg_defs[pc].offset / 8;
      for (int i = 0; i < 8 && offset + i < desc->registers_size; i++)
	{
	  unsigned byte = (unsigned char) (tp->address >> (8 * i));
	  // Each byte takes two characters, lowest byte first, so address 0x401136 begins with
	  // "361140" at the register's place.
	  text[(offset + i) * 2] = (char) hex_digit_char (byte >> 4);
	  text[(offset + i) * 2 + 1] = (char) hex_digit_char (byte & 15);
	}
    }
  return text;
}

bool
traceframe_read_static_data (CORE_ADDR offset, unsigned char *buf, int len,
			     int *count)
{
  *count = 0;
  // A negative length is refused before the cast to size_t could turn it into a huge one.
  if (current_traceframe < 0 || len < 0)
    return false;
  std::vector<unsigned char> data;
  if (!the_buffer ().read_frame_static_data (
	current_traceframe, (size_t) offset, (size_t) len, &data))
    return false;
  // The buffer read returns at most LEN bytes, so BUF needs to hold no more than that. A frame
  // without static data gives true with a count of 0.
  memcpy (buf, data.data (), data.size ());
  *count = (int) data.size ();
  return true;
}

bool
traceframe_info_document (std::string *doc)
{
  // Beyond having a frame selected, the frame must still be in the buffer: a circular buffer may
  // have discarded it, or a cleared one may hold fewer frames.
  if (current_traceframe < 0
      || the_buffer ().find_frame (current_traceframe) < 0)
    return false;
  *doc = the_buffer ().frame_info (current_traceframe);
  return true;
}
