/* Link-local connections: making the TCP connection to a contact and
 * opening the stream on it, in either direction. */
#ifndef MUVEX_LL_CONNECTOR_H
#define MUVEX_LL_CONNECTOR_H

#include <gio/gio.h>
#include <muvex/muvex-contact.h>
#include <muvex/muvex-xmpp-connection.h>

G_BEGIN_DECLS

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
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_LL_CONNECTOR, \
      MuvexLLConnector))
#define MUVEX_IS_LL_CONNECTOR(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_LL_CONNECTOR))

typedef enum {
  MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_SEND_STANZA,
  MUVEX_LL_CONNECTOR_ERROR_FAILED_TO_RECEIVE_STANZA,
} MuvexLLConnectorError;

GQuark muvex_ll_connector_error_quark (void);
#define MUVEX_LL_CONNECTOR_ERROR (muvex_ll_connector_error_quark ())

/* Opens the stream on a connection a peer made to us. */
void muvex_ll_connector_incoming_async (GIOStream *stream,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
/* Opens the stream on a connection we made to @remote_jid; the connector
 * takes over @connection.  A peer answering as someone else is refused. */
void muvex_ll_connector_outgoing_async (MuvexXmppConnection *connection,
    const gchar *local_jid, const gchar *remote_jid,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
/* @connector is the source object passed to the callback.  Returns the
 * ready connection (unref it) and the "from" of the peer's stream header
 * (g_free() it; NULL when it had none), or NULL with @error set. */
MuvexXmppConnection *muvex_ll_connector_finish (MuvexLLConnector *connector,
    GAsyncResult *result, gchar **from, GError **error);

typedef struct _MuvexLLConnectionFactory MuvexLLConnectionFactory;
typedef struct _MuvexLLConnectionFactoryClass MuvexLLConnectionFactoryClass;
typedef struct _MuvexLLConnectionFactoryPrivate
    MuvexLLConnectionFactoryPrivate;

struct _MuvexLLConnectionFactoryClass {
  GObjectClass parent_class;
};

struct _MuvexLLConnectionFactory {
  GObject parent;
  MuvexLLConnectionFactoryPrivate *priv;
};

GType muvex_ll_connection_factory_get_type (void);
#define MUVEX_TYPE_LL_CONNECTION_FACTORY \
  (muvex_ll_connection_factory_get_type ())
#define MUVEX_LL_CONNECTION_FACTORY(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_LL_CONNECTION_FACTORY, \
      MuvexLLConnectionFactory))
#define MUVEX_IS_LL_CONNECTION_FACTORY(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_LL_CONNECTION_FACTORY))

typedef enum {
  MUVEX_LL_CONNECTION_FACTORY_ERROR_NO_CONTACT_ADDRESSES,
  MUVEX_LL_CONNECTION_FACTORY_ERROR_NO_CONTACT_ADDRESS_CONNECTED,
} MuvexLLConnectionFactoryError;

GQuark muvex_ll_connection_factory_error_quark (void);
#define MUVEX_LL_CONNECTION_FACTORY_ERROR \
  (muvex_ll_connection_factory_error_quark ())

MuvexLLConnectionFactory *muvex_ll_connection_factory_new (void);
/* Connects to @contact's addresses one after the other; _finish returns
 * a new connection (unref it) to the first that accepts, or NULL. */
void muvex_ll_connection_factory_make_connection_async (
    MuvexLLConnectionFactory *factory, MuvexLLContact *contact,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
MuvexXmppConnection *muvex_ll_connection_factory_make_connection_finish (
    MuvexLLConnectionFactory *factory, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
