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
 * @jid: the account's bare JID
 * @password: the account's password
 * @resource: (nullable): the resource, or NULL for one the server chooses
 * @auth_registry: the authentication mechanisms to use (referenced)
 * @tls_handler: the judge of the server's certificate (referenced)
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
 * @self: a #MuvexConnector
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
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
 * @self: a #MuvexConnector
 * @res: the #GAsyncResult passed to the callback
 * @jid: (out) (optional) (transfer full): where the JID is put, or NULL
 * @sid: (out) (optional) (transfer full): where the session id is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_connector_connect_async().
 *
 * Returns: (transfer none) (nullable): the connection, or NULL
 */
MuvexXmppConnection *muvex_connector_connect_finish (
    MuvexConnector *self, GAsyncResult *res, gchar **jid, gchar **sid, GError **error);
/**
 * muvex_connector_register_async:
 * @self: a #MuvexConnector
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * See muvex_connector_connect_async().
 */
void muvex_connector_register_async (
    MuvexConnector *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_connector_register_finish:
 * @self: a #MuvexConnector
 * @res: the #GAsyncResult passed to the callback
 * @jid: (out) (optional) (transfer full): where the JID is put, or NULL
 * @sid: (out) (optional) (transfer full): where the session id is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_connector_connect_async().
 *
 * Returns: (transfer none) (nullable): the connection, or NULL
 */
MuvexXmppConnection *muvex_connector_register_finish (
    MuvexConnector *self, GAsyncResult *res, gchar **jid, gchar **sid, GError **error);
/**
 * muvex_connector_unregister_async:
 * @self: a #MuvexConnector
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Signs in and removes the account; _finish returns FALSE with @error set.
 */
void muvex_connector_unregister_async (
    MuvexConnector *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_connector_unregister_finish:
 * @self: a #MuvexConnector
 * @res: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_connector_unregister_async().
 */
gboolean muvex_connector_unregister_finish (MuvexConnector *self, GAsyncResult *res, GError **error);

/**
 * establish_session:
 * @self: a #MuvexConnector that has authenticated and bound its resource
 *
 * The session step of a login; used by the connector itself.
 */
void establish_session (MuvexConnector *self);

G_END_DECLS

#endif
