/* The in-process agent: the library that a traced process loads so that
   fast and static tracepoints are collected inside it.  The stub finds
   the variables and routines below by name, writes into them, places
   breakpoints on the routines and exchanges commands with the agent
   through its command buffer; the agent collects trace frames into its
   own trace buffer, from which the stub uploads them.  */
#ifndef KEZSTUB_IN_PROCESS_AGENT_H
#define KEZSTUB_IN_PROCESS_AGENT_H

#include "agent-protocol.h"

#include <cstddef>
#include <cstdint>

/* One of the agent's buffer-control records: positions (addresses) in
   the agent's trace buffer, meaning as in the stub's buffer.  */
struct agent_buffer_ctrl
{
  uint64_t start;
  uint64_t free;
  uint64_t end_free;
  uint64_t wrap;
};
static_assert (sizeof (agent_buffer_ctrl) == 32, "control records");

/* A tracepoint the stub downloaded, in the agent's memory.  */
struct agent_tracepoint
{
  agent_tracepoint_def def;
  agent_tracepoint *next = nullptr;
};

/* The record that "kez_agent_collecting" points to while a thread
   collects.  */
struct agent_collecting_state
{
  uint64_t tpoint;
  uint64_t thread_area;
};

/* Compiled condition code: the error code (0 for none) and the value in
   *VALUE.  */
typedef int agent_compiled_condition (const unsigned char *regs,
				      uint64_t *value);

/* The capability word: bit 1 the agent installs fast tracepoints itself,
   bit 2 it offers static tracepoints.  */
enum
{
  agent_capability_fast_trace = 1 << 0,
  agent_capability_static_trace = 1 << 1
};

/* The number of control records.  */
inline constexpr int agent_buffer_ctrl_count = 3;

/* The frame header in the agent's buffer, as in the stub's: tracepoint
   number (2 bytes), reserved (2), data size (4).  */
inline constexpr int agent_frame_header_size = 8;

/* The size of the agent's command buffer.  */
inline constexpr int agent_cmd_buf_size = 8192;

extern "C"
{
  /* The helper thread that runs the stub's commands, its command buffer
   and the capability word.  */
  extern uint32_t kez_agent_helper_thread_id;
  extern char kez_agent_cmd_buf[agent_cmd_buf_size];
  extern uint32_t kez_agent_capability;
  /* The areas the stub claims space in: the agent heap, the jump pads and
   the trampolines, and the trampolines' error text.  */
  extern unsigned char *kez_agent_kez_tp_heap_buffer;
  extern unsigned char *kez_agent_kez_jump_pad_buffer;
  extern unsigned char *kez_agent_kez_jump_pad_buffer_end;
  extern unsigned char *kez_agent_kez_trampoline_buffer;
  extern unsigned char *kez_agent_kez_trampoline_buffer_end;
  extern char kez_agent_kez_trampoline_buffer_error[100];
  /* Head of the trace state variables the stub copies in.  */
  extern void *kez_agent_trace_state_variables;
  extern agent_buffer_ctrl
    kez_agent_trace_buffer_ctrl[agent_buffer_ctrl_count];
  extern uint32_t kez_agent_trace_buffer_ctrl_curr;
  extern unsigned char *kez_agent_trace_buffer_lo;
  extern unsigned char *kez_agent_trace_buffer_hi;
  extern uint32_t kez_agent_traceframe_read_count;
  extern uint32_t kez_agent_traceframe_write_count;
  extern uint32_t kez_agent_traceframes_created;
  extern int32_t kez_agent_tracing;
  extern int32_t kez_agent_trace_buffer_is_full;
  extern int32_t kez_agent_expr_eval_result;
  extern uint64_t kez_agent_stopping_tracepoint;
  extern uint64_t kez_agent_error_tracepoint;
  extern int32_t kez_agent_ust_loaded;
  extern agent_tracepoint *kez_agent_tracepoints;
  extern agent_collecting_state *kez_agent_collecting;

  /* Empty routines on which the stub places breakpoints.  */
  void kez_agent_stop_tracing ();
  void kez_agent_flush_trace_buffer ();
  void kez_agent_about_to_request_buffer_space ();

  /* For compiled expressions: register NUM of the block REGS, the value
   of trace state variable NUM, and setting it.  */
  uint64_t kez_agent_get_raw_reg (const unsigned char *regs, int num);
  int64_t kez_agent_get_trace_state_variable_value (int num);
  void kez_agent_set_trace_state_variable_value (int num, int64_t value);

  /* Collect one trace frame for TP with the register block REGS (REGS_LEN
   bytes, 8 bytes a register, numbered as the stub numbers them);
   STATIC_DATA is what a static marker passes for "L" actions.  */
  void kez_agent_kez_collect (agent_tracepoint *tp, const unsigned char *regs,
			      size_t regs_len, const void *static_data,
			      size_t static_len);
}

/* Give the agent SIZE bytes at AREA as its trace buffer, emptied.  */
void agent_set_trace_buffer (unsigned char *area, size_t size);

/* Run the command of LEN bytes in BUF, which holds CAPACITY bytes, and
   leave the reply there: its length.  */
size_t agent_handle_command (char *buf, size_t len, size_t capacity);

/* The program declares a static marker at ADDRESS named ID, with EXTRA
   text (its format).  */
void agent_register_marker (uint64_t address, const char *id,
			    const char *extra);

/* The program passes the marker at ADDRESS: each enabled static
   tracepoint that probes it collects.  */
void agent_marker_hit (uint64_t address, const unsigned char *regs,
		       size_t regs_len, const void *data, size_t len);

/* Forget tracepoints, markers' probes and frames (the "close" command).  */
void agent_reset ();

#endif
