/* The command line of the built program.  */
#include "test-stub-process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{

const std::string stub_path = KEZSTUB_PATH;

struct run_result
{
  int status;
  std::string out, err;
};

run_result
run (const std::vector<std::string> &args)
{
  stub_process p;
  EXPECT_TRUE (p.start_program (stub_path, args));
  int status = p.wait_exit (10000);
  return { status, p.out (), p.err () };
}

const char usage_head[] = "Usage:\tkezstub [OPTIONS] COMM PROG [ARGS ...]\n"
			  "\tkezstub [OPTIONS] --attach COMM PID\n"
			  "\tkezstub [OPTIONS] --multi COMM\n\n";

const char disableable[]
  = "Disableable packets:\n"
    "  vCont       \tAll vCont packets\n"
    "  qC          \tQuerying the current thread\n"
    "  qfThreadInfo\tThread listing\n"
    "  Tthread     \tPassing the thread specifier in the T stop reply packet\n"
    "  threads     \tAll of the above\n";

TEST (StubCommandLine, HelpGoesToStandardOutputWithBugAddress)
{
  run_result r = run ({ "--help" });
  EXPECT_EQ (r.status, 0);
  EXPECT_EQ (r.out.rfind (usage_head, 0), 0u) << r.out;
  EXPECT_NE (r.out.find ("  --once                Exit after the first "
			 "connection has closed.\nReport bugs to \""),
	     std::string::npos);
  EXPECT_EQ (r.err, "");
}

TEST (StubCommandLine, VersionBanner)
{
  run_result r = run ({ "--version" });
  EXPECT_EQ (r.status, 0);
  EXPECT_EQ (r.out.rfind ("zorv kezstub ", 0), 0u);
  EXPECT_NE (r.out.find ("\nThis kezstub was configured as "
			 "\"x86_64-w64-mingw32\"\n"),
	     std::string::npos);
}

TEST (StubCommandLine, DisablePacketListsTheNames)
{
  run_result r = run ({ "--disable-packet" });
  EXPECT_EQ (r.status, 0);
  EXPECT_EQ (r.out, disableable);
}

TEST (StubCommandLine, UnknownDisablePacketName)
{
  run_result r = run ({ "--disable-packet=vCont,bogus", "--multi", ":0" });
  EXPECT_EQ (r.status, 1);
  EXPECT_EQ (r.err, std::string ("Don't know how to disable \"bogus\".\n\n")
		      + disableable);
}

TEST (StubCommandLine, UnknownDebugFormat)
{
  run_result r = run ({ "--debug-format=timestamp,colour", "--multi", ":0" });
  EXPECT_EQ (r.status, 1);
  EXPECT_EQ (r.err, "Unknown debug-format argument: \"colour\"\n");
}

TEST (StubCommandLine, UnknownOption)
{
  run_result r = run ({ "--frobnicate", "--multi", ":0" });
  EXPECT_EQ (r.status, 1);
  EXPECT_EQ (r.err, "Unknown argument: --frobnicate\n");
}

/* Command lines that draw the usage text on standard error.  */
TEST (StubCommandLine, UsageErrors)
{
  const std::vector<std::vector<std::string>> cases = {
    {},
    { ":0" },				  /* no program */
    { "--wrapper", "--", ":0", "prog" },  /* empty wrapper */
    { "--wrapper", "env", ":0", "prog" }, /* wrapper never closed */
    { "--attach", ":0" },		  /* no process number */
    { "--attach", ":0", "0" },
    { "--attach", ":0", "12abc" },
    { "--attach", ":0", "12", "more" },
    { ":0", "--attach", "" },
  };
  for (const auto &args : cases)
    {
      std::string shown;
      for (const auto &a : args)
	shown += "'" + a + "' ";
      run_result r = run (args);
      EXPECT_EQ (r.status, 1) << shown;
      EXPECT_EQ (r.err.rfind (usage_head, 0), 0u) << shown << r.err;
      EXPECT_EQ (r.err.find ("Report bugs"), std::string::npos) << shown;
    }
}

TEST (StubCommandLine, BadPort)
{
  for (const char *comm : { "localhost:", "localhost:12x", ":-" })
    {
      run_result r = run ({ "--multi", comm });
      EXPECT_EQ (r.status, 1) << comm;
      EXPECT_EQ (r.err,
		 std::string ("kezstub: Bad port argument: ") + comm + "\n");
    }
}

TEST (StubCommandLine, SerialDeviceIsRefused)
{
  for (const char *comm : { "/dev/ttyS0", "COM1", "stdio" })
    {
      run_result r = run ({ "--multi", comm });
      EXPECT_EQ (r.status, 1) << comm;
      EXPECT_EQ (r.err, "Only <host>:<port> is supported on this platform.\n")
	<< comm;
    }
  run_result r = run ({ "--multi", "-" });
  EXPECT_EQ (r.status, 1);
  EXPECT_EQ (r.err, "Only <host>:<port> is supported on this platform.\n");
}

TEST (StubCommandLine, ProgramThatCannotStartEndsStartUp)
{
  run_result r = run ({ ":0", "/nonexistent/program" });
  EXPECT_EQ (r.status, 1);
  EXPECT_NE (r.err.find ("Exiting\n"), std::string::npos) << r.err;
}

/* The local address of the listening socket on PORT, as /proc shows it
   ("0100007F" for 127.0.0.1), or empty.  */
std::string
listening_address (int port)
{
  std::ifstream in ("/proc/net/tcp");
  std::string line;
  char wanted[8];
  snprintf (wanted, sizeof wanted, "%04X", port);
  while (std::getline (in, line))
    {
      std::istringstream fields (line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      size_t colon = local.find (':');
      if (colon != std::string::npos && local.substr (colon + 1) == wanted
	  && state == "0A")
	return local.substr (0, colon);
    }
  return std::string ();
}

/* Where the stub listens, and whether it warns that every peer that can
   reach an address other than the loopback one gets the programs and the
   files of its user.  */
TEST (StubCommandLine, ListensWhereTheHostPartSays)
{
  const struct
  {
    const char *comm;
    const char *address;
    bool warned;
  } cases[] = {
    { ":0", "0100007F", false },	  { "127.0.0.1:0", "0100007F", false },
    { "localhost:0", "0100007F", false }, { "127.0.0.2:0", "0200007F", false },
    { "0.0.0.0:0", "00000000", true },
  };
  const std::string warning
    = "kezstub: listening on 0.0.0.0, not on the loopback address: whoever "
      "connects controls the programs and the files of this user\n";
  for (const auto &c : cases)
    {
      stub_process p;
      ASSERT_TRUE (p.start_program (stub_path, { "--multi", c.comm }));
      int port = p.wait_for_port ();
      ASSERT_GT (port, 0) << c.comm << p.err ();
      EXPECT_EQ (listening_address (port), c.address) << c.comm;
      EXPECT_EQ (p.err ().find (warning) != std::string::npos, c.warned)
	<< c.comm << p.err ();
      EXPECT_EQ (p.err ().find ("loopback") != std::string::npos, c.warned)
	<< c.comm << p.err ();
    }
}

} // namespace
