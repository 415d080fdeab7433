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
 * @value: (transfer full) (nullable): the restricting value, taken over, or NULL
 *
 * The key property path (its value, when given, restricts the records and
 * is taken over); values are further property paths.  Private properties
 * are refused.
 */
gboolean lostrave_collector_set_key_property (LostraveCollector *self, const gchar *key, GValue *value);
/**
 * lostrave_collector_add_value_property:
 *
 * See lostrave_collector_set_key_property().
 */
gboolean lostrave_collector_add_value_property (LostraveCollector *self, const gchar *value);
/**
 * lostrave_collector_set: (skip)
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
 *
 * The subkeys of @key, or one value; owned by the collector.
 *
 * Returns: (transfer none) (nullable): the subkeys, or NULL
 */
GData *lostrave_collector_get (LostraveCollector *self, const gchar *key);
/**
 * lostrave_collector_get_subkey:
 *
 * See lostrave_collector_get().
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
GValue *lostrave_collector_get_subkey (LostraveCollector *self, const gchar *key, const gchar *subkey);
/**
 * lostrave_collector_list_keys:
 *
 * The keys in a new NULL-terminated array (g_free() it, not the keys).
 *
 * Returns: (transfer container) (nullable): the keys
 */
gchar **lostrave_collector_list_keys (LostraveCollector *self);
/**
 * lostrave_collector_remove_key:
 *
 * See lostrave_collector_list_keys().
 */
gboolean lostrave_collector_remove_key (LostraveCollector *self, const gchar *key);
/**
 * lostrave_collector_merge:
 *
 * See lostrave_collector_list_keys().
 */
gboolean lostrave_collector_merge (LostraveCollector *self, LostraveCollector *other, gboolean overwrite);
gboolean lostrave_collector_execute (LostraveCollector *self);
/**
 * lostrave_collector_add_constraint:
 *
 * See lostrave_collector_list_keys().
 */
gboolean lostrave_collector_add_constraint (
    LostraveCollector *self, const gchar *name, const gchar *op, const GValue *value);
/**
 * lostrave_collector_add_constraint_with_property:
 *
 * See lostrave_collector_list_keys().
 */
gboolean lostrave_collector_add_constraint_with_property (
    LostraveCollector *self, const gchar *property_a, const gchar *op, const gchar *property_b);
/**
 * lostrave_collector_begin_group:
 *
 * See lostrave_collector_list_keys().
 */
gboolean lostrave_collector_begin_group (LostraveCollector *self, const gchar *type);
gboolean lostrave_collector_end_group (LostraveCollector *self);
/**
 * lostrave_collector_add_order:
 *
 * See lostrave_collector_list_keys().
 */
gboolean lostrave_collector_add_order (LostraveCollector *self, const gchar *name, const gchar *dir);
gboolean lostrave_collector_set_offset (LostraveCollector *self, guint offset);
gboolean lostrave_collector_set_limit (LostraveCollector *self, guint limit);
gboolean lostrave_collector_include_deleted (LostraveCollector *self);
/* The number of keys collected by the last execution. */
guint lostrave_collector_count (LostraveCollector *self);

G_END_DECLS

#endif
