/* The stub's side of the in-process agent.  */
#include "agent-link.h"

#include "agent-upload.h"

#include "inferiors.h"
#include "mem-break.h"
#include "remote-hex.h"
#include "remote-utils.h"
#include "server.h"
#include "target.h"
#include "tdesc.h"
#include "utils.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Links the stub to a tracing agent living inside the debugged process, working on it purely
// through symbol addresses and inferior memory reads and writes. The lookup fills the address
// tables and records the pid they belong to; the entry points that touch the agent first test that
// pid against the current process. On top of that sit cached capability bits, commands written to
// the agent's buffer, trace start, stop and reset, and the collection of frames and stop reasons.
// Frame copying itself is done by upload_agent_traceframes, which reaches the process through the
// process_memory adapter defined here.
const char *const agent_symbol_names[] = {
  "kez_agent_kez_tp_heap_buffer",
  "kez_agent_kez_jump_pad_buffer",
  "kez_agent_kez_jump_pad_buffer_end",
  "kez_agent_kez_trampoline_buffer",
  "kez_agent_kez_trampoline_buffer_end",
  "kez_agent_kez_trampoline_buffer_error",
  "kez_agent_collecting",
  "kez_agent_kez_collect",
  "kez_agent_stop_tracing",
  "kez_agent_flush_trace_buffer",
  "kez_agent_about_to_request_buffer_space",
  "kez_agent_trace_buffer_is_full",
  "kez_agent_stopping_tracepoint",
  "kez_agent_expr_eval_result",
  "kez_agent_error_tracepoint",
  "kez_agent_tracepoints",
  "kez_agent_tracing",
  "kez_agent_trace_buffer_ctrl",
  "kez_agent_trace_buffer_ctrl_curr",
  "kez_agent_trace_buffer_lo",
  "kez_agent_trace_buffer_hi",
  "kez_agent_traceframe_read_count",
  "kez_agent_traceframe_write_count",
  "kez_agent_traceframes_created",
  "kez_agent_trace_state_variables",
  "kez_agent_get_raw_reg",
  "kez_agent_get_trace_state_variable_value",
  "kez_agent_set_trace_state_variable_value",
  "kez_agent_ust_loaded",
};
// The agent_symbol_index values in the header are fixed positions in this table, so a name
// inserted in the middle shifts them: kez_agent_tracing must stay at 16 and kez_agent_ust_loaded
// at 28. The header's extern declarations give these const objects external linkage.
const int agent_symbol_count
  = sizeof agent_symbol_names / sizeof agent_symbol_names[0];

namespace
{

/* The helper thread's symbols, looked up before the others.  */
const char *const helper_symbol_names[] = {
  "kez_agent_helper_thread_id",
  "kez_agent_cmd_buf",
  "kez_agent_capability",
};
// Must match helper_symbol_names, whose order also matters: the code below uses bare indexes, 0
// for the thread id, 1 for the command buffer and 2 for the capability word.
const int helper_count = 3;
// Number of 32-byte control records that a reset rewrites; it has to agree with the constant of
// the same name in agent-upload.cc.
const int ctrl_count = 3;

/* The process the symbols were found in (0: none).  */
int loaded_pid;
// Filled only after the whole lookup has succeeded, whereas symbol_addresses is written as the
// answers arrive. Neither means anything unless agent_is_loaded () holds.
CORE_ADDR helper_addresses[helper_count];
/* clang-format off */
CORE_ADDR symbol_addresses[sizeof agent_symbol_names
			   / sizeof agent_symbol_names[0]];
/* clang-format on */
bool capability_known;
// Valid only while capability_known is set; the pair saves a memory read on each capability test.
uint32_t capability_word;

// Gives 0 when no thread is selected, the same value loaded_pid uses for no process.
int
current_pid ()
{
  return current_thread != nullptr ? current_thread->id.pid : 0;
}

// Uses fputs, so a percent sign in TEXT is printed as it stands.
void
agent_debug (const char *text)
{
  if (debug_threads)
    fputs (text, stderr);
}

// Builds the value from little-endian bytes whatever the host's own order: 34 12 00 00 gives
// 0x1234. On a failed read *V keeps its old value, and callers rely on this by presetting it to 0.
bool
read_u32 (CORE_ADDR addr, uint32_t *v)
{
  unsigned char b[4];
  if (inferior_memory_read (addr, b, 4) != 0)
    return false;
  *v = 0;
  for (int i = 0; i < 4; i++)
    *v |= (uint32_t) b[i] << (8 * i);
  return true;
}

/* TEXT as the reply in the packet buffer BUF.  */
void
put_reply (char *buf, const std::string &text)
{
  size_t n = text.size () < (size_t) PBUFSIZ ? text.size () : PBUFSIZ;
  memcpy (buf, text.data (), n);
  buf[n] = '\0';
}

// LEN may be at most 8, the size of the zero array; callers pass 4 for counters and flags and 8
// for pointers.
bool
write_zeros (CORE_ADDR addr, int len)
{
  unsigned char zero[8] = {};
  return inferior_memory_write (addr, zero, len) == 0;
}

// Stores V low byte first, the mirror of read_u32.
bool
write_u32 (CORE_ADDR addr, uint32_t v)
{
  unsigned char b[4];
  for (int i = 0; i < 4; i++)
    b[i] = (unsigned char) (v >> (8 * i));
  return inferior_memory_write (addr, b, 4) == 0;
}

/* The traced process's memory for the upload.  */
struct process_memory : agent_memory
{
  bool
  read (uint64_t addr, void *buf, size_t len) override
  {
    return inferior_memory_read (addr, (unsigned char *) buf, (int) len) == 0;
  }
  bool
  write (uint64_t addr, const void *buf, size_t len) override
  {
    return inferior_memory_write (addr, (const unsigned char *) buf, (int) len)
	   == 0;
  }
  /* A breakpoint on the routine the agent calls before it takes buffer
     space.  */
  bool
  hold_buffer_space () override
  {
    int err = 0;
    // The handle is kept in HELD, so a null result both reports failure here and tells
    // release_buffer_space that there is nothing to remove.
    held = insert_internal_breakpoint (
      symbol_addresses[agent_sym_about_to_request_buffer_space], &err);
    return held != nullptr;
  }
  /* The breakpoint goes with the agent's threads paused, so that none is
     just passing it.  */
  void
  release_buffer_space () override
  {
    // The upload releases even when the hold failed, so this has to be harmless without a
    // breakpoint.
    if (held == nullptr)
      return;
    // Not every target supplies these two hooks, hence the null tests. The argument 1 is the same
    // in both calls, which must stay paired around the removal.
    if (the_target->stop_all_threads != nullptr)
      the_target->stop_all_threads (1);
    drop_breakpoint (held);
    held = nullptr;
    if (the_target->restart_all_threads != nullptr)
      the_target->restart_all_threads (1);
  }
  breakpoint *held = nullptr;
};

} // namespace

// Does its work once per process: a repeat call for the same pid returns at once. A single missing
// symbol leaves loaded_pid at 0, so the agent counts as not loaded and the next call starts over.
void
agent_symbols_lookup ()
{
  int pid = current_pid ();
  if (pid == 0 || loaded_pid == pid)
    return;
  // Cleared before the first query, so that an early return cannot leave the former process's pid
  // beside partly overwritten addresses. The cached capability word goes too, as it was read from
  // that process.
  loaded_pid = 0;
  agent_capabilities_forget ();
  CORE_ADDR helpers[helper_count];
  for (int i = 0; i < helper_count; i++)
    if (ask_symbol_address (helper_symbol_names[i], &helpers[i], true) != 1)
      return;
  for (int i = 0; i < agent_symbol_count; i++)
    if (ask_symbol_address (agent_symbol_names[i], &symbol_addresses[i], true)
	!= 1)
      {
	agent_debug (
	  string_format ("symbol `%s' not found\n", agent_symbol_names[i])
	    .c_str ());
	return;
      }
  memcpy (helper_addresses, helpers, sizeof helpers);
  // Set last, because this is what makes both address tables count as valid.
  loaded_pid = pid;
}

bool
agent_is_loaded ()
{
  // The test against 0 is needed: with no current thread current_pid () is also 0, and the
  // comparison alone would report a loaded agent.
  return loaded_pid != 0 && loaded_pid == current_pid ();
}

CORE_ADDR
agent_symbol_address (int i)
{
  return symbol_addresses[i];
}

// Makes the next agent_has_capability call read the word from the process again.
void
agent_capabilities_forget ()
{
  capability_known = false;
  capability_word = 0;
}

// BIT is a mask, not a bit position: with a capability word of 2, asking for 2 gives true and
// asking for 1 gives false.
bool
agent_has_capability (int bit)
{
  if (!agent_is_loaded ())
    return false;
  if (!capability_known)
    {
      // A failed read leaves capability_known false, so the answer is no for now and the next call
      // tries again.
      if (!read_u32 (helper_addresses[2], &capability_word))
	return false;
      capability_known = true;
    }
  return (capability_word & (uint32_t) bit) != 0;
}

// TEXT must end in a NUL, since it is logged as a string, and LEN should count that NUL so that
// the agent's buffer receives it.
int
agent_command_run (char *text, int len)
{
  agent_debug (
    string_format ("run_inferior_command: running: %s\n", text).c_str ());
  if (!agent_is_loaded ())
    return -1;
  uint32_t helper = 0;
  if (!read_u32 (helper_addresses[0], &helper))
    {
      stub_warning ("Error reading helper thread's id in lib");
      return -1;
    }
  if (inferior_memory_write (helper_addresses[1], (unsigned char *) text, len)
      != 0)
    {
      stub_warning ("unable to write");
      return -1;
    }
  /* The helper thread would now run the command and answer in its
     buffer; nothing here can wake it, so the hand-over fails.  */
  return -1;
}

// Three conditions must hold in turn: the agent is loaded, its capability word has bit 2, and its
// ust_loaded variable is nonzero. A missing capability gives false without a warning, unlike the
// other failures.
bool
agent_supports_static_tracepoints ()
{
  if (!agent_is_loaded ())
    {
      stub_warning ("In-process agent not loaded");
      return false;
    }
  if (!agent_has_capability (2))
    return false;
  uint32_t ust = 0;
  if (!read_u32 (symbol_addresses[agent_sym_ust_loaded], &ust))
    {
      stub_warning ("Error reading ust_loaded in lib");
      return false;
    }
  return ust != 0;
}

void
handle_static_marker_query (char *buf)
{
  if (!agent_is_loaded ())
    {
      put_reply (buf, "E.In-process agent library not loaded in process.  "
		      "Fast and static tracepoints unavailable.");
      return;
    }
  if (!agent_supports_static_tracepoints ())
    {
      put_reply (buf, "E.KEZstub was built without static tracepoints "
		      "support");
      return;
    }
  /* The query goes to the agent as it came.  */
  if (agent_command_run (buf, (int) strlen (buf) + 1) < 0)
    reply_error (buf);
}

// A static tracepoint is sent as probe_marker_at: followed by the address in hex. Any other kind
// takes the FastTrace: command if the agent is enabled and has capability bit 1; failing that, a
// target that cannot build jump pads gets an explanatory error.
bool
install_agent_tracepoint (char kind, int number, CORE_ADDR address, char *buf)
{
  if (!agent_is_loaded ())
    {
      put_reply (buf, "E.In-process agent library not loaded in process.  "
		      "Fast and static tracepoints unavailable.");
      return false;
    }
  std::string cmd;
  if (kind == 'S')
    cmd = std::string ("probe_marker_at:") + address_to_hex (address);
  else if (agent_enabled && agent_has_capability (1))
    cmd = "FastTrace:";
  else if (the_target->build_jump_pad == nullptr)
    {
      put_reply (buf, string_format ("E.Fast tracepoint %d at 0x%s needs a "
				     "jump pad, which this target cannot "
				     "build",
				     number, address_to_hex (address)));
      return false;
    }
  // agent_command_run takes a writable buffer because a reply would overwrite the command, so the
  // string is copied, with its NUL.
  std::vector<char> text (cmd.begin (), cmd.end ());
  text.push_back ('\0');
  if (cmd.empty () || agent_command_run (text.data (), (int) text.size ()) < 0)
    {
      reply_error (buf);
      return false;
    }
  return true;
}

void
agent_trace_started ()
{
  if (!agent_is_loaded ())
    return;
  if (!write_u32 (symbol_addresses[agent_sym_tracing], 1))
    stub_fatal ("Error setting tracing variable in lib");
  // Eight bytes, because this variable holds the address of a tracepoint record, as
  // agent_take_stop_state reads it; the flags beside it are four bytes wide.
  if (!write_zeros (symbol_addresses[agent_sym_stopping_tracepoint], 8))
    stub_fatal ("Error clearing stopping_tracepoint variable in lib");
  if (!write_zeros (symbol_addresses[agent_sym_trace_buffer_is_full], 4))
    stub_fatal ("Error clearing trace_buffer_is_full variable in lib");
}

void
agent_trace_stopped ()
{
  if (agent_is_loaded ()
      && !write_zeros (symbol_addresses[agent_sym_tracing], 4))
    stub_fatal ("Error clearing tracing variable in lib");
}

// Returns without writing anything if the buffer's bounds cannot be read.
void
agent_reset_trace_buffer ()
{
  if (!agent_is_loaded ())
    return;
  process_memory mem;
  unsigned char bounds[16];
  if (!mem.read (symbol_addresses[agent_sym_trace_buffer_lo], bounds, 8)
      || !mem.read (symbol_addresses[agent_sym_trace_buffer_hi], bounds + 8,
		    8))
    return;
  // Fields in order are start, free, end_free and wrap. An empty buffer has the first two at the
  // low bound and the last two at the high bound: lo 0x1000 and hi 0x5000 give 0x1000, 0x1000,
  // 0x5000, 0x5000.
  unsigned char record[32];
  memcpy (record, bounds, 8);
  memcpy (record + 8, bounds, 8);
  memcpy (record + 16, bounds + 8, 8);
  memcpy (record + 24, bounds + 8, 8);
  // All the records are reset, since the current one is chosen by the low bits of
  // trace_buffer_ctrl_curr, which is zeroed next and so selects record 0.
  for (int i = 0; i < ctrl_count; i++)
    mem.write (symbol_addresses[agent_sym_trace_buffer_ctrl] + 32 * i, record,
	       sizeof record);
  for (int i :
       { agent_sym_trace_buffer_ctrl_curr, agent_sym_traceframe_read_count,
	 agent_sym_traceframe_write_count, agent_sym_traceframes_created })
    write_zeros (symbol_addresses[i], 4);
}

bool
agent_upload_traceframes (trace_buffer *buffer)
{
  if (!agent_is_loaded ())
    return true;
  process_memory mem;
  agent_buffer_symbols sym = {
    symbol_addresses[agent_sym_trace_buffer_ctrl],
    symbol_addresses[agent_sym_trace_buffer_ctrl_curr],
    symbol_addresses[agent_sym_trace_buffer_lo],
    symbol_addresses[agent_sym_trace_buffer_hi],
    symbol_addresses[agent_sym_traceframe_read_count],
    symbol_addresses[agent_sym_traceframe_write_count],
  };
  // Must start out false: the upload only ever sets it to true.
  bool full = false;
  upload_agent_traceframes (&mem, sym, buffer, &full);
  return !full;
}

namespace
{

// The eight-byte counterpart of read_u32, used for variables that hold addresses.
bool
read_u64 (CORE_ADDR addr, uint64_t *v)
{
  unsigned char b[8];
  if (inferior_memory_read (addr, b, 8) != 0)
    return false;
  *v = 0;
  for (int i = 0; i < 8; i++)
    *v |= (uint64_t) b[i] << (8 * i);
  return true;
}

/* The number of the agent's tracepoint record at ADDR (its first
   field), 0 for none.  */
int
agent_tracepoint_number (uint64_t addr)
{
  uint32_t n = 0;
  return addr != 0 && read_u32 (addr, &n) ? (int) n : 0;
}

} // namespace

// Takes a snapshot of four variables and then zeroes them, so that one stop reason is not reported
// again at the next stop. Without a loaded agent the default state, all false and zero, is
// returned.
agent_stop_state
agent_take_stop_state ()
{
  agent_stop_state st;
  if (!agent_is_loaded ())
    return st;
  // Preset to 0 because the reads below are unchecked; a variable that cannot be read then counts
  // as nothing to report.
  uint32_t full = 0, error = 0;
  uint64_t stopping = 0, error_tp = 0;
  read_u32 (symbol_addresses[agent_sym_trace_buffer_is_full], &full);
  read_u64 (symbol_addresses[agent_sym_stopping_tracepoint], &stopping);
  read_u32 (symbol_addresses[agent_sym_expr_eval_result], &error);
  read_u64 (symbol_addresses[agent_sym_error_tracepoint], &error_tp);
  agent_debug (string_format ("lib: trace_buffer_is_full: %d, "
			      "stopping_tracepoint: %llx, "
			      "ipa_expr_eval_result: %d, "
			      "error_tracepoint: %llx, \n",
			      (int) full, (unsigned long long) stopping,
			      (int) error, (unsigned long long) error_tp)
		 .c_str ());
  for (int i : { agent_sym_trace_buffer_is_full, agent_sym_expr_eval_result })
    write_zeros (symbol_addresses[i], 4);
  for (int i : { agent_sym_stopping_tracepoint, agent_sym_error_tracepoint })
    write_zeros (symbol_addresses[i], 8);
  st.buffer_full = full != 0;
  // The local copies still hold the record addresses after the agent's variables were cleared, and
  // the number is fetched through them.
  st.stopping_number = agent_tracepoint_number (stopping);
  st.error = (int) error;
  st.error_number = agent_tracepoint_number (error_tp);
  return st;
}

// Codes index the table from 0, so 7 gives "divide by zero"; 8 or -1 lies outside it and gives
// "error 8" or "error -1".
std::string
agent_error_text (int code)
{
  static const char *const texts[] = {
    "in the attic",	   "empty expression", "empty stack",
    "stack overflow",	   "stack underflow",  "unhandled opcode",
    "unrecognized opcode", "divide by zero",
  };
  if (code >= 0 && code < (int) (sizeof texts / sizeof texts[0]))
    return texts[code];
  return string_format ("error %d", code);
}
