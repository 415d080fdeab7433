// One modem: its mirrored properties and the interface objects created for
// the D-Bus interfaces it lists.
#include "private.h"

#include <initializer_list>

#include <cstring>
#include <vector>
#include <string>

struct _ModemPrivate {
  gboolean powered;
  gboolean online;
  char *name;
  char *manufacturer;
  char *model;
  char *revision;
  char *imei;
  char **features;
  char **interfaces;
  GHashTable *interface_set;
  GHashTable *connecting;
  GHashTable *connected;
  gulong interfaces_handler;
};

G_DEFINE_TYPE_WITH_PRIVATE (Modem, modem, MODEM_TYPE_OFACE)

enum {
  PROP_NONE,
  PROP_POWERED,
  PROP_ONLINE,
  PROP_NAME,
  PROP_MANUFACTURER,
  PROP_MODEL,
  PROP_REVISION,
  PROP_IMEI,
  PROP_FEATURES,
  PROP_INTERFACES,
};

enum {
  SIGNAL_INTERFACE_ADDED,
  SIGNAL_INTERFACE_REMOVED,
  SIGNAL_IMSI_ADDED,
  N_SIGNALS
};

static guint signals[N_SIGNALS];

namespace {

void on_interface_connected (ModemOface *oface, gboolean connected, gpointer data);

void
imsi_check (Modem *self, ModemOface *sim)
{
  char *imsi = nullptr;
  g_object_get (sim, "imsi", &imsi, nullptr);
  if (imsi && imsi[0])
    {
      modem_debug (MODEM_LOG_MODEM, "%s: emitting imsi-added \"%s\" for %s", G_STRFUNC, imsi,
          modem_get_modem_path (self));
      g_signal_emit (self, signals[SIGNAL_IMSI_ADDED], 0, imsi);
    }
  g_free (imsi);
}

void
on_notify_imsi (GObject *sim, GParamSpec *, gpointer data)
{
  imsi_check (MODEM_MODEM (data), MODEM_OFACE (sim));
}

void
disconnect_handlers_from (Modem *self, ModemOface *oface)
{
  g_signal_handlers_disconnect_by_func (oface, reinterpret_cast<gpointer> (on_interface_connected), self);
  if (MODEM_IS_SIM_SERVICE (oface))
    g_signal_handlers_disconnect_by_func (oface, reinterpret_cast<gpointer> (on_notify_imsi), self);
}

void
on_interface_connected (ModemOface *oface, gboolean connected, gpointer data)
{
  auto *self = MODEM_MODEM (data);
  ModemPrivate *priv = self->priv;
  char const *interface = modem_oface_interface (oface);
  modem_debug (MODEM_LOG_MODEM, "%s: %s %s interface = %s, oface = %p", G_STRFUNC,
      connected ? "connected" : "disconnected", modem_get_modem_path (self), interface,
      static_cast<void *> (oface));
  if (interface == nullptr)
    return;
  if (connected)
    {
      if (g_hash_table_lookup (priv->connecting, interface) != oface)
        return;
      g_object_ref (oface);
      g_hash_table_remove (priv->connecting, interface);
      g_hash_table_insert (priv->connected, g_strdup (interface), oface);
      modem_debug (MODEM_LOG_MODEM, "%s: emitting interface-added for %s", G_STRFUNC, interface);
      g_signal_emit (self, signals[SIGNAL_INTERFACE_ADDED], 0, oface);
      if (MODEM_IS_SIM_SERVICE (oface))
        {
          g_signal_connect (oface, "notify::imsi", G_CALLBACK (on_notify_imsi), self);
          imsi_check (self, oface);
        }
      return;
    }
  disconnect_handlers_from (self, oface);
  if (g_hash_table_lookup (priv->connecting, interface) == oface)
    g_hash_table_remove (priv->connecting, interface);
  else if (g_hash_table_lookup (priv->connected, interface) == oface)
    {
      g_object_ref (oface);
      modem_debug (MODEM_LOG_MODEM, "%s: emitting interface-removed for %s", G_STRFUNC, interface);
      g_signal_emit (self, signals[SIGNAL_INTERFACE_REMOVED], 0, oface);
      g_hash_table_remove (priv->connected, interface);
      g_object_unref (oface);
    }
}

// The names of TABLE that the interface set lacks.
std::vector<std::string>
names_not_listed (GHashTable *table, GHashTable *set)
{
  std::vector<std::string> names;
  GHashTableIter iter;
  gpointer key;
  g_hash_table_iter_init (&iter, table);
  while (g_hash_table_iter_next (&iter, &key, nullptr))
    if (!g_hash_table_contains (set, key))
      names.emplace_back (static_cast<char *> (key));
  return names;
}

void
update_interfaces (Modem *self)
{
  ModemPrivate *priv = self->priv;
  char const *path = modem_get_modem_path (self);
  GHashTable *old_set = priv->interface_set;
  priv->interface_set = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, nullptr);
  for (char **name = priv->interfaces; name && *name; name++)
    g_hash_table_add (priv->interface_set, g_strdup (*name));

  for (char **name = priv->interfaces; name && *name; name++)
    {
      if (g_hash_table_contains (priv->connected, *name) || g_hash_table_contains (old_set, *name))
        continue;
      ModemOface *oface = modem_oface_new (*name, path);
      if (oface == nullptr)
        {
          modem_debug (MODEM_LOG_MODEM, "%s: Modem %s ignoring interface %s", G_STRFUNC, path, *name);
          continue;
        }
      modem_debug (MODEM_LOG_MODEM, "%s: Modem %s adding interface %s", G_STRFUNC, path, *name);
      if (auto *old = static_cast<ModemOface *> (g_hash_table_lookup (priv->connecting, *name)))
        disconnect_handlers_from (self, old);
      g_hash_table_insert (priv->connecting, g_strdup (*name), oface);
      g_signal_connect (oface, "connected", G_CALLBACK (on_interface_connected), self);
      modem_oface_connect (oface);
    }
  g_hash_table_destroy (old_set);
  modem_debug (MODEM_LOG_MODEM, "%s: All modem %s interfaces added", G_STRFUNC, path);

  for (auto const &name : names_not_listed (priv->connecting, priv->interface_set))
    {
      auto *oface = static_cast<ModemOface *> (g_hash_table_lookup (priv->connecting, name.c_str ()));
      if (oface == nullptr)
        continue;
      disconnect_handlers_from (self, oface);
      g_object_ref (oface);
      g_hash_table_remove (priv->connecting, name.c_str ());
      modem_oface_disconnect (oface);
      g_object_unref (oface);
    }
  for (auto const &name : names_not_listed (priv->connected, priv->interface_set))
    if (auto *oface = static_cast<ModemOface *> (g_hash_table_lookup (priv->connected, name.c_str ())))
      modem_oface_disconnect (oface);
}

void
on_notify_interfaces (GObject *object, GParamSpec *, gpointer)
{
  update_interfaces (MODEM_MODEM (object));
}

void
modem_connect_hook (ModemOface *oface)
{
  auto *self = MODEM_MODEM (oface);
  modem_oface_connect_properties (oface, FALSE);
  if (self->priv->interfaces_handler == 0)
    self->priv->interfaces_handler
        = g_signal_connect (self, "notify::interfaces", G_CALLBACK (on_notify_interfaces), nullptr);
  update_interfaces (self);
}

void
disconnect_from_table (Modem *self, GHashTable *table)
{
  GHashTableIter iter;
  gpointer value;
  g_hash_table_iter_init (&iter, table);
  while (g_hash_table_iter_next (&iter, nullptr, &value))
    disconnect_handlers_from (self, MODEM_OFACE (value));
}

void
modem_disconnect_hook (ModemOface *oface)
{
  auto *self = MODEM_MODEM (oface);
  if (self->priv->interfaces_handler)
    g_signal_handler_disconnect (self, self->priv->interfaces_handler);
  self->priv->interfaces_handler = 0;
  disconnect_from_table (self, self->priv->connecting);
  disconnect_from_table (self, self->priv->connected);
}

char const *
modem_mapper (char const *name)
{
  return modem_property_mapper (name);
}

} // namespace

static void
modem_init (Modem *self)
{
  self->priv = static_cast<ModemPrivate *> (modem_get_instance_private (self));
  self->priv->name = g_strdup ("");
  self->priv->manufacturer = g_strdup ("");
  self->priv->model = g_strdup ("");
  self->priv->revision = g_strdup ("");
  self->priv->imei = g_strdup ("");
  self->priv->interface_set = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, nullptr);
  self->priv->connecting = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
  self->priv->connected = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
}

static void
modem_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  ModemPrivate *priv = MODEM_MODEM (object)->priv;
  switch (id)
    {
    case PROP_POWERED:
      g_value_set_boolean (value, priv->powered);
      break;
    case PROP_ONLINE:
      g_value_set_boolean (value, priv->online);
      break;
    case PROP_NAME:
      g_value_set_string (value, priv->name);
      break;
    case PROP_MANUFACTURER:
      g_value_set_string (value, priv->manufacturer);
      break;
    case PROP_MODEL:
      g_value_set_string (value, priv->model);
      break;
    case PROP_REVISION:
      g_value_set_string (value, priv->revision);
      break;
    case PROP_IMEI:
      g_value_set_string (value, priv->imei);
      break;
    case PROP_FEATURES:
      g_value_set_boxed (value, priv->features);
      break;
    case PROP_INTERFACES:
      g_value_set_boxed (value, priv->interfaces);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_set_property (GObject *object, guint id, GValue const *value, GParamSpec *pspec)
{
  ModemPrivate *priv = MODEM_MODEM (object)->priv;
  char **string = nullptr;
  char ***strv = nullptr;
  switch (id)
    {
    case PROP_POWERED:
      priv->powered = g_value_get_boolean (value);
      return;
    case PROP_ONLINE:
      priv->online = g_value_get_boolean (value);
      return;
    case PROP_NAME:
      string = &priv->name;
      break;
    case PROP_MANUFACTURER:
      string = &priv->manufacturer;
      break;
    case PROP_MODEL:
      string = &priv->model;
      break;
    case PROP_REVISION:
      string = &priv->revision;
      break;
    case PROP_IMEI:
      string = &priv->imei;
      break;
    case PROP_FEATURES:
      strv = &priv->features;
      break;
    case PROP_INTERFACES:
      strv = &priv->interfaces;
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  if (string)
    {
      g_free (*string);
      *string = g_value_dup_string (value);
    }
  else
    {
      g_strfreev (*strv);
      *strv = static_cast<char **> (g_value_dup_boxed (value));
    }
}

static void
modem_dispose (GObject *object)
{
  G_OBJECT_CLASS (modem_parent_class)->dispose (object);
  ModemPrivate *priv = MODEM_MODEM (object)->priv;
  g_hash_table_remove_all (priv->connecting);
  g_hash_table_remove_all (priv->connected);
}

static void
modem_finalize (GObject *object)
{
  ModemPrivate *priv = MODEM_MODEM (object)->priv;
  for (char *s : { priv->name, priv->manufacturer, priv->model, priv->revision, priv->imei })
    g_free (s);
  g_strfreev (priv->features);
  g_strfreev (priv->interfaces);
  g_hash_table_destroy (priv->interface_set);
  g_hash_table_destroy (priv->connecting);
  g_hash_table_destroy (priv->connected);
  G_OBJECT_CLASS (modem_parent_class)->finalize (object);
}

static void
modem_class_init (ModemClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  ModemOfaceClass *oface_class = MODEM_OFACE_CLASS (klass);
  object_class->get_property = modem_get_property;
  object_class->set_property = modem_set_property;
  object_class->dispose = modem_dispose;
  object_class->finalize = modem_finalize;
  oface_class->interface = "org.ofono.Modem";
  oface_class->connect = modem_connect_hook;
  oface_class->disconnect = modem_disconnect_hook;
  oface_class->property_mapper = modem_mapper;

  auto rw = GParamFlags (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (
      object_class, PROP_POWERED, g_param_spec_boolean ("powered", "Powered", "Modem is powered", FALSE, rw));
  g_object_class_install_property (
      object_class, PROP_ONLINE, g_param_spec_boolean ("online", "Online", "Modem is online", FALSE, rw));
  g_object_class_install_property (
      object_class, PROP_NAME, g_param_spec_string ("name", "Name", "Modem name", "", rw));
  g_object_class_install_property (object_class, PROP_MANUFACTURER,
      g_param_spec_string ("manufacturer", "Manufacturer", "Modem manufacturer", "", rw));
  g_object_class_install_property (
      object_class, PROP_MODEL, g_param_spec_string ("model", "Model", "Modem model", "", rw));
  g_object_class_install_property (
      object_class, PROP_REVISION, g_param_spec_string ("revision", "Revision", "Modem revision", "", rw));
  g_object_class_install_property (
      object_class, PROP_IMEI, g_param_spec_string ("imei", "IMEI", "Modem serial number", "", rw));
  g_object_class_install_property (object_class, PROP_FEATURES,
      g_param_spec_boxed ("features", "Features", "Modem features", G_TYPE_STRV, rw));
  g_object_class_install_property (object_class, PROP_INTERFACES,
      g_param_spec_boxed ("interfaces", "Interfaces", "D-Bus interfaces of the modem", G_TYPE_STRV, rw));

  auto flags = GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED);
  signals[SIGNAL_INTERFACE_ADDED] = g_signal_new ("interface-added", G_OBJECT_CLASS_TYPE (klass), flags, 0,
      nullptr, nullptr, g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, MODEM_TYPE_OFACE);
  signals[SIGNAL_INTERFACE_REMOVED] = g_signal_new ("interface-removed", G_OBJECT_CLASS_TYPE (klass), flags,
      0, nullptr, nullptr, g_cclosure_marshal_VOID__OBJECT, G_TYPE_NONE, 1, MODEM_TYPE_OFACE);
  signals[SIGNAL_IMSI_ADDED] = g_signal_new ("imsi-added", G_OBJECT_CLASS_TYPE (klass), flags, 0, nullptr,
      nullptr, g_cclosure_marshal_VOID__STRING, G_TYPE_NONE, 1, G_TYPE_STRING);
}

char const *
modem_property_mapper (char const *name)
{
  static struct {
    char const *dbus, *property;
  } const map[] = {
    { "Powered", "powered" },
    { "Online", "online" },
    { "Name", "name" },
    { "Manufacturer", "manufacturer" },
    { "Model", "model" },
    { "Revision", "revision" },
    { "Serial", "imei" },
    { "Features", "features" },
    { "Interfaces", "interfaces" },
  };
  if (name == nullptr)
    return nullptr;
  for (auto const &m : map)
    if (strcmp (name, m.dbus) == 0)
      return m.property;
  return nullptr;
}

char const *
modem_get_modem_path (Modem const *self)
{
  g_return_val_if_fail (MODEM_IS_MODEM (self), NULL);
  return modem_oface_object_path (MODEM_OFACE (self));
}

gboolean
modem_is_powered (Modem const *self)
{
  g_return_val_if_fail (MODEM_IS_MODEM (self), FALSE);
  return self->priv->powered;
}

gboolean
modem_is_online (Modem const *self)
{
  g_return_val_if_fail (MODEM_IS_MODEM (self), FALSE);
  return self->priv->online;
}

ModemOface *
modem_get_interface (Modem const *self, char const *interface)
{
  g_return_val_if_fail (MODEM_IS_MODEM (self), NULL);
  g_return_val_if_fail (interface != NULL, NULL);
  return static_cast<ModemOface *> (g_hash_table_lookup (self->priv->connected, interface));
}

gboolean
modem_has_interface (Modem const *self, char const *interface)
{
  g_return_val_if_fail (MODEM_IS_MODEM (self), FALSE);
  g_return_val_if_fail (interface != NULL, FALSE);
  return g_hash_table_contains (self->priv->interface_set, interface);
}

ModemOface **
modem_list_interfaces (Modem const *self)
{
  if (!MODEM_IS_MODEM (self))
    return g_new0 (ModemOface *, 1);
  auto **list = g_new0 (ModemOface *, g_hash_table_size (self->priv->connected) + 1);
  GHashTableIter iter;
  gpointer value;
  size_t i = 0;
  g_hash_table_iter_init (&iter, self->priv->connected);
  while (g_hash_table_iter_next (&iter, nullptr, &value))
    list[i++] = MODEM_OFACE (value);
  return list;
}

gboolean
modem_supports_sim (Modem const *self)
{
  return modem_get_interface (self, "org.ofono.SimManager") != nullptr;
}

gboolean
modem_supports_call (Modem const *self)
{
  return modem_get_interface (self, "org.ofono.VoiceCallManager") != nullptr;
}

gboolean
modem_supports_sms (Modem const *self)
{
  return modem_get_interface (self, "org.ofono.MessageManager") != nullptr;
}

gboolean
modem_has_imsi (Modem const *self, char const *imsi)
{
  g_return_val_if_fail (MODEM_IS_MODEM (self), FALSE);
  g_return_val_if_fail (imsi != NULL, FALSE);
  ModemOface *sim = modem_get_interface (self, "org.ofono.SimManager");
  if (!MODEM_IS_SIM_SERVICE (sim))
    return FALSE;
  char const *own = modem_sim_get_imsi (MODEM_SIM_SERVICE (sim));
  return own && strcmp (own, imsi) == 0;
}

gboolean
modem_has_imei (Modem const *self, char const *imei)
{
  g_return_val_if_fail (MODEM_IS_MODEM (self), FALSE);
  g_return_val_if_fail (imei != NULL, FALSE);
  return self->priv->imei && strcmp (self->priv->imei, imei) == 0;
}
