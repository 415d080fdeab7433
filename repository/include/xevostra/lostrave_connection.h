/* The open repository handle. */
#ifndef XEVOSTRA_LOSTRAVE_CONNECTION_H
#define XEVOSTRA_LOSTRAVE_CONNECTION_H

#include <xevostra/lostrave_defs.h>
#include <xevostra/lostrave_config.h>
#include <xevostra/lostrave_error.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_CONNECTION (lostrave_connection_get_type ())
#define LOSTRAVE_CONNECTION(o) \
  (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_CONNECTION, LostraveConnection))
#define LOSTRAVE_IS_CONNECTION(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_CONNECTION))

struct _LostraveConnection {
  GObject parent;

  gint32 error_code;
  gchar *error_text;
  GError *error_record;

  /* <private> */
  LostraveConnectionPrivate *priv;
};

/* The class handlers of the connection's signals "error" (an error was
   recorded), "auth-changed" (a user logged in or out), "lost-provider",
   "connected" and "disconnected", and their signal ids.  The signals run
   in the thread that caused them, which is the thread using the
   connection. */
struct _LostraveConnectionClass {
  GObjectClass parent;

  void (*error) (LostraveConnection *self);
  void (*auth_changed) (LostraveConnection *self);
  void (*lost_provider) (LostraveConnection *self);
  void (*connected) (LostraveConnection *self);
  void (*disconnected) (LostraveConnection *self);
  guint signal_id_error;
  guint signal_id_auth_changed;
  guint signal_id_lost_provider;
  guint signal_id_connected;
  guint signal_id_disconnected;
};

/* The registered GType of LostraveConnection. */
GType lostrave_connection_get_type (void);
/**
 * lostrave_connection_new:
 *
 * Returns a new, unopened connection (unref it).
 *
 * Returns: (transfer full): the new connection
 */
LostraveConnection *lostrave_connection_new (void);
/**
 * lostrave_connection_open:
 * @self: a #LostraveConnection without a configuration
 * @name: the name of a configuration of the system's configuration folder, read as
 *   lostrave_config_read_file() reads it
 * @error: return location for a #GError, or NULL
 *
 * Reads the named configuration (or the file at @filepath) and opens it.
 * FALSE with @error set when it cannot be read or opened; failures also
 * fill the error fields and emit "error".  A connection that already has
 * a configuration is refused (open_from_file then leaves @error unset).
 */
gboolean lostrave_connection_open (LostraveConnection *self, const gchar *name, GError **error);
/**
 * lostrave_connection_open_from_file:
 * @self: a #LostraveConnection without a configuration
 * @filepath: the path of the configuration file
 * @error: return location for a #GError, or NULL
 *
 * Reads the configuration file at @filepath and opens it, as lostrave_connection_open() does with a
 * named one.
 */
gboolean lostrave_connection_open_from_file (LostraveConnection *self, const gchar *filepath, GError **error);
/**
 * lostrave_connection_open_config:
 * @self: a #LostraveConnection
 * @config: the configuration to open; the connection keeps a copy
 *
 * Opens a copy of @config (TRUE at once when already open on the same
 * database).  FALSE on failure, reported through the error fields and
 * the "error" signal.
 */
gboolean lostrave_connection_open_config (LostraveConnection *self, LostraveConfig *config);
/**
 * lostrave_connection_struct_open_config:
 * @self: a #LostraveConnection
 * @config: the configuration to open; the connection keeps a reference to it
 *
 * Opens @config itself, taking a reference; failures as above.
 */
gboolean lostrave_connection_struct_open_config (LostraveConnection *self, LostraveConfig *config);
/**
 * lostrave_connection_open_all:
 * @user: TRUE for the configurations of the user's folder, FALSE for the system's
 *
 * Opens every configuration of the user (or system) directory.  Returns a
 * new hash table of name to connection (g_hash_table_unref() it); failures
 * are logged and left out.  NULL when there are no configurations.
 *
 * Returns: (transfer container) (nullable) (element-type utf8 LostraveConnection): the connections by name
 */
GHashTable *lostrave_connection_open_all (gboolean user);
/**
 * lostrave_connection_reopen:
 * @self: a #LostraveConnection
 *
 * Checks the link and reconnects a MySQL server that went away (retrying for up to 50 seconds);
 * FALSE when it cannot.
 *
 * Returns: TRUE when the link is open
 */
gboolean lostrave_connection_reopen (LostraveConnection *self);
/**
 * lostrave_connection_close:
 * @self: a #LostraveConnection
 *
 * Closes the link and emits "disconnected".
 */
void lostrave_connection_close (LostraveConnection *self);
/**
 * lostrave_connection_is_connected:
 * @self: a #LostraveConnection
 *
 * Whether the link is open.
 *
 * Returns: TRUE when the link is open
 */
gboolean lostrave_connection_is_connected (LostraveConnection *self);
/**
 * lostrave_connection_copy:
 * @self: the connection to copy
 *
 * Returns a new connection (unref it) sharing @self's link, configuration
 * and settings; errors are then reported on the copy.
 *
 * Returns: (transfer full): the new connection
 */
LostraveConnection *lostrave_connection_copy (LostraveConnection *self);
/**
 * lostrave_connection_list_auth_types:
 * @self: a #LostraveConnection
 * @n_types: (out): where the count is put
 *
 * Names of the authentication types in a new NULL-terminated array (free it
 * with g_free(), not the names, which the connection owns); *@n_types gets
 * the count.  NULL when there are none.
 *
 * Returns: (transfer container) (nullable) (array length=n_types): the names
 */
gchar **lostrave_connection_list_auth_types (LostraveConnection *self, guint *n_types);

/**
 * lostrave_connection_enable_quota:
 * @self: a #LostraveConnection
 * @toggle: TRUE to switch quotas on, FALSE to switch them off
 *
 * Switches the quota, replication, D-Bus and workspace features on or off; the is_enabled_*
 * functions read them.
 */
void lostrave_connection_enable_quota (LostraveConnection *self, gboolean toggle);
/**
 * lostrave_connection_enable_replication:
 * @self: a #LostraveConnection
 * @toggle: TRUE to switch replication records on, FALSE to switch them off
 *
 * Switches the replication records on or off.
 */
void lostrave_connection_enable_replication (LostraveConnection *self, gboolean toggle);
/**
 * lostrave_connection_enable_dbus:
 * @self: a #LostraveConnection
 * @toggle: TRUE to switch D-Bus notices on, FALSE to switch them off
 *
 * Switches the D-Bus notices on or off.
 */
void lostrave_connection_enable_dbus (LostraveConnection *self, gboolean toggle);
/**
 * lostrave_connection_enable_workspace:
 * @self: a #LostraveConnection
 * @toggle: TRUE to switch workspaces on, FALSE to switch them off
 *
 * Switches the workspaces on or off.
 */
void lostrave_connection_enable_workspace (LostraveConnection *self, gboolean toggle);
/**
 * lostrave_connection_is_enabled_quota:
 * @self: a #LostraveConnection
 *
 * Returns: whether quotas are on
 */
gboolean lostrave_connection_is_enabled_quota (LostraveConnection *self);
/**
 * lostrave_connection_is_enabled_replication:
 * @self: a #LostraveConnection
 *
 * Returns: whether replication records are on
 */
gboolean lostrave_connection_is_enabled_replication (LostraveConnection *self);
/**
 * lostrave_connection_is_enabled_dbus:
 * @self: a #LostraveConnection
 *
 * Returns: whether D-Bus notices are on
 */
gboolean lostrave_connection_is_enabled_dbus (LostraveConnection *self);
/**
 * lostrave_connection_is_enabled_workspace:
 * @self: a #LostraveConnection
 *
 * Returns: whether workspaces are on
 */
gboolean lostrave_connection_is_enabled_workspace (LostraveConnection *self);

/**
 * lostrave_core_connection_get_gda_connection:
 * @self: a #LostraveConnection
 *
 * The database underneath, for the repository's SQL tool: the open libgda
 * connection (NULL when none; owned by @self), the SQL parser of its
 * provider (made on first use, owned by @self), and a statement that
 * returns no rows, run as it is: the number of rows it changed, -1 when it
 * failed (logged unless @silent), 0 when it did not parse.
 *
 * Returns: (transfer none) (nullable): the libgda connection, or NULL
 */
struct _GdaConnection *lostrave_core_connection_get_gda_connection (LostraveConnection *self);
/**
 * lostrave_core_query_parser:
 * @lorq: a #LostraveConnection
 *
 * The SQL parser of the provider of @lorq's libgda connection, made on
 * first use and owned by @lorq (see
 * lostrave_core_connection_get_gda_connection()).
 *
 * Returns: (transfer none) (nullable): the parser
 */
struct _GdaSqlParser *lostrave_core_query_parser (LostraveConnection *lorq);
/**
 * lostrave_core_query_execute:
 * @lorq: a #LostraveConnection with an open link
 * @query: the SQL statement, one that returns no rows
 * @silent: TRUE to leave a failure unlogged
 *
 * Runs @query as it is: the number of rows it changed, -1 when it failed (logged unless @silent), 0
 * when it did not parse.
 */
gint lostrave_core_query_execute (LostraveConnection *lorq, const gchar *query, gboolean silent);

G_END_DECLS

#endif
