// Shared set-up of the text-editor framework's tests: a private X display,
// a private home and XDG folders, the library's log captured per test, and
// helpers to write files, run the main loop and decode bytes independently.
#ifndef XEBRANT_TESTS_TEST_SUPPORT_H
#define XEBRANT_TESTS_TEST_SUPPORT_H

#include "lovane-private.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "log-capture.h"
#include "main-loop.h"
#include "xvfb-environment.h"

namespace xebrant_testing {

// The tests' private X display with GTK on it, in a private home whose
// files are local ones only, with GLib's and GTK's criticals fatal.
class Environment : public test_support::XvfbEnvironment {
public:
  std::string root;

  void
  SetUp () override
  {
    gchar *dir = g_dir_make_tmp ("xebrant-XXXXXX", NULL);
    root = dir;
    g_free (dir);
    std::string home = root + "/home";
    g_mkdir_with_parents (home.c_str (), 0700);
    g_setenv ("HOME", home.c_str (), TRUE);
    g_setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str (), TRUE);
    g_setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str (), TRUE);
    g_setenv ("XDG_CACHE_HOME", (home + "/.cache").c_str (), TRUE);
    // Local files only: no desktop file-system daemon answers.
    g_setenv ("GIO_USE_VFS", "local", TRUE);
    g_setenv ("GSETTINGS_BACKEND", "memory", TRUE);
    g_setenv ("LANGUAGE", "C", TRUE);
    g_setenv ("LC_ALL", "C.UTF-8", TRUE);
    test_support::XvfbEnvironment::SetUp ();
    // Misuse of GLib and GTK by the library must not go unnoticed.
    for (const char *domain : { "GLib", "GLib-GObject", "GLib-GIO", "Gtk", "GtkSourceView" })
      g_log_set_fatal_mask (domain, (GLogLevelFlags) (G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_RECURSION));
  }

  void
  TearDown () override
  {
    test_support::XvfbEnvironment::TearDown ();
    std::string command = "rm -rf '" + root + "'";
    if (system (command.c_str ()) != 0)
      fprintf (stderr, "could not remove %s\n", root.c_str ());
  }
};

Environment *environment ();

// Each test starts in its own empty folder and checks that the library
// logged nothing it did not expect.
class Test : public ::testing::Test {
protected:
  LogCapture log{ "Lovane", (GLogLevelFlags) (G_LOG_LEVEL_MASK) };
  std::string dir;

  void
  SetUp () override
  {
    ASSERT_TRUE (environment ()->ready) << environment ()->why;
    static int n = 0;
    dir = environment ()->root + "/t" + std::to_string (++n);
    g_mkdir_with_parents (dir.c_str (), 0700);
  }

  void
  TearDown () override
  {
    for (const std::string &l : log.lines)
      ADD_FAILURE () << "unexpected log message: " << l;
  }

  // True when a message containing needle was logged; it is then consumed.
  bool
  logged (const std::string &needle)
  {
    for (auto it = log.lines.begin (); it != log.lines.end (); ++it)
      if (it->find (needle) != std::string::npos)
        {
          log.lines.erase (it);
          return true;
        }
    return false;
  }

  std::string
  path (const std::string &name) const
  {
    return dir + "/" + name;
  }
};

inline void
write_bytes (const std::string &path, const std::string &bytes)
{
  ASSERT_TRUE (g_file_set_contents (path.c_str (), bytes.data (), (gssize) bytes.size (), NULL));
}

inline std::string
read_bytes (const std::string &path)
{
  gchar *contents = NULL;
  gsize length = 0;
  if (!g_file_get_contents (path.c_str (), &contents, &length, NULL))
    return "<unreadable>";
  std::string s (contents, length);
  g_free (contents);
  return s;
}

// Converts with iconv through GLib; the result is empty on failure.
inline std::string
convert (const std::string &bytes, const char *to, const char *from)
{
  gsize written = 0;
  gchar *out = g_convert (bytes.data (), (gssize) bytes.size (), to, from, NULL, &written, NULL);
  if (!out)
    return "";
  std::string s (out, written);
  g_free (out);
  return s;
}

// Runs Debian's python3 on a script with the arguments; its standard output.
inline std::string
python (const std::string &script, const std::vector<std::string> &args)
{
  std::vector<const gchar *> argv = { "/usr/bin/python3", "-c", script.c_str () };
  for (const std::string &a : args)
    argv.push_back (a.c_str ());
  argv.push_back (NULL);
  gchar *out = NULL;
  gint status = 0;
  GError *error = NULL;
  if (!g_spawn_sync (NULL, const_cast<gchar **> (argv.data ()), NULL, G_SPAWN_DEFAULT, NULL, NULL, &out, NULL,
          &status, &error))
    {
      std::string m = std::string ("spawn failed: ") + error->message;
      g_error_free (error);
      return m;
    }
  std::string s = out ? out : "";
  g_free (out);
  if (!g_spawn_check_wait_status (status, NULL))
    s = "python failed: " + s;
  return s;
}

inline void
iterate_until (const bool &done)
{
  test_support::run_until ([&done] { return done; });
}

inline std::string
buffer_text (GtkTextBuffer *buffer)
{
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds (buffer, &start, &end);
  gchar *text = gtk_text_buffer_get_slice (buffer, &start, &end, TRUE);
  std::string s = text;
  g_free (text);
  return s;
}

inline GFile *
location_of (const std::string &path)
{
  return g_file_new_for_path (path.c_str ());
}

} // namespace xebrant_testing

#endif
