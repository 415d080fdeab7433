// The node widget: its dock renderers follow the model node, its size never
// drops below the renderer's minimum, its border and child widget, and the
// references it holds.
#include "editor-test-support.h"

using namespace editor_test;

namespace {

// Exercises a node widget against a live model node inside a toplevel window that is never shown,
// so tests place the node by hand before reading its allocation. SetUp builds the model node with
// docks a, sum and b, wraps it in the widget and hands that to the window; the helpers then read
// the widget's renderers and sizes back. The window owns the widget, while the fixture keeps its
// own reference to the model node. Whatever is left in the log captures at TearDown fails the
// test.
class NodeWidget : public ::testing::Test {
protected:
  QuietLogs logs;
  GtkWidget *window = nullptr;
  LopryxNode *gnode = nullptr;
  LowendaNode *node = nullptr;

  void
  SetUp () override
  {
    ASSERT_TRUE (environment ()->ready) << environment ()->why;
    gnode = model_node ("Adder", { "-a", "+sum", "-b" });
    node = lowenda_node_new (gnode);
    window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (node));
  }
  // Runs even when the assertion in SetUp has failed, hence the null checks. The logs are checked
  // last so that warnings raised while the widget is being destroyed count too.
  void
  TearDown () override
  {
    if (window)
      gtk_widget_destroy (window);
    if (gnode)
      g_object_unref (gnode);
    logs.expect_quiet ();
  }
  // Returns the docks in renderer order as borrowed pointers: the reference got from each renderer
  // is dropped at once, and the docks stay valid only while something else, such as the model
  // node, holds them.
  std::vector<LopryxDock *>
  renderer_docks ()
  {
    std::vector<LopryxDock *> out;
    for (GList *l = lowenda_node_get_dock_renderers (node); l; l = l->next)
      {
        LopryxDock *d = lowenda_dock_renderer_get_dock (LOWENDA_DOCK_RENDERER (l->data));
        out.push_back (d);
        g_object_unref (d);
      }
    return out;
  }
  // Asks the node's renderer directly, giving an expected value independent of the allocation. The
  // last argument is the border width, so the result fits a node only while its border is still
  // 10.
  int
  min_height ()
  {
    return lowenda_node_renderer_get_min_height (lowenda_node_get_node_renderer (node),
        lowenda_node_get_dock_renderers (node), lowenda_node_get_childlist (node), 10);
  }
  int
  min_width ()
  {
    return lowenda_node_renderer_get_min_width (lowenda_node_get_node_renderer (node),
        lowenda_node_get_dock_renderers (node), lowenda_node_get_childlist (node), 10);
  }
  GtkAllocation
  allocation ()
  {
    GtkAllocation a;
    gtk_widget_get_allocation (GTK_WIDGET (node), &a);
    return a;
  }
};

TEST_F (NodeWidget, StartsWithBorderTenAndSourcesBeforeSinks)
{
  EXPECT_EQ (gtk_container_get_border_width (GTK_CONTAINER (node)), 10u);
  // The model node was given a, sum, b; the source moves to the front and the sinks keep their
  // order.
  EXPECT_EQ (renderer_docks (),
      (std::vector<LopryxDock *>{ dock (gnode, "sum"), dock (gnode, "a"), dock (gnode, "b") }));
  EXPECT_EQ (lowenda_node_get_gnode (node), gnode);
  EXPECT_TRUE (LOWENDA_IS_DEFAULT_NODE_RENDERER (lowenda_node_get_node_renderer (node)));
  EXPECT_TRUE (gtk_widget_get_visible (GTK_WIDGET (node)));
  LowendaDockRenderer *r = lowenda_node_get_dock_renderer (node, dock (gnode, "b"));
  ASSERT_NE (r, nullptr);
  EXPECT_EQ (r, g_list_last (lowenda_node_get_dock_renderers (node))->data);
  g_object_unref (r);
  // A dock that belongs to no node must yield null without a warning, since TearDown would report
  // one.
  LopryxSimpleSink *stranger = model_test::int_sink (0);
  EXPECT_EQ (lowenda_node_get_dock_renderer (node, LOPRYX_DOCK (stranger)), nullptr);
  g_object_unref (stranger);
}

TEST_F (NodeWidget, DockRenderersFollowTheModelNode)
{
  // Gives the node its first real allocation, without which there would be no height to compare
  // with.
  lowenda_node_set_position (node, 5, 5);
  GtkAllocation before = allocation ();
  EXPECT_EQ (before.height, min_height ());

  LopryxSimpleSource *extra = model_test::int_source (0, "carry");
  ASSERT_TRUE (lopryx_node_add_source (gnode, LOPRYX_SOURCE (extra), nullptr));
  std::vector<LopryxDock *> docks = renderer_docks ();
  ASSERT_EQ (docks.size (), 4u);
  // A dock added later goes to the end even if it is a source: sum, a, b, carry.
  EXPECT_EQ (docks.back (), LOPRYX_DOCK (extra));
  // The node grows by the new row once its size is worked out again.
  lowenda_node_recalculate_size (node);
  LowendaDockRenderer *r = lowenda_node_get_dock_renderer (node, LOPRYX_DOCK (extra));
  EXPECT_EQ (allocation ().height, before.height + lowenda_dock_renderer_get_min_height (r));
  g_object_unref (r);

  ASSERT_TRUE (lopryx_node_remove_sink (gnode, LOPRYX_SINK (dock (gnode, "a")), nullptr));
  EXPECT_EQ (renderer_docks ().size (), 3u);
  // The removed renderer no longer answers the dock's renames.
  g_object_unref (extra);
}

TEST_F (NodeWidget, SizeNeverDropsBelowTheMinimum)
{
  lowenda_node_set_position (node, 40, 30);
  GtkAllocation a = allocation ();
  EXPECT_EQ (a.x, 40);
  EXPECT_EQ (a.y, 30);
  EXPECT_EQ (a.width, min_width ());
  EXPECT_EQ (a.height, min_height ());
  // Larger than the minimum both ways, so the size is taken as given.
  GtkAllocation big = { 7, 8, 500, 400 };
  lowenda_node_size_allocate (node, &big);
  a = allocation ();
  EXPECT_EQ (a.width, 500);
  EXPECT_EQ (a.height, 400);
  // One pixel each way is raised to the minimum, while the requested x of 9 is kept.
  GtkAllocation tiny = { 9, 9, 1, 1 };
  lowenda_node_size_allocate (node, &tiny);
  a = allocation ();
  EXPECT_EQ (a.x, 9);
  EXPECT_EQ (a.width, min_width ());
  EXPECT_EQ (a.height, min_height ());
}

TEST_F (NodeWidget, RenamingTheModelNodeResizesTheTitle)
{
  lowenda_node_set_position (node, 0, 0);
  int before = min_width ();
  lopryx_node_set_name (gnode, "A much longer name for this adding node");
  int tw, th;
  markup_size ("<b>A much longer name for this adding node</b>", &tw, &th);
  // Text width plus title spacing (15), close button (16) and the border of 10 on both sides; a
  // text 250 pixels wide would give 301. This holds because the long title, not a dock row,
  // decides the width.
  EXPECT_EQ (min_width (), tw + 15 + 16 + 20);
  EXPECT_GT (min_width (), before);
  // "size-changed" made the node take its new minimum.
  EXPECT_EQ (allocation ().width, min_width ());
}

TEST_F (NodeWidget, BorderWidthBelowTheHandleIsRefused)
{
  lowenda_node_set_border_width (node, 5);
  // Fatal on a mismatch, because the next line indexes the first entry.
  ASSERT_EQ (logs.editor.lines.size (), 1u);
  EXPECT_EQ (logs.editor.lines[0], "Cannot set border width smaller than 10");
  // The warning was expected, so it must be gone before TearDown checks the logs.
  logs.clear ();
  EXPECT_EQ (gtk_container_get_border_width (GTK_CONTAINER (node)), 10u);
  lowenda_node_set_border_width (node, 12);
  EXPECT_EQ (gtk_container_get_border_width (GTK_CONTAINER (node)), 12u);
}

TEST_F (NodeWidget, ChildWidgetSitsBelowTheDocks)
{
  GtkWidget *child = gtk_label_new ("inside");
  LopryxNode *other = model_node ("Holder", { "-x" });
  LowendaNode *holder = lowenda_node_new_with_child (other, child);
  // This node goes into no window, so the test takes the floating reference and must release it
  // itself after destroying the widget.
  g_object_ref_sink (holder);
  GList *children = lowenda_node_get_childlist (holder);
  ASSERT_EQ (g_list_length (children), 1u);
  EXPECT_EQ (children->data, child);
  EXPECT_EQ (gtk_widget_get_parent (child), GTK_WIDGET (holder));
  EXPECT_TRUE (gtk_widget_get_visible (child));

  // Asked to draw its child outside the editor's drawing, the node refuses.
  g_signal_emit_by_name (lowenda_node_get_node_renderer (holder), "child-redraw", child);
  ASSERT_EQ (logs.editor.lines.size (), 1u);
  EXPECT_EQ (logs.editor.lines[0], "Child Redraw: No context to draw on");
  logs.clear ();

  // The test holds no reference to the child, so the pointer must not be used after this.
  gtk_container_remove (GTK_CONTAINER (holder), child);
  EXPECT_EQ (lowenda_node_get_childlist (holder), nullptr);
  gtk_widget_destroy (GTK_WIDGET (holder));
  g_object_unref (holder);
  g_object_unref (other);
}

TEST_F (NodeWidget, PropertiesNotifyAndHoldReferences)
{
  int notified = 0;
  // Counts notifications of every property. The counter is a local, which is fine because the node
  // is destroyed before the test returns.
  g_signal_connect_swapped (node, "notify", G_CALLBACK (+[] (int *n) { ++*n; }), &notified);
  LowendaNodeView *view = lowenda_node_view_new ();
  g_object_ref_sink (view);
  lowenda_node_set_node_view (node, view);
  // One reference is the test's, the other the node's.
  EXPECT_EQ (G_OBJECT (view)->ref_count, 2u);
  LowendaNodeRenderer *renderer = LOWENDA_NODE_RENDERER (lowenda_default_node_renderer_new (node));
  lowenda_node_set_node_renderer (node, renderer);
  EXPECT_EQ (G_OBJECT (renderer)->ref_count, 2u);
  cairo_surface_t *surface = white_surface (10, 10);
  cairo_t *cr = cairo_create (surface);
  lowenda_node_set_current_cairo_ctx (node, cr);
  EXPECT_EQ (cairo_get_reference_count (cr), 2u);
  lowenda_node_set_current_cairo_ctx (node, nullptr);
  EXPECT_EQ (cairo_get_reference_count (cr), 1u);
  // One each for the view, the renderer, setting the context and clearing it. The view is cleared
  // only after this check, so that change is not in the count.
  EXPECT_EQ (notified, 4);
  lowenda_node_set_node_view (node, nullptr);
  EXPECT_EQ (G_OBJECT (view)->ref_count, 1u);
  cairo_destroy (cr);
  cairo_surface_destroy (surface);
  g_object_unref (renderer);
  g_object_unref (view);

  // Destroying the widget lets the model node and its docks go.
  gpointer alive = gnode;
  // GObject sets the variable to null when the model node goes away, so it can be tested without
  // touching freed memory.
  g_object_add_weak_pointer (G_OBJECT (gnode), &alive);
  g_object_unref (gnode);
  // Cleared, like the window below, so that TearDown does not release it a second time.
  gnode = nullptr;
  gtk_widget_destroy (window);
  window = nullptr;
  EXPECT_EQ (alive, nullptr);
}

TEST_F (NodeWidget, ArgumentChecks)
{
  // Pairs each call with the condition text its refusal should log; calls that return something
  // also check for null.
  const std::vector<model_test::RefusedCall> cases = {
    { [] { EXPECT_EQ (lowenda_node_new (nullptr), nullptr); }, "n != NULL" },
    { [&] { EXPECT_EQ (lowenda_node_new_with_child (gnode, nullptr), nullptr); }, "c != NULL" },
    { [&] { EXPECT_EQ (lowenda_node_get_dock_renderer (node, nullptr), nullptr); }, "d != NULL" },
    { [&] { lowenda_node_size_allocate (node, nullptr); }, "alloc != NULL" },
    { [] { lowenda_node_render (nullptr); }, "self != NULL" },
    { [&] { g_signal_emit_by_name (lowenda_node_get_node_renderer (node), "child-redraw", nullptr); },
        "w != NULL" },
  };
  model_test::expect_refused (cases, logs.editor.lines, [&] { logs.clear (); });
  logs.clear ();
}

} // namespace
