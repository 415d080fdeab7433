// The helpers the two HTTP push clients share.
#include "push-http-client.h"

namespace push_http {

void
replace_string (GObject *object, gchar **slot, const gchar *value, GParamSpec *pspec)
{
  // The copy comes before the free because VALUE may point at the string being freed; the other
  // order would duplicate released memory.
  gchar *copy = g_strdup (value);
  g_free (*slot);
  *slot = copy;
  g_object_notify_by_pspec (object, pspec);
}

void
authorize (SoupMessage *msg, const char *scheme, const gchar *token)
{
  gchar *authorization = g_strconcat (scheme, token ? token : "", nullptr);
  // Replacing rather than appending leaves one Authorization header even when MSG already carries
  // one from an earlier call.
  soup_message_headers_replace (msg->request_headers, "Authorization", authorization);
  g_free (authorization);
}

GTask *
new_delivery (gpointer source, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data,
    gpointer tag)
{
  GTask *task = g_task_new (source, cancellable, callback, user_data);
  g_task_set_source_tag (task, tag);
  return task;
}

} // namespace push_http
