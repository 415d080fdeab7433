/* The serial-line layer.  */
#ifndef KEZ_SERIAL_H
#define KEZ_SERIAL_H

#include "defs.h"

/* The baud rate for serial connections; -1 leaves the port's rate.  */
extern int serial_baud_rate;

#endif
