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
 * @response: a #LobuskResponse
 *
 * Returns: (transfer full): RESPONSE
 */
LobuskResponse *lobusk_response_ref (LobuskResponse *response);
/**
 * lobusk_response_unref: (skip)
 * @response: a #LobuskResponse; the last reference frees its value with it
 *
 * C only: Python releases the records it holds itself.
 */
void lobusk_response_unref (LobuskResponse *response);
/**
 * lobusk_response_success:
 * @response: a #LobuskResponse
 *
 * Whether @response reports success: FALSE only when its value is a boolean
 * FALSE (a failed or unsent action).  The message, action id and value are
 * read with lobusk_response_message(), lobusk_response_action_id() and
 * lobusk_response_value().
 */
gboolean lobusk_response_success (LobuskResponse *response);
/**
 * lobusk_response_message:
 * @response: a #LobuskResponse
 *
 * Returns: (transfer none) (nullable): the message, or NULL
 */
const gchar *lobusk_response_message (LobuskResponse *response);
/**
 * lobusk_response_action_id:
 * @response: a #LobuskResponse
 *
 * Returns: (transfer none) (nullable): the action id, or NULL
 */
const gchar *lobusk_response_action_id (LobuskResponse *response);
/**
 * lobusk_response_value:
 * @response: a #LobuskResponse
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
 * @host: the server's host name or address
 * @port: the server's TCP port or service name, as text ("5038")
 *
 * Returns: (transfer full) (nullable): the new manager
 */
LobuskManager *lobusk_manager_new (const gchar *host, const gchar *port);
/**
 * lobusk_manager_new_async:
 * @host: the server's host name or address (copied)
 * @port: the server's TCP port or service name, as text (copied)
 * @callback: (scope async) (nullable): called with the manager, or NULL
 * @user_data: data passed to @callback
 */
void lobusk_manager_new_async (
    const gchar *host, const gchar *port, LobuskManagerNewFunc callback, gpointer user_data);
/**
 * lobusk_manager_connect:
 * @ami: a #LobuskManager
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
 * @ami: a connected #LobuskManager
 * @username: the account name, sent as the Username header
 * @secret: the account's password (or the key answering a lobusk_manager_challenge() when @auth_type is
 *     given)
 * @auth_type: (nullable): the auth type, or NULL to leave it out
 * @events: the event classes the server is to send on this connection (#LOBUSK_EVENT_MASK_NONE: none)
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: (nullable): the channel, or NULL to leave it out
 * @variable: the name of the variable to read
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: (nullable): the channel, or NULL to leave it out
 * @variable: the name of the variable to set
 * @value: its new value
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @module: the name of the module to look for
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @module: (nullable): the module, or NULL to leave it out
 * @load_type: whether to load, reload or unload @module; a value outside the enumeration leaves the
 *     LoadType header out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel to record
 * @file: (nullable): the file, or NULL to leave it out
 * @format: (nullable): the format, or NULL to leave it out
 * @mix: TRUE to have the server mix the two directions into one file when the recording ends
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel being recorded
 * @file: the new base name of the recording's files
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel being recorded
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel being recorded
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel whose recording is paused
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @meetme: the conference number
 * @user_num: the number of the member in the conference, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @meetme: the conference number
 * @user_num: the number of the member in the conference, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @conference: (nullable): the conference, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @queue: the queue's name
 * @iface: the member's interface (a channel name such as "SIP/1000")
 * @penalty: the member's penalty; 0 leaves the header out (the server's default)
 * @paused: TRUE to add the member paused
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @queue: the queue's name
 * @iface: the member's interface
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @queue: (nullable): the queue, or NULL to leave it out
 * @iface: the member's interface
 * @paused: TRUE to pause the member, FALSE to let it take calls again
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @queue: (nullable): the queue, or NULL to leave it out
 * @iface: the member's interface
 * @penalty: the member's new penalty (always sent, 0 included)
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @queue: (nullable): the queue, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @queue: the queue's name
 * @event: the name of the event to write to the queue log
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @zap_channel: the number of the off-hook channel, as text
 * @number: the digits to dial
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @zap_channel: the number of the channel to hang up, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @zap_channel: the number of the channel, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @zap_channel: the number of the channel, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @zap_channel: the number of the channel to transfer, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @dahdi_channel: the number of the off-hook channel, as text
 * @number: the digits to dial
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @dahdi_channel: the number of the channel to hang up, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @dahdi_channel: the number of the channel, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @dahdi_channel: the number of the channel, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @dahdi_channel: (nullable): the dahdi channel, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @dahdi_channel: the number of the channel to transfer, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @agent: the agent's number
 * @exten: the extension the agent's calls are sent to
 * @context: (nullable): the context, or NULL to leave it out
 * @ack_call: TRUE to have the agent acknowledge each call with a key press
 * @wrapup_time: the pause after each call before the next one, in milliseconds; 0 leaves the header out
 *     (the server's default)
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @agent: the agent's number
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @family: the family (the first part of the key's path) in the server's database
 * @key: the key within @family
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @family: the family in the server's database
 * @key: the key within @family
 * @val: (nullable): the val, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @family: the family in the server's database
 * @key: the key within @family to delete
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @family: the family in the server's database whose keys are all deleted
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel to park
 * @channel2: the channel that hears the parking space's number and is called back when the timeout runs
 *     out
 * @timeout: how long the call stays parked before the server calls @channel2 back, in milliseconds; 0
 *     leaves the header out (the server's default)
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @mailbox: the mailbox, as "box@context"
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @mailbox: the mailbox, as "box@context"
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @peer: the name of the peer
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: (nullable): the channel, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @exten: the extension
 * @context: the dial plan context of @exten
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel to hang up later
 * @timeout: the seconds from now after which the server hangs @channel up; 0 removes the limit (always
 *     sent)
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @auth_type: the digest the challenge is for ("MD5"), to pass to lobusk_manager_login() with the key
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel whose call record is changed
 * @user_field: the text to store in the record's user field
 * @append: TRUE to append @user_field to the field's text, FALSE to replace it
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @module: (nullable): the module, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel to hang up
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel to send elsewhere
 * @extra_channel: (nullable): the extra channel, or NULL to leave it out
 * @exten: the extension to send it to
 * @context: the dial plan context of @exten
 * @priority: the priority within @exten, as text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel1: the first channel
 * @channel2: the channel to bridge with @channel1
 * @tone: TRUE to play a tone to @channel2 before the bridge (sent as Tone: Yes or No)
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel running the gateway application
 * @command: the gateway command line to queue on @channel
 * @command_id: (nullable): the command id, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel to send the text to
 * @message: the text
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @jabber: the name of the server's client account to send from
 * @screen_name: the address of the recipient
 * @message: the text of the message
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel to play the tone on
 * @digit: the digit (0-9, *, #, A-D); '\0' leaves the Digit header out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @filename: the name of the configuration file, as the server names it
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @filename: the name of the configuration file, as the server names it
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @filename: the name of the configuration file, as the server names it
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @filename: the name of the configuration file to create, as the server names it
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @channel: the channel to call
 * @application_exten: the extension to connect the answered call to, or with @priority NULL the
 *     application to run on it
 * @data_context: the dial plan context of @application_exten, or with @priority NULL the application's
 *     argument
 * @priority: (nullable): the priority within the extension, as text, or NULL to run an application
 *     instead
 * @timeout: how long to wait for @channel to answer, in milliseconds; 0 leaves the header out (the
 *     server's default)
 * @caller_id: (nullable): the caller id, or NULL to leave it out
 * @account: (nullable): the account, or NULL to leave it out
 * @variables: (nullable): the variables, or NULL to leave it out
 * @async: TRUE to have the server answer at once and report the call's outcome in an event later
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @mask: the event classes the server is to send from now on (#LOBUSK_EVENT_MASK_NONE: none,
 *     #LOBUSK_EVENT_MASK_ALL: all)
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @user_event: the name of the event to emit
 * @headers: (nullable): the headers, or NULL to leave it out
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
 * @ami: a connected #LobuskManager
 * @timeout: the longest wait for an event, in seconds; 0 leaves the header out (the server's
 *     default)
 * @action_id: (nullable): the action id, or NULL for a random one
 * @callback: (scope async) (nullable): called with the answer, or NULL to wait for it
 * @user_data: data passed to @callback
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
