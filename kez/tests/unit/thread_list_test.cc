/* The thread list: numbers, deletion of current and referenced threads,
   identity changes and the running state.  */

#include "defs.h"
#include "common/thread-identity.h"
#include "inferior.h"
#include "observers.h"
#include "test-support.h"
#include "thread.h"
#include "test-arch.h"
#include "value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Shared log of what the thread list notifies, filled by the observers the fixture attaches and
// compared whole, so both order and number of entries count. It outlives each test, so it is
// emptied in SetUp, and tests empty it again once their threads are set up when only later steps
// matter.
std::vector<std::string> events;

class ThreadListTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    thread_list_clear ();
    inferior_ptid = null_ptid;
    events.clear ();
    // Attached only after the list and the log are emptied, so whatever clearing an earlier test's
    // threads notifies is not recorded here.
    new_obs = observer_attach_new_thread ([] (struct thread_record *t) {
      events.push_back ("new " + std::to_string (t->num));
    });
    exit_obs
      = observer_attach_thread_exit ([] (struct thread_record *t, int silent) {
	  events.push_back ("exit " + std::to_string (t->num)
			    + (silent ? " silent" : ""));
	});
    // Only the process number is kept, so resuming thread (10, 4, 0) is logged as "resumed 10".
    resumed_obs = observer_attach_target_resumed ([] (struct ptid p) {
      events.push_back ("resumed " + std::to_string (p.pid));
    });
  }
  void
  TearDown () override
  {
    // Observers left attached would log again beside those the next SetUp attaches, and each event
    // would appear twice.
    observer_detach_new_thread (new_obs);
    observer_detach_thread_exit (exit_obs);
    observer_detach_target_resumed (resumed_obs);
    inferior_ptid = null_ptid;
    thread_list_clear ();
  }
  struct observer *new_obs, *exit_obs, *resumed_obs;
};

TEST_F (ThreadListTest, NumbersGrowAndLookUpsFindThreads)
{
  struct ptid a = thread_id_make (10, 1, 0), b = thread_id_make (10, 2, 0);
  struct thread_record *ta = thread_add (a);
  struct thread_record *tb = thread_add_silent (b);
  EXPECT_EQ (ta->num, 1);
  EXPECT_EQ (tb->num, 2);
  // Only thread_add prints an announcement; the silent variant prints nothing, yet both reach the
  // new-thread observer.
  EXPECT_EQ (test_stdout_take (), "[New process 10]\n");
  EXPECT_EQ (events, (std::vector<std::string>{ "new 1", "new 2" }));
  EXPECT_EQ (thread_by_number (2), tb);
  EXPECT_EQ (thread_by_ptid (a), ta);
  EXPECT_EQ (thread_number_for_ptid (b), 2);
  EXPECT_EQ (thread_number_for_ptid (thread_id_make (11, 1, 0)), 0);
  // Failed lookups differ by direction: an unknown ptid gives number 0, an unknown number gives
  // minus_one_ptid.
  EXPECT_TRUE (thread_id_equal (thread_ptid_by_number (9), minus_one_ptid));
  EXPECT_EQ (threads_total (), 2);
  // The lowest goes by thread number, while the first goes by list order, where the newest thread
  // leads: hence thread 1 here and thread 2 below.
  EXPECT_EQ (thread_lowest_of_pid (10), ta);
  EXPECT_EQ (thread_first_of_pid (10), tb);

  thread_delete (a);
  EXPECT_EQ (thread_by_ptid (a), nullptr);
  /* Numbers are not reused until the list is cleared.  */
  EXPECT_EQ (thread_add_silent (a)->num, 3);
  thread_list_clear ();
  EXPECT_EQ (thread_add_silent (a)->num, 1);
}

TEST_F (ThreadListTest, CurrentThreadIsOnlyMarkedExited)
{
  struct ptid a = thread_id_make (10, 1, 0);
  thread_add_silent (a);
  // Being the current thread is what keeps the record in the list when it is deleted.
  inferior_ptid = a;
  thread_delete_silent (a);
  ASSERT_NE (thread_by_ptid (a), nullptr);
  EXPECT_TRUE (is_exited (a));
  EXPECT_EQ (events.back (), "exit 1 silent");
  /* Deleting again neither notifies nor frees.  */
  events.clear ();
  // This time the deletion is not silent, so an empty log shows that the exit already reported is
  // not repeated.
  thread_delete (a);
  EXPECT_TRUE (events.empty ());
}

TEST_F (ThreadListTest, ThreadsOfAnEndedProcessAreEachReportedGone)
{
  struct ptid a = thread_id_make (10, 1, 0), b = thread_id_make (10, 2, 0);
  struct ptid other = thread_id_make (11, 1, 0);
  // The order of adding sets the numbers: a is 1, other is 2 and b is 3. Process 10 therefore owns
  // 1 and 3, and 2 must survive its end.
  thread_add_silent (a);
  thread_add_silent (other);
  thread_add_silent (b);
  inferior_ptid = a;
  events.clear ();
  // Process number 0 matches no thread and is not taken to mean all of them.
  threads_of_process_delete (0);
  EXPECT_TRUE (events.empty ());
  EXPECT_EQ (threads_total (), 3);

  threads_of_process_delete (10);
  /* Each is reported in the list's order, newest first, the selected one
     too, which stays marked exited.  */
  EXPECT_EQ (events, (std::vector<std::string>{ "exit 3", "exit 1" }));
  ASSERT_NE (thread_by_ptid (a), nullptr);
  EXPECT_TRUE (is_exited (a));
  EXPECT_EQ (thread_by_ptid (b), nullptr);
  ASSERT_NE (thread_by_ptid (other), nullptr);
  EXPECT_FALSE (is_exited (other));
}

TEST_F (ThreadListTest, ReusedIdentityOfTheCurrentThreadGetsANewRecord)
{
  struct ptid a = thread_id_make (10, 1, 0);
  thread_add_silent (a);
  inferior_ptid = a;
  struct thread_record *again = thread_add_silent (a);
  // The new record takes the next number, and the total of 1 below shows that the old one did not
  // stay beside it.
  EXPECT_EQ (again->num, 2);
  EXPECT_EQ (thread_by_ptid (a), again);
  EXPECT_TRUE (thread_id_equal (inferior_ptid, a));
  EXPECT_TRUE (is_stopped (a));
  EXPECT_EQ (threads_total (), 1);
}

TEST_F (ThreadListTest, IdentityChangeAndRunningState)
{
  struct ptid a = thread_id_make (10, 0, 0), b = thread_id_make (10, 4, 0);
  thread_add_silent (a);
  inferior_ptid = a;
  thread_ptid_change (a, b);
  EXPECT_NE (thread_by_ptid (b), nullptr);
  EXPECT_EQ (thread_by_ptid (a), nullptr);
  /* The current thread stays current under its new identity.  */
  EXPECT_TRUE (thread_id_equal (inferior_ptid, b));
  EXPECT_FALSE (is_exited (inferior_ptid));

  events.clear ();
  set_running (b, 1);
  EXPECT_TRUE (is_running (b));
  /* Already running: no second notification.  */
  set_running (minus_one_ptid, 1);
  EXPECT_EQ (events, (std::vector<std::string>{ "resumed 10" }));

  // finish_thread_state brings the running state in line with the executing flag: with 1 the
  // thread stays running, with 0 it becomes stopped.
  set_executing (b, 1);
  finish_thread_state (minus_one_ptid);
  EXPECT_TRUE (is_running (b));
  set_executing (b, 0);
  finish_thread_state (minus_one_ptid);
  EXPECT_TRUE (is_stopped (b));
  EXPECT_FALSE (threads_any_running ());
}

TEST_F (ThreadListTest, ThreadsAppearingInARunningProcessRun)
{
  struct ptid a = thread_id_make (10, 1, 0), b = thread_id_make (10, 2, 0);
  struct ptid other = thread_id_make (20, 1, 0);
  thread_add_silent (a);
  set_running (a, 1);
  events.clear ();
  /* The resumption that covers the new thread was told already; another
     process's thread is not covered.  */
  thread_add_silent (b);
  thread_add_silent (other);
  EXPECT_TRUE (is_running (b));
  EXPECT_TRUE (is_stopped (other));
  // Both threads of process 10 already run, so this adds no "resumed" entry.
  set_running (thread_id_make (10, 0, 0), 1);
  EXPECT_EQ (events, (std::vector<std::string>{ "new 2", "new 3" }));

  /* Once the process stopped, a thread found in it is stopped too.  */
  set_running (minus_one_ptid, 0);
  struct thread_record *late = thread_add_silent (thread_id_make (10, 3, 0));
  EXPECT_EQ (late->state, THREAD_STATE_STOPPED);
}

TEST_F (ThreadListTest, ManyThreadsAreEachFoundByPtid)
{
  const int n = 20000;
  // Element i - 1 is the record of thread i. The process number 10 + i % 3 spreads the threads
  // over processes 10, 11 and 12.
  std::vector<struct thread_record *> records;
  for (int i = 1; i <= n; i++)
    records.push_back (thread_add_silent (thread_id_make (10 + i % 3, i, 0)));
  /* Every other thread goes, every fourth takes another identity.  */
  for (int i = 2; i <= n; i += 2)
    thread_delete (thread_id_make (10 + i % 3, i, 0));
  // These are 1, 5, 9 and so on, all odd, so none was deleted above. The move keeps the record and
  // changes only its ptid.
  for (int i = 1; i <= n; i += 4)
    thread_ptid_change (thread_id_make (10 + i % 3, i, 0),
			thread_id_make (30, i, 7));
  // 10000 of the 20000 were deleted; changing an identity leaves the count alone.
  EXPECT_EQ (threads_total (), n / 2);
  for (int i = 1; i <= n; i++)
    {
      struct ptid old_ptid = thread_id_make (10 + i % 3, i, 0);
      // Stays null for deleted and moved threads. Thread 1 is found only as (30, 1, 7), thread 2
      // nowhere, and thread 3 still as (10, 3, 0).
      struct thread_record *expected = nullptr;
      if (i % 4 == 1)
	EXPECT_EQ (thread_by_ptid (thread_id_make (30, i, 7)), records[i - 1])
	  << i;
      else if (i % 2 == 1)
	expected = records[i - 1];
      EXPECT_EQ (thread_by_ptid (old_ptid), expected) << i;
      EXPECT_EQ (ptid_in_thread_list (old_ptid), expected != nullptr) << i;
    }

  /* A thread appearing in a running process runs, one in a stopped
     process does not, however long the list.  */
  set_running (thread_id_make (30, 1, 7), 1);
  EXPECT_TRUE (
    is_running (thread_add_silent (thread_id_make (30, 0, 1))->ptid));
  EXPECT_TRUE (
    is_stopped (thread_add_silent (thread_id_make (11, n + 1, 0))->ptid));
  // With its two running threads gone, process 30 has only stopped ones left, so the next thread
  // to appear there must be stopped.
  thread_delete (thread_id_make (30, 1, 7));
  thread_delete (thread_id_make (30, 0, 1));
  EXPECT_TRUE (
    is_stopped (thread_add_silent (thread_id_make (30, n + 1, 0))->ptid));
}

TEST_F (ThreadListTest, ReferencedRecordSharesItsPtidWithTheNewThread)
{
  struct ptid a = thread_id_make (10, 1, 0);
  struct thread_record *old_record = thread_add_silent (a);
  // A held reference keeps the record in the list, marked exited, when its thread is deleted, so
  // two records can carry the same ptid.
  old_record->refcount = 1;
  thread_delete (a);
  struct thread_record *again = thread_add_silent (a);
  ASSERT_NE (again, old_record);
  EXPECT_EQ (thread_by_ptid (a), again);
  /* When the new thread goes, the referenced record is found again.  */
  thread_delete (a);
  EXPECT_EQ (thread_by_ptid (a), old_record);
  EXPECT_TRUE (is_exited (a));
  // Dropping the count removes nothing by itself; the next deletion takes out the record, although
  // it is already marked exited.
  old_record->refcount = 0;
  thread_delete (a);
  EXPECT_EQ (thread_by_ptid (a), nullptr);
  EXPECT_EQ (threads_total (), 0);
}

} // namespace

namespace
{

TEST_F (ThreadListTest, ThreadConvenienceVariableFollowsTheCurrentThread)
{
  test_arch::setup ();
  struct internalvar *var = internalvar_lookup ("_thread");
  ASSERT_NE (var, nullptr);
  struct kezarch *arch = test_arch::get ();
  // SetUp selected no thread, which reads as 0.
  EXPECT_EQ (value_to_long (internalvar_value (arch, var)), 0);
  struct ptid a = thread_id_make (10, 1, 0), b = thread_id_make (10, 2, 0);
  thread_add_silent (a);
  thread_add_silent (b);
  inferior_ptid = b;
  // The same variable is read again without a new lookup: its value is worked out at each read
  // from inferior_ptid.
  EXPECT_EQ (value_to_long (internalvar_value (arch, var)), 2);
}

} // namespace
