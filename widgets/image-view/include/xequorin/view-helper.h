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
 * @node: (nullable): the node, or NULL
 *
 * The node shown (referenced; NULL shows nothing), owned by the helper;
 * setting one starts processing it and follows its changes.
 */
void view_helper_set_node (ViewHelper *self, GeglNode *node);
/**
 * view_helper_get_node:
 *
 * The node shown, owned by the helper.
 *
 * Returns: (transfer none) (nullable): the node, NULL when there is none
 */
GeglNode *view_helper_get_node (ViewHelper *self);

/* The pan offset (view pixels) and the zoom factor; a change redraws and
 * may resize under the autoscale policy. */
void view_helper_set_x (ViewHelper *self, gfloat x);
gfloat view_helper_get_x (ViewHelper *self);
void view_helper_set_y (ViewHelper *self, gfloat y);
gfloat view_helper_get_y (ViewHelper *self);
void view_helper_set_scale (ViewHelper *self, gdouble scale);
gdouble view_helper_get_scale (ViewHelper *self);

/* How the view fits its content (see LozellViewAutoscale). */
void view_helper_set_autoscale_policy (ViewHelper *self, LozellViewAutoscale autoscale);
LozellViewAutoscale view_helper_get_autoscale_policy (ViewHelper *self);

/**
 * view_helper_set_allocation:
 *
 * The widget's size; a negative width or height means "not yet allocated".
 */
void view_helper_set_allocation (ViewHelper *self, const GeglRectangle *allocation);

/**
 * view_helper_get_transformation:
 * @matrix: (out caller-allocates): the matrix
 *
 * Model to view: (scale, 0, -x), (0, scale, -y), (0, 0, 1).
 */
void view_helper_get_transformation (ViewHelper *self, GeglMatrix3 *matrix);

/**
 * view_helper_draw:
 *
 * Paints the view-space rectangle @rect of the node on @cr.
 */
void view_helper_draw (ViewHelper *self, cairo_t *cr, const GeglRectangle *rect);

/**
 * trigger_processing:
 *
 * Queues the model-space rectangle @roi for background processing.
 */
void trigger_processing (ViewHelper *self, GeglRectangle roi);
/**
 * trigger_redraw:
 * @rect: (nullable): the rectangle, or NULL
 *
 * Asks for a redraw of the view-space rectangle @rect; NULL means everything.
 */
void trigger_redraw (ViewHelper *self, const GeglRectangle *rect);

G_END_DECLS

#endif
