// Sharing with OpenGL through Cogl under a private Xvfb display: a Cogl
// texture's OpenGL name reaches the image constructor, and the CPU device,
// which offers no sharing, refuses it with a clear error, as it refuses a
// context for the display's OpenGL context.
#include "lomurr-test.h"

#include <cogl/cogl-glx.h>
#include <cogl/cogl-xlib.h>

#include "xvfb-display.h"

namespace {

// A private X display for the whole program and a Cogl context on it;
// stops both at the end.
class CoglEnvironment : public ::testing::Environment {
  test_support::XvfbDisplay display;

public:
  CoglContext *context = nullptr;
  std::string failure = "not started";

  void
  SetUp () override
  {
    if (!display.start (failure))
      return;
    GError *error = nullptr;
    context = cogl_context_new (nullptr, &error);
    if (context == nullptr)
      failure = error->message;
    g_clear_error (&error);
  }

  void
  TearDown () override
  {
    if (context != nullptr)
      cogl_object_unref (context);
    display.stop ();
  }
};

CoglEnvironment *cogl
    = static_cast<CoglEnvironment *> (::testing::AddGlobalTestEnvironment (new CoglEnvironment));

class GlTest : public CpuTest {
protected:
  void
  SetUp () override
  {
    ASSERT_NE (cogl->context, nullptr) << cogl->failure;
    CpuTest::SetUp ();
  }
};

TEST_F (GlTest, CoglTextureIsRefusedByTheCpuDevice)
{
  ASSERT_FALSE (lomurr_device_has_extension (device, "cl_khr_gl_sharing"));
  CoglTexture2D *texture = cogl_texture_2d_new_with_size (cogl->context, 64, 32);
  GError *error = nullptr;
  ASSERT_TRUE (cogl_texture_allocate (texture, &error)) << (error ? error->message : "");
  guint name = 0;
  ASSERT_TRUE (cogl_texture_get_gl_texture (texture, &name, nullptr));
  ASSERT_NE (name, 0u);

  lomurr_error_free ();
  EXPECT_EQ (lomurr_image_new_from_cogl_texture (context, CL_MEM_READ_WRITE, texture), nullptr);
  EXPECT_EQ (last_error (), "-59: Invalid operation");
  cogl_object_unref (texture);
}

TEST_F (GlTest, ContextForTheDisplaysGlContext)
{
  void *glx = (void *) cogl_glx_context_get_glx_context (cogl->context);
  void *display
      = cogl_xlib_renderer_get_display (cogl_display_get_renderer (cogl_context_get_display (cogl->context)));
  ASSERT_NE (glx, nullptr);
  ASSERT_NE (display, nullptr);

  // The CPU device cannot share with it.
  GError *error = nullptr;
  GObject *shared = G_OBJECT (g_initable_new (LOMURR_TYPE_CONTEXT, nullptr, &error, "device-type",
      (guint) CL_DEVICE_TYPE_CPU, "gl-context", glx, "gl-display", display, NULL));
  EXPECT_EQ (shared, nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, LOMURR_ERROR, CL_INVALID_OPERATION));
  g_error_free (error);

  // A GPU context for it needs a GPU device, which the runtime may not have.
  cl_platform_id platform;
  clGetPlatformIDs (1, &platform, nullptr);
  cl_uint count = 0;
  cl_int gpus = clGetDeviceIDs (platform, CL_DEVICE_TYPE_GPU, 0, nullptr, &count);
  LomurrContext *gpu = lomurr_context_gpu_new_sync (glx, display);
  if (gpus != CL_SUCCESS)
    {
      EXPECT_EQ (gpu, nullptr);
      GError *last = lomurr_error_get_last ();
      ASSERT_NE (last, nullptr);
      EXPECT_TRUE (g_error_matches (last, LOMURR_ERROR, gpus));
      g_error_free (last);
    }
  g_clear_object (&gpu);
}

} // namespace
