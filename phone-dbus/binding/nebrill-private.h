/* Routines the generated interface code shares; not installed. */
#ifndef NEBRILL_PRIVATE_H
#define NEBRILL_PRIVATE_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* Enumerations travel as strings: STRINGS holds the D-Bus string of each
 * value in value order.  An unknown string gives 0 and, when ERROR is set,
 * G_DBUS_ERROR_INVALID_ARGS naming TYPE_NAME. */
G_GNUC_INTERNAL gint nebrill_enum_from_string (
    const gchar *const *strings, gsize n_strings, const gchar *type_name, const gchar *str, GError **error);
G_GNUC_INTERNAL const gchar *nebrill_enum_to_string (
    const gchar *const *strings, gsize n_strings, gint value);

/* Arrays of enumeration values travel as arrays of their strings; an
 * unknown string reads as 0. */
G_GNUC_INTERNAL gint *nebrill_enum_array_from_variant (
    GVariant *value, const gchar *const *strings, gsize n_strings, gint *length);
G_GNUC_INTERNAL GVariant *nebrill_enum_array_to_variant (
    const gint *array, gint length, const gchar *const *strings, gsize n_strings);

/* Property access through a proxy: the cached value, else a blocking Get;
 * NULL when neither gives one of TYPE (a peer may serve the property with
 * another type).  Set failures are not reported. */
G_GNUC_INTERNAL GVariant *nebrill_proxy_get_property (
    GDBusProxy *proxy, const gchar *interface_name, const gchar *property, const gchar *type);
G_GNUC_INTERNAL void nebrill_proxy_set_property (
    GDBusProxy *proxy, const gchar *interface_name, const gchar *property, GVariant *value);

G_END_DECLS

#endif
