/* Scene-graph nodes: a local transform, the matrices derived from it, the
 * tree of children, and the buffers through which the renderer draws the
 * node.  A parent owns one reference on each child.  */
#ifndef XECORIX_LORISK_OBJECT_H
#define XECORIX_LORISK_OBJECT_H

#include <xecorix/lorisk-types.h>

G_BEGIN_DECLS

/* Class methods of a node: whether it is in the camera's frustum, what to
 * do when its parent changes, when its matrices are updated, destroyed,
 * realized (GPU buffers made) and unrealized, when a descendant is added
 * or removed (called on each ancestor), and whether it has data for a
 * vertex attribute. */
#define LORISK_TYPE_OBJECT (lorisk_object_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskObject, lorisk_object, LORISK, OBJECT, GInitiallyUnowned)

struct _LoriskObjectClass {
  GInitiallyUnownedClass parent_class;

  gboolean (*in_frustum) (LoriskObject *object, const graphene_frustum_t *frustum);
  void (*parent_set) (LoriskObject *object, LoriskObject *old_parent);
  void (*update) (LoriskObject *object);
  void (*destroy) (LoriskObject *object);
  void (*realize) (LoriskObject *object);
  void (*unrealize) (LoriskObject *object);
  void (*added_child) (LoriskObject *ancestor, LoriskObject *child);
  void (*removed_child) (LoriskObject *ancestor, LoriskObject *child);
  gboolean (*has_attribute_data) (LoriskObject *object, GQuark attribute);
};

/* What the renderer draws for one buffer of a node.  */
typedef struct {
  LoriskObject *object;
  LoriskBuffer *buffer;
  float z;
  LoriskMaterial *material;
} LoriskObjectBuffer;

/* Walks the direct children of @root; becomes invalid when children are
 * added or removed other than through the iterator itself.  */
typedef struct {
  LoriskObject *root;
  LoriskObject *current;
  gint age;
} LoriskObjectIter;

/**
 * lorisk_object_new:
 *
 * A node of the scene graph.  Objects are initially unowned: a new one is
 * floating and the parent it is added to (or whoever keeps it) sinks it.
 * Use a graph from one thread at a time, the one that renders it.
 *
 * A new empty node (floating) at the origin, unrotated, of scale 1.
 *
 * Returns: (transfer floating): a new object
 */
LoriskObject *lorisk_object_new (void);

/**
 * lorisk_object_add_child:
 * @object: the parent #LoriskObject
 * @child: the #LoriskObject added, without a parent
 *
 * Appends @child as the last child of @object (take it out of a former
 * parent first); the parent sinks or takes a reference on it and emits
 * "parent-set" on it.  A scene above learns of it and its descendants.
 */
void lorisk_object_add_child (LoriskObject *object, LoriskObject *child);
/**
 * lorisk_object_remove_child:
 * @object: the parent #LoriskObject
 * @child: a child of @object
 *
 * Unlinks @child from @object, emits "parent-set" on it and drops the
 * parent's reference, which may free it.
 */
void lorisk_object_remove_child (LoriskObject *object, LoriskObject *child);
/**
 * lorisk_object_get_parent:
 * @object: a #LoriskObject
 *
 * The parent, first and last child, previous and next sibling (transfer
 * none), or NULL.
 *
 * Returns: (transfer none) (nullable): the parent
 */
LoriskObject *lorisk_object_get_parent (LoriskObject *object);
/**
 * lorisk_object_get_first_child:
 * @object: a #LoriskObject
 *
 * Returns: (transfer none) (nullable): the first child
 */
LoriskObject *lorisk_object_get_first_child (LoriskObject *object);
/**
 * lorisk_object_get_last_child:
 * @object: a #LoriskObject
 *
 * Returns: (transfer none) (nullable): the last child
 */
LoriskObject *lorisk_object_get_last_child (LoriskObject *object);
/**
 * lorisk_object_get_previous_sibling:
 * @object: a #LoriskObject
 *
 * Returns: (transfer none) (nullable): the previous sibling
 */
LoriskObject *lorisk_object_get_previous_sibling (LoriskObject *object);
/**
 * lorisk_object_get_next_sibling:
 * @object: a #LoriskObject
 *
 * Returns: (transfer none) (nullable): the next sibling
 */
LoriskObject *lorisk_object_get_next_sibling (LoriskObject *object);
/**
 * lorisk_object_destroy:
 * @object: the #LoriskObject destroyed
 *
 * Disposes @object: emits "destroy" (whose default handler destroys its
 * children) and takes it out of its parent, which drops the parent's
 * reference.  Other references stay valid but the node is empty.
 */
void lorisk_object_destroy (LoriskObject *object);
/**
 * lorisk_object_destroy_all_children:
 * @object: a #LoriskObject
 *
 * Destroys every child of @object.
 */
void lorisk_object_destroy_all_children (LoriskObject *object);

/**
 * lorisk_object_iter_init:
 * @iter: a caller-allocated #LoriskObjectIter, filled in
 * @root: the #LoriskObject whose children are walked
 *
 * Iterates the children of @root: next and prev move (from before the
 * first or after the last) and store the child in *@child (may be NULL),
 * FALSE past the end.  remove and destroy act on the current child and
 * keep the iterator usable; is_valid tells whether the children were not
 * changed otherwise since init.
 */
void lorisk_object_iter_init (LoriskObjectIter *iter, LoriskObject *root);
/**
 * lorisk_object_iter_next:
 * @iter: a #LoriskObjectIter
 * @child: (out) (optional) (transfer none) (nullable): where the child is put
 *
 * Returns: TRUE when @iter moved to the next child, FALSE past the last
 */
gboolean lorisk_object_iter_next (LoriskObjectIter *iter, LoriskObject **child);
/**
 * lorisk_object_iter_prev:
 * @iter: a #LoriskObjectIter
 * @child: (out) (optional) (transfer none) (nullable): where the child is put
 *
 * Returns: TRUE when @iter moved to the previous child, FALSE before the first
 */
gboolean lorisk_object_iter_prev (LoriskObjectIter *iter, LoriskObject **child);
/**
 * lorisk_object_iter_is_valid:
 * @iter: a #LoriskObjectIter
 *
 * Returns: TRUE while the children were changed only through @iter since it was initialised
 */
gboolean lorisk_object_iter_is_valid (const LoriskObjectIter *iter);
/**
 * lorisk_object_iter_remove:
 * @iter: a #LoriskObjectIter on a child
 *
 * Takes the current child out of the root (which may free it); the
 * iterator moves back to the previous child.
 */
void lorisk_object_iter_remove (LoriskObjectIter *iter);
/**
 * lorisk_object_iter_destroy:
 * @iter: a #LoriskObjectIter on a child
 *
 * Destroys the current child; the iterator moves back to the previous
 * child.
 */
void lorisk_object_iter_destroy (LoriskObjectIter *iter);

/**
 * lorisk_object_set_position:
 * @object: a #LoriskObject
 * @point: the position in the parent's coordinates
 *
 * The node's position, scale and rotation relative to its parent (copied
 * in and out).  Setting the rotation as a quaternion or as Euler angles
 * updates the other form; the getters return them (transfer none).
 */
void lorisk_object_set_position (LoriskObject *object, const graphene_point3d_t *point);
/**
 * lorisk_object_get_position:
 * @object: a #LoriskObject
 * @point: (out caller-allocates): where the position is put
 */
void lorisk_object_get_position (LoriskObject *object, graphene_point3d_t *point);
/**
 * lorisk_object_set_scale:
 * @object: a #LoriskObject
 * @point: the scale along each axis (1 for none)
 */
void lorisk_object_set_scale (LoriskObject *object, const graphene_point3d_t *point);
/**
 * lorisk_object_set_quaternion:
 * @object: a #LoriskObject
 * @q: the rotation as a quaternion
 */
void lorisk_object_set_quaternion (LoriskObject *object, const graphene_quaternion_t *q);
/**
 * lorisk_object_get_quaternion:
 * @object: a #LoriskObject
 *
 * Returns: (transfer none): the quaternion
 */
const graphene_quaternion_t *lorisk_object_get_quaternion (LoriskObject *object);
/**
 * lorisk_object_set_rotation:
 * @object: a #LoriskObject
 * @euler: the rotation as Euler angles, in degrees
 */
void lorisk_object_set_rotation (LoriskObject *object, const graphene_euler_t *euler);
/**
 * lorisk_object_get_rotation:
 * @object: a #LoriskObject
 *
 * Returns: (transfer none): the rotation
 */
const graphene_euler_t *lorisk_object_get_rotation (LoriskObject *object);
/**
 * lorisk_object_look_at:
 * @object: a #LoriskObject
 * @point: the point faced, in the parent's coordinates
 *
 * Turns the node so that it faces @point, with +y as up.
 */
void lorisk_object_look_at (LoriskObject *object, const graphene_point3d_t *point);
/**
 * lorisk_object_set_matrix_auto_update:
 * @object: a #LoriskObject
 * @flag: TRUE to recompute the local matrix on each world update, FALSE when the caller keeps it
 *
 * Whether update_matrix_world recomputes the local matrix from position,
 * rotation and scale each time (TRUE at first).
 */
void lorisk_object_set_matrix_auto_update (LoriskObject *object, gboolean flag);
/**
 * lorisk_object_update_matrix:
 * @object: a #LoriskObject
 *
 * Recomputes the local matrix from position, rotation and scale.
 */
void lorisk_object_update_matrix (LoriskObject *object);
/**
 * lorisk_object_update_matrix_world:
 * @object: a #LoriskObject
 * @force: TRUE to recompute the world matrices even where nothing changed
 *
 * Recomputes the world matrices of @object and its descendants, where the
 * local matrix changed or @force is set.
 */
void lorisk_object_update_matrix_world (LoriskObject *object, gboolean force);
/**
 * lorisk_object_update_matrix_view:
 * @object: a #LoriskObject
 * @view_matrix: the camera's view matrix
 *
 * Recomputes the model-view matrix with @view_matrix and the normal matrix
 * from it.
 */
void lorisk_object_update_matrix_view (LoriskObject *object, const graphene_matrix_t *view_matrix);
/**
 * lorisk_object_get_world_matrix:
 * @object: a #LoriskObject
 *
 * The world matrix (transfer none, lives in the object); the float forms
 * write the world and model-view matrices (16 floats) and the upper 3x3
 * of the normal matrix (9 floats) into caller storage.
 *
 * Returns: (transfer none): the world matrix
 */
const graphene_matrix_t *lorisk_object_get_world_matrix (LoriskObject *object);
/**
 * lorisk_object_get_world_matrix_floats: (skip)
 * @object: a #LoriskObject
 * @out16: (out caller-allocates) (array fixed-size=16): where the 16 floats are put
 */
void lorisk_object_get_world_matrix_floats (LoriskObject *object, float *out16);
/**
 * lorisk_object_get_model_view_matrix_floats: (skip)
 * @object: a #LoriskObject
 * @out16: (out caller-allocates) (array fixed-size=16): where the 16 floats are put
 */
void lorisk_object_get_model_view_matrix_floats (LoriskObject *object, float *out16);
/**
 * lorisk_object_get_normal_matrix3_floats: (skip)
 * @object: a #LoriskObject
 * @out9: (out caller-allocates) (array fixed-size=9): where the 9 floats are put
 */
void lorisk_object_get_normal_matrix3_floats (LoriskObject *object, float *out9);
/**
 * lorisk_object_get_visible:
 * @object: a #LoriskObject
 *
 * Whether the node is drawn, and whether the renderer may skip it when it
 * is outside the camera's frustum.
 *
 * Returns: TRUE when the node is drawn
 */
gboolean lorisk_object_get_visible (LoriskObject *object);
/**
 * lorisk_object_get_is_frustum_culled:
 * @object: a #LoriskObject
 *
 * Returns: TRUE when the renderer may skip the node outside the camera's frustum
 */
gboolean lorisk_object_get_is_frustum_culled (LoriskObject *object);

/**
 * lorisk_object_is_in_frustum:
 * @object: a #LoriskObject
 * @frustum: the camera's frustum, in world coordinates
 *
 * Whether the node may be inside @frustum (TRUE for a class that cannot
 * tell).
 */
gboolean lorisk_object_is_in_frustum (LoriskObject *object, const graphene_frustum_t *frustum);
/**
 * lorisk_object_update:
 * @object: a #LoriskObject
 *
 * Runs the class's per-frame update (nothing by default).
 */
void lorisk_object_update (LoriskObject *object);
/**
 * lorisk_object_has_attribute_data:
 * @object: a #LoriskObject
 * @attribute: the name of the vertex attribute, as a quark
 *
 * Whether the node supplies vertex data for @attribute (FALSE by
 * default).
 */
gboolean lorisk_object_has_attribute_data (LoriskObject *object, GQuark attribute);
/**
 * lorisk_object_realize:
 * @object: a #LoriskObject
 *
 * Create and free the node's GL resources (the scene's context current);
 * unrealize also drops its buffers.  The scene calls them for the nodes
 * added and removed.
 */
void lorisk_object_realize (LoriskObject *object);
/**
 * lorisk_object_unrealize:
 * @object: a #LoriskObject
 */
void lorisk_object_unrealize (LoriskObject *object);
/**
 * lorisk_object_add_buffer:
 * @object: a #LoriskObject
 * @buffer: the buffer drawn, referenced
 * @material: (nullable): the material, or NULL
 *
 * The buffers the renderer draws for the node: add keeps references on
 * @buffer and @material (may be NULL); remove drops one (a warning when it
 * is not there) or all.  get returns the list of LoriskObjectBuffer
 * (transfer none, owned by the node).
 */
void lorisk_object_add_buffer (LoriskObject *object, LoriskBuffer *buffer, LoriskMaterial *material);
/**
 * lorisk_object_remove_buffer:
 * @object: a #LoriskObject
 * @buffer: a buffer added to @object
 */
void lorisk_object_remove_buffer (LoriskObject *object, LoriskBuffer *buffer);
/**
 * lorisk_object_remove_buffers:
 * @object: a #LoriskObject
 *
 * Drops every buffer of the node.
 */
void lorisk_object_remove_buffers (LoriskObject *object);
/**
 * lorisk_object_get_object_buffers:
 * @object: a #LoriskObject
 *
 * Returns: (transfer none) (nullable) (element-type LoriskObjectBuffer): the buffers
 */
GList *lorisk_object_get_object_buffers (LoriskObject *object);
/**
 * lorisk_object_buffer_resolve_material:
 * @record: a #LoriskObjectBuffer of a node
 *
 * The material that draws @record's buffer: the record's material resolved
 * for the buffer's material index (transfer none), or NULL.
 *
 * Returns: (transfer none) (nullable): the material
 */
LoriskMaterial *lorisk_object_buffer_resolve_material (LoriskObjectBuffer *record);

G_END_DECLS

#endif
