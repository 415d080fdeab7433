// Task throughput of the concurrency runtime beside a plain GThreadPool
// doing the same work (a short computation per item).
#include <xepradel/lomeca.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<int> done{0};
std::atomic<unsigned long> sink{0};

void work(gpointer data) {
  unsigned long x = GPOINTER_TO_UINT(data);
  for (int i = 0; i < 200; i++)
    x = x * 6364136223846793005ul + 1442695040888963407ul;
  sink += x;
  done++;
}

void pool_work(gpointer data, gpointer) { work(data); }

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

void wait_for(int n) {
  while (done.load() < n)
    g_usleep(100);
}

} // namespace

int main(int argc, char **argv) {
  int n = argc > 1 ? atoi(argv[1]) : 100000;
  int threads = 4;

  done = 0;
  GThreadPool *pool =
      g_thread_pool_new(pool_work, nullptr, threads, TRUE, nullptr);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; i++)
    g_thread_pool_push(pool, GUINT_TO_POINTER(i + 1), nullptr);
  wait_for(n);
  double pool_time = seconds_since(start);
  g_thread_pool_free(pool, FALSE, TRUE);

  done = 0;
  LomecaScheduler *scheduler = lomeca_wsscheduler_new_full(threads, threads);
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; i++)
    lomeca_scheduler_queue(scheduler, work, GUINT_TO_POINTER(i + 1), nullptr);
  wait_for(n);
  double sched_time = seconds_since(start);

  done = 0;
  lomeca_scheduler_set_default(scheduler);
  start = std::chrono::steady_clock::now();
  int tasks = n / 10;
  for (int i = 0; i < tasks; i++) {
    LomecaTask *task =
        lomeca_task_new_with_func(work, GUINT_TO_POINTER(i + 1), nullptr);
    lomeca_task_run(task);
    g_object_unref(task);
  }
  wait_for(tasks);
  double task_time = seconds_since(start);

  printf("items: %d on %d threads\n", n, threads);
  printf("GThreadPool:                %10.0f items/s\n", n / pool_time);
  printf("work-stealing scheduler:    %10.0f items/s (%.2fx pool time)\n",
         n / sched_time, sched_time / pool_time);
  printf("tasks (%d):             %10.0f tasks/s\n", tasks, tasks / task_time);
  g_object_unref(scheduler);
  return sink.load() == 0;
}
