/*
 * Checks that a signal bus holds back the emissions of a source object and repeats them from
 * itself when it is run. An emission on the source makes the context emit "async-run" with the bus
 * as the runnable; the fixture records that request, and a test then runs the bus, whose "changed"
 * signal lands in the list of seen emissions. Requests come on the emitting thread, while replays
 * happen on the thread that runs the bus.
 */
#include "test_util.h"
#include "main-loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "log-guard.h"

// A source whose "changed" signal carries a number and a text, and the bus
// that forwards it.
typedef struct {
  GObject parent_instance;
} XenupraSource;
typedef struct {
  GObjectClass parent_class;
} XenupraSourceClass;
static GType xenupra_source_get_type (void);
G_DEFINE_TYPE (XenupraSource, xenupra_source, G_TYPE_OBJECT)
static void
xenupra_source_class_init (XenupraSourceClass *k)
{
  // The int and string here fix the arguments of emit and of on_bus_changed; the bus declares the
  // same list and both must change together.
  g_signal_new ("changed", G_TYPE_FROM_CLASS (k), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr,
      G_TYPE_NONE, 2, G_TYPE_INT, G_TYPE_STRING);
}
static void
xenupra_source_init (XenupraSource *)
{
}

typedef struct {
  LotremSignalBus parent_instance;
} XenupraBus;
typedef struct {
  LotremSignalBusClass parent_class;
} XenupraBusClass;
static GType xenupra_bus_get_type (void);
G_DEFINE_TYPE (XenupraBus, xenupra_bus, LOTREM_TYPE_SIGNAL_BUS)
static void
xenupra_bus_class_init (XenupraBusClass *k)
{
  // Declared on the bus type as well, because the replayed emission has the bus as its instance
  // and listeners connect there.
  g_signal_new ("changed", G_TYPE_FROM_CLASS (k), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr, nullptr,
      G_TYPE_NONE, 2, G_TYPE_INT, G_TYPE_STRING);
}
static void
xenupra_bus_init (XenupraBus *)
{
}

namespace {

// One replayed emission. The text is copied, as the handler's pointer need not outlive the call,
// and the thread is the one the handler ran on.
struct Seen {
  gpointer instance;
  int number;
  std::string text;
  GThread *thread;
};

void
on_bus_changed (gpointer instance, int number, const char *text, gpointer data)
{
  // A std::string can't be built from null, so a null text is stored as an empty one.
  static_cast<std::vector<Seen> *> (data)->push_back (
      { instance, number, text ? text : "", g_thread_self () });
}

void
emit (GObject *source, int number, const char *text)
{
  g_signal_emit_by_name (source, "changed", number, text);
}

} // namespace

class XenupraSignalBus : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    // Context and source come first because the bus takes both as construction arguments.
    context_ = lotrem_context_new ();
    // Requests arrive on the emitting threads.
    g_signal_connect (context_, "async-run",
        G_CALLBACK (+[] (LotremContext *, LotremRunnable *r, gpointer d) {
          // Static, so every call shares one lock: several workers may emit at once and push_back
          // is not thread-safe.
          static GMutex lock;
          g_mutex_lock (&lock);
          static_cast<std::vector<LotremRunnable *> *> (d)->push_back (r);
          g_mutex_unlock (&lock);
        }),
        &requests_);
    source_ = G_OBJECT (g_object_new (xenupra_source_get_type (), nullptr));
    bus_ = LOTREM_SIGNAL_BUS (
        g_object_new (xenupra_bus_get_type (), "context", context_, "object", source_, nullptr));
    g_signal_connect (bus_, "changed", G_CALLBACK (on_bus_changed), &seen_);
  }
  void
  TearDown () override
  {
    g_object_unref (bus_);
    g_object_unref (source_);
    g_object_unref (context_);
  }
  LotremContext *context_;
  GObject *source_;
  LotremSignalBus *bus_;
  // Borrowed pointers, one per request. Read it only while no other thread emits, as the lock
  // covers just the additions.
  std::vector<LotremRunnable *> requests_;
  // Needs no lock as long as the bus is run on the test's own thread.
  std::vector<Seen> seen_;
};

TEST_F (XenupraSignalBus, QueuedEmissionsReplayInOrderOnRun)
{
  emit (source_, 1, "one");
  emit (source_, 2, "two");
  emit (source_, 3, "three");
  // Each emission asks for a run of its own, even while earlier ones are still waiting.
  EXPECT_EQ (requests_.size (), 3u);
  EXPECT_TRUE (seen_.empty ()) << "nothing reaches the bus before it runs";
  for (auto *r : requests_)
    EXPECT_EQ (r, LOTREM_RUNNABLE (bus_));
  // A single run replays all three waiting emissions, although three were requested. The second
  // run below finds the queue empty and adds nothing.
  lotrem_runnable_run (LOTREM_RUNNABLE (bus_));
  ASSERT_EQ (seen_.size (), 3u);
  EXPECT_EQ (seen_[0].number, 1);
  EXPECT_EQ (seen_[1].text, "two");
  EXPECT_EQ (seen_[2].number, 3);
  for (auto &s : seen_)
    EXPECT_EQ (s.instance, bus_) << "the bus, not the source, emits";
  lotrem_runnable_run (LOTREM_RUNNABLE (bus_));
  EXPECT_EQ (seen_.size (), 3u);
}

TEST_F (XenupraSignalBus, CapacityDropsOverflow)
{
  // Expected: the bus is filled past its capacity.
  test_support::ExpectedLog provoked (G_LOG_LEVEL_WARNING, "SignalBus full");
  // Capacity 0 still leaves room for one waiting emission: the first is queued, the second is
  // dropped and asks for no run, hence one request.
  lotrem_signal_bus_set_capacity (bus_, 0);
  emit (source_, 1, "kept");
  emit (source_, 2, "dropped");
  EXPECT_EQ (requests_.size (), 1u);
  lotrem_runnable_run (LOTREM_RUNNABLE (bus_));
  ASSERT_EQ (seen_.size (), 1u);
  EXPECT_EQ (seen_[0].text, "kept");
  // The run has emptied the queue, so there is room again and the total rises from 1 to 2.
  emit (source_, 3, "after a run");
  lotrem_runnable_run (LOTREM_RUNNABLE (bus_));
  EXPECT_EQ (seen_.size (), 2u);
}

TEST_F (XenupraSignalBus, DestroyedContextDropsEmissions)
{
  // Destroying leaves the fixture's reference valid, so TearDown still releases the context.
  // Running the bus by hand afterwards shows that the emission was not queued either.
  lotrem_context_destroy (context_);
  emit (source_, 1, "lost");
  EXPECT_TRUE (requests_.empty ());
  lotrem_runnable_run (LOTREM_RUNNABLE (bus_));
  EXPECT_TRUE (seen_.empty ());
}

// The host moves each run request to its own main context; workers emit.
TEST_F (XenupraSignalBus, SignalsFromWorkersReachTheHostThread)
{
  GMainContext *host = g_main_context_new ();
  g_main_context_push_thread_default (host);
  // Connected in addition to the handler from SetUp; both see every request, which is why
  // requests_ can be counted below.
  g_signal_connect (context_, "async-run", G_CALLBACK (+[] (LotremContext *, LotremRunnable *r, gpointer d) {
    g_main_context_invoke_full (
        static_cast<GMainContext *> (d), G_PRIORITY_DEFAULT,
        [] (gpointer runnable) -> gboolean {
          lotrem_runnable_run (LOTREM_RUNNABLE (runnable));
          return G_SOURCE_REMOVE;
        },
        g_object_ref (r), g_object_unref);
  }),
      host);
  const int workers = 4, each = 50;
  std::vector<GThread *> threads;
  for (int w = 0; w < workers; w++)
    threads.push_back (g_thread_new (
        "emitter",
        [] (gpointer src) -> gpointer {
          // This bound must equal the constant named each, since the totals below expect 4 * 50 =
          // 200 emissions.
          for (int i = 0; i < 50; i++)
            emit (G_OBJECT (src), i, "worker");
          return nullptr;
        },
        source_));
  // After the joins no thread emits any more, so requests_ can be read without the lock.
  for (auto *t : threads)
    g_thread_join (t);
  test_support::poll_until (
      host, [&] { return seen_.size () >= (size_t) (workers * each); }, 10000);
  // One run may replay several emissions, so all 200 can be seen while later requests still wait.
  // Draining runs those too, which releases their references to the bus and would expose any
  // emission replayed twice.
  test_support::drain (host);
  ASSERT_EQ (seen_.size (), (size_t) (workers * each));
  EXPECT_EQ (requests_.size (), (size_t) (workers * each));
  GThread *self = g_thread_self ();
  for (auto &s : seen_)
    EXPECT_EQ (s.thread, self);
  // Undoes the push above on the same thread before the context is released.
  g_main_context_pop_thread_default (host);
  g_main_context_unref (host);
}

TEST (XenupraSignalBusLifetime, SourceOutlivesItsBus)
{
  LotremContext *context = lotrem_context_new ();
  int requests = 0;
  // The swapped connection passes the counter as first argument; the handler ignores the rest.
  g_signal_connect_swapped (context, "async-run", G_CALLBACK (+[] (int *n) { ++*n; }), &requests);
  GObject *source = G_OBJECT (g_object_new (xenupra_source_get_type (), nullptr));
  GObject *bus
      = G_OBJECT (g_object_new (xenupra_bus_get_type (), "context", context, "object", source, nullptr));
  emit (source, 1, "queued");
  // Released with one emission still queued. The source must no longer reach the bus, so the count
  // stays at 1 after the next emission.
  g_object_unref (bus);
  emit (source, 2, "no bus any more");
  EXPECT_EQ (requests, 1);
  g_object_unref (source);

  // A source that goes first leaves a bus that can still be released.
  source = G_OBJECT (g_object_new (xenupra_source_get_type (), nullptr));
  bus = G_OBJECT (g_object_new (xenupra_bus_get_type (), "context", context, "object", source, nullptr));
  g_object_unref (source);
  g_object_unref (bus);

  // A bus released after its context was destroyed leaves nothing behind
  // on the context.
  source = G_OBJECT (g_object_new (xenupra_source_get_type (), nullptr));
  bus = G_OBJECT (g_object_new (xenupra_bus_get_type (), "context", context, "object", source, nullptr));
  lotrem_context_destroy (context);
  g_object_unref (bus);
  // A second destroy goes through the context once more, now that the bus is gone.
  lotrem_context_destroy (context);
  g_object_unref (source);
  g_object_unref (context);
}
