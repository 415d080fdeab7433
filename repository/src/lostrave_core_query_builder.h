/* Constraint, group and order records of the query builder, the property
   path parser, and the builder's internals shared with the collector. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_QUERY_BUILDER_H
#define XEVOSTRA_LOSTRAVE_CORE_QUERY_BUILDER_H

#include <xevostra/lostrave_query_builder.h>

#include "lostrave_core_query.h"

G_BEGIN_DECLS

typedef struct _LostraveCoreQueryConstraintPrivate LostraveCoreQueryConstraintPrivate;

/* One condition (or join, or order term) under construction. */
struct _LostraveCoreQueryConstraintPrivate {
  GSList *joins; /* LostraveCoreQueryConstraintPrivate records, owned */
  gchar *op;
  LostraveCoreSchemaTypePropertyAttr *left;
  LostraveCoreSchemaTypePropertyAttr *right;
  LostraveCoreSchemaTypePropertyAttr *current;
  GValue *value;
  gchar *condition;
  gchar *order_dir;
  gpointer klass;
  GParamSpec *prop;
  LostraveQueryBuilder *builder;
  const gchar *propname;
};

#define LOSTRAVE_TYPE_CORE_QUERY_CONSTRAINT (lostrave_core_query_constraint_get_type ())
#define LOSTRAVE_CORE_QUERY_CONSTRAINT(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_CORE_QUERY_CONSTRAINT, LostraveCoreQueryConstraint))
#define LOSTRAVE_CORE_QUERY_CONSTRAINT_GET_CLASS(o) \
  (G_TYPE_INSTANCE_GET_CLASS ((o), LOSTRAVE_TYPE_CORE_QUERY_CONSTRAINT, LostraveCoreQueryConstraintClass))
#define LOSTRAVE_TYPE_GROUP_CONSTRAINT (lostrave_group_constraint_get_type ())
#define LOSTRAVE_GROUP_CONSTRAINT(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_GROUP_CONSTRAINT, LostraveGroupConstraint))
#define LOSTRAVE_GROUP_CONSTRAINT_GET_CLASS(o) \
  (G_TYPE_INSTANCE_GET_CLASS ((o), LOSTRAVE_TYPE_GROUP_CONSTRAINT, LostraveGroupConstraintClass))

struct _LostraveCoreQueryConstraint {
  GObject parent;
  LostraveCoreQueryConstraintPrivate *priv;
};

typedef struct {
  GObjectClass parent;
  void (*add_sql) (LostraveCoreQueryConstraint *self, GString *sql);
} LostraveCoreQueryConstraintClass;

struct _LostraveGroupConstraint {
  LostraveCoreQueryConstraint parent;
  gchar *type;
  GSList *constraints; /* references */
  GSList *nested;      /* LostraveGroupConstraint references, newest first */
  LostraveGroupConstraint *parent_group;
};

typedef struct {
  LostraveCoreQueryConstraintClass parent;
  void (*group_sql) (LostraveGroupConstraint *self, GString *sql);
} LostraveGroupConstraintClass;

typedef struct {
  LostraveCoreQueryConstraint *constraint;
} LostraveCoreQueryOrder;

GType lostrave_core_query_constraint_get_type (void);
/**
 * lostrave_core_query_constraint_new:
 *
 * Returns: (transfer full): a new empty condition
 */
LostraveCoreQueryConstraint *lostrave_core_query_constraint_new (void);
/**
 * lostrave_core_query_constraint_private_new:
 *
 * Returns: (transfer full): a new zero-filled condition record; free it with
 *   lostrave_core_query_constraint_private_free()
 */
LostraveCoreQueryConstraintPrivate *lostrave_core_query_constraint_private_new (void);
/**
 * lostrave_core_query_constraint_private_free:
 * @priv: (nullable): the record to free, with what it owns, or NULL
 */
void lostrave_core_query_constraint_private_free (LostraveCoreQueryConstraintPrivate *priv);
/**
 * lostrave_core_query_constraint_set_builder:
 * @self: a #LostraveCoreQueryConstraint
 * @builder: the builder the condition belongs to; not referenced
 *
 * Sets the builder whose tables, joins and bound values the condition adds to.
 */
void lostrave_core_query_constraint_set_builder (
    LostraveCoreQueryConstraint *self, LostraveQueryBuilder *builder);
/**
 * lostrave_core_query_constraint_set_class:
 * @self: a #LostraveCoreQueryConstraint
 * @klass: the class structure of the class the condition starts from
 *
 * Sets the class whose properties the condition names.
 */
void lostrave_core_query_constraint_set_class (LostraveCoreQueryConstraint *self, gpointer klass);
/**
 * lostrave_core_query_constraint_operator_is_valid:
 * @op: (nullable): the operator's text
 *
 * Returns: TRUE for one of the builder's operators; FALSE with a warning otherwise
 */
gboolean lostrave_core_query_constraint_operator_is_valid (const gchar *op);
/**
 * lostrave_core_query_constraint_add_operator:
 * @self: a #LostraveCoreQueryConstraint
 * @op: the operator's text, copied
 *
 * Returns: TRUE when the operator is valid and was set
 */
gboolean lostrave_core_query_constraint_add_operator (LostraveCoreQueryConstraint *self, const gchar *op);
/**
 * lostrave_core_query_constraint_add_value:
 * @self: a #LostraveCoreQueryConstraint whose property is parsed
 * @value: the value compared with, bound as a statement parameter
 *
 * Returns: TRUE when the value was added
 */
gboolean lostrave_core_query_constraint_add_value (LostraveCoreQueryConstraint *self, const GValue *value);
/**
 * lostrave_core_query_constraint_parse_property:
 * @self: (inout): the condition; a link path may leave a new condition there for the linked class
 * @klass: (nullable): the class the name starts from, or NULL for the condition's own
 * @name: the property's name, or a path of names joined by "."
 *
 * Resolves @name to a table and column of the condition, adding the tables and joins its path
 * needs.
 *
 * Returns: TRUE when the name was resolved; FALSE with a warning otherwise
 */
gboolean lostrave_core_query_constraint_parse_property (
    LostraveCoreQueryConstraint **self, gpointer klass, const gchar *name);
/**
 * lostrave_core_query_constraint_build_condition:
 * @lorq: (nullable): the connection whose SQL quoting is used, or NULL for the builder's
 * @self: a #LostraveCoreQueryConstraint with its property, operator and value
 *
 * Returns: TRUE when the condition's SQL text was built
 */
gboolean lostrave_core_query_constraint_build_condition (
    LostraveConnection *lorq, LostraveCoreQueryConstraint *self);
/**
 * lostrave_core_query_constraint_add_sql:
 * @self: a #LostraveCoreQueryConstraint
 * @sql: the statement text the condition's SQL is appended to
 *
 * Appends the condition's SQL (a group's: its members joined by its type) to @sql.
 */
void lostrave_core_query_constraint_add_sql (LostraveCoreQueryConstraint *self, GString *sql);

/**
 * lostrave_core_query_order_new:
 * @builder: the builder the order belongs to
 * @name: the property or property path to order by
 * @dir: (nullable): "ASC" or "DESC", or NULL for "ASC"
 *
 * Returns: (transfer full) (nullable): the new order term; NULL (with a warning) for another
 *   direction or an unknown name
 */
LostraveCoreQueryOrder *lostrave_core_query_order_new (
    LostraveQueryBuilder *builder, const gchar *name, const gchar *dir);
/**
 * lostrave_core_query_order_get_sql:
 * @order: an order term
 *
 * Returns: (transfer none): its SQL text "table.column DIR", owned by @order
 */
const gchar *lostrave_core_query_order_get_sql (LostraveCoreQueryOrder *order);
/**
 * lostrave_core_query_order_free:
 * @order: the order term to free
 */
void lostrave_core_query_order_free (LostraveCoreQueryOrder *order);

/**
 * lostrave_core_query_get_tree_ids:
 * @lorq: a #LostraveConnection with an open link
 * @klass: the class structure of a registered class
 * @id: the id of the tree's root
 *
 * The ids of the tree rooted at ID in KLASS (through its up property, or in the class its parent
 * property links to), each before its children, ending with -1; g_free() it.
 *
 * Returns: (transfer full): the ids, ended by -1
 */
gint *lostrave_core_query_get_tree_ids (LostraveConnection *lorq, gpointer klass, guint id);
/**
 * _lostrave_tree_ids:
 * @lorq: a #LostraveConnection with an open link
 * @klass: the class structure of a registered class
 * @id: the id of the tree's root
 *
 * The work of lostrave_core_query_get_tree_ids().
 *
 * Returns: (transfer full): the ids, ended by -1
 */
gint *_lostrave_tree_ids (LostraveConnection *lorq, gpointer klass, guint id);
/**
 * lostrave_core_tree_get_id_list:
 * @lorq: a #LostraveConnection with an open link
 * @table: the table of the tree
 * @upfield: the column of the up link
 * @id: the id whose descendants are listed
 * @list: (element-type guint): the array the ids of the descendants are appended to, each before
 *   its children
 *
 * Appends the ids of the descendants of @id to @list, following the up column.
 */
void lostrave_core_tree_get_id_list (
    LostraveConnection *lorq, const gchar *table, const gchar *upfield, guint id, GArray *list);
/**
 * _lostrave_tree_exists:
 * @lorq: a #LostraveConnection with an open link
 * @table: the table of the tree
 * @upfield: the column of the up link
 * @rootid: the id of the possible ancestor
 * @id: the id of the record
 *
 * Whether ROOTID is an ancestor of ID through the up column.
 *
 * Returns: TRUE when @rootid is an ancestor of @id
 */
gboolean _lostrave_tree_exists (
    LostraveConnection *lorq, const gchar *table, const gchar *upfield, guint rootid, guint id);

/**
 * lostrave_core_qb_add_table:
 * @self: a #LostraveQueryBuilder
 * @table: (nullable): the table, or NULL for none
 *
 * Adds @table to the FROM list unless it is listed (also under an alias).
 */
void lostrave_core_qb_add_table (LostraveQueryBuilder *self, const gchar *table);
/**
 * lostrave_core_qb_add_aliased_table:
 * @self: a #LostraveQueryBuilder
 * @table: the table
 * @alias: its alias in the statement
 *
 * A FROM entry "TABLE AS ALIAS" for a table reached through a link.
 */
void lostrave_core_qb_add_aliased_table (LostraveQueryBuilder *self, const gchar *table, const gchar *alias);
/**
 * lostrave_core_qb_add_constraint:
 * @self: a #LostraveQueryBuilder
 * @constraint: the condition to append; the builder takes the caller's reference
 *
 * Appends a condition to the builder's top level.
 */
void lostrave_core_qb_add_constraint (LostraveQueryBuilder *self, LostraveCoreQueryConstraint *constraint);
/**
 * lostrave_core_qb_add_order:
 * @self: a #LostraveQueryBuilder
 * @order: the order term to append; the builder takes it
 *
 * Appends an order term.
 */
void lostrave_core_qb_add_order (LostraveQueryBuilder *self, LostraveCoreQueryOrder *order);
/**
 * lostrave_core_qb_add_join:
 * @self: a #LostraveQueryBuilder
 * @join: the join record; the builder takes it
 *
 * Adds a join record unless one with the same condition is there (the record is then freed).
 */
void lostrave_core_qb_add_join (LostraveQueryBuilder *self, LostraveCoreQueryConstraintPrivate *join);
/**
 * lostrave_core_qb_set_distinct:
 * @self: a #LostraveQueryBuilder
 *
 * Sets the DISTINCT switch, and whether the reserved conditions of "attachment" or "parameter" were
 * added (returns the previous state).
 */
void lostrave_core_qb_set_distinct (LostraveQueryBuilder *self);
/**
 * lostrave_core_qb_reserved_added:
 * @self: a #LostraveQueryBuilder
 * @parameter: TRUE for the "parameter" conditions, FALSE for the "attachment" ones
 *
 * Returns: whether they were added before this call
 */
gboolean lostrave_core_qb_reserved_added (LostraveQueryBuilder *self, gboolean parameter);
/**
 * lostrave_core_qb_bind:
 * @self: a #LostraveQueryBuilder
 * @value: the value to bind; copied
 *
 * The name of a new statement parameter holding a copy of VALUE.
 *
 * Returns: (transfer full): the parameter's name
 */
gchar *lostrave_core_qb_bind (LostraveQueryBuilder *self, const GValue *value);
/**
 * lostrave_core_qb_get_connection:
 * @self: a #LostraveQueryBuilder
 *
 * Returns: (transfer none) (nullable): the builder's connection
 */
LostraveConnection *lostrave_core_qb_get_connection (LostraveQueryBuilder *self);
/**
 * lostrave_core_qb_get_class:
 * @self: a #LostraveQueryBuilder
 *
 * Returns: (transfer none) (nullable): the class structure of the builder's class, or NULL while
 *   the class is not in use
 */
gpointer lostrave_core_qb_get_class (LostraveQueryBuilder *self);
/**
 * lostrave_core_qb_get_sql:
 * @self: a #LostraveQueryBuilder
 * @mode: unused: @select says what is selected
 * @select: (transfer full) (nullable): the select list, taken over
 *
 * The whole statement text: SELECT @select FROM the builder's tables WHERE its conditions, then its
 * order, limit and offset.
 *
 * Returns: (transfer full) (nullable): the statement text, or NULL when the builder has no table
 */
gchar *lostrave_core_qb_get_sql (LostraveQueryBuilder *self, guint mode, gchar *select);
/**
 * lostrave_core_qb_get_sql_as:
 * @self: unused
 * @name: unused
 *
 * Not supported: warns and returns NULL.
 *
 * Returns: (transfer full) (nullable): NULL
 */
gchar *lostrave_core_qb_get_sql_as (LostraveQueryBuilder *self, const gchar *name);
/**
 * lostrave_core_qb_run:
 * @self: a #LostraveQueryBuilder
 * @sql: a statement text of the builder
 *
 * Runs a statement text of the builder with its bound values.
 *
 * Returns: (transfer full) (nullable): the result model, or NULL
 */
GdaDataModel *lostrave_core_qb_run (LostraveQueryBuilder *self, const gchar *sql);
/**
 * lostrave_core_qb_execute:
 * @self: a #LostraveQueryBuilder
 * @n_objects: (out) (optional): where the number of objects is put
 *
 * Runs the builder's query and makes an object of each row.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the objects, or NULL
 */
GObject **lostrave_core_qb_execute (LostraveQueryBuilder *self, guint *n_objects);
/**
 * lostrave_core_qb_set_object_from_query:
 * @self: a #LostraveQueryBuilder
 * @mode: 0 for objects, 1 for one count cell
 * @object: (nullable): a pointer to the object to fill from the first row, or NULL to make new
 *   objects
 *
 * Result rows: objects (mode 0) or one count cell (mode 1).
 *
 * Returns: (transfer full) (nullable): a new list of the objects (new references) or of the count
 *   (a guint64 to g_free()), or NULL
 */
GList *lostrave_core_qb_set_object_from_query (LostraveQueryBuilder *self, guint mode, GObject **object);

G_END_DECLS

#endif
