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
LostraveCoreQueryConstraint *lostrave_core_query_constraint_new (void);
LostraveCoreQueryConstraintPrivate *lostrave_core_query_constraint_private_new (void);
void lostrave_core_query_constraint_private_free (LostraveCoreQueryConstraintPrivate *priv);
void lostrave_core_query_constraint_set_builder (
    LostraveCoreQueryConstraint *self, LostraveQueryBuilder *builder);
void lostrave_core_query_constraint_set_class (LostraveCoreQueryConstraint *self, gpointer klass);
gboolean lostrave_core_query_constraint_operator_is_valid (const gchar *op);
gboolean lostrave_core_query_constraint_add_operator (LostraveCoreQueryConstraint *self, const gchar *op);
gboolean lostrave_core_query_constraint_add_value (LostraveCoreQueryConstraint *self, const GValue *value);
gboolean lostrave_core_query_constraint_parse_property (
    LostraveCoreQueryConstraint **self, gpointer klass, const gchar *name);
gboolean lostrave_core_query_constraint_build_condition (
    LostraveConnection *lorq, LostraveCoreQueryConstraint *self);
void lostrave_core_query_constraint_add_sql (LostraveCoreQueryConstraint *self, GString *sql);

LostraveCoreQueryOrder *lostrave_core_query_order_new (
    LostraveQueryBuilder *builder, const gchar *name, const gchar *dir);
const gchar *lostrave_core_query_order_get_sql (LostraveCoreQueryOrder *order);
void lostrave_core_query_order_free (LostraveCoreQueryOrder *order);

/* The ids of the tree rooted at ID in KLASS (through its up property, or
   in the class its parent property links to), each before its children,
   ending with -1; g_free() it. */
gint *lostrave_core_query_get_tree_ids (LostraveConnection *lorq, gpointer klass, guint id);
gint *_lostrave_tree_ids (LostraveConnection *lorq, gpointer klass, guint id);
void lostrave_core_tree_get_id_list (
    LostraveConnection *lorq, const gchar *table, const gchar *upfield, guint id, GArray *list);
/* Whether ROOTID is an ancestor of ID through the up column. */
gboolean _lostrave_tree_exists (
    LostraveConnection *lorq, const gchar *table, const gchar *upfield, guint rootid, guint id);

/* Builder internals. */
void lostrave_core_qb_add_table (LostraveQueryBuilder *self, const gchar *table);
/* A FROM entry "TABLE AS ALIAS" for a table reached through a link. */
void lostrave_core_qb_add_aliased_table (LostraveQueryBuilder *self, const gchar *table, const gchar *alias);
void lostrave_core_qb_add_constraint (LostraveQueryBuilder *self, LostraveCoreQueryConstraint *constraint);
void lostrave_core_qb_add_order (LostraveQueryBuilder *self, LostraveCoreQueryOrder *order);
/* Adds a join record unless one with the same condition is there (the
   record is then freed). */
void lostrave_core_qb_add_join (LostraveQueryBuilder *self, LostraveCoreQueryConstraintPrivate *join);
/* Sets the DISTINCT switch, and whether the reserved conditions of
   "attachment" or "parameter" were added (returns the previous state). */
void lostrave_core_qb_set_distinct (LostraveQueryBuilder *self);
gboolean lostrave_core_qb_reserved_added (LostraveQueryBuilder *self, gboolean parameter);
/* The name of a new statement parameter holding a copy of VALUE. */
gchar *lostrave_core_qb_bind (LostraveQueryBuilder *self, const GValue *value);
LostraveConnection *lostrave_core_qb_get_connection (LostraveQueryBuilder *self);
gpointer lostrave_core_qb_get_class (LostraveQueryBuilder *self);
gchar *lostrave_core_qb_get_sql (LostraveQueryBuilder *self, guint mode, gchar *select);
gchar *lostrave_core_qb_get_sql_as (LostraveQueryBuilder *self, const gchar *name);
/* Runs a statement text of the builder with its bound values. */
GdaDataModel *lostrave_core_qb_run (LostraveQueryBuilder *self, const gchar *sql);
GObject **lostrave_core_qb_execute (LostraveQueryBuilder *self, guint *n_objects);
/* Result rows: objects (mode 0) or one count cell (mode 1). */
GList *lostrave_core_qb_set_object_from_query (LostraveQueryBuilder *self, guint mode, GObject **object);

G_END_DECLS

#endif
