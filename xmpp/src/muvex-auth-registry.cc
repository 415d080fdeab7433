// MuvexAuthHandler and MuvexAuthRegistry: the mechanism interface and the
// choice of a mechanism for the list a server offers.
#include "muvex/muvex-auth-registry.h"
#include "muvex/muvex-enums.h"
#include "muvex/muvex-jabber-auth.h"
#include "muvex/muvex-sasl-mechanisms.h"
#include "muvex/muvex-enumtypes.h"
#include "muvex/muvex-stanza.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>

// Picks a login mechanism from the list a server offers and drives it through start, challenges
// and success. The public calls check the instance and dispatch through the class, so a subclass
// can replace a step; the default steps do their work at once and report through a GTask that the
// matching finish call unpacks. Starting selects a handler and stores it in the registry, and the
// challenge and success steps then talk to that stored handler, so a start that found a mechanism
// must come first. Handlers are reached through an interface whose optional hooks have fallbacks
// here.
#define TAG(f) (reinterpret_cast<gpointer> (&f))

// The quark keeps a pointer to the string instead of a copy, so the argument has to be a literal
// or otherwise live as long as the process.
GQuark
muvex_auth_error_quark (void)
{
  return g_quark_from_static_string ("muvex_auth_error");
}

// G_DEFINE_INTERFACE builds the vtable type's name by adding Interface to the type name, while the
// struct's name ends in Iface. The macro below does not compile without this alias.
typedef MuvexAuthHandlerIface MuvexAuthHandlerInterface;

// The G_TYPE_OBJECT prerequisite means that every implementer is a GObject, which the registry
// relies on when it refs and unrefs handlers.
G_DEFINE_INTERFACE (MuvexAuthHandler, muvex_auth_handler, G_TYPE_OBJECT)

static void
muvex_auth_handler_default_init (MuvexAuthHandlerIface *iface)
{
  (void) iface;
}

// The name is read from the interface vtable, so it belongs to the implementing class rather than
// to one instance. The caller must not free it.
const gchar *
muvex_auth_handler_get_mechanism (MuvexAuthHandler *handler)
{
  g_return_val_if_fail (MUVEX_IS_AUTH_HANDLER (handler), NULL);
  return MUVEX_AUTH_HANDLER_GET_IFACE (handler)->mechanism;
}

// Tells whether the mechanism reveals the password; select_handler skips such handlers unless the
// caller allows them.
gboolean
muvex_auth_handler_is_plain (MuvexAuthHandler *handler)
{
  g_return_val_if_fail (MUVEX_IS_AUTH_HANDLER (handler), FALSE);
  return MUVEX_AUTH_HANDLER_GET_IFACE (handler)->plain;
}

// A mechanism without the hook succeeds with *initial_data left NULL, meaning it has nothing to
// send first. The output is cleared before the hook runs, so a hook that leaves it alone gives the
// same result.
gboolean
muvex_auth_handler_get_initial_response (MuvexAuthHandler *handler, GString **initial_data, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_AUTH_HANDLER (handler), FALSE);
  g_return_val_if_fail (initial_data != NULL, FALSE);
  *initial_data = NULL;
  MuvexAuthHandlerIface *iface = MUVEX_AUTH_HANDLER_GET_IFACE (handler);
  if (iface->initial_response_func == NULL)
    return TRUE;
  return iface->initial_response_func (handler, initial_data, error);
}

// Unlike the other two hooks, a missing one is a failure here: a mechanism that takes no
// challenges cannot answer one, so the exchange ends with INVALID_REPLY. TRUE with *response still
// NULL means the challenge was accepted and there is no response data.
gboolean
muvex_auth_handler_handle_auth_data (
    MuvexAuthHandler *handler, const GString *data, GString **response, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_AUTH_HANDLER (handler), FALSE);
  g_return_val_if_fail (response != NULL, FALSE);
  *response = NULL;
  MuvexAuthHandlerIface *iface = MUVEX_AUTH_HANDLER_GET_IFACE (handler);
  if (iface->auth_data_func == NULL)
    {
      g_set_error (error, MUVEX_AUTH_ERROR, MUVEX_AUTH_ERROR_INVALID_REPLY,
          "Server send a challenge, but the mechanism didn't expect any");
      return FALSE;
    }
  return iface->auth_data_func (handler, data, response, error);
}

// Gives the mechanism a last say after the server reports success: its hook can still fail the
// login. Without a hook the server's word is accepted.
gboolean
muvex_auth_handler_handle_success (MuvexAuthHandler *handler, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_AUTH_HANDLER (handler), FALSE);
  MuvexAuthHandlerIface *iface = MUVEX_AUTH_HANDLER_GET_IFACE (handler);
  if (iface->success_func == NULL)
    return TRUE;
  return iface->success_func (handler, error);
}

// State of one login. handler is the mechanism in use, NULL until a start selects one; handlers
// lists the custom ones in the order they were added. The registry owns a reference on each.
struct _MuvexAuthRegistryPrivate {
  gboolean dispose_has_run;
  MuvexAuthHandler *handler;
  GSList *handlers;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexAuthRegistry, muvex_auth_registry, G_TYPE_OBJECT)

static void
muvex_auth_registry_init (MuvexAuthRegistry *self)
{
  self->priv = static_cast<MuvexAuthRegistryPrivate *> (muvex_auth_registry_get_instance_private (self));
}

// GObject may run dispose more than once, so the flag keeps the references from being dropped
// twice. The parent's dispose is chained to on each run.
static void
muvex_auth_registry_dispose (GObject *object)
{
  MuvexAuthRegistry *self = MUVEX_AUTH_REGISTRY (object);
  MuvexAuthRegistryPrivate *priv = self->priv;

  if (!priv->dispose_has_run)
    {
      priv->dispose_has_run = TRUE;
      g_clear_object (&priv->handler);
      g_slist_free_full (priv->handlers, g_object_unref);
      priv->handlers = NULL;
    }
  G_OBJECT_CLASS (muvex_auth_registry_parent_class)->dispose (object);
}

// Installs the default steps, which a subclass may replace in its own class_init. The start,
// challenge and success slots are called without a NULL check and must stay filled; failure_func
// may be NULL because muvex_auth_registry_failure tests it.
static void
muvex_auth_registry_class_init (MuvexAuthRegistryClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = muvex_auth_registry_dispose;
  klass->start_auth_async_func = muvex_auth_registry_start_auth_async_func;
  klass->start_auth_finish_func = muvex_auth_registry_start_auth_finish_func;
  klass->challenge_async_func = muvex_auth_registry_challenge_async_func;
  klass->challenge_finish_func = muvex_auth_registry_challenge_finish_func;
  klass->success_async_func = muvex_auth_registry_success_async_func;
  klass->success_finish_func = muvex_auth_registry_success_finish_func;
  klass->failure_func = NULL;
}

MuvexAuthRegistry *
muvex_auth_registry_new (void)
{
  return MUVEX_AUTH_REGISTRY (g_object_new (MUVEX_TYPE_AUTH_REGISTRY, NULL));
}

// Takes its own reference, so the caller keeps the one it has. Appending makes the order of calls
// the order of preference: of two handlers that both match, the one added first wins.
void
muvex_auth_registry_add_handler (MuvexAuthRegistry *self, MuvexAuthHandler *handler)
{
  g_return_if_fail (MUVEX_IS_AUTH_REGISTRY (self));
  g_return_if_fail (MUVEX_IS_AUTH_HANDLER (handler));
  self->priv->handlers = g_slist_append (self->priv->handlers, g_object_ref (handler));
}

// muvex_strdiff is true for strings that differ, hence the negation. An empty (NULL) list offers
// nothing and gives FALSE.
static gboolean
offered (const GSList *mechanisms, const gchar *name)
{
  for (const GSList *l = mechanisms; l != NULL; l = l->next)
    if (!muvex_strdiff (static_cast<const gchar *> (l->data), name))
      return TRUE;
  return FALSE;
}

/* Picks the handler for the offered mechanisms: custom handlers first, then
 * the built-in ones by fixed preference, those revealing the password last
 * and only when allowed.  Without an out pointer nothing is created. */
static gboolean
select_handler (MuvexAuthRegistry *self, const GSList *mechanisms, gboolean allow_plain,
    const gchar *username, const gchar *password, const gchar *server, const gchar *session_id,
    MuvexAuthHandler **out)
{
  if (out != NULL)
    *out = NULL;

  // The order of preference is the registry's, not the server's: each handler is looked up in the
  // offered list, so the order of that list does not matter.
  for (GSList *l = self->priv->handlers; l != NULL; l = l->next)
    {
      MuvexAuthHandler *handler = MUVEX_AUTH_HANDLER (l->data);
      if (!allow_plain && muvex_auth_handler_is_plain (handler))
        continue;
      if (offered (mechanisms, muvex_auth_handler_get_mechanism (handler)))
        {
          // The list keeps its reference and the caller gets another. A custom handler is
          // therefore the same object in each login that selects it, whereas the built-in ones are
          // created afresh.
          if (out != NULL)
            *out = MUVEX_AUTH_HANDLER (g_object_ref (handler));
          return TRUE;
        }
    }

  enum {
    SCRAM,
    DIGEST_MD5,
    JABBER_DIGEST,
    PLAIN,
    JABBER_PASSWORD
  };
  // The row order is the preference. If the server offers PLAIN and DIGEST-MD5, the DIGEST-MD5 row
  // is reached first and chosen, even with allow_plain set. If it offers just PLAIN and
  // allow_plain is FALSE, that row is skipped and nothing matches. A new row needs a kind and a
  // case in the switch below, or it falls into the default.
  static const struct {
    const gchar *name;
    int kind;
    gboolean plain;
  } builtins[] = {
    { "SCRAM-SHA-1", SCRAM, FALSE },
    { "DIGEST-MD5", DIGEST_MD5, FALSE },
    { "X-MUVEX-JABBER-DIGEST", JABBER_DIGEST, FALSE },
    { "PLAIN", PLAIN, TRUE },
    { "X-MUVEX-JABBER-PASSWORD", JABBER_PASSWORD, TRUE },
  };

  for (const auto &b : builtins)
    {
      if (b.plain && !allow_plain)
        continue;
      if (!offered (mechanisms, b.name))
        continue;
      // A pure query stops here, before any constructor sees the credentials, which are NULL in
      // that case.
      if (out == NULL)
        return TRUE;
      gpointer handler = NULL;
      switch (b.kind)
        {
        case SCRAM:
          handler = muvex_sasl_scram_new (server, username, password);
          break;
        case DIGEST_MD5:
          handler = muvex_sasl_digest_md5_new (server, username, password);
          break;
        case JABBER_DIGEST:
          // This mechanism is built from the session id and not from the server or user name, so
          // session_id matters just for this row.
          handler = muvex_jabber_auth_digest_new (session_id, password);
          break;
        case PLAIN:
          handler = muvex_sasl_plain_new (username, password);
          break;
        // Stands for JABBER_PASSWORD, the one kind without its own case.
        default:
          handler = muvex_jabber_auth_password_new (password);
          break;
        }
      *out = MUVEX_AUTH_HANDLER (handler);
      return TRUE;
    }
  return FALSE;
}

// Runs the same selection as a real start but without an out pointer, so both agree on what is
// usable and no handler is created or stored.
gboolean
muvex_auth_registry_supports_one_of (MuvexAuthRegistry *self, const GSList *mechanisms, gboolean allow_plain)
{
  g_return_val_if_fail (MUVEX_IS_AUTH_REGISTRY (self), FALSE);
  return select_handler (self, mechanisms, allow_plain, NULL, NULL, NULL, NULL, NULL);
}

// Adapts the typed free function to GDestroyNotify. GTask calls it if the result is dropped
// without a finish call having taken it.
static void
start_data_destroy (gpointer data)
{
  muvex_auth_registry_start_data_free (static_cast<MuvexAuthRegistryStartData *> (data));
}

static void
g_string_destroy (gpointer data)
{
  muvex_g_string_free (static_cast<GString *> (data));
}

// Selection and the initial response are computed before this returns; the task carries the
// outcome to the callback. A handler that is chosen stays in priv->handler for the later steps.
void
muvex_auth_registry_start_auth_async_func (MuvexAuthRegistry *self, const GSList *mechanisms,
    gboolean allow_plain, gboolean is_secure, const gchar *username, const gchar *password,
    const gchar *server, const gchar *session_id, GAsyncReadyCallback callback, gpointer user_data)
{
  MuvexAuthRegistryPrivate *priv = self->priv;
  (void) is_secure;

  /* A registry serves one login, but a redirected login authenticates a
   * second time with it: the earlier mechanism is done with by then. */
  g_clear_object (&priv->handler);

  GTask *task = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (task, TAG (muvex_auth_registry_start_auth_async));

  // select_handler sets the slot to NULL before it looks for a match, without releasing what was
  // there, so the old handler has to be cleared first. When nothing matches the slot stays NULL.
  if (!select_handler (self, mechanisms, allow_plain, username, password, server, session_id, &priv->handler))
    {
      g_task_return_new_error (
          task, MUVEX_AUTH_ERROR, MUVEX_AUTH_ERROR_NO_SUPPORTED_MECHANISMS, "No supported mechanisms found");
      g_object_unref (task);
      return;
    }

  GString *initial = NULL;
  GError *error = NULL;
  if (!muvex_auth_handler_get_initial_response (priv->handler, &initial, &error))
    {
      // The task takes ownership of the error, so it is not freed here.
      g_task_return_error (task, error);
    }
  else
    {
      MuvexAuthRegistryStartData *data
          = muvex_auth_registry_start_data_new (muvex_auth_handler_get_mechanism (priv->handler), initial);
      // The start data holds its own copy of the response, so the original is released. It is NULL
      // if the mechanism had none.
      muvex_g_string_free (initial);
      g_task_return_pointer (task, data, start_data_destroy);
    }
  g_object_unref (task);
}

// On success the start data passes to the caller, who frees it with
// muvex_auth_registry_start_data_free; with a NULL start_data it is freed here instead. On failure
// *start_data is left untouched.
gboolean
muvex_auth_registry_start_auth_finish_func (
    MuvexAuthRegistry *self, GAsyncResult *result, MuvexAuthRegistryStartData **start_data, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  GTask *task = G_TASK (result);
  if (g_task_had_error (task))
    {
      g_task_propagate_pointer (task, error);
      return FALSE;
    }
  MuvexAuthRegistryStartData *data
      = static_cast<MuvexAuthRegistryStartData *> (g_task_propagate_pointer (task, error));
  if (start_data != NULL)
    *start_data = data;
  else
    muvex_auth_registry_start_data_free (data);
  return TRUE;
}

// Requires a handler stored by an earlier start. Without one the guard returns before a task
// exists, so the callback does not run.
void
muvex_auth_registry_challenge_async_func (
    MuvexAuthRegistry *self, const GString *challenge_data, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (self->priv->handler != NULL);
  GTask *task = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (task, TAG (muvex_auth_registry_challenge_async));

  GString *response = NULL;
  GError *error = NULL;
  if (!muvex_auth_handler_handle_auth_data (self->priv->handler, challenge_data, &response, &error))
    g_task_return_error (task, error);
  else
    g_task_return_pointer (task, response, g_string_destroy);
  g_object_unref (task);
}

gboolean
muvex_auth_registry_challenge_finish_func (
    MuvexAuthRegistry *self, GAsyncResult *result, GString **response, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  GTask *task = G_TASK (result);
  // A NULL pointer is a valid success here, meaning no response data, so failure has to be told
  // from the task's error state and not from the propagated pointer.
  if (g_task_had_error (task))
    {
      g_task_propagate_pointer (task, error);
      return FALSE;
    }
  GString *data = static_cast<GString *> (g_task_propagate_pointer (task, error));
  // The response string now belongs to the caller, or is freed here if the caller did not ask for
  // it.
  if (response != NULL)
    *response = data;
  else
    muvex_g_string_free (data);
  return TRUE;
}

// Needs a stored handler, as the challenge step does. The handler may still turn the server's
// success into an error, so the login counts as done when the finish call returns TRUE.
void
muvex_auth_registry_success_async_func (
    MuvexAuthRegistry *self, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (self->priv->handler != NULL);
  GTask *task = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (task, TAG (muvex_auth_registry_success_async));
  GError *error = NULL;
  if (!muvex_auth_handler_handle_success (self->priv->handler, &error))
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

gboolean
muvex_auth_registry_success_finish_func (MuvexAuthRegistry *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

// The default implementation reads self->priv without a check of its own, so the instance is
// verified here before the class slot is called. The same holds for the challenge and success
// wrappers below.
void
muvex_auth_registry_start_auth_async (MuvexAuthRegistry *self, const GSList *mechanisms, gboolean allow_plain,
    gboolean is_secure, const gchar *username, const gchar *password, const gchar *server,
    const gchar *session_id, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_AUTH_REGISTRY (self));
  MUVEX_AUTH_REGISTRY_GET_CLASS (self)->start_auth_async_func (
      self, mechanisms, allow_plain, is_secure, username, password, server, session_id, callback, user_data);
}

// Goes through the class as well, so a subclass that replaces an async step with a different kind
// of result must replace its finish step too.
gboolean
muvex_auth_registry_start_auth_finish (
    MuvexAuthRegistry *self, GAsyncResult *result, MuvexAuthRegistryStartData **start_data, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_AUTH_REGISTRY (self), FALSE);
  return MUVEX_AUTH_REGISTRY_GET_CLASS (self)->start_auth_finish_func (self, result, start_data, error);
}

void
muvex_auth_registry_challenge_async (
    MuvexAuthRegistry *self, const GString *challenge_data, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_AUTH_REGISTRY (self));
  MUVEX_AUTH_REGISTRY_GET_CLASS (self)->challenge_async_func (self, challenge_data, callback, user_data);
}

gboolean
muvex_auth_registry_challenge_finish (
    MuvexAuthRegistry *self, GAsyncResult *result, GString **response, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_AUTH_REGISTRY (self), FALSE);
  return MUVEX_AUTH_REGISTRY_GET_CLASS (self)->challenge_finish_func (self, result, response, error);
}

void
muvex_auth_registry_success_async (MuvexAuthRegistry *self, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_AUTH_REGISTRY (self));
  MUVEX_AUTH_REGISTRY_GET_CLASS (self)->success_async_func (self, callback, user_data);
}

gboolean
muvex_auth_registry_success_finish (MuvexAuthRegistry *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_AUTH_REGISTRY (self), FALSE);
  return MUVEX_AUTH_REGISTRY_GET_CLASS (self)->success_finish_func (self, result, error);
}

// A notification with no result: it does nothing unless a subclass set failure_func. The error is
// not freed here.
void
muvex_auth_registry_failure (MuvexAuthRegistry *self, GError *error)
{
  g_return_if_fail (MUVEX_IS_AUTH_REGISTRY (self));
  MuvexAuthRegistryClass *klass = MUVEX_AUTH_REGISTRY_GET_CLASS (self);
  if (klass->failure_func != NULL)
    klass->failure_func (self, error);
}

// Copies both arguments, so the caller keeps its own and may free them at once, as the start step
// does with the initial response.
MuvexAuthRegistryStartData *
muvex_auth_registry_start_data_new (const gchar *mechanism, const GString *initial_response)
{
  MuvexAuthRegistryStartData *data = g_slice_new0 (MuvexAuthRegistryStartData);
  data->mechanism = g_strdup (mechanism);
  data->initial_response = muvex_g_string_dup (initial_response);
  return data;
}

// A deep copy made by the constructor, to be freed separately; NULL gives NULL.
MuvexAuthRegistryStartData *
muvex_auth_registry_start_data_dup (MuvexAuthRegistryStartData *start_data)
{
  if (start_data == NULL)
    return NULL;
  return muvex_auth_registry_start_data_new (start_data->mechanism, start_data->initial_response);
}

// Accepts NULL. The struct comes from the slice allocator, so it must go back through g_slice_free
// and not g_free.
void
muvex_auth_registry_start_data_free (MuvexAuthRegistryStartData *start_data)
{
  if (start_data == NULL)
    return;
  g_free (start_data->mechanism);
  muvex_g_string_free (start_data->initial_response);
  g_slice_free (MuvexAuthRegistryStartData, start_data);
}

// Sorts out the two ways a reply can end the login before its content matters: no stanza at all
// (CONNRESET) and a stream error (STREAM). TRUE says just that neither applies; the caller still
// has to interpret the stanza.
gboolean
_muvex_auth_check_reply (MuvexStanza *stanza, GError **error)
{
  if (stanza == NULL)
    {
      g_set_error (error, MUVEX_AUTH_ERROR, MUVEX_AUTH_ERROR_CONNRESET, "Disconnected");
      return FALSE;
    }
  GError *stream_error = NULL;
  if (muvex_stanza_extract_stream_error (stanza, &stream_error))
    {
      // The caller gets one error domain to handle, so the stream error is rewritten as an auth
      // error. Its code survives only as the nickname at the front of the message, followed by the
      // original text, and the stream error itself can then be freed.
      g_set_error (error, MUVEX_AUTH_ERROR, MUVEX_AUTH_ERROR_STREAM, "%s: %s",
          muvex_enum_to_nick (MUVEX_TYPE_XMPP_STREAM_ERROR, stream_error->code), stream_error->message);
      g_error_free (stream_error);
      return FALSE;
    }
  return TRUE;
}
