// Class tables on each database, inspected with the database's own client.
#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
bool
contains (const std::vector<std::string> &v, const std::string &s)
{
  return std::find (v.begin (), v.end (), s) != v.end ();
}

// Fixture with a clean connection per test and three classes: one with metadata and many property
// types, one plain, one without a table. Tables are checked through the server's own client and
// catalog, so a mistake in the library cannot hide itself.
class Storage : public testing::TestWithParam<const char *> {
protected:
  void
  SetUp () override
  {
    s = &server (GetParam ());
    // A server that is not available skips the test, while one that failed to start makes it fail;
    // the order of the two checks keeps them apart.
    if (!s->skip_reason.empty ())
      GTEST_SKIP () << s->skip_reason;
    ASSERT_TRUE (s->failure.empty ()) << s->failure;
    config = config_for (*s);
    lorq = lostrave_connection_new ();
    ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
    // create_storage does nothing for a table that exists, so leftovers of an earlier test would
    // hide missing columns.
    for (const char *t : { "st_item", "st_item_extra", "st_plain" })
      lostrave_core_query_execute (lorq, (std::string ("DROP TABLE IF EXISTS ") + t).c_str (), TRUE);
    std::string share = make_temp_dir ("share");
    g_mkdir ((share + "/schema").c_str (), 0755);
    // The raw string uses the delimiter X because the text contains varchar(20) followed by a
    // quote, which would end a plain raw string.
    write_file (share + "/schema/st.xml",
        std::string ("<?xml version=\"1.0\"?><Schema xmlns=\"") + LOSTRAVE_SCHEMA_NAMESPACE + R"X(">
<type name="st_item" table="st_item">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="title"/>
  <property name="body" type="longtext"/>
  <property name="ref" type="guid"/>
  <property name="seen" type="datetime" dbtype="varchar(20)"/>
  <property name="count" type="integer" index="yes"/>
  <property name="ratio" type="float"/>
  <property name="flag" type="boolean"/>
</type>
<type name="st_plain" table="st_plain" metadata="false">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name"/>
</type>
<type name="st_tableless" metadata="false">
  <property name="name"/>
</type></Schema>)X");
    LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
    // The return value is not checked here; the three assertions on the classes below show whether
    // the types are loaded.
    lostrave_schema_read_dir (schema, share.c_str ());
    g_object_unref (schema);
    item = g_type_class_peek (g_type_from_name ("st_item"));
    plain = g_type_class_peek (g_type_from_name ("st_plain"));
    tableless = g_type_class_peek (g_type_from_name ("st_tableless"));
    ASSERT_NE (item, nullptr);
    ASSERT_NE (plain, nullptr);
    ASSERT_NE (tableless, nullptr);
  }
  void
  TearDown () override
  {
    // Both pointers are still null when SetUp was skipped before it opened the connection.
    if (lorq != nullptr)
      g_object_unref (lorq);
    if (config != nullptr)
      g_object_unref (config);
  }
  LostraveCoreDBObjectPrivate *
  rec (gpointer klass)
  {
    // The storage functions are reached through the class, not an instance, and take the class
    // again as an argument, so both must be the same class.
    return ((LostraveDBObjectClass *) klass)->dbpriv;
  }
  // Column names of a table, from the server's catalog.
  std::vector<std::string>
  columns (const std::string &table)
  {
    if (s->provider == "SQLite")
      return lines (client (*s, "SELECT name FROM pragma_table_info('" + table + "')"));
    // Restricts the lookup to the connection's own database or schema; a table of the same name
    // elsewhere would add its columns to the list.
    std::string schema = s->provider == "MySQL" ? "DATABASE()" : "current_schema()";
    return lines (client (*s, "SELECT column_name FROM information_schema.columns WHERE table_schema = "
                                  + schema + " AND table_name = '" + table + "'"));
  }
  std::vector<std::string>
  indexes (const std::string &table)
  {
    if (s->provider == "SQLite")
      return lines (
          client (*s, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + table + "'"));
    // The statistics view has one row per column of an index, so DISTINCT is needed to count an
    // index once.
    if (s->provider == "MySQL")
      return lines (client (*s, "SELECT DISTINCT index_name FROM information_schema.statistics WHERE "
                                "table_schema = DATABASE() AND table_name = '"
                                    + table + "'"));
    return lines (client (*s, "SELECT indexname FROM pg_indexes WHERE tablename = '" + table + "'"));
  }
  // The declared type and default of one column, lower case.
  std::string
  column_type (const std::string &table, const std::string &column)
  {
    // The result has the form type, default and null flag, joined by bars, such as
    // "varchar(255)|''|1". The flag has opposite senses: SQLite reports notnull, so 1 means no
    // NULL allowed, while the other two report is_nullable, where that is "no".
    std::string out;
    if (s->provider == "SQLite")
      out = client (*s, "SELECT type || '|' || ifnull(dflt_value, 'NULL') || '|' || \"notnull\" FROM "
                        "pragma_table_info('"
                            + table + "') WHERE name = '" + column + "'");
    else if (s->provider == "MySQL")
      out = client (*s, "SELECT CONCAT(column_type, '|', IFNULL(column_default, 'NULL'), '|', "
                        "is_nullable) FROM information_schema.columns WHERE table_schema = DATABASE() "
                        "AND table_name = '"
                            + table + "' AND column_name = '" + column + "'");
    else
      out = client (*s, "SELECT data_type || '|' || coalesce(column_default, 'NULL') || '|' || "
                        "is_nullable FROM information_schema.columns WHERE table_schema = "
                        "current_schema() AND table_name = '"
                            + table + "' AND column_name = '" + column + "'");
    // A column that does not exist gives no lines and so an empty string, which fails the
    // comparison in the test instead of reading past the end.
    std::string l = lines (out).empty () ? "" : lines (out)[0];
    gchar *low = g_ascii_strdown (l.c_str (), -1);
    l = low;
    g_free (low);
    return l;
  }
  const Server *s = nullptr;
  LostraveConfig *config = nullptr;
  LostraveConnection *lorq = nullptr;
  gpointer item = nullptr;
  gpointer plain = nullptr;
  gpointer tableless = nullptr;
};
} // namespace

TEST_P (Storage, CreatesClassTablesWithMetadataAndIndexes)
{
  // A class whose table list names a second table.
  lostrave_core_schema_type_add_table (lostrave_core_class_get_type_attr (item), "st_item_extra");
  // SetUp dropped the tables, so this must be false; otherwise the creation below would prove
  // nothing.
  EXPECT_FALSE (rec (item)->storage_exists (lorq, item));
  ASSERT_TRUE (rec (item)->create_storage (lorq, item));
  EXPECT_TRUE (rec (item)->storage_exists (lorq, item));

  std::vector<std::string> cols = columns ("st_item");
  // The eight properties of the schema, followed by a selection of the metadata columns, which
  // st_item gets because its type does not turn metadata off.
  for (const char *c : { "id", "title", "body", "ref", "seen", "count", "ratio", "flag", "metadata_creator",
           "metadata_owner", "metadata_created", "metadata_imported", "metadata_authors", "metadata_deleted",
           "metadata_isapproved", "metadata_revision", "metadata_score" })
    EXPECT_TRUE (contains (cols, c)) << c;
  EXPECT_FALSE (contains (cols, "guid_x"));
  // The second table of the list holds only the primary key.
  EXPECT_EQ (columns ("st_item_extra"), std::vector<std::string> ({ "id" }));

  std::vector<std::string> idx = indexes ("st_item");
  // "ref" gets an index from its guid type although the schema asks for none, "count" gets one
  // from index="yes", and "title" has neither reason. The names follow the pattern table, column,
  // "idx".
  EXPECT_TRUE (contains (idx, "st_item_ref_idx"));
  EXPECT_TRUE (contains (idx, "st_item_count_idx"));
  EXPECT_FALSE (contains (idx, "st_item_title_idx"));

  // A timestamp property stays a date column whatever the schema says.
  std::string seen = column_type ("st_item", "seen");
  std::string title = column_type ("st_item", "title");
  std::string body = column_type ("st_item", "body");
  if (s->provider == "PostgreSQL")
    {
      EXPECT_EQ (seen, "timestamp without time zone|null|yes");
      EXPECT_EQ (title, "character varying|null|yes");
      EXPECT_EQ (body, "text|null|yes");
      // The id is filled from a sequence, which shows as a call to nextval in the column's
      // default.
      EXPECT_NE (client (*s, "SELECT column_default FROM information_schema.columns WHERE "
                             "table_name = 'st_item' AND column_name = 'id'")
                     .find ("nextval"),
          std::string::npos);
    }
  else if (s->provider == "MySQL")
    {
      // On MySQL the columns refuse NULL and carry an empty or earliest-date default instead. The
      // text column is the exception, with no default.
      EXPECT_EQ (seen, "datetime|'0001-01-01 00:00:00'|no");
      EXPECT_EQ (title, "varchar(255)|''|no");
      EXPECT_EQ (body, "text|null|no");
    }
  else
    {
      EXPECT_EQ (seen, "datetime|'0001-01-01 00:00:00'|1");
      EXPECT_EQ (title, "varchar(255)|''|1");
      // Unlike MySQL, SQLite gives the text column an empty default too.
      EXPECT_EQ (body, "text|''|1");
    }

  // Creating again finds the table and changes nothing.
  ASSERT_TRUE (rec (item)->create_storage (lorq, item));
  // Neither a second creation nor an update may add, drop or reorder a column of a complete table.
  EXPECT_EQ (columns ("st_item"), cols);
  EXPECT_TRUE (rec (item)->update_storage (lorq, item));
  EXPECT_EQ (columns ("st_item"), cols);
  EXPECT_EQ (indexes ("st_item").size (), idx.size ());
}

TEST_P (Storage, UpdateAddsMissingColumnsAndCreateDoesNot)
{
  // The table is made by hand with the key alone, so the property "name" is missing from it.
  ASSERT_NE (lostrave_core_query_create_table (lorq, "st_plain", "st_plain", "id"), FALSE);
  EXPECT_EQ (columns ("st_plain"), std::vector<std::string> ({ "id" }));
  // The table exists: creation adds nothing, even for missing properties.
  ASSERT_TRUE (rec (plain)->create_storage (lorq, plain));
  EXPECT_FALSE (contains (columns ("st_plain"), "name"));
  // Updating is the step that compares the class with the table and adds what is missing.
  ASSERT_TRUE (rec (plain)->update_storage (lorq, plain));
  EXPECT_TRUE (contains (columns ("st_plain"), "name"));
  // Records go in through the table.
  client (*s, "INSERT INTO st_plain (name) VALUES ('x')");
  // The insert gave no id, so the row also shows that the database fills in the key itself.
  EXPECT_EQ (lines (client (*s, "SELECT name FROM st_plain")), std::vector<std::string> ({ "x" }));
}

TEST_P (Storage, WorkspaceColumnsWhenEnabled)
{
  // Must come before create_storage, which looks at the connection to decide whether the workspace
  // columns and their indexes belong in the table.
  lostrave_connection_enable_workspace (lorq, TRUE);
  ASSERT_TRUE (rec (plain)->create_storage (lorq, plain));
  std::vector<std::string> cols = columns ("st_plain");
  EXPECT_TRUE (contains (cols, "lostrave_ws_id"));
  EXPECT_TRUE (contains (cols, "lostrave_ws_oid_id"));
  std::vector<std::string> idx = indexes ("st_plain");
  EXPECT_TRUE (contains (idx, "st_plain_lostrave_ws_id_idx"));
  EXPECT_TRUE (contains (idx, "st_plain_lostrave_ws_oid_id_idx"));
}

TEST_P (Storage, ClassWithoutTableAndDeletion)
{
  // Created before the calls so that it catches the message of delete_storage.
  LibraryLog log;
  // A class without a table has nothing to create, so the three operations report success.
  EXPECT_TRUE (rec (tableless)->storage_exists (lorq, tableless));
  EXPECT_TRUE (rec (tableless)->create_storage (lorq, tableless));
  EXPECT_TRUE (rec (tableless)->update_storage (lorq, tableless));
  // Deletion of a table is refused: the call returns false and logs the class name.
  EXPECT_FALSE (rec (plain)->delete_storage (lorq, plain));
  EXPECT_TRUE (log.has ("st_plain delete storage not implemented"));
  // Updating a class whose table is missing fails.
  EXPECT_FALSE (rec (plain)->update_storage (lorq, plain));
}

TEST_P (Storage, ColumnAndIndexOperations)
{
  // No primary key is named, and the table still gets its default key column "id", as checked
  // below.
  ASSERT_TRUE (lostrave_core_query_create_table (lorq, NULL, "st_plain", NULL));
  EXPECT_TRUE (lostrave_core_table_exists (lorq, "st_plain"));
  // The name is data in the lookup, so this text is just a table that does not exist; the
  // following checks on st_plain need the table to be intact.
  EXPECT_FALSE (lostrave_core_table_exists (lorq, "st_plain'; DROP TABLE st_plain; --"));
  EXPECT_TRUE (lostrave_core_query_column_exists (lorq, "st_plain", "id"));

  // A missing default is allowed, but a missing database type is not: the last case must be
  // refused and leave no column behind.
  struct {
    const char *column;
    const char *dbtype;
    GType gtype;
    const char *default_value;
    bool added;
  } cases[] = {
    { "c_int", "integer", G_TYPE_INT, "0", true },
    { "c_text", "varchar(255)", G_TYPE_STRING, "it's; x", true },
    { "c_nodefault", "integer", G_TYPE_INT, nullptr, true },
    { "c_notype", nullptr, G_TYPE_STRING, nullptr, false },
  };
  for (auto &c : cases)
    {
      LostraveDBColumn *mdc = lostrave_core_dbcolumn_new ();
      // The strings are literals that the structure merely points to, so at the end of the pass
      // just the structure is freed.
      mdc->table_name = "st_plain";
      mdc->column_name = c.column;
      mdc->dbtype = c.dbtype;
      mdc->gtype = c.gtype;
      mdc->default_value = c.default_value;
      EXPECT_EQ (lostrave_core_query_add_column (lorq, mdc), c.added) << c.column;
      EXPECT_EQ (lostrave_core_query_column_exists (lorq, "st_plain", c.column), c.added) << c.column;
      // Adding it again answers TRUE without a change.
      if (c.added)
        {
          EXPECT_TRUE (lostrave_core_query_add_column (lorq, mdc));
        }
      g_free (mdc);
    }
  // The quoted default stays data.
  client (*s, "INSERT INTO st_plain (c_int) VALUES (5)");
  // PostgreSQL is left out, as its columns get no default. On the others the row inserted without
  // c_text must hold the default text unchanged, quote and semicolon included.
  if (s->provider != "PostgreSQL")
    {
      EXPECT_EQ (
          lines (client (*s, "SELECT c_text FROM st_plain")), std::vector<std::string> ({ "it's; x" }));
    }

  LostraveDBColumn *mdc = lostrave_core_dbcolumn_new ();
  mdc->table_name = "st_plain";
  mdc->column_name = "c_int";
  EXPECT_TRUE (lostrave_core_query_add_index (lorq, mdc)); // no index wanted
  // Success without an index leaves the name null; the name is filled in when an index is wanted.
  EXPECT_EQ (mdc->index_name, nullptr);
  mdc->index = TRUE;
  EXPECT_TRUE (lostrave_core_query_add_index (lorq, mdc));
  // The name is built from table and column and stored in the structure as allocated memory, which
  // has to be freed before the structure itself.
  EXPECT_STREQ (mdc->index_name, "st_plain_c_int_idx");
  EXPECT_TRUE (lostrave_core_index_exists (lorq, mdc, "st_plain_c_int_idx"));
  EXPECT_FALSE (lostrave_core_index_exists (lorq, mdc, "st_plain_other_idx"));
  EXPECT_TRUE (lostrave_core_query_add_index (lorq, mdc));
  // The repeated call must not add a second index. MySQL and PostgreSQL list the index of the
  // primary key too, which makes 2, while SQLite keeps no separate index for an integer key.
  EXPECT_EQ (indexes ("st_plain").size (), s->provider == "SQLite" ? 1u : 2u); // plus the primary key
  g_free (mdc->index_name);
  g_free (mdc);

  EXPECT_TRUE (lostrave_core_query_create_metadata_columns (lorq, "st_plain"));
  std::vector<std::string> cols = columns ("st_plain");
  auto first = std::find (cols.begin (), cols.end (), "metadata_creator");
  ASSERT_NE (first, cols.end ());
  // Counts from the first metadata column to the end of the table, both ends included. The new
  // columns come after the existing ones, so nothing else may follow "metadata_score".
  EXPECT_EQ (cols.end () - first, 23);
  EXPECT_EQ (cols.back (), "metadata_score");
}

// The database name reaches the tests through GetParam, which picks the server and, through its
// provider, the catalog queries and the expected types.
INSTANTIATE_TEST_SUITE_P (Providers, Storage, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
