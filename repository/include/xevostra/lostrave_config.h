/* Configuration of one repository connection: the database to use, the
   repository's administrator, authentication and the data folders, read
   from and written to key files (groups LostraveDatabase and LostraveDir).  A
   configuration object takes no locks: fill it in one thread, then share
   it only for reading.  Nothing here runs on a main context.  */
#ifndef XEVOSTRA_LOSTRAVE_CONFIG_H
#define XEVOSTRA_LOSTRAVE_CONFIG_H

#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_CONFIG (lostrave_config_get_type ())
#define LOSTRAVE_CONFIG(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_CONFIG, LostraveConfig))
#define LOSTRAVE_IS_CONFIG(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_CONFIG))

/* The fields are the configuration's values; read and set them through
   the accessors below (or the object's properties of the same names).  */
struct _LostraveConfig {
  GObject parent;

  /* <private> */
  gchar *dbtype;
  gchar *host;
  guint dbport;
  gchar *database;
  gchar *dbuser;
  gchar *dbpass;
  gchar *dbdir;
  gchar *logfilename;
  gchar *loglevel;
  gboolean tablecreate;
  gboolean tableupdate;
  gboolean testunit;
  gchar *lostraveusername;
  gchar *lostravepassword;
  gchar *authtype;
  gchar *pamfile;
  gchar *blobdir;
  gchar *sharedir;
  gchar *vardir;
  gchar *cachedir;
  gboolean gdathreads;
  gchar *system_config_dir;
  gchar *schema_dir;
  gchar *view_dir;

  LostraveConfigPrivate *priv;
};

/* The class adds nothing to GObject's.  */
struct _LostraveConfigClass {
  GObjectClass parent;
};

/* The configuration's type.  */
GType lostrave_config_get_type (void);

/**
 * lostrave_config_new:
 *
 * A configuration with the built-in defaults.  The caller owns the new
 * object (g_object_unref).
 *
 * Returns: (transfer full): the configuration
 */
LostraveConfig *lostrave_config_new (void);

/**
 * lostrave_config_read_file:
 * @self: a #LostraveConfig
 * @name: the name of the configuration file, not empty
 * @user: TRUE for the user's configuration folder, FALSE for the system's
 * @error: return location for a #GError, or NULL
 *
 * Reads the key file NAME from the user's configuration folder (USER true)
 * or from the system one, over the values SELF holds.  FALSE with *ERROR
 * set when NAME is empty or the file cannot be read or parsed; SELF is
 * unchanged then.
 */
gboolean lostrave_config_read_file (LostraveConfig *self, const gchar *name, gboolean user, GError **error);
/**
 * lostrave_config_read_file_at_path:
 * @self: a #LostraveConfig
 * @filepath: the path of the key file
 * @error: return location for a #GError, or NULL
 *
 * The same for the key file at FILEPATH.
 */
gboolean lostrave_config_read_file_at_path (LostraveConfig *self, const gchar *filepath, GError **error);
/**
 * lostrave_config_read_data:
 * @self: a #LostraveConfig
 * @data: the key-file text
 * @error: return location for a #GError, or NULL
 *
 * The same for key-file text DATA held in memory.
 */
gboolean lostrave_config_read_data (LostraveConfig *self, const gchar *data, GError **error);
/**
 * lostrave_config_save_file:
 * @self: a #LostraveConfig
 * @name: the name of the configuration file, not empty
 * @user: TRUE for the user's configuration folder, FALSE for the system's
 * @error: return location for a #GError, or NULL
 *
 * Writes SELF as the key file NAME in the user's configuration folder
 * (made on demand; USER true) or in the system folder, which must exist.
 * FALSE when NAME is empty, the folder is missing or cannot be made, or
 * the write fails (*ERROR set for write failures).
 */
gboolean lostrave_config_save_file (LostraveConfig *self, const gchar *name, gboolean user, GError **error);
/**
 * lostrave_config_save_file_at_path:
 * @self: a #LostraveConfig
 * @filepath: the path of the key file
 * @error: return location for a #GError, or NULL
 *
 * Writes SELF as a key file at FILEPATH; FALSE with *ERROR set on failure.
 */
gboolean lostrave_config_save_file_at_path (LostraveConfig *self, const gchar *filepath, GError **error);
/**
 * lostrave_config_list_files:
 * @user: TRUE for the user's configuration folder, FALSE for the system's
 *
 * The configuration file names in the user's or the system folder, without
 * hidden, backup and example files: a NULL-terminated array the caller frees
 * with g_strfreev, or NULL when the folder does not exist.
 *
 * Returns: (transfer full) (array zero-terminated=1) (nullable): the file names, or NULL
 */
gchar **lostrave_config_list_files (gboolean user);
/**
 * lostrave_config_create_blobdir:
 * @self: a #LostraveConfig
 *
 * Makes the blob folder and its 256 two-level hash subfolders; FALSE (with a warning) when no blob
 * folder is set or a folder cannot be made.
 *
 * Returns: TRUE when the folders exist
 */
gboolean lostrave_config_create_blobdir (LostraveConfig *self);
/**
 * lostrave_config_copy:
 * @self: the configuration to copy
 *
 * A new configuration with SELF's values; the caller owns it.
 *
 * Returns: (transfer full): the copy
 */
LostraveConfig *lostrave_config_copy (LostraveConfig *self);

/**
 * lostrave_config_get_database_name:
 * @self: a #LostraveConfig
 *
 * Accessors.  The getters return strings SELF owns, valid until the next
 * set of the same value or the end of SELF; the setters copy what they are
 * given and refuse NULL (a critical warning, nothing changed), except
 * set_authtype, which takes NULL for "no authentication type".  Defaults:
 * database type "MySQL", name "lostrave", host "localhost", port 0 (the
 * driver's default), log level "warn", repository user "admin", empty
 * passwords; the boolean flags are FALSE.  set_database_type takes the
 * names of the supported database types; another name logs a warning and
 * sets "MySQL".  A saved file that holds a password is made readable by
 * its owner only.
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_database_name (LostraveConfig *self);
/**
 * lostrave_config_set_database_name:
 * @self: a #LostraveConfig
 * @value: the database's name
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_database_name (LostraveConfig *self, const gchar *value);
/**
 * lostrave_config_get_database_type:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_database_type (LostraveConfig *self);
/**
 * lostrave_config_set_database_type:
 * @self: a #LostraveConfig
 * @type: the name of a supported database type, such as "MySQL" or "SQLite"
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_database_type (LostraveConfig *self, const gchar *type);
/**
 * lostrave_config_get_database_username:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_database_username (LostraveConfig *self);
/**
 * lostrave_config_set_database_username:
 * @self: a #LostraveConfig
 * @value: the database user's name
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_database_username (LostraveConfig *self, const gchar *value);
/**
 * lostrave_config_get_database_password:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_database_password (LostraveConfig *self);
/**
 * lostrave_config_set_database_password:
 * @self: a #LostraveConfig
 * @value: the database user's password
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_database_password (LostraveConfig *self, const gchar *value);
/**
 * lostrave_config_get_database_host:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_database_host (LostraveConfig *self);
/**
 * lostrave_config_set_database_host:
 * @self: a #LostraveConfig
 * @value: the database server's host name
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_database_host (LostraveConfig *self, const gchar *value);
/**
 * lostrave_config_get_database_port:
 * @self: a #LostraveConfig
 *
 * The database server's port.
 *
 * Returns: the port; 0 for the driver's default
 */
guint lostrave_config_get_database_port (LostraveConfig *self);
/**
 * lostrave_config_set_database_port:
 * @self: a #LostraveConfig
 * @port: the database server's port; 0 for the driver's default
 *
 * Sets the database server's port.
 */
void lostrave_config_set_database_port (LostraveConfig *self, guint port);
/**
 * lostrave_config_get_blobdir:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const gchar *lostrave_config_get_blobdir (LostraveConfig *self);
/**
 * lostrave_config_set_blobdir:
 * @self: a #LostraveConfig
 * @value: the folder of the blob files
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_blobdir (LostraveConfig *self, const gchar *value);
/**
 * lostrave_config_get_logfile:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_logfile (LostraveConfig *self);
/**
 * lostrave_config_set_logfile:
 * @self: a #LostraveConfig
 * @value: the path of the log file
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_logfile (LostraveConfig *self, const gchar *value);
/**
 * lostrave_config_get_loglevel:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_loglevel (LostraveConfig *self);
/**
 * lostrave_config_set_loglevel:
 * @self: a #LostraveConfig
 * @value: the name of the log level, as for lostrave_error_parse_loglevel()
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_loglevel (LostraveConfig *self, const gchar *value);
/**
 * lostrave_config_get_table_create:
 * @self: a #LostraveConfig
 *
 * Returns: the configuration's TableCreate switch: whether the tools that read it create the
 *   classes' tables
 */
gboolean lostrave_config_get_table_create (LostraveConfig *self);
/**
 * lostrave_config_set_table_create:
 * @self: a #LostraveConfig
 * @toggle: the configuration's TableCreate switch: whether the tools that read it create the
 *   classes' tables
 *
 * Sets the configuration's TableCreate switch: whether the tools that read it create the classes'
 * tables.
 */
void lostrave_config_set_table_create (LostraveConfig *self, gboolean toggle);
/**
 * lostrave_config_get_table_update:
 * @self: a #LostraveConfig
 *
 * Returns: the configuration's TableUpdate switch: whether the tools that read it update the
 *   classes' tables
 */
gboolean lostrave_config_get_table_update (LostraveConfig *self);
/**
 * lostrave_config_set_table_update:
 * @self: a #LostraveConfig
 * @toggle: the configuration's TableUpdate switch: whether the tools that read it update the
 *   classes' tables
 *
 * Sets the configuration's TableUpdate switch: whether the tools that read it update the classes'
 * tables.
 */
void lostrave_config_set_table_update (LostraveConfig *self, gboolean toggle);
/**
 * lostrave_config_get_testunit:
 * @self: a #LostraveConfig
 *
 * Returns: the configuration's TestUnit switch, for testing the database and objects
 */
gboolean lostrave_config_get_testunit (LostraveConfig *self);
/**
 * lostrave_config_set_testunit:
 * @self: a #LostraveConfig
 * @toggle: the configuration's TestUnit switch, for testing the database and objects
 *
 * Sets the configuration's TestUnit switch, for testing the database and objects.
 */
void lostrave_config_set_testunit (LostraveConfig *self, gboolean toggle);
/**
 * lostrave_config_get_lostrave_username:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_lostrave_username (LostraveConfig *self);
/**
 * lostrave_config_set_lostrave_username:
 * @self: a #LostraveConfig
 * @value: the name of the repository user the connection logs in as
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_lostrave_username (LostraveConfig *self, const gchar *value);
/**
 * lostrave_config_get_lostrave_password:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_lostrave_password (LostraveConfig *self);
/**
 * lostrave_config_set_lostrave_password:
 * @self: a #LostraveConfig
 * @value: that user's password
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_lostrave_password (LostraveConfig *self, const gchar *value);
/**
 * lostrave_config_get_authtype:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const gchar *lostrave_config_get_authtype (LostraveConfig *self);
/**
 * lostrave_config_set_authtype:
 * @self: a #LostraveConfig
 * @authtype: (nullable): the authentication type, or NULL for none
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_authtype (LostraveConfig *self, const gchar *authtype);
/**
 * lostrave_config_get_pamfile:
 * @self: a #LostraveConfig
 *
 * See lostrave_config_get_database_name().
 *
 * Returns: (transfer none): the value
 */
const gchar *lostrave_config_get_pamfile (LostraveConfig *self);
/**
 * lostrave_config_set_pamfile:
 * @self: a #LostraveConfig
 * @value: the name of the PAM service file
 *
 * See lostrave_config_get_database_name().
 */
void lostrave_config_set_pamfile (LostraveConfig *self, const gchar *value);

G_END_DECLS

#endif
