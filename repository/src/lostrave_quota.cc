// Quota: the repository-wide and per-class size limits and the record
// counts kept in the "quota" table.  Class names are bound parameters.
#include <xevostra/lostrave_quota.h>

#include "lostrave_core_query.h"
#include "lostrave_private.h"

namespace {
LostraveConnection *
connection_of (LostraveObject *object)
{
  return LOSTRAVE_DBOBJECT (object)->dbpriv->lorq;
}

bool
enabled (LostraveConnection *lorq)
{
  return lorq != NULL && lostrave_connection_is_enabled_quota (lorq);
}

bool
has_metadata_class (LostraveObject *object)
{
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (G_OBJECT_GET_CLASS (object));
  return attr != NULL && attr->metadata_class_name != NULL;
}

guint
as_uint (const GValue *v)
{
  if (v == NULL)
    return 0;
  if (G_VALUE_HOLDS_UINT (v))
    return g_value_get_uint (v);
  if (G_VALUE_HOLDS_INT (v))
    return (guint) g_value_get_int (v);
  if (G_VALUE_HOLDS_CHAR (v))
    return (guint) g_value_get_schar (v);
  if (G_VALUE_HOLDS_INT64 (v))
    return (guint) g_value_get_int64 (v);
  if (G_VALUE_HOLDS_UINT64 (v))
    return (guint) g_value_get_uint64 (v);
  return 0;
}

// The limit and use of the first row of SQL (bound class name TYPENAME
// when given); FALSE when there is no row.
gboolean
limit_row (LostraveConnection *lorq, const gchar *sql, const gchar *type_name, guint *limit, guint *used)
{
  GError *error = NULL;
  GdaStatement *stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql, NULL, &error);
  GdaSet *set = NULL;
  GdaDataModel *model = NULL;
  if (stmt != NULL && gda_statement_get_parameters (stmt, &set, &error))
    {
      if (set != NULL && type_name != NULL)
        gda_set_set_holder_value (set, &error, "typename", type_name);
      model = gda_connection_statement_execute_select (lorq->priv->connection, stmt, set, &error);
    }
  g_clear_error (&error);
  if (set != NULL)
    g_object_unref (set);
  if (stmt != NULL)
    g_object_unref (stmt);
  if (model == NULL)
    return FALSE;
  gboolean found = gda_data_model_get_n_rows (model) > 0;
  if (found)
    {
      *limit = as_uint (gda_data_model_get_value_at (model, 0, 0, NULL));
      *used = as_uint (gda_data_model_get_value_at (model, 1, 0, NULL));
    }
  g_object_unref (model);
  return found;
}

void
report_quota (LostraveConnection *lorq)
{
  lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_QUOTA, NULL);
  lostrave_core_connection_emit_error (lorq);
}

void
run_silently (LostraveConnection *lorq, const gchar *sql, const gchar *type_name)
{
  lostrave_core_query_execute_statement (lorq, sql, TRUE, "typename", type_name, NULL);
}

guint
metadata_size (LostraveObject *object)
{
  GObject *md = LOSTRAVE_DBOBJECT (object)->dbpriv->metadata;
  if (md == NULL || g_object_class_find_property (G_OBJECT_GET_CLASS (md), "size") == NULL)
    return 0;
  guint size = 0;
  g_object_get (md, "size", &size, NULL);
  return size;
}
} // namespace

gboolean
lostrave_quota_size_is_reached (LostraveObject *object, gint size)
{
  g_assert (object != NULL);
  LostraveConnection *lorq = connection_of (object);
  if (!enabled (lorq))
    return FALSE;
  guint limit = 0, used = 0;
  if (!limit_row (lorq, "SELECT limit_sg_size, sg_size FROM quota WHERE typename = '' AND limit_sg_size > 0 ",
          NULL, &limit, &used))
    return FALSE;
  bool reached = limit != 0 && (gint64) limit < (gint64) size + used;
  if (!reached)
    {
      if (!limit_row (lorq,
              "SELECT limit_type_size, type_size FROM quota "
              "WHERE typename = ##typename::string AND limit_type_size > 0 ",
              G_OBJECT_TYPE_NAME (object), &limit, &used))
        return FALSE;
      reached = limit != 0 && (gint64) limit < (gint64) size + used;
    }
  if (!reached)
    return FALSE;
  lorq->error_code = LORQ_ERR_QUOTA;
  report_quota (lorq);
  return TRUE;
}

guint
lostrave_quota_get_object_size (LostraveObject *object)
{
  g_assert (object != NULL);
  LostraveConnection *lorq = connection_of (object);
  if (!enabled (lorq) || !has_metadata_class (object))
    return 0;
  const gchar *table = lostrave_core_class_get_table (G_OBJECT_GET_CLASS (object));
  const gchar *guid = LOSTRAVE_DBOBJECT (object)->dbpriv->guid;
  if (table == NULL || guid == NULL)
    return 0;
  // The GUID is bound by the SQL layer, never spliced.
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_UINT);
  guint size = 0;
  if (lostrave_core_query_get_object_value (LOSTRAVE_DBOBJECT (object), "metadata_size", &v))
    size = g_value_get_uint (&v);
  g_value_unset (&v);
  return size;
}

gboolean
lostrave_quota_create (LostraveObject *object)
{
  g_assert (object != NULL);
  LostraveConnection *lorq = connection_of (object);
  if (!enabled (lorq) || LOSTRAVE_DBOBJECT (object)->dbpriv->metadata == NULL)
    return TRUE;
  if (lostrave_quota_size_is_reached (object, (gint) metadata_size (object)))
    {
      report_quota (lorq);
      return FALSE;
    }
  run_silently (lorq, "UPDATE quota SET type_records=type_records+1 WHERE typename=##typename::string ",
      G_OBJECT_TYPE_NAME (object));
  return TRUE;
}

gboolean
lostrave_quota_update (LostraveObject *object, guint size)
{
  g_assert (object != NULL);
  LostraveConnection *lorq = connection_of (object);
  g_assert (lorq != NULL);
  if (!enabled (lorq) || LOSTRAVE_DBOBJECT (object)->dbpriv->metadata == NULL)
    return TRUE;
  guint now = metadata_size (object);
  if (now == 0)
    return TRUE;
  gint diff = (gint) now - (gint) size;
  if (lostrave_quota_size_is_reached (object, diff))
    {
      report_quota (lorq);
      return FALSE;
    }
  if (diff == 0)
    return TRUE;
  gchar *sql
      = g_strdup_printf ("UPDATE quota SET type_size=type_size+%d WHERE typename=##typename::string ", diff);
  run_silently (lorq, sql, G_OBJECT_TYPE_NAME (object));
  g_free (sql);
  return TRUE;
}

void
lostrave_quota_remove (LostraveObject *object, guint size)
{
  g_assert (object != NULL);
  LostraveConnection *lorq = connection_of (object);
  if (!enabled (lorq) || !has_metadata_class (object))
    return;
  run_silently (lorq,
      "UPDATE quota SET type_records=type_records-1 WHERE typename=##typename::string AND type_records>0",
      G_OBJECT_TYPE_NAME (object));
  gchar *sql = g_strdup_printf (
      "UPDATE quota SET type_size=type_size-%u WHERE typename=##typename::string AND type_size>0", size);
  run_silently (lorq, sql, G_OBJECT_TYPE_NAME (object));
  g_free (sql);
}
