/* A GTK drawing area that shows the output of a GEGL node, with a pan
 * offset, a zoom factor and an optional automatic fit. */
#ifndef XEQUORIN_LOZELL_VIEW_H
#define XEQUORIN_LOZELL_VIEW_H

#include <gegl.h>
#include <gtk/gtk.h>

#include <xequorin/view-helper.h>

G_BEGIN_DECLS

#define LOZELL_TYPE_VIEW (lozell_view_get_type ())
G_DECLARE_FINAL_TYPE (LozellView, lozell_view, LOZELL, VIEW, GtkDrawingArea)

LozellView *lozell_view_new (void);
LozellView *lozell_view_new_for_node (GeglNode *node);
/* Shows @buffer through a new "gegl:buffer-source" node. */
LozellView *lozell_view_new_for_buffer (GeglBuffer *buffer);

void lozell_view_set_node (LozellView *self, GeglNode *node);
GeglNode *lozell_view_get_node (LozellView *self);

void lozell_view_set_x (LozellView *self, gfloat x);
gfloat lozell_view_get_x (LozellView *self);
void lozell_view_set_y (LozellView *self, gfloat y);
gfloat lozell_view_get_y (LozellView *self);
void lozell_view_set_scale (LozellView *self, gfloat scale);
gfloat lozell_view_get_scale (LozellView *self);

void lozell_view_set_autoscale_policy (LozellView *self, LozellViewAutoscale autoscale);
LozellViewAutoscale lozell_view_get_autoscale_policy (LozellView *self);

void lozell_view_get_transformation (LozellView *self, GeglMatrix3 *matrix);

G_END_DECLS

#endif
