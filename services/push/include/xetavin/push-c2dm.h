/* The C2DM push client: an HTTP session that posts one form per delivery
 * to the service's send endpoint and reports registrations the service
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
#ifndef XETAVIN_PUSH_C2DM_H
#define XETAVIN_PUSH_C2DM_H

#include <libsoup/soup.h>

G_BEGIN_DECLS

/* A device: its registration id (property "registration-id").  */
#define PUSH_TYPE_C2DM_IDENTITY (push_c2dm_identity_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushC2dmIdentity, push_c2dm_identity, PUSH, C2DM_IDENTITY, GObject)

/* The class, with room to grow.  */
struct _PushC2dmIdentityClass {
  GObjectClass parent_class;
  gpointer padding[4];
};

/* A new identity (g_object_unref) with a copy of @registration_id; the
 * getter returns the identity's string, the setter copies.  */
/**
 * push_c2dm_identity_new:
 * @registration_id: the device's registration id, copied
 *
 * Returns: (transfer full): the new cdm identity
 */
PushC2dmIdentity *push_c2dm_identity_new (const gchar *registration_id);
/**
 * push_c2dm_identity_get_registration_id:
 * @identity: a #PushC2dmIdentity
 *
 * Returns: (transfer none) (nullable): the registration id, or NULL
 */
const gchar *push_c2dm_identity_get_registration_id (PushC2dmIdentity *identity);
/**
 * push_c2dm_identity_set_registration_id:
 * @identity: a #PushC2dmIdentity
 * @registration_id: the device's registration id, copied
 */
void push_c2dm_identity_set_registration_id (PushC2dmIdentity *identity, const gchar *registration_id);

/* A message: a collapse key, the delay-while-idle flag and data
 * parameters (properties "collapse-key" and "delay-while-idle").  */
#define PUSH_TYPE_C2DM_MESSAGE (push_c2dm_message_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushC2dmMessage, push_c2dm_message, PUSH, C2DM_MESSAGE, GObject)

/* The class, with room to grow.  */
struct _PushC2dmMessageClass {
  GObjectClass parent_class;
  gpointer padding[4];
};

/* A new empty message (g_object_unref).  The collapse key belongs to the
 * message (the setter copies).  add_param sets the data parameter @param
 * (sent as "data.@param"; a NULL value sends an empty one), replacing an
 * earlier value.  build_params returns the form fields of a delivery in a
 * new table of new strings (g_hash_table_unref).  */
/**
 * push_c2dm_message_new:
 *
 * Returns: (transfer full): the new cdm message
 */
PushC2dmMessage *push_c2dm_message_new (void);
/**
 * push_c2dm_message_get_collapse_key:
 * @message: a #PushC2dmMessage
 *
 * Returns: (transfer none) (nullable): the collapse key, or NULL
 */
const gchar *push_c2dm_message_get_collapse_key (PushC2dmMessage *message);
/**
 * push_c2dm_message_set_collapse_key:
 * @message: a #PushC2dmMessage
 * @collapse_key: (nullable): the collapse key, or NULL
 */
void push_c2dm_message_set_collapse_key (PushC2dmMessage *message, const gchar *collapse_key);
/**
 * push_c2dm_message_get_delay_while_idle:
 * @message: a #PushC2dmMessage
 *
 * Whether the service waits for the device to be active before it delivers the message.
 */
gboolean push_c2dm_message_get_delay_while_idle (PushC2dmMessage *message);
/**
 * push_c2dm_message_set_delay_while_idle:
 * @message: a #PushC2dmMessage
 * @delay_while_idle: TRUE to have the service wait for the device to be active before delivering
 *
 * Sets whether delivery waits for the device to be active.
 */
void push_c2dm_message_set_delay_while_idle (PushC2dmMessage *message, gboolean delay_while_idle);
/**
 * push_c2dm_message_add_param:
 * @message: a #PushC2dmMessage
 * @param: the name of the data parameter, sent as "data.@param"
 * @value: (nullable): the value, or NULL
 */
void push_c2dm_message_add_param (PushC2dmMessage *message, const gchar *param, const gchar *value);
/**
 * push_c2dm_message_build_params:
 * @message: a #PushC2dmMessage
 *
 * Returns: (transfer full) (element-type utf8 utf8): the form fields
 */
GHashTable *push_c2dm_message_build_params (PushC2dmMessage *message);

/* Codes of the PUSH_C2DM_CLIENT_ERROR domain, one per error answer of the
 * service ("Error=QuotaExceeded", ...); UNKNOWN for any other answer that
 * is not a message id, or a request that could not be made.  */
typedef enum {
  PUSH_C2DM_CLIENT_ERROR_UNKNOWN = 0,
  PUSH_C2DM_CLIENT_ERROR_QUOTA_EXCEEDED = 1,
  PUSH_C2DM_CLIENT_ERROR_DEVICE_QUOTA_EXCEEDED = 2,
  PUSH_C2DM_CLIENT_ERROR_MISSING_REGISTRATION = 3,
  PUSH_C2DM_CLIENT_ERROR_INVALID_REGISTRATION = 4,
  PUSH_C2DM_CLIENT_ERROR_MISMATCH_SENDER_ID = 5,
  PUSH_C2DM_CLIENT_ERROR_NOT_REGISTERED = 6,
  PUSH_C2DM_CLIENT_ERROR_MESSAGE_TOO_BIG = 7,
  PUSH_C2DM_CLIENT_ERROR_MISSING_COLLAPSE_KEY = 8
} PushC2dmClientError;

#define PUSH_C2DM_CLIENT_ERROR (push_c2dm_client_error_quark ())
/* The quark of the PUSH_C2DM_CLIENT_ERROR domain.  */
GQuark push_c2dm_client_error_quark (void);

/* The client is itself the HTTP session its requests are queued on.  */
#define PUSH_TYPE_C2DM_CLIENT (push_c2dm_client_get_type ())
G_DECLARE_DERIVABLE_TYPE (PushC2dmClient, push_c2dm_client, PUSH, C2DM_CLIENT, SoupSession)

/* The class, with room to grow.  */
struct _PushC2dmClientClass {
  SoupSessionClass parent_class;
  gpointer padding[4];
};

/* The client is made with g_object_new and its property "auth-token", the
 * login token it sends (the getter returns the client's own string, the
 * setter copies).  */
/**
 * push_c2dm_client_get_auth_token:
 * @client: a #PushC2dmClient
 *
 * Returns: (transfer none) (nullable): the login token, or NULL
 */
const gchar *push_c2dm_client_get_auth_token (PushC2dmClient *client);
/**
 * push_c2dm_client_set_auth_token:
 * @client: a #PushC2dmClient
 * @auth_token: the login token, copied
 */
void push_c2dm_client_set_auth_token (PushC2dmClient *client, const gchar *auth_token);
/* Posts @message to @identity's device.  Completes with TRUE when the
 * service answers with a message id, else with a PUSH_C2DM_CLIENT_ERROR
 * (a missing, invalid or unregistered registration also emits
 * "identity-removed").  finish returns the result, FALSE with @error
 * set.  */
/**
 * push_c2dm_client_deliver_async:
 * @client: a #PushC2dmClient
 * @identity: the device to notify
 * @message: the message to send
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: (scope async) (nullable): called with the outcome, or NULL
 * @user_data: data for @callback
 */
void push_c2dm_client_deliver_async (PushC2dmClient *client, PushC2dmIdentity *identity,
    PushC2dmMessage *message, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * push_c2dm_client_deliver_finish:
 * @client: a #PushC2dmClient
 * @result: the #GAsyncResult given to the callback of push_c2dm_client_deliver_async()
 * @error: where the error is put
 */
gboolean push_c2dm_client_deliver_finish (PushC2dmClient *client, GAsyncResult *result, GError **error);

G_END_DECLS

#endif /* XETAVIN_PUSH_C2DM_H */
