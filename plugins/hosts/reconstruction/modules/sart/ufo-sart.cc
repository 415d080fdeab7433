// The SART solver module: refines a volume estimate from a measured
// sinogram angle by angle, with a falling relaxation factor, an optional
// positive constraint and an optional regulariser after each sweep.
#include <mutomo/mutomo.h>

#include "mutomo-ocl.h"

// One method does the work: sart_iterate takes all its inputs from the base class's accessors and
// improves x in place. Within a sweep each angle's correction is applied at once, so the next
// angle already works on the updated volume. The working buffers live for one call, and residual
// serves twice: row by row during the sweep, then whole to measure the remaining error.
G_BEGIN_DECLS

#define UFO_TYPE_SART (ufo_sart_get_type ())

typedef struct _UfoSART UfoSART;
typedef struct _UfoSARTClass UfoSARTClass;

struct _UfoSART {
  Mutomo parent_instance;
};

struct _UfoSARTClass {
  MutomoClass parent_class;
};

GType ufo_sart_get_type (void);
G_MODULE_EXPORT Mutomo *ufo_sart_new (void);

G_END_DECLS

G_DEFINE_TYPE (UfoSART, ufo_sart, MUTOMO_TYPE_MUTOMO)

// The relaxation factor, multiplied by 0.995 after every sweep, is no
// longer above 0.01 after this many sweeps.
static const guint max_sweeps = 919;

Mutomo *
ufo_sart_new (void)
{
  return MUTOMO (g_object_new (UFO_TYPE_SART, NULL));
}

static void
sart_iterate (Mutomo *self, UfoBuffer *x, UfoBuffer *b, guint max_iterations, GError **)
{
  MutomoClass *klass = MUTOMO_GET_CLASS (self);
  UfoResources *resources = klass->get_resources (self);
  gpointer queue = klass->get_command_queue (self);
  UfoRegularizer *regularizer = klass->get_regularizer (self);
  UfoProjector *projector = klass->get_projector (self);
  UfoBuffer *table = klass->get_sin_cos_values (self);
  const UfoScanGeometry *geometry = klass->get_geometry (self);
  gpointer context = ufo_resources_get_context (resources);

  UfoBuffer *correction = ufo_allocate_volume0 (geometry, context, queue);
  UfoBuffer *residual = ufo_allocate_sinogram (geometry, context);
  UfoBuffer *ray_weights = ufo_allocate_sinogram0 (geometry, context, queue);
  UfoBuffer *pixel_weights = ufo_allocate_volume0 (geometry, context, queue);
  // The ray weights cover all angles and do not depend on x, so one computation serves every
  // sweep.
  ufo_projector_compute_rays_weights (projector, geometry, table, ray_weights);

  gboolean posc = FALSE;
  g_object_get (self, "posc", &posc, NULL);

  guint sweep = 0;
  gfloat relaxation = 1.0f;
  // A start value far above the limit, so that the first sweep is not stopped by the residual
  // test.
  gfloat r = 1000.0f;
  // With max_iterations 0 no sweep runs and x stays as it came. A NaN residual also ends the loop,
  // since its comparison is false.
  while (sweep != max_iterations && sweep != max_sweeps && r > 0.001f)
    {
      g_print ("\nSART iteration: %d ", sweep);
      // The projections below subtract from this copy through their scale of -1, so it must be
      // renewed from b for every sweep.
      ufo_buffer_copy (b, residual);
      for (guint i = 0; i < geometry->n_angles; i++)
        {
          MUTOMO_RELEASE_EVENT (ufo_op_set (correction, 0.0f, resources, queue));
          // Turns row i from the measured values into measured minus projected; the ray weights
          // then scale that row before it is projected back.
          ufo_projector_FP (projector, geometry, table, i, 1, x, residual, -1.0f);
          MUTOMO_RELEASE_EVENT (ufo_op_mul_rows (residual, ray_weights, residual, i, 1, resources, queue));
          ufo_projector_BP (projector, geometry, table, i, 1, residual, correction);
          // Computed per angle because the weights must match the single angle in the correction.
          ufo_projector_compute_pixel_weights (projector, geometry, table, i, 1, pixel_weights);
          MUTOMO_RELEASE_EVENT (ufo_op_mul (correction, pixel_weights, correction, resources, queue));
          // The factor is 1 in the first sweep, then 0.995, then 0.990025.
          MUTOMO_RELEASE_EVENT (ufo_op_add2 (x, correction, relaxation, x, resources, queue));
        }
      if (posc)
        {
          g_print (" + POSC");
          MUTOMO_RELEASE_EVENT (ufo_op_POSC (x, x, resources, queue));
        }
      if (regularizer != NULL)
        {
          g_print (" + Regularize");
          ufo_regularizer_process (regularizer, x, ufo_op_l1_norm);
        }
      sweep++;

      // The rows left from the sweep were taken at different states of x and are already weighted,
      // so the residual is built afresh for all angles, after the constraint and the regulariser.
      ufo_buffer_copy (b, residual);
      ufo_projector_FP (projector, geometry, table, 0, geometry->n_angles, x, residual, -1.0f);
      r = ufo_op_l1_norm (residual, resources, queue);
      g_print (", residual: %f", r);
      relaxation *= 0.995f;
    }
  g_print ("\n");
  // Releasing the events did not wait for their commands; this does, so the work on x is finished
  // on return.
  MUTOMO_CHECK_CLERR (clFinish (static_cast<cl_command_queue> (queue)));

  g_object_unref (correction);
  g_object_unref (residual);
  g_object_unref (ray_weights);
  g_object_unref (pixel_weights);
}

static void
ufo_sart_finalize (GObject *object)
{
  G_OBJECT_CLASS (ufo_sart_parent_class)->finalize (object);
  g_message ("UfoSART: finalized");
}

static void
ufo_sart_class_init (UfoSARTClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = ufo_sart_finalize;
  MUTOMO_CLASS (klass)->iterate = sart_iterate;
}

static void
ufo_sart_init (UfoSART *)
{
}
