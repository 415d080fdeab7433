/* Catchers, throws and cleanup chains.  */
#include "test-support.h"
#include "pager.h"
#include "quit.h"
#include "utils.h"
#include "ui-out.h"
#include "ui-file.h"

#include "top.h"
#include "kez_bfd.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

class ExceptionsTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
  }
};

std::vector<std::string> trail;

void
record_action (void *arg)
{
  trail.push_back ((const char *) arg);
}

TEST_F (ExceptionsTest, CompletedBodyLeavesReasonZero)
{
  int runs = 0;
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [&] () { runs++; });
  EXPECT_EQ (rec.reason, 0);
  EXPECT_EQ (runs, 1);
  EXPECT_EQ (catcher_depth (), 0);
}

TEST_F (ExceptionsTest, ErrorCarriesCodeAndMessage)
{
  std::string message;
  struct exception_record rec = test_run_caught (
    [] () { error_throw (ERR_NOT_FOUND, "No symbol \"%s\".", "foo"); },
    &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (rec.error, ERR_NOT_FOUND);
  EXPECT_EQ (message, "No symbol \"foo\".");
}

/* A quit passes an error-only catcher; the cleanups of the inner region
   run once, before the outer catcher sees the quit.  */
TEST_F (ExceptionsTest, QuitPassesErrorOnlyCatcher)
{
  trail.clear ();
  bool inner_saw_it = false;
  struct exception_record outer = test_run_caught ([&] () {
    cleanup_push (record_action, (void *) "outer region");
    struct exception_record inner;
    catch_exceptions_run (&inner, EXC_MASK_ERROR, [&] () {
      cleanup_push (record_action, (void *) "inner region");
      raise_fatal ("Quit");
    });
    inner_saw_it = true;
  });
  EXPECT_FALSE (inner_saw_it);
  EXPECT_EQ (outer.reason, EXC_REASON_QUIT);
  EXPECT_EQ (trail,
	     (std::vector<std::string>{ "inner region", "outer region" }));
}

TEST_F (ExceptionsTest, ErrorStopsAtErrorCatcher)
{
  struct exception_record outer = test_run_caught ([] () {
    struct exception_record inner;
    catch_exceptions_run (&inner, EXC_MASK_ERROR,
			  [] () { raise_error ("boom"); });
    EXPECT_EQ (inner.reason, EXC_REASON_ERROR);
  });
  EXPECT_EQ (outer.reason, 0);
}

/* An interrupt that comes while a caught error is on its way stays
   pending for the next quit check, which a quit clears.  */
TEST_F (ExceptionsTest, CaughtErrorLeavesAnInterruptPending)
{
  quit_flag_set ();
  struct exception_record inner;
  catch_exceptions_run (&inner, EXC_MASK_ERROR,
			[] () { raise_error ("cannot read"); });
  EXPECT_EQ (inner.reason, EXC_REASON_ERROR);
  struct exception_record outer = test_run_caught ([] () { QUIT; });
  EXPECT_EQ (outer.reason, EXC_REASON_QUIT);
  EXPECT_EQ (quit_requested (), 0);
}

/* Rethrowing the text of the exception being handled, at the same depth,
   must not read freed memory.  */
TEST_F (ExceptionsTest, RethrowOwnMessage)
{
  std::string message;
  test_run_caught (
    [] () {
      struct exception_record first, second;
      catch_exceptions_run (&first, EXC_MASK_ALL,
			    [] () { raise_error ("original text"); });
      const char *handled = first.message;
      catch_exceptions_run (&second, EXC_MASK_ALL,
			    [&] () { raise_error ("%s", handled); });
      raise_error ("%s", second.message);
    },
    &message);
  EXPECT_EQ (message, "original text");
}

TEST_F (ExceptionsTest, DeepNesting)
{
  std::string message;
  std::function<void (int)> nest = [&] (int level) {
    if (level == 25)
      raise_error ("at depth %d", catcher_depth ());
    struct exception_record rec;
    catch_exceptions_run (&rec, EXC_MASK_QUIT, [&] () { nest (level + 1); });
  };
  test_run_caught ([&] () { nest (1); }, &message);
  EXPECT_EQ (message, "at depth 25");
  test_run_caught ([] () { raise_error ("shallow"); }, &message);
  EXPECT_EQ (message, "shallow");
}

int
returns_seven (void *)
{
  return 7;
}

int
throws_error (void *)
{
  raise_error ("went wrong");
}

TEST_F (ExceptionsTest, CatchErrorsCall)
{
  test_run_caught ([] () {
    EXPECT_EQ (
      catch_errors_call (returns_seven, nullptr, "prefix: ", EXC_MASK_ALL), 7);
    EXPECT_EQ (test_stderr_take (), "");
    EXPECT_EQ (
      catch_errors_call (throws_error, nullptr, "prefix: ", EXC_MASK_ALL), 0);
    EXPECT_EQ (test_stderr_take (), "prefix: went wrong\n");
  });
}

int
throws_error_uiout (struct ui_out *, void *)
{
  raise_error ("copied message");
}

TEST_F (ExceptionsTest, CatchExceptionsWithMessageCopies)
{
  test_run_caught ([] () {
    char *copy = nullptr;
    int r = catch_exceptions_with_msg (nullptr, throws_error_uiout, nullptr,
				       &copy, EXC_MASK_ALL);
    EXPECT_EQ (r, EXC_REASON_ERROR);
    ASSERT_NE (copy, nullptr);
    raise_error ("a later throw at the same depth");
  });
}

TEST_F (ExceptionsTest, MultiLineMessagePrinted)
{
  test_run_caught ([] () {
    catch_errors_call (
      [] (void *) -> int { raise_error ("first line\nsecond line"); }, nullptr,
      "", EXC_MASK_ALL);
  });
  EXPECT_EQ (test_stderr_take (), "first line\nsecond line\n");
}

/* Cleanup chains.  */

int dtor_calls;

void
count_dtor (void *)
{
  dtor_calls++;
}

TEST_F (ExceptionsTest, CleanupsRunNewestFirstToMark)
{
  trail.clear ();
  /* A push returns the head before it: the mark that undoes it.  */
  cleanup_push (record_action, (void *) "a");
  struct cleanup *mark = cleanup_push (record_action, (void *) "b");
  cleanup_push (record_action, (void *) "c");
  cleanup_run_to (mark);
  EXPECT_EQ (trail, (std::vector<std::string>{ "c", "b" }));
  cleanup_run_to (cleanup_sentinel ());
  EXPECT_EQ (trail, (std::vector<std::string>{ "c", "b", "a" }));
}

TEST_F (ExceptionsTest, DestructorRunsOnRunAndDiscard)
{
  trail.clear ();
  dtor_calls = 0;
  cleanup_push_with_dtor (record_action, (void *) "x", count_dtor);
  struct cleanup *mark
    = cleanup_push_with_dtor (record_action, (void *) "y", count_dtor);
  cleanup_discard_to (mark);
  EXPECT_TRUE (trail.empty ());
  EXPECT_EQ (dtor_calls, 1);
  cleanup_run_to (cleanup_sentinel ());
  EXPECT_EQ (trail, (std::vector<std::string>{ "x" }));
  EXPECT_EQ (dtor_calls, 2);
}

TEST_F (ExceptionsTest, DiscardToCurrentHeadDoesNothing)
{
  trail.clear ();
  cleanup_push (record_action, (void *) "kept");
  struct cleanup *head = cleanup_push (cleanup_null, nullptr);
  cleanup_run_to (head);
  cleanup_discard_to (head);
  cleanup_run_to (cleanup_sentinel ());
  EXPECT_EQ (trail, (std::vector<std::string>{ "kept" }));
}

TEST_F (ExceptionsTest, RestoreIntCleanup)
{
  int value = 3;
  struct cleanup *mark = cleanup_push_restore_int (&value);
  value = 9;
  cleanup_run_to (mark);
  EXPECT_EQ (value, 3);
}

/* A catcher hides the cleanups of outer code from an inner throw.  */
TEST_F (ExceptionsTest, InnerThrowRunsOnlyInnerCleanups)
{
  trail.clear ();
  cleanup_push (record_action, (void *) "outer");
  struct exception_record rec;
  catch_exceptions_run (&rec, EXC_MASK_ALL, [] () {
    cleanup_push (record_action, (void *) "inner");
    raise_error ("x");
  });
  EXPECT_EQ (trail, (std::vector<std::string>{ "inner" }));
  cleanup_run_to (cleanup_sentinel ());
  EXPECT_EQ (trail, (std::vector<std::string>{ "inner", "outer" }));
}

/* Allocation and formatting helpers.  */

TEST_F (ExceptionsTest, AllocationHelpers)
{
  char *p = (char *) mem_alloc_checked (0);
  p[0] = 'x';
  mem_free (p);
  mem_free (nullptr);
  char buf[4];
  EXPECT_EQ (xsnprintf (buf, sizeof buf, "%s", "abc"), 3);
}

TEST_F (ExceptionsTest, OversizedRequestIsOrdinaryError)
{
  std::string message;
  struct exception_record rec
    = test_run_caught ([] () { size_add_checked ((size_t) -1, 2); }, &message);
  EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
  EXPECT_EQ (message, "Requested size is too large.");
}

TEST_F (ExceptionsTest, SystemErrorAddsSystemText)
{
  std::string message;
  test_run_caught (
    [] () {
      errno = ENOENT;
      bfd_set_error (bfd_error_system_call);
      raise_system_error ("open");
    },
    &message);
  EXPECT_EQ (message, std::string ("open: ") + strerror (ENOENT) + ".");
  EXPECT_EQ (errno, 0);
  EXPECT_EQ (bfd_get_error (), bfd_error_no_error);
}

/* Questions answer their default when input is not interactive.  */
TEST_F (ExceptionsTest, QuestionsTakeDefaultsInBatch)
{
  EXPECT_EQ (ask_user ("Go on? "), 1);
  EXPECT_EQ (ask_user_default_no ("Go on? "), 0);
  EXPECT_EQ (test_stdout_take (),
	     "Go on? (y or n) [answered Y; input not from terminal]\n"
	     "Go on? (y or [n]) [answered N; input not from terminal]\n");
}

TEST_F (ExceptionsTest, ConfirmOffAnswersSilently)
{
  confirm_enabled = 0;
  EXPECT_EQ (ask_user_default_no ("Go on? "), 0);
  EXPECT_EQ (ask_user ("Go on? "), 1);
  EXPECT_EQ (test_stdout_take (), "");
  confirm_enabled = 1;
}

}
