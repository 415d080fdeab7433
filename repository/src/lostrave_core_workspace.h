/* The workspace table cache of a connection and its lookups. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_WORKSPACE_H
#define XEVOSTRA_LOSTRAVE_CORE_WORKSPACE_H

#include "lostrave_private.h"
#include <xevostra/lostrave_workspace.h>

G_BEGIN_DECLS

/* Columns of the cache, by index. */
enum {
  LOSTRAVE_WS_COL_ID = 0,
  LOSTRAVE_WS_COL_UP = 1,
  LOSTRAVE_WS_COL_GUID = 2,
  LOSTRAVE_WS_COL_NAME = 3
};

/* State shared by workspaces and workspace contexts. */
struct _LostraveWorkspacePrivate {
  LostraveWorkspace *parent;
  gchar *path;
  gchar *name;
  guint32 id;
  guint32 up;
  LostraveWorkspaceManager *manager;
  LostraveWorkspaceContext *context;
};
typedef LostraveWorkspacePrivate LostraveCoreWorkspacePrivate;

/* The operations of a workspace storage that only the library calls. */
struct _LostraveWorkspaceStoragePrivate {
  /* New values (free the list with lostrave_core_workspace_free_ids). */
  GList *(*list_ids) (LostraveWorkspaceStorage *self);
  guint (*get_id) (LostraveWorkspaceStorage *self);
  gboolean (*create) (
      LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *ws, const gchar *path, GError **error);
  gboolean (*update) (LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *ws, GError **error);
  gboolean (*purge) (LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *ws, GError **error);
  gboolean (*get_by_path) (
      LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *ws, const gchar *path, GError **error);
};

/**
 * lostrave_core_workspace_storage_ops:
 * @ws: a workspace storage, or any other object
 *
 * The private operations of a storage; NULL for anything else.
 *
 * Returns: (transfer none) (nullable): the operations, or NULL
 */
LostraveWorkspaceStoragePrivate *lostrave_core_workspace_storage_ops (gpointer ws);
/**
 * lostrave_core_workspace_storage_get_id:
 * @ws: a workspace storage
 *
 * The id of a workspace storage (0 for none or an unloaded one).
 *
 * Returns: the id; 0 for none or an unloaded one
 */
guint lostrave_core_workspace_storage_get_id (gpointer ws);
/**
 * lostrave_core_workspace_storage_list_ids:
 * @ws: a workspace storage
 *
 * The ids visible from a workspace storage, new values.
 *
 * Returns: (transfer full) (element-type GValue) (nullable): the ids; free them with
 *   lostrave_core_workspace_free_ids()
 */
GList *lostrave_core_workspace_storage_list_ids (gpointer ws);
/**
 * lostrave_core_workspace_free_ids:
 * @ids: (transfer full) (element-type GValue): the ids to free, with the list
 *
 * Frees a list of ids from lostrave_core_workspace_storage_list_ids().
 */
void lostrave_core_workspace_free_ids (GList *ids);
/**
 * lostrave_core_workspace_manager_get_connection:
 * @self: a #LostraveWorkspaceManager
 *
 * The connection a manager works for.
 *
 * Returns: (transfer none): the connection
 */
LostraveConnection *lostrave_core_workspace_manager_get_connection (LostraveWorkspaceManager *self);
/**
 * lostrave_core_workspace_manager_new_for_connection:
 * @lorq: the connection, not referenced
 *
 * Makes the connection's own manager, which does not keep the connection alive (the connection
 * keeps the manager).
 *
 * Returns: (transfer full): the new manager
 */
LostraveWorkspaceManager *lostrave_core_workspace_manager_new_for_connection (LostraveConnection *lorq);
/**
 * lostrave_core_workspace_storage_take_manager:
 * @ws: a workspace storage
 * @manager: the manager; a reference is taken
 *
 * A workspace storage keeps a reference to the manager that created or loaded it.
 */
void lostrave_core_workspace_storage_take_manager (gpointer ws, LostraveWorkspaceManager *manager);
/* The operations of workspaces and contexts, for the library's own use,
   are in lostrave_workspace.h. */
/**
 * lostrave_core_workspace_value_to_int:
 * @v: the cell's value
 * @out: (out): where the number is put
 *
 * The numeric value of a cached cell; FALSE when it holds none.
 */
gboolean lostrave_core_workspace_value_to_int (const GValue *v, gint64 *out);

/**
 * lostrave_core_workspace_private_new:
 *
 * Returns: (transfer full): a new zero-filled state; free it with
 *   lostrave_core_workspace_private_free()
 */
LostraveCoreWorkspacePrivate *lostrave_core_workspace_private_new (void);
/**
 * lostrave_core_workspace_private_free:
 * @priv: the state to free, with what it owns
 */
void lostrave_core_workspace_private_free (LostraveCoreWorkspacePrivate *priv);

/**
 * lostrave_core_workspace_list_all:
 * @lorq: a #LostraveConnection with an open link
 * @check_storage: whether the workspace table's existence is checked first
 *
 * Refreshes the connection's cache of the workspace table; with CHECK_STORAGE, FALSE without doing
 * anything when the table is missing. A failing query keeps the old cache.
 *
 * Returns: TRUE when the cache was refreshed
 */
gboolean lostrave_core_workspace_list_all (LostraveConnection *lorq, gboolean check_storage);
/**
 * lostrave_core_workspace_get_value_by_id:
 * @lorq: a #LostraveConnection
 * @col: the column, a LOSTRAVE_WS_COL_ value
 * @id: the workspace's id
 * @row: (out) (optional): where the row's index is put
 *
 * The cached value of column COL in the row of workspace ID (owned by the cache), and its row; NULL
 * when not found.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const GValue *lostrave_core_workspace_get_value_by_id (
    LostraveConnection *lorq, guint col, guint id, gint *row);
/**
 * lostrave_core_workspace_get_col_id_by_name:
 * @lorq: a #LostraveConnection
 * @name: the workspace's name
 * @col: the column read, a LOSTRAVE_WS_COL_ value
 * @parent_id: the id of the workspace's parent, 0 for the top level
 * @row: (out) (optional): where the row's index is put
 *
 * The integer in column COL of the first row named NAME under PARENT_ID; -1 (and row 0) when there
 * is none.
 *
 * Returns: the integer, or -1
 */
gint lostrave_core_workspace_get_col_id_by_name (
    LostraveConnection *lorq, const gchar *name, guint col, guint parent_id, gint *row);
/**
 * lostrave_core_workspace_get_up_id_by_name:
 * @lorq: a #LostraveConnection
 * @name: the workspace's name
 * @parent_id: the id of the workspace's parent, 0 for the top level
 *
 * The up column of the workspace named @name under @parent_id.
 *
 * Returns: @parent_id when there is such a workspace, -1 when not
 */
gint lostrave_core_workspace_get_up_id_by_name (LostraveConnection *lorq, const gchar *name, guint parent_id);
/**
 * lostrave_core_workspace_get_id_by_name:
 * @lorq: a #LostraveConnection
 * @name: the workspace's name
 *
 * The up column of the top-level workspace named @name.
 *
 * Returns: 0 when there is such a workspace, -1 when not
 */
gint lostrave_core_workspace_get_id_by_name (LostraveConnection *lorq, const gchar *name);
/**
 * lostrave_core_workspace_get_parent_names:
 * @lorq: a #LostraveConnection
 * @id: the workspace's id
 *
 * Names from the top level down to workspace ID, owned by the cache (free only the list); NULL for
 * 0.
 *
 * Returns: (transfer container) (element-type utf8) (nullable): the names, or NULL
 */
GList *lostrave_core_workspace_get_parent_names (LostraveConnection *lorq, guint id);
/**
 * lostrave_core_workspace_get_id_by_path:
 * @lorq: a #LostraveConnection
 * @path: the workspace path
 * @row: (out) (optional): where the row's index is put
 * @error: return location for a #GError, or NULL
 *
 * The id of the workspace at PATH ("/a/b" or "a/b"), or -1.  On success ERROR is set to the
 * "already exists" code; a missing element gives the "doesn't exist" code and an empty element the
 * "invalid path" code.
 *
 * Returns: the id, or -1
 */
gint lostrave_core_workspace_get_id_by_path (
    LostraveConnection *lorq, const gchar *path, gint *row, GError **error);
/**
 * lostrave_core_workspace_get_context_ids:
 * @lorq: a #LostraveConnection
 * @id: the workspace's id
 *
 * ID (a new value, the caller's) followed by the cached ids of its ancestors up to the top level;
 * the caller frees the list and its first value only.
 *
 * Returns: (transfer full) (element-type GValue): the ids
 */
GList *lostrave_core_workspace_get_context_ids (LostraveConnection *lorq, guint id);

G_END_DECLS

#endif
