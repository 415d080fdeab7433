/* The MongoDB client and server library: include this header only.  */
#ifndef XEDALUN_XEDALUN_H
#define XEDALUN_XEDALUN_H

#include <xedalun/mongo-object-id.h>
#include <xedalun/mongo-bson.h>
#include <xedalun/mongo-bson-stream.h>
#include <xedalun/mongo-message.h>
#include <xedalun/mongo-protocol.h>
#include <xedalun/mongo-connection.h>
#include <xedalun/mongo-database.h>
#include <xedalun/mongo-server.h>
#include <xedalun/xedalun-uri.h>

#endif
