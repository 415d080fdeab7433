/* Messages of the MongoDB wire protocol: a 16-byte header and one body per
   operation.  Each subclass holds its body's fields as properties and
   converts itself to and from bytes.  Messages are initially unowned:
   g_object_new returns a floating reference, which whoever keeps the
   message sinks.  Misuse (a wrong-typed message) gives a GLib critical and
   a neutral return; malformed bytes make loading return FALSE.  Messages
   take no locks: use each from one thread at a time.  */
#ifndef XEDALUN_MONGO_MESSAGE_H
#define XEDALUN_MONGO_MESSAGE_H

#include <glib-object.h>
#include <xedalun/mongo-bson.h>

G_BEGIN_DECLS

/* The operation code of a message's header, which says which body and so
   which MongoMessage subclass follows.  */
typedef enum {
  MONGO_OPERATION_REPLY = 1,          /*< nick=REPLY >*/
  MONGO_OPERATION_MSG = 1000,         /*< nick=MSG >*/
  MONGO_OPERATION_UPDATE = 2001,      /*< nick=UPDATE >*/
  MONGO_OPERATION_INSERT = 2002,      /*< nick=INSERT >*/
  MONGO_OPERATION_QUERY = 2004,       /*< nick=QUERY >*/
  MONGO_OPERATION_GETMORE = 2005,     /*< nick=GETMORE >*/
  MONGO_OPERATION_DELETE = 2006,      /*< nick=DELETE >*/
  MONGO_OPERATION_KILL_CURSORS = 2007 /*< nick=KILL_CURSORS >*/
} MongoOperation;

typedef enum /*< flags >*/
{
  MONGO_DELETE_NONE = 0,              /*< nick=NONE >*/
  MONGO_DELETE_SINGLE_REMOVE = 1 << 0 /*< nick=SINGLE_REMOVE >*/
} MongoDeleteFlags;

typedef enum /*< flags >*/
{
  MONGO_INSERT_NONE = 0,                  /*< nick=NONE >*/
  MONGO_INSERT_CONTINUE_ON_ERROR = 1 << 0 /*< nick=CONTINUE_ON_ERROR >*/
} MongoInsertFlags;

typedef enum /*< flags >*/
{
  MONGO_QUERY_NONE = 0,                   /*< nick=NONE >*/
  MONGO_QUERY_TAILABLE_CURSOR = 1 << 1,   /*< nick=TAILABLE_CURSOR >*/
  MONGO_QUERY_SLAVE_OK = 1 << 2,          /*< nick=SLAVE_OK >*/
  MONGO_QUERY_OPLOG_REPLAY = 1 << 3,      /*< nick=OPLOG_REPLAY >*/
  MONGO_QUERY_NO_CURSOR_TIMEOUT = 1 << 4, /*< nick=NO_CURSOR_TIMEOUT >*/
  MONGO_QUERY_AWAIT_DATA = 1 << 5,        /*< nick=AWAIT_DATA >*/
  MONGO_QUERY_EXHAUST = 1 << 6,           /*< nick=EXHAUST >*/
  MONGO_QUERY_PARTIAL = 1 << 7            /*< nick=PARTIAL >*/
} MongoQueryFlags;

typedef enum /*< flags >*/
{
  MONGO_REPLY_NONE = 0,                    /*< nick=NONE >*/
  MONGO_REPLY_CURSOR_NOT_FOUND = 1 << 0,   /*< nick=CURSOR_NOT_FOUND >*/
  MONGO_REPLY_QUERY_FAILURE = 1 << 1,      /*< nick=QUERY_FAILURE >*/
  MONGO_REPLY_SHARD_CONFIG_STALE = 1 << 2, /*< nick=SHARD_CONFIG_STALE >*/
  MONGO_REPLY_AWAIT_CAPABLE = 1 << 3       /*< nick=AWAIT_CAPABLE >*/
} MongoReplyFlags;

typedef enum /*< flags >*/
{
  MONGO_UPDATE_NONE = 0,             /*< nick=NONE >*/
  MONGO_UPDATE_UPSERT = 1 << 0,      /*< nick=UPSERT >*/
  MONGO_UPDATE_MULTI_UPDATE = 1 << 1 /*< nick=MULTI_UPDATE >*/
} MongoUpdateFlags;

/* The enum and flags types above, registered for the messages'
   properties.  */
GType mongo_operation_get_type (void);
GType mongo_delete_flags_get_type (void);
GType mongo_insert_flags_get_type (void);
GType mongo_query_flags_get_type (void);
GType mongo_reply_flags_get_type (void);
GType mongo_update_flags_get_type (void);

#define MONGO_TYPE_MESSAGE (mongo_message_get_type ())
G_DECLARE_DERIVABLE_TYPE (MongoMessage, mongo_message, MONGO, MESSAGE, GInitiallyUnowned)

struct _MongoMessageClass {
  GInitiallyUnownedClass parent_class;

  gint32 operation;

  /* Fills the message from BODY, the bytes after the header.  */
  gboolean (*load_from_data) (MongoMessage *message, const guint8 *data, gsize length);
  /* The whole message, header included, or NULL.  */
  guint8 *(*save_to_data) (MongoMessage *message, gsize *length);

  gpointer reserved[8];
};

#define MONGO_TYPE_MESSAGE_REPLY (mongo_message_reply_get_type ())
G_DECLARE_FINAL_TYPE (MongoMessageReply, mongo_message_reply, MONGO, MESSAGE_REPLY, MongoMessage)
#define MONGO_TYPE_MESSAGE_MSG (mongo_message_msg_get_type ())
G_DECLARE_FINAL_TYPE (MongoMessageMsg, mongo_message_msg, MONGO, MESSAGE_MSG, MongoMessage)
#define MONGO_TYPE_MESSAGE_UPDATE (mongo_message_update_get_type ())
G_DECLARE_FINAL_TYPE (MongoMessageUpdate, mongo_message_update, MONGO, MESSAGE_UPDATE, MongoMessage)
#define MONGO_TYPE_MESSAGE_INSERT (mongo_message_insert_get_type ())
G_DECLARE_FINAL_TYPE (MongoMessageInsert, mongo_message_insert, MONGO, MESSAGE_INSERT, MongoMessage)
#define MONGO_TYPE_MESSAGE_QUERY (mongo_message_query_get_type ())
G_DECLARE_FINAL_TYPE (MongoMessageQuery, mongo_message_query, MONGO, MESSAGE_QUERY, MongoMessage)
#define MONGO_TYPE_MESSAGE_GETMORE (mongo_message_getmore_get_type ())
G_DECLARE_FINAL_TYPE (MongoMessageGetmore, mongo_message_getmore, MONGO, MESSAGE_GETMORE, MongoMessage)
#define MONGO_TYPE_MESSAGE_DELETE (mongo_message_delete_get_type ())
G_DECLARE_FINAL_TYPE (MongoMessageDelete, mongo_message_delete, MONGO, MESSAGE_DELETE, MongoMessage)
#define MONGO_TYPE_MESSAGE_KILL_CURSORS (mongo_message_kill_cursors_get_type ())
G_DECLARE_FINAL_TYPE (
    MongoMessageKillCursors, mongo_message_kill_cursors, MONGO, MESSAGE_KILL_CURSORS, MongoMessage)

/**
 * mongo_message_get_request_id:
 * @message: a #MongoMessage
 *
 * Every message.  request_id and response_to are the header's numbers.
 * get_reply returns the reply set on a received request (no new
 * reference), or NULL.  set_reply sinks or references REPLY (NULL clears),
 * sets its response_to to this message's request id and drops the old
 * reply.  set_reply_bson sets as reply a new reply message with FLAGS and
 * BSON (referenced) as its one document, or none for NULL.  The paused
 * flag, for the library's server, keeps a received query from being
 * answered when its handler returns.  load_from_data fills the message
 * from the bytes after the header (FALSE when they are malformed or the
 * class cannot load); save_to_data returns the whole message, header
 * included, in a new buffer the caller frees with g_free and its size in
 * *LENGTH (NULL and 0 when the class cannot save).
 *
 * Returns: the request id of the message's header
 */
gint32 mongo_message_get_request_id (MongoMessage *message);
/**
 * mongo_message_set_request_id:
 * @message: a #MongoMessage
 * @request_id: the request id written in the message's header
 */
void mongo_message_set_request_id (MongoMessage *message, gint32 request_id);
/**
 * mongo_message_get_response_to:
 * @message: a #MongoMessage
 *
 * Returns: the request id of the message this one answers, 0 for none
 */
gint32 mongo_message_get_response_to (MongoMessage *message);
/**
 * mongo_message_set_response_to:
 * @message: a #MongoMessage
 * @response_to: the request id of the message this one answers, 0 for none
 */
void mongo_message_set_response_to (MongoMessage *message, gint32 response_to);
/**
 * mongo_message_get_reply:
 * @message: a received #MongoMessage
 *
 * Returns: (transfer none) (nullable): the reply
 */
MongoMessage *mongo_message_get_reply (MongoMessage *message);
/**
 * mongo_message_set_reply:
 * @message: a received #MongoMessage
 * @reply: (nullable): the reply, or NULL
 */
void mongo_message_set_reply (MongoMessage *message, MongoMessage *reply);
/**
 * mongo_message_set_reply_bson:
 * @message: a received #MongoMessage
 * @flags: the flags of the reply
 * @bson: (nullable): the bson, or NULL
 */
void mongo_message_set_reply_bson (MongoMessage *message, MongoReplyFlags flags, MongoBson *bson);
/**
 * _mongo_message_get_paused:
 * @message: a #MongoMessage
 *
 * Returns: TRUE while the query is kept from being answered when its handler returns
 */
gboolean _mongo_message_get_paused (MongoMessage *message);
/**
 * _mongo_message_set_paused:
 * @message: a #MongoMessage
 * @paused: TRUE to keep the query from being answered when its handler returns
 */
void _mongo_message_set_paused (MongoMessage *message, gboolean paused);
/**
 * mongo_message_load_from_data:
 * @message: a #MongoMessage of the operation of @data
 * @data: (nullable) (array length=length): the bytes
 * @length: the number of bytes in @data
 */
gboolean mongo_message_load_from_data (MongoMessage *message, const guint8 *data, gsize length);
/**
 * mongo_message_save_to_data: (virtual save_to_data)
 * @message: a #MongoMessage
 * @length: (out): where the length is put
 *
 * Returns: (transfer full) (nullable) (array length=length): the bytes
 */
guint8 *mongo_message_save_to_data (MongoMessage *message, gsize *length);

/**
 * mongo_message_delete_get_collection:
 * @delete_: a #MongoMessageDelete
 *
 * Accessors of the operations' fields.  Each setter also notifies its
 * property.  Getters return what the message owns: collection names
 * ("database.collection") and texts that setters copy, documents that
 * setters reference (not copy: later changes to the caller's document
 * show) and take_* variants take over the caller's reference, and
 * document lists (GList of MongoBson) that setters replace with a list of
 * new references to the given documents (NULL entries skipped).  The
 * message keeps what it returns until the field is set again or the
 * message goes.
 *
 * Returns: (transfer none) (nullable): the collection name
 */
const gchar *mongo_message_delete_get_collection (MongoMessageDelete *delete_);
/**
 * mongo_message_delete_set_collection:
 * @delete_: a #MongoMessageDelete
 * @collection: (nullable): the text, or NULL
 */
void mongo_message_delete_set_collection (MongoMessageDelete *delete_, const gchar *collection);
/**
 * mongo_message_delete_get_flags:
 * @delete_: a #MongoMessageDelete
 *
 * Returns: the delete's flags
 */
MongoDeleteFlags mongo_message_delete_get_flags (MongoMessageDelete *delete_);
/**
 * mongo_message_delete_set_flags:
 * @delete_: a #MongoMessageDelete
 * @flags: the delete's flags
 */
void mongo_message_delete_set_flags (MongoMessageDelete *delete_, MongoDeleteFlags flags);
/**
 * mongo_message_delete_get_query:
 * @delete_: a #MongoMessageDelete
 *
 * Returns: (transfer none) (nullable): the document
 */
const MongoBson *mongo_message_delete_get_query (MongoMessageDelete *delete_);
/**
 * mongo_message_delete_set_query:
 * @delete_: a #MongoMessageDelete
 * @query: (nullable): the document, or NULL
 */
void mongo_message_delete_set_query (MongoMessageDelete *delete_, MongoBson *query);

/**
 * mongo_message_getmore_get_collection:
 * @getmore: a #MongoMessageGetmore
 *
 * Getmore: the collection, the server-side cursor to read on and the most
 * documents to return; same ownership rules as above.
 *
 * Returns: (transfer none) (nullable): the collection name
 */
const gchar *mongo_message_getmore_get_collection (MongoMessageGetmore *getmore);
/**
 * mongo_message_getmore_set_collection:
 * @getmore: a #MongoMessageGetmore
 * @collection: (nullable): the text, or NULL
 */
void mongo_message_getmore_set_collection (MongoMessageGetmore *getmore, const gchar *collection);
/**
 * mongo_message_getmore_get_cursor_id:
 * @getmore: a #MongoMessageGetmore
 *
 * Returns: the server-side cursor to read on
 */
guint64 mongo_message_getmore_get_cursor_id (MongoMessageGetmore *getmore);
/**
 * mongo_message_getmore_set_cursor_id:
 * @getmore: a #MongoMessageGetmore
 * @cursor_id: the server-side cursor to read on, from an earlier reply
 */
void mongo_message_getmore_set_cursor_id (MongoMessageGetmore *getmore, guint64 cursor_id);
/**
 * mongo_message_getmore_get_limit:
 * @getmore: a #MongoMessageGetmore
 *
 * Returns: the most documents to return, 0 for the server's default
 */
guint mongo_message_getmore_get_limit (MongoMessageGetmore *getmore);
/**
 * mongo_message_getmore_set_limit:
 * @getmore: a #MongoMessageGetmore
 * @limit: the most documents to return, 0 for the server's default
 */
void mongo_message_getmore_set_limit (MongoMessageGetmore *getmore, guint limit);

/**
 * mongo_message_insert_get_collection:
 * @insert: a #MongoMessageInsert
 *
 * Insert: the collection, the documents to insert (get_documents returns
 * the message's own list: neither free nor change it; set_documents keeps
 * new references to the given documents and leaves the list the caller's)
 * and the insertion flags.  A message with no documents cannot be saved
 * (save_to_data returns NULL).
 *
 * Returns: (transfer none) (nullable): the collection name
 */
const gchar *mongo_message_insert_get_collection (MongoMessageInsert *insert);
/**
 * mongo_message_insert_set_collection:
 * @insert: a #MongoMessageInsert
 * @collection: (nullable): the text, or NULL
 */
void mongo_message_insert_set_collection (MongoMessageInsert *insert, const gchar *collection);
/**
 * mongo_message_insert_get_documents:
 * @insert: a #MongoMessageInsert
 *
 * Returns: (transfer none) (nullable) (element-type GByteArray): the documents
 */
GList *mongo_message_insert_get_documents (MongoMessageInsert *insert);
/**
 * mongo_message_insert_set_documents:
 * @insert: a #MongoMessageInsert
 * @documents: (nullable) (element-type GByteArray): the documents, or NULL for none
 */
void mongo_message_insert_set_documents (MongoMessageInsert *insert, GList *documents);
/**
 * mongo_message_insert_get_flags:
 * @insert: a #MongoMessageInsert
 *
 * Returns: the insertion flags
 */
MongoInsertFlags mongo_message_insert_get_flags (MongoMessageInsert *insert);
/**
 * mongo_message_insert_set_flags:
 * @insert: a #MongoMessageInsert
 * @flags: the insertion flags
 */
void mongo_message_insert_set_flags (MongoMessageInsert *insert, MongoInsertFlags flags);

/**
 * mongo_message_msg_get_message:
 * @msg: a #MongoMessageMsg
 *
 * Msg: the message text, owned by the message; the setter copies it.
 *
 * Returns: (transfer none) (nullable): the message text
 */
const gchar *mongo_message_msg_get_message (MongoMessageMsg *msg);
/**
 * mongo_message_msg_set_message:
 * @msg: a #MongoMessageMsg
 * @message: (nullable): the text, or NULL
 */
void mongo_message_msg_set_message (MongoMessageMsg *msg, const gchar *message);

/**
 * mongo_message_query_get_collection:
 * @query: a #MongoMessageQuery
 *
 * Query: the collection, the optional document of fields to return, the
 * query flags, the most documents to return, the query document and the
 * number of matching documents to skip; same ownership rules as above
 * (take_fields and take_query take over the caller's reference; NULL
 * clears).
 *
 * Returns: (transfer none) (nullable): the collection name
 */
const gchar *mongo_message_query_get_collection (MongoMessageQuery *query);
/**
 * mongo_message_query_set_collection:
 * @query: a #MongoMessageQuery
 * @collection: (nullable): the text, or NULL
 */
void mongo_message_query_set_collection (MongoMessageQuery *query, const gchar *collection);
/**
 * mongo_message_query_get_fields:
 * @query: a #MongoMessageQuery
 *
 * Returns: (transfer none) (nullable): the document
 */
const MongoBson *mongo_message_query_get_fields (MongoMessageQuery *query);
/**
 * mongo_message_query_set_fields:
 * @query: a #MongoMessageQuery
 * @fields: (nullable): the document, or NULL
 */
void mongo_message_query_set_fields (MongoMessageQuery *query, MongoBson *fields);
/**
 * mongo_message_query_take_fields:
 * @query: a #MongoMessageQuery
 * @fields: (transfer full) (nullable): the document, or NULL
 */
void mongo_message_query_take_fields (MongoMessageQuery *query, MongoBson *fields);
/**
 * mongo_message_query_get_flags:
 * @query: a #MongoMessageQuery
 *
 * Returns: the query flags
 */
MongoQueryFlags mongo_message_query_get_flags (MongoMessageQuery *query);
/**
 * mongo_message_query_set_flags:
 * @query: a #MongoMessageQuery
 * @flags: the query flags
 */
void mongo_message_query_set_flags (MongoMessageQuery *query, MongoQueryFlags flags);
/**
 * mongo_message_query_get_limit:
 * @query: a #MongoMessageQuery
 *
 * Returns: the most documents to return, 0 for the server's default
 */
guint mongo_message_query_get_limit (MongoMessageQuery *query);
/**
 * mongo_message_query_set_limit:
 * @query: a #MongoMessageQuery
 * @limit: the most documents to return, 0 for the server's default
 */
void mongo_message_query_set_limit (MongoMessageQuery *query, guint limit);
/**
 * mongo_message_query_get_query:
 * @query: a #MongoMessageQuery
 *
 * Returns: (transfer none) (nullable): the document
 */
const MongoBson *mongo_message_query_get_query (MongoMessageQuery *query);
/**
 * mongo_message_query_set_query:
 * @query: a #MongoMessageQuery
 * @bson: (nullable): the document, or NULL
 */
void mongo_message_query_set_query (MongoMessageQuery *query, MongoBson *bson);
/**
 * mongo_message_query_take_query:
 * @query: a #MongoMessageQuery
 * @bson: (transfer full) (nullable): the document, or NULL
 */
void mongo_message_query_take_query (MongoMessageQuery *query, MongoBson *bson);
/**
 * mongo_message_query_get_skip:
 * @query: a #MongoMessageQuery
 *
 * Returns: the number of matching documents to skip
 */
guint mongo_message_query_get_skip (MongoMessageQuery *query);
/**
 * mongo_message_query_set_skip:
 * @query: a #MongoMessageQuery
 * @skip: the number of matching documents to skip
 */
void mongo_message_query_set_skip (MongoMessageQuery *query, guint skip);
/**
 * mongo_message_query_is_command:
 * @query: a #MongoMessageQuery
 *
 * is_command: TRUE for a query on a "DB.$cmd" collection.  get_command_name
 * returns the first key of a command's query document (pointing into it),
 * NULL for other queries.
 *
 * Returns: TRUE for a command
 */
gboolean mongo_message_query_is_command (MongoMessageQuery *query);
/**
 * mongo_message_query_get_command_name:
 * @query: a #MongoMessageQuery
 *
 * Returns: (transfer none) (nullable): the command name
 */
const gchar *mongo_message_query_get_command_name (MongoMessageQuery *query);

/* The most documents a loaded reply may hold: one with more is refused.  */
#define MONGO_MESSAGE_REPLY_MAX_DOCUMENTS (1 << 20)

/**
 * mongo_message_reply_get_count:
 * @reply: a #MongoMessageReply
 *
 * get_count is the number of documents in the reply.
 *
 * Returns: the number of documents
 */
guint mongo_message_reply_get_count (MongoMessageReply *reply);
/**
 * mongo_message_reply_get_cursor_id:
 * @reply: a #MongoMessageReply
 *
 * Reply: the cursor to ask more of, the documents (get_documents returns
 * the reply's own list; set_documents keeps new references to the given
 * documents), the reply flags and the offset of the first document in the
 * cursor; same ownership rules as above.
 *
 * Returns: the cursor to ask more of, 0 when the server keeps none
 */
guint64 mongo_message_reply_get_cursor_id (MongoMessageReply *reply);
/**
 * mongo_message_reply_set_cursor_id:
 * @reply: a #MongoMessageReply
 * @cursor_id: the cursor to ask more of, 0 for none
 */
void mongo_message_reply_set_cursor_id (MongoMessageReply *reply, guint64 cursor_id);
/**
 * mongo_message_reply_get_documents:
 * @reply: a #MongoMessageReply
 *
 * Returns: (transfer none) (nullable) (element-type GByteArray): the documents
 */
GList *mongo_message_reply_get_documents (MongoMessageReply *reply);
/**
 * mongo_message_reply_set_documents:
 * @reply: a #MongoMessageReply
 * @documents: (nullable) (element-type GByteArray): the documents, or NULL for none
 */
void mongo_message_reply_set_documents (MongoMessageReply *reply, GList *documents);
/**
 * mongo_message_reply_get_flags:
 * @reply: a #MongoMessageReply
 *
 * Returns: the reply flags
 */
MongoReplyFlags mongo_message_reply_get_flags (MongoMessageReply *reply);
/**
 * mongo_message_reply_set_flags:
 * @reply: a #MongoMessageReply
 * @flags: the reply flags
 */
void mongo_message_reply_set_flags (MongoMessageReply *reply, MongoReplyFlags flags);
/**
 * mongo_message_reply_get_offset:
 * @reply: a #MongoMessageReply
 *
 * Returns: the position of the reply's first document in the cursor
 */
guint mongo_message_reply_get_offset (MongoMessageReply *reply);
/**
 * mongo_message_reply_set_offset:
 * @reply: a #MongoMessageReply
 * @offset: the position of the reply's first document in the cursor
 */
void mongo_message_reply_set_offset (MongoMessageReply *reply, guint offset);

/**
 * mongo_message_update_get_collection:
 * @update: a #MongoMessageUpdate
 *
 * Update: the collection, the update flags, the query document selecting
 * what to change and the update document; same ownership rules as
 * above.
 *
 * Returns: (transfer none) (nullable): the collection name
 */
const gchar *mongo_message_update_get_collection (MongoMessageUpdate *update);
/**
 * mongo_message_update_set_collection:
 * @update: a #MongoMessageUpdate
 * @collection: (nullable): the text, or NULL
 */
void mongo_message_update_set_collection (MongoMessageUpdate *update, const gchar *collection);
/**
 * mongo_message_update_get_flags:
 * @update: a #MongoMessageUpdate
 *
 * Returns: the update flags
 */
MongoUpdateFlags mongo_message_update_get_flags (MongoMessageUpdate *update);
/**
 * mongo_message_update_set_flags:
 * @update: a #MongoMessageUpdate
 * @flags: the update flags
 */
void mongo_message_update_set_flags (MongoMessageUpdate *update, MongoUpdateFlags flags);
/**
 * mongo_message_update_get_query:
 * @update: a #MongoMessageUpdate
 *
 * Returns: (transfer none) (nullable): the document
 */
const MongoBson *mongo_message_update_get_query (MongoMessageUpdate *update);
/**
 * mongo_message_update_set_query:
 * @update: a #MongoMessageUpdate
 * @query: (nullable): the document, or NULL
 */
void mongo_message_update_set_query (MongoMessageUpdate *update, MongoBson *query);
/**
 * mongo_message_update_get_update:
 * @update: a #MongoMessageUpdate
 *
 * Returns: (transfer none) (nullable): the document
 */
const MongoBson *mongo_message_update_get_update (MongoMessageUpdate *update);
/**
 * mongo_message_update_set_update:
 * @update: a #MongoMessageUpdate
 * @update_: (nullable): the document, or NULL
 */
void mongo_message_update_set_update (MongoMessageUpdate *update, MongoBson *update_);

G_END_DECLS

#endif
