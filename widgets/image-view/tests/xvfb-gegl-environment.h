/* The environment of the tests that put the view on screen: a private Xvfb
 * display with GTK on it, and GEGL started with the given modules. */
#ifndef IMAGE_VIEW_XVFB_GEGL_ENVIRONMENT_H
#define IMAGE_VIEW_XVFB_GEGL_ENVIRONMENT_H

#include "image-view-test-support.h"
#include "xvfb-environment.h"

#include <string>
#include <utility>
#include <vector>

namespace image_view_testing {

class XvfbEnvironment : public test_support::XvfbEnvironment {
  std::vector<std::string> modules;

public:
  explicit XvfbEnvironment (std::vector<std::string> gegl_modules = {}) : modules (std::move (gegl_modules))
  {
  }

  void
  SetUp () override
  {
    g_setenv ("NO_AT_BRIDGE", "1", TRUE);
    test_support::XvfbEnvironment::SetUp ();
    init_gegl (modules);
  }
};

} // namespace image_view_testing

#endif
