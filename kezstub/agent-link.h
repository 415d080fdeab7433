/* The stub's side of the in-process agent: finding the agent's symbols
   in the process, its capabilities, the commands handed to its helper
   thread and the static-marker queries.  */
#ifndef KEZSTUB_AGENT_LINK_H
#define KEZSTUB_AGENT_LINK_H

#include "common-types.h"

#include <string>

class trace_buffer;

/* The agent's symbols in look-up order.  */
extern const char *const agent_symbol_names[];
extern const int agent_symbol_count;

/* Indexes into agent_symbol_names of the symbols the stub uses.  */
enum agent_symbol_index
{
  agent_sym_stop_tracing = 8,
  agent_sym_flush_trace_buffer = 9,
  agent_sym_about_to_request_buffer_space = 10,
  agent_sym_trace_buffer_is_full = 11,
  agent_sym_stopping_tracepoint = 12,
  agent_sym_expr_eval_result = 13,
  agent_sym_error_tracepoint = 14,
  agent_sym_tracing = 16,
  agent_sym_trace_buffer_ctrl = 17,
  agent_sym_trace_buffer_ctrl_curr = 18,
  agent_sym_trace_buffer_lo = 19,
  agent_sym_trace_buffer_hi = 20,
  agent_sym_traceframe_read_count = 21,
  agent_sym_traceframe_write_count = 22,
  agent_sym_traceframes_created = 23,
  agent_sym_ust_loaded = 28
};

/* Look the agent's symbols up through the debugger ("qSymbol"), once
   they are all found for a process.  */
void agent_symbols_lookup ();
/* Whether every symbol of the agent was found in the current process.  */
bool agent_is_loaded ();
/* The address of symbol I of agent_symbol_names (the agent must be
   loaded).  */
CORE_ADDR agent_symbol_address (int i);
/* Whether the agent's capability word has BIT.  */
bool agent_has_capability (int bit);
void agent_capabilities_forget ();

/* Hand the command TEXT of LEN bytes to the agent's helper thread; its
   reply would come back in TEXT.  -1: the hand-over failed, as it always
   does here, having no transport to the helper thread.  */
int agent_command_run (char *text, int len);

/* Whether the agent is loaded and offers static tracepoints.  */
bool agent_supports_static_tracepoints ();

/* "qTfSTM", "qTsSTM" or "qTSTMat:" in BUF, answered in place.  */
void handle_static_marker_query (char *buf);

/* Install a fast (KIND 'F') or static ('S') tracepoint through the
   loaded agent: false with the reply in BUF when it cannot be.  */
bool install_agent_tracepoint (char kind, int number, CORE_ADDR address,
			       char *buf);

/* A trace run starts or stops: the agent's tracing flag follows, and a
   new run clears its stop state.  */
void agent_trace_started ();
void agent_trace_stopped ();
/* Empty the agent's trace buffer and zero its counts (a new trace).  */
void agent_reset_trace_buffer ();
/* Copy the agent's frames into BUFFER when the agent is loaded: false
   when BUFFER filled up.  */
bool agent_upload_traceframes (trace_buffer *buffer);

/* What the agent tells at its stop routine, read and cleared there.  */
struct agent_stop_state
{
  bool buffer_full = false;
  /* Numbers of the agent's tracepoints, 0 for none.  */
  int stopping_number = 0;
  int error = 0;
  int error_number = 0;
};
agent_stop_state agent_take_stop_state ();
/* The text of agent expression error CODE for the stop reason.  */
std::string agent_error_text (int code);

#endif
