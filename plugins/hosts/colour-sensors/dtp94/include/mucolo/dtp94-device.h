/* The DTP94 colorimeter's ASCII command language: each command is a short
 * text ending in a carriage return, each answer ends with a carriage
 * return and a return code in angle brackets such as "<00>".
 *
 * Every call blocks on USB transfers on the caller's thread.  */
#ifndef MUCOLO_DTP94_DEVICE_H
#define MUCOLO_DTP94_DEVICE_H

#include <colord.h>
#include <gusb.h>

G_BEGIN_DECLS

/* Transfer errors keep libgusb's domain and code.  */
#define DTP94_DEVICE_ERROR (dtp94_device_error_quark ())
GQuark dtp94_device_error_quark (void);

/* Codes of DTP94_DEVICE_ERROR: a reply other than the one expected, a
 * device that stays busy, and a request the device does not support. */
typedef enum {
  DTP94_DEVICE_ERROR_UNEXPECTED_RESPONSE = 0,
  DTP94_DEVICE_ERROR_BUSY = 1,
  DTP94_DEVICE_ERROR_NO_SUPPORT = 2
} Dtp94DeviceError;

/* Return codes.  */
#define DTP94_RC_OK 0x00
#define DTP94_RC_BAD_COMMAND 0x01
#define DTP94_RC_PRM_RANGE 0x02
#define DTP94_RC_MEMORY_OVERFLOW 0x04
#define DTP94_RC_INVALID_BAUD_RATE 0x05
#define DTP94_RC_TIMEOUT 0x07
#define DTP94_RC_SYNTAX_ERROR 0x08
#define DTP94_RC_NO_DATA_AVAILABLE 0x0b
#define DTP94_RC_MISSING_PARAMETER 0x0c
#define DTP94_RC_CALIBRATION_DENIED 0x0d
#define DTP94_RC_NEEDS_OFFSET_CAL 0x16
#define DTP94_RC_NEEDS_RATIO_CAL 0x17
#define DTP94_RC_NEEDS_LUMINANCE_CAL 0x18
#define DTP94_RC_NEEDS_WHITE_POINT_CAL 0x19
#define DTP94_RC_INVALID_READING 0x20
#define DTP94_RC_BAD_COMP_TABLE 0x25
#define DTP94_RC_TOO_MUCH_LIGHT 0x28
#define DTP94_RC_NOT_ENOUGH_LIGHT 0x29
#define DTP94_RC_NEEDS_BLACK_POINT_CAL 0x2a
#define DTP94_RC_BAD_SERIAL_NUMBER 0x40
#define DTP94_RC_NO_MODULATION 0x50
#define DTP94_RC_EEPROM_FAILURE 0x70
#define DTP94_RC_FLASH_WRITE_FAILURE 0x71
#define DTP94_RC_INST_INTERNAL_ERROR 0x7f
/* What dtp94_rc_parse() gives for a reply without a return code.  */
#define DTP94_RC_UNKNOWN 0xff

/**
 * dtp94_device_send_data:
 * @device: the opened DTP94 device
 * @request: (array length=request_len): the request
 * @request_len: the number of bytes of @request, not 0
 * @reply: (out caller-allocates) (array length=reply_len): where the reply is put
 * @reply_len: the size of @reply in bytes, not 0
 * @reply_read: (out): where the length of the reply is put
 * @error: where the error is put, or NULL
 *
 * Sends @request and reads one reply into @reply, storing its length in
 * *@reply_read; it blocks on two USB transfers of up to 50 seconds
 * each.  FALSE with @error set (libgusb's) on a
 * failed transfer.  The device calls below block likewise: use them from
 * one thread, away from a main loop that must stay responsive.
 */
gboolean dtp94_device_send_data (GUsbDevice *device, const guint8 *request, gsize request_len, guint8 *reply,
    gsize reply_len, gsize *reply_read, GError **error);
/**
 * dtp94_device_send_cmd:
 * @device: the opened DTP94 device
 * @command: the ASCII command, not empty, ending in its carriage return ("RM\r")
 * @error: where the error is put, or NULL
 *
 * Sends COMMAND (with its carriage return) and wants "<00>" back; busy
 * replies are retried.
 */
gboolean dtp94_device_send_cmd (GUsbDevice *device, const gchar *command, GError **error);
/**
 * dtp94_device_setup:
 * @device: the opened DTP94 device
 * @error: where the error is put, or NULL
 */
gboolean dtp94_device_setup (GUsbDevice *device, GError **error);
/**
 * dtp94_device_take_sample:
 * @device: the opened DTP94 device, set up
 * @cap: the kind of display: CD_SENSOR_CAP_LCD, CD_SENSOR_CAP_CRT or CD_SENSOR_CAP_PLASMA; others
 *   fail with DTP94_DEVICE_ERROR_NO_SUPPORT
 * @error: where the error is put, or NULL
 *
 * One XYZ reading for the kind of display CAP names; free it with
 * cd_color_xyz_free().
 *
 * Returns: (transfer full) (nullable): the reading
 */
CdColorXYZ *dtp94_device_take_sample (GUsbDevice *device, CdSensorCap cap, GError **error);
/**
 * dtp94_device_get_serial:
 * @device: the opened DTP94 device
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the serial number
 */
gchar *dtp94_device_get_serial (GUsbDevice *device, GError **error);

/**
 * dtp94_rc_parse:
 * @data: (nullable) (array length=length): the reply, NULL when @length is 0
 * @length: the number of bytes of @data
 *
 * The return code a reply starts with, or DTP94_RC_UNKNOWN.
 */
guint8 dtp94_rc_parse (const guint8 *data, gsize length);
/**
 * dtp94_rc_to_string:
 * @rc: a return code, one of the DTP94_RC_ values
 *
 * Static names of return codes, or NULL.
 *
 * Returns: (transfer none) (nullable): the name of the return code
 */
const gchar *dtp94_rc_to_string (guint8 rc);

G_END_DECLS

#endif
