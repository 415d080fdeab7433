/* Trace experiments: what the core asks of them.  */
#ifndef KEZ_TRACEPOINT_H
#define KEZ_TRACEPOINT_H

#include "defs.h"

/* A trace state variable: fields read by the convenience variables.  */
struct trace_state_variable
{
  char *name;
  int32_t number;
  LONGEST initial_value;
  LONGEST value;
  int32_t value_known;
};

/* With FROM_TTY and a running trace experiment, ask whether to detach
   anyway; raises "Not confirmed." when the user declines.  */
void query_disconnect_tracing (int from_tty);

/* Leave trace-frame inspection.  */
void reset_trace_frame_context (void);

/* The trace state variable named exactly NAME, or null.  */
struct trace_state_variable *trace_variable_find (const char *name);

/* The number of the selected trace frame, -1 when none is selected.  */
int current_traceframe_number (void);

#endif
