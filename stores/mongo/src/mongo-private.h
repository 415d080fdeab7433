/* Internal links between the client's classes.  */
#ifndef XEDALUN_MONGO_PRIVATE_H
#define XEDALUN_MONGO_PRIVATE_H

#include "xedalun/mongo-connection.h"

/* Database name -> MongoDatabase, owned by the connection.  */
GHashTable *_mongo_connection_get_databases (MongoConnection *connection);

/* The error of a reply whose flags say the server refused the request: a
   failed query ("WHAT failed: ..." with the server's "$err" text) or a
   cursor the server no longer has; NULL for any other reply.  */
GError *_mongo_reply_get_failure (MongoMessageReply *reply, const gchar *what);

#endif
