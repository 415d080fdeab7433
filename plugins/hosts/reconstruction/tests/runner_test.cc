// The task-graph runner run as a program: its options, its errors and exit
// codes, and real graphs of two small task plug-ins.
#include <glib.h>
#include <glib/gstdio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one finished run of the program left: its exit code, or -1 if it did not exit normally, and
// all it wrote to the two output streams.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Starts the program, waits for it to end and collects its output. The argument array borrows the
// characters of args, which outlives the call, and ends in the null pointer that the spawn
// function needs.
Result
run (const std::vector<std::string> &args)
{
  std::vector<gchar *> argv = { const_cast<gchar *> (MUTRAZA) };
  for (const std::string &a : args)
    argv.push_back (const_cast<gchar *> (a.c_str ()));
  argv.push_back (nullptr);
  gchar **env = g_get_environ ();
  // Changes a copy of the environment, so only the child sees the task folder. g_environ_setenv
  // takes over the old array and returns the one to use and free.
  env = g_environ_setenv (env, "UFO_PLUGIN_PATH", MUTRAZA_TASK_DIR, TRUE);
  gchar *out = nullptr, *err = nullptr;
  gint wait_status = 0;
  GError *error = nullptr;
  EXPECT_TRUE (g_spawn_sync (
      nullptr, argv.data (), env, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &wait_status, &error))
      << error->message;
  g_strfreev (env);
  // The raw wait status has to be decoded first: an exit with 1 is not stored as plain 1. A child
  // ended by a signal has no exit code and yields -1, which none of the tests expects.
  Result r = { WIFEXITED (wait_status) ? WEXITSTATUS (wait_status) : -1, out ? out : "", err ? err : "" };
  g_free (out);
  g_free (err);
  return r;
}

// Gives each test a temporary folder of its own. Paths made by file () are remembered and removed
// at the end.
class RunnerTest : public ::testing::Test {
protected:
  std::string dir;
  std::vector<std::string> files;

  void
  SetUp () override
  {
    gchar *d = g_dir_make_tmp ("mutraza-XXXXXX", nullptr);
    ASSERT_NE (d, nullptr);
    dir = d;
    g_free (d);
  }
  void
  TearDown () override
  {
    // The folder can be removed only when empty, so the files go first. Unlinking a path that was
    // never created fails without effect.
    for (const std::string &f : files)
      g_unlink (f.c_str ());
    g_rmdir (dir.c_str ());
  }

  // With no contents the file is not created, only its path registered for removal; this is how
  // the tests name a file that the sink is to write.
  std::string
  file (const std::string &name, const std::string &contents = "")
  {
    std::string path = dir + "/" + name;
    files.push_back (path);
    if (!contents.empty ())
      g_file_set_contents (path.c_str (), contents.c_str (), -1, nullptr);
    return path;
  }

  // A graph of a generator of count frames feeding a sink that writes
  // their values to path.
  std::string
  graph (const std::string &name, int count, const std::string &path)
  {
    // Name and path are pasted into the JSON without escaping, so they must hold no quotes or
    // backslashes. The edge refers to the nodes by "name", not by "plugin".
    return file (name, "{\"nodes\": [{\"plugin\": \"countup\", \"name\": \"gen\", "
                       "\"properties\": {\"count\": "
                           + std::to_string (count)
                           + "}}, {\"plugin\": \"tally\", \"name\": \"out\", \"properties\": "
                             "{\"path\": \""
                           + path
                           + "\"}}], \"edges\": [{\"from\": {\"name\": \"gen\"}, \"to\": "
                             "{\"name\": \"out\"}}]}");
  }

  // A file that cannot be read gives a marker text, so a failed comparison tells a missing file
  // from an empty one.
  std::string
  contents (const std::string &path)
  {
    gchar *text = nullptr;
    if (!g_file_get_contents (path.c_str (), &text, nullptr, nullptr))
      return "<missing>";
    std::string s = text;
    g_free (text);
    return s;
  }
};

} // namespace

TEST_F (RunnerTest, RunsAGraphOfTasks)
{
  std::string out = file ("values.txt");
  Result r = run ({ graph ("graph.json", 4, out) });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (contents (out), "0\n1\n2\n3\n");
}

// The same two paths are passed in both orders. With the missing file first the run succeeds, so
// earlier arguments are not even opened; with it last the run fails although a good graph precedes
// it.
TEST_F (RunnerTest, ReadsOnlyTheLastArgument)
{
  std::string out = file ("values.txt");
  std::string good = graph ("graph.json", 2, out);
  std::string missing = dir + "/missing.json";

  Result r = run ({ missing, good });
  EXPECT_EQ (r.status, 0) << r.err;
  EXPECT_EQ (contents (out), "0\n1\n");

  r = run ({ good, missing });
  EXPECT_EQ (r.status, 1);
  EXPECT_NE (r.err.find ("Reading JSON: "), std::string::npos) << r.err;
  EXPECT_NE (r.err.find ("missing.json"), std::string::npos) << r.err;
}

// One graph serves all the cases. Messages about bad options are expected on standard output, and
// a successful run must print nothing there.
TEST_F (RunnerTest, OptionsAndTheirErrors)
{
  std::string out = file ("values.txt");
  std::string good = graph ("graph.json", 1, out);
  struct {
    const char *name;
    std::vector<std::string> args;
    int status;
    std::string stdout_text; // exact, or a part when prefixed by '~'
  } cases[] = {
    { "version", { "-v", good }, 0, "mutraza 0.8.0.0\n" },
    { "long version", { "--version" }, 0, "mutraza 0.8.0.0\n" },
    { "unknown option", { "--bogus", good }, 1, "Option parsing failed: Unknown option --bogus\n" },
    { "missing path", { good, "-p" }, 1, "Option parsing failed: Missing argument for -p\n" },
    { "paths accepted", { "-p", dir, "--path", dir, good }, 0, "" },
  };
  for (auto &c : cases)
    {
      Result r = run (c.args);
      EXPECT_EQ (r.status, c.status) << c.name << ": " << r.err;
      EXPECT_EQ (r.out, c.stdout_text) << c.name;
    }
  // The version run read no file: only the last run wrote values.
  EXPECT_EQ (contents (out), "0\n");
}

// The help goes to standard output, yet the status is 1. Its parts are looked for one by one, so
// spacing and order may change without breaking the test.
TEST_F (RunnerTest, WithoutAFileItPrintsTheHelp)
{
  Result r = run ({});
  EXPECT_EQ (r.status, 1);
  for (const char *part :
      { "Usage:", "FILE", "-p, --path", "Path to node plugins or OpenCL kernels", "-a, --address",
          "Address of remote server running `ufod'", "-v, --version", "Show version information" })
    EXPECT_NE (r.out.find (part), std::string::npos) << part << "\n" << r.out;
}

// The prefix in the error stream shows how far a run came: "Reading JSON: " for a graph that
// cannot be built, "Executing: " for one that was built but failed when run.
TEST_F (RunnerTest, ReadingAndRunningFailuresEndWithStatusOne)
{
  struct {
    const char *name;
    std::string json;
    const char *log;
  } cases[] = {
    { "not JSON", file ("bad.json", "{ nodes: "), "Reading JSON: " },
    { "unknown task",
        file ("unknown.json", "{\"nodes\": [{\"plugin\": \"nosuchtask\", \"name\": \"a\"}], "
                              "\"edges\": []}"),
        "Reading JSON: " },
    { "sink cannot open its file", graph ("unwritable.json", 1, dir + "/no/such/folder/values.txt"),
        "Executing: " },
    { "remote servers", graph ("remote.json", 1, file ("remote-values.txt")), "Executing: " },
  };
  for (auto &c : cases)
    {
      std::vector<std::string> args = { c.json };
      // This case alone needs options before the graph, so it is picked out by its name; renaming
      // the case means changing this line too.
      if (g_str_equal (c.name, "remote servers"))
        args = { "-a", "tcp://127.0.0.1:1", "-a", "tcp://127.0.0.1:2", c.json };
      Result r = run (args);
      EXPECT_EQ (r.status, 1) << c.name;
      EXPECT_NE (r.err.find (c.log), std::string::npos) << c.name << ": " << r.err;
    }
}
