// Link-local connections: the stream opening on a direct TCP connection
// between two peers, and the connection factory that dials a contact's
// advertised addresses one after the other.
#include "muvex/muvex-ll-connector.h"
#include "muvex/muvex-utils.h"

#define NS_STREAMS "http://etherx.jabber.org/streams"

/* ---- connector ---- */

struct _MuvexLLConnectorPrivate {
  GIOStream *stream;
  MuvexXmppConnection *connection;
  gchar *local_jid;
  gchar *remote_jid;
  gboolean incoming;
  gchar *from;
  GTask *simple;
  GCancellable *cancellable;
};

static void initable_iface_init (GAsyncInitableIface *iface);

G_DEFINE_TYPE_WITH_CODE (MuvexLLConnector, muvex_ll_connector, G_TYPE_OBJECT,
    G_ADD_PRIVATE (MuvexLLConnector) G_IMPLEMENT_INTERFACE (G_TYPE_ASYNC_INITABLE, initable_iface_init))

enum {
  PROP_STREAM = 1,
  PROP_CONNECTION,
  PROP_LOCAL_JID,
  PROP_REMOTE_JID,
  PROP_INCOMING
};

GQuark
muvex_ll_connector_error_quark (void)
{
  return g_quark_from_static_string ("muvex_ll_connector_error");
}

static void
muvex_ll_connector_init (MuvexLLConnector *self)
{
  self->priv = static_cast<MuvexLLConnectorPrivate *> (muvex_ll_connector_get_instance_private (self));
}

static void
connector_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MuvexLLConnectorPrivate *priv = MUVEX_LL_CONNECTOR (object)->priv;
  switch (id)
    {
    case PROP_STREAM:
      g_value_set_object (value, priv->stream);
      break;
    case PROP_CONNECTION:
      g_value_set_object (value, priv->connection);
      break;
    case PROP_LOCAL_JID:
      g_value_set_string (value, priv->local_jid);
      break;
    case PROP_REMOTE_JID:
      g_value_set_string (value, priv->remote_jid);
      break;
    case PROP_INCOMING:
      g_value_set_boolean (value, priv->incoming);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
connector_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MuvexLLConnectorPrivate *priv = MUVEX_LL_CONNECTOR (object)->priv;
  switch (id)
    {
    case PROP_STREAM:
      priv->stream = G_IO_STREAM (g_value_get_object (value));
      break;
    case PROP_CONNECTION:
      /* Taken over: the caller's reference becomes ours. */
      priv->connection = MUVEX_XMPP_CONNECTION (g_value_get_object (value));
      break;
    case PROP_LOCAL_JID:
      g_free (priv->local_jid);
      priv->local_jid = g_value_dup_string (value);
      break;
    case PROP_REMOTE_JID:
      g_free (priv->remote_jid);
      priv->remote_jid = g_value_dup_string (value);
      break;
    case PROP_INCOMING:
      priv->incoming = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
connector_constructed (GObject *object)
{
  MuvexLLConnectorPrivate *priv = MUVEX_LL_CONNECTOR (object)->priv;
  G_OBJECT_CLASS (muvex_ll_connector_parent_class)->constructed (object);
  if (priv->connection == NULL && priv->stream != NULL)
    priv->connection = muvex_xmpp_connection_new (priv->stream);
}

static void
connector_dispose (GObject *object)
{
  MuvexLLConnectorPrivate *priv = MUVEX_LL_CONNECTOR (object)->priv;
  g_clear_object (&priv->connection);
  g_clear_pointer (&priv->local_jid, g_free);
  g_clear_pointer (&priv->remote_jid, g_free);
  g_clear_pointer (&priv->from, g_free);
  g_clear_object (&priv->cancellable);
  G_OBJECT_CLASS (muvex_ll_connector_parent_class)->dispose (object);
}

static void
muvex_ll_connector_class_init (MuvexLLConnectorClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = connector_get_property;
  oc->set_property = connector_set_property;
  oc->constructed = connector_constructed;
  oc->dispose = connector_dispose;
  const GParamFlags f = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (
      oc, PROP_STREAM, g_param_spec_object ("stream", "XMPP stream", "The XMPP stream", G_TYPE_IO_STREAM, f));
  g_object_class_install_property (oc, PROP_CONNECTION,
      g_param_spec_object (
          "connection", "XMPP connection", "The XMPP connection", MUVEX_TYPE_XMPP_CONNECTION, f));
  g_object_class_install_property (
      oc, PROP_LOCAL_JID, g_param_spec_string ("local-jid", "User's JID", "Local user's XMPP JID", "", f));
  g_object_class_install_property (oc, PROP_REMOTE_JID,
      g_param_spec_string ("remote-jid", "Contact's JID", "Remote contact's XMPP JID", "", f));
  g_object_class_install_property (oc, PROP_INCOMING,
      g_param_spec_boolean ("incoming", "Incoming", "Whether the connection is incoming", FALSE, f));
}

/* Completes the initialisation with @error (taken), or with success. */
static void
complete (MuvexLLConnector *self, GError *error)
{
  GTask *task = self->priv->simple;
  self->priv->simple = NULL;
  if (error != NULL)
    g_task_return_error (task, error);
  else
    g_task_return_boolean (task, TRUE);
  g_object_unref (task);
}

static GError *
wrap (gint code, const gchar *format, GError *cause)
{
  GError *e = g_error_new (MUVEX_LL_CONNECTOR_ERROR, code, format, cause->message);
  g_error_free (cause);
  return e;
}

static void
features_sent_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  MuvexLLConnector *self = MUVEX_LL_CONNECTOR (data);
  GError *error = NULL;
  if (!muvex_xmpp_connection_send_stanza_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    error
        = wrap (MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_SEND_STANZA, "Failed to send stream features: %s", error);
  complete (self, error);
  g_object_unref (self);
}

static void
send_features (MuvexLLConnector *self)
{
  MuvexStanza *features = muvex_stanza_new ("features", NS_STREAMS);
  muvex_xmpp_connection_send_stanza_async (
      self->priv->connection, features, self->priv->cancellable, features_sent_cb, g_object_ref (self));
  g_object_unref (features);
}

static void
outgoing_recv_open_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  MuvexLLConnector *self = MUVEX_LL_CONNECTOR (data);
  MuvexLLConnectorPrivate *priv = self->priv;
  GError *error = NULL;
  if (!muvex_xmpp_connection_recv_open_finish (
          MUVEX_XMPP_CONNECTION (source), res, NULL, &priv->from, NULL, NULL, NULL, &error))
    complete (self,
        wrap (MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_RECEIVE_STANZA, "Failed to receive stream open: %s", error));
  else if (priv->from != NULL && *priv->from != '\0' && priv->remote_jid != NULL && *priv->remote_jid != '\0'
           && muvex_strdiff (priv->from, priv->remote_jid))
    {
      /* Whoever answered is not the contact we dialled. */
      complete (
          self, g_error_new (MUVEX_LL_CONNECTOR_ERROR, MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_RECEIVE_STANZA,
                    "Failed to receive stream open: the peer is %s, not %s", priv->from, priv->remote_jid));
      muvex_xmpp_connection_send_close_async (priv->connection, NULL, NULL, NULL);
    }
  else
    send_features (self);
  g_object_unref (self);
}

static void
outgoing_sent_open_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  MuvexLLConnector *self = MUVEX_LL_CONNECTOR (data);
  GError *error = NULL;
  if (!muvex_xmpp_connection_send_open_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    complete (
        self, wrap (MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_SEND_STANZA, "Failed to send stream open: %s", error));
  else
    muvex_xmpp_connection_recv_open_async (
        self->priv->connection, self->priv->cancellable, outgoing_recv_open_cb, g_object_ref (self));
  g_object_unref (self);
}

static void
incoming_sent_open_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  MuvexLLConnector *self = MUVEX_LL_CONNECTOR (data);
  GError *error = NULL;
  if (!muvex_xmpp_connection_send_open_finish (MUVEX_XMPP_CONNECTION (source), res, &error))
    complete (
        self, wrap (MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_SEND_STANZA, "Failed to send stream open: %s", error));
  else
    send_features (self);
  g_object_unref (self);
}

static void
incoming_recv_open_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  MuvexLLConnector *self = MUVEX_LL_CONNECTOR (data);
  MuvexLLConnectorPrivate *priv = self->priv;
  GError *error = NULL;
  if (!muvex_xmpp_connection_recv_open_finish (
          MUVEX_XMPP_CONNECTION (source), res, NULL, &priv->from, NULL, NULL, NULL, &error))
    complete (self,
        wrap (MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_RECEIVE_STANZA, "Failed to receive stream open: %s", error));
  else
    muvex_xmpp_connection_send_open_async (priv->connection, priv->from, priv->local_jid, "1.0", NULL, NULL,
        priv->cancellable, incoming_sent_open_cb, g_object_ref (self));
  g_object_unref (self);
}

static void
init_async (GAsyncInitable *initable, int io_priority, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  (void) io_priority;
  MuvexLLConnector *self = MUVEX_LL_CONNECTOR (initable);
  MuvexLLConnectorPrivate *priv = self->priv;
  g_return_if_fail (priv->simple == NULL);
  priv->simple = g_task_new (self, cancellable, callback, user_data);
  if (cancellable != NULL)
    priv->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
  if (priv->incoming)
    muvex_xmpp_connection_recv_open_async (
        priv->connection, cancellable, incoming_recv_open_cb, g_object_ref (self));
  else
    muvex_xmpp_connection_send_open_async (priv->connection, priv->remote_jid, priv->local_jid, "1.0", NULL,
        NULL, cancellable, outgoing_sent_open_cb, g_object_ref (self));
}

static gboolean
init_finish (GAsyncInitable *initable, GAsyncResult *res, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (res, initable), FALSE);
  return g_task_propagate_boolean (G_TASK (res), error);
}

static void
initable_iface_init (GAsyncInitableIface *iface)
{
  iface->init_async = init_async;
  iface->init_finish = init_finish;
}

void
muvex_ll_connector_incoming_async (
    GIOStream *stream, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_async_initable_new_async (MUVEX_TYPE_LL_CONNECTOR, G_PRIORITY_DEFAULT, cancellable, callback, user_data,
      "stream", stream, "incoming", TRUE, NULL);
}

void
muvex_ll_connector_outgoing_async (MuvexXmppConnection *connection, const gchar *local_jid,
    const gchar *remote_jid, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_async_initable_new_async (MUVEX_TYPE_LL_CONNECTOR, G_PRIORITY_DEFAULT, cancellable, callback, user_data,
      "connection", connection, "local-jid", local_jid, "remote-jid", remote_jid, "incoming", FALSE, NULL);
}

MuvexXmppConnection *
muvex_ll_connector_finish (MuvexLLConnector *connector, GAsyncResult *result, gchar **from, GError **error)
{
  if (from != NULL)
    *from = NULL;
  GObject *made = g_async_initable_new_finish (G_ASYNC_INITABLE (connector), result, error);
  if (made == NULL)
    return NULL;
  MuvexLLConnectorPrivate *priv = connector->priv;
  if (from != NULL)
    *from = g_strdup (priv->from);
  MuvexXmppConnection *conn = MUVEX_XMPP_CONNECTION (g_object_ref (priv->connection));
  g_object_unref (made);
  return conn;
}

/* ---- connection factory ---- */

struct _MuvexLLConnectionFactoryPrivate {
  GSocketClient *client;
};

G_DEFINE_TYPE_WITH_PRIVATE (MuvexLLConnectionFactory, muvex_ll_connection_factory, G_TYPE_OBJECT)

GQuark
muvex_ll_connection_factory_error_quark (void)
{
  return g_quark_from_static_string ("muvex_ll_connection_factory_error");
}

static void
muvex_ll_connection_factory_init (MuvexLLConnectionFactory *self)
{
  self->priv = static_cast<MuvexLLConnectionFactoryPrivate *> (
      muvex_ll_connection_factory_get_instance_private (self));
  self->priv->client = g_socket_client_new ();
}

static void
factory_dispose (GObject *object)
{
  g_clear_object (&MUVEX_LL_CONNECTION_FACTORY (object)->priv->client);
  G_OBJECT_CLASS (muvex_ll_connection_factory_parent_class)->dispose (object);
}

static void
muvex_ll_connection_factory_class_init (MuvexLLConnectionFactoryClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = factory_dispose;
}

MuvexLLConnectionFactory *
muvex_ll_connection_factory_new (void)
{
  return MUVEX_LL_CONNECTION_FACTORY (g_object_new (MUVEX_TYPE_LL_CONNECTION_FACTORY, NULL));
}

typedef struct {
  MuvexLLConnectionFactory *self;
  GTask *simple;
  GCancellable *cancellable;
  GQueue *addresses;
} ConnectRequest;

static void
request_free (ConnectRequest *r)
{
  g_object_unref (r->simple);
  if (r->cancellable != NULL)
    g_object_unref (r->cancellable);
  g_queue_free_full (r->addresses, g_object_unref);
  g_object_unref (r->self);
  g_slice_free (ConnectRequest, r);
}

static void process_one_address (ConnectRequest *r);

static void
connect_to_host_cb (GObject *source, GAsyncResult *res, gpointer data)
{
  ConnectRequest *r = static_cast<ConnectRequest *> (data);
  GSocketConnection *conn = g_socket_client_connect_to_host_finish (G_SOCKET_CLIENT (source), res, NULL);
  if (conn == NULL)
    {
      process_one_address (r);
      return;
    }
  MuvexXmppConnection *xmpp = muvex_xmpp_connection_new (G_IO_STREAM (conn));
  g_object_unref (conn);
  g_task_return_pointer (r->simple, xmpp, g_object_unref);
  request_free (r);
}

static void
process_one_address (ConnectRequest *r)
{
  if (g_cancellable_is_cancelled (r->cancellable))
    {
      g_task_return_new_error (r->simple, G_IO_ERROR, G_IO_ERROR_CANCELLED, "Operation cancelled");
      request_free (r);
      return;
    }
  GInetSocketAddress *addr = G_INET_SOCKET_ADDRESS (g_queue_pop_head (r->addresses));
  if (addr == NULL)
    {
      g_task_return_new_error (r->simple, MUVEX_LL_CONNECTION_FACTORY_ERROR,
          MUVEX_LL_CONNECTION_FACTORY_ERROR_NO_CONTACT_ADDRESS_CONNECTED,
          "Failed to connect to any of the contact's addresses");
      request_free (r);
      return;
    }
  gchar *host = g_inet_address_to_string (g_inet_socket_address_get_address (addr));
  g_socket_client_connect_to_host_async (r->self->priv->client, host, g_inet_socket_address_get_port (addr),
      r->cancellable, connect_to_host_cb, r);
  g_free (host);
  g_object_unref (addr);
}

void
muvex_ll_connection_factory_make_connection_async (MuvexLLConnectionFactory *self, MuvexLLContact *contact,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MUVEX_IS_LL_CONNECTION_FACTORY (self));
  g_return_if_fail (MUVEX_IS_LL_CONTACT (contact));
  g_return_if_fail (callback != NULL);
  ConnectRequest *r = g_slice_new0 (ConnectRequest);
  r->self = MUVEX_LL_CONNECTION_FACTORY (g_object_ref (self));
  r->simple = g_task_new (self, cancellable, callback, user_data);
  g_task_set_source_tag (r->simple, (gpointer) muvex_ll_connection_factory_make_connection_async);
  if (cancellable != NULL)
    r->cancellable = G_CANCELLABLE (g_object_ref (cancellable));
  r->addresses = g_queue_new ();
  GList *addresses = muvex_ll_contact_get_addresses (contact);
  for (GList *l = addresses; l != NULL; l = l->next)
    g_queue_push_tail (r->addresses, l->data);
  g_list_free (addresses);

  if (g_queue_is_empty (r->addresses))
    {
      g_task_return_new_error (r->simple, MUVEX_LL_CONNECTION_FACTORY_ERROR,
          MUVEX_LL_CONNECTION_FACTORY_ERROR_NO_CONTACT_ADDRESSES, "No addresses available for contact");
      request_free (r);
      return;
    }
  process_one_address (r);
}

MuvexXmppConnection *
muvex_ll_connection_factory_make_connection_finish (
    MuvexLLConnectionFactory *self, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, self), NULL);
  return static_cast<MuvexXmppConnection *> (g_task_propagate_pointer (G_TASK (result), error));
}
