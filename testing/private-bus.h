// A private D-Bus bus daemon of the session kind for a test program, on a
// socket of its own, so that a test never talks to the desktop's buses.
#ifndef TESTING_PRIVATE_BUS_H
#define TESTING_PRIVATE_BUS_H

#include <glib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace test_support {

class PrivateBus {
  GPid pid = 0;

public:
  PrivateBus () = default;
  PrivateBus (const PrivateBus &) = delete;
  PrivateBus &operator= (const PrivateBus &) = delete;
  ~PrivateBus ()
  {
    stop ();
  }

  // Starts PROGRAM (dbus-daemon from the path by default) and returns the
  // address it listens on; an empty text with the reason in WHY when it
  // did not start.
  std::string
  start (std::string &why, const char *program = "dbus-daemon")
  {
    const gchar *argv[]
        = { program, "--session", "--nofork", "--print-address=1", "--address=unix:tmpdir=/tmp", nullptr };
    gint out = -1;
    GError *error = nullptr;
    if (!g_spawn_async_with_pipes (nullptr, const_cast<gchar **> (argv), nullptr,
            static_cast<GSpawnFlags> (G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr, nullptr,
            &pid, nullptr, &out, nullptr, &error))
      {
        why = error != nullptr ? error->message : "the bus daemon did not start";
        g_clear_error (&error);
        pid = 0;
        return std::string ();
      }
    std::string address;
    char c;
    while (read (out, &c, 1) == 1 && c != '\n')
      address += c;
    close (out);
    if (address.empty ())
      why = "the bus daemon printed no address";
    return address;
  }

  void
  stop ()
  {
    if (pid > 0)
      {
        kill (pid, SIGTERM);
        waitpid (pid, nullptr, 0);
        g_spawn_close_pid (pid);
      }
    pid = 0;
  }
};

} // namespace test_support

#endif
