/* Debug output and the D-Bus container types of the modem client.  */
#ifndef XEFROND_DEBUG_H
#define XEFROND_DEBUG_H

#include <glib-object.h>

G_BEGIN_DECLS

/* The subsystems whose debug output can be turned on one by one. */
typedef enum {
  MODEM_LOG_DBUS = 1 << 0,
  MODEM_LOG_MODEM = 1 << 1,
  MODEM_LOG_CALL = 1 << 2,
  MODEM_LOG_AUDIO = 1 << 3,
  MODEM_LOG_SMS = 1 << 4,
  MODEM_LOG_SIM = 1 << 5,
  MODEM_LOG_RADIO = 1 << 6,
  MODEM_LOG_SETTINGS = 1 << 7,
  MODEM_LOG_GPRS = 1 << 8,
  MODEM_LOG_CDMA = 1 << 9,
} ModemLogFlags;

/* Debug output by subsystem.  set_flags adds @flags to those enabled
 * (nothing clears them); flag_is_set tells whether any of @flag is on;
 * set_flags_from_env adds the names listed in MODEM_DEBUG and CALL_DEBUG
 * ("call,sms", "all"); debug_domain is the log domain of the first
 * subsystem in @flags ("modem-call", ...; "modem" for none), static.  The
 * flags are process-wide and not locked: set them at start-up. */
/**
 * modem_debug_set_flags:
 * @flags: the #ModemLogFlags to enable, added to those already on
 *
 * Enables the debug output of the subsystems in @flags.
 */
void modem_debug_set_flags (guint flags);
/**
 * modem_debug_flag_is_set:
 * @flag: the #ModemLogFlags to test
 *
 * Whether the debug output of any subsystem in @flag is on.
 *
 * Returns: TRUE when one of @flag is enabled
 */
gboolean modem_debug_flag_is_set (guint flag);
void modem_debug_set_flags_from_env (void);
/**
 * modem_debug_domain:
 * @flags: #ModemLogFlags; the first subsystem among them names the domain
 *
 * Returns: (transfer none): the log domain
 */
char const *modem_debug_domain (guint flags);

/**
 * modem_debug: (skip)
 * @flags: the #ModemLogFlags of the subsystem the message is about
 * @format: a printf() format
 * @...: the arguments of @format
 *
 * Log a printf-style message in the domain of @flags: debug only when one
 * of @flags is enabled, message and warning (modem_critical) always.
 */
void modem_debug (guint flags, char const *format, ...) G_GNUC_PRINTF (2, 3);
/**
 * modem_message: (skip)
 * @flags: the #ModemLogFlags of the subsystem the message is about
 * @format: a printf() format
 * @...: the arguments of @format
 */
void modem_message (guint flags, char const *format, ...) G_GNUC_PRINTF (2, 3);
/**
 * modem_critical: (skip)
 * @flags: the #ModemLogFlags of the subsystem the message is about
 * @format: a printf() format
 * @...: the arguments of @format
 */
void modem_critical (guint flags, char const *format, ...) G_GNUC_PRINTF (2, 3);

/**
 * modem_ofono_debug_managed:
 * @name: what the object is, as the log line shows it
 * @object_path: the object's D-Bus path
 * @properties: (nullable): the properties, or NULL
 *
 * With MODEM_LOG_MODEM on, logs a managed object's @name, path and each of
 * its @properties (transfer none, may be NULL).
 */
void modem_ofono_debug_managed (char const *name, char const *object_path, GHashTable *properties);

/* a{sv}: GHashTable of string to GValue.  */
GType modem_type_dbus_dict (void);
/* ao: GPtrArray of object paths.  */
GType modem_type_dbus_ao (void);
/* a(oa{sv}): GPtrArray of GValueArray holding an object path and an a{sv}.  */
GType modem_type_dbus_managed_array (void);

#define MODEM_TYPE_DBUS_DICT (modem_type_dbus_dict ())
#define MODEM_TYPE_DBUS_AO (modem_type_dbus_ao ())
#define MODEM_TYPE_DBUS_MANAGED_ARRAY (modem_type_dbus_managed_array ())

G_END_DECLS

#endif
