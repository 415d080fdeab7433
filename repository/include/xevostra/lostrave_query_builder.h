/* The query builder: objects of one class found by constraints over
   property paths, groups, orders, a limit and an offset. */
#ifndef XEVOSTRA_LOSTRAVE_QUERY_BUILDER_H
#define XEVOSTRA_LOSTRAVE_QUERY_BUILDER_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_QUERY_BUILDER (lostrave_query_builder_get_type ())
#define LOSTRAVE_QUERY_BUILDER(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_QUERY_BUILDER, LostraveQueryBuilder))
#define LOSTRAVE_IS_QUERY_BUILDER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_QUERY_BUILDER))
#define LOSTRAVE_QUERY_BUILDER_CLASS(k) \
  (G_TYPE_CHECK_CLASS_CAST ((k), LOSTRAVE_TYPE_QUERY_BUILDER, LostraveQueryBuilderClass))

/* A builder keeps its connection, class and conditions until it is
   executed, and may be executed again.  Use it from the thread that uses
   its connection. */
typedef struct _LostraveQueryBuilder LostraveQueryBuilder;
typedef struct _LostraveQueryBuilderClass LostraveQueryBuilderClass;
typedef struct _LostraveQueryBuilderPrivate LostraveQueryBuilderPrivate;

struct _LostraveQueryBuilder {
  GObject parent;
  /* <private> */
  LostraveQueryBuilderPrivate *priv;
};

/* The slots hold the public calls of the same names (the calls do not
   dispatch through them); execution_start and execution_end are the
   class handlers of the "execution-start" and "execution-end" signals
   emitted around each execution, whose ids the last two fields keep. */
struct _LostraveQueryBuilderClass {
  GObjectClass parent;
  gboolean (*add_constraint) (
      LostraveQueryBuilder *self, const gchar *name, const gchar *op, const GValue *value);
  gboolean (*add_constraint_with_property) (
      LostraveQueryBuilder *self, const gchar *property_a, const gchar *op, const gchar *property_b);
  gboolean (*begin_group) (LostraveQueryBuilder *self, const gchar *type);
  gboolean (*end_group) (LostraveQueryBuilder *self);
  gboolean (*add_order) (LostraveQueryBuilder *self, const gchar *name, const gchar *dir);
  void (*set_offset) (LostraveQueryBuilder *self, guint offset);
  void (*set_limit) (LostraveQueryBuilder *self, guint limit);
  void (*include_deleted) (LostraveQueryBuilder *self);
  GObject **(*execute) (LostraveQueryBuilder *self, guint *n_objects);
  guint (*count) (LostraveQueryBuilder *self);
  void (*execution_start) (LostraveQueryBuilder *self);
  void (*execution_end) (LostraveQueryBuilder *self);
  guint signal_id_execution_start;
  guint signal_id_execution_end;
};

/* The registered GType of LostraveQueryBuilder. */
GType lostrave_query_builder_get_type (void);
/**
 * lostrave_query_builder_new:
 * @lorq: the connection the builder queries
 * @classname: the name of the stored class whose objects are looked for
 *
 * A new builder for the stored class @classname (unref it), or NULL with
 * the connection's error set.
 *
 * Returns: (transfer full) (nullable): the new query builder, or NULL
 */
LostraveQueryBuilder *lostrave_query_builder_new (LostraveConnection *lorq, const gchar *classname);
/**
 * lostrave_query_builder_create_builder:
 * @lorq: the connection the builder queries
 * @classname: the name of the stored class whose objects are looked for
 *
 * The same as lostrave_query_builder_new().
 *
 * Returns: (transfer full) (nullable): the query builder, or NULL
 */
LostraveQueryBuilder *lostrave_query_builder_create_builder (
    LostraveConnection *lorq, const gchar *classname);
/**
 * lostrave_query_builder_add_constraint:
 * @self: a #LostraveQueryBuilder
 * @name: the property or property path constrained
 * @op: the operator
 * @value: the value compared with; copied
 *
 * A condition "@name @op @value": @name is a property or a path of up to
 * three names joined by "." through links and "metadata", "attachment" or
 * "parameter"; @op one of =, >, <, <>, <=, >=, LIKE, NOT LIKE, IN, NOT IN,
 * INTREE.  Values are bound as statement parameters.
 */
gboolean lostrave_query_builder_add_constraint (
    LostraveQueryBuilder *self, const gchar *name, const gchar *op, const GValue *value);
/**
 * lostrave_query_builder_add_constraint_with_property:
 * @self: a #LostraveQueryBuilder
 * @property_a: the property or property path on the left
 * @op: the operator, as for lostrave_query_builder_add_constraint()
 * @property_b: the property or property path on the right
 *
 * A condition "@property_a @op @property_b" comparing two properties; the names and operators are
 * those of lostrave_query_builder_add_constraint().
 */
gboolean lostrave_query_builder_add_constraint_with_property (
    LostraveQueryBuilder *self, const gchar *property_a, const gchar *op, const gchar *property_b);
/**
 * lostrave_query_builder_begin_group:
 * @self: a #LostraveQueryBuilder
 * @type: (nullable): "OR" or "AND", or NULL for "OR"
 *
 * Groups of constraints joined by @type ("OR" when NULL, or "AND").
 */
gboolean lostrave_query_builder_begin_group (LostraveQueryBuilder *self, const gchar *type);
/**
 * lostrave_query_builder_end_group:
 * @self: a #LostraveQueryBuilder
 *
 * Ends the group lostrave_query_builder_begin_group() began.
 *
 * Returns: FALSE (with a warning) when no group is open
 */
gboolean lostrave_query_builder_end_group (LostraveQueryBuilder *self);
/**
 * lostrave_query_builder_add_order:
 * @self: a #LostraveQueryBuilder
 * @name: the property or property path to order by
 * @dir: (nullable): "ASC" or "DESC", or NULL for "ASC"
 *
 * @dir is "ASC" (also when NULL) or "DESC".
 */
gboolean lostrave_query_builder_add_order (LostraveQueryBuilder *self, const gchar *name, const gchar *dir);
/**
 * lostrave_query_builder_set_limit:
 * @self: a #LostraveQueryBuilder
 * @limit: the largest number of objects; G_MAXUINT32 (the default) for no limit
 *
 * Sets the largest number of objects an execution gives.
 */
void lostrave_query_builder_set_limit (LostraveQueryBuilder *self, guint limit);
/**
 * lostrave_query_builder_set_offset:
 * @self: a #LostraveQueryBuilder
 * @offset: the number of matching objects skipped
 *
 * Sets how many matching objects an execution skips.
 */
void lostrave_query_builder_set_offset (LostraveQueryBuilder *self, guint offset);
/**
 * lostrave_query_builder_include_deleted:
 * @self: a #LostraveQueryBuilder
 *
 * Lets the executions give deleted objects too.
 */
void lostrave_query_builder_include_deleted (LostraveQueryBuilder *self);
/**
 * lostrave_query_builder_execute:
 * @self: a #LostraveQueryBuilder
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * The matching objects in a new NULL-terminated array of new references
 * (g_free() it after unreferencing each), or NULL; *@n_objects gets the
 * count.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the objects
 */
GObject **lostrave_query_builder_execute (LostraveQueryBuilder *self, guint *n_objects);
/**
 * lostrave_query_builder_count:
 * @self: a #LostraveQueryBuilder
 *
 * Returns: the number of matching objects; 0 on failure, with the connection's error set
 */
guint lostrave_query_builder_count (LostraveQueryBuilder *self);
/**
 * lostrave_query_builder_get_type_name:
 * @self: a #LostraveQueryBuilder
 *
 * The name of the class the builder looks for, owned by the type system.
 *
 * Returns: (transfer none): the class name
 */
const gchar *lostrave_query_builder_get_type_name (LostraveQueryBuilder *self);
/**
 * lostrave_query_builder_get_object_select:
 * @self: a #LostraveQueryBuilder
 * @mode: which statement: 0 objects, 1 count, 2 collector
 *
 * The select list of the statement in @mode (0 objects, 1 count, 2
 * collector); g_free() it.
 *
 * Returns: (transfer full) (nullable): the object select, or NULL
 */
gchar *lostrave_query_builder_get_object_select (LostraveQueryBuilder *self, guint mode);

/**
 * lostrave_query_builder_private_new:
 *
 * A fresh private state of a builder, and the builder class's finalizer,
 * which releases it.
 *
 * Returns: (transfer full): the new private state
 */
LostraveQueryBuilderPrivate *lostrave_query_builder_private_new (void);
/**
 * lostrave_query_builder_free:
 * @self: a #LostraveQueryBuilder whose private state is released
 *
 * The builder class's finalizer: releases the builder's private state.
 */
void lostrave_query_builder_free (LostraveQueryBuilder *self);

/* The constraints of a builder (opaque objects), and the groups that join
   them: a group of type "OR" or "AND" (NULL with a warning for any other
   type) to which constraints are added, the group taking the caller's
   reference. */
typedef struct _LostraveCoreQueryConstraint LostraveCoreQueryConstraint;
typedef struct _LostraveGroupConstraint LostraveGroupConstraint;
GType lostrave_group_constraint_get_type (void);
/**
 * lostrave_group_constraint_new:
 * @type: the group's type, "OR" or "AND"
 *
 * The constraints of a builder (opaque objects), and the groups that join
 * them: a group of type "OR" or "AND" (NULL with a warning for any other
 * type) to which constraints are added, the group taking the caller's
 * reference.
 *
 * Returns: (transfer full) (nullable): the new group constraint, or NULL
 */
LostraveGroupConstraint *lostrave_group_constraint_new (const gchar *type);
/**
 * lostrave_group_constraint_add_constraint:
 * @self: a #LostraveGroupConstraint
 * @constraint: (transfer full): the constraint, taken over
 *
 * The constraints of a builder (opaque objects), and the groups that join
 * them: a group of type "OR" or "AND" (NULL with a warning for any other
 * type) to which constraints are added, the group taking the caller's
 * reference.
 */
void lostrave_group_constraint_add_constraint (
    LostraveGroupConstraint *self, LostraveCoreQueryConstraint *constraint);

G_END_DECLS

#endif
