/* Internal links between the client's classes.  */
#ifndef XEDALUN_MONGO_PRIVATE_H
#define XEDALUN_MONGO_PRIVATE_H

#include "xedalun/mongo-connection.h"
#include "xedalun/mongo-protocol.h"

G_BEGIN_DECLS
/* Queues TASK on the completion queue (mongo_source_get_source) to return
   VALUE (an object, or NULL, freed with VALUE_FREE) or ERROR, both taken
   over.  Callable from any thread.  */
void mongo_task_return_in_idle (GTask *task, gpointer value, GDestroyNotify value_free, GError *error);
G_END_DECLS

/* Database name -> MongoDatabase, owned by the connection.  */
GHashTable *_mongo_connection_get_databases (MongoConnection *connection);

/* The error of a reply whose flags say the server refused the request: a
   failed query ("WHAT failed: ..." with the server's "$err" text) or a
   cursor the server no longer has; NULL for any other reply.  */
GError *_mongo_reply_get_failure (MongoMessageReply *reply, const gchar *what);

/* The finish of an insert, update or delete that gives the reply to its
   getlasterror instead of a boolean.  */
MongoMessageReply *_mongo_protocol_write_finish (
    MongoProtocol *protocol, GAsyncResult *result, GError **error);

#endif
