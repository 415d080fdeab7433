// Two task plug-ins for the runner's tests, built from this one source:
// "countup" generates "count" one-pixel frames holding 0, 1, 2, ...; "tally"
// appends the value of each frame it receives as a line to the file "path"
// (set up fails when the file cannot be opened).
#include <ufo/ufo.h>

#include <cstdio>

// C linkage keeps the constructor's exported name unmangled, so it can be looked up by name in the
// loaded module.
G_BEGIN_DECLS

typedef struct {
  // The parent instance comes first, as GObject needs to cast between the two types.
  UfoTaskNode parent_instance;
  guint count;
  // Frames generated so far, which is also the value of the next frame.
  guint made;
  gchar *path;
  // Open from a successful set up until finalize; stays NULL in the generator.
  FILE *file;
} RunnerTask;

typedef struct {
  UfoTaskNodeClass parent_class;
} RunnerTaskClass;

// The name is a macro, so each plug-in built from this source exports its own constructor.
G_MODULE_EXPORT UfoNode *RUNNER_TASK_CONSTRUCTOR (GError **error);

G_END_DECLS

static void runner_task_iface_init (UfoTaskIface *iface);
static void runner_task_class_init (RunnerTaskClass *klass);
static void runner_task_init (RunnerTask *self);
// Filled in by the class initialiser below, because the type is registered by hand; finalize needs
// it to chain up.
static gpointer runner_task_parent_class;

// Both plug-ins may be loaded into one process: each registers its type
// under its own name.
static GType
runner_task_get_type (void)
{
  static gsize type_id = 0;
  // Registers the type once even when several threads arrive together: one runs the block, the
  // others wait until type_id is non-zero.
  if (g_once_init_enter (&type_id))
    {
      GType type = g_type_register_static_simple (
          UFO_TYPE_TASK_NODE, RUNNER_TASK_TYPE_NAME, sizeof (RunnerTaskClass),
          [] (gpointer klass, gpointer) {
            // The parent class is stored before the class set-up runs, as the usual GObject type
            // macros would do.
            runner_task_parent_class = g_type_class_peek_parent (klass);
            runner_task_class_init (static_cast<RunnerTaskClass *> (klass));
          },
          sizeof (RunnerTask),
          [] (GTypeInstance *instance, gpointer) {
            runner_task_init (reinterpret_cast<RunnerTask *> (instance));
          },
          GTypeFlags (0));
      const GInterfaceInfo task_info
          = { [] (gpointer iface, gpointer) { runner_task_iface_init (static_cast<UfoTaskIface *> (iface)); },
              NULL, NULL };
      // The interface is added before g_once_init_leave publishes the type, so no other thread can
      // create an instance that lacks the task methods.
      g_type_add_interface_static (type, UFO_TYPE_TASK, &task_info);
      g_once_init_leave (&type_id, type);
    }
  return type_id;
}

enum {
  PROP_0,
  PROP_COUNT,
  PROP_PATH,
};

UfoNode *
RUNNER_TASK_CONSTRUCTOR (GError **)
{
  return UFO_NODE (g_object_new (runner_task_get_type (), NULL));
}

static RunnerTask *
self_of (gpointer object)
{
  return G_TYPE_CHECK_INSTANCE_CAST (object, runner_task_get_type (), RunnerTask);
}

static void
runner_task_setup (UfoTask *task, UfoResources *, GError **error)
{
  RunnerTask *self = self_of (task);
  if (RUNNER_TASK_IS_SINK)
    {
      // Mode "w" empties an existing file. The handle then stays open, so the frames of one run
      // follow each other in it.
      self->file = fopen (self->path != NULL ? self->path : "", "w");
      if (self->file == NULL)
        g_set_error (error, UFO_TASK_ERROR, UFO_TASK_ERROR_SETUP, "Cannot open %s", self->path);
    }
}

// The generator asks for a two-dimensional output of 1 x 1, a single float. For the sink zero
// dimensions say that there is no output, whatever dims holds.
static void
runner_task_get_requisition (UfoTask *, UfoBuffer **, UfoRequisition *requisition, GError **)
{
  // A sink makes no output.
  requisition->n_dims = RUNNER_TASK_IS_SINK ? 0 : 2;
  requisition->dims[0] = 1;
  requisition->dims[1] = 1;
}

static guint
runner_task_get_num_inputs (UfoTask *)
{
  return RUNNER_TASK_IS_SINK ? 1 : 0;
}

static guint
runner_task_get_num_dimensions (UfoTask *, guint)
{
  return 2;
}

// Tells the framework which of the two work functions applies: generate for a generator, process
// for a sink. Both plug-ins install both functions, and both run on the CPU.
static UfoTaskMode
runner_task_get_mode (UfoTask *)
{
  return UfoTaskMode (
      (RUNNER_TASK_IS_SINK ? UFO_TASK_MODE_SINK : UFO_TASK_MODE_GENERATOR) | UFO_TASK_MODE_CPU);
}

static gboolean
runner_task_process (UfoTask *task, UfoBuffer **inputs, UfoBuffer *, UfoRequisition *)
{
  RunnerTask *self = self_of (task);
  const gfloat *value = ufo_buffer_get_host_array (inputs[0], NULL);
  // %g drops trailing zeros, so 3.0 becomes the line "3", the form in which the runner's tests
  // compare the file.
  fprintf (self->file, "%g\n", value[0]);
  // Hands each line to the system at once, so that the file is complete even if the task is never
  // finalized.
  fflush (self->file);
  return TRUE;
}

// Returns FALSE once count frames are out, which ends the stream. With count 2 the calls give 0,
// then 1, then FALSE; with count 0 the first call already returns FALSE.
static gboolean
runner_task_generate (UfoTask *task, UfoBuffer *output, UfoRequisition *)
{
  RunnerTask *self = self_of (task);
  if (self->made >= self->count)
    return FALSE;
  // The old value of made is written and then raised, so the first frame holds 0.
  ufo_buffer_get_host_array (output, NULL)[0] = gfloat (self->made++);
  return TRUE;
}

static void
runner_task_iface_init (UfoTaskIface *iface)
{
  iface->setup = runner_task_setup;
  iface->get_requisition = runner_task_get_requisition;
  iface->get_num_inputs = runner_task_get_num_inputs;
  iface->get_num_dimensions = runner_task_get_num_dimensions;
  iface->get_mode = runner_task_get_mode;
  iface->process = runner_task_process;
  iface->generate = runner_task_generate;
}

static void
runner_task_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  RunnerTask *self = self_of (object);
  switch (id)
    {
    case PROP_COUNT:
      self->count = g_value_get_uint (value);
      break;
    case PROP_PATH:
      // The object owns its copy of the path: the old one is freed before it is replaced, and
      // finalize frees the last.
      g_free (self->path);
      self->path = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
runner_task_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  RunnerTask *self = self_of (object);
  switch (id)
    {
    case PROP_COUNT:
      g_value_set_uint (value, self->count);
      break;
    case PROP_PATH:
      g_value_set_string (value, self->path);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
runner_task_finalize (GObject *object)
{
  RunnerTask *self = self_of (object);
  // The file is NULL for the generator and for a sink whose set up failed or never ran.
  if (self->file != NULL)
    fclose (self->file);
  g_free (self->path);
  // Chaining up comes last, because the parent's finalize ends the life of the instance and its
  // fields.
  G_OBJECT_CLASS (runner_task_parent_class)->finalize (object);
}

static void
runner_task_class_init (RunnerTaskClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->set_property = runner_task_set_property;
  object_class->get_property = runner_task_get_property;
  object_class->finalize = runner_task_finalize;
  g_object_class_install_property (object_class, PROP_COUNT,
      g_param_spec_uint ("count", "count", "Frames to generate", 0, G_MAXUINT, 3, G_PARAM_READWRITE));
  g_object_class_install_property (object_class, PROP_PATH,
      g_param_spec_string ("path", "path", "File to write the values to", NULL, G_PARAM_READWRITE));
}

static void
runner_task_init (RunnerTask *self)
{
  // Repeats the default given in the property's specification, which GObject does not apply by
  // itself to a property without a construct flag. The other fields start as zero, since GObject
  // clears new instances.
  self->count = 3;
}
