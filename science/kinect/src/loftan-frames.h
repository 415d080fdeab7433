// The arithmetic of the frame conversions and of the tilt motor, apart
// from the device so that it can be checked on its own.
#ifndef XESOLDE_LOFTAN_FRAMES_H
#define XESOLDE_LOFTAN_FRAMES_H

#include <glib.h>

namespace loftan {

// The conversion buffer holds the largest frame: 1280 x 1024 at 3 bytes.
inline constexpr gsize rgb_buffer_size = 1280 * 1024 * 3;

// The motor status that means the motor is moving.
inline constexpr int tilt_status_moving = 4;

// One grey level for a depth value: depth / 8 rounded half up, low 8 bits
// kept, so that the largest values (2044 to 2047, no reading) come out
// black.
guint8 depth_to_grey (guint16 depth);

// Writes the @width x @height 16-bit depth values of @depth, @depth_bytes
// long, as grey RGB triplets into @rgb (@rgb_bytes long). False, and
// nothing written, when either buffer is too small: a packed format holds
// fewer than 16 bits per pixel.
bool depth_frame_to_grey (
    const guint8 *depth, gsize depth_bytes, gsize width, gsize height, guint8 *rgb, gsize rgb_bytes);

// Expands @pixels 8-bit infrared values into equal RGB triplets. False,
// and nothing written, when either buffer is too small.
bool infrared_frame_to_rgb (
    const guint8 *infrared, gsize infrared_bytes, gsize pixels, guint8 *rgb, gsize rgb_bytes);

// Whether moving from @current to @target degrees drives the motor: the
// difference truncated to whole degrees must exceed one.
bool tilt_needs_motor (double target, double current);

// What one reading of the motor means for a pending tilt request.
enum class TiltProgress {
  waiting,
  failed,
  done
};
TiltProgress tilt_progress (bool reading_ok, int status, bool *motion_seen);

} // namespace loftan

#endif
