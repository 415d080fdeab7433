/* The trace state variables and the selected trace frame.  */
#include "trace-state.h"

#include <cstring>

std::vector<struct trace_state_variable *> tvariables;

int traceframe_number = -1;

struct trace_state_variable *
trace_variable_find (const char *name)
{
  for (struct trace_state_variable *tsv : tvariables)
    if (strcmp (name, tsv->name) == 0)
      return tsv;
  return nullptr;
}

int
current_traceframe_number (void)
{
  return traceframe_number;
}
