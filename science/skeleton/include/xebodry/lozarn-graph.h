/* The building blocks of the skeleton tracker: the graph of 3-D points made
 * from a depth image, its connected components, shortest paths over it,
 * coordinate conversions and the smoothing of joints over time. */
#ifndef XEBODRY_LOZARN_GRAPH_H
#define XEBODRY_LOZARN_GRAPH_H

#include <xebodry/lozarn-skeleton.h>

G_BEGIN_DECLS

/* The depth graph the tracker builds from each frame; these records and
 * functions are the tracker's working parts, exported for its tests.  They
 * run on the thread that tracks, synchronously. */
typedef struct _LozarnNode LozarnNode;
typedef struct _LozarnLabel LozarnLabel;

/* A point of the depth image: its cell (column i, row j) in the reduced
 * image, its camera-space position in millimetres, its neighbours (edges of
 * the graph), the extremities it was linked with and its component. */
struct _LozarnNode {
  gint i;
  gint j;
  gint x;
  gint y;
  gint z;
  GList *neighbors;
  GList *linked;
  LozarnLabel *label;
};

/* A connected component (union-find: a root is its own parent) with its
 * member nodes, the edge (bridge node to target node) that joins it to the
 * main component, its lowest screen row (largest j), highest and lowest
 * depth (-1 until set) and normalized size (-1.0 until computed). */
struct _LozarnLabel {
  gint index;
  LozarnLabel *parent;
  GList *nodes;
  LozarnNode *bridge_node;
  LozarnNode *to_node;
  gint lower_screen_y;
  gint higher_z;
  gint lower_z;
  gdouble normalized_num_nodes;
};

/**
 * make_graph:
 * @self: the tracker, whose parameters and node matrix are used
 * @buffer: the reduced depth image, @width x @height depths in millimetres row by row, 0 where there is
 *   no depth
 * @width: the reduced image's width in cells
 * @height: the reduced image's height in cells
 * @label_list: (out) (transfer full) (element-type LozarnLabel): where the component list is put
 * @main_component: (out) (optional) (transfer none) (nullable): where the main component is put
 *
 * Builds the graph of @buffer (reduced sizes @width x @height) with the
 * tracker's parameters: returns the node list, stores the component list in
 * @label_list and the main component (the one nearest the focus point, with
 * the other components joined to it or removed) in @main_component, NULL
 * when there is none. The node matrix of the tracker maps cells to
 * nodes.
 *
 * Returns: (transfer full) (element-type LozarnNode) (nullable): the node list
 */
GList *make_graph (LozarnSkeleton *self, const guint16 *buffer, guint width, guint height, GList **label_list,
    LozarnLabel **main_component);
/**
 * get_main_component:
 * @node_list: (element-type LozarnNode): the nodes
 * @x: the focus point's x, in millimetres
 * @y: the focus point's y, in millimetres
 * @z: the focus point's depth, in millimetres
 * @torso_minimum: the normalized size a component must exceed
 *
 * The component of the node nearest (x, y, z) among the components whose
 * normalized size is above @torso_minimum, or NULL.
 *
 * Returns: (transfer none) (nullable): the component, or NULL
 */
LozarnLabel *get_main_component (GList *node_list, gint x, gint y, gint z, gfloat torso_minimum);
/**
 * join_components_to_main:
 * @node_list: (transfer full) (element-type LozarnNode): the nodes, taken over
 * @label_list: (inout) (transfer full) (element-type LozarnLabel): the component list, updated
 * @main_label: the main component
 * @node_matrix: the tracker's node matrix, @width cells a row
 * @width: the reduced image's width in cells
 * @distance_threshold: in millimetres, how far above the main component's depth a component may reach
 *   and how far apart in x and y the joined nodes may be
 * @hands_minimum_distance: in millimetres, how far apart in depth the joined nodes may be
 *
 * Joins every other component near enough to @main_label by an edge
 * between its bridge and target nodes and removes the others with their
 * nodes; returns the new node list.
 *
 * Returns: (transfer full) (element-type LozarnNode) (nullable): the new node list
 */
GList *join_components_to_main (GList *node_list, GList **label_list, LozarnLabel *main_label,
    LozarnNode **node_matrix, guint width, guint distance_threshold, guint hands_minimum_distance);
/**
 * get_centroid:
 * @node_list: (element-type LozarnNode): the nodes
 * @main_label: (nullable): the main label, or NULL
 *
 * The graph node nearest the mean position of the members of @main_label,
 * or NULL.
 *
 * Returns: (transfer none) (nullable): the node, or NULL
 */
LozarnNode *get_centroid (GList *node_list, LozarnLabel *main_label);

/* A new component @index that is its own root, its fields unset; free it
 * with free_label() (NULL is ignored), which frees the member list but not
 * the nodes. */
/**
 * new_label:
 * @index: the component's number
 *
 * Returns: (transfer full): the new component
 */
LozarnLabel *new_label (gint index);
/**
 * free_label:
 * @label: (transfer full) (nullable): the component, or NULL
 */
void free_label (LozarnLabel *label);
/* Frees every label of @labels and the list. */
/**
 * clean_labels:
 * @labels: (transfer full) (element-type LozarnLabel): the components
 */
void clean_labels (GList *labels);
/**
 * label_find:
 * @label: a component
 *
 * Returns: (transfer none): the root of the component
 */
LozarnLabel *label_find (LozarnLabel *label);
/**
 * label_union:
 * @a: a component
 * @b: another component
 *
 * Unites the components of @a and @b: the root with the lower index
 * becomes the parent of the other root.
 */
void label_union (LozarnLabel *a, LozarnLabel *b);

/**
 * free_node:
 * @node: (transfer full) (nullable): the node, or NULL
 * @unlink_nodes: whether to take @node out of its neighbours' lists first
 *
 * Frees @node, first taking it out of its neighbours' lists when
 * @unlink_nodes.
 */
void free_node (LozarnNode *node, gboolean unlink_nodes);
/**
 * clean_nodes:
 * @nodes: (transfer full) (element-type LozarnNode): the nodes
 *
 * Frees every node of @nodes and the list.
 */
void clean_nodes (GList *nodes);
/**
 * remove_nodes_with_label:
 * @node_list: (transfer full) (element-type LozarnNode): the nodes, taken over
 * @node_matrix: (nullable): the node matrix, or NULL
 * @width: the columns of @node_matrix
 * @label: the component whose nodes are removed
 *
 * Removes the nodes of @label from @node_list and from @node_matrix
 * (@width columns), unlinking them from their neighbours; returns the new
 * list.
 *
 * Returns: (transfer full) (element-type LozarnNode) (nullable): the new node list
 */
GList *remove_nodes_with_label (GList *node_list, LozarnNode **node_matrix, guint width, LozarnLabel *label);

/**
 * get_distance:
 * @a: a node
 * @b: another node
 *
 * The integer part of the distance in millimetres.
 */
gint get_distance (LozarnNode *a, LozarnNode *b);
/**
 * get_closest_node:
 * @node_list: (element-type LozarnNode): the nodes
 * @x: the point's x, in millimetres
 * @y: the point's y, in millimetres
 * @z: the point's depth, in millimetres
 *
 * The node of @node_list nearest (x, y, z); the first wins ties.
 *
 * Returns: (transfer none) (nullable): the node, or NULL for an empty list
 */
LozarnNode *get_closest_node (GList *node_list, gint x, gint y, gint z);
/**
 * get_closest_node_to_joint:
 * @node_list: (element-type LozarnNode): the nodes
 * @joint: the joint whose position is compared
 * @distance: (out) (optional): where the distance is put
 *
 * The node of @node_list nearest @joint, its distance in @distance.
 *
 * Returns: (transfer none) (nullable): the node, or NULL for an empty list
 */
LozarnNode *get_closest_node_to_joint (GList *node_list, LozarnJoint *joint, gint *distance);
/**
 * get_closest_torso_node:
 * @node_list: (element-type LozarnNode): the nodes
 * @from: the node whose x and y are looked from; nodes above it are left out
 * @head: the head's node; nodes nearer to the camera than it are left out
 * @z: the depth looked from, in millimetres
 *
 * The node nearest (from->x, from->y, z) among those not nearer to the
 * camera than @head and not above @from; NULL when there is none.
 *
 * Returns: (transfer none) (nullable): the node, or NULL
 */
LozarnNode *get_closest_torso_node (GList *node_list, LozarnNode *from, LozarnNode *head, gint z);
/**
 * set_joint_from_node:
 * @joint: (inout) (transfer full): the joint to replace
 * @node: the node the joint is put at
 * @id: the joint's LozarnJointId
 * @reduction: the factor the image was reduced by
 *
 * Replaces *@joint by a new joint @id at @node, with screen coordinates
 * scaled back by @reduction.
 */
void set_joint_from_node (LozarnJoint **joint, LozarnNode *node, gint id, guint reduction);

/**
 * create_new_dist_matrix:
 * @size: the number of distances
 *
 * A new matrix of @size distances, all -1 (g_free it).
 *
 * Returns: (transfer full) (array length=size): the new matrix
 */
gint *create_new_dist_matrix (guint size);
/**
 * dijkstra_to:
 * @node_list: (element-type LozarnNode): the nodes
 * @source: the node the paths start from
 * @target: (nullable): the node to stop at, or NULL
 * @width: the reduced image's width in cells
 * @height: the reduced image's height in cells
 * @distances: the @width x @height distances filled, in millimetres along the graph's edges
 * @previous: (nullable): the array of previous nodes, or NULL
 *
 * Shortest paths from @source over @node_list into @distances (and, when
 * given, the previous node of each node into @previous), both indexed by
 * j * width + i; stops at @target when given and returns TRUE when it was
 * reached.
 */
gboolean dijkstra_to (GList *node_list, LozarnNode *source, LozarnNode *target, guint width, guint height,
    gint *distances, LozarnNode **previous);

/* Coordinate conversions for an image reduced by @reduction to @width x
 * @height cells. */
/**
 * convert_screen_coords_to_mm:
 * @width: the reduced image's width in cells
 * @height: the reduced image's height in cells
 * @reduction: the factor the image was reduced by
 * @i: the cell's column
 * @j: the cell's row
 * @z: the depth, in millimetres
 * @x: (out) (optional): where the x is put
 * @y: (out) (optional): where the y is put
 */
void convert_screen_coords_to_mm (
    guint width, guint height, guint reduction, gint i, gint j, gint z, gint *x, gint *y);
/**
 * convert_mm_to_screen_coords:
 * @width: the reduced image's width in cells
 * @height: the reduced image's height in cells
 * @reduction: the factor the image was reduced by
 * @x: the x, in millimetres
 * @y: the y, in millimetres
 * @z: the depth, in millimetres; at 10 both outputs are 0
 * @i: (out) (optional): where the i is put
 * @j: (out) (optional): where the j is put
 */
void convert_mm_to_screen_coords (
    guint width, guint height, guint reduction, gint x, gint y, gint z, gint *i, gint *j);

/**
 * smooth_joints:
 * @self: the tracker, whose smoothing state is used and updated
 * @joints: (transfer full) (nullable): the frame's joints, or NULL
 *
 * Smooths the frame's joints (taking @joints, which may be NULL) with the
 * tracker's state and returns the frame's result.
 *
 * Returns: (transfer full) (nullable): the frame's joint list, or NULL
 */
LozarnJointList smooth_joints (LozarnSkeleton *self, LozarnJointList joints);
/**
 * reset_joints_persistency_counter:
 * @self: a #LozarnSkeleton
 *
 * Sets every joint's persistency counter to "joints-persistency".
 */
void reset_joints_persistency_counter (LozarnSkeleton *self);

/* A binary min-heap of nodes with unsigned keys for up to @size nodes of an
 * image of @width x @height cells. */
typedef struct _LozarnPQueue LozarnPQueue;
/**
 * pqueue_new:
 * @size: the most nodes the queue holds
 * @width: the width of the nodes' image in cells
 * @height: the height of the nodes' image in cells
 *
 * Returns: (transfer full): the new queue
 */
LozarnPQueue *pqueue_new (guint size, guint width, guint height);
/**
 * pqueue_insert:
 * @queue: a #LozarnPQueue
 * @node: a node of the image that is not in the queue
 * @key: the node's key
 */
void pqueue_insert (LozarnPQueue *queue, LozarnNode *node, guint key);
/**
 * pqueue_pop_minimum:
 * @queue: a #LozarnPQueue
 *
 * Returns: (transfer none) (nullable): the node, or NULL when empty
 */
LozarnNode *pqueue_pop_minimum (LozarnPQueue *queue);
/**
 * pqueue_delete:
 * @queue: a #LozarnPQueue
 * @node: the node to take out; nothing when it is not in the queue
 */
void pqueue_delete (LozarnPQueue *queue, LozarnNode *node);
/**
 * pqueue_has_element:
 * @queue: a #LozarnPQueue
 * @node: a node
 */
gboolean pqueue_has_element (LozarnPQueue *queue, LozarnNode *node);
/**
 * pqueue_is_empty:
 * @queue: a #LozarnPQueue
 */
gboolean pqueue_is_empty (LozarnPQueue *queue);
/**
 * pqueue_free:
 * @queue: (transfer full) (nullable): the queue, or NULL
 */
void pqueue_free (LozarnPQueue *queue);

G_END_DECLS

#endif
