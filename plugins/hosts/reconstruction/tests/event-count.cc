// The interposed calls behind event-count.h.
#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include "event-count.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace {

// Guards the map below, since events may be launched, retained and released on different threads.
// It is held only around map access, not during the real OpenCL calls.
std::mutex lock;
// Each tracked event with the references held on it through the interface.
std::map<cl_event, long> references;

template <typename F>
F
next (const char *name)
{
  // RTLD_NEXT searches the objects after this one, so the wrapper reaches the real function
  // instead of calling itself.
  return reinterpret_cast<F> (dlsym (RTLD_NEXT, name));
}

} // namespace

namespace event_count {

std::size_t
outstanding ()
{
  std::lock_guard<std::mutex> hold (lock);
  return references.size ();
}

void
reset ()
{
  // Events still alive are forgotten, not released; their later retains and releases find no entry
  // and go uncounted.
  std::lock_guard<std::mutex> hold (lock);
  references.clear ();
}

} // namespace event_count

extern "C" {

CL_API_ENTRY cl_int CL_API_CALL
clEnqueueNDRangeKernel (cl_command_queue queue, cl_kernel kernel, cl_uint work_dim,
    const size_t *global_offset, const size_t *global_size, const size_t *local_size, cl_uint n_wait,
    const cl_event *wait_list, cl_event *event)
{
  using Fn = cl_int (*) (cl_command_queue, cl_kernel, cl_uint, const size_t *, const size_t *, const size_t *,
      cl_uint, const cl_event *, cl_event *);
  static Fn real = next<Fn> ("clEnqueueNDRangeKernel");
  cl_int status
      = real (queue, kernel, work_dim, global_offset, global_size, local_size, n_wait, wait_list, event);
  // A caller that passes no event pointer receives no reference, so nothing is counted.
  if (status == CL_SUCCESS && event != nullptr && *event != nullptr)
    {
      std::lock_guard<std::mutex> hold (lock);
      // A new key starts at 0, so a fresh event ends up with 1, the reference its caller now owns.
      references[*event]++;
    }
  return status;
}

CL_API_ENTRY cl_int CL_API_CALL
clRetainEvent (cl_event event)
{
  using Fn = cl_int (*) (cl_event);
  static Fn real = next<Fn> ("clRetainEvent");
  cl_int status = real (event);
  if (status == CL_SUCCESS)
    {
      std::lock_guard<std::mutex> hold (lock);
      // Events that did not come from a kernel launch have no entry and stay uncounted.
      auto it = references.find (event);
      if (it != references.end ())
        it->second++;
    }
  return status;
}

CL_API_ENTRY cl_int CL_API_CALL
clReleaseEvent (cl_event event)
{
  using Fn = cl_int (*) (cl_event);
  static Fn real = next<Fn> ("clReleaseEvent");
  {
    // The entry goes before the real release: afterwards the handle may be reused for a new event,
    // whose count would then be the one dropped.
    std::lock_guard<std::mutex> hold (lock);
    auto it = references.find (event);
    if (it != references.end () && --it->second == 0)
      references.erase (it);
  }
  return real (event);
}

} // extern "C"
