// Executables, the query executor and the select of whole objects, with
// the property resolution that turns property names into column
// references.  Statements are built as libgda statement structures and
// every value from a constraint is bound as a statement parameter.
//
// Lists of values for IN reach constraints as GValueArray (see the query
// elements); this file targets the same GLib version.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include <xevostra/lostrave_query_select.h>

#include "lostrave_core_query.h"
#include "lostrave_core_query_executor.h"
#include "lostrave_core_workspace.h"
#include "lostrave_private.h"
#include <xevostra/lostrave_reflection.h>

#include <vector>

// Executables.

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (lostrave-execution-error-quark, lostrave_execution_error)
// clang-format on

namespace {
// Signal ids shared by all executables. They are 0 until lostrave_executable_default_init runs,
// which GObject does before the first instance of an implementing class can exist, so the emitters
// below find them set.
guint execution_start_signal;
guint execution_end_signal;
} // namespace

G_DEFINE_INTERFACE (LostraveExecutable, lostrave_executable, G_TYPE_OBJECT)

static void
lostrave_executable_default_init (LostraveExecutableInterface *iface)
{
  // RUN_LAST lets connected handlers run before the slot of the implementing class. With
  // NO_RECURSE an emission raised from inside a handler restarts the running one instead of
  // nesting. Neither signal carries arguments, so a handler has to ask the object for its state.
  execution_start_signal = g_signal_new ("execution-start", G_TYPE_FROM_INTERFACE (iface),
      (GSignalFlags) (G_SIGNAL_RUN_LAST | G_SIGNAL_NO_RECURSE | G_SIGNAL_NO_HOOKS),
      G_STRUCT_OFFSET (LostraveExecutableInterface, execution_start), NULL, NULL, NULL, G_TYPE_NONE, 0);
  execution_end_signal = g_signal_new ("execution-end", G_TYPE_FROM_INTERFACE (iface),
      (GSignalFlags) (G_SIGNAL_RUN_LAST | G_SIGNAL_NO_RECURSE | G_SIGNAL_NO_HOOKS),
      G_STRUCT_OFFSET (LostraveExecutableInterface, execution_end), NULL, NULL, NULL, G_TYPE_NONE, 0);
}

// Dispatches to the class's execute slot. An empty slot is an ordinary error here, not a
// programming warning, because executor_executable_init leaves both slots empty: a subclass of the
// executor has to fill them itself, as the select does.
gboolean
lostrave_executable_execute (LostraveExecutable *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_EXECUTABLE (self), FALSE);
  LostraveExecutableInterface *iface = LOSTRAVE_EXECUTABLE_GET_IFACE (self);
  if (iface->execute == NULL)
    {
      g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 3, "%s class doesn't implement execute() method",
          G_OBJECT_TYPE_NAME (self));
      return FALSE;
    }
  return iface->execute (self, error);
}

// Follows the same path as execute but through its own slot, so a class may offer one of the two
// and still report the other as an error.
gboolean
lostrave_executable_execute_async (LostraveExecutable *self, GError **error)
{
  g_return_val_if_fail (LOSTRAVE_IS_EXECUTABLE (self), FALSE);
  LostraveExecutableInterface *iface = LOSTRAVE_EXECUTABLE_GET_IFACE (self);
  if (iface->execute_async == NULL)
    {
      g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 3, "%s class doesn't implement execute_async() method",
          G_OBJECT_TYPE_NAME (self));
      return FALSE;
    }
  return iface->execute_async (self, error);
}

// For implementations to call right before they run their statement; nothing in the dispatch
// functions above emits it for them.
void
lostrave_executable_execution_start (LostraveExecutable *self)
{
  g_return_if_fail (LOSTRAVE_IS_EXECUTABLE (self));
  g_signal_emit (self, execution_start_signal, 0);
}

// The counterpart of execution_start. It carries no result, so handlers can't tell success from
// failure by the signal alone.
void
lostrave_executable_execution_end (LostraveExecutable *self)
{
  g_return_if_fail (LOSTRAVE_IS_EXECUTABLE (self));
  g_signal_emit (self, execution_end_signal, 0);
}

// The executor.

namespace {
typedef LostraveCoreExecutorPrivate ExecutorPrivate;

// One ORDER BY entry. The property reference and the type string are owned by the entry and
// released in executor_finalize. The direction is kept as the text given, and asc means nothing
// until select_validate has parsed that text.
struct Order {
  LostraveQueryProperty *property;
  gboolean asc;
  gchar *type;
};

// One explicit join, with an owned reference to each side. The right property must have a storage,
// since that storage names the table to join; the left one may have none and is then resolved
// against the main table.
struct Join {
  LostraveQueryProperty *left;
  LostraveQueryProperty *right;
  GdaSqlSelectJoinType type;
};

// Property ids start at 1 because GObject reserves 0.
enum {
  EXECUTOR_PROP_RESULTSCOUNT = 1,
  EXECUTOR_PROP_CONSTRAINT
};

void executor_executable_init (LostraveExecutableInterface *iface);
} // namespace

// G_ADD_PRIVATE builds the name of the private struct from the type name plus "Private". The alias
// lets the macro find the struct that the executor's other sources know under its shared name.
typedef LostraveCoreExecutorPrivate LostraveQueryExecutorPrivate;

// Abstract base that keeps the state of a query: constraint, orders, joins, window, statement,
// bound values and result model. The class methods only collect input; building and running the
// statement is left to subclasses, which reach the same state through epriv.
G_DEFINE_ABSTRACT_TYPE_WITH_CODE (LostraveQueryExecutor, lostrave_query_executor, G_TYPE_OBJECT,
    G_ADD_PRIVATE (LostraveQueryExecutor)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_EXECUTABLE, executor_executable_init))

namespace {
// Works for instances of any subclass, because the private struct belongs to the executor type.
// The pointer is valid as long as the instance is and must not be freed.
ExecutorPrivate *
epriv (gpointer executor)
{
  return (ExecutorPrivate *) lostrave_query_executor_get_instance_private (
      LOSTRAVE_QUERY_EXECUTOR (executor));
}

// Left empty on purpose of dispatch: both execute slots stay NULL, and lostrave_executable_execute
// turns that into an error for a subclass that does not implement the interface again.
void
executor_executable_init (LostraveExecutableInterface *)
{
}

// Frees the bound values but keeps the vector itself, which lives until finalize. Since param_expr
// names a parameter after the vector's size, clearing also restarts the names at p0; it must go
// with a new statement, or old names would point at new values.
void
clear_params (ExecutorPrivate *priv)
{
  for (GValue *v : *priv->params)
    gda_value_free (v);
  priv->params->clear ();
}

gboolean
executor_set_constraint (LostraveQueryExecutor *self, LostraveQueryConstraintSimple *constraint)
{
  ExecutorPrivate *priv = epriv (self);
  // The new reference is taken before the old one is dropped. If the same constraint is set again
  // while the executor holds its last reference, the other order would destroy it first.
  g_object_ref (constraint);
  g_clear_object (&priv->constraint);
  priv->constraint = constraint;
  return TRUE;
}

// Takes any number. A negative limit means no limit, and 0 is refused only later, by
// select_validate.
gboolean
executor_set_limit (LostraveQueryExecutor *self, gint limit)
{
  epriv (self)->limit = limit;
  return TRUE;
}

// A negative offset means none. An offset of 0 counts as given and is written into the statement.
gboolean
executor_set_offset (LostraveQueryExecutor *self, gint offset)
{
  epriv (self)->offset = offset;
  return TRUE;
}

// Stores the direction unparsed, so NULL or a misspelt text is accepted here and reported when the
// select is validated. Only a query property can be ordered by; any other holder is refused at
// once.
gboolean
executor_add_order (LostraveQueryExecutor *self, LostraveQueryHolder *holder, const gchar *type)
{
  g_return_val_if_fail (LOSTRAVE_IS_QUERY_PROPERTY (holder), FALSE);
  auto *order = g_new0 (Order, 1);
  order->property = LOSTRAVE_QUERY_PROPERTY (g_object_ref (holder));
  order->type = g_strdup (type);
  ExecutorPrivate *priv = epriv (self);
  // Appending keeps the order of the calls, which becomes the precedence in ORDER BY: the property
  // added first sorts first.
  priv->orders = g_slist_append (priv->orders, order);
  return TRUE;
}

// Unlike an order, a join is checked when it is added: the type must be known and the right side
// must have a storage. Nothing is allocated before the last check, so the failure paths have
// nothing to free.
gboolean
executor_add_join (LostraveQueryExecutor *self, const gchar *join_type, LostraveQueryHolder *left_holder,
    LostraveQueryHolder *right_holder)
{
  g_return_val_if_fail (LOSTRAVE_IS_QUERY_PROPERTY (left_holder), FALSE);
  g_return_val_if_fail (LOSTRAVE_IS_QUERY_PROPERTY (right_holder), FALSE);
  gint type = lostrave_core_join_type (join_type);
  // lostrave_core_join_type answers -1 for an unknown name, which is why the result is kept as a
  // signed number and cast to the enum only after this test.
  if (type < 0)
    {
      g_warning ("Invalid join type %s", join_type);
      return FALSE;
    }
  // add_explicit_joins takes both the joined table and its alias from this storage, so a join
  // without it could not be built.
  if (lostrave_core_query_property_get_storage (LOSTRAVE_QUERY_PROPERTY (right_holder)) == NULL)
    {
      g_warning ("Can not add join. Right property storage is NULL. ");
      return FALSE;
    }
  auto *join = g_new0 (Join, 1);
  join->left = LOSTRAVE_QUERY_PROPERTY (g_object_ref (left_holder));
  join->right = LOSTRAVE_QUERY_PROPERTY (g_object_ref (right_holder));
  join->type = (GdaSqlSelectJoinType) type;
  ExecutorPrivate *priv = epriv (self);
  priv->joins = g_slist_append (priv->joins, join);
  return TRUE;
}

// Rows of the last successful run, or 0 before the first one. Setting a limit or a constraint does
// not change it until the query runs again.
guint
executor_get_results_count (LostraveQueryExecutor *self)
{
  return epriv (self)->results_count;
}

void
executor_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  ExecutorPrivate *priv = epriv (object);
  switch (id)
    {
    case EXECUTOR_PROP_RESULTSCOUNT:
      g_value_set_uint (value, priv->results_count);
      break;
    // g_value_set_object takes a reference of its own for the value and accepts NULL, so an
    // executor without a constraint reads as NULL.
    case EXECUTOR_PROP_CONSTRAINT:
      g_value_set_object (value, priv->constraint);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Drops the references to other objects. GObject may call dispose more than once, and
// g_clear_object sets each field to NULL, so a second pass does nothing. From here on the storage
// is NULL and main_class finds no class.
void
executor_dispose (GObject *object)
{
  ExecutorPrivate *priv = epriv (object);
  g_clear_object (&priv->lorq);
  g_clear_object (&priv->storage);
  g_clear_object (&priv->constraint);
  G_OBJECT_CLASS (lostrave_query_executor_parent_class)->dispose (object);
}

// Releases what the executor owns alone. Objects listed from the result hold their own reference
// to the model, so dropping the executor's one does not take their rows away.
void
executor_finalize (GObject *object)
{
  ExecutorPrivate *priv = epriv (object);
  g_clear_object (&priv->model);
  for (GSList *l = priv->orders; l != NULL; l = l->next)
    {
      auto *order = (Order *) l->data;
      g_object_unref (order->property);
      g_free (order->type);
      g_free (order);
    }
  g_slist_free (priv->orders);
  for (GSList *l = priv->joins; l != NULL; l = l->next)
    {
      auto *join = (Join *) l->data;
      g_object_unref (join->left);
      g_object_unref (join->right);
      g_free (join);
    }
  g_slist_free (priv->joins);
  g_free (priv->main_alias);
  // The statement of the last successful run is still here, since select_run discards it only on
  // failure or at the start of the next run.
  if (priv->statement != NULL)
    gda_sql_statement_free (priv->statement);
  clear_params (priv);
  delete priv->params;
  G_OBJECT_CLASS (lostrave_query_executor_parent_class)->finalize (object);
}
} // namespace

// Subclasses inherit these slots and may override them; the public functions below go through the
// class, so an override takes effect there. Both properties are read-only, and the constraint is
// changed through set_constraint.
static void
lostrave_query_executor_class_init (LostraveQueryExecutorClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->get_property = executor_get_property;
  gobject_class->dispose = executor_dispose;
  gobject_class->finalize = executor_finalize;
  klass->set_constraint = executor_set_constraint;
  klass->set_limit = executor_set_limit;
  klass->set_offset = executor_set_offset;
  klass->add_order = executor_add_order;
  klass->add_join = executor_add_join;
  klass->get_results_count = executor_get_results_count;
  g_object_class_install_property (gobject_class, EXECUTOR_PROP_RESULTSCOUNT,
      g_param_spec_uint ("resultscount", "Number of objects.", "", 0, G_MAXUINT, 0, G_PARAM_READABLE));
  g_object_class_install_property (gobject_class, EXECUTOR_PROP_CONSTRAINT,
      g_param_spec_object ("constraint", "", "", LOSTRAVE_TYPE_QUERY_CONSTRAINT_SIMPLE, G_PARAM_READABLE));
}

// GObject hands over zeroed private data, so only fields whose default is not zero are set. Limit
// and offset need -1 for "not given": 0 would be an invalid limit and a real offset. read_only
// starts as TRUE, so listed objects read their properties from the result row by default.
static void
lostrave_query_executor_init (LostraveQueryExecutor *self)
{
  ExecutorPrivate *priv = epriv (self);
  priv->limit = -1;
  priv->offset = -1;
  priv->read_only = TRUE;
  priv->params = new std::vector<GValue *>;
}

// The type is abstract and cannot be instantiated, so this gives NULL; create a concrete executor
// such as the select instead.
LostraveQueryExecutor *
lostrave_query_executor_new (void)
{
  return NULL;
}

// A constraint can be replaced but not removed, since NULL is refused here and
// executor_set_constraint relies on that when it takes its reference. Only one constraint is held;
// several conditions go into a constraint group.
gboolean
lostrave_query_executor_set_constraint (
    LostraveQueryExecutor *self, LostraveQueryConstraintSimple *constraint)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (constraint != NULL, FALSE);
  return LOSTRAVE_QUERY_EXECUTOR_GET_CLASS (self)->set_constraint (self, constraint);
}

gboolean
lostrave_query_executor_set_limit (LostraveQueryExecutor *self, gint limit)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return LOSTRAVE_QUERY_EXECUTOR_GET_CLASS (self)->set_limit (self, limit);
}

gboolean
lostrave_query_executor_set_offset (LostraveQueryExecutor *self, gint offset)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return LOSTRAVE_QUERY_EXECUTOR_GET_CLASS (self)->set_offset (self, offset);
}

// TYPE may be NULL at this point, as validation reports a missing direction with a proper error.
gboolean
lostrave_query_executor_add_order (
    LostraveQueryExecutor *self, LostraveQueryHolder *holder, const gchar *type)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (holder != NULL, FALSE);
  return LOSTRAVE_QUERY_EXECUTOR_GET_CLASS (self)->add_order (self, holder, type);
}

// The join type must not be NULL because it is lowercased without a further check. FALSE means
// that the join was not stored, and there is no GError, only a warning.
gboolean
lostrave_query_executor_add_join (LostraveQueryExecutor *self, const gchar *join_type,
    LostraveQueryHolder *left_holder, LostraveQueryHolder *right_holder)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (join_type != NULL, FALSE);
  g_return_val_if_fail (left_holder != NULL, FALSE);
  g_return_val_if_fail (right_holder != NULL, FALSE);
  return LOSTRAVE_QUERY_EXECUTOR_GET_CLASS (self)->add_join (self, join_type, left_holder, right_holder);
}

guint
lostrave_query_executor_get_results_count (LostraveQueryExecutor *self)
{
  g_return_val_if_fail (self != NULL, 0);
  return LOSTRAVE_QUERY_EXECUTOR_GET_CLASS (self)->get_results_count (self);
}

// Statement parts.

namespace {
// Valid only while priv->statement exists, that is between its creation in select_run and
// discard_statement. The cast holds because the statement is created as a SELECT.
GdaSqlStatementSelect *
select_of (ExecutorPrivate *priv)
{
  return (GdaSqlStatementSelect *) priv->statement->contents;
}

// Gives t1, t2, t3 and so on; the caller frees the string. The counter is not reset between runs,
// unlike join_counter: storages keep the alias they got in an earlier run, and a restarted count
// could hand the same name to another table.
gchar *
next_alias (ExecutorPrivate *priv)
{
  return g_strdup_printf ("t%d", ++priv->alias_counter);
}

// Adds a table to FROM under an alias. TABLE is used as SQL text and may also be a whole subselect
// in parentheses, as add_workspace_join passes. Both strings are copied, so the caller keeps its
// own.
void
add_target (ExecutorPrivate *priv, const gchar *table, const gchar *alias)
{
  GdaSqlSelectFrom *from = select_of (priv)->from;
  GdaSqlSelectTarget *target = gda_sql_select_target_new (GDA_SQL_ANY_PART (from));
  target->table_name = g_strdup (table);
  target->as = g_strdup (alias);
  target->expr = lostrave_core_text_expr (GDA_SQL_ANY_PART (target), table);
  gda_sql_select_from_take_new_target (from, target);
}

// A join introduces the FROM target added with it; its position is that
// target's place in the FROM list (the main table is 0).
void
add_join_to_statement (ExecutorPrivate *priv, GdaSqlSelectJoinType type, const gchar *condition,
    const gchar *table, const gchar *alias)
{
  GdaSqlSelectFrom *from = select_of (priv)->from;
  add_target (priv, table, alias);
  GdaSqlSelectJoin *join = gda_sql_select_join_new (GDA_SQL_ANY_PART (from));
  join->type = type;
  // The main table is target 0 and the counter starts at 0 for each run, so the first join gets
  // position 1 and the second 2. This stays right only while every target after the main one is
  // added through this function; a bare add_target in between would shift the later joins to wrong
  // tables.
  join->position = ++priv->join_counter;
  join->expr = lostrave_core_text_expr (GDA_SQL_ANY_PART (join), condition);
  gda_sql_select_from_take_new_join (from, join);
}

// Looks up a class by its GType name and gives NULL for a type that is not registered or does not
// derive from the database object type, so callers can read column names from the result without
// testing it again. The class reference also makes GObject initialize a class that has not been
// used yet.
GObjectClass *
class_by_name (const gchar *name)
{
  GType type = name != NULL ? g_type_from_name (name) : 0;
  if (type == 0 || !g_type_is_a (type, LOSTRAVE_TYPE_DBOBJECT))
    return NULL;
  return G_OBJECT_CLASS (g_type_class_ref (type));
}

// One resolution of a dotted property name.
struct Resolution {
  gpointer klass;
  const gchar *table;
  gchar *alias;
  const gchar *target_table;
  gchar *target_alias;
  const gchar *column;
  const gchar *target_column;
  ExecutorPrivate *priv;
};

// Joins the target table on the current column. With alias t1 and column guid, target alias t2 and
// target column parent_guid, the condition is "t1.guid = t2.parent_guid". It is a LEFT join, so
// records without a partner stay in the result.
void
resolution_join (Resolution *r)
{
  gchar *condition
      = g_strdup_printf ("%s.%s = %s.%s", r->alias, r->column, r->target_alias, r->target_column);
  add_join_to_statement (r->priv, GDA_SQL_SELECT_JOIN_LEFT, condition, r->target_table, r->target_alias);
  g_free (condition);
}

// Takes one step: PART is the token to follow, NEXT the one after it, whose column the step ends
// on. FALSE ends the walk. Names with a meaning of their own are tried before the properties of
// the current class.
gboolean
reserved_step (Resolution *r, const gchar *part, const gchar *next)
{
  // Metadata columns are read from the current table itself: only the column name comes from the
  // metadata class, the alias stays and no join is added.
  if (g_str_equal (part, "metadata"))
    {
      GObjectClass *mk = class_by_name ("LostraveMetadata");
      r->column = mk != NULL ? lostrave_core_class_get_property_colname (mk, next) : NULL;
      return r->column != NULL;
    }
  if (g_str_equal (part, "parameter") || g_str_equal (part, "attachment"))
    {
      gboolean param = g_str_equal (part, "parameter");
      GObjectClass *k = class_by_name (param ? "lostrave_parameter" : "lostrave_attachment");
      if (k == NULL)
        return FALSE;
      r->klass = k;
      r->target_table = param ? "record_extension" : "blobs";
      r->target_column = "parent_guid";
      // The parts of the join are needed first: column is the left side of the condition while
      // resolution_join runs, and becomes the column of NEXT only afterwards. For "parameter.x" on
      // t1 this joins record_extension as t2 on t1.guid = t2.parent_guid and ends on t2 with the
      // column of x.
      r->column = "guid";
      g_free (r->target_alias);
      r->target_alias = next_alias (r->priv);
      resolution_join (r);
      r->column = lostrave_core_class_get_property_colname (k, next);
      r->table = r->target_table;
      // The joined table becomes the current one, so a following step would join from there. The
      // copy is needed because target_alias is replaced and freed on its own.
      g_free (r->alias);
      r->alias = g_strdup (r->target_alias);
      return TRUE;
    }
  // A plain property: its column is the result, or the left side of the join if the property turns
  // out to be a link to another class.
  r->column = lostrave_core_class_get_property_colname (r->klass, part);
  LostraveReflectionProperty *rp = lostrave_reflection_property_new ((LostraveDBObjectClass *) r->klass);
  if (rp == NULL || !lostrave_reflection_property_is_link (rp, part))
    {
      if (rp != NULL)
        g_object_unref (rp);
      return TRUE;
    }
  gpointer link = lostrave_reflection_property_get_link_class (rp, part);
  const gchar *target = lostrave_reflection_property_get_link_target (rp, part);
  g_object_unref (rp);
  if (link == NULL || target == NULL || r->column == NULL)
    return FALSE;
  // Moves on to the linked class. With t1 as the current table and t2 as the new alias, the join
  // compares the link's column in t1 with the target property's column in t2; then NEXT is looked
  // up in the linked class.
  r->klass = link;
  r->target_column = lostrave_core_class_get_property_colname (link, target);
  r->target_table = lostrave_core_class_get_table (link);
  if (r->target_column == NULL || r->target_table == NULL)
    return FALSE;
  g_free (r->target_alias);
  r->target_alias = next_alias (r->priv);
  resolution_join (r);
  r->table = r->target_table;
  g_free (r->alias);
  r->alias = g_strdup (r->target_alias);
  r->column = lostrave_core_class_get_property_colname (link, next);
  return TRUE;
}
} // namespace

// Turns a property name into quoted "alias.column" text, which the caller frees. A name of one
// token is read from the storage's class; "a.b" and "a.b.c" add joins to the current statement, so
// that needs an open statement and resolving the same name twice joins twice. NULL can come back
// without ERROR being set, so callers supply an error of their own.
gchar *
lostrave_core_query_compute_constraint_property (
    gpointer executor, LostraveQueryStorage *storage, const gchar *name, GError **error)
{
  g_return_val_if_fail (executor != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  ExecutorPrivate *priv = epriv (executor);
  // The main storage is read under the main table's alias, whatever
  // aliases joins took since.
  if (storage != NULL && storage == priv->storage)
    lostrave_core_query_storage_set_alias (storage, priv->main_alias);
  else if (storage != NULL && lostrave_core_query_storage_get_alias (storage) == NULL)
    {
      gchar *alias = next_alias (priv);
      lostrave_core_query_storage_set_alias (storage, alias);
      g_free (alias);
    }
  // Without a storage the name belongs to the main table: its class comes from the executor's
  // storage and its alias is main_alias.
  LostraveQueryStorage *from = storage != NULL ? storage : priv->storage;
  gpointer klass = from != NULL ? lostrave_core_query_storage_get_class (from) : NULL;
  const gchar *alias = storage != NULL ? lostrave_core_query_storage_get_alias (storage) : priv->main_alias;
  if (klass == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9,
          "Property '%s' doesn't seem to be registered for '%s' class", name, "(none)");
      return NULL;
    }
  // A limit of -1 splits at every dot, so an overlong name shows up as more than three tokens and
  // is refused below instead of being cut short.
  gchar **parts = g_strsplit (name, ".", -1);
  guint n = g_strv_length (parts);
  gchar *result = NULL;
  if (n == 1)
    {
      const gchar *column = lostrave_core_class_get_property_colname (klass, name);
      if (column == NULL)
        g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9,
            "Property '%s' doesn't seem to be registered for '%s' class", name, G_OBJECT_CLASS_NAME (klass));
      else
        {
          // Alias and column are quoted separately, so the dot between them remains a separator.
          gchar *a = lostrave_core_quote_id (priv->lorq, alias != NULL ? alias : "");
          gchar *c = lostrave_core_quote_id (priv->lorq, column);
          result = g_strdup_printf ("%s.%s", a, c);
          g_free (a);
          g_free (c);
        }
    }
  else if (n > 3)
    g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, "Failed to parse '%s'. At most 3 tokens allowed", name);
  else
    {
      // Zero-initialized, so that column and target_alias are NULL if the walk sets neither; the
      // test and the frees below rely on it.
      Resolution r = {};
      r.klass = klass;
      r.table = lostrave_core_class_get_table (klass);
      r.alias = g_strdup (alias);
      r.priv = priv;
      // Each step takes a token and its successor: "a.b.c" gives (a, b) and then (b, c), the
      // second starting from the table that the first one ended on.
      for (guint i = 0; i + 1 < n; i++)
        if (!reserved_step (&r, parts[i], parts[i + 1]))
          break;
      if (r.alias != NULL && r.column != NULL)
        {
          gchar *a = lostrave_core_quote_id (priv->lorq, r.alias);
          gchar *c = lostrave_core_quote_id (priv->lorq, r.column);
          result = g_strdup_printf ("%s.%s", a, c);
          g_free (a);
          g_free (c);
        }
      g_free (r.alias);
      g_free (r.target_alias);
    }
  g_strfreev (parts);
  return result;
}

// Conditions of constraints.

namespace {
// Makes a parameter operand for one value; NULL for a value that cannot
// be bound.
GdaSqlExpr *
param_expr (ExecutorPrivate *priv, GdaSqlAnyPart *parent, const GValue *value)
{
  GValue *bound = NULL;
  switch (G_TYPE_FUNDAMENTAL (G_VALUE_TYPE (value)))
    {
    // Booleans are bound as the integers 1 and 0.
    case G_TYPE_BOOLEAN:
      bound = gda_value_new (G_TYPE_INT);
      g_value_set_int (bound, g_value_get_boolean (value) ? 1 : 0);
      break;
    case G_TYPE_INT:
      bound = gda_value_new (G_TYPE_INT);
      g_value_set_int (bound, g_value_get_int (value));
      break;
    case G_TYPE_UINT:
      // Not every provider binds 64-bit numbers: plain integers where
      // the value fits.
      if (g_value_get_uint (value) <= G_MAXINT)
        {
          bound = gda_value_new (G_TYPE_INT);
          g_value_set_int (bound, (gint) g_value_get_uint (value));
        }
      else
        {
          bound = gda_value_new (G_TYPE_INT64);
          g_value_set_int64 (bound, g_value_get_uint (value));
        }
      break;
    // Widened to double, which holds every float exactly.
    case G_TYPE_FLOAT:
      bound = gda_value_new (G_TYPE_DOUBLE);
      g_value_set_double (bound, g_value_get_float (value));
      break;
    // A NULL string is bound as an empty one, because the parameter made below does not accept
    // null.
    case G_TYPE_STRING:
      bound = gda_value_new (G_TYPE_STRING);
      g_value_set_string (bound, g_value_get_string (value) != NULL ? g_value_get_string (value) : "");
      break;
    // Any other fundamental type, 64-bit integers and doubles among them, is refused; the caller
    // turns NULL into a validation error that names the type. Nothing has been added to params
    // yet.
    default:
      return NULL;
    }
  // The name is the index the value is about to get: the first value is p0, the second p1.
  // select_run rebuilds the names from the indexes to bind the values, so the name must be made
  // before the push and values may not be reordered or removed one by one.
  gchar *name = g_strdup_printf ("p%u", (guint) priv->params->size ());
  // From here params owns the value, and clear_params frees it. The expression only knows its name
  // and type.
  priv->params->push_back (bound);
  GdaSqlExpr *expr = gda_sql_expr_new (parent);
  expr->param_spec = g_new0 (GdaSqlParamSpec, 1);
  // The name now belongs to the parameter and is freed with the expression tree, hence no g_free
  // here.
  expr->param_spec->name = name;
  expr->param_spec->g_type = G_VALUE_TYPE (bound);
  expr->param_spec->is_param = TRUE;
  expr->param_spec->nullok = FALSE;
  return expr;
}
} // namespace

// Gives the column select access to the same state that the functions here work on.
LostraveCoreExecutorPrivate *
lostrave_core_query_executor_get_private (gpointer executor)
{
  return epriv (executor);
}

// Binds a value for code outside this unit into the same numbered list, so its parameters and
// those of the constraints never share a name.
GdaSqlExpr *
lostrave_core_query_executor_param_expr (gpointer executor, GdaSqlAnyPart *parent, const GValue *value)
{
  return param_expr (epriv (executor), parent, value);
}

// Adds one "column operator value" condition to the statement. The condition is built completely
// on its own and attached to the parent only at the end, so a failure leaves the tree as it was,
// apart from joins added while resolving the name and values already bound; select_run discards
// the whole statement in that case.
gboolean
lostrave_core_query_constraint_add_conditions (gpointer executor, LostraveQueryConstraintSimple *simple,
    gpointer statement, gpointer parent_expr, GError **error)
{
  ExecutorPrivate *priv = epriv (executor);
  auto *self = LOSTRAVE_QUERY_CONSTRAINT (simple);
  LostraveQueryStorage *storage = lostrave_query_constraint_get_storage (self);
  // A storage other than the main one needs an alias before columns can be named by it. One that
  // has an alias keeps it, so several conditions on a storage refer to the same table.
  if (storage != NULL && storage != priv->storage && lostrave_core_query_storage_get_alias (storage) == NULL)
    {
      gchar *alias = next_alias (priv);
      lostrave_core_query_storage_set_alias (storage, alias);
      g_free (alias);
    }
  // A constraint without a storage belongs to the main one. With neither there is no class to look
  // the property up in, and the call is a programming error.
  gpointer dbklass = storage != NULL ? lostrave_core_query_storage_get_class (storage) : NULL;
  if (dbklass == NULL && priv->storage != NULL)
    dbklass = lostrave_core_query_storage_get_class (priv->storage);
  g_return_val_if_fail (dbklass != NULL, FALSE);

  GValue name = G_VALUE_INIT;
  // The value of a property holder is the property's name, as a string.
  lostrave_query_holder_get_value (
      LOSTRAVE_QUERY_HOLDER (lostrave_query_constraint_get_property (self)), &name);
  // Without a given parent the condition goes straight under the WHERE operation, which must exist
  // by then.
  auto *parent = (GdaSqlExpr *) parent_expr;
  if (parent == NULL)
    parent = ((GdaSqlStatementSelect *) ((GdaSqlStatement *) statement)->contents)->where_cond;

  gchar *column = lostrave_core_query_compute_constraint_property (
      executor, storage, g_value_get_string (&name), error);
  g_value_unset (&name);
  if (column == NULL)
    {
      // The resolver may fail without setting an error; this keeps the rule that FALSE comes with
      // one, if the caller asked for it.
      if (error != NULL && *error == NULL)
        g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9, "Can not resolve constraint property");
      return FALSE;
    }
  GdaSqlOperatorType type = (GdaSqlOperatorType) lostrave_core_query_constraint_get_operator_type (self);
  GdaSqlExpr *condition = lostrave_core_operation_expr (GDA_SQL_ANY_PART (parent->cond), type);
  // The column has to be the first operand, with the values following it.
  condition->cond->operands = g_slist_append (
      condition->cond->operands, lostrave_core_text_expr (GDA_SQL_ANY_PART (condition->cond), column));
  g_free (column);

  GValue value = G_VALUE_INIT;
  LostraveQueryHolder *holder = lostrave_core_query_constraint_get_holder (self);
  lostrave_query_holder_get_value (holder, &value);
  gboolean ok = TRUE;
  // Each array element becomes an operand and a parameter of its own: an IN with three values, as
  // the first condition of a run, has the operands column, p0, p1, p2. The first element that
  // can't be bound stops the loop.
  if (G_VALUE_TYPE (&value) == G_TYPE_VALUE_ARRAY)
    {
      auto *array = (GValueArray *) g_value_get_boxed (&value);
      for (guint i = 0; ok && array != NULL && i < array->n_values; i++)
        {
          GdaSqlExpr *operand
              = param_expr (priv, GDA_SQL_ANY_PART (condition->cond), g_value_array_get_nth (array, i));
          if (operand == NULL)
            ok = FALSE;
          else
            condition->cond->operands = g_slist_append (condition->cond->operands, operand);
        }
      // An empty or missing array is an error, since IN needs at least one value to compare with.
      if (array == NULL || array->n_values == 0)
        ok = FALSE;
    }
  else
    {
      GdaSqlExpr *operand
          = G_IS_VALUE (&value) ? param_expr (priv, GDA_SQL_ANY_PART (condition->cond), &value) : NULL;
      if (operand == NULL)
        ok = FALSE;
      else
        condition->cond->operands = g_slist_append (condition->cond->operands, operand);
    }
  if (!ok)
    {
      // Reads the type name from the value, so it must come before the value is unset. A holder
      // that gave no value at all is reported as "(none)".
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid value type '%s' for '%s' operator",
          G_IS_VALUE (&value) ? G_VALUE_TYPE_NAME (&value) : "(none)",
          lostrave_query_constraint_get_operator (self));
      if (G_IS_VALUE (&value))
        g_value_unset (&value);
      // The condition is not attached to the parent yet, so it can be freed alone. Its values stay
      // in params and go when the statement is discarded.
      gda_sql_expr_free (condition);
      return FALSE;
    }
  if (G_IS_VALUE (&value))
    g_value_unset (&value);
  lostrave_core_append_operand (parent, condition);
  // select_run reads this count to decide whether the WHERE clause needs a filler condition.
  priv->n_conditions++;
  return TRUE;
}

// Adds the conditions of all members, joined by the group's AND or OR. Members may be groups
// themselves: each is called with this group's operation as parent, which nests the operations
// like the constraints. An empty group adds nothing and counts as success.
gboolean
lostrave_core_query_group_add_conditions (gpointer executor, LostraveQueryConstraintSimple *self,
    gpointer statement, gpointer parent_expr, GError **error)
{
  guint n = 0;
  LostraveQueryConstraintSimple **members = lostrave_query_constraint_simple_list_constraints (self, &n);
  if (members == NULL || n == 0)
    {
      g_free (members);
      return TRUE;
    }
  auto *select = (GdaSqlStatementSelect *) ((GdaSqlStatement *) statement)->contents;
  gint code = lostrave_core_query_constraint_group_get_type_code (LOSTRAVE_QUERY_CONSTRAINT_GROUP (self));
  // Code 1 is OR and any other code falls back to AND.
  GdaSqlOperatorType type = code == 1 ? GDA_SQL_OPERATOR_TYPE_OR : GDA_SQL_OPERATOR_TYPE_AND;
  GdaSqlExpr *group = NULL;
  // A lone member needs no operation of its own (an operation of one
  // operand is no valid statement).
  if (n == 1 && parent_expr != NULL)
    group = (GdaSqlExpr *) parent_expr;
  else if (select->where_cond != NULL)
    {
      // Under a parent the group becomes a nested operation, so an OR group keeps its own brackets
      // inside an AND. Called without a parent it uses the existing WHERE operation, and that
      // one's operator, not the group's.
      if (parent_expr != NULL)
        {
          group = lostrave_core_operation_expr (GDA_SQL_ANY_PART (((GdaSqlExpr *) parent_expr)->cond), type);
          lostrave_core_append_operand ((GdaSqlExpr *) parent_expr, group);
        }
      else
        group = select->where_cond;
    }
  else
    {
      // No WHERE clause yet: the group's operation becomes the clause itself.
      group = lostrave_core_operation_expr (GDA_SQL_ANY_PART (select), type);
      select->where_cond = group;
    }
  gboolean ok = TRUE;
  for (guint i = 0; i < n; i++)
    {
      LostraveQueryConstraintSimpleInterface *iface = LOSTRAVE_QUERY_CONSTRAINT_SIMPLE_GET_IFACE (members[i]);
      GError *member_error = NULL;
      // A member whose interface has no way to add conditions is passed over without an error.
      if (iface->priv == NULL || iface->priv->add_conditions_to_statement == NULL)
        continue;
      if (!iface->priv->add_conditions_to_statement (executor, members[i], statement, group, &member_error))
        {
          // Only the first error is reported, as a GError must not be set twice; errors of later
          // members are dropped. The loop goes on, so every member is still visited after a
          // failure.
          if (ok)
            g_propagate_error (error, member_error);
          else
            g_clear_error (&member_error);
          ok = FALSE;
        }
    }
  // Frees only the array; the members are not unreferenced.
  g_free (members);
  return ok;
}

// The select of whole objects.

namespace {
enum {
  SELECT_PROP_CONNECTION = 1,
  SELECT_PROP_STORAGE
};

void select_executable_init (LostraveExecutableInterface *iface);
void select_validable_init (LostraveValidableIFace *iface);
} // namespace

// Implements the executable interface again, since the slots inherited from the executor are
// empty, and adds validation, which execution starts with.
G_DEFINE_TYPE_WITH_CODE (LostraveQuerySelect, lostrave_query_select, LOSTRAVE_TYPE_QUERY_EXECUTOR,
    G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_EXECUTABLE, select_executable_init)
        G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_VALIDABLE, select_validable_init))

namespace {
// The class whose objects are selected, or NULL when there is no storage, for instance after
// dispose.
gpointer
main_class (ExecutorPrivate *priv)
{
  return priv->storage != NULL ? lostrave_core_query_storage_get_class (priv->storage) : NULL;
}

// Checks everything select_run relies on without testing it again: a database class with a table,
// the method that adds its fields, a usable limit and parsed order directions. The flag is cleared
// first, so any early return leaves the select invalid.
gboolean
select_validate (LostraveValidable *validable, GError **error)
{
  ExecutorPrivate *priv = epriv (validable);
  priv->is_valid = FALSE;
  gpointer klass = main_class (priv);
  if (klass == NULL || !LOSTRAVE_IS_DBOBJECT_CLASS (klass))
    {
      gchar *name = NULL;
      // Reads the class name from the storage just for the message, because without a valid class
      // there is no type name to show.
      if (priv->storage != NULL)
        g_object_get (priv->storage, "dbclass", &name, NULL);
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 3, "Invalid '%s' classname associated with QueryStorage",
          name != NULL ? name : "(null)");
      g_free (name);
      return FALSE;
    }
  const gchar *type_name = G_OBJECT_CLASS_NAME (klass);
  if (lostrave_core_class_get_table (klass) == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 8, "No SQL table defined for '%s' class", type_name);
      return FALSE;
    }
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  // select_run calls this method directly, so a class without it has to be stopped here.
  if (rec == NULL || rec->add_fields_to_select_statement == NULL)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 9,
          "'%s' DBObjectClass doesn't provide select statement.", type_name);
      return FALSE;
    }
  // Only 0 is refused. Negative numbers mean no limit, and lostrave_core_select_set_window skips
  // them.
  if (priv->limit == 0)
    {
      g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid limit value (0). Expected > 0");
      return FALSE;
    }
  for (GSList *l = priv->orders; l != NULL; l = l->next)
    {
      auto *order = (Order *) l->data;
      if (order->type == NULL)
        {
          g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Missing order type. Expected ASC or DESC");
          return FALSE;
        }
      gboolean asc = FALSE;
      if (!lostrave_core_order_type_parse (order->type, &asc))
        {
          g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 5, "Invalid order type '%s'. Expected ASC or DESC",
              order->type);
          return FALSE;
        }
      // add_orders reads this flag, so orders are usable only after validation. Because it is set
      // on every pass, an order added between two runs gets its direction too.
      order->asc = asc;
    }
  std::vector<GObject *> elements;
  elements.push_back (G_OBJECT (priv->storage));
  if (priv->constraint != NULL)
    lostrave_core_list_tree (priv->constraint, elements);
  // lostrave_core_list_tree puts a constraint before its children, so walking backwards validates
  // children first, then the groups around them, and the storage last. For a group G with members
  // A and B the list is storage, G, A, B and the checks run B, A, G, storage. Elements already
  // valid, or without validation, are skipped.
  for (auto it = elements.rbegin (); it != elements.rend (); ++it)
    {
      if (!LOSTRAVE_IS_VALIDABLE (*it) || lostrave_validable_is_valid (LOSTRAVE_VALIDABLE (*it)))
        continue;
      if (!lostrave_validable_validate (LOSTRAVE_VALIDABLE (*it), error))
        return FALSE;
    }
  priv->is_valid = TRUE;
  return TRUE;
}

gboolean
select_is_valid (LostraveValidable *validable)
{
  return epriv (validable)->is_valid;
}

void
select_validable_init (LostraveValidableIFace *iface)
{
  iface->validate = select_validate;
  iface->is_valid = select_is_valid;
}

// Turns the stored joins into FROM targets and ON conditions, in the order they were added. Stops
// at the first side that can't be resolved; the joins made so far are then dropped with the
// statement by the caller.
gboolean
add_explicit_joins (ExecutorPrivate *priv, gpointer executor, GError **error)
{
  for (GSList *l = priv->joins; l != NULL; l = l->next)
    {
      auto *join = (Join *) l->data;
      LostraveQueryStorage *ls = lostrave_core_query_property_get_storage (join->left);
      LostraveQueryStorage *rs = lostrave_core_query_property_get_storage (join->right);
      GValue lname = G_VALUE_INIT, rname = G_VALUE_INIT;
      lostrave_query_holder_get_value (LOSTRAVE_QUERY_HOLDER (join->left), &lname);
      lostrave_query_holder_get_value (LOSTRAVE_QUERY_HOLDER (join->right), &rname);
      gchar *left = lostrave_core_query_compute_constraint_property (
          executor, ls, g_value_get_string (&lname), error);
      // The right side is resolved only if the left one was, so ERROR can't be set twice.
      gchar *right = left != NULL ? lostrave_core_query_compute_constraint_property (
                         executor, rs, g_value_get_string (&rname), error)
                                  : NULL;
      g_value_unset (&lname);
      g_value_unset (&rname);
      if (left == NULL || right == NULL)
        {
          // Only left can be non-NULL here, so there is no right string to free.
          g_free (left);
          if (error != NULL && *error == NULL)
            g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 8, "Can not resolve join property");
          return FALSE;
        }
      gchar *condition = g_strdup_printf ("%s = %s", left, right);
      g_free (left);
      g_free (right);
      // A main storage on the right side gets the main alias, like in the resolver. For another
      // storage the alias must be the one used in the condition, so an existing one is kept.
      if (rs == priv->storage)
        lostrave_core_query_storage_set_alias (rs, priv->main_alias);
      else if (lostrave_core_query_storage_get_alias (rs) == NULL)
        {
          gchar *alias = next_alias (priv);
          lostrave_core_query_storage_set_alias (rs, alias);
          g_free (alias);
        }
      add_join_to_statement (priv, join->type, condition, lostrave_core_query_storage_get_table (rs),
          lostrave_core_query_storage_get_alias (rs));
      g_free (condition);
    }
  return TRUE;
}

// Objects of a class that takes part in workspaces are seen through the
// connection's current workspace: of the records of one object (one
// lostrave_ws_oid_id), the one of the highest workspace among 0 and the
// ids visible from the current one.
void
add_workspace_join (ExecutorPrivate *priv, gpointer klass, GdaSqlExpr *top)
{
  // Nothing is added for classes outside workspaces, or when the connection has workspaces
  // disabled or none selected; the select then reads the plain table.
  LostraveConnectionPrivate *cp = priv->lorq->priv;
  if (!g_type_is_a (G_TYPE_FROM_CLASS (klass), LOSTRAVE_TYPE_OBJECT) || !cp->workspace_enabled
      || !cp->has_workspace)
    return;
  const gchar *ws_id = "lostrave_ws_id", *ws_oid = "lostrave_ws_oid_id", *tmp = "lostrave_ws_tmp_table";
  const gchar *deleted = lostrave_core_object_get_deleted_field (klass);
  // Matters for the deleted column only: PostgreSQL rejects a selected column that is neither
  // grouped nor aggregated.
  gboolean postgres = cp->config != NULL && cp->config->priv->db_type_id == LOSTRAVE_DB_TYPE_POSTGRESQL;
  // Names from the schema go through the connection's identifier quoting.
  gchar *qtable = lostrave_core_quote_id (priv->lorq, lostrave_core_class_get_table (klass));
  gchar *qdeleted = deleted != NULL ? lostrave_core_quote_id (priv->lorq, deleted) : g_strdup ("");
  GString *table = g_string_new ("(SELECT DISTINCT MAX");
  // For the visible ids 1 and 3 and a class without a deleted field, the finished text is a
  // subselect of MAX(lostrave_ws_id) and lostrave_ws_oid_id over the rows whose workspace id is IN
  // (0,1,3), grouped by lostrave_ws_oid_id. On PostgreSQL the deleted flag is wrapped in bool_or
  // and named metadata_deleted, the name by which select_run filters each target when there are
  // several.
  g_string_append_printf (table, "(%s) AS %s, %s %s%s%s%s FROM %s WHERE %s IN (0,", ws_id, ws_id, ws_oid,
      deleted != NULL ? "," : "", deleted != NULL && postgres ? " bool_or(" : "", qdeleted,
      deleted != NULL && postgres ? ") AS metadata_deleted" : "", qtable, ws_id);
  g_free (qtable);
  GList *ids = lostrave_core_workspace_storage_list_ids (cp->workspace);
  for (GList *l = ids; l != NULL; l = l->next)
    {
      gint64 id = 0;
      lostrave_core_workspace_value_to_int ((const GValue *) l->data, &id);
      // The opening text already ends in "0,", so the first id goes without a comma and the later
      // ones with it.
      g_string_append_printf (table, "%s%d", l == ids ? "" : ",", (gint) id);
    }
  // Completes the list to (0,0) when no workspace is listed; the trailing comma alone would be a
  // syntax error.
  if (ids == NULL)
    g_string_append (table, "0");
  lostrave_core_workspace_free_ids (ids);
  g_string_append (table, ") ");
  if (deleted != NULL)
    g_string_append_printf (table, "AND %s = %s ", qdeleted, priv->boolean_literal ? "0" : "FALSE");
  g_free (qdeleted);
  g_string_append_printf (table, "GROUP BY %s)", ws_oid);
  // The join matches the workspace id, and the object id is compared in WHERE below. Only both
  // together pick the one record per object: the id of the workspace alone would match records of
  // other objects in it.
  gchar *condition = g_strdup_printf ("%s.%s = %s.%s", priv->main_alias, ws_id, tmp, ws_id);
  add_join_to_statement (priv, GDA_SQL_SELECT_JOIN_INNER, condition, table->str, tmp);
  g_free (condition);
  g_string_free (table, TRUE);
  condition = g_strdup_printf ("%s.%s = %s.%s", priv->main_alias, ws_oid, tmp, ws_oid);
  lostrave_core_append_text_condition (top, condition);
  g_free (condition);
}

// Builds ORDER BY in the order of the add_order calls. Needs the directions parsed by
// select_validate, and may add joins of its own for dotted property names.
gboolean
add_orders (ExecutorPrivate *priv, gpointer executor, GError **error)
{
  GdaSqlStatementSelect *select = select_of (priv);
  for (GSList *l = priv->orders; l != NULL; l = l->next)
    {
      auto *order = (Order *) l->data;
      GValue name = G_VALUE_INIT;
      lostrave_query_holder_get_value (LOSTRAVE_QUERY_HOLDER (order->property), &name);
      // A local error tells a failure with a reason from one without; the second case gets a
      // message with the property's name, which is why the name is unset only after it.
      GError *inner = NULL;
      gchar *column = lostrave_core_query_compute_constraint_property (executor,
          lostrave_core_query_property_get_storage (order->property), g_value_get_string (&name), &inner);
      if (column == NULL)
        {
          if (inner != NULL)
            g_propagate_error (error, inner);
          else
            g_set_error (error, LOSTRAVE_VALIDATION_ERROR, 8,
                "Can not find table and column name for given '%s' property name",
                g_value_get_string (&name));
          g_value_unset (&name);
          return FALSE;
        }
      g_value_unset (&name);
      GdaSqlSelectOrder *o = gda_sql_select_order_new (GDA_SQL_ANY_PART (select));
      o->asc = order->asc;
      o->expr = lostrave_core_text_expr (GDA_SQL_ANY_PART (o), column);
      g_free (column);
      select->order_by = g_slist_append (select->order_by, o);
    }
  return TRUE;
}

// Statement and values go together, since the parameter names in the one are indexes into the
// other. Works with no statement too, so it serves both to start a run and to clean up after a
// failed one.
void
discard_statement (ExecutorPrivate *priv)
{
  if (priv->statement != NULL)
    gda_sql_statement_free (priv->statement);
  priv->statement = NULL;
  clear_params (priv);
}

// Validates, builds the statement from scratch, binds the values, executes and stores the model.
// The steps share the state in priv, so their order matters: the main alias and the WHERE
// operation come first, then joins, constraints, orders and the deleted filter. Model and row
// count change only on success; a failed run leaves those of the last good one.
gboolean
select_run (LostraveQuerySelect *self, GError **error)
{
  ExecutorPrivate *priv = epriv (self);
  if (!select_validate (LOSTRAVE_VALIDABLE (self), error))
    return FALSE;
  if (priv->lorq == NULL || priv->lorq->priv->connection == NULL)
    {
      g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 3, "Execute error - %s", "the connection is not open");
      return FALSE;
    }
  gpointer klass = main_class (priv);
  // Clears what the last run left, so that parameter names start at p0 again, and with the
  // counters below the joins at position 1.
  discard_statement (priv);
  priv->join_counter = 0;
  priv->n_conditions = 0;
  priv->statement = gda_sql_statement_new (GDA_SQL_STATEMENT_SELECT);
  GdaSqlStatementSelect *select = select_of (priv);
  select->from = gda_sql_select_from_new (GDA_SQL_ANY_PART (select));
  GdaSqlExpr *top = lostrave_core_operation_expr (GDA_SQL_ANY_PART (select), GDA_SQL_OPERATOR_TYPE_AND);
  // Attached before any operand is added. It is empty now and must have at least two operands by
  // the structure check, which the filler conditions below take care of.
  select->where_cond = top;

  g_free (priv->main_alias);
  // A new alias for every run. It must be set before anything is resolved, as the main table's
  // columns are named by it and the main storage is given it again whenever it is used.
  priv->main_alias = next_alias (priv);
  // Has to be the first target: join positions count from the main table at 0.
  add_target (priv, lostrave_core_class_get_table (klass), priv->main_alias);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  rec->add_fields_to_select_statement (klass, priv->lorq, select, priv->main_alias);

  add_workspace_join (priv, klass, top);
  if (!add_explicit_joins (priv, self, error))
    {
      discard_statement (priv);
      return FALSE;
    }
  if (priv->constraint != NULL)
    {
      LostraveQueryConstraintSimpleInterface *iface
          = LOSTRAVE_QUERY_CONSTRAINT_SIMPLE_GET_IFACE (priv->constraint);
      if (iface->priv != NULL && iface->priv->add_conditions_to_statement != NULL
          && !iface->priv->add_conditions_to_statement (self, priv->constraint, priv->statement, top, error))
        {
          discard_statement (priv);
          return FALSE;
        }
      // An AND of one operand is no valid operation, so conditions that are always true fill it
      // up. A single constraint gives one condition and gets "0<1". A group of three gives three
      // conditions but one nested operand at the top, so the second test adds "1=1".
      if (priv->n_conditions == 1)
        lostrave_core_append_text_condition (top, "0<1");
      if (g_slist_length (top->cond->operands) == 1)
        lostrave_core_append_text_condition (top, "1=1");
    }
  else
    {
      // With no constraint two fillers are added, which makes the operation complete even if
      // neither a workspace join nor a deleted filter adds anything.
      lostrave_core_append_text_condition (top, "1=1");
      lostrave_core_append_text_condition (top, "0<1");
    }
  if (!add_orders (priv, self, error))
    {
      discard_statement (priv);
      return FALSE;
    }
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  // Hides deleted records unless the caller asked for them. It comes after constraints and orders
  // because both may have added targets, and the filter depends on how many there are.
  if (rec->has_metadata && attr != NULL && attr->metadata_class_name != NULL && !priv->include_deleted)
    {
      const gchar *false_literal = priv->boolean_literal ? "0" : "FALSE";
      GSList *targets = select->from->targets;
      // With the main table alone, the name of the deleted field comes from the class, and a class
      // without one gets no filter.
      if (g_slist_length (targets) == 1)
        {
          const gchar *deleted = lostrave_core_object_get_deleted_field (klass);
          if (deleted != NULL)
            {
              gchar *text = g_strdup_printf ("%s.%s = %s", priv->main_alias, deleted, false_literal);
              lostrave_core_append_text_condition (top, text);
              g_free (text);
            }
        }
      else
        {
          // With joins every target is filtered by its alias, for example "t1.metadata_deleted =
          // FALSE" and the same for t2. There are at least two targets here, so the nested AND has
          // enough operands.
          GdaSqlExpr *nested
              = lostrave_core_operation_expr (GDA_SQL_ANY_PART (top->cond), GDA_SQL_OPERATOR_TYPE_AND);
          lostrave_core_append_operand (top, nested);
          for (GSList *l = targets; l != NULL; l = l->next)
            {
              gchar *text = g_strdup_printf (
                  "%s.metadata_deleted = %s", ((GdaSqlSelectTarget *) l->data)->as, false_literal);
              lostrave_core_append_text_condition (nested, text);
              g_free (text);
            }
        }
    }
  lostrave_core_select_set_window (select, priv->limit, priv->offset);

  GError *inner = NULL;
  // Catches a malformed tree with a readable message before it becomes a statement object.
  if (!gda_sql_statement_check_structure (priv->statement, &inner))
    {
      g_set_error (error, LOSTRAVE_EXECUTION_ERROR, 3, "Can't build SELECT statement: %s)",
          inner != NULL && inner->message != NULL ? inner->message
                                                  : g_dgettext ("lostrave", "Unknown reason"));
      g_clear_error (&inner);
      discard_statement (priv);
      return FALSE;
    }
  GdaStatement *stmt = GDA_STATEMENT (g_object_new (GDA_TYPE_STATEMENT, "structure", priv->statement, NULL));
  GdaSet *params = NULL;
  gboolean ok = gda_statement_get_parameters (stmt, &params, &inner);
  // Value i of the list belongs to the parameter named p plus i, as param_expr named it. A name
  // not found in the set stops the run like a failed binding, though then without an inner error,
  // which the message below allows for.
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
      discard_statement (priv);
      return FALSE;
    }
  GdaConnection *cnc = priv->lorq->priv->connection;
  if (priv->lorq->priv->debug)
    {
      // Values stay out of the log: parameters are shown by name.
      gchar *sql = gda_statement_to_sql_extended (stmt, cnc, params,
          (GdaStatementSqlFlag) (GDA_STATEMENT_SQL_PRETTY | GDA_STATEMENT_SQL_PARAMS_SHORT), NULL, NULL);
      g_debug ("QuerySelect: %s", sql != NULL ? sql : "");
      g_free (sql);
    }
  lostrave_executable_execution_start (LOSTRAVE_EXECUTABLE (self));
  GdaDataModel *model = gda_connection_statement_execute_select (cnc, stmt, params, &inner);
  g_clear_object (&params);
  g_object_unref (stmt);
  // The values were needed only for execution. The statement itself is kept until the next run or
  // finalize.
  clear_params (priv);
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
  // gda_data_model_get_n_rows may answer -1 when the number is unknown; MAX turns that into 0
  // before the cast, which would otherwise make it a huge count.
  priv->results_count = (guint) MAX (gda_data_model_get_n_rows (model), 0);
  // The objects listed from the result share the model and may outlive
  // the connection; a database driver's result still speaks to its
  // connection when it goes (a cursor is closed), so the model keeps it.
  g_object_set_data_full (G_OBJECT (model), "lostrave-connection", g_object_ref (cnc), g_object_unref);
  // The executor takes over the model's only reference and drops the earlier one. Objects listed
  // before stay usable, since they hold the old model themselves.
  g_clear_object (&priv->model);
  priv->model = model;
  return TRUE;
}

gboolean
select_execute (LostraveExecutable *executable, GError **error)
{
  // Signal handlers may drop the caller's reference; the extra one keeps the select alive until
  // the end signal has been emitted.
  g_object_ref (executable);
  lostrave_executable_execution_start (executable);
  gboolean ok = select_run (LOSTRAVE_QUERY_SELECT (executable), error);
  // Emitted after failed runs as well, so handlers that track activity are told in both cases.
  lostrave_executable_execution_end (executable);
  g_object_unref (executable);
  return ok;
}

gboolean
select_execute_async (LostraveExecutable *executable, GError **error)
{
  return select_run (LOSTRAVE_QUERY_SELECT (executable), error);
}

void
select_executable_init (LostraveExecutableInterface *iface)
{
  iface->execute = select_execute;
  iface->execute_async = select_execute_async;
}

// Makes one object for each row of the last result. The array has an extra NULL at the end and is
// freed by the caller, who also owns a reference to each object. NULL with a count of 0 means no
// run yet or no rows.
LostraveDBObject **
select_list_objects (LostraveQuerySelect *self, guint *n_objects)
{
  ExecutorPrivate *priv = epriv (self);
  if (n_objects != NULL)
    *n_objects = 0;
  gint rows = priv->model != NULL ? gda_data_model_get_n_rows (priv->model) : 0;
  if (rows <= 0)
    return NULL;
  gpointer klass = main_class (priv);
  GType type = G_TYPE_FROM_CLASS (klass);
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  gboolean has_guid = g_object_class_find_property (G_OBJECT_CLASS (klass), "guid") != NULL;
  gint guid_col = gda_data_model_get_column_index (priv->model, "guid");
  // Looked up once for the model and shared by all objects, so that column positions are not
  // searched again for each row.
  LostraveCoreModelColumns *columns = lostrave_core_model_column_cache (priv->model);
  auto **objects = g_new0 (LostraveDBObject *, rows + 1);
  for (gint i = 0; i < rows; i++)
    {
      LostraveDBObject *object = lostrave_core_dbobject_new (type, priv->lorq);
      GdaRow *stored = lostrave_core_model_stored_row (columns, i);
      // With read_only off, the object's fields are filled from the row now. Otherwise only the
      // guid is copied, and other properties are read from the row when asked for, which keeps
      // long lists cheap.
      if (!priv->read_only && rec != NULL && rec->set_from_data_model != NULL)
        rec->set_from_data_model (object, priv->model, i, 0);
      else if (has_guid)
        {
          // The class has a guid but the result has no such column: the object is still listed,
          // without the guid, and a warning is given for each row.
          if (guid_col < 0)
            g_warning ("Missed column for registered 'guid' column. (%s)", g_type_name (type));
          else
            {
              // Uses the stored row if the model already has it, which saves a lookup through the
              // model.
              const GValue *v = stored != NULL
                                    ? lostrave_core_row_value (stored, guid_col)
                                    : lostrave_core_model_value (columns, priv->model, guid_col, i);
              if (v != NULL && G_VALUE_HOLDS_STRING (v))
                {
                  g_free (object->dbpriv->guid);
                  object->dbpriv->guid = g_value_dup_string (v);
                }
            }
        }
      // Bound to its row: properties not held in memory are read from it.
      object->dbpriv->is_in_storage = TRUE;
      // Each object takes its own reference to the model, so its row stays readable after the
      // select is gone.
      g_set_object (&object->dbpriv->datamodel, priv->model);
      object->dbpriv->columns = columns;
      // A row that the reads above fetched is kept by the model now.
      object->dbpriv->stored_row = stored != NULL ? stored : lostrave_core_model_stored_row (columns, i);
      object->dbpriv->row = i;
      objects[i] = object;
    }
  if (n_objects != NULL)
    *n_objects = (guint) rows;
  return objects;
}

// Affects only how list_objects fills the objects, so it can be changed after the query has run.
void
select_toggle_read_only (LostraveQuerySelect *self, gboolean toggle)
{
  epriv (self)->read_only = toggle;
}

// Read while the statement is built, so it must be set before execution; a result already fetched
// does not change.
void
select_include_deleted (LostraveQuerySelect *self, gboolean include)
{
  epriv (self)->include_deleted = include;
}

void
select_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  ExecutorPrivate *priv = epriv (object);
  switch (id)
    {
    case SELECT_PROP_CONNECTION:
      g_set_object (&priv->lorq, (LostraveConnection *) g_value_get_object (value));
      // SQLite has no boolean type, so conditions there compare with 0 instead of FALSE. It is
      // worked out once here, as the connection can be set only at construction.
      priv->boolean_literal = priv->lorq != NULL && priv->lorq->priv->config != NULL
                              && priv->lorq->priv->config->priv->db_type_id == LOSTRAVE_DB_TYPE_SQLITE;
      break;
    case SELECT_PROP_STORAGE:
      g_set_object (&priv->storage, (LostraveQueryStorage *) g_value_get_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

void
select_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  ExecutorPrivate *priv = epriv (object);
  switch (id)
    {
    case SELECT_PROP_STORAGE:
      // The connection has no case here because its property is write-only.
      g_value_set_object (value, priv->storage);
      break;
    default:
      G_OBJECT_CLASS (lostrave_query_select_parent_class)->get_property (object, id, value, pspec);
    }
}
} // namespace

// Connection and storage are construct-only: the database and the selected class are fixed for the
// life of a select, while constraint, orders and window can change between runs.
static void
lostrave_query_select_class_init (LostraveQuerySelectClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = select_set_property;
  gobject_class->get_property = select_get_property;
  klass->list_objects = select_list_objects;
  klass->toggle_read_only = select_toggle_read_only;
  klass->include_deleted = select_include_deleted;
  g_object_class_install_property (gobject_class, SELECT_PROP_CONNECTION,
      g_param_spec_object ("connection", "", "", LOSTRAVE_TYPE_CONNECTION,
          (GParamFlags) (G_PARAM_WRITABLE | G_PARAM_CONSTRUCT_ONLY)));
  g_object_class_install_property (gobject_class, SELECT_PROP_STORAGE,
      g_param_spec_object ("storage", "", "", LOSTRAVE_TYPE_QUERY_STORAGE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY)));
}

static void
lostrave_query_select_init (LostraveQuerySelect *)
{
}

// Takes references to both arguments through the properties, so the caller may drop its own right
// away, as select_by_values does with the storage.
LostraveQuerySelect *
lostrave_query_select_new (LostraveConnection *lorq, LostraveQueryStorage *storage)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (storage != NULL, NULL);
  return LOSTRAVE_QUERY_SELECT (
      g_object_new (LOSTRAVE_TYPE_QUERY_SELECT, "connection", lorq, "storage", storage, NULL));
}

// Hands back what the last run found and does not run the query itself, so execute has to come
// first.
LostraveDBObject **
lostrave_query_select_list_objects (LostraveQuerySelect *self, guint *n_objects)
{
  g_return_val_if_fail (self != NULL, NULL);
  return LOSTRAVE_QUERY_SELECT_GET_CLASS (self)->list_objects (self, n_objects);
}

void
lostrave_query_select_toggle_read_only (LostraveQuerySelect *self, gboolean toggle)
{
  g_return_if_fail (self != NULL);
  LOSTRAVE_QUERY_SELECT_GET_CLASS (self)->toggle_read_only (self, toggle);
}

void
lostrave_query_select_include_deleted (LostraveQuerySelect *self, gboolean include)
{
  g_return_if_fail (self != NULL);
  LOSTRAVE_QUERY_SELECT_GET_CLASS (self)->include_deleted (self, include);
}

// Objects by property values.

namespace {
// Builds the select of CLASSNAME constrained by the (name, GValue *)
// pairs; NULL with ERROR set when there is nothing to select by.
LostraveQuerySelect *
select_by_values (
    LostraveConnection *lorq, const gchar *classname, GError **error, const gchar *first, va_list args)
{
  if (lorq == NULL)
    {
      g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL,
          "Expected LostraveConnection. Can not get object.");
      return NULL;
    }
  if (classname == NULL)
    {
      g_set_error (
          error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "Expected class name. Can not get object.");
      return NULL;
    }
  GSList *constraints = NULL;
  // The list is (name, value) pairs ended by a NULL name. The value has to be taken before it is
  // tested, or the next name would be read from the wrong place. Example: "a", x, "b", NULL, "c",
  // y, NULL skips b and collects c, then a.
  for (const gchar *name = first; name != NULL; name = va_arg (args, const gchar *))
    {
      const GValue *value = va_arg (args, const GValue *);
      if (value == NULL)
        continue;
      LostraveQueryProperty *property = lostrave_query_property_new (name, NULL);
      LostraveQueryValue *holder = lostrave_query_value_create_with_value (value);
      LostraveQueryConstraint *c
          = lostrave_query_constraint_new (property, "=", LOSTRAVE_QUERY_HOLDER (holder), NULL);
      g_object_unref (property);
      g_object_unref (holder);
      if (c != NULL)
        constraints = g_slist_prepend (constraints, c);
    }
  // Without this a call with only NULL values would select every object of the class.
  if (constraints == NULL)
    {
      g_set_error (
          error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "Expected at last one constraint to get object");
      return NULL;
    }
  LostraveQueryStorage *storage = lostrave_query_storage_new (classname);
  if (storage == NULL)
    {
      g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL,
          "Class %s is not registered in GType system", classname);
      g_slist_free_full (constraints, g_object_unref);
      return NULL;
    }
  LostraveQuerySelect *select = lostrave_query_select_new (lorq, storage);
  g_object_unref (storage);
  // One constraint is used directly and several go into a group. Either way top holds a reference
  // of its own, so the collecting list can be released before it is handed to the select.
  LostraveQueryConstraintSimple *top;
  if (constraints->next == NULL)
    top = LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (g_object_ref (constraints->data));
  else
    {
      // The pairs in reverse order, as collected.
      LostraveQueryConstraintGroup *group = lostrave_query_constraint_group_new ();
      for (GSList *l = constraints; l != NULL; l = l->next)
        lostrave_query_constraint_group_add_constraint (group, LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (l->data));
      top = LOSTRAVE_QUERY_CONSTRAINT_SIMPLE (group);
    }
  g_slist_free_full (constraints, g_object_unref);
  lostrave_query_executor_set_constraint (LOSTRAVE_QUERY_EXECUTOR (select), top);
  g_object_unref (top);
  // The objects are to be filled completely from their row, not read from it on demand.
  lostrave_query_select_toggle_read_only (select, FALSE);
  return select;
}
} // namespace

// Gets one object by its property values. With *OBJECT set, that object is refilled and its own
// class replaces CLASSNAME; otherwise a new one is stored there. The pairs must end with a NULL
// name. On failure *OBJECT stays as it was.
gboolean
lostrave_core_query_get_object (LostraveConnection *lorq, const gchar *classname, LostraveDBObject **object,
    gboolean async, GError **error, const gchar *name, ...)
{
  g_return_val_if_fail (object != NULL, FALSE);
  if (*object != NULL)
    classname = G_OBJECT_TYPE_NAME (*object);
  va_list args;
  va_start (args, name);
  LostraveQuerySelect *select = select_by_values (lorq, classname, error, name, args);
  va_end (args);
  if (select == NULL)
    return FALSE;
  gboolean ok = async ? lostrave_executable_execute_async (LOSTRAVE_EXECUTABLE (select), error)
                      : lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), error);
  ExecutorPrivate *priv = epriv (select);
  // An empty result is a successful query but no object, so it gets an error code of its own that
  // callers can tell from a failed one.
  if (ok && (priv->model == NULL || gda_data_model_get_n_rows (priv->model) <= 0))
    {
      g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_NOT_EXISTS, "Object doesn't exist");
      ok = FALSE;
    }
  if (ok && *object != NULL)
    {
      LostraveCoreDBObjectPrivate *rec = LOSTRAVE_DBOBJECT_GET_CLASS (*object)->dbpriv;
      (*object)->dbpriv->is_in_storage = TRUE;
      // Fills the given object from row 0. Unlike below, further rows are not looked at.
      if (rec != NULL && rec->set_from_data_model != NULL)
        rec->set_from_data_model (*object, priv->model, 0, 0);
    }
  else if (ok)
    {
      guint n = 0;
      LostraveDBObject **objects = lostrave_query_select_list_objects (select, &n);
      // A new object must be the only match. With several, none is returned: all are released and
      // the caller gets an error.
      if (n > 1)
        {
          g_set_error (error, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "Too many objects to get");
          for (guint i = 0; i < n; i++)
            g_object_unref (objects[i]);
          ok = FALSE;
        }
      else
        *object = objects[0];
      g_free (objects);
    }
  g_object_unref (select);
  return ok;
}

// Gets all objects that match the pairs, as a NULL-terminated array. NULL is also the answer when
// nothing matches, and only a set ERROR tells a failure from that.
LostraveDBObject **
lostrave_core_query_get_objects (
    LostraveConnection *lorq, const gchar *classname, GError **error, const gchar *name, ...)
{
  va_list args;
  va_start (args, name);
  LostraveQuerySelect *select = select_by_values (lorq, classname, error, name, args);
  va_end (args);
  if (select == NULL)
    return NULL;
  LostraveDBObject **objects = NULL;
  if (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (select), error))
    objects = lostrave_query_select_list_objects (select, NULL);
  g_object_unref (select);
  return objects;
}

// Statement-building helpers shared with the column select.

gint
lostrave_core_join_type (const gchar *text)
{
  // The two arrays are matched by index and must keep the same order and length. "LEFT" is
  // lowercased, found at index 3 and gives GDA_SQL_SELECT_JOIN_LEFT; a name not listed gives -1.
  static const char *const names[] = { "cross", "natural", "inner", "left", "right", "full" };
  static const GdaSqlSelectJoinType types[]
      = { GDA_SQL_SELECT_JOIN_CROSS, GDA_SQL_SELECT_JOIN_NATURAL, GDA_SQL_SELECT_JOIN_INNER,
          GDA_SQL_SELECT_JOIN_LEFT, GDA_SQL_SELECT_JOIN_RIGHT, GDA_SQL_SELECT_JOIN_FULL };
  gchar *low = g_ascii_strdown (text, -1);
  gint found = -1;
  for (guint i = 0; i < G_N_ELEMENTS (names); i++)
    if (g_str_equal (low, names[i]))
      found = types[i];
  g_free (low);
  return found;
}

// Case does not matter: "Desc" gives TRUE with *ASCENDING set to FALSE. An unknown text also sets
// *ASCENDING to FALSE, so the return value has to be tested first; NULL leaves it untouched.
gboolean
lostrave_core_order_type_parse (const gchar *type, gboolean *ascending)
{
  if (type == NULL)
    return FALSE;
  gchar *low = g_ascii_strdown (type, -1);
  gboolean asc = g_str_equal (low, "asc"), desc = g_str_equal (low, "desc");
  g_free (low);
  *ascending = asc;
  return asc || desc;
}

// Wraps text that goes into the SQL as it stands, without quotes or escaping: column references,
// conditions, table names, numbers. Values of constraints don't belong here; they go through
// param_expr.
GdaSqlExpr *
lostrave_core_text_expr (GdaSqlAnyPart *parent, const gchar *text)
{
  GdaSqlExpr *expr = gda_sql_expr_new (parent);
  expr->value = gda_value_new (G_TYPE_STRING);
  g_value_set_string (expr->value, text);
  return expr;
}

// Limit 10 and offset -1 write only the limit. Limit -1 and offset 20 write both, with the
// no-limit constant as count, because an offset is written along with a count.
void
lostrave_core_select_set_window (GdaSqlStatementSelect *select, gint limit, gint offset)
{
  if (limit > 0)
    {
      gchar *text = g_strdup_printf ("%d", limit);
      select->limit_count = lostrave_core_text_expr (GDA_SQL_ANY_PART (select), text);
      g_free (text);
    }
  if (offset >= 0)
    {
      if (select->limit_count == NULL)
        select->limit_count
            = lostrave_core_text_expr (GDA_SQL_ANY_PART (select), LOSTRAVE_CORE_NO_LIMIT_COUNT);
      gchar *text = g_strdup_printf ("%d", offset);
      select->limit_offset = lostrave_core_text_expr (GDA_SQL_ANY_PART (select), text);
      g_free (text);
    }
}

// Creates an operation that has no operands yet. Callers have to add them before the statement's
// structure is checked.
GdaSqlExpr *
lostrave_core_operation_expr (GdaSqlAnyPart *parent, GdaSqlOperatorType type)
{
  GdaSqlExpr *expr = gda_sql_expr_new (parent);
  expr->cond = gda_sql_operation_new (GDA_SQL_ANY_PART (expr));
  expr->cond->operator_type = type;
  return expr;
}

// Moves OPERAND under PARENT, which then owns it and frees it with the tree. The parent pointer is
// set again because an operand may have been created under another part. PARENT must be an
// operation, as its cond is used without a test.
void
lostrave_core_append_operand (GdaSqlExpr *parent, GdaSqlExpr *operand)
{
  GDA_SQL_ANY_PART (operand)->parent = GDA_SQL_ANY_PART (parent->cond);
  parent->cond->operands = g_slist_append (parent->cond->operands, operand);
}

void
lostrave_core_append_text_condition (GdaSqlExpr *parent, const gchar *text)
{
  lostrave_core_append_operand (parent, lostrave_core_text_expr (GDA_SQL_ANY_PART (parent->cond), text));
}

// Lists a constraint and everything below it, each parent before its children; select_validate
// relies on that order when it walks the list backwards. The pointers are borrowed, so the tree
// has to outlive the list.
void
lostrave_core_list_tree (LostraveQueryConstraintSimple *constraint, std::vector<GObject *> &out)
{
  out.push_back (G_OBJECT (constraint));
  guint n = 0;
  LostraveQueryConstraintSimple **children
      = lostrave_query_constraint_simple_list_constraints (constraint, &n);
  for (guint i = 0; children != NULL && i < n; i++)
    lostrave_core_list_tree (children[i], out);
  g_free (children);
}

// Quotes by the rules of the open connection and, as quotes are not forced, only where the name
// needs them. The caller frees the result.
gchar *
lostrave_core_quote_id (LostraveConnection *lorq, const gchar *id)
{
  return gda_sql_identifier_quote (id, lorq->priv->connection, NULL, FALSE, FALSE);
}

// Needs a statement that has been created and not discarded, like select_of.
GdaSqlStatementSelect *
lostrave_core_executor_select (LostraveCoreExecutorPrivate *priv)
{
  return select_of (priv);
}

// Lets the column select drop its statement and the bound values in one step, so the two can't get
// out of line.
void
lostrave_core_executor_discard_statement (LostraveCoreExecutorPrivate *priv)
{
  discard_statement (priv);
}
