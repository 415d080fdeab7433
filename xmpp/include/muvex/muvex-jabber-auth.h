/* Legacy jabber:iq:auth login and its two credential forms. */
#ifndef MUVEX_JABBER_AUTH_H
#define MUVEX_JABBER_AUTH_H

#include <muvex/muvex-auth-registry.h>
#include <muvex/muvex-xmpp-connection.h>

G_BEGIN_DECLS

/* MuvexJabberAuth runs the legacy login over a connection; its operation
 * completes in the thread-default main context of the caller.  The digest
 * and password credential forms are GObjects implementing
 * MuvexAuthHandler, registered under their own mechanism names. */
typedef struct _MuvexJabberAuth MuvexJabberAuth;
typedef struct _MuvexJabberAuthDigest MuvexJabberAuthDigest;
typedef struct _MuvexJabberAuthPassword MuvexJabberAuthPassword;
GType muvex_jabber_auth_get_type (void);
#define MUVEX_TYPE_JABBER_AUTH (muvex_jabber_auth_get_type ())
#define MUVEX_JABBER_AUTH(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_JABBER_AUTH, MuvexJabberAuth))
#define MUVEX_IS_JABBER_AUTH(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_JABBER_AUTH))
GType muvex_jabber_auth_digest_get_type (void);
#define MUVEX_TYPE_JABBER_AUTH_DIGEST (muvex_jabber_auth_digest_get_type ())
GType muvex_jabber_auth_password_get_type (void);
#define MUVEX_TYPE_JABBER_AUTH_PASSWORD (muvex_jabber_auth_password_get_type ())

/**
 * muvex_jabber_auth_new:
 * @session_id: the stream id, which the digest is computed with
 * @username: the account's user name
 * @resource: the resource to bind
 * @password: the account's password
 * @connection: the connection, its stream open
 * @auth_registry: the registry the credential forms are taken from
 *
 * Returns a new legacy authenticator (unref it) for the account on @connection.
 *
 * Returns: (transfer full): the new legacy authenticator
 */
MuvexJabberAuth *muvex_jabber_auth_new (const gchar *session_id, const gchar *username, const gchar *resource,
    const gchar *password, MuvexXmppConnection *connection, MuvexAuthRegistry *auth_registry);
/**
 * muvex_jabber_auth_authenticate_async:
 * @auth: a #MuvexJabberAuth
 * @allow_plain: TRUE to allow sending the password in the clear
 * @is_secure: whether the stream is encrypted, handed to the registry
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Logs in with the digest form, or with the password in clear only when
 * @allow_plain.  _finish returns FALSE with @error set (MUVEX_AUTH_ERROR...).
 */
void muvex_jabber_auth_authenticate_async (MuvexJabberAuth *auth, gboolean allow_plain, gboolean is_secure,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_jabber_auth_authenticate_finish:
 * @auth: a #MuvexJabberAuth
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_jabber_auth_authenticate_async().
 */
gboolean muvex_jabber_auth_authenticate_finish (MuvexJabberAuth *auth, GAsyncResult *result, GError **error);

/**
 * muvex_jabber_auth_digest_new:
 * @session_id: the stream id, which the digest is computed with
 * @password: the account's password
 *
 * Return new credential handlers (unref them) holding copies of their arguments.
 *
 * Returns: (transfer full): the new digest handler
 */
MuvexJabberAuthDigest *muvex_jabber_auth_digest_new (const gchar *session_id, const gchar *password);
/**
 * muvex_jabber_auth_password_new:
 * @password: the account's password, sent in the clear
 *
 * See muvex_jabber_auth_digest_new().
 *
 * Returns: (transfer full): the new password handler
 */
MuvexJabberAuthPassword *muvex_jabber_auth_password_new (const gchar *password);

G_END_DECLS

#endif
