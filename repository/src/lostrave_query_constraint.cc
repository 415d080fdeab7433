// Constraint, group and order records of the query builder, and the parser
// that resolves a property path into a table, a column and the joins it
// needs.  Values never enter the SQL text: a builder binds them as
// statement parameters.
#define GLIB_VERSION_MIN_REQUIRED GLIB_VERSION_2_30
#include "lostrave_core_query_builder.h"

#include <xevostra/lostrave_reflection.h>

#include <string.h>

namespace {
// The accepted operators, matched exactly and with case, so "like" is refused. The list matters
// because build_condition prints the operator into the SQL as plain text. INTREE is not an SQL
// operator: build_condition writes it as an IN list of ids.
const gchar *const operators[]
    = { "=", ">", "<", "<>", "<=", ">=", "LIKE", "NOT LIKE", "IN", "NOT IN", "INTREE" };

// Both are filled in by the class init functions and used by the finalize functions to chain up,
// so that each level of the class frees its own part.
gpointer constraint_parent_class = NULL;
gpointer group_parent_class = NULL;

LostraveCoreQueryConstraintPrivate *
priv_of (LostraveCoreQueryConstraint *self)
{
  return self->priv;
}

// Returns a new string in both cases, so callers free it without asking which path was taken.
// Without an open connection the name comes back unquoted.
gchar *
quote (LostraveConnection *lorq, const gchar *id)
{
  if (lorq == NULL || lorq->priv->connection == NULL)
    return g_strdup (id);
  return gda_sql_identifier_quote (id, lorq->priv->connection, NULL, FALSE, FALSE);
}

// NULL for table or column means "leave that one as it is", which lets parse_property change the
// table first and the column later.
void
side_set (LostraveCoreSchemaTypePropertyAttr *side, const gchar *table, const gchar *column)
{
  if (table != NULL)
    {
      // The copy is made before the old string is freed, so the argument may be the very string
      // that is being replaced.
      gchar *t = g_strdup (table);
      g_free (side->table);
      side->table = t;
    }
  if (column != NULL)
    {
      gchar *c = g_strdup (column);
      g_free (side->field);
      side->field = c;
    }
}

// The value as a statement parameter of the builder, or as a literal the
// provider quotes when there is no builder.
gchar *
render (LostraveCoreQueryConstraintPrivate *p, LostraveConnection *lorq, const GValue *value)
{
  // On both paths the caller owns the returned text, and NULL means the value could not be
  // written, which makes build_condition give up.
  if (p->builder != NULL)
    {
      gchar *holder = lostrave_core_qb_bind (p->builder, value);
      if (holder == NULL)
        g_warning ("Impossible happened. Unsupported value type. foxtrot uniform charlie kilo");
      return holder;
    }
  // add_value stores a timestamp as text, so this branch is for array members of an IN list and
  // for values that converted() has turned into the timestamp type.
  if (G_VALUE_TYPE (value) == LOSTRAVE_TYPE_TIMESTAMP)
    {
      auto *lt = (LostraveTimestamp *) g_value_get_boxed (value);
      gchar *text = lt != NULL ? lostrave_timestamp_get_string (lt) : NULL;
      GValue s = G_VALUE_INIT;
      g_value_init (&s, G_TYPE_STRING);
      // The GValue takes over the text, so the unset below frees it; a NULL timestamp goes on as a
      // NULL string.
      g_value_take_string (&s, text);
      gchar *sql = lostrave_core_query_holder_value_to_sql (lorq != NULL ? lorq->priv->connection : NULL, &s);
      g_value_unset (&s);
      return sql;
    }
  gchar *sql = lostrave_core_query_holder_value_to_sql (lorq != NULL ? lorq->priv->connection : NULL, value);
  if (sql == NULL)
    g_warning ("Impossible happened. Unsupported value type. foxtrot uniform charlie kilo");
  return sql;
}

// The default is a condition that holds for every row, so it can be joined to others with AND
// without changing the result. Groups inherit it too: their own text comes from group_sql.
void
constraint_default_add_sql (LostraveCoreQueryConstraint *, GString *sql)
{
  g_string_append (sql, "1=1");
}

// Runs for groups as well, since group_finalize chains up to it. The private record has to go
// before the parent finalize, which releases the instance itself.
void
constraint_finalize (GObject *object)
{
  auto *self = (LostraveCoreQueryConstraint *) object;
  lostrave_core_query_constraint_private_free (self->priv);
  self->priv = NULL;
  G_OBJECT_CLASS (constraint_parent_class)->finalize (object);
}

void
constraint_class_init (gpointer klass, gpointer)
{
  constraint_parent_class = g_type_class_peek_parent (klass);
  G_OBJECT_CLASS (klass)->finalize = constraint_finalize;
  ((LostraveCoreQueryConstraintClass *) klass)->add_sql = constraint_default_add_sql;
}

// GObject runs this for the base part of a group too, so a group also has a private record.
void
constraint_instance_init (GTypeInstance *instance, gpointer)
{
  ((LostraveCoreQueryConstraint *) instance)->priv = lostrave_core_query_constraint_private_new ();
}

// Writes each join with a leading AND, so the buffer must already hold an expression. The list
// holds bare private records, not GObjects.
void
append_joins (GString *sql, LostraveCoreQueryConstraint *c)
{
  for (GSList *j = c->priv->joins; j != NULL; j = j->next)
    g_string_append_printf (sql, " AND %s", ((LostraveCoreQueryConstraintPrivate *) j->data)->condition);
}

// Reads the ready condition of each member and builds none itself, so build_condition, or a direct
// assignment, must come first. An OR group with members a and b and a nested AND group of c and d
// gives "(a OR b OR (c AND d))".
void
group_sql (LostraveGroupConstraint *self, GString *sql)
{
  guint n = g_slist_length (self->constraints), nested = g_slist_length (self->nested);
  // An empty group must still write something, because a parent group has already written its
  // separator before calling here.
  if (n == 0 && nested == 0)
    {
      g_string_append (sql, "1=1");
      return;
    }
  // A single condition needs no brackets, and its joins follow it directly.
  if (n == 1 && nested == 0)
    {
      g_string_append (sql, ((LostraveCoreQueryConstraint *) self->constraints->data)->priv->condition);
      append_joins (sql, (LostraveCoreQueryConstraint *) self->constraints->data);
      return;
    }
  g_string_append (sql, "(");
  // Shared by both loops, so the separator also appears between the last plain condition and the
  // first nested group, and is left out when there are no plain conditions.
  gboolean first = TRUE;
  for (GSList *l = self->constraints; l != NULL; l = l->next, first = FALSE)
    {
      if (!first)
        g_string_append_printf (sql, " %s ", self->type);
      g_string_append (sql, ((LostraveCoreQueryConstraint *) l->data)->priv->condition);
    }
  // Nested groups were put at the front as they were begun: write them in
  // the order begun.
  GSList *ordered = g_slist_reverse (g_slist_copy (self->nested));
  for (GSList *l = ordered; l != NULL; l = l->next, first = FALSE)
    {
      if (!first)
        g_string_append_printf (sql, " %s ", self->type);
      auto *g = (LostraveGroupConstraint *) l->data;
      // The call goes through the class of the nested group and recurses to any depth; the nested
      // group writes its own brackets and joins.
      LOSTRAVE_GROUP_CONSTRAINT_GET_CLASS (g)->group_sql (g, sql);
    }
  // Frees just the cells of the copy. The groups still belong to self->nested, whose order is
  // unchanged, so the SQL can be written again with the same result.
  g_slist_free (ordered);
  g_string_append (sql, ")");
  // Joins go after the closing bracket. Inside an OR group they would become alternatives, and
  // rows could match without the link being satisfied.
  for (GSList *l = self->constraints; l != NULL; l = l->next)
    append_joins (sql, (LostraveCoreQueryConstraint *) l->data);
}

// The group owns one reference to each member of both lists and drops it here; the private record
// is freed by the parent finalize.
void
group_finalize (GObject *object)
{
  auto *self = (LostraveGroupConstraint *) object;
  g_free (self->type);
  g_slist_free_full (self->constraints, g_object_unref);
  g_slist_free_full (self->nested, g_object_unref);
  G_OBJECT_CLASS (group_parent_class)->finalize (object);
}

void
group_class_init (gpointer klass, gpointer)
{
  group_parent_class = g_type_class_peek_parent (klass);
  G_OBJECT_CLASS (klass)->finalize = group_finalize;
  ((LostraveGroupConstraintClass *) klass)->group_sql = group_sql;
}

// The parameter type conversion of the value to the property's type, with
// numbers written as text accepted for integer properties.
GValue *
converted (const GValue *value, GParamSpec *spec)
{
  // NULL means either that no conversion is needed or that it failed. The caller keeps its
  // original value in both cases, so a failed conversion warns but does not stop the condition.
  if (spec == NULL || G_VALUE_TYPE (value) == spec->value_type)
    return NULL;
  GValue *out = g_new0 (GValue, 1);
  g_value_init (out, spec->value_type);
  // Without strict validation, GLib may adjust the result to the limits of the property: 25 for a
  // property with a maximum of 10 becomes 10.
  if (g_value_type_transformable (G_VALUE_TYPE (value), spec->value_type)
      && g_param_value_convert (spec, value, out, FALSE))
    return out;
  GType f = G_TYPE_FUNDAMENTAL (spec->value_type);
  // GLib has no built-in transform from string to integer, so numbers given as text are parsed
  // here.
  if (G_VALUE_HOLDS_STRING (value) && (f == G_TYPE_UINT || f == G_TYPE_INT)
      && g_value_get_string (value) != NULL)
    {
      const gchar *text = g_value_get_string (value);
      gchar *end = NULL;
      // Base 0 follows the C prefixes: "0x1F" is read as 31 and "010" as 8.
      guint64 n = g_ascii_strtoull (text, &end, 0);
      // The whole text must be a number: "12" passes, while "12a" stops at the letter and an empty
      // string consumes nothing, so both are refused.
      if (end != text && *end == '\0')
        {
          if (f == G_TYPE_UINT)
            g_value_set_uint (out, (guint) n);
          else
            g_value_set_int (out, (gint) n);
          return out;
        }
    }
  g_warning (
      "Invalid value conversion from %s to %s", G_VALUE_TYPE_NAME (value), g_type_name (spec->value_type));
  g_value_unset (out);
  g_free (out);
  return NULL;
}
} // namespace

GType
lostrave_core_query_constraint_get_type (void)
{
  static gsize type_id = 0;
  // One thread registers the type while others wait for the matching leave call, so the name is
  // registered once.
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveCoreQueryConstraintClass), NULL, NULL, constraint_class_init,
        NULL, NULL, sizeof (LostraveCoreQueryConstraint), 0, constraint_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveCoreQueryConstraint", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

GType
lostrave_group_constraint_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      // No instance init is given: GObject clears new instances, so type is NULL and both lists
      // start as NULL, which is an empty GSList.
      const GTypeInfo info = { sizeof (LostraveGroupConstraintClass), NULL, NULL, group_class_init, NULL,
        NULL, sizeof (LostraveGroupConstraint), 0, NULL, NULL };
      GType t = g_type_register_static (
          LOSTRAVE_TYPE_CORE_QUERY_CONSTRAINT, "LostraveGroupConstraint", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// current is a second pointer to one of the two sides, not a third record. It starts at left, and
// parse_property writes into whichever side it points to.
LostraveCoreQueryConstraintPrivate *
lostrave_core_query_constraint_private_new (void)
{
  auto *p = g_new0 (LostraveCoreQueryConstraintPrivate, 1);
  p->left = lostrave_core_schema_type_property_attr_new_empty ();
  p->right = lostrave_core_schema_type_property_attr_new_empty ();
  p->current = p->left;
  return p;
}

// Frees what the record owns and, through joins, the records below it. builder, klass, prop and
// propname are borrowed and left alone, and current is skipped because it points at a side already
// freed.
void
lostrave_core_query_constraint_private_free (LostraveCoreQueryConstraintPrivate *p)
{
  if (p == NULL)
    return;
  lostrave_core_schema_type_property_attr_free (p->left);
  lostrave_core_schema_type_property_attr_free (p->right);
  g_free (p->op);
  g_free (p->condition);
  if (p->value != NULL)
    {
      g_value_unset (p->value);
      g_free (p->value);
    }
  g_free (p->order_dir);
  g_slist_free_full (p->joins, (GDestroyNotify) lostrave_core_query_constraint_private_free);
  g_free (p);
}

LostraveCoreQueryConstraint *
lostrave_core_query_constraint_new (void)
{
  return (LostraveCoreQueryConstraint *) g_object_new (LOSTRAVE_TYPE_CORE_QUERY_CONSTRAINT, NULL);
}

// No reference is taken, so the builder must outlive its use by the constraint. Set it before
// parse_property, which registers tables and joins with it, and before build_condition, where it
// decides between bound parameters and literals.
void
lostrave_core_query_constraint_set_builder (LostraveCoreQueryConstraint *self, LostraveQueryBuilder *builder)
{
  g_return_if_fail (self != NULL && builder != NULL);
  self->priv->builder = builder;
}

// The class used when parse_property is called with a NULL class. Parsing then overwrites it with
// the class in which the property was found.
void
lostrave_core_query_constraint_set_class (LostraveCoreQueryConstraint *self, gpointer klass)
{
  g_return_if_fail (self != NULL && klass != NULL);
  self->priv->klass = klass;
}

gboolean
lostrave_core_query_constraint_operator_is_valid (const gchar *op)
{
  // g_strcmp0 accepts NULL, so a NULL operator matches nothing and ends in the warning.
  for (const gchar *o : operators)
    if (g_strcmp0 (o, op) == 0)
      return TRUE;
  g_warning ("Invalid comparison operator %s", op != NULL ? op : "(null)");
  return FALSE;
}

// A refused operator leaves the earlier one in place; an accepted one replaces it.
gboolean
lostrave_core_query_constraint_add_operator (LostraveCoreQueryConstraint *self, const gchar *op)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (op != NULL, FALSE);
  if (!lostrave_core_query_constraint_operator_is_valid (op))
    return FALSE;
  g_free (self->priv->op);
  self->priv->op = g_strdup (op);
  return TRUE;
}

// Call it after parse_property, which sets the class and property name checked here. A constraint
// takes one value and refuses a second. The value is copied, so the caller keeps its own, and each
// failure leaves the constraint unchanged.
gboolean
lostrave_core_query_constraint_add_value (LostraveCoreQueryConstraint *self, const GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  LostraveCoreQueryConstraintPrivate *p = priv_of (self);
  if (p->klass == NULL)
    {
      g_warning ("Can not add value. Constraint initialized for NULL class");
      return FALSE;
    }
  if (p->propname == NULL)
    {
      g_warning ("Can not add value. Constraint initialized for NULL property");
      return FALSE;
    }
  if (p->value != NULL)
    {
      g_warning ("Can not add value. Value already associated with constraint");
      return FALSE;
    }
  GType type = G_VALUE_TYPE (value);
  GType f = G_TYPE_FUNDAMENTAL (type);
  auto *v = g_new0 (GValue, 1);
  // Comparing the fundamental type lets derived types through. The value array is a boxed type, so
  // it is compared by its exact type. Enums and 64-bit integers have other fundamental types and
  // are refused below.
  if (f == G_TYPE_UINT || f == G_TYPE_BOOLEAN || f == G_TYPE_INT || f == G_TYPE_FLOAT || f == G_TYPE_DOUBLE
      || type == G_TYPE_VALUE_ARRAY)
    {
      g_value_init (v, type);
      g_value_copy (value, v);
    }
  else if (f == G_TYPE_STRING)
    {
      const gchar *text = g_value_get_string (value);
      g_value_init (v, G_TYPE_STRING);
      // Text that is not valid UTF-8 is taken to be in the locale's encoding and converted. A NULL
      // string skips this and is stored as NULL.
      if (text != NULL && !g_utf8_validate (text, -1, NULL))
        {
          gchar *utf8 = g_locale_to_utf8 (text, -1, NULL, NULL, NULL);
          if (utf8 == NULL)
            {
              g_warning ("UTF-8 converion failed");
              g_value_unset (v);
              g_free (v);
              return FALSE;
            }
          g_value_take_string (v, utf8);
        }
      else
        g_value_set_string (v, text);
    }
  else if (type == LOSTRAVE_TYPE_TIMESTAMP)
    {
      // Stored as text, not as a timestamp; converted() may change the type again when the
      // property calls for it.
      g_value_init (v, G_TYPE_STRING);
      auto *lt = (LostraveTimestamp *) g_value_get_boxed (value);
      g_value_take_string (v, lt != NULL ? lostrave_timestamp_get_string (lt) : NULL);
    }
  else
    {
      g_warning ("Can not add value. Unexpected constraint value type %s", g_type_name (type));
      // v has not been initialised on this path, so it is freed without an unset.
      g_free (v);
      return FALSE;
    }
  p->value = v;
  return TRUE;
}

// Walks a path of up to three names and leaves the result in the current side, klass, prop and
// propname. For a class with table topic, where up links to its own id and columns are named like
// properties, "up.name" gives the side topic_up.name and the join "topic.up = topic_up.id". After
// a failure the side and the builder may already be changed, so drop the constraint, as
// lostrave_core_query_order_new does.
gboolean
lostrave_core_query_constraint_parse_property (
    LostraveCoreQueryConstraint **self_ptr, gpointer klass, const gchar *name)
{
  g_return_val_if_fail (self_ptr != NULL && *self_ptr != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  LostraveCoreQueryConstraintPrivate *p = (*self_ptr)->priv;
  if (klass == NULL)
    klass = p->klass;
  g_return_val_if_fail (klass != NULL, FALSE);
  LostraveQueryBuilder *builder = p->builder;
  LostraveCoreSchemaTypePropertyAttr *side = p->current;
  // Sets the main table first as a fallback: side_set ignores NULL, so it stays when a property
  // has no table of its own.
  side_set (side, lostrave_core_class_get_table (klass), NULL);
  gchar **tokens = g_strsplit (name, ".", -1);
  guint n = g_strv_length (tokens);
  gboolean ok = TRUE;
  if (n == 1)
    {
      GParamSpec *spec = g_object_class_find_property (G_OBJECT_CLASS (klass), name);
      if (spec == NULL)
        {
          g_warning ("%s is not a member of %s", name, G_OBJECT_CLASS_NAME (klass));
          g_strfreev (tokens);
          return FALSE;
        }
      // guid is read from the main table of the class and needs no lookup of a column name.
      if (g_str_equal (name, "guid"))
        side_set (side, lostrave_core_class_get_table (klass), "guid");
      else
        side_set (side, lostrave_core_class_get_property_table (klass, name),
            lostrave_core_class_get_property_colname (klass, name));
      if (builder != NULL && side->table != NULL)
        lostrave_core_qb_add_table (builder, side->table);
      p->klass = klass;
      p->prop = spec;
      // Borrowed from the param spec, which is why private_free does not free it.
      p->propname = spec->name;
      g_strfreev (tokens);
      return TRUE;
    }
  if (n > 3)
    {
      g_warning ("Failed to parse '%s'. At most 3 tokens allowed", name);
      g_strfreev (tokens);
      return FALSE;
    }
  gpointer current = klass;
  // The table the current class is reached under: the main table, or the
  // alias of a table joined through a link.
  gchar *current_table = g_strdup (lostrave_core_class_get_table (klass));
  // Stays TRUE once a link has been followed, since later columns must be read under the alias and
  // not under the table name of their class.
  gboolean via_link = FALSE;
  for (guint i = 0; i < n && ok; i++)
    {
      const gchar *token = tokens[i];
      gboolean last = i == n - 1;
      p->klass = current;
      // These words are tested before the properties, so within a dotted path they hide properties
      // of the same name.
      if (g_str_equal (token, "metadata") || g_str_equal (token, "attachment")
          || g_str_equal (token, "parameter"))
        {
          gboolean metadata = g_str_equal (token, "metadata");
          const gchar *next
              = metadata ? "LostraveMetadata"
                         : (g_str_equal (token, "attachment") ? "lostrave_attachment" : "lostrave_parameter");
          GType t = g_type_from_name (next);
          // Peek returns NULL until the class has been created, so a type that is merely
          // registered also ends in the warning.
          gpointer k = t != 0 ? g_type_class_peek (t) : NULL;
          if (k == NULL)
            {
              g_warning ("%s is not registered property of %s class", token, G_OBJECT_CLASS_NAME (current));
              ok = FALSE;
              break;
            }
          // metadata changes the class but not current_table, so no table or condition is added
          // for it.
          if (!metadata)
            {
              const gchar *reserved = g_str_equal (token, "attachment") ? "blobs" : "record_extension";
              side_set (side, reserved, NULL);
              gboolean parameter = g_str_equal (token, "parameter");
              if (builder != NULL)
                {
                  lostrave_core_qb_add_table (builder, reserved);
                  // The linking conditions are added when the builder does not have them yet, so
                  // several constraints on the same reserved table do not repeat them.
                  if (!lostrave_core_qb_reserved_added (builder, parameter))
                    {
                      // Uses current_table from before this step, for example "blobs.parent_guid =
                      // topic.guid", so current_table must not be replaced until these strings are
                      // made.
                      gchar *conds[2]
                          = { g_strdup_printf ("%s.parent_guid = %s.guid", reserved, current_table),
                              g_strdup_printf ("%s.metadata_deleted = FALSE", reserved) };
                      for (gchar *cond : conds)
                        {
                          LostraveCoreQueryConstraint *c = lostrave_core_query_constraint_new ();
                          // The finished text is stored directly and the constraint takes it over,
                          // so these constraints need no operator, value or build_condition.
                          c->priv->condition = cond;
                          lostrave_core_qb_add_constraint (builder, c);
                        }
                    }
                  // An object can have several matching parameter rows, and the join would return
                  // it once for each.
                  if (parameter)
                    lostrave_core_qb_set_distinct (builder);
                }
              g_free (current_table);
              current_table = g_strdup (reserved);
            }
          current = k;
          continue;
        }
      GParamSpec *spec = g_object_class_find_property (G_OBJECT_CLASS (current), token);
      if (spec == NULL)
        {
          g_warning ("%s is not registered property of %s class", token, G_OBJECT_CLASS_NAME (current));
          ok = FALSE;
          break;
        }
      p->klass = current;
      p->prop = spec;
      p->propname = spec->name;
      LostraveCoreSchemaTypePropertyAttr *prop = lostrave_core_class_get_property_attr (current, token);
      gboolean link = prop != NULL && prop->is_link && prop->link != NULL;
      // A link that ends the path is not followed: its own column is compared, and no join is
      // needed.
      if (link && !last)
        {
          GType linked = g_type_from_name (prop->link);
          gpointer lk = linked != 0 ? g_type_class_peek (linked) : NULL;
          // A link without a named target is matched against the guid of the linked object.
          const gchar *target = prop->link_target != NULL ? prop->link_target : "guid";
          const gchar *ltable = lk != NULL ? lostrave_core_class_get_table (lk) : NULL;
          if (ltable == NULL)
            {
              g_warning ("%s is not registered property of %s class", token, G_OBJECT_CLASS_NAME (current));
              ok = FALSE;
              break;
            }
          // The linked table gets its own name in the statement, so a link
          // to the object's own class compares two different rows.
          gchar *alias = g_strdup_printf ("%s_%s", current_table, token);
          const gchar *lcol = lostrave_core_class_get_property_colname (current, token);
          const gchar *rcol
              = g_str_equal (target, "guid") ? "guid" : lostrave_core_class_get_property_colname (lk, target);
          // Each followed link gives one join. With the class above, "up.up.name" gives "topic.up
          // = topic_up.id" and then "topic_up.up = topic_up_up.id", and name is read from
          // topic_up_up.
          if (side->link_target == NULL)
            {
              auto *join = lostrave_core_query_constraint_private_new ();
              join->op = g_strdup ("=");
              side_set (join->left, current_table, lcol);
              join->left->link_target = g_strdup (target);
              join->left->is_link = TRUE;
              side_set (join->right, alias, rcol);
              join->condition = g_strdup_printf ("%s.%s %s %s.%s", current_table, lcol != NULL ? lcol : token,
                  "=", alias, rcol != NULL ? rcol : target);
              if (builder != NULL)
                {
                  lostrave_core_qb_add_table (builder, current_table);
                  lostrave_core_qb_add_aliased_table (builder, ltable, alias);
                  // The join is handed over to the builder; without one nobody would own it, so it
                  // is freed.
                  lostrave_core_qb_add_join (builder, join);
                }
              else
                lostrave_core_query_constraint_private_free (join);
            }
          current = lk;
          via_link = TRUE;
          // The old name is used in the alias and the join condition, so it can be freed only now.
          // Ownership of alias then passes to current_table.
          g_free (current_table);
          current_table = alias;
          side_set (side, current_table, NULL);
          continue;
        }
      // Columns of a linked class are read under its alias.
      const gchar *table = g_str_equal (token, "guid") || via_link
                               ? current_table
                               : lostrave_core_class_get_property_table (current, token);
      // With no table for this property, the side keeps the one set by an earlier step.
      if (table != NULL)
        side_set (side, table, NULL);
      side_set (side, NULL,
          g_str_equal (token, "guid") ? "guid" : lostrave_core_class_get_property_colname (current, token));
    }
  // Failures inside the loop break instead of returning, so both strings are freed here on every
  // outcome.
  g_free (current_table);
  g_strfreev (tokens);
  return ok;
}

// Needs an operator and a resolved left side, so parse_property and add_operator come first. It
// writes the quoted column, the operator and then another column, a list or one value. With a
// builder, each call binds the values again.
gboolean
lostrave_core_query_constraint_build_condition (LostraveConnection *lorq, LostraveCoreQueryConstraint *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  LostraveCoreQueryConstraintPrivate *p = self->priv;
  if (lorq == NULL && p->builder != NULL)
    lorq = lostrave_core_qb_get_connection (p->builder);
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (p->op != NULL && p->left->table != NULL && p->left->field != NULL, FALSE);
  GString *sql = g_string_new (NULL);
  gchar *t = quote (lorq, p->left->table), *c = quote (lorq, p->left->field);
  g_string_append_printf (sql, "%s.%s ", t, c);
  g_free (t);
  g_free (c);
  // Without a value, the left column is compared with the right one, as in "a.x = b.y".
  if (p->value == NULL)
    {
      if (p->right->table == NULL || p->right->field == NULL)
        {
          g_string_free (sql, TRUE);
          // The buffer is already freed; the check is repeated to log the failure and return
          // FALSE.
          g_return_val_if_fail (p->right->table != NULL && p->right->field != NULL, FALSE);
        }
      t = quote (lorq, p->right->table);
      c = quote (lorq, p->right->field);
      g_string_append_printf (sql, "%s %s.%s", p->op, t, c);
      g_free (t);
      g_free (c);
    }
  else if (g_str_equal (p->op, "IN") || g_str_equal (p->op, "NOT IN"))
    {
      if (!G_VALUE_HOLDS (p->value, G_TYPE_VALUE_ARRAY))
        {
          g_warning ("'IN' and 'NOT IN' operators expects array as value");
          g_string_free (sql, TRUE);
          return FALSE;
        }
      auto *array = (GValueArray *) g_value_get_boxed (p->value);
      // Standard SQL has no empty IN list, so an empty array is refused instead of written.
      if (array == NULL || array->n_values == 0)
        {
          g_warning ("Invalid empty array value");
          g_string_free (sql, TRUE);
          return FALSE;
        }
      g_string_append_printf (sql, "%s ( ", p->op);
      for (guint i = 0; i < array->n_values; i++)
        {
          // Members are rendered with the types they have: converted() is applied to single
          // values, not to array members.
          gchar *item = render (p, lorq, g_value_array_get_nth (array, i));
          if (item == NULL)
            {
              g_string_free (sql, TRUE);
              return FALSE;
            }
          g_string_append_printf (sql, "%s%s", i > 0 ? "," : "", item);
          g_free (item);
        }
      g_string_append (sql, " )");
    }
  else if (g_str_equal (p->op, "INTREE"))
    {
      guint id = 0;
      if (G_VALUE_HOLDS_UINT (p->value))
        id = g_value_get_uint (p->value);
      else if (G_VALUE_HOLDS_INT (p->value))
        id = (guint) MAX (g_value_get_int (p->value), 0);
      else
        {
          g_warning (" Only integers values supported by INTREE operator");
          g_string_free (sql, TRUE);
          return FALSE;
        }
      g_string_append (sql, "IN (");
      gint *ids = lostrave_core_query_get_tree_ids (lorq, p->klass, id);
      // The id array ends at the first negative entry: 4, 7, 9, -1 gives "IN (4,7,9)". If it is
      // NULL or starts with a negative entry, the given id stands alone and the loop below writes
      // nothing.
      if (ids == NULL || ids[0] < 0)
        g_string_append_printf (sql, "%u", id);
      for (guint i = 0; ids != NULL && ids[i] >= 0; i++)
        g_string_append_printf (sql, "%s%d", i > 0 ? "," : "", ids[i]);
      g_free (ids);
      g_string_append (sql, ")");
    }
  else
    {
      g_string_append_printf (sql, "%s ", p->op);
      GValue *conv = converted (p->value, p->prop);
      if (conv != NULL)
        {
          g_value_unset (p->value);
          g_free (p->value);
          // The converted value replaces the stored one, so a later build finds matching types and
          // does not convert again.
          p->value = conv;
        }
      gchar *rendered = render (p, lorq, p->value);
      if (rendered == NULL)
        {
          g_string_free (sql, TRUE);
          return FALSE;
        }
      g_string_append (sql, rendered);
      g_free (rendered);
    }
  // The old text is dropped only after everything has succeeded, so a failed build keeps the
  // previous condition.
  g_free (p->condition);
  p->condition = g_string_free (sql, FALSE);
  return TRUE;
}

void
lostrave_core_query_constraint_add_sql (LostraveCoreQueryConstraint *self, GString *sql)
{
  g_return_if_fail (self != NULL && sql != NULL);
  LOSTRAVE_CORE_QUERY_CONSTRAINT_GET_CLASS (self)->add_sql (self, sql);
}

LostraveGroupConstraint *
lostrave_group_constraint_new (const gchar *type)
{
  g_return_val_if_fail (type != NULL, NULL);
  // The word is written between the members as it stands, so only these two spellings are
  // accepted; "or" gives NULL.
  if (!g_str_equal (type, "OR") && !g_str_equal (type, "AND"))
    {
      g_warning ("Invalid group operator: %s", type);
      return NULL;
    }
  auto *g = (LostraveGroupConstraint *) g_object_new (LOSTRAVE_TYPE_GROUP_CONSTRAINT, NULL);
  g->type = g_strdup (type);
  return g;
}

// Takes over the caller's reference without adding one, and group_finalize drops it. Adding one
// constraint twice would need a second reference.
void
lostrave_group_constraint_add_constraint (
    LostraveGroupConstraint *self, LostraveCoreQueryConstraint *constraint)
{
  g_return_if_fail (self != NULL && constraint != NULL);
  self->constraints = g_slist_append (self->constraints, constraint);
}

// Uses a constraint to resolve the name, so ordering by a linked property also registers its join
// with the builder. An unknown direction or property gives NULL.
LostraveCoreQueryOrder *
lostrave_core_query_order_new (LostraveQueryBuilder *builder, const gchar *name, const gchar *dir)
{
  g_return_val_if_fail (builder != NULL && name != NULL, NULL);
  if (dir == NULL)
    dir = "ASC";
  if (!g_str_equal (dir, "ASC") && !g_str_equal (dir, "DESC"))
    {
      g_warning ("Invalid order direction: %s", dir);
      return NULL;
    }
  LostraveCoreQueryConstraint *c = lostrave_core_query_constraint_new ();
  lostrave_core_query_constraint_set_builder (c, builder);
  c->priv->order_dir = g_strdup (dir);
  if (!lostrave_core_query_constraint_parse_property (&c, lostrave_core_qb_get_class (builder), name))
    {
      g_object_unref (c);
      return NULL;
    }
  if (c->priv->left->table != NULL)
    lostrave_core_qb_add_table (builder, c->priv->left->table);
  auto *order = g_new0 (LostraveCoreQueryOrder, 1);
  order->constraint = c;
  return order;
}

// The text, such as "topic.name DESC", is made on the first call and kept in the constraint. It
// belongs to the order, so the caller must not free it.
const gchar *
lostrave_core_query_order_get_sql (LostraveCoreQueryOrder *order)
{
  g_return_val_if_fail (order != NULL, NULL);
  LostraveCoreQueryConstraintPrivate *p = order->constraint->priv;
  if (p->condition == NULL)
    p->condition = g_strdup_printf ("%s.%s %s", p->left->table, p->left->field, p->order_dir);
  return p->condition;
}

// Drops the order's reference to its constraint. If that was the last one, text returned by
// get_sql becomes invalid.
void
lostrave_core_query_order_free (LostraveCoreQueryOrder *order)
{
  if (order == NULL)
    return;
  g_clear_object (&order->constraint);
  g_free (order);
}
