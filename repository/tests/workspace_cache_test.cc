// The connection's copy of the workspace table: lookups by id, name and
// path, parent names and context ids, on each database.
#include <gtest/gtest.h>

#include "lostrave_core_query.h"
#include "lostrave_core_workspace.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// Makes the workspace table by hand with fixed ids, so that the expected ids and chains can be
// written down as constants. The up column holds the parent's id, with 0 for a top-level
// workspace. The name x occurs twice, under a and at the top, so a lookup by name alone cannot
// tell the two apart.
class WorkspaceCache : public ProviderTest {
protected:
  void
  SetUp () override
  {
    open_repository ();
    if (IsSkipped () || HasFatalFailure ())
      return;
    lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS lostrave_workspace", TRUE);
    // An execute call returns -1 on failure, otherwise a count of rows; the INSERT below must
    // report its five.
    ASSERT_NE (lostrave_core_query_execute (lorq,
                   "CREATE TABLE lostrave_workspace (id INTEGER PRIMARY KEY, up INTEGER, "
                   "guid VARCHAR(80), name VARCHAR(255))",
                   FALSE),
        -1);
    // a, a/b, a/b/c, a/x, and a top-level x.
    ASSERT_EQ (lostrave_core_query_execute (lorq,
                   "INSERT INTO lostrave_workspace (id, up, guid, name) VALUES "
                   "(1, 0, 'ga', 'a'), (2, 1, 'gb', 'b'), (3, 2, 'gc', 'c'), "
                   "(4, 1, 'gx1', 'x'), (5, 0, 'gx2', 'x')",
                   FALSE),
        5);
  }
  // Releases the connection and the configuration itself. Either may be null when SetUp was
  // skipped or failed early. The table is dropped first, because that needs the open connection.
  void
  TearDown () override
  {
    if (lorq != nullptr)
      {
        lostrave_core_query_execute (lorq, "DROP TABLE IF EXISTS lostrave_workspace", TRUE);
        g_object_unref (lorq);
      }
    if (config != nullptr)
      g_object_unref (config);
  }
};

TEST_P (WorkspaceCache, PathsNamesAndIds)
{
  // Before any refresh the table did not exist when the connection opened.
  EXPECT_EQ (lostrave_core_workspace_get_col_id_by_name (lorq, "a", LOSTRAVE_WS_COL_ID, 0, nullptr), -1);
  // Loads the table into the connection's cache; the lookups that follow are answered from it.
  ASSERT_TRUE (lostrave_core_workspace_list_all (lorq, TRUE));

  // The error is set on success too, with PATH_EXISTS, so a caller must go by the returned id and
  // not by the error. The leading slash is optional, but an empty part is not: "/a//b" and "/a/b/"
  // are invalid. "/b" is well formed yet not found, because b exists only below a.
  struct Case {
    const char *path;
    gint id;
    gint code;
  } cases[] = {
    { "/a", 1, LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS },
    { "a/b", 2, LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS },
    { "/a/b/c", 3, LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS },
    { "/a/x", 4, LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS },
    { "x", 5, LOSTRAVE_WORKSPACE_STORAGE_ERROR_PATH_EXISTS },
    { "/a/c", -1, LOSTRAVE_WORKSPACE_STORAGE_ERROR_NOT_EXISTS },
    { "/b", -1, LOSTRAVE_WORKSPACE_STORAGE_ERROR_NOT_EXISTS },
    { "", -1, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_PATH },
    { "/", -1, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_PATH },
    { "/a//b", -1, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_PATH },
    { "/a/b/", -1, LOSTRAVE_WORKSPACE_STORAGE_ERROR_INVALID_PATH },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.path);
      GError *error = nullptr;
      // An unlikely start value, so that the 0 checked for failed lookups is known to be written
      // by the call.
      gint row = -7;
      EXPECT_EQ (lostrave_core_workspace_get_id_by_path (lorq, c.path, &row, &error), c.id);
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->domain, LOSTRAVE_WORKSPACE_STORAGE_ERROR);
      EXPECT_EQ (error->code, c.code);
      g_clear_error (&error);
      if (c.id < 0)
        {
          EXPECT_EQ (row, 0);
        }
      else
        {
          const GValue *name
              = lostrave_core_workspace_get_value_by_id (lorq, LOSTRAVE_WS_COL_NAME, c.id, nullptr);
          ASSERT_NE (name, nullptr);
          // The row found must carry the last part of the path as its name: "/a/b/c" gives c, and
          // "x", which has no slash, is compared whole.
          const char *last = strrchr (c.path, '/');
          EXPECT_STREQ (g_value_get_string (name), last != nullptr ? last + 1 : c.path);
        }
    }

  EXPECT_EQ (lostrave_core_workspace_get_up_id_by_name (lorq, "c", 2), 2);
  // The result for the top-level a is 0, not its id 1, so 0 does not mean "not found" here; that
  // is -1, as for b, which is not at the top level.
  EXPECT_EQ (lostrave_core_workspace_get_id_by_name (lorq, "a"), 0);
  EXPECT_EQ (lostrave_core_workspace_get_id_by_name (lorq, "b"), -1);
  EXPECT_EQ (lostrave_core_workspace_get_value_by_id (lorq, LOSTRAVE_WS_COL_NAME, 99, nullptr), nullptr);

  // The names come from the top down and end with the workspace itself. Just the list is freed,
  // not the strings in it.
  GList *names = lostrave_core_workspace_get_parent_names (lorq, 3);
  std::string joined;
  for (GList *l = names; l != nullptr; l = l->next)
    joined += std::string ("/") + (const char *) l->data;
  g_list_free (names);
  EXPECT_EQ (joined, "/a/b/c");
  EXPECT_EQ (lostrave_core_workspace_get_parent_names (lorq, 0), nullptr);

  // These chains run the other way, from the workspace up to its top-level parent: 3 has parent 2,
  // which has parent 1, so 3 gives 3, 2, 1.
  struct Ids {
    guint id;
    std::vector<gint64> expected;
  } chains[] = { { 3, { 3, 2, 1 } }, { 4, { 4, 1 } }, { 5, { 5 } } };
  for (const Ids &c : chains)
    {
      GList *ids = lostrave_core_workspace_get_context_ids (lorq, c.id);
      std::vector<gint64> got;
      for (GList *l = ids; l != nullptr; l = l->next)
        {
          // Each id is converted to a 64-bit integer before comparing, so the test does not depend
          // on the integer type a provider uses for the column.
          GValue n = G_VALUE_INIT;
          g_value_init (&n, G_TYPE_INT64);
          g_value_transform ((const GValue *) l->data, &n);
          got.push_back (g_value_get_int64 (&n));
        }
      EXPECT_EQ (got, c.expected) << c.id;
      // The first value is released here along with the list; the later values are left alone.
      g_value_unset ((GValue *) ids->data);
      g_free (ids->data);
      g_list_free (ids);
    }
}

TEST_P (WorkspaceCache, FilledAtOpenAndRefreshed)
{
  // Opened after SetUp has made the table, so this connection has its cache without a call to
  // list_all.
  LostraveConnection *other = lostrave_connection_new ();
  ASSERT_TRUE (lostrave_connection_open_config (other, config)) << other->error_text;
  EXPECT_EQ (lostrave_core_workspace_get_id_by_path (other, "/a/b", nullptr, nullptr), 2);
  // The cache answers until it is refreshed.
  ASSERT_EQ (lostrave_core_query_execute (lorq, "DELETE FROM lostrave_workspace WHERE id = 2", FALSE), 1);
  EXPECT_EQ (lostrave_core_workspace_get_id_by_path (other, "/a/b", nullptr, nullptr), 2);
  ASSERT_TRUE (lostrave_core_workspace_list_all (other, TRUE));
  // After the refresh row 2 is gone, and the path through it can no longer be followed.
  EXPECT_EQ (lostrave_core_workspace_get_id_by_path (other, "/a/b", nullptr, nullptr), -1);
  // A copy of a connection reads the table afresh.
  LostraveConnection *copy = lostrave_connection_copy (lorq);
  ASSERT_NE (copy, nullptr);
  // In this test lorq has not been refreshed since the table was made, so the 4 must come from the
  // copy's own reading.
  EXPECT_EQ (lostrave_core_workspace_get_id_by_path (copy, "/a/x", nullptr, nullptr), 4);
  g_object_unref (copy);
  // An empty table is a valid cache too.
  ASSERT_EQ (lostrave_core_query_execute (lorq, "DELETE FROM lostrave_workspace", FALSE), 4);
  // The DELETE above reports 4 rows, not 5, because row 2 was removed earlier. Refreshing from an
  // empty table still succeeds; lookups then simply find nothing.
  ASSERT_TRUE (lostrave_core_workspace_list_all (other, TRUE));
  EXPECT_EQ (lostrave_core_workspace_get_id_by_path (other, "/a", nullptr, nullptr), -1);
  g_object_unref (other);
  lostrave_core_query_execute (lorq, "DROP TABLE lostrave_workspace", TRUE);
  // A missing table, unlike an empty one, makes the refresh fail. TearDown can still run
  // afterwards, since its DROP uses IF EXISTS.
  EXPECT_FALSE (lostrave_core_workspace_list_all (lorq, TRUE));
}

INSTANTIATE_TEST_SUITE_P (Providers, WorkspaceCache, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
