// Object XML and replication between two repositories: objects written on
// an origin repository (a SQLite file of its own) are read back and
// imported into each database, with the conflict rules of the import,
// purges, attachment files, and documents from outside that must never
// do more than fail.
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_replicator.h>
#include <xevostra/lostrave_schema_object_tree.h>

#include "lostrave_core_object_xml.h"
#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
using Strings = std::vector<std::string>;

// Registers the two classes the tests replicate. The types belong to the process, so the first
// test to get here does the work and later calls return at once.
void
load_schema ()
{
  static bool done = false;
  if (done)
    return;
  // Set before the read, so a failed read is not tried again by the next test. SetUp looks up
  // rp_page afterwards to notice such a failure.
  done = true;
  // rp_folder has a property of each value type the document must carry, a private one, and "up",
  // which links a folder to another folder. rp_page hangs below a folder through "folder". Both
  // links hold numeric ids, which mean something only inside one repository.
  read_schema_types ("rp", R"(<type name="rp_folder" table="rp_folder">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name"/>
  <property name="count" type="unsigned integer"/>
  <property name="delta" type="integer"/>
  <property name="ratio" type="float"/>
  <property name="flag" type="boolean"/>
  <property name="stamp" type="datetime"/>
  <property name="body" type="longtext"/>
  <property name="owner" type="guid"/>
  <property name="secret" private="yes"/>
  <property name="up" type="unsigned integer" upfield="up" link="rp_folder:id"/>
</type>
<type name="rp_page" table="rp_page" parent="rp_folder">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
  <property name="folder" type="unsigned integer" parentfield="folder" link="rp_folder:id"/>
</type>)");
}

// One repository: a connection with its storages and replication on.
struct Repository {
  // Both pointers are owned here and stay null when a skipped test never calls open, which is why
  // the destructor checks them.
  LostraveConfig *config = nullptr;
  LostraveConnection *lorq = nullptr;
  std::string blobdir;

  // Connects to the database and leaves it with empty tables. It returns nothing because the
  // ASSERT macros of googletest work only in void functions.
  void
  open (const Server &s)
  {
    config = config_for (s);
    blobdir = make_temp_dir ("blobs");
    lostrave_config_set_blobdir (config, blobdir.c_str ());
    lorq = lostrave_connection_new ();
    ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
    // The connection lets go of its workspace_model before the table lostrave_workspace is dropped
    // below.
    g_clear_object (&lorq->priv->workspace_model);
    // A database server keeps its tables from one test to the next, and many checks below select
    // from rp_folder without a condition. Starting from dropped tables is what makes their row
    // lists exact.
    for (const char *table : { "rp_folder", "rp_page", "blobs", "lokanter", "lostrave_workspace", "quota" })
      lostrave_core_query_execute (lorq, (std::string ("DROP TABLE IF EXISTS ") + table).c_str (), TRUE);
    // Creates the storages anew, with the table of the replication records first. The class
    // structure is needed for this, as create_storage hangs on dbpriv of the class.
    for (GType type : { LOSTRAVE_TYPE_LOKANTER, g_type_from_name ("rp_folder"), g_type_from_name ("rp_page"),
             lostrave_attachment_get_type () })
      {
        gpointer klass = g_type_class_ref (type);
        ASSERT_TRUE (((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass))
            << g_type_name (type);
        g_type_class_unref (klass);
      }
    // Turned on only when the table for the replication records exists, since creating, importing
    // and purging objects write to it from here on.
    lostrave_connection_enable_replication (lorq, TRUE);
  }
  // The connection goes before the configuration it was opened with.
  ~Repository ()
  {
    if (lorq != nullptr)
      g_object_unref (lorq);
    if (config != nullptr)
      g_object_unref (config);
  }
  gint
  code () const
  {
    return lostrave_connection_get_error (lorq);
  }
  // The error text is null when there is none, and a std::string can not be made from a null
  // pointer.
  std::string
  message () const
  {
    return lorq->error_text != nullptr ? lorq->error_text : "";
  }
  // Makes an object that is not stored yet; the caller sets its properties, creates it and
  // releases it.
  LostraveObject *
  make (const char *classname)
  {
    return lostrave_object_new (lorq, classname, nullptr);
  }
  // The stored object with GUID, deleted ones too; nullptr when none.
  LostraveObject *
  stored (const std::string &guid, const char *classname = "rp_folder")
  {
    // Looks the object up in the database again, so the caller gets what was stored and not an
    // instance it already holds. The result belongs to the caller.
    LostraveQueryBuilder *qb = lostrave_query_builder_new (lorq, classname);
    GValue v = G_VALUE_INIT;
    g_value_init (&v, G_TYPE_STRING);
    g_value_set_string (&v, guid.c_str ());
    lostrave_query_builder_add_constraint (qb, "guid", "=", &v);
    g_value_unset (&v);
    // Without this an object marked as deleted would not be found, and the deletion checks could
    // not tell it from a purged one.
    lostrave_query_builder_include_deleted (qb);
    guint n = 0;
    GObject **found = lostrave_query_builder_execute (qb, &n);
    g_object_unref (qb);
    // Only the first object is handed on. The others are released one by one, and g_free then
    // takes just the array, so the returned object keeps its reference.
    LostraveObject *first = n > 0 ? LOSTRAVE_OBJECT (found[0]) : nullptr;
    for (guint i = 1; i < n; i++)
      g_object_unref (found[i]);
    g_free (found);
    return first;
  }
};

// Works only for unsigned integer properties, because g_object_get writes through the pointer in
// the property's own type.
guint
uint_of (gpointer o, const char *property)
{
  guint n = 0;
  g_object_get (o, property, &n, NULL);
  return n;
}

// The flag sits in the metadata object, not in the object itself. g_object_get returns a new
// reference to the metadata, which is released here, and an object without metadata counts as not
// deleted.
bool
deleted (gpointer o)
{
  GObject *md = nullptr;
  gboolean flag = FALSE;
  g_object_get (o, "metadata", &md, NULL);
  if (md != nullptr)
    {
      g_object_get (md, "deleted", &flag, NULL);
      g_object_unref (md);
    }
  return flag;
}

// Takes over a text that the library allocated, copies it and frees it. Null and an empty text
// both become "", so checks that expect a null result compare the pointer directly instead of
// calling this.
std::string
take (gchar *text)
{
  std::string s = text != nullptr ? text : "";
  g_free (text);
  return s;
}

// The origin is a SQLite file of its own, the target each database.
class Replication : public testing::TestWithParam<const char *> {
protected:
  // Runs before each test with the name of one database. Skipping or failing here keeps the test
  // body from running.
  void
  SetUp () override
  {
    const Server &s = server (GetParam ());
    if (!s.skip_reason.empty ())
      GTEST_SKIP () << s.skip_reason;
    ASSERT_TRUE (s.failure.empty ()) << s.failure;
    // The types have to be registered before the repositories open, because open looks them up by
    // name to create their tables.
    load_schema ();
    ASSERT_NE (g_type_from_name ("rp_page"), (GType) 0);
    // The origin gets a new directory, so it starts empty and shares nothing with the target, even
    // when the target is SQLite too.
    Server own;
    own.provider = "SQLite";
    own.database = "origin";
    own.dbdir = make_temp_dir ("origin");
    origin.open (own);
    target.open (s);
  }
  // Asks the target's database without going through target.lorq, so the answer shows the stored
  // rows. Each row is one string with its columns joined by "|".
  Strings
  query (const std::string &sql)
  {
    return lines (client (server (GetParam ()), sql));
  }
  // Stores a folder with just a name. A failed create is reported, but the object is returned all
  // the same; the caller releases it.
  LostraveObject *
  folder (Repository &r, const char *name)
  {
    LostraveObject *o = r.make ("rp_folder");
    g_object_set (o, "name", name, NULL);
    EXPECT_TRUE (lostrave_object_create (o)) << r.message ();
    return o;
  }
  // Imports the origin's document of O into the target.
  void
  ship (gpointer o, gboolean force = FALSE)
  {
    // Stands for the whole way from one repository to the other: the object becomes text, and the
    // text is imported. The outcome is not returned but is read from target.code () afterwards.
    gchar *xml = lostrave_replicator_serialize (G_OBJECT (o));
    ASSERT_NE (xml, nullptr);
    lostrave_replicator_import_from_xml (target.lorq, xml, force);
    g_free (xml);
  }
  // Waits for the next timestamp, so that a later revision sorts after.
  static void
  tick ()
  {
    // 1.1 seconds is more than one full second, so the next revised time differs from the last one
    // even when it is compared by whole seconds.
    g_usleep (1100 * 1000);
  }

  Repository origin, target;
};

TEST_P (Replication, ValuesRoundTripThroughTheDocument)
{
  // Has the characters that markup claims, "&", "<" and ">", and two outside ASCII, U+00FC and
  // U+20AC, which the document must write as character references.
  const char *name = "Tom & Jerry <b> \xc3\xbc\xe2\x82\xac";
  // An XML parser turns a plain carriage return and line feed into a single line feed. The
  // carriage return survives only as a reference, which the check for #13 below looks for.
  const char *body = "line one\r\nline & two";
  LostraveObject *o = origin.make ("rp_folder");
  LostraveTimestamp *stamp = lostrave_timestamp_new_from_iso8601 ("2024-02-29 13:14:15+0000");
  // 4294967295 is 2^32 - 1, the largest value of a 32-bit unsigned integer and the one whose
  // signed reading is -1.
  g_object_set (o, "name", name, "count", 4294967295u, "delta", -7, "ratio", 2.5f, "flag", TRUE, "body", body,
      "owner", "0123456789abcdef0123456789abcdef", "stamp", stamp, NULL);
  lostrave_timestamp_free (stamp);
  GObject *md = nullptr;
  // Gives a reference to the object's own metadata, so setting the authors there is enough. It has
  // to happen before the create that stores both.
  g_object_get (o, "metadata", &md, NULL);
  g_object_set (md, "authors", "Ann & Bob", NULL);
  g_object_unref (md);
  ASSERT_TRUE (lostrave_object_create (o)) << origin.message ();
  std::string xml = take (lostrave_replicator_serialize (G_OBJECT (o)));

  // The shape of the document.
  EXPECT_EQ (xml.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml;
  EXPECT_NE (xml.find ("<lostrave_object xmlns=\"" LOSTRAVE_OBJECT_NAMESPACE "\">"), std::string::npos)
      << xml;
  EXPECT_NE (xml.find ("<rp_folder purge=\"no\""), std::string::npos) << xml;
  EXPECT_NE (xml.find ("guid=\"" + guid_of (o) + "\""), std::string::npos) << xml;
  EXPECT_NE (xml.find ("action=\"created\""), std::string::npos) << xml;
  // The GUID stands only in the attribute of the class element and is not repeated among the
  // properties.
  EXPECT_EQ (xml.find ("<guid>"), std::string::npos) << xml;
  // Strings are escaped twice, unsigned numbers keep their 32 bits.
  EXPECT_NE (xml.find ("<name>Tom &amp;amp; Jerry &amp;lt;b&amp;gt; &amp;#xFC;&amp;#x20AC;</name>"),
      std::string::npos)
      << xml;
  EXPECT_NE (xml.find ("&amp;#13;"), std::string::npos) << xml;
  // 4294967295 has all 32 bits set and is written through its signed reading, -1. Reading it back
  // as unsigned gives the first number again.
  EXPECT_NE (xml.find ("<count>-1</count>"), std::string::npos) << xml;
  EXPECT_NE (xml.find ("<ratio>2.5</ratio>"), std::string::npos) << xml;
  EXPECT_NE (xml.find ("<flag>1</flag>"), std::string::npos) << xml;
  // A link that was not set is written as 0. This differs from a link whose object is gone, which
  // is written as an empty element.
  EXPECT_NE (xml.find ("<up>0</up>"), std::string::npos) << xml;
  EXPECT_NE (xml.find ("<metadata>"), std::string::npos) << xml;
  EXPECT_NE (xml.find ("<revision>"), std::string::npos) << xml;

  // Read back in the other repository, and stored there.
  GObject **read = lostrave_replicator_unserialize (target.lorq, xml.c_str (), FALSE);
  // The result is an array that ends with a null pointer, so one object in the document means
  // read[0] is set and read[1] is null.
  ASSERT_NE (read, nullptr);
  ASSERT_NE (read[0], nullptr);
  EXPECT_EQ (read[1], nullptr);
  EXPECT_EQ (uint_of (read[0], "count"), 4294967295u);
  // Unsigned columns of the other databases are signed 32-bit ones.
  g_object_set (read[0], "count", 2147483647u, NULL);
  ASSERT_TRUE (lostrave_replicator_import_object (LOSTRAVE_DBOBJECT (read[0]), FALSE)) << target.message ();
  free_objects (read);
  // The GUID is the same in both repositories, so the origin's GUID finds the copy.
  LostraveObject *copy = target.stored (guid_of (o));
  ASSERT_NE (copy, nullptr);
  EXPECT_EQ (text_of (copy, "name"), name);
  EXPECT_EQ (text_of (copy, "body"), body);
  EXPECT_EQ (text_of (copy, "owner"), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ (uint_of (copy, "count"), 2147483647u);
  gint delta = 0;
  gfloat ratio = 0;
  gboolean flag = FALSE;
  LostraveTimestamp *when = nullptr;
  g_object_get (copy, "delta", &delta, "ratio", &ratio, "flag", &flag, "stamp", &when, NULL);
  EXPECT_EQ (delta, -7);
  // Float columns are written and read back.
  EXPECT_FLOAT_EQ (ratio, 2.5f);
  EXPECT_TRUE (flag);
  ASSERT_NE (when, nullptr);
  // The first 19 characters are the date and the time down to the seconds, as in "2024-02-29
  // 13:14:15". Whatever follows them is left out of the comparison.
  EXPECT_EQ (take (lostrave_timestamp_get_string (when)).substr (0, 19), "2024-02-29 13:14:15");
  lostrave_timestamp_free (when);
  // The metadata came along: the same revision and revised time.
  GObject *md_o = nullptr, *md_c = nullptr;
  g_object_get (o, "metadata", &md_o, NULL);
  g_object_get (copy, "metadata", &md_c, NULL);
  // An import takes over the revision number of the origin and does not count itself as a new
  // change. The rule of which copy is newer rests on this.
  EXPECT_EQ (uint_of (md_c, "revision"), uint_of (md_o, "revision"));
  // Texts of the metadata come back unchanged too.
  EXPECT_EQ (text_of (md_c, "authors"), "Ann & Bob");
  LostraveTimestamp *r_o = nullptr, *r_c = nullptr;
  g_object_get (md_o, "revised", &r_o, NULL);
  g_object_get (md_c, "revised", &r_c, NULL);
  EXPECT_EQ (take (lostrave_timestamp_get_string (r_c)).substr (0, 19),
      take (lostrave_timestamp_get_string (r_o)).substr (0, 19));
  lostrave_timestamp_free (r_o);
  lostrave_timestamp_free (r_c);
  g_object_unref (md_o);
  g_object_unref (md_c);
  // The imported object has its own replication row.
  EXPECT_EQ (
      query ("SELECT object_action FROM lokanter WHERE guid = '" + guid_of (o) + "'"), Strings ({ "3" }));
  g_object_unref (copy);
  g_object_unref (o);
}

TEST_P (Replication, LinksTravelAsGuids)
{
  // Ids differ between the repositories.
  g_object_unref (folder (origin, "filler"));
  // The filler has taken the first id in the origin, so "top" gets a later one there than it will
  // get in the target, where it arrives as the first folder.
  LostraveObject *top = folder (origin, "top");
  LostraveObject *page = origin.make ("rp_page");
  g_object_set (page, "title", "p", "folder", uint_of (top, "id"), NULL);
  ASSERT_TRUE (lostrave_object_create (page)) << origin.message ();
  std::string xml = take (lostrave_replicator_serialize (G_OBJECT (page)));
  // The id of the folder is replaced by the folder's GUID, as the id would point to some other row
  // in the target.
  EXPECT_NE (xml.find ("<folder>" + guid_of (top) + "</folder>"), std::string::npos) << xml;

  // Without the linked object the import fails, unless forced.
  GObject **read = lostrave_replicator_unserialize (target.lorq, xml.c_str (), FALSE);
  // The folder is unknown to the target, so no object is made at all and the error names the class
  // and the GUID that are missing.
  EXPECT_EQ (read, nullptr);
  EXPECT_EQ (target.code (), LORQ_ERR_MISSED_DEPENDENCE);
  EXPECT_NE (target.message ().find (
                 "Can not import rp_page. No 'rp_folder' object identified by '" + guid_of (top)),
      std::string::npos)
      << target.message ();
  // With force the object is made anyway and its link is set to 0, that is, to no folder.
  read = lostrave_replicator_unserialize (target.lorq, xml.c_str (), TRUE);
  ASSERT_NE (read, nullptr);
  EXPECT_EQ (uint_of (read[0], "folder"), 0u);
  free_objects (read);

  // With it, the link becomes the local id.
  ship (top);
  ASSERT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  LostraveObject *local_top = target.stored (guid_of (top));
  ASSERT_NE (local_top, nullptr);
  // If both ids were equal, the check of local_page below would also pass for an id that was
  // merely copied.
  ASSERT_NE (uint_of (local_top, "id"), uint_of (top, "id"));
  ship (page);
  ASSERT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  LostraveObject *local_page = target.stored (guid_of (page), "rp_page");
  ASSERT_NE (local_page, nullptr);
  EXPECT_EQ (uint_of (local_page, "folder"), uint_of (local_top, "id"));

  // A link to an object that is gone is written empty and reads as 0.
  LostraveObject *gone = folder (origin, "gone");
  // The orphan is stored while its parent still exists, and the parent is purged afterwards. The
  // orphan then holds an id that leads to no object, so there is no GUID to write for it.
  LostraveObject *orphan = origin.make ("rp_folder");
  g_object_set (orphan, "name", "orphan", "up", uint_of (gone, "id"), NULL);
  ASSERT_TRUE (lostrave_object_create (orphan)) << origin.message ();
  ASSERT_TRUE (lostrave_object_purge (gone, FALSE)) << origin.message ();
  xml = take (lostrave_replicator_serialize (G_OBJECT (orphan)));
  // The empty element is no missing dependence for the reader: it is accepted without force and
  // becomes 0.
  EXPECT_NE (xml.find ("<up></up>"), std::string::npos) << xml;
  read = lostrave_replicator_unserialize (target.lorq, xml.c_str (), FALSE);
  ASSERT_NE (read, nullptr);
  EXPECT_EQ (uint_of (read[0], "up"), 0u);
  free_objects (read);

  g_object_unref (gone);
  g_object_unref (orphan);
  g_object_unref (local_page);
  g_object_unref (local_top);
  g_object_unref (page);
  g_object_unref (top);
}

TEST_P (Replication, ImportKeepsTheNewerRevision)
{
  LostraveObject *o = folder (origin, "first");
  std::string guid = guid_of (o);
  ship (o);
  ASSERT_EQ (target.code (), LORQ_ERR_OK) << target.message ();

  // The same document again changes nothing.
  lostrave_core_query_execute (target.lorq, "UPDATE rp_folder SET name = 'local'", FALSE);
  // The name was changed by plain SQL, which leaves revision and revised time alone. The target
  // therefore still counts as having this revision, and the name "local" shows whether the import
  // wrote to the row.
  ship (o);
  // This code tells that the stored copy is as new as the document or newer, and so that nothing
  // was imported.
  EXPECT_EQ (target.code (), LORQ_ERR_OBJECT_IMPORTED);
  EXPECT_EQ (query ("SELECT name FROM rp_folder"), Strings ({ "local" }));
  // Unless forced.
  ship (o, TRUE);
  EXPECT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  EXPECT_EQ (query ("SELECT name FROM rp_folder"), Strings ({ "first" }));

  // A newer revision wins.
  tick ();
  // Comes after the wait, so the update gets a revised time later than that of the imported copy.
  // Within the same second it could pass for the same revision.
  g_object_set (o, "name", "second", NULL);
  ASSERT_TRUE (lostrave_object_update (o)) << origin.message ();
  ship (o);
  EXPECT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  EXPECT_EQ (query ("SELECT name FROM rp_folder"), Strings ({ "second" }));
  // An older one does not.
  GObject **read = lostrave_replicator_unserialize (
      target.lorq, take (lostrave_replicator_serialize (G_OBJECT (o))).c_str (), FALSE);
  // This is the "second" state, read now and held back until the target has a later change of its
  // own.
  ASSERT_NE (read, nullptr);
  // Lets the local update fall into a later second than the revision held in read.
  tick ();
  LostraveObject *local = target.stored (guid);
  g_object_set (local, "name", "local change", NULL);
  ASSERT_TRUE (lostrave_object_update (local)) << target.message ();
  EXPECT_FALSE (lostrave_replicator_import_object (LOSTRAVE_DBOBJECT (read[0]), FALSE));
  EXPECT_EQ (target.code (), LORQ_ERR_OBJECT_IMPORTED);
  EXPECT_EQ (query ("SELECT name FROM rp_folder"), Strings ({ "local change" }));
  free_objects (read);
  g_object_unref (local);

  // A newer deletion deletes the stored copy.
  tick ();
  ASSERT_TRUE (lostrave_object_delete (o, FALSE)) << origin.message ();
  // The deletion stamped a real revised time.
  EXPECT_EQ (take (lostrave_replicator_serialize (G_OBJECT (o))).find ("<revised>0001"), std::string::npos);
  ship (o);
  EXPECT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  // The row is still there and found by its GUID, since a deletion only marks the object. A purge
  // is what removes the row.
  local = target.stored (guid);
  ASSERT_NE (local, nullptr);
  EXPECT_TRUE (deleted (local));
  g_object_unref (local);

  // A newer live copy undeletes and updates it.
  tick ();
  LostraveObject *again = origin.stored (guid);
  ASSERT_NE (again, nullptr);
  // Undeleting works on the stored object by its GUID and not on an instance. The copy loaded
  // before it is dropped, and a new one is read, so that the update below starts from the state
  // after it.
  ASSERT_TRUE (lostrave_schema_object_factory_object_undelete (origin.lorq, guid.c_str ()))
      << origin.message ();
  g_object_unref (again);
  again = origin.stored (guid);
  g_object_set (again, "name", "third", NULL);
  ASSERT_TRUE (lostrave_object_update (again)) << origin.message ();
  EXPECT_FALSE (deleted (again));
  // The document now says that the object is alive and has a later revised time than the deletion,
  // so the target has to take back the mark and update the name in one import.
  ship (again);
  EXPECT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  local = target.stored (guid);
  ASSERT_NE (local, nullptr);
  EXPECT_FALSE (deleted (local));
  EXPECT_EQ (text_of (local, "name"), "third");
  g_object_unref (local);
  g_object_unref (again);
  g_object_unref (o);
}

// A document without a private value (its writer could not see it) leaves
// the stored value as it is; a value the document carries still wins.
TEST_P (Replication, ImportKeepsStoredPrivateValuesTheDocumentLacks)
{
  LostraveObject *o = folder (origin, "first");
  ship (o);
  ASSERT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  // Plain SQL puts a value into the target that the origin does not know, without touching the
  // revision there.
  lostrave_core_query_execute (target.lorq, "UPDATE rp_folder SET secret = 'kept here'", FALSE);
  tick ();
  g_object_set (o, "name", "second", NULL);
  ASSERT_TRUE (lostrave_object_update (o)) << origin.message ();
  std::string xml = take (lostrave_replicator_serialize (G_OBJECT (o)));
  // The rest of the test makes sense only if the document has no such element at all. An empty
  // element would be a value of its own.
  ASSERT_EQ (xml.find ("<secret>"), std::string::npos) << xml;
  lostrave_replicator_import_from_xml (target.lorq, xml.c_str (), FALSE);
  EXPECT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  EXPECT_EQ (query ("SELECT name FROM rp_folder"), Strings ({ "second" }));
  // The import did write the row, as the new name shows, and still left this column as it was.
  EXPECT_EQ (query ("SELECT secret FROM rp_folder"), Strings ({ "kept here" }));

  // A document that carries the private value replaces it.
  tick ();
  g_object_set (o, "name", "third", NULL);
  ASSERT_TRUE (lostrave_object_update (o)) << origin.message ();
  xml = take (lostrave_replicator_serialize (G_OBJECT (o)));
  // The serializer leaves the private property out, so the element is put into the text by hand.
  // Right after the closing name tag it lies inside the rp_folder element, next to the other
  // properties.
  size_t end = xml.find ("</name>");
  ASSERT_NE (end, std::string::npos) << xml;
  xml.insert (end + strlen ("</name>"), "<secret>from the document</secret>");
  lostrave_replicator_import_from_xml (target.lorq, xml.c_str (), FALSE);
  EXPECT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  EXPECT_EQ (query ("SELECT secret FROM rp_folder"), Strings ({ "from the document" }));
  g_object_unref (o);
}

TEST_P (Replication, PurgesTravelAndPurgedObjectsComeBackOnlyByForce)
{
  LostraveObject *a = folder (origin, "a");
  LostraveObject *b = folder (origin, "b");
  for (LostraveObject *o : { a, b })
    {
      ship (o);
      ASSERT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
    }
  // Taken while the object still exists and kept for the end of the test, where the target has
  // already purged it.
  std::string doc_a = take (lostrave_replicator_serialize (G_OBJECT (a)));
  ASSERT_TRUE (lostrave_object_purge (a, FALSE)) << origin.message ();
  // Keeps the two purge times apart by 20 milliseconds. The bounds below are taken from them and
  // would enclose nothing useful if they were equal.
  g_usleep (20000);
  ASSERT_TRUE (lostrave_object_purge (b, FALSE)) << origin.message ();

  // Null for both bounds means no limit, so the entries of both purged folders are in the
  // document.
  std::string all = take (lostrave_replicator_export_purged (origin.lorq, "rp_folder", nullptr, nullptr));
  EXPECT_NE (all.find ("<rp_folder purge=\"yes\" guid=\"" + guid_of (a) + "\" purged=\""), std::string::npos)
      << all;
  EXPECT_NE (all.find (guid_of (b)), std::string::npos) << all;
  // Both bounds are exclusive.
  GdaDataModel *model = lostrave_core_query_get_model (origin.lorq,
      "SELECT " LOSTRAVE_LOKANTER_DATE_COLUMN
      " FROM lokanter WHERE object_action = 2 ORDER BY " LOSTRAVE_LOKANTER_DATE_COLUMN);
  // Action 2 marks the records of purges. There are two, sorted by date, so the first one is a's
  // and the second one is b's.
  ASSERT_NE (model, nullptr);
  ASSERT_EQ (gda_data_model_get_n_rows (model), 2);
  // Copied into a std::string, because the pointer leads into the model, which is released before
  // the texts are used.
  std::string first = g_value_get_string (gda_data_model_get_value_at (model, 0, 0, NULL));
  std::string second = g_value_get_string (gda_data_model_get_value_at (model, 0, 1, NULL));
  g_object_unref (model);
  // The dates are compared as texts here. The range checks below depend on the first one sorting
  // before the second.
  ASSERT_LT (first, second);
  // Nothing lies strictly between the two purges. The result is then null and not a document
  // without entries.
  EXPECT_EQ (
      lostrave_replicator_export_purged (origin.lorq, "rp_folder", first.c_str (), second.c_str ()), nullptr);
  std::string later
      = take (lostrave_replicator_export_purged (origin.lorq, "rp_folder", first.c_str (), nullptr));
  EXPECT_EQ (later.find (guid_of (a)), std::string::npos) << later;
  EXPECT_NE (later.find (guid_of (b)), std::string::npos) << later;
  std::string earlier
      = take (lostrave_replicator_export_purged (origin.lorq, "rp_folder", nullptr, second.c_str ()));
  EXPECT_NE (earlier.find (guid_of (a)), std::string::npos) << earlier;
  EXPECT_EQ (earlier.find (guid_of (b)), std::string::npos) << earlier;
  // The class name limits the export too: no page was ever purged, so there is nothing to give.
  EXPECT_EQ (lostrave_replicator_export_purged (origin.lorq, "rp_page", nullptr, nullptr), nullptr);

  // The purge entries purge the target's copies; entries for objects the
  // target never had are ignored.
  LostraveObject *deleted_here = target.stored (guid_of (b));
  // The target's copy of b is only marked as deleted before the purge entry arrives, which shows
  // that an entry also reaches objects in that state.
  ASSERT_TRUE (lostrave_object_delete (deleted_here, FALSE)) << target.message ();
  g_object_unref (deleted_here);
  std::string stranger = all;
  // A GUID has 32 characters, so the replacement fits exactly. The entry for a now names an object
  // the target never had, while the entry for b stays as it was.
  stranger.replace (stranger.find (guid_of (a)), 32, "00000000000000000000000000000001");
  lostrave_replicator_import_from_xml (target.lorq, stranger.c_str (), FALSE);
  // Only b is gone. The entry with the strange GUID has neither touched a nor kept the entry for b
  // from being carried out.
  EXPECT_EQ (query ("SELECT name FROM rp_folder"), Strings ({ "a" }));
  lostrave_replicator_import_from_xml (target.lorq, all.c_str (), FALSE);
  EXPECT_EQ (query ("SELECT name FROM rp_folder"), Strings ());
  // Two records, one for each folder, both saying purged. The import changed the records of a and
  // b instead of adding more, and the strange GUID left none.
  EXPECT_EQ (query ("SELECT object_action FROM lokanter ORDER BY object_action"), Strings ({ "2", "2" }));

  // The purged object's old document fails without force ...
  lostrave_replicator_import_from_xml (target.lorq, doc_a.c_str (), FALSE);
  // The replication record outlives the row, so the target still knows that this GUID was purged.
  EXPECT_EQ (target.code (), LORQ_ERR_OBJECT_PURGED);
  EXPECT_EQ (query ("SELECT name FROM rp_folder"), Strings ());
  // ... and brings it back with the same GUID by force.
  lostrave_replicator_import_from_xml (target.lorq, doc_a.c_str (), TRUE);
  EXPECT_EQ (target.code (), LORQ_ERR_OK) << target.message ();
  EXPECT_EQ (query ("SELECT name, guid FROM rp_folder"), Strings ({ "a|" + guid_of (a) }));
  EXPECT_EQ (
      query ("SELECT object_action FROM lokanter WHERE guid = '" + guid_of (a) + "'"), Strings ({ "3" }));
  g_object_unref (a);
  g_object_unref (b);
}

TEST_P (Replication, ExportMarksTheObject)
{
  // Created in the target and not in the origin, so the marking is checked on each database.
  LostraveObject *o = folder (target, "x");
  std::string guid = guid_of (o);
  EXPECT_TRUE (lostrave_replicator_export (G_OBJECT (o))) << target.message ();
  GObject *md = nullptr;
  LostraveTimestamp *exported = nullptr;
  g_object_get (o, "metadata", &md, NULL);
  g_object_get (md, "exported", &exported, NULL);
  ASSERT_NE (exported, nullptr);
  // Year 0001 is what a timestamp holds when nothing was set, so another year shows that the
  // export stamped the object in memory as well.
  EXPECT_NE (take (lostrave_timestamp_get_string (exported)).substr (0, 4), "0001");
  lostrave_timestamp_free (exported);
  g_object_unref (md);

  // Puts an old date into the column, so that a new stamp written by the next export can be told
  // from the one of the first.
  lostrave_core_query_execute (
      target.lorq, "UPDATE rp_folder SET metadata_exported = '2000-01-01 00:00:00'", FALSE);
  EXPECT_TRUE (lostrave_replicator_export_by_guid (target.lorq, guid.c_str ())) << target.message ();
  Strings stamped = query ("SELECT metadata_exported FROM rp_folder");
  ASSERT_EQ (stamped.size (), 1u);
  EXPECT_EQ (stamped[0].find ("2000"), std::string::npos) << stamped[0];

  // Three GUIDs that can not be exported: an empty one is an invalid value, an unknown one fails
  // with some error, and a purged one has a code of its own because its record is still there.
  EXPECT_FALSE (lostrave_replicator_export_by_guid (target.lorq, ""));
  EXPECT_EQ (target.code (), LORQ_ERR_INVALID_PROPERTY_VALUE);
  EXPECT_FALSE (lostrave_replicator_export_by_guid (target.lorq, "00000000000000000000000000000001"));
  EXPECT_NE (target.code (), LORQ_ERR_OK);
  ASSERT_TRUE (lostrave_object_purge (o, FALSE));
  EXPECT_FALSE (lostrave_replicator_export_by_guid (target.lorq, guid.c_str ()));
  EXPECT_EQ (target.code (), LORQ_ERR_OBJECT_PURGED);
  g_object_unref (o);
}

TEST_P (Replication, DocumentsOfSeveralObjectsAndPrivateProperties)
{
  LostraveObject *a = origin.make ("rp_folder");
  g_object_set (a, "name", "a", "secret", "hidden text", NULL);
  ASSERT_TRUE (lostrave_object_create (a)) << origin.message ();
  LostraveObject *b = folder (origin, "b");
  // Nobody is logged in: the private property stays out of the document.
  std::string xml_a = take (lostrave_replicator_serialize (G_OBJECT (a)));
  EXPECT_EQ (xml_a.find ("hidden text"), std::string::npos) << xml_a;
  EXPECT_EQ (xml_a.find ("<secret>"), std::string::npos) << xml_a;
  // The public form of the XML leaves the private text out as well.
  EXPECT_EQ (
      take (lostrave_core_object_to_public_xml (G_OBJECT (a))).find ("hidden text"), std::string::npos);

  // The serializer takes one object at a time, so a document of two is put together by hand, with
  // one rp_folder element below the root for each object.
  xmlDocPtr doc = lostrave_core_object_create_xml_doc ();
  xmlNodePtr root = xmlDocGetRootElement (doc);
  for (LostraveObject *o : { a, b })
    _write_nodes (G_OBJECT (o), xmlNewChild (root, NULL, (const xmlChar *) "rp_folder", NULL));
  // An element of a property the class does not have is skipped.
  xmlNewTextChild (root->children, NULL, (const xmlChar *) "nonesuch", (const xmlChar *) "1");
  // The text is complete once this returns, and the tree it was made from can be freed.
  std::string two = take (lostrave_core_object_xml_doc_to_text (doc));
  xmlFreeDoc (doc);
  LibraryLog log;
  GObject **read = lostrave_replicator_unserialize (target.lorq, two.c_str (), FALSE);
  ASSERT_NE (read, nullptr);
  ASSERT_NE (read[0], nullptr);
  ASSERT_NE (read[1], nullptr);
  EXPECT_EQ (read[2], nullptr);
  // The last element comes first.
  EXPECT_EQ (text_of (read[0], "name"), "b");
  EXPECT_EQ (text_of (read[1], "name"), "a");
  EXPECT_EQ (guid_of (read[1]), guid_of (a));
  // The unknown element only costs a log message. It was added to the element of a, whose name and
  // GUID were still read.
  EXPECT_TRUE (log.has ("Undefined property 'nonesuch' for 'rp_folder'"));
  free_objects (read);

  // Importing the whole document stores both.
  lostrave_replicator_import_from_xml (target.lorq, two.c_str (), FALSE);
  EXPECT_EQ (query ("SELECT name FROM rp_folder ORDER BY name"), Strings ({ "a", "b" }));
  g_object_unref (a);
  g_object_unref (b);
}

TEST_P (Replication, AttachmentFilesTravel)
{
  // The same attachment in both repositories.
  LostraveObject *att = origin.make ("lostrave_attachment");
  // The location is relative to the blob directory, which is a different one in each repository.
  g_object_set (att, "name", "file", "location", "ab/file.bin", NULL);
  // The subdirectory is made on both sides: here for the file written below, and in the target for
  // the one the import will write.
  g_mkdir ((origin.blobdir + "/ab").c_str (), 0755);
  g_mkdir ((target.blobdir + "/ab").c_str (), 0755);
  // The length is given because the data starts with a zero byte, at which a plain C string would
  // end at once. The bytes outside the text range show that the content travels unchanged.
  std::string bytes ("\x00\x01\xff payload \x80", 13);
  write_file (origin.blobdir + "/ab/file.bin", bytes);
  ASSERT_TRUE (lostrave_object_create (att)) << origin.message ();
  // This carries only the attachment's record. The content of the file has a document of its own
  // further down.
  ship (att);
  ASSERT_EQ (target.code (), LORQ_ERR_OK) << target.message ();

  // A class keyed by its GUID keeps the GUID in its record.
  EXPECT_EQ (query ("SELECT guid FROM blobs"), Strings ({ guid_of (att) }));
  // The blob document holds a GUID and the base64 content but no location.
  std::string blob = take (lostrave_replicator_serialize_blob (G_OBJECT (att)));
  gchar *encoded = g_base64_encode ((const guchar *) bytes.data (), bytes.size ());
  EXPECT_NE (blob.find ("<lostrave_blob guid=\"" + guid_of (att) + "\">" + encoded + "</lostrave_blob>"),
      std::string::npos)
      << blob;
  g_free (encoded);
  // The target finds the place for the file through its own attachment record with that GUID, so
  // the record has to be imported before the blob.
  lostrave_replicator_import_from_xml (target.lorq, blob.c_str (), FALSE);
  EXPECT_EQ (read_file (target.blobdir + "/ab/file.bin"), bytes);

  // A location from a document never leads out of the blob directory.
  std::string outside = make_temp_dir ("outside");
  std::string hostile = take (lostrave_replicator_serialize (G_OBJECT (att)));
  size_t at = hostile.find ("ab/file.bin");
  ASSERT_NE (at, std::string::npos);
  // Builds a path that goes one step up from the blob directory and down into the other temporary
  // directory, which relies on both having the same parent.
  std::string escape = "../" + outside.substr (outside.rfind ('/') + 1) + "/stolen";
  hostile.replace (at, strlen ("ab/file.bin"), escape);
  tick ();
  // "<revised>" is 9 characters long, so the 4 characters replaced are the year. A revision from
  // 2999 is newer than the stored one, and the import accepts it without force.
  hostile.replace (hostile.find ("<revised>") + 9, 4, "2999");
  lostrave_replicator_import_from_xml (target.lorq, hostile.c_str (), FALSE);
  LostraveObject *local = target.stored (guid_of (att), "lostrave_attachment");
  ASSERT_NE (local, nullptr);
  // The record takes the location as the document has it. The check therefore has to come when the
  // file is written, and the next import is what triggers it.
  ASSERT_EQ (text_of (local, "location"), escape) << target.message ();
  g_object_unref (local);
  {
    // The same blob document as before, but the record with its GUID now has the other location.
    LibraryLog log;
    lostrave_replicator_import_from_xml (target.lorq, blob.c_str (), FALSE);
    EXPECT_TRUE (log.has ("outside the blobs directory"));
  }
  EXPECT_FALSE (g_file_test ((outside + "/stolen").c_str (), G_FILE_TEST_EXISTS));

  // Blob entries without a usable GUID.
  for (const char *guid : { "", "not-a-guid" })
    {
      std::string bad = "<lostrave_object xmlns=\"" LOSTRAVE_OBJECT_NAMESPACE "\"><lostrave_blob guid=\""
                        + std::string (guid) + "\">AA==</lostrave_blob></lostrave_object>";
      // The content is valid base64, so the GUID is the only thing wrong with these entries.
      lostrave_replicator_import_from_xml (target.lorq, bad.c_str (), FALSE);
      EXPECT_EQ (target.code (), LORQ_ERR_INTERNAL) << guid;
    }
  // Not an attachment.
  LostraveObject *f = folder (origin, "f");
  {
    LibraryLog log;
    EXPECT_EQ (lostrave_replicator_serialize_blob (G_OBJECT (f)), nullptr);
  }
  g_object_unref (f);
  g_object_unref (att);
}

// Documents from outside: each must fail with the library's warnings,
// create nothing and never crash.
struct Hostile {
  // The name labels the case in the test output, and the warning is the text that must be in the
  // log. The document is a std::string because several are put together at run time.
  const char *name;
  std::string xml;
  const char *warning;
};

// Puts the text below a root element that the reader accepts. Nothing is escaped or closed, so a
// case can hand in broken markup and have only that part at fault.
std::string
wrap (const std::string &inner)
{
  return "<?xml version=\"1.0\"?><lostrave_object xmlns=\"" LOSTRAVE_OBJECT_NAMESPACE "\">" + inner
         + "</lostrave_object>";
}

std::vector<Hostile>
hostile_documents ()
{
  // Prepares ten entities, a to j. Entity a is 10 characters long and each later one will hold ten
  // references to the one before it, so b stands for 100 characters and j for 10^10. This first
  // pass only writes ten "&" as a placeholder for b to j.
  std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lostrave_object [<!ENTITY a \"aaaaaaaaaa\">";
  for (int i = 1; i < 10; i++)
    laughs += "<!ENTITY " + std::string (1, (char) ('a' + i)) + " \"" + std::string (10, '&') + "\">";
  std::string l = laughs;
  for (int i = 1; i < 10; i++)
    {
      // Second pass: for i = 1 this gives "&a;" ten times, which then replaces the placeholder of
      // entity b. The search text includes the entity's letter, so it hits the right definition.
      std::string refs;
      for (int k = 0; k < 10; k++)
        refs += std::string ("&") + (char) ('a' + i - 1) + ";";
      std::string from
          = "<!ENTITY " + std::string (1, (char) ('a' + i)) + " \"" + std::string (10, '&') + "\">";
      l.replace (l.find (from), from.size (),
          "<!ENTITY " + std::string (1, (char) ('a' + i)) + " \"" + refs + "\">");
    }
  // The document itself has a single reference, &j;, from which the whole expansion would start.
  l += "]><lostrave_object xmlns=\"" LOSTRAVE_OBJECT_NAMESPACE "\"><rp_folder><name>&j;</name></rp_folder>"
       "</lostrave_object>";
  // 5000 name elements opened inside each other, with none of them closed.
  std::string deep;
  for (int i = 0; i < 5000; i++)
    deep += "<name>";
  // The text alone is as long as the size limit, so the document with its markup goes beyond it.
  std::string huge
      = wrap ("<rp_folder><name>" + std::string (LOSTRAVE_OBJECT_XML_MAX_SIZE, 'x') + "</name></rp_folder>");
  // The warning tells how far a document gets. Some fail in the parser, among them those with
  // entities or an external document type. Others parse, but their root has the wrong name or
  // namespace, or no object element below it. The last ones name a type: most are refused as not
  // initialised, though GObject is a real type, while LostraveObject passes that step and fails
  // because an abstract type can not be instantiated.
  return {
    { "garbage", "this is not xml <<<", "Can not parse given xml" },
    { "truncated", wrap ("<rp_folder><name>x</name>").substr (0, 90), "Can not parse given xml" },
    { "empty", "", "Can not parse given xml" },
    { "other root", "<Schema xmlns=\"" LOSTRAVE_OBJECT_NAMESPACE "\"/>",
        "Skipping invalid lostrave_object xml" },
    { "no namespace", "<lostrave_object><rp_folder/></lostrave_object>",
        "Skipping invalid lostrave_object xml" },
    { "other namespace", "<lostrave_object xmlns=\"urn:x\"><rp_folder/></lostrave_object>",
        "Skipping invalid lostrave_object xml" },
    { "no objects", wrap ("<!-- nothing -->"), "Can not get lostrave type name from the given xml" },
    { "entity expansion", l, "Can not parse given xml" },
    { "external entity",
        "<?xml version=\"1.0\"?><!DOCTYPE lostrave_object [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<lostrave_object xmlns=\"" LOSTRAVE_OBJECT_NAMESPACE "\"><rp_folder><name>&x;</name></rp_folder>"
        "</lostrave_object>",
        "Can not parse given xml" },
    { "external document type",
        "<?xml version=\"1.0\"?><!DOCTYPE lostrave_object SYSTEM \"http://127.0.0.1:9/x.dtd\">"
        "<lostrave_object xmlns=\"" LOSTRAVE_OBJECT_NAMESPACE "\"><rp_folder/></lostrave_object>",
        "Can not parse given xml" },
    { "deep nesting", wrap ("<rp_folder>" + deep), "Can not parse given xml" },
    { "oversized text", huge, "Can not parse given xml" },
    { "unknown class", wrap ("<rp_nothing><name>x</name></rp_nothing>"),
        "Type rp_nothing is not initialized" },
    { "class name with SQL", wrap ("<rp_folder.x/>"), "not initialized in type system" },
    { "not a schema class", wrap ("<GObject/>"), "Type GObject is not initialized in type system" },
    { "connection class", wrap ("<LostraveConnection/>"), "Type LostraveConnection is not initialized" },
    { "records class", wrap ("<LostraveLokanter guid=\"00000000000000000000000000000001\"/>"),
        "Type LostraveLokanter is not initialized" },
    { "abstract base", wrap ("<LostraveObject/>"), "Can not create LostraveObject instance" },
  };
}

TEST_P (Replication, HostileDocumentsOnlyFail)
{
  for (const Hostile &h : hostile_documents ())
    {
      // Adds the name of the document to the messages of all checks in this round, including those
      // without a text of their own.
      SCOPED_TRACE (h.name);
      {
        // The block ends this capture before the import below starts one, so the warning must come
        // from the unserializing alone.
        LibraryLog log;
        GObject **read = lostrave_replicator_unserialize (target.lorq, h.xml.c_str (), FALSE);
        EXPECT_EQ (read, nullptr);
        free_objects (read);
        EXPECT_TRUE (log.has (h.warning)) << (log.lines.empty () ? "" : log.lines.back ());
      }
      LibraryLog quiet;
      lostrave_replicator_import_from_xml (target.lorq, h.xml.c_str (), FALSE);
      // The count goes to the database after each document. It shows that no folder was stored and
      // that the table still answers.
      EXPECT_EQ (query ("SELECT COUNT(*) FROM rp_folder"), Strings ({ "0" }));
    }
  LibraryLog log;
  EXPECT_EQ (lostrave_replicator_unserialize (target.lorq, nullptr, FALSE), nullptr);
  EXPECT_TRUE (log.has ("Creating Lostrave Object from xml requires xml.NULL passed"));
}

TEST_P (Replication, HostilePropertiesOnlyFail)
{
  // Elements naming properties that are no schema properties, values that
  // are no numbers, GUIDs that are no GUIDs.
  std::string xml = wrap ("<rp_folder purge=\"no\" guid=\"'; DROP TABLE rp_folder; --\" action=\"x\">"
                          "<connection><x/></connection><guid>1</guid><action>y</action>"
                          "<count>lots</count><delta>NaNa</delta><up>00000000000000000000000000000009</up>"
                          "<name>&amp;unknown; &amp;#xD800; &amp;#99999999;</name>"
                          "<metadata><revised>not a date</revised><revision>-5</revision></metadata>"
                          "</rp_folder>");
  // The name in the document holds an unknown entity, a surrogate and a number beyond the Unicode
  // range. Nothing is asked of the result except that the reading gets through it.
  LibraryLog log;
  // Force is needed because "up" names a folder the target does not have, which would otherwise
  // end the reading before the other values are looked at.
  GObject **read = lostrave_replicator_unserialize (target.lorq, xml.c_str (), TRUE);
  ASSERT_NE (read, nullptr);
  // Neither the attribute nor the guid element has the form of a GUID, so both are dropped and the
  // object is left without one.
  EXPECT_EQ (guid_of (read[0]), "");
  // A text that is no number reads as 0 and does not make the whole object fail.
  EXPECT_EQ (uint_of (read[0], "count"), 0u);
  EXPECT_EQ (uint_of (read[0], "up"), 0u);
  EXPECT_TRUE (log.has ("Undefined property 'connection' for 'rp_folder'"));
  // The connection element must not reach the property of that name: the object still belongs to
  // the connection that read it.
  EXPECT_EQ (G_OBJECT (lostrave_object_get_connection (LOSTRAVE_OBJECT (read[0]))), G_OBJECT (target.lorq));
  // Without a GUID it cannot be imported.
  EXPECT_FALSE (lostrave_replicator_import_object (LOSTRAVE_DBOBJECT (read[0]), TRUE));
  EXPECT_EQ (target.code (), LORQ_ERR_INVALID_PROPERTY_VALUE);
  free_objects (read);
  // The same document through the full import, which has to stop at the missing GUID too, even
  // with force.
  lostrave_replicator_import_from_xml (target.lorq, xml.c_str (), TRUE);
  EXPECT_EQ (query ("SELECT COUNT(*) FROM rp_folder"), Strings ({ "0" }));

  // A document escaped only once keeps its bare ampersands.
  read = lostrave_replicator_unserialize (
      target.lorq, wrap ("<rp_folder><name>R&amp;D &amp; co</name></rp_folder>").c_str (), FALSE);
  ASSERT_NE (read, nullptr);
  // The XML parser already turns the text into "R&D & co". The second unescaping then meets an "&"
  // that starts no entity and has to leave it in place.
  EXPECT_EQ (text_of (read[0], "name"), "R&D & co");
  free_objects (read);
}

// Runs every test of the fixture once for each of these databases. One that has a reason to be
// skipped is reported as skipped in SetUp.
INSTANTIATE_TEST_SUITE_P (Providers, Replication, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
