/* The trace state variables and the selected trace frame, which the
   values and frames read and tracing keeps (tracepoint.cc creates,
   deletes and selects them).  */
#ifndef KEZ_TRACE_STATE_H
#define KEZ_TRACE_STATE_H

#include "defs.h"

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

#endif
