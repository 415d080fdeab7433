// Approval and locking of objects by the logged-in user, on each database.
#include <gtest/gtest.h>

#include <xevostra/lostrave_object.h>

#include "lostrave_core_dbobject.h"
#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
using Strings = std::vector<std::string>;

std::string
metadata_text (LostraveObject *o, const char *field)
{
  GObject *md = nullptr;
  g_object_get (o, "metadata", &md, NULL);
  gchar *text = nullptr;
  g_object_get (md, field, &text, NULL);
  g_object_unref (md);
  std::string out = text != nullptr ? text : "";
  g_free (text);
  return out;
}

guint
revision_of (LostraveObject *o)
{
  GObject *md = nullptr;
  g_object_get (o, "metadata", &md, NULL);
  guint n = 0;
  g_object_get (md, "revision", &n, NULL);
  g_object_unref (md);
  return n;
}

class Marks : public ProviderTest {
protected:
  void
  SetUp () override
  {
    load_schema_types ("ap", R"(<type name="ap_doc" table="ap_doc">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name"/>
</type>)");
    open_repository ({ "ap_doc", "lostrave_user", "person", "lokanter", "lostrave_workspace", "quota" },
        { "LostraveUser", "lostrave_person", "ap_doc" });
    if (IsSkipped () || HasFatalFailure ())
      return;
    doc = lostrave_object_new (lorq, "ap_doc", nullptr);
    g_object_set (doc, "name", "d", NULL);
    ASSERT_TRUE (lostrave_object_create (doc)) << lorq->error_text;
  }
  void
  TearDown () override
  {
    g_clear_object (&doc);
    g_clear_object (&person);
    g_clear_object (&user);
    ProviderTest::TearDown ();
  }
  // Logs a new user in, with a person of its own when WITH_PERSON.
  void
  log_in (bool with_person)
  {
    user = lostrave_user_new (lorq, 0, nullptr);
    g_object_set (user, "login", "u", "password", "p", "authtype", "Plaintext", "usertype", 1u, NULL);
    ASSERT_TRUE (lostrave_user_create (user)) << lorq->error_text;
    if (with_person)
      {
        auto *obj = LOSTRAVE_DBOBJECT (
            g_object_new (g_type_from_name ("lostrave_person"), "connection", lorq, NULL));
        obj->dbpriv->guid = lostrave_guid_new (lorq);
        g_signal_emit_by_name (obj, "action-create");
        ASSERT_TRUE (lostrave_core_query_create_dbobject_record (obj));
        person = G_OBJECT (obj);
        ASSERT_TRUE (lostrave_user_set_person (user, person));
      }
    ASSERT_TRUE (lostrave_user_log_in (user)) << lorq->error_text;
  }
  gint
  code () const
  {
    return lostrave_connection_get_error (lorq);
  }
  LostraveObject *doc = nullptr;
  LostraveUser *user = nullptr;
  GObject *person = nullptr;
};

TEST_P (Marks, NothingWithoutALoggedInUser)
{
  EXPECT_FALSE (lostrave_object_approve (doc));
  EXPECT_EQ (code (), LORQ_ERR_ACCESS_DENIED);
  EXPECT_FALSE (lostrave_object_lock (doc));
  EXPECT_EQ (code (), LORQ_ERR_ACCESS_DENIED);
  EXPECT_FALSE (lostrave_object_is_approved (doc));
  EXPECT_EQ (code (), LORQ_ERR_OK);
}

TEST_P (Marks, ApprovalIsWrittenWithANewRevisionAndKept)
{
  log_in (true);
  std::vector<std::string> fired;
  for (const char *signal : { "action-approve", "action-approved", "action-unapprove", "action-unapproved" })
    g_signal_connect_data (
        doc, signal, G_CALLBACK (+[] (GObject *, gpointer data) {
          auto *entry = (std::pair<std::vector<std::string> *, std::string> *) data;
          entry->first->push_back (entry->second);
        }),
        new std::pair<std::vector<std::string> *, std::string> (&fired, signal),
        (GClosureNotify) +
            [] (gpointer data, GClosure *) {
              delete (std::pair<std::vector<std::string> *, std::string> *) data;
            },
        (GConnectFlags) 0);
  guint revision = revision_of (doc);
  EXPECT_FALSE (lostrave_object_is_approved (doc));
  ASSERT_TRUE (lostrave_object_approve (doc)) << lorq->error_text;
  EXPECT_TRUE (lostrave_object_is_approved (doc));
  EXPECT_EQ (revision_of (doc), revision + 1);
  EXPECT_EQ (metadata_text (doc, "revisor"), guid_of (person));
  EXPECT_EQ (metadata_text (doc, "approver"), guid_of (person));
  Strings stored = query ("SELECT metadata_approver, metadata_revision FROM ap_doc");
  EXPECT_EQ (stored, Strings ({ guid_of (person) + "|" + std::to_string (revision + 1) }));
  {
    LibraryLog log;
    EXPECT_FALSE (lostrave_object_approve (doc));
    EXPECT_TRUE (log.has ("Object is already approved"));
    EXPECT_EQ (code (), LORQ_ERR_OK);
  }
  ASSERT_TRUE (lostrave_object_unapprove (doc));
  EXPECT_FALSE (lostrave_object_is_approved (doc));
  EXPECT_EQ (revision_of (doc), revision + 2);
  {
    LibraryLog log;
    EXPECT_FALSE (lostrave_object_unapprove (doc));
    EXPECT_TRUE (log.has ("Object is not approved"));
  }
  EXPECT_EQ (fired, (Strings{ "action-approve", "action-approved", "action-approve", "action-unapprove",
                        "action-unapproved", "action-unapprove" }));

  // Another object of the same record reads the state from the record.
  LostraveObject *again = lostrave_object_new (lorq, "ap_doc", nullptr);
  ASSERT_TRUE (lostrave_object_get_by_guid (again, guid_of (doc).c_str ()));
  EXPECT_FALSE (lostrave_object_is_approved (again));
  g_object_unref (again);
}

TEST_P (Marks, ApprovalNeedsAPersonButLockingDoesNot)
{
  log_in (false);
  EXPECT_FALSE (lostrave_object_approve (doc));
  EXPECT_EQ (code (), LORQ_ERR_INTERNAL);
  ASSERT_TRUE (lostrave_object_lock (doc)) << lorq->error_text;
  EXPECT_EQ (query ("SELECT metadata_locker FROM ap_doc"), Strings ());
  EXPECT_EQ (metadata_text (doc, "locker"), "");
}

TEST_P (Marks, LocksAreKeptAdvisoryAndLiftedByUnlock)
{
  log_in (true);
  guint revision = revision_of (doc);
  ASSERT_TRUE (lostrave_object_lock (doc)) << lorq->error_text;
  EXPECT_EQ (revision_of (doc), revision + 1);
  EXPECT_EQ (metadata_text (doc, "locker"), guid_of (person));
  {
    LibraryLog log;
    EXPECT_FALSE (lostrave_object_lock (doc));
    EXPECT_EQ (code (), LORQ_ERR_OBJECT_IS_LOCKED);
    EXPECT_TRUE (log.has ("Object is already locked"));
  }
  // The state is kept: a change behind the object's back is not seen.
  query ("UPDATE ap_doc SET metadata_islocked = FALSE");
  EXPECT_TRUE (lostrave_object_is_locked (doc));
  // Writes go on.
  g_object_set (doc, "name", "changed", NULL);
  EXPECT_TRUE (lostrave_object_update (doc)) << lorq->error_text;
  ASSERT_TRUE (lostrave_object_unlock (doc)) << lorq->error_text;
  EXPECT_FALSE (lostrave_object_is_locked (doc));
  {
    LibraryLog log;
    EXPECT_FALSE (lostrave_object_unlock (doc));
    EXPECT_TRUE (log.has ("Object is not locked"));
    EXPECT_EQ (code (), LORQ_ERR_OK);
  }
}

// The state is read from the record of the object's own GUID, whatever
// that GUID holds.
TEST_P (Marks, StateIsReadOnlyFromTheObjectsOwnRecord)
{
  log_in (true);
  ASSERT_TRUE (lostrave_object_approve (doc)) << lorq->error_text;
  for (const char *guid : { "x\\' OR 1=1 -- ", "x' OR '1'='1" })
    {
      SCOPED_TRACE (guid);
      LostraveObject *other = lostrave_object_new (lorq, "ap_doc", nullptr);
      LOSTRAVE_DBOBJECT (other)->dbpriv->guid = g_strdup (guid);
      EXPECT_FALSE (lostrave_object_is_approved (other));
      EXPECT_FALSE (lostrave_object_is_locked (other));
      g_object_unref (other);
    }
  LostraveObject *again = lostrave_object_new (lorq, "ap_doc", nullptr);
  ASSERT_TRUE (lostrave_object_get_by_guid (again, guid_of (doc).c_str ()));
  EXPECT_TRUE (lostrave_object_is_approved (again));
  g_object_unref (again);
}

// Where a boolean column takes any number.
class LooseFlags : public Marks {};

TEST_P (LooseFlags, AFlagThatIsNotABooleanReadsAsNotApproved)
{
  query ("UPDATE ap_doc SET metadata_isapproved = 2");
  EXPECT_FALSE (lostrave_object_is_approved (doc));
  query ("UPDATE ap_doc SET metadata_isapproved = 1");
  EXPECT_FALSE (lostrave_object_is_approved (doc));
}

INSTANTIATE_TEST_SUITE_P (Providers, Marks, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
INSTANTIATE_TEST_SUITE_P (Providers, LooseFlags, testing::Values ("SQLite", "MySQL"));
} // namespace
