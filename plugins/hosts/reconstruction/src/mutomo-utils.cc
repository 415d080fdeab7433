// Scan geometry checks, buffer allocation and filling, sine/cosine table
// look-ups and sinogram row copies.
#include <mutomo/mutomo-utils.h>

#include "mutomo-ocl.h"

#include <algorithm>
#include <cstring>

// Supports the solvers and projectors with the layouts they share: a sinogram has one row per
// angle and one column per detector, and the trigonometric table holds n_angles sines followed by
// n_angles cosines. Allocation goes through one two-dimensional helper, and both fill functions
// end in one host memory copy. Bad arguments are logged and answered with NULL, FALSE or 0 rather
// than ending the program.
gboolean
ufo_geometry_valid (const UfoScanGeometry *geometry)
{
  g_return_val_if_fail (geometry != NULL, FALSE);
  // Written so that a NaN scale fails the test.
  return geometry->volume_width > 1 && geometry->volume_height > 1 && geometry->n_angles != 0
         && geometry->n_detectors != 0 && geometry->scale > 0.0f;
}

// The zero sizes make ufo_geometry_valid fail until real ones are set; the scale of 1 already
// passes.
void
ufo_geometry_reset (UfoScanGeometry *geometry)
{
  g_return_if_fail (geometry != NULL);
  geometry->volume_width = 0;
  geometry->volume_height = 0;
  geometry->n_angles = 0;
  geometry->n_detectors = 0;
  geometry->scale = 1.0f;
}

static UfoBuffer *
allocate_2d (gsize width, gsize height, gpointer context)
{
  // Starts from all zeros, so the dimensions beyond the second are defined as well.
  UfoRequisition requisition = {};
  requisition.n_dims = 2;
  requisition.dims[0] = width;
  requisition.dims[1] = height;
  return ufo_buffer_new (&requisition, context);
}

UfoBuffer *
ufo_allocate_volume (const UfoScanGeometry *geometry, gpointer context)
{
  g_return_val_if_fail (geometry != NULL && context != NULL, NULL);
  return allocate_2d (geometry->volume_width, geometry->volume_height, context);
}

UfoBuffer *
ufo_allocate_sinogram (const UfoScanGeometry *geometry, gpointer context)
{
  g_return_val_if_fail (geometry != NULL && context != NULL, NULL);
  return allocate_2d (geometry->n_detectors, geometry->n_angles, context);
}

static void
fill_zero (UfoBuffer *buffer, gpointer command_queue)
{
  // Builds a zeroed host block as large as the buffer and copies it in. For a size of 0 g_malloc0
  // returns NULL, which ufo_fill_volume rejects with a logged message.
  gpointer zeros = g_malloc0 (ufo_buffer_get_size (buffer));
  // Serves sinograms too, since the fill goes by byte size and not by shape.
  ufo_fill_volume (buffer, zeros, command_queue);
  g_free (zeros);
}

UfoBuffer *
ufo_allocate_volume0 (const UfoScanGeometry *geometry, gpointer context, gpointer command_queue)
{
  g_return_val_if_fail (geometry != NULL && context != NULL && command_queue != NULL, NULL);
  UfoBuffer *buffer = ufo_allocate_volume (geometry, context);
  fill_zero (buffer, command_queue);
  return buffer;
}

UfoBuffer *
ufo_allocate_sinogram0 (const UfoScanGeometry *geometry, gpointer context, gpointer command_queue)
{
  g_return_val_if_fail (geometry != NULL && context != NULL && command_queue != NULL, NULL);
  UfoBuffer *buffer = ufo_allocate_sinogram (geometry, context);
  fill_zero (buffer, command_queue);
  return buffer;
}

static void
fill (UfoBuffer *buffer, gconstpointer data, gpointer command_queue)
{
  gfloat *host = ufo_buffer_get_host_array (buffer, command_queue);
  // Copies as many bytes as the buffer holds, so data must be at least that large; its length
  // cannot be checked here.
  std::memcpy (host, data, ufo_buffer_get_size (buffer));
}

void
ufo_fill_volume (UfoBuffer *buffer, gconstpointer data, gpointer command_queue)
{
  g_return_if_fail (UFO_IS_BUFFER (buffer) && data != NULL);
  fill (buffer, data, command_queue);
}

void
ufo_fill_sinogram (UfoBuffer *buffer, gconstpointer data, gpointer command_queue)
{
  g_return_if_fail (UFO_IS_BUFFER (buffer) && data != NULL);
  fill (buffer, data, command_queue);
}

// The index is what gets checked, not the position, because a cosine rightly lies beyond n_angles.
// Callers must therefore derive the position from the index. The 0 returned on failure looks like
// a real value; only the log tells them apart.
static gfloat
table_value (const gfloat *table, guint n_angles, guint position, guint index)
{
  if (table == NULL)
    {
      g_critical ("The NULL array has been passed.");
      return 0.0f;
    }
  if (index >= n_angles)
    {
      g_critical ("Out of range.");
      return 0.0f;
    }
  return table[position];
}

gfloat
ufo_get_sin_value (const gfloat *table, guint n_angles, guint index)
{
  return table_value (table, n_angles, index, index);
}

gfloat
ufo_get_cos_value (const gfloat *table, guint n_angles, guint index)
{
  // Skips the sines: with 180 angles, index 3 reads entry 183, while its sine is entry 3.
  return table_value (table, n_angles, n_angles + index, index);
}

// Copies rows from offset onwards to the top of dst. The copy is only queued on return; the caller
// gets its event and has to release it. NULL means that nothing was queued.
gpointer
ufo_copy_sinogram_to_sinogram (UfoBuffer *src, UfoBuffer *dst, guint offset, gpointer command_queue)
{
  g_return_val_if_fail (UFO_IS_BUFFER (src) && UFO_IS_BUFFER (dst) && command_queue != NULL, NULL);
  UfoRequisition src_req, dst_req;
  ufo_buffer_get_requisition (src, &src_req);
  ufo_buffer_get_requisition (dst, &dst_req);
  // Rows past the source's end do not exist: an offset beyond its height
  // would make the region's height wrap around.
  g_return_val_if_fail (offset <= src_req.dims[1], NULL);

  cl_mem src_image = static_cast<cl_mem> (ufo_buffer_get_device_image (src, command_queue));
  cl_mem dst_image = static_cast<cl_mem> (ufo_buffer_get_device_image (dst, command_queue));
  const size_t src_origin[3] = { 0, offset, 0 };
  const size_t dst_origin[3] = { 0, 0, 0 };
  // The region is the part that both images can hold: a source of 10 rows with offset 8 and a
  // target of 5 rows give 2 rows.
  const size_t region[3] = { std::min (src_req.dims[0], dst_req.dims[0]),
    std::min (src_req.dims[1] - offset, dst_req.dims[1]), 1 };
  cl_event event = NULL;
  cl_int status = clEnqueueCopyImage (static_cast<cl_command_queue> (command_queue), src_image, dst_image,
      src_origin, dst_origin, region, 0, NULL, &event);
  MUTOMO_CHECK_CLERR (status);
  return status == CL_SUCCESS ? event : NULL;
}

void
ufo_print_profiling (void)
{
}
