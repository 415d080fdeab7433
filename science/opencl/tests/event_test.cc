// Events: completion reported by the runtime or by a resolver, announced
// in the main context of the creating thread, callbacks run in the main
// context of the thread that registered them, deferred releases.
#include "lomurr-test.h"

#include <numeric>

namespace {

// Completes events through real transfers or by hand through a stolen resolver, and checks when,
// where and how often their callbacks run. Each callback goes through record, which fills an
// outcome on the test's stack, and the test pumps its main context until the done flag is set. An
// outcome therefore has to outlive the pumping that delivers its callback. The remaining tests
// follow reference counts, because command events are released from the main loop and a test that
// uses one afterwards needs a reference of its own.
struct Outcome {
  bool done = false;
  int calls = 0;
  std::string error = "none";
  GThread *thread = nullptr;
  LomurrEvent *event = nullptr;
};

void
record (LomurrEvent *event, GError *error, gpointer data)
{
  Outcome *outcome = static_cast<Outcome *> (data);
  // The error is turned into text here, so the outcome does not depend on the error's lifetime
  // after the callback returns.
  if (error != nullptr)
    outcome->error = std::to_string (error->code) + ": " + error->message;
  outcome->thread = g_thread_self ();
  outcome->event = event;
  outcome->calls++;
  // This is the flag pump_until watches, so it is set once the other fields hold their values.
  outcome->done = true;
}

class EventTest : public CpuTest {
protected:
  LomurrBuffer *buffer = nullptr;

  void
  SetUp () override
  {
    CpuTest::SetUp ();
    // The offsets in the tests are chosen against these 256 bytes.
    buffer = lomurr_buffer_new (context, CL_MEM_READ_WRITE, 256, nullptr);
    ASSERT_NE (buffer, nullptr);
  }
  void
  TearDown () override
  {
    // The buffer is dropped before the base class lets go of the context it was made in.
    g_clear_object (&buffer);
    CpuTest::TearDown ();
  }
};

TEST_F (EventTest, FailedReadReportsItsErrorFromAnIdle)
{
  char target[16];
  // 16 bytes at offset 1024 lie outside the 256-byte buffer. The call still returns an event, and
  // the failure reaches the caller only through the callback.
  LomurrEvent *event = lomurr_buffer_read (buffer, queue, target, 16, 1024, nullptr);
  ASSERT_NE (event, nullptr);
  EXPECT_EQ (lomurr_event_get_queue (event), queue);
  Outcome outcome;
  lomurr_event_then (event, record, &outcome);
  EXPECT_FALSE (outcome.done);
  pump_until (outcome.done);
  EXPECT_EQ (outcome.error, "-30: Invalid value");
  EXPECT_EQ (outcome.thread, g_thread_self ());
  EXPECT_EQ (outcome.event, event);
  // One more round of the loop would bring out a second, unwanted call.
  pump_pending ();
  EXPECT_EQ (outcome.calls, 1);
}

TEST_F (EventTest, WriteThenReadInOrder)
{
  std::vector<guint8> data (256), back (256, 0);
  // Each byte equals its own index, so a value read back tells which offset it came from.
  std::iota (data.begin (), data.end (), 0);
  LomurrEvent *write = lomurr_buffer_write (buffer, queue, data.data (), 256, 0, nullptr);
  ASSERT_NE (lomurr_event_get_event (write), nullptr);
  GList *after = g_list_append (nullptr, write);
  // Reads the upper half of the buffer and waits on the write, so back[0] must be 128 and
  // back[127] must be 255.
  LomurrEvent *read = lomurr_buffer_read (buffer, queue, back.data (), 128, 128, after);
  // The loop releases a command's event once it is finished, and the status query below needs it
  // after the pumping.
  g_object_ref (read);
  g_list_free (after);
  Outcome outcome;
  lomurr_event_then (read, record, &outcome);
  pump_until (outcome.done);
  EXPECT_EQ (outcome.error, "none");
  for (int i = 0; i < 128; i++)
    EXPECT_EQ (back[i], 128 + i) << i;

  // Starts at 1, since CL_COMPLETE is 0 and a query that wrote nothing must not look like success.
  cl_int status = 1;
  clGetEventInfo (
      lomurr_event_get_event (read), CL_EVENT_COMMAND_EXECUTION_STATUS, sizeof status, &status, nullptr);
  EXPECT_EQ (status, CL_COMPLETE);
  g_object_unref (read);
}

TEST_F (EventTest, CallbackAfterTheAnnouncementStillRuns)
{
  char target[16];
  LomurrEvent *event = lomurr_buffer_read (buffer, queue, target, 16, 0, nullptr);
  g_object_ref (event);
  Outcome first;
  lomurr_event_then (event, record, &first);
  pump_until (first.done);
  // Lets whatever the announcement left in the loop run out, so the second callback is registered
  // on an event that is entirely done.
  pump_pending ();

  Outcome late;
  lomurr_event_then (event, record, &late);
  // From an idle, not at once.
  EXPECT_FALSE (late.done);
  pump_until (late.done);
  EXPECT_EQ (late.error, "none");
  EXPECT_EQ (late.calls, 1);
  g_object_unref (event);
}

TEST_F (EventTest, ResolverIsTakenOnce)
{
  LomurrEvent *event = LOMURR_EVENT (g_object_new (LOMURR_TYPE_EVENT, "queue", queue, NULL));
  // Without a command of its own the event waits on a user event.
  cl_event user = lomurr_event_get_event (event);
  ASSERT_NE (user, nullptr);
  cl_command_type type = 0;
  clGetEventInfo (user, CL_EVENT_COMMAND_TYPE, sizeof type, &type, nullptr);
  EXPECT_EQ (type, (cl_command_type) CL_COMMAND_USER);

  LomurrEventResolveFunc resolve = lomurr_event_steal_resolver_func (event);
  ASSERT_NE (resolve, nullptr);
  // The second attempt gets null, so only one party can ever resolve the event.
  EXPECT_EQ (lomurr_event_steal_resolver_func (event), nullptr);

  Outcome outcome;
  lomurr_event_then (event, record, &outcome);
  // Running the loop without resolving shows that the event does not complete by itself.
  pump_pending ();
  EXPECT_FALSE (outcome.done);

  GError *error = g_error_new_literal (G_IO_ERROR, G_IO_ERROR_CANCELLED, "stopped");
  resolve (event, error);
  // Freed before the loop runs the callback, so the event has to keep a copy of its own for
  // "stopped" to arrive.
  g_error_free (error);
  pump_until (outcome.done);
  EXPECT_EQ (outcome.error, std::to_string (G_IO_ERROR_CANCELLED) + ": stopped");
  pump_pending ();
  EXPECT_EQ (outcome.calls, 1);

  cl_int status = 1;
  clGetEventInfo (user, CL_EVENT_COMMAND_EXECUTION_STATUS, sizeof status, &status, nullptr);
  // The user event completes normally even though the event was resolved with an error: the error
  // goes to callbacks, not into the OpenCL status.
  EXPECT_EQ (status, CL_COMPLETE);
  g_object_unref (event);
}

TEST_F (EventTest, CallbacksRunInTheRegisteringThreadsContext)
{
  LomurrEvent *event = LOMURR_EVENT (g_object_new (LOMURR_TYPE_EVENT, "queue", queue, NULL));
  LomurrEventResolveFunc resolve = lomurr_event_steal_resolver_func (event);

  // A thread with its own main context registers a callback and waits in
  // that context; this thread resolves the event and announces it here.
  struct Shared {
    // The struct lies on this test's stack and is used by both threads, which is valid because the
    // thread is joined before the function ends.
    LomurrEvent *event;
    Outcome outcome;
    GThread *self = nullptr;
    GMutex lock;
    GCond registered;
    bool is_registered = false;
  } shared;
  shared.event = event;
  g_mutex_init (&shared.lock);
  g_cond_init (&shared.registered);
  GThread *thread = g_thread_new (
      "then-thread",
      [] (gpointer data) -> gpointer {
        Shared *s = static_cast<Shared *> (data);
        GMainContext *own = g_main_context_new ();
        // Pushed before the registration, because the callback belongs to whatever context is the
        // thread's default at that moment.
        g_main_context_push_thread_default (own);
        s->self = g_thread_self ();
        lomurr_event_then (s->event, record, &s->outcome);
        // Tells the main thread that the callback is registered. Without this handshake the event
        // could be resolved first, and the test would exercise a late registration instead.
        g_mutex_lock (&s->lock);
        s->is_registered = true;
        g_cond_signal (&s->registered);
        g_mutex_unlock (&s->lock);
        // Waits in the pushed context, since pump_until looks up the calling thread's default.
        pump_until (s->outcome.done);
        g_main_context_pop_thread_default (own);
        g_main_context_unref (own);
        return nullptr;
      },
      &shared);
  g_mutex_lock (&shared.lock);
  // The loop covers wakeups without a signal, and a signal sent before the wait began, in which
  // case the flag is already set.
  while (!shared.is_registered)
    g_cond_wait (&shared.registered, &shared.lock);
  g_mutex_unlock (&shared.lock);

  resolve (event, nullptr);
  // The announcement runs in this thread's context and hands the callback
  // to the other thread's.
  pump_pending ();
  // Only after the join are the thread's writes to the outcome complete and visible here.
  g_thread_join (thread);
  EXPECT_EQ (shared.outcome.thread, shared.self);
  EXPECT_NE (shared.outcome.thread, g_thread_self ());
  EXPECT_EQ (shared.outcome.error, "none");
  g_mutex_clear (&shared.lock);
  g_cond_clear (&shared.registered);
  g_object_unref (event);
}

TEST_F (EventTest, CommandEventsAreReleasedAfterTheLoopRuns)
{
  char target[16];
  bool gone = false;
  LomurrEvent *event = lomurr_buffer_read (buffer, queue, target, 16, 0, nullptr);
  g_object_weak_ref (
      G_OBJECT (event), [] (gpointer data, GObject *) { *static_cast<bool *> (data) = true; }, &gone);
  // The runtime may still hold it until the command completes.
  clFinish (lomurr_queue_get_queue (queue));
  // The flag is awaited rather than checked at once, because finishing the queue does not run the
  // main loop that drops the event.
  test_support::run_until ([&gone] { return gone; });
  EXPECT_TRUE (gone);

  // A caller's reference keeps it.
  gone = false;
  event = lomurr_buffer_read (buffer, queue, target, 16, 0, nullptr);
  g_object_ref (event);
  g_object_weak_ref (
      G_OBJECT (event), [] (gpointer data, GObject *) { *static_cast<bool *> (data) = true; }, &gone);
  clFinish (lomurr_queue_get_queue (queue));
  Outcome outcome;
  lomurr_event_then (event, record, &outcome);
  pump_until (outcome.done);
  pump_pending ();
  EXPECT_FALSE (gone);
  // The count of one is the reference taken above: the wrapper has let go of its own.
  EXPECT_EQ (G_OBJECT (event)->ref_count, 1u);
  g_object_unref (event);
  EXPECT_TRUE (gone);
}

TEST_F (EventTest, OneDeferredReleaseAtATime)
{
  LomurrEvent *event = LOMURR_EVENT (g_object_new (LOMURR_TYPE_EVENT, "queue", queue, NULL));
  // Resolving and pumping first gets the announcement out of the way, so that only the deferred
  // releases change the count below.
  lomurr_event_steal_resolver_func (event) (event, nullptr);
  pump_pending ();
  g_object_ref (event);
  g_object_ref (event);
  // If the count is 3 here, two requests leave it at 3, the first pump brings it to 2 and not 1,
  // and the later request brings it to 1.
  guint before = G_OBJECT (event)->ref_count;
  lomurr_event_idle_unref (event);
  lomurr_event_idle_unref (event);
  EXPECT_EQ (G_OBJECT (event)->ref_count, before);
  pump_pending ();
  EXPECT_EQ (G_OBJECT (event)->ref_count, before - 1);
  // Once it has run, another may be asked for.
  lomurr_event_idle_unref (event);
  pump_pending ();
  EXPECT_EQ (G_OBJECT (event)->ref_count, before - 2);
  g_object_unref (event);
}

TEST_F (EventTest, WaitListKeepsItsEvents)
{
  LomurrEvent *awaited = LOMURR_EVENT (g_object_new (LOMURR_TYPE_EVENT, "queue", queue, NULL));
  LomurrEvent *event = LOMURR_EVENT (g_object_new (LOMURR_TYPE_EVENT, "queue", queue, NULL));
  GList *list = g_list_append (nullptr, awaited);
  guint count = 0;
  cl_event *array = lomurr_event_list_to_array (list, &count);
  ASSERT_EQ (count, 1u);
  EXPECT_EQ (array[0], lomurr_event_get_event (awaited));
  g_free (array);

  // Taken as a baseline instead of assuming 1, since an unresolved event may be holding references
  // to itself.
  const guint alone = G_OBJECT (awaited)->ref_count;
  lomurr_event_set_event_wait_list (event, list);
  // The list cells go at once, so the event has to keep its own record of what it waits on.
  g_list_free (list);
  EXPECT_EQ (G_OBJECT (awaited)->ref_count, alone + 1);
  // Replacing the list drops the old references.
  lomurr_event_set_event_wait_list (event, nullptr);
  EXPECT_EQ (G_OBJECT (awaited)->ref_count, alone);

  list = g_list_append (nullptr, awaited);
  lomurr_event_set_event_wait_list (event, list);
  g_list_free (list);
  // The announcement drops them.
  Outcome outcome;
  lomurr_event_then (event, record, &outcome);
  lomurr_event_steal_resolver_func (event) (event, nullptr);
  pump_until (outcome.done);
  EXPECT_EQ (G_OBJECT (awaited)->ref_count, alone);

  // The awaited event is still unresolved, so it is completed and its announcement run before the
  // last references go.
  lomurr_event_steal_resolver_func (awaited) (awaited, nullptr);
  pump_pending ();
  g_object_unref (event);
  g_object_unref (awaited);
}

} // namespace
