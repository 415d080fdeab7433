/* A GTK drawing area that shows the output of a GEGL node, with a pan
 * offset, a zoom factor and an optional automatic fit.  The widget keeps a
 * ViewHelper (view-helper.h) and forwards these calls to it; use it from
 * the GTK main thread only.  Signals "draw-background" and "draw-overlay"
 * (cairo context, clip rectangle) run before and after the node is painted.
 * A NULL or mistyped argument logs a critical warning and the call does
 * nothing or returns 0 or NULL. */
#ifndef XEQUORIN_LOZELL_VIEW_H
#define XEQUORIN_LOZELL_VIEW_H

#include <gegl.h>
#include <gtk/gtk.h>

#include <xequorin/view-helper.h>

G_BEGIN_DECLS

#define LOZELL_TYPE_VIEW (lozell_view_get_type ())
/* The widget, a GtkDrawingArea; properties "node", "x", "y", "scale" and
 * "autoscale-policy" match the calls below. */
G_DECLARE_FINAL_TYPE (LozellView, lozell_view, LOZELL, VIEW, GtkDrawingArea)

/**
 * lozell_view_new:
 *
 * A new empty view (a floating reference, as GTK widgets are).
 *
 * Returns: (transfer floating): the view
 */
LozellView *lozell_view_new (void);
/**
 * lozell_view_new_for_node:
 * @node: (nullable): the node to show, or NULL
 *
 * A new view (a floating reference, as GTK widgets are), empty or showing
 * @node (referenced).
 *
 * Returns: (transfer floating): the view
 */
LozellView *lozell_view_new_for_node (GeglNode *node);
/**
 * lozell_view_new_for_buffer:
 * @buffer: the buffer to show; the source node takes its own reference
 *
 * A new view (a floating reference) that shows @buffer through a new
 * "gegl:buffer-source" node.
 *
 * Returns: (transfer floating): the view
 */
LozellView *lozell_view_new_for_buffer (GeglBuffer *buffer);

/**
 * lozell_view_set_node:
 * @self: a #LozellView
 * @node: (nullable): the node, or NULL
 *
 * The node shown (referenced; NULL shows nothing).
 */
void lozell_view_set_node (LozellView *self, GeglNode *node);
/**
 * lozell_view_get_node:
 * @self: a #LozellView
 *
 * The node shown, without a new reference.
 *
 * Returns: (transfer none) (nullable): the node, NULL when there is none
 */
GeglNode *lozell_view_get_node (LozellView *self);

/**
 * lozell_view_set_x:
 * @self: a #LozellView
 * @x: the horizontal pan offset, in view pixels
 *
 * The pan offset in view pixels and the zoom factor; a change redraws.
 */
void lozell_view_set_x (LozellView *self, gfloat x);
/**
 * lozell_view_get_x:
 * @self: a #LozellView
 *
 * Returns: the horizontal pan offset, in view pixels
 */
gfloat lozell_view_get_x (LozellView *self);
/**
 * lozell_view_set_y:
 * @self: a #LozellView
 * @y: the vertical pan offset, in view pixels
 *
 * Sets the vertical pan offset; a change redraws.
 */
void lozell_view_set_y (LozellView *self, gfloat y);
/**
 * lozell_view_get_y:
 * @self: a #LozellView
 *
 * Returns: the vertical pan offset, in view pixels
 */
gfloat lozell_view_get_y (LozellView *self);
/**
 * lozell_view_set_scale:
 * @self: a #LozellView
 * @scale: the zoom factor: view pixels per model pixel
 *
 * Sets the zoom factor; a change redraws.
 */
void lozell_view_set_scale (LozellView *self, gfloat scale);
/**
 * lozell_view_get_scale:
 * @self: a #LozellView
 *
 * Returns: the zoom factor
 */
gfloat lozell_view_get_scale (LozellView *self);

/**
 * lozell_view_set_autoscale_policy:
 * @self: a #LozellView
 * @autoscale: the policy
 *
 * How the view fits its content (see LozellViewAutoscale).
 */
void lozell_view_set_autoscale_policy (LozellView *self, LozellViewAutoscale autoscale);
/**
 * lozell_view_get_autoscale_policy:
 * @self: a #LozellView
 *
 * Returns: how the view fits its content
 */
LozellViewAutoscale lozell_view_get_autoscale_policy (LozellView *self);

/**
 * lozell_view_get_transformation:
 * @self: a #LozellView
 * @matrix: (out caller-allocates): the matrix
 *
 * Stores the model-to-view matrix in *@matrix: (scale, 0, -x),
 * (0, scale, -y), (0, 0, 1).
 */
void lozell_view_get_transformation (LozellView *self, GeglMatrix3 *matrix);

G_END_DECLS

#endif
