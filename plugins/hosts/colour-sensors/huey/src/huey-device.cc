/* The Huey colorimeter's command exchange: 8-byte requests sent as HID
 * output reports on the control endpoint, 8-byte replies read from the
 * interrupt endpoint.  */
#include <muchroa/huey-device.h>

#include "huey-private.h"

#include <cstring>
#include <vector>

namespace {

/* Every request and reply of the device's own commands has this size.  */
constexpr gsize HUEY_REPORT_SIZE = 8;

/* The fixed code the device wants before it answers measurements.  */
constexpr char HUEY_UNLOCK_CODE[4] = { 'G', 'r', 'M', 'b' };

/* One exchange of the device's own commands, whose replies always fill
 * the whole report: a shorter one would leave the data bytes unset.  */
gboolean
huey_exchange (GUsbDevice *device, const guint8 (&request)[HUEY_REPORT_SIZE],
    guint8 (&reply)[HUEY_REPORT_SIZE], GError **error)
{
  gsize reply_read = 0;
  // REPLY is a reference to an array, so sizeof gives the full 8 bytes; with a pointer parameter
  // it would give the size of the pointer.
  memset (reply, 0, sizeof reply);
  if (!huey_device_send_data (device, request, sizeof request, reply, sizeof reply, &reply_read, error))
    return FALSE;
  // huey_device_send_data accepts replies from two bytes up, so a 4-byte reply with a good echo
  // and return code gets this far and is refused here.
  if (reply_read != HUEY_REPORT_SIZE)
    {
      g_set_error (error, HUEY_DEVICE_ERROR, 0,
          "short reply, got %" G_GSIZE_FORMAT " of %" G_GSIZE_FORMAT " bytes", reply_read, HUEY_REPORT_SIZE);
      return FALSE;
    }
  return TRUE;
}

/* The count of one channel: COMMAND with the multipliers, the count the
 * big-endian 32-bit number in reply bytes 2-5.  */
gboolean
huey_measure_channel (
    GUsbDevice *device, guint8 command, const guint16 multiplier[3], guint32 *count, GError **error)
{
  guint8 request[HUEY_REPORT_SIZE] = { command };
  guint8 reply[HUEY_REPORT_SIZE];
  // The multipliers fill bytes 1-6, high byte first, and byte 7 stays zero from the initialiser.
  // Multipliers 500, 34464 and 250 go out as 01 f4 86 a0 00 fa.
  cd_buffer_write_uint16_be (request + 1, multiplier[0]);
  cd_buffer_write_uint16_be (request + 3, multiplier[1]);
  cd_buffer_write_uint16_be (request + 5, multiplier[2]);
  if (!huey_exchange (device, request, reply, error))
    return FALSE;
  *count = cd_buffer_read_uint32_be (reply + 2);
  return TRUE;
}

} // namespace

G_DEFINE_QUARK (HueyError, huey_device_error)

const gchar *
huey_rc_to_string (guchar value)
{
  // The names are static strings that the caller must not free. A code outside the list gives
  // NULL, which a caller that prints the name has to handle.
  switch (value)
    {
    case HUEY_RC_SUCCESS:
      return "success";
    case HUEY_RC_UNKNOWN_5A:
      return "unknown5a";
    case HUEY_RC_ERROR:
      return "error";
    case HUEY_RC_UNKNOWN_81:
      return "unknown81";
    case HUEY_RC_RETRY:
      return "retry";
    case HUEY_RC_LOCKED:
      return "locked";
    default:
      return NULL;
    }
}

const gchar *
huey_cmd_code_to_string (guchar value)
{
  switch (value)
    {
    case HUEY_CMD_GET_STATUS:
      return "get-status";
    case HUEY_CMD_READ_GREEN:
      return "read-green";
    case HUEY_CMD_READ_BLUE:
      return "read-blue";
    case HUEY_CMD_SET_INTEGRATION_TIME:
      return "set-integration-time";
    case HUEY_CMD_GET_INTEGRATION_TIME:
      return "get-integration-time";
    case HUEY_CMD_REG_WRITE:
      return "reg-write";
    case HUEY_CMD_REG_READ:
      return "reg-read";
    case HUEY_CMD_UNLOCK:
      return "unlock";
    case HUEY_CMD_UNKNOWN_0F:
      return "unknown0f";
    case HUEY_CMD_UNKNOWN_10:
      return "unknown10";
    case HUEY_CMD_UNKNOWN_11:
      return "unknown11";
    case HUEY_CMD_UNKNOWN_12:
      return "unknown12";
    case HUEY_CMD_MEASURE_RGB_CRT:
      return "measure-rgb-crt";
    case HUEY_CMD_UNKNOWN_15:
      return "unknown15(status?)";
    case HUEY_CMD_MEASURE_RGB:
      return "measure-rgb";
    case HUEY_CMD_GET_AMBIENT:
      return "get-ambient";
    case HUEY_CMD_SET_LEDS:
      return "set-leds";
    case HUEY_CMD_MEASURE_RGB_ALT:
      return "measure-rgb-alt";
    case HUEY_CMD_UNKNOWN_21:
      return "unknown21";
    default:
      return NULL;
    }
}

// Writes the request once, then reads until the device answers with something other than the retry
// code; a retry repeats the read, not the request. On failure REPLY may still hold the reply that
// was refused, so its contents count only after TRUE.
gboolean
huey_device_send_data (GUsbDevice *device, const guint8 *request, gsize request_len, guint8 *reply,
    gsize reply_len, gsize *reply_read, GError **error)
{
  // A failed check returns FALSE without filling ERROR, so a caller must not take FALSE as proof
  // that there is an error to read.
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (request != NULL, FALSE);
  g_return_val_if_fail (request_len != 0, FALSE);
  g_return_val_if_fail (reply != NULL, FALSE);
  g_return_val_if_fail (reply_len != 0, FALSE);
  g_return_val_if_fail (reply_read != NULL, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  cd_buffer_debug (CD_BUFFER_KIND_REQUEST, request, request_len);

  /* libgusb takes a writable buffer for both directions.  */
  std::vector<guint8> out (request, request + request_len);
  gsize sent = 0;
  // In HID terms request 0x09 is SET_REPORT; the high byte of 0x0200 selects an output report, the
  // low byte report ID 0, and the last 0 is the interface number.
  if (!g_usb_device_control_transfer (device, G_USB_DEVICE_DIRECTION_HOST_TO_DEVICE,
          G_USB_DEVICE_REQUEST_TYPE_CLASS, G_USB_DEVICE_RECIPIENT_INTERFACE, 0x09, 0x0200, 0, out.data (),
          out.size (), &sent, HUEY_CONTROL_MESSAGE_TIMEOUT, NULL, error))
    return FALSE;

  for (int i = 0; i < HUEY_MAX_READ_RETRIES; i++)
    {
      *reply_read = 0;
      // Bit 7 of 0x81 marks an IN endpoint. A failed transfer ends the call at once with libgusb's
      // own error; only a retry code from the device leads to another read.
      if (!g_usb_device_interrupt_transfer (
              device, 0x81, reply, reply_len, reply_read, HUEY_CONTROL_MESSAGE_TIMEOUT, NULL, error))
        return FALSE;
      cd_buffer_debug (CD_BUFFER_KIND_RESPONSE, reply, *reply_read);

      /* The return code and the echoed command are the least a reply
       * holds; anything shorter leaves them unset.  */
      if (*reply_read < 2)
        {
          g_set_error (
              error, HUEY_DEVICE_ERROR, 0, "short reply, got %" G_GSIZE_FORMAT " bytes", *reply_read);
          return FALSE;
        }
      // The echo is checked before the return code, so a reply to another command is refused even
      // if it says retry: 0x90 0x03 after request 0x16 is an error, not another read.
      if (reply[1] != request[0])
        {
          g_set_error (error, HUEY_DEVICE_ERROR, 0, "wrong command reply, got 0x%02x, expected 0x%02x",
              reply[1], request[0]);
          return FALSE;
        }
      switch (reply[0])
        {
        case HUEY_RC_SUCCESS:
          return TRUE;
        case HUEY_RC_LOCKED:
          g_set_error_literal (error, HUEY_DEVICE_ERROR, 0, "the device is locked");
          return FALSE;
          // The text need not be terminated: g_strndup stops at a zero byte or after the bytes
          // received, at most 6 of an 8-byte reply, and adds the terminator. The check for two
          // bytes above keeps the unsigned subtraction from wrapping.
          case HUEY_RC_ERROR: {
            g_autofree gchar *text = g_strndup (reinterpret_cast<const gchar *> (reply + 2), *reply_read - 2);
            g_set_error (error, HUEY_DEVICE_ERROR, 0, "failed to issue command: %s", text);
            return FALSE;
          }
        // Inside the switch, continue applies to the for loop and so starts the next read.
        case HUEY_RC_RETRY:
          continue;
        // Codes that huey_rc_to_string can name but that have no case here, such as
        // HUEY_RC_UNKNOWN_5A, end up here as errors too.
        default:
          g_set_error (error, HUEY_DEVICE_ERROR, 0, "return value unknown: 0x%02x", reply[0]);
          return FALSE;
        }
    }
  // Reached when every permitted read was answered with the retry code.
  g_set_error (error, HUEY_DEVICE_ERROR, 0, "gave up retrying after %i reads", HUEY_MAX_READ_RETRIES);
  return FALSE;
}

gboolean
huey_device_unlock (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  guint8 request[HUEY_REPORT_SIZE] = { HUEY_CMD_UNLOCK };
  guint8 reply[HUEY_REPORT_SIZE];
  // The code is four characters without a terminator and goes into bytes 1-4; bytes 5-7 stay zero.
  memcpy (request + 1, HUEY_UNLOCK_CODE, sizeof HUEY_UNLOCK_CODE);
  return huey_exchange (device, request, reply, error);
}

// VALUE has a set bit for each LED to light and is inverted on the way out: 0x0f is sent as 0xf0,
// and 0 as 0xff, which lights none. The cast drops the upper bits that ~ yields after promotion to
// int.
gboolean
huey_device_set_leds (GUsbDevice *device, guint8 value, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  /* The device lights the LEDs whose bits are clear.  */
  guint8 request[HUEY_REPORT_SIZE] = { HUEY_CMD_SET_LEDS, 0x00, static_cast<guint8> (~value) };
  guint8 reply[HUEY_REPORT_SIZE];
  return huey_exchange (device, request, reply, error);
}

// Returns -1 on failure. A real reading cannot be confused with it, since the unsigned 16-bit
// value divided by 125 lies between 0 and 524.28.
gdouble
huey_device_get_ambient (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), -1);
  g_return_val_if_fail (error == NULL || *error == NULL, -1);

  const guint8 request[HUEY_REPORT_SIZE] = { HUEY_CMD_GET_AMBIENT, 0x03 };
  guint8 reply[HUEY_REPORT_SIZE];
  if (!huey_exchange (device, request, reply, error))
    return -1;
  // The divisor is a double, so fractions survive: 0x01f4 is 500 and gives 4.0, while 501 gives
  // 4.008.
  return cd_buffer_read_uint16_be (reply + 5) / 125.0;
}

// The other register readers are all built on this one, so each byte they return costs a full
// request and reply. VALUE is written only on success.
gboolean
huey_device_read_register_byte (GUsbDevice *device, guint8 addr, guint8 *value, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  const guint8 request[HUEY_REPORT_SIZE] = { HUEY_CMD_REG_READ, addr, 0x00, 0x10, 0x3c, 0x06, 0x00, 0x00 };
  guint8 reply[HUEY_REPORT_SIZE];
  if (!huey_exchange (device, request, reply, error))
    return FALSE;
  *value = reply[3];
  return TRUE;
}

// Fills exactly LEN bytes and adds no terminator, so VALUE is not a C string by itself. If a read
// fails, the bytes before it have already been stored. A LEN of 0 succeeds without any transfer.
gboolean
huey_device_read_register_string (GUsbDevice *device, guint8 addr, gchar *value, gsize len, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  g_return_val_if_fail (len <= 255, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  for (gsize i = 0; i < len; i++)
    {
      // The cast wraps the address at 8 bits: three bytes from 0xfe come from 0xfe, 0xff and 0x00.
      guint8 byte = 0;
      if (!huey_device_read_register_byte (device, static_cast<guint8> (addr + i), &byte, error))
        return FALSE;
      value[i] = static_cast<gchar> (byte);
    }
  return TRUE;
}

gboolean
huey_device_read_register_word (GUsbDevice *device, guint8 addr, guint32 *value, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  // The bytes are gathered locally, so VALUE stays untouched unless all four reads succeed. The
  // lowest address holds the highest byte: 00 01 e2 40 gives 0x0001e240, or 123456.
  guint8 bytes[4];
  for (guint i = 0; i < 4; i++)
    if (!huey_device_read_register_byte (device, static_cast<guint8> (addr + i), &bytes[i], error))
      return FALSE;
  *value = cd_buffer_read_uint32_be (bytes);
  return TRUE;
}

gboolean
huey_device_read_register_float (GUsbDevice *device, guint8 addr, gfloat *value, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  guint32 word = 0;
  if (!huey_device_read_register_word (device, addr, &word, error))
    return FALSE;
  static_assert (sizeof word == sizeof *value);
  // Copies the bit pattern instead of converting the number: the word 0x3fc00000 becomes 1.5,
  // where an assignment would give about 1.07e9. The byte order was already settled when the word
  // was read.
  memcpy (value, &word, sizeof *value);
  return TRUE;
}

gboolean
huey_device_read_register_vector (GUsbDevice *device, guint8 addr, CdVec3 *value, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  // The components are written straight into the caller's vector, so a failure on the second float
  // leaves the first one changed.
  gdouble *data = cd_vec3_get_data (value);
  for (guint i = 0; i < 3; i++)
    {
      gfloat f = 0;
      if (!huey_device_read_register_float (device, static_cast<guint8> (addr + 4 * i), &f, error))
        return FALSE;
      data[i] = f;
    }
  return TRUE;
}

gboolean
huey_device_read_register_matrix (GUsbDevice *device, guint8 addr, CdMat3x3 *value, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (value != NULL, FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  gdouble *data = cd_mat33_get_data (value);
  // Nine floats of four bytes make 36 exchanges. From 0x36 the last float starts at 0x56 and ends
  // at 0x59. As with the vector, a failure part way leaves the earlier elements overwritten.
  for (guint i = 0; i < 9; i++)
    {
      gfloat f = 0;
      if (!huey_device_read_register_float (device, static_cast<guint8> (addr + 4 * i), &f, error))
        return FALSE;
      data[i] = f;
    }
  return TRUE;
}

gchar *
huey_device_get_serial_number (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);

  guint32 serial = 0;
  if (!huey_device_read_register_word (device, HUEY_REG_SERIAL, &serial, error))
    return NULL;
  // The register is printed as a signed number, so 0xffffffff gives "-1". The caller frees the
  // string with g_free.
  return g_strdup_printf ("%i", static_cast<gint32> (serial));
}

gchar *
huey_device_get_unlock_string (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);

  gchar text[5];
  if (!huey_device_read_register_string (device, HUEY_REG_UNLOCK, text, sizeof text, error))
    return NULL;
  // TEXT has no room for a terminator; g_strndup adds one. A zero byte in the register ends the
  // string early.
  return g_strndup (text, sizeof text);
}

gboolean
huey_device_measure_rgb (GUsbDevice *device, const guint16 multiplier[3], guint32 count[3], GError **error)
{
  // Red comes back in the reply to the measuring command itself, while green and blue have read
  // commands of their own, so the order matters. All three requests carry the same multipliers. On
  // failure the counts already read stay in COUNT.
  static const guint8 commands[3] = { HUEY_CMD_MEASURE_RGB, HUEY_CMD_READ_GREEN, HUEY_CMD_READ_BLUE };
  for (guint i = 0; i < 3; i++)
    if (!huey_measure_channel (device, commands[i], multiplier, &count[i], error))
      return FALSE;
  return TRUE;
}
