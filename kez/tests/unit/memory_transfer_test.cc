/* Memory and object transfer through the target stack, over a test
   process whose memory the tests lay out: partial transfers, whole-buffer
   helpers, strings, the robust reader, the pattern search and
   verification.  */
#include "test-arch.h"
#include "test-target.h"
#include "common/thread-identity.h"
#include "inferior.h"
#include "target.h"
#include "ui-file.h"
#include "utils.h"
#include "cleanups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class MemoryTransferTest : public ::testing::Test
{
protected:
  void
  SetUp () override
  {
    test_arch::setup ();
    test_target::spaces_setup ();
    test_target::push ();
  }
  void
  TearDown () override
  {
    may_write_memory = 1;
    pop_all_targets ();
    test_stderr_take ();
  }

  enum target_xfer_status
  xfer_read (ULONGEST addr, kez_byte *buf, ULONGEST len, ULONGEST *moved)
  {
    return target_xfer_partial (target_current_object, TARGET_OBJECT_MEMORY,
				nullptr, buf, nullptr, addr, len, moved);
  }
};

TEST_F (MemoryTransferTest, ZeroLengthNeedsNoTargetNorPermission)
{
  may_write_memory = 0;
  kez_byte byte = 1;
  ULONGEST moved = 7;
  EXPECT_EQ (target_xfer_partial (target_current_object, TARGET_OBJECT_MEMORY,
				  nullptr, nullptr, &byte, 0x1000, 0, &moved),
	     TARGET_XFER_EOF);
  EXPECT_TRUE (test_target::get ().requests.empty ());
  EXPECT_EQ (test_error_of ([&] () {
	       target_xfer_partial (target_current_object,
				    TARGET_OBJECT_MEMORY, nullptr, nullptr,
				    &byte, 0x1000, 1, &moved);
	     }),
	     "Writing to memory is not allowed (addr 0x1000, len 1)");
  /* Any kind of object.  */
  EXPECT_EQ (test_error_of ([&] () {
	       target_xfer_partial (target_current_object, TARGET_OBJECT_FLASH,
				    nullptr, nullptr, &byte, 0x20, 3, &moved);
	     }),
	     "Writing to memory is not allowed (addr 0x20, len 3)");
  EXPECT_TRUE (test_target::get ().requests.empty ());
}

TEST_F (MemoryTransferTest, ReadsStopWhereMemoryEnds)
{
  test_target::fill (0x1000, 16, 0x40);
  kez_byte buf[32];
  ULONGEST moved = 0;
  EXPECT_EQ (xfer_read (0x1000, buf, 32, &moved), TARGET_XFER_OK);
  EXPECT_EQ (moved, 16u);
  EXPECT_EQ (buf[15], 0x4f);
  EXPECT_EQ (xfer_read (0x1010, buf, 16, &moved), TARGET_XFER_E_IO);
  EXPECT_EQ (target_read_whole (target_current_object, TARGET_OBJECT_MEMORY,
				nullptr, buf, 0x1008, 8),
	     8);
  EXPECT_EQ (target_read_whole (target_current_object, TARGET_OBJECT_MEMORY,
				nullptr, buf, 0x1008, 9),
	     -1);
  EXPECT_EQ (target_memory_read (0x1000, buf, 16), 0);
  EXPECT_EQ (target_memory_read (0x1000, buf, 17), -1);
  /* Raw memory goes straight to the target.  */
  EXPECT_EQ (target_raw_memory_read (0x1004, buf, 4), 0);
  EXPECT_EQ (buf[0], 0x44);
}

TEST_F (MemoryTransferTest, LongWritesArriveInChunksOfAtMost4096)
{
  test_target::fill (0x10000, 10000);
  std::vector<kez_byte> data (10000);
  for (size_t i = 0; i < data.size (); i++)
    data[i] = (kez_byte) (i * 7);
  std::vector<ULONGEST> chunks;
  LONGEST written = target_write_with_progress (
    target_current_object, TARGET_OBJECT_MEMORY, nullptr, data.data (),
    0x10000, data.size (),
    [] (ULONGEST bytes, void *context) {
      ((std::vector<ULONGEST> *) context)->push_back (bytes);
    },
    &chunks);
  EXPECT_EQ (written, 10000);
  EXPECT_EQ (chunks, (std::vector<ULONGEST>{ 0, 4096, 4096, 1808 }));
  for (const auto &r : test_target::get ().requests)
    {
      EXPECT_TRUE (r.write);
      EXPECT_LE (r.len, 4096u);
    }
  EXPECT_EQ (test_target::get ().memory[0x10000 + 9999], data[9999]);

  /* A write that runs into memory the target refuses comes back short.  */
  test_target::get ().read_only[0x10000 + 50] = true;
  EXPECT_EQ (target_memory_write (0x10000, data.data (), 100), -1);
  EXPECT_EQ (target_write_whole (target_current_object, TARGET_OBJECT_MEMORY,
				 nullptr, data.data (), 0x10000, 50),
	     50);
}

struct string_case
{
  const char *what;
  CORE_ADDR start;
  int limit;
  int expected_count;
  const char *expected_text;
  int expected_error;
};

TEST_F (MemoryTransferTest, ReadStringEndsAtZeroLimitOrUnreadableMemory)
{
  /* "abcdefghijklm" and its zero end two bytes before unreadable
     memory.  */
  const char text[] = "abcdefghijklm";
  for (size_t i = 0; i < sizeof text; i++)
    test_target::get ().memory[0x2000 + i] = text[i];
  test_target::get ().memory[0x2000 + sizeof text] = 'x';
  test_target::get ().memory[0x2000 + sizeof text + 1] = 'y';
  /* A string that runs into unreadable memory.  */
  for (int i = 0; i < 6; i++)
    test_target::get ().memory[0x3000 + i] = 'z';

  const struct string_case cases[] = {
    { "whole string", 0x2000, 100, 14, "abcdefghijklm", 0 },
    { "unaligned start", 0x2003, 100, 11, "defghijklm", 0 },
    { "limit", 0x2001, 5, 5, "bcdef", 0 },
    { "unreadable end", 0x3000, 100, 6, "zzzzzz", -1 },
    { "nothing readable", 0x5000, 10, 0, "", -1 },
  };
  for (const struct string_case &c : cases)
    {
      char *result = nullptr;
      int err = 99;
      int count = target_read_string (c.start, &result, c.limit, &err);
      ASSERT_NE (result, nullptr) << c.what;
      EXPECT_EQ (count, c.expected_count) << c.what;
      EXPECT_EQ (std::string (result, count).c_str (),
		 std::string (c.expected_text))
	<< c.what;
      EXPECT_EQ (err, c.expected_error) << c.what;
      mem_free (result);
    }
}

TEST_F (MemoryTransferTest, RobustReadFindsTheReadableHalf)
{
  test_target::fill (0x4000, 0x80, 1);
  struct memory_read_result_vector *v
    = read_memory_robust (target_current_object, 0x4000, 0x100);
  ASSERT_EQ (v->count, 1u);
  EXPECT_EQ (v->items[0].begin, 0x4000u);
  EXPECT_EQ (v->items[0].end, 0x4080u);
  EXPECT_EQ (v->items[0].data[0x7f], 0x80);
  memory_read_results_free (v);

  /* Only the end of the range reads: the search goes backward.  */
  test_target::get ().memory.clear ();
  test_target::fill (0x5033, 0x100 - 0x33, 9);
  v = read_memory_robust (target_current_object, 0x5000, 0x100);
  ASSERT_EQ (v->count, 1u);
  EXPECT_EQ (v->items[0].begin, 0x5033u);
  EXPECT_EQ (v->items[0].end, 0x5100u);
  EXPECT_EQ (v->items[0].data[0], 9);
  memory_read_results_free (v);

  /* Nothing reads at either end.  */
  v = read_memory_robust (target_current_object, 0x7000, 0x40);
  EXPECT_EQ (v->count, 0u);
  memory_read_results_free (v);
}

TEST_F (MemoryTransferTest, RobustReadKeepsWhatReadsNotWhatWasAsked)
{
  /* Requests far longer than any memory: what is kept is what read, in
     one block across the reader's chunks, and nothing is held for the
     rest of the length.  */
  const ULONGEST huge = (ULONGEST) 1 << 40;
  const struct
  {
    CORE_ADDR filled;
    ULONGEST filled_len;
    CORE_ADDR from;
    ULONGEST len;
  } cases[] = {
    /* Readable start, whole chunks and a part of one.  */
    { 0x10000, 0x24321, 0x10000, huge },
    /* Readable end only, found going backward.  */
    { 0x10000 + huge - 0x21234, 0x21234, 0x10000, huge },
    /* All of a long request reads.  */
    { 0x10000, 0x30000, 0x10000, 0x30000 },
    /* Nothing reads.  */
    { 0, 0, 0x10000, huge },
  };
  for (const auto &c : cases)
    {
      test_target::get ().memory.clear ();
      test_target::fill (c.filled, c.filled_len, 5);
      struct memory_read_result_vector *v
	= read_memory_robust (target_current_object, c.from, c.len);
      if (c.filled_len == 0)
	EXPECT_EQ (v->count, 0u);
      else
	{
	  ASSERT_EQ (v->count, 1u) << std::hex << c.filled;
	  EXPECT_EQ (v->items[0].begin, c.filled);
	  EXPECT_EQ (v->items[0].end, c.filled + c.filled_len);
	  bool same = true;
	  for (ULONGEST i = 0; i < c.filled_len; i++)
	    same = same && v->items[0].data[i] == (kez_byte) (5 + i);
	  EXPECT_TRUE (same) << std::hex << c.filled;
	}
      memory_read_results_free (v);
    }
}

TEST_F (MemoryTransferTest, SearchFindsAPatternAcrossTheChunkBoundary)
{
  const CORE_ADDR start = 0x100000;
  for (CORE_ADDR a = start; a < start + 40000; a++)
    test_target::get ().memory[a] = 0;
  const kez_byte pattern[] = { 'K', 'E', 'Z', '!' };
  for (int i = 0; i < 4; i++)
    test_target::get ().memory[start + 15998 + i] = pattern[i];

  CORE_ADDR found = 0;
  EXPECT_EQ (target_search_memory (start, 40000, pattern, 4, &found), 1);
  EXPECT_EQ (found, start + 15998);
  /* Searching on from one byte after it finds nothing more.  */
  EXPECT_EQ (
    target_search_memory (found + 1, 40000 - 15999, pattern, 4, &found), 0);
  /* A space shorter than the pattern.  */
  EXPECT_EQ (
    simple_search_memory (target_current_object, start, 3, pattern, 4, &found),
    0);
  /* Unreadable memory halts the search.  */
  EXPECT_EQ (target_search_memory (start + 39000, 2000, pattern, 4, &found),
	     -1);
  EXPECT_NE (test_stderr_take ().find ("Unable to access 2000 bytes of "
				       "target memory at 0x109858, halting "
				       "search."),
	     std::string::npos);
}

TEST_F (MemoryTransferTest, VerifyComparesWithMemory)
{
  test_target::fill (0x6000, 3000, 5);
  std::vector<kez_byte> copy (3000);
  for (int i = 0; i < 3000; i++)
    copy[i] = (kez_byte) (5 + i);
  EXPECT_EQ (target_verify_memory (copy.data (), 0x6000, 3000), 1);
  copy[2500] ^= 1;
  EXPECT_EQ (target_verify_memory (copy.data (), 0x6000, 3000), 0);
  EXPECT_EQ (target_verify_memory (copy.data (), 0x6100, 3000), 0);
}

TEST_F (MemoryTransferTest, WholeObjectsOfUnstatedSize)
{
  std::string blob (10000, 'q');
  blob[9999] = 'e';
  test_target::get ().object = blob;
  test_target::get ().max_chunk = 700;
  kez_byte *buf = nullptr;
  EXPECT_EQ (target_read_alloc (target_current_object, TARGET_OBJECT_OSDATA,
				"processes", &buf),
	     10000);
  ASSERT_NE (buf, nullptr);
  EXPECT_EQ (std::string ((char *) buf, 10000), blob);
  mem_free (buf);

  test_target::get ().object = "";
  buf = (kez_byte *) 1;
  EXPECT_EQ (target_read_alloc (target_current_object, TARGET_OBJECT_OSDATA,
				nullptr, &buf),
	     0);
  EXPECT_EQ (buf, nullptr);
  char *text = target_read_object_text (target_current_object,
					TARGET_OBJECT_OSDATA, nullptr);
  EXPECT_STREQ (text, "");
  mem_free (text);

  test_target::get ().object = std::string ("ab\0cd", 5);
  text = target_read_object_text (target_current_object,
				  TARGET_OBJECT_LIBRARIES, nullptr);
  EXPECT_STREQ (text, "ab");
  EXPECT_EQ (memcmp (text, "ab\0cd", 6), 0);
  mem_free (text);
  EXPECT_NE (test_stderr_take ().find ("warning: target object 12, annex "
				       "(none), contained unexpected null "
				       "characters"),
	     std::string::npos);

  /* A failing object gives nothing.  */
  EXPECT_EQ (target_read_object_text (target_current_object,
				      TARGET_OBJECT_AUXV, nullptr),
	     nullptr);
  EXPECT_DEATH_REPORTED (target_read_alloc (target_current_object,
					    TARGET_OBJECT_MEMORY, nullptr,
					    &buf),
			 "object != TARGET_OBJECT_MEMORY");
}

TEST_F (MemoryTransferTest, StatusTexts)
{
  EXPECT_STREQ (xfer_status_text (TARGET_XFER_E_IO), "TARGET_XFER_E_IO");
  EXPECT_STREQ (xfer_status_text (TARGET_XFER_UNAVAILABLE),
		"TARGET_XFER_UNAVAILABLE");
  EXPECT_STREQ (xfer_status_text (TARGET_XFER_OK), "<unknown>");
  EXPECT_STREQ (xfer_status_text (TARGET_XFER_EOF), "<unknown>");
}

TEST_F (MemoryTransferTest, ShowMemoryBreakpointsIsRestoredByItsCleanup)
{
  struct cleanup *old = show_memory_breakpoints_set (1);
  EXPECT_EQ (show_memory_breakpoints, 1);
  cleanup_run_to (old);
  EXPECT_EQ (show_memory_breakpoints, 0);
}

} // namespace
