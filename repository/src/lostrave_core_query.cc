// The SQL layer: statements, single values and object records.  Values are
// always bound as statement parameters; logged statements show the
// parameter names, never the values bound to them.
#include "lostrave_core_query.h"
#include "lostrave_core_workspace.h"

#include <string.h>

namespace {
const gchar *
detail (GError *error, const gchar *fallback)
{
  return error != NULL && error->message != NULL ? error->message : fallback;
}

// The statement with its parameters shown by name.
gchar *
render (GdaStatement *stmt, LostraveConnection *lorq)
{
  return gda_statement_to_sql_extended (
      stmt, lorq->priv->connection, NULL, GDA_STATEMENT_SQL_PARAMS_SHORT, NULL, NULL);
}

void
log_statement (LostraveConnection *lorq, const gchar *prefix, GdaStatement *stmt)
{
  if (!lorq->priv->debug)
    return;
  gchar *sql = render (stmt, lorq);
  g_debug ("%s%s", prefix, sql != NULL ? sql : "");
  g_free (sql);
}

const gchar *
type_name_for_update (const GValue *v)
{
  GType t = G_TYPE_FUNDAMENTAL (G_VALUE_TYPE (v));
  switch (t)
    {
    case G_TYPE_BOOLEAN:
      return "gboolean";
    case G_TYPE_INT:
      return "gint";
    case G_TYPE_UINT:
      return "guint";
    case G_TYPE_FLOAT:
    case G_TYPE_DOUBLE:
      return "gfloat";
    case G_TYPE_STRING:
      return "gchararray";
    case G_TYPE_BOXED:
      if (G_VALUE_TYPE (v) == GDA_TYPE_TIMESTAMP)
        return "timestamp";
      g_warning ("_add_value_type_update: unhandled boxed value type (%s)", G_VALUE_TYPE_NAME (v));
      return "invalid";
    case G_TYPE_OBJECT:
      return "invalid";
    default:
      g_warning ("_add_value_type_update: unhandled value type (%s)", G_VALUE_TYPE_NAME (v));
      return "invalid";
    }
}

const gchar *
type_name_for_model (const GValue *v)
{
  GType t = G_TYPE_FUNDAMENTAL (G_VALUE_TYPE (v));
  switch (t)
    {
    case G_TYPE_BOOLEAN:
      return "gboolean";
    case G_TYPE_INT:
      return "gint";
    case G_TYPE_UINT:
      return "guint";
    case G_TYPE_STRING:
      return "gchararray";
    case G_TYPE_BOXED:
      if (G_VALUE_TYPE (v) == GDA_TYPE_TIMESTAMP)
        return "timestamp";
      g_warning ("_add_value_type: unhandled boxed value type (%s)", G_VALUE_TYPE_NAME (v));
      return "invalid";
    default:
      g_warning ("_add_value_type: unhandled value type (%s)", G_VALUE_TYPE_NAME (v));
      return "invalid";
    }
}

// Binds the current value of one property to the holder of its column.
void
bind_property (GdaSet *set, GObject *object, gpointer klass, GParamSpec *spec)
{
  const gchar *column = lostrave_core_class_get_property_colname (klass, spec->name);
  if (column == NULL)
    return;
  GdaHolder *holder = gda_set_get_holder (set, column);
  if (holder == NULL)
    return;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, spec->value_type);
  lostrave_core_object_read_property (object, spec->name, &v);
  GValue bound = G_VALUE_INIT;
  GType fundamental = G_TYPE_FUNDAMENTAL (spec->value_type);
  switch (fundamental)
    {
    case G_TYPE_BOOLEAN:
    case G_TYPE_INT:
    case G_TYPE_UINT:
      g_value_init (&bound, spec->value_type == LOSTRAVE_TYPE_GUID ? G_TYPE_STRING : spec->value_type);
      g_value_copy (&v, &bound);
      break;
    case G_TYPE_FLOAT:
      g_value_init (&bound, G_TYPE_DOUBLE);
      g_value_set_double (&bound, g_value_get_float (&v));
      break;
    case G_TYPE_STRING:
      g_value_init (&bound, G_TYPE_STRING);
      g_value_set_string (&bound, g_value_get_string (&v) != NULL ? g_value_get_string (&v) : "");
      break;
    case G_TYPE_BOXED:
      if (spec->value_type == LOSTRAVE_TYPE_TIMESTAMP)
        {
          g_value_init (&bound, G_TYPE_STRING);
          // Times are kept in UTC: a time with a zone offset is moved to UTC
          // first, so that neither the cut below nor the minutes of the
          // offset's text change the instant.
          gchar *text = lostrave_core_timestamp_get_utc_string ((LostraveTimestamp *) g_value_get_boxed (&v));
          // MySQL datetime columns refuse a zone suffix.
          LostraveConnection *lorq
              = LOSTRAVE_IS_DBOBJECT (object) ? LOSTRAVE_DBOBJECT (object)->dbpriv->lorq : NULL;
          if (text != NULL && lorq != NULL && lorq->priv->config != NULL
              && lorq->priv->config->priv->db_type_id == LOSTRAVE_DB_TYPE_MYSQL && strlen (text) > 19)
            text[19] = '\0';
          g_value_take_string (&bound, text);
        }
      break;
    default:
      if (spec->value_type == LOSTRAVE_TYPE_LONGTEXT)
        {
          g_value_init (&bound, G_TYPE_STRING);
          g_value_transform (&v, &bound);
          if (g_value_get_string (&bound) == NULL)
            g_value_set_string (&bound, "");
        }
      else
        g_warning ("Can not add %s parameter to statement. Can not handle %s (%s) type", spec->name,
            g_type_name (spec->value_type), g_type_name (fundamental));
      break;
    }
  if (G_IS_VALUE (&bound))
    {
      gda_holder_set_value (holder, &bound, NULL);
      g_value_unset (&bound);
    }
  g_value_unset (&v);
}

void
bind_record (LostraveDBObject *object, GdaSet *set)
{
  gpointer klass = G_OBJECT_GET_CLASS (object);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  const gchar *primary = attr != NULL && g_strcmp0 (attr->primary, "guid") != 0 ? attr->primary : NULL;
  guint n = 0;
  GParamSpec **specs = lostrave_core_dbobject_class_list_properties (klass, &n);
  for (guint i = 0; i < n && specs != NULL; i++)
    {
      GParamSpec *spec = specs[i];
      if (spec == NULL || (primary != NULL && g_str_equal (spec->name, primary))
          || G_TYPE_FUNDAMENTAL (spec->value_type) == G_TYPE_OBJECT)
        continue;
      bind_property (set, G_OBJECT (object), klass, spec);
    }
  GObject *metadata = object->dbpriv->metadata;
  if (attr == NULL || attr->metadata_class_name == NULL || metadata == NULL)
    return;
  gpointer mk = G_OBJECT_GET_CLASS (metadata);
  guint mn = 0;
  GParamSpec **mspecs = g_object_class_list_properties (G_OBJECT_CLASS (mk), &mn);
  for (guint i = 0; i < mn; i++)
    if (G_TYPE_FUNDAMENTAL (mspecs[i]->value_type) != G_TYPE_OBJECT)
      bind_property (set, metadata, mk, mspecs[i]);
  g_free (mspecs);
}

// Runs a statement whose parameter set was filled; returns the row count.
gint
run_non_select (LostraveConnection *lorq, GdaStatement *stmt, GdaSet *set, GError **error)
{
  return gda_connection_statement_execute_non_select (lorq->priv->connection, stmt, set, NULL, error);
}

gboolean
set_holder (GdaSet *set, const gchar *column, const GValue *value)
{
  GdaHolder *holder = gda_set_get_holder (set, column);
  if (holder == NULL)
    {
      g_warning ("Failed to get holder for %s column", column);
      g_warning ("Failed to set holder's value. %s", "Unknown reason");
      return FALSE;
    }
  GError *error = NULL;
  if (!gda_holder_set_value (holder, value, &error))
    {
      g_warning ("Failed to set holder's value. %s", detail (error, "Unknown reason"));
      g_clear_error (&error);
      return FALSE;
    }
  return TRUE;
}

// UPDATE of chosen columns; the condition is a bound GUID or a text.
gboolean
update_columns (LostraveConnection *lorq, const gchar *table, GSList *cols, GSList *values,
    const gchar *where, const gchar *guid, gboolean empty_strings)
{
  GString *sql = g_string_new ("UPDATE ");
  gchar *qtable = gda_sql_identifier_quote (table, lorq->priv->connection, NULL, FALSE, FALSE);
  g_string_append_printf (sql, "%s SET ", qtable);
  GSList *v = values;
  for (GSList *c = cols; c != NULL; c = c->next, v = v->next)
    {
      const gchar *col = (const gchar *) c->data;
      gchar *qcol = gda_sql_identifier_quote (col, lorq->priv->connection, NULL, FALSE, FALSE);
      g_string_append_printf (sql, "%s%s=##%s::%s", c == cols ? "" : ", ", qcol, col,
          type_name_for_update ((const GValue *) v->data));
      g_free (qcol);
    }
  if (guid != NULL)
    g_string_append_printf (sql, " WHERE %s.guid = ##lorq_guid::string", qtable);
  else
    g_string_append_printf (sql, " WHERE %s", where);
  g_free (qtable);
  GError *error = NULL;
  GdaStatement *stmt
      = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql->str, NULL, &error);
  if (stmt == NULL || error != NULL)
    {
      g_warning ("%s. Failed to create SQL statement for given query %s", detail (error, "Unknown reason"),
          sql->str);
      g_clear_error (&error);
      g_clear_object (&stmt);
      g_string_free (sql, TRUE);
      return FALSE;
    }
  g_string_free (sql, TRUE);
  GdaSet *set = NULL;
  if (!gda_statement_get_parameters (stmt, &set, &error))
    {
      g_warning ("Failed to get query parameters. %s", detail (error, "Unknown reason"));
      g_clear_error (&error);
      g_object_unref (stmt);
      return FALSE;
    }
  gboolean ok = TRUE;
  v = values;
  for (GSList *c = cols; c != NULL && ok; c = c->next, v = v->next)
    {
      GValue *value = (GValue *) v->data;
      if (empty_strings && G_VALUE_HOLDS_STRING (value) && g_value_get_string (value) == NULL)
        g_value_set_string (value, "");
      ok = set_holder (set, (const gchar *) c->data, value);
    }
  if (ok && guid != NULL)
    {
      GValue g = G_VALUE_INIT;
      g_value_init (&g, G_TYPE_STRING);
      g_value_set_string (&g, guid);
      ok = set_holder (set, "lorq_guid", &g);
      g_value_unset (&g);
    }
  if (ok)
    {
      log_statement (lorq, "", stmt);
      gint rows = run_non_select (lorq, stmt, set, &error);
      if (error != NULL)
        g_warning ("Failed to execute statement. %s", error->message);
      g_clear_error (&error);
      ok = rows >= 0;
    }
  g_object_unref (set);
  g_object_unref (stmt);
  return ok;
}

GValue *
first_value (LostraveConnection *lorq, GdaDataModel *model)
{
  if (model == NULL)
    return NULL;
  if (!GDA_IS_DATA_MODEL (model))
    {
      g_warning ("Returned model is not GDA_DATA_MODEL");
      lorq->error_code = LORQ_ERR_INTERNAL;
      lostrave_set_error (lorq, 0, LORQ_ERR_INTERNAL, NULL);
      lostrave_core_connection_emit_error (lorq);
      return NULL;
    }
  const GValue *v = gda_data_model_get_value_at (model, 0, 0, NULL);
  GValue *copy = NULL;
  if (v != NULL && G_VALUE_TYPE (v) == GDA_TYPE_NULL)
    g_warning ("Unexpected NULL type for returned value");
  else if (v != NULL)
    {
      copy = g_new0 (GValue, 1);
      g_value_init (copy, G_VALUE_TYPE (v));
      g_value_copy (v, copy);
    }
  g_object_unref (model);
  return copy;
}

// A SELECT of one column of a table's row, the GUID bound.
GValue *
value_by_guid (
    LostraveConnection *lorq, const gchar *column, const gchar *table, const gchar *guid, gboolean workspace)
{
  GdaConnection *cnc = lorq->priv->connection;
  gchar *qcol = gda_sql_identifier_quote (column, cnc, NULL, FALSE, FALSE);
  gchar *qtable = gda_sql_identifier_quote (table, cnc, NULL, FALSE, FALSE);
  gchar *sql = g_strdup_printf ("SELECT %s FROM %s WHERE guid = ##lorq_guid::string%s", qcol, qtable,
      workspace ? " AND lostrave_ws_id = ##lorq_ws::gint" : "");
  g_free (qcol);
  g_free (qtable);
  GError *error = NULL;
  GdaStatement *stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql, NULL, &error);
  g_free (sql);
  GdaDataModel *model = NULL;
  GdaSet *set = NULL;
  if (stmt != NULL && gda_statement_get_parameters (stmt, &set, &error))
    {
      gda_set_set_holder_value (set, &error, "lorq_guid", guid);
      if (workspace)
        gda_set_set_holder_value (
            set, &error, "lorq_ws", (gint) lostrave_core_workspace_storage_get_id (lorq->priv->workspace));
      model = gda_connection_statement_execute_select (cnc, stmt, set, &error);
    }
  if (error != NULL)
    g_warning ("Model query failed: %s", error->message);
  g_clear_error (&error);
  g_clear_object (&set);
  g_clear_object (&stmt);
  if (model != NULL && gda_data_model_get_n_rows (model) == 0)
    g_clear_object (&model);
  return first_value (lorq, model);
}
} // namespace

GdaSqlParser *
lostrave_core_query_parser (LostraveConnection *lorq)
{
  LostraveConnectionPrivate *priv = lorq->priv;
  if (priv->parser == NULL && priv->connection != NULL)
    {
      priv->parser = gda_connection_create_parser (priv->connection);
      if (priv->parser == NULL)
        priv->parser = gda_sql_parser_new ();
    }
  return priv->parser;
}

gint
lostrave_core_query_execute (LostraveConnection *lorq, const gchar *query, gboolean silent)
{
  g_assert (lorq != NULL);
  g_assert (query != NULL);
  GdaSqlParser *parser = lostrave_core_query_parser (lorq);
  if (lorq->priv->debug)
    g_debug ("query = %s", query);
  GError *error = NULL;
  gint result = 0;
  GdaStatement *stmt = parser != NULL ? gda_sql_parser_parse_string (parser, query, NULL, &error) : NULL;
  if (stmt != NULL)
    {
      result = gda_connection_statement_execute_non_select (lorq->priv->connection, stmt, NULL, NULL, &error);
      g_object_unref (stmt);
    }
  if (!silent && (result == -1 || stmt == NULL))
    g_warning ("Error executing '%s': %s\n", query, detail (error, "No detail"));
  g_clear_error (&error);
  return result;
}

gint
lostrave_core_query_execute_statement (
    LostraveConnection *lorq, const gchar *query, gboolean silent, const gchar *name, ...)
{
  g_return_val_if_fail (lorq != NULL, -1);
  g_return_val_if_fail (query != NULL, -1);
  g_return_val_if_fail (name != NULL, -1);
  GError *error = NULL;
  GdaStatement *stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), query, NULL, &error);
  gint result = 0;
  if (stmt != NULL)
    {
      GdaSet *set = NULL;
      if (!gda_statement_get_parameters (stmt, &set, &error) || set == NULL)
        {
          g_warning ("Error while preparing statement '%s': %s\n", query, detail (error, "No detail"));
          g_clear_error (&error);
          g_object_unref (stmt);
          return -1;
        }
      va_list args;
      va_start (args, name);
      for (const gchar *n = name; n != NULL; n = va_arg (args, const gchar *))
        {
          const gchar *value_arg = va_arg (args, const gchar *);
          GdaHolder *gda_holder = gda_set_get_holder (set, n);
          if (value_arg == NULL || gda_holder == NULL)
            {
              va_end (args);
              g_return_val_if_fail (value_arg != NULL, -1);
              g_return_val_if_fail (gda_holder != NULL, -1);
            }
          GError *set_error = NULL;
          GValue *v = gda_value_new_from_string (value_arg, gda_holder_get_g_type (gda_holder));
          if (v == NULL || !gda_holder_set_value (gda_holder, v, &set_error))
            g_warning ("Failed to set '%s' holder value (%s) ", n, value_arg);
          g_clear_error (&set_error);
          if (v != NULL)
            gda_value_free (v);
        }
      va_end (args);
      log_statement (lorq, "", stmt);
      result = run_non_select (lorq, stmt, set, &error);
      g_object_unref (set);
      g_object_unref (stmt);
    }
  if (!silent && (result == -1 || stmt == NULL))
    g_warning ("Error executing '%s': %s\n", query, detail (error, "No detail"));
  g_clear_error (&error);
  return result;
}

GdaDataModel *
lostrave_core_query_get_model (LostraveConnection *lorq, const gchar *query)
{
  g_assert (lorq != NULL);
  g_return_val_if_fail (query != NULL, NULL);
  GError *error = NULL;
  GdaStatement *stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), query, NULL, &error);
  GdaDataModel *model = NULL;
  if (stmt != NULL)
    {
      model = gda_connection_statement_execute_select (lorq->priv->connection, stmt, NULL, &error);
      g_object_unref (stmt);
    }
  if (lorq->priv->debug)
    g_debug ("Model query = %s", query);
  if (error != NULL)
    g_warning ("Model query failed: %s", detail (error, "No description"));
  g_clear_error (&error);
  if (model != NULL && gda_data_model_get_n_rows (model) == 0)
    g_clear_object (&model);
  return model;
}

GValue *
lostrave_core_query_get_field_value (
    LostraveConnection *lorq, const gchar *field, const gchar *table, const gchar *where)
{
  g_assert (lorq != NULL && field != NULL && table != NULL && where != NULL);
  gchar *sql = g_strdup_printf ("SELECT  %s FROM %s WHERE %s", field, table, where);
  GdaDataModel *model = lostrave_core_query_get_model (lorq, sql);
  g_free (sql);
  return first_value (lorq, model);
}

gboolean
lostrave_core_query_get_object_value (LostraveDBObject *dbobject, const gchar *column, GValue *value)
{
  g_return_val_if_fail (dbobject != NULL, FALSE);
  LostraveConnection *lorq = dbobject->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  const gchar *table = lostrave_core_class_get_table (G_OBJECT_GET_CLASS (dbobject));
  g_return_val_if_fail (table != NULL, FALSE);
  g_return_val_if_fail (column != NULL, FALSE);
  GValue *v
      = value_by_guid (lorq, column, table, dbobject->dbpriv->guid != NULL ? dbobject->dbpriv->guid : "",
          lostrave_connection_is_enabled_workspace (lorq));
  if (v == NULL)
    return FALSE;
  if (G_VALUE_TYPE (v) == G_VALUE_TYPE (value))
    g_value_copy (v, value);
  else
    g_value_transform (v, value);
  g_value_unset (v);
  g_free (v);
  return TRUE;
}

guint
lostrave_core_query_get_id (LostraveConnection *lorq, const gchar *table, const gchar *guid)
{
  g_assert (lorq != NULL && table != NULL && guid != NULL);
  GValue *v = value_by_guid (lorq, "id", table, guid, FALSE);
  if (v == NULL)
    return 0;
  guint id = 0;
  if (G_VALUE_HOLDS_UINT (v))
    id = g_value_get_uint (v);
  else if (G_VALUE_HOLDS_INT (v))
    id = (guint) g_value_get_int (v);
  else
    g_critical ("Expected uint or int type for id field. Report a bug in database!");
  g_value_unset (v);
  g_free (v);
  return id;
}

gchar *
lostrave_core_query_where_guid (const gchar *table, const gchar *guid)
{
  g_assert (guid != NULL);
  GString *s = g_string_new (NULL);
  g_string_append_printf (s, "%s.guid = '", table);
  for (const gchar *p = guid; *p != '\0'; p++)
    {
      if (*p == '\'')
        g_string_append_c (s, '\'');
      g_string_append_c (s, *p);
    }
  g_string_append (s, "' ");
  return g_string_free (s, FALSE);
}

GdaDataModel *
lostrave_core_query_get_dbobject_model (
    LostraveConnection *lorq, gpointer klass, guint n_params, const LostraveCoreQueryCondition *columns)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (GDA_IS_CONNECTION (lorq->priv->connection), NULL);
  g_return_val_if_fail (klass != NULL, NULL);
  LostraveCoreSchemaTypeAttr *type_attr = lostrave_core_class_get_type_attr (klass);
  g_return_val_if_fail (type_attr != NULL && type_attr->sql_select_full != NULL, NULL);
  g_return_val_if_fail (type_attr->table != NULL, NULL);
  GdaConnection *cnc = lorq->priv->connection;
  GString *sql = g_string_new ("SELECT ");
  g_string_append_printf (sql, "%s FROM %s WHERE ", type_attr->sql_select_full, type_attr->table);
  GString *cond = g_string_new (NULL);
  for (guint i = 0; i < n_params; i++)
    {
      gchar *qcol = gda_sql_identifier_quote (columns[i].column, cnc, NULL, FALSE, FALSE);
      g_string_append_printf (cond, "%s %s = ##%s::%s", i == 0 ? "" : " AND ", qcol, columns[i].column,
          type_name_for_model (&columns[i].value));
      g_free (qcol);
    }
  g_string_append_printf (sql, " %s ", cond->str);
  g_string_free (cond, TRUE);
  GError *error = NULL;
  GdaStatement *stmt
      = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql->str, NULL, &error);
  g_string_free (sql, TRUE);
  GdaSet *set = NULL;
  if (stmt == NULL || !gda_statement_get_parameters (stmt, &set, &error))
    {
      g_warning ("Failed to create statement parameters. %s", detail (error, "Unknown reason"));
      g_clear_error (&error);
      g_clear_object (&stmt);
      return NULL;
    }
  for (guint i = 0; i < n_params; i++)
    {
      const GValue *v = &columns[i].value;
      GdaHolder *h = set != NULL ? gda_set_get_holder (set, columns[i].column) : NULL;
      if (h == NULL)
        continue;
      GType f = G_TYPE_FUNDAMENTAL (G_VALUE_TYPE (v));
      if (f == G_TYPE_FLOAT)
        {
          GValue d = G_VALUE_INIT;
          g_value_init (&d, G_TYPE_DOUBLE);
          g_value_set_double (&d, g_value_get_float (v));
          gda_holder_set_value (h, &d, NULL);
          g_value_unset (&d);
        }
      else if (f == G_TYPE_BOOLEAN || f == G_TYPE_INT || f == G_TYPE_UINT || f == G_TYPE_STRING)
        gda_holder_set_value (h, v, NULL);
    }
  log_statement (lorq, "", stmt);
  GdaDataModel *model = gda_connection_statement_execute_select_full (
      cnc, stmt, set, GDA_STATEMENT_MODEL_RANDOM_ACCESS, NULL, &error);
  g_clear_error (&error);
  g_clear_object (&set);
  g_object_unref (stmt);
  return model;
}

gboolean
lostrave_core_query_create_dbobject_record (LostraveDBObject *object)
{
  g_return_val_if_fail (object != NULL, FALSE);
  LostraveConnection *lorq = object->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  gpointer klass = G_OBJECT_GET_CLASS (object);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  GdaStatement *insert = rec->get_statement_insert != NULL ? rec->get_statement_insert (klass, lorq) : NULL;
  g_return_val_if_fail (insert != NULL, FALSE);
  GdaSet *set = rec->get_statement_insert_params (klass, lorq);
  g_return_val_if_fail (set != NULL, FALSE);
  bind_record (object, set);
  log_statement (lorq, "DBObject create: ", insert);
  GError *error = NULL;
  gint rows = run_non_select (lorq, insert, set, &error);
  if (rows == -1)
    {
      g_warning ("Query failed. %s", detail (error, "Unknown reason"));
      g_clear_error (&error);
      return FALSE;
    }
  g_clear_error (&error);
  return TRUE;
}

gint
lostrave_core_query_update_dbobject_record (LostraveDBObject *object, GError **error)
{
  g_return_val_if_fail (object != NULL, 0);
  gpointer klass = G_OBJECT_GET_CLASS (object);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  if (rec == NULL)
    {
      g_set_error (error, lostrave_error_generic (), LORQ_ERR_INTERNAL,
          "Can not find class pointer for %s instance", G_OBJECT_TYPE_NAME (object));
      return -1;
    }
  LostraveConnection *lorq = object->dbpriv->lorq;
  GdaStatement *update = rec->get_statement_update != NULL ? rec->get_statement_update (klass, lorq) : NULL;
  g_return_val_if_fail (update != NULL, 0);
  GdaSet *set = rec->get_statement_update_params (klass, lorq);
  g_return_val_if_fail (set != NULL, 0);
  bind_record (object, set);
  GdaHolder *guid = gda_set_get_holder (set, "guid");
  if (guid != NULL)
    {
      GValue g = G_VALUE_INIT;
      g_value_init (&g, G_TYPE_STRING);
      g_value_set_string (&g, object->dbpriv->guid != NULL ? object->dbpriv->guid : "");
      gda_holder_set_value (guid, &g, NULL);
      g_value_unset (&g);
    }
  log_statement (lorq, "DBObject update: ", update);
  GError *run_error = NULL;
  gint rows = run_non_select (lorq, update, set, &run_error);
  if (rows > 0)
    {
      g_clear_error (&run_error);
      return rows;
    }
  if (rows < 0)
    {
      g_set_error (error, lostrave_error_generic (), LORQ_ERR_INTERNAL, "UPDATE query failed. %s",
          detail (run_error, "Unknown reason"));
      g_clear_error (&run_error);
      return rows;
    }
  g_clear_error (&run_error);
  if (lorq != NULL && lorq->priv->config != NULL
      && lorq->priv->config->priv->db_type_id == LOSTRAVE_DB_TYPE_MYSQL && object->dbpriv->metadata == NULL)
    {
      GValue id = G_VALUE_INIT;
      g_value_init (&id, G_TYPE_UINT);
      gboolean found = lostrave_core_query_get_object_value (object, "id", &id);
      g_value_unset (&id);
      if (found)
        return 1;
    }
  g_set_error_literal (error, lostrave_error_generic (), LORQ_ERR_NOT_EXISTS, "Nothing to update.");
  return 0;
}

gboolean
lostrave_core_query_update_object_fields (LostraveDBObject *object, const gchar *field, ...)
{
  g_return_val_if_fail (object != NULL, FALSE);
  g_return_val_if_fail (field != NULL, FALSE);
  LostraveConnection *lorq = object->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  const gchar *table = lostrave_core_class_get_table (G_OBJECT_GET_CLASS (object));
  g_return_val_if_fail (table != NULL, FALSE);
  GSList *cols = NULL, *values = NULL;
  va_list args;
  va_start (args, field);
  for (const gchar *name = field; name != NULL; name = va_arg (args, const gchar *))
    {
      GValue *value_arg = va_arg (args, GValue *);
      if (value_arg == NULL)
        {
          va_end (args);
          g_slist_free (cols);
          g_slist_free (values);
          g_return_val_if_fail (value_arg != NULL, FALSE);
        }
      cols = g_slist_append (cols, (gpointer) name);
      values = g_slist_append (values, value_arg);
    }
  va_end (args);
  gboolean ok = update_columns (
      lorq, table, cols, values, NULL, object->dbpriv->guid != NULL ? object->dbpriv->guid : "", FALSE);
  g_slist_free (cols);
  g_slist_free (values);
  return ok;
}

gint
lostrave_core_query_insert_records (
    LostraveConnection *lorq, const gchar *table, GSList *cols, GSList *values, gint, const gchar *where)
{
  g_assert (lorq != NULL);
  guint nc = g_slist_length (cols), nv = g_slist_length (values);
  if (nc != nv)
    {
      g_warning ("%d != %d. Expected columns = values", nc, nv);
      return -1;
    }
  g_return_val_if_fail (table != NULL && where != NULL && cols != NULL, 0);
  return update_columns (lorq, table, cols, values, where, NULL, TRUE) ? 1 : 0;
}

gchar *
lostrave_core_query_binary_stringify (GValue *src_value)
{
  g_return_val_if_fail (src_value != NULL, NULL);
  const GdaBinary *bin = NULL;
  if (G_VALUE_TYPE (src_value) == GDA_TYPE_BLOB)
    bin = (const GdaBinary *) gda_value_get_blob (src_value);
  else if (G_VALUE_TYPE (src_value) == GDA_TYPE_BINARY)
    bin = gda_value_get_binary (src_value);
  if (bin != NULL && bin->data != NULL && bin->binary_length != 0)
    return g_strndup ((const gchar *) bin->data, bin->binary_length);
  return g_strdup ("");
}

gchar *
lostrave_core_query_unescape_string (LostraveConnection *, const gchar *str)
{
  if (str == NULL)
    return NULL;
  GString *out = g_string_sized_new (strlen (str));
  for (const gchar *p = str; *p != '\0'; p++)
    {
      if ((p[0] == '\'' && p[1] == '\'') || (p[0] == '\\' && (p[1] == '\\' || p[1] == '\'')))
        {
          g_string_append_c (out, p[1]);
          p++;
          continue;
        }
      g_string_append_c (out, *p);
    }
  return g_string_free (out, FALSE);
}

LostraveDBJoin *
lostrave_core_dbjoin_new (void)
{
  return g_new0 (LostraveDBJoin, 1);
}

void
lostrave_core_dbjoin_free (LostraveDBJoin *mdbj)
{
  g_assert (mdbj != NULL);
  g_free (mdbj->type);
  g_free (mdbj->table);
  g_free (mdbj->tablefield);
  g_free (mdbj->joinfield);
  g_free (mdbj->typefield);
  g_free (mdbj);
}

// Runs SQL with the holders of NAMES set to VALUES (a NULL-terminated
// list); a result model or NULL.
GdaDataModel *
lostrave_core_query_select_bound (
    LostraveConnection *lorq, const gchar *sql, const gchar *const *names, const GValue *const *values)
{
  GdaStatement *stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql, NULL, NULL);
  GdaSet *set = NULL;
  GdaDataModel *model = NULL;
  gboolean ok = stmt != NULL && gda_statement_get_parameters (stmt, &set, NULL) && set != NULL;
  for (guint i = 0; ok && names[i] != NULL; i++)
    {
      GdaHolder *h = gda_set_get_holder (set, names[i]);
      ok = h != NULL && gda_holder_set_value (h, values[i], NULL);
    }
  if (ok)
    model = gda_connection_statement_execute_select_full (
        lorq->priv->connection, stmt, set, GDA_STATEMENT_MODEL_RANDOM_ACCESS, NULL, NULL);
  g_clear_object (&set);
  g_clear_object (&stmt);
  if (model != NULL && gda_data_model_get_n_rows (model) <= 0)
    g_clear_object (&model);
  return model;
}
