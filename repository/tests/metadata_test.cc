// Metadata of stored objects: properties, setters, stamping, XML, copies
// and the metadata columns of a record on each database.
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <libxml/parser.h>

#include "lostrave_core_metadata.h"
#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// Reads the schema type once and hands out the same class to all tests in this group, since its
// GType name can be registered only once per process. The type doesn't switch metadata off, so its
// instances carry a metadata object.
gpointer
metadata_class ()
{
  static gpointer klass = nullptr;
  if (klass != nullptr)
    return klass;
  lostrave_init ();
  read_schema_types ("md", R"(<type name="md_item" table="md_item">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
</type>)");
  klass = g_type_class_peek (g_type_from_name ("md_item"));
  return klass;
}

// Returns a borrowed pointer. Reading the property adds a reference, which is dropped at once, so
// the result is valid only as long as the object it came from; callers must not unref it and must
// not use it after releasing the object.
LostraveMetadata *
metadata_of (GObject *object)
{
  GObject *md = nullptr;
  g_object_get (object, "metadata", &md, NULL);
  if (md != nullptr)
    g_object_unref (md); // the object keeps it
  return md != nullptr ? LOSTRAVE_METADATA (md) : nullptr;
}

// The property must really be a guint, because g_object_get writes through the pointer in the
// property's own type. The score is signed and is therefore read into a gint by the tests
// themselves.
guint
uint_of (LostraveMetadata *md, const char *name)
{
  guint v = 0;
  g_object_get (md, name, &v, NULL);
  return v;
}

gboolean
flag_of (LostraveMetadata *md, const char *name)
{
  gboolean v = FALSE;
  g_object_get (md, name, &v, NULL);
  return v;
}

// Keeps NULL and the empty string apart: NULL becomes "(none)". The tests rely on this, as a new
// object has a NULL creator and a stamped one an empty creator.
std::string
text_of (LostraveMetadata *md, const char *name)
{
  gchar *v = nullptr;
  g_object_get (md, name, &v, NULL);
  std::string s = v != nullptr ? v : "(none)";
  g_free (v);
  return s;
}

// Reads the timestamp as text, with "(none)" for no timestamp. The property hands out a copy, so
// both the timestamp and the text made from it are freed here.
std::string
time_of (LostraveMetadata *md, const char *name)
{
  LostraveTimestamp *ts = nullptr;
  g_object_get (md, name, &ts, NULL);
  gchar *text = ts != nullptr ? lostrave_timestamp_get_string (ts) : nullptr;
  std::string s = text != nullptr ? text : "(none)";
  g_free (text);
  if (ts != nullptr)
    lostrave_timestamp_free (ts);
  return s;
}
} // namespace

TEST (Metadata, PropertiesOfANewObject)
{
  gpointer klass = metadata_class ();
  ASSERT_NE (klass, nullptr);
  // No connection is given; properties, setters, stamps and XML work on the object in memory
  // alone.
  GObject *obj = G_OBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), NULL));
  LostraveMetadata *md = metadata_of (obj);
  ASSERT_NE (md, nullptr);
  guint n = 0;
  GParamSpec **specs = g_object_class_list_properties (G_OBJECT_GET_CLASS (md), &n);
  // "connection" of the base class and the 23 metadata properties.
  EXPECT_EQ (n, 24u);
  g_free (specs);
  GParamSpec *deleted = g_object_class_find_property (G_OBJECT_GET_CLASS (md), "deleted");
  ASSERT_NE (deleted, nullptr);
  EXPECT_STREQ (g_param_spec_get_nick (deleted), "metadata_deleted");
  // Not writable as a property, so g_object_set can't change it. The other tests change it through
  // the setter function or the XML reader.
  EXPECT_FALSE (deleted->flags & G_PARAM_WRITABLE);
  EXPECT_EQ (uint_of (md, "revision"), 0u);
  EXPECT_EQ (text_of (md, "creator"), "(none)");

  g_object_set (md, "authors", "Ann", "hidden", TRUE, "score", -5, NULL);
  EXPECT_EQ (text_of (md, "authors"), "Ann");
  EXPECT_TRUE (flag_of (md, "hidden"));
  gint score = 0;
  g_object_get (md, "score", &score, NULL);
  EXPECT_EQ (score, -5);
  EXPECT_EQ (lostrave_core_metadata_get_size (md), 121u + 1 + 1 + 1 + 4 + 1);
  g_object_unref (obj);
}

TEST (Metadata, SettersConvertValues)
{
  gpointer klass = metadata_class ();
  GObject *obj = G_OBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), NULL));
  LostraveMetadata *md = metadata_of (obj);
  LibraryLog log;
  // A GValue must start zeroed and must be unset before it is initialised for another type, which
  // is why each step below ends with an unset.
  GValue v = G_VALUE_INIT;

  g_value_init (&v, G_TYPE_BOOLEAN);
  g_value_set_boolean (&v, TRUE);
  lostrave_core_metadata_set_deleted (md, &v);
  g_value_unset (&v);
  EXPECT_TRUE (flag_of (md, "deleted"));
  // An unsigned integer is not accepted as a flag. The flag was already TRUE, so the logged
  // message is what shows that the conversion failed.
  g_value_init (&v, G_TYPE_UINT);
  g_value_set_uint (&v, 2);
  lostrave_core_metadata_set_deleted (md, &v);
  EXPECT_TRUE (flag_of (md, "deleted"));
  EXPECT_TRUE (log.has ("Lostrave failed to convert guint to gboolean"));
  g_value_unset (&v);
  g_value_init (&v, G_TYPE_STRING);
  // Text is accepted, and "0" means FALSE.
  g_value_set_string (&v, "0");
  lostrave_core_metadata_set_deleted (md, &v);
  EXPECT_FALSE (flag_of (md, "deleted"));
  g_value_unset (&v);

  g_value_init (&v, G_TYPE_UINT);
  g_value_set_uint (&v, 7);
  lostrave_core_metadata_set_size (md, &v);
  g_value_unset (&v);
  // A signed 0 doesn't replace the 7 set before. Only the unsigned 0 further down does, so the
  // type of the value counts here and not just its number.
  g_value_init (&v, G_TYPE_INT);
  g_value_set_int (&v, 0);
  lostrave_core_metadata_set_size (md, &v);
  EXPECT_EQ (uint_of (md, "size"), 7u);
  g_value_unset (&v);
  g_value_init (&v, G_TYPE_UINT);
  g_value_set_uint (&v, 0);
  lostrave_core_metadata_set_size (md, &v);
  EXPECT_EQ (uint_of (md, "size"), 0u);
  g_value_unset (&v);

  // Texts: a database null empties, other types are converted.
  g_value_init (&v, G_TYPE_INT);
  g_value_set_int (&v, 42);
  lostrave_core_metadata_set_owner (md, &v);
  EXPECT_EQ (text_of (md, "owner"), "42");
  g_value_unset (&v);
  // A database null gives an empty text, where an owner that was never set would read "(none)".
  GValue *null = gda_value_new_null ();
  lostrave_core_metadata_set_owner (md, null);
  EXPECT_EQ (text_of (md, "owner"), "");
  gda_value_free (null);
  lostrave_core_metadata_set_owner (md, NULL);
  EXPECT_EQ (text_of (md, "owner"), "");

  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, "2026-12-18 10:20:30");
  lostrave_core_metadata_set_published (md, &v);
  g_value_unset (&v);
  // The first 19 characters are the date and the time to the second; what follows them is left out
  // of the comparison.
  EXPECT_EQ (time_of (md, "published").substr (0, 19), "2026-12-18 10:20:30");
  g_object_unref (obj);
}

TEST (Metadata, StampsOnCreateUpdateAndExport)
{
  gpointer klass = metadata_class ();
  GObject *obj = G_OBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), NULL));
  LostraveMetadata *md = metadata_of (obj);
  // The metadata is stamped by the signals of the object it belongs to, so emitting them is enough
  // and no record is written.
  g_signal_emit_by_name (obj, "action-create");
  // Nobody is logged in: empty creator and revisor.
  EXPECT_EQ (text_of (md, "creator"), "");
  EXPECT_EQ (text_of (md, "revisor"), "");
  EXPECT_EQ (text_of (md, "locker"), "");
  EXPECT_EQ (text_of (md, "approver"), "");
  EXPECT_EQ (text_of (md, "authors"), "");
  EXPECT_NE (time_of (md, "created"), "(none)");
  // Creation puts one and the same time into both fields and leaves the revision at 0.
  EXPECT_EQ (time_of (md, "created"), time_of (md, "revised"));
  EXPECT_EQ (uint_of (md, "revision"), 0u);
  g_signal_emit_by_name (obj, "action-update");
  g_signal_emit_by_name (obj, "action-update");
  // Two update signals give 2, and the direct call below gives 3 without any signal.
  EXPECT_EQ (uint_of (md, "revision"), 2u);
  lostrave_core_metadata_increase_revision (md);
  EXPECT_EQ (uint_of (md, "revision"), 3u);
  // Taken before the signal, so that the check sees a change whatever the field held.
  std::string before = time_of (md, "exported");
  g_signal_emit_by_name (obj, "action-export");
  EXPECT_NE (time_of (md, "exported"), before);
  g_object_unref (obj);
}

TEST (Metadata, ReadsXmlAndCopies)
{
  gpointer klass = metadata_class ();
  GObject *obj = G_OBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), NULL));
  LostraveMetadata *md = metadata_of (obj);
  // The elements are not in property order and several are left out. The empty created element
  // leads to the logged message about a NULL date, and the missing revisor keeps its NULL.
  const char *xml = "<metadata><exported>2026-01-02T03:04:05Z</exported><creator>c-guid</creator>"
                    "<locker>l&amp;guid</locker><revision>4</revision><deleted>1</deleted>"
                    "<imported>2025-05-06T07:08:09Z</imported><created></created></metadata>";
  xmlDocPtr doc = xmlReadMemory (xml, (int) strlen (xml), NULL, NULL, 0);
  ASSERT_NE (doc, nullptr);
  LibraryLog log;
  auto *rec = ((LostraveDBObjectClass *) G_OBJECT_GET_CLASS (md))->dbpriv;
  // The reader gets the first child of the root, not the root itself. The document is freed right
  // after, before the values are checked, so the metadata must hold its own copies of the texts.
  ASSERT_TRUE (rec->set_from_xml_node (LOSTRAVE_DBOBJECT (md), xmlDocGetRootElement (doc)->children));
  xmlFreeDoc (doc);
  EXPECT_TRUE (log.has ("Can not handle NULL date for datetime property"));
  EXPECT_EQ (text_of (md, "creator"), "c-guid");
  EXPECT_EQ (text_of (md, "locker"), "l&guid");
  EXPECT_EQ (text_of (md, "revisor"), "(none)");
  EXPECT_EQ (uint_of (md, "revision"), 4u);
  EXPECT_TRUE (flag_of (md, "deleted"));
  EXPECT_EQ (time_of (md, "exported").substr (0, 10), "2026-01-02");
  EXPECT_EQ (time_of (md, "imported").substr (0, 10), "2025-05-06");

  GObject *other = G_OBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), NULL));
  LostraveMetadata *omd = metadata_of (other);
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  // The source has a NULL revisor, so the copy below must leave this text alone while it
  // overwrites the fields that do have a value.
  g_value_set_string (&v, "kept");
  lostrave_core_metadata_set_revisor (omd, &v);
  g_value_unset (&v);
  lostrave_core_metadata_copy_properties (md, omd);
  EXPECT_EQ (text_of (omd, "locker"), "l&guid");
  EXPECT_EQ (text_of (omd, "creator"), "c-guid");
  EXPECT_EQ (text_of (omd, "revisor"), "kept");
  EXPECT_EQ (uint_of (omd, "revision"), 4u);
  EXPECT_EQ (time_of (omd, "imported"), time_of (md, "imported"));

  // Unlike the copy into an existing object, this makes a new one, which the caller has to
  // release.
  LostraveMetadata *copy = lostrave_core_metadata_copy (md);
  ASSERT_NE (copy, nullptr);
  EXPECT_EQ (text_of (copy, "locker"), "l&guid");
  EXPECT_TRUE (flag_of (copy, "deleted"));
  g_object_unref (copy);
  g_object_unref (other);
  g_object_unref (obj);
}

class MetadataRecords : public ProviderTest {};

// Writes one record with the low-level query functions, checks the row through a separate client,
// and reads the metadata columns into a second object. These functions bypass the create and
// update calls of objects, so the test sets the GUID and emits the signals itself.
TEST_P (MetadataRecords, ColumnsWrittenAndReadBack)
{
  const Server &s = server (GetParam ());
  if (!s.skip_reason.empty ())
    GTEST_SKIP () << s.skip_reason;
  ASSERT_TRUE (s.failure.empty ()) << s.failure;
  gpointer klass = metadata_class ();
  LostraveConfig *config = config_for (s);
  LostraveConnection *lorq = lostrave_connection_new ();
  ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
  lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS md_item", TRUE);
  auto *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
  ASSERT_TRUE (rec->create_storage (lorq, klass));

  auto *obj = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
  obj->dbpriv->guid = g_strdup ("md-guid-1");
  g_object_set (obj, "title", "first", NULL);
  LostraveMetadata *md = metadata_of (G_OBJECT (obj));
  g_object_set (md, "authors", "it's; me", "score", 3, NULL);
  // The signal has to come before the write, since the stamps go into the row with the record. In
  // the same way the update signal raises the revision to 1 before the row is updated.
  g_signal_emit_by_name (obj, "action-create");
  ASSERT_TRUE (lostrave_core_query_create_dbobject_record (obj));
  g_signal_emit_by_name (obj, "action-update");
  GError *error = nullptr;
  // The return value is the number of rows changed, so 1 means that exactly this record was hit.
  EXPECT_EQ (lostrave_core_query_update_dbobject_record (obj, &error), 1);
  g_clear_error (&error);
  // The row ends with a separator because the creator is empty: nobody is logged in.
  EXPECT_EQ (lines (client (s, "SELECT metadata_revision, metadata_authors, metadata_creator FROM md_item")),
      std::vector<std::string> ({ "1|it's; me|" }));

  // Read the metadata columns back in property order.
  GdaDataModel *model = lostrave_core_query_get_model (lorq,
      "SELECT metadata_creator, metadata_created, metadata_revisor, metadata_revised, "
      "metadata_revision, metadata_locker, metadata_locked, metadata_approver, metadata_approved, "
      "metadata_authors, metadata_owner, metadata_schedule_start, metadata_schedule_end, "
      "metadata_hidden, metadata_nav_noentry, metadata_size, metadata_published, metadata_score, "
      "metadata_imported, metadata_exported, metadata_deleted, metadata_isapproved, "
      "metadata_islocked FROM md_item");
  ASSERT_NE (model, nullptr);
  auto *loaded = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (klass), "connection", lorq, NULL));
  LostraveMetadata *lmd = metadata_of (G_OBJECT (loaded));
  // The columns are matched to properties by position, not by name. The SELECT above must keep the
  // property order, or values end up in the wrong properties.
  _lostrave_metadata_set_from_data_model (LOSTRAVE_DBOBJECT (lmd), model, 0, 0);
  EXPECT_EQ (uint_of (lmd, "revision"), 1u);
  EXPECT_EQ (text_of (lmd, "authors"), "it's; me");
  EXPECT_EQ (text_of (lmd, "creator"), "");
  gint score = 0;
  g_object_get (lmd, "score", &score, NULL);
  EXPECT_EQ (score, 3);
  EXPECT_FALSE (flag_of (lmd, "deleted"));
  // Compared to the minute only, since seconds and fractions may not come back from each database
  // with the same precision.
  EXPECT_EQ (time_of (lmd, "created").substr (0, 16), time_of (md, "created").substr (0, 16));
  g_object_unref (model);
  g_object_unref (loaded);
  g_object_unref (obj);
  g_object_unref (lorq);
  g_object_unref (config);
}

INSTANTIATE_TEST_SUITE_P (Providers, MetadataRecords, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
