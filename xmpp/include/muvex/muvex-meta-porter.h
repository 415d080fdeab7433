/* MuvexMetaPorter: the porter of a user on a local network without a
 * server, with one connection per link-local contact. */
#ifndef MUVEX_META_PORTER_H
#define MUVEX_META_PORTER_H

#include <muvex/muvex-contact.h>
#include <muvex/muvex-porter.h>

G_BEGIN_DECLS

/* The meta porter GObject implements MuvexPorter: handlers registered on
 * it see the stanzas of every contact's connection, and sending opens a
 * connection to the recipient when there is none.  Everything runs in the
 * thread-default main context it was created in.
 *
 * Its listener closes a peer's connection that has not sent its stream
 * header within the "header-timeout" property's number of seconds (10 by
 * default), and lets at most half the process's descriptor limit be taken
 * by connections that are still opening; further peers wait to be
 * accepted. */
typedef struct _MuvexMetaPorter MuvexMetaPorter;
typedef struct _MuvexMetaPorterClass MuvexMetaPorterClass;
typedef struct _MuvexMetaPorterPrivate MuvexMetaPorterPrivate;
struct _MuvexMetaPorterClass {
  GObjectClass parent_class;
};
struct _MuvexMetaPorter {
  GObject parent;
  MuvexMetaPorterPrivate *priv;
};
GType muvex_meta_porter_get_type (void);
#define MUVEX_TYPE_META_PORTER (muvex_meta_porter_get_type ())
#define MUVEX_META_PORTER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_META_PORTER, MuvexMetaPorter))
#define MUVEX_IS_META_PORTER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_META_PORTER))

/* Closing the meta porter fails with FAILED_TO_CLOSE when at least one of
 * the contacts' porters could not be closed (the others are closed all the
 * same). */
typedef enum {
  MUVEX_META_PORTER_ERROR_FAILED_TO_CLOSE = 1,
} MuvexMetaPorterError;
GQuark muvex_meta_porter_error_quark (void);
#define MUVEX_META_PORTER_ERROR (muvex_meta_porter_error_quark ())

/**
 * muvex_meta_porter_new:
 * @jid: (nullable): the JID, or NULL until known
 * @contact_factory: the factory whose link-local contacts the porter reaches
 *
 * A new meta porter (unref it) for @jid (may be NULL until known).
 *
 * Returns: (transfer full): the porter
 */
MuvexPorter *muvex_meta_porter_new (const gchar *jid, MuvexContactFactory *contact_factory);
/**
 * muvex_meta_porter_get_port:
 * @self: a #MuvexMetaPorter
 *
 * The TCP port listened on; 0 before start or when listening failed.
 *
 * Returns: the port, or 0
 */
guint16 muvex_meta_porter_get_port (MuvexMetaPorter *self);
/**
 * muvex_meta_porter_set_jid:
 * @self: a #MuvexMetaPorter
 * @jid: the user's link-local JID; only for a porter made without one
 *
 * Gives the porter the user's JID, once, when it was made without one.
 */
void muvex_meta_porter_set_jid (MuvexMetaPorter *self, const gchar *jid);

/**
 * muvex_meta_porter_hold:
 * @self: a #MuvexMetaPorter
 * @contact: the contact whose connection is kept open
 *
 * Keep a contact's connection open, or let it close when idle.
 */
void muvex_meta_porter_hold (MuvexMetaPorter *self, MuvexContact *contact);
/**
 * muvex_meta_porter_unhold:
 * @self: a #MuvexMetaPorter
 * @contact: a contact held before
 *
 * See muvex_meta_porter_hold().
 */
void muvex_meta_porter_unhold (MuvexMetaPorter *self, MuvexContact *contact);

/**
 * muvex_meta_porter_open_async:
 * @self: a #MuvexMetaPorter
 * @contact: the link-local contact to connect to
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the porter's main context when the connection is open or failed
 * @user_data: data passed to @callback
 *
 * Makes sure a connection to @contact exists; on success the contact stays
 * held until muvex_meta_porter_unhold().
 */
void muvex_meta_porter_open_async (MuvexMetaPorter *self, MuvexLLContact *contact, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_meta_porter_open_finish:
 * @self: a #MuvexMetaPorter
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_meta_porter_open_async().
 */
gboolean muvex_meta_porter_open_finish (MuvexMetaPorter *self, GAsyncResult *result, GError **error);

/**
 * muvex_meta_porter_borrow_connection:
 * @self: a #MuvexMetaPorter
 * @contact: the link-local contact
 *
 * The stream under @contact's connection (not referenced), or NULL.
 *
 * Returns: (transfer none) (nullable): the stream, or NULL
 */
GSocketConnection *muvex_meta_porter_borrow_connection (MuvexMetaPorter *self, MuvexLLContact *contact);

G_END_DECLS

#endif
