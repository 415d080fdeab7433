// Task throughput of the concurrency runtime beside a plain GThreadPool
// (the anchor) doing the same work (a short computation per item) on the
// same number of threads: items queued on the work-stealing scheduler, and
// task objects run on it as the default scheduler, each against the pool
// given the same count, and the task objects against the same pool handed
// a task object with each item, made on the queuing thread and dropped by
// the pool's worker after the item's work (the floor of task objects on
// that pool); then the items again against the plainest pool
// there is, threads of the standard library taking items from one queue
// under one lock, woken through one condition variable.  Against that pool
// the task objects also meet their floor: the same pool given, with each
// item, a task object made for it on the queuing thread and freed on the
// worker after the item's work, which is what making and dropping one
// GObject per item costs on those threads whatever a runtime does with it.
// The sides alternate round by round (BENCH_ROUNDS, 7 by default); best
// and median compared.  Every run waits until each of its items has been
// worked, and checks that the sum of what its items computed is the one
// the work gives; the rows of context switches count those of the whole
// process (voluntary and involuntary) during a run, which are mostly
// workers going to sleep for want of work and being woken for it; the
// rows of processor time give the time all the process's threads ran
// during a run, divided by its items: what a side costs a machine whose
// cores are all taken, where its rate follows its share of them.
// Last, task objects against the pool on a busy machine: the bench starts
// 16 processes that spin beside it (and stops them after), and runs the
// items again, and long items (20,000 of 5,000 steps each), with and
// without those processes, in rounds of their own.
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

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "rounds.h"

namespace {

std::atomic<int> done{ 0 };
std::atomic<unsigned long> sink{ 0 };
// The count the current run waits for, and the wait.
int target;
std::mutex finished_lock;
std::condition_variable finished;

// The steps of an item's work.
int steps = 200;

unsigned long
compute (unsigned long x)
{
  for (int i = 0; i < steps; i++)
    x = x * 6364136223846793005ul + 1442695040888963407ul;
  return x;
}

void
work (gpointer data)
{
  sink += compute (GPOINTER_TO_UINT (data));
  if (++done == target)
    {
      std::lock_guard<std::mutex> guard (finished_lock);
      finished.notify_one ();
    }
}

void
pool_work (gpointer data, gpointer)
{
  work (data);
}

// The task objects that go with the items of a pool run, by item.
std::vector<LomecaTask *> item_objects;

// An item of the pool that comes with a task object: its work, then the
// object dropped.
void
pool_object_work (gpointer data, gpointer)
{
  LomecaTask *object = item_objects[GPOINTER_TO_UINT (data) - 1];
  work (data);
  g_object_unref (object);
}

long
context_switches ()
{
  struct rusage usage;
  getrusage (RUSAGE_SELF, &usage);
  return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The processor time of all the process's threads so far, in seconds.
double
processor_time ()
{
  struct rusage usage;
  getrusage (RUSAGE_SELF, &usage);
  return static_cast<double> (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + static_cast<double> (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One run of N items (data 1 .. N): its rate in items per second and the
// context switches it took, checked to have done the items' work.
class Run {
public:
  explicit Run (int n) : n (n)
  {
    done = 0;
    sink = 0;
    target = n;
    switches = context_switches ();
    ran = processor_time ();
    start = std::chrono::steady_clock::now ();
  }

  // Waits for the items, and adds the run's figures to RATE, SWITCHED and
  // RAN (nanoseconds an item).
  void
  finish (BenchSamples *rate, BenchSamples *switched, BenchSamples *ran_per_item)
  {
    {
      std::unique_lock<std::mutex> guard (finished_lock);
      finished.wait (guard, [] { return done.load () >= target; });
    }
    double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();
    bench_samples_add (rate, n / seconds);
    bench_samples_add (switched, static_cast<double> (context_switches () - switches));
    bench_samples_add (ran_per_item, (processor_time () - ran) * 1e9 / n);
    if (sink.load () != expected_sum (n))
      {
        fprintf (stderr, "a run of %d items computed %lu, not %lu\n", n, sink.load (), expected_sum (n));
        exit (1);
      }
  }

private:
  static unsigned long
  expected_sum (int n)
  {
    static int counted, counted_steps;
    static unsigned long sum;
    if (counted != n || counted_steps != steps)
      {
        sum = 0;
        for (int i = 1; i <= n; i++)
          sum += compute (static_cast<unsigned long> (i));
        counted = n;
        counted_steps = steps;
      }
    return sum;
  }

  int n;
  long switches;
  double ran;
  std::chrono::steady_clock::time_point start;
};

// What one side of a row measured, round by round.
struct Side {
  BenchSamples rate = BENCH_SAMPLES_INIT;
  BenchSamples switches = BENCH_SAMPLES_INIT;
  BenchSamples ran = BENCH_SAMPLES_INIT;
};

// Items through the pool.
void
run_pool (GThreadPool *pool, int n, Side *side)
{
  Run run (n);
  for (int i = 0; i < n; i++)
    g_thread_pool_push (pool, GUINT_TO_POINTER (i + 1), nullptr);
  run.finish (&side->rate, &side->switches, &side->ran);
}

// Items through the pool, each with a task object made for it here and
// dropped by the pool's worker.
void
run_pool_objects (GThreadPool *pool, int n, Side *side)
{
  item_objects.assign (n, nullptr);
  Run run (n);
  for (int i = 0; i < n; i++)
    {
      item_objects[i] = lomeca_task_new_with_func (work, GUINT_TO_POINTER (i + 1), nullptr);
      g_thread_pool_push (pool, GUINT_TO_POINTER (i + 1), nullptr);
    }
  run.finish (&side->rate, &side->switches, &side->ran);
}

// Items queued straight on the scheduler.
void
run_scheduler (LomecaScheduler *scheduler, int n, Side *side)
{
  Run run (n);
  for (int i = 0; i < n; i++)
    lomeca_scheduler_queue (scheduler, work, GUINT_TO_POINTER (i + 1), nullptr);
  run.finish (&side->rate, &side->switches, &side->ran);
}

// Task objects run on the default scheduler.
void
run_tasks (int n, Side *side)
{
  Run run (n);
  for (int i = 0; i < n; i++)
    {
      LomecaTask *task = lomeca_task_new_with_func (work, GUINT_TO_POINTER (i + 1), nullptr);
      lomeca_task_run (task);
      g_object_unref (task);
    }
  run.finish (&side->rate, &side->switches, &side->ran);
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

// Items through the plain pool.
void
run_plain (PlainPool *pool, int n, Side *side)
{
  Run run (n);
  for (int i = 0; i < n; i++)
    pool->push (GUINT_TO_POINTER (i + 1));
  run.finish (&side->rate, &side->switches, &side->ran);
}

// Items through the plain pool, each with a task object made for it here
// and dropped by the worker: the object's own cost, the floor of task
// objects on these threads.
void
run_plain_objects (PlainPool *pool, int n, Side *side)
{
  Run run (n);
  for (int i = 0; i < n; i++)
    pool->push (
        GUINT_TO_POINTER (i + 1), lomeca_task_new_with_func (work, GUINT_TO_POINTER (i + 1), nullptr));
  run.finish (&side->rate, &side->switches, &side->ran);
}

// Processes that spin beside the bench for as long as the object lives,
// each on a core of its own when the machine has one to give.
class BusyLoops {
public:
  explicit BusyLoops (int count)
  {
    for (int i = 0; i < count; i++)
      {
        pid_t pid = fork ();
        if (pid == 0)
          {
            prctl (PR_SET_PDEATHSIG, SIGKILL);
            volatile unsigned long spin = 0;
            for (;;)
              spin = spin + 1;
          }
        if (pid > 0)
          pids.push_back (pid);
      }
  }

  ~BusyLoops ()
  {
    for (pid_t pid : pids)
      kill (pid, SIGKILL);
    for (pid_t pid : pids)
      waitpid (pid, nullptr, 0);
  }

private:
  std::vector<pid_t> pids;
};

// A row of rates, one of the context switches they took and one of the
// processor time.
void
print_rows (const char *what, const Side &ours, const Side &anchor)
{
  bench_print_row (stdout, what, &ours.rate, &anchor.rate, BENCH_HIGHER_IS_BETTER);
  bench_print_row (stdout, "  context switches", &ours.switches, &anchor.switches, BENCH_LOWER_IS_BETTER);
  bench_print_row (stdout, "  processor ns an item", &ours.ran, &anchor.ran, BENCH_LOWER_IS_BETTER);
}

} // namespace

int
main (int argc, char **argv)
{
  int n = argc > 1 ? atoi (argv[1]) : 100000;
  int threads = 4;

  GThreadPool *pool = g_thread_pool_new (pool_work, nullptr, threads, TRUE, nullptr);
  GThreadPool *object_pool = g_thread_pool_new (pool_object_work, nullptr, threads, TRUE, nullptr);
  LomecaScheduler *scheduler = lomeca_wsscheduler_new_full (threads, threads);
  lomeca_scheduler_set_default (scheduler);

  Side sched, pool_items, task, pool_tasks, task_floor, pool_floor, floor_items, pool_items2;
  Side sched2, plain_items, task2, plain_tasks, task3, plain_objects, objects, plain_tasks2;
  const int rounds = bench_rounds (BENCH_DEFAULT_ROUNDS);
  for (int r = 0; r < rounds; r++)
    {
      run_scheduler (scheduler, n, &sched);
      run_pool (pool, n, &pool_items);
      run_tasks (n, &task);
      run_pool (pool, n, &pool_tasks);
      run_tasks (n, &task_floor);
      run_pool_objects (object_pool, n, &pool_floor);
      run_pool_objects (object_pool, n, &floor_items);
      run_pool (pool, n, &pool_items2);
    }
  g_thread_pool_free (pool, FALSE, TRUE);
  g_thread_pool_free (object_pool, FALSE, TRUE);
  {
    PlainPool plain (threads);
    for (int r = 0; r < rounds; r++)
      {
        run_scheduler (scheduler, n, &sched2);
        run_plain (&plain, n, &plain_items);
        run_tasks (n, &task2);
        run_plain (&plain, n, &plain_tasks);
        run_tasks (n, &task3);
        run_plain_objects (&plain, n, &plain_objects);
        run_plain_objects (&plain, n, &objects);
        run_plain (&plain, n, &plain_tasks2);
      }
  }

  printf ("items: %d of 200 steps each, on %d threads; %d rounds; anchor: "
          "GThreadPool with the same count\n",
      n, threads, rounds);
  bench_print_header (stdout, "items/s");
  print_rows ("work-stealing scheduler", sched, pool_items);
  print_rows ("tasks", task, pool_tasks);
  printf ("\nthe floor: the same pool given a task object with each item, made here "
          "and dropped by its worker\n");
  bench_print_header (stdout, "items/s");
  print_rows ("tasks vs the floor", task_floor, pool_floor);
  print_rows ("floor vs the pool", floor_items, pool_items2);
  printf ("\nanchor: %d threads of the standard library on one queue under one lock\n", threads);
  bench_print_header (stdout, "items/s");
  print_rows ("work-stealing scheduler", sched2, plain_items);
  print_rows ("tasks", task2, plain_tasks);
  printf ("\nthe floor: the same pool making a task object per item and its worker "
          "freeing it\n");
  bench_print_header (stdout, "items/s");
  print_rows ("tasks vs the floor", task3, plain_objects);
  print_rows ("floor vs plain pool", objects, plain_tasks2);

  // Task objects against the pool with and without busy processes, short
  // items and long ones.
  const int busy = 16;
  const int long_items = 20000, long_steps = 5000;
  Side calm_tasks, calm_pool, calm_long_tasks, calm_long_pool;
  Side busy_tasks, busy_pool, busy_long_tasks, busy_long_pool;
  pool = g_thread_pool_new (pool_work, nullptr, threads, TRUE, nullptr);
  for (int loaded = 0; loaded < 2; loaded++)
    {
      BusyLoops loops (loaded ? busy : 0);
      for (int r = 0; r < rounds; r++)
        {
          steps = 200;
          run_tasks (n, loaded ? &busy_tasks : &calm_tasks);
          run_pool (pool, n, loaded ? &busy_pool : &calm_pool);
          steps = long_steps;
          run_tasks (long_items, loaded ? &busy_long_tasks : &calm_long_tasks);
          run_pool (pool, long_items, loaded ? &busy_long_pool : &calm_long_pool);
        }
    }
  g_thread_pool_free (pool, FALSE, TRUE);
  printf ("\ntask objects on a busy machine: without and with %d processes spinning beside the "
          "bench; long items: %d of %d steps each; anchor: GThreadPool with the same count\n",
      busy, long_items, long_steps);
  bench_print_header (stdout, "items/s");
  print_rows ("tasks", calm_tasks, calm_pool);
  print_rows ("tasks, long items", calm_long_tasks, calm_long_pool);
  char what[64];
  snprintf (what, sizeof what, "tasks, %d busy", busy);
  print_rows (what, busy_tasks, busy_pool);
  snprintf (what, sizeof what, "tasks, long items, %d busy", busy);
  print_rows (what, busy_long_tasks, busy_long_pool);
  g_object_unref (scheduler);
  return 0;
}
