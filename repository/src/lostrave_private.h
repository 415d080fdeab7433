/* Members and helpers shared between the library's source files. */
#ifndef XEVOSTRA_LOSTRAVE_PRIVATE_H
#define XEVOSTRA_LOSTRAVE_PRIVATE_H

#include <gio/gio.h>
#include <libgda/libgda.h>
#include <xevostra/lostrave.h>

G_BEGIN_DECLS

enum {
  LOSTRAVE_DB_TYPE_MYSQL = 1,
  LOSTRAVE_DB_TYPE_POSTGRESQL = 2,
  LOSTRAVE_DB_TYPE_FREETDS = 3,
  LOSTRAVE_DB_TYPE_SQLITE = 4,
  LOSTRAVE_DB_TYPE_ODBC = 5,
  LOSTRAVE_DB_TYPE_ORACLE = 6
};

struct _LostraveConfigPrivate {
  GKeyFile *key_file;
  guint db_type_id;
  GFile *log_file;
  GFileOutputStream *log_stream;
  gchar *config_name;
};

typedef struct {
  gchar *name;
  gint id;
} LostraveAuthType;

struct _LostraveConnectionPrivate {
  LostraveConnection *parent;
  LostraveConfig *config;
  LostraveConfig *config_copy;
  gboolean connected;
  guint log_handler_id;
  guint log_mask;
  GObject *schema;
  GdaSqlParser *parser;
  GdaConnection *connection;
  GObject *user;
  gboolean is_copy;
  GTimer *timer;
  gboolean error_handler_connected;
  gulong error_handler_id;
  GSList *auth_types;
  GSList *users;
  gboolean replication;
  gboolean quota;
  gboolean debug;
  gboolean dbus;
  gboolean workspace_enabled;
  gboolean has_workspace;
  GObject *workspace;
  GdaDataModel *workspace_model; /* the cache of the workspace table */
  GObject *workspace_manager;    /* made on first request */
  GObject *content_manager;      /* made on first request, not held */
  /* Pointers to this connection held by stored objects, cleared when the
     connection goes away. A set keeps adding and dropping one O(1) however
     many objects are alive. */
  GHashTable *holders;
  /* The stored objects among them, linked through their private parts
     instead: one is made and released for every row of a result. */
  LostraveDBObjectPrivate *held_objects;
};

/**
 * lostrave_core_connection_hold:
 * @lorq: the connection pointed at
 * @slot: the place that points at @lorq, set to NULL when @lorq is disposed
 *
 * Registers *SLOT (which points at LORQ) to be set to NULL when LORQ is disposed; forget drops the
 * registration.
 */
void lostrave_core_connection_hold (LostraveConnection *lorq, LostraveConnection **slot);
/**
 * lostrave_core_connection_forget:
 * @lorq: the connection pointed at
 * @slot: a place registered with lostrave_core_connection_hold()
 *
 * Drops the registration of @slot.
 */
void lostrave_core_connection_forget (LostraveConnection *lorq, LostraveConnection **slot);
/**
 * lostrave_core_dbobject_hold_connection:
 * @p: the private part of the stored object
 * @lorq: (nullable): the connection, or NULL for none
 *
 * Points the stored object's connection (its private part P) at LORQ (NULL for none), to be cleared
 * when LORQ is disposed.
 */
void lostrave_core_dbobject_hold_connection (LostraveDBObjectPrivate *p, LostraveConnection *lorq);

/**
 * lostrave_core_get_prefix:
 *
 * The directory the library was installed under.
 *
 * Returns: (transfer none) (nullable): the installation's prefix, kept by the library; NULL when it
 *   cannot be found
 */
const gchar *lostrave_core_get_prefix (void);

/**
 * lostrave_core_config_build_path:
 * @dirs: (nullable) (array zero-terminated=1): the folders below the user's configuration folder,
 *   or NULL
 * @filename: (nullable): the file's name, or NULL for the folder itself
 * @user: TRUE for the user's configuration folder; FALSE gives NULL
 *
 * The path of @filename in the folders @dirs below the user's configuration folder, making the
 * folders that are missing.
 *
 * Returns: (transfer full) (nullable): the path, or NULL when a folder cannot be made
 */
gchar *lostrave_core_config_build_path (const gchar **dirs, const gchar *filename, gboolean user);
/**
 * lostrave_core_config_build_schemadir_path:
 * @dir: (nullable): the share folder, or NULL for the system default
 *
 * The schema folder below @dir.
 *
 * Returns: (transfer full) (nullable): the path, or NULL when it is no folder or @dir is empty
 */
gchar *lostrave_core_config_build_schemadir_path (const gchar *dir);
/**
 * lostrave_core_config_build_viewdir_path:
 * @dir: (nullable): the share folder, or NULL for the system default
 *
 * The views folder below @dir.
 *
 * Returns: (transfer full) (nullable): the path, or NULL when it is no folder or @dir is empty
 */
gchar *lostrave_core_config_build_viewdir_path (const gchar *dir);
/**
 * lostrave_core_config_system_config_dir:
 *
 * The system configuration folder: the LOSTRAVE_ENV_GLOBAL_CONFDIR variable when set, else the
 * installation's.
 *
 * Returns: (transfer full): the path
 */
gchar *lostrave_core_config_system_config_dir (void);

/**
 * lostrave_core_connection_report:
 * @lorq: the connection the error is recorded on
 * @code: the error code, a #LostraveErrorCode
 * @text: (nullable): the text after the code's message, or NULL
 * @clear_record: whether the connection's error record is cleared
 *
 * Reports CODE on the connection: the code, the recorded text and the "error" signal.
 */
void lostrave_core_connection_report (
    LostraveConnection *lorq, gint code, const gchar *text, gboolean clear_record);
/**
 * lostrave_core_connection_emit_error:
 * @lorq: a #LostraveConnection
 *
 * Emits "error" on @lorq.
 */
void lostrave_core_connection_emit_error (LostraveConnection *lorq);
/**
 * lostrave_core_connection_emit_lost_provider:
 * @lorq: a #LostraveConnection
 *
 * Emits "lost-provider" on @lorq.
 */
void lostrave_core_connection_emit_lost_provider (LostraveConnection *lorq);

/**
 * lostrave_core_auth_type_new:
 * @name: the type's name, copied
 * @id: the type's id
 *
 * A new authentication type record.
 *
 * Returns: (transfer full): the new authentication type; free it with
 *   lostrave_core_auth_type_free()
 */
LostraveAuthType *lostrave_core_auth_type_new (const gchar *name, gint id);
/**
 * lostrave_core_auth_type_free:
 * @type: the authentication type to free
 */
void lostrave_core_auth_type_free (LostraveAuthType *type);
/**
 * lostrave_core_connection_initialize_auth_types:
 * @lorq: a #LostraveConnection with a configuration
 * @error: return location for a #GError, or NULL
 *
 * Reads the authentication types from the file of the configuration's share folder.
 *
 * Returns: TRUE when they were read
 */
gboolean lostrave_core_connection_initialize_auth_types (LostraveConnection *lorq, GError **error);
/**
 * lostrave_core_connection_auth_type_by_name:
 * @lorq: a #LostraveConnection
 * @name: the type's name
 *
 * Returns: TRUE when the connection has an authentication type of that name
 */
gboolean lostrave_core_connection_auth_type_by_name (LostraveConnection *lorq, const gchar *name);
/**
 * lostrave_core_connection_auth_type_by_id:
 * @lorq: a #LostraveConnection
 * @id: the type's id
 *
 * Returns: TRUE when the connection has an authentication type of that id
 */
gboolean lostrave_core_connection_auth_type_by_id (LostraveConnection *lorq, gint id);
/**
 * lostrave_core_auth_type_id_from_name:
 * @lorq: a #LostraveConnection
 * @name: the type's name
 *
 * Returns: the type's id; 0 when there is none
 */
gint lostrave_core_auth_type_id_from_name (LostraveConnection *lorq, const gchar *name);
/**
 * lostrave_core_connection_connect_error_callback:
 * @lorq: a #LostraveConnection
 *
 * Connects lostrave_core_connection_provider_error() to the "error" signal of the open database
 * connection, once.
 */
void lostrave_core_connection_connect_error_callback (LostraveConnection *lorq);
/**
 * lostrave_core_connection_disconnect_error_callback:
 * @lorq: a #LostraveConnection
 *
 * Disconnects what lostrave_core_connection_connect_error_callback() connected.
 */
void lostrave_core_connection_disconnect_error_callback (LostraveConnection *lorq);
/**
 * lostrave_core_connection_provider_error:
 * @cnc: the database connection
 * @event: the provider's error event
 * @user_data: the #LostraveConnection
 *
 * Logs a provider's error; a MySQL server that went away makes the connection emit
 * "lost-provider".
 */
void lostrave_core_connection_provider_error (
    GdaConnection *cnc, GdaConnectionEvent *event, gpointer user_data);

/**
 * lostrave_core_timestamp_copy:
 * @lt: the timestamp to copy
 *
 * A copy of @lt.
 *
 * Returns: (transfer full): a new copy; free it with lostrave_core_timestamp_free()
 */
LostraveTimestamp *lostrave_core_timestamp_copy (const LostraveTimestamp *lt);
/**
 * lostrave_core_timestamp_free:
 * @lt: the timestamp to free
 */
void lostrave_core_timestamp_free (LostraveTimestamp *lt);
/**
 * lostrave_core_timestamp_set_current_time:
 * @lt: the timestamp set to now
 */
void lostrave_core_timestamp_set_current_time (LostraveTimestamp *lt);
/**
 * lostrave_core_timestamp_get_utc_string:
 * @lt: (nullable): the timestamp, or NULL
 *
 * The text form of @lt moved to UTC (offset 0), the form that columns keep.
 *
 * Returns: (transfer full) (nullable): the text
 */
gchar *lostrave_core_timestamp_get_utc_string (const LostraveTimestamp *lt);
/**
 * lostrave_core_get_current_timestamp_value:
 * @value: an unset (zero-filled) #GValue, initialised to a timestamp of now
 */
void lostrave_core_get_current_timestamp_value (GValue *value);

/* The column of the lokanter table holding the time of a row's last action. */
#define LOSTRAVE_LOKANTER_DATE_COLUMN "object_action_date"
/**
 * lostrave_core_lokanter_now:
 *
 * The time of a row's last action in the lokanter table for a write now:
 * UTC "YYYY-MM-DD hh:mm:ss.ffffff" text, which sorts in time order.
 *
 * Returns: (transfer full): the text; g_free() it
 */
gchar *lostrave_core_lokanter_now (void);

/**
 * lostrave_core_location_is_safe:
 * @location: the attachment's location
 *
 * Whether LOCATION, an attachment's place below the blob directory, is a relative path that never
 * climbs out of it.  Locations can come from imported documents.
 *
 * Returns: TRUE when it is safe
 */
gboolean lostrave_core_location_is_safe (const gchar *location);

/**
 * lostrave_core_user_hash_password:
 * @password: the password in plain text
 *
 * PASSWORD as the user table keeps it: a salted digest (g_free() it).
 *
 * Returns: (transfer full): the digest
 */
gchar *lostrave_core_user_hash_password (const gchar *password);

/**
 * lostrave_core_string_to_boolean:
 * @text: (nullable): the text, or NULL
 *
 * Text to boolean, locale independent.
 *
 * Returns: TRUE for "TRUE", "true" or a positive whole number; FALSE otherwise
 */
gboolean lostrave_core_string_to_boolean (const gchar *text);

G_END_DECLS

#endif
