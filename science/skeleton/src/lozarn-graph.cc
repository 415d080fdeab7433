// The graph of a depth image: nodes, components, shortest paths and
// coordinate conversions.
#include "lozarn-private.h"

#include <cmath>
#include <cstring>

namespace {

// The millimetres per pixel and millimetre of depth, in single precision.
constexpr gfloat scale_factor = 0.0021f;

// Larger side over smaller, so the result is at least 1 and the same for a portrait and a
// landscape frame: 40 x 30 cells and the full 640 x 480 pixels both give about 1.333. Both sides
// must be non-zero.
gfloat
aspect_ratio (guint width, guint height)
{
  return (gfloat) MAX (width, height) / (gfloat) MIN (width, height);
}

// Straight-line distance in millimetres with the fraction cut off. The differences are taken in
// double, so squaring large coordinates cannot overflow an int. An offset of (300, 400, 0) gives
// 500.
gint
distance_to (LozarnNode *node, gint x, gint y, gint z)
{
  double dx = (double) node->x - x;
  double dy = (double) node->y - y;
  double dz = (double) node->z - z;
  return (gint) std::sqrt (dx * dx + dy * dy + dz * dz);
}

// Links are kept in both directions, so a search can walk them either way and free_node can find
// each list that mentions a node. Nothing here checks for an existing link.
void
link_nodes (LozarnNode *a, LozarnNode *b)
{
  a->neighbors = g_list_append (a->neighbors, b);
  b->neighbors = g_list_append (b->neighbors, a);
}

} // namespace

// Cells are scaled to full-size pixels and measured from the image centre, then multiplied by the
// millimetres per pixel at that depth; x also takes the aspect ratio. For 40 x 30 cells, reduction
// 16, i = 30, j = 15 and z = 1010, the depth factor is 1000 * 0.0021 = 2.1, so x = (480 - 320) *
// 2.1 * 1.333 = 448 and y = 0. Either output may be NULL.
void
convert_screen_coords_to_mm (
    guint width, guint height, guint reduction, gint i, gint j, gint z, gint *x, gint *y)
{
  const double r = aspect_ratio (width, height);
  const double s = reduction;
  const double depth = (double) (z - 10) * (double) scale_factor;
  if (x != nullptr)
    *x = (gint) std::round ((i * s - width * s * 0.5) * depth * r);
  if (y != nullptr)
    *y = (gint) std::round ((j * s - height * s * 0.5) * depth);
}

// The inverse of convert_screen_coords_to_mm, giving reduced cells rather than full-size pixels.
// With 40 x 30 cells, reduction 16, x = 448 and z = 1010, the divisor is 2.1 * 16 * 1.333 = 44.8,
// so i = 20 + 10 = 30. The result is not clamped: a point out of view gives cells outside the
// image, and the caller has to test them.
void
convert_mm_to_screen_coords (
    guint width, guint height, guint reduction, gint x, gint y, gint z, gint *i, gint *j)
{
  // At this depth the scale is zero and the divisions below would be by zero, so cell (0, 0) is
  // given instead.
  if (z == 10)
    {
      if (i != nullptr)
        *i = 0;
      if (j != nullptr)
        *j = 0;
      return;
    }
  const gfloat r = aspect_ratio (width, height);
  const gfloat f = (gfloat) (z - 10) * scale_factor * (gfloat) reduction;
  if (i != nullptr)
    *i = (gint) std::round (width * 0.5 + x / (double) (r * f));
  if (j != nullptr)
    *j = (gint) std::round (height * 0.5 + y / (double) f);
}

gint
get_distance (LozarnNode *a, LozarnNode *b)
{
  g_return_val_if_fail (a != nullptr && b != nullptr, 0);
  return distance_to (a, b->x, b->y, b->z);
}

// A new label is its own parent, which marks it as the root of a set. The -1 values mean "not
// measured yet"; make_graph fills them in once the sets are final.
LozarnLabel *
new_label (gint index)
{
  LozarnLabel *label = g_new0 (LozarnLabel, 1);
  label->index = index;
  label->parent = label;
  label->lower_screen_y = -1;
  label->higher_z = -1;
  label->lower_z = -1;
  label->normalized_num_nodes = -1.0;
  return label;
}

// Frees the list cells but not the nodes in them, which belong to the node list.
void
free_label (LozarnLabel *label)
{
  if (label == nullptr)
    return;
  g_list_free (label->nodes);
  g_free (label);
}

void
clean_labels (GList *labels)
{
  g_list_free_full (labels, (GDestroyNotify) free_label);
}

// Follows the parents up to the root, the label that is its own parent. It ends because
// label_union hangs a root only below a root of smaller index, so the parents cannot form a loop.
LozarnLabel *
label_find (LozarnLabel *label)
{
  g_return_val_if_fail (label != nullptr, nullptr);
  while (label->parent != label)
    label = label->parent;
  return label;
}

// Merges two sets by joining their roots, not the labels passed in, so everything already below
// either root moves along. The root with the smaller index stays root: joining sets rooted at 2
// and 5 puts 5 below 2.
void
label_union (LozarnLabel *a, LozarnLabel *b)
{
  g_return_if_fail (a != nullptr && b != nullptr);
  LozarnLabel *root_a = label_find (a);
  LozarnLabel *root_b = label_find (b);
  if (root_a == root_b)
    return;
  if (root_a->index < root_b->index)
    root_b->parent = root_a;
  else
    root_a->parent = root_b;
}

// With unlink_nodes the node is first taken out of its neighbours' lists. That is needed when the
// neighbours live on, as they would otherwise keep a pointer to freed memory.
void
free_node (LozarnNode *node, gboolean unlink_nodes)
{
  if (node == nullptr)
    return;
  if (unlink_nodes)
    for (GList *l = node->neighbors; l != nullptr; l = l->next)
      {
        LozarnNode *neighbor = static_cast<LozarnNode *> (l->data);
        neighbor->neighbors = g_list_remove_all (neighbor->neighbors, node);
      }
  g_list_free (node->neighbors);
  g_list_free (node->linked);
  g_free (node);
}

// All the nodes go together, so unlinking each from its neighbours is skipped. A node outside the
// list that is still linked to one in it would be left with a dangling pointer.
void
clean_nodes (GList *nodes)
{
  for (GList *l = nodes; l != nullptr; l = l->next)
    free_node (static_cast<LozarnNode *> (l->data), FALSE);
  g_list_free (nodes);
}

// Removes and frees the nodes of one component and returns the new head of the list, which the
// caller must store. The label's own node list still points at the freed nodes afterwards, so both
// callers free the label next.
GList *
remove_nodes_with_label (GList *node_list, LozarnNode **node_matrix, guint width, LozarnLabel *label)
{
  GList *l = node_list;
  while (l != nullptr)
    {
      // The link is deleted below, so its successor has to be read first.
      GList *next = l->next;
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      if (node->label == label)
        {
          // The matrix borrows the nodes, so the cell is cleared before its node is freed.
          if (node_matrix != nullptr)
            node_matrix[node->j * width + node->i] = nullptr;
          node_list = g_list_delete_link (node_list, l);
          free_node (node, TRUE);
        }
      l = next;
    }
  return node_list;
}

// Linear search by straight-line distance. The first of several equally near nodes wins, and an
// empty list gives NULL.
LozarnNode *
get_closest_node (GList *node_list, gint x, gint y, gint z)
{
  LozarnNode *closest = nullptr;
  gint best = 0;
  for (GList *l = node_list; l != nullptr; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      gint d = distance_to (node, x, y, z);
      if (closest == nullptr || d < best)
        {
          closest = node;
          best = d;
        }
    }
  return closest;
}

// The distance is -1 when the list is empty, so a caller has to look at the node before comparing
// the distance with a limit.
LozarnNode *
get_closest_node_to_joint (GList *node_list, LozarnJoint *joint, gint *distance)
{
  g_return_val_if_fail (joint != nullptr, nullptr);
  LozarnNode *closest = get_closest_node (node_list, joint->x, joint->y, joint->z);
  if (distance != nullptr)
    *distance = closest != nullptr ? distance_to (closest, joint->x, joint->y, joint->z) : -1;
  return closest;
}

// Finds a replacement for a shoulder lying in front of the head. Candidates are at the head's
// depth or farther and no higher than the given node, since y grows downwards. Nearness is
// measured from that node's x and y but at the depth passed in, which find_joints takes from the
// centroid.
LozarnNode *
get_closest_torso_node (GList *node_list, LozarnNode *from, LozarnNode *head, gint z)
{
  g_return_val_if_fail (from != nullptr && head != nullptr, nullptr);
  LozarnNode *closest = nullptr;
  gint best = 0;
  for (GList *l = node_list; l != nullptr; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      if (node->z < head->z || node->y < from->y)
        continue;
      gint d = distance_to (node, from->x, from->y, z);
      if (closest == nullptr || d < best)
        {
          closest = node;
          best = d;
        }
    }
  return closest;
}

// Replaces the joint in the slot and frees the old one. The values are copied, so the joint
// outlives the node. Cells are scaled back to full-size pixels: i = 30 with reduction 16 gives
// screen_x = 480.
void
set_joint_from_node (LozarnJoint **joint, LozarnNode *node, gint id, guint reduction)
{
  g_return_if_fail (joint != nullptr && node != nullptr);
  lozarn_joint_free (*joint);
  LozarnJoint *j = g_new (LozarnJoint, 1);
  j->id = id;
  j->x = node->x;
  j->y = node->y;
  j->z = node->z;
  j->screen_x = node->i * (gint) reduction;
  j->screen_y = node->j * (gint) reduction;
  *joint = j;
}

// Every cell starts at -1, which dijkstra_to reads as "not reached". At least one element is
// allocated, even for size 0. The caller frees it with g_free.
gint *
create_new_dist_matrix (guint size)
{
  gint *matrix = g_new (gint, MAX (size, 1u));
  for (guint k = 0; k < size; k++)
    matrix[k] = -1;
  return matrix;
}

// Shortest paths along the links, with straight-line millimetres as link lengths. The caller must
// fill distances first, with -1 or with the values of an earlier search: a stored value is
// replaced only by a smaller one, so repeated calls gather the distance to the nearest of several
// sources. Without a target the whole list is searched and FALSE is returned. The source must be
// in node_list.
gboolean
dijkstra_to (GList *node_list, LozarnNode *source, LozarnNode *target, guint width, guint height,
    gint *distances, LozarnNode **previous)
{
  g_return_val_if_fail (source != nullptr && distances != nullptr, FALSE);
  guint count = 0;
  for (GList *l = node_list; l != nullptr; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      // Only the cells of listed nodes are reset; the caller has to provide clean values for the
      // others if it reads them.
      if (previous != nullptr)
        previous[node->j * width + node->i] = nullptr;
      count++;
    }
  LozarnPQueue *queue = pqueue_new (count, width, height);
  for (GList *l = node_list; l != nullptr; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      // Unreached nodes are queued with the largest int as key, so they come out after those with
      // a known path.
      pqueue_insert (queue, node, node == source ? 0 : 2147483647);
    }
  distances[source->j * width + source->i] = 0;

  gboolean reached = FALSE;
  while (!pqueue_is_empty (queue))
    {
      LozarnNode *node = pqueue_pop_minimum (queue);
      // A node leaves the queue with its final distance, so the search can stop here. Other cells
      // may still hold provisional distances or -1.
      if (node == target)
        {
          reached = TRUE;
          break;
        }
      gint distance = distances[node->j * width + node->i];
      // No path leads to this node, so it has no distance to pass on.
      if (distance == -1)
        continue;
      for (GList *l = node->neighbors; l != nullptr; l = l->next)
        {
          LozarnNode *neighbor = static_cast<LozarnNode *> (l->data);
          // A neighbour that has already left the queue is settled.
          if (!pqueue_has_element (queue, neighbor))
            continue;
          // The queue has no operation to lower a key, so the neighbour is taken out and put back
          // with its current distance. The removal frees the slot that the insertion needs.
          pqueue_delete (queue, neighbor);
          gint &stored = distances[neighbor->j * width + neighbor->i];
          guint candidate = (guint) distance + (guint) get_distance (node, neighbor);
          // The test for -1 comes first because -1 is a marker and not a length. An equal
          // candidate keeps the earlier predecessor.
          if (stored == -1 || candidate < (guint) stored)
            {
              stored = (gint) candidate;
              if (previous != nullptr)
                previous[neighbor->j * width + neighbor->i] = node;
            }
          pqueue_insert (queue, neighbor, (guint) stored);
        }
    }
  pqueue_free (queue);
  return reached;
}

// Picks the component holding the node nearest to the given point, counting only components whose
// normalized size exceeds the minimum. A small object right at the point is therefore passed over.
// NULL means that no component is large enough.
LozarnLabel *
get_main_component (GList *node_list, gint x, gint y, gint z, gfloat torso_minimum)
{
  LozarnNode *closest = nullptr;
  gint best = 0;
  for (GList *l = node_list; l != nullptr; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      if (!(node->label->normalized_num_nodes > torso_minimum))
        continue;
      gint d = distance_to (node, x, y, z);
      if (closest == nullptr || d < best)
        {
          closest = node;
          best = d;
        }
    }
  return closest != nullptr ? closest->label : nullptr;
}

// Bridges nearby components, such as an arm cut off from the body by a depth step, to the main one
// with a single link each, and deletes the rest. A joined component keeps its own label and stays
// out of main_label->nodes, so the centroid is still that of the main component alone, while path
// searches cross the bridge. Returns the new list head; *label_list is updated too.
GList *
join_components_to_main (GList *node_list, GList **label_list, LozarnLabel *main_label,
    LozarnNode **node_matrix, guint width, guint distance_threshold, guint hands_minimum_distance)
{
  g_return_val_if_fail (label_list != nullptr && main_label != nullptr, node_list);
  const gint t = (gint) distance_threshold;
  const gint m = (gint) hands_minimum_distance;
  for (GList *l = *label_list; l != nullptr; l = l->next)
    {
      LozarnLabel *label = static_cast<LozarnLabel *> (l->data);
      // A component reaching more than the threshold farther back than the main one gets no
      // bridge, so the second loop removes it.
      if (label == main_label || label->higher_z > main_label->higher_z + t)
        continue;
      gint best = 0;
      for (GList *n = label->nodes; n != nullptr; n = n->next)
        {
          LozarnNode *node = static_cast<LozarnNode *> (n->data);
          // Eight neighbours means that every surrounding cell is linked, so the node is inside
          // its component; just the border nodes are tried as bridge ends.
          if (g_list_length (node->neighbors) >= 8)
            continue;
          LozarnNode *closest = nullptr;
          gint closest_distance = 0;
          for (GList *k = main_label->nodes; k != nullptr; k = k->next)
            {
              LozarnNode *other = static_cast<LozarnNode *> (k->data);
              // Sideways and vertical gaps are held to the distance threshold, but the depth gap
              // to the larger hands' minimum. With the initial settings that is 150 mm against 550
              // mm, which lets a hand held out in front still be joined.
              if (std::abs (other->y - node->y) > t || std::abs (other->x - node->x) > t
                  || std::abs (other->z - node->z) > m)
                continue;
              gint d = get_distance (node, other);
              if (closest == nullptr || d < closest_distance)
                {
                  closest = other;
                  closest_distance = d;
                }
            }
          // Keeps the shortest bridge over all border nodes of this component.
          if (closest != nullptr && (label->bridge_node == nullptr || closest_distance < best))
            {
              label->bridge_node = node;
              label->to_node = closest;
              best = closest_distance;
            }
        }
    }

  GList *l = *label_list;
  while (l != nullptr)
    {
      GList *next = l->next;
      LozarnLabel *label = static_cast<LozarnLabel *> (l->data);
      if (label != main_label)
        {
          if (label->bridge_node == nullptr)
            {
              node_list = remove_nodes_with_label (node_list, node_matrix, width, label);
              *label_list = g_list_delete_link (*label_list, l);
              free_label (label);
            }
          else
            link_nodes (label->bridge_node, label->to_node);
        }
      l = next;
    }
  return node_list;
}

// Averages the main component's positions and returns the node nearest to that mean, since the
// mean itself may fall into a gap. The search covers the whole node list, so the node found can
// belong to a joined component. NULL without a main component.
LozarnNode *
get_centroid (GList *node_list, LozarnLabel *main_label)
{
  if (main_label == nullptr || main_label->nodes == nullptr)
    return nullptr;
  // The sums are 64-bit because thousands of millimetre values are added up.
  gint64 x = 0, y = 0, z = 0, n = 0;
  for (GList *l = main_label->nodes; l != nullptr; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      x += node->x;
      y += node->y;
      z += node->z;
      n++;
    }
  return get_closest_node (node_list, (gint) (x / n), (gint) (y / n), (gint) (z / n));
}

// Builds the graph of a frame in one pass over the cells, then resolves the labels into
// components, picks the main one, drops the tiny ones and bridges the rest. The caller owns the
// returned nodes and the labels; the matrix in the private data just borrows the nodes and must be
// cleared when they are freed. *main_component points into the label list, or is NULL when no
// component qualifies.
GList *
make_graph (LozarnSkeleton *self, const guint16 *buffer, guint width, guint height, GList **label_list,
    LozarnLabel **main_component)
{
  g_return_val_if_fail (LOZARN_IS_SKELETON (self), nullptr);
  g_return_val_if_fail (buffer != nullptr && width > 0 && height > 0, nullptr);
  LozarnSkeletonPrivate *priv = lozarn_skeleton_get_private (self);
  if (priv->node_matrix == nullptr || priv->width != width || priv->height != height)
    {
      g_clear_pointer (&priv->node_matrix, g_free);
      g_clear_pointer (&priv->distance_matrix, g_free);
      priv->width = width;
      priv->height = height;
      priv->node_matrix = g_new0 (LozarnNode *, (gsize) width * height);
    }
  LozarnNode **matrix = priv->node_matrix;
  // A reused matrix has to start empty, because a non-NULL cell is taken below as a node of this
  // frame.
  std::memset (matrix, 0, sizeof (LozarnNode *) * width * height);

  const guint s = priv->dimension_reduction;
  const gint threshold = priv->distance_threshold;
  GList *nodes = nullptr;
  GList *labels = nullptr;
  gint next_index = 0;
  for (guint i = 0; i < width; i++)
    for (guint j = 0; j < height; j++)
      {
        guint16 d = buffer[j * width + i];
        if (d == 0)
          continue;
        LozarnNode *node = g_new0 (LozarnNode, 1);
        node->i = i;
        node->j = j;
        node->z = d;
        convert_screen_coords_to_mm (width, height, s, i, j, d, &node->x, &node->y);

        // The scan goes down each column from left to right, so these are the four neighbours
        // already visited: three in the column to the left and the one above. The other four link
        // back when their turn comes, which gives up to eight links in all.
        const gint around[4][2] = { { -1, 0 }, { -1, 1 }, { 0, -1 }, { -1, -1 } };
        LozarnLabel *contributed[4];
        int n = 0;
        for (const auto &offset : around)
          {
            gint ni = (gint) i + offset[0];
            gint nj = (gint) j + offset[1];
            if (ni < 0 || nj < 0 || nj >= (gint) height)
              continue;
            LozarnNode *neighbor = matrix[nj * width + ni];
            // Adjacent cells whose points lie the threshold or more apart, such as a person's edge
            // and the wall behind, are not linked.
            if (neighbor == nullptr || get_distance (node, neighbor) >= threshold)
              continue;
            link_nodes (neighbor, node);
            contributed[n++] = neighbor->label;
          }
        if (n == 0)
          {
            node->label = new_label (next_index++);
            labels = g_list_prepend (labels, node->label);
          }
        else
          {
            // Any contributed label would do, since they are all merged here and replaced by their
            // root after the scan.
            LozarnLabel *chosen = contributed[0];
            for (int k = 1; k < n; k++)
              if (contributed[k]->index > chosen->index)
                chosen = contributed[k];
            node->label = chosen;
            for (int k = 0; k < n; k++)
              label_union (chosen, contributed[k]);
          }
        nodes = g_list_prepend (nodes, node);
        matrix[j * width + i] = node;
      }

  // Labels are resolved only after the scan, because a later cell can still join two sets. From
  // here each node carries its root label, and the root lists its nodes and knows its lowest row
  // and its depth range.
  for (GList *l = nodes; l != nullptr; l = l->next)
    {
      LozarnNode *node = static_cast<LozarnNode *> (l->data);
      LozarnLabel *root = label_find (node->label);
      node->label = root;
      root->nodes = g_list_prepend (root->nodes, node);
      if (root->lower_screen_y == -1 || node->j > root->lower_screen_y)
        root->lower_screen_y = node->j;
      if (root->higher_z == -1 || node->z > root->higher_z)
        root->higher_z = node->z;
      if (root->lower_z == -1 || node->z < root->lower_z)
        root->lower_z = node->z;
    }
  for (GList *l = labels; l != nullptr; l = l->next)
    {
      LozarnLabel *label = static_cast<LozarnLabel *> (l->data);
      gint members = g_list_length (label->nodes);
      gint mean = label->lower_z + (label->higher_z - label->lower_z) / 2;
      // The same object covers fewer cells the farther away it is, so the count is weighted with
      // the depth midway between nearest and farthest node. 100 nodes from 1000 to 1400 mm give
      // 100 * 1200 * 128 / 1000000 = 15.36, just under the initial torso minimum of 16.
      label->normalized_num_nodes = members * mean * 128.0 / 1000000.0;
    }

  LozarnLabel *main_label = get_main_component (
      nodes, priv->focus_x, priv->focus_y, priv->focus_z, priv->torso_minimum_number_nodes);

  GList *l = labels;
  while (l != nullptr)
    {
      GList *next = l->next;
      LozarnLabel *label = static_cast<LozarnLabel *> (l->data);
      // Labels merged into another root have no nodes, and the property's minimum is 1, so this
      // also drops them from the list.
      if (g_list_length (label->nodes) < priv->min_nr_nodes)
        {
          nodes = remove_nodes_with_label (nodes, matrix, width, label);
          // A main component this small is no person either.
          if (label == main_label)
            main_label = nullptr;
          labels = g_list_delete_link (labels, l);
          free_label (label);
        }
      l = next;
    }

  if (main_label != nullptr)
    nodes = join_components_to_main (
        nodes, &labels, main_label, matrix, width, priv->distance_threshold, priv->hands_minimum_distance);

  *label_list = labels;
  if (main_component != nullptr)
    *main_component = main_label;
  return nodes;
}
