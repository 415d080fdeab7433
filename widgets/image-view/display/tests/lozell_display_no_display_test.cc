/* The display operation in a host without a display: no window, a warning,
 * and a graph that stays wired and usable. */
#include "image-view-test-support.h"
#include "log-capture.h"

#include <gtest/gtest.h>

using namespace image_view_testing;

namespace {

TEST (ImageViewDisplayWithoutDisplay, WarnsAndKeepsTheGraphWorking)
{
  g_unsetenv ("DISPLAY");
  g_unsetenv ("WAYLAND_DISPLAY");
  g_setenv ("GDK_BACKEND", "x11", TRUE);
  init_gegl ({ LOBREVAN_MODULE_DIR "/lobrevan.so" });

  LogCapture ours (nullptr);
  LogCapture gegl ("GEGL");
  GeglNode *graph = gegl_node_new ();
  GeglBuffer *buffer = solid_buffer ({ 0, 0, 8, 8 }, { 1, 0, 0, 1 });
  GeglNode *source
      = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", buffer, nullptr);
  g_object_unref (buffer);
  GeglNode *display = gegl_node_new_child (graph, "operation", "lozell3:display", nullptr);
  gegl_node_link (source, display);
  gegl_node_process (display);
  EXPECT_TRUE (ours.has ("cannot open a display")) << ours.lines.size ();
  EXPECT_TRUE (gegl.lines.empty ()) << gegl.lines.front ();
  EXPECT_EQ (gegl_node_get_producer (display, "input", nullptr), source);
  g_object_unref (graph);
}

} // namespace
