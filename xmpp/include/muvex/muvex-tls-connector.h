/* MuvexTLSHandler judges a peer's certificate; MuvexTLSConnector secures
 * an XMPP connection by STARTTLS or a direct handshake. */
#ifndef MUVEX_TLS_CONNECTOR_H
#define MUVEX_TLS_CONNECTOR_H

#include <muvex/muvex-tls-session.h>
#include <muvex/muvex-xmpp-connection.h>

G_BEGIN_DECLS

/* The certificate judge.  Subclasses may replace the verify pair of
 * virtual methods (muvex_tls_handler_verify_async() and _finish() call
 * them); the default one checks the chain, the CAs and CRLs added, and the
 * peer's name.  The callback runs in the thread-default main context of
 * the caller of verify_async. */
typedef struct _MuvexTLSHandler MuvexTLSHandler;
typedef struct _MuvexTLSHandlerClass MuvexTLSHandlerClass;
typedef struct _MuvexTLSHandlerPrivate MuvexTLSHandlerPrivate;
typedef void (*MuvexTLSHandlerVerifyAsyncFunc) (MuvexTLSHandler *self, MuvexTLSSession *tls_session,
    const gchar *peername, gchar **extra_identities, GAsyncReadyCallback callback, gpointer user_data);
typedef gboolean (*MuvexTLSHandlerVerifyFinishFunc) (
    MuvexTLSHandler *self, GAsyncResult *result, GError **error);
struct _MuvexTLSHandlerClass {
  GObjectClass parent_class;
  MuvexTLSHandlerVerifyAsyncFunc verify_async_func;
  MuvexTLSHandlerVerifyFinishFunc verify_finish_func;
};
struct _MuvexTLSHandler {
  GObject parent;
  MuvexTLSHandlerPrivate *priv;
};
GType muvex_tls_handler_get_type (void);
#define MUVEX_TYPE_TLS_HANDLER (muvex_tls_handler_get_type ())
#define MUVEX_TLS_HANDLER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_TLS_HANDLER, MuvexTLSHandler))
#define MUVEX_IS_TLS_HANDLER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_TLS_HANDLER))
#define MUVEX_TLS_HANDLER_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_TLS_HANDLER, MuvexTLSHandlerClass))

/**
 * muvex_tls_handler_new:
 * @ignore_ssl_errors: TRUE to accept a chain with recoverable errors
 *
 * Returns a new certificate judge (unref it); @ignore_ssl_errors relaxes
 * recoverable chain errors only, never the check of the peer's name.
 *
 * Returns: (transfer full): the new TLS handler
 */
MuvexTLSHandler *muvex_tls_handler_new (gboolean ignore_ssl_errors);
/**
 * muvex_tls_handler_verify_async:
 * @self: a #MuvexTLSHandler
 * @session: the session whose peer certificate is judged
 * @peername: (nullable): the name the certificate must carry, or NULL
 * @extra_identities: (nullable) (array zero-terminated=1): other accepted names, or NULL
 * @callback: called in the caller's thread-default main context when the check is over
 * @user_data: data passed to @callback
 *
 * Checks @session's peer certificate against @peername and
 * @extra_identities.  _finish returns FALSE with @error set
 * (MUVEX_TLS_CERT_ERROR, code saying why) when it is not trusted.
 */
void muvex_tls_handler_verify_async (MuvexTLSHandler *self, MuvexTLSSession *session, const gchar *peername,
    gchar **extra_identities, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_tls_handler_verify_finish:
 * @self: a #MuvexTLSHandler
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_tls_handler_verify_async().
 */
gboolean muvex_tls_handler_verify_finish (MuvexTLSHandler *self, GAsyncResult *result, GError **error);
/**
 * muvex_tls_handler_add_ca:
 * @self: a #MuvexTLSHandler
 * @path: a CA file or folder, relative to the current folder or absolute
 *
 * Adds a CA (or CRL) file or directory; FALSE when @path cannot be made
 * absolute.  forget_cas drops every CA, the system ones included.
 */
gboolean muvex_tls_handler_add_ca (MuvexTLSHandler *self, const gchar *path);
/**
 * muvex_tls_handler_add_crl:
 * @self: a #MuvexTLSHandler
 * @path: a CRL file or folder, relative to the current folder or absolute
 *
 * See muvex_tls_handler_add_ca().
 */
gboolean muvex_tls_handler_add_crl (MuvexTLSHandler *self, const gchar *path);
/**
 * muvex_tls_handler_forget_cas:
 * @self: a #MuvexTLSHandler
 *
 * Drops every CA, those added and the system's.
 */
void muvex_tls_handler_forget_cas (MuvexTLSHandler *self);
/**
 * muvex_tls_handler_get_cas:
 * @self: a #MuvexTLSHandler
 *
 * Absolute paths (gchar *) of the added CAs and CRLs; the list and strings
 * are owned by the handler.  Only one of get_crls/get_crl exists, by variant.
 *
 * Returns: (transfer none) (element-type utf8): the CA paths
 */
GList *muvex_tls_handler_get_cas (MuvexTLSHandler *self);
#ifdef MUVEX_VARIANT_MULPEN
/**
 * muvex_tls_handler_get_crls:
 * @self: a #MuvexTLSHandler
 *
 * Returns: (transfer none) (element-type utf8): the CRL paths
 */
GList *muvex_tls_handler_get_crls (MuvexTLSHandler *self);
#else
/**
 * muvex_tls_handler_get_crl:
 * @self: a #MuvexTLSHandler
 *
 * Returns: (transfer none) (element-type utf8): the CRL paths
 */
GList *muvex_tls_handler_get_crl (MuvexTLSHandler *self);
#endif

/* Upgrades a connection to TLS; a GObject whose async operation completes
 * in the thread-default main context of the caller of secure_async. */
typedef struct _MuvexTLSConnector MuvexTLSConnector;
typedef struct _MuvexTLSConnectorPrivate MuvexTLSConnectorPrivate;
GType muvex_tls_connector_get_type (void);
#define MUVEX_TYPE_TLS_CONNECTOR (muvex_tls_connector_get_type ())
#define MUVEX_TLS_CONNECTOR(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_TLS_CONNECTOR, MuvexTLSConnector))
#define MUVEX_IS_TLS_CONNECTOR(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_TLS_CONNECTOR))

/**
 * muvex_tls_connector_new:
 * @handler: the certificate judge, referenced
 *
 * Returns a new connector (unref it) judging certificates with @handler.
 *
 * Returns: (transfer full): the new TLS connector
 */
MuvexTLSConnector *muvex_tls_connector_new (MuvexTLSHandler *handler);
/**
 * muvex_tls_connector_secure_async:
 * @self: a #MuvexTLSConnector
 * @connection: the connection to secure, its stream open
 * @old_style_ssl: TRUE for a direct handshake with no STARTTLS first
 * @peername: (nullable): the name the certificate must carry, or NULL
 * @extra_identities: (nullable) (array zero-terminated=1): other accepted names, or NULL
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the connection is secured or
 *     the attempt failed
 * @user_data: data passed to @callback
 *
 * Negotiates STARTTLS on @connection (or a direct handshake when
 * @old_style_ssl).  _finish returns a new reference to the connection over
 * TLS (unref it), or NULL with @error set (MUVEX_CONNECTOR_ERROR...).
 */
void muvex_tls_connector_secure_async (MuvexTLSConnector *self, MuvexXmppConnection *connection,
    gboolean old_style_ssl, const gchar *peername, gchar **extra_identities, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_tls_connector_secure_finish:
 * @self: a #MuvexTLSConnector
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_tls_connector_secure_async().
 *
 * Returns: (transfer full) (nullable): the xmpp connection, or NULL
 */
MuvexXmppConnection *muvex_tls_connector_secure_finish (
    MuvexTLSConnector *self, GAsyncResult *result, GError **error);

/* The connector's error domain, shared with the connection set-up. */
GQuark muvex_connector_error_quark (void);
#define MUVEX_CONNECTOR_ERROR (muvex_connector_error_quark ())

G_END_DECLS

#endif
