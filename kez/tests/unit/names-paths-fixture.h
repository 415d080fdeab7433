/* The fixture of the tests of symbol-name comparison, paths and BFD
   messages: fresh output streams, case-sensitive names again after each
   test, and the text of a string a test is handed to free.  */
#ifndef KEZ_TESTS_NAMES_PATHS_FIXTURE_H
#define KEZ_TESTS_NAMES_PATHS_FIXTURE_H

#include "test-support.h"
#include "language.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>

class NamesPathsTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_streams_init ();
  }
  void
  TearDown () override
  {
    case_sensitivity = case_sensitive_on;
  }

  /* TEXT, freed with mem_free.  */
  static std::string
  take (char *text)
  {
    std::string s (text != nullptr ? text : "(null)");
    mem_free (text);
    return s;
  }
};

#endif
