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

#define MUTOMO_CHECK_CLERR(call)                                              \
  do                                                                          \
    {                                                                         \
      cl_int mutomo_clerr_ = (call);                                          \
      if (mutomo_clerr_ != CL_SUCCESS)                                        \
        g_log ("ocl", G_LOG_LEVEL_CRITICAL, "Error <%s:%i>: %s", __FILE__,    \
            __LINE__, ufo_resources_clerr (mutomo_clerr_));                   \
    }                                                                         \
  while (0)

#endif
