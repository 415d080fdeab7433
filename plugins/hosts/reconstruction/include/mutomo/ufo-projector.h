/* Base class of the projectors: forward and back projection and the ray
 * and pixel weights of an algebraic solver.  A projector module implements
 * the slots; the functions below call them after checking their arguments
 * (a NULL or mistyped one logs a critical warning and nothing is done).
 * The projections run on the OpenCL command queue the projector was mapped
 * to; use a projector from one thread at a time. */
#ifndef MUTOMO_UFO_PROJECTOR_H
#define MUTOMO_UFO_PROJECTOR_H

#include <mutomo/mutomo-utils.h>

G_BEGIN_DECLS

#define UFO_TYPE_PROJECTOR (ufo_projector_get_type ())
#define UFO_PROJECTOR(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), UFO_TYPE_PROJECTOR, UfoProjector))
#define UFO_IS_PROJECTOR(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), UFO_TYPE_PROJECTOR))
#define UFO_PROJECTOR_CLASS(klass) (G_TYPE_CHECK_CLASS_CAST ((klass), UFO_TYPE_PROJECTOR, UfoProjectorClass))
#define UFO_IS_PROJECTOR_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), UFO_TYPE_PROJECTOR))
#define UFO_PROJECTOR_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), UFO_TYPE_PROJECTOR, UfoProjectorClass))

/* The projectors' error domain: INITIALIZATION for a projector that is not
 * set up (no resources) or an object that is no projector. */
#define UFO_PROJECTOR_ERROR (ufo_projector_error_quark ())
GQuark ufo_projector_error_quark (void);
typedef enum {
  UFO_PROJECTOR_ERROR_INITIALIZATION = 0
} UfoProjectorError;
GType ufo_projector_error_get_type (void);
#define UFO_TYPE_PROJECTOR_ERROR (ufo_projector_error_get_type ())

/* The projector and its class; nothing in the instance is public. */
typedef struct _UfoProjector UfoProjector;
typedef struct _UfoProjectorClass UfoProjectorClass;
struct _UfoProjector {
  GObject parent_instance;
};
struct _UfoProjectorClass {
  GObjectClass parent_class;

  void (*set_resources) (UfoProjector *projector, UfoResources *resources);
  void (*map_command_queues) (UfoProjector *projector, guint index);
  gboolean (*initialized) (UfoProjector *projector, GError **error);
  void (*initialize) (UfoProjector *projector, GError **error);
  void (*compute_rays_weights) (
      UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *angles, UfoBuffer *ray_weights);
  void (*compute_pixel_weights) (UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *angles,
      guint offset, guint n, UfoBuffer *pixel_weights);
  void (*FP) (UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values,
      guint offset, guint n, UfoBuffer *volume, UfoBuffer *projection, gfloat scale);
  void (*BP) (UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values,
      guint offset, guint n, UfoBuffer *projection, UfoBuffer *volume);
  UfoResources *(*get_resources) (UfoProjector *projector);
  gpointer (*get_command_queue) (UfoProjector *projector);
};

/* The type, abstract: a projector is an instance of a subclass that
 * implements the working slots.  ufo_projector_new refuses (a critical and
 * NULL), since the base type cannot be instantiated. */
GType ufo_projector_get_type (void);
/**
 * ufo_projector_new:
 *
 * Returns: (transfer full) (nullable): NULL, the type being abstract
 */
UfoProjector *ufo_projector_new (void);

/**
 * projector_type_error:
 * @projector: the object to check
 * @error: where the error is put, or NULL
 *
 * TRUE, with @error set (INITIALIZATION), when @projector is not a
 * projector; FALSE otherwise.
 */
gboolean projector_type_error (UfoProjector *projector, GError **error);

/**
 * ufo_projector_set_resources:
 * @projector: a #UfoProjector
 * @resources: the OpenCL resources, kept
 *
 * Set up: the OpenCL resources (kept), the command queue index, and the
 * module's own preparation (kernels), which reports failures in @error.
 */
void ufo_projector_set_resources (UfoProjector *projector, UfoResources *resources);
/**
 * ufo_projector_map_command_queues:
 * @projector: a #UfoProjector
 * @index: the index of the resources' command queue to use
 *
 * Sets the command queue the projector uses.
 */
void ufo_projector_map_command_queues (UfoProjector *projector, guint index);
/**
 * ufo_projector_initialize:
 * @projector: a #UfoProjector with its resources set
 * @error: where the error is put, or NULL
 */
void ufo_projector_initialize (UfoProjector *projector, GError **error);
/**
 * ufo_projector_compute_rays_weights:
 * @projector: a #UfoProjector
 * @geometry: the scan geometry
 * @angles: the buffer of the angles in radians
 * @ray_weights: the buffer filled with a weight per angle and detector
 *
 * Fill @ray_weights (per angle and detector) or @pixel_weights (for the
 * @n angles from @offset) for @geometry and the angle buffer @angles.
 */
void ufo_projector_compute_rays_weights (
    UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *angles, UfoBuffer *ray_weights);
/**
 * ufo_projector_compute_pixel_weights:
 * @projector: a #UfoProjector
 * @geometry: the scan geometry
 * @angles: the buffer of the angles in radians
 * @offset: the index of the first angle
 * @n: the number of angles
 * @pixel_weights: the buffer filled with the pixels' weights
 */
void ufo_projector_compute_pixel_weights (UfoProjector *projector, const UfoScanGeometry *geometry,
    UfoBuffer *angles, guint offset, guint n, UfoBuffer *pixel_weights);
/**
 * ufo_projector_FP:
 * @projector: a #UfoProjector
 * @geometry: the scan geometry
 * @sin_cos_values: the solver's table of the angles' sines and cosines
 * @offset: the index of the first angle projected
 * @n: the number of angles projected
 * @volume: the volume projected
 * @projection: the sinogram the projection is written into
 * @scale: the factor the projection is scaled by
 *
 * Forward projection of @volume into @projection for the @n angles from
 * @offset (scaled by @scale), and back projection of @projection into
 * @volume; @sin_cos_values is the solver's table of the angles' sines and
 * cosines.  The buffers stay the caller's.
 */
void ufo_projector_FP (UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values,
    guint offset, guint n, UfoBuffer *volume, UfoBuffer *projection, gfloat scale);
/**
 * ufo_projector_BP:
 * @projector: a #UfoProjector
 * @geometry: the scan geometry
 * @sin_cos_values: the solver's table of the angles' sines and cosines
 * @offset: the index of the first angle projected back
 * @n: the number of angles projected back
 * @projection: the sinogram projected back
 * @volume: the volume the back projection is written into
 */
void ufo_projector_BP (UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values,
    guint offset, guint n, UfoBuffer *projection, UfoBuffer *volume);

/**
 * _ufo_projector_set_resources:
 * @projector: a #UfoProjector
 * @resources: the OpenCL resources, kept
 *
 * Default slots, for subclasses that chain up.
 */
void _ufo_projector_set_resources (UfoProjector *projector, UfoResources *resources);
/**
 * _ufo_projector_map_command_queues:
 * @projector: a #UfoProjector
 * @index: the index of the resources' command queue to use
 */
void _ufo_projector_map_command_queues (UfoProjector *projector, guint index);
/**
 * prot_ufo_projector_get_resources:
 * @projector: a #UfoProjector
 *
 * For modules: the resources and command queue (transfer none).
 *
 * Returns: (transfer none) (nullable): the resources, NULL while none are set
 */
UfoResources *prot_ufo_projector_get_resources (UfoProjector *projector);
/**
 * prot_ufo_projector_get_command_queue:
 * @projector: a #UfoProjector
 *
 * Returns: (transfer none) (nullable): the command queue, NULL while no resources are set
 */
gpointer prot_ufo_projector_get_command_queue (UfoProjector *projector);

G_END_DECLS

#endif
