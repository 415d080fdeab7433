// Services: concurrent messages side by side, exclusive ones alone.
#include <xepradel/lomeca.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Probe {
  std::atomic<int> running{ 0 };
  std::atomic<int> max_concurrent{ 0 };
  std::atomic<int> exclusive_overlap{ 0 };
  std::atomic<int> handled{ 0 };
};

Probe *probe;

struct TestService {
  LomecaService parent;
};
typedef LomecaServiceClass TestServiceClass;
GType test_service_get_type ();
G_DEFINE_TYPE (TestService, test_service, LOMECA_TYPE_SERVICE)

void
concurrent (LomecaService *, LomecaMessage *)
{
  int now = ++probe->running;
  int seen = probe->max_concurrent.load ();
  while (now > seen && !probe->max_concurrent.compare_exchange_weak (seen, now))
    ;
  g_usleep (20000);
  probe->running--;
  probe->handled++;
}

void
exclusive (LomecaService *, LomecaMessage *)
{
  if (++probe->running != 1)
    probe->exclusive_overlap++;
  g_usleep (5000);
  probe->running--;
  probe->handled++;
}

void
test_service_class_init (TestServiceClass *klass)
{
  klass->handle_concurrent = concurrent;
  klass->handle_exclusive = exclusive;
}

void
test_service_init (TestService *)
{
}

// Makes the default scheduler one of four workers, so that services
// here can run up to four messages side by side.
void
use_four_workers ()
{
  g_setenv ("LOMECA_SCHED_MAX", "4", TRUE);
  LomecaScheduler *scheduler = lomeca_lfscheduler_new_full (4, 4);
  lomeca_scheduler_set_default (scheduler);
  g_object_unref (scheduler);
}

bool
handled (int n)
{
  for (int i = 0; i < 500 && probe->handled.load () < n; i++)
    g_usleep (10000);
  return probe->handled.load () == n;
}

TEST (Service, ConcurrentSideBySideExclusiveAlone)
{
  use_four_workers ();
  Probe p;
  probe = &p;
  auto *service = LOMECA_SERVICE (g_object_new (test_service_get_type (), NULL));
  lomeca_service_start (service);
  EXPECT_TRUE (lomeca_service_is_started (service));
  for (int i = 0; i < 4; i++)
    {
      LomecaMessage *m = lomeca_message_new (1);
      lomeca_service_send_concurrent (service, m);
      lomeca_message_unref (m);
    }
  ASSERT_TRUE (handled (4));
  EXPECT_GE (p.max_concurrent.load (), 2);
  for (int i = 0; i < 6; i++)
    {
      LomecaMessage *m = lomeca_message_new (2);
      if (i % 2)
        lomeca_service_send_exclusive (service, m);
      else
        lomeca_service_send_concurrent (service, m);
      lomeca_message_unref (m);
    }
  ASSERT_TRUE (handled (10));
  EXPECT_EQ (p.exclusive_overlap.load (), 0);

  LomecaMessage *stat = LOMECA_SERVICE_GET_CLASS (service)->handle_stat (service);
  EXPECT_TRUE (lomeca_message_get_boolean (stat, "Service::Started"));
  lomeca_message_unref (stat);

  lomeca_service_stop (service);
  EXPECT_FALSE (lomeca_service_is_started (service));
  g_usleep (100000);
  LomecaMessage *late = lomeca_message_new (3);
  lomeca_service_send_concurrent (service, late);
  lomeca_message_unref (late);
  g_usleep (100000);
  EXPECT_EQ (p.handled.load (), 10);
  // Starting again attaches new receivers, which take the held message.
  lomeca_service_start (service);
  ASSERT_TRUE (handled (11));
  lomeca_service_stop (service);
  g_usleep (100000);
  g_object_unref (service);
}

// Load: four threads send a mix of exclusive and concurrent messages while
// the service is stopped and started again several times.  Each stop's
// teardown runs once the group is idle, every message is handled once (those
// sent while stopped, or waiting in a receiver when the group ended, wait in
// the ports for the next start), and an exclusive message never runs beside
// another, also not right after a start, when the ports hand over what they
// held.
struct Load {
  std::atomic<int> running{ 0 };
  std::atomic<int> overlap{ 0 };
  std::atomic<int> handled{ 0 };
  std::atomic<int> per_code[2]{};
  std::atomic<int> stops{ 0 };
};
Load *load;

LomecaServiceClass *load_parent_class;

// Called by stop and again by the teardown message once the group is idle.
void
load_stop (LomecaService *service)
{
  load_parent_class->handle_stop (service);
  load->stops++;
}

void
load_concurrent (LomecaService *, LomecaMessage *m)
{
  load->running++;
  load->per_code[m->what & 1]++;
  load->running--;
  load->handled++;
}

void
load_exclusive (LomecaService *, LomecaMessage *m)
{
  if (++load->running != 1)
    load->overlap++;
  load->per_code[m->what & 1]++;
  if (load->running.load () != 1)
    load->overlap++;
  load->running--;
  load->handled++;
}

struct LoadService {
  LomecaService parent;
};
typedef LomecaServiceClass LoadServiceClass;
GType load_service_get_type ();
G_DEFINE_TYPE (LoadService, load_service, LOMECA_TYPE_SERVICE)

void
load_service_class_init (LoadServiceClass *klass)
{
  klass->handle_concurrent = load_concurrent;
  klass->handle_exclusive = load_exclusive;
  klass->handle_stop = load_stop;
  load_parent_class = LOMECA_SERVICE_CLASS (load_service_parent_class);
}

void
load_service_init (LoadService *)
{
}

// WAIT: whether each start waits for the teardown of the stop before it.
void
run_load (bool wait)
{
  use_four_workers ();
  Load l;
  load = &l;
  auto *service = LOMECA_SERVICE (g_object_new (load_service_get_type (), NULL));
  lomeca_service_start (service);
  constexpr int senders = 4, each = 500;
  std::atomic<int> sent{ 0 };
  std::vector<std::thread> threads;
  for (int t = 0; t < senders; t++)
    threads.emplace_back ([service, t, &sent] {
      for (int i = 0; i < each; i++)
        {
          // Exclusive messages carry odd codes, concurrent ones even codes.
          bool exclusive = (i + t) % 5 == 0;
          LomecaMessage *m = lomeca_message_new (static_cast<guint32> (2 * i + exclusive));
          if (exclusive)
            lomeca_service_send_exclusive (service, m);
          else
            lomeca_service_send_concurrent (service, m);
          lomeca_message_unref (m);
          sent++;
        }
    });
  for (int round = 0; round < 5; round++)
    {
      while (sent.load () < (round + 1) * senders * each / 6)
        g_usleep (100);
      lomeca_service_stop (service);
      // The teardown handler runs once the group is idle.
      for (int i = 0; wait && i < 5000 && l.stops.load () < 2 * (round + 1); i++)
        g_usleep (1000);
      if (wait)
        {
          EXPECT_EQ (l.stops.load (), 2 * (round + 1));
        }
      lomeca_service_start (service);
    }
  for (std::thread &t : threads)
    t.join ();
  for (int i = 0; i < 2000 && l.handled.load () < senders * each; i++)
    g_usleep (10000);
  EXPECT_EQ (l.handled.load (), senders * each);
  // Started again at once, the new group may run beside the last handlers
  // of the old one.
  if (wait)
    {
      EXPECT_EQ (l.overlap.load (), 0);
    }
  int exclusive = 0;
  for (int t = 0; t < senders; t++)
    for (int i = 0; i < each; i++)
      exclusive += (i + t) % 5 == 0;
  EXPECT_EQ (l.per_code[1].load (), exclusive);
  EXPECT_EQ (l.per_code[0].load (), senders * each - exclusive);
  lomeca_service_stop (service);
  g_usleep (100000);
  g_object_unref (service);
}

TEST (Service, LoadAcrossStopsAndStartsLosesNothing)
{
  run_load (true);
}

// A start right after a stop, before the teardown has run, replaces the
// group; what its members were holding still reaches the new one.
TEST (Service, LoadAcrossImmediateRestartsLosesNothing)
{
  run_load (false);
}

// A start right after a stop whose teardown is already granted, but not yet
// run, replaces the group: that teardown, when it runs at last, ends
// nothing, and the service stays started with the new group, which its own
// stop still ends.
TEST (Service, TeardownOfAReplacedGroupLeavesTheNewOneRunning)
{
  g_setenv ("LOMECA_SCHED_MAX", "1", TRUE);
  LomecaScheduler *scheduler = lomeca_lfscheduler_new_full (1, 1);
  lomeca_scheduler_set_default (scheduler);
  Load l;
  load = &l;
  auto *service = LOMECA_SERVICE (g_object_new (load_service_get_type (), NULL));
  lomeca_service_start (service);
  // The one worker waits at this gate, so the teardown waits in its queue.
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
  } gate;
  lomeca_scheduler_queue (
      scheduler,
      [] (gpointer data) {
        auto *g = static_cast<Gate *> (data);
        std::unique_lock<std::mutex> lock (g->mutex);
        g->opened.wait (lock, [g] { return g->open; });
      },
      &gate, NULL);
  lomeca_service_stop (service);
  EXPECT_EQ (l.stops.load (), 1);
  lomeca_service_start (service);
  for (bool exclusive : { true, false })
    {
      LomecaMessage *m = lomeca_message_new (exclusive ? 1 : 2);
      if (exclusive)
        lomeca_service_send_exclusive (service, m);
      else
        lomeca_service_send_concurrent (service, m);
      lomeca_message_unref (m);
    }
  {
    std::lock_guard<std::mutex> lock (gate.mutex);
    gate.open = true;
  }
  gate.opened.notify_all ();
  // The old teardown was queued before the two messages.
  for (int i = 0; i < 500 && l.handled.load () < 2; i++)
    g_usleep (10000);
  EXPECT_EQ (l.handled.load (), 2);
  EXPECT_EQ (l.stops.load (), 1);
  EXPECT_TRUE (lomeca_service_is_started (service));

  lomeca_service_stop (service);
  for (int i = 0; i < 500 && l.stops.load () < 3; i++)
    g_usleep (10000);
  EXPECT_EQ (l.stops.load (), 3);
  EXPECT_FALSE (lomeca_service_is_started (service));
  g_object_unref (service);
  g_object_unref (scheduler);
}

} // namespace
