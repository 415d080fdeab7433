// The workspace manager: creates, changes and loads workspace storages for
// one connection, and moves or purges the records classes keep in a
// workspace.
#include "lostrave_core_query.h"
#include "lostrave_core_workspace.h"

struct _LostraveWorkspaceManagerPrivate {
  LostraveConnection *lorq;
  /* FALSE for the connection's own manager, which the connection keeps:
     holding the connection too would keep both alive for ever. */
  gboolean owns_connection;
};

namespace {
enum {
  PROP_0,
  PROP_CONNECTION
};

gpointer parent_class = NULL;

void
set_connection (LostraveWorkspaceManager *self, LostraveConnection *lorq, gboolean owns)
{
  LostraveWorkspaceManagerPrivate *priv = self->priv;
  if (priv->lorq != NULL)
    {
      if (priv->owns_connection)
        g_object_unref (priv->lorq);
      else
        lostrave_core_connection_forget (priv->lorq, &priv->lorq);
      priv->lorq = NULL;
    }
  priv->owns_connection = owns;
  priv->lorq = lorq;
  if (lorq == NULL)
    return;
  if (owns)
    g_object_ref (lorq);
  else
    lostrave_core_connection_hold (lorq, &priv->lorq);
}

void
manager_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  if (id != PROP_CONNECTION)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  GObject *lorq = (GObject *) g_value_get_object (value);
  if (lorq != NULL)
    set_connection (LOSTRAVE_WORKSPACE_MANAGER (object), LOSTRAVE_CONNECTION (lorq), TRUE);
}

void
manager_dispose (GObject *object)
{
  set_connection (LOSTRAVE_WORKSPACE_MANAGER (object), NULL, TRUE);
  G_OBJECT_CLASS (parent_class)->dispose (object);
}

void
manager_finalize (GObject *object)
{
  g_free (LOSTRAVE_WORKSPACE_MANAGER (object)->priv);
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

void
manager_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = manager_set_property;
  oc->dispose = manager_dispose;
  oc->finalize = manager_finalize;
  g_object_class_install_property (oc, PROP_CONNECTION,
      g_param_spec_object ("connection", "LostraveConnection",
          "Pointer to a connection, WorkspaceManager has been initialized for", LOSTRAVE_TYPE_CONNECTION,
          (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY)));
}

void
manager_instance_init (GTypeInstance *instance, gpointer)
{
  LOSTRAVE_WORKSPACE_MANAGER (instance)->priv = g_new0 (LostraveWorkspaceManagerPrivate, 1);
}

LostraveWorkspaceStoragePrivate *
ops_of (LostraveWorkspaceStorage *ws)
{
  LostraveWorkspaceStoragePrivate *ops = lostrave_core_workspace_storage_ops (ws);
  g_return_val_if_fail (ops != NULL, NULL);
  return ops;
}

// The table of the registered class NAME, or NULL with ERROR set.
const gchar *
content_table (LostraveConnection *lorq, const gchar *name, GError **error)
{
  GType type = g_type_from_name (name);
  if (type == 0 || !g_type_is_a (type, LOSTRAVE_TYPE_DBOBJECT))
    {
      g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INVALID_NAME,
          "'%s' is not registered in GType system", name);
      lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INVALID_NAME,
          "'%s' is not registered in GType system", name);
      return NULL;
    }
  gpointer klass = g_type_class_ref (type);
  const gchar *table = lostrave_core_class_get_table (klass);
  g_type_class_unref (klass);
  if (table == NULL)
    {
      g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_NO_STORAGE, "No table defined for '%s'", name);
      lostrave_set_error (
          lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_NO_STORAGE, "No table defined for '%s'", name);
    }
  return table;
}

gchar *
quote_table (LostraveConnection *lorq, const gchar *table)
{
  return gda_sql_identifier_quote (table, lorq->priv->connection, NULL, FALSE, FALSE);
}

// Runs (and frees) a content statement whose only text from outside is
// the class's table, quoted as an identifier; the ids are numbers.
gboolean
run_content_statement (LostraveConnection *lorq, gchar *sql, GError **error)
{
  gint rows = lostrave_core_query_execute (lorq, sql, FALSE);
  g_free (sql);
  if (rows >= 0)
    return TRUE;
  g_set_error_literal (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, " ");
  return FALSE;
}
} // namespace

GType
lostrave_workspace_manager_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveWorkspaceManagerClass), NULL, NULL, manager_class_init, NULL,
        NULL, sizeof (LostraveWorkspaceManager), 0, manager_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveWorkspaceManager", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

LostraveWorkspaceManager *
lostrave_workspace_manager_new (LostraveConnection *lorq)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  return LOSTRAVE_WORKSPACE_MANAGER (
      g_object_new (LOSTRAVE_TYPE_WORKSPACE_MANAGER, "connection", lorq, NULL));
}

LostraveWorkspaceManager *
lostrave_core_workspace_manager_new_for_connection (LostraveConnection *lorq)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  auto *self = LOSTRAVE_WORKSPACE_MANAGER (g_object_new (LOSTRAVE_TYPE_WORKSPACE_MANAGER, NULL));
  set_connection (self, lorq, FALSE);
  return self;
}

LostraveConnection *
lostrave_core_workspace_manager_get_connection (LostraveWorkspaceManager *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->lorq;
}

gboolean
lostrave_workspace_manager_create_workspace (
    LostraveWorkspaceManager *self, LostraveWorkspaceStorage *ws, const gchar *path, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (ws != NULL, FALSE);
  g_return_val_if_fail (self->priv->lorq != NULL, FALSE);
  LostraveWorkspaceStoragePrivate *ops = ops_of (ws);
  if (ops == NULL)
    return FALSE;
  if (!ops->create (self, ws, path, error))
    return FALSE;
  lostrave_core_workspace_storage_take_manager (ws, self);
  lostrave_core_workspace_list_all (self->priv->lorq, FALSE);
  return TRUE;
}

gboolean
lostrave_workspace_manager_update_workspace (
    LostraveWorkspaceManager *self, LostraveWorkspaceStorage *ws, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (ws != NULL, FALSE);
  g_return_val_if_fail (self->priv->lorq != NULL, FALSE);
  LostraveWorkspaceStoragePrivate *ops = ops_of (ws);
  return ops != NULL && ops->update (self, ws, error);
}

gboolean
lostrave_workspace_manager_purge_workspace (
    LostraveWorkspaceManager *self, LostraveWorkspaceStorage *ws, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (ws != NULL, FALSE);
  g_return_val_if_fail (self->priv->lorq != NULL, FALSE);
  LostraveWorkspaceStoragePrivate *ops = ops_of (ws);
  return ops != NULL && ops->purge (self, ws, error);
}

gboolean
lostrave_workspace_manager_path_exists (LostraveWorkspaceManager *self, const gchar *path)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (path != NULL, FALSE);
  g_return_val_if_fail (self->priv->lorq != NULL, FALSE);
  return lostrave_core_workspace_get_id_by_path (self->priv->lorq, path, NULL, NULL) > 0;
}

gboolean
lostrave_workspace_manager_get_workspace_by_path (
    LostraveWorkspaceManager *self, LostraveWorkspaceStorage *ws, const gchar *path, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (ws != NULL, FALSE);
  g_return_val_if_fail (path != NULL, FALSE);
  g_return_val_if_fail (self->priv->lorq != NULL, FALSE);
  LostraveWorkspaceStoragePrivate *ops = ops_of (ws);
  if (ops == NULL || !ops->get_by_path (self, ws, path, error))
    return FALSE;
  lostrave_core_workspace_storage_take_manager (ws, self);
  return TRUE;
}

gboolean
lostrave_workspace_manager_purge_content (
    LostraveWorkspaceManager *self, const gchar *type, LostraveWorkspaceStorage *ws, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (type != NULL, FALSE);
  g_return_val_if_fail (ws != NULL, FALSE);
  LostraveConnection *lorq = self->priv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  const gchar *table = content_table (lorq, type, error);
  if (table == NULL)
    return FALSE;
  gchar *quoted = quote_table (lorq, table);
  gchar *sql = g_strdup_printf (
      "DELETE FROM %s WHERE lostrave_ws_id = %u", quoted, lostrave_core_workspace_storage_get_id (ws));
  g_free (quoted);
  return run_content_statement (lorq, sql, error);
}

gboolean
lostrave_workspace_manager_move_content (LostraveWorkspaceManager *self, const gchar *type,
    LostraveWorkspaceStorage *src, LostraveWorkspaceStorage *dest, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (type != NULL, FALSE);
  g_return_val_if_fail (src != NULL, FALSE);
  g_return_val_if_fail (dest != NULL, FALSE);
  LostraveConnection *lorq = self->priv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  const gchar *table = content_table (lorq, type, error);
  if (table == NULL)
    return FALSE;
  gchar *quoted = quote_table (lorq, table);
  gchar *sql = g_strdup_printf ("UPDATE %s SET lostrave_ws_id = %u WHERE lostrave_ws_id = %u", quoted,
      lostrave_core_workspace_storage_get_id (dest), lostrave_core_workspace_storage_get_id (src));
  g_free (quoted);
  return run_content_statement (lorq, sql, error);
}
