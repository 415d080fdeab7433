/* The DTP94 colorimeter: ASCII commands out on interrupt endpoint 0x02,
 * answers in on 0x81.  */
#include <mucolo/dtp94-device.h>

#include <cstring>
#include <vector>

namespace {

// Runs the command exchange in layers. dtp94_device_send_data does one write and one read,
// exchange() wraps it around a Reply, issue() judges the return code, and dtp94_device_send_cmd
// repeats the command while the device is busy. Setup and mode changes use that last layer; the
// reading and the serial number call exchange() directly, because their answers carry data before
// the code. Nothing is remembered between calls, so the caller has to run the setup before taking
// a sample.
constexpr guint DTP94_USB_TIMEOUT_MS = 50000;
/* The most an answer holds.  */
constexpr gsize DTP94_MAX_READ = 128;
/* A command answered busy is tried this many times in all.  */
constexpr guint DTP94_MAX_ATTEMPTS = 6;

/* Where the numbers of a reading start: "X<number>\tY<number>\tZ<number>\r". */
constexpr gsize DTP94_X_AT = 1;
// The offsets assume fields of fixed width: X at 0, ten characters of number, a tab at 11, Y at 12
// and its number at 13. The same step of 12 leads to 25 for Z.
constexpr gsize DTP94_Y_AT = 13;
constexpr gsize DTP94_Z_AT = 25;

/* An answer buffer that stays terminated whatever the device sends.  */
struct Reply {
  // One byte more than exchange() lets the transfer fill, so the last byte stays 0.
  guint8 bytes[DTP94_MAX_READ + 1] = {};
  gsize length = 0;

  // Returns a copy the caller frees; it ends at length or at the first zero byte.
  gchar *
  text () const
  {
    return g_strndup (reinterpret_cast<const gchar *> (bytes), length);
  }
  /* The index of the first carriage return, or -1.  */
  gssize
  find_cr () const
  {
    // Searches only the bytes received, and a zero byte among them does not stop it.
    const void *cr = memchr (bytes, '\r', length);
    return cr == NULL ? -1 : static_cast<const guint8 *> (cr) - bytes;
  }
  /* Whether "<00>" follows the carriage return at CR.  */
  bool
  ok_after (gssize cr) const
  {
    // The carriage return and the four characters after it must all have arrived: with CR at 3,
    // length has to be at least 8. Testing for -1 first keeps the cast from turning it into a huge
    // index.
    return cr >= 0 && static_cast<gsize> (cr) + 5 <= length && memcmp (bytes + cr + 1, "<00>", 4) == 0;
  }
};

gboolean
exchange (GUsbDevice *device, const gchar *command, Reply &reply, GError **error)
{
  // Passes DTP94_MAX_READ and not the size of the array, which is what protects the terminator.
  return dtp94_device_send_data (device, reinterpret_cast<const guint8 *> (command), strlen (command),
      reply.bytes, DTP94_MAX_READ, &reply.length, error);
}

void
unexpected_response (const Reply &reply, GError **error)
{
  g_autofree gchar *text = reply.text ();
  g_set_error (error, DTP94_DEVICE_ERROR, DTP94_DEVICE_ERROR_UNEXPECTED_RESPONSE,
      "unexpected response from device: %s", text);
}

/* One try of a command.  */
gboolean
issue (GUsbDevice *device, const gchar *command, GError **error)
{
  Reply reply;
  if (!exchange (device, command, reply, error))
    return FALSE;
  // A plain command is answered by the return code alone, so it is expected at the very start of
  // the reply.
  const guint8 rc = dtp94_rc_parse (reply.bytes, reply.length);
  if (rc == DTP94_RC_OK)
    return TRUE;
  // The device's bad-command code counts as busy here, which is what makes dtp94_device_send_cmd
  // try again; every other code but ok ends the command at once.
  if (rc == DTP94_RC_BAD_COMMAND)
    {
      g_set_error_literal (error, DTP94_DEVICE_ERROR, DTP94_DEVICE_ERROR_BUSY, "device busy");
      return FALSE;
    }
  g_autofree gchar *text = reply.text ();
  // Codes outside the table have no name, and NULL must not reach the %s below.
  const gchar *name = dtp94_rc_to_string (rc);
  g_set_error (error, DTP94_DEVICE_ERROR, DTP94_DEVICE_ERROR_UNEXPECTED_RESPONSE,
      "unexpected response from device: %s [%s]", text, name != NULL ? name : "");
  return FALSE;
}

} // namespace

G_DEFINE_QUARK (Dtp94DeviceError, dtp94_device_error)

const gchar *
dtp94_rc_to_string (guint8 rc)
{
  switch (rc)
    {
    case DTP94_RC_OK:
      return "ok";
    case DTP94_RC_BAD_COMMAND:
      return "bad-command";
    case DTP94_RC_PRM_RANGE:
      return "prm-range";
    case DTP94_RC_MEMORY_OVERFLOW:
      return "memory-overflow";
    case DTP94_RC_INVALID_BAUD_RATE:
      return "invalid-baud-rate";
    case DTP94_RC_TIMEOUT:
      return "timeout";
    case DTP94_RC_SYNTAX_ERROR:
      return "syntax-error";
    case DTP94_RC_NO_DATA_AVAILABLE:
      return "no-data-available";
    case DTP94_RC_MISSING_PARAMETER:
      return "missing-parameter";
    case DTP94_RC_CALIBRATION_DENIED:
      return "calibration-denied";
    case DTP94_RC_NEEDS_OFFSET_CAL:
      return "needs-offset-cal";
    case DTP94_RC_NEEDS_RATIO_CAL:
      return "needs-ratio-cal";
    case DTP94_RC_NEEDS_LUMINANCE_CAL:
      return "needs-luminance-cal";
    case DTP94_RC_NEEDS_WHITE_POINT_CAL:
      return "needs-white-point-cal";
    case DTP94_RC_INVALID_READING:
      return "invalid-reading";
    case DTP94_RC_BAD_COMP_TABLE:
      return "bad-comp-table";
    case DTP94_RC_TOO_MUCH_LIGHT:
      return "too-much-light";
    case DTP94_RC_NOT_ENOUGH_LIGHT:
      return "not-enough-light";
    case DTP94_RC_NEEDS_BLACK_POINT_CAL:
      return "needs-black-point-cal";
    case DTP94_RC_BAD_SERIAL_NUMBER:
      return "bad-serial-number";
    case DTP94_RC_NO_MODULATION:
      return "no-modulation";
    case DTP94_RC_EEPROM_FAILURE:
      return "eeprom-failure";
    case DTP94_RC_FLASH_WRITE_FAILURE:
      return "flash-write-failure";
    case DTP94_RC_INST_INTERNAL_ERROR:
      return "inst-internal-error";
    default:
      return NULL;
    }
}

guint8
dtp94_rc_parse (const guint8 *data, gsize length)
{
  g_return_val_if_fail (data != NULL || length == 0, DTP94_RC_UNKNOWN);
  // The length is tested first, so the four bytes are read only when they exist. Whatever follows
  // the closing bracket is ignored.
  if (length <= 3 || data[0] != '<' || data[1] == '\0' || data[2] == '\0' || data[3] != '>')
    return DTP94_RC_UNKNOWN;
  /* Two hexadecimal digits; anything else is no return code, not "ok".  */
  const gint hi = g_ascii_xdigit_value (static_cast<gchar> (data[1]));
  const gint lo = g_ascii_xdigit_value (static_cast<gchar> (data[2]));
  if (hi < 0 || lo < 0)
    return DTP94_RC_UNKNOWN;
  // "<2a>" gives 2 * 16 + 10 = 42, which is DTP94_RC_NEEDS_BLACK_POINT_CAL.
  return static_cast<guint8> (hi * 16 + lo);
}

gboolean
dtp94_device_send_data (GUsbDevice *device, const guint8 *request, gsize request_len, guint8 *reply,
    gsize reply_len, gsize *reply_read, GError **error)
{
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
  // No cancellable is passed, so a silent device holds the caller until the timeout.
  if (!g_usb_device_interrupt_transfer (
          device, 0x02, out.data (), out.size (), &sent, DTP94_USB_TIMEOUT_MS, NULL, error))
    return FALSE;
  *reply_read = 0;
  // Reached only when the request went out. A reply shorter than the buffer is normal, so callers
  // must go by *reply_read and not by reply_len.
  if (!g_usb_device_interrupt_transfer (
          device, 0x81, reply, reply_len, reply_read, DTP94_USB_TIMEOUT_MS, NULL, error))
    return FALSE;
  cd_buffer_debug (CD_BUFFER_KIND_RESPONSE, reply, *reply_read);
  return TRUE;
}

gboolean
dtp94_device_send_cmd (GUsbDevice *device, const gchar *command, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (command != NULL && command[0] != '\0', FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  // An attempt waits on two transfers of up to 50 seconds, so six of them can block for as long as
  // ten minutes.
  for (guint i = 0;; i++)
    {
      // Fresh for each attempt: a busy error that is skipped is freed at the end of the pass, and
      // issue() always starts with an empty error.
      g_autoptr (GError) error_local = NULL;
      if (issue (device, command, &error_local))
        return TRUE;
      // i counts from 0, so the sixth attempt has i = 5 and fails this test; its busy error then
      // goes to the caller. Transfer errors and other return codes are never retried.
      if (i + 1 < DTP94_MAX_ATTEMPTS
          && g_error_matches (error_local, DTP94_DEVICE_ERROR, DTP94_DEVICE_ERROR_BUSY))
        {
          g_debug ("ignoring %s", error_local->message);
          continue;
        }
      // Ownership moves to the caller; without the steal, the automatic cleanup would free the
      // error a second time.
      g_propagate_error (error, g_steal_pointer (&error_local));
      return FALSE;
    }
}

gboolean
dtp94_device_setup (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), FALSE);
  g_return_val_if_fail (error == NULL || *error == NULL, FALSE);

  static const gchar *const commands[] = {
    "0PR\r",
    "0PR\r",
    "0207CF\r",
    "0008CF\r",
    "010ACF\r",
    "0019CF\r",
    "EFC\r",
    "0117CF\r",
  };
  // The commands go out in the order listed, and the first failure stops the sequence. Those
  // already accepted are not undone, so a caller that tries again starts from the first one.
  for (const gchar *command : commands)
    if (!dtp94_device_send_cmd (device, command, error))
      return FALSE;
  return TRUE;
}

CdColorXYZ *
dtp94_device_take_sample (GUsbDevice *device, CdSensorCap cap, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);

  const gchar *mode;
  switch (cap)
    {
    case CD_SENSOR_CAP_LCD:
      mode = "0216CF\r";
      break;
    case CD_SENSOR_CAP_CRT:
    case CD_SENSOR_CAP_PLASMA:
      mode = "0116CF\r";
      break;
    default:
      // Refused before any transfer, so the device keeps the mode it had.
      g_set_error (error, DTP94_DEVICE_ERROR, DTP94_DEVICE_ERROR_NO_SUPPORT,
          "DTP94 cannot measure in %s mode", cd_sensor_cap_to_string (cap));
      return NULL;
    }
  // The mode is sent before every reading, so successive calls may name different kinds of
  // display.
  if (!dtp94_device_send_cmd (device, mode, error))
    return NULL;

  Reply reply;
  // dtp94_device_send_cmd would not do here: the answer starts with the X field, which
  // dtp94_rc_parse would take for an unknown code. A busy reply is therefore not retried but
  // reported as unexpected.
  if (!exchange (device, "RM\r", reply, error))
    return NULL;
  /* The numbers come before the carriage return; a reading that ends
   * before the Z field holds no reading at all.  */
  const gssize cr = reply.find_cr ();
  // The carriage return must lie beyond index 25, which leaves at least one character for Z.
  // ok_after() has ruled out -1 by the time of the cast.
  if (!reply.ok_after (cr) || static_cast<gsize> (cr) <= DTP94_Z_AT)
    {
      unexpected_response (reply, error);
      return NULL;
    }
  // Ends each number with a terminator of its own. This has to follow the checks, which need the
  // carriage return in place and the untouched text for the error.
  for (gsize i = 0; i < reply.length; i++)
    if (reply.bytes[i] == '\t' || reply.bytes[i] == '\r')
      reply.bytes[i] = '\0';
  const gchar *text = reinterpret_cast<const gchar *> (reply.bytes);
  CdColorXYZ *sample = cd_color_xyz_new ();
  // g_ascii_strtod expects a decimal point in every locale, where strtod could want a comma.
  cd_color_xyz_set (sample, g_ascii_strtod (text + DTP94_X_AT, NULL),
      g_ascii_strtod (text + DTP94_Y_AT, NULL), g_ascii_strtod (text + DTP94_Z_AT, NULL));
  return sample;
}

gchar *
dtp94_device_get_serial (GUsbDevice *device, GError **error)
{
  g_return_val_if_fail (G_USB_IS_DEVICE (device), NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);

  Reply reply;
  if (!exchange (device, "SV\r", reply, error))
    return NULL;
  const gssize cr = reply.find_cr ();
  // Also covers a reply without a carriage return, so cr is not negative in the copy below.
  if (!reply.ok_after (cr))
    {
      unexpected_response (reply, error);
      return NULL;
    }
  // Copies only what precedes the carriage return: "123\r<00>" gives "123".
  return g_strndup (reinterpret_cast<const gchar *> (reply.bytes), cr);
}
