/* Base class of the iterative reconstruction solvers and the look-up of the
 * solver, projector and regulariser modules by name.
 *
 * A solver takes no locks: set it up and iterate from one thread at a time
 * (each solver instance uses the OpenCL command queue it was mapped to).
 * iterate blocks until the iterations are done.  A NULL or mistyped
 * argument logs a critical warning and the call does nothing. */
#ifndef MUTOMO_MUTOMO_H
#define MUTOMO_MUTOMO_H

#include <mutomo/mutomo-utils.h>
#include <mutomo/ufo-projector.h>
#include <mutomo/ufo-regularizer.h>

G_BEGIN_DECLS

#define MUTOMO_TYPE_MUTOMO (mutomo_get_type ())
#define MUTOMO(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUTOMO_TYPE_MUTOMO, Mutomo))
#define MUTOMO_IS_MUTOMO(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MUTOMO_TYPE_MUTOMO))
#define MUTOMO_CLASS(klass) (G_TYPE_CHECK_CLASS_CAST ((klass), MUTOMO_TYPE_MUTOMO, MutomoClass))
#define MUTOMO_IS_MUTOMO_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), MUTOMO_TYPE_MUTOMO))
#define MUTOMO_GET_CLASS(obj) (G_TYPE_INSTANCE_GET_CLASS ((obj), MUTOMO_TYPE_MUTOMO, MutomoClass))

/* The solvers' error domain: ITERATE for a solver that is not ready to
 * iterate (no resources, an invalid geometry, no projector) or an object
 * that is no solver, INPUT_DATA for input a solver cannot use. */
#define MUTOMO_ERROR (mutomo_error_quark ())
GQuark mutomo_error_quark (void);
typedef enum {
  MUTOMO_ERROR_ITERATE = 0,
  MUTOMO_ERROR_INPUT_DATA = 1
} MutomoError;
GType mutomo_error_get_type (void);
#define MUTOMO_TYPE_ERROR (mutomo_error_get_type ())

/* The solver and its class.  A solver module implements iterate; the
 * other slots have defaults that keep what they are given (the projector
 * and regulariser referenced) and give it back (the getters, transfer
 * none). */
typedef struct _Mutomo Mutomo;
typedef struct _MutomoClass MutomoClass;
struct _Mutomo {
  GObject parent_instance;
};
struct _MutomoClass {
  GObjectClass parent_class;

  void (*set_resources) (Mutomo *self, UfoResources *resources);
  void (*map_command_queues) (Mutomo *self, guint index);
  void (*set_geometry) (Mutomo *self, const UfoScanGeometry *geometry, const gfloat *angles);
  void (*set_projector) (Mutomo *self, UfoProjector *projector);
  void (*set_regularizer) (Mutomo *self, UfoRegularizer *regularizer);
  void (*iterate) (
      Mutomo *self, UfoBuffer *assumption, UfoBuffer *sinogram, guint max_iterations, GError **error);
  UfoRegularizer *(*get_regularizer) (Mutomo *self);
  UfoProjector *(*get_projector) (Mutomo *self);
  UfoBuffer *(*get_sin_cos_values) (Mutomo *self);
  gpointer (*get_command_queue) (Mutomo *self);
  UfoResources *(*get_resources) (Mutomo *self);
  UfoScanGeometry *(*get_geometry) (Mutomo *self);
};

/* The solver base type. */
GType mutomo_get_type (void);

/**
 * mutomo_set_resources:
 * @self: a #Mutomo
 * @resources: the OpenCL resources
 *
 * Setting up a solver: the OpenCL resources (first: setting the geometry
 * without them is a fatal error), the scan geometry with one angle in
 * radians per projection (the solver keeps a copy and a table of their
 * sines and cosines), the projector and the regulariser (referenced), and
 * the index of the command queue to use.
 */
void mutomo_set_resources (Mutomo *self, UfoResources *resources);
/**
 * mutomo_set_geometry:
 * @self: a #Mutomo
 * @geometry: the scan geometry, copied
 * @angles: the angle of each projection in radians, geometry->n_angles of them
 */
void mutomo_set_geometry (Mutomo *self, const UfoScanGeometry *geometry, const gfloat *angles);
/**
 * mutomo_set_projector:
 * @self: a #Mutomo
 * @projector: the projector, referenced
 */
void mutomo_set_projector (Mutomo *self, UfoProjector *projector);
/**
 * mutomo_set_regularizer:
 * @self: a #Mutomo
 * @regularizer: the regulariser, referenced
 */
void mutomo_set_regularizer (Mutomo *self, UfoRegularizer *regularizer);
/**
 * mutomo_map_command_queues:
 * @self: a #Mutomo
 * @index: the index of the resources' command queue to use
 *
 * Sets the command queue the solver uses.
 */
void mutomo_map_command_queues (Mutomo *self, guint index);
/**
 * mutomo_iterate:
 * @self: a #Mutomo
 * @assumption: the volume, updated in place
 * @sinogram: the measured sinogram
 * @max_iterations: the largest number of iterations, not 0
 * @error: where the error is put, or NULL
 *
 * Runs up to @max_iterations (not 0) iterations, refining @assumption (the
 * volume, updated in place) against @sinogram.  Sets @error
 * (MUTOMO_ERROR_ITERATE) without iterating when the solver is not set up.
 */
void mutomo_iterate (
    Mutomo *self, UfoBuffer *assumption, UfoBuffer *sinogram, guint max_iterations, GError **error);

/**
 * prot_mutomo_get_regularizer:
 * @self: a #Mutomo
 *
 * For solver modules: what the solver was given (transfer none): the
 * regulariser and projector (or NULL), the sine and cosine table (a buffer
 * of two rows of one value per angle), the command queue, the resources
 * and the geometry (the solver's own copy).
 *
 * Returns: (transfer none) (nullable): the regulariser
 */
UfoRegularizer *prot_mutomo_get_regularizer (Mutomo *self);
/**
 * prot_mutomo_get_projector:
 * @self: a #Mutomo
 *
 * Returns: (transfer none) (nullable): the projector
 */
UfoProjector *prot_mutomo_get_projector (Mutomo *self);
/**
 * prot_mutomo_get_sin_cos_values:
 * @self: a #Mutomo
 *
 * Returns: (transfer none) (nullable): the sine and cosine table, NULL before the geometry and resources are set
 */
UfoBuffer *prot_mutomo_get_sin_cos_values (Mutomo *self);
/**
 * prot_mutomo_get_command_queue:
 * @self: a #Mutomo
 *
 * Returns: (transfer none) (nullable): the command queue, NULL while no resources are set
 */
gpointer prot_mutomo_get_command_queue (Mutomo *self);
/**
 * prot_mutomo_get_resources:
 * @self: a #Mutomo
 *
 * Returns: (transfer none) (nullable): the resources
 */
UfoResources *prot_mutomo_get_resources (Mutomo *self);
/**
 * prot_mutomo_get_geometry:
 * @self: a #Mutomo
 *
 * Returns: (transfer none): the geometry
 */
UfoScanGeometry *prot_mutomo_get_geometry (Mutomo *self);

/**
 * ufo_plugin_manager_get_art:
 * @manager: the plug-in manager that loads the module
 * @name: the solver's short name, such as "sart"
 * @error: where the error is put, or NULL
 *
 * Module look-up by short name ("sart", "joseph", "tv"): loads the module
 * through @manager and returns a new object of it (the caller's reference),
 * or NULL with @error set by the plug-in manager when there is none.
 *
 * Returns: (transfer full) (nullable): a new solver
 */
Mutomo *ufo_plugin_manager_get_art (UfoPluginManager *manager, const gchar *name, GError **error);
/**
 * ufo_plugin_manager_get_projector:
 * @manager: the plug-in manager that loads the module
 * @name: the projector's short name, such as "joseph"
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): a new projector
 */
UfoProjector *ufo_plugin_manager_get_projector (UfoPluginManager *manager, const gchar *name, GError **error);
/**
 * ufo_plugin_manager_get_regularizer:
 * @manager: the plug-in manager that loads the module
 * @name: the regulariser's short name, such as "tv"
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): a new regulariser
 */
UfoRegularizer *ufo_plugin_manager_get_regularizer (
    UfoPluginManager *manager, const gchar *name, GError **error);

G_END_DECLS

#endif
