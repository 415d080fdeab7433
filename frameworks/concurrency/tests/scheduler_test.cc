// Schedulers and worker threads.  Each case runs in a process of its own
// (thread limits are read once per process).
#include <xepradel/lomeca.h>

#include <gtest/gtest.h>

#include "main-loop.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Shared between the test's thread and the workers. The vector gets one entry per run, duplicates
// included, so tests put it in a set to count distinct threads.
struct Counter {
  std::atomic<int> runs{ 0 };
  std::atomic<int> notified{ 0 };
  std::mutex lock;
  std::vector<GThread *> threads;
};

// The thread is stored before runs goes up. Once a test has seen runs reach its expected total,
// the vector is complete and can be read without the lock.
void
record (gpointer data)
{
  auto *c = static_cast<Counter *> (data);
  {
    std::lock_guard<std::mutex> guard (c->lock);
    c->threads.push_back (g_thread_self ());
  }
  c->runs++;
}

void
notify (gpointer data)
{
  static_cast<Counter *> (data)->notified++;
}

// Polls every 10 ms for about 5 seconds at most. The final test is for equality, so an overshoot
// already visible fails too: 101 runs when 100 are expected returns false.
bool
wait_for (const std::atomic<int> &value, int expected)
{
  for (int i = 0; i < 500 && value.load () < expected; i++)
    g_usleep (10000);
  return value.load () == expected;
}

TEST (Scheduler, DefaultLimitsAndOneLeaderThread)
{
  // A value inherited from the caller's environment would change the maximum of 2 expected below,
  // so it is removed before the first scheduler is made.
  g_unsetenv ("LOMECA_SCHED_MAX");
  LomecaScheduler *s = lomeca_scheduler_new ();
  EXPECT_EQ (lomeca_scheduler_get_max_threads (s), 2);
  EXPECT_EQ (lomeca_scheduler_get_min_threads (s), 1);
  Counter c;
  for (int i = 0; i < 100; i++)
    lomeca_scheduler_queue (s, record, &c, notify);
  ASSERT_TRUE (wait_for (c.runs, 100));
  // The counter lives on this stack frame, so the notifies are waited for as well as the runs:
  // none may still write to it after the test returns.
  ASSERT_TRUE (wait_for (c.notified, 100));
  // The leader asks for a second thread as soon as it sees work waiting,
  // so jobs queued after that one starts may run there: never more
  // threads than the maximum, and never the caller's.
  std::set<GThread *> threads (c.threads.begin (), c.threads.end ());
  EXPECT_GE (threads.size (), 1u);
  EXPECT_LE (threads.size (), 2u);
  EXPECT_EQ (threads.count (g_thread_self ()), 0u);
}

TEST (Scheduler, MaximumFollowsTheEnvironment)
{
  g_setenv ("LOMECA_SCHED_MAX", "8", TRUE);
  LomecaScheduler *s = lomeca_scheduler_new ();
  EXPECT_EQ (lomeca_scheduler_get_max_threads (s), 8);
  g_object_unref (s);
}

TEST (Scheduler, InconsistentLimitsStartNothing)
{
  LomecaScheduler *s = lomeca_scheduler_new_full (4, 2);
  Counter c;
  // The expectation has to be in place before the queue call that logs the warning.
  g_test_expect_message ("Lomeca", G_LOG_LEVEL_WARNING, "*unexpected branch*");
  lomeca_scheduler_queue (s, record, &c, notify);
  g_test_assert_expected_messages ();
  // Nothing signals that a job did not run, so the test allows 50 ms for a wrongly started thread
  // to show up.
  g_usleep (50000);
  EXPECT_EQ (c.runs.load (), 0);
}

TEST (Scheduler, LockFreeSchedulerAlternatesBetweenItsThreads)
{
  LomecaScheduler *s = lomeca_lfscheduler_new_full (2, 2);
  Counter c;
  for (int i = 0; i < 200; i++)
    lomeca_scheduler_queue (s, record, &c, nullptr);
  ASSERT_TRUE (wait_for (c.runs, 200));
  std::set<GThread *> threads (c.threads.begin (), c.threads.end ());
  // Had one thread taken all 200 jobs, the set would hold a single entry.
  EXPECT_EQ (threads.size (), 2u);
}

struct Nested {
  LomecaScheduler *scheduler;
  Counter counter;
  // Stays at -1 until the parent job has sampled its queue length.
  std::atomic<int> own_deque{ -1 };
};

void
nested_child (gpointer data)
{
  record (&static_cast<Nested *> (data)->counter);
}

// Runs on the only worker, so the child it queues cannot start before it returns and the length
// read is 1. Recording comes last: a run count of 2 therefore implies that own_deque has been
// stored.
void
nested_parent (gpointer data)
{
  auto *n = static_cast<Nested *> (data);
  lomeca_scheduler_queue (n->scheduler, nested_child, n, nullptr);
  LomecaThread *self = lomeca_thread_get ();
  n->own_deque = lomeca_queue_length (lomeca_thread_get_work_queue (self));
  record (&n->counter);
}

TEST (Scheduler, WorkStealingWorkerQueuesOntoItsOwnDeque)
{
  Nested n;
  n.scheduler = lomeca_wsscheduler_new_full (1, 1);
  lomeca_scheduler_queue (n.scheduler, nested_parent, &n, nullptr);
  ASSERT_TRUE (wait_for (n.counter.runs, 2));
  EXPECT_EQ (n.own_deque.load (), 1);
  EXPECT_EQ (n.counter.threads[0], n.counter.threads[1]);
}

TEST (Scheduler, MainLoopSchedulerRunsItemsInItsContext)
{
  GMainContext *context = g_main_context_new ();
  LomecaScheduler *s = lomeca_gmainscheduler_new (context);
  EXPECT_EQ (lomeca_gmainscheduler_get_context (s), context);
  Counter c;
  for (int i = 0; i < 5; i++)
    lomeca_scheduler_queue (s, record, &c, notify);
  // No thread iterates the context yet, so the five items are still pending. The drain then runs
  // them on this thread, and the counts can be checked without waiting.
  EXPECT_EQ (c.runs.load (), 0);
  test_support::drain (context);
  EXPECT_EQ (c.runs.load (), 5);
  EXPECT_EQ (c.notified.load (), 5);
  for (GThread *t : c.threads)
    EXPECT_EQ (t, g_thread_self ());
  g_object_unref (s);
  g_main_context_unref (context);
}

TEST (Scheduler, RequestGrowsUpToTheMaximum)
{
  LomecaScheduler *s = lomeca_lfscheduler_new_full (1, 3);
  Counter c;
  lomeca_scheduler_queue (s, record, &c, nullptr);
  ASSERT_TRUE (wait_for (c.runs, 1));
  // One thread already exists; asking for 10 more stops at the maximum of 3.
  lomeca_scheduler_manager_request (s, 0, 10);
  EXPECT_EQ (GPOINTER_TO_UINT (g_object_get_data (G_OBJECT (s), "__lomeca_threads")), 3u);
  for (int i = 0; i < 300; i++)
    lomeca_scheduler_queue (s, record, &c, nullptr);
  // 301 is the first job plus the 300 queued after the request.
  ASSERT_TRUE (wait_for (c.runs, 301));
  testing::internal::CaptureStderr ();
  lomeca_scheduler_manager_print_stat ();
  std::string stat = testing::internal::GetCapturedStderr ();
  EXPECT_NE (stat.find ("Lomeca Thread Status"), std::string::npos);
  EXPECT_NE (stat.find ("Active: yes"), std::string::npos) << stat;
}

TEST (Scheduler, StatusBeforeAnyThread)
{
  testing::internal::CaptureStderr ();
  lomeca_scheduler_manager_print_stat ();
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
      "\n    Lomeca Thread Status\n  "
      "============================================================\n"
      "    No lomeca threads are currently active\n");
}

TEST (Scheduler, DefaultSchedulerCanBeReplaced)
{
  LomecaScheduler *first = lomeca_scheduler_default ();
  EXPECT_EQ (lomeca_scheduler_default (), first);
  LomecaScheduler *mine = lomeca_wsscheduler_new ();
  lomeca_scheduler_set_default (mine);
  EXPECT_EQ (lomeca_scheduler_default (), mine);
  // Only the test's own reference goes here. The jobs below still reach this scheduler through the
  // default, which must keep it alive.
  g_object_unref (mine);
  Counter c;
  for (int i = 0; i < 1000; i++)
    lomeca_scheduler_queue (lomeca_scheduler_default (), record, &c, notify);
  ASSERT_TRUE (wait_for (c.notified, 1000));
  // Checked without another wait, since each notify is expected only after its job has run.
  EXPECT_EQ (c.runs.load (), 1000);
}

} // namespace
