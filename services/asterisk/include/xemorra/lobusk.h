/* A client of the Asterisk manager interface: the connection object, its
 * responses, and one function per manager action.  */
#ifndef XEMORRA_LOBUSK_H
#define XEMORRA_LOBUSK_H

#include <glib-object.h>

G_BEGIN_DECLS

typedef enum {
  LOBUSK_EVENT_MASK_NONE = 0,
  LOBUSK_EVENT_MASK_CALL = 1,
  LOBUSK_EVENT_MASK_SYSTEM = 4,
  LOBUSK_EVENT_MASK_AGENT = 8,
  LOBUSK_EVENT_MASK_LOG = 16,
  LOBUSK_EVENT_MASK_USER = 32,
  LOBUSK_EVENT_MASK_ALL = 64
} LobuskEventMask;

typedef enum {
  LOBUSK_MODULE_LOAD = 0,
  LOBUSK_MODULE_RELOAD = 1,
  LOBUSK_MODULE_UNLOAD = 2
} LobuskModuleLoadType;

GType lobusk_event_mask_get_type (void) G_GNUC_CONST;
GType lobusk_module_load_type_get_type (void) G_GNUC_CONST;
#define LOBUSK_TYPE_EVENT_MASK (lobusk_event_mask_get_type ())
#define LOBUSK_TYPE_MODULE_LOAD_TYPE (lobusk_module_load_type_get_type ())

/* The boxed type of list responses: a shallow copy of the list, and only
 * its cells freed. */
GType g_slist_get_type (void) G_GNUC_CONST;

/* ---- Start-up ---- */

gboolean lobusk_init (int *argc, char ***argv);
gboolean lobusk_parse_args (int *argc, char ***argv);
GOptionGroup *lobusk_get_option_group (void);

/* ---- Responses ---- */

typedef struct _LobuskResponse LobuskResponse;

struct _LobuskResponse {
  GValue *value;
  gchar *action_id;
  gchar *message;
  gint ref_count;
};

GType lobusk_response_get_type (void) G_GNUC_CONST;
#define LOBUSK_TYPE_RESPONSE (lobusk_response_get_type ())

LobuskResponse *lobusk_response_new (GValue *value, const gchar *message, const gchar *action_id);
LobuskResponse *lobusk_response_ref (LobuskResponse *response);
void lobusk_response_unref (LobuskResponse *response);
gboolean lobusk_response_success (LobuskResponse *response);
const gchar *lobusk_response_message (LobuskResponse *response);
const gchar *lobusk_response_action_id (LobuskResponse *response);
const GValue *lobusk_response_value (LobuskResponse *response);

/* The response is borrowed: a callback that keeps it takes a reference. */
typedef void (*LobuskResponseFunc) (LobuskResponse *response, gpointer user_data);

/* ---- The manager ---- */

#define LOBUSK_TYPE_MANAGER (lobusk_manager_get_type ())
#define LOBUSK_MANAGER(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOBUSK_TYPE_MANAGER, LobuskManager))
#define LOBUSK_IS_MANAGER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOBUSK_TYPE_MANAGER))

typedef struct _LobuskManager LobuskManager;
typedef struct _LobuskManagerClass LobuskManagerClass;
typedef struct _LobuskManagerPrivate LobuskManagerPrivate;

struct _LobuskManager {
  GObject parent_instance;
  gchar *api_version;
  gint api_major;
  gint api_minor;
  LobuskManagerPrivate *priv;
};

struct _LobuskManagerClass {
  GObjectClass parent_class;
};

/* The manager, or none, is the callee's. */
typedef void (*LobuskManagerNewFunc) (LobuskManager *manager, gpointer user_data);

GType lobusk_manager_get_type (void) G_GNUC_CONST;
LobuskManager *lobusk_manager_new (const gchar *host, const gchar *port);
void lobusk_manager_new_async (
    const gchar *host, const gchar *port, LobuskManagerNewFunc callback, gpointer user_data);
gboolean lobusk_manager_connect (LobuskManager *ami, GError **error);

/* ---- Actions ---- */

LobuskResponse *lobusk_manager_login (LobuskManager *ami, const gchar *username, const gchar *secret,
    const gchar *auth_type, LobuskEventMask events, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_logoff (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_get_var (LobuskManager *ami, const gchar *channel, const gchar *variable,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_set_var (LobuskManager *ami, const gchar *channel, const gchar *variable,
    const gchar *value, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
LobuskResponse *lobusk_manager_module_check (LobuskManager *ami, const gchar *module, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_module_load (LobuskManager *ami, const gchar *module,
    LobuskModuleLoadType load_type, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
LobuskResponse *lobusk_manager_monitor (LobuskManager *ami, const gchar *channel, const gchar *file,
    const gchar *format, gboolean mix, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_change_monitor (LobuskManager *ami, const gchar *channel, const gchar *file,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_stop_monitor (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_pause_monitor (LobuskManager *ami, const gchar *channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_unpause_monitor (LobuskManager *ami, const gchar *channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_meetme_mute (LobuskManager *ami, const gchar *meetme, const gchar *user_num,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_meetme_unmute (LobuskManager *ami, const gchar *meetme, const gchar *user_num,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_meetme_list (LobuskManager *ami, const gchar *conference,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_queue_add (LobuskManager *ami, const gchar *queue, const gchar *iface,
    gint penalty, gboolean paused, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
LobuskResponse *lobusk_manager_queue_remove (LobuskManager *ami, const gchar *queue, const gchar *iface,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_queue_pause (LobuskManager *ami, const gchar *queue, const gchar *iface,
    gboolean paused, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_queue_penalty (LobuskManager *ami, const gchar *queue, const gchar *iface,
    gint penalty, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_queue_summary (LobuskManager *ami, const gchar *queue, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_queue_log (LobuskManager *ami, const gchar *queue, const gchar *event,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_zap_dial_offhook (LobuskManager *ami, const gchar *zap_channel,
    const gchar *number, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
LobuskResponse *lobusk_manager_zap_hangup (LobuskManager *ami, const gchar *zap_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_zap_dnd_on (LobuskManager *ami, const gchar *zap_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_zap_dnd_off (LobuskManager *ami, const gchar *zap_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_zap_show_channels (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_zap_transfer (LobuskManager *ami, const gchar *zap_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_zap_restart (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_dahdi_dial_offhook (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *number, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
LobuskResponse *lobusk_manager_dahdi_hangup (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_dahdi_dnd_on (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_dahdi_dnd_off (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_dahdi_show_channels (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_dahdi_transfer (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_dahdi_restart (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_agents (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_agent_callback_login (LobuskManager *ami, const gchar *agent,
    const gchar *exten, const gchar *context, gboolean ack_call, gint wrapup_time, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_agent_logoff (LobuskManager *ami, const gchar *agent, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_db_get (LobuskManager *ami, const gchar *family, const gchar *key,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_db_put (LobuskManager *ami, const gchar *family, const gchar *key,
    const gchar *val, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
LobuskResponse *lobusk_manager_db_del (LobuskManager *ami, const gchar *family, const gchar *key,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_db_del_tree (LobuskManager *ami, const gchar *family, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_park (LobuskManager *ami, const gchar *channel, const gchar *channel2,
    gint timeout, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_parked_calls (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_voicemail_users_list (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_mailbox_count (LobuskManager *ami, const gchar *mailbox,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_mailbox_status (LobuskManager *ami, const gchar *mailbox,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_core_status (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_core_show_channels (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_core_settings (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_iax_peer_list (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_sip_peers (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_sip_show_peer (LobuskManager *ami, const gchar *peer, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_sip_show_registry (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_status (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_extension_state (LobuskManager *ami, const gchar *exten, const gchar *context,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_ping (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_absolute_timeout (LobuskManager *ami, const gchar *channel, gint timeout,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_challenge (LobuskManager *ami, const gchar *auth_type, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_set_cdr_user_field (LobuskManager *ami, const gchar *channel,
    const gchar *user_field, gboolean append, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_reload (LobuskManager *ami, const gchar *module, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_hangup (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_redirect (LobuskManager *ami, const gchar *channel, const gchar *extra_channel,
    const gchar *exten, const gchar *context, const gchar *priority, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_bridge (LobuskManager *ami, const gchar *channel1, const gchar *channel2,
    gboolean tone, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_agi (LobuskManager *ami, const gchar *channel, const gchar *command,
    const gchar *command_id, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
LobuskResponse *lobusk_manager_send_text (LobuskManager *ami, const gchar *channel, const gchar *message,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_jabber_send (LobuskManager *ami, const gchar *jabber, const gchar *screen_name,
    const gchar *message, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
LobuskResponse *lobusk_manager_play_dtmf (LobuskManager *ami, const gchar *channel, gchar digit,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_list_commands (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_list_categories (LobuskManager *ami, const gchar *filename,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_get_config (LobuskManager *ami, const gchar *filename, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_get_config_json (LobuskManager *ami, const gchar *filename,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_create_config (LobuskManager *ami, const gchar *filename,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_originate (LobuskManager *ami, const gchar *channel,
    const gchar *application_exten, const gchar *data_context, const gchar *priority, gint timeout,
    const gchar *caller_id, const gchar *account, GHashTable *variables, gboolean async,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_events (LobuskManager *ami, LobuskEventMask mask, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_user_event (LobuskManager *ami, const gchar *user_event, GHashTable *headers,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
LobuskResponse *lobusk_manager_wait_event (LobuskManager *ami, gint timeout, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);

G_END_DECLS

#endif
