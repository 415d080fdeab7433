// The Spark driver against a scripted instrument: requests are checked
// byte for byte against packets laid out here by hand (their MD5 digests
// worked out beforehand with another MD5 implementation), and replies are
// built as the device sends them, in one packet or many.
#include <muspeka/osp-device.h>

#include "osp-device-private.h"

#include "device-test.h"
#include "log-capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

using fake_usb::Bytes;
using fake_usb::Step;

Bytes
from_hex (const char *hex)
{
  Bytes out;
  for (const char *p = hex; p[0] && p[1]; p += 2)
    out.push_back ((guint8) std::stoi (std::string (p, 2), nullptr, 16));
  return out;
}

void
put32 (Bytes &b, gsize at, guint32 v)
{
  for (int i = 0; i < 4; i++)
    b[at + i] = (guint8) (v >> (8 * i));
}

// The MD5 digests of the first 44 bytes of each request the tests expect.
const std::map<std::pair<guint32, bool>, const char *> digests = {
  { { 0x90, false }, "80b680ff0fec5902c9e648086b8b4c43" },
  { { 0x110010, true }, "c543417e343d26d4091a693cd8850227" },
  { { 0x110290, true }, "0f172f75a5ec269164701c21e446d50b" },
  { { 0x100, false }, "d28d6c6111043cceaddcc1ee9e4ccaa4" },
  { { 0x101100, false }, "f0daef4748b85143c10549ba87db4776" },
};

// The request packet for CMD with immediate DATA; NO_DATA when the
// caller wants nothing back.
Bytes
request (guint32 cmd, const Bytes &data, bool no_data)
{
  Bytes b (64, 0);
  b[0] = 0xc1;
  b[1] = 0xc0;
  b[2] = 0x00; // protocol version 0x1000
  b[3] = 0x10;
  b[4] = no_data ? 0x04 : 0x00;
  put32 (b, 8, cmd);
  b[22] = 1; // MD5
  b[23] = (guint8) data.size ();
  std::copy (data.begin (), data.end (), b.begin () + 24);
  put32 (b, 40, 20);
  Bytes digest = from_hex (digests.at ({ cmd, no_data }));
  std::copy (digest.begin (), digest.end (), b.begin () + 44);
  b[60] = 0xc5;
  b[61] = 0xc4;
  b[62] = 0xc3;
  b[63] = 0xc2;
  return b;
}

Step
sent (guint32 cmd, const Bytes &data, bool no_data)
{
  return fake_usb::bulk_out (0x01, request (cmd, data, no_data));
}

Step
packet (const Bytes &bytes)
{
  return fake_usb::bulk_in (0x81, 64, bytes);
}

// A reply header with the error number, the immediate data and the
// bytes-remaining field; the digest is left zero (the driver does not check
// it) and the footer is in place.
Bytes
reply_header (guint32 cmd, guint16 error_number, const Bytes &immediate, guint32 remaining)
{
  Bytes b (64, 0);
  b[0] = 0xc1;
  b[1] = 0xc0;
  b[3] = 0x10;
  b[6] = (guint8) error_number;
  b[7] = (guint8) (error_number >> 8);
  put32 (b, 8, cmd);
  b[22] = 1;
  b[23] = (guint8) immediate.size ();
  std::copy (immediate.begin (), immediate.end (), b.begin () + 24);
  put32 (b, 40, remaining);
  b[60] = 0xc5;
  b[61] = 0xc4;
  b[62] = 0xc3;
  b[63] = 0xc2;
  return b;
}

// The packets of a reply carrying PAYLOAD after the header: the message
// is the 44-byte header, the payload, the (zero) digest and the footer,
// cut into 64-byte packets, the last one padded.
std::vector<Step>
payload_reply (guint32 cmd, const Bytes &payload)
{
  Bytes message = reply_header (cmd, 0, {}, (guint32) payload.size () + 20);
  message.resize (44);
  message.insert (message.end (), payload.begin (), payload.end ());
  message.resize (message.size () + 16, 0);
  for (guint8 f : { 0xc5, 0xc4, 0xc3, 0xc2 })
    message.push_back (f);
  std::vector<Step> steps;
  for (gsize at = 0; at < message.size (); at += 64)
    {
      Bytes p (message.begin () + at, message.begin () + std::min (at + 64, message.size ()));
      p.resize (64, 0);
      steps.push_back (packet (p));
    }
  return steps;
}

class Osp : public FakeDeviceTest {};

TEST_F (Osp, Names)
{
  const std::pair<guint32, const char *> cmds[] = {
    { 0x0, "reset" },
    { 0x1, "reset-to-defaults" },
    { 0x2, nullptr },
    { 0x90, "get-firmware-version" },
    { 0x100, "get-serial-number" },
    { 0x1010, "configures-status-led" },
    { 0xFFF00, "put-device-in-reprogramming-mode" },
    { 0x101100, "get-and-send-raw-spectrum" },
    { 0x110010, "set-integration-time" },
    { 0x110290, "set-pixel-binning-factor" },
    { 0x182013, "set-irradiance-calibration-collection-area" },
    { 0x1B0600, "get-coating" },
    { 0x400002, "read-all-temperature-sensors" },
    { 0x400003, nullptr },
    { 0xffffffff, nullptr },
  };
  for (auto [code, name] : cmds)
    EXPECT_STREQ (osp_cmd_to_string (code), name) << std::hex << code;
  const std::pair<guint16, const char *> errors[] = {
    { 0, "success" },
    { 1, "unsupported-protocol" },
    { 2, "unknown-message-type" },
    { 3, "bad-checksum" },
    { 4, "message-too-large" },
    { 5, "payload-length-invalid" },
    { 6, "payload-data-invalid" },
    { 7, "device-not-ready" },
    { 8, "unknown-checksum-type" },
    { 9, "device-reset" },
    { 10, "too-many-busses" },
    { 11, "out-of-memory" },
    { 12, "command-data-missing" },
    { 13, "internal-error" },
    { 14, nullptr },
    { 99, nullptr },
    { 100, "could-not-decrypt" },
    { 101, "firmware-layout-invalid" },
    { 102, "packet-invalid-size" },
    { 103, "hardware-revision-invalid" },
    { 104, "flash-map-invalid" },
    { 105, nullptr },
    { 255, "response-deferred" },
    { 256, nullptr },
  };
  for (auto [code, name] : errors)
    EXPECT_STREQ (osp_error_code_to_string (code), name) << code;
}

TEST_F (Osp, Open)
{
  g_autoptr (GError) error = nullptr;
  EXPECT_TRUE (osp_device_open (device, &error));
  EXPECT_EQ (fake_usb::open_claim ().opens, 1);
  EXPECT_EQ (fake_usb::open_claim ().claims, 1);
  EXPECT_EQ (fake_usb::open_claim ().claimed_interface, 0);
  EXPECT_EQ (fake_usb::open_claim ().claim_flags, G_USB_DEVICE_CLAIM_INTERFACE_NONE);

  fake_usb::open_claim ().claim_error = "interface busy";
  EXPECT_FALSE (osp_device_open (device, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Failed to claim interface: interface busy");
  EXPECT_EQ (error->domain, G_USB_DEVICE_ERROR);
  g_clear_error (&error);

  fake_usb::reset ();
  fake_usb::open_claim ().open_error = "no such device";
  EXPECT_FALSE (osp_device_open (device, &error));
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "no such device");
  EXPECT_EQ (fake_usb::open_claim ().claims, 0);
}

TEST_F (Osp, FirmwareVersion)
{
  struct Case {
    const char *what;
    std::vector<Step> replies;
    const char *version; // nullptr: fails with MESSAGE
    const char *message;
  };
  const Case cases[] = {
    { "two bytes, minor first", { packet (reply_header (0x90, 0, { 0x05, 0x02 }, 20)) }, "2.5", nullptr },
    { "two-digit numbers", { packet (reply_header (0x90, 0, { 10, 1 }, 20)) }, "1.10", nullptr },
    { "three bytes", { packet (reply_header (0x90, 0, { 1, 2, 3 }, 20)) }, nullptr,
        "Expected 2 bytes, got 3" },
    { "device not ready", { packet (reply_header (0x90, 7, {}, 20)) }, nullptr,
        "Failed to get-firmware-version: device-not-ready" },
    { "error number without a name", { packet (reply_header (0x90, 50, {}, 20)) }, nullptr,
        "Failed to get-firmware-version: unknown" },
    { "no data and nothing remaining", { packet (reply_header (0x90, 0, {}, 4)) }, nullptr,
        "Invalid reply: no immediate data and 4 bytes remaining" },
    { "immediate length beyond the field", { packet ([] {
       Bytes b = reply_header (0x90, 0, {}, 20);
       b[23] = 17;
       return b;
     }()) },
        nullptr, "Invalid reply: 17 bytes of immediate data" },
    { "bad footer", { packet ([] {
       Bytes b = reply_header (0x90, 0, { 5, 2 }, 20);
       b[63] = 0x00;
       return b;
     }()) },
        nullptr, "Footer invalid" },
    { "short packet", { packet (Bytes (40, 0)) }, nullptr, "Expected 64 bytes, got 40" },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      fake_usb::reset ();
      // Data is wanted: flags 0, bytes remaining 20.
      fake_usb::expect (sent (0x90, {}, false));
      fake_usb::expect (c.replies);
      g_autoptr (GError) error = nullptr;
      g_autofree gchar *version = osp_device_get_fw_version (device, &error);
      EXPECT_EQ (fake_usb::pending (), 0u);
      if (c.version)
        EXPECT_STREQ (version, c.version);
      else
        {
          EXPECT_EQ (version, nullptr);
          ASSERT_NE (error, nullptr);
          EXPECT_EQ (error->domain, OSP_DEVICE_ERROR);
          EXPECT_EQ (error->code, 0);
          EXPECT_STREQ (error->message, c.message);
        }
    }
}

TEST_F (Osp, TransferErrorsPassThrough)
{
  g_autoptr (GError) error = nullptr;
  fake_usb::expect (
      fake_usb::failing (sent (0x90, {}, false), G_USB_DEVICE_ERROR_TIMED_OUT, "out timed out"));
  EXPECT_EQ (osp_device_get_fw_version (device, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_USB_DEVICE_ERROR, G_USB_DEVICE_ERROR_TIMED_OUT));
  g_clear_error (&error);

  // The fifth packet of a long reply times out.
  std::vector<Step> reply = payload_reply (0x101100, Bytes (2048, 0));
  reply.resize (5);
  reply.back () = fake_usb::failing (reply.back (), G_USB_DEVICE_ERROR_TIMED_OUT, "in timed out");
  fake_usb::expect (sent (0x110290, { 0 }, true));
  fake_usb::expect (packet (reply_header (0x110290, 0, {}, 20)));
  fake_usb::expect (sent (0x110010, { 0xa0, 0x86, 0x01, 0x00 }, true));
  fake_usb::expect (packet (reply_header (0x110010, 0, {}, 20)));
  fake_usb::expect (sent (0x101100, {}, false));
  fake_usb::expect (reply);
  EXPECT_EQ (osp_device_take_spectrum (device, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_TRUE (g_error_matches (error, G_USB_DEVICE_ERROR, G_USB_DEVICE_ERROR_TIMED_OUT));
  EXPECT_STREQ (error->message, "in timed out");
}

TEST_F (Osp, Serial)
{
  g_autoptr (GError) error = nullptr;
  fake_usb::expect (
      { sent (0x100, {}, false), packet (reply_header (0x100, 0, { 'S', 'P', 'K', '0', '1', 0, 'x' }, 20)) });
  g_autofree gchar *serial = osp_device_get_serial (device, &error);
  EXPECT_STREQ (serial, "SPK01");

  // Sixteen characters without a terminator.
  fake_usb::expect ({ sent (0x100, {}, false),
      packet (reply_header (0x100, 0,
          { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p' }, 20)) });
  g_autofree gchar *full = osp_device_get_serial (device, &error);
  EXPECT_STREQ (full, "abcdefghijklmnop");

  // Serial numbers after the header: 30 bytes end in the second packet;
  // after a single byte the footer straddles the two packets.
  for (const char *text : { "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "Z" })
    {
      fake_usb::expect (sent (0x100, {}, false));
      fake_usb::expect (payload_reply (0x100, Bytes (text, text + strlen (text))));
      ASSERT_EQ (fake_usb::pending (), 3u);
      g_autofree gchar *s = osp_device_get_serial (device, &error);
      EXPECT_STREQ (s, text);
      EXPECT_EQ (fake_usb::pending (), 0u);
    }

  fake_usb::expect ({ sent (0x100, {}, false), packet (reply_header (0x100, 0, {}, 20)) });
  EXPECT_EQ (osp_device_get_serial (device, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Expected serial number, got nothing");
}

TEST_F (Osp, QueryArguments)
{
  LogCapture log ("libmuspeka");
  guint8 data[17] = {};
  EXPECT_FALSE (osp_device_query (device, 0x90, data, 17, nullptr, nullptr, nullptr));
  EXPECT_TRUE (log.has ("data_in_length <= 16"));
  EXPECT_FALSE (osp_device_get_serial (nullptr, nullptr));
  EXPECT_TRUE (log.has ("G_USB_IS_DEVICE (device)"));
  EXPECT_EQ (fake_usb::transfers (), 0u);
}

// Packets a reply sends to a query that wants no data are read and
// dropped, so that the next query reads its own reply.
TEST_F (Osp, ExtraPacketsOfANoDataReplyAreDropped)
{
  g_autoptr (GError) error = nullptr;
  // 84 bytes remaining: a payload of 64 bytes in one further packet,
  // which ends with the footer.
  Bytes last (64, 0xee);
  last[60] = 0xc5;
  last[61] = 0xc4;
  last[62] = 0xc3;
  last[63] = 0xc2;
  fake_usb::expect (
      { sent (0x110290, { 0 }, true), packet (reply_header (0x110290, 0, {}, 84)), packet (last) });
  EXPECT_TRUE (osp_device_query (device, 0x110290, (const guint8 *) "", 1, nullptr, nullptr, &error));
  EXPECT_EQ (error, nullptr);
}

class OspSpectrum : public Osp {
protected:
  void
  expect_setup ()
  {
    // No data wanted: flags 4; the integration time 100000 is a0 86 01 00.
    fake_usb::expect ({ sent (0x110290, { 0x00 }, true), packet (reply_header (0x110290, 0, {}, 20)),
        sent (0x110010, { 0xa0, 0x86, 0x01, 0x00 }, true), packet (reply_header (0x110010, 0, {}, 20)),
        sent (0x101100, {}, false) });
  }
};

TEST_F (OspSpectrum, RawSpectrum)
{
  // Sample i is 64 * i, the last one 65535.
  Bytes payload;
  for (guint i = 0; i < 1024; i++)
    {
      guint v = i == 1023 ? 65535 : 64 * i;
      payload.push_back ((guint8) v);
      payload.push_back ((guint8) (v >> 8));
    }
  expect_setup ();
  std::vector<Step> reply = payload_reply (0x101100, payload);
  ASSERT_EQ (reply.size (), 33u); // the first packet and 32 more
  fake_usb::expect (reply);

  g_autoptr (GError) error = nullptr;
  CdSpectrum *sp = osp_device_take_spectrum (device, &error);
  ASSERT_NE (sp, nullptr) << error->message;
  EXPECT_EQ (cd_spectrum_get_size (sp), 1024u);
  EXPECT_STREQ (cd_spectrum_get_id (sp), "raw");
  EXPECT_EQ (cd_spectrum_get_start (sp), 380.0);
  EXPECT_EQ (cd_spectrum_get_end (sp), 700.0);
  for (guint i = 0; i < 1023; i++)
    ASSERT_DOUBLE_EQ (cd_spectrum_get_value (sp, i), 64.0 * i / 65535.0) << "sample " << i;
  EXPECT_EQ (cd_spectrum_get_value (sp, 1023), 1.0);
  cd_spectrum_free (sp);
}

TEST_F (OspSpectrum, WrongLengthOrFooter)
{
  g_autoptr (GError) error = nullptr;
  expect_setup ();
  fake_usb::expect (payload_reply (0x101100, Bytes (2046, 1)));
  EXPECT_EQ (osp_device_take_spectrum (device, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Expected 2048 bytes, got 2046");
  g_clear_error (&error);

  expect_setup ();
  std::vector<Step> reply = payload_reply (0x101100, Bytes (2048, 1));
  reply.back ().reply[60] = 0;
  fake_usb::expect (reply);
  EXPECT_EQ (osp_device_take_spectrum (device, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Footer invalid");
  g_clear_error (&error);

  // A failing set-up query ends the spectrum before it is asked for.
  fake_usb::expect ({ sent (0x110290, { 0x00 }, true), packet (reply_header (0x110290, 9, {}, 20)) });
  EXPECT_EQ (osp_device_take_spectrum (device, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_STREQ (error->message, "Failed to set-pixel-binning-factor: device-reset");
}

} // namespace
