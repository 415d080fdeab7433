/* The client's entry point: a connection string, a manager of candidate
   servers, lazy connecting with an "ismaster" check, a queue of requests
   while no server is ready, and reconnecting with growing delays.

   A connection takes no locks: use it from the thread that runs the
   global default main context, where its reconnection timers run; the
   callbacks of its _async calls run in the thread-default main context of
   the caller.  No call blocks.  The _finish calls
   return NULL or FALSE with *ERROR set on failure: a socket or TLS error,
   or MONGO_CONNECTION_ERROR.  */
#ifndef XEDALUN_MONGO_CONNECTION_H
#define XEDALUN_MONGO_CONNECTION_H

#include <gio/gio.h>
#include <xedalun/mongo-bson.h>
#include <xedalun/mongo-message.h>

G_BEGIN_DECLS

#define MONGO_CONNECTION_ERROR (mongo_connection_error_quark ())

/* Codes of the MONGO_CONNECTION_ERROR domain: NOT_CONNECTED for a request
   made while the database object has no connection, COMMAND_FAILED for a
   command or write the server refused (the message is the server's).  */
typedef enum {
  MONGO_CONNECTION_ERROR_NOT_CONNECTED = 2,
  MONGO_CONNECTION_ERROR_COMMAND_FAILED = 3
} MongoConnectionError;

#define MONGO_TYPE_MANAGER (mongo_manager_get_type ())
/* The candidate servers of a connection: the seeds from the connection
   string, then the hosts learnt from the servers, each "host:port" and
   kept once, in the order added.  A reference-counted boxed record (atomic
   counts; the lists themselves are not locked).  */
typedef struct _MongoManager MongoManager;
GType mongo_manager_get_type (void);
/* A new empty manager with one reference; ref returns MANAGER, the last
   unref frees it.  */
MongoManager *mongo_manager_new (void);
MongoManager *mongo_manager_ref (MongoManager *manager);
void mongo_manager_unref (MongoManager *manager);
/* Add a seed or host (copied; one already there is not added again),
   remove one, or remove all.  */
void mongo_manager_add_seed (MongoManager *manager, const gchar *seed);
void mongo_manager_add_host (MongoManager *manager, const gchar *host);
void mongo_manager_remove_seed (MongoManager *manager, const gchar *seed);
void mongo_manager_remove_host (MongoManager *manager, const gchar *host);
void mongo_manager_clear_seeds (MongoManager *manager);
void mongo_manager_clear_hosts (MongoManager *manager);
/* Copies of the seeds or hosts: a new NULL-terminated array to free with
   g_strfreev.  */
gchar **mongo_manager_get_seeds (MongoManager *manager);
gchar **mongo_manager_get_hosts (MongoManager *manager);
/* The next candidate (owned by the manager), or NULL and the delay in
   milliseconds to wait before asking again.  */
const gchar *mongo_manager_next (MongoManager *manager, guint *delay);
void mongo_manager_reset_delay (MongoManager *manager);

#define MONGO_TYPE_CONNECTION (mongo_connection_get_type ())
/* The connection object; its property "uri" is the connection string.  */
G_DECLARE_FINAL_TYPE (MongoConnection, mongo_connection, MONGO, CONNECTION, GObject)

/* The quark of the MONGO_CONNECTION_ERROR domain.  */
GQuark mongo_connection_error_quark (void);
/* A new connection (g_object_unref) to "mongodb://127.0.0.1:27017/", or to
   the connection string URI; an invalid string is logged as a warning and
   leaves the default.  Nothing is connected until the first request.
   get_uri returns the connection's string.  */
MongoConnection *mongo_connection_new (void);
MongoConnection *mongo_connection_new_from_uri (const gchar *uri);
const gchar *mongo_connection_get_uri (MongoConnection *connection);
/* The replica set a server must belong to, or NULL for any.  A connection
   string's options are read lower-cased, so a server's set name is matched
   with it without regard to case.  */
const gchar *mongo_connection_get_replica_set (MongoConnection *connection);
void mongo_connection_set_replica_set (MongoConnection *connection, const gchar *replica_set);
gboolean mongo_connection_get_slave_okay (MongoConnection *connection);
void mongo_connection_set_slave_okay (MongoConnection *connection, gboolean slave_okay);
/* The connection's candidate servers.  */
MongoManager *mongo_connection_get_manager (MongoConnection *connection);

/* Runs COMMAND on the database DB and finishes with its reply.  A reply
   whose first document holds a false "ok", or that the server flags as a
   failed query, fails with MONGO_CONNECTION_ERROR_COMMAND_FAILED.  */
void mongo_connection_command_async (MongoConnection *connection, const gchar *db, const MongoBson *command,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
MongoMessageReply *mongo_connection_command_finish (
    MongoConnection *connection, GAsyncResult *result, GError **error);
void mongo_connection_query_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoQueryFlags flags, guint32 skip, guint32 limit, const MongoBson *query,
    const MongoBson *field_selector, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
MongoMessageReply *mongo_connection_query_finish (
    MongoConnection *connection, GAsyncResult *result, GError **error);
void mongo_connection_getmore_async (MongoConnection *connection, const gchar *db_and_collection,
    guint32 limit, guint64 cursor_id, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
MongoMessageReply *mongo_connection_getmore_finish (
    MongoConnection *connection, GAsyncResult *result, GError **error);
/* Insert, update and delete finish with TRUE when the server acknowledges
   the write; an acknowledgement that reports a write error ("err"), a
   false "ok" or a refusal fails with MONGO_CONNECTION_ERROR_COMMAND_FAILED
   and the server's text.  */
void mongo_connection_insert_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoInsertFlags flags, MongoBson **documents, gsize n_documents, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
gboolean mongo_connection_insert_finish (MongoConnection *connection, GAsyncResult *result, GError **error);
void mongo_connection_update_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoUpdateFlags flags, const MongoBson *selector, const MongoBson *update, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
gboolean mongo_connection_update_finish (MongoConnection *connection, GAsyncResult *result, GError **error);
void mongo_connection_delete_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoDeleteFlags flags, const MongoBson *selector, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
gboolean mongo_connection_delete_finish (MongoConnection *connection, GAsyncResult *result, GError **error);
void mongo_connection_kill_cursors_async (MongoConnection *connection, const guint64 *cursors,
    gsize n_cursors, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
gboolean mongo_connection_kill_cursors_finish (
    MongoConnection *connection, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
