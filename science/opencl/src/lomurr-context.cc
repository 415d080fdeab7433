// OpenCL contexts on the first platform, the process-wide default contexts
// and the devices of a context.
#include "lomurr-private.h"

#include <CL/cl_gl.h>

#include <cstring>

// Creates OpenCL contexts for one device type, optionally sharing data with an OpenGL context.
// Construction is in two phases: the properties are stored first, then the initable step picks the
// platform, reads the devices, checks for sharing support and creates the cl_context, in that
// order because each step uses the result of the one before. The platform list is kept for the
// whole process. The default CPU and GPU contexts sit in slots that hold no reference, so finalize
// must clear the slot of a context that dies.
#define LOMURR_MAX_PLATFORMS 8
// Caps the devices listed per context; any beyond the first 8 are not reachable by index.
#define LOMURR_MAX_DEVICES 8

struct _LomurrContext {
  GObject parent_instance;

  cl_platform_id platform;
  // Owned; null until initialization has succeeded.
  cl_context context;
  guint device_type;
  // Only the first num_devices entries are meaningful.
  cl_device_id devices[LOMURR_MAX_DEVICES];
  guint num_devices;
  // The GL handles are borrowed, and sharing is asked for only when both are set.
  gpointer gl_context;
  gpointer gl_display;
};

namespace {

enum {
  PROP_0,
  PROP_DEVICE_TYPE,
  PROP_GL_CONTEXT,
  PROP_GL_DISPLAY,
};

// The platforms, read once per process.
cl_platform_id platforms[LOMURR_MAX_PLATFORMS];
// Doubles as the "already read" mark: 0 means the next initialization asks the runtime again.
cl_uint num_platforms;

// The default contexts, remembered without a reference of their own.
LomurrContext *default_cpu;
LomurrContext *default_gpu;

void lomurr_context_initable_iface_init (GInitableIface *iface);

} // namespace

G_DEFINE_TYPE_WITH_CODE (LomurrContext, lomurr_context, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, lomurr_context_initable_iface_init))

namespace {

// Runs once the properties are set. Each failure returns FALSE with the error filled, and
// g_initable_new then drops the object; self->context is still null in that case, so finalize
// releases nothing.
gboolean
lomurr_context_initable_init (GInitable *initable, GCancellable *cancellable, GError **error)
{
  (void) cancellable;
  LomurrContext *self = LOMURR_CONTEXT (initable);

  if (num_platforms == 0)
    {
      cl_int status = clGetPlatformIDs (LOMURR_MAX_PLATFORMS, platforms, &num_platforms);
      // The runtime reports how many platforms exist, not how many it stored. With 10 installed,
      // the array holds 8 and the count is cut to 8.
      if (status == CL_SUCCESS && num_platforms > LOMURR_MAX_PLATFORMS)
        num_platforms = LOMURR_MAX_PLATFORMS;
      if (lomurr_error_check_opencl (status, error))
        {
          // Puts the mark back to "not read", so a later context tries again instead of using an
          // empty table.
          num_platforms = 0;
          return FALSE;
        }
    }
  self->platform = platforms[0];

  cl_uint count = 0;
  cl_int status
      = clGetDeviceIDs (self->platform, self->device_type, LOMURR_MAX_DEVICES, self->devices, &count);
  if (lomurr_error_check_opencl (status, error))
    return FALSE;
  // The same rule as for platforms: with 12 matching devices the count comes back as 12, but only
  // 8 ids were written.
  self->num_devices = MIN (count, (cl_uint) LOMURR_MAX_DEVICES);

  // Sized for the longest case: 2 entries for the platform, 4 for GL sharing and 1 terminator make
  // 7. A further pair needs a larger array.
  cl_context_properties properties[7];
  int n = 0;
  properties[n++] = CL_CONTEXT_PLATFORM;
  properties[n++] = (cl_context_properties) self->platform;
  // With only one of the two handles set, an ordinary context without sharing is created and no
  // error is raised.
  if (self->gl_context != nullptr && self->gl_display != nullptr)
    {
      // A runtime without sharing may take the properties and still give
      // a context that cannot share anything: refuse it here.
      if (lomurr_error_check_opencl (lomurr_context_check_gl_sharing (self), error))
        return FALSE;
      properties[n++] = CL_GL_CONTEXT_KHR;
      properties[n++] = (cl_context_properties) self->gl_context;
      properties[n++] = CL_GLX_DISPLAY_KHR;
      properties[n++] = (cl_context_properties) self->gl_display;
    }
  // OpenCL reads the list up to a 0 in the place of a property name. n is 2 here without sharing
  // and 6 with it.
  properties[n] = 0;

  self->context = clCreateContextFromType (properties, self->device_type, nullptr, nullptr, &status);
  return !lomurr_error_check_opencl (status, error);
}

void
lomurr_context_initable_iface_init (GInitableIface *iface)
{
  iface->init = lomurr_context_initable_init;
}

} // namespace

static void
lomurr_context_init (LomurrContext *self)
{
  // Applies until the construct property is set, which happens before initialization.
  self->device_type = CL_DEVICE_TYPE_DEFAULT;
}

static void
lomurr_context_finalize (GObject *object)
{
  LomurrContext *self = LOMURR_CONTEXT (object);
  // The slots hold no reference, so they would point at freed memory if they were not reset here.
  // Contexts that were never a default match neither slot.
  if (default_cpu == self)
    default_cpu = nullptr;
  if (default_gpu == self)
    default_gpu = nullptr;
  if (self->context != nullptr)
    clReleaseContext (self->context);
  G_OBJECT_CLASS (lomurr_context_parent_class)->finalize (object);
}

static void
lomurr_context_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LomurrContext *self = LOMURR_CONTEXT (object);
  switch (id)
    {
    case PROP_DEVICE_TYPE:
      self->device_type = g_value_get_uint (value);
      break;
    case PROP_GL_CONTEXT:
      self->gl_context = g_value_get_pointer (value);
      break;
    case PROP_GL_DISPLAY:
      self->gl_display = g_value_get_pointer (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_context_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LomurrContext *self = LOMURR_CONTEXT (object);
  switch (id)
    {
    case PROP_DEVICE_TYPE:
      g_value_set_uint (value, self->device_type);
      break;
    case PROP_GL_CONTEXT:
      g_value_set_pointer (value, self->gl_context);
      break;
    case PROP_GL_DISPLAY:
      g_value_set_pointer (value, self->gl_display);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_context_class_init (LomurrContextClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = lomurr_context_finalize;
  object_class->set_property = lomurr_context_set_property;
  object_class->get_property = lomurr_context_get_property;

  const GParamFlags flags
      = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  // CL_DEVICE_TYPE_DEFAULT is 1 << 0, so the default equals the minimum of 1; a type of 0 would
  // select no device.
  g_object_class_install_property (object_class, PROP_DEVICE_TYPE,
      g_param_spec_uint ("device-type", "Device type", "The device type for this context", 1, G_MAXUINT,
          CL_DEVICE_TYPE_DEFAULT, flags));
  g_object_class_install_property (object_class, PROP_GL_CONTEXT,
      g_param_spec_pointer ("gl-context", "GL context", "The GL context for data sharing", flags));
  g_object_class_install_property (object_class, PROP_GL_DISPLAY,
      g_param_spec_pointer ("gl-display", "GL display", "The GL display for data sharing", flags));
}

// Returns a new reference, or null with the reason in the last-error slot.
LomurrContext *
lomurr_context_new_sync (guint device_type)
{
  return LOMURR_CONTEXT (g_initable_new (
      LOMURR_TYPE_CONTEXT, nullptr, lomurr_error_prepare (), "device-type", device_type, NULL));
}

// Passing null for either handle gives a plain GPU context. With both set, creation fails with
// CL_INVALID_OPERATION when no listed device offers the sharing extension.
LomurrContext *
lomurr_context_gpu_new_sync (gpointer gl_context, gpointer gl_display)
{
  return LOMURR_CONTEXT (g_initable_new (LOMURR_TYPE_CONTEXT, nullptr, lomurr_error_prepare (), "device-type",
      (guint) CL_DEVICE_TYPE_GPU, "gl-context", gl_context, "gl-display", gl_display, NULL));
}

namespace {

// Returns a reference the caller owns, whether the context is found or created. Two calls in a row
// give the same object with a count of 2; once both are dropped, finalize empties the slot and a
// third call creates a new context. A failed creation leaves the slot null, so the next call tries
// again.
LomurrContext *
get_default (LomurrContext **slot, guint device_type)
{
  if (*slot != nullptr)
    return LOMURR_CONTEXT (g_object_ref (*slot));
  *slot = lomurr_context_new_sync (device_type);
  return *slot;
}

} // namespace

LomurrContext *
lomurr_context_get_default_cpu_sync (void)
{
  return get_default (&default_cpu, CL_DEVICE_TYPE_CPU);
}

LomurrContext *
lomurr_context_get_default_gpu_sync (void)
{
  return get_default (&default_gpu, CL_DEVICE_TYPE_GPU);
}

// The handle is borrowed and lives as long as the context object.
cl_context
lomurr_context_get_context (LomurrContext *context)
{
  g_return_val_if_fail (LOMURR_IS_CONTEXT (context), nullptr);
  return context->context;
}

guint
lomurr_context_get_num_devices (LomurrContext *context)
{
  g_return_val_if_fail (LOMURR_IS_CONTEXT (context), 0);
  return context->num_devices;
}

// Creates a new device object on each call, owned by the caller. What a device caches, such as its
// default queue, is therefore not shared between two calls for the same index.
LomurrDevice *
lomurr_context_get_device_by_index (LomurrContext *context, guint index)
{
  g_return_val_if_fail (LOMURR_IS_CONTEXT (context), nullptr);
  g_return_val_if_fail (index < context->num_devices, nullptr);
  return LOMURR_DEVICE (
      g_object_new (LOMURR_TYPE_DEVICE, "context", context, "id", context->devices[index], NULL));
}

// Succeeds as soon as one device lists the extension. It reads the stored device list, so it gives
// CL_INVALID_OPERATION until initialization has filled that list.
cl_int
lomurr_context_check_gl_sharing (LomurrContext *context)
{
  for (guint i = 0; i < context->num_devices; i++)
    {
      char extensions[2048];
      size_t length = 0;
      // One byte is held back for the terminator. A device whose list does not fit, or whose query
      // fails, is passed over and the next one is tried.
      if (clGetDeviceInfo (
              context->devices[i], CL_DEVICE_EXTENSIONS, sizeof extensions - 1, extensions, &length)
          != CL_SUCCESS)
        continue;
      // Bounds the index to the last element, 2047, and ends the string even if the runtime did
      // not.
      extensions[MIN (length, sizeof extensions - 1)] = '\0';
      if (std::strstr (extensions, LOMURR_GL_SHARING_EXTENSION) != nullptr)
        return CL_SUCCESS;
    }
  return CL_INVALID_OPERATION;
}
