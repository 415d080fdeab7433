// Notices of stored objects on a private message bus: a bus daemon of the
// test's own stands in for the system bus, listeners follow each action of
// the object life cycle, and only the notifier's own process can make it
// announce.
#include <gtest/gtest.h>

#include <glib/gstdio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xevostra/lostrave_content_manager.h>
#include <xevostra/lostrave_dbus.h>
#include <xevostra/lostrave_object.h>
#include <xevostra/lostrave_query_builder.h>
#include <xevostra/lostrave_replicator.h>

#include "lostrave_core_query.h"
#include "main-loop.h"
#include "private-bus.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
// SetUp calls this before each test, yet the body must run only once per process: nt_note becomes
// a registered GObject type, and a type name stays taken once used.
void
load_schema ()
{
  static bool done = false;
  if (done)
    return;
  done = true;
  // The three properties each serve a check: id is the primary field, name carries the text that
  // tests look for in a notice, and secret is marked private so that the first test can prove it
  // stays out of the XML.
  read_schema_types ("nt", R"(<type name="nt_note" table="nt_note">
  <property name="id" type="unsigned integer" primaryfield="id"/>
  <property name="name"/>
  <property name="secret" private="yes"/>
</type>)");
}

// Iterates the default main context until DONE holds, for at most a
// generous bound so that a lost notice fails instead of hanging.
template <typename Done>
bool
pump_until (Done done)
{
  return test_support::run_until (done, 20);
}

// Collects what a listener hears.
struct Heard {
  // Kept in order of arrival. Tests index into it, so messages[1] is the second notice heard.
  std::vector<std::string> messages;
  static void
  on_notified (LostraveDbus *, const gchar *message, gpointer data)
  {
    // DATA is the Heard given to g_signal_connect in listen(). The text is copied into a string,
    // so it outlives the signal emission.
    static_cast<Heard *> (data)->messages.emplace_back (message);
  }
};

// The bus is shared by the whole suite, while connection, tables and listeners are made anew for
// each test. SetUp leaves notices switched off, so a test picks the moment to call
// lostrave_connection_enable_dbus.
class Notices : public testing::Test {
protected:
  // One bus daemon for the process: the library connects once and keeps
  // its connection.  The session bus points at nothing.
  static void
  SetUpTestSuite ()
  {
    // An empty address means the daemon did not start. The reason stays in the static failure
    // string, and SetUp then fails each test with it.
    const std::string address = bus.start (failure);
    if (address.empty ())
      return;
    // Both variables must be set before the library first looks for a bus, because it keeps
    // whatever connection it gets then.
    setenv ("DBUS_SYSTEM_BUS_ADDRESS", address.c_str (), 1);
    // The directory is new and no socket is ever made in it, so a connection attempt on the
    // session bus fails.
    std::string dead = "unix:path=" + make_temp_dir ("nobus") + "/socket";
    setenv ("DBUS_SESSION_BUS_ADDRESS", dead.c_str (), 1);
  }
  static void
  TearDownTestSuite ()
  {
    bus.stop ();
  }
  void
  SetUp () override
  {
    ASSERT_TRUE (failure.empty ()) << failure;
    load_schema ();
    config = config_for (server ("SQLite"));
    lorq = lostrave_connection_new ();
    ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
    g_clear_object (&lorq->priv->workspace_model);
    // Dropping the tables gives each test an empty store. OnlyThePublicCallsAnnounce relies on
    // this when it expects its query by name to find exactly one row.
    for (const char *table : { "nt_note", "lokanter", "lostrave_workspace", "quota" })
      lostrave_core_query_execute (lorq, (std::string ("DROP TABLE IF EXISTS ") + table).c_str (), TRUE);
    // The nt_note type is looked up by name at run time, which works only after load_schema() has
    // run; an unknown name would give type 0.
    for (GType type : { LOSTRAVE_TYPE_LOKANTER, g_type_from_name ("nt_note") })
      {
        // create_storage is reached through the class structure, so the class is referenced first,
        // which also initialises it if no instance exists yet.
        gpointer klass = g_type_class_ref (type);
        ASSERT_TRUE (((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass));
        g_type_class_unref (klass);
      }
    lostrave_connection_enable_replication (lorq, TRUE);
  }
  // This runs even when an assertion stopped SetUp half way, hence the null checks. Listeners go
  // first: their handlers hold bare pointers into heard, which is destroyed only with the fixture,
  // after this method.
  void
  TearDown () override
  {
    for (LostraveDbus *l : listeners)
      g_object_unref (l);
    if (lorq != nullptr)
      g_object_unref (lorq);
    if (config != nullptr)
      g_object_unref (config);
  }
  // Builds the path from the action, so "create" listens on /lorqschema/nt_note/create. The
  // returned reference stays good across later calls: each Heard sits in its own heap block, and
  // growth of the vector moves only the pointers.
  Heard &
  listen (const std::string &action)
  {
    std::string path = "/lorqschema/nt_note/" + action;
    // FALSE picks the system bus, which is the private daemon here; TRUE would pick the session
    // bus.
    LostraveDbus *l = lostrave_dbus_new (lorq, path.c_str (), FALSE);
    // An EXPECT, since ASSERT macros cannot be used in a function that returns a value. On failure
    // the caller still gets a valid Heard, one that stays empty.
    EXPECT_NE (l, nullptr) << path;
    heard.emplace_back (std::make_unique<Heard> ());
    if (l != nullptr)
      {
        g_signal_connect (l, "notified", G_CALLBACK (Heard::on_notified), heard.back ().get ());
        listeners.push_back (l);
      }
    return *heard.back ();
  }
  static std::string
  guid_of (gpointer o)
  {
    // An object without a guid yields an empty string, as building a std::string from a null
    // pointer is undefined.
    const gchar *g = LOSTRAVE_DBOBJECT (o)->dbpriv->guid;
    return g != nullptr ? g : "";
  }

  static test_support::PrivateBus bus;
  static std::string failure;
  LostraveConfig *config = nullptr;
  LostraveConnection *lorq = nullptr;
  std::vector<LostraveDbus *> listeners;
  std::vector<std::unique_ptr<Heard>> heard;
};
test_support::PrivateBus Notices::bus;
std::string Notices::failure;

TEST_F (Notices, EveryActionIsAnnouncedWithTheObjectsXml)
{
  lostrave_connection_enable_dbus (lorq, TRUE);
  // The order of these calls fixes the indexes in listeners: create is 0, get 1, update 2. The
  // check on listeners[2] further down depends on it.
  Heard &created = listen ("create"), &fetched = listen ("get"), &updated = listen ("update"),
        &deleted = listen ("delete"), &purged = listen ("purge");

  LostraveObject *o = lostrave_object_new (lorq, "nt_note", nullptr);
  // The name holds an ampersand and angle brackets, so it survives the round trip only if the XML
  // is escaped and unescaped properly.
  g_object_set (o, "name", "first & <one>", "secret", "not for the bus", NULL);
  ASSERT_TRUE (lostrave_object_create (o)) << lorq->error_text;
  ASSERT_TRUE (pump_until ([&] { return !created.messages.empty (); }));
  std::string guid = guid_of (o);
  // The notice is the object XML, read back like any document.
  GObject **read = lostrave_replicator_unserialize (lorq, created.messages[0].c_str (), TRUE);
  ASSERT_NE (read, nullptr);
  EXPECT_EQ (guid_of (read[0]), guid);
  gchar *name = nullptr;
  g_object_get (read[0], "name", &name, NULL);
  EXPECT_STREQ (name, "first & <one>");
  g_free (name);
  g_object_unref (read[0]);
  g_free (read);
  // Anyone on the bus reads notices: private properties stay out.
  EXPECT_EQ (created.messages[0].find ("not for the bus"), std::string::npos) << created.messages[0];

  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, guid.c_str ());
  // Loading by guid is the action that the "get" listener hears.
  LostraveObject *loaded = lostrave_object_new (lorq, "nt_note", &v);
  g_value_unset (&v);
  ASSERT_NE (loaded, nullptr);
  ASSERT_TRUE (pump_until ([&] { return !fetched.messages.empty (); }));
  EXPECT_NE (fetched.messages[0].find (guid), std::string::npos);

  for (const char *text : { "second", "third" })
    {
      g_object_set (loaded, "name", text, NULL);
      ASSERT_TRUE (lostrave_object_update (loaded)) << lorq->error_text;
    }
  // Waits for both notices, not just the first, because messages[1] is read next.
  ASSERT_TRUE (pump_until ([&] { return updated.messages.size () == 2; }));
  EXPECT_NE (updated.messages[1].find ("<name>third</name>"), std::string::npos) << updated.messages[1];
  // The listener object itself keeps the latest message, here the one for "third".
  EXPECT_STREQ (lostrave_dbus_get_message (listeners[2]), updated.messages[1].c_str ());

  ASSERT_TRUE (lostrave_object_delete (loaded, FALSE)) << lorq->error_text;
  ASSERT_TRUE (pump_until ([&] { return !deleted.messages.empty (); }));
  EXPECT_NE (deleted.messages[0].find ("action=\"deleted\""), std::string::npos) << deleted.messages[0];
  ASSERT_TRUE (lostrave_object_purge (loaded, FALSE)) << lorq->error_text;
  ASSERT_TRUE (pump_until ([&] { return !purged.messages.empty (); }));
  EXPECT_NE (purged.messages[0].find (guid), std::string::npos);
  // Each listener heard its own action only.
  EXPECT_EQ (created.messages.size (), 1u);
  // Still one after the purge, so purging a deleted object is announced as a purge alone.
  EXPECT_EQ (deleted.messages.size (), 1u);
  g_object_unref (loaded);
  g_object_unref (o);
}

// Imports, exports and the background jobs write through the storage
// steps, which send nothing: only the public calls announce.  A job's
// worker thread never waits for the main context, so dropping the pool
// while this thread holds it returns.
TEST_F (Notices, OnlyThePublicCallsAnnounce)
{
  // Notices are still off while the object is made, serialised and purged, so these steps leave
  // nothing for the listeners set up below. The XML has to be taken before the purge.
  LostraveObject *o = lostrave_object_new (lorq, "nt_note", nullptr);
  g_object_set (o, "name", "travelling", NULL);
  ASSERT_TRUE (lostrave_object_create (o)) << lorq->error_text;
  gchar *xml = lostrave_replicator_serialize (G_OBJECT (o));
  ASSERT_NE (xml, nullptr);
  ASSERT_TRUE (lostrave_object_purge (o, FALSE));
  g_object_unref (o);

  lostrave_connection_enable_dbus (lorq, TRUE);
  Heard &created = listen ("create"), &updated = listen ("update");
  // Imported anew (the purge is forced away), then exported.
  lostrave_replicator_import_from_xml (lorq, xml, TRUE);
  g_free (xml);
  EXPECT_EQ (lostrave_connection_get_error (lorq), LORQ_ERR_OK) << lorq->error_text;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, "travelling");
  LostraveObject *imported = nullptr;
  {
    GObject **found = nullptr;
    LostraveQueryBuilder *qb = lostrave_query_builder_new (lorq, "nt_note");
    lostrave_query_builder_add_constraint (qb, "name", "=", &v);
    guint n = 0;
    found = lostrave_query_builder_execute (qb, &n);
    // Shows that the import really stored the object, and guards the access to found[0].
    ASSERT_EQ (n, 1u);
    imported = LOSTRAVE_OBJECT (found[0]);
    // Frees the array only. The reference to its element passes to imported and is released at the
    // end of the test.
    g_free (found);
    g_object_unref (qb);
  }
  g_value_unset (&v);
  ASSERT_TRUE (lostrave_replicator_export (G_OBJECT (imported))) << lorq->error_text;

  LostraveContentManager *manager = lostrave_connection_get_content_manager (lorq);
  LostraveObject *background = lostrave_object_new (lorq, "nt_note", nullptr);
  g_object_set (background, "name", "in the background", NULL);
  GError *error = nullptr;
  LostraveContentManagerJob *job = lostrave_content_manager_create_job (
      manager, LOSTRAVE_CONTENT_MANAGER_JOB_CREATE, G_OBJECT (background), nullptr, nullptr, &error);
  ASSERT_NE (job, nullptr) << error->message;
  LostraveExecutionPool *pool = lostrave_execution_pool_new (1);
  lostrave_pool_push (LOSTRAVE_POOL (pool), G_OBJECT (job), nullptr);
  // Dropping the pool is what waits for the job, so its state can be checked right after without
  // running the main loop.
  g_object_unref (pool);
  EXPECT_TRUE (lostrave_job_is_executed (LOSTRAVE_JOB (job)));
  EXPECT_FALSE (lostrave_job_is_failed (LOSTRAVE_JOB (job)));

  // The public update announces, once, after all of the above.
  g_object_set (imported, "name", "changed", NULL);
  // This update also serves as a marker. Silence proves nothing by itself, but once this later
  // notice is in, any notice from the import, export or job would have arrived too: the expected
  // counts are one update and no create.
  ASSERT_TRUE (lostrave_object_update (imported)) << lorq->error_text;
  ASSERT_TRUE (pump_until ([&] { return !updated.messages.empty (); }));
  EXPECT_EQ (updated.messages.size (), 1u);
  EXPECT_NE (updated.messages[0].find ("<name>changed</name>"), std::string::npos) << updated.messages[0];
  EXPECT_TRUE (created.messages.empty ());
  g_object_unref (job);
  g_object_unref (manager);
  g_object_unref (background);
  g_object_unref (imported);
}

TEST_F (Notices, NothingIsSentWhileSwitchedOff)
{
  // Listening starts before the quiet object is created, so a notice for it would have been heard.
  Heard &created = listen ("create");
  LostraveObject *quiet = lostrave_object_new (lorq, "nt_note", nullptr);
  g_object_set (quiet, "name", "quiet", NULL);
  ASSERT_TRUE (lostrave_object_create (quiet));
  // Notices keep their order: once the next one is in, an earlier one
  // would have been too.
  lostrave_connection_enable_dbus (lorq, TRUE);
  LostraveObject *loud = lostrave_object_new (lorq, "nt_note", nullptr);
  g_object_set (loud, "name", "loud", NULL);
  ASSERT_TRUE (lostrave_object_create (loud));
  ASSERT_TRUE (pump_until ([&] { return !created.messages.empty (); }));
  ASSERT_EQ (created.messages.size (), 1u);
  EXPECT_NE (created.messages[0].find (guid_of (loud)), std::string::npos);
  g_object_unref (quiet);
  g_object_unref (loud);
}

TEST_F (Notices, BadPathsAndMissingBuses)
{
  // The first two rows lack the leading slash. The others have it but break the D-Bus path rules,
  // where elements are non-empty and hold only letters, digits and underscores, and no slash ends
  // the path.
  struct {
    const char *path;
    const char *warning;
  } bad[] = {
    { "lorqschema/nt_note/create", "Invalid path. Should start with '/'." },
    { "", "Invalid path. Should start with '/'." },
    { "/with space", "is no D-Bus object path" },
    { "/trailing/", "is no D-Bus object path" },
    { "/dots/../up", "is no D-Bus object path" },
  };
  for (auto &b : bad)
    {
      SCOPED_TRACE (b.path);
      // A new log for each row, so that a warning from an earlier path cannot satisfy the check
      // for a later one.
      LibraryLog log;
      EXPECT_EQ (lostrave_dbus_new (lorq, b.path, FALSE), nullptr);
      lostrave_dbus_send (lorq, b.path, "<x/>", FALSE);
      EXPECT_TRUE (log.has (b.warning));
    }
  // The session bus points at no daemon: nothing is made or sent, and only
  // debug lines tell.
  LibraryLog log;
  EXPECT_EQ (lostrave_dbus_new (lorq, "/lorqschema/nt_note/create", TRUE), nullptr);
  lostrave_dbus_send (lorq, "/lorqschema/nt_note/create", "<x/>", TRUE);
  EXPECT_TRUE (log.has ("Failed to get bus"));
  EXPECT_FALSE (log.any_at (G_LOG_LEVEL_WARNING));
  EXPECT_FALSE (log.any_at (G_LOG_LEVEL_CRITICAL));
  EXPECT_TRUE (lostrave_dbus_is_enabled ());
  EXPECT_EQ (lostrave_dbus_get_name (), nullptr);
}

TEST_F (Notices, OtherPeersCannotForgeNotices)
{
  lostrave_connection_enable_dbus (lorq, TRUE);
  Heard &created = listen ("create");
  LostraveObject *o = lostrave_object_new (lorq, "nt_note", nullptr);
  g_object_set (o, "name", "real", NULL);
  ASSERT_TRUE (lostrave_object_create (o));
  ASSERT_TRUE (pump_until ([&] { return created.messages.size () == 1; }));

  // Another peer calls the notifier's method directly.
  const char *address = getenv ("DBUS_SYSTEM_BUS_ADDRESS");
  ASSERT_NE (address, nullptr);
  std::string bus = std::string ("--bus=") + address;
  // With --print-reply dbus-send waits for the answer and prints an error reply to stderr, which
  // is the pipe read below. The "string:" prefix gives the argument's D-Bus type.
  gchar *argv[] = { (gchar *) "dbus-send", (gchar *) bus.c_str (), (gchar *) "--print-reply",
    (gchar *) "--dest=" LOSTRAVE_DBUS_NAME, (gchar *) LOSTRAVE_DBUS_PATH_PREFIX "/lorqschema/nt_note/create",
    (gchar *) LOSTRAVE_DBUS_INTERFACE ".emitNotified", (gchar *) "string:forged", NULL };
  GPid pid = 0;
  gint err = -1;
  // Spawned without blocking, so that this process can go on running its main context while
  // dbus-send waits for a reply. The child must not be reaped by GLib here, or the watch below
  // could not report its end.
  ASSERT_TRUE (g_spawn_async_with_pipes (NULL, argv, NULL,
      (GSpawnFlags) (G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), NULL, NULL, &pid, NULL, NULL, &err,
      NULL));
  bool ended = false;
  g_child_watch_add (
      pid, +[] (GPid, gint, gpointer flag) { *(bool *) flag = true; }, &ended);
  ASSERT_TRUE (pump_until ([&] { return ended; }));
  g_spawn_close_pid (pid);
  gchar buf[512] = {};
  // Read after the child has ended, when its short error text is waiting in the pipe. One byte is
  // held back so that buf stays zero-terminated for printing; a failed read, with n at -1, becomes
  // an empty string.
  ssize_t n = read (err, buf, sizeof buf - 1);
  close (err);
  EXPECT_NE (std::string (buf, n > 0 ? (size_t) n : 0).find ("AccessDenied"), std::string::npos) << buf;

  // The next real notice comes through, the forged one never did.
  LostraveObject *next = lostrave_object_new (lorq, "nt_note", nullptr);
  g_object_set (next, "name", "next", NULL);
  ASSERT_TRUE (lostrave_object_create (next));
  // Waiting for two or more lets an extra notice show up in the count below: a forged one, sent
  // before this create, would make it three.
  ASSERT_TRUE (pump_until ([&] { return created.messages.size () >= 2; }));
  EXPECT_EQ (created.messages.size (), 2u);
  for (const std::string &m : created.messages)
    EXPECT_EQ (m.find ("forged"), std::string::npos);
  g_object_unref (next);
  g_object_unref (o);
}
} // namespace
