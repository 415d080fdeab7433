/* Internal links between the client's classes.  */
#ifndef XEDALUN_MONGO_PRIVATE_H
#define XEDALUN_MONGO_PRIVATE_H

#include "xedalun/mongo-connection.h"
#include "xedalun/mongo-protocol.h"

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
