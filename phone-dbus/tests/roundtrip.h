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
/* The address of the private session bus, which DBUS_SESSION_BUS_ADDRESS
 * then names: the one of the peer script that started the program (see
 * testing/private_bus.py), or one the program starts for itself and stops
 * when it exits. */
const gchar *rt_session_bus (void);
GDBusConnection *rt_client (void);
GDBusConnection *rt_server (void);

/* Registers OBJECT at PATH from the server thread; returns the id. */
typedef guint (*RtRegisterFunc) (
    gpointer object, GDBusConnection *connection, const gchar *path, GError **error);
guint rt_serve (RtRegisterFunc register_object, gpointer object, const gchar *path);
void rt_unserve (guint id);
/* A proxy of TYPE for the object at PATH of the server connection. */
gpointer rt_proxy (GType type, const gchar *interface_name, const gchar *path);

/* Asynchronous calls: the callback stores the result; rt_wait returns it. */
void rt_ready (GObject *source, GAsyncResult *result, gpointer user_data);
GAsyncResult *rt_wait (void);
/* Runs the main context until *COUNTER reaches WANTED (bounded). */
void rt_wait_count (volatile gint *counter, gint wanted);

/* With RT_PEER set in the environment the proxies talk to that bus name, an
 * independent service that answers with the same representative values and
 * is steered through its "org.nebrill.Test" control interface at "/". */
const gchar *rt_peer (void);
/* Asks the peer to send signal MEMBER of INTERFACE_NAME from PATH; FALSE
 * (and nothing sent) without a peer. */
gboolean rt_peer_emit (const gchar *interface_name, const gchar *member, const gchar *path);
/* Serves OBJECT at PATH until the process ends (the --serve mode). */
void rt_serve_forever (void);

/* When set, every test implementation fails with this domain and code. */
void rt_fail_with (GQuark domain, gint code);
gboolean rt_failed (GError **error);
void rt_task_return (GTask *task);
extern volatile gint rt_no_reply_calls;
extern volatile gint rt_signals_seen;

/* Representative values. */
gchar *rt_string (const gchar *name);
void rt_check_string (const gchar *value, const gchar *name);
gchar *rt_path (const gchar *name);
void rt_check_path (const gchar *value, const gchar *name);
#define RT_INT (-123456)
#define RT_UINT (4000000000u)
#define RT_BYTE ((guchar) 0xA5)
GVariant *rt_variant (void);
void rt_check_variant (GVariant *value);
GHashTable *rt_sv_table (void);
void rt_check_sv_table (GHashTable *table);
GHashTable *rt_ss_table (void);
void rt_check_ss_table (GHashTable *table);
GHashTable *rt_si_table (void);
void rt_check_si_table (GHashTable *table);
gchar **rt_strv (gint *length);
void rt_check_strv (gchar **array, gint length);
GHashTable **rt_sv_table_array (gint *length);
void rt_check_sv_table_array (GHashTable **array, gint length);
/* Structure arrays hold RT_STRUCTS elements. */
#define RT_STRUCTS 5
gchar *rt_field (const gchar *name, gint index);
void rt_check_field (const gchar *value, const gchar *name, gint index);

G_END_DECLS

#endif
