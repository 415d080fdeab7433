/* The OpenCL wrapper turns status codes into errors and opens a context on
 * the CPU device. */
#include <string.h>
#include <xeyoric/lomurr.h>

int
main (void)
{
  GError *error = NULL;
  if (!lomurr_error_check_opencl (CL_INVALID_VALUE, &error) || strcmp (error->message, "Invalid value") != 0)
    return 1;
  g_error_free (error);
  LomurrContext *context = lomurr_context_new_sync (CL_DEVICE_TYPE_CPU);
  if (context == NULL)
    return 1;
  int ok = lomurr_context_get_num_devices (context) > 0;
  LomurrDevice *device = lomurr_context_get_device_by_index (context, 0);
  ok = ok && lomurr_device_get_default_queue (device) != NULL;
  g_object_unref (device);
  g_object_unref (context);
  return ok ? 0 : 1;
}
