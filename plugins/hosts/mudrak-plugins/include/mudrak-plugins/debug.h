/* Debug categories switched by the environment variable "MUDRAK_DEBUG", and
 * the logging function that feeds GLib's log and the debug sender.  */
#ifndef MUDRAK_PLUGINS_DEBUG_H
#define MUDRAK_PLUGINS_DEBUG_H

#include <glib.h>

G_BEGIN_DECLS

/* The debug categories, one bit each; "MUDRAK_DEBUG" names them by key
 * ("presence", "plugins", ..., or "all").  The flags are process-wide and
 * not locked: set them from the main thread before other threads log.  */
typedef enum {
  MUDRAK_DEBUG_PRESENCE = 1 << 0,
  MUDRAK_DEBUG_GROUPS = 1 << 1,
  MUDRAK_DEBUG_ROSTER = 1 << 2,
  MUDRAK_DEBUG_DISCO = 1 << 3,
  MUDRAK_DEBUG_PROPERTIES = 1 << 4,
  MUDRAK_DEBUG_ROOMLIST = 1 << 5,
  MUDRAK_DEBUG_MEDIA = 1 << 6,
  MUDRAK_DEBUG_MUC = 1 << 7,
  MUDRAK_DEBUG_CONNECTION = 1 << 8,
  MUDRAK_DEBUG_IM = 1 << 9,
  MUDRAK_DEBUG_TUBES = 1 << 10,
  MUDRAK_DEBUG_VCARD = 1 << 11,
  MUDRAK_DEBUG_PIPELINE = 1 << 12,
  MUDRAK_DEBUG_JID = 1 << 13,
  MUDRAK_DEBUG_OLPC = 1 << 14,
  MUDRAK_DEBUG_BYTESTREAM = 1 << 16,
  MUDRAK_DEBUG_LOCATION = 1 << 17,
  MUDRAK_DEBUG_FT = 1 << 18,
  MUDRAK_DEBUG_SEARCH = 1 << 19,
  MUDRAK_DEBUG_BASE_CHANNEL = 1 << 20,
  MUDRAK_DEBUG_PLUGINS = 1 << 21,
  MUDRAK_DEBUG_MAIL = 1 << 22,
  MUDRAK_DEBUG_AUTH = 1 << 23,
  MUDRAK_DEBUG_SHARE = 1 << 25,
  MUDRAK_DEBUG_TLS = 1 << 26,
  MUDRAK_DEBUG_CLIENT_TYPES = 1 << 27,
} MudrakDebugFlags;

/* Debug domain of each single flag ("mudrak/<key>"), keyed by the flag
 * (GUINT_TO_POINTER); built on the first mudrak_log(), NULL before.  */
extern GHashTable *flag_to_domains;

/**
 * mudrak_debug_set_flags:
 * @flags: the categories to enable
 *
 * Enables @flags (in addition to those already enabled).
 */
void mudrak_debug_set_flags (MudrakDebugFlags flags);
/* Enables the categories "MUDRAK_DEBUG" names and passes the variable on to
 * telepathy-glib's own debug flags.  */
void mudrak_debug_set_flags_from_env (void);
/**
 * mudrak_debug_flag_is_set:
 * @flag: the categories to test
 *
 * Whether any bit of @flag is enabled.
 *
 * Returns: TRUE when any bit of @flag is enabled
 */
gboolean mudrak_debug_flag_is_set (MudrakDebugFlags flag);
/* Frees the table of debug domains (flag_to_domains).  */
void mudrak_debug_free (void);
/**
 * mudrak_log: (skip)
 * @level: the log level
 * @flag: the debug category of the message
 * @format: the printf format of the message
 * @...: the arguments of @format
 *
 * Formats a message and hands it to the debug sender (always), and to
 * GLib's log in domain "mudrak" when @flag is enabled or @level is a
 * user-defined level above G_LOG_LEVEL_DEBUG: the standard levels of a
 * disabled category, warnings included, go to the debug sender only.
 */
void mudrak_log (GLogLevelFlags level, MudrakDebugFlags flag, const gchar *format, ...) G_GNUC_PRINTF (3, 4);

G_END_DECLS

#endif
