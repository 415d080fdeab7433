// The default node and dock renderers: positions of dock points, hit tests
// with their strict bounds, minimum sizes, labels, the abstract operations
// and what draw_node puts on an image surface.
#include "editor-test-support.h"

#include <functional>

using namespace editor_test;

namespace editor_test {
Environment *
environment ()
{
  static Environment *env
      = static_cast<Environment *> (::testing::AddGlobalTestEnvironment (new Environment));
  return env;
}
} // namespace editor_test

namespace {

[[maybe_unused]] Environment *registered = environment ();

// A node renderer that implements nothing.
typedef LowendaNodeRenderer BareRenderer;
typedef LowendaNodeRendererClass BareRendererClass;
G_DEFINE_TYPE (BareRenderer, bare_renderer, LOWENDA_TYPE_NODE_RENDERER)
void
bare_renderer_class_init (BareRendererClass *)
{
}
void
bare_renderer_init (BareRenderer *)
{
}

class Renderers : public ::testing::Test {
protected:
  QuietLogs logs;
  GtkWidget *window = nullptr;
  LopryxNode *gnode = nullptr;
  LowendaNode *node = nullptr;
  LowendaNodeRenderer *renderer = nullptr;
  GList *docks = nullptr;
  GtkAllocation alloc = { 100, 50, 200, 0 };
  int title_h = 0, row0 = 0, row1 = 0;

  void
  SetUp () override
  {
    ASSERT_TRUE (environment ()->ready) << environment ()->why;
    // Sources are registered first: renderer 0 draws "out", renderer 1 "in".
    gnode = model_node ("Node", { "-in", "+out" });
    node = LOWENDA_NODE (g_object_ref_sink (lowenda_node_new (gnode)));
    // In a window the node's style follows the theme's colours.
    window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (node));
    renderer = lowenda_node_get_node_renderer (node);
    docks = lowenda_node_get_dock_renderers (node);
    int w, h;
    markup_size ("<b>Node</b>", &w, &h);
    title_h = 15 + MAX (h, 16);
    markup_size ("out", &w, &h);
    row0 = MAX (h, 16) + 3;
    markup_size ("in", &w, &h);
    row1 = MAX (h, 16) + 3;
    alloc.height = title_h + 20 + row0 + row1;
  }
  void
  TearDown () override
  {
    if (window)
      gtk_widget_destroy (window);
    if (node)
      g_object_unref (node);
    if (gnode)
      g_object_unref (gnode);
    logs.expect_quiet ();
  }
  LopryxDock *
  at (int x, int y)
  {
    GdkPoint p = { x, y };
    LopryxDock *d = lowenda_node_renderer_get_dock_on_position (renderer, &p, docks, 10, &alloc);
    if (d)
      g_object_unref (d);
    return d;
  }
};

TEST_F (Renderers, DefaultsOfBothRenderers)
{
  EXPECT_EQ (lowenda_node_renderer_get_title_spacing (renderer), 15);
  EXPECT_EQ (lowenda_node_renderer_get_delete_btn_size (renderer), 16);
  EXPECT_EQ (lowenda_node_renderer_get_resize_handle_size (renderer), 10);
  LowendaDockRenderer *dr = LOWENDA_DOCK_RENDERER (docks->data);
  EXPECT_EQ (lowenda_dock_renderer_get_dockpoint_height (dr), 16);
  EXPECT_EQ (lowenda_dock_renderer_get_spacing_x (dr), 5);
  EXPECT_EQ (lowenda_dock_renderer_get_spacing_y (dr), 3);
  EXPECT_EQ (lowenda_default_node_renderer_get_title_line_height (LOWENDA_DEFAULT_NODE_RENDERER (renderer)),
      title_h);
  int notified = 0;
  g_signal_connect_swapped (renderer, "notify", G_CALLBACK (+[] (int *n) { ++*n; }), &notified);
  g_object_set (renderer, "title-spacing", 15, "delete-btn-size", 20, nullptr);
  EXPECT_EQ (notified, 2);
  EXPECT_EQ (lowenda_node_renderer_get_delete_btn_size (renderer), 20);
}

TEST_F (Renderers, DockPositionsFollowTheIndexRule)
{
  LopryxDock *in = dock (gnode, "in"), *out = dock (gnode, "out");
  int x = -1, y = -1;
  // Renderer 0 (the source) sits on the right edge of the first row.
  ASSERT_TRUE (lowenda_node_renderer_get_dock_position (renderer, out, docks, 10, &alloc, &x, &y));
  EXPECT_EQ (x, 100 + 200 - 10 - 8);
  EXPECT_EQ (y, 50 + 10 + title_h + 8);
  // Renderer 1 (the sink) sits on the left edge, one row of its own height
  // lower.
  ASSERT_TRUE (lowenda_node_renderer_get_dock_position (renderer, in, docks, 10, &alloc, &x, &y));
  EXPECT_EQ (x, 100 + 10 + 8);
  EXPECT_EQ (y, 50 + 10 + title_h + 8 + row1);

  LopryxSimpleSink *stranger = model_test::int_sink (0);
  EXPECT_FALSE (
      lowenda_node_renderer_get_dock_position (renderer, LOPRYX_DOCK (stranger), docks, 10, &alloc, &x, &y));
  EXPECT_EQ (x, 0);
  EXPECT_EQ (y, 0);
  g_object_unref (stranger);
}

TEST_F (Renderers, HitTestsHaveStrictBounds)
{
  LopryxDock *in = dock (gnode, "in"), *out = dock (gnode, "out");
  const int y0 = 50 + 10 + title_h;        // top of row 0
  const int y1 = 50 + 10 + title_h + row1; // top of row 1 (index rule)
  const int sx0 = 110, ox0 = 100 + 200 - 10 - 16;
  struct {
    int x, y;
    LopryxDock *expected;
  } cases[] = {
    { ox0 + 8, y0 + 8, out }, { ox0 + 1, y0 + 1, out }, { ox0 + 15, y0 + 15, out }, { ox0, y0 + 8, nullptr },
    { ox0 + 16, y0 + 8, nullptr }, { ox0 + 8, y0, nullptr }, { sx0 + 8, y1 + 8, in },
    { sx0, y1 + 8, nullptr }, { sx0 + 8, y1 + 16, nullptr },
    { sx0 + 8, y0 + 8, nullptr }, // the sink column in the source's row
  };
  for (auto &c : cases)
    EXPECT_EQ (at (c.x, c.y), c.expected) << c.x << "," << c.y;

  // The close button: a 16-pixel square at the top right inside the
  // border; the resize handle: the last 10 pixels of both edges.
  const int bx = 100 + 200 - 16 - 10, by = 60, right = 300, bottom = 50 + alloc.height;
  struct {
    int x, y;
    bool close, resize;
  } spots[] = {
    { bx + 1, by + 1, true, false },
    { bx + 15, by + 15, true, false },
    { bx, by + 5, false, false },
    { bx + 16, by + 5, false, false },
    { bx + 5, by, false, false },
    { right - 1, bottom - 1, false, true },
    { right - 9, bottom - 9, false, true },
    { right - 10, bottom - 1, false, false },
    { right, bottom - 1, false, false },
    { right - 1, bottom, false, false },
  };
  for (auto &s : spots)
    {
      GdkPoint p = { s.x, s.y };
      EXPECT_EQ (bool (lowenda_node_renderer_is_on_closebutton (renderer, &p, &alloc, 10)), s.close)
          << s.x << "," << s.y;
      EXPECT_EQ (bool (lowenda_node_renderer_is_on_resize_handle (renderer, &p, &alloc, 10)), s.resize)
          << s.x << "," << s.y;
    }
}

TEST_F (Renderers, MinimumSizesAddTitleBorderAndRows)
{
  int tw, th, ow, oh, iw, ih;
  markup_size ("<b>Node</b>", &tw, &th);
  markup_size ("out", &ow, &oh);
  markup_size ("in", &iw, &ih);
  EXPECT_EQ (lowenda_node_renderer_get_min_height (renderer, docks, nullptr, 10), title_h + 20 + row0 + row1);
  int widest = MAX (tw + 15 + 16, MAX (ow, iw) + 16 + 3);
  EXPECT_EQ (lowenda_node_renderer_get_min_width (renderer, docks, nullptr, 10), widest + 20);
  EXPECT_EQ (lowenda_dock_renderer_get_min_width (LOWENDA_DOCK_RENDERER (docks->data)), ow + 16 + 3);

  // An empty name drops the title's width but keeps its line.
  lowenda_node_renderer_update_name_layout (renderer, "");
  EXPECT_EQ (lowenda_node_renderer_get_min_width (renderer, docks, nullptr, 10), MAX (ow, iw) + 16 + 3 + 20);
  EXPECT_EQ (lowenda_default_node_renderer_get_title_line_height (LOWENDA_DEFAULT_NODE_RENDERER (renderer)),
      15 + MAX (th, 16));

  // A child widget's minimum height comes below the docks.
  GtkWidget *child = gtk_label_new ("child");
  g_object_ref_sink (child);
  gint child_min = 0;
  gtk_widget_get_preferred_height (child, &child_min, nullptr);
  GList *children = g_list_append (nullptr, child);
  EXPECT_EQ (lowenda_node_renderer_get_min_height (renderer, docks, children, 10),
      title_h + 20 + row0 + row1 + child_min);
  g_list_free (children);
  g_object_unref (child);
}

TEST_F (Renderers, DockLabelsShowTypesOnRequest)
{
  LowendaDockRenderer *in = LOWENDA_DOCK_RENDERER (docks->next->data);
  int changed = 0;
  g_signal_connect_swapped (in, "size-changed", G_CALLBACK (+[] (int *n) { ++*n; }), &changed);
  int w, h;
  lowenda_dock_renderer_update_name_layout (in, TRUE);
  markup_size ("<i>gint</i> : in", &w, &h);
  EXPECT_EQ (lowenda_dock_renderer_get_min_width (in), w + 16 + 3);
  lopryx_dock_set_typename (dock (gnode, "in"), "number");
  lowenda_dock_renderer_update_name_layout (in, TRUE);
  markup_size ("<i>number</i> : in", &w, &h);
  EXPECT_EQ (lowenda_dock_renderer_get_min_width (in), w + 16 + 3);
  lowenda_dock_renderer_update_name_layout (in, FALSE);
  markup_size ("in", &w, &h);
  EXPECT_EQ (lowenda_dock_renderer_get_min_width (in), w + 16 + 3);
  // Names and types are text, not markup.
  lopryx_dock_set_typename (dock (gnode, "in"), "list<int> & more");
  lowenda_dock_renderer_update_name_layout (in, TRUE);
  markup_size ("<i>list&lt;int&gt; &amp; more</i> : in", &w, &h);
  EXPECT_EQ (lowenda_dock_renderer_get_min_width (in), w + 16 + 3);
  // Six: the node widget also answers each new typename.
  EXPECT_EQ (changed, 6);
  LopryxDock *d = lowenda_dock_renderer_get_dock (in);
  EXPECT_EQ (d, dock (gnode, "in"));
  g_object_unref (d);
}

TEST_F (Renderers, AbstractOperationsComplainAndReturnNothing)
{
  LowendaNodeRenderer *bare = lowenda_node_renderer_construct (bare_renderer_get_type ());
  GdkPoint p = { 0, 0 };
  struct {
    std::function<void ()> call;
    const char *method;
  } cases[] = {
    { [&] { lowenda_node_renderer_draw_node (bare, nullptr, nullptr, &alloc, nullptr, nullptr, 0, TRUE); },
        "lowenda_node_renderer_draw_node" },
    { [&] { EXPECT_EQ (lowenda_node_renderer_get_dock_on_position (bare, &p, nullptr, 0, &alloc), nullptr); },
        "lowenda_node_renderer_get_dock_on_position" },
    { [&] { EXPECT_FALSE (lowenda_node_renderer_is_on_closebutton (bare, &p, &alloc, 0)); },
        "lowenda_node_renderer_is_on_closebutton" },
    { [&] { EXPECT_EQ (lowenda_node_renderer_get_min_width (bare, nullptr, nullptr, 0), 0); },
        "lowenda_node_renderer_get_min_width" },
    { [&] { lowenda_node_renderer_update_name_layout (bare, "x"); },
        "lowenda_node_renderer_update_name_layout" },
  };
  for (auto &c : cases)
    {
      logs.clear ();
      c.call ();
      ASSERT_EQ (logs.editor.lines.size (), 1u);
      EXPECT_EQ (logs.editor.lines[0],
          std::string ("Type `BareRenderer' does not implement abstract method `") + c.method + "'");
    }
  logs.clear ();
  g_object_unref (bare);
}

TEST_F (Renderers, ArgumentChecks)
{
  GdkPoint p = { 0, 0 };
  const std::vector<model_test::RefusedCall> cases = {
    { [&] { lowenda_node_renderer_draw_node (nullptr, nullptr, nullptr, &alloc, nullptr, nullptr, 0, TRUE); },
        "self != NULL" },
    { [&] { lowenda_node_renderer_draw_node (renderer, nullptr, nullptr, &alloc, docks, nullptr, 0, TRUE); },
        "cr != NULL" },
    { [&] { lowenda_node_renderer_get_dock_on_position (renderer, nullptr, docks, 10, &alloc); },
        "p != NULL" },
    { [&] { lowenda_node_renderer_is_on_closebutton (renderer, &p, nullptr, 10); }, "alloc != NULL" },
    { [&] { lowenda_node_renderer_update_name_layout (renderer, nullptr); }, "name != NULL" },
    { [&] { EXPECT_EQ (lowenda_default_node_renderer_new (nullptr), nullptr); }, "n != NULL" },
    { [&] { EXPECT_EQ (lowenda_default_dock_renderer_new (node, nullptr), nullptr); }, "d != NULL" },
    { [&] { lowenda_dock_renderer_get_min_width (nullptr); }, "self != NULL" },
  };
  model_test::expect_refused (cases, logs.editor.lines, [&] { logs.clear (); });
  logs.clear ();
}

// draw_node on a white image surface: the node's frame and background over
// its allocation, the grey resize triangle in the bottom right corner and
// the close icon only when the editor is editable.
TEST_F (Renderers, DrawNodePaintsHandleAndCloseIcon)
{
  auto draw = [&] (gboolean editable) {
    cairo_surface_t *surface = white_surface (400, 300);
    cairo_t *cr = cairo_create (surface);
    lowenda_node_renderer_draw_node (
        renderer, cr, gtk_widget_get_style_context (GTK_WIDGET (node)), &alloc, docks, nullptr, 10, editable);
    cairo_destroy (cr);
    return surface;
  };
  cairo_surface_t *editable = draw (TRUE), *fixed = draw (FALSE);

  // Outside the node nothing is painted.
  Rgb outside = pixel (editable, 50, 20);
  EXPECT_EQ (outside.r + outside.g + outside.b, 3 * 255);

  // Inside the triangle the half-transparent grey darkens the background
  // drawn there; just outside the hypotenuse it does not.
  const int right = 300, bottom = 50 + alloc.height;
  Rgb in_handle = pixel (fixed, right - 2, bottom - 2);
  Rgb beside = pixel (fixed, right - 12, bottom - 12);
  EXPECT_LT (in_handle.r + in_handle.g + in_handle.b, beside.r + beside.g + beside.b - 30);
  EXPECT_NEAR (in_handle.r, in_handle.b, 20); // grey, not a colour

  // The close icon changes the pixels from the close button's top left
  // corner on (the theme may give a larger icon than asked for), and
  // nothing else.
  int differing_in_button = 0, differing_elsewhere = 0;
  const int bx = right - 16 - 10, by = 60;
  for (int y = 0; y < 300; y++)
    for (int x = 0; x < 400; x++)
      {
        Rgb a = pixel (editable, x, y), b = pixel (fixed, x, y);
        bool differs = a.r != b.r || a.g != b.g || a.b != b.b;
        bool in_button = x >= bx && x < bx + 32 && y >= by && y < by + 32;
        (in_button ? differing_in_button : differing_elsewhere) += differs;
      }
  EXPECT_GT (differing_in_button, 10);
  EXPECT_EQ (differing_elsewhere, 0);
  // The title is written in the theme's dark text colour from the top left
  // corner inside the border.
  int dark = 0;
  for (int y = 60; y < 60 + title_h - 15; y++)
    for (int x = 110; x < 160; x++)
      {
        Rgb c = pixel (fixed, x, y);
        dark += c.r + c.g + c.b < 3 * 128;
      }
  EXPECT_GT (dark, 10);
  cairo_surface_destroy (editable);
  cairo_surface_destroy (fixed);
}

TEST_F (Renderers, LinkedDockPointsLookChecked)
{
  // The dock point of a linked dock is drawn in the checked state.
  auto draw = [&] () {
    cairo_surface_t *surface = white_surface (400, 300);
    cairo_t *cr = cairo_create (surface);
    lowenda_node_renderer_draw_node (
        renderer, cr, gtk_widget_get_style_context (GTK_WIDGET (node)), &alloc, docks, nullptr, 10, FALSE);
    cairo_destroy (cr);
    return surface;
  };
  cairo_surface_t *free_dock = draw ();
  LopryxSimpleSource *feed = model_test::int_source (0);
  ASSERT_TRUE (lopryx_dock_link (LOPRYX_DOCK (feed), dock (gnode, "in"), nullptr));
  cairo_surface_t *linked = draw ();
  int differing = 0;
  const int x0 = 110, y0 = 50 + 10 + title_h + row0;
  for (int y = y0; y < y0 + 16; y++)
    for (int x = x0; x < x0 + 16; x++)
      {
        Rgb a = pixel (free_dock, x, y), b = pixel (linked, x, y);
        differing += a.r != b.r || a.g != b.g || a.b != b.b;
      }
  EXPECT_GT (differing, 0);
  lopryx_dock_unlink_all (LOPRYX_DOCK (feed), nullptr);
  g_object_unref (feed);
  cairo_surface_destroy (free_dock);
  cairo_surface_destroy (linked);
}

} // namespace
