// A private Xvfb display for a whole test program: started before the
// first test, with GTK initialised on it, and stopped after the last.
#ifndef JARNEL_XVFB_ENVIRONMENT_H
#define JARNEL_XVFB_ENVIRONMENT_H

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char **environ;

// Starts Xvfb on a free display for the whole test program and stops it at the end.
class XvfbEnvironment : public ::testing::Environment {
  pid_t pid = -1;

public:
  bool ready = false;

  void SetUp() override {
    int fds[2];
    if (pipe(fds) != 0)
      return;
    const std::string fd = std::to_string(fds[1]);
    const char *argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid = -1;
      return;
    }
    std::string display;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n')
      display += ch;
    close(fds[0]);
    if (display.empty())
      return;
    setenv("DISPLAY", (":" + display).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    ready = gtk_init_check(nullptr, nullptr);
  }

  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

#endif
