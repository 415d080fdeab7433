// A scripted instrument for the driver tests.  The test program defines
// libgusb's transfer calls (and the open and claim calls) itself, so the
// driver library's calls land here instead of on a real device: each call
// takes the next step of the script, checks that the driver sent exactly
// what the step expects and answers with the step's reply or error.
#ifndef COLOUR_SENSORS_TESTING_FAKE_USB_H
#define COLOUR_SENSORS_TESTING_FAKE_USB_H

#include <gusb.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace fake_usb {

using Bytes = std::vector<guint8>;

enum class Kind {
  control,
  interrupt,
  bulk
};

struct Step {
  Kind kind = Kind::interrupt;
  guint8 endpoint = 0; // interrupt and bulk; bit 7 set for a read
  // Control requests.
  GUsbDeviceDirection direction = G_USB_DEVICE_DIRECTION_HOST_TO_DEVICE;
  GUsbDeviceRequestType request_type = G_USB_DEVICE_REQUEST_TYPE_CLASS;
  GUsbDeviceRecipient recipient = G_USB_DEVICE_RECIPIENT_INTERFACE;
  guint8 request = 0;
  guint16 value = 0;
  guint16 index = 0;
  // Writes: the bytes the driver must send.  Reads: the size of the
  // driver's buffer, and the bytes the device answers with (fewer for a
  // short reply).
  Bytes sent;
  gsize read_length = 0;
  Bytes reply;
  guint timeout = 50000;
  // A failing step answers with this error instead.
  GQuark error_domain = 0;
  gint error_code = 0;
  std::string error_message;
};

// Steps for the three kinds of transfer.
Step control_out (guint8 request, guint16 value, guint16 index, Bytes sent);
Step interrupt_out (guint8 endpoint, Bytes sent);
Step interrupt_in (guint8 endpoint, gsize read_length, Bytes reply);
Step bulk_out (guint8 endpoint, Bytes sent);
Step bulk_in (guint8 endpoint, gsize read_length, Bytes reply);
// The same step failing with libgusb's error.
Step failing (Step step, GUsbDeviceError code, const char *message);

// The script of the running test.  reset() clears it together with the
// open and claim settings below.
void reset ();
void expect (Step step);
void expect (const std::vector<Step> &steps);
// The steps the driver has not taken yet.
std::size_t pending ();
// How many transfers the driver made.
std::size_t transfers ();

// g_usb_device_open and g_usb_device_claim_interface: what they answer
// (an empty message: success) and what they were asked.
struct OpenClaim {
  std::string open_error;
  std::string claim_error;
  int opens = 0;
  int claims = 0;
  gint claimed_interface = -1;
  GUsbDeviceClaimInterfaceFlags claim_flags = G_USB_DEVICE_CLAIM_INTERFACE_NONE;
};
OpenClaim &open_claim ();

// A device object that stands for the instrument; it has no libusb
// device behind it.  Free it with g_object_unref.
GUsbDevice *new_device ();

} // namespace fake_usb

#endif
