// MuvexConnector: finds the server, secures and authenticates the stream,
// binds a resource and establishes the session.
#include "muvex/muvex-connector.h"
#include "muvex/muvex-enums.h"
#include "muvex/muvex-enumtypes.h"
#include "muvex/muvex-http-proxy.h"
#include "muvex/muvex-jabber-auth.h"
#include "muvex/muvex-sasl-auth.h"
#include "muvex/muvex-stanza.h"
#include "muvex/muvex-utils.h"
#include "muvex-internal.h"

#include <cstring>
#include <string>

#define TAG(f) (reinterpret_cast<gpointer> (&f))
#define NS_TLS "urn:ietf:params:xml:ns:xmpp-tls"
#define NS_BIND "urn:ietf:params:xml:ns:xmpp-bind"
#define NS_SESSION "urn:ietf:params:xml:ns:xmpp-session"
#define NS_REGISTER "jabber:iq:register"
#define NS_IQ_AUTH_FEATURE "http://jabber.org/features/iq-auth"
#define NS_DATA_FORM "jabber:x:data"
#define MAX_REDIRECTS 5

enum {
  STATE_DISCONNECTED,
  STATE_CONNECTING,
  STATE_CONNECTED,
  STATE_AUTHENTICATED,
  STATE_BOUND,
};

enum {
  REG_NONE,
  REG_REGISTER,
  REG_UNREGISTER
};

struct _MuvexConnectorPrivate {
  gchar *jid;
  gchar *password;
  gboolean plaintext_auth_allowed;
  gboolean encrypted_plain_auth_ok;
  gchar *resource;
  gboolean tls_required;
  guint xmpp_port;
  gchar *xmpp_server;
  gboolean legacy;
  gboolean old_ssl;
  gchar *email;
  MuvexAuthRegistry *auth_registry;
  MuvexTLSHandler *tls_handler;

  gchar *user;
  gchar *domain;
  gchar *identity;
  gchar *session_id;
  MuvexStanza *features;
  int state;
  gboolean dispose_has_run;
  gboolean authenticated;
  gboolean encrypted;
  gboolean connected;
  int reg_op;
  /* The pending operation, made without a callback: every completion
   * calls the caller's callback itself, at once (GTask would defer one
   * that comes in the start call's own main loop iteration). */
  GTask *result;
  GAsyncReadyCallback callback;
  gpointer user_data;
  GCancellable *cancellable;
  GError *srv_error;
  GSocketClient *client;
  GSocketConnection *socket;
  MuvexXmppConnection *conn;
  guint redirects;
};

struct _MuvexConnector {
  GObject parent;
  MuvexConnectorPrivate *priv;
};
typedef GObjectClass MuvexConnectorClass;

G_DEFINE_TYPE_WITH_PRIVATE (MuvexConnector, muvex_connector, G_TYPE_OBJECT)

enum {
  PROP_JID = 1,
  PROP_PASSWORD,
  PROP_PLAINTEXT_AUTH_ALLOWED,
  PROP_ENCRYPTED_PLAIN_AUTH_OK,
  PROP_RESOURCE,
  PROP_TLS_REQUIRED,
  PROP_XMPP_PORT,
  PROP_XMPP_SERVER,
  PROP_IDENTITY,
  PROP_FEATURES,
  PROP_LEGACY,
  PROP_OLD_SSL,
  PROP_SESSION_ID,
  PROP_EMAIL,
  PROP_AUTH_REGISTRY,
  PROP_TLS_HANDLER,
};

#ifndef MUVEX_VARIANT_MULPEN
enum {
  SIGNAL_CONNECTION_ESTABLISHED,
  N_SIGNALS
};
static guint signals[N_SIGNALS];
#endif

static void
muvex_connector_init (MuvexConnector *self)
{
  self->priv = static_cast<MuvexConnectorPrivate *> (muvex_connector_get_instance_private (self));
}

static void
set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexConnectorPrivate *priv = MUVEX_CONNECTOR (object)->priv;
  switch (id)
    {
    case PROP_JID:
      g_free (priv->jid);
      priv->jid = g_value_dup_string (value);
      break;
    case PROP_PASSWORD:
      muvex_free_secret (priv->password);
      priv->password = g_value_dup_string (value);
      break;
    case PROP_PLAINTEXT_AUTH_ALLOWED:
      priv->plaintext_auth_allowed = g_value_get_boolean (value);
      break;
    case PROP_ENCRYPTED_PLAIN_AUTH_OK:
      priv->encrypted_plain_auth_ok = g_value_get_boolean (value);
      break;
    case PROP_RESOURCE:
      g_free (priv->resource);
      priv->resource = g_value_dup_string (value);
      if (priv->resource != NULL && priv->resource[0] == '\0')
        g_clear_pointer (&priv->resource, g_free);
      break;
    case PROP_TLS_REQUIRED:
      priv->tls_required = g_value_get_boolean (value);
      break;
    case PROP_XMPP_PORT:
      priv->xmpp_port = g_value_get_uint (value);
      break;
    case PROP_XMPP_SERVER:
      g_free (priv->xmpp_server);
      priv->xmpp_server = g_value_dup_string (value);
      break;
    case PROP_LEGACY:
      priv->legacy = g_value_get_boolean (value);
      break;
    case PROP_OLD_SSL:
      priv->old_ssl = g_value_get_boolean (value);
      break;
    case PROP_EMAIL:
      g_free (priv->email);
      priv->email = g_value_dup_string (value);
      break;
    case PROP_AUTH_REGISTRY:
      g_clear_object (&priv->auth_registry);
      priv->auth_registry = MUVEX_AUTH_REGISTRY (g_value_dup_object (value));
      break;
    case PROP_TLS_HANDLER:
      g_clear_object (&priv->tls_handler);
      priv->tls_handler = MUVEX_TLS_HANDLER (g_value_dup_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexConnectorPrivate *priv = MUVEX_CONNECTOR (object)->priv;
  switch (id)
    {
    case PROP_JID:
      g_value_set_string (value, priv->jid);
      break;
    case PROP_PASSWORD:
      g_value_set_string (value, priv->password);
      break;
    case PROP_PLAINTEXT_AUTH_ALLOWED:
      g_value_set_boolean (value, priv->plaintext_auth_allowed);
      break;
    case PROP_ENCRYPTED_PLAIN_AUTH_OK:
      g_value_set_boolean (value, priv->encrypted_plain_auth_ok);
      break;
    case PROP_RESOURCE:
      g_value_set_string (value, priv->resource);
      break;
    case PROP_TLS_REQUIRED:
      g_value_set_boolean (value, priv->tls_required);
      break;
    case PROP_XMPP_PORT:
      g_value_set_uint (value, priv->xmpp_port);
      break;
    case PROP_XMPP_SERVER:
      g_value_set_string (value, priv->xmpp_server);
      break;
    case PROP_IDENTITY:
      g_value_set_string (value, priv->identity);
      break;
    case PROP_FEATURES:
      g_value_set_object (value, priv->features);
      break;
    case PROP_LEGACY:
      g_value_set_boolean (value, priv->legacy);
      break;
    case PROP_OLD_SSL:
      g_value_set_boolean (value, priv->old_ssl);
      break;
    case PROP_SESSION_ID:
      g_value_set_string (value, priv->session_id);
      break;
    case PROP_EMAIL:
      g_value_set_string (value, priv->email);
      break;
    case PROP_AUTH_REGISTRY:
      g_value_set_object (value, priv->auth_registry);
      break;
    case PROP_TLS_HANDLER:
      g_value_set_object (value, priv->tls_handler);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
dispose (GObject *object)
{
  MuvexConnectorPrivate *priv = MUVEX_CONNECTOR (object)->priv;
  if (!priv->dispose_has_run)
    {
      priv->dispose_has_run = TRUE;
      g_clear_object (&priv->conn);
      g_clear_object (&priv->client);
      g_clear_object (&priv->socket);
      g_clear_object (&priv->features);
      g_clear_object (&priv->auth_registry);
      g_clear_object (&priv->tls_handler);
      g_clear_object (&priv->cancellable);
    }
  G_OBJECT_CLASS (muvex_connector_parent_class)->dispose (object);
}

static void
finalize (GObject *object)
{
  MuvexConnectorPrivate *priv = MUVEX_CONNECTOR (object)->priv;
  g_free (priv->jid);
  g_free (priv->user);
  g_free (priv->domain);
  g_free (priv->resource);
  g_free (priv->identity);
  g_free (priv->xmpp_server);
  muvex_free_secret (priv->password);
  g_free (priv->session_id);
  g_free (priv->email);
  g_clear_error (&priv->srv_error);
  G_OBJECT_CLASS (muvex_connector_parent_class)->finalize (object);
}

static void
muvex_connector_class_init (MuvexConnectorClass *klass)
{
  klass->set_property = set_property;
  klass->get_property = get_property;
  klass->dispose = dispose;
  klass->finalize = finalize;
  _muvex_http_proxy_get_type ();

#ifndef MUVEX_VARIANT_MULPEN
  signals[SIGNAL_CONNECTION_ESTABLISHED]
      = g_signal_new ("connection-established", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL,
          g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, G_TYPE_SOCKET_CONNECTION);
#endif

  auto flags = [] (int extra) { return static_cast<GParamFlags> (G_PARAM_STATIC_STRINGS | extra); };
  const int rw = G_PARAM_READWRITE;
  const int rwc = G_PARAM_READWRITE | G_PARAM_CONSTRUCT;
  const int rwo = G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY;
  g_object_class_install_property (
      klass, PROP_JID, g_param_spec_string ("jid", "jid", "The XMPP jid", NULL, flags (rw)));
  g_object_class_install_property (
      klass, PROP_PASSWORD, g_param_spec_string ("password", "pass", "Password", NULL, flags (rw)));
  g_object_class_install_property (klass, PROP_PLAINTEXT_AUTH_ALLOWED,
      g_param_spec_boolean ("plaintext-auth-allowed", "plaintext-auth-allowed",
          "Whether auth info can be sent in the clear", FALSE, flags (rwc)));
  g_object_class_install_property (klass, PROP_ENCRYPTED_PLAIN_AUTH_OK,
      g_param_spec_boolean ("encrypted-plain-auth-ok", "encrypted-plain-auth-ok",
          "Whether PLAIN auth can be used when encrypted", TRUE, flags (rwc)));
  g_object_class_install_property (klass, PROP_RESOURCE,
      g_param_spec_string ("resource", "resource", "XMPP resource to append to the jid", NULL, flags (rwo)));
  g_object_class_install_property (klass, PROP_TLS_REQUIRED,
      g_param_spec_boolean (
          "tls-required", "TLS required", "Whether SSL/TLS is required", TRUE, flags (rwc)));
  g_object_class_install_property (klass, PROP_XMPP_PORT,
      g_param_spec_uint ("xmpp-port", "XMPP port", "XMPP port", 0, 65535, 0, flags (rwc)));
  g_object_class_install_property (klass, PROP_XMPP_SERVER,
      g_param_spec_string (
          "xmpp-server", "XMPP server", "XMPP connect server hostname or address", NULL, flags (rw)));
  g_object_class_install_property (klass, PROP_IDENTITY,
      g_param_spec_string (
          "identity", "identity", "jid + resource (set by XMPP server)", NULL, flags (G_PARAM_READABLE)));
  g_object_class_install_property (klass, PROP_FEATURES,
      g_param_spec_object ("features", "XMPP Features", "Last XMPP Feature Stanza advertised by server",
          MUVEX_TYPE_STANZA, flags (G_PARAM_READABLE)));
  g_object_class_install_property (klass, PROP_LEGACY,
      g_param_spec_boolean (
          "legacy", "Legacy Jabber Support", "Old style Jabber (Auth) support", FALSE, flags (rwc)));
  g_object_class_install_property (klass, PROP_OLD_SSL,
      g_param_spec_boolean ("old-ssl", "Legacy SSL Support", "Old style SSL support", FALSE, flags (rwc)));
  g_object_class_install_property (klass, PROP_SESSION_ID,
      g_param_spec_string (
          "session-id", "XMPP Session ID", "XMPP Session ID", NULL, flags (G_PARAM_READABLE)));
  g_object_class_install_property (
      klass, PROP_EMAIL, g_param_spec_string ("email", "email", "user's email address", NULL, flags (rw)));
  g_object_class_install_property (klass, PROP_AUTH_REGISTRY,
      g_param_spec_object ("auth-registry", "Authentication Registry", "Authentication Registry",
          MUVEX_TYPE_AUTH_REGISTRY, flags (rwo)));
  g_object_class_install_property (klass, PROP_TLS_HANDLER,
      g_param_spec_object ("tls-handler", "TLS Handler", "TLS Handler", MUVEX_TYPE_TLS_HANDLER, flags (rwo)));
}

MuvexConnector *
muvex_connector_new (const gchar *jid, const gchar *password, const gchar *resource,
    MuvexAuthRegistry *auth_registry, MuvexTLSHandler *tls_handler)
{
  return MUVEX_CONNECTOR (g_object_new (MUVEX_TYPE_CONNECTOR, "jid", jid, "password", password, "resource",
      resource, "auth-registry", auth_registry, "tls-handler", tls_handler, NULL));
}

/* Ending an operation */

static const gchar *
state_text (MuvexConnectorPrivate *priv)
{
  if (priv->authenticated)
    return "Authentication Completed";
  if (priv->encrypted)
    return priv->old_ssl ? "SSL Negotiated" : "TLS Negotiated";
  if (priv->connected)
    return "TCP Connection Established";
  return "Connecting... ";
}

static void
complete (MuvexConnector *self, GError *error)
{
  MuvexConnectorPrivate *priv = self->priv;
  GTask *task = priv->result;
  GAsyncReadyCallback callback = priv->callback;
  gpointer user_data = priv->user_data;
  priv->result = NULL;
  priv->callback = NULL;
  priv->user_data = NULL;
  g_clear_object (&priv->cancellable);
  if (error != NULL)
    {
      g_clear_object (&priv->socket);
      priv->state = STATE_DISCONNECTED;
      g_task_return_error (task, error);
    }
  else
    {
      g_task_return_boolean (task, TRUE);
    }
  /* (The task holds the connector while the callback runs.) */
  if (callback != NULL)
    callback (G_OBJECT (self), G_ASYNC_RESULT (task), user_data);
  g_object_unref (task);
}

static void
abort_with (MuvexConnector *self, GError *error, const gchar *prefix)
{
  if (prefix != NULL && prefix[0] != '\0')
    g_prefix_error (&error, "%s: ", prefix);
  complete (self, error);
}

static void
fail (MuvexConnector *self, MuvexConnectorError code, const gchar *text)
{
  complete (self, g_error_new_literal (MUVEX_CONNECTOR_ERROR, code, text));
}

/* Stanza helpers */

static MuvexStanza *
new_iq (MuvexConnector *self, MuvexStanzaSubType sub_type, const gchar *from, const gchar *to,
    const gchar *child, const gchar *ns, MuvexNode **node)
{
  MuvexStanza *iq = muvex_stanza_build (MUVEX_STANZA_TYPE_IQ, sub_type, from, to, 0);
  gchar *id = muvex_xmpp_connection_new_id (self->priv->conn);
  MuvexNode *top = muvex_stanza_get_top_node (iq);
  muvex_node_set_attribute (top, "id", id);
  g_free (id);
  MuvexNode *n = muvex_node_add_child_ns (top, child, ns);
  if (node != NULL)
    *node = n;
  return iq;
}

/* The condition of an IQ error reply and its message. */
static MuvexXmppError
iq_error (MuvexStanza *reply, std::string *message)
{
  GError *core = NULL;
  MuvexXmppError condition = MUVEX_XMPP_ERROR_UNDEFINED_CONDITION;
  if (muvex_stanza_extract_errors (reply, NULL, &core, NULL, NULL) && core != NULL)
    {
      condition = static_cast<MuvexXmppError> (core->code);
      *message = core->message;
    }
  g_clear_error (&core);
  return condition;
}

typedef void (*ReplyFunc) (MuvexConnector *self, MuvexStanza *reply);

struct IqExchange {
  MuvexConnector *self;
  ReplyFunc on_reply;
  const gchar *recv_prefix;
  gboolean stream_errors_to_reply;
};

static void handle_stream_error (MuvexConnector *self, MuvexStanza *stanza);

static void
iq_reply_received (GObject *source, GAsyncResult *res, gpointer user_data)
{
  IqExchange *x = static_cast<IqExchange *> (user_data);
  MuvexConnector *self = x->self;
  GError *error = NULL;
  MuvexStanza *reply = muvex_xmpp_connection_recv_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error);
  if (reply == NULL)
    abort_with (self, error, x->recv_prefix);
  else if (!x->stream_errors_to_reply && muvex_stanza_has_type (reply, MUVEX_STANZA_TYPE_STREAM_ERROR))
    handle_stream_error (self, reply);
  else
    x->on_reply (self, reply);
  if (reply != NULL)
    g_object_unref (reply);
  g_object_unref (self);
  g_slice_free (IqExchange, x);
}

struct IqSend {
  IqExchange *x;
  const gchar *send_prefix;
};

static void
iq_sent (GObject *source, GAsyncResult *res, gpointer user_data)
{
  IqSend *s = static_cast<IqSend *> (user_data);
  IqExchange *x = s->x;
  GError *error = NULL;
  if (!muvex_xmpp_connection_send_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    {
      abort_with (x->self, error, s->send_prefix);
      g_object_unref (x->self);
      g_slice_free (IqExchange, x);
    }
  else
    {
      muvex_xmpp_connection_recv_stanza_async (
          x->self->priv->conn, x->self->priv->cancellable, iq_reply_received, x);
    }
  g_slice_free (IqSend, s);
}

/* Sends a stanza and hands the next stanza read to on_reply. */
static void
exchange (MuvexConnector *self, MuvexStanza *stanza, const gchar *send_prefix, const gchar *recv_prefix,
    ReplyFunc on_reply, gboolean stream_errors_to_reply = FALSE)
{
  IqExchange *x = g_slice_new0 (IqExchange);
  x->self = MUVEX_CONNECTOR (g_object_ref (self));
  x->on_reply = on_reply;
  x->recv_prefix = recv_prefix;
  x->stream_errors_to_reply = stream_errors_to_reply;
  IqSend *s = g_slice_new0 (IqSend);
  s->x = x;
  s->send_prefix = send_prefix;
  muvex_xmpp_connection_send_stanza_async (self->priv->conn, stanza, self->priv->cancellable, iq_sent, s);
}

/* Steps */

static void connect_directly (MuvexConnector *self, const gchar *host, guint16 port);
static void open_stream (MuvexConnector *self);
static void start_sasl (MuvexConnector *self);
static void start_legacy (MuvexConnector *self);
static void begin_registration (MuvexConnector *self);
static void finish (MuvexConnector *self);

static const gchar *
peer_name (MuvexConnectorPrivate *priv)
{
  return priv->old_ssl && priv->xmpp_server != NULL ? priv->xmpp_server : priv->domain;
}

static void
tls_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexConnector *self = MUVEX_CONNECTOR (user_data);
  GError *error = NULL;
  MuvexXmppConnection *secured
      = muvex_tls_connector_secure_finish (MUVEX_TLS_CONNECTOR (source), res, &error);
  if (secured == NULL)
    {
      abort_with (self, error, NULL);
    }
  else
    {
      g_clear_object (&self->priv->conn);
      self->priv->conn = secured;
      self->priv->encrypted = TRUE;
      open_stream (self);
    }
  g_object_unref (self);
}

static void
secure (MuvexConnector *self, gboolean old_style)
{
  MuvexTLSConnector *tls = muvex_tls_connector_new (self->priv->tls_handler);
  muvex_tls_connector_secure_async (tls, self->priv->conn, old_style, peer_name (self->priv), NULL,
      self->priv->cancellable, tls_done, g_object_ref (self));
  g_object_unref (tls);
}

static void
maybe_old_ssl (MuvexConnector *self)
{
  MuvexConnectorPrivate *priv = self->priv;
  g_clear_object (&priv->conn);
  priv->conn = muvex_xmpp_connection_new (G_IO_STREAM (priv->socket));
  if (priv->old_ssl && !priv->encrypted)
    secure (self, TRUE);
  else
    open_stream (self);
}

static void
tcp_connected (MuvexConnector *self, GSocketConnection *socket)
{
  MuvexConnectorPrivate *priv = self->priv;
  g_clear_object (&priv->socket);
  priv->socket = socket;
#ifndef MUVEX_VARIANT_MULPEN
  g_signal_emit (self, signals[SIGNAL_CONNECTION_ESTABLISHED], 0, socket);
#endif
  priv->connected = TRUE;
  priv->state = STATE_CONNECTED;
  maybe_old_ssl (self);
}

static void
direct_connected (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexConnector *self = MUVEX_CONNECTOR (user_data);
  GError *error = NULL;
  GSocketConnection *socket = g_socket_client_connect_to_uri_finish (G_SOCKET_CLIENT (source), res, &error);
  if (self->priv->result == NULL)
    {
      /* The operation ended meanwhile. */
      g_clear_error (&error);
      g_clear_object (&socket);
    }
  else if (socket == NULL)
    {
      if (self->priv->srv_error != NULL)
        {
          g_clear_error (&error);
          error = self->priv->srv_error;
          self->priv->srv_error = NULL;
          abort_with (self, error, "couldn't connect to server specified by SRV record");
        }
      else
        abort_with (self, error, "couldn't connect to server");
    }
  else
    {
      tcp_connected (self, socket);
    }
  g_object_unref (self);
}

static void
connect_directly (MuvexConnector *self, const gchar *host, guint16 port)
{
  const gchar *scheme = self->priv->old_ssl ? "https" : "xmpp-client";
  gchar *uri;
  const gchar *second = strchr (host, ':');
  if (host[0] != '[' && second != NULL && strchr (second + 1, ':') != NULL)
    uri = g_strdup_printf ("%s://[%s]", scheme, host);
  else
    uri = g_strdup_printf ("%s://%s", scheme, host);
  g_socket_client_connect_to_uri_async (
      self->priv->client, uri, port, NULL, direct_connected, g_object_ref (self));
  g_free (uri);
}

#ifndef MUVEX_VARIANT_MULPEN
static void
srv_connected (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexConnector *self = MUVEX_CONNECTOR (user_data);
  MuvexConnectorPrivate *priv = self->priv;
  GError *error = NULL;
  GSocketConnection *socket
      = g_socket_client_connect_to_service_finish (G_SOCKET_CLIENT (source), res, &error);
  if (socket != NULL)
    {
      tcp_connected (self, socket);
      g_object_unref (self);
      return;
    }
  g_clear_error (&priv->srv_error);
  if (error->domain == G_IO_ERROR)
    priv->srv_error = error;
  else
    g_error_free (error);
  priv->state = STATE_CONNECTING;
  gchar *domain = NULL;
  if (muvex_decode_jid (priv->jid, NULL, &domain, NULL) && domain != NULL && domain[0] != '\0')
    {
      connect_directly (self, domain, priv->xmpp_port != 0 ? priv->xmpp_port : 5222);
    }
  else
    {
      gchar *text = g_strdup_printf ("JID contains no domain: %s", priv->jid);
      fail (self, MUVEX_CONNECTOR_ERROR_BAD_JID, text);
      g_free (text);
    }
  g_free (domain);
  g_object_unref (self);
}
#endif

/* Stream open and features */

static void
handle_stream_error (MuvexConnector *self, MuvexStanza *stanza)
{
  GError *error = NULL;
  muvex_stanza_extract_stream_error (stanza, &error);
#ifndef MUVEX_VARIANT_MULPEN
  MuvexConnectorPrivate *priv = self->priv;
  MuvexNode *see
      = muvex_node_get_child_ns (muvex_stanza_get_top_node (stanza), "see-other-host", MUVEX_NS_STREAMS);
  if (error != NULL && error->code == MUVEX_XMPP_STREAM_ERROR_SEE_OTHER_HOST && see != NULL
      && see->content != NULL && see->content[0] != '\0' && priv->redirects < MAX_REDIRECTS)
    {
      /* The redirect must name a host (and maybe a port), nothing else. */
      GSocketConnectable *target = g_network_address_parse (see->content, 5222, NULL);
      if (target != NULL)
        {
          g_object_unref (target);
          g_error_free (error);
          priv->redirects++;
          g_clear_object (&priv->features);
          g_clear_object (&priv->socket);
          g_clear_object (&priv->conn);
          priv->state = STATE_CONNECTING;
          priv->authenticated = FALSE;
          priv->connected = FALSE;
          /* A redirected login keeps the protection it was started with:
           * the new server must offer TLS, and its certificate must still
           * name the domain we asked for. */
          if (priv->encrypted)
            priv->tls_required = TRUE;
          priv->encrypted = FALSE;
          connect_directly (self, see->content, 5222);
          return;
        }
    }
#endif
  if (error == NULL)
    error = g_error_new_literal (
        MUVEX_XMPP_STREAM_ERROR, MUVEX_XMPP_STREAM_ERROR_UNKNOWN, "Unknown stream error");
  abort_with (self, error, NULL);
}

static void bind_resource (MuvexConnector *self);

static void
sasl_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexConnector *self = MUVEX_CONNECTOR (user_data);
  MuvexConnectorPrivate *priv = self->priv;
  GError *error = NULL;
  if (muvex_sasl_auth_authenticate_finish (MUVEX_SASL_AUTH (source), res, &error))
    {
      priv->state = STATE_AUTHENTICATED;
      priv->authenticated = TRUE;
      muvex_xmpp_connection_reset (priv->conn);
      open_stream (self);
    }
  else if (error->domain == MUVEX_AUTH_ERROR && error->code == MUVEX_AUTH_ERROR_NOT_SUPPORTED
           && muvex_node_get_child_ns (muvex_stanza_get_top_node (priv->features), "auth", NS_IQ_AUTH_FEATURE)
                  != NULL)
    {
      g_error_free (error);
      start_legacy (self);
    }
  else
    {
      abort_with (self, error, NULL);
    }
  g_object_unref (source);
  g_object_unref (self);
}

static gboolean
plain_allowed (MuvexConnectorPrivate *priv)
{
  return priv->plaintext_auth_allowed || (priv->encrypted && priv->encrypted_plain_auth_ok);
}

static void
start_sasl (MuvexConnector *self)
{
  MuvexConnectorPrivate *priv = self->priv;
  MuvexSaslAuth *sasl
      = muvex_sasl_auth_new (priv->domain, priv->user, priv->password, priv->conn, priv->auth_registry);
  muvex_sasl_auth_authenticate_async (sasl, priv->features, plain_allowed (priv), priv->encrypted,
      priv->cancellable, sasl_done, g_object_ref (self));
}

static void
legacy_done (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexConnector *self = MUVEX_CONNECTOR (user_data);
  MuvexConnectorPrivate *priv = self->priv;
  GError *error = NULL;
  if (muvex_jabber_auth_authenticate_finish (MUVEX_JABBER_AUTH (source), res, &error))
    {
      priv->state = STATE_AUTHENTICATED;
      priv->authenticated = TRUE;
      g_free (priv->identity);
      priv->identity = g_strdup_printf (
          "%s@%s/%s", priv->user, priv->domain, priv->resource != NULL ? priv->resource : "");
      establish_session (self);
    }
  else
    {
      abort_with (self, error, NULL);
    }
  g_object_unref (source);
  g_object_unref (self);
}

static void
start_legacy (MuvexConnector *self)
{
  MuvexConnectorPrivate *priv = self->priv;
  MuvexJabberAuth *auth = muvex_jabber_auth_new (
      priv->session_id, priv->user, priv->resource, priv->password, priv->conn, priv->auth_registry);
  muvex_jabber_auth_authenticate_async (
      auth, plain_allowed (priv), priv->encrypted, priv->cancellable, legacy_done, g_object_ref (self));
}

static void
features_received (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexConnector *self = MUVEX_CONNECTOR (user_data);
  MuvexConnectorPrivate *priv = self->priv;
  GError *error = NULL;
  MuvexStanza *stanza
      = muvex_xmpp_connection_recv_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error);
  if (stanza == NULL)
    {
      abort_with (self, error, "disconnected before XMPP features stanza");
    }
  else if (muvex_stanza_has_type (stanza, MUVEX_STANZA_TYPE_STREAM_ERROR))
    {
      handle_stream_error (self, stanza);
    }
  else if (!muvex_stanza_has_type (stanza, MUVEX_STANZA_TYPE_STREAM_FEATURES))
    {
      gchar *text = g_strdup_printf ("%s: %s", state_text (priv), "Malformed or missing feature stanza");
      fail (self, MUVEX_CONNECTOR_ERROR_BAD_FEATURES, text);
      g_free (text);
    }
  else
    {
      g_clear_object (&priv->features);
      priv->features = MUVEX_STANZA (g_object_ref (stanza));
      MuvexNode *top = muvex_stanza_get_top_node (stanza);
      gboolean can_tls = muvex_node_get_child_ns (top, "starttls", NS_TLS) != NULL;
      gboolean can_bind = muvex_node_get_child_ns (top, "bind", NS_BIND) != NULL;
      if (!priv->encrypted && can_tls)
        secure (self, FALSE);
      else if (!priv->encrypted && priv->tls_required)
        fail (self, MUVEX_CONNECTOR_ERROR_TLS_UNAVAILABLE, "TLS requested but lack server support");
      else if (priv->authenticated)
        {
          if (can_bind)
            bind_resource (self);
          else
            fail (self, MUVEX_CONNECTOR_ERROR_BIND_UNAVAILABLE,
                "XMPP Server does not support resource binding");
        }
      else if (priv->reg_op == REG_REGISTER)
        begin_registration (self);
      else
        start_sasl (self);
    }
  if (stanza != NULL)
    g_object_unref (stanza);
  g_object_unref (self);
}

static void
open_received (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexConnector *self = MUVEX_CONNECTOR (user_data);
  MuvexConnectorPrivate *priv = self->priv;
  GError *error = NULL;
  gchar *version = NULL;
  gchar *id = NULL;
  if (!muvex_xmpp_connection_recv_open_finish (
          MUVEX_XMPP_CONNECTION (source), res, NULL, NULL, &version, NULL, &id, &error))
    {
      gchar *prefix = g_strdup_printf ("%s: %s", state_text (priv), error->message);
      abort_with (self, error, prefix);
      g_free (prefix);
      g_object_unref (self);
      return;
    }
  g_free (priv->session_id);
  priv->session_id = id;

  if (version != NULL && g_ascii_strtod (version, NULL) >= 1.0)
    {
      muvex_xmpp_connection_recv_stanza_async (
          priv->conn, priv->cancellable, features_received, g_object_ref (self));
    }
  else if (!priv->legacy)
    {
      fail (self, MUVEX_CONNECTOR_ERROR_NON_XMPP_V1_SERVER, "Server not XMPP 1.0 Compliant");
    }
  else if (!priv->tls_required || priv->encrypted)
    {
      start_legacy (self);
    }
  else
    {
      fail (self, MUVEX_CONNECTOR_ERROR_TLS_UNAVAILABLE,
          "TLS requested but server is not XMPP 1.0 compliant (try using "
          "\"old SSL\")");
    }
  g_free (version);
  g_object_unref (self);
}

static void
open_sent (GObject *source, GAsyncResult *res, gpointer user_data)
{
  MuvexConnector *self = MUVEX_CONNECTOR (user_data);
  GError *error = NULL;
  if (!muvex_xmpp_connection_send_open_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    {
      abort_with (self, error, "Failed to send open stanza");
      g_object_unref (self);
      return;
    }
  /* The reference moves on to the read. */
  muvex_xmpp_connection_recv_open_async (self->priv->conn, self->priv->cancellable, open_received, self);
}

static void
open_stream (MuvexConnector *self)
{
  MuvexConnectorPrivate *priv = self->priv;
  muvex_xmpp_connection_send_open_async (
      priv->conn, priv->domain, NULL, "1.0", NULL, NULL, priv->cancellable, open_sent, g_object_ref (self));
}

/* Binding and session */

static void
bind_reply (MuvexConnector *self, MuvexStanza *reply)
{
  MuvexConnectorPrivate *priv = self->priv;
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (reply, &type, &sub_type);
  if (type != MUVEX_STANZA_TYPE_IQ)
    {
      fail (self, MUVEX_CONNECTOR_ERROR_BIND_FAILED, "Bind iq response invalid");
    }
  else if (sub_type == MUVEX_STANZA_SUB_TYPE_RESULT)
    {
      MuvexNode *bind = muvex_node_get_child_ns (muvex_stanza_get_top_node (reply), "bind", NS_BIND);
      const gchar *jid = bind != NULL ? muvex_node_get_content_from_child (bind, "jid") : NULL;
      g_free (priv->identity);
      priv->identity = g_strdup (jid != NULL && jid[0] != '\0' ? jid : priv->jid);
      priv->state = STATE_BOUND;
      establish_session (self);
    }
  else if (sub_type == MUVEX_STANZA_SUB_TYPE_ERROR)
    {
      std::string message;
      MuvexXmppError condition = iq_error (reply, &message);
      MuvexConnectorError code
          = condition == MUVEX_XMPP_ERROR_BAD_REQUEST   ? MUVEX_CONNECTOR_ERROR_BIND_INVALID
            : condition == MUVEX_XMPP_ERROR_NOT_ALLOWED ? MUVEX_CONNECTOR_ERROR_BIND_DENIED
            : condition == MUVEX_XMPP_ERROR_CONFLICT    ? MUVEX_CONNECTOR_ERROR_BIND_CONFLICT
                                                        : MUVEX_CONNECTOR_ERROR_BIND_REJECTED;
      gchar *text = g_strdup_printf ("resource binding: %s", muvex_xmpp_error_string (condition));
      fail (self, code, text);
      g_free (text);
    }
  else
    {
      fail (self, MUVEX_CONNECTOR_ERROR_BIND_FAILED, "Bizarre response to bind iq set");
    }
}

static void
bind_resource (MuvexConnector *self)
{
  MuvexConnectorPrivate *priv = self->priv;
  MuvexNode *bind;
  MuvexStanza *iq = new_iq (self, MUVEX_STANZA_SUB_TYPE_SET, NULL, NULL, "bind", NS_BIND, &bind);
  if (priv->resource != NULL && priv->resource[0] != '\0')
    muvex_node_add_child_with_content (bind, "resource", priv->resource);
  exchange (self, iq, "Failed to send bind iq set", "Failed to receive bind iq result", bind_reply);
  g_object_unref (iq);
}

static void
session_reply (MuvexConnector *self, MuvexStanza *reply)
{
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (reply, &type, &sub_type);
  if (type != MUVEX_STANZA_TYPE_IQ)
    {
      fail (self, MUVEX_CONNECTOR_ERROR_SESSION_FAILED, "Session iq response invalid");
    }
  else if (sub_type == MUVEX_STANZA_SUB_TYPE_RESULT)
    {
      finish (self);
    }
  else if (sub_type == MUVEX_STANZA_SUB_TYPE_ERROR)
    {
      std::string message;
      MuvexXmppError condition = iq_error (reply, &message);
      MuvexConnectorError code
          = condition == MUVEX_XMPP_ERROR_FORBIDDEN               ? MUVEX_CONNECTOR_ERROR_SESSION_DENIED
            : condition == MUVEX_XMPP_ERROR_CONFLICT              ? MUVEX_CONNECTOR_ERROR_SESSION_CONFLICT
            : condition == MUVEX_XMPP_ERROR_INTERNAL_SERVER_ERROR ? MUVEX_CONNECTOR_ERROR_SESSION_FAILED
                                                                  : MUVEX_CONNECTOR_ERROR_SESSION_REJECTED;
      gchar *text = g_strdup_printf ("establish session: %s", muvex_xmpp_error_string (condition));
      fail (self, code, text);
      g_free (text);
    }
  else
    {
      fail (self, MUVEX_CONNECTOR_ERROR_SESSION_FAILED, "Bizarre response to session iq set");
    }
}

void
establish_session (MuvexConnector *self)
{
  g_return_if_fail (MUVEX_IS_CONNECTOR (self));
  MuvexConnectorPrivate *priv = self->priv;
  if (priv->features != NULL
      && muvex_node_get_child_ns (muvex_stanza_get_top_node (priv->features), "session", NS_SESSION) != NULL)
    {
      MuvexStanza *iq = new_iq (self, MUVEX_STANZA_SUB_TYPE_SET, NULL, NULL, "session", NS_SESSION, NULL);
      exchange (
          self, iq, "Failed to send session iq set", "Failed to receive session iq result", session_reply);
      g_object_unref (iq);
    }
  else
    {
      finish (self);
    }
}

static void unregister_account (MuvexConnector *self);

static void
finish (MuvexConnector *self)
{
  if (self->priv->reg_op == REG_UNREGISTER)
    begin_registration (self);
  else
    complete (self, NULL);
}

/* Registration and removal */

static void
signup_reply (MuvexConnector *self, MuvexStanza *reply)
{
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (reply, &type, &sub_type);
  if (type == MUVEX_STANZA_TYPE_IQ && sub_type == MUVEX_STANZA_SUB_TYPE_RESULT)
    {
      self->priv->reg_op = REG_NONE;
      start_sasl (self);
    }
  else if (type == MUVEX_STANZA_TYPE_IQ && sub_type == MUVEX_STANZA_SUB_TYPE_ERROR)
    {
      std::string message;
      MuvexXmppError condition = iq_error (reply, &message);
      MuvexConnectorError code
          = condition == MUVEX_XMPP_ERROR_CONFLICT         ? MUVEX_CONNECTOR_ERROR_REGISTRATION_CONFLICT
            : condition == MUVEX_XMPP_ERROR_NOT_ACCEPTABLE ? MUVEX_CONNECTOR_ERROR_REGISTRATION_REJECTED
                                                           : MUVEX_CONNECTOR_ERROR_REGISTRATION_FAILED;
      gchar *text
          = g_strdup_printf ("Registration: %s %s", muvex_xmpp_error_string (condition), message.c_str ());
      fail (self, code, text);
      g_free (text);
    }
  else
    {
      fail (self, MUVEX_CONNECTOR_ERROR_REGISTRATION_FAILED, "Register: Response Invalid");
    }
}

static void
sign_up (MuvexConnector *self, MuvexNode *form)
{
  MuvexConnectorPrivate *priv = self->priv;
  gchar *from = g_strdup_printf ("%s@%s", priv->user, priv->domain);
  MuvexNode *query;
  MuvexStanza *iq
      = new_iq (self, MUVEX_STANZA_SUB_TYPE_SET, from, priv->domain, "query", NS_REGISTER, &query);
  g_free (from);

  /* Servers offer a data form beside the classic fields; the classic
   * fields are filled in and the form is left alone. */
  gboolean has_fields
      = muvex_node_get_child (form, "username") != NULL || muvex_node_get_child (form, "password") != NULL;
  guint added = 0;
  for (GSList *l = form->children; l != NULL; l = l->next)
    {
      MuvexNode *field = static_cast<MuvexNode *> (l->data);
      const gchar *name = field->name;
      if (!strcmp (name, "instructions"))
        continue;
      if (has_fields && !strcmp (name, "x") && !muvex_strdiff (muvex_node_get_ns (field), NS_DATA_FORM))
        continue;
      if (!strcmp (name, "username"))
        muvex_node_add_child_with_content (query, "username", priv->user);
      else if (!strcmp (name, "password"))
        muvex_node_add_child_with_content (query, "password", priv->password);
      else if (!strcmp (name, "email"))
        {
          if (priv->email == NULL || priv->email[0] == '\0')
            {
              gchar *text = g_strdup_printf ("Registration parameter %s missing", name);
              fail (self, MUVEX_CONNECTOR_ERROR_REGISTRATION_REJECTED, text);
              g_free (text);
              g_object_unref (iq);
              return;
            }
          muvex_node_add_child_with_content (query, "email", priv->email);
        }
      else
        {
          gchar *text = g_strdup_printf ("Did not understand '%s' registration parameter", name);
          fail (self, MUVEX_CONNECTOR_ERROR_REGISTRATION_UNSUPPORTED, text);
          g_free (text);
          g_object_unref (iq);
          return;
        }
      added++;
    }
  if (added == 0)
    {
      fail (self, MUVEX_CONNECTOR_ERROR_REGISTRATION_EMPTY, "Registration without parameters makes no sense");
      g_object_unref (iq);
      return;
    }
  exchange (self, iq, "Failed to send registration", "Failed to receive register result", signup_reply);
  g_object_unref (iq);
}

static void
register_query_reply (MuvexConnector *self, MuvexStanza *reply)
{
  MuvexConnectorPrivate *priv = self->priv;
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (reply, &type, &sub_type);
  if (type != MUVEX_STANZA_TYPE_IQ
      || (sub_type != MUVEX_STANZA_SUB_TYPE_RESULT && sub_type != MUVEX_STANZA_SUB_TYPE_ERROR))
    {
      fail (self, MUVEX_CONNECTOR_ERROR_REGISTRATION_FAILED, "Register: Response Invalid");
      return;
    }
  if (sub_type == MUVEX_STANZA_SUB_TYPE_ERROR)
    {
      std::string message;
      MuvexXmppError condition = iq_error (reply, &message);
      gchar *text = g_strdup_printf ("Registration: %s", message.c_str ());
      fail (self,
          condition == MUVEX_XMPP_ERROR_SERVICE_UNAVAILABLE ? MUVEX_CONNECTOR_ERROR_REGISTRATION_UNAVAILABLE
                                                            : MUVEX_CONNECTOR_ERROR_REGISTRATION_FAILED,
          text);
      g_free (text);
      return;
    }
  MuvexNode *query = muvex_node_get_child_ns (muvex_stanza_get_top_node (reply), "query", NS_REGISTER);
  if (query == NULL)
    {
      fail (self, MUVEX_CONNECTOR_ERROR_REGISTRATION_FAILED, "Malformed response to register iq");
      return;
    }
  if (priv->reg_op == REG_REGISTER && muvex_node_get_child (query, "registered") != NULL)
    {
      priv->reg_op = REG_NONE;
      start_sasl (self);
    }
  else if (priv->reg_op == REG_REGISTER)
    sign_up (self, query);
  else if (priv->reg_op == REG_UNREGISTER)
    /* Every logged-in account is "registered": removal goes ahead. */
    unregister_account (self);
  else
    fail (self, MUVEX_CONNECTOR_ERROR_UNKNOWN, "This should never happen: broken logic in connctor");
}

static void
begin_registration (MuvexConnector *self)
{
  MuvexConnectorPrivate *priv = self->priv;
  if (!priv->encrypted && !priv->plaintext_auth_allowed)
    {
      fail (self, MUVEX_CONNECTOR_ERROR_INSECURE, "Cannot register account without encryption");
      return;
    }
  gchar *from = g_strdup_printf ("%s@%s", priv->user, priv->domain);
  MuvexStanza *iq = new_iq (self, MUVEX_STANZA_SUB_TYPE_GET, from, priv->domain, "query", NS_REGISTER, NULL);
  g_free (from);
  exchange (
      self, iq, "Failed to send register iq get", "Failed to receive register iq set", register_query_reply);
  g_object_unref (iq);
}

static void
unregister_reply (MuvexConnector *self, MuvexStanza *reply)
{
  GError *error = NULL;
  MuvexStanzaType type;
  MuvexStanzaSubType sub_type;
  muvex_stanza_get_type_info (reply, &type, &sub_type);
  if (muvex_stanza_extract_stream_error (reply, &error))
    {
      if (error->code == MUVEX_XMPP_STREAM_ERROR_NOT_AUTHORIZED)
        g_clear_error (&error);
    }
  else if (type != MUVEX_STANZA_TYPE_IQ)
    error = g_error_new_literal (
        MUVEX_CONNECTOR_ERROR, MUVEX_CONNECTOR_ERROR_UNREGISTER_FAILED, "Unregister: Invalid response");
  else if (sub_type == MUVEX_STANZA_SUB_TYPE_ERROR)
    {
      std::string message;
      MuvexXmppError condition = iq_error (reply, &message);
      error = g_error_new (MUVEX_CONNECTOR_ERROR,
          condition == MUVEX_XMPP_ERROR_FORBIDDEN || condition == MUVEX_XMPP_ERROR_NOT_ALLOWED
              ? MUVEX_CONNECTOR_ERROR_UNREGISTER_DENIED
              : MUVEX_CONNECTOR_ERROR_UNREGISTER_FAILED,
          "Unregister: %s", message.c_str ());
    }
  else if (sub_type != MUVEX_STANZA_SUB_TYPE_RESULT)
    error = g_error_new_literal (
        MUVEX_CONNECTOR_ERROR, MUVEX_CONNECTOR_ERROR_UNREGISTER_FAILED, "Unregister: Malformed Response");
  complete (self, error);
  self->priv->state = STATE_DISCONNECTED;
  g_clear_object (&self->priv->socket);
}

static void
unregister_account (MuvexConnector *self)
{
  MuvexNode *query;
  MuvexStanza *iq
      = new_iq (self, MUVEX_STANZA_SUB_TYPE_SET, NULL, self->priv->domain, "query", NS_REGISTER, &query);
  muvex_node_add_child (query, "remove");
  exchange (self, iq, "Failed to send unregister iq set", NULL, unregister_reply, TRUE);
  g_object_unref (iq);
}

/* Starting */

static void
start (MuvexConnector *self, int reg_op, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data, gpointer tag)
{
  g_return_if_fail (MUVEX_IS_CONNECTOR (self));
  MuvexConnectorPrivate *priv = self->priv;

  if (priv->result != NULL || priv->conn != NULL)
    {
      g_task_report_new_error (self, callback, user_data, tag, MUVEX_CONNECTOR_ERROR,
          MUVEX_CONNECTOR_ERROR_IN_PROGRESS, "Connection already established or in progress");
      return;
    }
  priv->reg_op = reg_op;
  if (priv->cancellable != NULL)
    {
      g_warning ("Cancellable already present, but the async result is "
                 "NULL; something's wrong with the state of the connector, please "
                 "file a bug.");
      g_clear_object (&priv->cancellable);
    }
  priv->result = g_task_new (self, NULL, NULL, NULL);
  priv->callback = callback;
  priv->user_data = user_data;
  g_task_set_source_tag (priv->result, tag);
  if (cancellable != NULL)
    priv->cancellable = G_CANCELLABLE (g_object_ref (cancellable));

  gchar *user = NULL, *domain = NULL, *resource = NULL;
  if (priv->jid == NULL || !muvex_decode_jid (priv->jid, &user, &domain, &resource) || domain == NULL)
    {
      gchar *text = g_strdup_printf ("Invalid JID %s", priv->jid != NULL ? priv->jid : "(null)");
      fail (self, MUVEX_CONNECTOR_ERROR_BAD_JID, text);
      g_free (text);
      g_free (user);
      g_free (domain);
      g_free (resource);
      return;
    }
  if (domain[0] == '\0')
    {
      gchar *text = g_strdup_printf ("Missing Domain %s", priv->jid);
      fail (self, MUVEX_CONNECTOR_ERROR_BAD_JID, text);
      g_free (text);
      g_free (user);
      g_free (domain);
      g_free (resource);
      return;
    }
  if (priv->resource == NULL)
    priv->resource = resource;
  else
    g_free (resource);
#ifdef MUVEX_VARIANT_MULPEN
  if (priv->resource == NULL || priv->resource[0] == '\0')
    {
      g_free (priv->resource);
      priv->resource = g_strdup_printf ("Muvex_%x", g_random_int ());
    }
#endif
  g_free (priv->user);
  priv->user = user;
  g_free (priv->domain);
  priv->domain = domain;

  priv->state = STATE_CONNECTING;
  g_clear_object (&priv->client);
  priv->client = g_socket_client_new ();

#ifdef MUVEX_VARIANT_MULPEN
  connect_directly (self, priv->xmpp_server != NULL ? priv->xmpp_server : priv->domain,
      priv->xmpp_port != 0 ? priv->xmpp_port : 5222);
#else
  if (priv->xmpp_server != NULL || priv->xmpp_port != 0)
    connect_directly (self, priv->xmpp_server != NULL ? priv->xmpp_server : priv->domain,
        priv->xmpp_port != 0 ? priv->xmpp_port : 5222);
  else
    g_socket_client_connect_to_service_async (
        priv->client, priv->domain, "xmpp-client", priv->cancellable, srv_connected, g_object_ref (self));
#endif
}

void
muvex_connector_connect_async (
    MuvexConnector *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  start (self, REG_NONE, cancellable, callback, user_data, TAG (muvex_connector_connect_async));
}

void
muvex_connector_register_async (
    MuvexConnector *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  start (self, REG_REGISTER, cancellable, callback, user_data, TAG (muvex_connector_register_async));
}

void
muvex_connector_unregister_async (
    MuvexConnector *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  start (self, REG_UNREGISTER, cancellable, callback, user_data, TAG (muvex_connector_unregister_async));
}

static MuvexXmppConnection *
finish_login (MuvexConnector *self, GAsyncResult *res, gpointer tag, gchar **jid, gchar **sid, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (res, self), NULL);
  g_return_val_if_fail (g_async_result_is_tagged (res, tag), NULL);
  if (!g_task_propagate_boolean (G_TASK (res), error))
    return NULL;
  if (jid != NULL)
    {
      if (*jid != NULL)
        {
          g_warning ("overwriting non-NULL gchar * pointer arg (JID)");
          g_free (*jid);
        }
      *jid = g_strdup (self->priv->identity);
    }
  if (sid != NULL)
    {
      if (*sid != NULL)
        {
          g_warning ("overwriting non-NULL gchar * pointer arg (Session ID)");
          g_free (*sid);
        }
      *sid = g_strdup (self->priv->session_id);
    }
  return self->priv->conn;
}

MuvexXmppConnection *
muvex_connector_connect_finish (
    MuvexConnector *self, GAsyncResult *res, gchar **jid, gchar **sid, GError **error)
{
  return finish_login (self, res, TAG (muvex_connector_connect_async), jid, sid, error);
}

MuvexXmppConnection *
muvex_connector_register_finish (
    MuvexConnector *self, GAsyncResult *res, gchar **jid, gchar **sid, GError **error)
{
  return finish_login (self, res, TAG (muvex_connector_register_async), jid, sid, error);
}

gboolean
muvex_connector_unregister_finish (MuvexConnector *self, GAsyncResult *res, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (res, self), FALSE);
  return g_task_propagate_boolean (G_TASK (res), error);
}
