// The search-engine command client: rendering, error texts, and databases
// made in process and read back by the engine's own command.
#include <xerustal/lokett.h>

#include <gtest/gtest.h>

#include "log-capture.h"

#include <string>

namespace {

// Before the engine is started (the first case of the program, so that no
// case before it has started it) and after it is stopped, a context has no
// engine context: making one says so, and its calls and those of a
// command on it refuse with criticals.  Neither ends the process.
void
expect_context_refuses (LogCapture &log)
{
  LokettContext *context = lokett_context_new ();
  EXPECT_TRUE (log.has ("lokett_init"));
  log.clear ();
  GError *error = nullptr;
  EXPECT_FALSE (lokett_context_create_database (context, "unused", &error));
  EXPECT_EQ (error, nullptr);
  EXPECT_TRUE (log.saw_failed_check ("has_engine_context (context)"));
  EXPECT_EQ (lokett_context_execute_command (context, "status"), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("has_engine_context (context)"));
  EXPECT_FALSE (lokett_context_send_command (context, "status", nullptr));
  EXPECT_TRUE (log.saw_failed_check ("has_engine_context (context)"));
  EXPECT_EQ (lokett_context_receive_result (context), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("has_engine_context (context)"));
  LokettCommand *command = lokett_command_new (context, "status");
  EXPECT_EQ (lokett_command_escape_query (command, "a b"), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("has_engine (command)"));
  EXPECT_EQ (lokett_command_execute (command), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("has_engine (command)"));
  g_object_unref (command);
  g_object_unref (context);
}

TEST (LokettWithoutEngine, ContextsAndCommandsRefuse)
{
  LogCapture log ("Lokett");
  expect_context_refuses (log);
  lokett_init ();
  lokett_fin ();
  expect_context_refuses (log);
}

// A command made without its properties (as a language binding makes one)
// says so once, and refuses what needs them.
TEST (LokettWithoutEngine, CommandsWithoutContextOrNameRefuse)
{
  LogCapture log ("Lokett");
  auto *command = static_cast<LokettCommand *> (g_object_new (LOKETT_TYPE_COMMAND, nullptr));
  EXPECT_EQ (log.lines.size (), 1u);
  EXPECT_TRUE (log.has ("\"context\" and \"name\""));
  log.clear ();
  EXPECT_EQ (lokett_command_escape (command, "a", "a", '\\'), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("has_engine (command)"));
  EXPECT_EQ (lokett_command_to_path (command), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("command->priv->name != nullptr"));
  EXPECT_EQ (lokett_command_execute (command), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("has_engine (command)"));
  g_object_unref (command);
}

class Lokett : public ::testing::Test {
protected:
  static void
  SetUpTestSuite ()
  {
    lokett_init ();
  }
  static void
  TearDownTestSuite ()
  {
    lokett_fin ();
  }
  void
  SetUp () override
  {
    dir = g_dir_make_tmp ("lokett-XXXXXX", nullptr);
    ASSERT_NE (dir, nullptr);
    context = lokett_context_new ();
  }
  void
  TearDown () override
  {
    g_clear_object (&context);
    gchar *argv[] = { const_cast<gchar *> ("rm"), const_cast<gchar *> ("-rf"), dir, nullptr };
    g_spawn_sync (
        nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    g_free (dir);
  }
  std::string
  path (const char *name) const
  {
    return std::string (dir) + "/" + name;
  }
  std::string
  take (gchar *s)
  {
    std::string r = s ? s : "<null>";
    g_free (s);
    return r;
  }
  gchar *dir = nullptr;
  LokettContext *context = nullptr;
};

TEST_F (Lokett, RendersCommandLineAndPath)
{
  LokettCommand *cmd = lokett_command_new (context, "select");
  EXPECT_EQ (take (lokett_command_to_command_line (cmd)), "select");
  EXPECT_EQ (take (lokett_command_to_path (cmd)), "/d/select");
  lokett_command_add_argument (cmd, "table", "Old");
  lokett_command_add_argument (cmd, "table", "Users");
  EXPECT_EQ (take (lokett_command_to_command_line (cmd)), "select --table \"Users\"");
  EXPECT_EQ (take (lokett_command_to_path (cmd)), "/d/select?table=Users");
  g_object_unref (cmd);

  struct Case {
    const char *value, *line, *path;
  } cases[] = {
    { "a\"b", "q --v \"a\\\"b\"", "/d/q?v=a%22b" },
    { "a\\b", "q --v \"a\\\\b\"", "/d/q?v=a%5Cb" },
    { "é &=?", "q --v \"é &=?\"", "/d/q?v=%C3%A9%20%26%3D%3F" },
  };
  for (const auto &c : cases)
    {
      LokettCommand *q = lokett_command_new (context, "q");
      lokett_command_add_argument (q, "v", c.value);
      EXPECT_EQ (take (lokett_command_to_command_line (q)), c.line);
      EXPECT_EQ (take (lokett_command_to_path (q)), c.path);
      g_object_unref (q);
    }

  LokettCommand *two = lokett_command_new (context, "select");
  lokett_command_add_argument (two, "a", "1");
  lokett_command_add_argument (two, "b", "2");
  const std::string p = take (lokett_command_to_path (two));
  EXPECT_TRUE (p == "/d/select?a=1&b=2" || p == "/d/select?b=2&a=1") << p;
  g_object_unref (two);
}

TEST_F (Lokett, ErrorTexts)
{
  EXPECT_STREQ (lokett_error_to_string (0), "succeess");
  EXPECT_STREQ (lokett_error_to_string (1), "end of data");
  EXPECT_STREQ (lokett_error_to_string (-3), "no such file or directory");
  EXPECT_STREQ (lokett_error_to_string (-63), "syntax error");
  EXPECT_STREQ (lokett_error_to_string (-72), "normalizer error");
  EXPECT_STREQ (lokett_error_to_string (-73), "unknown");
  EXPECT_STREQ (lokett_error_to_string (5), "unknown");

  GError *error = nullptr;
  EXPECT_TRUE (_lokett_rc_check (0, "x", &error));
  EXPECT_FALSE (_lokett_rc_check (-22, nullptr, &error));
  EXPECT_EQ (error->domain, LOKETT_ERROR);
  EXPECT_EQ (error->code, -22);
  EXPECT_STREQ (error->message, "invalid argument (-22)");
  g_clear_error (&error);
  EXPECT_FALSE (_lokett_rc_check (-63, "bad", &error));
  EXPECT_STREQ (error->message, "syntax error (-63): bad");
  g_clear_error (&error);
  EXPECT_EQ (g_quark_to_string (LOKETT_ERROR), std::string ("lokett-error-quark"));
}

TEST_F (Lokett, OpeningMissingDatabaseFails)
{
  GError *error = nullptr;
  EXPECT_FALSE (lokett_context_open_database (context, path ("missing/db").c_str (), &error));
  ASSERT_NE (error, nullptr);
  EXPECT_LT (error->code, 0);
  const std::string head
      = std::string (lokett_error_to_string (error->code)) + " (" + std::to_string (error->code) + "): ";
  EXPECT_EQ (std::string (error->message).rfind (head, 0), 0u) << error->message;
  g_clear_error (&error);
}

TEST_F (Lokett, DatabaseMadeHereIsReadByTheEngineCommand)
{
  GError *error = nullptr;
  const std::string db = path ("db");
  ASSERT_TRUE (lokett_context_create_database (context, db.c_str (), &error)) << error->message;
  EXPECT_EQ (
      take (lokett_context_execute_command (context, "table_create Users TABLE_HASH_KEY ShortText")), "true");
  LokettCommand *col = lokett_command_new (context, "column_create");
  lokett_command_add_argument (col, "table", "Users");
  lokett_command_add_argument (col, "name", "note");
  lokett_command_add_argument (col, "flags", "COLUMN_SCALAR");
  lokett_command_add_argument (col, "type", "Text");
  EXPECT_EQ (take (lokett_command_execute (col)), "true");
  g_object_unref (col);

  LokettCommand *load = lokett_command_new (context, "load");
  lokett_command_add_argument (load, "table", "Users");
  lokett_command_add_argument (load, "values", "[{\"_key\":\"alice\",\"note\":\"say \\\"hi\\\"\"}]");
  EXPECT_EQ (take (lokett_command_execute (load)), "1");
  g_object_unref (load);

  ASSERT_TRUE (lokett_context_send_command (context, "select Users --output_columns _key,note", &error));
  const std::string here = take (lokett_context_receive_result (context));
  EXPECT_NE (here.find ("\"say \\\"hi\\\"\""), std::string::npos) << here;

  EXPECT_FALSE (lokett_context_send_command (context, "no_such_command", &error));
  g_clear_error (&error);
  g_clear_object (&context);

  gchar *out = nullptr;
  gint status = -1;
  gchar *argv[] = { const_cast<gchar *> (GROONGA_COMMAND), const_cast<gchar *> (db.c_str ()),
    const_cast<gchar *> ("select Users --output_columns _key,note"), nullptr };
  ASSERT_TRUE (g_spawn_sync (
      nullptr, argv, nullptr, G_SPAWN_STDERR_TO_DEV_NULL, nullptr, nullptr, &out, nullptr, &status, nullptr));
  const std::string theirs = take (out);
  EXPECT_NE (theirs.find ("\"alice\",\"say \\\"hi\\\"\""), std::string::npos) << theirs;
  EXPECT_NE (here.find ("\"alice\",\"say \\\"hi\\\"\""), std::string::npos) << here;

  // A database the engine's command made opens here.
  const std::string other = path ("other");
  gchar *argv2[] = { const_cast<gchar *> (GROONGA_COMMAND), const_cast<gchar *> ("-n"),
    const_cast<gchar *> (other.c_str ()), const_cast<gchar *> ("table_create Tags TABLE_PAT_KEY ShortText"),
    nullptr };
  ASSERT_TRUE (g_spawn_sync (nullptr, argv2, nullptr, G_SPAWN_STDERR_TO_DEV_NULL, nullptr, nullptr, nullptr,
      nullptr, &status, nullptr));
  context = lokett_context_new ();
  ASSERT_TRUE (lokett_context_open_database (context, other.c_str (), &error));
  EXPECT_NE (
      take (lokett_context_execute_command (context, "table_list")).find ("\"Tags\""), std::string::npos);
}

TEST_F (Lokett, Escaping)
{
  LokettCommand *cmd = lokett_command_new (context, "select");
  EXPECT_EQ (take (lokett_command_escape (cmd, "a+b(c)", "+()", '\\')), "a\\+b\\(c\\)");
  EXPECT_EQ (take (lokett_command_escape_query (cmd, "a (b) \"c\"")), "a \\(b\\) \\\"c\\\"");
  g_object_unref (cmd);
}

// Stopping the engine while contexts are alive leaves them safe to drop
// afterwards: with a database open or not, held directly or by a command.
TEST (LokettStop, ContextsAliveAtStopAreDroppedAfterIt)
{
  lokett_init ();
  gchar *dir = g_dir_make_tmp ("lokett-XXXXXX", nullptr);
  ASSERT_NE (dir, nullptr);
  const std::string db = std::string (dir) + "/db";

  LokettContext *bare = lokett_context_new ();
  LokettContext *with_database = lokett_context_new ();
  GError *error = nullptr;
  ASSERT_TRUE (lokett_context_create_database (with_database, db.c_str (), &error)) << error->message;
  gchar *created
      = lokett_context_execute_command (with_database, "table_create Users TABLE_HASH_KEY ShortText");
  EXPECT_STREQ (created, "true");
  g_free (created);
  LokettContext *held = lokett_context_new ();
  LokettCommand *command = lokett_command_new (held, "status");
  g_object_unref (held);

  EXPECT_TRUE (lokett_fin ());
  g_object_unref (bare);
  g_object_unref (with_database);
  g_object_unref (command);

  // The engine starts again and what the stopped context had written is there.
  lokett_init ();
  LokettContext *again = lokett_context_new ();
  ASSERT_TRUE (lokett_context_open_database (again, db.c_str (), &error)) << error->message;
  gchar *tables = lokett_context_execute_command (again, "table_list");
  EXPECT_NE (std::string (tables ? tables : "").find ("\"Users\""), std::string::npos) << tables;
  g_free (tables);
  g_object_unref (again);
  lokett_fin ();

  gchar *argv[] = { const_cast<gchar *> ("rm"), const_cast<gchar *> ("-rf"), dir, nullptr };
  g_spawn_sync (
      nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  g_free (dir);
}

} // namespace
