// MuvexSaslAuth: moves a SASL exchange between the server and the
// mechanism the authentication registry chooses.
#include "muvex/muvex-sasl-auth.h"
#include "muvex/muvex-enums.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>

// The function's address serves as a unique pointer for marking tasks, so one macro covers both
// the early-error path and the normal path. The finish function checks just the source object, not
// this tag.
#define TAG(f) (reinterpret_cast<gpointer> (&f))

// While an exchange runs, exactly one step is pending: a registry call or a read or send that the
// exchange waits on. That step's callback holds a reference to this object through its user data.
struct _MuvexSaslAuth {
  GObject parent;
  MuvexXmppConnection *connection;
  gchar *username;
  gchar *password;
  gchar *server;
  GCancellable *cancellable;
  // Non-NULL only while an exchange runs. The task references this object as its source and the
  // object holds the task, a cycle that auth_succeed or auth_fail breaks; so neither dispose nor
  // finalize has to deal with it.
  GTask *result;
  MuvexAuthRegistry *registry;
};

// No class members are added, so the plain GObject class structure is enough for G_DEFINE_TYPE.
typedef GObjectClass MuvexSaslAuthClass;

// Numbering starts at 1 because GObject reserves property id 0.
enum {
  PROP_SERVER = 1,
  PROP_USERNAME,
  PROP_PASSWORD,
  PROP_CONNECTION,
  PROP_AUTH_REGISTRY,
};

G_DEFINE_TYPE (MuvexSaslAuth, muvex_sasl_auth, G_TYPE_OBJECT)

static void
muvex_sasl_auth_init (MuvexSaslAuth *self)
{
  (void) self;
}

// GObject also calls this during construction, with the NULL default for each property the caller
// left out. The string properties can be set again later, which is why their old value is released
// first.
static void
set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (object);
  switch (property_id)
    {
    case PROP_SERVER:
      g_free (self->server);
      self->server = g_value_dup_string (value);
      break;
    case PROP_USERNAME:
      g_free (self->username);
      self->username = g_value_dup_string (value);
      break;
    case PROP_PASSWORD:
      muvex_free_secret (self->password);
      self->password = g_value_dup_string (value);
      break;
    case PROP_CONNECTION:
      // Construct-only, so there is never an earlier reference to release. The duplicate is owned
      // here and dropped by drop_working_state or dispose.
      self->connection = MUVEX_XMPP_CONNECTION (g_value_dup_object (value));
      break;
      case PROP_AUTH_REGISTRY: {
        gpointer registry = g_value_dup_object (value);
        // A NULL registry is replaced by a new one, so the exchange code can use self->registry
        // without testing it. Either way the object owns one reference.
        self->registry = registry != NULL ? MUVEX_AUTH_REGISTRY (registry) : muvex_auth_registry_new ();
      }
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

// Username and password have no case because they are installed write-only; GObject refuses to
// read them before it gets here.
static void
get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (object);
  switch (property_id)
    {
    case PROP_SERVER:
      g_value_set_string (value, self->server);
      break;
    case PROP_CONNECTION:
      g_value_set_object (value, self->connection);
      break;
    case PROP_AUTH_REGISTRY:
      g_value_set_object (value, self->registry);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
    }
}

// Dispose can run more than once, so each pointer is cleared along with its reference. The strings
// wait for finalize, which runs once.
static void
dispose (GObject *object)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (object);
  g_clear_object (&self->connection);
  g_clear_object (&self->registry);
  g_clear_object (&self->cancellable);
  G_OBJECT_CLASS (muvex_sasl_auth_parent_class)->dispose (object);
}

static void
finalize (GObject *object)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (object);
  g_free (self->server);
  g_free (self->username);
  muvex_free_secret (self->password);
  G_OBJECT_CLASS (muvex_sasl_auth_parent_class)->finalize (object);
}

static void
muvex_sasl_auth_class_init (MuvexSaslAuthClass *klass)
{
  klass->set_property = set_property;
  klass->get_property = get_property;
  klass->dispose = dispose;
  klass->finalize = finalize;

  const GParamFlags rw
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  const GParamFlags wo
      = static_cast<GParamFlags> (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  // Construct-only: the value can be read at any time but written just once, at creation. The
  // static-strings flag in all three sets means names and descriptions are not copied, so they
  // must be literals.
  const GParamFlags ro
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (
      klass, PROP_SERVER, g_param_spec_string ("server", "server", "The name of the server", NULL, rw));
  g_object_class_install_property (klass, PROP_USERNAME,
      g_param_spec_string ("username", "username", "The username to authenticate with", NULL, wo));
  g_object_class_install_property (klass, PROP_PASSWORD,
      g_param_spec_string ("password", "password", "The password to authenticate with", NULL, wo));
  g_object_class_install_property (klass, PROP_CONNECTION,
      g_param_spec_object (
          "connection", "connection", "The Xmpp connection to user", MUVEX_TYPE_XMPP_CONNECTION, ro));
  g_object_class_install_property (klass, PROP_AUTH_REGISTRY,
      g_param_spec_object (
          "auth-registry", "auth-registry", "Authentication Registry", MUVEX_TYPE_AUTH_REGISTRY, ro));
}

// auth_registry may be NULL, in which case set_property supplies a new registry.
MuvexSaslAuth *
muvex_sasl_auth_new (const gchar *server, const gchar *username, const gchar *password,
    MuvexXmppConnection *connection, MuvexAuthRegistry *auth_registry)
{
  return MUVEX_SASL_AUTH (g_object_new (MUVEX_TYPE_SASL_AUTH, "server", server, "username", username,
      "password", password, "connection", connection, "auth-registry", auth_registry, NULL));
}

// Runs at the end of an exchange, whether it succeeded or failed. The connection is construct-only
// and cannot be put back, so a further exchange needs a new object. The registry stays, because
// auth_fail still has to notify it.
static void
drop_working_state (MuvexSaslAuth *self)
{
  g_clear_pointer (&self->server, g_free);
  g_clear_object (&self->connection);
  g_clear_object (&self->cancellable);
}

static void
auth_succeed (MuvexSaslAuth *self)
{
  drop_working_state (self);
  // The field is emptied before the task returns, since the caller's callback may run inside that
  // call and should find no exchange in progress. Callers of this function hold their own
  // reference, so self outlives the task's.
  GTask *task = self->result;
  self->result = NULL;
  g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

/* Ends the exchange with an error of the authentication domain. */
static void
auth_fail (MuvexSaslAuth *self, gint code, const gchar *message)
{
  drop_working_state (self);
  GError *error = g_error_new_literal (MUVEX_AUTH_ERROR, code, message);
  // The registry must see the error before g_task_return_error, which takes ownership of it;
  // afterwards the pointer may no longer be valid.
  muvex_auth_registry_failure (self->registry, error);
  GTask *task = self->result;
  self->result = NULL;
  g_task_return_error (task, error);
  g_object_unref (task);
}

// Takes ownership of error. auth_fail copies the message into a new error, so the one passed in
// can be freed afterwards.
static void
auth_fail_with (MuvexSaslAuth *self, GError *error)
{
  auth_fail (self, error->code, error->message);
  g_error_free (error);
}

static void read_next (MuvexSaslAuth *self, GCancellable *cancellable);

// Returns a new string in every case: an element without text gives an empty one, not NULL. The
// decoded length is carried along because SASL data may contain zero bytes. For example, "aGk="
// becomes "hi" with length 2.
static GString *
decode_text (MuvexNode *node)
{
  if (node->content == NULL || node->content[0] == '\0')
    return g_string_new (NULL);
  gsize len;
  guchar *bytes = g_base64_decode (node->content, &len);
  GString *out = g_string_new_len (reinterpret_cast<gchar *> (bytes), len);
  g_free (bytes);
  return out;
}

// With nothing to send the node is left without content, so an empty response goes out as a bare
// element.
static void
set_base64_content (MuvexNode *node, const GString *data)
{
  if (data == NULL || data->len == 0)
    return;
  gchar *text = g_base64_encode (reinterpret_cast<const guchar *> (data->str), data->len);
  muvex_node_set_content (node, text);
  g_free (text);
}

static void
response_sent (GObject *source, GAsyncResult *res, gpointer user_data)
{
  (void) user_data;
  /* A failed send shows as a failed read of the reply. */
  muvex_xmpp_connection_send_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, NULL);
}

// Answers one challenge and starts the next read, which leads back to stanza_received. This loop
// goes on until the server sends something other than a challenge or a step fails.
static void
challenge_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (user_data);
  GString *response = NULL;
  GError *error = NULL;
  if (!muvex_auth_registry_challenge_finish (MUVEX_AUTH_REGISTRY (source), res, &response, &error))
    {
      auth_fail_with (self, error);
    }
  else
    {
      MuvexStanza *stanza = muvex_stanza_new ("response", MUVEX_NS_SASL);
      set_base64_content (muvex_stanza_get_top_node (stanza), response);
      // The read below starts without waiting for this send to finish. response_sent never touches
      // self, so it is given no reference.
      muvex_xmpp_connection_send_stanza_async (self->connection, stanza, NULL, response_sent, NULL);
      g_object_unref (stanza);
      read_next (self, NULL);
    }
  muvex_g_string_free (response);
  g_object_unref (self);
}

// The server's success is not enough by itself: the registry has the last word, and its refusal
// turns the exchange into a failure.
static void
success_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (user_data);
  GError *error = NULL;
  if (!muvex_auth_registry_success_finish (MUVEX_AUTH_REGISTRY (source), res, &error))
    auth_fail_with (self, error);
  else
    auth_succeed (self);
  g_object_unref (self);
}

// Handles data that arrived inside the success element. It was passed to the mechanism as a last
// challenge, and since the server has already finished, the mechanism may only answer with
// nothing.
static void
final_data_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (user_data);
  GString *response = NULL;
  GError *error = NULL;
  if (!muvex_auth_registry_challenge_finish (MUVEX_AUTH_REGISTRY (source), res, &response, &error))
    {
      auth_fail_with (self, error);
      g_object_unref (self);
      return;
    }
  if (response != NULL && response->len > 0)
    {
      auth_fail (self, MUVEX_AUTH_ERROR_INVALID_REPLY,
          "Got success from the server while we still had more data to "
          "send");
      muvex_g_string_free (response);
      g_object_unref (self);
      return;
    }
  muvex_g_string_free (response);
  /* The reference moves on to the success step. */
  muvex_auth_registry_success_async (self->registry, success_done, self);
}

// Central dispatch for each reply. Every branch either starts exactly one further step, with a
// fresh reference for its callback, or ends the exchange; the reference that came with this call
// is dropped at the end.
static void
stanza_received (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (user_data);
  MuvexStanza *stanza = muvex_xmpp_connection_recv_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, NULL);
  GError *error = NULL;

  // The read's own error is discarded, so a failed read has to be caught here, before the stanza
  // is used below.
  if (!_muvex_auth_check_reply (stanza, &error))
    {
      auth_fail_with (self, error);
      goto out;
    }
  // Reads that follow a challenge are started without a cancellable, so cancellation is also
  // looked for whenever a stanza arrives.
  if (self->cancellable != NULL && g_cancellable_is_cancelled (self->cancellable))
    {
      auth_fail (self, MUVEX_AUTH_ERROR_CONNRESET, "Disconnected");
      goto out;
    }

  {
    // The enclosing braces matter: C++ does not let the gotos above jump past an initialised
    // variable that is still in scope at the label.
    MuvexNode *top = muvex_stanza_get_top_node (stanza);
    if (muvex_strdiff (muvex_node_get_ns (top), MUVEX_NS_SASL))
      {
        gchar *message = g_strdup_printf ("Server sent a reply not in the %s namespace", MUVEX_NS_SASL);
        auth_fail (self, MUVEX_AUTH_ERROR_INVALID_REPLY, message);
        g_free (message);
      }
    else if (!strcmp (top->name, "challenge"))
      {
        GString *data = decode_text (top);
        muvex_auth_registry_challenge_async (self->registry, data, challenge_done, g_object_ref (self));
        // Freed as soon as the call returns, so the registry cannot count on this string during
        // the asynchronous part.
        muvex_g_string_free (data);
      }
    else if (!strcmp (top->name, "success"))
      {
        // A bare success goes straight to the registry's final check. One carrying "aGk=" first
        // hands "hi" to the mechanism, and final_data_done then continues to the same check.
        if (top->content == NULL || top->content[0] == '\0')
          {
            muvex_auth_registry_success_async (self->registry, success_done, g_object_ref (self));
          }
        else
          {
            GString *data = decode_text (top);
            muvex_auth_registry_challenge_async (self->registry, data, final_data_done, g_object_ref (self));
            muvex_g_string_free (data);
          }
      }
    else if (!strcmp (top->name, "failure"))
      {
        // The name of the first child is the reason: a failure containing a not-authorized element
        // gives "Authentication failed: not-authorized".
        MuvexNode *reason = muvex_node_get_first_child (top);
        gchar *message
            = g_strdup_printf ("Authentication failed: %s", reason != NULL ? reason->name : "Unknown reason");
        auth_fail (self, MUVEX_AUTH_ERROR_FAILURE, message);
        g_free (message);
      }
    else
      {
        gchar *message = g_strdup_printf ("Server sent an invalid reply (%s)", top->name);
        auth_fail (self, MUVEX_AUTH_ERROR_INVALID_REPLY, message);
        g_free (message);
      }
  }

out:
  if (stanza != NULL)
    g_object_unref (stanza);
  g_object_unref (self);
}

// Takes its own reference for stanza_received, so callers still have to drop theirs.
static void
read_next (MuvexSaslAuth *self, GCancellable *cancellable)
{
  muvex_xmpp_connection_recv_stanza_async (
      self->connection, cancellable, stanza_received, g_object_ref (self));
}

static void
auth_sent (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (user_data);
  GError *error = NULL;
  if (!muvex_xmpp_connection_send_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    auth_fail_with (self, error);
  else
    read_next (self, self->cancellable);
  g_object_unref (self);
}

// Receives the mechanism the registry chose and opens the exchange with the auth stanza.
static void
start_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexSaslAuth *self = MUVEX_SASL_AUTH (user_data);
  MuvexAuthRegistryStartData *start = NULL;
  GError *error = NULL;
  if (!muvex_auth_registry_start_auth_finish (MUVEX_AUTH_REGISTRY (source), res, &start, &error))
    {
      auth_fail_with (self, error);
      g_object_unref (self);
      return;
    }

  MuvexStanza *stanza = muvex_stanza_new ("auth", MUVEX_NS_SASL);
  MuvexNode *top = muvex_stanza_get_top_node (stanza);
  muvex_node_set_attribute_ns (top, "client-uses-full-bind-result", "true", MUVEX_NS_GOOGLE_AUTH);
  set_base64_content (top, start->initial_response);
  muvex_node_set_attribute (top, "mechanism", start->mechanism);
  // Must come after both the initial response and the mechanism name have been put into the
  // stanza, as they belong to this structure.
  muvex_auth_registry_start_data_free (start);
  /* The reference moves on to the send step. */
  muvex_xmpp_connection_send_stanza_async (self->connection, stanza, self->cancellable, auth_sent, self);
  g_object_unref (stanza);
}

// Starts an exchange. The checks below return without ever calling the callback, so a second call
// while one is running gets no answer.
void
muvex_sasl_auth_authenticate_async (MuvexSaslAuth *sasl, MuvexStanza *features, gboolean allow_plain,
    gboolean is_secure, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_SASL_AUTH (sasl));
  g_return_if_fail (features != NULL);
  g_return_if_fail (sasl->result == NULL);

  GSList *mechanisms = NULL;
  MuvexNode *list
      = muvex_node_get_child_ns (muvex_stanza_get_top_node (features), "mechanisms", MUVEX_NS_SASL);
  if (list != NULL)
    {
      MuvexNodeIter iter;
      MuvexNode *child;
      muvex_node_iter_init (&iter, list, "mechanism", NULL);
      /* Gathered in reverse and turned round: the server may offer very
       * many, and appending each anew would be quadratic. */
      while (muvex_node_iter_next (&iter, &child))
        mechanisms = g_slist_prepend (mechanisms, g_strdup (child->content != NULL ? child->content : ""));
      mechanisms = g_slist_reverse (mechanisms);
    }

  // Covers both a missing mechanisms element and an empty one. Nothing has been stored in the
  // object yet, so it remains usable, and the callback still receives a result that the finish
  // function accepts.
  if (mechanisms == NULL)
    {
      g_task_report_new_error (sasl, callback, user_data, TAG (muvex_sasl_auth_authenticate_async),
          MUVEX_AUTH_ERROR, MUVEX_AUTH_ERROR_NOT_SUPPORTED, "Server doesn't have any sasl mechanisms");
      return;
    }

  // The task gets no cancellable of its own; otherwise GTask would replace the result with its
  // generic cancelled error once the caller cancelled.
  sasl->result = g_task_new (sasl, NULL, callback, user_data);
  g_task_set_source_tag (sasl->result, TAG (muvex_sasl_auth_authenticate_async));
  if (cancellable != NULL)
    sasl->cancellable = G_CANCELLABLE (g_object_ref (cancellable));

  muvex_auth_registry_start_auth_async (sasl->registry, mechanisms, allow_plain, is_secure, sasl->username,
      sasl->password, sasl->server, NULL, start_done, g_object_ref (sasl));
  g_slist_free_full (mechanisms, g_free);
}

// Returns TRUE only if the registry accepted the server's success. The result is moved out of the
// task, error included, so call this once per exchange.
gboolean
muvex_sasl_auth_authenticate_finish (MuvexSaslAuth *sasl, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, sasl), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}
