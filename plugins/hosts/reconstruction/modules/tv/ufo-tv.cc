// The total-variation regulariser module: gradient steps on the volume
// until the norm of its gradient magnitudes stops falling.
#include <mutomo/ufo-regularizer.h>

#include "mutomo-ocl.h"

#include <cmath>

// The base class calls tv_process through its process slot, and the volume is changed in place.
// Each pass derives directions from the current volume and its magnitudes, takes one scaled step,
// then measures the new magnitudes with the norm that the caller supplied. Those magnitudes serve
// both the stop test and the next pass, so they must always match the volume as it stands.
G_BEGIN_DECLS

#define UFO_TYPE_TV (ufo_tv_get_type ())

typedef struct _UfoTV UfoTV;
typedef struct _UfoTVClass UfoTVClass;

struct _UfoTV {
  UfoRegularizer parent_instance;
};

struct _UfoTVClass {
  UfoRegularizerClass parent_class;
};

GType ufo_tv_get_type (void);
G_MODULE_EXPORT UfoRegularizer *ufo_tv_new (void);

G_END_DECLS

G_DEFINE_TYPE (UfoTV, ufo_tv, UFO_TYPE_REGULARIZER)

UfoRegularizer *
ufo_tv_new (void)
{
  return UFO_REGULARIZER (g_object_new (UFO_TYPE_TV, NULL));
}

// Scans the host copy of the buffer, which must hold at least one value. A NaN in first place
// stays the result, as no comparison with it is true; a later NaN is passed over.
static gfloat
largest (UfoBuffer *buffer, gpointer queue)
{
  const gfloat *values = ufo_buffer_get_host_array (buffer, queue);
  gsize count = ufo_buffer_get_size (buffer) / sizeof (gfloat);
  gfloat max = values[0];
  for (gsize i = 1; i < count; i++)
    if (values[i] > max)
      max = values[i];
  return max;
}

static gboolean
tv_process (UfoRegularizer *self, UfoBuffer *volume, UfoNormFunc norm)
{
  UfoRegularizerClass *klass = UFO_REGULARIZER_GET_CLASS (self);
  UfoResources *resources = klass->get_resources (self);
  gpointer queue = klass->get_command_queue (self);
  UfoRequisition requisition;
  ufo_buffer_get_requisition (volume, &requisition);

  gpointer context = ufo_resources_get_context (resources);
  UfoBuffer *directions = ufo_buffer_new (&requisition, context);
  UfoBuffer *magnitudes = ufo_buffer_new (&requisition, context);

  // Needed before the loop: the starting norm and the first directions are both computed from it.
  MUTOMO_RELEASE_EVENT (ufo_op_gradient_magnitudes (volume, magnitudes, resources, queue));
  guint max_iterations = 0;
  g_object_get (self, "max-iterations", &max_iterations, NULL);

  gfloat previous = norm (magnitudes, resources, queue);
  gfloat step = 0.005f;
  guint count = 0;
  for (;;)
    {
      MUTOMO_RELEASE_EVENT (ufo_op_gradient_directions (volume, magnitudes, directions, resources, queue));
      gfloat max_dir = largest (directions, queue);
      gfloat max_vol = largest (volume, queue);
      // A flat volume has no direction to step in; dividing by its zero
      // largest direction would fill the volume with NaN.
      if (!(max_dir != 0.0f) || !std::isfinite (max_dir))
        break;
      // Dividing by max_dir ties the step to the volume's own range. With max_vol 2, step 0.005
      // and max_dir 0.5 the factor is 0.02, so the largest direction changes its pixel by 0.01,
      // which is 0.5 percent of max_vol.
      MUTOMO_RELEASE_EVENT (
          ufo_op_deduction2 (volume, directions, (max_vol * step) / max_dir, volume, resources, queue));

      count++;
      MUTOMO_RELEASE_EVENT (ufo_op_gradient_magnitudes (volume, magnitudes, resources, queue));
      gfloat current = norm (magnitudes, resources, queue);
      step *= 0.997f;
      // Goes on only while the norm falls by more than 0.001: from 10 to 9.9 continues, from 10 to
      // 9.9995 stops. The negated form also stops on NaN. The test follows the step, so the last
      // step stays in the volume.
      if (!(previous - current > 0.001f) || count >= max_iterations)
        break;
      previous = current;
    }

  g_object_unref (directions);
  g_object_unref (magnitudes);
  return FALSE;
}

static void
ufo_tv_finalize (GObject *object)
{
  G_OBJECT_CLASS (ufo_tv_parent_class)->finalize (object);
  g_message ("UfoTV: finalized");
}

static void
ufo_tv_class_init (UfoTVClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = ufo_tv_finalize;
  UFO_REGULARIZER_CLASS (klass)->process = tv_process;
}

static void
ufo_tv_init (UfoTV *)
{
}
