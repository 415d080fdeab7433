// Content managers and their jobs on each database, object references,
// jobs and the execution pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <string>

#include <xevostra/lostrave_content_manager.h>
#include <xevostra/lostrave_object.h>

#include "lostrave_core_content_manager.h"
#include "lostrave_core_query_builder.h"
#include "lostrave_private.h"
#include "main-loop.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
using Strings = std::vector<std::string>;

// A name with a quote, semicolons and a comment marker. It has to be stored and read back
// unchanged, which works only if values are passed as data and not pasted into the statement.
const char *const odd = "it's; DROP TABLE cm_note; --";

// Registers the cm_note type used by the tests below. GObject type names are unique within a
// process, and each fixture's SetUp calls this, so the static flag lets the work happen once.
void
load_schema ()
{
  static bool done = false;
  if (done)
    return;
  done = true;
  lostrave_init ();
  read_schema_types ("cm", R"(<type name="cm_note" table="cm_note">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name" unique="yes"/>
  <property name="body" type="longtext"/>
</type>)");
}

// Counts "execution-start" and "execution-end" of an executable, and
// whether each end came from the thread running the main loop.
struct Signals {
  // The handlers keep the address of this object, so it must not be moved or copied and must
  // outlive the emissions. That is why the pool tests hold each one in a unique_ptr inside their
  // vectors.
  explicit Signals (gpointer executable)
  {
    g_signal_connect (executable, "execution-start",
        G_CALLBACK (+[] (GObject *, gpointer data) { ((Signals *) data)->starts++; }), this);
    g_signal_connect (executable, "execution-end", G_CALLBACK (+[] (GObject *, gpointer data) {
      auto *s = (Signals *) data;
      s->ends++;
      // A difference means that a worker emitted the signal itself instead of handing it to the
      // main context.
      if (g_thread_self () != s->main_thread)
        s->ends_elsewhere++;
    }),
        this);
  }
  int starts = 0;
  int ends = 0;
  int ends_elsewhere = 0;
  // Taken at construction, so a Signals object has to be created on the thread that runs the main
  // loop.
  GThread *main_thread = g_thread_self ();
};

// The three flags of a job taken together, so that one comparison checks them all and a failure
// shows the whole state.
struct JobState {
  bool running, executed, failed;
  bool
  operator== (const JobState &o) const
  {
    return running == o.running && executed == o.executed && failed == o.failed;
  }
};

// GoogleTest uses this operator to print both states when a comparison fails.
std::ostream &
operator<< (std::ostream &out, const JobState &s)
{
  return out << "{running " << s.running << ", executed " << s.executed << ", failed " << s.failed << "}";
}

// Takes an untyped pointer so that tests can pass either a job or a GObject. The casts are needed
// because gboolean is an int, and an int does not convert to bool inside braces without narrowing.
JobState
state (gpointer job)
{
  return { (bool) lostrave_job_is_running (LOSTRAVE_JOB (job)),
    (bool) lostrave_job_is_executed (LOSTRAVE_JOB (job)),
    (bool) lostrave_job_is_failed (LOSTRAVE_JOB (job)) };
}

// A finished job counts as executed whether or not it worked; the failed flag alone separates the
// two results.
const JobState succeeded{ false, true, false };
const JobState failed{ false, true, true };

TEST (ContentManagerError, DomainIsNamedByItsQuarkString)
{
  EXPECT_STREQ (g_quark_to_string (LOSTRAVE_CONTENT_MANAGER_ERROR), "lostrave-content-manager-error-quark");
  // A quark is a number given to a string once per process, so looking the string up must lead to
  // the same number as the macro.
  EXPECT_EQ (LOSTRAVE_CONTENT_MANAGER_ERROR, g_quark_from_string ("lostrave-content-manager-error-quark"));
}

// Gives each test an open repository on the chosen database, an empty cm_note table and a content
// manager.
class ContentManager : public ProviderTest {
protected:
  void
  SetUp () override
  {
    load_schema ();
    ASSERT_NE (g_type_from_name ("cm_note"), (GType) 0);
    open_repository ();
    // A skip or a fatal failure inside open_repository returns from that function alone, so SetUp
    // has to stop by itself before it uses the connection.
    if (IsSkipped () || HasFatalFailure ())
      return;
    // The connection's workspace model is released before the loop below drops the workspace
    // table.
    g_clear_object (&lorq->priv->workspace_model);
    // Tables left by an earlier test are removed so that row counts and orders start from nothing;
    // IF EXISTS lets the very first run pass.
    for (const char *table : { "cm_note", "lokanter", "lostrave_workspace", "quota" })
      lostrave_core_query_execute (lorq, (std::string ("DROP TABLE IF EXISTS ") + table).c_str (), TRUE);
    // The class reference keeps the class structure valid while its create_storage function builds
    // the table. Without an instance or such a reference the class might not be initialized yet.
    gpointer klass = g_type_class_ref (g_type_from_name ("cm_note"));
    ASSERT_TRUE (((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass));
    g_type_class_unref (klass);
    manager = lostrave_connection_get_content_manager (lorq);
    ASSERT_NE (manager, nullptr);
  }
  // Pending main context callbacks run first, while the connection and the manager still exist.
  // The manager can be NULL here, since a skipped SetUp never gets as far as creating it.
  void
  TearDown () override
  {
    test_support::drain ();
    if (manager != nullptr)
      g_object_unref (manager);
    ProviderTest::TearDown ();
  }
  // Builds an object in memory only; nothing is stored until a create job or
  // lostrave_object_create runs. The caller owns the result.
  LostraveObject *
  note (const char *name)
  {
    LostraveObject *o = lostrave_object_new (lorq, "cm_note", nullptr);
    g_object_set (o, "name", name, "body", "text", NULL);
    return o;
  }
  // Creates a job through the manager and expects that to succeed. The caller must unref the job.
  // Streaming error->message is harmless without an error, because the stream part is evaluated
  // only when the expectation fails.
  LostraveContentManagerJob *
  job (gint type, gpointer object, LostraveObjectReference *reference = nullptr)
  {
    GError *error = nullptr;
    LostraveContentManagerJob *j
        = lostrave_content_manager_create_job (manager, type, (GObject *) object, reference, nullptr, &error);
    EXPECT_EQ (error, nullptr) << error->message;
    g_clear_error (&error);
    return j;
  }
  // Reads a string property and turns NULL into an empty string, so an unset property compares
  // equal to "". The string from g_object_get is a copy and is freed here.
  static std::string
  text_of (gpointer o, const char *property)
  {
    gchar *t = nullptr;
    g_object_get (o, property, &t, NULL);
    std::string out = t != nullptr ? t : "";
    g_free (t);
    return out;
  }

  LostraveContentManager *manager = nullptr;
};

// Takes one object through its whole life: created, updated, marked as deleted and purged. Each
// step is checked through the job's state and through a direct query, so a job that reports
// success without writing would be noticed.
TEST_P (ContentManager, JobsCreateUpdateDeleteAndPurge)
{
  LostraveObject *o = note (odd);
  LostraveContentManagerJob *create = job (LOSTRAVE_CONTENT_MANAGER_JOB_CREATE, o);
  ASSERT_TRUE (LOSTRAVE_IS_SQL_CONTENT_MANAGER_JOB_CREATE (create));
  // A new job has no flag set; it is neither running nor executed.
  EXPECT_EQ (state (create), (JobState{ false, false, false }));
  Signals create_signals (create);
  GError *error = nullptr;
  ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (create), &error)) << error->message;
  EXPECT_EQ (state (create), succeeded);
  EXPECT_EQ (create_signals.starts, 1);
  EXPECT_EQ (create_signals.ends, 1);
  // The guid is read after the job has run, and the query then finds the row by it, which ties the
  // object in memory to the stored record.
  std::string guid = text_of (o, "guid");
  ASSERT_TRUE (lostrave_is_guid (guid.c_str ()));
  EXPECT_EQ (query ("SELECT name FROM cm_note WHERE guid = '" + guid + "'"), Strings ({ odd }));

  // A second creation is refused by storage: the caller hears why.
  ASSERT_FALSE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (create), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, LOSTRAVE_EXECUTION_ERROR);
  // Storage failures reach the caller wrapped in the execution domain with code 3, and the storage
  // layer's own text is found within the message.
  EXPECT_EQ (error->code, 3);
  EXPECT_NE (std::string (error->message).find ("Object already created."), std::string::npos)
      << error->message;
  g_clear_error (&error);
  // A run that reaches storage and fails there still emits both signals, so each count goes from 1
  // to 2. Runs refused by validation emit none.
  EXPECT_EQ (create_signals.starts, 2);
  EXPECT_EQ (create_signals.ends, 2);
  EXPECT_EQ (state (create), failed);

  // Update now and in the background.
  g_object_set (o, "name", "renamed", NULL);
  LostraveContentManagerJob *update = job (LOSTRAVE_CONTENT_MANAGER_JOB_UPDATE, o);
  ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (update), &error)) << error->message;
  EXPECT_EQ (state (update), succeeded);
  EXPECT_EQ (query ("SELECT name FROM cm_note"), Strings ({ "renamed" }));
  // The same job is run again after the object changed. It writes the object's values as they are
  // at the time of the run, not as they were when the job was created.
  g_object_set (o, "name", "again", NULL);
  Signals update_signals (update);
  ASSERT_TRUE (lostrave_executable_execute_async (LOSTRAVE_EXECUTABLE (update), &error)) << error->message;
  // The asynchronous call has done its work by the time it returns; the end signal is the only
  // thing that waits for the main loop.
  EXPECT_EQ (state (update), succeeded);
  EXPECT_EQ (update_signals.ends, 0); // delivered through the main context
  test_support::drain ();
  // Asynchronous runs do not emit "execution-start", so after draining there is one end and no
  // start.
  EXPECT_EQ (update_signals.starts, 0);
  EXPECT_EQ (update_signals.ends, 1);
  EXPECT_EQ (query ("SELECT name FROM cm_note"), Strings ({ "again" }));

  LostraveContentManagerJob *remove = job (LOSTRAVE_CONTENT_MANAGER_JOB_DELETE, o);
  ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (remove), &error)) << error->message;
  EXPECT_EQ (state (remove), succeeded);
  // Deleting marks the row and leaves it in the table; purging, further down, is what removes it.
  Strings deleted = query ("SELECT metadata_deleted FROM cm_note");
  ASSERT_EQ (deleted.size (), 1u);
  // The databases print a true value differently, as "1" or as "t", and both are accepted.
  EXPECT_TRUE (deleted[0] == "1" || deleted[0] == "t") << deleted[0];

  LostraveContentManagerJob *purge = job (LOSTRAVE_CONTENT_MANAGER_JOB_PURGE, o);
  ASSERT_TRUE (lostrave_executable_execute_async (LOSTRAVE_EXECUTABLE (purge), &error)) << error->message;
  EXPECT_EQ (state (purge), succeeded);
  EXPECT_EQ (query ("SELECT COUNT(*) FROM cm_note"), Strings ({ "0" }));
  // The record is gone: purging again fails, in the background silently.
  ASSERT_FALSE (lostrave_executable_execute_async (LOSTRAVE_EXECUTABLE (purge), &error));
  // A storage failure in the background is visible in the job's state and the return value but
  // leaves the error unset. A validation failure does fill it, as
  // JobsWithoutObjectOrConnectionFail shows.
  EXPECT_EQ (error, nullptr);
  EXPECT_EQ (state (purge), failed);

  // Deleting an object that was never stored fails.
  LostraveObject *fresh = note ("fresh");
  LostraveContentManagerJob *remove_fresh = job (LOSTRAVE_CONTENT_MANAGER_JOB_DELETE, fresh);
  EXPECT_FALSE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (remove_fresh), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, LOSTRAVE_EXECUTION_ERROR);
  g_clear_error (&error);
  EXPECT_EQ (state (remove_fresh), failed);

  // The casts give the list a single element type, which a braced list in a range loop needs.
  for (gpointer p : { (gpointer) create, (gpointer) update, (gpointer) remove, (gpointer) purge,
           (gpointer) remove_fresh, (gpointer) o, (gpointer) fresh })
    g_object_unref (p);
}

// The model name of a reference is the property to search by, and its id is the value to find. The
// record is loaded once by guid and once by numeric id into a new empty object.
TEST_P (ContentManager, JobsLoadByReference)
{
  LostraveObject *stored = note (odd);
  ASSERT_TRUE (lostrave_object_create (stored)) << lorq->error_text;
  std::string guid = text_of (stored, "guid");
  guint id = 0;
  g_object_get (stored, "id", &id, NULL);

  struct Case {
    std::string model, id;
  };
  for (const Case &c : { Case{ "guid", guid }, Case{ "id", std::to_string (id) } })
    {
      SCOPED_TRACE (c.model);
      LostraveObject *target = lostrave_object_new (lorq, "cm_note", nullptr);
      LostraveObjectReference *ref = lostrave_object_reference_new (c.id.c_str (), c.model.c_str (), nullptr);
      LostraveContentManagerJob *load = job (LOSTRAVE_CONTENT_MANAGER_JOB_LOAD, target, ref);
      ASSERT_TRUE (LOSTRAVE_IS_SQL_CONTENT_MANAGER_JOB_LOAD (load));
      Signals signals (load);
      GError *error = nullptr;
      ASSERT_TRUE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (load), &error)) << error->message;
      EXPECT_EQ (state (load), succeeded);
      EXPECT_EQ (signals.starts, 1);
      EXPECT_EQ (signals.ends, 1);
      EXPECT_EQ (text_of (target, "name"), odd);
      EXPECT_EQ (text_of (target, "guid"), guid);
      // In the background: the same load, its end through the main context.
      g_object_set (target, "name", "changed", NULL);
      ASSERT_TRUE (lostrave_executable_execute_async (LOSTRAVE_EXECUTABLE (load), &error)) << error->message;
      // The old value is back before the main context is drained, so the data does not wait for
      // the end signal.
      EXPECT_EQ (text_of (target, "name"), odd);
      test_support::drain ();
      EXPECT_EQ (signals.starts, 1);
      // The synchronous load gave a start and an end, the asynchronous one just an end, hence 1
      // and 2.
      EXPECT_EQ (signals.ends, 2);
      g_object_unref (load);
      g_object_unref (ref);
      g_object_unref (target);
    }

  // Refused loads: no signal, the job failed.
  struct Refusal {
    const char *model;
    std::string id;
    GQuark domain;
    gint code;
    std::string message;
  };
  // A well formed guid that no record has, so it passes the validation of ids and fails only when
  // the database is searched.
  const std::string missing_guid = "00000000-0000-4000-8000-000000000000";
  // Three stages can refuse a load, each with its own domain and code: an unknown property gives
  // validation 6, an id that is neither a guid nor a number gives validation 5, and a record that
  // is not found gives execution 1.
  for (const Refusal &r :
      { Refusal{ "colour", guid, LOSTRAVE_VALIDATION_ERROR, 6, "Property colour not registered for cm_note" },
          Refusal{ "guid", "12a", LOSTRAVE_VALIDATION_ERROR, 5, "Invalid reference id value" },
          Refusal{ "guid", missing_guid, LOSTRAVE_EXECUTION_ERROR, 1, "" } })
    {
      SCOPED_TRACE (r.model + std::string (" ") + r.id);
      LostraveObject *target = lostrave_object_new (lorq, "cm_note", nullptr);
      LostraveObjectReference *ref = lostrave_object_reference_new (r.id.c_str (), r.model, nullptr);
      LostraveContentManagerJob *load = job (LOSTRAVE_CONTENT_MANAGER_JOB_LOAD, target, ref);
      Signals signals (load);
      GError *error = nullptr;
      EXPECT_FALSE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (load), &error));
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->domain, r.domain);
      EXPECT_EQ (error->code, r.code);
      if (!r.message.empty ())
        {
          EXPECT_EQ (error->message, r.message);
        }
      g_clear_error (&error);
      EXPECT_EQ (state (load), failed);
      EXPECT_EQ (signals.ends, 0);
      // The refused load must leave the target as it was, with its name still unset.
      EXPECT_EQ (text_of (target, "name"), "");
      g_object_unref (load);
      g_object_unref (ref);
      g_object_unref (target);
    }

  // A load without a reference cannot tell what to load.
  LostraveObject *target = lostrave_object_new (lorq, "cm_note", nullptr);
  LostraveContentManagerJob *load = job (LOSTRAVE_CONTENT_MANAGER_JOB_LOAD, target);
  GError *error = nullptr;
  EXPECT_EQ (lostrave_content_manager_job_get_reference (load, &error), nullptr);
  EXPECT_FALSE (lostrave_executable_execute (LOSTRAVE_EXECUTABLE (load), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, LOSTRAVE_VALIDATION_ERROR);
  // A missing reference is reported with the same code as an unknown property, 6.
  EXPECT_EQ (error->code, 6);
  g_clear_error (&error);
  EXPECT_EQ (state (load), failed);
  g_object_unref (load);
  g_object_unref (target);
  g_object_unref (stored);
}

// With one worker thread the jobs run one after another, so their order can be checked as well as
// their result.
TEST_P (ContentManager, JobsInAnExecutionPool)
{
  LostraveExecutionPool *pool = lostrave_execution_pool_new (1);
  EXPECT_EQ (lostrave_pool_get_max_n_resources (LOSTRAVE_POOL (pool)), 1u);
  std::vector<LostraveObject *> notes;
  std::vector<LostraveContentManagerJob *> jobs;
  // Held through pointers because the handlers store each object's address, and a growing vector
  // would move its elements.
  std::vector<std::unique_ptr<Signals>> signals;
  for (const char *name : { "one", "two", "three" })
    {
      notes.push_back (note (name));
      jobs.push_back (job (LOSTRAVE_CONTENT_MANAGER_JOB_CREATE, notes.back ()));
      signals.push_back (std::make_unique<Signals> (jobs.back ()));
      GError *error = nullptr;
      // The push returns the pool itself, so success is read from the unset error and not from the
      // return value.
      EXPECT_EQ (
          lostrave_pool_push (LOSTRAVE_POOL (pool), G_OBJECT (jobs.back ()), &error), LOSTRAVE_POOL (pool));
      EXPECT_EQ (error, nullptr);
    }
  // Dropping the pool waits for the queued work.
  g_object_unref (pool);
  // The states can be read without waiting or locking, since the pool has finished with the jobs
  // by now.
  for (auto *j : jobs)
    EXPECT_EQ (state (j), succeeded);
  // One thread: the jobs ran in the order they were pushed.
  EXPECT_EQ (query ("SELECT name FROM cm_note ORDER BY id"), Strings ({ "one", "two", "three" }));
  // The end signals are queued for this thread, so they are counted only after the main context
  // has been drained.
  test_support::drain ();
  for (auto &s : signals)
    {
      // One end from the job, one from the pool, both in this thread.
      EXPECT_EQ (s->starts, 0);
      EXPECT_EQ (s->ends, 2);
      EXPECT_EQ (s->ends_elsewhere, 0);
    }
  for (auto *j : jobs)
    g_object_unref (j);
  for (auto *n : notes)
    g_object_unref (n);
}

// Several worker threads write through one connection at once: every
// job ends once in this thread, and every record is written whole.
TEST_P (ContentManager, JobsOnSeveralThreads)
{
  // Three workers share 24 creations, so several of them use the connection at the same time.
  LostraveExecutionPool *pool = lostrave_execution_pool_new (3);
  std::vector<LostraveObject *> notes;
  std::vector<LostraveContentManagerJob *> jobs;
  std::vector<std::unique_ptr<Signals>> signals;
  Strings names;
  for (int i = 0; i < 24; i++)
    {
      names.push_back ("note " + std::to_string (i));
      notes.push_back (note (names.back ().c_str ()));
      jobs.push_back (job (LOSTRAVE_CONTENT_MANAGER_JOB_CREATE, notes.back ()));
      signals.push_back (std::make_unique<Signals> (jobs.back ()));
      GError *error = nullptr;
      lostrave_pool_push (LOSTRAVE_POOL (pool), G_OBJECT (jobs.back ()), &error);
      EXPECT_EQ (error, nullptr);
    }
  g_object_unref (pool);
  for (auto *j : jobs)
    EXPECT_EQ (state (j), succeeded);
  // The names are sorted as text to match ORDER BY name, which puts "note 10" before "note 2".
  // Push order cannot be expected with three threads.
  std::sort (names.begin (), names.end ());
  EXPECT_EQ (query ("SELECT name FROM cm_note ORDER BY name"), names);
  // A set drops duplicates, so equal sizes mean that no two objects were given the same guid.
  std::set<std::string> guids;
  for (auto *n : notes)
    guids.insert (guid_of (n));
  EXPECT_EQ (guids.size (), notes.size ());

  // Then updates of the same records, again on three threads.
  pool = lostrave_execution_pool_new (3);
  std::vector<LostraveContentManagerJob *> updates;
  for (auto *n : notes)
    {
      // The new body is derived from the object's own name. If two threads mixed up their values,
      // a row would show the name of one note with the body of another.
      g_object_set (n, "body", (text_of (n, "name") + " changed").c_str (), NULL);
      updates.push_back (job (LOSTRAVE_CONTENT_MANAGER_JOB_UPDATE, n));
      lostrave_pool_push (LOSTRAVE_POOL (pool), G_OBJECT (updates.back ()), nullptr);
    }
  g_object_unref (pool);
  for (auto *j : updates)
    EXPECT_EQ (state (j), succeeded);
  for (const std::string &row : query ("SELECT name, body FROM cm_note"))
    {
      // The query helper joins columns with a bar, so the name is what stands before the first
      // one: "note 5|note 5 changed" gives "note 5".
      std::string name = row.substr (0, row.find ('|'));
      EXPECT_EQ (row, name + "|" + name + " changed");
    }
  test_support::drain ();
  for (auto &s : signals)
    {
      // The Signals objects watch the creation jobs alone, so the updates do not change the count
      // of two.
      EXPECT_EQ (s->ends, 2);
      EXPECT_EQ (s->ends_elsewhere, 0);
    }
  for (auto *j : updates)
    g_object_unref (j);
  for (auto *j : jobs)
    g_object_unref (j);
  for (auto *n : notes)
    g_object_unref (n);
}

// Runs each ContentManager test once for each database; the type name is the parameter the fixture
// receives.
INSTANTIATE_TEST_SUITE_P (Providers, ContentManager, testing::Values ("SQLite", "PostgreSQL", "MySQL"));

// Without a database.

class Connectionless : public testing::Test {
protected:
  // The connection is created but never opened. That is enough for checks which end before any
  // statement is run.
  void
  SetUp () override
  {
    load_schema ();
    lorq = lostrave_connection_new ();
  }
  void
  TearDown () override
  {
    // Callbacks still waiting in the main context run before the connection is released.
    test_support::drain ();
    g_object_unref (lorq);
  }
  LostraveConnection *lorq = nullptr;
};

TEST_F (Connectionless, ConnectionGivesOneManagerWhileItIsHeld)
{
  // Asking twice gives the same manager, but each call adds a reference that the caller has to
  // drop.
  LostraveContentManager *manager = lostrave_connection_get_content_manager (lorq);
  ASSERT_TRUE (LOSTRAVE_IS_SQL_CONTENT_MANAGER (manager));
  LostraveContentManager *again = lostrave_connection_get_content_manager (lorq);
  EXPECT_EQ (again, manager);
  g_object_unref (again);
  GError *error = nullptr;
  LostraveConnection *got = lostrave_content_manager_get_connection (manager, &error);
  EXPECT_EQ (got, lorq);
  // The getter returns a new reference, so this unref leaves the fixture's own one in place.
  g_object_unref (got);

  // Neither keeps the other alive once the callers let go.
  GObject *watched_manager = G_OBJECT (manager);
  // A weak pointer is set to NULL when its object is destroyed, which makes the end of the object
  // visible without keeping it alive.
  g_object_add_weak_pointer (watched_manager, (gpointer *) &watched_manager);
  LostraveConnection *other = lostrave_connection_new ();
  GObject *watched_other = G_OBJECT (other);
  g_object_add_weak_pointer (watched_other, (gpointer *) &watched_other);
  LostraveContentManager *other_manager = lostrave_connection_get_content_manager (other);
  g_object_unref (other);
  // The manager holds a real reference to its connection, so the connection survives the caller's
  // unref and goes away together with the manager.
  EXPECT_NE (watched_other, nullptr);
  g_object_unref (other_manager);
  EXPECT_EQ (watched_other, nullptr);
  g_object_unref (manager);
  // In the other direction there is no ownership: the fixture's connection is still alive here,
  // yet the manager is gone. A reference both ways would form a cycle, and neither object would be
  // freed.
  EXPECT_EQ (watched_manager, nullptr);
}

TEST_F (Connectionless, CreateJobChoosesTheClass)
{
  LostraveContentManager *manager = lostrave_connection_get_content_manager (lorq);
  GObject *content = G_OBJECT (lostrave_object_new (lorq, "cm_note", nullptr));
  LostraveObjectReference *ref = lostrave_object_reference_new ("1", "id", nullptr);
  // The position in this array is the job type passed to create_job, so the order load, create,
  // update, delete, purge has to match the values 0 to 4.
  const GType types[] = { LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_LOAD,
    LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_CREATE, LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_UPDATE,
    LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_DELETE, LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_PURGE };
  for (gint type = 0; type < 5; type++)
    {
      GError *error = nullptr;
      LostraveContentManagerJob *job
          = lostrave_content_manager_create_job (manager, type, content, ref, LOSTRAVE_MODEL (ref), &error);
      ASSERT_NE (job, nullptr);
      EXPECT_EQ (G_OBJECT_TYPE (job), types[type]);
      GObject *got = lostrave_content_manager_job_get_content_object (job, &error);
      EXPECT_EQ (got, content);
      // Each getter in this loop hands out its own reference, which is why each result is dropped
      // after its comparison.
      g_object_unref (got);
      LostraveObjectReference *got_ref = lostrave_content_manager_job_get_reference (job, &error);
      EXPECT_EQ (got_ref, ref);
      g_object_unref (got_ref);
      LostraveModel *model = lostrave_content_manager_job_get_model (job, &error);
      EXPECT_EQ ((gpointer) model, (gpointer) ref);
      g_object_unref (model);
      LostraveConnection *job_lorq
          = lostrave_sql_content_manager_job_get_connection (LOSTRAVE_SQL_CONTENT_MANAGER_JOB (job));
      EXPECT_EQ (job_lorq, lorq);
      g_object_unref (job_lorq);
      EXPECT_EQ (error, nullptr);
      g_object_unref (job);
    }
  GError *error = nullptr;
  // The type 7 lies outside the five known ones, so no job is made and the error explains why.
  EXPECT_EQ (lostrave_content_manager_create_job (manager, 7, content, ref, nullptr, &error), nullptr);
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, LOSTRAVE_VALIDATION_ERROR);
  EXPECT_EQ (error->code, 3);
  EXPECT_STREQ (error->message, "Can not create new job. Invalid job type");
  g_clear_error (&error);
  g_object_unref (ref);
  g_object_unref (content);
  g_object_unref (manager);
}

TEST_F (Connectionless, JobsWithoutObjectOrConnectionFail)
{
  LostraveContentManager *manager = lostrave_connection_get_content_manager (lorq);
  // With with_connection set, the manager creates a job that lacks an object. Otherwise the job is
  // built directly with g_object_new, which gives it an object but no connection.
  struct Case {
    bool with_connection;
    bool async;
    const char *message;
  };
  for (const Case &c : { Case{ true, true, "Missed content object" },
           Case{ true, false, "Missed content object" }, Case{ false, false, "Missed connection object" } })
    {
      SCOPED_TRACE (c.message);
      GObject *content
          = c.with_connection ? nullptr : G_OBJECT (lostrave_object_new (lorq, "cm_note", nullptr));
      GObject *job = c.with_connection
                         ? G_OBJECT (lostrave_content_manager_create_job (manager,
                             LOSTRAVE_CONTENT_MANAGER_JOB_UPDATE, nullptr, nullptr, nullptr, nullptr))
                         : (GObject *) g_object_new (
                             LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_UPDATE, "contentobject", content, NULL);
      Signals signals (job);
      GError *error = nullptr;
      gboolean ok = c.async ? lostrave_executable_execute_async (LOSTRAVE_EXECUTABLE (job), &error)
                            : lostrave_executable_execute (LOSTRAVE_EXECUTABLE (job), &error);
      EXPECT_FALSE (ok);
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->domain, LOSTRAVE_VALIDATION_ERROR);
      // Both missing parts share the code 9; the message tells which one it is.
      EXPECT_EQ (error->code, 9);
      EXPECT_STREQ (error->message, c.message);
      g_clear_error (&error);
      EXPECT_EQ (state (job), failed);
      // The validity check can be asked for separately and must agree with the refusal.
      EXPECT_FALSE (lostrave_validable_is_valid (LOSTRAVE_VALIDABLE (job)));
      test_support::drain ();
      // Validation happens before any signal is emitted. Draining first makes sure that no end
      // signal was merely waiting in the main context.
      EXPECT_EQ (signals.starts + signals.ends, 0);
      g_object_unref (job);
      if (content != nullptr)
        g_object_unref (content);
    }
  g_object_unref (manager);
}

// Calls the state changes directly, without running anything. The second round starts from a
// failed job and must end as a clean success, so the old failed flag may not survive a new run.
TEST_F (Connectionless, StateHelpers)
{
  GObject *job = (GObject *) g_object_new (LOSTRAVE_TYPE_SQL_CONTENT_MANAGER_JOB_PURGE, NULL);
  auto *j = LOSTRAVE_SQL_CONTENT_MANAGER_JOB (job);
  lostrave_core_sql_content_manager_job_running (j);
  EXPECT_EQ (state (job), (JobState{ true, false, false }));
  lostrave_core_sql_content_manager_job_failed (j);
  EXPECT_EQ (state (job), failed);
  lostrave_core_sql_content_manager_job_running (j);
  lostrave_core_sql_content_manager_job_succeed (j);
  EXPECT_EQ (state (job), succeeded);
  g_object_unref (job);
}

// The text of an id decides the type of its value: a guid becomes a string and plain digits become
// an unsigned integer. An empty id is accepted and gives 0.
TEST (ObjectReference, IdValues)
{
  const char *guid = "6f1a4c1e-2b3d-4e5f-8a9b-0c1d2e3f4a5b";
  ASSERT_TRUE (lostrave_is_guid (guid));
  struct Case {
    const char *id;
    GType type; // G_TYPE_INVALID: refused
    const char *text;
    guint number;
  };
  for (const Case &c : { Case{ guid, G_TYPE_STRING, guid, 0 }, Case{ "42", G_TYPE_UINT, nullptr, 42 },
           Case{ "", G_TYPE_UINT, nullptr, 0 }, Case{ "12a", G_TYPE_INVALID, nullptr, 0 },
           Case{ "-1", G_TYPE_INVALID, nullptr, 0 },
           Case{ "99999999999999999999", G_TYPE_INVALID, nullptr, 0 } })
    {
      SCOPED_TRACE (c.id);
      LostraveObjectReference *ref = lostrave_object_reference_new (c.id, "cm_note", nullptr);
      EXPECT_STREQ (lostrave_model_get_name (LOSTRAVE_MODEL (ref)), "cm_note");
      EXPECT_STREQ (lostrave_model_reference_get_id (LOSTRAVE_MODEL_REFERENCE (ref)), c.id);
      // The third constructor argument was NULL, so the reference belongs to no workspace.
      EXPECT_EQ (lostrave_object_reference_get_workspace (ref), nullptr);
      GError *error = nullptr;
      GValue *value = lostrave_model_reference_get_id_value (LOSTRAVE_MODEL_REFERENCE (ref), &error);
      if (c.type == G_TYPE_INVALID)
        {
          EXPECT_EQ (value, nullptr);
          ASSERT_NE (error, nullptr);
          EXPECT_EQ (error->domain, LOSTRAVE_VALIDATION_ERROR);
          EXPECT_EQ (error->code, 3);
          g_clear_error (&error);
        }
      else
        {
          ASSERT_NE (value, nullptr);
          EXPECT_EQ (G_VALUE_TYPE (value), c.type);
          if (c.type == G_TYPE_STRING)
            EXPECT_STREQ (g_value_get_string (value), c.text);
          else
            EXPECT_EQ (g_value_get_uint (value), c.number);
          // The value was allocated for the caller. Unsetting it releases the string it may hold,
          // and g_free then releases the structure itself.
          g_value_unset (value);
          g_free (value);
        }
      g_object_unref (ref);
    }
  // Assembled without an id, it refuses cleanly.
  GObject *bare = (GObject *) g_object_new (LOSTRAVE_TYPE_OBJECT_REFERENCE, "name", "cm_note", NULL);
  GError *error = nullptr;
  EXPECT_EQ (lostrave_model_reference_get_id_value (LOSTRAVE_MODEL_REFERENCE (bare), &error), nullptr);
  EXPECT_NE (error, nullptr);
  g_clear_error (&error);
  g_object_unref (bare);
}

// An executable with neither operation.
struct Idle {
  // The parent instance has to come first, because GObject casts between the two structures by
  // address.
  GObject parent;
};
struct IdleClass {
  GObjectClass parent;
};
GType idle_get_type ();
// Leaves both function pointers of the interface unset, which is what makes the type an executable
// that cannot execute.
void
idle_executable_init (LostraveExecutableInterface *)
{
}
// The macro defines idle_get_type and expects idle_init and idle_class_init under exactly these
// names, so both are needed although they do nothing.
G_DEFINE_TYPE_WITH_CODE (
    Idle, idle, G_TYPE_OBJECT, G_IMPLEMENT_INTERFACE (LOSTRAVE_TYPE_EXECUTABLE, idle_executable_init))
void
idle_init (Idle *)
{
}
void
idle_class_init (IdleClass *)
{
}

// Covers objects that the executable interface or the pool must turn away, then the limits of the
// pool itself.
TEST (ExecutionPool, RefusesWhatCannotRun)
{
  GObject *idle = (GObject *) g_object_new (idle_get_type (), NULL);
  for (bool async : { false, true })
    {
      GError *error = nullptr;
      EXPECT_FALSE (async ? lostrave_executable_execute_async (LOSTRAVE_EXECUTABLE (idle), &error)
                          : lostrave_executable_execute (LOSTRAVE_EXECUTABLE (idle), &error));
      ASSERT_NE (error, nullptr);
      EXPECT_EQ (error->domain, LOSTRAVE_EXECUTION_ERROR);
      EXPECT_EQ (error->code, 3);
      // The message names the concrete class and the operation that is missing, so the two calls
      // give different texts.
      EXPECT_STREQ (error->message, async ? "Idle class doesn't implement execute_async() method"
                                          : "Idle class doesn't implement execute() method");
      g_clear_error (&error);
    }

  LostraveExecutionPool *pool = lostrave_execution_pool_new (2);
  guint max = 0;
  g_object_get (pool, "max_n_threads", &max, NULL);
  EXPECT_EQ (max, 2u);
  GError *error = nullptr;
  GObject *plain = (GObject *) g_object_new (G_TYPE_OBJECT, NULL);
  // The pool is returned for a refused object too, so a caller can notice the refusal only through
  // the error.
  EXPECT_EQ (lostrave_pool_push (LOSTRAVE_POOL (pool), plain, &error), LOSTRAVE_POOL (pool));
  ASSERT_NE (error, nullptr);
  EXPECT_EQ (error->domain, LOSTRAVE_VALIDATION_ERROR);
  EXPECT_EQ (error->code, 3);
  EXPECT_STREQ (error->message, "Invalid type. Expected Executable, got 'GObject'");
  g_clear_error (&error);
  // A count of one shows that the pool kept no reference to the object it refused.
  EXPECT_EQ (plain->ref_count, 1u);
  EXPECT_EQ (lostrave_pool_set_max_n_resources (LOSTRAVE_POOL (pool), 3, &error), LOSTRAVE_POOL (pool));
  EXPECT_EQ (lostrave_pool_get_max_n_resources (LOSTRAVE_POOL (pool)), 3u);

  // An executable without operations still ends once, through the pool.
  Signals signals (idle);
  lostrave_pool_push (LOSTRAVE_POOL (pool), idle, &error);
  EXPECT_EQ (error, nullptr);
  g_object_unref (pool);
  test_support::drain ();
  // The job has no operation that could emit the signal, so this single end is the pool's own. For
  // real jobs the pool's end comes on top of the job's, which makes two.
  EXPECT_EQ (signals.ends, 1);
  EXPECT_EQ (signals.ends_elsewhere, 0);

  // A pool of no threads still finishes its queued work when dropped.
  LostraveExecutionPool *stalled = lostrave_execution_pool_new (0);
  lostrave_pool_push (LOSTRAVE_POOL (stalled), idle, &error);
  g_object_unref (stalled);
  test_support::drain ();
  EXPECT_EQ (signals.ends, 2);
  // Both pools and the delivered signals have released the object, which leaves just the reference
  // of this test.
  EXPECT_EQ (idle->ref_count, 1u);
  g_object_unref (plain);
  g_object_unref (idle);
}
} // namespace
