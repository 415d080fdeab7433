/* Routines the generated interface code shares; not installed. */
#ifndef NEBRILL_PRIVATE_H
#define NEBRILL_PRIVATE_H

#include <gio/gio.h>

G_BEGIN_DECLS

/**
 * nebrill_enum_from_string:
 * @strings: (array length=n_strings): the D-Bus string of each value, in value order
 * @n_strings: the number of @strings
 * @type_name: the enumeration's name, for the error message
 * @str: (nullable): the string to read, or NULL
 * @error: return location for a #GError, or NULL
 *
 * Enumerations travel as strings: the value whose string @str is.  An unknown string gives 0 and,
 * when @error is given, G_DBUS_ERROR_INVALID_ARGS naming @type_name.
 *
 * Returns: the value, or 0 when @str is unknown
 */
G_GNUC_INTERNAL gint nebrill_enum_from_string (
    const gchar *const *strings, gsize n_strings, const gchar *type_name, const gchar *str, GError **error);
/**
 * nebrill_enum_to_string:
 * @strings: (array length=n_strings): the D-Bus string of each value, in value order
 * @n_strings: the number of @strings
 * @value: the enumeration value
 *
 * The D-Bus string of an enumeration value.
 *
 * Returns: (transfer none) (nullable): the string of @value, one of @strings, or NULL when @value
 *   is out of range
 */
G_GNUC_INTERNAL const gchar *nebrill_enum_to_string (
    const gchar *const *strings, gsize n_strings, gint value);

/**
 * nebrill_enum_array_from_variant:
 * @value: an array of strings
 * @strings: (array length=n_strings): the D-Bus string of each value, in value order
 * @n_strings: the number of @strings
 * @length: (out) (optional): where the number of values is put
 *
 * Arrays of enumeration values travel as arrays of their strings; an unknown string reads as 0.
 *
 * Returns: (transfer full) (array length=length): a new array of the values (g_free() it)
 */
G_GNUC_INTERNAL gint *nebrill_enum_array_from_variant (
    GVariant *value, const gchar *const *strings, gsize n_strings, gint *length);
/**
 * nebrill_enum_array_to_variant:
 * @array: (array length=length) (nullable): the values, or NULL
 * @length: the number of values of @array written
 * @strings: (array length=n_strings): the D-Bus string of each value, in value order
 * @n_strings: the number of @strings
 *
 * The array of the strings of @array's values, as nebrill_enum_to_string() gives them.
 *
 * Returns: (transfer floating): the string array
 */
G_GNUC_INTERNAL GVariant *nebrill_enum_array_to_variant (
    const gint *array, gint length, const gchar *const *strings, gsize n_strings);

/**
 * nebrill_proxy_get_property:
 * @proxy: the proxy whose property is read
 * @interface_name: the D-Bus interface of the property
 * @property: the property's name
 * @type: the type string the value must have
 *
 * Property access through a proxy: the cached value, else a blocking Get; NULL when neither gives
 * one of @type (a peer may serve the property with another type).
 *
 * Returns: (transfer full) (nullable): the value, or NULL
 */
G_GNUC_INTERNAL GVariant *nebrill_proxy_get_property (
    GDBusProxy *proxy, const gchar *interface_name, const gchar *property, const gchar *type);
/**
 * nebrill_proxy_set_property:
 * @proxy: the proxy whose property is set
 * @interface_name: the D-Bus interface of the property
 * @property: the property's name
 * @value: the new value; a floating one is consumed
 *
 * Sets the property with a blocking Set; failures are not reported.
 */
G_GNUC_INTERNAL void nebrill_proxy_set_property (
    GDBusProxy *proxy, const gchar *interface_name, const gchar *property, GVariant *value);

G_END_DECLS

#endif
