/* Random packets against a server built with the sanitizers: every
   packet must be answered and nothing the peer sends may corrupt the
   server.  */
#include "ax.h"
#include "native-target.h"
#include "test-rsp-client.h"
#include "server.h"
#include "test-stub-process.h"
#include "test-target.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <random>

namespace
{

/* Packets that parse fields.  None of them ends the program or lets the
   process run freely, so each draws exactly one reply.  */
const char *const prefixes[] = {
  "m",
  "M",
  "X",
  "Hg",
  "Hc",
  "Hs",
  "T",
  "g",
  "G",
  "?",
  "qRcmd,",
  "qSearch:memory:",
  "qCRC:",
  "qXfer:features:read:",
  "qXfer:",
  "qSupported:",
  "QPassSignals:",
  "QProgramSignals:",
  "QNonStop:",
  "QAgent:",
  "qGetTIBAddr:",
  "qAttached:",
  "qC",
  "qfThreadInfo",
  "qsThreadInfo",
  "vCont;s",
  "vCont;S",
  "vCont;r",
  "vCont;t",
  "vStopped",
  "vCont?",
  "Z0,",
  "z1,",
  "qSymbol::",
  "Qbtrace:",
  "QDisableRandomization:",
  "Z2,",
  "z2,",
  "Z4,",
  "qXfer:threads:read::",
  "qXfer:libraries:read::",
  "vFile:open:",
  "vFile:pread:",
  "vFile:pwrite:",
  "vFile:close:",
  "vFile:unlink:",
};

/* Transfers that a target with every transfer operation passes on, and
   the branch-trace switches they depend on.  */
const char *const transfer_prefixes[] = {
  "qXfer:auxv:read::",
  "qXfer:btrace:read:all:",
  "qXfer:btrace:read:new:",
  "qXfer:btrace:read:",
  "qXfer:fdpic:read:exec:",
  "qXfer:fdpic:read:",
  "qXfer:libraries-svr4:read::",
  "qXfer:osdata:read:",
  "qXfer:siginfo:read::",
  "qXfer:siginfo:write::",
  "qXfer:spu:read:",
  "qXfer:spu:write:",
  "qXfer:statictrace:read::",
  "qXfer:traceframe-info:read::",
  "qXfer:",
  "Qbtrace:bts",
  "Qbtrace:off",
  "Hg",
};

/* The packets thrown at a real program behind the stub: nothing that
   resumes it.  */
const char *const live_prefixes[] = {
  "m",
  "M",
  "X",
  "Hg",
  "Hc",
  "T",
  "g",
  "G",
  "?",
  "qCRC:",
  "qSearch:memory:",
  "qXfer:features:read:",
  "qXfer:threads:read::",
  "qXfer:libraries:read::",
  "qXfer:",
  "qGetTIBAddr:",
  "qfThreadInfo",
  "qsThreadInfo",
  "qC",
  "Z0,",
  "Z1,",
  "Z2,",
  "Z3,",
  "Z4,",
  "z2,",
  "z4,",
  "vFile:open:",
  "vFile:pread:",
  "vFile:pwrite:",
  "vFile:close:",
  "vFile:unlink:",
  "vFile:readlink:",
  "qXfer:statictrace:read::",
  "qXfer:traceframe-info:read::",
  "qXfer:auxv:read::",
  "QTinit",
  "QTDP:",
  "QTDP:-",
  "QTDPsrc:",
  "QTDV:",
  "QTro",
  "QTStart",
  "QTStop",
  "QTFrame:",
  "QTFrame:pc:",
  "QTFrame:tdp:",
  "QTFrame:range:",
  "QTBuffer:circular:",
  "QTNotes:",
  "QTEnable:",
  "QTDisable:",
  "QTDisconnected:",
  "qTStatus",
  "qTP:",
  "qTfP",
  "qTsP",
  "qTfV",
  "qTsV",
  "qTV:",
  "qTBuffer:",
  "qTMinFTPILen",
};

/* Everything but the framing characters '$' and '#'.  */
const char alphabet[] = "0123456789abcdefABCDEF,:;-p.}*xyzmMX \x01\x7f\xfe";

template <size_t N>
std::string
random_packet (std::mt19937 &rng, const char *const (&table)[N])
{
  std::string p = table[rng () % N];
  /* Mostly short tails, sometimes long ones, sometimes past the packet
     buffer.  */
  unsigned kind = rng () % 20;
  size_t len = kind < 16   ? rng () % 40
	       : kind < 19 ? rng () % 4000
			   : 16000 + rng () % 2000;
  for (size_t i = 0; i < len; i++)
    p += alphabet[rng () % (sizeof alphabet - 1)];
  return p;
}

/* Sends random packets from TABLE and checks that each is answered.  */
template <size_t N>
void
throw_packets (stub_process &stub, rsp_client &client,
	       const char *const (&table)[N])
{
  /* KEZSTUB_FUZZ_SEED replays or widens a run.  */
  const char *seed = getenv ("KEZSTUB_FUZZ_SEED");
  std::mt19937 rng (seed != nullptr ? strtoul (seed, nullptr, 10) : 20261217);
  for (int i = 0; i < 1500; i++)
    {
      std::string packet = random_packet (rng, table);
      bool ok;
      ASSERT_TRUE (client.send_packet (packet))
	<< "packet " << i << ": " << packet << "\n"
	<< stub.err ();
      std::string reply;
      do
	{
	  reply = client.read_packet (&ok);
	  ASSERT_TRUE (ok) << "packet " << i << ": " << packet << "\n"
			   << stub.err ();
	}
      while (reply.size () > 1 && reply[0] == 'O' && reply != "OK");
      /* The stub may ask for symbols in turn: none is known.  */
      for (int asked = 0; reply.compare (0, 8, "qSymbol:") == 0 && asked < 8;
	   asked++)
	reply = client.command ("qSymbol::" + reply.substr (8));
    }
}

TEST (StubFuzz, RandomPacketsAreAnsweredWithoutHarm)
{
  stub_process stub;
  ASSERT_TRUE (stub.start_forked ([] () -> int {
    const char *argv[] = { "kezstub", ":0", "prog", nullptr };
    return server_main (3, const_cast<char **> (argv), test_target ());
  }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  rsp_client client;
  ASSERT_TRUE (client.connect_to (port));
  throw_packets (stub, client, prefixes);
  EXPECT_EQ (client.command ("vCont?"), "vCont;c;C;s;S;t");
  EXPECT_EQ (stub.err ().find ("Sanitizer"), std::string::npos) << stub.err ();
  EXPECT_EQ (stub.err ().find ("runtime error"), std::string::npos);
}

TEST (StubFuzz, RandomTransfersAreAnsweredWithoutHarm)
{
  stub_process stub;
  ASSERT_TRUE (stub.start_forked ([] () -> int {
    const char *argv[] = { "kezstub", ":0", "prog", nullptr };
    return server_main (3, const_cast<char **> (argv),
			test_target_transfers ());
  }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  rsp_client client;
  ASSERT_TRUE (client.connect_to (port));
  throw_packets (stub, client, transfer_prefixes);
  EXPECT_EQ (client.command ("qXfer:auxv:read::0,2"), "m\xa0\xa1");
  EXPECT_EQ (stub.err ().find ("Sanitizer"), std::string::npos) << stub.err ();
  EXPECT_EQ (stub.err ().find ("runtime error"), std::string::npos);
}

/* Memory that random expressions read: the lower half of the address
   space.  */
int
read_fuzz_memory (CORE_ADDR addr, unsigned char *buf, int len)
{
  if (addr >= ((CORE_ADDR) 1 << 63))
    return -1;
  memset (buf, (int) addr, len);
  return 0;
}

struct fuzz_recorder : agent_recorder
{
  void
  record_memory (CORE_ADDR, ULONGEST) override
  {
  }
  void
  record_variable (int) override
  {
  }
  LONGEST
  get_variable (int num) override
  {
    return num;
  }
  void
  set_variable (int, LONGEST) override
  {
  }
};

/* Random instructions with random operands, every opcode but the jumps
   (which could loop for ever): whatever the bytes, evaluation ends with
   a result code or an error, and nothing is undefined.  */
TEST (StubFuzz, RandomBytecodeIsEvaluatedWithoutHarm)
{
  std::mt19937 rng (20261220);
  fuzz_recorder rec;
  for (int i = 0; i < 20000; i++)
    {
      std::vector<unsigned char> code;
      int count = 1 + rng () % 12;
      for (int k = 0; k < count; k++)
	{
	  unsigned char op = (unsigned char) (rng () % 0x37);
	  if (op == 0x20 || op == 0x21)
	    op = 0x22;
	  code.push_back (op);
	  int operands = rng () % 4;
	  for (int b = 0; b < operands; b++)
	    code.push_back (
	      (unsigned char) (rng () % 4 == 0 ? rng () % 0x40 : rng ()));
	}
      if (rng () % 2)
	code.push_back (0x27);
      eval_agent_expr_context ctx;
      ctx.read_memory = read_fuzz_memory;
      ctx.recorder = &rec;
      ULONGEST value;
      try
	{
	  agent_eval (&ctx, agent_expr{ code }, &value);
	}
      catch (const stub_error_exception &)
	{
	}
    }
}

/* The same with a real program behind the stub, in a folder of its own
   so that host files land there.  */
TEST (StubFuzz, RandomPacketsReachARealProgramWithoutHarm)
{
  char dir[] = "/tmp/kezstub-fuzz-XXXXXX";
  ASSERT_NE (mkdtemp (dir), nullptr);
  stub_process stub;
  ASSERT_TRUE (stub.start_forked ([&dir] () -> int {
    if (chdir (dir) != 0)
      return 2;
    const char *argv[] = { "kezstub", ":0", STUB_FX, nullptr };
    return server_main (3, const_cast<char **> (argv), native_target ());
  }));
  int port = stub.wait_for_port ();
  ASSERT_GT (port, 0) << stub.err ();
  rsp_client client;
  ASSERT_TRUE (client.connect_to (port));
  throw_packets (stub, client, live_prefixes);
  EXPECT_EQ (client.command ("?").substr (0, 1), "T");
  client.send_packet ("k");
  EXPECT_EQ (stub.wait_exit (), 0);
  EXPECT_EQ (stub.err ().find ("Sanitizer"), std::string::npos) << stub.err ();
  EXPECT_EQ (stub.err ().find ("runtime error"), std::string::npos);
  system ((std::string ("rm -rf ") + dir).c_str ());
}

} // namespace
