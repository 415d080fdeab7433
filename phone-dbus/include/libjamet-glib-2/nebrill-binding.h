/* Shared routines of the phone-service D-Bus bindings: value conversions,
 * proxy calls, reply sending and object registration.  The per-interface
 * code calls these; applications normally need only the array frees. */
#ifndef NEBRILL_BINDING_H
#define NEBRILL_BINDING_H

#include <gio/gio.h>

G_BEGIN_DECLS

/**
 * nebrill_array_free:
 * @array: (transfer full): the array
 * @destroy: (nullable): the destroy, or NULL
 *
 * Frees the first LENGTH non-NULL elements of ARRAY with DESTROY (when both
 * are non-NULL), then the array itself.
 */
void nebrill_array_free (gpointer array, gint length, GDestroyNotify destroy);
/**
 * nebrill_string_array_free:
 * @array: (transfer full) (array length=length): the strings
 *
 * nebrill_array_free with g_free, for string arrays.
 */
void nebrill_string_array_free (gchar **array, gint length);

/* Reading values out of message bodies.  Tables own their keys and values. */
/**
 * nebrill_variant_to_sv_table:
 *
 * Returns: (transfer full) (element-type utf8 GVariant): the new table
 */
GHashTable *nebrill_variant_to_sv_table (GVariant *value);
/**
 * nebrill_variant_to_ss_table:
 *
 * Returns: (transfer full) (element-type utf8 utf8): the new table
 */
GHashTable *nebrill_variant_to_ss_table (GVariant *value);
/**
 * nebrill_variant_to_si_table:
 *
 * Returns: (transfer full) (element-type utf8 gint): the new table
 */
GHashTable *nebrill_variant_to_si_table (GVariant *value);
/**
 * nebrill_variant_to_strv:
 * @length: (out) (optional): where the number of strings is put
 *
 * Returns: (transfer full) (array length=length): the new strings
 */
gchar **nebrill_variant_to_strv (GVariant *value, gint *length);
/**
 * nebrill_variant_to_sv_table_array:
 * @length: (out) (optional): where the number of tables is put
 *
 * Returns: (transfer full) (array length=length): the new tables
 */
GHashTable **nebrill_variant_to_sv_table_array (GVariant *value, gint *length);
typedef void (*NebrillStructReader) (GVariant *value, gpointer result);
/**
 * nebrill_variant_to_struct_array: (skip)
 * @read: (scope call): reads one element
 * @length: (out) (optional): where the number of elements is put
 *
 * Returns: (transfer full): the new array of structures
 */
gpointer nebrill_variant_to_struct_array (
    GVariant *value, gsize element_size, NebrillStructReader read, gint *length);

/* Writing values into message bodies; each returns a floating reference and
 * only reads its argument.  A NULL table writes an empty dictionary. */
/**
 * nebrill_sv_table_to_variant:
 * @table: (element-type utf8 GVariant) (nullable): the table, or NULL
 *
 * Returns: (transfer floating): the dictionary
 */
GVariant *nebrill_sv_table_to_variant (GHashTable *table);
/**
 * nebrill_ss_table_to_variant:
 * @table: (element-type utf8 utf8) (nullable): the table, or NULL
 *
 * Returns: (transfer floating): the dictionary
 */
GVariant *nebrill_ss_table_to_variant (GHashTable *table);
/**
 * nebrill_si_table_to_variant:
 * @table: (element-type utf8 gint) (nullable): the table, or NULL
 *
 * Returns: (transfer floating): the dictionary
 */
GVariant *nebrill_si_table_to_variant (GHashTable *table);
/**
 * nebrill_strv_to_variant:
 * @array: (array length=length) (nullable): the strings, or NULL
 *
 * Returns: (transfer floating): the string array
 */
GVariant *nebrill_strv_to_variant (gchar **array, gint length);
/**
 * nebrill_sv_table_array_to_variant:
 * @array: (array length=length) (nullable): the tables, or NULL
 *
 * Returns: (transfer floating): the array of dictionaries
 */
GVariant *nebrill_sv_table_array_to_variant (GHashTable **array, gint length);
typedef GVariant *(*NebrillStructWriter) (gconstpointer element);
/**
 * nebrill_struct_array_to_variant:
 * @write: (scope call): writes one element
 *
 * Returns: (transfer floating): the array
 */
GVariant *nebrill_struct_array_to_variant (
    gconstpointer array, gint length, gsize element_size, const gchar *type, NebrillStructWriter write);
/* A string, object path or enumeration string that an implementation or a
 * caller left NULL is sent as the empty string (the root path) with a
 * critical, so that a faulty value never breaks the message. */
/**
 * nebrill_variant_new_string:
 *
 * Returns: (transfer floating): the string
 */
GVariant *nebrill_variant_new_string (const gchar *string);
/**
 * nebrill_variant_new_object_path:
 *
 * Returns: (transfer floating): the object path
 */
GVariant *nebrill_variant_new_object_path (const gchar *path);
/**
 * nebrill_variant_new_boxed:
 *
 * VALUE boxed in a variant ("v"); a NULL value is sent as a boxed empty
 * tuple with a critical, so that the message keeps its signature.
 *
 * Returns: (transfer floating): the boxed value
 */
GVariant *nebrill_variant_new_boxed (GVariant *value);

/* Proxy side.  BODY is consumed (floating references are sunk).  The
 * finish and sync calls return the reply body (a new reference) when the
 * reply has the REPLY_TYPE signature, or NULL with ERROR set. */
/**
 * nebrill_proxy_call:
 * @body: (nullable): the body, or NULL
 * @callback: (scope async) (nullable): called with the reply, or NULL
 */
void nebrill_proxy_call (GDBusProxy *proxy, const gchar *interface_name, const gchar *method, GVariant *body,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * nebrill_proxy_call_finish:
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result
 */
GVariant *nebrill_proxy_call_finish (
    GDBusProxy *proxy, GAsyncResult *result, const gchar *reply_type, GError **error);
/**
 * nebrill_proxy_call_sync:
 * @body: (nullable): the body, or NULL
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result
 */
GVariant *nebrill_proxy_call_sync (GDBusProxy *proxy, const gchar *interface_name, const gchar *method,
    GVariant *body, const gchar *reply_type, GError **error);
/**
 * nebrill_proxy_call_no_reply:
 * @body: (nullable): the body, or NULL
 * @error: where the error is put
 */
void nebrill_proxy_call_no_reply (
    GDBusProxy *proxy, const gchar *interface_name, const gchar *method, GVariant *body, GError **error);
/* Registers GIO's D-Bus and I/O error domains (after the interface's own). */
void nebrill_prime_gio_errors (void);

/* Server side. */
typedef struct {
  gpointer object;
  GDBusConnection *connection;
  gchar *path;
  GType interface_type;
  const struct _NebrillSignalRelay *relays;
  gint refs;
} NebrillRegistration;

typedef struct _NebrillSignalRelay {
  const gchar *signal; /* GObject signal name, dashed */
  GCallback relay;     /* handler receiving the registration last */
} NebrillSignalRelay;

/**
 * nebrill_register_object:
 * @error: where the error is put
 *
 * Exports @object, an instance of @interface_type, on @connection at
 * @path with the interface's @info and method @vtable, and relays each of
 * @relays' GObject signals (the list ends with a NULL signal) as a D-Bus
 * signal.  The registration keeps references on the object and the
 * connection until it is unregistered (g_dbus_connection_unregister_object()
 * with the returned id).  Returns the registration id, or 0 with @error set
 * when the connection refuses it.  Method calls arrive in the thread-default
 * main context current when this was called.
 */
guint nebrill_register_object (gpointer object, GDBusConnection *connection, const gchar *path,
    GType interface_type, GDBusInterfaceInfo *info, const GDBusInterfaceVTable *vtable,
    const NebrillSignalRelay *relays, GError **error);
/**
 * nebrill_registration_emit:
 * @body: (nullable): the body, or NULL
 *
 * Emits the D-Bus signal @signal of @interface_name from the registered
 * object's path; @body is consumed as by g_dbus_connection_emit_signal().
 */
void nebrill_registration_emit (
    NebrillRegistration *registration, const gchar *interface_name, const gchar *signal, GVariant *body);
/**
 * nebrill_invocation_return:
 * @invocation: (transfer full): the invocation
 * @body: (nullable): the body, or NULL
 *
 * Sends BODY as the method reply of INVOCATION and releases the invocation.
 */
void nebrill_invocation_return (GDBusMethodInvocation *invocation, GVariant *body);
/**
 * nebrill_invocation_return_error:
 * @invocation: (transfer full): the invocation
 * @error: (transfer full): the error
 *
 * Sends ERROR as the error reply of INVOCATION and frees the error.
 */
void nebrill_invocation_return_error (GDBusMethodInvocation *invocation, GError *error);

/**
 * nebrill_interface_info_parse:
 * @xml: the introspection XML of a node with one interface
 *
 * Parses introspection XML of one interface, once, and keeps it; NULL
 * (with a critical) when @xml describes no interface.
 *
 * Returns: (transfer none) (nullable): the interface information, or NULL
 */
GDBusInterfaceInfo *nebrill_interface_info_parse (const gchar *xml);

/**
 * nebrill_interface_register:
 * @base_init: (scope notified): the interface's base initialiser
 *
 * Interface type registration with the three binding type-data entries.
 */
GType nebrill_interface_register (const gchar *name, guint class_size, GBaseInitFunc base_init,
    const gchar *dbus_name, GType (*proxy_get_type) (void), gpointer register_object);
/**
 * nebrill_signal_emit: (skip)
 *
 * Emits SIGNAL of the interface type ITYPE on INSTANCE, found by id on the
 * interface type, so that names GObject itself uses ("notify") work too.
 */
void nebrill_signal_emit (gpointer instance, GType itype, const gchar *signal, ...);

G_END_DECLS

#endif
