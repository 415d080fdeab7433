/* The stub's side of the in-process agent.  */
#include "agent-link.h"

#include "inferiors.h"
#include "remote-hex.h"
#include "remote-utils.h"
#include "server.h"
#include "target.h"
#include "tdesc.h"
#include "utils.h"

#include <cstdio>
#include <cstring>
#include <vector>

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
const int agent_symbol_count
  = sizeof agent_symbol_names / sizeof agent_symbol_names[0];

namespace {

/* The helper thread's symbols, looked up before the others.  */
const char *const helper_symbol_names[] = {
  "kez_agent_helper_thread_id",
  "kez_agent_cmd_buf",
  "kez_agent_capability",
};
const int helper_count = 3;
const int ust_loaded_index = 28;

/* The process the symbols were found in (0: none).  */
int loaded_pid;
CORE_ADDR helper_addresses[helper_count];
CORE_ADDR symbol_addresses[sizeof agent_symbol_names
			   / sizeof agent_symbol_names[0]];
bool capability_known;
uint32_t capability_word;

int
current_pid ()
{
  return current_thread != nullptr ? current_thread->id.pid : 0;
}

void
agent_debug (const char *text)
{
  if (debug_threads)
    fputs (text, stderr);
}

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

} // namespace

void
agent_symbols_lookup ()
{
  int pid = current_pid ();
  if (pid == 0 || loaded_pid == pid)
    return;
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
	agent_debug (string_format ("symbol `%s' not found\n",
				    agent_symbol_names[i]).c_str ());
	return;
      }
  memcpy (helper_addresses, helpers, sizeof helpers);
  loaded_pid = pid;
}

bool
agent_is_loaded ()
{
  return loaded_pid != 0 && loaded_pid == current_pid ();
}

CORE_ADDR
agent_symbol_address (int i)
{
  return symbol_addresses[i];
}

void
agent_capabilities_forget ()
{
  capability_known = false;
  capability_word = 0;
}

bool
agent_has_capability (int bit)
{
  if (!agent_is_loaded ())
    return false;
  if (!capability_known)
    {
      if (!read_u32 (helper_addresses[2], &capability_word))
	return false;
      capability_known = true;
    }
  return (capability_word & (uint32_t) bit) != 0;
}

int
agent_command_run (char *text, int len)
{
  agent_debug (string_format ("run_inferior_command: running: %s\n",
			      text).c_str ());
  if (!agent_is_loaded ())
    return -1;
  uint32_t helper = 0;
  if (!read_u32 (helper_addresses[0], &helper))
    {
      stub_warning ("Error reading helper thread's id in lib");
      return -1;
    }
  if (inferior_memory_write (helper_addresses[1], (unsigned char *) text,
			     len) != 0)
    {
      stub_warning ("unable to write");
      return -1;
    }
  /* The helper thread would now run the command and answer in its
     buffer; nothing here can wake it, so the hand-over fails.  */
  return -1;
}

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
  if (!read_u32 (symbol_addresses[ust_loaded_index], &ust))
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

bool
install_agent_tracepoint (char kind, int number, CORE_ADDR address,
			  char *buf)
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
				      "build", number,
				      address_to_hex (address)));
      return false;
    }
  std::vector<char> text (cmd.begin (), cmd.end ());
  text.push_back ('\0');
  if (cmd.empty () || agent_command_run (text.data (),
					 (int) text.size ()) < 0)
    {
      reply_error (buf);
      return false;
    }
  return true;
}
