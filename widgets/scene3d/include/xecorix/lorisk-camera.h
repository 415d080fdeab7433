/* Cameras: nodes with a projection; the inverse of a camera's world matrix
 * is the view matrix the renderer draws with.  */
#ifndef XECORIX_LORISK_CAMERA_H
#define XECORIX_LORISK_CAMERA_H

#include <xecorix/lorisk-object.h>

G_BEGIN_DECLS

/* A kind of camera implements update, which recomputes its projection
 * matrix from its settings. */
#define LORISK_TYPE_CAMERA (lorisk_camera_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskCamera, lorisk_camera, LORISK, CAMERA, LoriskObject)

struct _LoriskCameraClass {
  LoriskObjectClass parent_class;

  void (*update) (LoriskCamera *camera);
};

/**
 * lorisk_camera_new:
 *
 * A camera is an object of the scene graph with a projection.  Like every
 * object it is used from one thread at a time (the GTK main thread for a
 * LoriskArea's camera); it touches no GL state.
 *
 * A new camera (floating, like every LoriskObject) with an identity
 * projection; subclasses compute theirs in the update class function.
 *
 * Returns: (transfer floating): a new camera
 */
LoriskCamera *lorisk_camera_new (void);
/**
 * lorisk_camera_get_near:
 * @camera: a #LoriskCamera
 *
 * The near and far clipping distances; setting one recomputes the
 * projection (lorisk_camera_update()).
 *
 * Returns: the distance of the near clipping plane
 */
float lorisk_camera_get_near (LoriskCamera *camera);
/**
 * lorisk_camera_get_far:
 * @camera: a #LoriskCamera
 *
 * Returns: the distance of the far clipping plane
 */
float lorisk_camera_get_far (LoriskCamera *camera);
/**
 * lorisk_camera_set_near:
 * @camera: a #LoriskCamera
 * @value: the distance of the near clipping plane from the camera, above 0 for a perspective
 */
void lorisk_camera_set_near (LoriskCamera *camera, float value);
/**
 * lorisk_camera_set_far:
 * @camera: a #LoriskCamera
 * @value: the distance of the far clipping plane from the camera, beyond the near one
 */
void lorisk_camera_set_far (LoriskCamera *camera, float value);
/**
 * lorisk_camera_update:
 * @camera: a #LoriskCamera
 *
 * Recomputes the projection matrix through the class's update function
 * (nothing for a plain camera).
 */
void lorisk_camera_update (LoriskCamera *camera);
/**
 * lorisk_camera_update_matrix:
 * @camera: a #LoriskCamera
 *
 * Recomputes the inverse of the camera's world matrix (identity when it
 * has none); the renderer calls it each frame.
 */
void lorisk_camera_update_matrix (LoriskCamera *camera);
/**
 * lorisk_camera_get_projection_matrix:
 * @camera: a #LoriskCamera
 *
 * The projection matrix, for reading and, in subclasses' update, for
 * writing, and the inverse world matrix (transfer none: they live in the
 * camera).
 *
 * Returns: (transfer none): the projection matrix
 */
const graphene_matrix_t *lorisk_camera_get_projection_matrix (LoriskCamera *camera);
/**
 * lorisk_camera_get_projection_matrix_for_write:
 * @camera: a #LoriskCamera
 *
 * Returns: (transfer none): the projection matrix
 */
graphene_matrix_t *lorisk_camera_get_projection_matrix_for_write (LoriskCamera *camera);
/**
 * lorisk_camera_get_world_inverse_matrix:
 * @camera: a #LoriskCamera
 *
 * Returns: (transfer none): the world inverse matrix
 */
const graphene_matrix_t *lorisk_camera_get_world_inverse_matrix (LoriskCamera *camera);
/**
 * lorisk_camera_get_proj_screen_matrix:
 * @camera: a #LoriskCamera
 * @out: (out caller-allocates): where the matrix is put
 *
 * Stores in @out the inverse world matrix times the projection.
 */
void lorisk_camera_get_proj_screen_matrix (LoriskCamera *camera, graphene_matrix_t *out);
/**
 * lorisk_camera_unproject_point3d:
 * @camera: a #LoriskCamera
 * @point: the point in normalized device coordinates (-1 to 1 on each axis)
 * @out: (out caller-allocates): where the world position is put
 *
 * Stores in @out the world position of @point given in normalized device
 * coordinates.
 */
void lorisk_camera_unproject_point3d (
    LoriskCamera *camera, const graphene_point3d_t *point, graphene_point3d_t *out);

/* A camera with a perspective projection: a vertical field of view, an
 * aspect ratio and near and far planes. */
#define LORISK_TYPE_PERSPECTIVE_CAMERA (lorisk_perspective_camera_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskPerspectiveCamera, lorisk_perspective_camera, LORISK, PERSPECTIVE_CAMERA, LoriskCamera)

struct _LoriskPerspectiveCameraClass {
  LoriskCameraClass parent_class;
};

/**
 * lorisk_perspective_camera_new:
 * @fov: the vertical field of view, in degrees
 * @aspect: the width of the view divided by its height
 * @near: the distance of the near clipping plane, above 0
 * @far: the distance of the far clipping plane, beyond @near
 *
 * A new perspective camera (floating) with a vertical field of view
 * of @fov degrees, the width/height ratio @aspect and the clipping
 * distances @near and @far.
 *
 * Returns: (transfer floating): a new camera
 */
LoriskCamera *lorisk_perspective_camera_new (float fov, float aspect, float near, float far);
/**
 * lorisk_perspective_camera_set_fov:
 * @camera: a #LoriskPerspectiveCamera
 * @fov: the vertical field of view, in degrees
 *
 * The field of view (degrees) and the aspect ratio; setting either
 * recomputes the projection.
 */
void lorisk_perspective_camera_set_fov (LoriskPerspectiveCamera *camera, float fov);
/**
 * lorisk_perspective_camera_get_fov:
 * @camera: a #LoriskPerspectiveCamera
 *
 * Returns: the vertical field of view, in degrees
 */
float lorisk_perspective_camera_get_fov (LoriskPerspectiveCamera *camera);
/**
 * lorisk_perspective_camera_set_aspect:
 * @camera: a #LoriskPerspectiveCamera
 * @aspect: the width of the view divided by its height
 */
void lorisk_perspective_camera_set_aspect (LoriskPerspectiveCamera *camera, float aspect);
/**
 * lorisk_perspective_camera_get_aspect:
 * @camera: a #LoriskPerspectiveCamera
 *
 * Returns: the width of the view divided by its height
 */
float lorisk_perspective_camera_get_aspect (LoriskPerspectiveCamera *camera);

G_END_DECLS

#endif
