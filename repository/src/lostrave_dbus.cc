// Notices of stored objects on the bus.  A send asks for the notifier's
// well-known name, registers a notifier object at the path and calls its
// "emitNotified" method through the bus; the object's handler emits
// "notified", which the bus sees as the signal "Notified" from that path.
// Listeners are LostraveDbus objects whose proxy forwards that signal.
#include <xevostra/lostrave_dbus.h>

#include <dbus/dbus-glib-lowlevel.h>
#include <dbus/dbus-glib.h>
#include <string.h>

#include "lostrave_core_dbobject.h"
#include "lostrave_core_dbus.h"
#include "lostrave_core_object_xml.h"
#include "lostrave_private.h"

struct _LostraveDbusPrivate {
  gchar *path;
  gchar *message;
  LostraveConnection *lorq;
  GMainLoop *loop;
  DBusGProxy *proxy; // a listener's proxy
};

namespace {
enum {
  SIGNAL_NOTIFIED,
  N_SIGNALS
};
guint signals[N_SIGNALS];
gpointer parent_class = NULL;

// The longest a send waits for its own notice to come back.
const guint SEND_WAIT_SECONDS = 10;

void
dbus_finalize (GObject *object)
{
  LostraveDbusPrivate *p = LOSTRAVE_DBUS (object)->priv;
  if (p->proxy != NULL)
    g_object_unref (p->proxy);
  g_free (p->path);
  g_free (p->message);
  if (p->loop != NULL)
    {
      if (g_main_loop_is_running (p->loop))
        g_main_loop_quit (p->loop);
      g_main_loop_unref (p->loop);
    }
  g_free (p);
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

void
dbus_class_init (gpointer klass, gpointer)
{
  parent_class = g_type_class_peek_parent (klass);
  G_OBJECT_CLASS (klass)->finalize = dbus_finalize;
  signals[SIGNAL_NOTIFIED] = g_signal_new ("notified", G_TYPE_FROM_CLASS (klass),
      (GSignalFlags) (G_SIGNAL_RUN_LAST | G_SIGNAL_NO_RECURSE | G_SIGNAL_NO_HOOKS),
      G_STRUCT_OFFSET (LostraveDbusClass, notified), NULL, NULL, NULL, G_TYPE_NONE, 1, G_TYPE_STRING);
  lostrave_core_dbus_install_info (G_TYPE_FROM_CLASS (klass));
}

void
dbus_instance_init (GTypeInstance *instance, gpointer)
{
  LOSTRAVE_DBUS (instance)->priv = g_new0 (LostraveDbusPrivate, 1);
}

DBusGConnection *
get_bus (gboolean session)
{
  g_debug ("Initialize D-Bus");
  GError *error = NULL;
  DBusGConnection *bus = dbus_g_bus_get (session ? DBUS_BUS_SESSION : DBUS_BUS_SYSTEM, &error);
  if (bus == NULL)
    g_debug ("Failed to get bus (%s)",
        error != NULL && error->message != NULL ? error->message : "Unknown reason");
  g_clear_error (&error);
  return bus;
}

// Only this process may make its notifier announce: a call of
// "emitNotified" from any other peer is answered with an error before it
// reaches the object.
DBusHandlerResult
refuse_foreign_calls (DBusConnection *connection, DBusMessage *message, void *)
{
  if (!dbus_message_is_method_call (message, LOSTRAVE_DBUS_INTERFACE, "emitNotified"))
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  const char *sender = dbus_message_get_sender (message);
  const char *self = dbus_bus_get_unique_name (connection);
  if (sender != NULL && self != NULL && strcmp (sender, self) == 0)
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  DBusMessage *reply
      = dbus_message_new_error (message, DBUS_ERROR_ACCESS_DENIED, "Notices come from their owner");
  if (reply != NULL)
    {
      dbus_connection_send (connection, reply, NULL);
      dbus_message_unref (reply);
    }
  return DBUS_HANDLER_RESULT_HANDLED;
}

void
guard_bus (DBusGConnection *bus)
{
  DBusConnection *connection = dbus_g_connection_get_connection (bus);
  static dbus_int32_t slot = -1;
  if (slot == -1 && !dbus_connection_allocate_data_slot (&slot))
    return;
  if (dbus_connection_get_data (connection, slot) != NULL)
    return;
  if (dbus_connection_add_filter (connection, refuse_foreign_calls, NULL, NULL))
    dbus_connection_set_data (connection, slot, GINT_TO_POINTER (1), NULL);
}

gchar *
modify_path (LostraveConnection *, const gchar *path)
{
  if (path == NULL || path[0] != '/')
    {
      g_warning ("Invalid path. Should start with '/'.");
      return NULL;
    }
  gchar *full = g_strconcat (LOSTRAVE_DBUS_PATH_PREFIX, path, NULL);
  // libdbus ends the process on a malformed path: refuse it here.
  if (!g_variant_is_object_path (full))
    {
      g_warning ("Invalid path. '%s' is no D-Bus object path.", path);
      g_free (full);
      return NULL;
    }
  return full;
}

DBusGProxy *
get_bus_proxy (LostraveConnection *lorq, DBusGConnection *bus, const gchar *path)
{
  gchar *full = modify_path (lorq, path);
  if (full == NULL)
    return NULL;
  g_debug ("New DBus proxy: %s, %s, %s", LOSTRAVE_DBUS_NAME, full, LOSTRAVE_DBUS_INTERFACE);
  DBusGProxy *proxy = dbus_g_proxy_new_for_name (bus, LOSTRAVE_DBUS_NAME, full, LOSTRAVE_DBUS_INTERFACE);
  g_free (full);
  return proxy;
}

void
on_notified (DBusGProxy *, const gchar *message, gpointer data)
{
  LostraveDbus *self = LOSTRAVE_DBUS (data);
  g_free (self->priv->message);
  self->priv->message = g_strdup (message);
  g_signal_emit (self, signals[SIGNAL_NOTIFIED], 0, message);
}

gboolean
stop_waiting (gpointer data)
{
  g_main_loop_quit ((GMainLoop *) data);
  return G_SOURCE_REMOVE;
}
} // namespace

GType
lostrave_dbus_get_type (void)
{
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveDbusClass), NULL, NULL, dbus_class_init, NULL, NULL,
        sizeof (LostraveDbus), 0, dbus_instance_init, NULL };
      GType t = g_type_register_static (G_TYPE_OBJECT, "LostraveDbus", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

LostraveDbus *
lostrave_dbus_new (LostraveConnection *lorq, const gchar *path, gboolean session)
{
  DBusGConnection *bus = get_bus (session);
  if (bus == NULL)
    {
      g_debug ("D-Bus bus not initialized");
      return NULL;
    }
  gchar *full = modify_path (lorq, path);
  if (full == NULL)
    {
      dbus_g_connection_unref (bus);
      return NULL;
    }
  LostraveDbus *self = LOSTRAVE_DBUS (g_object_new (LOSTRAVE_TYPE_DBUS, NULL));
  self->priv->path = full;
  self->priv->lorq = lorq;
  DBusGProxy *proxy = get_bus_proxy (lorq, bus, path);
  dbus_g_connection_unref (bus);
  if (proxy == NULL)
    {
      g_object_unref (self);
      return NULL;
    }
  dbus_g_proxy_add_signal (proxy, "Notified", G_TYPE_STRING, G_TYPE_INVALID);
  // The object owns its proxy; the handler goes with the proxy.
  dbus_g_proxy_connect_signal (proxy, "Notified", G_CALLBACK (on_notified), self, NULL);
  self->priv->proxy = proxy;
  return self;
}

LostraveDbus *
lostrave_dbus_create_dbus (LostraveConnection *lorq, const gchar *path, gboolean session)
{
  return lostrave_dbus_new (lorq, path, session);
}

void
lostrave_dbus_send (LostraveConnection *lorq, const gchar *path, const gchar *message, gboolean session)
{
  g_return_if_fail (message != NULL);
  if (!g_utf8_validate (message, -1, NULL))
    {
      g_warning ("Notice is no valid UTF-8 text; not sent");
      return;
    }
  DBusGConnection *bus = get_bus (session);
  if (bus == NULL)
    return;
  guard_bus (bus);
  DBusGProxy *daemon
      = dbus_g_proxy_new_for_name (bus, DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS);
  GError *error = NULL;
  guint reply = 0;
  gboolean named = daemon != NULL
                   && dbus_g_proxy_call (daemon, "RequestName", &error, G_TYPE_STRING, LOSTRAVE_DBUS_NAME,
                       G_TYPE_UINT, 0, G_TYPE_INVALID, G_TYPE_UINT, &reply, G_TYPE_INVALID);
  if (daemon == NULL)
    g_debug ("Failed to get freedesktop bus proxy");
  else
    g_object_unref (daemon);
  g_clear_error (&error);
  if (!named)
    {
      g_debug ("RequestName call failed");
      dbus_g_connection_unref (bus);
      return;
    }
  gchar *full = modify_path (lorq, path);
  if (full == NULL)
    {
      dbus_g_connection_unref (bus);
      return;
    }
  GObject *found = dbus_g_connection_lookup_g_object (bus, full);
  LostraveDbus *notifier = found != NULL && LOSTRAVE_IS_DBUS (found) ? LOSTRAVE_DBUS (found) : NULL;
  if (notifier == NULL)
    {
      // Stays registered for later sends to the same path.
      notifier = LOSTRAVE_DBUS (g_object_new (LOSTRAVE_TYPE_DBUS, NULL));
      notifier->priv->path = g_strdup (full);
      notifier->priv->lorq = lorq;
      dbus_g_connection_register_g_object (bus, full, G_OBJECT (notifier));
    }
  GMainLoop *loop = g_main_loop_new (NULL, FALSE);
  if (notifier->priv->loop != NULL)
    g_main_loop_unref (notifier->priv->loop);
  notifier->priv->loop = g_main_loop_ref (loop);
  DBusGProxy *proxy = dbus_g_proxy_new_for_name (bus, LOSTRAVE_DBUS_NAME, full, LOSTRAVE_DBUS_INTERFACE);
  dbus_g_proxy_call_no_reply (proxy, "emitNotified", G_TYPE_STRING, message, G_TYPE_INVALID);
  g_object_unref (proxy);
  // The call comes back to this process only when it owns the name;
  // otherwise the owner announces it and there is nothing to wait for.
  if (reply == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER || reply == DBUS_REQUEST_NAME_REPLY_ALREADY_OWNER)
    {
      guint guard = g_timeout_add_seconds (SEND_WAIT_SECONDS, stop_waiting, loop);
      g_main_loop_run (loop);
      if (g_main_context_find_source_by_id (NULL, guard) != NULL)
        g_source_remove (guard);
    }
  g_clear_pointer (&notifier->priv->loop, g_main_loop_unref);
  g_main_loop_unref (loop);
  g_free (full);
  dbus_g_connection_unref (bus);
}

gboolean
lostrave_dbus_emit_notified (LostraveDbus *self, const gchar *message, GError **)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_signal_emit (self, signals[SIGNAL_NOTIFIED], 0, message);
  if (self->priv->loop != NULL && g_main_loop_is_running (self->priv->loop))
    g_main_loop_quit (self->priv->loop);
  return TRUE;
}

const gchar *
lostrave_dbus_get_message (LostraveDbus *self)
{
  g_return_val_if_fail (self != NULL, NULL);
  return self->priv->message;
}

const gchar *
lostrave_dbus_get_name (void)
{
  return NULL;
}

gboolean
lostrave_dbus_is_enabled (void)
{
  return TRUE;
}

void
lostrave_core_dbus_send_serialized_object (GObject *object, const gchar *path)
{
  g_return_if_fail (object != NULL);
  LostraveConnection *lorq = LOSTRAVE_IS_DBOBJECT (object) ? LOSTRAVE_DBOBJECT (object)->dbpriv->lorq : NULL;
  // Anyone on the bus reads the notices: private properties stay out.
  gchar *xml = lostrave_core_object_to_public_xml (object);
  if (xml != NULL)
    lostrave_dbus_send (lorq, path, xml, FALSE);
  g_free (xml);
}

void
lostrave_core_dbus_notify (GObject *object, const gchar *action)
{
  LostraveConnection *lorq = LOSTRAVE_IS_DBOBJECT (object) ? LOSTRAVE_DBOBJECT (object)->dbpriv->lorq : NULL;
  if (lorq == NULL || !lostrave_connection_is_enabled_dbus (lorq))
    return;
  gchar *path = g_strconcat ("/lorqschema/", G_OBJECT_TYPE_NAME (object), "/", action, NULL);
  lostrave_core_dbus_send_serialized_object (object, path);
  g_free (path);
}
