/* Debug categories and logging.  */
#include <mudrak-plugins/debug.h>

#include <telepathy-glib/telepathy-glib.h>

namespace {

// Formats log messages and passes them to the telepathy debug sender, and to GLib's log when their
// category is switched on. Categories are bits in enabled_flags, set by the caller or from the
// MUDRAK_DEBUG variable. One table of keys serves both for parsing that variable and for naming
// the domain a message is sent under.
MudrakDebugFlags enabled_flags = static_cast<MudrakDebugFlags> (0);

// A category missing here could not be switched on by name, and its messages would have no domain.
const GDebugKey keys[] = {
  { "presence", MUDRAK_DEBUG_PRESENCE },
  { "groups", MUDRAK_DEBUG_GROUPS },
  { "roster", MUDRAK_DEBUG_ROSTER },
  { "disco", MUDRAK_DEBUG_DISCO },
  { "properties", MUDRAK_DEBUG_PROPERTIES },
  { "roomlist", MUDRAK_DEBUG_ROOMLIST },
  { "media-channel", MUDRAK_DEBUG_MEDIA },
  { "im", MUDRAK_DEBUG_IM },
  { "muc", MUDRAK_DEBUG_MUC },
  { "connection", MUDRAK_DEBUG_CONNECTION },
  { "vcard", MUDRAK_DEBUG_VCARD },
  { "pipeline", MUDRAK_DEBUG_PIPELINE },
  { "jid", MUDRAK_DEBUG_JID },
  { "olpc", MUDRAK_DEBUG_OLPC },
  { "bytestream", MUDRAK_DEBUG_BYTESTREAM },
  { "tubes", MUDRAK_DEBUG_TUBES },
  { "location", MUDRAK_DEBUG_LOCATION },
  { "file-transfer", MUDRAK_DEBUG_FT },
  { "search", MUDRAK_DEBUG_SEARCH },
  { "base-channel", MUDRAK_DEBUG_BASE_CHANNEL },
  { "plugins", MUDRAK_DEBUG_PLUGINS },
  { "mail", MUDRAK_DEBUG_MAIL },
  { "authentication", MUDRAK_DEBUG_AUTH },
  { "share", MUDRAK_DEBUG_SHARE },
  { "tls", MUDRAK_DEBUG_TLS },
  { "client-types", MUDRAK_DEBUG_CLIENT_TYPES },
};

// Fills the table on first use, turning the key "im" into "mudrak/im". A flag value with no entry
// in keys gives null. The string belongs to the table and lasts until mudrak_debug_free.
const char *
debug_flag_to_domain (MudrakDebugFlags flag)
{
  if (G_UNLIKELY (flag_to_domains == nullptr))
    {
      // The flags are stored in the key pointers themselves and need no freeing; the formatted
      // names do.
      flag_to_domains = g_hash_table_new_full (g_direct_hash, g_direct_equal, nullptr, g_free);
      for (const GDebugKey &key : keys)
        g_hash_table_insert (
            flag_to_domains, GUINT_TO_POINTER (key.value), g_strdup_printf ("%s/%s", "mudrak", key.key));
    }
  return static_cast<const char *> (g_hash_table_lookup (flag_to_domains, GUINT_TO_POINTER (flag)));
}

} // namespace

extern "C" {

GHashTable *flag_to_domains = nullptr;

// Adds to the categories already on and cannot switch one off.
void
mudrak_debug_set_flags (MudrakDebugFlags flags)
{
  enabled_flags = static_cast<MudrakDebugFlags> (enabled_flags | flags);
}

// The value is a list such as "im,muc", and "all" selects every key. When the variable is unset,
// flags set earlier stay.
void
mudrak_debug_set_flags_from_env (void)
{
  const gchar *flags_string = g_getenv ("MUDRAK_DEBUG");
  tp_debug_set_flags (flags_string);
  if (flags_string != nullptr)
    mudrak_debug_set_flags (
        static_cast<MudrakDebugFlags> (g_parse_debug_string (flags_string, keys, G_N_ELEMENTS (keys))));
}

gboolean
mudrak_debug_flag_is_set (MudrakDebugFlags flag)
{
  return (flag & enabled_flags) != 0;
}

// Can be called repeatedly; a message logged afterwards builds the table anew.
void
mudrak_debug_free (void)
{
  if (flag_to_domains == nullptr)
    return;
  g_hash_table_destroy (flag_to_domains);
  flag_to_domains = nullptr;
}

// The debug sender gets the message even when its category is off, so a debugging client can see
// it.
void
mudrak_log (GLogLevelFlags level, MudrakDebugFlags flag, const gchar *format, ...)
{
  va_list args;
  va_start (args, format);
  // Formatted once for both outputs. It is later handed to g_log as an argument of "%s", so a
  // percent sign in it is not read as a format.
  gchar *message = g_strdup_vprintf (format, args);
  va_end (args);

  TpDebugSender *sender = tp_debug_sender_dup ();
  GTimeVal now;
  /* The debug sender takes its time stamps in this form.  */
  gint64 real = g_get_real_time ();
  // Splits microseconds: 1500000 becomes 1 second and 500000 microseconds.
  now.tv_sec = real / G_USEC_PER_SEC;
  now.tv_usec = real % G_USEC_PER_SEC;
  tp_debug_sender_add_message (sender, &now, debug_flag_to_domain (flag), level, message);
  g_object_unref (sender);

  if ((flag & enabled_flags) != 0 || level > G_LOG_LEVEL_DEBUG)
    g_log ("mudrak", level, "%s", message);

  g_free (message);
}

} // extern "C"
