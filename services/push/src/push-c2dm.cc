// The C2DM client: identities, messages and the HTTP session that posts
// them as forms.
#include "push-http-client.h"

#include <cstring>
#include <string>

namespace {

constexpr const char *c2dm_send_uri = "https://android.apis.google.com/c2dm/send";

struct ErrorAnswer {
  const char *body;
  PushC2dmClientError code;
  const char *message;
  bool removes_identity;
};

const ErrorAnswer error_answers[] = {
  { "Error=QuotaExceeded", PUSH_C2DM_CLIENT_ERROR_QUOTA_EXCEEDED, N_ ("Quota exceeded."), false },
  { "Error=DeviceQuotaExceeded", PUSH_C2DM_CLIENT_ERROR_DEVICE_QUOTA_EXCEEDED, N_ ("Device quota exceeded."),
      false },
  { "Error=MissingRegistration", PUSH_C2DM_CLIENT_ERROR_MISSING_REGISTRATION, N_ ("Missing registration."),
      true },
  { "Error=InvalidRegistration", PUSH_C2DM_CLIENT_ERROR_INVALID_REGISTRATION, N_ ("Invalid registration."),
      true },
  { "Error=MismatchSenderId", PUSH_C2DM_CLIENT_ERROR_MISMATCH_SENDER_ID, N_ ("Mismatch sender id."), false },
  { "Error=NotRegistered", PUSH_C2DM_CLIENT_ERROR_NOT_REGISTERED, N_ ("Not registered."), true },
  { "Error=MessageTooBig", PUSH_C2DM_CLIENT_ERROR_MESSAGE_TOO_BIG, N_ ("Message too big."), false },
  { "Error=MissingCollapseKey", PUSH_C2DM_CLIENT_ERROR_MISSING_COLLAPSE_KEY, N_ ("Missing collapse key."),
      false },
};

} // namespace

/* ---- Identities ---- */

typedef push_http::IdentityPrivate PushC2dmIdentityPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (PushC2dmIdentity, push_c2dm_identity, G_TYPE_OBJECT)

using Identity = push_http::Identity<PushC2dmIdentity, push_c2dm_identity_get_instance_private,
    &push_c2dm_identity_parent_class>;

static void
push_c2dm_identity_class_init (PushC2dmIdentityClass *klass)
{
  Identity::class_init (
      G_OBJECT_CLASS (klass), _ ("Registration ID"), _ ("The registration id provided from a device."));
}

static void
push_c2dm_identity_init (PushC2dmIdentity *)
{
}

PushC2dmIdentity *
push_c2dm_identity_new (const gchar *registration_id)
{
  return PUSH_C2DM_IDENTITY (
      g_object_new (PUSH_TYPE_C2DM_IDENTITY, "registration-id", registration_id, nullptr));
}

const gchar *
push_c2dm_identity_get_registration_id (PushC2dmIdentity *identity)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_C2DM_IDENTITY(identity), nullptr);
  // clang-format on
  return Identity::get (identity);
}

void
push_c2dm_identity_set_registration_id (PushC2dmIdentity *identity, const gchar *registration_id)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_C2DM_IDENTITY(identity));
  // clang-format on
  Identity::set (identity, registration_id);
}

/* ---- Messages ---- */

typedef struct {
  gchar *collapse_key;
  gboolean delay_while_idle;
  GHashTable *params;
} PushC2dmMessagePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (PushC2dmMessage, push_c2dm_message, G_TYPE_OBJECT)

enum {
  MESSAGE_PROP_0,
  MESSAGE_PROP_COLLAPSE_KEY,
  MESSAGE_PROP_DELAY_WHILE_IDLE,
  MESSAGE_N_PROPS
};

static GParamSpec *message_props[MESSAGE_N_PROPS];

static PushC2dmMessagePrivate *
message_priv (PushC2dmMessage *message)
{
  return static_cast<PushC2dmMessagePrivate *> (push_c2dm_message_get_instance_private (message));
}

static void
push_c2dm_message_finalize (GObject *object)
{
  PushC2dmMessagePrivate *priv = message_priv (PUSH_C2DM_MESSAGE (object));
  g_free (priv->collapse_key);
  g_clear_pointer (&priv->params, g_hash_table_unref);
  G_OBJECT_CLASS (push_c2dm_message_parent_class)->finalize (object);
}

static void
push_c2dm_message_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  PushC2dmMessagePrivate *priv = message_priv (PUSH_C2DM_MESSAGE (object));
  switch (id)
    {
    case MESSAGE_PROP_COLLAPSE_KEY:
      g_value_set_string (value, priv->collapse_key);
      break;
    case MESSAGE_PROP_DELAY_WHILE_IDLE:
      g_value_set_boolean (value, priv->delay_while_idle);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
push_c2dm_message_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  PushC2dmMessage *message = PUSH_C2DM_MESSAGE (object);
  switch (id)
    {
    case MESSAGE_PROP_COLLAPSE_KEY:
      push_c2dm_message_set_collapse_key (message, g_value_get_string (value));
      break;
    case MESSAGE_PROP_DELAY_WHILE_IDLE:
      push_c2dm_message_set_delay_while_idle (message, g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
push_c2dm_message_class_init (PushC2dmMessageClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = push_c2dm_message_finalize;
  object_class->get_property = push_c2dm_message_get_property;
  object_class->set_property = push_c2dm_message_set_property;
  auto flags = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  message_props[MESSAGE_PROP_COLLAPSE_KEY] = g_param_spec_string ("collapse-key", _ ("Collapse Key"),
      _ ("A key for the C2DM to collapse queued messages."), nullptr, flags);
  message_props[MESSAGE_PROP_DELAY_WHILE_IDLE]
      = g_param_spec_boolean ("delay-while-idle", _ ("Delay While Idle"),
          _ ("If the message should be delivered while device is in an idle state."), FALSE, flags);
  g_object_class_install_properties (object_class, MESSAGE_N_PROPS, message_props);
}

static void
push_c2dm_message_init (PushC2dmMessage *)
{
}

PushC2dmMessage *
push_c2dm_message_new (void)
{
  return PUSH_C2DM_MESSAGE (g_object_new (PUSH_TYPE_C2DM_MESSAGE, nullptr));
}

const gchar *
push_c2dm_message_get_collapse_key (PushC2dmMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_C2DM_MESSAGE(message), nullptr);
  // clang-format on
  return message_priv (message)->collapse_key;
}

void
push_c2dm_message_set_collapse_key (PushC2dmMessage *message, const gchar *collapse_key)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_C2DM_MESSAGE(message));
  // clang-format on
  push_http::replace_string (G_OBJECT (message), &message_priv (message)->collapse_key, collapse_key,
      message_props[MESSAGE_PROP_COLLAPSE_KEY]);
}

gboolean
push_c2dm_message_get_delay_while_idle (PushC2dmMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_C2DM_MESSAGE(message), FALSE);
  // clang-format on
  return message_priv (message)->delay_while_idle;
}

void
push_c2dm_message_set_delay_while_idle (PushC2dmMessage *message, gboolean delay_while_idle)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_C2DM_MESSAGE(message));
  // clang-format on
  message_priv (message)->delay_while_idle = delay_while_idle;
  g_object_notify_by_pspec (G_OBJECT (message), message_props[MESSAGE_PROP_DELAY_WHILE_IDLE]);
}

void
push_c2dm_message_add_param (PushC2dmMessage *message, const gchar *param, const gchar *value)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_C2DM_MESSAGE(message));
  // clang-format on
  g_return_if_fail (param);
  PushC2dmMessagePrivate *priv = message_priv (message);
  if (!priv->params)
    priv->params = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  g_hash_table_replace (priv->params, g_strconcat ("data.", param, nullptr), g_strdup (value ? value : ""));
}

GHashTable *
push_c2dm_message_build_params (PushC2dmMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_C2DM_MESSAGE(message), nullptr);
  // clang-format on
  PushC2dmMessagePrivate *priv = message_priv (message);
  GHashTable *params = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  if (priv->collapse_key)
    g_hash_table_insert (params, g_strdup ("collapse_key"), g_strdup (priv->collapse_key));
  g_hash_table_insert (params, g_strdup ("delay_while_idle"), g_strdup (priv->delay_while_idle ? "1" : ""));
  if (priv->params)
    {
      GHashTableIter iter;
      gpointer key, value;
      g_hash_table_iter_init (&iter, priv->params);
      while (g_hash_table_iter_next (&iter, &key, &value))
        g_hash_table_replace (
            params, g_strdup (static_cast<const char *> (key)), g_strdup (static_cast<const char *> (value)));
    }
  return params;
}

/* ---- The client ---- */

typedef push_http::ClientPrivate PushC2dmClientPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (PushC2dmClient, push_c2dm_client, SOUP_TYPE_SESSION)

G_DEFINE_QUARK (PushC2dmClientError, push_c2dm_client_error)

using Client = push_http::Client<PushC2dmClient, push_c2dm_client_get_instance_private,
    &push_c2dm_client_parent_class>;

static void
push_c2dm_client_class_init (PushC2dmClientClass *klass)
{
  Client::class_init (
      G_OBJECT_CLASS (klass), _ ("The authentication token to use with C2DM."), PUSH_TYPE_C2DM_IDENTITY);
}

static void
push_c2dm_client_init (PushC2dmClient *client)
{
  Client::init (client, c2dm_send_uri);
}

const gchar *
push_c2dm_client_get_auth_token (PushC2dmClient *client)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_C2DM_CLIENT(client), nullptr);
  // clang-format on
  return Client::get (client);
}

void
push_c2dm_client_set_auth_token (PushC2dmClient *client, const gchar *auth_token)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_C2DM_CLIENT(client));
  // clang-format on
  Client::set (client, auth_token);
}

void
push_c2dm_client_set_send_uri (PushC2dmClient *client, const gchar *uri)
{
  Client::set_send_uri (client, uri);
}

static void
push_c2dm_client_message_cb (SoupSession *session, SoupMessage *msg, gpointer user_data)
{
  auto *task = static_cast<GTask *> (user_data);
  const char *body = msg->response_body->data;
  gsize length = msg->response_body->length;
  GError *error = nullptr;
  if (length && !g_utf8_validate (body, length, nullptr))
    error = g_error_new_literal (
        PUSH_C2DM_CLIENT_ERROR, PUSH_C2DM_CLIENT_ERROR_UNKNOWN, _ ("Received invalid result from C2DM."));
  else if (length >= 3 && strncmp (body, "id=", 3) == 0)
    error = nullptr;
  else
    {
      std::string text (body ? body : "", length);
      const ErrorAnswer *answer = nullptr;
      for (const auto &a : error_answers)
        if (text == a.body)
          answer = &a;
      if (!answer)
        error = g_error_new_literal (
            PUSH_C2DM_CLIENT_ERROR, PUSH_C2DM_CLIENT_ERROR_UNKNOWN, _ ("An unknown error occurred."));
      else
        {
          if (answer->removes_identity)
            {
              auto *id = static_cast<const char *> (g_object_get_data (G_OBJECT (task), "registration-id"));
              PushC2dmIdentity *identity = push_c2dm_identity_new (id);
              Client::emit_identity_removed (session, identity);
              g_object_unref (identity);
            }
          error = g_error_new_literal (PUSH_C2DM_CLIENT_ERROR, answer->code, _ (answer->message));
        }
    }
  push_task_return_in_idle (task, error);
}

void
push_c2dm_client_deliver_async (PushC2dmClient *client, PushC2dmIdentity *identity, PushC2dmMessage *message,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_C2DM_CLIENT(client));
  // clang-format on
  // clang-format off
  g_return_if_fail (PUSH_IS_C2DM_IDENTITY(identity));
  // clang-format on
  // clang-format off
  g_return_if_fail (PUSH_IS_C2DM_MESSAGE(message));
  // clang-format on
  // clang-format off
  g_return_if_fail (!cancellable || G_IS_CANCELLABLE(cancellable));
  // clang-format on
  g_return_if_fail (callback);

  const gchar *registration_id = push_c2dm_identity_get_registration_id (identity);
  GHashTable *params = push_c2dm_message_build_params (message);
  g_hash_table_replace (
      params, g_strdup ("registration_id"), g_strdup (registration_id ? registration_id : ""));
  SoupMessage *msg = soup_form_request_new_from_hash (SOUP_METHOD_POST, Client::send_uri (client), params);
  g_hash_table_unref (params);
  GTask *task = push_http::new_delivery (
      client, cancellable, callback, user_data, reinterpret_cast<gpointer> (push_c2dm_client_deliver_async));
  g_object_set_data_full (G_OBJECT (task), "registration-id", g_strdup (registration_id), g_free);
  if (!msg)
    {
      push_task_return_in_idle (task, g_error_new_literal (PUSH_C2DM_CLIENT_ERROR,
                                          PUSH_C2DM_CLIENT_ERROR_UNKNOWN, _ ("An unknown error occurred.")));
      return;
    }
  Client::authorize (client, msg, "GoogleLogin auth=");
  soup_session_queue_message (SOUP_SESSION (client), msg, push_c2dm_client_message_cb, task);
}

gboolean
push_c2dm_client_deliver_finish (PushC2dmClient *client, GAsyncResult *result, GError **error)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_C2DM_CLIENT(client), FALSE);
  // clang-format on
  g_return_val_if_fail (g_task_is_valid (result, client), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}
