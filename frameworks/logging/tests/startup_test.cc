// Start-up through xeltor_init: options, environment and fallbacks.  Each
// case runs in a process of its own (the framework initialises once).
#include <xehurst/xeltor.h>

#include <gtest/gtest.h>
#include <glib/gstdio.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Owns a writable, null-terminated argument vector for xeltor_init. The pointers refer into
// storage, so an instance must stay in place and alive for as long as argv is used.
struct Args {
  std::vector<std::string> storage;
  std::vector<char *> pointers;
  explicit Args (std::initializer_list<const char *> list)
  {
    for (const char *a : list)
      storage.emplace_back (a);
    // Pointers are taken only once storage has stopped growing: growth moves the strings, and a
    // short one such as "prog" can keep its characters inside the string object itself.
    for (auto &s : storage)
      pointers.push_back (s.data ());
    // argv[argc] must be null. The terminator is not counted by argc (): for { "prog" } that
    // returns 1 while pointers holds two entries.
    pointers.push_back (nullptr);
  }
  int
  argc () const
  {
    return static_cast<int> (storage.size ());
  }
};

// Writes a configuration with one console appender to a new temporary file and returns its path;
// the caller removes the file. The pattern goes unescaped into a single-quoted XML attribute, so
// it must not contain a single quote, an ampersand or a less-than sign.
std::string
temp_config (const char *pattern)
{
  char *path = nullptr;
  int fd = g_file_open_tmp ("xeltor-startup-XXXXXX.xml", &path, nullptr);
  close (fd);
  std::string p = path;
  g_free (path);
  // The stream is a temporary destroyed at the end of this statement, so the text is flushed and
  // the file closed before the path is returned.
  std::ofstream (p) << "<xeltor:configuration xmlns:xeltor='urn:x'><root>"
                       "<appender type='XeltorConsoleAppender'><layout type='XeltorPatternLayout'>"
                       "<property name='conversion-pattern' value='"
                    << pattern << "'/></layout></appender></root></xeltor:configuration>";
  return p;
}

TEST (Startup, MissingConfigurationFallsBackToTheConsole)
{
  g_setenv ("XELTOR_CONFIGURATION", "/nonexistent/xeltor.xml", TRUE);
  Args args{ "prog" };
  int argc = args.argc ();
  char **argv = args.pointers.data ();
  // Capturing has to begin before xeltor_init, because the warnings checked below are printed
  // during start-up.
  testing::internal::CaptureStderr ();
  testing::internal::CaptureStdout ();
  xeltor_init (&argc, &argv);
  xeltor_logger_info (xeltor_logger_get_logger ("app"), "after fallback");
  std::string out = testing::internal::GetCapturedStdout ();
  std::string err = testing::internal::GetCapturedStderr ();
  // The two literals join into one string, so the warnings must appear in this order with nothing
  // between them.
  EXPECT_NE (err.find ("xeltor:WARN /nonexistent/xeltor.xml: failed to parse configuration\n"
                       "xeltor:WARN using basic configurator for configuration\n"),
      std::string::npos)
      << err;
  EXPECT_NE (out.find (" [main] INFO app - after fallback\n"), std::string::npos) << out;
  xeltor_finalize ();
}

TEST (Startup, CommandLineWinsOverEnvironmentAndInitialisesOnce)
{
  // The two files differ in their patterns, so the output line shows which one was used.
  std::string env = temp_config ("env %m%n");
  std::string cli = temp_config ("cli [%t] %m%n");
  g_setenv ("XELTOR_CONFIGURATION", env.c_str (), TRUE);
  std::string option = "--xeltor-configuration=" + cli;
  Args args{ "prog", option.c_str (), "--xeltor-main-thread=boss", "--other" };
  int argc = args.argc ();
  char **argv = args.pointers.data ();
  testing::internal::CaptureStdout ();
  xeltor_init (&argc, &argv);
  // The second call gets the already shortened argument list. The exact comparison below would
  // fail if it caused the message to be printed twice.
  xeltor_init (&argc, &argv);
  xeltor_logger_info (xeltor_logger_get_logger ("app"), "hello");
  std::string out = testing::internal::GetCapturedStdout ();
  EXPECT_EQ (out, "cli [boss] hello\n");
  // Of the four arguments the two xeltor options are taken out, leaving "prog" and "--other",
  // which moves from index 3 to index 1.
  EXPECT_EQ (argc, 2);
  EXPECT_STREQ (argv[1], "--other");
  xeltor_finalize ();
  g_remove (env.c_str ());
  g_remove (cli.c_str ());
}

TEST (Startup, QuietFlagSilencesDiagnostics)
{
  g_setenv ("XELTOR_DEBUG", "quiet", TRUE);
  g_setenv ("XELTOR_CONFIGURATION", "/nonexistent/xeltor.xml", TRUE);
  testing::internal::CaptureStderr ();
  testing::internal::CaptureStdout ();
  // With no command line to read, the settings come from the environment alone. The missing file
  // would cause warnings, as in the first test, if quiet were not set.
  xeltor_init (nullptr, nullptr);
  xeltor_log_error ("hidden");
  // The text is of no interest; the call ends the stdout capture.
  testing::internal::GetCapturedStdout ();
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "");
  xeltor_finalize ();
}

TEST (Startup, ModuleWithoutEntryPointIsReportedAndSkipped)
{
  // A module directory of our own: the real modules plus one library that
  // lacks the entry point.
  GError *error = nullptr;
  XeltorModule *bad = xeltor_module_new (XELTOR_TEST_BAD_MODULE);
  testing::internal::CaptureStderr ();
  EXPECT_FALSE (g_type_module_use (G_TYPE_MODULE (bad)));
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_NE (err.find (std::string ("xeltor:ERROR ") + XELTOR_TEST_BAD_MODULE + ": "), std::string::npos)
      << err;
  g_clear_error (&error);
  // The real modules still load with the log manager.
  xeltor_log_manager_get_logger_repository ();
  EXPECT_NE (g_type_from_name ("XeltorPatternLayout"), G_TYPE_INVALID);
  EXPECT_NE (g_type_from_name ("XeltorLevelMatchFilter"), G_TYPE_INVALID);
  EXPECT_NE (g_type_from_name ("XeltorSyslogAppender"), G_TYPE_INVALID);
}

} // namespace

// Without its modules (a copy of the core library with no module folder
// beside it, in a child process), the basic configuration fails and says why.
TEST (Startup, BasicConfigurationWithoutModulesSetsTheError)
{
  // The test plays two roles: the child started below has this variable set and runs only this
  // branch, returning before it could spawn another child.
  if (g_getenv ("XELTOR_TEST_WITHOUT_MODULES"))
    {
      GError *error = nullptr;
      testing::internal::CaptureStderr ();
      EXPECT_FALSE (xeltor_basic_configurator_configure (&error));
      std::string err = testing::internal::GetCapturedStderr ();
      // Stops here on a null error, which the next line would dereference.
      ASSERT_NE (error, nullptr);
      EXPECT_STREQ (error->message, "XeltorTTCCLayout: type not found");
      EXPECT_NE (err.find ("xeltor:WARN XeltorTTCCLayout: type not found"), std::string::npos) << err;
      g_error_free (error);
      return;
    }
  char *dir = g_dir_make_tmp ("xeltor-nomodules-XXXXXX", nullptr);
  ASSERT_NE (dir, nullptr);
  char *data = nullptr;
  gsize length = 0;
  ASSERT_TRUE (g_file_get_contents (XELTOR_CORE_LIBRARY, &data, &length, nullptr));
  char *copy = g_build_filename (dir, XELTOR_CORE_SONAME, nullptr);
  ASSERT_TRUE (g_file_set_contents (copy, data, static_cast<gssize> (length), nullptr));
  g_free (data);
  char *self = g_file_read_link ("/proc/self/exe", nullptr);
  ASSERT_NE (self, nullptr);
  char **envp = g_get_environ ();
  // The changes go into a copy of the environment, so only the child sees them. The dynamic loader
  // reads this path at program start, hence the new process.
  envp = g_environ_setenv (envp, "LD_LIBRARY_PATH", dir, TRUE);
  envp = g_environ_setenv (envp, "XELTOR_TEST_WITHOUT_MODULES", "1", TRUE);
  envp = g_environ_unsetenv (envp, "XELTOR_CONFIGURATION");
  const char *argv[]
      = { self, "--gtest_filter=Startup.BasicConfigurationWithoutModulesSetsTheError", nullptr };
  char *out = nullptr;
  char *err = nullptr;
  int status = 0;
  ASSERT_TRUE (g_spawn_sync (nullptr, const_cast<char **> (argv), envp, G_SPAWN_DEFAULT, nullptr, nullptr,
      &out, &err, &status, nullptr));
  EXPECT_TRUE (g_spawn_check_wait_status (status, nullptr)) << out << err;
  // The exit status alone is not enough, since a filter that matches no test can also end in
  // success; the summary proves that one test ran.
  EXPECT_NE (std::string (out).find ("[  PASSED  ] 1 test"), std::string::npos) << out << err;
  g_free (out);
  g_free (err);
  g_strfreev (envp);
  g_free (self);
  // The copy goes first because g_rmdir removes only an empty directory.
  g_remove (copy);
  g_free (copy);
  g_rmdir (dir);
  g_free (dir);
}
