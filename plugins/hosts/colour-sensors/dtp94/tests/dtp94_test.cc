// The DTP94 driver against a scripted instrument: the exact command texts,
// the return-code parsing, the busy retries and the decoding of readings
// and serial numbers.
#include <mucolo/dtp94-device.h>

#include "device-test.h"
#include "log-capture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fake_usb::Bytes;
using fake_usb::Step;

// The range copy takes exactly as many characters as the string holds, so no terminating NUL is
// added and a NUL inside the text would be kept.
Bytes
bytes (const std::string &s)
{
  return Bytes (s.begin (), s.end ());
}

// One command sent and its answer.
std::vector<Step>
exchange (const std::string &command, const std::string &answer)
{
  // The order is the protocol: the command goes out on endpoint 0x02 before the answer comes in on
  // 0x81, whose top bit marks the IN direction in USB. The 128 stays the same however short the
  // answer is.
  return { fake_usb::interrupt_out (0x02, bytes (command)),
    fake_usb::interrupt_in (0x81, 128, bytes (answer)) };
}

// The fixture only gives these tests their own suite name; the device comes from the base. A test
// that reaches the USB layer scripts its transfers first and calls the driver afterwards, so that
// the answers are waiting when the driver asks.
class Dtp94 : public FakeDeviceTest {};

TEST_F (Dtp94, ReturnCodeNames)
{
  // The null entries matter as much as the names: they pin the gaps, such as 0x03 between 0x02 and
  // 0x04, for which the lookup must return NULL and not a neighbour's name.
  const std::pair<guint8, const char *> names[] = {
    { 0x00, "ok" },
    { 0x01, "bad-command" },
    { 0x02, "prm-range" },
    { 0x03, nullptr },
    { 0x04, "memory-overflow" },
    { 0x05, "invalid-baud-rate" },
    { 0x06, nullptr },
    { 0x07, "timeout" },
    { 0x08, "syntax-error" },
    { 0x0b, "no-data-available" },
    { 0x0c, "missing-parameter" },
    { 0x0d, "calibration-denied" },
    { 0x16, "needs-offset-cal" },
    { 0x17, "needs-ratio-cal" },
    { 0x18, "needs-luminance-cal" },
    { 0x19, "needs-white-point-cal" },
    { 0x20, "invalid-reading" },
    { 0x25, "bad-comp-table" },
    { 0x28, "too-much-light" },
    { 0x29, "not-enough-light" },
    { 0x2a, "needs-black-point-cal" },
    { 0x40, "bad-serial-number" },
    { 0x50, "no-modulation" },
    { 0x70, "eeprom-failure" },
    { 0x71, "flash-write-failure" },
    { 0x7f, "inst-internal-error" },
    { 0x80, nullptr },
    { 0xff, nullptr },
  };
  // EXPECT_STREQ takes NULL as equal only to NULL, so it covers the gaps too. The unary plus
  // promotes the guint8 to int; a failure then prints a number, not a raw character.
  for (auto [code, name] : names)
    EXPECT_STREQ (dtp94_rc_to_string (code), name) << +code;
}

TEST_F (Dtp94, ReturnCodeParsing)
{
  struct Case {
    std::string reply;
    guint8 rc;
  };
  // Bytes after the closing bracket are ignored, as in "<1a>\r", and both cases of hex digit
  // count. A malformed reply gives 0xff, the same value as a genuine "<FF>". The literal with the
  // NUL is split because "\0" followed directly by "0" would be read as one octal escape; the
  // length 4 keeps the NUL from ending it.
  const Case cases[] = {
    { "<00>", 0x00 },
    { "<08>", 0x08 },
    { "<1a>\r", 0x1a },
    { "<7F>", 0x7f },
    { "<FF>", 0xff },
    { "<00", 0xff },   // three bytes only
    { "00>x", 0xff },  // no '<'
    { "<000>", 0xff }, // no '>' at byte 3
    { std::string ("<\0"
                   "0>",
          4),
        0xff },       // a NUL digit
    { "<zz>", 0xff }, // not a number
    { "", 0xff },
  };
  for (const Case &c : cases)
    EXPECT_EQ (dtp94_rc_parse ((const guint8 *) c.reply.data (), c.reply.size ()), c.rc) << c.reply;
}

TEST_F (Dtp94, CommandRetriesAndErrors)
{
  struct Case {
    const char *what;
    std::vector<std::string> answers;
    int code; // -1: success
    const char *message;
  };
  // The name table calls 0x01 "bad-command", yet dtp94_device_send_cmd () treats it as a reason to
  // send the command again.
  const std::string busy = "<01>";
  // Five busy answers followed by "<00>" still succeed, so a command is sent at most six times;
  // the sixth busy answer gives code 1. Other bad answers fail at once with code 0. The brackets
  // at the end of the message stay empty when the code has no name, as for "<33>", or cannot be
  // parsed, as for "<0".
  const Case cases[] = {
    { "ok at once", { "<00>" }, -1, nullptr },
    { "five busy answers, then ok", { busy, busy, busy, busy, busy, "<00>" }, -1, nullptr },
    { "six busy answers", { busy, busy, busy, busy, busy, busy }, 1, "device busy" },
    { "syntax error at once", { "<08>" }, 0, "unexpected response from device: <08> [syntax-error]" },
    { "a busy answer, then an error", { busy, "<29>" }, 0,
        "unexpected response from device: <29> [not-enough-light]" },
    { "short answer", { "<0" }, 0, "unexpected response from device: <0 []" },
    { "code without a name", { "<33>" }, 0, "unexpected response from device: <33> []" },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      // Drops whatever a failed case left in the script, so that one failure does not upset the
      // cases after it.
      fake_usb::reset ();
      // A retry repeats the whole exchange, command included, so each busy answer needs its own
      // outgoing transfer in the script.
      for (const std::string &a : c.answers)
        fake_usb::expect (exchange ("0PR\r", a));
      // Declared inside the loop so that every case starts with a NULL error, as GLib requires,
      // and frees its own.
      g_autoptr (GError) error = nullptr;
      gboolean ok = dtp94_device_send_cmd (device, "0PR\r", &error);
      // Nothing may be left over: a driver that gave up after three busy answers would return
      // early with scripted steps still pending.
      EXPECT_EQ (fake_usb::pending (), 0u);
      if (c.code < 0)
        {
          EXPECT_TRUE (ok);
          EXPECT_EQ (error, nullptr);
        }
      else
        {
          EXPECT_FALSE (ok);
          ASSERT_NE (error, nullptr);
          EXPECT_EQ (error->domain, DTP94_DEVICE_ERROR);
          EXPECT_EQ (error->code, c.code);
          EXPECT_STREQ (error->message, c.message);
        }
    }

  // A transfer error is not retried.
  fake_usb::reset ();
  fake_usb::expect (fake_usb::interrupt_out (0x02, bytes ("0PR\r")));
  // Just one exchange is scripted. The error must arrive with libgusb's own domain and code, not
  // rewrapped in DTP94_DEVICE_ERROR.
  fake_usb::expect (
      fake_usb::failing (fake_usb::interrupt_in (0x81, 128, {}), G_USB_DEVICE_ERROR_TIMED_OUT, "timed out"));
  g_autoptr (GError) error = nullptr;
  EXPECT_FALSE (dtp94_device_send_cmd (device, "0PR\r", &error));
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_USB_DEVICE_ERROR, G_USB_DEVICE_ERROR_TIMED_OUT));
}

TEST_F (Dtp94, Setup)
{
  // The sequence is checked in this order, and the reset "0PR\r" really is sent twice.
  const char *const commands[]
      = { "0PR\r", "0PR\r", "0207CF\r", "0008CF\r", "010ACF\r", "0019CF\r", "EFC\r", "0117CF\r" };
  for (const char *c : commands)
    fake_usb::expect (exchange (c, "<00>"));
  g_autoptr (GError) error = nullptr;
  EXPECT_TRUE (dtp94_device_setup (device, &error));
  EXPECT_EQ (error, nullptr);

  // The first failure ends the set-up.
  fake_usb::expect (exchange ("0PR\r", "<00>"));
  fake_usb::expect (exchange ("0PR\r", "<00>"));
  fake_usb::expect (exchange ("0207CF\r", "<02>"));
  // The error can be reused because the successful call above left it NULL. The third command is
  // refused, so the five that would follow it are not scripted.
  EXPECT_FALSE (dtp94_device_setup (device, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "unexpected response from device: <02> [prm-range]");
}

// Bytes 1-10, 13-22 and 25-34 hold the numbers, each field led by its
// letter; tabs between them, the carriage return and the code after.
const std::string reading = "X     10.00\tY     20.00\tZ     30.00\r<00>";

TEST_F (Dtp94, SampleByDisplayKind)
{
  struct Case {
    CdSensorCap cap;
    const char *mode;
  };
  // CRT and plasma share one mode command; only LCD has a different one.
  const Case cases[] = {
    { CD_SENSOR_CAP_LCD, "0216CF\r" },
    { CD_SENSOR_CAP_CRT, "0116CF\r" },
    { CD_SENSOR_CAP_PLASMA, "0116CF\r" },
  };
  // Checks the test's own constant first: if its columns had slipped, the decoding failures below
  // would point at the wrong place.
  ASSERT_EQ (reading.substr (1, 10), "     10.00");
  ASSERT_EQ (reading.substr (25, 10), "     30.00");
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.mode);
      fake_usb::expect (exchange (c.mode, "<00>"));
      fake_usb::expect (exchange ("RM\r", reading));
      g_autoptr (GError) error = nullptr;
      CdColorXYZ *xyz = dtp94_device_take_sample (device, c.cap, &error);
      // The message is streamed only when the assertion fails, so the NULL error of a good sample
      // is not dereferenced.
      ASSERT_NE (xyz, nullptr) << error->message;
      // Exact comparison is sound here, since 10, 20 and 30 have exact double values.
      EXPECT_EQ (xyz->X, 10.0);
      EXPECT_EQ (xyz->Y, 20.0);
      EXPECT_EQ (xyz->Z, 30.0);
      cd_color_xyz_free (xyz);
    }

  // Fractions and exponents.
  fake_usb::expect (exchange ("0216CF\r", "<00>"));
  // Each number is still padded to ten characters, so the fields keep their offsets. The values
  // are exact in binary (0.03125 is 1/32), which allows plain equality below.
  fake_usb::expect (exchange ("RM\r", "X   0.03125\tY    1.5e+2\tZ 123456.75\r<00>"));
  CdColorXYZ *xyz = dtp94_device_take_sample (device, CD_SENSOR_CAP_LCD, nullptr);
  ASSERT_NE (xyz, nullptr);
  EXPECT_EQ (xyz->X, 0.03125);
  EXPECT_EQ (xyz->Y, 150.0);
  EXPECT_EQ (xyz->Z, 123456.75);
  cd_color_xyz_free (xyz);
}

TEST_F (Dtp94, SampleFailures)
{
  g_autoptr (GError) error = nullptr;

  // Other kinds are refused before anything is sent.
  struct Refused {
    CdSensorCap cap;
    const char *message;
  };
  for (Refused r : { Refused{ CD_SENSOR_CAP_AMBIENT, "DTP94 cannot measure in ambient mode" },
           Refused{ CD_SENSOR_CAP_PROJECTOR, "DTP94 cannot measure in projector mode" } })
    {
      EXPECT_EQ (dtp94_device_take_sample (device, r.cap, &error), nullptr);
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->code, DTP94_DEVICE_ERROR_NO_SUPPORT);
      // Pins the number behind the macro as well, so renumbering the code would be noticed.
      EXPECT_EQ (error->code, 2);
      EXPECT_STREQ (error->message, r.message);
      // Frees the error and resets it to NULL; the next driver call requires that.
      g_clear_error (&error);
    }
  // Has to come before the scripted cases below, which do cause transfers.
  EXPECT_EQ (fake_usb::transfers (), 0u);

  struct Case {
    const char *what;
    std::string answer;
    const char *message;
  };
  // A good answer is 40 bytes: 35 of reading, the carriage return and a four-byte code. Each case
  // breaks one part of that; the one without Z is only 28 bytes long. The messages quote the whole
  // answer and, unlike those of dtp94_device_send_cmd (), add no code name.
  const Case cases[] = {
    { "bad code after the reading", "X     10.00\tY     20.00\tZ     30.00\r<20>",
        "unexpected response from device: X     10.00\tY     20.00\tZ     30.00\r<20>" },
    { "no carriage return", "X     10.00\tY     20.00\tZ     30.00<00>",
        "unexpected response from device: X     10.00\tY     20.00\tZ     30.00<00>" },
    { "cut off after the carriage return", "X     10.00\tY     20.00\tZ     30.00\r<00",
        "unexpected response from device: X     10.00\tY     20.00\tZ     30.00\r<00" },
    { "no reading before the code", "\r<00>", "unexpected response from device: \r<00>" },
    { "the reading stops before Z", "X     10.00\tY     20.00\r<00>",
        "unexpected response from device: X     10.00\tY     20.00\r<00>" },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      // The mode command succeeds, so the failure can only come from the reading.
      fake_usb::expect (exchange ("0216CF\r", "<00>"));
      fake_usb::expect (exchange ("RM\r", c.answer));
      EXPECT_EQ (dtp94_device_take_sample (device, CD_SENSOR_CAP_LCD, &error), nullptr);
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->code, 0);
      EXPECT_STREQ (error->message, c.message);
      g_clear_error (&error);
    }

  // A refused mode command ends the sample before the reading.
  fake_usb::expect (exchange ("0116CF\r", "<0d>"));
  // No "RM\r" is scripted. The bracketed name in the message shows that the error comes from the
  // mode command's own check.
  EXPECT_EQ (dtp94_device_take_sample (device, CD_SENSOR_CAP_CRT, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "unexpected response from device: <0d> [calibration-denied]");
}

TEST_F (Dtp94, Serial)
{
  g_autoptr (GError) error = nullptr;
  fake_usb::expect (exchange ("SV\r", "1234567\r<00>"));
  g_autofree gchar *serial = dtp94_device_get_serial (device, &error);
  EXPECT_STREQ (serial, "1234567");

  // In turn: a complete answer with a failing code, one with neither carriage return nor code, and
  // one that ends before the code.
  for (const char *answer : { "1234567\r<40>", "1234567", "1234567\r" })
    {
      SCOPED_TRACE (answer);
      fake_usb::expect (exchange ("SV\r", answer));
      EXPECT_EQ (dtp94_device_get_serial (device, &error), nullptr);
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (std::string (error->message), std::string ("unexpected response from device: ") + answer);
      g_clear_error (&error);
    }
}

TEST_F (Dtp94, ArgumentChecks)
{
  LogCapture log ("libmucolo");
  // An error that is already set breaks GLib's rule for error arguments, so the call must be
  // turned away before it sends anything.
  g_autoptr (GError) error = g_error_new_literal (DTP94_DEVICE_ERROR, 0, "earlier");
  EXPECT_FALSE (dtp94_device_send_cmd (device, "0PR\r", &error));
  EXPECT_EQ (dtp94_device_get_serial (nullptr, nullptr), nullptr);
  EXPECT_EQ (fake_usb::transfers (), 0u);
  // These are the texts of the driver's failed precondition expressions, the first from the send
  // and the second from the serial call. Rewording a check there means changing the string here.
  EXPECT_TRUE (log.has ("error == NULL || *error == NULL"));
  EXPECT_TRUE (log.has ("G_USB_IS_DEVICE (device)"));
}

} // namespace
