/* The fixture of the tests of a session without a program: each starts
   from the state such a session has, and reads the message of an error a
   body raises.  */
#ifndef KEZ_TESTS_NO_PROGRAM_FIXTURE_H
#define KEZ_TESTS_NO_PROGRAM_FIXTURE_H

#include "test-support.h"
#include "language.h"
#include "main.h"
#include "observers.h"
#include "symfile.h"
#include "utils.h"
#include "value.h"

#include <gtest/gtest.h>

#include <string>

class NoProgramTest : public ::testing::Test
{
protected:
  /* Tests that ran earlier in this process may have started every module
     and left state behind.  Each case starts from what a session without
     a program has: no values waiting on the chain, C as both the current
     and the expected language, and the debug and data directories of an
     installation, so that the default safe-path holds just those two (an
     unset debug-file directory would leave an empty entry that allows
     every file).  */
  void
  SetUp () override
  {
    test_streams_init ();
    value_free_to_mark (nullptr);
    language_select (language_c);
    expected_language = current_language;
    saved_debug_directory = separate_debug_directory;
    saved_data_directory = data_directory;
    separate_debug_directory = mem_strdup ("/usr/lib/debug");
    data_directory = mem_strdup ("/usr/share/kez");
    observer_notify_kez_datadir_changed ();
  }

  void
  TearDown () override
  {
    mem_free (separate_debug_directory);
    mem_free (data_directory);
    separate_debug_directory = saved_debug_directory;
    data_directory = saved_data_directory;
    observer_notify_kez_datadir_changed ();
  }

  char *saved_debug_directory = nullptr;
  char *saved_data_directory = nullptr;

  /* Run BODY, which must raise an error; return its message.  */
  static std::string
  error_of (function_view<void ()> body)
  {
    std::string message;
    struct exception_record rec = test_run_caught (body, &message);
    EXPECT_EQ (rec.reason, EXC_REASON_ERROR);
    return message;
  }
};

#endif
