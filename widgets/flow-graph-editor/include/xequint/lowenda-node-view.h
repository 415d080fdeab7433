/* The node editor: shows the nodes of a flow graph with their links and lets
 * the user move, resize, delete and connect them with the pointer.
 *
 * A GTK widget: use it from the GTK main thread only.  The calls return at
 * once and report no errors; a NULL argument logs a critical warning and
 * the call does nothing, and a graph node the view does not show is
 * ignored.  Signal "color-calculation" (run last; the class handler below
 * is the default) picks the colour of links by value. */
#ifndef XEQUINT_LOWENDA_NODE_VIEW_H
#define XEQUINT_LOWENDA_NODE_VIEW_H

#include <xequint/lowenda-node.h>

G_BEGIN_DECLS

#define LOWENDA_TYPE_NODE_VIEW (lowenda_node_view_get_type ())
#define LOWENDA_NODE_VIEW(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_NODE_VIEW, LowendaNodeView))
#define LOWENDA_IS_NODE_VIEW(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_NODE_VIEW))
#define LOWENDA_NODE_VIEW_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LOWENDA_TYPE_NODE_VIEW, LowendaNodeViewClass))

/* The widget (a GtkContainer of LowendaNode widgets) and its class. */
typedef struct _LowendaNodeViewClass LowendaNodeViewClass;
typedef struct _LowendaNodeViewPrivate LowendaNodeViewPrivate;
struct _LowendaNodeView {
  GtkContainer parent_instance;
  LowendaNodeViewPrivate *priv;
};
struct _LowendaNodeViewClass {
  GtkContainerClass parent_class;
  /* Class handler of "color-calculation": the colour of links leaving a
   * valid source that holds @v, as six lower-case hexadecimal digits. */
  gchar *(*color_calculation) (LowendaNodeView *self, GValue *v);
};

/* The view's type. */
GType lowenda_node_view_get_type (void) G_GNUC_CONST;
/* A new empty view (a floating widget reference, as GTK widgets are);
 * construct makes one of a subclass @object_type. */
/**
 * lowenda_node_view_new:
 *
 * Returns: (transfer floating): the new view
 */
LowendaNodeView *lowenda_node_view_new (void);
/**
 * lowenda_node_view_construct: (skip)
 * @object_type: the #LowendaNodeView type or subtype made
 *
 * Returns: (transfer floating): the new view
 */
LowendaNodeView *lowenda_node_view_construct (GType object_type);

/* Shows graph node @gn in a new node widget (with @child inside for
 * add_with_child); a node shown already is not added twice.  The view
 * keeps the node widget, which references @gn. */
/**
 * lowenda_node_view_add_node:
 * @self: a #LowendaNodeView
 * @gn: the graph node shown
 */
void lowenda_node_view_add_node (LowendaNodeView *self, LopryxNode *gn);
/**
 * lowenda_node_view_add_with_child:
 * @self: a #LowendaNodeView
 * @gn: the graph node shown
 * @child: the widget put inside the node widget
 */
void lowenda_node_view_add_with_child (LowendaNodeView *self, LopryxNode *gn, GtkWidget *child);
/**
 * lowenda_node_view_remove_node:
 * @self: a #LowendaNodeView
 * @n: the graph node taken out
 *
 * Unlinks every dock of @n (also when the view does not show it) and
 * destroys its node widget.
 */
void lowenda_node_view_remove_node (LowendaNodeView *self, LopryxNode *n);
/**
 * lowenda_node_view_set_node_renderer:
 * @self: a #LowendaNodeView
 * @gn: a graph node the view shows
 * @nr: the renderer that draws it
 *
 * Draws @gn's node with @nr (referenced) from now on.
 */
void lowenda_node_view_set_node_renderer (LowendaNodeView *self, LopryxNode *gn, LowendaNodeRenderer *nr);
/* Puts @child into, or takes it out of, @gn's node widget; the node grows
 * to fit a child it takes. */
/**
 * lowenda_node_view_register_child:
 * @self: a #LowendaNodeView
 * @gn: a graph node the view shows
 * @child: the widget put into its node widget
 */
void lowenda_node_view_register_child (LowendaNodeView *self, LopryxNode *gn, GtkWidget *child);
/**
 * lowenda_node_view_unregister_child:
 * @self: a #LowendaNodeView
 * @gn: a graph node the view shows
 * @child: the widget taken out of its node widget
 */
void lowenda_node_view_unregister_child (LowendaNodeView *self, LopryxNode *gn, GtkWidget *child);
/**
 * lowenda_node_view_set_node_position:
 * @self: a #LowendaNodeView
 * @gn: a graph node the view shows
 * @x: the node's left edge in the view, in pixels
 * @y: the node's top edge in the view, in pixels
 *
 * Moves @gn's node to (@x, @y) in the view.
 */
void lowenda_node_view_set_node_position (LowendaNodeView *self, LopryxNode *gn, gint x, gint y);
/**
 * lowenda_node_view_get_node_allocation:
 * @self: a #LowendaNodeView
 * @gn: a graph node
 * @allocation: (out caller-allocates): where the rectangle is put
 *
 * Stores @gn's node rectangle in *@allocation (all 0 when not shown).
 */
void lowenda_node_view_get_node_allocation (LowendaNodeView *self, LopryxNode *gn, GtkAllocation *allocation);
/* The extent of all node rectangles, as both minimum and natural size
 * (either pointer may be NULL). */
/**
 * lowenda_node_view_get_preferred_width:
 * @self: a #LowendaNodeView
 * @minimum: (out) (optional): where the minimum is put
 * @natural: (out) (optional): where the natural is put
 */
void lowenda_node_view_get_preferred_width (LowendaNodeView *self, gint *minimum, gint *natural);
/**
 * lowenda_node_view_get_preferred_height:
 * @self: a #LowendaNodeView
 * @minimum: (out) (optional): where the minimum is put
 * @natural: (out) (optional): where the natural is put
 */
void lowenda_node_view_get_preferred_height (LowendaNodeView *self, gint *minimum, gint *natural);
/**
 * lowenda_node_view_get_show_types:
 * @self: a #LowendaNodeView
 *
 * The "show-types" (docks show their value types) and "editable" (nodes
 * can be moved, resized, closed and linked) properties; a setter notifies
 * its property, and a new show-types redraws every node.
 *
 * Returns: TRUE when the docks show their value types
 */
gboolean lowenda_node_view_get_show_types (LowendaNodeView *self);
/**
 * lowenda_node_view_set_show_types:
 * @self: a #LowendaNodeView
 * @value: TRUE to have the docks show their value types
 */
void lowenda_node_view_set_show_types (LowendaNodeView *self, gboolean value);
/**
 * lowenda_node_view_get_editable:
 * @self: a #LowendaNodeView
 *
 * Returns: TRUE when the user can move, resize, close and link the nodes
 */
gboolean lowenda_node_view_get_editable (LowendaNodeView *self);
/**
 * lowenda_node_view_set_editable:
 * @self: a #LowendaNodeView
 * @value: TRUE to let the user move, resize, close and link the nodes
 */
void lowenda_node_view_set_editable (LowendaNodeView *self, gboolean value);

G_END_DECLS

#endif
