/* Helper threads for the symbol readers.  */

#include "worker-pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

static thread_local bool is_worker_thread;

bool
on_worker_thread ()
{
  return is_worker_thread;
}

void
worker_give_up_if_helper ()
{
  if (is_worker_thread)
    throw worker_gave_up ();
}

int
worker_threads_for (int requested, size_t count)
{
  int threads = requested;
  if (threads <= 0)
    {
      unsigned int cores = std::thread::hardware_concurrency ();
      threads = cores == 0 ? 1 : (int) cores;
    }
  if ((size_t) threads > count)
    threads = count == 0 ? 1 : (int) count;
  return std::max (threads, 1);
}

namespace
{

/* What the helpers of one run_ordered share with the main thread.  */
struct ordered_run
{
  std::mutex lock;
  /* Told when the item the consumer waits for is done.  */
  std::condition_variable item_done;
  /* Told the helpers waiting for the consumer to move on.  */
  std::condition_variable moved_on;
  /* The item the consumer waits for, or COUNT.  */
  size_t awaited;
  /* The helpers waiting for the consumer.  */
  int helpers_waiting = 0;
  /* 0: not started, 1: done, 2: given up.  */
  std::vector<unsigned char> state;
  size_t next_item = 0;
  size_t consumed = 0;
  size_t window;
  bool stop = false;
};

void
helper_main (struct ordered_run *run, size_t count,
	     function_view<void (size_t)> produce)
{
  is_worker_thread = true;
  while (true)
    {
      size_t item;
      {
	std::unique_lock<std::mutex> hold (run->lock);
	run->helpers_waiting++;
	run->moved_on.wait (hold, [&] () {
	  return run->stop || run->next_item >= count
		 || run->next_item < run->consumed + run->window;
	});
	run->helpers_waiting--;
	if (run->stop || run->next_item >= count)
	  break;
	item = run->next_item++;
      }
      bool done = true;
      try
	{
	  produce (item);
	}
      catch (...)
	{
	  /* The main thread does the item again, and meets what went
	     wrong there.  */
	  done = false;
	}
      bool tell;
      {
	std::lock_guard<std::mutex> hold (run->lock);
	run->state[item] = done ? 1 : 2;
	tell = run->awaited == item;
      }
      if (tell)
	run->item_done.notify_one ();
    }
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
  /* What the last items took is free in this helper's heap now: give it
     back while the main thread still takes the items in its window.
     (Under AddressSanitizer the heap is the sanitizer's, which the C
     library's trim does not know and fails on.)  */
  malloc_trim (0);
#endif
}

} // namespace

void
run_ordered (size_t count, int threads, size_t window,
	     function_view<void (size_t)> produce,
	     function_view<void (size_t, bool)> consume)
{
  if (threads <= 1 || count <= 1)
    {
      for (size_t i = 0; i < count; i++)
	consume (i, false);
      return;
    }
  struct ordered_run run;
  run.state.assign (count, 0);
  run.window = std::max<size_t> (window, 1);
  run.awaited = count;
  std::vector<std::thread> helpers;
  auto finish = [&] () {
    {
      std::lock_guard<std::mutex> hold (run.lock);
      run.stop = true;
    }
    run.moved_on.notify_all ();
    for (std::thread &t : helpers)
      t.join ();
  };
  {
    helper_thread_signals blocked;
    for (int i = 0; i < threads - 1; i++)
      helpers.emplace_back (helper_main, &run, count, produce);
  }
  try
    {
      for (size_t i = 0; i < count; i++)
	{
	  unsigned char state;
	  {
	    std::unique_lock<std::mutex> hold (run.lock);
	    run.awaited = i;
	    run.item_done.wait (hold, [&] () { return run.state[i] != 0; });
	    run.awaited = count;
	    state = run.state[i];
	  }
	  consume (i, state == 1);
	  bool tell;
	  {
	    std::lock_guard<std::mutex> hold (run.lock);
	    run.consumed = i + 1;
	    tell = run.helpers_waiting > 0;
	  }
	  /* The window moved on by one item: one helper may go on.  */
	  if (tell)
	    run.moved_on.notify_one ();
	}
    }
  catch (...)
    {
      finish ();
      throw;
    }
  finish ();
#ifdef __GLIBC__
  /* What the helpers freed stays with their allocation arenas, which
     nothing uses any more: give it back.  */
  malloc_trim (0);
#endif
}

helper_thread_signals::helper_thread_signals ()
{
  sigset_t answered;
  sigemptyset (&answered);
  sigaddset (&answered, SIGINT);
  sigaddset (&answered, SIGTERM);
  sigaddset (&answered, SIGHUP);
  sigaddset (&answered, SIGQUIT);
  pthread_sigmask (SIG_BLOCK, &answered, &saved);
}

helper_thread_signals::~helper_thread_signals ()
{
  pthread_sigmask (SIG_SETMASK, &saved, nullptr);
}
