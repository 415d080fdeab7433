/* MuvexRoster: the user's contact list, fetched, followed and edited. */
#ifndef MUVEX_ROSTER_H
#define MUVEX_ROSTER_H

#include <muvex/muvex-contact.h>
#include <muvex/muvex-session.h>

G_BEGIN_DECLS

/* The account's contact list as a GObject, kept in step with the server
 * through the session's porter; its signals and asynchronous calls run in
 * the porter's main context.  Use it from one thread. */
typedef struct _MuvexRoster MuvexRoster;
typedef struct _MuvexRosterPrivate MuvexRosterPrivate;
GType muvex_roster_get_type (void);
#define MUVEX_TYPE_ROSTER (muvex_roster_get_type ())
#define MUVEX_ROSTER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_ROSTER, MuvexRoster))
#define MUVEX_IS_ROSTER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_ROSTER))

/* Codes of MUVEX_ROSTER_ERROR: the server's reply lacked the roster query,
 * or a change named a contact the roster does not hold. */
typedef enum {
  MUVEX_ROSTER_ERROR_INVALID_STANZA,
  MUVEX_ROSTER_ERROR_NOT_IN_ROSTER
} MuvexRosterError;
GQuark muvex_roster_error_quark (void);
#define MUVEX_ROSTER_ERROR (muvex_roster_error_quark ())

/**
 * muvex_roster_new:
 * @session: the session whose account's roster this is; the roster talks through its porter
 *
 * Returns a new roster (unref it) for @session's account.
 *
 * Returns: (transfer full): the new roster
 */
MuvexRoster *muvex_roster_new (MuvexSession *session);

/**
 * muvex_roster_fetch_roster_async:
 * @self: a #MuvexRoster
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the porter's main context once the server has answered
 * @user_data: data passed to @callback
 *
 * Asks the server for the roster and starts following pushes.  _finish
 * returns FALSE with @error set (G_IO_ERROR_PENDING while a fetch runs,
 * MUVEX_ROSTER_ERROR_INVALID_STANZA, or the server's error).
 */
void muvex_roster_fetch_roster_async (
    MuvexRoster *self, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_roster_fetch_roster_finish:
 * @self: a #MuvexRoster
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_roster_fetch_roster_async().
 */
gboolean muvex_roster_fetch_roster_finish (MuvexRoster *self, GAsyncResult *result, GError **error);

/**
 * muvex_roster_get_contact:
 * @self: a #MuvexRoster
 * @jid: the contact's bare JID
 *
 * The roster entry for @jid, owned by the roster, or NULL.
 *
 * Returns: (transfer none) (nullable): the entry, or NULL
 */
MuvexBareContact *muvex_roster_get_contact (MuvexRoster *self, const gchar *jid);
/**
 * muvex_roster_get_all_contacts:
 * @self: a #MuvexRoster
 *
 * Every entry in a new list holding a reference to each; free with
 * g_list_free_full (list, g_object_unref).
 *
 * Returns: (transfer full) (element-type MuvexBareContact): the entries
 */
GList *muvex_roster_get_all_contacts (MuvexRoster *self);

/**
 * muvex_roster_add_contact_async:
 * @self: a #MuvexRoster
 * @jid: the bare JID of the contact to add or update
 * @name: (nullable): the name, or NULL
 * @groups: (nullable) (array zero-terminated=1): the groups, or NULL
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the porter's main context once the server has answered
 * @user_data: data passed to @callback
 *
 * Adds or updates @jid with @name and @groups (copied).  Edits of one
 * contact made while a request is running are merged into the next one.
 * Each _finish returns FALSE with @error set when the server refuses
 * (MUVEX_ROSTER_ERROR_NOT_IN_ROSTER for a contact the roster lacks).
 */
void muvex_roster_add_contact_async (MuvexRoster *self, const gchar *jid, const gchar *name,
    const gchar *const *groups, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_roster_add_contact_finish:
 * @self: a #MuvexRoster
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_roster_add_contact_async().
 */
gboolean muvex_roster_add_contact_finish (MuvexRoster *self, GAsyncResult *result, GError **error);
/**
 * muvex_roster_remove_contact_async:
 * @self: a #MuvexRoster
 * @contact: the roster entry to remove
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the porter's main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_roster_add_contact_async().
 */
void muvex_roster_remove_contact_async (MuvexRoster *self, MuvexBareContact *contact,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_roster_remove_contact_finish:
 * @self: a #MuvexRoster
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_roster_add_contact_async().
 */
gboolean muvex_roster_remove_contact_finish (MuvexRoster *self, GAsyncResult *result, GError **error);
/**
 * muvex_roster_change_contact_name_async:
 * @self: a #MuvexRoster
 * @contact: the roster entry to rename
 * @new_name: (nullable): the new name, or NULL
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the porter's main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_roster_add_contact_async().
 */
void muvex_roster_change_contact_name_async (MuvexRoster *self, MuvexBareContact *contact,
    const gchar *new_name, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_roster_change_contact_name_finish:
 * @self: a #MuvexRoster
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_roster_add_contact_async().
 */
gboolean muvex_roster_change_contact_name_finish (MuvexRoster *self, GAsyncResult *result, GError **error);
/**
 * muvex_roster_contact_add_group_async:
 * @self: a #MuvexRoster
 * @contact: the roster entry to change
 * @group: the name of the group to put it in (copied)
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the porter's main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_roster_add_contact_async().
 */
void muvex_roster_contact_add_group_async (MuvexRoster *self, MuvexBareContact *contact, const gchar *group,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_roster_contact_add_group_finish:
 * @self: a #MuvexRoster
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_roster_add_contact_async().
 */
gboolean muvex_roster_contact_add_group_finish (MuvexRoster *self, GAsyncResult *result, GError **error);
/**
 * muvex_roster_contact_remove_group_async:
 * @self: a #MuvexRoster
 * @contact: the roster entry to change
 * @group: the name of the group to take it out of
 * @cancellable: (nullable): a cancellable, or NULL
 * @callback: called in the porter's main context once the server has answered
 * @user_data: data passed to @callback
 *
 * See muvex_roster_add_contact_async().
 */
void muvex_roster_contact_remove_group_async (MuvexRoster *self, MuvexBareContact *contact,
    const gchar *group, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * muvex_roster_contact_remove_group_finish:
 * @self: a #MuvexRoster
 * @result: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_roster_add_contact_async().
 */
gboolean muvex_roster_contact_remove_group_finish (MuvexRoster *self, GAsyncResult *result, GError **error);

/**
 * muvex_roster_subscription_to_string:
 * @subscription: one subscription state (not a combination of them); any other value aborts
 *
 * Static name of a subscription state ("none", "to", "from", "both").
 *
 * Returns: (transfer none): the string
 */
const gchar *muvex_roster_subscription_to_string (MuvexRosterSubscriptionFlags subscription);

G_END_DECLS

#endif
