/* Messages build their payloads and forms without any network.  */
#include <string.h>
#include <xetavin/push-aps.h>
#include <xetavin/push-c2dm.h>
#include <xetavin/push-gcm.h>

int
main (void)
{
  PushApsMessage *aps = push_aps_message_new ();
  push_aps_message_set_alert (aps, "Hi");
  int ok = strcmp (push_aps_message_get_json (aps), "{\"aps\":{\"alert\":\"Hi\"}}") == 0;
  g_object_unref (aps);

  PushC2dmMessage *c2dm = push_c2dm_message_new ();
  push_c2dm_message_add_param (c2dm, "k", NULL);
  GHashTable *form = push_c2dm_message_build_params (c2dm);
  ok = ok && g_hash_table_size (form) == 2 && strcmp (g_hash_table_lookup (form, "data.k"), "") == 0;
  g_hash_table_unref (form);
  g_object_unref (c2dm);

  PushGcmClient *gcm = push_gcm_client_new ("key");
  ok = ok && strcmp (push_gcm_client_get_auth_token (gcm), "key") == 0;
  g_object_unref (gcm);
  return ok ? 0 : 1;
}
