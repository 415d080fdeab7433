/* The widget that stands for one model node inside the node editor. */
#ifndef XEQUINT_LOWENDA_NODE_H
#define XEQUINT_LOWENDA_NODE_H

#include <xequint/lowenda-renderers.h>

G_BEGIN_DECLS

#define LOWENDA_TYPE_NODE (lowenda_node_get_type ())
#define LOWENDA_NODE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOWENDA_TYPE_NODE, LowendaNode))
#define LOWENDA_IS_NODE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOWENDA_TYPE_NODE))

typedef struct _LowendaNodeClass LowendaNodeClass;
typedef struct _LowendaNodePrivate LowendaNodePrivate;

struct _LowendaNode {
  GtkContainer parent_instance;
  LowendaNodePrivate *priv;
};

struct _LowendaNodeClass {
  GtkContainerClass parent_class;
};

GType lowenda_node_get_type (void) G_GNUC_CONST;
LowendaNode *lowenda_node_new (LopryxNode *n);
LowendaNode *lowenda_node_construct (GType object_type, LopryxNode *n);
LowendaNode *lowenda_node_new_with_child (LopryxNode *n, GtkWidget *c);
LowendaNode *lowenda_node_construct_with_child (GType object_type, LopryxNode *n, GtkWidget *c);

LopryxNode *lowenda_node_get_gnode (LowendaNode *self);
LowendaNodeView *lowenda_node_get_node_view (LowendaNode *self);
void lowenda_node_set_node_view (LowendaNode *self, LowendaNodeView *value);
LowendaNodeRenderer *lowenda_node_get_node_renderer (LowendaNode *self);
void lowenda_node_set_node_renderer (LowendaNode *self, LowendaNodeRenderer *value);
cairo_t *lowenda_node_get_current_cairo_ctx (LowendaNode *self);
void lowenda_node_set_current_cairo_ctx (LowendaNode *self, cairo_t *value);
GList *lowenda_node_get_dock_renderers (LowendaNode *self);
GList *lowenda_node_get_childlist (LowendaNode *self);
LowendaDockRenderer *lowenda_node_get_dock_renderer (LowendaNode *self, LopryxDock *d);

void lowenda_node_size_allocate (LowendaNode *self, GtkAllocation *alloc);
void lowenda_node_set_position (LowendaNode *self, gint x, gint y);
void lowenda_node_recalculate_size (LowendaNode *self);
void lowenda_node_render (LowendaNode *self);
void lowenda_node_render_all (LowendaNode *self);
void lowenda_node_set_border_width (LowendaNode *self, gint width);

G_END_DECLS

#endif
