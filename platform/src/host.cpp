/*
 * Waits on descriptors with poll, makes close-on-exec pipes and finds the running program's path,
 * all behind C functions. A non-blocking pipe shared by the whole process links host_interrupt to
 * host_wait. A byte written there stays until a wait drains it, so an interrupt that comes before
 * the wait begins still ends it.
 */
#include "kez_platform/host.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int interrupt_pipe[2] = {-1, -1};

// Made before main, so that host_interrupt never has to create it from a
// signal handler.
struct InterruptPipe {
  InterruptPipe() {
    if (pipe2(interrupt_pipe, O_CLOEXEC | O_NONBLOCK) != 0) interrupt_pipe[0] = interrupt_pipe[1] = -1;
  }
} interrupt_pipe_maker;

// Several interrupts before one wait count as one. The read ends the loop by failing once the pipe
// is empty.
bool drain_interrupts() {
  bool any = false;
  char buf[64];
  ssize_t n;
  while ((n = read(interrupt_pipe[0], buf, sizeof buf)) > 0) any = true;
  return any;
}

}  // namespace

extern "C" {

int host_wait(struct pollfd *fds, nfds_t count, int timeout_ms, int *interrupted) {
  if (interrupted) *interrupted = 0;
  std::vector<pollfd> all(fds, fds + count);
  // If the pipe could not be made, poll skips the -1 descriptor.
  all.push_back({interrupt_pipe[0], POLLIN, 0});
  int r;
  do {
    r = poll(all.data(), all.size(), timeout_ms);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return -1;
  int ready = 0;
  for (nfds_t i = 0; i < count; ++i) {
    fds[i].revents = all[i].revents;
    if (fds[i].revents) ++ready;
  }
  bool taken = (all.back().revents & POLLIN) && drain_interrupts();
  if (taken && interrupted) *interrupted = 1;
  if (taken && ready == 0) {
    errno = EINTR;
    return -1;
  }
  return ready;
}

void host_interrupt(void) {
  if (interrupt_pipe[1] < 0) return;
  // A signal handler must leave errno as the interrupted code had it.
  int saved = errno;
  char c = 'i';
  ssize_t w = write(interrupt_pipe[1], &c, 1);
  (void)w;
  errno = saved;
}

int os_pipe_create(int fds[2]) { return pipe2(fds, O_CLOEXEC) == 0 ? 0 : -1; }

char *host_program_path(const char *argv0) {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n > 0) {
    buf[n] = '\0';
    return strdup(buf);
  }
  return strdup(argv0 ? argv0 : "");
}

}  // extern "C"
