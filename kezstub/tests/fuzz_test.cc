/* Random packets against a server built with the sanitizers: every
   packet must be answered and nothing the peer sends may corrupt the
   server.  */
#include "test-rsp-client.h"
#include "server.h"
#include "test-stub-process.h"
#include "test-target.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

/* Packets that parse fields.  None of them ends the program or lets the
   process run freely, so each draws exactly one reply.  */
const char *const prefixes[] = {
  "m", "M", "X", "Hg", "Hc", "Hs", "T", "g", "G", "?", "qRcmd,",
  "qSearch:memory:", "qCRC:", "qXfer:features:read:", "qXfer:", "qSupported:",
  "QPassSignals:", "QProgramSignals:", "QNonStop:", "QAgent:",
  "qGetTIBAddr:", "qAttached:", "qC", "qfThreadInfo", "qsThreadInfo",
  "vCont;s", "vCont;S", "vCont;r", "vCont;t", "vStopped", "vCont?",
  "Z0,", "z1,", "qSymbol::", "Qbtrace:", "QDisableRandomization:",
};

/* Everything but the framing characters '$' and '#'.  */
const char alphabet[] = "0123456789abcdefABCDEF,:;-p.}*xyzmMX \x01\x7f\xfe";

std::string
random_packet (std::mt19937 &rng)
{
  std::string p = prefixes[rng () % (sizeof prefixes / sizeof prefixes[0])];
  /* Mostly short tails, sometimes long ones, sometimes past the packet
     buffer.  */
  unsigned kind = rng () % 20;
  size_t len = kind < 16 ? rng () % 40 : kind < 19 ? rng () % 4000
						   : 16000 + rng () % 2000;
  for (size_t i = 0; i < len; i++)
    p += alphabet[rng () % (sizeof alphabet - 1)];
  return p;
}

TEST (StubFuzz, RandomPacketsAreAnsweredWithoutHarm)
{
  stub_process stub;
  ASSERT_TRUE (stub.start_forked ([] () -> int
    {
      const char *argv[] = { "kezstub", ":0", "prog", nullptr };
      return server_main (3, const_cast<char **> (argv), test_target ());
    }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  rsp_client client;
  ASSERT_TRUE (client.connect_to (port));

  /* KEZSTUB_FUZZ_SEED replays or widens a run.  */
  const char *seed = getenv ("KEZSTUB_FUZZ_SEED");
  std::mt19937 rng (seed != nullptr ? strtoul (seed, nullptr, 10) : 20261217);
  for (int i = 0; i < 1500; i++)
    {
      std::string packet = random_packet (rng);
      bool ok;
      ASSERT_TRUE (client.send_packet (packet))
	<< "packet " << i << ": " << packet << "\n" << stub.err ();
      std::string reply;
      do
	{
	  reply = client.read_packet (&ok);
	  ASSERT_TRUE (ok) << "packet " << i << ": " << packet << "\n"
			   << stub.err ();
	}
      while (reply.size () > 1 && reply[0] == 'O' && reply != "OK");
    }
  EXPECT_EQ (client.command ("vCont?"), "vCont;c;C;s;S;t");
  EXPECT_EQ (stub.err ().find ("Sanitizer"), std::string::npos) << stub.err ();
  EXPECT_EQ (stub.err ().find ("runtime error"), std::string::npos);
}

} // namespace
