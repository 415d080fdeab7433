/* The voice call manager of a modem, and the dial-address rules.  */
#ifndef XEFROND_CALL_SERVICE_H
#define XEFROND_CALL_SERVICE_H

#include <xefrond/call.h>

G_BEGIN_DECLS

struct _ModemCallService
{
  ModemOface parent;
  ModemCallServicePrivate *priv;
};

struct _ModemCallServiceClass
{
  ModemOfaceClass parent_class;
};

GType modem_call_service_get_type (void);

#define MODEM_TYPE_CALL_SERVICE (modem_call_service_get_type ())
#define MODEM_CALL_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_CALL_SERVICE, ModemCallService))
#define MODEM_IS_CALL_SERVICE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_CALL_SERVICE))

typedef void (*ModemCallServiceReply) (ModemCallService *service, ModemRequest *request, GError const *error,
                                       gpointer user_data);
typedef void (*ModemCallRequestDialReply) (ModemCallService *service, ModemRequest *request, ModemCall *call,
                                           GError const *error, gpointer user_data);

ModemRequest *modem_call_request_dial (ModemCallService *service, char const *destination, int clir,
                                       ModemCallRequestDialReply callback, gpointer user_data);
ModemRequest *modem_call_request_conference (ModemCallService *service, ModemCallServiceReply callback,
                                             gpointer user_data);
ModemRequest *modem_call_request_hangup_conference (ModemCallService *service, ModemCallServiceReply callback,
                                                    gpointer user_data);
ModemRequest *modem_call_service_swap_calls (ModemCallService *service, ModemCallServiceReply callback,
                                             gpointer user_data);
void modem_call_service_resume (ModemCallService *service);
ModemCall *modem_call_service_get_call (ModemCallService *service, char const *object_path);
ModemCall **modem_call_service_get_calls (ModemCallService *service);

char const *const *modem_call_get_emergency_numbers (ModemCallService *service);
char const *modem_call_get_valid_emergency_urn (char const *address);
char const *modem_call_get_emergency_service (ModemCallService *service, char const *destination);
gboolean modem_call_is_valid_address (char const *address);
gboolean modem_call_validate_address (char const *address, GError **error);
void modem_call_split_address (char const *address, char **return_address, char **return_dialstring,
                               int *return_clir);

G_END_DECLS

#endif
