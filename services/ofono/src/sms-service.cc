// The short-message manager of a modem: sending, incoming and immediate
// messages, and the service-centre and delivery-report settings.
#include "private.h"

#include <cstring>
#include <ctime>

struct _ModemSMSServicePrivate {
  time_t connected;
  char *service_centre;
  guint validity_period;
  gboolean reduced_charset;
  unsigned signals : 1;
  unsigned signals_declared : 1;
};

G_DEFINE_TYPE_WITH_PRIVATE (ModemSMSService, modem_sms_service, MODEM_TYPE_OFACE)

enum {
  PROP_NONE,
  PROP_SERVICE_CENTRE,
  PROP_VALIDITY_PERIOD,
  PROP_REDUCED_CHARSET,
};

enum {
  SIGNAL_INCOMING_MESSAGE,
  SIGNAL_IMMEDIATE_MESSAGE,
  N_SIGNALS
};

static guint signals[N_SIGNALS];

namespace {

void
dump_message_dict (GHashTable *info)
{
  if (info == nullptr || !modem_debug_flag_is_set (MODEM_LOG_SMS))
    return;
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, info);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      char *text = _modem_value_contents (static_cast<GValue *> (value));
      modem_debug (MODEM_LOG_SMS, "%s: %s = %s", G_STRFUNC, static_cast<char *> (key), text);
      g_free (text);
    }
}

void
relay_message (ModemSMSService *self, char const *kind, guint signal, char const *text, GHashTable *info)
{
  if (self->priv->connected == 0)
    return;
  modem_debug (MODEM_LOG_SMS, "%s: %s = \"%.50s\"%s", "relay_message", kind, text ? text : "",
      text && strlen (text) > 50 ? "..." : "");
  dump_message_dict (info);
  g_signal_emit (self, signals[signal], 0, text, info);
}

void
on_incoming_message (DBusGProxy *, char const *text, GHashTable *info, gpointer data)
{
  relay_message (MODEM_SMS_SERVICE (data), "incoming", SIGNAL_INCOMING_MESSAGE, text, info);
}

void
on_immediate_message (DBusGProxy *, char const *text, GHashTable *info, gpointer data)
{
  relay_message (MODEM_SMS_SERVICE (data), "immediate", SIGNAL_IMMEDIATE_MESSAGE, text, info);
}

void
on_message_added (DBusGProxy *, char const *path, GHashTable *, gpointer)
{
  modem_debug (MODEM_LOG_SMS, "%s: %s", G_STRFUNC, path);
}

void
on_message_removed (DBusGProxy *, char const *path, gpointer)
{
  modem_debug (MODEM_LOG_SMS, "%s: %s", G_STRFUNC, path);
}

void
reply_to_sms_manager_get_messages (
    ModemOface *oface, ModemRequest *request, GPtrArray *messages, GError const *error, gpointer)
{
  modem_debug (MODEM_LOG_SMS, "%s: (%p): enter", G_STRFUNC, static_cast<void *> (oface));
  if (messages && error == nullptr)
    for (guint i = 0; i < messages->len; i++)
      {
        auto *entry = static_cast<GValueArray *> (g_ptr_array_index (messages, i));
        if (entry == nullptr || entry->n_values < 2)
          continue;
        on_message_added (nullptr, static_cast<char const *> (g_value_get_boxed (&entry->values[0])),
            static_cast<GHashTable *> (g_value_get_boxed (&entry->values[1])), oface);
      }
  modem_oface_check_connected (oface, request, error);
}

void
sms_connect (ModemOface *oface)
{
  auto *self = MODEM_SMS_SERVICE (oface);
  DBusGProxy *proxy = modem_oface_dbus_proxy (oface);
  if (!self->priv->signals)
    {
      if (!self->priv->signals_declared)
        {
          dbus_g_proxy_add_signal (
              proxy, "ImmediateMessage", G_TYPE_STRING, MODEM_TYPE_DBUS_DICT, G_TYPE_INVALID);
          dbus_g_proxy_add_signal (
              proxy, "IncomingMessage", G_TYPE_STRING, MODEM_TYPE_DBUS_DICT, G_TYPE_INVALID);
          dbus_g_proxy_add_signal (
              proxy, "MessageAdded", DBUS_TYPE_G_OBJECT_PATH, MODEM_TYPE_DBUS_DICT, G_TYPE_INVALID);
          dbus_g_proxy_add_signal (proxy, "MessageRemoved", DBUS_TYPE_G_OBJECT_PATH, G_TYPE_INVALID);
          self->priv->signals_declared = 1;
        }
      dbus_g_proxy_connect_signal (
          proxy, "ImmediateMessage", G_CALLBACK (on_immediate_message), self, nullptr);
      dbus_g_proxy_connect_signal (proxy, "IncomingMessage", G_CALLBACK (on_incoming_message), self, nullptr);
      dbus_g_proxy_connect_signal (proxy, "MessageAdded", G_CALLBACK (on_message_added), self, nullptr);
      dbus_g_proxy_connect_signal (proxy, "MessageRemoved", G_CALLBACK (on_message_removed), self, nullptr);
      self->priv->signals = 1;
    }
  modem_oface_connect_properties (oface, TRUE);
  if (ModemRequest *request
      = modem_oface_request_managed (oface, "GetMessages", reply_to_sms_manager_get_messages, nullptr))
    modem_oface_add_connect_request (oface, request);
}

void
sms_connected (ModemOface *oface)
{
  MODEM_SMS_SERVICE (oface)->priv->connected = time (nullptr);
}

void
sms_disconnect (ModemOface *oface)
{
  auto *self = MODEM_SMS_SERVICE (oface);
  DBusGProxy *proxy = modem_oface_dbus_proxy (oface);
  if (self->priv->signals && proxy)
    {
      dbus_g_proxy_disconnect_signal (proxy, "ImmediateMessage", G_CALLBACK (on_immediate_message), self);
      dbus_g_proxy_disconnect_signal (proxy, "IncomingMessage", G_CALLBACK (on_incoming_message), self);
      dbus_g_proxy_disconnect_signal (proxy, "MessageAdded", G_CALLBACK (on_message_added), self);
      dbus_g_proxy_disconnect_signal (proxy, "MessageRemoved", G_CALLBACK (on_message_removed), self);
    }
  self->priv->signals = 0;
  modem_oface_disconnect_properties (oface);
}

char const *
sms_mapper (char const *name)
{
  return name && strcmp (name, "ServiceCenterAddress") == 0 ? "service-centre" : nullptr;
}

void
reply_to_send_message (DBusGProxy *proxy, DBusGProxyCall *call, gpointer data)
{
  auto *request = static_cast<ModemRequest *> (data);
  char *path = nullptr;
  GError *error = nullptr;
  if (!dbus_g_proxy_end_call (proxy, call, &error, DBUS_TYPE_G_OBJECT_PATH, &path, G_TYPE_INVALID))
    path = nullptr;
  auto callback = reinterpret_cast<ModemSMSServiceSendReply> (_modem_request_callback (request));
  callback (MODEM_SMS_SERVICE (_modem_request_source (request)), request, path, error,
      _modem_request_user_data (request));
  g_clear_error (&error);
}

ModemRequest *
set_property (
    ModemSMSService *self, char const *name, GValue *value, ModemSMSServiceReply callback, gpointer user_data)
{
  return modem_oface_set_property_req (MODEM_OFACE (self), name, value,
      reinterpret_cast<ModemOfaceVoidReply> (G_CALLBACK (callback)), user_data);
}

// The reason ADDRESS is not a valid SMS address, or NULL.
char const *
sms_address_problem (char const *address)
{
  if (address == nullptr)
    return "NULL";
  char const *s = address;
  if (*s == '+')
    s++;
  size_t digits = strspn (s, "0123456789");
  if (s[digits] != '\0')
    return "invalid character";
  if (digits == 0)
    return "too short";
  if (digits > 20)
    return "too long";
  return nullptr;
}

} // namespace

static void
modem_sms_service_init (ModemSMSService *self)
{
  self->priv = static_cast<ModemSMSServicePrivate *> (modem_sms_service_get_instance_private (self));
}

static void
modem_sms_service_constructed (GObject *object)
{
  G_OBJECT_CLASS (modem_sms_service_parent_class)->constructed (object);
  if (modem_oface_dbus_proxy (MODEM_OFACE (object)) == nullptr)
    g_warning ("object created without dbus-proxy set");
}

static void
modem_sms_service_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  ModemSMSServicePrivate *priv = MODEM_SMS_SERVICE (object)->priv;
  switch (id)
    {
    case PROP_SERVICE_CENTRE:
      g_value_set_string (value, priv->service_centre);
      break;
    case PROP_VALIDITY_PERIOD:
      g_value_set_uint (value, priv->validity_period);
      break;
    case PROP_REDUCED_CHARSET:
      g_value_set_boolean (value, priv->reduced_charset);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_sms_service_set_property (GObject *object, guint id, GValue const *value, GParamSpec *pspec)
{
  ModemSMSServicePrivate *priv = MODEM_SMS_SERVICE (object)->priv;
  switch (id)
    {
    case PROP_SERVICE_CENTRE:
      g_free (priv->service_centre);
      priv->service_centre = g_value_dup_string (value);
      break;
    case PROP_VALIDITY_PERIOD:
      priv->validity_period = g_value_get_uint (value);
      break;
    case PROP_REDUCED_CHARSET:
      priv->reduced_charset = g_value_get_boolean (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
modem_sms_service_finalize (GObject *object)
{
  g_free (MODEM_SMS_SERVICE (object)->priv->service_centre);
  G_OBJECT_CLASS (modem_sms_service_parent_class)->finalize (object);
}

static void
modem_sms_service_class_init (ModemSMSServiceClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  ModemOfaceClass *oface_class = MODEM_OFACE_CLASS (klass);
  object_class->constructed = modem_sms_service_constructed;
  object_class->get_property = modem_sms_service_get_property;
  object_class->set_property = modem_sms_service_set_property;
  object_class->finalize = modem_sms_service_finalize;
  oface_class->interface = "org.ofono.MessageManager";
  oface_class->connect = sms_connect;
  oface_class->connected = sms_connected;
  oface_class->disconnect = sms_disconnect;
  oface_class->property_mapper = sms_mapper;

  auto rwc = GParamFlags (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, PROP_SERVICE_CENTRE,
      g_param_spec_string (
          "service-centre", "Service centre", "ISDN address of the SMS service centre", "", rwc));
  g_object_class_install_property (object_class, PROP_VALIDITY_PERIOD,
      g_param_spec_uint ("validity-period", "Validity period",
          "How long the service centre keeps trying to deliver", 0, 38102400, 0, rwc));
  g_object_class_install_property (object_class, PROP_REDUCED_CHARSET,
      g_param_spec_boolean ("reduced-charset", "Reduced character set",
          "Encode messages with a reduced character set", FALSE, rwc));

  auto flags = GSignalFlags (G_SIGNAL_RUN_LAST | G_SIGNAL_DETAILED);
  GType type = G_OBJECT_CLASS_TYPE (klass);
  signals[SIGNAL_INCOMING_MESSAGE] = g_signal_new ("incoming-message", type, flags, 0, nullptr, nullptr,
      _modem__marshal_VOID__STRING_BOXED, G_TYPE_NONE, 2, G_TYPE_STRING, G_TYPE_HASH_TABLE);
  signals[SIGNAL_IMMEDIATE_MESSAGE] = g_signal_new ("immediate-message", type, flags, 0, nullptr, nullptr,
      _modem__marshal_VOID__STRING_BOXED, G_TYPE_NONE, 2, G_TYPE_STRING, G_TYPE_HASH_TABLE);
}

ModemRequest *
modem_sms_request_send (ModemSMSService *self, char const *destination, char const *text,
    ModemSMSServiceSendReply callback, gpointer user_data)
{
  g_return_val_if_fail (MODEM_IS_SMS_SERVICE (self), NULL);
  g_return_val_if_fail (destination != NULL, NULL);
  g_return_val_if_fail (text != NULL, NULL);
  modem_debug (
      MODEM_LOG_SMS, "%s: org.ofono.MessageManager.SendMessage (%s,%s)", G_STRFUNC, destination, text);
  DBusGProxy *proxy = modem_oface_dbus_proxy (MODEM_OFACE (self));
  if (proxy == nullptr)
    return nullptr;
  if (callback == nullptr)
    {
      dbus_g_proxy_call_no_reply (
          proxy, "SendMessage", G_TYPE_STRING, destination, G_TYPE_STRING, text, G_TYPE_INVALID);
      return nullptr;
    }
  ModemRequest *request = _modem_request_new (self, proxy, G_CALLBACK (callback), user_data);
  MODEM_REQUEST_BEGIN (request, proxy, "SendMessage", reply_to_send_message, G_TYPE_STRING, destination,
      G_TYPE_STRING, text, G_TYPE_INVALID);
  modem_request_add_data_full (request, "destination", g_strdup (destination), g_free);
  return request;
}

ModemRequest *
modem_sms_set_sc_address (
    ModemSMSService *self, char const *address, ModemSMSServiceReply callback, gpointer user_data)
{
  g_return_val_if_fail (MODEM_IS_SMS_SERVICE (self), NULL);
  g_return_val_if_fail (address != NULL, NULL);
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_STRING);
  g_value_set_string (&value, address);
  ModemRequest *request = set_property (self, "ServiceCenterAddress", &value, callback, user_data);
  g_value_unset (&value);
  return request;
}

ModemRequest *
modem_sms_set_srr (ModemSMSService *self, gboolean enabled, ModemSMSServiceReply callback, gpointer user_data)
{
  g_return_val_if_fail (MODEM_IS_SMS_SERVICE (self), NULL);
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_BOOLEAN);
  g_value_set_boolean (&value, enabled);
  ModemRequest *request = set_property (self, "UseDeliveryReports", &value, callback, user_data);
  g_value_unset (&value);
  return request;
}

gulong
modem_sms_connect_to_incoming_message (
    ModemSMSService *self, ModemSMSMessageHandler handler, gpointer user_data)
{
  g_return_val_if_fail (MODEM_IS_SMS_SERVICE (self), 0);
  g_return_val_if_fail (handler != NULL, 0);
  return g_signal_connect (self, "incoming-message", G_CALLBACK (handler), user_data);
}

gulong
modem_sms_connect_to_immediate_message (
    ModemSMSService *self, ModemSMSMessageHandler handler, gpointer user_data)
{
  g_return_val_if_fail (MODEM_IS_SMS_SERVICE (self), 0);
  g_return_val_if_fail (handler != NULL, 0);
  return g_signal_connect (self, "immediate-message", G_CALLBACK (handler), user_data);
}

time_t
modem_sms_service_time_connected (ModemSMSService const *service)
{
  return MODEM_IS_SMS_SERVICE (service) ? service->priv->connected : 0;
}

gboolean
modem_sms_service_is_error_serious (GError const *error)
{
  return error != nullptr;
}

gboolean
modem_sms_is_valid_address (char const *address)
{
  return sms_address_problem (address) == nullptr;
}

gboolean
modem_sms_validate_address (char const *address, GError **error)
{
  char const *problem = sms_address_problem (address);
  if (problem == nullptr)
    return TRUE;
  g_set_error (error, MODEM_SMS_ERRORS, MODEM_SMS_ERROR_INVALID_PARAMETER, "Invalid SMS address \"%s\": %s",
      address ? address : "(null)", problem);
  return FALSE;
}

time_t
modem_sms_parse_time (char const *text)
{
  g_return_val_if_fail (text != NULL, 0);
  struct tm tm;
  memset (&tm, 0, sizeof tm);
  strptime (text, "%Y-%m-%dT%H:%M:%S%z", &tm);
  tm.tm_isdst = 0;
  return mktime (&tm);
}
