// Objects of schema classes: creation, update, save, delete and purge with
// their checks, signals, metadata, replication rows and workspace columns,
// and making and loading objects, on each database.
#include <gtest/gtest.h>

#include <algorithm>

#include <glib/gstdio.h>
#include <map>
#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_query_builder.h>
#include <xevostra/lostrave_schema_object_tree.h>
#include <xevostra/lostrave_transaction.h>

#include "lostrave_core_query_builder.h"
#include "lostrave_core_workspace.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
using Strings = std::vector<std::string>;

// Holds a quote, a semicolon and the start of an SQL comment. Used as a name, it would break a
// statement or drop the table if it were pasted in unquoted.
const char *const odd = "it's; DROP TABLE lc_folder; --";

// Registers the two schema types at the first call and does nothing afterwards, as GType names
// can't be registered twice in a process.
void
load_schema ()
{
  static bool done = false;
  if (done)
    return;
  done = true;
  lostrave_init ();
  // A folder points to another folder through its up field, and folders under the same one must
  // have different names. A page belongs to a folder through its folder field. These two links
  // carry the tree, parent and dependent checks of the tests below.
  read_schema_types ("lc", R"(<type name="lc_folder" table="lc_folder">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name" unique="yes"/>
  <property name="up" type="unsigned integer" upfield="up" link="lc_folder:id"/>
  <property name="owner" type="guid"/>
  <property name="body" type="longtext"/>
  <property name="stamp" type="datetime"/>
</type>
<type name="lc_page" table="lc_page" parent="lc_folder">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
  <property name="folder" type="unsigned integer" parentfield="folder" link="lc_folder:id"/>
</type>)");
}

// Gives each test an open connection to one database without the tables used here, so a test has
// to create the storage it needs. Workspace, quota and replication are switched on by the tests
// that use them, after or before their tables as the test requires.
class Objects : public ProviderTest {
protected:
  void
  SetUp () override
  {
    load_schema ();
    ASSERT_NE (g_type_from_name ("lc_page"), (GType) 0);
    open_repository ();
    // A skip or a fatal failure inside a called function returns from that function only, so SetUp
    // must look for it before it uses the connection.
    if (IsSkipped () || HasFatalFailure ())
      return;
    // Drops the list of workspaces held by the connection, so that none from an earlier state of
    // the table is used. The call also sets the pointer to NULL.
    g_clear_object (&lorq->priv->workspace_model);
    for (const char *table : { "lc_folder", "lc_page", "lokanter", "lostrave_workspace", "quota" })
      lostrave_core_query_execute (lorq, (std::string ("DROP TABLE IF EXISTS ") + table).c_str (), TRUE);
  }
  void
  TearDown () override
  {
    ProviderTest::TearDown ();
  }
  void
  create_storage (GType type)
  {
    // The class is referenced first, because a peek would give NULL for a class that has not been
    // created yet.
    gpointer klass = g_type_class_ref (type);
    ASSERT_TRUE (((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass))
        << g_type_name (type);
    g_type_class_unref (klass);
  }
  void
  create_storages ()
  {
    for (const char *name : { "lc_folder", "lc_page" })
      create_storage (g_type_from_name (name));
  }
  // Builds a folder in memory; nothing is written until a test calls create. An up of 0 puts it at
  // the top level. The caller owns the object.
  LostraveObject *
  folder (const char *name, guint up = 0)
  {
    LostraveObject *o = lostrave_object_new (lorq, "lc_folder", nullptr);
    g_object_set (o, "name", name, "up", up, NULL);
    return o;
  }
  // Counts the emissions of each action signal of an object.
  void
  watch (LostraveObject *o)
  {
    // Each connection gets its own heap pair of the counter map and the signal's name. GLib passes
    // the pair to the handler and calls the destroy function when the connection goes away, at the
    // latest with the object, so the pair lives exactly as long as it can be used. The unary plus
    // turns a lambda without captures into a plain function pointer, as the C interface needs.
    for (const char *signal : { "action-create", "action-created", "action-update", "action-updated",
             "action-delete", "action-deleted", "action-purge", "action-purged" })
      g_signal_connect_data (
          o, signal, G_CALLBACK (+[] (GObject *, gpointer data) {
            auto *entry = (std::pair<std::map<std::string, int> *, std::string> *) data;
            (*entry->first)[entry->second]++;
          }),
          new std::pair<std::map<std::string, int> *, std::string> (&fired, signal),
          (GClosureNotify) +
              [] (gpointer data, GClosure *) {
                delete (std::pair<std::map<std::string, int> *, std::string> *) data;
              },
          (GConnectFlags) 0);
  }
  // No GUID reads as an empty text, so comparing with "" checks that an object has none. The
  // result is a copy and stays valid when the object is changed or released.
  static std::string
  guid_of (gpointer o)
  {
    const gchar *g = LOSTRAVE_DBOBJECT (o)->dbpriv->guid;
    return g != nullptr ? g : "";
  }
  static guint
  id_of (gpointer o)
  {
    guint id = 0;
    g_object_get (o, "id", &id, NULL);
    return id;
  }
  // NULL and an empty text look the same here, so this can't tell an unset property from an
  // emptied one.
  static std::string
  text_of (gpointer o, const char *property)
  {
    gchar *t = nullptr;
    g_object_get (o, property, &t, NULL);
    std::string out = t != nullptr ? t : "";
    g_free (t);
    return out;
  }
  // The code belongs to the connection, not to an object. The tests read it right after the
  // failing call, before another call can change it.
  gint
  code ()
  {
    return lostrave_connection_get_error (lorq);
  }
  std::string
  message ()
  {
    return lorq->error_text != nullptr ? lorq->error_text : "";
  }

  // Shared by the objects a test watches. A signal that never fired reads as 0, because the map
  // adds a missing entry with that value.
  std::map<std::string, int> fired;
};

// Follows one folder through its whole life: create, update, delete, purge and a save that creates
// it again. The GUID stays the same all the way, while the row is first flagged as deleted and
// later removed.
TEST_P (Objects, CreatedUpdatedDeletedAndPurged)
{
  create_storages ();
  LostraveObject *root = folder (odd);
  watch (root);
  ASSERT_TRUE (lostrave_object_create (root)) << message ();
  // Creation fills in both keys: the GUID, which is unset before, and the numeric id.
  EXPECT_TRUE (lostrave_is_guid (guid_of (root).c_str ()));
  EXPECT_GT (id_of (root), 0u);
  EXPECT_EQ (fired["action-create"], 1);
  EXPECT_EQ (fired["action-created"], 1);
  std::string guid = guid_of (root);
  EXPECT_EQ (query ("SELECT name FROM lc_folder WHERE guid = '" + guid + "'"), Strings ({ odd }));
  // The metadata was stamped and written with the record.
  Strings created = query ("SELECT metadata_revision, metadata_created FROM lc_folder");
  ASSERT_EQ (created.size (), 1u);
  EXPECT_NE (created[0].find ('|'), std::string::npos);

  // Once only.
  EXPECT_FALSE (lostrave_object_create (root));
  EXPECT_EQ (code (), LORQ_ERR_DUPLICATE);
  EXPECT_NE (message ().find ("Object already created."), std::string::npos);
  EXPECT_EQ (guid_of (root), guid);
  EXPECT_EQ (query ("SELECT COUNT(*) FROM lc_folder"), Strings ({ "1" }));

  g_object_set (root, "name", "renamed", NULL);
  ASSERT_TRUE (lostrave_object_update (root)) << message ();
  EXPECT_EQ (fired["action-update"], 1);
  EXPECT_EQ (fired["action-updated"], 1);
  EXPECT_EQ (query ("SELECT name FROM lc_folder"), Strings ({ "renamed" }));

  // Deleting keeps the row and sets the deleted flag in it as well as in the metadata held in
  // memory. TRUE asks for the check for dependents, and this folder has none.
  ASSERT_TRUE (lostrave_object_delete (root, TRUE)) << message ();
  EXPECT_EQ (fired["action-delete"], 1);
  EXPECT_EQ (fired["action-deleted"], 1);
  EXPECT_EQ (guid_of (root), guid);
  gboolean deleted = FALSE;
  GObject *md = nullptr;
  g_object_get (root, "metadata", &md, NULL);
  g_object_get (md, "deleted", &deleted, NULL);
  g_object_unref (md);
  EXPECT_TRUE (deleted);
  Strings row = query ("SELECT metadata_deleted FROM lc_folder");
  ASSERT_EQ (row.size (), 1u);
  // Databases write a true flag differently: PostgreSQL answers t, the others 1.
  EXPECT_TRUE (row[0] == "1" || row[0] == "t") << row[0];
  // Deleted records are not found.
  LostraveObject *again = lostrave_object_new (lorq, "lc_folder", nullptr);
  EXPECT_FALSE (lostrave_object_get_by_guid (again, guid.c_str ()));
  EXPECT_EQ (code (), LORQ_ERR_NOT_EXISTS);
  g_object_unref (again);

  // A purge removes the row itself, deleted or not, and so the second one finds nothing and
  // reports that the object doesn't exist.
  ASSERT_TRUE (lostrave_object_purge (root, FALSE)) << message ();
  EXPECT_EQ (fired["action-purged"], 1);
  EXPECT_EQ (query ("SELECT COUNT(*) FROM lc_folder"), Strings ({ "0" }));
  EXPECT_FALSE (lostrave_object_purge (root, FALSE));
  EXPECT_EQ (code (), LORQ_ERR_NOT_EXISTS);

  // Saving an object whose record is gone creates it again, same GUID.
  ASSERT_TRUE (lostrave_object_save (root)) << message ();
  // The counter goes to 2 because the save went through creation, not through an update. The
  // object still held its GUID after the purge, and the new row gets it.
  EXPECT_EQ (fired["action-created"], 2);
  EXPECT_EQ (query ("SELECT guid FROM lc_folder"), Strings ({ guid }));

  // Updating an object never created is refused.
  LostraveObject *fresh = folder ("fresh");
  // The refusal rests on the missing GUID: this folder was only built in memory, so there is no
  // record it could be matched with.
  EXPECT_FALSE (lostrave_object_update (fresh));
  EXPECT_EQ (code (), LORQ_ERR_INVALID_PROPERTY_VALUE);
  EXPECT_NE (message ().find ("Can not update 'lc_folder'. Object's guid is NULL."), std::string::npos);
  g_object_unref (fresh);
  g_object_unref (root);
}

TEST_P (Objects, ValidatedBeforeWriting)
{
  create_storages ();
  // The folder field keeps its default of 0, which means no parent. A page needs one, so creation
  // fails and leaves the object without a GUID.
  LostraveObject *page = lostrave_object_new (lorq, "lc_page", nullptr);
  g_object_set (page, "title", "orphan", NULL);
  EXPECT_FALSE (lostrave_object_create (page));
  EXPECT_EQ (code (), LORQ_ERR_INVALID_PROPERTY_VALUE);
  EXPECT_NE (message ().find ("Parent 'folder' property's value is 0. "), std::string::npos) << message ();
  EXPECT_EQ (guid_of (page), "");

  LostraveObject *bad = folder ("bad");
  g_object_set (bad, "owner", "abc", NULL);
  EXPECT_FALSE (lostrave_object_create (bad));
  EXPECT_EQ (code (), LORQ_ERR_INVALID_PROPERTY_VALUE);
  EXPECT_NE (message ().find ("'owner' property's value is not a guid. "), std::string::npos);
  // A GUID chosen beforehand is dropped by the failed creation too.
  gchar *chosen = lostrave_guid_new (lorq);
  ASSERT_TRUE (lostrave_object_set_guid (bad, chosen));
  EXPECT_FALSE (lostrave_object_create (bad));
  EXPECT_EQ (guid_of (bad), "");
  // An empty owner passes where "abc" didn't, so the field is optional but must be a GUID once it
  // is filled. The same chosen GUID can be set again because the failed creation left no record
  // with it.
  g_object_set (bad, "owner", "", NULL);
  ASSERT_TRUE (lostrave_object_set_guid (bad, chosen));
  ASSERT_TRUE (lostrave_object_create (bad)) << message ();
  EXPECT_EQ (guid_of (bad), chosen);
  g_free (chosen);

  // The size in the metadata: a string of n characters counts n + 1, a long
  // text n + 4.
  auto size_of = [] (LostraveObject *o) {
    // The property hands out a new reference, which is dropped once the size has been read.
    GObject *md = nullptr;
    guint size = 0;
    g_object_get (o, "metadata", &md, NULL);
    g_object_get (md, "size", &size, NULL);
    g_object_unref (md);
    return size;
  };
  LostraveObject *small = folder ("s"), *large = folder ("sxxxx");
  g_object_set (large, "body", "12345", NULL);
  ASSERT_TRUE (lostrave_object_create (small));
  ASSERT_TRUE (lostrave_object_create (large));
  // Four more name characters, and a body of five (an empty one counts 4).
  EXPECT_EQ (size_of (large) - size_of (small), 4u + 5u);
  for (LostraveObject *o : { page, bad, small, large })
    g_object_unref (o);
}

TEST_P (Objects, TreeChecksAndDependents)
{
  create_storages ();
  LostraveObject *a = folder ("a");
  ASSERT_TRUE (lostrave_object_create (a));
  LostraveObject *b = folder ("b", id_of (a)), *c = folder ("c", 0);
  ASSERT_TRUE (lostrave_object_create (b));
  ASSERT_TRUE (lostrave_object_create (c));
  // Moves c from the top level under b. The chain is now a, b, c, from the top down.
  g_object_set (c, "up", id_of (b), NULL);
  ASSERT_TRUE (lostrave_object_update (c));
  // A sibling's name is taken; an unchanged name passes.
  LostraveObject *twin = folder ("b", id_of (a));
  EXPECT_FALSE (lostrave_object_create (twin));
  EXPECT_EQ (code (), LORQ_ERR_DUPLICATE);
  // The check for a taken name must not count the object's own row, or no folder could be updated
  // without being renamed.
  EXPECT_TRUE (lostrave_object_update (b)) << message ();
  // a under its own child b closes a loop; under its grandchild c the
  // check (one level) lets it pass.
  g_object_set (a, "up", id_of (b), NULL);
  EXPECT_FALSE (lostrave_object_update (a));
  EXPECT_EQ (code (), LORQ_ERR_TREE_IS_CIRCULAR);
  // The refused update leaves the bad link in the object's memory, so it is put back before a is
  // used again.
  g_object_set (a, "up", 0u, NULL);

  // Parents: the up link first, then the parent link.
  LostraveObject *parent = lostrave_object_get_parent (c);
  ASSERT_NE (parent, nullptr);
  // The up field of c points to b. The page further down has no up field, and its parent comes
  // from the folder field instead.
  EXPECT_EQ (guid_of (parent), guid_of (b));
  g_object_unref (parent);
  // A folder with up 0 has no parent, and the answer is NULL.
  EXPECT_EQ (lostrave_object_get_parent (a), nullptr);
  LostraveObject *page = lostrave_object_new (lorq, "lc_page", nullptr);
  g_object_set (page, "title", "p", "folder", id_of (c), NULL);
  ASSERT_TRUE (lostrave_object_create (page)) << message ();
  parent = lostrave_object_get_parent (page);
  ASSERT_NE (parent, nullptr);
  EXPECT_EQ (guid_of (parent), guid_of (c));
  g_object_unref (parent);

  // Dependents: b has a child folder, c a page, the page nothing.
  EXPECT_TRUE (lostrave_object_has_dependents (b));
  EXPECT_TRUE (lostrave_object_has_dependents (c));
  EXPECT_FALSE (lostrave_object_has_dependents (page));
  // With TRUE the page in c blocks the deletion. The same call with FALSE, further down, skips the
  // check and succeeds while the page is still there.
  EXPECT_FALSE (lostrave_object_delete (c, TRUE));
  EXPECT_EQ (code (), LORQ_ERR_HAS_DEPENDANTS);
  EXPECT_FALSE (lostrave_object_purge (b, TRUE));
  EXPECT_EQ (code (), LORQ_ERR_HAS_DEPENDANTS);
  EXPECT_TRUE (lostrave_object_delete (c, FALSE)) << message ();
  // A deleted page no longer makes its folder a parent with dependents.
  EXPECT_TRUE (lostrave_object_delete (page, TRUE));
  EXPECT_FALSE (lostrave_object_has_dependents (c));
  for (LostraveObject *o : { a, b, c, twin, page })
    g_object_unref (o);
}

// Covers the ways to make an object from a key value: an empty key gives a blank object, an
// unsuitable or unknown one gives NULL with an error, and a GUID or an id loads the record.
TEST_P (Objects, MadeAndLoaded)
{
  create_storages ();
  LostraveObject *a = folder ("a");
  ASSERT_TRUE (lostrave_object_create (a));
  GValue v = G_VALUE_INIT;
  // Pairs a type with a function that stores its empty value, so one loop can cover three types
  // with different setters.
  struct Empty {
    GType type;
    void (*set) (GValue *);
  } empties[] = {
    { G_TYPE_UINT, [] (GValue *x) { g_value_set_uint (x, 0); } },
    { G_TYPE_INT, [] (GValue *x) { g_value_set_int (x, 0); } },
    { G_TYPE_STRING, [] (GValue *x) { g_value_set_string (x, ""); } },
  };
  for (const Empty &e : empties)
    {
      g_value_init (&v, e.type);
      e.set (&v);
      // A 0 or an empty text counts as no key at all: the result is a new object without a GUID,
      // not an error.
      LostraveObject *o = lostrave_object_new (lorq, "lc_folder", &v);
      ASSERT_NE (o, nullptr);
      EXPECT_EQ (guid_of (o), "");
      g_object_unref (o);
      g_value_unset (&v);
    }
  g_value_init (&v, G_TYPE_INT);
  // Negative ids are refused as invalid, without the fallback to a blank object that 0 gets.
  g_value_set_int (&v, -1);
  EXPECT_EQ (lostrave_object_new (lorq, "lc_folder", &v), nullptr);
  EXPECT_EQ (code (), LORQ_ERR_INVALID_PROPERTY_VALUE);
  g_value_unset (&v);
  // The value stays a string from here until the load by GUID below, so the steps between only
  // replace its text.
  g_value_init (&v, G_TYPE_STRING);
  for (const char *text : { "not a guid", "x' OR '1'='1" })
    {
      g_value_set_string (&v, text);
      EXPECT_EQ (lostrave_object_new (lorq, "lc_folder", &v), nullptr);
      EXPECT_EQ (code (), LORQ_ERR_INVALID_PROPERTY_VALUE);
    }
  // Well formed but not in the table, so it passes the format check and fails in the look-up. The
  // error is therefore another one than for the two malformed texts.
  gchar *unknown = lostrave_guid_new (lorq);
  g_value_set_string (&v, unknown);
  g_free (unknown);
  EXPECT_EQ (lostrave_object_new (lorq, "lc_folder", &v), nullptr);
  EXPECT_EQ (code (), LORQ_ERR_INTERNAL);
  EXPECT_NE (message ().find ("Object doesn't exist"), std::string::npos);
  g_value_set_string (&v, guid_of (a).c_str ());
  LostraveObject *by_guid = lostrave_object_new (lorq, "lc_folder", &v);
  g_value_unset (&v);
  ASSERT_NE (by_guid, nullptr);
  EXPECT_EQ (text_of (by_guid, "name"), "a");
  g_value_init (&v, G_TYPE_UINT);
  // An unsigned integer is taken as the id of the record, where a string is taken as its GUID.
  g_value_set_uint (&v, id_of (a));
  LostraveObject *by_id = lostrave_object_factory (lorq, "lc_folder", &v);
  g_value_unset (&v);
  ASSERT_NE (by_id, nullptr);
  EXPECT_EQ (guid_of (by_id), guid_of (a));
  EXPECT_EQ (lostrave_object_get_connection (by_id), lorq);

  GValue *name = lostrave_object_get_schema_property (by_id, "name");
  ASSERT_NE (name, nullptr);
  EXPECT_STREQ (g_value_get_string (name), "a");
  // The returned value belongs to the caller. The unset frees the string in it and g_free the
  // GValue itself, so both are needed, in this order.
  g_value_unset (name);
  g_free (name);
  EXPECT_EQ (lostrave_object_get_schema_property (by_id, "nosuch"), nullptr);

  // Copies take GUID, values and metadata.
  LostraveObject *copy = lostrave_object_new (lorq, "lc_folder", nullptr);
  _object_copy_properties (G_OBJECT (by_id), G_OBJECT (copy));
  EXPECT_EQ (guid_of (copy), guid_of (a));
  EXPECT_EQ (text_of (copy, "name"), "a");
  GObject *md = nullptr;
  g_object_get (copy, "metadata", &md, NULL);
  // The lambda reads the creation time from the source object and drops the metadata reference
  // before it returns, so the comparison needs no extra variables in the test.
  EXPECT_EQ (text_of (md, "created"), [&] {
    GObject *amd = nullptr;
    g_object_get (by_id, "metadata", &amd, NULL);
    std::string t = text_of (amd, "created");
    g_object_unref (amd);
    return t;
  }());
  g_object_unref (md);

  // A connection already set stays.
  LostraveConnection *other = lostrave_connection_new ();
  lostrave_object_set_connection (copy, other);
  // Setting a connection on an object that has one changes nothing, so the object stays bound to
  // the connection it was made with.
  EXPECT_EQ (lostrave_object_get_connection (copy), lorq);
  g_object_unref (other);

  // Loading a deleted object by id fails.
  ASSERT_TRUE (lostrave_object_delete (a, FALSE));
  // The id of a is still known in memory, but the row is flagged as deleted, and the look-up by id
  // passes over such rows just as the one by GUID does.
  LostraveObject *gone = lostrave_object_new (lorq, "lc_folder", nullptr);
  EXPECT_FALSE (lostrave_object_get_by_id (gone, id_of (a)));
  EXPECT_EQ (code (), LORQ_ERR_NOT_EXISTS);
  for (LostraveObject *o : { a, by_guid, by_id, copy, gone })
    g_object_unref (o);
}

// A time given with a zone offset is stored as the same instant, in UTC.
TEST_P (Objects, TimesWithAZoneOffsetKeepTheirInstant)
{
  create_storages ();
  // For +0200 two hours are taken off: 13:14:15 becomes 11:14:15. For -0530 five and a half hours
  // are added: 23:59:59 on the last day of 2099 becomes 05:29:59 on the first day of 2100, so day,
  // month and year move along.
  struct {
    const char *given, *stored;
  } cases[] = {
    { "2024-02-29 13:14:15+0000", "2024-02-29 13:14:15+0000" },
    { "2024-02-29 13:14:15+0200", "2024-02-29 11:14:15+0000" },
    { "2099-12-31 23:59:59-0530", "2100-01-01 05:29:59+0000" },
  };
  int n = 0;
  for (auto &c : cases)
    {
      SCOPED_TRACE (c.given);
      // All of these folders sit at the top level, where a name may be used once, so each one gets
      // a number.
      LostraveObject *o = folder (("t" + std::to_string (n++)).c_str ());
      LostraveTimestamp *stamp = lostrave_timestamp_new_from_iso8601 (c.given);
      g_object_set (o, "stamp", stamp, NULL);
      // Freed before the object is written, so the object must not depend on this pointer any
      // longer.
      lostrave_timestamp_free (stamp);
      ASSERT_TRUE (lostrave_object_create (o)) << message ();
      GValue v = string_value (guid_of (o).c_str ());
      LostraveObject *back = lostrave_object_new (lorq, "lc_folder", &v);
      g_value_unset (&v);
      ASSERT_NE (back, nullptr);
      LostraveTimestamp *when = nullptr;
      g_object_get (back, "stamp", &when, NULL);
      ASSERT_NE (when, nullptr);
      gchar *text = lostrave_timestamp_get_string (when);
      EXPECT_STREQ (text, c.stored);
      g_free (text);
      lostrave_timestamp_free (when);
      g_object_unref (back);
      g_object_unref (o);
    }
}

// With replication on, a GUID stays known after its object is gone. Choosing it for a new object
// is refused, and the error tells whether the old object is in use, deleted or purged.
TEST_P (Objects, ChosenGuidsAreNeverReused)
{
  create_storages ();
  create_storage (LOSTRAVE_TYPE_LOKANTER);
  // Switched on before the first folder is created, so that the creations and the later actions
  // leave their rows in the table made above.
  lostrave_connection_enable_replication (lorq, TRUE);
  LostraveObject *kept = folder ("kept"), *deleted = folder ("deleted"), *purged = folder ("purged");
  for (LostraveObject *o : { kept, deleted, purged })
    ASSERT_TRUE (lostrave_object_create (o)) << message ();
  ASSERT_TRUE (lostrave_object_update (kept));
  ASSERT_TRUE (lostrave_object_delete (deleted, FALSE));
  ASSERT_TRUE (lostrave_object_purge (purged, FALSE));
  // The replication rows tell what happened last.
  EXPECT_EQ (
      query ("SELECT object_action FROM lokanter WHERE guid = '" + guid_of (kept) + "'"), Strings ({ "4" }));
  EXPECT_EQ (query ("SELECT object_action FROM lokanter WHERE guid = '" + guid_of (deleted) + "'"),
      Strings ({ "1" }));
  EXPECT_EQ (query ("SELECT object_action FROM lokanter WHERE guid = '" + guid_of (purged) + "'"),
      Strings ({ "2" }));
  struct Case {
    LostraveObject *source;
    gint code;
  } cases[] = { { kept, LORQ_ERR_DUPLICATE }, { deleted, LORQ_ERR_OBJECT_DELETED },
    { purged, LORQ_ERR_OBJECT_PURGED } };
  for (const Case &c : cases)
    {
      LostraveObject *o = folder ("other");
      // A refused GUID is not kept, so the object stays without one.
      EXPECT_FALSE (lostrave_object_set_guid (o, guid_of (c.source).c_str ()));
      EXPECT_EQ (code (), c.code);
      EXPECT_EQ (guid_of (o), "");
      g_object_unref (o);
    }
  LostraveObject *o = folder ("other");
  EXPECT_FALSE (lostrave_object_set_guid (o, "x' OR '1'='1"));
  EXPECT_EQ (code (), LORQ_ERR_INVALID_PROPERTY_VALUE);
  g_object_unref (o);
  for (LostraveObject *x : { kept, deleted, purged })
    g_object_unref (x);
}

// With workspaces on, an object has one row for each workspace that changed it. Rows of one object
// share the object id and the GUID and differ in the workspace id, and the current workspace of
// the connection decides which row is read.
TEST_P (Objects, WrittenInTheCurrentWorkspace)
{
  // Comes before the storages are made and before any folder is written, so everything below runs
  // with workspaces on.
  lostrave_connection_enable_workspace (lorq, TRUE);
  create_storages ();
  create_storage (LOSTRAVE_TYPE_WORKSPACE);
  ASSERT_TRUE (lostrave_core_workspace_list_all (lorq, TRUE));
  LostraveWorkspaceManager *manager = lostrave_connection_get_workspace_manager (lorq);
  LostraveWorkspaceContext *a = lostrave_workspace_context_new (), *ab = lostrave_workspace_context_new ();
  ASSERT_TRUE (
      lostrave_workspace_manager_create_workspace (manager, LOSTRAVE_WORKSPACE_STORAGE (a), "/a", nullptr));
  // The second half accepts the workspace when the call returns FALSE but the object has an id, as
  // 0 stands for no stored workspace.
  ASSERT_TRUE (
      lostrave_workspace_manager_create_workspace (manager, LOSTRAVE_WORKSPACE_STORAGE (ab), "/a/b", nullptr)
      || lostrave_core_workspace_storage_get_id (ab) != 0);
  ASSERT_TRUE (lostrave_connection_set_workspace (lorq, a));

  LostraveObject *o = folder ("in a");
  watch (o);
  // Made while a is the current workspace, so the row carries a's id, and the object id next to it
  // equals the folder's own id.
  ASSERT_TRUE (lostrave_object_create (o)) << message ();
  guint id = id_of (o);
  std::string ws_a = std::to_string (lostrave_core_workspace_storage_get_id (a));
  std::string ws_b = std::to_string (lostrave_core_workspace_storage_get_id (ab));
  EXPECT_EQ (query ("SELECT lostrave_ws_id, lostrave_ws_oid_id FROM lc_folder"),
      Strings ({ ws_a + "|" + std::to_string (id) }));
  LostraveWorkspace *ws = lostrave_object_get_workspace (o);
  ASSERT_NE (ws, nullptr);
  EXPECT_EQ (lostrave_core_workspace_storage_get_id (ws), lostrave_core_workspace_storage_get_id (a));
  g_object_unref (ws);

  // In b the object exists only through a: an update makes b's own copy.
  ASSERT_TRUE (lostrave_connection_set_workspace (lorq, ab));
  g_object_set (o, "name", "in b", NULL);
  ASSERT_TRUE (lostrave_object_update (o)) << message ();
  // The update finds no row in b and inserts one, so the creation signals fire a second time and
  // the update signals not at all.
  EXPECT_EQ (fired["action-created"], 2);
  EXPECT_EQ (fired["action-updated"], 0);
  EXPECT_EQ (query ("SELECT name, lostrave_ws_id, lostrave_ws_oid_id FROM lc_folder ORDER BY lostrave_ws_id"),
      Strings ({ "in a|" + ws_a + "|" + std::to_string (id), "in b|" + ws_b + "|" + std::to_string (id) }));
  // Seen from b, the object is b's copy; from a, a's.
  LostraveObject *seen = lostrave_object_new (lorq, "lc_folder", nullptr);
  ASSERT_TRUE (lostrave_object_get_by_guid (seen, guid_of (o).c_str ())) << message ();
  EXPECT_EQ (text_of (seen, "name"), "in b");
  g_object_unref (seen);
  // Going back to a shows that the change in b left a's row as it was.
  ASSERT_TRUE (lostrave_connection_set_workspace (lorq, a));
  seen = lostrave_object_new (lorq, "lc_folder", nullptr);
  ASSERT_TRUE (lostrave_object_get_by_guid (seen, guid_of (o).c_str ()));
  EXPECT_EQ (text_of (seen, "name"), "in a");
  g_object_unref (seen);
  // A purge removes the object in every workspace.
  ASSERT_TRUE (lostrave_object_purge (o, FALSE));
  EXPECT_EQ (query ("SELECT COUNT(*) FROM lc_folder"), Strings ({ "0" }));
  g_object_unref (o);
  g_object_unref (a);
  g_object_unref (ab);
}

// Builds a small tree and asks for it in several ways: as ids, as parents and children, by paths
// of names and by GUID across classes. It ends with deleting, purging and undeleting.
TEST_P (Objects, TreesPathsAndTheFactory)
{
  create_storages ();
  // The look-up by GUID alone learns the class of an object from the replication rows, so the
  // table and the switch must be in place before the objects are made.
  create_storage (LOSTRAVE_TYPE_LOKANTER);
  lostrave_connection_enable_replication (lorq, TRUE);
  // a holds b and d; b holds c; the page sits in c.
  LostraveObject *a = folder ("a");
  ASSERT_TRUE (lostrave_object_create (a));
  LostraveObject *b = folder ("b", id_of (a));
  ASSERT_TRUE (lostrave_object_create (b));
  LostraveObject *c = folder (odd, id_of (b));
  ASSERT_TRUE (lostrave_object_create (c));
  LostraveObject *d = folder ("d", id_of (a));
  ASSERT_TRUE (lostrave_object_create (d));
  LostraveObject *page = lostrave_object_new (lorq, "lc_page", nullptr);
  g_object_set (page, "title", "p", "folder", id_of (c), NULL);
  ASSERT_TRUE (lostrave_object_create (page));

  gpointer fk = g_type_class_peek (g_type_from_name ("lc_folder"));
  // The array ends with -1 and belongs to the caller.
  gint *ids = _lostrave_tree_ids (lorq, fk, id_of (a));
  ASSERT_NE (ids, nullptr);
  std::vector<gint> got;
  for (gint *i = ids; *i != -1; i++)
    got.push_back (*i);
  g_free (ids);
  // The order is part of the check: the folder itself comes first, then each branch to its end. So
  // c, which lies below b, comes before d; going level by level would give a, b, d, c.
  EXPECT_EQ (
      got, std::vector<gint> ({ (gint) id_of (a), (gint) id_of (b), (gint) id_of (c), (gint) id_of (d) }));
  // A page's tree is its folders' tree.
  ids = _lostrave_tree_ids (lorq, g_type_class_peek (g_type_from_name ("lc_page")), id_of (d));
  // The id is a folder's id even though the page class was passed in. d has nothing below it, so
  // the list holds just d and the end mark.
  EXPECT_EQ (ids[0], (gint) id_of (d));
  EXPECT_EQ (ids[1], -1);
  g_free (ids);
  // The first id is the top and the second the one looked for, at any depth: c lies two levels
  // below a. A folder doesn't count as part of its own tree, as the next check shows.
  EXPECT_TRUE (_lostrave_tree_exists (lorq, "lc_folder", "up", id_of (a), id_of (c)));
  EXPECT_FALSE (_lostrave_tree_exists (lorq, "lc_folder", "up", id_of (c), id_of (c)));
  EXPECT_FALSE (_lostrave_tree_exists (lorq, "lc_folder", "up", id_of (d), id_of (c)));
  // The page counts as inside c, its own folder, and as inside a, two levels further up, but not
  // inside d, which is on another branch.
  EXPECT_TRUE (lostrave_schema_object_tree_is_in_tree (page, c));
  EXPECT_TRUE (lostrave_schema_object_tree_is_in_tree (page, a));
  EXPECT_FALSE (lostrave_schema_object_tree_is_in_tree (page, d));
  EXPECT_TRUE (lostrave_schema_object_tree_is_in_tree (c, a));
  EXPECT_STREQ (lostrave_schema_object_tree_get_parent_name (page), "lc_folder");

  struct {
    LostraveObject *object, *parent;
  } parents[] = { { c, b }, { page, c }, { a, nullptr } };
  for (auto &p : parents)
    {
      LostraveObject *found = lostrave_schema_object_tree_get_parent_object (p.object);
      EXPECT_EQ (found != nullptr ? guid_of (found) : "", p.parent != nullptr ? guid_of (p.parent) : "");
      // A found parent is a new object that the caller releases; a has none, and the result is
      // NULL.
      if (found != nullptr)
        g_object_unref (found);
    }
  guint n = 0;
  LostraveObject **under = lostrave_schema_object_tree_list_objects (a, &n);
  // Direct children only: c lies below b and is not in the list.
  ASSERT_EQ (n, 2u);
  Strings names;
  for (guint i = 0; i < n; i++)
    {
      names.push_back (text_of (under[i], "name"));
      g_object_unref (under[i]);
    }
  g_free (under);
  // Sorted because the order of the rows is not part of the check.
  std::sort (names.begin (), names.end ());
  EXPECT_EQ (names, Strings ({ "b", "d" }));
  LostraveObject **pages = lostrave_schema_object_tree_list_children_objects (c, "lc_page", &n);
  ASSERT_EQ (n, 1u);
  EXPECT_EQ (guid_of (pages[0]), guid_of (page));
  g_object_unref (pages[0]);
  g_free (pages);
  // c holds a page but no folder. An empty result is NULL with an error set, not an empty array.
  EXPECT_EQ (lostrave_schema_object_tree_list_children_objects (c, "lc_folder", &n), nullptr);
  EXPECT_EQ (code (), LORQ_ERR_NOT_EXISTS);

  // Paths of names, with or without the leading slash; names stay data.
  struct {
    // Each part of a path must match a name at its own level. /b fails because b is not at the
    // top, and /a//b because of the empty part between the slashes.
    std::string path;
    LostraveObject *expected;
  } paths[] = { { "/a/b/" + std::string (odd), c }, { "a/b", b }, { "/a", a }, { "/a/x", nullptr },
    { "/a//b", nullptr }, { "/b", nullptr } };
  for (auto &p : paths)
    {
      SCOPED_TRACE (p.path);
      LostraveObject *found
          = lostrave_schema_object_factory_get_object_by_path (lorq, "lc_folder", p.path.c_str ());
      EXPECT_EQ (found != nullptr ? guid_of (found) : "", p.expected != nullptr ? guid_of (p.expected) : "");
      if (found != nullptr)
        g_object_unref (found);
      else
        EXPECT_EQ (code (), LORQ_ERR_NOT_EXISTS);
    }
  LostraveObject *loaded = lostrave_object_new (lorq, "lc_folder", nullptr);
  // Fills an object that already exists, where the factory call above returns a new one.
  ASSERT_TRUE (lostrave_object_get_by_path (loaded, "/a/b"));
  EXPECT_EQ (guid_of (loaded), guid_of (b));
  EXPECT_EQ (text_of (loaded, "name"), "b");
  g_object_unref (loaded);

  // By GUID across classes, through the replication records.
  LostraveObject *by_guid = lostrave_schema_object_factory_get_object_by_guid (lorq, guid_of (page).c_str ());
  ASSERT_NE (by_guid, nullptr);
  EXPECT_STREQ (G_OBJECT_TYPE_NAME (by_guid), "lc_page");
  g_object_unref (by_guid);
  // A malformed GUID is reported as not existing here, while setting one on an object reports an
  // invalid value.
  EXPECT_EQ (lostrave_schema_object_factory_get_object_by_guid (lorq, "abc"), nullptr);
  EXPECT_EQ (code (), LORQ_ERR_NOT_EXISTS);
  ASSERT_TRUE (lostrave_object_delete (d, FALSE));
  // Deleted and purged objects both give NULL, and only the error code tells them apart.
  EXPECT_EQ (lostrave_schema_object_factory_get_object_by_guid (lorq, guid_of (d).c_str ()), nullptr);
  EXPECT_EQ (code (), LORQ_ERR_OBJECT_DELETED);
  ASSERT_TRUE (lostrave_object_purge (page, FALSE));
  EXPECT_EQ (lostrave_schema_object_factory_get_object_by_guid (lorq, guid_of (page).c_str ()), nullptr);
  EXPECT_EQ (code (), LORQ_ERR_OBJECT_PURGED);

  // Undeleting.
  EXPECT_TRUE (lostrave_schema_object_factory_object_undelete (lorq, guid_of (d).c_str ()));
  LostraveObject *back = lostrave_object_new (lorq, "lc_folder", nullptr);
  EXPECT_TRUE (lostrave_object_get_by_guid (back, guid_of (d).c_str ()));
  g_object_unref (back);
  // Undeleting an object that isn't deleted succeeds too. A purged one can't be brought back, as
  // its row is gone.
  EXPECT_TRUE (lostrave_schema_object_factory_object_undelete (lorq, guid_of (a).c_str ()));
  EXPECT_FALSE (lostrave_schema_object_factory_object_undelete (lorq, guid_of (page).c_str ()));
  EXPECT_EQ (code (), LORQ_ERR_OBJECT_PURGED);
  for (LostraveObject *o : { a, b, c, d, page })
    g_object_unref (o);
}

// The quota table has one row with an empty type name for the whole repository and one for each
// counted type. Creating an object raises the count of its type and is refused once the repository
// limit is exceeded.
TEST_P (Objects, QuotaCountsAndRefuses)
{
  create_storages ();
  lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS quota", TRUE);
  create_storage (g_type_from_name ("lostrave_quota"));
  lostrave_connection_enable_quota (lorq, TRUE);
  // The call returns the number of rows written. The limits of lc_folder are 0 and its first
  // object is accepted below, so a 0 doesn't forbid objects.
  ASSERT_EQ (
      lostrave_core_query_execute (lorq,
          "INSERT INTO quota (typename, limit_sg_size, sg_size, limit_type_size, type_size, type_records) "
          "VALUES ('', 100000, 0, 0, 0, 0), ('lc_folder', 0, 0, 0, 0, 0)",
          FALSE),
      2);
  LostraveObject *a = folder ("a");
  ASSERT_TRUE (lostrave_object_create (a)) << message ();
  EXPECT_EQ (query ("SELECT type_records FROM quota WHERE typename = 'lc_folder'"), Strings ({ "1" }));
  // A repository limit below what is in use refuses the next object.
  ASSERT_EQ (lostrave_core_query_execute (
                 lorq, "UPDATE quota SET limit_sg_size = 1, sg_size = 1 WHERE typename = ''", FALSE),
      1);
  LostraveObject *b = folder ("b");
  EXPECT_FALSE (lostrave_object_create (b));
  EXPECT_EQ (code (), LORQ_ERR_QUOTA);
  // The refused creation leaves neither a GUID in the object nor a row in the table.
  EXPECT_EQ (guid_of (b), "");
  EXPECT_EQ (query ("SELECT COUNT(*) FROM lc_folder"), Strings ({ "1" }));
  g_object_unref (a);
  g_object_unref (b);
}

// Texts that quoting gets wrong come back from the database as they went
// in, through the record, a look-up by GUID and the query builder.
TEST_P (Objects, OddTextsComeBackUnchanged)
{
  create_storages ();
  // Below the 64 KiB of a MySQL text column.
  const std::string long_body (60000, 'x');
  struct Case {
    std::string name, body;
  } cases[] = {
    { "back\\slash", "ends with a backslash\\" },
    { "quote\\' OR '1'='1", "\\'; DROP TABLE lc_folder; --" },
    { "dollar $$ quote $1", "'' doubled" },
    { "přílišžluťoučký kůň", "ünïcödé ✓ body" },
    { "percent % and _", "" },
    { "long", long_body },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.name);
      LostraveObject *o = folder (c.name.c_str ());
      g_object_set (o, "body", c.body.c_str (), NULL);
      ASSERT_TRUE (lostrave_object_create (o)) << lorq->error_text;
      // Kept as a copy, since the object is released before its record is loaded again.
      std::string guid = guid_of (o);
      g_object_unref (o);

      // The caller owns this value and unsets it after the load.
      GValue v = string_value (guid.c_str ());
      LostraveObject *loaded = lostrave_object_new (lorq, "lc_folder", &v);
      g_value_unset (&v);
      ASSERT_NE (loaded, nullptr) << lorq->error_text;
      EXPECT_EQ (text_of (loaded, "name"), c.name);
      EXPECT_EQ (text_of (loaded, "body"), c.body);
      g_object_unref (loaded);

      LostraveQueryBuilder *qb = lostrave_query_builder_new (lorq, "lc_folder");
      GValue name = string_value (c.name.c_str ());
      // The operator compares for equality, so percent signs and underscores in a name are
      // ordinary characters, and exactly one folder must match.
      ASSERT_TRUE (lostrave_query_builder_add_constraint (qb, "name", "=", &name));
      g_value_unset (&name);
      guint n = 0;
      GObject **found = lostrave_query_builder_execute (qb, &n);
      ASSERT_EQ (n, 1u);
      EXPECT_EQ (guid_of (found[0]), guid);
      EXPECT_EQ (text_of (found[0], "body"), c.body);
      free_objects (found);
      g_object_unref (qb);
    }
  LostraveQueryBuilder *qb = lostrave_query_builder_new (lorq, "lc_folder");
  // One row for each case: no text added a row, removed one or dropped the table.
  EXPECT_EQ (lostrave_query_builder_count (qb), G_N_ELEMENTS (cases));
  g_object_unref (qb);
}

// A write that the database refuses in the middle of a transaction is
// reported as a failure, the writes after it too where the database
// refuses them, and a rollback leaves none of them.
TEST_P (Objects, FailedWriteInsideATransaction)
{
  // Only the folders have a table.
  create_storage (g_type_from_name ("lc_folder"));
  LostraveTransaction *t = lostrave_transaction_new (lorq);
  // Folder a is written inside the transaction, so its row is gone after the rollback although its
  // creation succeeded.
  ASSERT_TRUE (lostrave_transaction_begin (t)) << lorq->error_text;
  LostraveObject *a = folder ("a");
  ASSERT_TRUE (lostrave_object_create (a)) << lorq->error_text;
  LostraveObject *page = lostrave_object_new (lorq, "lc_page", nullptr);
  g_object_set (page, "title", "p", "folder", id_of (a), NULL);
  // The page has a title and a valid folder, so it passes the checks made before writing. The
  // failure comes from the database, which has no table for pages.
  EXPECT_FALSE (lostrave_object_create (page));
  EXPECT_NE (lostrave_connection_get_error (lorq), LORQ_ERR_OK);
  EXPECT_EQ (guid_of (page), "");
  g_object_set (a, "name", "a changed", NULL);
  gboolean updated = lostrave_object_update (a);
  // PostgreSQL refuses every statement of a transaction after a failed one.
  if (std::string (GetParam ()) == "PostgreSQL")
    {
      EXPECT_FALSE (updated);
      EXPECT_NE (lostrave_connection_get_error (lorq), LORQ_ERR_OK);
      // The status of the transaction turns FALSE, which lets a caller see that it can't be
      // committed as intended.
      EXPECT_FALSE (lostrave_transaction_get_status (t));
    }
  else
    EXPECT_TRUE (updated) << lorq->error_text;
  EXPECT_TRUE (lostrave_transaction_rollback (t)) << lorq->error_text;
  // The table is empty, whether the update in the middle was accepted or not.
  EXPECT_EQ (query ("SELECT name FROM lc_folder"), Strings ());

  // Committed, the writes that succeeded are kept.
  ASSERT_TRUE (lostrave_transaction_begin (t)) << lorq->error_text;
  LostraveObject *b = folder ("b");
  ASSERT_TRUE (lostrave_object_create (b)) << lorq->error_text;
  ASSERT_TRUE (lostrave_transaction_commit (t)) << lorq->error_text;
  EXPECT_EQ (query ("SELECT name FROM lc_folder"), Strings ({ "b" }));
  for (LostraveObject *o : { a, page, b })
    g_object_unref (o);
  g_object_unref (t);
}

// Runs each test above once for each database; the name is handed to the fixture as its parameter,
// and SetUp skips a database that can't be used.
INSTANTIATE_TEST_SUITE_P (Providers, Objects, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
