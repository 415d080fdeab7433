/* The view widget under a private Xvfb display: its properties, what it
 * paints (drawn onto image surfaces) between its background and overlay
 * signals, autoscaling against its real allocation and redrawing when the
 * graph changes. */
#include <xequorin/lozell-view.h>

#include "xvfb-gegl-environment.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

using namespace image_view_testing;

namespace {

// Registered during static initialisation, so its set-up runs before the first test. Googletest
// owns the object and deletes it; this pointer only lets the fixture read `ready`.
XvfbEnvironment *xvfb
    = static_cast<XvfbEnvironment *> (::testing::AddGlobalTestEnvironment (new XvfbEnvironment));

class ImageViewWidgetTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    // A fatal failure here skips the test body, but TearDown still runs, so it must cope with a
    // null window and an empty node list.
    ASSERT_TRUE (xvfb->ready) << "no X display from Xvfb";
  }

  void
  TearDown () override
  {
    // The window must go before the main context runs again: handlers connected by the tests point
    // at locals of the test body, which no longer exist at this point.
    if (window != nullptr)
      gtk_widget_destroy (window);
    for (GeglNode *n : nodes)
      g_object_unref (n);
    // Work left in the default main context would otherwise run in the middle of the next test.
    EXPECT_TRUE (drain ());
  }

  /* A source node over @extent, left of @split red, blue from there. */
  GeglNode *
  image (GeglRectangle extent, int split)
  {
    GeglNode *node = red_blue_source (extent, split);
    // The fixture keeps the reference that red_blue_source() hands over and drops it in TearDown,
    // so callers must not unref the node they get.
    nodes.push_back (node);
    return node;
  }

  /* Shows @v in a window of @width x @height and waits until the view has
     that allocation and the helper has processed what was queued. */
  void
  show (LozellView *v, int width, int height)
  {
    view = v;
    window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size (GTK_WINDOW (window), width, height);
    // The container sinks the view's floating reference. From here the window owns the view, and
    // `view` is a borrowed pointer.
    gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (view));
    gtk_widget_show_all (window);
    // GTK allocates sizes from the main loop, some time after the window is shown, hence the
    // polling. A failed ASSERT leaves show() only; the calling test carries on.
    ASSERT_TRUE (settle ([&] {
      return gtk_widget_get_allocated_width (GTK_WIDGET (view)) == width
             && gtk_widget_get_allocated_height (GTK_WIDGET (view)) == height;
    })) << "allocated "
        << gtk_widget_get_allocated_width (GTK_WIDGET (view)) << " x "
        << gtk_widget_get_allocated_height (GTK_WIDGET (view));
    ASSERT_TRUE (drain ());
  }

  cairo_surface_t *
  paint ()
  {
    const int w = gtk_widget_get_allocated_width (GTK_WIDGET (view));
    const int h = gtk_widget_get_allocated_height (GTK_WIDGET (view));
    // A new ARGB32 surface starts fully transparent, so pixels that nothing paints compare equal
    // to `clear`. The caller destroys the returned surface.
    cairo_surface_t *surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, w, h);
    cairo_t *cr = cairo_create (surface);
    // Draws at once, without a main loop iteration, so a test decides exactly what has been
    // processed before it looks at the pixels.
    gtk_widget_draw (GTK_WIDGET (view), cr);
    cairo_destroy (cr);
    return surface;
  }

  GtkWidget *window = nullptr;
  LozellView *view = nullptr;
  std::vector<GeglNode *> nodes;
};

TEST_F (ImageViewWidgetTest, DeclaresItsProperties)
{
  // Taking a class reference runs the class initialiser, which installs the properties; without it
  // there might be nothing to look up yet.
  GObjectClass *klass = G_OBJECT_CLASS (g_type_class_ref (LOZELL_TYPE_VIEW));
  EXPECT_TRUE (g_type_is_a (LOZELL_TYPE_VIEW, GTK_TYPE_DRAWING_AREA));
  EXPECT_STREQ (g_type_name (LOZELL_TYPE_VIEW), "LozellView");
  const struct {
    const char *name, *nick, *blurb;
    GType type;
    bool construct;
  } cases[] = {
    { "node", "Node", "The node to render", G_TYPE_OBJECT, true },
    { "x", "X", "X origin", G_TYPE_FLOAT, true },
    { "y", "Y", "Y origin", G_TYPE_FLOAT, true },
    { "scale", "Scale", "Zoom factor", G_TYPE_DOUBLE, true },
    { "block", "Blocking render", "Make sure all data requested to blit is generated.", G_TYPE_BOOLEAN,
        false },
    { "autoscale-policy", "Autoscale policy", "The autoscaling behavior used", LOZELL_TYPE_VIEW_AUTOSCALE,
        true },
  };
  for (const auto &c : cases)
    {
      GParamSpec *pspec = g_object_class_find_property (klass, c.name);
      ASSERT_NE (pspec, nullptr) << c.name;
      EXPECT_STREQ (g_param_spec_get_nick (pspec), c.nick);
      EXPECT_STREQ (g_param_spec_get_blurb (pspec), c.blurb);
      EXPECT_EQ (pspec->value_type, c.type) << c.name;
      // Both bits are compared, since a plain non-zero test would also accept a property that is
      // only readable or only writable.
      EXPECT_EQ ((pspec->flags & G_PARAM_READWRITE) == G_PARAM_READWRITE, true) << c.name;
      EXPECT_EQ ((pspec->flags & G_PARAM_CONSTRUCT) != 0, c.construct) << c.name;
    }
  GParamSpecFloat *x = G_PARAM_SPEC_FLOAT (g_object_class_find_property (klass, "x"));
  // The lower bound is -FLT_MAX because FLT_MIN is the smallest positive normal float and would
  // shut out zero and negative origins.
  EXPECT_EQ (x->minimum, -FLT_MAX);
  EXPECT_EQ (x->maximum, FLT_MAX);
  GParamSpecDouble *scale = G_PARAM_SPEC_DOUBLE (g_object_class_find_property (klass, "scale"));
  EXPECT_EQ (scale->minimum, 0.0);
  EXPECT_EQ (scale->maximum, 100.0);
  EXPECT_EQ (scale->default_value, 1.0);
  g_type_class_unref (klass);
}

TEST_F (ImageViewWidgetTest, PropertiesReachTheHelper)
{
  LozellView *v = lozell_view_new ();
  // No window takes this view, so the test sinks the floating reference itself and releases it at
  // the end.
  g_object_ref_sink (v);
  EXPECT_EQ (lozell_view_get_node (v), nullptr);
  EXPECT_EQ (lozell_view_get_scale (v), 1.0f);
  EXPECT_EQ (lozell_view_get_autoscale_policy (v), LOZELL_VIEW_AUTOSCALE_CONTENT);
  GeglNode *node = image ({ 0, 0, 8, 8 }, 4);
  // Values travel as varargs and are read by the property's type: "scale" needs a double literal,
  // as a plain 2 would be passed as an int and misread.
  g_object_set (v, "node", node, "x", 3.5f, "y", -2.0f, "scale", 2.0, "block", TRUE, "autoscale-policy",
      LOZELL_VIEW_AUTOSCALE_DISABLED, nullptr);
  EXPECT_EQ (lozell_view_get_node (v), node);
  EXPECT_EQ (lozell_view_get_x (v), 3.5f);
  EXPECT_EQ (lozell_view_get_y (v), -2.0f);
  EXPECT_EQ (lozell_view_get_scale (v), 2.0f);
  EXPECT_EQ (lozell_view_get_autoscale_policy (v), LOZELL_VIEW_AUTOSCALE_DISABLED);
  GeglMatrix3 m;
  lozell_view_get_transformation (v, &m);
  // The origin is subtracted after scaling: the offset is -3.5, not -7. Model x 4 lands at 2 * 4 -
  // 3.5 = 4.5, and model y 4 at 2 * 4 + 2 = 10.
  EXPECT_EQ (m.coeff[0][0], 2.0);
  EXPECT_EQ (m.coeff[0][2], -3.5);
  EXPECT_EQ (m.coeff[1][2], 2.0);

  GObject *got_node = nullptr;
  gboolean block = FALSE;
  // Each variable must have the property's exact type, because g_object_get writes through the
  // pointer: "x" is a float, "scale" a double.
  gfloat x = 0;
  gdouble scale = 0;
  LozellViewAutoscale policy = LOZELL_VIEW_AUTOSCALE_CONTENT;
  g_object_get (
      v, "node", &got_node, "x", &x, "scale", &scale, "block", &block, "autoscale-policy", &policy, nullptr);
  EXPECT_EQ (got_node, G_OBJECT (node));
  EXPECT_EQ (x, 3.5f);
  EXPECT_EQ (scale, 2.0);
  EXPECT_TRUE (block);
  EXPECT_EQ (policy, LOZELL_VIEW_AUTOSCALE_DISABLED);
  // g_object_get returned the node with a reference of its own, which is dropped here.
  g_clear_object (&got_node);

  lozell_view_set_x (v, 1);
  lozell_view_set_y (v, 2);
  // 0.25 is exact in both float and double, so the later comparison with the double property
  // holds; 0.1f would not equal 0.1.
  lozell_view_set_scale (v, 0.25f);
  lozell_view_set_autoscale_policy (v, LOZELL_VIEW_AUTOSCALE_WIDGET);
  lozell_view_set_node (v, nullptr);
  g_object_get (v, "node", &got_node, "x", &x, "scale", &scale, "autoscale-policy", &policy, nullptr);
  EXPECT_EQ (got_node, nullptr);
  EXPECT_EQ (x, 1.0f);
  EXPECT_EQ (scale, 0.25);
  EXPECT_EQ (policy, LOZELL_VIEW_AUTOSCALE_WIDGET);
  EXPECT_EQ (lozell_view_get_y (v), 2.0f);

  LozellView *for_node = lozell_view_new_for_node (node);
  g_object_ref_sink (for_node);
  EXPECT_EQ (lozell_view_get_node (for_node), node);
  g_object_unref (for_node);
  g_object_unref (v);
}

struct DrawLog {
  std::vector<std::string> events;
  std::vector<GdkRectangle> areas;
};

void
on_background (LozellView *, cairo_t *cr, GdkRectangle *area, gpointer data)
{
  auto *log = static_cast<DrawLog *> (data);
  log->events.push_back ("background");
  log->areas.push_back (*area);
  // Opaque green over the whole widget marks every pixel that the image and the overlay leave
  // uncovered.
  cairo_set_source_rgb (cr, 0, 1, 0);
  cairo_paint (cr);
  /* Left behind on purpose: the view restores the context before it
     paints the image. */
  cairo_set_operator (cr, CAIRO_OPERATOR_CLEAR);
  // If this state leaked into the image's painting, the image would start at x 17 and CLEAR would
  // erase instead of paint, so pixel (5, 5) could not be red.
  cairo_translate (cr, 17, 9);
}

void
on_overlay (LozellView *, cairo_t *cr, GdkRectangle *area, gpointer data)
{
  auto *log = static_cast<DrawLog *> (data);
  log->events.push_back ("overlay");
  log->areas.push_back (*area);
  cairo_set_source_rgb (cr, 0, 0, 1);
  // The square covers x 45 to 49, beyond the image's right edge at 40, so blue there can only come
  // from the overlay.
  cairo_rectangle (cr, 45, 5, 5, 5);
  cairo_fill (cr);
}

/* Background first, the image over it, the overlay on top. */
TEST_F (ImageViewWidgetTest, PaintsTheImageBetweenBackgroundAndOverlay)
{
  LozellView *v = lozell_view_new ();
  lozell_view_set_autoscale_policy (v, LOZELL_VIEW_AUTOSCALE_DISABLED);
  lozell_view_set_node (v, image ({ 0, 0, 40, 40 }, 20));
  DrawLog log;
  show (v, 60, 40);
  // Connected after show(), so draws made while the window came up are not logged and the single
  // paint() below yields exactly one event of each kind.
  g_signal_connect (v, "draw-background", G_CALLBACK (on_background), &log);
  g_signal_connect (v, "draw-overlay", G_CALLBACK (on_overlay), &log);

  cairo_surface_t *surface = paint ();
  ASSERT_EQ (log.events, (std::vector<std::string>{ "background", "overlay" }));
  for (const GdkRectangle &a : log.areas)
    {
      EXPECT_EQ (a.x, 0);
      EXPECT_EQ (a.y, 0);
      EXPECT_EQ (a.width, 60);
      EXPECT_EQ (a.height, 40);
    }
  EXPECT_EQ (pixel_at (surface, 5, 5), red);
  EXPECT_EQ (pixel_at (surface, 30, 35), blue);
  EXPECT_EQ (pixel_at (surface, 55, 35), green) << "the background where the image ends";
  EXPECT_EQ (pixel_at (surface, 47, 7), blue) << "the overlay";
  cairo_surface_destroy (surface);
}

TEST_F (ImageViewWidgetTest, DrawsNothingWithoutANode)
{
  LozellView *v = lozell_view_new ();
  DrawLog log;
  // Connected before show() this time, so a background signal from any draw on the way up would be
  // caught too.
  g_signal_connect (v, "draw-background", G_CALLBACK (on_background), &log);
  show (v, 20, 20);
  cairo_surface_t *surface = paint ();
  EXPECT_TRUE (log.events.empty ());
  EXPECT_EQ (pixel_at (surface, 10, 10), clear);
  cairo_surface_destroy (surface);
}

TEST_F (ImageViewWidgetTest, ContentPolicyFitsTheImageIntoTheAllocation)
{
  show (lozell_view_new_for_node (image ({ 0, 0, 1000, 500 }, 500)), 500, 500);
  // The smaller ratio wins: min (500 / 1000, 500 / 500) = 0.5. The image becomes 500 x 250 at the
  // top left, its colour split at x 250, and y 300 lies below it.
  EXPECT_EQ (lozell_view_get_scale (view), 0.5f);
  cairo_surface_t *surface = paint ();
  EXPECT_EQ (pixel_at (surface, 100, 100), red);
  EXPECT_EQ (pixel_at (surface, 400, 240), blue);
  EXPECT_EQ (pixel_at (surface, 100, 300), clear) << "below the scaled image";
  cairo_surface_destroy (surface);
}

TEST_F (ImageViewWidgetTest, WidgetPolicyAsksForTheScaledContentSize)
{
  LozellView *v = LOZELL_VIEW (g_object_new (
      LOZELL_TYPE_VIEW, "autoscale-policy", LOZELL_VIEW_AUTOSCALE_WIDGET, "scale", 2.0, nullptr));
  lozell_view_set_node (v, image ({ 0, 0, 40, 30 }, 40));
  // The window has to be larger than the 80 x 60 request: a size request is a minimum, and show()
  // waits for exactly the allocation it was given.
  show (v, 100, 100);
  int w = 0, h = 0;
  gtk_widget_get_size_request (GTK_WIDGET (v), &w, &h);
  EXPECT_EQ (w, 80);
  EXPECT_EQ (h, 60);
  EXPECT_EQ (lozell_view_get_scale (v), 2.0f);
  /* The request follows the scale. */
  lozell_view_set_scale (v, 0.5f);
  // Read back without running the main loop, so the setter itself has to update the request: 40 x
  // 30 at 0.5 gives 20 x 15.
  gtk_widget_get_size_request (GTK_WIDGET (v), &w, &h);
  EXPECT_EQ (w, 20);
  EXPECT_EQ (h, 15);
}

/* A new buffer upstream: the view is redrawn and shows it. */
TEST_F (ImageViewWidgetTest, RedrawsWhenTheGraphChanges)
{
  LozellView *v = lozell_view_new ();
  lozell_view_set_autoscale_policy (v, LOZELL_VIEW_AUTOSCALE_DISABLED);
  GeglNode *source = image ({ 0, 0, 30, 30 }, 30);
  lozell_view_set_node (v, source);
  show (v, 30, 30);
  cairo_surface_t *before = paint ();
  EXPECT_EQ (pixel_at (before, 15, 15), red);
  cairo_surface_destroy (before);

  int draws = 0;
  // Returning FALSE lets the view's own draw handler run after the counter. The unary plus turns
  // the lambda into a plain function pointer, which G_CALLBACK can cast.
  g_signal_connect (v, "draw", G_CALLBACK (+[] (GtkWidget *, cairo_t *, gpointer data) -> gboolean {
    ++*static_cast<int *> (data);
    return FALSE;
  }),
      &draws);
  GeglBuffer *green_buffer = solid_buffer ({ 0, 0, 30, 30 }, { 0, 1, 0, 1 });
  gegl_node_set (source, "buffer", green_buffer, nullptr);
  g_object_unref (green_buffer);
  EXPECT_TRUE (settle ([&] { return draws > 0; })) << "no redraw after the change";
  // The first redraw may come before processing has finished, and this view does not block, so the
  // remaining work runs before the pixels are checked.
  ASSERT_TRUE (drain ());
  cairo_surface_t *after = paint ();
  EXPECT_EQ (pixel_at (after, 15, 15), green);
  cairo_surface_destroy (after);
}

TEST_F (ImageViewWidgetTest, ShowsABufferThroughABufferSource)
{
  GeglBuffer *buffer = two_colour_buffer ({ 0, 0, 20, 10 }, 10, { 1, 0, 0, 1 }, { 0, 0, 1, 1 });
  LozellView *v = lozell_view_new_for_buffer (buffer);
  GeglNode *node = lozell_view_get_node (v);
  ASSERT_NE (node, nullptr);
  EXPECT_STREQ (gegl_node_get_operation (node), "gegl:buffer-source");
  GeglBuffer *shown = nullptr;
  gegl_node_get (node, "buffer", &shown, nullptr);
  EXPECT_EQ (shown, buffer);
  g_clear_object (&shown);
  g_object_unref (buffer);

  /* The view holds the node's only reference. */
  GeglNode *watched = node;
  // GObject sets `watched` to null when the node goes away, which shows its end without holding a
  // reference that would prevent it.
  g_object_add_weak_pointer (G_OBJECT (node), reinterpret_cast<gpointer *> (&watched));
  g_object_set (v, "block", TRUE, "autoscale-policy", LOZELL_VIEW_AUTOSCALE_DISABLED, nullptr);
  show (v, 20, 10);
  cairo_surface_t *surface = paint ();
  EXPECT_EQ (pixel_at (surface, 2, 5), red);
  EXPECT_EQ (pixel_at (surface, 17, 5), blue);
  cairo_surface_destroy (surface);
  gtk_widget_destroy (window);
  // Cleared so that TearDown does not destroy the window a second time.
  window = nullptr;
  EXPECT_EQ (watched, nullptr);
}

/* With "block" the view computes what it paints; without it, it paints
   only what the background processing has finished. */
TEST_F (ImageViewWidgetTest, BlockingDrawDoesNotWaitForTheBackground)
{
  LozellView *v = lozell_view_new ();
  lozell_view_set_autoscale_policy (v, LOZELL_VIEW_AUTOSCALE_DISABLED);
  show (v, 16, 16);
  const struct {
    gboolean block;
    uint32_t shown;
  } cases[] = { { FALSE, clear }, { TRUE, red } };
  for (const auto &c : cases)
    {
      g_object_set (v, "block", c.block, nullptr);
      // A fresh node each round means no result from the previous round can be shown in its place.
      lozell_view_set_node (v, image ({ 0, 0, 16, 16 }, 16));
      /* Drawn before the main loop runs the processing. */
      cairo_surface_t *surface = paint ();
      EXPECT_EQ (pixel_at (surface, 8, 8), c.shown) << "block " << c.block;
      cairo_surface_destroy (surface);
      // Finishes the processing queued for this round's node, so the next round starts with an
      // idle main context.
      ASSERT_TRUE (drain ());
    }
}

} // namespace
