// Replication: exporting objects, purges and attachment files as object
// XML, and importing such documents.  An imported object is stored only
// when it is newer than the local copy (or by force), and deletions,
// undeletions and purges are applied on the way.
#include <xevostra/lostrave_replicator.h>

#include <stdio.h>
#include <string.h>

#include <xevostra/lostrave_blob.h>
#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_query_builder.h>
#include <xevostra/lostrave_schema_object_tree.h>

#include "lostrave_core_object_xml.h"
#include "lostrave_core_query.h"
#include "lostrave_private.h"

// Class and instance set-up add nothing, so the type carries no state here; the public functions
// work from the connection or object handed to them.
G_DEFINE_TYPE (LostraveReplicator, lostrave_replicator, G_TYPE_OBJECT)

static void
lostrave_replicator_class_init (LostraveReplicatorClass *)
{
}

static void
lostrave_replicator_init (LostraveReplicator *)
{
}

namespace {
// libxml2 wants unsigned bytes. This is a cast and not a copy, so the result lives exactly as long
// as s.
const xmlChar *
X (const char *s)
{
  return (const xmlChar *) s;
}

// Returns FALSE in both cases, so a gboolean caller can end with "return report (...)". The text
// goes through "%s", so a percent sign in it is not read as a format. The error is set before it
// is emitted, so a handler sees the new code.
gboolean
report (LostraveConnection *lorq, gint code, const gchar *text)
{
  if (text != NULL)
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, code, "%s", text);
  else
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, code, NULL);
  lostrave_core_connection_emit_error (lorq);
  return FALSE;
}

// Run before the work starts, so that an error code read later belongs to the current call.
// lostrave_replicator_import_object depends on this when it reads error_code after its lookup.
void
clear_error (LostraveConnection *lorq)
{
  lostrave_connection_set_error (lorq, LORQ_ERR_OK);
  lostrave_core_connection_emit_error (lorq);
}

// The connection is borrowed from the object. NULL for something that is not a LostraveDBObject
// lets callers reject it with their g_return checks.
LostraveConnection *
connection_of (gpointer object)
{
  return LOSTRAVE_IS_DBOBJECT (object) ? LOSTRAVE_DBOBJECT (object)->dbpriv->lorq : NULL;
}

// A table name cannot be bound as a statement parameter, so it is quoted and printed into the SQL
// instead. The caller frees the result.
gchar *
quote (LostraveConnection *lorq, const gchar *id)
{
  return gda_sql_identifier_quote (id, lorq->priv->connection, NULL, FALSE, FALSE);
}

// Looks a class up by a name that may come from a document or a table row. An unknown name, a type
// outside LOSTRAVE_TYPE_OBJECT such as "GObject", and a type whose class has not been initialised
// yet give NULL, because g_type_class_peek does not create the class.
gpointer
stored_class (const gchar *name)
{
  GType t = name != NULL ? g_type_from_name (name) : 0;
  return t != 0 && g_type_is_a (t, LOSTRAVE_TYPE_OBJECT) ? g_type_class_peek (t) : NULL;
}

// Returns FALSE and leaves *out alone for a missing or SQL NULL value, so a caller can preset its
// own default.
gboolean
to_int (const GValue *v, gint64 *out)
{
  if (v == NULL || G_VALUE_HOLDS (v, GDA_TYPE_NULL))
    return FALSE;
  GValue n = G_VALUE_INIT;
  g_value_init (&n, G_TYPE_INT64);
  gboolean ok = g_value_transform (v, &n);
  if (ok)
    *out = g_value_get_int64 (&n);
  g_value_unset (&n);
  // Text that GValue cannot transform is parsed as decimal digits: "12" gives 12, and text that
  // starts with no digits gives 0 and still counts as success.
  if (!ok && G_VALUE_HOLDS_STRING (v) && g_value_get_string (v) != NULL)
    {
      *out = g_ascii_strtoll (g_value_get_string (v), NULL, 10);
      ok = TRUE;
    }
  return ok;
}

// Returns a new string for the caller to free, or NULL for a missing or SQL NULL value, which
// keeps "no value" apart from an empty string.
gchar *
text_of (const GValue *v)
{
  if (v == NULL || G_VALUE_HOLDS (v, GDA_TYPE_NULL))
    return NULL;
  if (G_VALUE_HOLDS_STRING (v))
    return g_value_dup_string (v);
  return gda_value_stringify (v);
}

// The statement must name its parameter ##guid::string, since "guid" is the one name bound here.
// The value lives on this stack frame and is released after the query has run. The caller owns the
// returned model.
GdaDataModel *
select_by_guid (LostraveConnection *lorq, const gchar *sql, const gchar *guid)
{
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, guid);
  const gchar *names[] = { "guid", NULL };
  const GValue *values[] = { &v };
  GdaDataModel *model = lostrave_core_query_select_bound (lorq, sql, names, values);
  g_value_unset (&v);
  return model;
}

// The action code of GUID's replication record, or -1.
gint
record_action (LostraveConnection *lorq, const gchar *guid)
{
  // Without the table there are no records, and the query would have nothing to select from.
  if (!lostrave_core_table_exists (lorq, "lokanter"))
    return -1;
  GdaDataModel *model
      = select_by_guid (lorq, "SELECT object_action FROM lokanter WHERE guid = ##guid::string", guid);
  gint64 n = -1;
  // An empty result has no row 0, so the value is NULL, to_int fails and the answer stays -1.
  // Callers compare the result with an action code, so "no record" must not look like 0.
  if (model == NULL || !to_int (gda_data_model_get_value_at (model, 0, 0, NULL), &n))
    n = -1;
  g_clear_object (&model);
  return (gint) n;
}

// The metadata "revised" text of OBJECT, or NULL.
gchar *
revised_text (GObject *object)
{
  GObject *md = LOSTRAVE_DBOBJECT (object)->dbpriv->metadata;
  if (md == NULL)
    return NULL;
  // Both sides of an import go through this same conversion, which is what lets
  // lostrave_replicator_import_object compare the two dates as plain strings.
  GValue v = G_VALUE_INIT;
  g_value_init (&v, LOSTRAVE_TYPE_TIMESTAMP);
  g_object_get_property (md, "revised", &v);
  gchar *text = lostrave_timestamp_get_string_from_value (&v);
  g_value_unset (&v);
  return text;
}

// An object without metadata counts as not deleted.
gboolean
metadata_says_deleted (GObject *object)
{
  GObject *md = LOSTRAVE_DBOBJECT (object)->dbpriv->metadata;
  gboolean deleted = FALSE;
  if (md != NULL)
    g_object_get (md, "deleted", &deleted, NULL);
  return deleted;
}

// The stored object of OBJECT's class with OBJECT's GUID, deleted ones
// included; NULL when there is none.
GObject *
find_stored (LostraveConnection *lorq, const gchar *classname, const gchar *guid)
{
  LostraveQueryBuilder *builder = lostrave_query_builder_new (lorq, classname);
  if (builder == NULL)
    return NULL;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, guid);
  lostrave_query_builder_add_constraint (builder, "guid", "=", &v);
  g_value_unset (&v);
  // A deleted copy still holds the guid. If it were left out, lostrave_replicator_import_object
  // would take it for absent and create the object instead of undeleting the stored one.
  lostrave_query_builder_include_deleted (builder);
  guint n = 0;
  GObject **found = lostrave_query_builder_execute (builder, &n);
  g_object_unref (builder);
  // The caller gets the reference to the first match and must drop it. Further matches are
  // released here, and then the array itself.
  GObject *first = found != NULL && n > 0 ? found[0] : NULL;
  for (guint i = 1; found != NULL && i < n; i++)
    g_object_unref (found[i]);
  g_free (found);
  return first;
}

// Carries the local row id over to the incoming object. Nothing happens unless both classes have
// an "id" property and the target's is writable, since reading or setting a missing property would
// raise a GObject warning.
void
copy_id (GObject *from, GObject *to)
{
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_GET_CLASS (to), "id");
  if (spec == NULL || !(spec->flags & G_PARAM_WRITABLE)
      || g_object_class_find_property (G_OBJECT_GET_CLASS (from), "id") == NULL)
    return;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, spec->value_type);
  g_object_get_property (from, "id", &v);
  g_object_set_property (to, "id", &v);
  g_value_unset (&v);
}

// The blob directory of LORQ when it is usable, else NULL with the warning.
const gchar *
blob_directory (LostraveConnection *lorq)
{
  // The string belongs to the configuration and must not be freed. A relative path is refused
  // along with a missing directory, because it would depend on the working directory of the
  // process.
  const gchar *dir = lorq->priv->config != NULL ? lostrave_config_get_blobdir (lorq->priv->config) : NULL;
  if (dir == NULL || dir[0] != '/' || !g_file_test (dir, G_FILE_TEST_IS_DIR))
    {
      g_warning ("Blobs directory is not set");
      return NULL;
    }
  return dir;
}

// The file of the attachment OBJECT below DIR, or NULL.
gchar *
attachment_path (GObject *object, const gchar *dir)
{
  gchar *location = NULL;
  g_object_get (object, "location", &location, NULL);
  gchar *path = NULL;
  // An unset, empty or one-character location names no file and gives NULL without a warning.
  if (location != NULL && strlen (location) >= 2)
    {
      // The location is object data and may have come in with an import, so it is checked before
      // it is joined to the directory. With dir "/srv/blobs" and location "A/B/c" the path becomes
      // "/srv/blobs/A/B/c".
      if (lostrave_core_location_is_safe (location))
        path = g_strconcat (dir, "/", location, NULL);
      else
        g_warning ("Refusing attachment location '%s' outside the blobs directory", location);
    }
  g_free (location);
  return path;
}

// Writes the base64 content of a lostrave_blob element to the file of the attachment it names. The
// path comes from the attachment stored here and not from the document, so the attachment object
// has to be imported before its file.
void
import_blob (LostraveConnection *lorq, xmlNodePtr node)
{
  xmlChar *guid = xmlGetProp (node, X ("guid"));
  if (guid == NULL || *guid == '\0' || !lostrave_is_guid ((const gchar *) guid))
    {
      // The error is set for both cases, and the warning tells an absent or empty guid from a
      // malformed one.
      report (lorq, LORQ_ERR_INTERNAL, NULL);
      if (guid == NULL || *guid == '\0')
        g_warning ("Object's guid is empty. Can not import blob file.");
      else
        g_warning ("'%s' is not a valid guid", (const gchar *) guid);
      if (guid != NULL)
        xmlFree (guid);
      return;
    }
  LostraveObject *attachment = lostrave_schema_object_factory_get_object_by_guid (lorq, (const gchar *) guid);
  xmlFree (guid);
  if (attachment == NULL)
    return;
  // An object of some other class may carry the guid. It leaves dir NULL, and so ends at the path
  // check below without touching a file.
  const gchar *dir = g_type_is_a (G_OBJECT_TYPE (attachment), lostrave_attachment_get_type ())
                         ? blob_directory (lorq)
                         : NULL;
  gchar *path = dir != NULL ? attachment_path (G_OBJECT (attachment), dir) : NULL;
  g_object_unref (attachment);
  if (path == NULL)
    return;
  xmlChar *content = xmlNodeGetContent (node);
  gsize len = 0;
  guchar *bytes = g_base64_decode (content != NULL ? (const gchar *) content : "", &len);
  if (content != NULL)
    xmlFree (content);
  // Opening with "w+" truncates, so the content replaces an earlier file and does not add to it.
  // Empty content leaves an empty file.
  FILE *file = fopen (path, "w+");
  if (file != NULL)
    {
      if (len > 0)
        fwrite (bytes, 1, len, file);
      fclose (file);
    }
  g_free (bytes);
  g_free (path);
}

// A purge entry: the stored object, alive or deleted, is purged; an entry
// for an object this repository does not have is ignored.
void
import_purge (LostraveConnection *lorq, xmlNodePtr node)
{
  xmlChar *guid = xmlGetProp (node, X ("guid"));
  const gchar *classname = (const gchar *) node->name;
  // The element name is the class name. Guid and class are both checked before the lookup, so an
  // unknown class or a malformed guid is ignored in the same way as an object that is not here.
  GObject *stored
      = guid != NULL && lostrave_is_guid ((const gchar *) guid) && stored_class (classname) != NULL
            ? find_stored (lorq, classname, (const gchar *) guid)
            : NULL;
  if (guid != NULL)
    xmlFree (guid);
  if (stored == NULL)
    return;
  lostrave_object_purge (LOSTRAVE_OBJECT (stored), FALSE);
  g_object_unref (stored);
}
} // namespace

gchar *
lostrave_replicator_serialize (GObject *object)
{
  g_return_val_if_fail (object != NULL, NULL);
  return lostrave_core_object_to_xml (object);
}

// Marks an object in hand as exported by way of the common update function. The guid is checked
// before the class, so an object without one sets an error, while a LostraveDBObject that is not a
// LostraveObject returns FALSE with no error set here.
gboolean
lostrave_replicator_export (GObject *object)
{
  g_return_val_if_fail (object != NULL, FALSE);
  LostraveConnection *lorq = connection_of (object);
  g_return_val_if_fail (lorq != NULL, FALSE);
  const gchar *guid = LOSTRAVE_DBOBJECT (object)->dbpriv->guid;
  if (guid == NULL || *guid == '\0')
    return report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, "Empty guid value! ");
  if (!LOSTRAVE_IS_OBJECT (object))
    return FALSE;
  g_signal_emit_by_name (object, "action-export");
  return _lostrave_object_update (LOSTRAVE_OBJECT (object), 1, NULL);
}

// Marks an object as exported from its guid alone, without loading it: the replication record
// gives the class, the class gives the table, and one UPDATE writes the export time. No
// "action-export" signal is sent on this path.
gboolean
lostrave_replicator_export_by_guid (LostraveConnection *lorq, const gchar *guid)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  if (guid == NULL || *guid == '\0')
    return report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, "Empty or NULL guid given");
  clear_error (lorq);
  GdaDataModel *model = lostrave_core_table_exists (lorq, "lokanter") ? select_by_guid (lorq,
                            "SELECT typename, object_action FROM lokanter "
                            "WHERE guid = ##guid::string",
                            guid)
                                                                      : NULL;
  if (model == NULL)
    return report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
  // Column 0 is typename and column 1 object_action, in the order of the SELECT above.
  gchar *type = text_of (gda_data_model_get_value_at (model, 0, 0, NULL));
  gint64 action = 0;
  to_int (gda_data_model_get_value_at (model, 1, 0, NULL), &action);
  g_object_unref (model);
  gpointer klass = stored_class (type);
  // A class without a table has no row to update, so it is refused like an unknown one.
  if (klass == NULL || lostrave_core_class_get_table (klass) == NULL)
    {
      g_warning ("Failed to get class pointer for '%s', an object identified "
                 "with '%s'",
          type != NULL ? type : "", guid);
      g_free (type);
      return report (lorq, LORQ_ERR_INTERNAL, NULL);
    }
  g_free (type);
  // A purged object still has its record here but no row to mark, so it gets its own error code.
  if (action == LOSTRAVE_OBJECT_ACTION_PURGE)
    return report (lorq, LORQ_ERR_OBJECT_PURGED, NULL);
  // "YYYY-MM-DD HH:MM:SS" is 10 + 1 + 8 = 19 characters, so cutting at index 19 keeps the seconds
  // and drops what follows them.
  gchar *now = lostrave_timestamp_current_as_char ();
  // MySQL datetime columns refuse a zone suffix; times are kept in UTC.
  if (now != NULL && lorq->priv->config != NULL
      && lorq->priv->config->priv->db_type_id == LOSTRAVE_DB_TYPE_MYSQL && strlen (now) > 19)
    now[19] = '\0';
  gchar *table = quote (lorq, lostrave_core_class_get_table (klass));
  gchar *sql = g_strdup_printf ("UPDATE %s SET metadata_exported = "
                                "##exported::string WHERE guid = ##guid::string",
      table);
  gint rows = lostrave_core_query_execute_statement (lorq, sql, FALSE, "exported", now, "guid", guid, NULL);
  g_free (sql);
  g_free (table);
  g_free (now);
  // Zero rows means that a record exists but the class table has no row with this guid; that is
  // reported like a failed statement.
  if (rows <= 0)
    return report (lorq, LORQ_ERR_INTERNAL, NULL);
  return TRUE;
}

// Lists the purged objects of one class as XML entries that lostrave_replicator_import_from_xml
// accepts. Both date limits are optional and exclusive: an entry dated exactly startdate or
// enddate is left out. With no matching records the document has just its root.
gchar *
lostrave_replicator_export_purged (
    LostraveConnection *lorq, const gchar *classname, const gchar *startdate, const gchar *enddate)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  g_return_val_if_fail (stored_class (classname) != NULL, NULL);
  clear_error (lorq);
  if (!lostrave_core_table_exists (lorq, "lokanter"))
    return NULL;
  GString *sql
      = g_string_new ("SELECT guid, " LOSTRAVE_LOKANTER_DATE_COLUMN " FROM lokanter WHERE typename = "
                      "##typename::string AND object_action = ##action::guint");
  if (startdate != NULL)
    g_string_append (sql, " AND " LOSTRAVE_LOKANTER_DATE_COLUMN " > ##start::string");
  if (enddate != NULL)
    g_string_append (sql, " AND " LOSTRAVE_LOKANTER_DATE_COLUMN " < ##end::string");
  g_string_append (sql, " ORDER BY " LOSTRAVE_LOKANTER_DATE_COLUMN);
  // Zero-initialised, so the clean-up loop can tell by G_IS_VALUE which of the two optional values
  // were really set.
  GValue type = G_VALUE_INIT, action = G_VALUE_INIT, start = G_VALUE_INIT, end = G_VALUE_INIT;
  g_value_init (&type, G_TYPE_STRING);
  g_value_set_string (&type, classname);
  g_value_init (&action, G_TYPE_UINT);
  g_value_set_uint (&action, LOSTRAVE_OBJECT_ACTION_PURGE);
  // Room for four names and the closing NULL. Entries that stay unused remain NULL and end the
  // list early.
  const gchar *names[5] = { "typename", "action", NULL, NULL, NULL };
  const GValue *values[4] = { &type, &action, NULL, NULL };
  guint n = 2;
  // The same conditions decided which placeholders went into the SQL, so the two must change
  // together. With enddate alone, "end" takes index 2 and n becomes 3.
  if (startdate != NULL)
    {
      g_value_init (&start, G_TYPE_STRING);
      g_value_set_string (&start, startdate);
      names[n] = "start";
      values[n++] = &start;
    }
  if (enddate != NULL)
    {
      g_value_init (&end, G_TYPE_STRING);
      g_value_set_string (&end, enddate);
      names[n] = "end";
      values[n++] = &end;
    }
  GdaDataModel *model = lostrave_core_query_select_bound (lorq, sql->str, names, values);
  g_string_free (sql, TRUE);
  for (GValue *v : { &type, &action, &start, &end })
    if (G_IS_VALUE (v))
      g_value_unset (v);
  if (model == NULL)
    return NULL;
  xmlDocPtr doc = lostrave_core_object_create_xml_doc ();
  xmlNodePtr root = xmlDocGetRootElement (doc);
  for (gint row = 0; row < gda_data_model_get_n_rows (model); row++)
    {
      gchar *guid = text_of (gda_data_model_get_value_at (model, 0, row, NULL));
      gchar *when = text_of (gda_data_model_get_value_at (model, 1, row, NULL));
      xmlNodePtr entry = xmlNewChild (root, NULL, X (classname), NULL);
      // This attribute is what makes the importer treat the element as a purge and not as an
      // object to store.
      xmlSetProp (entry, X ("purge"), X ("yes"));
      xmlSetProp (entry, X ("guid"), X (guid != NULL ? guid : ""));
      xmlSetProp (entry, X ("purged"), X (when != NULL ? when : ""));
      g_free (guid);
      g_free (when);
    }
  g_object_unref (model);
  gchar *text = lostrave_core_object_xml_doc_to_text (doc);
  xmlFreeDoc (doc);
  return text;
}

// Wraps the attachment's file in a lostrave_blob element, base64 encoded because raw bytes cannot
// stand in XML. The guid attribute is what import_blob uses to find the attachment again. The
// caller frees the text.
gchar *
lostrave_replicator_serialize_blob (GObject *object)
{
  g_return_val_if_fail (object != NULL, NULL);
  GType attachment_type = lostrave_attachment_get_type ();
  g_return_val_if_fail (g_type_is_a (G_OBJECT_TYPE (object), attachment_type), NULL);
  LostraveConnection *lorq = connection_of (object);
  g_return_val_if_fail (lorq != NULL, NULL);
  const gchar *guid = LOSTRAVE_DBOBJECT (object)->dbpriv->guid;
  LostraveBlob *blob = lostrave_blob_new (LOSTRAVE_OBJECT (object), NULL);
  gsize len = 0;
  gchar *bytes = blob != NULL ? lostrave_blob_read_content (blob, &len) : NULL;
  if (blob != NULL)
    g_object_unref (blob);
  // An empty file and one that cannot be read both give NULL, so no blob element is produced for
  // either.
  if (bytes == NULL || len == 0)
    {
      g_free (bytes);
      return NULL;
    }
  gchar *encoded = g_base64_encode ((const guchar *) bytes, len);
  g_free (bytes);
  xmlDocPtr doc = lostrave_core_object_create_xml_doc ();
  xmlNodePtr entry = xmlNewTextChild (xmlDocGetRootElement (doc), NULL, X ("lostrave_blob"), X (encoded));
  g_free (encoded);
  xmlSetProp (entry, X ("guid"), X (guid != NULL ? guid : ""));
  gchar *text = lostrave_core_object_xml_doc_to_text (doc);
  xmlFreeDoc (doc);
  return text;
}

gchar *
lostrave_replicator_export_blob (GObject *object)
{
  return lostrave_replicator_serialize_blob (object);
}

GObject **
lostrave_replicator_unserialize (LostraveConnection *lorq, const gchar *xml, gboolean force)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  return lostrave_core_object_from_xml (lorq, xml, force);
}

/* A document leaves out the private values its reader may not see: the
   stored copy keeps its own value of each private property the document
   did not carry, instead of losing it to the update. */
static void
keep_stored_private_values (GObject *incoming, GObject *stored)
{
  LostraveCoreSchemaTypeAttr *type = lostrave_core_class_get_type_attr (G_OBJECT_GET_CLASS (incoming));
  if (type == NULL || type->prophash == NULL)
    return;
  GHashTableIter iter;
  gpointer key, value;
  g_hash_table_iter_init (&iter, type->prophash);
  while (g_hash_table_iter_next (&iter, &key, &value))
    {
      auto *name = static_cast<const gchar *> (key);
      auto *prop = static_cast<LostraveCoreSchemaTypePropertyAttr *> (value);
      // A private property that the document did carry is left as it came, so the incoming value
      // wins.
      if (prop == NULL || !prop->is_private || lostrave_core_object_xml_carried (incoming, name))
        continue;
      // The value has to be read from one object and written to the other, so a property lacking
      // either flag is passed over.
      GParamSpec *spec = g_object_class_find_property (G_OBJECT_GET_CLASS (incoming), name);
      if (spec == NULL || !(spec->flags & G_PARAM_READABLE) || !(spec->flags & G_PARAM_WRITABLE))
        continue;
      GValue v = G_VALUE_INIT;
      g_value_init (&v, spec->value_type);
      lostrave_core_object_read_property (stored, name, &v);
      lostrave_core_object_write_property (incoming, name, &v);
      g_value_unset (&v);
    }
}

// Decides what an incoming object does to the local repository. With no stored copy it is created,
// unless a purge record forbids it; otherwise the two revised dates decide, and the stored object
// is deleted, undeleted, updated or left alone. The signal goes out before the lookup, so handlers
// run even when the import is then refused.
gboolean
lostrave_replicator_import_object (LostraveDBObject *object, gboolean force)
{
  g_return_val_if_fail (object != NULL, FALSE);
  LostraveConnection *lorq = object->dbpriv->lorq;
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (object), FALSE);
  clear_error (lorq);
  const gchar *guid = object->dbpriv->guid;
  if (guid == NULL || *guid == '\0')
    return report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, "NULL or empty guid");
  if (object->dbpriv->metadata == NULL)
    return report (lorq, LORQ_ERR_NO_METADATA, "Metadata class not available.");
  g_signal_emit_by_name (object, "action-import");
  const gchar *classname = G_OBJECT_TYPE_NAME (object);
  GObject *stored = find_stored (lorq, classname, guid);
  if (stored == NULL)
    {
      // A NULL from find_stored can mean "not there" or "lookup failed"; the error code tells them
      // apart. Codes other than OK, NOT_EXISTS and OBJECT_PURGED end the import, so a failed query
      // does not lead to a create.
      gint code = lorq->error_code;
      if ((code == LORQ_ERR_OK || code == LORQ_ERR_NOT_EXISTS)
          && record_action (lorq, guid) == LOSTRAVE_OBJECT_ACTION_PURGE)
        {
          report (lorq, LORQ_ERR_OBJECT_PURGED, NULL);
          code = LORQ_ERR_OBJECT_PURGED;
        }
      if (code == LORQ_ERR_OBJECT_PURGED && !force)
        return FALSE;
      if (code == LORQ_ERR_OBJECT_PURGED)
        {
          // A forced import brings a purged object back, so the record that marks it as purged has
          // to go before the object is created.
          lostrave_core_query_execute_statement (lorq,
              "DELETE FROM lokanter WHERE typename = ##typename::string AND "
              "guid = ##guid::string",
              FALSE, "typename", classname, "guid", guid, NULL);
          // Removes the purge error set above, which would otherwise stay on the connection during
          // the create.
          lostrave_connection_set_error (lorq, LORQ_ERR_OK);
        }
      else if (code != LORQ_ERR_OK && code != LORQ_ERR_NOT_EXISTS)
        return FALSE;
      // guid points into the object's own private data, so the create call is given a separate
      // copy.
      gchar *own = g_strdup (guid);
      gboolean created = _lostrave_object_create (LOSTRAVE_OBJECT (object), own, 2);
      g_free (own);
      return created;
    }
  gchar *incoming = revised_text (G_OBJECT (object));
  gchar *existing = revised_text (stored);
  // Stays FALSE unless a branch below succeeds. Without force, an equal date is refused as already
  // imported: stored 10:00:05 against incoming 10:00:05 or 10:00:04 is skipped, and 10:00:06 goes
  // on. Force lifts the date check but not the need for both dates.
  gboolean ok = FALSE;
  if (incoming == NULL)
    g_warning ("Trying to import ivalid object. metadata.revised property "
               "holds NULL (Object: %s)",
        guid);
  else if (existing == NULL)
    g_warning ("Trying to import object for invalid object stored in "
               "database. metadata.revised property holds NULL "
               "(Database object:%s)",
        guid);
  else if (!force && g_ascii_strcasecmp (existing, incoming) >= 0)
    report (lorq, LORQ_ERR_OBJECT_IMPORTED, NULL);
  else if (metadata_says_deleted (G_OBJECT (object)))
    ok = lostrave_object_delete (LOSTRAVE_OBJECT (stored), FALSE);
  else
    {
      // An undelete must succeed before the update is tried; if it fails, the stored object keeps
      // its values.
      ok = TRUE;
      if (metadata_says_deleted (stored))
        ok = lostrave_schema_object_factory_object_undelete (lorq, guid);
      if (ok)
        {
          // Both calls prepare the incoming object for the update: it takes the local id, then the
          // stored private values that the document left out. After the update it would be too
          // late to save those.
          copy_id (stored, G_OBJECT (object));
          keep_stored_private_values (G_OBJECT (object), stored);
          ok = _lostrave_object_update (LOSTRAVE_OBJECT (object), 2, NULL);
        }
    }
  g_free (incoming);
  g_free (existing);
  g_object_unref (stored);
  return ok;
}

void
lostrave_replicator_import_from_xml (LostraveConnection *lorq, const gchar *xml, gboolean force)
{
  g_return_if_fail (lorq != NULL);
  g_return_if_fail (xml != NULL);
  xmlDocPtr doc = NULL;
  xmlNodePtr root = NULL;
  if (!lostrave_core_object_get_xml_doc (lorq, xml, &doc, &root))
    return;
  xmlNodePtr first = _get_type_node (root->children);
  if (first == NULL)
    {
      g_warning ("Can not get lostrave type name from the given xml");
      xmlFreeDoc (doc);
      return;
    }
  // A blob document is handled by its first element alone, and the call returns before the object
  // loop.
  if (xmlStrEqual (first->name, X ("lostrave_blob")))
    {
      import_blob (lorq, first);
      xmlFreeDoc (doc);
      return;
    }
  // The siblings are imported one by one. An object that is refused does not stop the ones after
  // it, but an element whose class cannot be instantiated ends the loop.
  for (xmlNodePtr n = first; n != NULL; n = _get_type_node (n->next))
    {
      xmlChar *purge = xmlGetProp (n, X ("purge"));
      gboolean is_purge = purge != NULL && xmlStrEqual (purge, X ("yes"));
      if (purge != NULL)
        xmlFree (purge);
      // Tested before an instance is made, since a purge entry has no object content to load.
      if (is_purge)
        {
          import_purge (lorq, n);
          continue;
        }
      GObject *object = stored_class ((const gchar *) n->name) != NULL
                            ? G_OBJECT (lostrave_object_new (lorq, (const gchar *) n->name, NULL))
                            : NULL;
      if (object == NULL)
        {
          g_warning ("Can not create %s instance", (const gchar *) n->name);
          break;
        }
      xmlChar *guid = xmlGetProp (n, X ("guid"));
      // The guid must be in place before the import, which looks the stored copy up by it. The
      // private field is written directly, so the old string is freed first.
      if (guid != NULL && lostrave_is_guid ((const gchar *) guid))
        {
          LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (object)->dbpriv;
          g_free (db->guid);
          db->guid = g_strdup ((const gchar *) guid);
        }
      if (guid != NULL)
        xmlFree (guid);
      // An element without children is still imported, with the guid as its sole content. If the
      // children cannot be read into the object, it is dropped.
      if (n->children == NULL || _nodes2object (object, n->children, force))
        lostrave_replicator_import_object (LOSTRAVE_DBOBJECT (object), force);
      g_object_unref (object);
    }
  xmlFreeDoc (doc);
}
