// Device-token identities and JSON payload messages of the APS client.
#include "push-private.h"

#include <glib/gi18n-lib.h>

namespace {

// A copy that shares nothing with NODE (copying a node shares its value,
// object or array with the original, which the caller may go on changing).
JsonNode *
deep_copy (JsonNode *node)
{
  JsonNode *copy = json_node_new (JSON_NODE_TYPE (node));
  switch (JSON_NODE_TYPE (node))
    {
      case JSON_NODE_OBJECT: {
        JsonObject *object = json_object_new ();
        JsonObjectIter iter;
        const gchar *name;
        JsonNode *member;
        json_object_iter_init (&iter, json_node_get_object (node));
        while (json_object_iter_next (&iter, &name, &member))
          json_object_set_member (object, name, deep_copy (member));
        json_node_take_object (copy, object);
        break;
      }
      case JSON_NODE_ARRAY: {
        JsonArray *array = json_array_new ();
        JsonArray *source = json_node_get_array (node);
        for (guint i = 0; i < json_array_get_length (source); i++)
          json_array_add_element (array, deep_copy (json_array_get_element (source, i)));
        json_node_take_array (copy, array);
        break;
      }
      case JSON_NODE_VALUE: {
        GValue value = G_VALUE_INIT;
        json_node_get_value (node, &value);
        json_node_set_value (copy, &value);
        g_value_unset (&value);
        break;
      }
    case JSON_NODE_NULL:
      break;
    }
  return copy;
}

} // namespace

/* ---- Identities ---- */

typedef struct {
  gchar *device_token;
} PushApsIdentityPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (PushApsIdentity, push_aps_identity, G_TYPE_OBJECT)

enum {
  IDENTITY_PROP_0,
  IDENTITY_PROP_DEVICE_TOKEN,
  IDENTITY_N_PROPS
};

static GParamSpec *identity_props[IDENTITY_N_PROPS];

static PushApsIdentityPrivate *
identity_priv (PushApsIdentity *identity)
{
  return static_cast<PushApsIdentityPrivate *> (push_aps_identity_get_instance_private (identity));
}

static void
push_aps_identity_finalize (GObject *object)
{
  g_free (identity_priv (PUSH_APS_IDENTITY (object))->device_token);
  G_OBJECT_CLASS (push_aps_identity_parent_class)->finalize (object);
}

static void
push_aps_identity_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case IDENTITY_PROP_DEVICE_TOKEN:
      g_value_set_string (value, identity_priv (PUSH_APS_IDENTITY (object))->device_token);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
push_aps_identity_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  switch (id)
    {
    case IDENTITY_PROP_DEVICE_TOKEN:
      push_aps_identity_set_device_token (PUSH_APS_IDENTITY (object), g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
push_aps_identity_class_init (PushApsIdentityClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = push_aps_identity_finalize;
  object_class->get_property = push_aps_identity_get_property;
  object_class->set_property = push_aps_identity_set_property;
  identity_props[IDENTITY_PROP_DEVICE_TOKEN] = g_param_spec_string ("device-token", _ ("Device Token"),
      _ ("The APS device token that was registered."), nullptr,
      GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
  g_object_class_install_properties (object_class, IDENTITY_N_PROPS, identity_props);
}

static void
push_aps_identity_init (PushApsIdentity *)
{
}

PushApsIdentity *
push_aps_identity_new (const gchar *device_token)
{
  return PUSH_APS_IDENTITY (g_object_new (PUSH_TYPE_APS_IDENTITY, "device-token", device_token, nullptr));
}

const gchar *
push_aps_identity_get_device_token (PushApsIdentity *identity)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_IDENTITY(identity), nullptr);
  // clang-format on
  return identity_priv (identity)->device_token;
}

void
push_aps_identity_set_device_token (PushApsIdentity *identity, const gchar *device_token)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_IDENTITY(identity));
  // clang-format on
  PushApsIdentityPrivate *priv = identity_priv (identity);
  g_free (priv->device_token);
  priv->device_token = g_strdup (device_token);
  g_object_notify_by_pspec (G_OBJECT (identity), identity_props[IDENTITY_PROP_DEVICE_TOKEN]);
}

/* ---- Messages ---- */

typedef struct {
  GHashTable *extra;
  GDateTime *expires_at;
  gboolean badge_set;
  gchar *alert;
  guint badge;
  gchar *sound;
  gchar *json;
} PushApsMessagePrivate;

G_DEFINE_TYPE_WITH_PRIVATE (PushApsMessage, push_aps_message, G_TYPE_OBJECT)

enum {
  MESSAGE_PROP_0,
  MESSAGE_PROP_ALERT,
  MESSAGE_PROP_BADGE,
  MESSAGE_PROP_EXPIRES_AT,
  MESSAGE_PROP_JSON,
  MESSAGE_PROP_SOUND,
  MESSAGE_N_PROPS
};

static GParamSpec *message_props[MESSAGE_N_PROPS];

static PushApsMessagePrivate *
message_priv (PushApsMessage *message)
{
  return static_cast<PushApsMessagePrivate *> (push_aps_message_get_instance_private (message));
}

static void
push_aps_message_finalize (GObject *object)
{
  PushApsMessagePrivate *priv = message_priv (PUSH_APS_MESSAGE (object));
  g_clear_pointer (&priv->extra, g_hash_table_unref);
  g_clear_pointer (&priv->expires_at, g_date_time_unref);
  g_free (priv->alert);
  g_free (priv->sound);
  g_free (priv->json);
  G_OBJECT_CLASS (push_aps_message_parent_class)->finalize (object);
}

static void
push_aps_message_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  PushApsMessage *message = PUSH_APS_MESSAGE (object);
  PushApsMessagePrivate *priv = message_priv (message);
  switch (id)
    {
    case MESSAGE_PROP_ALERT:
      g_value_set_string (value, priv->alert);
      break;
    case MESSAGE_PROP_BADGE:
      g_value_set_uint (value, priv->badge);
      break;
    case MESSAGE_PROP_EXPIRES_AT:
      g_value_set_boxed (value, priv->expires_at);
      break;
    case MESSAGE_PROP_JSON:
      g_value_set_string (value, push_aps_message_get_json (message));
      break;
    case MESSAGE_PROP_SOUND:
      g_value_set_string (value, priv->sound);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
push_aps_message_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  PushApsMessage *message = PUSH_APS_MESSAGE (object);
  switch (id)
    {
    case MESSAGE_PROP_ALERT:
      push_aps_message_set_alert (message, g_value_get_string (value));
      break;
    case MESSAGE_PROP_BADGE:
      push_aps_message_set_badge (message, g_value_get_uint (value));
      break;
    case MESSAGE_PROP_EXPIRES_AT:
      push_aps_message_set_expires_at (message, static_cast<GDateTime *> (g_value_get_boxed (value)));
      break;
    case MESSAGE_PROP_SOUND:
      push_aps_message_set_sound (message, g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
push_aps_message_class_init (PushApsMessageClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = push_aps_message_finalize;
  object_class->get_property = push_aps_message_get_property;
  object_class->set_property = push_aps_message_set_property;
  auto flags = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  message_props[MESSAGE_PROP_ALERT]
      = g_param_spec_string ("alert", _ ("Alert"), _ ("The alert text to display."), nullptr, flags);
  message_props[MESSAGE_PROP_BADGE] = g_param_spec_uint (
      "badge", _ ("Badge"), _ ("The badget number or zero to unset."), 0, G_MAXUINT, 0, flags);
  message_props[MESSAGE_PROP_EXPIRES_AT] = g_param_spec_boxed ("expires-at", _ ("Expires At"),
      _ ("The time at which the notification expires."), G_TYPE_DATE_TIME, flags);
  message_props[MESSAGE_PROP_JSON]
      = g_param_spec_string ("json", _ ("JSON"), _ ("The message as a JSON encoded string."), nullptr,
          GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS));
  message_props[MESSAGE_PROP_SOUND]
      = g_param_spec_string ("sound", _ ("Sound"), _ ("The sound to play."), nullptr, flags);
  g_object_class_install_properties (object_class, MESSAGE_N_PROPS, message_props);
}

static void
push_aps_message_init (PushApsMessage *)
{
}

PushApsMessage *
push_aps_message_new (void)
{
  return PUSH_APS_MESSAGE (g_object_new (PUSH_TYPE_APS_MESSAGE, nullptr));
}

PushApsMessage *
push_aps_message_new_from_json (JsonObject *object)
{
  PushApsMessage *message = push_aps_message_new ();
  if (!object)
    return message;
  JsonObjectIter iter;
  const gchar *name;
  JsonNode *node;
  json_object_iter_init (&iter, object);
  while (json_object_iter_next (&iter, &name, &node))
    {
      bool is_value = JSON_NODE_HOLDS_VALUE (node);
      GType type = is_value ? json_node_get_value_type (node) : G_TYPE_INVALID;
      if (g_str_equal (name, "alert") || g_str_equal (name, "sound"))
        {
          if (type != G_TYPE_STRING)
            continue;
          if (g_str_equal (name, "alert"))
            push_aps_message_set_alert (message, json_node_get_string (node));
          else
            push_aps_message_set_sound (message, json_node_get_string (node));
        }
      else if (g_str_equal (name, "badge"))
        {
          if (type == G_TYPE_INT64)
            push_aps_message_set_badge (message, guint (json_node_get_int (node)));
        }
      else
        push_aps_message_add_extra (message, name, node);
    }
  return message;
}

const gchar *
push_aps_message_get_json (PushApsMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_MESSAGE(message), nullptr);
  // clang-format on
  PushApsMessagePrivate *priv = message_priv (message);
  if (priv->json)
    return priv->json;
  JsonObject *root = json_object_new ();
  if (priv->extra)
    {
      GHashTableIter iter;
      gpointer key, value;
      g_hash_table_iter_init (&iter, priv->extra);
      while (g_hash_table_iter_next (&iter, &key, &value))
        json_object_set_member (
            root, static_cast<const char *> (key), json_node_copy (static_cast<JsonNode *> (value)));
    }
  JsonObject *aps = json_object_new ();
  if (priv->alert)
    json_object_set_string_member (aps, "alert", priv->alert);
  if (priv->badge_set || (!priv->alert && !priv->sound))
    json_object_set_int_member (aps, "badge", priv->badge);
  if (priv->sound)
    json_object_set_string_member (aps, "sound", priv->sound);
  json_object_set_object_member (root, "aps", aps);
  JsonNode *node = json_node_new (JSON_NODE_OBJECT);
  json_node_take_object (node, root);
  JsonGenerator *generator = json_generator_new ();
  json_generator_set_root (generator, node);
  priv->json = json_generator_to_data (generator, nullptr);
  g_object_unref (generator);
  json_node_unref (node);
  return priv->json;
}

static void
drop_json (PushApsMessage *message)
{
  g_clear_pointer (&message_priv (message)->json, g_free);
}

void
push_aps_message_add_extra (PushApsMessage *message, const gchar *key, JsonNode *value)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_MESSAGE(message));
  // clang-format on
  g_return_if_fail (key);
  // clang-format off
  g_return_if_fail (!g_str_equal(key, "aps"));
  // clang-format on
  g_return_if_fail (value);
  PushApsMessagePrivate *priv = message_priv (message);
  if (!priv->extra)
    priv->extra = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, (GDestroyNotify) json_node_unref);
  g_hash_table_replace (priv->extra, g_strdup (key), deep_copy (value));
  drop_json (message);
}

void
push_aps_message_add_extra_string (PushApsMessage *message, const gchar *key, const gchar *value)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_MESSAGE(message));
  // clang-format on
  JsonNode *node = json_node_new (JSON_NODE_VALUE);
  json_node_set_string (node, value);
  push_aps_message_add_extra (message, key, node);
  json_node_unref (node);
}

const gchar *
push_aps_message_get_alert (PushApsMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_MESSAGE(message), nullptr);
  // clang-format on
  return message_priv (message)->alert;
}

void
push_aps_message_set_alert (PushApsMessage *message, const gchar *alert)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_MESSAGE(message));
  // clang-format on
  PushApsMessagePrivate *priv = message_priv (message);
  g_free (priv->alert);
  priv->alert = g_strdup (alert);
  drop_json (message);
  g_object_notify_by_pspec (G_OBJECT (message), message_props[MESSAGE_PROP_ALERT]);
}

guint
push_aps_message_get_badge (PushApsMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_MESSAGE(message), 0);
  // clang-format on
  return message_priv (message)->badge;
}

void
push_aps_message_set_badge (PushApsMessage *message, guint badge)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_MESSAGE(message));
  // clang-format on
  PushApsMessagePrivate *priv = message_priv (message);
  priv->badge = badge;
  priv->badge_set = TRUE;
  drop_json (message);
  g_object_notify_by_pspec (G_OBJECT (message), message_props[MESSAGE_PROP_BADGE]);
}

GDateTime *
push_aps_message_get_expires_at (PushApsMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_MESSAGE(message), nullptr);
  // clang-format on
  return message_priv (message)->expires_at;
}

void
push_aps_message_set_expires_at (PushApsMessage *message, GDateTime *expires_at)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_MESSAGE(message));
  // clang-format on
  PushApsMessagePrivate *priv = message_priv (message);
  if (expires_at)
    g_date_time_ref (expires_at);
  g_clear_pointer (&priv->expires_at, g_date_time_unref);
  priv->expires_at = expires_at;
}

const gchar *
push_aps_message_get_sound (PushApsMessage *message)
{
  // clang-format off
  g_return_val_if_fail (PUSH_IS_APS_MESSAGE(message), nullptr);
  // clang-format on
  return message_priv (message)->sound;
}

void
push_aps_message_set_sound (PushApsMessage *message, const gchar *sound)
{
  // clang-format off
  g_return_if_fail (PUSH_IS_APS_MESSAGE(message));
  // clang-format on
  PushApsMessagePrivate *priv = message_priv (message);
  g_free (priv->sound);
  priv->sound = g_strdup (sound);
  drop_json (message);
  g_object_notify_by_pspec (G_OBJECT (message), message_props[MESSAGE_PROP_SOUND]);
}
