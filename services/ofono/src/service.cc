// The oFono manager: discovers the modems and relays their announcements.
#include "private.h"

#include <dbus/dbus-glib-lowlevel.h>

struct _ModemServicePrivate {
  GHashTable *modems;
  unsigned signals : 1;
  unsigned signals_declared : 1;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModemService, modem_service, MODEM_TYPE_OFACE)

enum {
  SIGNAL_MODEM_ADDED,
  SIGNAL_MODEM_POWERED,
  SIGNAL_MODEM_REMOVED,
  SIGNAL_IMEI_ADDED,
  SIGNAL_IMSI_ADDED,
  N_SIGNALS
};

static guint signals[N_SIGNALS];

namespace {

char const *const match_rules[] = {
  "type='signal',sender='org.ofono',interface='org.ofono.Modem',member='PropertyChanged'",
  "type='signal',sender='org.ofono',interface='org.ofono.SimManager',member='PropertyChanged'",
  "type='signal',sender='org.ofono',interface='org.ofono.MessageManager',member='PropertyChanged'",
  "type='signal',sender='org.ofono',interface='org.ofono.MessageManager',member='MessageAdded'",
  "type='signal',sender='org.ofono',interface='org.ofono.MessageManager',member='MessageRemoved'",
  "type='signal',sender='org.ofono',interface='org.ofono.VoiceCallManager',member='PropertyChanged'",
  "type='signal',sender='org.ofono',interface='org.ofono.VoiceCallManager',member='CallAdded'",
  "type='signal',sender='org.ofono',interface='org.ofono.VoiceCallManager',member='CallRemoved'",
};

bool match_rules_added;

void
on_modem_notify_powered (GObject *object, GParamSpec *, gpointer data)
{
  auto *modem = MODEM_MODEM (object);
  if (!modem_is_powered (modem))
    return;
  modem_debug (MODEM_LOG_MODEM, "%s: emitting \"%s\" with modem=%p (%s)", G_STRFUNC, "modem-powered",
      static_cast<void *> (modem), modem_get_modem_path (modem));
  g_signal_emit (data, signals[SIGNAL_MODEM_POWERED], 0, modem);
}

void
on_modem_notify_imei (GObject *object, GParamSpec *, gpointer data)
{
  auto *modem = MODEM_MODEM (object);
  char *imei = nullptr;
  g_object_get (modem, "imei", &imei, nullptr);
  if (imei && imei[0])
    {
      modem_debug (MODEM_LOG_MODEM, "%s: emitting \"%s\" with modem=%p (%s) imei=%s", G_STRFUNC, "imei-added",
          static_cast<void *> (modem), modem_get_modem_path (modem), imei);
      g_signal_emit (data, signals[SIGNAL_IMEI_ADDED], 0, modem, imei);
    }
  g_free (imei);
}

void
on_modem_imsi_added (Modem *modem, char const *imsi, gpointer data)
{
  modem_debug (MODEM_LOG_MODEM, "%s: emitting \"%s\" with modem=%p (%s) imsi=%s", G_STRFUNC, "imsi-added",
      static_cast<void *> (modem), modem_get_modem_path (modem), imsi);
  g_signal_emit (data, signals[SIGNAL_IMSI_ADDED], 0, modem, imsi);
}

void
on_manager_modem_added (DBusGProxy *, char const *path, GHashTable *properties, gpointer data)
{
  auto *self = MODEM_SERVICE (data);
  if (path == nullptr)
    return;
  modem_ofono_debug_managed ("ModemAdded", path, properties);
  if (auto *known = g_hash_table_lookup (self->priv->modems, path))
    {
      modem_debug (MODEM_LOG_MODEM, "%s: Modem %s already has object %p", G_STRFUNC, path, known);
      return;
    }
  ModemOface *oface = modem_oface_new ("org.ofono.Modem", path);
  if (!MODEM_IS_MODEM (oface))
    {
      modem_debug (MODEM_LOG_MODEM, "%s: Cannot create modem object %s", G_STRFUNC, path);
      if (oface)
        g_object_unref (oface);
      return;
    }
  auto *modem = MODEM_MODEM (oface);
  g_hash_table_insert (self->priv->modems, g_strdup (path), modem);
  modem_oface_update_properties (oface, properties);
  g_signal_connect (modem, "notify::imei", G_CALLBACK (on_modem_notify_imei), self);
  g_signal_connect (modem, "notify::powered", G_CALLBACK (on_modem_notify_powered), self);
  g_signal_connect (modem, "imsi-added", G_CALLBACK (on_modem_imsi_added), self);
  modem_oface_connect (oface);

  g_signal_emit (self, signals[SIGNAL_MODEM_ADDED], 0, modem);
  on_modem_notify_powered (G_OBJECT (modem), nullptr, self);
  on_modem_notify_imei (G_OBJECT (modem), nullptr, self);
}

void
on_manager_modem_removed (DBusGProxy *, char const *path, gpointer data)
{
  auto *self = MODEM_SERVICE (data);
  modem_debug (MODEM_LOG_MODEM, "%s: ModemRemoved(%s)", G_STRFUNC, path);
  if (path == nullptr)
    return;
  auto *modem = static_cast<Modem *> (g_hash_table_lookup (self->priv->modems, path));
  if (modem == nullptr)
    return;
  g_object_ref (modem);
  modem_oface_disconnect (MODEM_OFACE (modem));
  g_signal_emit (self, signals[SIGNAL_MODEM_REMOVED], 0, modem);
  g_signal_handlers_disconnect_by_func (modem, reinterpret_cast<gpointer> (on_modem_notify_imei), self);
  g_signal_handlers_disconnect_by_func (modem, reinterpret_cast<gpointer> (on_modem_notify_powered), self);
  g_signal_handlers_disconnect_by_func (modem, reinterpret_cast<gpointer> (on_modem_imsi_added), self);
  g_hash_table_remove (self->priv->modems, path);
  g_object_unref (modem);
}

void
reply_to_get_modems (
    ModemOface *oface, ModemRequest *request, GPtrArray *modems, GError const *error, gpointer)
{
  if (modems)
    for (guint i = 0; i < modems->len; i++)
      {
        auto *entry = static_cast<GValueArray *> (g_ptr_array_index (modems, i));
        if (entry == nullptr || entry->n_values < 2)
          continue;
        auto const *path = static_cast<char const *> (g_value_get_boxed (&entry->values[0]));
        auto *properties = static_cast<GHashTable *> (g_value_get_boxed (&entry->values[1]));
        on_manager_modem_added (nullptr, path, properties, oface);
      }
  modem_oface_check_connected (oface, request, error);
}

void
service_connect (ModemOface *oface)
{
  auto *self = MODEM_SERVICE (oface);
  DBusGProxy *proxy = modem_oface_dbus_proxy (oface);
  if (!self->priv->signals)
    {
      if (!self->priv->signals_declared)
        {
          dbus_g_proxy_add_signal (
              proxy, "ModemAdded", DBUS_TYPE_G_OBJECT_PATH, MODEM_TYPE_DBUS_DICT, G_TYPE_INVALID);
          dbus_g_proxy_add_signal (proxy, "ModemRemoved", DBUS_TYPE_G_OBJECT_PATH, G_TYPE_INVALID);
          self->priv->signals_declared = 1;
        }
      dbus_g_proxy_connect_signal (proxy, "ModemAdded", G_CALLBACK (on_manager_modem_added), self, nullptr);
      dbus_g_proxy_connect_signal (
          proxy, "ModemRemoved", G_CALLBACK (on_manager_modem_removed), self, nullptr);
      self->priv->signals = 1;
    }
  if (!match_rules_added)
    if (DBusGConnection *bus = _modem_system_bus ())
      {
        DBusConnection *connection = dbus_g_connection_get_connection (bus);
        for (char const *rule : match_rules)
          dbus_bus_add_match (connection, rule, nullptr);
        match_rules_added = true;
      }
  if (ModemRequest *request = modem_oface_request_managed (oface, "GetModems", reply_to_get_modems, nullptr))
    modem_oface_add_connect_request (oface, request);
}

void
service_disconnect (ModemOface *oface)
{
  auto *self = MODEM_SERVICE (oface);
  DBusGProxy *proxy = modem_oface_dbus_proxy (oface);
  if (self->priv->signals && proxy)
    {
      dbus_g_proxy_disconnect_signal (proxy, "ModemAdded", G_CALLBACK (on_manager_modem_added), self);
      dbus_g_proxy_disconnect_signal (proxy, "ModemRemoved", G_CALLBACK (on_manager_modem_removed), self);
    }
  self->priv->signals = 0;
}

} // namespace

static void
modem_service_init (ModemService *self)
{
  self->priv = static_cast<ModemServicePrivate *> (modem_service_get_instance_private (self));
  self->priv->modems = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
}

static void
modem_service_finalize (GObject *object)
{
  g_hash_table_destroy (MODEM_SERVICE (object)->priv->modems);
  G_OBJECT_CLASS (modem_service_parent_class)->finalize (object);
}

static void
modem_service_class_init (ModemServiceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  ModemOfaceClass *oface_class = MODEM_OFACE_CLASS (klass);
  object_class->finalize = modem_service_finalize;
  oface_class->interface = "org.ofono.Manager";
  oface_class->connect = service_connect;
  oface_class->disconnect = service_disconnect;

  _modem_register_marshallers ();
  modem_error_domain_prefix (0);

  auto flags = GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED);
  GType type = G_OBJECT_CLASS_TYPE (klass);
  signals[SIGNAL_MODEM_ADDED] = g_signal_new ("modem-added", type, flags, 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, MODEM_TYPE_MODEM);
  signals[SIGNAL_MODEM_POWERED] = g_signal_new ("modem-powered", type, flags, 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, MODEM_TYPE_MODEM);
  signals[SIGNAL_MODEM_REMOVED] = g_signal_new ("modem-removed", type, flags, 0, nullptr, nullptr,
      g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, MODEM_TYPE_MODEM);
  signals[SIGNAL_IMEI_ADDED] = g_signal_new ("imei-added", type, flags, 0, nullptr, nullptr,
      _modem__marshal_VOID__OBJECT_STRING, G_TYPE_NONE, 2, MODEM_TYPE_MODEM, G_TYPE_STRING);
  signals[SIGNAL_IMSI_ADDED] = g_signal_new ("imsi-added", type, flags, 0, nullptr, nullptr,
      _modem__marshal_VOID__OBJECT_STRING, G_TYPE_NONE, 2, MODEM_TYPE_MODEM, G_TYPE_STRING);
}

ModemService *
modem_service (void)
{
  static ModemService *service;
  if (service == nullptr)
    {
      modem_oface_register_type (MODEM_TYPE_SERVICE);
      modem_oface_register_type (MODEM_TYPE_MODEM);
      service = MODEM_SERVICE (modem_oface_new ("org.ofono.Manager", "/"));
    }
  return service;
}

void
modem_service_refresh (ModemService *self)
{
  g_return_if_fail (MODEM_IS_SERVICE (self));
  modem_oface_connect (MODEM_OFACE (self));
}

Modem *
modem_service_find_by_path (ModemService *self, char const *path)
{
  g_return_val_if_fail (MODEM_IS_SERVICE (self), NULL);
  if (path == nullptr)
    return nullptr;
  return static_cast<Modem *> (g_hash_table_lookup (self->priv->modems, path));
}

namespace {

template <typename Pred>
Modem *
find_modem (ModemService *self, Pred pred)
{
  GHashTableIter iter;
  gpointer value;
  g_hash_table_iter_init (&iter, self->priv->modems);
  while (g_hash_table_iter_next (&iter, nullptr, &value))
    if (pred (MODEM_MODEM (value)))
      return MODEM_MODEM (value);
  return nullptr;
}

} // namespace

Modem *
modem_service_find_best (ModemService *self)
{
  g_return_val_if_fail (MODEM_IS_SERVICE (self), NULL);
  if (Modem *modem = find_modem (self, modem_is_online))
    return modem;
  return find_modem (self, modem_is_powered);
}

Modem *
modem_service_find_by_imsi (ModemService *self, char const *imsi)
{
  g_return_val_if_fail (MODEM_IS_SERVICE (self), NULL);
  g_return_val_if_fail (imsi != NULL, NULL);
  return find_modem (self, [imsi] (Modem *m) { return modem_has_imsi (m, imsi); });
}

Modem *
modem_service_find_by_imei (ModemService *self, char const *imei)
{
  g_return_val_if_fail (MODEM_IS_SERVICE (self), NULL);
  g_return_val_if_fail (imei != NULL, NULL);
  return find_modem (self, [imei] (Modem *m) { return modem_has_imei (m, imei); });
}

Modem **
modem_service_get_modems (ModemService *self)
{
  g_return_val_if_fail (MODEM_IS_SERVICE (self), NULL);
  auto **list = g_new0 (Modem *, g_hash_table_size (self->priv->modems) + 1);
  GHashTableIter iter;
  gpointer value;
  size_t i = 0;
  g_hash_table_iter_init (&iter, self->priv->modems);
  while (g_hash_table_iter_next (&iter, nullptr, &value))
    list[i++] = MODEM_MODEM (value);
  return list;
}
