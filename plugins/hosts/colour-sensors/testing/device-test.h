// The fixture of the sensor driver tests: a fresh scripted device for each
// test, and a check at its end that the driver made every transfer the
// script expected.
#ifndef COLOUR_SENSORS_TESTING_DEVICE_TEST_H
#define COLOUR_SENSORS_TESTING_DEVICE_TEST_H

#include "fake-usb.h"

#include <gtest/gtest.h>

class FakeDeviceTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    fake_usb::reset ();
    device = fake_usb::new_device ();
  }
  void
  TearDown () override
  {
    EXPECT_EQ (fake_usb::pending (), 0u) << "steps left in the script";
    g_object_unref (device);
  }

  GUsbDevice *device = nullptr;
};

#endif
