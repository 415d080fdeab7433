/* The view helper on its own: geometry, autoscaling, the setters' redraw
 * requests, background processing in idle time and painting on a cairo
 * image, against images of known colours. */
#include <xequorin/view-helper.h>

#include "image-view-test-support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace image_view_testing;

namespace {

// Runs a view helper without a widget or display and checks it from outside, through its getters,
// the signals it emits and the pixels it paints. The fixture records redraw and size signals in
// two vectors, and the tests compare those with expected rectangles. Node processing needs the
// main loop, so a test sets a node, calls drain to let the idle work run, and only then paints and
// reads pixels. Tests that depend on a fixed scale switch autoscaling off first, because a new
// helper fits its content. Where recorded redraws must come from one step alone, the vector is
// cleared just before it.
class ImageViewHelperTest : public ::testing::Test {
protected:
  // Runs once, before the first test of the suite, so GEGL is ready when the tests build their
  // nodes.
  static void
  SetUpTestSuite ()
  {
    init_gegl ({});
  }

  void
  SetUp () override
  {
    helper = view_helper_new ();
    // The unary plus turns the captureless lambda into the plain function pointer that G_CALLBACK
    // can cast, so the fixture has to travel as the user data. The rectangle is stored by value,
    // since the pointer is only known to be good during the emission.
    g_signal_connect (helper, "redraw-needed",
        G_CALLBACK (+[] (ViewHelper *, GeglRectangle *r, gpointer data) {
          static_cast<ImageViewHelperTest *> (data)->redraws.push_back (*r);
        }),
        this);
    g_signal_connect (helper, "size-changed",
        G_CALLBACK (+[] (ViewHelper *, GeglRectangle *r, gpointer data) {
          static_cast<ImageViewHelperTest *> (data)->sizes.push_back (*r);
        }),
        this);
  }

  // Drops the helper before the nodes, then runs the main loop once more, so that work left behind
  // by a finished helper shows up in the test that caused it and not in a later one.
  void
  TearDown () override
  {
    g_object_unref (helper);
    // The vector owns one reference per entry. Nodes made with gegl_node_new_child belong to their
    // graph, so a test pushes only the graph; pushing the children too would release them twice.
    for (GeglNode *n : nodes)
      g_object_unref (n);
    EXPECT_TRUE (drain ());
  }

  /* A source node over @extent, left of @split red, blue from there. */
  GeglNode *
  image (GeglRectangle extent, int split)
  {
    GeglNode *node = red_blue_source (extent, split);
    nodes.push_back (node);
    return node;
  }

  // Puts the split at the right edge, which leaves no blue part: an extent with x 5 and width 3
  // gets split 8, so columns 5 to 7 are all red.
  GeglNode *
  image (GeglRectangle extent)
  {
    return image (extent, extent.x + extent.width);
  }

  void
  allocate (int width, int height)
  {
    const GeglRectangle a = { 0, 0, width, height };
    view_helper_set_allocation (helper, &a);
  }

  // Paints the view area from the origin onto a new surface, which the caller must destroy. Cairo
  // starts an ARGB32 surface fully transparent, so pixels the helper leaves alone read as clear.
  // The surface has its own reference and outlives the context.
  cairo_surface_t *
  paint (int width, int height)
  {
    cairo_surface_t *surface = cairo_image_surface_create (CAIRO_FORMAT_ARGB32, width, height);
    cairo_t *cr = cairo_create (surface);
    const GeglRectangle r = { 0, 0, width, height };
    view_helper_draw (helper, cr, &r);
    cairo_destroy (cr);
    return surface;
  }

  ViewHelper *helper = nullptr;
  std::vector<GeglNode *> nodes;
  std::vector<GeglRectangle> redraws;
  std::vector<GeglRectangle> sizes;
};

::testing::AssertionResult
same_rect (const GeglRectangle &a, const GeglRectangle &b)
{
  // Compares the fields exactly, with no notion of emptiness, so the marker rectangle with width
  // and height -1 can be checked like an ordinary one.
  if (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height)
    return ::testing::AssertionSuccess ();
  return ::testing::AssertionFailure ()
         << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height << ") instead of (" << b.x
         << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

TEST_F (ImageViewHelperTest, StartsWithoutNodeAtScaleOneAndFitsContent)
{
  EXPECT_EQ (view_helper_get_node (helper), nullptr);
  EXPECT_EQ (view_helper_get_x (helper), 0.0f);
  EXPECT_EQ (view_helper_get_y (helper), 0.0f);
  EXPECT_EQ (view_helper_get_scale (helper), 1.0);
  EXPECT_EQ (view_helper_get_autoscale_policy (helper), LOZELL_VIEW_AUTOSCALE_CONTENT);
  /* Nothing to process or paint. */
  trigger_processing (helper, GeglRectangle{ 0, 0, 10, 10 });
  cairo_surface_t *surface = paint (4, 4);
  EXPECT_EQ (pixel_at (surface, 1, 1), clear);
  cairo_surface_destroy (surface);
}

TEST (ImageViewAutoscaleEnum, NamesAndNicks)
{
  GEnumClass *klass = G_ENUM_CLASS (g_type_class_ref (LOZELL_TYPE_VIEW_AUTOSCALE));
  EXPECT_STREQ (g_type_name (LOZELL_TYPE_VIEW_AUTOSCALE), "LozellViewAutoscale");
  const struct {
    int value;
    const char *name, *nick;
  } cases[] = {
    { 0, "LOZELL_VIEW_AUTOSCALE_DISABLED", "disabled" },
    { 1, "LOZELL_VIEW_AUTOSCALE_WIDGET", "widget" },
    { 2, "LOZELL_VIEW_AUTOSCALE_CONTENT", "content" },
  };
  for (const auto &c : cases)
    {
      // The lookup gives NULL for a value that is not registered, so the test has to stop here
      // before the name and nick are read through the pointer.
      GEnumValue *v = g_enum_get_value (klass, c.value);
      ASSERT_NE (v, nullptr) << c.nick;
      EXPECT_STREQ (v->value_name, c.name);
      EXPECT_STREQ (v->value_nick, c.nick);
    }
  g_type_class_unref (klass);
}

/* With the WIDGET policy the helper reports the node's bounding box in
   view space: x * scale - pan truncated toward zero, the size scaled and
   rounded up. */
TEST_F (ImageViewHelperTest, ReportsTheScaledBoundingBoxInViewSpace)
{
  // First row: x is 5 * 1.5 - 10 = -2.5, cut to -2, and y is 7.5 - 20 = -12.5, cut to -12; the
  // size 4.5 x 1.5 grows to 5 x 2. The third row tells truncation from flooring: -3 * 1.5 = -4.5
  // must give -4, not -5.
  const struct {
    double scale;
    float x, y;
    GeglRectangle model, view;
  } cases[] = {
    { 1.5, 10, 20, { 5, 5, 3, 1 }, { -2, -12, 5, 2 } },
    { 1.0, 0, 0, { 5, 5, 3, 1 }, { 5, 5, 3, 1 } },
    { 1.5, 0, 0, { -3, 3, 3, 3 }, { -4, 4, 5, 5 } },
    { 0.25, 0.5f, 0, { 0, 0, 10, 10 }, { 0, 0, 3, 3 } },
    { 2.0, -7, 3, { 1, 2, 4, 5 }, { 9, 1, 8, 10 } },
  };
  for (const auto &c : cases)
    {
      ViewHelper *h = view_helper_new ();
      std::vector<GeglRectangle> seen;
      g_signal_connect (h, "size-changed", G_CALLBACK (+[] (ViewHelper *, GeglRectangle *r, gpointer data) {
        static_cast<std::vector<GeglRectangle> *> (data)->push_back (*r);
      }),
          &seen);
      // The policy goes first: under the default CONTENT policy the helper would choose its own
      // scale once it had a node and an allocation, and the scale of the row would be lost.
      view_helper_set_autoscale_policy (h, LOZELL_VIEW_AUTOSCALE_WIDGET);
      view_helper_set_scale (h, c.scale);
      view_helper_set_x (h, c.x);
      view_helper_set_y (h, c.y);
      const GeglRectangle a = { 0, 0, 100, 100 };
      view_helper_set_allocation (h, &a);
      EXPECT_TRUE (seen.empty ()) << "no node, no size";
      view_helper_set_node (h, image (c.model));
      // Exactly one report is expected, and it must come from setting the node, as scale, pan and
      // allocation were already in place and had reported nothing.
      ASSERT_EQ (seen.size (), 1u) << "scale " << c.scale;
      EXPECT_TRUE (same_rect (seen.back (), c.view)) << "scale " << c.scale;
      g_object_unref (h);
    }
}

TEST_F (ImageViewHelperTest, TransformationScalesThenSubtractsThePan)
{
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_DISABLED);
  view_helper_set_scale (helper, 1.5);
  view_helper_set_x (helper, 10);
  view_helper_set_y (helper, 20);
  GeglMatrix3 m;
  view_helper_get_transformation (helper, &m);
  // Rows come first in coeff, so the negated pan sits in the last column. The pan is in view
  // pixels and is not scaled: x gives -10, not -15.
  const double want[3][3] = { { 1.5, 0, -10 }, { 0, 1.5, -20 }, { 0, 0, 1 } };
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++)
      EXPECT_EQ (m.coeff[r][c], want[r][c]) << r << "," << c;
  /* The matrix maps a model point as the rectangles are mapped. */
  double x = 5, y = 5;
  gegl_matrix3_transform_point (&m, &x, &y);
  // The point keeps its fraction, 5 * 1.5 - 10 = -2.5, where a rectangle's corner would be cut to
  // -2. These values are exact in binary, so plain equality is enough.
  EXPECT_EQ (x, -2.5);
  EXPECT_EQ (y, -12.5);
}

/* CONTENT: the scale follows the allocation until the scaled content
   fits; the larger ratio decides. */
TEST_F (ImageViewHelperTest, ContentPolicyFitsTheImageIntoTheAllocation)
{
  // The ratio is image size over allocation, and the scale is its inverse. For 1000 x 500 in 500 x
  // 500 the ratios are 2 and 1, so the larger gives 0.5. For 100 x 50 in 400 x 400 they are 0.25
  // and 0.125, which gives 4, so small images are enlarged. The last row shows that the image's
  // origin plays no part: 300 / 600 gives 2.
  const struct {
    GeglRectangle image;
    int width, height;
    double scale;
  } cases[] = {
    { { 0, 0, 1000, 500 }, 500, 500, 0.5 },
    { { 0, 0, 500, 1000 }, 500, 500, 0.5 },
    { { 0, 0, 100, 50 }, 400, 400, 4.0 },
    { { 0, 0, 200, 200 }, 200, 200, 1.0 },
    { { 10, 10, 300, 100 }, 600, 600, 2.0 },
  };
  for (const auto &c : cases)
    {
      ViewHelper *h = view_helper_new ();
      view_helper_set_node (h, image (c.image));
      EXPECT_EQ (view_helper_get_scale (h), 1.0) << "not allocated yet";
      const GeglRectangle a = { 0, 0, c.width, c.height };
      view_helper_set_allocation (h, &a);
      EXPECT_DOUBLE_EQ (view_helper_get_scale (h), c.scale) << c.image.width << " x " << c.image.height;
      g_object_unref (h);
    }
}

TEST_F (ImageViewHelperTest, ContentPolicySettlesWithTheLargerSideFillingTheAllocation)
{
  // The ratios are 3 / 2 = 1.5 and 7 / 5 = 1.4, so the scale should settle near 2 / 3, giving a
  // width of 2 and a height of 4.67, rounded up to 5. As sizes are rounded up, a scale even
  // slightly too large would make the width 3 and overflow the allocation.
  view_helper_set_node (helper, image ({ 0, 0, 3, 7 }));
  allocate (2, 5);
  const double s = view_helper_get_scale (helper);
  const int w = int (std::ceil (3 * s)), h = int (std::ceil (7 * s));
  EXPECT_LE (w, 2);
  EXPECT_LE (h, 5);
  EXPECT_TRUE (w == 2 || h == 5) << "scale " << s;
}

/* An allocation that has not arrived, an empty allocation and an empty
   image leave the scale alone (and the update ends). */
TEST_F (ImageViewHelperTest, ContentPolicyLeavesTheScaleWithoutSomethingToFit)
{
  // In these rows a ratio is meaningless: a zero side in the allocation would mean dividing by
  // zero, and an empty image has ratio 0, which has no inverse. The scale must stay at its initial
  // 1.
  const struct {
    const char *what;
    GeglRectangle image;
    int width, height;
  } cases[] = {
    { "no allocation yet", { 0, 0, 100, 100 }, -1, -1 },
    { "negative width", { 0, 0, 100, 100 }, -1, 50 },
    { "zero width", { 0, 0, 100, 100 }, 0, 50 },
    { "zero height", { 0, 0, 100, 100 }, 50, 0 },
    { "empty image", { 0, 0, 0, 0 }, 50, 50 },
  };
  for (const auto &c : cases)
    {
      ViewHelper *h = view_helper_new ();
      view_helper_set_node (h, image (c.image));
      const GeglRectangle a = { 0, 0, c.width, c.height };
      view_helper_set_allocation (h, &a);
      EXPECT_EQ (view_helper_get_scale (h), 1.0) << c.what;
      g_object_unref (h);
    }
}

TEST_F (ImageViewHelperTest, DisabledPolicyKeepsScaleAndReportsNoSize)
{
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_DISABLED);
  view_helper_set_node (helper, image ({ 0, 0, 1000, 500 }));
  allocate (500, 500);
  EXPECT_EQ (view_helper_get_scale (helper), 1.0);
  EXPECT_TRUE (sizes.empty ());
  /* Turning CONTENT on fits at once. */
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_CONTENT);
  // No new allocation is made here, so the policy setter itself must refit from the stored node
  // and allocation: 1000 / 500 = 2, hence 0.5.
  EXPECT_EQ (view_helper_get_scale (helper), 0.5);
}

/* A setter asks for a whole redraw only when the value changes; NaN is
   never equal to what is stored. */
TEST_F (ImageViewHelperTest, SettersRedrawOnlyOnChange)
{
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_DISABLED);
  // The two unchanged rows pass the initial values, 0 for the pan and 1 for the scale, so not even
  // the first call counts as a change. NaN differs even from a stored NaN, so both calls ask for a
  // redraw.
  const struct {
    const char *what;
    void (*set) (ViewHelper *, double);
    double value;
    size_t redraws_after_two_calls;
  } cases[] = {
    { "x", [] (ViewHelper *h, double v) { view_helper_set_x (h, gfloat (v)); }, 3, 1 },
    { "y", [] (ViewHelper *h, double v) { view_helper_set_y (h, gfloat (v)); }, -4, 1 },
    { "scale", [] (ViewHelper *h, double v) { view_helper_set_scale (h, v); }, 2, 1 },
    { "x unchanged", [] (ViewHelper *h, double v) { view_helper_set_x (h, gfloat (v)); }, 0, 0 },
    { "scale unchanged", [] (ViewHelper *h, double v) { view_helper_set_scale (h, v); }, 1, 0 },
    { "x NaN", [] (ViewHelper *h, double v) { view_helper_set_x (h, gfloat (v)); },
        std::numeric_limits<double>::quiet_NaN (), 2 },
    { "scale NaN", [] (ViewHelper *h, double v) { view_helper_set_scale (h, v); },
        std::numeric_limits<double>::quiet_NaN (), 2 },
  };
  for (const auto &c : cases)
    {
      ViewHelper *h = view_helper_new ();
      view_helper_set_autoscale_policy (h, LOZELL_VIEW_AUTOSCALE_DISABLED);
      std::vector<GeglRectangle> seen;
      g_signal_connect (h, "redraw-needed", G_CALLBACK (+[] (ViewHelper *, GeglRectangle *r, gpointer data) {
        static_cast<std::vector<GeglRectangle> *> (data)->push_back (*r);
      }),
          &seen);
      c.set (h, c.value);
      c.set (h, c.value);
      EXPECT_EQ (seen.size (), c.redraws_after_two_calls) << c.what;
      // The rectangle with width and height -1 stands for the whole view. In the rows that expect
      // no redraw this loop has nothing to check.
      for (const GeglRectangle &r : seen)
        EXPECT_TRUE (same_rect (r, { 0, 0, -1, -1 })) << c.what;
      g_object_unref (h);
    }
  /* The policy and the allocation ask for no redraw of their own. */
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_WIDGET);
  allocate (10, 10);
  EXPECT_TRUE (redraws.empty ());
  trigger_redraw (helper, nullptr);
  const GeglRectangle area = { 1, 2, 3, 4 };
  trigger_redraw (helper, &area);
  ASSERT_EQ (redraws.size (), 2u);
  EXPECT_TRUE (same_rect (redraws[0], { 0, 0, -1, -1 }));
  EXPECT_TRUE (same_rect (redraws[1], area));
}

/* Setting a node queues its bounding box; the idle task computes it and
   each computed area comes back as a view-space redraw. */
TEST_F (ImageViewHelperTest, ProcessesTheNodeInIdleTimeAndRedrawsWhatWasComputed)
{
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_DISABLED);
  view_helper_set_scale (helper, 2.0);
  view_helper_set_x (helper, 4);
  // The scale and pan setters above have each asked for a whole redraw; without this the emptiness
  // check below would fail.
  redraws.clear ();
  view_helper_set_node (helper, image ({ 0, 0, 40, 20 }, 20));
  EXPECT_EQ (view_helper_get_node (helper), nodes.back ());
  EXPECT_TRUE (redraws.empty ()) << "nothing is computed before the main loop runs";

  /* Not computed yet: a drawing that does not wait shows nothing. */
  cairo_surface_t *before = paint (80, 40);
  EXPECT_EQ (pixel_at (before, 10, 10), clear);
  cairo_surface_destroy (before);

  ASSERT_TRUE (drain ());
  ASSERT_FALSE (redraws.empty ());
  // The area may come back in one piece or in several, so only the union of the redraws is
  // compared: 40 x 20 at scale 2 is 80 x 40, moved left by the pan of 4.
  GeglRectangle all = redraws[0];
  for (const GeglRectangle &r : redraws)
    gegl_rectangle_bounding_box (&all, &all, &r);
  EXPECT_TRUE (same_rect (all, { -4, 0, 80, 40 }));

  /* View pixel (vx, vy) shows model ((vx + 4) / 2, vy / 2). */
  cairo_surface_t *after = paint (80, 40);
  // The colours meet at view x = 20 * 2 - 4 = 36. Column 33 shows model x 18.5, still red, and
  // column 40 shows 22, blue. The image ends at 40 * 2 - 4 = 76, so column 79 lies outside it.
  EXPECT_EQ (pixel_at (after, 10, 10), red);
  EXPECT_EQ (pixel_at (after, 33, 30), red);
  EXPECT_EQ (pixel_at (after, 40, 10), blue);
  EXPECT_EQ (pixel_at (after, 74, 36), blue);
  EXPECT_EQ (pixel_at (after, 79, 10), clear) << "beyond the image";
  cairo_surface_destroy (after);
}

/* A change upstream invalidates the node; the helper queues the area,
   processes it and redraws it. */
TEST_F (ImageViewHelperTest, FollowsInvalidationsOfTheGraph)
{
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_DISABLED);
  GeglNode *source = image ({ 0, 0, 30, 30 });
  view_helper_set_node (helper, source);
  ASSERT_TRUE (drain ());
  cairo_surface_t *first = paint (30, 30);
  EXPECT_EQ (pixel_at (first, 15, 15), red);
  cairo_surface_destroy (first);

  GeglBuffer *green_buffer = solid_buffer ({ 0, 0, 30, 30 }, { 0, 1, 0, 1 });
  // The first display has already been processed, so redraws recorded from here on come from the
  // buffer change. Node and extent stay the same, which leaves the invalidation as the only news
  // the helper gets.
  redraws.clear ();
  gegl_node_set (source, "buffer", green_buffer, nullptr);
  g_object_unref (green_buffer);
  ASSERT_TRUE (drain ());
  EXPECT_FALSE (redraws.empty ());
  cairo_surface_t *second = paint (30, 30);
  EXPECT_EQ (pixel_at (second, 15, 15), green);
  cairo_surface_destroy (second);
}

/* A node whose input is linked after it is shown: what the new link
   brings is processed and drawn. */
TEST_F (ImageViewHelperTest, ProcessesWhatANewLinkBrings)
{
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_DISABLED);
  GeglNode *graph = gegl_node_new ();
  nodes.push_back (graph);
  GeglNode *pass = gegl_node_new_child (graph, "operation", "gegl:nop", nullptr);
  // The pass-through node has no input yet and so nothing to show; the drain that follows must
  // still come to an end.
  view_helper_set_node (helper, pass);
  ASSERT_TRUE (drain ());

  GeglBuffer *buffer = solid_buffer ({ 0, 0, 24, 24 }, { 0, 0, 1, 1 });
  GeglNode *source
      = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", buffer, nullptr);
  g_object_unref (buffer);
  gegl_node_link (source, pass);
  ASSERT_TRUE (drain ());
  EXPECT_FALSE (redraws.empty ());
  cairo_surface_t *surface = paint (24, 24);
  EXPECT_EQ (pixel_at (surface, 12, 12), blue);
  cairo_surface_destroy (surface);

  /* Moved to another source. */
  GeglBuffer *other = solid_buffer ({ 0, 0, 24, 24 }, { 0, 1, 0, 1 });
  GeglNode *second = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", other, nullptr);
  g_object_unref (other);
  // An input pad takes one connection, so this link replaces the first source. Both buffers have
  // the same extent, and only the colour shows which one was processed.
  gegl_node_link (second, pass);
  ASSERT_TRUE (drain ());
  surface = paint (24, 24);
  EXPECT_EQ (pixel_at (surface, 12, 12), green);
  cairo_surface_destroy (surface);
}

/* Requests are served oldest first. */
TEST_F (ImageViewHelperTest, ProcessesInvalidationsInTheOrderTheyArrived)
{
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_DISABLED);
  GeglNode *source = image ({ 0, 0, 512, 512 });
  view_helper_set_node (helper, source);
  ASSERT_TRUE (drain ());
  redraws.clear ();

  // The two areas are far apart so that their redraws can be told from each other. Scale is 1 and
  // pan 0, so model and view coordinates agree and redraws can be compared with them directly.
  const GeglRectangle a = { 0, 0, 64, 64 }, b = { 384, 384, 64, 64 };
  GeglOperation *operation = gegl_node_get_gegl_operation (source);
  gegl_operation_invalidate (operation, &a, TRUE);
  gegl_operation_invalidate (operation, &b, TRUE);
  ASSERT_TRUE (drain ());
  ASSERT_FALSE (redraws.empty ());
  bool seen_b = false;
  for (const GeglRectangle &r : redraws)
    {
      // With a null destination the call only tells whether the rectangles overlap. The second
      // area is tested first, so a redraw touching both counts as the second.
      if (gegl_rectangle_intersect (nullptr, &r, &b))
        {
          seen_b = true;
        }
      else if (gegl_rectangle_intersect (nullptr, &r, &a))
        {
          EXPECT_FALSE (seen_b) << "the first request was still served after the second";
        }
    }
  EXPECT_TRUE (seen_b);
  // The loop alone would also pass if the first area were never redrawn; this check demands that
  // it is, and at the front.
  EXPECT_TRUE (gegl_rectangle_intersect (nullptr, &redraws.front (), &a));
}

TEST_F (ImageViewHelperTest, ResumesProcessingForANewNodeAfterNone)
{
  view_helper_set_autoscale_policy (helper, LOZELL_VIEW_AUTOSCALE_DISABLED);
  GeglNode *first = image ({ 0, 0, 20, 20 });
  view_helper_set_node (helper, first);
  // The node is taken away before the main loop has run, so its queued area must be dropped and
  // the drain must produce no redraw.
  view_helper_set_node (helper, nullptr);
  EXPECT_EQ (view_helper_get_node (helper), nullptr);
  ASSERT_TRUE (drain ());
  EXPECT_TRUE (redraws.empty ()) << "the first node is no longer processed";

  GeglBuffer *blue_buffer = solid_buffer ({ 0, 0, 20, 20 }, { 0, 0, 1, 1 });
  GeglNode *second = gegl_node_new ();
  gegl_node_set (second, "operation", "gegl:buffer-source", "buffer", blue_buffer, nullptr);
  g_object_unref (blue_buffer);
  nodes.push_back (second);
  view_helper_set_node (helper, second);
  ASSERT_TRUE (drain ());
  EXPECT_FALSE (redraws.empty ());
  cairo_surface_t *surface = paint (20, 20);
  EXPECT_EQ (pixel_at (surface, 10, 10), blue);
  cairo_surface_destroy (surface);

  /* The old node's changes no longer reach the helper. */
  redraws.clear ();
  GeglBuffer *green_buffer = solid_buffer ({ 0, 0, 20, 20 }, { 0, 1, 0, 1 });
  // The first node is still alive, held by the fixture's vector, so this really invalidates it;
  // silence means that the helper stopped listening to it.
  gegl_node_set (first, "buffer", green_buffer, nullptr);
  g_object_unref (green_buffer);
  ASSERT_TRUE (drain ());
  EXPECT_TRUE (redraws.empty ());
}

/* Dropping the helper with work still queued removes its idle task. */
TEST_F (ImageViewHelperTest, FinalisingWithQueuedWorkStopsTheTask)
{
  // Uses a helper of its own, because the test must drop the last reference while work is queued;
  // the fixture's helper is released only in TearDown.
  ViewHelper *h = view_helper_new ();
  view_helper_set_node (h, image ({ 0, 0, 64, 64 }));
  trigger_processing (h, GeglRectangle{ 0, 0, 8, 8 });
  g_object_unref (h);
  // An idle task left behind would run in this drain with a pointer to the freed helper.
  EXPECT_TRUE (drain ());
}

} // namespace
