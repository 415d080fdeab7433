/* The client of the APS push-notification service: device-token
 * identities, JSON payload messages, and the client that writes binary
 * notification frames to the gateway over TLS and reads the feedback
 * service's removed device tokens.
 *
 * The objects take no locks: use them from the thread that runs the main
 * context they were made under.  The client's sockets, its timers and the
 * feedback polling are on the global default main context; a delivery's
 * callback runs on the thread-default main context of the thread that
 * called push_aps_client_deliver_async, always from an idle callback (never
 * inside the call).  No call blocks.  */
#ifndef XETAVIN_PUSH_APS_H
#define XETAVIN_PUSH_APS_H

#include <gio/gio.h>
#include <json-glib/json-glib.h>

G_BEGIN_DECLS

/* ---- Identities ---- */

/* A device to notify: its device token in hexadecimal (property
 * "device-token"). */
#define PUSH_TYPE_APS_IDENTITY (push_aps_identity_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushApsIdentity, push_aps_identity, PUSH, APS_IDENTITY, GObject)

/* The class, with room to grow. */
struct _PushApsIdentityClass {
  GObjectClass parent_class;
  gpointer padding[4];
};

/* A new identity (g_object_unref) with a copy of @device_token.  The getter
 * returns the identity's own string; the setter copies. */
/**
 * push_aps_identity_new:
 * @device_token: the device token in hexadecimal, copied
 *
 * Returns: (transfer full): the new aps identity
 */
PushApsIdentity *push_aps_identity_new (const gchar *device_token);
/**
 * push_aps_identity_get_device_token:
 * @identity: a #PushApsIdentity
 *
 * Returns: (transfer none) (nullable): the device token, or NULL
 */
const gchar *push_aps_identity_get_device_token (PushApsIdentity *identity);
/**
 * push_aps_identity_set_device_token:
 * @identity: a #PushApsIdentity
 * @device_token: the device token in hexadecimal, copied
 */
void push_aps_identity_set_device_token (PushApsIdentity *identity, const gchar *device_token);

/* ---- Messages ---- */

/* A notification's payload: the "aps" dictionary (alert, badge, sound)
 * and extra top-level members, and the time it expires at (properties
 * "alert", "badge", "sound", "expires-at"). */
#define PUSH_TYPE_APS_MESSAGE (push_aps_message_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushApsMessage, push_aps_message, PUSH, APS_MESSAGE, GObject)

/* The class, with room to grow. */
struct _PushApsMessageClass {
  GObjectClass parent_class;
  gpointer padding[4];
};

/**
 * push_aps_message_new:
 *
 * A new empty message (g_object_unref).
 *
 * Returns: (transfer full): the new aps message
 */
PushApsMessage *push_aps_message_new (void);
/**
 * push_aps_message_new_from_json:
 * @object: (nullable): the object, or NULL
 *
 * A new message from the members of @object (not taken; NULL gives an empty
 * message): a string "alert" or "sound" and an integer "badge" set those
 * fields (of another type they are dropped); every other member becomes an
 * extra.
 *
 * Returns: (transfer full): the new aps message
 */
PushApsMessage *push_aps_message_new_from_json (JsonObject *object);
/**
 * push_aps_message_get_json:
 * @message: a #PushApsMessage
 *
 * The payload as JSON text: the extras and an "aps" object with the alert,
 * the badge (also when neither alert nor sound is set) and the sound.  The
 * message owns the text, valid until the message next changes.
 *
 * Returns: (transfer none): the json
 */
const gchar *push_aps_message_get_json (PushApsMessage *message);
/* Adds or replaces the top-level member @key ("aps" is refused) with a
 * deep copy of @value; the _string form takes a string value. */
/**
 * push_aps_message_add_extra:
 * @message: a #PushApsMessage
 * @key: the name of the member; "aps" is refused
 * @value: the member's value, copied deeply
 */
void push_aps_message_add_extra (PushApsMessage *message, const gchar *key, JsonNode *value);
/**
 * push_aps_message_add_extra_string:
 * @message: a #PushApsMessage
 * @key: the name of the member; "aps" is refused
 * @value: the member's string value, copied
 */
void push_aps_message_add_extra_string (PushApsMessage *message, const gchar *key, const gchar *value);
/* The fields.  Strings and the expiry time belong to the message (the
 * setters copy the strings and reference the time; NULL clears); a message
 * without an expiry time is sent with expiry 0. */
/**
 * push_aps_message_get_alert:
 * @message: a #PushApsMessage
 *
 * Returns: (transfer none) (nullable): the alert, or NULL
 */
const gchar *push_aps_message_get_alert (PushApsMessage *message);
/**
 * push_aps_message_set_alert:
 * @message: a #PushApsMessage
 * @alert: (nullable): the alert, or NULL
 */
void push_aps_message_set_alert (PushApsMessage *message, const gchar *alert);
/**
 * push_aps_message_get_badge:
 * @message: a #PushApsMessage
 *
 * The badge number; 0 when none was set.
 */
guint push_aps_message_get_badge (PushApsMessage *message);
/**
 * push_aps_message_set_badge:
 * @message: a #PushApsMessage
 * @badge: the number the application's icon shows; it is sent from now on, also when 0
 *
 * Sets the badge number.
 */
void push_aps_message_set_badge (PushApsMessage *message, guint badge);
/**
 * push_aps_message_get_expires_at:
 * @message: a #PushApsMessage
 *
 * Returns: (transfer none) (nullable): the expiry time, or NULL
 */
GDateTime *push_aps_message_get_expires_at (PushApsMessage *message);
/**
 * push_aps_message_set_expires_at:
 * @message: a #PushApsMessage
 * @expires_at: (nullable): the expires at, or NULL
 */
void push_aps_message_set_expires_at (PushApsMessage *message, GDateTime *expires_at);
/**
 * push_aps_message_get_sound:
 * @message: a #PushApsMessage
 *
 * Returns: (transfer none) (nullable): the sound, or NULL
 */
const gchar *push_aps_message_get_sound (PushApsMessage *message);
/**
 * push_aps_message_set_sound:
 * @message: a #PushApsMessage
 * @sound: (nullable): the sound, or NULL
 */
void push_aps_message_set_sound (PushApsMessage *message, const gchar *sound);

/* ---- The client ---- */

/* Which gateway and feedback service the client talks to. */
typedef enum {
  PUSH_APS_CLIENT_PRODUCTION = 1, /*< nick=PRODUCTION >*/
  PUSH_APS_CLIENT_SANDBOX = 2     /*< nick=SANDBOX >*/
} PushApsClientMode;

/* The mode enumeration's GType. */
GType push_aps_client_mode_get_type (void) G_GNUC_CONST;
#define PUSH_TYPE_APS_CLIENT_MODE (push_aps_client_mode_get_type ())

/* Errors of the PUSH_APS_CLIENT_ERROR domain.  Codes 1 to 8 (and 0 or 255)
 * are the statuses of the gateway's error responses; INVALID_TOKEN_SIZE and
 * INVALID_PAYLOAD_SIZE also come back at once for a token of odd length or
 * a token or payload too long to frame; SHUTDOWN for deliveries still
 * pending when the client is disposed.  ALREADY_CONNECTED and
 * TLS_NOT_AVAILABLE belong to connection attempts, which are retried and
 * never reach a caller.  */
typedef enum /*< skip >*/ {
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
/* The quark of the PUSH_APS_CLIENT_ERROR domain. */
GQuark push_aps_client_error_quark (void);

/* The client, made with g_object_new and its construct-only properties:
 * "mode", "ssl-cert-file" and "ssl-key-file" (the client certificate and
 * key, PEM files loaded when both are set; a load error is logged and
 * fails every delivery), or "tls-certificate", and "feedback-interval"
 * (minutes between feedback connections, 10 by default).  It connects to
 * the gateway at the first delivery and keeps the connection, and polls the
 * feedback service from then on.  Signal "identity-removed" (an identity
 * owned by the signal) reports a device token the gateway called invalid
 * or the feedback service listed. */
#define PUSH_TYPE_APS_CLIENT (push_aps_client_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushApsClient, push_aps_client, PUSH, APS_CLIENT, GObject)

/* The class, with room to grow. */
struct _PushApsClientClass {
  GObjectClass parent_class;
  gpointer padding[4];
};

/* The construct properties; strings and the certificate belong to the
 * client. */
/**
 * push_aps_client_get_mode:
 * @client: a #PushApsClient
 *
 * Whether the client talks to the production or the sandbox services.
 */
PushApsClientMode push_aps_client_get_mode (PushApsClient *client);
/**
 * push_aps_client_get_ssl_cert_file:
 * @client: a #PushApsClient
 *
 * Returns: (transfer none) (nullable): the certificate file, or NULL
 */
const gchar *push_aps_client_get_ssl_cert_file (PushApsClient *client);
/**
 * push_aps_client_get_ssl_key_file:
 * @client: a #PushApsClient
 *
 * Returns: (transfer none) (nullable): the key file, or NULL
 */
const gchar *push_aps_client_get_ssl_key_file (PushApsClient *client);
/**
 * push_aps_client_get_tls_certificate:
 * @client: a #PushApsClient
 *
 * Returns: (transfer none) (nullable): the certificate, or NULL
 */
GTlsCertificate *push_aps_client_get_tls_certificate (PushApsClient *client);
/**
 * push_aps_client_get_feedback_interval:
 * @client: a #PushApsClient
 *
 * The minutes between two connections to the feedback service.
 */
guint push_aps_client_get_feedback_interval (PushApsClient *client);
/* Sends @message to @identity's device.  The delivery completes with TRUE
 * when its frame went out and the gateway has not refused it a second
 * after the call (or closed the connection without refusing it), and
 * with an error otherwise: PUSH_APS_CLIENT_ERROR with the gateway's status,
 * G_IO_ERROR_NOT_CONNECTED when the frame could not be sent within that
 * second, or the certificate's load error.  Frames wait in order while the
 * client connects.  finish returns the result; FALSE with @error set on
 * failure. */
/**
 * push_aps_client_deliver_async:
 * @client: a #PushApsClient
 * @identity: the device to notify; a token of odd length or too long fails the delivery at once
 * @message: the notification to send
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called with the outcome, or NULL
 * @user_data: data for @callback
 */
void push_aps_client_deliver_async (PushApsClient *client, PushApsIdentity *identity, PushApsMessage *message,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * push_aps_client_deliver_finish:
 * @client: a #PushApsClient
 * @result: the #GAsyncResult given to the callback of push_aps_client_deliver_async()
 * @error: where the error is put
 */
gboolean push_aps_client_deliver_finish (PushApsClient *client, GAsyncResult *result, GError **error);

G_END_DECLS

#endif /* XETAVIN_PUSH_APS_H */
