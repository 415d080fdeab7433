/* The trace state variables and the selected trace frame with its
   contents, which the values, frames and targets read and tracing keeps
   (tracepoint.cc creates, deletes and selects them).  */
#ifndef KEZ_TRACE_STATE_H
#define KEZ_TRACE_STATE_H

#include "defs.h"

#include <utility>
#include <vector>

/* A trace state variable.  */
struct trace_state_variable
{
  char *name;
  int32_t number;
  LONGEST initial_value;
  LONGEST value;
  int32_t value_known;
  /* The target provides the variable itself (such as a clock).  */
  int32_t builtin;
};

/* Every trace state variable, in creation order.  */
extern std::vector<struct trace_state_variable *> tvariables;

/* The trace state variable named exactly NAME, or null.  */
struct trace_state_variable *trace_variable_find (const char *name);

/* The number of the selected trace frame, -1 when none is selected.  */
extern int traceframe_number;
int current_traceframe_number (void);

/* What a trace frame holds: memory blocks (start, length) and trace
   state variable numbers.  */
struct traceframe_info
{
  std::vector<std::pair<ULONGEST, ULONGEST>> memory;
  std::vector<int> tvars;
};

/* The contents of the selected frame (cached until the frame changes),
   or null when the target cannot tell.  */
struct traceframe_info *traceframe_contents_get (void);
/* The parts of [ADDR, ADDR + LEN) the selected frame holds, sorted and
   merged, in *OUT: false when the contents are unknown.  */
int traceframe_memory_ranges (CORE_ADDR addr, ULONGEST len,
			      std::vector<std::pair<ULONGEST, ULONGEST>> *out);

#endif
