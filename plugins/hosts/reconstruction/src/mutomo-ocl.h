/* How the library and its modules report a failed OpenCL call: a critical
 * message in the "ocl" domain naming the source position and the error,
 * after which the work goes on. */
#ifndef MUTOMO_OCL_H
#define MUTOMO_OCL_H

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif
#include <CL/cl.h>
#include <ufo/ufo.h>

#define MUTOMO_CHECK_CLERR(call)                                                     \
  do                                                                                 \
    {                                                                                \
      cl_int mutomo_clerr_ = (call);                                                 \
      if (mutomo_clerr_ != CL_SUCCESS)                                               \
        g_log ("ocl", G_LOG_LEVEL_CRITICAL, "Error <%s:%i>: %s", __FILE__, __LINE__, \
            ufo_resources_clerr (mutomo_clerr_));                                    \
    }                                                                                \
  while (0)

/* The task framework's buffer operations hand back the event of the command
 * they queued together with the only reference to it: one left unreleased
 * stays alive for good, one per operation and so thousands per solver run.
 * Releasing it does not wait for or cancel the command. */
#define MUTOMO_RELEASE_EVENT(call)                                                   \
  do                                                                                 \
    {                                                                                \
      gpointer mutomo_event_ = (call);                                               \
      if (mutomo_event_ != NULL)                                                     \
        MUTOMO_CHECK_CLERR (clReleaseEvent (static_cast<cl_event> (mutomo_event_))); \
    }                                                                                \
  while (0)

#endif
