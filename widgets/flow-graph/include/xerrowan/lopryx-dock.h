/* Docks of the flow-graph model: typed connection points of nodes.  A source
 * feeds any number of sinks; a sink takes its value from at most one source.
 * The objects take no locks: use a graph from one thread.  Every signal
 * ("linked", "unlinked", "changed" on docks, "updated" on sources) is emitted
 * synchronously in the thread that made the change, before the call returns;
 * nothing is deferred to a main context. */
#ifndef XERROWAN_LOPRYX_DOCK_H
#define XERROWAN_LOPRYX_DOCK_H

#include <glib-object.h>

G_BEGIN_DECLS

/* The node that owns docks (lopryx-node.h). */
typedef struct _LopryxNode LopryxNode;

#define LOPRYX_TYPE_DOCK (lopryx_dock_get_type ())
#define LOPRYX_DOCK(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_DOCK, LopryxDock))
#define LOPRYX_IS_DOCK(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_DOCK))
#define LOPRYX_DOCK_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), LOPRYX_TYPE_DOCK, LopryxDockIface))

#define LOPRYX_TYPE_SOURCE (lopryx_source_get_type ())
#define LOPRYX_SOURCE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SOURCE, LopryxSource))
#define LOPRYX_IS_SOURCE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SOURCE))
#define LOPRYX_SOURCE_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), LOPRYX_TYPE_SOURCE, LopryxSourceIface))

#define LOPRYX_TYPE_SINK (lopryx_sink_get_type ())
#define LOPRYX_SINK(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SINK, LopryxSink))
#define LOPRYX_IS_SINK(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SINK))
#define LOPRYX_SINK_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), LOPRYX_TYPE_SINK, LopryxSinkIface))

/* The dock, source and sink interfaces and their vtables.  A source and a
 * sink are docks (LOPRYX_TYPE_DOCK is a prerequisite of both). */
typedef struct _LopryxDock LopryxDock;
typedef struct _LopryxDockIface LopryxDockIface;
typedef struct _LopryxSource LopryxSource;
typedef struct _LopryxSourceIface LopryxSourceIface;
typedef struct _LopryxSink LopryxSink;
typedef struct _LopryxSinkIface LopryxSinkIface;

/* Errors of docks and nodes (domain LOPRYX_NODE_ERROR): TYPE_MISMATCH when
 * a sink and a source of different value types are linked, WRONG_VALUE_TYPE
 * when a value of another type is set, ALREADY_HAS_DOCK / NO_SUCH_DOCK for a
 * node's dock names, ALREADY_BOUND when a node is bound twice, NO_VALID_VALUE
 * when a sink that holds no valid value is read. */
#define LOPRYX_NODE_ERROR (lopryx_node_error_quark ())
typedef enum {
  LOPRYX_NODE_ERROR_TYPE_MISMATCH,
  LOPRYX_NODE_ERROR_WRONG_VALUE_TYPE,
  LOPRYX_NODE_ERROR_ALREADY_HAS_DOCK,
  LOPRYX_NODE_ERROR_ALREADY_BOUND,
  LOPRYX_NODE_ERROR_NO_SUCH_DOCK,
  LOPRYX_NODE_ERROR_NO_VALID_VALUE
} LopryxNodeError;

/* The quark of the LOPRYX_NODE_ERROR domain. */
GQuark lopryx_node_error_quark (void);

/* What a dock implements; the lopryx_dock_ functions below call these
 * entries.  determine_typestring and has_same_type have defaults (the type
 * name of the current value).  An entry left NULL makes its wrapper do
 * nothing and answer FALSE or NULL. */
struct _LopryxDockIface {
  GTypeInterface parent_iface;
  void (*invalidate) (LopryxDock *self);
  gboolean (*is_linked) (LopryxDock *self);
  gboolean (*is_linked_to) (LopryxDock *self, LopryxDock *dock);
  gboolean (*link) (LopryxDock *self, LopryxDock *dock, GError **error);
  gboolean (*unlink) (LopryxDock *self, LopryxDock *dock, GError **error);
  gboolean (*unlink_all) (LopryxDock *self, GError **error);
  gchar *(*determine_typestring) (LopryxDock *self);
  gboolean (*has_same_type) (LopryxDock *self, LopryxDock *other);
  const gchar *(*get_name) (LopryxDock *self);
  void (*set_name) (LopryxDock *self, const gchar *value);
  const gchar *(*get_typename) (LopryxDock *self);
  void (*set_typename) (LopryxDock *self, const gchar *value);
  gboolean (*get_highlight) (LopryxDock *self);
  void (*set_highlight) (LopryxDock *self, gboolean value);
  gboolean (*get_active) (LopryxDock *self);
  void (*set_active) (LopryxDock *self, gboolean value);
  LopryxNode *(*get_node) (LopryxDock *self);
  void (*set_node) (LopryxDock *self, LopryxNode *value);
  GValue *(*get_val) (LopryxDock *self);
  void (*set_val) (LopryxDock *self, GValue *value);
  GValue *(*get_initial) (LopryxDock *self);
  gboolean (*get_valid) (LopryxDock *self);
};

/* What a source adds to a dock: unlink_all (the default unlinks every sink
 * in turn) and the list of linked sinks. */
struct _LopryxSourceIface {
  GTypeInterface parent_iface;
  gboolean (*unlink_all) (LopryxSource *self, GError **error);
  GList *(*get_sinks) (LopryxSource *self);
};

/* What a sink adds to a dock: the source it is linked to. */
struct _LopryxSinkIface {
  GTypeInterface parent_iface;
  LopryxSource *(*get_source) (LopryxSink *self);
};

/* The types of the three interfaces. */
GType lopryx_dock_get_type (void) G_GNUC_CONST;
GType lopryx_source_get_type (void) G_GNUC_CONST;
GType lopryx_sink_get_type (void) G_GNUC_CONST;

/**
 * lopryx_dock_invalidate:
 * @self: a #LopryxDock
 *
 * Marks the dock's value as not valid; a source invalidates every linked
 * sink with it, a sink emits "changed".
 */
void lopryx_dock_invalidate (LopryxDock *self);
/**
 * lopryx_dock_is_linked:
 * @self: a #LopryxDock
 *
 * TRUE when the dock has at least one link, or is linked to @dock.
 *
 * Returns: TRUE when the dock has a link
 */
gboolean lopryx_dock_is_linked (LopryxDock *self);
/**
 * lopryx_dock_is_linked_to:
 * @self: a #LopryxDock
 * @dock: the other end looked for
 *
 * Returns: TRUE when the dock is linked to @dock
 */
gboolean lopryx_dock_is_linked_to (LopryxDock *self, LopryxDock *dock);
/**
 * lopryx_dock_link:
 * @self: a #LopryxDock
 * @dock: the other end, a sink for a source or a source for a sink
 * @error: where the error is put
 *
 * Links a source and a sink (either end may be @self; the other end is
 * linked back).  Linking two sources or two sinks, or a pair already linked,
 * does nothing and returns TRUE.  A sink linked to another source is first
 * unlinked from it, then takes the new source's value and follows its
 * "changed".  Returns FALSE with @error set (LOPRYX_NODE_ERROR_TYPE_MISMATCH)
 * when the two values are of different types.  Both ends emit "linked".
 */
gboolean lopryx_dock_link (LopryxDock *self, LopryxDock *dock, GError **error);
/**
 * lopryx_dock_unlink:
 * @self: a #LopryxDock
 * @dock: the other end of the link
 * @error: where the error is put
 *
 * Undoes a link of either end; a pair that is not linked is left alone and
 * TRUE returned.  The sink loses its valid value and emits "changed" and
 * "unlinked".  FALSE with @error set when an end refuses.
 */
gboolean lopryx_dock_unlink (LopryxDock *self, LopryxDock *dock, GError **error);
/**
 * lopryx_dock_unlink_all:
 * @self: a #LopryxDock
 * @error: where the error is put
 *
 * Unlinks every link of the dock, stopping at the first that fails (FALSE
 * with @error set).
 */
gboolean lopryx_dock_unlink_all (LopryxDock *self, GError **error);
/**
 * lopryx_dock_determine_typestring:
 * @self: a #LopryxDock
 *
 * The type name of the dock's value ("" without a value): a new string to
 * free with g_free.
 *
 * Returns: (transfer full) (nullable): the type name, or NULL
 */
gchar *lopryx_dock_determine_typestring (LopryxDock *self);
/**
 * lopryx_dock_has_same_type:
 * @self: a #LopryxDock
 * @other: the dock compared with @self
 *
 * TRUE when both docks hold values of the same type; a dock without a value
 * shares no type.
 */
gboolean lopryx_dock_has_same_type (LopryxDock *self, LopryxDock *other);
/* The dock's properties.  Strings and the node belong to the dock (the node
 * is not referenced: it owns its docks); setters copy strings and notify the
 * property. */
/**
 * lopryx_dock_get_name:
 * @self: a #LopryxDock
 *
 * Returns: (transfer none) (nullable): the name, or NULL
 */
const gchar *lopryx_dock_get_name (LopryxDock *self);
/**
 * lopryx_dock_set_name:
 * @self: a #LopryxDock
 * @value: the new name, copied
 */
void lopryx_dock_set_name (LopryxDock *self, const gchar *value);
/**
 * lopryx_dock_get_typename:
 * @self: a #LopryxDock
 *
 * Returns: (transfer none) (nullable): the type name, or NULL
 */
const gchar *lopryx_dock_get_typename (LopryxDock *self);
/**
 * lopryx_dock_set_typename:
 * @self: a #LopryxDock
 * @value: the new type name shown for the dock, copied
 */
void lopryx_dock_set_typename (LopryxDock *self, const gchar *value);
/**
 * lopryx_dock_get_highlight:
 * @self: a #LopryxDock
 *
 * Returns: TRUE while the dock is highlighted (the editor sets it while the pointer is over it)
 */
gboolean lopryx_dock_get_highlight (LopryxDock *self);
/**
 * lopryx_dock_set_highlight:
 * @self: a #LopryxDock
 * @value: TRUE to highlight the dock, as the editor does while the pointer is over it
 */
void lopryx_dock_set_highlight (LopryxDock *self, gboolean value);
/**
 * lopryx_dock_get_active:
 * @self: a #LopryxDock
 *
 * Returns: TRUE while the dock is active (the editor sets it while a link is dragged from or onto it)
 */
gboolean lopryx_dock_get_active (LopryxDock *self);
/**
 * lopryx_dock_set_active:
 * @self: a #LopryxDock
 * @value: TRUE to make the dock active, as the editor does while a link is dragged from or onto it
 */
void lopryx_dock_set_active (LopryxDock *self, gboolean value);
/**
 * lopryx_dock_get_node:
 * @self: a #LopryxDock
 *
 * Returns: (transfer none) (nullable): the node, or NULL
 */
LopryxNode *lopryx_dock_get_node (LopryxDock *self);
/**
 * lopryx_dock_set_node:
 * @self: a #LopryxDock
 * @value: (nullable): the node, or NULL
 */
void lopryx_dock_set_node (LopryxDock *self, LopryxNode *value);
/**
 * lopryx_dock_get_val:
 * @self: a #LopryxDock
 *
 * The current value, owned by the dock (NULL for a sink made without an
 * initial value); do not free it.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
GValue *lopryx_dock_get_val (LopryxDock *self);
/**
 * lopryx_dock_set_val:
 * @self: a #LopryxDock
 * @value: (nullable): the value, or NULL
 *
 * Copies @value in when its type is the dock's value type (or a type that
 * one derives from) and emits "changed"; a value of another type, NULL, or
 * any value for a dock made without one is ignored.  A sink that takes the value becomes valid.
 */
void lopryx_dock_set_val (LopryxDock *self, GValue *value);
/**
 * lopryx_dock_get_initial:
 * @self: a #LopryxDock
 *
 * The value the dock was made with, owned by the dock.
 *
 * Returns: (transfer none) (nullable): the initial value, or NULL
 */
GValue *lopryx_dock_get_initial (LopryxDock *self);
/**
 * lopryx_dock_get_valid:
 * @self: a #LopryxDock
 *
 * TRUE while the dock holds a value that was set (not only its initial
 * one) and not invalidated since.
 *
 * Returns: TRUE while the dock holds a valid value
 */
gboolean lopryx_dock_get_valid (LopryxDock *self);

/**
 * lopryx_source_unlink_all:
 * @self: a #LopryxSource
 * @error: where the error is put
 *
 * Unlinks every sink of the source; FALSE with @error set at the first
 * unlink that fails.
 */
gboolean lopryx_source_unlink_all (LopryxSource *self, GError **error);
/**
 * lopryx_source_get_sinks:
 * @self: a #LopryxSource
 *
 * The linked sinks, in the order they were linked: the source's own list,
 * do not change or free it.
 *
 * Returns: (transfer none) (element-type LopryxSink) (nullable): the linked sinks
 */
GList *lopryx_source_get_sinks (LopryxSource *self);
/**
 * lopryx_sink_get_source:
 * @self: a #LopryxSink
 *
 * The source the sink is linked to, or NULL; not referenced (the sink does
 * not keep its source alive and forgets it when it is finalized).
 *
 * Returns: (transfer none) (nullable): the source, or NULL
 */
LopryxSource *lopryx_sink_get_source (LopryxSink *self);

/* The simple source and sink: the dock implementations of the model.  A
 * simple source holds a value and pushes it to every linked sink (holding a
 * reference to each); a simple sink copies its source's value whenever the
 * source emits "changed".  The public fields are the docks' state: read
 * them through the dock functions above. */
#define LOPRYX_TYPE_SIMPLE_SOURCE (lopryx_simple_source_get_type ())
#define LOPRYX_SIMPLE_SOURCE(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SIMPLE_SOURCE, LopryxSimpleSource))
#define LOPRYX_IS_SIMPLE_SOURCE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SIMPLE_SOURCE))

#define LOPRYX_TYPE_SIMPLE_SINK (lopryx_simple_sink_get_type ())
#define LOPRYX_SIMPLE_SINK(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SIMPLE_SINK, LopryxSimpleSink))
#define LOPRYX_IS_SIMPLE_SINK(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SIMPLE_SINK))

/* The instance, class and private parts of the two simple docks. */
typedef struct _LopryxSimpleSource LopryxSimpleSource;
typedef struct _LopryxSimpleSourceClass LopryxSimpleSourceClass;
typedef struct _LopryxSimpleSourcePrivate LopryxSimpleSourcePrivate;
typedef struct _LopryxSimpleSink LopryxSimpleSink;
typedef struct _LopryxSimpleSinkClass LopryxSimpleSinkClass;
typedef struct _LopryxSimpleSinkPrivate LopryxSimpleSinkPrivate;

/* val: current value; initial: the value made with; valid: see
 * lopryx_dock_get_valid; _typename: the "typename" property. */
struct _LopryxSimpleSource {
  GObject parent_instance;
  LopryxSimpleSourcePrivate *priv;
  GValue *val;
  GValue *initial;
  gboolean valid;
  gchar *_typename;
};

/* The class of the simple source; it adds nothing to GObject's. */
struct _LopryxSimpleSourceClass {
  GObjectClass parent_class;
};

/* As the simple source, with source: the linked source, not referenced. */
struct _LopryxSimpleSink {
  GObject parent_instance;
  LopryxSimpleSinkPrivate *priv;
  GValue *val;
  GValue *initial;
  gboolean valid;
  gchar *_typename;
  LopryxSource *source;
};

/* The class of the simple sink; it adds nothing to GObject's. */
struct _LopryxSimpleSinkClass {
  GObjectClass parent_class;
};

/* The type of the simple source. */
GType lopryx_simple_source_get_type (void) G_GNUC_CONST;
/* A new source (the caller owns the reference) whose value type, initial
 * and current value are copies of @initial (not NULL); it starts not valid.
 * construct makes one of @object_type, a subclass. */
/**
 * lopryx_simple_source_new:
 * @initial: the initial value, copied; it sets the source's value type
 *
 * Returns: (transfer full): the new simple source
 */
LopryxSimpleSource *lopryx_simple_source_new (GValue *initial);
/**
 * lopryx_simple_source_construct: (skip)
 * @object_type: the #LopryxSimpleSource type or subtype made
 * @initial: the initial value, copied; it sets the source's value type
 *
 * Returns: (transfer full): the new source
 */
LopryxSimpleSource *lopryx_simple_source_construct (GType object_type, GValue *initial);
/**
 * lopryx_simple_source_add_sink:
 * @self: a #LopryxSimpleSource
 * @s: the sink added
 * @error: where the error is put
 *
 * Adds @s to the sinks (referencing it) without linking it back, and gives
 * it the source's value when the source is valid.  FALSE with @error set
 * (LOPRYX_NODE_ERROR_TYPE_MISMATCH) when the sink's value is of another
 * type.  lopryx_dock_link is the call that links both ends.
 */
gboolean lopryx_simple_source_add_sink (LopryxSimpleSource *self, LopryxSink *s, GError **error);
/**
 * lopryx_simple_source_remove_sink:
 * @self: a #LopryxSimpleSource
 * @s: a sink of the source
 * @error: where the error is put
 *
 * Drops @s from the sinks, unlinks it from the source when it still is
 * linked, and emits "unlinked"; FALSE with @error set when the sink refuses
 * to unlink.
 */
gboolean lopryx_simple_source_remove_sink (LopryxSimpleSource *self, LopryxSink *s, GError **error);
/**
 * lopryx_simple_source_set_valid:
 * @self: a #LopryxSimpleSource
 *
 * Marks the source's current value as valid without changing it.
 */
void lopryx_simple_source_set_valid (LopryxSimpleSource *self);
/**
 * lopryx_simple_source_set_value:
 * @self: a #LopryxSimpleSource
 * @v: the new value, copied
 * @error: where the error is put
 *
 * Copies @v in as the source's value, marks it valid and emits "changed",
 * which passes the value on to every linked sink.  FALSE with @error set
 * (LOPRYX_NODE_ERROR_WRONG_VALUE_TYPE) when @v is not of the source's value
 * type; @v stays the caller's.
 */
gboolean lopryx_simple_source_set_value (LopryxSimpleSource *self, GValue *v, GError **error);

/* The type of the simple sink. */
GType lopryx_simple_sink_get_type (void) G_GNUC_CONST;
/* A new sink (the caller owns the reference) with copies of @initial as its
 * initial and current value, or with no value when @initial is NULL; it
 * starts not valid.  construct makes one of @object_type, a subclass. */
/**
 * lopryx_simple_sink_new:
 * @initial: (nullable): the initial value, or NULL
 *
 * Returns: (transfer full): the new simple sink
 */
LopryxSimpleSink *lopryx_simple_sink_new (GValue *initial);
/**
 * lopryx_simple_sink_construct: (skip)
 * @object_type: the #LopryxSimpleSink type or subtype made
 * @initial: (nullable): the initial value, or NULL
 *
 * Returns: (transfer full): the new sink
 */
LopryxSimpleSink *lopryx_simple_sink_construct (GType object_type, GValue *initial);
/**
 * lopryx_simple_sink_get_value:
 * @self: a #LopryxSimpleSink
 * @error: where the error is put
 *
 * A copy of the sink's valid value: the caller frees it with g_value_unset
 * and g_free.  NULL with @error set (LOPRYX_NODE_ERROR_NO_VALID_VALUE) when
 * the sink holds no valid value.
 *
 * Returns: (transfer full) (nullable): the value
 */
GValue *lopryx_simple_sink_get_value (LopryxSimpleSink *self, GError **error);

G_END_DECLS

#endif
