/*
 * Builds the private environment that the tests run in and starts real database servers inside it.
 * A file-level object makes a temporary folder, points HOME, the XDG folders and the library's own
 * directories into it and calls lostrave_init(), all during static initialisation; its destructor
 * stops the recorded servers and then deletes the folder. server() starts the database of a
 * provider on first request and caches the outcome, whether it is usable, skipped or failed.
 * ProviderTest turns that outcome into a skip, a failure or an open connection, while client()
 * looks at the same database through an external command-line program.
 */
#include "test-support.h"
#include "loopback.h"

#include "lostrave_core_dbobject.h"
#include "lostrave_private.h"
#include "lostrave_core_query.h"

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <memory>

namespace xevostra_test {
namespace {
// Filled by the constructor of the setup object and read again by its destructor, so this must
// stay declared above that object: objects in one source file are constructed in order of
// declaration and destroyed in reverse.
std::string root_dir;
std::string share;

// Runs before main: HOME is read once by GLib and must point into the
// private folder from the start.
struct Setup {
  Setup ()
  {
    gchar *dir = g_dir_make_tmp ("xevostra-test-XXXXXX", NULL);
    root_dir = dir;
    g_free (dir);
    // Database servers run as another user below this folder.
    g_chmod (root_dir.c_str (), 0711);
    // The setenv calls pass 1 to overwrite, so a HOME or XDG value inherited from the caller is
    // replaced and not kept.
    std::string home = root_dir + "/home";
    g_mkdir_with_parents (home.c_str (), 0700);
    setenv ("HOME", home.c_str (), 1);
    setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str (), 1);
    setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str (), 1);
    setenv ("XDG_CACHE_HOME", (home + "/.cache").c_str (), 1);
    share = root_dir + "/share";
    g_mkdir_with_parents (share.c_str (), 0755);
    // When the variable is unset, the two XML files are not copied and the share directory holds
    // just an empty schema folder.
    const char *data = getenv ("XEVOSTRA_SOURCE_DATA");
    if (data != nullptr)
      for (const char *f : { "lostrave_auth_types.xml", "LostraveObjects.xml" })
        write_file (share + "/" + f, read_file (std::string (data) + "/" + f));
    g_mkdir_with_parents ((share + "/schema").c_str (), 0755);
    setenv ("LOSTRAVE_ENV_GLOBAL_SHAREDIR", share.c_str (), 1);
    setenv ("LOSTRAVE_ENV_GLOBAL_BLOBDIR", (root_dir + "/blobs").c_str (), 1);
    setenv ("LOSTRAVE_ENV_GLOBAL_CONFDIR", (root_dir + "/etc").c_str (), 1);
    g_mkdir_with_parents ((root_dir + "/etc").c_str (), 0755);
    lostrave_init ();
  }
  // Defined further down because it needs the process list and remove_tree().
  ~Setup ();
};

// Owns one reference to a server process, given up in the Setup destructor. proc is null when the
// server could not be spawned.
struct Process {
  GSubprocess *proc = nullptr;
  std::string dir;
};

// Holds every start attempt, also the ones that failed. Must be declared above the setup object,
// whose destructor walks this list at exit.
std::vector<Process> processes;

// Deletes depth first, because g_rmdir() removes only empty directories. Symbolic links are not
// followed: a link to a directory is reported as a link and unlinked, so nothing outside the tree
// is touched. Errors are ignored, and a path that cannot be listed goes straight to g_rmdir().
void
remove_tree (const std::string &path)
{
  GFile *f = g_file_new_for_path (path.c_str ());
  GFileEnumerator *e = g_file_enumerate_children (
      f, G_FILE_ATTRIBUTE_STANDARD_NAME, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, NULL, NULL);
  if (e != nullptr)
    {
      GFileInfo *info;
      while ((info = g_file_enumerator_next_file (e, NULL, NULL)) != nullptr)
        {
          std::string child = path + "/" + g_file_info_get_name (info);
          if (g_file_info_get_file_type (info) == G_FILE_TYPE_DIRECTORY)
            remove_tree (child);
          else
            g_unlink (child.c_str ());
          g_object_unref (info);
        }
      g_object_unref (e);
    }
  g_rmdir (path.c_str ());
  g_object_unref (f);
}

// Stops the servers one after another and only then deletes the folder, since their data
// directories and logs lie inside it. Each server gets SIGTERM and up to 100 polls of 0.1 s, about
// 10 s, before it is killed.
Setup::~Setup ()
{
  for (Process &p : processes)
    {
      if (p.proc == nullptr)
        continue;
      g_subprocess_send_signal (p.proc, SIGTERM);
      bool done = false;
      for (int i = 0; i < 100 && !done; i++)
        {
          // A null identifier means GLib has already noticed the exit. Otherwise waitpid() with
          // WNOHANG returns 0 only while the child still runs; both a reaped child and an error
          // such as "no such child" end the polling.
          done = g_subprocess_get_identifier (p.proc) == nullptr
                 || waitpid (atoi (g_subprocess_get_identifier (p.proc)), nullptr, WNOHANG) != 0;
          if (!done)
            g_usleep (100000);
        }
      if (!done)
        g_subprocess_force_exit (p.proc);
      g_subprocess_wait (p.proc, NULL, NULL);
      g_object_unref (p.proc);
    }
  remove_tree (root_dir);
}

// Its position matters: the constructor assigns the strings declared above, and the destructor
// uses the process list above.
Setup setup;

using test_support::free_port;

// Database servers refuse to run as root: under root they run as "nobody".
std::vector<std::string>
unprivileged (std::vector<std::string> argv)
{
  if (geteuid () != 0)
    return argv;
  // The "--" ends setpriv's own options, so that dashes in the wrapped command reach the server
  // program: { "postgres", "-D", "x" } becomes setpriv, its options, "--", "postgres", "-D", "x".
  // The numeric ids must match those in give_to_server_user().
  std::vector<std::string> wrapped
      = { "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--" };
  wrapped.insert (wrapped.end (), argv.begin (), argv.end ());
  return wrapped;
}

// Changes only what exists at the time of the call, so call it after the data folders and password
// file are made. Does nothing unless run as root. PATH is placed between single quotes in a shell
// command and must not contain one itself.
void
give_to_server_user (const std::string &path)
{
  if (geteuid () == 0)
    {
      std::string cmd = "chown -R 65534:65534 '" + path + "'";
      if (system (cmd.c_str ()) != 0)
        fprintf (stderr, "chown of %s failed\n", path.c_str ());
    }
}

// The pointers borrow the strings' own buffers: ARGV must outlive the result and must not be
// changed while it is in use. The closing null is the end mark that the spawn functions need.
std::vector<char *>
c_argv (std::vector<std::string> &argv)
{
  std::vector<char *> out;
  for (std::string &a : argv)
    out.push_back (a.data ());
  out.push_back (nullptr);
  return out;
}

// True only when the program started and exited with status 0. Its standard output is dropped; its
// error output is printed on failure.
bool
run (std::vector<std::string> argv, const std::vector<std::string> &env = {})
{
  auto a = c_argv (argv);
  gchar **envp = g_get_environ ();
  for (const std::string &e : env)
    {
      // Splits at the first '=', so a value may contain more of them: "A=b=c" sets A to "b=c".
      auto eq = e.find ('=');
      envp = g_environ_setenv (envp, e.substr (0, eq).c_str (), e.substr (eq + 1).c_str (), TRUE);
    }
  gint status = 0;
  gchar *err = NULL;
  gchar *out = NULL;
  // Started in "/", which the unprivileged user can enter whatever directory the tests were
  // started from.
  gboolean ok = g_spawn_sync ("/", a.data (), envp, G_SPAWN_DEFAULT, NULL, NULL, &out, &err, &status, NULL);
  g_free (out);
  g_strfreev (envp);
  bool good = ok && g_spawn_check_wait_status (status, NULL);
  if (!good)
    fprintf (stderr, "%s failed: %s\n", argv[0].c_str (), err != NULL ? err : "");
  g_free (err);
  return good;
}

// Does not wait for the program. The caller owns the returned reference; null means the program
// could not be started, and the reason has been printed.
GSubprocess *
spawn (std::vector<std::string> argv, const std::string &log)
{
  auto a = c_argv (argv);
  GSubprocessLauncher *launcher = g_subprocess_launcher_new (G_SUBPROCESS_FLAGS_NONE);
  g_subprocess_launcher_set_stdout_file_path (launcher, log.c_str ());
  g_subprocess_launcher_set_stderr_file_path (launcher, log.c_str ());
  GError *error = NULL;
  GSubprocess *proc = g_subprocess_launcher_spawnv (launcher, a.data (), &error);
  if (proc == nullptr)
    fprintf (stderr, "%s: %s\n", argv[0].c_str (), error->message);
  g_clear_error (&error);
  g_object_unref (launcher);
  return proc;
}

// The text a server's log shows when its port was taken between
// free_port() and its own bind (an outgoing connection of another program
// may be given the same ephemeral port meanwhile).
bool
port_was_taken (const std::string &log)
{
  return read_file (log).find ("Address already in use") != std::string::npos;
}

// Waits until the server PROC says in its LOG that it accepts connections
// (its text READY), or until it ended: TAKEN tells whether it ended because
// its port was taken.  The server's own word counts, not an open port,
// which the server of a test run beside this one may hold, and no fixed
// time: a loaded machine may take long to start a server.
bool
wait_ready (GSubprocess *proc, const std::string &log, const std::string &ready, bool *taken)
{
  *taken = false;
  // There is no limit on the number of rounds: the loop ends when the ready text appears or the
  // process is gone. A log that does not exist yet reads as "" and counts as not ready.
  for (;;)
    {
      // Whether it ended is known before its log is read for the last time.
      bool ended = proc == nullptr || g_subprocess_get_identifier (proc) == nullptr;
      // The text alone is not enough: a server that announced itself and then ended must not be
      // reported as running.
      if (read_file (log).find (ready) != std::string::npos && !ended)
        return true;
      // A process that was never spawned also ends here, as PROC is null.
      if (ended)
        {
          *taken = port_was_taken (log);
          return false;
        }
      g_usleep (100000);
    }
}

// Starts the server whose command line COMMAND gives for a port on a free
// port in DIR, logging to DIR/log, and waits until its log shows READY; again
// on another port when the one chosen was taken before the server could
// bind it.  Returns false when it did not start; s.port is its port.
bool
start_on_free_port (Server &s, const std::string &dir, const std::string &ready,
    const std::function<std::vector<std::string> (const std::string &)> &command)
{
  // At most five attempts, and only a taken port leads to another one; any other early end returns
  // false at once, as a new port would not help.
  for (int attempt = 1;; attempt++)
    {
      s.port = free_port ();
      // The log of an attempt before must not be read as this one's.
      g_unlink ((dir + "/log").c_str ());
      Process p;
      p.dir = dir;
      p.proc = spawn (unprivileged (command (std::to_string (s.port))), dir + "/log");
      // Recorded before waiting, so that the process is stopped or released at exit whichever way
      // this attempt ends.
      processes.push_back (p);
      bool taken;
      if (wait_ready (p.proc, dir + "/log", ready, &taken))
        return true;
      if (!taken || attempt == 5)
        return false;
    }
}

// Tries the newest version first: with 16 and 14 installed the result is
// "/usr/lib/postgresql/16/bin". An empty string means none was found, which start_postgres() turns
// into a skip.
std::string
find_postgres_bin ()
{
  for (const char *v : { "17", "16", "15", "14", "13" })
    {
      std::string dir = std::string ("/usr/lib/postgresql/") + v + "/bin";
      if (g_file_test ((dir + "/postgres").c_str (), G_FILE_TEST_IS_EXECUTABLE))
        return dir;
    }
  return "";
}

// Reports its outcome in the returned Server: skip_reason set when there is no binary, failure set
// when a step went wrong, both empty when the database is usable.
Server
start_postgres ()
{
  Server s;
  s.provider = "PostgreSQL";
  std::string bin = find_postgres_bin ();
  if (bin.empty ())
    {
      s.skip_reason = "PostgreSQL server binary not installed";
      return s;
    }
  std::string dir = make_temp_dir ("pg");
  g_chmod (dir.c_str (), 0755);
  s.host = "127.0.0.1";
  s.database = "lostrave_test";
  s.user = "lostrave";
  s.password = "pg-secret-1";
  // The password file and data folder must exist before give_to_server_user() runs, because initdb
  // reads the one and fills the other as the server user.
  write_file (dir + "/pw", s.password + "\n");
  g_mkdir ((dir + "/data").c_str (), 0700);
  give_to_server_user (dir);
  // --no-sync here and fsync=off below give up crash safety for speed, which costs nothing for
  // data deleted at the end of the run.
  if (!run (unprivileged ({ bin + "/initdb", "-D", dir + "/data", "-U", s.user, "--pwfile=" + dir + "/pw",
          "-A", "scram-sha-256", "--no-sync" })))
    {
      s.failure = "initdb failed";
      return s;
    }
  if (!start_on_free_port (
          s, dir, "database system is ready to accept connections", [&] (const std::string &port) {
            return std::vector<std::string>{ bin + "/postgres", "-D", dir + "/data", "-p", port, "-k", dir,
              "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off" };
          }))
    {
      s.failure = "PostgreSQL did not start: " + read_file (dir + "/log");
      return s;
    }
  // The server accepts connections shortly after the port opens.
  for (int i = 0; i < 50; i++)
    {
      // A client needs no special user, so this is not wrapped in unprivileged(). A successful run
      // proves that password logins over TCP work and creates the database; otherwise it is tried
      // up to 50 times with 0.2 s between.
      if (run ({ bin + "/createdb", "-h", "127.0.0.1", "-p", std::to_string (s.port), "-U", s.user,
                   s.database },
              { "PGPASSWORD=" + s.password }))
        return s;
      g_usleep (200000);
    }
  s.failure = "createdb failed";
  return s;
}

// Follows the same steps and reports outcomes the same way as start_postgres(), but the test user
// is created afterwards by root over the private socket.
Server
start_mariadb ()
{
  Server s;
  s.provider = "MySQL";
  const char *server_bin = "/usr/sbin/mariadbd";
  if (!g_file_test (server_bin, G_FILE_TEST_IS_EXECUTABLE))
    {
      s.skip_reason = "MariaDB server binary not installed";
      return s;
    }
  std::string dir = make_temp_dir ("maria");
  g_chmod (dir.c_str (), 0755);
  s.host = "127.0.0.1";
  s.database = "lostrave_test";
  s.user = "lostrave";
  s.password = "my-secret-1";
  g_mkdir ((dir + "/data").c_str (), 0700);
  // A private temporary folder: servers set up at the same time would
  // otherwise share file names in /tmp.
  g_mkdir ((dir + "/tmp").c_str (), 0700);
  give_to_server_user (dir);
  // The "normal" method gives root an account without a password instead of one tied to the system
  // user, so the set-up client below can log in as root whichever user runs the tests.
  if (!run (unprivileged ({ "/usr/bin/mariadb-install-db", "--no-defaults", "--tmpdir=" + dir + "/tmp",
          "--datadir=" + dir + "/data", "--auth-root-authentication-method=normal", "--skip-test-db" })))
    {
      s.failure = "mariadb-install-db failed";
      return s;
    }
  std::string sock = dir + "/sock";
  if (!start_on_free_port (s, dir, "ready for connections", [&] (const std::string &port) {
        return std::vector<std::string>{ server_bin, "--no-defaults", "--datadir=" + dir + "/data",
          "--tmpdir=" + dir + "/tmp", "--port=" + port, "--bind-address=127.0.0.1", "--socket=" + sock,
          "--pid-file=" + dir + "/pid", "--skip-name-resolve", "--innodb-flush-log-at-trx-commit=0" };
      }))
    {
      s.failure = "MariaDB did not start: " + read_file (dir + "/log");
      return s;
    }
  std::string sql = "CREATE DATABASE " + s.database + "; CREATE USER '" + s.user
                    + "'@'127.0.0.1' IDENTIFIED BY '" + s.password + "'; GRANT ALL ON " + s.database
                    + ".* TO '" + s.user + "'@'127.0.0.1';";
  for (int i = 0; i < 50; i++)
    {
      if (run ({ "/usr/bin/mariadb", "--no-defaults", "-S", sock, "-u", "root", "-e", sql }))
        return s;
      g_usleep (200000);
    }
  s.failure = "MariaDB user set-up failed";
  return s;
}

// Skipped and failed starts are kept too, so a provider is tried once per run and not again for
// each test. References returned by server() point to these entries.
std::map<std::string, std::unique_ptr<Server>> servers;
} // namespace

// The path is put together on the first call and then kept, so that call must come after the setup
// object has filled root_dir.
const std::string &
home_dir ()
{
  static std::string home = root_dir + "/home";
  return home;
}

const std::string &
share_dir ()
{
  return share;
}

// g_mkdtemp() replaces the six X in place and creates the directory with mode 0700, which is why
// the server functions widen it with g_chmod(). Returns "" on failure. The directory goes away
// with the whole private folder at exit.
std::string
make_temp_dir (const char *prefix)
{
  std::string tmpl = root_dir + "/" + prefix + "-XXXXXX";
  gchar *dir = g_mkdtemp (tmpl.data ());
  return dir != NULL ? std::string (dir) : std::string ();
}

// Replaces the whole file if it exists. The length is passed along, so NUL bytes in TEXT are kept.
// Errors are not reported.
void
write_file (const std::string &path, const std::string &text)
{
  g_file_set_contents (path.c_str (), text.data (), (gssize) text.size (), NULL);
}

// Each call uses its own share directory, so the schema folder being read holds just this one
// file. TYPES is inserted as it stands and must be well-formed XML.
void
read_schema_types (const char *stem, const std::string &types)
{
  std::string share = make_temp_dir ("share");
  g_mkdir ((share + "/schema").c_str (), 0755);
  write_file (share + "/schema/" + stem + ".xml", std::string ("<?xml version=\"1.0\"?><Schema xmlns=\"")
                                                      + LOSTRAVE_SCHEMA_NAMESPACE + "\">\n" + types
                                                      + "</Schema>");
  LostraveSchema *schema = LOSTRAVE_SCHEMA (g_object_new (LOSTRAVE_TYPE_SCHEMA, NULL));
  lostrave_schema_read_dir (schema, share.c_str ());
  g_object_unref (schema);
}

// insert().second is true only for a stem not seen before. The stem alone decides: a second call
// with the same stem but other TYPES registers nothing new.
void
load_schema_types (const char *stem, const std::string &types)
{
  static std::set<std::string> loaded;
  lostrave_init ();
  if (loaded.insert (stem).second)
    read_schema_types (stem, types);
}

std::string
guid_of (gpointer object)
{
  const gchar *guid = LOSTRAVE_DBOBJECT (object)->dbpriv->guid;
  return guid != nullptr ? guid : "";
}

// g_object_get() hands back a newly allocated string, freed here after copying. PROPERTY must be
// of string type, because the value is written through a gchar pointer.
std::string
text_of (gpointer object, const char *property)
{
  gchar *text = nullptr;
  g_object_get (object, property, &text, NULL);
  std::string out = text != nullptr ? text : "";
  g_free (text);
  return out;
}

// Accepts NULL. Each element loses one reference, and the array itself must come from GLib's
// allocator.
void
free_objects (gpointer objects)
{
  for (auto **o = (GObject **) objects; o != nullptr && *o != nullptr; o++)
    g_object_unref (*o);
  g_free (objects);
}

// Counts up to the closing NULL and takes no ownership; a NULL array counts as 0.
guint
count_of (gpointer objects)
{
  guint n = 0;
  for (auto **o = (GObject **) objects; o != nullptr && *o != nullptr; o++)
    n++;
  return n;
}

GValue
int_value (int v)
{
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_INT);
  g_value_set_int (&value, v);
  return value;
}

// The GValue holds its own copy of V, so V may go away; that copy is freed when the caller unsets
// the value.
GValue
string_value (const char *v)
{
  GValue value = G_VALUE_INIT;
  g_value_init (&value, G_TYPE_STRING);
  g_value_set_string (&value, v);
  return value;
}

// A missing or unreadable file gives "", the same as an empty one. wait_ready() relies on this
// while a log has not been written yet.
std::string
read_file (const std::string &path)
{
  gchar *data = NULL;
  gsize len = 0;
  if (!g_file_get_contents (path.c_str (), &data, &len, NULL))
    return "";
  std::string s (data, len);
  g_free (data);
  return s;
}

// Any name other than the two server providers gets a SQLite database in a new directory, with no
// process to start. The reference stays valid until the program exits.
const Server &
server (const std::string &provider)
{
  auto it = servers.find (provider);
  if (it != servers.end ())
    return *it->second;
  Server s;
  if (provider == "PostgreSQL")
    s = start_postgres ();
  else if (provider == "MySQL")
    s = start_mariadb ();
  else
    {
      s.provider = "SQLite";
      s.database = "lostrave_test";
      s.dbdir = make_temp_dir ("sqlite");
    }
  auto &slot = servers[provider];
  slot = std::make_unique<Server> (s);
  return *slot;
}

// The caller owns the returned configuration. SQLite is located by directory and database name;
// the others need host, port and login.
LostraveConfig *
config_for (const Server &s)
{
  LostraveConfig *config = lostrave_config_new ();
  lostrave_config_set_database_type (config, s.provider.c_str ());
  lostrave_config_set_database_name (config, s.database.c_str ());
  if (s.provider == "SQLite")
    g_object_set (config, "dbdir", s.dbdir.c_str (), NULL);
  else
    {
      lostrave_config_set_database_host (config, s.host.c_str ());
      lostrave_config_set_database_port (config, s.port);
      lostrave_config_set_database_username (config, s.user.c_str ());
      lostrave_config_set_database_password (config, s.password.c_str ());
    }
  g_object_set (config, "sharedir", share.c_str (), NULL);
  return config;
}

// GLib picks a handler only if its mask covers every flag of a message, so the fatal and recursion
// flags are added to the level mask; without them such messages would pass by the capture.
LibraryLog::LibraryLog ()
    : test_support::LogCapture (
        LOSTRAVE_LOG_DOMAIN, (GLogLevelFlags) (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION))
{
}

// Runs SQL through the server's own command-line client; one output line
// per row, columns separated by '|'.
std::string
client (const Server &s, const std::string &sql)
{
  std::vector<std::string> argv;
  std::vector<std::string> env;
  if (s.provider == "SQLite")
    argv = { "sqlite3", s.dbdir + "/" + s.database + ".db", sql };
  else if (s.provider == "PostgreSQL")
    {
      // -X skips the user's psql start-up file, which could change the output, and -At prints bare
      // rows with psql's default '|' between columns.
      argv = { "psql", "-X", "-q", "-At", "-h", s.host, "-p", std::to_string (s.port), "-U", s.user, "-d",
        s.database, "-c", sql };
      env.push_back ("PGPASSWORD=" + s.password);
    }
  else
    {
      // TCP is forced because the client may otherwise choose a local socket, and the test account
      // is valid for 127.0.0.1. -N and -B leave out column names and table borders.
      argv = { "mariadb", "--protocol=tcp", "-h", s.host, "-P", std::to_string (s.port), "-u", s.user,
        s.database, "-N", "-B", "-e", sql };
      env.push_back ("MYSQL_PWD=" + s.password);
    }
  std::vector<char *> args;
  for (auto &a : argv)
    args.push_back (const_cast<char *> (a.c_str ()));
  args.push_back (nullptr);
  gchar **envp = g_get_environ ();
  for (auto &e : env)
    {
      // The limit of 2 keeps any further '=' inside the value.
      gchar **kv = g_strsplit (e.c_str (), "=", 2);
      envp = g_environ_setenv (envp, kv[0], kv[1], TRUE);
      g_strfreev (kv);
    }
  gchar *out = nullptr;
  gchar *err = nullptr;
  gint status = 0;
  // The clients are named without a folder, so PATH is searched here, unlike in run() and
  // run_tool().
  gboolean ok = g_spawn_sync (
      nullptr, args.data (), envp, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, &err, &status, nullptr);
  g_strfreev (envp);
  // A failing client marks the current test as failed but does not stop it; the output received so
  // far is still returned.
  std::string text = ok && out != nullptr ? out : "";
  if (!ok || !g_spawn_check_wait_status (status, nullptr))
    ADD_FAILURE () << "client failed on " << sql << ": " << (err != nullptr ? err : "");
  g_free (out);
  g_free (err);
  // MariaDB separates columns by tabs in batch mode.
  std::replace (text.begin (), text.end (), '\t', '|');
  return text;
}

// Empty lines are dropped, not just the last one: "a\n\nb\n" gives { "a", "b" }. A row whose only
// column prints as nothing therefore disappears and cannot be counted.
std::vector<std::string>
lines (const std::string &text)
{
  std::vector<std::string> out;
  gchar **parts = g_strsplit (text.c_str (), "\n", -1);
  for (gchar **p = parts; *p != nullptr; p++)
    if (**p != '\0')
      out.emplace_back (*p);
  g_strfreev (parts);
  return out;
}

// PATH is not searched, so PROGRAM must be a path. Failures are not reported to the test
// framework; the caller has to check status.
ToolRun
run_tool (const std::string &program, const std::vector<std::string> &arguments,
    const std::vector<std::string> &environment)
{
  std::vector<std::string> argv = { program };
  argv.insert (argv.end (), arguments.begin (), arguments.end ());
  std::vector<char *> args;
  for (auto &a : argv)
    args.push_back (const_cast<char *> (a.c_str ()));
  args.push_back (nullptr);
  gchar **envp = g_get_environ ();
  for (const std::string &setting : environment)
    {
      size_t eq = setting.find ('=');
      envp = g_environ_setenv (envp, setting.substr (0, eq).c_str (), setting.substr (eq + 1).c_str (), TRUE);
    }
  ToolRun r;
  gchar *out = nullptr;
  gchar *err = nullptr;
  gint status = 0;
  // An exit with code 3 gives 3; a program that was killed by a signal or could not be started
  // leaves -1.
  if (g_spawn_sync (
          nullptr, args.data (), envp, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &status, nullptr))
    r.status = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
  g_strfreev (envp);
  r.out = out != nullptr ? out : "";
  r.err = err != nullptr ? err : "";
  g_free (out);
  g_free (err);
  return r;
}
const Server &
ProviderTest::database () const
{
  return server (GetParam ());
}

// The skip and the ASSERT macros return from this function only. A test that goes on afterwards
// has to check for a skip or fatal failure itself, as lorq may be null or its tables missing.
void
ProviderTest::open_repository (
    std::initializer_list<const char *> tables, std::initializer_list<const char *> classes)
{
  const Server &s = database ();
  if (!s.skip_reason.empty ())
    GTEST_SKIP () << s.skip_reason;
  ASSERT_TRUE (s.failure.empty ()) << s.failure;
  config = config_for (s);
  lorq = lostrave_connection_new ();
  ASSERT_TRUE (lostrave_connection_open_config (lorq, config)) << lorq->error_text;
  g_clear_object (&lorq->priv->workspace_model);
  // The database is shared by all tests of a provider in this run, so tables left by an earlier
  // test are dropped before storage is created.
  for (const char *table : tables)
    lostrave_core_query_execute (lorq, (std::string ("DROP TABLE IF EXISTS ") + table).c_str (), TRUE);
  for (const char *name : classes)
    {
      // The classes must be registered by now, for example through load_schema_types(); an unknown
      // name gives type 0 and ends the set-up.
      GType type = g_type_from_name (name);
      ASSERT_NE (type, (GType) 0) << name;
      // Taking a reference makes sure the class structure exists and stays alive while
      // create_storage is called through it. It is released before the assertion, which may return
      // early.
      gpointer klass = g_type_class_ref (type);
      gboolean made = ((LostraveDBObjectClass *) klass)->dbpriv->create_storage (lorq, klass);
      g_type_class_unref (klass);
      ASSERT_TRUE (made) << name;
    }
}

// Also runs after a skip or a failed set-up; g_clear_object() ignores members that are still null.
void
ProviderTest::TearDown ()
{
  g_clear_object (&lorq);
  g_clear_object (&config);
}

// Goes through the external client and not through lorq, so it shows what another connection to
// the database sees.
std::vector<std::string>
ProviderTest::query (const std::string &sql)
{
  return lines (client (database (), sql));
}
} // namespace xevostra_test
