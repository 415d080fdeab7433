// Counts the events that kernel launches hand out and that nobody has
// released yet.  The test program's own definitions of the OpenCL calls
// below are seen first by every library it loads; they pass each call on.
#ifndef MUTOMO_TESTS_EVENT_COUNT_H
#define MUTOMO_TESTS_EVENT_COUNT_H

#include <cstddef>

namespace event_count {

// Events made by kernel launches since the last reset whose references,
// taken and dropped through the OpenCL interface, are not all dropped.
std::size_t outstanding ();
void reset ();

} // namespace event_count

#endif
