// The line settings of a port as terminal attributes.
#ifndef XENORBIT_LOQUET_PORT_SETTINGS_H
#define XENORBIT_LOQUET_PORT_SETTINGS_H

#include <xenorbit/loquet-serial-connection.h>

#include <termios.h>

/* Puts @t in raw mode (no echo, no line editing, no translation of bytes)
 * with reads that return at once with what has arrived, and programs the
 * rate (one of 300 to 115200, else 0), the byte size (5, 6 or 7, else 8),
 * the parity and the stop bits (one for 1, else two). */
G_GNUC_INTERNAL void loquet_port_settings_apply (
    struct termios *t, gint baud_rate, gint data_bits, gint stop_bits, LoquetParity parity);

#endif
