/* Client of a document database spoken over HTTP with JSON bodies:
 * sessions and credentials, databases and change watching, documents and
 * JSON field wrappers, queries and responses. */
#ifndef XEGALIP_XEGALIP_H
#define XEGALIP_XEGALIP_H

#include <glib-object.h>
#include <json-glib/json-glib.h>

G_BEGIN_DECLS

/* The library's error domain: the code of an error is the HTTP status of the
   server's answer, libsoup's transport status when there was none, or -1
   for an answer body that is too large or not the JSON expected.  */
#define COUCHDB_ERROR (couchdb_error_quark ())
GQuark couchdb_error_quark (void);

#define COUCHDB_TYPE_SESSION (couchdb_session_get_type ())
#define COUCHDB_SESSION(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_SESSION, CouchdbSession))
#define COUCHDB_IS_SESSION(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_SESSION))
#define COUCHDB_TYPE_CREDENTIALS (couchdb_credentials_get_type ())
#define COUCHDB_CREDENTIALS(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_CREDENTIALS, CouchdbCredentials))
#define COUCHDB_IS_CREDENTIALS(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_CREDENTIALS))
#define COUCHDB_TYPE_DATABASE (couchdb_database_get_type ())
#define COUCHDB_DATABASE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_DATABASE, CouchdbDatabase))
#define COUCHDB_IS_DATABASE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_DATABASE))
#define COUCHDB_TYPE_DOCUMENT (couchdb_document_get_type ())
#define COUCHDB_DOCUMENT(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_DOCUMENT, CouchdbDocument))
#define COUCHDB_IS_DOCUMENT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_DOCUMENT))
#define COUCHDB_TYPE_DESIGN_DOCUMENT (couchdb_design_document_get_type ())
#define COUCHDB_DESIGN_DOCUMENT(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_DESIGN_DOCUMENT, CouchdbDesignDocument))
#define COUCHDB_IS_DESIGN_DOCUMENT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_DESIGN_DOCUMENT))
#define COUCHDB_TYPE_DOCUMENT_CONTACT (couchdb_document_contact_get_type ())
#define COUCHDB_DOCUMENT_CONTACT(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_DOCUMENT_CONTACT, CouchdbDocumentContact))
#define COUCHDB_IS_DOCUMENT_CONTACT(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_DOCUMENT_CONTACT))
#define COUCHDB_TYPE_DOCUMENT_TASK (couchdb_document_task_get_type ())
#define COUCHDB_DOCUMENT_TASK(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_DOCUMENT_TASK, CouchdbDocumentTask))
#define COUCHDB_IS_DOCUMENT_TASK(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_DOCUMENT_TASK))
#define COUCHDB_TYPE_STRUCT_FIELD (couchdb_struct_field_get_type ())
#define COUCHDB_STRUCT_FIELD(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_STRUCT_FIELD, CouchdbStructField))
#define COUCHDB_IS_STRUCT_FIELD(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_STRUCT_FIELD))
#define COUCHDB_TYPE_ARRAY_FIELD (couchdb_array_field_get_type ())
#define COUCHDB_ARRAY_FIELD(obj) \
  (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_ARRAY_FIELD, CouchdbArrayField))
#define COUCHDB_IS_ARRAY_FIELD(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_ARRAY_FIELD))
#define COUCHDB_TYPE_QUERY (couchdb_query_get_type ())
#define COUCHDB_QUERY(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_QUERY, CouchdbQuery))
#define COUCHDB_IS_QUERY(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_QUERY))
#define COUCHDB_TYPE_RESPONSE (couchdb_response_get_type ())
#define COUCHDB_RESPONSE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), COUCHDB_TYPE_RESPONSE, CouchdbResponse))
#define COUCHDB_IS_RESPONSE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), COUCHDB_TYPE_RESPONSE))
#define COUCHDB_TYPE_DATABASE_INFO (couchdb_database_info_get_type ())
#define COUCHDB_TYPE_DOCUMENT_INFO (couchdb_document_info_get_type ())

#define COUCHDB_CREDENTIALS_TYPE_UNKNOWN (-1)
#define COUCHDB_CREDENTIALS_TYPE_OAUTH 0
#define COUCHDB_CREDENTIALS_TYPE_USERNAME_AND_PASSWORD 1

#define COUCHDB_DESIGN_DOCUMENT_LANGUAGE_UNKNOWN 0
#define COUCHDB_DESIGN_DOCUMENT_LANGUAGE_JAVASCRIPT 1
#define COUCHDB_DESIGN_DOCUMENT_LANGUAGE_PYTHON 2

#define COUCHDB_RECORD_TYPE_CONTACT "http://www.freedesktop.org/wiki/Specifications/desktopcouch/contact"
#define COUCHDB_RECORD_TYPE_TASK "http://www.freedesktop.org/wiki/Specifications/desktopcouch/task"

/* The library's objects, their classes and private parts.  Design
   documents, contacts and tasks are documents (the same structure) whose
   record type says what they hold; database and document information are
   reference-counted records; DBWatch is a database's change watch.  */
typedef struct _CouchdbSession CouchdbSession;
typedef struct _CouchdbSessionClass CouchdbSessionClass;
typedef struct _CouchdbSessionPrivate CouchdbSessionPrivate;
typedef struct _CouchdbCredentials CouchdbCredentials;
typedef struct _CouchdbCredentialsClass CouchdbCredentialsClass;
typedef struct _CouchdbCredentialsPrivate CouchdbCredentialsPrivate;
typedef struct _CouchdbDatabase CouchdbDatabase;
typedef struct _CouchdbDatabaseClass CouchdbDatabaseClass;
typedef struct _CouchdbDatabasePrivate CouchdbDatabasePrivate;
typedef struct _CouchdbDocument CouchdbDocument;
typedef struct _CouchdbDocumentClass CouchdbDocumentClass;
typedef struct _CouchdbDocumentPrivate CouchdbDocumentPrivate;
typedef struct _CouchdbDocument CouchdbDesignDocument;
typedef struct _CouchdbDocumentClass CouchdbDesignDocumentClass;
typedef struct _CouchdbDocument CouchdbDocumentContact;
typedef struct _CouchdbDocumentClass CouchdbDocumentContactClass;
typedef struct _CouchdbDocument CouchdbDocumentTask;
typedef struct _CouchdbDocumentClass CouchdbDocumentTaskClass;
typedef struct _CouchdbStructField CouchdbStructField;
typedef struct _CouchdbStructFieldClass CouchdbStructFieldClass;
typedef struct _CouchdbArrayField CouchdbArrayField;
typedef struct _CouchdbArrayFieldClass CouchdbArrayFieldClass;
typedef struct _CouchdbQuery CouchdbQuery;
typedef struct _CouchdbQueryClass CouchdbQueryClass;
typedef struct _CouchdbQueryPrivate CouchdbQueryPrivate;
typedef struct _CouchdbResponse CouchdbResponse;
typedef struct _CouchdbResponseClass CouchdbResponseClass;
typedef struct _CouchdbResponsePrivate CouchdbResponsePrivate;
typedef struct _CouchdbDatabaseInfo CouchdbDatabaseInfo;
typedef struct _CouchdbDocumentInfo CouchdbDocumentInfo;
typedef struct _DBWatch DBWatch;

/* The instance and class structures.  The class slots are the default
   handlers of the signals of the same names (authentication-failed,
   database_created, database_deleted; document_created, _updated,
   _deleted), emitted in the thread of the call that made the change, or
   by a change watch on the default main context.  The struct and array
   fields expose their JSON value: it belongs to the field.  */
struct _CouchdbSession {
  GObject parent;
  CouchdbSessionPrivate *priv;
};
struct _CouchdbSessionClass {
  GObjectClass parent_class;
  void (*authentication_failed) (CouchdbSession *session);
  void (*database_created) (CouchdbSession *session, const char *dbname);
  void (*database_deleted) (CouchdbSession *session, const char *dbname);
};
struct _CouchdbCredentials {
  GObject parent;
  CouchdbCredentialsPrivate *priv;
};
struct _CouchdbCredentialsClass {
  GObjectClass parent_class;
};
struct _CouchdbDatabase {
  GObject parent;
  CouchdbDatabasePrivate *priv;
};
struct _CouchdbDatabaseClass {
  GObjectClass parent_class;
  void (*document_created) (CouchdbDatabase *database, CouchdbDocument *document);
  void (*document_updated) (CouchdbDatabase *database, CouchdbDocument *document);
  void (*document_deleted) (CouchdbDatabase *database, const char *docid);
};
struct _CouchdbDocument {
  GObject parent;
  CouchdbDocumentPrivate *priv;
};
struct _CouchdbDocumentClass {
  GObjectClass parent_class;
};
struct _CouchdbStructField {
  GObject parent;
  JsonObject *json_object;
  char *uuid;
};
struct _CouchdbStructFieldClass {
  GObjectClass parent_class;
};
struct _CouchdbArrayField {
  GObject parent;
  JsonArray *json_array;
};
struct _CouchdbArrayFieldClass {
  GObjectClass parent_class;
};
/**
 * CouchdbQuery:query-options: (type GLib.HashTable(utf8,utf8))
 *
 * The query's options, each name to its value; setting it copies the table.
 */
struct _CouchdbQuery {
  GObject parent;
  CouchdbQueryPrivate *priv;
};
struct _CouchdbQueryClass {
  GObjectClass parent_class;
};
struct _CouchdbResponse {
  GObject parent;
  CouchdbResponsePrivate *priv;
};
struct _CouchdbResponseClass {
  GObjectClass parent_class;
};

/* Session.  A session talks to one server at URI.  Calls that take a
   GError ** return FALSE or NULL with *ERROR set (domain COUCHDB_ERROR, the
   HTTP status as code) when the server cannot be reached or answers with
   an error; the caller owns what they return unless said otherwise.
   Requests block the caller while it iterates the global default main
   context (so change watches keep running), and change watches are timers
   on that context: use the library from the thread that runs it.  The
   objects take no locks.  */
GType couchdb_session_get_type (void);
/**
 * couchdb_session_new:
 * @uri: (nullable): the server's URI, NULL for the default
 *
 * A new session.
 *
 * Returns: (transfer full): the session
 */
CouchdbSession *couchdb_session_new (const char *uri);
/**
 * couchdb_session_get_uri:
 * @session: a #CouchdbSession
 *
 * The session's uri.
 *
 * Returns: (transfer none): the URI
 */
const char *couchdb_session_get_uri (CouchdbSession *session);
/**
 * couchdb_session_enable_authentication:
 * @session: a #CouchdbSession
 * @credentials: (transfer none): the credentials, referenced
 */
void couchdb_session_enable_authentication (CouchdbSession *session, CouchdbCredentials *credentials);
/**
 * couchdb_session_disable_authentication:
 * @session: a #CouchdbSession
 *
 * Stops sending credentials with the requests.
 */
void couchdb_session_disable_authentication (CouchdbSession *session);
/**
 * couchdb_session_is_authentication_enabled:
 * @session: a #CouchdbSession
 *
 * Whether credentials are sent with the requests.
 */
gboolean couchdb_session_is_authentication_enabled (CouchdbSession *session);
/**
 * couchdb_session_send_message:
 * @session: a #CouchdbSession
 * @method: the HTTP method, "GET", "PUT", "POST" or "DELETE"
 * @url: the full URL of the request; one with a "." or ".." path segment is refused
 * @body: (nullable): the request body, or NULL
 * @parser: (nullable): the parser of the reply body, or NULL
 * @error: where the error is put, or NULL
 *
 * Sends one request; a reply body is parsed into PARSER when given.
 */
gboolean couchdb_session_send_message (CouchdbSession *session, const char *method, const char *url,
    const char *body, JsonParser *parser, GError **error);
/* The database names: free with couchdb_session_free_database_list.  */
/**
 * couchdb_session_list_databases:
 * @session: a #CouchdbSession
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (element-type utf8) (nullable): the names, NULL
 *   when there are none or with the error
 */
GSList *couchdb_session_list_databases (CouchdbSession *session, GError **error);
/**
 * couchdb_session_free_database_list:
 * @dblist: (transfer full) (element-type utf8) (nullable): the list; NULL
 *   is the empty list
 *
 * Frees each name and the list.
 */
void couchdb_session_free_database_list (GSList *dblist);
/**
 * couchdb_session_get_database_info:
 * @session: a #CouchdbSession
 * @dbname: the name of the database
 * @error: where the error is put, or NULL
 *
 * A new reference to the database's figures (couchdb_database_info_unref).
 *
 * Returns: (transfer full) (nullable): the figures, or NULL with the error
 */
CouchdbDatabaseInfo *couchdb_session_get_database_info (
    CouchdbSession *session, const char *dbname, GError **error);
/**
 * couchdb_session_create_database:
 * @session: a #CouchdbSession
 * @dbname: the name of the database to create
 * @error: where the error is put, or NULL
 *
 * Creates the database @dbname and emits "database-created"; FALSE with @error set on failure.
 */
gboolean couchdb_session_create_database (CouchdbSession *session, const char *dbname, GError **error);
/**
 * couchdb_session_delete_database:
 * @session: a #CouchdbSession
 * @dbname: the name of the database to delete
 * @error: where the error is put, or NULL
 *
 * Deletes the database @dbname and emits "database-deleted"; FALSE with @error set on failure.
 */
gboolean couchdb_session_delete_database (CouchdbSession *session, const char *dbname, GError **error);
/**
 * couchdb_session_compact_database:
 * @session: a #CouchdbSession
 * @dbname: the name of the database to compact
 * @error: where the error is put, or NULL
 *
 * Asks the server to compact the database @dbname; FALSE with @error set on failure.
 */
gboolean couchdb_session_compact_database (CouchdbSession *session, const char *dbname, GError **error);
/**
 * couchdb_session_replicate:
 * @session: a #CouchdbSession
 * @source: the database to copy from: a name on this server or the URL of a remote database
 * @target: the database to copy into: a name on this server or the URL of a remote database
 * @continuous: TRUE to have the server go on replicating the changes that come later
 * @error: where the error is put, or NULL
 *
 * Asks the server to replicate @source into @target; FALSE with @error set on failure.
 */
gboolean couchdb_session_replicate (
    CouchdbSession *session, const char *source, const char *target, gboolean continuous, GError **error);
/**
 * couchdb_session_get_database:
 * @session: a #CouchdbSession
 * @dbname: the name of the database
 * @error: where the error is put, or NULL
 *
 * A new database object for an existing database, or NULL with *ERROR set
 * when the server does not have it.
 *
 * Returns: (transfer full) (nullable): the database, or NULL with the error
 */
CouchdbDatabase *couchdb_session_get_database (CouchdbSession *session, const char *dbname, GError **error);

/* Credentials: an OAuth key set or a user name and password, kept as named
   items.  The constructors return new objects the caller owns; items are
   copied in and returned as the credentials' own strings.  */
GType couchdb_credentials_get_type (void);
/**
 * couchdb_credentials_new_with_oauth:
 * @consumer_key: the OAuth consumer key, copied
 * @consumer_secret: the OAuth consumer secret, copied
 * @token_key: the OAuth token, copied
 * @token_secret: the OAuth token secret, copied
 *
 * New OAuth credentials.
 *
 * Returns: (transfer full): the credentials
 */
CouchdbCredentials *couchdb_credentials_new_with_oauth (
    const char *consumer_key, const char *consumer_secret, const char *token_key, const char *token_secret);
/**
 * couchdb_credentials_new_with_username_and_password:
 * @username: the user name, copied
 * @password: the password, copied
 *
 * New user name and password credentials.
 *
 * Returns: (transfer full): the credentials
 */
CouchdbCredentials *couchdb_credentials_new_with_username_and_password (
    const char *username, const char *password);
/**
 * couchdb_credentials_get_auth_type:
 * @credentials: a #CouchdbCredentials
 *
 * The kind of the credentials: COUCHDB_CREDENTIALS_TYPE_OAUTH,
 * COUCHDB_CREDENTIALS_TYPE_USERNAME_AND_PASSWORD or COUCHDB_CREDENTIALS_TYPE_UNKNOWN.
 */
gint couchdb_credentials_get_auth_type (CouchdbCredentials *credentials);
/**
 * couchdb_credentials_get_item:
 * @credentials: a #CouchdbCredentials
 * @item: the item's name: "oauth_consumer_key", "oauth_consumer_secret", "oauth_token_key" and
 *   "oauth_token_secret" for OAuth, "username" and "password" otherwise
 *
 * The value of @item.
 *
 * Returns: (transfer none) (nullable): the item's value, or NULL
 */
const char *couchdb_credentials_get_item (CouchdbCredentials *credentials, const char *item);
/**
 * couchdb_credentials_set_item:
 * @credentials: a #CouchdbCredentials
 * @item: the item's name, copied ("username", "oauth_token_key", ...)
 * @value: (nullable): the value, copied
 *
 * Sets @item to @value.
 */
void couchdb_credentials_set_item (CouchdbCredentials *credentials, const char *item, const char *value);

/* Database information: a reference-counted record of the figures the
   server reports; strings belong to the record.  */
GType couchdb_database_info_get_type (void);
/**
 * couchdb_database_info_new:
 * @dbname: the database's name, copied
 * @doc_count: the number of documents in the database
 * @doc_del_count: the number of deleted documents
 * @update_seq: the database's update sequence number
 * @purge_seq: the database's purge sequence number
 * @compact_running: whether a compaction is running
 * @disk_size: the size of the database file, in bytes
 * @disk_format_version: the version of the file format
 * @instance_start_time: the time the database was opened, as the server reports it
 *
 * A new database info.
 *
 * Returns: (transfer full): the record
 */
CouchdbDatabaseInfo *couchdb_database_info_new (const char *dbname, gint doc_count, gint doc_del_count,
    gint update_seq, gint purge_seq, gboolean compact_running, gint disk_size, gint disk_format_version,
    gint instance_start_time);
/**
 * couchdb_database_info_ref: (skip)
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * Returns: (transfer full): @dbinfo
 */
CouchdbDatabaseInfo *couchdb_database_info_ref (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_unref: (skip)
 * @dbinfo: a #CouchdbDatabaseInfo
 */
void couchdb_database_info_unref (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_get_dbname:
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * The database's name.
 *
 * Returns: (transfer none): the database's name
 */
const char *couchdb_database_info_get_dbname (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_get_documents_count:
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * The number of documents in the database.
 */
gint couchdb_database_info_get_documents_count (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_get_deleted_documents_count:
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * The number of deleted documents in the database.
 */
gint couchdb_database_info_get_deleted_documents_count (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_get_update_sequence:
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * The database's update sequence number.
 */
gint couchdb_database_info_get_update_sequence (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_is_compact_running:
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * Whether a compaction of the database was running.
 */
gboolean couchdb_database_info_is_compact_running (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_get_disk_size:
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * The size of the database file, in bytes.
 */
gint couchdb_database_info_get_disk_size (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_get_disk_format_version:
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * The version of the database's file format.
 */
gint couchdb_database_info_get_disk_format_version (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_get_purge_sequence:
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * The database's purge sequence number.
 */
gint couchdb_database_info_get_purge_sequence (CouchdbDatabaseInfo *dbinfo);
/**
 * couchdb_database_info_get_instance_start_time:
 * @dbinfo: a #CouchdbDatabaseInfo
 *
 * The time the database was opened, as the server reports it.
 */
gint couchdb_database_info_get_instance_start_time (CouchdbDatabaseInfo *dbinfo);

/* Library helpers: TEXT escaped for a URI, and a new random UUID text;
   both return strings the caller frees with g_free.  */
/**
 * couchdb_uri_encode:
 * @text: the text to escape
 *
 * Returns: (transfer full): the escaped text
 */
char *couchdb_uri_encode (const char *text);
/**
 * generate_uuid:
 *
 * Returns: (transfer full): the UUID text
 */
char *generate_uuid (void);
/* Signal marshallers of the library's own signals.  */
/**
 * _couchdb_marshal_VOID__STRING_OBJECT:
 * @closure: the closure of the signal handler
 * @return_value: (nullable): unused, the signal returns nothing
 * @n_param_values: the number of values in @param_values, 3
 * @param_values: the instance, then the signal's string and object arguments
 * @invocation_hint: (nullable): unused
 * @marshal_data: (nullable): the callback to call instead of the closure's
 *
 * Calls a handler of a signal with a string and an object argument.
 */
void _couchdb_marshal_VOID__STRING_OBJECT (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);
/**
 * _couchdb_marshal_VOID__STRING_STRING:
 * @closure: the closure of the signal handler
 * @return_value: (nullable): unused, the signal returns nothing
 * @n_param_values: the number of values in @param_values, 3
 * @param_values: the instance, then the signal's two string arguments
 * @invocation_hint: (nullable): unused
 * @marshal_data: (nullable): the callback to call instead of the closure's
 *
 * Calls a handler of a signal with two string arguments.
 */
void _couchdb_marshal_VOID__STRING_STRING (GClosure *closure, GValue *return_value, guint n_param_values,
    const GValue *param_values, gpointer invocation_hint, gpointer marshal_data);

/* Databases and change watching.  Document lists hold new document
   objects: free them with couchdb_database_free_document_list.  Fetches
   return new objects, or NULL with *ERROR set.  put_document stores the
   document (new ones get the server's id) and takes the new revision into
   it; delete_document removes it
   from the database.  listen_for_changes starts a watch that emits
   document-created, -updated and -deleted as the server's change feed
   reports them (a second call only warns).  */
GType couchdb_database_get_type (void);
/**
 * couchdb_database_new:
 * @session: the session, kept with a reference
 * @dbname: the name of the database, copied
 *
 * A new database.
 *
 * Returns: (transfer full): the database
 */
CouchdbDatabase *couchdb_database_new (CouchdbSession *session, const char *dbname);
/**
 * couchdb_database_get_session:
 * @database: a #CouchdbDatabase
 *
 * The database's session.
 *
 * Returns: (transfer none): the session
 */
CouchdbSession *couchdb_database_get_session (CouchdbDatabase *database);
/**
 * couchdb_database_get_name:
 * @database: a #CouchdbDatabase
 *
 * The database's name.
 *
 * Returns: (transfer none): the name
 */
const char *couchdb_database_get_name (CouchdbDatabase *database);
/**
 * couchdb_database_get_all_documents:
 * @database: a #CouchdbDatabase
 * @error: where the error is put, or NULL
 *
 * Every document of the database.
 *
 * Returns: (transfer full) (element-type CouchdbDocument) (nullable): the
 *   documents, NULL when there are none or with the error
 */
GSList *couchdb_database_get_all_documents (CouchdbDatabase *database, GError **error);
/**
 * couchdb_database_get_design_documents:
 * @database: a #CouchdbDatabase
 * @error: where the error is put, or NULL
 *
 * The database's design documents.
 *
 * Returns: (transfer full) (element-type CouchdbDocument) (nullable): the
 *   documents, NULL when there are none or with the error
 */
GSList *couchdb_database_get_design_documents (CouchdbDatabase *database, GError **error);
/**
 * couchdb_database_execute_view:
 * @database: a #CouchdbDatabase
 * @design_doc: the design document's id, with or without its "_design/" prefix
 * @view_name: the name of the view in it
 * @error: where the error is put, or NULL
 *
 * Returns: (transfer full) (element-type CouchdbDocument) (nullable): the
 *   documents, NULL when there are none or with the error
 */
GSList *couchdb_database_execute_view (
    CouchdbDatabase *database, const char *design_doc, const char *view_name, GError **error);
/**
 * couchdb_database_free_document_list:
 * @doclist: (transfer full) (element-type CouchdbDocument) (nullable): the
 *   list; NULL is the empty list
 *
 * Releases each document and frees the list.
 */
void couchdb_database_free_document_list (GSList *doclist);
/**
 * couchdb_database_get_document:
 * @database: a #CouchdbDatabase
 * @docid: the document's id
 * @error: where the error is put, or NULL
 *
 * The document @docid.
 *
 * Returns: (transfer full) (nullable): the document, or NULL with the error
 */
CouchdbDocument *couchdb_database_get_document (CouchdbDatabase *database, const char *docid, GError **error);
/**
 * couchdb_database_get_design_document:
 * @database: a #CouchdbDatabase
 * @docid: the design document's id, with or without its "_design/" prefix
 * @error: where the error is put, or NULL
 *
 * The design document @docid.
 *
 * Returns: (transfer full) (nullable): the document, or NULL with the error
 */
CouchdbDesignDocument *couchdb_database_get_design_document (
    CouchdbDatabase *database, const char *docid, GError **error);
/**
 * couchdb_database_put_document:
 * @database: a #CouchdbDatabase
 * @document: the document to store; it takes the id and revision the server gives it
 * @error: where the error is put, or NULL
 *
 * Stores @document and emits "document-created" or "document-updated"; FALSE with @error set on
 * failure.
 */
gboolean couchdb_database_put_document (CouchdbDatabase *database, CouchdbDocument *document, GError **error);
/**
 * couchdb_database_delete_document:
 * @database: a #CouchdbDatabase
 * @document: the document to delete, with its id and revision
 * @error: where the error is put, or NULL
 *
 * Deletes @document from the database and emits "document-deleted"; FALSE with @error set on
 * failure, and FALSE without an error when @document has no id or no revision.
 */
gboolean couchdb_database_delete_document (
    CouchdbDatabase *database, CouchdbDocument *document, GError **error);
/**
 * couchdb_database_listen_for_changes:
 * @database: a #CouchdbDatabase
 *
 * Starts watching the database's changes, emitting "document-created", "document-updated" and
 * "document-deleted" as they come.
 */
void couchdb_database_listen_for_changes (CouchdbDatabase *database);
/**
 * dbwatch_new: (skip)
 * @database: the database, kept without a reference
 * @update_seq: the update sequence number after which changes are reported
 *
 * A new change watch on @database from @update_seq.
 *
 * Returns: (transfer full): the watch (dbwatch_free)
 */
DBWatch *dbwatch_new (CouchdbDatabase *database, gint update_seq);
/**
 * dbwatch_free:
 * @watch: (transfer full): the watch
 */
void dbwatch_free (DBWatch *watch);

/* Documents: a JSON object with typed field access.  Getters return values
   the document owns (strings, the JSON object) or, for struct and array
   fields, new wrapper objects the caller unrefs; setters copy.  An absent
   field reads as NULL, FALSE or 0.  The field-name and attachment lists
   are GSLists of the document's own strings: free the list only
   (g_slist_free).  couchdb_document_to_string returns new JSON text.  */
GType couchdb_document_get_type (void);
/**
 * couchdb_document_new:
 *
 * A new document.
 *
 * Returns: (transfer full): the document
 */
CouchdbDocument *couchdb_document_new (void);
/**
 * couchdb_document_new_from_json_object:
 * @json_object: (transfer none): the object, shared (referenced)
 *
 * A new document sharing @json_object.
 *
 * Returns: (transfer full): the document
 */
CouchdbDocument *couchdb_document_new_from_json_object (JsonObject *json_object);
/**
 * couchdb_document_set_from_json_object:
 * @document: a #CouchdbDocument
 * @json_object: (transfer none): the object, shared (referenced)
 */
void couchdb_document_set_from_json_object (CouchdbDocument *document, JsonObject *json_object);
/**
 * couchdb_document_get_json_object:
 * @document: a #CouchdbDocument
 *
 * The document's json object.
 *
 * Returns: (transfer none): the object
 */
JsonObject *couchdb_document_get_json_object (CouchdbDocument *document);
/**
 * couchdb_document_get_id:
 * @document: a #CouchdbDocument
 *
 * The document's id.
 *
 * Returns: (transfer none) (nullable): the id, or NULL
 */
const char *couchdb_document_get_id (CouchdbDocument *document);
/**
 * couchdb_document_set_id:
 * @document: a #CouchdbDocument
 * @id: the id, copied
 *
 * Sets the document's id.
 */
void couchdb_document_set_id (CouchdbDocument *document, const char *id);
/**
 * couchdb_document_get_revision:
 * @document: a #CouchdbDocument
 *
 * The document's revision.
 *
 * Returns: (transfer none) (nullable): the revision, or NULL
 */
const char *couchdb_document_get_revision (CouchdbDocument *document);
/**
 * couchdb_document_set_revision:
 * @document: a #CouchdbDocument
 * @revision: the revision, copied
 *
 * Sets the document's revision.
 */
void couchdb_document_set_revision (CouchdbDocument *document, const char *revision);
/**
 * couchdb_document_has_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 *
 * Whether the document has a field called @field.
 */
gboolean couchdb_document_has_field (CouchdbDocument *document, const char *field);
/**
 * couchdb_document_remove_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 *
 * Removes the field called @field.
 */
void couchdb_document_remove_field (CouchdbDocument *document, const char *field);
/**
 * couchdb_document_get_field_names:
 * @document: a #CouchdbDocument
 *
 * The names of the document's fields.
 *
 * Returns: (transfer container) (element-type utf8) (nullable): the
 *   names
 */
GSList *couchdb_document_get_field_names (CouchdbDocument *document);
/**
 * couchdb_document_get_field_type:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 *
 * The type of @field.
 */
GType couchdb_document_get_field_type (CouchdbDocument *document, const char *field);
/**
 * couchdb_document_get_boolean_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 *
 * The boolean value of @field.
 */
gboolean couchdb_document_get_boolean_field (CouchdbDocument *document, const char *field);
/**
 * couchdb_document_set_boolean_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 * @value: the value to store
 *
 * Sets @field to the boolean @value.
 */
void couchdb_document_set_boolean_field (CouchdbDocument *document, const char *field, gboolean value);
/**
 * couchdb_document_get_int_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 *
 * The int value of @field.
 */
gint couchdb_document_get_int_field (CouchdbDocument *document, const char *field);
/**
 * couchdb_document_set_int_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 * @value: the value to store
 *
 * Sets @field to the int @value.
 */
void couchdb_document_set_int_field (CouchdbDocument *document, const char *field, gint value);
/**
 * couchdb_document_get_double_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 *
 * The double value of @field.
 */
gdouble couchdb_document_get_double_field (CouchdbDocument *document, const char *field);
/**
 * couchdb_document_set_double_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 * @value: the value to store
 *
 * Sets @field to the double @value.
 */
void couchdb_document_set_double_field (CouchdbDocument *document, const char *field, gdouble value);
/**
 * couchdb_document_get_string_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 *
 * The string value of @field.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const char *couchdb_document_get_string_field (CouchdbDocument *document, const char *field);
/**
 * couchdb_document_set_string_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 * @value: (nullable): the value, copied; NULL removes the field
 *
 * Sets @field to the string @value.
 */
void couchdb_document_set_string_field (CouchdbDocument *document, const char *field, const char *value);
/**
 * couchdb_document_get_struct_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 *
 * The struct value of @field.
 *
 * Returns: (transfer full) (nullable): the field, or NULL
 */
CouchdbStructField *couchdb_document_get_struct_field (CouchdbDocument *document, const char *field);
/**
 * couchdb_document_set_struct_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 * @value: the struct field whose JSON object is stored, shared: later changes to it show in the
 *   document
 *
 * Sets @field to the struct @value.
 */
void couchdb_document_set_struct_field (
    CouchdbDocument *document, const char *field, CouchdbStructField *value);
/**
 * couchdb_document_get_array_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 *
 * The array value of @field.
 *
 * Returns: (transfer full) (nullable): the field, or NULL
 */
CouchdbArrayField *couchdb_document_get_array_field (CouchdbDocument *document, const char *field);
/**
 * couchdb_document_set_array_field:
 * @document: a #CouchdbDocument
 * @field: the name of the field
 * @value: the array field whose JSON array is stored, shared: later changes to it show in the
 *   document
 *
 * Sets @field to the array @value.
 */
void couchdb_document_set_array_field (
    CouchdbDocument *document, const char *field, CouchdbArrayField *value);
/**
 * couchdb_document_get_record_type:
 * @document: a #CouchdbDocument
 *
 * The document's record type.
 *
 * Returns: (transfer none) (nullable): the record type, or NULL
 */
const char *couchdb_document_get_record_type (CouchdbDocument *document);
/**
 * couchdb_document_set_record_type:
 * @document: a #CouchdbDocument
 * @record_type: the record type's URI, copied, such as COUCHDB_RECORD_TYPE_CONTACT
 *
 * Sets the document's record type.
 */
void couchdb_document_set_record_type (CouchdbDocument *document, const char *record_type);
/**
 * couchdb_document_is_contact:
 * @document: a #CouchdbDocument
 *
 * Whether the document's record type is COUCHDB_RECORD_TYPE_CONTACT.
 */
gboolean couchdb_document_is_contact (CouchdbDocument *document);
/**
 * couchdb_document_is_task:
 * @document: a #CouchdbDocument
 *
 * Whether the document's record type is COUCHDB_RECORD_TYPE_TASK.
 */
gboolean couchdb_document_is_task (CouchdbDocument *document);
/**
 * couchdb_document_get_application_annotations:
 * @document: a #CouchdbDocument
 *
 * The document's application annotations.
 *
 * Returns: (transfer full) (nullable): the annotations, or NULL
 */
CouchdbStructField *couchdb_document_get_application_annotations (CouchdbDocument *document);
/**
 * couchdb_document_set_application_annotations:
 * @document: a #CouchdbDocument
 * @annotations: the annotations, stored in the "application_annotations" field and shared as by
 *   couchdb_document_set_struct_field()
 *
 * Sets the document's application annotations.
 */
void couchdb_document_set_application_annotations (
    CouchdbDocument *document, CouchdbStructField *annotations);
/**
 * couchdb_document_list_attachments:
 * @document: a #CouchdbDocument
 *
 * Returns: (transfer container) (element-type utf8) (nullable): the
 *   attachments' names
 */
GSList *couchdb_document_list_attachments (CouchdbDocument *document);
/**
 * couchdb_document_to_string:
 * @document: a #CouchdbDocument
 *
 * Returns: (transfer full): the JSON text
 */
char *couchdb_document_to_string (CouchdbDocument *document);
/**
 * get_type_from_field:
 * @json_object: the JSON object holding the field
 * @field: the name of the field
 *
 * The type of the member @field of @json_object: #COUCHDB_TYPE_STRUCT_FIELD for an object,
 * #COUCHDB_TYPE_ARRAY_FIELD for an array, the value's type otherwise; G_TYPE_INVALID when there is
 * no such member.
 */
GType get_type_from_field (JsonObject *json_object, const char *field);

/* Design documents: views by name (list_views returns copies, freed with
   couchdb_design_document_free_views_list) and their language.  */
GType couchdb_design_document_get_type (void);
/**
 * couchdb_design_document_new:
 *
 * A new design document.
 *
 * Returns: (transfer full): the document
 */
CouchdbDesignDocument *couchdb_design_document_new (void);
/**
 * couchdb_design_document_list_views:
 * @document: a #CouchdbDesignDocument
 *
 * Returns: (transfer full) (element-type utf8) (nullable): the views' names
 */
GSList *couchdb_design_document_list_views (CouchdbDesignDocument *document);
/**
 * couchdb_design_document_free_views_list:
 * @list: (transfer full) (element-type utf8) (nullable): the list
 */
void couchdb_design_document_free_views_list (GSList *list);
/**
 * couchdb_design_document_add_view:
 * @document: a #CouchdbDesignDocument
 * @name: the name of the view, replacing a view of the same name
 * @map: (nullable): the map function, or NULL
 * @reduce: (nullable): the reduce function, or NULL
 */
void couchdb_design_document_add_view (
    CouchdbDesignDocument *document, const char *name, const char *map, const char *reduce);
/**
 * couchdb_design_document_delete_view:
 * @document: a #CouchdbDesignDocument
 * @name: the name of the view
 *
 * Removes the view called @name.
 */
void couchdb_design_document_delete_view (CouchdbDesignDocument *document, const char *name);
/**
 * couchdb_design_document_get_language:
 * @document: a #CouchdbDesignDocument
 *
 * The language of the views: COUCHDB_DESIGN_DOCUMENT_LANGUAGE_JAVASCRIPT,
 * COUCHDB_DESIGN_DOCUMENT_LANGUAGE_PYTHON or COUCHDB_DESIGN_DOCUMENT_LANGUAGE_UNKNOWN.
 */
gint couchdb_design_document_get_language (CouchdbDesignDocument *document);
/**
 * couchdb_design_document_set_language:
 * @document: a #CouchdbDesignDocument
 * @language: COUCHDB_DESIGN_DOCUMENT_LANGUAGE_JAVASCRIPT or
 *   COUCHDB_DESIGN_DOCUMENT_LANGUAGE_PYTHON; any other value leaves the language as it is
 *
 * Sets the language of the views.
 */
void couchdb_design_document_set_language (CouchdbDesignDocument *document, gint language);

/* Task and contact records: documents of the task and contact record
   types with named accessors, following the document rules above.  The
   contact's collections (e-mail, phone, address, instant-messaging and web
   addresses) are read as lists of new struct fields, each with its uuid,
   that the caller frees (g_slist_free_full with g_object_unref); writing a
   list replaces the whole collection and leaves out items without their
   required value.  The *_new functions make one such item, with a fresh
   uuid when UUID is NULL.  */
GType couchdb_document_task_get_type (void);
/**
 * couchdb_document_task_new:
 *
 * A new task.
 *
 * Returns: (transfer full): the task
 */
CouchdbDocumentTask *couchdb_document_task_new (void);
/**
 * couchdb_document_task_get_summary:
 * @document: a #CouchdbDocumentTask
 *
 * The task's summary.
 *
 * Returns: (transfer none) (nullable): the summary, or NULL
 */
const char *couchdb_document_task_get_summary (CouchdbDocumentTask *document);
/**
 * couchdb_document_task_set_summary:
 * @document: a #CouchdbDocumentTask
 * @summary: the summary, copied
 *
 * Sets the task's summary.
 */
void couchdb_document_task_set_summary (CouchdbDocumentTask *document, const char *summary);
/**
 * couchdb_document_task_get_description:
 * @document: a #CouchdbDocumentTask
 *
 * The task's description.
 *
 * Returns: (transfer none) (nullable): the description, or NULL
 */
const char *couchdb_document_task_get_description (CouchdbDocumentTask *document);
/**
 * couchdb_document_task_set_description:
 * @document: a #CouchdbDocumentTask
 * @description: the description, copied
 *
 * Sets the task's description.
 */
void couchdb_document_task_set_description (CouchdbDocumentTask *document, const char *description);

/* Contact records.  couchdb_document_contact_new returns a new document
   (g_object_unref) whose record type is already the contact type.  The
   string getters return the document's own string for the member of the
   same name, or NULL when it is absent; the setters copy a non-NULL value
   in (NULL is refused with a critical).  Getters and setters both refuse,
   with a critical, a document whose record type is not the contact type.
   The collection getters return a new GSList of new struct fields, one per
   entry, each carrying its entry key as uuid: free with
   g_slist_free_full (list, g_object_unref); an absent collection reads as
   NULL.  The collection setters replace the whole collection with the
   list's items (the list stays the caller's), leaving out items without a
   uuid or without their required value (address, number, or street for
   postal addresses); only the known keys of each item are written.  */
GType couchdb_document_contact_get_type (void);
/**
 * couchdb_document_contact_new:
 *
 * A new contact.
 *
 * Returns: (transfer full): the contact
 */
CouchdbDocumentContact *couchdb_document_contact_new (void);
/**
 * couchdb_document_contact_get_title:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's title.
 *
 * Returns: (transfer none) (nullable): the title, or NULL
 */
const char *couchdb_document_contact_get_title (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_title:
 * @document: a #CouchdbDocumentContact
 * @title: the title, copied; not NULL
 *
 * Sets the contact's title.
 */
void couchdb_document_contact_set_title (CouchdbDocumentContact *document, const char *title);
/**
 * couchdb_document_contact_get_first_name:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's first name.
 *
 * Returns: (transfer none) (nullable): the first name, or NULL
 */
const char *couchdb_document_contact_get_first_name (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_first_name:
 * @document: a #CouchdbDocumentContact
 * @first_name: the first name, copied; not NULL
 *
 * Sets the contact's first name.
 */
void couchdb_document_contact_set_first_name (CouchdbDocumentContact *document, const char *first_name);
/**
 * couchdb_document_contact_get_middle_name:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's middle name.
 *
 * Returns: (transfer none) (nullable): the middle name, or NULL
 */
const char *couchdb_document_contact_get_middle_name (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_middle_name:
 * @document: a #CouchdbDocumentContact
 * @middle_name: the middle name, copied; not NULL
 *
 * Sets the contact's middle name.
 */
void couchdb_document_contact_set_middle_name (CouchdbDocumentContact *document, const char *middle_name);
/**
 * couchdb_document_contact_get_last_name:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's last name.
 *
 * Returns: (transfer none) (nullable): the last name, or NULL
 */
const char *couchdb_document_contact_get_last_name (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_last_name:
 * @document: a #CouchdbDocumentContact
 * @last_name: the last name, copied; not NULL
 *
 * Sets the contact's last name.
 */
void couchdb_document_contact_set_last_name (CouchdbDocumentContact *document, const char *last_name);
/**
 * couchdb_document_contact_get_suffix:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's suffix.
 *
 * Returns: (transfer none) (nullable): the suffix, or NULL
 */
const char *couchdb_document_contact_get_suffix (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_suffix:
 * @document: a #CouchdbDocumentContact
 * @suffix: the suffix of the name ("Jr.", ...), copied; not NULL
 *
 * Sets the contact's suffix.
 */
void couchdb_document_contact_set_suffix (CouchdbDocumentContact *document, const char *suffix);
/**
 * couchdb_document_contact_get_nick_name:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's nick name.
 *
 * Returns: (transfer none) (nullable): the nick name, or NULL
 */
const char *couchdb_document_contact_get_nick_name (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_nick_name:
 * @document: a #CouchdbDocumentContact
 * @nick_name: the nickname, copied; not NULL
 *
 * Sets the contact's nick name.
 */
void couchdb_document_contact_set_nick_name (CouchdbDocumentContact *document, const char *nick_name);
/**
 * couchdb_document_contact_get_spouse_name:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's spouse name.
 *
 * Returns: (transfer none) (nullable): the spouse name, or NULL
 */
const char *couchdb_document_contact_get_spouse_name (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_spouse_name:
 * @document: a #CouchdbDocumentContact
 * @spouse_name: the spouse's name, copied; not NULL
 *
 * Sets the contact's spouse name.
 */
void couchdb_document_contact_set_spouse_name (CouchdbDocumentContact *document, const char *spouse_name);
/**
 * couchdb_document_contact_get_birth_date:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's birth date.
 *
 * Returns: (transfer none) (nullable): the birth date, or NULL
 */
const char *couchdb_document_contact_get_birth_date (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_birth_date:
 * @document: a #CouchdbDocumentContact
 * @birth_date: the birth date as text, copied; not NULL
 *
 * Sets the contact's birth date.
 */
void couchdb_document_contact_set_birth_date (CouchdbDocumentContact *document, const char *birth_date);
/**
 * couchdb_document_contact_get_wedding_date:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's wedding date.
 *
 * Returns: (transfer none) (nullable): the wedding date, or NULL
 */
const char *couchdb_document_contact_get_wedding_date (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_wedding_date:
 * @document: a #CouchdbDocumentContact
 * @wedding_date: the wedding date as text, copied; not NULL
 *
 * Sets the contact's wedding date.
 */
void couchdb_document_contact_set_wedding_date (CouchdbDocumentContact *document, const char *wedding_date);
/**
 * couchdb_document_contact_get_company:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's company.
 *
 * Returns: (transfer none) (nullable): the company, or NULL
 */
const char *couchdb_document_contact_get_company (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_company:
 * @document: a #CouchdbDocumentContact
 * @company: the company's name, copied; not NULL
 *
 * Sets the contact's company.
 */
void couchdb_document_contact_set_company (CouchdbDocumentContact *document, const char *company);
/**
 * couchdb_document_contact_get_department:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's department.
 *
 * Returns: (transfer none) (nullable): the department, or NULL
 */
const char *couchdb_document_contact_get_department (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_department:
 * @document: a #CouchdbDocumentContact
 * @department: the department's name, copied; not NULL
 *
 * Sets the contact's department.
 */
void couchdb_document_contact_set_department (CouchdbDocumentContact *document, const char *department);
/**
 * couchdb_document_contact_get_job_title:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's job title.
 *
 * Returns: (transfer none) (nullable): the job title, or NULL
 */
const char *couchdb_document_contact_get_job_title (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_job_title:
 * @document: a #CouchdbDocumentContact
 * @job_title: the job title, copied; not NULL
 *
 * Sets the contact's job title.
 */
void couchdb_document_contact_set_job_title (CouchdbDocumentContact *document, const char *job_title);
/**
 * couchdb_document_contact_get_manager_name:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's manager name.
 *
 * Returns: (transfer none) (nullable): the manager name, or NULL
 */
const char *couchdb_document_contact_get_manager_name (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_manager_name:
 * @document: a #CouchdbDocumentContact
 * @manager_name: the manager's name, copied; not NULL
 *
 * Sets the contact's manager name.
 */
void couchdb_document_contact_set_manager_name (CouchdbDocumentContact *document, const char *manager_name);
/**
 * couchdb_document_contact_get_assistant_name:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's assistant name.
 *
 * Returns: (transfer none) (nullable): the assistant name, or NULL
 */
const char *couchdb_document_contact_get_assistant_name (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_assistant_name:
 * @document: a #CouchdbDocumentContact
 * @assistant_name: the assistant's name, copied; not NULL
 *
 * Sets the contact's assistant name.
 */
void couchdb_document_contact_set_assistant_name (
    CouchdbDocumentContact *document, const char *assistant_name);
/**
 * couchdb_document_contact_get_office:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's office.
 *
 * Returns: (transfer none) (nullable): the office, or NULL
 */
const char *couchdb_document_contact_get_office (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_office:
 * @document: a #CouchdbDocumentContact
 * @office: the office, copied; not NULL
 *
 * Sets the contact's office.
 */
void couchdb_document_contact_set_office (CouchdbDocumentContact *document, const char *office);
/**
 * couchdb_document_contact_get_categories:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's categories.
 *
 * Returns: (transfer none) (nullable): the categories, or NULL
 */
const char *couchdb_document_contact_get_categories (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_categories:
 * @document: a #CouchdbDocumentContact
 * @categories: the categories as one text, copied; not NULL
 *
 * Sets the contact's categories.
 */
void couchdb_document_contact_set_categories (CouchdbDocumentContact *document, const char *categories);
/**
 * couchdb_document_contact_get_notes:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's notes.
 *
 * Returns: (transfer none) (nullable): the notes, or NULL
 */
const char *couchdb_document_contact_get_notes (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_notes:
 * @document: a #CouchdbDocumentContact
 * @notes: the notes, copied; not NULL
 *
 * Sets the contact's notes.
 */
void couchdb_document_contact_set_notes (CouchdbDocumentContact *document, const char *notes);
/**
 * couchdb_document_contact_get_email_addresses:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's email addresses.
 *
 * Returns: (transfer full) (element-type CouchdbStructField) (nullable): the
 *   entries, NULL when absent
 */
GSList *couchdb_document_contact_get_email_addresses (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_email_addresses:
 * @document: a #CouchdbDocumentContact
 * @list: (element-type CouchdbStructField) (nullable): the entries
 *
 * Sets the contact's email addresses.
 */
void couchdb_document_contact_set_email_addresses (CouchdbDocumentContact *document, GSList *list);
/**
 * couchdb_document_contact_get_phone_numbers:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's phone numbers.
 *
 * Returns: (transfer full) (element-type CouchdbStructField) (nullable): the
 *   entries, NULL when absent
 */
GSList *couchdb_document_contact_get_phone_numbers (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_phone_numbers:
 * @document: a #CouchdbDocumentContact
 * @list: (element-type CouchdbStructField) (nullable): the entries
 *
 * Sets the contact's phone numbers.
 */
void couchdb_document_contact_set_phone_numbers (CouchdbDocumentContact *document, GSList *list);
/**
 * couchdb_document_contact_get_addresses:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's addresses.
 *
 * Returns: (transfer full) (element-type CouchdbStructField) (nullable): the
 *   entries, NULL when absent
 */
GSList *couchdb_document_contact_get_addresses (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_addresses:
 * @document: a #CouchdbDocumentContact
 * @list: (element-type CouchdbStructField) (nullable): the entries
 *
 * Sets the contact's addresses.
 */
void couchdb_document_contact_set_addresses (CouchdbDocumentContact *document, GSList *list);
/**
 * couchdb_document_contact_get_im_addresses:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's im addresses.
 *
 * Returns: (transfer full) (element-type CouchdbStructField) (nullable): the
 *   entries, NULL when absent
 */
GSList *couchdb_document_contact_get_im_addresses (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_im_addresses:
 * @document: a #CouchdbDocumentContact
 * @list: (element-type CouchdbStructField) (nullable): the entries
 *
 * Sets the contact's im addresses.
 */
void couchdb_document_contact_set_im_addresses (CouchdbDocumentContact *document, GSList *list);
/**
 * couchdb_document_contact_get_urls:
 * @document: a #CouchdbDocumentContact
 *
 * The contact's urls.
 *
 * Returns: (transfer full) (element-type CouchdbStructField) (nullable): the
 *   entries, NULL when absent
 */
GSList *couchdb_document_contact_get_urls (CouchdbDocumentContact *document);
/**
 * couchdb_document_contact_set_urls:
 * @document: a #CouchdbDocumentContact
 * @list: (element-type CouchdbStructField) (nullable): the entries
 *
 * Sets the contact's urls.
 */
void couchdb_document_contact_set_urls (CouchdbDocumentContact *document, GSList *list);

/* Contact collection items: struct fields for one e-mail, phone, postal,
   instant-messaging or web address.  The *_new functions return a new
   struct field (g_object_unref) with UUID as its uuid, or a freshly
   generated one when UUID is NULL; NULL values are left unset.  Getters
   return the item's own string, or NULL when unset (a postal address's
   street is also read from an older "street" key, the phone priority reads
   as 0).  The e-mail, phone-number, instant-messaging and web address
   setters and the instant-messaging description and protocol setters copy
   a non-NULL value and refuse NULL with a critical; the other setters copy
   the value or remove the key on NULL.  Every accessor refuses a NULL
   field with a critical.  */
/**
 * couchdb_document_contact_email_new:
 * @uuid: (nullable): the uuid, NULL for a fresh one
 * @address: (nullable): the address, or NULL
 * @description: (nullable): the description, or NULL
 *
 * A new e-mail address item.
 *
 * Returns: (transfer full): the item
 */
CouchdbStructField *couchdb_document_contact_email_new (
    const char *uuid, const char *address, const char *description);
/**
 * couchdb_document_contact_email_get_address:
 * @sf: an e-mail address item
 *
 * The e-mail item's address.
 *
 * Returns: (transfer none) (nullable): the address, or NULL
 */
const char *couchdb_document_contact_email_get_address (CouchdbStructField *sf);
/**
 * couchdb_document_contact_email_set_address:
 * @sf: an e-mail address item
 * @email: the e-mail address, copied; not NULL
 *
 * Sets the e-mail item's address.
 */
void couchdb_document_contact_email_set_address (CouchdbStructField *sf, const char *email);
/**
 * couchdb_document_contact_email_get_description:
 * @sf: an e-mail address item
 *
 * The e-mail item's description.
 *
 * Returns: (transfer none) (nullable): the description, or NULL
 */
const char *couchdb_document_contact_email_get_description (CouchdbStructField *sf);
/**
 * couchdb_document_contact_email_set_description:
 * @sf: an e-mail address item
 * @description: (nullable): the description, copied; NULL removes it
 *
 * Sets the e-mail item's description.
 */
void couchdb_document_contact_email_set_description (CouchdbStructField *sf, const char *description);
/**
 * couchdb_document_contact_phone_new:
 * @uuid: (nullable): the uuid, NULL for a fresh one
 * @number: (nullable): the number, or NULL
 * @description: (nullable): the description, or NULL
 * @priority: the number's priority, stored as given
 *
 * A new phone number item.
 *
 * Returns: (transfer full): the item
 */
CouchdbStructField *couchdb_document_contact_phone_new (
    const char *uuid, const char *number, const char *description, gint priority);
/**
 * couchdb_document_contact_phone_get_number:
 * @sf: a phone number item
 *
 * The phone item's number.
 *
 * Returns: (transfer none) (nullable): the number, or NULL
 */
const char *couchdb_document_contact_phone_get_number (CouchdbStructField *sf);
/**
 * couchdb_document_contact_phone_set_number:
 * @sf: a phone number item
 * @number: the phone number, copied; not NULL
 *
 * Sets the phone item's number.
 */
void couchdb_document_contact_phone_set_number (CouchdbStructField *sf, const char *number);
/**
 * couchdb_document_contact_phone_get_description:
 * @sf: a phone number item
 *
 * The phone item's description.
 *
 * Returns: (transfer none) (nullable): the description, or NULL
 */
const char *couchdb_document_contact_phone_get_description (CouchdbStructField *sf);
/**
 * couchdb_document_contact_phone_set_description:
 * @sf: a phone number item
 * @description: (nullable): the description, copied; NULL removes it
 *
 * Sets the phone item's description.
 */
void couchdb_document_contact_phone_set_description (CouchdbStructField *sf, const char *description);
/**
 * couchdb_document_contact_phone_get_priority:
 * @sf: a phone number item
 *
 * The phone item's priority.
 */
gint couchdb_document_contact_phone_get_priority (CouchdbStructField *sf);
/**
 * couchdb_document_contact_phone_set_priority:
 * @sf: a phone number item
 * @priority: the number's priority, stored as given
 *
 * Sets the phone item's priority.
 */
void couchdb_document_contact_phone_set_priority (CouchdbStructField *sf, gint priority);
/**
 * couchdb_document_contact_address_new:
 * @uuid: (nullable): the uuid, NULL for a fresh one
 * @street: (nullable): the street, or NULL
 * @ext_street: (nullable): the ext street, or NULL
 * @city: (nullable): the city, or NULL
 * @state: (nullable): the state, or NULL
 * @country: (nullable): the country, or NULL
 * @postalcode: (nullable): the postalcode, or NULL
 * @pobox: (nullable): the pobox, or NULL
 * @description: (nullable): the description, or NULL
 *
 * A new postal address item.
 *
 * Returns: (transfer full): the item
 */
CouchdbStructField *couchdb_document_contact_address_new (const char *uuid, const char *street,
    const char *ext_street, const char *city, const char *state, const char *country, const char *postalcode,
    const char *pobox, const char *description);
/**
 * couchdb_document_contact_address_get_street:
 * @sf: a postal address item
 *
 * The postal address item's street.
 *
 * Returns: (transfer none) (nullable): the street, or NULL
 */
const char *couchdb_document_contact_address_get_street (CouchdbStructField *sf);
/**
 * couchdb_document_contact_address_set_street:
 * @sf: a postal address item
 * @street: (nullable): the street, copied; NULL removes it
 *
 * Sets the postal address item's street.
 */
void couchdb_document_contact_address_set_street (CouchdbStructField *sf, const char *street);
/**
 * couchdb_document_contact_address_get_ext_street:
 * @sf: a postal address item
 *
 * The postal address item's ext street.
 *
 * Returns: (transfer none) (nullable): the ext street, or NULL
 */
const char *couchdb_document_contact_address_get_ext_street (CouchdbStructField *sf);
/**
 * couchdb_document_contact_address_set_ext_street:
 * @sf: a postal address item
 * @ext_street: (nullable): the ext street, copied; NULL removes it
 *
 * Sets the postal address item's ext street.
 */
void couchdb_document_contact_address_set_ext_street (CouchdbStructField *sf, const char *ext_street);
/**
 * couchdb_document_contact_address_get_city:
 * @sf: a postal address item
 *
 * The postal address item's city.
 *
 * Returns: (transfer none) (nullable): the city, or NULL
 */
const char *couchdb_document_contact_address_get_city (CouchdbStructField *sf);
/**
 * couchdb_document_contact_address_set_city:
 * @sf: a postal address item
 * @city: (nullable): the city, copied; NULL removes it
 *
 * Sets the postal address item's city.
 */
void couchdb_document_contact_address_set_city (CouchdbStructField *sf, const char *city);
/**
 * couchdb_document_contact_address_get_state:
 * @sf: a postal address item
 *
 * The postal address item's state.
 *
 * Returns: (transfer none) (nullable): the state, or NULL
 */
const char *couchdb_document_contact_address_get_state (CouchdbStructField *sf);
/**
 * couchdb_document_contact_address_set_state:
 * @sf: a postal address item
 * @state: (nullable): the state, copied; NULL removes it
 *
 * Sets the postal address item's state.
 */
void couchdb_document_contact_address_set_state (CouchdbStructField *sf, const char *state);
/**
 * couchdb_document_contact_address_get_country:
 * @sf: a postal address item
 *
 * The postal address item's country.
 *
 * Returns: (transfer none) (nullable): the country, or NULL
 */
const char *couchdb_document_contact_address_get_country (CouchdbStructField *sf);
/**
 * couchdb_document_contact_address_set_country:
 * @sf: a postal address item
 * @country: (nullable): the country, copied; NULL removes it
 *
 * Sets the postal address item's country.
 */
void couchdb_document_contact_address_set_country (CouchdbStructField *sf, const char *country);
/**
 * couchdb_document_contact_address_get_postalcode:
 * @sf: a postal address item
 *
 * The postal address item's postalcode.
 *
 * Returns: (transfer none) (nullable): the postalcode, or NULL
 */
const char *couchdb_document_contact_address_get_postalcode (CouchdbStructField *sf);
/**
 * couchdb_document_contact_address_set_postalcode:
 * @sf: a postal address item
 * @postalcode: (nullable): the postalcode, copied; NULL removes it
 *
 * Sets the postal address item's postalcode.
 */
void couchdb_document_contact_address_set_postalcode (CouchdbStructField *sf, const char *postalcode);
/**
 * couchdb_document_contact_address_get_pobox:
 * @sf: a postal address item
 *
 * The postal address item's pobox.
 *
 * Returns: (transfer none) (nullable): the pobox, or NULL
 */
const char *couchdb_document_contact_address_get_pobox (CouchdbStructField *sf);
/**
 * couchdb_document_contact_address_set_pobox:
 * @sf: a postal address item
 * @pobox: (nullable): the pobox, copied; NULL removes it
 *
 * Sets the postal address item's pobox.
 */
void couchdb_document_contact_address_set_pobox (CouchdbStructField *sf, const char *pobox);
/**
 * couchdb_document_contact_address_get_description:
 * @sf: a postal address item
 *
 * The postal address item's description.
 *
 * Returns: (transfer none) (nullable): the description, or NULL
 */
const char *couchdb_document_contact_address_get_description (CouchdbStructField *sf);
/**
 * couchdb_document_contact_address_set_description:
 * @sf: a postal address item
 * @description: (nullable): the description, copied; NULL removes it
 *
 * Sets the postal address item's description.
 */
void couchdb_document_contact_address_set_description (CouchdbStructField *sf, const char *description);
/**
 * couchdb_document_contact_im_new:
 * @uuid: (nullable): the uuid, NULL for a fresh one
 * @address: (nullable): the address, or NULL
 * @description: (nullable): the description, or NULL
 * @protocol: (nullable): the protocol, or NULL
 *
 * A new instant-messaging address item.
 *
 * Returns: (transfer full): the item
 */
CouchdbStructField *couchdb_document_contact_im_new (
    const char *uuid, const char *address, const char *description, const char *protocol);
/**
 * couchdb_document_contact_im_get_address:
 * @sf: an instant-messaging address item
 *
 * The instant-messaging item's address.
 *
 * Returns: (transfer none) (nullable): the address, or NULL
 */
const char *couchdb_document_contact_im_get_address (CouchdbStructField *sf);
/**
 * couchdb_document_contact_im_set_address:
 * @sf: an instant-messaging address item
 * @address: the instant-messaging address, copied; not NULL
 *
 * Sets the instant-messaging item's address.
 */
void couchdb_document_contact_im_set_address (CouchdbStructField *sf, const char *address);
/**
 * couchdb_document_contact_im_get_description:
 * @sf: an instant-messaging address item
 *
 * The instant-messaging item's description.
 *
 * Returns: (transfer none) (nullable): the description, or NULL
 */
const char *couchdb_document_contact_im_get_description (CouchdbStructField *sf);
/**
 * couchdb_document_contact_im_set_description:
 * @sf: an instant-messaging address item
 * @description: the description, copied; not NULL
 *
 * Sets the instant-messaging item's description.
 */
void couchdb_document_contact_im_set_description (CouchdbStructField *sf, const char *description);
/**
 * couchdb_document_contact_im_get_protocol:
 * @sf: an instant-messaging address item
 *
 * The instant-messaging item's protocol.
 *
 * Returns: (transfer none) (nullable): the protocol, or NULL
 */
const char *couchdb_document_contact_im_get_protocol (CouchdbStructField *sf);
/**
 * couchdb_document_contact_im_set_protocol:
 * @sf: an instant-messaging address item
 * @protocol: the messaging protocol's name, copied; not NULL
 *
 * Sets the instant-messaging item's protocol.
 */
void couchdb_document_contact_im_set_protocol (CouchdbStructField *sf, const char *protocol);
/**
 * couchdb_document_contact_url_new:
 * @uuid: (nullable): the uuid, NULL for a fresh one
 * @address: (nullable): the address, or NULL
 * @description: (nullable): the description, or NULL
 *
 * A new web address item.
 *
 * Returns: (transfer full): the item
 */
CouchdbStructField *couchdb_document_contact_url_new (
    const char *uuid, const char *address, const char *description);
/**
 * couchdb_document_contact_url_get_address:
 * @sf: a web address item
 *
 * The web address item's address.
 *
 * Returns: (transfer none) (nullable): the address, or NULL
 */
const char *couchdb_document_contact_url_get_address (CouchdbStructField *sf);
/**
 * couchdb_document_contact_url_set_address:
 * @sf: a web address item
 * @url: the web address, copied; not NULL
 *
 * Sets the web address item's address.
 */
void couchdb_document_contact_url_set_address (CouchdbStructField *sf, const char *url);
/**
 * couchdb_document_contact_url_get_description:
 * @sf: a web address item
 *
 * The web address item's description.
 *
 * Returns: (transfer none) (nullable): the description, or NULL
 */
const char *couchdb_document_contact_url_get_description (CouchdbStructField *sf);
/**
 * couchdb_document_contact_url_set_description:
 * @sf: a web address item
 * @description: (nullable): the description, copied; NULL removes it
 *
 * Sets the web address item's description.
 */
void couchdb_document_contact_url_set_description (CouchdbStructField *sf, const char *description);

/* Structured and array fields: wrappers over a JSON object or array with
   the same typed access and ownership rules as documents (the field-name
   list holds the object's own strings).  to_string returns new JSON text;
   get_json_object returns the field's own JSON object, and
   new_from_json_object shares (takes a reference on) the one it is given.
   Array fields are described below.  */
GType couchdb_struct_field_get_type (void);
/**
 * couchdb_struct_field_new:
 *
 * A new struct field.
 *
 * Returns: (transfer full): the field
 */
CouchdbStructField *couchdb_struct_field_new (void);
/**
 * couchdb_struct_field_new_from_json_object:
 * @json_object: (transfer none): the object, shared (referenced)
 *
 * A new struct field sharing @json_object.
 *
 * Returns: (transfer full): the field
 */
CouchdbStructField *couchdb_struct_field_new_from_json_object (JsonObject *json_object);
/**
 * couchdb_struct_field_new_from_string:
 * @str: the JSON text
 *
 * A new struct field parsed from the JSON text @str.
 *
 * Returns: (transfer full) (nullable): the field, NULL when @str is not a
 *   JSON object
 */
CouchdbStructField *couchdb_struct_field_new_from_string (const char *str);
/**
 * couchdb_struct_field_has_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 *
 * Whether the field has a member called @field.
 */
gboolean couchdb_struct_field_has_field (CouchdbStructField *sf, const char *field);
/**
 * couchdb_struct_field_remove_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 *
 * Removes the member called @field.
 */
void couchdb_struct_field_remove_field (CouchdbStructField *sf, const char *field);
/**
 * couchdb_struct_field_get_field_names:
 * @sf: a #CouchdbStructField
 *
 * The names of the field's members.
 *
 * Returns: (transfer container) (element-type utf8) (nullable): the names
 */
GSList *couchdb_struct_field_get_field_names (CouchdbStructField *sf);
/**
 * couchdb_struct_field_get_field_type:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 *
 * The type of @field.
 */
GType couchdb_struct_field_get_field_type (CouchdbStructField *sf, const char *field);
/**
 * couchdb_struct_field_get_boolean_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 *
 * The boolean value of @field.
 */
gboolean couchdb_struct_field_get_boolean_field (CouchdbStructField *sf, const char *field);
/**
 * couchdb_struct_field_set_boolean_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 * @value: the value to store
 *
 * Sets @field to the boolean @value.
 */
void couchdb_struct_field_set_boolean_field (CouchdbStructField *sf, const char *field, gboolean value);
/**
 * couchdb_struct_field_get_int_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 *
 * The int value of @field.
 */
gint couchdb_struct_field_get_int_field (CouchdbStructField *sf, const char *field);
/**
 * couchdb_struct_field_set_int_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 * @value: the value to store
 *
 * Sets @field to the int @value.
 */
void couchdb_struct_field_set_int_field (CouchdbStructField *sf, const char *field, gint value);
/**
 * couchdb_struct_field_get_double_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 *
 * The double value of @field.
 */
gdouble couchdb_struct_field_get_double_field (CouchdbStructField *sf, const char *field);
/**
 * couchdb_struct_field_set_double_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 * @value: the value to store
 *
 * Sets @field to the double @value.
 */
void couchdb_struct_field_set_double_field (CouchdbStructField *sf, const char *field, gdouble value);
/**
 * couchdb_struct_field_get_string_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 *
 * The string value of @field.
 *
 * Returns: (transfer none) (nullable): the value, or NULL
 */
const char *couchdb_struct_field_get_string_field (CouchdbStructField *sf, const char *field);
/**
 * couchdb_struct_field_set_string_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 * @value: (nullable): the value, copied; NULL removes the field
 *
 * Sets @field to the string @value.
 */
void couchdb_struct_field_set_string_field (CouchdbStructField *sf, const char *field, const char *value);
/**
 * couchdb_struct_field_get_struct_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 *
 * The struct value of @field.
 *
 * Returns: (transfer full) (nullable): the field, or NULL
 */
CouchdbStructField *couchdb_struct_field_get_struct_field (CouchdbStructField *sf, const char *field);
/**
 * couchdb_struct_field_set_struct_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 * @value: the struct field whose JSON object is stored, shared: later changes to it show in @sf
 *
 * Sets @field to the struct @value.
 */
void couchdb_struct_field_set_struct_field (
    CouchdbStructField *sf, const char *field, CouchdbStructField *value);
/**
 * couchdb_struct_field_get_array_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 *
 * The array value of @field.
 *
 * Returns: (transfer full) (nullable): the field, or NULL
 */
CouchdbArrayField *couchdb_struct_field_get_array_field (CouchdbStructField *sf, const char *field);
/**
 * couchdb_struct_field_set_array_field:
 * @sf: a #CouchdbStructField
 * @field: the name of the member
 * @value: the array field whose JSON array is stored, shared: later changes to it show in @sf
 *
 * Sets @field to the array @value.
 */
void couchdb_struct_field_set_array_field (
    CouchdbStructField *sf, const char *field, CouchdbArrayField *value);
/**
 * couchdb_struct_field_get_uuid:
 * @sf: a #CouchdbStructField
 *
 * The struct field's uuid.
 *
 * Returns: (transfer none) (nullable): the uuid, or NULL
 */
const char *couchdb_struct_field_get_uuid (CouchdbStructField *sf);
/**
 * couchdb_struct_field_set_uuid:
 * @sf: a #CouchdbStructField
 * @uuid: (nullable): the uuid, copied
 *
 * Sets the struct field's uuid.
 */
void couchdb_struct_field_set_uuid (CouchdbStructField *sf, const char *uuid);
/**
 * couchdb_struct_field_to_string:
 * @sf: a #CouchdbStructField
 *
 * Returns: (transfer full): the JSON text
 */
char *couchdb_struct_field_to_string (CouchdbStructField *sf);
/**
 * couchdb_struct_field_get_json_object:
 * @sf: a #CouchdbStructField
 *
 * The struct field's json object.
 *
 * Returns: (transfer none): the object
 */
JsonObject *couchdb_struct_field_get_json_object (CouchdbStructField *sf);

/* Array fields.  couchdb_array_field_new returns a new empty array field
   and couchdb_array_field_new_from_json_array one that shares (takes a
   reference on) JSON_ARRAY; free both with g_object_unref.  The add_*
   functions append a copy of a scalar or string, or, for array and struct
   elements, a reference to VALUE's JSON array or object (so later changes
   to VALUE show in this array too).  remove_element drops the element at
   INDEX.  get_array_element returns a new array field holding copies of
   the nested array's elements and get_struct_element a new struct field
   sharing the nested object (both g_object_unref; NULL when the element is
   of another kind); get_string_element returns the array's own string.
   An INDEX past the end is refused with a critical and reads as NULL,
   FALSE, or -1 for int and double elements, which also read as -1 when the
   element is an object, an array or null.  get_json_array returns the array's own JSON
   array (transfer none).  */
GType couchdb_array_field_get_type (void);
/**
 * couchdb_array_field_new:
 *
 * A new array field.
 *
 * Returns: (transfer full): the field
 */
CouchdbArrayField *couchdb_array_field_new (void);
/**
 * couchdb_array_field_new_from_json_array:
 * @json_array: (transfer none): the array, shared (referenced)
 *
 * A new array field sharing @json_array.
 *
 * Returns: (transfer full): the field
 */
CouchdbArrayField *couchdb_array_field_new_from_json_array (JsonArray *json_array);
/**
 * couchdb_array_field_get_length:
 * @array: a #CouchdbArrayField
 *
 * The number of elements of the array.
 */
guint couchdb_array_field_get_length (CouchdbArrayField *array);
/**
 * couchdb_array_field_add_array_element:
 * @array: a #CouchdbArrayField
 * @value: the array field whose JSON array is appended, shared: later changes to it show in @array
 *
 * Appends an array element.
 */
void couchdb_array_field_add_array_element (CouchdbArrayField *array, const CouchdbArrayField *value);
/**
 * couchdb_array_field_add_boolean_element:
 * @array: a #CouchdbArrayField
 * @value: the value to append
 *
 * Appends a boolean element.
 */
void couchdb_array_field_add_boolean_element (CouchdbArrayField *array, gboolean value);
/**
 * couchdb_array_field_add_double_element:
 * @array: a #CouchdbArrayField
 * @value: the value to append
 *
 * Appends a floating-point element.
 */
void couchdb_array_field_add_double_element (CouchdbArrayField *array, gdouble value);
/**
 * couchdb_array_field_add_int_element:
 * @array: a #CouchdbArrayField
 * @value: the value to append
 *
 * Appends an integer element.
 */
void couchdb_array_field_add_int_element (CouchdbArrayField *array, gint value);
/**
 * couchdb_array_field_add_string_element:
 * @array: a #CouchdbArrayField
 * @value: the string, copied
 *
 * Appends a string element.
 */
void couchdb_array_field_add_string_element (CouchdbArrayField *array, const char *value);
/**
 * couchdb_array_field_add_struct_element:
 * @array: a #CouchdbArrayField
 * @value: the struct field whose JSON object is appended, shared: later changes to it show in
 *   @array
 *
 * Appends an object element.
 */
void couchdb_array_field_add_struct_element (CouchdbArrayField *array, const CouchdbStructField *value);
/**
 * couchdb_array_field_remove_element:
 * @array: a #CouchdbArrayField
 * @index: the position of the element, counted from 0, below the length
 *
 * Removes the element at @index.
 */
void couchdb_array_field_remove_element (CouchdbArrayField *array, guint index);
/**
 * couchdb_array_field_get_array_element:
 * @array: a #CouchdbArrayField
 * @index: the position of the element, counted from 0, below the length
 *
 * The array element at @index.
 *
 * Returns: (transfer full) (nullable): a new field, or NULL
 */
CouchdbArrayField *couchdb_array_field_get_array_element (CouchdbArrayField *array, guint index);
/**
 * couchdb_array_field_get_boolean_element:
 * @array: a #CouchdbArrayField
 * @index: the position of the element, counted from 0, below the length
 *
 * The boolean element at @index; FALSE past the end.
 */
gboolean couchdb_array_field_get_boolean_element (CouchdbArrayField *array, guint index);
/**
 * couchdb_array_field_get_double_element:
 * @array: a #CouchdbArrayField
 * @index: the position of the element, counted from 0, below the length
 *
 * The floating-point element at @index; -1 past the end or for an object, array or null element.
 */
gdouble couchdb_array_field_get_double_element (CouchdbArrayField *array, guint index);
/**
 * couchdb_array_field_get_int_element:
 * @array: a #CouchdbArrayField
 * @index: the position of the element, counted from 0, below the length
 *
 * The integer element at @index; -1 past the end or for an object, array or null element.
 */
gint couchdb_array_field_get_int_element (CouchdbArrayField *array, guint index);
/**
 * couchdb_array_field_get_string_element:
 * @array: a #CouchdbArrayField
 * @index: the position of the element, counted from 0, below the length
 *
 * The string element at @index.
 *
 * Returns: (transfer none) (nullable): the string, or NULL
 */
const char *couchdb_array_field_get_string_element (CouchdbArrayField *array, guint index);
/**
 * couchdb_array_field_get_struct_element:
 * @array: a #CouchdbArrayField
 * @index: the position of the element, counted from 0, below the length
 *
 * The struct element at @index.
 *
 * Returns: (transfer full) (nullable): a new field, or NULL
 */
CouchdbStructField *couchdb_array_field_get_struct_element (CouchdbArrayField *array, guint index);
/**
 * couchdb_array_field_get_json_array:
 * @array: a #CouchdbArrayField
 *
 * The array field's json array.
 *
 * Returns: (transfer none): the array
 */
JsonArray *couchdb_array_field_get_json_array (CouchdbArrayField *array);

/* Document information: a reference-counted id and revision pair.  */
GType couchdb_document_info_get_type (void);
/**
 * couchdb_document_info_new:
 * @docid: (nullable): the id, copied
 * @revision: (nullable): the revision, copied
 *
 * A new document info.
 *
 * Returns: (transfer full): the record
 */
CouchdbDocumentInfo *couchdb_document_info_new (const char *docid, const char *revision);
/**
 * couchdb_document_info_ref: (skip)
 * @doc_info: a #CouchdbDocumentInfo
 *
 * Returns: (transfer full): @doc_info
 */
CouchdbDocumentInfo *couchdb_document_info_ref (CouchdbDocumentInfo *doc_info);
/**
 * couchdb_document_info_unref: (skip)
 * @doc_info: a #CouchdbDocumentInfo
 */
void couchdb_document_info_unref (CouchdbDocumentInfo *doc_info);
/**
 * couchdb_document_info_get_docid:
 * @doc_info: a #CouchdbDocumentInfo
 *
 * The document info's docid.
 *
 * Returns: (transfer none) (nullable): the id
 */
const char *couchdb_document_info_get_docid (CouchdbDocumentInfo *doc_info);
/**
 * couchdb_document_info_get_revision:
 * @doc_info: a #CouchdbDocumentInfo
 *
 * The document info's revision.
 *
 * Returns: (transfer none) (nullable): the revision
 */
const char *couchdb_document_info_get_revision (CouchdbDocumentInfo *doc_info);

/* Queries and responses.  A query holds a path, a method, options and an
   optional JSON body; option and path strings belong to the query, and
   get_query_options_string returns a new "a=b&c=d" text.  A response's
   strings and JSON object belong to it; get_rows returns a new GList of its
   row objects (free the list only).  */
GType couchdb_query_get_type (void);
/**
 * couchdb_query_new:
 *
 * A new query.
 *
 * Returns: (transfer full): the query
 */
CouchdbQuery *couchdb_query_new (void);
/**
 * couchdb_query_new_for_path:
 * @path: (nullable): the path, copied
 *
 * A new query for @path.
 *
 * Returns: (transfer full): the query
 */
CouchdbQuery *couchdb_query_new_for_path (const char *path);
/**
 * couchdb_query_new_for_view:
 * @design_doc: the design document's id, with or without its "_design/" prefix
 * @view_name: the name of the view in it
 *
 * A new query for the view @view_name of @design_doc.
 *
 * Returns: (transfer full): the query
 */
CouchdbQuery *couchdb_query_new_for_view (const char *design_doc, const char *view_name);
/**
 * couchdb_query_get_option:
 * @self: a #CouchdbQuery
 * @name: the option's name
 *
 * The value of the option @name.
 *
 * Returns: (transfer none) (nullable): the option's value, or NULL
 */
const char *couchdb_query_get_option (CouchdbQuery *self, const char *name);
/**
 * couchdb_query_set_option:
 * @self: a #CouchdbQuery
 * @name: the option's name, copied
 * @value: the option's value, copied; not NULL
 *
 * Sets the option @name to @value.
 */
void couchdb_query_set_option (CouchdbQuery *self, const char *name, const char *value);
/**
 * couchdb_query_get_query_options_string:
 * @self: a #CouchdbQuery
 *
 * The options as an "a=b&c=d" text.
 *
 * Returns: (transfer full) (nullable): the options text, NULL without
 *   options
 */
char *couchdb_query_get_query_options_string (CouchdbQuery *self);
/**
 * couchdb_query_get_json_object:
 * @self: a #CouchdbQuery
 *
 * The query's json object.
 *
 * Returns: (transfer none) (nullable): the body, or NULL
 */
JsonObject *couchdb_query_get_json_object (CouchdbQuery *self);
/**
 * couchdb_query_set_json_object:
 * @self: a #CouchdbQuery
 * @json_object: (nullable) (transfer none): the body, or NULL
 *
 * Sets the query's json object.
 */
void couchdb_query_set_json_object (CouchdbQuery *self, JsonObject *json_object);
/**
 * couchdb_query_get_path:
 * @self: a #CouchdbQuery
 *
 * The query's path.
 *
 * Returns: (transfer none) (nullable): the path
 */
const char *couchdb_query_get_path (CouchdbQuery *self);
/**
 * couchdb_query_set_path:
 * @self: a #CouchdbQuery
 * @path: (nullable): the path, copied
 *
 * Sets the query's path.
 */
void couchdb_query_set_path (CouchdbQuery *self, const char *path);
/**
 * couchdb_query_get_method:
 * @self: a #CouchdbQuery
 *
 * The query's method.
 *
 * Returns: (transfer none) (nullable): the method
 */
const char *couchdb_query_get_method (CouchdbQuery *self);
/**
 * couchdb_query_set_method:
 * @self: a #CouchdbQuery
 * @method: (nullable): the method, copied
 *
 * Sets the query's method.
 */
void couchdb_query_set_method (CouchdbQuery *self, const char *method);

/* Responses: the parts of one server answer, as read-only properties.
   The JSON object, ETag and content type belong to the response (NULL when
   absent); get_status_code reads 500 and get_content_length 0 for
   something that is not a response.  get_rows returns a new GList, in
   order, of the object elements of the answer's "rows" array (the objects
   belong to the response: free the list only with g_list_free), or NULL
   when there are none.  */
GType couchdb_response_get_type (void);
/**
 * couchdb_response_get_json_object:
 * @self: a #CouchdbResponse
 *
 * The response's json object.
 *
 * Returns: (transfer none) (nullable): the object, or NULL
 */
JsonObject *couchdb_response_get_json_object (CouchdbResponse *self);
/**
 * couchdb_response_get_etag:
 * @self: a #CouchdbResponse
 *
 * The response's etag.
 *
 * Returns: (transfer none) (nullable): the ETag, or NULL
 */
const char *couchdb_response_get_etag (CouchdbResponse *self);
/**
 * couchdb_response_get_status_code:
 * @self: a #CouchdbResponse
 *
 * The HTTP status of the answer; 500 for something that is not a response.
 */
guint couchdb_response_get_status_code (CouchdbResponse *self);
/**
 * couchdb_response_get_content_type:
 * @self: a #CouchdbResponse
 *
 * The response's content type.
 *
 * Returns: (transfer none) (nullable): the content type, or NULL
 */
const char *couchdb_response_get_content_type (CouchdbResponse *self);
/**
 * couchdb_response_get_content_length:
 * @self: a #CouchdbResponse
 *
 * The length of the answer's body in bytes; 0 for something that is not a response.
 */
gulong couchdb_response_get_content_length (CouchdbResponse *self);
/**
 * couchdb_response_get_rows:
 * @self: a #CouchdbResponse
 *
 * The response's rows.
 *
 * Returns: (transfer container) (element-type JsonObject) (nullable): the
 *   rows, or NULL
 */
GList *couchdb_response_get_rows (CouchdbResponse *self);

G_END_DECLS

#endif
