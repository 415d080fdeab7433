// Frame conversions and tilt decisions.
#include "loftan-frames.h"

#include <cmath>
#include <cstring>

namespace loftan {

// Turns sensor samples into grey RGB triplets and decides when the tilt motor must run and when
// its movement has ended. Both frame converters compare the buffer sizes before the first write.
// No state is kept here: the caller holds the motion flag between readings.
guint8
depth_to_grey (guint16 depth)
{
  return static_cast<guint8> ((static_cast<guint32> (depth) + 4) / 8);
}

bool
depth_frame_to_grey (
    const guint8 *depth, gsize depth_bytes, gsize width, gsize height, guint8 *rgb, gsize rgb_bytes)
{
  gsize pixels = width * height;
  if (pixels > depth_bytes / 2 || pixels > rgb_bytes / 3)
    return false;
  for (gsize i = 0; i < pixels; i++)
    {
      guint16 value;
      // The buffer comes from the allocator, but read it without assuming
      // its alignment.
      std::memcpy (&value, depth + 2 * i, sizeof value);
      guint8 grey = depth_to_grey (value);
      rgb[3 * i] = grey;
      rgb[3 * i + 1] = grey;
      rgb[3 * i + 2] = grey;
    }
  return true;
}

bool
infrared_frame_to_rgb (
    const guint8 *infrared, gsize infrared_bytes, gsize pixels, guint8 *rgb, gsize rgb_bytes)
{
  if (pixels > infrared_bytes || pixels > rgb_bytes / 3)
    return false;
  for (gsize i = 0; i < pixels; i++)
    {
      rgb[3 * i] = infrared[i];
      rgb[3 * i + 1] = infrared[i];
      rgb[3 * i + 2] = infrared[i];
    }
  return true;
}

bool
tilt_needs_motor (double target, double current)
{
  // Truncation goes toward zero, so 1.9 and -1.9 both count as one degree and leave the motor
  // still.
  double k = std::trunc (target - current);
  return std::fabs (k) > 1;
}

TiltProgress
tilt_progress (bool reading_ok, int status, bool *motion_seen)
{
  if (!reading_ok)
    return TiltProgress::failed;
  if (status == tilt_status_moving)
    {
      *motion_seen = true;
      return TiltProgress::waiting;
    }
  // Standing still means done only after movement was seen; clearing the flag readies it for the
  // next request.
  if (*motion_seen)
    {
      *motion_seen = false;
      return TiltProgress::done;
    }
  return TiltProgress::waiting;
}

} // namespace loftan
