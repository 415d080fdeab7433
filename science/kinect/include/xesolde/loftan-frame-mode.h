/* The format of one depth or video frame of a Kinect sensor. */
#ifndef XESOLDE_LOFTAN_FRAME_MODE_H
#define XESOLDE_LOFTAN_FRAME_MODE_H

#include <glib-object.h>
#include <libfreenect.h>

G_BEGIN_DECLS

/* The layout of one stream's frames, as the sensor reports it; a plain
 * record, registered as a boxed type. */
typedef struct _LoftanFrameMode LoftanFrameMode;
struct _LoftanFrameMode {
  gint32 resolution; /* 0 low, 1 medium, 2 high */
  gint32 video_format;
  gint32 depth_format;
  gint64 length; /* bytes of one frame */
  gint64 width;
  gint64 height;
  gint32 bits_per_pixel;
  gint32 padding_bits_per_pixel;
  gint32 frame_rate;
};
#define LOFTAN_TYPE_FRAME_MODE (loftan_frame_mode_get_type ())
GType loftan_frame_mode_get_type (void) G_GNUC_CONST;

/**
 * loftan_frame_mode_copy:
 * @mode: a #LoftanFrameMode
 *
 * A new copy of @mode (free it with loftan_frame_mode_free).
 *
 * Returns: (transfer full): a new copy of @mode
 */
LoftanFrameMode *loftan_frame_mode_copy (const LoftanFrameMode *mode);
/**
 * loftan_frame_mode_free: (skip)
 * @mode: a mode that loftan_frame_mode_copy() gave
 *
 * Frees @mode.
 */
void loftan_frame_mode_free (LoftanFrameMode *mode);

/**
 * loftan_frame_mode_set_from_native:
 * @mode: the #LoftanFrameMode filled in
 * @native: the frame mode the sensor's driver reports
 *
 * Fills @mode from @native; the native format goes into both format
 * fields. The native validity flag is not carried.
 */
void loftan_frame_mode_set_from_native (LoftanFrameMode *mode, const freenect_frame_mode *native);
/**
 * loftan_frame_mode_new_from_native:
 * @native: the frame mode the sensor's driver reports
 *
 * A new frame mode filled from @native.
 *
 * Returns: (transfer full): a new frame mode
 */
LoftanFrameMode *loftan_frame_mode_new_from_native (const freenect_frame_mode *native);

G_END_DECLS

#endif
