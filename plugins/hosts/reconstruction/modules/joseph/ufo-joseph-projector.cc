// The Joseph projector module: forward and back projection as three device
// kernels, with the ray and pixel weights that the algebraic solvers need.
#include <mutomo/ufo-projector.h>

#include "joseph-runs.h"
#include "mutomo-ocl.h"

#include <dlfcn.h>

#include <initializer_list>

// The projector is reached through the class slots that class_init fills, so callers use the base
// type's calls such as ufo_projector_FP. Initialisation has to come first: it loads three kernels
// into the private struct, and the projection methods take them as given. Forward projection
// switches between two kernels, one run of angles at a time, while back projection launches a
// single kernel for its whole range. The weight methods project a buffer of ones, kept between
// calls, over that same path and invert the result. Dispose gives back these buffers and finalize
// the kernels.
G_BEGIN_DECLS

#define UFO_TYPE_JOSEPH_PROJECTOR (ufo_joseph_projector_get_type ())

typedef struct _UfoJosephProjector UfoJosephProjector;
typedef struct _UfoJosephProjectorClass UfoJosephProjectorClass;

struct _UfoJosephProjector {
  UfoProjector parent_instance;
};

struct _UfoJosephProjectorClass {
  UfoProjectorClass parent_class;
};

GType ufo_joseph_projector_get_type (void);
G_MODULE_EXPORT UfoProjector *ufo_joseph_projector_new (void);

G_END_DECLS

struct UfoJosephProjectorPrivate {
  // GObject zeroes the private data, so the kernels stay NULL until joseph_initialize fills them;
  // each slot then owns one reference.
  cl_kernel fp_horizontal;
  cl_kernel fp_vertical;
  cl_kernel bp;
  // Both buffers are made at the first request for the matching weights and reused afterwards.
  UfoBuffer *ones_volume;
  UfoBuffer *ones_sinogram;
};

G_DEFINE_TYPE_WITH_PRIVATE (UfoJosephProjector, ufo_joseph_projector, UFO_TYPE_PROJECTOR)

static UfoJosephProjectorPrivate *
get_priv (UfoProjector *self)
{
  return static_cast<UfoJosephProjectorPrivate *> (
      ufo_joseph_projector_get_instance_private (reinterpret_cast<UfoJosephProjector *> (self)));
}

// Calls through this class struct reach the base implementation even for the slots that this type
// overrides.
static UfoProjectorClass *
parent_class (void)
{
  return UFO_PROJECTOR_CLASS (ufo_joseph_projector_parent_class);
}

UfoProjector *
ufo_joseph_projector_new (void)
{
  return UFO_PROJECTOR (g_object_new (UFO_TYPE_JOSEPH_PROJECTOR, NULL));
}

// The folder of the kernel source, found from where this module lies: the
// module's folder joined with the relative path that the build fixes.
static gchar *
kernel_folder (void)
{
  Dl_info info;
  // dladdr maps the address of a function in this module to the file it was loaded from: a module
  // at /opt/m/libx.so gives /opt/m as the base folder.
  if (dladdr (reinterpret_cast<void *> (&ufo_joseph_projector_new), &info) == 0 || info.dli_fname == NULL)
    return NULL;
  gchar *module_folder = g_path_get_dirname (info.dli_fname);
  gchar *folder = g_build_filename (module_folder, MUTOMO_KERNEL_RELDIR, NULL);
  g_free (module_folder);
  // The caller owns the string and frees it with g_free.
  return folder;
}

// Ready means that the parent's own conditions hold and that all three kernels exist; a single
// empty slot is enough for FALSE with an initialization error.
static gboolean
joseph_initialized (UfoProjector *self, GError **error)
{
  GError *local = NULL;
  if (!parent_class ()->initialized (self, &local))
    {
      g_propagate_error (error, local);
      return FALSE;
    }
  UfoJosephProjectorPrivate *priv = get_priv (self);
  if (priv->fp_horizontal != NULL && priv->fp_vertical != NULL && priv->bp != NULL)
    return TRUE;
  g_set_error (error, UFO_PROJECTOR_ERROR, UFO_PROJECTOR_ERROR_INITIALIZATION,
      "Failed to initialize Joseph Projector: the kernels had not been "
      "created.");
  return FALSE;
}

static void
joseph_initialize (UfoProjector *self, GError **error)
{
  GError *local = NULL;
  // Asks the parent's check on purpose: this type's own version also demands the kernels, which
  // are made only below, so it would refuse every first initialisation.
  if (!parent_class ()->initialized (self, &local))
    {
      g_propagate_error (error, local);
      return;
    }
  UfoResources *resources = parent_class ()->get_resources (self);
  gchar *folder = kernel_folder ();
  // With no folder found, the kernel lookup still runs, using only the paths that the resources
  // already have.
  if (folder != NULL)
    {
      ufo_resources_add_path (resources, folder);
      g_free (folder);
    }

  UfoJosephProjectorPrivate *priv = get_priv (self);
  struct {
    const char *name;
    cl_kernel *slot;
  } kernels[] = {
    { "FP_horizontal", &priv->fp_horizontal },
    { "FP_vertical", &priv->fp_vertical },
    { "BP", &priv->bp },
  };
  // The loop stops at the first kernel that fails and leaves its slot NULL, so joseph_initialized
  // reports FALSE from then on. If FP_vertical fails, for example, FP_horizontal is already new
  // while BP has not been touched.
  for (auto &k : kernels)
    {
      // A repeated initialisation replaces the kernels made before.
      if (*k.slot != NULL)
        {
          MUTOMO_CHECK_CLERR (clReleaseKernel (*k.slot));
          *k.slot = NULL;
        }
      // A local error lets the failure be seen even when the caller passed NULL for its own.
      GError *kernel_error = NULL;
      gpointer kernel
          = ufo_resources_get_kernel (resources, "joseph-projector.cl", k.name, NULL, &kernel_error);
      if (kernel_error != NULL)
        {
          g_propagate_error (error, kernel_error);
          return;
        }
      *k.slot = static_cast<cl_kernel> (kernel);
      // Takes a reference that belongs to the projector, matched by the release above or the one
      // in finalize.
      MUTOMO_CHECK_CLERR (clRetainKernel (*k.slot));
    }
}

// Sets the arguments that a forward or back projection kernel shares:
// the geometry, the table and the three images.
static void
set_common_args (cl_kernel kernel, const UfoScanGeometry *geometry, cl_mem table, cl_mem input,
    cl_mem read_image, cl_mem write_image)
{
  // Indices 2 and 3 are left for the angle range and 7 for the forward scale; the callers have to
  // set them before the launch, since OpenCL refuses a kernel with unset arguments. The geometry
  // is copied by value here, so later changes to the struct do not reach the kernel.
  MUTOMO_CHECK_CLERR (clSetKernelArg (kernel, 0, sizeof (UfoScanGeometry), geometry));
  MUTOMO_CHECK_CLERR (clSetKernelArg (kernel, 1, sizeof (cl_mem), &table));
  MUTOMO_CHECK_CLERR (clSetKernelArg (kernel, 4, sizeof (cl_mem), &input));
  MUTOMO_CHECK_CLERR (clSetKernelArg (kernel, 5, sizeof (cl_mem), &read_image));
  MUTOMO_CHECK_CLERR (clSetKernelArg (kernel, 6, sizeof (cl_mem), &write_image));
}

// Queues the kernel over the full size in the requisition and returns without waiting for it. The
// angle range does not shrink this size; it reaches the kernel only through arguments 2 and 3.
static void
launch (cl_command_queue queue, cl_kernel kernel, const UfoRequisition &requisition)
{
  MUTOMO_CHECK_CLERR (clEnqueueNDRangeKernel (
      queue, kernel, requisition.n_dims, NULL, requisition.dims, NULL, 0, NULL, NULL));
}

static void
joseph_fp (UfoProjector *self, const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values, guint offset,
    guint n, UfoBuffer *volume, UfoBuffer *projection, gfloat scale)
{
  UfoJosephProjectorPrivate *priv = get_priv (self);
  gpointer queue = parent_class ()->get_command_queue (self);
  cl_mem volume_image = static_cast<cl_mem> (ufo_buffer_get_device_image (volume, queue));
  cl_mem projection_image = static_cast<cl_mem> (ufo_buffer_get_device_image (projection, queue));
  cl_mem table = static_cast<cl_mem> (ufo_buffer_get_device_array (sin_cos_values, queue));
  UfoRequisition requisition;
  ufo_buffer_get_requisition (projection, &requisition);

  // Both kernels are prepared up front because the runs may alternate between them; only the range
  // then changes from run to run. The projection is passed as read image and as write image.
  for (cl_kernel kernel : { priv->fp_horizontal, priv->fp_vertical })
    {
      set_common_args (kernel, geometry, table, volume_image, projection_image, projection_image);
      MUTOMO_CHECK_CLERR (clSetKernelArg (kernel, 7, sizeof (gfloat), &scale));
    }

  // The class of each angle is decided on the CPU, so the table is needed in host memory besides
  // the device copy given to the kernels.
  const gfloat *host = ufo_buffer_get_host_array (sin_cos_values, queue);
  joseph::for_each_run (host, geometry->n_angles, offset, n, [&] (bool vertical, guint start, guint end) {
    cl_kernel kernel = vertical ? priv->fp_vertical : priv->fp_horizontal;
    // The end is exclusive. Enqueueing captures the argument values of that moment, so the next
    // run may overwrite them on the same kernel while this launch is still pending.
    cl_uint first = start, last = end;
    MUTOMO_CHECK_CLERR (clSetKernelArg (kernel, 2, sizeof (cl_uint), &first));
    MUTOMO_CHECK_CLERR (clSetKernelArg (kernel, 3, sizeof (cl_uint), &last));
    launch (static_cast<cl_command_queue> (queue), kernel, requisition);
  });
}

static void
joseph_bp (UfoProjector *self, const UfoScanGeometry *geometry, UfoBuffer *sin_cos_values, guint offset,
    guint n, UfoBuffer *projection, UfoBuffer *volume)
{
  UfoJosephProjectorPrivate *priv = get_priv (self);
  gpointer queue = parent_class ()->get_command_queue (self);
  cl_mem projection_image = static_cast<cl_mem> (ufo_buffer_get_device_image (projection, queue));
  cl_mem volume_image = static_cast<cl_mem> (ufo_buffer_get_device_image (volume, queue));
  cl_mem table = static_cast<cl_mem> (ufo_buffer_get_device_array (sin_cos_values, queue));
  UfoRequisition requisition;
  ufo_buffer_get_requisition (volume, &requisition);

  // The roles are swapped against the forward case: the projection is the input, and the volume is
  // both read and written.
  set_common_args (priv->bp, geometry, table, projection_image, volume_image, volume_image);
  // One launch covers [offset, offset + n), with no split by angle class: offset 30 and n 1 give
  // 30 and 31.
  cl_uint first = offset, last = offset + n;
  MUTOMO_CHECK_CLERR (clSetKernelArg (priv->bp, 2, sizeof (cl_uint), &first));
  MUTOMO_CHECK_CLERR (clSetKernelArg (priv->bp, 3, sizeof (cl_uint), &last));
  launch (static_cast<cl_command_queue> (queue), priv->bp, requisition);
}

// Projecting a volume of ones gives, for each ray, the sum of the weights along it, and the
// inverse of that sum is the ray's weight. The angles argument is the sine and cosine table,
// passed on to FP unchanged.
static void
joseph_compute_rays_weights (
    UfoProjector *self, const UfoScanGeometry *geometry, UfoBuffer *angles, UfoBuffer *ray_weights)
{
  UfoJosephProjectorPrivate *priv = get_priv (self);
  UfoResources *resources = parent_class ()->get_resources (self);
  gpointer queue = parent_class ()->get_command_queue (self);
  if (priv->ones_volume == NULL)
    {
      priv->ones_volume = ufo_allocate_volume (geometry, ufo_resources_get_context (resources));
      MUTOMO_RELEASE_EVENT (ufo_op_set (priv->ones_volume, 1.0f, resources, queue));
    }
  // The clearing must precede the projection, which also reads the image it writes; old weights
  // would otherwise be there for it to read.
  MUTOMO_RELEASE_EVENT (ufo_op_set (ray_weights, 0.0f, resources, queue));
  ufo_projector_FP (self, geometry, angles, 0, geometry->n_angles, priv->ones_volume, ray_weights, 1.0f);
  MUTOMO_RELEASE_EVENT (ufo_op_inv (ray_weights, resources, queue));
}

// The counterpart for pixels: ones are projected back for angles offset to offset + n - 1 only, so
// the weights hold for just that subset and must be computed again for another one.
static void
joseph_compute_pixel_weights (UfoProjector *self, const UfoScanGeometry *geometry, UfoBuffer *angles,
    guint offset, guint n, UfoBuffer *pixel_weights)
{
  UfoJosephProjectorPrivate *priv = get_priv (self);
  UfoResources *resources = parent_class ()->get_resources (self);
  gpointer queue = parent_class ()->get_command_queue (self);
  if (priv->ones_sinogram == NULL)
    {
      priv->ones_sinogram = ufo_allocate_sinogram (geometry, ufo_resources_get_context (resources));
      MUTOMO_RELEASE_EVENT (ufo_op_set (priv->ones_sinogram, 1.0f, resources, queue));
    }
  MUTOMO_RELEASE_EVENT (ufo_op_set (pixel_weights, 0.0f, resources, queue));
  ufo_projector_BP (self, geometry, angles, offset, n, priv->ones_sinogram, pixel_weights);
  MUTOMO_RELEASE_EVENT (ufo_op_inv (pixel_weights, resources, queue));
}

// GObject may run dispose more than once; g_clear_object sets each pointer to NULL, so a second
// run releases nothing twice.
static void
ufo_joseph_projector_dispose (GObject *object)
{
  UfoJosephProjectorPrivate *priv = get_priv (UFO_PROJECTOR (object));
  g_clear_object (&priv->ones_volume);
  g_clear_object (&priv->ones_sinogram);
  G_OBJECT_CLASS (ufo_joseph_projector_parent_class)->dispose (object);
}

static void
ufo_joseph_projector_finalize (GObject *object)
{
  UfoJosephProjectorPrivate *priv = get_priv (UFO_PROJECTOR (object));
  // Slots can still be NULL here when initialisation never ran or failed part of the way.
  for (cl_kernel kernel : { priv->fp_horizontal, priv->fp_vertical, priv->bp })
    if (kernel != NULL)
      MUTOMO_CHECK_CLERR (clReleaseKernel (kernel));
  G_OBJECT_CLASS (ufo_joseph_projector_parent_class)->finalize (object);
  g_message ("UfoJosephProjector: finalized");
}

static void
ufo_joseph_projector_class_init (UfoJosephProjectorClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = ufo_joseph_projector_dispose;
  object_class->finalize = ufo_joseph_projector_finalize;

  UfoProjectorClass *projector_class = UFO_PROJECTOR_CLASS (klass);
  projector_class->initialized = joseph_initialized;
  projector_class->initialize = joseph_initialize;
  projector_class->compute_rays_weights = joseph_compute_rays_weights;
  projector_class->compute_pixel_weights = joseph_compute_pixel_weights;
  projector_class->FP = joseph_fp;
  projector_class->BP = joseph_bp;
}

static void
ufo_joseph_projector_init (UfoJosephProjector *)
{
}
