/* Base class of the projectors: forward and back projection and the ray
 * and pixel weights of an algebraic solver. */
#ifndef MUTOMO_UFO_PROJECTOR_H
#define MUTOMO_UFO_PROJECTOR_H

#include <mutomo/mutomo-utils.h>

G_BEGIN_DECLS

#define UFO_TYPE_PROJECTOR (ufo_projector_get_type ())
#define UFO_PROJECTOR(obj)                                                    \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), UFO_TYPE_PROJECTOR, UfoProjector))
#define UFO_IS_PROJECTOR(obj)                                                 \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), UFO_TYPE_PROJECTOR))
#define UFO_PROJECTOR_CLASS(klass)                                            \
  (G_TYPE_CHECK_CLASS_CAST ((klass), UFO_TYPE_PROJECTOR, UfoProjectorClass))
#define UFO_IS_PROJECTOR_CLASS(klass)                                         \
  (G_TYPE_CHECK_CLASS_TYPE ((klass), UFO_TYPE_PROJECTOR))
#define UFO_PROJECTOR_GET_CLASS(obj)                                          \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), UFO_TYPE_PROJECTOR, UfoProjectorClass))

#define UFO_PROJECTOR_ERROR (ufo_projector_error_quark ())
GQuark ufo_projector_error_quark (void);

typedef enum { UFO_PROJECTOR_ERROR_INITIALIZATION = 0 } UfoProjectorError;
GType ufo_projector_error_get_type (void);
#define UFO_TYPE_PROJECTOR_ERROR (ufo_projector_error_get_type ())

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
  void (*compute_rays_weights) (UfoProjector *projector,
      const UfoScanGeometry *geometry, UfoBuffer *angles,
      UfoBuffer *ray_weights);
  void (*compute_pixel_weights) (UfoProjector *projector,
      const UfoScanGeometry *geometry, UfoBuffer *angles, guint offset,
      guint n, UfoBuffer *pixel_weights);
  void (*FP) (UfoProjector *projector, const UfoScanGeometry *geometry,
      UfoBuffer *sin_cos_values, guint offset, guint n, UfoBuffer *volume,
      UfoBuffer *projection, gfloat scale);
  void (*BP) (UfoProjector *projector, const UfoScanGeometry *geometry,
      UfoBuffer *sin_cos_values, guint offset, guint n, UfoBuffer *projection,
      UfoBuffer *volume);
  UfoResources *(*get_resources) (UfoProjector *projector);
  gpointer (*get_command_queue) (UfoProjector *projector);
};

GType ufo_projector_get_type (void);
UfoProjector *ufo_projector_new (void);

gboolean projector_type_error (UfoProjector *projector, GError **error);

void ufo_projector_set_resources (
    UfoProjector *projector, UfoResources *resources);
void ufo_projector_map_command_queues (UfoProjector *projector, guint index);
void ufo_projector_initialize (UfoProjector *projector, GError **error);
void ufo_projector_compute_rays_weights (UfoProjector *projector,
    const UfoScanGeometry *geometry, UfoBuffer *angles,
    UfoBuffer *ray_weights);
void ufo_projector_compute_pixel_weights (UfoProjector *projector,
    const UfoScanGeometry *geometry, UfoBuffer *angles, guint offset, guint n,
    UfoBuffer *pixel_weights);
void ufo_projector_FP (UfoProjector *projector,
    const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values, guint offset,
    guint n, UfoBuffer *volume, UfoBuffer *projection, gfloat scale);
void ufo_projector_BP (UfoProjector *projector,
    const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values, guint offset,
    guint n, UfoBuffer *projection, UfoBuffer *volume);

/* Default slots, for subclasses that chain up. */
void _ufo_projector_set_resources (
    UfoProjector *projector, UfoResources *resources);
void _ufo_projector_map_command_queues (UfoProjector *projector, guint index);
UfoResources *prot_ufo_projector_get_resources (UfoProjector *projector);
gpointer prot_ufo_projector_get_command_queue (UfoProjector *projector);

G_END_DECLS

#endif
