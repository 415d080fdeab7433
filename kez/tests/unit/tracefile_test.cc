/* The trace-file target: files in the form "tsave" writes, opened with
   "target tfile" and looked at with "tfind", and the definitions such a
   file reports merged into the user's tracepoints.  */
#include "test-arch.h"
#include "test-support.h"
#include "test-target.h"

#include "cleanups.h"
#include "kezarch.h"
#include "target.h"
#include "top.h"
#include "tracepoint.h"
#include "utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace
{

/* N bytes of V, little-endian as on x86-64.  */
std::string
le (uint64_t v, int n)
{
  std::string out;
  for (int i = 0; i < n; i++)
    out.push_back ((char) ((v >> (8 * i)) & 0xff));
  return out;
}

/* A frame of tracepoint TPNUM holding BLOCKS, whose header claims SIZE
   bytes (the size of BLOCKS when -1).  */
std::string
frame (int tpnum, const std::string &blocks, int64_t size = -1)
{
  return le (tpnum, 2) + le (size < 0 ? blocks.size () : (uint64_t) size, 4)
	 + blocks;
}

std::string
memblock (uint64_t addr, const std::string &data)
{
  return "M" + le (addr, 8) + le (data.size (), 2) + data;
}

/* The header, the definition lines DEFS, an empty line, FRAMES and the
   four zero bytes the writer ends a file with.  */
std::string
trace_file (const std::string &defs, const std::string &frames)
{
  return std::string ("\x7fTRACE0\n") + defs + "\n" + frames
	 + std::string (4, '\0');
}

const char tracepoint_defs[] = "status 0;tstop:0;tframes:2\n"
			       "tp T1:401126:E:0:0\n";

/* Whether OUT says frame N was found (of whichever tracepoint the file's
   tracepoint 1 became).  */
bool
found (const std::string &out, int n)
{
  return out.rfind (string_printf ("Found trace frame %d, tracepoint ", n), 0)
	 == 0;
}

void
set_flag (void *flag)
{
  *(int *) flag = 1;
}

class TraceFileTest : public ::testing::Test
{
protected:
  std::string dir;
  std::string path;

  void
  SetUp () override
  {
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    set_target_kezarch (test_find_arch ("i386:x86-64", KEZ_OSABI_LINUX));
    char tmpl[] = "/tmp/kez-tracefile-XXXXXX";
    ASSERT_NE (mkdtemp (tmpl), nullptr);
    dir = tmpl;
    path = dir + "/trace.tf";
    test_command ("set confirm off");
  }

  void
  TearDown () override
  {
    pop_all_targets ();
    /* The frame of the last trace frame looked at is still selected once
       the file is closed: later tests find none.  */
    reinit_frame_cache ();
    test_command ("delete");
    test_command ("delete tvariable");
    /* Later tests see the questions of the commands they run.  */
    test_command ("set confirm on");
    unlink (path.c_str ());
    rmdir (dir.c_str ());
    test_stdout_take ();
    test_stderr_take ();
  }

  /* Write CONTENTS as the trace file and open it; what that printed.  */
  std::string
  open (const std::string &contents)
  {
    FILE *f = fopen (path.c_str (), "wb");
    EXPECT_NE (f, nullptr);
    fwrite (contents.data (), 1, contents.size (), f);
    fclose (f);
    return test_command (("target tfile " + path).c_str ());
  }
};

TEST_F (TraceFileTest, FramesEndAtTheWritersEndMarker)
{
  open (trace_file (
    std::string ("R 10\n") + tracepoint_defs,
    frame (1, memblock (0x404028, std::string ("\x05\0\0\0", 4)))
      + frame (1, memblock (0x404028, std::string ("\x06\0\0\0", 4)))));
  EXPECT_TRUE (found (test_command ("tfind start"), 0));
  EXPECT_TRUE (found (test_command ("tfind"), 1));
  EXPECT_EQ (test_command ("x/4xb 0x404028"),
	     "0x404028:\t0x06\t0x00\t0x00\t0x00\n");
  /* The next frame, and a search by pc, run into the end marker.  */
  EXPECT_EQ (test_command ("tfind"), "No trace frame found\n");
  EXPECT_TRUE (found (test_command ("tfind start"), 0));
  EXPECT_EQ (test_command ("tfind pc 0x1234"), "No trace frame found\n");
}

TEST_F (TraceFileTest, MalformedFramesAreRefusedWhenFound)
{
  struct
  {
    const char *what;
    std::string regblock;
    std::string frames;
    const char *message;
  } cases[] = {
    { "frame past the end of the file", "10",
      frame (1, memblock (0x1000, "ab"), 100),
      "Trace frame 0 runs past the end of the trace file" },
    /* Read as a signed size, this one stepped back onto the same frame
       for ever.  */
    { "frame size of minus six", "10", frame (1, "", 0xfffffffa),
      "Trace frame 0 runs past the end of the trace file" },
    { "register block past the frame", "10", frame (1, "R1234"),
      "Trace frame 0 is malformed: Block of type 'R' runs past the end of "
      "its trace frame" },
    /* Which was allocated before it was read.  */
    { "register block larger than the file", "7fffffff",
      frame (1, "R" + std::string (16, '\1')),
      "Trace frame 0 is malformed: Block of type 'R' runs past the end of "
      "its trace frame" },
    { "unknown block", "10", frame (1, "Q123"),
      "Trace frame 0 is malformed: Unknown block type 'Q' (0x51) in trace "
      "frame" },
    { "memory block header cut short", "10", frame (1, "M1234"),
      "Trace frame 0 is malformed: Truncated memory block in trace frame" },
    { "memory block contents past the frame", "10",
      frame (1, "M" + le (0x1000, 8) + le (100, 2) + "abcd"),
      "Trace frame 0 is malformed: Block of type 'M' runs past the end of "
      "its trace frame" },
    { "variable block cut short", "10", frame (1, "V123"),
      "Trace frame 0 is malformed: Block of type 'V' runs past the end of "
      "its trace frame" },
    { "second frame malformed", "10",
      frame (1, memblock (0x1000, "ab")) + frame (1, "Q"), nullptr },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.what);
      open (trace_file ("R " + c.regblock + "\n" + tracepoint_defs, c.frames));
      if (c.message != nullptr)
	EXPECT_EQ (test_command ("tfind start"), c.message);
      else
	{
	  EXPECT_TRUE (found (test_command ("tfind start"), 0));
	  EXPECT_EQ (test_command ("tfind"),
		     "Trace frame 1 is malformed: Unknown block type 'Q' "
		     "(0x51) in trace frame");
	  test_command ("tfind end");
	}
      /* No frame is selected, so nothing reads the frame's blocks.  */
      EXPECT_EQ (current_traceframe_number (), -1);
      EXPECT_EQ (test_command ("print $pc"), "No registers.");
      pop_all_targets ();
      test_command ("delete");
    }
}

/* A register that ends where the register block ends is in the block;
   the registers after it are not.  */
TEST_F (TraceFileTest, RegisterFillingTheBlockIsRead)
{
  open (trace_file (std::string ("R 10\n") + tracepoint_defs,
		    frame (1, "R" + le (0x1111, 8) + le (0x2222, 8))));
  EXPECT_TRUE (found (test_command ("tfind start"), 0));
  EXPECT_NE (test_command ("print/x $rax").find ("= 0x1111\n"),
	     std::string::npos);
  EXPECT_NE (test_command ("print/x $rbx").find ("= 0x2222\n"),
	     std::string::npos);
  EXPECT_NE (test_command ("print/x $rcx").find ("<unavailable>"),
	     std::string::npos);
}

TEST_F (TraceFileTest, RegisterBlockSizeMustBeASize)
{
  for (const char *size : { "-6", "100000000" })
    {
      SCOPED_TRACE (size);
      EXPECT_EQ (open (trace_file (
		   std::string ("R ") + size + "\n" + tracepoint_defs, "")),
		 std::string ("Invalid register block size \"") + size
		   + "\" in trace file");
      EXPECT_STRNE (target_stack->to_shortname, "tfile");
    }
}

/* A tracepoint the file defines that cannot be made is skipped; the
   failure runs the cleanups of the attempt and none of its caller's.  */
TEST_F (TraceFileTest, FailedCreationRunsOnlyItsOwnCleanups)
{
  int ran = 0;
  test_run_caught ([&] () {
    struct cleanup *mark = cleanup_push (set_flag, &ran);
    struct uploaded_tp *list = nullptr;
    struct uploaded_tp *u = target_tracepoint_def_get (1, 0x401140, &list);
    u->cond_string = "no_such_symbol > 1";
    merge_target_tracepoints (&list);
    EXPECT_EQ (ran, 0);
    cleanup_run_to (mark);
  });
  EXPECT_EQ (ran, 1);
  EXPECT_NE (test_stdout_take ().find ("Failed to create tracepoint for "
				       "target's tracepoint 1 at 0x401140, "
				       "skipping it.\n"),
	     std::string::npos);
}

/* "tdump" shows what an action collects that cannot be printed as an
   error, without running its caller's cleanups.  */
TEST_F (TraceFileTest, TdumpErrorsRunOnlyTheirOwnCleanups)
{
  std::string cmd = "collect no_such_symbol";
  std::string end = "end";
  auto hex = [] (const std::string &text) {
    std::string out;
    for (unsigned char ch : text)
      out += string_printf ("%02x", ch);
    return out;
  };
  open (trace_file (
    std::string ("R 10\n") + tracepoint_defs
      + string_printf ("tp Z1:401126:cmd:0:%x:", (unsigned) cmd.size ())
      + hex (cmd) + "\n"
      + string_printf ("tp Z1:401126:cmd:0:%x:", (unsigned) end.size ())
      + hex (end) + "\n",
    frame (1, memblock (0x404028, std::string ("\x05\0\0\0", 4)))));
  ASSERT_TRUE (found (test_command ("tfind start"), 0));
  int ran = 0;
  std::string out;
  test_run_caught ([&] () {
    struct cleanup *mark = cleanup_push (set_flag, &ran);
    char line[] = "tdump";
    run_command_line (line, 0);
    EXPECT_EQ (ran, 0);
    cleanup_run_to (mark);
  });
  EXPECT_EQ (ran, 1);
  EXPECT_NE (test_stdout_take ().find ("no_such_symbol = <error: "),
	     std::string::npos);
}

} // namespace
