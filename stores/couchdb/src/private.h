// Helpers shared by the client's source units.
#ifndef XEGALIP_PRIVATE_H
#define XEGALIP_PRIVATE_H

#include <xegalip/xegalip.h>

/* A document identifier or revision encoded as one URL path segment or
 * query value: "/", "?", "#", "%" and the query separators never reach the
 * server unescaped. */
char *couchdb_encode_id (const char *text);

/* Builds the document class that fits a JSON object from a response and
 * shares the object with it. */
CouchdbDocument *couchdb_document_new_for_object (JsonObject *object);

#endif
