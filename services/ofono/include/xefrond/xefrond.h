/* The modem client: every public header.  */
#ifndef XEFROND_XEFROND_H
#define XEFROND_XEFROND_H

#include <xefrond/types.h>
#include <xefrond/debug.h>
#include <xefrond/errors.h>
#include <xefrond/request.h>
#include <xefrond/oface.h>
#include <xefrond/modem.h>
#include <xefrond/service.h>
#include <xefrond/call.h>
#include <xefrond/call-service.h>
#include <xefrond/sms-service.h>
#include <xefrond/sim-service.h>
#include <xefrond/radio-settings.h>
#include <xefrond/tones.h>
#include <xefrond/modem-marshal.h>

#endif
