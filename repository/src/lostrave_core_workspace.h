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

/* The private operations of a storage; NULL for anything else. */
LostraveWorkspaceStoragePrivate *lostrave_core_workspace_storage_ops (gpointer ws);
/* The id of a workspace storage (0 for none or an unloaded one). */
guint lostrave_core_workspace_storage_get_id (gpointer ws);
/* The ids visible from a workspace storage, new values. */
GList *lostrave_core_workspace_storage_list_ids (gpointer ws);
void lostrave_core_workspace_free_ids (GList *ids);
/* The connection a manager works for. */
LostraveConnection *lostrave_core_workspace_manager_get_connection (LostraveWorkspaceManager *self);
/* Makes the connection's own manager, which does not keep the connection
   alive (the connection keeps the manager). */
LostraveWorkspaceManager *lostrave_core_workspace_manager_new_for_connection (LostraveConnection *lorq);
/* A workspace storage keeps a reference to the manager that created or
   loaded it. */
void lostrave_core_workspace_storage_take_manager (gpointer ws, LostraveWorkspaceManager *manager);
/* The operations of workspaces and contexts, for the library's own use,
   are in lostrave_workspace.h. */
/* The numeric value of a cached cell; FALSE when it holds none. */
gboolean lostrave_core_workspace_value_to_int (const GValue *v, gint64 *out);

LostraveCoreWorkspacePrivate *lostrave_core_workspace_private_new (void);
void lostrave_core_workspace_private_free (LostraveCoreWorkspacePrivate *priv);

/* Refreshes the connection's cache of the workspace table; with
   CHECK_STORAGE, FALSE without doing anything when the table is missing.
   A failing query keeps the old cache. */
gboolean lostrave_core_workspace_list_all (LostraveConnection *lorq, gboolean check_storage);
/* The cached value of column COL in the row of workspace ID (owned by the
   cache), and its row; NULL when not found. */
const GValue *lostrave_core_workspace_get_value_by_id (
    LostraveConnection *lorq, guint col, guint id, gint *row);
/* The integer in column COL of the first row named NAME under PARENT_ID;
   -1 (and row 0) when there is none. */
gint lostrave_core_workspace_get_col_id_by_name (
    LostraveConnection *lorq, const gchar *name, guint col, guint parent_id, gint *row);
gint lostrave_core_workspace_get_up_id_by_name (LostraveConnection *lorq, const gchar *name, guint parent_id);
gint lostrave_core_workspace_get_id_by_name (LostraveConnection *lorq, const gchar *name);
/* Names from the top level down to workspace ID, owned by the cache (free
   only the list); NULL for 0. */
GList *lostrave_core_workspace_get_parent_names (LostraveConnection *lorq, guint id);
/* The id of the workspace at PATH ("/a/b" or "a/b"), or -1.  On success
   ERROR is set to the "already exists" code; a missing element gives the
   "doesn't exist" code and an empty element the "invalid path" code. */
gint lostrave_core_workspace_get_id_by_path (
    LostraveConnection *lorq, const gchar *path, gint *row, GError **error);
/* ID (a new value, the caller's) followed by the cached ids of its
   ancestors up to the top level; the caller frees the list and its first
   value only. */
GList *lostrave_core_workspace_get_context_ids (LostraveConnection *lorq, guint id);

G_END_DECLS

#endif
