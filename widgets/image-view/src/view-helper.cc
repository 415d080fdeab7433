/* The view's rendering core: background processing of the node in idle
 * time, rectangle by rectangle, the model-to-view geometry, autoscaling and
 * painting through a blit into a cairo image. */
#include <xequorin/view-helper.h>

#include "view-helper-private.h"

#include <cmath>
#include <climits>

struct _ViewHelper {
  GObject parent_instance;

  GeglNode *node;
  gfloat x;
  gfloat y;
  gdouble scale;
  gboolean block;
  LozellViewAutoscale autoscale_policy;

  guint monitor_id;
  GeglProcessor *processor;
  GQueue *processing_queue; /* owned GeglRectangle copies, the newest at the head */
  GeglRectangle *currently_processed_rect;

  GeglRectangle widget_allocation;

  gulong computed_handler;
  gulong invalidated_handler;
};

enum {
  SIGNAL_REDRAW_NEEDED,
  SIGNAL_SIZE_CHANGED,
  N_SIGNALS
};

static guint view_helper_signals[N_SIGNALS];

G_DEFINE_TYPE (ViewHelper, view_helper, G_TYPE_OBJECT)

namespace {

/* A coordinate in whole pixels; values beyond what an int holds (the
   scaled extent of an unbounded plane) stop at its limits. */
gint
to_pixels (double value)
{
  if (std::isnan (value))
    return 0;
  if (value <= double (INT_MIN))
    return INT_MIN;
  if (value >= double (INT_MAX))
    return INT_MAX;
  return gint (value);
}

/* x' = x * scale - pan x and y' likewise, truncated toward zero; the size
   scaled and rounded up to whole pixels. */
GeglRectangle
model_rect_to_view_rect (ViewHelper *self, const GeglRectangle *model)
{
  GeglRectangle view;
  view.x = to_pixels (model->x * self->scale - self->x);
  view.y = to_pixels (model->y * self->scale - self->y);
  view.width = to_pixels (std::ceil (model->width * self->scale));
  view.height = to_pixels (std::ceil (model->height * self->scale));
  return view;
}

/* CONTENT: the scale grows or shrinks by the larger of the two ratios of
   content to allocation; setting it re-enters the update with the new
   scale until it settles.  An empty allocation or empty content gives no
   ratio to fit by: the scale stays as it is (dividing would drive it to
   zero, infinity or NaN and never settle). */
void
fit_content (ViewHelper *self, const GeglRectangle &viewport, const GeglRectangle &content)
{
  if (viewport.width == 0 || viewport.height == 0 || content.width == 0 || content.height == 0)
    return;
  const gfloat rw = gfloat (content.width) / gfloat (viewport.width);
  const gfloat rh = gfloat (content.height) / gfloat (viewport.height);
  const gfloat max_ratio = rw >= rh ? rw : rh;
  view_helper_set_scale (self, self->scale * (1.0 / max_ratio));
}

/* Runs after every change of node, pan, scale, policy or allocation. */
void
update_autoscale (ViewHelper *self)
{
  const GeglRectangle viewport = self->widget_allocation;
  if (self->node == nullptr || viewport.width < 0 || viewport.height < 0)
    return;

  const GeglRectangle bbox = gegl_node_get_bounding_box (self->node);
  const GeglRectangle content = model_rect_to_view_rect (self, &bbox);
  if (content.width < 0 || content.height < 0)
    return;

  if (self->autoscale_policy == LOZELL_VIEW_AUTOSCALE_WIDGET)
    g_signal_emit (self, view_helper_signals[SIGNAL_SIZE_CHANGED], 0, &content);
  else if (self->autoscale_policy == LOZELL_VIEW_AUTOSCALE_CONTENT)
    fit_content (self, viewport, content);
}

void
computed_event (GeglNode *, GeglRectangle *rect, gpointer data)
{
  ViewHelper *self = VIEW_HELPER (data);
  update_autoscale (self);
  const GeglRectangle redraw = model_rect_to_view_rect (self, rect);
  trigger_redraw (self, &redraw);
}

/* GEGL 0.4 reports a change in what feeds a node (a link made or moved
   upstream) as an invalidation of an empty rectangle, with the node's
   bounding box already the new one: such a report stands for the node's
   whole extent. */
GeglRectangle
invalidated_area (GeglNode *node, const GeglRectangle *rect)
{
  if (rect->width > 0 && rect->height > 0)
    return *rect;
  return gegl_node_get_bounding_box (node);
}

void
invalidated_event (GeglNode *node, GeglRectangle *rect, gpointer data)
{
  trigger_processing (VIEW_HELPER (data), invalidated_area (node, rect));
}

/* One step of processing per idle call; the requests are served oldest
   first. */
gboolean
task_monitor (gpointer data)
{
  ViewHelper *self = VIEW_HELPER (data);
  if (self->processor == nullptr || self->node == nullptr)
    {
      self->monitor_id = 0;
      return G_SOURCE_REMOVE;
    }

  if (self->currently_processed_rect == nullptr)
    {
      if (g_queue_is_empty (self->processing_queue))
        {
          self->monitor_id = 0;
          return G_SOURCE_REMOVE;
        }
      self->currently_processed_rect
          = static_cast<GeglRectangle *> (g_queue_pop_tail (self->processing_queue));
      gegl_processor_set_rectangle (self->processor, self->currently_processed_rect);
    }

  /* The node's "computed" handlers run inside the work step and may drop
     the helper's last reference or replace its node: both stay alive
     until the step is over. */
  g_object_ref (self);
  GeglProcessor *processor = GEGL_PROCESSOR (g_object_ref (self->processor));
  const gboolean more = gegl_processor_work (processor, nullptr);
  g_object_unref (processor);
  if (!more)
    g_clear_pointer (&self->currently_processed_rect, g_free);
  g_object_unref (self);
  return G_SOURCE_CONTINUE;
}

void
disconnect_node (ViewHelper *self)
{
  if (self->computed_handler != 0)
    g_signal_handler_disconnect (self->node, self->computed_handler);
  if (self->invalidated_handler != 0)
    g_signal_handler_disconnect (self->node, self->invalidated_handler);
  self->computed_handler = 0;
  self->invalidated_handler = 0;
  g_clear_object (&self->node);
}

} // namespace

/* The node's handlers are dropped before GObject drops the connections
   that end with the helper. */
static void
view_helper_dispose (GObject *object)
{
  ViewHelper *self = VIEW_HELPER (object);

  if (self->monitor_id != 0)
    {
      g_source_remove (self->monitor_id);
      self->monitor_id = 0;
    }
  if (self->node != nullptr)
    disconnect_node (self);
  g_clear_object (&self->processor);

  G_OBJECT_CLASS (view_helper_parent_class)->dispose (object);
}

static void
view_helper_finalize (GObject *object)
{
  ViewHelper *self = VIEW_HELPER (object);
  g_queue_free_full (self->processing_queue, g_free);
  g_clear_pointer (&self->currently_processed_rect, g_free);
  G_OBJECT_CLASS (view_helper_parent_class)->finalize (object);
}

static void
view_helper_class_init (ViewHelperClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = view_helper_dispose;
  object_class->finalize = view_helper_finalize;

  const GSignalFlags flags = GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_ACTION);
  view_helper_signals[SIGNAL_REDRAW_NEEDED] = g_signal_new ("redraw-needed", G_TYPE_FROM_CLASS (klass), flags,
      0, nullptr, nullptr, g_cclosure_marshal_VOID__BOXED, G_TYPE_NONE, 1, GEGL_TYPE_RECTANGLE);
  view_helper_signals[SIGNAL_SIZE_CHANGED] = g_signal_new ("size-changed", G_TYPE_FROM_CLASS (klass), flags,
      0, nullptr, nullptr, g_cclosure_marshal_VOID__BOXED, G_TYPE_NONE, 1, GEGL_TYPE_RECTANGLE);
}

static void
view_helper_init (ViewHelper *self)
{
  self->node = nullptr;
  self->x = 0;
  self->y = 0;
  self->scale = 1.0;
  self->block = FALSE;
  self->autoscale_policy = LOZELL_VIEW_AUTOSCALE_CONTENT;
  self->monitor_id = 0;
  self->processor = nullptr;
  self->processing_queue = g_queue_new ();
  self->currently_processed_rect = nullptr;
  self->widget_allocation = GeglRectangle{ 0, 0, -1, -1 };
  self->computed_handler = 0;
  self->invalidated_handler = 0;
}

ViewHelper *
view_helper_new (void)
{
  return VIEW_HELPER (g_object_new (VIEW_TYPE_HELPER, nullptr));
}

void
trigger_processing (ViewHelper *self, GeglRectangle roi)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  if (self->node == nullptr)
    return;
  if (self->monitor_id == 0)
    self->monitor_id = g_idle_add_full (G_PRIORITY_LOW, task_monitor, self, nullptr);
  g_queue_push_head (self->processing_queue, gegl_rectangle_dup (&roi));
}

void
trigger_redraw (ViewHelper *self, const GeglRectangle *rect)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  GeglRectangle whole = { 0, 0, -1, -1 };
  GeglRectangle area = rect != nullptr ? *rect : whole;
  g_signal_emit (self, view_helper_signals[SIGNAL_REDRAW_NEEDED], 0, &area);
}

void
view_helper_set_node (ViewHelper *self, GeglNode *node)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  g_return_if_fail (node == nullptr || GEGL_IS_NODE (node));

  if (self->node == node)
    return;
  if (self->node != nullptr)
    disconnect_node (self);
  if (node == nullptr)
    return;

  self->node = GEGL_NODE (g_object_ref (node));
  self->computed_handler
      = g_signal_connect_object (node, "computed", G_CALLBACK (computed_event), self, GConnectFlags (0));
  self->invalidated_handler = g_signal_connect_object (
      node, "invalidated", G_CALLBACK (invalidated_event), self, GConnectFlags (0));

  g_clear_object (&self->processor);
  const GeglRectangle bbox = gegl_node_get_bounding_box (node);
  self->processor = gegl_node_new_processor (node, &bbox);

  update_autoscale (self);
  trigger_processing (self, bbox);
}

GeglNode *
view_helper_get_node (ViewHelper *self)
{
  g_return_val_if_fail (VIEW_IS_HELPER (self), nullptr);
  return self->node;
}

void
view_helper_set_x (ViewHelper *self, gfloat x)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  if (self->x == x)
    return;
  self->x = x;
  update_autoscale (self);
  trigger_redraw (self, nullptr);
}

gfloat
view_helper_get_x (ViewHelper *self)
{
  g_return_val_if_fail (VIEW_IS_HELPER (self), 0);
  return self->x;
}

void
view_helper_set_y (ViewHelper *self, gfloat y)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  if (self->y == y)
    return;
  self->y = y;
  update_autoscale (self);
  trigger_redraw (self, nullptr);
}

gfloat
view_helper_get_y (ViewHelper *self)
{
  g_return_val_if_fail (VIEW_IS_HELPER (self), 0);
  return self->y;
}

void
view_helper_set_scale (ViewHelper *self, gdouble scale)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  if (self->scale == scale)
    return;
  self->scale = scale;
  update_autoscale (self);
  trigger_redraw (self, nullptr);
}

gdouble
view_helper_get_scale (ViewHelper *self)
{
  g_return_val_if_fail (VIEW_IS_HELPER (self), 0);
  return self->scale;
}

void
view_helper_set_autoscale_policy (ViewHelper *self, LozellViewAutoscale autoscale)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  if (self->autoscale_policy == autoscale)
    return;
  self->autoscale_policy = autoscale;
  update_autoscale (self);
}

LozellViewAutoscale
view_helper_get_autoscale_policy (ViewHelper *self)
{
  g_return_val_if_fail (VIEW_IS_HELPER (self), LOZELL_VIEW_AUTOSCALE_DISABLED);
  return self->autoscale_policy;
}

void
view_helper_set_allocation (ViewHelper *self, const GeglRectangle *allocation)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  g_return_if_fail (allocation != nullptr);
  self->widget_allocation = *allocation;
  update_autoscale (self);
}

void
view_helper_get_transformation (ViewHelper *self, GeglMatrix3 *matrix)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  g_return_if_fail (matrix != nullptr);
  matrix->coeff[0][0] = self->scale;
  matrix->coeff[0][1] = 0.0;
  matrix->coeff[0][2] = -self->x;
  matrix->coeff[1][0] = 0.0;
  matrix->coeff[1][1] = self->scale;
  matrix->coeff[1][2] = -self->y;
  matrix->coeff[2][0] = 0.0;
  matrix->coeff[2][1] = 0.0;
  matrix->coeff[2][2] = 1.0;
}

static const cairo_user_data_key_t pixels_key = {};

void
view_helper_draw (ViewHelper *self, cairo_t *cr, const GeglRectangle *rect)
{
  g_return_if_fail (VIEW_IS_HELPER (self));
  g_return_if_fail (cr != nullptr);
  g_return_if_fail (rect != nullptr);
  if (self->node == nullptr || rect->width <= 0 || rect->height <= 0)
    return;

  const GeglRectangle roi = {
    gint (gfloat (rect->x) + self->x),
    gint (gfloat (rect->y) + self->y),
    rect->width,
    rect->height,
  };
  const int stride = cairo_format_stride_for_width (CAIRO_FORMAT_ARGB32, rect->width);
  /* Cleared, so that whatever the blit leaves unwritten paints as
     transparent. */
  guchar *pixels = static_cast<guchar *> (g_malloc0 (gsize (rect->height) * gsize (stride)));

  const GeglBlitFlags flags
      = self->block ? GEGL_BLIT_CACHE : GeglBlitFlags (GEGL_BLIT_CACHE | GEGL_BLIT_DIRTY);
  gegl_node_blit (
      self->node, self->scale, &roi, babl_format ("cairo-ARGB32"), pixels, GEGL_AUTO_ROWSTRIDE, flags);

  /* The pixels live as long as the surface: the context keeps the surface
     as its source after this call returns. */
  cairo_surface_t *surface
      = cairo_image_surface_create_for_data (pixels, CAIRO_FORMAT_ARGB32, rect->width, rect->height, stride);
  if (cairo_surface_set_user_data (surface, &pixels_key, pixels, g_free) != CAIRO_STATUS_SUCCESS)
    g_free (pixels);
  cairo_set_source_surface (cr, surface, rect->x, rect->y);
  cairo_paint (cr);
  cairo_surface_destroy (surface);
}

gboolean
view_helper_get_block (ViewHelper *self)
{
  return self->block;
}

void
view_helper_set_block (ViewHelper *self, gboolean block)
{
  self->block = block;
}
