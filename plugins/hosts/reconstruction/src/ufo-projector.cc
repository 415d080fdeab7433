// The projector base class: holds the resources and the command-queue
// index, and dispatches the public functions to the slots that a projector
// module fills.
#include <mutomo/ufo-projector.h>

#include "mutomo-resources.h"

// Gives projector modules a common front: the public functions check types and arguments, then
// call the slot of the object's class. The base itself implements only the storing of resources
// and queue index, the readiness test and the accessors. Its computing slots and initialize abort
// the process, so a module must replace the ones its callers use. A solver pushes its queue index
// in through ufo_projector_map_command_queues, and a module gets the matching queue back from the
// command-queue accessor.
struct UfoProjectorPrivate {
  MutomoQueueSlot queue;
};

// Being abstract, the type cannot be instantiated by g_object_new; a concrete subclass is needed
// even if it fills no slot.
G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (UfoProjector, ufo_projector, G_TYPE_OBJECT)

static UfoProjectorPrivate *
get_priv (UfoProjector *self)
{
  return static_cast<UfoProjectorPrivate *> (ufo_projector_get_instance_private (self));
}

GQuark
ufo_projector_error_quark (void)
{
  return g_quark_from_static_string ("ufo-projector-error-quark");
}

// TRUE means the object has the wrong type and the error was set, so callers leave on TRUE. A NULL
// projector counts as a wrong type too.
gboolean
projector_type_error (UfoProjector *projector, GError **error)
{
  if (UFO_IS_PROJECTOR (projector))
    return FALSE;
  mutomo_set_type_error (error, G_STRFUNC, UFO_PROJECTOR_ERROR, UFO_PROJECTOR_ERROR_INITIALIZATION,
      "The passed object is not Projector.");
  return TRUE;
}

// While the type is abstract this logs a critical message and returns NULL. Create a projector
// with g_object_new on a module's own type.
UfoProjector *
ufo_projector_new (void)
{
  /* The base type cannot work alone: its working slots are abstract. */
  g_return_val_if_fail (!G_TYPE_IS_ABSTRACT (UFO_TYPE_PROJECTOR), NULL);
  return UFO_PROJECTOR (g_object_new (UFO_TYPE_PROJECTOR, NULL));
}

// Default slots.

void
_ufo_projector_set_resources (UfoProjector *projector, UfoResources *resources)
{
  // Checked again although the public function has done so, because an overriding slot can call
  // this function directly.
  g_return_if_fail (UFO_IS_PROJECTOR (projector) && UFO_IS_RESOURCES (resources));
  mutomo_queue_slot_set_resources (&get_priv (projector)->queue, resources);
}

// Has external linkage so that an override can chain up to it. An override that does not leaves
// the stored index, and so the queue from prot_ufo_projector_get_command_queue, unchanged.
void
_ufo_projector_map_command_queues (UfoProjector *projector, guint index)
{
  g_return_if_fail (UFO_IS_PROJECTOR (projector));
  get_priv (projector)->queue.command_queue_index = index;
}

// Tests without changing anything: the projector counts as ready once resources are stored. On
// FALSE the error says whether the type or the resources were at fault.
static gboolean
default_initialized (UfoProjector *projector, GError **error)
{
  if (projector_type_error (projector, error))
    return FALSE;
  if (get_priv (projector)->queue.resources == NULL)
    {
      g_set_error (error, UFO_PROJECTOR_ERROR, UFO_PROJECTOR_ERROR_INITIALIZATION,
          "Projector is not inititalized: the UfoResources did not set "
          "and/or OpenCL.");
      return FALSE;
    }
  return TRUE;
}

static void
default_initialize (UfoProjector *, GError **)
{
  // g_error ends the process, so the caller's GError is never filled by this default.
  g_error ("Method initialize is not implemented.");
}

static void
default_compute_rays_weights (UfoProjector *, const UfoScanGeometry *, UfoBuffer *, UfoBuffer *)
{
  // The death tests match this text, as they do for the other unimplemented slots, so change both
  // together.
  g_error ("Method compute_weights is not implemented.");
}

static void
default_compute_pixel_weights (
    UfoProjector *, const UfoScanGeometry *, UfoBuffer *, guint, guint, UfoBuffer *)
{
  g_error ("Method compute_pixel_weights is not implemented.");
}

static void
default_fp (
    UfoProjector *, const UfoScanGeometry *, UfoBuffer *, guint, guint, UfoBuffer *, UfoBuffer *, gfloat)
{
  g_error ("Method FP is not implemented.");
}

static void
default_bp (UfoProjector *, const UfoScanGeometry *, UfoBuffer *, guint, guint, UfoBuffer *, UfoBuffer *)
{
  g_error ("Method BP is not implemented.");
}

UfoResources *
prot_ufo_projector_get_resources (UfoProjector *projector)
{
  g_return_val_if_fail (UFO_IS_PROJECTOR (projector), NULL);
  return get_priv (projector)->queue.resources;
}

// NULL has two causes: an object of the wrong type, or an index for which the resources have no
// queue, such as 1 when there is a single queue.
gpointer
prot_ufo_projector_get_command_queue (UfoProjector *projector)
{
  g_return_val_if_fail (UFO_IS_PROJECTOR (projector), NULL);
  return mutomo_queue_slot_get_command_queue (&get_priv (projector)->queue);
}

// Public functions.

void
ufo_projector_set_resources (UfoProjector *projector, UfoResources *resources)
{
  g_return_if_fail (UFO_IS_PROJECTOR (projector) && UFO_IS_RESOURCES (resources));
  UFO_PROJECTOR_GET_CLASS (projector)->set_resources (projector, resources);
}

void
ufo_projector_map_command_queues (UfoProjector *projector, guint index)
{
  g_return_if_fail (UFO_IS_PROJECTOR (projector));
  UFO_PROJECTOR_GET_CLASS (projector)->map_command_queues (projector, index);
}

void
ufo_projector_initialize (UfoProjector *projector, GError **error)
{
  // The wrong type is reported through the error and not by a g_return check, so a caller can
  // handle it like other initialisation failures.
  if (projector_type_error (projector, error))
    return;
  UFO_PROJECTOR_GET_CLASS (projector)->initialize (projector, error);
}

void
ufo_projector_compute_rays_weights (
    UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *angles, UfoBuffer *ray_weights)
{
  g_return_if_fail (UFO_IS_PROJECTOR (projector) && geometry != NULL && UFO_IS_BUFFER (angles)
                    && UFO_IS_BUFFER (ray_weights));
  UFO_PROJECTOR_GET_CLASS (projector)->compute_rays_weights (projector, geometry, angles, ray_weights);
}

// Unlike FP and BP, this passes n == 0 on to the slot.
void
ufo_projector_compute_pixel_weights (UfoProjector *projector, const UfoScanGeometry *geometry,
    UfoBuffer *angles, guint offset, guint n, UfoBuffer *pixel_weights)
{
  g_return_if_fail (UFO_IS_PROJECTOR (projector) && geometry != NULL && UFO_IS_BUFFER (angles)
                    && UFO_IS_BUFFER (pixel_weights));
  UFO_PROJECTOR_GET_CLASS (projector)->compute_pixel_weights (
      projector, geometry, angles, offset, n, pixel_weights);
}

// The volume comes before the projection here and after it in BP. Both are UfoBuffer pointers, so
// a swapped pair compiles and passes the checks below.
void
ufo_projector_FP (UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values,
    guint offset, guint n, UfoBuffer *volume, UfoBuffer *projection, gfloat scale)
{
  g_return_if_fail (UFO_IS_PROJECTOR (projector) && geometry != NULL && UFO_IS_BUFFER (sin_cos_values)
                    && UFO_IS_BUFFER (volume) && UFO_IS_BUFFER (projection));
  // An empty range of angles is refused with a critical message, so a module's slot can rely on n
  // being at least 1.
  g_return_if_fail (n != 0);
  UFO_PROJECTOR_GET_CLASS (projector)->FP (
      projector, geometry, sin_cos_values, offset, n, volume, projection, scale);
}

void
ufo_projector_BP (UfoProjector *projector, const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values,
    guint offset, guint n, UfoBuffer *projection, UfoBuffer *volume)
{
  g_return_if_fail (UFO_IS_PROJECTOR (projector) && geometry != NULL && UFO_IS_BUFFER (sin_cos_values)
                    && UFO_IS_BUFFER (projection) && UFO_IS_BUFFER (volume));
  g_return_if_fail (n != 0);
  UFO_PROJECTOR_GET_CLASS (projector)->BP (
      projector, geometry, sin_cos_values, offset, n, projection, volume);
}

// Object life.

static void
ufo_projector_dispose (GObject *object)
{
  // The resources are the one reference the base owns. Clearing the pointer lets dispose run again
  // without a second unref.
  g_clear_object (&get_priv (UFO_PROJECTOR (object))->queue.resources);
  G_OBJECT_CLASS (ufo_projector_parent_class)->dispose (object);
}

static void
ufo_projector_finalize (GObject *object)
{
  G_OBJECT_CLASS (ufo_projector_parent_class)->finalize (object);
  // Logged after the parent's finalize, so it must not read the object.
  g_message ("UfoProjector: finalized");
}

static void
ufo_projector_class_init (UfoProjectorClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = ufo_projector_dispose;
  object_class->finalize = ufo_projector_finalize;

  // These defaults are copied into a subclass before its own class_init runs; whatever that leaves
  // alone keeps the behaviour set here.
  klass->set_resources = _ufo_projector_set_resources;
  klass->map_command_queues = _ufo_projector_map_command_queues;
  klass->initialized = default_initialized;
  klass->initialize = default_initialize;
  klass->compute_rays_weights = default_compute_rays_weights;
  klass->compute_pixel_weights = default_compute_pixel_weights;
  klass->FP = default_fp;
  klass->BP = default_bp;
  klass->get_resources = prot_ufo_projector_get_resources;
  klass->get_command_queue = prot_ufo_projector_get_command_queue;
}

// Nothing to set: GObject zero-fills private data, so a new projector has no resources and uses
// queue index 0.
static void
ufo_projector_init (UfoProjector *)
{
}
