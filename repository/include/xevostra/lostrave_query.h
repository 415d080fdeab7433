/* Elements of queries: storages, value holders, properties, constraints
   and constraint groups. */
#ifndef XEVOSTRA_LOSTRAVE_QUERY_H
#define XEVOSTRA_LOSTRAVE_QUERY_H

#include <xevostra/lostrave_dbobject.h>
#include <xevostra/lostrave_validable.h>

G_BEGIN_DECLS

/* The elements selects are built from: the storage of one class, holders
   of a property or a value, and constraints, simple or grouped.  Each is
   used from the thread that uses the connection. */
#define LOSTRAVE_TYPE_QUERY_STORAGE (lostrave_query_storage_get_type ())
G_DECLARE_FINAL_TYPE (LostraveQueryStorage, lostrave_query_storage, LOSTRAVE, QUERY_STORAGE, GObject)
#define LOSTRAVE_TYPE_QUERY_HOLDER (lostrave_query_holder_get_type ())
G_DECLARE_INTERFACE (LostraveQueryHolder, lostrave_query_holder, LOSTRAVE, QUERY_HOLDER, GObject)
#define LOSTRAVE_TYPE_QUERY_PROPERTY (lostrave_query_property_get_type ())
G_DECLARE_FINAL_TYPE (LostraveQueryProperty, lostrave_query_property, LOSTRAVE, QUERY_PROPERTY, GObject)
#define LOSTRAVE_TYPE_QUERY_VALUE (lostrave_query_value_get_type ())
G_DECLARE_FINAL_TYPE (LostraveQueryValue, lostrave_query_value, LOSTRAVE, QUERY_VALUE, GObject)
#define LOSTRAVE_TYPE_QUERY_CONSTRAINT_SIMPLE (lostrave_query_constraint_simple_get_type ())
G_DECLARE_INTERFACE (LostraveQueryConstraintSimple, lostrave_query_constraint_simple, LOSTRAVE,
    QUERY_CONSTRAINT_SIMPLE, GObject)
#define LOSTRAVE_TYPE_QUERY_CONSTRAINT (lostrave_query_constraint_get_type ())
G_DECLARE_FINAL_TYPE (LostraveQueryConstraint, lostrave_query_constraint, LOSTRAVE, QUERY_CONSTRAINT, GObject)
#define LOSTRAVE_TYPE_QUERY_CONSTRAINT_GROUP (lostrave_query_constraint_group_get_type ())
G_DECLARE_FINAL_TYPE (
    LostraveQueryConstraintGroup, lostrave_query_constraint_group, LOSTRAVE, QUERY_CONSTRAINT_GROUP, GObject)

struct _LostraveQueryHolderInterface {
  GTypeInterface parent;
  void (*get_value) (LostraveQueryHolder *self, GValue *value);
  gboolean (*set_value) (LostraveQueryHolder *self, const GValue *value);
};

/* The statement-building operation of a constraint; the executor of
   selects calls it. */
typedef struct {
  gboolean (*add_conditions_to_statement) (gpointer executor, LostraveQueryConstraintSimple *self,
      gpointer statement, gpointer parent_expr, GError **error);
} LostraveQueryConstraintSimplePrivate;

/**
 * LostraveQueryConstraintSimpleInterface::list_constraints:
 * @self: a #LostraveQueryConstraintSimple
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * See lostrave_query_constraint_simple_list_constraints().
 *
 * Returns: (transfer container) (nullable) (array length=n_objects): the members, or NULL
 */
/* list_constraints gives the constraints the element stands for (a group:
   its members); @priv holds the statement-building operation. */
struct _LostraveQueryConstraintSimpleInterface {
  GTypeInterface parent;
  LostraveQueryConstraintSimple **(*list_constraints) (LostraveQueryConstraintSimple *self, guint *n_objects);
  LostraveQueryConstraintSimplePrivate *priv;
};

/**
 * lostrave_query_storage_new:
 * @classname: the name of the stored class
 *
 * Returns a new storage (unref it) for the stored class @classname, or NULL
 * (with a warning) when the class is unknown.
 *
 * Returns: (transfer full) (nullable): the new query storage, or NULL
 */
LostraveQueryStorage *lostrave_query_storage_new (const gchar *classname);

/**
 * lostrave_query_holder_get_value:
 * @self: a #LostraveQueryHolder
 * @value: an unset (zero-filled) #GValue the held value is copied into
 *
 * Copies the held value into @value, which must be unset (zero-filled); the
 * caller unsets it.  set_value stores a copy; FALSE when refused.
 */
void lostrave_query_holder_get_value (LostraveQueryHolder *self, GValue *value);
/**
 * lostrave_query_holder_set_value:
 * @self: a #LostraveQueryHolder
 * @value: the value to hold; copied
 *
 * Stores a copy of @value; FALSE when refused.
 */
gboolean lostrave_query_holder_set_value (LostraveQueryHolder *self, const GValue *value);

/**
 * lostrave_query_property_new:
 * @property: the property's name, or a path of names joined by "."
 * @storage: (nullable): the storage, or NULL
 *
 * Returns a new property reference (unref it) to @property of @storage
 * (may be NULL).
 *
 * Returns: (transfer full): the property reference
 */
LostraveQueryProperty *lostrave_query_property_new (const gchar *property, LostraveQueryStorage *storage);

/**
 * lostrave_query_value_new:
 *
 * Returns a new empty value holder (unref it).
 *
 * Returns: (transfer full): the new query value
 */
LostraveQueryValue *lostrave_query_value_new (void);
/**
 * lostrave_query_value_create_with_value:
 * @value: the value to hold; copied
 *
 * Returns a new value holder (unref it) holding a copy of @value.
 *
 * Returns: (transfer full): the query value
 */
LostraveQueryValue *lostrave_query_value_create_with_value (const GValue *value);

/**
 * lostrave_query_constraint_simple_list_constraints:
 * @self: a #LostraveQueryConstraintSimple
 * @n_objects: (out) (optional): where the count is put, or NULL
 *
 * The members of a group in a new array (g_free() it; the members stay the
 * group's) with *@n_objects set; NULL for a plain constraint or none.
 *
 * Returns: (transfer container) (nullable) (array length=n_objects): the members, or NULL
 */
LostraveQueryConstraintSimple **lostrave_query_constraint_simple_list_constraints (
    LostraveQueryConstraintSimple *self, guint *n_objects);

/**
 * lostrave_query_constraint_new:
 * @property: the constrained property
 * @op: the operator, such as "=", "<>" or "LIKE"
 * @holder: the holder of the value, or the property, compared with
 * @storage: (nullable): the storage, or NULL
 *
 * Returns a new constraint "@property @op @holder" (unref it), references
 * taken; NULL with a warning for an unknown operator.
 *
 * Returns: (transfer full) (nullable): the new query constraint, or NULL
 */
LostraveQueryConstraint *lostrave_query_constraint_new (LostraveQueryProperty *property, const gchar *op,
    LostraveQueryHolder *holder, LostraveQueryStorage *storage);
/**
 * lostrave_query_constraint_get_property:
 * @self: a #LostraveQueryConstraint
 *
 * Accessors; the objects and operator returned are owned by the constraint.
 *
 * Returns: (transfer none): the property
 */
LostraveQueryProperty *lostrave_query_constraint_get_property (LostraveQueryConstraint *self);
/**
 * lostrave_query_constraint_get_storage:
 * @self: a #LostraveQueryConstraint
 *
 * See lostrave_query_constraint_get_property().
 *
 * Returns: (transfer none) (nullable): the storage, or NULL
 */
LostraveQueryStorage *lostrave_query_constraint_get_storage (LostraveQueryConstraint *self);
/**
 * lostrave_query_constraint_get_operator:
 * @self: a #LostraveQueryConstraint
 *
 * See lostrave_query_constraint_get_property().
 *
 * Returns: (transfer none): the operator
 */
const gchar *lostrave_query_constraint_get_operator (LostraveQueryConstraint *self);
/**
 * lostrave_query_constraint_set_property:
 * @self: a #LostraveQueryConstraint
 * @property: the new property
 *
 * Replace a part, taking a reference (a property also brings its storage);
 * FALSE for an unknown operator.
 */
gboolean lostrave_query_constraint_set_property (
    LostraveQueryConstraint *self, LostraveQueryProperty *property);
/**
 * lostrave_query_constraint_set_storage:
 * @self: a #LostraveQueryConstraint
 * @storage: the new storage, referenced; NULL drops the constraint's storage
 *
 * See lostrave_query_constraint_set_property().
 */
gboolean lostrave_query_constraint_set_storage (LostraveQueryConstraint *self, LostraveQueryStorage *storage);
/**
 * lostrave_query_constraint_set_operator:
 * @self: a #LostraveQueryConstraint
 * @op: the new operator
 *
 * See lostrave_query_constraint_set_property().
 */
gboolean lostrave_query_constraint_set_operator (LostraveQueryConstraint *self, const gchar *op);

/**
 * lostrave_query_constraint_group_new:
 *
 * Returns a new empty group of type "AND" (unref it).
 *
 * Returns: (transfer full): the group
 */
LostraveQueryConstraintGroup *lostrave_query_constraint_group_new (void);
/**
 * lostrave_query_constraint_group_new_valist: (skip)
 * @type: the group's type, "AND" or "OR" in any case
 * @first: the first constraint
 * @...: further constraints, ended by NULL
 *
 * Returns a new group (unref it) of @type with the given constraints, each referenced.
 *
 * Returns: (transfer full) (nullable): the group, or NULL for an unknown type
 */
LostraveQueryConstraintGroup *lostrave_query_constraint_group_new_valist (
    const gchar *type, LostraveQueryConstraintSimple *first, ...) G_GNUC_NULL_TERMINATED;
/**
 * lostrave_query_constraint_group_new_with_constraints:
 * @type: the group's type, "AND" or "OR" in any case
 * @constraints: (array length=n_constraints): the constraints
 * @n_constraints: the number of @constraints
 *
 * Returns a new group (unref it) of @type (left "AND" for an unknown type) with the given
 * constraints, each referenced.
 *
 * Returns: (transfer full): the group
 */
LostraveQueryConstraintGroup *lostrave_query_constraint_group_new_with_constraints (
    const gchar *type, LostraveQueryConstraintSimple **constraints, guint n_constraints);
/**
 * lostrave_query_constraint_group_get_group_type:
 * @self: a #LostraveQueryConstraintGroup
 *
 * The group's type, owned by it; the setter returns FALSE for an unknown type.
 *
 * Returns: (transfer none): the group type
 */
const gchar *lostrave_query_constraint_group_get_group_type (LostraveQueryConstraintGroup *self);
/**
 * lostrave_query_constraint_group_set_group_type:
 * @self: a #LostraveQueryConstraintGroup
 * @type: the new type, "AND" or "OR" in any case
 *
 * Sets the group's type; FALSE for an unknown type.
 */
gboolean lostrave_query_constraint_group_set_group_type (
    LostraveQueryConstraintGroup *self, const gchar *type);
/**
 * lostrave_query_constraint_group_add_constraint:
 * @self: a #LostraveQueryConstraintGroup
 * @constraint: the constraint to append
 *
 * Appends constraints, taking a reference to each; TRUE when added.
 */
gboolean lostrave_query_constraint_group_add_constraint (
    LostraveQueryConstraintGroup *self, LostraveQueryConstraintSimple *constraint);
/**
 * lostrave_query_constraint_group_add_constraints:
 * @self: a #LostraveQueryConstraintGroup
 * @constraints: (array length=n_constraints): the constraints
 * @n_constraints: the number of @constraints
 *
 * See lostrave_query_constraint_group_add_constraint().
 */
gboolean lostrave_query_constraint_group_add_constraints (
    LostraveQueryConstraintGroup *self, LostraveQueryConstraintSimple **constraints, guint n_constraints);

G_END_DECLS

#endif
