// Start-up through xeltor_init: options, environment and fallbacks.  Each
// case runs in a process of its own (the framework initialises once).
#include <xehurst/xeltor.h>

#include <gtest/gtest.h>
#include <glib/gstdio.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{

struct Args
{
  std::vector<std::string> storage;
  std::vector<char *> pointers;
  explicit Args (std::initializer_list<const char *> list)
  {
    for (const char *a : list)
      storage.emplace_back (a);
    for (auto &s : storage)
      pointers.push_back (s.data ());
    pointers.push_back (nullptr);
  }
  int argc () const { return static_cast<int> (storage.size ()); }
};

std::string
temp_config (const char *pattern)
{
  char *path = nullptr;
  int fd = g_file_open_tmp ("xeltor-startup-XXXXXX.xml", &path, nullptr);
  close (fd);
  std::string p = path;
  g_free (path);
  std::ofstream (p) << "<xeltor:configuration xmlns:xeltor='urn:x'><root>"
                       "<appender type='XeltorConsoleAppender'><layout type='XeltorPatternLayout'>"
                       "<property name='conversion-pattern' value='"
                    << pattern
                    << "'/></layout></appender></root></xeltor:configuration>";
  return p;
}

TEST (Startup, MissingConfigurationFallsBackToTheConsole)
{
  g_setenv ("XELTOR_CONFIGURATION", "/nonexistent/xeltor.xml", TRUE);
  Args args{ "prog" };
  int argc = args.argc ();
  char **argv = args.pointers.data ();
  testing::internal::CaptureStderr ();
  testing::internal::CaptureStdout ();
  xeltor_init (&argc, &argv);
  xeltor_logger_info (xeltor_logger_get_logger ("app"), "after fallback");
  std::string out = testing::internal::GetCapturedStdout ();
  std::string err = testing::internal::GetCapturedStderr ();
  EXPECT_NE (err.find ("xeltor:WARN /nonexistent/xeltor.xml: failed to parse configuration\n"
                       "xeltor:WARN using basic configurator for configuration\n"),
             std::string::npos)
      << err;
  EXPECT_NE (out.find (" [main] INFO app - after fallback\n"), std::string::npos) << out;
  xeltor_finalize ();
}

TEST (Startup, CommandLineWinsOverEnvironmentAndInitialisesOnce)
{
  std::string env = temp_config ("env %m%n");
  std::string cli = temp_config ("cli [%t] %m%n");
  g_setenv ("XELTOR_CONFIGURATION", env.c_str (), TRUE);
  std::string option = "--xeltor-configuration=" + cli;
  Args args{ "prog", option.c_str (), "--xeltor-main-thread=boss", "--other" };
  int argc = args.argc ();
  char **argv = args.pointers.data ();
  testing::internal::CaptureStdout ();
  xeltor_init (&argc, &argv);
  xeltor_init (&argc, &argv);
  xeltor_logger_info (xeltor_logger_get_logger ("app"), "hello");
  std::string out = testing::internal::GetCapturedStdout ();
  EXPECT_EQ (out, "cli [boss] hello\n");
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
  xeltor_init (nullptr, nullptr);
  xeltor_log_error ("hidden");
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
  EXPECT_NE (err.find (std::string ("xeltor:ERROR ") + XELTOR_TEST_BAD_MODULE + ": "),
             std::string::npos)
      << err;
  g_clear_error (&error);
  // The real modules still load with the log manager.
  xeltor_log_manager_get_logger_repository ();
  EXPECT_NE (g_type_from_name ("XeltorPatternLayout"), G_TYPE_INVALID);
  EXPECT_NE (g_type_from_name ("XeltorLevelMatchFilter"), G_TYPE_INVALID);
  EXPECT_NE (g_type_from_name ("XeltorSyslogAppender"), G_TYPE_INVALID);
}

} // namespace
