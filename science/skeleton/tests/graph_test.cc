// The building blocks: coordinate conversions, distances, components,
// the priority queue and shortest paths, checked against closed forms and
// an independent search over the image's cells.
#include "figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

TEST (CoordinatesTest, ScreenToMillimetres)
{
  // 40 x 30 cells of a 640 x 480 image: the ratio is 4/3.
  const struct {
    int i, j, z;
  } cases[] = {
    { 0, 0, 1010 },
    { 20, 15, 2000 },
    { 39, 29, 4000 },
    { 7, 22, 65535 },
    { 33, 3, 10 },
    { 5, 5, 11 },
  };
  for (const auto &c : cases)
    {
      gint x, y;
      convert_screen_coords_to_mm (40, 30, 16, c.i, c.j, c.z, &x, &y);
      long double ex, ey;
      figure::cell_to_mm (40, 30, 16, c.i, c.j, c.z, &ex, &ey);
      EXPECT_EQ (x, (gint) std::round ((double) ex)) << c.i << "," << c.j;
      EXPECT_EQ (y, (gint) std::round ((double) ey)) << c.i << "," << c.j;
    }
  // Worked by hand: cell (0, 0) at 1010 mm lies 320 pixels left of the
  // middle, times 1000 mm, 0.0021 and 4/3 in single precision.
  gint x, y;
  convert_screen_coords_to_mm (40, 30, 16, 0, 0, 1010, &x, &y);
  EXPECT_EQ (x, -896);
  EXPECT_EQ (y, -504);
  // The middle of the image is on the axis.
  convert_screen_coords_to_mm (40, 30, 16, 20, 15, 3000, &x, &y);
  EXPECT_EQ (x, 0);
  EXPECT_EQ (y, 0);
}

TEST (CoordinatesTest, MillimetresToScreenRoundTrips)
{
  for (int z : { 500, 1000, 2345, 8000 })
    for (int i = 0; i < 40; i += 3)
      for (int j = 0; j < 30; j += 4)
        {
          gint x, y, bi, bj;
          convert_screen_coords_to_mm (40, 30, 16, i, j, z, &x, &y);
          convert_mm_to_screen_coords (40, 30, 16, x, y, z, &bi, &bj);
          EXPECT_EQ (bi, i) << z;
          EXPECT_EQ (bj, j) << z;
        }
  // A depth of 10 mm maps every point to the corner.
  gint i = -1, j = -1;
  convert_mm_to_screen_coords (40, 30, 16, 1234, -567, 10, &i, &j);
  EXPECT_EQ (i, 0);
  EXPECT_EQ (j, 0);
}

TEST (GraphTest, DistanceIsTheIntegerPart)
{
  LozarnNode a = {}, b = {};
  const struct {
    int dx, dy, dz, expected;
  } cases[] = {
    { 3, 4, 12, 13 },
    { 1, 1, 1, 1 },
    { 0, 0, 0, 0 },
    { -100, 0, 0, 100 },
    { 149, 1, 0, 149 },
    { 65535, 65535, 0, 92680 },
  };
  for (const auto &c : cases)
    {
      b.x = c.dx;
      b.y = c.dy;
      b.z = c.dz;
      EXPECT_EQ (get_distance (&a, &b), c.expected) << c.dx;
    }
}

TEST (GraphTest, UnionMakesTheLowerIndexTheRoot)
{
  LozarnLabel *labels[4];
  for (int k = 0; k < 4; k++)
    labels[k] = new_label (k);
  EXPECT_EQ (label_find (labels[2]), labels[2]);
  label_union (labels[3], labels[2]);
  EXPECT_EQ (label_find (labels[3]), labels[2]);
  label_union (labels[1], labels[3]);
  EXPECT_EQ (label_find (labels[2]), labels[1]);
  EXPECT_EQ (label_find (labels[3]), labels[1]);
  label_union (labels[3], labels[0]);
  for (int k = 0; k < 4; k++)
    EXPECT_EQ (label_find (labels[k]), labels[0]) << k;
  EXPECT_EQ (labels[0]->lower_z, -1);
  EXPECT_EQ (labels[0]->normalized_num_nodes, -1.0);
  GList *list = nullptr;
  for (int k = 0; k < 4; k++)
    list = g_list_prepend (list, labels[k]);
  clean_labels (list);
}

TEST (PQueueTest, PopsInKeyOrderAndRemovesAnywhere)
{
  const int w = 32, h = 16;
  std::vector<LozarnNode> nodes (w * h);
  std::mt19937 gen (7);
  std::uniform_int_distribution<guint> key (0, 1000);
  std::vector<std::pair<guint, LozarnNode *>> expected;
  LozarnPQueue *queue = pqueue_new (w * h, w, h);
  EXPECT_TRUE (pqueue_is_empty (queue));
  for (int k = 0; k < w * h; k++)
    {
      nodes[k].i = k % w;
      nodes[k].j = k / w;
      guint kv = key (gen);
      pqueue_insert (queue, &nodes[k], kv);
      expected.push_back ({ kv, &nodes[k] });
    }
  EXPECT_FALSE (pqueue_is_empty (queue));
  // Remove every third node.
  std::set<LozarnNode *> removed;
  for (int k = 0; k < w * h; k += 3)
    {
      EXPECT_TRUE (pqueue_has_element (queue, &nodes[k]));
      pqueue_delete (queue, &nodes[k]);
      EXPECT_FALSE (pqueue_has_element (queue, &nodes[k]));
      removed.insert (&nodes[k]);
    }
  std::vector<guint> keys;
  for (auto &e : expected)
    if (!removed.count (e.second))
      keys.push_back (e.first);
  std::sort (keys.begin (), keys.end ());
  std::vector<guint> popped;
  while (!pqueue_is_empty (queue))
    {
      LozarnNode *node = pqueue_pop_minimum (queue);
      EXPECT_FALSE (pqueue_has_element (queue, node));
      popped.push_back (expected[node->j * w + node->i].first);
    }
  EXPECT_EQ (popped, keys);
  EXPECT_EQ (pqueue_pop_minimum (queue), nullptr);
  pqueue_free (queue);
}

class GraphImageTest : public ::testing::Test {
protected:
  LozarnSkeleton *tracker = nullptr;
  figure::Image image{ 160, 120, 4 };
  GList *nodes = nullptr;
  GList *labels = nullptr;
  LozarnLabel *main = nullptr;

  void
  SetUp () override
  {
    tracker = lozarn_skeleton_new ();
    g_object_set (tracker, "dimension-reduction", 4u, NULL);
  }
  void
  TearDown () override
  {
    clean_nodes (nodes);
    clean_labels (labels);
    g_object_unref (tracker);
  }
  void
  build ()
  {
    nodes = make_graph (tracker, image.depth.data (), image.width, image.height, &labels, &main);
  }
  static double
  mean_x (GList *list)
  {
    double sum = 0;
    for (GList *l = list; l; l = l->next)
      sum += static_cast<LozarnNode *> (l->data)->x;
    return sum / g_list_length (list);
  }
};

TEST_F (GraphImageTest, MainComponentIsNearestTheFocus)
{
  // Two equal blobs at the same depth, far apart, and a small one of fewer
  // than 63 cells (normalized size at most 16) right at the focus.
  image.rect (2000, -1200, -300, -700, 300);
  image.rect (2000, 700, -300, 1200, 300);
  image.rect (2000, -60, -60, 60, 60);

  for (int side : { -1, 1 })
    {
      lozarn_skeleton_set_focus_point (tracker, side * 950, 0, 2000);
      build ();
      ASSERT_NE (main, nullptr);
      EXPECT_EQ (side > 0, mean_x (main->nodes) > 0) << side;
      EXPECT_GT (main->normalized_num_nodes, 16.0);
      // The other blobs are too far to be joined: only the main one stays.
      EXPECT_EQ (g_list_length (labels), 1u);
      EXPECT_EQ (g_list_length (nodes), g_list_length (main->nodes));
      clean_nodes (nodes);
      clean_labels (labels);
      nodes = labels = nullptr;
    }

  // The small blob at the focus is no torso.
  lozarn_skeleton_set_focus_point (tracker, 0, 0, 2000);
  build ();
  ASSERT_NE (main, nullptr);
  EXPECT_GT (std::abs (mean_x (main->nodes)), 600);
}

TEST_F (GraphImageTest, MainComponentTooSmallToKeepIsNone)
{
  // Four neighbouring cells 40 m away: a normalized size of 20.48 makes
  // them the main component, but they are fewer than the five nodes a
  // component needs, so they go and no main component is left.
  figure::Image far{ 160, 120, 1 };
  for (int i = 80; i < 82; i++)
    for (int j = 60; j < 62; j++)
      far.at (i, j) = 40000;
  g_object_set (tracker, "dimension-reduction", 1u, NULL);
  lozarn_skeleton_set_focus_point (tracker, 0, 0, 40000);
  nodes = make_graph (tracker, far.depth.data (), far.width, far.height, &labels, &main);
  EXPECT_EQ (main, nullptr);
  EXPECT_EQ (nodes, nullptr);
  EXPECT_EQ (labels, nullptr);
  EXPECT_EQ (
      lozarn_skeleton_track_joints_sync (tracker, far.depth.data (), far.width, far.height, nullptr, nullptr),
      nullptr);

  // With four nodes enough, they stay the main component.
  g_object_set (tracker, "graph-minimum-number-nodes", 4u, NULL);
  nodes = make_graph (tracker, far.depth.data (), far.width, far.height, &labels, &main);
  ASSERT_NE (main, nullptr);
  EXPECT_EQ (g_list_length (main->nodes), 4u);
  EXPECT_DOUBLE_EQ (main->normalized_num_nodes, 4 * 40000 * 128.0 / 1e6);
}

TEST_F (GraphImageTest, NormalizedSizeAndExtent)
{
  image.rect (1990, -300, -300, 300, 300);
  image.rect (2010, -300, 300, 300, 500);
  build ();
  ASSERT_NE (main, nullptr);
  guint n = g_list_length (main->nodes);
  EXPECT_EQ (main->lower_z, 1990);
  EXPECT_EQ (main->higher_z, 2010);
  EXPECT_DOUBLE_EQ (main->normalized_num_nodes, n * 2000 * 128.0 / 1000000.0);
  int lowest = 0;
  for (int j = 0; j < image.height; j++)
    for (int i = 0; i < image.width; i++)
      if (image.at (i, j) != 0)
        lowest = std::max (lowest, j);
  EXPECT_EQ (main->lower_screen_y, lowest);
}

TEST_F (GraphImageTest, SmallAndFarComponentsGoNearOnesAreJoined)
{
  // The body, a piece two cells away (not neighbours, but within the
  // distance threshold), a piece 400 mm away and a speck of 2 cells.
  image.rect (2000, -300, -300, 300, 300);
  image.rect (2000, 345, -100, 600, 100);
  image.rect (2000, -1100, -100, -700, 100);
  image.at (150, 5) = 2000;
  image.at (150, 6) = 2000;
  lozarn_skeleton_set_focus_point (tracker, 0, 0, 2000);
  build ();
  ASSERT_NE (main, nullptr);
  ASSERT_EQ (g_list_length (labels), 2u);
  LozarnLabel *joined = static_cast<LozarnLabel *> (labels->data == main ? labels->next->data : labels->data);
  ASSERT_NE (joined->bridge_node, nullptr);
  ASSERT_NE (joined->to_node, nullptr);
  EXPECT_EQ (joined->to_node->label, main);
  EXPECT_NE (g_list_find (joined->bridge_node->neighbors, joined->to_node), nullptr);
  EXPECT_NE (g_list_find (joined->to_node->neighbors, joined->bridge_node), nullptr);
  // The bridge spans the gap of 45 mm between the piece's left edge and
  // the body's right edge, give or take a cell of 22 mm on either side.
  EXPECT_LT (get_distance (joined->bridge_node, joined->to_node), 90);
  EXPECT_LT (joined->bridge_node->x, 380);
  EXPECT_GT (joined->to_node->x, 270);
  for (GList *l = nodes; l; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      EXPECT_GT (node->x, -400);
      EXPECT_LT (node->j, 100);
      EXPECT_TRUE (node->label == main || node->label == joined);
    }
}

TEST_F (GraphImageTest, ShortestPathsMatchAnIndependentSearch)
{
  image.person (2000, 0);
  // A second depth: the forearm nearer the camera, still within reach.
  image.capsule (1900, 600, -360, 950, -360, 45);
  lozarn_skeleton_set_focus_point (tracker, 0, 0, 2000);
  build ();
  ASSERT_NE (main, nullptr);
  ASSERT_EQ (g_list_length (labels), 1u);

  LozarnNode *source = get_closest_node (nodes, 0, 200, 2000);
  ASSERT_NE (source, nullptr);
  std::vector<gint> distances (image.width * image.height, -1);
  std::vector<LozarnNode *> previous (image.width * image.height, nullptr);
  EXPECT_FALSE (
      dijkstra_to (nodes, source, nullptr, image.width, image.height, distances.data (), previous.data ()));
  std::vector<long> expected = image.distances_from (source->i, source->j);
  int checked = 0;
  for (GList *l = nodes; l; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      size_t c = (size_t) node->j * image.width + node->i;
      ASSERT_EQ (distances[c], expected[c]) << node->i << "," << node->j;
      // The previous node lies one edge closer.
      if (node != source)
        {
          LozarnNode *p = previous[c];
          ASSERT_NE (p, nullptr);
          EXPECT_EQ (distances[c], distances[(size_t) p->j * image.width + p->i] + get_distance (node, p));
        }
      checked++;
    }
  EXPECT_GT (checked, 1000);

  // Stopping at a target reports reaching it with its final distance.
  LozarnNode *tip = get_closest_node (nodes, 950, -360, 1900);
  gint *fresh = create_new_dist_matrix (image.width * image.height);
  EXPECT_TRUE (dijkstra_to (nodes, source, tip, image.width, image.height, fresh, nullptr));
  size_t c = (size_t) tip->j * image.width + tip->i;
  EXPECT_EQ (fresh[c], expected[c]);
  g_free (fresh);
}

TEST_F (GraphImageTest, CentroidIsTheNodeNearestTheMean)
{
  image.rect (2000, -300, -200, 100, 400);
  lozarn_skeleton_set_focus_point (tracker, 0, 0, 2000);
  build ();
  ASSERT_NE (main, nullptr);
  long sx = 0, sy = 0, sz = 0, n = 0;
  for (GList *l = main->nodes; l; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      sx += node->x;
      sy += node->y;
      sz += node->z;
      n++;
    }
  LozarnNode *centroid = get_centroid (nodes, main);
  ASSERT_NE (centroid, nullptr);
  LozarnNode mean = {};
  mean.x = sx / n;
  mean.y = sy / n;
  mean.z = sz / n;
  for (GList *l = nodes; l; l = l->next)
    EXPECT_LE (get_distance (centroid, &mean), get_distance (static_cast<LozarnNode *> (l->data), &mean));
  EXPECT_EQ (get_centroid (nodes, nullptr), nullptr);
}

TEST (GraphTest, NodesLeaveTheirNeighbours)
{
  LozarnNode *a = g_new0 (LozarnNode, 1);
  LozarnNode *b = g_new0 (LozarnNode, 1);
  LozarnNode *c = g_new0 (LozarnNode, 1);
  a->neighbors = g_list_append (g_list_append (nullptr, b), c);
  b->neighbors = g_list_append (nullptr, a);
  c->neighbors = g_list_append (nullptr, a);
  free_node (a, TRUE);
  EXPECT_EQ (b->neighbors, nullptr);
  EXPECT_EQ (c->neighbors, nullptr);
  clean_nodes (g_list_append (g_list_append (nullptr, b), c));
}

} // namespace
