// The priority queue of the shortest-path search: a 1-based binary min-heap
// of (node, key) with a map from image cells to heap positions for
// constant-time membership and removal.
#include <xebodry/lozarn-graph.h>

namespace {

// The key is stored beside the node, so the order in the heap does not depend on anything that
// changes in the node.
struct Entry {
  LozarnNode *node;
  guint key;
};

} // namespace

struct _LozarnPQueue {
  // entries[1 .. count] hold the heap.
  Entry *entries;
  guint capacity;
  guint count;
  // Heap position of the node at cell j * width + i, -1 when not in it.
  gint *positions;
  guint width;
  guint height;
};

namespace {

// Nodes are told apart by their cell, so two nodes of one cell would share a position. The node
// has to be inside the image.
gint &
position_of (LozarnPQueue *queue, LozarnNode *node)
{
  return queue->positions[node->j * queue->width + node->i];
}

// Both positions are rewritten with the entries; every move inside the heap goes through here,
// which keeps the map true. a and b may be equal.
void
swap_entries (LozarnPQueue *queue, guint a, guint b)
{
  Entry tmp = queue->entries[a];
  queue->entries[a] = queue->entries[b];
  queue->entries[b] = tmp;
  position_of (queue, queue->entries[a].node) = a;
  position_of (queue, queue->entries[b].node) = b;
}

// Restores the heap after an entry may have become smaller than its parent at k / 2.
void
sift_up (LozarnPQueue *queue, guint k)
{
  while (k > 1 && queue->entries[k].key < queue->entries[k / 2].key)
    {
      swap_entries (queue, k, k / 2);
      k /= 2;
    }
}

void
sift_down (LozarnPQueue *queue, guint k)
{
  while (2 * k <= queue->count)
    {
      guint child = 2 * k;
      // The smaller child has to move up, or it would end below its larger sibling.
      if (child + 1 <= queue->count && queue->entries[child + 1].key < queue->entries[child].key)
        child++;
      if (!(queue->entries[child].key < queue->entries[k].key))
        break;
      swap_entries (queue, k, child);
      k = child;
    }
}

bool
in_image (LozarnPQueue *queue, LozarnNode *node)
{
  return node->i >= 0 && node->j >= 0 && (guint) node->i < queue->width && (guint) node->j < queue->height;
}

} // namespace

// One entry more than size is allocated because index 0 is not used. The capacity is fixed;
// pqueue_insert refuses an element beyond it.
LozarnPQueue *
pqueue_new (guint size, guint width, guint height)
{
  LozarnPQueue *queue = g_new0 (LozarnPQueue, 1);
  queue->capacity = size;
  queue->entries = g_new0 (Entry, size + 1);
  queue->width = width;
  queue->height = height;
  queue->positions = g_new (gint, (gsize) width * height);
  for (gsize k = 0; k < (gsize) width * height; k++)
    queue->positions[k] = -1;
  return queue;
}

void
pqueue_insert (LozarnPQueue *queue, LozarnNode *node, guint key)
{
  g_return_if_fail (queue != nullptr && node != nullptr);
  g_return_if_fail (in_image (queue, node));
  g_return_if_fail (queue->count < queue->capacity);
  g_return_if_fail (position_of (queue, node) == -1);
  queue->count++;
  queue->entries[queue->count] = { node, key };
  position_of (queue, node) = queue->count;
  sift_up (queue, queue->count);
}

// The last entry takes the root's place and sinks to where it belongs. The node is marked absent
// after the swap, since the swap writes its position. An empty queue gives NULL.
LozarnNode *
pqueue_pop_minimum (LozarnPQueue *queue)
{
  g_return_val_if_fail (queue != nullptr, nullptr);
  if (queue->count == 0)
    return nullptr;
  LozarnNode *node = queue->entries[1].node;
  swap_entries (queue, 1, queue->count);
  queue->count--;
  position_of (queue, node) = -1;
  sift_down (queue, 1);
  return node;
}

// The last entry fills the gap. A node that is not in the queue is ignored.
void
pqueue_delete (LozarnPQueue *queue, LozarnNode *node)
{
  g_return_if_fail (queue != nullptr && node != nullptr);
  if (!pqueue_has_element (queue, node))
    return;
  guint k = position_of (queue, node);
  swap_entries (queue, k, queue->count);
  queue->count--;
  position_of (queue, node) = -1;
  // The removed entry was the last one, so nothing moved.
  if (k > queue->count)
    return;
  // The moved entry may come from another branch, so it can be too small as well as too large for
  // its new place. With keys 1, 10, 2, 11, 12, 3, removing 11 puts 3 below 10, and it has to rise.
  if (k > 1 && queue->entries[k].key < queue->entries[k / 2].key)
    sift_up (queue, k);
  else
    sift_down (queue, k);
}

gboolean
pqueue_has_element (LozarnPQueue *queue, LozarnNode *node)
{
  g_return_val_if_fail (queue != nullptr && node != nullptr, FALSE);
  return in_image (queue, node) && position_of (queue, node) != -1;
}

gboolean
pqueue_is_empty (LozarnPQueue *queue)
{
  g_return_val_if_fail (queue != nullptr, TRUE);
  return queue->count == 0;
}

// The nodes are borrowed and stay alive.
void
pqueue_free (LozarnPQueue *queue)
{
  if (queue == nullptr)
    return;
  g_free (queue->entries);
  g_free (queue->positions);
  g_free (queue);
}
