/* Nodes of the flow-graph model: named elements that own source docks (their
 * outputs) and sink docks (their inputs). */
#ifndef XERROWAN_LOPRYX_NODE_H
#define XERROWAN_LOPRYX_NODE_H

#include <xerrowan/lopryx-dock.h>

G_BEGIN_DECLS

#define LOPRYX_TYPE_NODE (lopryx_node_get_type ())
#define LOPRYX_NODE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_NODE, LopryxNode))
#define LOPRYX_IS_NODE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_NODE))
#define LOPRYX_NODE_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), LOPRYX_TYPE_NODE, LopryxNodeIface))

/* What a node implements; each lopryx_node_ call below dispatches to the
 * entry of the same name. */
typedef struct _LopryxNodeIface LopryxNodeIface;
struct _LopryxNodeIface {
  GTypeInterface parent_iface;
  void (*unlink_all) (LopryxNode *self);
  gboolean (*is_recursive_forward) (LopryxNode *self, LopryxNode *from, gboolean initial);
  gboolean (*is_recursive_backward) (LopryxNode *self, LopryxNode *from, gboolean initial);
  LopryxDock *(*get_dock) (LopryxNode *self, const gchar *name);
  gboolean (*has_dock) (LopryxNode *self, LopryxDock *dock);
  GList *(*get_sources) (LopryxNode *self);
  GList *(*get_sinks) (LopryxNode *self);
  gboolean (*add_source) (LopryxNode *self, LopryxSource *s, GError **error);
  gboolean (*remove_source) (LopryxNode *self, LopryxSource *s, GError **error);
  gboolean (*has_source) (LopryxNode *self, LopryxSource *s);
  gboolean (*add_sink) (LopryxNode *self, LopryxSink *s, GError **error);
  gboolean (*has_sink) (LopryxNode *self, LopryxSink *s);
  gboolean (*remove_sink) (LopryxNode *self, LopryxSink *s, GError **error);
  const gchar *(*get_name) (LopryxNode *self);
  void (*set_name) (LopryxNode *self, const gchar *value);
};

/* A node of the flow graph: a named holder of source docks (its outputs)
 * and sink docks (its inputs), in the order they were added.  The calls
 * dispatch to the implementation (LopryxSimpleNode below).  A node is not
 * locked: use it from one thread at a time (the editor uses it from the
 * GTK main thread).  A NULL argument logs a critical warning naming the
 * condition ("self != NULL", "s != NULL", "d != NULL", "name != NULL",
 * "from != NULL") and the call returns FALSE or NULL without acting.
 *
 * lopryx_node_unlink_all: unlinks every source and then every sink; a dock
 * that fails is logged as a warning and the rest go on; the docks stay on
 * the node.
 * lopryx_node_is_recursive_forward, _backward: whether @from is reached by
 * following the links downstream (from the sources) or upstream (from the
 * sinks) of this node; with @initial TRUE this node itself does not count.
 * The editor refuses a link for which either answers TRUE.
 * lopryx_node_get_dock: the first sink, else the first source, named
 * @name, as a new reference, or NULL.  lopryx_node_has_dock,
 * _has_source, _has_sink: membership.
 * lopryx_node_get_sources, _get_sinks: the node's own lists, borrowed: do
 * not change or free them.
 * lopryx_node_add_source, _add_sink: adds @s (the node takes a reference),
 * sets its "node" and emits "source-added" or "sink-added"; FALSE with
 * @error set (LOPRYX_NODE_ERROR) when @s already belongs to a node ("This
 * Source is already bound") or to this one.
 * lopryx_node_remove_source, _remove_sink: removes @s, clears its "node"
 * and emits "source-removed" or "sink-removed", leaving its links as they
 * are; FALSE with @error set when @s is not the node's.
 * lopryx_node_get_name, _set_name: the "name" property (the string belongs
 * to the node; the setter copies and notifies). */
GType lopryx_node_get_type (void) G_GNUC_CONST;
/**
 * lopryx_node_unlink_all:
 * @self: a #LopryxNode
 *
 * Unlinks every source and then every sink of the node (see above).
 */
void lopryx_node_unlink_all (LopryxNode *self);
/**
 * lopryx_node_is_recursive_forward:
 * @self: a #LopryxNode
 * @from: the node looked for downstream
 * @initial: TRUE when @self is where the search starts, so that it does not count itself
 *
 * Returns: TRUE when @from is reached by following the links downstream
 */
gboolean lopryx_node_is_recursive_forward (LopryxNode *self, LopryxNode *from, gboolean initial);
/**
 * lopryx_node_is_recursive_backward:
 * @self: a #LopryxNode
 * @from: the node looked for upstream
 * @initial: TRUE when @self is where the search starts, so that it does not count itself
 *
 * Returns: TRUE when @from is reached by following the links upstream
 */
gboolean lopryx_node_is_recursive_backward (LopryxNode *self, LopryxNode *from, gboolean initial);
/**
 * lopryx_node_get_dock:
 * @self: a #LopryxNode
 * @name: the dock's name
 *
 * Returns: (transfer full) (nullable): the dock, or NULL
 */
LopryxDock *lopryx_node_get_dock (LopryxNode *self, const gchar *name);
/**
 * lopryx_node_has_dock:
 * @self: a #LopryxNode
 * @dock: the dock looked for
 *
 * Returns: TRUE when @dock is one of the node's sources or sinks
 */
gboolean lopryx_node_has_dock (LopryxNode *self, LopryxDock *dock);
/**
 * lopryx_node_get_sources:
 * @self: a #LopryxNode
 *
 * Returns: (transfer none) (element-type LopryxSource) (nullable): the sources
 */
GList *lopryx_node_get_sources (LopryxNode *self);
/**
 * lopryx_node_get_sinks:
 * @self: a #LopryxNode
 *
 * Returns: (transfer none) (element-type LopryxSink) (nullable): the sinks
 */
GList *lopryx_node_get_sinks (LopryxNode *self);
/**
 * lopryx_node_add_source:
 * @self: a #LopryxNode
 * @s: the source added, without a node
 * @error: where the error is put
 *
 * Returns: TRUE when @s was added
 */
gboolean lopryx_node_add_source (LopryxNode *self, LopryxSource *s, GError **error);
/**
 * lopryx_node_remove_source:
 * @self: a #LopryxNode
 * @s: a source of the node
 * @error: where the error is put
 *
 * Returns: TRUE when @s was removed
 */
gboolean lopryx_node_remove_source (LopryxNode *self, LopryxSource *s, GError **error);
/**
 * lopryx_node_has_source:
 * @self: a #LopryxNode
 * @s: the source looked for
 *
 * Returns: TRUE when @s is one of the node's sources
 */
gboolean lopryx_node_has_source (LopryxNode *self, LopryxSource *s);
/**
 * lopryx_node_add_sink:
 * @self: a #LopryxNode
 * @s: the sink added, without a node
 * @error: where the error is put
 *
 * Returns: TRUE when @s was added
 */
gboolean lopryx_node_add_sink (LopryxNode *self, LopryxSink *s, GError **error);
/**
 * lopryx_node_has_sink:
 * @self: a #LopryxNode
 * @s: the sink looked for
 *
 * Returns: TRUE when @s is one of the node's sinks
 */
gboolean lopryx_node_has_sink (LopryxNode *self, LopryxSink *s);
/**
 * lopryx_node_remove_sink:
 * @self: a #LopryxNode
 * @s: a sink of the node
 * @error: where the error is put
 *
 * Returns: TRUE when @s was removed
 */
gboolean lopryx_node_remove_sink (LopryxNode *self, LopryxSink *s, GError **error);
/**
 * lopryx_node_get_name:
 * @self: a #LopryxNode
 *
 * Returns: (transfer none) (nullable): the name, or NULL
 */
const gchar *lopryx_node_get_name (LopryxNode *self);
/**
 * lopryx_node_set_name:
 * @self: a #LopryxNode
 * @value: the new name, copied
 */
void lopryx_node_set_name (LopryxNode *self, const gchar *value);

#define LOPRYX_TYPE_SIMPLE_NODE (lopryx_simple_node_get_type ())
#define LOPRYX_SIMPLE_NODE(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOPRYX_TYPE_SIMPLE_NODE, LopryxSimpleNode))
#define LOPRYX_IS_SIMPLE_NODE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOPRYX_TYPE_SIMPLE_NODE))

/* The plain node's instance and class; nothing in them is public. */
typedef struct _LopryxSimpleNode LopryxSimpleNode;
typedef struct _LopryxSimpleNodeClass LopryxSimpleNodeClass;
typedef struct _LopryxSimpleNodePrivate LopryxSimpleNodePrivate;
struct _LopryxSimpleNode {
  GObject parent_instance;
  LopryxSimpleNodePrivate *priv;
};
struct _LopryxSimpleNodeClass {
  GObjectClass parent_class;
};

/* The plain node: no docks and the name "SimpleNode" at first; _new and
 * _construct (for subclasses) return a new reference. */
GType lopryx_simple_node_get_type (void) G_GNUC_CONST;
/**
 * lopryx_simple_node_new:
 *
 * Returns: (transfer full): the new simple node
 */
LopryxSimpleNode *lopryx_simple_node_new (void);
/**
 * lopryx_simple_node_construct: (skip)
 * @object_type: the #LopryxSimpleNode type or subtype made
 *
 * Returns: (transfer full): the new node
 */
LopryxSimpleNode *lopryx_simple_node_construct (GType object_type);

G_END_DECLS

#endif
