// OpenCL programs built from source, synchronously or on a GIO worker
// thread.
#include "lomurr-private.h"

// Wraps a cl_program together with a strong reference to its context. The handle is no property:
// lomurr_program_new stores it after construction, so it is NULL until then.
struct _LomurrProgram {
  GObject parent_instance;

  cl_program program;
  LomurrContext *context;
  // Set while an asynchronous build runs; cleared by its worker thread.
  gint build_pending;
};

namespace {

enum {
  PROP_0,
  PROP_CONTEXT,
};

} // namespace

G_DEFINE_TYPE (LomurrProgram, lomurr_program, G_TYPE_OBJECT)

static void
lomurr_program_init (LomurrProgram *self)
{
  (void) self;
}

static void
lomurr_program_finalize (GObject *object)
{
  LomurrProgram *self = LOMURR_PROGRAM (object);
  // The handle is still NULL if the object was constructed without lomurr_program_new.
  if (self->program != nullptr)
    clReleaseProgram (self->program);
  g_clear_object (&self->context);
  G_OBJECT_CLASS (lomurr_program_parent_class)->finalize (object);
}

static void
lomurr_program_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  LomurrProgram *self = LOMURR_PROGRAM (object);
  switch (id)
    {
    case PROP_CONTEXT:
      self->context = LOMURR_CONTEXT (g_value_dup_object (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_program_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  LomurrProgram *self = LOMURR_PROGRAM (object);
  switch (id)
    {
    case PROP_CONTEXT:
      g_value_set_object (value, self->context);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
lomurr_program_class_init (LomurrProgramClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = lomurr_program_finalize;
  object_class->set_property = lomurr_program_set_property;
  object_class->get_property = lomurr_program_get_property;
  g_object_class_install_property (object_class, PROP_CONTEXT,
      g_param_spec_object ("context", "Context", "The OpenCL context", LOMURR_TYPE_CONTEXT,
          (GParamFlags) (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));
}

cl_program
lomurr_program_get_program (LomurrProgram *program)
{
  g_return_val_if_fail (LOMURR_IS_PROGRAM (program), nullptr);
  return program->program;
}

// The reference stays with the program; a caller that keeps the context longer has to take its
// own.
LomurrContext *
lomurr_program_get_context (LomurrProgram *program)
{
  g_return_val_if_fail (LOMURR_IS_PROGRAM (program), nullptr);
  return program->context;
}

// Creates the program without building it; kernels can be obtained only after a successful build.
// A count of 0 means that sources ends with NULL and is counted here: { "a", "b", NULL } gives 2.
// With any other count, no terminator is needed.
LomurrProgram *
lomurr_program_new (LomurrContext *context, const gchar **sources, guint count)
{
  g_return_val_if_fail (LOMURR_IS_CONTEXT (context), nullptr);
  g_return_val_if_fail (sources != nullptr, nullptr);
  if (count == 0)
    count = g_strv_length ((gchar **) sources);
  cl_int status;
  // The NULL lengths tell OpenCL that each string ends with a zero byte. Creating the handle
  // before the object means that a failure leaves no half-made object behind.
  cl_program program
      = clCreateProgramWithSource (lomurr_context_get_context (context), count, sources, nullptr, &status);
  if (lomurr_error_check_opencl_internal (status))
    return nullptr;
  LomurrProgram *self = LOMURR_PROGRAM (g_object_new (LOMURR_TYPE_PROGRAM, "context", context, NULL));
  self->program = program;
  return self;
}

LomurrProgram *
lomurr_program_new_from_file_sync (LomurrContext *context, const gchar *filename)
{
  g_return_val_if_fail (LOMURR_IS_CONTEXT (context), nullptr);
  g_return_val_if_fail (filename != nullptr, nullptr);
  gchar *text = nullptr;
  // A read failure is a GLib file error, stored through the location that lomurr_error_prepare
  // supplies, not an OpenCL code.
  if (!g_file_get_contents (filename, &text, nullptr, lomurr_error_prepare ()))
    return nullptr;
  const gchar *sources[] = { text, nullptr };
  LomurrProgram *self = lomurr_program_new (context, sources, 1);
  // OpenCL has copied the source by now, so the text can go whether or not the program was
  // created.
  g_free (text);
  return self;
}

namespace {

// Builds for all devices associated with the program. Without a notification callback
// clBuildProgram returns only when the build is over, which is why the asynchronous variant needs
// a thread. OpenCL refuses to rebuild a program while kernels are attached to it.
cl_int
build (LomurrProgram *program, const gchar *options)
{
  return clBuildProgram (program->program, 0, nullptr, options, nullptr, nullptr);
}

// The worker of an asynchronous build. It reports through the task alone:
// the last-error slot belongs to the calling threads.
void
build_in_thread (GTask *task, gpointer source_object, gpointer task_data, GCancellable *cancellable)
{
  (void) cancellable;
  // The task holds a reference to its source object, so the program cannot be finalized while the
  // worker uses it.
  LomurrProgram *self = LOMURR_PROGRAM (source_object);
  cl_int status = build (self, static_cast<const gchar *> (task_data));
  // Cleared before the result is returned, because the callback may run as soon as that happens.
  // In the opposite order, a callback that starts the next build could be turned away as pending.
  g_atomic_int_set (&self->build_pending, FALSE);
  if (status != CL_SUCCESS)
    g_task_return_error (task, lomurr_error_new (status));
  else
    g_task_return_boolean (task, TRUE);
}

} // namespace

// Blocks the calling thread for the whole build; errors go to the library's last-error slot, not
// to a GError of the caller.
gboolean
lomurr_program_build_sync (LomurrProgram *program, const gchar *options)
{
  g_return_val_if_fail (LOMURR_IS_PROGRAM (program), FALSE);
  return !lomurr_error_check_opencl_internal (build (program, options));
}

// Starts a build on a worker thread; the callback receives the result and passes it to
// lomurr_program_build_finish. Cancelling does not interrupt a running clBuildProgram.
void
lomurr_program_build (LomurrProgram *program, const gchar *options, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (LOMURR_IS_PROGRAM (program));
  GTask *task = g_task_new (program, cancellable, callback, user_data);
  g_task_set_source_tag (task, (gpointer) lomurr_program_build);
  // Testing and setting in one atomic step lets just one of two simultaneous calls through. The
  // other still gets its callback, with G_IO_ERROR_PENDING, and leaves the flag to the build that
  // owns it.
  if (!g_atomic_int_compare_and_exchange (&program->build_pending, FALSE, TRUE))
    {
      g_task_return_new_error (task, G_IO_ERROR, G_IO_ERROR_PENDING, "A previous build operation is pending");
      g_object_unref (task);
      return;
    }
  // The worker reads the options after this function has returned, so the task gets its own copy
  // and frees it.
  g_task_set_task_data (task, g_strdup (options != nullptr ? options : ""), g_free);
  g_task_set_priority (task, G_PRIORITY_DEFAULT);
  g_task_run_in_thread (task, build_in_thread);
  // Drops only the local reference; GTask holds its own until the result has been delivered.
  g_object_unref (task);
}

// Hands over the result of one build, so call it once per callback. GTask checks the cancellable
// here by default: a cancelled task reports G_IO_ERROR_CANCELLED even if the build itself
// succeeded.
gboolean
lomurr_program_build_finish (LomurrProgram *program, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (LOMURR_IS_PROGRAM (program), FALSE);
  g_return_val_if_fail (g_task_is_valid (result, program), FALSE);
  return g_task_propagate_boolean (G_TASK (result), error);
}

// Creates a new kernel on every call, owned by the caller, so two calls with the same name give
// objects with independent arguments and work sizes. NULL means that creation failed, for instance
// because the program is not built or has no such function.
LomurrKernel *
lomurr_program_get_kernel (LomurrProgram *program, const gchar *name)
{
  g_return_val_if_fail (LOMURR_IS_PROGRAM (program), nullptr);
  g_return_val_if_fail (name != nullptr, nullptr);
  return LOMURR_KERNEL (g_initable_new (
      LOMURR_TYPE_KERNEL, nullptr, lomurr_error_prepare (), "program", program, "name", name, NULL));
}
