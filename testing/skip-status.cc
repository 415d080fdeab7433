// How a test program tells that it skipped its test: every test program
// runs one test at a time under CTest, and one whose tests were all skipped
// (none failed, none passed) ends its output with the line that CTest
// counts as a skip (cmake/Testing.cmake).  A failure outside the tests, in
// a suite's set-up for one, fails the program.  CTest also counts the words
// "[  SKIPPED ]" as a skip, whatever the exit status, and the test runner
// prints them for every test of a suite whose set-up failed: such a program
// ends at the start of its first test, before they are printed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

namespace {

class SkipStatus : public testing::EmptyTestEventListener {
  void
  OnTestStart (const testing::TestInfo &test) override
  {
    const testing::TestSuite *suite = testing::UnitTest::GetInstance ()->current_test_suite ();
    if (suite != nullptr && suite->ad_hoc_test_result ().Failed ())
      {
        printf ("[  FAILED  ] %s.%s: the set-up of its suite failed (above)\n", test.test_suite_name (),
            test.name ());
        fflush (stdout);
        fflush (stderr);
        _exit (1);
      }
  }

  void
  OnTestProgramEnd (const testing::UnitTest &unit) override
  {
    if (!unit.Failed () && unit.skipped_test_count () > 0 && unit.successful_test_count () == 0)
      {
        printf ("Every test that ran skipped itself.\n");
        fflush (stdout);
      }
  }
};

// Ahead of the result printer, so that the line comes after its summary: a
// program's end is told to the listeners last to first.
struct Installer {
  Installer ()
  {
    testing::TestEventListeners &listeners = testing::UnitTest::GetInstance ()->listeners ();
    testing::TestEventListener *printer = listeners.Release (listeners.default_result_printer ());
    listeners.Append (new SkipStatus);
    if (printer != nullptr)
      listeners.Append (printer);
  }
} installer;

} // namespace
