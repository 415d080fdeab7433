/* The spectrometer driver answers through the installed library: its
 * name tables and its error domain.  */
#include <muspeka/osp-device.h>
#include <string.h>

int
main (void)
{
  return strcmp (osp_cmd_to_string (0x101100), "get-and-send-raw-spectrum") == 0
                 && strcmp (osp_error_code_to_string (7), "device-not-ready") == 0
                 && osp_cmd_to_string (2) == NULL
                 && strcmp (g_quark_to_string (OSP_DEVICE_ERROR), "OspDeviceError") == 0
             ? 0
             : 1;
}
