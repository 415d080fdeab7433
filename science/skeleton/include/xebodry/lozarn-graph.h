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
 *
 * Returns: (transfer none): the root of the component
 */
LozarnLabel *label_find (LozarnLabel *label);
/**
 * label_union:
 *
 * Unites the components of @a and @b: the root with the lower index
 * becomes the parent of the other root.
 */
void label_union (LozarnLabel *a, LozarnLabel *b);

/**
 * free_node:
 * @node: (transfer full) (nullable): the node, or NULL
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
 *
 * The integer part of the distance in millimetres.
 */
gint get_distance (LozarnNode *a, LozarnNode *b);
/**
 * get_closest_node:
 * @node_list: (element-type LozarnNode): the nodes
 *
 * The node of @node_list nearest (x, y, z); the first wins ties.
 *
 * Returns: (transfer none) (nullable): the node, or NULL for an empty list
 */
LozarnNode *get_closest_node (GList *node_list, gint x, gint y, gint z);
/**
 * get_closest_node_to_joint:
 * @node_list: (element-type LozarnNode): the nodes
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
 *
 * Replaces *@joint by a new joint @id at @node, with screen coordinates
 * scaled back by @reduction.
 */
void set_joint_from_node (LozarnJoint **joint, LozarnNode *node, gint id, guint reduction);

/**
 * create_new_dist_matrix:
 *
 * A new matrix of @size distances, all -1 (g_free it).
 *
 * Returns: (transfer full) (array length=size): the new matrix
 */
gint *create_new_dist_matrix (guint size);
/**
 * dijkstra_to:
 * @node_list: (element-type LozarnNode): the nodes
 * @target: (nullable): the node to stop at, or NULL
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
 * @x: (out) (optional): where the x is put
 * @y: (out) (optional): where the y is put
 */
void convert_screen_coords_to_mm (
    guint width, guint height, guint reduction, gint i, gint j, gint z, gint *x, gint *y);
/**
 * convert_mm_to_screen_coords:
 * @i: (out) (optional): where the i is put
 * @j: (out) (optional): where the j is put
 */
void convert_mm_to_screen_coords (
    guint width, guint height, guint reduction, gint x, gint y, gint z, gint *i, gint *j);

/**
 * smooth_joints:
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
 *
 * Sets every joint's persistency counter to "joints-persistency".
 */
void reset_joints_persistency_counter (LozarnSkeleton *self);

/* A binary min-heap of nodes with unsigned keys for up to @size nodes of an
 * image of @width x @height cells. */
typedef struct _LozarnPQueue LozarnPQueue;
/**
 * pqueue_new:
 *
 * Returns: (transfer full): the new queue
 */
LozarnPQueue *pqueue_new (guint size, guint width, guint height);
/**
 * pqueue_insert:
 */
void pqueue_insert (LozarnPQueue *queue, LozarnNode *node, guint key);
/**
 * pqueue_pop_minimum:
 *
 * Returns: (transfer none) (nullable): the node, or NULL when empty
 */
LozarnNode *pqueue_pop_minimum (LozarnPQueue *queue);
/**
 * pqueue_delete:
 */
void pqueue_delete (LozarnPQueue *queue, LozarnNode *node);
/**
 * pqueue_has_element:
 */
gboolean pqueue_has_element (LozarnPQueue *queue, LozarnNode *node);
/**
 * pqueue_is_empty:
 */
gboolean pqueue_is_empty (LozarnPQueue *queue);
/**
 * pqueue_free:
 * @queue: (transfer full) (nullable): the queue, or NULL
 */
void pqueue_free (LozarnPQueue *queue);

G_END_DECLS

#endif
