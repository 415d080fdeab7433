/* MuvexTLSSession: TLS over any GIOStream, and MuvexTLSConnection, the
 * stream that carries the decrypted data once the handshake is done. */
#ifndef MUVEX_TLS_SESSION_H
#define MUVEX_TLS_SESSION_H

#include <gio/gio.h>
#include <muvex/muvex-enums.h>

G_BEGIN_DECLS

/* A TLS session is a GObject wrapping one handshake over a stream; the
 * MuvexTLSConnection it yields is the GIOStream of the decrypted data.
 * The blocking handshake blocks the calling thread; the asynchronous one
 * completes in the caller's thread-default main context.  Use a session
 * and its connection from one thread. */
typedef struct _MuvexTLSSession MuvexTLSSession;
typedef struct _MuvexTLSConnection MuvexTLSConnection;
GType muvex_tls_session_get_type (void);
#define MUVEX_TYPE_TLS_SESSION (muvex_tls_session_get_type ())
#define MUVEX_TLS_SESSION(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_TLS_SESSION, MuvexTLSSession))
#define MUVEX_IS_TLS_SESSION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_TLS_SESSION))
GType muvex_tls_connection_get_type (void);
#define MUVEX_TYPE_TLS_CONNECTION (muvex_tls_connection_get_type ())
#define MUVEX_TLS_CONNECTION(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_TLS_CONNECTION, MuvexTLSConnection))

/* MUVEX_TLS_ERROR carries the TLS library's own (negative) error codes;
 * MUVEX_TLS_CERT_ERROR the MuvexTLSCertStatus of a refused certificate. */
GQuark muvex_tls_error_quark (void);
#define MUVEX_TLS_ERROR (muvex_tls_error_quark ())
GQuark muvex_tls_cert_error_quark (void);
#define MUVEX_TLS_CERT_ERROR (muvex_tls_cert_error_quark ())

/**
 * muvex_tls_session_new:
 * @stream: the stream to run TLS over, referenced
 *
 * Returns a new client (or server, with the given DH size, key and
 * certificate files) TLS session over @stream (unref it).
 *
 * Returns: (transfer full): the new TLS session
 */
MuvexTLSSession *muvex_tls_session_new (GIOStream *stream);
/**
 * muvex_tls_session_server_new:
 * @stream: the stream to run TLS over, referenced
 * @dh_bits: the size of the Diffie-Hellman parameters in bits; 0 for 1024
 * @key_file: the PEM file of the server's private key
 * @cert_file: the PEM file of the server's certificate
 *
 * See muvex_tls_session_new().
 *
 * Returns: (transfer full): the new TLS session
 */
MuvexTLSSession *muvex_tls_session_server_new (
    GIOStream *stream, guint dh_bits, const gchar *key_file, const gchar *cert_file);

/**
 * muvex_tls_session_handshake:
 * @session: a #MuvexTLSSession
 * @cancellable: (nullable): a cancellable, or NULL
 * @error: return location for a #GError, or NULL
 *
 * Runs the handshake.  Returns a new stream (unref it) carrying the
 * decrypted data, or NULL with @error set (MUVEX_TLS_ERROR...).
 *
 * Returns: (transfer full) (nullable): the stream, or NULL
 */
MuvexTLSConnection *muvex_tls_session_handshake (
    MuvexTLSSession *session, GCancellable *cancellable, GError **error);
/**
 * muvex_tls_session_handshake_async:
 * @session: a #MuvexTLSSession
 * @io_priority: the I/O priority of the reads and writes, such as %G_PRIORITY_DEFAULT
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the handshake is over
 * @user_data: data passed to @callback
 *
 * See muvex_tls_session_handshake().
 */
void muvex_tls_session_handshake_async (MuvexTLSSession *session, gint io_priority, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_tls_session_handshake_finish:
 * @session: a #MuvexTLSSession
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_tls_session_handshake().
 *
 * Returns: (transfer full) (nullable): the stream, or NULL
 */
MuvexTLSConnection *muvex_tls_session_handshake_finish (
    MuvexTLSSession *session, GAsyncResult *result, GError **error);

/**
 * muvex_tls_session_get_peers_certificate:
 * @session: a #MuvexTLSSession
 * @type: (out) (optional): where the type is put, or NULL
 *
 * The peer's certificate chain as a new array of DER GArrays (unref it) and
 * its type in *@type; NULL when the peer sent none.
 *
 * Returns: (transfer full) (nullable) (element-type GArray): the chain, or NULL
 */
GPtrArray *muvex_tls_session_get_peers_certificate (MuvexTLSSession *session, MuvexTLSCertType *type);
/**
 * muvex_tls_session_verify_peer:
 * @session: a #MuvexTLSSession
 * @peername: (nullable): the name the certificate must carry, or NULL
 * @extra_identities: (nullable) (array zero-terminated=1): other accepted names, or NULL
 * @level: how strictly the chain is checked
 * @status: (out): where the status is put
 *
 * Checks the peer's chain and name at @level.  Returns 0 when trusted
 * (*@status MUVEX_TLS_CERT_OK); otherwise a negative code, with *@status
 * saying why.
 */
int muvex_tls_session_verify_peer (MuvexTLSSession *session, const gchar *peername, gchar **extra_identities,
    MuvexTLSVerificationLevel level, MuvexTLSCertStatus *status);
/**
 * muvex_tls_session_add_ca:
 * @session: a #MuvexTLSSession
 * @path: a CA file or folder
 *
 * Adds a CA or CRL file or directory used to verify the peer.
 */
void muvex_tls_session_add_ca (MuvexTLSSession *session, const gchar *path);
/**
 * muvex_tls_session_add_crl:
 * @session: a #MuvexTLSSession
 * @path: a CRL file or folder
 *
 * See muvex_tls_session_add_ca().
 */
void muvex_tls_session_add_crl (MuvexTLSSession *session, const gchar *path);

G_END_DECLS

#endif
