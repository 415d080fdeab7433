// MuvexJabberAuth: the legacy jabber:iq:auth login, and its two credential
// forms as authentication handlers.
#include "muvex/muvex-jabber-auth.h"
#include "muvex/muvex-enums.h"
#include "muvex/muvex-stanza.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>

#define TAG(f) (reinterpret_cast<gpointer> (&f))
#define NS_IQ_AUTH "jabber:iq:auth"

namespace {

gboolean
fail (GError **error, MuvexAuthError code, const gchar *message)
{
  g_set_error_literal (error, MUVEX_AUTH_ERROR, code, message);
  return FALSE;
}

GParamFlags
handler_flags (void)
{
  return static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
}

} // namespace

/* The digest form: SHA-1 of stream id and password. */

struct _MuvexJabberAuthDigest {
  GObject parent;
  gchar *session_id;
  gchar *password;
};

typedef GObjectClass MuvexJabberAuthDigestClass;

static void digest_iface_init (gpointer g_iface, gpointer data);

G_DEFINE_TYPE_WITH_CODE (MuvexJabberAuthDigest, muvex_jabber_auth_digest, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (MUVEX_TYPE_AUTH_HANDLER, digest_iface_init))

enum {
  DIGEST_PROP_SESSION_ID = 1,
  DIGEST_PROP_PASSWORD
};

static void
muvex_jabber_auth_digest_init (MuvexJabberAuthDigest *self)
{
  (void) self;
}

static void
digest_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexJabberAuthDigest *self = reinterpret_cast<MuvexJabberAuthDigest *> (object);
  if (id == DIGEST_PROP_SESSION_ID)
    {
      g_free (self->session_id);
      self->session_id = g_value_dup_string (value);
    }
  else if (id == DIGEST_PROP_PASSWORD)
    {
      muvex_free_secret (self->password);
      self->password = g_value_dup_string (value);
    }
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
digest_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexJabberAuthDigest *self = reinterpret_cast<MuvexJabberAuthDigest *> (object);
  if (id == DIGEST_PROP_SESSION_ID)
    g_value_set_string (value, self->session_id);
  else if (id == DIGEST_PROP_PASSWORD)
    g_value_set_string (value, self->password);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
digest_finalize (GObject *object)
{
  MuvexJabberAuthDigest *self = reinterpret_cast<MuvexJabberAuthDigest *> (object);
  g_free (self->session_id);
  muvex_free_secret (self->password);
  G_OBJECT_CLASS (muvex_jabber_auth_digest_parent_class)->finalize (object);
}

static void
muvex_jabber_auth_digest_class_init (MuvexJabberAuthDigestClass *klass)
{
  klass->set_property = digest_set_property;
  klass->get_property = digest_get_property;
  klass->finalize = digest_finalize;
  g_object_class_install_property (klass, DIGEST_PROP_SESSION_ID,
      g_param_spec_string (
          "session-id", "session-id", "The session_id to authenticate with", NULL, handler_flags ()));
  g_object_class_install_property (klass, DIGEST_PROP_PASSWORD,
      g_param_spec_string (
          "password", "password", "The password to authenticate with", NULL, handler_flags ()));
}

static gboolean
digest_initial_response (MuvexAuthHandler *handler, GString **initial_data, GError **error)
{
  MuvexJabberAuthDigest *self = reinterpret_cast<MuvexJabberAuthDigest *> (handler);
  if (self->session_id == NULL || self->password == NULL)
    return fail (error, MUVEX_AUTH_ERROR_NO_CREDENTIALS, "No session-id or password provided");
  GChecksum *sha1 = g_checksum_new (G_CHECKSUM_SHA1);
  g_checksum_update (sha1, reinterpret_cast<const guchar *> (self->session_id), -1);
  g_checksum_update (sha1, reinterpret_cast<const guchar *> (self->password), -1);
  *initial_data = g_string_new (g_checksum_get_string (sha1));
  g_checksum_free (sha1);
  return TRUE;
}

static void
digest_iface_init (gpointer g_iface, gpointer data)
{
  (void) data;
  MuvexAuthHandlerIface *iface = static_cast<MuvexAuthHandlerIface *> (g_iface);
  iface->mechanism = "X-MUVEX-JABBER-DIGEST";
  iface->plain = FALSE;
  iface->initial_response_func = digest_initial_response;
}

MuvexJabberAuthDigest *
muvex_jabber_auth_digest_new (const gchar *session_id, const gchar *password)
{
  return static_cast<MuvexJabberAuthDigest *> (
      g_object_new (MUVEX_TYPE_JABBER_AUTH_DIGEST, "session-id", session_id, "password", password, NULL));
}

/* The plain form: the password itself. */

struct _MuvexJabberAuthPassword {
  GObject parent;
  gchar *password;
};

typedef GObjectClass MuvexJabberAuthPasswordClass;

static void password_iface_init (gpointer g_iface, gpointer data);

G_DEFINE_TYPE_WITH_CODE (MuvexJabberAuthPassword, muvex_jabber_auth_password, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (MUVEX_TYPE_AUTH_HANDLER, password_iface_init))

static void
muvex_jabber_auth_password_init (MuvexJabberAuthPassword *self)
{
  (void) self;
}

static void
password_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexJabberAuthPassword *self = reinterpret_cast<MuvexJabberAuthPassword *> (object);
  if (id == 1)
    {
      muvex_free_secret (self->password);
      self->password = g_value_dup_string (value);
    }
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
password_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == 1)
    g_value_set_string (value, reinterpret_cast<MuvexJabberAuthPassword *> (object)->password);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
password_finalize (GObject *object)
{
  muvex_free_secret (reinterpret_cast<MuvexJabberAuthPassword *> (object)->password);
  G_OBJECT_CLASS (muvex_jabber_auth_password_parent_class)->finalize (object);
}

static void
muvex_jabber_auth_password_class_init (MuvexJabberAuthPasswordClass *klass)
{
  klass->set_property = password_set_property;
  klass->get_property = password_get_property;
  klass->finalize = password_finalize;
  g_object_class_install_property (klass, 1,
      g_param_spec_string (
          "password", "password", "The password to authenticate with", NULL, handler_flags ()));
}

static gboolean
password_initial_response (MuvexAuthHandler *handler, GString **initial_data, GError **error)
{
  MuvexJabberAuthPassword *self = reinterpret_cast<MuvexJabberAuthPassword *> (handler);
  if (self->password == NULL)
    return fail (error, MUVEX_AUTH_ERROR_NO_CREDENTIALS, "No password provided");
  *initial_data = g_string_new (self->password);
  return TRUE;
}

static void
password_iface_init (gpointer g_iface, gpointer data)
{
  (void) data;
  MuvexAuthHandlerIface *iface = static_cast<MuvexAuthHandlerIface *> (g_iface);
  iface->mechanism = "X-MUVEX-JABBER-PASSWORD";
  iface->plain = TRUE;
  iface->initial_response_func = password_initial_response;
}

MuvexJabberAuthPassword *
muvex_jabber_auth_password_new (const gchar *password)
{
  return static_cast<MuvexJabberAuthPassword *> (
      g_object_new (MUVEX_TYPE_JABBER_AUTH_PASSWORD, "password", password, NULL));
}

/* The login itself. */

struct _MuvexJabberAuth {
  GObject parent;
  MuvexXmppConnection *connection;
  gchar *username;
  gchar *resource;
  gchar *password;
  gchar *session_id;
  GCancellable *cancellable;
  GTask *result;
  MuvexAuthRegistry *registry;
  gboolean allow_plain;
  gboolean is_secure;
};

typedef GObjectClass MuvexJabberAuthClass;

enum {
  PROP_SESSION_ID = 1,
  PROP_USERNAME,
  PROP_RESOURCE,
  PROP_PASSWORD,
  PROP_CONNECTION,
  PROP_AUTH_REGISTRY,
};

G_DEFINE_TYPE (MuvexJabberAuth, muvex_jabber_auth, G_TYPE_OBJECT)

static void
muvex_jabber_auth_init (MuvexJabberAuth *self)
{
  (void) self;
}

static void
auth_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (object);
  switch (id)
    {
    case PROP_SESSION_ID:
      g_free (self->session_id);
      self->session_id = g_value_dup_string (value);
      break;
    case PROP_USERNAME:
      g_free (self->username);
      self->username = g_value_dup_string (value);
      break;
    case PROP_RESOURCE:
      g_free (self->resource);
      self->resource = g_value_dup_string (value);
      break;
    case PROP_PASSWORD:
      muvex_free_secret (self->password);
      self->password = g_value_dup_string (value);
      break;
    case PROP_CONNECTION:
      self->connection = MUVEX_XMPP_CONNECTION (g_value_dup_object (value));
      break;
      case PROP_AUTH_REGISTRY: {
        gpointer registry = g_value_dup_object (value);
        self->registry = registry != NULL ? MUVEX_AUTH_REGISTRY (registry) : muvex_auth_registry_new ();
      }
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
auth_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (object);
  switch (id)
    {
    case PROP_SESSION_ID:
      g_value_set_string (value, self->session_id);
      break;
    case PROP_CONNECTION:
      g_value_set_object (value, self->connection);
      break;
    case PROP_AUTH_REGISTRY:
      g_value_set_object (value, self->registry);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
auth_dispose (GObject *object)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (object);
  g_clear_object (&self->connection);
  g_clear_object (&self->registry);
  g_clear_object (&self->cancellable);
  G_OBJECT_CLASS (muvex_jabber_auth_parent_class)->dispose (object);
}

static void
auth_finalize (GObject *object)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (object);
  g_free (self->session_id);
  g_free (self->username);
  g_free (self->resource);
  muvex_free_secret (self->password);
  G_OBJECT_CLASS (muvex_jabber_auth_parent_class)->finalize (object);
}

static void
muvex_jabber_auth_class_init (MuvexJabberAuthClass *klass)
{
  klass->set_property = auth_set_property;
  klass->get_property = auth_get_property;
  klass->dispose = auth_dispose;
  klass->finalize = auth_finalize;

  const GParamFlags wo
      = static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  const GParamFlags co
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (klass, PROP_SESSION_ID,
      g_param_spec_string ("session-id", "session-id", "The XMPP session ID", NULL, handler_flags ()));
  g_object_class_install_property (klass, PROP_USERNAME,
      g_param_spec_string ("username", "username", "The username to authenticate with", NULL, wo));
  g_object_class_install_property (klass, PROP_RESOURCE,
      g_param_spec_string ("resource", "resource", "The XMPP resource to bind to", NULL, wo));
  g_object_class_install_property (klass, PROP_PASSWORD,
      g_param_spec_string ("password", "password", "The password to authenticate with", NULL, wo));
  g_object_class_install_property (klass, PROP_CONNECTION,
      g_param_spec_object (
          "connection", "connection", "The Xmpp connection to user", MUVEX_TYPE_XMPP_CONNECTION, co));
  g_object_class_install_property (klass, PROP_AUTH_REGISTRY,
      g_param_spec_object (
          "auth-registry", "auth-registry", "Authentication Registry", MUVEX_TYPE_AUTH_REGISTRY, co));
}

MuvexJabberAuth *
muvex_jabber_auth_new (const gchar *session_id, const gchar *username, const gchar *resource,
    const gchar *password, MuvexXmppConnection *connection, MuvexAuthRegistry *auth_registry)
{
  return MUVEX_JABBER_AUTH (
      g_object_new (MUVEX_TYPE_JABBER_AUTH, "session-id", session_id, "username", username, "resource",
          resource, "password", password, "connection", connection, "auth-registry", auth_registry, NULL));
}

static void
drop_working_state (MuvexJabberAuth *self)
{
  g_clear_pointer (&self->session_id, g_free);
  g_clear_object (&self->connection);
  g_clear_object (&self->cancellable);
}

static void
auth_fail (MuvexJabberAuth *self, gint code, const gchar *message)
{
  drop_working_state (self);
  GError *error = g_error_new_literal (MUVEX_AUTH_ERROR, code, message);
  muvex_auth_registry_failure (self->registry, error);
  GTask *task = self->result;
  self->result = NULL;
  g_task_return_error (task, error);
  g_object_unref (task);
}

static void
auth_fail_with (MuvexJabberAuth *self, GError *error)
{
  auth_fail (self, error->code, error->message);
  g_error_free (error);
}

static void
auth_succeed (MuvexJabberAuth *self)
{
  drop_working_state (self);
  GTask *task = self->result;
  self->result = NULL;
  g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

static MuvexStanza *
build_query (MuvexJabberAuth *self, MuvexStanzaSubType sub_type, MuvexNode **query)
{
  MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, sub_type, NULL, NULL, 0);
  gchar *id = muvex_xmpp_connection_new_id (self->connection);
  MuvexNode *top = muvex_stanza_get_top_node (iq);
  muvex_node_set_attribute (top, "id", id);
  g_free (id);
  *query = muvex_node_add_child_ns (top, "query", NS_IQ_AUTH);
  return iq;
}

/* The error condition of an IQ error reply, and its message. */
static MuvexXmppError
reply_condition (MuvexStanza *reply, gchar **message)
{
  GError *core = NULL;
  MuvexXmppError condition = MUVEX_XMPP_ERROR_UNDEFINED_CONDITION;
  *message = NULL;
  if (muvex_stanza_extract_errors (reply, NULL, &core, NULL, NULL) && core != NULL)
    {
      condition = static_cast<MuvexXmppError> (core->code);
      *message = g_strdup (core->message);
    }
  g_clear_error (&core);
  if (*message == NULL)
    *message = g_strdup ("");
  return condition;
}

static void
final_success_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (user_data);
  GError *error = NULL;
  if (!muvex_auth_registry_success_finish (MUVEX_AUTH_REGISTRY (source), res, &error))
    auth_fail_with (self, error);
  else
    auth_succeed (self);
  g_object_unref (self);
}

static void
final_reply (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (user_data);
  MuvexStanza *reply = muvex_xmpp_connection_recv_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, NULL);
  GError *error = NULL;
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;

  if (!_muvex_auth_check_reply (reply, &error))
    {
      auth_fail_with (self, error);
      goto out;
    }
  muvex_stanza_get_type_info (reply, &type, &sub_type);
  if (type != MUVEX_STANZA_TYPE_IQ)
    {
      auth_fail (self, MUVEX_AUTH_ERROR_INVALID_REPLY, "Jabber Auth Reply: Response Invalid");
    }
  else if (sub_type == MUVEX_STANZA_SUB_TYPE_RESULT)
    {
      muvex_auth_registry_success_async (self->registry, final_success_done, g_object_ref (self));
    }
  else if (sub_type == MUVEX_STANZA_SUB_TYPE_ERROR)
    {
      gchar *text;
      MuvexXmppError condition = reply_condition (reply, &text);
      gint code = condition == MUVEX_XMPP_ERROR_NOT_AUTHORIZED   ? MUVEX_AUTH_ERROR_NOT_AUTHORIZED
                  : condition == MUVEX_XMPP_ERROR_NOT_ACCEPTABLE ? MUVEX_AUTH_ERROR_NO_CREDENTIALS
                  : condition == MUVEX_XMPP_ERROR_CONFLICT       ? MUVEX_AUTH_ERROR_RESOURCE_CONFLICT
                                                                 : MUVEX_AUTH_ERROR_FAILURE;
      gchar *message = g_strdup_printf ("Authentication failed: %s", text);
      auth_fail (self, code, message);
      g_free (message);
      g_free (text);
    }
  else
    {
      auth_fail (self, MUVEX_AUTH_ERROR_INVALID_REPLY, "Bizarre response to Jabber Auth request");
    }

out:
  if (reply != NULL)
    g_object_unref (reply);
  g_object_unref (self);
}

static void
credentials_sent (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (user_data);
  GError *error = NULL;
  if (!muvex_xmpp_connection_send_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    {
      gchar *message = g_strdup_printf ("Jabber Auth IQ Set: %s", error->message);
      auth_fail (self, error->code, message);
      g_free (message);
      g_error_free (error);
      g_object_unref (self);
      return;
    }
  muvex_xmpp_connection_recv_stanza_async (self->connection, self->cancellable, final_reply, self);
}

static void
start_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (user_data);
  MuvexAuthRegistryStartData *start = NULL;
  GError *error = NULL;
  if (!muvex_auth_registry_start_auth_finish (MUVEX_AUTH_REGISTRY (source), res, &start, &error))
    {
      auth_fail_with (self, error);
      g_object_unref (self);
      return;
    }
  g_assert (start->mechanism != NULL);
  g_assert (start->initial_response != NULL);

  MuvexNode *query;
  MuvexStanza *iq = build_query (self, MUVEX_STANZA_SUB_TYPE_SET, &query);
  muvex_node_add_child_with_content (query, "username", self->username);
  muvex_node_add_child_with_content (query,
      !strcmp (start->mechanism, "X-MUVEX-JABBER-PASSWORD") ? "password" : "digest",
      start->initial_response->str);
  muvex_node_add_child_with_content (query, "resource", self->resource);
  muvex_auth_registry_start_data_free (start);
  muvex_xmpp_connection_send_stanza_async (self->connection, iq, self->cancellable, credentials_sent, self);
  g_object_unref (iq);
}

static void
fields_reply (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (user_data);
  MuvexStanza *reply = muvex_xmpp_connection_recv_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, NULL);
  GError *error = NULL;
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;

  if (!_muvex_auth_check_reply (reply, &error))
    {
      auth_fail_with (self, error);
      goto out;
    }
  muvex_stanza_get_type_info (reply, &type, &sub_type);
  if (type != MUVEX_STANZA_TYPE_IQ)
    {
      auth_fail (self, MUVEX_AUTH_ERROR_FAILURE, "Jabber Auth Init: Response Invalid");
    }
  else if (sub_type == MUVEX_STANZA_SUB_TYPE_ERROR)
    {
      gchar *text;
      MuvexXmppError condition = reply_condition (reply, &text);
      gchar *message = g_strdup_printf ("Jabber Auth: %s %s", muvex_xmpp_error_string (condition), text);
      auth_fail (self,
          condition == MUVEX_XMPP_ERROR_SERVICE_UNAVAILABLE ? MUVEX_AUTH_ERROR_NOT_SUPPORTED
                                                            : MUVEX_AUTH_ERROR_FAILURE,
          message);
      g_free (message);
      g_free (text);
    }
  else if (sub_type != MUVEX_STANZA_SUB_TYPE_RESULT)
    {
      auth_fail (self, MUVEX_AUTH_ERROR_FAILURE, "Bizarre response to Jabber Auth request");
    }
  else
    {
      MuvexNode *query = muvex_node_get_child_ns (muvex_stanza_get_top_node (reply), "query", NS_IQ_AUTH);
      if (query == NULL || muvex_node_get_child (query, "resource") == NULL
          || muvex_node_get_child (query, "username") == NULL)
        {
          /* Without these fields the server offers no usable login. */
          auth_fail (self, MUVEX_AUTH_ERROR_NOT_SUPPORTED, "Jabber Auth: the server offers no login fields");
        }
      else
        {
          GSList *mechanisms = NULL;
          if (muvex_node_get_child (query, "password") != NULL)
            mechanisms = g_slist_append (mechanisms, const_cast<gchar *> ("X-MUVEX-JABBER-PASSWORD"));
          if (muvex_node_get_child (query, "digest") != NULL)
            mechanisms = g_slist_append (mechanisms, const_cast<gchar *> ("X-MUVEX-JABBER-DIGEST"));
          muvex_auth_registry_start_auth_async (self->registry, mechanisms, self->allow_plain,
              self->is_secure, self->username, self->password, NULL, self->session_id, start_done,
              g_object_ref (self));
          g_slist_free (mechanisms);
        }
    }

out:
  if (reply != NULL)
    g_object_unref (reply);
  g_object_unref (self);
}

static void
fields_request_sent (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexJabberAuth *self = MUVEX_JABBER_AUTH (user_data);
  GError *error = NULL;
  if (!muvex_xmpp_connection_send_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    {
      auth_fail_with (self, error);
      g_object_unref (self);
      return;
    }
  muvex_xmpp_connection_recv_stanza_async (self->connection, self->cancellable, fields_reply, self);
}

void
muvex_jabber_auth_authenticate_async (MuvexJabberAuth *auth, gboolean allow_plain, gboolean is_secure,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_JABBER_AUTH (auth));
  g_return_if_fail (auth->result == NULL);
  g_return_if_fail (auth->connection != NULL);

  auth->allow_plain = allow_plain;
  auth->is_secure = is_secure;
  auth->result = g_task_new (auth, NULL, callback, user_data);
  g_task_set_source_tag (auth->result, TAG (muvex_jabber_auth_authenticate_async));
  if (cancellable != NULL)
    auth->cancellable = G_CANCELLABLE (g_object_ref (cancellable));

  MuvexNode *query;
  MuvexStanza *iq = build_query (auth, MUVEX_STANZA_SUB_TYPE_GET, &query);
  muvex_node_add_child_with_content (query, "username", auth->username);
  muvex_xmpp_connection_send_stanza_async (
      auth->connection, iq, auth->cancellable, fields_request_sent, g_object_ref (auth));
  g_object_unref (iq);
}

gboolean
muvex_jabber_auth_authenticate_finish (MuvexJabberAuth *auth, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, auth), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}
