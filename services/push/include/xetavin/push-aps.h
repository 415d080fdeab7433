/* The client of the APS push-notification service: device-token
 * identities, JSON payload messages, and the client that writes binary
 * notification frames to the gateway over TLS and reads the feedback
 * service's removed device tokens.  */
#ifndef XETAVIN_PUSH_APS_H
#define XETAVIN_PUSH_APS_H

#include <gio/gio.h>
#include <json-glib/json-glib.h>

G_BEGIN_DECLS

/* ---- Identities ---- */

#define PUSH_TYPE_APS_IDENTITY (push_aps_identity_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushApsIdentity, push_aps_identity, PUSH, APS_IDENTITY, GObject)

struct _PushApsIdentityClass
{
  GObjectClass parent_class;
  gpointer padding[4];
};

PushApsIdentity *push_aps_identity_new (const gchar *device_token);
const gchar *push_aps_identity_get_device_token (PushApsIdentity *identity);
void push_aps_identity_set_device_token (PushApsIdentity *identity, const gchar *device_token);

/* ---- Messages ---- */

#define PUSH_TYPE_APS_MESSAGE (push_aps_message_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushApsMessage, push_aps_message, PUSH, APS_MESSAGE, GObject)

struct _PushApsMessageClass
{
  GObjectClass parent_class;
  gpointer padding[4];
};

PushApsMessage *push_aps_message_new (void);
PushApsMessage *push_aps_message_new_from_json (JsonObject *object);
const gchar *push_aps_message_get_json (PushApsMessage *message);
void push_aps_message_add_extra (PushApsMessage *message, const gchar *key, JsonNode *value);
void push_aps_message_add_extra_string (PushApsMessage *message, const gchar *key, const gchar *value);
const gchar *push_aps_message_get_alert (PushApsMessage *message);
void push_aps_message_set_alert (PushApsMessage *message, const gchar *alert);
guint push_aps_message_get_badge (PushApsMessage *message);
void push_aps_message_set_badge (PushApsMessage *message, guint badge);
GDateTime *push_aps_message_get_expires_at (PushApsMessage *message);
void push_aps_message_set_expires_at (PushApsMessage *message, GDateTime *expires_at);
const gchar *push_aps_message_get_sound (PushApsMessage *message);
void push_aps_message_set_sound (PushApsMessage *message, const gchar *sound);

/* ---- The client ---- */

typedef enum
{
  PUSH_APS_CLIENT_PRODUCTION = 1,
  PUSH_APS_CLIENT_SANDBOX = 2
} PushApsClientMode;

GType push_aps_client_mode_get_type (void) G_GNUC_CONST;
#define PUSH_TYPE_APS_CLIENT_MODE (push_aps_client_mode_get_type ())

/* Codes 1 to 8 (and 0 or 255) are the statuses of the gateway's error
 * responses.  */
typedef enum
{
  PUSH_APS_CLIENT_ERROR_UNKNOWN = 0,
  PUSH_APS_CLIENT_ERROR_PROCESSING_ERROR = 1,
  PUSH_APS_CLIENT_ERROR_MISSING_DEVICE_TOKEN = 2,
  PUSH_APS_CLIENT_ERROR_MISSING_TOPIC = 3,
  PUSH_APS_CLIENT_ERROR_MISSING_PAYLOAD = 4,
  PUSH_APS_CLIENT_ERROR_INVALID_TOKEN_SIZE = 5,
  PUSH_APS_CLIENT_ERROR_INVALID_TOPIC_SIZE = 6,
  PUSH_APS_CLIENT_ERROR_INVALID_PAYLOAD_SIZE = 7,
  PUSH_APS_CLIENT_ERROR_INVALID_TOKEN = 8,
  PUSH_APS_CLIENT_ERROR_UNKNOWN_STATUS = 255,
  PUSH_APS_CLIENT_ERROR_ALREADY_CONNECTED = 257,
  PUSH_APS_CLIENT_ERROR_TLS_NOT_AVAILABLE = 258,
  PUSH_APS_CLIENT_ERROR_SHUTDOWN = 259
} PushApsClientError;

#define PUSH_APS_CLIENT_ERROR (push_aps_client_error_quark ())
GQuark push_aps_client_error_quark (void);

#define PUSH_TYPE_APS_CLIENT (push_aps_client_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushApsClient, push_aps_client, PUSH, APS_CLIENT, GObject)

struct _PushApsClientClass
{
  GObjectClass parent_class;
  gpointer padding[4];
};

PushApsClientMode push_aps_client_get_mode (PushApsClient *client);
const gchar *push_aps_client_get_ssl_cert_file (PushApsClient *client);
const gchar *push_aps_client_get_ssl_key_file (PushApsClient *client);
GTlsCertificate *push_aps_client_get_tls_certificate (PushApsClient *client);
guint push_aps_client_get_feedback_interval (PushApsClient *client);
void push_aps_client_deliver_async (PushApsClient *client, PushApsIdentity *identity, PushApsMessage *message,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean push_aps_client_deliver_finish (PushApsClient *client, GAsyncResult *result, GError **error);

G_END_DECLS

#endif /* XETAVIN_PUSH_APS_H */
