// The SQL console tool run as a user runs it, against each database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test-support.h"

using namespace xevostra_test;

namespace {
ToolRun
lodrennik (const std::vector<std::string> &options, const std::vector<std::string> &environment = {})
{
  return run_tool (LODRENNIK_PATH, options, environment);
}

TEST (Lodrennik, MissingOptions)
{
  struct {
    std::vector<std::string> options;
    const char *message;
  } cases[] = {
    { {}, "Configuration name missed. Try --help \n" },
    { { "-q", "SELECT 1" }, "Configuration name missed. Try --help \n" },
    { { "-c", "somewhere" }, "Query is missed. Try --help \n" },
    // A wrong argument ends the parsing; the options before it count.
    { { "-c", "somewhere", "-q" }, "Query is missed. Try --help \n" },
    { { "-c", "somewhere", "--no-such-option", "-q", "SELECT 1" }, "Query is missed. Try --help \n" },
    { { "--no-such-option", "-c", "somewhere", "-q", "SELECT 1" },
        "Configuration name missed. Try --help \n" },
  };
  for (auto &c : cases)
    {
      ToolRun r = lodrennik (c.options);
      EXPECT_EQ (r.status, 1);
      EXPECT_EQ (r.out, c.message);
    }
  // A configuration that cannot be read.
  ToolRun r = lodrennik ({ "-c", "no-such-configuration", "-t", "user", "-q", "SELECT 1" });
  EXPECT_EQ (r.status, 1);
  EXPECT_NE (r.err.find ("WARNING"), std::string::npos) << r.err;
  // Both options read before a wrong one: the run goes on to the configuration.
  r = lodrennik ({ "-t", "user", "-c", "no-such-configuration", "-q", "SELECT 1", "--no-such-option" });
  EXPECT_EQ (r.status, 1);
  EXPECT_EQ (r.out, "");
  EXPECT_NE (r.err.find ("WARNING"), std::string::npos) << r.err;
}

class LodrennikOn : public testing::TestWithParam<const char *> {
protected:
  void
  SetUp () override
  {
    s = &server (GetParam ());
    if (!s->skip_reason.empty ())
      GTEST_SKIP () << s->skip_reason;
    ASSERT_TRUE (s->failure.empty ()) << s->failure;
    name = std::string ("lodrennik-") + GetParam ();
    LostraveConfig *config = config_for (*s);
    GError *error = nullptr;
    ASSERT_TRUE (lostrave_config_save_file (config, name.c_str (), TRUE, &error))
        << (error != nullptr ? error->message : "");
    g_object_unref (config);
    client (*s, "DROP TABLE IF EXISTS lt_note");
  }
  const Server *s = nullptr;
  std::string name;
};

TEST_P (LodrennikOn, RunsEveryStatementInOrder)
{
  // Semicolons and quotes inside literals stay data.
  ToolRun r = lodrennik ({ "-c", name, "-t", "user", "-q",
      "CREATE TABLE lt_note (n integer, t varchar(40)); "
      "INSERT INTO lt_note VALUES (1, 'a;b'); "
      "INSERT INTO lt_note VALUES (2, 'it''s; DROP TABLE lt_note');" });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (lines (client (*s, "SELECT n, t FROM lt_note ORDER BY n")),
      std::vector<std::string> ({ "1|a;b", "2|it's; DROP TABLE lt_note" }));
}

TEST_P (LodrennikOn, FailedStatementIsLoggedAndTheRestRuns)
{
  client (*s, "CREATE TABLE lt_note (n integer, t varchar(40))");
  ToolRun r = lodrennik ({ "-c", name, "-t", "user", "-q",
      "INSERT INTO lt_missing VALUES (1); INSERT INTO lt_note VALUES (3, 'after')" });
  EXPECT_EQ (r.status, 1);
  EXPECT_NE (r.err.find ("Error executing 'INSERT INTO lt_missing VALUES (1)'"), std::string::npos) << r.err;
  EXPECT_EQ (lines (client (*s, "SELECT n, t FROM lt_note")), std::vector<std::string> ({ "3|after" }));
}

// Each database's own way of writing a literal holding a quote, a
// backslash or a semicolon keeps its statement whole, and the statement
// after it runs too.
TEST_P (LodrennikOn, LiteralsAsTheDatabaseWritesThem)
{
  client (*s, "CREATE TABLE lt_note (n integer, t varchar(40))");
  struct {
    const char *provider;
    const char *literal;
    const char *value;
  } cases[] = {
    { "PostgreSQL", "$$a'; b$$", "a'; b" },
    { "MySQL", "'a\\'; b'", "a'; b" },
    { "SQLite", "'a''; b'", "a'; b" },
    // A backslash is plain data in SQLite; the quote after it ends the
    // literal.
    { "SQLite", "'a\\'", "a\\" },
    { "SQLite", "'a\\'';\\'", "a\\';\\" },
  };
  for (auto &c : cases)
    {
      if (c.provider != std::string (GetParam ()))
        continue;
      SCOPED_TRACE (c.literal);
      client (*s, "DELETE FROM lt_note");
      ToolRun r = lodrennik ({ "-c", name, "-t", "user", "-q",
          std::string ("INSERT INTO lt_note VALUES (1, ") + c.literal
              + "); INSERT INTO lt_note VALUES (2, 'c')" });
      EXPECT_EQ (r.status, 0) << r.err;
      EXPECT_EQ (lines (client (*s, "SELECT n, t FROM lt_note ORDER BY n")),
          std::vector<std::string> ({ std::string ("1|") + c.value, "2|c" }));
    }
}

// A statement is taken in the user's character set, and stored as it was
// typed.
TEST_P (LodrennikOn, NonAsciiTextUnderAUtf8Locale)
{
  client (*s, "CREATE TABLE lt_note (n integer, t varchar(40))");
  ToolRun r
      = lodrennik ({ "-c", name, "-t", "user", "-q", "INSERT INTO lt_note VALUES (1, '\xc3\x9cn\xc3\xaf')" },
          { "LC_ALL=C.UTF-8" });
  EXPECT_EQ (r.status, 0) << r.out << r.err;
  EXPECT_EQ (r.out, "");
  EXPECT_EQ (
      lines (client (*s, "SELECT n, t FROM lt_note")), std::vector<std::string> ({ "1|\xc3\x9cn\xc3\xaf" }));
}

INSTANTIATE_TEST_SUITE_P (Providers, LodrennikOn, testing::Values ("SQLite", "PostgreSQL", "MySQL"));
} // namespace
