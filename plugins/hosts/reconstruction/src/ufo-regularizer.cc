// The regulariser base class: resources, command-queue index and the
// "max-iterations" limit, and the dispatch to a module's process slot.
#include <mutomo/ufo-regularizer.h>

#include "mutomo-resources.h"

// Stores what a regulariser module shares with others, namely resources, a queue index and an
// iteration limit, and forwards public calls to the class slots after checking their arguments.
// The base does no regularising: its process slot aborts, so a module must supply one. The limit
// is only kept here and reached through its property; the base runs no loop over it. Resources
// must be set before the readiness slot reports TRUE.
struct UfoRegularizerPrivate {
  MutomoQueueSlot queue;
  // At least 1 when set through the property, whose declared range excludes 0.
  guint max_iterations;
};

enum {
  PROP_0,
  PROP_MAX_ITERATIONS,
  N_PROPERTIES
};

static GParamSpec *properties[N_PROPERTIES];

// Abstract, so only a subclass can be instantiated; the struct above is still allocated within
// that subclass's instances.
G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (UfoRegularizer, ufo_regularizer, G_TYPE_OBJECT)

static UfoRegularizerPrivate *
get_priv (UfoRegularizer *self)
{
  return static_cast<UfoRegularizerPrivate *> (ufo_regularizer_get_instance_private (self));
}

GQuark
ufo_regularizer_error_quark (void)
{
  return g_quark_from_static_string ("ufo-regularizer-error-quark");
}

// TRUE after setting the type error when the object is not a regulariser.
static gboolean
regularizer_type_error (UfoRegularizer *regularizer, GError **error)
{
  if (UFO_IS_REGULARIZER (regularizer))
    return FALSE;
  // The error must be NULL or point to an empty location. If it is already filled, GLib logs a
  // warning and keeps the first error.
  mutomo_set_type_error (error, G_STRFUNC, UFO_REGULARIZER_ERROR, UFO_REGULARIZER_ERROR_INITIALIZATION,
      "The passed object is not Regularizer.");
  return TRUE;
}

// Returns NULL with a critical message while the base type is abstract; use g_object_new on a
// module's type instead.
UfoRegularizer *
ufo_regularizer_new (void)
{
  /* The base type cannot work alone: its process slot is abstract. */
  g_return_val_if_fail (!G_TYPE_IS_ABSTRACT (UFO_TYPE_REGULARIZER), NULL);
  return UFO_REGULARIZER (g_object_new (UFO_TYPE_REGULARIZER, NULL));
}

// Default slots.

static void
default_initialize (UfoRegularizer *regularizer, GError **error)
{
  // Goes through the class, so a subclass's own readiness test is the one that runs. The result is
  // dropped and a failure shows only in the error.
  UFO_REGULARIZER_GET_CLASS (regularizer)->initialized (regularizer, error);
}

static void
default_set_resources (UfoRegularizer *regularizer, UfoResources *resources)
{
  mutomo_queue_slot_set_resources (&get_priv (regularizer)->queue, resources);
}

static void
default_map_command_queues (UfoRegularizer *regularizer, guint index)
{
  // Takes effect at the next queue lookup; the index is not compared with the number of queues
  // here.
  get_priv (regularizer)->queue.command_queue_index = index;
}

static gboolean
default_process (UfoRegularizer *, UfoBuffer *, UfoNormFunc)
{
  // Aborts, so the return below is never reached and just satisfies the signature.
  g_error ("The 'process' method should be reimplemented.");
  return FALSE;
}

gpointer
prot_ufo_regularizer_get_command_queue (UfoRegularizer *regularizer)
{
  g_return_val_if_fail (UFO_IS_REGULARIZER (regularizer), NULL);
  return mutomo_queue_slot_get_command_queue (&get_priv (regularizer)->queue);
}

// Returns a borrowed pointer, NULL until resources are set; the regulariser keeps the reference.
UfoResources *
prot_ufo_regularizer_get_resources (UfoRegularizer *regularizer)
{
  g_return_val_if_fail (UFO_IS_REGULARIZER (regularizer), NULL);
  return get_priv (regularizer)->queue.resources;
}

gboolean
prot_ufo_regularizer_initialized (UfoRegularizer *self, GError **error)
{
  // For a foreign object the helper fills the error first, then the failed check logs a critical
  // message and returns FALSE. The private data must not be touched before this line, since such
  // an object has none.
  g_return_val_if_fail (!regularizer_type_error (self, error), FALSE);
  if (get_priv (self)->queue.resources == NULL)
    {
      // Missing resources are an ordinary failure: the error is set but nothing is logged, unlike
      // the type check above.
      g_set_error (error, UFO_REGULARIZER_ERROR, UFO_REGULARIZER_ERROR_INITIALIZATION,
          "Regularizer is not inititalized: resources did not set.");
      return FALSE;
    }
  return TRUE;
}

// Public functions.

void
ufo_regularizer_set_resources (UfoRegularizer *regularizer, UfoResources *resources)
{
  g_return_if_fail (UFO_IS_REGULARIZER (regularizer) && UFO_IS_RESOURCES (resources));
  UFO_REGULARIZER_GET_CLASS (regularizer)->set_resources (regularizer, resources);
}

// mutomo_iterate calls this at each start when a regulariser is assigned, so an override should
// expect repeated calls with the same index.
void
ufo_regularizer_map_command_queues (UfoRegularizer *regularizer, guint index)
{
  g_return_if_fail (UFO_IS_REGULARIZER (regularizer));
  UFO_REGULARIZER_GET_CLASS (regularizer)->map_command_queues (regularizer, index);
}

gboolean
ufo_regularizer_process (UfoRegularizer *regularizer, UfoBuffer *problem, UfoNormFunc norm)
{
  // FALSE can mean rejected arguments as well as the module's own result. Only the former leaves a
  // critical message.
  g_return_val_if_fail (UFO_IS_REGULARIZER (regularizer) && UFO_IS_BUFFER (problem) && norm != NULL, FALSE);
  return UFO_REGULARIZER_GET_CLASS (regularizer)->process (regularizer, problem, norm);
}

gboolean
ufo_regularizer_initialize (UfoRegularizer *regularizer, GError **error)
{
  return regularizer_type_error (regularizer, error);
}

// Object life.

static void
ufo_regularizer_set_property (GObject *object, guint property_id, const GValue *value, GParamSpec *pspec)
{
  UfoRegularizerPrivate *priv = get_priv (UFO_REGULARIZER (object));
  switch (property_id)
    {
    case PROP_MAX_ITERATIONS:
      // GObject validates the value against the declared range before calling this, so 0 does not
      // arrive here through g_object_set.
      priv->max_iterations = g_value_get_uint (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
ufo_regularizer_get_property (GObject *object, guint property_id, GValue *value, GParamSpec *pspec)
{
  UfoRegularizerPrivate *priv = get_priv (UFO_REGULARIZER (object));
  switch (property_id)
    {
    case PROP_MAX_ITERATIONS:
      g_value_set_uint (value, priv->max_iterations);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, property_id, pspec);
      break;
    }
}

static void
ufo_regularizer_dispose (GObject *object)
{
  // Cleared to NULL because dispose can be called more than once.
  g_clear_object (&get_priv (UFO_REGULARIZER (object))->queue.resources);
  G_OBJECT_CLASS (ufo_regularizer_parent_class)->dispose (object);
}

static void
ufo_regularizer_finalize (GObject *object)
{
  G_OBJECT_CLASS (ufo_regularizer_parent_class)->finalize (object);
  // A fixed text without instance data, as the parent's finalize has already run.
  g_message ("UfoRegularizer: finalized");
}

static void
ufo_regularizer_class_init (UfoRegularizerClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = ufo_regularizer_set_property;
  object_class->get_property = ufo_regularizer_get_property;
  object_class->dispose = ufo_regularizer_dispose;
  object_class->finalize = ufo_regularizer_finalize;

  // The flags lack G_PARAM_CONSTRUCT, so GObject does not apply the default of 20 to new objects;
  // it only describes it. The instance init sets the real starting value, and the two numbers must
  // be kept equal.
  properties[PROP_MAX_ITERATIONS]
      = g_param_spec_uint ("max-iterations", "Maximum number of iterations over all data",
          "Maximum number of iterations over all data", 1, G_MAXUINT, 20, G_PARAM_READWRITE);
  g_object_class_install_properties (object_class, N_PROPERTIES, properties);

  // A module overrides process at the least; resources, queue handling and readiness work from
  // these defaults.
  klass->initialize = default_initialize;
  klass->set_resources = default_set_resources;
  klass->map_command_queues = default_map_command_queues;
  klass->process = default_process;
  klass->get_command_queue = prot_ufo_regularizer_get_command_queue;
  klass->get_resources = prot_ufo_regularizer_get_resources;
  klass->initialized = prot_ufo_regularizer_initialized;
}

static void
ufo_regularizer_init (UfoRegularizer *regularizer)
{
  // Without this line the zero-filled private data would start the limit at 0, outside the
  // property's range of 1 to G_MAXUINT.
  get_priv (regularizer)->max_iterations = 20;
}
