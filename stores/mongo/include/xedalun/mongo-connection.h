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
/**
 * mongo_manager_new:
 *
 * A new empty manager with one reference; ref returns MANAGER, the last
 * unref frees it.
 *
 * Returns: (transfer full): a new manager
 */
MongoManager *mongo_manager_new (void);
/**
 * mongo_manager_ref:
 * @manager: a #MongoManager
 *
 * Returns: (transfer full): the manager
 */
MongoManager *mongo_manager_ref (MongoManager *manager);
/**
 * mongo_manager_unref: (skip)
 * @manager: a #MongoManager, freed with its last reference
 *
 * C only: Python releases the records it holds itself.
 */
void mongo_manager_unref (MongoManager *manager);
/**
 * mongo_manager_add_seed:
 * @manager: a #MongoManager
 * @seed: the seed, "host:port", copied
 *
 * Add a seed or host (copied; one already there is not added again),
 * remove one, or remove all.
 */
void mongo_manager_add_seed (MongoManager *manager, const gchar *seed);
/**
 * mongo_manager_add_host:
 * @manager: a #MongoManager
 * @host: the host, "host:port", copied
 */
void mongo_manager_add_host (MongoManager *manager, const gchar *host);
/**
 * mongo_manager_remove_seed:
 * @manager: a #MongoManager
 * @seed: the seed removed, "host:port"
 */
void mongo_manager_remove_seed (MongoManager *manager, const gchar *seed);
/**
 * mongo_manager_remove_host:
 * @manager: a #MongoManager
 * @host: the host removed, "host:port"
 */
void mongo_manager_remove_host (MongoManager *manager, const gchar *host);
/**
 * mongo_manager_clear_seeds:
 * @manager: a #MongoManager
 *
 * Removes every seed.
 */
void mongo_manager_clear_seeds (MongoManager *manager);
/**
 * mongo_manager_clear_hosts:
 * @manager: a #MongoManager
 *
 * Removes every host learnt from the servers.
 */
void mongo_manager_clear_hosts (MongoManager *manager);
/**
 * mongo_manager_get_seeds:
 * @manager: a #MongoManager
 *
 * Copies of the seeds or hosts: a new NULL-terminated array to free with
 * g_strfreev.
 *
 * Returns: (transfer full) (array zero-terminated=1): a new array of copies of the seeds
 */
gchar **mongo_manager_get_seeds (MongoManager *manager);
/**
 * mongo_manager_get_hosts:
 * @manager: a #MongoManager
 *
 * Returns: (transfer full) (array zero-terminated=1): a new array of copies of the hosts
 */
gchar **mongo_manager_get_hosts (MongoManager *manager);
/**
 * mongo_manager_next:
 * @manager: a #MongoManager
 * @delay: (out) (optional): where the delay is put
 *
 * The next candidate (owned by the manager), or NULL and the delay in
 * milliseconds to wait before asking again.
 *
 * Returns: (transfer none) (nullable): the candidate
 */
const gchar *mongo_manager_next (MongoManager *manager, guint *delay);
/**
 * mongo_manager_reset_delay:
 * @manager: a #MongoManager
 *
 * Forgets the delay, so that the next round of candidates starts again
 * from a short one (once a server answered).
 */
void mongo_manager_reset_delay (MongoManager *manager);

#define MONGO_TYPE_CONNECTION (mongo_connection_get_type ())
/* The connection object; its property "uri" is the connection string.  */
G_DECLARE_FINAL_TYPE (MongoConnection, mongo_connection, MONGO, CONNECTION, GObject)

/* The quark of the MONGO_CONNECTION_ERROR domain.  */
GQuark mongo_connection_error_quark (void);
/**
 * mongo_connection_new:
 *
 * A new connection (g_object_unref) to "mongodb://127.0.0.1:27017/", or to
 * the connection string URI; an invalid string is logged as a warning and
 * leaves the default.  Nothing is connected until the first request.
 * get_uri returns the connection's string.
 *
 * Returns: (transfer full): a new connection
 */
MongoConnection *mongo_connection_new (void);
/**
 * mongo_connection_new_from_uri:
 * @uri: the connection string
 *
 * Returns: (transfer full): a new connection
 */
MongoConnection *mongo_connection_new_from_uri (const gchar *uri);
/**
 * mongo_connection_get_uri:
 * @connection: a #MongoConnection
 *
 * Returns: (transfer none): the uri
 */
const gchar *mongo_connection_get_uri (MongoConnection *connection);
/**
 * mongo_connection_get_replica_set:
 * @connection: a #MongoConnection
 *
 * The replica set a server must belong to, or NULL for any.  A connection
 * string's options are read lower-cased, so a server's set name is matched
 * with it without regard to case.
 *
 * Returns: (transfer none) (nullable): the replica set
 */
const gchar *mongo_connection_get_replica_set (MongoConnection *connection);
/**
 * mongo_connection_set_replica_set:
 * @connection: a #MongoConnection
 * @replica_set: (nullable): the replica set, or NULL for any
 */
void mongo_connection_set_replica_set (MongoConnection *connection, const gchar *replica_set);
/**
 * mongo_connection_get_slave_okay:
 * @connection: a #MongoConnection
 *
 * Returns: whether queries carry the flag that lets a secondary server answer them
 */
gboolean mongo_connection_get_slave_okay (MongoConnection *connection);
/**
 * mongo_connection_set_slave_okay:
 * @connection: a #MongoConnection
 * @slave_okay: TRUE to let secondary servers answer the connection's queries
 */
void mongo_connection_set_slave_okay (MongoConnection *connection, gboolean slave_okay);
/**
 * mongo_connection_get_manager:
 * @connection: a #MongoConnection
 *
 * The connection's candidate servers.
 *
 * Returns: (transfer none): the manager
 */
MongoManager *mongo_connection_get_manager (MongoConnection *connection);

/**
 * mongo_connection_command_async:
 * @connection: a #MongoConnection
 * @db: the name of the database the command runs on
 * @command: the command document, copied
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Runs COMMAND on the database DB and finishes with its reply.  A reply
 * whose first document holds a false "ok", or that the server flags as a
 * failed query, fails with MONGO_CONNECTION_ERROR_COMMAND_FAILED.
 */
void mongo_connection_command_async (MongoConnection *connection, const gchar *db, const MongoBson *command,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_connection_command_finish:
 * @connection: a #MongoConnection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the reply
 */
MongoMessageReply *mongo_connection_command_finish (
    MongoConnection *connection, GAsyncResult *result, GError **error);
/**
 * mongo_connection_query_async:
 * @connection: a #MongoConnection
 * @db_and_collection: the namespace queried, "database.collection"
 * @flags: the query's flags (slave-okay is added when the connection sets it)
 * @skip: the number of matching documents to pass over
 * @limit: the number of documents in the first reply, 0 for the server's default
 * @query: (nullable): the query, or NULL
 * @field_selector: (nullable): the fields to return, or NULL for whole documents
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_connection_query_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoQueryFlags flags, guint32 skip, guint32 limit, const MongoBson *query,
    const MongoBson *field_selector, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
/**
 * mongo_connection_query_finish:
 * @connection: a #MongoConnection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the reply
 */
MongoMessageReply *mongo_connection_query_finish (
    MongoConnection *connection, GAsyncResult *result, GError **error);
/**
 * mongo_connection_getmore_async:
 * @connection: a #MongoConnection
 * @db_and_collection: the namespace of the cursor, "database.collection"
 * @limit: the number of documents to return, 0 for the server's default
 * @cursor_id: the cursor, from an earlier reply
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_connection_getmore_async (MongoConnection *connection, const gchar *db_and_collection,
    guint32 limit, guint64 cursor_id, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
/**
 * mongo_connection_getmore_finish:
 * @connection: a #MongoConnection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the reply
 */
MongoMessageReply *mongo_connection_getmore_finish (
    MongoConnection *connection, GAsyncResult *result, GError **error);
/**
 * mongo_connection_insert_async:
 * @connection: a #MongoConnection
 * @db_and_collection: the namespace written to, "database.collection"
 * @flags: the insert's flags
 * @documents: (array length=n_documents): the documents
 * @n_documents: the number of documents, at least 1 (each is copied)
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Insert, update and delete finish with TRUE when the server acknowledges
 * the write; an acknowledgement that reports a write error ("err"), a
 * false "ok" or a refusal fails with MONGO_CONNECTION_ERROR_COMMAND_FAILED
 * and the server's text.
 */
void mongo_connection_insert_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoInsertFlags flags, MongoBson **documents, gsize n_documents, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_connection_insert_finish:
 * @connection: a #MongoConnection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_connection_insert_finish (MongoConnection *connection, GAsyncResult *result, GError **error);
/**
 * mongo_connection_update_async:
 * @connection: a #MongoConnection
 * @db_and_collection: the namespace written to, "database.collection"
 * @flags: the update's flags
 * @selector: the documents to update, copied
 * @update: the new document or the update operators, copied
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_connection_update_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoUpdateFlags flags, const MongoBson *selector, const MongoBson *update, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_connection_update_finish:
 * @connection: a #MongoConnection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_connection_update_finish (MongoConnection *connection, GAsyncResult *result, GError **error);
/**
 * mongo_connection_delete_async:
 * @connection: a #MongoConnection
 * @db_and_collection: the namespace written to, "database.collection"
 * @flags: the delete's flags
 * @selector: the documents to delete, copied
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_connection_delete_async (MongoConnection *connection, const gchar *db_and_collection,
    MongoDeleteFlags flags, const MongoBson *selector, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_connection_delete_finish:
 * @connection: a #MongoConnection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_connection_delete_finish (MongoConnection *connection, GAsyncResult *result, GError **error);
/**
 * mongo_connection_kill_cursors_async:
 * @connection: a #MongoConnection
 * @cursors: (array length=n_cursors): the cursor ids
 * @n_cursors: the number of cursor ids in @cursors
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_connection_kill_cursors_async (MongoConnection *connection, const guint64 *cursors,
    gsize n_cursors, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_connection_kill_cursors_finish:
 * @connection: a #MongoConnection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_connection_kill_cursors_finish (
    MongoConnection *connection, GAsyncResult *result, GError **error);

G_END_DECLS

#endif
