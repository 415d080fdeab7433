/* Auto-loading: the local init file of a session.  */
#include "no-program-fixture.h"
#include "auto-load.h"

#include <gtest/gtest.h>

namespace
{

TEST_F (NoProgramTest, LocalInitFileIsRecordedAsACopy)
{
  char path[] = "/home/user/.kezinit";
  auto_load_local_file_set (path);
  path[0] = 'X';
  EXPECT_STREQ (auto_load_local_kezinit_file, "/home/user/.kezinit");
  auto_load_local_file_set (nullptr);
  EXPECT_EQ (auto_load_local_kezinit_file, nullptr);
}

} // namespace
