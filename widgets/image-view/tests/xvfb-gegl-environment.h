/* The environment of the tests that put the view on screen: a private Xvfb
 * display with GTK on it, and GEGL started with the given modules. */
#ifndef IMAGE_VIEW_XVFB_GEGL_ENVIRONMENT_H
#define IMAGE_VIEW_XVFB_GEGL_ENVIRONMENT_H

#include "image-view-test-support.h"
#include "xvfb-display.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

namespace image_view_testing {

class XvfbEnvironment : public ::testing::Environment {
  test_support::XvfbDisplay display;
  std::vector<std::string> modules;

public:
  bool ready = false;

  explicit XvfbEnvironment (std::vector<std::string> gegl_modules = {}) : modules (std::move (gegl_modules))
  {
  }

  void
  SetUp () override
  {
    std::string why;
    g_setenv ("NO_AT_BRIDGE", "1", TRUE);
    ready = display.start (why) && gtk_init_check (nullptr, nullptr);
    init_gegl (modules);
  }

  void
  TearDown () override
  {
    display.stop ();
  }
};

} // namespace image_view_testing

#endif
