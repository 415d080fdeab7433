/* MuvexSaslAuth: one SASL authentication over an open XMPP stream. */
#ifndef MUVEX_SASL_AUTH_H
#define MUVEX_SASL_AUTH_H

#include <muvex/muvex-auth-registry.h>
#include <muvex/muvex-stanza.h>
#include <muvex/muvex-xmpp-connection.h>

G_BEGIN_DECLS

/* Runs a SASL exchange over a connection with the mechanism the
 * authentication registry chooses among the server's; a GObject whose
 * operation completes in the caller's thread-default main context. */
typedef struct _MuvexSaslAuth MuvexSaslAuth;
GType muvex_sasl_auth_get_type (void);
#define MUVEX_TYPE_SASL_AUTH (muvex_sasl_auth_get_type ())
#define MUVEX_SASL_AUTH(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_SASL_AUTH, MuvexSaslAuth))
#define MUVEX_IS_SASL_AUTH(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_SASL_AUTH))

/**
 * muvex_sasl_auth_new:
 * @server: the server's domain
 * @username: the account's user name
 * @password: the account's password
 * @connection: the connection, its stream open
 * @auth_registry: the registry that chooses the mechanism
 *
 * Returns a new authenticator (unref it) for the account on @connection.
 *
 * Returns: (transfer full): the new SASL authenticator
 */
MuvexSaslAuth *muvex_sasl_auth_new (const gchar *server, const gchar *username, const gchar *password,
    MuvexXmppConnection *connection, MuvexAuthRegistry *auth_registry);
/**
 * muvex_sasl_auth_authenticate_async:
 * @sasl: a #MuvexSaslAuth
 * @features: the server's stream features, with its mechanisms
 * @allow_plain: TRUE to allow mechanisms that send the password in the clear
 * @is_secure: whether the stream is encrypted, handed to the registry
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Authenticates with a mechanism offered in @features (PLAIN ones only when
 * @allow_plain).  _finish returns FALSE with @error set (MUVEX_AUTH_ERROR...).
 */
void muvex_sasl_auth_authenticate_async (MuvexSaslAuth *sasl, MuvexStanza *features, gboolean allow_plain,
    gboolean is_secure, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_sasl_auth_authenticate_finish:
 * @sasl: a #MuvexSaslAuth
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_sasl_auth_authenticate_async().
 */
gboolean muvex_sasl_auth_authenticate_finish (MuvexSaslAuth *sasl, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
