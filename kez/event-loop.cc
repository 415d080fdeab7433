/* The event loop.  */
#include "event-loop.h"
#include "utils.h"
#include "ui-file.h"
#include "observers.h"
#include "top-access.h"
#include "target.h"
#include "mingw-hdep.h"

#include <deque>
#include <sys/time.h>

/* A queued unit of work.  */
struct kez_event
{
  // Data is opaque to the queue, and proc alone knows its form: file events pass a descriptor
  // number cast to a pointer, async event calls pass a heap record that proc frees.
  void (*proc) (void *data);
  void *data;
};

struct file_handler
{
  int fd;
  int mask;
  // Conditions found by the last wait and not yet served. Nonzero also means that an event for
  // this descriptor was queued, which keeps descriptors_wait from queuing a second one.
  int ready_mask;
  handler_func *proc;
  void *client_data;
  int error;
  struct file_handler *next;
};

struct async_signal_handler
{
  // Volatile because it may be set from a signal handler while the main loop reads it.
  volatile int ready;
  struct async_signal_handler *next;
  sig_handler_func *proc;
  void *client_data;
};

struct async_event_handler
{
  int ready;
  struct async_event_handler *next;
  async_event_handler_func *proc;
  void *client_data;
};

struct event_timer
{
  // Absolute time of day at which the timer is due, not a delay. The list is sorted by it, so the
  // head is the next one due.
  struct timeval when;
  int number;
  struct event_timer *next;
  timer_handler_func *proc;
  void *client_data;
};

/* One check set: the descriptors waited on for one condition.  */
struct check_set
{
  int count;
  int fds[KEZ_FD_SETSIZE];

  bool
  contains (int fd) const
  {
    for (int i = 0; i < count; i++)
      if (fds[i] == fd)
	return true;
    return false;
  }

  // Adding a descriptor twice has no effect, so remove can stop at the first match.
  void
  add (int fd)
  {
    if (!contains (fd) && count < KEZ_FD_SETSIZE)
      fds[count++] = fd;
  }

  void
  remove (int fd)
  {
    for (int i = 0; i < count; i++)
      if (fds[i] == fd)
	{
	  // The last entry fills the gap, so the order of the set is not kept. With {3, 5, 7},
	  // removing 3 leaves {7, 5}.
	  fds[i] = fds[--count];
	  return;
	}
  }
};

void (*after_char_processing_hook) (void);

static std::deque<kez_event> *event_queue;

static struct file_handler *file_handler_list;
static struct check_set check_read, check_write, check_except;
// Highest watched descriptor plus one, as select wants it; 0 means that there is nothing to wait
// for.
static int descriptor_limit;

/* A list of handlers in creation order, with its tail.  */
template <typename T> struct handler_list
{
  T *first = nullptr;
  T *last = nullptr;

  void
  append (T *h)
  {
    h->next = nullptr;
    if (first == nullptr)
      first = h;
    else
      last->next = h;
    last = h;
  }

  /* Unlink and free H; it must be on the list.  */
  void
  remove (T *h, const char *caller)
  {
    T *prev = nullptr;
    T *p = first;
    while (p != nullptr && p != h)
      {
	prev = p;
	p = p->next;
      }
    kez_assert_as (p != nullptr, caller, "prev_ptr");
    if (prev == nullptr)
      first = p->next;
    else
      prev->next = p->next;
    // When the tail goes, its predecessor becomes the tail. For a sole element prev is null, so
    // first and last both end up null and the next append starts afresh.
    if (last == p)
      last = prev;
    delete p;
  }
};

static handler_list<async_signal_handler> signal_handlers;
static handler_list<async_event_handler> event_handlers;

static struct event_timer *timer_list;
static int timer_count;
// Time left until the first timer, meaningful only while timeout_valid is true. Changes to the
// timer list clear that flag and timers_poll computes the value again.
static struct timeval select_timeout;
static bool timeout_valid;

void
event_queue_init (void)
{
  if (event_queue == nullptr)
    event_queue = new std::deque<kez_event>;
}

static void
queue_event (void (*proc) (void *), void *data)
{
  event_queue_init ();
  event_queue->push_back ({ proc, data });
}

/* File handlers.  */

void
file_handler_add (int fd, handler_func *proc, void *client_data)
{
  struct file_handler *fh;
  for (fh = file_handler_list; fh != nullptr; fh = fh->next)
    if (fh->fd == fd)
      break;

  if (fh == nullptr)
    {
      fh = new file_handler ();
      fh->fd = fd;
      fh->next = file_handler_list;
      file_handler_list = fh;
      fh->mask = KEZ_READABLE | KEZ_EXCEPTION;
      check_read.add (fd);
      check_except.add (fd);
      check_write.remove (fd);
      if (fd + 1 > descriptor_limit)
	descriptor_limit = fd + 1;
    }
  // For a descriptor that already has a handler only the function and its data change; masks,
  // check sets and list position stay as they were.
  fh->proc = proc;
  fh->client_data = client_data;
}

void
file_handler_delete (int fd)
{
  struct file_handler **p;
  for (p = &file_handler_list; *p != nullptr; p = &(*p)->next)
    if ((*p)->fd == fd)
      break;
  if (*p == nullptr)
    return;

  struct file_handler *fh = *p;
  if (fh->mask & KEZ_READABLE)
    check_read.remove (fd);
  if (fh->mask & KEZ_WRITABLE)
    check_write.remove (fd);
  if (fh->mask & KEZ_EXCEPTION)
    check_except.remove (fd);

  // Only removing the highest descriptor can lower the limit. With 0 and 5 watched, deleting 5
  // leaves 0 as the highest and the limit drops from 6 to 1; with none left, -1 + 1 gives 0.
  if (fd + 1 == descriptor_limit)
    {
      int highest = -1;
      for (const check_set *set : { &check_read, &check_write, &check_except })
	for (int i = 0; i < set->count; i++)
	  if (set->fds[i] > highest)
	    highest = set->fds[i];
      descriptor_limit = highest + 1;
    }

  fh->mask = 0;
  *p = fh->next;
  delete fh;
}

// The event carries the descriptor, not the record, because the handler may be deleted between
// queuing and serving. The lookup then finds nothing and the event is dropped.
static void
file_event_handle (void *data)
{
  int fd = (int) (intptr_t) data;
  struct file_handler *fh;
  for (fh = file_handler_list; fh != nullptr; fh = fh->next)
    if (fh->fd == fd)
      break;
  if (fh == nullptr)
    return;

  if (fh->ready_mask & KEZ_EXCEPTION)
    {
      stdout_printf ("Exception condition detected on fd %d\n", fd);
      fh->error = 1;
    }
  else
    fh->error = 0;
  int mask = fh->ready_mask & fh->mask;
  // Cleared before the call so that the next wait can queue this descriptor again. The record is
  // not touched after proc, which may therefore delete its own handler.
  fh->ready_mask = 0;
  if (mask != 0)
    fh->proc (fh->error, fh->client_data);
}

static int
descriptors_wait (bool blocking)
{
  stream_flush (stdout_stream);
  stream_flush (stderr_stream);

  if (descriptor_limit == 0)
    return -1;

  struct timeval zero = { 0, 0 };
  // Wait on a copy, since select on some hosts overwrites the timeout with the time left.
  struct timeval stored = select_timeout;
  struct timeval *timeout;
  if (!blocking)
    timeout = &zero;
  else
    timeout = timeout_valid ? &stored : nullptr;

  fd_set ready_read, ready_write, ready_except;
  FD_ZERO (&ready_read);
  FD_ZERO (&ready_write);
  FD_ZERO (&ready_except);
  for (int i = 0; i < check_read.count; i++)
    FD_SET (check_read.fds[i], &ready_read);
  for (int i = 0; i < check_except.count; i++)
    FD_SET (check_except.fds[i], &ready_except);

  int num_found = kez_select (descriptor_limit, &ready_read, &ready_write,
			      &ready_except, timeout);
  if (num_found == -1)
    {
      FD_ZERO (&ready_read);
      FD_ZERO (&ready_except);
      // An interrupted wait is no error: returning 0 lets the step go on to run_ready_work, which
      // serves a handler that the signal marked.
      if (errno != EINTR)
	raise_system_error ("select");
      return 0;
    }

  for (struct file_handler *fh = file_handler_list;
       fh != nullptr && num_found > 0; fh = fh->next)
    {
      int mask = 0;
      if (FD_ISSET (fh->fd, &ready_read))
	mask |= KEZ_READABLE;
      if (FD_ISSET (fh->fd, &ready_write))
	mask |= KEZ_WRITABLE;
      if (FD_ISSET (fh->fd, &ready_except))
	mask |= KEZ_EXCEPTION;
      if (mask == 0)
	continue;
      num_found--;
      // Test the old mask before storing the new one; a nonzero old mask means that an event is
      // already pending, and that event will read the new mask.
      if (fh->ready_mask == 0)
	queue_event (file_event_handle, (void *) (intptr_t) fh->fd);
      fh->ready_mask = mask;
    }
  return 0;
}

/* Asynchronous signal handlers.  */

struct async_signal_handler *
async_signal_handler_new (sig_handler_func *proc, void *client_data)
{
  struct async_signal_handler *h = new async_signal_handler ();
  h->ready = 0;
  h->proc = proc;
  h->client_data = client_data;
  signal_handlers.append (h);
  return h;
}

void
async_signal_handler_mark (struct async_signal_handler *handler)
{
  handler->ready = 1;
}

// Calls the function at once and leaves ready alone, so an earlier mark still causes a run from
// the loop.
void
async_signal_handler_call (struct async_signal_handler *handler)
{
  handler->proc (handler->client_data);
}

// Takes the address of the caller's pointer in order to null it once the record is freed.
void
delete_async_signal_handler (struct async_signal_handler **handler)
{
  signal_handlers.remove (*handler, "delete_async_signal_handler");
  *handler = nullptr;
}

static int
signal_handlers_run_ready (void)
{
  int any_ready = 0;
  for (;;)
    {
      // Search from the head again after each call, because the function may have deleted or
      // marked handlers. The oldest ready handler thus goes first.
      struct async_signal_handler *h;
      for (h = signal_handlers.first; h != nullptr; h = h->next)
	if (h->ready)
	  break;
      if (h == nullptr)
	break;
      any_ready = 1;
      // Cleared before the call, so a mark that arrives while the function runs leads to another
      // run.
      h->ready = 0;
      h->proc (h->client_data);
    }
  return any_ready;
}

/* Asynchronous event handlers.  */

struct async_event_handler *
async_event_handler_new (async_event_handler_func *proc, void *client_data)
{
  struct async_event_handler *h = new async_event_handler ();
  h->proc = proc;
  h->client_data = client_data;
  event_handlers.append (h);
  return h;
}

void
async_event_handler_mark (struct async_event_handler *handler)
{
  handler->ready = 1;
}

void
delete_async_event_handler (struct async_event_handler *handler)
{
  event_handlers.remove (handler, "delete_async_event_handler");
}

struct async_event_call
{
  async_event_handler_func *proc;
  void *client_data;
};

static void
async_event_handler_invoke (void *data)
{
  struct async_event_call *call = (struct async_event_call *) data;
  async_event_handler_func *proc = call->proc;
  void *client_data = call->client_data;
  // Copy and free first, so that nothing leaks if the function throws.
  delete call;
  proc (client_data);
}

static void
async_event_handlers_check (void)
{
  for (struct async_event_handler *h = event_handlers.first; h != nullptr;
       h = h->next)
    if (h->ready)
      {
	h->ready = 0;
	// The call gets its own copy of the function and data, so the handler record may be deleted
	// before the event is served; deleting it does not withdraw the queued call.
	queue_event (async_event_handler_invoke,
		     new async_event_call{ h->proc, h->client_data });
      }
}

/* Timers.  */

static bool
timeval_later (const struct timeval &a, const struct timeval &b)
{
  return a.tv_sec > b.tv_sec
	 || (a.tv_sec == b.tv_sec && a.tv_usec > b.tv_usec);
}

int
event_timer_create (int milliseconds, timer_handler_func *proc,
		    void *client_data)
{
  struct timeval now;
  gettimeofday (&now, nullptr);
  struct event_timer *timer = new event_timer ();
  timer->when.tv_sec = now.tv_sec + milliseconds / 1000;
  timer->when.tv_usec = now.tv_usec + (milliseconds % 1000) * 1000;
  // Carry into the seconds. At 10.700000 a delay of 1500 ms gives 11 s and 1200000 us, which
  // becomes 12.200000.
  if (timer->when.tv_usec >= 1000000)
    {
      timer->when.tv_sec += 1;
      timer->when.tv_usec -= 1000000;
    }
  timer->number = ++timer_count;
  timer->proc = proc;
  timer->client_data = client_data;

  struct event_timer **p = &timer_list;
  // Step past timers due at the same moment too, so that equal times run in creation order.
  while (*p != nullptr && !timeval_later ((*p)->when, timer->when))
    p = &(*p)->next;
  timer->next = *p;
  *p = timer;
  timeout_valid = false;
  return timer->number;
}

void
event_timer_delete (int number)
{
  for (struct event_timer **p = &timer_list; *p != nullptr; p = &(*p)->next)
    if ((*p)->number == number)
      {
	struct event_timer *t = *p;
	*p = t->next;
	delete t;
	break;
      }
  timeout_valid = false;
}

static void
timers_run_expired (void *)
{
  struct timeval now;
  // The clock is read once, so time spent in the timer functions does not make further timers due
  // in this pass. The head is read anew each round, since those functions may create or delete
  // timers.
  gettimeofday (&now, nullptr);
  while (timer_list != nullptr && !timeval_later (timer_list->when, now))
    {
      struct event_timer *t = timer_list;
      timer_list = t->next;
      /* Free the record first: the function may throw.  */
      timer_handler_func *proc = t->proc;
      void *client_data = t->client_data;
      delete t;
      proc (client_data);
    }
  timeout_valid = false;
}

static void
timers_poll (void)
{
  if (timer_list == nullptr)
    {
      timeout_valid = false;
      return;
    }
  struct timeval now;
  gettimeofday (&now, nullptr);
  struct timeval delta;
  delta.tv_sec = timer_list->when.tv_sec - now.tv_sec;
  delta.tv_usec = timer_list->when.tv_usec - now.tv_usec;
  // Borrow a second when the microseconds go negative. Due at 12.200000 and now 10.700000 gives 2
  // s and -500000 us, hence 1.500000; a timer half a second overdue gives -1 s and 500000 us,
  // caught by the test below.
  if (delta.tv_usec < 0)
    {
      delta.tv_sec -= 1;
      delta.tv_usec += 1000000;
    }
  if (delta.tv_sec < 0 || (delta.tv_sec == 0 && delta.tv_usec == 0))
    {
      queue_event (timers_run_expired, (void *) (intptr_t) timer_list->number);
      delta.tv_sec = 0;
      delta.tv_usec = 0;
    }
  select_timeout = delta;
  timeout_valid = true;
}

/* Stepping.  */

static int
run_ready_work (void)
{
  // Marked signal handlers go ahead of queued events, and a pass that ran some of them leaves the
  // queue for the next step.
  if (signal_handlers_run_ready ())
    return 1;
  if (event_queue != nullptr && !event_queue->empty ())
    {
      // Copy and pop before the call: the function may queue more events, and if it throws, the
      // event must not be served again.
      kez_event ev = event_queue->front ();
      event_queue->pop_front ();
      ev.proc (ev.data);
      return 1;
    }
  return 0;
}

int
event_loop_step (void)
{
  if (run_ready_work ())
    return 1;

  // Reached only with the queue empty, so an overdue timer is queued once. It must precede both
  // waits, because it sets the timeout that the blocking one uses.
  timers_poll ();
  descriptors_wait (false);
  async_event_handlers_check ();

  if (run_ready_work ())
    return 1;

  // Block only when the poll turned up nothing to run. A result of -1 means that no descriptor is
  // watched, and pending timers alone do not keep the loop going.
  if (descriptors_wait (true) < 0)
    return -1;

  run_ready_work ();
  return 1;
}

void
event_loop_run (void)
{
  for (;;)
    {
      int result = 0;
      struct exception_record rec;
      // Each step gets its own catcher, so an error ends only that step and events still queued
      // are served by later ones.
      catch_exceptions_run (&rec, EXC_MASK_ALL,
			    [&] () { result = event_loop_step (); });
      if (rec.reason < 0)
	{
	  exception_report (stderr_stream, rec);
	  stdin_async_enable ();
	  observer_notify_command_error ();
	  if (after_char_processing_hook != nullptr)
	    after_char_processing_hook ();
	  result = 0;
	}
      if (result < 0)
	break;
    }
}

int
usleep_via_select (int microseconds)
{
  struct timeval timeout;
  timeout.tv_sec = microseconds / 1000000;
  // The remainder keeps tv_usec below one million: 2500000 becomes 2 s and 500000 us. With no
  // descriptor sets the wait can end only by timeout or interruption.
  timeout.tv_usec = microseconds % 1000000;
  return kez_select (0, nullptr, nullptr, nullptr, &timeout);
}

void
stdin_async_enable (void)
{
  if (foreground_execution)
    {
      // The flag is cleared after the terminal is taken back, so if that call throws, the next
      // call tries again.
      target_terminal_ours ();
      foreground_execution = 0;
    }
}
