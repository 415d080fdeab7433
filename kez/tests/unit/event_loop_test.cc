/* The event loop: timers, descriptors, asynchronous handlers.  */
#include "test-support.h"
#include "event-loop.h"
#include "mingw-hdep.h"
#include "ui-file.h"
#include "utils.h"
#include "observers.h"
#include "serial.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

std::vector<std::string> fired;

void
note (void *arg)
{
  fired.push_back ((const char *) arg);
}

void read_one (int error, void *);

/* The loop is the whole program's: once another test has started the
   debugger's modules, their descriptors (the Python event pipe) stay
   registered, and a loop with nothing left to do would wait on them for
   ever.  So each test runs in a fresh process, its loop holding only what
   it registers.  */
class EventLoopTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    event_queue_init ();
    fired.clear ();
  }

  /* Step until nothing is left to do (no descriptor registered).  */
  static void
  drain ()
  {
    for (int i = 0; i < 1000 && event_loop_step () >= 0; i++)
      ;
  }
};

TEST_F (EventLoopTest, NothingToWaitFor)
{
  test_in_fresh_process ([] () { EXPECT_EQ (event_loop_step (), -1); });
}

TEST_F (EventLoopTest, TimersFireInExpiryThenCreationOrder)
{
  test_in_fresh_process ([] () {
    event_timer_create (30, note, (void *) "late");
    event_timer_create (0, note, (void *) "first zero");
    event_timer_create (0, note, (void *) "second zero");
    int deleted = event_timer_create (10, note, (void *) "deleted");
    event_timer_delete (deleted);
    /* The loop waits only while a descriptor is registered: an idle pipe
         keeps it waiting until the timers are due.  */
    int idle[2];
    ASSERT_EQ (pipe (idle), 0);
    file_handler_add (idle[0], read_one, nullptr);
    for (int i = 0; i < 100 && fired.size () < 3; i++)
      event_loop_step ();
    file_handler_delete (idle[0]);
    close (idle[0]);
    close (idle[1]);
    EXPECT_EQ (fired, (std::vector<std::string>{ "first zero", "second zero",
						 "late" }));
  });
}

TEST_F (EventLoopTest, SignalHandlerRunsBeforeQueuedWork)
{
  test_in_fresh_process ([] () {
    struct async_signal_handler *h
      = async_signal_handler_new (note, (void *) "signal");
    struct async_event_handler *e
      = async_event_handler_new (note, (void *) "event");
    async_event_handler_mark (e);
    async_signal_handler_mark (h);
    drain ();
    EXPECT_EQ (fired, (std::vector<std::string>{ "signal", "event" }));
    delete_async_signal_handler (&h);
    EXPECT_EQ (h, nullptr);
    delete_async_event_handler (e);
  });
}

/* An interrupt handed over for the host wait runs when the wait ends,
   also when a descriptor is ready at the same time; the wait then
   reports the descriptor, and alone it is an interrupted wait.  */
TEST_F (EventLoopTest, InterruptDuringTheHostWaitRunsItsHandler)
{
  test_in_fresh_process ([] () {
    int fds[2];
    ASSERT_EQ (pipe (fds), 0);
    ASSERT_EQ (write (fds[1], "x", 1), 1);
    struct async_signal_handler *h
      = async_signal_handler_new (note, (void *) "interrupt");
    /* A first wait sets the interrupt event up, as start-up does.  */
    struct timeval none = { 0, 0 };
    EXPECT_EQ (kez_select (0, nullptr, nullptr, nullptr, &none), 0);
    for (int ready : { 1, 0 })
      {
	SCOPED_TRACE (ready);
	fired.clear ();
	deliver_async_signal_handler (h, 1);
	fd_set readfds;
	FD_ZERO (&readfds);
	if (ready)
	  FD_SET (fds[0], &readfds);
	struct timeval timeout = { 5, 0 };
	errno = 0;
	int n = kez_select (fds[0] + 1, &readfds, nullptr, nullptr, &timeout);
	EXPECT_EQ (fired, (std::vector<std::string>{ "interrupt" }));
	if (ready)
	  {
	    EXPECT_EQ (n, 1);
	    EXPECT_TRUE (FD_ISSET (fds[0], &readfds));
	  }
	else
	  {
	    EXPECT_EQ (n, -1);
	    EXPECT_EQ (errno, EINTR);
	  }
      }
    delete_async_signal_handler (&h);
    close (fds[0]);
    close (fds[1]);
  });
}

int reads;
int pipe_fds[2];

void
read_one (int error, void *)
{
  EXPECT_EQ (error, 0);
  char c;
  ASSERT_EQ (read (pipe_fds[0], &c, 1), 1);
  reads++;
  if (c == 'q')
    file_handler_delete (pipe_fds[0]);
}

/* A descriptor that stays ready gets one queued event at a time: each
   handler call reads one byte.  */
TEST_F (EventLoopTest, ReadyDescriptorServedOneEventAtATime)
{
  test_in_fresh_process ([] () {
    ASSERT_EQ (pipe (pipe_fds), 0);
    reads = 0;
    ASSERT_EQ (write (pipe_fds[1], "abq", 3), 3);
    file_handler_add (pipe_fds[0], read_one, nullptr);
    drain ();
    EXPECT_EQ (reads, 3);
    close (pipe_fds[0]);
    close (pipe_fds[1]);
  });
}

void
throw_from_handler (void *)
{
  raise_error ("handler failed");
}

int errors_seen;

void
on_command_error (void)
{
  errors_seen++;
}

/* An error thrown by a handler is reported and the loop goes on.  */
TEST_F (EventLoopTest, RunReportsErrorsAndGoesOn)
{
  test_in_fresh_process ([] () {
    test_run_caught ([] () {
      errors_seen = 0;
      observer_attach_command_error (on_command_error);
      struct async_event_handler *bad
	= async_event_handler_new (throw_from_handler, nullptr);
      async_event_handler_mark (bad);
      event_timer_create (0, note, (void *) "after");
      event_loop_run ();
    });
    EXPECT_EQ (test_stderr_take (), "handler failed\n");
    EXPECT_EQ (errors_seen, 1);
    EXPECT_EQ (fired, (std::vector<std::string>{ "after" }));
  });
}

TEST_F (EventLoopTest, SixtyFifthDescriptorNeverWaitedOn)
{
  test_in_fresh_process ([] () {
    std::vector<int> fds;
    for (int i = 0; i < 65; i++)
      {
	int p[2];
	ASSERT_EQ (pipe (p), 0);
	fds.push_back (p[0]);
	fds.push_back (p[1]);
	file_handler_add (p[0], read_one, nullptr);
      }
    /* Make only the 65th ready: the wait must not see it.  */
    int last_read = fds[64 * 2];
    ASSERT_EQ (write (fds[64 * 2 + 1], "x", 1), 1);
    event_timer_create (50, note, (void *) "timeout");
    reads = 0;
    for (int i = 0; i < 10 && fired.empty (); i++)
      event_loop_step ();
    EXPECT_EQ (reads, 0);
    EXPECT_EQ (fired, (std::vector<std::string>{ "timeout" }));
    (void) last_read;
    for (size_t i = 0; i < fds.size (); i += 2)
      file_handler_delete (fds[i]);
    for (int fd : fds)
      close (fd);
  });
}

TEST_F (EventLoopTest, UsleepViaSelectWaits)
{
  test_in_fresh_process ([] () { EXPECT_EQ (usleep_via_select (1000), 0); });
}

}

namespace
{

int thrower_runs;

void
throwing_timer (void *)
{
  thrower_runs++;
  raise_error ("timer failed");
}

TEST_F (EventLoopTest, ThrowingTimerFiresOnceAndLaterTimersStillRun)
{
  test_in_fresh_process ([] () {
    thrower_runs = 0;
    test_run_caught ([] () {
      event_timer_create (0, throwing_timer, nullptr);
      event_timer_create (5, note, (void *) "later");
      int idle[2];
      ASSERT_EQ (pipe (idle), 0);
      file_handler_add (idle[0], read_one, nullptr);
      for (int i = 0; i < 100 && fired.empty (); i++)
	test_run_caught ([] () { event_loop_step (); });
      file_handler_delete (idle[0]);
      close (idle[0]);
      close (idle[1]);
    });
    EXPECT_EQ (thrower_runs, 1);
    EXPECT_EQ (fired, (std::vector<std::string>{ "later" }));
  });
}

/* A device kind that waits through handles of its own, as one that
   waits in a helper thread does: here the read ends of two pipes stand
   for its input and exception handles.  */
int device_read_handle = -1;
int device_except_handle = -1;
std::vector<std::string> device_calls;

void
device_wait_handle (struct serial_device *, void **read, void **except)
{
  device_calls.push_back ("wait");
  *read = (void *) (intptr_t) device_read_handle;
  *except = (void *) (intptr_t) device_except_handle;
}

void
device_wait_handle_done (struct serial_device *)
{
  device_calls.push_back ("done");
}

struct serial_device_ops
waiting_kind ()
{
  struct serial_device_ops ops
  {
  };
  ops.name = "waiting";
  ops.wait_handle = device_wait_handle;
  ops.wait_handle_done = device_wait_handle_done;
  return ops;
}

/* The host wait watches a device's descriptor through the handles the
   device gives, and tells the device when the wait is over, whether the
   device was ready or not.  */
TEST_F (EventLoopTest, HostWaitWatchesADeviceThroughItsHandles)
{
  test_in_fresh_process ([] () {
    static const struct serial_device_ops kind = waiting_kind ();
    int own[2], input[2], except[2];
    ASSERT_EQ (pipe (own), 0);
    ASSERT_EQ (pipe (input), 0);
    ASSERT_EQ (pipe (except), 0);
    /* The device's own descriptor never has data.  */
    struct serial_device *dev = serial_adopt_fd_with_kind (own[0], &kind);
    ASSERT_NE (dev, nullptr);
    device_read_handle = input[0];
    device_except_handle = except[0];
    struct
    {
      bool input_ready;
      bool read_ready;
    } cases[] = { { false, false }, { true, true } };
    for (const auto &c : cases)
      {
	SCOPED_TRACE (c.input_ready);
	device_calls.clear ();
	if (c.input_ready)
	  {
	    ASSERT_EQ (write (input[1], "x", 1), 1);
	  }
	fd_set readfds;
	FD_ZERO (&readfds);
	FD_SET (own[0], &readfds);
	struct timeval none = { 0, 0 };
	int n = kez_select (own[0] + 1, &readfds, nullptr, nullptr, &none);
	EXPECT_EQ (n, c.read_ready ? 1 : 0);
	EXPECT_EQ (FD_ISSET (own[0], &readfds) != 0, c.read_ready);
	EXPECT_EQ (device_calls, (std::vector<std::string>{ "wait", "done" }));
      }
    serial_close_keep_fd (dev);
    for (int fd : { own[0], own[1], input[0], input[1], except[0], except[1] })
      close (fd);
  });
}

} // namespace
