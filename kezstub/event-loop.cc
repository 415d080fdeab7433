/* The stub's event loop.  */
#include "event-loop.h"

#include "queue.h"
#include "utils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <list>
#include <sys/select.h>

namespace
{

/* At most this many sockets in each set.  */
constexpr int max_sockets_per_set = 64;

struct file_handler
{
  int fd;
  int mask;	  /* wanted conditions */
  int ready_mask; /* conditions seen by the last select */
  socket_handler_func proc;
  void *data;
  int error;
  file_handler *next;
};

struct socket_event
{
  int (*proc) (int fd);
  int fd;
};

struct callback_event
{
  callback_func proc;
  void *data;
  int id;
};

struct socket_set
{
  fd_set fds;
  int count = 0;
};

file_handler *handlers;
socket_set read_set, write_set, except_set;
int num_fds;
event_queue<socket_event> *events;
std::list<callback_event> callbacks;
int next_callback_id;

/* The callback that runs when the sockets stay quiet, and how long they
   must.  */
callback_func idle_proc;
void *idle_data;
int idle_interval_ms;

void
set_add (socket_set &set, int fd)
{
  if (!FD_ISSET (fd, &set.fds) && set.count < max_sockets_per_set)
    {
      FD_SET (fd, &set.fds);
      set.count++;
    }
}

void
set_remove (socket_set &set, int fd)
{
  if (FD_ISSET (fd, &set.fds))
    {
      FD_CLR (fd, &set.fds);
      set.count--;
    }
}

file_handler *
find_handler (int fd)
{
  for (file_handler *h = handlers; h != nullptr; h = h->next)
    if (h->fd == fd)
      return h;
  return nullptr;
}

int
handle_file_event (int fd)
{
  file_handler *h = find_handler (fd);
  if (h == nullptr)
    return 0;
  if (h->ready_mask & STUB_EXCEPTION)
    {
      fprintf (stderr, "Exception condition detected on fd %d\n", fd);
      h->error = 1;
    }
  else
    h->error = 0;
  int ready = h->ready_mask;
  h->ready_mask = 0;
  if (ready & h->mask)
    {
      if (h->proc (h->error, h->data) < 0)
	return -1;
    }
  return 0;
}

/* Waits for the watched sockets and queues an event for each ready one.
   Returns -1 when nothing is watched.  */
int
wait_for_sockets ()
{
  fflush (stdout);
  fflush (stderr);
  if (handlers == nullptr)
    return -1;

  fd_set r = read_set.fds, w = write_set.fds, e = except_set.fds;
  struct timeval idle_wait
    = { idle_interval_ms / 1000, (idle_interval_ms % 1000) * 1000 };
  int n = select (num_fds, &r, &w, &e,
		  idle_proc != nullptr ? &idle_wait : nullptr);
  if (n == 0 && idle_proc != nullptr)
    {
      queue_callback (idle_proc, idle_data);
      return 0;
    }
  if (n < 0)
    {
      FD_ZERO (&r);
      FD_ZERO (&w);
      FD_ZERO (&e);
      if (errno != EINTR)
	stub_perror ("select");
      return 0;
    }

  for (file_handler *h = handlers; h != nullptr && n > 0; h = h->next)
    {
      int mask = 0;
      if (FD_ISSET (h->fd, &e))
	mask |= STUB_EXCEPTION;
      if (FD_ISSET (h->fd, &r))
	mask |= STUB_READABLE;
      if (FD_ISSET (h->fd, &w))
	mask |= STUB_WRITABLE;
      if (mask == 0)
	continue;
      n--;
      if (h->ready_mask == 0)
	events->enqueue (new socket_event{ handle_file_event, h->fd });
      h->ready_mask = mask;
    }
  return 0;
}

} // namespace

void
initialize_event_loop ()
{
  while (handlers != nullptr)
    {
      file_handler *next = handlers->next;
      delete handlers;
      handlers = next;
    }
  FD_ZERO (&read_set.fds);
  FD_ZERO (&write_set.fds);
  FD_ZERO (&except_set.fds);
  read_set.count = write_set.count = except_set.count = 0;
  num_fds = 0;
  delete events;
  events = new event_queue<socket_event> ();
  callbacks.clear ();
  next_callback_id = 0;
}

void
watch_socket (int fd, socket_handler_func handler, void *data)
{
  if (events == nullptr)
    initialize_event_loop ();

  file_handler *h = find_handler (fd);
  if (h == nullptr)
    {
      h = new file_handler{};
      h->fd = fd;
      h->next = handlers;
      handlers = h;
    }
  h->proc = handler;
  h->data = data;
  h->mask = STUB_READABLE | STUB_EXCEPTION;
  h->ready_mask = 0;
  h->error = 0;

  set_add (read_set, fd);
  set_add (except_set, fd);
  set_remove (write_set, fd);
  if (fd + 1 > num_fds)
    num_fds = fd + 1;
}

void
unwatch_socket (int fd)
{
  file_handler *prev = nullptr, *h = handlers;
  while (h != nullptr && h->fd != fd)
    {
      prev = h;
      h = h->next;
    }
  if (h == nullptr)
    return;

  set_remove (read_set, fd);
  set_remove (write_set, fd);
  set_remove (except_set, fd);
  if (fd + 1 == num_fds)
    {
      while (num_fds > 0 && !FD_ISSET (num_fds - 1, &read_set.fds)
	     && !FD_ISSET (num_fds - 1, &write_set.fds)
	     && !FD_ISSET (num_fds - 1, &except_set.fds))
	num_fds--;
    }

  if (prev != nullptr)
    prev->next = h->next;
  else
    handlers = h->next;
  delete h;
}

int
queue_callback (callback_func proc, void *data)
{
  int id = next_callback_id++;
  callbacks.push_back (callback_event{ proc, data, id });
  return id;
}

void
cancel_callback (int id)
{
  for (auto it = callbacks.begin (); it != callbacks.end (); ++it)
    if (it->id == id)
      {
	callbacks.erase (it);
	return;
      }
}

void
set_idle_callback (callback_func proc, void *data, int interval_ms)
{
  idle_proc = proc;
  idle_data = data;
  idle_interval_ms = interval_ms;
}

void
run_event_loop ()
{
  if (events == nullptr)
    initialize_event_loop ();

  for (;;)
    {
      if (!events->empty ())
	{
	  socket_event *ev = events->dequeue ();
	  int (*proc) (int) = ev->proc;
	  int fd = ev->fd;
	  delete ev;
	  if (proc (fd) != 0)
	    return;
	  continue;
	}
      if (!callbacks.empty ())
	{
	  callback_event cb = callbacks.front ();
	  callbacks.pop_front ();
	  if (cb.proc (cb.data) != 0)
	    return;
	  continue;
	}
      if (wait_for_sockets () < 0)
	return;
    }
}
