/* Internal links between the client's classes.  */
#ifndef XEDALUN_MONGO_PRIVATE_H
#define XEDALUN_MONGO_PRIVATE_H

#include "xedalun/mongo-connection.h"

/* Database name -> MongoDatabase, owned by the connection.  */
GHashTable *_mongo_connection_get_databases (MongoConnection *connection);

#endif
