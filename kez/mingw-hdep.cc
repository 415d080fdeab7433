/* Host services: the host wait with its interrupt event, pipes and the
   path of the running program.  The wait watches the given descriptors
   with poll, together with the read end of a self-pipe that plays the part
   of the interrupt event.  */
#include "mingw-hdep.h"
#include "init.h"
#include "event-loop.h"
#include "utils.h"
#include "common/filestuff.h"

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

/* The self-pipe: writing a byte wakes a waiting kez_select.  */
static int interrupt_pipe[2] = { -1, -1 };
void *console_interrupt_event;

/* A handler delivered for immediate handling on the next wake-up.  */
static std::atomic<struct async_signal_handler *> sigint_handler_pending;

static void
interrupt_pipe_open (void)
{
  if (interrupt_pipe[0] >= 0)
    return;
  if (pipe2 (interrupt_pipe, O_CLOEXEC | O_NONBLOCK) < 0)
    {
      interrupt_pipe[0] = interrupt_pipe[1] = -1;
      return;
    }
  console_interrupt_event = &interrupt_pipe;
}

static void
interrupt_event_signal (void)
{
  if (interrupt_pipe[1] >= 0)
    {
      char c = 0;
      ssize_t ignored = write (interrupt_pipe[1], &c, 1);
      (void) ignored;
    }
}

static bool
interrupt_event_take (void)
{
  bool fired = false;
  char buf[64];
  while (interrupt_pipe[0] >= 0
	 && read (interrupt_pipe[0], buf, sizeof buf) > 0)
    fired = true;
  return fired;
}

void
deliver_async_signal_handler (struct async_signal_handler *handler,
			      int immediate)
{
  if (immediate)
    sigint_handler_pending = handler;
  else
    {
      async_signal_handler_mark (handler);
      sigint_handler_pending = nullptr;
    }
  interrupt_event_signal ();
}

int
kez_select (int n, fd_set *readfds, fd_set *writefds, fd_set *exceptfds,
	    struct timeval *timeout)
{
  if (writefds != nullptr)
    for (int fd = 0; fd < n; fd++)
      kez_assert_as (!FD_ISSET (fd, writefds), __func__,
		     "!writefds || !FD_ISSET (fd, writefds)");
  interrupt_pipe_open ();

  std::vector<struct pollfd> pfds;
  for (int fd = 0; fd < n; fd++)
    {
      short events = 0;
      if (readfds != nullptr && FD_ISSET (fd, readfds))
	events |= POLLIN;
      if (exceptfds != nullptr && FD_ISSET (fd, exceptfds))
	events |= POLLPRI;
      if (events != 0)
	pfds.push_back ({ fd, events, 0 });
    }
  size_t interrupt_index = pfds.size ();
  if (interrupt_pipe[0] >= 0)
    pfds.push_back ({ interrupt_pipe[0], POLLIN, 0 });

  int ms = -1;
  if (timeout != nullptr)
    ms = timeout->tv_sec * 1000 + (timeout->tv_usec + 999) / 1000;

  int ret = poll (pfds.data (), pfds.size (), ms);
  if (ret < 0)
    return -1;

  if (interrupt_pipe[0] >= 0 && (pfds[interrupt_index].revents & POLLIN))
    {
      /* The interrupt runs its handler even when descriptors are ready
	 too: taking the event here is its only chance.  */
      interrupt_event_take ();
      ret--;
      struct async_signal_handler *h
	= sigint_handler_pending.exchange (nullptr);
      if (h != nullptr)
	async_signal_handler_call (h);
      if (ret == 0)
	{
	  errno = EINTR;
	  return -1;
	}
    }

  if (readfds != nullptr)
    FD_ZERO (readfds);
  if (exceptfds != nullptr)
    FD_ZERO (exceptfds);
  int count = 0;
  for (size_t i = 0; i < interrupt_index; i++)
    {
      const struct pollfd &p = pfds[i];
      bool ready = false;
      /* End of file and errors count as readable, so the reader sees
	 them.  */
      if ((p.events & POLLIN) && (p.revents & (POLLIN | POLLHUP | POLLERR)))
	{
	  FD_SET (p.fd, readfds);
	  ready = true;
	}
      if ((p.events & POLLPRI) && (p.revents & (POLLPRI | POLLNVAL)))
	{
	  FD_SET (p.fd, exceptfds);
	  ready = true;
	}
      if (ready)
	count++;
    }
  return count;
}

int
os_pipe_create (int fds[2])
{
  return pipe_cloexec (fds) == 0 ? 0 : -1;
}

void
_initialize_mingw_hdep (void)
{
  interrupt_pipe_open ();
}
