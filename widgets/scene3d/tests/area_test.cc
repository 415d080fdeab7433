// The GL area under a private Xvfb display: its renderer, the context it
// shares with other areas of the same scene, its viewport, and a frame it
// draws with the context GTK gives it.
#include <xecorix/lorisk.h>

#include "lorisk-inspect.h"

#include "log-capture.h"
#include "test-support.h"
#include "xvfb-environment.h"
#include "main-loop.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Drives area widgets inside a real GTK window and checks what realizing, resizing, rendering and
// property changes do to them. The environment is registered while statics are initialized, so it
// is in place before the tests run. The fixture builds an unshown window, a box, one scene and one
// camera. A test packs areas into the box, then shows the window so that they are realized and
// have a GL context. Two tests emit "resize" or "render" by hand and read the result back from GL,
// which needs the area's context to be current first.
test_support::XvfbEnvironment *environment = static_cast<test_support::XvfbEnvironment *> (
    ::testing::AddGlobalTestEnvironment (new test_support::XvfbEnvironment));

class Area : public ::testing::Test {
protected:
  GtkWidget *window = nullptr;
  GtkWidget *box = nullptr;
  LoriskScene *scene = nullptr;
  LoriskCamera *camera = nullptr;

  void
  SetUp () override
  {
    // A fatal failure here skips the test body, but TearDown still runs, with the pointers below
    // still null; hence its null checks.
    ASSERT_TRUE (environment->ready) << environment->why;
    window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size (GTK_WINDOW (window), 64, 64);
    box = gtk_box_new (GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_container_add (GTK_CONTAINER (window), box);
    // Sinking leaves the fixture with its own reference, so the scene can still be queried once
    // the areas are gone.
    scene = LORISK_SCENE (g_object_ref_sink (lorisk_scene_new ()));
    camera = LORISK_CAMERA (g_object_ref_sink (lorisk_perspective_camera_new (50, 1, 0.1f, 100)));
    lorisk_object_set_position (LORISK_OBJECT (camera), ptr (graphene_point3d_t{ 0, 0, 5 }));
  }

  void
  TearDown () override
  {
    // The window goes first: its areas are unrealized and give up their use of the scene's context
    // while the scene still exists.
    if (window != nullptr)
      gtk_widget_destroy (window);
    test_support::drain ();
    if (scene != nullptr)
      {
        lorisk_object_destroy (LORISK_OBJECT (scene));
        g_object_unref (scene);
      }
    g_clear_object (&camera);
  }

  GtkWidget *
  add_area (LoriskCamera *with_camera)
  {
    // The box takes over the new widget's floating reference, so callers borrow the returned
    // pointer and must not unref it.
    GtkWidget *area = lorisk_area_new (scene, with_camera);
    gtk_box_pack_start (GTK_BOX (box), area, TRUE, TRUE, 0);
    return area;
  }

  void
  show ()
  {
    // Areas have to be packed before this call, since show_all reaches only the children present
    // now.
    gtk_widget_show_all (window);
    test_support::run_until ([this] { return gtk_widget_get_mapped (window); });
    test_support::drain ();
  }
};

TEST_F (Area, RealizingMakesARendererAndPairsTheSceneWithTheContext)
{
  GtkWidget *area = add_area (camera);
  EXPECT_TRUE (gtk_gl_area_get_has_depth_buffer (GTK_GL_AREA (area)));
  EXPECT_EQ (lorisk_area_get_renderer (LORISK_AREA (area)), nullptr);
  show ();
  ASSERT_EQ (gtk_gl_area_get_error (GTK_GL_AREA (area)), nullptr);
  EXPECT_NE (lorisk_area_get_renderer (LORISK_AREA (area)), nullptr);
  GdkGLContext *context = gtk_gl_area_get_context (GTK_GL_AREA (area));
  ASSERT_NE (context, nullptr);
  EXPECT_EQ (lorisk_scene_get_context (scene), context);
  EXPECT_EQ (lorisk_scene_get_context_use_count (scene), 1);

  gtk_widget_unrealize (area);
  EXPECT_EQ (lorisk_area_get_renderer (LORISK_AREA (area)), nullptr);
  EXPECT_EQ (lorisk_scene_get_context (scene), nullptr);
  EXPECT_EQ (lorisk_scene_get_context_use_count (scene), 0);
}

TEST_F (Area, TwoAreasOfOneSceneShareTheFirstAreasContext)
{
  GtkWidget *first = add_area (camera);
  GtkWidget *second = add_area (camera);
  show ();
  GdkGLContext *context = gtk_gl_area_get_context (GTK_GL_AREA (first));
  ASSERT_NE (context, nullptr);
  EXPECT_EQ (gtk_gl_area_get_context (GTK_GL_AREA (second)), context);
  // The count goes by realized areas, not by contexts: two areas on one context give 2.
  EXPECT_EQ (lorisk_scene_get_context_use_count (scene), 2);

  // Another context offered to the paired scene is refused.
  GError *error = nullptr;
  // A real second context for the same window, so the refusal below is due to its being different.
  // The error message is read only if creation failed, when error is set.
  GdkGLContext *other = gdk_window_create_gl_context (gtk_widget_get_window (window), &error);
  ASSERT_NE (other, nullptr) << error->message;
  {
    LogCapture log (nullptr);
    lorisk_scene_set_context (scene, other);
    EXPECT_TRUE (log.has ("Can't use a LoriskScene with several contexts"));
  }
  EXPECT_EQ (lorisk_scene_get_context (scene), context);
  EXPECT_EQ (lorisk_scene_get_context_use_count (scene), 2);
  g_object_unref (other);

  gtk_widget_destroy (window);
  // Keeps TearDown from destroying the window a second time.
  window = nullptr;
  EXPECT_EQ (lorisk_scene_get_context (scene), nullptr);
}

TEST_F (Area, ResizingSetsTheRendererSizeAndViewport)
{
  GtkWidget *area = add_area (camera);
  show ();
  LoriskRenderer *renderer = lorisk_area_get_renderer (LORISK_AREA (area));
  ASSERT_NE (renderer, nullptr);
  gtk_gl_area_make_current (GTK_GL_AREA (area));
  // 640 by 480 differs from the 64 by 64 window, so the sizes read below can't be left over from
  // the first layout.
  g_signal_emit_by_name (area, "resize", 640, 480);
  gint width = 0, height = 0;
  lorisk_renderer_get_size (renderer, &width, &height);
  EXPECT_EQ (width, 640);
  EXPECT_EQ (height, 480);
  // The origin starts at -1 so that reading 0 proves it was written.
  float x = -1, y = -1, w = 0, h = 0;
  lorisk_renderer_get_viewport (renderer, &x, &y, &w, &h);
  EXPECT_EQ (x, 0);
  EXPECT_EQ (y, 0);
  EXPECT_EQ (w, 640);
  EXPECT_EQ (h, 480);
  GLint viewport[4];
  glGetIntegerv (GL_VIEWPORT, viewport);
  // GL_VIEWPORT yields x, y, width, height; entries 2 and 3 are the size.
  EXPECT_EQ (viewport[2], 640);
  EXPECT_EQ (viewport[3], 480);
}

TEST_F (Area, ADrawnFrameShowsTheSceneAndWithoutACameraNothingIsDrawn)
{
  LoriskMaterial *red = lorisk_basic_material_new ();
  lorisk_basic_material_set_color (LORISK_BASIC_MATERIAL (red), ptr (GdkRGBA{ 1, 0, 0, 1 }));
  LoriskGeometry *geometry = lorisk_geometry_new_box (1, 1, 1, 1, 1, 1);
  lorisk_object_add_child (LORISK_OBJECT (scene), LORISK_OBJECT (lorisk_mesh_new (geometry, red)));
  // The mesh keeps both alive from here on, as the frame drawn later shows.
  g_object_unref (geometry);
  g_object_unref (red);
  GtkWidget *area = add_area (nullptr);
  show ();
  GtkGLArea *gl_area = GTK_GL_AREA (area);
  ASSERT_NE (gtk_gl_area_get_context (gl_area), nullptr);
  gtk_gl_area_make_current (gl_area);
  // Binds the area's own framebuffer, so that the clear, the drawing and the pixel reads all
  // address the same buffer.
  gtk_gl_area_attach_buffers (gl_area);
  // Allocations are in logical pixels and GL works in device pixels, hence the scale factor.
  int width = gtk_widget_get_allocated_width (area) * gtk_widget_get_scale_factor (area);
  int height = gtk_widget_get_allocated_height (area) * gtk_widget_get_scale_factor (area);
  ASSERT_GT (width, 8);
  ASSERT_GT (height, 8);
  g_signal_emit_by_name (area, "resize", width, height);
  // Green marks an untouched buffer: if the first render cleared or drew, the centre pixel would
  // lose it.
  glClearColor (0, 1, 0, 1);
  glClear (GL_COLOR_BUFFER_BIT);

  gboolean handled = FALSE;
  g_signal_emit_by_name (area, "render", gtk_gl_area_get_context (gl_area), &handled);
  EXPECT_TRUE (handled);
  unsigned char pixel[4];
  glReadPixels (width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // Nothing drawn, not even cleared.
  EXPECT_EQ (pixel[1], 255);

  lorisk_area_set_camera (LORISK_AREA (area), camera);
  EXPECT_EQ (lorisk_area_get_camera (LORISK_AREA (area)), camera);
  // Reset, or the TRUE from the first emission would hide an unhandled second one.
  handled = FALSE;
  {
    LogCapture log (nullptr);
    g_signal_emit_by_name (area, "render", gtk_gl_area_get_context (gl_area), &handled);
    EXPECT_TRUE (log.lines.empty ()) << log.lines.front ();
  }
  EXPECT_TRUE (handled);
  glReadPixels (width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ (pixel[0], 255);
  EXPECT_EQ (pixel[1], 0);
  EXPECT_EQ (pixel[2], 0);
  // The cube's front face is 4.5 from the camera, where a 50 degree view reaches about 2.1 either
  // side of the axis. The face reaches only 0.5, so it covers the centre but not this corner.
  glReadPixels (0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ (pixel[0], 0);
}

void
on_notify (GObject *, GParamSpec *pspec, gpointer data)
{
  static_cast<std::vector<std::string> *> (data)->push_back (pspec->name);
}

TEST_F (Area, PropertiesNotifyOnChangeAndTheRendererCannotBeWritten)
{
  GtkWidget *area = lorisk_area_new (nullptr, nullptr);
  // This area is never packed, so the test owns it and unrefs it at the end.
  g_object_ref_sink (area);
  std::vector<std::string> notified;
  g_signal_connect (area, "notify", G_CALLBACK (on_notify), &notified);
  lorisk_area_set_scene (LORISK_AREA (area), scene);
  // Setting the same scene again must not notify: the expected list holds "scene" once.
  lorisk_area_set_scene (LORISK_AREA (area), scene);
  lorisk_area_set_camera (LORISK_AREA (area), camera);
  EXPECT_EQ (notified, (std::vector<std::string>{ "scene", "camera" }));
  LoriskScene *read = nullptr;
  g_object_get (area, "scene", &read, nullptr);
  EXPECT_EQ (read, scene);
  // g_object_get returned a new reference, which is dropped here.
  g_object_unref (read);
  {
    LogCapture log (nullptr);
    // The first nullptr is the value, the second ends the argument list.
    g_object_set (area, "renderer", nullptr, nullptr);
    EXPECT_TRUE (log.has ("invalid property id"));
  }
  g_object_unref (area);
}

} // namespace
