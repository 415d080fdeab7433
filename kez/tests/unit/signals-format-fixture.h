/* The fixture of the tests of the signal numbers, the printf-format
   splitter, the file-system kinds and the descriptor bookkeeping: each
   starts with fresh output streams.  */
#ifndef KEZ_TESTS_SIGNALS_FORMAT_FIXTURE_H
#define KEZ_TESTS_SIGNALS_FORMAT_FIXTURE_H

#include "test-support.h"

#include <gtest/gtest.h>

class SignalsFormatTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
  }
};

#endif
