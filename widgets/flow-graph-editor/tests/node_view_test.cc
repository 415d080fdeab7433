// The node editor with pointer events: connection drags that end in the
// model's link and unlink operations, the type and cycle rules for offering
// a link, moving, resizing and deleting nodes, and the colours of links.
#include "editor-test-support.h"
#include "main-loop.h"

using namespace editor_test;

namespace {

// A (at 20,20) feeds nothing yet; B (at 300,20) and C (at 300,250) take
// integers; C also has a string input.
class View : public Editor {
protected:
  LopryxNode *a = nullptr, *b = nullptr, *c = nullptr;
  LopryxDock *a_out = nullptr, *a_in = nullptr, *b_in = nullptr, *b_out = nullptr, *b_in2 = nullptr,
             *c_str = nullptr, *c_in = nullptr;

  void
  SetUp () override
  {
    Editor::SetUp ();
    if (HasFatalFailure ())
      return;
    a = model_node ("A", { "+a_out", "-a_in" });
    b = model_node ("B", { "-b_in", "+b_out", "-b_in2" });
    c = model_node ("C", { "-c_str$", "-c_in" });
    a_out = dock (a, "a_out");
    a_in = dock (a, "a_in");
    b_in = dock (b, "b_in");
    b_out = dock (b, "b_out");
    b_in2 = dock (b, "b_in2");
    c_str = dock (c, "c_str");
    c_in = dock (c, "c_in");
    add (a, 20, 20);
    add (b, 300, 20);
    add (c, 300, 250);
  }
  void
  TearDown () override
  {
    Editor::TearDown ();
    for (LopryxNode *n : { a, b, c })
      if (n)
        g_object_unref (n);
  }
  void
  drag_dock (LopryxNode *from_node, LopryxDock *from, LopryxNode *to_node, LopryxDock *to)
  {
    GdkPoint p = dock_point (from_node, from), q = dock_point (to_node, to);
    drag (p.x, p.y, q.x, q.y);
  }
  // A point of the node's title line away from the close button.
  GdkPoint
  body (LopryxNode *n)
  {
    GtkAllocation al = allocation (n);
    return GdkPoint{ al.x + 14, al.y + 14 };
  }
};

TEST_F (View, DraggingBetweenDocksLinksThemThroughTheModel)
{
  drag_dock (a, a_out, b, b_in);
  EXPECT_TRUE (lopryx_dock_is_linked_to (a_out, b_in));
  EXPECT_TRUE (lopryx_dock_is_linked_to (b_in, a_out));
  // From the sink's side the link runs the same way.
  drag_dock (b, b_in2, a, a_out);
  EXPECT_TRUE (lopryx_dock_is_linked_to (a_out, b_in2));
  EXPECT_EQ (g_list_length (lopryx_source_get_sinks (LOPRYX_SOURCE (a_out))), 2u);
  // The gesture leaves no dock marked as the drag's origin or target.
  for (LopryxDock *d : { a_out, b_in, b_in2 })
    EXPECT_FALSE (lopryx_dock_get_active (d));
}

TEST_F (View, UnsuitableTargetsAreNeitherOfferedNorLinked)
{
  ASSERT_TRUE (lopryx_dock_link (a_out, b_in, nullptr)); // A feeds B
  struct {
    const char *why;
    LopryxNode *from_node;
    LopryxDock *from;
    LopryxNode *to_node;
    LopryxDock *to;
  } cases[] = {
    { "another value type", a, a_out, c, c_str },
    { "the same node", b, b_out, b, b_in2 },
    { "a cycle", b, b_out, a, a_in },
    { "a cycle, started on the sink", a, a_in, b, b_out },
  };
  for (auto &t : cases)
    {
      GdkPoint p = dock_point (t.from_node, t.from), q = dock_point (t.to_node, t.to);
      press (p.x, p.y);
      for (int i = 1; i <= 8; i++)
        move (p.x + (q.x - p.x) * i / 8, p.y + (q.y - p.y) * i / 8);
      EXPECT_FALSE (lopryx_dock_get_highlight (t.to)) << t.why;
      EXPECT_FALSE (lopryx_dock_get_active (t.to)) << t.why;
      release (q.x, q.y);
      EXPECT_FALSE (lopryx_dock_is_linked_to (t.from, t.to)) << t.why;
      EXPECT_FALSE (lopryx_dock_is_linked_to (t.to, t.from)) << t.why;
    }
  EXPECT_TRUE (lopryx_dock_is_linked_to (a_out, b_in));
  EXPECT_FALSE (lopryx_dock_is_linked (a_in));
}

TEST_F (View, SuitableTargetIsHighlightedAndMarkedDuringTheDrag)
{
  GdkPoint p = dock_point (a, a_out), q = dock_point (b, b_in);
  EXPECT_TRUE (press (p.x, p.y));
  EXPECT_TRUE (lopryx_dock_get_active (a_out));
  for (int i = 1; i <= 8; i++)
    move (p.x + (q.x - p.x) * i / 8, p.y + (q.y - p.y) * i / 8);
  EXPECT_TRUE (lopryx_dock_get_highlight (b_in));
  EXPECT_TRUE (lopryx_dock_get_active (b_in));
  release (q.x, q.y);
  EXPECT_FALSE (lopryx_dock_get_active (b_in));
  EXPECT_TRUE (lopryx_dock_is_linked_to (a_out, b_in));
}

TEST_F (View, ALinkedSinkCanBeMovedOrDroppedAway)
{
  ASSERT_TRUE (lopryx_dock_link (a_out, b_in, nullptr));
  // Onto another free sink of the same type: the link moves there.
  drag_dock (b, b_in, c, c_in);
  EXPECT_FALSE (lopryx_dock_is_linked (b_in));
  EXPECT_TRUE (lopryx_dock_is_linked_to (a_out, c_in));
  // Onto empty space: the link goes.
  GdkPoint p = dock_point (c, c_in);
  drag (p.x, p.y, 200, 450);
  EXPECT_FALSE (lopryx_dock_is_linked (c_in));
  EXPECT_FALSE (lopryx_dock_is_linked (a_out));
}

TEST_F (View, PlainClicksUnlinkASinkAndLeaveASource)
{
  ASSERT_TRUE (lopryx_dock_link (a_out, b_in, nullptr));
  GdkPoint s = dock_point (a, a_out);
  press (s.x, s.y);
  release (s.x, s.y);
  EXPECT_TRUE (lopryx_dock_is_linked_to (a_out, b_in));
  GdkPoint k = dock_point (b, b_in);
  press (k.x, k.y);
  release (k.x, k.y);
  EXPECT_FALSE (lopryx_dock_is_linked (b_in));
  EXPECT_FALSE (lopryx_dock_is_linked (a_out));
}

TEST_F (View, NodesMoveOnlyBeyondTheThreshold)
{
  struct {
    int dx, dy, moved_x, moved_y;
  } cases[] = { { 3, 0, 0, 0 }, { 0, 3, 0, 0 }, { 4, 0, 4, 0 }, { 0, -4, 0, -4 }, { 10, 7, 10, 7 } };
  for (auto &t : cases)
    {
      lowenda_node_view_set_node_position (view, b, 300, 20);
      GdkPoint p = body (b);
      press (p.x, p.y);
      move (p.x + t.dx, p.y + t.dy);
      release (p.x + t.dx, p.y + t.dy);
      GtkAllocation al = allocation (b);
      EXPECT_EQ (al.x, 300 + t.moved_x) << t.dx << "," << t.dy;
      EXPECT_EQ (al.y, 20 + t.moved_y) << t.dx << "," << t.dy;
    }
  // Past the left and top edges a node stops at 0.
  GdkPoint p = body (a);
  drag (p.x, p.y, p.x - 100, p.y - 100);
  GtkAllocation al = allocation (a);
  EXPECT_EQ (al.x, 0);
  EXPECT_EQ (al.y, 0);
}

TEST_F (View, TheResizeHandleResizesDownToTheMinimum)
{
  GtkAllocation before = allocation (c);
  int right = before.x + before.width, bottom = before.y + before.height;
  drag (right - 2, bottom - 2, right + 38, bottom + 18);
  GtkAllocation after = allocation (c);
  EXPECT_EQ (after.x, before.x);
  EXPECT_EQ (after.width, before.width + 40);
  EXPECT_EQ (after.height, before.height + 20);
  right = after.x + after.width;
  bottom = after.y + after.height;
  drag (right - 2, bottom - 2, right - 300, bottom - 300);
  GtkAllocation shrunk = allocation (c);
  EXPECT_EQ (shrunk.width, before.width);
  EXPECT_EQ (shrunk.height, before.height);
}

TEST_F (View, NotEditableMeansNoGestureChangesAnything)
{
  lowenda_node_view_set_editable (view, FALSE);
  EXPECT_FALSE (lowenda_node_view_get_editable (view));
  drag_dock (a, a_out, b, b_in);
  EXPECT_FALSE (lopryx_dock_is_linked (a_out));
  GdkPoint p = body (b);
  drag (p.x, p.y, p.x + 50, p.y + 50);
  EXPECT_EQ (allocation (b).x, 300);
  GtkAllocation al = allocation (a);
  int bx = al.x + al.width - 16 - 10 + 8, by = al.y + 10 + 8;
  press (bx, by);
  release (bx, by);
  EXPECT_EQ (allocation (a).width, al.width);
}

TEST_F (View, TheCloseButtonDeletesTheNodeAndItsLinks)
{
  ASSERT_TRUE (lopryx_dock_link (a_out, b_in, nullptr));
  GtkAllocation al = allocation (a);
  int bx = al.x + al.width - 16 - 10 + 8, by = al.y + 10 + 8;

  // Pressed, then released elsewhere on the node: nothing is deleted.
  GdkPoint p = body (a);
  press (bx, by);
  move (p.x, p.y);
  release (p.x, p.y);
  EXPECT_GT (allocation (a).width, 0);
  EXPECT_TRUE (lopryx_dock_is_linked_to (a_out, b_in));

  al = allocation (a);
  bx = al.x + al.width - 16 - 10 + 8;
  by = al.y + 10 + 8;
  press (bx, by);
  EXPECT_TRUE (release (bx, by));
  GtkAllocation gone = allocation (a);
  EXPECT_EQ (gone.width, 0);
  EXPECT_FALSE (lopryx_dock_is_linked (b_in));
  // The model node stays the caller's; the editor let go of it.
  EXPECT_EQ (G_OBJECT (a)->ref_count, 1u);
}

TEST_F (View, LinksToNodesOutsideTheViewAreSkipped)
{
  // D is not in the view but feeds C and is fed by A.
  LopryxNode *d = model_node ("D", { "+d_out", "-d_in" });
  ASSERT_TRUE (lopryx_dock_link (dock (d, "d_out"), c_in, nullptr));
  ASSERT_TRUE (lopryx_dock_link (a_out, dock (d, "d_in"), nullptr));
  cairo_surface_destroy (render ());
  ASSERT_EQ (logs.editor.lines.size (), 1u);
  EXPECT_EQ (logs.editor.lines[0], "No dock on position. Ommiting connector");
  logs.clear ();

  // A drag from a sink whose source has no place in the view is abandoned.
  GdkPoint p = dock_point (c, c_in);
  EXPECT_FALSE (press (p.x, p.y));
  ASSERT_EQ (logs.editor.lines.size (), 1u);
  EXPECT_EQ (logs.editor.lines[0], "No dock on position. Aborting drag");
  logs.clear ();
  EXPECT_FALSE (lopryx_dock_get_active (c_in));
  release (p.x, p.y);
  EXPECT_TRUE (lopryx_dock_is_linked_to (dock (d, "d_out"), c_in));
  lopryx_node_unlink_all (d);
  g_object_unref (d);
}

TEST_F (View, HoveringADockHighlightsIt)
{
  GdkPoint p = dock_point (b, b_out);
  move (p.x, p.y);
  EXPECT_TRUE (lopryx_dock_get_highlight (b_out));
  GdkPoint q = body (b);
  move (q.x, q.y);
  EXPECT_FALSE (lopryx_dock_get_highlight (b_out));
  move (p.x, p.y);
  move (10, 470); // over no node
  EXPECT_FALSE (lopryx_dock_get_highlight (b_out));
}

TEST_F (View, RemoveNodeUnlinksEvenANodeTheViewDoesNotShow)
{
  LopryxNode *d = model_node ("D", { "+d_out" });
  ASSERT_TRUE (lopryx_dock_link (dock (d, "d_out"), c_in, nullptr));
  lowenda_node_view_remove_node (view, d);
  EXPECT_FALSE (lopryx_dock_is_linked (c_in));
  g_object_unref (d);
}

// Links drawn over a white ground: the colour at the middle of the curve,
// where it passes through the point halfway between its ends.
struct ColourCase {
  const char *name;
  const char *answer; // what an application handler returns, or none
  bool valid;
  Rgb expected;
};

void
PrintTo (const ColourCase &c, std::ostream *os)
{
  *os << c.name;
}

class LinkColours : public View, public ::testing::WithParamInterface<ColourCase> {};

TEST_P (LinkColours, ComeFromTheColourSignal)
{
  const ColourCase &t = GetParam ();
  ASSERT_TRUE (lopryx_dock_link (a_out, b_in, nullptr));
  if (t.valid)
    {
      ASSERT_TRUE (model_test::set_int (LOPRYX_SIMPLE_SOURCE (a_out), 42));
    }
  struct Seen {
    const char *answer;
    int value = -1;
  } seen{ t.answer };
  if (t.answer)
    {
      g_signal_connect_after (view, "color-calculation",
          G_CALLBACK (+[] (LowendaNodeView *, GValue *v, Seen *s) {
            s->value = g_value_get_int (v);
            return g_strdup (s->answer);
          }),
          &seen);
    }
  cairo_surface_t *surface = render ();
  if (t.answer && t.valid)
    {
      EXPECT_EQ (seen.value, 42);
    }
  GdkPoint s = dock_point (a, a_out), k = dock_point (b, b_in);
  int mx = (s.x + k.x) / 2, my = (s.y + k.y) / 2;
  bool found = false;
  for (int y = my - 1; y <= my + 1 && !found; y++)
    for (int x = mx - 1; x <= mx + 1 && !found; x++)
      {
        Rgb p = pixel (surface, x, y);
        found = std::abs (p.r - t.expected.r) < 40 && std::abs (p.g - t.expected.g) < 40
                && std::abs (p.b - t.expected.b) < 40;
      }
  EXPECT_TRUE (found) << "no link pixel of the expected colour near " << mx << "," << my << ": "
                      << pixel (surface, mx, my).r << " " << pixel (surface, mx, my).g << " "
                      << pixel (surface, mx, my).b;
  // Away from the curve the ground stays white.
  Rgb ground = pixel (surface, mx, my + 40);
  EXPECT_EQ (ground.r + ground.g + ground.b, 3 * 255);
  cairo_surface_destroy (surface);
}

INSTANTIATE_TEST_SUITE_P (View, LinkColours,
    ::testing::Values (ColourCase{ "red", "ff0000", true, { 255, 0, 0 } },
        ColourCase{ "green", "00ff00", true, { 0, 255, 0 } },
        ColourCase{ "mixed", "80c0ff", true, { 128, 192, 255 } },
        ColourCase{ "no_handler", nullptr, true, { 0, 0, 0 } },
        // Not the handler's red: the dark colour in effect on the context.
        ColourCase{ "invalid_source", "ff0000", false, { 40, 40, 40 } },
        ColourCase{ "short_answer", "ff", true, { 255, 0, 0 } }),
    [] (const ::testing::TestParamInfo<ColourCase> &i) { return std::string (i.param.name); });

TEST_F (View, ClassHandlerAnswersBlack)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_INT);
  gchar *answer = nullptr;
  g_signal_emit_by_name (view, "color-calculation", &v, &answer);
  EXPECT_STREQ (answer, "000000");
  g_free (answer);
}

TEST_F (View, PreferredSizeCoversEveryNode)
{
  GtkAllocation ab = allocation (b), ac = allocation (c);
  int w = 0, h = 0, nat = 0;
  lowenda_node_view_get_preferred_width (view, &w, &nat);
  EXPECT_EQ (w, MAX (ab.x + ab.width, ac.x + ac.width));
  EXPECT_EQ (nat, w);
  lowenda_node_view_get_preferred_height (view, &h, nullptr);
  EXPECT_EQ (h, ac.y + ac.height);
}

TEST_F (View, ShowTypesRelabelsEveryDock)
{
  int before = allocation (b).width;
  lowenda_node_view_set_show_types (view, TRUE);
  int widest = 0;
  for (const char *label : { "<i>gint</i> : b_in", "<i>gint</i> : b_out", "<i>gint</i> : b_in2" })
    {
      int tw, th;
      markup_size (label, &tw, &th);
      widest = MAX (widest, tw);
    }
  EXPECT_EQ (allocation (b).width, widest + 16 + 3 + 20);
  EXPECT_GT (allocation (b).width, before);
  lowenda_node_view_set_show_types (view, FALSE);
}

// A view told to show types before it holds any node labels the docks of
// the nodes added later with their types.
class EmptyView : public Editor {};

TEST_F (EmptyView, NodesAddedAfterShowTypesShowTheirTypes)
{
  lowenda_node_view_set_show_types (view, TRUE);
  LopryxNode *d = model_node ("D", { "-d_in", "+d_out" });
  add (d, 20, 20);
  int widest = 0;
  for (const char *label : { "<i>gint</i> : d_in", "<i>gint</i> : d_out" })
    {
      int tw, th;
      markup_size (label, &tw, &th);
      widest = MAX (widest, tw);
    }
  EXPECT_EQ (allocation (d).width, widest + 16 + 3 + 20);
  lowenda_node_view_set_show_types (view, FALSE);
  g_object_unref (d);
}

TEST_F (View, DrawingMarksTheNodesAndTheRubberBand)
{
  cairo_surface_t *plain = render ();
  GdkPoint p = dock_point (a, a_out);
  press (p.x, p.y);
  move (p.x + 60, p.y + 120);
  cairo_surface_t *dragging = render ();
  // The rubber band runs from the dock to the pointer.
  bool band = false;
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++)
      {
        Rgb c = pixel (dragging, p.x + 30 + dx, p.y + 60 + dy);
        Rgb o = pixel (plain, p.x + 30 + dx, p.y + 60 + dy);
        band = band || (c.r + c.g + c.b < 200 && o.r + o.g + o.b == 3 * 255);
      }
  EXPECT_TRUE (band);
  release (p.x + 60, p.y + 120);
  cairo_surface_destroy (plain);
  cairo_surface_destroy (dragging);
}

TEST_F (View, DestroyingTheViewReleasesItsNodes)
{
  gpointer alive = c;
  g_object_add_weak_pointer (G_OBJECT (c), &alive);
  g_object_unref (c);
  c = nullptr;
  ASSERT_NE (alive, nullptr);
  gtk_widget_destroy (window);
  window = nullptr;
  EXPECT_EQ (alive, nullptr);
}

TEST_F (View, ArgumentChecks)
{
  GtkWidget *label = gtk_label_new ("x");
  g_object_ref_sink (label);
  const std::vector<model_test::RefusedCall> cases = {
    { [&] { lowenda_node_view_add_node (view, nullptr); }, "gn != NULL" },
    { [&] { lowenda_node_view_add_with_child (view, a, nullptr); }, "child != NULL" },
    { [&] { lowenda_node_view_remove_node (view, nullptr); }, "n != NULL" },
    { [&] { lowenda_node_view_set_node_renderer (view, a, nullptr); }, "nr != NULL" },
    { [&] { lowenda_node_view_register_child (view, nullptr, label); }, "gn != NULL" },
    { [] { lowenda_node_view_set_show_types (nullptr, TRUE); }, "self != NULL" },
  };
  model_test::expect_refused (cases, logs.editor.lines, [&] { logs.clear (); });
  logs.clear ();
  g_object_unref (label);
}

TEST_F (View, ChildrenJoinAndLeaveTheirNode)
{
  GtkWidget *label = gtk_label_new ("inside B");
  g_object_ref_sink (label);
  int before = allocation (b).height;
  lowenda_node_view_register_child (view, b, label);
  EXPECT_EQ (gtk_widget_get_parent (label) != nullptr, true);
  int child_min = 0;
  gtk_widget_get_preferred_height (label, &child_min, nullptr);
  EXPECT_EQ (allocation (b).height, before + child_min);
  cairo_surface_destroy (render ());
  lowenda_node_view_unregister_child (view, b, label);
  EXPECT_EQ (gtk_widget_get_parent (label), nullptr);
  g_object_unref (label);
}

// The application may take a node out of the editor while the pointer
// moves or resizes it, or drags from one of its docks.
TEST_F (View, ANodeRemovedDuringAGestureIsLeftAlone)
{
  GdkPoint p = body (b);
  press (p.x, p.y);
  lowenda_node_view_remove_node (view, b);
  for (int i = 1; i <= 4; i++)
    move (p.x + 10 * i, p.y + 10 * i);
  release (p.x + 40, p.y + 40);
  GtkAllocation al = allocation (c);
  int right = al.x + al.width, bottom = al.y + al.height;
  press (right - 2, bottom - 2);
  lowenda_node_view_remove_node (view, c);
  for (int i = 1; i <= 4; i++)
    move (right + 10 * i, bottom + 10 * i);
  release (right + 40, bottom + 40);
  GdkPoint q = dock_point (a, a_in);
  press (q.x, q.y);
  lowenda_node_view_remove_node (view, a);
  for (int i = 1; i <= 4; i++)
    move (q.x + 10 * i, q.y + 10 * i);
  release (q.x + 40, q.y + 40);
  while (gtk_events_pending ())
    gtk_main_iteration ();
}

// The editor in its window read back from the X display, in the default
// theme and in the high-contrast one: every node has a visible box, every
// dock point a visible handle, linked or not, and a link is a visible line.
class OnScreen : public View, public ::testing::WithParamInterface<const char *> {
protected:
  GtkCssProvider *theme = nullptr;

  void
  TearDown () override
  {
    if (theme)
      {
        gtk_style_context_remove_provider_for_screen (gdk_screen_get_default (), GTK_STYLE_PROVIDER (theme));
        g_object_unref (theme);
      }
    View::TearDown ();
  }

  // The view's pixels as the X server shows them.
  GdkPixbuf *
  screenshot ()
  {
    bool painted = false;
    GdkFrameClock *clock = gtk_widget_get_frame_clock (window);
    gulong id = g_signal_connect (clock, "after-paint",
        G_CALLBACK (+[] (GdkFrameClock *, gpointer flag) { *static_cast<bool *> (flag) = true; }), &painted);
    gtk_widget_queue_draw (window);
    poll_until ([&painted] { return painted; }, 10000);
    g_signal_handler_disconnect (clock, id);
    EXPECT_TRUE (painted);
    gdk_display_sync (gdk_display_get_default ());
    GtkWidget *w = GTK_WIDGET (view);
    return gdk_pixbuf_get_from_window (gtk_widget_get_window (w), 0, 0, gtk_widget_get_allocated_width (w),
        gtk_widget_get_allocated_height (w));
  }
};

Rgb
at (GdkPixbuf *shot, int x, int y)
{
  const guchar *p = gdk_pixbuf_read_pixels (shot) + y * gdk_pixbuf_get_rowstride (shot)
                    + x * gdk_pixbuf_get_n_channels (shot);
  return Rgb{ p[0], p[1], p[2] };
}

int
distance (Rgb a, Rgb b)
{
  return abs (a.r - b.r) + abs (a.g - b.g) + abs (a.b - b.b);
}

TEST_P (OnScreen, NodesDocksAndLinksAreVisible)
{
  if (std::string (GetParam ()) != "Adwaita")
    {
      // (The tests run with GTK_THEME set, which the theme setting cannot
      // override: the other theme comes in above it.)
      theme = gtk_css_provider_get_named (GetParam (), NULL);
      ASSERT_NE (theme, nullptr);
      g_object_ref (theme);
      gtk_style_context_add_provider_for_screen (
          gdk_screen_get_default (), GTK_STYLE_PROVIDER (theme), GTK_STYLE_PROVIDER_PRIORITY_SETTINGS);
    }
  ASSERT_TRUE (lopryx_dock_link (a_out, b_in, nullptr));
  GdkPixbuf *shot = screenshot ();
  ASSERT_NE (shot, nullptr);
  const Rgb ground = at (shot, 5, 5);

  // The box: the left edge of each node stands out from the ground.
  for (LopryxNode *n : { a, b, c })
    {
      GtkAllocation al = allocation (n);
      int edge = 0;
      for (int y = al.y + 8; y < al.y + al.height - 8; y++)
        edge += distance (at (shot, al.x, y), ground) > 30 || distance (at (shot, al.x + 1, y), ground) > 30;
      EXPECT_GT (edge, (al.height - 16) * 9 / 10) << lopryx_node_get_name (n);
    }

  // The handles: linked (a_out, b_in) and unlinked (the others) docks.
  for (auto [n, d] : std::vector<std::pair<LopryxNode *, LopryxDock *>>{
           { a, a_out }, { a, a_in }, { b, b_in }, { b, b_out }, { b, b_in2 }, { c, c_str }, { c, c_in } })
    {
      GdkPoint p = dock_point (n, d);
      const Rgb inside = at (shot, p.x, p.y);
      int ring = 0;
      for (int y = p.y - 8; y < p.y + 8; y++)
        for (int x = p.x - 8; x < p.x + 8; x++)
          ring += distance (at (shot, x, y), inside) > 40;
      EXPECT_GT (ring, 12) << lopryx_dock_get_name (d);
    }

  // The link's curve passes the middle between its docks.
  GdkPoint from = dock_point (a, a_out), to = dock_point (b, b_in);
  int line = 0;
  for (int dy = -2; dy <= 2; dy++)
    for (int dx = -2; dx <= 2; dx++)
      line += distance (at (shot, (from.x + to.x) / 2 + dx, (from.y + to.y) / 2 + dy), ground) > 200;
  EXPECT_GT (line, 0);
  g_object_unref (shot);
  lopryx_dock_unlink_all (a_out, nullptr);
}

INSTANTIATE_TEST_SUITE_P (Themes, OnScreen, ::testing::Values ("Adwaita", "HighContrast"),
    [] (const ::testing::TestParamInfo<const char *> &info) { return std::string (info.param); });

} // namespace
