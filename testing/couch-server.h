// A document-database server run in memory on a loopback port, for tests of
// the clients that talk to one.
#ifndef TESTING_COUCH_SERVER_H
#define TESTING_COUCH_SERVER_H

#include "loopback.h"

#include <glib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

class CouchServer {
public:
  /* Starts PROGRAM (the server's executable) on a free port with a scratch
     directory of its own and waits until it accepts connections.  Returns
     an empty text on success, else what went wrong. */
  std::string
  start (const char *program)
  {
    if (!g_file_test (program, G_FILE_TEST_IS_EXECUTABLE))
      return std::string (program) + " missing: run scripts/install-deps";
    dir_ = g_dir_make_tmp ("couch-server-XXXXXX", nullptr);
    if (!dir_)
      return "no scratch directory";
    const std::string config = std::string (dir_) + "/config.json";
    /* A server that ends before it listens lost its port to another
       program between free_port() and its bind: it gets another one. */
    for (int attempt = 1;; attempt++)
      {
        port_ = free_port ();
        const std::string p = std::to_string (port_);
        const char *argv[]
            = { program, "-m", "-o", "127.0.0.1", "-p", p.c_str (), "-c", config.c_str (), nullptr };
        if (!g_spawn_async (dir_, const_cast<gchar **> (argv), nullptr,
                static_cast<GSpawnFlags> (
                    G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
                nullptr, nullptr, &pid_, nullptr))
          return std::string ("cannot start ") + program;
        bool ended = false;
        for (int i = 0; i < 600 && !port_open (port_) && !ended; i++)
          {
            ended = waitpid (pid_, nullptr, WNOHANG) == pid_;
            if (!ended)
              g_usleep (50000);
          }
        if (!ended && port_open (port_))
          return "";
        if (ended)
          {
            g_spawn_close_pid (pid_);
            pid_ = 0;
          }
        if (!ended || attempt == 5)
          return "the server does not listen on port " + p;
      }
  }

  /* Stops the server and removes its directory. */
  void
  stop ()
  {
    if (pid_)
      {
        kill (pid_, SIGTERM);
        waitpid (pid_, nullptr, 0);
        g_spawn_close_pid (pid_);
        pid_ = 0;
      }
    if (dir_)
      {
        gchar *argv[] = { const_cast<gchar *> ("/bin/rm"), const_cast<gchar *> ("-rf"), dir_, nullptr };
        g_spawn_sync (
            nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        g_free (dir_);
        dir_ = nullptr;
      }
  }

  int
  port () const
  {
    return port_;
  }

  /* The server's base address, without a trailing slash. */
  std::string
  uri () const
  {
    return "http://127.0.0.1:" + std::to_string (port_);
  }

private:
  gchar *dir_ = nullptr;
  int port_ = 0;
  GPid pid_ = 0;
};

/* The small HTTP peer of the document-database client's tests
   (stores/couchdb/tests/couch_peer.py), which answers fixed replies and
   records every request it gets as one JSON line. */
class CouchPeer {
public:
  /* Runs SCRIPT with PYTHON and waits for the port it prints.  Returns an
     empty text on success, else what went wrong. */
  std::string
  start (const char *python, const char *script)
  {
    dir_ = g_dir_make_tmp ("couch-peer-XXXXXX", nullptr);
    if (!dir_)
      return "no scratch directory";
    log_ = std::string (dir_) + "/requests";
    const char *argv[] = { python, script, log_.c_str (), nullptr };
    if (!g_spawn_async_with_pipes (nullptr, const_cast<gchar **> (argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD,
            nullptr, nullptr, &pid_, nullptr, &out_, nullptr, nullptr))
      return std::string ("cannot start ") + script;
    char buf[16] = {};
    // The pipe stays open for the peer's life: closing it early could
    // break the peer's own write of the port.
    if (read (out_, buf, sizeof buf - 1) <= 0)
      return "the peer printed no port";
    uri_ = "http://127.0.0.1:" + std::to_string (atoi (buf));
    return "";
  }

  void
  stop ()
  {
    if (pid_)
      {
        kill (pid_, SIGTERM);
        waitpid (pid_, nullptr, 0);
        g_spawn_close_pid (pid_);
        pid_ = 0;
      }
    if (out_ >= 0)
      close (out_);
    out_ = -1;
    if (dir_)
      {
        unlink (log_.c_str ());
        rmdir (dir_);
        g_free (dir_);
        dir_ = nullptr;
      }
  }

  /* The peer's base address, without a trailing slash. */
  const std::string &
  uri () const
  {
    return uri_;
  }

  /* The requests so far, one JSON text each. */
  std::vector<std::string>
  requests () const
  {
    std::ifstream f (log_);
    std::vector<std::string> r;
    for (std::string line; std::getline (f, line);)
      r.push_back (line);
    return r;
  }

private:
  gchar *dir_ = nullptr;
  std::string log_, uri_;
  GPid pid_ = 0;
  gint out_ = -1;
};

} // namespace test_support

#endif
