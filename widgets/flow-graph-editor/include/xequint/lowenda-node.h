/* The widget that stands for one model node inside the node editor.
 *
 * A LowendaNode follows its model node: it makes a dock renderer for each
 * of the node's sources and sinks (and for docks added later), drops the
 * renderer of a removed dock and retitles itself when the node is renamed.
 * It is drawn by its node renderer, through the editor that holds it.  All
 * calls come from the GTK main thread.  A NULL node argument logs a critical
 * warning naming the condition ("self != NULL") and the call does nothing
 * or returns NULL. */
#ifndef XEQUINT_LOWENDA_NODE_H
#define XEQUINT_LOWENDA_NODE_H

#include <xequint/lowenda-renderers.h>

G_BEGIN_DECLS

#define LOWENDA_TYPE_NODE (lowenda_node_get_type ())
#define LOWENDA_NODE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_NODE, LowendaNode))
#define LOWENDA_IS_NODE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_NODE))

/* The node widget (a GtkContainer of at most one child) and its class;
 * nothing in them is public. */
typedef struct _LowendaNodeClass LowendaNodeClass;
typedef struct _LowendaNodePrivate LowendaNodePrivate;
struct _LowendaNode {
  GtkContainer parent_instance;
  LowendaNodePrivate *priv;
};
struct _LowendaNodeClass {
  GtkContainerClass parent_class;
};

/* A node widget for model node @n (which it references), with the default
 * node renderer, as a floating reference like every new widget.  The
 * _with_child forms add @c as the node's one child, drawn below the docks,
 * and show it.  @n and @c must not be NULL. */
GType lowenda_node_get_type (void) G_GNUC_CONST;
/**
 * lowenda_node_new:
 * @n: the model node shown, referenced
 *
 * Returns: (transfer floating): the new node widget
 */
LowendaNode *lowenda_node_new (LopryxNode *n);
/**
 * lowenda_node_construct: (skip)
 * @object_type: the #LowendaNode type or subtype made
 * @n: the model node shown, referenced
 *
 * Returns: (transfer floating): the new node widget
 */
LowendaNode *lowenda_node_construct (GType object_type, LopryxNode *n);
/**
 * lowenda_node_new_with_child:
 * @n: the model node shown, referenced
 * @c: the node's child widget, drawn below the docks
 *
 * Returns: (transfer floating): the new node widget
 */
LowendaNode *lowenda_node_new_with_child (LopryxNode *n, GtkWidget *c);
/**
 * lowenda_node_construct_with_child: (skip)
 * @object_type: the #LowendaNode type or subtype made
 * @n: the model node shown, referenced
 * @c: the node's child widget, drawn below the docks
 *
 * Returns: (transfer floating): the new node widget
 */
LowendaNode *lowenda_node_construct_with_child (GType object_type, LopryxNode *n, GtkWidget *c);

/* Accessors; getters return what the node holds, without a new reference,
 * except lowenda_node_get_dock_renderer, which returns a new reference to
 * the renderer of dock @d, or NULL when @d is not one of the node's.
 * node-view: the editor that shows the node (referenced; set by the
 * editor).  node-renderer: draws the node and answers its hit tests
 * (referenced); the node redraws when it emits "size-changed".
 * current-cairo-ctx: the context the editor draws the node on, set only
 * while it draws (children are drawn on it).  The dock renderers and the
 * child list belong to the node: do not change or free them. */
/**
 * lowenda_node_get_gnode:
 * @self: a #LowendaNode
 *
 * Returns: (transfer none): the model node
 */
LopryxNode *lowenda_node_get_gnode (LowendaNode *self);
/**
 * lowenda_node_get_node_view:
 * @self: a #LowendaNode
 *
 * Returns: (transfer none) (nullable): the editor, or NULL
 */
LowendaNodeView *lowenda_node_get_node_view (LowendaNode *self);
/**
 * lowenda_node_set_node_view:
 * @self: a #LowendaNode
 * @value: (nullable): the value, or NULL
 */
void lowenda_node_set_node_view (LowendaNode *self, LowendaNodeView *value);
/**
 * lowenda_node_get_node_renderer:
 * @self: a #LowendaNode
 *
 * Returns: (transfer none) (nullable): the node renderer, or NULL
 */
LowendaNodeRenderer *lowenda_node_get_node_renderer (LowendaNode *self);
/**
 * lowenda_node_set_node_renderer:
 * @self: a #LowendaNode
 * @value: (nullable): the value, or NULL
 */
void lowenda_node_set_node_renderer (LowendaNode *self, LowendaNodeRenderer *value);
/**
 * lowenda_node_get_current_cairo_ctx:
 * @self: a #LowendaNode
 *
 * Returns: (transfer none) (nullable): the drawing context, or NULL
 */
cairo_t *lowenda_node_get_current_cairo_ctx (LowendaNode *self);
/**
 * lowenda_node_set_current_cairo_ctx:
 * @self: a #LowendaNode
 * @value: (nullable): the value, or NULL
 */
void lowenda_node_set_current_cairo_ctx (LowendaNode *self, cairo_t *value);
/**
 * lowenda_node_get_dock_renderers:
 * @self: a #LowendaNode
 *
 * Returns: (transfer none) (element-type LowendaDockRenderer) (nullable): the dock renderers
 */
GList *lowenda_node_get_dock_renderers (LowendaNode *self);
/**
 * lowenda_node_get_childlist:
 * @self: a #LowendaNode
 *
 * Returns: (transfer none) (element-type GtkWidget) (nullable): the children
 */
GList *lowenda_node_get_childlist (LowendaNode *self);
/**
 * lowenda_node_get_dock_renderer:
 * @self: a #LowendaNode
 * @d: a dock of the node's model node
 *
 * Returns: (transfer full) (nullable): the dock renderer
 */
LowendaDockRenderer *lowenda_node_get_dock_renderer (LowendaNode *self, LopryxDock *d);

/* Geometry: lowenda_node_size_allocate places the node at @alloc, never
 * smaller than the renderer's minimum size for its docks and child;
 * lowenda_node_set_position moves it keeping its size and redraws the
 * editor; lowenda_node_recalculate_size applies the minimum size to the
 * current allocation; lowenda_node_render does that and redraws the editor;
 * lowenda_node_render_all also relabels the title and every dock (with the
 * value types when the editor shows types).  lowenda_node_set_border_width
 * refuses, with the warning "Cannot set border width smaller than %d", a
 * width below the renderer's resize handle size. */
/**
 * lowenda_node_size_allocate:
 * @self: a #LowendaNode
 * @alloc: the place asked for, in the editor's coordinates (pixels)
 */
void lowenda_node_size_allocate (LowendaNode *self, GtkAllocation *alloc);
/**
 * lowenda_node_set_position:
 * @self: a #LowendaNode
 * @x: the left edge, in the editor's coordinates (pixels)
 * @y: the top edge, in the editor's coordinates (pixels)
 */
void lowenda_node_set_position (LowendaNode *self, gint x, gint y);
/**
 * lowenda_node_recalculate_size:
 * @self: a #LowendaNode
 */
void lowenda_node_recalculate_size (LowendaNode *self);
/**
 * lowenda_node_render:
 * @self: a #LowendaNode
 */
void lowenda_node_render (LowendaNode *self);
/**
 * lowenda_node_render_all:
 * @self: a #LowendaNode
 */
void lowenda_node_render_all (LowendaNode *self);
/**
 * lowenda_node_set_border_width:
 * @self: a #LowendaNode
 * @width: the border width in pixels, at least the renderer's resize handle size
 */
void lowenda_node_set_border_width (LowendaNode *self, gint width);

G_END_DECLS

#endif
