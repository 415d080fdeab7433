/* Voice calls.  */
#ifndef XEFROND_CALL_H
#define XEFROND_CALL_H

#include <xefrond/oface.h>

G_BEGIN_DECLS

typedef enum
{
  MODEM_CALL_STATE_INVALID = 0,
  MODEM_CALL_STATE_DIALING,
  MODEM_CALL_STATE_ALERTING,
  MODEM_CALL_STATE_INCOMING,
  MODEM_CALL_STATE_WAITING,
  MODEM_CALL_STATE_ACTIVE,
  MODEM_CALL_STATE_HELD,
  MODEM_CALL_STATE_DISCONNECTED,
} ModemCallState;

struct _ModemCall
{
  ModemOface parent;
  ModemCallPrivate *priv;
};

struct _ModemCallClass
{
  ModemOfaceClass parent_class;
};

GType modem_call_get_type (void);

#define MODEM_TYPE_CALL (modem_call_get_type ())
#define MODEM_CALL(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_CALL, ModemCall))
#define MODEM_IS_CALL(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_CALL))

typedef void (*ModemCallReply) (ModemCall *call, ModemRequest *request, GError const *error, gpointer user_data);

char const *modem_call_get_name (ModemCall const *call);
char const *modem_call_get_path (ModemCall const *call);
gboolean modem_call_has_path (ModemCall const *call, char const *path);
ModemCallState modem_call_get_state (ModemCall const *call);
char const *modem_call_get_state_name (int state);
ModemCallState modem_call_state_from_ofono_state (char const *text);
gboolean modem_call_is_member (ModemCall const *call);
gboolean modem_call_is_originating (ModemCall const *call);
gboolean modem_call_is_terminating (ModemCall const *call);
gboolean modem_call_is_active (ModemCall const *call);
gboolean modem_call_is_held (ModemCall const *call);
gboolean modem_call_can_join (ModemCall const *call);
gboolean modem_call_try_set_handler (ModemCall *call, gpointer handler);
void modem_call_set_handler (ModemCall *call, gpointer handler);
gpointer modem_call_get_handler (ModemCall const *call);
char const *modem_call_property_mapper (char const *name);

ModemRequest *modem_call_request_answer (ModemCall *call, ModemCallReply callback, gpointer user_data);
ModemRequest *modem_call_request_release (ModemCall *call, ModemCallReply callback, gpointer user_data);
ModemRequest *modem_call_request_split (ModemCall *call, ModemCallReply callback, gpointer user_data);
ModemRequest *modem_call_request_hold (ModemCall *call, int hold, ModemCallReply callback, gpointer user_data);
ModemRequest *modem_call_send_dtmf (ModemCall *call, char const *dialstring, ModemCallReply callback,
                                    gpointer user_data);
ModemRequest *modem_call_start_dtmf (ModemCall *call, char tone, ModemCallReply callback, gpointer user_data);
ModemRequest *modem_call_stop_dtmf (ModemCall *call, ModemCallReply callback, gpointer user_data);

GError *modem_call_new_error (guint causetype, guint cause, char const *prefix);
int modem_call_event_tone (guint state, guint causetype, guint cause);
int modem_call_error_tone (GError const *error);

G_END_DECLS

#endif
