/* Responses hold their value, message and action id.  */
#include <string.h>
#include <xemorra/lobusk.h>

int
main (void)
{
  /* The memory must be zeroed, since g_value_init expects an unused GValue. After the response is
     made, the program does not free the value itself. */
  GValue *value = g_new0 (GValue, 1);
  g_value_init (value, G_TYPE_BOOLEAN);
  g_value_set_boolean (value, TRUE);
  LobuskResponse *r = lobusk_response_new (value, "fine", "123456");
  int ok = lobusk_response_success (r) && strcmp (lobusk_response_message (r), "fine") == 0
           && strcmp (lobusk_response_action_id (r), "123456") == 0
           && g_type_is_a (LOBUSK_TYPE_RESPONSE, G_TYPE_BOXED);
  lobusk_response_unref (r);
  return ok ? 0 : 1;
}
