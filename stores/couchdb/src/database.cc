// Databases: documents, views, and watching the change feed.
#include "private.h"

// Wraps one CouchDB database in a GObject that reads, writes and deletes documents, runs views and
// reports changes as signals. Calls build a percent-encoded URL, send it through the session, and
// turn the JSON reply into documents or ids; the functions that interpret replies do no network
// work themselves. The parser of a reply owns the JSON tree, so it is released only after the
// results have been built. Change watching is a GLib timer that polls the change feed from the
// last sequence seen and emits the same signals that local writes and deletes emit. The timer
// state belongs to the database object and ends with it.
struct _DBWatch {
  // Plain pointer with no reference taken. The database owns the watch, so a reference here would
  // form a cycle and keep the database from ever being finalized.
  CouchdbDatabase *database;
  // Sequence the next poll starts after. It begins at the value given to dbwatch_new and moves
  // when a reply carries a usable last_seq.
  gint last_update_seq;
  // GLib source id of the repeating timer; 0 means there is no source to remove.
  guint timeout_id;
};

struct _CouchdbDatabasePrivate {
  // Strong reference, taken in set_property and dropped in finalize.
  CouchdbSession *session;
  // Owned copy of the unencoded name; database_url encodes it each time a URL is built.
  char *dbname;
  // NULL until couchdb_database_listen_for_changes succeeds, which is also how that function
  // detects a second call.
  DBWatch *watch;
};

// Indexes into database_signals; N_SIGNALS must stay last because it sizes the array.
enum {
  SIGNAL_DOCUMENT_CREATED,
  SIGNAL_DOCUMENT_UPDATED,
  SIGNAL_DOCUMENT_DELETED,
  N_SIGNALS
};

// Signal ids, filled once in class_init and shared by all instances.
static guint database_signals[N_SIGNALS];

// GObject property ids must be greater than zero, so PROP_0 only takes up the zero slot.
enum {
  PROP_0,
  PROP_SESSION,
  PROP_DATABASE_NAME
};

G_DEFINE_TYPE_WITH_PRIVATE (CouchdbDatabase, couchdb_database, G_TYPE_OBJECT)

static void
couchdb_database_init (CouchdbDatabase *self)
{
  // The private block is allocated as part of the instance and zeroed, so its pointers start as
  // NULL and the block itself is never freed separately.
  self->priv = static_cast<CouchdbDatabasePrivate *> (couchdb_database_get_instance_private (self));
}

static void
couchdb_database_finalize (GObject *object)
{
  CouchdbDatabasePrivate *priv = COUCHDB_DATABASE (object)->priv;
  // The timer callback holds a bare pointer to this object, so the source has to be removed before
  // the object's memory goes away.
  if (priv->watch)
    dbwatch_free (priv->watch);
  g_clear_object (&priv->session);
  g_free (priv->dbname);
  // Chaining up comes last, since the parent's finalize ends the use of this object and its
  // private data.
  G_OBJECT_CLASS (couchdb_database_parent_class)->finalize (object);
}

static void
couchdb_database_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  CouchdbDatabasePrivate *priv = COUCHDB_DATABASE (object)->priv;
  switch (id)
    {
    case PROP_SESSION:
      g_clear_object (&priv->session);
      // The dup takes a new reference for priv, and a NULL value simply stores NULL. The old
      // session was released just above, so replacing a session leaks nothing.
      priv->session = COUCHDB_SESSION (g_value_dup_object (value));
      break;
    case PROP_DATABASE_NAME:
      g_free (priv->dbname);
      priv->dbname = g_value_dup_string (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
couchdb_database_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  CouchdbDatabasePrivate *priv = COUCHDB_DATABASE (object)->priv;
  switch (id)
    {
    case PROP_SESSION:
      g_value_set_object (value, priv->session);
      break;
    case PROP_DATABASE_NAME:
      g_value_set_string (value, priv->dbname);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// Registers the properties and signals. Both properties are construct properties, so set_property
// runs for each of them during g_object_new, with the NULL default when the caller passes none.
static void
couchdb_database_class_init (CouchdbDatabaseClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = couchdb_database_finalize;
  object_class->set_property = couchdb_database_set_property;
  object_class->get_property = couchdb_database_get_property;
  // "database_name" is not a canonical name, so GLib keeps a copy of it.
  const auto flags = static_cast<GParamFlags> (
      G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_NICK | G_PARAM_STATIC_BLURB);
  g_object_class_install_property (object_class, PROP_SESSION,
      g_param_spec_object ("session", "Session", "CouchDB session associated with this database",
          COUCHDB_TYPE_SESSION, flags));
  g_object_class_install_property (object_class, PROP_DATABASE_NAME,
      g_param_spec_string ("database_name", "Database name", "Name of the database", NULL, flags));
  // Created and updated carry the document object, while deleted carries only the id string,
  // because there may be no document left to hand over. RUN_LAST runs the class handler after
  // handlers connected normally.
  database_signals[SIGNAL_DOCUMENT_CREATED] = g_signal_new ("document_created", G_TYPE_FROM_CLASS (klass),
      G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (CouchdbDatabaseClass, document_created), NULL, NULL, NULL,
      G_TYPE_NONE, 1, G_TYPE_OBJECT);
  database_signals[SIGNAL_DOCUMENT_UPDATED] = g_signal_new ("document_updated", G_TYPE_FROM_CLASS (klass),
      G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (CouchdbDatabaseClass, document_updated), NULL, NULL, NULL,
      G_TYPE_NONE, 1, G_TYPE_OBJECT);
  database_signals[SIGNAL_DOCUMENT_DELETED] = g_signal_new ("document_deleted", G_TYPE_FROM_CLASS (klass),
      G_SIGNAL_RUN_LAST, G_STRUCT_OFFSET (CouchdbDatabaseClass, document_deleted), NULL, NULL, NULL,
      G_TYPE_NONE, 1, G_TYPE_STRING);
}

// Only sets the two properties; no request is made, so the database need not exist on the server.
// The caller owns the returned reference.
CouchdbDatabase *
couchdb_database_new (CouchdbSession *session, const char *dbname)
{
  return COUCHDB_DATABASE (
      g_object_new (COUCHDB_TYPE_DATABASE, "session", session, "database_name", dbname, NULL));
}

CouchdbDatabase *
couchdb_session_get_database (CouchdbSession *session, const char *dbname, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_SESSION (session), NULL);
  g_return_val_if_fail (dbname != NULL, NULL);
  // The info is fetched purely as an existence check and dropped at once. When the lookup fails,
  // the caller gets NULL and whatever error the session call set.
  CouchdbDatabaseInfo *info = couchdb_session_get_database_info (session, dbname, error);
  if (!info)
    return NULL;
  couchdb_database_info_unref (info);
  return couchdb_database_new (session, dbname);
}

// Returns a borrowed pointer; a caller that keeps it beyond the database's lifetime must take its
// own reference.
CouchdbSession *
couchdb_database_get_session (CouchdbDatabase *database)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), NULL);
  return database->priv->session;
}

// The string belongs to the database and is invalid once the name property is set again or the
// database is finalized.
const char *
couchdb_database_get_name (CouchdbDatabase *database)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), NULL);
  return database->priv->dbname;
}

namespace {

/* The URL of PATH inside the database (the database's own URL when PATH is
 * NULL).  The database name is one encoded path segment: CouchDB writes a
 * "/" in a name as %2F, and "?", "#" or ".." in a name must not change
 * which resource is asked for. */
char *
database_url (CouchdbDatabase *database, const char *path)
{
  char *name = couchdb_encode_id (database->priv->dbname ? database->priv->dbname : "");
  // g_strconcat stops at the first NULL, so without a path the list ends right after the name and
  // no trailing slash appears. For the name "a/b", the path "x" gives the session URI plus
  // "/a%2Fb/x", and a NULL path gives the URI plus "/a%2Fb". The path is appended as it stands, so
  // callers must encode its parts first.
  char *url = g_strconcat (
      couchdb_session_get_uri (database->priv->session), "/", name, path ? "/" : NULL, path, NULL);
  g_free (name);
  return url;
}

/* GET of a URL; the parser owns the root of the reply. */
JsonNode *
get_reply (CouchdbDatabase *database, const char *url, JsonParser **parser, GError **error)
{
  *parser = json_parser_new ();
  // The parser is created before the request and stays set on failure too, so callers unref it on
  // both outcomes. The returned root is valid only until they do.
  if (!couchdb_session_send_message (database->priv->session, "GET", url, NULL, *parser, error))
    return NULL;
  return json_parser_get_root (*parser);
}

// Accepts NULL so that a failed request can flow straight into the reply functions. A root of
// another JSON type, such as an array, also gives NULL, and the result is still owned by the node.
JsonObject *
object_of (JsonNode *root)
{
  return root && JSON_NODE_HOLDS_OBJECT (root) ? json_node_get_object (root) : NULL;
}

// Gives NULL when there is no object, no "rows" member, or a "rows" that is not an array; the
// caller's loop then runs zero times.
JsonArray *
rows_of (JsonObject *object)
{
  if (!object)
    return NULL;
  JsonNode *rows = json_object_get_member (object, "rows");
  return rows && JSON_NODE_HOLDS_ARRAY (rows) ? json_node_get_array (rows) : NULL;
}

// The type check matters because the member may be missing, null or a scalar, and
// json_node_get_object is only valid on an object node.
JsonObject *
object_member (JsonObject *object, const char *name)
{
  JsonNode *node = json_object_get_member (object, name);
  return node && JSON_NODE_HOLDS_OBJECT (node) ? json_node_get_object (node) : NULL;
}

/* "_design/" followed by the encoded name, whether or not the caller wrote
 * the prefix. */
char *
design_path (const char *docid)
{
  // Drops the prefix before encoding so that its slash stays literal. Both "shop" and
  // "_design/shop" give "_design/shop", while "a/b" gives "_design/a%2Fb".
  const char *name = g_str_has_prefix (docid, "_design/") ? docid + strlen ("_design/") : docid;
  char *encoded = couchdb_encode_id (name);
  char *path = g_strconcat ("_design/", encoded, NULL);
  g_free (encoded);
  return path;
}

} // namespace

// Turns the rows of a listing or view reply into a list that the caller frees with
// couchdb_database_free_document_list. Rows that do not have the shape the kind calls for are
// skipped, so the list can be shorter than the rows. A NULL root gives the empty list.
GSList *
couchdb_database_documents_from_reply (CouchdbDatabase *database, JsonNode *root, CouchdbRowsKind kind)
{
  JsonArray *rows = rows_of (object_of (root));
  GSList *list = NULL;
  for (guint i = 0; rows && i < json_array_get_length (rows); i++)
    {
      JsonNode *row = json_array_get_element (rows, i);
      if (!JSON_NODE_HOLDS_OBJECT (row))
        continue;
      JsonObject *row_object = json_node_get_object (row);
      CouchdbDocument *document;
      if (kind == COUCHDB_ROWS_VIEW)
        {
          // A view row's document is built from what the view emitted. A view that emits a number
          // or null as its value therefore yields no document for that row.
          JsonObject *value = object_member (row_object, "value");
          if (!value)
            continue;
          document = couchdb_document_new_for_object (value);
          // The emitted value need not contain an id, so the row's own "id", which names the
          // source document, is put on the result.
          const char *id = couchdb_member_string (row_object, "id");
          if (id)
            couchdb_document_set_id (document, id);
        }
      else if (kind == COUCHDB_ROWS_DESIGN_DOCUMENTS)
        {
          JsonObject *doc = object_member (row_object, "doc");
          const char *id = doc ? couchdb_member_string (doc, "_id") : NULL;
          // The listing holds ordinary documents as well, and this prefix test is what narrows it
          // to design documents.
          if (!id || !g_str_has_prefix (id, "_design/"))
            continue;
          document = couchdb_design_document_new ();
          couchdb_document_set_from_json_object (document, doc);
        }
      else
        {
          // No id filter here: design documents in the listing are returned too, as plain
          // documents.
          JsonObject *doc = object_member (row_object, "doc");
          if (!doc)
            continue;
          document = couchdb_document_new_for_object (doc);
        }
      if (kind != COUCHDB_ROWS_DESIGN_DOCUMENTS)
        g_object_set (document, "database", database, NULL);
      list = g_slist_prepend (list, document);
    }
  // Prepending is constant time whereas appending walks the list, so the list is built backwards
  // and reversed once to restore the server's row order.
  return g_slist_reverse (list);
}

// Builds one document from a reply whose root is the document itself. NULL means the root was
// missing or not an object; otherwise the caller owns the result.
CouchdbDocument *
couchdb_database_document_from_reply (CouchdbDatabase *database, JsonNode *root, gboolean design)
{
  JsonObject *object = object_of (root);
  if (!object)
    return NULL;
  CouchdbDocument *document;
  if (design)
    {
      document = couchdb_design_document_new ();
      couchdb_document_set_from_json_object (document, object);
    }
  else
    document = couchdb_document_new_for_object (object);
  g_object_set (document, "database", database, NULL);
  return document;
}

// Copies the id and revision from a write reply into the document. Such replies use "id" and
// "rev", without the underscores that the members have inside a document. CouchDB refuses an
// update that lacks the current revision, so the next save of this document depends on this step.
void
couchdb_document_update_from_reply (CouchdbDocument *document, JsonNode *root)
{
  JsonObject *object = object_of (root);
  if (!object)
    return;
  const char *new_id = couchdb_member_string (object, "id");
  const char *new_rev = couchdb_member_string (object, "rev");
  if (new_id)
    couchdb_document_set_id (document, new_id);
  if (new_rev)
    couchdb_document_set_revision (document, new_rev);
}

// Returns the changed ids in feed order as copies, which the caller frees with g_free, and moves
// last_seq forward. With a NULL or non-object root, last_seq is left alone, so a failed poll is
// repeated from the same place.
GSList *
couchdb_database_changes_from_reply (JsonNode *root, gint *last_seq)
{
  JsonObject *object = object_of (root);
  if (!object)
    return NULL;
  GSList *ids = NULL;
  JsonNode *results_node = json_object_get_member (object, "results");
  JsonArray *results
      = results_node && JSON_NODE_HOLDS_ARRAY (results_node) ? json_node_get_array (results_node) : NULL;
  for (guint i = 0; results && i < json_array_get_length (results); i++)
    {
      JsonNode *change = json_array_get_element (results, i);
      if (!JSON_NODE_HOLDS_OBJECT (change))
        continue;
      // The id string lives in the parser's tree, so it is duplicated to outlast the parser.
      const char *id = couchdb_member_string (json_node_get_object (change), "id");
      if (id)
        ids = g_slist_prepend (ids, g_strdup (id));
    }
  // A sequence that is not a number (or does not fit) leaves the last one.
  JsonNode *seq = json_object_get_member (object, "last_seq");
  if (seq && JSON_NODE_HOLDS_VALUE (seq) && json_node_get_value_type (seq) == G_TYPE_INT64)
    {
      gint64 value = json_node_get_int (seq);
      // The sequence is kept as a gint while JSON integers are 64 bits wide: 42 is stored, but
      // 2147483648 is above G_MAXINT and leaves the old value.
      if (value >= 0 && value <= G_MAXINT)
        *last_seq = static_cast<gint> (value);
    }
  return g_slist_reverse (ids);
}

namespace {

/* The documents of the rows of the reply to a GET of PATH in DATABASE. */
GSList *
get_documents (CouchdbDatabase *database, const char *path, CouchdbRowsKind kind, GError **error)
{
  char *url = database_url (database, path);
  JsonParser *parser;
  // get_reply runs first, as an argument, and sets the parser even when it fails, so the unref
  // below is valid on both paths. The list must be complete before that unref, since the rows
  // belong to the parser.
  GSList *list
      = couchdb_database_documents_from_reply (database, get_reply (database, url, &parser, error), kind);
  g_object_unref (parser);
  g_free (url);
  return list;
}

} // namespace

// NULL stands for both an empty database and a failed request; the error tells them apart.
GSList *
couchdb_database_get_all_documents (CouchdbDatabase *database, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), NULL);
  return get_documents (database, "_all_docs?include_docs=true", COUCHDB_ROWS_ALL_DOCUMENTS, error);
}

// Sends the same request as the full listing and filters on this side, so its cost grows with the
// whole database rather than with the number of design documents.
GSList *
couchdb_database_get_design_documents (CouchdbDatabase *database, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), NULL);
  return get_documents (database, "_all_docs?include_docs=true", COUCHDB_ROWS_DESIGN_DOCUMENTS, error);
}

GSList *
couchdb_database_execute_view (
    CouchdbDatabase *database, const char *design_doc, const char *view_name, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), NULL);
  g_return_val_if_fail (design_doc != NULL, NULL);
  g_return_val_if_fail (view_name != NULL, NULL);
  char *design = design_path (design_doc);
  char *view = couchdb_encode_id (view_name);
  // The two names are encoded separately so that the slashes around "_view" remain separators.
  // Design "shop" and view "by_name" give "_design/shop/_view/by_name".
  char *path = g_strdup_printf ("%s/_view/%s", design, view);
  GSList *list = get_documents (database, path, COUCHDB_ROWS_VIEW, error);
  g_free (path);
  g_free (view);
  g_free (design);
  return list;
}

// Drops one reference per document as well as the list itself; a document the caller has taken its
// own reference on survives.
void
couchdb_database_free_document_list (GSList *doclist)
{
  // NULL is the empty list the listing calls return.
  g_slist_free_full (doclist, g_object_unref);
}

namespace {

// Counterpart of get_documents for a single document; the path must already be encoded.
CouchdbDocument *
get_one_document (CouchdbDatabase *database, const char *path, gboolean design, GError **error)
{
  char *url = database_url (database, path);
  JsonParser *parser;
  CouchdbDocument *document
      = couchdb_database_document_from_reply (database, get_reply (database, url, &parser, error), design);
  g_object_unref (parser);
  g_free (url);
  return document;
}

} // namespace

CouchdbDocument *
couchdb_database_get_document (CouchdbDatabase *database, const char *docid, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), NULL);
  g_return_val_if_fail (docid != NULL, NULL);
  // The whole id becomes one path segment, so "a/b" is requested as "a%2Fb".
  char *encoded = couchdb_encode_id (docid);
  CouchdbDocument *document = get_one_document (database, encoded, FALSE, error);
  g_free (encoded);
  return document;
}

CouchdbDesignDocument *
couchdb_database_get_design_document (CouchdbDatabase *database, const char *docid, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), NULL);
  g_return_val_if_fail (docid != NULL, NULL);
  char *design = design_path (docid);
  CouchdbDocument *document = get_one_document (database, design, TRUE, error);
  g_free (design);
  // The cast macro lets NULL through, so a failed fetch comes back as NULL.
  return COUCHDB_DESIGN_DOCUMENT (document);
}

// Saves the document with PUT when it has an id and with POST when the server is to choose one. On
// success the document receives the id and revision from the reply; on failure it is left
// unchanged and no signal is emitted.
gboolean
couchdb_database_put_document (CouchdbDatabase *database, CouchdbDocument *document, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), FALSE);
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), FALSE);
  const char *id = couchdb_document_get_id (document);
  // Recorded before the request, because the reply to a POST fills in the id, and a later test
  // could no longer tell which case this was.
  const bool had_id = id != NULL;
  char *body = couchdb_document_to_string (document);
  char *url;
  const char *method;
  if (id)
    {
      // Only ids that begin with an underscore keep their first slash as a separator.
      // "_design/a/b" splits into "_design" and "a/b" and becomes "_design/a%2Fb", while the
      // ordinary id "a/b" goes to the other branch and becomes "a%2Fb".
      const char *slash = id[0] == '_' ? strchr (id, '/') : NULL;
      if (slash)
        {
          char *prefix = g_strndup (id, slash - id);
          char *rest = couchdb_encode_id (slash + 1);
          char *prefix_enc = couchdb_encode_id (prefix);
          char *path = g_strconcat (prefix_enc, "/", rest, NULL);
          url = database_url (database, path);
          g_free (path);
          g_free (prefix_enc);
          g_free (rest);
          g_free (prefix);
        }
      else
        {
          char *encoded = couchdb_encode_id (id);
          url = database_url (database, encoded);
          g_free (encoded);
        }
      method = "PUT";
    }
  else
    {
      // The database's own URL, without a trailing slash, which some
      // servers take for a request on an unnamed document.
      url = database_url (database, NULL);
      method = "POST";
    }
  JsonParser *parser = json_parser_new ();
  gboolean ok = couchdb_session_send_message (database->priv->session, method, url, body, parser, error);
  if (ok)
    {
      // Done before the signal so that handlers already see the new id and revision.
      couchdb_document_update_from_reply (document, json_parser_get_root (parser));
      g_signal_emit (database, database_signals[had_id ? SIGNAL_DOCUMENT_UPDATED : SIGNAL_DOCUMENT_CREATED],
          0, document);
      g_object_set (document, "database", database, NULL);
    }
  g_object_unref (parser);
  g_free (url);
  g_free (body);
  return ok;
}

gboolean
couchdb_database_delete_document (CouchdbDatabase *database, CouchdbDocument *document, GError **error)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), FALSE);
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), FALSE);
  JsonObject *root = couchdb_document_get_json_object (document);
  const char *id = couchdb_member_string (root, "_id");
  const char *rev = couchdb_member_string (root, "_rev");
  // CouchDB deletes a particular revision, so both members are needed. A document that was never
  // saved has no revision and returns FALSE here, before any request is sent.
  if (!id || !rev)
    return FALSE;
  char *id_enc = couchdb_encode_id (id);
  char *rev_enc = couchdb_encode_id (rev);
  char *path = g_strdup_printf ("%s?rev=%s", id_enc, rev_enc);
  char *url = database_url (database, path);
  g_free (path);
  // The document may lose its last reference in a handler; keep the id.
  char *docid = g_strdup (id);
  gboolean ok = couchdb_session_send_message (database->priv->session, "DELETE", url, NULL, NULL, error);
  // Emitted only after the server has accepted the deletion.
  if (ok)
    g_signal_emit (database, database_signals[SIGNAL_DOCUMENT_DELETED], 0, docid);
  g_free (docid);
  g_free (url);
  g_free (rev_enc);
  g_free (id_enc);
  return ok;
}

/* Change watching */

static gboolean
watch_tick (gpointer data)
{
  auto *watch = static_cast<DBWatch *> (data);
  CouchdbDatabase *database = watch->database;
  char *path = g_strdup_printf ("_changes?since=%d", watch->last_update_seq);
  char *url = database_url (database, path);
  g_free (path);
  JsonParser *parser;
  // The error is not collected: a failed poll gives a NULL root, hence no ids, and the next tick
  // tries again.
  JsonNode *root = get_reply (database, url, &parser, NULL);
  g_free (url);
  GSList *ids = couchdb_database_changes_from_reply (root, &watch->last_update_seq);
  // The ids are copies, so the parser can go before the loop.
  g_object_unref (parser);
  for (GSList *l = ids; l; l = l->next)
    {
      const char *id = static_cast<const char *> (l->data);
      GError *error = NULL;
      CouchdbDocument *document = couchdb_database_get_document (database, id, &error);
      if (document)
        {
          const char *rev = couchdb_member_string (couchdb_document_get_json_object (document), "_rev");
          if (rev)
            g_signal_emit (database,
                database_signals[rev[0] == '1' ? SIGNAL_DOCUMENT_CREATED : SIGNAL_DOCUMENT_UPDATED], 0,
                document);
          g_object_unref (document);
        }
      else if (error && error->code != 404)
        {
          g_warning ("Error retrieving document '%s': %s", id, error->message);
          g_error_free (error);
        }
      else
        {
          // A document that is gone (the server answers 404 for a
          // deleted one) was deleted.
          g_clear_error (&error);
          g_signal_emit (database, database_signals[SIGNAL_DOCUMENT_DELETED], 0, id);
        }
    }
  g_slist_free_full (ids, g_free);
  // Keeps the timer running, also after a poll that failed or found nothing.
  return G_SOURCE_CONTINUE;
}

DBWatch *
dbwatch_new (CouchdbDatabase *database, gint update_seq)
{
  g_return_val_if_fail (COUCHDB_IS_DATABASE (database), NULL);
  auto *watch = g_new0 (DBWatch, 1);
  watch->database = database;
  watch->last_update_seq = update_seq;
  // A server reached over plain HTTP at the loopback address is polled every minute (60000 ms),
  // any other every five minutes (300000 ms). The test is on the text of the URI, so "localhost"
  // gets the longer interval.
  const bool local = g_str_has_prefix (couchdb_session_get_uri (database->priv->session), "http://127.0.0.1");
  // The timer runs on the default main context, so the application needs a running main loop
  // there. The first poll happens after one full interval, not at once.
  watch->timeout_id = g_timeout_add (local ? 60000 : 300000, watch_tick, watch);
  return watch;
}

void
dbwatch_free (DBWatch *watch)
{
  g_return_if_fail (watch != NULL);
  // Removing the source before freeing keeps watch_tick from running on freed memory.
  if (watch->timeout_id)
    g_source_remove (watch->timeout_id);
  g_free (watch);
}

// Starts watching; a database has at most one watch, and a second call only warns.
void
couchdb_database_listen_for_changes (CouchdbDatabase *database)
{
  g_return_if_fail (COUCHDB_IS_DATABASE (database));
  CouchdbDatabasePrivate *priv = database->priv;
  if (priv->watch)
    {
      g_warning ("Already listening for changes in '%s' database", priv->dbname);
      return;
    }
  GError *error = NULL;
  CouchdbDatabaseInfo *info = couchdb_session_get_database_info (priv->session, priv->dbname, &error);
  if (info)
    {
      // Starting from the database's current update sequence means that only changes made after
      // this point are reported, not the existing documents.
      priv->watch = dbwatch_new (database, couchdb_database_info_get_update_sequence (info));
      couchdb_database_info_unref (info);
    }
  else
    {
      // The watch stays NULL on this path, so the caller may simply call again later.
      g_warning (
          "Could not retrieve information for '%s' database: %s", priv->dbname, error ? error->message : "");
      g_clear_error (&error);
    }
}
