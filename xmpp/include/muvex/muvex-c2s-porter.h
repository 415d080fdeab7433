/* MuvexC2SPorter: the porter of a client connected to a server. */
#ifndef MUVEX_C2S_PORTER_H
#define MUVEX_C2S_PORTER_H

#include <muvex/muvex-porter.h>
#include <muvex/muvex-xmpp-connection.h>

G_BEGIN_DECLS

/* The MuvexPorter of a client-to-server connection: sends in order,
 * dispatches incoming stanzas and matches IQ replies to their requests.
 * Use it from the thread that runs the global default main context: some
 * completions (cancellations, failures) come from idles on that context. */
typedef struct _MuvexC2SPorter MuvexC2SPorter;
typedef struct _MuvexC2SPorterPrivate MuvexC2SPorterPrivate;
GType muvex_c2s_porter_get_type (void);
#define MUVEX_TYPE_C2S_PORTER (muvex_c2s_porter_get_type ())
#define MUVEX_C2S_PORTER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_C2S_PORTER, MuvexC2SPorter))
#define MUVEX_IS_C2S_PORTER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_C2S_PORTER))

/**
 * muvex_c2s_porter_new:
 * @connection: the signed-in connection
 * @full_jid: the account's full JID on it
 *
 * Returns a new porter (unref it) for the signed-in @connection as @full_jid.
 *
 * Returns: (transfer full): the new porter
 */
MuvexPorter *muvex_c2s_porter_new (MuvexXmppConnection *connection, const gchar *full_jid);

/**
 * muvex_c2s_porter_register_handler_from_server: (skip)
 * @self: a #MuvexC2SPorter
 * @type: the stanza type to handle, or #MUVEX_STANZA_TYPE_NONE for any
 * @sub_type: the sub-type to handle, or #MUVEX_STANZA_SUB_TYPE_NONE for any
 * @priority: the handler's rank; higher runs first
 * @handler: (scope notified): the handler, called until it is unregistered
 * @user_data: data passed to @handler
 * @...: the pattern's build list, ended by 0
 *
 * Like muvex_porter_register_handler_from() for stanzas from the server
 * itself (its domain, the account's JIDs or no sender).  Returns the id.
 */
guint muvex_c2s_porter_register_handler_from_server (MuvexC2SPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data, ...);
/**
 * muvex_c2s_porter_register_handler_from_server_va: (skip)
 * @self: a #MuvexC2SPorter
 * @type: the stanza type to handle, or #MUVEX_STANZA_TYPE_NONE for any
 * @sub_type: the sub-type to handle, or #MUVEX_STANZA_SUB_TYPE_NONE for any
 * @priority: the handler's rank; higher runs first
 * @handler: (scope notified): the handler, called until it is unregistered
 * @user_data: data passed to @handler
 * @ap: the pattern's build list, ended by 0
 *
 * See muvex_c2s_porter_register_handler_from_server().
 */
guint muvex_c2s_porter_register_handler_from_server_va (MuvexC2SPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    va_list ap);
/**
 * muvex_c2s_porter_register_handler_from_server_by_stanza:
 * @self: a #MuvexC2SPorter
 * @type: the stanza type to handle, or #MUVEX_STANZA_TYPE_NONE for any
 * @sub_type: the sub-type to handle, or #MUVEX_STANZA_SUB_TYPE_NONE for any
 * @priority: the handler's rank; higher runs first
 * @handler: (scope notified): the handler, called until it is unregistered
 * @user_data: data passed to @handler
 * @stanza: (nullable): the pattern the stanzas' trees must contain; NULL, and only NULL, with type NONE
 *
 * See muvex_c2s_porter_register_handler_from_server().
 */
guint muvex_c2s_porter_register_handler_from_server_by_stanza (MuvexC2SPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    MuvexStanza *stanza);

/**
 * muvex_c2s_porter_enable_power_saving_mode:
 * @porter: a #MuvexC2SPorter
 * @enable: TRUE to hold back low-value stanzas, FALSE to deliver them again (the held ones first)
 *
 * While enabled, low-value incoming stanzas are held back until something
 * important arrives or the mode is turned off.
 */
void muvex_c2s_porter_enable_power_saving_mode (MuvexC2SPorter *porter, gboolean enable);

/**
 * muvex_c2s_porter_send_whitespace_ping_async:
 * @self: a #MuvexC2SPorter
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called when the ping is written or failed
 * @user_data: data passed to @callback
 *
 * Writes a keep-alive space unless other data is being sent; _finish
 * returns FALSE with @error set (MUVEX_PORTER_ERROR_CLOSING, write errors).
 */
void muvex_c2s_porter_send_whitespace_ping_async (
    MuvexC2SPorter *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_c2s_porter_send_whitespace_ping_finish:
 * @self: a #MuvexC2SPorter
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_c2s_porter_send_whitespace_ping_async().
 */
gboolean muvex_c2s_porter_send_whitespace_ping_finish (
    MuvexC2SPorter *self, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
