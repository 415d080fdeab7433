/* The rendering core of the image-graph view: a plain object that keeps a
 * GEGL node, the pan offset, the zoom factor and the autoscale policy,
 * processes the node in idle time and paints it on a cairo context.
 *
 * The helper works in the global default main context: its processing runs
 * there at low idle priority and it emits "redraw-needed" (a view-space
 * rectangle) and "size-changed" (a model-space rectangle) from there; use
 * it from that context's thread (the GTK main thread for the widget).  No
 * call blocks or reports errors; a NULL or mistyped argument logs a
 * critical warning and the call does nothing. */
#ifndef XEQUORIN_VIEW_HELPER_H
#define XEQUORIN_VIEW_HELPER_H

#include <cairo.h>
#include <gegl.h>
#include <glib-object.h>

G_BEGIN_DECLS

/* How the view fits its content. */
typedef enum {
  LOZELL_VIEW_AUTOSCALE_DISABLED = 0, /* scale and offset are left to the caller */
  LOZELL_VIEW_AUTOSCALE_WIDGET = 1,   /* the widget asks for the size of the scaled content */
  LOZELL_VIEW_AUTOSCALE_CONTENT = 2   /* the scale follows the widget so that the content fits */
} LozellViewAutoscale;

#define LOZELL_TYPE_VIEW_AUTOSCALE (lozell_view_autoscale_get_type ())
/* The enumeration's GType. */
GType lozell_view_autoscale_get_type (void) G_GNUC_CONST;

#define VIEW_TYPE_HELPER (view_helper_get_type ())
/* The helper object. */
G_DECLARE_FINAL_TYPE (ViewHelper, view_helper, VIEW, HELPER, GObject)

/**
 * view_helper_new:
 *
 * A new helper (g_object_unref) with no node, scale 1 and the content
 * autoscale policy.
 *
 * Returns: (transfer full): the helper
 */
ViewHelper *view_helper_new (void);

/**
 * view_helper_set_node:
 * @self: a #ViewHelper
 * @node: (nullable): the node, or NULL
 *
 * The node shown (referenced; NULL shows nothing), owned by the helper;
 * setting one starts processing it and follows its changes.
 */
void view_helper_set_node (ViewHelper *self, GeglNode *node);
/**
 * view_helper_get_node:
 * @self: a #ViewHelper
 *
 * The node shown, owned by the helper.
 *
 * Returns: (transfer none) (nullable): the node, NULL when there is none
 */
GeglNode *view_helper_get_node (ViewHelper *self);

/**
 * view_helper_set_x:
 * @self: a #ViewHelper
 * @x: the horizontal pan offset, in view pixels
 *
 * The pan offset (view pixels) and the zoom factor; a change redraws and may
 * resize under the autoscale policy.
 */
void view_helper_set_x (ViewHelper *self, gfloat x);
/**
 * view_helper_get_x:
 * @self: a #ViewHelper
 *
 * Returns: the horizontal pan offset, in view pixels
 */
gfloat view_helper_get_x (ViewHelper *self);
/**
 * view_helper_set_y:
 * @self: a #ViewHelper
 * @y: the vertical pan offset, in view pixels
 *
 * Sets the vertical pan offset; a change redraws and may resize under the
 * autoscale policy.
 */
void view_helper_set_y (ViewHelper *self, gfloat y);
/**
 * view_helper_get_y:
 * @self: a #ViewHelper
 *
 * Returns: the vertical pan offset, in view pixels
 */
gfloat view_helper_get_y (ViewHelper *self);
/**
 * view_helper_set_scale:
 * @self: a #ViewHelper
 * @scale: the zoom factor: view pixels per model pixel
 *
 * Sets the zoom factor; a change redraws and may resize under the autoscale
 * policy.
 */
void view_helper_set_scale (ViewHelper *self, gdouble scale);
/**
 * view_helper_get_scale:
 * @self: a #ViewHelper
 *
 * Returns: the zoom factor
 */
gdouble view_helper_get_scale (ViewHelper *self);

/**
 * view_helper_set_autoscale_policy:
 * @self: a #ViewHelper
 * @autoscale: the policy
 *
 * How the view fits its content (see LozellViewAutoscale).
 */
void view_helper_set_autoscale_policy (ViewHelper *self, LozellViewAutoscale autoscale);
/**
 * view_helper_get_autoscale_policy:
 * @self: a #ViewHelper
 *
 * Returns: how the view fits its content
 */
LozellViewAutoscale view_helper_get_autoscale_policy (ViewHelper *self);

/**
 * view_helper_set_allocation:
 * @self: a #ViewHelper
 * @allocation: the widget's allocation, copied
 *
 * The widget's size; a negative width or height means "not yet allocated".
 */
void view_helper_set_allocation (ViewHelper *self, const GeglRectangle *allocation);

/**
 * view_helper_get_transformation:
 * @self: a #ViewHelper
 * @matrix: (out caller-allocates): the matrix
 *
 * Model to view: (scale, 0, -x), (0, scale, -y), (0, 0, 1).
 */
void view_helper_get_transformation (ViewHelper *self, GeglMatrix3 *matrix);

/**
 * view_helper_draw:
 * @self: a #ViewHelper
 * @cr: the cairo context to paint on, in view coordinates
 * @rect: the view-space rectangle to paint; an empty one paints nothing
 *
 * Paints the view-space rectangle @rect of the node on @cr.
 */
void view_helper_draw (ViewHelper *self, cairo_t *cr, const GeglRectangle *rect);

/**
 * trigger_processing:
 * @self: a #ViewHelper
 * @roi: the model-space rectangle to process
 *
 * Queues the model-space rectangle @roi for background processing.
 */
void trigger_processing (ViewHelper *self, GeglRectangle roi);
/**
 * trigger_redraw:
 * @self: a #ViewHelper
 * @rect: (nullable): the rectangle, or NULL
 *
 * Asks for a redraw of the view-space rectangle @rect; NULL means everything.
 */
void trigger_redraw (ViewHelper *self, const GeglRectangle *rect);

G_END_DECLS

#endif
