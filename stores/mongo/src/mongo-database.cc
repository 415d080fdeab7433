#include "xedalun/mongo-database.h"

#include "mongo-private.h"
#include "xedalun/mongo-protocol.h"

// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (mongo-database-error-quark, mongo_database_error)
// clang-format on
// The quark's name is the first argument as written.
// clang-format off
G_DEFINE_QUARK (mongo-collection-error-quark, mongo_collection_error)
// clang-format on

#define TAG(f) reinterpret_cast<gpointer> (f)
#define RW_CONSTRUCT \
  (static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS))

namespace {

void
set_weak (GObject **slot, gpointer object)
{
  if (*slot)
    g_object_remove_weak_pointer (*slot, reinterpret_cast<gpointer *> (slot));
  *slot = static_cast<GObject *> (object);
  if (*slot)
    g_object_add_weak_pointer (*slot, reinterpret_cast<gpointer *> (slot));
}

void
clear_weak (GObject **slot)
{
  set_weak (slot, NULL);
}

/* Finishes a task whose value is a reply or a marker.  */
gpointer
propagate (gpointer object, GAsyncResult *result, gpointer tag, GError **error)
{
  g_return_val_if_fail (g_task_is_valid (result, object), NULL);
  g_return_val_if_fail (g_task_get_source_tag (G_TASK (result)) == tag, NULL);
  return g_task_propagate_pointer (G_TASK (result), error);
}

gpointer const SUCCESS = GINT_TO_POINTER (1);

/* Command and query completions: the reply or the error goes to TASK.  */
void
on_command_reply (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  GError *error = NULL;
  MongoMessageReply *reply = mongo_connection_command_finish (MONGO_CONNECTION (source), result, &error);
  mongo_task_return_in_idle (task, reply, reply ? g_object_unref : NULL, error);
  g_object_unref (task);
}

gboolean
finish_drop (gpointer object, GAsyncResult *result, gpointer tag, GError **error)
{
  gpointer value = propagate (object, result, tag, error);
  if (!value)
    return FALSE;
  g_object_unref (value);
  return TRUE;
}

gboolean
finish_count (gpointer object, GAsyncResult *result, gpointer tag, guint64 *count, GError **error)
{
  MongoMessageReply *reply = static_cast<MongoMessageReply *> (propagate (object, result, tag, error));
  if (!reply)
    return FALSE;
  GList *documents = mongo_message_reply_get_documents (reply);
  MongoBsonIter iter;
  gboolean ok = documents
                && mongo_bson_iter_init_find (&iter, static_cast<MongoBson *> (documents->data), "n")
                && mongo_bson_iter_get_value_type (&iter) == MONGO_BSON_DOUBLE;
  /* A negative, infinite or NaN "n", or one past the largest count, is no
     count (and converting it would be undefined).  */
  gdouble n = ok ? mongo_bson_iter_get_value_double (&iter) : 0.0;
  if (!(n >= 0.0 && n < 18446744073709551616.0))
    ok = FALSE;
  if (ok && count)
    *count = static_cast<guint64> (n);
  g_object_unref (reply);
  return ok;
}

} // namespace

/* Database.  */

struct _MongoDatabase {
  GObject parent_instance;
  gchar *name;
  GHashTable *collections;
  GObject *connection;
};

G_DEFINE_TYPE (MongoDatabase, mongo_database, G_TYPE_OBJECT)

enum {
  PROP_DB_0,
  PROP_DB_CONNECTION,
  PROP_DB_NAME,
  N_DB_PROPS
};
static GParamSpec *db_props[N_DB_PROPS];

static void
mongo_database_finalize (GObject *object)
{
  MongoDatabase *database = MONGO_DATABASE (object);
  g_free (database->name);
  g_hash_table_unref (database->collections);
  clear_weak (&database->connection);
  G_OBJECT_CLASS (mongo_database_parent_class)->finalize (object);
}

static void
mongo_database_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoDatabase *database = MONGO_DATABASE (object);
  switch (id)
    {
    case PROP_DB_CONNECTION:
      g_value_set_object (value, database->connection);
      break;
    case PROP_DB_NAME:
      g_value_set_string (value, database->name);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_database_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoDatabase *database = MONGO_DATABASE (object);
  switch (id)
    {
    case PROP_DB_CONNECTION:
      set_weak (&database->connection, g_value_get_object (value));
      break;
    case PROP_DB_NAME:
      g_free (database->name);
      database->name = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_database_class_init (MongoDatabaseClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = mongo_database_finalize;
  object_class->get_property = mongo_database_get_property;
  object_class->set_property = mongo_database_set_property;
  db_props[PROP_DB_CONNECTION] = g_param_spec_object ("connection", "Connection",
      "The connection owning this MongoDatabase instance.", MONGO_TYPE_CONNECTION, RW_CONSTRUCT);
  db_props[PROP_DB_NAME] = g_param_spec_string ("name", "Name", "Name", NULL, RW_CONSTRUCT);
  g_object_class_install_properties (object_class, N_DB_PROPS, db_props);
}

static void
mongo_database_init (MongoDatabase *database)
{
  database->collections = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_object_unref);
}

MongoDatabase *
mongo_connection_get_database (MongoConnection *connection, const gchar *name)
{
  g_return_val_if_fail (MONGO_IS_CONNECTION (connection), NULL);
  g_return_val_if_fail (name != NULL, NULL);
  GHashTable *table = _mongo_connection_get_databases (connection);
  MongoDatabase *database = MONGO_DATABASE (g_hash_table_lookup (table, name));
  if (!database)
    {
      database
          = MONGO_DATABASE (g_object_new (MONGO_TYPE_DATABASE, "connection", connection, "name", name, NULL));
      g_hash_table_insert (table, g_strdup (name), database);
    }
  return database;
}

MongoCollection *
mongo_database_get_collection (MongoDatabase *database, const gchar *name)
{
  g_return_val_if_fail (MONGO_IS_DATABASE (database), NULL);
  g_return_val_if_fail (name != NULL, NULL);
  MongoCollection *collection = MONGO_COLLECTION (g_hash_table_lookup (database->collections, name));
  if (!collection)
    {
      collection = MONGO_COLLECTION (g_object_new (MONGO_TYPE_COLLECTION, "connection", database->connection,
          "database", database, "name", name, NULL));
      g_hash_table_insert (database->collections, g_strdup (name), collection);
    }
  return collection;
}

MongoConnection *
mongo_database_get_connection (MongoDatabase *database)
{
  g_return_val_if_fail (MONGO_IS_DATABASE (database), NULL);
  return database->connection ? MONGO_CONNECTION (database->connection) : NULL;
}

const gchar *
mongo_database_get_name (MongoDatabase *database)
{
  g_return_val_if_fail (MONGO_IS_DATABASE (database), NULL);
  return database->name;
}

static void
run_command (MongoConnection *connection, const gchar *db, MongoBson *command, GTask *task)
{
  mongo_connection_command_async (connection, db, command, NULL, on_command_reply, task);
  mongo_bson_unref (command);
}

void
mongo_database_drop_async (
    MongoDatabase *database, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_DATABASE (database));
  if (!database->connection)
    {
      g_task_report_new_error (database, callback, user_data, TAG (mongo_database_drop_async),
          MONGO_DATABASE_ERROR, MONGO_DATABASE_ERROR_CONNECTION_LOST, "The connection has been lost.");
      return;
    }
  GTask *task = g_task_new (database, cancellable, callback, user_data);
  g_task_set_source_tag (task, TAG (mongo_database_drop_async));
  g_task_set_check_cancellable (task, FALSE);
  MongoBson *command = mongo_bson_new_empty ();
  mongo_bson_append_int (command, "dropDatabase", 1);
  run_command (MONGO_CONNECTION (database->connection), database->name, command, task);
}

gboolean
mongo_database_drop_finish (MongoDatabase *database, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MONGO_IS_DATABASE (database), FALSE);
  return finish_drop (database, result, TAG (mongo_database_drop_async), error);
}

/* Collection.  */

struct _MongoCollection {
  GObject parent_instance;
  GObject *connection;
  GObject *database;
  gchar *full_name;
  gchar *name;
};

G_DEFINE_TYPE (MongoCollection, mongo_collection, G_TYPE_OBJECT)

enum {
  PROP_COL_0,
  PROP_COL_CONNECTION,
  PROP_COL_DATABASE,
  PROP_COL_NAME,
  N_COL_PROPS
};
static GParamSpec *col_props[N_COL_PROPS];

static void
update_full_name (MongoCollection *collection)
{
  if (collection->database && collection->name)
    {
      g_free (collection->full_name);
      collection->full_name = g_strdup_printf (
          "%s.%s", mongo_database_get_name (MONGO_DATABASE (collection->database)), collection->name);
    }
}

static void
mongo_collection_finalize (GObject *object)
{
  MongoCollection *collection = MONGO_COLLECTION (object);
  clear_weak (&collection->connection);
  clear_weak (&collection->database);
  g_free (collection->full_name);
  g_free (collection->name);
  G_OBJECT_CLASS (mongo_collection_parent_class)->finalize (object);
}

static void
mongo_collection_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoCollection *collection = MONGO_COLLECTION (object);
  switch (id)
    {
    case PROP_COL_CONNECTION:
      g_value_set_object (value, collection->connection);
      break;
    case PROP_COL_DATABASE:
      g_value_set_object (value, collection->database);
      break;
    case PROP_COL_NAME:
      g_value_set_string (value, collection->name);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_collection_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoCollection *collection = MONGO_COLLECTION (object);
  switch (id)
    {
    case PROP_COL_CONNECTION:
      set_weak (&collection->connection, g_value_get_object (value));
      break;
    case PROP_COL_DATABASE:
      set_weak (&collection->database, g_value_get_object (value));
      update_full_name (collection);
      break;
    case PROP_COL_NAME:
      g_free (collection->name);
      collection->name = g_value_dup_string (value);
      update_full_name (collection);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_collection_class_init (MongoCollectionClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = mongo_collection_finalize;
  object_class->get_property = mongo_collection_get_property;
  object_class->set_property = mongo_collection_set_property;
  col_props[PROP_COL_CONNECTION] = g_param_spec_object ("connection", "Connection",
      "The connection that owns the collection.", MONGO_TYPE_CONNECTION, RW_CONSTRUCT);
  col_props[PROP_COL_DATABASE] = g_param_spec_object (
      "database", "Database", "The database containing the collection.", MONGO_TYPE_DATABASE, RW_CONSTRUCT);
  col_props[PROP_COL_NAME] = g_param_spec_string ("name", "Name", "Name", NULL, RW_CONSTRUCT);
  g_object_class_install_properties (object_class, N_COL_PROPS, col_props);
}

static void
mongo_collection_init (MongoCollection *)
{
}

MongoConnection *
mongo_collection_get_connection (MongoCollection *collection)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), NULL);
  return collection->connection ? MONGO_CONNECTION (collection->connection) : NULL;
}

MongoDatabase *
mongo_collection_get_database (MongoCollection *collection)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), NULL);
  return collection->database ? MONGO_DATABASE (collection->database) : NULL;
}

const gchar *
mongo_collection_get_name (MongoCollection *collection)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), NULL);
  return collection->name;
}

MongoCursor *
mongo_collection_find (MongoCollection *collection, const MongoBson *query, const MongoBson *field_selector,
    guint skip, guint limit, MongoQueryFlags flags)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), NULL);
  return MONGO_CURSOR (g_object_new (MONGO_TYPE_CURSOR, "connection", collection->connection, "collection",
      collection->name, "database",
      collection->database ? mongo_database_get_name (MONGO_DATABASE (collection->database)) : NULL, "query",
      query, "fields", field_selector, "skip", skip, "limit", limit, "flags", static_cast<guint> (flags),
      NULL));
}

static bool
report_missing (gpointer object, bool missing, GAsyncReadyCallback callback, gpointer user_data, gpointer tag,
    const char *message)
{
  if (missing)
    g_task_report_new_error (object, callback, user_data, tag, MONGO_CONNECTION_ERROR,
        MONGO_CONNECTION_ERROR_NOT_CONNECTED, "%s", message);
  return missing;
}

static GTask *
new_task (gpointer object, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data,
    gpointer tag)
{
  GTask *task = g_task_new (object, cancellable, callback, user_data);
  g_task_set_source_tag (task, tag);
  return task;
}

void
mongo_collection_find_one_cb (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  GError *error = NULL;
  MongoMessageReply *reply = mongo_connection_query_finish (MONGO_CONNECTION (source), result, &error);
  /* A refused query answers with the server's error document.  */
  if (reply && (error = _mongo_reply_get_failure (reply, "Query")))
    g_clear_object (&reply);
  MongoBson *document = NULL;
  if (reply)
    {
      GList *documents = mongo_message_reply_get_documents (reply);
      if (documents)
        document = mongo_bson_ref (static_cast<MongoBson *> (documents->data));
      else
        error = g_error_new_literal (MONGO_COLLECTION_ERROR, MONGO_COLLECTION_ERROR_DOCUMENT_NOT_FOUND,
            "The document could not be found.");
      g_object_unref (reply);
    }
  mongo_task_return_in_idle (
      task, document, document ? reinterpret_cast<GDestroyNotify> (mongo_bson_unref) : NULL, error);
  g_object_unref (task);
}

void
mongo_collection_find_one_async (MongoCollection *collection, const MongoBson *query,
    const MongoBson *field_selector, MongoQueryFlags flags, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_COLLECTION (collection));
  gpointer tag = TAG (mongo_collection_find_one_async);
  if (report_missing (
          collection, !collection->connection, callback, user_data, tag, "Not currently connected."))
    return;
  GTask *task = new_task (collection, cancellable, callback, user_data, tag);
  mongo_connection_query_async (MONGO_CONNECTION (collection->connection), collection->full_name,
      static_cast<MongoQueryFlags> (flags | MONGO_QUERY_EXHAUST), 0, 1, query, field_selector, cancellable,
      mongo_collection_find_one_cb, task);
}

MongoBson *
mongo_collection_find_one_finish (MongoCollection *collection, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), NULL);
  return static_cast<MongoBson *> (
      propagate (collection, result, TAG (mongo_collection_find_one_async), error));
}

static MongoBson *
count_command (const gchar *name, const MongoBson *query)
{
  MongoBson *command = mongo_bson_new_empty ();
  mongo_bson_append_string (command, "count", name);
  if (query)
    mongo_bson_append_bson (command, "query", query);
  return command;
}

void
mongo_collection_count_async (MongoCollection *collection, const MongoBson *query, GCancellable *cancellable,
    GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_COLLECTION (collection));
  gpointer tag = TAG (mongo_collection_count_async);
  if (report_missing (collection, !collection->connection || !collection->database, callback, user_data, tag,
          "Not currently connected."))
    return;
  GTask *task = new_task (collection, cancellable, callback, user_data, tag);
  run_command (MONGO_CONNECTION (collection->connection),
      mongo_database_get_name (MONGO_DATABASE (collection->database)),
      count_command (collection->name, query), task);
}

gboolean
mongo_collection_count_finish (
    MongoCollection *collection, GAsyncResult *result, guint64 *count, GError **error)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), FALSE);
  return finish_count (collection, result, TAG (mongo_collection_count_async), count, error);
}

static void
on_write_done (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  GError *error = NULL;
  gpointer tag = g_task_get_source_tag (task);
  MongoConnection *connection = MONGO_CONNECTION (source);
  gboolean ok;
  if (tag == TAG (mongo_collection_insert_async))
    ok = mongo_connection_insert_finish (connection, result, &error);
  else if (tag == TAG (mongo_collection_update_async))
    ok = mongo_connection_update_finish (connection, result, &error);
  else
    ok = mongo_connection_delete_finish (connection, result, &error);
  mongo_task_return_in_idle (task, ok ? SUCCESS : NULL, NULL, error);
  g_object_unref (task);
}

void
mongo_collection_insert_async (MongoCollection *collection, MongoBson **documents, gsize n_documents,
    MongoInsertFlags flags, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_COLLECTION (collection));
  gpointer tag = TAG (mongo_collection_insert_async);
  if (report_missing (
          collection, !collection->connection, callback, user_data, tag, "Missing Mongo connection"))
    return;
  GTask *task = new_task (collection, cancellable, callback, user_data, tag);
  mongo_connection_insert_async (MONGO_CONNECTION (collection->connection), collection->full_name, flags,
      documents, n_documents, cancellable, on_write_done, task);
}

gboolean
mongo_collection_insert_finish (MongoCollection *collection, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), FALSE);
  return propagate (collection, result, TAG (mongo_collection_insert_async), error) != NULL;
}

void
mongo_collection_update_async (MongoCollection *collection, const MongoBson *selector,
    const MongoBson *update, MongoUpdateFlags flags, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data)
{
  g_return_if_fail (MONGO_IS_COLLECTION (collection));
  gpointer tag = TAG (mongo_collection_update_async);
  if (report_missing (
          collection, !collection->connection, callback, user_data, tag, "Missing Mongo connection"))
    return;
  GTask *task = new_task (collection, cancellable, callback, user_data, tag);
  mongo_connection_update_async (MONGO_CONNECTION (collection->connection), collection->full_name, flags,
      selector, update, cancellable, on_write_done, task);
}

gboolean
mongo_collection_update_finish (MongoCollection *collection, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), FALSE);
  return propagate (collection, result, TAG (mongo_collection_update_async), error) != NULL;
}

void
mongo_collection_delete_async (MongoCollection *collection, const MongoBson *selector, MongoDeleteFlags flags,
    GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_COLLECTION (collection));
  gpointer tag = TAG (mongo_collection_delete_async);
  if (report_missing (
          collection, !collection->connection, callback, user_data, tag, "Missing Mongo connection"))
    return;
  GTask *task = new_task (collection, cancellable, callback, user_data, tag);
  mongo_connection_delete_async (MONGO_CONNECTION (collection->connection), collection->full_name, flags,
      selector, cancellable, on_write_done, task);
}

gboolean
mongo_collection_delete_finish (MongoCollection *collection, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), FALSE);
  return propagate (collection, result, TAG (mongo_collection_delete_async), error) != NULL;
}

void
mongo_collection_drop_async (
    MongoCollection *collection, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_COLLECTION (collection));
  gpointer tag = TAG (mongo_collection_drop_async);
  if (report_missing (collection, !collection->connection || !collection->database, callback, user_data, tag,
          "The connection has been lost."))
    return;
  GTask *task = new_task (collection, cancellable, callback, user_data, tag);
  g_task_set_check_cancellable (task, FALSE);
  MongoBson *command = mongo_bson_new_empty ();
  mongo_bson_append_string (command, "drop", collection->name);
  run_command (MONGO_CONNECTION (collection->connection),
      mongo_database_get_name (MONGO_DATABASE (collection->database)), command, task);
}

gboolean
mongo_collection_drop_finish (MongoCollection *collection, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MONGO_IS_COLLECTION (collection), FALSE);
  return finish_drop (collection, result, TAG (mongo_collection_drop_async), error);
}

/* Cursor.  */

struct _MongoCursor {
  GObject parent_instance;
  GObject *connection;
  MongoBson *fields;
  MongoBson *query;
  gchar *database;
  gchar *collection;
  guint limit;
  guint skip;
  guint batch_size;
  guint flags;
};

G_DEFINE_TYPE (MongoCursor, mongo_cursor, G_TYPE_OBJECT)

enum {
  PROP_CUR_0,
  PROP_CUR_BATCH_SIZE,
  PROP_CUR_CONNECTION,
  PROP_CUR_COLLECTION,
  PROP_CUR_DATABASE,
  PROP_CUR_FIELDS,
  PROP_CUR_FLAGS,
  PROP_CUR_LIMIT,
  PROP_CUR_QUERY,
  PROP_CUR_SKIP,
  N_CUR_PROPS
};
static GParamSpec *cur_props[N_CUR_PROPS];

static void
mongo_cursor_finalize (GObject *object)
{
  MongoCursor *cursor = MONGO_CURSOR (object);
  clear_weak (&cursor->connection);
  mongo_clear_bson (&cursor->fields);
  mongo_clear_bson (&cursor->query);
  g_free (cursor->database);
  g_free (cursor->collection);
  G_OBJECT_CLASS (mongo_cursor_parent_class)->finalize (object);
}

static void
mongo_cursor_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  MongoCursor *cursor = MONGO_CURSOR (object);
  switch (id)
    {
    case PROP_CUR_BATCH_SIZE:
      g_value_set_uint (value, cursor->batch_size);
      break;
    case PROP_CUR_CONNECTION:
      g_value_set_object (value, cursor->connection);
      break;
    case PROP_CUR_COLLECTION:
      g_value_set_string (value, cursor->collection);
      break;
    case PROP_CUR_DATABASE:
      g_value_set_string (value, cursor->database);
      break;
    case PROP_CUR_FIELDS:
      g_value_set_boxed (value, cursor->fields);
      break;
    case PROP_CUR_FLAGS:
      g_value_set_uint (value, cursor->flags);
      break;
    case PROP_CUR_LIMIT:
      g_value_set_uint (value, cursor->limit);
      break;
    case PROP_CUR_QUERY:
      g_value_set_boxed (value, cursor->query);
      break;
    case PROP_CUR_SKIP:
      g_value_set_uint (value, cursor->skip);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
replace_doc (MongoBson **slot, const GValue *value)
{
  MongoBson *doc = static_cast<MongoBson *> (g_value_dup_boxed (value));
  mongo_clear_bson (slot);
  *slot = doc;
}

static void
mongo_cursor_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  MongoCursor *cursor = MONGO_CURSOR (object);
  switch (id)
    {
    case PROP_CUR_BATCH_SIZE:
      mongo_cursor_set_batch_size (cursor, g_value_get_uint (value));
      break;
    case PROP_CUR_CONNECTION:
      set_weak (&cursor->connection, g_value_get_object (value));
      break;
    case PROP_CUR_COLLECTION:
      g_free (cursor->collection);
      cursor->collection = g_value_dup_string (value);
      break;
    case PROP_CUR_DATABASE:
      g_free (cursor->database);
      cursor->database = g_value_dup_string (value);
      break;
    case PROP_CUR_FIELDS:
      replace_doc (&cursor->fields, value);
      break;
    case PROP_CUR_FLAGS:
      cursor->flags = g_value_get_uint (value);
      break;
    case PROP_CUR_LIMIT:
      cursor->limit = g_value_get_uint (value);
      break;
    case PROP_CUR_QUERY:
      replace_doc (&cursor->query, value);
      break;
    case PROP_CUR_SKIP:
      cursor->skip = g_value_get_uint (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
mongo_cursor_class_init (MongoCursorClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = mongo_cursor_finalize;
  object_class->get_property = mongo_cursor_get_property;
  object_class->set_property = mongo_cursor_set_property;
  GParamFlags rw = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  cur_props[PROP_CUR_BATCH_SIZE] = g_param_spec_uint (
      "batch-size", "Batch Size", "The requested number of items in the batch.", 0, G_MAXUINT32, 100, rw);
  cur_props[PROP_CUR_CONNECTION] = g_param_spec_object ("connection", "Connection",
      "A MongoConnection to communicate with.", MONGO_TYPE_CONNECTION, RW_CONSTRUCT);
  cur_props[PROP_CUR_COLLECTION] = g_param_spec_string (
      "collection", "Collection", "The database and collection name.", NULL, RW_CONSTRUCT);
  cur_props[PROP_CUR_DATABASE]
      = g_param_spec_string ("database", "Database", "The name of the database.", NULL, RW_CONSTRUCT);
  cur_props[PROP_CUR_FIELDS] = g_param_spec_boxed (
      "fields", "Fields", "The fields selector for the query.", MONGO_TYPE_BSON, RW_CONSTRUCT);
  cur_props[PROP_CUR_FLAGS]
      = g_param_spec_uint ("flags", "Flags", "The flags for the query.", 0, G_MAXUINT32, 0, RW_CONSTRUCT);
  cur_props[PROP_CUR_LIMIT] = g_param_spec_uint (
      "limit", "Limit", "The maximum number of documents to retrieve", 0, G_MAXUINT32, 0, RW_CONSTRUCT);
  cur_props[PROP_CUR_QUERY]
      = g_param_spec_boxed ("query", "Query", "The query to perform.", MONGO_TYPE_BSON, RW_CONSTRUCT);
  cur_props[PROP_CUR_SKIP] = g_param_spec_uint (
      "skip", "Skip", "The number of documents to skip", 0, G_MAXUINT32, 0, RW_CONSTRUCT);
  g_object_class_install_properties (object_class, N_CUR_PROPS, cur_props);
}

static void
mongo_cursor_init (MongoCursor *cursor)
{
  cursor->batch_size = 100;
}

namespace {

struct Walk {
  MongoCursor *cursor;
  MongoCursorCallback func;
  gpointer data;
  GDestroyNotify notify;
  GCancellable *cancellable;
  gchar *full_name;
};

void
walk_free (gpointer p)
{
  Walk *walk = static_cast<Walk *> (p);
  if (walk->notify)
    walk->notify (walk->data);
  g_clear_object (&walk->cancellable);
  g_free (walk->full_name);
  g_free (walk);
}

void
end_walk (GTask *task, MongoConnection *connection, guint64 cursor_id)
{
  if (cursor_id)
    mongo_connection_kill_cursors_async (connection, &cursor_id, 1, NULL, NULL, NULL);
  mongo_task_return_in_idle (task, SUCCESS, NULL, NULL);
  g_object_unref (task);
}

void
on_walk_reply (GObject *source, GAsyncResult *result, gpointer user_data)
{
  GTask *task = G_TASK (user_data);
  Walk *walk = static_cast<Walk *> (g_task_get_task_data (task));
  MongoConnection *connection = MONGO_CONNECTION (source);
  GError *error = NULL;
  MongoMessageReply *reply = g_async_result_is_tagged (result, TAG (mongo_connection_getmore_async))
                                 ? mongo_connection_getmore_finish (connection, result, &error)
                                 : mongo_connection_query_finish (connection, result, &error);
  /* A refused query or a cursor the server has dropped ends the walk with
     an error, not with its error document nor as a complete walk.  */
  if (reply && (error = _mongo_reply_get_failure (reply, "Query")))
    g_clear_object (&reply);
  if (!reply)
    {
      mongo_task_return_in_idle (task, NULL, NULL, error);
      g_object_unref (task);
      return;
    }
  MongoCursor *cursor = walk->cursor;
  guint offset = mongo_message_reply_get_offset (reply);
  guint index = offset;
  guint64 cursor_id = mongo_message_reply_get_cursor_id (reply);
  bool stop = false;
  for (GList *l = mongo_message_reply_get_documents (reply); l; l = l->next, index++)
    if (index >= cursor->limit || !walk->func (cursor, static_cast<MongoBson *> (l->data), walk->data))
      {
        stop = true;
        break;
      }
  guint count = mongo_message_reply_get_count (reply);
  g_object_unref (reply);
  /* A reply to an exhaust query is the only one the engine delivers, so
     the walk ends with it.  */
  if (stop || cursor_id == 0 || offset + count >= cursor->limit || (cursor->flags & MONGO_QUERY_EXHAUST))
    {
      end_walk (task, connection, cursor_id);
      return;
    }
  mongo_connection_getmore_async (
      connection, walk->full_name, cursor->batch_size, cursor_id, walk->cancellable, on_walk_reply, task);
}

} // namespace

void
mongo_cursor_foreach_async (MongoCursor *cursor, MongoCursorCallback foreach_func, gpointer foreach_data,
    GDestroyNotify foreach_notify, GCancellable *cancellable, GAsyncReadyCallback callback,
    gpointer user_data)
{
  g_return_if_fail (MONGO_IS_CURSOR (cursor));
  g_return_if_fail (foreach_func != NULL);
  gpointer tag = TAG (mongo_cursor_foreach_async);
  if (report_missing (cursor, !cursor->connection, callback, user_data, tag, "Not currently connected."))
    {
      if (foreach_notify)
        foreach_notify (foreach_data);
      return;
    }
  GTask *task = new_task (cursor, cancellable, callback, user_data, tag);
  Walk *walk = g_new0 (Walk, 1);
  walk->cursor = cursor;
  walk->func = foreach_func;
  walk->data = foreach_data;
  walk->notify = foreach_notify;
  walk->cancellable = cancellable ? G_CANCELLABLE (g_object_ref (cancellable)) : NULL;
  walk->full_name = g_strdup_printf ("%s.%s", cursor->database, cursor->collection);
  g_task_set_task_data (task, walk, walk_free);
  mongo_connection_query_async (MONGO_CONNECTION (cursor->connection), walk->full_name,
      static_cast<MongoQueryFlags> (cursor->flags), cursor->skip, cursor->limit, cursor->query,
      cursor->fields, cancellable, on_walk_reply, task);
}

gboolean
mongo_cursor_foreach_finish (MongoCursor *cursor, GAsyncResult *result, GError **error)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), FALSE);
  return propagate (cursor, result, TAG (mongo_cursor_foreach_async), error) != NULL;
}

void
mongo_cursor_count_async (
    MongoCursor *cursor, GCancellable *cancellable, GAsyncReadyCallback callback, gpointer user_data)
{
  g_return_if_fail (MONGO_IS_CURSOR (cursor));
  gpointer tag = TAG (mongo_cursor_count_async);
  if (report_missing (
          cursor, !cursor->connection, callback, user_data, tag, "Cursor is missing MongoConnection."))
    return;
  GTask *task = new_task (cursor, cancellable, callback, user_data, tag);
  run_command (MONGO_CONNECTION (cursor->connection), cursor->database,
      count_command (cursor->collection, cursor->query), task);
}

gboolean
mongo_cursor_count_finish (MongoCursor *cursor, GAsyncResult *result, guint64 *count, GError **error)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), FALSE);
  return finish_count (cursor, result, TAG (mongo_cursor_count_async), count, error);
}

guint
mongo_cursor_get_batch_size (MongoCursor *cursor)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), 0);
  return cursor->batch_size;
}

void
mongo_cursor_set_batch_size (MongoCursor *cursor, guint batch_size)
{
  g_return_if_fail (MONGO_IS_CURSOR (cursor));
  cursor->batch_size = batch_size;
  g_object_notify_by_pspec (G_OBJECT (cursor), cur_props[PROP_CUR_BATCH_SIZE]);
}

MongoConnection *
mongo_cursor_get_connection (MongoCursor *cursor)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), NULL);
  return cursor->connection ? MONGO_CONNECTION (cursor->connection) : NULL;
}

const gchar *
mongo_cursor_get_collection (MongoCursor *cursor)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), NULL);
  return cursor->collection;
}

const gchar *
mongo_cursor_get_database (MongoCursor *cursor)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), NULL);
  return cursor->database;
}

const MongoBson *
mongo_cursor_get_fields (MongoCursor *cursor)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), NULL);
  return cursor->fields;
}

guint
mongo_cursor_get_flags (MongoCursor *cursor)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), 0);
  return cursor->flags;
}

guint
mongo_cursor_get_limit (MongoCursor *cursor)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), 0);
  return cursor->limit;
}

const MongoBson *
mongo_cursor_get_query (MongoCursor *cursor)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), NULL);
  return cursor->query;
}

guint
mongo_cursor_get_skip (MongoCursor *cursor)
{
  g_return_val_if_fail (MONGO_IS_CURSOR (cursor), 0);
  return cursor->skip;
}
