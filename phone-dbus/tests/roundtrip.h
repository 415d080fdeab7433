/* Fixture of the generated round-trip tests: a client and a server
 * connection to the private bus the test runs under, a server thread with
 * its own main context, and the representative values every interface
 * sends and checks. */
#ifndef ROUNDTRIP_H
#define ROUNDTRIP_H

#include <gio/gio.h>

G_BEGIN_DECLS

/* Connects the client and the server to the session bus of rt_session_bus. */
void rt_setup (void);
/**
 * rt_session_bus:
 *
 * The address of the private session bus, which DBUS_SESSION_BUS_ADDRESS then names: the one of the
 * peer script that started the program (see testing/private_bus.py), or one the program starts for
 * itself and stops when it exits.
 *
 * Returns: (transfer none): the bus address
 */
const gchar *rt_session_bus (void);
/**
 * rt_client:
 *
 * The client's connection to the private session bus, owned by the fixture.
 *
 * Returns: (transfer none): the connection
 */
GDBusConnection *rt_client (void);
/**
 * rt_server:
 *
 * The server's connection to the private session bus, owned by the fixture.
 *
 * Returns: (transfer none): the connection
 */
GDBusConnection *rt_server (void);

/* Registers OBJECT at PATH from the server thread; returns the id. */
typedef guint (*RtRegisterFunc) (
    gpointer object, GDBusConnection *connection, const gchar *path, GError **error);
/**
 * rt_serve:
 * @register_object: the binding's register function of the object's interface
 * @object: the object to export
 * @path: the object path
 *
 * Registers @object at @path from the server thread; with a peer nothing is registered.
 *
 * Returns: the registration id; 0 with a peer
 */
guint rt_serve (RtRegisterFunc register_object, gpointer object, const gchar *path);
/**
 * rt_unserve:
 * @id: a registration id of rt_serve(); 0 does nothing
 *
 * Unregisters the object of @id from the server thread.
 */
void rt_unserve (guint id);
/**
 * rt_proxy:
 * @type: the proxy type of the interface
 * @interface_name: the D-Bus interface name
 * @path: the object path
 *
 * A proxy of TYPE for the object at PATH of the server connection.
 *
 * Returns: (transfer full): the new proxy, of the server connection or of the peer
 */
gpointer rt_proxy (GType type, const gchar *interface_name, const gchar *path);

/**
 * rt_ready:
 * @source: unused
 * @result: the result, kept until rt_wait() returns it
 * @user_data: unused
 *
 * Asynchronous calls: the callback stores the result; rt_wait returns it.
 */
void rt_ready (GObject *source, GAsyncResult *result, gpointer user_data);
/**
 * rt_wait:
 *
 * Runs the main context until rt_ready() has stored a result (bounded).
 *
 * Returns: (transfer full): the result rt_ready() stored
 */
GAsyncResult *rt_wait (void);
/**
 * rt_wait_count:
 * @counter: the counter, read atomically
 * @wanted: the value it must reach
 *
 * Runs the main context until *COUNTER reaches WANTED (bounded).
 */
void rt_wait_count (volatile gint *counter, gint wanted);

/**
 * rt_peer:
 *
 * With RT_PEER set in the environment the proxies talk to that bus name, an independent service
 * that answers with the same representative values and is steered through its "org.nebrill.Test"
 * control interface at "/".
 *
 * Returns: (transfer none) (nullable): the peer's bus name, or NULL without one
 */
const gchar *rt_peer (void);
/**
 * rt_peer_emit:
 * @interface_name: the D-Bus interface of the signal
 * @member: the signal's name
 * @path: the object path the signal comes from
 *
 * Asks the peer to send signal MEMBER of INTERFACE_NAME from PATH; FALSE (and nothing sent) without
 * a peer.
 */
gboolean rt_peer_emit (const gchar *interface_name, const gchar *member, const gchar *path);
/* Serves OBJECT at PATH until the process ends (the --serve mode). */
void rt_serve_forever (void);

/**
 * rt_fail_with:
 * @domain: the error domain
 * @code: the error code; negative for no failure
 *
 * When set, every test implementation fails with this domain and code.
 */
void rt_fail_with (GQuark domain, gint code);
/**
 * rt_failed:
 * @error: return location for a #GError, or NULL
 *
 * Whether the test implementations fail now (see rt_fail_with()); if so, @error is set.
 *
 * Returns: TRUE when they fail
 */
gboolean rt_failed (GError **error);
/**
 * rt_task_return:
 * @task: the task of a test implementation, released
 *
 * Returns the failure rt_fail_with() set, or TRUE, from @task.
 */
void rt_task_return (GTask *task);
extern volatile gint rt_no_reply_calls;
extern volatile gint rt_signals_seen;

/**
 * rt_string:
 * @name: the name the string is made of
 *
 * A representative string for @name, with characters beyond ASCII.
 *
 * Returns: (transfer full): the string
 */
gchar *rt_string (const gchar *name);
/**
 * rt_check_string:
 * @value: the string received
 * @name: the name it was made of
 *
 * Asserts that @value is rt_string() of @name.
 */
void rt_check_string (const gchar *value, const gchar *name);
/**
 * rt_path:
 * @name: the name the path ends in
 *
 * A representative object path for @name.
 *
 * Returns: (transfer full): the path
 */
gchar *rt_path (const gchar *name);
/**
 * rt_check_path:
 * @value: the path received
 * @name: the name it was made of
 *
 * Asserts that @value is rt_path() of @name.
 */
void rt_check_path (const gchar *value, const gchar *name);
#define RT_INT (-123456)
#define RT_UINT (4000000000u)
#define RT_BYTE ((guchar) 0xA5)
/**
 * rt_variant:
 *
 * A representative variant.
 *
 * Returns: (transfer full): the variant
 */
GVariant *rt_variant (void);
/**
 * rt_check_variant:
 * @value: the variant received
 *
 * Asserts that @value equals rt_variant().
 */
void rt_check_variant (GVariant *value);
/**
 * rt_sv_table:
 *
 * A representative table of strings to variants.
 *
 * Returns: (transfer full) (element-type utf8 GVariant): the table
 */
GHashTable *rt_sv_table (void);
/**
 * rt_check_sv_table:
 * @table: (element-type utf8 GVariant): the table received
 *
 * Asserts that @table equals rt_sv_table().
 */
void rt_check_sv_table (GHashTable *table);
/**
 * rt_ss_table:
 *
 * A representative table of strings to strings.
 *
 * Returns: (transfer full) (element-type utf8 utf8): the table
 */
GHashTable *rt_ss_table (void);
/**
 * rt_check_ss_table:
 * @table: (element-type utf8 utf8): the table received
 *
 * Asserts that @table equals rt_ss_table().
 */
void rt_check_ss_table (GHashTable *table);
/**
 * rt_si_table:
 *
 * A representative table of strings to integers.
 *
 * Returns: (transfer full) (element-type utf8 gint): the table
 */
GHashTable *rt_si_table (void);
/**
 * rt_check_si_table:
 * @table: (element-type utf8 gint): the table received
 *
 * Asserts that @table equals rt_si_table().
 */
void rt_check_si_table (GHashTable *table);
/**
 * rt_strv:
 * @length: (out): where the number of strings is put
 *
 * A representative array of strings.
 *
 * Returns: (transfer full) (array length=length): the strings
 */
gchar **rt_strv (gint *length);
/**
 * rt_check_strv:
 * @array: (array length=length): the strings received
 * @length: their number
 *
 * Asserts that @array equals rt_strv().
 */
void rt_check_strv (gchar **array, gint length);
/**
 * rt_sv_table_array:
 * @length: (out): where the number of tables is put
 *
 * A representative array of tables of strings to variants.
 *
 * Returns: (transfer full) (array length=length): the tables
 */
GHashTable **rt_sv_table_array (gint *length);
/**
 * rt_check_sv_table_array:
 * @array: (array length=length): the tables received
 * @length: their number
 *
 * Asserts that @array equals rt_sv_table_array().
 */
void rt_check_sv_table_array (GHashTable **array, gint length);
/* Structure arrays hold RT_STRUCTS elements. */
#define RT_STRUCTS 5
/**
 * rt_field:
 * @name: the field's name
 * @index: the element's index, below RT_STRUCTS
 *
 * The representative text of field @name of structure @index.
 *
 * Returns: (transfer full): the text
 */
gchar *rt_field (const gchar *name, gint index);
/**
 * rt_check_field:
 * @value: the text received
 * @name: the field's name
 * @index: the element's index
 *
 * Asserts that @value is rt_field() of @name and @index.
 */
void rt_check_field (const gchar *value, const gchar *name, gint index);

G_END_DECLS

#endif
