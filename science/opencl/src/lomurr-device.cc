// OpenCL devices: queries, the default command queue and the acquisition of
// memory objects shared with OpenGL.
#include "lomurr-private.h"

#include <CL/cl_gl.h>

#include <cstring>

// Represents one device of a context and answers queries about it, caching the work group size,
// the extension list and a default command queue on first use. Acquiring and releasing OpenGL
// objects are the same operation with a different OpenCL command, so both pass a function pointer
// to shared helpers that run on the default queue. The blocking helper waits and reports through
// the last-error slot; the other returns an event that carries the result. Both refuse to enqueue
// when the device lacks the sharing extension.
struct _LomurrDevice {
  GObject parent_instance;

  // Counted reference, held until dispose.
  LomurrContext *context;
  cl_device_id id;
  // 0 means not asked yet.
  gsize max_work_group_size;
  // Owned, created on first request; null before that and after a failed attempt.
  LomurrQueue *default_queue;
  // Owned copy of the extension list, null until the first successful query.
  gchar *extensions;
};

namespace {

enum {
  PROP_0,
  PROP_CONTEXT,
  PROP_ID,
};

} // namespace

G_DEFINE_TYPE (LomurrDevice, lomurr_device, G_TYPE_OBJECT)

static void
lomurr_device_init (LomurrDevice *self)
{
  (void) self;
}

// May run more than once, so g_clear_object drops each reference and nulls the field. The queue
// goes before the context it was made for.
static void
lomurr_device_dispose (GObject *object)
{
  LomurrDevice *self = LOMURR_DEVICE (object);
  g_clear_object (&self->default_queue);
  g_clear_object (&self->context);
  G_OBJECT_CLASS (lomurr_device_parent_class)->dispose (object);
}

static void
lomurr_device_finalize (GObject *object)
{
  g_free (LOMURR_DEVICE (object)->extensions);
  G_OBJECT_CLASS (lomurr_device_parent_class)->finalize (object);
}

static void
lomurr_device_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LomurrDevice *self = LOMURR_DEVICE (object);
  switch (id)
    {
    case PROP_CONTEXT:
      self->context = LOMURR_CONTEXT (g_value_dup_object (value));
      break;
    case PROP_ID:
      // The id is stored as a bare pointer, without a retain.
      self->id = (cl_device_id) g_value_get_pointer (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_device_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LomurrDevice *self = LOMURR_DEVICE (object);
  switch (id)
    {
    case PROP_CONTEXT:
      g_value_set_object (value, self->context);
      break;
    case PROP_ID:
      g_value_set_pointer (value, self->id);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_device_class_init (LomurrDeviceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = lomurr_device_dispose;
  object_class->finalize = lomurr_device_finalize;
  object_class->set_property = lomurr_device_set_property;
  object_class->get_property = lomurr_device_get_property;

  const GParamFlags flags
      = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_CONTEXT,
      g_param_spec_object (
          "context", "Device context", "The context of this device", LOMURR_TYPE_CONTEXT, flags));
  g_object_class_install_property (
      object_class, PROP_ID, g_param_spec_pointer ("id", "Device id", "The id of this device", flags));
}

cl_device_id
lomurr_device_get_id (LomurrDevice *device)
{
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), nullptr);
  return device->id;
}

LomurrContext *
lomurr_device_get_context (LomurrDevice *device)
{
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), nullptr);
  return device->context;
}

// Returns 0 on failure, with the reason in the last-error slot. Since 0 also means "not cached", a
// failed query is repeated on the next call. Once the value is cached, the slot is left untouched.
gsize
lomurr_device_get_max_work_group_size (LomurrDevice *device)
{
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), 0);
  if (device->max_work_group_size == 0)
    {
      size_t size = 0;
      if (lomurr_error_check_opencl_internal (
              clGetDeviceInfo (device->id, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof size, &size, nullptr)))
        return 0;
      device->max_work_group_size = size;
    }
  return device->max_work_group_size;
}

// FALSE means either that the extension is absent or that the list could not be read. A failed
// read is logged rather than put in the last-error slot, and is not cached, so the next call asks
// again.
gboolean
lomurr_device_has_extension (LomurrDevice *device, const gchar *name)
{
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (name != nullptr, FALSE);
  if (device->extensions == nullptr)
    {
      char list[2048];
      size_t length = 0;
      GError *error = nullptr;
      if (lomurr_error_check_opencl (
              clGetDeviceInfo (device->id, CL_DEVICE_EXTENSIONS, sizeof list, list, &length), &error))
        {
          g_log (nullptr, G_LOG_LEVEL_WARNING, "Error getting device info for CL_DEVICE_EXTENSIONS: %s",
              error->message);
          g_error_free (error);
          return FALSE;
        }
      // The length counts the terminating NUL when the runtime reports it, and g_strndup stops
      // there anyway. The MIN keeps the copy inside the local array.
      device->extensions = g_strndup (list, MIN (length, sizeof list));
    }
  // The list is one space-separated string searched as plain text, so callers pass the complete
  // extension name.
  return std::strstr (device->extensions, name) != nullptr;
}

// Asks the device each time, without a cache. On failure it logs a warning and returns 0, leaving
// the last-error slot alone.
guint
lomurr_device_get_max_compute_units (LomurrDevice *device)
{
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), 0);
  cl_uint units = 0;
  GError *error = nullptr;
  if (lomurr_error_check_opencl (
          clGetDeviceInfo (device->id, CL_DEVICE_MAX_COMPUTE_UNITS, sizeof units, &units, nullptr), &error))
    {
      g_log (nullptr, G_LOG_LEVEL_WARNING, "Error getting device info for CL_DEVICE_MAX_COMPUTE_UNITS: %s",
          error->message);
      g_error_free (error);
      return 0;
    }
  return units;
}

// The queue belongs to the device: callers borrow it and must take a reference to keep it longer.
// Null means creation failed, with the reason in the last-error slot, and the next call tries
// again.
LomurrQueue *
lomurr_device_get_default_queue (LomurrDevice *device)
{
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), nullptr);
  if (device->default_queue == nullptr)
    device->default_queue = LOMURR_QUEUE (
        g_initable_new (LOMURR_TYPE_QUEUE, nullptr, lomurr_error_prepare (), "device", device, NULL));
  return device->default_queue;
}

namespace {

// The signature shared by clEnqueueAcquireGLObjects and clEnqueueReleaseGLObjects, which lets one
// set of helpers serve both.
typedef cl_int (*GlObjectsCommand) (
    cl_command_queue, cl_uint, const cl_mem *, cl_uint, const cl_event *, cl_event *);

// Enqueues the acquisition or release of the memory objects of @buffers on
// @queue after @events, storing the command's event in @event.
cl_int
enqueue_gl_objects (LomurrDevice *device, LomurrQueue *queue, GlObjectsCommand command, GList *buffers,
    GList *events, cl_event *event)
{
  // Checked before the arrays are built, so this return has nothing to free.
  if (!lomurr_device_has_extension (device, LOMURR_GL_SHARING_EXTENSION))
    return CL_INVALID_OPERATION;
  guint num_buffers = 0;
  guint num_events = 0;
  cl_mem *mems = lomurr_buffer_list_to_array (buffers, &num_buffers);
  cl_event *waits = lomurr_event_list_to_array (events, &num_events);
  cl_int status = command (lomurr_queue_get_queue (queue), num_buffers, mems, num_events, waits, event);
  // Only the arrays are owned here; the handles in them still belong to the buffer and event
  // objects.
  g_free (mems);
  g_free (waits);
  return status;
}

// Blocking form: TRUE once the command has finished, FALSE with the reason in the last-error slot.
gboolean
gl_objects_sync (LomurrDevice *device, GlObjectsCommand command, GList *buffers, GList *events)
{
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), FALSE);
  // Empties the slot up front, because the empty-list return below reports success without passing
  // through a check that would clear it.
  lomurr_error_free ();
  if (buffers == nullptr)
    return TRUE;
  LomurrQueue *queue = lomurr_device_get_default_queue (device);
  // The failed creation has already filled the slot, so nothing is added here.
  if (queue == nullptr)
    return FALSE;
  cl_event event = nullptr;
  if (lomurr_error_check_opencl_internal (
          enqueue_gl_objects (device, queue, command, buffers, events, &event)))
    return FALSE;
  // The status is kept and the event released before it is checked, so a failed wait does not leak
  // the event.
  cl_int status = clWaitForEvents (1, &event);
  clReleaseEvent (event);
  return !lomurr_error_check_opencl_internal (status);
}

// Non-blocking form. Apart from an invalid device, each outcome comes back as an event. No idle
// release is scheduled, so the returned reference belongs to the caller, unlike the event of a
// buffer transfer.
LomurrEvent *
gl_objects (LomurrDevice *device, GlObjectsCommand command, GList *buffers, GList *events)
{
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), nullptr);
  LomurrQueue *queue = lomurr_device_get_default_queue (device);
  if (queue == nullptr)
    {
      // A private copy of the reason the queue could not be created. It takes precedence over the
      // status code passed below, which serves only if the slot was empty.
      GError *error = lomurr_error_get_last ();
      LomurrEvent *event
          = lomurr_event_new_for_command (nullptr, CL_INVALID_COMMAND_QUEUE, nullptr, events, error);
      g_clear_error (&error);
      return event;
    }
  // No command for an empty list: an event that has already succeeded.
  if (buffers == nullptr)
    return lomurr_event_new_for_command (queue, CL_SUCCESS, nullptr, events, nullptr);
  cl_event cl_event = nullptr;
  cl_int status = enqueue_gl_objects (device, queue, command, buffers, events, &cl_event);
  return lomurr_event_new_for_command (queue, status, cl_event, events, nullptr);
}

} // namespace

gboolean
lomurr_device_acquire_gl_objects_sync (LomurrDevice *device, GList *buffers, GList *events)
{
  return gl_objects_sync (device, clEnqueueAcquireGLObjects, buffers, events);
}

gboolean
lomurr_device_release_gl_objects_sync (LomurrDevice *device, GList *buffers, GList *events)
{
  return gl_objects_sync (device, clEnqueueReleaseGLObjects, buffers, events);
}

LomurrEvent *
lomurr_device_acquire_gl_objects (LomurrDevice *device, GList *buffers, GList *events)
{
  return gl_objects (device, clEnqueueAcquireGLObjects, buffers, events);
}

LomurrEvent *
lomurr_device_release_gl_objects (LomurrDevice *device, GList *buffers, GList *events)
{
  return gl_objects (device, clEnqueueReleaseGLObjects, buffers, events);
}
