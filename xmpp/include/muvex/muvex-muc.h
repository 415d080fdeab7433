/* MuvexMuc: the user's side of one multi-user chat room. */
#ifndef MUVEX_MUC_H
#define MUVEX_MUC_H

#include <muvex/muvex-enums.h>
#include <muvex/muvex-enumtypes.h>
#include <muvex/muvex-porter.h>

G_BEGIN_DECLS

/* The room GObject.  It registers handlers on its porter for the room's
 * stanzas and emits its signals from them, in the porter's main context;
 * asynchronous calls complete in the caller's thread-default main
 * context.  Use a room from one thread. */
typedef struct _MuvexMuc MuvexMuc;
typedef struct _MuvexMucClass MuvexMucClass;
typedef struct _MuvexMucPrivate MuvexMucPrivate;
struct _MuvexMuc {
  GObject parent;
  MuvexMucPrivate *priv;
};
struct _MuvexMucClass {
  GObjectClass parent_class;
};

/* One occupant of the room, owned by the room's occupant table. */
typedef struct {
  gchar *from;
  gchar *jid;
  gchar *nick;
  MuvexMucRole role;
  MuvexMucAffiliation affiliation;
  gchar *status;
  MuvexStanza *presence_stanza;
} MuvexMucMember;
GType muvex_muc_get_type (void);
#define MUVEX_TYPE_MUC (muvex_muc_get_type ())
#define MUVEX_MUC(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUVEX_TYPE_MUC, MuvexMuc))
#define MUVEX_IS_MUC(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUVEX_TYPE_MUC))

/**
 * muvex_muc_disco_info_async:
 * @cancel: (nullable): a cancellable, or NULL
 *
 * Asks the room for its identity, features and description (note the
 * argument order).  _finish returns FALSE with @error set on failure.
 */
void muvex_muc_disco_info_async (
    MuvexMuc *muc, GAsyncReadyCallback callback, GCancellable *cancel, gpointer data);
/**
 * muvex_muc_disco_info_finish:
 *
 * See muvex_muc_disco_info_async().
 */
gboolean muvex_muc_disco_info_finish (MuvexMuc *muc, GAsyncResult *res, GError **error);

/**
 * muvex_muc_create_presence:
 * @status: (nullable): the status text, or NULL
 *
 * A presence to the room (unref it); @status only with UNAVAILABLE.
 * Without @status, "fill-presence" lets the application add content.
 *
 * Returns: (transfer full): the presence
 */
MuvexStanza *muvex_muc_create_presence (MuvexMuc *muc, MuvexStanzaSubType type, const gchar *status);

/* Sends the join presence and starts following the room. */
void muvex_muc_join (MuvexMuc *muc);

/**
 * muvex_muc_jid:
 *
 * The room JID with nickname and the user's JID, owned by the room.
 *
 * Returns: (transfer none): the text
 */
const gchar *muvex_muc_jid (MuvexMuc *muc);
/**
 * muvex_muc_user:
 *
 * See muvex_muc_jid().
 *
 * Returns: (transfer none): the text
 */
const gchar *muvex_muc_user (MuvexMuc *muc);
MuvexMucRole muvex_muc_role (MuvexMuc *muc);
MuvexMucAffiliation muvex_muc_affiliation (MuvexMuc *muc);
MuvexMucState muvex_muc_get_state (MuvexMuc *muc);

/**
 * muvex_muc_members:
 *
 * The occupant table (occupant JID -> MuvexMucMember) with a new reference
 * (g_hash_table_unref() it), or NULL once the room is disposed.
 *
 * Returns: (transfer container) (nullable) (element-type utf8 MuvexMucMember): the occupants, or NULL
 */
GHashTable *muvex_muc_members (MuvexMuc *muc);

G_END_DECLS

#endif
