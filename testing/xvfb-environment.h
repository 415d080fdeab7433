// A private X display with GTK initialised on it for a whole test program:
// started before the first test and stopped after the last.  A test
// program registers it with ::testing::AddGlobalTestEnvironment and checks
// READY (WHY says what went wrong).
#ifndef TESTING_XVFB_ENVIRONMENT_H
#define TESTING_XVFB_ENVIRONMENT_H

#include "xvfb-display.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

namespace test_support {

class XvfbEnvironment : public ::testing::Environment {
  XvfbDisplay display;

public:
  bool ready = false;
  std::string why;

  void
  SetUp () override
  {
    ready = display.start (why) && gtk_init_check (nullptr, nullptr);
    if (!ready && why.empty ())
      why = "GTK found no display";
  }

  void
  TearDown () override
  {
    display.stop ();
  }
};

} // namespace test_support

#endif
