// The reconstruction base class: resources, geometry with its sine/cosine
// table, projector, optional regulariser, and the readiness check before a
// subclass iterates.
#include <mutomo/mutomo.h>

#include "mutomo-resources.h"

#include <cmath>

// Holds what an iterative reconstruction needs and refuses to start until it is complete. The
// public functions check their arguments and call a class slot; the default slots write to the
// private struct, and the prot_ accessors hand its contents to subclasses. Resources must come
// before geometry, because setting the geometry builds the sine and cosine table in a context
// taken from them. mutomo_iterate then tests resources, geometry and projector in that order,
// passes the command-queue index to the helpers and enters the subclass's iterate slot.
struct MutomoPrivate {
  MutomoQueueSlot queue;
  UfoProjector *projector;
  // Optional: while this is NULL, mutomo_iterate skips the regulariser and needs nothing in its
  // place.
  UfoRegularizer *regularizer;
  // Stays NULL until the first geometry is set, then the same buffer is resized for later
  // geometries.
  UfoBuffer *sin_cos_values;
  gboolean posc;
  UfoScanGeometry geometry;
};

// GObject reserves property id 0, so PROP_0 is a filler and real ids start at 1.
enum {
  PROP_0,
  PROP_POSC,
  N_PROPERTIES
};

static GParamSpec *properties[N_PROPERTIES];

// The type is not abstract, so a bare Mutomo can be created; it passes the readiness checks like a
// subclass but ends in default_iterate.
G_DEFINE_TYPE_WITH_PRIVATE (Mutomo, mutomo, G_TYPE_OBJECT)

static MutomoPrivate *
get_priv (Mutomo *self)
{
  return static_cast<MutomoPrivate *> (mutomo_get_instance_private (self));
}

GQuark
mutomo_error_quark (void)
{
  return g_quark_from_static_string ("mutomo-error-quark");
}

// Default slots.

static void
default_set_resources (Mutomo *self, UfoResources *resources)
{
  mutomo_queue_slot_set_resources (&get_priv (self)->queue, resources);
}

static void
default_map_command_queues (Mutomo *self, guint index)
{
  // Only records the index. The projector and regulariser learn of it at the next mutomo_iterate.
  get_priv (self)->queue.command_queue_index = index;
}

// Copies the geometry and tabulates the angles, which are in radians. The array must hold at least
// n_angles values; neither it nor the geometry struct is kept after the call.
static void
default_set_geometry (Mutomo *self, const UfoScanGeometry *geometry, const gfloat *angles)
{
  MutomoPrivate *priv = get_priv (self);
  if (priv->queue.resources == NULL)
    {
      g_error ("Resources must be set before geometry.");
      return;
    }
  priv->geometry = *geometry;

  UfoRequisition requisition = {};
  requisition.n_dims = 2;
  requisition.dims[0] = geometry->n_angles;
  requisition.dims[1] = 2;

  gpointer context = ufo_resources_get_context (priv->queue.resources);
  // Asked through the class slot, so a subclass that overrides get_command_queue also decides
  // which queue is used here.
  gpointer queue = MUTOMO_GET_CLASS (self)->get_command_queue (self);
  // Resizing keeps the buffer object, so a pointer obtained earlier from
  // prot_mutomo_get_sin_cos_values still refers to the current table.
  if (priv->sin_cos_values != NULL)
    ufo_buffer_resize (priv->sin_cos_values, &requisition);
  else
    priv->sin_cos_values = ufo_buffer_new (&requisition, context);

  gfloat *table = ufo_buffer_get_host_array (priv->sin_cos_values, queue);
  for (guint i = 0; i < geometry->n_angles; i++)
    {
      // Row 0 holds the sines and row 1, starting at index n_angles, the cosines. Angles 0, pi/2
      // and pi give 0, 1, 0 followed by 1, 0, -1.
      table[i] = sinf (angles[i]);
      table[geometry->n_angles + i] = cosf (angles[i]);
    }
}

static void
default_set_projector (Mutomo *self, UfoProjector *projector)
{
  // Takes a reference on the new projector and drops the one on the old, so the caller keeps and
  // releases its own.
  g_set_object (&get_priv (self)->projector, projector);
}

static void
default_set_regularizer (Mutomo *self, UfoRegularizer *regularizer)
{
  g_set_object (&get_priv (self)->regularizer, regularizer);
}

static void
default_iterate (Mutomo *, UfoBuffer *, UfoBuffer *, guint, GError **)
{
  // g_error aborts the process, so a subclass must fill this slot before mutomo_iterate can return
  // normally.
  g_error ("The 'iterate' method should be reimplemented.");
}

UfoRegularizer *
prot_mutomo_get_regularizer (Mutomo *self)
{
  g_return_val_if_fail (MUTOMO_IS_MUTOMO (self), NULL);
  return get_priv (self)->regularizer;
}

UfoProjector *
prot_mutomo_get_projector (Mutomo *self)
{
  g_return_val_if_fail (MUTOMO_IS_MUTOMO (self), NULL);
  return get_priv (self)->projector;
}

// The buffer is borrowed: the caller must not unref it without taking its own reference.
UfoBuffer *
prot_mutomo_get_sin_cos_values (Mutomo *self)
{
  g_return_val_if_fail (MUTOMO_IS_MUTOMO (self), NULL);
  return get_priv (self)->sin_cos_values;
}

gpointer
prot_mutomo_get_command_queue (Mutomo *self)
{
  g_return_val_if_fail (MUTOMO_IS_MUTOMO (self), NULL);
  return mutomo_queue_slot_get_command_queue (&get_priv (self)->queue);
}

UfoResources *
prot_mutomo_get_resources (Mutomo *self)
{
  g_return_val_if_fail (MUTOMO_IS_MUTOMO (self), NULL);
  return get_priv (self)->queue.resources;
}

// Returns the address of the stored struct, not a copy, so writes through it change the solver and
// the pointer dies with the object.
UfoScanGeometry *
prot_mutomo_get_geometry (Mutomo *self)
{
  g_return_val_if_fail (MUTOMO_IS_MUTOMO (self), NULL);
  return &get_priv (self)->geometry;
}

// Public functions.

void
mutomo_set_resources (Mutomo *self, UfoResources *resources)
{
  g_return_if_fail (MUTOMO_IS_MUTOMO (self) && UFO_IS_RESOURCES (resources));
  MUTOMO_GET_CLASS (self)->set_resources (self, resources);
}

void
mutomo_set_geometry (Mutomo *self, const UfoScanGeometry *geometry, const gfloat *angles)
{
  g_return_if_fail (MUTOMO_IS_MUTOMO (self) && geometry != NULL && angles != NULL);
  MUTOMO_GET_CLASS (self)->set_geometry (self, geometry, angles);
}

void
mutomo_set_projector (Mutomo *self, UfoProjector *projector)
{
  g_return_if_fail (MUTOMO_IS_MUTOMO (self) && UFO_IS_PROJECTOR (projector));
  MUTOMO_GET_CLASS (self)->set_projector (self, projector);
}

void
mutomo_set_regularizer (Mutomo *self, UfoRegularizer *regularizer)
{
  g_return_if_fail (MUTOMO_IS_MUTOMO (self) && UFO_IS_REGULARIZER (regularizer));
  MUTOMO_GET_CLASS (self)->set_regularizer (self, regularizer);
}

void
mutomo_map_command_queues (Mutomo *self, guint index)
{
  g_return_if_fail (MUTOMO_IS_MUTOMO (self));
  MUTOMO_GET_CLASS (self)->map_command_queues (self, index);
}

// Sets the "not ART" error for an object of another type; reports whether
// the object is of another type.
static gboolean
mutomo_type_error (Mutomo *self, GError **error)
{
  if (MUTOMO_IS_MUTOMO (self))
    return FALSE;
  mutomo_set_type_error (
      error, G_STRFUNC, MUTOMO_ERROR, MUTOMO_ERROR_ITERATE, "The passed object is not ART.");
  return TRUE;
}

void
mutomo_iterate (
    Mutomo *self, UfoBuffer *assumption, UfoBuffer *sinogram, guint max_iterations, GError **error)
{
  // A wrong type both sets the error and logs a critical message. The two checks that follow only
  // log, leaving the caller's error untouched.
  g_return_if_fail (!mutomo_type_error (self, error));
  g_return_if_fail (UFO_IS_BUFFER (assumption) && UFO_IS_BUFFER (sinogram));
  g_return_if_fail (max_iterations != 0);

  MutomoPrivate *priv = get_priv (self);
  // The first missing item decides the message: with neither resources nor projector set, the
  // caller hears about the resources.
  if (priv->queue.resources == NULL || !UFO_IS_RESOURCES (priv->queue.resources))
    {
      g_set_error (
          error, MUTOMO_ERROR, MUTOMO_ERROR_ITERATE, "Algorithm is not ready: resources did not set.");
      return;
    }
  if (!ufo_geometry_valid (&priv->geometry))
    {
      g_set_error (
          error, MUTOMO_ERROR, MUTOMO_ERROR_ITERATE, "Algorithm is not ready: the geometry is invalid.");
      return;
    }
  if (priv->projector == NULL)
    {
      g_set_error (error, MUTOMO_ERROR, MUTOMO_ERROR_ITERATE,
          "Algorithm is not ready: the projector is not assigned.");
      return;
    }

  // Sent on each run rather than when the index is mapped, so a projector or regulariser assigned
  // after mutomo_map_command_queues still receives the current index.
  ufo_projector_map_command_queues (priv->projector, priv->queue.command_queue_index);
  if (priv->regularizer != NULL)
    ufo_regularizer_map_command_queues (priv->regularizer, priv->queue.command_queue_index);

  MUTOMO_GET_CLASS (self)->iterate (self, assumption, sinogram, max_iterations, error);
}

// Object life.

static void
mutomo_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  MutomoPrivate *priv = get_priv (MUTOMO (object));
  switch (property_id)
    {
    case PROP_POSC:
      priv->posc = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
mutomo_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  MutomoPrivate *priv = get_priv (MUTOMO (object));
  switch (property_id)
    {
    case PROP_POSC:
      g_value_set_boolean (value, priv->posc);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
mutomo_dispose (GObject *object)
{
  MutomoPrivate *priv = get_priv (MUTOMO (object));
  // Dispose may run more than once; clearing sets the pointers to NULL, which makes a second pass
  // harmless.
  g_clear_object (&priv->queue.resources);
  g_clear_object (&priv->projector);
  g_clear_object (&priv->regularizer);
  g_clear_object (&priv->sin_cos_values);
  G_OBJECT_CLASS (mutomo_parent_class)->dispose (object);
}

static void
mutomo_finalize (GObject *object)
{
  G_OBJECT_CLASS (mutomo_parent_class)->finalize (object);
  // The text uses no instance data, so it can follow the parent's finalize.
  g_message ("Mutomo: finalized");
}

static void
mutomo_class_init (MutomoClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = mutomo_set_property;
  object_class->get_property = mutomo_get_property;
  object_class->dispose = mutomo_dispose;
  object_class->finalize = mutomo_finalize;

  properties[PROP_POSC]
      = g_param_spec_boolean ("posc", "Positive constraint", "Positive constraint", FALSE, G_PARAM_READWRITE);
  g_object_class_install_properties (object_class, N_PROPERTIES, properties);

  // A derived class starts from a copy of this class struct, so a subclass need assign only the
  // slots it changes, often just iterate.
  klass->set_resources = default_set_resources;
  klass->map_command_queues = default_map_command_queues;
  klass->set_geometry = default_set_geometry;
  klass->set_projector = default_set_projector;
  klass->set_regularizer = default_set_regularizer;
  klass->iterate = default_iterate;
  klass->get_regularizer = prot_mutomo_get_regularizer;
  klass->get_projector = prot_mutomo_get_projector;
  klass->get_sin_cos_values = prot_mutomo_get_sin_cos_values;
  klass->get_command_queue = prot_mutomo_get_command_queue;
  klass->get_resources = prot_mutomo_get_resources;
  klass->get_geometry = prot_mutomo_get_geometry;
}

static void
mutomo_init (Mutomo *self)
{
  MutomoPrivate *priv = get_priv (self);
  // A reset geometry fails ufo_geometry_valid, which is how mutomo_iterate notices that no
  // geometry was set.
  ufo_geometry_reset (&priv->geometry);
  priv->queue.command_queue_index = 0;
}
