/* The logging framework: everything an application or a module needs. */
#ifndef XELTOR_H
#define XELTOR_H

#include <xehurst/xeltor-core.h>
#include <xehurst/xeltor-logger.h>

#endif
