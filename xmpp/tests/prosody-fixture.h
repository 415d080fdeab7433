// A private prosody for the tests: its own configuration, data directory
// and certificates in a temporary directory, on free loopback ports.
#pragma once

#include "tls-fixture.h"

#include <glib/gstdio.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Runs a real server for as long as the object lives. The constructor writes certificate,
// configuration and data under ca.dir, spawns the process and waits for both ports; the destructor
// ends and reaps it. A failed start raises nothing and only leaves up false, so a test checks up
// before it connects. The member ca is built before the constructor body and destroyed after the
// destructor body, so it outlasts the process.
class Prosody {
public:
  /* With @login "legacyauth" the server offers the old jabber:iq:auth login
   * in place of SASL. */
  explicit Prosody (const std::string &login = "saslauth")
  {
    ca.make_cert ("xmpp.test", false, "localhost");
    // Both ports are chosen first because their numbers are written into the configuration below.
    c2s_port = test_support::free_port ();
    tls_port = test_support::free_port ();
    std::string d = ca.dir;
    g_mkdir (std::string (d + "/data").c_str (), 0700);
    // Options above the VirtualHost line are global; those after a Component line belong to that
    // component alone, so the order matters. The login argument becomes one entry of
    // modules_enabled.
    std::string conf = "pidfile = \"" + d
                       + "/prosody.pid\"\n"
                         "data_path = \""
                       + d
                       + "/data\"\n"
                         "log = { { levels = { min = \"error\" }, to = \"file\", "
                         "filename = \""
                       + d
                       + "/prosody.log\" } }\n"
                         "interfaces = { \"127.0.0.1\" }\n"
                         "c2s_ports = { "
                       + std::to_string (c2s_port)
                       + " }\n"
                         "c2s_direct_tls_ports = { "
                       + std::to_string (tls_port)
                       + " }\n"
                         "s2s_ports = { }\nhttp_ports = { }\nhttps_ports = { }\n"
                         "component_ports = { }\n"
                         "plugin_paths = { }\n"
                         "modules_enabled = { \"roster\", \""
                       + login
                       + "\", "
                         "\"tls\", \"disco\", "
                         "\"register\", \"ping\", \"posix\", \"pep\" }\n"
                         "modules_disabled = { \"s2s\", \"offline\", \"c2s_limits\" }\n"
                         "allow_registration = true\n"
                         "min_seconds_between_registrations = 0\n"
                         "registration_throttle_max = 0\n"
                         "c2s_require_encryption = true\n"
                         "authentication = \"internal_hashed\"\n"
                         "certificates = \""
                       + d
                       + "/nocerts\"\n"
                         "ssl = { key = \""
                       + ca.key ("xmpp.test") + "\", certificate = \"" + ca.cert ("xmpp.test")
                       + "\" }\n"
                         "c2s_direct_tls_ssl = { key = \""
                       + ca.key ("xmpp.test") + "\", certificate = \"" + ca.cert ("xmpp.test")
                       + "\" }\n"
                         "run_as_root = true\n"
                         "VirtualHost \"xmpp.test\"\n"
                         "Component \"conference.xmpp.test\" \"muc\"\n"
                         "  muc_room_locking = false\n"
                         "Component \"pubsub.xmpp.test\" \"pubsub\"\n"
                         "  admins = { \"alice@xmpp.test\" }\n";
    std::string path = write_file (d, "prosody.cfg.lua", conf);

    /* An unprivileged process where the tests run as root. */
    if (getuid () == 0)
      {
        // Comes after the last file is written, so that the whole tree belongs to the user the
        // child switches to in drop_root.
        run_tool ("chown -R 65534:65534 " + d);
        g_chmod (d.c_str (), 0700);
      }
    // With -F the server stays in the foreground, so pid is the server itself and the destructor
    // signals the right process.
    const gchar *argv[] = { "/usr/bin/prosody", "-F", "--config", path.c_str (), nullptr };
    // DO_NOT_REAP_CHILD leaves the child to the waitpid calls in the destructor. drop_root runs in
    // the child just before the program is executed.
    g_spawn_async (d.c_str (), const_cast<gchar **> (argv), nullptr,
        GSpawnFlags (G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL),
        drop_root, nullptr, &pid, nullptr);
    up = pid > 0 && wait_for_port (c2s_port) && wait_for_port (tls_port);
  }

  ~Prosody ()
  {
    if (pid > 0)
      {
        /* A server slow to shut down on a loaded machine is ended after
           ten seconds rather than waited for without bound.  */
        kill (pid, SIGTERM);
        // 10000 / 20 gives at most 500 polls, each followed by a 20 ms sleep.
        for (int waited = 0; waited < 10000; waited += 20)
          {
            // Once reaped, the pid may be reused by the system, so the destructor returns without
            // signalling it again.
            if (waitpid (pid, nullptr, WNOHANG) == pid)
              return;
            g_usleep (20000);
          }
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
      }
  }

  std::string
  log () const
  {
    // If the log cannot be read, text stays null and the result is an empty string.
    gchar *text = nullptr;
    g_file_get_contents ((ca.dir + "/prosody.log").c_str (), &text, nullptr, nullptr);
    std::string out = text != nullptr ? text : "";
    g_free (text);
    return out;
  }

  TestCA ca;
  guint16 c2s_port = 0;
  guint16 tls_port = 0;
  // Zero means that no process was started, and the destructor then does nothing.
  GPid pid = 0;
  bool up = false;

private:
  // Groups go first and the user id last, because a process that has given up root can no longer
  // change its groups. _exit ends the forked child without running the exit handlers inherited
  // from the test program.
  static void
  drop_root (gpointer)
  {
    if (getuid () == 0)
      {
        setgroups (0, nullptr);
        if (setgid (65534) != 0 || setuid (65534) != 0)
          _exit (127);
      }
  }
};
