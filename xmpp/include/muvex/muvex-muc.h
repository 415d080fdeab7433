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
 * @muc: a #MuvexMuc
 * @callback: called in the caller's thread-default main context once the room has answered
 * @cancel: (nullable): a cancellable, or NULL
 * @data: data passed to @callback
 *
 * Asks the room for its identity, features and description (note the
 * argument order).  _finish returns FALSE with @error set on failure.
 */
void muvex_muc_disco_info_async (
    MuvexMuc *muc, GAsyncReadyCallback callback, GCancellable *cancel, gpointer data);
/**
 * muvex_muc_disco_info_finish:
 * @muc: a #MuvexMuc
 * @res: the #GAsyncResult passed to the callback
 * @error: return location for a #GError, or NULL
 *
 * See muvex_muc_disco_info_async().
 */
gboolean muvex_muc_disco_info_finish (MuvexMuc *muc, GAsyncResult *res, GError **error);

/**
 * muvex_muc_create_presence:
 * @muc: a #MuvexMuc
 * @type: the presence's type, #MUVEX_STANZA_SUB_TYPE_NONE for an available one
 * @status: (nullable): the status text, or NULL
 *
 * A presence to the room (unref it); @status only with UNAVAILABLE.
 * Without @status, "fill-presence" lets the application add content.
 *
 * Returns: (transfer full): the presence
 */
MuvexStanza *muvex_muc_create_presence (MuvexMuc *muc, MuvexStanzaSubType type, const gchar *status);

/**
 * muvex_muc_join:
 * @muc: a #MuvexMuc
 *
 * Sends the join presence and starts following the room.
 */
void muvex_muc_join (MuvexMuc *muc);

/**
 * muvex_muc_jid:
 * @muc: a #MuvexMuc
 *
 * The room JID with nickname and the user's JID, owned by the room.
 *
 * Returns: (transfer none): the text
 */
const gchar *muvex_muc_jid (MuvexMuc *muc);
/**
 * muvex_muc_user:
 * @muc: a #MuvexMuc
 *
 * See muvex_muc_jid().
 *
 * Returns: (transfer none): the text
 */
const gchar *muvex_muc_user (MuvexMuc *muc);
/**
 * muvex_muc_role:
 * @muc: a #MuvexMuc
 *
 * The user's role in the room.
 *
 * Returns: the role, #MUVEX_MUC_ROLE_NONE before joining
 */
MuvexMucRole muvex_muc_role (MuvexMuc *muc);
/**
 * muvex_muc_affiliation:
 * @muc: a #MuvexMuc
 *
 * The user's affiliation with the room.
 *
 * Returns: the affiliation
 */
MuvexMucAffiliation muvex_muc_affiliation (MuvexMuc *muc);
/**
 * muvex_muc_get_state:
 * @muc: a #MuvexMuc
 *
 * Where the room stands, from created to joined or ended.
 *
 * Returns: the state
 */
MuvexMucState muvex_muc_get_state (MuvexMuc *muc);

/**
 * muvex_muc_members:
 * @muc: a #MuvexMuc
 *
 * The occupant table (occupant JID -> MuvexMucMember) with a new reference
 * (g_hash_table_unref() it), or NULL once the room is disposed.
 *
 * Returns: (transfer container) (nullable) (element-type utf8 MuvexMucMember): the occupants, or NULL
 */
GHashTable *muvex_muc_members (MuvexMuc *muc);

G_END_DECLS

#endif
