// Task throughput of the concurrency runtime beside a plain GThreadPool
// (the anchor) doing the same work (a short computation per item) on the
// same number of threads: items queued on the work-stealing scheduler, and
// task objects run on it as the default scheduler, each against the pool
// given the same count; then the items again against the plainest pool
// there is, threads of the standard library taking items from one queue
// under one lock, woken through one condition variable.  Against that pool
// the task objects also meet their floor: the same pool given, with each
// item, a task object made for it on the queuing thread and freed on the
// worker after the item's work, which is what making and dropping one
// GObject per item costs on those threads whatever a runtime does with it.
// The sides alternate round by round (BENCH_ROUNDS, 7 by default); best
// and median compared.  Every run waits until each of its items has been
// worked.
//
//     xepradel_bench [items]
#include <xepradel/lomeca.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "rounds.h"

namespace {

std::atomic<int> done{ 0 };
std::atomic<unsigned long> sink{ 0 };

void
work (gpointer data)
{
  unsigned long x = GPOINTER_TO_UINT (data);
  for (int i = 0; i < 200; i++)
    x = x * 6364136223846793005ul + 1442695040888963407ul;
  sink += x;
  done++;
}

void
pool_work (gpointer data, gpointer)
{
  work (data);
}

double
seconds_since (std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();
}

void
wait_for (int n)
{
  while (done.load () < n)
    g_usleep (100);
}

// Items per second through the pool.
double
run_pool (GThreadPool *pool, int n)
{
  done = 0;
  auto start = std::chrono::steady_clock::now ();
  for (int i = 0; i < n; i++)
    g_thread_pool_push (pool, GUINT_TO_POINTER (i + 1), nullptr);
  wait_for (n);
  return n / seconds_since (start);
}

// Items per second queued straight on the scheduler.
double
run_scheduler (LomecaScheduler *scheduler, int n)
{
  done = 0;
  auto start = std::chrono::steady_clock::now ();
  for (int i = 0; i < n; i++)
    lomeca_scheduler_queue (scheduler, work, GUINT_TO_POINTER (i + 1), nullptr);
  wait_for (n);
  return n / seconds_since (start);
}

// Tasks per second run as task objects on the default scheduler.
double
run_tasks (int n)
{
  done = 0;
  auto start = std::chrono::steady_clock::now ();
  for (int i = 0; i < n; i++)
    {
      LomecaTask *task = lomeca_task_new_with_func (work, GUINT_TO_POINTER (i + 1), nullptr);
      lomeca_task_run (task);
      g_object_unref (task);
    }
  wait_for (n);
  return n / seconds_since (start);
}

// The plain pool: one deque under one mutex, a push notifies one waiting
// thread through the condition variable.  An item may come with an object
// that the worker drops after the item's work.
class PlainPool {
public:
  explicit PlainPool (int threads)
  {
    for (int i = 0; i < threads; i++)
      workers.emplace_back ([this] { run (); });
  }

  ~PlainPool ()
  {
    {
      std::lock_guard<std::mutex> guard (lock);
      stopping = true;
    }
    ready.notify_all ();
    for (auto &t : workers)
      t.join ();
  }

  void
  push (gpointer item, gpointer object = nullptr)
  {
    {
      std::lock_guard<std::mutex> guard (lock);
      items.push_back ({ item, object });
    }
    ready.notify_one ();
  }

private:
  void
  run ()
  {
    for (;;)
      {
        Item item;
        {
          std::unique_lock<std::mutex> guard (lock);
          ready.wait (guard, [this] { return stopping || !items.empty (); });
          if (items.empty ())
            return;
          item = items.front ();
          items.pop_front ();
        }
        work (item.data);
        if (item.object)
          g_object_unref (item.object);
      }
  }

  struct Item {
    gpointer data;
    gpointer object;
  };

  std::mutex lock;
  std::condition_variable ready;
  std::deque<Item> items;
  bool stopping = false;
  std::vector<std::thread> workers;
};

// Items per second through the plain pool.
double
run_plain (PlainPool *pool, int n)
{
  done = 0;
  auto start = std::chrono::steady_clock::now ();
  for (int i = 0; i < n; i++)
    pool->push (GUINT_TO_POINTER (i + 1));
  wait_for (n);
  return n / seconds_since (start);
}

// Items per second through the plain pool, each with a task object made
// for it here and dropped by the worker: the object's own cost, the floor
// of task objects on these threads.
double
run_plain_objects (PlainPool *pool, int n)
{
  done = 0;
  auto start = std::chrono::steady_clock::now ();
  for (int i = 0; i < n; i++)
    pool->push (
        GUINT_TO_POINTER (i + 1), lomeca_task_new_with_func (work, GUINT_TO_POINTER (i + 1), nullptr));
  wait_for (n);
  return n / seconds_since (start);
}

} // namespace

int
main (int argc, char **argv)
{
  int n = argc > 1 ? atoi (argv[1]) : 100000;
  int tasks = n / 10;
  int threads = 4;

  GThreadPool *pool = g_thread_pool_new (pool_work, nullptr, threads, TRUE, nullptr);
  LomecaScheduler *scheduler = lomeca_wsscheduler_new_full (threads, threads);
  lomeca_scheduler_set_default (scheduler);

  BenchSamples sched = BENCH_SAMPLES_INIT, pool_items = BENCH_SAMPLES_INIT;
  BenchSamples task = BENCH_SAMPLES_INIT, pool_tasks = BENCH_SAMPLES_INIT;
  BenchSamples sched2 = BENCH_SAMPLES_INIT, plain_items = BENCH_SAMPLES_INIT;
  BenchSamples task2 = BENCH_SAMPLES_INIT, plain_tasks = BENCH_SAMPLES_INIT;
  BenchSamples task3 = BENCH_SAMPLES_INIT, plain_objects = BENCH_SAMPLES_INIT;
  BenchSamples objects = BENCH_SAMPLES_INIT, plain_tasks2 = BENCH_SAMPLES_INIT;
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  for (int r = 0; r < rounds; r++)
    {
      bench_samples_add (&sched, run_scheduler (scheduler, n));
      bench_samples_add (&pool_items, run_pool (pool, n));
      bench_samples_add (&task, run_tasks (tasks));
      bench_samples_add (&pool_tasks, run_pool (pool, tasks));
    }
  g_thread_pool_free (pool, FALSE, TRUE);
  {
    PlainPool plain (threads);
    for (int r = 0; r < rounds; r++)
      {
        bench_samples_add (&sched2, run_scheduler (scheduler, n));
        bench_samples_add (&plain_items, run_plain (&plain, n));
        bench_samples_add (&task2, run_tasks (tasks));
        bench_samples_add (&plain_tasks, run_plain (&plain, tasks));
        bench_samples_add (&task3, run_tasks (tasks));
        bench_samples_add (&plain_objects, run_plain_objects (&plain, tasks));
        bench_samples_add (&objects, run_plain_objects (&plain, tasks));
        bench_samples_add (&plain_tasks2, run_plain (&plain, tasks));
      }
  }

  printf ("items: %d, tasks: %d, on %d threads; %d rounds; anchor: "
          "GThreadPool with the same count\n",
      n, tasks, threads, rounds);
  bench_print_header (stdout, "items/s");
  bench_print_row (stdout, "work-stealing scheduler", &sched, &pool_items, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "tasks", &task, &pool_tasks, BENCH_HIGHER_IS_BETTER);
  printf ("\nanchor: %d threads of the standard library on one queue under one lock\n", threads);
  bench_print_header (stdout, "items/s");
  bench_print_row (stdout, "work-stealing scheduler", &sched2, &plain_items, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "tasks", &task2, &plain_tasks, BENCH_HIGHER_IS_BETTER);
  printf ("\nthe floor: the same pool making a task object per item and its worker "
          "freeing it\n");
  bench_print_header (stdout, "items/s");
  bench_print_row (stdout, "tasks vs the floor", &task3, &plain_objects, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "floor vs plain pool", &objects, &plain_tasks2, BENCH_HIGHER_IS_BETTER);
  g_object_unref (scheduler);
  return sink.load () == 0;
}
