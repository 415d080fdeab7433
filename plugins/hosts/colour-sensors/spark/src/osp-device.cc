/* The Spark spectrometer's message protocol.  A request is one 64-byte
 * packet: header, up to 16 bytes of immediate data, an MD5 digest of the
 * first 44 bytes and a footer.  A reply with more data than fits the
 * immediate field carries it after the 44-byte header and goes on in
 * further 64-byte packets, up to the digest and the footer that end the
 * message.  Multi-byte fields are little-endian.  */
#include <muspeka/osp-device.h>

#include "osp-device-private.h"

#include <cstring>
#include <vector>

namespace {

constexpr gsize OSP_PACKET_SIZE = 64;
constexpr gsize OSP_HEADER_SIZE = 44;
constexpr gsize OSP_MAX_IMMEDIATE = 16;
/* The digest and the footer, which "bytes remaining" counts besides the
 * payload.  */
constexpr guint32 OSP_TRAILER_SIZE = 20;
constexpr guint32 OSP_FOOTER = 0xc2c3c4c5;
constexpr guint OSP_USB_TIMEOUT_MS = 50000;

constexpr guint16 OSP_PROTOCOL_VERSION = 0x1000;
constexpr guint16 OSP_FLAG_NO_REPLY_DATA = 0x0004;
constexpr guint8 OSP_CHECKSUM_MD5 = 1;

/* Field offsets.  */
constexpr gsize OFF_START = 0;
constexpr gsize OFF_VERSION = 2;
constexpr gsize OFF_FLAGS = 4;
constexpr gsize OFF_ERROR = 6;
constexpr gsize OFF_TYPE = 8;
constexpr gsize OFF_CHECKSUM_TYPE = 22;
constexpr gsize OFF_IMMEDIATE_LENGTH = 23;
constexpr gsize OFF_IMMEDIATE = 24;
constexpr gsize OFF_REMAINING = 40;
constexpr gsize OFF_CHECKSUM = 44;
constexpr gsize OFF_FOOTER = 60;

constexpr guint32 OSP_CMD_GET_FIRMWARE_VERSION = 0x90;
constexpr guint32 OSP_CMD_GET_SERIAL_NUMBER = 0x100;
constexpr guint32 OSP_CMD_GET_AND_SEND_RAW_SPECTRUM = 0x101100;
constexpr guint32 OSP_CMD_SET_INTEGRATION_TIME = 0x110010;
constexpr guint32 OSP_CMD_SET_PIXEL_BINNING_FACTOR = 0x110290;

constexpr guint OSP_SPECTRUM_VALUES = 1024;
constexpr guint32 OSP_INTEGRATION_TIME = 100000;

struct CommandName {
  guint32 cmd;
  const char *name;
};

const CommandName command_names[] = {
  { 0x0, "reset" },
  { 0x1, "reset-to-defaults" },
  { 0x80, "get-hardware-version" },
  { 0x90, "get-firmware-version" },
  { 0x100, "get-serial-number" },
  { 0x101, "get-serial-number-length" },
  { 0x200, "get-device-alias" },
  { 0x201, "get-device-alias-length" },
  { 0x210, "set-device-alias" },
  { 0x300, "get-number-of-available-user-strings" },
  { 0x301, "get-user-string-length" },
  { 0x302, "get-user-string" },
  { 0x310, "set-user-string" },
  { 0x1010, "configures-status-led" },
  { 0xFFF00, "put-device-in-reprogramming-mode" },
  { 0x101000, "get-and-send-corrected-spectrum" },
  { 0x101100, "get-and-send-raw-spectrum" },
  { 0x102000, "get-partial-spectrum-mode" },
  { 0x102010, "set-partial-spectrum-mode" },
  { 0x102080, "get-and-send-partial-corrected-spectrum" },
  { 0x110010, "set-integration-time" },
  { 0x110280, "get-pixel-binning-factor" },
  { 0x110281, "get-maximum-binning-factor" },
  { 0x110285, "get-default-binning-factor" },
  { 0x110290, "set-pixel-binning-factor" },
  { 0x110295, "set-default-binning-factor" },
  { 0x110510, "set-trigger-delay-ms" },
  { 0x120000, "get-scans-to-average" },
  { 0x120010, "set-scans-to-average" },
  { 0x121000, "get-boxcar-width" },
  { 0x121010, "set-boxcar-width" },
  { 0x180100, "get-wavelength-coefficient-count" },
  { 0x180101, "get-wavelength-coefficient" },
  { 0x180111, "set-wavelength-coefficient" },
  { 0x181100, "get-nonlinearity-coefficient-count" },
  { 0x181101, "get-nonlinearity-coefficient" },
  { 0x181111, "set-nonlinearity-coefficient" },
  { 0x182001, "get-irradiance-calibration" },
  { 0x182002, "get-irradiance-calibration-count" },
  { 0x182003, "get-irradiance-calibration-collection-area" },
  { 0x182011, "set-irradiance-calibration" },
  { 0x182013, "set-irradiance-calibration-collection-area" },
  { 0x183100, "get-number-of-stray-light-coefficients" },
  { 0x183101, "get-stray-light-coefficient" },
  { 0x183111, "set-stray-light-coefficient" },
  { 0x186000, "get-hot-pixel-indices" },
  { 0x186010, "set-hot-pixel-indices" },
  { 0x1B0000, "get-bench-id" },
  { 0x1B0100, "get-bench-serial-number" },
  { 0x1B0200, "get-slit-width-microns" },
  { 0x1B0300, "get-fiber-diameter-microns" },
  { 0x1B0400, "get-grating" },
  { 0x1B0500, "get-filter" },
  { 0x1B0600, "get-coating" },
  { 0x400000, "get-temperature-sensor-count" },
  { 0x400001, "read-temperature-sensor" },
  { 0x400002, "read-all-temperature-sensors" },
};

/* A name for messages, also for codes without one.  */
const char *
name_or_unknown (const char *name)
{
  return name != NULL ? name : "unknown";
}

/* Reads one whole packet from the device.  */
gboolean
read_packet (GUsbDevice *device, guint8 (&packet)[OSP_PACKET_SIZE], GError **error)
{
  gsize got = 0;
  memset (packet, 0, sizeof packet);
  if (!g_usb_device_bulk_transfer (
          device, 0x81, packet, sizeof packet, &got, OSP_USB_TIMEOUT_MS, NULL, error))
    return FALSE;
  cd_buffer_debug (CD_BUFFER_KIND_RESPONSE, packet, got);
  /* A short packet would leave fields unset.  */
  if (got != OSP_PACKET_SIZE)
    {
      g_set_error (
          error, OSP_DEVICE_ERROR, 0, "Expected %i bytes, got %li", (gint) OSP_PACKET_SIZE, (glong) got);
      return FALSE;
    }
  return TRUE;
}

} // namespace

G_DEFINE_QUARK (OspDeviceError, osp_device_error)

const gchar *
osp_cmd_to_string (guint32 cmd)
{
  for (const CommandName &c : command_names)
    if (c.cmd == cmd)
      return c.name;
  return NULL;
}

const gchar *
osp_error_code_to_string (guint16 error_code)
{
  switch (error_code)
    {
    case 0:
      return "success";
    case 1:
      return "unsupported-protocol";
    case 2:
      return "unknown-message-type";
    case 3:
      return "bad-checksum";
    case 4:
      return "message-too-large";
    case 5:
      return "payload-length-invalid";
    case 6:
      return "payload-data-invalid";
    case 7:
      return "device-not-ready";
    case 8:
      return "unknown-checksum-type";
    case 9:
      return "device-reset";
    case 10:
      return "too-many-busses";
    case 11:
      return "out-of-memory";
    case 12:
      return "command-data-missing";
    case 13:
      return "internal-error";
    case 100:
      return "could-not-decrypt";
    case 101:
      return "firmware-layout-invalid";
    case 102:
      return "packet-invalid-size";
    case 103:
      return "hardware-revision-invalid";
    case 104:
      return "flash-map-invalid";
    case 255:
      return "response-deferred";
    default:
      return NULL;
    }
}

gboolean
osp_device_query (GUsbDevice *device, guint32 cmd, const guint8 *data_in, gsize data_in_length,
    guint8 **data_out, gsize *data_out_length, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (data_in_length <= 16, FALSE);
  g_return_val_if_fail (data_in != NULL || data_in_length == 0, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  guint8 request[OSP_PACKET_SIZE] = {};
  request[OFF_START] = 0xc1;
  request[OFF_START + 1] = 0xc0;
  cd_buffer_write_uint16_le (request + OFF_VERSION, OSP_PROTOCOL_VERSION);
  cd_buffer_write_uint16_le (request + OFF_FLAGS, data_out == NULL ? OSP_FLAG_NO_REPLY_DATA : 0);
  cd_buffer_write_uint32_le (request + OFF_TYPE, cmd);
  request[OFF_CHECKSUM_TYPE] = OSP_CHECKSUM_MD5;
  request[OFF_IMMEDIATE_LENGTH] = static_cast<guint8> (data_in_length);
  if (data_in_length > 0)
    memcpy (request + OFF_IMMEDIATE, data_in, data_in_length);
  cd_buffer_write_uint32_le (request + OFF_REMAINING, OSP_TRAILER_SIZE);

  GChecksum *md5 = g_checksum_new (G_CHECKSUM_MD5);
  g_checksum_update (md5, request, OSP_HEADER_SIZE);
  gsize digest_length = 16;
  g_checksum_get_digest (md5, request + OFF_CHECKSUM, &digest_length);
  g_checksum_free (md5);
  cd_buffer_write_uint32_le (request + OFF_FOOTER, OSP_FOOTER);
  cd_buffer_debug (CD_BUFFER_KIND_REQUEST, request, sizeof request);

  gsize sent = 0;
  if (!g_usb_device_bulk_transfer (
          device, 0x01, request, sizeof request, &sent, OSP_USB_TIMEOUT_MS, NULL, error))
    return FALSE;

  guint8 packet[OSP_PACKET_SIZE];
  if (!read_packet (device, packet, error))
    return FALSE;

  const guint16 error_number = cd_buffer_read_uint16_le (packet + OFF_ERROR);
  if (error_number != 0)
    {
      g_set_error (error, OSP_DEVICE_ERROR, 0, "Failed to %s: %s", name_or_unknown (osp_cmd_to_string (cmd)),
          name_or_unknown (osp_error_code_to_string (error_number)));
      return FALSE;
    }

  const guint8 immediate_length = packet[OFF_IMMEDIATE_LENGTH];
  const guint32 remaining = cd_buffer_read_uint32_le (packet + OFF_REMAINING);
  const guint32 payload_length = remaining >= OSP_TRAILER_SIZE ? remaining - OSP_TRAILER_SIZE : 0;
  std::vector<guint8> data;
  bool payload = false;
  if (data_out != NULL && immediate_length > 0)
    {
      if (immediate_length > OSP_MAX_IMMEDIATE)
        {
          g_set_error (error, OSP_DEVICE_ERROR, 0, "Invalid reply: %u bytes of immediate data",
              (guint) immediate_length);
          return FALSE;
        }
      data.assign (packet + OFF_IMMEDIATE, packet + OFF_IMMEDIATE + immediate_length);
    }
  else if (data_out != NULL)
    {
      if (remaining < OSP_TRAILER_SIZE)
        {
          g_set_error (error, OSP_DEVICE_ERROR, 0, "Invalid reply: no immediate data and %u bytes remaining",
              remaining);
          return FALSE;
        }
      payload = true;
      const gsize first = MIN ((gsize) payload_length, OSP_PACKET_SIZE - OSP_HEADER_SIZE);
      data.assign (packet + OSP_HEADER_SIZE, packet + OSP_HEADER_SIZE + first);
    }

  /* The whole message is the header, the payload, the digest and the
   * footer: 64 + payload bytes, sent in 64-byte packets, the last one
   * filled only up to the footer.  The further packets are read (and
   * dropped when no data is wanted) so that the next query starts on its
   * own reply.  The data grows only by what arrives, and only up to the
   * payload.  The footer, the message's last four bytes, may straddle the
   * last two packets.  */
  const guint64 message_length = OSP_PACKET_SIZE + (guint64) payload_length;
  guint8 footer[4] = {};
  auto collect_footer = [&] (guint64 packet_index, const guint8 *bytes) {
    for (guint k = 0; k < 4; k++)
      {
        const guint64 at = message_length - 4 + k;
        if (at / OSP_PACKET_SIZE == packet_index)
          footer[k] = bytes[at % OSP_PACKET_SIZE];
      }
  };
  collect_footer (0, packet);

  const guint32 further = (payload_length + OSP_PACKET_SIZE - 1) / OSP_PACKET_SIZE;
  for (guint32 i = 0; i < further; i++)
    {
      if (!read_packet (device, packet, error))
        return FALSE;
      collect_footer (i + 1, packet);
      if (payload)
        {
          const gsize wanted = MIN ((gsize) payload_length - data.size (), OSP_PACKET_SIZE);
          data.insert (data.end (), packet, packet + wanted);
        }
    }

  if (cd_buffer_read_uint32_le (footer) != OSP_FOOTER)
    {
      g_set_error_literal (error, OSP_DEVICE_ERROR, 0, "Footer invalid");
      return FALSE;
    }

  if (data_out != NULL)
    {
      *data_out = static_cast<guint8 *> (g_memdup2 (data.data (), data.size ()));
      if (data_out_length != NULL)
        *data_out_length = data.size ();
    }
  return TRUE;
}

gboolean
osp_device_open (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  if (!g_usb_device_open (device, error))
    return FALSE;
  if (!g_usb_device_claim_interface (device, 0x00, G_USB_DEVICE_CLAIM_INTERFACE_NONE, error))
    {
      g_prefix_error (error, "Failed to claim interface: ");
      return FALSE;
    }
  return TRUE;
}

gchar *
osp_device_get_serial (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);

  g_autofree guint8 *data = NULL;
  gsize length = 0;
  if (!osp_device_query (device, OSP_CMD_GET_SERIAL_NUMBER, NULL, 0, &data, &length, error))
    return NULL;
  gchar *serial = g_strndup (reinterpret_cast<const gchar *> (data), length);
  if (serial == NULL || serial[0] == '\0')
    {
      g_free (serial);
      g_set_error_literal (error, OSP_DEVICE_ERROR, 0, "Expected serial number, got nothing");
      return NULL;
    }
  return serial;
}

gchar *
osp_device_get_fw_version (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);

  g_autofree guint8 *data = NULL;
  gsize length = 0;
  if (!osp_device_query (device, OSP_CMD_GET_FIRMWARE_VERSION, NULL, 0, &data, &length, error))
    return NULL;
  if (length != 2)
    {
      g_set_error (error, OSP_DEVICE_ERROR, 0, "Expected %i bytes, got %li", 2, (glong) length);
      return NULL;
    }
  return g_strdup_printf ("%i.%i", data[1], data[0]);
}

CdSpectrum *
osp_device_take_spectrum (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);

  const guint8 binning[1] = { 0x00 };
  if (!osp_device_query (
          device, OSP_CMD_SET_PIXEL_BINNING_FACTOR, binning, sizeof binning, NULL, NULL, error))
    return NULL;

  guint8 integration[4];
  cd_buffer_write_uint32_le (integration, OSP_INTEGRATION_TIME);
  if (!osp_device_query (
          device, OSP_CMD_SET_INTEGRATION_TIME, integration, sizeof integration, NULL, NULL, error))
    return NULL;

  g_autofree guint8 *data = NULL;
  gsize length = 0;
  if (!osp_device_query (device, OSP_CMD_GET_AND_SEND_RAW_SPECTRUM, NULL, 0, &data, &length, error))
    return NULL;
  if (length != OSP_SPECTRUM_VALUES * 2)
    {
      g_set_error (error, OSP_DEVICE_ERROR, 0, "Expected %i bytes, got %li", (gint) OSP_SPECTRUM_VALUES * 2,
          (glong) length);
      return NULL;
    }

  CdSpectrum *spectrum = cd_spectrum_sized_new (OSP_SPECTRUM_VALUES);
  cd_spectrum_set_id (spectrum, "raw");
  cd_spectrum_set_start (spectrum, 380.0);
  cd_spectrum_set_end (spectrum, 700.0);
  /* A norm of 1 keeps the values as they are; 0 would scale every value
   * read back to 0.  */
  cd_spectrum_set_norm (spectrum, 1.0);
  for (guint i = 0; i < OSP_SPECTRUM_VALUES; i++)
    cd_spectrum_add_value (spectrum, cd_buffer_read_uint16_le (data + 2 * i) / 65535.0);
  return spectrum;
}
