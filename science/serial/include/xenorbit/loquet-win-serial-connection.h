/* The serial connection on this machine's serial ports (terminal devices,
 * pseudo-terminals included), polled from the default main context. */
#ifndef XENORBIT_LOQUET_WIN_SERIAL_CONNECTION_H
#define XENORBIT_LOQUET_WIN_SERIAL_CONNECTION_H

#include <xenorbit/loquet-serial-connection.h>

G_BEGIN_DECLS

#define LOQUET_TYPE_WIN_SERIAL_CONNECTION (loquet_win_serial_connection_get_type ())
#define LOQUET_WIN_SERIAL_CONNECTION(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), LOQUET_TYPE_WIN_SERIAL_CONNECTION, LoquetWinSerialConnection))
#define LOQUET_IS_WIN_SERIAL_CONNECTION(obj) \
  (G_TYPE_CHECK_INSTANCE_TYPE ((obj), LOQUET_TYPE_WIN_SERIAL_CONNECTION))

/* The connection GObject.  Opening takes the device for itself (exclusive
 * mode, non-blocking) and adds a timeout to the global default main
 * context that emits "new-data" while bytes wait; closing or finalizing
 * removes it.  _new returns a new, closed connection (unref it);
 * _construct is the same for a subclass @object_type. */
typedef struct _LoquetWinSerialConnection LoquetWinSerialConnection;
typedef struct _LoquetWinSerialConnectionClass LoquetWinSerialConnectionClass;
typedef struct _LoquetWinSerialConnectionPrivate LoquetWinSerialConnectionPrivate;
struct _LoquetWinSerialConnection {
  GObject parent_instance;
  LoquetWinSerialConnectionPrivate *priv;
};
struct _LoquetWinSerialConnectionClass {
  GObjectClass parent_class;
};
GType loquet_win_serial_connection_get_type (void) G_GNUC_CONST;
/**
 * loquet_win_serial_connection_new:
 *
 * Returns: (transfer full): a new connection
 */
LoquetWinSerialConnection *loquet_win_serial_connection_new (void);
/**
 * loquet_win_serial_connection_construct:
 * @object_type: the GType to make, LOQUET_TYPE_WIN_SERIAL_CONNECTION or a subclass
 *
 * Returns: (transfer full): a new connection of type @object_type
 */
LoquetWinSerialConnection *loquet_win_serial_connection_construct (GType object_type);

G_END_DECLS

#endif
