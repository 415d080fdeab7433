// An offscreen GL context for the renderer's tests: a surfaceless EGL
// display of Mesa with a desktop (compatibility) context, drawing into a
// framebuffer object whose pixels the tests read back.  It needs no X
// server.
#ifndef XECORIX_TESTS_GL_CONTEXT_H
#define XECORIX_TESTS_GL_CONTEXT_H

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <array>
#include <string>

namespace scene3d_test {

class OffscreenGL {
public:
  static constexpr int size = 64;

  // False with the reason in @why when no context can be made.
  bool
  start (std::string &why)
  {
    if (!epoxy_has_egl_extension (EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
      {
        why = "no surfaceless EGL platform";
        return false;
      }
    display = eglGetPlatformDisplayEXT (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize (display, nullptr, nullptr))
      {
        why = "eglInitialize failed";
        return false;
      }
    if (!eglBindAPI (EGL_OPENGL_API))
      {
        why = "no desktop GL API";
        return false;
      }
    const EGLint config_attributes[]
        = { EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE };
    EGLConfig config;
    EGLint n = 0;
    if (!eglChooseConfig (display, config_attributes, &config, 1, &n) || n < 1)
      {
        why = "no GL config";
        return false;
      }
    const EGLint context_attributes[]
        = { EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE };
    context = eglCreateContext (display, config, EGL_NO_CONTEXT, context_attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
      {
        why = "no current GL context";
        return false;
      }
    glGenFramebuffers (1, &framebuffer);
    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers (2, renderbuffers);
    glBindRenderbuffer (GL_RENDERBUFFER, renderbuffers[0]);
    glRenderbufferStorage (GL_RENDERBUFFER, GL_RGBA8, size, size);
    glFramebufferRenderbuffer (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    glBindRenderbuffer (GL_RENDERBUFFER, renderbuffers[1]);
    glRenderbufferStorage (GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    glFramebufferRenderbuffer (
        GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    if (glCheckFramebufferStatus (GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      {
        why = "incomplete framebuffer";
        return false;
      }
    return true;
  }

  void
  stop ()
  {
    if (display == EGL_NO_DISPLAY)
      return;
    eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT)
      eglDestroyContext (display, context);
    eglTerminate (display);
    display = EGL_NO_DISPLAY;
  }

  // RGBA of the pixel at (x, y), y counted from the bottom row.
  static std::array<int, 4>
  pixel (int x, int y)
  {
    unsigned char p[4] = { 0, 0, 0, 0 };
    glPixelStorei (GL_PACK_ALIGNMENT, 1);
    glReadPixels (x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return { p[0], p[1], p[2], p[3] };
  }

private:
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint framebuffer = 0;
  GLuint renderbuffers[2] = { 0, 0 };
};

} // namespace scene3d_test

#endif
