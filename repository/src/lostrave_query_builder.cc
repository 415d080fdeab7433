// The query builder: one SELECT over a class's table from constraints,
// groups, orders, a limit and an offset, and the objects read back from
// its rows.  Constraint values are bound as statement parameters.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include "lostrave_core_query_builder.h"

#include <xevostra/lostrave_user.h>

#include <string.h>

#include "lostrave_core_metadata.h"

// Lists and arrays here are owned by the builder and released in lostrave_query_builder_free().
// attr is borrowed from the class's storage record and current from the groups, so neither is
// released there. depth is the number of groups still open: it is 0 exactly when current is NULL,
// and a query is refused while it is above 0.
struct _LostraveQueryBuilderPrivate {
  GSList *constraints; /* LostraveCoreQueryConstraint references */
  GSList *groups;      /* top-level groups, newest first */
  guint depth;
  LostraveGroupConstraint *current;
  GSList *joins;     /* LostraveCoreQueryConstraintPrivate records */
  GPtrArray *tables; /* FROM entries, each once */
  GSList *orders;    /* LostraveCoreQueryOrder records */
  LostraveConnection *lorq;
  LostraveCoreSchemaTypeAttr *attr;
  GType type;
  guint offset;
  guint limit;
  gboolean include_deleted;
  gboolean distinct;
  gboolean parameter_added;
  gboolean attachment_added;
  GPtrArray *params; /* values of the holders qb0, qb1, ... */
};

namespace {
enum {
  SIGNAL_START,
  SIGNAL_END,
  N_SIGNALS
};

guint signals[N_SIGNALS];
gpointer parent_class = NULL;
// Stands for "no limit set". It cannot be 0, because a limit of 0 is a real request that is
// written as LIMIT 0.
const guint NO_LIMIT = G_MAXUINT32;

// The select list is written in this order and read_metadata() reads the cells back by position,
// so entry i here must match entry i of its setters. Adding, removing or moving a column means
// changing both tables together.
const gchar *const metadata_columns[] = {
  "metadata_creator",
  "metadata_created",
  "metadata_revisor",
  "metadata_revised",
  "metadata_revision",
  "metadata_locker",
  "metadata_locked",
  "metadata_approver",
  "metadata_approved",
  "metadata_authors",
  "metadata_owner",
  "metadata_schedule_start",
  "metadata_schedule_end",
  "metadata_hidden",
  "metadata_nav_noentry",
  "metadata_size",
  "metadata_published",
  "metadata_exported",
  "metadata_imported",
  "metadata_deleted",
  "metadata_score",
  "metadata_islocked",
  "metadata_isapproved",
};

// Releases one entry of params. g_value_unset() needs an initialised value, which holds because
// lostrave_core_qb_bind() stores a value only after bind_type() has initialised it.
void
free_value (gpointer data)
{
  auto *v = (GValue *) data;
  g_value_unset (v);
  g_free (v);
}

// The private part goes first, while the instance memory still exists; the parent's finalize then
// ends the object. Chaining up is required, as GObject does its own cleanup there.
void
builder_finalize (GObject *object)
{
  lostrave_query_builder_free (LOSTRAVE_QUERY_BUILDER (object));
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

void
builder_class_init (gpointer klass, gpointer)
{
  // Kept for builder_finalize(), which needs the parent class to chain up.
  parent_class = g_type_class_peek_parent (klass);
  G_OBJECT_CLASS (klass)->finalize = builder_finalize;
  auto *bc = (LostraveQueryBuilderClass *) klass;
  bc->add_constraint = lostrave_query_builder_add_constraint;
  bc->add_constraint_with_property = lostrave_query_builder_add_constraint_with_property;
  bc->begin_group = lostrave_query_builder_begin_group;
  bc->end_group = lostrave_query_builder_end_group;
  bc->add_order = lostrave_query_builder_add_order;
  bc->set_offset = lostrave_query_builder_set_offset;
  bc->set_limit = lostrave_query_builder_set_limit;
  bc->include_deleted = lostrave_query_builder_include_deleted;
  bc->execute = lostrave_query_builder_execute;
  bc->count = lostrave_query_builder_count;
  // G_SIGNAL_NO_RECURSE makes an emission from within a handler of the same signal restart the
  // first one instead of nesting inside it.
  const GSignalFlags flags = (GSignalFlags) (G_SIGNAL_RUN_LAST | G_SIGNAL_NO_RECURSE | G_SIGNAL_NO_HOOKS);
  signals[SIGNAL_START] = g_signal_new ("execution-start", G_TYPE_FROM_CLASS (klass), flags,
      G_STRUCT_OFFSET (LostraveQueryBuilderClass, execution_start), NULL, NULL, NULL, G_TYPE_NONE, 0);
  signals[SIGNAL_END] = g_signal_new ("execution-end", G_TYPE_FROM_CLASS (klass), flags,
      G_STRUCT_OFFSET (LostraveQueryBuilderClass, execution_end), NULL, NULL, NULL, G_TYPE_NONE, 0);
  bc->signal_id_execution_start = signals[SIGNAL_START];
  bc->signal_id_execution_end = signals[SIGNAL_END];
}

void
builder_instance_init (GTypeInstance *instance, gpointer)
{
  LOSTRAVE_QUERY_BUILDER (instance)->priv = lostrave_query_builder_private_new ();
}

// The holder type of a bound value, and the value to bind (a new one).
const gchar *
bind_type (const GValue *value, GValue *out)
{
  // Returns a static type name and leaves the caller owning what is put in out. On NULL, out is
  // still zero-filled and needs no unset. Each case that returns a name must initialise out, or
  // free_value() would later unset an invalid value.
  GType t = G_VALUE_TYPE (value);
  GType f = G_TYPE_FUNDAMENTAL (t);
  const gchar *name = NULL;
  switch (f)
    {
    case G_TYPE_BOOLEAN:
      name = "gboolean";
      break;
    case G_TYPE_INT:
      name = "gint";
      break;
    case G_TYPE_UINT:
      name = "guint";
      break;
    case G_TYPE_FLOAT:
    case G_TYPE_DOUBLE:
      g_value_init (out, G_TYPE_DOUBLE);
      // A float is widened, so both floating types share the one holder type "gdouble".
      g_value_set_double (out, f == G_TYPE_FLOAT ? g_value_get_float (value) : g_value_get_double (value));
      return "gdouble";
    case G_TYPE_STRING:
      g_value_init (out, G_TYPE_STRING);
      // A NULL string is bound as empty text, so the comparison is made with '' and not with SQL
      // NULL.
      g_value_set_string (out, g_value_get_string (value) != NULL ? g_value_get_string (value) : "");
      return "string";
    default:
      // Tested ahead of the general text conversion so that timestamps go through
      // lostrave_timestamp_get_string(). An unset timestamp is bound as empty text.
      if (t == LOSTRAVE_TYPE_TIMESTAMP)
        {
          g_value_init (out, G_TYPE_STRING);
          auto *lt = (LostraveTimestamp *) g_value_get_boxed (value);
          g_value_take_string (out, lt != NULL ? lostrave_timestamp_get_string (lt) : g_strdup (""));
          return "string";
        }
      // Other types travel as text when GLib can convert them: a gint64 of 42, which has no case
      // above, is bound as the string "42". A type with no conversion to text gives NULL, and no
      // value is bound.
      if (g_value_type_transformable (t, G_TYPE_STRING))
        {
          g_value_init (out, G_TYPE_STRING);
          g_value_transform (value, out);
          return "string";
        }
      return NULL;
    }
  // Reached by gboolean, gint and guint. The copy is initialised with the fundamental type, so a
  // value of a derived type is bound as its plain base type, matching the name returned.
  g_value_init (out, f);
  g_value_copy (value, out);
  return name;
}

// Adds the constraint to the open group, or to the top level.
void
place (LostraveQueryBuilder *self, LostraveCoreQueryConstraint *c)
{
  if (self->priv->current != NULL)
    lostrave_group_constraint_add_constraint (self->priv->current, c);
  else
    lostrave_core_qb_add_constraint (self, c);
}

LostraveCoreQueryConstraint *
new_constraint (LostraveQueryBuilder *self)
{
  // The caller owns the result until place() takes it; every failure path before that has to unref
  // it.
  LostraveCoreQueryConstraint *c = lostrave_core_query_constraint_new ();
  lostrave_core_query_constraint_set_builder (c, self);
  lostrave_core_query_constraint_set_class (c, g_type_class_peek (self->priv->type));
  return c;
}

// Reads a value into a property, converting where needed.
void
set_property_from_cell (
    GObject *object, GParamSpec *spec, const GValue *cell, const gchar *title, gint col, gint row)
{
  // SQL NULL becomes 0, FALSE or "" for the four basic kinds. The property is written even then,
  // so a reused object does not keep the value of an earlier row. Other kinds are left as they
  // were, with a warning.
  if (G_VALUE_TYPE (cell) == GDA_TYPE_NULL)
    {
      GValue v = G_VALUE_INIT;
      GType f = G_TYPE_FUNDAMENTAL (spec->value_type);
      if (f == G_TYPE_INT || f == G_TYPE_UINT || f == G_TYPE_BOOLEAN || f == G_TYPE_STRING)
        {
          g_value_init (&v, spec->value_type);
          if (f == G_TYPE_STRING)
            g_value_set_string (&v, "");
          lostrave_core_object_write_property (object, spec->name, &v);
          g_value_unset (&v);
        }
      else
        g_warning ("Found (%s) not a value at %d.%d (%s)", g_type_name (spec->value_type), col, row, title);
      return;
    }
  // Some text columns come back as binary data. They are turned into text here, ahead of the
  // general conversion below.
  if (G_VALUE_TYPE (cell) == GDA_TYPE_BLOB && G_TYPE_FUNDAMENTAL (spec->value_type) == G_TYPE_STRING)
    {
      GValue v = G_VALUE_INIT;
      g_value_init (&v, spec->value_type);
      g_value_take_string (&v, lostrave_core_query_binary_stringify ((GValue *) cell));
      lostrave_core_object_write_property (object, spec->name, &v);
      g_value_unset (&v);
      return;
    }
  if (G_VALUE_TYPE (cell) == spec->value_type)
    {
      lostrave_core_object_write_property (object, spec->name, cell);
      return;
    }
  // The last resort is a GLib conversion, for instance a gint cell of 1 into a gboolean property
  // gives TRUE. When none exists or it fails, the property is left untouched and a warning names
  // it.
  GValue v = G_VALUE_INIT;
  g_value_init (&v, spec->value_type);
  if (g_value_type_transformable (G_VALUE_TYPE (cell), spec->value_type) && g_value_transform (cell, &v))
    lostrave_core_object_write_property (object, spec->name, &v);
  else
    g_warning ("Failed to convert %s to %s for %s property", G_VALUE_TYPE_NAME (cell),
        g_type_name (spec->value_type), title);
  g_value_unset (&v);
}

void
read_metadata (LostraveMetadata *md, GdaDataModel *model, gint row)
{
  using Setter = void (*) (LostraveMetadata *, const GValue *);
  // In the order of the select list.
  const Setter setters[] = {
    lostrave_core_metadata_set_creator,
    lostrave_core_metadata_set_created,
    lostrave_core_metadata_set_revisor,
    lostrave_core_metadata_set_revised,
    lostrave_core_metadata_set_revision,
    lostrave_core_metadata_set_locker,
    lostrave_core_metadata_set_locked,
    lostrave_core_metadata_set_approver,
    lostrave_core_metadata_set_approved,
    lostrave_core_metadata_set_authors,
    lostrave_core_metadata_set_owner,
    lostrave_core_metadata_set_schedule_start,
    lostrave_core_metadata_set_schedule_end,
    lostrave_core_metadata_set_hidden,
    lostrave_core_metadata_set_navnoentry,
    lostrave_core_metadata_set_size,
    lostrave_core_metadata_set_published,
    lostrave_core_metadata_set_exported,
    lostrave_core_metadata_set_imported,
    lostrave_core_metadata_set_deleted,
    lostrave_core_metadata_set_score,
    lostrave_core_metadata_set_islocked,
    lostrave_core_metadata_set_isapproved,
  };
  gint n = gda_data_model_get_n_columns (model);
  // Column 0 is the guid, so setter i reads column i + 1: the revision, at i = 4, is in column 5.
  // The test against n ends the loop early when the row has fewer columns than there are setters.
  for (guint i = 0; i < G_N_ELEMENTS (setters) && (gint) i + 1 < n; i++)
    {
      const GValue *v = gda_data_model_get_value_at (model, (gint) i + 1, row, NULL);
      // A missing or NULL cell skips its setter, so that metadata field keeps the value it already
      // had.
      if (v == NULL || G_VALUE_TYPE (v) == GDA_TYPE_NULL)
        continue;
      setters[i](md, v);
    }
}
} // namespace

GType
lostrave_query_builder_get_type (void)
{
  static gsize type_id = 0;
  // The one-time guard lets several threads ask for the type at once: one registers it while the
  // others wait, and later calls just read type_id. Registering the same name twice would fail.
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveQueryBuilderClass), NULL, NULL, builder_class_init, NULL, NULL,
        sizeof (LostraveQueryBuilder), 0, builder_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveQueryBuilder", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// Makes the zero-filled state of a new builder. The limit must be set explicitly, since the 0 left
// by g_new0() would make each query end in LIMIT 0 and return no rows.
LostraveQueryBuilderPrivate *
lostrave_query_builder_private_new (void)
{
  auto *p = g_new0 (LostraveQueryBuilderPrivate, 1);
  p->tables = g_ptr_array_new_with_free_func (g_free);
  p->params = g_ptr_array_new_with_free_func (free_value);
  p->limit = NO_LIMIT;
  return p;
}

// Frees the private part but not the instance. priv is set to NULL at the end, so a later call,
// such as the one from builder_finalize(), finds nothing to do and nothing is freed twice.
void
lostrave_query_builder_free (LostraveQueryBuilder *self)
{
  g_return_if_fail (self != NULL);
  LostraveQueryBuilderPrivate *p = self->priv;
  if (p == NULL)
    return;
  g_slist_free_full (p->constraints, g_object_unref);
  g_slist_free_full (p->groups, g_object_unref);
  g_slist_free_full (p->joins, (GDestroyNotify) lostrave_core_query_constraint_private_free);
  g_slist_free_full (p->orders, (GDestroyNotify) lostrave_core_query_order_free);
  g_ptr_array_free (p->tables, TRUE);
  g_ptr_array_free (p->params, TRUE);
  // The connection holds the address of p->lorq and writes NULL there when it is disposed. The
  // registration has to be dropped before p is freed, or that write would land in freed memory. A
  // NULL here means the connection went first and there is nothing to drop.
  if (p->lorq != NULL)
    lostrave_core_connection_forget (p->lorq, &p->lorq);
  g_free (p);
  self->priv = NULL;
}

// Returns a builder the caller owns, or NULL when the class is not a registered LostraveDBObject
// type or has no storage. Only the first of these cases sets an error on the connection. The
// connection is not kept alive by the builder; the pointer is merely cleared when it goes.
LostraveQueryBuilder *
lostrave_query_builder_new (LostraveConnection *lorq, const gchar *classname)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  GType type = g_type_from_name (classname);
  if (type == 0 || !g_type_is_a (type, LOSTRAVE_TYPE_DBOBJECT))
    {
      g_warning ("Can not initialize Lostrave Query Builder for '%s'. It's not registered GType system class",
          classname);
      lostrave_connection_set_error (lorq, LORQ_ERR_NOT_REGISTERED);
      return NULL;
    }
  auto *self = LOSTRAVE_QUERY_BUILDER (g_object_new (LOSTRAVE_TYPE_QUERY_BUILDER, NULL));
  LostraveQueryBuilderPrivate *p = self->priv;
  p->lorq = lorq;
  // From here on, dropping self also drops this registration, so the failure paths below need
  // nothing more than g_object_unref().
  lostrave_core_connection_hold (lorq, &p->lorq);
  p->type = type;
  auto *klass = (LostraveDBObjectClass *) g_type_class_ref (type);
  LostraveCoreDBObjectPrivate *rec = klass->dbpriv;
  g_type_class_unref (klass);
  if (rec == NULL)
    {
      g_warning ("Given %s class has no storage definitions", g_type_name (type));
      g_object_unref (self);
      return NULL;
    }
  if (rec->storage_data == NULL)
    {
      g_object_unref (self);
      return NULL;
    }
  p->attr = rec->storage_data;
  // A class may span several tables, listed with commas: "a, b" gives the FROM entries "a" and
  // "b". Leading blanks are stripped because entries are compared as exact text, and empty pieces
  // are skipped.
  const gchar *tables = p->attr->tables != NULL ? p->attr->tables : p->attr->table;
  gchar **names = g_strsplit (tables != NULL ? tables : "", ",", -1);
  for (gchar **n = names; *n != NULL; n++)
    {
      g_strchug (*n);
      if (**n != '\0')
        lostrave_core_qb_add_table (self, *n);
    }
  g_strfreev (names);
  return self;
}

LostraveQueryBuilder *
lostrave_query_builder_create_builder (LostraveConnection *lorq, const gchar *classname)
{
  return lostrave_query_builder_new (lorq, classname);
}

gboolean
lostrave_query_builder_add_constraint (
    LostraveQueryBuilder *self, const gchar *name, const gchar *op, const GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (name != NULL && op != NULL && value != NULL, FALSE);
  LostraveCoreQueryConstraint *c = new_constraint (self);
  // The steps run in this order and stop at the first failure, which drops the constraint and
  // returns FALSE. parse_property takes the address of c, so c must be read again after it and not
  // through an earlier copy.
  if (!lostrave_core_query_constraint_add_operator (c, op)
      || !lostrave_core_query_constraint_parse_property (&c, NULL, name)
      || !lostrave_core_query_constraint_add_value (c, value)
      || !lostrave_core_query_constraint_build_condition (self->priv->lorq, c))
    {
      g_object_unref (c);
      return FALSE;
    }
  // The table is listed once the condition has been built. A table in FROM without a condition
  // tying it to the others would multiply the rows, so a constraint rejected above must not reach
  // this point.
  lostrave_core_qb_add_table (self, c->priv->left->table);
  place (self, c);
  return TRUE;
}

gboolean
lostrave_query_builder_add_constraint_with_property (
    LostraveQueryBuilder *self, const gchar *property_a, const gchar *op, const gchar *property_b)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (property_a != NULL && op != NULL && property_b != NULL, FALSE);
  LostraveCoreQueryConstraint *c = new_constraint (self);
  gboolean ok = lostrave_core_query_constraint_parse_property (&c, NULL, property_a);
  if (ok)
    {
      // The constraint has a left and a right side, and parsing fills the side that current points
      // at. Switching to the right side between the two calls keeps property_b from overwriting
      // property_a.
      c->priv->current = c->priv->right;
      ok = lostrave_core_query_constraint_parse_property (
               &c, g_type_class_peek (self->priv->type), property_b)
           && lostrave_core_query_constraint_add_operator (c, op)
           && lostrave_core_query_constraint_build_condition (self->priv->lorq, c);
    }
  if (!ok)
    {
      g_object_unref (c);
      return FALSE;
    }
  lostrave_core_qb_add_table (self, c->priv->left->table);
  lostrave_core_qb_add_table (self, c->priv->right->table);
  place (self, c);
  return TRUE;
}

// Opens a group that receives the constraints added until the matching end_group call; with no
// type given it is an "OR" group. Groups may nest, and each inner one remembers its parent so that
// closing it returns to the right place.
gboolean
lostrave_query_builder_begin_group (LostraveQueryBuilder *self, const gchar *type)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveGroupConstraint *g = lostrave_group_constraint_new (type != NULL ? type : "OR");
  if (g == NULL)
    return FALSE;
  LostraveQueryBuilderPrivate *p = self->priv;
  if (p->current != NULL)
    {
      // Nested groups are stored newest first, just like the top-level list, so code that writes
      // them out has to reverse the order to follow that of the calls.
      p->current->nested = g_slist_prepend (p->current->nested, g);
      g->parent_group = p->current;
    }
  else
    p->groups = g_slist_prepend (p->groups, g);
  p->current = g;
  p->depth++;
  return TRUE;
}

gboolean
lostrave_query_builder_end_group (LostraveQueryBuilder *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveQueryBuilderPrivate *p = self->priv;
  if (p->depth == 0)
    {
      g_warning ("Missed 'begin_group' method");
      return FALSE;
    }
  // Closing a group just moves back to its parent, or to NULL from a top-level one. The group
  // itself stays in its list and still takes part in the query.
  p->current = p->current->parent_group;
  p->depth--;
  return TRUE;
}

gboolean
lostrave_query_builder_add_order (LostraveQueryBuilder *self, const gchar *name, const gchar *dir)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  LostraveCoreQueryOrder *order = lostrave_core_query_order_new (self, name, dir);
  if (order == NULL)
    {
      g_warning ("Skipping an ordering constraint that cannot be made");
      return FALSE;
    }
  lostrave_core_qb_add_order (self, order);
  return TRUE;
}

// Any value but G_MAXUINT32 is written as a LIMIT clause, 0 included; G_MAXUINT32 takes the limit
// away again.
void
lostrave_query_builder_set_limit (LostraveQueryBuilder *self, guint limit)
{
  g_return_if_fail (self != NULL);
  self->priv->limit = limit;
}

void
lostrave_query_builder_set_offset (LostraveQueryBuilder *self, guint offset)
{
  g_return_if_fail (self != NULL);
  self->priv->offset = offset;
}

void
lostrave_query_builder_include_deleted (LostraveQueryBuilder *self)
{
  g_return_if_fail (self != NULL);
  self->priv->include_deleted = TRUE;
}

const gchar *
lostrave_query_builder_get_type_name (LostraveQueryBuilder *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return g_type_name (self->priv->type);
}

// Builds the text between SELECT and FROM, owned by the caller. Mode 1 asks for a count; other
// modes list the guid, then the metadata columns, then the class's own columns. The reading code
// goes by these positions, so the order must stay.
gchar *
lostrave_query_builder_get_object_select (LostraveQueryBuilder *self, guint mode)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveQueryBuilderPrivate *p = self->priv;
  // A builder made without its class (g_object_new alone) has no table.
  g_return_val_if_fail (p->attr != NULL, NULL);
  const gchar *table = p->attr->table;
  if (table == NULL)
    {
      g_warning ("Object '%s' has no table or storage defined!", g_type_name (p->type));
      return NULL;
    }
  if (mode == 1)
    return g_strdup ("COUNT(*) ");
  GString *select = g_string_new (NULL);
  if (g_type_is_a (p->type, LOSTRAVE_TYPE_OBJECT))
    g_string_append_printf (select, "%s.guid, ", table);
  auto *klass = (LostraveDBObjectClass *) g_type_class_peek (p->type);
  LostraveCoreDBObjectPrivate *rec = klass->dbpriv;
  if (rec->has_metadata)
    {
      for (const gchar *column : metadata_columns)
        g_string_append_printf (select, "%s.%s, ", table, column);
      // The list ends in " , " like the table it is read by.
      g_string_truncate (select, select->len - 2);
      g_string_append (select, " , ");
    }
  // The hook runs before sql_select_full is read, so a text that it stores there is used by this
  // same call.
  if (rec->set_static_sql_select != NULL)
    rec->set_static_sql_select (p->lorq, klass);
  if (p->attr->sql_select_full != NULL)
    g_string_append_printf (select, " %s", p->attr->sql_select_full);
  else if (select->len >= 2)
    g_string_truncate (select, select->len - 2);
  return g_string_free (select, FALSE);
}

// Adds a FROM entry unless it is there already; a table listed twice would be joined with itself
// or rejected by the database. The name is copied, and NULL is ignored.
void
lostrave_core_qb_add_table (LostraveQueryBuilder *self, const gchar *table)
{
  g_return_if_fail (self != NULL);
  if (table == NULL)
    return;
  // A table reached through a link is listed under its alias already.
  gchar *as_alias = g_strconcat (" AS ", table, NULL);
  gboolean listed = FALSE;
  for (guint i = 0; i < self->priv->tables->len && !listed; i++)
    {
      const gchar *entry = (const gchar *) self->priv->tables->pdata[i];
      // The second test catches an alias: with "person AS p1" listed, adding "p1" changes nothing.
      // The blanks inside " AS " keep a mere common ending from matching, so "xp1" does not hide
      // "p1".
      listed = g_str_equal (entry, table) || g_str_has_suffix (entry, as_alias);
    }
  g_free (as_alias);
  if (!listed)
    g_ptr_array_add (self->priv->tables, g_strdup (table));
}

void
lostrave_core_qb_add_aliased_table (LostraveQueryBuilder *self, const gchar *table, const gchar *alias)
{
  gchar *entry = g_strdup_printf ("%s AS %s", table, alias);
  lostrave_core_qb_add_table (self, entry);
  g_free (entry);
}

// Takes over the caller's reference. Appending keeps the conditions in the order in which they
// were added.
void
lostrave_core_qb_add_constraint (LostraveQueryBuilder *self, LostraveCoreQueryConstraint *constraint)
{
  g_return_if_fail (self != NULL && constraint != NULL);
  self->priv->constraints = g_slist_append (self->priv->constraints, constraint);
}

void
lostrave_core_qb_add_order (LostraveQueryBuilder *self, LostraveCoreQueryOrder *order)
{
  g_return_if_fail (self != NULL && order != NULL);
  self->priv->orders = g_slist_append (self->priv->orders, order);
}

// Takes ownership of join in both outcomes: it is stored, or freed when a join with the same
// condition text is present. The caller must not use the pointer afterwards, since it may be gone.
void
lostrave_core_qb_add_join (LostraveQueryBuilder *self, LostraveCoreQueryConstraintPrivate *join)
{
  for (GSList *l = self->priv->joins; l != NULL; l = l->next)
    if (g_strcmp0 (((LostraveCoreQueryConstraintPrivate *) l->data)->condition, join->condition) == 0)
      {
        lostrave_core_query_constraint_private_free (join);
        return;
      }
  self->priv->joins = g_slist_append (self->priv->joins, join);
}

void
lostrave_core_qb_set_distinct (LostraveQueryBuilder *self)
{
  self->priv->distinct = TRUE;
}

// Sets the flag and returns its earlier state, so the first caller gets FALSE and later ones TRUE.
// The two kinds are tracked apart.
gboolean
lostrave_core_qb_reserved_added (LostraveQueryBuilder *self, gboolean parameter)
{
  gboolean *flag = parameter ? &self->priv->parameter_added : &self->priv->attachment_added;
  gboolean before = *flag;
  *flag = TRUE;
  return before;
}

// Stores a copy of the value and returns the placeholder to put in the SQL, owned by the caller;
// NULL means the type cannot be bound.
gchar *
lostrave_core_qb_bind (LostraveQueryBuilder *self, const GValue *value)
{
  auto *bound = g_new0 (GValue, 1);
  const gchar *type = bind_type (value, bound);
  if (type == NULL)
    {
      g_free (bound);
      return NULL;
    }
  // The index is taken before the value is appended, so it equals the value's place in params. The
  // third value, if a gint, gives "##qb2::gint", and lostrave_core_qb_run() looks up "qb2" for
  // params[2]. Entries must therefore not be removed or reordered.
  guint n = self->priv->params->len;
  g_ptr_array_add (self->priv->params, bound);
  return g_strdup_printf ("##qb%u::%s", n, type);
}

LostraveConnection *
lostrave_core_qb_get_connection (LostraveQueryBuilder *self)
{
  return self->priv->lorq;
}

// The class is peeked, not referenced, so the caller must not unref it.
gpointer
lostrave_core_qb_get_class (LostraveQueryBuilder *self)
{
  return g_type_class_peek (self->priv->type);
}

// Assembles the statement in the order SQL demands: FROM, WHERE, ORDER BY, LIMIT, OFFSET. It takes
// ownership of select and frees it on every path, including the one where the class has no table.
// The caller frees the result.
gchar *
lostrave_core_qb_get_sql (LostraveQueryBuilder *self, guint mode, gchar *select)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveQueryBuilderPrivate *p = self->priv;
  if (p->attr == NULL || p->attr->table == NULL)
    {
      g_free (select);
      g_return_val_if_fail (p->attr != NULL && p->attr->table != NULL, NULL);
    }
  (void) mode;
  GString *sql = g_string_new ("SELECT ");
  if (p->distinct)
    g_string_append (sql, "DISTINCT ");
  g_string_append (sql, select != NULL ? select : "");
  g_free (select);
  g_string_append (sql, " FROM ");
  for (guint i = 0; i < p->tables->len; i++)
    g_string_append_printf (sql, "%s%s", i > 0 ? ", " : "", (const gchar *) p->tables->pdata[i]);
  // WHERE is written in every case, so at least one condition must follow. Later pieces are all
  // put on with a leading " AND ", and "1=1" gives them something to attach to when there are no
  // constraints or groups.
  g_string_append (sql, " WHERE ");
  gboolean first = TRUE;
  for (GSList *l = p->constraints; l != NULL; l = l->next, first = FALSE)
    {
      auto *c = (LostraveCoreQueryConstraint *) l->data;
      g_string_append_printf (sql, "%s%s", first ? "" : " AND ", c->priv->condition);
      // Linked tables stand in FROM separated by commas, so what ties them together has to be a
      // condition in WHERE. Without it each row would pair with every row of the linked table.
      for (GSList *j = c->priv->joins; j != NULL; j = j->next)
        g_string_append_printf (sql, " AND %s", ((LostraveCoreQueryConstraintPrivate *) j->data)->condition);
    }
  if (p->constraints == NULL && p->groups == NULL)
    g_string_append (sql, "1=1");
  // The list is copied because g_slist_reverse() relinks the nodes in place, which would leave
  // p->groups pointing at what is now the last node. The copy is shallow, so only its nodes are
  // freed afterwards.
  GSList *groups = g_slist_reverse (g_slist_copy (p->groups));
  for (GSList *l = groups; l != NULL; l = l->next)
    {
      if (l != groups || p->constraints != NULL)
        g_string_append (sql, " AND ");
      auto *g = (LostraveGroupConstraint *) l->data;
      LOSTRAVE_GROUP_CONSTRAINT_GET_CLASS (g)->group_sql (g, sql);
    }
  g_slist_free (groups);
  // Ordering by a property of a linked table needs that link's conditions too. They belong to
  // WHERE and so must be written before ORDER BY.
  for (GSList *l = p->orders; l != NULL; l = l->next)
    for (GSList *j = ((LostraveCoreQueryOrder *) l->data)->constraint->priv->joins; j != NULL; j = j->next)
      g_string_append_printf (sql, " AND %s", ((LostraveCoreQueryConstraintPrivate *) j->data)->condition);
  for (GSList *j = p->joins; j != NULL; j = j->next)
    g_string_append_printf (sql, " AND %s", ((LostraveCoreQueryConstraintPrivate *) j->data)->condition);
  // Rows marked as deleted are filtered out on the class's own table unless include_deleted was
  // asked for. A class without a deleted field gets no such condition.
  const gchar *deleted
      = p->include_deleted ? NULL : lostrave_core_object_get_deleted_field (g_type_class_peek (p->type));
  if (deleted != NULL)
    g_string_append_printf (sql, " AND  %s.%s = FALSE", p->attr->table, deleted);
  for (GSList *l = p->orders; l != NULL; l = l->next)
    g_string_append_printf (sql, "%s%s", l == p->orders ? " ORDER BY " : ", ",
        lostrave_core_query_order_get_sql ((LostraveCoreQueryOrder *) l->data));
  if (p->limit != NO_LIMIT)
    g_string_append_printf (sql, " LIMIT %u", p->limit);
  else if (p->offset != 0)
    g_string_append (sql, " LIMIT " LOSTRAVE_CORE_NO_LIMIT_COUNT);
  if (p->offset != 0)
    g_string_append_printf (sql, " OFFSET %u", p->offset);
  return g_string_free (sql, FALSE);
}

gchar *
lostrave_core_qb_get_sql_as (LostraveQueryBuilder *, const gchar *)
{
  g_warning ("FIXME, it's not supported");
  return NULL;
}

// Parses the text, fills its placeholders from params and runs it. Returns a model the caller must
// unref, or NULL after logging a warning; each step is skipped once an earlier one has failed, and
// error keeps the cause.
GdaDataModel *
lostrave_core_qb_run (LostraveQueryBuilder *self, const gchar *sql)
{
  LostraveConnection *lorq = self->priv->lorq;
  g_return_val_if_fail (lorq != NULL && lorq->priv->connection != NULL, NULL);
  GError *error = NULL;
  GdaStatement *stmt = gda_sql_parser_parse_string (lostrave_core_query_parser (lorq), sql, NULL, &error);
  GdaSet *set = NULL;
  GdaDataModel *model = NULL;
  gboolean ok = stmt != NULL && gda_statement_get_parameters (stmt, &set, &error);
  for (guint i = 0; ok && set != NULL && i < self->priv->params->len; i++)
    {
      gchar *name = g_strdup_printf ("qb%u", i);
      GdaHolder *holder = gda_set_get_holder (set, name);
      g_free (name);
      // A stored value need not occur in this statement, for example when its constraint was
      // dropped after binding. Such a value has no holder and is passed over without failing the
      // query.
      if (holder != NULL)
        ok = gda_holder_set_value (holder, (const GValue *) self->priv->params->pdata[i], &error);
    }
  if (ok)
    {
      if (lorq->priv->debug)
        {
          // Values stay out of the log: parameters are shown by name.
          gchar *text = gda_statement_to_sql_extended (
              stmt, lorq->priv->connection, NULL, GDA_STATEMENT_SQL_PARAMS_SHORT, NULL, NULL);
          g_debug ("QueryBuilder: %s", text != NULL ? text : "");
          g_free (text);
        }
      // Random access is requested because the reader asks for the number of rows up front and
      // fetches cells by row and column, which a forward-only cursor does not support.
      model = gda_connection_statement_execute_select_full (
          lorq->priv->connection, stmt, set, GDA_STATEMENT_MODEL_RANDOM_ACCESS, NULL, &error);
    }
  if (model == NULL)
    g_warning ("Model query failed: %s",
        error != NULL && error->message != NULL ? error->message : "No description");
  g_clear_error (&error);
  g_clear_object (&set);
  g_clear_object (&stmt);
  return model;
}

// Runs the query and returns its rows as a list the caller owns. In mode 1 the list has one
// heap-allocated guint64 with the count; otherwise it has one object reference per row. NULL
// stands for both a failure and an empty result.
GList *
lostrave_core_qb_set_object_from_query (LostraveQueryBuilder *self, guint mode, GObject **object)
{
  g_return_val_if_fail (self != NULL, NULL);
  LostraveQueryBuilderPrivate *p = self->priv;
  LostraveConnection *lorq = p->lorq;
  gchar *sql = lostrave_core_qb_get_sql (self, mode, lostrave_query_builder_get_object_select (self, mode));
  // This also covers a class without a table: the select text is then NULL too, and no statement
  // is made.
  if (sql == NULL)
    return NULL;
  gpointer k = g_type_class_peek (p->type);
  if (k == NULL || !LOSTRAVE_IS_DBOBJECT_CLASS (k))
    {
      g_free (sql);
      lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_INTERNAL, "%s",
          "Failed to peek LostraveDBObjectClass pointer");
      lostrave_core_connection_emit_error (lorq);
      return NULL;
    }
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) k)->dbpriv;
  if (rec->set_from_sql != NULL && mode != 1)
    {
      GList *list = rec->set_from_sql (lorq, p->type, sql);
      g_free (sql);
      return list;
    }
  GdaDataModel *model = lostrave_core_qb_run (self, sql);
  g_free (sql);
  if (model == NULL)
    return NULL;
  gint rows = gda_data_model_get_n_rows (model);
  if (rows <= 0)
    {
      g_object_unref (model);
      return NULL;
    }
  GList *list = NULL;
  if (mode == 1)
    {
      const GValue *v = gda_data_model_get_value_at (model, 0, 0, NULL);
      GValue n = G_VALUE_INIT;
      // Providers return COUNT(*) in differing integer types, so the cell is converted to a gint64
      // before it is read.
      g_value_init (&n, G_TYPE_INT64);
      if (v != NULL && G_IS_VALUE (v) && g_value_type_transformable (G_VALUE_TYPE (v), G_TYPE_INT64)
          && g_value_transform (v, &n))
        {
          auto *cell = g_new0 (guint64, 1);
          *cell = (guint64) g_value_get_int64 (&n);
          list = g_list_prepend (NULL, cell);
        }
      g_object_unref (model);
      return list;
    }
  // Finds where the class's own columns start. Column 0 is skipped, and so are as many columns as
  // the metadata class lists properties: with 23 of them the loop below starts at 24, right after
  // the guid and metadata_columns.
  guint first_column = 1;
  if (p->attr->metadata_class_name != NULL)
    {
      GType mt = g_type_from_name (p->attr->metadata_class_name);
      gpointer mk = mt != 0 ? g_type_class_peek (mt) : NULL;
      LostraveCoreSchemaTypeAttr *mattr = mk != NULL ? lostrave_core_class_get_type_attr (mk) : NULL;
      first_column += mattr != NULL ? g_slist_length (mattr->_properties_list) : 0;
    }
  gint columns = gda_data_model_get_n_columns (model);
  GObjectClass *oc = G_OBJECT_CLASS (k);
  for (gint row = 0; row < rows; row++)
    {
      // Given an object, each row is read into that same object and adds a further reference to
      // the list, so the last row wins. Otherwise a new object is made for each row.
      GObject *obj = object != NULL && *object != NULL
                         ? G_OBJECT (g_object_ref (*object))
                         : G_OBJECT (g_object_new (p->type, "connection", lorq, NULL));
      LOSTRAVE_DBOBJECT (obj)->dbpriv->is_in_storage = TRUE;
      if (rec->set_from_row != NULL)
        rec->set_from_row (obj, model, row);
      else
        for (gint col = (gint) first_column; col < columns; col++)
          {
            const GValue *cell = gda_data_model_get_value_at (model, col, row, NULL);
            const gchar *title = gda_data_model_get_column_title (model, col);
            if (cell == NULL || !G_IS_VALUE (cell) || title == NULL)
              continue;
            // Columns are matched to properties by title, so the select list must name each column
            // as the property is named. A column without a property is skipped, with a warning if
            // it holds a value.
            GParamSpec *spec = g_object_class_find_property (oc, title);
            if (spec == NULL)
              {
                if (G_VALUE_TYPE (cell) != GDA_TYPE_NULL)
                  g_warning (
                      "Failed to found (unregistered) %s property (%s class)", title, g_type_name (p->type));
                continue;
              }
            set_property_from_cell (obj, spec, cell, title, col, row);
          }
      const GValue *guid = gda_data_model_get_value_at (model, 0, row, NULL);
      if (g_type_is_a (p->type, LOSTRAVE_TYPE_OBJECT) && guid != NULL && G_VALUE_HOLDS_STRING (guid))
        {
          LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (obj)->dbpriv;
          // The old guid is freed first because a reused object may already have one.
          g_free (db->guid);
          db->guid = g_value_dup_string (guid);
        }
      GObject *md = LOSTRAVE_DBOBJECT (obj)->dbpriv->metadata;
      if (md != NULL && LOSTRAVE_IS_METADATA (md) && g_object_class_find_property (oc, "metadata") != NULL)
        read_metadata (LOSTRAVE_METADATA (md), model, row);
      list = g_list_prepend (list, obj);
    }
  g_object_unref (model);
  // Prepending is constant time, whereas appending walks the list for each row. One reversal at
  // the end restores the row order, which ORDER BY results depend on.
  return g_list_reverse (list);
}

// Runs the query without the grouping check, the user restriction, the signals and the error reset
// of lostrave_query_builder_execute(). n_objects is written only when there are rows, so the
// caller should set it beforehand.
GObject **
lostrave_core_qb_execute (LostraveQueryBuilder *self, guint *n_objects)
{
  g_return_val_if_fail (self != NULL, NULL);
  GList *list = lostrave_core_qb_set_object_from_query (self, 0, NULL);
  if (list == NULL)
    return NULL;
  guint n = g_list_length (list);
  if (n_objects != NULL)
    *n_objects = n;
  auto **objects = g_new0 (GObject *, n + 1);
  guint i = 0;
  for (GList *l = list; l != NULL; l = l->next)
    objects[i++] = (GObject *) l->data;
  g_list_free (list);
  return objects;
}

namespace {
GList *
execute_or_count (LostraveQueryBuilder *self, guint mode, guint *n)
{
  LostraveQueryBuilderPrivate *p = self->priv;
  *n = 0;
  // An open group means that later constraints would land inside it. Refusing here also guarantees
  // that current is NULL, so the guid constraint added below is joined by AND at the top level and
  // does not become one choice of an OR group.
  if (p->depth > 0)
    {
      g_warning ("Incorrect constraint grouping. Missed 'end_group'?");
      return NULL;
    }
  LostraveUser *user = lostrave_connection_get_user (p->lorq);
  if (p->type == LOSTRAVE_TYPE_USER && user != NULL && lostrave_user_is_user (user))
    {
      const gchar *guid = LOSTRAVE_DBOBJECT (user)->dbpriv->guid;
      // Without a guid there is nothing to restrict the search to, so the query is refused with an
      // access error before any SQL is built.
      if (guid == NULL)
        {
          lostrave_connection_set_error (p->lorq, LORQ_ERR_ACCESS_DENIED);
          g_warning ("Type incompatible with Lostrave Query Builder");
          return NULL;
        }
      // An ordinary user finds his own record only.
      GValue v = G_VALUE_INIT;
      g_value_init (&v, G_TYPE_STRING);
      g_value_set_string (&v, guid);
      lostrave_query_builder_add_constraint (self, "guid", "=", &v);
      g_value_unset (&v);
    }
  // The two signals enclose the query and come as a pair even if it fails or finds nothing. The
  // refusals above return before either is emitted.
  g_signal_emit (self, signals[SIGNAL_START], 0);
  GList *list = lostrave_core_qb_set_object_from_query (self, mode, NULL);
  *n = g_list_length (list);
  g_signal_emit (self, signals[SIGNAL_END], 0);
  return list;
}
} // namespace

// Returns a NULL-terminated array, or NULL when nothing was found or the query failed. The caller
// frees the array and drops the reference on each object.
GObject **
lostrave_query_builder_execute (LostraveQueryBuilder *self, guint *n_objects)
{
  g_return_val_if_fail (self != NULL, NULL);
  g_return_val_if_fail (self->priv->lorq != NULL, NULL);
  // Set before anything can fail, so the caller reads 0 with every NULL returned from here on.
  if (n_objects != NULL)
    *n_objects = 0;
  lostrave_connection_set_error (self->priv->lorq, LORQ_ERR_OK);
  guint n = 0;
  GList *list = execute_or_count (self, 0, &n);
  if (list == NULL)
    return NULL;
  if (n_objects != NULL)
    *n_objects = n;
  // The extra zeroed slot is the terminator: three objects take four slots. The references move
  // from the list to the array, which is why just the list nodes are freed below.
  auto **objects = g_new0 (GObject *, n + 1);
  guint i = 0;
  for (GList *l = list; l != NULL; l = l->next)
    objects[i++] = (GObject *) l->data;
  g_list_free (list);
  return objects;
}

guint
lostrave_query_builder_count (LostraveQueryBuilder *self)
{
  g_return_val_if_fail (self != NULL, 0);
  g_return_val_if_fail (self->priv->lorq != NULL, 0);
  lostrave_connection_set_error (self->priv->lorq, LORQ_ERR_OK);
  guint n = 0;
  GList *list = execute_or_count (self, 1, &n);
  // In mode 1 the list length says nothing about the count; the number is in the single cell. A
  // missing list, after a refusal or a failed query, counts as 0, so a caller cannot tell that
  // from an empty table by the result alone.
  guint count = list != NULL ? (guint) * (guint64 *) list->data : 0;
  g_list_free_full (list, g_free);
  return count;
}
