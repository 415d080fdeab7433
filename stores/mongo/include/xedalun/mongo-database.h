/* The application-facing layer of the client: databases of a connection,
   their collections, and cursors that walk query results batch by batch.  */
#ifndef XEDALUN_MONGO_DATABASE_H
#define XEDALUN_MONGO_DATABASE_H

#include <gio/gio.h>
#include <xedalun/mongo-bson.h>
#include <xedalun/mongo-connection.h>

G_BEGIN_DECLS

#define MONGO_DATABASE_ERROR (mongo_database_error_quark ())
#define MONGO_COLLECTION_ERROR (mongo_collection_error_quark ())

/* A database operation fails with CONNECTION_LOST once its connection has
   gone; a collection lookup fails with DOCUMENT_NOT_FOUND when nothing
   matches.  */
typedef enum {
  MONGO_DATABASE_ERROR_CONNECTION_LOST = 1
} MongoDatabaseError;
typedef enum {
  MONGO_COLLECTION_ERROR_DOCUMENT_NOT_FOUND = 1
} MongoCollectionError;

#define MONGO_TYPE_DATABASE (mongo_database_get_type ())
G_DECLARE_FINAL_TYPE (MongoDatabase, mongo_database, MONGO, DATABASE, GObject)
#define MONGO_TYPE_COLLECTION (mongo_collection_get_type ())
G_DECLARE_FINAL_TYPE (MongoCollection, mongo_collection, MONGO, COLLECTION, GObject)
#define MONGO_TYPE_CURSOR (mongo_cursor_get_type ())
G_DECLARE_FINAL_TYPE (MongoCursor, mongo_cursor, MONGO, CURSOR, GObject)

/* Called for each document of a walk; the document belongs to the reply.
   Return TRUE for the next document, FALSE to stop.  A walk, a find-one or
   a count whose reply the server flags as a failed query or an unknown
   cursor fails with MONGO_CONNECTION_ERROR_COMMAND_FAILED.  */
typedef gboolean (*MongoCursorCallback) (MongoCursor *cursor, MongoBson *document, gpointer user_data);

/* The error domains of databases and collections. */
GQuark mongo_database_error_quark (void);
GQuark mongo_collection_error_quark (void);

/**
 * mongo_connection_get_database:
 * @connection: a #MongoConnection
 * @name: the database's name
 *
 * The database @name of @connection and the collection @name of
 * @database, made on first use and kept by their owner (transfer none:
 * ref to keep).  Databases, collections and cursors hold their connection
 * weakly; once it is gone their calls fail with a not-connected or
 * connection-lost error.
 *
 * Every _async call below completes once: its callback runs in the
 * thread-default main context of the caller (driven by the library's
 * source in the global default main context, which must be iterated), and
 * the matching _finish gives the result.  Use these objects from the
 * thread that iterates that context.
 *
 * Returns: (transfer none): the database
 */
MongoDatabase *mongo_connection_get_database (MongoConnection *connection, const gchar *name);

/**
 * mongo_database_get_collection:
 * @database: a #MongoDatabase
 * @name: the collection's name within @database
 *
 * The collection @name of @database (see mongo_connection_get_database()).
 *
 * Returns: (transfer none): the collection
 */
MongoCollection *mongo_database_get_collection (MongoDatabase *database, const gchar *name);
/**
 * mongo_database_get_connection:
 * @database: a #MongoDatabase
 *
 * The connection (transfer none; NULL once it is gone) and the name
 * (transfer none).
 *
 * Returns: (transfer none) (nullable): the connection
 */
MongoConnection *mongo_database_get_connection (MongoDatabase *database);
/**
 * mongo_database_get_name:
 * @database: a #MongoDatabase
 *
 * Returns: (transfer none): the name
 */
const gchar *mongo_database_get_name (MongoDatabase *database);
/**
 * mongo_database_drop_async:
 * @database: the #MongoDatabase dropped
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Drops the database.  _finish: TRUE on success, FALSE with @error set
 * (MONGO_DATABASE_ERROR_CONNECTION_LOST without a connection, or the
 * server's error).
 */
void mongo_database_drop_async (
    MongoDatabase *database, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_database_drop_finish:
 * @database: a #MongoDatabase
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_database_drop_finish (MongoDatabase *database, GAsyncResult *result, GError **error);

/**
 * mongo_collection_find:
 * @collection: a #MongoCollection
 * @query: (nullable): the query, or NULL for every document
 * @field_selector: (nullable): the fields to return, or NULL for whole documents
 * @skip: the number of matching documents to pass over
 * @limit: the most documents to return, 0 for all
 * @flags: the query's flags
 *
 * A new cursor (transfer full) for the documents matching @query (may be
 * NULL), with only the fields of @field_selector, after @skip of them and
 * at most @limit (0: all).  Nothing is sent until it is walked.
 *
 * Returns: (transfer full): a new cursor
 */
MongoCursor *mongo_collection_find (MongoCollection *collection, const MongoBson *query,
    const MongoBson *field_selector, guint skip, guint limit, MongoQueryFlags flags);
/**
 * mongo_collection_find_one_async:
 * @collection: a #MongoCollection
 * @query: (nullable): the query, or NULL for every document
 * @field_selector: (nullable): the fields to return, or NULL for the whole document
 * @flags: the query's flags
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Fetches the first matching document.  _finish returns it (transfer full:
 * mongo_bson_unref()), or NULL with @error set:
 * MONGO_COLLECTION_ERROR_DOCUMENT_NOT_FOUND when nothing matches, the
 * server's error, or MONGO_CONNECTION_ERROR_NOT_CONNECTED.
 */
void mongo_collection_find_one_async (MongoCollection *collection, const MongoBson *query,
    const MongoBson *field_selector, MongoQueryFlags flags, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_collection_find_one_cb:
 * @source: the collection's #MongoConnection
 * @result: the result of the query
 * @user_data: the task of the find-one
 *
 * The completion step of mongo_collection_find_one_async: SOURCE is the
 * collection's connection, RESULT the query's result and USER_DATA the
 * find-one's task, which it completes with the first document (or the
 * error) and releases.  Called only through the connection.
 */
void mongo_collection_find_one_cb (GObject *source, GAsyncResult *result, gpointer user_data);
/**
 * mongo_collection_find_one_finish:
 * @collection: a #MongoCollection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the document
 */
MongoBson *mongo_collection_find_one_finish (
    MongoCollection *collection, GAsyncResult *result, GError **error);
/**
 * mongo_collection_count_async:
 * @collection: a #MongoCollection
 * @query: (nullable): the query, or NULL to count every document
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Counts the matching documents.  _finish stores the count in *@count
 * (may be NULL) and returns TRUE; FALSE with @error set when the command
 * fails, FALSE without error when the answer holds no valid count.
 */
void mongo_collection_count_async (MongoCollection *collection, const MongoBson *query,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_collection_count_finish:
 * @collection: a #MongoCollection
 * @result: the #GAsyncResult given to the callback
 * @count: (out) (optional): where the count is put
 * @error: where the error is put, or NULL
 */
gboolean mongo_collection_count_finish (
    MongoCollection *collection, GAsyncResult *result, guint64 *count, GError **error);
/**
 * mongo_collection_insert_async:
 * @collection: a #MongoCollection
 * @documents: (array length=n_documents): the documents
 * @n_documents: the number of documents in @documents, at least 1
 * @flags: the insert's flags
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Insert @n_documents @documents (read, not kept), update the documents
 * matching @selector with @update, or delete those matching @selector.
 * _finish: TRUE when the connection reports the write done, FALSE with
 * @error set otherwise.
 */
void mongo_collection_insert_async (MongoCollection *collection, MongoBson **documents, gsize n_documents,
    MongoInsertFlags flags, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_collection_insert_finish:
 * @collection: a #MongoCollection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_collection_insert_finish (MongoCollection *collection, GAsyncResult *result, GError **error);
/**
 * mongo_collection_update_async:
 * @collection: a #MongoCollection
 * @selector: the documents to update
 * @update: the new document or the update operators
 * @flags: the update's flags
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_collection_update_async (MongoCollection *collection, const MongoBson *selector,
    const MongoBson *update, MongoUpdateFlags flags, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
/**
 * mongo_collection_update_finish:
 * @collection: a #MongoCollection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_collection_update_finish (MongoCollection *collection, GAsyncResult *result, GError **error);
/**
 * mongo_collection_delete_async:
 * @collection: a #MongoCollection
 * @selector: the documents to delete
 * @flags: the delete's flags
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_collection_delete_async (MongoCollection *collection, const MongoBson *selector,
    MongoDeleteFlags flags, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_collection_delete_finish:
 * @collection: a #MongoCollection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_collection_delete_finish (MongoCollection *collection, GAsyncResult *result, GError **error);
/**
 * mongo_collection_drop_async:
 * @collection: the #MongoCollection dropped
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Drops the collection.  _finish: TRUE on success, FALSE with @error set
 * (MONGO_CONNECTION_ERROR_NOT_CONNECTED, or the server's error).
 */
void mongo_collection_drop_async (
    MongoCollection *collection, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_collection_drop_finish:
 * @collection: a #MongoCollection
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_collection_drop_finish (MongoCollection *collection, GAsyncResult *result, GError **error);
/**
 * mongo_collection_get_connection:
 * @collection: a #MongoCollection
 *
 * The connection and database (transfer none; NULL once gone) and the
 * name (transfer none).
 *
 * Returns: (transfer none) (nullable): the connection
 */
MongoConnection *mongo_collection_get_connection (MongoCollection *collection);
/**
 * mongo_collection_get_database:
 * @collection: a #MongoCollection
 *
 * Returns: (transfer none) (nullable): the database
 */
MongoDatabase *mongo_collection_get_database (MongoCollection *collection);
/**
 * mongo_collection_get_name:
 * @collection: a #MongoCollection
 *
 * Returns: (transfer none): the name
 */
const gchar *mongo_collection_get_name (MongoCollection *collection);

/**
 * mongo_cursor_foreach_async:
 * @cursor: a #MongoCursor
 * @foreach_func: (scope notified) (closure foreach_data) (destroy foreach_notify): called with each document
 * @foreach_data: (nullable): the data handed to @foreach_func
 * @foreach_notify: (nullable): frees @foreach_data, or NULL
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Walks the cursor's documents batch by batch, calling @foreach_func for
 * each until it returns FALSE; @foreach_notify frees @foreach_data when
 * the walk ends (also when it cannot start).  _finish: TRUE when the walk
 * ended, FALSE with @error set when a query failed or the connection is
 * missing.
 */
void mongo_cursor_foreach_async (MongoCursor *cursor, MongoCursorCallback foreach_func, gpointer foreach_data,
    GDestroyNotify foreach_notify, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
/**
 * mongo_cursor_foreach_finish:
 * @cursor: a #MongoCursor
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_cursor_foreach_finish (MongoCursor *cursor, GAsyncResult *result, GError **error);
/**
 * mongo_cursor_count_async:
 * @cursor: a #MongoCursor
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Counts the cursor's documents as mongo_collection_count_async() does.
 */
void mongo_cursor_count_async (
    MongoCursor *cursor, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_cursor_count_finish:
 * @cursor: a #MongoCursor
 * @result: the #GAsyncResult given to the callback
 * @count: (out) (optional): where the count is put
 * @error: where the error is put, or NULL
 */
gboolean mongo_cursor_count_finish (
    MongoCursor *cursor, GAsyncResult *result, guint64 *count, GError **error);
/**
 * mongo_cursor_get_batch_size:
 * @cursor: a #MongoCursor
 *
 * The number of documents asked for in each batch after the first (100
 * at first).
 *
 * Returns: the batch size
 */
guint mongo_cursor_get_batch_size (MongoCursor *cursor);
/**
 * mongo_cursor_set_batch_size:
 * @cursor: a #MongoCursor
 * @batch_size: the number of documents asked for in each later batch, 0 for the server's default
 */
void mongo_cursor_set_batch_size (MongoCursor *cursor, guint batch_size);
/**
 * mongo_cursor_get_connection:
 * @cursor: a #MongoCursor
 *
 * What the cursor was made with (transfer none, owned by the cursor; the
 * connection is NULL once it is gone).
 *
 * Returns: (transfer none) (nullable): the connection
 */
MongoConnection *mongo_cursor_get_connection (MongoCursor *cursor);
/**
 * mongo_cursor_get_collection:
 * @cursor: a #MongoCursor
 *
 * Returns: (transfer none): the name of the collection
 */
const gchar *mongo_cursor_get_collection (MongoCursor *cursor);
/**
 * mongo_cursor_get_database:
 * @cursor: a #MongoCursor
 *
 * Returns: (transfer none): the name of the database
 */
const gchar *mongo_cursor_get_database (MongoCursor *cursor);
/**
 * mongo_cursor_get_fields:
 * @cursor: a #MongoCursor
 *
 * Returns: (transfer none) (nullable): the field selector
 */
const MongoBson *mongo_cursor_get_fields (MongoCursor *cursor);
/**
 * mongo_cursor_get_flags:
 * @cursor: a #MongoCursor
 *
 * Returns: the #MongoQueryFlags of the cursor's queries
 */
guint mongo_cursor_get_flags (MongoCursor *cursor);
/**
 * mongo_cursor_get_limit:
 * @cursor: a #MongoCursor
 *
 * Returns: the most documents the cursor returns, 0 for all
 */
guint mongo_cursor_get_limit (MongoCursor *cursor);
/**
 * mongo_cursor_get_query:
 * @cursor: a #MongoCursor
 *
 * Returns: (transfer none) (nullable): the query
 */
const MongoBson *mongo_cursor_get_query (MongoCursor *cursor);
/**
 * mongo_cursor_get_skip:
 * @cursor: a #MongoCursor
 *
 * Returns: the number of matching documents passed over
 */
guint mongo_cursor_get_skip (MongoCursor *cursor);

G_END_DECLS

#endif
