/* An XMPP XML stream over any GIOStream. */
#ifndef MUVEX_XMPP_CONNECTION_H
#define MUVEX_XMPP_CONNECTION_H

#include <gio/gio.h>
#include <muvex/muvex-stanza.h>

G_BEGIN_DECLS

/* Codes of MUVEX_XMPP_CONNECTION_ERROR: the stream under the connection
 * ended, the peer closed the XML stream, an operation needs the stream
 * open or not yet closed, or the stream header was sent already.  I/O
 * failures of the underlying stream come back in their own domain. */
typedef enum {
  MUVEX_XMPP_CONNECTION_ERROR_DISCONNECTED,
  MUVEX_XMPP_CONNECTION_ERROR_STREAM_CLOSED,
  MUVEX_XMPP_CONNECTION_ERROR_NOT_OPENED,
  MUVEX_XMPP_CONNECTION_ERROR_ALREADY_CLOSED,
  MUVEX_XMPP_CONNECTION_ERROR_ALREADY_OPEN
} MuvexXmppConnectionError;
GQuark muvex_xmpp_connection_error_quark (void);
#define MUVEX_XMPP_CONNECTION_ERROR (muvex_xmpp_connection_error_quark ())

/* The connection GObject.  Nothing blocks: every operation is asynchronous
 * and its callback runs in the thread-default main context of the caller
 * that started it.  One read and one write may be under way at a time;
 * use a connection from one thread. */
typedef struct _MuvexXmppConnection MuvexXmppConnection;
typedef struct _MuvexXmppConnectionClass MuvexXmppConnectionClass;
typedef struct _MuvexXmppConnectionPrivate MuvexXmppConnectionPrivate;
struct _MuvexXmppConnectionClass {
  GObjectClass parent_class;
};
struct _MuvexXmppConnection {
  GObject parent;
  MuvexXmppConnectionPrivate *priv;
};
GType muvex_xmpp_connection_get_type (void);
#define MUVEX_TYPE_XMPP_CONNECTION (muvex_xmpp_connection_get_type ())
#define MUVEX_XMPP_CONNECTION(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_XMPP_CONNECTION, MuvexXmppConnection))
#define MUVEX_XMPP_CONNECTION_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUVEX_TYPE_XMPP_CONNECTION, MuvexXmppConnectionClass))
#define MUVEX_IS_XMPP_CONNECTION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_XMPP_CONNECTION))
#define MUVEX_IS_XMPP_CONNECTION_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUVEX_TYPE_XMPP_CONNECTION))
#define MUVEX_XMPP_CONNECTION_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUVEX_TYPE_XMPP_CONNECTION, MuvexXmppConnectionClass))

/**
 * muvex_xmpp_connection_new:
 * @stream: the stream to speak over, usually a socket or TLS connection
 *
 * Returns a new connection (unref it) speaking XMPP over @stream, which it
 * references.
 *
 * Returns: (transfer full): the new XMPP connection
 */
MuvexXmppConnection *muvex_xmpp_connection_new (GIOStream *stream);

/**
 * muvex_xmpp_connection_send_open_async:
 * @connection: a #MuvexXmppConnection
 * @to: (nullable): the "to" attribute, or NULL
 * @from: (nullable): the "from" attribute, or NULL
 * @version: (nullable): the "version" attribute, or NULL
 * @lang: (nullable): the "xml:lang" attribute, or NULL
 * @id: (nullable): the "id" attribute, or NULL
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Writes the opening stream header with the given attributes (NULL: left
 * out).  _finish returns FALSE with @error set (ALREADY_OPEN, ALREADY_CLOSED,
 * DISCONNECTED, G_IO_ERROR_PENDING while another write runs).
 */
void muvex_xmpp_connection_send_open_async (MuvexXmppConnection *connection, const gchar *to,
    const gchar *from, const gchar *version, const gchar *lang, const gchar *id, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_xmpp_connection_send_open_finish:
 * @connection: a #MuvexXmppConnection
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_xmpp_connection_send_open_async().
 */
gboolean muvex_xmpp_connection_send_open_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error);

/**
 * muvex_xmpp_connection_recv_open_async:
 * @connection: a #MuvexXmppConnection
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Waits for the peer's stream header.  _finish stores newly allocated copies
 * of its attributes in the non-NULL outputs (g_free() them); FALSE with
 * @error set on failure.
 */
void muvex_xmpp_connection_recv_open_async (MuvexXmppConnection *connection, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_xmpp_connection_recv_open_finish:
 * @connection: a #MuvexXmppConnection
 * @result: the #GAsyncResult passed to the callback
 * @to: (out) (optional) (transfer full): where the "to" attribute is put, or NULL
 * @from: (out) (optional) (transfer full): where the "from" attribute is put, or NULL
 * @version: (out) (optional) (transfer full): where the "version" attribute is put, or NULL
 * @lang: (out) (optional) (transfer full): where the "xml:lang" attribute is put, or NULL
 * @id: (out) (optional) (transfer full): where the "id" attribute is put, or NULL
 * @error: return location for a #GError, or NULL
 *
 * See muvex_xmpp_connection_recv_open_async().
 */
gboolean muvex_xmpp_connection_recv_open_finish (MuvexXmppConnection *connection, GAsyncResult *result,
    gchar **to, gchar **from, gchar **version, gchar **lang, gchar **id, GError **error);

/**
 * muvex_xmpp_connection_send_stanza_async:
 * @connection: a #MuvexXmppConnection
 * @stanza: the stanza to write
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Serialises and writes @stanza; _finish returns FALSE with @error set.
 */
void muvex_xmpp_connection_send_stanza_async (MuvexXmppConnection *connection, MuvexStanza *stanza,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_xmpp_connection_send_stanza_finish:
 * @connection: a #MuvexXmppConnection
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_xmpp_connection_send_stanza_async().
 */
gboolean muvex_xmpp_connection_send_stanza_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error);

/**
 * muvex_xmpp_connection_recv_stanza_async:
 * @connection: a #MuvexXmppConnection
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Reads the next stanza.  _finish returns a new reference (unref it), or
 * NULL with @error set (STREAM_CLOSED when the peer closed the stream).
 */
void muvex_xmpp_connection_recv_stanza_async (MuvexXmppConnection *connection, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_xmpp_connection_recv_stanza_finish:
 * @connection: a #MuvexXmppConnection
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_xmpp_connection_recv_stanza_async().
 *
 * Returns: (transfer full) (nullable): the stanza, or NULL
 */
MuvexStanza *muvex_xmpp_connection_recv_stanza_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error);

/**
 * muvex_xmpp_connection_send_close_async:
 * @connection: a #MuvexXmppConnection
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Writes the closing stream tag; _finish returns FALSE with @error set.
 */
void muvex_xmpp_connection_send_close_async (MuvexXmppConnection *connection, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_xmpp_connection_send_close_finish:
 * @connection: a #MuvexXmppConnection
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_xmpp_connection_send_close_async().
 */
gboolean muvex_xmpp_connection_send_close_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error);

/**
 * muvex_xmpp_connection_send_whitespace_ping_async:
 * @connection: a #MuvexXmppConnection
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Writes a single space to keep the connection alive.
 */
void muvex_xmpp_connection_send_whitespace_ping_async (MuvexXmppConnection *connection,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_xmpp_connection_send_whitespace_ping_finish:
 * @connection: a #MuvexXmppConnection
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_xmpp_connection_send_whitespace_ping_async().
 */
gboolean muvex_xmpp_connection_send_whitespace_ping_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error);

/**
 * muvex_xmpp_connection_force_close_async:
 * @connection: a #MuvexXmppConnection
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Closes the underlying stream at once; errors through _finish's @error.
 */
void muvex_xmpp_connection_force_close_async (MuvexXmppConnection *connection, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_xmpp_connection_force_close_finish:
 * @connection: a #MuvexXmppConnection
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_xmpp_connection_force_close_async().
 */
gboolean muvex_xmpp_connection_force_close_finish (
    MuvexXmppConnection *connection, GAsyncResult *result, GError **error);

/**
 * muvex_xmpp_connection_reset:
 * @connection: a #MuvexXmppConnection
 *
 * Starts a new stream on the same transport (after TLS or SASL); no
 * operation may be pending.
 */
void muvex_xmpp_connection_reset (MuvexXmppConnection *connection);
/**
 * muvex_xmpp_connection_new_id:
 * @self: a #MuvexXmppConnection
 *
 * Returns a new stanza id unique on this connection; g_free() it.
 *
 * Returns: (transfer full): the id
 */
gchar *muvex_xmpp_connection_new_id (MuvexXmppConnection *self);

G_END_DECLS

#endif
