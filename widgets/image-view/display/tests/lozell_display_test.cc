/* The display operation loaded by GEGL from a private module folder under
 * a private Xvfb display: its registration, the window it opens on attach,
 * the view in it showing the upstream image, and the window's end. */
#include <xequorin/lozell-view.h>

#include "log-capture.h"
#include "xvfb-gegl-environment.h"

#include <gmodule.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace image_view_testing;

namespace {

// Checks the display operation from outside, through the windows GTK lists and the pixels its view
// draws. The environment is registered during static initialisation because GoogleTest must know
// it before the tests run, and GoogleTest owns it afterwards. Each test creates a display node in
// its graph, finds the new window by comparing with the toplevels noted in SetUp, and reaches the
// view through that window. Resizes and redraws pass through the main loop, so settle or drain has
// to run before their results are read.
XvfbEnvironment *xvfb = static_cast<XvfbEnvironment *> (
    ::testing::AddGlobalTestEnvironment (new XvfbEnvironment ({ LOBREVAN_MODULE_DIR "/lobrevan.so" })));

// GTK hands over the list but not references to the windows, so only the list is freed. The
// returned pointers are borrowed and valid only while their windows live.
std::vector<GtkWidget *>
toplevels ()
{
  std::vector<GtkWidget *> out;
  GList *list = gtk_window_list_toplevels ();
  for (GList *l = list; l != nullptr; l = l->next)
    out.push_back (GTK_WIDGET (l->data));
  g_list_free (list);
  return out;
}

class ImageViewDisplayTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    // A fatal failure here skips the test body, but TearDown still runs; graph is then still null
    // and clearing it does nothing.
    ASSERT_TRUE (xvfb->ready) << "no X display from Xvfb";
    // Must be taken before the test creates a display node, or that node's window would not count
    // as opened.
    before = toplevels ();
    graph = gegl_node_new ();
  }

  void
  TearDown () override
  {
    // Releasing the graph ends the display operations in it and so closes their windows, which
    // keeps them out of the next test. It does nothing where the test has already cleared the
    // graph.
    g_clear_object (&graph);
    EXPECT_TRUE (drain ());
  }

  GeglNode *
  source (GeglRectangle extent, int split)
  {
    return red_blue_source (extent, split, graph);
  }

  /* The windows opened since the test began. */
  std::vector<GtkWidget *>
  opened ()
  {
    std::vector<GtkWidget *> out;
    for (GtkWidget *w : toplevels ())
      if (std::find (before.begin (), before.end (), w) == before.end ())
        out.push_back (w);
    return out;
  }

  // Gives null for an empty window or for a child of another type, so callers can assert on the
  // result.
  static LozellView *
  view_in (GtkWidget *window)
  {
    GtkWidget *child = gtk_bin_get_child (GTK_BIN (window));
    return child != nullptr && LOZELL_IS_VIEW (child) ? LOZELL_VIEW (child) : nullptr;
  }

  GeglNode *graph = nullptr;
  std::vector<GtkWidget *> before;
};

TEST_F (ImageViewDisplayTest, RegistersTheOperationFromItsModule)
{
  ASSERT_TRUE (gegl_has_operation ("lozell3:display"));
  EXPECT_STREQ (gegl_operation_get_key ("lozell3:display", "categories"), "output");
  EXPECT_STREQ (gegl_operation_get_key ("lozell3:display", "description"),
      "Displays the input buffer in an GTK window.");

  // The type name is built from the module's source file name: "lozell-display.cc" becomes
  // "lozell-display_cc", since dots are replaced and dashes stay. Renaming that file breaks this
  // lookup, though not the lookup by operation name.
  GType type = g_type_from_name ("GeglChantlozell-display_cc");
  ASSERT_NE (type, G_TYPE_INVALID);
  EXPECT_EQ (g_type_parent (type), GEGL_TYPE_OPERATION_SINK);

  guint n = 0;
  GParamSpec **pspecs = gegl_operation_list_properties ("lozell3:display", &n);
  ASSERT_EQ (n, 1u);
  GParamSpec *title = pspecs[0];
  /* GObject keeps the name in its canonical form. */
  EXPECT_STREQ (title->name, "window-title");
  EXPECT_EQ (title->value_type, G_TYPE_STRING);
  EXPECT_STREQ (g_param_spec_get_nick (title), "Window Title");
  EXPECT_STREQ (g_param_spec_get_blurb (title),
      "Title to give window, if no title given inherits name of the pad providing input.");
  EXPECT_STREQ (G_PARAM_SPEC_STRING (title)->default_value, "");
  const GParamFlags want = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT);
  // Masked with the wanted flags, so additional flags on the property do not fail the test.
  EXPECT_EQ (title->flags & want, want);
  // Only the array belongs to the caller; the specs in it belong to the class.
  g_free (pspecs);

  GModule *module = g_module_open (LOBREVAN_MODULE_DIR "/lobrevan.so", G_MODULE_BIND_LOCAL);
  ASSERT_NE (module, nullptr) << g_module_error ();
  gpointer query = nullptr;
  ASSERT_TRUE (g_module_symbol (module, "gegl_module_query", &query));
  gpointer reg = nullptr;
  EXPECT_TRUE (g_module_symbol (module, "gegl_module_register", &reg));
  // GModule returns untyped addresses, hence the cast to the function's signature. The function
  // ignores its argument, so null will do.
  auto *info = reinterpret_cast<const GeglModuleInfo *(*) (GTypeModule *)> (query) (nullptr);
  // The structure lies inside the module, so it has to be read before the module is closed.
  EXPECT_EQ (info->abi_version, 0x000Au);
  g_module_close (module);
}

TEST_F (ImageViewDisplayTest, AttachOpensOneWindowWhoseViewFitsTheInput)
{
  GeglNode *input = source ({ 0, 0, 200, 100 }, 100);
  GeglNode *display = gegl_node_new_child (graph, "operation", "lozell3:display", nullptr);
  gegl_node_link (input, display);

  const std::vector<GtkWidget *> windows = opened ();
  ASSERT_EQ (windows.size (), 1u);
  GtkWidget *window = windows[0];
  EXPECT_TRUE (gtk_widget_get_visible (window));
  EXPECT_STREQ (gtk_window_get_title (GTK_WINDOW (window)), "") << "no title given";
  LozellView *view = view_in (window);
  ASSERT_NE (view, nullptr);
  EXPECT_EQ (lozell_view_get_autoscale_policy (view), LOZELL_VIEW_AUTOSCALE_CONTENT);
  GeglNode *shown = lozell_view_get_node (view);
  ASSERT_NE (shown, nullptr);
  EXPECT_STREQ (gegl_node_get_operation (shown), "gegl:nop");
  EXPECT_EQ (gegl_node_get_parent (shown), display);

  gtk_window_resize (GTK_WINDOW (window), 300, 300);
  // A resize is only a request; the new allocation arrives through the main loop, so the test
  // waits for it.
  ASSERT_TRUE (settle ([&] {
    return gtk_widget_get_allocated_width (GTK_WIDGET (view)) == 300
           && gtk_widget_get_allocated_height (GTK_WIDGET (view)) == 300;
  }));
  ASSERT_TRUE (drain ());
  // The width allows 300 / 200 = 1.5 and the height 300 / 100 = 3; the smaller factor is the one
  // that fits the whole image.
  EXPECT_EQ (lozell_view_get_scale (view), 1.5f);

  // Drawing into an image surface lets the test read pixels without looking at the screen.
  cairo_surface_t *surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 300, 300);
  cairo_t *cr = cairo_create (surface);
  gtk_widget_draw (GTK_WIDGET (view), cr);
  cairo_destroy (cr);
  // At scale 1.5 the image covers 300 by 150 from the top left corner. The point (50, 50) maps to
  // column 33, left of the split at 100, and (250, 140) to column 166, right of it. The point (50,
  // 200) would be row 133 of an image with 100 rows.
  EXPECT_EQ (pixel_at (surface, 50, 50), red);
  EXPECT_EQ (pixel_at (surface, 250, 140), blue);
  EXPECT_EQ (pixel_at (surface, 50, 200), clear) << "below the image";
  cairo_surface_destroy (surface);
}

TEST_F (ImageViewDisplayTest, TakesTheTitleOnceAtAttach)
{
  // No input is linked here: creating the node is enough to open the window, and the title given
  // with it is already set when attach reads it.
  GeglNode *display
      = gegl_node_new_child (graph, "operation", "lozell3:display", "window_title", "Pictures", nullptr);
  const std::vector<GtkWidget *> windows = opened ();
  ASSERT_EQ (windows.size (), 1u);
  EXPECT_STREQ (gtk_window_get_title (GTK_WINDOW (windows[0])), "Pictures");

  // The property setter only stores the string; the window title is written in attach, so the
  // property changes and the window does not.
  gegl_node_set (display, "window_title", "Later", nullptr);
  gchar *title = nullptr;
  gegl_node_get (display, "window_title", &title, nullptr);
  EXPECT_STREQ (title, "Later");
  g_free (title);
  EXPECT_STREQ (gtk_window_get_title (GTK_WINDOW (windows[0])), "Pictures");
}

TEST_F (ImageViewDisplayTest, DisposingTheOperationClosesItsWindow)
{
  GeglNode *input = source ({ 0, 0, 20, 20 }, 10);
  GeglNode *display = gegl_node_new_child (graph, "operation", "lozell3:display", nullptr);
  gegl_node_link (input, display);
  const std::vector<GtkWidget *> windows = opened ();
  ASSERT_EQ (windows.size (), 1u);
  GtkWidget *window = windows[0];
  // The weak pointer sets this local to null when the window is finalised, which makes its end
  // visible without keeping it alive.
  g_object_add_weak_pointer (G_OBJECT (window), reinterpret_cast<gpointer *> (&window));
  LozellView *view = view_in (window);
  g_object_add_weak_pointer (G_OBJECT (view), reinterpret_cast<gpointer *> (&view));
  ASSERT_TRUE (drain ());

  // Disposing the operation destroys its window, and the window takes the view inside it along.
  g_clear_object (&graph);
  EXPECT_EQ (window, nullptr);
  EXPECT_EQ (view, nullptr);
  EXPECT_TRUE (opened ().empty ());
}

/* The user may close the window before the graph goes: the operation then
   has no window left to close, and it leaves the window of another display
   alone. */
TEST_F (ImageViewDisplayTest, AWindowClosedByTheUserIsNotClosedAgain)
{
  GeglNode *input = source ({ 0, 0, 20, 20 }, 10);
  GeglNode *display = gegl_node_new_child (graph, "operation", "lozell3:display", nullptr);
  gegl_node_link (input, display);
  std::vector<GtkWidget *> windows = opened ();
  ASSERT_EQ (windows.size (), 1u);
  GtkWidget *window = windows[0];
  g_object_add_weak_pointer (G_OBJECT (window), reinterpret_cast<gpointer *> (&window));
  ASSERT_TRUE (drain ());

  /* What the window manager's close button does. */
  GdkEvent *event = gdk_event_new (GDK_DELETE);
  // Freeing the event releases its GdkWindow, so the event needs a reference of its own.
  event->any.window = GDK_WINDOW (g_object_ref (gtk_widget_get_window (window)));
  // The operation connects no handler for the delete event, so GTK's default applies and destroys
  // the window.
  gtk_main_do_event (event);
  gdk_event_free (event);
  ASSERT_TRUE (drain ());
  ASSERT_EQ (window, nullptr);

  // The first display is still in the graph, with its window pointer nulled by the weak pointer. A
  // second one gives the test a live window that must survive the first one's removal.
  GeglNode *second = gegl_node_new_child (graph, "operation", "lozell3:display", nullptr);
  gegl_node_link (input, second);
  windows = opened ();
  ASSERT_EQ (windows.size (), 1u);
  GtkWidget *other = windows[0];
  g_object_add_weak_pointer (G_OBJECT (other), reinterpret_cast<gpointer *> (&other));
  ASSERT_TRUE (drain ());

  {
    LogCapture complaints ("Gtk", GLogLevelFlags (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
    // Held across the removal so that the second display cannot end there; if its window closed,
    // the first display would be the cause.
    g_object_ref (second);
    gegl_node_remove_child (graph, display);
    EXPECT_NE (other, nullptr) << "the first display closed the second one's window";
    g_object_unref (second);
    // Ends the second display while the log is still being captured, so complaints from either
    // disposal are noticed.
    g_clear_object (&graph);
    EXPECT_TRUE (complaints.lines.empty ()) << "a display destroyed a window that was gone";
  }
  EXPECT_EQ (other, nullptr);
  EXPECT_TRUE (opened ().empty ());
}

/* The view pulls through the pass-through node from whatever feeds the
   display, and follows changes upstream. */
TEST_F (ImageViewDisplayTest, TheViewFollowsItsInput)
{
  // A split at 40 in an image 40 wide leaves no blue part, so the centre starts out red.
  GeglNode *input = source ({ 0, 0, 40, 40 }, 40);
  GeglNode *display = gegl_node_new_child (graph, "operation", "lozell3:display", nullptr);
  gegl_node_link (input, display);
  const std::vector<GtkWidget *> windows = opened ();
  ASSERT_EQ (windows.size (), 1u);
  GtkWidget *window = windows[0];
  LozellView *view = view_in (window);
  gtk_window_resize (GTK_WINDOW (window), 40, 40);
  ASSERT_TRUE (settle ([&] { return gtk_widget_get_allocated_width (GTK_WIDGET (view)) == 40; }));
  ASSERT_TRUE (drain ());

  // Draws the view afresh on each call, so a second call shows the state after a change upstream.
  // The pixel is copied out before its surface is destroyed.
  auto centre = [&] {
    cairo_surface_t *surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t *cr = cairo_create (surface);
    gtk_widget_draw (GTK_WIDGET (view), cr);
    cairo_destroy (cr);
    const uint32_t p = pixel_at (surface, 20, 20);
    cairo_surface_destroy (surface);
    return p;
  };
  EXPECT_EQ (centre (), red);

  GeglBuffer *green_buffer = solid_buffer ({ 0, 0, 40, 40 }, { 0, 1, 0, 1 });
  // Only the source's buffer is replaced; no link changes and the view is not told directly, so
  // the new colour has to arrive through the graph.
  gegl_node_set (input, "buffer", green_buffer, nullptr);
  g_object_unref (green_buffer);
  ASSERT_TRUE (drain ());
  EXPECT_EQ (centre (), green);
}

} // namespace
