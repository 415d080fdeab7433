/* The application-facing layer of the client: databases of a connection,
   their collections, and cursors that walk query results batch by batch.  */
#ifndef XEDALUN_MONGO_DATABASE_H
#define XEDALUN_MONGO_DATABASE_H

#include <gio/gio.h>
#include <xedalun/mongo-bson.h>
#include <xedalun/mongo-connection.h>

G_BEGIN_DECLS

#define MONGO_DATABASE_ERROR (mongo_database_error_quark ())
#define MONGO_COLLECTION_ERROR (mongo_collection_error_quark ())

typedef enum
{
  MONGO_DATABASE_ERROR_CONNECTION_LOST = 1
} MongoDatabaseError;

typedef enum
{
  MONGO_COLLECTION_ERROR_DOCUMENT_NOT_FOUND = 1
} MongoCollectionError;

#define MONGO_TYPE_DATABASE (mongo_database_get_type ())
G_DECLARE_FINAL_TYPE (MongoDatabase, mongo_database, MONGO, DATABASE, GObject)
#define MONGO_TYPE_COLLECTION (mongo_collection_get_type ())
G_DECLARE_FINAL_TYPE (MongoCollection, mongo_collection, MONGO, COLLECTION, GObject)
#define MONGO_TYPE_CURSOR (mongo_cursor_get_type ())
G_DECLARE_FINAL_TYPE (MongoCursor, mongo_cursor, MONGO, CURSOR, GObject)

/* Called for each document of a walk; the document belongs to the reply.
   Return TRUE for the next document, FALSE to stop.  A walk, a find-one or
   a count whose reply the server flags as a failed query or an unknown
   cursor fails with MONGO_CONNECTION_ERROR_COMMAND_FAILED.  */
typedef gboolean (*MongoCursorCallback) (MongoCursor *cursor, MongoBson *document,
                                         gpointer user_data);

GQuark mongo_database_error_quark (void);
GQuark mongo_collection_error_quark (void);

MongoDatabase *mongo_connection_get_database (MongoConnection *connection, const gchar *name);

MongoCollection *mongo_database_get_collection (MongoDatabase *database, const gchar *name);
MongoConnection *mongo_database_get_connection (MongoDatabase *database);
const gchar *mongo_database_get_name (MongoDatabase *database);
void mongo_database_drop_async (MongoDatabase *database, GCancellable *cancellable,
                                GAsyncReadyCallback callback, gpointer user_data);
gboolean mongo_database_drop_finish (MongoDatabase *database, GAsyncResult *result,
                                     GError **error);

MongoCursor *mongo_collection_find (MongoCollection *collection, const MongoBson *query,
                                   const MongoBson *field_selector, guint skip, guint limit,
                                   MongoQueryFlags flags);
void mongo_collection_find_one_async (MongoCollection *collection, const MongoBson *query,
                                      const MongoBson *field_selector, MongoQueryFlags flags,
                                      GCancellable *cancellable, GAsyncReadyCallback callback,
                                      gpointer user_data);
MongoBson *mongo_collection_find_one_finish (MongoCollection *collection, GAsyncResult *result,
                                             GError **error);
void mongo_collection_count_async (MongoCollection *collection, const MongoBson *query,
                                   GCancellable *cancellable, GAsyncReadyCallback callback,
                                   gpointer user_data);
gboolean mongo_collection_count_finish (MongoCollection *collection, GAsyncResult *result,
                                        guint64 *count, GError **error);
void mongo_collection_insert_async (MongoCollection *collection, MongoBson **documents,
                                    gsize n_documents, MongoInsertFlags flags,
                                    GCancellable *cancellable, GAsyncReadyCallback callback,
                                    gpointer user_data);
gboolean mongo_collection_insert_finish (MongoCollection *collection, GAsyncResult *result,
                                         GError **error);
void mongo_collection_update_async (MongoCollection *collection, const MongoBson *selector,
                                    const MongoBson *update, MongoUpdateFlags flags,
                                    GCancellable *cancellable, GAsyncReadyCallback callback,
                                    gpointer user_data);
gboolean mongo_collection_update_finish (MongoCollection *collection, GAsyncResult *result,
                                         GError **error);
void mongo_collection_delete_async (MongoCollection *collection, const MongoBson *selector,
                                    MongoDeleteFlags flags, GCancellable *cancellable,
                                    GAsyncReadyCallback callback, gpointer user_data);
gboolean mongo_collection_delete_finish (MongoCollection *collection, GAsyncResult *result,
                                         GError **error);
void mongo_collection_drop_async (MongoCollection *collection, GCancellable *cancellable,
                                  GAsyncReadyCallback callback, gpointer user_data);
gboolean mongo_collection_drop_finish (MongoCollection *collection, GAsyncResult *result,
                                       GError **error);
MongoConnection *mongo_collection_get_connection (MongoCollection *collection);
MongoDatabase *mongo_collection_get_database (MongoCollection *collection);
const gchar *mongo_collection_get_name (MongoCollection *collection);

void mongo_cursor_foreach_async (MongoCursor *cursor, MongoCursorCallback foreach_func,
                                 gpointer foreach_data, GDestroyNotify foreach_notify,
                                 GCancellable *cancellable, GAsyncReadyCallback callback,
                                 gpointer user_data);
gboolean mongo_cursor_foreach_finish (MongoCursor *cursor, GAsyncResult *result, GError **error);
void mongo_cursor_count_async (MongoCursor *cursor, GCancellable *cancellable,
                               GAsyncReadyCallback callback, gpointer user_data);
gboolean mongo_cursor_count_finish (MongoCursor *cursor, GAsyncResult *result, guint64 *count,
                                    GError **error);
guint mongo_cursor_get_batch_size (MongoCursor *cursor);
void mongo_cursor_set_batch_size (MongoCursor *cursor, guint batch_size);
MongoConnection *mongo_cursor_get_connection (MongoCursor *cursor);
const gchar *mongo_cursor_get_collection (MongoCursor *cursor);
const gchar *mongo_cursor_get_database (MongoCursor *cursor);
const MongoBson *mongo_cursor_get_fields (MongoCursor *cursor);
guint mongo_cursor_get_flags (MongoCursor *cursor);
guint mongo_cursor_get_limit (MongoCursor *cursor);
const MongoBson *mongo_cursor_get_query (MongoCursor *cursor);
guint mongo_cursor_get_skip (MongoCursor *cursor);

G_END_DECLS

#endif
