// Error codes, their texts and the enumerations' text forms.
#include "test-support.h"

// Checks how SQLite result codes become GError values and how errors map back to codes, how the
// enumerations are read from and written as text, and what the version calls report. The first two
// tests cover the two directions of the mapping, comparing domain, code and message. The last two
// tests build bare objects and run each call through a lambda with its own LogCapture, so each
// refusal is counted by itself. One GError is passed to the successive calls there and has to stay
// NULL, because a refusal shows in the log and the return value, not in the error.
TEST (Errors, ResultCodesBecomeErrors)
{
  struct Case {
    int rc;
    int code;
    const char *text;
  };
  // Code and text do not depend on each other: 100 has a text of its own and still gives code 0,
  // while 12, 15 and -3 give code 0 together with the fallback text. 5, 19 and 26 keep their
  // number.
  const Case cases[] = {
    { 5, 5, "The database file is locked" },
    { 12, 0, "An unknown error occured" },
    { 15, 0, "An unknown error occured" },
    { 100, 0, "sqlite3_step() has another row ready" },
    { 19, 19, "Abort due to constraint violation" },
    { 26, 26, "File opened that is not a database file" },
    { -3, 0, "An unknown error occured" },
  };
  for (const Case &c : cases)
    {
      // GLib wants an error location to be NULL before a function sets it, so each round starts
      // with a fresh one and frees it at the end.
      GError *err = NULL;
      EXPECT_FALSE (jaskel_error_if_not_ok (c.rc, NULL, &err));
      // This has to be an ASSERT: the lines below read through err and would crash on NULL.
      ASSERT_NE (err, nullptr);
      EXPECT_EQ (err->domain, JASKEL_ERROR);
      EXPECT_EQ (err->code, c.code) << c.rc;
      EXPECT_STREQ (err->message, c.text);
      g_error_free (err);
    }
  // Zero is SQLITE_OK, so the call returns TRUE and leaves the error location as it was.
  GError *err = NULL;
  EXPECT_TRUE (jaskel_error_if_not_ok (0, NULL, &err));
  EXPECT_EQ (err, nullptr);
  EXPECT_STREQ (jaskel_sqlite_errstr (101), "sqlite3_step() has finished executing");
  // The same string gives the same quark, so this equality pins the exact spelling of the domain's
  // name.
  EXPECT_EQ (g_quark_from_string ("jaskel_error-quark"), JASKEL_ERROR);
}

TEST (Errors, CodeFromError)
{
  // SQLite has no result code for this error, so it comes back as 1, the generic SQLITE_ERROR.
  GError *e = g_error_new_literal (JASKEL_ERROR, JASKEL_ERROR_NO_SQL, "x");
  EXPECT_EQ (jaskel_sqlite_code_from_error (e), 1);
  g_error_free (e);
  e = g_error_new_literal (JASKEL_ERROR, JASKEL_ERROR_CONSTRAINT, "x");
  EXPECT_EQ (jaskel_sqlite_code_from_error (e), 19);
  g_error_free (e);
  // The number is the same 19 as above, but the domain is foreign. The answer is 1, so a code
  // counts only together with the library's own domain.
  e = g_error_new_literal (G_IO_ERROR, 19, "x");
  EXPECT_EQ (jaskel_sqlite_code_from_error (e), 1);
  g_error_free (e);
}

TEST (Enums, TextForms)
{
  EXPECT_EQ (jaskel_journal_mode_from_string ("wal"), JASKEL_JOURNAL_MODE_WAL);
  // Unknown text is no failure but selects a default: DELETE here, FULL for the synchronous mode
  // below.
  EXPECT_EQ (jaskel_journal_mode_from_string ("nonsense"), JASKEL_JOURNAL_MODE_DELETE);
  // The digits that SQLite uses for these settings are accepted as well as the names.
  EXPECT_EQ (jaskel_temp_store_mode_from_string ("2"), JASKEL_TEMP_STORE_MODE_MEMORY);
  EXPECT_EQ (jaskel_synchronous_mode_from_string ("1"), JASKEL_SYNCHRONOUS_MODE_NORMAL);
  EXPECT_EQ (jaskel_synchronous_mode_from_string ("bogus"), JASKEL_SYNCHRONOUS_MODE_FULL);
  EXPECT_EQ (jaskel_locking_mode_from_string ("exclusive"), JASKEL_LOCKING_MODE_EXCLUSIVE);
  EXPECT_STREQ (jaskel_encoding_to_string (JASKEL_ENCODING_UTF_16LE), "UTF-16le");
  EXPECT_STREQ (jaskel_transaction_type_to_string (JASKEL_TRANSACTION_TYPE_IMMEDIATE), "IMMEDIATE");
  {
    // The capture lives only in this block. The lower-case name is accepted silently, while
    // "latin1" is logged and falls back to UTF-8.
    LogCapture log;
    EXPECT_EQ (jaskel_encoding_from_string ("utf-16le"), JASKEL_ENCODING_UTF_16LE);
    EXPECT_TRUE (log.messages.empty ());
    EXPECT_EQ (jaskel_encoding_from_string ("latin1"), JASKEL_ENCODING_UTF_8);
    EXPECT_TRUE (log.contains ("Invalid encoding (latin1)."));
  }
  // The class reference keeps the value table loaded. The entries point into that table, so they
  // are read before the unref and not freed.
  GEnumClass *k = (GEnumClass *) g_type_class_ref (JASKEL_TYPE_TRANSACTION_STATUS);
  EXPECT_STREQ (g_enum_get_value (k, 2)->value_nick, "rolled-back");
  EXPECT_STREQ (g_enum_get_value (k, 2)->value_name, "JASKEL_TRANSACTION_STATUS_ROLLED_BACK");
  g_type_class_unref (k);
  GFlagsClass *f = (GFlagsClass *) g_type_class_ref (JASKEL_TYPE_FILE_MODE);
  EXPECT_STREQ (g_flags_get_first_value (f, 4)->value_nick, "create");
  g_type_class_unref (f);
  EXPECT_STREQ (g_type_name (JASKEL_TYPE_SORT_ORDER), "JaskelSortOrder");
}

TEST (Versions, Numbers)
{
  // The caller owns this string and releases it with g_free.
  gchar *api = jaskel_version_api ();
  EXPECT_STREQ (api, "0.2");
  g_free (api);
  EXPECT_EQ (jaskel_version_library (), 2000);
  // Compared with what the SQLite in use reports at run time, so the test does not depend on one
  // release.
  EXPECT_EQ (jaskel_version_sqlite_library (), sqlite3_libversion_number ());
}

// Objects made with g_object_new () alone, without the database or query
// they work on (as a language binding makes them): each call refuses with
// a critical and a neutral answer instead of ending the process.
TEST (Errors, ObjectsWithoutWhatTheyWorkOnRefuse)
{
  // Expects exactly one message per call: none means that the call was not refused, two that it
  // went on after the first complaint. The label in what names the failing call.
  const auto refuses = [] (const char *what, auto &&call) {
    LogCapture log;
    call ();
    EXPECT_EQ (log.messages.size (), 1u) << what;
  };
  auto *query = (JaskelQuery *) g_object_new (JASKEL_TYPE_QUERY, NULL);
  auto *result = (JaskelQueryResult *) g_object_new (JASKEL_TYPE_QUERY_RESULT, NULL);
  auto *database = (JaskelDatabase *) g_object_new (JASKEL_TYPE_DATABASE, NULL);
  auto *table = (JaskelTable *) g_object_new (JASKEL_TYPE_TABLE, NULL);
  auto *transaction = (JaskelTransaction *) g_object_new (JASKEL_TYPE_TRANSACTION, NULL);
  GError *error = NULL;
  refuses ("a result of the query", [&] { EXPECT_EQ (jaskel_query_result_new (query, &error), nullptr); });
  refuses ("the query's table", [&] { EXPECT_EQ (jaskel_query_get_table (query, &error), nullptr); });
  refuses ("printing the query", [&] { jaskel_query_print_table (query, NULL, &error); });
  refuses ("executing it later", [&] { jaskel_query_execute_async (query, NULL, NULL, NULL); });
  refuses ("preparing it", [&] { EXPECT_FALSE (jaskel_query_init (query, NULL, &error)); });
  EXPECT_EQ (error, nullptr);
  refuses ("completing the result", [&] { jaskel_query_result_complete (result, &error); });
  refuses ("a checkpoint", [&] { jaskel_database_wal_checkpoint (database, NULL, &error); });
  refuses ("a backup", [&] { jaskel_database_backup (database, "unused", &error); });
  refuses ("the common functions", [&] { jaskel_database_register_common_functions (database); });
  refuses ("a row", [&] { EXPECT_EQ (jaskel_table_get (table, 1), nullptr); });
  refuses ("the triggers", [&] { jaskel_table_register_notify_triggers (table, &error); });
  refuses ("a commit", [&] { jaskel_transaction_commit_async (transaction, NULL, NULL); });
  EXPECT_EQ (error, nullptr);
  g_object_unref (transaction);
  g_object_unref (table);
  g_object_unref (database);
  g_object_unref (result);
  g_object_unref (query);
}

// The same for calls that take such objects as arguments.
TEST (Errors, ArgumentsWithoutWhatTheyWorkOnAreRefused)
{
  auto *unopened = (JaskelDatabase *) g_object_new (JASKEL_TYPE_DATABASE, NULL);
  auto *table = (JaskelTable *) g_object_new (JASKEL_TYPE_TABLE, NULL);
  auto *result = (JaskelQueryResult *) g_object_new (JASKEL_TYPE_QUERY_RESULT, NULL);
  GError *error = NULL;
  const auto refuses = [] (const char *what, auto &&call) {
    LogCapture log;
    call ();
    EXPECT_EQ (log.messages.size (), 1u) << what;
  };
  // The same unopened database stands for both ends of the backup.
  refuses ("a backup", [&] { EXPECT_EQ (jaskel_backup_new (unopened, unopened, &error), nullptr); });
  refuses ("an unnamed table", [&] { jaskel_database_register_orm_table (unopened, table); });
  refuses ("a row", [&] { EXPECT_EQ (jaskel_row_new (table, 1), nullptr); });
  // FALSE with a NULL error is also how an ordinary end of rows looks, so the logged message is
  // what tells this refusal apart.
  refuses (
      "the next row", [&] { EXPECT_FALSE (jaskel_record_set_next (JASKEL_RECORD_SET (result), &error)); });
  EXPECT_EQ (error, nullptr);
  g_object_unref (result);
  g_object_unref (table);
  g_object_unref (unopened);
}
