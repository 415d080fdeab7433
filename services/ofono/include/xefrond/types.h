/* Types shared by every unit of the modem client.  */
#ifndef XEFROND_TYPES_H
#define XEFROND_TYPES_H

#include <glib-object.h>

G_BEGIN_DECLS

typedef struct _ModemRequest ModemRequest;

typedef struct _ModemOface ModemOface;
typedef struct _ModemOfaceClass ModemOfaceClass;
typedef struct _ModemOfacePrivate ModemOfacePrivate;

typedef struct _Modem Modem;
typedef struct _ModemClass ModemClass;
typedef struct _ModemPrivate ModemPrivate;

typedef struct _ModemService ModemService;
typedef struct _ModemServiceClass ModemServiceClass;
typedef struct _ModemServicePrivate ModemServicePrivate;

typedef struct _ModemCallService ModemCallService;
typedef struct _ModemCallServiceClass ModemCallServiceClass;
typedef struct _ModemCallServicePrivate ModemCallServicePrivate;

typedef struct _ModemCall ModemCall;
typedef struct _ModemCallClass ModemCallClass;
typedef struct _ModemCallPrivate ModemCallPrivate;

typedef struct _ModemSMSService ModemSMSService;
typedef struct _ModemSMSServiceClass ModemSMSServiceClass;
typedef struct _ModemSMSServicePrivate ModemSMSServicePrivate;

typedef struct _ModemSIMService ModemSIMService;
typedef struct _ModemSIMServiceClass ModemSIMServiceClass;
typedef struct _ModemSIMServicePrivate ModemSIMServicePrivate;

typedef struct _ModemRadioSettings ModemRadioSettings;
typedef struct _ModemRadioSettingsClass ModemRadioSettingsClass;
typedef struct _ModemRadioSettingsPrivate ModemRadioSettingsPrivate;

typedef struct _ModemTones ModemTones;
typedef struct _ModemTonesClass ModemTonesClass;
typedef struct _ModemTonesPrivate ModemTonesPrivate;

G_END_DECLS

#endif
