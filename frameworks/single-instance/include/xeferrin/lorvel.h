/* Single-instance applications: commands forwarded to the running instance. */
#ifndef LORVEL_H
#define LORVEL_H

#include <gtk/gtk.h>

G_BEGIN_DECLS

/* The built-in commands an instance forwards to the running one; custom
 * commands added with lorvel_app_add_command() take ids above 0. */
typedef enum {
  LORVEL_CLOSE = -4,
  LORVEL_OPEN = -3,
  LORVEL_NEW = -2,
  LORVEL_ACTIVATE = -1,
  LORVEL_INVALID = 0
} LorvelCommand;

/* What the running instance answers a command with; a "message-received"
 * handler returning PASSTHROUGH lets the next handler answer (last the
 * class handler, which presents the first watched window and says OK). */
typedef enum {
  LORVEL_RESPONSE_INVALID = 0,
  LORVEL_RESPONSE_OK = 1,
  LORVEL_RESPONSE_CANCEL = 2,
  LORVEL_RESPONSE_FAIL = 3,
  LORVEL_RESPONSE_PASSTHROUGH = 4
} LorvelResponse;

/* Enumeration GTypes of the two enums above. */
GType lorvel_command_get_type (void);
GType lorvel_response_get_type (void);
#define LORVEL_TYPE_COMMAND (lorvel_command_get_type ())
#define LORVEL_TYPE_RESPONSE (lorvel_response_get_type ())

/* ---- Message data ------------------------------------------------------ */

/* The payload of a command (@data, @length bytes, owned by the structure)
 * with the screen, startup notification id and workspace of the sender.  A
 * boxed type: copy and free with the calls below. */
typedef struct _LorvelMessageData LorvelMessageData;
struct _LorvelMessageData {
  guchar *data;
  gint length;
  GdkScreen *screen;
  gchar *startup_id;
  guint workspace;
};

/* The boxed GType of LorvelMessageData. */
#define LORVEL_TYPE_MESSAGE_DATA (lorvel_message_data_get_type ())
GType lorvel_message_data_get_type (void);
/**
 * lorvel_message_data_new:
 *
 * Returns new empty message data: no payload, no screen, no startup id and
 * workspace 0.
 *
 * Returns: (transfer full): the new message data; free it with
 *   lorvel_message_data_free()
 */
LorvelMessageData *lorvel_message_data_new (void);
/**
 * lorvel_message_data_copy:
 * @message_data: the message data to copy
 *
 * Returns a new copy of @message_data: the payload and the startup id are
 * copied, the screen pointer is shared (it is not referenced).
 *
 * Returns: (transfer full): the new message data
 */
LorvelMessageData *lorvel_message_data_copy (const LorvelMessageData *message_data);
/**
 * lorvel_message_data_free: (skip)
 * @message_data: the message data to free, with its payload and startup id
 *
 * C only: Python releases the records it holds itself.
 */
void lorvel_message_data_free (LorvelMessageData *message_data);
/**
 * lorvel_message_data_set:
 * @message_data: a #LorvelMessageData
 * @data: (array length=length) (nullable): the bytes, or NULL
 * @length: the number of bytes of @data, 0 or more; with a NULL @data, 0
 *   stores an empty payload and a negative value clears it
 *
 * Stores a copy of @length bytes of @data (NULL with 0: empty text).
 */
void lorvel_message_data_set (LorvelMessageData *message_data, const guchar *data, gint length);
/**
 * lorvel_message_data_get:
 * @message_data: a #LorvelMessageData
 * @length: (out) (optional): where the length is put
 *
 * The payload, owned by @message_data; *@length (optional) gets its size.
 *
 * Returns: (transfer none) (nullable): the payload, or NULL
 */
const guchar *lorvel_message_data_get (const LorvelMessageData *message_data, gint *length);
/**
 * lorvel_message_data_set_text:
 * @message_data: a #LorvelMessageData
 * @str: the UTF-8 text, copied
 * @length: the length of @str in bytes, or negative for all of it up to
 *   its NUL
 *
 * Stores UTF-8 @str (@length bytes, or to the NUL when negative); FALSE
 * with a warning for invalid UTF-8.
 *
 * Returns: TRUE when the text was stored
 */
gboolean lorvel_message_data_set_text (LorvelMessageData *message_data, const gchar *str, gssize length);
/**
 * lorvel_message_data_get_text:
 * @message_data: a #LorvelMessageData
 *
 * The payload as UTF-8 text with line ends made "\n", newly allocated
 * (g_free() it); NULL when empty or not convertible.
 *
 * Returns: (transfer full) (nullable): the text
 */
gchar *lorvel_message_data_get_text (const LorvelMessageData *message_data);
/**
 * lorvel_message_data_set_uris:
 * @message_data: a #LorvelMessageData
 * @uris: (array zero-terminated=1): the URIs
 *
 * Stores @uris as a URI list; FALSE when it cannot be stored as text.
 *
 * Returns: TRUE when the list was stored
 */
gboolean lorvel_message_data_set_uris (LorvelMessageData *message_data, gchar **uris);
/**
 * lorvel_message_data_get_uris:
 * @message_data: a #LorvelMessageData
 *
 * The stored URIs in a new NULL-terminated array (g_strfreev() it), or NULL.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the URIs, or NULL
 */
gchar **lorvel_message_data_get_uris (const LorvelMessageData *message_data);
/**
 * lorvel_message_data_set_filename:
 * @message_data: a #LorvelMessageData
 * @filename: the file name, copied as the payload
 *
 * Stores a copy of @filename.
 */
void lorvel_message_data_set_filename (LorvelMessageData *message_data, const gchar *filename);
/**
 * lorvel_message_data_get_filename:
 * @message_data: a #LorvelMessageData
 *
 * Returns a new copy of the payload as a file name (g_free() it), or NULL
 * when there is none.
 *
 * Returns: (transfer full) (nullable): the filename
 */
gchar *lorvel_message_data_get_filename (const LorvelMessageData *message_data);
/**
 * lorvel_message_data_get_screen:
 * @message_data: a #LorvelMessageData
 *
 * The screen the message came with, owned by @message_data.
 *
 * Returns: (transfer none) (nullable): the screen, or NULL
 */
GdkScreen *lorvel_message_data_get_screen (const LorvelMessageData *message_data);
/**
 * lorvel_message_data_get_startup_id:
 * @message_data: a #LorvelMessageData
 *
 * The startup notification id the message came with, owned by
 * @message_data.
 *
 * Returns: (transfer none) (nullable): the startup id, or NULL
 */
const gchar *lorvel_message_data_get_startup_id (const LorvelMessageData *message_data);
/**
 * lorvel_message_data_get_workspace:
 * @message_data: a #LorvelMessageData
 *
 * The workspace the message came with.
 *
 * Returns: the workspace number
 */
guint lorvel_message_data_get_workspace (const LorvelMessageData *message_data);

/* ---- Application ------------------------------------------------------- */

/* The application side of a single-instance program.  Commands sent by a
 * later instance arrive as the "message-received" signal (its class
 * handler is @message_received), emitted from the session bus connection
 * in the main context of the thread that created the app, normally the
 * GTK main thread. */
#define LORVEL_TYPE_APP (lorvel_app_get_type ())
G_DECLARE_DERIVABLE_TYPE (LorvelApp, lorvel_app, LORVEL, APP, GObject)
struct _LorvelAppClass {
  GObjectClass parent_class;
  LorvelResponse (*message_received) (
      LorvelApp *app, gint command, LorvelMessageData *message_data, guint time_);
};

/**
 * lorvel_app_new:
 * @name: the application's name, which the instances share
 * @startup_id: (nullable): the startup notification id, or NULL
 *
 * Returns a new single-instance application called @name (unref it),
 * registering it or finding the running instance.
 *
 * Returns: (transfer full): the new app
 */
LorvelApp *lorvel_app_new (const gchar *name, const gchar *startup_id);
/**
 * lorvel_app_new_with_commands: (skip)
 * @name: the application's name, which the instances share
 * @startup_id: (nullable): the startup notification id, or NULL
 * @first_command_name: (nullable): the first command's name, or NULL
 * @...: the first command's gint id, then further name and id pairs, ended
 *   by a NULL name
 *
 * Like lorvel_app_new(), and adds each command name and id pair with
 * lorvel_app_add_command().
 *
 * Returns: (transfer full): the new app
 */
LorvelApp *lorvel_app_new_with_commands (
    const gchar *name, const gchar *startup_id, const gchar *first_command_name, ...) G_GNUC_NULL_TERMINATED;
/**
 * lorvel_app_add_command:
 * @app: a #LorvelApp
 * @command_name: the command's name, copied; it replaces an earlier
 *   command of that name
 * @command_id: the command's id, above 0; it replaces an earlier command
 *   with that id
 *
 * Adds a custom command (@command_id above 0) under @command_name.
 */
void lorvel_app_add_command (LorvelApp *app, const gchar *command_name, gint command_id);
/**
 * lorvel_app_is_running:
 * @app: a #LorvelApp
 *
 * Returns: TRUE when another instance was already running
 */
gboolean lorvel_app_is_running (LorvelApp *app);
/**
 * lorvel_app_send_message:
 * @app: a #LorvelApp
 * @command_id: the command, a #LorvelCommand or a custom command's id
 *   (not 0)
 * @message_data: (nullable): the message data, or NULL
 *
 * Sends @command_id with a copy of @message_data (may be NULL) to the running
 * instance and returns its response; LORVEL_RESPONSE_INVALID when none runs.
 * The copy carries this instance's screen, startup id and workspace.
 *
 * Returns: the running instance's response
 */
LorvelResponse lorvel_app_send_message (LorvelApp *app, gint command_id, LorvelMessageData *message_data);
/**
 * lorvel_app_watch_window:
 * @app: a #LorvelApp
 * @window: the window to present; it is forgotten when destroyed
 *
 * Lets the app present @window on activation; no reference is taken.
 */
void lorvel_app_watch_window (LorvelApp *app, GtkWindow *window);
/**
 * lorvel_app_emit_message_received:
 * @app: a #LorvelApp
 * @command_id: the command received (not 0)
 * @message_data: the message data received; its startup id, if any, is
 *   set on the watched windows
 * @time_: the time the message was sent, in seconds since the epoch
 *
 * Emits "message-received" and returns the handlers' response.
 *
 * Returns: the handlers' response
 */
LorvelResponse lorvel_app_emit_message_received (
    LorvelApp *app, gint command_id, LorvelMessageData *message_data, guint time_);

/**
 * lorvel_command_to_string:
 * @app: the #LorvelApp whose custom commands are looked up
 * @command_id: a #LorvelCommand or a custom command's id (not 0)
 *
 * The nick of a command (static or owned by @app; NULL with a warning when
 * unknown).
 *
 * Returns: (transfer none) (nullable): the nick, or NULL
 */
const gchar *lorvel_command_to_string (LorvelApp *app, gint command_id);
/**
 * lorvel_command_from_string:
 * @app: the #LorvelApp whose custom commands are looked up
 * @command: the nick of a #LorvelCommand or a custom command's name
 *
 * The reverse of lorvel_command_to_string().
 *
 * Returns: the command's id, or 0 when unknown
 */
gint lorvel_command_from_string (LorvelApp *app, const gchar *command);
/**
 * lorvel_response_to_string:
 * @response: a #LorvelResponse
 *
 * The static nick of a response ("invalid" when unknown).
 *
 * Returns: (transfer none): the nick
 */
const gchar *lorvel_response_to_string (LorvelResponse response);
/**
 * lorvel_response_from_string:
 * @response: the nick of a #LorvelResponse
 *
 * The reverse of lorvel_response_to_string().
 *
 * Returns: the response, or LORVEL_RESPONSE_INVALID when unknown
 */
LorvelResponse lorvel_response_from_string (const gchar *response);

/**
 * lorvel_marshal_ENUM__INT_BOXED_UINT:
 * @closure: the closure of the handler
 * @return_value: where the handler's #LorvelResponse is put, as an enum
 * @n_param_values: the number of @param_values, 4
 * @param_values: the @n_param_values values: the instance, the command id
 *   (int), the message data (boxed) and the time (uint)
 * @invocation_hint: the signal's invocation hint, unused
 * @marshal_data: the callback to call in place of the closure's, or NULL
 *
 * Signal marshaller of "message-received".
 */
void lorvel_marshal_ENUM__INT_BOXED_UINT (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);

/* ---- Back-ends --------------------------------------------------------- */

/* How instances find each other: a back-end owns the application's name
 * on the session bus and carries commands to its owner.  Subclasses
 * implement @request_name and @send_message. */
#define LORVEL_TYPE_BACKEND (lorvel_backend_get_type ())
G_DECLARE_DERIVABLE_TYPE (LorvelBackend, lorvel_backend, LORVEL, BACKEND, GObject)
struct _LorvelBackendClass {
  GObjectClass parent_class;
  gboolean (*request_name) (LorvelBackend *backend);
  LorvelResponse (*send_message) (
      LorvelBackend *backend, gint command_id, LorvelMessageData *message_data, guint time_);
};

/**
 * lorvel_backend_create:
 *
 * Returns a new back-end (unref it), chosen by the LORVEL_BACKEND variable.
 *
 * Returns: (transfer full): the new back-end
 */
LorvelBackend *lorvel_backend_create (void);
/**
 * lorvel_backend_set_name:
 * @backend: a #LorvelBackend
 * @name: the application's name, copied
 *
 * Sets the name of the application the back-end registers.
 */
void lorvel_backend_set_name (LorvelBackend *backend, const gchar *name);
/**
 * lorvel_backend_get_name:
 * @backend: a #LorvelBackend
 *
 * The application's name, owned by the back-end.
 *
 * Returns: (transfer none) (nullable): the name, or NULL
 */
const gchar *lorvel_backend_get_name (LorvelBackend *backend);
/**
 * lorvel_backend_set_startup_id:
 * @backend: a #LorvelBackend
 * @startup_id: the startup notification id, copied
 *
 * Sets the startup notification id the back-end sends with its messages.
 */
void lorvel_backend_set_startup_id (LorvelBackend *backend, const gchar *startup_id);
/**
 * lorvel_backend_get_startup_id:
 * @backend: a #LorvelBackend
 *
 * The startup notification id, owned by the back-end.
 *
 * Returns: (transfer none) (nullable): the startup id, or NULL
 */
const gchar *lorvel_backend_get_startup_id (LorvelBackend *backend);
/**
 * lorvel_backend_set_screen:
 * @backend: a #LorvelBackend
 * @screen: (nullable): the screen, or NULL
 *
 * Sets the screen the back-end sends with its messages; NULL stands for
 * the default screen.  The screen is not referenced.
 */
void lorvel_backend_set_screen (LorvelBackend *backend, GdkScreen *screen);
/**
 * lorvel_backend_get_screen:
 * @backend: a #LorvelBackend
 *
 * The screen, owned by the back-end.
 *
 * Returns: (transfer none) (nullable): the screen, or NULL
 */
GdkScreen *lorvel_backend_get_screen (LorvelBackend *backend);
/**
 * lorvel_backend_get_workspace:
 * @backend: a #LorvelBackend
 *
 * Returns: the current workspace; -1 for misuse
 */
gint lorvel_backend_get_workspace (LorvelBackend *backend);
/**
 * lorvel_backend_request_name:
 * @backend: a #LorvelBackend
 *
 * Asks for the application's name on the bus.
 *
 * Returns: TRUE when this process became the single instance, FALSE when
 *   another instance owns the name
 */
gboolean lorvel_backend_request_name (LorvelBackend *backend);
/**
 * lorvel_backend_send_message:
 * @backend: a #LorvelBackend
 * @command_id: the command, a #LorvelCommand or a custom command's id
 *   (not 0)
 * @message_data: the message data to send
 * @time_: the time of the message in seconds since the epoch, or 0 for now
 *
 * Sends a command to the running instance and returns its response
 * (LORVEL_RESPONSE_INVALID when the back-end cannot).
 *
 * Returns: the running instance's response
 */
LorvelResponse lorvel_backend_send_message (
    LorvelBackend *backend, gint command_id, LorvelMessageData *message_data, guint time_);
/**
 * lorvel_backend_set_parent:
 * @backend: a #LorvelBackend
 * @app: the application the back-end serves; no reference is taken
 *
 * Sets the application a back-end serves (done by the application object).
 */
void lorvel_backend_set_parent (LorvelBackend *backend, LorvelApp *app);
/**
 * lorvel_backend_get_parent:
 * @backend: a #LorvelBackend
 *
 * The application the back-end serves.
 *
 * Returns: (transfer none) (nullable): the application, or NULL
 */
LorvelApp *lorvel_backend_get_parent (LorvelBackend *backend);
/* The two back-ends lorvel_backend_create() chooses between:
 * LORVEL_BACKEND=gdbus (the default, also for unknown values) and
 * LORVEL_BACKEND=dbus. */
#define LORVEL_TYPE_BACKEND_GDBUS (lorvel_backend_gdbus_get_type ())
GType lorvel_backend_gdbus_get_type (void);
#define LORVEL_TYPE_BACKEND_DBUS (lorvel_backend_dbus_get_type ())
GType lorvel_backend_dbus_get_type (void);
/* The object the dbus-glib back end registers on the bus for the first
   instance: the other instances send their commands to it. */
GType lorvel_factory_dbus_get_type (void);

G_END_DECLS

#endif
