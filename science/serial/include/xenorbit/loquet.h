/* The serial-port library. */
#ifndef XENORBIT_LOQUET_H
#define XENORBIT_LOQUET_H

#include <xenorbit/loquet-byte-stream.h>
#include <xenorbit/loquet-serial-connection.h>
#include <xenorbit/loquet-string-stream.h>
#include <xenorbit/loquet-win-serial-connection.h>

#endif
