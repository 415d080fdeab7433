/* The dbus-glib back-end: owns the name through the bus daemon and exports
 * a factory object that serves "SendMessage". */
#include <xeferrin/lorvel.h>

#include "backend-private.h"

#include <dbus/dbus-glib-bindings.h>
#include <dbus/dbus-glib.h>
#include <string.h>

#undef G_LOG_DOMAIN
/* Set before any logging macro is expanded, so the warnings below carry this domain. */
#define G_LOG_DOMAIN "Lorvel-DBus"

/* ---- Factory object ---------------------------------------------------- */

typedef struct {
  GObject parent_instance;
  /* Both pointers are borrowed; the back-end owns the factory and drops it in dispose. */
  LorvelApp *app;
  LorvelBackend *backend;
} LorvelFactoryDBus;

typedef GObjectClass LorvelFactoryDBusClass;

G_DEFINE_TYPE (LorvelFactoryDBus, lorvel_factory_dbus, G_TYPE_OBJECT)

gboolean lorvel_factory_dbus_send_message (LorvelFactoryDBus *factory, const char *command,
    GValueArray *message, guint time_, char **response, GError **error);

#include "lorvel-factory-glue.h"

static void
lorvel_factory_dbus_class_init (LorvelFactoryDBusClass *klass)
{
  /* Ties the exported method to lorvel_factory_dbus_send_message() through the generated table,
     which is why the prototype stands before the glue header. */
  dbus_g_object_type_install_info (G_TYPE_FROM_CLASS (klass), &dbus_glib_lorvel_factory_dbus_object_info);
}

static void
lorvel_factory_dbus_init (LorvelFactoryDBus *factory)
{
  (void) factory;
}

static GdkScreen *
screen_by_number (guint number)
{
  GdkDisplay *display = gdk_display_get_default ();
  if (display && number == 0)
    return gdk_display_get_default_screen (display);
  return gdk_screen_get_default ();
}

G_GNUC_BEGIN_IGNORE_DEPRECATIONS
static const GValue *
member (GValueArray *array, guint index)
{
  return g_value_array_get_nth (array, index);
}
G_GNUC_END_IGNORE_DEPRECATIONS

gboolean
lorvel_factory_dbus_send_message (LorvelFactoryDBus *factory, const char *command, GValueArray *message,
    guint time_, char **response, GError **error)
{
  (void) error;
  /* The command travels as a name and is resolved in this process, so a custom command must have
     been added here too, though its id may differ from the sender's. */
  gint command_id = lorvel_command_from_string (factory->app, command);
  if (command_id == 0)
    {
      g_warning ("Invalid command `%s' received", command);
      return TRUE;
    }
  LorvelMessageData *data = lorvel_message_data_new ();
  const char *bytes = g_value_get_string (member (message, 0));
  guint length = g_value_get_uint (member (message, 1));
  /* The announced length is capped by the string's real one: 10 announced for "abc" stores 3
     bytes. A length of 0 is skipped and leaves the new data without a payload. */
  if (length != 0 && bytes)
    lorvel_message_data_set (data, (const guchar *) bytes, (gint) MIN (length, strlen (bytes)));
  data->screen = screen_by_number (g_value_get_uint (member (message, 2)));
  data->workspace = g_value_get_uint (member (message, 3));
  /* The sender writes an empty string for a missing id; it becomes NULL again so the emission
     leaves the windows' startup ids alone. */
  const char *startup_id = g_value_get_string (member (message, 4));
  data->startup_id = startup_id && *startup_id ? g_strdup (startup_id) : NULL;
  /* Handlers run synchronously and the data is freed right after them, so a handler that needs it
     later must take a copy. */
  LorvelResponse answer = lorvel_app_emit_message_received (factory->app, command_id, data, time_);
  lorvel_message_data_free (data);
  *response = g_strdup (lorvel_response_to_string (answer));
  return TRUE;
}

/* ---- Back-end ----------------------------------------------------------- */

typedef struct {
  LorvelBackend parent_instance;
  DBusGProxy *remote;
  /* Kept while this process serves the name. */
  DBusGConnection *connection;
  LorvelFactoryDBus *factory;
} LorvelBackendDBus;

typedef LorvelBackendClass LorvelBackendDBusClass;
G_DEFINE_TYPE (LorvelBackendDBus, lorvel_backend_dbus, LORVEL_TYPE_BACKEND)

static gboolean
dbus_request_name (LorvelBackend *backend)
{
  LorvelBackendDBus *self = (LorvelBackendDBus *) backend;
  GError *error = NULL;
  DBusGConnection *connection = dbus_g_bus_get (DBUS_BUS_SESSION, &error);
  if (!connection)
    {
      g_error_free (error);
      return FALSE;
    }
  DBusGProxy *bus
      = dbus_g_proxy_new_for_name (connection, DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS);
  guint reply = 0;
  /* Inputs are type and value pairs up to the first G_TYPE_INVALID; outputs are type and pointer
     pairs up to the second. */
  gboolean ok = dbus_g_proxy_call (bus, "RequestName", &error, G_TYPE_STRING,
      lorvel_backend_get_name (backend), G_TYPE_UINT, 0, G_TYPE_INVALID, G_TYPE_UINT, &reply, G_TYPE_INVALID);
  g_object_unref (bus);
  if (!ok)
    {
      g_error_free (error);
      dbus_g_connection_unref (connection);
      return FALSE;
    }
  /* Any other reply ends here before a factory is made, so dispose finds nothing to unregister. */
  if (reply != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
    {
      dbus_g_connection_unref (connection);
      return FALSE;
    }
  self->factory = g_object_new (lorvel_factory_dbus_get_type (), NULL);
  /* The fields are filled before the factory is registered, as an incoming call uses app at once.
     The connection reference then passes to self, for dispose to release. */
  self->factory->app = lorvel_backend_get_parent (backend);
  self->factory->backend = backend;
  dbus_g_connection_register_g_object (connection, "/Factory", G_OBJECT (self->factory));
  self->connection = connection;
  return TRUE;
}

/* Field order is the wire format: payload text, length, screen number, workspace, startup id.
   message_struct() must append in this order, and the factory reads the same fields by index 0 to
   4. */
static GType
message_struct_type (void)
{
  return dbus_g_type_get_struct (
      "GValueArray", G_TYPE_STRING, G_TYPE_UINT, G_TYPE_UINT, G_TYPE_UINT, G_TYPE_STRING, G_TYPE_INVALID);
}

G_GNUC_BEGIN_IGNORE_DEPRECATIONS
static GValueArray *
message_struct (LorvelMessageData *message)
{
  GValueArray *array = g_value_array_new (5);
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  /* D-Bus has no NULL string, so a missing payload or startup id is sent as empty text. */
  g_value_set_string (&v, message->data ? (const char *) message->data : "");
  /* Appending copies the value, so v can be unset and used again for the next field. */
  g_value_array_append (array, &v);
  g_value_unset (&v);
  /* A 5-byte payload from workspace 2 gives 5, 0, 2 as fields 1 to 3, with 0 as the screen number. */
  guint numbers[] = { (guint) message->length, 0, message->workspace };
  for (guint i = 0; i < G_N_ELEMENTS (numbers); i++)
    {
      g_value_init (&v, G_TYPE_UINT);
      g_value_set_uint (&v, numbers[i]);
      g_value_array_append (array, &v);
      g_value_unset (&v);
    }
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, message->startup_id ? message->startup_id : "");
  g_value_array_append (array, &v);
  g_value_unset (&v);
  return array;
}

static void
message_struct_free (GValueArray *array)
{
  g_value_array_free (array);
}
G_GNUC_END_IGNORE_DEPRECATIONS

static LorvelResponse
dbus_send_message (LorvelBackend *backend, gint command_id, LorvelMessageData *message, guint time_)
{
  LorvelBackendDBus *self = (LorvelBackendDBus *) backend;
  GError *error = NULL;
  /* The proxy is made on the first send and kept for later ones; a failed attempt leaves it NULL,
     so the next send tries again. */
  if (!self->remote)
    {
      DBusGConnection *connection = dbus_g_bus_get (DBUS_BUS_SESSION, &error);
      if (!connection)
        {
          g_warning ("Unable to open a connection to the session bus: %s", error->message);
          g_error_free (error);
          g_warning ("Unable to connect to the running instance, aborting.");
          return LORVEL_RESPONSE_INVALID;
        }
      self->remote = dbus_g_proxy_new_for_name (
          connection, lorvel_backend_get_name (backend), "/Factory", "org.gtk.LorvelApp");
      dbus_g_connection_unref (connection);
      if (!self->remote)
        {
          g_warning ("Unable to connect to the running instance, aborting.");
          return LORVEL_RESPONSE_INVALID;
        }
      /* Limits the wait to 3000 ms; the running instance's handlers must finish in that time, or
         the call fails and the sender gets INVALID. */
      dbus_g_proxy_set_default_timeout (self->remote, 3000);
    }
  LorvelApp *app = lorvel_backend_get_parent (backend);
  const char *command = app ? lorvel_command_to_string (app, command_id) : NULL;
  /* D-Bus strings must be valid UTF-8, so the texts are checked before the call is built. */
  if (!lorvel_backend_texts_are_utf8 (
          G_LOG_DOMAIN, command, (const char *) message->data, message->startup_id))
    return LORVEL_RESPONSE_INVALID;
  GValueArray *body = message_struct (message);
  char *response = NULL;
  gboolean ok = dbus_g_proxy_call (self->remote, "SendMessage", &error, G_TYPE_STRING, command ? command : "",
      message_struct_type (), body, G_TYPE_UINT, time_, G_TYPE_INVALID, G_TYPE_STRING, &response,
      G_TYPE_INVALID);
  message_struct_free (body);
  if (!ok)
    {
      g_warning ("Error while sending message: %s", error->message);
      g_error_free (error);
      return LORVEL_RESPONSE_INVALID;
    }
  LorvelResponse answer = response ? lorvel_response_from_string (response) : LORVEL_RESPONSE_INVALID;
  g_free (response);
  return answer;
}

/* Unregistering the factory needs the connection, so that is released last. Pointers are cleared
   because dispose may run again. */
static void
dbus_dispose (GObject *object)
{
  LorvelBackendDBus *self = (LorvelBackendDBus *) object;
  g_clear_object (&self->remote);
  if (self->factory)
    {
      dbus_g_connection_unregister_g_object (self->connection, G_OBJECT (self->factory));
      g_clear_object (&self->factory);
    }
  if (self->connection)
    {
      dbus_g_connection_unref (self->connection);
      self->connection = NULL;
    }
  G_OBJECT_CLASS (lorvel_backend_dbus_parent_class)->dispose (object);
}

static void
lorvel_backend_dbus_class_init (LorvelBackendDBusClass *klass)
{
  G_OBJECT_CLASS (klass)->dispose = dbus_dispose;
  klass->request_name = dbus_request_name;
  klass->send_message = dbus_send_message;
}

static void
lorvel_backend_dbus_init (LorvelBackendDBus *self)
{
  (void) self;
}
