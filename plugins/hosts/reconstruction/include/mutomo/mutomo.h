/* Base class of the iterative reconstruction solvers and the look-up of the
 * solver, projector and regulariser modules by name. */
#ifndef MUTOMO_MUTOMO_H
#define MUTOMO_MUTOMO_H

#include <mutomo/mutomo-utils.h>
#include <mutomo/ufo-projector.h>
#include <mutomo/ufo-regularizer.h>

G_BEGIN_DECLS

#define MUTOMO_TYPE_MUTOMO (mutomo_get_type ())
#define MUTOMO(obj)                                                           \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUTOMO_TYPE_MUTOMO, Mutomo))
#define MUTOMO_IS_MUTOMO(obj)                                                 \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUTOMO_TYPE_MUTOMO))
#define MUTOMO_CLASS(klass)                                                   \
  (G_TYPE_CHECK_CLASS_CAST ((klass), MUTOMO_TYPE_MUTOMO, MutomoClass))
#define MUTOMO_IS_MUTOMO_CLASS(klass)                                         \
  (G_TYPE_CHECK_CLASS_TYPE ((klass), MUTOMO_TYPE_MUTOMO))
#define MUTOMO_GET_CLASS(obj)                                                 \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), MUTOMO_TYPE_MUTOMO, MutomoClass))

#define MUTOMO_ERROR (mutomo_error_quark ())
GQuark mutomo_error_quark (void);

typedef enum {
  MUTOMO_ERROR_ITERATE = 0,
  MUTOMO_ERROR_INPUT_DATA = 1
} MutomoError;
GType mutomo_error_get_type (void);
#define MUTOMO_TYPE_ERROR (mutomo_error_get_type ())

typedef struct _Mutomo Mutomo;
typedef struct _MutomoClass MutomoClass;

struct _Mutomo {
  GObject parent_instance;
};

struct _MutomoClass {
  GObjectClass parent_class;

  void (*set_resources) (Mutomo *self, UfoResources *resources);
  void (*map_command_queues) (Mutomo *self, guint index);
  void (*set_geometry) (
      Mutomo *self, const UfoScanGeometry *geometry, const gfloat *angles);
  void (*set_projector) (Mutomo *self, UfoProjector *projector);
  void (*set_regularizer) (Mutomo *self, UfoRegularizer *regularizer);
  void (*iterate) (Mutomo *self, UfoBuffer *assumption, UfoBuffer *sinogram,
      guint max_iterations, GError **error);
  UfoRegularizer *(*get_regularizer) (Mutomo *self);
  UfoProjector *(*get_projector) (Mutomo *self);
  UfoBuffer *(*get_sin_cos_values) (Mutomo *self);
  gpointer (*get_command_queue) (Mutomo *self);
  UfoResources *(*get_resources) (Mutomo *self);
  UfoScanGeometry *(*get_geometry) (Mutomo *self);
};

GType mutomo_get_type (void);

void mutomo_set_resources (Mutomo *self, UfoResources *resources);
void mutomo_set_geometry (
    Mutomo *self, const UfoScanGeometry *geometry, const gfloat *angles);
void mutomo_set_projector (Mutomo *self, UfoProjector *projector);
void mutomo_set_regularizer (Mutomo *self, UfoRegularizer *regularizer);
void mutomo_map_command_queues (Mutomo *self, guint index);
void mutomo_iterate (Mutomo *self, UfoBuffer *assumption, UfoBuffer *sinogram,
    guint max_iterations, GError **error);

UfoRegularizer *prot_mutomo_get_regularizer (Mutomo *self);
UfoProjector *prot_mutomo_get_projector (Mutomo *self);
UfoBuffer *prot_mutomo_get_sin_cos_values (Mutomo *self);
gpointer prot_mutomo_get_command_queue (Mutomo *self);
UfoResources *prot_mutomo_get_resources (Mutomo *self);
UfoScanGeometry *prot_mutomo_get_geometry (Mutomo *self);

/* Module look-up by short name ("sart", "joseph", "tv"). */
Mutomo *ufo_plugin_manager_get_art (
    UfoPluginManager *manager, const gchar *name, GError **error);
UfoProjector *ufo_plugin_manager_get_projector (
    UfoPluginManager *manager, const gchar *name, GError **error);
UfoRegularizer *ufo_plugin_manager_get_regularizer (
    UfoPluginManager *manager, const gchar *name, GError **error);

G_END_DECLS

#endif
