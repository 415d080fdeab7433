// The boxed frame-mode record.
#include <xesolde/loftan-frame-mode.h>

// Registers the frame mode as a GLib boxed type and fills it from libfreenect's native mode, with
// a flat copy that g_free alone releases, so the record must not come to own pointers.
G_DEFINE_BOXED_TYPE (LoftanFrameMode, loftan_frame_mode, loftan_frame_mode_copy, loftan_frame_mode_free)

LoftanFrameMode *
loftan_frame_mode_copy (const LoftanFrameMode *mode)
{
  g_return_val_if_fail (mode != nullptr, nullptr);
  return static_cast<LoftanFrameMode *> (g_memdup2 (mode, sizeof *mode));
}

void
loftan_frame_mode_free (LoftanFrameMode *mode)
{
  g_free (mode);
}

void
loftan_frame_mode_set_from_native (LoftanFrameMode *mode, const freenect_frame_mode *native)
{
  g_return_if_fail (mode != nullptr);
  g_return_if_fail (native != nullptr);
  mode->resolution = native->resolution;
  // In libfreenect's mode, dummy shares a union with the video and depth formats, so it reads as
  // whichever one applies; both fields get the same number.
  mode->video_format = native->dummy;
  mode->depth_format = native->dummy;
  mode->length = native->bytes;
  mode->width = native->width;
  mode->height = native->height;
  mode->bits_per_pixel = native->data_bits_per_pixel;
  mode->padding_bits_per_pixel = native->padding_bits_per_pixel;
  mode->frame_rate = native->framerate;
}

LoftanFrameMode *
loftan_frame_mode_new_from_native (const freenect_frame_mode *native)
{
  g_return_val_if_fail (native != nullptr, nullptr);
  LoftanFrameMode *mode = g_new0 (LoftanFrameMode, 1);
  loftan_frame_mode_set_from_native (mode, native);
  return mode;
}
