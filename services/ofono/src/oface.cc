// The base of every oFono interface object: its proxy, the connection
// protocol with its queue of connect requests, and property mirroring.
#include "private.h"

#include <dbus/dbus-glib-lowlevel.h>

struct _ModemOfacePrivate {
  char *object_path;
  DBusGProxy *proxy;
  GQueue connect_queue;
  GError *connecting_error;
  unsigned dispose_has_run : 1;
  unsigned connected : 1;
  unsigned signals : 1;
  unsigned disconnected : 1;
  unsigned property_signal_declared : 1;
};

G_DEFINE_ABSTRACT_TYPE_WITH_PRIVATE (ModemOface, modem_oface, G_TYPE_OBJECT)

enum {
  PROP_NONE,
  PROP_INTERFACE,
  PROP_OBJECT_PATH,
};

enum {
  SIGNAL_CONNECTED,
  N_SIGNALS
};

static guint signals[N_SIGNALS];

namespace {

DBusGConnection *system_bus;

// The process-wide map from D-Bus interface name to class.
GHashTable *
type_registry ()
{
  static gsize registry;
  if (g_once_init_enter (&registry))
    g_once_init_leave (&registry, reinterpret_cast<gsize> (g_hash_table_new (g_str_hash, g_str_equal)));
  return reinterpret_cast<GHashTable *> (registry);
}

void
on_property_changed (DBusGProxy *, char const *name, GValue const *value, gpointer data)
{
  auto *self = MODEM_OFACE (data);
  auto *klass = MODEM_OFACE_GET_CLASS (self);
  if (klass->property_mapper == nullptr || name == nullptr || value == nullptr)
    return;
  char const *mapped = klass->property_mapper (name);
  if (modem_debug_flag_is_set (MODEM_LOG_MODEM))
    {
      char *text = _modem_value_contents (value);
      modem_debug (MODEM_LOG_MODEM, "%s: %s = %s (as %s)", G_STRFUNC, name, text, mapped ? mapped : "NULL");
      g_free (text);
    }
  if (mapped == nullptr)
    return;
  GParamSpec *pspec = g_object_class_find_property (G_OBJECT_GET_CLASS (self), mapped);
  if (pspec == nullptr)
    return;
  // The value comes from the peer: a value of the wrong type is dropped
  // instead of being forced into the property.
  if (!g_value_type_transformable (G_VALUE_TYPE (value), G_PARAM_SPEC_VALUE_TYPE (pspec)))
    {
      modem_debug (
          MODEM_LOG_MODEM, "%s: %s has type %s, ignored", G_STRFUNC, name, G_VALUE_TYPE_NAME (value));
      return;
    }
  g_object_set_property (G_OBJECT (self), mapped, value);
}

void
reply_to_get_properties (DBusGProxy *proxy, DBusGProxyCall *call, gpointer data)
{
  auto *request = static_cast<ModemRequest *> (data);
  GHashTable *properties = nullptr;
  GError *error = nullptr;
  if (!dbus_g_proxy_end_call (proxy, call, &error, MODEM_TYPE_DBUS_DICT, &properties, G_TYPE_INVALID))
    properties = nullptr;
  modem_error_fix (&error);
  auto callback = reinterpret_cast<ModemOfacePropertiesReply> (_modem_request_callback (request));
  if (callback)
    callback (MODEM_OFACE (_modem_request_source (request)), request, properties, error,
        _modem_request_user_data (request));
  if (properties)
    g_hash_table_unref (properties);
  g_clear_error (&error);
}

void
reply_to_request_managed (DBusGProxy *proxy, DBusGProxyCall *call, gpointer data)
{
  auto *request = static_cast<ModemRequest *> (data);
  GPtrArray *managed = nullptr;
  GError *error = nullptr;
  if (!dbus_g_proxy_end_call (proxy, call, &error, MODEM_TYPE_DBUS_MANAGED_ARRAY, &managed, G_TYPE_INVALID))
    managed = nullptr;
  modem_error_fix (&error);
  auto callback = reinterpret_cast<ModemOfaceManagedReply> (_modem_request_callback (request));
  if (callback)
    callback (MODEM_OFACE (_modem_request_source (request)), request, managed, error,
        _modem_request_user_data (request));
  if (managed)
    g_boxed_free (MODEM_TYPE_DBUS_MANAGED_ARRAY, managed);
  g_clear_error (&error);
}

void
void_reply (DBusGProxy *proxy, DBusGProxyCall *call, ModemRequest *request, bool fix)
{
  GError *error = nullptr;
  dbus_g_proxy_end_call (proxy, call, &error, G_TYPE_INVALID);
  if (fix)
    modem_error_fix (&error);
  auto callback = reinterpret_cast<ModemOfaceVoidReply> (_modem_request_callback (request));
  if (callback)
    callback (static_cast<ModemOface *> (_modem_request_source (request)), request, error,
        _modem_request_user_data (request));
  g_clear_error (&error);
}

void
reply_to_connect_properties (
    ModemOface *self, ModemRequest *request, GHashTable *properties, GError const *error, gpointer)
{
  if (properties)
    modem_oface_update_properties (self, properties);
  modem_oface_check_connected (self, request, error);
}

// Settles the connection of SELF.
gboolean
modem_oface_set_connected (ModemOface *self, gboolean success)
{
  ModemOfacePrivate *priv = self->priv;
  if (priv->disconnected)
    {
      g_return_if_fail_warning (
          G_LOG_DOMAIN, "modem_oface_set_connected", "self->priv->disconnected == FALSE");
      return FALSE;
    }
  if (priv->dispose_has_run)
    {
      g_return_if_fail_warning (
          G_LOG_DOMAIN, "modem_oface_set_connected", "self->priv->dispose_has_run == FALSE");
      return FALSE;
    }
  if (priv->connected)
    return TRUE;
  priv->connected = success ? 1 : 0;
  if (success && MODEM_OFACE_GET_CLASS (self)->connected)
    MODEM_OFACE_GET_CLASS (self)->connected (self);
  g_signal_emit (self, signals[SIGNAL_CONNECTED], 0, success);
  return priv->connected;
}

} // namespace

DBusGConnection *
_modem_system_bus (void)
{
  if (system_bus == nullptr)
    {
      GError *error = nullptr;
      system_bus = dbus_g_bus_get (DBUS_BUS_SYSTEM, &error);
      if (system_bus == nullptr)
        {
          modem_debug (MODEM_LOG_MODEM, "%s: %s", G_STRFUNC, error ? error->message : "no system bus");
          g_clear_error (&error);
        }
    }
  return system_bus;
}

void
_modem_void_reply_fixed (DBusGProxy *proxy, DBusGProxyCall *call, gpointer request)
{
  void_reply (proxy, call, static_cast<ModemRequest *> (request), true);
}

void
_modem_void_reply_raw (DBusGProxy *proxy, DBusGProxyCall *call, gpointer request)
{
  void_reply (proxy, call, static_cast<ModemRequest *> (request), false);
}

ModemRequest *
_modem_request_void (
    gpointer source, DBusGProxy *proxy, char const *method, GCallback callback, gpointer user_data)
{
  if (proxy == nullptr)
    return nullptr;
  if (callback == nullptr)
    {
      dbus_g_proxy_call_no_reply (proxy, method, G_TYPE_INVALID);
      return nullptr;
    }
  ModemRequest *request = _modem_request_new (source, proxy, callback, user_data);
  MODEM_REQUEST_BEGIN (request, proxy, method, _modem_void_reply_fixed, G_TYPE_INVALID);
  return request;
}

void
_modem_register_marshallers (void)
{
  static gsize done;
  if (!g_once_init_enter (&done))
    return;
  dbus_g_object_register_marshaller (
      _modem__marshal_VOID__STRING_BOXED, G_TYPE_NONE, G_TYPE_STRING, G_TYPE_VALUE, G_TYPE_INVALID);
  dbus_g_object_register_marshaller (
      _modem__marshal_VOID__STRING_BOXED, G_TYPE_NONE, G_TYPE_STRING, MODEM_TYPE_DBUS_DICT, G_TYPE_INVALID);
  dbus_g_object_register_marshaller (_modem__marshal_VOID__BOXED_BOXED, G_TYPE_NONE, DBUS_TYPE_G_OBJECT_PATH,
      MODEM_TYPE_DBUS_DICT, G_TYPE_INVALID);
  dbus_g_object_register_marshaller (
      g_cclosure_marshal_VOID__BOXED, G_TYPE_NONE, DBUS_TYPE_G_OBJECT_PATH, G_TYPE_INVALID);
  g_once_init_leave (&done, 1);
}

static void
modem_oface_init (ModemOface *self)
{
  self->priv = static_cast<ModemOfacePrivate *> (modem_oface_get_instance_private (self));
  g_queue_init (&self->priv->connect_queue);
}

static void
modem_oface_constructed (GObject *object)
{
  auto *self = MODEM_OFACE (object);
  if (G_OBJECT_CLASS (modem_oface_parent_class)->constructed)
    G_OBJECT_CLASS (modem_oface_parent_class)->constructed (object);
  if (self->priv->proxy == nullptr)
    g_warning ("object created without dbus-proxy");
}

static void
modem_oface_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  auto *self = MODEM_OFACE (object);
  switch (id)
    {
    case PROP_INTERFACE:
      g_value_set_string (value, self->priv->proxy ? dbus_g_proxy_get_interface (self->priv->proxy)
                                                   : MODEM_OFACE_GET_CLASS (self)->interface);
      break;
    case PROP_OBJECT_PATH:
      g_value_set_string (value, self->priv->object_path);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_oface_set_property (GObject *object, guint id, GValue const *value, GParamSpec *pspec)
{
  auto *self = MODEM_OFACE (object);
  switch (id)
    {
      case PROP_OBJECT_PATH: {
        char const *path = g_value_get_string (value);
        char const *interface = MODEM_OFACE_GET_CLASS (self)->interface;
        g_free (self->priv->object_path);
        self->priv->object_path = g_strdup (path);
        g_clear_object (&self->priv->proxy);
        DBusGConnection *bus = _modem_system_bus ();
        if (bus && path && interface && g_variant_is_object_path (path))
          self->priv->proxy = dbus_g_proxy_new_for_name (bus, "org.ofono", path, interface);
        break;
      }
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_oface_dispose (GObject *object)
{
  auto *self = MODEM_OFACE (object);
  ModemOfacePrivate *priv = self->priv;
  if (!priv->dispose_has_run)
    {
      if (!priv->disconnected)
        modem_oface_disconnect (self);
      priv->dispose_has_run = 1;
      g_clear_error (&priv->connecting_error);
      if (priv->proxy)
        g_object_run_dispose (G_OBJECT (priv->proxy));
    }
  G_OBJECT_CLASS (modem_oface_parent_class)->dispose (object);
}

static void
modem_oface_finalize (GObject *object)
{
  auto *self = MODEM_OFACE (object);
  g_clear_object (&self->priv->proxy);
  g_clear_error (&self->priv->connecting_error);
  g_free (self->priv->object_path);
  G_OBJECT_CLASS (modem_oface_parent_class)->finalize (object);
}

static void
modem_oface_class_init (ModemOfaceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->constructed = modem_oface_constructed;
  object_class->get_property = modem_oface_get_property;
  object_class->set_property = modem_oface_set_property;
  object_class->dispose = modem_oface_dispose;
  object_class->finalize = modem_oface_finalize;

  g_object_class_install_property (object_class, PROP_INTERFACE,
      g_param_spec_string ("interface", "Interface name", "D-Bus interface name of the proxy", ".",
          GParamFlags (G_PARAM_READABLE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (object_class, PROP_OBJECT_PATH,
      g_param_spec_string ("object-path", "Object path", "oFono object path", "/",
          GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS)));

  signals[SIGNAL_CONNECTED] = g_signal_new ("connected", G_OBJECT_CLASS_TYPE (klass),
      GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED), 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__BOOLEAN, G_TYPE_NONE, 1, G_TYPE_BOOLEAN);

  // Every interface object subscribes to signals whose argument lists need
  // these marshallers; the error registry translates remote errors.
  _modem_register_marshallers ();
  modem_error_domain_prefix (0);
}

void
modem_oface_register_type (GType type)
{
  g_return_if_fail (g_type_is_a (type, MODEM_TYPE_OFACE));
  auto *klass = static_cast<ModemOfaceClass *> (g_type_class_ref (type));
  if (klass->interface == nullptr)
    {
      g_return_if_fail_warning (G_LOG_DOMAIN, G_STRFUNC, "interface");
      g_type_class_unref (klass);
      return;
    }
  g_hash_table_insert (type_registry (), const_cast<char *> (klass->interface), GSIZE_TO_POINTER (type));
}

char const *
modem_oface_get_interface_name_by_type (GType type)
{
  g_return_val_if_fail (G_TYPE_IS_OBJECT (type), NULL);
  gpointer klass = g_type_class_peek (type);
  bool created = false;
  if (klass == nullptr)
    {
      klass = g_type_class_ref (type);
      created = true;
    }
  char const *name = nullptr;
  if (MODEM_IS_OFACE_CLASS (klass))
    name = static_cast<ModemOfaceClass *> (klass)->interface;
  else
    g_return_if_fail_warning (G_LOG_DOMAIN, G_STRFUNC, "MODEM_IS_OFACE_CLASS (klass)");
  if (created)
    g_type_class_unref (klass);
  return name;
}

GType
modem_oface_get_type_by_interface_name (char const *name)
{
  g_return_val_if_fail (name != NULL, 0);
  return GPOINTER_TO_SIZE (g_hash_table_lookup (type_registry (), name));
}

ModemOface *
modem_oface_new (char const *interface, char const *object_path)
{
  g_return_val_if_fail (interface != NULL, NULL);
  g_return_val_if_fail (object_path != NULL, NULL);
  GType type = modem_oface_get_type_by_interface_name (interface);
  if (type == 0)
    return nullptr;
  return MODEM_OFACE (g_object_new (type, "object-path", object_path, nullptr));
}

gboolean
modem_oface_connect (ModemOface *self)
{
  g_return_val_if_fail (MODEM_IS_OFACE (self), FALSE);
  g_return_val_if_fail (self->priv->connected == FALSE, FALSE);
  g_return_val_if_fail (self->priv->disconnected == FALSE, FALSE);
  g_return_val_if_fail (self->priv->dispose_has_run == FALSE, FALSE);
  ModemOfacePrivate *priv = self->priv;

  g_clear_error (&priv->connecting_error);
  if (priv->proxy && MODEM_OFACE_GET_CLASS (self)->connect)
    MODEM_OFACE_GET_CLASS (self)->connect (self);
  if (priv->proxy == nullptr && priv->connecting_error == nullptr)
    priv->connecting_error = g_error_new_literal (DBUS_GERROR, DBUS_GERROR_NO_SERVER, "no system bus");

  if (g_queue_is_empty (&priv->connect_queue))
    modem_oface_set_connected (self, priv->connecting_error == nullptr);

  modem_debug (MODEM_LOG_MODEM, "%s: leave%s", G_STRFUNC,
      priv->connected                            ? " already connected"
      : !g_queue_is_empty (&priv->connect_queue) ? " while connecting"
                                                 : "");
  return priv->connected || !g_queue_is_empty (&priv->connect_queue);
}

void
modem_oface_disconnect (ModemOface *self)
{
  g_return_if_fail (MODEM_IS_OFACE (self));
  ModemOfacePrivate *priv = self->priv;
  modem_debug (MODEM_LOG_MODEM, "%s: (%p): enter%s", G_STRFUNC, static_cast<void *> (self),
      priv->disconnected ? " (already done)" : "");
  if (priv->disconnected)
    return;
  bool was_connected = priv->connected;
  priv->disconnected = 1;
  priv->connected = 0;
  if (MODEM_OFACE_GET_CLASS (self)->disconnect)
    MODEM_OFACE_GET_CLASS (self)->disconnect (self);
  while (!g_queue_is_empty (&priv->connect_queue))
    modem_request_cancel (static_cast<ModemRequest *> (g_queue_pop_head (&priv->connect_queue)));
  if (was_connected)
    g_signal_emit (self, signals[SIGNAL_CONNECTED], 0, FALSE);
}

gboolean
modem_oface_is_connected (ModemOface const *self)
{
  return MODEM_IS_OFACE (self) && self->priv->connected;
}

gboolean
modem_oface_is_connecting (ModemOface const *self)
{
  return MODEM_IS_OFACE (self) && !g_queue_is_empty (&self->priv->connect_queue);
}

void
modem_oface_add_connect_request (ModemOface *self, ModemRequest *request)
{
  g_return_if_fail (MODEM_IS_OFACE (self));
  g_return_if_fail (request != NULL);
  g_queue_push_tail (&self->priv->connect_queue, request);
}

gboolean
modem_oface_check_connected (ModemOface *self, ModemRequest *request, GError const *error)
{
  g_return_val_if_fail (MODEM_IS_OFACE (self), FALSE);
  ModemOfacePrivate *priv = self->priv;
  if (g_queue_find (&priv->connect_queue, request) == nullptr)
    return FALSE;
  g_queue_remove (&priv->connect_queue, request);
  if (error)
    modem_oface_set_connecting_error (self, error);
  if (!g_queue_is_empty (&priv->connect_queue))
    return FALSE;
  return modem_oface_set_connected (self, priv->connecting_error == nullptr);
}

void
modem_oface_set_connecting_error (ModemOface *self, GError const *error)
{
  g_return_if_fail (MODEM_IS_OFACE (self));
  g_return_if_fail (error != NULL);
  ModemOfacePrivate *priv = self->priv;
  if (priv->connecting_error && priv->connecting_error->domain != DBUS_GERROR)
    return;
  g_clear_error (&priv->connecting_error);
  priv->connecting_error = g_error_new_literal (error->domain, error->code, error->message);
}

void
modem_oface_connect_properties (ModemOface *self, gboolean also_request)
{
  g_return_if_fail (MODEM_IS_OFACE (self));
  ModemOfacePrivate *priv = self->priv;
  if (priv->proxy == nullptr)
    return;
  if (!priv->signals)
    {
      if (!priv->property_signal_declared)
        {
          dbus_g_proxy_add_signal (
              priv->proxy, "PropertyChanged", G_TYPE_STRING, G_TYPE_VALUE, G_TYPE_INVALID);
          priv->property_signal_declared = 1;
        }
      dbus_g_proxy_connect_signal (
          priv->proxy, "PropertyChanged", G_CALLBACK (on_property_changed), self, nullptr);
      priv->signals = 1;
    }
  if (also_request)
    {
      ModemRequest *request = modem_oface_request_properties (self, reply_to_connect_properties, nullptr);
      if (request)
        modem_oface_add_connect_request (self, request);
    }
}

void
modem_oface_disconnect_properties (ModemOface *self)
{
  g_return_if_fail (MODEM_IS_OFACE (self));
  ModemOfacePrivate *priv = self->priv;
  if (priv->signals && priv->proxy)
    dbus_g_proxy_disconnect_signal (priv->proxy, "PropertyChanged", G_CALLBACK (on_property_changed), self);
  priv->signals = 0;
}

ModemRequest *
modem_oface_request_properties (ModemOface *self, ModemOfacePropertiesReply callback, gpointer user_data)
{
  g_return_val_if_fail (MODEM_IS_OFACE (self), NULL);
  g_return_val_if_fail (callback != NULL, NULL);
  DBusGProxy *proxy = self->priv->proxy;
  if (proxy == nullptr)
    return nullptr;
  ModemRequest *request = _modem_request_new (self, proxy, G_CALLBACK (callback), user_data);
  MODEM_REQUEST_BEGIN (request, proxy, "GetProperties", reply_to_get_properties, G_TYPE_INVALID);
  return request;
}

void
modem_oface_update_properties (ModemOface *self, GHashTable *properties)
{
  g_return_if_fail (MODEM_IS_OFACE (self));
  if (properties == nullptr)
    return;
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, properties);
  while (g_hash_table_iter_next (&iter, &key, &value))
    on_property_changed (
        self->priv->proxy, static_cast<char const *> (key), static_cast<GValue *> (value), self);
}

ModemRequest *
modem_oface_set_property_req (
    ModemOface *self, char const *property, GValue *value, ModemOfaceVoidReply callback, gpointer user_data)
{
  g_return_val_if_fail (MODEM_IS_OFACE (self), NULL);
  g_return_val_if_fail (property != NULL, NULL);
  g_return_val_if_fail (G_IS_VALUE (value), NULL);
  DBusGProxy *proxy = self->priv->proxy;
  if (proxy == nullptr)
    return nullptr;
  if (callback == nullptr)
    {
      dbus_g_proxy_call_no_reply (
          proxy, "SetProperty", G_TYPE_STRING, property, G_TYPE_VALUE, value, G_TYPE_INVALID);
      return nullptr;
    }
  ModemRequest *request = _modem_request_new (self, proxy, G_CALLBACK (callback), user_data);
  MODEM_REQUEST_BEGIN (request, proxy, "SetProperty", _modem_void_reply_raw, G_TYPE_STRING, property,
      G_TYPE_VALUE, value, G_TYPE_INVALID);
  return request;
}

ModemRequest *
modem_oface_request_managed (
    ModemOface *self, char const *method, ModemOfaceManagedReply callback, gpointer user_data)
{
  g_return_val_if_fail (MODEM_IS_OFACE (self), NULL);
  g_return_val_if_fail (method != NULL, NULL);
  g_return_val_if_fail (callback != NULL, NULL);
  DBusGProxy *proxy = self->priv->proxy;
  if (proxy == nullptr)
    return nullptr;
  ModemRequest *request = _modem_request_new (self, proxy, G_CALLBACK (callback), user_data);
  MODEM_REQUEST_BEGIN (request, proxy, method, reply_to_request_managed, G_TYPE_INVALID);
  return request;
}

DBusGProxy *
modem_oface_dbus_proxy (ModemOface *self)
{
  g_return_val_if_fail (MODEM_IS_OFACE (self), NULL);
  return self->priv->proxy;
}

char const *
modem_oface_object_path (ModemOface *self)
{
  g_return_val_if_fail (MODEM_IS_OFACE (self), NULL);
  return self->priv->object_path;
}

char const *
modem_oface_interface (ModemOface *self)
{
  g_return_val_if_fail (MODEM_IS_OFACE (self), NULL);
  return self->priv->proxy ? dbus_g_proxy_get_interface (self->priv->proxy) : nullptr;
}
