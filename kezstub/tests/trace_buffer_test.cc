/* The trace buffer: allocation in linear and circular buffers, frames
   and their blocks, and the reads of a frame.  */
#include "trace-buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

unsigned char memory[256];
const CORE_ADDR memory_base = 0x4000;

int
read_memory (CORE_ADDR addr, unsigned char *buf, int len)
{
  if (addr < memory_base || addr + len > memory_base + sizeof memory)
    return -1;
  memcpy (buf, memory + (addr - memory_base), len);
  return 0;
}

/* One frame of tracepoint TP holding LEN bytes of memory at ADDR: false
   when it did not fit.  */
bool
collect (trace_buffer &b, int tp, CORE_ADDR addr, size_t len)
{
  long frame = b.begin_frame (tp);
  if (frame < 0)
    return false;
  std::vector<LONGEST> vars;
  frame_recorder rec (&b, frame, read_memory, &vars);
  rec.record_memory (addr, len);
  return !rec.full;
}

TEST (TraceBufferTest, EmptyBuffer)
{
  trace_buffer b (64);
  EXPECT_EQ (b.free_space (), 64u);
  EXPECT_EQ (b.frame_count (), 0);
  EXPECT_EQ (b.find_frame (0), -1);
  EXPECT_EQ (b.used (), 0u);
  EXPECT_TRUE (b.raw (0, 10).empty ());
  trace_buffer tiny (2);
  EXPECT_EQ (tiny.size (), 8u);
}

/* Memory byte I holds I.  */
void
fill_memory ()
{
  for (int i = 0; i < 256; i++)
    memory[i] = (unsigned char) i;
}

TEST (TraceBufferTest, FramesHoldTheirBlocks)
{
  fill_memory ();
  trace_buffer b (4096);
  b.regs_size = 16;
  long frame = b.begin_frame (3);
  ASSERT_GE (frame, 0);
  std::vector<LONGEST> vars = { 0, 0, 40 };
  frame_recorder rec (&b, frame, read_memory, &vars);
  rec.record_memory (memory_base + 16, 8);
  long regs = b.add_block (frame, 1 + 16);
  unsigned char r[17] = { 'R' };
  for (int i = 0; i < 16; i++)
    r[1 + i] = (unsigned char) (0xa0 + i);
  b.put (regs, r, sizeof r);
  rec.record_variable (2);
  rec.set_variable (2, 41);
  rec.record_variable (2);
  EXPECT_FALSE (rec.full);

  EXPECT_EQ (b.frame_count (), 1);
  EXPECT_EQ (b.frame_tracepoint (b.find_frame (0)), 3);
  EXPECT_EQ (b.frame_data_size (frame), 19u + 17u + 13u + 13u);

  std::vector<unsigned char> out;
  ASSERT_TRUE (b.read_frame_memory (0, memory_base + 20, 100, &out));
  EXPECT_EQ (out, (std::vector<unsigned char>{ 20, 21, 22, 23 }));
  ASSERT_TRUE (b.read_frame_memory (0, memory_base + 40, 4, &out));
  EXPECT_TRUE (out.empty ());
  EXPECT_FALSE (b.read_frame_memory (1, memory_base, 4, &out));

  LONGEST v = 0;
  EXPECT_TRUE (b.read_frame_variable (0, 2, &v));
  EXPECT_EQ (v, 41);
  EXPECT_FALSE (b.read_frame_variable (0, 1, &v));

  ASSERT_TRUE (b.read_frame_registers (0, 16, &out));
  EXPECT_EQ (out[0], 0xa0);
  EXPECT_EQ (out[15], 0xaf);

  EXPECT_EQ (b.frame_info (0), "<traceframe-info>\n"
			       "<memory start=\"0x4010\" length=\"0x8\"/>\n"
			       "<tvar id=\"2\"/>\n"
			       "<tvar id=\"2\"/>\n"
			       "</traceframe-info>\n");
  /* The raw bytes start with the frame's header.  */
  std::vector<unsigned char> raw = b.raw (0, 4);
  EXPECT_EQ (raw, (std::vector<unsigned char>{ 3, 0, raw[2], raw[3] }));
  EXPECT_EQ (b.used (), 8u + 62u);
  EXPECT_TRUE (b.raw (b.used (), 4).empty ());
}

/* Adds an "S" block holding DATA to FRAME.  */
void
add_static_block (trace_buffer &b, long frame, const std::string &data)
{
  long pos = b.add_block (frame, 3 + data.size ());
  ASSERT_GE (pos, 0);
  std::vector<unsigned char> block = { 'S', (unsigned char) data.size (),
				       (unsigned char) (data.size () >> 8) };
  block.insert (block.end (), data.begin (), data.end ());
  b.put (pos, block.data (), block.size ());
}

std::string
static_data (const trace_buffer &b, int n, size_t offset, size_t len)
{
  std::vector<unsigned char> out;
  if (!b.read_frame_static_data (n, offset, len, &out))
    return "<no frame>";
  return std::string (out.begin (), out.end ());
}

TEST (TraceBufferTest, StaticTraceDataIsReadFromItsBlock)
{
  fill_memory ();
  trace_buffer b (4096);
  long frame = b.begin_frame (1);
  std::vector<LONGEST> vars;
  frame_recorder rec (&b, frame, read_memory, &vars);
  rec.record_memory (memory_base, 4);
  add_static_block (b, frame, "marker data");
  /* A frame without static data.  */
  ASSERT_TRUE (collect (b, 2, memory_base, 4));

  const struct
  {
    int frame;
    size_t offset, len;
    const char *expected;
  } cases[] = {
    { 0, 0, 100, "marker data" }, { 0, 0, 6, "marker" }, { 0, 7, 100, "data" },
    { 0, 11, 100, "" },		  { 0, 500, 100, "" },	 { 1, 0, 100, "" },
    { 2, 0, 100, "<no frame>" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (static_data (b, c.frame, c.offset, c.len), c.expected)
      << c.frame << " " << c.offset << " " << c.len;
  /* Static data is not listed in the frame's information.  */
  EXPECT_EQ (b.frame_info (0).find ("marker"), std::string::npos);
}

TEST (TraceBufferTest, StaticTraceDataAcrossTheWrapPoint)
{
  fill_memory ();
  trace_buffer b (110);
  b.set_circular (true);
  /* Header and block are placed one after the other (8 and 21 bytes, each
     with room for the end marker), so the fourth frame's header stays at
     the top (87) while its block goes to the bottom.  */
  std::string text = "0123456789abcdefghijklmnopqrstuv";
  bool split = false;
  for (int tp = 1; tp <= 12; tp++)
    {
      long frame = b.begin_frame (tp);
      ASSERT_GE (frame, 0) << tp;
      std::string data = text.substr (tp % 8, 18);
      add_static_block (b, frame, data);
      split = split || b.free_pos () < frame;
      int n = b.frame_count ();
      EXPECT_EQ (static_data (b, n - 1, 0, 100), data) << tp;
      EXPECT_EQ (static_data (b, n - 1, 5, 3), data.substr (5, 3)) << tp;
    }
  EXPECT_TRUE (split);
}

/* A large readable area at 0x100000 whose byte at A holds A's low byte.  */
const CORE_ADDR large_base = 0x100000;
const size_t large_size = 70000;

int
read_large (CORE_ADDR addr, unsigned char *buf, int len)
{
  if (addr < large_base || addr + len > large_base + large_size)
    return -1;
  for (int i = 0; i < len; i++)
    buf[i] = (unsigned char) (addr + i);
  return 0;
}

TEST (TraceBufferTest, LargeMemoryIsSplitIntoBlocks)
{
  trace_buffer b (300000);
  long frame = b.begin_frame (1);
  std::vector<LONGEST> vars;
  frame_recorder rec (&b, frame, read_large, &vars);
  rec.record_memory (large_base, large_size);
  EXPECT_EQ (b.frame_data_size (frame), 11u + 65535u + 11u + (70000 - 65535));
  std::vector<unsigned char> out;
  ASSERT_TRUE (b.read_frame_memory (0, large_base + 65535, 2, &out));
  EXPECT_EQ (out, (std::vector<unsigned char>{ 0xff, 0x00 }));
}

/* Memory that cannot be read is not recorded, so that the debugger sees
   it as not collected instead of as zeros; of a range that is partly
   readable, the readable pages are kept.  */
TEST (TraceBufferTest, UnreadableMemoryIsLeftOut)
{
  fill_memory ();
  struct
  {
    CORE_ADDR addr;
    ULONGEST length;
    CORE_ADDR kept_addr;
    size_t kept_length;
  } cases[] = {
    /* Nothing there at all (a null pointer's object).  */
    { 0, 72, 0, 0 },
    /* Ends on the page before the readable memory.  */
    { memory_base - 8, 32, memory_base, 24 },
    /* Several pages from an unaligned start, readable only at its end.  */
    { memory_base - 3 * 4096 - 100, 3 * 4096 + 100 + 16, memory_base, 16 },
  };
  for (const auto &c : cases)
    {
      trace_buffer b (300000);
      long frame = b.begin_frame (1);
      std::vector<LONGEST> vars;
      frame_recorder rec (&b, frame, read_memory, &vars);
      rec.record_memory (c.addr, c.length);
      EXPECT_FALSE (rec.full);
      size_t expected = c.kept_length == 0 ? 0 : 11 + c.kept_length;
      EXPECT_EQ (b.frame_data_size (frame), expected) << c.addr;
      std::vector<unsigned char> out;
      ASSERT_TRUE (b.read_frame_memory (0, c.addr, 8, &out));
      EXPECT_TRUE (out.empty ()) << c.addr;
      if (c.kept_length > 0)
	{
	  ASSERT_TRUE (b.read_frame_memory (0, c.kept_addr, 64, &out));
	  ASSERT_EQ (out.size (), c.kept_length) << c.addr;
	  EXPECT_EQ (0,
		     memcmp (out.data (), memory + (c.kept_addr - memory_base),
			     c.kept_length));
	}
    }
}

TEST (TraceBufferTest, LinearBufferStopsWhenFull)
{
  trace_buffer b (100);
  /* A frame takes 8 + 11 + 10 bytes, and the end marker 8 more.  */
  EXPECT_TRUE (collect (b, 1, memory_base, 10));
  EXPECT_TRUE (collect (b, 2, memory_base, 10));
  EXPECT_TRUE (collect (b, 3, memory_base, 10));
  EXPECT_FALSE (collect (b, 4, memory_base, 10));
  EXPECT_EQ (b.frame_tracepoint (b.find_frame (0)), 1);
  /* A request larger than the whole buffer fails at once.  */
  trace_buffer empty (64);
  EXPECT_EQ (empty.allocate (100), -1);
  EXPECT_EQ (empty.frame_count (), 0);
}

TEST (TraceBufferTest, CircularBufferKeepsTheNewestFrames)
{
  fill_memory ();
  trace_buffer b (100);
  b.set_circular (true);
  for (int tp = 1; tp <= 20; tp++)
    {
      EXPECT_TRUE (collect (b, tp, memory_base + tp, 10)) << tp;
      /* The newest frame is the last one, and holds its bytes.  */
      int n = b.frame_count ();
      ASSERT_GE (n, 1);
      EXPECT_EQ (b.frame_tracepoint (b.find_frame (n - 1)), tp);
      std::vector<unsigned char> out;
      ASSERT_TRUE (b.read_frame_memory (n - 1, memory_base + tp, 1, &out));
      ASSERT_EQ (out.size (), 1u);
      EXPECT_EQ (out[0], (unsigned char) tp);
      /* The frames kept are consecutive, oldest first.  */
      for (int i = 0; i < n; i++)
	EXPECT_EQ (b.frame_tracepoint (b.find_frame (i)), tp - (n - 1) + i);
    }
  EXPECT_EQ (b.frames_created (), 20);
  EXPECT_LT (b.frame_count (), 20);
  /* A request larger than the buffer discards every frame, then fails.  */
  EXPECT_EQ (b.allocate (200), -1);
  EXPECT_EQ (b.frame_count (), 0);
}

/* A frame that outgrows a circular buffer pushes out every older frame
   and then itself: the collection fails, and the blocks it still asks
   for must not turn up as frames of an emptied area.  */
TEST (TraceBufferTest, CircularFrameThatOutgrowsTheBufferIsDropped)
{
  fill_memory ();
  trace_buffer b (100);
  b.set_circular (true);
  for (int tp = 1; tp <= 4; tp++)
    ASSERT_TRUE (collect (b, tp, memory_base + tp, 10));
  long frame = b.begin_frame (7);
  ASSERT_GE (frame, 0);
  std::vector<LONGEST> vars;
  frame_recorder rec (&b, frame, read_memory, &vars);
  rec.record_memory (memory_base, 10);
  ASSERT_FALSE (rec.full);
  /* 8 + 21 + 81 bytes and the end marker exceed the area.  */
  rec.record_memory (memory_base + 20, 70);
  EXPECT_TRUE (rec.full);
  EXPECT_EQ (b.frame_count (), 0);
  rec.record_memory (memory_base + 30, 5);
  EXPECT_EQ (b.frame_count (), 0);
  EXPECT_EQ (b.used (), 0u);

  /* The next frame starts a clean buffer.  */
  EXPECT_TRUE (collect (b, 8, memory_base + 40, 10));
  ASSERT_EQ (b.frame_count (), 1);
  EXPECT_EQ (b.frame_tracepoint (b.find_frame (0)), 8);
  std::vector<unsigned char> out;
  ASSERT_TRUE (b.read_frame_memory (0, memory_base + 40, 10, &out));
  ASSERT_EQ (out.size (), 10u);
  EXPECT_EQ (out[0], 40);
  EXPECT_EQ (b.used (), 29u);
}

/* The frames as the debugger reads them ("qTBuffer:"): 2-byte number,
   4-byte size, data, frame after frame from the oldest, also once the
   circular buffer has wrapped.  */
TEST (TraceBufferTest, FramesImageHasSixByteHeaders)
{
  fill_memory ();
  for (bool circular : { false, true })
    {
      trace_buffer b (circular ? 100 : 1000);
      b.set_circular (circular);
      for (int tp = 1; tp <= 9; tp++)
	ASSERT_TRUE (collect (b, tp, memory_base + tp, 5)) << tp;
      std::vector<unsigned char> image = b.frames_image ();
      size_t pos = 0;
      int frames = 0;
      while (pos < image.size ())
	{
	  ASSERT_LE (pos + 6, image.size ());
	  int tp = image[pos] | image[pos + 1] << 8;
	  uint32_t size = image[pos + 2] | image[pos + 3] << 8
			  | image[pos + 4] << 16
			  | (uint32_t) image[pos + 5] << 24;
	  /* One "M" block: type, address, length, the five bytes.  */
	  ASSERT_EQ (size, 1u + 8 + 2 + 5);
	  EXPECT_EQ (tp, b.frame_tracepoint (b.find_frame (frames)));
	  EXPECT_EQ (image[pos + 6], 'M');
	  EXPECT_EQ (image[pos + 6 + 11], (unsigned char) tp);
	  pos += 6 + size;
	  frames++;
	}
      EXPECT_EQ (pos, image.size ());
      EXPECT_EQ (frames, b.frame_count ());
      if (circular)
	EXPECT_LT (frames, 9);
      else
	EXPECT_EQ (frames, 9);
    }
}

} // namespace
