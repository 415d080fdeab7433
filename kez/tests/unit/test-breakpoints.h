/* A fixture for the unit tests of breakpoint kinds that need a target of
   their own over the test target: the target pushed on top, console output
   that the test reads, and every breakpoint deleted afterwards.  */
#ifndef KEZ_TESTS_TEST_BREAKPOINTS_H
#define KEZ_TESTS_TEST_BREAKPOINTS_H

#include "defs.h"
#include <gtest/gtest.h>
#include <cctype>
#include <cstring>
#include <string>
#include "breakpoint.h"
#include "cli-out.h"
#include "target.h"
#include "ui-out.h"
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

class BreakpointTargetTest : public ::testing::Test
{
protected:
  /* Pushes TARGET over a test target without frames that holds
     0x100 bytes at 0x1000.  */
  void
  push (struct target_vector *target)
  {
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    test_target::inferiors_reset ();
    test_target::reset ();
    test_target::get ().frames = false;
    test_target::fill (0x1000, 0x100);
    test_breakpoints_reset ();
    pushed = target;
    target_push (pushed);
    saved_uiout = current_uiout;
    current_uiout = cli_out_new (stdout_stream);
    test_stdout_take ();
  }

  void
  TearDown () override
  {
    test_breakpoints_reset ();
    target_unpush (pushed);
    out_destroy (current_uiout);
    current_uiout = saved_uiout;
  }

  /* The newest breakpoint.  */
  struct breakpoint *
  last (void)
  {
    struct breakpoint *b = breakpoint_list;
    while (b != nullptr && b->next != nullptr)
      b = b->next;
    return b;
  }

  /* TEXT with the number after every WORD ("breakpoint ") made "N": the
     tests check the text around it.  */
  static std::string
  numberless (std::string text, const char *word)
  {
    size_t at = 0;
    while ((at = text.find (word, at)) != std::string::npos)
      {
	size_t start = at + strlen (word);
	size_t end = start;
	while (end < text.size () && isdigit ((unsigned char) text[end]))
	  end++;
	if (end > start)
	  text.replace (start, end - start, "N");
	at = start;
      }
    return text;
  }

  struct target_vector *pushed = nullptr;
  struct ui_out *saved_uiout = nullptr;
};

#endif
