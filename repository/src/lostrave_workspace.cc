// Workspaces (one row of the workspace table each) and workspace contexts
// (a whole path of workspaces from the top level down), both workspace
// storages that a connection can have as its current workspace.
#include "lostrave_core_query.h"
#include "lostrave_core_workspace.h"

#include <string.h>

namespace {
const gchar *const TABLE = "lostrave_workspace";

// GObject property ids start at 1, so PROP_0 only takes up the zero.
enum {
  PROP_0,
  PROP_PARENT_WORKSPACE,
  PROP_GUID,
  PROP_ID,
  PROP_UP,
  PROP_PATH,
  PROP_NAME
};

// Set when each class is initialised and used to chain dispose and finalize up to the parent.
gpointer workspace_parent_class = NULL;
gpointer context_parent_class = NULL;

// Gives a printable string even without an error, so the result can go straight into "%s".
const gchar *
detail (const GError *error)
{
  return error != NULL && error->message != NULL ? error->message : "Unknown reason";
}

// Tests domain and code together, as codes of different domains may coincide. No error gives
// FALSE. Path lookups report even a found path through such a code, so callers test for a specific
// one.
gboolean
has_code (const GError *error, gint code)
{
  return error != NULL && error->domain == LOSTRAVE_WORKSPACE_STORAGE_ERROR && error->code == code;
}

// A storage without a manager has no connection; callers treat NULL as "not attached" and return
// nothing.
LostraveConnection *
manager_connection (LostraveWorkspaceManager *manager)
{
  return manager != NULL ? lostrave_core_workspace_manager_get_connection (manager) : NULL;
}

// The workspace works on the connection of the manager that handles it.
void
take_connection (LostraveWorkspace *self, LostraveConnection *lorq)
{
  lostrave_core_dbobject_hold_connection (LOSTRAVE_DBOBJECT (self)->dbpriv, lorq);
}

// Replaces the manager reference held by a storage. The new one is referenced before the old one
// is dropped, in case the old manager was what kept it alive. NULL just releases the old one.
void
keep_manager (LostraveWorkspacePrivate *priv, LostraveWorkspaceManager *manager)
{
  if (priv->manager == manager)
    return;
  if (manager != NULL)
    g_object_ref (manager);
  g_clear_object (&priv->manager);
  priv->manager = manager;
}

// "/" before each name from the top level down to workspace UP, then "/"
// and NAME.
gchar *
build_path (LostraveConnection *lorq, guint up, const gchar *name)
{
  GString *path = g_string_new (NULL);
  // With parent names "a" and "b" and the name "c" the result is "/a/b/c"; with no parent names it
  // is "/c". The caller frees it.
  GList *names = lostrave_core_workspace_get_parent_names (lorq, up);
  for (GList *l = names; l != NULL; l = l->next)
    g_string_append_printf (path, "/%s", (const gchar *) l->data);
  // Frees the links only; the name strings are not owned here.
  g_list_free (names);
  g_string_append_printf (path, "/%s", name);
  return g_string_free (path, FALSE);
}

// Allocates a value for the id lists. lostrave_core_workspace_free_ids is its counterpart.
GValue *
new_id_value (guint id)
{
  GValue *v = g_new0 (GValue, 1);
  g_value_init (v, G_TYPE_UINT);
  g_value_set_uint (v, id);
  return v;
}

// Splits a path into names, dropping empty parts and each part equal to skip. "/a/b/c" with skip
// "c" gives "a" and "b" and a count of 2. When nothing remains the result is NULL with count 0,
// not an empty array.
gchar **
names_of_path (const gchar *path, const gchar *skip, guint *n_names)
{
  if (n_names != NULL)
    *n_names = 0;
  if (path == NULL)
    return NULL;
  gchar **parts = g_strsplit (path, "/", -1);
  GPtrArray *names = g_ptr_array_new ();
  // A NULL skip drops nothing, since g_strcmp0 never finds a string equal to NULL.
  for (gchar **p = parts; *p != NULL; p++)
    if (**p != '\0' && g_strcmp0 (*p, skip) != 0)
      g_ptr_array_add (names, g_strdup (*p));
  g_strfreev (parts);
  if (names->len == 0)
    {
      g_ptr_array_free (names, TRUE);
      return NULL;
    }
  if (n_names != NULL)
    *n_names = names->len;
  // The terminator goes in after the count is taken, so the count leaves it out and g_strfreev can
  // free the result.
  g_ptr_array_add (names, NULL);
  return (gchar **) g_ptr_array_free (names, FALSE);
}

// Serves as list_children for workspaces and contexts alike: it asks the storage for its names and
// resolves each to an object. Names that do not resolve are left out, so the count can be lower
// than the number of names. The caller owns the array and a reference to each object.
LostraveWorkspace **
children_by_names (LostraveWorkspaceStorage *self, guint *n_objects)
{
  if (n_objects != NULL)
    *n_objects = 0;
  guint n = 0;
  gchar **names = lostrave_workspace_storage_list_workspace_names (self, &n);
  if (names == NULL)
    return NULL;
  GPtrArray *children = g_ptr_array_new ();
  for (guint i = 0; i < n; i++)
    {
      LostraveWorkspace *ws = lostrave_workspace_storage_get_workspace_by_name (self, names[i]);
      if (ws != NULL)
        g_ptr_array_add (children, ws);
    }
  g_strfreev (names);
  if (children->len == 0)
    {
      g_ptr_array_free (children, TRUE);
      return NULL;
    }
  if (n_objects != NULL)
    *n_objects = children->len;
  g_ptr_array_add (children, NULL);
  return (LostraveWorkspace **) g_ptr_array_free (children, FALSE);
}

// Whether another workspace than ID is named NAME under PARENT.
gboolean
sibling_named (LostraveConnection *lorq, const gchar *name, guint parent, guint id)
{
  // Positive ids count as a match. Passing 0 as the id, as ws_create does for a workspace not
  // stored yet, makes any namesake count.
  gint found = lostrave_core_workspace_get_col_id_by_name (lorq, name, LOSTRAVE_WS_COL_ID, parent, NULL);
  return found > 0 && (guint) found != id;
}

// --- LostraveWorkspace -------------------------------------------------

void
workspace_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE (object)->priv;
  switch (id)
    {
      case PROP_PARENT_WORKSPACE: {
        GObject *parent = (GObject *) g_value_get_object (value);
        // This is a construct property, so it is also set to NULL whenever an object is created
        // without a parent. Ignoring NULL keeps that from touching parent and up.
        if (parent == NULL || !LOSTRAVE_IS_WORKSPACE (parent))
          return;
        // Referenced before the old parent is released, because both may be the same object.
        g_object_ref (parent);
        g_clear_object (&priv->parent);
        priv->parent = LOSTRAVE_WORKSPACE (parent);
        // Copies the parent's id as it is now; a parent that gets its id later does not update
        // this. ws_create overwrites up with the parent found from its path.
        priv->up = priv->parent->priv->id;
        break;
      }
    case PROP_NAME:
      g_free (priv->name);
      priv->name = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

void
workspace_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LostraveWorkspace *self = LOSTRAVE_WORKSPACE (object);
  LostraveWorkspacePrivate *priv = self->priv;
  switch (id)
    {
    case PROP_PARENT_WORKSPACE:
      g_value_set_object (value, priv->parent);
      break;
    case PROP_GUID:
      g_value_set_string (value, LOSTRAVE_DBOBJECT (self)->dbpriv->guid);
      break;
    case PROP_ID:
      g_value_set_uint (value, priv->id);
      break;
    case PROP_UP:
      g_value_set_uint (value, priv->up);
      break;
    case PROP_PATH:
      // The path is worked out anew on each read and is NULL while the workspace has no manager or
      // name.
      g_value_set_string (value, lostrave_workspace_storage_get_path (LOSTRAVE_WORKSPACE_STORAGE (self)));
      break;
    case PROP_NAME:
      g_value_set_string (value, priv->name);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      break;
    }
}

// Drops references to other objects, which may form cycles. GObject can run dispose more than
// once, hence the clearing; priv must stay until finalize.
void
workspace_dispose (GObject *object)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE (object)->priv;
  g_clear_object (&priv->parent);
  g_clear_object (&priv->context);
  take_connection (LOSTRAVE_WORKSPACE (object), NULL);
  G_OBJECT_CLASS (workspace_parent_class)->dispose (object);
}

// The private record is freed before chaining up, because the instance must not be used after the
// parent's finalize.
void
workspace_finalize (GObject *object)
{
  LostraveWorkspace *self = LOSTRAVE_WORKSPACE (object);
  lostrave_core_workspace_private_free (self->priv);
  self->priv = NULL;
  G_OBJECT_CLASS (workspace_parent_class)->finalize (object);
}

// Installed as the class's delete_storage so that a request to drop the workspace table is refused
// with a warning.
gboolean
workspace_delete_storage (LostraveConnection *, gpointer)
{
  g_warning ("LostraveWorkspace storage can not be deleted");
  return FALSE;
}

// Fills a workspace from ROW of a model with the columns of the workspace
// cache; a column that cannot be read leaves its field as it was.
void
workspace_set_from_row (GObject *object, GdaDataModel *model, gint row)
{
  LostraveWorkspace *self = LOSTRAVE_WORKSPACE (object);
  LostraveWorkspacePrivate *priv = self->priv;
  GError *error = NULL;
  // NULL here means the cell could not be read, while an SQL NULL arrives as a value of type
  // GDA_TYPE_NULL and leaves the guid unchanged. A guid of another type is converted to text.
  const GValue *guid = gda_data_model_get_value_at (model, LOSTRAVE_WS_COL_GUID, row, &error);
  if (guid == NULL)
    g_warning ("Failed to get workspace guid field: %s", detail (error));
  else if (G_VALUE_TYPE (guid) != GDA_TYPE_NULL)
    {
      gchar *text = G_VALUE_HOLDS_STRING (guid) ? g_value_dup_string (guid) : gda_value_stringify (guid);
      g_free (LOSTRAVE_DBOBJECT (self)->dbpriv->guid);
      LOSTRAVE_DBOBJECT (self)->dbpriv->guid = text;
    }
  // The same error variable serves the next reads, and GLib requires it to be NULL when passed in
  // again.
  g_clear_error (&error);
  struct {
    gint col;
    guint32 *field;
    const gchar *message;
  } numbers[] = { { LOSTRAVE_WS_COL_ID, &priv->id, "Failed to get workspace id field: %s" },
    { LOSTRAVE_WS_COL_UP, &priv->up, "Failed to get workspace up field: %s" } };
  // Reads id and up in the same way. A cell that holds no number leaves its field alone without a
  // warning.
  for (auto &n : numbers)
    {
      const GValue *v = gda_data_model_get_value_at (model, n.col, row, &error);
      gint64 number = 0;
      if (v == NULL)
        g_warning (n.message, detail (error));
      else if (lostrave_core_workspace_value_to_int (v, &number))
        *n.field = (guint32) number;
      g_clear_error (&error);
    }
  const GValue *name = gda_data_model_get_value_at (model, LOSTRAVE_WS_COL_NAME, row, &error);
  if (name == NULL)
    g_warning ("Failed to get workspace name field: %s", detail (error));
  else if (G_VALUE_HOLDS_STRING (name))
    {
      g_free (priv->name);
      priv->name = g_value_dup_string (name);
    }
  g_clear_error (&error);
}

// Sets up the object properties and, by hand, the schema record that maps them to columns of the
// workspace table. The parent class must be peeked first, since the record is based on the
// parent's.
void
workspace_class_init (gpointer klass, gpointer)
{
  workspace_parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = workspace_set_property;
  oc->get_property = workspace_get_property;
  oc->dispose = workspace_dispose;
  oc->finalize = workspace_finalize;

  LostraveCoreSchemaTypeAttr *attr = lostrave_core_schema_type_attr_new ();
  attr->name = g_strdup ("LostraveWorkspace");
  lostrave_core_schema_type_set_table (attr, TABLE);
  attr->primary = g_strdup ("id");
  LostraveCoreDBObjectPrivate *base = ((LostraveDBObjectClass *) workspace_parent_class)->dbpriv;
  // Starts as a member-by-member copy of the parent's record, so it keeps the inherited functions
  // but also copies pointers. Whatever must not be shared with the parent is replaced below.
  LostraveCoreDBObjectPrivate *rec = lostrave_core_dbobject_private_new ();
  *rec = *base;
  rec->storage_data = attr;
  rec->has_metadata = FALSE;
  rec->uses_workspace = FALSE;
  // The copied statements and parameter sets are the parent's. They are cleared so that this class
  // does not run or free SQL prepared for another.
  rec->statement_insert = NULL;
  rec->set_insert = NULL;
  rec->statement_update = NULL;
  rec->set_update = NULL;
  rec->statement_delete = NULL;
  rec->set_delete = NULL;
  rec->statement_insert_ws = NULL;
  rec->set_insert_ws = NULL;
  rec->statement_update_ws = NULL;
  rec->set_update_ws = NULL;
  rec->statement_delete_ws = NULL;
  rec->set_delete_ws = NULL;
  rec->create_storage = lostrave_core_query_create_class_storage;
  rec->update_storage = lostrave_core_query_update_class_storage;
  rec->storage_exists = lostrave_core_query_class_storage_exists;
  rec->delete_storage = workspace_delete_storage;
  rec->set_from_row = workspace_set_from_row;
  ((LostraveDBObjectClass *) klass)->dbpriv = rec;

  // parent_workspace is installed apart from the table below and gets no schema record: what is
  // stored of the parent is its id, in "up".
  const GParamFlags r = G_PARAM_READABLE;
  g_object_class_install_property (oc, PROP_PARENT_WORKSPACE,
      g_param_spec_object ("parent_workspace", "", "Parent workspace", LOSTRAVE_TYPE_WORKSPACE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT)));
  // Each row gives an object property and, when it has a column, a schema property too. The two
  // types may differ: guid is a string to GObject but LOSTRAVE_TYPE_GUID in the schema.
  struct {
    guint id;
    GParamSpec *spec;
    const char *column;
    GType type;
  } props[] = {
    { PROP_GUID, g_param_spec_string ("guid", "", "Guid which identifies workspace object.", NULL, r), "guid",
        LOSTRAVE_TYPE_GUID },
    { PROP_ID,
        g_param_spec_uint ("id", "", "Local storage id which identifies workspace", 0, G_MAXUINT32, 0, r),
        "id", G_TYPE_UINT },
    { PROP_UP,
        g_param_spec_uint ("up", "", "Local storage id which identifies up workspace", 0, G_MAXUINT32, 0, r),
        "up", G_TYPE_UINT },
    { PROP_PATH, g_param_spec_string ("path", "", "A path workspace is at", NULL, r), NULL, G_TYPE_STRING },
    { PROP_NAME, g_param_spec_string ("name", "", "WorkspaceStorage name", NULL, G_PARAM_READWRITE), "name",
        G_TYPE_STRING },
  };
  GSList *names = NULL;
  for (auto &p : props)
    {
      g_object_class_install_property (oc, p.id, p.spec);
      // "path" has no column because it is computed from the names of the parents.
      if (p.column == NULL)
        continue;
      auto *prop = lostrave_core_schema_type_property_attr_new ();
      prop->name = g_strdup (p.spec->name);
      prop->gtype = p.type;
      g_free (prop->type);
      prop->type = g_strdup (g_type_name (p.spec->value_type));
      if (g_str_equal (p.spec->name, "id"))
        prop->is_primary = TRUE;
      lostrave_core_schema_type_property_set_tablefield (prop, TABLE, p.column);
      gchar *key = g_strdup (p.spec->name);
      // The key is shared between the hash table and the list of names, so it has one owner to
      // free it.
      g_hash_table_insert (attr->prophash, key, prop);
      names = g_slist_prepend (names, key);
    }
  // Names were prepended, so reversing brings back the order of the table above.
  attr->_properties_list = g_slist_reverse (names);
}

void
workspace_instance_init (GTypeInstance *instance, gpointer)
{
  LOSTRAVE_WORKSPACE (instance)->priv = lostrave_core_workspace_private_new ();
}

// Rebuilds the path from up and name on each call, so it follows a rename. The string belongs to
// the workspace and the next call frees it, so copy it to keep it.
const gchar *
ws_get_path (LostraveWorkspaceStorage *storage)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE (storage)->priv;
  LostraveConnection *lorq = manager_connection (priv->manager);
  if (lorq == NULL || priv->name == NULL)
    return NULL;
  g_free (priv->path);
  priv->path = build_path (lorq, priv->up, priv->name);
  return priv->path;
}

// Lists the names above the workspace, with its own left out: "/a/b/c" gives "a" and "b".
gchar **
ws_list_workspace_names (LostraveWorkspaceStorage *storage, guint *n_names)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE (storage)->priv;
  return names_of_path (ws_get_path (storage), priv->name, n_names);
}

// Looks for the name along the workspace's own path, through its context, and not among the
// workspaces below it. A result that is the workspace itself is turned into NULL. The caller owns
// the returned reference; the context is borrowed.
LostraveWorkspace *
ws_get_workspace_by_name (LostraveWorkspaceStorage *storage, const gchar *name)
{
  LostraveWorkspace *self = LOSTRAVE_WORKSPACE (storage);
  if (ws_get_path (storage) == NULL)
    return NULL;
  LostraveWorkspaceContext *context = lostrave_workspace_get_context (self);
  if (context == NULL)
    return NULL;
  LostraveWorkspace *ws
      = lostrave_workspace_storage_get_workspace_by_name (LOSTRAVE_WORKSPACE_STORAGE (context), name);
  if (ws != NULL && ws->priv->id == self->priv->id)
    g_clear_object (&ws);
  return ws;
}

// A workspace stands for a single id, unlike a context, which lists those along its path. Without
// an id or a connection the result is NULL. The caller frees the list with
// lostrave_core_workspace_free_ids.
GList *
ws_list_ids (LostraveWorkspaceStorage *storage)
{
  LostraveWorkspace *self = LOSTRAVE_WORKSPACE (storage);
  LostraveConnection *lorq = manager_connection (self->priv->manager);
  if (self->priv->id == 0 || lorq == NULL)
    return NULL;
  return g_list_append (NULL, new_id_value (self->priv->id));
}

// An id of 0 means the workspace has not been stored or loaded.
guint
ws_get_id (LostraveWorkspaceStorage *storage)
{
  return LOSTRAVE_WORKSPACE (storage)->priv->id;
}

// Checks the name and the path, finds the parent, checks its children for the name, inserts the
// row, then refreshes the cache to learn the new id. The object must have its name set beforehand;
// path is that of the parent.
gboolean
ws_create (
    LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *storage, const gchar *path, GError **error)
{
  LostraveWorkspace *self = LOSTRAVE_WORKSPACE (storage);
  LostraveWorkspacePrivate *priv = self->priv;
  LostraveConnection *lorq = manager_connection (manager);
  g_return_val_if_fail (lorq != NULL, FALSE);
  take_connection (self, lorq);
  if (priv->name == NULL || *priv->name == '\0')
    {
      g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_VALUE,
          "Invalid (empty or null) workspace's name");
      return FALSE;
    }
  // No path means the top level. Parent "/a" and name "b" give "/a/b" below; an empty parent gives
  // "/b".
  const gchar *parent_path = path != NULL ? path : "";
  gchar *full = g_strconcat (parent_path, "/", priv->name, NULL);
  gboolean exists = lostrave_workspace_manager_path_exists (manager, full);
  g_free (full);
  if (exists)
    {
      g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS,
          "WorkspaceStorage at path '%s/%s' already exists", parent_path, priv->name);
      return FALSE;
    }
  guint parent = 0;
  if (*parent_path != '\0')
    {
      // The lookup reports success as an error too: with PATH_EXISTS the returned id is that of
      // the parent. NOT_EXISTS leaves the parent at 0, the top level, and any other error ends the
      // creation.
      GError *lookup = NULL;
      gint id = lostrave_core_workspace_get_id_by_path (lorq, parent_path, NULL, &lookup);
      if (has_code (lookup, LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS))
        parent = (guint) id;
      else if (!has_code (lookup, LOSTRAVE_WORKSPACE_STORAGE_ERROR_NOT_EXISTS))
        {
          g_propagate_error (error, lookup);
          return FALSE;
        }
      g_clear_error (&lookup);
    }
  // A missing parent puts the workspace at the top level, where its name
  // must be free too: names are unique among the children of one parent.
  if (sibling_named (lorq, priv->name, parent, 0))
    {
      g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS,
          "WorkspaceStorage at path '%s/%s' already exists", parent_path, priv->name);
      return FALSE;
    }
  // guid and up must be in place before the insert, which is given nothing but the object.
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (self)->dbpriv;
  g_free (db->guid);
  db->guid = lostrave_guid_new (lorq);
  priv->up = parent;
  if (!lostrave_core_query_create_dbobject_record (LOSTRAVE_DBOBJECT (self)))
    {
      // Undoes the assignments above, so the object again looks like one that was not stored.
      g_clear_pointer (&db->guid, g_free);
      priv->up = 0;
      priv->id = 0;
      g_set_error (
          error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "Failed to create workspace '%s'", priv->name);
      return FALSE;
    }
  // The cache has to be reloaded before the id can be looked up by name. Name and parent are
  // enough to find the row, since siblings do not share names.
  lostrave_core_workspace_list_all (lorq, FALSE);
  gint id = lostrave_core_workspace_get_col_id_by_name (lorq, priv->name, LOSTRAVE_WS_COL_ID, parent, NULL);
  if (id > 0)
    {
      priv->id = (guint32) id;
      return TRUE;
    }
  gchar *where = g_strconcat (parent_path, "/", priv->name, NULL);
  g_warning ("Newly created workspace (%s) id is not unique (%d)", where, id);
  g_free (where);
  // The row has been written at this point, yet the result is FALSE and no GError is set. Callers
  // must go by the return value and allow for a NULL error.
  return FALSE;
}

// Writes a stored workspace back, typically after its name was changed. It needs an id and a name
// that is neither used in the cached context nor by a sibling.
gboolean
ws_update (LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *storage, GError **error)
{
  LostraveWorkspace *self = LOSTRAVE_WORKSPACE (storage);
  LostraveWorkspacePrivate *priv = self->priv;
  LostraveConnection *lorq = manager_connection (manager);
  g_return_val_if_fail (lorq != NULL, FALSE);
  take_connection (self, lorq);
  if (priv->id == 0)
    {
      g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_VALUE,
          "Invalid value ID for workspace");
      return FALSE;
    }
  if (priv->name == NULL || *priv->name == '\0')
    {
      g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_VALUE,
          "Invalid (empty or null) workspace's name");
      return FALSE;
    }
  // Applies only once a context has been built. A name that leads back to this workspace returns
  // TRUE without writing the row; one that leads to another workspace on the path is a conflict.
  if (priv->context != NULL)
    {
      LostraveWorkspace *named = lostrave_workspace_storage_get_workspace_by_name (
          LOSTRAVE_WORKSPACE_STORAGE (priv->context), priv->name);
      if (named != NULL)
        {
          gboolean same = named->priv->id == priv->id;
          g_object_unref (named);
          if (same)
            return TRUE;
          g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS,
              "Workspace with given '%s' name already exists in this context", priv->name);
          return FALSE;
        }
    }
  // Two children of one parent never share a name: paths would no longer
  // tell them apart.
  if (sibling_named (lorq, priv->name, priv->up, priv->id))
    {
      g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS,
          "Workspace with given '%s' name already exists in this context", priv->name);
      return FALSE;
    }
  GError *inner = NULL;
  gint rows = lostrave_core_query_update_dbobject_record (LOSTRAVE_DBOBJECT (self), &inner);
  if (rows > 0)
    {
      g_clear_error (&inner);
      // Paths and names are looked up in the cache, so it must be reloaded to show the new name.
      lostrave_core_workspace_list_all (lorq, FALSE);
      return TRUE;
    }
  // Prefers the message of the error, then that of the connection. It may point into inner, so
  // inner is cleared only after g_set_error has formatted its own copy.
  const gchar *text = inner != NULL && inner->message != NULL ? inner->message
                                                              : lostrave_connection_get_error_string (lorq);
  g_set_error (
      error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "%s", text != NULL ? text : "Unknown reason");
  g_clear_error (&inner);
  return FALSE;
}

gboolean
ws_purge (LostraveWorkspaceManager *, LostraveWorkspaceStorage *, GError **)
{
  return FALSE;
}

// Fills the object from the cached row the path leads to. An id of -1 means the lookup failed, and
// its error is passed on. The manager is not stored here;
// lostrave_core_workspace_storage_take_manager does that.
gboolean
ws_get_by_path (
    LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *storage, const gchar *path, GError **error)
{
  LostraveWorkspace *self = LOSTRAVE_WORKSPACE (storage);
  LostraveConnection *lorq = manager_connection (manager);
  g_return_val_if_fail (lorq != NULL, FALSE);
  take_connection (self, lorq);
  gint row = 0;
  GError *lookup = NULL;
  gint id = lostrave_core_workspace_get_id_by_path (lorq, path, &row, &lookup);
  if (id == -1)
    {
      g_propagate_error (error, lookup);
      return FALSE;
    }
  // An error can be set even for a path that was found, so it is dropped here instead of reaching
  // the caller.
  g_clear_error (&lookup);
  LostraveCoreDBObjectPrivate *rec = LOSTRAVE_DBOBJECT_GET_CLASS (self)->dbpriv;
  // The row number from the lookup is an index into this same model; reloading the cache in
  // between could make it point elsewhere.
  rec->set_from_row (G_OBJECT (self), lorq->priv->workspace_model, row);
  return TRUE;
}

// Fills the public functions and a separately allocated table of internal ones. Each class that
// implements the interface has its own table, freed by storage_iface_finalize.
void
workspace_storage_init (LostraveWorkspaceStorageIFace *iface, gpointer)
{
  iface->get_path = ws_get_path;
  iface->list_children = children_by_names;
  iface->get_workspace_by_name = ws_get_workspace_by_name;
  iface->list_workspace_names = ws_list_workspace_names;
  iface->priv = g_new0 (LostraveWorkspaceStoragePrivate, 1);
  iface->priv->list_ids = ws_list_ids;
  iface->priv->get_id = ws_get_id;
  iface->priv->create = ws_create;
  iface->priv->update = ws_update;
  iface->priv->purge = ws_purge;
  iface->priv->get_by_path = ws_get_by_path;
}

void
storage_iface_finalize (LostraveWorkspaceStorageIFace *iface, gpointer)
{
  g_clear_pointer (&iface->priv, g_free);
}

// --- LostraveWorkspaceContext -------------------------------------------

void
context_dispose (GObject *object)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE_CONTEXT (object)->priv;
  // Released in dispose, not finalize, so that a reference cycle through the manager can be
  // broken.
  g_clear_object (&priv->manager);
  G_OBJECT_CLASS (context_parent_class)->dispose (object);
}

void
context_finalize (GObject *object)
{
  LostraveWorkspaceContext *self = LOSTRAVE_WORKSPACE_CONTEXT (object);
  lostrave_core_workspace_private_free (self->priv);
  self->priv = NULL;
  G_OBJECT_CLASS (context_parent_class)->finalize (object);
}

void
context_class_init (gpointer klass, gpointer)
{
  context_parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->dispose = context_dispose;
  oc->finalize = context_finalize;
}

void
context_instance_init (GTypeInstance *instance, gpointer)
{
  LOSTRAVE_WORKSPACE_CONTEXT (instance)->priv = lostrave_core_workspace_private_new ();
}

// Rebuilds the path from the id through the cache, so it shows the current names and not the text
// the context was opened with. On failure it returns NULL and leaves the stored path as it was.
const gchar *
ctx_get_path (LostraveWorkspaceStorage *storage)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE_CONTEXT (storage)->priv;
  LostraveConnection *lorq = manager_connection (priv->manager);
  if (priv->id == 0 || lorq == NULL)
    return NULL;
  const GValue *up = lostrave_core_workspace_get_value_by_id (lorq, LOSTRAVE_WS_COL_UP, priv->id, NULL);
  const GValue *name = lostrave_core_workspace_get_value_by_id (lorq, LOSTRAVE_WS_COL_NAME, priv->id, NULL);
  gint64 up_id = 0;
  if (name == NULL || !G_VALUE_HOLDS_STRING (name) || !lostrave_core_workspace_value_to_int (up, &up_id))
    return NULL;
  g_free (priv->path);
  // A parent id of zero or less is taken as the top level. The old string is freed above, so a
  // pointer returned earlier is no longer valid.
  priv->path = build_path (lorq, up_id > 0 ? (guint) up_id : 0, g_value_get_string (name));
  return priv->path;
}

// Lists each name on the stored path, the last one included, where ws_list_workspace_names leaves
// its own out. It does not rebuild the path first.
gchar **
ctx_list_workspace_names (LostraveWorkspaceStorage *storage, guint *n_names)
{
  return names_of_path (LOSTRAVE_WORKSPACE_CONTEXT (storage)->priv->path, NULL, n_names);
}

// Finds a workspace on the stored path by name and loads it as a new object, which the caller must
// unref. NULL means the name is not on the path or the load failed.
LostraveWorkspace *
ctx_get_workspace_by_name (LostraveWorkspaceStorage *storage, const gchar *name)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE_CONTEXT (storage)->priv;
  if (priv->path == NULL || priv->manager == NULL)
    return NULL;
  gchar **parts = g_strsplit (priv->path, "/", -1);
  GString *path = g_string_new (NULL);
  gboolean found = FALSE;
  for (gchar **p = parts; *p != NULL && !found; p++)
    {
      if (**p == '\0')
        continue;
      // The prefix grows until the name is met: in "/a/b/c" the name "b" gives "/a/b". If a name
      // occurs twice on the path, the occurrence nearest the top wins.
      g_string_append_printf (path, "/%s", *p);
      found = g_strcmp0 (*p, name) == 0;
    }
  g_strfreev (parts);
  LostraveWorkspace *ws = NULL;
  if (found)
    {
      ws = lostrave_workspace_new ();
      if (!lostrave_workspace_manager_get_workspace_by_path (
              priv->manager, LOSTRAVE_WORKSPACE_STORAGE (ws), path->str, NULL))
        g_clear_object (&ws);
    }
  g_string_free (path, TRUE);
  return ws;
}

GList *
ctx_list_ids (LostraveWorkspaceStorage *storage)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE_CONTEXT (storage)->priv;
  LostraveConnection *lorq = manager_connection (priv->manager);
  if (priv->id == 0 || lorq == NULL)
    return NULL;
  // The cache's list holds its own values after the first: copy them all.
  GList *cached = lostrave_core_workspace_get_context_ids (lorq, priv->id);
  GList *ids = NULL;
  for (GList *l = cached; l != NULL; l = l->next)
    {
      // Values that do not convert to a number are left out of the copy.
      gint64 id = 0;
      if (lostrave_core_workspace_value_to_int ((const GValue *) l->data, &id))
        ids = g_list_prepend (ids, new_id_value ((guint) id));
    }
  // The first value was made for this call and is freed here. The others belong to the cache, so
  // for them only the list links are released.
  if (cached != NULL)
    {
      auto *own = (GValue *) cached->data;
      g_value_unset (own);
      g_free (own);
    }
  g_list_free (cached);
  return g_list_reverse (ids);
}

guint
ctx_get_id (LostraveWorkspaceStorage *storage)
{
  return LOSTRAVE_WORKSPACE_CONTEXT (storage)->priv->id;
}

// Creates the workspaces missing along a path, from the top down, and then points the context at
// the last one. For "/a/b" it creates "a" under "" and then "b" under "/a".
gboolean
ctx_create (
    LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *storage, const gchar *path, GError **error)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE_CONTEXT (storage)->priv;
  LostraveConnection *lorq = manager_connection (manager);
  g_return_val_if_fail (lorq != NULL, FALSE);
  GError *lookup = NULL;
  gint found = lostrave_core_workspace_get_id_by_path (lorq, path, NULL, &lookup);
  // Goes on only when the lookup says that the path does not exist. A path that exists in full is
  // an error here, as is any other lookup failure.
  if (found != -1 || !has_code (lookup, LOSTRAVE_WORKSPACE_STORAGE_ERROR_NOT_EXISTS))
    {
      g_propagate_error (error, lookup);
      return FALSE;
    }
  g_clear_error (&lookup);
  gchar **parts = g_strsplit (path, "/", -1);
  // A leading "/" makes the first part empty; it is skipped so as not to be taken for a name.
  gchar **first = parts[0] != NULL && *parts[0] == '\0' ? parts + 1 : parts;
  GString *parent = g_string_new (NULL);
  // Turns FALSE when some part of the path was there already. The function then returns FALSE with
  // no error set, although the context has been filled.
  gboolean all_new = TRUE;
  // Changes only when a workspace is created. As the full path did not exist, its last name has to
  // be created, so this ends as the id of the whole path.
  guint last = 0;
  for (gchar **p = first; *p != NULL; p++)
    {
      LostraveWorkspace *ws = lostrave_workspace_new ();
      g_object_set (ws, "name", *p, NULL);
      GError *inner = NULL;
      if (lostrave_workspace_manager_create_workspace (
              manager, LOSTRAVE_WORKSPACE_STORAGE (ws), parent->str, &inner))
        last = ws->priv->id;
      else if (has_code (inner, LOSTRAVE_WORKSPACE_STORAGE_ERROR_EXISTS)
               || has_code (inner, LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS))
        {
          // An existing workspace on the way is expected and serves as the parent of the next
          // name.
          g_clear_error (&inner);
          all_new = FALSE;
        }
      else
        {
          // Creation can fail without giving an error, as ws_create does when it cannot read the
          // id back. Workspaces created earlier in the loop stay in the database.
          if (inner != NULL)
            g_propagate_error (error, inner);
          g_object_unref (ws);
          g_string_free (parent, TRUE);
          g_strfreev (parts);
          return FALSE;
        }
      g_object_unref (ws);
      // The parent path grows whether the workspace was new or existed, so the next name goes
      // below it.
      g_string_append_printf (parent, "/%s", *p);
    }
  g_string_free (parent, TRUE);
  g_strfreev (parts);
  g_free (priv->path);
  priv->path = g_strdup (path);
  priv->id = last;
  // The context is usable even when part of its path existed before.
  keep_manager (priv, manager);
  return all_new;
}

// A context is a path and has no row of its own to write, so updating is refused, and so is
// purging below.
gboolean
ctx_update (LostraveWorkspaceManager *, LostraveWorkspaceStorage *, GError **error)
{
  g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_CONTEXT_VIOLATION,
      "Can not update context");
  return FALSE;
}

gboolean
ctx_purge (LostraveWorkspaceManager *, LostraveWorkspaceStorage *, GError **error)
{
  g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_CONTEXT_VIOLATION,
      "Can not purge context");
  return FALSE;
}

// Keeps the path text as given together with the id it leads to. On failure the context keeps its
// former path and id. The manager is not stored here.
gboolean
ctx_get_by_path (
    LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *storage, const gchar *path, GError **error)
{
  LostraveWorkspacePrivate *priv = LOSTRAVE_WORKSPACE_CONTEXT (storage)->priv;
  LostraveConnection *lorq = manager_connection (manager);
  g_return_val_if_fail (lorq != NULL, FALSE);
  GError *lookup = NULL;
  gint id = lostrave_core_workspace_get_id_by_path (lorq, path, NULL, &lookup);
  if (id == -1)
    {
      g_propagate_error (error, lookup);
      return FALSE;
    }
  g_clear_error (&lookup);
  g_free (priv->path);
  priv->path = g_strdup (path);
  priv->id = (guint32) id;
  return TRUE;
}

// Sets the same slots as workspace_storage_init but with the context's functions;
// children_by_names is shared because it works through the interface alone.
void
context_storage_init (LostraveWorkspaceStorageIFace *iface, gpointer)
{
  iface->get_path = ctx_get_path;
  iface->list_children = children_by_names;
  iface->get_workspace_by_name = ctx_get_workspace_by_name;
  iface->list_workspace_names = ctx_list_workspace_names;
  iface->priv = g_new0 (LostraveWorkspaceStoragePrivate, 1);
  iface->priv->list_ids = ctx_list_ids;
  iface->priv->get_id = ctx_get_id;
  iface->priv->create = ctx_create;
  iface->priv->update = ctx_update;
  iface->priv->purge = ctx_purge;
  iface->priv->get_by_path = ctx_get_by_path;
}
} // namespace

GType
lostrave_workspace_storage_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info
          = { sizeof (LostraveWorkspaceStorageIFace), NULL, NULL, NULL, NULL, NULL, 0, 0, NULL, NULL };
      GType t = g_type_register_static (G_TYPE_INTERFACE, "LostraveWorkspaceStorage", &info, (GTypeFlags) 0);
      // Only GObject classes can implement the interface, so its implementations can be referenced
      // and unreferenced.
      g_type_interface_add_prerequisite (t, G_TYPE_OBJECT);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

GType
lostrave_workspace_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveWorkspaceClass), NULL, NULL, workspace_class_init, NULL, NULL,
        sizeof (LostraveWorkspace), 0, workspace_instance_init, NULL };
      GType t = g_type_register_static (LOSTRAVE_TYPE_DBOBJECT, "LostraveWorkspace", &info, (GTypeFlags) 0);
      const GInterfaceInfo storage = { (GInterfaceInitFunc) workspace_storage_init,
        (GInterfaceFinalizeFunc) storage_iface_finalize, NULL };
      // Added before g_once_init_leave publishes the type; another thread could otherwise get it
      // without its storage interface.
      g_type_add_interface_static (t, LOSTRAVE_TYPE_WORKSPACE_STORAGE, &storage);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// Registers the context as a plain GObject, not a DB object as LostraveWorkspace is, since it has
// no record in the database.
GType
lostrave_workspace_context_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveWorkspaceContextClass), NULL, NULL, context_class_init, NULL,
        NULL, sizeof (LostraveWorkspaceContext), 0, context_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveWorkspaceContext", &info, (GTypeFlags) 0);
      const GInterfaceInfo storage = { (GInterfaceInitFunc) context_storage_init,
        (GInterfaceFinalizeFunc) storage_iface_finalize, NULL };
      g_type_add_interface_static (t, LOSTRAVE_TYPE_WORKSPACE_STORAGE, &storage);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// Returns the internal functions of a storage, or NULL for a NULL pointer or an object of another
// kind. The helpers below rely on that to accept a connection without a current workspace.
LostraveWorkspaceStoragePrivate *
lostrave_core_workspace_storage_ops (gpointer ws)
{
  if (ws == NULL || !LOSTRAVE_IS_WORKSPACE_STORAGE (ws))
    return NULL;
  return LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE (ws)->priv;
}

// Gives 0 when there is no storage, the same value as for a workspace that is not stored.
guint
lostrave_core_workspace_storage_get_id (gpointer ws)
{
  LostraveWorkspaceStoragePrivate *ops = lostrave_core_workspace_storage_ops (ws);
  return ops != NULL && ops->get_id != NULL ? ops->get_id (LOSTRAVE_WORKSPACE_STORAGE (ws)) : 0;
}

// The caller owns the list and its values and frees both with lostrave_core_workspace_free_ids.
GList *
lostrave_core_workspace_storage_list_ids (gpointer ws)
{
  LostraveWorkspaceStoragePrivate *ops = lostrave_core_workspace_storage_ops (ws);
  return ops != NULL && ops->list_ids != NULL ? ops->list_ids (LOSTRAVE_WORKSPACE_STORAGE (ws)) : NULL;
}

// Frees the values as well as the links, so it must get only lists that own their values. Lists
// from lostrave_core_workspace_get_context_ids do not, apart from the first value.
void
lostrave_core_workspace_free_ids (GList *ids)
{
  for (GList *l = ids; l != NULL; l = l->next)
    {
      auto *v = (GValue *) l->data;
      g_value_unset (v);
      g_free (v);
    }
  g_list_free (ids);
}

// The string belongs to the storage and is replaced when the path is next worked out, so it must
// not be freed or kept.
const gchar *
lostrave_workspace_storage_get_path (LostraveWorkspaceStorage *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE (self)->get_path != NULL, NULL);
  return LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE (self)->get_path (self);
}

// The result ends with NULL, and n_objects may be NULL. The caller unrefs each object and frees
// the array.
LostraveWorkspace **
lostrave_workspace_storage_list_children (LostraveWorkspaceStorage *self, guint *n_objects)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE (self)->list_children != NULL, NULL);
  return LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE (self)->list_children (self, n_objects);
}

// Which workspaces are searched depends on the storage: a context covers its whole path, while a
// workspace leaves itself out.
LostraveWorkspace *
lostrave_workspace_storage_get_workspace_by_name (LostraveWorkspaceStorage *self, const gchar *name)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  g_return_val_if_fail (LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE (self)->get_workspace_by_name != NULL, NULL);
  return LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE (self)->get_workspace_by_name (self, name);
}

// The array is freed with g_strfreev. NULL means no names, and n_names is then 0 if given.
gchar **
lostrave_workspace_storage_list_workspace_names (LostraveWorkspaceStorage *self, guint *n_names)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE (self)->list_workspace_names != NULL, NULL);
  return LOSTRAVE_WORKSPACE_STORAGE_GET_INTERFACE (self)->list_workspace_names (self, n_names);
}

LostraveWorkspace *
lostrave_workspace_new (void)
{
  return LOSTRAVE_WORKSPACE (g_object_new (LOSTRAVE_TYPE_WORKSPACE, NULL));
}

LostraveWorkspaceContext *
lostrave_workspace_context_new (void)
{
  return LOSTRAVE_WORKSPACE_CONTEXT (g_object_new (LOSTRAVE_TYPE_WORKSPACE_CONTEXT, NULL));
}

// This and the two similar functions below open file-local implementations to other code. They
// skip the interface, so the storage must be of the matching class.
const gchar *
_lostrave_workspace_get_path (LostraveWorkspaceStorage *self)
{
  return ws_get_path (self);
}

gboolean
_lostrave_workspace_get_by_path (
    LostraveWorkspaceManager *manager, LostraveWorkspaceStorage *ws, const gchar *path, GError **error)
{
  return ws_get_by_path (manager, ws, path, error);
}

const gchar *
_lostrave_workspace_context_get_path (LostraveWorkspaceStorage *self)
{
  return ctx_get_path (self);
}

// Builds the context of the workspace's path on first use and keeps it. The result is borrowed, so
// callers must not unref it. Once built it is returned as it is, even if the workspace has been
// renamed since.
LostraveWorkspaceContext *
lostrave_workspace_get_context (LostraveWorkspace *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveWorkspacePrivate *priv = self->priv;
  if (priv->context != NULL)
    return priv->context;
  const gchar *path = ws_get_path (LOSTRAVE_WORKSPACE_STORAGE (self));
  if (path == NULL || priv->manager == NULL)
    return NULL;
  LostraveWorkspaceContext *context = lostrave_workspace_context_new ();
  if (!lostrave_workspace_manager_get_workspace_by_path (
          priv->manager, LOSTRAVE_WORKSPACE_STORAGE (context), path, NULL))
    {
      g_object_unref (context);
      return NULL;
    }
  // The new reference passes to the workspace, which drops it in dispose.
  priv->context = context;
  return context;
}

// Checks the name against the context's path first, then loads the workspace of that name and
// compares ids, since another workspace elsewhere may bear the same name.
gboolean
lostrave_workspace_is_in_context (LostraveWorkspace *self, LostraveWorkspaceContext *context)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (context != NULL, FALSE);
  const gchar *name = self->priv->name;
  if (name == NULL || *name == '\0')
    return FALSE;
  gchar **names
      = lostrave_workspace_storage_list_workspace_names (LOSTRAVE_WORKSPACE_STORAGE (context), NULL);
  gboolean listed = names != NULL && g_strv_contains ((const gchar *const *) names, name);
  g_strfreev (names);
  if (!listed)
    return FALSE;
  LostraveWorkspace *ws
      = lostrave_workspace_storage_get_workspace_by_name (LOSTRAVE_WORKSPACE_STORAGE (context), name);
  if (ws == NULL)
    return FALSE;
  gboolean same = ws->priv->id == self->priv->id;
  g_object_unref (ws);
  return same;
}

// Compares ids instead of names, with nothing loaded but the id list of the context. A context
// without an id or a manager contains no workspace.
gboolean
lostrave_workspace_context_has_workspace (LostraveWorkspaceContext *self, LostraveWorkspace *workspace)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (workspace != NULL, FALSE);
  GList *ids = lostrave_core_workspace_storage_list_ids (self);
  gboolean found = FALSE;
  for (GList *l = ids; l != NULL && !found; l = l->next)
    {
      gint64 id = 0;
      // The conversion comes first, so an unreadable value cannot match through the initial 0.
      found
          = lostrave_core_workspace_value_to_int ((const GValue *) l->data, &id) && id == workspace->priv->id;
    }
  lostrave_core_workspace_free_ids (ids);
  return found;
}

// Attaches a storage to its manager. Loading by path does not do this, and a workspace's path and
// id list stay NULL without a manager. Objects of other kinds are ignored.
void
lostrave_core_workspace_storage_take_manager (gpointer ws, LostraveWorkspaceManager *manager)
{
  if (LOSTRAVE_IS_WORKSPACE (ws))
    keep_manager (LOSTRAVE_WORKSPACE (ws)->priv, manager);
  else if (LOSTRAVE_IS_WORKSPACE_CONTEXT (ws))
    keep_manager (LOSTRAVE_WORKSPACE_CONTEXT (ws)->priv, manager);
}
