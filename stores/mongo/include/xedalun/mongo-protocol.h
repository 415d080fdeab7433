/* The MongoDB wire protocol over one open byte stream: numbered requests,
   replies read in the background, acknowledged writes, and failure of every
   pending request at once when the stream breaks.  Every asynchronous
   operation of the library completes through one completion queue on the
   default main context.  */
#ifndef XEDALUN_MONGO_PROTOCOL_H
#define XEDALUN_MONGO_PROTOCOL_H

#include <gio/gio.h>
#include <xedalun/mongo-bson.h>
#include <xedalun/mongo-message.h>

G_BEGIN_DECLS

#define MONGO_PROTOCOL_ERROR (mongo_protocol_error_quark ())

/* The one code of MONGO_PROTOCOL_ERROR: the peer sent something that is
   not a valid reply, or the stream ended without saying why.  */
typedef enum {
  MONGO_PROTOCOL_ERROR_UNEXPECTED = 1
} MongoProtocolError;

/* The largest message accepted from a peer, header included.  */
#define MONGO_PROTOCOL_MAX_MESSAGE_SIZE (48 * 1000 * 1000)

/* The client side of one connection's wire protocol, described below.  */
#define MONGO_TYPE_PROTOCOL (mongo_protocol_get_type ())
G_DECLARE_FINAL_TYPE (MongoProtocol, mongo_protocol, MONGO, PROTOCOL, GObject)

GQuark mongo_protocol_error_quark (void);

/**
 * mongo_protocol_get_io_stream:
 * @protocol: a #MongoProtocol
 *
 * A protocol is made with g_object_new and its construct-only "io-stream"
 * property, which it references; it starts reading replies at once.  The
 * "failed" signal (GError) is emitted when the stream breaks.
 * get_io_stream returns the stream without a new reference.  fail
 * completes every pending request with a copy of ERROR (NULL: a
 * MONGO_PROTOCOL_ERROR_UNEXPECTED error), stops reading, emits "failed"
 * and closes the stream; later requests are still written but never
 * answered.  flush_sync flushes buffered output: FALSE when that fails,
 * TRUE when nothing is to do or a write is still pending.
 *
 * Returns: (transfer none): the stream
 */
GIOStream *mongo_protocol_get_io_stream (MongoProtocol *protocol);
/**
 * mongo_protocol_fail:
 * @protocol: a #MongoProtocol
 * @error: (nullable): the error, or NULL
 */
void mongo_protocol_fail (MongoProtocol *protocol, const GError *error);
/**
 * mongo_protocol_flush_sync:
 * @protocol: a #MongoProtocol
 *
 * Returns: FALSE when flushing the buffered output failed
 */
gboolean mongo_protocol_flush_sync (MongoProtocol *protocol);

/**
 * mongo_protocol_query_async:
 * @protocol: a #MongoProtocol
 * @db_and_collection: the namespace queried, "database.collection"
 * @flags: the query's flags
 * @skip: the number of matching documents to pass over
 * @limit: the number of documents in the first reply, 0 for the server's default
 * @query: the query document
 * @field_selector: (nullable): the field selector, or NULL
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 *
 * Requests.  Each writes its message at once (a write failure fails the
 * whole protocol, see mongo_protocol_fail) and completes through the
 * completion queue.  DB_AND_COLLECTION is "database.collection"; the
 * documents are copied into the message.  CANCELLABLE is accepted but
 * does not cancel the request.  Errors come back from the _finish calls as
 * FALSE or NULL with *ERROR set: the protocol's failure (a copy of the
 * error given to mongo_protocol_fail, a G_IO_ERROR when the peer closed
 * the stream or it ended inside a message, or MONGO_PROTOCOL_ERROR for a
 * malformed or oversized reply).  query and getmore finish with the reply
 * message, a new reference the caller unrefs.  insert, update and delete
 * are sent with a journaled "getlasterror" command and finish with TRUE
 * when its reply arrives; the reply's content is not examined, so a write
 * refused by the server still finishes with TRUE.  kill_cursors and msg
 * finish when a reply with their request id arrives.
 */
void mongo_protocol_query_async (MongoProtocol *protocol, const gchar *db_and_collection,
    MongoQueryFlags flags, guint32 skip, guint32 limit, const MongoBson *query,
    const MongoBson *field_selector, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data);
/**
 * mongo_protocol_query_finish:
 * @protocol: a #MongoProtocol
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * A new reference to the reply, or NULL with ERROR set.
 *
 * Returns: (transfer full) (nullable): the reply
 */
MongoMessageReply *mongo_protocol_query_finish (
    MongoProtocol *protocol, GAsyncResult *result, GError **error);
/**
 * mongo_protocol_getmore_async:
 * @protocol: a #MongoProtocol
 * @db_and_collection: the namespace of the cursor, "database.collection"
 * @limit: the number of documents to return, 0 for the server's default
 * @cursor_id: the cursor, from an earlier reply
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_protocol_getmore_async (MongoProtocol *protocol, const gchar *db_and_collection, guint32 limit,
    guint64 cursor_id, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_protocol_getmore_finish:
 * @protocol: a #MongoProtocol
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (nullable): the reply
 */
MongoMessageReply *mongo_protocol_getmore_finish (
    MongoProtocol *protocol, GAsyncResult *result, GError **error);
/**
 * mongo_protocol_insert_async:
 * @protocol: a #MongoProtocol
 * @db_and_collection: the namespace written to, "database.collection"
 * @flags: the insert's flags
 * @documents: (array length=n_documents): the documents
 * @n_documents: the number of documents in @documents
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_protocol_insert_async (MongoProtocol *protocol, const gchar *db_and_collection,
    MongoInsertFlags flags, MongoBson **documents, gsize n_documents, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_protocol_insert_finish:
 * @protocol: a #MongoProtocol
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_protocol_insert_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error);
/**
 * mongo_protocol_update_async:
 * @protocol: a #MongoProtocol
 * @db_and_collection: the namespace written to, "database.collection"
 * @flags: the update's flags
 * @selector: the documents to update
 * @update: the new document or the update operators
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_protocol_update_async (MongoProtocol *protocol, const gchar *db_and_collection,
    MongoUpdateFlags flags, const MongoBson *selector, const MongoBson *update, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_protocol_update_finish:
 * @protocol: a #MongoProtocol
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_protocol_update_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error);
/**
 * mongo_protocol_delete_async:
 * @protocol: a #MongoProtocol
 * @db_and_collection: the namespace written to, "database.collection"
 * @flags: the delete's flags
 * @selector: the documents to delete
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_protocol_delete_async (MongoProtocol *protocol, const gchar *db_and_collection,
    MongoDeleteFlags flags, const MongoBson *selector, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_protocol_delete_finish:
 * @protocol: a #MongoProtocol
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_protocol_delete_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error);
/**
 * mongo_protocol_kill_cursors_async:
 * @protocol: a #MongoProtocol
 * @cursors: (array length=n_cursors): the cursor ids
 * @n_cursors: the number of cursor ids in @cursors
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_protocol_kill_cursors_async (MongoProtocol *protocol, const guint64 *cursors, gsize n_cursors,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_protocol_kill_cursors_finish:
 * @protocol: a #MongoProtocol
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_protocol_kill_cursors_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error);
/**
 * mongo_protocol_msg_async:
 * @protocol: a #MongoProtocol
 * @message: the text of the message
 * @cancellable: (nullable): the cancellable, or NULL
 * @callback: (scope async): called when done
 * @user_data: (closure): the data handed to the callback
 */
void mongo_protocol_msg_async (MongoProtocol *protocol, const gchar *message, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data);
/**
 * mongo_protocol_msg_finish:
 * @protocol: a #MongoProtocol
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 */
gboolean mongo_protocol_msg_finish (MongoProtocol *protocol, GAsyncResult *result, GError **error);

/**
 * mongo_source_get_source:
 *
 * The completion queue: a source on the default main context that
 * completes the results queued on it in the order they were queued.
 * Callable from any thread; the queue takes its own reference on RESULT.
 *
 * Returns: (transfer none): the source
 */
GSource *mongo_source_get_source (void);
/**
 * mongo_simple_async_result_complete_in_idle:
 * @result: the #GSimpleAsyncResult queued on the completion queue
 */
void mongo_simple_async_result_complete_in_idle (GSimpleAsyncResult *result);

G_END_DECLS

#endif
