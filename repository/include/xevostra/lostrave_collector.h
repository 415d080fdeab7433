/* The collector: chosen columns of one class's records, limited to a
   domain, kept as key -> property name -> value. */
#ifndef XEVOSTRA_LOSTRAVE_COLLECTOR_H
#define XEVOSTRA_LOSTRAVE_COLLECTOR_H

#include <xevostra/lostrave_query_builder.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_COLLECTOR (lostrave_collector_get_type ())
#define LOSTRAVE_COLLECTOR(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_COLLECTOR, LostraveCollector))
#define LOSTRAVE_IS_COLLECTOR(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_COLLECTOR))

/* A collector is a query builder over one class whose results it keeps by
   key.  Use it from the thread that uses its connection. */
typedef struct _LostraveCollector LostraveCollector;
typedef struct _LostraveCollectorClass LostraveCollectorClass;
typedef struct _LostraveCollectorPrivate LostraveCollectorPrivate;

struct _LostraveCollector {
  LostraveQueryBuilder parent;
  /* <private> */
  LostraveCollectorPrivate *priv;
};

/* The class slots hold the public calls of the same names (the calls do
   not dispatch through them); the unused slots keep the layout. */
struct _LostraveCollectorClass {
  LostraveQueryBuilderClass parent;
  gboolean (*set_key_property) (LostraveCollector *self, const gchar *key, GValue *value);
  gboolean (*add_value_property) (LostraveCollector *self, const gchar *value);
  gboolean (*set) (LostraveCollector *self, const gchar *key, const gchar *subkey, GValue *value);
  GData *(*get) (LostraveCollector *self, const gchar *key);
  GValue *(*get_subkey) (LostraveCollector *self, const gchar *key, const gchar *subkey);
  gboolean (*merge) (LostraveCollector *self, LostraveCollector *other, gboolean overwrite);
  gchar **(*list_keys) (LostraveCollector *self);
  gboolean (*remove_key) (LostraveCollector *self, const gchar *key);
  void (*unused1) (void);
  gboolean (*add_constraint) (
      LostraveCollector *self, const gchar *name, const gchar *op, const GValue *value);
  void (*unused2) (void);
  gboolean (*begin_group) (LostraveCollector *self, const gchar *type);
  gboolean (*end_group) (LostraveCollector *self);
  gboolean (*add_order) (LostraveCollector *self, const gchar *name, const gchar *dir);
  gboolean (*set_offset) (LostraveCollector *self, guint offset);
  gboolean (*set_limit) (LostraveCollector *self, guint limit);
  guint (*count) (LostraveCollector *self);
  void (*unused3) (void);
  gboolean (*execute) (LostraveCollector *self);
};

/* The registered GType of LostraveCollector. */
GType lostrave_collector_get_type (void);
/**
 * lostrave_collector_new: (skip)
 * @lorq: the connection the collector queries
 * @classname: the name of the stored class whose records are collected
 * @domain: the property path whose value restricts the records
 * @value: (transfer full): the value, taken over
 *
 * A new collector (unref it) of @classname's records whose @domain
 * property path equals @value (taken over and released); NULL when the
 * class or path is unknown.
 *
 * Returns: (transfer full) (nullable): the collector, or NULL
 */
LostraveCollector *lostrave_collector_new (
    LostraveConnection *lorq, const gchar *classname, const gchar *domain, GValue *value);
/**
 * lostrave_collector_set_key_property: (skip)
 * @self: a #LostraveCollector
 * @key: the property path whose values are the collector's keys
 * @value: (transfer full) (nullable): the restricting value, taken over, or NULL
 *
 * The key property path (its value, when given, restricts the records and
 * is taken over); values are further property paths.  Private properties
 * are refused.
 */
gboolean lostrave_collector_set_key_property (LostraveCollector *self, const gchar *key, GValue *value);
/**
 * lostrave_collector_add_value_property:
 * @self: a #LostraveCollector
 * @value: a further property path whose values are collected under each key
 *
 * Adds a property path whose values are collected under each key; FALSE (with a warning) before the
 * key property is set.
 */
gboolean lostrave_collector_add_value_property (LostraveCollector *self, const gchar *value);
/**
 * lostrave_collector_set: (skip)
 * @self: a #LostraveCollector
 * @key: the key
 * @subkey: (nullable): the subkey, or NULL
 * @value: (transfer full): the value, taken over
 *
 * Stores @value (taken over) under @key and @subkey; without a subkey the
 * key maps to the subkey "0" holding the unsigned 0.
 */
gboolean lostrave_collector_set (
    LostraveCollector *self, const gchar *key, const gchar *subkey, GValue *value);
/**
 * lostrave_collector_get:
 * @self: a #LostraveCollector
 * @key: the key
 *
 * The subkeys of @key, or one value; owned by the collector.
 *
 * Returns: (transfer none) (nullable): the subkeys, or NULL
 */
GData *lostrave_collector_get (LostraveCollector *self, const gchar *key);
/**
 * lostrave_collector_get_subkey:
 * @self: a #LostraveCollector
 * @key: the key
 * @subkey: the subkey, one of the value property paths
 *
 * The value stored under @key and @subkey, owned by the collector; NULL when there is none.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
GValue *lostrave_collector_get_subkey (LostraveCollector *self, const gchar *key, const gchar *subkey);
/**
 * lostrave_collector_list_keys:
 * @self: a #LostraveCollector
 *
 * The keys in a new NULL-terminated array (g_free() it, not the keys).
 *
 * Returns: (transfer container) (nullable): the keys
 */
gchar **lostrave_collector_list_keys (LostraveCollector *self);
/**
 * lostrave_collector_remove_key:
 * @self: a #LostraveCollector
 * @key: the key to remove with its values
 *
 * Removes @key and its values; FALSE when the collector has no such key.
 */
gboolean lostrave_collector_remove_key (LostraveCollector *self, const gchar *key);
/**
 * lostrave_collector_merge:
 * @self: a #LostraveCollector
 * @other: the collector whose keys and values are copied into @self
 * @overwrite: whether a key @self has already gets @other's values in place of its own; when FALSE
 *   it is kept as it is
 *
 * Copies the keys of @other and their values into @self; FALSE when @other is no collector or has
 * no keys.
 */
gboolean lostrave_collector_merge (LostraveCollector *self, LostraveCollector *other, gboolean overwrite);
/**
 * lostrave_collector_execute:
 * @self: a #LostraveCollector
 *
 * Runs the query and stores the values found under their keys.
 *
 * Returns: TRUE when the query found records; FALSE when it found none or failed, or (with a
 *   warning) before the key property is set
 */
gboolean lostrave_collector_execute (LostraveCollector *self);
/**
 * lostrave_collector_add_constraint:
 * @self: a #LostraveCollector
 * @name: the property or property path constrained
 * @op: the operator, as for lostrave_query_builder_add_constraint()
 * @value: the value compared with
 *
 * Adds a condition "@name @op @value" to the collector's query, as
 * lostrave_query_builder_add_constraint() does.
 */
gboolean lostrave_collector_add_constraint (
    LostraveCollector *self, const gchar *name, const gchar *op, const GValue *value);
/**
 * lostrave_collector_add_constraint_with_property:
 * @self: a #LostraveCollector
 * @property_a: the property or property path on the left
 * @op: the operator
 * @property_b: the property or property path on the right
 *
 * Adds a condition comparing two properties, as
 * lostrave_query_builder_add_constraint_with_property() does.
 */
gboolean lostrave_collector_add_constraint_with_property (
    LostraveCollector *self, const gchar *property_a, const gchar *op, const gchar *property_b);
/**
 * lostrave_collector_begin_group:
 * @self: a #LostraveCollector
 * @type: "OR" or "AND", as for lostrave_query_builder_begin_group()
 *
 * Begins a group of conditions, as lostrave_query_builder_begin_group() does.
 */
gboolean lostrave_collector_begin_group (LostraveCollector *self, const gchar *type);
/**
 * lostrave_collector_end_group:
 * @self: a #LostraveCollector
 *
 * Ends the group lostrave_collector_begin_group() began.
 *
 * Returns: FALSE (with a warning) when no group is open
 */
gboolean lostrave_collector_end_group (LostraveCollector *self);
/**
 * lostrave_collector_add_order:
 * @self: a #LostraveCollector
 * @name: the property or property path to order by
 * @dir: "ASC" or "DESC", as for lostrave_query_builder_add_order()
 *
 * Orders the query's records, as lostrave_query_builder_add_order() does.
 */
gboolean lostrave_collector_add_order (LostraveCollector *self, const gchar *name, const gchar *dir);
/**
 * lostrave_collector_set_offset:
 * @self: a #LostraveCollector
 * @offset: the number of records skipped
 *
 * Sets how many records the query skips.
 *
 * Returns: TRUE
 */
gboolean lostrave_collector_set_offset (LostraveCollector *self, guint offset);
/**
 * lostrave_collector_set_limit:
 * @self: a #LostraveCollector
 * @limit: the largest number of records
 *
 * Sets the largest number of records the query reads.
 *
 * Returns: TRUE
 */
gboolean lostrave_collector_set_limit (LostraveCollector *self, guint limit);
/**
 * lostrave_collector_include_deleted:
 * @self: a #LostraveCollector
 *
 * Lets the query read deleted records too.
 *
 * Returns: TRUE
 */
gboolean lostrave_collector_include_deleted (LostraveCollector *self);
/**
 * lostrave_collector_count:
 * @self: a #LostraveCollector
 *
 * The number of keys the collector holds: those its executions collected and those set with
 * lostrave_collector_set().
 *
 * Returns: the number of keys
 */
guint lostrave_collector_count (LostraveCollector *self);

G_END_DECLS

#endif
