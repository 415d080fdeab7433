// Selects of chosen columns: columns of class tables read under table
// aliases, constraints on columns, orders, joins, limit and offset.
// Identifiers are quoted by the connection and every constraint value is
// bound as a statement parameter.
//
// Lists of values for IN reach constraints as GValueArray (see the query
// elements); this file targets the same GLib version.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <xevostra/lostrave_sql_query.h>

#include "lostrave_core_query.h"
#include "lostrave_core_query_executor.h"
#include "lostrave_private.h"

#include <vector>

// Columns.

struct _LostraveSqlQueryColumn {
  GObject parent;
  gchar *name;
  gchar *qualifier;
  LostraveQueryProperty *property;
};

namespace {
enum {
  COLUMN_PROP_QUERYPROPERTY = 1,
  COLUMN_PROP_NAME,
  COLUMN_PROP_QUALIFIER
};

void column_column_init (LostraveQueryColumnInterface *iface);
void column_holder_init (LostraveQueryHolderInterface *iface);
} // namespace

G_DEFINE_TYPE_WITH_CODE (LostraveSqlQueryColumn, lostrave_sql_query_column, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_COLUMN, column_column_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_HOLDER, column_holder_init))

namespace {
// The class a storage names, when it is a registered stored class.
gpointer
storage_class (LostraveQueryStorage *storage)
{
  return storage != NULL ? lostrave_core_query_storage_get_class (storage) : NULL;
}

// The column of the property NAME of KLASS, or NAME itself without a class.
const gchar *
column_of (gpointer klass, const gchar *name)
{
  if (klass == NULL || name == NULL)
    return name;
  return lostrave_core_class_get_property_colname (klass, name);
}

// The storage and property name of a column's query property.
LostraveQueryStorage *
column_parts (LostraveSqlQueryColumn *self, gchar **property)
{
  *property = NULL;
  if (self->property == NULL)
    return NULL;
  LostraveQueryStorage *storage = NULL;
  g_object_get (self->property, "storage", &storage, "property", property, NULL);
  return storage;
}

// "qualifier.column" (or "column" without a qualifier), with FALLBACK as
// the class when the column's storage names none.
gchar *
qualified_column (LostraveSqlQueryColumn *self, gpointer fallback)
{
  gchar *property = NULL;
  LostraveQueryStorage *storage = column_parts (self, &property);
  gpointer klass = storage_class (storage);
  if (klass == NULL)
    klass = fallback;
  const gchar *column = column_of (klass, property);
  gboolean q = self->qualifier != NULL && *self->qualifier != '\0';
  gchar *text
      = g_strdup_printf ("%s%s%s", q ? self->qualifier : "", q ? "." : "", column != NULL ? column : "");
  g_free (property);
  g_clear_object (&storage);
  return text;
}

// The qualified column as SQL text: qualifier and column quoted by the
// connection, as the field list names them.
gchar *
quoted_column (LostraveConnection *lorq, LostraveSqlQueryColumn *self, gpointer fallback)
{
  gchar *property = NULL;
  LostraveQueryStorage *storage = column_parts (self, &property);
  gpointer klass = storage_class (storage);
  if (klass == NULL)
    klass = fallback;
  const gchar *column = column_of (klass, property);
  gchar *qc = lostrave_core_quote_id (lorq, column != NULL ? column : "");
  gchar *text = qc;
  if (self->qualifier != NULL && *self->qualifier != '\0')
    {
      gchar *qq = lostrave_core_quote_id (lorq, self->qualifier);
      text = g_strdup_printf ("%s.%s", qq, qc);
      g_free (qq);
      g_free (qc);
    }
  g_free (property);
  g_clear_object (&storage);
  return text;
}

// A holder as SQL text naming a column: a column's quoted qualified
// column, or any other holder's text quoted as an identifier, so that no
// holder's text reaches the statement as SQL of its own.
gchar *
holder_sql (LostraveConnection *lorq, LostraveQueryHolder *holder)
{
  if (LOSTRAVE_IS_SQL_QUERY_COLUMN (holder))
    return quoted_column (lorq, LOSTRAVE_SQL_QUERY_COLUMN (holder), NULL);
  GValue v = G_VALUE_INIT;
  lostrave_query_holder_get_value (holder, &v);
  gchar *text = lostrave_core_quote_id (
      lorq, G_VALUE_HOLDS_STRING (&v) && g_value_get_string (&v) != NULL ? g_value_get_string (&v) : "");
  if (G_IS_VALUE (&v))
    g_value_unset (&v);
  return text;
}

LostraveQueryProperty *
column_get_query_property (LostraveQueryColumn *column, GError **)
{
  g_return_val_if_fail (column != NULL, NULL);
  auto *self = LOSTRAVE_SQL_QUERY_COLUMN (column);
  return self->property != NULL ? LOSTRAVE_QUERY_PROPERTY (g_object_ref (self->property)) : NULL;
}

const gchar *
column_get_name (LostraveQueryColumn *column, GError **)
{
  g_return_val_if_fail (column != NULL, NULL);
  return LOSTRAVE_SQL_QUERY_COLUMN (column)->name;
}

const gchar *
column_get_qualifier (LostraveQueryColumn *column, GError **)
{
  g_return_val_if_fail (column != NULL, NULL);
  return LOSTRAVE_SQL_QUERY_COLUMN (column)->qualifier;
}

void
column_column_init (LostraveQueryColumnInterface *iface)
{
  iface->get_query_property = column_get_query_property;
  iface->get_name = column_get_name;
  iface->get_qualifier = column_get_qualifier;
}

void
column_holder_get_value (LostraveQueryHolder *holder, GValue *value)
{
  g_return_if_fail (holder != NULL);
  if (!G_IS_VALUE (value))
    g_value_init (value, G_TYPE_STRING);
  else if (!G_VALUE_HOLDS_STRING (value))
    {
      g_value_unset (value);
      g_value_init (value, G_TYPE_STRING);
    }
  g_value_take_string (value, qualified_column (LOSTRAVE_SQL_QUERY_COLUMN (holder), NULL));
}

gboolean
column_holder_set_value (LostraveQueryHolder *, const GValue *)
{
  g_warning ("Setting SqlQueryColumn value, not supported");
  return FALSE;
}

void
column_holder_init (LostraveQueryHolderInterface *iface)
{
  iface->get_value = column_holder_get_value;
  iface->set_value = column_holder_set_value;
}

void
column_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_SQL_QUERY_COLUMN (object);
  switch (id)
    {
    case COLUMN_PROP_QUERYPROPERTY:
      g_set_object (&self->property, (LostraveQueryProperty *) g_value_get_object (value));
      break;
    case COLUMN_PROP_NAME:
      g_free (self->name);
      self->name = g_value_dup_string (value);
      break;
    case COLUMN_PROP_QUALIFIER:
      g_free (self->qualifier);
      self->qualifier = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

void
column_dispose (GObject *object)
{
  g_clear_object (&LOSTRAVE_SQL_QUERY_COLUMN (object)->property);
  G_OBJECT_CLASS (lostrave_sql_query_column_parent_class)->dispose (object);
}

void
column_finalize (GObject *object)
{
  auto *self = LOSTRAVE_SQL_QUERY_COLUMN (object);
  g_free (self->name);
  g_free (self->qualifier);
  G_OBJECT_CLASS (lostrave_sql_query_column_parent_class)->finalize (object);
}
} // namespace

static void
lostrave_sql_query_column_class_init (LostraveSqlQueryColumnClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = column_set_property;
  oc->dispose = column_dispose;
  oc->finalize = column_finalize;
  auto flags = (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY);
  g_object_class_install_property (oc, COLUMN_PROP_QUERYPROPERTY,
      g_param_spec_object ("queryproperty", "QueryProperty",
          "Holds a reference to property name and it's storage", LOSTRAVE_TYPE_QUERY_PROPERTY, flags));
  g_object_class_install_property (
      oc, COLUMN_PROP_NAME, g_param_spec_string ("name", "SqlQueryColumn name", "", NULL, flags));
  g_object_class_install_property (
      oc, COLUMN_PROP_QUALIFIER, g_param_spec_string ("qualifier", "Qualifier of a column", "", NULL, flags));
}

static void
lostrave_sql_query_column_init (LostraveSqlQueryColumn *)
{
}

LostraveSqlQueryColumn *
lostrave_sql_query_column_new (LostraveQueryProperty *property, const gchar *qualifier, const gchar *name)
{
  return LOSTRAVE_SQL_QUERY_COLUMN (g_object_new (
      LOSTRAVE_TYPE_SQL_QUERY_COLUMN, "queryproperty", property, "qualifier", qualifier, "name", name, NULL));
}

// Constraints on columns.

struct _LostraveSqlQueryConstraint {
  GObject parent;
  LostraveSqlQueryColumn *column;
  gchar *op;
  gint op_type;
  LostraveQueryHolder *holder;
  gboolean is_valid;
};

namespace {
enum {
  CONSTRAINT_PROP_COLUMN = 1,
  CONSTRAINT_PROP_OPERATOR,
  CONSTRAINT_PROP_HOLDER
};

void sqlconstraint_simple_init (LostraveQueryConstraintSimpleInterface *iface);
void sqlconstraint_validable_init (LostraveValidableIFace *iface);
} // namespace

G_DEFINE_TYPE_WITH_CODE (LostraveSqlQueryConstraint, lostrave_sql_query_constraint, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_CONSTRAINT_SIMPLE, sqlconstraint_simple_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_VALIDABLE, sqlconstraint_validable_init))

namespace {

LostraveQueryConstraintSimple **
sqlconstraint_list (LostraveQueryConstraintSimple *, guint *n_objects)
{
  if (n_objects != NULL)
    *n_objects = 0;
  return NULL;
}

// The condition "column op value": the column as its qualified name, the
// value of the holder bound as a parameter.
gboolean
sqlconstraint_add_conditions (gpointer executor, LostraveQueryConstraintSimple *simple, gpointer statement,
    gpointer parent_expr, GError **error)
{
  auto *self = LOSTRAVE_SQL_QUERY_CONSTRAINT (simple);
  LostraveCoreExecutorPrivate *priv = lostrave_core_query_executor_get_private (executor);
  auto *parent = (GdaSqlExpr *) parent_expr;
  if (parent == NULL)
    parent = ((GdaSqlStatementSelect *) ((GdaSqlStatement *) statement)->contents)->where_cond;
  if (self->column == NULL || self->holder == NULL || parent == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Constraint holds no column or value");
      return FALSE;
    }
  gpointer fallback = priv->storage != NULL ? lostrave_core_query_storage_get_class (priv->storage) : NULL;
  gchar *left = quoted_column (priv->lorq, self->column, fallback);
  GdaSqlExpr *condition
      = lostrave_core_operation_expr (GDA_SQL_ANY_PART (parent->cond), (GdaSqlOperatorType) self->op_type);
  lostrave_core_append_operand (
      condition, lostrave_core_text_expr (GDA_SQL_ANY_PART (condition->cond), left));
  g_free (left);

  GValue value = G_VALUE_INIT;
  lostrave_query_holder_get_value (self->holder, &value);
  gboolean ok = TRUE;
  if (G_IS_VALUE (&value) && G_VALUE_TYPE (&value) == G_TYPE_VALUE_ARRAY)
    {
      auto *array = (GValueArray *) g_value_get_boxed (&value);
      ok = array != NULL && array->n_values > 0;
      for (guint i = 0; ok && i < array->n_values; i++)
        {
          GdaSqlExpr *operand = lostrave_core_query_executor_param_expr (
              executor, GDA_SQL_ANY_PART (condition->cond), g_value_array_get_nth (array, i));
          if (operand == NULL)
            ok = FALSE;
          else
            lostrave_core_append_operand (condition, operand);
        }
    }
  else
    {
      GdaSqlExpr *operand = G_IS_VALUE (&value) ? lostrave_core_query_executor_param_expr (
                                executor, GDA_SQL_ANY_PART (condition->cond), &value)
                                                : NULL;
      if (operand == NULL)
        ok = FALSE;
      else
        lostrave_core_append_operand (condition, operand);
    }
  if (!ok)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid value type '%s' for '%s' operator",
          G_IS_VALUE (&value) ? G_VALUE_TYPE_NAME (&value) : "(none)", self->op != NULL ? self->op : "");
      if (G_IS_VALUE (&value))
        g_value_unset (&value);
      gda_sql_expr_free (condition);
      return FALSE;
    }
  if (G_IS_VALUE (&value))
    g_value_unset (&value);
  lostrave_core_append_operand (parent, condition);
  priv->n_conditions++;
  return TRUE;
}

LostraveQueryConstraintSimplePrivate sqlconstraint_ops = { sqlconstraint_add_conditions };

void
sqlconstraint_simple_init (LostraveQueryConstraintSimpleInterface *iface)
{
  iface->list_constraints = sqlconstraint_list;
  iface->priv = &sqlconstraint_ops;
}

gboolean
sqlconstraint_validate (LostraveValidable *validable, GError **error)
{
  auto *self = LOSTRAVE_SQL_QUERY_CONSTRAINT (validable);
  self->is_valid = FALSE;
  if (self->op == NULL || lostrave_core_query_operator_type (self->op) < 0)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3, "Invalid operator type '%s'",
          self->op != NULL ? self->op : "(null)");
      return FALSE;
    }
  self->is_valid = TRUE;
  return TRUE;
}

gboolean
sqlconstraint_is_valid (LostraveValidable *validable)
{
  return LOSTRAVE_SQL_QUERY_CONSTRAINT (validable)->is_valid;
}

void
sqlconstraint_validable_init (LostraveValidableIFace *iface)
{
  iface->validate = sqlconstraint_validate;
  iface->is_valid = sqlconstraint_is_valid;
}

void
sqlconstraint_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_SQL_QUERY_CONSTRAINT (object);
  switch (id)
    {
    case CONSTRAINT_PROP_COLUMN:
      g_set_object (&self->column, (LostraveSqlQueryColumn *) g_value_get_object (value));
      break;
      case CONSTRAINT_PROP_OPERATOR: {
        GError *error = NULL;
        if (!lostrave_sql_query_constraint_set_operator (self, g_value_get_string (value), &error))
          {
            g_warning ("Error while setting property. %s",
                error != NULL && error->message != NULL ? error->message : "Unknown reason");
            g_clear_error (&error);
          }
      }
      break;
    case CONSTRAINT_PROP_HOLDER:
      g_set_object (&self->holder, (LostraveQueryHolder *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

void
sqlconstraint_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = LOSTRAVE_SQL_QUERY_CONSTRAINT (object);
  switch (id)
    {
    case CONSTRAINT_PROP_COLUMN:
      g_value_set_object (value, self->column);
      break;
    case CONSTRAINT_PROP_OPERATOR:
      g_value_set_string (value, self->op);
      break;
    case CONSTRAINT_PROP_HOLDER:
      g_value_set_object (value, self->holder);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

void
sqlconstraint_dispose (GObject *object)
{
  auto *self = LOSTRAVE_SQL_QUERY_CONSTRAINT (object);
  g_clear_object (&self->column);
  g_clear_object (&self->holder);
  G_OBJECT_CLASS (lostrave_sql_query_constraint_parent_class)->dispose (object);
}

void
sqlconstraint_finalize (GObject *object)
{
  g_free (LOSTRAVE_SQL_QUERY_CONSTRAINT (object)->op);
  G_OBJECT_CLASS (lostrave_sql_query_constraint_parent_class)->finalize (object);
}
} // namespace

static void
lostrave_sql_query_constraint_class_init (LostraveSqlQueryConstraintClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = sqlconstraint_set_property;
  oc->get_property = sqlconstraint_get_property;
  oc->dispose = sqlconstraint_dispose;
  oc->finalize = sqlconstraint_finalize;
  g_object_class_install_property (oc, CONSTRAINT_PROP_COLUMN,
      g_param_spec_object ("column", "", "", LOSTRAVE_TYPE_SQL_QUERY_COLUMN, G_PARAM_READWRITE));
  g_object_class_install_property (
      oc, CONSTRAINT_PROP_OPERATOR, g_param_spec_string ("operator", "", "", NULL, G_PARAM_READWRITE));
  g_object_class_install_property (oc, CONSTRAINT_PROP_HOLDER,
      g_param_spec_object ("holder", "", "", LOSTRAVE_TYPE_QUERY_HOLDER, G_PARAM_READWRITE));
}

static void
lostrave_sql_query_constraint_init (LostraveSqlQueryConstraint *self)
{
  self->op_type = -1;
}

LostraveSqlQueryConstraint *
lostrave_sql_query_constraint_new (
    LostraveSqlQueryColumn *column, const gchar *op, LostraveQueryHolder *holder)
{
  g_return_val_if_fail (column != NULL, NULL);
  g_return_val_if_fail (op != NULL, NULL);
  g_return_val_if_fail (holder != NULL, NULL);
  return LOSTRAVE_SQL_QUERY_CONSTRAINT (g_object_new (
      LOSTRAVE_TYPE_SQL_QUERY_CONSTRAINT, "column", column, "operator", op, "holder", holder, NULL));
}

LostraveSqlQueryColumn *
lostrave_sql_query_constraint_get_column (LostraveSqlQueryConstraint *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->column != NULL ? LOSTRAVE_SQL_QUERY_COLUMN (g_object_ref (self->column)) : NULL;
}

void
lostrave_sql_query_constraint_set_column (LostraveSqlQueryConstraint *self, LostraveSqlQueryColumn *column)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (column != NULL);
  g_set_object (&self->column, column);
}

LostraveQueryHolder *
lostrave_sql_query_constraint_get_holder (LostraveSqlQueryConstraint *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->holder != NULL ? LOSTRAVE_QUERY_HOLDER (g_object_ref (self->holder)) : NULL;
}

void
lostrave_sql_query_constraint_set_holder (LostraveSqlQueryConstraint *self, LostraveQueryHolder *holder)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (holder != NULL);
  g_set_object (&self->holder, holder);
}

const gchar *
lostrave_sql_query_constraint_get_operator (LostraveSqlQueryConstraint *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->op;
}

gboolean
lostrave_sql_query_constraint_set_operator (LostraveSqlQueryConstraint *self, const gchar *op, GError **error)
{
  g_return_val_if_fail (self != NULL, FALSE);
  gint type = lostrave_core_query_operator_type (op);
  if (type < 0)
    {
      g_warning ("Invalid comparison operator %s", op != NULL ? op : "(null)");
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid '%s' operator", op != NULL ? op : "(null)");
      return FALSE;
    }
  g_free (self->op);
  self->op = g_strdup (op);
  self->op_type = type;
  return TRUE;
}

// The select of columns.

struct _LostraveSqlQuerySelectData {
  LostraveQueryExecutor parent;
  GSList *columns;
  gchar *query_string;
  GSList *orders;
  GSList *joins;
};

namespace {
struct DataOrder {
  LostraveQueryHolder *holder;
  gchar *type;
  gboolean asc;
};

struct DataJoin {
  GdaSqlSelectJoinType type;
  LostraveQueryHolder *left;
  LostraveSqlQueryColumn *right;
};

enum {
  DATA_PROP_CONNECTION = 1
};

void data_executable_init (LostraveExecutableInterface *iface);
void data_validable_init (LostraveValidableIFace *iface);
void data_selector_init (LostraveQuerySelectorInterface *iface);
} // namespace

G_DEFINE_TYPE_WITH_CODE (LostraveSqlQuerySelectData, lostrave_sql_query_select_data,
    LOSTRAVE_TYPE_QUERY_EXECUTOR,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_EXECUTABLE, data_executable_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_VALIDABLE, data_validable_init)
            G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_QUERY_SELECTOR, data_selector_init))

namespace {
gboolean
data_add_order (LostraveQueryExecutor *executor, LostraveQueryHolder *holder, const gchar *type)
{
  auto *self = LOSTRAVE_SQL_QUERY_SELECT_DATA (executor);
  auto *order = g_new0 (DataOrder, 1);
  order->holder = LOSTRAVE_QUERY_HOLDER (g_object_ref (holder));
  order->type = g_strdup (type);
  self->orders = g_slist_append (self->orders, order);
  return TRUE;
}

gboolean
data_add_join (LostraveQueryExecutor *executor, const gchar *join_type, LostraveQueryHolder *left_holder,
    LostraveQueryHolder *right_holder)
{
  g_return_val_if_fail (executor != NULL, FALSE);
  g_return_val_if_fail (join_type != NULL, FALSE);
  g_return_val_if_fail (left_holder != NULL, FALSE);
  g_return_val_if_fail (right_holder != NULL, FALSE);
  g_return_val_if_fail (LOSTRAVE_IS_SQL_QUERY_COLUMN (right_holder), FALSE);
  gint type = lostrave_core_join_type (join_type);
  if (type < 0)
    {
      g_warning ("Invalid join type %s", join_type);
      return FALSE;
    }
  auto *self = LOSTRAVE_SQL_QUERY_SELECT_DATA (executor);
  auto *join = g_new0 (DataJoin, 1);
  join->type = (GdaSqlSelectJoinType) type;
  join->left = LOSTRAVE_QUERY_HOLDER (g_object_ref (left_holder));
  join->right = LOSTRAVE_SQL_QUERY_COLUMN (g_object_ref (right_holder));
  self->joins = g_slist_append (self->joins, join);
  return TRUE;
}

gboolean
data_validate (LostraveValidable *validable, GError **error)
{
  auto *self = LOSTRAVE_SQL_QUERY_SELECT_DATA (validable);
  LostraveCoreExecutorPrivate *priv = lostrave_core_query_executor_get_private (self);
  priv->is_valid = FALSE;
  if (self->columns == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 8, "No single column added to selector");
      return FALSE;
    }
  for (GSList *l = self->columns; l != NULL; l = l->next)
    {
      gchar *property = NULL;
      LostraveQueryStorage *storage = column_parts (LOSTRAVE_SQL_QUERY_COLUMN (l->data), &property);
      g_free (property);
      if (storage == NULL)
        {
          g_set_error (
              error, LOSTRAVE_VALIDATION_ERROR, 8, "No QueryStorage associated with QuerySelectData");
          return FALSE;
        }
      gpointer klass = storage_class (storage);
      if (klass == NULL || !g_type_is_a (G_TYPE_FROM_CLASS (klass), G_TYPE_OBJECT))
        {
          gchar *name = NULL;
          g_object_get (storage, "dbclass", &name, NULL);
          g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3,
              "Invalid '%s' classname associated with QueryStorage", name != NULL ? name : "(null)");
          g_free (name);
          g_object_unref (storage);
          return FALSE;
        }
      g_object_unref (storage);
      if (lostrave_core_class_get_table (klass) == NULL)
        {
          g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 8, "No SQL table defined for '%s' class",
              G_OBJECT_CLASS_NAME (klass));
          return FALSE;
        }
    }
  if (priv->limit == 0)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid limit value (0). Expected > 0");
      return FALSE;
    }
  for (GSList *l = self->orders; l != NULL; l = l->next)
    {
      auto *order = (DataOrder *) l->data;
      gboolean asc = FALSE;
      if (!lostrave_core_order_type_parse (order->type, &asc))
        {
          g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid order type '%s'. Expected ASC or DESC",
              order->type != NULL ? order->type : "(null)");
          return FALSE;
        }
      order->asc = asc;
    }
  std::vector<GObject *> elements;
  if (priv->constraint != NULL)
    lostrave_core_list_tree (priv->constraint, elements);
  GError *first = NULL;
  for (auto it = elements.rbegin (); it != elements.rend (); ++it)
    {
      if (!LOSTRAVE_IS_SQL_QUERY_CONSTRAINT (*it) && !LOSTRAVE_IS_QUERY_CONSTRAINT_GROUP (*it))
        {
          g_clear_error (&first);
          g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3,
              "Invalid constraint type '%s'. Expected "
              "SqlQueryConstraint or SqlQueryConstraintGroup",
              G_OBJECT_TYPE_NAME (*it));
          return FALSE;
        }
      GError *inner = NULL;
      if (LOSTRAVE_IS_VALIDABLE (*it) && !lostrave_validable_validate (LOSTRAVE_VALIDABLE (*it), &inner)
          && first == NULL)
        first = inner;
      else
        g_clear_error (&inner);
    }
  if (first != NULL)
    {
      g_propagate_error (error, first);
      return FALSE;
    }
  priv->is_valid = TRUE;
  return TRUE;
}

gboolean
data_is_valid (LostraveValidable *validable)
{
  return lostrave_core_query_executor_get_private (validable)->is_valid;
}

void
data_validable_init (LostraveValidableIFace *iface)
{
  iface->validate = data_validate;
  iface->is_valid = data_is_valid;
}

// The place of the FROM target named ALIAS, or -1.
gint
target_index (LostraveConnection *lorq, GdaSqlSelectFrom *from, const gchar *alias)
{
  // Targets keep their alias quoted.
  gchar *quoted = lostrave_core_quote_id (lorq, alias != NULL ? alias : "");
  gint i = 0, found = -1;
  for (GSList *l = from->targets; found < 0 && l != NULL; l = l->next, i++)
    if (g_strcmp0 (((GdaSqlSelectTarget *) l->data)->as, quoted) == 0)
      found = i;
  g_free (quoted);
  return found;
}

void
add_target (LostraveConnection *lorq, GdaSqlSelectFrom *from, const gchar *table, const gchar *alias)
{
  GdaSqlSelectTarget *target = gda_sql_select_target_new (GDA_SQL_ANY_PART (from));
  target->table_name = g_strdup (table);
  target->as = lostrave_core_quote_id (lorq, alias != NULL ? alias : "");
  target->expr = lostrave_core_text_expr (GDA_SQL_ANY_PART (target), table);
  gda_sql_select_from_take_new_target (from, target);
}

// Adds the columns as fields, the first column of each table adding that
// table as a FROM target under the column's qualifier.
gboolean
add_columns (LostraveSqlQuerySelectData *self, LostraveCoreExecutorPrivate *priv, GError **error)
{
  GdaSqlStatementSelect *select = lostrave_core_executor_select (priv);
  GHashTable *tables = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  gboolean ok = TRUE;
  for (GSList *l = self->columns; ok && l != NULL; l = l->next)
    {
      auto *column = LOSTRAVE_SQL_QUERY_COLUMN (l->data);
      gchar *property = NULL;
      LostraveQueryStorage *storage = column_parts (column, &property);
      gpointer klass = storage_class (storage);
      g_clear_object (&storage);
      const gchar *table = klass != NULL ? lostrave_core_class_get_table (klass) : NULL;
      const gchar *colname = column_of (klass, property);
      if (column->qualifier == NULL || *column->qualifier == '\0')
        {
          g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 2, "Expected non null qualifier for '%s'",
              column->name != NULL ? column->name : "(null)");
          ok = FALSE;
        }
      else if (table == NULL || colname == NULL)
        {
          g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 3, "'%s' is not a property of the column's class",
              property != NULL ? property : "(null)");
          ok = FALSE;
        }
      else
        {
          gchar *qq = lostrave_core_quote_id (priv->lorq, column->qualifier);
          gchar *qc = lostrave_core_quote_id (priv->lorq, colname);
          gchar *text = g_strdup_printf ("%s.%s", qq, qc);
          GdaSqlSelectField *field = gda_sql_select_field_new (GDA_SQL_ANY_PART (select));
          field->expr = lostrave_core_text_expr (GDA_SQL_ANY_PART (field), text);
          field->as = lostrave_core_quote_id (priv->lorq, column->name != NULL ? column->name : colname);
          select->expr_list = g_slist_append (select->expr_list, field);
          g_free (text);
          g_free (qq);
          g_free (qc);
          if (!g_hash_table_contains (tables, table))
            {
              g_hash_table_add (tables, g_strdup (table));
              add_target (priv->lorq, select->from, table, column->qualifier);
              g_free (priv->main_alias);
              priv->main_alias = g_strdup (column->qualifier);
            }
        }
      g_free (property);
    }
  g_hash_table_destroy (tables);
  return ok;
}

gboolean
add_joins (LostraveSqlQuerySelectData *self, LostraveCoreExecutorPrivate *priv)
{
  GdaSqlSelectFrom *from = lostrave_core_executor_select (priv)->from;
  for (GSList *l = self->joins; l != NULL; l = l->next)
    {
      auto *join = (DataJoin *) l->data;
      gchar *left = holder_sql (priv->lorq, join->left);
      gchar *right = holder_sql (priv->lorq, LOSTRAVE_QUERY_HOLDER (join->right));
      gchar *condition = g_strdup_printf ("%s = %s", left, right);
      g_free (left);
      g_free (right);
      const gchar *alias = join->right->qualifier;
      gchar *property = NULL;
      LostraveQueryStorage *storage = column_parts (join->right, &property);
      g_free (property);
      gpointer klass = storage_class (storage);
      g_clear_object (&storage);
      const gchar *table = klass != NULL ? lostrave_core_class_get_table (klass) : NULL;
      if (table == NULL)
        table = alias;
      gint position = target_index (priv->lorq, from, alias);
      if (position < 0)
        {
          add_target (priv->lorq, from, table, alias);
          position = target_index (priv->lorq, from, alias);
        }
      GdaSqlSelectJoin *sj = gda_sql_select_join_new (GDA_SQL_ANY_PART (from));
      sj->type = join->type;
      sj->position = position;
      sj->expr = lostrave_core_text_expr (GDA_SQL_ANY_PART (sj), condition);
      gda_sql_select_from_take_new_join (from, sj);
      g_free (condition);
    }
  return TRUE;
}

void
add_orders (LostraveSqlQuerySelectData *self, LostraveCoreExecutorPrivate *priv)
{
  GdaSqlStatementSelect *select = lostrave_core_executor_select (priv);
  for (GSList *l = self->orders; l != NULL; l = l->next)
    {
      auto *order = (DataOrder *) l->data;
      gchar *text = holder_sql (priv->lorq, order->holder);
      GdaSqlSelectOrder *o = gda_sql_select_order_new (GDA_SQL_ANY_PART (select));
      o->asc = order->asc;
      o->expr = lostrave_core_text_expr (GDA_SQL_ANY_PART (o), text);
      g_free (text);
      select->order_by = g_slist_append (select->order_by, o);
    }
}

gboolean
data_run (LostraveSqlQuerySelectData *self, LostraveCoreExecutorPrivate *priv, GError **error)
{
  lostrave_core_executor_discard_statement (priv);
  priv->join_counter = 0;
  priv->n_conditions = 0;
  priv->statement = gda_sql_statement_new (GDA_SQL_STATEMENT_SELECT);
  GdaSqlStatementSelect *select = lostrave_core_executor_select (priv);
  select->from = gda_sql_select_from_new (GDA_SQL_ANY_PART (select));
  GdaSqlExpr *top = lostrave_core_operation_expr (GDA_SQL_ANY_PART (select), GDA_SQL_OPERATOR_TYPE_AND);
  select->where_cond = top;
  if (!add_columns (self, priv, error))
    return FALSE;
  add_joins (self, priv);
  if (priv->constraint != NULL)
    {
      LostraveQueryConstraintSimpleInterface *iface
          = LOSTRAVE_QUERY_CONSTRAINT_SIMPLE_GET_IFACE (priv->constraint);
      GError *inner = NULL;
      if (iface->priv != NULL && iface->priv->add_conditions_to_statement != NULL
          && !iface->priv->add_conditions_to_statement (self, priv->constraint, priv->statement, top, &inner))
        {
          g_set_error (error, inner != NULL ? inner->domain : LOSTRAVE_VALIDATION_ERROR,
              inner != NULL ? inner->code : 0, "%s",
              inner != NULL && inner->message != NULL ? inner->message : "Unknown error");
          g_clear_error (&inner);
          return FALSE;
        }
      if (priv->n_conditions == 1)
        lostrave_core_append_text_condition (top, "0<1");
      if (g_slist_length (top->cond->operands) == 1)
        lostrave_core_append_text_condition (top, "1=1");
    }
  else
    {
      lostrave_core_append_text_condition (top, "1=1");
      lostrave_core_append_text_condition (top, "0<1");
    }
  add_orders (self, priv);
  lostrave_core_select_set_window (select, priv->limit, priv->offset);

  GError *inner = NULL;
  if (!gda_sql_statement_check_structure (priv->statement, &inner))
    {
      g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 3, "Can't build SELECT statement: %s)",
          inner != NULL && inner->message != NULL ? inner->message
                                                  : g_dgettext ("lostrave", "Unknown reason"));
      g_clear_error (&inner);
      return FALSE;
    }
  GdaStatement *stmt = GDA_STATEMENT (g_object_new (GDA_TYPE_STATEMENT, "structure", priv->statement, NULL));
  GdaSet *params = NULL;
  gboolean ok = gda_statement_get_parameters (stmt, &params, &inner);
  for (guint i = 0; ok && params != NULL && i < priv->params->size (); i++)
    {
      gchar *name = g_strdup_printf ("p%u", i);
      GdaHolder *holder = gda_set_get_holder (params, name);
      g_free (name);
      ok = holder != NULL && gda_holder_set_value (holder, (*priv->params)[i], &inner);
    }
  if (!ok)
    {
      g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 3, "Execute error - %s",
          inner != NULL && inner->message != NULL ? inner->message : "can not bind values");
      g_clear_error (&inner);
      g_clear_object (&params);
      g_object_unref (stmt);
      return FALSE;
    }
  GdaConnection *cnc = priv->lorq->priv->connection;
  // Bound values are shown by their parameter names only.
  gchar *sql = gda_statement_to_sql_extended (stmt, cnc, params,
      (GdaStatementSqlFlag) (GDA_STATEMENT_SQL_PRETTY | GDA_STATEMENT_SQL_PARAMS_SHORT), NULL, NULL);
  g_free (self->query_string);
  self->query_string = sql;
  if (priv->lorq->priv->debug)
    g_debug ("QuerySelectData: %s", sql != NULL ? sql : "");
  GdaDataModel *model = gda_connection_statement_execute_select_full (
      cnc, stmt, params, GDA_STATEMENT_MODEL_RANDOM_ACCESS, NULL, &inner);
  g_clear_object (&params);
  g_object_unref (stmt);
  // Rows read their values by index in any order, which not every
  // provider's own result model answers right: the values are copied into
  // a model that keeps them.
  if (model != NULL)
    {
      GdaDataModelArray *copy = gda_data_model_array_copy_model (model, &inner);
      g_object_unref (model);
      model = copy != NULL ? GDA_DATA_MODEL (copy) : NULL;
    }
  if (model == NULL)
    {
      if (inner == NULL)
        g_set_error (
            error, LOSTRAVE_EXECUTION_ERROR, 3, "Execute error - Unknown reason, underlying error is NULL");
      else
        g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 3, "Execute error - %s", inner->message);
      g_clear_error (&inner);
      return FALSE;
    }
  priv->results_count = (guint) MAX (gda_data_model_get_n_rows (model), 0);
  g_clear_object (&priv->model);
  priv->model = model;
  return TRUE;
}

gboolean
data_execute (LostraveExecutable *executable, GError **error)
{
  auto *self = LOSTRAVE_SQL_QUERY_SELECT_DATA (executable);
  LostraveCoreExecutorPrivate *priv = lostrave_core_query_executor_get_private (self);
  lostrave_executable_execution_start (executable);
  if (!data_validate (LOSTRAVE_VALIDABLE (self), error))
    return FALSE;
  if (priv->lorq == NULL || priv->lorq->priv->connection == NULL)
    {
      g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 3, "Execute error - %s", "the connection is not open");
      return FALSE;
    }
  g_object_ref (self);
  GError *inner = NULL;
  gboolean ok = data_run (self, priv, &inner);
  gboolean qualifier_missing
      = !ok && inner != NULL && inner->domain == LOSTRAVE_EXECUTION_ERROR && inner->code == 2;
  if (inner != NULL)
    g_propagate_error (error, inner);
  if (!qualifier_missing)
    lostrave_executable_execution_end (executable);
  g_object_unref (self);
  return ok;
}

void
data_executable_init (LostraveExecutableInterface *iface)
{
  iface->execute = data_execute;
}

LostraveQueryResult *
data_get_query_result (LostraveQuerySelector *selector, GError **error)
{
  g_return_val_if_fail (selector != NULL, NULL);
  auto *self = LOSTRAVE_SQL_QUERY_SELECT_DATA (selector);
  LostraveCoreExecutorPrivate *priv = lostrave_core_query_executor_get_private (self);
  LostraveSqlQueryResult *result = lostrave_sql_query_result_new (selector, priv->model);
  if (result == NULL)
    return NULL;
  guint n = 0;
  LostraveSqlQueryColumn **columns = lostrave_sql_query_select_data_get_columns (self, &n);
  if (columns != NULL)
    {
      lostrave_sql_query_result_set_columns (result, (LostraveQueryColumn **) columns, n, error);
      for (guint i = 0; i < n; i++)
        g_object_unref (columns[i]);
      g_free (columns);
    }
  return LOSTRAVE_QUERY_RESULT (result);
}

LostraveConnection *
data_get_connection (LostraveQuerySelector *selector)
{
  g_return_val_if_fail (selector != NULL, NULL);
  LostraveCoreExecutorPrivate *priv = lostrave_core_query_executor_get_private (selector);
  return priv->lorq != NULL ? LOSTRAVE_CONNECTION (g_object_ref (priv->lorq)) : NULL;
}

const gchar *
data_get_query_string (LostraveQuerySelector *selector)
{
  g_return_val_if_fail (selector != NULL, NULL);
  return LOSTRAVE_SQL_QUERY_SELECT_DATA (selector)->query_string;
}

void
data_selector_init (LostraveQuerySelectorInterface *iface)
{
  iface->get_query_result = data_get_query_result;
  iface->get_connection = data_get_connection;
  iface->get_query_string = data_get_query_string;
}

void
data_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LostraveCoreExecutorPrivate *priv = lostrave_core_query_executor_get_private (object);
  switch (id)
    {
    case DATA_PROP_CONNECTION:
      g_set_object (&priv->lorq, (LostraveConnection *) g_value_get_object (value));
      priv->boolean_literal = priv->lorq != NULL && priv->lorq->priv->config != NULL
                              && priv->lorq->priv->config->priv->db_type_id == LOSTRAVE_DB_TYPE_SQLITE;
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

void
data_dispose (GObject *object)
{
  auto *self = LOSTRAVE_SQL_QUERY_SELECT_DATA (object);
  g_slist_free_full (self->columns, g_object_unref);
  self->columns = NULL;
  G_OBJECT_CLASS (lostrave_sql_query_select_data_parent_class)->dispose (object);
}

void
data_finalize (GObject *object)
{
  auto *self = LOSTRAVE_SQL_QUERY_SELECT_DATA (object);
  g_free (self->query_string);
  for (GSList *l = self->orders; l != NULL; l = l->next)
    {
      auto *order = (DataOrder *) l->data;
      g_object_unref (order->holder);
      g_free (order->type);
      g_free (order);
    }
  g_slist_free (self->orders);
  for (GSList *l = self->joins; l != NULL; l = l->next)
    {
      auto *join = (DataJoin *) l->data;
      g_object_unref (join->left);
      g_object_unref (join->right);
      g_free (join);
    }
  g_slist_free (self->joins);
  G_OBJECT_CLASS (lostrave_sql_query_select_data_parent_class)->finalize (object);
}
} // namespace

static void
lostrave_sql_query_select_data_class_init (LostraveSqlQuerySelectDataClass *klass)
{
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->set_property = data_set_property;
  oc->dispose = data_dispose;
  oc->finalize = data_finalize;
  auto *ek = LOSTRAVE_QUERY_EXECUTOR_CLASS (klass);
  ek->add_order = data_add_order;
  ek->add_join = data_add_join;
  g_object_class_install_property (oc, DATA_PROP_CONNECTION,
      g_param_spec_object ("connection", "", "", LOSTRAVE_TYPE_CONNECTION,
          (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY)));
}

static void
lostrave_sql_query_select_data_init (LostraveSqlQuerySelectData *)
{
}

LostraveSqlQuerySelectData *
lostrave_sql_query_select_data_new (LostraveConnection *lorq)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  return LOSTRAVE_SQL_QUERY_SELECT_DATA (
      g_object_new (LOSTRAVE_TYPE_SQL_QUERY_SELECT_DATA, "connection", lorq, NULL));
}

gboolean
lostrave_sql_query_select_data_add_column (LostraveSqlQuerySelectData *self, LostraveSqlQueryColumn *column)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (column != NULL, FALSE);
  self->columns = g_slist_append (self->columns, g_object_ref (column));
  return TRUE;
}

LostraveSqlQueryColumn **
lostrave_sql_query_select_data_get_columns (LostraveSqlQuerySelectData *self, guint *n_columns)
{
  g_return_val_if_fail (self != NULL, NULL);
  if (n_columns != NULL)
    *n_columns = 0;
  guint n = g_slist_length (self->columns);
  if (n == 0)
    return NULL;
  auto **columns = g_new0 (LostraveSqlQueryColumn *, n + 1);
  guint i = 0;
  for (GSList *l = self->columns; l != NULL; l = l->next)
    columns[i++] = LOSTRAVE_SQL_QUERY_COLUMN (g_object_ref (l->data));
  if (n_columns != NULL)
    *n_columns = n;
  return columns;
}
