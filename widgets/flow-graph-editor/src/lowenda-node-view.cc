/* The node editor widget: draws nodes and links and turns pointer gestures
 * into moves, resizes, deletions and the model's link operations. */
#include <xequint/lowenda-node-view.h>

#include <math.h>

// Per-instance state of the view. A press fills drag_node, resize_node or drag_dock, motion acts
// on whichever is set, and stop_gesture empties them on release. The node and dock pointers own a
// reference, so the old value has to be released before a slot is overwritten, as replace_dock and
// g_clear_object do.
struct _LowendaNodeViewPrivate {
  // The list owns one reference per entry. Its order is also the stacking order: drawing runs from
  // the tail and hit tests from the head, so the node painted last is the one the pointer finds
  // first.
  GList *nodes; /* newest first */
  LowendaNode *drag_node;
  // Once TRUE it stays so until stop_gesture, so a drag that comes back near its starting point
  // keeps following the pointer.
  gboolean threshold_passed;
  gdouble drag_start_x, drag_start_y;
  // Pointer position inside the node at the press: a press at (130, 90) on a node at (100, 70)
  // stores (30, 20). Motion subtracts it so that the node does not jump its corner to the pointer.
  gint drag_offset_x, drag_offset_y;
  // Armed by a press on a close button and disarmed when the pointer moves over a node but off its
  // button. The release deletes a node only while this is set.
  gboolean close_pressed;
  LowendaNode *resize_node;
  gint resize_start_width, resize_start_height;
  // The hovered dock carries the "highlight" property, the dragged and the drop dock carry
  // "active". Change these slots through replace_dock, which keeps pointer and property in step.
  LopryxDock *hovered_dock;
  LopryxDock *drag_dock;
  LopryxDock *drop_dock;
  // Not a true rectangle: x and y are the fixed end of the loose link, width and height the signed
  // way to the pointer. From (300, 200) to a pointer at (250, 180) it holds -50 and -20. NULL
  // means that no loose link is drawn.
  GdkRectangle *temp_connector;
  gboolean show_types;
  gboolean editable;
  // Created on first use, because it needs the widget's display, then kept until dispose.
  GdkCursor *resize_cursor;
};

// GObject reserves property id 0, so the real ids start at 1.
enum {
  PROP_0,
  PROP_SHOW_TYPES,
  PROP_EDITABLE
};

enum {
  COLOR_CALCULATION,
  N_SIGNALS
};
static guint view_signals[N_SIGNALS];

G_DEFINE_TYPE_WITH_PRIVATE (LowendaNodeView, lowenda_node_view, GTK_TYPE_CONTAINER)

/* Helpers over the nodes. */

static gint
border_of (LowendaNode *node)
{
  return (gint) gtk_container_get_border_width (GTK_CONTAINER (node));
}

// Searches by model node and returns a new reference that the caller must drop, or NULL if the
// view does not show the node. The search starts at the newest widget.
static LowendaNode *
get_node_from_lopryx_node (LowendaNodeView *self, LopryxNode *gn)
{
  g_return_val_if_fail (gn != NULL, NULL);
  for (GList *l = self->priv->nodes; l != NULL; l = l->next)
    if (lowenda_node_get_gnode (LOWENDA_NODE (l->data)) == gn)
      return LOWENDA_NODE (g_object_ref (l->data));
  return NULL;
}

// Returns a new reference to the topmost node under the point, or NULL over empty ground. Both
// edges count as inside: a node at x 100 with width 50 is hit from 100 up to and including 150.
static LowendaNode *
get_node_on_position (LowendaNodeView *self, gdouble x, gdouble y)
{
  for (GList *l = self->priv->nodes; l != NULL; l = l->next)
    {
      GtkAllocation a;
      gtk_widget_get_allocation (GTK_WIDGET (l->data), &a);
      if (x >= a.x && y >= a.y && x <= a.x + a.width && y <= a.y + a.height)
        return LOWENDA_NODE (g_object_ref (l->data));
    }
  return NULL;
}

/* The position of @dock on the node widget @node, from its renderer. */
static gboolean
dock_position_on (LowendaNode *node, LopryxDock *dock, gint *x, gint *y)
{
  GtkAllocation a;
  gtk_widget_get_allocation (GTK_WIDGET (node), &a);
  return lowenda_node_renderer_get_dock_position (lowenda_node_get_node_renderer (node), dock,
      lowenda_node_get_dock_renderers (node), border_of (node), &a, x, y);
}

/* The position of @dock on the node widget of its model node, if this view
 * shows that node. */
static gboolean
dock_position (LowendaNodeView *self, LopryxDock *dock, gint *x, gint *y)
{
  // The lookup fails for a dock without a model node and for a node that this view does not show.
  // In both cases x and y stay untouched, so callers preset them and test the result.
  LopryxNode *gn = lopryx_dock_get_node (dock);
  LowendaNode *node = gn != NULL ? get_node_from_lopryx_node (self, gn) : NULL;
  if (node == NULL)
    return FALSE;
  gboolean found = dock_position_on (node, dock, x, y);
  g_object_unref (node);
  return found;
}

// Moves a slot to another dock, or empties it when dock is NULL. The old dock loses its property
// and its reference first; the new one then gains both. The slot's own reference is independent of
// the one the caller holds.
static void
replace_dock (LopryxDock **slot, LopryxDock *dock, const char *flag)
{
  if (*slot)
    {
      g_object_set (*slot, flag, FALSE, NULL);
      g_object_unref (*slot);
    }
  *slot = dock ? LOPRYX_DOCK (g_object_ref (dock)) : NULL;
  if (dock)
    g_object_set (dock, flag, TRUE, NULL);
}

static void
set_hovered_dock (LowendaNodeView *self, LopryxDock *dock)
{
  // The redraw is needed because the property on the dock changes how the renderer may paint it,
  // and the view does the painting for its nodes.
  replace_dock (&self->priv->hovered_dock, dock, "highlight");
  gtk_widget_queue_draw (GTK_WIDGET (self));
}

static void
set_drop_dock (LowendaNodeView *self, LopryxDock *dock)
{
  replace_dock (&self->priv->drop_dock, dock, "active");
  gtk_widget_queue_draw (GTK_WIDGET (self));
}

// Decides whether a drag that began at one dock may end at another. Types must match, the model
// must report no recursion for the link that would result, and the pair must be source and sink of
// different nodes, or two different sinks. Motion asks this before it sets a hovered or drop dock
// during a drag, so act_on_drop receives pairs that passed here.
static gboolean
is_suitable_target (LopryxDock *from, LopryxDock *to)
{
  if (!lopryx_dock_has_same_type (from, to))
    return FALSE;
  LopryxNode *from_node = lopryx_dock_get_node (from);
  LopryxNode *to_node = lopryx_dock_get_node (to);
  // The node that owns the sink is the forward start and the node that owns the source is the
  // backward start. The next block is the same test with the roles of the two docks swapped, so
  // the result does not depend on the end where the drag began.
  if (LOPRYX_IS_SOURCE (to) && LOPRYX_IS_SINK (from))
    {
      if (lopryx_node_is_recursive_forward (from_node, to_node, FALSE)
          || lopryx_node_is_recursive_backward (to_node, from_node, FALSE))
        return FALSE;
    }
  if (LOPRYX_IS_SINK (to) && LOPRYX_IS_SOURCE (from))
    {
      if (lopryx_node_is_recursive_forward (to_node, from_node, FALSE)
          || lopryx_node_is_recursive_backward (from_node, to_node, FALSE))
        return FALSE;
    }
  // Dragging from a sink to another sink moves an existing link. The dock under the drag is then
  // not an end of the new link, so the recursion test uses the node of the source behind it. A
  // sink without a source has no link to move and is refused.
  if (LOPRYX_IS_SINK (to) && LOPRYX_IS_SINK (from))
    {
      LopryxSource *source = lopryx_sink_get_source (LOPRYX_SINK (from));
      if (source == NULL)
        return FALSE;
      LopryxNode *s = lopryx_dock_get_node (LOPRYX_DOCK (source));
      if (lopryx_node_is_recursive_forward (to_node, s, FALSE)
          || lopryx_node_is_recursive_backward (s, to_node, FALSE))
        return FALSE;
    }
  // A sink may go to another sink or to a source on a different node. Dropping it on itself is no
  // target, and neither is a source of its own node. From a source the remaining choice is a sink
  // on another node.
  if (LOPRYX_IS_SINK (from))
    return (LOPRYX_IS_SINK (to) && to != from)
           || (LOPRYX_IS_SOURCE (to) && !lopryx_node_has_dock (to_node, from));
  if (LOPRYX_IS_SOURCE (from))
    return LOPRYX_IS_SINK (to) && !lopryx_node_has_dock (to_node, from);
  return FALSE;
}

/* Reads "rrggbb" in lower-case hexadecimal; a missing or unknown digit
 * counts as 0, and reading stops at the end of the string. */
static void
hex2col (const gchar *hex, gdouble rgb[3])
{
  // Zeroed before the NULL check, so a handler that returns no colour still leaves black in rgb
  // instead of uninitialised numbers.
  rgb[0] = rgb[1] = rgb[2] = 0.0;
  g_return_if_fail (hex != NULL);
  static const char digits[] = "0123456789abcdef";
  gint value[6] = { 0, 0, 0, 0, 0, 0 };
  // The test for the terminator also matters to strchr, which would find '\0' at the end of digits
  // and yield 16, a value outside the range of a digit.
  for (int i = 0; i < 6 && hex[i] != '\0'; i++)
    {
      const char *at = strchr (digits, hex[i]);
      value[i] = at != NULL ? (gint) (at - digits) : 0;
    }
  // Two digits make one channel from 0.0 to 1.0. For "ff8000" red is (16 * 15 + 15) / 255 = 1.0,
  // green is 128 / 255, about 0.5, and blue is 0.
  for (int c = 0; c < 3; c++)
    rgb[c] = (16 * value[2 * c] + value[2 * c + 1]) / 255.0;
}

// Class handler of "color-calculation", which answers black for any value. The string is allocated
// because draw_links_of frees whatever the emission returns.
static gchar *
lowenda_node_view_real_color_calculation (LowendaNodeView *, GValue *v)
{
  g_return_val_if_fail (v != NULL, NULL);
  return g_strdup ("000000");
}

/* Drawing. */

static void
curve (cairo_t *cr, gdouble x, gdouble y, gdouble w, gdouble h)
{
  // The control points lie at the far x on the starting height and at the near x on the final
  // height, so the line leaves and arrives horizontally. From (100, 50) with w 200 and h 80 they
  // are (300, 50) and (100, 130), and the curve ends at (300, 130). Negative w or h work the same
  // way.
  cairo_move_to (cr, x, y);
  cairo_rel_curve_to (cr, w, 0, 0, h, w, h);
  cairo_stroke (cr);
}

// Walks from the sources of one node to their sinks. A link is met from its source end alone, so
// calling this once per node does not draw it a second time from the sink's side.
static void
draw_links_of (LowendaNodeView *self, LowendaNode *node, cairo_t *cr)
{
  LowendaNodeViewPrivate *priv = self->priv;
  for (GList *s = lopryx_node_get_sources (lowenda_node_get_gnode (node)); s != NULL; s = s->next)
    {
      LopryxDock *source = LOPRYX_DOCK (s->data);
      gint x1 = 0, y1 = 0;
      if (!dock_position_on (node, source, &x1, &y1))
        {
          g_warning ("No dock on position. Ommiting connector");
          continue;
        }
      for (GList *k = lopryx_source_get_sinks (LOPRYX_SOURCE (source)); k != NULL; k = k->next)
        {
          LopryxDock *sink = LOPRYX_DOCK (k->data);
          // While a linked sink is being dragged, its stored link stays in the model until the
          // release. Skipping it here lets the temporary connector stand in for it on screen.
          if (sink == priv->drag_dock)
            continue;
          gint x2 = 0, y2 = 0;
          if (!dock_position (self, sink, &x2, &y2))
            {
              g_warning ("No dock on position. Ommiting connector");
              continue;
            }
          cairo_save (cr);
          // A source without a valid value keeps the colour that the context already has. The save
          // and restore around the link stop a computed colour from leaking into the next one.
          if (lopryx_dock_get_valid (source) && lopryx_dock_get_val (source) != NULL)
            {
              GValue *val = lopryx_dock_get_val (source);
              // Handlers get a copy, so they cannot alter the value held by the source. The copy
              // must be unset after the emission to release what it holds, such as a string.
              GValue copy = G_VALUE_INIT;
              g_value_init (&copy, G_VALUE_TYPE (val));
              g_value_copy (val, &copy);
              gchar *color = NULL;
              g_signal_emit (self, view_signals[COLOR_CALCULATION], 0, &copy, &color);
              g_value_unset (&copy);
              gdouble rgb[3];
              hex2col (color, rgb);
              g_free (color);
              cairo_set_source_rgba (cr, rgb[0], rgb[1], rgb[2], 1.0);
            }
          curve (cr, x1, y1, x2 - x1, y2 - y1);
          cairo_restore (cr);
        }
    }
}

// Paints in layers: background, nodes, links, then the loose connector on top. The view has its
// own window, so the allocations of its nodes, the pointer coordinates and this context share one
// origin and need no conversion.
static gboolean
lowenda_node_view_on_draw (GtkWidget *widget, cairo_t *cr, gpointer)
{
  LowendaNodeView *self = LOWENDA_NODE_VIEW (widget);
  LowendaNodeViewPrivate *priv = self->priv;
  gtk_render_background (gtk_widget_get_style_context (widget), cr, 0, 0,
      gtk_widget_get_allocated_width (widget), gtk_widget_get_allocated_height (widget));

  // From the oldest to the newest node, so that newer ones cover older ones, in line with the hit
  // test.
  for (GList *l = g_list_last (priv->nodes); l != NULL; l = l->prev)
    {
      LowendaNode *node = LOWENDA_NODE (l->data);
      GtkAllocation a;
      gtk_widget_get_allocation (GTK_WIDGET (node), &a);
      // The context is valid just for this draw call, so it is handed to the node for the time of
      // its drawing and taken back right after.
      lowenda_node_set_current_cairo_ctx (node, cr);
      lowenda_node_renderer_draw_node (lowenda_node_get_node_renderer (node), cr,
          gtk_widget_get_style_context (GTK_WIDGET (node)), &a, lowenda_node_get_dock_renderers (node),
          lowenda_node_get_childlist (node), border_of (node), priv->editable);
      lowenda_node_set_current_cairo_ctx (node, NULL);
    }

  // A second pass, because links drawn together with their node would be covered by nodes painted
  // later.
  for (GList *l = priv->nodes; l != NULL; l = l->next)
    draw_links_of (self, LOWENDA_NODE (l->data), cr);

  if (priv->temp_connector)
    {
      GdkRectangle *c = priv->temp_connector;
      curve (cr, c->x, c->y, c->width, c->height);
    }
  return TRUE;
}

/* Gestures. */

static void
set_default_cursor (LowendaNodeView *self)
{
  // A NULL cursor makes the window use its parent's cursor again. Before realization there is no
  // window to set it on.
  GdkWindow *window = gtk_widget_get_window (GTK_WIDGET (self));
  if (window && gtk_widget_get_realized (GTK_WIDGET (self)))
    gdk_window_set_cursor (window, NULL);
}

static void
set_resize_cursor (LowendaNodeView *self)
{
  GtkWidget *widget = GTK_WIDGET (self);
  if (!gtk_widget_get_realized (widget))
    return;
  if (self->priv->resize_cursor == NULL)
    self->priv->resize_cursor
        = gdk_cursor_new_for_display (gtk_widget_get_display (widget), GDK_BOTTOM_RIGHT_CORNER);
  gdk_window_set_cursor (gtk_widget_get_window (widget), self->priv->resize_cursor);
}

// Returns the gesture state to idle, releases what the gesture held and asks for a redraw. The
// release handler calls it after acting on the drop, since it drops the docks which that step
// needs.
static void
stop_gesture (LowendaNodeView *self)
{
  LowendaNodeViewPrivate *priv = self->priv;
  priv->drag_start_x = priv->drag_start_y = 0;
  priv->drag_offset_x = priv->drag_offset_y = 0;
  g_clear_object (&priv->drag_node);
  replace_dock (&priv->drag_dock, NULL, "active");
  replace_dock (&priv->drop_dock, NULL, "active");
  g_clear_pointer (&priv->temp_connector, g_free);
  priv->threshold_passed = FALSE;
  g_clear_object (&priv->resize_node);
  set_default_cursor (self);
  gtk_widget_queue_draw (GTK_WIDGET (self));
}

// Chooses the gesture by what lies under the pointer: a dock wins over the resize handle, and the
// rest of the node starts a move. Extra events of double and triple clicks are ignored so that
// they do not restart a gesture.
static gboolean
lowenda_node_view_on_button_press (GtkWidget *widget, GdkEventButton *event, gpointer)
{
  LowendaNodeView *self = LOWENDA_NODE_VIEW (widget);
  LowendaNodeViewPrivate *priv = self->priv;
  if (event->type == GDK_2BUTTON_PRESS || event->type == GDK_3BUTTON_PRESS || !priv->editable)
    return FALSE;
  LowendaNode *node = get_node_on_position (self, event->x, event->y);
  if (node == NULL)
    return FALSE;
  GdkPoint p = { (gint) event->x, (gint) event->y };
  GtkAllocation a;
  gtk_widget_get_allocation (GTK_WIDGET (node), &a);
  LowendaNodeRenderer *renderer = lowenda_node_get_node_renderer (node);
  gint border = border_of (node);
  gboolean handled = FALSE;

  // This just arms the close button; the release has to land on one too. The handler carries on,
  // so a move may begin as well, and removing the node later clears it.
  if (lowenda_node_renderer_is_on_closebutton (renderer, &p, &a, border))
    priv->close_pressed = TRUE;

  LopryxDock *dock = lowenda_node_renderer_get_dock_on_position (
      renderer, &p, lowenda_node_get_dock_renderers (node), border, &a);
  if (dock != NULL)
    {
      // The slot takes its own reference, so the one returned by the renderer can be dropped at
      // the end of this block.
      replace_dock (&priv->drag_dock, dock, "active");
      gint x = 0, y = 0;
      gboolean found;
      // Dragging a linked sink picks up the existing link: the loose line starts at the source at
      // the far end and runs to the pointer. With the source at (40, 60) and a press at (200, 90)
      // the connector holds 40, 60, 160, 30. Any other dock starts a new line at itself with zero
      // length.
      if (LOPRYX_IS_SINK (dock) && lopryx_dock_is_linked (dock))
        {
          LopryxSource *source = lopryx_sink_get_source (LOPRYX_SINK (dock));
          found = source != NULL && dock_position (self, LOPRYX_DOCK (source), &x, &y);
          if (found)
            {
              g_free (priv->temp_connector);
              priv->temp_connector = g_new0 (GdkRectangle, 1);
              *priv->temp_connector = (GdkRectangle){ x, y, p.x - x, p.y - y };
            }
        }
      else
        {
          found = dock_position_on (node, dock, &x, &y);
          if (found)
            {
              g_free (priv->temp_connector);
              priv->temp_connector = g_new0 (GdkRectangle, 1);
              *priv->temp_connector = (GdkRectangle){ x, y, 0, 0 };
            }
        }
      // Without a known starting point there is nothing to draw the loose line from, so the drag
      // is given up and the dock loses its "active" mark.
      if (found)
        {
          gtk_widget_queue_draw (widget);
          handled = TRUE;
        }
      else
        {
          g_warning ("No dock on position. Aborting drag");
          replace_dock (&priv->drag_dock, NULL, "active");
        }
      g_object_unref (dock);
      g_object_unref (node);
      return handled;
    }

  if (lowenda_node_renderer_is_on_resize_handle (renderer, &p, &a, border) && priv->resize_node == NULL)
    {
      priv->resize_node = LOWENDA_NODE (g_object_ref (node));
      priv->resize_start_width = a.width;
      priv->resize_start_height = a.height;
    }
  else if (priv->resize_node != NULL || priv->drag_node != NULL)
    {
      // A gesture is already running, for example when a second button goes down. Returning here
      // keeps its starting point and offsets intact.
      g_object_unref (node);
      return FALSE;
    }
  else
    priv->drag_node = LOWENDA_NODE (g_object_ref (node));
  priv->drag_start_x = event->x;
  priv->drag_start_y = event->y;
  priv->drag_offset_x = p.x - a.x;
  priv->drag_offset_y = p.y - a.y;
  g_object_unref (node);
  return FALSE;
}

// Does two jobs: it updates hover, cursor and the close button from what lies under the pointer,
// then advances the running gesture. The gesture part uses the stored node or dock and not the one
// under the pointer, so a fast drag that outruns its node goes on.
static gboolean
lowenda_node_view_on_motion (GtkWidget *widget, GdkEventMotion *event, gpointer)
{
  LowendaNodeView *self = LOWENDA_NODE_VIEW (widget);
  LowendaNodeViewPrivate *priv = self->priv;
  if (!priv->editable)
    return FALSE;
  LowendaNode *node = get_node_on_position (self, event->x, event->y);
  GdkPoint p = { (gint) event->x, (gint) event->y };
  LopryxDock *dock = NULL;
  if (node != NULL)
    {
      GtkAllocation a;
      gtk_widget_get_allocation (GTK_WIDGET (node), &a);
      LowendaNodeRenderer *renderer = lowenda_node_get_node_renderer (node);
      gint border = border_of (node);
      if (!lowenda_node_renderer_is_on_closebutton (renderer, &p, &a, border))
        priv->close_pressed = FALSE;
      if (lowenda_node_renderer_is_on_resize_handle (renderer, &p, &a, border))
        set_resize_cursor (self);
      else if (priv->resize_node == NULL)
        set_default_cursor (self);
      dock = lowenda_node_renderer_get_dock_on_position (
          renderer, &p, lowenda_node_get_dock_renderers (node), border, &a);
      // Without a drag any dock may light up, and the comparison saves a redraw while the pointer
      // stays on the same one. During a dock drag only a dock that could take the drop is
      // highlighted.
      if (priv->drag_dock == NULL)
        {
          if (dock != priv->hovered_dock)
            set_hovered_dock (self, dock);
        }
      else if (dock != NULL && dock != priv->hovered_dock && is_suitable_target (priv->drag_dock, dock))
        set_hovered_dock (self, dock);
    }
  else
    {
      set_hovered_dock (self, NULL);
      gtk_widget_queue_draw (widget);
      if (priv->resize_node == NULL)
        set_default_cursor (self);
    }

  // For a move or resize pressed at (120, 80), a pointer at (123, 80) is still a click and (124,
  // 80) begins the drag.
  if ((priv->drag_node || priv->drag_dock || priv->resize_node)
      && (fabs (event->x - priv->drag_start_x) > 3 || fabs (event->y - priv->drag_start_y) > 3))
    priv->threshold_passed = TRUE;

  if (priv->threshold_passed)
    {
      if (priv->drag_node)
        {
          GtkAllocation a;
          gtk_widget_get_allocation (GTK_WIDGET (priv->drag_node), &a);
          // With an offset of (30, 20) a pointer at (150, 95) puts the node at (120, 75). The
          // lower bound 0 keeps the node from being dragged past the left or top edge of the view.
          a.x = MAX (0, p.x - priv->drag_offset_x);
          a.y = MAX (0, p.y - priv->drag_offset_y);
          lowenda_node_size_allocate (priv->drag_node, &a);
        }
      if (priv->drag_dock)
        {
          if (priv->temp_connector)
            {
              priv->temp_connector->width = p.x - priv->temp_connector->x;
              priv->temp_connector->height = p.y - priv->temp_connector->y;
            }
          // Ground without a dock clears the target, so a release there counts as a drop on
          // nothing. A dock that fails the test does not become a target.
          if (dock == NULL)
            set_drop_dock (self, NULL);
          else if (is_suitable_target (priv->drag_dock, dock))
            set_drop_dock (self, dock);
        }
      if (priv->resize_node)
        {
          GtkAllocation a;
          gtk_widget_get_allocation (GTK_WIDGET (priv->resize_node), &a);
          // The size grows by the way the pointer has moved since the press: a start width of 200,
          // a press at x 300 and a pointer at 320 give 220.
          a.width = p.x + priv->resize_start_width - (gint) priv->drag_start_x;
          a.height = p.y + priv->resize_start_height - (gint) priv->drag_start_y;
          lowenda_node_size_allocate (priv->resize_node, &a);
        }
      // Fits the view to its nodes after the step above. The size request tells the parent, such
      // as a scrolled window, how much room is needed, and the allocation below applies the size
      // at once, keeping the view's position.
      gint w = 0, h = 0;
      lowenda_node_view_get_preferred_width (self, &w, NULL);
      lowenda_node_view_get_preferred_height (self, &h, NULL);
      gtk_widget_set_size_request (widget, w, h);
      /* Measuring first settles the pending resize that the request queued. */
      gint ignored;
      gtk_widget_get_preferred_width (widget, &ignored, NULL);
      gtk_widget_get_preferred_height (widget, &ignored, NULL);
      GtkAllocation va;
      gtk_widget_get_allocation (widget, &va);
      va.width = w;
      va.height = h;
      gtk_widget_size_allocate (widget, &va);
      gtk_widget_queue_draw (widget);
    }

  // The renderer's dock and the node lookup both returned references, which are dropped here now
  // that the slots hold their own.
  if (dock)
    g_object_unref (dock);
  if (node)
    g_object_unref (node);
  return FALSE;
}

// Turns a finished drag into model operations. A NULL target means that no suitable dock was
// reached: a linked sink then loses its link, and a drag from a source does nothing. Errors are
// logged as warnings and the gesture still ends normally.
static void
act_on_drop (LopryxDock *from, LopryxDock *to)
{
  GError *error = NULL;
  // Linking takes the source first and the sink second, so the arguments swap when the drag began
  // at the sink.
  if (LOPRYX_IS_SOURCE (from) && to != NULL && LOPRYX_IS_SINK (to))
    lopryx_dock_link (from, to, &error);
  else if (LOPRYX_IS_SINK (from) && to != NULL && LOPRYX_IS_SOURCE (to))
    lopryx_dock_link (to, from, &error);
  else if (LOPRYX_IS_SINK (from) && lopryx_dock_is_linked (from) && to != NULL && LOPRYX_IS_SINK (to))
    {
      // The source is fetched and referenced before unlinking, because afterwards the sink no
      // longer leads to it. If unlinking fails, linking is not tried, which also keeps a GError
      // that is already set from being passed on to a second call.
      LopryxDock *source = LOPRYX_DOCK (g_object_ref (lopryx_sink_get_source (LOPRYX_SINK (from))));
      if (lopryx_dock_unlink (source, from, &error))
        lopryx_dock_link (source, to, &error);
      g_object_unref (source);
    }
  else if (LOPRYX_IS_SINK (from) && lopryx_dock_is_linked (from) && to == NULL)
    lopryx_dock_unlink (LOPRYX_DOCK (lopryx_sink_get_source (LOPRYX_SINK (from))), from, &error);
  if (error)
    {
      g_warning ("%s", error->message);
      g_clear_error (&error);
    }
}

// Ends the gesture begun by the press. An armed close button comes first: if the pointer is still
// on one, the node goes and no drop is performed. Otherwise a dragged dock is handed to
// act_on_drop, and in either case stop_gesture clears the state.
static gboolean
lowenda_node_view_on_button_release (GtkWidget *widget, GdkEventButton *event, gpointer)
{
  LowendaNodeView *self = LOWENDA_NODE_VIEW (widget);
  LowendaNodeViewPrivate *priv = self->priv;
  if (!priv->editable)
    return FALSE;
  LowendaNode *node = get_node_on_position (self, event->x, event->y);
  GdkPoint p = { (gint) event->x, (gint) event->y };
  if (priv->close_pressed && node != NULL)
    {
      GtkAllocation a;
      gtk_widget_get_allocation (GTK_WIDGET (node), &a);
      if (lowenda_node_renderer_is_on_closebutton (
              lowenda_node_get_node_renderer (node), &p, &a, border_of (node)))
        {
          lowenda_node_view_remove_node (self, lowenda_node_get_gnode (node));
          priv->close_pressed = FALSE;
          stop_gesture (self);
          g_object_unref (node);
          return TRUE;
        }
    }
  if (priv->drag_dock)
    {
      // Own references keep both docks alive until the model operation returns, even if something
      // it triggers empties the slots.
      LopryxDock *from = LOPRYX_DOCK (g_object_ref (priv->drag_dock));
      LopryxDock *to = priv->drop_dock ? LOPRYX_DOCK (g_object_ref (priv->drop_dock)) : NULL;
      act_on_drop (from, to);
      g_object_unref (from);
      if (to)
        g_object_unref (to);
    }
  stop_gesture (self);
  if (node)
    g_object_unref (node);
  return FALSE;
}

// Connected to "notify::show-types", hence the parameter list. Setting the property therefore
// renders the nodes again without the setter calling this itself.
static void
lowenda_node_view_render_all (LowendaNodeView *self, GParamSpec *, gpointer)
{
  for (GList *l = self->priv->nodes; l != NULL; l = l->next)
    lowenda_node_render_all (LOWENDA_NODE (l->data));
  gtk_widget_queue_draw (GTK_WIDGET (self));
}

/* Nodes. */

static void
add_common (LowendaNodeView *self, LowendaNode *node)
{
  // A new widget starts with a floating reference. Sinking it here makes it the list's own, and
  // gtk_widget_set_parent below then adds a second one for the parent; detach_node gives back
  // both.
  if (g_list_find (self->priv->nodes, node) == NULL)
    {
      self->priv->nodes = g_list_prepend (self->priv->nodes, g_object_ref_sink (node));
      lowenda_node_set_node_view (node, self);
    }
  gtk_widget_queue_draw (GTK_WIDGET (self));
  if (gtk_widget_get_parent (GTK_WIDGET (node)) == NULL)
    gtk_widget_set_parent (GTK_WIDGET (node), GTK_WIDGET (self));
}

void
lowenda_node_view_add_node (LowendaNodeView *self, LopryxNode *gn)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (gn != NULL);
  add_common (self, lowenda_node_new (gn));
}

void
lowenda_node_view_add_with_child (LowendaNodeView *self, LopryxNode *gn, GtkWidget *child)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (gn != NULL);
  g_return_if_fail (child != NULL);
  add_common (self, lowenda_node_new_with_child (gn, child));
}

/* Takes the node widget out of the view: it loses its view and its parent. */
static void
detach_node (LowendaNodeView *self, LowendaNode *node)
{
  self->priv->nodes = g_list_remove (self->priv->nodes, node);
  lowenda_node_set_node_view (node, NULL);
  if (gtk_widget_get_parent (GTK_WIDGET (node)) == GTK_WIDGET (self))
    gtk_widget_unparent (GTK_WIDGET (node));
  g_object_unref (node);
}

// Deletes a node from the editor. Its links are cut in the model first, and that happens even if
// this view has no widget for it.
void
lowenda_node_view_remove_node (LowendaNodeView *self, LopryxNode *n)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (n != NULL);
  lopryx_node_unlink_all (n);
  LowendaNode *node = get_node_from_lopryx_node (self, n);
  if (node == NULL)
    return;
  // A gesture on the removed node must end here, or the next motion would resize or move a
  // destroyed widget.
  if (self->priv->drag_node == node)
    g_clear_object (&self->priv->drag_node);
  if (self->priv->resize_node == node)
    g_clear_object (&self->priv->resize_node);
  // Detaching comes before destroying: a widget that still had a parent would be removed through
  // the container's remove, which does nothing in this class. The reference from the lookup keeps
  // the node valid for the destroy call.
  detach_node (self, node);
  gtk_widget_destroy (GTK_WIDGET (node));
  g_object_unref (node);
  gtk_widget_queue_draw (GTK_WIDGET (self));
}

void
lowenda_node_view_set_node_renderer (LowendaNodeView *self, LopryxNode *gn, LowendaNodeRenderer *nr)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (gn != NULL);
  g_return_if_fail (nr != NULL);
  LowendaNode *node = get_node_from_lopryx_node (self, gn);
  if (node)
    {
      lowenda_node_set_node_renderer (node, nr);
      g_object_unref (node);
    }
  gtk_widget_queue_draw (GTK_WIDGET (self));
}

// Puts a child widget into the node of gn. Nothing happens if the view does not show that node,
// and the caller then still has to deal with the child.
void
lowenda_node_view_register_child (LowendaNodeView *self, LopryxNode *gn, GtkWidget *child)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (gn != NULL);
  g_return_if_fail (child != NULL);
  LowendaNode *node = get_node_from_lopryx_node (self, gn);
  if (node == NULL)
    return;
  gtk_container_add (GTK_CONTAINER (node), child);
  gtk_widget_show_all (GTK_WIDGET (node));
  /* Only a shown child has a size: the node makes room for it now. */
  lowenda_node_render (node);
  g_object_unref (node);
}

void
lowenda_node_view_unregister_child (LowendaNodeView *self, LopryxNode *gn, GtkWidget *child)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (gn != NULL);
  g_return_if_fail (child != NULL);
  LowendaNode *node = get_node_from_lopryx_node (self, gn);
  if (node == NULL)
    return;
  gtk_container_remove (GTK_CONTAINER (node), child);
  g_object_unref (node);
}

void
lowenda_node_view_set_node_position (LowendaNodeView *self, LopryxNode *gn, gint x, gint y)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (gn != NULL);
  LowendaNode *node = get_node_from_lopryx_node (self, gn);
  if (node == NULL)
    return;
  lowenda_node_set_position (node, x, y);
  g_object_unref (node);
}

// Zeroes the result before the lookup, so a node that is not shown reads as an empty rectangle at
// the origin.
void
lowenda_node_view_get_node_allocation (LowendaNodeView *self, LopryxNode *gn, GtkAllocation *allocation)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (gn != NULL);
  g_return_if_fail (allocation != NULL);
  *allocation = (GtkAllocation){ 0, 0, 0, 0 };
  LowendaNode *node = get_node_from_lopryx_node (self, gn);
  if (node == NULL)
    return;
  gtk_widget_get_allocation (GTK_WIDGET (node), allocation);
  g_object_unref (node);
}

// Distance between the outermost node edges on one axis, with the origin counted in since both
// limits start at 0. Nodes at x 20 to 120 and 150 to 300 give 300; one at -10 with width 50 gives
// 40 - (-10) = 50. An empty view gives 0.
static gint
preferred_extent (LowendaNodeView *self, gboolean horizontal)
{
  gint far = 0, near = 0;
  for (GList *l = self->priv->nodes; l != NULL; l = l->next)
    {
      GtkAllocation a;
      gtk_widget_get_allocation (GTK_WIDGET (l->data), &a);
      far = MAX (far, horizontal ? a.x + a.width : a.y + a.height);
      near = MIN (near, horizontal ? a.x : a.y);
    }
  return far - near;
}

// A plain function and not the widget's virtual method of that kind, which class_init leaves
// alone. GTK learns the extent through the size request made in the motion handler. Either result
// pointer may be NULL, and minimum and natural are the same.
void
lowenda_node_view_get_preferred_width (LowendaNodeView *self, gint *minimum, gint *natural)
{
  g_return_if_fail (self != NULL);
  gint w = preferred_extent (self, TRUE);
  if (minimum)
    *minimum = w;
  if (natural)
    *natural = w;
}

void
lowenda_node_view_get_preferred_height (LowendaNodeView *self, gint *minimum, gint *natural)
{
  g_return_if_fail (self != NULL);
  gint h = preferred_extent (self, FALSE);
  if (minimum)
    *minimum = h;
  if (natural)
    *natural = h;
}

gboolean
lowenda_node_view_get_show_types (LowendaNodeView *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return self->priv->show_types;
}

// Notifies even if the value is unchanged, and the notification is what triggers the new
// rendering. Through g_object_set, GObject merges this notification with its own into one.
void
lowenda_node_view_set_show_types (LowendaNodeView *self, gboolean value)
{
  g_return_if_fail (self != NULL);
  self->priv->show_types = value;
  g_object_notify (G_OBJECT (self), "show-types");
}

gboolean
lowenda_node_view_get_editable (LowendaNodeView *self)
{
  g_return_val_if_fail (self != NULL, FALSE);
  return self->priv->editable;
}

// The pointer handlers read this flag at each event and return early when it is FALSE. Drawing
// passes it on to the node renderer.
void
lowenda_node_view_set_editable (LowendaNodeView *self, gboolean value)
{
  g_return_if_fail (self != NULL);
  self->priv->editable = value;
  g_object_notify (G_OBJECT (self), "editable");
}

/* The widget. */

static void
lowenda_node_view_realize (GtkWidget *widget)
{
  GtkAllocation a;
  gtk_widget_get_allocation (widget, &a);
  GdkWindowAttr attributes = {};
  attributes.window_type = GDK_WINDOW_CHILD;
  attributes.x = a.x;
  attributes.y = a.y;
  attributes.width = a.width;
  attributes.height = a.height;
  attributes.wclass = GDK_INPUT_OUTPUT;
  attributes.visual = gtk_widget_get_visual (widget);
  // Without these bits the window would not report pointer movement and button events, and the
  // handlers connected in lowenda_node_view_construct would stay silent.
  attributes.event_mask = gtk_widget_get_events (widget) | GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK
                          | GDK_BUTTON_RELEASE_MASK | GDK_LEAVE_NOTIFY_MASK;
  GdkWindow *window = gdk_window_new (
      gtk_widget_get_parent_window (widget), &attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
  gtk_widget_set_window (widget, window);
  gtk_widget_register_window (widget, window);
  gtk_widget_set_realized (widget, TRUE);
  /* The window keeps no background of its own: the draw handler paints it. */
}

static void
lowenda_node_view_remove (GtkContainer *, GtkWidget *w)
{
  /* Nodes leave the view through lowenda_node_view_remove_node only. */
  g_return_if_fail (w != NULL);
}

/* The nodes are the view's children: realizing, mapping, unrealizing and
 * destroying the view reach them.  The view draws them itself, and its draw
 * handler stops the container's own drawing of children. */
static void
lowenda_node_view_forall (GtkContainer *container, gboolean, GtkCallback callback, gpointer data)
{
  // Iterates over a copy because a callback may take nodes out of the list while this loop runs.
  GList *nodes = g_list_copy (LOWENDA_NODE_VIEW (container)->priv->nodes);
  for (GList *l = nodes; l != NULL; l = l->next)
    callback (GTK_WIDGET (l->data), data);
  g_list_free (nodes);
}

static void
lowenda_node_view_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  LowendaNodeView *self = LOWENDA_NODE_VIEW (object);
  switch (prop_id)
    {
    case PROP_SHOW_TYPES:
      g_value_set_boolean (value, self->priv->show_types);
      break;
    case PROP_EDITABLE:
      g_value_set_boolean (value, self->priv->editable);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

static void
lowenda_node_view_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  LowendaNodeView *self = LOWENDA_NODE_VIEW (object);
  switch (prop_id)
    {
    case PROP_SHOW_TYPES:
      lowenda_node_view_set_show_types (self, g_value_get_boolean (value));
      break;
    case PROP_EDITABLE:
      lowenda_node_view_set_editable (self, g_value_get_boolean (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
    }
}

/* The nodes hold the view as their "node-view": letting them go here, when
 * the view is destroyed, ends that circle. */
static void
lowenda_node_view_dispose (GObject *object)
{
  LowendaNodeView *self = LOWENDA_NODE_VIEW (object);
  LowendaNodeViewPrivate *priv = self->priv;
  // Dispose can run more than once, so each step leaves its slot NULL or the list empty and finds
  // nothing to do the next time.
  g_clear_object (&priv->drag_node);
  g_clear_object (&priv->resize_node);
  g_clear_object (&priv->hovered_dock);
  g_clear_object (&priv->drag_dock);
  g_clear_object (&priv->drop_dock);
  // detach_node removes the head from the list, which is what ends the loop. The list is empty by
  // the time the parent class runs, so its walk over the children finds none.
  while (priv->nodes != NULL)
    detach_node (self, LOWENDA_NODE (priv->nodes->data));
  g_clear_object (&priv->resize_cursor);
  G_OBJECT_CLASS (lowenda_node_view_parent_class)->dispose (object);
}

static void
lowenda_node_view_finalize (GObject *object)
{
  g_clear_pointer (&LOWENDA_NODE_VIEW (object)->priv->temp_connector, g_free);
  G_OBJECT_CLASS (lowenda_node_view_parent_class)->finalize (object);
}

static void
lowenda_node_view_class_init (LowendaNodeViewClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->get_property = lowenda_node_view_get_property;
  object_class->set_property = lowenda_node_view_set_property;
  object_class->dispose = lowenda_node_view_dispose;
  object_class->finalize = lowenda_node_view_finalize;
  GTK_WIDGET_CLASS (klass)->realize = lowenda_node_view_realize;
  GTK_CONTAINER_CLASS (klass)->remove = lowenda_node_view_remove;
  GTK_CONTAINER_CLASS (klass)->forall = lowenda_node_view_forall;
  klass->color_calculation = lowenda_node_view_real_color_calculation;

  g_object_class_install_property (object_class, PROP_SHOW_TYPES,
      g_param_spec_boolean ("show-types", "show-types", "show-types", FALSE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_EDITABLE,
      g_param_spec_boolean ("editable", "editable", "editable", TRUE,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  // RUN_LAST places the class handler after ordinary connected handlers, and without an
  // accumulator the last result counts. To choose the colour, override the class method or connect
  // with g_signal_connect_after.
  view_signals[COLOR_CALCULATION] = g_signal_new ("color-calculation", G_TYPE_FROM_CLASS (klass),
      G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (LowendaNodeViewClass, color_calculation), NULL, NULL,
      g_cclosure_marshal_generic, G_TYPE_STRING, 1, G_TYPE_VALUE);
}

static void
lowenda_node_view_init (LowendaNodeView *self)
{
  // Must come first, since the methods reach their state through priv. The flag is written
  // directly, matching the property's default of TRUE, so no notification goes out during
  // construction.
  self->priv = (LowendaNodeViewPrivate *) lowenda_node_view_get_instance_private (self);
  self->priv->editable = TRUE;
  // Must agree with lowenda_node_view_realize, which gives the widget a window of its own.
  gtk_widget_set_has_window (GTK_WIDGET (self), TRUE);
}

// Drawing and gestures are connected here and not in init, so a subclass has to create its
// instances through this function with its own type. An object from a bare g_object_new has none
// of these handlers. The result carries a floating reference that the parent container takes over.
LowendaNodeView *
lowenda_node_view_construct (GType object_type)
{
  LowendaNodeView *self = (LowendaNodeView *) g_object_new (object_type, NULL);
  GtkWidget *widget = GTK_WIDGET (self);
  // A starting size for an empty view; the first drag past the threshold replaces it with the
  // extent of the nodes.
  gtk_widget_set_size_request (widget, 100, 100);
  g_signal_connect (widget, "draw", G_CALLBACK (lowenda_node_view_on_draw), NULL);
  g_signal_connect (widget, "motion-notify-event", G_CALLBACK (lowenda_node_view_on_motion), NULL);
  g_signal_connect (widget, "button-press-event", G_CALLBACK (lowenda_node_view_on_button_press), NULL);
  g_signal_connect (widget, "button-release-event", G_CALLBACK (lowenda_node_view_on_button_release), NULL);
  g_signal_connect (widget, "notify::show-types", G_CALLBACK (lowenda_node_view_render_all), NULL);
  return self;
}

LowendaNodeView *
lowenda_node_view_new (void)
{
  return lowenda_node_view_construct (LOWENDA_TYPE_NODE_VIEW);
}
