// The copy of the workspace table that each connection keeps, and the
// lookups of workspaces by id, name and path that read only that copy.
#include "lostrave_core_workspace.h"

#include "lostrave_core_query.h"

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (lostrave_workspace_storage_error-quark, lostrave_workspace_storage_error)
// clang-format on

// Integer cells come signed or unsigned depending on the provider.
gboolean
lostrave_core_workspace_value_to_int (const GValue *v, gint64 *out)
{
  if (v == NULL || !G_IS_VALUE (v) || G_VALUE_TYPE (v) == GDA_TYPE_NULL)
    return FALSE;
  GValue n = G_VALUE_INIT;
  g_value_init (&n, G_TYPE_INT64);
  gboolean ok = g_value_type_transformable (G_VALUE_TYPE (v), G_TYPE_INT64) && g_value_transform (v, &n);
  if (ok)
    *out = g_value_get_int64 (&n);
  g_value_unset (&n);
  return ok;
}

namespace {
gboolean
cell_number (const GValue *v, gint64 *out)
{
  return lostrave_core_workspace_value_to_int (v, out);
}

gint64
cell_at (GdaDataModel *model, gint col, gint row)
{
  gint64 n = -1;
  if (!cell_number (gda_data_model_get_value_at (model, col, row, NULL), &n))
    return -1;
  return n;
}
} // namespace

LostraveCoreWorkspacePrivate *
lostrave_core_workspace_private_new (void)
{
  return g_new0 (LostraveCoreWorkspacePrivate, 1);
}

void
lostrave_core_workspace_private_free (LostraveCoreWorkspacePrivate *priv)
{
  if (priv == NULL)
    return;
  g_clear_object (&priv->parent);
  g_clear_object (&priv->context);
  g_clear_object (&priv->manager);
  g_free (priv->path);
  g_free (priv->name);
  priv->id = 0;
  priv->up = 0;
  g_free (priv);
}

gboolean
lostrave_core_workspace_list_all (LostraveConnection *lorq, gboolean check_storage)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  if (lorq->priv->connection == NULL)
    return FALSE;
  if (check_storage && !lostrave_core_table_exists (lorq, "lostrave_workspace"))
    return FALSE;
  gchar *sql
      = g_strdup_printf ("SELECT %s, %s, %s, %s FROM %s", "id", "up", "guid", "name", "lostrave_workspace");
  GError *error = NULL;
  GdaStatement *stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql, NULL, &error);
  GdaDataModel *model = NULL;
  if (stmt != NULL)
    {
      model = gda_connection_statement_execute_select_full (
          lorq->priv->connection, stmt, NULL, GDA_STATEMENT_MODEL_RANDOM_ACCESS, NULL, &error);
      g_object_unref (stmt);
    }
  if (model == NULL)
    {
      g_warning ("Failed to list workspaces: %s",
          error != NULL && error->message != NULL ? error->message : "Unknown reason");
      g_clear_error (&error);
      g_free (sql);
      return FALSE;
    }
  g_free (sql);
  g_clear_object (&lorq->priv->workspace_model);
  lorq->priv->workspace_model = model;
  return TRUE;
}

const GValue *
lostrave_core_workspace_get_value_by_id (LostraveConnection *lorq, guint col, guint id, gint *row)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  GdaDataModel *model = lorq->priv->workspace_model;
  if (model == NULL)
    {
      g_critical ("Failed to get workspace name by itd id. Workspace data model is not set");
      return NULL;
    }
  gint rows = gda_data_model_get_n_rows (model);
  for (gint i = 0; i < rows; i++)
    if (cell_at (model, LOSTRAVE_WS_COL_ID, i) == (gint64) id)
      {
        if (row != NULL)
          *row = i;
        return gda_data_model_get_value_at (model, (gint) col, i, NULL);
      }
  return NULL;
}

gint
lostrave_core_workspace_get_col_id_by_name (
    LostraveConnection *lorq, const gchar *name, guint col, guint parent_id, gint *row)
{
  g_return_val_if_fail (lorq != NULL, -1);
  g_return_val_if_fail (name != NULL, -1);
  if (row != NULL)
    *row = 0;
  GdaDataModel *model = lorq->priv->workspace_model;
  if (model == NULL)
    return -1;
  gint rows = gda_data_model_get_n_rows (model);
  for (gint i = 0; i < rows; i++)
    {
      if (cell_at (model, LOSTRAVE_WS_COL_UP, i) != (gint64) parent_id)
        continue;
      const GValue *n = gda_data_model_get_value_at (model, LOSTRAVE_WS_COL_NAME, i, NULL);
      if (n == NULL || !G_VALUE_HOLDS_STRING (n) || g_strcmp0 (g_value_get_string (n), name) != 0)
        continue;
      if (row != NULL)
        *row = i;
      return (gint) cell_at (model, (gint) col, i);
    }
  return -1;
}

gint
lostrave_core_workspace_get_up_id_by_name (LostraveConnection *lorq, const gchar *name, guint parent_id)
{
  return lostrave_core_workspace_get_col_id_by_name (lorq, name, LOSTRAVE_WS_COL_UP, parent_id, NULL);
}

gint
lostrave_core_workspace_get_id_by_name (LostraveConnection *lorq, const gchar *name)
{
  return lostrave_core_workspace_get_up_id_by_name (lorq, name, 0);
}

GList *
lostrave_core_workspace_get_parent_names (LostraveConnection *lorq, guint id)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  GList *names = NULL;
  // Bounded by the number of rows, so a damaged table with a loop ends.
  gint guard
      = lorq->priv->workspace_model != NULL ? gda_data_model_get_n_rows (lorq->priv->workspace_model) : 0;
  while (id != 0 && guard-- >= 0)
    {
      gint row = -1;
      const GValue *name = lostrave_core_workspace_get_value_by_id (lorq, LOSTRAVE_WS_COL_NAME, id, &row);
      if (name == NULL || !G_VALUE_HOLDS_STRING (name))
        break;
      names = g_list_prepend (names, (gpointer) g_value_get_string (name));
      gint64 up = cell_at (lorq->priv->workspace_model, LOSTRAVE_WS_COL_UP, row);
      id = up > 0 ? (guint) up : 0;
    }
  return names;
}

gint
lostrave_core_workspace_get_id_by_path (
    LostraveConnection *lorq, const gchar *path, gint *row, GError **error)
{
  g_return_val_if_fail (lorq != NULL, -1);
  if (row != NULL)
    *row = 0;
  if (path == NULL || *path == '\0')
    {
      g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_PATH,
          "An empty element found in given path");
      return -1;
    }
  gchar **parts = g_strsplit (path, "/", -1);
  gchar **first = parts[0] != NULL && *parts[0] == '\0' ? parts + 1 : parts;
  gboolean empty = *first == NULL;
  for (gchar **p = first; *p != NULL; p++)
    if (**p == '\0')
      empty = TRUE;
  if (empty)
    {
      g_strfreev (parts);
      g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_PATH,
          "An empty element found in given path");
      return -1;
    }
  gint parent = 0;
  for (gchar **p = first; *p != NULL; p++)
    {
      gint found_row = 0;
      parent = lostrave_core_workspace_get_col_id_by_name (
          lorq, *p, LOSTRAVE_WS_COL_ID, (guint) parent, &found_row);
      if (parent < 0)
        {
          g_strfreev (parts);
          if (row != NULL)
            *row = 0;
          g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_NOT_EXISTS,
              "WorkspaceStorage doesn't exists at given path");
          return -1;
        }
      if (row != NULL)
        *row = found_row;
    }
  g_strfreev (parts);
  g_set_error (error, LOSTRAVE_WORKSPACE_STORAGE_ERROR, LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS,
      "Given path '%s' already exists.", path);
  return parent;
}

GList *
lostrave_core_workspace_get_context_ids (LostraveConnection *lorq, guint id)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (id != 0, NULL);
  GValue *own = g_new0 (GValue, 1);
  g_value_init (own, G_TYPE_UINT);
  g_value_set_uint (own, id);
  GList *ids = g_list_append (NULL, own);
  gint guard
      = lorq->priv->workspace_model != NULL ? gda_data_model_get_n_rows (lorq->priv->workspace_model) : 0;
  guint current = id;
  while (guard-- > 0)
    {
      const GValue *up = lostrave_core_workspace_get_value_by_id (lorq, LOSTRAVE_WS_COL_UP, current, NULL);
      gint64 parent = 0;
      if (!cell_number (up, &parent) || parent <= 0)
        break;
      gint row = -1;
      const GValue *parent_id
          = lostrave_core_workspace_get_value_by_id (lorq, LOSTRAVE_WS_COL_ID, (guint) parent, &row);
      if (parent_id == NULL)
        break;
      ids = g_list_append (ids, (gpointer) parent_id);
      current = (guint) parent;
    }
  return ids;
}
