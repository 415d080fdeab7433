// Back-ends of the single-instance application: the base class and the
// GIO D-Bus back-end.
#include <xeferrin/lorvel.h>

#include "backend-private.h"

#include <cstring>

// ---- Base back-end --------------------------------------------------------

typedef struct {
  // Borrowed: no reference is taken and backend_finalize releases nothing, so the application must
  // stay alive while it is set here. The GDBus back-end reads it to translate between command
  // names and ids.
  LorvelApp *parent;
  // Owned copy, NULL until lorvel_backend_set_name is called; gdbus_request_name refuses to start
  // without it.
  gchar *name;
  gchar *startup_id;
  // Borrowed like the parent, so finalize leaves it alone.
  GdkScreen *screen;
  gint workspace;
} LorvelBackendPrivate;

// The base type cannot be instantiated. It keeps the state common to the back-ends, while
// request_name and send_message are class slots that a subclass fills in; an empty slot makes the
// public wrapper report failure instead of crashing.
G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (LorvelBackend, lorvel_backend, G_TYPE_OBJECT)

#define BACKEND_PRIV(b) static_cast<LorvelBackendPrivate *> (lorvel_backend_get_instance_private (b))

static void
backend_finalize (GObject *object)
{
  LorvelBackendPrivate *priv = BACKEND_PRIV (LORVEL_BACKEND (object));
  g_free (priv->name);
  g_free (priv->startup_id);
  G_OBJECT_CLASS (lorvel_backend_parent_class)->finalize (object);
}

static void
lorvel_backend_class_init (LorvelBackendClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = backend_finalize;
}

static void
lorvel_backend_init (LorvelBackend *backend)
{
  LorvelBackendPrivate *priv = BACKEND_PRIV (backend);
  // This is NULL when no display is open yet, and it is not looked up again later: a back-end
  // created before GTK is initialised needs lorvel_backend_set_screen.
  priv->screen = gdk_screen_get_default ();
  // The getter also returns -1 for an object that is not a back-end, so callers cannot tell the
  // two cases apart.
  priv->workspace = -1;
}

void
lorvel_backend_set_parent (LorvelBackend *backend, LorvelApp *app)
{
  g_return_if_fail (LORVEL_IS_BACKEND (backend));
  BACKEND_PRIV (backend)->parent = app;
}

LorvelApp *
lorvel_backend_get_parent (LorvelBackend *backend)
{
  g_return_val_if_fail (LORVEL_IS_BACKEND (backend), NULL);
  return BACKEND_PRIV (backend)->parent;
}

void
lorvel_backend_set_name (LorvelBackend *backend, const gchar *name)
{
  g_return_if_fail (LORVEL_IS_BACKEND (backend));
  g_return_if_fail (name != NULL);
  LorvelBackendPrivate *priv = BACKEND_PRIV (backend);
  // Returning early on equal text also covers a caller that passes back the pointer from
  // lorvel_backend_get_name, which would otherwise be freed before it is duplicated.
  if (g_strcmp0 (priv->name, name) == 0)
    return;
  g_free (priv->name);
  priv->name = g_strdup (name);
}

const gchar *
lorvel_backend_get_name (LorvelBackend *backend)
{
  g_return_val_if_fail (LORVEL_IS_BACKEND (backend), NULL);
  return BACKEND_PRIV (backend)->name;
}

void
lorvel_backend_set_startup_id (LorvelBackend *backend, const gchar *startup_id)
{
  g_return_if_fail (LORVEL_IS_BACKEND (backend));
  g_return_if_fail (startup_id != NULL);
  LorvelBackendPrivate *priv = BACKEND_PRIV (backend);
  // As with the name, equal text must return before the free, since the argument may be the stored
  // string itself.
  if (g_strcmp0 (priv->startup_id, startup_id) == 0)
    return;
  g_free (priv->startup_id);
  priv->startup_id = g_strdup (startup_id);
}

const gchar *
lorvel_backend_get_startup_id (LorvelBackend *backend)
{
  g_return_val_if_fail (LORVEL_IS_BACKEND (backend), NULL);
  return BACKEND_PRIV (backend)->startup_id;
}

void
lorvel_backend_set_screen (LorvelBackend *backend, GdkScreen *screen)
{
  g_return_if_fail (LORVEL_IS_BACKEND (backend));
  g_return_if_fail (screen == NULL || GDK_IS_SCREEN (screen));
  // NULL is resolved to the default screen at the time of this call, not when the screen is read.
  BACKEND_PRIV (backend)->screen = screen ? screen : gdk_screen_get_default ();
}

GdkScreen *
lorvel_backend_get_screen (LorvelBackend *backend)
{
  g_return_val_if_fail (LORVEL_IS_BACKEND (backend), NULL);
  return BACKEND_PRIV (backend)->screen;
}

gint
lorvel_backend_get_workspace (LorvelBackend *backend)
{
  g_return_val_if_fail (LORVEL_IS_BACKEND (backend), -1);
  return BACKEND_PRIV (backend)->workspace;
}

gboolean
lorvel_backend_request_name (LorvelBackend *backend)
{
  g_return_val_if_fail (LORVEL_IS_BACKEND (backend), FALSE);
  LorvelBackendClass *klass = LORVEL_BACKEND_GET_CLASS (backend);
  return klass->request_name ? klass->request_name (backend) : FALSE;
}

// Checks the arguments common to all back-ends, then hands over to the subclass. Id 0 is refused
// because lorvel_command_from_string uses it for an unknown name. The message data is passed on as
// it is and the GDBus back-end dereferences it, so an empty message needs an empty object, not
// NULL.
LorvelResponse
lorvel_backend_send_message (
    LorvelBackend *backend, gint command_id, LorvelMessageData *message_data, guint time_)
{
  g_return_val_if_fail (LORVEL_IS_BACKEND (backend), LORVEL_RESPONSE_INVALID);
  g_return_val_if_fail (command_id != 0, LORVEL_RESPONSE_INVALID);
  // Zero stands for "now": the wall clock in microseconds is divided down to whole seconds, which
  // fit the 32-bit time field of the protocol.
  if (time_ == 0)
    time_ = static_cast<guint> (g_get_real_time () / G_USEC_PER_SEC);
  LorvelBackendClass *klass = LORVEL_BACKEND_GET_CLASS (backend);
  return klass->send_message ? klass->send_message (backend, command_id, message_data, time_)
                             : LORVEL_RESPONSE_INVALID;
}

// The protocol carries the command, the message data and the startup id as
// D-Bus strings, which must be UTF-8: anything else is not sent.
gboolean
lorvel_backend_texts_are_utf8 (
    const char *log_domain, const char *command, const char *data, const char *startup_id)
{
  const char *texts[] = { command, data, startup_id };
  for (const char *text : texts)
    {
      if (text && !g_utf8_validate (text, -1, NULL))
        {
          // g_log is called directly because g_warning would use the log domain of this file,
          // while the warning must carry that of the calling back-end.
          g_log (log_domain, G_LOG_LEVEL_WARNING, "Error while sending message: %s",
              "the command, message or startup id is not valid UTF-8");
          return FALSE;
        }
    }
  return TRUE;
}

// ---- GIO D-Bus back-end ---------------------------------------------------

#undef G_LOG_DOMAIN
// The logging macros pick up this value where they are used, so warnings from here down to the
// next redefinition carry the back-end's own domain.
#define G_LOG_DOMAIN "Lorvel-GDBus"

// The inner tuple holds the data, its length, the screen number, the workspace and the startup id,
// in that order. GDBus checks incoming calls against this signature before method_call runs, so
// the format strings there and in gdbus_send_message must change together with it.
static const char introspection_xml[] = "<node name='/'><interface name='org.gtk.LorvelApp'><method "
                                        "name='SendMessage'>"
                                        "<arg name='command' type='s' direction='in'/>"
                                        "<arg name='message' type='(suuus)' direction='in'/>"
                                        "<arg name='time' type='u' direction='in'/>"
                                        "<arg name='response' type='s' direction='out'/>"
                                        "</method></interface></node>";

// The parent instance has to stay the first member: GObject requires it and the GDBUS cast relies
// on it. GObject zeroes the rest, so the ids start at 0 and the pointers at NULL, which
// gdbus_dispose reads as "nothing to release".
typedef struct {
  LorvelBackend parent_instance;
  GDBusConnection *connection;
  guint registration_id;
  guint owner_id;
  gboolean owns_name;
  // Set only while gdbus_request_name waits for the bus; the name callbacks test it to know
  // whether there is a wait to end.
  GMainLoop *loop;
} LorvelBackendGDBus;

typedef struct {
  LorvelBackendClass parent_class;
  GDBusNodeInfo *introspection;
} LorvelBackendGDBusClass;

G_DEFINE_TYPE (LorvelBackendGDBus, lorvel_backend_gdbus, LORVEL_TYPE_BACKEND)

#define GDBUS(o) reinterpret_cast<LorvelBackendGDBus *> (o)
#define GDBUS_CLASS(o) (G_TYPE_INSTANCE_GET_CLASS ((o), LORVEL_TYPE_BACKEND_GDBUS, LorvelBackendGDBusClass))

static GdkScreen *
screen_by_number (guint number)
{
  GdkDisplay *display = gdk_display_get_default ();
  // GTK 3 displays carry one screen, number 0.
  if (display && number == 0)
    return gdk_display_get_default_screen (display);
  // Reached for a number other than 0 or without a display; in the latter case the result is NULL.
  return gdk_screen_get_default ();
}

static void
method_call (GDBusConnection *, const gchar *, const gchar *object_path, const gchar *interface_name,
    const gchar *method_name, GVariant *parameters, GDBusMethodInvocation *invocation, gpointer user_data)
{
  LorvelBackend *backend = LORVEL_BACKEND (user_data);
  if (strcmp (interface_name, "org.gtk.LorvelApp") != 0 || strcmp (object_path, "/Factory") != 0
      || strcmp (method_name, "SendMessage") != 0)
    return;
  const gchar *command, *data, *startup_id;
  guint length, screen, workspace, time_;
  // The & in the format borrows the strings from the parameters instead of copying them. They stay
  // valid only as long as the invocation does, so whatever goes into the message below has to be
  // copied.
  g_variant_get (
      parameters, "(&s(&suuu&s)u)", &command, &data, &length, &screen, &workspace, &startup_id, &time_);
  LorvelApp *app = lorvel_backend_get_parent (backend);
  gint command_id = app ? lorvel_command_from_string (app, command) : 0;
  // An unknown name and a back-end without an application both end here. The sender gets a D-Bus
  // error, which its gdbus_send_message turns into LORVEL_RESPONSE_INVALID, and no handler runs.
  if (command_id == 0)
    {
      g_dbus_method_invocation_return_error (
          invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "Invalid command `%s' received", command);
      return;
    }
  LorvelMessageData *message = lorvel_message_data_new ();
  // The length comes from the other process, so it is capped by the text that really arrived: a
  // claimed 100 with "hello" stores 5 bytes. Length 0 stores no data at all, so an empty string
  // and absent data look the same to the receiver.
  if (length != 0)
    lorvel_message_data_set (
        message, reinterpret_cast<const guchar *> (data), static_cast<gint> (MIN (length, strlen (data))));
  else
    lorvel_message_data_set (message, NULL, -1);
  // The sender writes a missing id as an empty string, since D-Bus has no null; this turns it back
  // into NULL. The copy is needed because lorvel_message_data_free frees it.
  message->startup_id = *startup_id ? g_strdup (startup_id) : NULL;
  message->workspace = workspace;
  message->screen = screen_by_number (screen);
  // Handlers run synchronously and the sender waits for their answer. The message is freed right
  // after, so a handler that needs it later must copy it.
  LorvelResponse response = lorvel_app_emit_message_received (app, command_id, message, time_);
  lorvel_message_data_free (message);
  g_dbus_method_invocation_return_value (
      invocation, g_variant_new ("(s)", lorvel_response_to_string (response)));
}

static const GDBusInterfaceVTable vtable = { method_call, NULL, NULL, { NULL } };

static void
name_acquired (GDBusConnection *, const gchar *, gpointer user_data)
{
  LorvelBackendGDBus *self = GDBUS (user_data);
  self->owns_name = TRUE;
  if (self->loop)
    g_main_loop_quit (self->loop);
}

static void
name_lost (GDBusConnection *, const gchar *, gpointer user_data)
{
  LorvelBackendGDBus *self = GDBUS (user_data);
  // GDBus reports a name that is already taken through this callback too, so for a second instance
  // this is the normal end of the wait.
  self->owns_name = FALSE;
  if (self->loop)
    g_main_loop_quit (self->loop);
}

// Makes an asynchronous request look synchronous: it runs a main loop until name_acquired or
// name_lost quits it. Other sources of the default main context are dispatched meanwhile, so
// application callbacks may run before this returns. FALSE covers both an error and a name owned
// by another process; in the second case the connection stays open for gdbus_send_message.
static gboolean
gdbus_request_name (LorvelBackend *backend)
{
  LorvelBackendGDBus *self = GDBUS (backend);
  /* GDBus refuses any other name without calling back, and the loop
   * below would wait for ever. */
  const gchar *name = lorvel_backend_get_name (backend);
  if (name == NULL || !g_dbus_is_name (name) || g_dbus_is_unique_name (name))
    {
      g_critical ("The application name \"%s\" is no well-known bus name", name != NULL ? name : "(null)");
      return FALSE;
    }
  GError *error = NULL;
  self->connection = g_bus_get_sync (G_BUS_TYPE_SESSION, NULL, &error);
  if (!self->connection)
    {
      g_warning ("Unable to open a connection to the session bus: %s", error->message);
      g_error_free (error);
      return FALSE;
    }
  // The object is exported before the name is requested, so that a call arriving as soon as the
  // name is ours already finds /Factory.
  self->registration_id = g_dbus_connection_register_object (self->connection, "/Factory",
      GDBUS_CLASS (self)->introspection->interfaces[0], &vtable, self, NULL, &error);
  if (!self->registration_id)
    {
      g_warning ("Unable to register object with the session bus: %s", error->message);
      g_error_free (error);
      return FALSE;
    }
  self->owns_name = FALSE;
  self->loop = g_main_loop_new (NULL, FALSE);
  // Without flags a process that finds the name taken is queued for it, so name_acquired may still
  // come after the wait and change owns_name.
  self->owner_id = g_bus_own_name_on_connection (self->connection, lorvel_backend_get_name (backend),
      G_BUS_NAME_OWNER_FLAGS_NONE, name_acquired, name_lost, self, NULL);
  g_main_loop_run (self->loop);
  // Clearing the pointer keeps later name callbacks from quitting a loop that no longer exists.
  g_clear_pointer (&self->loop, g_main_loop_unref);
  return self->owns_name;
}

static LorvelResponse
gdbus_send_message (LorvelBackend *backend, gint command_id, LorvelMessageData *message, guint time_)
{
  LorvelBackendGDBus *self = GDBUS (backend);
  // There is no connection before lorvel_backend_request_name has succeeded in opening one, nor
  // after dispose.
  if (!self->connection)
    return LORVEL_RESPONSE_INVALID;
  LorvelApp *app = lorvel_backend_get_parent (backend);
  // An id without a name gives NULL and travels as an empty command, leaving the refusal to the
  // receiver.
  const gchar *command = app ? lorvel_command_to_string (app, command_id) : NULL;
  const char *data = message->data ? reinterpret_cast<const char *> (message->data) : "";
  const char *startup_id = message->startup_id ? message->startup_id : "";
  if (!lorvel_backend_texts_are_utf8 (G_LOG_DOMAIN, command, data, startup_id))
    return LORVEL_RESPONSE_INVALID;
  // A GTK 3 display has one screen, number 0.
  guint screen_number = 0;
  // For "hello\r\nworld" the inner tuple starts with that text and length 12. The floating variant
  // is consumed by the call below, so it is not unreferenced here.
  GVariant *body = g_variant_new ("(s(suuus)u)", command ? command : "", data,
      static_cast<guint> (message->length), screen_number, message->workspace, startup_id, time_);
  GError *error = NULL;
  // Blocks until the first instance answers or the default timeout (-1) expires. NO_AUTO_START
  // keeps the bus from launching a service when nobody owns the name.
  GVariant *reply = g_dbus_connection_call_sync (self->connection, lorvel_backend_get_name (backend),
      "/Factory", "org.gtk.LorvelApp", "SendMessage", body, G_VARIANT_TYPE ("(s)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, NULL, &error);
  if (!reply)
    {
      g_warning ("Error while sending message: %s", error->message);
      g_error_free (error);
      return LORVEL_RESPONSE_INVALID;
    }
  const gchar *text;
  // The text is borrowed from the reply, so it is converted before the reply is released.
  g_variant_get (reply, "(&s)", &text);
  LorvelResponse response = lorvel_response_from_string (text);
  g_variant_unref (reply);
  return response;
}

// Dispose may run more than once, so each id is reset after use. The name and the object must be
// given up explicitly: the session connection is shared within the process and may outlive this
// object, and both registrations hold a bare pointer to it.
static void
gdbus_dispose (GObject *object)
{
  LorvelBackendGDBus *self = GDBUS (object);
  if (self->owner_id)
    {
      g_bus_unown_name (self->owner_id);
      self->owner_id = 0;
    }
  if (self->registration_id && self->connection)
    {
      g_dbus_connection_unregister_object (self->connection, self->registration_id);
      self->registration_id = 0;
    }
  g_clear_object (&self->connection);
  G_OBJECT_CLASS (lorvel_backend_gdbus_parent_class)->dispose (object);
}

static void
lorvel_backend_gdbus_class_init (LorvelBackendGDBusClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = gdbus_dispose;
  LORVEL_BACKEND_CLASS (klass)->request_name = gdbus_request_name;
  LORVEL_BACKEND_CLASS (klass)->send_message = gdbus_send_message;
  // Parsed once and shared by all instances through the class; gdbus_request_name registers its
  // first interface.
  klass->introspection = g_dbus_node_info_new_for_xml (introspection_xml, NULL);
}

static void
lorvel_backend_gdbus_init (LorvelBackendGDBus *)
{
}

#undef G_LOG_DOMAIN
#define G_LOG_DOMAIN "Lorvel"

// The caller owns the result and still has to set its name and parent before requesting the name.
// An unset LORVEL_BACKEND selects GDBus.
LorvelBackend *
lorvel_backend_create (void)
{
  const char *kind = g_getenv ("LORVEL_BACKEND");
  if (!kind || strcmp (kind, "gdbus") == 0)
    return LORVEL_BACKEND (g_object_new (LORVEL_TYPE_BACKEND_GDBUS, NULL));
  if (strcmp (kind, "dbus") == 0)
    return LORVEL_BACKEND (g_object_new (LORVEL_TYPE_BACKEND_DBUS, NULL));
  // Any other value names no back-end: the default one serves.
  g_warning ("Unknown back-end `%s', using gdbus", kind);
  return LORVEL_BACKEND (g_object_new (LORVEL_TYPE_BACKEND_GDBUS, NULL));
}
