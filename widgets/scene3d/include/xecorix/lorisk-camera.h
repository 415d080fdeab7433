/* Cameras: nodes with a projection; the inverse of a camera's world matrix
 * is the view matrix the renderer draws with.  */
#ifndef XECORIX_LORISK_CAMERA_H
#define XECORIX_LORISK_CAMERA_H

#include <xecorix/lorisk-object.h>

G_BEGIN_DECLS

#define LORISK_TYPE_CAMERA (lorisk_camera_get_type ())
G_DECLARE_DERIVABLE_TYPE (LoriskCamera, lorisk_camera, LORISK, CAMERA, LoriskObject)

struct _LoriskCameraClass {
  LoriskObjectClass parent_class;

  void (*update) (LoriskCamera *camera);
};

LoriskCamera *lorisk_camera_new (void);
float lorisk_camera_get_near (LoriskCamera *camera);
float lorisk_camera_get_far (LoriskCamera *camera);
void lorisk_camera_set_near (LoriskCamera *camera, float value);
void lorisk_camera_set_far (LoriskCamera *camera, float value);
void lorisk_camera_update (LoriskCamera *camera);
void lorisk_camera_update_matrix (LoriskCamera *camera);
const graphene_matrix_t *lorisk_camera_get_projection_matrix (LoriskCamera *camera);
graphene_matrix_t *lorisk_camera_get_projection_matrix_for_write (LoriskCamera *camera);
const graphene_matrix_t *lorisk_camera_get_world_inverse_matrix (LoriskCamera *camera);
void lorisk_camera_get_proj_screen_matrix (LoriskCamera *camera, graphene_matrix_t *out);
void lorisk_camera_unproject_point3d (
    LoriskCamera *camera, const graphene_point3d_t *point, graphene_point3d_t *out);

#define LORISK_TYPE_PERSPECTIVE_CAMERA (lorisk_perspective_camera_get_type ())
G_DECLARE_DERIVABLE_TYPE (
    LoriskPerspectiveCamera, lorisk_perspective_camera, LORISK, PERSPECTIVE_CAMERA, LoriskCamera)

struct _LoriskPerspectiveCameraClass {
  LoriskCameraClass parent_class;
};

LoriskCamera *lorisk_perspective_camera_new (float fov, float aspect, float near, float far);
void lorisk_perspective_camera_set_fov (LoriskPerspectiveCamera *camera, float fov);
float lorisk_perspective_camera_get_fov (LoriskPerspectiveCamera *camera);
void lorisk_perspective_camera_set_aspect (LoriskPerspectiveCamera *camera, float aspect);
float lorisk_perspective_camera_get_aspect (LoriskPerspectiveCamera *camera);

G_END_DECLS

#endif
