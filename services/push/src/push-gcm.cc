// The GCM client: identities, messages and the HTTP session that posts
// them as JSON.
#include "push-http-client.h"
#include "json-nesting.h"

#include <cstdio>

namespace {

constexpr const char *gcm_send_uri = "https://android.googleapis.com/gcm/send";

// Result errors naming registrations the service no longer knows.
bool
removes_identity (const char *error)
{
  return g_strcmp0 (error, "MissingRegistration") == 0 || g_strcmp0 (error, "InvalidRegistration") == 0
         || g_strcmp0 (error, "NotRegistered") == 0;
}

gpointer
ref_identity (gconstpointer identity, gpointer)
{
  return g_object_ref (G_OBJECT (identity));
}

void
free_identities (gpointer data)
{
  g_list_free_full (static_cast<GList *> (data), g_object_unref);
}

} // namespace

/* ---- Identities ---- */

typedef push_http::IdentityPrivate PushGcmIdentityPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (PushGcmIdentity, push_gcm_identity, G_TYPE_OBJECT)

using Identity = push_http::Identity<PushGcmIdentity, push_gcm_identity_get_instance_private,
    &push_gcm_identity_parent_class>;

static void
push_gcm_identity_class_init (PushGcmIdentityClass *klass)
{
  Identity::class_init (
      G_OBJECT_CLASS (klass), _ ("Registration Id"), _ ("The registration id for the GCM identity."));
}

static void
push_gcm_identity_init (PushGcmIdentity *)
{
}

PushGcmIdentity *
push_gcm_identity_new (const gchar *registration_id)
{
  return PUSH_GCM_IDENTITY (
      g_object_new (PUSH_TYPE_GCM_IDENTITY, "registration-id", registration_id, nullptr));
}

const gchar *
push_gcm_identity_get_registration_id (PushGcmIdentity *identity)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_GCM_IDENTITY(identity), nullptr);
  // clang-format on
  return Identity::get (identity);
}

void
push_gcm_identity_set_registration_id (PushGcmIdentity *identity, const gchar *registration_id)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_GCM_IDENTITY(identity));
  // clang-format on
  Identity::set (identity, registration_id);
}

/* ---- Messages ---- */

typedef struct {
  gchar *collapse_key;
  JsonObject *data;
  gboolean delay_while_idle;
  gboolean dry_run;
  guint time_to_live;
} PushGcmMessagePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (PushGcmMessage, push_gcm_message, G_TYPE_OBJECT)

enum {
  MESSAGE_PROP_0,
  MESSAGE_PROP_COLLAPSE_KEY,
  MESSAGE_PROP_DATA,
  MESSAGE_PROP_DELAY_WHILE_IDLE,
  MESSAGE_PROP_DRY_RUN,
  MESSAGE_PROP_TIME_TO_LIVE,
  MESSAGE_N_PROPS
};

static GParamSpec *message_props[MESSAGE_N_PROPS];

static PushGcmMessagePrivate *
message_priv (PushGcmMessage *message)
{
  return static_cast<PushGcmMessagePrivate *> (push_gcm_message_get_instance_private (message));
}

static void
push_gcm_message_finalize (GObject *object)
{
  PushGcmMessagePrivate *priv = message_priv (PUSH_GCM_MESSAGE (object));
  g_free (priv->collapse_key);
  g_clear_pointer (&priv->data, json_object_unref);
  G_OBJECT_CLASS (push_gcm_message_parent_class)->finalize (object);
}

static void
push_gcm_message_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  PushGcmMessagePrivate *priv = message_priv (PUSH_GCM_MESSAGE (object));
  switch (id)
    {
    case MESSAGE_PROP_COLLAPSE_KEY:
      g_value_set_string (value, priv->collapse_key);
      break;
    case MESSAGE_PROP_DATA:
      g_value_set_boxed (value, priv->data);
      break;
    case MESSAGE_PROP_DELAY_WHILE_IDLE:
      g_value_set_boolean (value, priv->delay_while_idle);
      break;
    case MESSAGE_PROP_DRY_RUN:
      g_value_set_boolean (value, priv->dry_run);
      break;
    case MESSAGE_PROP_TIME_TO_LIVE:
      g_value_set_uint (value, priv->time_to_live);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
push_gcm_message_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  PushGcmMessage *message = PUSH_GCM_MESSAGE (object);
  switch (id)
    {
    case MESSAGE_PROP_COLLAPSE_KEY:
      push_gcm_message_set_collapse_key (message, g_value_get_string (value));
      break;
    case MESSAGE_PROP_DATA:
      push_gcm_message_set_data (message, static_cast<JsonObject *> (g_value_get_boxed (value)));
      break;
    case MESSAGE_PROP_DELAY_WHILE_IDLE:
      push_gcm_message_set_delay_while_idle (message, g_value_get_boolean (value));
      break;
    case MESSAGE_PROP_DRY_RUN:
      push_gcm_message_set_dry_run (message, g_value_get_boolean (value));
      break;
    case MESSAGE_PROP_TIME_TO_LIVE:
      push_gcm_message_set_time_to_live (message, g_value_get_uint (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
push_gcm_message_class_init (PushGcmMessageClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = push_gcm_message_finalize;
  object_class->get_property = push_gcm_message_get_property;
  object_class->set_property = push_gcm_message_set_property;
  auto flags = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  message_props[MESSAGE_PROP_COLLAPSE_KEY] = g_param_spec_string (
      "collapse-key", _ ("Collapse Key"), _ ("The key used for collapsing messages."), nullptr, flags);
  message_props[MESSAGE_PROP_DATA] = g_param_spec_boxed (
      "data", _ ("Data"), _ ("The data field for the message."), JSON_TYPE_OBJECT, flags);
  // A new message holds FALSE, and so does the declared default.
  message_props[MESSAGE_PROP_DELAY_WHILE_IDLE]
      = g_param_spec_boolean ("delay-while-idle", _ ("Delay While Idle"),
          _ ("If the message should be delayed until the device wakes up."), FALSE, flags);
  message_props[MESSAGE_PROP_DRY_RUN] = g_param_spec_boolean ("dry-run", _ ("Dry Run"),
      _ ("If this message is only a test of the system and no message should be delivered to a device."),
      FALSE, flags);
  message_props[MESSAGE_PROP_TIME_TO_LIVE] = g_param_spec_uint ("time-to-live", _ ("Time To Live"),
      _ ("The number of seconds until the message is no longer valid."), 0, G_MAXUINT, 0, flags);
  g_object_class_install_properties (object_class, MESSAGE_N_PROPS, message_props);
}

static void
push_gcm_message_init (PushGcmMessage *)
{
}

const gchar *
push_gcm_message_get_collapse_key (PushGcmMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_GCM_MESSAGE(message), nullptr);
  // clang-format on
  return message_priv (message)->collapse_key;
}

void
push_gcm_message_set_collapse_key (PushGcmMessage *message, const gchar *collapse_key)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_GCM_MESSAGE(message));
  // clang-format on
  push_http::replace_string (G_OBJECT (message), &message_priv (message)->collapse_key, collapse_key,
      message_props[MESSAGE_PROP_COLLAPSE_KEY]);
}

JsonObject *
push_gcm_message_get_data (PushGcmMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_GCM_MESSAGE(message), nullptr);
  // clang-format on
  return message_priv (message)->data;
}

void
push_gcm_message_set_data (PushGcmMessage *message, JsonObject *data)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_GCM_MESSAGE(message));
  // clang-format on
  PushGcmMessagePrivate *priv = message_priv (message);
  if (data)
    json_object_ref (data);
  g_clear_pointer (&priv->data, json_object_unref);
  priv->data = data;
  g_object_notify_by_pspec (G_OBJECT (message), message_props[MESSAGE_PROP_DATA]);
}

gboolean
push_gcm_message_get_delay_while_idle (PushGcmMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_GCM_MESSAGE(message), FALSE);
  // clang-format on
  return message_priv (message)->delay_while_idle;
}

void
push_gcm_message_set_delay_while_idle (PushGcmMessage *message, gboolean delay_while_idle)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_GCM_MESSAGE(message));
  // clang-format on
  message_priv (message)->delay_while_idle = delay_while_idle;
  g_object_notify_by_pspec (G_OBJECT (message), message_props[MESSAGE_PROP_DELAY_WHILE_IDLE]);
}

gboolean
push_gcm_message_get_dry_run (PushGcmMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_GCM_MESSAGE(message), FALSE);
  // clang-format on
  return message_priv (message)->dry_run;
}

void
push_gcm_message_set_dry_run (PushGcmMessage *message, gboolean dry_run)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_GCM_MESSAGE(message));
  // clang-format on
  message_priv (message)->dry_run = dry_run;
  g_object_notify_by_pspec (G_OBJECT (message), message_props[MESSAGE_PROP_DRY_RUN]);
}

guint
push_gcm_message_get_time_to_live (PushGcmMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_GCM_MESSAGE(message), 0);
  // clang-format on
  return message_priv (message)->time_to_live;
}

void
push_gcm_message_set_time_to_live (PushGcmMessage *message, guint time_to_live)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_GCM_MESSAGE(message));
  // clang-format on
  message_priv (message)->time_to_live = time_to_live;
  g_object_notify_by_pspec (G_OBJECT (message), message_props[MESSAGE_PROP_TIME_TO_LIVE]);
}

/* ---- The client ---- */

typedef push_http::ClientPrivate PushGcmClientPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (PushGcmClient, push_gcm_client, SOUP_TYPE_SESSION)

using Client
    = push_http::Client<PushGcmClient, push_gcm_client_get_instance_private, &push_gcm_client_parent_class>;

static void
push_gcm_client_class_init (PushGcmClientClass *klass)
{
  Client::class_init (G_OBJECT_CLASS (klass),
      _ ("The authorization token to use to authenticate with Google's GCM service."),
      PUSH_TYPE_GCM_IDENTITY);
}

static void
push_gcm_client_init (PushGcmClient *client)
{
  Client::init (client, gcm_send_uri);
}

PushGcmClient *
push_gcm_client_new (const gchar *auth_token)
{
  return PUSH_GCM_CLIENT (g_object_new (PUSH_TYPE_GCM_CLIENT, "auth-token", auth_token, nullptr));
}

const gchar *
push_gcm_client_get_auth_token (PushGcmClient *client)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_GCM_CLIENT(client), nullptr);
  // clang-format on
  return Client::get (client);
}

void
push_gcm_client_set_auth_token (PushGcmClient *client, const gchar *auth_token)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_GCM_CLIENT(client));
  // clang-format on
  Client::set (client, auth_token);
}

void
push_gcm_client_set_send_uri (PushGcmClient *client, const gchar *uri)
{
  Client::set_send_uri (client, uri);
}

static void
push_gcm_client_deliver_cb (SoupSession *session, SoupMessage *msg, gpointer user_data)
{
  auto *task = static_cast<GTask *> (user_data);
  GError *error = nullptr;
  if (msg->status_code == SOUP_STATUS_UNAUTHORIZED)
    error = g_error_new_literal (SOUP_HTTP_ERROR, SOUP_STATUS_UNAUTHORIZED, _ ("GCM request unauthorized."));
  else if (msg->status_code == SOUP_STATUS_OK || msg->status_code == SOUP_STATUS_BAD_REQUEST)
    {
      if (!msg->response_body->length)
        error = g_error_new_literal (
            SOUP_HTTP_ERROR, SOUP_STATUS_IO_ERROR, _ ("No data was received from GCM."));
      else if (json_nesting::deeper_than (
                   msg->response_body->data, msg->response_body->length, json_nesting::max_depth))
        error = g_error_new_literal (JSON_PARSER_ERROR, JSON_PARSER_ERROR_PARSE, _ ("Nesting too deep"));
      else
        {
          JsonParser *parser = json_parser_new ();
          if (json_parser_load_from_data (
                  parser, msg->response_body->data, msg->response_body->length, &error))
            {
              JsonNode *root = json_parser_get_root (parser);
              JsonObject *object
                  = root && JSON_NODE_HOLDS_OBJECT (root) ? json_node_get_object (root) : nullptr;
              JsonNode *results = object ? json_object_get_member (object, "results") : nullptr;
              if (results && JSON_NODE_HOLDS_ARRAY (results))
                {
                  JsonArray *array = json_node_get_array (results);
                  auto *identity = static_cast<GList *> (g_object_get_data (G_OBJECT (task), "identities"));
                  for (guint i = 0; i < json_array_get_length (array) && identity;
                       i++, identity = identity->next)
                    {
                      JsonNode *result = json_array_get_element (array, i);
                      if (!JSON_NODE_HOLDS_OBJECT (result))
                        continue;
                      JsonNode *e = json_object_get_member (json_node_get_object (result), "error");
                      if (e && JSON_NODE_HOLDS_VALUE (e) && json_node_get_value_type (e) == G_TYPE_STRING
                          && removes_identity (json_node_get_string (e)))
                        Client::emit_identity_removed (session, identity->data);
                    }
                }
            }
          g_object_unref (parser);
        }
    }
  else
    error = g_error_new_literal (SOUP_HTTP_ERROR, msg->status_code, _ ("Unknown failure occurred."));
  push_task_return_in_idle (task, error);
}

void
push_gcm_client_deliver_async (PushGcmClient *client, GList *identities, PushGcmMessage *message,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_GCM_CLIENT(client));
  // clang-format on
  g_return_if_fail (identities);
  // clang-format off
  g_return_if_fail (PUSH_IS_GCM_MESSAGE(message));
  // clang-format on
  // clang-format off
  g_return_if_fail (!cancellable || G_IS_CANCELLABLE(cancellable));
  // clang-format on
  g_return_if_fail (callback);
  // clang-format off
  for (GList *iter = identities; iter; iter = iter->next)
    g_return_if_fail (PUSH_IS_GCM_IDENTITY(iter->data));
  // clang-format on

  PushGcmMessagePrivate *mpriv = message_priv (message);

  JsonArray *ids = json_array_new ();
  for (GList *iter = identities; iter; iter = iter->next)
    {
      const gchar *id = push_gcm_identity_get_registration_id (PUSH_GCM_IDENTITY (iter->data));
      if (id)
        json_array_add_string_element (ids, id);
      else
        json_array_add_null_element (ids);
    }
  JsonObject *body = json_object_new ();
  json_object_set_array_member (body, "registration_ids", ids);
  if (mpriv->collapse_key)
    json_object_set_string_member (body, "collapse_key", mpriv->collapse_key);
  json_object_set_boolean_member (body, "delay_while_idle", mpriv->delay_while_idle);
  json_object_set_boolean_member (body, "dry_run", mpriv->dry_run);
  if (mpriv->time_to_live)
    json_object_set_int_member (body, "time_to_live", mpriv->time_to_live);
  if (mpriv->data)
    json_object_set_object_member (body, "data", json_object_ref (mpriv->data));
  JsonNode *root = json_node_new (JSON_NODE_OBJECT);
  json_node_take_object (root, body);
  JsonGenerator *generator = json_generator_new ();
  json_generator_set_pretty (generator, TRUE);
  json_generator_set_indent (generator, 2);
  json_generator_set_root (generator, root);
  gsize length = 0;
  gchar *text = json_generator_to_data (generator, &length);
  g_object_unref (generator);
  json_node_unref (root);

  GTask *task = push_http::new_delivery (
      client, nullptr, callback, user_data, reinterpret_cast<gpointer> (push_gcm_client_deliver_async));
  g_object_set_data_full (
      G_OBJECT (task), "identities", g_list_copy_deep (identities, ref_identity, nullptr), free_identities);

  SoupMessage *msg = soup_message_new (SOUP_METHOD_POST, Client::send_uri (client));
  if (!msg)
    {
      g_free (text);
      push_task_return_in_idle (task,
          g_error_new_literal (SOUP_HTTP_ERROR, SOUP_STATUS_MALFORMED, _ ("Unknown failure occurred.")));
      return;
    }
  Client::authorize (client, msg, "key=");
  soup_message_headers_replace (msg->request_headers, "Accept", "application/json");
  soup_message_set_request (msg, "application/json", SOUP_MEMORY_TAKE, text, length);
  soup_session_queue_message (SOUP_SESSION (client), msg, push_gcm_client_deliver_cb, task);
}

gboolean
push_gcm_client_deliver_finish (PushGcmClient *client, GAsyncResult *result, GError **error)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_GCM_CLIENT(client), FALSE);
  // clang-format on
  g_return_val_if_fail (g_task_is_valid (result, client), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}
