// OpenCL memory buffers.
#include "lomurr-private.h"

namespace {

// Wraps an OpenCL memory object in a GObject: construct-only properties supply the parameters, the
// initable step passes them to the class's create hook, and the resulting cl_mem stays in the
// private data until finalize. Partial transfers share one enqueue helper. The synchronous forms
// block and leave a failure in the process-wide error slot, while the others return a LomurrEvent
// that carries the outcome. Event lists become plain arrays that live only for the length of one
// enqueue. Reading the whole contents goes through a second class hook, so a subclass can replace
// both creation and full reads.
struct LomurrBufferPrivate {
  // Counted reference taken in set_property and dropped in finalize; null when the object was
  // built without a context.
  LomurrContext *context;
  // Owned handle, null until the create hook has succeeded.
  cl_mem buffer;
  guint flags;
  guint64 size;
  // Borrowed pointer, handed to OpenCL as it is. With CL_MEM_USE_HOST_PTR in the flags, the memory
  // behind it must outlive the buffer.
  gpointer host_ptr;
};

enum {
  // GObject reserves property id 0, so the real ids start at 1.
  PROP_0,
  PROP_CONTEXT,
  PROP_FLAGS,
  PROP_SIZE,
  PROP_HOST_PTR,
};

// Every combination of the OpenCL 1.2 memory flags, from CL_MEM_READ_WRITE
// to CL_MEM_HOST_NO_ACCESS.
constexpr guint all_memory_flags = (CL_MEM_HOST_NO_ACCESS << 1) - 1;

void lomurr_buffer_initable_iface_init (GInitableIface *iface);

} // namespace

G_DEFINE_TYPE_WITH_CODE (LomurrBuffer, lomurr_buffer, G_TYPE_OBJECT,
    G_ADD_PRIVATE (LomurrBuffer) G_IMPLEMENT_INTERFACE (G_TYPE_INITABLE, lomurr_buffer_initable_iface_init))

namespace {

LomurrBufferPrivate *
get_private (LomurrBuffer *self)
{
  return static_cast<LomurrBufferPrivate *> (lomurr_buffer_get_instance_private (self));
}

// Second construction phase, run by g_initable_new once the properties are set. Returning FALSE
// with the error filled makes g_initable_new drop the half-built object and return null.
gboolean
lomurr_buffer_initable_init (GInitable *initable, GCancellable *cancellable, GError **error)
{
  (void) cancellable;
  LomurrBuffer *self = LOMURR_BUFFER (initable);
  LomurrBufferPrivate *priv = get_private (self);
  // An object property defaults to null, so an object built without a context reaches this point.
  // It is reported as CL_INVALID_CONTEXT before anything uses the missing context.
  if (priv->context == nullptr)
    return !lomurr_error_check_opencl (CL_INVALID_CONTEXT, error);
  // The hook gets the address of the private field, so whatever it stores there is what finalize
  // later releases.
  cl_int status = LOMURR_BUFFER_GET_CLASS (self)->create (self, lomurr_context_get_context (priv->context),
      &priv->buffer, priv->flags, priv->size, priv->host_ptr);
  return !lomurr_error_check_opencl (status, error);
}

void
lomurr_buffer_initable_iface_init (GInitableIface *iface)
{
  iface->init = lomurr_buffer_initable_init;
}

// Default create hook. When clCreateBuffer fails it returns null, so the field stays null and
// finalize has nothing to release. A size of 0 takes this path, because OpenCL refuses it with
// CL_INVALID_BUFFER_SIZE.
cl_int
lomurr_buffer_real_create (
    LomurrBuffer *self, cl_context context, cl_mem *buffer, guint flags, guint64 size, gpointer host_ptr)
{
  (void) self;
  cl_int status;
  *buffer = clCreateBuffer (context, flags, size, host_ptr, &status);
  return status;
}

// Default read_all hook: reads from offset 0 to the size given at construction, so the target
// needs room for that many bytes. The size is reported before the enqueue and is therefore set
// even when the read fails.
cl_int
lomurr_buffer_real_read_all (LomurrBuffer *self, cl_mem buffer, cl_command_queue queue, gpointer target,
    gsize *size, gboolean blocking, cl_uint num_events, const cl_event *events, cl_event *event)
{
  guint64 whole = get_private (self)->size;
  if (size != nullptr)
    *size = whole;
  return clEnqueueReadBuffer (
      queue, buffer, blocking ? CL_TRUE : CL_FALSE, 0, whole, target, num_events, events, event);
}

} // namespace

// Runs before the construct properties are applied, so this default gives way to the value the
// flags property carries.
static void
lomurr_buffer_init (LomurrBuffer *self)
{
  get_private (self)->flags = CL_MEM_READ_WRITE;
}

static void
lomurr_buffer_finalize (GObject *object)
{
  LomurrBufferPrivate *priv = get_private (LOMURR_BUFFER (object));
  // Null after a failed initialization, which also ends in finalize.
  if (priv->buffer != nullptr)
    clReleaseMemObject (priv->buffer);
  g_clear_object (&priv->context);
  G_OBJECT_CLASS (lomurr_buffer_parent_class)->finalize (object);
}

static void
lomurr_buffer_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LomurrBufferPrivate *priv = get_private (LOMURR_BUFFER (object));
  switch (id)
    {
    case PROP_CONTEXT:
      // g_value_dup_object takes a new reference, the one finalize drops, and gives null for a
      // null value.
      priv->context = LOMURR_CONTEXT (g_value_dup_object (value));
      break;
    case PROP_FLAGS:
      priv->flags = g_value_get_uint (value);
      break;
    case PROP_SIZE:
      priv->size = g_value_get_uint64 (value);
      break;
    case PROP_HOST_PTR:
      priv->host_ptr = g_value_get_pointer (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_buffer_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LomurrBufferPrivate *priv = get_private (LOMURR_BUFFER (object));
  switch (id)
    {
    case PROP_CONTEXT:
      g_value_set_object (value, priv->context);
      break;
    case PROP_FLAGS:
      g_value_set_uint (value, priv->flags);
      break;
    case PROP_SIZE:
      g_value_set_uint64 (value, priv->size);
      break;
    case PROP_HOST_PTR:
      g_value_set_pointer (value, priv->host_ptr);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_buffer_class_init (LomurrBufferClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = lomurr_buffer_finalize;
  object_class->set_property = lomurr_buffer_set_property;
  object_class->get_property = lomurr_buffer_get_property;
  klass->create = lomurr_buffer_real_create;
  klass->read_all = lomurr_buffer_real_read_all;

  // Construct-only keeps the reported context, flags and size in step with the cl_mem, which is
  // created once from them.
  const GParamFlags flags
      = (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_CONTEXT,
      g_param_spec_object ("context", "Buffer's context", "The context where this buffer was created",
          LOMURR_TYPE_CONTEXT, flags));
  // The range runs from 1 to all_memory_flags. CL_MEM_HOST_NO_ACCESS is 1 << 9, so the maximum is
  // (512 << 1) - 1 = 1023; read-write plus copy-host-pointer, 1 | 32 = 33, fits, while 0 fails
  // GObject's range check.
  g_object_class_install_property (object_class, PROP_FLAGS,
      g_param_spec_uint ("flags", "Buffer flags", "The flags used when creating this buffer", 1,
          all_memory_flags, CL_MEM_READ_WRITE, flags));
  g_object_class_install_property (object_class, PROP_SIZE,
      g_param_spec_uint64 ("size", "Buffer size", "The size of this buffer", 0, G_MAXUINT64, 0, flags));
  g_object_class_install_property (object_class, PROP_HOST_PTR,
      g_param_spec_pointer ("host-ptr", "Host pointer", "The host pointer used by this buffer", flags));
}

// The handle is borrowed: it stays valid only while the buffer does, unless the caller retains it.
cl_mem
lomurr_buffer_get_buffer (LomurrBuffer *buffer)
{
  g_return_val_if_fail (LOMURR_IS_BUFFER (buffer), nullptr);
  return get_private (buffer)->buffer;
}

// Returns the buffer's own reference without adding one; the caller must not unref it.
LomurrContext *
lomurr_buffer_get_context (LomurrBuffer *buffer)
{
  g_return_val_if_fail (LOMURR_IS_BUFFER (buffer), nullptr);
  return get_private (buffer)->context;
}

// Returns a new reference, or null with the reason in the last-error slot, which
// lomurr_error_prepare empties first. The argument list is variadic, so each value must have
// exactly the width of its property's type, and NULL ends it.
LomurrBuffer *
lomurr_buffer_new (LomurrContext *context, guint flags, guint64 size, gpointer host_ptr)
{
  g_return_val_if_fail (LOMURR_IS_CONTEXT (context), nullptr);
  return LOMURR_BUFFER (g_initable_new (LOMURR_TYPE_BUFFER, nullptr, lomurr_error_prepare (), "context",
      context, "flags", flags, "size", size, "host-ptr", host_ptr, NULL));
}

namespace {

// Enqueues a read or write; @blocking with @event NULL for the synchronous
// forms.
cl_int
enqueue_transfer (LomurrBuffer *buffer, LomurrQueue *queue, gboolean write, gpointer memory, gsize size,
    gsize offset, GList *events, gboolean blocking, cl_event *event)
{
  guint num_events = 0;
  // For an empty list this is null with a count of 0, the only pairing OpenCL accepts for "wait
  // for nothing".
  cl_event *waits = lomurr_event_list_to_array (events, &num_events);
  cl_command_queue q = lomurr_queue_get_queue (queue);
  cl_mem mem = get_private (buffer)->buffer;
  cl_bool block = blocking ? CL_TRUE : CL_FALSE;
  cl_int status = write ? clEnqueueWriteBuffer (q, mem, block, offset, size, memory, num_events, waits, event)
                        : clEnqueueReadBuffer (q, mem, block, offset, size, memory, num_events, waits, event);
  // The runtime needs the array only during the enqueue call, even for a non-blocking command.
  g_free (waits);
  return status;
}

// Non-blocking form. A failed enqueue still yields an event, and that event carries the error, so
// callers need one path for both outcomes. The memory must stay valid until the event completes.
LomurrEvent *
transfer (LomurrBuffer *buffer, LomurrQueue *queue, gboolean write, gpointer memory, gsize size, gsize offset,
    GList *events)
{
  // The variable hides the type of the same name for the rest of the function.
  cl_event cl_event = nullptr;
  cl_int status = enqueue_transfer (buffer, queue, write, memory, size, offset, events, FALSE, &cl_event);
  LomurrEvent *event = lomurr_event_new_for_command (queue, status, cl_event, events, nullptr);
  // Hands the only reference to a low-priority idle source. The caller therefore gets a borrowed
  // event and must take its own reference to keep it past the next turns of its main loop.
  lomurr_event_idle_unref (event);
  return event;
}

} // namespace

LomurrEvent *
lomurr_buffer_read (
    LomurrBuffer *buffer, LomurrQueue *queue, gpointer target, gsize size, gsize offset, GList *events)
{
  g_return_val_if_fail (LOMURR_IS_BUFFER (buffer), nullptr);
  g_return_val_if_fail (LOMURR_IS_QUEUE (queue), nullptr);
  return transfer (buffer, queue, FALSE, target, size, offset, events);
}

LomurrEvent *
lomurr_buffer_write (
    LomurrBuffer *buffer, LomurrQueue *queue, gconstpointer source, gsize size, gsize offset, GList *events)
{
  g_return_val_if_fail (LOMURR_IS_BUFFER (buffer), nullptr);
  g_return_val_if_fail (LOMURR_IS_QUEUE (queue), nullptr);
  // The cast drops const only to fit the shared helper; with write TRUE the memory goes to
  // clEnqueueWriteBuffer, which just reads it.
  return transfer (buffer, queue, TRUE, (gpointer) source, size, offset, events);
}

gboolean
lomurr_buffer_read_sync (
    LomurrBuffer *buffer, LomurrQueue *queue, gpointer target, gsize size, gsize offset, GList *events)
{
  g_return_val_if_fail (LOMURR_IS_BUFFER (buffer), FALSE);
  g_return_val_if_fail (LOMURR_IS_QUEUE (queue), FALSE);
  // The check returns TRUE for a failure, hence the negation. It also clears the slot first, so a
  // success leaves no older error behind.
  return !lomurr_error_check_opencl_internal (
      enqueue_transfer (buffer, queue, FALSE, target, size, offset, events, TRUE, nullptr));
}

gboolean
lomurr_buffer_write_sync (
    LomurrBuffer *buffer, LomurrQueue *queue, gconstpointer source, gsize size, gsize offset, GList *events)
{
  g_return_val_if_fail (LOMURR_IS_BUFFER (buffer), FALSE);
  g_return_val_if_fail (LOMURR_IS_QUEUE (queue), FALSE);
  return !lomurr_error_check_opencl_internal (
      enqueue_transfer (buffer, queue, TRUE, (gpointer) source, size, offset, events, TRUE, nullptr));
}

// Blocking full read through the class hook, so a subclass decides what "all" means and what
// size_out receives. size_out may be null with the default hook.
gboolean
lomurr_buffer_read_all_sync (
    LomurrBuffer *buffer, LomurrQueue *queue, gpointer target, gsize *size_out, GList *events)
{
  g_return_val_if_fail (LOMURR_IS_BUFFER (buffer), FALSE);
  g_return_val_if_fail (LOMURR_IS_QUEUE (queue), FALSE);
  guint num_events = 0;
  cl_event *waits = lomurr_event_list_to_array (events, &num_events);
  cl_int status = LOMURR_BUFFER_GET_CLASS (buffer)->read_all (buffer, get_private (buffer)->buffer,
      lomurr_queue_get_queue (queue), target, size_out, TRUE, num_events, waits, nullptr);
  g_free (waits);
  return !lomurr_error_check_opencl_internal (status);
}

// Collects the raw handles of a list of buffers in list order. The handles stay owned by the
// buffers and only the array belongs to the caller, to be released with g_free. An empty list
// gives null and a count of 0.
cl_mem *
lomurr_buffer_list_to_array (GList *buffers, guint *count_out)
{
  guint count = g_list_length (buffers);
  if (count_out != nullptr)
    *count_out = count;
  if (count == 0)
    return nullptr;
  cl_mem *array = g_new (cl_mem, count);
  guint i = 0;
  for (GList *l = buffers; l != nullptr; l = l->next)
    array[i++] = lomurr_buffer_get_buffer (LOMURR_BUFFER (l->data));
  return array;
}
