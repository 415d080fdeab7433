/* The commands that the stub hands to the in-process agent's helper
   thread and the agent's replies, in the agent's command buffer.  Both
   sides use these routines, so they agree on the layout: every integer
   is little-endian.  */
#ifndef KEZSTUB_AGENT_PROTOCOL_H
#define KEZSTUB_AGENT_PROTOCOL_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/* Tracepoint kinds as the agent stores them.  */
enum agent_tracepoint_type
{
  agent_trap_tracepoint = 0,
  agent_fast_tracepoint = 1,
  agent_static_tracepoint = 2
};

/* One tracepoint action: "M" memory (base register -1 for none),
   "X" an agent expression, "R" registers, "L" static trace data.  */
struct agent_action_def
{
  char type = 0;
  uint64_t offset = 0;
  uint64_t length = 0;
  int32_t basereg = -1;
  std::vector<unsigned char> bytecode;
};

/* A tracepoint as the "FastTrace:" command carries it.  */
struct agent_tracepoint_def
{
  int32_t number = 0;
  uint64_t address = 0;
  int32_t type = agent_fast_tracepoint;
  bool enabled = true;
  uint64_t step_count = 0;
  uint64_t pass_count = 0;
  uint64_t hit_count = 0;
  uint64_t traceframe_usage = 0;
  uint64_t compiled_cond = 0;
  int32_t orig_size = 0;
  /* Empty: no condition.  */
  std::vector<unsigned char> condition;
  std::vector<agent_action_def> actions;
  /* Fast tracepoints only: where the next jump pad may go.  */
  uint64_t jump_pad = 0;
};

/* The agent's answer to "FastTrace:".  */
struct agent_fast_trace_reply
{
  /* The tracepoint's copy in the agent.  */
  uint64_t agent_address = 0;
  /* Fast tracepoints only: the new jump-pad position and the jump that
     the stub places at the tracepoint's address.  */
  uint64_t jump_pad_end = 0;
  std::vector<unsigned char> jump_insn;
};

inline constexpr char fast_trace_command_prefix[] = "FastTrace:";

/* The whole command, "FastTrace:" included.  */
std::vector<unsigned char>
encode_fast_trace_command (const agent_tracepoint_def &def);
/* The command in BUF (LEN bytes, "FastTrace:" included): false when it
   is cut short or malformed.  */
bool decode_fast_trace_command (const unsigned char *buf, size_t len,
				agent_tracepoint_def *out);

std::vector<unsigned char>
encode_fast_trace_reply (const agent_fast_trace_reply &reply, bool fast);
/* A reply of LEN bytes in BUF to the command for a tracepoint, FAST when
   it is a fast one.  False when the reply is not "OK" or is cut short;
   then *ERROR holds the agent's text (an "E..." reply) when there is
   one.  */
bool decode_fast_trace_reply (const unsigned char *buf, size_t len, bool fast,
			      agent_fast_trace_reply *out, std::string *error);

#endif
