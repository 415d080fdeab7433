// OpenCL status codes as errors of the library's domain, and the
// process-wide last-error slot.
#include "lomurr-private.h"

namespace {

// The message of each status code from 0 down to -62; the others are
// "Unknown".
const char *const messages[] = {
  "Success!",
  "Device not found.",
  "Device not available",
  "Compiler not available",
  "Memory object allocation failure",
  "Out of resources",
  "Out of host memory",
  "Profiling information not available",
  "Memory copy overlap",
  "Image format mismatch",
  "Image format not supported",
  "Program build failure",
  "Map failure",
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  nullptr,
  "Invalid value",
  "Invalid device type",
  "Invalid platform",
  "Invalid device",
  "Invalid context",
  "Invalid queue properties",
  "Invalid command queue",
  "Invalid host pointer",
  "Invalid memory object",
  "Invalid image format descriptor",
  "Invalid image size",
  "Invalid sampler",
  "Invalid binary",
  "Invalid build options",
  "Invalid program",
  "Invalid program executable",
  "Invalid kernel name",
  "Invalid kernel definition",
  "Invalid kernel",
  "Invalid argument index",
  "Invalid argument value",
  "Invalid argument size",
  "Invalid kernel arguments",
  "Invalid work dimension",
  "Invalid work group size",
  "Invalid work item size",
  "Invalid global offset",
  "Invalid event wait list",
  "Invalid event",
  "Invalid operation",
  "Invalid OpenGL object",
  "Invalid buffer size",
  "Invalid mip-map level",
};

// Maps a status to its table entry by negating it: -5 gives index 5, "Out of resources". Positive
// codes, codes past the table such as -63, and the gap from -13 to -29, whose entries are null,
// give "Unknown". The sign and range tests must come before the table is read.
const char *
message_for (cl_int code)
{
  if (code > 0 || -code >= (cl_int) G_N_ELEMENTS (messages) || messages[-code] == nullptr)
    return "Unknown";
  return messages[-code];
}

// The most recent error of the calls that report through the slot.
GError *last_error;

} // namespace

GQuark
lomurr_error_quark (void)
{
  return g_quark_from_static_string ("org.vevoz.lib.lomurr.OpenCL.ErrorDomain");
}

// The caller owns the result. The numeric status is kept as the error's code, so callers can match
// on it.
GError *
lomurr_error_new (cl_int code)
{
  return g_error_new_literal (LOMURR_ERROR, code, message_for (code));
}

// Returns TRUE when there is an error, so callers that report success negate it. With a null error
// pointer the new error is simply freed.
gboolean
lomurr_error_check_opencl (cl_int code, GError **error)
{
  if (code == CL_SUCCESS)
    return FALSE;
  g_propagate_error (error, lomurr_error_new (code));
  return TRUE;
}

gboolean
lomurr_error_check_opencl_internal (cl_int code)
{
  // g_propagate_error must not be given a location that already holds an error, so the old one
  // goes first. A successful check therefore also wipes the previous failure.
  g_clear_error (&last_error);
  return lomurr_error_check_opencl (code, &last_error);
}

// Gives the emptied slot as the GError location for calls such as g_initable_new, which also need
// it to start out null.
GError **
lomurr_error_prepare (void)
{
  g_clear_error (&last_error);
  return &last_error;
}

// Returns a copy to free with g_error_free, or null when there is no error; later calls may clear
// the slot without affecting it.
GError *
lomurr_error_get_last (void)
{
  return last_error ? g_error_copy (last_error) : nullptr;
}

void
lomurr_error_free (void)
{
  g_clear_error (&last_error);
}
