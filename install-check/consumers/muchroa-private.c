/* The colorimeter driver answers through the installed library: its name
 * tables, its error domains and a fresh context.  */
#include <muchroa/huey-ctx.h>
#include <muchroa/huey-device.h>
#include <string.h>

int
main (void)
{
  HueyCtx *ctx = huey_ctx_new ();
  int ok = strcmp (huey_cmd_code_to_string (HUEY_CMD_MEASURE_RGB), "measure-rgb") == 0
           && strcmp (huey_rc_to_string (HUEY_RC_LOCKED), "locked") == 0
           && strcmp (g_quark_to_string (HUEY_DEVICE_ERROR), "HueyError") == 0
           && strcmp (g_quark_to_string (HUEY_CTX_ERROR), "huey_ctx_error") == 0
           && huey_ctx_get_device (ctx) == NULL && huey_ctx_get_calibration_lcd (ctx)->m00 == 0.0;
  g_object_unref (ctx);
  return ok ? 0 : 1;
}
