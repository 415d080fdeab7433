/* Request handles: one per pending D-Bus call of the modem client.  */
#ifndef XEFROND_REQUEST_H
#define XEFROND_REQUEST_H

#include <dbus/dbus-glib.h>
#include <xefrond/types.h>

G_BEGIN_DECLS

/* Called by modem_request_cancel() instead of cancelling the D-Bus call.  */
typedef void (*ModemRequestCancelNotify) (ModemRequest *request);

ModemRequest *_modem_request_new (gpointer source, DBusGProxy *proxy, GCallback callback, gpointer user_data);
void _modem_request_add_proxy_call (ModemRequest *request, DBusGProxyCall *call);
void _modem_request_destroy_notify (gpointer request);

gpointer _modem_request_source (ModemRequest const *request);
DBusGProxy *_modem_request_proxy (ModemRequest const *request);
DBusGProxyCall *_modem_request_proxy_call (ModemRequest const *request);
GCallback _modem_request_callback (ModemRequest const *request);
gpointer _modem_request_user_data (ModemRequest const *request);

void modem_request_add_qdata_full (ModemRequest *request, GQuark quark, gpointer user_data, GDestroyNotify destroy);
void modem_request_add_qdata (ModemRequest *request, GQuark quark, gpointer user_data);
void modem_request_add_qdatas (ModemRequest *request, GQuark quark, gpointer user_data, GDestroyNotify destroy,
                               ...);
void modem_request_add_notifys (ModemRequest *request, GDestroyNotify notify, gpointer data,
                                ...);
gpointer modem_request_get_qdata (ModemRequest *request, GQuark quark);
gpointer modem_request_steal_qdata (ModemRequest *request, GQuark quark);

void modem_request_add_data_full (ModemRequest *request, char const *key, gpointer user_data, GDestroyNotify destroy);
void modem_request_add_data (ModemRequest *request, char const *key, gpointer user_data);
gpointer modem_request_get_data (ModemRequest *request, char const *key);
gpointer modem_request_steal_data (ModemRequest *request, char const *key);

void modem_request_add_cancel_notify (ModemRequest *request, ModemRequestCancelNotify notify);
void modem_request_cancel (ModemRequest *request);

GQuark modem_request_dummy_quark (void);
GQuark modem_request_cancel_quark (void);

G_END_DECLS

#endif
