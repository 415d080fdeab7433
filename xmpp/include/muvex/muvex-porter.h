/* MuvexPorter: the interface through which protocol objects send stanzas,
 * register stanza handlers and match IQ replies. */
#ifndef MUVEX_PORTER_H
#define MUVEX_PORTER_H

#include <stdarg.h>
#include <gio/gio.h>
#include <muvex/muvex-stanza.h>
#include <muvex/muvex-xmpp-error.h>

G_BEGIN_DECLS

#define MUVEX_PORTER_HANDLER_PRIORITY_NORMAL (G_MAXUINT32 / 2)
#define MUVEX_PORTER_HANDLER_PRIORITY_MAX G_MAXUINT32

/* A stanza handler: called in the porter's main context for each incoming
 * stanza it was registered for, higher priorities first; @stanza is owned
 * by the porter (ref it to keep it).  Returning TRUE claims the stanza and
 * stops the dispatch; an IQ get or set nobody claims is answered with
 * service-unavailable. */
typedef struct _MuvexPorter MuvexPorter;
typedef struct _MuvexPorterInterface MuvexPorterInterface;
typedef gboolean (*MuvexPorterHandlerFunc) (MuvexPorter *porter, MuvexStanza *stanza, gpointer user_data);

/* The porter interface; every method is required, and the functions below
 * call them.  Asynchronous operations complete in the thread-default main
 * context of the caller that started them; a porter is used from one
 * thread. */
struct _MuvexPorterInterface {
  GTypeInterface parent;
  const gchar *(*get_full_jid) (MuvexPorter *self);
  const gchar *(*get_bare_jid) (MuvexPorter *self);
  const gchar *(*get_resource) (MuvexPorter *self);
  void (*start) (MuvexPorter *self);
  void (*send_async) (MuvexPorter *self, MuvexStanza *stanza, GCancellable *cancellable,
      GAsyncReadyCallback callback, gpointer user_data);
  gboolean (*send_finish) (MuvexPorter *self, GAsyncResult *result, GError **error);
  guint (*register_handler_from_by_stanza) (MuvexPorter *self, MuvexStanzaType type,
      MuvexStanzaSubType sub_type, const gchar *from, guint priority, MuvexPorterHandlerFunc handler,
      gpointer user_data, MuvexStanza *stanza);
  guint (*register_handler_from_anyone_by_stanza) (MuvexPorter *self, MuvexStanzaType type,
      MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
      MuvexStanza *stanza);
  void (*unregister_handler) (MuvexPorter *self, guint id);
  void (*close_async) (
      MuvexPorter *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
  gboolean (*close_finish) (MuvexPorter *self, GAsyncResult *result, GError **error);
  void (*send_iq_async) (MuvexPorter *self, MuvexStanza *stanza, GCancellable *cancellable,
      GAsyncReadyCallback callback, gpointer user_data);
  MuvexStanza *(*send_iq_finish) (MuvexPorter *self, GAsyncResult *result, GError **error);
  void (*force_close_async) (
      MuvexPorter *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
  gboolean (*force_close_finish) (MuvexPorter *self, GAsyncResult *result, GError **error);
};
GType muvex_porter_get_type (void);
#define MUVEX_TYPE_PORTER (muvex_porter_get_type ())
#define MUVEX_PORTER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_PORTER, MuvexPorter))
#define MUVEX_IS_PORTER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_PORTER))
#define MUVEX_PORTER_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), MUVEX_TYPE_PORTER, MuvexPorterInterface))

/* Codes of MUVEX_PORTER_ERROR: an operation before muvex_porter_start()
 * or after closing began or ended, an IQ operation on a stanza that is not
 * an IQ, or a pending operation cut short by a forced close. */
typedef enum {
  MUVEX_PORTER_ERROR_NOT_STARTED,
  MUVEX_PORTER_ERROR_CLOSING,
  MUVEX_PORTER_ERROR_CLOSED,
  MUVEX_PORTER_ERROR_NOT_IQ,
  MUVEX_PORTER_ERROR_FORCIBLY_CLOSED
} MuvexPorterError;
GQuark muvex_porter_error_quark (void);
#define MUVEX_PORTER_ERROR (muvex_porter_error_quark ())

/**
 * muvex_porter_get_full_jid:
 * @self: a #MuvexPorter
 *
 * The account's JIDs and resource, owned by the porter.
 *
 * Returns: (transfer none) (nullable): the text, or NULL while the JID is unknown
 */
const gchar *muvex_porter_get_full_jid (MuvexPorter *self);
/**
 * muvex_porter_get_bare_jid:
 * @self: a #MuvexPorter
 *
 * See muvex_porter_get_full_jid().
 *
 * Returns: (transfer none) (nullable): the text, or NULL while the JID is unknown
 */
const gchar *muvex_porter_get_bare_jid (MuvexPorter *self);
/**
 * muvex_porter_get_resource:
 * @self: a #MuvexPorter
 *
 * See muvex_porter_get_full_jid().
 *
 * Returns: (transfer none) (nullable): the text, or NULL while the JID is unknown
 */
const gchar *muvex_porter_get_resource (MuvexPorter *self);
/**
 * muvex_porter_start:
 * @self: a #MuvexPorter
 *
 * Starts reading stanzas from the connection and dispatching them.
 */
void muvex_porter_start (MuvexPorter *self);

/**
 * muvex_porter_send_async:
 * @self: a #MuvexPorter
 * @stanza: the stanza to send
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Queues @stanza (a reference is taken) for sending.  _finish returns FALSE
 * with @error set when it could not be written or the porter is closing.
 */
void muvex_porter_send_async (MuvexPorter *self, MuvexStanza *stanza, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_porter_send_finish:
 * @self: a #MuvexPorter
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_porter_send_async().
 */
gboolean muvex_porter_send_finish (MuvexPorter *self, GAsyncResult *result, GError **error);
/**
 * muvex_porter_send:
 * @self: a #MuvexPorter
 * @stanza: the stanza to send (referenced until it is written)
 *
 * Sends @stanza without waiting for the result.
 */
void muvex_porter_send (MuvexPorter *self, MuvexStanza *stanza);

/**
 * muvex_porter_register_handler_from_by_stanza:
 * @self: a #MuvexPorter
 * @type: the stanza type to handle, or #MUVEX_STANZA_TYPE_NONE for any
 * @sub_type: the sub-type to handle, or #MUVEX_STANZA_SUB_TYPE_NONE for any
 * @from: the JID the stanzas must come from, not NULL
 * @priority: the handler's rank, such as #MUVEX_PORTER_HANDLER_PRIORITY_NORMAL; higher runs first, and
 *     a later handler runs before earlier ones of the same priority
 * @handler: (scope notified): the handler, called until it is unregistered
 * @user_data: data passed to @handler
 * @stanza: (nullable): the pattern, NULL with type NONE
 *
 * Registers @handler for stanzas of @type/@sub_type (NONE: any) from @from,
 * or from anyone, whose tree contains @stanza (a pattern; NULL, and only NULL,
 * with type NONE).
 * Higher @priority runs first; a handler returning TRUE stops dispatch.
 * Returns the id for muvex_porter_unregister_handler(); 0 on misuse.
 */
guint muvex_porter_register_handler_from_by_stanza (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, const gchar *from, guint priority, MuvexPorterHandlerFunc handler,
    gpointer user_data, MuvexStanza *stanza);
/**
 * muvex_porter_register_handler_from_anyone_by_stanza:
 * @self: a #MuvexPorter
 * @type: the stanza type to handle, or #MUVEX_STANZA_TYPE_NONE for any
 * @sub_type: the sub-type to handle, or #MUVEX_STANZA_SUB_TYPE_NONE for any
 * @priority: the handler's rank, such as #MUVEX_PORTER_HANDLER_PRIORITY_NORMAL; higher runs first, and
 *     a later handler runs before earlier ones of the same priority
 * @handler: (scope notified): the handler, called until it is unregistered
 * @user_data: data passed to @handler
 * @stanza: (nullable): the pattern, NULL with type NONE
 *
 * See muvex_porter_register_handler_from_by_stanza().
 */
guint muvex_porter_register_handler_from_anyone_by_stanza (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    MuvexStanza *stanza);
/**
 * muvex_porter_register_handler_from: (skip)
 * @self: a #MuvexPorter
 * @type: the stanza type to handle, or #MUVEX_STANZA_TYPE_NONE for any
 * @sub_type: the sub-type to handle, or #MUVEX_STANZA_SUB_TYPE_NONE for any
 * @from: the JID the stanzas must come from, not NULL
 * @priority: the handler's rank; higher runs first
 * @handler: (scope notified): the handler, called until it is unregistered
 * @user_data: data passed to @handler
 * @...: the pattern's build list, ended by 0
 *
 * As above, with the pattern given as a 0-terminated build list (see
 * muvex_node_add_build()); type NONE allows no pattern.
 */
guint muvex_porter_register_handler_from (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, const gchar *from, guint priority, MuvexPorterHandlerFunc handler,
    gpointer user_data, ...);
/**
 * muvex_porter_register_handler_from_va: (skip)
 * @self: a #MuvexPorter
 * @type: the stanza type to handle, or #MUVEX_STANZA_TYPE_NONE for any
 * @sub_type: the sub-type to handle, or #MUVEX_STANZA_SUB_TYPE_NONE for any
 * @from: the JID the stanzas must come from, not NULL
 * @priority: the handler's rank; higher runs first
 * @handler: (scope notified): the handler, called until it is unregistered
 * @user_data: data passed to @handler
 * @ap: the pattern's build list, ended by 0
 *
 * See muvex_porter_register_handler_from().
 */
guint muvex_porter_register_handler_from_va (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, const gchar *from, guint priority, MuvexPorterHandlerFunc handler,
    gpointer user_data, va_list ap);
/**
 * muvex_porter_register_handler_from_anyone: (skip)
 * @self: a #MuvexPorter
 * @type: the stanza type to handle, or #MUVEX_STANZA_TYPE_NONE for any
 * @sub_type: the sub-type to handle, or #MUVEX_STANZA_SUB_TYPE_NONE for any
 * @priority: the handler's rank; higher runs first
 * @handler: (scope notified): the handler, called until it is unregistered
 * @user_data: data passed to @handler
 * @...: the pattern's build list, ended by 0
 *
 * See muvex_porter_register_handler_from().
 */
guint muvex_porter_register_handler_from_anyone (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data, ...);
/**
 * muvex_porter_register_handler_from_anyone_va: (skip)
 * @self: a #MuvexPorter
 * @type: the stanza type to handle, or #MUVEX_STANZA_TYPE_NONE for any
 * @sub_type: the sub-type to handle, or #MUVEX_STANZA_SUB_TYPE_NONE for any
 * @priority: the handler's rank; higher runs first
 * @handler: (scope notified): the handler, called until it is unregistered
 * @user_data: data passed to @handler
 * @ap: the pattern's build list, ended by 0
 *
 * See muvex_porter_register_handler_from().
 */
guint muvex_porter_register_handler_from_anyone_va (MuvexPorter *self, MuvexStanzaType type,
    MuvexStanzaSubType sub_type, guint priority, MuvexPorterHandlerFunc handler, gpointer user_data,
    va_list ap);
/**
 * muvex_porter_unregister_handler:
 * @self: a #MuvexPorter
 * @id: the id a register call returned
 *
 * Removes a handler by id; an unknown id is warned about.
 */
void muvex_porter_unregister_handler (MuvexPorter *self, guint id);

/**
 * muvex_porter_close_async:
 * @self: a #MuvexPorter
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Ends the stream and waits for the peer to end it too; _finish returns
 * FALSE with @error set (MUVEX_PORTER_ERROR_CLOSED, NOT_STARTED, G_IO_ERROR_PENDING...).
 */
void muvex_porter_close_async (
    MuvexPorter *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_porter_close_finish:
 * @self: a #MuvexPorter
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_porter_close_async().
 */
gboolean muvex_porter_close_finish (MuvexPorter *self, GAsyncResult *result, GError **error);
/**
 * muvex_porter_send_iq_async:
 * @self: a #MuvexPorter
 * @stanza: the IQ get or set to send; its id is replaced by a fresh one
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Sends a get/set @iq with a fresh id and waits for the reply from the
 * recipient.  _finish returns a new reference to the reply (unref it), or
 * NULL with @error set (MUVEX_PORTER_ERROR_NOT_IQ, CLOSING, cancelled...).
 */
void muvex_porter_send_iq_async (MuvexPorter *self, MuvexStanza *stanza, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_porter_send_iq_finish:
 * @self: a #MuvexPorter
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_porter_send_iq_async().
 *
 * Returns: (transfer full) (nullable): the reply, or NULL
 */
MuvexStanza *muvex_porter_send_iq_finish (MuvexPorter *self, GAsyncResult *result, GError **error);
/**
 * muvex_porter_force_close_async:
 * @self: a #MuvexPorter
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the caller's thread-default main context when the operation is over
 * @user_data: data passed to @callback
 *
 * Closes the connection at once without the closing handshake; errors
 * through _finish's @error.
 */
void muvex_porter_force_close_async (
    MuvexPorter *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_porter_force_close_finish:
 * @self: a #MuvexPorter
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_porter_force_close_async().
 */
gboolean muvex_porter_force_close_finish (MuvexPorter *self, GAsyncResult *result, GError **error);

/**
 * muvex_porter_acknowledge_iq: (skip)
 * @self: a #MuvexPorter
 * @iq: the IQ get or set to answer
 * @...: the reply's payload as a build list, ended by 0
 *
 * Sends the result reply to a get/set @iq with the 0-terminated build list
 * that follows as its payload; ignores anything else.
 */
void muvex_porter_acknowledge_iq (MuvexPorter *self, MuvexStanza *iq, ...);
/**
 * muvex_porter_send_iq_error:
 * @self: a #MuvexPorter
 * @iq: the IQ get or set to answer
 * @error_code: the error condition of the reply
 * @error_msg: (nullable): the error text, or NULL
 *
 * Sends an error reply to a get/set @iq built from @error_code and
 * @error_msg (or from @error for _gerror); ignores anything else.
 */
void muvex_porter_send_iq_error (
    MuvexPorter *self, MuvexStanza *iq, MuvexXmppError error_code, const gchar *error_msg);
/**
 * muvex_porter_send_iq_gerror:
 * @self: a #MuvexPorter
 * @iq: the IQ get or set to answer
 * @error: the error the reply is built from, not NULL
 *
 * See muvex_porter_send_iq_error().
 */
void muvex_porter_send_iq_gerror (MuvexPorter *self, MuvexStanza *iq, const GError *error);

G_END_DECLS

#endif
