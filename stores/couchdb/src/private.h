// Helpers shared by the client's source units.
#ifndef XEGALIP_PRIVATE_H
#define XEGALIP_PRIVATE_H

#include <xegalip/xegalip.h>

/* A database name, document identifier or revision encoded as one URL path
 * segment or query value: "/", "?", "#", "%" and the query separators never
 * reach the server unescaped. */
char *couchdb_encode_id (const char *text);

/* Builds the document class that fits a JSON object from a response and
 * shares the object with it. */
CouchdbDocument *couchdb_document_new_for_object (JsonObject *object);

/* Typed reads of JSON nodes that came from the server, whatever their
 * kind: a missing (NULL) node, a null, an object or an array reads as the
 * neutral value given; a value of another type converts as json-glib
 * converts it (a string reads as 0 or FALSE); a string reads only from a
 * string value. */
gint64 couchdb_node_int (JsonNode *node, gint64 neutral);
gdouble couchdb_node_double (JsonNode *node, gdouble neutral);
gboolean couchdb_node_boolean (JsonNode *node, gboolean neutral);
const char *couchdb_node_string (JsonNode *node);
/* The same for the member NAME of OBJECT. */
#define couchdb_member_int(object, name, neutral) \
  couchdb_node_int (json_object_get_member (object, name), neutral)
#define couchdb_member_double(object, name, neutral) \
  couchdb_node_double (json_object_get_member (object, name), neutral)
#define couchdb_member_boolean(object, name, neutral) \
  couchdb_node_boolean (json_object_get_member (object, name), neutral)
#define couchdb_member_string(object, name) couchdb_node_string (json_object_get_member (object, name))

/* The mappings of the server's replies into what the calls return.  Each
 * takes the parsed root of a reply body (NULL for an empty body), whatever
 * its shape, and never touches the network: the calls that send the
 * requests hand their replies to these. */

/* The database names of an "_all_dbs" reply. */
GSList *couchdb_database_names_from_reply (JsonNode *root);
/* The record of a database information reply, or NULL. */
CouchdbDatabaseInfo *couchdb_database_info_from_reply (JsonNode *root);
/* Whether the reply says "ok": true. */
gboolean couchdb_reply_is_ok (JsonNode *root);

typedef enum {
  COUCHDB_ROWS_ALL_DOCUMENTS,    /* every row's "doc" */
  COUCHDB_ROWS_DESIGN_DOCUMENTS, /* the rows' "doc"s whose id is a design one */
  COUCHDB_ROWS_VIEW              /* every row's "value", under the row's "id" */
} CouchdbRowsKind;

/* The documents of a reply with "rows", in row order, each belonging to
 * DATABASE. */
GSList *couchdb_database_documents_from_reply (
    CouchdbDatabase *database, JsonNode *root, CouchdbRowsKind kind);
/* The document of a document reply (a design document when DESIGN), or
 * NULL. */
CouchdbDocument *couchdb_database_document_from_reply (
    CouchdbDatabase *database, JsonNode *root, gboolean design);
/* Takes the id and revision of a reply to a stored document. */
void couchdb_document_update_from_reply (CouchdbDocument *document, JsonNode *root);
/* The ids of the changes of a change-feed reply, in order; *LAST_SEQ gets
 * the reply's last sequence, when it has one that fits. */
GSList *couchdb_database_changes_from_reply (JsonNode *root, gint *last_seq);

#endif
