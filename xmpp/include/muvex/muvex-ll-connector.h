/* Link-local connections: making the TCP connection to a contact and
 * opening the stream on it, in either direction.
 *
 * The calls are asynchronous (GTask): their callbacks run in the
 * thread-default main context of the thread that started them, which is
 * the thread to use the objects from.  No call blocks. */
#ifndef MUVEX_LL_CONNECTOR_H
#define MUVEX_LL_CONNECTOR_H

#include <gio/gio.h>
#include <muvex/muvex-contact.h>
#include <muvex/muvex-xmpp-connection.h>

G_BEGIN_DECLS

/* One stream opening in progress; the calls below make it, and it is the
 * source object of their callbacks.  Nothing in it is public. */
typedef struct _MuvexLLConnector MuvexLLConnector;
typedef struct _MuvexLLConnectorClass MuvexLLConnectorClass;
typedef struct _MuvexLLConnectorPrivate MuvexLLConnectorPrivate;
struct _MuvexLLConnectorClass {
  GObjectClass parent_class;
};
struct _MuvexLLConnector {
  GObject parent;
  MuvexLLConnectorPrivate *priv;
};
GType muvex_ll_connector_get_type (void);
#define MUVEX_TYPE_LL_CONNECTOR (muvex_ll_connector_get_type ())
#define MUVEX_LL_CONNECTOR(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_LL_CONNECTOR, MuvexLLConnector))
#define MUVEX_IS_LL_CONNECTOR(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_LL_CONNECTOR))

/* Codes of the MUVEX_LL_CONNECTOR_ERROR domain: our stream header or
 * features could not be sent, or the peer's stream header did not come
 * (or came from someone else than the contact dialled); the message holds
 * the cause. */
typedef enum {
  MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_SEND_STANZA,
  MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_RECEIVE_STANZA,
} MuvexLLConnectorError;
GQuark muvex_ll_connector_error_quark (void);
#define MUVEX_LL_CONNECTOR_ERROR (muvex_ll_connector_error_quark ())

/**
 * muvex_ll_connector_incoming_async:
 * @stream: the accepted connection's stream
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Opens the stream on a connection a peer made to us.
 */
void muvex_ll_connector_incoming_async (
    GIOStream *stream, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_ll_connector_outgoing_async:
 * @connection: (transfer full): the connection, taken over
 * @local_jid: the user's link-local JID, sent as "from"
 * @remote_jid: the JID of the contact dialled, sent as "to"; the peer must answer as it
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Opens the stream on a connection we made to @remote_jid; the connector
 * takes over @connection.  A peer answering as someone else is refused.
 */
void muvex_ll_connector_outgoing_async (MuvexXmppConnection *connection, const gchar *local_jid,
    const gchar *remote_jid, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_ll_connector_finish:
 * @connector: a #MuvexLLConnector
 * @result: the #GAsyncResult passed to the callback
 * @from: (out) (optional) (transfer full): where the peer's "from" (or NULL) is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * @connector is the source object passed to the callback.  Returns the
 * ready connection (unref it) and the "from" of the peer's stream header
 * (g_free() it; NULL when it had none), or NULL with @error set.
 *
 * Returns: (transfer full) (nullable): the connection, or NULL
 */
MuvexXmppConnection *muvex_ll_connector_finish (
    MuvexLLConnector *connector, GAsyncResult *result, gchar **from, GError **error);

/* Makes TCP connections to link-local contacts; nothing in it is
 * public. */
typedef struct _MuvexLLConnectionFactory MuvexLLConnectionFactory;
typedef struct _MuvexLLConnectionFactoryClass MuvexLLConnectionFactoryClass;
typedef struct _MuvexLLConnectionFactoryPrivate MuvexLLConnectionFactoryPrivate;
struct _MuvexLLConnectionFactoryClass {
  GObjectClass parent_class;
};
struct _MuvexLLConnectionFactory {
  GObject parent;
  MuvexLLConnectionFactoryPrivate *priv;
};
GType muvex_ll_connection_factory_get_type (void);
#define MUVEX_TYPE_LL_CONNECTION_FACTORY (muvex_ll_connection_factory_get_type ())
#define MUVEX_LL_CONNECTION_FACTORY(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_LL_CONNECTION_FACTORY, MuvexLLConnectionFactory))
#define MUVEX_IS_LL_CONNECTION_FACTORY(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_LL_CONNECTION_FACTORY))

/* Codes of the MUVEX_LL_CONNECTION_FACTORY_ERROR domain: the contact has
 * no address, or none of its addresses accepted the connection. */
typedef enum {
  MUVEX_LL_CONNECTION_FACTORY_ERROR_NO_CONTACT_ADDRESSES,
  MUVEX_LL_CONNECTION_FACTORY_ERROR_NO_CONTACT_ADDRESS_CONNECTED,
} MuvexLLConnectionFactoryError;
GQuark muvex_ll_connection_factory_error_quark (void);
#define MUVEX_LL_CONNECTION_FACTORY_ERROR (muvex_ll_connection_factory_error_quark ())

/**
 * muvex_ll_connection_factory_new:
 *
 * A new factory (g_object_unref).
 *
 * Returns: (transfer full): the new link-local connection factory
 */
MuvexLLConnectionFactory *muvex_ll_connection_factory_new (void);
/**
 * muvex_ll_connection_factory_make_connection_async:
 * @self: a #MuvexLLConnectionFactory
 * @contact: the link-local contact to connect to
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Connects to @contact's addresses one after the other; _finish returns
 * a new connection (unref it) to the first that accepts, or NULL with
 * @error set (the codes above, or G_IO_ERROR_CANCELLED).
 */
void muvex_ll_connection_factory_make_connection_async (MuvexLLConnectionFactory *self,
    MuvexLLContact *contact, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_ll_connection_factory_make_connection_finish:
 * @self: a #MuvexLLConnectionFactory
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_ll_connection_factory_make_connection_async().
 *
 * Returns: (transfer full) (nullable): the xmpp connection, or NULL
 */
MuvexXmppConnection *muvex_ll_connection_factory_make_connection_finish (
    MuvexLLConnectionFactory *self, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
