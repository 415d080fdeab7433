// Debug flags and logging of the modem client, and the D-Bus container
// types its interface objects share.
#include "private.h"

#include <cstdarg>
#include <initializer_list>

namespace {

guint debug_flags;

GDebugKey const debug_keys[] = {
  { "dbus", MODEM_LOG_DBUS },
  { "modem", MODEM_LOG_MODEM },
  { "call", MODEM_LOG_CALL },
  { "audio", MODEM_LOG_AUDIO },
  { "sms", MODEM_LOG_SMS },
  { "sim", MODEM_LOG_SIM },
  { "radio", MODEM_LOG_RADIO },
  { "settings", MODEM_LOG_SETTINGS },
  { "gprs", MODEM_LOG_GPRS },
  { "cdma", MODEM_LOG_CDMA },
};

void
log_in_domain (guint flags, GLogLevelFlags level, char const *format, va_list ap)
{
  g_logv (modem_debug_domain (flags), level, format, ap);
}

} // namespace

void
modem_debug_set_flags (guint flags)
{
  debug_flags |= flags;
}

gboolean
modem_debug_flag_is_set (guint flag)
{
  return (debug_flags & flag) != 0;
}

void
modem_debug_set_flags_from_env (void)
{
  guint flags = 0;
  for (char const *name : { "MODEM_DEBUG", "CALL_DEBUG" })
    {
      char const *value = g_getenv (name);
      if (value)
        flags |= g_parse_debug_string (value, debug_keys, G_N_ELEMENTS (debug_keys));
    }
  modem_debug_set_flags (flags);
}

char const *
modem_debug_domain (guint flags)
{
  static struct {
    guint flag;
    char const *domain;
  } const order[] = {
    { MODEM_LOG_CDMA, "modem-cdma" },
    { MODEM_LOG_CALL, "modem-call" },
    { MODEM_LOG_SMS, "modem-sms" },
    { MODEM_LOG_SIM, "modem-sim" },
    { MODEM_LOG_AUDIO, "modem-audio" },
    { MODEM_LOG_RADIO, "modem-radio" },
    { MODEM_LOG_SETTINGS, "modem-settings" },
    { MODEM_LOG_GPRS, "modem-gprs" },
  };
  for (auto const &o : order)
    if (flags & o.flag)
      return o.domain;
  return "modem";
}

void
modem_debug (guint flags, char const *format, ...)
{
  if (!(debug_flags & flags))
    return;
  va_list ap;
  va_start (ap, format);
  log_in_domain (flags, G_LOG_LEVEL_DEBUG, format, ap);
  va_end (ap);
}

void
modem_message (guint flags, char const *format, ...)
{
  va_list ap;
  va_start (ap, format);
  log_in_domain (flags, G_LOG_LEVEL_MESSAGE, format, ap);
  va_end (ap);
}

void
modem_critical (guint flags, char const *format, ...)
{
  va_list ap;
  va_start (ap, format);
  log_in_domain (flags, G_LOG_LEVEL_WARNING, format, ap);
  va_end (ap);
}

char *
_modem_value_contents (GValue const *value)
{
  if (value == nullptr || !G_IS_VALUE (value))
    return g_strdup ("<none>");
  return g_strdup_value_contents (value);
}

void
modem_ofono_debug_managed (char const *name, char const *object_path, GHashTable *properties)
{
  if (!modem_debug_flag_is_set (MODEM_LOG_MODEM))
    return;
  modem_debug (MODEM_LOG_MODEM, "%s: %s (\"%s\")", G_STRFUNC, name, object_path);
  if (properties == nullptr)
    return;
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, properties);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      char *text = _modem_value_contents (static_cast<GValue *> (value));
      modem_debug (MODEM_LOG_MODEM, "%s: %s = %s", G_STRFUNC, static_cast<char *> (key), text);
      g_free (text);
    }
}

GType
modem_type_dbus_dict (void)
{
  static gsize type;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, dbus_g_type_get_map ("GHashTable", G_TYPE_STRING, G_TYPE_VALUE));
  return type;
}

GType
modem_type_dbus_ao (void)
{
  static gsize type;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, dbus_g_type_get_collection ("GPtrArray", DBUS_TYPE_G_OBJECT_PATH));
  return type;
}

GType
modem_type_dbus_managed_array (void)
{
  static gsize type;
  if (g_once_init_enter (&type))
    g_once_init_leave (&type, dbus_g_type_get_collection (
                                  "GPtrArray", dbus_g_type_get_struct ("GValueArray", DBUS_TYPE_G_OBJECT_PATH,
                                                   MODEM_TYPE_DBUS_DICT, G_TYPE_INVALID)));
  return type;
}
