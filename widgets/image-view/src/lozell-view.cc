/* The view widget: a drawing area over a view helper.  The helper renders
 * and keeps the geometry; the widget passes its allocation on, follows the
 * helper's redraw and size requests and paints between its own background
 * and overlay signals. */
#include <xequorin/lozell-view.h>
#include <xequorin/lozell-marshal.h>

#include "view-helper-private.h"

#include <cairo-gobject.h>

// Puts a GEGL node on screen by pairing a GTK widget with a ViewHelper created at init and dropped
// at finalize. Properties and setters both end in the helper, which holds the values, so nothing
// is cached here. The helper's signals come back as GTK redraw and size requests. Allocations flow
// the other way and may make the helper change the scale. On a draw, the clip rectangle is handed
// to the background signal, the blit and the overlay signal in turn.
struct _LozellView {
  GtkDrawingArea parent_instance;
  ViewHelper *helper;
};

// GObject reserves property id 0, so the usable ids start after PROP_0.
enum {
  PROP_0,
  PROP_NODE,
  PROP_X,
  PROP_Y,
  PROP_SCALE,
  PROP_BLOCK,
  PROP_AUTOSCALE_POLICY
};

enum {
  SIGNAL_DRAW_BACKGROUND,
  SIGNAL_DRAW_OVERLAY,
  N_SIGNALS
};

static guint lozell_view_signals[N_SIGNALS];

G_DEFINE_TYPE (LozellView, lozell_view, GTK_TYPE_DRAWING_AREA)

namespace {

// A NULL rectangle given to trigger_redraw arrives here as width and height -1 and redraws the
// whole widget. Other rectangles are already in view pixels and queue just their own area.
void
redraw_needed (ViewHelper *, GeglRectangle *rect, gpointer data)
{
  GtkWidget *widget = GTK_WIDGET (data);
  if (rect->width >= 0 && rect->height >= 0)
    gtk_widget_queue_draw_area (widget, rect->x, rect->y, rect->width, rect->height);
  else
    gtk_widget_queue_draw (widget);
}

// The rectangle is the node's extent after scaling: a 200x100 node at scale 0.5 requests 100x50.
// Its position is ignored.
void
size_changed (ViewHelper *, GeglRectangle *rect, gpointer data)
{
  gtk_widget_set_size_request (GTK_WIDGET (data), rect->width, rect->height);
}

// Under the content policy this may rescale at once: a 400x200 node at scale 1 in a 200x200
// allocation gives ratios 2 and 1, so the larger one sets the scale to 0.5.
void
size_allocate (GtkWidget *widget, GdkRectangle *allocation, gpointer)
{
  const GeglRectangle rect = { allocation->x, allocation->y, allocation->width, allocation->height };
  view_helper_set_allocation (LOZELL_VIEW (widget)->helper, &rect);
}

} // namespace

// With no node or an empty clip neither signal is emitted, so a background handler cannot decorate
// an empty view.
static gboolean
lozell_view_draw (GtkWidget *widget, cairo_t *cr)
{
  LozellView *self = LOZELL_VIEW (widget);
  if (view_helper_get_node (self->helper) == nullptr)
    return FALSE;

  GdkRectangle rect;
  if (!gdk_cairo_get_clip_rectangle (cr, &rect))
    return FALSE;

  // Each stage has its own save and restore, so a transform, clip or source set by a handler does
  // not leak into the next stage.
  cairo_save (cr);
  g_signal_emit (self, lozell_view_signals[SIGNAL_DRAW_BACKGROUND], 0, cr, &rect);
  cairo_restore (cr);

  // The helper leaves its image surface as the context's source; the restore puts the previous
  // source back before the overlay runs.
  cairo_save (cr);
  const GeglRectangle area = { rect.x, rect.y, rect.width, rect.height };
  view_helper_draw (self->helper, cr, &area);
  cairo_restore (cr);

  cairo_save (cr);
  g_signal_emit (self, lozell_view_signals[SIGNAL_DRAW_OVERLAY], 0, cr, &rect);
  cairo_restore (cr);

  // FALSE lets the draw emission go on to handlers connected to run after this one.
  return FALSE;
}

static void
lozell_view_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LozellView *self = LOZELL_VIEW (object);
  switch (prop_id)
    {
    case PROP_NODE:
      // The property accepts any GObject, so the type check is the helper's: a wrong type logs a
      // critical warning and the old node stays.
      view_helper_set_node (self->helper, static_cast<GeglNode *> (g_value_get_object (value)));
      break;
    case PROP_X:
      view_helper_set_x (self->helper, g_value_get_float (value));
      break;
    case PROP_Y:
      view_helper_set_y (self->helper, g_value_get_float (value));
      break;
    case PROP_SCALE:
      view_helper_set_scale (self->helper, g_value_get_double (value));
      break;
    case PROP_BLOCK:
      view_helper_set_block (self->helper, g_value_get_boolean (value));
      break;
    case PROP_AUTOSCALE_POLICY:
      view_helper_set_autoscale_policy (self->helper, LozellViewAutoscale (g_value_get_enum (value)));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      break;
    }
}

static void
lozell_view_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LozellView *self = LOZELL_VIEW (object);
  switch (prop_id)
    {
    case PROP_NODE:
      // The value takes its own reference, so a g_object_get caller must release the node, unlike
      // a caller of lozell_view_get_node.
      g_value_set_object (value, view_helper_get_node (self->helper));
      break;
    case PROP_X:
      g_value_set_float (value, view_helper_get_x (self->helper));
      break;
    case PROP_Y:
      g_value_set_float (value, view_helper_get_y (self->helper));
      break;
    case PROP_SCALE:
      g_value_set_double (value, view_helper_get_scale (self->helper));
      break;
    case PROP_BLOCK:
      g_value_set_boolean (value, view_helper_get_block (self->helper));
      break;
    case PROP_AUTOSCALE_POLICY:
      g_value_set_enum (value, view_helper_get_autoscale_policy (self->helper));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      break;
    }
}

static void
lozell_view_finalize (GObject *object)
{
  LozellView *self = LOZELL_VIEW (object);
  // The handlers hold a bare pointer to the view, and the helper can outlive it, for example while
  // an idle step holds a reference. Disconnecting first keeps later signals from reaching a freed
  // widget.
  g_signal_handlers_disconnect_by_data (self->helper, self);
  g_clear_object (&self->helper);
  G_OBJECT_CLASS (lozell_view_parent_class)->finalize (object);
}

static void
lozell_view_class_init (LozellViewClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  GtkWidgetClass *widget_class = GTK_WIDGET_CLASS (klass);

  object_class->set_property = lozell_view_set_property;
  object_class->get_property = lozell_view_get_property;
  object_class->finalize = lozell_view_finalize;
  widget_class->draw = lozell_view_draw;

  // Construct properties are set on every new view, right after init. Their defaults equal the
  // values from view_helper_init, so the helper's setters return early; a differing default would
  // override the helper's.
  const GParamFlags construct = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_NODE,
      g_param_spec_object ("node", "Node", "The node to render", G_TYPE_OBJECT, construct));
  g_object_class_install_property (object_class, PROP_X,
      g_param_spec_float ("x", "X", "X origin", -G_MAXFLOAT, G_MAXFLOAT, 0.0, construct));
  g_object_class_install_property (object_class, PROP_Y,
      g_param_spec_float ("y", "Y", "Y origin", -G_MAXFLOAT, G_MAXFLOAT, 0.0, construct));
  g_object_class_install_property (object_class, PROP_SCALE,
      g_param_spec_double ("scale", "Scale", "Zoom factor", 0.0, 100.0, 1.0, construct));
  g_object_class_install_property (object_class, PROP_BLOCK,
      g_param_spec_boolean ("block", "Blocking render", "Make sure all data requested to blit is generated.",
          FALSE, GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_AUTOSCALE_POLICY,
      g_param_spec_enum ("autoscale-policy", "Autoscale policy", "The autoscaling behavior used",
          LOZELL_TYPE_VIEW_AUTOSCALE, LOZELL_VIEW_AUTOSCALE_CONTENT, construct));

  // The argument types must stay in the order context, rectangle that the handlers expect. The
  // emission copies the boxed rectangle, so a handler that edits it changes neither the painted
  // area nor what the overlay gets.
  lozell_view_signals[SIGNAL_DRAW_BACKGROUND]
      = g_signal_new ("draw-background", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
          lozell_marshal_VOID__BOXED_BOXED, G_TYPE_NONE, 2, CAIRO_GOBJECT_TYPE_CONTEXT, GDK_TYPE_RECTANGLE);
  lozell_view_signals[SIGNAL_DRAW_OVERLAY]
      = g_signal_new ("draw-overlay", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
          lozell_marshal_VOID__BOXED_BOXED, G_TYPE_NONE, 2, CAIRO_GOBJECT_TYPE_CONTEXT, GDK_TYPE_RECTANGLE);
}

static void
lozell_view_init (LozellView *self)
{
  // The helper must exist before init returns, because the construct properties are forwarded to
  // it next.
  self->helper = view_helper_new ();
  g_signal_connect (self->helper, "redraw-needed", G_CALLBACK (redraw_needed), self);
  g_signal_connect (self->helper, "size-changed", G_CALLBACK (size_changed), self);
  g_signal_connect (self, "size-allocate", G_CALLBACK (size_allocate), nullptr);
}

LozellView *
lozell_view_new (void)
{
  return LOZELL_VIEW (g_object_new (LOZELL_TYPE_VIEW, nullptr));
}

LozellView *
lozell_view_new_for_node (GeglNode *node)
{
  g_return_val_if_fail (node == nullptr || GEGL_IS_NODE (node), nullptr);
  return LOZELL_VIEW (g_object_new (LOZELL_TYPE_VIEW, "node", node, nullptr));
}

LozellView *
lozell_view_new_for_buffer (GeglBuffer *buffer)
{
  g_return_val_if_fail (GEGL_IS_BUFFER (buffer), nullptr);
  GeglNode *node = gegl_node_new ();
  // The node is configured before the view is made, because view_helper_set_node reads its
  // bounding box for the processor and the first processing request.
  gegl_node_set (node, "operation", "gegl:buffer-source", "buffer", buffer, nullptr);
  LozellView *view = lozell_view_new_for_node (node);
  /* The view keeps the node. */
  g_object_unref (node);
  return view;
}

void
lozell_view_set_node (LozellView *self, GeglNode *node)
{
  g_return_if_fail (LOZELL_IS_VIEW (self));
  view_helper_set_node (self->helper, node);
}

GeglNode *
lozell_view_get_node (LozellView *self)
{
  g_return_val_if_fail (LOZELL_IS_VIEW (self), nullptr);
  return view_helper_get_node (self->helper);
}

void
lozell_view_set_x (LozellView *self, gfloat x)
{
  g_return_if_fail (LOZELL_IS_VIEW (self));
  view_helper_set_x (self->helper, x);
}

gfloat
lozell_view_get_x (LozellView *self)
{
  g_return_val_if_fail (LOZELL_IS_VIEW (self), 0);
  return view_helper_get_x (self->helper);
}

void
lozell_view_set_y (LozellView *self, gfloat y)
{
  g_return_if_fail (LOZELL_IS_VIEW (self));
  view_helper_set_y (self->helper, y);
}

gfloat
lozell_view_get_y (LozellView *self)
{
  g_return_val_if_fail (LOZELL_IS_VIEW (self), 0);
  return view_helper_get_y (self->helper);
}

// Under the content policy, with a node and a nonempty allocation, the fit replaces the given
// value: 3 for a 400x200 node in 200x200 gives a ratio of 6 and ends at 0.5.
void
lozell_view_set_scale (LozellView *self, gfloat scale)
{
  g_return_if_fail (LOZELL_IS_VIEW (self));
  view_helper_set_scale (self->helper, scale);
}

// Narrowed to float; the "scale" property returns the helper's full double.
gfloat
lozell_view_get_scale (LozellView *self)
{
  g_return_val_if_fail (LOZELL_IS_VIEW (self), 0);
  return gfloat (view_helper_get_scale (self->helper));
}

// A changed policy takes effect at once if there is a node and an allocation: the widget policy
// requests a size, the content policy refits the scale.
void
lozell_view_set_autoscale_policy (LozellView *self, LozellViewAutoscale autoscale)
{
  g_return_if_fail (LOZELL_IS_VIEW (self));
  view_helper_set_autoscale_policy (self->helper, autoscale);
}

LozellViewAutoscale
lozell_view_get_autoscale_policy (LozellView *self)
{
  g_return_val_if_fail (LOZELL_IS_VIEW (self), LOZELL_VIEW_AUTOSCALE_DISABLED);
  return view_helper_get_autoscale_policy (self->helper);
}

// The pan is subtracted after scaling: with scale 2 and x 50, model x 100 lands at view x 150. A
// NULL matrix is rejected by the helper.
void
lozell_view_get_transformation (LozellView *self, GeglMatrix3 *matrix)
{
  g_return_if_fail (LOZELL_IS_VIEW (self));
  view_helper_get_transformation (self->helper, matrix);
}
