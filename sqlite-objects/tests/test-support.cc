/*
 * Gives the tests a temporary folder, a capture of logged warnings, and short helpers around the
 * database and the sqlite3 program. The log writer is a plain callback, so a file-level pointer
 * leads it to the LogCapture that is alive; a second capture would take over from the first and
 * end the capturing for both when destroyed.
 */
#include "test-support.h"

#include "log-guard.h"
#include "main-loop.h"
#include <glib/gstdio.h>

TempDir::TempDir ()
{
  gchar *dir = g_dir_make_tmp ("jaskel-test-XXXXXX", NULL);
  root_ = dir;
  g_free (dir);
}

// A folder must be empty before g_rmdir accepts it, so children go first. g_dir_read_name leaves
// out "." and "..", which keeps the recursion from looping.
static void
remove_tree (const std::string &path)
{
  GDir *d = g_dir_open (path.c_str (), 0, NULL);
  if (d)
    {
      const gchar *name;
      while ((name = g_dir_read_name (d)) != NULL)
        {
          std::string child = path + "/" + name;
          if (g_file_test (child.c_str (), G_FILE_TEST_IS_DIR))
            remove_tree (child);
          else
            g_unlink (child.c_str ());
        }
      g_dir_close (d);
    }
  g_rmdir (path.c_str ());
}

TempDir::~TempDir ()
{
  remove_tree (root_);
}

std::string
TempDir::path (const std::string &name) const
{
  return root_ + "/" + name;
}

static LogCapture *current_capture = nullptr;

static GLogWriterOutput
capture_writer (GLogLevelFlags level, const GLogField *fields, gsize n_fields, gpointer data)
{
  (void) data;
  // The level is tested as a mask, so a warning that also carries the fatal flag still matches.
  if (current_capture && (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)))
    {
      for (gsize i = 0; i < n_fields; i++)
        if (strcmp (fields[i].key, "MESSAGE") == 0)
          current_capture->messages.emplace_back ((const char *) fields[i].value);
      return G_LOG_WRITER_HANDLED;
    }
  return G_LOG_WRITER_UNHANDLED;
}

LogCapture::LogCapture () : old_ (nullptr)
{
  test_support::set_log_sink (capture_writer, NULL);
  current_capture = this;
}

LogCapture::~LogCapture ()
{
  current_capture = nullptr;
  test_support::set_log_sink (NULL, NULL);
}

bool
LogCapture::contains (const std::string &text) const
{
  return count (text) > 0;
}

int
LogCapture::count (const std::string &text) const
{
  int n = 0;
  for (auto &m : messages)
    if (m.find (text) != std::string::npos)
      n++;
  return n;
}

std::string
sqlite3_shell (const std::string &file, const std::string &sql)
{
  // The SQL is passed as one argument without a shell in between, so it needs no quoting.
  const gchar *argv[] = { "sqlite3", "-batch", file.c_str (), sql.c_str (), NULL };
  gchar *out = NULL, *err = NULL;
  gint status = 0;
  GError *error = NULL;
  g_spawn_sync (NULL, (gchar **) argv, NULL, G_SPAWN_SEARCH_PATH, NULL, NULL, &out, &err, &status, &error);
  std::string r = out ? out : "";
  if (error)
    {
      ADD_FAILURE () << error->message;
      g_error_free (error);
    }
  g_free (out);
  g_free (err);
  return r;
}

bool
run_until (bool &done, int timeout_ms)
{
  // Milliseconds are rounded up to whole seconds: 1 becomes 1 and not 0, 10000 becomes 10. The
  // flag is captured by reference to see a callback's change.
  return test_support::run_until ([&done] { return done; }, (timeout_ms + 999) / 1000);
}

JaskelDatabase *
open_db (const std::string &file, GError **error)
{
  return jaskel_database_new (file.c_str (),
      (JaskelFileMode) (JASKEL_FILE_MODE_READ | JASKEL_FILE_MODE_WRITE | JASKEL_FILE_MODE_CREATE), error);
}
