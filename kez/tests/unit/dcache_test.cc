/* The data cache over a test process: whole-line fetches, eviction,
   failed fills, thread switches, coherence after writes, the settings and
   "info dcache".  */
#include "test-arch.h"
#include "test-target.h"
#include "common/thread-identity.h"
#include "dcache.h"
#include "inferior.h"
#include "target.h"
#include "top.h"
#include "ui-file.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

const int pid = 50;

class DcacheTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    /* Commands that take numbers evaluate them as C expressions.  */
    test_arch::use_for_expressions ();
    test_target::spaces_setup ();
    test_target::push ();
    test_target::get ().frames = false;
    /* A thread of a known inferior: reads of stack memory are cached.  */
    inferior_mark_appeared (inferior_current (), pid);
    inferior_ptid = thread_id_make (pid, 1, 0);
    target_dcache_invalidate_current ();
  }
  void
  TearDown () override
  {
    inferior_ptid = null_ptid;
    inferior_current ()->pid = 0;
    dcache_size_setting = 4096;
    dcache_line_size_setting = 64;
    target_dcache_invalidate_current ();
    pop_all_targets ();
  }

  /* The memory requests the target saw since the last call.  */
  size_t
  requests ()
  {
    size_t n = test_target::get ().requests.size ();
    test_target::get ().requests.clear ();
    return n;
  }
};

TEST_F (DcacheTest, StackReadsFetchWholeAlignedLines)
{
  test_target::fill (0x1000, 0x100);
  kez_byte buf[8];
  ASSERT_EQ (target_stack_read (0x1010, buf, 4), 0);
  EXPECT_EQ (buf[0], 0x10);
  ASSERT_EQ (test_target::get ().requests.size (), 1u);
  EXPECT_EQ (test_target::get ().requests[0].offset, 0x1000u);
  EXPECT_EQ (test_target::get ().requests[0].len, 64u);
  requests ();

  /* Another read in the same line is served from the cache; code reads
     share it.  */
  ASSERT_EQ (target_stack_read (0x1020, buf, 8), 0);
  ASSERT_EQ (target_code_read (0x1000, buf, 2), 0);
  EXPECT_EQ (requests (), 0u);
  /* Plain memory reads are not cached.  */
  ASSERT_EQ (target_memory_read (0x1000, buf, 2), 0);
  EXPECT_EQ (requests (), 1u);
  /* A read across a line end fetches the next line too.  */
  ASSERT_EQ (target_stack_read (0x103c, buf, 8), 0);
  EXPECT_EQ (buf[7], 0x43);
  EXPECT_EQ (requests (), 1u);

  /* Turning stack caching off reads through.  */
  test_command ("set stack-cache off");
  ASSERT_EQ (target_stack_read (0x1010, buf, 4), 0);
  EXPECT_EQ (requests (), 1u);
  EXPECT_EQ (test_command ("show stack-cache"),
	     "Cache use for stack accesses is off.\n");
  test_command ("set stack-cache on");
  EXPECT_EQ (test_command ("show code-cache"),
	     "Cache use for code accesses is on.\n");
}

TEST_F (DcacheTest, InfoDcacheShowsLinesAndHits)
{
  EXPECT_EQ (
    test_command ("info dcache"),
    "Dcache 4096 lines of 64 bytes each.\nNo data cache available.\n");
  test_target::fill (0x2000, 0x80);
  kez_byte buf[4];
  ASSERT_EQ (target_stack_read (0x2044, buf, 4), 0);
  ASSERT_EQ (target_stack_read (0x2000, buf, 2), 0);
  EXPECT_EQ (test_command ("info dcache"),
	     "Dcache 4096 lines of 64 bytes each.\n"
	     "Contains data for process 50\n"
	     "Line 0: address 0x2000 [1 hits]\n"
	     "Line 1: address 0x2040 [3 hits]\n"
	     "Cache state: 2 active lines, 4 hits\n");
  std::string dump = test_command ("info dcache 1");
  EXPECT_EQ (dump.substr (0, dump.find ('\n') + 1),
	     "Line 1: address 0x2040 [3 hits]\n");
  EXPECT_NE (dump.find ("40 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f \n"
			"50 "),
	     std::string::npos)
    << dump;
  EXPECT_EQ (dump.substr (dump.size () - 4), "7f \n") << dump;
  EXPECT_EQ (test_command ("info dcache 2"), "No such cache line exists.\n");
  EXPECT_EQ (test_command ("info dcache x"),
	     "Usage: info dcache [linenumber]\n");
  EXPECT_EQ (test_command ("info dcache -1"),
	     "Usage: info dcache [linenumber]\n");
}

TEST_F (DcacheTest, InfoDcacheLineNumbersBeyondAnyLine)
{
  test_target::fill (0x2000, 0x40);
  kez_byte buf[2];
  ASSERT_EQ (target_stack_read (0x2000, buf, 2), 0);
  /* Numbers too large for a line index name no line, whatever their
     low bits.  */
  const char *const commands[] = {
    "info dcache 1",
    "info dcache 2147483648",
    "info dcache 4294967296",
    "info dcache 99999999999999999999",
  };
  for (const char *command : commands)
    EXPECT_EQ (test_command (command), "No such cache line exists.\n")
      << command;
}

struct bad_setting
{
  const char *command;
  const char *error;
  const char *show;
};

TEST_F (DcacheTest, SettingsRejectBadValuesAndRestoreDefaults)
{
  const struct bad_setting cases[] = {
    { "set dcache line-size 48",
      "Invalid dcache line size: 48 (must be power of 2).",
      "show dcache line-size" },
    { "set dcache line-size 1",
      "Invalid dcache line size: 1 (must be power of 2).",
      "show dcache line-size" },
    { "set dcache size 0", "Dcache size must be greater than 0.",
      "show dcache size" },
  };
  for (const struct bad_setting &c : cases)
    EXPECT_EQ (test_command (c.command), c.error) << c.command;
  EXPECT_EQ (dcache_line_size_setting, 64u);
  EXPECT_EQ (dcache_size_setting, 4096u);
  EXPECT_EQ (test_command ("show dcache line-size"),
	     "Dcache line size is 64.\n");

  /* A valid line size takes effect when the cache is emptied.  */
  test_target::fill (0x3000, 0x100);
  kez_byte buf[2];
  ASSERT_EQ (target_stack_read (0x3000, buf, 2), 0);
  EXPECT_EQ (test_command ("set dcache line-size 16"), "");
  ASSERT_EQ (target_stack_read (0x3024, buf, 2), 0);
  EXPECT_EQ (test_target::get ().requests.back ().offset, 0x3020u);
  EXPECT_EQ (test_target::get ().requests.back ().len, 16u);
  EXPECT_EQ (dcache_line_size_of (target_dcache_get ()), 16);
  EXPECT_EQ (test_command ("set dcache"),
	     "\"set dcache\" must be followed by the name of a subcommand.\n"
	     "List of set dcache subcommands:\n\n"
	     "set dcache line-size -- Set dcache line size in bytes (must be "
	     "power of 2)\n"
	     "set dcache size -- Set number of dcache lines\n\n"
	     "Type \"help set dcache\" followed by set dcache subcommand "
	     "name for full documentation.\n"
	     "Type \"apropos word\" to search for commands related to "
	     "\"word\".\n"
	     "Command name abbreviations are allowed if unambiguous.\n");
}

TEST_F (DcacheTest, OneLineCacheEvictsTheOldest)
{
  test_target::fill (0x4000, 0x100);
  EXPECT_EQ (test_command ("set dcache size 1"), "");
  kez_byte buf[2];
  ASSERT_EQ (target_stack_read (0x4000, buf, 2), 0);
  ASSERT_EQ (target_stack_read (0x4040, buf, 2), 0);
  struct dcache *cache = target_dcache_get ();
  EXPECT_FALSE (dcache_line_cached (cache, 0x4000));
  EXPECT_TRUE (dcache_line_cached (cache, 0x4040));
  EXPECT_EQ (dcache_lines_in_use (cache), 1);
}

TEST_F (DcacheTest, FailedFillsFallBackOrReturnWhatTheyHave)
{
  /* The first line cannot be filled: the target's own uncached answer,
     which here is a short read.  */
  test_target::fill (0x5000, 0x10, 0x77);
  kez_byte buf[64];
  ULONGEST moved = 0;
  EXPECT_EQ (target_xfer_partial (target_current_object,
				  TARGET_OBJECT_STACK_MEMORY, nullptr, buf,
				  nullptr, 0x5000, 8, &moved),
	     TARGET_XFER_OK);
  EXPECT_EQ (moved, 8u);
  EXPECT_EQ (buf[7], 0x7e);
  EXPECT_FALSE (dcache_line_cached (target_dcache_get (), 0x5000));

  /* The second line fails: the bytes of the first.  */
  test_target::fill (0x6000, 0x48);
  EXPECT_EQ (target_xfer_partial (target_current_object,
				  TARGET_OBJECT_STACK_MEMORY, nullptr, buf,
				  nullptr, 0x6030, 32, &moved),
	     TARGET_XFER_OK);
  EXPECT_EQ (moved, 16u);
  EXPECT_TRUE (dcache_line_cached (target_dcache_get (), 0x6000));
  EXPECT_FALSE (dcache_line_cached (target_dcache_get (), 0x6040));
}

TEST_F (DcacheTest, AnotherThreadEmptiesTheCache)
{
  test_target::fill (0x7000, 0x40);
  kez_byte buf[2];
  ASSERT_EQ (target_stack_read (0x7000, buf, 2), 0);
  requests ();
  inferior_ptid = thread_id_make (pid, 2, 0);
  ASSERT_EQ (target_stack_read (0x7000, buf, 2), 0);
  EXPECT_EQ (requests (), 1u);
  EXPECT_TRUE (thread_id_equal (dcache_ptid (target_dcache_get ()),
				thread_id_make (pid, 2, 0)));
  /* Resuming drops the cache.  */
  target_dcache_invalidate_current ();
  EXPECT_EQ (dcache_lines_in_use (target_dcache_get ()), 0);
}

TEST_F (DcacheTest, WritesUpdateCachedLinesOrDropThem)
{
  test_target::fill (0x8000, 0x40);
  kez_byte buf[4];
  ASSERT_EQ (target_stack_read (0x8000, buf, 4), 0);
  requests ();

  const kez_byte data[] = { 0xaa, 0xbb };
  ASSERT_EQ (target_memory_write (0x8002, data, 2), 0);
  requests ();
  ASSERT_EQ (target_stack_read (0x8000, buf, 4), 0);
  EXPECT_EQ (requests (), 0u);
  EXPECT_EQ (buf[2], 0xaa);
  EXPECT_EQ (buf[3], 0xbb);

  /* A refused write drops the line it touched.  */
  test_target::get ().read_only[0x8010] = true;
  EXPECT_NE (target_memory_write (0x8010, data, 1), 0);
  EXPECT_FALSE (dcache_line_cached (target_dcache_get (), 0x8000));
}

} // namespace
