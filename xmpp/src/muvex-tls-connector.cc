// MuvexTLSHandler and MuvexTLSConnector: securing an XMPP connection and
// judging the certificate the server presents.
#include "muvex/muvex-tls-connector.h"
#include "muvex/muvex-enums.h"
#include "muvex/muvex-stanza.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>
#include <string>

// Turns the address of a function into a GTask source tag, which marks the operation that a task
// belongs to.
#define TAG(f) (reinterpret_cast<gpointer> (&f))
// Namespace of the starttls request and also of the "proceed" answer that starttls_reply looks
// for.
#define NS_TLS "urn:ietf:params:xml:ns:xmpp-tls"

GQuark
muvex_connector_error_quark (void)
{
  return g_quark_from_static_string ("muvex-connector-error");
}

// The lists own their path strings and hold the newest first. start_handshake reads these fields
// directly for each new session, so a change made after a handshake has started does not reach
// that session.
struct _MuvexTLSHandlerPrivate {
  gboolean ignore_ssl_errors;
  gboolean system_trust;
  GList *cas;
  GList *crls;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexTLSHandler, muvex_tls_handler, G_TYPE_OBJECT)

enum {
  PROP_H_IGNORE_SSL_ERRORS = 1
};

static void
muvex_tls_handler_init (MuvexTLSHandler *self)
{
  self->priv = static_cast<MuvexTLSHandlerPrivate *> (muvex_tls_handler_get_instance_private (self));
#ifndef MUVEX_VARIANT_MULPEN
  // Each system data directory may hold a CA bundle, and those that are regular files become the
  // default CAs. A path that is kept belongs to the list; the others are freed here. With
  // MUVEX_VARIANT_MULPEN defined this whole step is left out, so the handler starts with no CAs
  // and system_trust FALSE.
  for (const gchar *const *dir = g_get_system_data_dirs (); *dir; dir++)
    {
      gchar *path = g_build_filename (*dir, "ssl", "curl-ca-bundle.crt", NULL);
      if (g_file_test (path, G_FILE_TEST_IS_REGULAR))
        self->priv->cas = g_list_prepend (self->priv->cas, path);
      else
        g_free (path);
    }
  /* The system's own trust store, where the platform keeps it. */
  self->priv->system_trust = TRUE;
#endif
}

static void
handler_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  if (id == PROP_H_IGNORE_SSL_ERRORS)
    MUVEX_TLS_HANDLER (object)->priv->ignore_ssl_errors = g_value_get_boolean (value);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
handler_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == PROP_H_IGNORE_SSL_ERRORS)
    g_value_set_boolean (value, MUVEX_TLS_HANDLER (object)->priv->ignore_ssl_errors);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
handler_finalize (GObject *object)
{
  MuvexTLSHandlerPrivate *priv = MUVEX_TLS_HANDLER (object)->priv;
  // The elements are freed with g_free, so only heap strings may be put into either list, not
  // literals.
  g_list_free_full (priv->cas, g_free);
  g_list_free_full (priv->crls, g_free);
  G_OBJECT_CLASS (muvex_tls_handler_parent_class)->finalize (object);
}

/* A message pattern with its one "%s" filled in. */
static std::string
fill (const gchar *pattern, const gchar *value)
{
  // Replaces the first "%s" only and does not scan the inserted value, so a percent sign in text
  // from outside stays as it is. The pattern "SSL Certificate for %s expired" with "host" gives
  // "SSL Certificate for host expired". A NULL value is inserted as nothing.
  std::string out (pattern);
  std::string::size_type at = out.find ("%s");
  if (at != std::string::npos)
    out.replace (at, 2, value != NULL ? value : "");
  return out;
}

// Picks the error text and tells whether ignore-ssl-errors may override the status. That holds for
// INVALID and SIGNER_UNKNOWN; a status such as REVOKED or EXPIRED is an error with or without the
// property. A status with no case of its own takes the default branch and cannot be ignored.
static const gchar *
status_message (MuvexTLSCertStatus status, gboolean *ignorable)
{
  *ignorable = FALSE;
  switch (status)
    {
    case MUVEX_TLS_CERT_INVALID:
      *ignorable = TRUE;
      return "SSL Certificate for %s invalid";
    case MUVEX_TLS_CERT_NAME_MISMATCH:
      return "SSL Certificate does not match name '%s'";
    case MUVEX_TLS_CERT_REVOKED:
      return "SSL Certificate for %s has been revoked";
    case MUVEX_TLS_CERT_SIGNER_UNKNOWN:
      *ignorable = TRUE;
      return "SSL Certificate for %s is insecure (unknown signer)";
    case MUVEX_TLS_CERT_SIGNER_UNAUTHORISED:
      return "SSL Certificate for %s is insecure (unauthorised signer)";
    case MUVEX_TLS_CERT_INSECURE:
      return "SSL Certificate for %s is insecure (weak crypto)";
    case MUVEX_TLS_CERT_NOT_ACTIVE:
      return "SSL Certificate for %s not active yet";
    case MUVEX_TLS_CERT_EXPIRED:
      return "SSL Certificate for %s expired";
    default:
      return "SSL Certificate Verification Error for %s";
    }
}

// The default verification does its work within this call and reports through a task. As the task
// is created and finished in one go, GTask runs the callback later from the main loop and not from
// inside this function.
static void
real_verify_async (MuvexTLSHandler *self, MuvexTLSSession *session, const gchar *peername,
    gchar **extra_identities, GAsyncReadyCallback callback, gpointer user_data)
{
  GTask *task = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (task, TAG (muvex_tls_handler_verify_async));

  /* Ignoring recoverable errors relaxes the checks of the chain, never the
   * check that the certificate names the server we asked for. */
  MuvexTLSCertStatus status = MUVEX_TLS_CERT_UNKNOWN_ERROR;
  // The outcome is read from status alone. Its starting value, UNKNOWN_ERROR, counts as a failure
  // if the call leaves it unchanged.
  muvex_tls_session_verify_peer (session, peername, extra_identities,
      self->priv->ignore_ssl_errors ? MUVEX_TLS_VERIFY_LENIENT : MUVEX_TLS_VERIFY_NORMAL, &status);

  gboolean ignorable;
  const gchar *message = status_message (status, &ignorable);
  // With ignore_ssl_errors set, SIGNER_UNKNOWN ends in TRUE, while EXPIRED still ends in an error.
  if (status == MUVEX_TLS_CERT_OK || (ignorable && self->priv->ignore_ssl_errors))
    {
      g_task_return_boolean (task, TRUE);
    }
  else
    {
      // The status doubles as the error code, so a caller can tell the causes apart without
      // reading the text. The text is passed as an argument and not as the format, because the
      // peer name may contain a percent sign.
      g_task_return_new_error (task, MUVEX_TLS_CERT_ERROR, status, "%s", fill (message, peername).c_str ());
    }
  g_object_unref (task);
}

static gboolean
real_verify_finish (MuvexTLSHandler *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, self), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

static void
muvex_tls_handler_class_init (MuvexTLSHandlerClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = handler_set_property;
  object_class->get_property = handler_get_property;
  object_class->finalize = handler_finalize;
  // Defaults that a subclass may replace. Both should be replaced together, since
  // real_verify_finish accepts only a GTask made for this handler, as real_verify_async creates
  // it.
  klass->verify_async_func = real_verify_async;
  klass->verify_finish_func = real_verify_finish;
  // As a construct property it is set on every new handler after instance init, so FALSE applies
  // when the creator names no value.
  g_object_class_install_property (object_class, PROP_H_IGNORE_SSL_ERRORS,
      g_param_spec_boolean ("ignore-ssl-errors", "ignore-ssl-errors",
          "Whether recoverable TLS errors should be ignored", FALSE,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
}

MuvexTLSHandler *
muvex_tls_handler_new (gboolean ignore_ssl_errors)
{
  return MUVEX_TLS_HANDLER (
      g_object_new (MUVEX_TYPE_TLS_HANDLER, "ignore-ssl-errors", ignore_ssl_errors, NULL));
}

// Goes through the class, so a subclass can bring its own verification. If self is not a handler
// the callback is not run.
void
muvex_tls_handler_verify_async (MuvexTLSHandler *self, MuvexTLSSession *session, const gchar *peername,
    gchar **extra_identities, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_TLS_HANDLER (self));
  MUVEX_TLS_HANDLER_GET_CLASS (self)->verify_async_func (
      self, session, peername, extra_identities, callback, user_data);
}

gboolean
muvex_tls_handler_verify_finish (MuvexTLSHandler *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MUVEX_IS_TLS_HANDLER (self), FALSE);
  return MUVEX_TLS_HANDLER_GET_CLASS (self)->verify_finish_func (self, result, error);
}

// Stores the absolute form of the path at the front of the list, which then owns it. Returns FALSE
// and leaves the list unchanged if no absolute path can be made. A path added twice is stored
// twice.
static gboolean
add_path (GList **list, const gchar *path)
{
  gchar *absolute = muvex_absolutize_path (path);
  if (absolute == NULL)
    return FALSE;
  *list = g_list_prepend (*list, absolute);
  return TRUE;
}

gboolean
muvex_tls_handler_add_ca (MuvexTLSHandler *self, const gchar *path)
{
  g_return_val_if_fail (MUVEX_IS_TLS_HANDLER (self), FALSE);
  return add_path (&self->priv->cas, path);
}

gboolean
muvex_tls_handler_add_crl (MuvexTLSHandler *self, const gchar *path)
{
  g_return_val_if_fail (MUVEX_IS_TLS_HANDLER (self), FALSE);
  return add_path (&self->priv->crls, path);
}

// Drops the bundles found at creation as well as the CAs added later, and switches the system
// trust off. To trust only chosen CAs, call this first and add them afterwards. The CRLs stay.
void
muvex_tls_handler_forget_cas (MuvexTLSHandler *self)
{
  g_return_if_fail (MUVEX_IS_TLS_HANDLER (self));
  g_list_free_full (self->priv->cas, g_free);
  // Without this reset the next addition and the finalizer would work on freed memory.
  self->priv->cas = NULL;
  self->priv->system_trust = FALSE;
}

// The list still belongs to the handler: callers must not free or change it, and must not use it
// after muvex_tls_handler_forget_cas.
GList *
muvex_tls_handler_get_cas (MuvexTLSHandler *self)
{
  g_return_val_if_fail (MUVEX_IS_TLS_HANDLER (self), NULL);
  return self->priv->cas;
}

#ifdef MUVEX_VARIANT_MULPEN
// The name of this getter depends on the build: get_crls with MUVEX_VARIANT_MULPEN, get_crl
// without it. The body is shared.
GList *
muvex_tls_handler_get_crls (MuvexTLSHandler *self)
#else
GList *
muvex_tls_handler_get_crl (MuvexTLSHandler *self)
#endif
{
  g_return_val_if_fail (MUVEX_IS_TLS_HANDLER (self), NULL);
  return self->priv->crls;
}

/* The TLS connector */

struct _MuvexTLSConnectorPrivate {
  // TRUE when the handshake starts at once, without STARTTLS. Later it only selects the wording of
  // handshake errors.
  gboolean legacy_ssl;
  // This and extra_identities are copies, because the verification that reads them starts after
  // muvex_tls_connector_secure_async has returned.
  gchar *peername;
  gchar **extra_identities;
  MuvexTLSHandler *handler;
  MuvexTLSSession *session;
  MuvexXmppConnection *connection;
  // Holds the new connection between the handshake and the end of the verification;
  // secure_complete moves it to the caller on success.
  MuvexXmppConnection *tls_connection;
  // Non-NULL while an operation runs, which makes a second one be refused. The task references the
  // connector as its source object, so the connector lives at least until secure_complete lets the
  // task go.
  GTask *secure_result;
  GCancellable *cancellable;
};

struct _MuvexTLSConnector {
  GObject parent;
  MuvexTLSConnectorPrivate *priv;
};
// The class adds no virtual functions of its own, so GObjectClass serves as it is and class_init
// needs no cast.
typedef GObjectClass MuvexTLSConnectorClass;

G_DEFINE_TYPE_WITH_PRIVATE (MuvexTLSConnector, muvex_tls_connector, G_TYPE_OBJECT)

static void
muvex_tls_connector_init (MuvexTLSConnector *self)
{
  self->priv = static_cast<MuvexTLSConnectorPrivate *> (muvex_tls_connector_get_instance_private (self));
}

static void
connector_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexTLSConnector *self = MUVEX_TLS_CONNECTOR (object);
  if (id == 1)
    {
      // g_value_dup_object returns a new reference, which the connector keeps. If no handler was
      // given, it makes one that does not ignore errors, so the later steps can use handler
      // without a NULL check.
      gpointer handler = g_value_dup_object (value);
      self->priv->handler = handler != NULL ? MUVEX_TLS_HANDLER (handler) : muvex_tls_handler_new (FALSE);
    }
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
connector_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == 1)
    g_value_set_object (value, MUVEX_TLS_CONNECTOR (object)->priv->handler);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
connector_dispose (GObject *object)
{
  MuvexTLSConnectorPrivate *priv = MUVEX_TLS_CONNECTOR (object)->priv;
  // Each field becomes NULL as it is released, so a repeated dispose finds nothing left to do.
  g_clear_pointer (&priv->peername, g_free);
  g_clear_pointer (&priv->extra_identities, g_strfreev);
  g_clear_object (&priv->session);
  g_clear_object (&priv->handler);
  g_clear_object (&priv->tls_connection);
  g_clear_object (&priv->cancellable);
  G_OBJECT_CLASS (muvex_tls_connector_parent_class)->dispose (object);
}

static void
muvex_tls_connector_class_init (MuvexTLSConnectorClass *klass)
{
  klass->set_property = connector_set_property;
  klass->get_property = connector_get_property;
  klass->dispose = connector_dispose;
  // Construct-only, so the handler is fixed for the life of the connector. GObject also sets it
  // when the creator passes nothing, and that call is what makes the setter create the default
  // handler.
  g_object_class_install_property (klass, 1,
      g_param_spec_object ("tls-handler", "TLS Handler", "Handler for the TLS handshake",
          MUVEX_TYPE_TLS_HANDLER,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

MuvexTLSConnector *
muvex_tls_connector_new (MuvexTLSHandler *handler)
{
  return MUVEX_TLS_CONNECTOR (g_object_new (MUVEX_TYPE_TLS_CONNECTOR, "tls-handler", handler, NULL));
}

/* Ends the operation; the completion comes from an idle callback. */
static void
secure_complete (MuvexTLSConnector *self, GError *error)
{
  MuvexTLSConnectorPrivate *priv = self->priv;
  GTask *task = priv->secure_result;
  // The task and the cancellable leave the connector before the task returns, because GTask may
  // run the callback from within the return call, and muvex_tls_connector_secure_async requires
  // both to be NULL before a new operation.
  priv->secure_result = NULL;
  g_clear_object (&priv->cancellable);
  if (error != NULL)
    {
      // The task takes over the error, so callers of secure_complete must not free it afterwards.
      g_task_return_error (task, error);
    }
  else
    {
      // Ownership of the connection moves to the task, and the field is emptied so that dispose
      // does not release it a second time. g_object_unref covers a result that the caller never
      // collects.
      MuvexXmppConnection *conn = priv->tls_connection;
      priv->tls_connection = NULL;
      g_task_return_pointer (task, conn, g_object_unref);
    }
  g_object_unref (task);
}

// Ends the operation with a connector error. The detail is copied into the message, so the caller
// still frees its own error. The detail shows up only where format has a "%s"; callers with a
// fixed text pass "%s" as the format.
static void
secure_fail (MuvexTLSConnector *self, gint code, const gchar *format, const gchar *detail)
{
  GError *error = g_error_new (MUVEX_CONNECTOR_ERROR, code, "%s", fill (format, detail).c_str ());
  secure_complete (self, error);
}

// Last step of the operation. An error from the verification goes on unchanged, so the caller sees
// its domain and certificate status and not a connector error code.
static void
verified (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexTLSConnector *self = MUVEX_TLS_CONNECTOR (user_data);
  GError *error = NULL;
  if (!muvex_tls_handler_verify_finish (MUVEX_TLS_HANDLER (source), res, &error))
    secure_complete (self, error);
  else
    secure_complete (self, NULL);
  // Drops the reference that start_handshake took and handshake_done passed on.
  g_object_unref (self);
}

static void
handshake_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexTLSConnector *self = MUVEX_TLS_CONNECTOR (user_data);
  MuvexTLSConnectorPrivate *priv = self->priv;
  GError *error = NULL;
  MuvexTLSConnection *tls = muvex_tls_session_handshake_finish (MUVEX_TLS_SESSION (source), res, &error);
  if (tls == NULL)
    {
      // Gives "SSL handshake error: %s" for the old style and "TLS handshake error: %s" after
      // STARTTLS. The pattern is on the heap and is freed once secure_fail has used it.
      gchar *format = g_strconcat (priv->legacy_ssl ? "SSL" : "TLS", " handshake error: %s", NULL);
      secure_fail (self, MUVEX_CONNECTOR_ERROR_TLS_SESSION_FAILED, format, error->message);
      g_free (format);
      g_error_free (error);
      // No further step follows a failed handshake, so its reference ends here.
      g_object_unref (self);
      return;
    }
  // Parked in the private data because secure_complete takes it from there when the verification
  // reports back.
  priv->tls_connection = muvex_xmpp_connection_new (G_IO_STREAM (tls));
  g_object_unref (tls);
  /* The reference moves on to the verification. */
  muvex_tls_handler_verify_async (
      priv->handler, priv->session, priv->peername, priv->extra_identities, verified, self);
}

// Used directly for old-style SSL and after "proceed" for STARTTLS. FALSE means that no handshake
// is running and the operation is still open, so the caller must end it with secure_fail. After
// TRUE, handshake_done carries on.
static gboolean
start_handshake (MuvexTLSConnector *self, gint priority)
{
  MuvexTLSConnectorPrivate *priv = self->priv;
  GIOStream *base = NULL;
  // g_object_get returns a new reference to the stream, which is dropped once the session has been
  // created.
  g_object_get (priv->connection, "base-stream", &base, NULL);
  g_return_val_if_fail (base != NULL, FALSE);
  priv->session = muvex_tls_session_new (base);
  g_object_unref (base);
  if (priv->session == NULL)
    return FALSE;

  // The handler is read at this point, so CAs and CRLs added to it up to now count. Paths added as
  // a, b, c are stored as c, b, a and loaded from the tail as a, b, c.
  MuvexTLSHandlerPrivate *hpriv = priv->handler->priv;
  if (hpriv->system_trust)
    _muvex_tls_session_add_system_trust (priv->session);
  /* The lists hold the latest addition first; load in addition order. */
  for (GList *l = g_list_last (hpriv->cas); l != NULL; l = l->prev)
    muvex_tls_session_add_ca (priv->session, static_cast<const gchar *> (l->data));
  for (GList *l = g_list_last (hpriv->crls); l != NULL; l = l->prev)
    muvex_tls_session_add_crl (priv->session, static_cast<const gchar *> (l->data));

  // The callback gets a reference of its own, independent of the one held by the calling step.
  muvex_tls_session_handshake_async (
      priv->session, priority, priv->cancellable, handshake_done, g_object_ref (self));
  return TRUE;
}

// Judges the server's answer to starttls. The failing branches each end the operation; if the
// handshake starts, the operation stays open for handshake_done.
static void
starttls_reply (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexTLSConnector *self = MUVEX_TLS_CONNECTOR (user_data);
  GError *error = NULL;
  MuvexStanza *stanza
      = muvex_xmpp_connection_recv_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error);
  if (stanza == NULL)
    {
      secure_fail (self, MUVEX_CONNECTOR_ERROR_TLS_SESSION_FAILED, "STARTTLS reply not received: %s",
          error != NULL ? error->message : "");
      g_clear_error (&error);
    }
  else if (muvex_stanza_extract_stream_error (stanza, &error))
    {
      // Tested before "proceed", because a stream error would fail that test too and be reported
      // as a plain refusal, without the server's reason. secure_complete takes over the error.
      secure_complete (self, error);
    }
  else if (!muvex_node_matches (muvex_stanza_get_top_node (stanza), "proceed", NS_TLS))
    {
      secure_fail (self, MUVEX_CONNECTOR_ERROR_TLS_REFUSED, "%s", "STARTTLS refused by the server");
    }
  else if (!start_handshake (self, G_PRIORITY_HIGH))
    {
      secure_fail (self, MUVEX_CONNECTOR_ERROR_TLS_SESSION_FAILED, "%s", "Unable to create a TLS session");
    }
  if (stanza != NULL)
    g_object_unref (stanza);
  // Ends the reference taken in muvex_tls_connector_secure_async and handed on by starttls_sent; a
  // running handshake holds another one.
  g_object_unref (self);
}

static void
starttls_sent (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexTLSConnector *self = MUVEX_TLS_CONNECTOR (user_data);
  GError *error = NULL;
  if (!muvex_xmpp_connection_send_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    {
      secure_fail (self, MUVEX_CONNECTOR_ERROR_TLS_SESSION_FAILED, "Failed to send STARTTLS stanza: %s",
          error->message);
      g_error_free (error);
      g_object_unref (self);
      return;
    }
  // self is passed on without a new reference, so this function must not drop it on this path;
  // starttls_reply does.
  muvex_xmpp_connection_recv_stanza_async (
      self->priv->connection, self->priv->cancellable, starttls_reply, self);
}

// Secures a connection by a handshake and a verification, with a starttls exchange first unless
// old_style_ssl is set. A connector runs one operation at a time. A failed precondition logs a
// critical and returns without ever running the callback, so callers must not wait for it in that
// case.
void
muvex_tls_connector_secure_async (MuvexTLSConnector *self, MuvexXmppConnection *connection,
    gboolean old_style_ssl, const gchar *peername, gchar **extra_identities, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_TLS_CONNECTOR (self));
  g_return_if_fail (MUVEX_IS_XMPP_CONNECTION (connection));
  MuvexTLSConnectorPrivate *priv = self->priv;
  g_return_if_fail (priv->secure_result == NULL);
  g_return_if_fail (priv->cancellable == NULL);
  GIOStream *base = NULL;
  g_object_get (connection, "base-stream", &base, NULL);
  // Noted before the reference is dropped, since g_clear_object sets base to NULL. Only the
  // presence of a stream matters here; start_handshake fetches it again.
  gboolean has_stream = base != NULL;
  g_clear_object (&base);
  g_return_if_fail (has_stream);

  // The task itself gets no cancellable. Cancelling reaches the sending, receiving or handshake
  // step through priv->cancellable and comes back as an error of that step. The verification is
  // not given it.
  priv->secure_result = g_task_new (self, NULL, callback, user_data);
  g_task_set_source_tag (priv->secure_result, TAG (muvex_tls_connector_secure_async));
  if (cancellable != NULL)
    priv->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
  priv->connection = connection;
  priv->legacy_ssl = old_style_ssl;
  // An earlier operation may have left its strings here; on first use they are NULL, which g_free
  // and g_strfreev accept.
  g_free (priv->peername);
  priv->peername = g_strdup (peername);
  g_strfreev (priv->extra_identities);
  priv->extra_identities = g_strdupv (extra_identities);

  if (old_style_ssl)
    {
      // start_handshake does not end the operation when it fails, so it is ended here; otherwise
      // the callback would never come.
      if (!start_handshake (self, G_PRIORITY_DEFAULT))
        secure_fail (self, MUVEX_CONNECTOR_ERROR_TLS_SESSION_FAILED, "%s", "SSL session failed");
      return;
    }
  MuvexStanza *starttls = muvex_stanza_new ("starttls", NS_TLS);
  // This reference keeps the connector alive through starttls_sent and starttls_reply.
  muvex_xmpp_connection_send_stanza_async (
      connection, starttls, priv->cancellable, starttls_sent, g_object_ref (self));
  g_object_unref (starttls);
}

// The caller receives the connection together with its reference and must release it. On failure
// the result is NULL and error is set. GTask hands over its result once, so call this a single
// time for each operation.
MuvexXmppConnection *
muvex_tls_connector_secure_finish (MuvexTLSConnector *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, self), NULL);
  return MUVEX_XMPP_CONNECTION (g_task_propagate_pointer (G_TASK (result), error));
}
