/* MuvexConnector: from a JID and a password to an encrypted, authenticated
 * and bound client stream; also in-band account registration and removal. */
#ifndef MUVEX_CONNECTOR_H
#define MUVEX_CONNECTOR_H

#include <muvex/muvex-auth-registry.h>
#include <muvex/muvex-tls-connector.h>
#include <muvex/muvex-xmpp-connection.h>

G_BEGIN_DECLS

/* Sets up a signed-in connection for an account: resolving, connecting,
 * TLS, authentication and resource binding.  A GObject whose operations
 * never block and complete in the thread-default main context of the
 * caller; one operation at a time. */
typedef struct _MuvexConnector MuvexConnector;
typedef struct _MuvexConnectorPrivate MuvexConnectorPrivate;
GType muvex_connector_get_type (void);
#define MUVEX_TYPE_CONNECTOR (muvex_connector_get_type ())
#define MUVEX_CONNECTOR(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_CONNECTOR, MuvexConnector))
#define MUVEX_IS_CONNECTOR(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_CONNECTOR))

/**
 * muvex_connector_new:
 * @resource: (nullable): the resource, or NULL for one the server chooses
 *
 * Returns a new connector (unref it) for @jid and @password (copied).
 * @resource may be NULL to let the server choose one.
 *
 * Returns: (transfer full): the connector
 */
MuvexConnector *muvex_connector_new (const gchar *jid, const gchar *password, const gchar *resource,
    MuvexAuthRegistry *auth_registry, MuvexTLSHandler *tls_handler);

/**
 * muvex_connector_connect_async:
 * @cancellable: (nullable): a cancellable, or NULL
 *
 * Connects, secures, authenticates and binds (register first creates the
 * account).  _finish returns the connection, owned by the connector (ref it
 * to keep it), and stores newly allocated JID and session id in the
 * non-NULL outputs; NULL with @error set (MUVEX_CONNECTOR_ERROR...) on failure.
 */
void muvex_connector_connect_async (
    MuvexConnector *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_connector_connect_finish:
 * @jid: (out) (optional) (transfer full): where the JID is put, or NULL
 * @sid: (out) (optional) (transfer full): where the session id is put, or NULL
 *
 * See muvex_connector_connect_async().
 *
 * Returns: (transfer none) (nullable): the connection, or NULL
 */
MuvexXmppConnection *muvex_connector_connect_finish (
    MuvexConnector *self, GAsyncResult *res, gchar **jid, gchar **sid, GError **error);
/**
 * muvex_connector_register_async:
 * @cancellable: (nullable): a cancellable, or NULL
 *
 * See muvex_connector_connect_async().
 */
void muvex_connector_register_async (
    MuvexConnector *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_connector_register_finish:
 * @jid: (out) (optional) (transfer full): where the JID is put, or NULL
 * @sid: (out) (optional) (transfer full): where the session id is put, or NULL
 *
 * See muvex_connector_connect_async().
 *
 * Returns: (transfer none) (nullable): the connection, or NULL
 */
MuvexXmppConnection *muvex_connector_register_finish (
    MuvexConnector *self, GAsyncResult *res, gchar **jid, gchar **sid, GError **error);
/**
 * muvex_connector_unregister_async:
 * @cancellable: (nullable): a cancellable, or NULL
 *
 * Signs in and removes the account; _finish returns FALSE with @error set.
 */
void muvex_connector_unregister_async (
    MuvexConnector *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_connector_unregister_finish:
 *
 * See muvex_connector_unregister_async().
 */
gboolean muvex_connector_unregister_finish (MuvexConnector *self, GAsyncResult *res, GError **error);

/**
 * establish_session:
 *
 * The session step of a login; used by the connector itself.
 */
void establish_session (MuvexConnector *self);

G_END_DECLS

#endif
