/* The modem client's address rules and error domains need no bus.  */
#include <string.h>
#include <xefrond/xefrond.h>

int
main (void)
{
  /* A leading plus with digits is accepted, while a single letter, as in 123x, is enough to refuse
     the address. */
  int ok = modem_call_is_valid_address ("+358401234567") && !modem_call_is_valid_address ("123x")
           && modem_sms_is_valid_address ("+1234")
           && strcmp (modem_error_domain_prefix (MODEM_CALL_ERRORS), "org.ofono.Bogus.Call") == 0
           && strcmp (modem_call_get_state_name (MODEM_CALL_STATE_ACTIVE), "ACTIVE") == 0;
  GError *error = modem_call_new_error (1, 17, NULL);
  /* The 17 passed in must come back unchanged as the error code. */
  ok = ok && error->code == 17 && strcmp (error->message, "User Busy") == 0;
  g_error_free (error);
  return ok ? 0 : 1;
}
