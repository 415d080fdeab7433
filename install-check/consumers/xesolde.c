/* The Kinect wrapper describes the library's depth mode and, with no
 * sensor attached, fails to open one. */
#include <xesolde/loftan-device.h>

int
main (void)
{
  freenect_frame_mode native = freenect_find_depth_mode (FREENECT_RESOLUTION_MEDIUM, FREENECT_DEPTH_11BIT);
  LoftanFrameMode *mode = loftan_frame_mode_new_from_native (&native);
  int ok = mode->width == 640 && mode->height == 480;
  LoftanFrameMode *copy = g_boxed_copy (LOFTAN_TYPE_FRAME_MODE, mode);
  ok = ok && copy->length == mode->length;
  g_boxed_free (LOFTAN_TYPE_FRAME_MODE, copy);
  loftan_frame_mode_free (mode);

  GError *error = NULL;
  gpointer device = g_initable_new (LOFTAN_TYPE_DEVICE, NULL, &error, "index", 0, NULL);
  ok = ok && device == NULL && g_error_matches (error, G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT);
  g_clear_error (&error);
  return ok ? 0 : 1;
}
