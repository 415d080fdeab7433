// The error domains of the modem client and the registry that maps remote
// error names onto them.
#include "private.h"

#include <cstring>

GQuark
modem_ofono_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Error");
}

GQuark
modem_call_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Bogus.Call");
}

GQuark
modem_call_net_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Bogus.Call.Network");
}

GQuark
modem_sms_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Bogus.SMS");
}

GQuark
modem_sms_net_errors_quark (void)
{
  return g_quark_from_static_string ("org.ofono.Bogus.SMS.Network");
}

ModemErrorRegistry modem_registered_errors;

namespace {

// Adds an entry; the write lock is held.
void
append_mapping (GQuark domain, char const *prefix, GType type)
{
  for (GSList *l = modem_registered_errors.mappings; l; l = l->next)
    if (static_cast<ModemErrorMapping *> (l->data)->domain == domain)
      return;
  auto *m = g_new0 (ModemErrorMapping, 1);
  m->domain = domain;
  m->type = type;
  m->prefix = prefix;
  m->prefixlen = strlen (prefix);
  // The enum class stays for the whole process, so its values can be
  // looked up at any time.
  g_type_class_ref (type);
  dbus_g_error_domain_register (domain, prefix, type);
  modem_registered_errors.mappings = g_slist_append (modem_registered_errors.mappings, m);
}

// Builds the five entries when the list is empty; the write lock is held.
void
build_registry_locked ()
{
  if (modem_registered_errors.mappings)
    return;
  append_mapping (MODEM_OFONO_ERRORS, "org.ofono.Error", MODEM_TYPE_OFONO_ERROR);
  append_mapping (MODEM_CALL_ERRORS, "org.ofono.Bogus.Call", MODEM_TYPE_CALL_ERROR);
  append_mapping (MODEM_CALL_NET_ERRORS, "org.ofono.Bogus.Call.Network", MODEM_TYPE_CALL_NET_ERROR);
  append_mapping (MODEM_SMS_ERRORS, "org.ofono.Bogus.SMS", MODEM_TYPE_SMS_ERROR);
  append_mapping (MODEM_SMS_NET_ERRORS, "org.ofono.Bogus.SMS.Network", MODEM_TYPE_SMS_NET_ERROR);
}

void
ensure_registry ()
{
  g_rw_lock_reader_lock (&modem_registered_errors.lock);
  bool empty = modem_registered_errors.mappings == nullptr;
  g_rw_lock_reader_unlock (&modem_registered_errors.lock);
  if (!empty)
    return;
  g_rw_lock_writer_lock (&modem_registered_errors.lock);
  build_registry_locked ();
  g_rw_lock_writer_unlock (&modem_registered_errors.lock);
}

// The entry of DOMAIN, or NULL; the read lock is held.
ModemErrorMapping const *
find_domain_locked (GQuark domain)
{
  for (GSList *l = modem_registered_errors.mappings; l; l = l->next)
    {
      auto *m = static_cast<ModemErrorMapping *> (l->data);
      if (m->domain == domain)
        return m;
    }
  return nullptr;
}

// The enum value of an error of a registered domain, or NULL.
GEnumValue const *
error_enum_value (GError const *error, char const **prefix)
{
  ensure_registry ();
  GEnumValue const *value = nullptr;
  g_rw_lock_reader_lock (&modem_registered_errors.lock);
  ModemErrorMapping const *m = find_domain_locked (error->domain);
  if (m)
    {
      auto *klass = static_cast<GEnumClass *> (g_type_class_peek (m->type));
      value = klass ? g_enum_get_value (klass, error->code) : nullptr;
      if (prefix)
        *prefix = m->prefix;
    }
  g_rw_lock_reader_unlock (&modem_registered_errors.lock);
  return value;
}

char const *const dbus_error_names[] = {
  "org.freedesktop.DBus.Error.Failed",
  "org.freedesktop.DBus.Error.NoMemory",
  "org.freedesktop.DBus.Error.ServiceUnknown",
  "org.freedesktop.DBus.Error.NameHasNoOwner",
  "org.freedesktop.DBus.Error.NoReply",
  "org.freedesktop.DBus.Error.IOError",
  "org.freedesktop.DBus.Error.BadAddress",
  "org.freedesktop.DBus.Error.NotSupported",
  "org.freedesktop.DBus.Error.LimitsExceeded",
  "org.freedesktop.DBus.Error.AccessDenied",
  "org.freedesktop.DBus.Error.AuthFailed",
  "org.freedesktop.DBus.Error.NoServer",
  "org.freedesktop.DBus.Error.Timeout",
  "org.freedesktop.DBus.Error.NoNetwork",
  "org.freedesktop.DBus.Error.AddressInUse",
  "org.freedesktop.DBus.Error.Disconnected",
  "org.freedesktop.DBus.Error.InvalidArgs",
  "org.freedesktop.DBus.Error.FileNotFound",
  "org.freedesktop.DBus.Error.FileExists",
  "org.freedesktop.DBus.Error.UnknownMethod",
  "org.freedesktop.DBus.Error.TimedOut",
  "org.freedesktop.DBus.Error.MatchRuleNotFound",
  "org.freedesktop.DBus.Error.MatchRuleInvalid",
  "org.freedesktop.DBus.Error.Spawn.ExecFailed",
  "org.freedesktop.DBus.Error.Spawn.ForkFailed",
  "org.freedesktop.DBus.Error.Spawn.ChildExited",
  "org.freedesktop.DBus.Error.Spawn.ChildSignaled",
  "org.freedesktop.DBus.Error.Spawn.Failed",
  "org.freedesktop.DBus.Error.UnixProcessIdUnknown",
  "org.freedesktop.DBus.Error.InvalidSignature",
  "org.freedesktop.DBus.Error.InvalidFileContent",
  "org.freedesktop.DBus.Error.SELinuxSecurityContextUnknown",
};

} // namespace

void
modem_error_register_mapping (GQuark domain, char const *prefix, GType type)
{
  g_return_if_fail (domain != 0);
  g_return_if_fail (prefix != NULL);
  g_return_if_fail (G_TYPE_IS_ENUM (type));
  modem_debug (MODEM_LOG_DBUS, "%s: enter", G_STRFUNC);
  g_rw_lock_writer_lock (&modem_registered_errors.lock);
  build_registry_locked ();
  append_mapping (domain, prefix, type);
  g_rw_lock_writer_unlock (&modem_registered_errors.lock);
}

char const *
modem_error_domain_prefix (GQuark domain)
{
  ensure_registry ();
  char const *prefix = "";
  g_rw_lock_reader_lock (&modem_registered_errors.lock);
  if (ModemErrorMapping const *m = find_domain_locked (domain))
    prefix = m->prefix;
  g_rw_lock_reader_unlock (&modem_registered_errors.lock);
  return prefix;
}

char const *
modem_error_name (GError const *error, char *buffer, guint len)
{
  if (error == nullptr)
    {
      if (buffer && len)
        g_strlcpy (buffer, "NullError", len);
      return buffer;
    }
  if (GEnumValue const *value = error_enum_value (error, nullptr))
    return value->value_nick;
  if (buffer && len)
    g_snprintf (buffer, len, "Code%u", static_cast<unsigned> (error->code));
  return buffer;
}

char *
modem_error_fqn (GError const *error)
{
  g_return_val_if_fail (error != NULL, NULL);
  if (error->domain == DBUS_GERROR)
    {
      if (error->code >= 0 && error->code < static_cast<int> (G_N_ELEMENTS (dbus_error_names)))
        return g_strdup (dbus_error_names[error->code]);
      if (error->code == DBUS_GERROR_REMOTE_EXCEPTION)
        return g_strdup (dbus_g_error_get_name (const_cast<GError *> (error)));
      return nullptr;
    }
  char const *prefix = nullptr;
  GEnumValue const *value = error_enum_value (error, &prefix);
  if (value == nullptr)
    return nullptr;
  return g_strdup_printf ("%s.%s", prefix, value->value_nick);
}

void
modem_error_fix (GError **error)
{
  if (error == nullptr || *error == nullptr || (*error)->domain != DBUS_GERROR
      || (*error)->code != DBUS_GERROR_REMOTE_EXCEPTION)
    return;
  char const *name = dbus_g_error_get_name (*error);
  if (name == nullptr)
    return;
  ensure_registry ();
  GError *fixed = nullptr;
  bool matched = false;
  g_rw_lock_reader_lock (&modem_registered_errors.lock);
  for (GSList *l = modem_registered_errors.mappings; l; l = l->next)
    {
      auto *m = static_cast<ModemErrorMapping *> (l->data);
      if (strncmp (name, m->prefix, m->prefixlen) != 0 || name[m->prefixlen] != '.'
          || strchr (name + m->prefixlen + 1, '.'))
        continue;
      matched = true;
      auto *klass = static_cast<GEnumClass *> (g_type_class_peek (m->type));
      GEnumValue const *value = klass ? g_enum_get_value_by_nick (klass, name + m->prefixlen + 1) : nullptr;
      if (value)
        fixed = g_error_new_literal (m->domain, value->value, (*error)->message);
      break;
    }
  g_rw_lock_reader_unlock (&modem_registered_errors.lock);
  if (!matched)
    modem_debug (MODEM_LOG_DBUS, "%s: no match for %s", G_STRFUNC, name);
  else if (fixed == nullptr)
    modem_debug (MODEM_LOG_DBUS, "%s: no code point for %s", G_STRFUNC, name);
  else
    {
      g_error_free (*error);
      *error = fixed;
    }
}
