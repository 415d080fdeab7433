/* The serial-line layer: devices over descriptors, with terminal states
   that can be saved and restored.  */
#ifndef KEZ_SERIAL_H
#define KEZ_SERIAL_H

#include "defs.h"

/* The baud rate for serial connections; -1 leaves the port's rate.  */
extern int serial_baud_rate;

/* An opaque saved terminal state.  */
typedef void *serial_ttystate;

/* Wrap an open descriptor in a device (the descriptor stays open when the
   device is released).  */
struct serial_device *serial_adopt_fd (int fd);
/* The device's present terminal state, or null when it is not a
   terminal.  */
serial_ttystate serial_tty_state_get (struct serial_device *dev);
serial_ttystate serial_tty_state_copy (struct serial_device *dev,
				       serial_ttystate state);
/* Apply STATE; 0 on success, -1 with errno set on failure.  */
int serial_tty_state_set (struct serial_device *dev, serial_ttystate state);
/* Apply NEW_STATE without discarding pending input.  */
int serial_tty_state_set_noflush (struct serial_device *dev,
				  serial_ttystate new_state,
				  serial_ttystate old_state);
void serial_tty_state_print (struct serial_device *dev,
			     serial_ttystate state, struct ui_file *stream);
void serial_tty_state_free (serial_ttystate state);

#endif
