// Replication records in the lokanter table, on each database.
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <string.h>

#include "lostrave_core_query.h"
#include "lostrave_private.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// Registers the schema type once per process and keeps its class, because a GType name can't be
// registered a second time. The peek takes no reference and gives NULL if the class doesn't exist
// yet, which SetUp turns into a failure.
gpointer
record_class ()
{
  static gpointer klass = nullptr;
  if (klass != nullptr)
    return klass;
  read_schema_types ("lk", R"(<type name="lk_item" table="lk_item" metadata="false">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
</type>)");
  klass = g_type_class_peek (g_type_from_name ("lk_item"));
  return klass;
}

// Each test gets its own open connection and starts without the lokanter table, so a test that
// needs the table creates it first. The replication functions are called directly on objects built
// in memory.
class Lokanter : public testing::TestWithParam<const char *> {
protected:
  void
  SetUp () override
  {
    s = &server (GetParam ());
    if (!s->skip_reason.empty ())
      GTEST_SKIP () << s->skip_reason;
    ASSERT_TRUE (s->failure.empty ()) << s->failure;
    config = config_for (*s);
    lorq = lostrave_connection_new ();
    ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
    lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS lokanter", TRUE);
    lk = g_type_class_peek (LOSTRAVE_TYPE_LOKANTER);
    ASSERT_NE (lk, nullptr);
    ASSERT_NE (record_class (), nullptr);
  }
  void
  TearDown () override
  {
    // SetUp may stop early on a skip or a failure, and TearDown runs all the same; the members are
    // then still NULL.
    if (lorq != nullptr)
      g_object_unref (lorq);
    if (config != nullptr)
      g_object_unref (config);
  }
  // The storage operations are function pointers kept in the class, so they are called with the
  // connection and the class and need no instance.
  LostraveCoreDBObjectPrivate *
  rec ()
  {
    return ((LostraveDBObjectClass *) lk)->dbpriv;
  }
  // Makes an object with a GUID set by hand and never writes it to its own table: the tests need
  // just its type name and GUID. The GUID is duplicated with GLib because the object owns that
  // string. The caller drops the object.
  LostraveDBObject *
  item (const char *guid)
  {
    auto *obj
        = LOSTRAVE_DBOBJECT (g_object_new (G_TYPE_FROM_CLASS (record_class ()), "connection", lorq, NULL));
    obj->dbpriv->guid = g_strdup (guid);
    return obj;
  }
  const Server *s = nullptr;
  LostraveConfig *config = nullptr;
  LostraveConnection *lorq = nullptr;
  gpointer lk = nullptr;
};
} // namespace

TEST_P (Lokanter, StorageOfTheTable)
{
  EXPECT_FALSE (rec ()->storage_exists (lorq, lk));
  ASSERT_TRUE (rec ()->create_storage (lorq, lk));
  EXPECT_TRUE (rec ()->storage_exists (lorq, lk));
  for (const char *c : { "guid", "typename", "object_action", "lostrave_ws_id", "lostrave_ws_oid_id" })
    EXPECT_TRUE (lostrave_core_query_column_exists (lorq, "lokanter", c)) << c;
  LibraryLog log;
  // The table refuses to be deleted through its class, unlike a direct DROP: the call returns
  // FALSE, logs a message and leaves the table in place.
  EXPECT_FALSE (rec ()->delete_storage (lorq, lk));
  EXPECT_TRUE (log.has ("LostraveLokanter storage can not be deleted"));
  EXPECT_TRUE (rec ()->storage_exists (lorq, lk));
}

TEST_P (Lokanter, RowFollowsTheObjectActions)
{
  ASSERT_TRUE (rec ()->create_storage (lorq, lk));
  LostraveLokanter *record = lostrave_lokanter_new (lorq);
  // A GUID with quotes and ';' stays data.
  LostraveDBObject *obj = item ("g'1; DELETE FROM lokanter");
  LostraveDBObject *other = item ("g2");
  GError *error = nullptr;
  ASSERT_TRUE (lostrave_lokanter_create_object_info (record, obj, &error)) << error->message;
  ASSERT_TRUE (lostrave_lokanter_create_object_info (record, other, &error)) << error->message;
  // Both updates hit the same row, and the later one wins: the first object ends with action 2,
  // the purge, while the second keeps the 3 written at creation.
  EXPECT_TRUE (lostrave_lokanter_update_object_info (record, obj, LOSTRAVE_OBJECT_ACTION_DELETE, &error));
  EXPECT_TRUE (lostrave_lokanter_update_object_info (record, obj, LOSTRAVE_OBJECT_ACTION_PURGE, &error));
  EXPECT_EQ (lines (client (*s, "SELECT guid, typename, object_action FROM lokanter ORDER BY guid")),
      std::vector<std::string> ({ "g'1; DELETE FROM lokanter|lk_item|2", "g2|lk_item|3" }));
  // An update that matches no row is no error.
  LostraveDBObject *ghost = item ("nobody");
  EXPECT_TRUE (lostrave_lokanter_update_object_info (record, ghost, LOSTRAVE_OBJECT_ACTION_UPDATE, &error));
  EXPECT_EQ (error, nullptr);
  EXPECT_FALSE (lostrave_lokanter_purge_object_info ());
  g_object_unref (ghost);
  g_object_unref (other);
  g_object_unref (obj);
  g_object_unref (record);
}

TEST_P (Lokanter, WorkspaceColumnsWhenEnabled)
{
  lostrave_connection_enable_workspace (lorq, TRUE);
  ASSERT_TRUE (rec ()->create_storage (lorq, lk));
  LostraveLokanter *record = lostrave_lokanter_new (lorq);
  LostraveDBObject *obj = item ("w1");
  // Set directly in the private data, since the object never went through a real creation. The row
  // below then reads 4 for the update, workspace 0 and this object id, 17.
  LOSTRAVE_OBJECT (obj)->priv->ws_oid_id = 17;
  GError *error = nullptr;
  ASSERT_TRUE (lostrave_lokanter_create_object_info (record, obj, &error)) << error->message;
  ASSERT_TRUE (lostrave_lokanter_update_object_info (record, obj, LOSTRAVE_OBJECT_ACTION_UPDATE, &error));
  EXPECT_EQ (lines (client (*s, "SELECT object_action, lostrave_ws_id, lostrave_ws_oid_id FROM lokanter")),
      std::vector<std::string> ({ "4|0|17" }));
  // This part touches the record's properties in memory only; no row is written.
  g_object_set (record, "workspace", 3u, "workspaceoid", 9u, NULL);
  guint ws = 0, oid = 0;
  g_object_get (record, "workspace", &ws, "workspaceoid", &oid, NULL);
  EXPECT_EQ (ws, 3u);
  EXPECT_EQ (oid, 9u);
  g_object_unref (obj);
  g_object_unref (record);
}

TEST_P (Lokanter, EveryWriteStampsTheTimeOfTheAction)
{
  ASSERT_TRUE (rec ()->create_storage (lorq, lk));
  EXPECT_TRUE (lostrave_core_query_column_exists (lorq, "lokanter", LOSTRAVE_LOKANTER_DATE_COLUMN));
  LostraveLokanter *record = lostrave_lokanter_new (lorq);
  LostraveDBObject *obj = item ("t1");
  GError *error = nullptr;
  ASSERT_TRUE (lostrave_lokanter_create_object_info (record, obj, &error)) << error->message;
  std::vector<std::string> created = lines (client (*s, "SELECT object_action_date FROM lokanter"));
  // The size is checked before the first element is used. Below, a fixed width of 26 characters
  // lets a plain string comparison order two stamps by time.
  ASSERT_EQ (created.size (), 1u);
  // UTC text that sorts in time order.
  EXPECT_EQ (created[0].size (), strlen ("2000-01-01 00:00:00.000000")) << created[0];
  // Ten milliseconds make sure that the two stamps, which carry microseconds, differ.
  g_usleep (10000);
  ASSERT_TRUE (lostrave_lokanter_update_object_info (record, obj, LOSTRAVE_OBJECT_ACTION_PURGE, &error));
  std::vector<std::string> purged = lines (client (*s, "SELECT object_action_date FROM lokanter"));
  ASSERT_EQ (purged.size (), 1u);
  EXPECT_LT (created[0], purged[0]);
  // A table made before the column existed gets it from the update.
  lostrave_core_query_execute (lorq, "DROP TABLE lokanter", FALSE);
  // The same table without the date column. The storage update has to add the missing column to an
  // existing table.
  lostrave_core_query_execute (lorq,
      "CREATE TABLE lokanter (guid varchar(80), typename varchar(255), "
      "object_action integer, lostrave_ws_id integer, lostrave_ws_oid_id integer)",
      FALSE);
  ASSERT_TRUE (rec ()->update_storage (lorq, lk));
  EXPECT_TRUE (lostrave_core_query_column_exists (lorq, "lokanter", LOSTRAVE_LOKANTER_DATE_COLUMN));
  g_object_unref (obj);
  g_object_unref (record);
}

INSTANTIATE_TEST_SUITE_P (Providers, Lokanter, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
