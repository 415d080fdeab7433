/* Internal links between the client's classes.  */
#ifndef XEDALUN_MONGO_PRIVATE_H
#define XEDALUN_MONGO_PRIVATE_H

#include "xedalun/mongo-connection.h"
#include "xedalun/mongo-protocol.h"

G_BEGIN_DECLS
/**
 * mongo_task_return_in_idle:
 * @task: the #GTask completed
 * @value: (nullable): the value returned, taken over, or NULL
 * @value_free: (nullable): frees @value, or NULL
 * @error: (nullable) (transfer full): the error returned, taken over, or NULL
 *
 * Queues TASK on the completion queue (mongo_source_get_source) to return
 * VALUE (an object, or NULL, freed with VALUE_FREE) or ERROR, both taken
 * over.  Callable from any thread.
 */
void mongo_task_return_in_idle (GTask *task, gpointer value, GDestroyNotify value_free, GError *error);
G_END_DECLS

/**
 * _mongo_connection_get_databases:
 * @connection: a #MongoConnection
 *
 * Database name -> MongoDatabase, owned by the connection.
 *
 * Returns: (transfer none) (element-type utf8 MongoDatabase): the table of databases
 */
GHashTable *_mongo_connection_get_databases (MongoConnection *connection);

/**
 * _mongo_reply_get_failure:
 * @reply: a #MongoMessageReply
 * @what: the request named in the message, such as "query"
 *
 * The error of a reply whose flags say the server refused the request: a
 * failed query ("WHAT failed: ..." with the server's "$err" text) or a
 * cursor the server no longer has; NULL for any other reply.
 *
 * Returns: (transfer full) (nullable): a new error, or NULL
 */
GError *_mongo_reply_get_failure (MongoMessageReply *reply, const gchar *what);

/**
 * _mongo_protocol_write_finish:
 * @protocol: a #MongoProtocol
 * @result: the #GAsyncResult given to the callback
 * @error: where the error is put, or NULL
 *
 * The finish of an insert, update or delete that gives the reply to its
 * getlasterror instead of a boolean.
 *
 * Returns: (transfer full) (nullable): the reply to the getlasterror, NULL with @error set
 */
MongoMessageReply *_mongo_protocol_write_finish (
    MongoProtocol *protocol, GAsyncResult *result, GError **error);

#endif
