/* The GCM push client: an HTTP session that posts one JSON request per
 * delivery to a list of devices and reports registrations the service
 * declared gone.  */
#ifndef XETAVIN_PUSH_GCM_H
#define XETAVIN_PUSH_GCM_H

#include <json-glib/json-glib.h>
#include <libsoup/soup.h>

G_BEGIN_DECLS

#define PUSH_TYPE_GCM_IDENTITY (push_gcm_identity_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushGcmIdentity, push_gcm_identity, PUSH, GCM_IDENTITY, GObject)

struct _PushGcmIdentityClass
{
  GObjectClass parent_class;
  gpointer padding[4];
};

PushGcmIdentity *push_gcm_identity_new (const gchar *registration_id);
const gchar *push_gcm_identity_get_registration_id (PushGcmIdentity *identity);
void push_gcm_identity_set_registration_id (PushGcmIdentity *identity, const gchar *registration_id);

#define PUSH_TYPE_GCM_MESSAGE (push_gcm_message_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushGcmMessage, push_gcm_message, PUSH, GCM_MESSAGE, GObject)

struct _PushGcmMessageClass
{
  GObjectClass parent_class;
  gpointer padding[4];
};

const gchar *push_gcm_message_get_collapse_key (PushGcmMessage *message);
void push_gcm_message_set_collapse_key (PushGcmMessage *message, const gchar *collapse_key);
JsonObject *push_gcm_message_get_data (PushGcmMessage *message);
void push_gcm_message_set_data (PushGcmMessage *message, JsonObject *data);
gboolean push_gcm_message_get_delay_while_idle (PushGcmMessage *message);
void push_gcm_message_set_delay_while_idle (PushGcmMessage *message, gboolean delay_while_idle);
gboolean push_gcm_message_get_dry_run (PushGcmMessage *message);
void push_gcm_message_set_dry_run (PushGcmMessage *message, gboolean dry_run);
guint push_gcm_message_get_time_to_live (PushGcmMessage *message);
void push_gcm_message_set_time_to_live (PushGcmMessage *message, guint time_to_live);

/* The client is itself the HTTP session its requests are queued on.  */
#define PUSH_TYPE_GCM_CLIENT (push_gcm_client_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushGcmClient, push_gcm_client, PUSH, GCM_CLIENT, SoupSession)

struct _PushGcmClientClass
{
  SoupSessionClass parent_class;
  gpointer padding[4];
};

PushGcmClient *push_gcm_client_new (const gchar *auth_token);
const gchar *push_gcm_client_get_auth_token (PushGcmClient *client);
void push_gcm_client_set_auth_token (PushGcmClient *client, const gchar *auth_token);
void push_gcm_client_deliver_async (PushGcmClient *client, GList *identities, PushGcmMessage *message,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean push_gcm_client_deliver_finish (PushGcmClient *client, GAsyncResult *result, GError **error);

G_END_DECLS

#endif /* XETAVIN_PUSH_GCM_H */
