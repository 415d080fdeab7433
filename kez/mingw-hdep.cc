/* Host services: the host wait with its interrupt event, pipes and the
   path of the running program.  The wait watches the given descriptors
   with poll, together with the read end of a self-pipe that plays the part
   of the interrupt event.  */
#include "mingw-hdep.h"
#include "init.h"
#include "event-loop.h"
#include "serial.h"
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

  /* What is watched for each descriptor: the descriptor itself, or the
     handles a serial device that owns it gives for its input and its
     exceptional conditions.  */
  struct watched
  {
    int fd;
    int read_slot;
    int except_slot;
  };
  std::vector<struct watched> watch;
  std::vector<struct serial_device *> devices;
  std::vector<struct pollfd> pfds;
  for (int fd = 0; fd < n; fd++)
    {
      bool reading = readfds != nullptr && FD_ISSET (fd, readfds);
      bool excepting = exceptfds != nullptr && FD_ISSET (fd, exceptfds);
      if (!reading && !excepting)
	continue;
      int read_handle = fd;
      int except_handle = fd;
      struct serial_device *dev = serial_for_fd (fd);
      if (dev != nullptr)
	{
	  void *read = nullptr;
	  void *except = nullptr;
	  serial_wait_handle (dev, &read, &except);
	  devices.push_back (dev);
	  if (read != nullptr)
	    read_handle = (int) (intptr_t) read;
	  if (except != nullptr)
	    except_handle = (int) (intptr_t) except;
	}
      struct watched w = { fd, -1, -1 };
      if (reading && excepting && read_handle == except_handle)
	{
	  w.read_slot = w.except_slot = (int) pfds.size ();
	  pfds.push_back ({ read_handle, POLLIN | POLLPRI, 0 });
	}
      else
	{
	  if (reading)
	    {
	      w.read_slot = (int) pfds.size ();
	      pfds.push_back ({ read_handle, POLLIN, 0 });
	    }
	  if (excepting)
	    {
	      w.except_slot = (int) pfds.size ();
	      pfds.push_back ({ except_handle, POLLPRI, 0 });
	    }
	}
      watch.push_back (w);
    }
  size_t interrupt_index = pfds.size ();
  if (interrupt_pipe[0] >= 0)
    pfds.push_back ({ interrupt_pipe[0], POLLIN, 0 });

  int ms = -1;
  if (timeout != nullptr)
    ms = timeout->tv_sec * 1000 + (timeout->tv_usec + 999) / 1000;

  int ret = poll (pfds.data (), pfds.size (), ms);
  /* The wait is over for every device, whatever it gave.  */
  for (struct serial_device *dev : devices)
    serial_wait_handle_done (dev);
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
  for (const struct watched &w : watch)
    {
      bool ready = false;
      /* End of file and errors count as readable, so the reader sees
	 them.  */
      if (w.read_slot >= 0
	  && (pfds[w.read_slot].revents & (POLLIN | POLLHUP | POLLERR)))
	{
	  FD_SET (w.fd, readfds);
	  ready = true;
	}
      if (w.except_slot >= 0
	  && (pfds[w.except_slot].revents & (POLLPRI | POLLNVAL)))
	{
	  FD_SET (w.fd, exceptfds);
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
