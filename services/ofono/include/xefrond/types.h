/* Types shared by every unit of the modem client: the names of its objects,
 * declared here so that each header can name the others.  Each object is an
 * instance, class and private part (the private part is the library's
 * own); the headers named below describe them.  */
#ifndef XEFROND_TYPES_H
#define XEFROND_TYPES_H

#include <glib-object.h>

G_BEGIN_DECLS

/* A pending D-Bus call of the client (request.h).  */
typedef struct _ModemRequest ModemRequest;

/* The base of every proxy of a modem's D-Bus interface (oface.h).  */
typedef struct _ModemOface ModemOface;
typedef struct _ModemOfaceClass ModemOfaceClass;
typedef struct _ModemOfacePrivate ModemOfacePrivate;

/* One modem (modem.h).  */
typedef struct _Modem Modem;
typedef struct _ModemClass ModemClass;
typedef struct _ModemPrivate ModemPrivate;

/* The modem manager, which discovers the modems (service.h).  */
typedef struct _ModemService ModemService;
typedef struct _ModemServiceClass ModemServiceClass;
typedef struct _ModemServicePrivate ModemServicePrivate;

/* A modem's voice calls (call-service.h).  */
typedef struct _ModemCallService ModemCallService;
typedef struct _ModemCallServiceClass ModemCallServiceClass;
typedef struct _ModemCallServicePrivate ModemCallServicePrivate;

/* One voice call (call.h).  */
typedef struct _ModemCall ModemCall;
typedef struct _ModemCallClass ModemCallClass;
typedef struct _ModemCallPrivate ModemCallPrivate;

/* A modem's short messages (sms-service.h).  */
typedef struct _ModemSMSService ModemSMSService;
typedef struct _ModemSMSServiceClass ModemSMSServiceClass;
typedef struct _ModemSMSServicePrivate ModemSMSServicePrivate;

/* A modem's SIM card (sim-service.h).  */
typedef struct _ModemSIMService ModemSIMService;
typedef struct _ModemSIMServiceClass ModemSIMServiceClass;
typedef struct _ModemSIMServicePrivate ModemSIMServicePrivate;

/* A modem's radio settings (radio-settings.h).  */
typedef struct _ModemRadioSettings ModemRadioSettings;
typedef struct _ModemRadioSettingsClass ModemRadioSettingsClass;
typedef struct _ModemRadioSettingsPrivate ModemRadioSettingsPrivate;

/* Telephony event tones of the tone generator (tones.h).  */
typedef struct _ModemTones ModemTones;
typedef struct _ModemTonesClass ModemTonesClass;
typedef struct _ModemTonesPrivate ModemTonesPrivate;

G_END_DECLS

#endif
