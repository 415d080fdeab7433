/* A serial connection behind a platform-neutral interface: open with line
 * settings, read and write bytes, and a "new-data" signal when received
 * bytes may be read. */
#ifndef XENORBIT_LOQUET_SERIAL_CONNECTION_H
#define XENORBIT_LOQUET_SERIAL_CONNECTION_H

#include <glib-object.h>

G_BEGIN_DECLS

/* Line settings: the parity bit and the flow control (XON/XOFF, RTS/CTS
 * or both).  Both enums are registered as GTypes for the connection's
 * "parity" and "flow-control" properties. */
typedef enum {
  LOQUET_PARITY_NONE,
  LOQUET_PARITY_ODD,
  LOQUET_PARITY_EVEN
} LoquetParity;
typedef enum {
  LOQUET_FLOW_CONTROL_NONE,
  LOQUET_FLOW_CONTROL_SOFTWARE,
  LOQUET_FLOW_CONTROL_HARDWARE,
  LOQUET_FLOW_CONTROL_BOTH
} LoquetFlowControl;
#define LOQUET_TYPE_PARITY (loquet_parity_get_type ())
#define LOQUET_TYPE_FLOW_CONTROL (loquet_flow_control_get_type ())
GType loquet_parity_get_type (void) G_GNUC_CONST;
GType loquet_flow_control_get_type (void) G_GNUC_CONST;

#define LOQUET_TYPE_SERIAL_CONNECTION (loquet_serial_connection_get_type ())
#define LOQUET_SERIAL_CONNECTION(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOQUET_TYPE_SERIAL_CONNECTION, LoquetSerialConnection))
#define LOQUET_IS_SERIAL_CONNECTION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOQUET_TYPE_SERIAL_CONNECTION))
#define LOQUET_SERIAL_CONNECTION_GET_INTERFACE(obj) \
  (G_TYPE_INSTANCE_GET_INTERFACE ((obj), LOQUET_TYPE_SERIAL_CONNECTION, LoquetSerialConnectionInterface))

/* The interface a platform's connection implements; every method is
 * required, and the functions below just call them.  The interface also
 * has a property for each setting, "is-opened", and the "new-data" signal
 * (no arguments), emitted in the main context that polls the port while
 * received bytes wait to be read.  Connections are not thread-safe. */
typedef struct _LoquetSerialConnection LoquetSerialConnection;
typedef struct _LoquetSerialConnectionInterface LoquetSerialConnectionInterface;
struct _LoquetSerialConnectionInterface {
  GTypeInterface parent_iface;
  void (*open) (LoquetSerialConnection *self, const gchar *device, gint baud_rate, gint data_bits,
      gint stop_bits, LoquetParity parity, LoquetFlowControl flow_control);
  void (*close) (LoquetSerialConnection *self);
  gsize (*read) (LoquetSerialConnection *self, guint8 *buffer, gsize length);
  gsize (*write) (LoquetSerialConnection *self, const guint8 *data, gsize length);
  void (*flush) (LoquetSerialConnection *self);
  const gchar *(*get_device) (LoquetSerialConnection *self);
  gint (*get_baud_rate) (LoquetSerialConnection *self);
  gint (*get_data_bits) (LoquetSerialConnection *self);
  gint (*get_stop_bits) (LoquetSerialConnection *self);
  LoquetParity (*get_parity) (LoquetSerialConnection *self);
  LoquetFlowControl (*get_flow_control) (LoquetSerialConnection *self);
  gboolean (*get_is_opened) (LoquetSerialConnection *self);
};
GType loquet_serial_connection_get_type (void) G_GNUC_CONST;

/**
 * loquet_serial_connection_open:
 * @self: a #LoquetSerialConnection
 * @device: the device to open, for example /dev/ttyS0
 * @baud_rate: the speed in bits per second: 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600 or
 *   115200 (any other hangs the line up)
 * @data_bits: the bits of a character, 5 to 8 (any other counts as 8)
 * @stop_bits: 1 for one stop bit, any other for two
 * @parity: the parity bit of each character
 * @flow_control: the flow control to record; this platform's connection does not set it on the line
 *
 * Records the settings and, unless the connection is open already, opens
 * @device with them; whether that worked shows in the "is-opened"
 * property.
 */
void loquet_serial_connection_open (LoquetSerialConnection *self, const gchar *device, gint baud_rate,
    gint data_bits, gint stop_bits, LoquetParity parity, LoquetFlowControl flow_control);
/**
 * loquet_serial_connection_close:
 * @self: a #LoquetSerialConnection
 *
 * Closes the connection, if it is open.
 */
void loquet_serial_connection_close (LoquetSerialConnection *self);
/**
 * loquet_serial_connection_read:
 * @self: a #LoquetSerialConnection
 * @buffer: (out caller-allocates) (array length=length): where the bytes are put
 * @length: the room at @buffer, in bytes
 *
 * Reads what has arrived, at most @length bytes, without waiting; returns
 * the count (0 when closed).
 */
gsize loquet_serial_connection_read (LoquetSerialConnection *self, guint8 *buffer, gsize length);
/**
 * loquet_serial_connection_write:
 * @self: a #LoquetSerialConnection
 * @data: (array length=length): the bytes
 * @length: the number of bytes at @data
 *
 * Writes @length bytes; returns how many went out (0 when closed).
 */
gsize loquet_serial_connection_write (LoquetSerialConnection *self, const guint8 *data, gsize length);
/**
 * loquet_serial_connection_flush:
 * @self: a #LoquetSerialConnection
 *
 * Discards pending input, then pending output.
 */
void loquet_serial_connection_flush (LoquetSerialConnection *self);
/**
 * loquet_serial_connection_get_device:
 * @self: a #LoquetSerialConnection
 *
 * The device is owned by the connection.
 *
 * Returns: (transfer none) (nullable): the device, NULL before the first open
 */
const gchar *loquet_serial_connection_get_device (LoquetSerialConnection *self);
/**
 * loquet_serial_connection_get_baud_rate:
 * @self: a #LoquetSerialConnection
 *
 * The speed recorded by the last open, in bits per second.
 */
gint loquet_serial_connection_get_baud_rate (LoquetSerialConnection *self);
/**
 * loquet_serial_connection_get_data_bits:
 * @self: a #LoquetSerialConnection
 *
 * The bits of a character recorded by the last open.
 */
gint loquet_serial_connection_get_data_bits (LoquetSerialConnection *self);
/**
 * loquet_serial_connection_get_stop_bits:
 * @self: a #LoquetSerialConnection
 *
 * The stop bits recorded by the last open.
 */
gint loquet_serial_connection_get_stop_bits (LoquetSerialConnection *self);
/**
 * loquet_serial_connection_get_parity:
 * @self: a #LoquetSerialConnection
 *
 * The parity recorded by the last open.
 */
LoquetParity loquet_serial_connection_get_parity (LoquetSerialConnection *self);
/**
 * loquet_serial_connection_get_flow_control:
 * @self: a #LoquetSerialConnection
 *
 * The flow control recorded by the last open.
 */
LoquetFlowControl loquet_serial_connection_get_flow_control (LoquetSerialConnection *self);
/**
 * loquet_serial_connection_get_is_opened:
 * @self: a #LoquetSerialConnection
 *
 * Whether the connection is open.
 */
gboolean loquet_serial_connection_get_is_opened (LoquetSerialConnection *self);

/**
 * loquet_create_serial_connection:
 *
 * A new connection of this platform's kind.
 *
 * Returns: (transfer full): a new connection
 */
LoquetSerialConnection *loquet_create_serial_connection (void);

G_END_DECLS

#endif
