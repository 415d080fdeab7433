// Queues, the stack, the free list and the round-robin table.
#include <xepradel/lomeca.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

gpointer
item (gintptr n)
{
  return GINT_TO_POINTER (n);
}

LomecaTimeVal
after_us (gint64 us)
{
  gint64 when = g_get_real_time () + us;
  return { when / G_USEC_PER_SEC, when % G_USEC_PER_SEC };
}

TEST (Queues, FifoOrderForEveryQueueKind)
{
  LomecaQueue *queues[] = { lomeca_queue_new (), lomeca_lfqueue_new () };
  for (LomecaQueue *q : queues)
    {
      EXPECT_EQ (lomeca_queue_try_pop (q), nullptr);
      for (gintptr i = 1; i <= 3; i++)
        lomeca_queue_push (q, item (i));
      EXPECT_EQ (lomeca_queue_length (q), 3);
      EXPECT_EQ (lomeca_queue_pop (q), item (1));
      EXPECT_EQ (lomeca_queue_try_pop (q), item (2));
      LomecaTimeVal soon = after_us (1000);
      EXPECT_EQ (lomeca_queue_timed_pop (q, &soon), item (3));
      EXPECT_EQ (lomeca_queue_length (q), 0);
      // A deadline already passed gives nothing (and does not wait for an
      // item: the test's time limit catches a wait).
      LomecaTimeVal past = after_us (-1000000);
      EXPECT_EQ (lomeca_queue_timed_pop (q, &past), nullptr);
      g_object_unref (q);
    }
}

// Pops asleep on an empty queue are woken by pushes that come in bursts
// and one at a time, also while earlier ones woke and are not back: every
// item comes out, and none is left waiting for a pop that sleeps (the
// test's time limit catches one that never wakes).
TEST (Queues, BlockedPopsAreWokenForEveryItem)
{
  LomecaQueue *q = lomeca_queue_new ();
  constexpr int consumers = 4, rounds = 200;
  std::atomic<int> taken{ 0 };
  std::vector<std::thread> threads;
  for (int c = 0; c < consumers; c++)
    threads.emplace_back ([q, &taken] {
      while (lomeca_queue_pop (q) != item (-1))
        taken++;
    });
  int pushed = 0;
  for (int r = 0; r < rounds; r++)
    {
      // Until every consumer sleeps, now and then, or not at all.
      if (r % 20 == 0)
        for (int i = 0; i < 20000 && lomeca_queue_length (q) != -consumers; i++)
          g_usleep (100);
      int burst = r % 3 == 0 ? 1 : consumers + r % 5;
      for (int i = 0; i < burst; i++)
        lomeca_queue_push (q, item (++pushed));
      if (r % 7 == 0)
        g_usleep (200);
    }
  for (int i = 0; i < 1000 && taken.load () < pushed; i++)
    g_usleep (2000);
  EXPECT_EQ (taken.load (), pushed);
  for (int c = 0; c < consumers; c++)
    lomeca_queue_push (q, item (-1));
  for (auto &t : threads)
    t.join ();
  g_object_unref (q);
}

// Producers and consumers of the locked queue each take their own side of
// it, and consumers that find it empty sleep: items pushed by several
// producers while consumers take them with blocking, timed and
// non-blocking pops all come out exactly once, each producer's in the
// order it pushed them, and none is left behind by a pop that slept.
TEST (Queues, LockedQueueUnderConcurrentProducersAndConsumers)
{
  LomecaQueue *q = lomeca_queue_new ();
  constexpr int producers = 4, per_producer = 20000, consumers = 3;
  std::vector<std::vector<gintptr>> seen (consumers);
  std::vector<std::thread> threads;
  for (int c = 0; c < consumers; c++)
    threads.emplace_back ([q, c, &seen] {
      for (;;)
        {
          gpointer v;
          if (c == 0)
            {
              v = lomeca_queue_pop (q);
            }
          else if (c == 1)
            {
              LomecaTimeVal soon = after_us (1000);
              v = lomeca_queue_timed_pop (q, &soon);
            }
          else
            {
              v = lomeca_queue_try_pop (q);
            }
          if (v == item (-1))
            return;
          if (v)
            seen[c].push_back (GPOINTER_TO_INT (v));
        }
    });
  std::vector<std::thread> pushers;
  for (int p = 0; p < producers; p++)
    pushers.emplace_back ([q, p] {
      for (int i = 0; i < per_producer; i++)
        {
          lomeca_queue_push (q, item (p * per_producer + i + 1));
          // Now and then a pause long enough for consumers to sleep.
          if (i % 5000 == 4999)
            g_usleep (2000);
        }
    });
  for (auto &t : pushers)
    t.join ();
  for (int c = 0; c < consumers; c++)
    lomeca_queue_push (q, item (-1));
  for (auto &t : threads)
    t.join ();
  std::set<gintptr> all;
  size_t total = 0;
  for (auto &s : seen)
    {
      all.insert (s.begin (), s.end ());
      total += s.size ();
      std::vector<gintptr> last (producers, 0);
      for (gintptr v : s)
        {
          int p = int ((v - 1) / per_producer);
          EXPECT_GT (v, last[p]);
          last[p] = v;
        }
    }
  EXPECT_EQ (total, size_t (producers * per_producer));
  EXPECT_EQ (all.size (), size_t (producers * per_producer));
  EXPECT_EQ (lomeca_queue_length (q), 0);
  g_object_unref (q);
}

// Many producers post in bursts while the consumers go to sleep between
// them, or are still looking for work, or are just being woken: every
// item comes out exactly once and none is left in the queue with every
// consumer asleep.  After each burst the producers wait for the items to
// come out (the test's time limit catches one that never does) and, in
// some rounds, for every consumer to sleep again.
TEST (Queues, ProducersPostingWhileConsumersFallAsleepLoseNoItem)
{
  LomecaQueue *q = lomeca_queue_new ();
  constexpr int producers = 6, consumers = 4, rounds = 90;
  std::atomic<int> taken{ 0 };
  std::atomic<gint64> sum{ 0 };
  std::vector<std::thread> threads;
  for (int c = 0; c < consumers; c++)
    threads.emplace_back ([q, c, &taken, &sum] {
      for (;;)
        {
          gpointer v;
          if (c % 2 == 0)
            v = lomeca_queue_pop (q);
          else
            {
              LomecaTimeVal soon = after_us (c == 1 ? 50 : 5000);
              v = lomeca_queue_timed_pop (q, &soon);
            }
          if (v == item (-1))
            return;
          if (v)
            {
              sum += GPOINTER_TO_INT (v);
              taken++;
            }
        }
    });
  std::atomic<int> posted{ 0 };
  for (int r = 0; r < rounds; r++)
    {
      // The blocking consumers asleep (the timed ones may be or not).
      if (r % 3 == 0)
        while (lomeca_queue_length (q) > -consumers / 2)
          g_usleep (50);
      const int burst = 1 + r % 4;
      std::vector<std::thread> pushers;
      for (int p = 0; p < producers; p++)
        pushers.emplace_back ([q, p, r, burst, &posted] {
          for (int i = 0; i < burst; i++)
            lomeca_queue_push (q, item ((r * producers + p) * 4 + i + 1));
          posted += burst;
        });
      for (auto &t : pushers)
        t.join ();
      while (taken.load () < posted.load ())
        g_usleep (20);
    }
  gint64 expected = 0;
  for (int r = 0; r < rounds; r++)
    for (int p = 0; p < producers; p++)
      for (int i = 0; i < 1 + r % 4; i++)
        expected += (r * producers + p) * 4 + i + 1;
  EXPECT_EQ (taken.load (), posted.load ());
  EXPECT_EQ (sum.load (), expected);
  // Stopped while they look for work: each takes its stop item and ends.
  for (int c = 0; c < consumers; c++)
    lomeca_queue_push (q, item (-1));
  for (auto &t : threads)
    t.join ();
  EXPECT_EQ (lomeca_queue_length (q), 0);
  g_object_unref (q);
}

// Consumers stopped at every point of their wait: just after an item, as
// they look for the next, and asleep; the stop items pushed at once from
// several threads reach every consumer, blocking and timed alike.
TEST (Queues, ConsumersStopWhereverTheyWait)
{
  constexpr int consumers = 5;
  for (gint64 pause_us : { 0, 5, 40, 2000 })
    {
      SCOPED_TRACE (testing::Message () << "pause " << pause_us << " us");
      LomecaQueue *q = lomeca_queue_new ();
      std::atomic<int> stopped{ 0 };
      std::vector<std::thread> threads;
      for (int c = 0; c < consumers; c++)
        threads.emplace_back ([q, c, &stopped] {
          for (;;)
            {
              gpointer v;
              if (c < 3)
                v = lomeca_queue_pop (q);
              else
                {
                  LomecaTimeVal later = after_us (G_USEC_PER_SEC);
                  v = lomeca_queue_timed_pop (q, &later);
                }
              if (v == item (-1))
                break;
            }
          stopped++;
        });
      for (int i = 1; i <= 100; i++)
        lomeca_queue_push (q, item (i));
      if (pause_us)
        g_usleep (pause_us);
      std::vector<std::thread> stoppers;
      for (int c = 0; c < consumers; c++)
        stoppers.emplace_back ([q] { lomeca_queue_push (q, item (-1)); });
      for (auto &t : stoppers)
        t.join ();
      for (auto &t : threads)
        t.join ();
      EXPECT_EQ (stopped.load (), consumers);
      EXPECT_EQ (lomeca_queue_length (q), 0);
      g_object_unref (q);
    }
}

TEST (Queues, LockFreeQueueUnderConcurrentProducersAndConsumers)
{
  LomecaQueue *q = lomeca_lfqueue_new ();
  constexpr int producers = 4, per_producer = 20000;
  std::atomic<int> taken{ 0 };
  std::vector<std::thread> threads;
  std::vector<std::vector<gintptr>> seen (2);
  for (int p = 0; p < producers; p++)
    threads.emplace_back ([q, p] {
      for (int i = 0; i < per_producer; i++)
        lomeca_queue_push (q, item (p * per_producer + i + 1));
    });
  // The consumers give up after a minute without an item, so that a lost
  // item fails the test instead of hanging it.
  for (int c = 0; c < 2; c++)
    threads.emplace_back ([&, c] {
      gint64 last_item = g_get_monotonic_time ();
      while (taken.load () < producers * per_producer
             && g_get_monotonic_time () - last_item < 60 * G_USEC_PER_SEC)
        {
          gpointer v = lomeca_queue_try_pop (q);
          if (v)
            {
              seen[c].push_back (GPOINTER_TO_INT (v));
              taken++;
              last_item = g_get_monotonic_time ();
            }
        }
    });
  for (auto &t : threads)
    t.join ();
  std::set<gintptr> all;
  for (auto &s : seen)
    all.insert (s.begin (), s.end ());
  EXPECT_EQ (all.size (), size_t (producers * per_producer));
  EXPECT_EQ (lomeca_queue_length (q), 0);
  // Each consumer sees one producer's items in order.
  for (auto &s : seen)
    {
      std::vector<gintptr> last (producers, 0);
      for (gintptr v : s)
        {
          int p = int ((v - 1) / per_producer);
          EXPECT_GT (v, last[p]);
          last[p] = v;
        }
    }
  g_object_unref (q);
}

TEST (Stack, PopsInReverseOrder)
{
  LomecaStack *s = lomeca_stack_new ();
  EXPECT_EQ (lomeca_stack_pop (s), nullptr);
  for (gintptr i = 1; i <= 3; i++)
    lomeca_stack_push (s, item (i));
  for (gintptr i = 3; i >= 1; i--)
    EXPECT_EQ (lomeca_stack_pop (s), item (i));
  EXPECT_EQ (lomeca_stack_pop (s), nullptr);
  lomeca_stack_unref (s);
}

// Threads push and pop at once, so nodes go round the free list while other
// threads still hold links to them: every item must come out exactly once.
TEST (Stack, ConcurrentPushAndPopLoseNothing)
{
  LomecaStack *s = lomeca_stack_new ();
  constexpr int threads_n = 4, per_thread = 50000;
  std::vector<std::vector<gintptr>> popped (threads_n);
  std::vector<std::thread> threads;
  for (int t = 0; t < threads_n; t++)
    threads.emplace_back ([s, t, &popped] {
      for (int i = 0; i < per_thread; i++)
        {
          // The stack stays shallow so the same few nodes are reused.
          lomeca_stack_push (s, item (t * per_thread + i + 1));
          if (gpointer v = lomeca_stack_pop (s))
            popped[t].push_back (GPOINTER_TO_INT (v));
        }
    });
  for (auto &t : threads)
    t.join ();
  std::multiset<gintptr> all;
  for (auto &p : popped)
    all.insert (p.begin (), p.end ());
  while (gpointer v = lomeca_stack_pop (s))
    all.insert (GPOINTER_TO_INT (v));
  EXPECT_EQ (all.size (), size_t (threads_n * per_thread));
  EXPECT_EQ (std::set<gintptr> (all.begin (), all.end ()).size (), all.size ());
  lomeca_stack_unref (s);
}

TEST (FreeList, RecyclesNodesWithTheirTags)
{
  LomecaFreeList *list = lomeca_free_list_new ();
  guintptr a = lomeca_free_list_get (list);
  guintptr tagged = (a & ~guintptr (3)) | 2;
  lomeca_free_list_put (list, tagged);
  EXPECT_EQ (lomeca_free_list_get (list), tagged);
  lomeca_free_list_put (list, tagged);
  lomeca_free_list_free (list);
}

TEST (RRobin, CapacityRemovalAndApply)
{
  LomecaRRobin *r = lomeca_rrobin_new (2);
  EXPECT_TRUE (lomeca_rrobin_append (r, item (1)));
  EXPECT_TRUE (lomeca_rrobin_append (r, item (2)));
  EXPECT_FALSE (lomeca_rrobin_append (r, item (3)));
  lomeca_rrobin_remove (r, item (1));
  EXPECT_FALSE (lomeca_rrobin_append (r, item (3)));
  for (int i = 0; i < 4; i++)
    {
      gpointer got = nullptr;
      EXPECT_TRUE (lomeca_rrobin_apply (
          r, [] (gpointer it, gpointer data) { *static_cast<gpointer *> (data) = it; }, &got));
      EXPECT_EQ (got, item (2));
    }
  int visited = 0;
  lomeca_rrobin_foreach (
      r,
      [] (LomecaRRobin *, gpointer, gpointer data) -> gboolean {
        ++*static_cast<int *> (data);
        return TRUE;
      },
      &visited);
  EXPECT_EQ (visited, 1);
  // With every item removed there is nothing to apply the callback to.
  lomeca_rrobin_remove (r, item (2));
  bool ran = false;
  EXPECT_FALSE (lomeca_rrobin_apply (
      r, [] (gpointer, gpointer data) { *static_cast<bool *> (data) = true; }, &ran));
  EXPECT_FALSE (ran);
  lomeca_rrobin_unref (r);
  g_test_expect_message ("Lomeca", G_LOG_LEVEL_CRITICAL, "*size > 0*");
  EXPECT_EQ (lomeca_rrobin_new (0), nullptr);
  g_test_assert_expected_messages ();
}

TEST (WSQueue, GrowsAndKeepsOrderForOwnerAndThief)
{
  LomecaQueue *global = lomeca_queue_new ();
  LomecaRRobin *peers = lomeca_rrobin_new (2);
  LomecaQueue *q = lomeca_wsqueue_new (global, peers);
  LomecaWSQueue *ws = LOMECA_WSQUEUE (q);
  lomeca_rrobin_append (peers, ws);
  EXPECT_EQ (lomeca_wsqueue_try_steal (ws, 0), nullptr);
  EXPECT_EQ (lomeca_queue_length (q), 0);
  for (gintptr i = 1; i <= 10; i++)
    lomeca_wsqueue_local_push (ws, item (i));
  EXPECT_EQ (lomeca_wsqueue_try_steal (ws, 0), item (1));
  EXPECT_EQ (lomeca_wsqueue_try_steal (ws, 0), item (2));
  for (gintptr i = 11; i <= 60; i++)
    lomeca_wsqueue_local_push (ws, item (i));
  EXPECT_EQ (lomeca_queue_length (q), 58);
  EXPECT_EQ (lomeca_wsqueue_local_pop (ws), item (60));
  EXPECT_EQ (lomeca_wsqueue_try_steal (ws, 0), item (3));
  for (gintptr i = 59; i >= 4; i--)
    EXPECT_EQ (lomeca_wsqueue_local_pop (ws), item (i));
  EXPECT_EQ (lomeca_wsqueue_local_pop (ws), nullptr);

  g_test_expect_message (
      "Lomeca", G_LOG_LEVEL_WARNING, "lomeca_queue_push should not be called for LomecaWSQueue");
  lomeca_queue_push (q, item (99));
  g_test_assert_expected_messages ();
  EXPECT_EQ (lomeca_queue_length (q), 0);
  // Work reaches the deque's owner through the global queue.
  lomeca_queue_push (global, item (7));
  EXPECT_EQ (lomeca_queue_try_pop (q), item (7));
  g_object_unref (q);
  lomeca_rrobin_unref (peers);
  g_object_unref (global);
}

TEST (WSQueue, ThievesAndOwnerShareAllItemsExactlyOnce)
{
  LomecaQueue *global = lomeca_queue_new ();
  LomecaRRobin *peers = lomeca_rrobin_new (1);
  LomecaWSQueue *ws = LOMECA_WSQUEUE (lomeca_wsqueue_new (global, peers));
  constexpr int total = 50000;
  std::atomic<bool> done{ false };
  std::vector<gintptr> stolen[2], popped;
  std::vector<std::thread> thieves;
  for (int t = 0; t < 2; t++)
    thieves.emplace_back ([&, t] {
      while (!done.load ())
        {
          gpointer v = lomeca_wsqueue_try_steal (ws, 1);
          if (v)
            stolen[t].push_back (GPOINTER_TO_INT (v));
        }
    });
  for (gintptr i = 1; i <= total; i++)
    {
      lomeca_wsqueue_local_push (ws, item (i));
      if (i % 3 == 0)
        if (gpointer v = lomeca_wsqueue_local_pop (ws))
          popped.push_back (GPOINTER_TO_INT (v));
    }
  while (gpointer v = lomeca_wsqueue_local_pop (ws))
    popped.push_back (GPOINTER_TO_INT (v));
  done = true;
  for (auto &t : thieves)
    t.join ();
  std::set<gintptr> all (popped.begin (), popped.end ());
  for (auto &s : stolen)
    all.insert (s.begin (), s.end ());
  EXPECT_EQ (all.size (), size_t (total));
  EXPECT_EQ (popped.size () + stolen[0].size () + stolen[1].size (), size_t (total));
  g_object_unref (ws);
  lomeca_rrobin_unref (peers);
  g_object_unref (global);
}

} // namespace
