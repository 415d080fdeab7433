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
typedef gfloat (*UfoNormFunc) (
    UfoBuffer *arg, UfoResources *resources, gpointer command_queue);

gboolean ufo_geometry_valid (const UfoScanGeometry *geometry);
void ufo_geometry_reset (UfoScanGeometry *geometry);

UfoBuffer *ufo_allocate_volume (
    const UfoScanGeometry *geometry, gpointer context);
UfoBuffer *ufo_allocate_sinogram (
    const UfoScanGeometry *geometry, gpointer context);
UfoBuffer *ufo_allocate_volume0 (
    const UfoScanGeometry *geometry, gpointer context, gpointer command_queue);
UfoBuffer *ufo_allocate_sinogram0 (
    const UfoScanGeometry *geometry, gpointer context, gpointer command_queue);
void ufo_fill_volume (
    UfoBuffer *buffer, gconstpointer data, gpointer command_queue);
void ufo_fill_sinogram (
    UfoBuffer *buffer, gconstpointer data, gpointer command_queue);

gfloat ufo_get_sin_value (const gfloat *table, guint n_angles, guint index);
gfloat ufo_get_cos_value (const gfloat *table, guint n_angles, guint index);

gpointer ufo_copy_sinogram_to_sinogram (
    UfoBuffer *src, UfoBuffer *dst, guint offset, gpointer command_queue);
void ufo_print_profiling (void);

G_END_DECLS

#endif
