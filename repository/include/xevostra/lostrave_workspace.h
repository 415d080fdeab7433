/* Workspaces: named spaces in a tree that a connection can stand in, the
   contexts made of a whole path of them, and the manager that creates,
   changes and loads them. */
#ifndef XEVOSTRA_LOSTRAVE_WORKSPACE_H
#define XEVOSTRA_LOSTRAVE_WORKSPACE_H

#include <glib.h>
#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

/* The domain of workspace errors: EXISTS for a workspace already stored
   under that name, INVALID_PATH for a path with an empty element,
   PATH_EXISTS and NOT_EXISTS from path lookups, INVALID_VALUE for an empty
   name or a bad id, CONTEXT_VIOLATION for storing or purging a context
   (which is read-only). */
#define LOSTRAVE_WORKSPACE_STORAGE_ERROR (lostrave_workspace_storage_error_quark ())
GQuark lostrave_workspace_storage_error_quark (void);
typedef enum {
  LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS = 0,
  LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_PATH = 1,
  LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS = 2,
  LOSTRAVE_WORKSPACE_STORAGE_ERROR_NOT_EXISTS = 3,
  LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_VALUE = 4,
  LOSTRAVE_WORKSPACE_STORAGE_ERROR_CONTEXT_VIOLATION = 5
} LostraveWorkspaceStorageError;

#define LOSTRAVE_TYPE_WORKSPACE_STORAGE (lostrave_workspace_storage_get_type ())
#define LOSTRAVE_WORKSPACE_STORAGE(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_WORKSPACE_STORAGE, LostraveWorkspaceStorage))
#define LOSTRAVE_IS_WORKSPACE_STORAGE(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_WORKSPACE_STORAGE))
#define LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE(o) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((o), LOSTRAVE_TYPE_WORKSPACE_STORAGE, LostraveWorkspaceStorageIFace))

#define LOSTRAVE_TYPE_WORKSPACE (lostrave_workspace_get_type ())
#define LOSTRAVE_WORKSPACE(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_WORKSPACE, LostraveWorkspace))
#define LOSTRAVE_IS_WORKSPACE(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_WORKSPACE))

#define LOSTRAVE_TYPE_WORKSPACE_CONTEXT (lostrave_workspace_context_get_type ())
#define LOSTRAVE_WORKSPACE_CONTEXT(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_WORKSPACE_CONTEXT, LostraveWorkspaceContext))
#define LOSTRAVE_IS_WORKSPACE_CONTEXT(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_WORKSPACE_CONTEXT))

#define LOSTRAVE_TYPE_WORKSPACE_MANAGER (lostrave_workspace_manager_get_type ())
#define LOSTRAVE_WORKSPACE_MANAGER(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_WORKSPACE_MANAGER, LostraveWorkspaceManager))
#define LOSTRAVE_IS_WORKSPACE_MANAGER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_WORKSPACE_MANAGER))

/* The storage interface that workspaces and contexts share (a path with
   children), the workspace (a stored object), the context (a whole path
   of workspaces, read-only) and the manager.  Their structures hold
   nothing public.  The objects take no locks: use them from the thread of
   their connection. */
typedef struct _LostraveWorkspaceStorage LostraveWorkspaceStorage;
typedef struct _LostraveWorkspaceStorageIface LostraveWorkspaceStorageIface;
/* The structure's former name. */
typedef LostraveWorkspaceStorageIface LostraveWorkspaceStorageIFace;
typedef struct _LostraveWorkspaceStoragePrivate LostraveWorkspaceStoragePrivate;
typedef struct _LostraveWorkspace LostraveWorkspace;
typedef struct _LostraveWorkspaceClass LostraveWorkspaceClass;
typedef struct _LostraveWorkspacePrivate LostraveWorkspacePrivate;
typedef struct _LostraveWorkspaceContext LostraveWorkspaceContext;
typedef struct _LostraveWorkspaceContextClass LostraveWorkspaceContextClass;
typedef struct _LostraveWorkspaceManager LostraveWorkspaceManager;
typedef struct _LostraveWorkspaceManagerClass LostraveWorkspaceManagerClass;
typedef struct _LostraveWorkspaceManagerPrivate LostraveWorkspaceManagerPrivate;

/**
 * LostraveWorkspaceStorageIface::list_children:
 * @self: a #LostraveWorkspaceStorage
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * See lostrave_workspace_storage_list_children().
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the workspaces, or NULL
 */
struct _LostraveWorkspaceStorageIface {
  GTypeInterface parent;
  /* <private> operations only the library calls */
  LostraveWorkspaceStoragePrivate *priv;
  /* <public> */
  const gchar *(*get_path) (LostraveWorkspaceStorage *self);
  LostraveWorkspace **(*list_children) (LostraveWorkspaceStorage *self, guint *n_objects);
  LostraveWorkspace *(*get_workspace_by_name) (LostraveWorkspaceStorage *self, const gchar *name);
  gchar **(*list_workspace_names) (LostraveWorkspaceStorage *self, guint *n_names);
};

struct _LostraveWorkspace {
  LostraveDBObject parent;
  /* <private> */
  LostraveWorkspacePrivate *priv;
};
struct _LostraveWorkspaceClass {
  LostraveDBObjectClass parent;
};
struct _LostraveWorkspaceContext {
  GObject parent;
  /* <private> */
  LostraveWorkspacePrivate *priv;
};
struct _LostraveWorkspaceContextClass {
  GObjectClass parent;
};
struct _LostraveWorkspaceManager {
  GObject parent;
  /* <private> */
  LostraveWorkspaceManagerPrivate *priv;
};
struct _LostraveWorkspaceManagerClass {
  GObjectClass parent;
};
/* The four types. */
GType lostrave_workspace_storage_get_type (void);
GType lostrave_workspace_get_type (void);
GType lostrave_workspace_context_get_type (void);
GType lostrave_workspace_manager_get_type (void);

/**
 * lostrave_workspace_storage_get_path:
 * @self: a #LostraveWorkspaceStorage
 *
 * The storage's path ("/a/b"), owned by the storage; NULL while it is not
 * loaded.
 *
 * Returns: (transfer none) (nullable): the path, or NULL
 */
const gchar *lostrave_workspace_storage_get_path (LostraveWorkspaceStorage *self);
/**
 * lostrave_workspace_storage_list_children:
 * @self: a #LostraveWorkspaceStorage
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * The workspaces above the storage, from the top level down, in a new
 * NULL-terminated array of new references (free the array with g_free()
 * after unreferencing each); *@n_objects gets the count.
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the workspaces, or NULL
 */
LostraveWorkspace **lostrave_workspace_storage_list_children (
    LostraveWorkspaceStorage *self, guint *n_objects);
/**
 * lostrave_workspace_storage_get_workspace_by_name:
 * @self: a #LostraveWorkspaceStorage
 * @name: the workspace's name
 *
 * The workspace named @name on the storage's path (a new reference), or
 * NULL.
 *
 * Returns: (transfer full) (nullable): the workspace, or NULL
 */
LostraveWorkspace *lostrave_workspace_storage_get_workspace_by_name (
    LostraveWorkspaceStorage *self, const gchar *name);
/**
 * lostrave_workspace_storage_list_workspace_names:
 * @self: a #LostraveWorkspaceStorage
 * @n_names: (out) (optional): where the count is put, or NULL
 *
 * The names on the storage's path in a new NULL-terminated array
 * (g_strfreev() it); a workspace leaves its own name out.
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the names, or NULL
 */
gchar **lostrave_workspace_storage_list_workspace_names (LostraveWorkspaceStorage *self, guint *n_names);

/**
 * lostrave_workspace_new:
 *
 * New, unloaded storages without a connection (unref them); they get their
 * connection from the manager that creates or loads them.
 *
 * Returns: (transfer full): the new workspace
 */
LostraveWorkspace *lostrave_workspace_new (void);
/**
 * lostrave_workspace_context_new:
 *
 * See lostrave_workspace_new().
 *
 * Returns: (transfer full): the new workspace context
 */
LostraveWorkspaceContext *lostrave_workspace_context_new (void);
/**
 * lostrave_workspace_get_context:
 * @self: a #LostraveWorkspace
 *
 * The context of the workspace's path, made on first use and owned by the
 * workspace; NULL when it cannot be loaded.
 *
 * Returns: (transfer none) (nullable): the context, or NULL
 */
LostraveWorkspaceContext *lostrave_workspace_get_context (LostraveWorkspace *self);
/**
 * lostrave_workspace_is_in_context:
 * @self: a #LostraveWorkspace
 * @context: the context looked in
 *
 * Whether @self is one of the workspaces of @context's path.
 */
gboolean lostrave_workspace_is_in_context (LostraveWorkspace *self, LostraveWorkspaceContext *context);
/**
 * lostrave_workspace_context_has_workspace:
 * @self: a #LostraveWorkspaceContext
 * @workspace: the workspace looked for
 *
 * Whether @workspace is one of the workspaces of @self's path.
 */
gboolean lostrave_workspace_context_has_workspace (
    LostraveWorkspaceContext *self, LostraveWorkspace *workspace);

/**
 * lostrave_workspace_manager_new:
 * @lorq: the connection the manager works on
 *
 * Returns a new manager for @lorq (unref it); it keeps a reference to the
 * connection.
 *
 * Returns: (transfer full): the new workspace manager
 */
LostraveWorkspaceManager *lostrave_workspace_manager_new (LostraveConnection *lorq);
/**
 * lostrave_workspace_manager_create_workspace:
 * @self: a #LostraveWorkspaceManager
 * @ws: the workspace or context to create, not yet stored
 * @path: the path under which the workspace is made, or the context's path
 * @error: return location for a #GError, or NULL
 *
 * Creates @ws (a workspace under @path, or a context for @path with every
 * missing workspace of it); FALSE with @error set on failure.
 */
gboolean lostrave_workspace_manager_create_workspace (
    LostraveWorkspaceManager *self, LostraveWorkspaceStorage *ws, const gchar *path, GError **error);
/**
 * lostrave_workspace_manager_update_workspace:
 * @self: a #LostraveWorkspaceManager
 * @ws: the stored workspace to update; a context is refused (CONTEXT_VIOLATION)
 * @error: return location for a #GError, or NULL
 *
 * Writes the changed properties of @ws to its record; FALSE with @error set on failure.
 */
gboolean lostrave_workspace_manager_update_workspace (
    LostraveWorkspaceManager *self, LostraveWorkspaceStorage *ws, GError **error);
/**
 * lostrave_workspace_manager_purge_workspace:
 * @self: a #LostraveWorkspaceManager
 * @ws: the stored workspace to purge; a context is refused (CONTEXT_VIOLATION)
 * @error: return location for a #GError, or NULL
 *
 * Removes the record of @ws; FALSE with @error set on failure.
 */
gboolean lostrave_workspace_manager_purge_workspace (
    LostraveWorkspaceManager *self, LostraveWorkspaceStorage *ws, GError **error);
/**
 * lostrave_workspace_manager_path_exists:
 * @self: a #LostraveWorkspaceManager
 * @path: the workspace path, "/a/b"
 *
 * Whether a workspace is stored at @path.
 */
gboolean lostrave_workspace_manager_path_exists (LostraveWorkspaceManager *self, const gchar *path);
/**
 * lostrave_workspace_manager_get_workspace_by_path:
 * @self: a #LostraveWorkspaceManager
 * @ws: the workspace or context to load
 * @path: the workspace path, "/a/b"
 * @error: return location for a #GError, or NULL
 *
 * Loads @ws in place from the workspace at @path.
 */
gboolean lostrave_workspace_manager_get_workspace_by_path (
    LostraveWorkspaceManager *self, LostraveWorkspaceStorage *ws, const gchar *path, GError **error);
/**
 * lostrave_workspace_manager_purge_content:
 * @self: a #LostraveWorkspaceManager
 * @type: the name of the stored class whose records are purged
 * @ws: the workspace whose records are purged
 * @error: return location for a #GError, or NULL
 *
 * Removes (purge) or moves to @dest (move) every record that the class
 * @type keeps in the workspace @ws (@src) of its own table.
 */
gboolean lostrave_workspace_manager_purge_content (
    LostraveWorkspaceManager *self, const gchar *type, LostraveWorkspaceStorage *ws, GError **error);
/**
 * lostrave_workspace_manager_move_content:
 * @self: a #LostraveWorkspaceManager
 * @type: the name of the stored class whose records are moved
 * @src: the workspace the records are in
 * @dest: the workspace they are moved to
 * @error: return location for a #GError, or NULL
 *
 * Moves to @dest every record that the class @type keeps in the workspace @src of its own table.
 */
gboolean lostrave_workspace_manager_move_content (LostraveWorkspaceManager *self, const gchar *type,
    LostraveWorkspaceStorage *src, LostraveWorkspaceStorage *dest, GError **error);

/**
 * lostrave_connection_set_workspace:
 * @self: a #LostraveConnection
 * @workspace: the workspace storage (a workspace or a context) to make current
 *
 * The connection's current workspace storage: set_workspace keeps a
 * reference (FALSE with a warning for anything but a workspace storage);
 * get_workspace returns it without a new reference, or NULL.
 */
gboolean lostrave_connection_set_workspace (LostraveConnection *self, gpointer workspace);
/**
 * lostrave_connection_get_workspace:
 * @self: a #LostraveConnection
 *
 * See lostrave_connection_set_workspace().
 *
 * Returns: (transfer none) (nullable): the workspace storage, or NULL
 */
LostraveWorkspaceStorage *lostrave_connection_get_workspace (LostraveConnection *self);
/**
 * lostrave_connection_get_workspace_manager:
 * @self: a #LostraveConnection
 *
 * The connection's own manager, made on first request (not a new
 * reference).
 *
 * Returns: (transfer none): the manager
 */
LostraveWorkspaceManager *lostrave_connection_get_workspace_manager (LostraveConnection *self);

/**
 * _lostrave_workspace_get_path:
 * @self: a #LostraveWorkspace
 *
 * The path of a workspace, the look-up of a workspace by its path, and the
 * path of a workspace's context: the library's own implementations of the
 * operations above.
 *
 * Returns: (transfer none) (nullable): the path, or NULL
 */
const gchar *_lostrave_workspace_get_path (LostraveWorkspaceStorage *self);
/**
 * _lostrave_workspace_get_by_path:
 * @manager: the manager whose connection is searched
 * @ws: the workspace to load
 * @path: the workspace path, "/a/b"
 * @error: return location for a #GError, or NULL
 *
 * Loads @ws from the workspace at @path: the library's implementation of
 * lostrave_workspace_manager_get_workspace_by_path() for workspaces.
 */
gboolean _lostrave_workspace_get_by_path (
    LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *ws, const gchar *path, GError **error);
/**
 * _lostrave_workspace_context_get_path:
 * @self: a #LostraveWorkspaceContext
 *
 * The path of a workspace context: the library's implementation of
 * lostrave_workspace_storage_get_path() for contexts.
 *
 * Returns: (transfer none) (nullable): the path, or NULL
 */
const gchar *_lostrave_workspace_context_get_path (LostraveWorkspaceStorage *self);

G_END_DECLS

#endif
