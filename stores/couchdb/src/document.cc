// Documents, design documents, contact and task records, and the JSON
// field wrappers.
#include "private.h"

/* Field access shared by documents and structured fields. */
namespace {

GSList *
member_names (JsonObject *object)
{
  GSList *names = NULL;
  GList *members = json_object_get_members (object);
  for (GList *l = members; l; l = l->next)
    names = g_slist_prepend (names, l->data);
  g_list_free (members);
  return g_slist_reverse (names);
}

void
set_string_or_remove (JsonObject *object, const char *field, const char *value)
{
  if (value)
    json_object_set_string_member (object, field, value);
  else if (json_object_has_member (object, field))
    json_object_remove_member (object, field);
}

} // namespace

GType
get_type_from_field (JsonObject *json_object, const char *field)
{
  g_return_val_if_fail (json_object != NULL, G_TYPE_INVALID);
  g_return_val_if_fail (field != NULL, G_TYPE_INVALID);
  JsonNode *node = json_object_get_member (json_object, field);
  if (!node)
    return G_TYPE_INVALID;
  switch (JSON_NODE_TYPE (node))
    {
    case JSON_NODE_OBJECT:
      return COUCHDB_TYPE_STRUCT_FIELD;
    case JSON_NODE_ARRAY:
      return COUCHDB_TYPE_ARRAY_FIELD;
    case JSON_NODE_VALUE:
      return json_node_get_value_type (node);
    default:
      return G_TYPE_INVALID;
    }
}

/* Document */

struct _CouchdbDocumentPrivate {
  JsonObject *root;
  CouchdbDatabase *database;
};

enum {
  PROP_0,
  PROP_DATABASE
};

G_DEFINE_TYPE_WITH_PRIVATE (CouchdbDocument, couchdb_document, G_TYPE_OBJECT)

static void
couchdb_document_init (CouchdbDocument *self)
{
  self->priv = static_cast<CouchdbDocumentPrivate *> (couchdb_document_get_instance_private (self));
  self->priv->root = json_object_new ();
}

static void
couchdb_document_dispose (GObject *object)
{
  g_clear_object (&COUCHDB_DOCUMENT (object)->priv->database);
  G_OBJECT_CLASS (couchdb_document_parent_class)->dispose (object);
}

static void
couchdb_document_finalize (GObject *object)
{
  json_object_unref (COUCHDB_DOCUMENT (object)->priv->root);
  G_OBJECT_CLASS (couchdb_document_parent_class)->finalize (object);
}

static void
couchdb_document_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  CouchdbDocumentPrivate *priv = COUCHDB_DOCUMENT (object)->priv;
  if (id == PROP_DATABASE)
    {
      g_clear_object (&priv->database);
      priv->database = COUCHDB_DATABASE (g_value_dup_object (value));
    }
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
couchdb_document_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (id == PROP_DATABASE)
    g_value_set_object (value, COUCHDB_DOCUMENT (object)->priv->database);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
}

static void
couchdb_document_class_init (CouchdbDocumentClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = couchdb_document_dispose;
  object_class->finalize = couchdb_document_finalize;
  object_class->set_property = couchdb_document_set_property;
  object_class->get_property = couchdb_document_get_property;
  g_object_class_install_property (object_class, PROP_DATABASE,
      g_param_spec_object ("database", "Database object",
          "Database from which this document was retrieved/saved", COUCHDB_TYPE_DATABASE,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS)));
}

CouchdbDocument *
couchdb_document_new (void)
{
  return COUCHDB_DOCUMENT (g_object_new (COUCHDB_TYPE_DOCUMENT, NULL));
}

CouchdbDocument *
couchdb_document_new_from_json_object (JsonObject *json_object)
{
  g_return_val_if_fail (json_object != NULL, NULL);
  CouchdbDocument *document = couchdb_document_new ();
  couchdb_document_set_from_json_object (document, json_object);
  return document;
}

void
couchdb_document_set_from_json_object (CouchdbDocument *document, JsonObject *json_object)
{
  g_return_if_fail (COUCHDB_IS_DOCUMENT (document));
  g_return_if_fail (json_object != NULL);
  json_object_ref (json_object);
  json_object_unref (document->priv->root);
  document->priv->root = json_object;
}

JsonObject *
couchdb_document_get_json_object (CouchdbDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  return document->priv->root;
}

const char *
couchdb_document_get_id (CouchdbDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  return couchdb_member_string (document->priv->root, "_id");
}

void
couchdb_document_set_id (CouchdbDocument *document, const char *id)
{
  g_return_if_fail (COUCHDB_IS_DOCUMENT (document));
  g_return_if_fail (id != NULL);
  json_object_set_string_member (document->priv->root, "_id", id);
}

const char *
couchdb_document_get_revision (CouchdbDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  return couchdb_member_string (document->priv->root, "_rev");
}

void
couchdb_document_set_revision (CouchdbDocument *document, const char *revision)
{
  g_return_if_fail (COUCHDB_IS_DOCUMENT (document));
  g_return_if_fail (revision != NULL);
  json_object_set_string_member (document->priv->root, "_rev", revision);
}

gboolean
couchdb_document_has_field (CouchdbDocument *document, const char *field)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), FALSE);
  g_return_val_if_fail (field != NULL, FALSE);
  return json_object_has_member (document->priv->root, field);
}

void
couchdb_document_remove_field (CouchdbDocument *document, const char *field)
{
  g_return_if_fail (COUCHDB_IS_DOCUMENT (document));
  g_return_if_fail (field != NULL);
  if (json_object_has_member (document->priv->root, field))
    json_object_remove_member (document->priv->root, field);
}

GSList *
couchdb_document_get_field_names (CouchdbDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  return member_names (document->priv->root);
}

GType
couchdb_document_get_field_type (CouchdbDocument *document, const char *field)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), G_TYPE_INVALID);
  g_return_val_if_fail (field != NULL, G_TYPE_INVALID);
  return get_type_from_field (document->priv->root, field);
}

#define DOC_SCALAR(type, name, json_get, json_set, absent, refused)                                   \
  type couchdb_document_get_##name##_field (CouchdbDocument *document, const char *field)             \
  {                                                                                                   \
    g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), refused);                                   \
    g_return_val_if_fail (field != NULL, refused);                                                    \
    if (!json_object_has_member (document->priv->root, field))                                        \
      return absent;                                                                                  \
    return static_cast<type> (json_get (document->priv->root, field, absent));                        \
  }                                                                                                   \
  void couchdb_document_set_##name##_field (CouchdbDocument *document, const char *field, type value) \
  {                                                                                                   \
    g_return_if_fail (COUCHDB_IS_DOCUMENT (document));                                                \
    g_return_if_fail (field != NULL);                                                                 \
    json_set (document->priv->root, field, value);                                                    \
  }
DOC_SCALAR (gboolean, boolean, couchdb_member_boolean, json_object_set_boolean_member, FALSE, FALSE)
DOC_SCALAR (gint, int, couchdb_member_int, json_object_set_int_member, 0, -1)
DOC_SCALAR (gdouble, double, couchdb_member_double, json_object_set_double_member, 0.0, -1.0)

const char *
couchdb_document_get_string_field (CouchdbDocument *document, const char *field)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  g_return_val_if_fail (field != NULL, NULL);
  return couchdb_member_string (document->priv->root, field);
}

void
couchdb_document_set_string_field (CouchdbDocument *document, const char *field, const char *value)
{
  g_return_if_fail (COUCHDB_IS_DOCUMENT (document));
  g_return_if_fail (field != NULL);
  set_string_or_remove (document->priv->root, field, value);
}

CouchdbStructField *
couchdb_document_get_struct_field (CouchdbDocument *document, const char *field)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  g_return_val_if_fail (field != NULL, NULL);
  JsonNode *node = json_object_get_member (document->priv->root, field);
  if (!node || !JSON_NODE_HOLDS_OBJECT (node))
    return NULL;
  return couchdb_struct_field_new_from_json_object (json_node_get_object (node));
}

void
couchdb_document_set_struct_field (CouchdbDocument *document, const char *field, CouchdbStructField *value)
{
  g_return_if_fail (COUCHDB_IS_DOCUMENT (document));
  g_return_if_fail (field != NULL);
  g_return_if_fail (value != NULL);
  json_object_set_object_member (document->priv->root, field, json_object_ref (value->json_object));
}

CouchdbArrayField *
couchdb_document_get_array_field (CouchdbDocument *document, const char *field)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  g_return_val_if_fail (field != NULL, NULL);
  JsonNode *node = json_object_get_member (document->priv->root, field);
  if (!node || !JSON_NODE_HOLDS_ARRAY (node))
    return NULL;
  return couchdb_array_field_new_from_json_array (json_node_get_array (node));
}

void
couchdb_document_set_array_field (CouchdbDocument *document, const char *field, CouchdbArrayField *value)
{
  g_return_if_fail (COUCHDB_IS_DOCUMENT (document));
  g_return_if_fail (field != NULL);
  g_return_if_fail (value != NULL);
  json_object_set_array_member (document->priv->root, field, json_array_ref (value->json_array));
}

const char *
couchdb_document_get_record_type (CouchdbDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  return couchdb_member_string (document->priv->root, "record_type");
}

void
couchdb_document_set_record_type (CouchdbDocument *document, const char *record_type)
{
  g_return_if_fail (COUCHDB_IS_DOCUMENT (document));
  g_return_if_fail (record_type != NULL);
  json_object_set_string_member (document->priv->root, "record_type", record_type);
}

gboolean
couchdb_document_is_contact (CouchdbDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), FALSE);
  return g_strcmp0 (couchdb_document_get_record_type (document), COUCHDB_RECORD_TYPE_CONTACT) == 0;
}

gboolean
couchdb_document_is_task (CouchdbDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), FALSE);
  return g_strcmp0 (couchdb_document_get_record_type (document), COUCHDB_RECORD_TYPE_TASK) == 0;
}

CouchdbStructField *
couchdb_document_get_application_annotations (CouchdbDocument *document)
{
  return couchdb_document_get_struct_field (document, "application_annotations");
}

void
couchdb_document_set_application_annotations (CouchdbDocument *document, CouchdbStructField *annotations)
{
  couchdb_document_set_struct_field (document, "application_annotations", annotations);
}

GSList *
couchdb_document_list_attachments (CouchdbDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  JsonNode *node = json_object_get_member (document->priv->root, "_attachments");
  if (!node || !JSON_NODE_HOLDS_OBJECT (node))
    return NULL;
  return member_names (json_node_get_object (node));
}

char *
couchdb_document_to_string (CouchdbDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT (document), NULL);
  JsonNode *node = json_node_new (JSON_NODE_OBJECT);
  json_node_set_object (node, document->priv->root);
  char *text = json_to_string (node, FALSE);
  json_node_unref (node);
  return text;
}

/* Design documents */

G_DEFINE_TYPE (CouchdbDesignDocument, couchdb_design_document, COUCHDB_TYPE_DOCUMENT)

static void
couchdb_design_document_init (CouchdbDesignDocument *)
{
}

static void
couchdb_design_document_class_init (CouchdbDesignDocumentClass *)
{
}

CouchdbDesignDocument *
couchdb_design_document_new (void)
{
  return COUCHDB_DESIGN_DOCUMENT (g_object_new (COUCHDB_TYPE_DESIGN_DOCUMENT, NULL));
}

static JsonObject *
views_object (CouchdbDesignDocument *document)
{
  JsonNode *node = json_object_get_member (document->priv->root, "views");
  return node && JSON_NODE_HOLDS_OBJECT (node) ? json_node_get_object (node) : NULL;
}

GSList *
couchdb_design_document_list_views (CouchdbDesignDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DESIGN_DOCUMENT (document), NULL);
  JsonObject *views = views_object (document);
  if (!views)
    return NULL;
  GSList *names = member_names (views);
  for (GSList *l = names; l; l = l->next)
    l->data = g_strdup (static_cast<char *> (l->data));
  return names;
}

void
couchdb_design_document_free_views_list (GSList *list)
{
  g_slist_free_full (list, g_free);
}

void
couchdb_design_document_add_view (
    CouchdbDesignDocument *document, const char *name, const char *map, const char *reduce)
{
  g_return_if_fail (COUCHDB_IS_DESIGN_DOCUMENT (document));
  g_return_if_fail (name != NULL);
  JsonObject *views = views_object (document);
  if (!views)
    {
      views = json_object_new ();
      json_object_set_object_member (document->priv->root, "views", views);
    }
  JsonObject *view = json_object_new ();
  if (map)
    json_object_set_string_member (view, "map", map);
  if (reduce)
    json_object_set_string_member (view, "reduce", reduce);
  json_object_set_object_member (views, name, view);
}

void
couchdb_design_document_delete_view (CouchdbDesignDocument *document, const char *name)
{
  g_return_if_fail (COUCHDB_IS_DESIGN_DOCUMENT (document));
  g_return_if_fail (name != NULL);
  JsonObject *views = views_object (document);
  if (views && json_object_has_member (views, name))
    json_object_remove_member (views, name);
}

gint
couchdb_design_document_get_language (CouchdbDesignDocument *document)
{
  g_return_val_if_fail (COUCHDB_IS_DESIGN_DOCUMENT (document), COUCHDB_DESIGN_DOCUMENT_LANGUAGE_UNKNOWN);
  const char *language = couchdb_member_string (document->priv->root, "language");
  if (g_strcmp0 (language, "javascript") == 0)
    return COUCHDB_DESIGN_DOCUMENT_LANGUAGE_JAVASCRIPT;
  if (g_strcmp0 (language, "python") == 0)
    return COUCHDB_DESIGN_DOCUMENT_LANGUAGE_PYTHON;
  return COUCHDB_DESIGN_DOCUMENT_LANGUAGE_UNKNOWN;
}

void
couchdb_design_document_set_language (CouchdbDesignDocument *document, gint language)
{
  g_return_if_fail (COUCHDB_IS_DESIGN_DOCUMENT (document));
  if (language == COUCHDB_DESIGN_DOCUMENT_LANGUAGE_JAVASCRIPT)
    json_object_set_string_member (document->priv->root, "language", "javascript");
  else if (language == COUCHDB_DESIGN_DOCUMENT_LANGUAGE_PYTHON)
    json_object_set_string_member (document->priv->root, "language", "python");
}

/* Tasks */

G_DEFINE_TYPE (CouchdbDocumentTask, couchdb_document_task, COUCHDB_TYPE_DOCUMENT)

static void
couchdb_document_task_init (CouchdbDocumentTask *self)
{
  couchdb_document_set_record_type (self, COUCHDB_RECORD_TYPE_TASK);
}

static void
couchdb_document_task_class_init (CouchdbDocumentTaskClass *)
{
}

CouchdbDocumentTask *
couchdb_document_task_new (void)
{
  return COUCHDB_DOCUMENT_TASK (g_object_new (COUCHDB_TYPE_DOCUMENT_TASK, NULL));
}

#define TASK_STRING(name)                                                                 \
  const char *couchdb_document_task_get_##name (CouchdbDocumentTask *document)            \
  {                                                                                       \
    g_return_val_if_fail (COUCHDB_IS_DOCUMENT_TASK (document), NULL);                     \
    g_return_val_if_fail (couchdb_document_is_task (COUCHDB_DOCUMENT (document)), NULL);  \
    return couchdb_member_string (document->priv->root, #name);                           \
  }                                                                                       \
  void couchdb_document_task_set_##name (CouchdbDocumentTask *document, const char *name) \
  {                                                                                       \
    g_return_if_fail (COUCHDB_IS_DOCUMENT_TASK (document));                               \
    g_return_if_fail (couchdb_document_is_task (COUCHDB_DOCUMENT (document)));            \
    g_return_if_fail (name != NULL);                                                      \
    json_object_set_string_member (document->priv->root, #name, name);                    \
  }
TASK_STRING (summary)
TASK_STRING (description)

/* Contacts */

G_DEFINE_TYPE (CouchdbDocumentContact, couchdb_document_contact, COUCHDB_TYPE_DOCUMENT)

static void
couchdb_document_contact_init (CouchdbDocumentContact *self)
{
  couchdb_document_set_record_type (self, COUCHDB_RECORD_TYPE_CONTACT);
}

static void
couchdb_document_contact_class_init (CouchdbDocumentContactClass *)
{
}

CouchdbDocumentContact *
couchdb_document_contact_new (void)
{
  return COUCHDB_DOCUMENT_CONTACT (g_object_new (COUCHDB_TYPE_DOCUMENT_CONTACT, NULL));
}

#define CONTACT_STRING(name)                                                                    \
  const char *couchdb_document_contact_get_##name (CouchdbDocumentContact *document)            \
  {                                                                                             \
    g_return_val_if_fail (COUCHDB_IS_DOCUMENT_CONTACT (document), NULL);                        \
    g_return_val_if_fail (couchdb_document_is_contact (COUCHDB_DOCUMENT (document)), NULL);     \
    return couchdb_member_string (document->priv->root, #name);                                 \
  }                                                                                             \
  void couchdb_document_contact_set_##name (CouchdbDocumentContact *document, const char *name) \
  {                                                                                             \
    g_return_if_fail (COUCHDB_IS_DOCUMENT_CONTACT (document));                                  \
    g_return_if_fail (couchdb_document_is_contact (COUCHDB_DOCUMENT (document)));               \
    g_return_if_fail (name != NULL);                                                            \
    json_object_set_string_member (document->priv->root, #name, name);                          \
  }
CONTACT_STRING (title)
CONTACT_STRING (first_name)
CONTACT_STRING (middle_name)
CONTACT_STRING (last_name)
CONTACT_STRING (suffix)
CONTACT_STRING (nick_name)
CONTACT_STRING (spouse_name)
CONTACT_STRING (birth_date)
CONTACT_STRING (wedding_date)
CONTACT_STRING (company)
CONTACT_STRING (department)
CONTACT_STRING (job_title)
CONTACT_STRING (manager_name)
CONTACT_STRING (assistant_name)
CONTACT_STRING (office)
CONTACT_STRING (categories)
CONTACT_STRING (notes)

namespace {

/* One kind of contact sub-record: its collection member, the key that must
 * be present, and its keys in writing order with their getters. */
struct SubRecordKey {
  const char *json_name;
  const char *(*get) (CouchdbStructField *);
};

struct SubRecordKind {
  const char *collection;
  const char *required;
  SubRecordKey keys[8];
  bool has_priority;
};

const char *
address_required (CouchdbStructField *sf)
{
  return couchdb_document_contact_address_get_street (sf);
}

const SubRecordKind email_kind = { "email_addresses", "address",
  { { "address", couchdb_document_contact_email_get_address },
      { "description", couchdb_document_contact_email_get_description } },
  false };
const SubRecordKind phone_kind = { "phone_numbers", "number",
  { { "number", couchdb_document_contact_phone_get_number },
      { "description", couchdb_document_contact_phone_get_description } },
  true };
const SubRecordKind address_kind = { "addresses", NULL,
  { { "address1", address_required }, { "address2", couchdb_document_contact_address_get_ext_street },
      { "city", couchdb_document_contact_address_get_city },
      { "state", couchdb_document_contact_address_get_state },
      { "country", couchdb_document_contact_address_get_country },
      { "postalcode", couchdb_document_contact_address_get_postalcode },
      { "pobox", couchdb_document_contact_address_get_pobox },
      { "description", couchdb_document_contact_address_get_description } },
  false };
const SubRecordKind im_kind = { "im_addresses", "address",
  { { "address", couchdb_document_contact_im_get_address },
      { "description", couchdb_document_contact_im_get_description },
      { "protocol", couchdb_document_contact_im_get_protocol } },
  false };
const SubRecordKind url_kind = { "urls", "address",
  { { "address", couchdb_document_contact_url_get_address },
      { "description", couchdb_document_contact_url_get_description } },
  false };

GSList *
read_collection (CouchdbDocumentContact *document, const SubRecordKind &kind)
{
  g_return_val_if_fail (COUCHDB_IS_DOCUMENT_CONTACT (document), NULL);
  JsonNode *node = json_object_get_member (document->priv->root, kind.collection);
  if (!node || !JSON_NODE_HOLDS_OBJECT (node))
    return NULL;
  JsonObject *collection = json_node_get_object (node);
  GSList *result = NULL;
  GList *members = json_object_get_members (collection);
  for (GList *l = members; l; l = l->next)
    {
      JsonNode *member = json_object_get_member (collection, static_cast<const char *> (l->data));
      if (!JSON_NODE_HOLDS_OBJECT (member))
        continue;
      CouchdbStructField *sf = couchdb_struct_field_new_from_json_object (json_node_get_object (member));
      couchdb_struct_field_set_uuid (sf, static_cast<const char *> (l->data));
      result = g_slist_prepend (result, sf);
    }
  g_list_free (members);
  return result;
}

/* Missing values are left out of the written sub-record. */
void
write_collection (CouchdbDocumentContact *document, GSList *list, const SubRecordKind &kind)
{
  g_return_if_fail (COUCHDB_IS_DOCUMENT_CONTACT (document));
  JsonObject *collection = json_object_new ();
  for (GSList *l = list; l; l = l->next)
    {
      auto *sf = static_cast<CouchdbStructField *> (l->data);
      if (!COUCHDB_IS_STRUCT_FIELD (sf) || !sf->uuid)
        continue;
      const char *required
          = kind.required ? couchdb_member_string (sf->json_object, kind.required) : address_required (sf);
      if (!required)
        continue;
      JsonObject *record = json_object_new ();
      for (const auto &key : kind.keys)
        {
          if (!key.json_name)
            break;
          const char *value = key.get (sf);
          if (value)
            json_object_set_string_member (record, key.json_name, value);
        }
      if (kind.has_priority)
        json_object_set_int_member (record, "priority", couchdb_document_contact_phone_get_priority (sf));
      json_object_set_object_member (collection, sf->uuid, record);
    }
  json_object_set_object_member (document->priv->root, kind.collection, collection);
}

} // namespace

#define CONTACT_COLLECTION(name, kind)                                                      \
  GSList *couchdb_document_contact_get_##name (CouchdbDocumentContact *document)            \
  {                                                                                         \
    return read_collection (document, kind);                                                \
  }                                                                                         \
  void couchdb_document_contact_set_##name (CouchdbDocumentContact *document, GSList *list) \
  {                                                                                         \
    write_collection (document, list, kind);                                                \
  }
CONTACT_COLLECTION (email_addresses, email_kind)
CONTACT_COLLECTION (phone_numbers, phone_kind)
CONTACT_COLLECTION (addresses, address_kind)
CONTACT_COLLECTION (im_addresses, im_kind)
CONTACT_COLLECTION (urls, url_kind)

namespace {

const char *
sub_get (CouchdbStructField *sf, const char *key)
{
  g_return_val_if_fail (sf != NULL, NULL);
  return couchdb_member_string (sf->json_object, key);
}

CouchdbStructField *
sub_new (const char *uuid)
{
  CouchdbStructField *sf = couchdb_struct_field_new ();
  char *fresh = uuid ? NULL : generate_uuid ();
  couchdb_struct_field_set_uuid (sf, uuid ? uuid : fresh);
  g_free (fresh);
  return sf;
}

} // namespace

/* Sub-record accessors: a setter that refuses NULL names its argument in
 * the precondition; the others remove the member on NULL. */
#define SUB_GET(kind, name, key)                                                    \
  const char *couchdb_document_contact_##kind##_get_##name (CouchdbStructField *sf) \
  {                                                                                 \
    return sub_get (sf, key);                                                       \
  }
#define SUB_SET_REQUIRED(kind, name, key, arg)                                                \
  void couchdb_document_contact_##kind##_set_##name (CouchdbStructField *sf, const char *arg) \
  {                                                                                           \
    g_return_if_fail (sf != NULL);                                                            \
    g_return_if_fail (arg != NULL);                                                           \
    json_object_set_string_member (sf->json_object, key, arg);                                \
  }
#define SUB_SET_OPTIONAL(kind, name, key)                                                      \
  void couchdb_document_contact_##kind##_set_##name (CouchdbStructField *sf, const char *name) \
  {                                                                                            \
    g_return_if_fail (sf != NULL);                                                             \
    set_string_or_remove (sf->json_object, key, name);                                         \
  }

SUB_GET (email, address, "address")
SUB_SET_REQUIRED (email, address, "address", email)
SUB_GET (email, description, "description")
SUB_SET_OPTIONAL (email, description, "description")
SUB_GET (phone, number, "number")
SUB_SET_REQUIRED (phone, number, "number", number)
SUB_GET (phone, description, "description")
SUB_SET_OPTIONAL (phone, description, "description")
SUB_GET (address, ext_street, "address2")
SUB_SET_OPTIONAL (address, street, "address1")
SUB_SET_OPTIONAL (address, ext_street, "address2")
SUB_GET (address, city, "city")
SUB_SET_OPTIONAL (address, city, "city")
SUB_GET (address, state, "state")
SUB_SET_OPTIONAL (address, state, "state")
SUB_GET (address, country, "country")
SUB_SET_OPTIONAL (address, country, "country")
SUB_GET (address, postalcode, "postalcode")
SUB_SET_OPTIONAL (address, postalcode, "postalcode")
SUB_GET (address, pobox, "pobox")
SUB_SET_OPTIONAL (address, pobox, "pobox")
SUB_GET (address, description, "description")
SUB_SET_OPTIONAL (address, description, "description")
SUB_GET (im, address, "address")
SUB_SET_REQUIRED (im, address, "address", address)
SUB_GET (im, description, "description")
SUB_SET_REQUIRED (im, description, "description", description)
SUB_GET (im, protocol, "protocol")
SUB_SET_REQUIRED (im, protocol, "protocol", protocol)
SUB_GET (url, address, "address")
SUB_SET_REQUIRED (url, address, "address", url)
SUB_GET (url, description, "description")
SUB_SET_OPTIONAL (url, description, "description")

const char *
couchdb_document_contact_address_get_street (CouchdbStructField *sf)
{
  const char *street = sub_get (sf, "address1");
  return street ? street : sub_get (sf, "street");
}

gint
couchdb_document_contact_phone_get_priority (CouchdbStructField *sf)
{
  g_return_val_if_fail (sf != NULL, 0);
  return static_cast<gint> (couchdb_member_int (sf->json_object, "priority", 0));
}

void
couchdb_document_contact_phone_set_priority (CouchdbStructField *sf, gint priority)
{
  g_return_if_fail (sf != NULL);
  json_object_set_int_member (sf->json_object, "priority", priority);
}

CouchdbStructField *
couchdb_document_contact_email_new (const char *uuid, const char *address, const char *description)
{
  CouchdbStructField *sf = sub_new (uuid);
  if (address)
    couchdb_document_contact_email_set_address (sf, address);
  if (description)
    couchdb_document_contact_email_set_description (sf, description);
  return sf;
}

CouchdbStructField *
couchdb_document_contact_phone_new (
    const char *uuid, const char *number, const char *description, gint priority)
{
  CouchdbStructField *sf = sub_new (uuid);
  if (number)
    couchdb_document_contact_phone_set_number (sf, number);
  if (description)
    couchdb_document_contact_phone_set_description (sf, description);
  couchdb_document_contact_phone_set_priority (sf, priority);
  return sf;
}

CouchdbStructField *
couchdb_document_contact_address_new (const char *uuid, const char *street, const char *ext_street,
    const char *city, const char *state, const char *country, const char *postalcode, const char *pobox,
    const char *description)
{
  CouchdbStructField *sf = sub_new (uuid);
  couchdb_document_contact_address_set_street (sf, street);
  couchdb_document_contact_address_set_ext_street (sf, ext_street);
  couchdb_document_contact_address_set_city (sf, city);
  couchdb_document_contact_address_set_state (sf, state);
  couchdb_document_contact_address_set_country (sf, country);
  couchdb_document_contact_address_set_postalcode (sf, postalcode);
  couchdb_document_contact_address_set_pobox (sf, pobox);
  couchdb_document_contact_address_set_description (sf, description);
  return sf;
}

CouchdbStructField *
couchdb_document_contact_im_new (
    const char *uuid, const char *address, const char *description, const char *protocol)
{
  CouchdbStructField *sf = sub_new (uuid);
  if (address)
    couchdb_document_contact_im_set_address (sf, address);
  if (description)
    couchdb_document_contact_im_set_description (sf, description);
  if (protocol)
    couchdb_document_contact_im_set_protocol (sf, protocol);
  return sf;
}

CouchdbStructField *
couchdb_document_contact_url_new (const char *uuid, const char *address, const char *description)
{
  CouchdbStructField *sf = sub_new (uuid);
  if (address)
    couchdb_document_contact_url_set_address (sf, address);
  if (description)
    couchdb_document_contact_url_set_description (sf, description);
  return sf;
}

/* Document class selection for objects taken from responses. */
CouchdbDocument *
couchdb_document_new_for_object (JsonObject *object)
{
  const char *id = couchdb_member_string (object, "_id");
  CouchdbDocument *document;
  if (id && g_str_has_prefix (id, "_design/"))
    document = couchdb_design_document_new ();
  else if (!json_object_has_member (object, "record_type"))
    document = couchdb_document_new ();
  else
    {
      const char *type = couchdb_member_string (object, "record_type");
      if (g_strcmp0 (type, COUCHDB_RECORD_TYPE_CONTACT) == 0)
        document = couchdb_document_contact_new ();
      else if (g_strcmp0 (type, COUCHDB_RECORD_TYPE_TASK) == 0)
        document = couchdb_document_task_new ();
      else
        document = couchdb_document_new ();
    }
  couchdb_document_set_from_json_object (document, object);
  return document;
}

/* Document information */

struct _CouchdbDocumentInfo {
  gint ref_count;
  char *docid;
  char *revision;
};

G_DEFINE_BOXED_TYPE (
    CouchdbDocumentInfo, couchdb_document_info, couchdb_document_info_ref, couchdb_document_info_unref)

CouchdbDocumentInfo *
couchdb_document_info_new (const char *docid, const char *revision)
{
  auto *info = g_new0 (CouchdbDocumentInfo, 1);
  info->ref_count = 1;
  info->docid = g_strdup (docid);
  info->revision = g_strdup (revision);
  return info;
}

CouchdbDocumentInfo *
couchdb_document_info_ref (CouchdbDocumentInfo *doc_info)
{
  g_return_val_if_fail (doc_info != NULL, NULL);
  g_return_val_if_fail (doc_info->ref_count > 0, NULL);
  g_atomic_int_inc (&doc_info->ref_count);
  return doc_info;
}

void
couchdb_document_info_unref (CouchdbDocumentInfo *doc_info)
{
  g_return_if_fail (doc_info != NULL);
  g_return_if_fail (doc_info->ref_count > 0);
  if (g_atomic_int_dec_and_test (&doc_info->ref_count))
    {
      g_free (doc_info->docid);
      g_free (doc_info->revision);
      g_free (doc_info);
    }
}

const char *
couchdb_document_info_get_docid (CouchdbDocumentInfo *doc_info)
{
  g_return_val_if_fail (doc_info != NULL, NULL);
  return doc_info->docid;
}

const char *
couchdb_document_info_get_revision (CouchdbDocumentInfo *doc_info)
{
  g_return_val_if_fail (doc_info != NULL, NULL);
  return doc_info->revision;
}
