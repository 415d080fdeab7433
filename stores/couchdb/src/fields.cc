// Structured and array field wrappers over shared JSON values.
#include "private.h"

// Wraps json-glib objects and arrays in two GObject types, so that callers read and write JSON
// members without handling nodes. Each wrapper holds one counted reference to its JSON value, and
// wrappers built on the same value share it: a write through one shows through the others. Typed
// reads pass through the couchdb_node_* helpers, which turn missing or unsuitable nodes into a
// neutral value, while writes go straight to json-glib. Nested values come out as new wrappers
// that the caller releases, and go in by handing json-glib an added reference. The uuid of a
// struct field lives beside the JSON, not in it.
G_DEFINE_TYPE (CouchdbStructField, couchdb_struct_field, G_TYPE_OBJECT)

static void
couchdb_struct_field_init (CouchdbStructField *self)
{
  // A wrapper starts with an empty object of its own, so the methods below use json_object without
  // a NULL test.
  self->json_object = json_object_new ();
}

static void
couchdb_struct_field_finalize (GObject *object)
{
  auto *sf = COUCHDB_STRUCT_FIELD (object);
  json_object_unref (sf->json_object);
  g_free (sf->uuid);
  G_OBJECT_CLASS (couchdb_struct_field_parent_class)->finalize (object);
}

static void
couchdb_struct_field_class_init (CouchdbStructFieldClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = couchdb_struct_field_finalize;
}

CouchdbStructField *
couchdb_struct_field_new (void)
{
  return COUCHDB_STRUCT_FIELD (g_object_new (COUCHDB_TYPE_STRUCT_FIELD, NULL));
}

// Shares json_object instead of copying it: changes made through the wrapper reach the other
// holders of the object. The caller keeps its own reference.
CouchdbStructField *
couchdb_struct_field_new_from_json_object (JsonObject *json_object)
{
  g_return_val_if_fail (json_object != NULL, NULL);
  CouchdbStructField *sf = couchdb_struct_field_new ();
  // Init has already stored an empty object here; overwriting the pointer without this release
  // would leak it.
  json_object_unref (sf->json_object);
  sf->json_object = json_object_ref (json_object);
  return sf;
}

// Returns NULL both for text that does not parse, which is also logged, and for valid JSON whose
// root is not an object: "[1]" gives NULL without a warning, {"a":1} gives a wrapper.
CouchdbStructField *
couchdb_struct_field_new_from_string (const char *str)
{
  g_return_val_if_fail (str != NULL, NULL);
  JsonParser *parser = json_parser_new ();
  GError *error = NULL;
  CouchdbStructField *sf = NULL;
  if (json_parser_load_from_data (parser, str, -1, &error))
    {
      JsonNode *root = json_parser_get_root (parser);
      if (root && JSON_NODE_HOLDS_OBJECT (root))
        sf = couchdb_struct_field_new_from_json_object (json_node_get_object (root));
    }
  else
    {
      g_warning ("Could not parse string: %s", error->message);
      g_error_free (error);
    }
  // The parser owns the root node. The wrapper outlives it because it took its own reference to
  // the object.
  g_object_unref (parser);
  return sf;
}

// The neutral value covers nodes that hold no scalar. With neutral -1 an array node gives -1,
// while the double 3.7 is converted and gives 3.
gint64
couchdb_node_int (JsonNode *node, gint64 neutral)
{
  return node && JSON_NODE_HOLDS_VALUE (node) ? json_node_get_int (node) : neutral;
}

gdouble
couchdb_node_double (JsonNode *node, gdouble neutral)
{
  return node && JSON_NODE_HOLDS_VALUE (node) ? json_node_get_double (node) : neutral;
}

gboolean
couchdb_node_boolean (JsonNode *node, gboolean neutral)
{
  return node && JSON_NODE_HOLDS_VALUE (node) ? json_node_get_boolean (node) : neutral;
}

// Unlike the numeric reads this one does not convert: the number 5 gives NULL, not "5". The text
// is borrowed from the node and must not be freed.
const char *
couchdb_node_string (JsonNode *node)
{
  return node && JSON_NODE_HOLDS_VALUE (node) && json_node_get_value_type (node) == G_TYPE_STRING
             ? json_node_get_string (node)
             : NULL;
}

// Expands to two statements that name sf and field directly, so it fits functions with those
// parameters and cannot be the unbraced body of an if. The caller writes the last semicolon.
#define CHECK_SF(neutral)                                       \
  g_return_val_if_fail (COUCHDB_IS_STRUCT_FIELD (sf), neutral); \
  g_return_val_if_fail (field != NULL, neutral)
#define CHECK_SF_VOID                              \
  g_return_if_fail (COUCHDB_IS_STRUCT_FIELD (sf)); \
  g_return_if_fail (field != NULL)

gboolean
couchdb_struct_field_has_field (CouchdbStructField *sf, const char *field)
{
  CHECK_SF (FALSE);
  return json_object_has_member (sf->json_object, field);
}

void
couchdb_struct_field_remove_field (CouchdbStructField *sf, const char *field)
{
  CHECK_SF_VOID;
  if (json_object_has_member (sf->json_object, field))
    json_object_remove_member (sf->json_object, field);
}

// The caller frees the list with g_slist_free but not the names: they belong to the JSON object
// and last no longer than their members.
GSList *
couchdb_struct_field_get_field_names (CouchdbStructField *sf)
{
  g_return_val_if_fail (COUCHDB_IS_STRUCT_FIELD (sf), NULL);
  GSList *names = NULL;
  GList *members = json_object_get_members (sf->json_object);
  // Prepending and reversing once at the end keeps the work linear; appending would walk the list
  // again for every name.
  for (GList *l = members; l; l = l->next)
    names = g_slist_prepend (names, l->data);
  g_list_free (members);
  return g_slist_reverse (names);
}

GType
couchdb_struct_field_get_field_type (CouchdbStructField *sf, const char *field)
{
  CHECK_SF (G_TYPE_INVALID);
  return get_type_from_field (sf->json_object, field);
}

gboolean
couchdb_struct_field_get_boolean_field (CouchdbStructField *sf, const char *field)
{
  CHECK_SF (FALSE);
  return couchdb_member_boolean (sf->json_object, field, FALSE);
}

void
couchdb_struct_field_set_boolean_field (CouchdbStructField *sf, const char *field, gboolean value)
{
  CHECK_SF_VOID;
  json_object_set_boolean_member (sf->json_object, field, value);
}

// The member is read as a gint64 and then narrowed, so callers rely on values that fit a gint. A
// result of 0 can be a stored 0 or a missing member; couchdb_struct_field_has_field tells them
// apart.
gint
couchdb_struct_field_get_int_field (CouchdbStructField *sf, const char *field)
{
  CHECK_SF (0);
  return static_cast<gint> (couchdb_member_int (sf->json_object, field, 0));
}

void
couchdb_struct_field_set_int_field (CouchdbStructField *sf, const char *field, gint value)
{
  CHECK_SF_VOID;
  json_object_set_int_member (sf->json_object, field, value);
}

gdouble
couchdb_struct_field_get_double_field (CouchdbStructField *sf, const char *field)
{
  CHECK_SF (0.0);
  return couchdb_member_double (sf->json_object, field, 0.0);
}

void
couchdb_struct_field_set_double_field (CouchdbStructField *sf, const char *field, gdouble value)
{
  CHECK_SF_VOID;
  json_object_set_double_member (sf->json_object, field, value);
}

// The text belongs to the member's node, so a caller that keeps it past a change of that member
// has to copy it.
const char *
couchdb_struct_field_get_string_field (CouchdbStructField *sf, const char *field)
{
  CHECK_SF (NULL);
  return couchdb_member_string (sf->json_object, field);
}

// A NULL value removes the member instead of storing a JSON null, so
// couchdb_struct_field_has_field is FALSE afterwards.
void
couchdb_struct_field_set_string_field (CouchdbStructField *sf, const char *field, const char *value)
{
  CHECK_SF_VOID;
  if (value)
    json_object_set_string_member (sf->json_object, field, value);
  else if (json_object_has_member (sf->json_object, field))
    json_object_remove_member (sf->json_object, field);
}

// The new wrapper refers to the nested object itself: setting a field on it changes the parent
// too, with no need to store it back. NULL means that the member is missing or is not an object.
CouchdbStructField *
couchdb_struct_field_get_struct_field (CouchdbStructField *sf, const char *field)
{
  CHECK_SF (NULL);
  JsonNode *node = json_object_get_member (sf->json_object, field);
  if (!node || !JSON_NODE_HOLDS_OBJECT (node))
    return NULL;
  return couchdb_struct_field_new_from_json_object (json_node_get_object (node));
}

void
couchdb_struct_field_set_struct_field (CouchdbStructField *sf, const char *field, CouchdbStructField *value)
{
  CHECK_SF_VOID;
  g_return_if_fail (value != NULL);
  // json-glib takes over the reference it is given. Without the added one, parent and value would
  // both release the same reference. From here on they share the object.
  json_object_set_object_member (sf->json_object, field, json_object_ref (value->json_object));
}

CouchdbArrayField *
couchdb_struct_field_get_array_field (CouchdbStructField *sf, const char *field)
{
  CHECK_SF (NULL);
  JsonNode *node = json_object_get_member (sf->json_object, field);
  if (!node || !JSON_NODE_HOLDS_ARRAY (node))
    return NULL;
  return couchdb_array_field_new_from_json_array (json_node_get_array (node));
}

void
couchdb_struct_field_set_array_field (CouchdbStructField *sf, const char *field, CouchdbArrayField *value)
{
  CHECK_SF_VOID;
  g_return_if_fail (value != NULL);
  // The reference is added for json-glib to keep, as for struct fields; elements later added to
  // value appear under this member.
  json_object_set_array_member (sf->json_object, field, json_array_ref (value->json_array));
}

const char *
couchdb_struct_field_get_uuid (CouchdbStructField *sf)
{
  g_return_val_if_fail (COUCHDB_IS_STRUCT_FIELD (sf), NULL);
  return sf->uuid;
}

// The copy is made before the old text is freed, so passing the pointer
// couchdb_struct_field_get_uuid returned works. NULL clears the uuid.
void
couchdb_struct_field_set_uuid (CouchdbStructField *sf, const char *uuid)
{
  g_return_if_fail (COUCHDB_IS_STRUCT_FIELD (sf));
  char *copy = g_strdup (uuid);
  g_free (sf->uuid);
  sf->uuid = copy;
}

// Returns compact JSON that the caller frees with g_free. The uuid is not part of it.
char *
couchdb_struct_field_to_string (CouchdbStructField *sf)
{
  g_return_val_if_fail (COUCHDB_IS_STRUCT_FIELD (sf), NULL);
  JsonNode *node = json_node_new (JSON_NODE_OBJECT);
  // The temporary node takes its own reference, which json_node_unref drops again, so the
  // wrapper's object is left as it was.
  json_node_set_object (node, sf->json_object);
  char *text = json_to_string (node, FALSE);
  json_node_unref (node);
  return text;
}

// The object is borrowed: a caller that keeps it longer than the wrapper needs its own reference.
JsonObject *
couchdb_struct_field_get_json_object (CouchdbStructField *sf)
{
  g_return_val_if_fail (COUCHDB_IS_STRUCT_FIELD (sf), NULL);
  return sf->json_object;
}

/* Array field */

G_DEFINE_TYPE (CouchdbArrayField, couchdb_array_field, G_TYPE_OBJECT)

static void
couchdb_array_field_init (CouchdbArrayField *self)
{
  self->json_array = json_array_new ();
}

static void
couchdb_array_field_finalize (GObject *object)
{
  json_array_unref (COUCHDB_ARRAY_FIELD (object)->json_array);
  G_OBJECT_CLASS (couchdb_array_field_parent_class)->finalize (object);
}

static void
couchdb_array_field_class_init (CouchdbArrayFieldClass *klass)
{
  G_OBJECT_CLASS (klass)->finalize = couchdb_array_field_finalize;
}

CouchdbArrayField *
couchdb_array_field_new (void)
{
  return COUCHDB_ARRAY_FIELD (g_object_new (COUCHDB_TYPE_ARRAY_FIELD, NULL));
}

// Shares json_array with its other holders, after dropping the empty array that init made.
CouchdbArrayField *
couchdb_array_field_new_from_json_array (JsonArray *json_array)
{
  g_return_val_if_fail (json_array != NULL, NULL);
  CouchdbArrayField *array = couchdb_array_field_new ();
  json_array_unref (array->json_array);
  array->json_array = json_array_ref (json_array);
  return array;
}

guint
couchdb_array_field_get_length (CouchdbArrayField *array)
{
  g_return_val_if_fail (array != NULL, 0);
  return json_array_get_length (array->json_array);
}

void
couchdb_array_field_add_array_element (CouchdbArrayField *array, const CouchdbArrayField *value)
{
  g_return_if_fail (array != NULL);
  g_return_if_fail (value != NULL);
  // json_array_add_array_element takes over the reference passed, so value keeps its own and both
  // hold the same array.
  json_array_add_array_element (array->json_array, json_array_ref (value->json_array));
}

void
couchdb_array_field_add_boolean_element (CouchdbArrayField *array, gboolean value)
{
  g_return_if_fail (array != NULL);
  json_array_add_boolean_element (array->json_array, value);
}

void
couchdb_array_field_add_double_element (CouchdbArrayField *array, gdouble value)
{
  g_return_if_fail (array != NULL);
  json_array_add_double_element (array->json_array, value);
}

void
couchdb_array_field_add_int_element (CouchdbArrayField *array, gint value)
{
  g_return_if_fail (array != NULL);
  json_array_add_int_element (array->json_array, value);
}

void
couchdb_array_field_add_string_element (CouchdbArrayField *array, const char *value)
{
  g_return_if_fail (array != NULL);
  json_array_add_string_element (array->json_array, value);
}

void
couchdb_array_field_add_struct_element (CouchdbArrayField *array, const CouchdbStructField *value)
{
  g_return_if_fail (array != NULL);
  g_return_if_fail (value != NULL);
  json_array_add_object_element (array->json_array, json_object_ref (value->json_object));
}

// Later elements move down by one: once index 0 of [a, b] is removed, b sits at index 0. A loop
// that removes several elements is simplest run from the end.
void
couchdb_array_field_remove_element (CouchdbArrayField *array, guint index)
{
  g_return_if_fail (array != NULL);
  g_return_if_fail (index < json_array_get_length (array->json_array));
  json_array_remove_element (array->json_array, index);
}

/* Out-of-range indexes are refused instead of read past the end. */
#define ARRAY_INDEX_CHECK(neutral)               \
  g_return_val_if_fail (array != NULL, neutral); \
  g_return_val_if_fail (index < json_array_get_length (array->json_array), neutral)

// Unlike couchdb_struct_field_get_array_field, this returns a new outer array, so adding or
// removing elements in the result leaves the original alone.
CouchdbArrayField *
couchdb_array_field_get_array_element (CouchdbArrayField *array, guint index)
{
  ARRAY_INDEX_CHECK (NULL);
  JsonNode *node = json_array_get_element (array->json_array, index);
  if (!JSON_NODE_HOLDS_ARRAY (node))
    return NULL;
  JsonArray *nested = json_node_get_array (node);
  CouchdbArrayField *result = couchdb_array_field_new ();
  // json_node_copy does not duplicate nested containers, it adds a reference. For the element [1,
  // {"a":2}] the 1 is independent, but a change to the object shows in both arrays.
  for (guint i = 0; i < json_array_get_length (nested); i++)
    json_array_add_element (result->json_array, json_node_copy (json_array_get_element (nested, i)));
  return result;
}

gboolean
couchdb_array_field_get_boolean_element (CouchdbArrayField *array, guint index)
{
  ARRAY_INDEX_CHECK (FALSE);
  return couchdb_node_boolean (json_array_get_element (array->json_array, index), FALSE);
}

// The array reads use -1 as neutral value where the struct reads use 0, so a stored -1 looks the
// same as an object, a null or a refused index.
gdouble
couchdb_array_field_get_double_element (CouchdbArrayField *array, guint index)
{
  ARRAY_INDEX_CHECK (-1.0);
  return couchdb_node_double (json_array_get_element (array->json_array, index), -1.0);
}

// A string element gives 0 and an object element gives -1, since the neutral value does not apply
// to a string.
gint
couchdb_array_field_get_int_element (CouchdbArrayField *array, guint index)
{
  ARRAY_INDEX_CHECK (-1);
  return static_cast<gint> (couchdb_node_int (json_array_get_element (array->json_array, index), -1));
}

const char *
couchdb_array_field_get_string_element (CouchdbArrayField *array, guint index)
{
  ARRAY_INDEX_CHECK (NULL);
  return couchdb_node_string (json_array_get_element (array->json_array, index));
}

// Shares the element's object, so edits through the result change the array's content. An element
// of another kind gives NULL.
CouchdbStructField *
couchdb_array_field_get_struct_element (CouchdbArrayField *array, guint index)
{
  ARRAY_INDEX_CHECK (NULL);
  JsonNode *node = json_array_get_element (array->json_array, index);
  if (!JSON_NODE_HOLDS_OBJECT (node))
    return NULL;
  return couchdb_struct_field_new_from_json_object (json_node_get_object (node));
}

JsonArray *
couchdb_array_field_get_json_array (CouchdbArrayField *array)
{
  g_return_val_if_fail (array != NULL, NULL);
  return array->json_array;
}
