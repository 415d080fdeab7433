/* Sessions whose faults only the sanitizers see: the server runs in a
   forked child built with them, and its standard error must stay free of
   their reports.  */
#include "test-rsp-client.h"
#include "server.h"
#include "test-stub-process.h"
#include "test-target.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

void
expect_clean (stub_process &stub)
{
  EXPECT_EQ (stub.err ().find ("Sanitizer"), std::string::npos) << stub.err ();
  EXPECT_EQ (stub.err ().find ("runtime error"), std::string::npos)
    << stub.err ();
}

/* An exit reported through the event loop in non-stop mode: the target
   forgets the process while the event is being served.  */
TEST (StubSanitizedSession, NonStopExitEventAfterTheProcessIsForgotten)
{
  stub_process stub;
  ASSERT_TRUE (stub.start_forked ([] () -> int {
    const char *argv[] = { "kezstub", ":0", "prog", nullptr };
    return server_main (3, const_cast<char **> (argv),
			test_target_non_stop ());
  }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  rsp_client client;
  ASSERT_TRUE (client.connect_to (port));

  EXPECT_EQ (client.command ("QNonStop:1"), "OK");
  char exit_code[64];
  snprintf (exit_code, sizeof exit_code, "M%lx,1:2a",
	    (unsigned long) (test_memory_base + test_memory_size - 1));
  EXPECT_EQ (client.command (exit_code), "OK");
  EXPECT_EQ (client.command ("vCont;c"), "OK");

  bool ok;
  char start;
  std::string note = client.read_packet_raw (&ok, &start);
  ASSERT_TRUE (ok) << stub.err ();
  EXPECT_EQ (start, '%');
  EXPECT_EQ (rsp_decode_rle (note), "Stop:W2a");
  /* The acknowledgement empties the queue; with the process gone the
     stub then leaves.  */
  EXPECT_EQ (client.command ("vStopped"), "OK");
  EXPECT_TRUE (client.wait_closed ());
  EXPECT_EQ (stub.wait_exit (), 0);
  expect_clean (stub);
}

} // namespace
