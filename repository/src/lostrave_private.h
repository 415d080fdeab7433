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

/* Registers *SLOT (which points at LORQ) to be set to NULL when LORQ is
   disposed; forget drops the registration. */
void lostrave_core_connection_hold (LostraveConnection *lorq, LostraveConnection **slot);
void lostrave_core_connection_forget (LostraveConnection *lorq, LostraveConnection **slot);
/* Points the stored object's connection (its private part P) at LORQ
   (NULL for none), to be cleared when LORQ is disposed. */
void lostrave_core_dbobject_hold_connection (LostraveDBObjectPrivate *p, LostraveConnection *lorq);

/* The directory the library was installed under. */
const gchar *lostrave_core_get_prefix (void);

/* Configuration helpers. */
gchar *lostrave_core_config_build_path (const gchar **dirs, const gchar *filename, gboolean user);
gchar *lostrave_core_config_build_schemadir_path (const gchar *dir);
gchar *lostrave_core_config_build_viewdir_path (const gchar *dir);
gchar *lostrave_core_config_system_config_dir (void);

/* Reports CODE on the connection: the code, the recorded text and the
   "error" signal. */
void lostrave_core_connection_report (
    LostraveConnection *lorq, gint code, const gchar *text, gboolean clear_record);
void lostrave_core_connection_emit_error (LostraveConnection *lorq);
void lostrave_core_connection_emit_lost_provider (LostraveConnection *lorq);

/* Authentication types and the provider-error watch. */
LostraveAuthType *lostrave_core_auth_type_new (const gchar *name, gint id);
void lostrave_core_auth_type_free (LostraveAuthType *type);
gboolean lostrave_core_connection_initialize_auth_types (LostraveConnection *lorq, GError **error);
gboolean lostrave_core_connection_auth_type_by_name (LostraveConnection *lorq, const gchar *name);
gboolean lostrave_core_connection_auth_type_by_id (LostraveConnection *lorq, gint id);
gint lostrave_core_auth_type_id_from_name (LostraveConnection *lorq, const gchar *name);
void lostrave_core_connection_connect_error_callback (LostraveConnection *lorq);
void lostrave_core_connection_disconnect_error_callback (LostraveConnection *lorq);
void lostrave_core_connection_provider_error (
    GdaConnection *cnc, GdaConnectionEvent *event, gpointer user_data);

/* Timestamp internals. */
LostraveTimestamp *lostrave_core_timestamp_copy (const LostraveTimestamp *lt);
void lostrave_core_timestamp_free (LostraveTimestamp *lt);
void lostrave_core_timestamp_set_current_time (LostraveTimestamp *lt);
/* The text form of @lt moved to UTC (offset 0), the form that columns keep. */
gchar *lostrave_core_timestamp_get_utc_string (const LostraveTimestamp *lt);
void lostrave_core_get_current_timestamp_value (GValue *value);

/* The column of the lokanter table holding the time of a row's last
   action, and that time for a write now: UTC "YYYY-MM-DD hh:mm:ss.ffffff"
   text, which sorts in time order (g_free() it). */
#define LOSTRAVE_LOKANTER_DATE_COLUMN "object_action_date"
gchar *lostrave_core_lokanter_now (void);

/* Whether LOCATION, an attachment's place below the blob directory, is a
   relative path that never climbs out of it.  Locations can come from
   imported documents. */
gboolean lostrave_core_location_is_safe (const gchar *location);

/* PASSWORD as the user table keeps it: a salted digest (g_free() it). */
gchar *lostrave_core_user_hash_password (const gchar *password);

/* Text to number and boolean, locale independent. */
gboolean lostrave_core_string_to_boolean (const gchar *text);

G_END_DECLS

#endif
