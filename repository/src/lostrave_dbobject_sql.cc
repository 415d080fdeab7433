// Prepared INSERT, UPDATE and soft-delete statements of stored classes,
// and the select list of schema classes.
#include "lostrave_core_dbobject.h"

namespace {
const char *const WS_OID = "lostrave_ws_oid_id";
const char *const WS_ID = "lostrave_ws_id";

enum class Kind {
  INSERT,
  UPDATE,
  DELETE
};

const gchar *
param_type (GParamSpec *spec)
{
  if (spec->value_type == LOSTRAVE_TYPE_TIMESTAMP)
    return "string";
  // Floats are bound as doubles.
  if (spec->value_type == G_TYPE_FLOAT)
    return "gdouble";
  return g_type_name (spec->value_type);
}

struct Column {
  const gchar *column;
  const gchar *type;
};

// The class's properties without its primary one, with their columns.
GArray *
property_columns (gpointer klass, LostraveCoreSchemaTypeAttr *attr)
{
  GArray *cols = g_array_new (FALSE, FALSE, sizeof (Column));
  guint n = 0;
  GParamSpec **specs = lostrave_core_dbobject_class_list_properties (klass, &n);
  for (guint i = 0; i < n && specs != NULL; i++)
    {
      GParamSpec *spec = specs[i];
      // The primary id is made by the database; a class keyed by its GUID
      // writes the GUID like any other column.
      if (spec == NULL
          || (attr->primary != NULL && g_str_equal (spec->name, attr->primary)
              && !g_str_equal (attr->primary, "guid")))
        continue;
      const gchar *col = lostrave_core_class_get_property_colname (klass, spec->name);
      if (col == NULL)
        continue;
      Column c = { col, param_type (spec) };
      g_array_append_val (cols, c);
    }
  return cols;
}

GArray *
metadata_columns (LostraveCoreSchemaTypeAttr *attr)
{
  GArray *cols = g_array_new (FALSE, FALSE, sizeof (Column));
  GType mt = attr->metadata_class_name != NULL ? g_type_from_name (attr->metadata_class_name) : 0;
  gpointer mk = mt != 0 ? g_type_class_peek (mt) : NULL;
  if (mk == NULL || !LOSTRAVE_IS_DBOBJECT_CLASS (mk))
    return cols;
  LostraveCoreSchemaTypeAttr *mattr = lostrave_core_class_get_type_attr (mk);
  if (mattr == NULL)
    return cols;
  for (GSList *l = mattr->_properties_list; l != NULL; l = l->next)
    {
      const gchar *name = (const gchar *) l->data;
      const gchar *col = lostrave_core_class_get_property_colname (mk, name);
      GParamSpec *spec = g_object_class_find_property (G_OBJECT_CLASS (mk), name);
      if (col == NULL || spec == NULL)
        continue;
      Column c = { col, param_type (spec) };
      g_array_append_val (cols, c);
    }
  return cols;
}

gchar *
build_text (gpointer klass, Kind kind, bool ws)
{
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  g_return_val_if_fail (attr != NULL, NULL);
  const gchar *table = attr->table;
  g_return_val_if_fail (table != NULL, NULL);
  GArray *props = property_columns (klass, attr);
  GArray *meta = metadata_columns (attr);
  GString *sql = g_string_new (NULL);
  const char *condition_ws = " WHERE guid=##guid::string  AND lostrave_ws_id=##lostrave_ws_id::guint";
  const char *condition = " WHERE guid=##guid::string ";
  if (kind == Kind::INSERT)
    {
      GString *cols = g_string_new (NULL), *vals = g_string_new (NULL);
      for (guint i = 0; i < props->len; i++)
        {
          Column &c = g_array_index (props, Column, i);
          g_string_append_printf (cols, "%s%s", i > 0 ? ", " : "", c.column);
          g_string_append_printf (vals, "%s##%s::%s", i > 0 ? ", " : "", c.column, c.type);
        }
      if (ws)
        {
          g_string_append_printf (cols, ", %s, %s", WS_OID, WS_ID);
          g_string_append_printf (vals, ", ##%s::guint, ##%s::guint", WS_OID, WS_ID);
        }
      for (guint i = 0; i < meta->len; i++)
        {
          Column &c = g_array_index (meta, Column, i);
          g_string_append_printf (cols, ", %s", c.column);
          g_string_append_printf (vals, ", ##%s::%s", c.column, c.type);
        }
      g_string_append_printf (sql, "INSERT INTO %s (%s) VALUES (%s)", table, cols->str, vals->str);
      g_string_free (cols, TRUE);
      g_string_free (vals, TRUE);
    }
  else if (kind == Kind::UPDATE)
    {
      g_string_append_printf (sql, "UPDATE %s SET ", table);
      for (guint i = 0; i < props->len; i++)
        {
          Column &c = g_array_index (props, Column, i);
          g_string_append_printf (sql, "%s%s=##%s::%s", i > 0 ? ", " : " ", c.column, c.column, c.type);
        }
      if (ws)
        g_string_append_printf (sql, ",%s=##%s::guint, %s=##%s::guint", WS_OID, WS_OID, WS_ID, WS_ID);
      for (guint i = 0; i < meta->len; i++)
        {
          Column &c = g_array_index (meta, Column, i);
          g_string_append_printf (sql, ", %s=##%s::%s", c.column, c.column, c.type);
        }
      g_string_append (sql, ws ? condition_ws : condition);
    }
  else
    {
      g_string_append_printf (sql, "UPDATE %s SET ", table);
      if (attr->metadata_class_name != NULL)
        g_string_append (sql, "metadata_revisor=##metadata_revisor::string, "
                              "metadata_revised=##metadata_revised::string, "
                              "metadata_revision=##metadata_revision::guint, "
                              "metadata_deleted=##metadata_deleted::guint ");
      else
        {
          const gchar *deleted = lostrave_core_object_get_deleted_field (klass);
          if (deleted == NULL)
            {
              g_array_free (props, TRUE);
              g_array_free (meta, TRUE);
              g_string_free (sql, TRUE);
              return NULL;
            }
          g_string_append_printf (sql, "%s=##%s::guint ", deleted, deleted);
        }
      g_string_append (sql, ws ? condition_ws : condition);
    }
  g_array_free (props, TRUE);
  g_array_free (meta, TRUE);
  return g_string_free (sql, FALSE);
}

struct Slot {
  GdaStatement **statement;
  GdaSet **set;
};

Slot
slot_for (LostraveCoreDBObjectPrivate *rec, Kind kind, bool ws)
{
  switch (kind)
    {
    case Kind::INSERT:
      return ws ? Slot{ &rec->statement_insert_ws, &rec->set_insert_ws }
                : Slot{ &rec->statement_insert, &rec->set_insert };
    case Kind::UPDATE:
      return ws ? Slot{ &rec->statement_update_ws, &rec->set_update_ws }
                : Slot{ &rec->statement_update, &rec->set_update };
    default:
      return ws ? Slot{ &rec->statement_delete_ws, &rec->set_delete_ws }
                : Slot{ &rec->statement_delete, &rec->set_delete };
    }
}

bool
use_workspace (LostraveCoreDBObjectPrivate *rec, LostraveConnection *lorq)
{
  return rec->uses_workspace && lorq != NULL && lostrave_connection_is_enabled_workspace (lorq);
}

GdaStatement *
get_statement (gpointer klass, LostraveConnection *lorq, Kind kind)
{
  g_return_val_if_fail (klass != NULL, NULL);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  bool ws = use_workspace (rec, lorq);
  Slot slot = slot_for (rec, kind, ws);
  if (*slot.statement != NULL)
    return *slot.statement;
  const gchar *name = G_OBJECT_CLASS_NAME (klass);
  gchar *text = build_text (klass, kind, ws);
  if (text == NULL)
    return NULL;
  static const char *const parse_messages[] = { "Couldn't create %s class prepared statement. %s",
    "Couldn't create %s class UPDATE prepared statement. %s",
    "Couldn't create %s class DELETE(UPDATE) prepared statement. %s" };
  static const char *const set_messages[]
      = { "Failed to create GdaSet for %s class. %s", "Failed to create UPDATE GdaSet for %s class. %s",
          "Failed to create DELETE(UPDATE) GdaSet for %s class. %s" };
  int k = (int) kind;
  GdaSqlParser *parser = gda_sql_parser_new ();
  GError *error = NULL;
  GdaStatement *stmt = gda_sql_parser_parse_string (parser, text, NULL, &error);
  g_object_unref (parser);
  g_free (text);
  if (stmt == NULL)
    {
      g_critical (parse_messages[k], name, error != NULL ? error->message : "Unknown reason");
      g_clear_error (&error);
      return NULL;
    }
  GdaSet *set = NULL;
  if (!gda_statement_get_parameters (stmt, &set, &error) || set == NULL)
    {
      g_critical (set_messages[k], name, error != NULL ? error->message : "Unknown reason");
      g_clear_error (&error);
      g_object_unref (stmt);
      return NULL;
    }
  *slot.statement = stmt;
  *slot.set = set;
  return stmt;
}

GdaSet *
get_params (gpointer klass, LostraveConnection *lorq, Kind kind)
{
  g_return_val_if_fail (klass != NULL, NULL);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  GdaStatement *(*getter) (gpointer, LostraveConnection *) = kind == Kind::INSERT ? rec->get_statement_insert
                                                             : kind == Kind::UPDATE
                                                                 ? rec->get_statement_update
                                                                 : rec->get_statement_delete;
  static const char *const messages[]
      = { "Failed to get UPDATE GdaStatement and GdaSet (%s)", "Failed to get GdaStatement and GdaSet (%s)",
          "Failed to get DELETE(UPDATE) GdaStatement and GdaSet (%s)" };
  if (getter == NULL || getter (klass, lorq) == NULL)
    {
      g_critical (messages[(int) kind], G_OBJECT_CLASS_NAME (klass));
      return NULL;
    }
  return *slot_for (rec, kind, use_workspace (rec, lorq)).set;
}

GdaStatement *
insert_statement (gpointer k, LostraveConnection *c)
{
  return get_statement (k, c, Kind::INSERT);
}
GdaStatement *
update_statement (gpointer k, LostraveConnection *c)
{
  return get_statement (k, c, Kind::UPDATE);
}
GdaStatement *
delete_statement (gpointer k, LostraveConnection *c)
{
  return get_statement (k, c, Kind::DELETE);
}
GdaSet *
insert_params (gpointer k, LostraveConnection *c)
{
  return get_params (k, c, Kind::INSERT);
}
GdaSet *
update_params (gpointer k, LostraveConnection *c)
{
  return get_params (k, c, Kind::UPDATE);
}
GdaSet *
delete_params (gpointer k, LostraveConnection *c)
{
  return get_params (k, c, Kind::DELETE);
}

gchar *
quote (const gchar *id, LostraveConnection *lorq)
{
  GdaConnection *cnc = lorq != NULL ? lorq->priv->connection : NULL;
  return gda_sql_identifier_quote (id, cnc, NULL, FALSE, FALSE);
}
void
append_field (GdaSqlStatementSelect *select, gchar *name, gchar *expression)
{
  GdaSqlSelectField *field = gda_sql_select_field_new (GDA_SQL_ANY_PART (select));
  field->as = name;
  field->expr = gda_sql_expr_new (GDA_SQL_ANY_PART (field));
  GValue *v = gda_value_new (G_TYPE_STRING);
  g_value_take_string (v, expression);
  field->expr->value = v;
  select->expr_list = g_slist_append (select->expr_list, field);
}
} // namespace

void
_add_fields_to_select_statement (
    gpointer klass, LostraveConnection *lorq, GdaSqlStatementSelect *select, const gchar *table_alias)
{
  g_return_if_fail (klass != NULL);
  g_return_if_fail (select != NULL);
  guint n = 0;
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_CLASS (klass), &n);
  for (guint i = 0; i < n; i++)
    {
      GParamSpec *spec = specs[i];
      const gchar *table = lostrave_core_class_get_property_table (klass, spec->name);
      const gchar *column = lostrave_core_class_get_property_colname (klass, spec->name);
      if (table == NULL || column == NULL || spec->value_type == G_TYPE_OBJECT)
        continue;
      gchar *t = quote (table_alias != NULL ? table_alias : table, lorq);
      gchar *c = quote (column, lorq);
      append_field (select, quote (spec->name, lorq), g_strconcat (t, ".", c, NULL));
      g_free (t);
      g_free (c);
    }
  g_free (specs);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  if (rec == NULL || !rec->has_metadata || !g_type_is_a (G_TYPE_FROM_CLASS (klass), LOSTRAVE_TYPE_OBJECT)
      || attr == NULL || attr->metadata_class_name == NULL)
    return;
  GType mt = g_type_from_name (attr->metadata_class_name);
  gpointer mk = mt != 0 ? g_type_class_peek (mt) : NULL;
  if (mk == NULL || !LOSTRAVE_IS_DBOBJECT_CLASS (mk))
    return;
  LostraveCoreDBObjectPrivate *mrec = ((LostraveDBObjectClass *) mk)->dbpriv;
  if (mrec != NULL && mrec->add_fields_to_select_statement != NULL
      && mrec->add_fields_to_select_statement != _add_fields_to_select_statement)
    {
      mrec->add_fields_to_select_statement (mk, lorq, select, table_alias);
      return;
    }
  GParamSpec **mspecs = g_object_class_list_properties (G_OBJECT_CLASS (mk), &n);
  for (guint i = 0; i < n; i++)
    {
      const gchar *column = lostrave_core_class_get_property_colname (mk, mspecs[i]->name);
      if (column == NULL || mspecs[i]->value_type == G_TYPE_OBJECT)
        continue;
      append_field (select, g_strconcat ("metadata_", mspecs[i]->name, NULL),
          g_strconcat (table_alias != NULL ? table_alias : attr->table, ".", column, NULL));
    }
  g_free (mspecs);
}

// Schema classes add their workspace columns after the common fields.
void
lostrave_core_schema_class_add_fields_to_select (
    gpointer klass, LostraveConnection *lorq, GdaSqlStatementSelect *select, const gchar *table_alias)
{
  _add_fields_to_select_statement (klass, lorq, select, table_alias);
  if (lorq != NULL && !lostrave_connection_is_enabled_workspace (lorq))
    return;
  for (const char *ws : { WS_OID, WS_ID })
    append_field (select, g_strdup (ws), g_strconcat (table_alias != NULL ? table_alias : "", ".", ws, NULL));
}

void
lostrave_core_dbobject_install_statement_getters (LostraveCoreDBObjectPrivate *rec)
{
  rec->get_statement_insert = insert_statement;
  rec->get_statement_insert_params = insert_params;
  rec->get_statement_update = update_statement;
  rec->get_statement_update_params = update_params;
  rec->get_statement_delete = delete_statement;
  rec->get_statement_delete_params = delete_params;
}

void
lostrave_core_schema_class_set_static_sql_select (LostraveConnection *lorq, gpointer klass)
{
  g_return_if_fail (klass != NULL);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  if (attr == NULL || attr->sql_select_full != NULL)
    return;
  GString *sql = g_string_new (NULL);
  guint n = 0;
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_CLASS (klass), &n);
  bool first = true;
  for (guint i = 0; i < n; i++)
    {
      GParamSpec *spec = specs[i];
      if (G_TYPE_IS_OBJECT (spec->value_type) || g_str_equal (spec->name, "guid"))
        continue;
      auto *prop = lostrave_core_schema_type_property_lookup (attr, spec->name);
      if (prop == NULL || prop->field == NULL)
        continue;
      gchar *t = quote (prop->table != NULL ? prop->table : attr->table, lorq);
      gchar *c = quote (prop->field, lorq);
      gchar *a = quote (spec->name, lorq);
      g_string_append_printf (sql, "%s%s.%s AS %s", first ? " " : ", ", t, c, a);
      first = false;
      g_free (t);
      g_free (c);
      g_free (a);
    }
  g_free (specs);
  attr->sql_select_full = g_string_free (sql, FALSE);
}
