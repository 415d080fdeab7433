/* Complaints and continuations.  */
#include "test-support.h"
#include "utils.h"
#include "ui-file.h"
#include "top.h"
#include "inferior.h"
#include "complaints.h"
#include "continuations.h"
#include "common/thread-identity.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class ComplaintsTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
    stop_whining = 0;
    verbose_messages = 0;
  }
  void
  TearDown () override
  {
    stop_whining = 0;
  }
};

const char bad_fmt[] = "bad entry %d";

TEST_F (ComplaintsTest, LimitedBySetting)
{
  struct complaint_book *book = nullptr;
  for (int i = 0; i < 5; i++)
    raise_complaint (&book, bad_fmt, i);
  EXPECT_EQ (test_stderr_take (), "");

  complaints_clear (&book, 0, 0);
  stop_whining = 2;
  for (int i = 0; i < 5; i++)
    raise_complaint (&book, bad_fmt, i);
  std::string err = test_stderr_take ();
  EXPECT_NE (err.find ("bad entry 0"), std::string::npos);
  EXPECT_NE (err.find ("bad entry 1"), std::string::npos);
  EXPECT_EQ (err.find ("bad entry 2"), std::string::npos);
}

/* Counting a complaint that would not be printed does what raising it
   does: the complaints printed, in a run that raises each one that is
   printed and counts the others, are those of a run raising every one,
   through a limit raised and counters cleared between.  */
TEST_F (ComplaintsTest, CountingWhatWouldNotPrintIsRaisingIt)
{
  static const char counted_fmt[] = "costly entry %d";
  auto run = [] (bool counting) {
    struct complaint_book *book = nullptr;
    std::vector<int> printed;
    int n = 0;
    /* A negative limit clears the counters first.  */
    for (int limit : { -2, 5, -3, 3 })
      {
	if (limit < 0)
	  complaints_clear (&book, 0, 0);
	stop_whining = limit < 0 ? -limit : limit;
	for (int i = 0; i < 4; i++, n++)
	  {
	    if (!counting || complaint_printed_next (&book, counted_fmt))
	      raise_complaint (&book, counted_fmt, n);
	    else
	      complaint_count (&book, counted_fmt);
	    if (test_stderr_take ().find ("costly entry") != std::string::npos)
	      printed.push_back (n);
	  }
      }
    return printed;
  };
  std::vector<int> raised = run (false);
  EXPECT_EQ (raised, (std::vector<int>{ 0, 1, 4, 8, 9, 10 }));
  EXPECT_EQ (run (true), raised);
}

TEST_F (ComplaintsTest, FormatsAreCountedByAddress)
{
  static const char fmt_a[] = "same text";
  static const char fmt_b[] = "same text";
  ASSERT_NE ((const void *) fmt_a, (const void *) fmt_b);
  struct complaint_book *book = nullptr;
  stop_whining = 1;
  raise_complaint (&book, fmt_a);
  raise_complaint (&book, fmt_b);
  raise_complaint (&book, fmt_a);
  std::string err = test_stderr_take ();
  size_t first = err.find ("same text");
  ASSERT_NE (first, std::string::npos);
  EXPECT_NE (err.find ("same text", first + 1), std::string::npos);
  EXPECT_EQ (err.find ("same text", err.find ("same text", first + 1) + 1),
	     std::string::npos);
}

TEST_F (ComplaintsTest, SymbolReadingSeries)
{
  stop_whining = 10;
  static const char fmt1[] = "first problem";
  static const char fmt2[] = "second problem";

  complaints_clear (&symfile_complaints, 0, 0);
  raise_complaint (&symfile_complaints, fmt1);
  EXPECT_EQ (test_stderr_take (), "During symbol reading, first problem.\n");

  complaints_clear (&symfile_complaints, 1, 0);
  raise_complaint (&symfile_complaints, fmt1);
  raise_complaint (&symfile_complaints, fmt2);
  EXPECT_EQ (test_stderr_take (),
	     "During symbol reading...first problem...second problem...");
  complaints_clear (&symfile_complaints, 0, 0);
  EXPECT_EQ (test_stderr_take (), "\n");

  complaints_clear (&symfile_complaints, 1, 1);
  raise_complaint (&symfile_complaints, fmt1);
  EXPECT_EQ (test_stderr_take (), "first problem...");
  complaints_clear (&symfile_complaints, 0, 0);
  test_stderr_take ();
}

TEST_F (ComplaintsTest, VerboseUsesTheSubsequentForm)
{
  stop_whining = 10;
  static const char fmt[] = "verbose problem";
  complaints_clear (&symfile_complaints, 0, 0);
  verbose_messages = 1;
  raise_complaint (&symfile_complaints, fmt);
  verbose_messages = 0;
  EXPECT_EQ (test_stderr_take (), "verbose problem...");
  complaints_clear (&symfile_complaints, 0, 0);
  EXPECT_EQ (test_stderr_take (), "\n");
}

TEST_F (ComplaintsTest, BookWithoutExplanationsWarns)
{
  stop_whining = 1;
  struct complaint_book *book = nullptr;
  raise_complaint (&book, bad_fmt, 7);
  EXPECT_NE (test_stderr_take ().find ("warning: bad entry 7"),
	     std::string::npos);
}

/* Continuations.  */

std::vector<std::string> ran;

void
record_run (void *arg, int err)
{
  ran.push_back (std::string ((const char *) arg) + (err ? "!" : ""));
}

void
record_free (void *arg)
{
  ran.push_back (std::string ("free ") + (const char *) arg);
}

struct thread_record *adding_thread;

void
add_another (void *, int)
{
  ran.push_back ("adder");
  push_thread_continuation (adding_thread, record_run, (void *) "late",
			    nullptr);
}

void
throwing (void *, int)
{
  ran.push_back ("thrower");
  raise_error ("continuation failed");
}

class ContinuationsTest : public ComplaintsTest
{
protected:
  struct thread_record thread
  {
  };
  void
  SetUp () override
  {
    ComplaintsTest::SetUp ();
    thread.ptid = thread_id_make (10, 11, 0);
    saved_inferior_ptid = inferior_ptid;
    inferior_ptid = thread_id_make (1, 2, 0);
    ran.clear ();
  }
  void
  TearDown () override
  {
    inferior_ptid = saved_inferior_ptid;
    ComplaintsTest::TearDown ();
  }
  struct ptid saved_inferior_ptid = null_ptid;
};

TEST_F (ContinuationsTest, NewestFirstAndAddedOnesWait)
{
  adding_thread = &thread;
  push_thread_continuation (&thread, record_run, (void *) "old", record_free);
  push_thread_continuation (&thread, add_another, nullptr, nullptr);
  push_thread_continuation (&thread, record_run, (void *) "new", nullptr);
  run_continuations_of_thread (&thread, 1);
  EXPECT_EQ (
    ran, (std::vector<std::string>{ "new!", "adder", "old!", "free old" }));
  ran.clear ();
  run_continuations_of_thread (&thread, 0);
  EXPECT_EQ (ran, (std::vector<std::string>{ "late" }));
  EXPECT_EQ (thread.continuations, nullptr);
}

TEST_F (ContinuationsTest, ThreadIsSelectedAndRestored)
{
  static struct ptid during;
  push_thread_continuation (
    &thread, [] (void *, int) { during = inferior_ptid; }, nullptr, nullptr);
  run_continuations_of_thread (&thread, 0);
  EXPECT_TRUE (thread_id_equal (during, thread.ptid));
  EXPECT_TRUE (thread_id_equal (inferior_ptid, thread_id_make (1, 2, 0)));
}

TEST_F (ContinuationsTest, ThrowDropsTheRestAndRestoresTheThread)
{
  push_thread_continuation (&thread, record_run, (void *) "never",
			    record_free);
  push_thread_continuation (&thread, throwing, nullptr, nullptr);
  std::string message;
  struct exception_record rec = test_run_caught (
    [&] () { run_continuations_of_thread (&thread, 0); }, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "continuation failed");
  EXPECT_EQ (ran, (std::vector<std::string>{ "thrower", "free never" }));
  EXPECT_EQ (thread.continuations, nullptr);
  EXPECT_TRUE (thread_id_equal (inferior_ptid, thread_id_make (1, 2, 0)));
}

TEST_F (ContinuationsTest, DiscardRunsOnlyDestructors)
{
  thread_continuation_add (&thread, record_run, (void *) "x", record_free);
  thread_continuation_add (&thread, record_run, (void *) "y", nullptr);
  discard_thread_intermediate_continuations (&thread);
  EXPECT_EQ (ran, (std::vector<std::string>{ "free x" }));
  EXPECT_EQ (thread.intermediate_continuations, nullptr);

  struct inferior inf
  {
  };
  ran.clear ();
  inferior_continuations_discard (&inf);
  EXPECT_TRUE (ran.empty ());
}

}
