// View classes: read-only classes of the DB-object family whose storage is
// an SQL view, their objects made from result rows, their storage
// operations and the CREATE VIEW command.  Names from view definitions are
// quoted by the connection.
#include "lostrave_core_view.h"

#include "lostrave_core_query.h"
#include "lostrave_core_query_builder.h"

#include <vector>

namespace {
// Set once, when the LostraveView class itself is initialised, so it holds that class's parent.
// Concrete view classes inherit dispose and finalize and chain through this same pointer. Setting
// it again for a concrete class would make it point at LostraveView, and view_dispose would then
// call itself without end.
gpointer view_parent_class = NULL;

void
view_dispose (GObject *object)
{
  G_OBJECT_CLASS (view_parent_class)->dispose (object);
}

void
view_finalize (GObject *object)
{
  G_OBJECT_CLASS (view_parent_class)->finalize (object);
}

void
view_base_class_init (gpointer klass, gpointer)
{
  view_parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->dispose = view_dispose;
  oc->finalize = view_finalize;
}

// Returns a new string that the caller frees with g_free. With no lorq the connection passed on is
// NULL, and the quoting then follows no particular database.
gchar *
quote (LostraveConnection *lorq, const gchar *id)
{
  GdaConnection *cnc = lorq != NULL ? lorq->priv->connection : NULL;
  return gda_sql_identifier_quote (id, cnc, NULL, FALSE, FALSE);
}

// Whether a property holds objects (links to other objects are kept as
// their ids, so only object-typed values count).
bool
object_valued (LostraveCoreSchemaTypePropertyAttr *prop)
{
  return g_type_is_a (prop->gtype, G_TYPE_OBJECT);
}

LostraveCoreSchemaTypeAttr *
attr_of (gpointer klass)
{
  return lostrave_core_class_get_type_attr (klass);
}

// The name a view property was defined with (GParamSpec names use "-"
// where definitions may use "_"): properties are installed in definition
// order after the parent's.
const gchar *
defined_name (LostraveCoreSchemaTypeAttr *attr, guint id)
{
  // Ids up to base_index belong to inherited properties and have no defined name here. With
  // base_index 5, id 6 maps to list entry 0 and id 8 to entry 2; an id past the end of the list
  // gives NULL.
  if (attr == NULL || id <= attr->base_index)
    return NULL;
  return (const gchar *) g_slist_nth_data (attr->_properties_list, id - attr->base_index - 1);
}

// The properties of a view in class order, with their attributes; FALSE
// (reported) when one has none.
bool
view_properties (gpointer klass, std::vector<LostraveCoreSchemaTypePropertyAttr *> &out)
{
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  guint n = 0;
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_CLASS (klass), &n);
  bool ok = true;
  for (guint i = 0; i < n && ok; i++)
    {
      // The list also contains inherited properties. Only those installed by this very class have
      // an entry in its attributes.
      if (specs[i]->owner_type != G_TYPE_FROM_CLASS (klass))
        continue;
      const gchar *name = defined_name (attr, specs[i]->param_id);
      LostraveCoreSchemaTypePropertyAttr *prop
          = name != NULL ? lostrave_core_schema_type_property_lookup (attr, name) : NULL;
      if (prop == NULL)
        {
          g_warning ("%s property not registered for %s", specs[i]->name, attr->name);
          g_critical ("Failed to register view class");
          // Ends the loop through its condition, so specs is still freed. Entries already put in
          // out stay there; callers give up on FALSE and don't use them.
          ok = false;
        }
      else
        out.push_back (prop);
    }
  g_free (specs);
  return ok;
}

// Points tablefield at the column as the view exposes it, so view v with property total gives
// v.total. The previous string is freed first, which lets both SQL builders call this repeatedly
// on the same attributes.
void
set_view_tablefield (
    LostraveConnection *lorq, LostraveCoreSchemaTypeAttr *attr, LostraveCoreSchemaTypePropertyAttr *prop)
{
  gchar *qv = quote (lorq, attr->table), *qp = quote (lorq, prop->name);
  g_free (prop->tablefield);
  prop->tablefield = g_strconcat (qv, ".", qp, NULL);
  g_free (qv);
  g_free (qp);
}

// Stores only the column list in sql_select_full, without SELECT or FROM. A view v with properties
// id and name, whose fields have the same names, gives " v.id AS id, v.name AS name". The alias is
// what view_get_property later searches for in the result.
void
view_set_static_sql_select (LostraveConnection *lorq, gpointer klass)
{
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  std::vector<LostraveCoreSchemaTypePropertyAttr *> props;
  if (attr == NULL || !view_properties (klass, props))
    return;
  GString *sql = g_string_new (NULL);
  bool first = true;
  gchar *qv = quote (lorq, attr->table);
  for (LostraveCoreSchemaTypePropertyAttr *prop : props)
    {
      // Skipping happens before first is changed, so a leading object-valued property leaves no
      // stray comma.
      if (object_valued (prop))
        continue;
      gchar *qc = quote (lorq, prop->field != NULL ? prop->field : prop->name);
      gchar *qp = quote (lorq, prop->name);
      g_string_append_printf (sql, "%s%s.%s AS %s", first ? " " : ", ", qv, qc, qp);
      first = false;
      g_free (qc);
      g_free (qp);
      set_view_tablefield (lorq, attr, prop);
    }
  g_free (qv);
  g_free (attr->sql_select_full);
  // The string buffer passes to attr, which is why the former value is freed just before.
  attr->sql_select_full = g_string_free (sql, FALSE);
}

// Adds one aliased field per property to a parsed SELECT instead of producing text. A given
// table_alias takes precedence over the property's table, so with alias t the property total
// becomes t.total AS total.
void
view_add_fields_to_select_statement (
    gpointer klass, LostraveConnection *lorq, GdaSqlStatementSelect *select, const gchar *table_alias)
{
  std::vector<LostraveCoreSchemaTypePropertyAttr *> props;
  if (!view_properties (klass, props))
    return;
  for (LostraveCoreSchemaTypePropertyAttr *prop : props)
    {
      // A view's columns carry the property names, so field is set to the name. This is a lasting
      // change to attributes shared by the whole class, and it is made even for properties that
      // are skipped just below.
      g_free (prop->field);
      prop->field = g_strdup (prop->name);
      if (prop->table == NULL || object_valued (prop))
        continue;
      gchar *qa = quote (lorq, table_alias != NULL ? table_alias : prop->table);
      gchar *qp = quote (lorq, prop->name);
      GdaSqlSelectField *field = gda_sql_select_field_new (GDA_SQL_ANY_PART (select));
      field->as = g_strdup (qp);
      field->expr = gda_sql_expr_new (GDA_SQL_ANY_PART (field));
      field->expr->value = gda_value_new (G_TYPE_STRING);
      // The value takes ownership of the joined string, so it isn't freed here, unlike qa and qp.
      // The field itself belongs to the statement once it is in expr_list.
      g_value_take_string (field->expr->value, g_strconcat (qa, ".", qp, NULL));
      select->expr_list = g_slist_append (select->expr_list, field);
      g_free (qa);
      g_free (qp);
    }
}

// Makes one object per result row, in row order. NULL is returned both when the query gives no
// model and when it gives no rows, so the list alone doesn't tell these apart.
GList *
view_set_from_sql (LostraveConnection *lorq, GType type, const gchar *sql)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (sql != NULL, NULL);
  GdaDataModel *model = lostrave_core_query_get_model (lorq, sql);
  if (model == NULL)
    return NULL;
  GList *objects = NULL;
  gint n = gda_data_model_get_n_rows (model);
  for (gint row = 0; row < n; row++)
    {
      GObject *object = G_OBJECT (g_object_new (type, "connection", lorq, NULL));
      LostraveDBObjectPrivate *priv = LOSTRAVE_DBOBJECT (object)->dbpriv;
      // No values are copied out of the row: view_get_property reads them from the model on
      // demand. Each object therefore takes its own reference, and the local one can be dropped
      // after the loop.
      priv->datamodel = GDA_DATA_MODEL (g_object_ref (model));
      priv->row = row;
      // Prepending and reversing once at the end avoids walking the list for every row.
      objects = g_list_prepend (objects, object);
    }
  g_object_unref (model);
  return g_list_reverse (objects);
}

// The deleted-flag condition of one side of a join, or NULL.
gchar *
deleted_condition (LostraveConnection *lorq, gpointer klass, const gchar *table, const gchar *false_literal)
{
  // The result is NULL when there is no class, when the class has no deleted field, or when the
  // table is unknown. Otherwise table orders with column deleted and literal 0 gives
  // orders.deleted = 0, in a string the caller frees.
  const gchar *column = klass != NULL ? lostrave_core_object_get_deleted_field (klass) : NULL;
  if (column == NULL || table == NULL)
    return NULL;
  gchar *qt = quote (lorq, table), *qc = quote (lorq, column);
  gchar *text = g_strdup_printf ("%s.%s = %s", qt, qc, false_literal);
  g_free (qt);
  g_free (qc);
  return text;
}

gboolean
view_storage_exists (LostraveConnection *lorq, gpointer klass)
{
  if (!lostrave_core_storage_call_ok (lorq, klass, "_lostrave_view_derived_storage_exists"))
    return FALSE;
  return lostrave_core_query_view_exists (lorq, attr_of (klass)->table);
}

// Succeeds both when the view is created and when one of that name is already there. An existing
// view is left untouched and its definition isn't compared.
gboolean
view_create_storage (LostraveConnection *lorq, gpointer klass)
{
  if (!lostrave_core_storage_call_ok (lorq, klass, "_lostrave_view_derived_create_storage"))
    return FALSE;
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  // The command builder only reads each constraint's condition text and passes over those that
  // have none, so the texts must be made before it runs.
  for (GSList *l = attr->constraints; l != NULL; l = l->next)
    lostrave_core_query_constraint_build_condition (lorq, (LostraveCoreQueryConstraint *) l->data);
  if (view_storage_exists (lorq, klass))
    {
      g_info ("View %s exists. Skipping create: OK", attr->table);
      return TRUE;
    }
  // The command is built once and kept with the class attributes. Later calls, including those
  // from view_update_storage, run the same text.
  if (attr->sql_create_view == NULL)
    attr->sql_create_view = lostrave_core_view_build_create_view_command (lorq, klass);
  if (attr->sql_create_view == NULL)
    return FALSE;
  // Only -1 means failure; a count of 0 is still success.
  return lostrave_core_query_execute (lorq, attr->sql_create_view, FALSE) != -1;
}

gboolean
view_delete_storage (LostraveConnection *lorq, gpointer klass)
{
  if (!lostrave_core_storage_call_ok (lorq, klass, "_lostrave_view_derived_delete_storage"))
    return FALSE;
  gchar *qv = quote (lorq, attr_of (klass)->table);
  gchar *sql = g_strconcat ("DROP VIEW ", qv, NULL);
  g_free (qv);
  gboolean ok = lostrave_core_query_execute (lorq, sql, FALSE) != -1;
  g_free (sql);
  return ok;
}

gboolean
view_update_storage (LostraveConnection *lorq, gpointer klass)
{
  if (!lostrave_core_storage_call_ok (lorq, klass, "_lostrave_view_derived_update_storage"))
    return FALSE;
  // The drop must come first, because view_create_storage skips a view that exists. The drop's
  // result isn't checked, so a view that wasn't there yet doesn't stop the create, whose result is
  // returned.
  view_delete_storage (lorq, klass);
  return view_create_storage (lorq, klass);
}

// View objects answer from their result row and ignore writes.
void
view_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LostraveCoreSchemaTypeAttr *attr = attr_of (G_OBJECT_GET_CLASS (object));
  if (attr != NULL && id <= attr->base_index)
    G_OBJECT_CLASS (g_type_class_peek (LOSTRAVE_TYPE_DBOBJECT))->set_property (object, id, value, pspec);
}

void
view_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LostraveCoreSchemaTypeAttr *attr = attr_of (G_OBJECT_GET_CLASS (object));
  if (attr != NULL && id <= attr->base_index)
    {
      G_OBJECT_CLASS (g_type_class_peek (LOSTRAVE_TYPE_DBOBJECT))->get_property (object, id, value, pspec);
      return;
    }
  LostraveDBObjectPrivate *priv = LOSTRAVE_DBOBJECT (object)->dbpriv;
  const gchar *name = defined_name (attr, id);
  // Without a model, a valid row or a defined name, value is left as the caller initialised it.
  // The same holds when the column isn't in the result.
  if (priv->datamodel == NULL || priv->row < 0 || name == NULL)
    return;
  gint column = gda_data_model_get_column_index (priv->datamodel, name);
  if (column < 0)
    return;
  const GValue *src = gda_data_model_get_value_at (priv->datamodel, column, priv->row, NULL);
  // A database NULL reads as an empty string for string properties. For other types value keeps
  // what it already held.
  if (src == NULL || G_VALUE_TYPE (src) == GDA_TYPE_NULL || G_VALUE_TYPE (src) == 0)
    {
      if (G_VALUE_HOLDS_STRING (value))
        g_value_set_string (value, "");
      return;
    }
  if (G_VALUE_TYPE (src) == G_VALUE_TYPE (value))
    {
      g_value_copy (src, value);
      return;
    }
  // Differing types go through GLib's registered conversions, for example from gint to gint64. If
  // none exists for the pair, a warning is logged and value isn't set.
  if (!g_value_transform (src, value))
    g_warning ("%s to %s conversion failed for lostrave_view.%s", G_VALUE_TYPE_NAME (src),
        G_VALUE_TYPE_NAME (value), name);
}

GObject *
view_constructor (GType type, guint n, GObjectConstructParam *params)
{
  GObject *object = G_OBJECT_CLASS (view_parent_class)->constructor (type, n, params);
  // Uses the object's actual class, so each concrete view gets its own attributes. The assignment
  // comes after the parent constructor returns, so code running inside that constructor can't rely
  // on it.
  LOSTRAVE_DBOBJECT (object)->dbpriv->storage_data = attr_of (G_OBJECT_GET_CLASS (object));
  return object;
}

// Runs once for each concrete view class, with the attributes given at registration as class_data.
// It connects the storage operations above and then installs the properties, fixing the id
// numbering that defined_name depends on.
void
view_class_init (gpointer klass, gpointer class_data)
{
  auto *attr = (LostraveCoreSchemaTypeAttr *) class_data;
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = view_set_property;
  oc->get_property = view_get_property;
  oc->constructor = view_constructor;
  // A class structure starts as a copy of its parent's, so dbpriv would otherwise still be the
  // parent's pointer. A new record keeps these operations and attributes from being shared between
  // classes.
  LostraveCoreDBObjectPrivate *rec = lostrave_core_dbobject_private_new ();
  rec->storage_data = attr;
  rec->has_metadata = 0;
  rec->set_from_sql = view_set_from_sql;
  rec->create_storage = view_create_storage;
  rec->update_storage = view_update_storage;
  rec->storage_exists = view_storage_exists;
  rec->delete_storage = view_delete_storage;
  rec->add_fields_to_select_statement = view_add_fields_to_select_statement;
  rec->set_static_sql_select = view_set_static_sql_select;
  ((LostraveDBObjectClass *) klass)->dbpriv = rec;

  guint n_parent = 0;
  // Only the count is wanted, so the returned array is freed at once.
  g_free (g_object_class_list_properties (G_OBJECT_CLASS (g_type_class_peek_parent (klass)), &n_parent));
  attr->base_index = n_parent;
  // Ids continue after the inherited count: with 7 parent properties the first own one gets id 8,
  // and defined_name turns 8 back into entry 0. Changing the numbering here means changing it
  // there too.
  for (guint i = 0; i < attr->num_properties && attr->params != NULL; i++)
    g_object_class_install_property (oc, n_parent + i + 1, attr->params[i]);
  // The class now holds the installed param specs, so only the array is freed. Clearing the
  // pointer and the count leaves nothing in attr that refers to it.
  g_free (attr->params);
  attr->params = NULL;
  attr->num_properties = 0;
}
} // namespace

GType
lostrave_view_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveViewClass), NULL, NULL, view_base_class_init, NULL, NULL,
        sizeof (LostraveView), 0, NULL, NULL };
      // Being abstract, this type can't be instantiated itself. It supplies the shared dispose and
      // finalize, while property access and storage are set up in view_class_init for each
      // concrete class.
      GType t = g_type_register_static (LOSTRAVE_TYPE_DBOBJECT, "LostraveView", &info, G_TYPE_FLAG_ABSTRACT);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// The attributes are kept as class data and read when the class is first initialised, and again by
// the handlers later. They must therefore outlive this call and stay valid as long as the class is
// used.
GType
lostrave_core_view_type_register (LostraveCoreSchemaTypeAttr *attr, GType parent)
{
  g_return_val_if_fail (attr != NULL, G_TYPE_INVALID);
  g_return_val_if_fail (parent != 0, G_TYPE_INVALID);
  GType existing = g_type_from_name (attr->name);
  // A name already registered yields the existing type, and the attr passed in isn't attached to
  // it.
  if (existing != 0)
    return existing;
  const GTypeInfo info = { sizeof (LostraveViewClass), NULL, NULL, view_class_init, NULL, attr,
    sizeof (LostraveView), 0, NULL, NULL };
  return g_type_register_static (LOSTRAVE_TYPE_VIEW, attr->name, &info, (GTypeFlags) 0);
}

// Only builds the text, in the order columns, source table, joins, WHERE; running it is left to
// view_create_storage. Constraint conditions must have been built beforehand. Returns NULL if the
// attributes or a property entry are missing, otherwise a string the caller owns.
gchar *
lostrave_core_view_build_create_view_command (LostraveConnection *lorq, gpointer klass)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (klass != NULL, NULL);
  LostraveCoreSchemaTypeAttr *attr = attr_of (klass);
  std::vector<LostraveCoreSchemaTypePropertyAttr *> props;
  if (attr == NULL || !view_properties (klass, props))
    return NULL;
  GString *list = g_string_new (NULL);
  bool first = true;
  for (LostraveCoreSchemaTypePropertyAttr *prop : props)
    {
      if (object_valued (prop))
        continue;
      LostraveCoreSchemaTypePropertyAttr *src = prop->property_source;
      // Table and column fall back separately. A source with table orders but no field still gives
      // orders, combined with the property's own field.
      const gchar *table = src != NULL && src->table != NULL ? src->table : prop->table;
      const gchar *column = src != NULL && src->field != NULL ? src->field : prop->field;
      gchar *qt = quote (lorq, table), *qc = quote (lorq, column), *qp = quote (lorq, prop->name);
      g_string_append_printf (list, "%s%s.%s AS %s", first ? " " : ", ", qt, qc, qp);
      first = false;
      g_free (qt);
      g_free (qc);
      g_free (qp);
      // The SELECT names the source table, but tablefield gets the view's name, since later
      // queries address the view.
      set_view_tablefield (lorq, attr, prop);
    }
  gchar *qname = quote (lorq, attr->table), *qsource = quote (lorq, attr->view_table);
  GString *sql = g_string_new ("CREATE VIEW ");
  g_string_append_printf (sql, "%s AS SELECT %s FROM %s ", qname, list->str, qsource);
  g_free (qname);
  g_string_free (list, TRUE);
  for (GSList *l = attr->joins; l != NULL; l = l->next)
    {
      auto *join = (LostraveCoreViewJoin *) l->data;
      gchar *qj = quote (lorq, join->table);
      gchar *qlt = quote (lorq, join->left_table), *qlc = quote (lorq, join->left_column);
      gchar *qrt = quote (lorq, join->right_table), *qrc = quote (lorq, join->right_column);
      // Joins are written in list order, so a join may refer to tables brought in by earlier ones.
      // The type supplies the words before JOIN: INNER gives INNER JOIN.
      g_string_append_printf (sql, "%s JOIN %s ON %s.%s = %s.%s ", join->type, qj, qlt, qlc, qrt, qrc);
      g_free (qj);
      g_free (qlt);
      g_free (qlc);
      g_free (qrt);
      g_free (qrc);
    }
  // Deleted flags are booleans where the database has them.
  const gchar *false_literal
      = lorq->priv->config != NULL && lorq->priv->config->priv->db_type_id == LOSTRAVE_DB_TYPE_POSTGRESQL
            ? "FALSE"
            : "0";
  std::vector<gchar *> conditions;
  // This applies only to views without joins. With joins, the conditions come from the classes on
  // both sides of each join instead.
  if (attr->joins == NULL)
    {
      // A view's own deleted flag is its "deleted" property, read from its
      // source column (the view's own name is not known inside its SELECT).
      LostraveCoreSchemaTypePropertyAttr *deleted
          = lostrave_core_schema_type_property_lookup (attr, "deleted");
      if (deleted != NULL)
        {
          LostraveCoreSchemaTypePropertyAttr *src = deleted->property_source;
          const gchar *table = src != NULL && src->table != NULL ? src->table : attr->view_table;
          const gchar *column = src != NULL && src->field != NULL ? src->field : deleted->field;
          gchar *qt = quote (lorq, table), *qc = quote (lorq, column);
          conditions.push_back (g_strdup_printf ("%s.%s = %s", qt, qc, false_literal));
          g_free (qt);
          g_free (qc);
        }
    }
  for (GSList *l = attr->joins; l != NULL; l = l->next)
    {
      auto *join = (LostraveCoreViewJoin *) l->data;
      // An explicitly named table wins over the table of the join's property. If neither is known
      // the result is NULL, and deleted_condition then adds nothing for that side.
      const gchar *lt = join->left_table != NULL      ? join->left_table
                        : join->left_property != NULL ? join->left_property->table
                                                      : NULL;
      const gchar *rt = join->right_table != NULL      ? join->right_table
                        : join->right_property != NULL ? join->right_property->table
                                                       : NULL;
      // Both sides are checked for every join, so a table used in two joins contributes the same
      // condition twice. Since all conditions are combined with AND, the repetition doesn't change
      // the result.
      gchar *c = deleted_condition (lorq, join->left_class, lt, false_literal);
      if (c != NULL)
        conditions.push_back (c);
      c = deleted_condition (lorq, join->right_class, rt, false_literal);
      if (c != NULL)
        conditions.push_back (c);
    }
  // Checked in advance so that WHERE is written only if at least one condition follows it.
  bool any_constraint = false;
  for (GSList *l = attr->constraints; l != NULL && !any_constraint; l = l->next)
    any_constraint = ((LostraveCoreQueryConstraint *) l->data)->priv->condition != NULL;
  if (!conditions.empty () || any_constraint)
    {
      g_string_append (sql, " WHERE ");
      bool appended = false;
      for (gchar *c : conditions)
        {
          // The appended flag carries over into the constraint loop, so AND goes between any two
          // conditions but never before the first. One deleted condition and one constraint thus
          // give WHERE, the first, AND, the second.
          g_string_append_printf (sql, " %s %s ", appended ? "AND" : "", c);
          appended = true;
          // These strings were made for this command and are freed once copied in. The constraint
          // texts below belong to their constraints and are only read.
          g_free (c);
        }
      for (GSList *l = attr->constraints; l != NULL; l = l->next)
        {
          const gchar *condition = ((LostraveCoreQueryConstraint *) l->data)->priv->condition;
          if (condition == NULL)
            continue;
          if (appended)
            g_string_append (sql, " AND ");
          g_string_append (sql, condition);
          appended = true;
        }
    }
  return g_string_free (sql, FALSE);
}
