/* The node editor: shows the nodes of a flow graph with their links and lets
 * the user move, resize, delete and connect them with the pointer. */
#ifndef XEQUINT_LOWENDA_NODE_VIEW_H
#define XEQUINT_LOWENDA_NODE_VIEW_H

#include <xequint/lowenda-node.h>

G_BEGIN_DECLS

#define LOWENDA_TYPE_NODE_VIEW (lowenda_node_view_get_type ())
#define LOWENDA_NODE_VIEW(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_NODE_VIEW, LowendaNodeView))
#define LOWENDA_IS_NODE_VIEW(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_NODE_VIEW))
#define LOWENDA_NODE_VIEW_CLASS(klass)                                                                       \
  (G_TYPE_CHECK_CLASS_CAST ((klass), LOWENDA_TYPE_NODE_VIEW, LowendaNodeViewClass))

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

GType lowenda_node_view_get_type (void) G_GNUC_CONST;
LowendaNodeView *lowenda_node_view_new (void);
LowendaNodeView *lowenda_node_view_construct (GType object_type);

void lowenda_node_view_add_node (LowendaNodeView *self, LopryxNode *gn);
void lowenda_node_view_add_with_child (LowendaNodeView *self, LopryxNode *gn, GtkWidget *child);
void lowenda_node_view_remove_node (LowendaNodeView *self, LopryxNode *n);
void lowenda_node_view_set_node_renderer (LowendaNodeView *self, LopryxNode *gn, LowendaNodeRenderer *nr);
void lowenda_node_view_register_child (LowendaNodeView *self, LopryxNode *gn, GtkWidget *child);
void lowenda_node_view_unregister_child (LowendaNodeView *self, LopryxNode *gn, GtkWidget *child);
void lowenda_node_view_set_node_position (LowendaNodeView *self, LopryxNode *gn, gint x, gint y);
void lowenda_node_view_get_node_allocation (LowendaNodeView *self, LopryxNode *gn, GtkAllocation *allocation);
void lowenda_node_view_get_preferred_width (LowendaNodeView *self, gint *minimum, gint *natural);
void lowenda_node_view_get_preferred_height (LowendaNodeView *self, gint *minimum, gint *natural);
gboolean lowenda_node_view_get_show_types (LowendaNodeView *self);
void lowenda_node_view_set_show_types (LowendaNodeView *self, gboolean value);
gboolean lowenda_node_view_get_editable (LowendaNodeView *self);
void lowenda_node_view_set_editable (LowendaNodeView *self, gboolean value);

G_END_DECLS

#endif
