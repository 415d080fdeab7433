/* Descriptor bookkeeping: descriptors the debugger's children inherit
   and the wrappers that open descriptors closed on exec.  */
#include "signals-format-fixture.h"
#include "test-support.h"
#include "ui-file.h"
#include "common/filestuff.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

TEST_F (SignalsFormatTest, InheritableDescriptors)
{
  unsigned before = fd_no_cloexec_count ();
  fd_no_cloexec_add (1000);
  fd_no_cloexec_add (1001);
  EXPECT_EQ (fd_no_cloexec_count (), before + 2);
  unmark_fd_no_cloexec (1000);
  EXPECT_EQ (fd_no_cloexec_count (), before + 1);
  EXPECT_DEATH (
    {
      stderr_stream = stderr_stream_create ();
      stdout_stream = stderr_stream;
      unmark_fd_no_cloexec (1000);
    },
    "unmark_fd_no_cloexec: fd not found in open_fds");
  unmark_fd_no_cloexec (1001);
}

TEST_F (SignalsFormatTest, CloexecWrappers)
{
  FILE *f = fopen_cloexec ("/dev/null", "r");
  ASSERT_NE (f, nullptr);
  EXPECT_NE (fcntl (fileno (f), F_GETFD) & FD_CLOEXEC, 0);
  fclose (f);
  int fds[2];
  ASSERT_EQ (kez_pipe_cloexec (fds), 0);
  EXPECT_NE (fcntl (fds[0], F_GETFD) & FD_CLOEXEC, 0);
  close (fds[0]);
  close (fds[1]);
  int s = socket_cloexec (AF_INET, SOCK_STREAM, 0);
  ASSERT_GE (s, 0);
  EXPECT_NE (fcntl (s, F_GETFD) & FD_CLOEXEC, 0);
  close (s);
}

} // namespace
