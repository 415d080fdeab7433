// Quota limits and counters in the "quota" table, on each database.
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <xevostra/lostrave_object.h>

#include "lostrave_core_metadata.h"
#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
gpointer
quota_item_class ()
{
  static gpointer klass = nullptr;
  if (klass != nullptr)
    return klass;
  read_schema_types ("qa", R"(<type name="qa_item" table="qa_item">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
</type>)");
  klass = g_type_class_peek (g_type_from_name ("qa_item"));
  return klass;
}

void
count_error (LostraveConnection *, gpointer data)
{
  ++*static_cast<int *> (data);
}

class Quota : public testing::TestWithParam<const char *> {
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
    lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS quota", TRUE);
    gpointer qk = g_type_class_peek (g_type_from_name ("lostrave_quota"));
    ASSERT_NE (qk, nullptr);
    ASSERT_TRUE (((LostraveDBObjectClass *) qk)->dbpriv->create_storage (lorq, qk));
    ASSERT_NE (quota_item_class (), nullptr);
    lostrave_connection_enable_quota (lorq, TRUE);
    g_signal_connect (lorq, "error", G_CALLBACK (count_error), &errors);
  }
  void
  TearDown () override
  {
    if (lorq != nullptr)
      g_object_unref (lorq);
    if (config != nullptr)
      g_object_unref (config);
  }
  LostraveObject *
  item (guint size)
  {
    auto *obj
        = LOSTRAVE_OBJECT (g_object_new (G_TYPE_FROM_CLASS (quota_item_class ()), "connection", lorq, NULL));
    LOSTRAVE_DBOBJECT (obj)->dbpriv->guid = g_strdup ("qa-1");
    GValue v = G_VALUE_INIT;
    g_value_init (&v, G_TYPE_UINT);
    g_value_set_uint (&v, size);
    lostrave_core_metadata_set_size (LOSTRAVE_METADATA (LOSTRAVE_DBOBJECT (obj)->dbpriv->metadata), &v);
    g_value_unset (&v);
    return obj;
  }
  void
  row (const std::string &type, int limit_sg, int sg, int limit_type, int type_size, int records)
  {
    client (
        *s, "INSERT INTO quota (typename, limit_sg_size, sg_size, limit_type_size, type_size, type_records) "
            "VALUES ('"
                + type + "', " + std::to_string (limit_sg) + ", " + std::to_string (sg) + ", "
                + std::to_string (limit_type) + ", " + std::to_string (type_size) + ", "
                + std::to_string (records) + ")");
  }
  std::string
  class_row ()
  {
    auto l = lines (client (*s, "SELECT type_size, type_records FROM quota WHERE typename = 'qa_item'"));
    return l.empty () ? "" : l[0];
  }
  const Server *s = nullptr;
  LostraveConfig *config = nullptr;
  LostraveConnection *lorq = nullptr;
  int errors = 0;
};
} // namespace

TEST_P (Quota, NoRepositoryLimitMeansNoLimit)
{
  row ("qa_item", 0, 0, 10, 0, 0);
  LostraveObject *obj = item (500);
  EXPECT_FALSE (lostrave_quota_size_is_reached (obj, 500));
  EXPECT_TRUE (lostrave_quota_create (obj));
  // Creation counts the record but not its size.
  EXPECT_EQ (class_row (), "0|1");
  EXPECT_EQ (errors, 0);
  g_object_unref (obj);
}

TEST_P (Quota, RepositoryLimitRefusesAnObjectThatDoesNotFit)
{
  row ("", 100, 90, 0, 0, 0);
  row ("qa_item", 0, 0, 0, 0, 0);
  LostraveObject *obj = item (20);
  EXPECT_FALSE (lostrave_quota_create (obj));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_QUOTA);
  EXPECT_EQ (errors, 2);
  EXPECT_EQ (class_row (), "0|0");
  g_object_unref (obj);
  // One that fits is counted.
  obj = item (10);
  EXPECT_TRUE (lostrave_quota_create (obj));
  EXPECT_EQ (class_row (), "0|1");
  g_object_unref (obj);
}

TEST_P (Quota, ClassLimitAndUpdates)
{
  row ("", 1000, 0, 0, 0, 0);
  row ("qa_item", 0, 0, 50, 40, 1);
  LostraveObject *obj = item (20);
  EXPECT_TRUE (lostrave_quota_size_is_reached (obj, 20));
  EXPECT_FALSE (lostrave_quota_size_is_reached (obj, 10));
  // Growing from 15 to 20 adds 5.
  EXPECT_TRUE (lostrave_quota_update (obj, 15));
  EXPECT_EQ (class_row (), "45|1");
  // Growing from 0 to 20 does not fit.
  EXPECT_FALSE (lostrave_quota_update (obj, 0));
  EXPECT_EQ (class_row (), "45|1");
  lostrave_quota_remove (obj, 20);
  EXPECT_EQ (class_row (), "25|0");
  g_object_unref (obj);
}

TEST_P (Quota, SwitchedOffDoesNothing)
{
  lostrave_connection_enable_quota (lorq, FALSE);
  row ("", 1, 1, 0, 0, 0);
  row ("qa_item", 0, 0, 0, 0, 0);
  LostraveObject *obj = item (20);
  EXPECT_FALSE (lostrave_quota_size_is_reached (obj, 20));
  EXPECT_TRUE (lostrave_quota_create (obj));
  EXPECT_TRUE (lostrave_quota_update (obj, 0));
  lostrave_quota_remove (obj, 20);
  EXPECT_EQ (lostrave_quota_get_object_size (obj), 0u);
  EXPECT_EQ (class_row (), "0|0");
  g_object_unref (obj);
}

// A creation that the database refuses leaves the record count as it was.
TEST_P (Quota, RefusedCreationIsNotCounted)
{
  row ("qa_item", 0, 0, 0, 0, 3);
  lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS qa_item", TRUE);
  LostraveObject *obj = lostrave_object_new (lorq, "qa_item", nullptr);
  g_object_set (obj, "title", "t", NULL);
  EXPECT_FALSE (lostrave_object_create (obj));
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_INTERNAL);
  EXPECT_EQ (class_row (), "0|3");

  // Once the table is there, the creation counts.
  gpointer klass = quota_item_class ();
  ASSERT_TRUE (((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass));
  EXPECT_TRUE (lostrave_object_create (obj)) << lorq->error_text;
  EXPECT_EQ (class_row (), "0|4");
  g_object_unref (obj);
}

INSTANTIATE_TEST_SUITE_P (Providers, Quota, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
