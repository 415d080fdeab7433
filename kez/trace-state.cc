/* The trace state variables and the selected trace frame with its
   contents.  */
#include "trace-state.h"
#include "current-target.h"

#include <algorithm>
#include <cstring>
#include <memory>

// Holds the trace state variables and the number of the selected trace frame, and answers what
// that frame recorded. The target is asked for a frame's contents through traceframe_contents_get,
// which caches the answer, and traceframe_memory_ranges cuts the recorded blocks down to an
// address range.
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

/* The contents of the selected frame, and the frame they belong to.  */
static std::unique_ptr<struct traceframe_info> cached_contents;
static int cached_contents_frame = -1;

struct traceframe_info *
traceframe_contents_get (void)
{
  if (traceframe_number < 0)
    return nullptr;
  // A null answer from the target does not count as cached, so the target is asked again on the
  // next call.
  if (cached_contents != nullptr && cached_contents_frame == traceframe_number)
    return cached_contents.get ();
  cached_contents.reset (current_target.to_traceframe_info (&current_target));
  cached_contents_frame = traceframe_number;
  return cached_contents.get ();
}

int
traceframe_memory_ranges (CORE_ADDR addr, ULONGEST len,
			  std::vector<std::pair<ULONGEST, ULONGEST>> *out)
{
  out->clear ();
  struct traceframe_info *info = traceframe_contents_get ();
  if (info == nullptr)
    return 0;
  for (const auto &m : info->memory)
    {
      ULONGEST lo = std::max<ULONGEST> (m.first, addr);
      ULONGEST hi = std::min<ULONGEST> (m.first + m.second, addr + len);
      if (lo < hi)
	out->emplace_back (lo, hi - lo);
    }
  /* Sorted, with overlapping or touching ranges merged.  */
  std::sort (out->begin (), out->end ());
  // With (0x100, 0x10) and (0x110, 0x20) the second range starts where the first ends, so the
  // result is the single range (0x100, 0x30). A range that starts later opens a new entry.
  std::vector<std::pair<ULONGEST, ULONGEST>> merged;
  for (const auto &r : *out)
    if (!merged.empty ()
	&& r.first <= merged.back ().first + merged.back ().second)
      merged.back ().second
	= std::max (merged.back ().first + merged.back ().second,
		    r.first + r.second)
	  - merged.back ().first;
    else
      merged.push_back (r);
  *out = merged;
  return 1;
}
