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
/* Returns new empty message data; free with lorvel_message_data_free().
 * copy returns a new one sharing the screen pointer. */
/**
 * lorvel_message_data_new:
 *
 * Returns: (transfer full): the new message data
 */
LorvelMessageData *lorvel_message_data_new (void);
/**
 * lorvel_message_data_copy:
 *
 * Returns: (transfer full): the new message data
 */
LorvelMessageData *lorvel_message_data_copy (const LorvelMessageData *message_data);
/**
 * lorvel_message_data_free: (skip)
 *
 * C only: Python releases the records it holds itself.
 */
void lorvel_message_data_free (LorvelMessageData *message_data);
/**
 * lorvel_message_data_set:
 * @data: (array length=length) (nullable): the bytes, or NULL
 *
 * Stores a copy of @length bytes of @data (NULL with 0: empty text).
 */
void lorvel_message_data_set (LorvelMessageData *message_data, const guchar *data, gint length);
/**
 * lorvel_message_data_get:
 * @length: (out) (optional): where the length is put
 *
 * The payload, owned by @message_data; *@length (optional) gets its size.
 *
 * Returns: (transfer none) (nullable): the payload, or NULL
 */
const guchar *lorvel_message_data_get (const LorvelMessageData *message_data, gint *length);
/**
 * lorvel_message_data_set_text:
 *
 * Stores UTF-8 @str (@length bytes, or to the NUL when negative); FALSE
 * with a warning for invalid UTF-8.
 */
gboolean lorvel_message_data_set_text (LorvelMessageData *message_data, const gchar *str, gssize length);
/**
 * lorvel_message_data_get_text:
 *
 * The payload as UTF-8 text with line ends made "\n", newly allocated
 * (g_free() it); NULL when empty or not convertible.
 *
 * Returns: (transfer full) (nullable): the text
 */
gchar *lorvel_message_data_get_text (const LorvelMessageData *message_data);
/**
 * lorvel_message_data_set_uris:
 * @uris: (array zero-terminated=1): the URIs
 *
 * Stores @uris as a URI list; FALSE when it cannot be stored as text.
 */
gboolean lorvel_message_data_set_uris (LorvelMessageData *message_data, gchar **uris);
/**
 * lorvel_message_data_get_uris:
 *
 * The stored URIs in a new NULL-terminated array (g_strfreev() it), or NULL.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the URIs, or NULL
 */
gchar **lorvel_message_data_get_uris (const LorvelMessageData *message_data);
/* Stores a copy of @filename; get_filename returns a new copy (g_free() it)
 * or NULL when empty. */
/**
 * lorvel_message_data_set_filename:
 */
void lorvel_message_data_set_filename (LorvelMessageData *message_data, const gchar *filename);
/**
 * lorvel_message_data_get_filename:
 *
 * Returns: (transfer full) (nullable): the filename
 */
gchar *lorvel_message_data_get_filename (const LorvelMessageData *message_data);
/* Screen, startup id and workspace the message came with, owned by
 * @message_data. */
/**
 * lorvel_message_data_get_screen:
 *
 * Returns: (transfer none) (nullable): the screen, or NULL
 */
GdkScreen *lorvel_message_data_get_screen (const LorvelMessageData *message_data);
/**
 * lorvel_message_data_get_startup_id:
 *
 * Returns: (transfer none) (nullable): the startup id, or NULL
 */
const gchar *lorvel_message_data_get_startup_id (const LorvelMessageData *message_data);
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

/* Returns a new single-instance application called @name (unref it),
 * registering it or finding the running instance.  new_with_commands also
 * adds a NULL-terminated list of command name, gint id pairs. */
/**
 * lorvel_app_new:
 * @startup_id: (nullable): the startup notification id, or NULL
 *
 * Returns: (transfer full): the new app
 */
LorvelApp *lorvel_app_new (const gchar *name, const gchar *startup_id);
/**
 * lorvel_app_new_with_commands: (skip)
 * @startup_id: (nullable): the startup notification id, or NULL
 * @first_command_name: (nullable): the first command's name, or NULL
 *
 * Returns: (transfer full): the new app
 */
LorvelApp *lorvel_app_new_with_commands (
    const gchar *name, const gchar *startup_id, const gchar *first_command_name, ...) G_GNUC_NULL_TERMINATED;
/**
 * lorvel_app_add_command:
 *
 * Adds a custom command (@command_id above 0) under @command_name.
 */
void lorvel_app_add_command (LorvelApp *app, const gchar *command_name, gint command_id);
/* TRUE when another instance was already running. */
gboolean lorvel_app_is_running (LorvelApp *app);
/**
 * lorvel_app_send_message:
 * @message_data: (nullable): the message data, or NULL
 *
 * Sends @command_id with a copy of @message_data (may be NULL) to the running
 * instance and returns its response; LORVEL_RESPONSE_INVALID when none runs.
 */
LorvelResponse lorvel_app_send_message (LorvelApp *app, gint command_id, LorvelMessageData *message_data);
/**
 * lorvel_app_watch_window:
 *
 * Lets the app present @window on activation; no reference is taken.
 */
void lorvel_app_watch_window (LorvelApp *app, GtkWindow *window);
/**
 * lorvel_app_emit_message_received:
 *
 * Emits "message-received" and returns the handlers' response.
 */
LorvelResponse lorvel_app_emit_message_received (
    LorvelApp *app, gint command_id, LorvelMessageData *message_data, guint time_);

/* Nick of a command (static or owned by @app; NULL with a warning when
 * unknown) and the reverse (0 when unknown). */
/**
 * lorvel_command_to_string:
 *
 * Returns: (transfer none) (nullable): the nick, or NULL
 */
const gchar *lorvel_command_to_string (LorvelApp *app, gint command_id);
/**
 * lorvel_command_from_string:
 */
gint lorvel_command_from_string (LorvelApp *app, const gchar *command);
/* Static nick of a response ("invalid" when unknown) and the reverse
 * (LORVEL_RESPONSE_INVALID when unknown). */
/**
 * lorvel_response_to_string:
 *
 * Returns: (transfer none): the nick
 */
const gchar *lorvel_response_to_string (LorvelResponse response);
/**
 * lorvel_response_from_string:
 */
LorvelResponse lorvel_response_from_string (const gchar *response);

/**
 * lorvel_marshal_ENUM__INT_BOXED_UINT:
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
/* Name, startup id and screen of the back-end; setters copy the strings
 * (the screen, NULL for the default one, is not referenced) and getters
 * return values owned by the back-end. */
/**
 * lorvel_backend_set_name:
 */
void lorvel_backend_set_name (LorvelBackend *backend, const gchar *name);
/**
 * lorvel_backend_get_name:
 *
 * Returns: (transfer none) (nullable): the name, or NULL
 */
const gchar *lorvel_backend_get_name (LorvelBackend *backend);
/**
 * lorvel_backend_set_startup_id:
 */
void lorvel_backend_set_startup_id (LorvelBackend *backend, const gchar *startup_id);
/**
 * lorvel_backend_get_startup_id:
 *
 * Returns: (transfer none) (nullable): the startup id, or NULL
 */
const gchar *lorvel_backend_get_startup_id (LorvelBackend *backend);
/**
 * lorvel_backend_set_screen:
 * @screen: (nullable): the screen, or NULL
 */
void lorvel_backend_set_screen (LorvelBackend *backend, GdkScreen *screen);
/**
 * lorvel_backend_get_screen:
 *
 * Returns: (transfer none) (nullable): the screen, or NULL
 */
GdkScreen *lorvel_backend_get_screen (LorvelBackend *backend);
/* Current workspace; -1 for misuse. */
gint lorvel_backend_get_workspace (LorvelBackend *backend);
/* TRUE when this process became the single instance, FALSE when another
 * instance owns the name. */
gboolean lorvel_backend_request_name (LorvelBackend *backend);
/**
 * lorvel_backend_send_message:
 *
 * Sends a command to the running instance and returns its response
 * (LORVEL_RESPONSE_INVALID when the back-end cannot).
 */
LorvelResponse lorvel_backend_send_message (
    LorvelBackend *backend, gint command_id, LorvelMessageData *message_data, guint time_);
/* The application a back-end serves (set by the application object). */
/**
 * lorvel_backend_set_parent:
 */
void lorvel_backend_set_parent (LorvelBackend *backend, LorvelApp *app);
/**
 * lorvel_backend_get_parent:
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
