// Tasks with callbacks, errbacks, dependencies and cancellation on worker
// threads of the default scheduler.
#include <xepradel/lomeca.h>

#include <gtest/gtest.h>

#include "log-capture.h"
#include "main-loop.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Trail {
  std::mutex lock;
  std::vector<std::string> steps;
  void
  add (const std::string &s)
  {
    std::lock_guard<std::mutex> g (lock);
    steps.push_back (s);
  }
  std::vector<std::string>
  get ()
  {
    std::lock_guard<std::mutex> g (lock);
    return steps;
  }
};

struct Step {
  Trail *trail;
  const char *name;
};

void
mark (gpointer data)
{
  auto *s = static_cast<Step *> (data);
  s->trail->add (s->name);
}

bool
eventually (const std::function<bool ()> &condition)
{
  for (int i = 0; i < 500; i++)
    {
      if (condition ())
        return true;
      g_usleep (10000);
    }
  return condition ();
}

bool
finished (LomecaTask *t)
{
  return eventually ([t] { return lomeca_task_is_finished (t) != FALSE; });
}

// The notify of a task's function data comes once, after the function,
// also for a task without function.
// A zeroed closure record (what a language binding makes of the closure
// type) is no closure: the calls that take one refuse it.
TEST (Task, ZeroedClosuresAreRefused)
{
  LogCapture log ("Lomeca", GLogLevelFlags (G_LOG_LEVEL_CRITICAL));
  GClosure zeroed = {};
  EXPECT_EQ (lomeca_task_new_with_closure (&zeroed), nullptr);
  EXPECT_TRUE (log.saw_failed_check ("closure != NULL && is_closure (closure)"));
  LomecaTask *task = lomeca_task_new ();
  lomeca_task_add_callback_closure (task, &zeroed);
  EXPECT_TRUE (log.saw_failed_check ("closure != NULL && is_closure (closure)"));
  lomeca_task_add_both_closure (task, &zeroed, NULL);
  EXPECT_TRUE (log.saw_failed_check ("callback == NULL || is_closure (callback)"));
  g_object_unref (task);
}

TEST (Task, FunctionDataIsReleasedAfterTheFunction)
{
  for (bool with_func : { true, false })
    {
      SCOPED_TRACE (testing::Message () << "func " << with_func);
      Trail trail;
      Step work{ &trail, "work" };
      LomecaTask *t = lomeca_task_new_with_func (with_func ? mark : nullptr, &work,
          [] (gpointer data) { static_cast<Step *> (data)->trail->add ("notify"); });
      lomeca_task_run (t);
      ASSERT_TRUE (finished (t));
      const std::vector<std::string> steps
          = with_func ? std::vector<std::string>{ "work", "notify" } : std::vector<std::string>{ "notify" };
      EXPECT_EQ (trail.get (), steps);
      g_object_unref (t);
      EXPECT_EQ (trail.get (), steps);
    }
}

// A task goes once it has finished and its holders let it go, whichever
// thread drops the last reference: with a callback, a dependant and
// cancellation as without.
TEST (Task, FinishedTasksGoWhenLetGo)
{
  struct Case {
    const char *name;
    std::function<void (LomecaTask *)> set_up;
  } cases[] = {
    { "plain", [] (LomecaTask *) {} },
    { "callback",
        [] (LomecaTask *t) {
          lomeca_task_add_callback (
              t, [] (gpointer) {}, nullptr, nullptr);
        } },
    { "canceled", [] (LomecaTask *t) { lomeca_task_cancel (t); } },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.name);
      std::atomic<int> gone{ 0 };
      GWeakNotify count
          = [] (gpointer data, GObject *) { static_cast<std::atomic<int> *> (data)->fetch_add (1); };
      LomecaTask *t = lomeca_task_new_with_func ([] (gpointer) {}, nullptr, nullptr);
      LomecaTask *after = lomeca_task_vall_of (t, NULL);
      g_object_weak_ref (G_OBJECT (t), count, &gone);
      g_object_weak_ref (G_OBJECT (after), count, &gone);
      c.set_up (t);
      lomeca_task_run (t);
      lomeca_task_run (after);
      ASSERT_TRUE (finished (t));
      ASSERT_TRUE (finished (after));
      g_object_unref (t);
      g_object_unref (after);
      EXPECT_TRUE (eventually ([&gone] { return gone.load () == 2; }));
    }
}

// A task runs on the scheduler it was made on (the default then) or given,
// after its maker let the scheduler go and the default changed: whether
// that scheduler has run work before or not.
TEST (Task, TasksKeepTheirSchedulerWhenItsMakerLetsItGo)
{
  LomecaScheduler *before = LOMECA_SCHEDULER (g_object_ref (lomeca_scheduler_default ()));
  for (bool made_on_default : { true, false })
    for (bool has_run : { false, true })
      {
        SCOPED_TRACE (std::string (made_on_default ? "made on the default" : "given")
                      + (has_run ? ", has run work" : ", new"));
        GMainContext *context = g_main_context_new ();
        LomecaScheduler *mine = lomeca_gmainscheduler_new (context);
        if (has_run)
          {
            bool ran = false;
            lomeca_scheduler_queue (
                mine, [] (gpointer data) { *static_cast<bool *> (data) = true; }, &ran, nullptr);
            ASSERT_TRUE (test_support::poll_until (context, [&ran] { return ran; }));
          }
        if (made_on_default)
          lomeca_scheduler_set_default (mine);
        GThread *ran_on = nullptr;
        LomecaTask *t = lomeca_task_new_with_func (
            [] (gpointer data) { *static_cast<GThread **> (data) = g_thread_self (); }, &ran_on, nullptr);
        if (!made_on_default)
          lomeca_task_set_scheduler (t, mine);
        lomeca_scheduler_set_default (before);
        g_object_unref (mine);
        lomeca_task_run (t);
        EXPECT_TRUE (
            test_support::poll_until (context, [t] { return lomeca_task_is_finished (t) != FALSE; }));
        EXPECT_EQ (ran_on, g_thread_self ());
        g_object_unref (t);
        test_support::drain (context);
        g_main_context_unref (context);
      }
  g_object_unref (before);
}

TEST (Task, ClosureThenCallbacksInOrder)
{
  Trail trail;
  Step work{ &trail, "work" }, one{ &trail, "one" }, two{ &trail, "two" }, err{ &trail, "errback" };
  LomecaTask *t = lomeca_task_new_with_func (mark, &work, nullptr);
  lomeca_task_add_callback (t, mark, &one, nullptr);
  lomeca_task_add_errback (t, mark, &err, nullptr);
  lomeca_task_add_callback (t, mark, &two, nullptr);
  lomeca_task_run (t);
  ASSERT_TRUE (finished (t));
  EXPECT_EQ (trail.get (), (std::vector<std::string>{ "work", "one", "two" }));
  EXPECT_FALSE (lomeca_task_is_canceled (t));

  // A handler added to a finished task runs, and the task finishes again.
  Step late{ &trail, "late" };
  lomeca_task_add_callback (t, mark, &late, nullptr);
  ASSERT_TRUE (eventually ([&] { return trail.get ().size () == 4; }));
  ASSERT_TRUE (finished (t));
  EXPECT_EQ (trail.get ().back (), "late");
}

// A task with no callback finishes as soon as its work is done, and those
// that wait for it go on: many of them gate one group whose callback runs
// once, after every piece of work; a task without work, or with a closure
// of its own, finishes too.
TEST (Task, TasksWithoutCallbacksFinishAndReleaseTheirWaiters)
{
  Trail trail;
  const int n = 200;
  std::vector<Step> steps (n, Step{ &trail, "work" });
  GList *tasks = nullptr;
  for (int i = 0; i < n; i++)
    tasks = g_list_prepend (tasks, lomeca_task_new_with_func (mark, &steps[i], nullptr));
  tasks = g_list_prepend (tasks, lomeca_task_new ());
  GClosure *closure = g_cclosure_new (
      G_CALLBACK (+[] (LomecaTask *, gpointer data) { static_cast<Trail *> (data)->add ("closure"); }),
      &trail, nullptr);
  g_closure_set_marshal (closure, g_cclosure_marshal_VOID__VOID);
  tasks = g_list_prepend (tasks, lomeca_task_new_with_closure (closure));
  LomecaTask *all = lomeca_task_all_of (tasks);
  Step done{ &trail, "all" };
  lomeca_task_add_callback (all, mark, &done, nullptr);
  lomeca_task_run (all);
  for (GList *l = tasks; l; l = l->next)
    lomeca_task_run (LOMECA_TASK (l->data));
  ASSERT_TRUE (finished (all));
  const std::vector<std::string> got = trail.get ();
  ASSERT_EQ (got.size (), size_t (n + 2));
  EXPECT_EQ (got.back (), "all");
  EXPECT_EQ (std::count (got.begin (), got.end (), "closure"), 1);
  for (GList *l = tasks; l; l = l->next)
    {
      EXPECT_TRUE (lomeca_task_is_finished (LOMECA_TASK (l->data)));
      EXPECT_FALSE (lomeca_task_is_canceled (LOMECA_TASK (l->data)));
    }
  g_list_free_full (tasks, g_object_unref);
  g_object_unref (all);
}

struct Failing {
  Trail *trail;
  LomecaTask *task;
};

void
fail_work (gpointer data)
{
  auto *f = static_cast<Failing *> (data);
  f->trail->add ("work");
  lomeca_task_take_error (f->task, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_FAILED, "broken"));
}

TEST (Task, ErrorTurnsTheChainToErrbacks)
{
  Trail trail;
  Failing f{ &trail, nullptr };
  LomecaTask *t = lomeca_task_new_with_func (fail_work, &f, nullptr);
  f.task = t;
  Step cb{ &trail, "callback" }, e1{ &trail, "errback1" }, e2{ &trail, "errback2" };
  lomeca_task_add_callback (t, mark, &cb, nullptr);
  lomeca_task_add_errback (t, mark, &e1, nullptr);
  lomeca_task_add_both (t, mark, mark, &e2, nullptr);
  lomeca_task_run (t);
  ASSERT_TRUE (finished (t));
  EXPECT_EQ (trail.get (), (std::vector<std::string>{ "work", "errback1", "errback2" }));
  GError *error = nullptr;
  EXPECT_TRUE (lomeca_task_get_error (t, &error));
  EXPECT_STREQ (error->message, "broken");
  g_error_free (error);
}

TEST (Task, DependenciesGateExecutionAndPassCancellation)
{
  Trail trail;
  Step first{ &trail, "first" }, second{ &trail, "second" };
  LomecaTask *a = lomeca_task_new_with_func (mark, &first, nullptr);
  LomecaTask *b = lomeca_task_new_with_func (mark, &second, nullptr);
  lomeca_task_add_dependency (b, a);
  lomeca_task_run (b);
  g_usleep (50000);
  EXPECT_TRUE (trail.get ().empty ());
  lomeca_task_run (a);
  ASSERT_TRUE (finished (b));
  EXPECT_EQ (trail.get (), (std::vector<std::string>{ "first", "second" }));

  LomecaTask *c = lomeca_task_new ();
  LomecaTask *d = lomeca_task_new ();
  lomeca_task_add_dependency (d, c);
  lomeca_task_run (d);
  lomeca_task_cancel (c);
  ASSERT_TRUE (eventually ([d] { return lomeca_task_is_canceled (d) != FALSE; }));
  EXPECT_TRUE (lomeca_task_is_finished (d));
}

TEST (Task, AnyOfProceedsOnTheFirstAndCancelsOnlyWhenAllAre)
{
  Trail trail;
  Step after{ &trail, "any" };
  LomecaTask *x = lomeca_task_new ();
  LomecaTask *y = lomeca_task_new ();
  LomecaTask *any = lomeca_task_vany_of (x, y, NULL);
  lomeca_task_add_callback (any, mark, &after, nullptr);
  lomeca_task_run (any);
  lomeca_task_cancel (y);
  g_usleep (50000);
  EXPECT_FALSE (lomeca_task_is_canceled (any));
  lomeca_task_run (x);
  ASSERT_TRUE (finished (any));
  EXPECT_EQ (trail.get (), std::vector<std::string>{ "any" });

  LomecaTask *p = lomeca_task_new ();
  LomecaTask *q = lomeca_task_new ();
  LomecaTask *both = lomeca_task_vany_of (p, q, NULL);
  test_support::LogRecorder &log = test_support::LogRecorder::install (
      nullptr, GLogLevelFlags (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
  log.clear ();
  lomeca_task_run (both);
  lomeca_task_cancel (p);
  lomeca_task_cancel (q);
  ASSERT_TRUE (eventually ([both] { return lomeca_task_is_canceled (both) != FALSE; }));
  // Cancelled when the last dependency was, before its work could start:
  // it never runs, so no completion meets a finished task.
  g_usleep (50000);
  EXPECT_FALSE (lomeca_task_is_executing (both));
  EXPECT_EQ (log.count (G_LOG_LEVEL_CRITICAL), 0);
}

TEST (Task, CancelBeforeRunAndAsynchronousCompletion)
{
  Trail trail;
  Step work{ &trail, "work" };
  LomecaTask *t = lomeca_task_new_with_func (mark, &work, nullptr);
  lomeca_task_cancel (t);
  lomeca_task_run (t);
  ASSERT_TRUE (finished (t));
  EXPECT_TRUE (lomeca_task_is_canceled (t));
  g_usleep (50000);
  EXPECT_TRUE (trail.get ().empty ());

  LomecaTask *a = lomeca_task_new_full (mark, &work, nullptr, TRUE, nullptr, nullptr);
  EXPECT_TRUE (lomeca_task_is_async (a));
  lomeca_task_run (a);
  ASSERT_TRUE (eventually ([&] { return trail.get ().size () == 1; }));
  g_usleep (50000);
  EXPECT_TRUE (lomeca_task_is_executing (a));
  EXPECT_FALSE (lomeca_task_is_finished (a));
  lomeca_task_complete (a);
  ASSERT_TRUE (finished (a));
}

TEST (Task, RunAsyncCompletesInTheMainContextWithCallbacksThere)
{
  GMainContext *context = g_main_context_new ();
  g_main_context_push_thread_default (context);
  Trail trail;
  Step cb{ &trail, "callback" };
  LomecaTask *t = lomeca_task_new_full (nullptr, nullptr, nullptr, FALSE, nullptr, context);
  lomeca_task_add_callback (t, mark, &cb, nullptr);
  GThread *callback_thread = nullptr;
  lomeca_task_add_callback (
      t, [] (gpointer data) { *static_cast<GThread **> (data) = g_thread_self (); }, &callback_thread,
      nullptr);
  bool done = false;
  lomeca_task_run_async (
      t,
      [] (GObject *source, GAsyncResult *result, gpointer data) {
        EXPECT_TRUE (LOMECA_IS_TASK (source));
        EXPECT_TRUE (g_task_propagate_boolean (G_TASK (result), nullptr));
        *static_cast<bool *> (data) = true;
      },
      &done);
  EXPECT_TRUE (test_support::poll_until (context, [&done] { return done; }));
  EXPECT_EQ (trail.get (), std::vector<std::string>{ "callback" });
  EXPECT_EQ (callback_thread, g_thread_self ());
  g_main_context_pop_thread_default (context);
  g_main_context_unref (context);
}

// Tasks made and run on several threads at once, in bursts that come
// while the workers are busy, looking for work or asleep, on the default
// scheduler and on a work-stealing one of four threads: every task's work
// runs.
TEST (Task, TasksRunFromManyThreadsAllRun)
{
  for (bool work_stealing : { false, true })
    {
      SCOPED_TRACE (work_stealing ? "work-stealing" : "default");
      LomecaScheduler *scheduler = work_stealing ? lomeca_wsscheduler_new_full (4, 4) : nullptr;
      constexpr int posters = 4, rounds = 60, per_round = 25;
      std::atomic<int> ran{ 0 };
      // Registered here first: the thread checker does not see how GLib
      // lets the other threads wait for a type being registered.
      g_type_ensure (LOMECA_TYPE_TASK);
      for (int r = 0; r < rounds; r++)
        {
          std::vector<std::thread> threads;
          for (int p = 0; p < posters; p++)
            threads.emplace_back ([scheduler, &ran] {
              for (int i = 0; i < per_round; i++)
                {
                  LomecaTask *t = lomeca_task_new_with_func (
                      [] (gpointer data) { static_cast<std::atomic<int> *> (data)->fetch_add (1); }, &ran,
                      nullptr);
                  if (scheduler)
                    lomeca_task_set_scheduler (t, scheduler);
                  lomeca_task_run (t);
                  g_object_unref (t);
                }
            });
          for (auto &t : threads)
            t.join ();
          // Now and then the workers are left time to fall asleep.
          if (r % 4 == 0)
            {
              const int expected = (r + 1) * posters * per_round;
              EXPECT_TRUE (eventually ([&ran, expected] { return ran.load () == expected; }));
            }
        }
      EXPECT_TRUE (eventually ([&ran] { return ran.load () == rounds * posters * per_round; }));
      if (scheduler)
        g_object_unref (scheduler);
    }
}

// A task's work sets its result and error on a worker while the caller
// adds a callback, so both threads may be the first to give the task
// something beyond its work: the callback runs, and sees the result and
// the error, each time.
TEST (Task, ResultAndCallbackGivenOnTwoThreadsAtOnceAreBothKept)
{
  g_type_ensure (LOMECA_TYPE_TASK);
  for (int i = 0; i < 300; i++)
    {
      struct Seen {
        std::atomic<int> calls{ 0 };
        std::atomic<int> result{ 0 };
        std::atomic<bool> error{ false };
        LomecaTask *task;
      } seen;
      LomecaTask *t = lomeca_task_new_full (
          [] (gpointer data) {
            auto *s = static_cast<Seen *> (data);
            lomeca_task_set_result_gtype (s->task, G_TYPE_INT, 7);
            lomeca_task_take_error (s->task, g_error_new_literal (G_IO_ERROR, G_IO_ERROR_FAILED, "failed"));
          },
          &seen, nullptr, FALSE, nullptr, nullptr);
      seen.task = t;
      lomeca_task_run (t);
      lomeca_task_add_both (
          t, [] (gpointer data) { static_cast<Seen *> (data)->calls.fetch_add (1); },
          [] (gpointer data) {
            auto *s = static_cast<Seen *> (data);
            GValue v = G_VALUE_INIT;
            lomeca_task_get_result (s->task, &v);
            s->result = G_VALUE_HOLDS_INT (&v) ? g_value_get_int (&v) : -1;
            s->error = lomeca_task_has_error (s->task) != FALSE;
            g_value_unset (&v);
            s->calls.fetch_add (1);
          },
          &seen, nullptr);
      ASSERT_TRUE (eventually ([&seen] { return seen.calls.load () == 1; }));
      ASSERT_TRUE (finished (t));
      EXPECT_EQ (seen.result.load (), 7);
      EXPECT_TRUE (seen.error.load ());
      g_object_unref (t);
    }
}

TEST (Task, ResultValues)
{
  LomecaTask *t = lomeca_task_new ();
  lomeca_task_set_result_gtype (t, G_TYPE_STRING, "answer");
  GValue v = G_VALUE_INIT;
  lomeca_task_get_result (t, &v);
  EXPECT_STREQ (g_value_get_string (&v), "answer");
  GValue n = G_VALUE_INIT;
  g_value_init (&n, G_TYPE_INT);
  g_value_set_int (&n, 42);
  lomeca_task_set_result (t, &n);
  lomeca_task_get_result (t, &v);
  EXPECT_EQ (g_value_get_int (&v), 42);
  g_value_unset (&v);
  g_value_unset (&n);
  EXPECT_FALSE (lomeca_task_has_error (t));
}

} // namespace
