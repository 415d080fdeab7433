/* Scan geometry, volume and sinogram buffers, the sine/cosine table and
 * sinogram row copies of the reconstruction library. */
#ifndef MUTOMO_UTILS_H
#define MUTOMO_UTILS_H

#include <ufo/ufo.h>

G_BEGIN_DECLS

/* The scan geometry; handed to the device kernels by value in exactly this
 * layout (20 bytes). */
typedef struct _UfoScanGeometry UfoScanGeometry;
struct _UfoScanGeometry {
  guint32 volume_width;
  guint32 volume_height;
  guint32 n_angles;
  guint32 n_detectors;
  gfloat scale;
};

/* The norm a regulariser measures a buffer with, of the form of
 * ufo_op_l1_norm. */
typedef gfloat (*UfoNormFunc) (UfoBuffer *arg, UfoResources *resources, gpointer command_queue);

/**
 * ufo_geometry_valid:
 * @geometry: the geometry to check
 *
 * TRUE for a usable geometry: volume at least 2 by 2, at least one angle
 * and one detector, a positive scale.  reset zeroes it with scale 1.
 */
gboolean ufo_geometry_valid (const UfoScanGeometry *geometry);
/**
 * ufo_geometry_reset:
 * @geometry: the geometry to reset
 */
void ufo_geometry_reset (UfoScanGeometry *geometry);

/**
 * ufo_allocate_volume:
 * @geometry: the scan geometry that gives the size
 * @context: the OpenCL context (a cl_context) of the buffer
 *
 * New buffers (g_object_unref) in OpenCL @context of the volume's size
 * (width by height) or the sinogram's (detectors by angles); the 0 forms
 * also fill them with zeros through @command_queue.  fill copies a whole
 * buffer's worth of floats from @data into @buffer (host side).  A NULL
 * argument logs a critical warning and gives NULL or nothing.
 *
 * Returns: (transfer full): a new buffer
 */
UfoBuffer *ufo_allocate_volume (const UfoScanGeometry *geometry, gpointer context);
/**
 * ufo_allocate_sinogram:
 * @geometry: the scan geometry that gives the size
 * @context: the OpenCL context (a cl_context) of the buffer
 *
 * Returns: (transfer full): a new buffer
 */
UfoBuffer *ufo_allocate_sinogram (const UfoScanGeometry *geometry, gpointer context);
/**
 * ufo_allocate_volume0:
 * @geometry: the scan geometry that gives the size
 * @context: the OpenCL context (a cl_context) of the buffer
 * @command_queue: the OpenCL command queue (a cl_command_queue) the zeros are written through
 *
 * Returns: (transfer full): a new buffer
 */
UfoBuffer *ufo_allocate_volume0 (const UfoScanGeometry *geometry, gpointer context, gpointer command_queue);
/**
 * ufo_allocate_sinogram0:
 * @geometry: the scan geometry that gives the size
 * @context: the OpenCL context (a cl_context) of the buffer
 * @command_queue: the OpenCL command queue (a cl_command_queue) the zeros are written through
 *
 * Returns: (transfer full): a new buffer
 */
UfoBuffer *ufo_allocate_sinogram0 (const UfoScanGeometry *geometry, gpointer context, gpointer command_queue);
/**
 * ufo_fill_volume:
 * @buffer: the buffer to fill
 * @data: the floats to copy, as many as @buffer holds
 * @command_queue: (nullable): the command queue to map the buffer with, or NULL
 */
void ufo_fill_volume (UfoBuffer *buffer, gconstpointer data, gpointer command_queue);
/**
 * ufo_fill_sinogram:
 * @buffer: the buffer to fill
 * @data: the floats to copy, as many as @buffer holds
 * @command_queue: (nullable): the command queue to map the buffer with, or NULL
 */
void ufo_fill_sinogram (UfoBuffer *buffer, gconstpointer data, gpointer command_queue);

/**
 * ufo_get_sin_value: (skip)
 * @table: the table of @n_angles sines followed by @n_angles cosines
 * @n_angles: the number of angles of @table
 * @index: the angle's index, below @n_angles
 *
 * The sine or cosine of angle @index in a table of @n_angles sines followed
 * by as many cosines; a NULL table or an index out of range is refused (a
 * critical and 0).  C only: the data cannot say that the table holds
 * twice @n_angles values.
 */
gfloat ufo_get_sin_value (const gfloat *table, guint n_angles, guint index);
/**
 * ufo_get_cos_value: (skip)
 * @table: the table of @n_angles sines followed by @n_angles cosines
 * @n_angles: the number of angles of @table
 * @index: the angle's index, below @n_angles
 */
gfloat ufo_get_cos_value (const gfloat *table, guint n_angles, guint index);

/**
 * ufo_copy_sinogram_to_sinogram:
 * @src: the sinogram copied from
 * @dst: the sinogram copied into, from its first row
 * @offset: the first row of @src copied
 * @command_queue: the OpenCL command queue (a cl_command_queue) the copy is queued on
 *
 * Queues a copy of the rows of @src from row @offset on into @dst (as many
 * as both hold) and returns its OpenCL event (the caller releases it), or
 * NULL when it could not be queued (logged).  print_profiling prints
 * nothing: there is no profiling.
 *
 * Returns: (transfer full) (nullable): the event of the copy
 */
gpointer ufo_copy_sinogram_to_sinogram (UfoBuffer *src, UfoBuffer *dst, guint offset, gpointer command_queue);
void ufo_print_profiling (void);

G_END_DECLS

#endif
