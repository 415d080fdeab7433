// Tables, rows with their caches, and table cursors.
#include "test-support.h"

#include <cstring>
#include <fstream>

// Every test starts from a fresh file holding ann, bob and cid under ROWIDs 1 to 3 and one pet
// whose owner is person 2. Tests change it through the library and often read it back with
// sqlite3_shell, which opens the file on its own and so sees what was really stored and not what a
// row's cache answers.
class RowTest : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    file = dir.path ("rows.db");
    db = open_db (file);
    GError *err = NULL;
    // No ROWID is given, so SQLite numbers the persons 1, 2 and 3 and the next insert gets 4, an
    // id several tests expect. The NOT NULL on name is what FailedSaveKeepsPendingValues violates,
    // while age may stay NULL.
    jaskel_queryable_run (Q (),
        "CREATE TABLE person (name TEXT NOT NULL, age INTEGER);"
        "CREATE TABLE pet (name TEXT, owner INTEGER REFERENCES person (ROWID), kind VARCHAR(10));"
        "INSERT INTO person VALUES ('ann', 30); INSERT INTO person VALUES ('bob', 40);"
        "INSERT INTO person VALUES ('cid', 50);"
        "INSERT INTO pet VALUES ('rex', 2, 'dog');",
        &err, NULL);
    ASSERT_EQ (err, nullptr);
    person = jaskel_database_get_table (db, "person", &err);
  }
  void
  TearDown () override
  {
    g_object_unref (person);
    g_object_unref (db);
  }
  JaskelQueryable *
  Q ()
  {
    return JASKEL_QUERYABLE (db);
  }
  // A failed ASSERT here returns from this helper only; the calling test goes on. The streamed
  // err->message is evaluated only when the assertion fails, so a NULL err is not dereferenced on
  // success.
  void
  run (const char *sql)
  {
    GError *err = NULL;
    jaskel_queryable_run (Q (), sql, &err, NULL);
    ASSERT_EQ (err, nullptr) << err->message;
  }
  // Members are destroyed after TearDown, so the references to the table and the database are
  // given up while the directory object still exists.
  TempDir dir;
  std::string file;
  JaskelDatabase *db = nullptr;
  JaskelTable *person = nullptr;
};

TEST_F (RowTest, TableMetadata)
{
  GError *err = NULL;
  EXPECT_EQ (jaskel_table_get_field_count (person), 2);
  EXPECT_EQ (jaskel_table_field_index (person, "age", &err), 1);
  gchar *aff = jaskel_table_field_affinity (person, 0, &err);
  EXPECT_STREQ (aff, "TEXT");
  g_free (aff);
  EXPECT_EQ (jaskel_table_field_affinity_type (person, 0, &err), G_TYPE_STRING);
  // Indexes start at 0, so for a table of two fields 2 is the first invalid one. The error is
  // cleared after each expected failure because a GError must be NULL before it is handed to the
  // next call.
  jaskel_table_field_name (person, 2, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_OUT_OF_RANGE);
  EXPECT_STREQ (err->message, "Invalid field index (2)");
  g_clear_error (&err);
  jaskel_table_field_index (person, "height", &err);
  ASSERT_NE (err, nullptr);
  EXPECT_STREQ (err->message, "Invalid field name (`height')");
  g_clear_error (&err);
  JaskelTable *pet = jaskel_table_new (Q (), "pet");
  // The type lookup goes by the declared type: TEXT above gave G_TYPE_STRING, but VARCHAR(10) is
  // not known and is quoted in the error with its length.
  jaskel_table_field_affinity_type (pet, 2, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_STREQ (err->message, "Unknown datatype (\"VARCHAR(10)\")");
  g_clear_error (&err);
  EXPECT_EQ (jaskel_table_get_foreign_key_count (pet), 1);
  // Foreign keys have their own numbering: owner is field 1 of pet but foreign key 0.
  EXPECT_EQ (jaskel_table_foreign_key_index (pet, "owner", &err), 0);
  gchar *ref = jaskel_table_foreign_key_table_name (pet, 0, &err);
  EXPECT_STREQ (ref, "person");
  g_free (ref);
  JaskelTable *target = jaskel_table_foreign_key_table (pet, 0, &err);
  EXPECT_STREQ (jaskel_table_get_name (target), "person");
  g_object_unref (target);
  // name is a field of pet but not a foreign key, so this lookup must fail even though a field
  // lookup would succeed.
  jaskel_table_foreign_key_index (pet, "name", &err);
  ASSERT_NE (err, nullptr);
  EXPECT_STREQ (err->message, "Invalid foreign key name (`name')");
  g_clear_error (&err);
  // Making an object for a table that does not exist gives no error; it only shows as a field
  // count of 0.
  JaskelTable *none = jaskel_table_new (Q (), "no_such_table");
  EXPECT_EQ (jaskel_table_get_field_count (none), 0);
  g_object_unref (none);
  g_object_unref (pet);
}

TEST_F (RowTest, NamesWithBackticksStayNames)
{
  // Inside backtick quotes SQLite reads a doubled backtick as one, so the real names are we`ird
  // and co`l. The calls below pass these plain names, and every statement built from them has to
  // double the backtick again.
  run ("CREATE TABLE `we``ird` (`co``l` TEXT);");
  JaskelTable *t = jaskel_table_new (Q (), "we`ird");
  EXPECT_EQ (jaskel_table_get_field_count (t), 1);
  JaskelRow *row = jaskel_row_new (t, 0);
  GError *err = NULL;
  jaskel_mutable_record_set_string (JASKEL_MUTABLE_RECORD (row), "co`l", "v", &err);
  jaskel_mutable_record_save (JASKEL_MUTABLE_RECORD (row), &err);
  ASSERT_EQ (err, nullptr);
  // A row made with id 0 has no record yet; saving inserts it and takes over the new ROWID, here 1
  // as the table was empty.
  EXPECT_EQ (jaskel_row_get_id (row), 1);
  gchar *s = jaskel_record_fetch_string (JASKEL_RECORD (row), 0, &err);
  EXPECT_STREQ (s, "v");
  g_free (s);
  JaskelTableCursor *c = jaskel_table_iterator (t);
  // The cursor builds a statement of its own from the table name, so its quoting is checked apart
  // from that of the save.
  EXPECT_TRUE (jaskel_record_set_next (JASKEL_RECORD_SET (c), &err));
  g_object_unref (c);
  g_object_unref (row);
  g_object_unref (t);
  EXPECT_EQ (sqlite3_shell (file, "SELECT `co``l` FROM `we``ird`;"), "v\n");
}

TEST_F (RowTest, NewRowPutAndSave)
{
  JaskelRow *row = jaskel_row_new (person, 0);
  JaskelRecord *rec = JASKEL_RECORD (row);
  JaskelMutableRecord *mut = JASKEL_MUTABLE_RECORD (row);
  GError *err = NULL;
  jaskel_mutable_record_put_string (mut, 0, "dan", &err);
  // A value that was put can be read back before any save.
  gchar *s = jaskel_record_fetch_string (rec, 0, &err);
  EXPECT_STREQ (s, "dan");
  g_free (s);
  // age was never put and the row has no record to read it from, so the fetch is a misuse error
  // instead of a silent 0 or NULL.
  jaskel_record_fetch_int (rec, 1, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_MISUSE);
  EXPECT_STREQ (err->message, "Cannot read field `age` from row not persisted to database.");
  g_clear_error (&err);
  jaskel_mutable_record_put_int (mut, 2, 1, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_STREQ (err->message, "Invalid field index (2)");
  g_clear_error (&err);
  jaskel_mutable_record_set_int (mut, "height", 1, &err);
  ASSERT_NE (err, nullptr);
  g_clear_error (&err);
  std::vector<std::string> sql;
  // Connected only now, so the list starts with what the save sends. The swapped connection passes
  // the vector first and the statement text second; the leading + turns the lambda into the plain
  // function pointer G_CALLBACK needs.
  g_signal_connect_swapped (db, "sql-executed",
      G_CALLBACK (+[] (std::vector<std::string> *v, const gchar *t) { v->push_back (t); }), &sql);
  jaskel_mutable_record_save (mut, &err);
  ASSERT_EQ (err, nullptr);
  EXPECT_EQ (jaskel_row_get_id (row), 4);
  ASSERT_FALSE (sql.empty ());
  // Only fields with a pending value are named. age is left out of the INSERT, so SQLite stores
  // NULL, which the shell shows as dan|1. Just the first statement is compared, so others may
  // follow it.
  EXPECT_EQ (sql[0], "INSERT INTO `person` (`name`) VALUES (:name);");
  EXPECT_EQ (sqlite3_shell (file, "SELECT name, age IS NULL FROM person WHERE rowid = 4;"), "dan|1\n");
  sql.clear ();
  // The first save used up the pending values, so a second one has nothing to write and must send
  // no statement at all.
  jaskel_mutable_record_save (mut, &err);
  EXPECT_TRUE (sql.empty ());
  jaskel_mutable_record_set_int (mut, "age", 5, &err);
  jaskel_mutable_record_save (mut, &err);
  ASSERT_FALSE (sql.empty ());
  // The row has an id by now, so saving updates its record, and again names only the field that
  // was set.
  EXPECT_EQ (sql[0], "UPDATE `person` SET `age` = :age WHERE `ROWID` = :ROWID;");
  EXPECT_EQ (jaskel_record_get_int (rec, "age", &err), 5);
  g_object_unref (row);
  EXPECT_EQ (sqlite3_shell (file, "SELECT age FROM person WHERE rowid = 4;"), "5\n");
}

TEST_F (RowTest, DeleteAndAutoSave)
{
  GError *err = NULL;
  JaskelRow *fresh = jaskel_row_new (person, 0);
  // Deleting a row that was never stored has no record to remove and counts as success.
  jaskel_mutable_record_delete (JASKEL_MUTABLE_RECORD (fresh), &err);
  EXPECT_EQ (err, nullptr);
  g_object_unref (fresh);
  JaskelRow *row = jaskel_table_get (person, 3);
  bool deleted = false;
  g_signal_connect_swapped (row, "deleted", G_CALLBACK (+[] (bool *d) { *d = true; }), &deleted);
  jaskel_mutable_record_delete (JASKEL_MUTABLE_RECORD (row), &err);
  EXPECT_EQ (err, nullptr);
  // After its own delete the row keeps its id and has not emitted "deleted" by this point.
  // NotifyTriggerAndOnDelete shows the other path, where jaskel_row_on_delete emits the signal and
  // resets the id to 0.
  EXPECT_EQ (jaskel_row_get_id (row), 3);
  EXPECT_FALSE (deleted);
  // With auto save on, dropping the last reference may write to the database; it is switched off
  // so that the count below reflects the delete alone.
  jaskel_row_set_auto_save (row, FALSE);
  g_object_unref (row);
  EXPECT_EQ (sqlite3_shell (file, "SELECT count(*) FROM person;"), "2\n");
  row = jaskel_table_get (person, 1);
  // There is no save call here: auto save is on unless switched off, and dropping the last
  // reference writes the pending 31.
  jaskel_mutable_record_set_int (JASKEL_MUTABLE_RECORD (row), "age", 31, &err);
  g_object_unref (row);
  EXPECT_EQ (sqlite3_shell (file, "SELECT age FROM person WHERE rowid = 1;"), "31\n");
}

// What a row's signal handlers saw: the number of "changed" signals and the field indexes of
// "field-changed" in the order they came.
struct FieldChanges {
  int changed = 0;
  std::vector<int> fields;
};

TEST_F (RowTest, CacheFollowsUpdatesOfTheDatabase)
{
  JaskelRow *a = jaskel_table_get (person, 2);
  JaskelRow *b = jaskel_table_get (person, 2);
  // Each get makes a new object even for the same id, so one update has to reach every live row
  // object of that record. That is why both a and b are watched.
  EXPECT_NE (a, b);
  FieldChanges ca, cb;
  g_signal_connect_swapped (a, "changed", G_CALLBACK (+[] (FieldChanges *c) { c->changed++; }), &ca);
  g_signal_connect_swapped (b, "changed", G_CALLBACK (+[] (FieldChanges *c) { c->changed++; }), &cb);
  // Not swapped, unlike the two above: the handler needs the field index, which the signal passes
  // between the row and the user data.
  g_signal_connect (a, "field-changed",
      G_CALLBACK (+[] (JaskelRow *, gint i, FieldChanges *c) { c->fields.push_back (i); }), &ca);
  GError *err = NULL;
  /* Through a transaction: another queryable of the same connection. */
  JaskelTransaction *t = jaskel_transaction_new (Q (), &err);
  jaskel_queryable_run (JASKEL_QUERYABLE (t), "UPDATE person SET age = 41 WHERE rowid = 2;", &err, NULL);
  // The signals have come by the time the run returns, before the commit. Only age differs, 40
  // against 41, so just index 1 is announced.
  EXPECT_EQ (ca.changed, 1);
  EXPECT_EQ (cb.changed, 1);
  EXPECT_EQ (ca.fields, std::vector<int> ({ 1 }));
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (a), 1, &err), 41);
  jaskel_transaction_commit (t, &err);
  g_object_unref (t);
  /* Same values written again: a change, but no field differs. */
  run ("UPDATE person SET age = 41 WHERE rowid = 2;");
  EXPECT_EQ (ca.changed, 2);
  EXPECT_EQ (ca.fields.size (), 1u);
  /* Other rows are not told. */
  run ("UPDATE person SET age = 99 WHERE rowid = 1;");
  EXPECT_EQ (ca.changed, 2);
  jaskel_row_set_auto_save (a, FALSE);
  jaskel_row_set_auto_save (b, FALSE);
  g_object_unref (a);
  g_object_unref (b);
}

/* A record put in place of a row's record under the same id, by a
 * replacing insert or by a delete and a new insert, is what the row's cache
 * holds afterwards; the fields that differ are announced. */
TEST_F (RowTest, CacheFollowsRecordsReplacedUnderItsId)
{
  // The cases share one row and build on each other, so fields is the difference from the case
  // before, not from the fixture. bob, 40 becomes bea, 40 and gives { 0 }; then bea, 41 gives { 1
  // }; then cal, 7 gives { 0, 1 }. Reordering the cases means working these lists out again.
  struct Case {
    const char *what;
    const char *sql;
    const char *name;
    int age;
    std::vector<int> fields;
  } cases[] = {
    { "insert or replace", "INSERT OR REPLACE INTO person (rowid, name, age) VALUES (2, 'bea', 40);", "bea",
        40, { 0 } },
    { "replace", "REPLACE INTO person (rowid, name, age) VALUES (2, 'bea', 41);", "bea", 41, { 1 } },
    { "delete and insert again",
        "DELETE FROM person WHERE rowid = 2; INSERT INTO person (rowid, name, age) VALUES (2, 'cal', 7);",
        "cal", 7, { 0, 1 } },
  };
  JaskelRow *row = jaskel_table_get (person, 2);
  jaskel_row_set_auto_save (row, FALSE);
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      FieldChanges changes;
      // The handler id is kept because changes lives for one pass while the row outlives the loop;
      // without the disconnect below, a later case would call a handler that points to a dead
      // object.
      gulong id = g_signal_connect (row, "field-changed",
          G_CALLBACK (+[] (JaskelRow *, gint i, FieldChanges *fc) { fc->fields.push_back (i); }), &changes);
      // In the last case record 2 is gone between the two statements, yet the row must not stay
      // detached from its id: the insert that follows has to refill the same cache.
      run (c.sql);
      GError *err = NULL;
      gchar *name = jaskel_record_fetch_string (JASKEL_RECORD (row), 0, &err);
      EXPECT_STREQ (name, c.name);
      g_free (name);
      EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (row), 1, &err), c.age);
      EXPECT_EQ (err, nullptr);
      EXPECT_EQ (changes.fields, c.fields);
      g_signal_handler_disconnect (row, id);
    }
  g_object_unref (row);
}

TEST_F (RowTest, CacheSwitchAndOtherConnections)
{
  JaskelRow *row = jaskel_table_get (person, 1);
  jaskel_row_set_auto_save (row, FALSE);
  GError *err = NULL;
  // This read makes sure that 30 was seen before the file is changed from outside.
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (row), 1, &err), 30);
  /* A change made by another process is not seen by the cache ... */
  sqlite3_shell (file, "UPDATE person SET age = 33 WHERE rowid = 1;");
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (row), 1, &err), 30);
  /* ... but reading without the cache asks the database. */
  int changes = 0;
  g_signal_connect_swapped (row, "field-changed", G_CALLBACK (+[] (int *n) { (*n)++; }), &changes);
  jaskel_row_set_enable_cache (row, FALSE);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (row), 1, &err), 33);
  // Switching the cache on again must not bring back the old 30.
  jaskel_row_set_enable_cache (row, TRUE);
  EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (row), 1, &err), 33);
  // The move from 30 to 33 was found by reading, not through an update on this connection, and is
  // not announced as a field change.
  EXPECT_EQ (changes, 0);
  g_object_unref (row);
}

TEST_F (RowTest, CompareAndForeignRows)
{
  EXPECT_EQ (jaskel_row_compare (NULL, NULL), 0);
  JaskelRow *r5 = jaskel_row_new (person, 5), *r3 = jaskel_row_new (person, 3);
  JaskelRow *big = jaskel_row_new (person, G_GINT64_CONSTANT (1) << 40), *zero = jaskel_row_new (person, 0);
  EXPECT_EQ (jaskel_row_compare (NULL, r5), -1);
  // The result is the difference of the ids, 5 - 3 = 2, with NULL sorting before any row. For 2^40
  // against 0 the difference does not fit a gint and is held at G_MAXINT; plain truncation to 32
  // bits would give 0 and make the two rows look equal.
  EXPECT_EQ (jaskel_row_compare (r5, r3), 2);
  EXPECT_EQ (jaskel_row_compare (big, zero), G_MAXINT);
  for (JaskelRow *r : { r5, r3, big, zero })
    {
      jaskel_row_set_auto_save (r, FALSE);
      g_object_unref (r);
    }
  GError *err = NULL;
  JaskelTable *pet = jaskel_table_new (Q (), "pet");
  JaskelRow *rex = jaskel_table_get (pet, 1);
  // rex holds 2 in owner, and the foreign key of that field names person, so the result is the row
  // of person with id 2. The caller owns the reference.
  JaskelRow *owner = jaskel_record_get_foreign_row (JASKEL_RECORD (rex), "owner", &err);
  ASSERT_NE (owner, nullptr);
  EXPECT_EQ (jaskel_row_get_id (owner), 2);
  gchar *name = jaskel_record_get_string (JASKEL_RECORD (owner), "name", &err);
  EXPECT_STREQ (name, "bob");
  g_free (name);
  g_object_unref (owner);
  // The same lookup from a query result: here the foreign key has to be found for column 0 of a
  // SELECT, with no row of pet involved.
  JaskelQueryResult *r = jaskel_queryable_execute (Q (), "SELECT owner FROM pet", &err, NULL);
  JaskelRow *via = jaskel_record_fetch_foreign_row (JASKEL_RECORD (r), 0, &err);
  ASSERT_NE (via, nullptr) << (err ? err->message : "");
  EXPECT_EQ (jaskel_row_get_id (via), 2);
  g_object_unref (via);
  g_object_unref (r);
  g_object_unref (rex);
  g_object_unref (pet);
}

TEST_F (RowTest, CursorWalksInSortOrder)
{
  GError *err = NULL;
  JaskelTableCursor *c = jaskel_table_iterator (person);
  JaskelCursor *cur = JASKEL_CURSOR (c);
  int offsets = 0;
  // Counts offset notifications, so the test can tell a real move from a refused one: the moves to
  // 0 and to 2 give two.
  g_signal_connect_swapped (c, "notify::offset", G_CALLBACK (+[] (int *n) { (*n)++; }), &offsets);
  EXPECT_TRUE (jaskel_cursor_move_to (cur, 0, &err));
  JaskelRow *row = JASKEL_ROW (jaskel_cursor_get (cur, &err));
  EXPECT_EQ (jaskel_row_get_id (row), 1);
  JaskelRow *again = JASKEL_ROW (jaskel_cursor_get (cur, &err));
  // The cursor hands out a new row object on each get, even without moving, and each has to be
  // released by the caller.
  EXPECT_NE (row, again);
  EXPECT_EQ (jaskel_row_get_id (again), 1);
  g_object_unref (row);
  g_object_unref (again);
  EXPECT_TRUE (jaskel_cursor_move_to (cur, 2, &err));
  row = JASKEL_ROW (jaskel_cursor_get (cur, &err));
  EXPECT_EQ (jaskel_row_get_id (row), 3);
  g_object_unref (row);
  EXPECT_EQ (offsets, 2);
  // Three rows have offsets 0 to 2. A move past the end fails without disturbing the cursor, which
  // stays at 2 and sends no notification.
  EXPECT_FALSE (jaskel_cursor_move_to (cur, 3, &err));
  ASSERT_NE (err, nullptr);
  EXPECT_STREQ (err->message, "Parameter out of range");
  g_clear_error (&err);
  EXPECT_EQ (jaskel_table_cursor_get_offset (c), 2);
  EXPECT_EQ (offsets, 2);
  jaskel_cursor_first (cur, &err);
  jaskel_cursor_last (cur, &err);
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (jaskel_table_cursor_get_offset (c), 2);
  EXPECT_TRUE (jaskel_cursor_previous (cur, &err));
  EXPECT_EQ (jaskel_table_cursor_get_offset (c), 1);
  g_object_unref (c);

  // Built from properties instead of jaskel_table_iterator so that the order can be given. The
  // sort column is set before the first step; ages 50, 40, 30 then give ids 3, 2, 1.
  JaskelTableCursor *d = JASKEL_TABLE_CURSOR (g_object_new (
      JASKEL_TYPE_TABLE_CURSOR, "table", person, "sort-order", JASKEL_SORT_ORDER_DESCENDING, NULL));
  jaskel_table_cursor_set_sort_column (d, "age");
  std::vector<gint64> ids;
  // A new cursor stands before its first row, so next comes ahead of the first get and no row is
  // skipped.
  while (jaskel_record_set_next (JASKEL_RECORD_SET (d), &err))
    {
      JaskelRow *r = JASKEL_ROW (jaskel_cursor_get (JASKEL_CURSOR (d), &err));
      ids.push_back (jaskel_row_get_id (r));
      g_object_unref (r);
    }
  EXPECT_EQ (ids, std::vector<gint64> ({ 3, 2, 1 }));
  g_object_unref (d);

  run ("CREATE TABLE empty (x);");
  JaskelTable *et = jaskel_table_new (Q (), "empty");
  JaskelTableCursor *e = jaskel_table_iterator (et);
  EXPECT_FALSE (jaskel_record_set_next (JASKEL_RECORD_SET (e), &err));
  // With no row under the cursor, get returns NULL and also sets an out of range error, so the
  // caller can tell why.
  EXPECT_EQ (jaskel_cursor_get (JASKEL_CURSOR (e), &err), nullptr);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->code, JASKEL_ERROR_OUT_OF_RANGE);
  g_clear_error (&err);
  g_object_unref (e);
  g_object_unref (et);
}

TEST_F (RowTest, CursorVisitsRowsWithIdsOfZeroAndBelow)
{
  // An id of 0 elsewhere means a row not yet stored, and -5 is below it; the cursor must take
  // neither as a sign that there is no row. By ROWID the walk goes -5, 0, 7.
  run ("CREATE TABLE odd (x); INSERT INTO odd (ROWID, x) VALUES (0, 'zero');"
       "INSERT INTO odd (ROWID, x) VALUES (-5, 'minus five'); INSERT INTO odd (ROWID, x) VALUES (7, "
       "'seven');");
  JaskelTable *t = jaskel_table_new (Q (), "odd");
  JaskelTableCursor *c = jaskel_table_iterator (t);
  GError *err = NULL;
  int rows = 0;
  while (jaskel_record_set_next (JASKEL_RECORD_SET (c), &err))
    rows++;
  EXPECT_EQ (err, nullptr);
  EXPECT_EQ (rows, 3);
  // The call of next that returned FALSE leaves the cursor on the last row: the offset is 2 and
  // not 3, and get still returns row 7.
  EXPECT_EQ (jaskel_table_cursor_get_offset (c), 2);
  JaskelRow *row = JASKEL_ROW (jaskel_cursor_get (JASKEL_CURSOR (c), &err));
  ASSERT_NE (row, nullptr);
  EXPECT_EQ (jaskel_row_get_id (row), 7);
  g_object_unref (row);
  g_object_unref (c);
  g_object_unref (t);
}

TEST_F (RowTest, CursorReportsStatementErrors)
{
  GError *err = NULL;
  JaskelTableCursor *c = JASKEL_TABLE_CURSOR (g_object_new (JASKEL_TYPE_TABLE_CURSOR, "table", person, NULL));
  // Setting the column has no way to report an error, so a wrong name shows only when the cursor
  // is first used.
  jaskel_table_cursor_set_sort_column (c, "no_such_column");
  EXPECT_FALSE (jaskel_record_set_next (JASKEL_RECORD_SET (c), &err));
  ASSERT_NE (err, nullptr);
  EXPECT_NE (strstr (err->message, "Unable to create table cursor"), nullptr) << err->message;
  g_clear_error (&err);
  EXPECT_FALSE (jaskel_cursor_move_to (JASKEL_CURSOR (c), 0, &err));
  ASSERT_NE (err, nullptr);
  // A broken statement must not pass for a position beyond the end, which a caller could take for
  // a short or empty table.
  EXPECT_NE (err->code, JASKEL_ERROR_OUT_OF_RANGE);
  g_clear_error (&err);
  // Nothing is returned here, so the error is the only sign of failure.
  jaskel_cursor_last (JASKEL_CURSOR (c), &err);
  EXPECT_NE (err, nullptr);
  g_clear_error (&err);
  g_object_unref (c);
}

// A table made WITHOUT ROWID has no ROWID to walk by: the cursor says so,
// naming the table and its kind, rather than reporting some missing column.
TEST (CursorDamage, TableWithoutRowidIsNamedAsSuch)
{
  TempDir dir;
  GError *err = NULL;
  JaskelDatabase *db = open_db (dir.path ("norowid.db"));
  // In an ordinary table id would be another name for the ROWID; WITHOUT ROWID takes that away, so
  // the column does not help the cursor.
  jaskel_queryable_run (JASKEL_QUERYABLE (db),
      "CREATE TABLE k (id INTEGER PRIMARY KEY, v) WITHOUT ROWID; WITH RECURSIVE n(i) AS (SELECT 1 "
      "UNION ALL SELECT i + 1 FROM n WHERE i < 500) INSERT INTO k SELECT i, i * 2 FROM n;",
      &err, NULL);
  ASSERT_EQ (err, nullptr);
  JaskelTable *t = jaskel_table_new (JASKEL_QUERYABLE (db), "k");
  JaskelTableCursor *c = jaskel_table_iterator (t);
  // Making the table object and the cursor succeeds; the error comes with the first step.
  EXPECT_FALSE (jaskel_record_set_next (JASKEL_RECORD_SET (c), &err));
  ASSERT_NE (err, nullptr);
  EXPECT_NE (strstr (err->message, "table `k' is a WITHOUT ROWID table"), nullptr) << err->message;
  g_clear_error (&err);
  g_object_unref (c);
  g_object_unref (t);
  g_object_unref (db);
}

TEST (CursorDamage, MalformedTableIsAnErrorNotAnEnd)
{
  TempDir dir;
  std::string file = dir.path ("damaged.db");
  GError *err = NULL;
  JaskelDatabase *db = open_db (file);
  // Each value is padded to 200 characters, so 200 rows take over 40000 bytes and spread across
  // many pages. Damage to one page then leaves others readable.
  jaskel_queryable_run (JASKEL_QUERYABLE (db),
      "CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
      "WHERE i < 200) INSERT INTO t SELECT printf('%200d', i) FROM n;",
      &err, NULL);
  ASSERT_EQ (err, nullptr);
  // Closed before the file is edited and opened again afterwards, so that the new connection reads
  // the damaged page from the file and not an earlier copy from memory.
  g_object_unref (db);

  /* Overwrite the header of one of the table's leaf pages. */
  {
    // Opening for both reading and writing keeps the contents, where writing alone would empty the
    // file. The enclosing block closes the stream, and so flushes it, before the database is
    // reopened.
    std::fstream f (file, std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes this is offset 16384, the start of the fifth page.
    f.seekp (4 * 4096);
    f.write ("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
  }

  db = open_db (file);
  JaskelTable *t = jaskel_table_new (JASKEL_QUERYABLE (db), "t");
  JaskelTableCursor *c = jaskel_table_iterator (t);
  int rows = 0;
  // next returns FALSE both at the end and on an error, so err has to be looked at after the loop.
  // Rows ahead of the damage may still be delivered, hence only an upper bound on the count.
  while (jaskel_record_set_next (JASKEL_RECORD_SET (c), &err))
    rows++;
  EXPECT_LT (rows, 200);
  ASSERT_NE (err, nullptr);
  EXPECT_NE (strstr (err->message, "malformed"), nullptr) << err->message;
  g_clear_error (&err);
  g_object_unref (c);
  g_object_unref (t);
  g_object_unref (db);
}

TEST_F (RowTest, FailedSaveKeepsPendingValues)
{
  JaskelRow *row = jaskel_row_new (person, 0);
  JaskelMutableRecord *mut = JASKEL_MUTABLE_RECORD (row);
  GError *err = NULL;
  // name is left unset, so the INSERT breaks its NOT NULL constraint.
  jaskel_mutable_record_set_int (mut, "age", 20, &err);
  jaskel_mutable_record_save (mut, &err);
  ASSERT_NE (err, nullptr);
  EXPECT_EQ (err->domain, JASKEL_ERROR);
  EXPECT_EQ (err->code, JASKEL_ERROR_CONSTRAINT);
  g_clear_error (&err);
  // The failed save must leave the row as it was: still without an id, and with 20 still pending,
  // so that adding the name and saving again stores both values.
  EXPECT_EQ (jaskel_row_get_id (row), 0);
  EXPECT_EQ (jaskel_record_get_int (JASKEL_RECORD (row), "age", &err), 20);
  jaskel_mutable_record_set_string (mut, "name", "eve", &err);
  jaskel_mutable_record_save (mut, &err);
  ASSERT_EQ (err, nullptr);
  EXPECT_EQ (jaskel_row_get_id (row), 4);
  g_object_unref (row);
  EXPECT_EQ (sqlite3_shell (file, "SELECT name, age FROM person WHERE rowid = 4;"), "eve|20\n");
}

// Stands in for the library's notify function and records its calls as "table:id", for example
// "person:1". Argument 1 is the table name and argument 2 the row id; argument 0 is not looked at.
// It returns NULL, as only the call itself matters.
static GValue *
notify_function (JaskelUserFunctionContext *, GValueArray *args, gpointer data, GError **)
{
  auto *seen = (std::vector<std::string> *) data;
  gchar *s = g_strdup_printf ("%s:%" G_GINT64_FORMAT, g_value_get_string (g_value_array_get_nth (args, 1)),
      g_value_get_int64 (g_value_array_get_nth (args, 2)));
  seen->push_back (s);
  g_free (s);
  return NULL;
}

TEST_F (RowTest, NotifyTriggerAndOnDelete)
{
  std::vector<std::string> seen;
  // Registered before any update, because the triggers call the function by this name with three
  // arguments and would fail without it.
  jaskel_database_register_scalar_function (db, "__Jaskel_notify", 3, notify_function, &seen);
  GError *err = NULL;
  jaskel_table_register_notify_triggers (person, &err);
  ASSERT_EQ (err, nullptr);
  run ("UPDATE person SET age = age + 1 WHERE rowid IN (1, 3);");
  // One call for each updated record; person 2 is outside the WHERE and is not reported.
  EXPECT_EQ (seen, std::vector<std::string> ({ "person:1", "person:3" }));
  JaskelRow *row = jaskel_table_get (person, 2);
  bool deleted = false;
  g_signal_connect_swapped (row, "deleted", G_CALLBACK (+[] (bool *d) { *d = true; }), &deleted);
  // Only the row object is told; record 2 stays in the table. The row then drops its id, so the
  // update below, though it does change a record, must no longer reach it.
  jaskel_row_on_delete (row);
  EXPECT_TRUE (deleted);
  EXPECT_EQ (jaskel_row_get_id (row), 0);
  int changed = 0;
  g_signal_connect_swapped (row, "changed", G_CALLBACK (+[] (int *n) { (*n)++; }), &changed);
  run ("UPDATE person SET age = 1 WHERE rowid = 2;");
  EXPECT_EQ (changed, 0);
  g_object_unref (row);
}

/* Table objects dropped on one thread while another thread's updates reach
 * the same table name: the update hook must never see a table that is
 * already being finalized. */
TEST_F (RowTest, TableDroppedWhileAnotherThreadUpdates)
{
  LogCapture log;
  // Lives on this function's stack and is used by the writer, so the thread has to be joined
  // before the test returns.
  struct Shared {
    JaskelDatabase *db;
    gint stop;
  } shared = { db, 0 };
  GThread *writer = g_thread_new (
      "writer",
      [] (gpointer data) -> gpointer {
        Shared *s = (Shared *) data;
        while (!g_atomic_int_get (&s->stop))
          {
            GError *err = NULL;
            JaskelQueryResult *r = jaskel_queryable_execute (
                JASKEL_QUERYABLE (s->db), "UPDATE person SET age = age + 1 WHERE ROWID = 1;", &err, NULL);
            // An update may fail and give no result. Such errors are dropped, since this test
            // judges only by the messages that were logged.
            if (r)
              g_object_unref (r);
            g_clear_error (&err);
          }
        return NULL;
      },
      &shared);
  // The monotonic clock counts microseconds, so the loop runs for 1.5 seconds. Each pass makes and
  // drops a table, giving the writer's updates many chances to fall into the middle of a drop.
  gint64 end = g_get_monotonic_time () + 1500 * 1000;
  while (g_get_monotonic_time () < end)
    {
      JaskelTable *t = jaskel_table_new (Q (), "person");
      g_object_unref (t);
    }
  g_atomic_int_set (&shared.stop, 1);
  // The log is read only after the writer has ended, so nothing is added to it during the loop.
  g_thread_join (writer);
  for (const std::string &m : log.messages)
    ADD_FAILURE () << m;
}

/* Rolling back undoes what the rows' caches were told: after a rollback,
 * whether of the outermost transaction or of one nested in another, and
 * whether synchronous or not, a cached row answers what the file holds and
 * announces the fields that went back. */
TEST_F (RowTest, CacheFollowsRollbacks)
{
  // Each case ends with the record back at bob, 40, so unlike the replaced records above the cases
  // do not depend on each other.
  struct Case {
    const char *what;
    bool nested;
    bool async;
  } cases[] = {
    { "outermost", false, false },
    { "nested", true, false },
    { "asynchronous", false, true },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.what);
      JaskelRow *row = jaskel_table_get (person, 2);
      jaskel_row_set_auto_save (row, FALSE);
      FieldChanges changes;
      g_signal_connect (row, "field-changed",
          G_CALLBACK (+[] (JaskelRow *, gint i, FieldChanges *fc) { fc->fields.push_back (i); }), &changes);
      GError *err = NULL;
      JaskelTransaction *outer = c.nested ? jaskel_transaction_new (Q (), &err) : NULL;
      // In the nested case t is opened on outer, otherwise on the database itself; the rest of the
      // test is the same for both.
      JaskelTransaction *t = jaskel_transaction_new (outer ? JASKEL_QUERYABLE (outer) : Q (), &err);
      ASSERT_EQ (err, nullptr);
      jaskel_queryable_run (
          JASKEL_QUERYABLE (t), "UPDATE person SET name = 'zed', age = 77 WHERE rowid = 2;", &err, NULL);
      ASSERT_EQ (err, nullptr);
      // The cache takes up the new values while the transaction is still open, which is why a
      // rollback has something to undo.
      EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (row), 1, &err), 77);
      EXPECT_EQ (changes.fields, std::vector<int> ({ 0, 1 }));
      // Emptied so that the check after the rollback sees only what the rollback announced.
      changes.fields.clear ();
      if (c.async)
        {
          bool done = false;
          jaskel_transaction_rollback_async (
              t,
              +[] (GObject *src, GAsyncResult *res, gpointer data) {
                GError *e = NULL;
                jaskel_transaction_rollback_finish (JASKEL_TRANSACTION (src), res, &e);
                EXPECT_EQ (e, nullptr);
                g_clear_error (&e);
                *(bool *) data = true;
              },
              &done);
          // done is a local that the callback writes through a pointer, so the test waits here
          // until the callback has run.
          ASSERT_TRUE (run_until (done));
        }
      else
        {
          jaskel_transaction_rollback (t, &err);
          ASSERT_EQ (err, nullptr);
        }
      EXPECT_EQ (jaskel_record_fetch_int (JASKEL_RECORD (row), 1, &err), 40);
      gchar *name = jaskel_record_fetch_string (JASKEL_RECORD (row), 0, &err);
      EXPECT_STREQ (name, "bob");
      g_free (name);
      // zed goes back to bob and 77 to 40, so both fields are announced a second time.
      EXPECT_EQ (changes.fields, std::vector<int> ({ 0, 1 }));
      EXPECT_EQ (err, nullptr);
      g_object_unref (t);
      if (outer)
        {
          // Committing the outer transaction must not bring back the inner one's update; the file
          // is read afterwards to prove it.
          jaskel_transaction_commit (outer, &err);
          EXPECT_EQ (err, nullptr);
          g_object_unref (outer);
        }
      EXPECT_EQ (sqlite3_shell (file, "SELECT name, age FROM person WHERE rowid = 2;"), "bob|40\n");
      g_object_unref (row);
    }
}
