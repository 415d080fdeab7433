/* The GCM push client: an HTTP session that posts one JSON request per
 * delivery to a list of devices and reports registrations the service
 * declared gone.
 *
 * A client is a SoupSession: its requests run on the session's main
 * context (the global default one unless the application sets another),
 * where the answers, "identity-removed" (an identity the signal owns, for a
 * registration the service called gone) and the deliveries' callbacks run,
 * each completion from an idle callback after any signal.  Use a client
 * from that context's thread; nothing is locked.  No call blocks.  The
 * client checks the service's certificate against the system's
 * authorities.  */
#ifndef XETAVIN_PUSH_GCM_H
#define XETAVIN_PUSH_GCM_H

#include <json-glib/json-glib.h>
#include <libsoup/soup.h>

G_BEGIN_DECLS

/* A device: its registration id (property "registration-id").  */
#define PUSH_TYPE_GCM_IDENTITY (push_gcm_identity_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushGcmIdentity, push_gcm_identity, PUSH, GCM_IDENTITY, GObject)

/* The class, with room to grow.  */
struct _PushGcmIdentityClass {
  GObjectClass parent_class;
  gpointer padding[4];
};

/* A new identity (g_object_unref) with a copy of @registration_id; the
 * getter returns the identity's string, the setter copies.  */
/**
 * push_gcm_identity_new:
 * @registration_id: the device's registration id, copied
 *
 * Returns: (transfer full): the new gcm identity
 */
PushGcmIdentity *push_gcm_identity_new (const gchar *registration_id);
/**
 * push_gcm_identity_get_registration_id:
 * @identity: a #PushGcmIdentity
 *
 * Returns: (transfer none) (nullable): the registration id, or NULL
 */
const gchar *push_gcm_identity_get_registration_id (PushGcmIdentity *identity);
/**
 * push_gcm_identity_set_registration_id:
 * @identity: a #PushGcmIdentity
 * @registration_id: the device's registration id, copied
 */
void push_gcm_identity_set_registration_id (PushGcmIdentity *identity, const gchar *registration_id);

/* A message, made with g_object_new (PUSH_TYPE_GCM_MESSAGE, ...): its
 * properties "collapse-key", "data", "delay-while-idle", "dry-run" and
 * "time-to-live" (seconds; 0 leaves it out of the request).  */
#define PUSH_TYPE_GCM_MESSAGE (push_gcm_message_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushGcmMessage, push_gcm_message, PUSH, GCM_MESSAGE, GObject)

/* The class, with room to grow.  */
struct _PushGcmMessageClass {
  GObjectClass parent_class;
  gpointer padding[4];
};

/* The properties.  The collapse key and the data object belong to the
 * message (the setters copy the key and reference the object; NULL
 * clears).  */
/**
 * push_gcm_message_get_collapse_key:
 * @message: a #PushGcmMessage
 *
 * Returns: (transfer none) (nullable): the collapse key, or NULL
 */
const gchar *push_gcm_message_get_collapse_key (PushGcmMessage *message);
/**
 * push_gcm_message_set_collapse_key:
 * @message: a #PushGcmMessage
 * @collapse_key: (nullable): the collapse key, or NULL
 */
void push_gcm_message_set_collapse_key (PushGcmMessage *message, const gchar *collapse_key);
/**
 * push_gcm_message_get_data:
 * @message: a #PushGcmMessage
 *
 * Returns: (transfer none) (nullable): the data, or NULL
 */
JsonObject *push_gcm_message_get_data (PushGcmMessage *message);
/**
 * push_gcm_message_set_data:
 * @message: a #PushGcmMessage
 * @data: (nullable): the data, or NULL
 */
void push_gcm_message_set_data (PushGcmMessage *message, JsonObject *data);
/**
 * push_gcm_message_get_delay_while_idle:
 * @message: a #PushGcmMessage
 *
 * Whether the service waits for the device to be active before it delivers the message.
 */
gboolean push_gcm_message_get_delay_while_idle (PushGcmMessage *message);
/**
 * push_gcm_message_set_delay_while_idle:
 * @message: a #PushGcmMessage
 * @delay_while_idle: TRUE to have the service wait for the device to be active before delivering
 *
 * Sets whether delivery waits for the device to be active.
 */
void push_gcm_message_set_delay_while_idle (PushGcmMessage *message, gboolean delay_while_idle);
/**
 * push_gcm_message_get_dry_run:
 * @message: a #PushGcmMessage
 *
 * Whether the message is only checked by the service, not delivered.
 */
gboolean push_gcm_message_get_dry_run (PushGcmMessage *message);
/**
 * push_gcm_message_set_dry_run:
 * @message: a #PushGcmMessage
 * @dry_run: TRUE to have the service check the request without delivering the message
 *
 * Sets whether the message is only checked by the service.
 */
void push_gcm_message_set_dry_run (PushGcmMessage *message, gboolean dry_run);
/**
 * push_gcm_message_get_time_to_live:
 * @message: a #PushGcmMessage
 *
 * The seconds the service keeps the message for an offline device; 0 when left out of the request.
 */
guint push_gcm_message_get_time_to_live (PushGcmMessage *message);
/**
 * push_gcm_message_set_time_to_live:
 * @message: a #PushGcmMessage
 * @time_to_live: the seconds the service keeps the message for an offline device; 0 leaves it out
 *   of the request
 *
 * Sets the seconds the service keeps the message.
 */
void push_gcm_message_set_time_to_live (PushGcmMessage *message, guint time_to_live);

/* The client is itself the HTTP session its requests are queued on.  */
#define PUSH_TYPE_GCM_CLIENT (push_gcm_client_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushGcmClient, push_gcm_client, PUSH, GCM_CLIENT, SoupSession)

/* The class, with room to grow.  */
struct _PushGcmClientClass {
  SoupSessionClass parent_class;
  gpointer padding[4];
};

/* A new client (g_object_unref) sending with the API key @auth_token
 * (copied; the getter returns the client's own string).  */
/**
 * push_gcm_client_new:
 * @auth_token: the API key, copied
 *
 * Returns: (transfer full): the new gcm client
 */
PushGcmClient *push_gcm_client_new (const gchar *auth_token);
/**
 * push_gcm_client_get_auth_token:
 * @client: a #PushGcmClient
 *
 * Returns: (transfer none) (nullable): the API key, or NULL
 */
const gchar *push_gcm_client_get_auth_token (PushGcmClient *client);
/**
 * push_gcm_client_set_auth_token:
 * @client: a #PushGcmClient
 * @auth_token: the API key, copied
 */
void push_gcm_client_set_auth_token (PushGcmClient *client, const gchar *auth_token);
/* Posts @message to every identity of @identities (a non-empty list, which
 * the delivery copies with a reference to each).  Completes with TRUE when
 * the service answered the request (per-device errors only emit
 * "identity-removed" for gone registrations), or with an error:
 * SOUP_HTTP_ERROR with the HTTP status (401 when the key is refused), or
 * the JSON parser's error for an unreadable answer.  @cancellable is not
 * observed.  finish returns the result, FALSE with @error set.  */
/**
 * push_gcm_client_deliver_async:
 * @client: a #PushGcmClient
 * @identities: (element-type PushGcmIdentity): the identities
 * @message: the message to send
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called with the outcome, or NULL
 * @user_data: data for @callback
 */
void push_gcm_client_deliver_async (PushGcmClient *client, GList *identities, PushGcmMessage *message,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * push_gcm_client_deliver_finish:
 * @client: a #PushGcmClient
 * @result: the #GAsyncResult given to the callback of push_gcm_client_deliver_async()
 * @error: where the error is put
 */
gboolean push_gcm_client_deliver_finish (PushGcmClient *client, GAsyncResult *result, GError **error);

G_END_DECLS

#endif /* XETAVIN_PUSH_GCM_H */
