/*
 * Runs LostraveTransaction against real databases: begin, commit, rollback, a begin inside an open
 * transaction and a commit without one. The fixture opens the repository and recreates a
 * one-column table; the tests insert rows through the same connection that the transaction uses
 * and then count what is left. Failures are read from the error code and text that the transaction
 * leaves on the shared connection object.
 */
#include <gtest/gtest.h>

#include "lostrave_private.h"
#include "test-support.h"
#include "log-guard.h"

using namespace xevostra_test;

namespace {
class Transactions : public ProviderTest {
protected:
  void
  SetUp () override
  {
    open_repository ();
    // A skip or fatal failure inside open_repository ends only that helper, so it has to be tested
    // here before the connection is used.
    if (IsSkipped () || HasFatalFailure ())
      return;
    cnc = lorq->priv->connection;
    exec ("DROP TABLE IF EXISTS lorq_tx_test");
    exec ("CREATE TABLE lorq_tx_test (id INTEGER)");
  }
  void
  TearDown () override
  {
    ProviderTest::TearDown ();
  }
  // The ASSERT leaves only this helper, so a test goes on after a failed statement. The message is
  // evaluated only on failure, which is why a NULL error is not dereferenced.
  void
  exec (const char *sql)
  {
    GError *error = NULL;
    gda_connection_execute_non_select_command (cnc, sql, &error);
    ASSERT_EQ (error, nullptr) << sql << ": " << error->message;
  }
  int
  rows ()
  {
    GError *error = NULL;
    GdaDataModel *m = gda_connection_execute_select_command (cnc, "SELECT id FROM lorq_tx_test", &error);
    EXPECT_NE (m, nullptr);
    // -1 marks a failed query, so it cannot pass for an empty table.
    int n = m != nullptr ? gda_data_model_get_n_rows (m) : -1;
    g_clear_object (&m);
    g_clear_error (&error);
    return n;
  }
  GdaConnection *cnc = nullptr;
};
} // namespace

TEST_P (Transactions, CommitAndRollback)
{
  LostraveTransaction *t = lostrave_transaction_new (lorq);
  ASSERT_TRUE (lostrave_transaction_begin (t)) << lorq->error_text;
  exec ("INSERT INTO lorq_tx_test VALUES (1)");
  EXPECT_TRUE (lostrave_transaction_get_status (t));
  ASSERT_TRUE (lostrave_transaction_rollback (t)) << lorq->error_text;
  EXPECT_EQ (rows (), 0);

  // The same object begins again after its rollback; one transaction object can serve several
  // rounds.
  ASSERT_TRUE (lostrave_transaction_begin (t));
  exec ("INSERT INTO lorq_tx_test VALUES (2)");
  ASSERT_TRUE (lostrave_transaction_commit (t)) << lorq->error_text;
  EXPECT_EQ (rows (), 1);
  g_object_unref (t);
}

TEST_P (Transactions, NestedBeginIsRefusedAndRolledBack)
{
  LostraveTransaction *outer = lostrave_transaction_new (lorq);
  LostraveTransaction *inner = lostrave_transaction_new (lorq);
  ASSERT_TRUE (lostrave_transaction_begin (outer));
  exec ("INSERT INTO lorq_tx_test VALUES (1)");
  // A second transaction inside the first is the provider's to refuse or
  // nest; either way a rollback of the outer one leaves nothing.
  bool nested = lostrave_transaction_begin (inner);
  if (nested)
    {
      exec ("INSERT INTO lorq_tx_test VALUES (2)");
      lostrave_transaction_rollback (inner);
    }
  else
    EXPECT_EQ (lorq->error_code, -14);
  EXPECT_TRUE (lostrave_transaction_rollback (outer)) << lorq->error_text;
  // The MySQL server commits the open transaction when another begins.
  EXPECT_EQ (rows (), nested && std::string (GetParam ()) == "MySQL" ? 1 : 0);
  g_object_unref (inner);
  g_object_unref (outer);
}

TEST_P (Transactions, CommitWithoutTransactionFails)
{
  // Expected: the database driver warns of the commit without a transaction.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "no transaction exists for COMMIT");
  LostraveTransaction *t = lostrave_transaction_new (lorq);
  // Server databases accept a stray COMMIT with a warning; SQLite refuses.
  if (lostrave_transaction_commit (t))
    {
      // Reaching this branch on SQLite is an error, as that database must refuse the commit.
      EXPECT_STRNE (GetParam (), "SQLite");
      g_object_unref (t);
      return;
    }
  EXPECT_EQ (lorq->error_code, -14);
  EXPECT_TRUE (g_str_has_prefix (lorq->error_text, "Critical internal error."));
  // The text must be longer than its fixed prefix, so that it carries some detail of the failure.
  EXPECT_GT (strlen (lorq->error_text), strlen ("Critical internal error."));
  g_object_unref (t);
}

// The parameters are C strings, so the tests compare them by content and not with ==.
INSTANTIATE_TEST_SUITE_P (Databases, Transactions, testing::Values ("SQLite", "PostgreSQL", "MySQL"));

// No repository is opened: names come from the object alone. The suite is not called Transactions
// because googletest does not let TEST share a suite with TEST_P.
TEST (Transaction, Names)
{
  LostraveConnection *lorq = lostrave_connection_new ();
  LostraveTransaction *a = lostrave_transaction_new (lorq);
  LostraveTransaction *b = lostrave_transaction_new (lorq);
  const gchar *na = lostrave_transaction_get_name (a);
  EXPECT_TRUE (g_str_has_prefix (na, "lorq"));
  // A dash would read as a minus sign in an unquoted SQL identifier. Of the 40 characters, 4 are
  // the prefix and 36 follow it.
  EXPECT_EQ (strchr (na, '-'), nullptr);
  EXPECT_NE (strchr (na, '_'), nullptr);
  EXPECT_EQ (strlen (na), 40u);
  EXPECT_STRNE (na, lostrave_transaction_get_name (b));
  g_object_unref (a);
  g_object_unref (b);
  g_object_unref (lorq);
}
