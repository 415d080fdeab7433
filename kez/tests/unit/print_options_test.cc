/* The print options of a session: the user's defaults and the variants
   made from them.  */
#include "no-program-fixture.h"
#include "valprint.h"

#include <gtest/gtest.h>

namespace
{

TEST_F (NoProgramTest, PrintOptionsStartFromTheDefaults)
{
  struct value_print_options opts;
  print_options_user (&opts);
  EXPECT_EQ (opts.pretty_mode, 2);
  EXPECT_EQ (opts.elements_limit, 200u);
  EXPECT_EQ (opts.repeats_threshold, 10u);
  EXPECT_EQ (opts.symbol_print, 1);
  print_options_no_pretty (&opts);
  EXPECT_EQ (opts.pretty_mode, 0);
  print_options_formatted (&opts, 'x');
  EXPECT_EQ (opts.format, 'x');
  EXPECT_EQ (opts.pretty_mode, 2);
}

} // namespace
