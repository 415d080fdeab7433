/* The OpenCL wrapper: every public header. */
#ifndef XEYORIC_LOMURR_H
#define XEYORIC_LOMURR_H

#include <xeyoric/lomurr-types.h>
#include <xeyoric/lomurr-error.h>
#include <xeyoric/lomurr-context.h>
#include <xeyoric/lomurr-device.h>
#include <xeyoric/lomurr-queue.h>
#include <xeyoric/lomurr-buffer.h>
#include <xeyoric/lomurr-image.h>
#include <xeyoric/lomurr-program.h>
#include <xeyoric/lomurr-kernel.h>
#include <xeyoric/lomurr-event.h>

#endif
