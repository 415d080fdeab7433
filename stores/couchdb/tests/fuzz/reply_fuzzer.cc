// libFuzzer harness of the mapping of the server's replies: the input is
// parsed as a JSON reply body and handed, as the calls that send the
// requests hand theirs, to every mapping of a reply into the library's
// objects: the database list, a database's information, the "ok" of a
// reply, the documents of all-documents, design-document and view replies,
// a document and a design document, the id and revision of a stored
// document, the changes of the change feed, and a query response's rows.
// Every object made is then used as a caller would: each field of each
// document (and of the structured fields and arrays inside it, down to a
// bounded depth) is read with the getter of its type, contacts' and tasks'
// records and sub-records are read and written back, design documents'
// views listed, and documents written out as text.  The input is also read
// as a structured field's text.  Nothing goes to the network.
//
// Any critical (json-glib's report a call on a node of the wrong kind), and
// a warning of GLib or of json-glib, ends the run like a sanitizer report: a
// reply of any shape is to be mapped without one.  The library's own
// warnings about a reply it cannot read are dropped.
#include <xegalip/xegalip.h>

#include "private.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

bool
is_dependency_domain (const char *domain)
{
  return domain != nullptr && (g_str_has_prefix (domain, "GLib") || g_str_equal (domain, "Json"));
}

// GLib's own abort on a fatal message is a breakpoint trap, which the
// fuzzer does not catch: abort here so that it reports the input.
GLogWriterOutput
writer (GLogLevelFlags level, const GLogField *fields, gsize n, gpointer)
{
  const char *domain = nullptr;
  for (gsize i = 0; i < n; i++)
    if (g_str_equal (fields[i].key, "GLIB_DOMAIN"))
      domain = static_cast<const char *> (fields[i].value);
  bool fault = (level & (G_LOG_FLAG_FATAL | G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL))
               || ((level & G_LOG_LEVEL_WARNING) && is_dependency_domain (domain));
  if (fault)
    {
      g_log_writer_default (level, fields, n, nullptr);
      abort ();
    }
  return G_LOG_WRITER_HANDLED;
}

void visit_array (CouchdbArrayField *array, int depth);

void
visit_struct (CouchdbStructField *sf, int depth)
{
  GSList *names = couchdb_struct_field_get_field_names (sf);
  for (GSList *l = names; l; l = l->next)
    {
      const char *name = static_cast<const char *> (l->data);
      couchdb_struct_field_has_field (sf, name);
      GType type = couchdb_struct_field_get_field_type (sf, name);
      if (type == G_TYPE_BOOLEAN)
        couchdb_struct_field_get_boolean_field (sf, name);
      else if (type == G_TYPE_INT64)
        couchdb_struct_field_get_int_field (sf, name);
      else if (type == G_TYPE_DOUBLE)
        couchdb_struct_field_get_double_field (sf, name);
      else if (type == G_TYPE_STRING)
        couchdb_struct_field_get_string_field (sf, name);
      else if (type == COUCHDB_TYPE_STRUCT_FIELD && depth < 8)
        {
          CouchdbStructField *inner = couchdb_struct_field_get_struct_field (sf, name);
          if (inner)
            {
              visit_struct (inner, depth + 1);
              g_object_unref (inner);
            }
        }
      else if (type == COUCHDB_TYPE_ARRAY_FIELD && depth < 8)
        {
          CouchdbArrayField *inner = couchdb_struct_field_get_array_field (sf, name);
          if (inner)
            {
              visit_array (inner, depth + 1);
              g_object_unref (inner);
            }
        }
    }
  g_slist_free (names);
  couchdb_struct_field_get_uuid (sf);
  g_free (couchdb_struct_field_to_string (sf));
}

void
visit_array (CouchdbArrayField *array, int depth)
{
  JsonArray *json = couchdb_array_field_get_json_array (array);
  guint length = couchdb_array_field_get_length (array);
  for (guint i = 0; i < length && i < 64; i++)
    {
      JsonNode *node = json_array_get_element (json, i);
      if (JSON_NODE_HOLDS_OBJECT (node))
        {
          CouchdbStructField *sf = couchdb_array_field_get_struct_element (array, i);
          if (sf && depth < 8)
            visit_struct (sf, depth + 1);
          g_clear_object (&sf);
        }
      else if (JSON_NODE_HOLDS_ARRAY (node))
        {
          CouchdbArrayField *inner = couchdb_array_field_get_array_element (array, i);
          if (inner && depth < 8)
            visit_array (inner, depth + 1);
          g_clear_object (&inner);
        }
      else if (JSON_NODE_HOLDS_VALUE (node))
        {
          GType type = json_node_get_value_type (node);
          if (type == G_TYPE_BOOLEAN)
            couchdb_array_field_get_boolean_element (array, i);
          else if (type == G_TYPE_INT64)
            couchdb_array_field_get_int_element (array, i);
          else if (type == G_TYPE_DOUBLE)
            couchdb_array_field_get_double_element (array, i);
          else if (type == G_TYPE_STRING)
            couchdb_array_field_get_string_element (array, i);
        }
    }
}

void
visit_sub_records (CouchdbDocumentContact *contact)
{
  GSList *emails = couchdb_document_contact_get_email_addresses (contact);
  for (GSList *l = emails; l; l = l->next)
    {
      auto *sf = COUCHDB_STRUCT_FIELD (l->data);
      couchdb_document_contact_email_get_address (sf);
      couchdb_document_contact_email_get_description (sf);
    }
  couchdb_document_contact_set_email_addresses (contact, emails);
  g_slist_free_full (emails, g_object_unref);

  GSList *phones = couchdb_document_contact_get_phone_numbers (contact);
  for (GSList *l = phones; l; l = l->next)
    {
      auto *sf = COUCHDB_STRUCT_FIELD (l->data);
      couchdb_document_contact_phone_get_number (sf);
      couchdb_document_contact_phone_get_description (sf);
      couchdb_document_contact_phone_get_priority (sf);
    }
  couchdb_document_contact_set_phone_numbers (contact, phones);
  g_slist_free_full (phones, g_object_unref);

  GSList *addresses = couchdb_document_contact_get_addresses (contact);
  for (GSList *l = addresses; l; l = l->next)
    {
      auto *sf = COUCHDB_STRUCT_FIELD (l->data);
      couchdb_document_contact_address_get_street (sf);
      couchdb_document_contact_address_get_ext_street (sf);
      couchdb_document_contact_address_get_city (sf);
      couchdb_document_contact_address_get_state (sf);
      couchdb_document_contact_address_get_country (sf);
      couchdb_document_contact_address_get_postalcode (sf);
      couchdb_document_contact_address_get_pobox (sf);
      couchdb_document_contact_address_get_description (sf);
    }
  couchdb_document_contact_set_addresses (contact, addresses);
  g_slist_free_full (addresses, g_object_unref);

  GSList *ims = couchdb_document_contact_get_im_addresses (contact);
  for (GSList *l = ims; l; l = l->next)
    {
      auto *sf = COUCHDB_STRUCT_FIELD (l->data);
      couchdb_document_contact_im_get_address (sf);
      couchdb_document_contact_im_get_description (sf);
      couchdb_document_contact_im_get_protocol (sf);
    }
  couchdb_document_contact_set_im_addresses (contact, ims);
  g_slist_free_full (ims, g_object_unref);

  GSList *urls = couchdb_document_contact_get_urls (contact);
  for (GSList *l = urls; l; l = l->next)
    {
      auto *sf = COUCHDB_STRUCT_FIELD (l->data);
      couchdb_document_contact_url_get_address (sf);
      couchdb_document_contact_url_get_description (sf);
    }
  couchdb_document_contact_set_urls (contact, urls);
  g_slist_free_full (urls, g_object_unref);
}

void
visit_contact (CouchdbDocumentContact *contact)
{
  const char *(*getters[]) (CouchdbDocumentContact *) = {
    couchdb_document_contact_get_title,
    couchdb_document_contact_get_first_name,
    couchdb_document_contact_get_middle_name,
    couchdb_document_contact_get_last_name,
    couchdb_document_contact_get_suffix,
    couchdb_document_contact_get_nick_name,
    couchdb_document_contact_get_spouse_name,
    couchdb_document_contact_get_birth_date,
    couchdb_document_contact_get_wedding_date,
    couchdb_document_contact_get_company,
    couchdb_document_contact_get_department,
    couchdb_document_contact_get_job_title,
    couchdb_document_contact_get_manager_name,
    couchdb_document_contact_get_assistant_name,
    couchdb_document_contact_get_office,
    couchdb_document_contact_get_categories,
    couchdb_document_contact_get_notes,
  };
  for (auto get : getters)
    get (contact);
  visit_sub_records (contact);
}

void
visit_document (CouchdbDocument *document)
{
  couchdb_document_get_id (document);
  couchdb_document_get_revision (document);
  couchdb_document_get_record_type (document);
  GSList *names = couchdb_document_get_field_names (document);
  for (GSList *l = names; l; l = l->next)
    {
      const char *name = static_cast<const char *> (l->data);
      couchdb_document_has_field (document, name);
      GType type = couchdb_document_get_field_type (document, name);
      if (type == G_TYPE_BOOLEAN)
        couchdb_document_get_boolean_field (document, name);
      else if (type == G_TYPE_INT64)
        couchdb_document_get_int_field (document, name);
      else if (type == G_TYPE_DOUBLE)
        couchdb_document_get_double_field (document, name);
      else if (type == G_TYPE_STRING)
        couchdb_document_get_string_field (document, name);
      else if (type == COUCHDB_TYPE_STRUCT_FIELD)
        {
          CouchdbStructField *sf = couchdb_document_get_struct_field (document, name);
          if (sf)
            {
              visit_struct (sf, 0);
              g_object_unref (sf);
            }
        }
      else if (type == COUCHDB_TYPE_ARRAY_FIELD)
        {
          CouchdbArrayField *array = couchdb_document_get_array_field (document, name);
          if (array)
            {
              visit_array (array, 0);
              g_object_unref (array);
            }
        }
    }
  g_slist_free (names);
  CouchdbStructField *annotations = couchdb_document_get_application_annotations (document);
  g_clear_object (&annotations);
  g_slist_free (couchdb_document_list_attachments (document));
  if (COUCHDB_IS_DOCUMENT_CONTACT (document) && couchdb_document_is_contact (document))
    visit_contact (COUCHDB_DOCUMENT_CONTACT (document));
  if (COUCHDB_IS_DOCUMENT_TASK (document) && couchdb_document_is_task (document))
    {
      couchdb_document_task_get_summary (COUCHDB_DOCUMENT_TASK (document));
      couchdb_document_task_get_description (COUCHDB_DOCUMENT_TASK (document));
    }
  if (COUCHDB_IS_DESIGN_DOCUMENT (document))
    {
      auto *design = COUCHDB_DESIGN_DOCUMENT (document);
      couchdb_design_document_get_language (design);
      couchdb_design_document_free_views_list (couchdb_design_document_list_views (design));
    }
  g_free (couchdb_document_to_string (document));
}

void
visit_documents (GSList *documents)
{
  for (GSList *l = documents; l; l = l->next)
    visit_document (COUCHDB_DOCUMENT (l->data));
  g_slist_free_full (documents, g_object_unref);
}

CouchdbSession *session;
CouchdbDatabase *database;

} // namespace

extern "C" int
LLVMFuzzerInitialize (int *, char ***)
{
  // Only the local file system: no modules of the system's GIO.
  g_setenv ("GIO_USE_VFS", "local", TRUE);
  g_setenv ("GIO_MODULE_DIR", "/nonexistent", TRUE);
  g_unsetenv ("COUCHDB_DEBUG_MESSAGES");
  g_log_set_writer_func (writer, nullptr, nullptr);
  // Never asked anything: the replies are handed to the mappings directly.
  session = couchdb_session_new ("http://127.0.0.1:9");
  database = couchdb_database_new (session, "fuzz");
  return 0;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  char *text = g_strndup (reinterpret_cast<const char *> (data), size);
  CouchdbStructField *field = couchdb_struct_field_new_from_string (text);
  if (field)
    {
      visit_struct (field, 0);
      g_object_unref (field);
    }
  g_free (text);

  JsonParser *parser = json_parser_new ();
  if (!json_parser_load_from_data (
          parser, reinterpret_cast<const char *> (data), static_cast<gssize> (size), nullptr))
    {
      g_object_unref (parser);
      return 0;
    }
  JsonNode *root = json_parser_get_root (parser);

  GSList *names = couchdb_database_names_from_reply (root);
  g_slist_free_full (names, g_free);
  CouchdbDatabaseInfo *info = couchdb_database_info_from_reply (root);
  if (info)
    {
      couchdb_database_info_get_dbname (info);
      couchdb_database_info_get_update_sequence (info);
      couchdb_database_info_unref (info);
    }
  couchdb_reply_is_ok (root);

  for (CouchdbRowsKind kind :
      { COUCHDB_ROWS_ALL_DOCUMENTS, COUCHDB_ROWS_DESIGN_DOCUMENTS, COUCHDB_ROWS_VIEW })
    visit_documents (couchdb_database_documents_from_reply (database, root, kind));
  for (gboolean design : { gboolean (FALSE), gboolean (TRUE) })
    {
      CouchdbDocument *document = couchdb_database_document_from_reply (database, root, design);
      if (document)
        {
          visit_document (document);
          g_object_unref (document);
        }
    }
  CouchdbDocument *stored = couchdb_document_new ();
  couchdb_document_update_from_reply (stored, root);
  visit_document (stored);
  g_object_unref (stored);

  gint last_seq = 0;
  GSList *changes = couchdb_database_changes_from_reply (root, &last_seq);
  g_slist_free_full (changes, g_free);

  if (root && JSON_NODE_HOLDS_OBJECT (root))
    {
      GObject *response = G_OBJECT (g_object_new (COUCHDB_TYPE_RESPONSE, "response",
          json_node_get_object (root), "status-code", 200, "content-type", "application/json", NULL));
      GList *rows = couchdb_response_get_rows (COUCHDB_RESPONSE (response));
      for (GList *l = rows; l; l = l->next)
        {
          CouchdbStructField *row
              = couchdb_struct_field_new_from_json_object (static_cast<JsonObject *> (l->data));
          visit_struct (row, 0);
          g_object_unref (row);
        }
      g_list_free (rows);
      couchdb_response_get_json_object (COUCHDB_RESPONSE (response));
      g_object_unref (response);
    }
  g_object_unref (parser);
  return 0;
}
