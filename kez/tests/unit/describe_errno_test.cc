/* Error texts: the C library's for its own numbers, the system message
   without its final ".\r\n" for the system's error codes, and a fixed text
   for codes without a message.  */
#include "utils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace
{

TEST (DescribeErrnoTest, TextsByKindOfNumber)
{
  EXPECT_STREQ (describe_errno (ENOENT), strerror (ENOENT));
  /* A system error code beyond the C library's table.  */
  std::string partial = describe_errno (299);
  EXPECT_FALSE (partial.empty ());
  EXPECT_EQ (partial.find ('\r'), std::string::npos);
  EXPECT_NE (partial.back (), '.');
  EXPECT_STREQ (describe_errno (987654), "(undocumented errno 987654)");
  EXPECT_STREQ (describe_errno (-5), "(undocumented errno -5)");
}

} // namespace
