/* Scene-graph nodes: a local transform, the matrices derived from it, the
 * tree of children, and the buffers through which the renderer draws the
 * node.  A parent owns one reference on each child.  */
#ifndef XECORIX_LORISK_OBJECT_H
#define XECORIX_LORISK_OBJECT_H

#include <xecorix/lorisk-types.h>

G_BEGIN_DECLS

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

LoriskObject *lorisk_object_new (void);

void lorisk_object_add_child (LoriskObject *object, LoriskObject *child);
void lorisk_object_remove_child (LoriskObject *object, LoriskObject *child);
LoriskObject *lorisk_object_get_parent (LoriskObject *object);
LoriskObject *lorisk_object_get_first_child (LoriskObject *object);
LoriskObject *lorisk_object_get_last_child (LoriskObject *object);
LoriskObject *lorisk_object_get_previous_sibling (LoriskObject *object);
LoriskObject *lorisk_object_get_next_sibling (LoriskObject *object);
void lorisk_object_destroy (LoriskObject *object);
void lorisk_object_destroy_all_children (LoriskObject *object);

void lorisk_object_iter_init (LoriskObjectIter *iter, LoriskObject *root);
gboolean lorisk_object_iter_next (LoriskObjectIter *iter, LoriskObject **child);
gboolean lorisk_object_iter_prev (LoriskObjectIter *iter, LoriskObject **child);
gboolean lorisk_object_iter_is_valid (const LoriskObjectIter *iter);
void lorisk_object_iter_remove (LoriskObjectIter *iter);
void lorisk_object_iter_destroy (LoriskObjectIter *iter);

void lorisk_object_set_position (LoriskObject *object, const graphene_point3d_t *point);
void lorisk_object_get_position (LoriskObject *object, graphene_point3d_t *point);
void lorisk_object_set_scale (LoriskObject *object, const graphene_point3d_t *point);
void lorisk_object_set_quaternion (LoriskObject *object, const graphene_quaternion_t *q);
const graphene_quaternion_t *lorisk_object_get_quaternion (LoriskObject *object);
void lorisk_object_set_rotation (LoriskObject *object, const graphene_euler_t *euler);
const graphene_euler_t *lorisk_object_get_rotation (LoriskObject *object);
void lorisk_object_look_at (LoriskObject *object, const graphene_point3d_t *point);
void lorisk_object_set_matrix_auto_update (LoriskObject *object, gboolean flag);
void lorisk_object_update_matrix (LoriskObject *object);
void lorisk_object_update_matrix_world (LoriskObject *object, gboolean force);
void lorisk_object_update_matrix_view (LoriskObject *object, const graphene_matrix_t *view_matrix);
const graphene_matrix_t *lorisk_object_get_world_matrix (LoriskObject *object);
void lorisk_object_get_world_matrix_floats (LoriskObject *object, float *out16);
void lorisk_object_get_model_view_matrix_floats (LoriskObject *object, float *out16);
void lorisk_object_get_normal_matrix3_floats (LoriskObject *object, float *out9);
gboolean lorisk_object_get_visible (LoriskObject *object);
gboolean lorisk_object_get_is_frustum_culled (LoriskObject *object);

gboolean lorisk_object_is_in_frustum (LoriskObject *object, const graphene_frustum_t *frustum);
void lorisk_object_update (LoriskObject *object);
gboolean lorisk_object_has_attribute_data (LoriskObject *object, GQuark attribute);
void lorisk_object_realize (LoriskObject *object);
void lorisk_object_unrealize (LoriskObject *object);
void lorisk_object_add_buffer (LoriskObject *object, LoriskBuffer *buffer, LoriskMaterial *material);
void lorisk_object_remove_buffer (LoriskObject *object, LoriskBuffer *buffer);
void lorisk_object_remove_buffers (LoriskObject *object);
GList *lorisk_object_get_object_buffers (LoriskObject *object);
LoriskMaterial *lorisk_object_buffer_resolve_material (LoriskObjectBuffer *record);

G_END_DECLS

#endif
