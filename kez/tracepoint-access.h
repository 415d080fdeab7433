/* What the layers below tracing ask of it: the trace state variables
   that convenience variables read, the selected trace frame, and the
   action items a remote target downloads.  tracepoint.cc and
   tracepoint-actions.cc define them; tracepoint.h and
   tracepoint-actions.h declare the rest.  */
#ifndef KEZ_TRACEPOINT_ACCESS_H
#define KEZ_TRACEPOINT_ACCESS_H

#include "defs.h"

#include <string>
#include <vector>

struct bp_location;

/* A trace state variable: fields read by the convenience variables.  */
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

/* The trace state variable named exactly NAME, or null.  */
struct trace_state_variable *trace_variable_find (const char *name);

/* The number of the selected trace frame, -1 when none is selected.  */
int current_traceframe_number (void);

#endif
