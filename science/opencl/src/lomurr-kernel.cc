// OpenCL kernels: arguments, work sizes and runs on a device's default
// queue.
#include "lomurr-private.h"

struct _LomurrKernel {
  GObject parent_instance;

  cl_kernel kernel;
  // Own copy of the function name, freed in finalize.
  gchar *name;
  // Strong reference, so the program outlives its kernels.
  LomurrProgram *program;
  // A 0 in the first entry marks the whole array as unset; see enqueue_run.
  size_t global_work_size[3];
  size_t local_work_size[3];
  guint work_dimension;
};

namespace {

enum {
  PROP_0,
  PROP_PROGRAM,
  PROP_NAME,
};

// Declared ahead because the type definition macro below refers to it before its body appears.
void lomurr_kernel_initable_iface_init (GInitableIface *iface);

} // namespace

G_DEFINE_TYPE_WITH_CODE (LomurrKernel, lomurr_kernel, G_TYPE_OBJECT,
    G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, lomurr_kernel_initable_iface_init))

namespace {

// Runs after the construct-only properties are set. A missing program or name is reported with the
// matching OpenCL code before anything is created. The program must have been built successfully
// by now, otherwise clCreateKernel fails; a NULL kernel is then left for finalize to skip.
gboolean
lomurr_kernel_initable_init (GInitable *initable, GCancellable *cancellable, GError **error)
{
  (void) cancellable;
  LomurrKernel *self = LOMURR_KERNEL (initable);
  if (self->program == nullptr)
    return !lomurr_error_check_opencl (CL_INVALID_PROGRAM, error);
  if (self->name == nullptr)
    return !lomurr_error_check_opencl (CL_INVALID_KERNEL_NAME, error);
  cl_int status;
  self->kernel = clCreateKernel (lomurr_program_get_program (self->program), self->name, &status);
  return !lomurr_error_check_opencl (status, error);
}

void
lomurr_kernel_initable_iface_init (GInitableIface *iface)
{
  iface->init = lomurr_kernel_initable_init;
}

} // namespace

// Defined outside the unnamed namespace because G_DEFINE_TYPE_WITH_CODE has already declared this
// function, like the class initialiser, static at file scope.
static void
lomurr_kernel_init (LomurrKernel *self)
{
  // One dimension until lomurr_kernel_set_work_dimension says otherwise; the zeroed size arrays
  // count as unset.
  self->work_dimension = 1;
}

static void
lomurr_kernel_finalize (GObject *object)
{
  LomurrKernel *self = LOMURR_KERNEL (object);
  if (self->kernel != nullptr)
    clReleaseKernel (self->kernel);
  g_free (self->name);
  g_clear_object (&self->program);
  G_OBJECT_CLASS (lomurr_kernel_parent_class)->finalize (object);
}

static void
lomurr_kernel_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LomurrKernel *self = LOMURR_KERNEL (object);
  switch (id)
    {
    case PROP_PROGRAM:
      self->program = LOMURR_PROGRAM (g_value_dup_object (value));
      break;
    case PROP_NAME:
      g_free (self->name);
      self->name = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_kernel_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LomurrKernel *self = LOMURR_KERNEL (object);
  switch (id)
    {
    case PROP_PROGRAM:
      g_value_set_object (value, self->program);
      break;
    case PROP_NAME:
      g_value_set_string (value, self->name);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_kernel_class_init (LomurrKernelClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = lomurr_kernel_finalize;
  object_class->set_property = lomurr_kernel_set_property;
  object_class->get_property = lomurr_kernel_get_property;

  const GParamFlags flags
      = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_PROGRAM,
      g_param_spec_object (
          "program", "Program", "The program owning this kernel", LOMURR_TYPE_PROGRAM, flags));
  g_object_class_install_property (object_class, PROP_NAME,
      g_param_spec_string ("name", "Kernel name", "The name of the kernel function", nullptr, flags));
}

cl_kernel
lomurr_kernel_get_kernel (LomurrKernel *kernel)
{
  g_return_val_if_fail (LOMURR_IS_KERNEL (kernel), nullptr);
  return kernel->kernel;
}

// OpenCL copies size bytes from value during the call, so the caller may reuse the memory at once.
// A NULL value with a non-zero size reserves that much local memory for a __local argument.
// Arguments stay set for later runs until they are replaced.
gboolean
lomurr_kernel_set_argument (LomurrKernel *kernel, guint index, gsize size, gconstpointer value)
{
  g_return_val_if_fail (LOMURR_IS_KERNEL (kernel), FALSE);
  return !lomurr_error_check_opencl_internal (clSetKernelArg (kernel->kernel, index, size, value));
}

// A count above 1 fills one vector argument, not several arguments: 4 values make 16 bytes, which
// fits an int4 parameter.
gboolean
lomurr_kernel_set_argument_int32 (LomurrKernel *kernel, guint index, gsize count, const gint32 *values)
{
  return lomurr_kernel_set_argument (kernel, index, sizeof (gint32) * count, values);
}

gboolean
lomurr_kernel_set_argument_float (LomurrKernel *kernel, guint index, gsize count, const gfloat *values)
{
  return lomurr_kernel_set_argument (kernel, index, sizeof (gfloat) * count, values);
}

// Accepts images too, since LomurrImage derives from LomurrBuffer. OpenCL expects the address of
// the cl_mem handle, and copying makes the local variable sufficient. The kernel does not retain
// the memory object, so the caller keeps the buffer alive until the runs that use it are enqueued.
gboolean
lomurr_kernel_set_argument_buffer (LomurrKernel *kernel, guint index, LomurrBuffer *buffer)
{
  g_return_val_if_fail (LOMURR_IS_BUFFER (buffer), FALSE);
  cl_mem memory = lomurr_buffer_get_buffer (buffer);
  return lomurr_kernel_set_argument (kernel, index, sizeof memory, &memory);
}

// Tells OpenCL how many entries of the size arrays to read. They hold three, so the dimension has
// to lie between 1 and 3. Setting the sizes does not change it.
void
lomurr_kernel_set_work_dimension (LomurrKernel *kernel, guint dimension)
{
  g_return_if_fail (LOMURR_IS_KERNEL (kernel));
  kernel->work_dimension = dimension;
}

// Entries beyond the work dimension are ignored: with dimension 2, the sizes (1024, 768, 0) run
// 1024 * 768 work items.
void
lomurr_kernel_set_global_work_size (LomurrKernel *kernel, gsize x, gsize y, gsize z)
{
  g_return_if_fail (LOMURR_IS_KERNEL (kernel));
  kernel->global_work_size[0] = x;
  kernel->global_work_size[1] = y;
  kernel->global_work_size[2] = z;
}

// Passing 0 for x returns to the unset state, in which OpenCL chooses the work-group size itself.
void
lomurr_kernel_set_local_work_size (LomurrKernel *kernel, gsize x, gsize y, gsize z)
{
  g_return_if_fail (LOMURR_IS_KERNEL (kernel));
  kernel->local_work_size[0] = x;
  kernel->local_work_size[1] = y;
  kernel->local_work_size[2] = z;
}

namespace {

// Enqueues one run and returns the raw status, leaving it to the two callers to report errors in
// their own way. On success *event belongs to the caller.
cl_int
enqueue_run (LomurrKernel *kernel, LomurrQueue *queue, GList *events, cl_event *event)
{
  guint num_events = 0;
  cl_event *waits = lomurr_event_list_to_array (events, &num_events);
  // Only the first entry of each array is tested. A local size of (0, 8, 8) is therefore passed as
  // NULL and the 8s have no effect.
  cl_int status = clEnqueueNDRangeKernel (lomurr_queue_get_queue (queue), kernel->kernel,
      kernel->work_dimension, nullptr, kernel->global_work_size[0] != 0 ? kernel->global_work_size : nullptr,
      kernel->local_work_size[0] != 0 ? kernel->local_work_size : nullptr, num_events, waits, event);
  // OpenCL does not need the wait array once the enqueue call has returned, whether it succeeded
  // or not.
  g_free (waits);
  return status;
}

} // namespace

// Blocks until the run has finished, and gives FALSE both when it cannot be enqueued and when
// waiting for it reports an error.
gboolean
lomurr_kernel_run_in_device_sync (LomurrKernel *kernel, LomurrDevice *device, GList *events)
{
  g_return_val_if_fail (LOMURR_IS_KERNEL (kernel), FALSE);
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), FALSE);
  LomurrQueue *queue = lomurr_device_get_default_queue (device);
  if (queue == nullptr)
    return FALSE;
  cl_event event = nullptr;
  if (lomurr_error_check_opencl_internal (enqueue_run (kernel, queue, events, &event)))
    return FALSE;
  // Waiting also flushes the queue, so no separate flush is needed. The event is released before
  // the status is checked, so that the failure path releases it too.
  cl_int status = clWaitForEvents (1, &event);
  clReleaseEvent (event);
  return !lomurr_error_check_opencl_internal (status);
}

// Returns without waiting for the run. NULL comes back only for invalid arguments or a missing
// queue; a failed enqueue still yields an event, already resolved with the error of its status.
LomurrEvent *
lomurr_kernel_run_in_device (LomurrKernel *kernel, LomurrDevice *device, GList *events)
{
  g_return_val_if_fail (LOMURR_IS_KERNEL (kernel), nullptr);
  g_return_val_if_fail (LOMURR_IS_DEVICE (device), nullptr);
  LomurrQueue *queue = lomurr_device_get_default_queue (device);
  if (queue == nullptr)
    return nullptr;
  // From here to the end of the function, cl_event names this variable and no longer the type. It
  // stays NULL if nothing gets enqueued.
  cl_event cl_event = nullptr;
  cl_int status = enqueue_run (kernel, queue, events, &cl_event);
  LomurrEvent *event = lomurr_event_new_for_command (queue, status, cl_event, events, nullptr);
  lomurr_event_idle_unref (event);
  return event;
}
