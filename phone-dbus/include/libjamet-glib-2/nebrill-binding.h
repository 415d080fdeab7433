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
 * @length: the number of elements of @array that @destroy is called on; 0 or less frees the array
 *   alone
 * @destroy: (nullable): the destroy, or NULL
 *
 * Frees the first LENGTH non-NULL elements of ARRAY with DESTROY (when both
 * are non-NULL), then the array itself.
 */
void nebrill_array_free (gpointer array, gint length, GDestroyNotify destroy);
/**
 * nebrill_string_array_free:
 * @array: (transfer full) (array length=length): the strings
 * @length: the number of strings of @array to free
 *
 * nebrill_array_free with g_free, for string arrays.
 */
void nebrill_string_array_free (gchar **array, gint length);

/* Reading values out of message bodies.  Tables own their keys and values. */
/**
 * nebrill_variant_to_sv_table:
 * @value: a dictionary with string keys and variant values (a{sv}, a{ov}, ...)
 *
 * Returns: (transfer full) (element-type utf8 GVariant): the new table
 */
GHashTable *nebrill_variant_to_sv_table (GVariant *value);
/**
 * nebrill_variant_to_ss_table:
 * @value: a dictionary with string keys and string values
 *
 * Returns: (transfer full) (element-type utf8 utf8): the new table
 */
GHashTable *nebrill_variant_to_ss_table (GVariant *value);
/**
 * nebrill_variant_to_si_table:
 * @value: a dictionary with string keys and integer values
 *
 * Returns: (transfer full) (element-type utf8 gint): the new table
 */
GHashTable *nebrill_variant_to_si_table (GVariant *value);
/**
 * nebrill_variant_to_strv:
 * @value: an array of strings, object paths or signatures
 * @length: (out) (optional): where the number of strings is put
 *
 * Returns: (transfer full) (array length=length): the new strings
 */
gchar **nebrill_variant_to_strv (GVariant *value, gint *length);
/**
 * nebrill_variant_to_sv_table_array:
 * @value: an array of dictionaries with string keys and variant values
 * @length: (out) (optional): where the number of tables is put
 *
 * Returns: (transfer full) (array length=length): the new tables
 */
GHashTable **nebrill_variant_to_sv_table_array (GVariant *value, gint *length);
typedef void (*NebrillStructReader) (GVariant *value, gpointer result);
/**
 * nebrill_variant_to_struct_array: (skip)
 * @value: the array to read
 * @element_size: the size in bytes of one structure of the result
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
 * @length: the number of strings of @array written
 *
 * Returns: (transfer floating): the string array
 */
GVariant *nebrill_strv_to_variant (gchar **array, gint length);
/**
 * nebrill_sv_table_array_to_variant:
 * @array: (array length=length) (nullable): the tables, or NULL
 * @length: the number of tables of @array written
 *
 * Returns: (transfer floating): the array of dictionaries
 */
GVariant *nebrill_sv_table_array_to_variant (GHashTable **array, gint length);
typedef GVariant *(*NebrillStructWriter) (gconstpointer element);
/**
 * nebrill_struct_array_to_variant:
 * @array: the first of the structures, or NULL for an empty array
 * @length: the number of structures written
 * @element_size: the size in bytes of one structure
 * @type: the type string of the result, an array type such as "a(ss)"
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
 * @string: the string to send
 *
 * Returns: (transfer floating): the string
 */
GVariant *nebrill_variant_new_string (const gchar *string);
/**
 * nebrill_variant_new_object_path:
 * @path: the object path to send
 *
 * Returns: (transfer floating): the object path
 */
GVariant *nebrill_variant_new_object_path (const gchar *path);
/**
 * nebrill_variant_new_boxed:
 * @value: the value to box; a floating one is consumed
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
 * @proxy: the proxy whose name and object path are called
 * @interface_name: the D-Bus interface of the method
 * @method: the method's name
 * @body: (nullable): the body, or NULL
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: the data handed to @callback
 */
void nebrill_proxy_call (GDBusProxy *proxy, const gchar *interface_name, const gchar *method, GVariant *body,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * nebrill_proxy_call_finish:
 * @proxy: the proxy given to nebrill_proxy_call()
 * @result: the result handed to the callback
 * @reply_type: the type string the reply body must have, such as "(s)"
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result
 */
GVariant *nebrill_proxy_call_finish (
    GDBusProxy *proxy, GAsyncResult *result, const gchar *reply_type, GError **error);
/**
 * nebrill_proxy_call_sync:
 * @proxy: the proxy whose name and object path are called, with its default timeout
 * @interface_name: the D-Bus interface of the method
 * @method: the method's name
 * @body: (nullable): the body, or NULL
 * @reply_type: the type string the reply body must have, such as "(s)"
 * @error: where the error is put
 *
 * Returns: (transfer full) (nullable): the result
 */
GVariant *nebrill_proxy_call_sync (GDBusProxy *proxy, const gchar *interface_name, const gchar *method,
    GVariant *body, const gchar *reply_type, GError **error);
/**
 * nebrill_proxy_call_no_reply:
 * @proxy: the proxy whose name and object path are called
 * @interface_name: the D-Bus interface of the method
 * @method: the method's name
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
 * @object: the object to export, an instance of @interface_type
 * @connection: the connection to export it on
 * @path: the object path, a valid one
 * @interface_type: the binding's interface type whose signals are relayed
 * @info: the D-Bus interface information
 * @vtable: the method, get and set handlers, called with the registration as their data
 * @relays: the signals to relay, ended by an entry whose signal is NULL; kept, not copied, so it
 *   must outlive the registration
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
 * @registration: the registration of the exported object
 * @interface_name: the D-Bus interface of the signal
 * @signal: the D-Bus signal's name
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
 * @name: the interface type's name
 * @class_size: the size of the interface structure
 * @base_init: (scope notified): the interface's base initialiser
 * @dbus_name: the D-Bus interface name, kept (not copied)
 * @proxy_get_type: the get_type function of the interface's proxy type
 * @register_object: the interface's register-object function
 *
 * Interface type registration with the three binding type-data entries.
 */
GType nebrill_interface_register (const gchar *name, guint class_size, GBaseInitFunc base_init,
    const gchar *dbus_name, GType (*proxy_get_type) (void), gpointer register_object);
/**
 * nebrill_signal_emit: (skip)
 * @instance: the object to emit on
 * @itype: the interface type the signal is defined on
 * @signal: the signal's name
 * @...: the signal's arguments, then the location of its return value if it has one, as for
 *   g_signal_emit()
 *
 * Emits SIGNAL of the interface type ITYPE on INSTANCE, found by id on the
 * interface type, so that names GObject itself uses ("notify") work too.
 */
void nebrill_signal_emit (gpointer instance, GType itype, const gchar *signal, ...);

G_END_DECLS

#endif
