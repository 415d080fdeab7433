// How a test program tells that it skipped its test: every test program
// runs one test at a time under CTest, and one whose tests were all skipped
// (none failed, none passed) ends its output with the line that CTest
// counts as a skip (cmake/Testing.cmake).  A failure outside the tests, in
// a suite's set-up for one, fails the program: the words "[  SKIPPED ]"
// that it prints too are not what tells a skip.
#include <gtest/gtest.h>

#include <cstdio>

namespace {

class SkipStatus : public testing::EmptyTestEventListener {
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
