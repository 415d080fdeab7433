/* File-system kinds: the base names of paths on the target.  */
#include "signals-format-fixture.h"
#include "filesystem-kind.h"

#include <gtest/gtest.h>

namespace
{

/* File-system kinds and descriptor bookkeeping.  */

TEST_F (SignalsFormatTest, PathBasename)
{
  EXPECT_STREQ (target_path_basename ("dos-based", "c:\\dir\\lib.dll"),
		"lib.dll");
  EXPECT_STREQ (target_path_basename ("dos-based", "c:lib.dll"), "lib.dll");
  EXPECT_STREQ (target_path_basename ("unix", "c:\\dir\\lib.dll"),
		"c:\\dir\\lib.dll");
  EXPECT_STREQ (target_path_basename ("unix", "/usr/lib/libc.so"), "libc.so");
}

} // namespace
