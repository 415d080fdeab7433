/* The short-message manager of a modem.  */
#ifndef XEFROND_SMS_SERVICE_H
#define XEFROND_SMS_SERVICE_H

#include <time.h>
#include <xefrond/oface.h>

G_BEGIN_DECLS

struct _ModemSMSService
{
  ModemOface parent;
  ModemSMSServicePrivate *priv;
};

struct _ModemSMSServiceClass
{
  ModemOfaceClass parent_class;
};

GType modem_sms_service_get_type (void);

#define MODEM_TYPE_SMS_SERVICE (modem_sms_service_get_type ())
#define MODEM_SMS_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_SMS_SERVICE, ModemSMSService))
#define MODEM_IS_SMS_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_SMS_SERVICE))

typedef void (*ModemSMSServiceReply) (ModemSMSService *service, ModemRequest *request, GError const *error,
                                      gpointer user_data);
/* The message path belongs to the callback.  */
typedef void (*ModemSMSServiceSendReply) (ModemSMSService *service, ModemRequest *request, char *message_path,
                                          GError const *error, gpointer user_data);
typedef void (*ModemSMSMessageHandler) (ModemSMSService *service, char const *message, GHashTable *info,
                                        gpointer user_data);

ModemRequest *modem_sms_request_send (ModemSMSService *service, char const *destination, char const *text,
                                      ModemSMSServiceSendReply callback, gpointer user_data);
ModemRequest *modem_sms_set_sc_address (ModemSMSService *service, char const *address,
                                        ModemSMSServiceReply callback, gpointer user_data);
ModemRequest *modem_sms_set_srr (ModemSMSService *service, gboolean enabled, ModemSMSServiceReply callback,
                                 gpointer user_data);
gulong modem_sms_connect_to_incoming_message (ModemSMSService *service, ModemSMSMessageHandler handler,
                                              gpointer user_data);
gulong modem_sms_connect_to_immediate_message (ModemSMSService *service, ModemSMSMessageHandler handler,
                                               gpointer user_data);
time_t modem_sms_service_time_connected (ModemSMSService const *service);
gboolean modem_sms_service_is_error_serious (GError const *error);
gboolean modem_sms_is_valid_address (char const *address);
gboolean modem_sms_validate_address (char const *address, GError **error);
time_t modem_sms_parse_time (char const *text);

G_END_DECLS

#endif
