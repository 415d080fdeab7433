/* MuvexRoster: the user's contact list, fetched, followed and edited. */
#ifndef MUVEX_ROSTER_H
#define MUVEX_ROSTER_H

#include <muvex/muvex-contact.h>
#include <muvex/muvex-session.h>

G_BEGIN_DECLS

typedef struct _MuvexRoster MuvexRoster;
typedef struct _MuvexRosterPrivate MuvexRosterPrivate;

GType muvex_roster_get_type (void);
#define MUVEX_TYPE_ROSTER (muvex_roster_get_type ())
#define MUVEX_ROSTER(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_ROSTER, MuvexRoster))
#define MUVEX_IS_ROSTER(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_ROSTER))

typedef enum {
  MUVEX_ROSTER_ERROR_INVALID_STANZA,
  MUVEX_ROSTER_ERROR_NOT_IN_ROSTER
} MuvexRosterError;

GQuark muvex_roster_error_quark (void);
#define MUVEX_ROSTER_ERROR (muvex_roster_error_quark ())

MuvexRoster *muvex_roster_new (MuvexSession *session);

void muvex_roster_fetch_roster_async (MuvexRoster *self,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
gboolean muvex_roster_fetch_roster_finish (MuvexRoster *self,
    GAsyncResult *result, GError **error);

MuvexBareContact *muvex_roster_get_contact (MuvexRoster *self,
    const gchar *jid);
GList *muvex_roster_get_all_contacts (MuvexRoster *self);

void muvex_roster_add_contact_async (MuvexRoster *self, const gchar *jid,
    const gchar *name, const gchar * const *groups,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
gboolean muvex_roster_add_contact_finish (MuvexRoster *self,
    GAsyncResult *result, GError **error);
void muvex_roster_remove_contact_async (MuvexRoster *self,
    MuvexBareContact *contact, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
gboolean muvex_roster_remove_contact_finish (MuvexRoster *self,
    GAsyncResult *result, GError **error);
void muvex_roster_change_contact_name_async (MuvexRoster *self,
    MuvexBareContact *contact, const gchar *new_name,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
gboolean muvex_roster_change_contact_name_finish (MuvexRoster *self,
    GAsyncResult *result, GError **error);
void muvex_roster_contact_add_group_async (MuvexRoster *self,
    MuvexBareContact *contact, const gchar *group,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
gboolean muvex_roster_contact_add_group_finish (MuvexRoster *self,
    GAsyncResult *result, GError **error);
void muvex_roster_contact_remove_group_async (MuvexRoster *self,
    MuvexBareContact *contact, const gchar *group,
    GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
gboolean muvex_roster_contact_remove_group_finish (MuvexRoster *self,
    GAsyncResult *result, GError **error);

const gchar *muvex_roster_subscription_to_string (
    MuvexRosterSubscriptionFlags subscription);

G_END_DECLS

#endif
