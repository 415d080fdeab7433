/* The Huey colorimeter's command exchange and internal registers.
 *
 * Every call blocks on USB transfers on the caller's thread.  The device
 * must be opened by the caller; most commands also need it unlocked with
 * huey_device_unlock() first.  */
#ifndef MUCHROA_HUEY_DEVICE_H
#define MUCHROA_HUEY_DEVICE_H

#include <glib-object.h>
/* colord's matrix header declares its functions without C linkage of its
 * own; give it that before the rest of colord includes it.  */
G_BEGIN_DECLS
#include <colord/cd-math.h>
G_END_DECLS
#include <colord.h>
#include <gusb.h>

G_BEGIN_DECLS

/* Every device error carries this domain and code 0; transfer errors
 * keep libgusb's domain and code.  */
#define HUEY_DEVICE_ERROR (huey_device_error_quark ())
GQuark huey_device_error_quark (void);

/* Return codes, reply byte 0.  */
#define HUEY_RC_SUCCESS 0x00
#define HUEY_RC_UNKNOWN_5A 0x5a
#define HUEY_RC_ERROR 0x80
#define HUEY_RC_UNKNOWN_81 0x81
#define HUEY_RC_RETRY 0x90
#define HUEY_RC_LOCKED 0xc0

/* Command codes, request byte 0.  */
#define HUEY_CMD_GET_STATUS 0x00
#define HUEY_CMD_READ_GREEN 0x02
#define HUEY_CMD_READ_BLUE 0x03
#define HUEY_CMD_SET_INTEGRATION_TIME 0x05
#define HUEY_CMD_GET_INTEGRATION_TIME 0x06
#define HUEY_CMD_REG_WRITE 0x07
#define HUEY_CMD_REG_READ 0x08
#define HUEY_CMD_UNLOCK 0x0e
#define HUEY_CMD_UNKNOWN_0F 0x0f
#define HUEY_CMD_UNKNOWN_10 0x10
#define HUEY_CMD_UNKNOWN_11 0x11
#define HUEY_CMD_UNKNOWN_12 0x12
#define HUEY_CMD_MEASURE_RGB_CRT 0x13
#define HUEY_CMD_UNKNOWN_15 0x15
#define HUEY_CMD_MEASURE_RGB 0x16
#define HUEY_CMD_GET_AMBIENT 0x17
#define HUEY_CMD_SET_LEDS 0x18
#define HUEY_CMD_MEASURE_RGB_ALT 0x19
#define HUEY_CMD_UNKNOWN_21 0x21

/* Register addresses; multi-byte values are big-endian.  */
#define HUEY_REG_SERIAL 0x00
#define HUEY_REG_CALIBRATION_LCD 0x04
#define HUEY_REG_CALIBRATION_CRT 0x36
#define HUEY_REG_DARK_OFFSET 0x67
#define HUEY_REG_UNLOCK 0x7a
#define HUEY_REG_CALIBRATION_VALUE 0x94

/* Sizes of the command exchange.  */
#define HUEY_MAX_READ_RETRIES 5
#define HUEY_CONTROL_MESSAGE_TIMEOUT 50000 /* ms */

/**
 * huey_device_send_data:
 * @device: the opened Huey device
 * @request: (array length=request_len): the request
 * @request_len: the number of bytes of @request
 * @reply: (out caller-allocates) (array length=reply_len): where the reply is put
 * @reply_len: the size of @reply in bytes
 * @reply_read: (out): where the length of the reply is put
 * @error: where the error is put, or NULL
 *
 * The device calls block on USB transfers of up to
 * HUEY_CONTROL_MESSAGE_TIMEOUT each and return FALSE (NULL, -1) with
 * @error set: a transfer error of GUsb or HUEY_DEVICE_ERROR for a short,
 * mismatched, locked or failed reply.
 *
 * send_data sends @request and reads replies (up to
 * HUEY_MAX_READ_RETRIES while the device says it is busy) into @reply,
 * storing the length read in *@reply_read.  unlock sends the unlock code;
 * set_leds lights the LEDs whose bits are set in @value.
 */
gboolean huey_device_send_data (GUsbDevice *device, const guint8 *request, gsize request_len, guint8 *reply,
    gsize reply_len, gsize *reply_read, GError **error);
/**
 * huey_device_unlock:
 * @device: the opened Huey device
 * @error: where the error is put, or NULL
 */
gboolean huey_device_unlock (GUsbDevice *device, GError **error);
/**
 * huey_device_set_leds:
 * @device: the opened Huey device
 * @value: the LEDs to light, one bit each; the others go out
 * @error: where the error is put, or NULL
 */
gboolean huey_device_set_leds (GUsbDevice *device, guint8 value, GError **error);
/**
 * huey_device_get_ambient:
 * @device: the opened Huey device
 * @error: where the error is put, or NULL
 *
 * The ambient light level, or -1 on failure.
 */
gdouble huey_device_get_ambient (GUsbDevice *device, GError **error);

/**
 * huey_device_read_register_byte:
 * @device: the opened Huey device
 * @addr: the register's address
 * @value: (out): where the byte is put
 * @error: where the error is put, or NULL
 *
 * Register reads: a byte, and the words, floats, vectors and matrices
 * stored from ADDR onwards; each fills *@value.
 */
gboolean huey_device_read_register_byte (GUsbDevice *device, guint8 addr, guint8 *value, GError **error);
/**
 * huey_device_read_register_string:
 * @device: the opened Huey device
 * @addr: the address of the first register
 * @value: (out caller-allocates) (array length=len): where the bytes are put
 * @len: the number of bytes to read, at most 255
 * @error: where the error is put, or NULL
 *
 * Reads LEN (at most 255) bytes from ADDR onwards, without a terminator.
 */
gboolean huey_device_read_register_string (
    GUsbDevice *device, guint8 addr, gchar *value, gsize len, GError **error);
/**
 * huey_device_read_register_word:
 * @device: the opened Huey device
 * @addr: the address of the word's first register
 * @value: (out): where the word is put
 * @error: where the error is put, or NULL
 */
gboolean huey_device_read_register_word (GUsbDevice *device, guint8 addr, guint32 *value, GError **error);
/**
 * huey_device_read_register_float:
 * @device: the opened Huey device
 * @addr: the address of the float's first register
 * @value: (out): where the float is put
 * @error: where the error is put, or NULL
 */
gboolean huey_device_read_register_float (GUsbDevice *device, guint8 addr, gfloat *value, GError **error);
/**
 * huey_device_read_register_vector:
 * @device: the opened Huey device
 * @addr: the address of the vector's first register
 * @value: (out caller-allocates): where the vector is put
 * @error: where the error is put, or NULL
 */
gboolean huey_device_read_register_vector (GUsbDevice *device, guint8 addr, CdVec3 *value, GError **error);
/**
 * huey_device_read_register_matrix:
 * @device: the opened Huey device
 * @addr: the address of the matrix's first register
 * @value: (out caller-allocates): where the matrix is put
 * @error: where the error is put, or NULL
 */
gboolean huey_device_read_register_matrix (GUsbDevice *device, guint8 addr, CdMat3x3 *value, GError **error);

/**
 * huey_device_get_serial_number:
 * @device: the opened Huey device
 * @error: where the error is put, or NULL
 *
 * The serial number in decimal, and the unlock string (up to five
 * characters), newly allocated (g_free() them).
 *
 * Returns: (transfer full) (nullable): the serial number
 */
gchar *huey_device_get_serial_number (GUsbDevice *device, GError **error);
/**
 * huey_device_get_unlock_string:
 * @device: the opened Huey device
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the unlock string
 */
gchar *huey_device_get_unlock_string (GUsbDevice *device, GError **error);

/**
 * huey_rc_to_string:
 * @value: a return code, one of the HUEY_RC_ values
 *
 * Static names of return and command codes, or NULL.
 *
 * Returns: (transfer none) (nullable): the name of the return code
 */
const gchar *huey_rc_to_string (guchar value);
/**
 * huey_cmd_code_to_string:
 * @value: a command code, one of the HUEY_CMD_ values
 *
 * Returns: (transfer none) (nullable): the name of the command
 */
const gchar *huey_cmd_code_to_string (guchar value);

G_END_DECLS

#endif
