/* Taking the in-process agent's trace frames into the stub's trace
   buffer.  */
#ifndef KEZSTUB_AGENT_UPLOAD_H
#define KEZSTUB_AGENT_UPLOAD_H

#include "trace-buffer.h"

#include <cstddef>
#include <cstdint>

/* The process's memory as the upload reads and writes it.  */
struct agent_memory
{
  virtual ~agent_memory () = default;
  virtual bool read (uint64_t addr, void *buf, size_t len) = 0;
  virtual bool write (uint64_t addr, const void *buf, size_t len) = 0;
  /* Keep the agent's threads from taking buffer space until
     release_buffer_space: false when that could not be arranged.  */
  virtual bool
  hold_buffer_space ()
  {
    return true;
  }
  virtual void
  release_buffer_space ()
  {
  }
};

/* Addresses of the agent's variables that the upload uses.  */
struct agent_buffer_symbols
{
  uint64_t trace_buffer_ctrl;
  uint64_t trace_buffer_ctrl_curr;
  uint64_t trace_buffer_lo;
  uint64_t trace_buffer_hi;
  uint64_t traceframe_read_count;
  uint64_t traceframe_write_count;
};

/* The control word after the stub commits a new flush counter.  */
uint32_t agent_commit_flush_counter (uint32_t word);

/* Copy the agent's frames into BUFFER, oldest first, and give their
   space back to the agent.  While frames are taken MEM holds the agent's
   buffer space (a breakpoint on its request routine), from before the
   flush counter is committed until the control record and the read
   count are written back.  The number of frames copied, or -1 when the
   agent's memory could not be read or holds nonsense; *FULL is set when
   BUFFER filled up.  */
int upload_agent_traceframes (agent_memory *mem,
			      const agent_buffer_symbols &sym,
			      trace_buffer *buffer, bool *full);

#endif
