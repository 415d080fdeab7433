// A test program whose tests end in each of the ways the tests of the tree
// can: run by test_program_test with one of them selected at a time.
#include <gtest/gtest.h>

TEST (Probe, Passes)
{
}

TEST (Probe, Skips)
{
  GTEST_SKIP () << "skipped on purpose";
}

TEST (Probe, Fails)
{
  ADD_FAILURE () << "failed on purpose";
}

class FailedSetUp : public testing::Test {
protected:
  static void
  SetUpTestSuite ()
  {
    ADD_FAILURE () << "the suite's set-up failed on purpose";
  }
};

TEST_F (FailedSetUp, Runs)
{
}
