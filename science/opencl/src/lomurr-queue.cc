// OpenCL command queues.
#include "lomurr-private.h"

struct _LomurrQueue {
  GObject parent_instance;

  cl_command_queue queue;
  // Strong reference, taken when the property is set and dropped in dispose.
  LomurrDevice *device;
  // Passed unchanged as the OpenCL queue properties; 0 gives an in-order queue without profiling.
  guint flags;
};

namespace {

enum {
  PROP_0,
  PROP_DEVICE,
  PROP_FLAGS,
};

void lomurr_queue_initable_iface_init (GInitableIface *iface);

} // namespace

G_DEFINE_TYPE_WITH_CODE (LomurrQueue, lomurr_queue, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, lomurr_queue_initable_iface_init))

namespace {

// Runs once the device and flags are set. The missing device is caught first, because both the
// context and the device id are obtained from it. On failure the queue handle stays NULL and the
// error goes to the caller of the initialiser.
gboolean
lomurr_queue_initable_init (GInitable *initable, GCancellable *cancellable, GError **error)
{
  (void) cancellable;
  LomurrQueue *self = LOMURR_QUEUE (initable);
  if (self->device == nullptr)
    return !lomurr_error_check_opencl (CL_INVALID_DEVICE, error);
  cl_int status;
  self->queue = clCreateCommandQueue (lomurr_context_get_context (lomurr_device_get_context (self->device)),
      lomurr_device_get_id (self->device), self->flags, &status);
  return !lomurr_error_check_opencl (status, error);
}

void
lomurr_queue_initable_iface_init (GInitableIface *iface)
{
  iface->init = lomurr_queue_initable_init;
}

} // namespace

static void
lomurr_queue_init (LomurrQueue *self)
{
  (void) self;
}

// Object references are dropped here, not in finalize, so that GObject can break reference cycles.
// Dispose may run more than once; g_clear_object leaves NULL behind, which makes a repeat
// harmless. The OpenCL handle survives until finalize.
static void
lomurr_queue_dispose (GObject *object)
{
  g_clear_object (&LOMURR_QUEUE (object)->device);
  G_OBJECT_CLASS (lomurr_queue_parent_class)->dispose (object);
}

static void
lomurr_queue_finalize (GObject *object)
{
  LomurrQueue *self = LOMURR_QUEUE (object);
  // NULL when initialisation failed. Releasing the handle lets OpenCL delete the queue once its
  // enqueued commands have finished and no other references remain.
  if (self->queue != nullptr)
    clReleaseCommandQueue (self->queue);
  G_OBJECT_CLASS (lomurr_queue_parent_class)->finalize (object);
}

static void
lomurr_queue_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LomurrQueue *self = LOMURR_QUEUE (object);
  switch (id)
    {
    case PROP_DEVICE:
      // g_value_dup_object adds the reference that dispose later drops.
      self->device = LOMURR_DEVICE (g_value_dup_object (value));
      break;
    case PROP_FLAGS:
      self->flags = g_value_get_uint (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_queue_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LomurrQueue *self = LOMURR_QUEUE (object);
  switch (id)
    {
    case PROP_DEVICE:
      g_value_set_object (value, self->device);
      break;
    case PROP_FLAGS:
      g_value_set_uint (value, self->flags);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_queue_class_init (LomurrQueueClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = lomurr_queue_dispose;
  object_class->finalize = lomurr_queue_finalize;
  object_class->set_property = lomurr_queue_set_property;
  object_class->get_property = lomurr_queue_get_property;

  const GParamFlags flags
      = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_DEVICE,
      g_param_spec_object (
          "device", "Queue device", "The device this queue belongs to", LOMURR_TYPE_DEVICE, flags));
  g_object_class_install_property (object_class, PROP_FLAGS,
      g_param_spec_uint ("flags", "Flags", "The command queue properties", 0, 2, 0, flags));
}

// The handle is borrowed: a caller that uses it beyond the life of this object has to retain it
// with clRetainCommandQueue.
cl_command_queue
lomurr_queue_get_queue (LomurrQueue *queue)
{
  g_return_val_if_fail (LOMURR_IS_QUEUE (queue), nullptr);
  return queue->queue;
}

// No reference is added for the caller, and the result is NULL after dispose.
LomurrDevice *
lomurr_queue_get_device (LomurrQueue *queue)
{
  g_return_val_if_fail (LOMURR_IS_QUEUE (queue), nullptr);
  return queue->device;
}

// An invalid argument also gives 0, the same value as a queue without special properties.
guint
lomurr_queue_get_flags (LomurrQueue *queue)
{
  g_return_val_if_fail (LOMURR_IS_QUEUE (queue), 0);
  return queue->flags;
}
