/* A client of the Asterisk manager interface: the connection object, its
 * responses, and one function per manager action.  */
#ifndef XEMORRA_LOBUSK_H
#define XEMORRA_LOBUSK_H

#include <glib-object.h>

G_BEGIN_DECLS

/* The event classes a manager asks the server for (lobusk_manager_events):
 * none, calls, system, agents, log, user events, or all. */
typedef enum {
  LOBUSK_EVENT_MASK_NONE = 0,
  LOBUSK_EVENT_MASK_CALL = 1,
  LOBUSK_EVENT_MASK_SYSTEM = 4,
  LOBUSK_EVENT_MASK_AGENT = 8,
  LOBUSK_EVENT_MASK_LOG = 16,
  LOBUSK_EVENT_MASK_USER = 32,
  LOBUSK_EVENT_MASK_ALL = 64
} LobuskEventMask;

/* What lobusk_manager_module_load does with a module. */
typedef enum {
  LOBUSK_MODULE_LOAD = 0,
  LOBUSK_MODULE_RELOAD = 1,
  LOBUSK_MODULE_UNLOAD = 2
} LobuskModuleLoadType;

/* The two enumerations' GTypes. */
GType lobusk_event_mask_get_type (void) G_GNUC_CONST;
GType lobusk_module_load_type_get_type (void) G_GNUC_CONST;
#define LOBUSK_TYPE_EVENT_MASK (lobusk_event_mask_get_type ())
#define LOBUSK_TYPE_MODULE_LOAD_TYPE (lobusk_module_load_type_get_type ())

/* The boxed type of list responses: a shallow copy of the list, and only
 * its cells freed. */
GType g_slist_get_type (void) G_GNUC_CONST;

/* ---- Start-up ---- */

/* init silences the library's debug output and parses the library's
 * options (--g-fatal-warnings) out of @argc/@argv, leaving the others;
 * parse_args does the parsing alone.  Both return TRUE (a bad option is
 * only warned about).  get_option_group returns a new group of those
 * options for an application's GOptionContext (transfer full). */
/**
 * lobusk_init:
 * @argc: (inout) (optional): the number of arguments
 * @argv: (inout) (array length=argc) (optional) (nullable): the arguments
 */
gboolean lobusk_init (int *argc, char ***argv);
/**
 * lobusk_parse_args:
 * @argc: (inout) (optional): the number of arguments
 * @argv: (inout) (array length=argc) (optional) (nullable): the arguments
 */
gboolean lobusk_parse_args (int *argc, char ***argv);
/**
 * lobusk_get_option_group:
 *
 * Returns: (transfer full): the option group
 */
GOptionGroup *lobusk_get_option_group (void);

/* ---- Responses ---- */

/* The fields are the response's: read them through the calls below.  The
 * introspection data leaves them out (an opaque record): a binding that
 * shows fields beside methods would give three names twice. */
typedef struct _LobuskResponse LobuskResponse;
#ifndef __GI_SCANNER__
struct _LobuskResponse {
  GValue *value;
  gchar *action_id;
  gchar *message;
  gint ref_count;
};
#endif

/* Responses are a boxed type (copied by reference). */
GType lobusk_response_get_type (void) G_GNUC_CONST;
#define LOBUSK_TYPE_RESPONSE (lobusk_response_get_type ())

/**
 * lobusk_response_new: (skip)
 * @value: (transfer full) (nullable): the value (g_new0), or NULL
 * @message: (nullable): the message, or NULL
 * @action_id: (nullable): the action id, or NULL
 *
 * A response: its value, message and action id.  Reference-counted
 * (atomically); new takes over @value (a GValue allocated with g_new0) and
 * copies the strings, and returns the caller's reference.
 *
 * Returns: (transfer full): the new response
 */
LobuskResponse *lobusk_response_new (GValue *value, const gchar *message, const gchar *action_id);
/* Take and drop a reference; the last unref frees the value with it. */
/**
 * lobusk_response_ref:
 *
 * Returns: (transfer full): RESPONSE
 */
LobuskResponse *lobusk_response_ref (LobuskResponse *response);
/**
 * lobusk_response_unref: (skip)
 *
 * C only: Python releases the records it holds itself.
 */
void lobusk_response_unref (LobuskResponse *response);
/* FALSE only when the value is a boolean FALSE (a failed or unsent
 * action); the message and action id (transfer none, may be NULL); the
 * value (transfer none; its kind depends on the action, see below). */
gboolean lobusk_response_success (LobuskResponse *response);
/**
 * lobusk_response_message:
 *
 * Returns: (transfer none) (nullable): the message, or NULL
 */
const gchar *lobusk_response_message (LobuskResponse *response);
/**
 * lobusk_response_action_id:
 *
 * Returns: (transfer none) (nullable): the action id, or NULL
 */
const gchar *lobusk_response_action_id (LobuskResponse *response);
/**
 * lobusk_response_value:
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const GValue *lobusk_response_value (LobuskResponse *response);

/* The response is borrowed: a callback that keeps it takes a reference. */
typedef void (*LobuskResponseFunc) (LobuskResponse *response, gpointer user_data);

/* ---- The manager ---- */

#define LOBUSK_TYPE_MANAGER (lobusk_manager_get_type ())
#define LOBUSK_MANAGER(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOBUSK_TYPE_MANAGER, LobuskManager))
#define LOBUSK_IS_MANAGER(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOBUSK_TYPE_MANAGER))

/* The manager object; api_version, api_major and api_minor hold the
 * protocol version the server announced (read-only for callers). */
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

/* The manager's type. */
GType lobusk_manager_get_type (void) G_GNUC_CONST;
/* A manager talks to the server on one TCP connection.  Its reader runs in
 * the global default main context, where responses, action callbacks and
 * the "event" and "connected" signals are delivered: use a manager from
 * the thread that iterates that context.
 *
 * new connects to @host and @port (blocking, waiting for the server's
 * greeting) and returns a new manager (transfer full), or NULL with a
 * warning when it cannot.  new_async does the same in a new thread and
 * calls @callback there with the manager (the callback owns it; NULL on
 * failure); @host and @port are copied. */
/**
 * lobusk_manager_new:
 *
 * Returns: (transfer full) (nullable): the new manager
 */
LobuskManager *lobusk_manager_new (const gchar *host, const gchar *port);
/**
 * lobusk_manager_new_async:
 * @callback: (scope async) (nullable): called with the manager, or NULL
 */
void lobusk_manager_new_async (
    const gchar *host, const gchar *port, LobuskManagerNewFunc callback, gpointer user_data);
/**
 * lobusk_manager_connect:
 * @error: where the error is put
 *
 * (Re)connects and waits for the greeting, which sets api_version,
 * api_major and api_minor, then emits "connected".  FALSE on failure, with
 * @error set when the name does not resolve or no greeting comes (not when
 * every address refuses the connection).
 */
gboolean lobusk_manager_connect (LobuskManager *ami, GError **error);

/* ---- Actions ---- */

/**
 * lobusk_manager_login:
 * @auth_type: (nullable): the auth type, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Every action takes the connected manager @ami, the action's arguments
 * (NULL leaves an optional one out; no value may hold CR or LF), an
 * @action_id (NULL: a random one) and @callback.  A refused argument logs
 * a critical warning and returns NULL.
 *
 * Without @callback the call blocks, iterating the default main context,
 * until the answer comes and returns it (transfer full: unref it); when
 * sending fails or the connection is lost it returns a FALSE response
 * instead, and @error may tell why.  With @callback it returns at once a
 * response (transfer full) that is TRUE when the action was sent, and the
 * answer goes to @callback later (borrowed, see LobuskResponseFunc).
 *
 * Sends the Login action with @secret as its Secret header, or as its Key
 * header when @auth_type is given (the value never reaches the log); its
 * value is TRUE when the server reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_login (LobuskManager *ami, const gchar *username, const gchar *secret,
    const gchar *auth_type, LobuskEventMask events, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error);
/**
 * lobusk_manager_logoff:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Logoff action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_logoff (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_get_var:
 * @channel: (nullable): the channel, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the GetVar action; its value is the string of the answer's Value
 * header.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_get_var (LobuskManager *ami, const gchar *channel, const gchar *variable,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_set_var:
 * @channel: (nullable): the channel, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the SetVar action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_set_var (LobuskManager *ami, const gchar *channel, const gchar *variable,
    const gchar *value, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
/**
 * lobusk_manager_module_check:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ModuleCheck action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_module_check (LobuskManager *ami, const gchar *module, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_module_load:
 * @module: (nullable): the module, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ModuleLoad action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_module_load (LobuskManager *ami, const gchar *module,
    LobuskModuleLoadType load_type, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
/**
 * lobusk_manager_monitor:
 * @file: (nullable): the file, or NULL to leave it out
 * @format: (nullable): the format, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Monitor action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_monitor (LobuskManager *ami, const gchar *channel, const gchar *file,
    const gchar *format, gboolean mix, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error);
/**
 * lobusk_manager_change_monitor:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ChangeMonitor action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_change_monitor (LobuskManager *ami, const gchar *channel, const gchar *file,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_stop_monitor:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the StopMonitor action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_stop_monitor (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_pause_monitor:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the PauseMonitor action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_pause_monitor (LobuskManager *ami, const gchar *channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_unpause_monitor:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the UnpauseMonitor action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_unpause_monitor (LobuskManager *ami, const gchar *channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_meetme_mute:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the MeetmeMute action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_meetme_mute (LobuskManager *ami, const gchar *meetme, const gchar *user_num,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_meetme_unmute:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the MeetmeUnmute action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_meetme_unmute (LobuskManager *ami, const gchar *meetme, const gchar *user_num,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_meetme_list:
 * @conference: (nullable): the conference, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the MeetmeList action; its value is a GSList of a GHashTable per
 * listed event, ended by the MeetMeListComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_meetme_list (LobuskManager *ami, const gchar *conference,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_queue_add:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the QueueAdd action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_queue_add (LobuskManager *ami, const gchar *queue, const gchar *iface,
    gint penalty, gboolean paused, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
/**
 * lobusk_manager_queue_remove:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the QueueRemove action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_queue_remove (LobuskManager *ami, const gchar *queue, const gchar *iface,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_queue_pause:
 * @queue: (nullable): the queue, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the QueuePause action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_queue_pause (LobuskManager *ami, const gchar *queue, const gchar *iface,
    gboolean paused, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_queue_penalty:
 * @queue: (nullable): the queue, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the QueuePenalty action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_queue_penalty (LobuskManager *ami, const gchar *queue, const gchar *iface,
    gint penalty, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_queue_summary:
 * @queue: (nullable): the queue, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the QueueSummary action; its value is a GSList of a GHashTable per
 * listed event, ended by the QueueSummaryComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_queue_summary (LobuskManager *ami, const gchar *queue, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_queue_log:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the QueueLog action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_queue_log (LobuskManager *ami, const gchar *queue, const gchar *event,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_zap_dial_offhook:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ZapDialOffhook action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_zap_dial_offhook (LobuskManager *ami, const gchar *zap_channel,
    const gchar *number, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
/**
 * lobusk_manager_zap_hangup:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ZapHangup action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_zap_hangup (LobuskManager *ami, const gchar *zap_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_zap_dnd_on:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ZapDNDOn action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_zap_dnd_on (LobuskManager *ami, const gchar *zap_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_zap_dnd_off:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ZapDNDOff action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_zap_dnd_off (LobuskManager *ami, const gchar *zap_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_zap_show_channels:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ZapShowChannels action; its value is a GSList of a GHashTable
 * per listed event, ended by the ZapShowChannelsComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_zap_show_channels (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_zap_transfer:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ZapTransfer action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_zap_transfer (LobuskManager *ami, const gchar *zap_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_zap_restart:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ZapRestart action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_zap_restart (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_dahdi_dial_offhook:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DAHDIDialOffhook action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_dahdi_dial_offhook (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *number, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
/**
 * lobusk_manager_dahdi_hangup:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DAHDIHangup action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_dahdi_hangup (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_dahdi_dnd_on:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DAHDIDNDOn action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_dahdi_dnd_on (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_dahdi_dnd_off:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DAHDIDNDOff action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_dahdi_dnd_off (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_dahdi_show_channels:
 * @dahdi_channel: (nullable): the dahdi channel, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DAHDIShowChannels action; its value is a GSList of a
 * GHashTable per listed event, ended by the DAHDIShowChannelsComplete
 * event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_dahdi_show_channels (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_dahdi_transfer:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DAHDITransfer action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_dahdi_transfer (LobuskManager *ami, const gchar *dahdi_channel,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_dahdi_restart:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DAHDIRestart action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_dahdi_restart (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_agents:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Agents action; its value is a GSList of a GHashTable per
 * listed event, ended by the AgentsComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_agents (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_agent_callback_login:
 * @context: (nullable): the context, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the AgentCallbackLogin action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_agent_callback_login (LobuskManager *ami, const gchar *agent,
    const gchar *exten, const gchar *context, gboolean ack_call, gint wrapup_time, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_agent_logoff:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the AgentLogoff action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_agent_logoff (LobuskManager *ami, const gchar *agent, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_db_get:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DBGet action; its value is the string of the answer's Val
 * header.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_db_get (LobuskManager *ami, const gchar *family, const gchar *key,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_db_put:
 * @val: (nullable): the val, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DBPut action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_db_put (LobuskManager *ami, const gchar *family, const gchar *key,
    const gchar *val, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
/**
 * lobusk_manager_db_del:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DBDel action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_db_del (LobuskManager *ami, const gchar *family, const gchar *key,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_db_del_tree:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the DBDelTree action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_db_del_tree (LobuskManager *ami, const gchar *family, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_park:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Park action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_park (LobuskManager *ami, const gchar *channel, const gchar *channel2,
    gint timeout, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_parked_calls:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ParkedCalls action; its value is a GSList of a GHashTable per
 * listed event, ended by the ParkedCallsComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_parked_calls (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_voicemail_users_list:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the VoicemailUsersList action; its value is a GSList of a
 * GHashTable per listed event, ended by the
 * VoicemailUserEntryComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_voicemail_users_list (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_mailbox_count:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the MailboxCount action; its value is a GHashTable of the answer's
 * other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_mailbox_count (LobuskManager *ami, const gchar *mailbox,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_mailbox_status:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the MailboxStatus action; its value is a GHashTable of the
 * answer's other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_mailbox_status (LobuskManager *ami, const gchar *mailbox,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_core_status:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the CoreStatus action; its value is a GHashTable of the answer's
 * other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_core_status (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_core_show_channels:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the CoreShowChannels action; its value is a GSList of a GHashTable
 * per listed event, ended by the CoreShowChannelsComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_core_show_channels (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_core_settings:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the CoreSettings action; its value is a GHashTable of the answer's
 * other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_core_settings (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_iax_peer_list:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the IAXpeerlist action; its value is a GSList of a GHashTable per
 * listed event, ended by the PeerlistComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_iax_peer_list (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_sip_peers:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the SIPpeers action; its value is a GSList of a GHashTable per
 * listed event, ended by the PeerlistComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_sip_peers (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_sip_show_peer:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the SIPShowPeer action; its value is a GHashTable of the answer's
 * other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_sip_show_peer (LobuskManager *ami, const gchar *peer, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_sip_show_registry:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the SIPshowregistry action; its value is a GSList of a GHashTable
 * per listed event, ended by the RegistrationsComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_sip_show_registry (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_status:
 * @channel: (nullable): the channel, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Status action; its value is a GSList of a GHashTable per
 * listed event, ended by the StatusComplete event.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_status (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_extension_state:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ExtensionState action; its value is a GHashTable of the
 * answer's other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_extension_state (LobuskManager *ami, const gchar *exten, const gchar *context,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_ping:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Ping action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_ping (LobuskManager *ami, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error);
/**
 * lobusk_manager_absolute_timeout:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the AbsoluteTimeout action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_absolute_timeout (LobuskManager *ami, const gchar *channel, gint timeout,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_challenge:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Challenge action; its value is the string of the answer's
 * Challenge header.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_challenge (LobuskManager *ami, const gchar *auth_type, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_set_cdr_user_field:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the SetCDRUserField action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_set_cdr_user_field (LobuskManager *ami, const gchar *channel,
    const gchar *user_field, gboolean append, const gchar *action_id, LobuskResponseFunc callback,
    gpointer user_data, GError **error);
/**
 * lobusk_manager_reload:
 * @module: (nullable): the module, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Reload action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_reload (LobuskManager *ami, const gchar *module, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_hangup:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Hangup action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_hangup (LobuskManager *ami, const gchar *channel, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_redirect:
 * @extra_channel: (nullable): the extra channel, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Redirect action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_redirect (LobuskManager *ami, const gchar *channel, const gchar *extra_channel,
    const gchar *exten, const gchar *context, const gchar *priority, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_bridge:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Bridge action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_bridge (LobuskManager *ami, const gchar *channel1, const gchar *channel2,
    gboolean tone, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_agi:
 * @command_id: (nullable): the command id, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the AGI action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_agi (LobuskManager *ami, const gchar *channel, const gchar *command,
    const gchar *command_id, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
/**
 * lobusk_manager_send_text:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the SendText action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_send_text (LobuskManager *ami, const gchar *channel, const gchar *message,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_jabber_send:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the JabberSend action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_jabber_send (LobuskManager *ami, const gchar *jabber, const gchar *screen_name,
    const gchar *message, const gchar *action_id, LobuskResponseFunc callback, gpointer user_data,
    GError **error);
/**
 * lobusk_manager_play_dtmf:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the PlayDTMF action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_play_dtmf (LobuskManager *ami, const gchar *channel, gchar digit,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_list_commands:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ListCommands action; its value is a GHashTable of the answer's
 * other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_list_commands (LobuskManager *ami, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_list_categories:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the ListCategories action; its value is a GHashTable of the
 * answer's other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_list_categories (LobuskManager *ami, const gchar *filename,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_get_config:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the GetConfig action; its value is a GHashTable of the answer's
 * other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_get_config (LobuskManager *ami, const gchar *filename, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_get_config_json:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the GetConfigJSON action; its value is a GHashTable of the
 * answer's other headers.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_get_config_json (LobuskManager *ami, const gchar *filename,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_create_config:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the CreateConfig action; its value is TRUE when the server
 * reported success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_create_config (LobuskManager *ami, const gchar *filename,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_originate:
 * @caller_id: (nullable): the caller id, or NULL to leave it out
 * @account: (nullable): the account, or NULL to leave it out
 * @variables: (nullable): the variables, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Originate action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_originate (LobuskManager *ami, const gchar *channel,
    const gchar *application_exten, const gchar *data_context, const gchar *priority, gint timeout,
    const gchar *caller_id, const gchar *account, GHashTable *variables, gboolean async,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_events:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the Events action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_events (LobuskManager *ami, LobuskEventMask mask, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_user_event:
 * @headers: (nullable): the headers, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the UserEvent action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_user_event (LobuskManager *ami, const gchar *user_event, GHashTable *headers,
    const gchar *action_id, LobuskResponseFunc callback, gpointer user_data, GError **error);
/**
 * lobusk_manager_wait_event:
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @error: where the error is put
 *
 * Sends the WaitEvent action; its value is TRUE when the server reported
 * success.
 *
 * Returns: (transfer full) (nullable): the response, or NULL for a refused argument
 */
LobuskResponse *lobusk_manager_wait_event (LobuskManager *ami, gint timeout, const gchar *action_id,
    LobuskResponseFunc callback, gpointer user_data, GError **error);

G_END_DECLS

#endif
