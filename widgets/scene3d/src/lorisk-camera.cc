// Cameras and perspective cameras.
#include "lorisk-private.h"

#include <cfloat>

// Keeps a camera's projection and inverse world matrices and rebuilds the projection when a lens
// setting changes. The base class holds both matrices with the near and far distances, and calls
// an overridable update step when either distance is set. The perspective subclass supplies that
// step, combining its field of view and aspect with the base's near and far. The inverse world
// matrix is a cache: lorisk_camera_update_matrix has to run after the camera moves and before that
// matrix or the combined one is read.
typedef struct {
  graphene_matrix_t projection_matrix;
  graphene_matrix_t world_inverse_matrix;
  float near;
  float far;
} LoriskCameraPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskCamera, lorisk_camera, LORISK_TYPE_OBJECT)

#define PRIV(c) ((LoriskCameraPrivate *) lorisk_camera_get_instance_private (LORISK_CAMERA (c)))

enum {
  // The perspective subclass numbers its properties from 1 too. GObject passes an id to the class
  // that installed the property, so the two ranges do not clash.
  CAMERA_PROP_0,
  CAMERA_PROP_NEAR,
  CAMERA_PROP_FAR
};

static void
lorisk_camera_set_property (GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case CAMERA_PROP_NEAR:
      lorisk_camera_set_near (LORISK_CAMERA (gobject), g_value_get_float (value));
      break;
    case CAMERA_PROP_FAR:
      lorisk_camera_set_far (LORISK_CAMERA (gobject), g_value_get_float (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_camera_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case CAMERA_PROP_NEAR:
      g_value_set_float (value, PRIV (gobject)->near);
      break;
    case CAMERA_PROP_FAR:
      g_value_set_float (value, PRIV (gobject)->far);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_camera_class_init (LoriskCameraClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = lorisk_camera_set_property;
  gobject_class->get_property = lorisk_camera_get_property;
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  // Without G_PARAM_CONSTRUCT GObject does not apply these defaults, so they have to match the
  // values set in lorisk_camera_init.
  g_object_class_install_property (gobject_class, CAMERA_PROP_NEAR,
      g_param_spec_float ("near", "Near", nullptr, -FLT_MAX, FLT_MAX, 30.0f, flags));
  g_object_class_install_property (gobject_class, CAMERA_PROP_FAR,
      g_param_spec_float ("far", "Far", nullptr, -FLT_MAX, FLT_MAX, 2000.0f, flags));
}

static void
lorisk_camera_init (LoriskCamera *camera)
{
  LoriskCameraPrivate *priv = PRIV (camera);
  // Identity leaves points unchanged, so both matrices can be read before the first update.
  graphene_matrix_init_identity (&priv->projection_matrix);
  graphene_matrix_init_identity (&priv->world_inverse_matrix);
  priv->near = 30.0f;
  priv->far = 2000.0f;
}

extern "C" {

LoriskCamera *
lorisk_camera_new (void)
{
  return LORISK_CAMERA (g_object_new (LORISK_TYPE_CAMERA, nullptr));
}

float
lorisk_camera_get_near (LoriskCamera *camera)
{
  g_return_val_if_fail (LORISK_IS_CAMERA (camera), 0);
  return PRIV (camera)->near;
}

float
lorisk_camera_get_far (LoriskCamera *camera)
{
  g_return_val_if_fail (LORISK_IS_CAMERA (camera), 0);
  return PRIV (camera)->far;
}

void
lorisk_camera_set_near (LoriskCamera *camera, float value)
{
  g_return_if_fail (LORISK_IS_CAMERA (camera));
  PRIV (camera)->near = value;
  // The distance lives in the base class but a subclass builds the projection from it, hence the
  // call through the update hook.
  lorisk_camera_update (camera);
}

void
lorisk_camera_set_far (LoriskCamera *camera, float value)
{
  g_return_if_fail (LORISK_IS_CAMERA (camera));
  PRIV (camera)->far = value;
  lorisk_camera_update (camera);
}

// A camera of the base class has no projection of its own: it keeps the
// one it has (identity unless written through the _for_write accessor).
void
lorisk_camera_update (LoriskCamera *camera)
{
  g_return_if_fail (LORISK_IS_CAMERA (camera));
  // The slot is null for the base class and perspective_update for a perspective camera.
  LoriskCameraClass *klass = LORISK_CAMERA_GET_CLASS (camera);
  if (klass->update != nullptr)
    klass->update (camera);
}

// Inverts the world matrix as it stands at this call. The setters do not call it, since lens
// settings do not move the camera.
void
lorisk_camera_update_matrix (LoriskCamera *camera)
{
  g_return_if_fail (LORISK_IS_CAMERA (camera));
  LoriskCameraPrivate *priv = PRIV (camera);
  // A world matrix with no inverse, such as one with a zero scale, gives identity, so the cache
  // never keeps the inverse of an earlier position.
  if (!graphene_matrix_inverse (
          lorisk_object_get_world_matrix (LORISK_OBJECT (camera)), &priv->world_inverse_matrix))
    graphene_matrix_init_identity (&priv->world_inverse_matrix);
}

const graphene_matrix_t *
lorisk_camera_get_projection_matrix (LoriskCamera *camera)
{
  g_return_val_if_fail (LORISK_IS_CAMERA (camera), NULL);
  // Points into the camera, so it is valid while the camera lives and its contents change with the
  // next update.
  return &PRIV (camera)->projection_matrix;
}

// On a perspective camera, what is written here lasts until near, far, fov or aspect is next set
// or lorisk_camera_update is called.
graphene_matrix_t *
lorisk_camera_get_projection_matrix_for_write (LoriskCamera *camera)
{
  g_return_val_if_fail (LORISK_IS_CAMERA (camera), NULL);
  return &PRIV (camera)->projection_matrix;
}

const graphene_matrix_t *
lorisk_camera_get_world_inverse_matrix (LoriskCamera *camera)
{
  g_return_val_if_fail (LORISK_IS_CAMERA (camera), NULL);
  return &PRIV (camera)->world_inverse_matrix;
}

void
lorisk_camera_get_proj_screen_matrix (LoriskCamera *camera, graphene_matrix_t *out)
{
  g_return_if_fail (LORISK_IS_CAMERA (camera));
  g_return_if_fail (out != NULL);
  LoriskCameraPrivate *priv = PRIV (camera);
  // Graphene treats points as row vectors, so the left matrix applies first: world to camera
  // space, then camera to clip space. Swapping the operands would project before moving into
  // camera space.
  graphene_matrix_multiply (&priv->world_inverse_matrix, &priv->projection_matrix, out);
}

void
lorisk_camera_unproject_point3d (
    LoriskCamera *camera, const graphene_point3d_t *point, graphene_point3d_t *out)
{
  g_return_if_fail (LORISK_IS_CAMERA (camera));
  g_return_if_fail (point != NULL && out != NULL);
  // Takes the world matrix itself, not the cached inverse, so it does not depend on a prior
  // lorisk_camera_update_matrix. The point is in normalized device coordinates and the result in
  // world space.
  graphene_matrix_unproject_point3d (
      &PRIV (camera)->projection_matrix, lorisk_object_get_world_matrix (LORISK_OBJECT (camera)), point, out);
}
}

// The angle fov is vertical and in degrees, and aspect is width over height, as
// graphene_matrix_init_perspective takes them: an 800 by 400 view has aspect 2.0.
typedef struct {
  float fov;
  float aspect;
} LoriskPerspectiveCameraPrivate;

G_DEFINE_TYPE_WITH_PRIVATE (LoriskPerspectiveCamera, lorisk_perspective_camera, LORISK_TYPE_CAMERA)

#define PPRIV(c)                                                                       \
  ((LoriskPerspectiveCameraPrivate *) lorisk_perspective_camera_get_instance_private ( \
      LORISK_PERSPECTIVE_CAMERA (c)))

enum {
  PERSPECTIVE_PROP_0,
  PERSPECTIVE_PROP_FOV,
  PERSPECTIVE_PROP_ASPECT,
  N_PERSPECTIVE_PROPS
};
static GParamSpec *perspective_props[N_PERSPECTIVE_PROPS];

// Writes straight into the base class's matrix, so pointers from
// lorisk_camera_get_projection_matrix see the new values. The setters of all four inputs lead
// here.
static void
perspective_update (LoriskCamera *camera)
{
  LoriskPerspectiveCameraPrivate *priv = PPRIV (camera);
  graphene_matrix_init_perspective (lorisk_camera_get_projection_matrix_for_write (camera), priv->fov,
      priv->aspect, lorisk_camera_get_near (camera), lorisk_camera_get_far (camera));
}

static void
lorisk_perspective_camera_set_property (
    GObject *gobject, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PERSPECTIVE_PROP_FOV:
      lorisk_perspective_camera_set_fov (LORISK_PERSPECTIVE_CAMERA (gobject), g_value_get_float (value));
      break;
    case PERSPECTIVE_PROP_ASPECT:
      lorisk_perspective_camera_set_aspect (LORISK_PERSPECTIVE_CAMERA (gobject), g_value_get_float (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_perspective_camera_get_property (GObject *gobject, guint prop_id, GValue *value, GParamSpec *pspec)
{
  switch (prop_id)
    {
    case PERSPECTIVE_PROP_FOV:
      g_value_set_float (value, PPRIV (gobject)->fov);
      break;
    case PERSPECTIVE_PROP_ASPECT:
      g_value_set_float (value, PPRIV (gobject)->aspect);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (gobject, prop_id, pspec);
    }
}

static void
lorisk_perspective_camera_class_init (LoriskPerspectiveCameraClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  gobject_class->set_property = lorisk_perspective_camera_set_property;
  gobject_class->get_property = lorisk_perspective_camera_get_property;
  // This is what makes a change of near or far, set on the base class, reach the perspective
  // projection.
  LORISK_CAMERA_CLASS (klass)->update = perspective_update;
  auto flags = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  perspective_props[PERSPECTIVE_PROP_FOV]
      = g_param_spec_float ("fov", "Field of View", nullptr, -FLT_MAX, FLT_MAX, 50.0f, flags);
  perspective_props[PERSPECTIVE_PROP_ASPECT]
      = g_param_spec_float ("aspect", "Aspect", nullptr, -FLT_MAX, FLT_MAX, 1.0f, flags);
  g_object_class_install_properties (gobject_class, N_PERSPECTIVE_PROPS, perspective_props);
}

static void
lorisk_perspective_camera_init (LoriskPerspectiveCamera *camera)
{
  LoriskPerspectiveCameraPrivate *priv = PPRIV (camera);
  priv->fov = 50.0f;
  priv->aspect = 1.0f;
  // The parent's instance init has already run, so near and far hold 30 and 2000. Without this
  // call the projection would stay identity until a property is set.
  perspective_update (LORISK_CAMERA (camera));
}

extern "C" {

LoriskCamera *
lorisk_perspective_camera_new (float fov, float aspect, float near, float far)
{
  // Varargs carry a float as a double, which the casts spell out. Each property goes through its
  // setter, so the projection is rebuilt four times and the last rebuild sees all the values.
  return LORISK_CAMERA (g_object_new (LORISK_TYPE_PERSPECTIVE_CAMERA, "fov", (double) fov, "aspect",
      (double) aspect, "near", (double) near, "far", (double) far, nullptr));
}

void
lorisk_perspective_camera_set_fov (LoriskPerspectiveCamera *camera, float fov)
{
  g_return_if_fail (LORISK_IS_PERSPECTIVE_CAMERA (camera));
  PPRIV (camera)->fov = fov;
  // Rebuilt before notifying, so that a handler reads a projection that matches the new value.
  lorisk_camera_update (LORISK_CAMERA (camera));
  g_object_notify_by_pspec (G_OBJECT (camera), perspective_props[PERSPECTIVE_PROP_FOV]);
}

float
lorisk_perspective_camera_get_fov (LoriskPerspectiveCamera *camera)
{
  g_return_val_if_fail (LORISK_IS_PERSPECTIVE_CAMERA (camera), 0);
  return PPRIV (camera)->fov;
}

void
lorisk_perspective_camera_set_aspect (LoriskPerspectiveCamera *camera, float aspect)
{
  g_return_if_fail (LORISK_IS_PERSPECTIVE_CAMERA (camera));
  PPRIV (camera)->aspect = aspect;
  lorisk_camera_update (LORISK_CAMERA (camera));
  // Needed for direct calls; when the change comes through g_object_set, GObject merges this with
  // its own notification.
  g_object_notify_by_pspec (G_OBJECT (camera), perspective_props[PERSPECTIVE_PROP_ASPECT]);
}

float
lorisk_perspective_camera_get_aspect (LoriskPerspectiveCamera *camera)
{
  g_return_val_if_fail (LORISK_IS_PERSPECTIVE_CAMERA (camera), 0);
  return PPRIV (camera)->aspect;
}
}
