/* The memory-reading commands of the machine interface over a test
   process whose memory the tests lay out.  */
#include "test-support.h"
#include "test-arch.h"
#include "test-target.h"
#include "mi/mi-cmds.h"
#include "mi/mi-out.h"
#include "target.h"
#include "ui-out.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

/* The memory-reading commands over a test process whose memory the
   tests lay out.  */
class MiDataReadTest : public ::testing::Test
{
protected:
  struct ui_out *uiout = nullptr;
  struct ui_out *saved = nullptr;
  struct ui_file *sink = nullptr;

  void
  SetUp () override
  {
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    test_target::push ();
    uiout = mi_output_new (2);
    sink = membuf_stream_new ();
    saved = current_uiout;
    current_uiout = uiout;
  }

  void
  TearDown () override
  {
    current_uiout = saved;
    out_destroy (uiout);
    stream_delete (sink);
    pop_all_targets ();
  }

  /* The fields the command HANDLER wrote for the arguments ARGS, or the
     message of its error.  */
  std::string
  run (mi_cmd_argv_ftype *handler, std::vector<std::string> args)
  {
    std::vector<char *> argv;
    for (std::string &a : args)
      argv.push_back (a.data ());
    argv.push_back (nullptr);
    std::string message;
    struct exception_record rec = test_run_caught (
      [&] () { handler ("", argv.data (), (int) args.size ()); }, &message);
    mi_output_flush_to (uiout, sink);
    char *text = stream_collect_text (sink, nullptr);
    std::string fields (text);
    mem_free (text);
    stream_rewind (sink);
    return rec.reason < 0 ? message : fields;
  }
};

TEST_F (MiDataReadTest, ReadMemoryHoldsWhatReadsAndRefusesOverflowingSizes)
{
  test_target::fill (0x4000, 4, 0x41);
  EXPECT_EQ (
    run (mi_cmd_data_read_memory, { "0x4000", "x", "1", "2", "3", "." }),
    ",addr=\"0x00004000\",nr-bytes=\"4\",total-bytes=\"6\","
    "next-row=\"0x00004003\",prev-row=\"0x00003ffd\","
    "next-page=\"0x00004006\",prev-page=\"0x00003ffa\","
    "memory=[{addr=\"0x00004000\",data=[\"0x41\",\"0x42\",\"0x43\"],"
    "ascii=\"ABC\"},{addr=\"0x00004003\",data=[\"0x44\",\"N/A\","
    "\"N/A\"],ascii=\"DXX\"}]");
  const struct
  {
    std::vector<std::string> args;
    const char *message;
  } cases[] = {
    /* Products beyond the address space.  */
    { { "0", "x", "1000000000000000000", "1000000000", "1000" },
      "-data-read-memory: invalid word size." },
    { { "0", "x", "4", "4611686018427387904", "4" },
      "-data-read-memory: invalid word size." },
    /* 2^62 bytes asked for, none readable.  */
    { { "0x9000", "x", "8", "536870912", "1073741824" },
      "Unable to read memory." },
    /* Readable memory, but more words than a record can count.  */
    { { "0x4000", "x", "8", "536870912", "1073741824" },
      "-data-read-memory: invalid word size." },
    { { "0x4000", "x", "1", "65536", "32768" },
      "-data-read-memory: invalid word size." },
    { { "0", "x", "-4", "1", "1" }, "-data-read-memory: invalid word size." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (run (mi_cmd_data_read_memory, c.args), c.message)
      << c.args[2] << " " << c.args[3] << " " << c.args[4];
}

TEST_F (MiDataReadTest, ReadMemoryBytesOfAHugeLengthKeepsWhatReads)
{
  test_target::fill (0x4000, 3, 0xa0);
  EXPECT_EQ (
    run (mi_cmd_data_read_memory_bytes, { "0x4000", "100000000000000" }),
    ",memory=[{begin=\"0x00004000\",offset=\"0x00000000\","
    "end=\"0x00004003\",contents=\"a0a1a2\"}]");
  EXPECT_EQ (
    run (mi_cmd_data_read_memory_bytes, { "0x8000", "100000000000000" }),
    "Unable to read memory.");
}

} // namespace
