// Queries composed by callers, and the responses they get.
#include "private.h"

// Holds the two ends of a caller-composed request: a query collects a path, a method, options and
// an optional JSON body, and a response carries the parsed object, status and header values that
// came back. Both are GObjects with private state. A query stays mutable and copies the strings it
// is given, while the response properties are fixed at construction. Options sit in a hash table
// until couchdb_query_get_query_options_string turns them into URL text, and
// couchdb_response_get_rows picks the row objects out of a reply. Getters return borrowed
// pointers, apart from that options text and the row list.
struct _CouchdbQueryPrivate {
  GHashTable *options;
  JsonObject *body;
  char *path;
  char *method;
};

// GObject reserves property id 0, so the real ids start after a placeholder.
enum {
  QUERY_PROP_0,
  QUERY_PROP_OPTIONS,
  QUERY_PROP_PATH
};

G_DEFINE_TYPE_WITH_PRIVATE (CouchdbQuery, couchdb_query, G_TYPE_OBJECT)

static void
couchdb_query_init (CouchdbQuery *self)
{
  self->priv = static_cast<CouchdbQueryPrivate *> (couchdb_query_get_instance_private (self));
  // The table frees its names and values with g_free, so whatever is inserted must be a heap copy
  // of its own.
  self->priv->options = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
  self->priv->method = g_strdup ("GET");
}

static void
couchdb_query_finalize (GObject *object)
{
  CouchdbQueryPrivate *priv = COUCHDB_QUERY (object)->priv;
  g_hash_table_unref (priv->options);
  if (priv->body)
    json_object_unref (priv->body);
  g_free (priv->path);
  g_free (priv->method);
  G_OBJECT_CLASS (couchdb_query_parent_class)->finalize (object);
}

// Setting "query-options" replaces the whole set: options stored earlier and absent from the new
// table are gone. A NULL table leaves the query with no options.
static void
couchdb_query_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  CouchdbQuery *self = COUCHDB_QUERY (object);
  switch (id)
    {
      case QUERY_PROP_OPTIONS: {
        // A copy of the names and values: the table given may free neither
        // (a language binding's own table), or free them when it goes.
        auto *table = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, g_free);
        if (auto *given = static_cast<GHashTable *> (g_value_get_boxed (value)))
          {
            GHashTableIter iter;
            gpointer name, option;
            g_hash_table_iter_init (&iter, given);
            // NULL entries are left out because g_str_hash cannot hash a NULL name, and building
            // the options string reads the first character of values.
            while (g_hash_table_iter_next (&iter, &name, &option))
              if (name != NULL && option != NULL)
                g_hash_table_replace (table, g_strdup (static_cast<const char *> (name)),
                    g_strdup (static_cast<const char *> (option)));
          }
        // The old table is released after the copy is complete, since the table given may be the
        // query's own, as obtained by reading the property.
        g_hash_table_unref (self->priv->options);
        self->priv->options = table;
        break;
      }
    case QUERY_PROP_PATH:
      couchdb_query_set_path (self, g_value_get_string (value));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

// For the options the GValue receives a reference to the live table and not a copy, so a reader
// sees options set later.
static void
couchdb_query_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  CouchdbQueryPrivate *priv = COUCHDB_QUERY (object)->priv;
  switch (id)
    {
    case QUERY_PROP_OPTIONS:
      g_value_set_boxed (value, priv->options);
      break;
    case QUERY_PROP_PATH:
      g_value_set_string (value, priv->path);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
couchdb_query_class_init (CouchdbQueryClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = couchdb_query_finalize;
  object_class->set_property = couchdb_query_set_property;
  object_class->get_property = couchdb_query_get_property;
  // Neither property is a construct one, so an object made without them keeps what init set up: an
  // empty table and a NULL path.
  const auto flags = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, QUERY_PROP_OPTIONS,
      g_param_spec_boxed ("query-options", "Query Options", "Query options associated with the query",
          G_TYPE_HASH_TABLE, flags));
  g_object_class_install_property (object_class, QUERY_PROP_PATH,
      g_param_spec_string ("path", "Query's Path", "A path for the query.", NULL, flags));
}

CouchdbQuery *
couchdb_query_new (void)
{
  return COUCHDB_QUERY (g_object_new (COUCHDB_TYPE_QUERY, NULL));
}

CouchdbQuery *
couchdb_query_new_for_path (const char *path)
{
  return COUCHDB_QUERY (g_object_new (COUCHDB_TYPE_QUERY, "path", path, NULL));
}

// Accepts the design document with or without its prefix: "people" and "_design/people", each with
// the view "by_name", both give "_design/people/_view/by_name".
CouchdbQuery *
couchdb_query_new_for_view (const char *design_doc, const char *view_name)
{
  g_return_val_if_fail (design_doc != NULL, NULL);
  g_return_val_if_fail (view_name != NULL, NULL);
  char *path = g_str_has_prefix (design_doc, "_design")
                   ? g_strdup_printf ("%s/_view/%s", design_doc, view_name)
                   : g_strdup_printf ("_design/%s/_view/%s", design_doc, view_name);
  CouchdbQuery *query = couchdb_query_new_for_path (path);
  // The path setter stored its own copy during construction, so this one can go.
  g_free (path);
  return query;
}

// Returns NULL for an option that was never set. The text is borrowed and goes away when that
// option is set again.
const char *
couchdb_query_get_option (CouchdbQuery *self, const char *name)
{
  g_return_val_if_fail (COUCHDB_IS_QUERY (self), NULL);
  g_return_val_if_fail (name != NULL, NULL);
  return static_cast<const char *> (g_hash_table_lookup (self->priv->options, name));
}

// Setting a name again frees the previous value. A NULL value is refused, so this call cannot
// remove an option.
void
couchdb_query_set_option (CouchdbQuery *self, const char *name, const char *value)
{
  g_return_if_fail (COUCHDB_IS_QUERY (self));
  g_return_if_fail (name != NULL);
  g_return_if_fail (value != NULL);
  g_hash_table_replace (self->priv->options, g_strdup (name), g_strdup (value));
}

// Builds "name=value" pairs joined by "&", without a leading "?". The caller frees the text, and
// NULL means no options. The pairs follow the hash table's order, so callers must not depend on
// it: limit 10 and key abc may come out in either order.
char *
couchdb_query_get_query_options_string (CouchdbQuery *self)
{
  g_return_val_if_fail (COUCHDB_IS_QUERY (self), NULL);
  GString *text = g_string_new (NULL);
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, self->priv->options);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      auto *name = static_cast<const char *> (key);
      auto *raw = static_cast<const char *> (value);
      // These three options carry JSON values in CouchDB, so a plain string has to be sent with
      // quotes around it.
      if (!strcmp (name, "key") || !strcmp (name, "startkey") || !strcmp (name, "endkey"))
        {
          char *encoded = couchdb_uri_encode (raw);
          // A value that starts with "[" is taken for a JSON array and sent without quotes. The
          // raw text is tested because encoding may change the first character. So ["a",1] goes
          // out as an array, while abc goes out as "abc" and 5 as the string "5".
          if (raw[0] == '[')
            g_string_append_printf (text, "%s=%s&", name, encoded);
          else
            g_string_append_printf (text, "%s=\"%s\"&", name, encoded);
          g_free (encoded);
        }
      else
        {
          // Written as given, except that a "&", "=", "#" or the like in
          // a value or name cannot end it and start another option.
          char *name_enc = couchdb_encode_id (name);
          char *value_enc = couchdb_encode_id (raw);
          g_string_append_printf (text, "%s=%s&", name_enc, value_enc);
          g_free (value_enc);
          g_free (name_enc);
        }
    }
  // Without this branch the truncation below would compute 0 - 1 on an unsigned length.
  if (text->len == 0)
    {
      g_string_free (text, TRUE);
      return NULL;
    }
  // Each pair was written with a trailing "&"; the last one is cut off, so "limit=10&" becomes
  // "limit=10".
  g_string_truncate (text, text->len - 1);
  // FALSE frees the GString wrapper and hands its character data to the caller.
  return g_string_free (text, FALSE);
}

// Returns the query's own object without adding a reference, or NULL when no body was set.
JsonObject *
couchdb_query_get_json_object (CouchdbQuery *self)
{
  g_return_val_if_fail (COUCHDB_IS_QUERY (self), NULL);
  return self->priv->body;
}

// The query shares the object, so changes the caller makes later are part of the body. NULL drops
// the body.
void
couchdb_query_set_json_object (CouchdbQuery *self, JsonObject *json_object)
{
  g_return_if_fail (COUCHDB_IS_QUERY (self));
  // The new reference is taken before the old one is released; setting the object already stored
  // would otherwise free it midway.
  if (json_object)
    json_object_ref (json_object);
  if (self->priv->body)
    json_object_unref (self->priv->body);
  self->priv->body = json_object;
}

const char *
couchdb_query_get_path (CouchdbQuery *self)
{
  g_return_val_if_fail (COUCHDB_IS_QUERY (self), NULL);
  return self->priv->path;
}

// The copy comes first because path may be the pointer couchdb_query_get_path returned. This is
// also where the "path" property ends up, at construction or later.
void
couchdb_query_set_path (CouchdbQuery *self, const char *path)
{
  g_return_if_fail (COUCHDB_IS_QUERY (self));
  char *copy = g_strdup (path);
  g_free (self->priv->path);
  self->priv->path = copy;
}

const char *
couchdb_query_get_method (CouchdbQuery *self)
{
  g_return_val_if_fail (COUCHDB_IS_QUERY (self), NULL);
  return self->priv->method;
}

// Replaces the "GET" set by init. The text is stored as given, with no check against known
// methods, and is copied before the old one is freed.
void
couchdb_query_set_method (CouchdbQuery *self, const char *method)
{
  g_return_if_fail (COUCHDB_IS_QUERY (self));
  char *copy = g_strdup (method);
  g_free (self->priv->method);
  self->priv->method = copy;
}

/* Response */

struct _CouchdbResponsePrivate {
  // NULL when the response was built without a JSON object.
  JsonObject *response;
  char *etag;
  guint status_code;
  char *content_type;
  gulong content_length;
};

enum {
  RESPONSE_PROP_0,
  RESPONSE_PROP_RESPONSE,
  RESPONSE_PROP_ETAG,
  RESPONSE_PROP_STATUS_CODE,
  RESPONSE_PROP_CONTENT_TYPE,
  RESPONSE_PROP_CONTENT_LENGTH
};

G_DEFINE_TYPE_WITH_PRIVATE (CouchdbResponse, couchdb_response, G_TYPE_OBJECT)

static void
couchdb_response_init (CouchdbResponse *self)
{
  self->priv = static_cast<CouchdbResponsePrivate *> (couchdb_response_get_instance_private (self));
}

static void
couchdb_response_finalize (GObject *object)
{
  CouchdbResponsePrivate *priv = COUCHDB_RESPONSE (object)->priv;
  if (priv->response)
    json_object_unref (priv->response);
  g_free (priv->etag);
  g_free (priv->content_type);
  G_OBJECT_CLASS (couchdb_response_parent_class)->finalize (object);
}

// The properties are construct-only, so GObject calls this while the object is being built and
// refuses later changes.
static void
couchdb_response_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  CouchdbResponsePrivate *priv = COUCHDB_RESPONSE (object)->priv;
  switch (id)
    {
    case RESPONSE_PROP_RESPONSE:
      if (priv->response)
        json_object_unref (priv->response);
      // Duplicating the boxed value adds a reference to the JsonObject; the response and whoever
      // built it share one tree.
      priv->response = static_cast<JsonObject *> (g_value_dup_boxed (value));
      break;
    case RESPONSE_PROP_ETAG:
      g_free (priv->etag);
      priv->etag = g_value_dup_string (value);
      break;
    case RESPONSE_PROP_STATUS_CODE:
      priv->status_code = g_value_get_uint (value);
      break;
    case RESPONSE_PROP_CONTENT_TYPE:
      g_free (priv->content_type);
      priv->content_type = g_value_dup_string (value);
      break;
    case RESPONSE_PROP_CONTENT_LENGTH:
      priv->content_length = g_value_get_ulong (value);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
couchdb_response_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  CouchdbResponsePrivate *priv = COUCHDB_RESPONSE (object)->priv;
  switch (id)
    {
    case RESPONSE_PROP_RESPONSE:
      g_value_set_boxed (value, priv->response);
      break;
    case RESPONSE_PROP_ETAG:
      g_value_set_string (value, priv->etag);
      break;
    case RESPONSE_PROP_STATUS_CODE:
      g_value_set_uint (value, priv->status_code);
      break;
    case RESPONSE_PROP_CONTENT_TYPE:
      g_value_set_string (value, priv->content_type);
      break;
    case RESPONSE_PROP_CONTENT_LENGTH:
      g_value_set_ulong (value, priv->content_length);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
    }
}

static void
couchdb_response_class_init (CouchdbResponseClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->finalize = couchdb_response_finalize;
  object_class->set_property = couchdb_response_set_property;
  object_class->get_property = couchdb_response_get_property;
  // Construct-only properties also receive their defaults when left out: a response built without
  // a status code reports 200, and one without a length reports 0.
  const auto flags
      = static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT_ONLY | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property (object_class, RESPONSE_PROP_RESPONSE,
      g_param_spec_boxed ("response", "Response", "Json Response", JSON_TYPE_OBJECT, flags));
  g_object_class_install_property (
      object_class, RESPONSE_PROP_ETAG, g_param_spec_string ("etag", "ETag", "Entity Tag", NULL, flags));
  g_object_class_install_property (object_class, RESPONSE_PROP_STATUS_CODE,
      g_param_spec_uint ("status-code", "Status Code", "Http Response Status Code", 100, 599, 200, flags));
  g_object_class_install_property (object_class, RESPONSE_PROP_CONTENT_TYPE,
      g_param_spec_string ("content-type", "Content-Type", "Response Content-Type", NULL, flags));
  g_object_class_install_property (object_class, RESPONSE_PROP_CONTENT_LENGTH,
      g_param_spec_ulong ("content-length", "Content Length", "Content's Size", 0, G_MAXULONG, 0, flags));
}

JsonObject *
couchdb_response_get_json_object (CouchdbResponse *self)
{
  // clang-format off
  g_return_val_if_fail (COUCHDB_IS_RESPONSE(self), NULL);
  // clang-format on
  return self->priv->response;
}

const char *
couchdb_response_get_etag (CouchdbResponse *self)
{
  g_return_val_if_fail (COUCHDB_IS_RESPONSE (self), NULL);
  return self->priv->etag;
}

// Something that is not a response gives 500, so a caller that tests the status takes it for a
// failure.
guint
couchdb_response_get_status_code (CouchdbResponse *self)
{
  g_return_val_if_fail (COUCHDB_IS_RESPONSE (self), 500);
  return self->priv->status_code;
}

const char *
couchdb_response_get_content_type (CouchdbResponse *self)
{
  g_return_val_if_fail (COUCHDB_IS_RESPONSE (self), NULL);
  return self->priv->content_type;
}

gulong
couchdb_response_get_content_length (CouchdbResponse *self)
{
  g_return_val_if_fail (COUCHDB_IS_RESPONSE (self), 0);
  return self->priv->content_length;
}

// The caller frees the list with g_list_free but not its elements, which belong to the response
// and need a reference to outlive it. NULL stands for an empty "rows" as well as for none.
GList *
couchdb_response_get_rows (CouchdbResponse *self)
{
  // A response that is not one, or holds no rows, has none to give.
  if (!COUCHDB_IS_RESPONSE (self) || !self->priv->response)
    return NULL;
  JsonNode *rows = json_object_get_member (self->priv->response, "rows");
  if (!rows || !JSON_NODE_HOLDS_ARRAY (rows))
    return NULL;
  JsonArray *array = json_node_get_array (rows);
  GList *list = NULL;
  for (guint i = 0; i < json_array_get_length (array); i++)
    {
      JsonNode *row = json_array_get_element (array, i);
      // Elements of another kind are skipped, so positions in the list can differ from those in
      // the reply: [{"id":"a"}, 3, {"id":"b"}] gives two entries.
      if (JSON_NODE_HOLDS_OBJECT (row))
        list = g_list_prepend (list, json_node_get_object (row));
    }
  return g_list_reverse (list);
}
