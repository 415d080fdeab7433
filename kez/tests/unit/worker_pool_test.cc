/* Helper threads keep the signals the debugger answers blocked, so that
   those always reach the main thread.  */
#include "test-support.h"

#include "worker-pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <pthread.h>
#include <signal.h>
#include <thread>

namespace
{

bool
blocked_here (int sig)
{
  sigset_t now;
  pthread_sigmask (SIG_BLOCK, nullptr, &now);
  return sigismember (&now, sig) == 1;
}

TEST (WorkerPoolTest, ThreadsStartedUnderTheGuardBlockTheAnsweredSignals)
{
  ASSERT_FALSE (blocked_here (SIGINT));
  bool in_thread[4] = {};
  std::thread t;
  {
    helper_thread_signals blocked;
    t = std::thread ([&] () {
      in_thread[0] = blocked_here (SIGINT);
      in_thread[1] = blocked_here (SIGTERM);
      in_thread[2] = blocked_here (SIGHUP);
      in_thread[3] = blocked_here (SIGQUIT);
    });
  }
  /* The starting thread has its own mask back at once.  */
  EXPECT_FALSE (blocked_here (SIGINT));
  t.join ();
  for (bool b : in_thread)
    EXPECT_TRUE (b);
}

TEST (WorkerPoolTest, OrderedRunsHelpersBlockInterrupts)
{
  const std::thread::id main_id = std::this_thread::get_id ();
  std::atomic<int> on_helpers{ 0 }, unblocked_on_helpers{ 0 };
  run_ordered (
    256, 4, 8,
    [&] (size_t) {
      if (std::this_thread::get_id () != main_id)
	{
	  on_helpers++;
	  if (!blocked_here (SIGINT))
	    unblocked_on_helpers++;
	}
    },
    [&] (size_t, bool) {});
  EXPECT_EQ (0, unblocked_on_helpers.load ());
  EXPECT_FALSE (blocked_here (SIGINT));
}

} // namespace
