/* The colorimeter driver answers through the installed library: its
 * return-code parser and names and its error domain.  */
#include <mucolo/dtp94-device.h>
#include <string.h>

int
main (void)
{
  const guint8 reply[] = { '<', '0', '8', '>' };
  return dtp94_rc_parse (reply, sizeof reply) == DTP94_RC_SYNTAX_ERROR
                 && strcmp (dtp94_rc_to_string (DTP94_RC_SYNTAX_ERROR), "syntax-error") == 0
                 && strcmp (g_quark_to_string (DTP94_DEVICE_ERROR), "Dtp94DeviceError") == 0
             ? 0
             : 1;
}
