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

/* The trace state variable numbered NUMBER, or null.  */
struct trace_state_variable *trace_variable_by_number (int number);
/* A new variable named NAME (without "$"), numbered after the last.  */
struct trace_state_variable *trace_variable_create (const char *name);
/* Raise an error unless NAME is a valid variable name.  */
void trace_variable_name_check (const char *name);
/* Write a "tvariable" line for each variable to FP.  */
void trace_variables_save (struct ui_file *fp);

/* The number of the selected trace frame, -1 when none is selected.  */
int current_traceframe_number (void);

#endif
