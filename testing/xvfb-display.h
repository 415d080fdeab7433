// A private X display for the libraries' tests: Xvfb on a free
// display number, which also ends when the test program dies with its
// connection open.
#ifndef TESTING_XVFB_DISPLAY_H
#define TESTING_XVFB_DISPLAY_H

#include <glib.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char **environ;

namespace test_support {

class XvfbDisplay {
  pid_t pid = -1;

public:
  // Starts the server and points DISPLAY at it; false with the reason in
  // @why when there is no display.
  bool
  start (std::string &why)
  {
    int fds[2];
    if (pipe (fds) != 0)
      {
        why = "pipe failed";
        return false;
      }
    const std::string fd = std::to_string (fds[1]);
    const char *argv[] = { "Xvfb", "-displayfd", fd.c_str (), "-nolisten", "tcp", "-terminate", "-screen",
      "0", "1024x768x24", nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addclose (&actions, fds[0]);
    posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp (&pid, "Xvfb", &actions, nullptr, const_cast<char **> (argv), environ);
    posix_spawn_file_actions_destroy (&actions);
    close (fds[1]);
    if (rc != 0)
      {
        close (fds[0]);
        pid = -1;
        why = "Xvfb could not be started";
        return false;
      }
    std::string display;
    char ch;
    while (read (fds[0], &ch, 1) == 1 && ch != '\n')
      display += ch;
    close (fds[0]);
    if (display.empty ())
      {
        why = "Xvfb gave no display";
        return false;
      }
    g_setenv ("DISPLAY", (":" + display).c_str (), TRUE);
    g_unsetenv ("WAYLAND_DISPLAY");
    g_setenv ("GDK_BACKEND", "x11", TRUE);
    // GTK would register with the accessibility bus of the session bus,
    // which a busy machine may not start in time for its reply: a warning
    // that has nothing to do with what a test checks.
    g_setenv ("NO_AT_BRIDGE", "1", TRUE);
    return true;
  }

  void
  stop ()
  {
    if (pid > 0)
      {
        kill (pid, SIGTERM);
        waitpid (pid, nullptr, 0);
      }
    pid = -1;
  }
};

} // namespace test_support

#endif
