// The scripted instrument behind libgusb's calls; see fake-usb.h.
#include "fake-usb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace fake_usb {

namespace {

// The steps not yet taken, next one first: expect() appends at the back and take() removes from
// the front, so transfers must come in the order the test listed them.
std::deque<Step> script;
// Numbers the transfers from 1 in the failure messages.
std::size_t transfer_count = 0;
OpenClaim open_claim_state;

const char *
kind_name (Kind kind)
{
  switch (kind)
    {
    case Kind::control:
      return "control";
    case Kind::interrupt:
      return "interrupt";
    case Kind::bulk:
      return "bulk";
    }
  return "?";
}

// Two digits and a space for each byte, so the bytes 0x01 0xab become "01 ab ". Writes are
// compared in this form, and a mismatch then shows both sequences in readable text.
std::string
hex (const guint8 *data, gsize length)
{
  std::string out;
  char b[4];
  for (gsize i = 0; i < length; i++)
    {
      g_snprintf (b, sizeof b, "%02x ", data[i]);
      out += b;
    }
  return out;
}

// Takes the next step for a transfer of KIND and checks what the driver
// passed; false (with ERROR set) when the script has none or the step
// fails.
gboolean
take (Kind kind, guint8 endpoint, const GUsbDeviceDirection *direction, guint8 *data, gsize length,
    gsize *actual_length, guint timeout, Step *control, GError **error)
{
  // Counted before the script is looked at, so transfers() includes calls that found no step or
  // were answered with an error.
  transfer_count++;
  if (script.empty ())
    {
      // The unary plus makes the guint8 an int; the stream would print it as a character
      // otherwise. ADD_FAILURE does not return, so the driver still gets an ordinary error to
      // handle.
      ADD_FAILURE () << "unexpected " << kind_name (kind) << " transfer on endpoint 0x" << std::hex
                     << +endpoint << ": " << hex (data, length);
      g_set_error (error, G_USB_DEVICE_ERROR, G_USB_DEVICE_ERROR_IO, "no more steps in the script");
      return FALSE;
    }
  // Copied before the pop, which destroys the element that front() refers to.
  Step step = script.front ();
  script.pop_front ();
  const std::size_t n = transfer_count;

  // EXPECT checks carry on after a mismatch, so a wrong transfer still uses up its step and gets
  // its answer. One side is a std::string so that the text is compared, not the pointers.
  EXPECT_EQ (kind_name (kind), std::string (kind_name (step.kind))) << "transfer " << n;
  EXPECT_EQ (timeout, step.timeout) << "transfer " << n;
  bool in;
  if (kind == Kind::control)
    {
      // The direction and control pointers are set only by the control call; the interrupt and
      // bulk calls pass null, so they may be read only in this branch.
      EXPECT_EQ (*direction, step.direction) << "transfer " << n;
      EXPECT_EQ (control->request_type, step.request_type) << "transfer " << n;
      EXPECT_EQ (control->recipient, step.recipient) << "transfer " << n;
      EXPECT_EQ (control->request, step.request) << "transfer " << n;
      EXPECT_EQ (control->value, step.value) << "transfer " << n;
      EXPECT_EQ (control->index, step.index) << "transfer " << n;
      in = *direction == G_USB_DEVICE_DIRECTION_DEVICE_TO_HOST;
    }
  else
    {
      // Without a direction argument, bit 7 of the endpoint decides: 0x81 is a read, 0x01 a write.
      EXPECT_EQ (endpoint, step.endpoint) << "transfer " << n;
      in = (endpoint & 0x80) != 0;
    }

  // A read has no bytes to compare yet, so only the size of the driver's buffer is checked.
  if (!in)
    EXPECT_EQ (hex (data, length), hex (step.sent.data (), step.sent.size ())) << "bytes of transfer " << n;
  else
    EXPECT_EQ (length, step.read_length) << "buffer of transfer " << n;

  // Domain 0 marks a step that succeeds. The checks above have already run, so a failing write
  // still has its bytes compared; the buffer and actual_length stay untouched.
  if (step.error_domain != 0)
    {
      g_set_error_literal (error, step.error_domain, step.error_code, step.error_message.c_str ());
      return FALSE;
    }
  if (in)
    {
      // A reply that is too long fails the test and is cut to the buffer. A shorter one, say 4
      // bytes for a buffer of 8, reports 4.
      EXPECT_LE (step.reply.size (), length) << "reply of transfer " << n << " does not fit";
      const gsize copied = std::min (step.reply.size (), length);
      if (copied > 0)
        memcpy (data, step.reply.data (), copied);
      if (actual_length != nullptr)
        *actual_length = copied;
    }
  else if (actual_length != nullptr)
    *actual_length = length;
  return TRUE;
}

// A GUsbDevice subclass that skips the parent's construction, which
// insists on a libusb device.
struct FakeDevice {
  // Must stay the first member, so that a pointer to the object is also a valid GUsbDevice
  // pointer.
  GUsbDevice parent;
};

struct FakeDeviceClass {
  GUsbDeviceClass parent_class;
};

GType fake_device_get_type (void);

G_DEFINE_TYPE (FakeDevice, fake_device, G_USB_TYPE_DEVICE)

void
fake_device_constructed (GObject *)
{
}

void
fake_device_class_init (FakeDeviceClass *klass)
{
  // The empty override does not chain up, and that is what keeps the parent's code from running;
  // adding the customary chain-up would bring its demand for a libusb device back.
  G_OBJECT_CLASS (klass)->constructed = fake_device_constructed;
}

void
fake_device_init (FakeDevice *)
{
}

} // namespace

Step
control_out (guint8 request, guint16 value, guint16 index, Bytes sent)
{
  // Direction, request type and recipient keep Step's defaults: a class request to the interface,
  // from host to device.
  Step s;
  s.kind = Kind::control;
  s.request = request;
  s.value = value;
  s.index = index;
  s.sent = std::move (sent);
  return s;
}

Step
interrupt_out (guint8 endpoint, Bytes sent)
{
  Step s;
  s.kind = Kind::interrupt;
  s.endpoint = endpoint;
  s.sent = std::move (sent);
  return s;
}

Step
interrupt_in (guint8 endpoint, gsize read_length, Bytes reply)
{
  // The endpoint is stored as given, so the caller must include bit 7 itself.
  Step s;
  s.kind = Kind::interrupt;
  s.endpoint = endpoint;
  s.read_length = read_length;
  s.reply = std::move (reply);
  return s;
}

Step
bulk_out (guint8 endpoint, Bytes sent)
{
  Step s = interrupt_out (endpoint, std::move (sent));
  s.kind = Kind::bulk;
  return s;
}

Step
bulk_in (guint8 endpoint, gsize read_length, Bytes reply)
{
  Step s = interrupt_in (endpoint, read_length, std::move (reply));
  s.kind = Kind::bulk;
  return s;
}

Step
failing (Step step, GUsbDeviceError code, const char *message)
{
  // A non-zero domain is what makes take() fail the step; any reply it holds is then ignored.
  step.error_domain = G_USB_DEVICE_ERROR;
  step.error_code = code;
  step.error_message = message;
  return step;
}

void
reset ()
{
  script.clear ();
  transfer_count = 0;
  open_claim_state = OpenClaim ();
}

void
expect (Step step)
{
  script.push_back (std::move (step));
}

void
expect (const std::vector<Step> &steps)
{
  for (const Step &s : steps)
    script.push_back (s);
}

std::size_t
pending ()
{
  return script.size ();
}

std::size_t
transfers ()
{
  return transfer_count;
}

OpenClaim &
open_claim ()
{
  // A reference to the live state: a test sets the error texts before the driver runs and reads
  // the counts afterwards.
  return open_claim_state;
}

GUsbDevice *
new_device ()
{
  return G_USB_DEVICE (g_object_new (fake_device_get_type (), NULL));
}

} // namespace fake_usb

// libgusb's calls, as the driver libraries make them.

gboolean
g_usb_device_control_transfer (GUsbDevice *device, GUsbDeviceDirection direction,
    GUsbDeviceRequestType request_type, GUsbDeviceRecipient recipient, guint8 request, guint16 value,
    guint16 idx, guint8 *data, gsize length, gsize *actual_length, guint timeout, GCancellable *,
    GError **error)
{
  EXPECT_TRUE (G_USB_IS_DEVICE (device));
  // Carries just the five request fields to take(), which reads nothing else from it.
  fake_usb::Step got;
  got.request_type = request_type;
  got.recipient = recipient;
  got.request = request;
  got.value = value;
  got.index = idx;
  return fake_usb::take (
      fake_usb::Kind::control, 0, &direction, data, length, actual_length, timeout, &got, error);
}

gboolean
g_usb_device_interrupt_transfer (GUsbDevice *device, guint8 endpoint, guint8 *data, gsize length,
    gsize *actual_length, guint timeout, GCancellable *, GError **error)
{
  EXPECT_TRUE (G_USB_IS_DEVICE (device));
  return fake_usb::take (
      fake_usb::Kind::interrupt, endpoint, nullptr, data, length, actual_length, timeout, nullptr, error);
}

gboolean
g_usb_device_bulk_transfer (GUsbDevice *device, guint8 endpoint, guint8 *data, gsize length,
    gsize *actual_length, guint timeout, GCancellable *, GError **error)
{
  EXPECT_TRUE (G_USB_IS_DEVICE (device));
  return fake_usb::take (
      fake_usb::Kind::bulk, endpoint, nullptr, data, length, actual_length, timeout, nullptr, error);
}

gboolean
g_usb_device_open (GUsbDevice *device, GError **error)
{
  EXPECT_TRUE (G_USB_IS_DEVICE (device));
  fake_usb::OpenClaim &s = fake_usb::open_claim ();
  // Counted before the answer is chosen, so refused opens count too.
  s.opens++;
  if (!s.open_error.empty ())
    {
      g_set_error_literal (error, G_USB_DEVICE_ERROR, G_USB_DEVICE_ERROR_NO_DEVICE, s.open_error.c_str ());
      return FALSE;
    }
  return TRUE;
}

gboolean
g_usb_device_claim_interface (
    GUsbDevice *device, gint interface, GUsbDeviceClaimInterfaceFlags flags, GError **error)
{
  EXPECT_TRUE (G_USB_IS_DEVICE (device));
  fake_usb::OpenClaim &s = fake_usb::open_claim ();
  // The request is recorded even when the claim is then refused.
  s.claims++;
  s.claimed_interface = interface;
  s.claim_flags = flags;
  if (!s.claim_error.empty ())
    {
      g_set_error_literal (error, G_USB_DEVICE_ERROR, G_USB_DEVICE_ERROR_IO, s.claim_error.c_str ());
      return FALSE;
    }
  return TRUE;
}
