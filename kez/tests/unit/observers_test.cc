/* Observers: attach, detach and notify order, arguments and tracing.  */
#include "test-support.h"
#include "test-target.h"
#include "utils.h"
#include "ui-file.h"
#include "observers.h"
#include "common/thread-identity.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class ObserversTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    /* The notifications also reach what the modules attach, whichever
       test started them: start them, with the program space they look
       at.  */
    test_streams_init ();
    test_debugger_init ();
    test_target::spaces_setup ();
    observer_trace_level = 0;
  }
  void
  TearDown () override
  {
    observer_trace_level = 0;
  }
};

std::vector<std::string> calls;

void
first_cb (int arg)
{
  calls.push_back ("first " + std::to_string (arg));
}
void
second_cb (int arg)
{
  calls.push_back ("second " + std::to_string (arg));
}

TEST_F (ObserversTest, NewestFirst)
{
  calls.clear ();
  struct observer *a = observer_attach_traceframe_changed (
    [] (int tf, int tp) {
      calls.push_back ("A " + std::to_string (tf) + "," + std::to_string (tp));
    });
  struct observer *b = observer_attach_traceframe_changed (
    [] (int tf, int tp) {
      calls.push_back ("B " + std::to_string (tf) + "," + std::to_string (tp));
    });
  observer_notify_traceframe_changed (-1, 7);
  EXPECT_EQ (calls, (std::vector<std::string>{ "B -1,7", "A -1,7" }));
  observer_detach_traceframe_changed (b);
  calls.clear ();
  observer_notify_traceframe_changed (3, 4);
  EXPECT_EQ (calls, (std::vector<std::string>{ "A 3,4" }));
  observer_detach_traceframe_changed (a);
  calls.clear ();
  observer_notify_traceframe_changed (3, 4);
  EXPECT_TRUE (calls.empty ());
}

TEST_F (ObserversTest, DetachTwiceWarns)
{
  struct observer *other = observer_attach_test_notification (second_cb);
  struct observer *o = observer_attach_test_notification (first_cb);
  observer_detach_test_notification (o);
  test_stderr_take ();
  observer_detach_test_notification (o);
  EXPECT_NE (test_stderr_take ().find ("Failed to detach observer"),
	     std::string::npos);
  /* The list is unchanged: the other observer still runs.  */
  calls.clear ();
  observer_notify_test_notification (5);
  EXPECT_EQ (calls, (std::vector<std::string>{ "second 5" }));
  observer_detach_test_notification (other);
}

struct observer *late_observer;

void
attach_while_notified (int)
{
  calls.push_back ("attacher");
  if (late_observer == nullptr)
    late_observer = observer_attach_test_notification (first_cb);
}

TEST_F (ObserversTest, AttachedDuringNotificationWaitsForTheNext)
{
  calls.clear ();
  late_observer = nullptr;
  struct observer *o
    = observer_attach_test_notification (attach_while_notified);
  observer_notify_test_notification (1);
  EXPECT_EQ (calls, (std::vector<std::string>{ "attacher" }));
  calls.clear ();
  observer_notify_test_notification (2);
  EXPECT_EQ (calls, (std::vector<std::string>{ "first 2", "attacher" }));
  observer_detach_test_notification (late_observer);
  observer_detach_test_notification (o);
}

TEST_F (ObserversTest, ThrowingCallbackStopsTheWalk)
{
  calls.clear ();
  struct observer *a = observer_attach_test_notification (first_cb);
  struct observer *b = observer_attach_test_notification (
    [] (int) { raise_error ("observer failed"); });
  std::string message;
  struct exception_record rec = test_run_caught (
    [] () { observer_notify_test_notification (9); }, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "observer failed");
  EXPECT_TRUE (calls.empty ());
  observer_detach_test_notification (b);
  observer_detach_test_notification (a);
}

TEST_F (ObserversTest, ArgumentsReachTheCallback)
{
  static struct ptid seen_old, seen_new;
  struct observer *o = observer_attach_thread_ptid_changed (
    [] (struct ptid old_ptid, struct ptid new_ptid) {
      seen_old = old_ptid;
      seen_new = new_ptid;
    });
  observer_notify_thread_ptid_changed (thread_id_make (1, 2, 3),
				       thread_id_make (4, 5, 6));
  EXPECT_TRUE (thread_id_equal (seen_old, thread_id_make (1, 2, 3)));
  EXPECT_TRUE (thread_id_equal (seen_new, thread_id_make (4, 5, 6)));
  observer_detach_thread_ptid_changed (o);

  static CORE_ADDR seen_addr;
  static ssize_t seen_len;
  static const kez_byte *seen_data;
  static int null_objfile_seen;
  struct observer *m = observer_attach_memory_changed (
    [] (struct inferior *, CORE_ADDR addr, ssize_t len, const kez_byte *data) {
      seen_addr = addr;
      seen_len = len;
      seen_data = data;
    });
  const kez_byte bytes[] = { 1, 2 };
  observer_notify_memory_changed (nullptr, 0xffffffff00001000ULL, 2, bytes);
  EXPECT_EQ (seen_addr, 0xffffffff00001000ULL);
  EXPECT_EQ (seen_len, 2);
  EXPECT_EQ (seen_data, bytes);
  observer_detach_memory_changed (m);

  struct observer *n = observer_attach_new_objfile (
    [] (struct objfile *objfile) { null_objfile_seen = objfile == nullptr; });
  observer_notify_new_objfile (nullptr);
  EXPECT_EQ (null_objfile_seen, 1);
  observer_detach_new_objfile (n);
}

TEST_F (ObserversTest, TraceLines)
{
  observer_notify_end_stepping_range ();
  EXPECT_EQ (test_stderr_take (), "");
  for (unsigned level : { 1u, 7u })
    {
      observer_trace_level = level;
      observer_notify_end_stepping_range ();
      EXPECT_EQ (test_stderr_take (),
		 "observer_notify_end_stepping_range() called\n");
    }
  observer_trace_level = 0;
  observer_notify_command_error ();
  EXPECT_EQ (test_stderr_take (), "");
}

TEST_F (ObserversTest, BuiltInTestCallbacksCount)
{
  observer_test_first_observer = 0;
  observer_test_second_observer = 0;
  struct observer *a = observer_attach_test_notification (
    observer_test_first_notification_function);
  struct observer *b = observer_attach_test_notification (
    observer_test_second_notification_function);
  observer_notify_test_notification (0);
  observer_notify_test_notification (0);
  EXPECT_EQ (observer_test_first_observer, 2);
  EXPECT_EQ (observer_test_second_observer, 2);
  observer_detach_test_notification (a);
  observer_notify_test_notification (0);
  EXPECT_EQ (observer_test_first_observer, 2);
  EXPECT_EQ (observer_test_second_observer, 3);
  observer_detach_test_notification (b);
}

}
