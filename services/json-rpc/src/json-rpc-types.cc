/* Enumerations, the error domain, call ids and call parameters. */
#include "json-rpc-private.h"

#include <cstring>

/* ---- Enumerations ---- */

GType
json_rpc_protocol_version_get_type (void)
{
  // Zero means not registered yet. g_once_init_enter lets one thread register while others wait,
  // so the type name is registered once.
  static gsize type = 0;
  if (g_once_init_enter (&type))
    {
      static const GEnumValue values[] = {
        { JSON_RPC_PROTOCOL_VERSION_1_0, "JSON_RPC_PROTOCOL_VERSION_1_0", "1_0" },
        { JSON_RPC_PROTOCOL_VERSION_1_1_WD, "JSON_RPC_PROTOCOL_VERSION_1_1_WD", "1_1-WD" },
        { JSON_RPC_PROTOCOL_VERSION_1_1_ALT, "JSON_RPC_PROTOCOL_VERSION_1_1_ALT", "1_1-Alt" },
        { JSON_RPC_PROTOCOL_VERSION_1_2, "JSON_RPC_PROTOCOL_VERSION_1_2", "1_2" },
        { JSON_RPC_PROTOCOL_VERSION_2_0, "JSON_RPC_PROTOCOL_VERSION_2_0", "2_0" },
        { 0, NULL, NULL },
      };
      g_once_init_leave (&type, g_enum_register_static ("JsonRpcProtocolVersion", values));
    }
  return (GType) type;
}

GType
json_rpc_error_get_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    {
      // Static because g_enum_register_static keeps the pointer instead of copying the table,
      // whose end is the entry with NULL names.
      static const GEnumValue values[] = {
        { JSON_RPC_ERROR_PARSE, "JSON_RPC_ERROR_PARSE", "Parse" },
        { JSON_RPC_ERROR_INVALID_REQUEST, "JSON_RPC_ERROR_INVALID_REQUEST", "Invalid_Request" },
        { JSON_RPC_ERROR_METHOD_NOT_FOUND, "JSON_RPC_ERROR_METHOD_NOT_FOUND", "Method_not_found" },
        { JSON_RPC_ERROR_INVALID_PARAMS, "JSON_RPC_ERROR_INVALID_PARAMS", "Invalid_params" },
        { JSON_RPC_ERROR_INTERNAL, "JSON_RPC_ERROR_INTERNAL", "Internal" },
        { 0, NULL, NULL },
      };
      g_once_init_leave (&type, g_enum_register_static ("JsonRpcError", values));
    }
  return (GType) type;
}

G_DEFINE_QUARK (json - rpc - error - quark, json_rpc_error)

void
_json_rpc_append_escaped (GString *out, const gchar *text)
{
  // Read as unsigned bytes: with a signed char, the bytes of a multi-byte UTF-8 character would be
  // negative and fall under the test for control characters below.
  for (const guchar *p = (const guchar *) text; *p; p++)
    {
      switch (*p)
        {
        case '"':
          g_string_append (out, "\\\"");
          break;
        case '\\':
          g_string_append (out, "\\\\");
          break;
        case '\b':
          g_string_append (out, "\\b");
          break;
        case '\f':
          g_string_append (out, "\\f");
          break;
        case '\n':
          g_string_append (out, "\\n");
          break;
        case '\r':
          g_string_append (out, "\\r");
          break;
        case '\t':
          g_string_append (out, "\\t");
          break;
        default:
          if (*p < 0x20)
            g_string_append_printf (out, "\\u%04x", *p);
          else
            g_string_append_c (out, (gchar) *p);
        }
    }
}

/* ---- Ids ---- */

enum { ID_NULL = 0, ID_STRING = 1, ID_INTEGER = 2 };

// A reference-counted call id that carries its ready JSON text. Kind, text and value are fixed by
// the constructors; only the count and the user data change later.
struct _JsonRpcId {
  gint ref_count;
  gint kind;
  // The id as it stands in a message, quotes included for a string. Owned, and NULL for the null
  // id.
  gchar *text;
  // Meaningful for ID_INTEGER alone.
  gint64 value;
  // Borrowed: releasing the id does not release it.
  gpointer user_data;
};

G_DEFINE_BOXED_TYPE (JsonRpcId, json_rpc_id, json_rpc_id_ref, json_rpc_id_unref)

static JsonRpcId *
id_new (gint kind)
{
  JsonRpcId *id = g_new0 (JsonRpcId, 1);
  id->ref_count = 1;
  id->kind = kind;
  return id;
}

JsonRpcId *
json_rpc_id_new (void)
{
  return id_new (ID_NULL);
}

JsonRpcId *
json_rpc_id_new_from_int (gint64 value)
{
  JsonRpcId *id = id_new (ID_INTEGER);
  id->value = value;
  // Made at once, so that json_rpc_id_to_string() can lend it out for as long as the id lives.
  id->text = g_strdup_printf ("%lld", (long long) value);
  return id;
}

JsonRpcId *
json_rpc_id_new_from_string (const gchar *data)
{
  g_return_val_if_fail (data != NULL, NULL);
  JsonRpcId *id = id_new (ID_STRING);
  // The stored text is the whole JSON token: a"b is kept as "a\"b" with its outer quotes, and goes
  // into a message unchanged.
  GString *text = g_string_new ("\"");
  _json_rpc_append_escaped (text, data);
  g_string_append_c (text, '"');
  id->text = g_string_free (text, FALSE);
  return id;
}

JsonRpcId *
json_rpc_id_ref (JsonRpcId *id)
{
  g_return_val_if_fail (id != NULL, NULL);
  g_return_val_if_fail (id->ref_count > 0, NULL);
  g_atomic_int_inc (&id->ref_count);
  return id;
}

void
json_rpc_id_unref (JsonRpcId *id)
{
  g_return_if_fail (id != NULL);
  g_return_if_fail (id->ref_count > 0);
  // Only the thread that takes the count to zero frees, so references may be dropped on different
  // threads.
  if (g_atomic_int_dec_and_test (&id->ref_count))
    {
      g_free (id->text);
      g_free (id);
    }
}

gboolean
json_rpc_id_equal (const JsonRpcId *first, const JsonRpcId *second)
{
  g_return_val_if_fail (first != NULL, FALSE);
  g_return_val_if_fail (second != NULL, FALSE);
  // The number 1 and the string "1" are different ids, although their digits agree.
  if (first->kind != second->kind)
    return FALSE;
  switch (first->kind)
    {
    case ID_STRING:
      // Comparing the escaped texts is enough, since different strings never escape to the same
      // text.
      return strcmp (first->text, second->text) == 0;
    case ID_INTEGER:
      return first->value == second->value;
    default:
      // Null ids carry no value, so two of them are equal.
      return TRUE;
    }
}

gboolean
json_rpc_id_is_null (const JsonRpcId *id)
{
  // A missing id object counts as null too, so callers need not check the pointer first.
  return id == NULL || id->kind == ID_NULL;
}

const gchar *
json_rpc_id_to_string (const JsonRpcId *id)
{
  g_return_val_if_fail (id != NULL, NULL);
  // The null id has no text of its own. The string returned belongs to the id or is a constant,
  // and is not to be freed.
  return id->kind == ID_NULL ? "null" : id->text;
}

void
_json_rpc_id_set_user_data (JsonRpcId *id, gpointer data)
{
  g_return_if_fail (id != NULL);
  id->user_data = data;
}

gpointer
_json_rpc_id_get_user_data (JsonRpcId *id)
{
  g_return_val_if_fail (id != NULL, NULL);
  return id->user_data;
}

/* ---- Parameters ---- */

struct _JsonRpcParameters {
  // Counts the holders of this object. The content has a count of its own, of which this object
  // holds one reference while kind is not NONE.
  gint ref_count;
  JsonRpcParameterType kind;
  gpointer content; /* JsonArray or JsonObject, by kind */
  // The last text made by json_rpc_parameters_to_string(), kept because callers only borrow it.
  gchar *text;
  JsonGenerator *generator;
};

G_DEFINE_BOXED_TYPE (
    JsonRpcParameters, json_rpc_parameters, json_rpc_parameters_ref, json_rpc_parameters_unref)

static void
params_clear (JsonRpcParameters *params)
{
  // The kind tells which unref fits the untyped content, so it is read before it is reset. With
  // kind NONE there is no content to release.
  if (params->kind == JSON_RPC_PARAMETER_ARRAY)
    json_array_unref ((JsonArray *) params->content);
  else if (params->kind == JSON_RPC_PARAMETER_OBJECT)
    json_object_unref ((JsonObject *) params->content);
  params->content = NULL;
  params->kind = JSON_RPC_PARAMETER_NONE;
  g_clear_pointer (&params->text, g_free);
}

JsonRpcParameters *
json_rpc_parameters_new (void)
{
  // Zeroed memory has to read as JSON_RPC_PARAMETER_NONE without content, because the first set
  // goes through params_clear().
  JsonRpcParameters *params = g_new0 (JsonRpcParameters, 1);
  params->ref_count = 1;
  params->generator = json_generator_new ();
  return params;
}

JsonRpcParameters *
json_rpc_parameters_new_with_array (JsonArray *array)
{
  g_return_val_if_fail (array != NULL, NULL);
  JsonRpcParameters *params = json_rpc_parameters_new ();
  // The caller keeps its own reference to the array; the set function adds one.
  json_rpc_parameters_set_array (params, array);
  return params;
}

JsonRpcParameters *
json_rpc_parameters_new_with_object (JsonObject *object)
{
  g_return_val_if_fail (object != NULL, NULL);
  JsonRpcParameters *params = json_rpc_parameters_new ();
  json_rpc_parameters_set_object (params, object);
  return params;
}

JsonRpcParameters *
json_rpc_parameters_ref (JsonRpcParameters *params)
{
  g_return_val_if_fail (params != NULL, NULL);
  g_return_val_if_fail (params->ref_count > 0, NULL);
  g_atomic_int_inc (&params->ref_count);
  return params;
}

void
json_rpc_parameters_unref (JsonRpcParameters *params)
{
  g_return_if_fail (params != NULL);
  g_return_if_fail (params->ref_count > 0);
  if (g_atomic_int_dec_and_test (&params->ref_count))
    {
      // Content and text go first, through the same path as a change of content.
      params_clear (params);
      g_object_unref (params->generator);
      g_free (params);
    }
}

void
json_rpc_parameters_take_array (JsonRpcParameters *params, JsonArray *array)
{
  g_return_if_fail (params != NULL);
  // Drops the old content and text whatever follows, so passing NULL empties the parameters and
  // leaves kind NONE.
  params_clear (params);
  if (array != NULL)
    {
      params->content = array;
      params->kind = JSON_RPC_PARAMETER_ARRAY;
    }
}

void
json_rpc_parameters_set_array (JsonRpcParameters *params, JsonArray *array)
{
  g_return_if_fail (params != NULL);
  // The new reference is taken before the take function releases the old content, so setting the
  // array that is already held does not free it.
  json_rpc_parameters_take_array (params, array != NULL ? json_array_ref (array) : NULL);
}

void
json_rpc_parameters_take_object (JsonRpcParameters *params, JsonObject *object)
{
  g_return_if_fail (params != NULL);
  params_clear (params);
  if (object != NULL)
    {
      params->content = object;
      params->kind = JSON_RPC_PARAMETER_OBJECT;
    }
}

void
json_rpc_parameters_set_object (JsonRpcParameters *params, JsonObject *object)
{
  g_return_if_fail (params != NULL);
  json_rpc_parameters_take_object (params, object != NULL ? json_object_ref (object) : NULL);
}

JsonArray *
json_rpc_parameters_get_array (JsonRpcParameters *params)
{
  g_return_val_if_fail (params != NULL, NULL);
  // Asking for the wrong kind logs a critical and gives NULL;
  // json_rpc_parameters_get_params_type() tells the kind beforehand.
  g_return_val_if_fail (params->kind == JSON_RPC_PARAMETER_ARRAY, NULL);
  // Borrowed, and gone once the content is replaced or the last reference to the parameters is
  // dropped.
  return (JsonArray *) params->content;
}

JsonArray *
json_rpc_parameters_dup_array (JsonRpcParameters *params)
{
  g_return_val_if_fail (params != NULL, NULL);
  g_return_val_if_fail (params->kind == JSON_RPC_PARAMETER_ARRAY, NULL);
  // Gives the caller a reference of its own to the same array, not a copy of its elements.
  return json_array_ref ((JsonArray *) params->content);
}

JsonObject *
json_rpc_parameters_get_object (JsonRpcParameters *params)
{
  g_return_val_if_fail (params != NULL, NULL);
  g_return_val_if_fail (params->kind == JSON_RPC_PARAMETER_OBJECT, NULL);
  return (JsonObject *) params->content;
}

JsonObject *
json_rpc_parameters_dup_object (JsonRpcParameters *params)
{
  g_return_val_if_fail (params != NULL, NULL);
  g_return_val_if_fail (params->kind == JSON_RPC_PARAMETER_OBJECT, NULL);
  return json_object_ref ((JsonObject *) params->content);
}

JsonRpcParameterType
json_rpc_parameters_get_params_type (JsonRpcParameters *params)
{
  g_return_val_if_fail (params != NULL, JSON_RPC_PARAMETER_NONE);
  return params->kind;
}

const gchar *
json_rpc_parameters_to_string (JsonRpcParameters *params)
{
  g_return_val_if_fail (params != NULL, NULL);
  // No parameters is a NULL text, unlike an empty array, which gives [].
  if (params->kind == JSON_RPC_PARAMETER_NONE)
    return NULL;
  JsonNode *root = json_node_alloc ();
  if (params->kind == JSON_RPC_PARAMETER_ARRAY)
    json_node_init_array (root, (JsonArray *) params->content);
  else
    json_node_init_object (root, (JsonObject *) params->content);
  json_generator_set_root (params->generator, root);
  json_node_unref (root);
  // Made anew on each call, so changes to the content show. It also ends the life of the text
  // returned before.
  g_free (params->text);
  params->text = json_generator_to_data (params->generator, NULL);
  // Takes the node away from the generator, which would otherwise keep hold of the content after
  // it is replaced.
  json_generator_set_root (params->generator, NULL);
  return params->text;
}
