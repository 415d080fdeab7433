// The Huey driver against a scripted instrument: the exact request bytes of
// every command, the reply handling of the exchange, the register decoding
// and the sample computation, checked against values worked out by hand.
#include <muchroa/huey-ctx.h>
#include <muchroa/huey-device.h>

#include "device-test.h"
#include "log-capture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

using fake_usb::Bytes;
using fake_usb::Step;

// The scripted form of the control transfer in huey_device_send_data: the request code, value and
// interface must match the ones passed there.
Step
request (const Bytes &bytes)
{
  return fake_usb::control_out (0x09, 0x0200, 0, bytes);
}

// BYTES may hold fewer than the 8 bytes the driver asks for, which is how the tests script short
// replies.
Step
reply (const Bytes &bytes)
{
  return fake_usb::interrupt_in (0x81, 8, bytes);
}

// One whole exchange: the request and a successful reply echoing its
// command with DATA in bytes 2-7.
std::vector<Step>
exchange (const Bytes &req, const Bytes &data = {})
{
  Bytes rep = { 0x00, req[0] };
  rep.insert (rep.end (), data.begin (), data.end ());
  // Missing data bytes become zero, so an exchange whose data does not matter can leave DATA out.
  // More than six data bytes would be cut off.
  rep.resize (8, 0);
  return { request (req), reply (rep) };
}

// Must stay in step with the request that huey_device_read_register_byte builds; only the address
// differs between reads.
Bytes
register_read (guint8 addr)
{
  return { 0x08, addr, 0x00, 0x10, 0x3c, 0x06, 0x00, 0x00 };
}

// The register file of a device; the script answers byte reads of it in
// the order given.
struct Registers {
  // Registers start at zero, so a test can expect reads of addresses it never filled.
  std::array<guint8, 256> bytes{};

  // Stores the high byte at the lowest address, the order huey_device_read_register_word expects:
  // 0x0001e240 becomes 00 01 e2 40.
  void
  put_word (guint8 addr, guint32 w)
  {
    for (int i = 0; i < 4; i++)
      bytes[(guint8) (addr + i)] = (guint8) (w >> (24 - 8 * i));
  }
  void
  put_float (guint8 addr, float f)
  {
    guint32 w;
    memcpy (&w, &f, 4);
    put_word (addr, w);
  }
  // Scripts COUNT single-byte reads with the values the registers hold at this moment. Registers
  // have to be filled before the call; later changes do not reach exchanges already scripted.
  void
  expect_reads (guint8 addr, int count) const
  {
    for (int i = 0; i < count; i++)
      {
        guint8 a = (guint8) (addr + i);
        // The byte is answered in reply byte 3.
        fake_usb::expect (exchange (register_read (a), { 0x00, bytes[a] }));
      }
  }
};

// Fixture for the device functions. Its send helper throws the reply away and suits tests that
// look at the result and the error alone.
class Huey : public FakeDeviceTest {
protected:
  // Sends the 8-byte REQ through huey_device_send_data.
  bool
  send (const Bytes &req, GError **error)
  {
    guint8 buf[8] = {};
    gsize got = 0;
    return huey_device_send_data (device, req.data (), req.size (), buf, sizeof buf, &got, error);
  }
};

TEST_F (Huey, NamesOfCodes)
{
  // EXPECT_STREQ treats two null pointers as equal, so a nullptr entry states that the code has no
  // name.
  const std::pair<guchar, const char *> rcs[] = {
    { 0x00, "success" },
    { 0x5a, "unknown5a" },
    { 0x80, "error" },
    { 0x81, "unknown81" },
    { 0x90, "retry" },
    { 0xc0, "locked" },
    { 0x01, nullptr },
    { 0xff, nullptr },
  };
  for (auto [code, name] : rcs)
    {
      const char *got = huey_rc_to_string (code);
      // The plus promotes the byte to int, so a failure prints a number and not a raw character.
      EXPECT_STREQ (got, name) << "return code " << +code;
    }
  // The nullptr rows sit in gaps beside named codes, such as 0x04 and 0x14, where a name shifted
  // by one would show.
  const std::pair<guchar, const char *> cmds[] = {
    { 0x00, "get-status" },
    { 0x01, nullptr },
    { 0x02, "read-green" },
    { 0x03, "read-blue" },
    { 0x04, nullptr },
    { 0x05, "set-integration-time" },
    { 0x06, "get-integration-time" },
    { 0x07, "reg-write" },
    { 0x08, "reg-read" },
    { 0x0e, "unlock" },
    { 0x0f, "unknown0f" },
    { 0x10, "unknown10" },
    { 0x11, "unknown11" },
    { 0x12, "unknown12" },
    { 0x13, "measure-rgb-crt" },
    { 0x14, nullptr },
    { 0x15, "unknown15(status?)" },
    { 0x16, "measure-rgb" },
    { 0x17, "get-ambient" },
    { 0x18, "set-leds" },
    { 0x19, "measure-rgb-alt" },
    { 0x21, "unknown21" },
    { 0x22, nullptr },
  };
  for (auto [code, name] : cmds)
    EXPECT_STREQ (huey_cmd_code_to_string (code), name) << "command " << +code;
}

// How one request of command 0x16 ends, by the replies the device gives.
TEST_F (Huey, ReplyHandling)
{
  // Byte 0 is what the replies must echo; the rest are three multipliers of 1.
  const Bytes req = { 0x16, 0, 1, 0, 1, 0, 1, 0 };
  // The data bytes all differ, so a shifted or partly filled reply buffer cannot pass the
  // comparison below.
  const Bytes ok = { 0x00, 0x16, 1, 2, 3, 4, 5, 6 };
  const Bytes retry = { 0x90, 0x16, 0, 0, 0, 0, 0, 0 };
  struct Case {
    const char *what;
    std::vector<Bytes> replies;
    const char *message; // nullptr: success
  };
  // The retry rows pin the limit from both sides: success on the fifth read still counts, five
  // retries give up. In the first text row 'x' and 'y' follow a zero byte and must not appear in
  // the message; the second has no zero byte and must end with the reply. The wrong echo after a
  // retry carries code 0x90 itself, which shows that the echo is checked first.
  const Case cases[] = {
    { "success at once", { ok }, nullptr },
    { "success after two retries", { retry, retry, ok }, nullptr },
    { "success on the fifth read", { retry, retry, retry, retry, ok }, nullptr },
    { "retry on every read", { retry, retry, retry, retry, retry }, "gave up retrying after 5 reads" },
    { "locked", { { 0xc0, 0x16, 0, 0, 0, 0, 0, 0 } }, "the device is locked" },
    { "error with a text", { { 0x80, 0x16, 'b', 'a', 'd', 0, 'x', 'y' } }, "failed to issue command: bad" },
    { "error text to the end", { { 0x80, 0x16, 'a', 'b', 'c', 'd', 'e', 'f' } },
        "failed to issue command: abcdef" },
    { "unknown return code", { { 0x5a, 0x16, 0, 0, 0, 0, 0, 0 } }, "return value unknown: 0x5a" },
    { "wrong command echoed", { { 0x00, 0x02, 0, 0, 0, 0, 0, 0 } },
        "wrong command reply, got 0x02, expected 0x16" },
    { "wrong echo after a retry", { retry, { 0x90, 0x03, 0, 0, 0, 0, 0, 0 } },
        "wrong command reply, got 0x03, expected 0x16" },
    { "one-byte reply", { { 0x00 } }, "short reply, got 1 bytes" },
    { "empty reply", { {} }, "short reply, got 0 bytes" },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      fake_usb::reset ();
      // The request is scripted once whatever the number of replies, so a driver that sent it
      // again on a retry would depart from the script.
      fake_usb::expect (request (req));
      for (const Bytes &r : c.replies)
        fake_usb::expect (reply (r));
      guint8 buf[8] = {};
      gsize got = 0;
      g_autoptr (GError) error = nullptr;
      gboolean done = huey_device_send_data (device, req.data (), req.size (), buf, sizeof buf, &got, &error);
      // Nothing left pending means the driver made every scripted read; with five retry replies it
      // did not give up early.
      EXPECT_EQ (fake_usb::pending (), 0u);
      if (c.message == nullptr)
        {
          EXPECT_TRUE (done);
          EXPECT_EQ (error, nullptr);
          // The count belongs to the last read and is not a sum over the retries: after two
          // retries and a success it is still 8.
          EXPECT_EQ (got, 8u);
          EXPECT_EQ (Bytes (buf, buf + 8), ok);
        }
      else
        {
          EXPECT_FALSE (done);
          ASSERT_NE (error, nullptr);
          EXPECT_EQ (error->domain, HUEY_DEVICE_ERROR);
          EXPECT_EQ (error->code, 0);
          EXPECT_STREQ (error->message, c.message);
        }
    }
}

TEST_F (Huey, TransferErrorsPassThrough)
{
  const Bytes req = { 0x17, 0x03, 0, 0, 0, 0, 0, 0 };
  // The request itself times out: nothing is read.
  fake_usb::expect (fake_usb::failing (request (req), G_USB_DEVICE_ERROR_TIMED_OUT, "request timed out"));
  g_autoptr (GError) error = nullptr;
  EXPECT_FALSE (send (req, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_USB_DEVICE_ERROR, G_USB_DEVICE_ERROR_TIMED_OUT));
  EXPECT_STREQ (error->message, "request timed out");
  // The error has to be empty again, because the next call refuses one that is already set and
  // would return -1 without sending anything.
  g_clear_error (&error);

  // The reply times out after a retry.
  fake_usb::expect ({ request (req), reply ({ 0x90, 0x17, 0, 0, 0, 0, 0, 0 }),
      fake_usb::failing (reply ({}), G_USB_DEVICE_ERROR_TIMED_OUT, "reply timed out") });
  // The failure happens in the second read, inside the retry loop, and must come through two
  // callers with libgusb's domain and code unchanged.
  EXPECT_EQ (huey_device_get_ambient (device, &error), -1);
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_USB_DEVICE_ERROR, G_USB_DEVICE_ERROR_TIMED_OUT));
}

TEST_F (Huey, CommandRequests)
{
  g_autoptr (GError) error = nullptr;

  // The four code characters follow the command without a terminator, and the rest of the report
  // is zero.
  fake_usb::expect (exchange ({ 0x0e, 'G', 'r', 'M', 'b', 0, 0, 0 }));
  EXPECT_TRUE (huey_device_unlock (device, &error));

  // The LEDs are sent inverted.
  fake_usb::expect (exchange ({ 0x18, 0x00, 0xf0, 0, 0, 0, 0, 0 }));
  EXPECT_TRUE (huey_device_set_leds (device, 0x0f, &error));

  // Reply bytes 5-6 hold the level times 125: 0x01f4 = 500.
  fake_usb::expect (exchange ({ 0x17, 0x03, 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, 0x01, 0xf4, 0 }));
  EXPECT_DOUBLE_EQ (huey_device_get_ambient (device, &error), 4.0);
  EXPECT_EQ (error, nullptr);

  // A reply that stops short of the data bytes is refused.
  fake_usb::expect ({ request ({ 0x17, 0x03, 0, 0, 0, 0, 0, 0 }), reply ({ 0x00, 0x17, 0, 0 }) });
  // Four bytes with a good echo and return code satisfy huey_device_send_data; it is the
  // full-report check of the exchange that refuses them, so the message names both sizes.
  EXPECT_EQ (huey_device_get_ambient (device, &error), -1);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "short reply, got 4 of 8 bytes");
}

TEST_F (Huey, RegisterDecoding)
{
  g_autoptr (GError) error = nullptr;
  Registers regs;

  // The serial number is a signed 32-bit number.
  struct Serial {
    guint32 word;
    const char *text;
  };
  // 0xffffffff tells a signed from an unsigned reading, which would print 4294967295. 123456 uses
  // three different non-zero bytes and so fixes the byte order.
  for (Serial s : { Serial{ 0xffffffffu, "-1" }, Serial{ 0x0001e240u, "123456" }, Serial{ 0, "0" } })
    {
      regs.put_word (0x00, s.word);
      regs.expect_reads (0x00, 4);
      g_autofree gchar *serial = huey_device_get_serial_number (device, &error);
      EXPECT_STREQ (serial, s.text);
    }

  // 0x3fc00000 is 1.5, 0xc0490fdb about -pi.
  regs.put_word (0x94, 0x3fc00000u);
  regs.expect_reads (0x94, 4);
  gfloat f = 0;
  EXPECT_TRUE (huey_device_read_register_float (device, 0x94, &f, &error));
  // 1.5 has an exact binary form and can be compared for equality; the value near pi below needs a
  // tolerance.
  EXPECT_EQ (f, 1.5f);
  regs.put_word (0x10, 0xc0490fdbu);
  regs.expect_reads (0x10, 4);
  EXPECT_TRUE (huey_device_read_register_float (device, 0x10, &f, &error));
  EXPECT_NEAR (f, -3.14159265, 1e-6);

  // Nine floats, row by row, four bytes apart.
  for (int i = 0; i < 9; i++)
    regs.put_float ((guint8) (0x36 + 4 * i), (float) (i + 1) * 0.5f);
  // Nine floats of four bytes. Element i holds (i + 1) * 0.5, so m10, the fourth, is 2.0 and m12,
  // the sixth, is 3.0; a matrix read by columns would put 1.0 in m10.
  regs.expect_reads (0x36, 36);
  CdMat3x3 m;
  cd_mat33_clear (&m);
  EXPECT_TRUE (huey_device_read_register_matrix (device, 0x36, &m, &error));
  EXPECT_EQ (m.m00, 0.5);
  EXPECT_EQ (m.m01, 1.0);
  EXPECT_EQ (m.m02, 1.5);
  EXPECT_EQ (m.m10, 2.0);
  EXPECT_EQ (m.m12, 3.0);
  EXPECT_EQ (m.m22, 4.5);

  regs.put_float (0x67, 1.0f);
  regs.put_float (0x6b, 2.0f);
  regs.put_float (0x6f, -0.25f);
  // Three floats of four bytes each, from 0x67 up to 0x72.
  regs.expect_reads (0x67, 12);
  CdVec3 v;
  EXPECT_TRUE (huey_device_read_register_vector (device, 0x67, &v, &error));
  EXPECT_EQ (v.v0, 1.0);
  EXPECT_EQ (v.v1, 2.0);
  EXPECT_EQ (v.v2, -0.25);

  // Copies five characters without the terminator, so the string returned below is right only if
  // the driver ends it itself.
  memcpy (&regs.bytes[0x7a], "ABCDE", 5);
  regs.expect_reads (0x7a, 5);
  g_autofree gchar *unlock = huey_device_get_unlock_string (device, &error);
  EXPECT_STREQ (unlock, "ABCDE");

  // Addresses wrap at 8 bits.
  memcpy (&regs.bytes[0xfe], "xy", 2);
  regs.bytes[0x00] = 'z';
  // The expected addresses are 0xfe, 0xff and 0x00, since expect_reads wraps in the same way as
  // the driver.
  regs.expect_reads (0xfe, 3);
  char s[3] = {};
  EXPECT_TRUE (huey_device_read_register_string (device, 0xfe, s, 3, &error));
  // The driver adds no terminator and the array is full, so the length has to be given.
  EXPECT_EQ (std::string (s, 3), "xyz");
  EXPECT_EQ (error, nullptr);
}

TEST_F (Huey, RegisterReadStopsAtTheFirstFailure)
{
  Registers regs;
  // The first two bytes are answered with zeros and the third read, at 0x7c, is refused. Nothing
  // is scripted for 0x7d and 0x7e, which the driver must not ask for.
  regs.expect_reads (0x7a, 2);
  fake_usb::expect ({ request (register_read (0x7c)), reply ({ 0xc0, 0x08, 0, 0, 0, 0, 0, 0 }) });
  g_autoptr (GError) error = nullptr;
  // A plain pointer is enough here, as the expected result is NULL and leaves nothing to free.
  gchar *unlock = huey_device_get_unlock_string (device, &error);
  EXPECT_EQ (unlock, nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "the device is locked");
}

TEST_F (Huey, ArgumentChecks)
{
  LogCapture log ("libmuchroa");
  // An error that is already set breaks the precondition of every function taking one, so the
  // unlock call below must be refused.
  g_autoptr (GError) error = g_error_new_literal (HUEY_DEVICE_ERROR, 0, "earlier");
  EXPECT_FALSE (huey_device_unlock (device, &error));
  EXPECT_EQ (huey_device_get_ambient (nullptr, nullptr), -1);
  EXPECT_EQ (huey_ctx_get_calibration_value (nullptr), -1.0f);
  guint8 buf[8];
  gsize got;
  // The request length of 0 is what fails. BUF and GOT can stay uninitialised because the checks
  // return before either is read.
  EXPECT_FALSE (huey_device_send_data (device, buf, 0, buf, 8, &got, nullptr));
  EXPECT_EQ (fake_usb::transfers (), 0u);
  // Four refused calls, one logged line each; the transfer count of zero shows that the checks
  // come before any traffic.
  EXPECT_EQ (log.lines.size (), 4u);
  EXPECT_TRUE (log.has ("error == NULL || *error == NULL"));
  EXPECT_TRUE (log.has ("G_USB_IS_DEVICE (device)"));
}

// A context with the calibration of a device set up through the script.
class HueyCtxTest : public Huey {
protected:
  void
  SetUp () override
  {
    // The base set-up comes first because the context is given the fixture's device below.
    Huey::SetUp ();
    ctx = huey_ctx_new ();
    huey_ctx_set_device (ctx, device);

    // LCD: rows (1 0 0.5) (0 1 0) (0.25 0 1); CRT: 2 times the identity.
    const float lcd[9] = { 1, 0, 0.5f, 0, 1, 0, 0.25f, 0, 1 };
    const float crt[9] = { 2, 0, 0, 0, 2, 0, 0, 0, 2 };
    // Each matrix takes 36 bytes, 0x04-0x27 for LCD and 0x36-0x59 for CRT, so the two do not
    // overlap.
    for (int i = 0; i < 9; i++)
      {
        regs.put_float ((guint8) (0x04 + 4 * i), lcd[i]);
        regs.put_float ((guint8) (0x36 + 4 * i), crt[i]);
      }
    regs.put_float (0x94, 0.75f);
    regs.put_float (0x67, 100.0f);
    // A green offset of 2000 is larger than the scaled green reading of 1000 in the sample test,
    // which forces a negative difference there.
    regs.put_float (0x6b, 2000.0f);
    regs.put_float (0x6f, 0.0f);
    memcpy (&regs.bytes[0x7a], "Hy42!", 5);
  }
  void
  TearDown () override
  {
    // The context holds a reference to the device, so it is released before the base class takes
    // the fixture down.
    g_object_unref (ctx);
    Huey::TearDown ();
  }

  // The order is part of the test: LCD matrix, CRT matrix, calibration value, dark offset, unlock
  // string, 93 single-byte reads in all. A change in the reading order of huey_ctx_setup has to be
  // repeated here.
  void
  expect_setup () const
  {
    regs.expect_reads (0x04, 36);
    regs.expect_reads (0x36, 36);
    regs.expect_reads (0x94, 4);
    regs.expect_reads (0x67, 12);
    regs.expect_reads (0x7a, 5);
  }

  // The three channel reads of one measurement with multipliers M
  // answering the counts C.
  static void
  expect_measure (std::array<guint16, 3> m, std::array<guint32, 3> c)
  {
    // The same order as in huey_device_measure_rgb: red with the measuring command, then green and
    // blue. Each request repeats all three multipliers, while each reply carries the count of its
    // own channel, high byte first.
    const guint8 cmds[3] = { 0x16, 0x02, 0x03 };
    for (int i = 0; i < 3; i++)
      fake_usb::expect (exchange ({ cmds[i], (guint8) (m[0] >> 8), (guint8) m[0], (guint8) (m[1] >> 8),
                                      (guint8) m[1], (guint8) (m[2] >> 8), (guint8) m[2], 0 },
          { (guint8) (c[i] >> 24), (guint8) (c[i] >> 16), (guint8) (c[i] >> 8), (guint8) c[i], 0, 0 }));
  }

  // Owned by the fixture: created in SetUp and released in TearDown.
  HueyCtx *ctx = nullptr;
  Registers regs;
};

TEST_F (HueyCtxTest, DeviceProperty)
{
  EXPECT_EQ (huey_ctx_get_device (ctx), device);
  GUsbDevice *other = fake_usb::new_device ();
  g_object_set (ctx, "device", other, NULL);
  g_object_unref (other); // the context keeps its own reference
  GUsbDevice *got = nullptr;
  g_object_get (ctx, "device", &got, NULL);
  EXPECT_EQ (got, other);
  // The test has already dropped its own reference, so the object is still alive here only through
  // the context and the reference g_object_get returned.
  EXPECT_TRUE (G_USB_IS_DEVICE (got));
  // g_object_get hands out a new reference to an object property, which the caller has to release.
  g_object_unref (got);
  huey_ctx_set_device (ctx, device);
  EXPECT_EQ (huey_ctx_get_device (ctx), device);
}

TEST_F (HueyCtxTest, SetupReadsTheCalibration)
{
  // Before setup everything is zero.
  EXPECT_EQ (huey_ctx_get_calibration_lcd (ctx)->m00, 0.0);
  EXPECT_EQ (huey_ctx_get_calibration_crt (ctx)->m11, 0.0);
  EXPECT_EQ (huey_ctx_get_unlock_string (ctx), nullptr);

  // The script is laid down after the checks above, which therefore also show that the getters
  // work without any transfer.
  expect_setup ();
  g_autoptr (GError) error = nullptr;
  ASSERT_TRUE (huey_ctx_setup (ctx, &error));
  const CdMat3x3 *lcd = huey_ctx_get_calibration_lcd (ctx);
  // The LCD matrix is not symmetric, 0.5 at m02 against 0.25 at m20, so a transposed read would
  // fail here.
  EXPECT_EQ (lcd->m02, 0.5);
  EXPECT_EQ (lcd->m20, 0.25);
  EXPECT_EQ (lcd->m11, 1.0);
  EXPECT_EQ (huey_ctx_get_calibration_crt (ctx)->m22, 2.0);
  EXPECT_EQ (huey_ctx_get_calibration_value (ctx), 0.75f);
  EXPECT_EQ (huey_ctx_get_dark_offset (ctx)->v1, 2000.0);
  EXPECT_STREQ (huey_ctx_get_unlock_string (ctx), "Hy42!");
}

TEST_F (HueyCtxTest, SetupEndsAtTheFirstFailure)
{
  regs.expect_reads (0x04, 36);
  // The CRT matrix starts at 0x36, so three bytes succeed and the read of 0x39, the last byte of
  // its first float, fails. The calibration value, dark offset and unlock string must then not be
  // requested.
  regs.expect_reads (0x36, 3);
  fake_usb::expect (fake_usb::failing (request (register_read (0x39)), G_USB_DEVICE_ERROR_NO_DEVICE, "gone"));
  g_autoptr (GError) error = nullptr;
  EXPECT_FALSE (huey_ctx_setup (ctx, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_USB_DEVICE_ERROR, G_USB_DEVICE_ERROR_NO_DEVICE));
}

// The first counts set the multipliers of the second reading: 1000000 /
// count, kept to 16 bits, at least 1.
TEST_F (HueyCtxTest, Multipliers)
{
  struct Case {
    guint32 count;
    guint16 multiplier;
  };
  // A count of 16 is the smallest whose quotient fits in 16 bits; 15 gives 66666, which is 65536 +
  // 1130 and keeps only the 1130. Above 1000000 the integer division gives 0, hence the lower
  // limit of 1.
  const Case cases[] = {
    { 10, 34464 },  // 100000 & 0xffff
    { 2000, 500 },  //
    { 1000000, 1 }, //
    { 3000000, 1 }, // 0 becomes 1
    { 15, 1130 },   // 66666 & 0xffff
    { 16, 62500 },  //
    { 1, 16960 },   // 1000000 & 0xffff
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.count);
      fake_usb::reset ();
      // The first reading goes out with multipliers of 1. Only red varies; green and blue stay at
      // 2000, whose multiplier is 1000000 / 2000 = 500.
      expect_measure ({ 1, 1, 1 }, { c.count, 2000, 2000 });
      // The multiplier under test is checked through the request bytes scripted here. The counts
      // just have to be non-zero, since a zero would end the sample with an error.
      expect_measure ({ c.multiplier, 500, 500 }, { 1000, 1000, 1000 });
      g_autoptr (GError) error = nullptr;
      // The context was never set up, so its calibration is still zero and the colour itself says
      // nothing; the test looks only at whether there is a sample.
      CdColorXYZ *xyz = huey_ctx_take_sample (ctx, CD_SENSOR_CAP_LCD, &error);
      EXPECT_NE (xyz, nullptr);
      EXPECT_EQ (fake_usb::pending (), 0u);
      // EXPECT_NE does not stop the test, so the pointer may still be null here.
      if (xyz)
        cd_color_xyz_free (xyz);
    }
}

// The sample, worked by hand.  First counts (2000, 10, 4000) give the
// multipliers (500, 34464, 250); the second counts (250000, 17232000,
// 125000) scale to m * 500000 / count = (1000, 1000, 1000).  The dark
// offset (100, 2000, 0) leaves (900, -1000 -> 0, 1000).  LCD: X = 900 + 0.5
// * 1000 = 1400, Y = 0, Z = 0.25 * 900 + 1000 = 1225; CRT: (1800, 0,
// 2000).  Times 3.428.
TEST_F (HueyCtxTest, SampleByDisplayKind)
{
  struct Case {
    CdSensorCap cap;
    double x, y, z;
  };
  // LCD, unknown and LED share the LCD matrix; CRT and plasma share the CRT one. Both matrices
  // take Y from green alone, so Y = 0 shows the clamping: a green of -1000 would give -3428 with
  // LCD and -6856 with CRT.
  const Case cases[] = {
    { CD_SENSOR_CAP_LCD, 1400 * 3.428, 0, 1225 * 3.428 },
    { CD_SENSOR_CAP_UNKNOWN, 1400 * 3.428, 0, 1225 * 3.428 },
    { CD_SENSOR_CAP_LED, 1400 * 3.428, 0, 1225 * 3.428 },
    { CD_SENSOR_CAP_CRT, 1800 * 3.428, 0, 2000 * 3.428 },
    { CD_SENSOR_CAP_PLASMA, 1800 * 3.428, 0, 2000 * 3.428 },
  };
  // The calibration is read once and serves all five kinds, so each pass below scripts nothing but
  // its two readings.
  expect_setup ();
  ASSERT_TRUE (huey_ctx_setup (ctx, nullptr));
  for (const Case &c : cases)
    {
      SCOPED_TRACE (cd_sensor_cap_to_string (c.cap));
      expect_measure ({ 1, 1, 1 }, { 2000, 10, 4000 });
      // Green shows the scaling with a truncated multiplier: 34464 * 500000 / 17232000 = 1000.
      expect_measure ({ 500, 34464, 250 }, { 250000, 17232000, 125000 });
      g_autoptr (GError) error = nullptr;
      CdColorXYZ *xyz = huey_ctx_take_sample (ctx, c.cap, &error);
      // The loop reads through the pointer next, so a null must end the test here; the message is
      // evaluated only in that case.
      ASSERT_NE (xyz, nullptr) << error->message;
      EXPECT_NEAR (xyz->X, c.x, 1e-9);
      EXPECT_NEAR (xyz->Y, c.y, 1e-9);
      EXPECT_NEAR (xyz->Z, c.z, 1e-9);
      cd_color_xyz_free (xyz);
      EXPECT_EQ (fake_usb::pending (), 0u);
    }
}

TEST_F (HueyCtxTest, SampleFailures)
{
  g_autoptr (GError) error = nullptr;

  // Projectors are refused before anything is sent.
  EXPECT_EQ (huey_ctx_take_sample (ctx, CD_SENSOR_CAP_PROJECTOR, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, HUEY_CTX_ERROR);
  EXPECT_EQ (error->code, 1);
  EXPECT_STREQ (error->message, "Huey cannot measure in projector mode");
  EXPECT_STREQ (g_quark_to_string (error->domain), "huey_ctx_error");
  // The refusal has to come before the first reading, not after a measurement that is then thrown
  // away.
  EXPECT_EQ (fake_usb::transfers (), 0u);
  g_clear_error (&error);

  // A zero count would divide by zero.
  expect_measure ({ 1, 1, 1 }, { 2000, 0, 2000 });
  // No second reading is scripted: the zero green count must end the sample before a multiplier is
  // computed from it.
  EXPECT_EQ (huey_ctx_take_sample (ctx, CD_SENSOR_CAP_LCD, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "the device returned a zero green count");
  g_clear_error (&error);
  expect_measure ({ 1, 1, 1 }, { 2000, 2000, 2000 });
  // Here the first reading is good and the zero turns up in the second, where the count is the
  // divisor of the scaling.
  expect_measure ({ 500, 500, 500 }, { 1000, 1000, 0 });
  EXPECT_EQ (huey_ctx_take_sample (ctx, CD_SENSOR_CAP_LCD, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "the device returned a zero blue count");
  g_clear_error (&error);

  // A failed exchange in the second reading ends the sample.
  expect_measure ({ 1, 1, 1 }, { 2000, 2000, 2000 });
  // 0x01f4 is 500, the multiplier that follows from the first counts of 2000. The error arrives on
  // the first channel, so green and blue are not requested.
  fake_usb::expect ({ request ({ 0x16, 0x01, 0xf4, 0x01, 0xf4, 0x01, 0xf4, 0 }),
      reply ({ 0x80, 0x16, 'd', 'a', 'r', 'k', 0, 0 }) });
  EXPECT_EQ (huey_ctx_take_sample (ctx, CD_SENSOR_CAP_LCD, &error), nullptr);
  ASSERT_NE (error, nullptr);
  // The device error passes through the context unchanged and is not wrapped in HUEY_CTX_ERROR.
  EXPECT_EQ (error->domain, HUEY_DEVICE_ERROR);
  EXPECT_STREQ (error->message, "failed to issue command: dark");
  // The domain string is the first argument of G_DEFINE_QUARK in the driver, so renaming it there
  // changes this text.
  EXPECT_STREQ (g_quark_to_string (error->domain), "HueyError");
}

} // namespace
