// Storage of classes by name, the base storage of a new repository, and
// the storage set-up tool run as a user runs it.
#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include <xevostra/lostrave_storage.h>

#include "lostrave_core_query.h"
#include "test-support.h"

using namespace xevostra_test;

namespace {
using Strings = std::vector<std::string>;

class BaseStorage : public ProviderTest {
protected:
  void
  SetUp () override
  {
    lostrave_init ();
    open_repository ({ "lokanter", "lostrave_user", "quota", "person", "lostrave_workspace" });
  }
};

TEST_P (BaseStorage, ClassesAreFoundByName)
{
  {
    LibraryLog log;
    EXPECT_FALSE (lostrave_storage_create (lorq, "nonesuch"));
    EXPECT_TRUE (log.has ("Expected DBObject derived instance. 'nonesuch' given"));
  }
  {
    LibraryLog log;
    EXPECT_FALSE (lostrave_storage_exists (lorq, "LostraveConfig"));
    EXPECT_TRUE (log.has ("Expected DBObject derived instance. 'LostraveConfig' given"));
  }
  EXPECT_FALSE (lostrave_storage_exists (lorq, "lostrave_quota"));
  EXPECT_TRUE (lostrave_storage_create (lorq, "lostrave_quota"));
  EXPECT_TRUE (lostrave_storage_exists (lorq, "lostrave_quota"));
  EXPECT_TRUE (lostrave_storage_update (lorq, "lostrave_quota"));
  // Schema classes keep their tables.
  {
    LibraryLog log;
    EXPECT_FALSE (lostrave_storage_delete (lorq, "lostrave_quota"));
    EXPECT_TRUE (log.has ("delete storage not implemented"));
  }
  EXPECT_TRUE (lostrave_storage_exists (lorq, "lostrave_quota"));
}

TEST_P (BaseStorage, MadeOnceWithTheAdministratorAndThePerson)
{
  lorq->priv->config->lostravepassword = g_strdup ("chosen-secret");
  ASSERT_TRUE (lostrave_storage_create_base_storage (lorq));
  ASSERT_TRUE (lostrave_storage_create_base_storage (lorq));
  for (const char *name :
      { "LostraveLokanter", "LostraveUser", "lostrave_quota", "lostrave_person", "LostraveWorkspace" })
    EXPECT_TRUE (lostrave_storage_exists (lorq, name)) << name;
  EXPECT_EQ (query ("SELECT login, user_type, auth_type, guid, person_guid FROM lostrave_user"),
      Strings (
          { "admin|2|Plaintext|f4edf43cc32a11deb15c11e64583ae10ae10|f6b665f1984503790ed91f39b11b5392" }));
  // The password is never stored as given.
  Strings stored = query ("SELECT password FROM lostrave_user");
  ASSERT_EQ (stored.size (), 1u);
  EXPECT_EQ (stored[0].find ("chosen-secret"), std::string::npos);
  Strings person = query ("SELECT lastname, firstname, metadata_creator, metadata_created FROM person");
  ASSERT_EQ (person.size (), 1u);
  EXPECT_EQ (
      person[0].substr (0, person[0].rfind ('|')), "Administrator|Lostrave|f6b665f1984503790ed91f39b11b5392");
  EXPECT_EQ (person[0].substr (person[0].rfind ('|') + 1, 19), "1999-05-18 14:40:01");
  // The administrator logs in with the configured password.
  LostraveUser *admin = lostrave_user_quick_login (lorq, "admin", "chosen-secret");
  ASSERT_NE (admin, nullptr) << lorq->error_text;
  GObject *who = lostrave_user_get_person (admin);
  ASSERT_NE (who, nullptr);
  EXPECT_STREQ (LOSTRAVE_DBOBJECT (who)->dbpriv->guid, "f6b665f1984503790ed91f39b11b5392");
  EXPECT_EQ (lostrave_user_quick_login (lorq, "admin", "tramsoke"), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Providers, BaseStorage, testing::Values ("SQLite", "PostgreSQL", "MySQL"));

// The tool reads a configuration of the user's folder (HOME is private).
class StorageCheckTool : public testing::Test {
protected:
  std::string
  save_config (const char *name, bool create, bool testunit)
  {
    const Server &s = server ("SQLite");
    LostraveConfig *config = config_for (s);
    std::string dbdir = make_temp_dir ("tool-db");
    g_object_set (config, "dbdir", dbdir.c_str (), "tablecreate", create, "testunit", testunit, NULL);
    // Progress lines are messages; the tool shows what the configuration's
    // level lets through.
    lostrave_config_set_loglevel (config, "message");
    EXPECT_TRUE (lostrave_config_save_file (config, name, TRUE, nullptr));
    g_object_unref (config);
    return name;
  }
};

TEST_F (StorageCheckTool, RefusesAnythingButOneArgument)
{
  for (const Strings &arguments : { Strings (), Strings ({ "a", "b" }) })
    {
      ToolRun r = run_tool (STORAGE_CHECK_PATH, arguments);
      // A failure status of its own, not a crash.
      EXPECT_GT (r.status, 0);
      EXPECT_NE (r.err.find ("You must pass configuration filename as argument!"), std::string::npos)
          << r.err;
    }
}

// Configuration files that cannot be read or name no usable database end
// the run with status 1 and a line that says why.
TEST_F (StorageCheckTool, BadConfigurationFilesEndWithStatusOneAndAReason)
{
  std::string dir = home_dir () + "/.lostrave2/conf.d";
  g_mkdir_with_parents (dir.c_str (), 0700);
  struct {
    const char *name, *text, *reason;
  } cases[] = {
    { "sc-garbage", "garbage\n[[[\n", "Can not read configuration from given name. " },
    { "sc-empty", "", "No database password configured" },
    { "sc-unknown-type", "[LostraveDatabase]\nType=NoSuchProvider\n", "No database password configured" },
    { "sc-no-server", "[LostraveDatabase]\nType=PostgreSQL\nHost=127.0.0.1\nPort=1\nPassword=p\n",
        "Can not open the connection. " },
  };
  for (auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      write_file (dir + "/" + c.name, c.text);
      ToolRun r = run_tool (STORAGE_CHECK_PATH, { c.name });
      EXPECT_EQ (r.status, 1);
      EXPECT_NE (r.err.find (c.reason), std::string::npos) << r.err;
      ToolRun l = run_tool (LODRENNIK_PATH, { "-c", c.name, "-t", "user", "-q", "SELECT 1" });
      EXPECT_EQ (l.status, 1);
      EXPECT_NE (l.err.find ("WARNING"), std::string::npos) << l.err;
    }
}

TEST_F (StorageCheckTool, AnUnknownConfigurationEndsWithStatusOne)
{
  ToolRun r = run_tool (STORAGE_CHECK_PATH, { "no-such-configuration" });
  EXPECT_EQ (r.status, 1);
  EXPECT_NE (r.err.find ("Can not read configuration from given name. "), std::string::npos) << r.err;
}

TEST_F (StorageCheckTool, ListsTheClassesOnly)
{
  ToolRun r = run_tool (STORAGE_CHECK_PATH, { save_config ("quiet", false, false) });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_NE (r.err.find ("Type lostrave_person"), std::string::npos) << r.err;
  EXPECT_NE (r.err.find ("lostrave_parameter ignored"), std::string::npos) << r.err;
  EXPECT_EQ (r.err.find ("create : OK"), std::string::npos) << r.err;
}

TEST_F (StorageCheckTool, CreatesStorageAndExercisesEveryClass)
{
  ToolRun r = run_tool (STORAGE_CHECK_PATH, { save_config ("full", true, true) });
  EXPECT_EQ (r.status, 0) << r.err;
  for (const char *line : { "Object 'lostrave_person' create : OK", "Object 'lostrave_person' update : OK",
           "Object 'lostrave_person' get : OK", "Object 'lostrave_person' delete : OK",
           "lostrave_attachment ignored" })
    EXPECT_NE (r.err.find (line), std::string::npos) << line << "\n" << r.err;
  EXPECT_EQ (r.err.find ("Object 'lostrave_parameter'"), std::string::npos) << r.err;
  EXPECT_EQ (r.err.find ("test parameter"), std::string::npos) << r.err;
}
// Without tables every test object fails at its creation: one failure
// line for each class, nothing further tried for it, and the run still
// ends with status 0.
TEST_F (StorageCheckTool, ObjectsWithoutTablesFailOnceEach)
{
  ToolRun r = run_tool (STORAGE_CHECK_PATH, { save_config ("no-tables", false, true) });
  EXPECT_EQ (r.status, 0) << r.err;
  auto count = [&] (const std::string &text) {
    size_t n = 0;
    for (size_t at = r.err.find (text); at != std::string::npos; at = r.err.find (text, at + 1))
      n++;
    return n;
  };
  EXPECT_EQ (count ("Failed to create object lostrave_person"), 1u) << r.err;
  for (const char *line : { "create : OK", "test parameter", "update", "Failed to get", "delete" })
    EXPECT_EQ (count (line), 0u) << line << "\n" << r.err;
  EXPECT_EQ (count ("lostrave_attachment ignored"), 1u) << r.err;
}
} // namespace
